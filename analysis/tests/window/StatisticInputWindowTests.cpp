// The Monte-Carlo input window on the test driver: the rows filled from the model and enabled by
// their boxes, the combinations offered, the checks at OK with their warning box and the field at
// fault, the number of analyses as typed, the user density files, the warning balloons of the
// quantities and the output options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analysis/StatisticDlg.h"
#include "analysis/StatisticOptions.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/rtl/tests/FormatSettingsGuard.h"
#include "styledcontrols/StyMessageHint.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

const char* const IllegalValues = "Illegal values \rex: std. dev <= 0\r"
                                  "no null or negative values for a Log-Normal distribution\r"
                                  "Range is set higher than a total of 10 standard deviations";

// The sample with its usual and first seismic combinations selected, and a study of the tensile
// strength (row 1, normal) and the peak cohesion (row 2, uniform, not selected).
TParametres StudyModel()
{
    TParametres m = ReadTestModel("sample.dam");
    TCaseArray<bool>& selected = m.LoadCombination.Selected;
    for (int k = 1; k <= NLoadCases; ++k) selected[k] = k == 1 || k == 3 || k == 4;
    TStatistiques& st = m.Statistiques;
    for (int r = 1; r <= NRandomVariables; ++r) {
        st.Selection[r] = false;
        st.NumeroParametre[r] = 0;
        st.Distribution[r] = 0;
    }
    st.Selection[1] = true;
    st.NumeroParametre[1] = 1;
    st.Moyenne[1] = 250;
    st.Deviation[1] = 25;
    st.Minimum[1] = 200;
    st.Maximum[1] = 300;
    st.Distribution[1] = 1;
    st.NumeroParametre[2] = 2;
    st.Moyenne[2] = 100.5;
    st.Minimum[2] = 50;
    st.Maximum[2] = 150;
    st.NombreAnalyses = 20000;
    st.AnalysesDemandees = true;
    st.Combination = 3;
    return m;
}

TModalResult WithInputWindow(const TParametres& model, const std::function<void(TStatisticDlg*)>& act,
                             TParametres* after = nullptr)
{
    return WithModalInputWindow<TStatisticDlg>(model, act, after);
}

bool RowEnabled(TStatisticDlg* w, int r)
{
    return w->Quantities[r]->Enabled() && w->Means[r]->Enabled() && w->Deviations[r]->Enabled() &&
           w->Lows[r]->Enabled() && w->Highs[r]->Enabled() && w->Distributions[r]->Enabled();
}

TEST(StatisticInput, OpensOnTheModelsStudy)
{
    TParametres m = StudyModel();
    m.Statistiques.NombreAnalyses = 10;   // below the spin edit's range
    WithInputWindow(m, [&](TStatisticDlg* w) {
        EXPECT_EQ(w->Caption(), "Probabilistic Analyses");
        EXPECT_EQ(w->HelpContext(), 830);
        EXPECT_FALSE(w->KeyPreview());   // Enter keeps its ordinary effect in the controls
        EXPECT_EQ(w->ClientWidth(), 778);
        EXPECT_EQ(w->ClientHeight(), 521);
        const std::vector<String> quantities = {
            "None                     ", "Tensile strength (ft)    ", "Cohesion (peak)          ",
            "Cohesion (residual)      ", "Peak Friction coefficient", "Res. Friction coefficient",
            "Normal U/S reservoir elev", "U/S Res. increase (Flood)", "Silt Elevation           ",
            "Silt volumetric weight   ", "Drain Efficiency (ke)    ", "Floating debris          ",
            "Ice load                 ", "Last applied force       ", "Hor. peak ground acceler."};
        const std::vector<String> distributions = {"uniform", "normal", "log-normal", "User defined"};
        for (int r = 1; r <= NRandomVariables; ++r) {
            EXPECT_EQ(Items(w->Quantities[r]), quantities) << r;
            EXPECT_EQ(Items(w->Distributions[r]), distributions) << r;
            EXPECT_EQ(w->RowBoxes[r]->Checked(), r == 1) << r;
            EXPECT_EQ(RowEnabled(w, r), r == 1) << r;
        }
        // Row 11 has the last four edits.
        EXPECT_EQ(w->Means[11]->Name(), "RxCalcEdit41");
        EXPECT_EQ(w->Highs[11]->Name(), "RxCalcEdit44");
        EXPECT_EQ(w->Highs[10]->Name(), "RxCalcEdit40");
        EXPECT_EQ(w->Quantities[1]->ItemIndex(), 1);
        EXPECT_EQ(w->Units[1]->Caption(), "kPa ");
        EXPECT_EQ(w->Quantities[2]->ItemIndex(), 2);
        EXPECT_EQ(w->Units[3]->Caption(), "    ");
        EXPECT_DOUBLE_EQ(static_cast<double>(w->Means[2]->Value()), 100.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(w->Highs[1]->Value()), 300);
        EXPECT_EQ(w->Distributions[1]->ItemIndex(), 1);
        EXPECT_EQ(w->StySpinEdit1->Value(), 1000);
        EXPECT_EQ(w->StySpinEdit1->MaxValue(), 10000000);
        EXPECT_EQ(w->StySpinEdit1->LineSize(), 1000);
        EXPECT_TRUE(w->CheckBox12->Checked());
        EXPECT_TRUE(w->ButtonOptions->Enabled());
        EXPECT_FALSE(w->Button1->Visible());
        // Only the selected combinations are offered; the stored one is chosen.
        EXPECT_EQ(Items(w->ComboLoad), (std::vector<String>{"Usual", "Seismic #1"}));
        EXPECT_EQ(w->ComboLoad->Text(), "Seismic #1");
    });
}

// The list offers the selected combinations in a fixed order; a stored combination the list
// lacks gives way to the first one listed, and the window says so under the list; with none
// listed the analysis cannot be asked for, the window says why, and OK leaves the study stored as
// it was.
TEST(StatisticInput, CombinationsFollowTheModel)
{
    const String none = "No load combination is selected in Parameters > Load Combinations: the analysis cannot run.";
    struct Case {
        std::vector<int> selected;   // load cases
        Integer postSeismic, stored;
        std::vector<String> entries;
        String shown;
        Integer opened;
        String note;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, 2, 7, {"Usual", "Flood", "Seismic #1", "Seismic #2", "Post-seismic #2"}, "Post-seismic #2",
         7, ""},
        {{1, 3, 4}, 1, 5, {"Usual", "Seismic #1"}, "Usual", 1,
         "Seismic #2 is not selected in Parameters > Load Combinations: the analysis runs on Usual."},
        {{2, 5, 6}, 1, 3, {"Flood", "Seismic #2"}, "Flood", 2,
         "Seismic #1 is not selected in Parameters > Load Combinations: the analysis runs on Flood."},
        {{2, 5, 6}, 1, 4, {"Flood", "Seismic #2"}, "Flood", 2,
         "Combination 4 is not selected in Parameters > Load Combinations: the analysis runs on Flood."},
        {{2, 5, 6}, 1, 0, {"Flood", "Seismic #2"}, "Flood", 2,
         "Usual is not selected in Parameters > Load Combinations: the analysis runs on Flood."},
        {{7}, 1, 7, {"Post-seismic #1"}, "Post-seismic #1", 7, ""},
        // the stress case of an earthquake without its stability case
        {{1, 3}, 1, 3, {"Usual"}, "Usual", 1,
         "Seismic #1 is not selected in Parameters > Load Combinations: the analysis runs on Usual."},
        {{}, 1, 2, {}, "", 2, none},
    };
    for (const Case& c : cases) {
        TParametres m = StudyModel();
        for (int k = 1; k <= NLoadCases; ++k) m.LoadCombination.Selected[k] = false;
        for (int k : c.selected) m.LoadCombination.Selected[k] = true;
        m.Charges.PostSeismic = c.postSeismic;
        m.Statistiques.Combination = c.stored;
        m.Statistiques.AnalysesDemandees = true;
        TParametres after;
        WithInputWindow(m, [&](TStatisticDlg* w) {
            EXPECT_EQ(Items(w->ComboLoad), c.entries) << c.stored;
            EXPECT_EQ(w->ComboLoad->Text(), c.shown) << c.stored;
            EXPECT_EQ(w->CombinationNote->Caption(), c.note) << c.stored;
            // the study asked for, unless no combination is listed
            EXPECT_EQ(w->CheckBox12->Checked(), !c.entries.empty()) << c.stored;
            EXPECT_EQ(w->CheckBox12->Enabled(), !c.entries.empty()) << c.stored;
            TestClick(w->ButtonOk, 4, 4);
        }, &after);
        EXPECT_EQ(after.Statistiques.Combination, c.opened) << c.stored;
        // the study stays asked for: with no combination listed the window leaves it as stored
        EXPECT_TRUE(after.Statistiques.AnalysesDemandees) << c.stored;
    }
    // The note goes once the user chooses a combination.
    TParametres m = StudyModel();
    m.Statistiques.Combination = 5;
    WithInputWindow(m, [&](TStatisticDlg* w) {
        EXPECT_FALSE(w->CombinationNote->Caption().IsEmpty());
        Choose(w->ComboLoad, 1);
        EXPECT_EQ(w->CombinationNote->Caption(), "");
        EXPECT_EQ(w->param.Statistiques.Combination, 3);
    });
    // Choosing an entry stores its combination at once, kept even when the window is cancelled.
    TParametres after;
    WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        Choose(w->ComboLoad, 0);
        EXPECT_EQ(w->param.Statistiques.Combination, 1);
        Choose(w->ComboLoad, 1);
        EXPECT_EQ(w->param.Statistiques.Combination, 3);
        TestClick(w->ButtonCancel, 4, 4);
    }, &after);
    EXPECT_EQ(after.Statistiques.Combination, 3);
}

// A row's box enables its controls and moves the focus to its mean; "Output options" is enabled
// while any box is checked, whatever the rows' quantities.
TEST(StatisticInput, RowBoxesEnableTheirRows)
{
    TParametres m = StudyModel();
    m.Statistiques.Selection[1] = false;
    WithInputWindow(m, [&](TStatisticDlg* w) {
        EXPECT_FALSE(w->ButtonOptions->Enabled());
        EXPECT_FALSE(RowEnabled(w, 1));
        TestClick(w->RowBoxes[3], 4, 8);
        EXPECT_TRUE(RowEnabled(w, 3));
        EXPECT_EQ(w->ActiveControl(), w->Means[3]);
        EXPECT_TRUE(w->ButtonOptions->Enabled());   // row 3 names "None"
        TestClick(w->RowBoxes[3], 4, 8);
        EXPECT_FALSE(RowEnabled(w, 3));
        EXPECT_FALSE(w->ButtonOptions->Enabled());
        // Set by the program, a box acts as a click does.
        w->RowBoxes[11]->SetChecked(true);
        EXPECT_TRUE(RowEnabled(w, 11));
        EXPECT_TRUE(w->ButtonOptions->Enabled());
    });
}

// A quantity chosen is stored at once with its unit, in the model's unit system.
TEST(StatisticInput, QuantityChoiceShowsItsUnit)
{
    struct Case {
        Integer code;
        TUnites units;
        String unit;
    };
    const Case cases[] = {{1, SI, "kPa "},  {1, US, "ksf "},  {4, SI, ""},      {6, US, "ft  "},
                          {9, SI, "k/m\u00b3"}, {9, US, "k/f\u00b3"}, {11, US, "kip "}, {14, SI, "g   "},
                          {0, SI, "    "}};
    for (const Case& c : cases) {
        TParametres m = StudyModel();
        m.unites = c.units;
        TParametres after;
        WithInputWindow(m, [&](TStatisticDlg* w) {
            Choose(w->Quantities[1], c.code);
            EXPECT_EQ(w->Units[1]->Caption(), c.unit) << c.code;
            TestClick(w->ButtonCancel, 4, 4);
        }, &after);
        EXPECT_EQ(after.Statistiques.NumeroParametre[1], c.code);
    }
}

// The first field of a row its distribution fails on; the bounds answer for a range too wide.
TEST(StatisticInput, RowChecksFollowTheDistribution)
{
    struct Case {
        Byte distribution;
        double mean, deviation, low, high;
        TRandomField fault;
    };
    const Case cases[] = {
        {2, 1, 1, 5, 2, rfNone},        // log-normal: bounds in any order
        {2, 0, 1, 1, 2, rfMean},        // log-normal: a null mean
        {2, 1, 0, 1, 2, rfDeviation},   {2, 1, 1, -1, 2, rfLow},   // a negative bound
        {2, 1, 1, 1, -2, rfHigh},
        {0, 0, 0, 3, 3, rfLow},         // uniform: equal bounds
        {0, 0, 0, 2, 3, rfNone},        {3, 0, 0, 3, 2, rfLow},
        {1, 5, 1, 0, 10, rfNone},       // normal: ten deviations
        {1, 5, 1, 0, 10.5, rfLow},      {1, 5, 0, 0, 10, rfDeviation}, {1, 5, -1, 0, 10, rfDeviation},
        {1, 5, 1, 3, 3, rfLow},
        {1, 5, 1e-310, 0, 10, rfLow},   // a range of infinitely many deviations
    };
    for (const Case& c : cases) {
        TStatistiques st;
        st.Distribution[4] = c.distribution;
        st.Moyenne[4] = c.mean;
        st.Deviation[4] = c.deviation;
        st.Minimum[4] = c.low;
        st.Maximum[4] = c.high;
        EXPECT_EQ(RandomRowFault(st, 4), c.fault) << int(c.distribution) << " " << c.low << " " << c.high;
    }
}

// OK stores every row, then refuses a selected row with illegal values: the warning box, the
// window stays open with the focus in the field at fault of the first such row, and what was
// stored stays in the copy. A checked row naming "None" is neither selected nor checked, yet it
// asks for the analysis.
TEST(StatisticInput, OkStoresTheRowsAndRefusesIllegalValues)
{
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TParametres after;
    bool stayedOpen = false;
    TWinControl* focused = nullptr;
    const TModalResult result = WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        TypeValue(w->Deviations[1], "0");
        w->Means[5]->SetValue(7.5);   // a row left unchecked is stored too
        w->StySpinEdit1->SetValue(30000);
        TestClick(w->ButtonOk, 4, 4);
        stayedOpen = w->ModalResult() == mrNone && w->Visible();
        focused = w->ActiveControl() == w->Deviations[1] && w->Deviations[1]->Focused() ? w->Deviations[1] : nullptr;
    }, &after);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(focused, nullptr);   // the first failing row's standard deviation
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, IllegalValues);
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(TestMessageBoxes()[0].Buttons, std::vector<Integer>{mrOk});
    const TStatistiques& st = after.Statistiques;
    EXPECT_EQ(st.Deviation[1], 0);
    EXPECT_EQ(st.Moyenne[5], 7.5);
    EXPECT_EQ(st.NombreAnalyses, 30000);
    EXPECT_TRUE(st.Selection[1]);

    TestClearMessageBoxes();
    TParametres m = StudyModel();
    m.Statistiques.Selection[1] = false;
    m.Statistiques.Maximum[2] = m.Statistiques.Minimum[2];   // illegal, but the row names... 
    m.Statistiques.NumeroParametre[2] = 0;                   // ... "None"
    m.Statistiques.Selection[2] = true;
    const TModalResult ok = WithInputWindow(m, [&](TStatisticDlg* w) { TestClick(w->ButtonOk, 4, 4); }, &after);
    EXPECT_EQ(ok, mrOk);
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_FALSE(after.Statistiques.Selection[2]);
    EXPECT_TRUE(after.Statistiques.AnalysesDemandees);
    EXPECT_EQ(after.Statistiques.NombreAnalyses, 20000);

    // Without any checked row no analysis is asked for.
    m.Statistiques.Selection[2] = false;
    WithInputWindow(m, [&](TStatisticDlg* w) { TestClick(w->ButtonOk, 4, 4); }, &after);
    EXPECT_FALSE(after.Statistiques.AnalysesDemandees);
}

// The focus goes to the field at fault of the first row that fails: rows 1 (normal) and 2
// (log-normal) selected, each row's values as the case gives them.
TEST(StatisticInput, RefusedValuesGiveTheFocusToTheFieldAtFaultOfTheFirstFailingRow)
{
    struct Case {
        double deviation1, mean2;
        int row;
        TRandomField field;
    };
    const Case cases[] = {{0, 0, 1, rfDeviation}, {25, 0, 2, rfMean}, {0, 10, 1, rfDeviation}};
    for (const Case& c : cases) {
        TParametres m = StudyModel();
        TStatistiques& st = m.Statistiques;
        st.Deviation[1] = c.deviation1;
        st.Selection[2] = true;
        st.Distribution[2] = 2;
        st.Moyenne[2] = c.mean2;
        st.Deviation[2] = 1;
        TestAnswerNextMessageBox(mrOk);
        WithInputWindow(m, [&](TStatisticDlg* w) {
            TestClick(w->ButtonOk, 4, 4);
            TEcCalcEdit* const fields[] = {nullptr, w->Means[c.row], w->Deviations[c.row], w->Lows[c.row], w->Highs[c.row]};
            EXPECT_EQ(w->ActiveControl(), fields[c.field]) << c.deviation1 << " " << c.mean2;
            EXPECT_TRUE(fields[c.field]->Focused());
        });
    }
}

// A number beyond the doubles, pasted into a row's field or put there by the program, is refused
// when OK is pressed with one warning naming the field by its column (not by the unit before
// it) and its row, the focus on the field; the window stores nothing, never an infinite number.
TEST(StatisticInput, ANumberBeyondTheDoublesIsRefusedNamingTheFieldsColumn)
{
    const String nines = StringOfChar(u'9', 400);
    const auto paste = [](const String& text) {
        return [text](TEcCalcEdit* field) {
            Clipboard().SetAsText(text);
            TestPressKey(field, 'V', {ssCtrl});
        };
    };
    const auto put = [](const char* text) { return [text](TEcCalcEdit* field) { field->SetSelText(text); }; };
    struct Case {
        int column;   // 0 the mean, 1 the standard deviation, 2 the lower bound, 3 the higher one
        std::function<void(TEcCalcEdit*)> enter;
        const char* warning;
    };
    const Case cases[] = {
        {0, paste(nines), "Mean (row 2) = 9999999999999999\u20269999 is too large."},
        {1, put("1E400"), "Std deviation (row 2) = 1E400 is too large."},
        {2, paste("-" + nines), "lower bound (row 2) = -999999999999999\u20269999 is too large."},
        {3, put("1E-400"), "higher bound (row 2) = 1E-400 is too small."},
    };
    for (const Case& c : cases) {
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        TParametres model = StudyModel(), after;
        model.Statistiques.Selection[2] = true;   // the second row of the table in use
        model.Statistiques.Distribution[2] = 1;
        model.Statistiques.Deviation[2] = 10;
        const TModalResult result = WithInputWindow(model, [&](TStatisticDlg* w) {
            TEcCalcEdit* const row[] = {w->Means[2], w->Deviations[2], w->Lows[2], w->Highs[2]};
            TEcCalcEdit* field = row[c.column];
            field->SetFocus();
            TestProcess();
            field->SelectAll();
            c.enter(field);
            TestClick(w->ButtonOk, 4, 4);
            EXPECT_TRUE(w->Visible() && w->ModalResult() == mrNone) << c.warning;
            EXPECT_EQ(w->ActiveControl(), field) << c.warning;
        }, &after);
        EXPECT_EQ(result, mrCancel);
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.warning;
        EXPECT_EQ(TestMessageBoxes()[0].Text, c.warning);
        const TStatistiques& st = after.Statistiques;
        EXPECT_EQ(st.Moyenne[1], 250);
        EXPECT_EQ(st.Deviation[1], 25);
        EXPECT_EQ(st.Minimum[1], 200);
        EXPECT_EQ(st.Maximum[1], 300);
    }
}

// The number of analyses typed as a user types it (the field selects its text as it takes the
// focus) is the number stored; one out of the range keeps the focus in the field with the warning
// that names it and its range, and OK leaves the window open.
TEST(StatisticInput, TheNumberOfAnalysesIsTheNumberTyped)
{
    TParametres after;
    TestClearMessageBoxes();
    const TModalResult result = WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        TStySpinEdit* count = w->StySpinEdit1;
        count->SetFocus();
        TestProcess();
        TestTypeText(count, "500");
        TestAnswerNextMessageBox(mrOk);
        TestPressKey(count, VK_TAB);
        EXPECT_EQ(w->ActiveControl(), count);
        TestAnswerNextMessageBox(mrOk);
        TestClick(w->ButtonOk, 4, 4);
        EXPECT_TRUE(w->Visible() && w->ModalResult() == mrNone);
        EXPECT_EQ(w->ActiveControl(), count);
        EXPECT_EQ(count->SelLength(), 3);   // selected for the correction
        TestTypeText(count, "20000");
        TestPressKey(count, VK_TAB);
        EXPECT_NE(w->ActiveControl(), count);
        TestClick(w->ButtonOk, 4, 4);
    }, &after);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(after.Statistiques.NombreAnalyses, 20000);
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    for (const TMessageBoxRequest& box : TestMessageBoxes())
        EXPECT_EQ(box.Text, "Number of analyses = 500 is not between 1000 and 10000000.");
}

// The number of analyses shows right-aligned at the height the form gives it, and its keys step
// it by a thousand.
TEST(StatisticInput, TheNumberOfAnalysesIsRightAlignedAndStepsByAThousand)
{
    WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        TStySpinEdit* count = w->StySpinEdit1;
        EXPECT_EQ(count->Alignment(), taRightJustify);
        EXPECT_EQ(count->Height(), 21);
        count->SetFocus();
        TestProcess();
        const Integer start = count->Value();
        const struct {
            Word key;
            Integer step;
        } keys[] = {{VK_UP, 1000}, {VK_PRIOR, 1000}, {VK_NEXT, -1000}, {VK_DOWN, -1000}};
        Integer expected = start;
        for (const auto& k : keys) {
            TestPressKey(count, k.key);
            expected += k.step;
            EXPECT_EQ(count->Value(), expected) << k.key;
        }
    });
}

// The upper half of the number's spin button held down steps it by a thousand at once, again
// 300 ms later, then every 100 ms, as a spin button does.
TEST(StatisticInput, AHeldSpinHalfStepsTheNumberAtTheSpinButtonsPace)
{
    TTestClock clock;
    WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        const Integer start = w->StySpinEdit1->Value();
        const std::vector<Integer> added = ValuesWhileHeld(w->StySpinEdit1->SpinButton(), 2, 2, clock,
                                                           [&] { return w->StySpinEdit1->Value() - start; });
        EXPECT_EQ(added, (std::vector<Integer>{1000, 1000, 2000, 2000, 3000, 4000}));
    });
}

// A user density file: a point count, then one value per line with a decimal point. A refused
// file shows its error box, and the row keeps its distribution and its stored density.
TEST(StatisticInput, UserDensityFiles)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-statistic-input";
    std::filesystem::create_directories(folder);
    auto file = [&](const std::string& name, Integer count, Integer written, const std::string& first = "") {
        const std::filesystem::path path = folder / name;
        std::ofstream out(path);
        out << (first.empty() ? std::to_string(count) : first) << "   points\n";
        for (Integer i = 0; i < written; ++i) out << 0.25 * (i + 1) << "\n";
        return String(path.string());
    };
    auto density = [&](const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return String(path.string());
    };
    const char* format = "Invalid file format";
    const char* number = "Invalid number of data points - Aborted";
    struct Case {
        String file;
        const char* box;   // nullptr: accepted
        Integer count;
    };
    const Case cases[] = {
        {file("ten.txt", 10, 10), nullptr, 10},
        {file("most.txt", 4000, 4000), nullptr, 4000},
        {file("nine.txt", 9, 9), number, 0},
        {file("too-many.txt", 4001, 4001), number, 0},
        {file("short.txt", 20, 19), format, 0},
        {file("text.txt", 0, 12, "twelve"), "Invalid file format - line 1 holds \"twelve\", which is no whole number", 0},
        {String((folder / "missing.txt").string()), format, 0},
        // Values no density can be drawn from, which no model file could hold either.
        {density("negative.txt", "10\n1\n1\n1\n1\n-0.5\n1\n1\n1\n1\n1\n"), format, 0},
        {density("not-a-number.txt", "10\n1\n1\n1\n1\nNaN\n1\n1\n1\n1\n1\n"), "Invalid file format - line 6 holds \"NaN\", which is no number", 0},
        {density("zeros.txt", "10\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"), format, 0},
    };
    for (const Case& c : cases) {
        TestClearMessageBoxes();
        if (c.box) TestAnswerNextMessageBox(mrOk);
        TParametres m = StudyModel();
        m.UserDefinedPDF.number[1] = 2;
        m.UserDefinedPDF.elem[1].SetLength(2);
        m.UserDefinedPDF.elem[1][0] = 9;
        TParametres after;
        WithInputWindow(m, [&](TStatisticDlg* w) {
            TestAnswerNextFileDialog({c.file});
            Choose(w->Distributions[1], 3);
            EXPECT_EQ(TestLastFileDialog().Title, "Select user defined PDF file:");
            EXPECT_EQ(w->Distributions[1]->ItemIndex(), c.box ? 1 : 3) << c.file;
        }, &after);
        const TUserDefinedPDF& pdf = after.UserDefinedPDF;
        if (c.box) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.file;
            EXPECT_EQ(TestMessageBoxes()[0].Text, c.box) << c.file;
            EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Error);
            EXPECT_EQ(pdf.number[1], 2);
            ASSERT_EQ(pdf.elem[1].Length(), 2);
            EXPECT_EQ(pdf.elem[1][0], 9);
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << c.file;
            EXPECT_EQ(pdf.number[1], c.count);
            ASSERT_EQ(pdf.elem[1].Length(), c.count);
            EXPECT_EQ(pdf.elem[1][0], 0.25);
            EXPECT_EQ(pdf.elem[1][c.count - 1], 0.25 * c.count);
        }
        // The distribution code itself waits for OK.
        EXPECT_EQ(after.Statistiques.Distribution[1], 1);
    }
    // Cancelling the file dialog puts the stored distribution back.
    WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
        TestAnswerNextFileDialog({});
        Choose(w->Distributions[1], 3);
        EXPECT_EQ(w->Distributions[1]->ItemIndex(), 1);
    });
    std::filesystem::remove_all(folder);
}

// A density file spelt with the user's decimal sign, as the program spells its own, is taken: its
// values with a decimal comma under a comma, with a point under a point.
TEST(StatisticInput, ADensityFileInTheUsersDecimalSignIsTaken)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-statistic-decimal-sign";
    std::filesystem::create_directories(folder);
    std::string values = "10\n0,25\n0,5\n0,75\n1\n1,25\n1,5\n1,75\n2\n2,25\n2,5\n";
    std::ofstream(folder / "comma.txt") << values;
    std::replace(values.begin(), values.end(), ',', '.');
    std::ofstream(folder / "point.txt") << values;
    struct Case {
        TFormatSettings settings;
        const char* file;
    } cases[] = {{TFormatSettings::French(), "comma.txt"}, {TFormatSettings::English(), "point.txt"}};
    for (const Case& c : cases) {
        TFormatSettingsGuard settings(c.settings);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);   // a refusal's box, were one to come
        TParametres after;
        WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
            TestAnswerNextFileDialog({String((folder / c.file).string())});
            Choose(w->Distributions[1], 3);
            EXPECT_EQ(w->Distributions[1]->ItemIndex(), 3) << c.file;
        }, &after);
        EXPECT_TRUE(TestMessageBoxes().empty()) << c.file;
        TestDropUnusedAnswers();
        const TUserDefinedPDF& pdf = after.UserDefinedPDF;
        ASSERT_EQ(pdf.elem[1].Length(), 10) << c.file;
        EXPECT_EQ(pdf.elem[1][1], 0.5) << c.file;
        EXPECT_EQ(pdf.elem[1][9], 2.5) << c.file;
    }
    std::filesystem::remove_all(folder);
}

TEST(StatisticInput, QuantityWarnings)
{
    const String note = "\rNote: Upon Overtopping possibility, please read the following rules:"
                        "\r   1) if Overtopping is already defined with no D/S reservoir elevation,"
                        "\r      then no downstream reservoir will be generated"
                        "\r   2) if Overtopping is already defined with a D/S reservoir elevation,"
                        "\r      then the ratio (downstream reservoir) / (overtopging) will be conserved"
                        "\r   3) if Overtopping is not defined,"
                        "\r      then the downstream reservoir will be increase by the overtopping";
    const String accelerations = "Note: All accelerations, other than the horizontal peak ground acceleration,\r"
                                 "     are scaled proportionally to their values defined in the pseudo-static or "
                                 "pseudo-dynamic options.";
    const String correction = "Make sure that you select the right load combination upon making your correction in "
                              "Cracking options.";
    TParametres base = ReadTestModel("sample.dam");
    base.Cracking.Considered = true;
    for (int k = 1; k <= NLoadCases; ++k) {
        base.Cracking.NoTensionI[k] = base.Cracking.NoTensionP[k] = false;
        base.Cracking.InitiationSF[k] = base.Cracking.PropagationSF[k] = 1;
        TLoadCombination& lc = base.LoadCombination;
        for (TCaseArray<double>* f : {&lc.U, &lc.Hnu, &lc.Hnd, &lc.Hfu, &lc.Hfd, &lc.I, &lc.S, &lc.F}) (*f)[k] = 1;
        base.DebrisFlottant.LoadCombination[k] = 1;
    }
    base.Donnees.Include(daSediments);
    base.Drain = true;
    base.NForces = 1;
    base.Acc.Peak = {0.2, 0.1, 0.3};
    base.Acc.Sust = {0.1, 0.05, 0.15};
    struct Case {
        Integer code, combination;
        std::function<void(TParametres&)> change;
        String text;
    };
    const Case cases[] = {
        {0, 1, nullptr, ""},
        {2, 1, nullptr, ""},
        {1, 1, nullptr, ""},
        {1, 1, [](TParametres& m) { m.Cracking.Considered = false; },
         "Warning: Cracking is not activated in Cracking Options!"},
        {1, 3, [](TParametres& m) { m.Cracking.NoTensionP[3] = true; },
         "Warning: Tensile strength is set to zero in Cracking Options!\r" + correction},
        {1, 2, [](TParametres& m) { m.Cracking.PropagationSF[2] = 2.5; },
         "Warning: Tensile Strength if divided by  2.500 for crack propagation\r" + correction},
        {1, 2,
         [](TParametres& m) {
             m.Cracking.InitiationSF[2] = 1.25;
             m.Cracking.PropagationSF[2] = 2;
         },
         "Warning: Tensile Strength if divided by  1.250 for crack initiation\r"
         "Warning: Tensile Strength if divided by  2.000 for crack propagation\r" + correction},
        {6, 1, nullptr, note},
        {6, 1, [](TParametres& m) { m.LoadCombination.Hnd[1] = m.LoadCombination.U[1] = 0; },
         "Warning: Downstream reservoir is not considered in the E combination\r"
         "Warning: Uplift force is not considered in the E combination" + note},
        {6, 2, [](TParametres& m) { m.LoadCombination.Hnu[2] = 0; }, note},
        {7, 1, nullptr, "Warning: Additional reservoir elevation due to flood is not applicable to E combination"},
        {7, 2, [](TParametres& m) { m.LoadCombination.Hfu[2] = m.LoadCombination.Hfd[2] = 0; },
         "Warning: Flood upstream reservoir is not activated in theE combination\r"
         "Warning: Flood downstream reservoir is not activated in the E combination" + note},
        {8, 1, [](TParametres& m) { m.Donnees.Exclude(daSediments); },
         "Warning: Silt load is not considered in any load combination!"},
        {9, 3, [](TParametres& m) { m.LoadCombination.S[3] = 0; },
         "Warning: Silt force is not activated in the E combination"},
        {10, 1,
         [](TParametres& m) {
             m.Drain = false;
             m.LoadCombination.U[1] = 0;
         },
         "Warning: No drainage system is defined!\rWarning: Uplift force is not activated in the E combination."},
        {10, 1, [](TParametres& m) { m.LoadCombination.U[1] = 0; },
         "Warning: Uplift force is not activated in the E combination."},
        {11, 7, [](TParametres& m) { m.DebrisFlottant.LoadCombination[7] = 0; },
         "Warning: Floating debris force is not activated in the E combination."},
        {12, 5, [](TParametres& m) { m.LoadCombination.I[5] = 0; },
         "Warning: Ice force is not activated in the E combination."},
        {13, 1, [](TParametres& m) { m.NForces = 0; }, "Warning: No applied force defined!"},
        {13, 1, [](TParametres& m) { m.LoadCombination.F[1] = 0; },
         "Warning: Applied forces are not activated in the E combination."},
        {14, 7, nullptr, "Warning: Ground accelerations are not considered in the E combination."},
        {14, 3, nullptr, accelerations},
        {14, 3,
         [](TParametres& m) {
             m.Charges.Seisme.Seismic1 = seDynamic;
             m.Acc.Peak = {0.2, 0, 0};
             m.Acc.Sust = {0, 0, 0};
         },
         "Warning: Vertical Peak ground acceleration is zero.\rWarning: Spectral Peak ground acceleration is zero.\r"
         "Warning: Vertical sustained acceleration is zero.\rWarning: Spectral sustained acceleration is zero.\r" +
             accelerations},
        {14, 5,   // the spectral accelerations count only for a pseudo-dynamic combination
         [](TParametres& m) {
             m.Charges.Seisme.Seismic1 = seDynamic;
             m.Charges.Seisme.Seismic2 = seStatic;
             m.Acc.Peak = {0.2, 0, 0};
         },
         "Warning: Vertical Peak ground acceleration is zero.\r" + accelerations},
    };
    for (const Case& c : cases) {
        TParametres m = base;
        if (c.change) c.change(m);
        EXPECT_EQ(RandomQuantityWarning(m, c.code, c.combination, "E"), c.text) << c.code << " " << c.combination;
    }
}

// The mouse over a quantity list shows the warning of its quantity in a balloon pointing at the
// list, once; the mouse over the window's surface hides it.
TEST(StatisticInput, TheMouseOverAQuantityShowsItsWarning)
{
    TParametres m = StudyModel();
    m.Statistiques.NumeroParametre[1] = 14;
    m.Statistiques.Combination = 1;
    WithInputWindow(m, [&](TStatisticDlg* w) {
        TStyMessageHint* hint = w->StyMessageHint;
        EXPECT_EQ(hint->Position(), hpBelowRight);
        EXPECT_EQ(hint->MaxWidth(), -2);
        EXPECT_FALSE(hint->AllowMultipleHints());
        EXPECT_FALSE(hint->SetCapture());
        EXPECT_EQ(hint->TitleFont().Name(), "Arial");
        TestMouseMove(w->Quantities[2], 10, 5);   // the peak cohesion: no warning
        TestMouseMove(w, 400, 30);
        EXPECT_FALSE(hint->IsDisplaying());
        TestMouseMove(w->Quantities[1], 10, 5);
        ASSERT_TRUE(hint->IsDisplaying());
        ASSERT_EQ(hint->Windows().size(), 1u);
        EXPECT_EQ(hint->Windows()[0]->Caption(),
                  "Warning: Ground accelerations are not considered in the Usual combination.");
        TestMouseMove(w->Quantities[1], 12, 6);
        EXPECT_EQ(hint->Windows().size(), 1u);
        // The balloon leaves the mouse to the window: the mouse over the window's surface ends it,
        // and the list can show it again.
        TestMouseMove(w, 400, 30);
        EXPECT_FALSE(hint->IsDisplaying());
        TestMouseMove(w->Quantities[1], 10, 5);
        EXPECT_TRUE(hint->IsDisplaying());
        hint->HideMessage();
    });
}

// The first click on a quantity list drops it down, the warning balloon that the mouse on its way
// showed notwithstanding.  With a number of analyses refused, that click brings the warning, and
// the number keeps the focus with its text selected.
TEST(StatisticInput, TheFirstClickOnAQuantityListDropsItDown)
{
    TParametres m = StudyModel();
    m.Statistiques.NumeroParametre[1] = 14;   // a quantity with a warning
    m.Statistiques.Combination = 1;
    TestClearMessageBoxes();
    WithInputWindow(m, [&](TStatisticDlg* w) {
        TCustomComboBox* list = w->Quantities[1];
        TStySpinEdit* count = w->StySpinEdit1;
        const Integer x = list->ClientWidth() - 5, y = list->ClientHeight() / 2;   // its button
        for (const bool refused : {false, true}) {
            if (refused) {
                count->SetFocus();
                TestProcess();
                count->SelectAll();
                TestTypeText(count, "500");
                TestAnswerNextMessageBox(mrOk);
            }
            TestMouseMove(w, 400, 30);
            TestMouseMove(list, x, y);
            ASSERT_TRUE(w->StyMessageHint->IsDisplaying()) << refused;
            TestClick(list, x, y);
            EXPECT_EQ(list->DroppedDown(), !refused) << refused;
            list->SetDroppedDown(false);
        }
        ASSERT_EQ(TestMessageBoxes().size(), 1u);
        EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 500 is not between 1000 and 10000000.");
        EXPECT_EQ(w->ActiveControl(), count);
        EXPECT_EQ(count->SelLength(), 3);
        w->StyMessageHint->HideMessage();
    });
}

// "Output options" edits a copy of the study's settings with the model's joints; only OK hands
// the copy back.
TEST(StatisticInput, OutputOptionsEditACopy)
{
    for (TModalResult answer : {mrOk, mrCancel}) {
        TParametres after;
        WithInputWindow(StudyModel(), [&](TStatisticDlg* w) {
            TestAnswerNextModal([&](TCustomForm* form) {
                auto* options = dynamic_cast<TStatisticOptionsDlg*>(form);
                ASSERT_NE(options, nullptr);
                EXPECT_EQ(options->NJoints, w->param.NJoints);
                EXPECT_EQ(options->Statistiques.NombreAnalyses, 20000);
                options->EditDivisions->SetValue(33);
                TestClick(answer == mrOk ? options->ButtonOk : options->ButtonCancel, 4, 4);
            });
            TestClick(w->ButtonOptions, 4, 4);
            TestProcess();
            TestClick(w->ButtonCancel, 4, 4);
        }, &after);
        EXPECT_EQ(after.Statistiques.nPoints == 33, answer == mrOk);
    }
}

}  // namespace
