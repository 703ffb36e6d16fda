// The incremental-load input and output-options windows on the test driver: the lists they
// offer for the model, each load's own range, the checks at OK with their warning boxes, the
// balloon of a flood level below the normal level, and the output options with the manual.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>

#include "analysis/IncrementalLoadDlg.h"
#include "analysis/IncrementalOptions.h"
#include "analysis/tests/StudyTestSupport.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "platform/services/DocumentViewer.h"
#include "platform/services/Process.h"
#include "styledcontrols/StyMessageHint.h"

namespace {

// The sample with every combination selected and every load the lists can offer: a normal and a
// flood level, a force, post-tension, ice, pseudo-static seismic loads and drains judged by a
// guideline other than the Canadian one.
TParametres FullModel()
{
    TParametres m = ReadTestModel("sample.dam");
    TCombinations& c = m.Combination;
    c.Usual.Selected = c.Flood.Selected = c.Seismic1.Selected = c.Seismic2.Selected = c.PostSeismic.Selected = true;
    for (Tdata d : {daResNormal, daResFlood, daPostTension, daIce, daPseudoStatic}) m.Donnees.Include(d);
    m.Donnees.Exclude(daPseudoDynamic);
    m.NForces = 1;
    m.Drain = true;
    m.Drainage.Code = cUSACE;
    return m;
}

TModalResult WithInputWindow(const TParametres& model, const std::function<void(TIncrementalLoadDlg*)>& act,
                             TParametres* after = nullptr)
{
    return WithModalInputWindow<TIncrementalLoadDlg>(model, act, after);
}

TEST(IncrementalInput, CombinationsAndJointsFollowTheModel)
{
    TParametres m = FullModel();
    m.Combination.Seismic1.Selected = false;
    m.IncrementLoad.Combination = 5;
    m.IncrementLoad.JointNumber = 0;
    m.IncrementLoad.PerformAnalysis = true;
    ASSERT_GE(m.NJoints, 2);
    TParametres after;
    WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
        EXPECT_EQ(w->Caption(), "Incremental Load Analysis - Input Parameters");
        EXPECT_TRUE(w->CheckBox->Checked());
        EXPECT_EQ(Items(w->CombinationBox), (std::vector<String>{"Usual Combination", "Flood Combination",
                                                                 "Seismic #2 Combination", "Post-Seismic Combination"}));
        EXPECT_EQ(w->CombinationBox->Text(), "Seismic #2 Combination");
        // Lift joints 1..n by their elevations, then the base joint numbered n + 1, chosen for
        // joint 0.
        std::vector<String> joints;
        char line[64];
        for (Integer j = 1; j <= m.NJoints; ++j) {
            std::snprintf(line, sizeof line, "#%d  Elev. %10.3f", int(j), m.Joint.Elev[j]);
            joints.push_back(line);
        }
        std::snprintf(line, sizeof line, "#%d  Base joint", int(m.NJoints + 1));
        joints.push_back(line);
        EXPECT_EQ(Items(w->JointBox), joints);
        EXPECT_EQ(w->JointBox->ItemIndex(), m.NJoints);
        // The first lift joint chosen is stored as joint 1; "Ok" closes the window.
        Choose(w->JointBox, 0);
        TypeValue(w->EditStart, "0");
        TypeValue(w->EditEnd, "0.2");
        TypeValue(w->EditIncrement, "0.01");
        TestClick(w->Button1, 4, 4);
    }, &after);
    EXPECT_EQ(after.IncrementLoad.JointNumber, 1);
    EXPECT_EQ(after.IncrementLoad.Combination, 5);
    EXPECT_EQ(after.IncrementLoad.Loading, 3);
    EXPECT_DOUBLE_EQ(after.IncrementLoad.EndValue[3], 0.2);

    // Joint k opens on its own entry.
    m.IncrementLoad.JointNumber = 2;
    WithInputWindow(m, [&](TIncrementalLoadDlg* w) { EXPECT_EQ(w->JointBox->ItemIndex(), 1); });
}

// The list offers the combinations the analysis analyses; a stored combination the list lacks
// gives way to the first one listed, and the window says so above its buttons until the user
// chooses one; with none listed the analysis cannot be asked for, the window says why, and OK
// leaves the study stored as it was.
TEST(IncrementalInput, TheCombinationShownIsOneTheAnalysisAnalyses)
{
    const struct {
        const char* Name;
        void (*Untick)(TCombinations&);
        Integer Stored;
        std::vector<String> Entries;
        String Shown, Note;
        Integer Kept;
    } cases[] = {
        {"every one ticked", [](TCombinations&) {}, 5,
         {"Usual Combination", "Flood Combination", "Seismic #1 Combination", "Seismic #2 Combination",
          "Post-Seismic Combination"},
         "Seismic #2 Combination", "", 5},
        {"the stored usual one unticked",
         [](TCombinations& c) { c.Usual.Selected = c.Seismic1.Selected = false; }, 1,
         {"Flood Combination", "Seismic #2 Combination", "Post-Seismic Combination"}, "Flood Combination",
         "Usual is not selected in Parameters > Load Combinations: the analysis runs on Flood.", 2},
        {"0 for the usual one", [](TCombinations& c) { c.Flood.Selected = false; }, 0,
         {"Usual Combination", "Seismic #1 Combination", "Seismic #2 Combination", "Post-Seismic Combination"},
         "Usual Combination", "", 1},
        {"none ticked", [](TCombinations& c) { c = {}; }, 7, {}, "",
         "No load combination is selected in Parameters > Load Combinations: the analysis cannot run.", 7},
    };
    for (const auto& c : cases) {
        TParametres m = FullModel();
        c.Untick(m.Combination);
        m.IncrementLoad.Combination = c.Stored;
        m.IncrementLoad.PerformAnalysis = true;
        TParametres after;
        WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
            EXPECT_EQ(Items(w->CombinationBox), c.Entries) << c.Name;
            EXPECT_EQ(w->CombinationBox->Text(), c.Shown) << c.Name;
            EXPECT_EQ(w->CombinationNote->Caption(), c.Note) << c.Name;
            EXPECT_EQ(w->CheckBox->Checked(), !c.Entries.empty()) << c.Name;
            EXPECT_EQ(w->CheckBox->Enabled(), !c.Entries.empty()) << c.Name;
            TypeValue(w->EditStart, "0");
            TypeValue(w->EditEnd, "0.2");
            TypeValue(w->EditIncrement, "0.01");
            TestClick(w->Button1, 4, 4);
        }, &after);
        EXPECT_EQ(after.IncrementLoad.Combination, c.Kept) << c.Name;
        // with none listed the study stays as stored, asked for
        EXPECT_TRUE(after.IncrementLoad.PerformAnalysis) << c.Name;
    }
    TParametres m = FullModel();
    m.Combination.Usual.Selected = false;
    m.IncrementLoad.Combination = 1;
    WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
        EXPECT_FALSE(w->CombinationNote->Caption().IsEmpty());
        Choose(w->CombinationBox, 1);
        EXPECT_EQ(w->CombinationNote->Caption(), "");
    });
}

TEST(IncrementalInput, EachCombinationOffersItsLoads)
{
    struct Case {
        const char* name;
        Integer combination;
        bool ice, forces, canadianDrains, pseudoStatic;
        std::vector<String> loads;
    };
    const String normal = "Normal Upstream Reservoir Elevation", flood = "Flood Upstream Reservoir elevation",
                 peak = "Horizontal Peak Ground Acceleration", force = "Last Applied Force", post = "Post-Tension",
                 ice = "Ice Load", drain = "Drain effectiveness";
    const Case cases[] = {
        {"usual", 1, true, true, false, true, {normal, force, post, ice, drain}},
        {"flood never offers ice", 2, true, true, false, true, {flood, force, post, drain}},
        {"seismic without ice", 3, false, true, false, true, {peak, force, post, drain}},
        {"Canadian drains", 5, true, false, true, true, {peak, post, ice}},
        {"post-seismic", 7, false, false, true, true, {normal, post}},
        {"seismic without seismic loads", 3, false, false, true, false, {post}},
    };
    for (const Case& c : cases) {
        TParametres m = FullModel();
        m.IncrementLoad.Combination = c.combination;
        if (!c.ice) m.Donnees.Exclude(daIce);
        if (!c.pseudoStatic) m.Donnees.Exclude(daPseudoStatic);
        m.NForces = c.forces ? 1 : 0;
        m.Drainage.Code = c.canadianDrains ? cCDSA : cUSACE;
        WithInputWindow(m, [&](TIncrementalLoadDlg* w) { EXPECT_EQ(Items(w->LoadingBox), c.loads) << c.name; });
    }
}

// Each load keeps its own first value, last value and increment, shown with its unit.
TEST(IncrementalInput, EachLoadShowsItsOwnRangeAndUnit)
{
    TParametres m = FullModel();
    TIncrementLoad& il = m.IncrementLoad;
    il.Combination = 1;
    il.Loading = 1;
    il.StartValue[1] = 100;
    il.EndValue[1] = 120;
    il.IncrementValue[1] = 0.5;
    il.StartValue[4] = 0;
    il.EndValue[4] = 5000;
    il.IncrementValue[4] = 50;
    for (TUnites u : {SI, US}) {
        m.unites = u;
        TParametres after;
        WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
            EXPECT_EQ(w->LoadingBox->Text(), "Normal Upstream Reservoir Elevation");
            EXPECT_EQ(w->EditEnd->Value(), 120);
            EXPECT_EQ(w->LabelL1->Caption(), u == SI ? "m" : "ft");
            Choose(w->LoadingBox, 1);   // "Last Applied Force"
            EXPECT_EQ(w->param.IncrementLoad.Loading, 4);
            EXPECT_EQ(w->EditStart->Value(), 0);
            EXPECT_EQ(w->EditEnd->Value(), 5000);
            EXPECT_EQ(w->EditIncrement->Value(), 50);
            EXPECT_EQ(w->LabelL3->Caption(), u == SI ? "kN" : "kip");
            Choose(w->LoadingBox, 0);
            EXPECT_EQ(w->EditStart->Value(), 100);
            EXPECT_EQ(w->EditIncrement->Value(), 0.5);
            TestClick(w->Button2, 4, 4);   // Cancel
        }, &after);
    }
}

// At OK the range is checked: S < E, I at most E - S, and 20 to 100000 increments; a range
// with too few says how large an increment may be.
TEST(IncrementalInput, OkRefusesARangeOutsideTheLimitsWithItsWarnings)
{
    const String invalid = "Values are invalid.  Start value must be less than end value, or Increment is too big";
    struct Case {
        const char *start, *end, *increment;
        std::vector<String> boxes;
    };
    const Case cases[] = {
        {"0", "10", "0.5", {}},                                   // 20 steps
        {"0", "10", "0.6", {"Increment is too big: at most 0.5"}},   // 16.7 steps
        {"0", "10", "0.00001", {"Increment is too small!"}},     // 1,000,000 steps
        {"10", "0", "1", {invalid, "Increment is too big"}},      // downwards: -10 steps
        {"0", "10", "0", {"Increment is zero"}},
        {"0", "10", "11", {invalid, "Increment is too big: at most 0.5"}},   // a step beyond the range
        // 102.8 - 100 is 2.7999999999999972 in doubles, and 2.7999999999999972 / 0.14 is
        // 19.99999999999998: twenty increments all the same, as the box says.
        {"100", "102.8", "0.14", {}},
        {"100", "102.8", "0.1400001", {"Increment is too big: at most 0.14"}},
        {"0", "0.0000019", "0.0000001", {"Increment is too big"}},   // 19 steps of the smallest increment
    };
    TParametres m = FullModel();
    m.IncrementLoad.Combination = 3;
    m.IncrementLoad.Loading = 1;   // not offered with earthquakes: the first entry is chosen
    for (const Case& c : cases) {
        TestClearMessageBoxes();
        for (size_t i = 0; i < c.boxes.size(); ++i) TestAnswerNextMessageBox(mrOk);
        TParametres after;
        const TModalResult result = WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
            EXPECT_EQ(w->LoadingBox->Text(), "Horizontal Peak Ground Acceleration");
            TypeValue(w->EditStart, c.start);
            TypeValue(w->EditEnd, c.end);
            TypeValue(w->EditIncrement, c.increment);
            w->CheckBox->SetFocus();
            TestPressKey(w->CheckBox, VK_SPACE);
            TestClick(w->Button1, 4, 4);
        }, &after);
        std::vector<String> shown;
        for (const TMessageBoxRequest& box : TestMessageBoxes()) {
            shown.push_back(box.Text);
            EXPECT_EQ(box.Icon, TMessageBoxIcon::Warning);
            EXPECT_EQ(box.Buttons, std::vector<Integer>{mrOk});
        }
        EXPECT_EQ(shown, c.boxes) << c.start << " " << c.end << " " << c.increment;
        EXPECT_EQ(result, c.boxes.empty() ? mrOk : mrCancel) << c.increment;
        // What was stored before the checks stays in the copy, refused or not.
        EXPECT_EQ(after.IncrementLoad.Loading, 3);
        EXPECT_EQ(after.IncrementLoad.Combination, 3);
        EXPECT_EQ(after.IncrementLoad.PerformAnalysis, !m.IncrementLoad.PerformAnalysis);
        EXPECT_DOUBLE_EQ(after.IncrementLoad.StartValue[3], std::stod(c.start)) << c.start;
        EXPECT_DOUBLE_EQ(after.IncrementLoad.IncrementValue[3], std::stod(c.increment));
    }
}

namespace {

// The rules of the increment edit: seven decimals, the decimal point.
const TEcNumberRules& IncrementRules()
{
    static const TFormatSettings english = TFormatSettings::English();
    static const TEcNumberRules rules = [] {
        TEcNumberRules r(english);
        r.DecimalPlaces = 7;
        r.DisplayFormat = ",0.#####";
        return r;
    }();
    return rules;
}

// The value the edit reads from a text, as OK takes it.
double Typed(const std::string& text)
{
    return static_cast<double>(IncrementRules().ReadValue(String(text)));
}

// The decimal one unit of the seventh decimal above a text of at most seven decimals, counted in
// whole units so that nothing is rounded.
std::string OneUnitAbove(const std::string& text)
{
    const size_t point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction.resize(7, '0');
    const long long units = std::stoll(text.substr(0, point) + fraction) + 1;
    std::string digits = std::to_string(units);
    digits.insert(0, digits.size() < 8 ? 8 - digits.size() : 0, '0');
    return digits.substr(0, digits.size() - 7) + "." + digits.substr(digits.size() - 7);
}

bool PassesOk(double S, double E, double I) { return IncrementCount(S, E, I) >= 20; }

// A text of at most four decimals in whole ten-thousandths.
long long TenThousandths(const std::string& text)
{
    const bool negative = text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const size_t point = digits.find('.');
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.resize(4, '0');
    const long long units = std::stoll(digits.substr(0, point) + fraction);
    return negative ? -units : units;
}

// The twentieth of so many ten-thousandths, written exactly: at most six decimals.
std::string Twentieth(long long tenThousandths)
{
    std::string digits = std::to_string(tenThousandths * 5);   // millionths
    digits.insert(0, digits.size() < 7 ? 7 - digits.size() : 0, '0');
    const std::string whole = digits.substr(0, digits.size() - 6);
    std::string fraction = digits.substr(digits.size() - 6);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

}  // namespace

// The increment that "Increment is too big" names is the largest that OK accepts, written with the
// seven decimals the edit takes at most: typed back it passes, one unit more in the seventh
// decimal does not. Where the twentieth of the range is a short decimal, that is the one named,
// though the doubles divide into a hair less or more than 20. The hand-made cases are ranges whose
// twentieth part is no short decimal in doubles, or is one exactly; then random ranges typed as
// people type them.
TEST(IncrementalInput, TheLargestIncrementNamedPassesWhenTypedBack)
{
    struct Case {
        const char *start, *end, *largest;
    };
    const Case cases[] = {
        {"100", "102.8", "0.14"},        // 2.7999999999999972 / 20 = 0.13999999999999985
        {"0", "2.8", "0.14"},            // 2.8 / 0.14 = 19.999999999999996
        {"10", "10.1", "0.005"},         // 0.0999999999999996 / 20 = 0.004999999999999982
        {"0", "0.7", "0.035"},           // 0.7 / 0.035 = 19.999999999999996
        {"0", "0.3", "0.015"},           // 0.3 / 20 = 0.015, 0.3 / 0.015 = 19.999999999999996
        {"0", "2.9", "0.145"},           // 2.9 / 20 = 0.14500000000000002
        {"100", "100.7", "0.035"},       // 0.7000000000000028 / 0.035 = 20.00000000000008
        {"1", "1.3", "0.015"},           // 0.30000000000000004 / 0.015 = 20.000000000000004
        {"0", "10", "0.5"},              // exactly 20
        {"0", "1", "0.05"},              // 1 / 0.05 rounds to 20
        {"0", "123456789.7", "6172839.485"},
        {"0", "0.000002", "0.0000001"},  // the smallest increment the edit holds
        {"0", "0.0000019", ""},          // no increment gives 20
        {"5", "5", ""},                  // no range
        {"5", "4", ""},
    };
    for (const Case& c : cases) {
        const double S = Typed(c.start), E = Typed(c.end);
        const String largest = LargestIncrementText(S, E, IncrementRules());
        EXPECT_EQ(largest, c.largest) << c.start << " .. " << c.end;
        if (largest.IsEmpty()) continue;
        EXPECT_TRUE(PassesOk(S, E, Typed(c.largest))) << c.largest;
        EXPECT_FALSE(PassesOk(S, E, Typed(OneUnitAbove(c.largest)))) << OneUnitAbove(c.largest);
    }
    // In the locale's decimal separator.
    const TFormatSettings french = TFormatSettings::French();
    TEcNumberRules frenchRules(french);
    frenchRules.DecimalPlaces = 7;
    EXPECT_EQ(LargestIncrementText(100, Typed("102.8"), frenchRules), "0,14");

    // Random ranges with up to four decimals, from 0.0001 to 100000 wide.
    std::mt19937 random(20260);
    std::uniform_int_distribution<int> decimals(0, 4), whole(-2000, 2000), unit(0, 9999);
    std::uniform_real_distribution<double> decade(-4, 5);
    for (int i = 0; i < 5000; ++i) {
        char start[64], end[64];
        const int ds = decimals(random), de = decimals(random);
        std::snprintf(start, sizeof start, "%.*f", ds, whole(random) + unit(random) / 10000.0);
        std::snprintf(end, sizeof end, "%.*f", de, Typed(start) + std::pow(10, decade(random)));
        const double S = Typed(start), E = Typed(end);
        if (!(S < E)) continue;
        const std::string largest = LargestIncrementText(S, E, IncrementRules()).ToUtf8();
        SCOPED_TRACE(std::string(start) + " .. " + end + ": " + largest);
        if (largest.empty()) {
            EXPECT_FALSE(PassesOk(S, E, 1e-7));
            continue;
        }
        const size_t point = largest.find('.');
        if (point != std::string::npos) {
            EXPECT_LE(largest.size() - point - 1, 7u);
            EXPECT_NE(largest.back(), '0');
        }
        EXPECT_TRUE(PassesOk(S, E, Typed(largest)));
        EXPECT_FALSE(PassesOk(S, E, Typed(OneUnitAbove(largest))));
        // The twentieth of a range of four decimals has six at most: it is the increment named.
        EXPECT_EQ(largest, Twentieth(TenThousandths(end) - TenThousandths(start)));
    }
}

// Leaving the first or last value of a flood level below the normal level points a balloon at
// the edit; the value stays. Other loads have no such warning.
TEST(IncrementalInput, AFloodLevelBelowTheNormalLevelShowsABalloon)
{
    TParametres m = FullModel();
    m.IncrementLoad.Combination = 2;
    m.IncrementLoad.Loading = 2;
    const double normal = m.Reservoir.NormalUp;
    const String below = FloatToStr(std::floor(normal) - 1), above = FloatToStr(std::floor(normal) + 2);
    WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
        TypeValue(w->EditStart, above);
        TestPressKey(w->EditStart, VK_TAB);
        EXPECT_FALSE(w->StyMessage->IsDisplaying());
        TypeValue(w->EditEnd, below);
        TestPressKey(w->EditEnd, VK_TAB);
        TestProcess();
        ASSERT_TRUE(w->StyMessage->IsDisplaying());
        EXPECT_EQ(w->StyMessage->Windows().back()->Caption(),
                  "Warning:  Flood elevation is less than normal reservoir elevation\r"
                  "Result from flood elevations lower than the\r"
                  "normal elevation might be unrealistic");
        EXPECT_EQ(w->EditEnd->Value(), std::floor(normal) - 1);
        EXPECT_EQ(w->ActiveControl(), w->EditIncrement);
        w->StyMessage->HideMessage();
    });
    m.IncrementLoad.Combination = 1;
    m.IncrementLoad.Loading = 1;
    WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
        TypeValue(w->EditStart, below);
        TestPressKey(w->EditStart, VK_TAB);
        TestProcess();
        EXPECT_FALSE(w->StyMessage->IsDisplaying());
    });
}

// Enter moves to the next control, wherever it is pressed.
TEST(IncrementalInput, EnterMovesToTheNextControl)
{
    WithInputWindow(FullModel(), [&](TIncrementalLoadDlg* w) {
        TypeValue(w->EditStart, "3");
        TestPressKey(w->EditStart, VK_RETURN);
        TestProcess();
        EXPECT_EQ(w->ActiveControl(), w->EditEnd);
        w->CombinationBox->SetFocus();
        TestPressKey(w->CombinationBox, VK_RETURN);
        TestProcess();
        EXPECT_EQ(w->ActiveControl(), w->LoadingBox);
        EXPECT_EQ(w->ModalResult(), mrNone);
    });
}

// The output options open on the incremental settings and hand them back only on OK.
TEST(IncrementalInput, OutputOptionsEditACopyThatOkHandsBack)
{
    TParametres m = FullModel();
    TIncrementLoad& il = m.IncrementLoad;
    for (int q = 1; q <= 10; ++q) il.Resultats[q] = q % 2 == 1;
    il.SauverResultats = false;
    il.FichierOutput = "Incremental.out";
    const String longName = String(std::string(255, 'n').c_str());   // the longest a model keeps
    for (TModalResult closing : {mrCancel, mrOk}) {
        TParametres after;
        WithInputWindow(m, [&](TIncrementalLoadDlg* w) {
            TestAnswerNextModal([&](TCustomForm* form) {
                auto* o = dynamic_cast<TIncrementalOptionsDlg*>(form);
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->Caption(), "Incremental Load Analysis - Output Options");
                for (int q = 1; q <= 10; ++q) EXPECT_EQ(o->CheckBoxes[q]->Checked(), q % 2 == 1) << q;
                EXPECT_FALSE(o->CheckBoxSaveOutput->Checked());
                EXPECT_FALSE(o->FileOutputName->Enabled());
                EXPECT_EQ(o->FileOutputName->FileName(), "Incremental.out");
                TestClick(o->CheckBoxSaveOutput, 4, 8);
                EXPECT_TRUE(o->FileOutputName->Enabled());
                TestClick(o->CheckBoxes[2], 4, 8);
                o->FileOutputName->SetText(longName);
                TestClick(closing == mrOk ? o->ButtonOk : o->ButtonCancel, 4, 4);
            });
            TestClick(dynamic_cast<TControl*>(w->FindComponent("StyButton1")), 8, 8);   // "Step 4"
            TestClick(w->Button2, 4, 4);
            after = w->param;
        });
        const TIncrementLoad& a = after.IncrementLoad;
        EXPECT_EQ(a.SauverResultats, closing == mrOk);
        EXPECT_EQ(a.Resultats[2], closing == mrOk);
        EXPECT_EQ(a.FichierOutput.ToString(), closing == mrOk ? longName : String("Incremental.out"));
    }
}

// Below the file name the options show the file the run writes, in full: a relative name from
// the model's folder (not the current one), "\" read as "/"; it follows the name as it changes,
// and the save box. OK makes the file of the checked row the user's choice.
TEST(IncrementalInput, TheOutputOptionsShowTheFileTheRunWritesInFull)
{
    ScratchFolder folder;
    const std::filesystem::path here = folder.Path();
    auto* options = CreateForm<TIncrementalOptionsDlg>(Application);
    options->IncrementLoad.SauverResultats = false;
    options->IncrementLoad.FichierOutput = "..\\Incremental.out";
    options->StudyFiles.Folder = folder.Path();
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        TLabel* path = options->LabelOutputPath;
        EXPECT_EQ(path->Caption().ToUtf8(), (here.parent_path() / "Incremental.out").string());
        EXPECT_EQ(path->Hint(), path->Caption());
        EXPECT_FALSE(path->Enabled());
        TestClick(options->CheckBoxSaveOutput, 4, 8);
        EXPECT_TRUE(path->Enabled());
        options->FileOutputName->SetText("steps.out");
        EXPECT_EQ(path->Caption().ToUtf8(), (here / "steps.out").string());
        options->FileOutputName->SetText("../../steps.out");
        TestClick(options->ButtonOk, 4, 4);
    });
    options->ShowModal();
    EXPECT_EQ(options->StudyFiles.Chosen, std::vector<String>{String((here.parent_path().parent_path() / "steps.out").string())});
    delete options;
    TestProcess();
}

// "User's manual" opens the program's manual in its document window at page 62, the page of
// these options; a manual the window cannot read goes to the desktop's reader instead.
TEST(IncrementalInput, TheUsersManualOpensAtThePageOfTheOptions)
{
    const std::filesystem::path unreadable = std::filesystem::temp_directory_path() / "dorvane-incremental-manual";
    std::filesystem::create_directories(unreadable / "Doc");
    std::ofstream(unreadable / "Doc" / "Dorvane User Manual.pdf") << "%PDF-1.4\n";
    const struct {
        String Folder;
        Integer Page;   // 0: the desktop's reader
    } cases[] = {{PROGRAMDATA_DIR, 62}, {String((unreadable.string() + "/").c_str()), 0}};
    for (const auto& c : cases) {
        std::vector<std::vector<String>> started;
        const TProcessStarter previous = SetProcessStarter([&started](const std::vector<String>& argv, const String&) {
            started.push_back(argv);
            return 0;
        });
        auto* options = CreateForm<TIncrementalOptionsDlg>(Application);
        options->ProgramFolder = c.Folder;
        TestAnswerNextModal([&](TCustomForm*) {
            EXPECT_TRUE(options->Button1->Visible());
            TestClick(options->Button1, 4, 4);
            options->Close();
        });
        options->ShowModal();
        delete options;
        SetProcessStarter(previous);
        const String manual = c.Folder + "Doc/Dorvane User Manual.pdf";
        EXPECT_EQ(DocumentViewer().Document(), c.Page ? manual : String()) << c.Folder.ToUtf8();
        EXPECT_EQ(DocumentViewer().DocumentPage(), c.Page) << c.Folder.ToUtf8();
        using TStarts = std::vector<std::vector<String>>;
        const TStarts expected = c.Page ? TStarts() : TStarts{{"xdg-open", manual}};
        EXPECT_EQ(started, expected) << c.Folder.ToUtf8();
        DocumentViewer().CloseDocument();
        TestProcess();
    }
    std::filesystem::remove_all(unreadable);
}

}  // namespace
