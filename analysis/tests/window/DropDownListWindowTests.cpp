// Every drop-down list of the analysis windows, each shown modally as the program shows it, takes
// the entry the user clicks in its dropped list, and Escape on it dropped closes the list only.
#include <gtest/gtest.h>

#include <functional>

#include "analysis/AnalysisRun.h"
#include "analysis/IncrementalLoadDlg.h"
#include "analysis/ReportEpures.h"
#include "analysis/StatisticDlg.h"
#include "analysis/StatisticOptions.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

// The sample, analysed, with every combination and every Monte-Carlo row selected, so that each
// list is on view and enabled.
TParametres EveryListModel()
{
    TParametres m = ReadTestModel("sample.dam");
    m.Statistiques.AnalysesDemandees = false;
    m.IncrementLoad.PerformAnalysis = false;
    TCombinations& c = m.Combination;
    c.Usual.Selected = c.Flood.Selected = c.Seismic1.Selected = c.Seismic2.Selected = c.PostSeismic.Selected = true;
    for (int k = 1; k <= NLoadCases; ++k) m.LoadCombination.Selected[k] = true;
    for (int r = 1; r <= NRandomVariables; ++r) {
        m.Statistiques.Selection[r] = true;
        m.Statistiques.NumeroParametre[r] = static_cast<Word>(r);
    }
    TSilentAnalysisHost host;
    RunAnalysis(m, host);
    return m;
}

// What the user does with one list of a window, named "window.list" in the messages.
using TListUse = std::function<void(TCustomForm* window, TCustomComboBox* box, const std::string& name)>;

// Shows the window modally after `prepare` and uses each of its lists on view and enabled; answers
// how many lists it found.
template <class T>
int UseEveryList(const std::function<void(T*)>& prepare, const TListUse& use)
{
    auto* window = CreateForm<T>(Application);
    prepare(window);
    int lists = 0;
    TestAnswerNextModal([&](TCustomForm*) {
        // At its own size: the test screen is 800 pixels wide, and there the maximised stability
        // drawings window has its button bar over the list's button.
        window->SetWindowState(wsNormal);
        TestProcess();
        for (Integer i = 0; i < window->ComponentCount(); ++i) {
            auto* box = dynamic_cast<TCustomComboBox*>(window->Components(i));
            if (!box || !box->Visible() || !box->Enabled()) continue;
            ++lists;
            use(window, box, (window->ClassName() + "." + box->Name()).ToUtf8());
        }
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
    return lists;
}

// Uses each list of the four analysis windows that hold lists, shown on a model that puts every
// list on view.
void UseEveryListOfTheAnalysisWindows(const TListUse& use)
{
    const TParametres model = EveryListModel();
    auto withModel = [&](auto* window) { window->param = model; };
    EXPECT_EQ(UseEveryList<TReportEpures>(withModel, use), 1);
    EXPECT_EQ(UseEveryList<TStatisticDlg>(withModel, use), 23);
    EXPECT_EQ(UseEveryList<TIncrementalLoadDlg>(withModel, use), 3);
    EXPECT_EQ(UseEveryList<TStatisticOptionsDlg>(
                  [&](TStatisticOptionsDlg* window) {
                      window->Statistiques = model.Statistiques;
                      window->Joint = model.Joint;
                      window->NJoints = model.NJoints;
                  },
                  use),
              1);
}

TEST(DropDownLists, EachListOfTheAnalysisWindowsTakesTheEntryClickedInItsDroppedList)
{
    UseEveryListOfTheAnalysisWindows([](TCustomForm*, TCustomComboBox* box, const std::string& name) {
        const Integer chosen = ChooseAnotherWithMouse(box);
        EXPECT_GE(chosen, 0) << name;
        EXPECT_EQ(box->ItemIndex(), chosen) << name;
        if (chosen >= 0) {
            EXPECT_EQ(box->Text(), box->Items()[chosen]) << name;
        }
        EXPECT_FALSE(box->DroppedDown()) << name;
    });
}

// Escape on a dropped list closes the list, its entry as it was, and leaves the window open.
TEST(DropDownLists, EscapeOnEachDroppedListOfTheAnalysisWindowsClosesTheListOnly)
{
    UseEveryListOfTheAnalysisWindows([](TCustomForm* window, TCustomComboBox* box, const std::string& name) {
        const Integer chosen = box->ItemIndex();
        TestClick(box, box->ClientWidth() - 5, box->ClientHeight() / 2);
        ASSERT_TRUE(box->DroppedDown()) << name;
        TestPressKey(box->EditHandle() ? static_cast<TWinControl*>(box->EditHandle()) : box, VK_ESCAPE);
        EXPECT_FALSE(box->DroppedDown()) << name;
        EXPECT_EQ(box->ItemIndex(), chosen) << name;
        EXPECT_TRUE(window->Visible()) << name;
        EXPECT_EQ(window->ModalResult(), mrNone) << name;
    });
}

// Whether a drop-down list shows the look of a focused one: its chosen entry on the highlight
// colour.
bool ShowsTheFocusLook(TCustomComboBox* box)
{
    TBitmap picture;
    TestGrab(box, picture);
    const TColor highlight = ColorToRGB(clHighlight);
    for (Integer y = 0; y < picture.Height(); ++y)
        for (Integer x = 0; x < picture.Width(); ++x)
            if (ColorToRGB(picture.Canvas().Pixel(x, y)) == highlight) return true;
    return false;
}

// A drop-down list closed by Escape or Enter, then left by Tab, shows the look of a focused list
// no more: in a window only the control with the focus shows it. (A list with a text box shows
// its text selected in the text box instead.)
TEST(DropDownLists, AListClosedByTheKeyboardAndLeftShowsNoFocusLook)
{
    for (Word key : {Word(VK_ESCAPE), Word(VK_RETURN)}) {
        SCOPED_TRACE(key == VK_ESCAPE ? "Escape" : "Enter");
        UseEveryListOfTheAnalysisWindows([&](TCustomForm* window, TCustomComboBox* box, const std::string& name) {
            if (box->EditHandle()) return;
            TestClick(box, box->ClientWidth() - 5, box->ClientHeight() / 2);
            ASSERT_TRUE(box->DroppedDown()) << name;
            TestPressKey(box, key);
            ASSERT_FALSE(box->DroppedDown()) << name;
            // Enter moves on to the next field in some windows.
            if (window->ActiveControl() == box) {
                EXPECT_TRUE(ShowsTheFocusLook(box)) << name;
                TestPressKey(box, VK_TAB);
                TestProcess();
            }
            ASSERT_NE(window->ActiveControl(), box) << name;
            EXPECT_FALSE(ShowsTheFocusLook(box)) << name;
        });
    }
}

}  // namespace
