/*
 * Starts the toolkit for the test program, prepares analysed models and plays the user's mouse and
 * keyboard on controls. A model read from file or set up in code is adjusted, run through
 * RunAnalysis with silent hosts and kept in a function-local static, so the analysis costs time at
 * the first call and later callers share the const result. The plot helper queues its callback
 * before showing its window, because ShowModal comes back only once that callback has closed it.
 * The watcher at the end keeps itself going by posting messages to itself.
 */
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

#include <gtest/gtest.h>

#include "analysis/AnalysisRun.h"
#include "analysis/GraphIncrement.h"
#include "analysis/ParametricRun.h"
#include "analysis/Progress.h"
#include "analysis/tests/StudyModel.h"
#include "engine/Fichier.h"
#include "platform/backend/qt/QtServices.h"
#include "styledcontrols/StySpinButton.h"

namespace {

struct TEnvironment : ::testing::Environment {
    void SetUp() override
    {
        TestInitialize();
        InitQtServices();
        RegisterAnalysisWindows();
        // The program's main window stays up behind the modal windows, as in the program.
        MainWindow = new TForm(nullptr);
        MainWindow->SetBounds(0, 0, 300, 200);
        MainWindow->Show();
        TestProcess();
    }
    void TearDown() override { delete MainWindow; }
    TForm* MainWindow = nullptr;
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// so that the registration runs during static initialisation, before the tests start.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TEnvironment);

constexpr Cardinal WatchMessage = WM_USER + 71;

}  // namespace

TParametres ReadTestModel(const std::string& name)
{
    TDamFileHostHeadless host;
    LectureFichier1_0(host, String(std::string(ANALYSIS_TEST_DATA) + "/" + name));
    // A failed read marks the test as failed but still returns the model as far as it was filled,
    // since a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(host.ProceedFlag()) << name;
    return host.Model;
}

const TParametres& StudiedSample()
{
    static const TParametres model = [] {
        TParametres m = ReadTestModel("sample.dam");
        TStatistiques& st = m.Statistiques;
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
        m.IncrementLoad.SauverResultats = false;
        TSilentAnalysisHost host;
        TSilentLongRunHost runs;
        RunAnalysis(m, host, ParametricRuns(runs));
        EXPECT_TRUE(runs.Warnings.empty());
        return m;
    }();
    return model;
}

TParametres CrackingStudyModel()
{
    TParametres m = MonteCarloModel(1000);
    TStatistiques& st = m.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    // Turns on results 1 to 3 and 8 to 10, and turns off 4 to 7 and 11. The incremental study
    // below makes the same choice over its 10 results.
    for (int q = 1; q <= 11; ++q) st.Resultats[q] = q <= 3 || q == 8 || q == 9 || q == 10;
    TIncrementLoad& il = m.IncrementLoad;
    il.PerformAnalysis = true;
    il.Loading = 3;
    il.StartValue[3] = 0.05;
    il.EndValue[3] = 0.35;
    il.IncrementValue[3] = 0.01;
    il.Combination = 5;
    il.JointNumber = 3;
    for (int q = 1; q <= 10; ++q) il.Resultats[q] = q <= 3 || q == 8 || q == 9 || q == 10;
    il.SauverResultats = false;
    return m;
}

const TParametres& StudiedCrackingModel()
{
    static const TParametres model = [] {
        TParametres m = CrackingStudyModel();
        TSilentAnalysisHost host;
        TSilentLongRunHost runs;
        RunAnalysis(m, host, ParametricRuns(runs));
        EXPECT_TRUE(runs.Warnings.empty());
        return m;
    }();
    return model;
}

const TParametres& AnalysedWindowSample()
{
    static const TParametres model = [] {
        TParametres m = ReadTestModel("sample.dam");
        // Both studies are switched off because this run is given no ParametricRuns to carry them
        // out.
        m.Statistiques.AnalysesDemandees = false;
        m.IncrementLoad.PerformAnalysis = false;
        m.Combination.Usual.Selected = m.Combination.Flood.Selected = true;
        m.Combination.Seismic1.Selected = m.Combination.Seismic2.Selected = true;
        m.Combination.PostSeismic.Selected = true;
        TSilentAnalysisHost host;
        RunAnalysis(m, host);
        return m;
    }();
    return model;
}

const TParametres& NoCombinationSample()
{
    static const TParametres model = [] {
        TParametres m = ReadTestModel("sample.dam");
        TSilentAnalysisHost host;
        // This first run fills the result arrays while combinations are still selected. Without
        // it, the check for 0 after the second run would say nothing about old results being
        // cleared.
        RunAnalysis(m, host);
        m.Combination.Usual.Selected = m.Combination.Flood.Selected = m.Combination.Seismic1.Selected = false;
        m.Combination.Seismic2.Selected = m.Combination.PostSeismic.Selected = false;
        for (int k = 1; k <= NLoadCases; ++k) m.LoadCombination.Selected[k] = false;
        TStatistiques& st = m.Statistiques;
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
        m.IncrementLoad.SauverResultats = false;
        TSilentLongRunHost runs;
        RunAnalysis(m, host, ParametricRuns(runs));
        EXPECT_EQ(runs.Warnings.size(), 2u);   // neither study runs
        EXPECT_EQ(m.Joint.SafetyFactor.Sliding.Peak[1][0], 0);   // nothing of the earlier analysis stays
        return m;
    }();
    return model;
}

void WithIncrementalSlidingPlots(const std::function<void(TGraphIncrementLoad*)>& shown)
{
    const TParametres& m = StudiedSample();
    auto* window = CreateForm<TGraphIncrementLoad>(Application);
    window->IncrementLoad = m.IncrementLoad;
    window->IncrementalResult = m.IncrementalResult;
    window->Unites = m.unites;
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        // The click lands in the middle of an 18-pixel row, counted from 0: q = 3 gives y = 2 * 18
        // + 9 = 45 and q = 4 gives 63. Disabled entries are passed over.
        for (int q : {3, 4})
            if (window->CheckListBox->ItemEnabled(q - 1)) TestClick(window->CheckListBox, 7, (q - 1) * 18 + 9);
        ASSERT_FALSE(window->ChartEmpty);
        TestProcess();
        shown(window);
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
}

std::vector<Integer> ValuesWhileHeld(TStySpinButton* button, Integer x, Integer y, TTestClock& clock,
                                     const std::function<Integer()>& value)
{
    std::vector<Integer> read;
    TestMouseDown(button, x, y);
    // These are increments, not times: their running sums are 0, 299, 300, 399, 400 and 500 ms, so
    // readings fall 1 ms before and exactly on the repeats at 300 and 400.
    for (const Cardinal after : {0, 299, 1, 99, 1, 100}) {
        clock.Advance(after);
        read.push_back(value());
    }
    TestMouseUp(button, x, y);
    return read;
}

void ClickListEntry(TSectionListBox* list, Integer section, Integer subitem)
{
    for (Integer row = 0; row < list->Count(); ++row) {
        Integer s = -1, i = -1;
        if (!list->GetListItemIndex(row, s, i) || s != section || i != subitem) continue;
        // Scrolls only when the row ends below the visible area. The rectangle is fetched again
        // afterwards because scrolling moves the row.
        if (list->ItemRect(row).Bottom > list->ClientHeight()) list->SetTopIndex(row);
        TestProcess();
        const TRect r = list->ItemRect(row);
        TestClick(list, r.Left + 40, (r.Top + r.Bottom) / 2);
        return;
    }
    ADD_FAILURE() << "no row for entry " << section << "," << subitem;
}

TPendingEventsWatcher::TPendingEventsWatcher(std::function<bool()> check) : TWinControl(nullptr), FCheck(std::move(check))
{
    // Only posts the first message, so the check is first called when pending events are handled,
    // not during construction.
    PostMessage(this, WatchMessage, 0, 0);
}

TPendingEventsWatcher::~TPendingEventsWatcher() { Destroying(); }

void TPendingEventsWatcher::WndProc(TMessage& message)
{
    if (message.Msg != WatchMessage) {
        TWinControl::WndProc(message);
        return;
    }
    // The next message is posted only after the check has returned false, so at most one is
    // pending and a check that handles events itself is not entered again. Once it returns true,
    // nothing is posted and the watching ends.
    if (!FCheck()) PostMessage(this, WatchMessage, 0, 0);
}

std::vector<String> Items(TCustomComboBox* box)
{
    std::vector<String> items;
    for (Integer i = 0; i < box->Items().Count(); ++i) items.push_back(box->Items()[i]);
    return items;
}

void Choose(TCustomComboBox* box, Integer index)
{
    box->SetFocus();
    // Home gives a known start whatever was chosen before, so index 2 takes Home and two Downs,
    // and index 0 takes Home alone.
    TestPressKey(box, VK_HOME);
    for (Integer i = 0; i < index; ++i) TestPressKey(box, VK_DOWN);
    TestProcess();
}

Integer ChooseAnotherWithMouse(TCustomComboBox* box)
{
    TestClick(box, box->ClientWidth() - 5, box->ClientHeight() / 2);
    auto* list = dynamic_cast<TCustomListBox*>(box->ListWindow());
    if (!list || !box->DroppedDown()) return -1;
    for (Integer i = 0; i < list->Items().Count(); ++i) {
        const TRect row = list->ItemRect(i);
        // Skips the chosen entry and rows not wholly on view: with entry 0 chosen the click goes
        // to entry 1, with entry 2 chosen to entry 0 if it is in view. When no row qualifies the
        // answer is -1 too.
        if (i == box->ItemIndex() || row.Top < 0 || row.Bottom > list->ClientHeight()) continue;
        TestClick(list, row.Left + 5, (row.Top + row.Bottom) / 2);
        TestProcess();
        return i;
    }
    return -1;
}

void TypeValue(TEcCalcEdit* edit, const String& text)
{
    edit->SetFocus();
    // Selecting everything first makes the typed text replace the old value instead of being
    // inserted into it.
    edit->SelectAll();
    TestTypeText(edit, text);
}
