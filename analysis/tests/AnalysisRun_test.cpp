/*
 * Runs whole analyses on a small test model and checks what the run tells its host, which load
 * cases it computes and what it leaves in the model. A recording host turns each call into a text
 * line, so most order checks compare lists of strings. Other tests cover drain efficiencies,
 * degenerate sections, inputs outside their bounds and results that overflow. The last test draws
 * random models, passes them through the model-file writer and reader, and requires finite,
 * printable results from each one the reader accepts. Arrays by case use cases 1 to 7 first and
 * then the joint, with joint 0 as the base.
 */
#include "analysis/AnalysisRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/JointValues.h"
#include "analysis/ResultTables.h"
#include "analysis/tests/AnalysisTestModel.h"
#include "engine/Fichier.h"
#include "engine/ModelBounds.h"
#include "engine/Uplift.h"

namespace {

// Records every host call as one line.
class TRecordingHost : public IAnalysisHost {
public:
    // All the methods append to this one list, so the order between different kinds of call is
    // kept and can be compared. The parametric test adds its own lines here too.
    std::vector<std::string> Calls;

    void StartRunSection(int section, const String& caption) override
    {
        // The section number comes before the caption, as in "start 1 Load Combinations:". Tests
        // compare these lines whole or by their "add 1 " prefix, so a change of format breaks
        // them.
        Calls.push_back("start " + std::to_string(section) + " " + caption.ToUtf8());
    }
    void AddRunEntry(int section, const String& caption) override
    {
        Calls.push_back("add " + std::to_string(section) + " " + caption.ToUtf8());
    }
    void ExpandRunSection(int section) override { Calls.push_back("expand " + std::to_string(section)); }
    void ProcessPendingEvents() override { Calls.push_back("process"); }
    void SetRunTitle(const String& title) override { Calls.push_back("title " + title.ToUtf8()); }
    void CombinationsDone() override { Calls.push_back("done"); }
};

using TCalls = std::vector<std::string>;

TEST(RunAnalysis, EveryStepInItsOrder)
{
    TParametres m = AnalysisModel();
    // A load is listed only when its flag is set, so these are added to the flags the test model
    // already carries to make every load entry appear.
    for (Tdata flag : {daMasses, daIce, daSediments, daFloatingDebris, daPostTension, daForces, daPseudoDynamic})
        m.Donnees.Include(flag);
    TRecordingHost host;
    RunAnalysis(m, host);
    // The whole sequence is compared, including where "process" falls. Several entries can share
    // one "process": the reservoir levels, ice, silts and floating debris are added together
    // before the host handles its events. Combination entries each get their own.
    const TCalls expected = {
        "start 0 Loads:", "add 0 Geometry", "process",
        "add 0 Concentrated masses", "process",
        "add 0 Reservoir operating level", "add 0 Reservoir flood level", "add 0 Ice", "add 0 Silts",
        "add 0 Floating debris", "process",
        "add 0 Uplift - operating level", "process",
        "add 0 Uplift - flood level", "process",
        "add 0 Post-tension", "process",
        "add 0 Applied forces", "process",
        "add 0 Pseudo-static - stress analysis", "add 0 Pseudo-static - stability analysis", "process",
        "add 0 Pseudo-dynamic - stress analysis", "add 0 Pseudo-dynamic - stability analysis", "expand 0", "process",
        "start 1 Load Combinations:",
        "add 1 Usual", "process",
        "add 1 Flood", "process",
        "add 1 Seismic #1 - stress analysis", "process",
        "add 1 Seismic #1 - stability analysis", "process",
        "add 1 Seismic #2 - stress analysis", "process",
        "add 1 Seismic #2 - stability analysis", "process",
        "add 1 Post-seismic", "process",
        "expand 1",
        "title Analysis Done", "done"};
    EXPECT_EQ(host.Calls, expected);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
}

TEST(RunAnalysis, OnlyTheLoadsWithoutCombinations)
{
    TParametres m = AnalysisModel();
    // Clearing every flag also removes daCombination, which is why no "start 1" line is expected
    // below.
    m.Donnees = {};
    m.Donnees.Include(daGeometry);
    TRecordingHost host;
    RunAnalysis(m, host);
    // "process" still comes six times before "expand 0", against eight when every load is flagged.
    // Steps that list nothing can therefore still let the host handle its events.
    const TCalls expected = {"start 0 Loads:", "add 0 Geometry", "process", "process", "process", "process",
                             "process", "process", "expand 0", "process", "title Analysis Done", "done"};
    EXPECT_EQ(host.Calls, expected);
    // The model counts as analysed even though no combination was run.
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
    // The loads are computed for every joint whatever the flags say.
    EXPECT_LT(m.JointLoad.Wv[2], 0);
    EXPECT_GT(m.JointLoad.HNu[2], 0);
}

TEST(RunAnalysis, CombinationSectionWithoutSelectedCombinations)
{
    TParametres m = AnalysisModel();
    // Deselects every combination but leaves daCombination set. The section is then opened and
    // expanded with no entry between, unlike the test above, where it is not opened at all.
    m.Combination = {};
    TRecordingHost host;
    RunAnalysis(m, host);
    // Four calls are enough: if an entry were added, it would push "start 1" out of this tail and
    // the comparison would fail.
    const TCalls tail(host.Calls.end() - 4, host.Calls.end());
    EXPECT_EQ(tail, (TCalls{"start 1 Load Combinations:", "expand 1", "title Analysis Done", "done"}));
}

// The cases each combination holds, and none without the model's combinations.
TEST(RunAnalysis, RunsTheCasesOfTheSelectedCombinations)
{
    // Selected returns the address of the one flag to tick, so a single loop can handle all five
    // combinations. A seismic combination holds two cases, stress then stability: 3 and 4 for the
    // first, 5 and 6 for the second.
    const struct {
        const char* Name;
        bool* (*Selected)(TCombinations&);
        std::vector<int> Cases;
    } rows[] = {
        {"usual", [](TCombinations& c) { return &c.Usual.Selected; }, {1}},
        {"flood", [](TCombinations& c) { return &c.Flood.Selected; }, {2}},
        {"seismic #1", [](TCombinations& c) { return &c.Seismic1.Selected; }, {3, 4}},
        {"seismic #2", [](TCombinations& c) { return &c.Seismic2.Selected; }, {5, 6}},
        {"post-seismic", [](TCombinations& c) { return &c.PostSeismic.Selected; }, {7}}};
    for (const auto& row : rows) {
        TParametres m = AnalysisModel();
        // Everything is deselected first, so the cases found below come from the one flag set
        // next.
        m.Combination = {};
        *row.Selected(m.Combination) = true;
        std::vector<int> cases;
        for (int k = 1; k <= NLoadCases; ++k)
            if (RunAnalysesCase(m, k)) cases.push_back(k);
        EXPECT_EQ(cases, row.Cases) << row.Name;
        // The combination is still ticked here. Without daCombination no case may be analysed
        // whatever the ticks say.
        m.Donnees.Exclude(daCombination);
        for (int k = 1; k <= NLoadCases; ++k) EXPECT_FALSE(RunAnalysesCase(m, k)) << row.Name << " " << k;
    }
}

// The cases a combination ticked alone starts from, which the run analyses without listing them:
// Usual for every other combination, and for Post-seismic the stress case of its earthquake.
TEST(RunAnalysis, AnalysesTheReferenceCasesOfTheSelectedCombinationsUnlisted)
{
    // PostSeismic names the earthquake that Post-seismic follows: 1 refers to stress case 3 and 2
    // to stress case 5. It matters only in the last two rows. References holds the cases computed
    // without an entry, and Listed the entries the host must see.
    const struct {
        const char* Name;
        bool* (*Selected)(TCombinations&);
        int PostSeismic;
        std::vector<int> References;
        TCalls Listed;
    } rows[] = {
        {"usual", [](TCombinations& c) { return &c.Usual.Selected; }, 1, {}, {"add 1 Usual"}},
        {"flood", [](TCombinations& c) { return &c.Flood.Selected; }, 1, {1}, {"add 1 Flood"}},
        {"seismic #2", [](TCombinations& c) { return &c.Seismic2.Selected; }, 1, {1},
         {"add 1 Seismic #2 - stress analysis", "add 1 Seismic #2 - stability analysis"}},
        {"post-seismic after seismic #1", [](TCombinations& c) { return &c.PostSeismic.Selected; }, 1, {1, 3},
         {"add 1 Post-seismic"}},
        {"post-seismic after seismic #2", [](TCombinations& c) { return &c.PostSeismic.Selected; }, 2, {1, 5},
         {"add 1 Post-seismic"}}};
    for (const auto& row : rows) {
        TParametres m = AnalysisModel();
        m.Combination = {};
        m.Charges.PostSeismic = row.PostSeismic;
        *row.Selected(m.Combination) = true;
        std::vector<int> references;
        for (int k = 1; k <= NLoadCases; ++k)
            if (RunAnalysesAsReference(m, k)) references.push_back(k);
        EXPECT_EQ(references, row.References) << row.Name;
        TRecordingHost host;
        RunAnalysis(m, host);
        TCalls listed;
        // Keeps the entries of section 1 only. Searching backwards from position 0 can match only
        // at the start of the string, so this is a prefix test.
        std::copy_if(host.Calls.begin(), host.Calls.end(), std::back_inserter(listed),
                     [](const std::string& call) { return call.rfind("add 1 ", 0) == 0; });
        EXPECT_EQ(listed, row.Listed) << row.Name;
        // Having no entry must not mean having no result. A base sliding factor above 0 shows that
        // the reference case was really computed.
        for (int k : row.References)
            EXPECT_GT(m.Joint.SafetyFactor.Sliding.Peak[k][0], 0) << row.Name << ", case " << k << " analysed";
    }
    // Seismic #1 ticked with Post-seismic after it: Usual alone is analysed unlisted.
    TParametres m = AnalysisModel();
    m.Combination = {};
    // Case 3 is the reference of Post-seismic, but it is already a selected case here, so it must
    // not be reported as a reference as well. Only case 1 is left.
    m.Combination.Seismic1.Selected = m.Combination.PostSeismic.Selected = true;
    for (int k = 1; k <= NLoadCases; ++k) EXPECT_EQ(RunAnalysesAsReference(m, k), k == 1) << k;
}

// A combination is listed once its case is analysed: a click on its entry while the run goes on
// shows that case's results, never a slot the run has not filled yet.
TEST(RunAnalysis, ACombinationIsListedOnceItsCaseIsAnalysed)
{
    // In case order, so the caption of case k is at index k - 1. The texts must match the run's
    // captions exactly, or the case stays unrecorded.
    static const char* const captions[NLoadCases] = {
        "Usual", "Flood", "Seismic #1 - stress analysis", "Seismic #1 - stability analysis",
        "Seismic #2 - stress analysis", "Seismic #2 - stability analysis", "Post-seismic"};
    // The base joint's peak sliding factor of each case as it stood when the case was listed.
    class TListingHost : public TSilentAnalysisHost {
    public:
        // Keeps a reference to the model under analysis, not a copy, so that AddRunEntry reads the
        // values of that very moment. The model must outlive the host.
        explicit TListingHost(const TParametres& model) : Model(model) {}
        void AddRunEntry(int section, const String& caption) override
        {
            // The section is tested too, so that a load entry of section 0 cannot be taken for a
            // combination.
            for (int k = 1; k <= NLoadCases; ++k)
                if (section == 1 && caption == captions[k - 1]) Listed[k] = Model.Joint.SafetyFactor.Sliding.Peak[k][0];
        }
        const TParametres& Model;
        // Starts at 0, so a case that is not listed, or is listed before its factor is computed,
        // fails the check for a value above 0.
        double Listed[NLoadCases + 1] = {};
    };
    TParametres m = AnalysisModel();
    TListingHost host(m);
    RunAnalysis(m, host);
    for (int k = 1; k <= NLoadCases; ++k) {
        EXPECT_GT(host.Listed[k], 0) << k;
        // Exact equality: later cases of the run must not change a result once its entry has been
        // shown.
        EXPECT_EQ(host.Listed[k], m.Joint.SafetyFactor.Sliding.Peak[k][0]) << k;
    }
}

// Each study's title once it ends: done, not run when it refused its request, failed once under
// way or stopped by the user, which the title still says after a later study.
TEST(RunAnalysis, ParametricRunsFollowWhenRequested)
{
    using enum TStudyOutcome;
    // The second title adds the Monte-Carlo outcome only when it was something other than Done. So
    // Done then NotRun gives the incremental text alone, while NotRun then NotRun gives both,
    // joined by a dash with the incremental part first.
    const struct {
        TStudyOutcome MonteCarlo, Incremental;
        const char* AfterMonteCarlo;
        const char* AfterIncremental;
    } cases[] = {
        {Done, Done, "Probabilistic Analysis Done", "Incremental Laod Analysis Done"},
        {NotRun, Done, "Probabilistic Analysis Not Run", "Incremental Laod Analysis Done - Probabilistic Analysis Not Run"},
        {Done, NotRun, "Probabilistic Analysis Done", "Incremental Load Analysis Not Run"},
        {NotRun, NotRun, "Probabilistic Analysis Not Run",
         "Incremental Load Analysis Not Run - Probabilistic Analysis Not Run"},
        {Failed, Done, "Probabilistic Analysis Failed", "Incremental Laod Analysis Done - Probabilistic Analysis Failed"},
        {Done, Failed, "Probabilistic Analysis Done", "Incremental Load Analysis Failed"},
        {Failed, NotRun, "Probabilistic Analysis Failed",
         "Incremental Load Analysis Not Run - Probabilistic Analysis Failed"},
        {Stopped, Done, "Probabilistic Analysis Stopped",
         "Incremental Laod Analysis Done - Probabilistic Analysis Stopped"},
        {Done, Stopped, "Probabilistic Analysis Done", "Incremental Load Analysis Stopped"},
        {Stopped, Stopped, "Probabilistic Analysis Stopped",
         "Incremental Load Analysis Stopped - Probabilistic Analysis Stopped"}};
    for (const auto& c : cases) {
        TParametres m = AnalysisModel();
        // Both studies are requested, since the run starts a study only on request.
        m.Statistiques.AnalysesDemandees = true;
        m.IncrementLoad.PerformAnalysis = true;
        TRecordingHost host;
        TParametricRuns runs;
        // The two studies are replaced by functions that log a line and return the outcome of the
        // row. Logging into the host's own list shows where each study falls between the titles.
        runs.StatisticalAnalyses = [&](TParametres&) {
            host.Calls.push_back("monte-carlo");
            return c.MonteCarlo;
        };
        runs.IncrementalLoadAnalysis = [&](TParametres&) {
            host.Calls.push_back("incremental");
            return c.Incremental;
        };
        RunAnalysis(m, host, runs);
        // Eight lines cover the end of the combinations (two) and three for each study: its title
        // in progress, the study itself and its title at the end. This also fixes that the studies
        // start after "done", Monte-Carlo first.
        const TCalls tail(host.Calls.end() - 8, host.Calls.end());
        EXPECT_EQ(tail, (TCalls{"title Analysis Done", "done", "title Probabilistic Analysis in Progress", "monte-carlo",
                                std::string("title ") + c.AfterMonteCarlo, "title Incremental Load Analysis in Progress",
                                "incremental", std::string("title ") + c.AfterIncremental}));
    }
}

// The second run starts from a model full of the first run's loads, cracks and factors. Exact
// equality shows that none of these is added to or used as a starting value that changes the
// outcome.
TEST(RunAnalysis, SecondRunGivesTheSameResults)
{
    TParametres m = AnalysisModel();
    TSilentAnalysisHost host;
    RunAnalysis(m, host);
    // One value from each end of the computation: the upstream crack of the base in the Usual
    // case, and the sliding factor of joint 1 in case 4.
    const double crack = m.Joint.CrackLength.Up[1][0], factor = m.Joint.SafetyFactor.Sliding.Peak[4][1];
    RunAnalysis(m, host);
    EXPECT_EQ(m.Joint.CrackLength.Up[1][0], crack);
    EXPECT_EQ(m.Joint.SafetyFactor.Sliding.Peak[4][1], factor);
}

// ---- Drain efficiency ---------------------------------------------------------------------------

TParametres DrainedModel()
{
    // Drains at distance 2 with their top at elevation 108 and a given effectiveness of 0.6. In
    // the test model the base and joint 1 lie below that top and joint 2 above it, which the tests
    // below rely on.
    TParametres m = AnalysisModel();
    m.Drain = true;
    m.Drainage.Xdrain = 2;
    m.Drainage.MaxElevation = 108;
    m.Drainage.effectiveness = 0.6;
    return m;
}

TEST(ComputeDrainEfficiency, JointsBelowTheTopOfTheDrainLine)
{
    TParametres m = DrainedModel();
    ComputeDrainEfficiency(m);
    EXPECT_EQ(m.DrainEfficiency.Joint[0], 0.6);
    EXPECT_EQ(m.DrainEfficiency.Joint[1], 0.6);
    EXPECT_EQ(m.DrainEfficiency.Joint[2], 0);  // above the drain line's top
}

TEST(ComputeDrainEfficiency, FromTheDrainFormula)
{
    TParametres m = DrainedModel();
    // Activated switches from the given effectiveness of 0.6 to the formula.
    m.DrainEfficiency.Activated = true;
    m.DrainEfficiency.DrainSpacing = 3;
    m.DrainEfficiency.DrainDiameter = 0.1;
    ComputeDrainEfficiency(m);
    // The efficiency is what the pressure ratio leaves of 1. The arguments include the spacing 3,
    // the drain distance 2 and the radius 0.05, which is half of the 0.1 diameter, so passing the
    // diameter itself would fail here.
    EXPECT_NEAR(m.DrainEfficiency.Joint[0], 1 - DrainPressureRatio(16, 3, 2, 0.05), 1e-15);
}

TEST(ComputeDrainEfficiency, DrainAtTheUpstreamEndHasNoEffect)
{
    TParametres m = DrainedModel();
    // The base had 0.6 with the drain at 2; moving the drain to 0 must bring it to 0 although the
    // effectiveness is unchanged.
    m.Drainage.Xdrain = 0;
    ComputeDrainEfficiency(m);
    EXPECT_EQ(m.DrainEfficiency.Joint[0], 0);
}

// Without drains a run gives no joint an efficiency, as a model read from its file holds none,
// whatever its array held. With or without drains, a copy of the model that shared the array
// keeps it.
TEST(RunAnalysis, WithoutDrainsNoJointHasAnEfficiency)
{
    for (bool drains : {false, true}) {
        TParametres m = DrainedModel();
        m.Drain = drains;
        // A leftover value that is neither 0 nor 0.6, so it shows whether the run rewrote the
        // element.
        m.DrainEfficiency.Joint[1] = 0.25;
        // Taken after the 0.25 is written and before the run, so both models hold that value when
        // the run starts. If the run wrote into a shared array, the copy would change as well.
        const TParametres copy = m;
        TSilentAnalysisHost host;
        RunAnalysis(m, host);
        // An assertion that stops the test, because the loop below indexes the array. Three
        // elements are the base and two lift joints.
        ASSERT_EQ(m.DrainEfficiency.Joint.Length(), 3);
        // The condition reads as (drains && j < 2) ? 0.6 : 0, since && binds tighter than the
        // conditional operator. Joint 2 lies above the drains and gets 0 in both rounds.
        for (int j = 0; j <= 2; ++j)
            EXPECT_EQ(m.DrainEfficiency.Joint[j], drains && j < 2 ? 0.6 : 0) << j << (drains ? " with drains" : "");
        // The copy must still hold 0.25, so the run has to give the model its own array before
        // writing to it.
        EXPECT_EQ(copy.DrainEfficiency.Joint[1], 0.25) << drains;
    }
}

// ---- Degenerate models ----------------------------------------------------------------------------

bool AllFinite(const TFullArrayDynamic& values, int joints)
{
    // Index 0 of the cases is not read, as cases count from 1, while joint 0 is the base and is
    // included.
    for (int k = 1; k <= 7; ++k)
        for (int j = 0; j <= joints; ++j)
            if (!std::isfinite(values[k][j]))
                return false;
    return true;
}

void ExpectFiniteResults(const TParametres& m, const char* what)
{
    const TJoint& j = m.Joint;
    const int n = m.NJoints;
    // Pointers avoid copying the arrays. Any new result held by case and joint should be added to
    // this list, or the degenerate and random models will not check it.
    for (const TFullArrayDynamic* a :
         {&j.Resultants.Normal, &j.Resultants.Shear, &j.Resultants.Moment, &j.Resultants.Position,
          &j.Stress.normal.Up, &j.Stress.normal.Down, &j.Stress.shear.Up, &j.Stress.shear.Down,
          &j.Stress.principal.Up, &j.Stress.principal.Down, &j.CrackLength.Up, &j.CrackLength.Down,
          &j.SafetyFactor.Sliding.Peak, &j.SafetyFactor.Sliding.Residual, &j.SafetyFactor.Overturning.Up,
          &j.SafetyFactor.Overturning.Down, &j.SafetyFactor.Uplifting, &j.RockWedge, &m.JointLoad.U,
          &m.JointLoad.Xu})
        EXPECT_TRUE(AllFinite(*a, n)) << what;
}

TEST(RunAnalysis, DegenerateModelsGiveFiniteResults)
{
    struct TDegenerate {
        const char* What;
        void (*Change)(TParametres&);
    };
    // Each entry makes one change to a fresh model, so a failure points to a single cause through
    // its What text.
    const TDegenerate cases[] = {
        {"zero-length base", [](TParametres& m) { m.Dim.L1 = 0; }},
        {"crest level with the upper slope", [](TParametres& m) { m.Dim.Elev.F = m.Dim.Elev.G; }},
        {"heel level with toe", [](TParametres& m) { m.Dim.Elev.B = m.Dim.Elev.A; }},
        {"no water weight", [](TParametres& m) { m.Reservoir.WaterWeight = 0; }},
        {"zero cracking factors", [](TParametres& m) {
             for (int k = 1; k <= 7; ++k) m.Cracking.InitiationSF[k] = m.Cracking.PropagationSF[k] = 0;
         }},
        {"drains without spacing", [](TParametres& m) {
             m.Drain = true;
             m.Drainage.Code = cUSBR;
             m.Drainage.Xdrain = 0;
             m.Drainage.GalleryElev = 110;
             m.DrainEfficiency.Activated = true;
         }},
        {"drain line on the heel", [](TParametres& m) {
             m.Drain = true;
             m.Drainage.Code = cUSACE;
             m.Drainage.Xdrain = 0;
             m.Drainage.GalleryElev = 110;
             m.Cracking.UpliftState[1] = 0;
         }},
        {"rock wedge without failure angle", [](TParametres& m) {
             m.Foundation.ShearStrength = true;
             m.Foundation.StrengthFactor = 1;
             m.Dim.Elev.Fdown = 104;
             m.Dim.Elev.Fup = 104;
         }},
        {"material that does not exist", [](TParametres& m) { m.Joint.mat[1] = 7; }},
        {"no drain efficiencies", [](TParametres& m) {
             // The array is emptied while drains are on, so the run cannot count on finding an
             // element for each joint.
             m.Drain = true;
             m.DrainEfficiency.Joint = {};
         }},
        {"internal uplift with Brent", [](TParametres& m) {
             m.UpliftLoad = ulInternal;
             m.Cracking.RootMethod = rmBrent;
             m.Cracking.UpliftInDownStreamClosedCrack = true;
         }},
        {"post-seismic after an unknown combination", [](TParametres& m) { m.Charges.PostSeismic = 9; }},
    };
    for (const TDegenerate& c : cases) {
        TParametres m = AnalysisModel();
        c.Change(m);
        // Recomputed after the change, because the joint ends depend on the section's dimensions
        // and would otherwise still describe the unmodified dam.
        ComputeJointEnds(m);
        TSilentAnalysisHost host;
        RunAnalysis(m, host);
        ExpectFiniteResults(m, c.What);
    }
}

// ---- Models out of bounds and results that are not numbers ---------------------------------------

// A field of every kind the bounds know, as the dialogs label it.
struct TBoundedField {
    // The exact words that open the refusal message. The test compares them, so they have to
    // follow the labels of the bounds check.
    const char* Label;
    void (*Set)(TParametres&, double);
    double Lowest, Highest;
};

// The last two numbers of each row repeat the bounds the engine applies, and the values to refuse
// are derived from them. A bound changed in the engine has to be changed here too.
const TBoundedField BoundedFields[] = {
    {"Section geometry: L1", [](TParametres& m, double v) { m.Dim.L1 = v; }, 0, 1e6},
    {"Section geometry: elev. A", [](TParametres& m, double v) { m.Dim.Elev.A = v; }, -1e6, 1e6},
    {"Section geometry: Downstream foundation elev. (point I)", [](TParametres& m, double v) { m.Dim.Elev.Fdown = v; },
     -1e6, 1e6},
    {"Lift joint 1: Upstream elevation", [](TParametres& m, double v) { m.Joint.Elev[1] = v; }, -1e6, 1e6},
    {"Lift joint 2: Angle", [](TParametres& m, double v) { m.Joint.Angle[2] = v; }, -89.999, 89.999},
    {"Lift joint 2: length", [](TParametres& m, double v) { m.Joint.Length[2] = v; }, -4e6, 4e6},
    {"Reservoir operating level: Upstream elevation", [](TParametres& m, double v) { m.Reservoir.NormalUp = v; }, -1e6,
     1e6},
    {"Reservoir flood level: Downstream elevation", [](TParametres& m, double v) { m.Reservoir.FloodDn = v; }, -1e6,
     1e6},
    {"Silt: Elevation", [](TParametres& m, double v) { m.Reservoir.Sediment = v; }, -1e6, 1e6},
    {"Ice load: Ice thickness", [](TParametres& m, double v) { m.Reservoir.IceThickness = v; }, 0, 10},
    {"Pseudo-static method: Depth limit", [](TParametres& m, double v) { m.CoeffSis.Depth.Limit = v; }, 0, 1e10},
    {"Uplift pressures: Gallery elevation", [](TParametres& m, double v) { m.Drainage.GalleryElev = v; }, -1e6, 1e6},
};

TEST(RunAnalysis, AModelOutOfBoundsIsNotAnalysed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each field gets seven refused values: huge ones, the non-finite ones, and one a modest step
    // beyond each bound. For the ice thickness, 0 to 10, the last two are 15 and -1. NaN matters
    // because it compares false with both bounds, so a test for "below or above" alone would let
    // it through.
    for (const TBoundedField& f : BoundedFields)
        for (double v : {1e308, -1e308, nan, inf, -inf, 1.5 * f.Highest, f.Lowest - 1}) {
            // A fresh model each time, so that exactly one field is out of bounds and the message
            // can name only that one.
            TParametres m = AnalysisModel();
            f.Set(m, v);
            const std::string what = std::string(f.Label) + " = " + std::to_string(v);
            TRecordingHost host;
            try {
                RunAnalysis(m, host);
                // Reached only if the run returns normally, so a missing exception counts as a
                // failure.
                ADD_FAILURE() << what << " analysed";
            } catch (const EAnalysisRefused& e) {
                const std::string message = e.Message().ToUtf8();
                EXPECT_TRUE(message.starts_with("The analysis is not run. " + std::string(f.Label) + " ")) << message;
                EXPECT_TRUE(message.ends_with(".")) << message;
            }
            // Nothing was computed, nothing was said.
            EXPECT_TRUE(host.Calls.empty()) << what;
            // The test model starts without computed loads, so a weight of 0 at the base shows
            // that the refusal came before the first load was worked out.
            EXPECT_EQ(m.JointLoad.Wv[0], 0) << what;
            EXPECT_FALSE(m.Donnees.Contains(daAnalysed)) << what;
        }
    // The message in full.
    TParametres m = AnalysisModel();
    m.Reservoir.NormalUp = 1e308;
    TSilentAnalysisHost host;
    try {
        RunAnalysis(m, host);
        ADD_FAILURE() << "a reservoir at 1e308 analysed";
    } catch (const EAnalysisRefused& e) {
        // Fixes the number format as well: the value appears in exponent form with its unit, and
        // the bounds are written out in full.
        EXPECT_EQ(e.Message().ToUtf8(), "The analysis is not run. Reservoir operating level: Upstream elevation = 1E308 m "
                                        "is not between -1000000 and 1000000 m.");
    }
}

TEST(RunAnalysis, ElevationsNextToZeroOverAFoundationFarBelowAreNotAnalysed)
{
    TParametres m = AnalysisModel();
    for (double* e : {&m.Dim.Elev.A, &m.Dim.Elev.B, &m.Dim.Elev.C, &m.Dim.Elev.D, &m.Dim.Elev.E, &m.Dim.Elev.F,
                      &m.Dim.Elev.G})
        *e = 1e-307;
    // The elevations of 1e-307 lie well between -1e6 and 1e6, so a plain range test would accept
    // them; the foundation at -9e15 does not. Only the refusal is checked, not which value the
    // message names.
    m.Dim.Elev.Fup = -9e15;
    m.Donnees.Include(daPseudoDynamic);
    TSilentAnalysisHost host;
    EXPECT_THROW(RunAnalysis(m, host), EAnalysisRefused);
    EXPECT_FALSE(m.Donnees.Contains(daAnalysed));
}

// Loads that overflow from values that are each within their bounds (a water of 1e307 kN/m3):
// the run ends before the window is told the combinations are done, and the model is not
// marked analysed.
TEST(RunAnalysis, AResultThatIsNotANumberEndsTheRunBeforeItIsShown)
{
    TParametres m = AnalysisModel();
    m.Reservoir.WaterWeight = 1e307;
    TRecordingHost host;
    try {
        RunAnalysis(m, host);
        ADD_FAILURE() << "infinite loads analysed";
    } catch (const EAnalysisRefused& e) {
        const std::string message = e.Message().ToUtf8();
        EXPECT_TRUE(message.starts_with("The analysis gives no results: joint ")) << message;
        // Both endings are accepted. An overflow gives infinity, but subtracting one infinity from
        // another gives NaN, so the kind depends on which result is met first.
        EXPECT_TRUE(message.ends_with(" is infinite.") || message.ends_with(" is not a number.")) << message;
    }
    // Load and combination entries may already have been sent; what must not appear is the signal
    // that the combinations are done.
    EXPECT_TRUE(std::find(host.Calls.begin(), host.Calls.end(), "done") == host.Calls.end());
    EXPECT_FALSE(m.Donnees.Contains(daAnalysed));
    // The names of the results: a load of a joint, a result of a case.
    m = AnalysisModel();
    TSilentAnalysisHost silent;
    RunAnalysis(m, silent);
    // An empty text means that every result is finite. This is the starting point for the two
    // values planted below.
    EXPECT_EQ(NonFiniteResult(m).ToUtf8(), "");
    m.JointLoad.HDu[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(NonFiniteResult(m).ToUtf8(), "joint 1: the load HDu is not a number");
    // Put back to a finite value, so that the sliding factor planted next is the only one left to
    // be named.
    m.JointLoad.HDu[1] = 0;
    m.Joint.SafetyFactor.Sliding.Peak[4][2] = -std::numeric_limits<double>::infinity();
    // Case 4 and joint 2 must both be named. The infinity planted is negative, and the text says
    // only "infinite", without its sign.
    EXPECT_EQ(NonFiniteResult(m).ToUtf8(),
              "joint 2, Seismic #1 - stability analysis: the sliding safety factor (peak) is infinite");
}

// Every table of the analysis window and every joint report prints numbers: no "NAN" or "INF".
void ExpectPrintedNumbers(TParametres& m, const std::string& what)
{
    // Fixed English settings keep the printed texts independent of the machine's regional
    // settings.
    const TFormatSettings settings = TFormatSettings::English();
    // All the texts are gathered first and searched once, so the same check serves the combination
    // tables, the joint reports and the load tables.
    std::vector<String> texts;
    for (int k = 1; k <= NLoadCases; ++k) {
        const TResultTable combination = CombinationTable(m, k, settings);
        for (const auto& column : combination.Cells)
            texts.insert(texts.end(), column.begin(), column.end());
        for (int j = 0; j <= m.NJoints; ++j)
            for (const String& line : JointReportLines(JointPlotValues(m, k, j), settings))
                texts.push_back(line);
    }
    // Covers the load tables numbered 1 to 17; a table added beyond that needs this limit raised.
    for (int n = 1; n <= 17; ++n) {
        const TResultTable loads = LoadTable(m, n, settings);
        for (const auto& column : loads.Cells)
            texts.insert(texts.end(), column.begin(), column.end());
    }
    for (const String& text : texts) {
        const std::string t = text.ToUtf8();
        // The search is case-sensitive and looks for the capital forms anywhere in the text, so it
        // also finds them next to a sign or a unit.
        EXPECT_TRUE(t.find("NAN") == std::string::npos && t.find("INF") == std::string::npos) << what << ": " << t;
    }
}

// The model as the model-file reader gives it back from its file, when it accepts the file.
bool ReadBack(TParametres model, TParametres& read)
{
    std::vector<Byte> bytes;
    EcritureFichier(bytes, model);
    // The process number in the name keeps test processes that run at the same time from
    // overwriting each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("analysis-property-" + std::to_string(::getpid()) + ".dam");
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before the reader opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TDamFileHostHeadless host;
    LectureFichier1_0(host, String(file.string()));
    // Removed before the outcome is looked at, so a refused model leaves no file behind either.
    std::filesystem::remove(file);
    // On a refusal the caller's model is left untouched, so it must not be used when this returns
    // false.
    if (!host.ProceedFlag())
        return false;
    read = host.Model;
    return true;
}

// The property: any model the model-file reader accepts analyses to finite loads and results,
// which every table and joint report prints as numbers. The triangle of the tests with every
// load drawn in, its lengths, elevations and levels drawn at random: anywhere within their
// bounds, at a bound, at 0, next to the value drawn before, at the smallest magnitude the bounds
// take, among the usual values of a 20 m dam, and now and then a value no dam has (1e308, 1e-307,
// beyond a bound) or a section whose faces come back down, which the reader refuses.
TEST(RunAnalysis, AnyModelTheReaderAcceptsAnalysesToFiniteResults)
{
    // A fixed seed repeats the same models on each run with the same standard library, so a
    // failing "model 37" can be found again. Adding or removing a draw shifts all the later ones.
    std::mt19937_64 random(20260301);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // The latest value drawn, whatever field it was for. It lets two different fields end up
    // almost equal, which gives differences close to zero.
    double last = 0;
    auto draw = [&](double lo, double hi, double usualLo, double usualHi) {
        double v = 0;
        // Cases 0 to 5 each take one draw in ten; the remaining four in ten fall to the usual
        // range.
        switch (random() % 10) {
        case 0: v = uniform(lo, hi); break;
        case 1: v = lo; break;
        case 2: v = hi; break;
        case 3: v = 0; break;
        // Next to the value drawn before: a difference of one unit in the last place.
        case 4: v = std::nextafter(last, random() % 2 ? hi : lo); break;
        // Near 0, where the bounds stop: at their smallest magnitude or a little further.
        case 5: v = (random() % 2 ? 1 : -1) * SmallestMagnitude * (random() % 2 ? 1 : uniform(1, 1e3)); break;
        default: v = uniform(usualLo, usualHi); break;
        }
        // Brings back a value from outside the range. After a coordinate of -90, a size drawn next
        // to it is about -90 and becomes 0.
        if (!TBounds{lo, hi}.Contains(v))
            v = std::clamp(v, lo, hi);
        // Clamping does not help a value inside the range but too close to zero: stepping up from
        // 0 gives about 5e-324, which the clamp leaves alone. It becomes 0, which lies in every
        // range used here.
        if (!TBounds{lo, hi}.Contains(v))
            v = 0;
        // Placed after the two corrections, so these values stay as they are. With a range of 0 to
        // 10 the last two are 21 and -1. About one draw in 150 is affected, and as a model takes
        // dozens of draws, many models contain one.
        if (random() % 150 == 0) {
            const double hostile[] = {1e308, -1e308, 1e-307, -5e-324, 2 * hi + 1, 2 * lo - 1};
            v = hostile[random() % 6];
        }
        return last = v;
    };
    // The full range is that of the bounds; 90 to 130 is the usual part, around the elevations of
    // the test dam.
    auto coordinate = [&] { return draw(-1e6, 1e6, 90, 130); };
    auto size = [&] { return draw(0, 1e6, 0, 30); };
    int accepted = 0;
    for (int n = 0; n < 500; ++n) {
        TParametres m = AnalysisModel();
        for (Tdata flag : {daMasses, daIce, daSediments, daFloatingDebris, daPostTension, daForces, daPseudoDynamic,
                           daDrain})
            m.Donnees.Include(flag);
        // The count is held in two places, and both must agree with the single element given on
        // the next line.
        m.NMasses = m.Masses.count = 1;
        m.Masses.Elem = {{coordinate(), coordinate(), 200, 300}};
        m.NForces = m.Force.count = 1;
        m.Force.Elem = {{coordinate(), coordinate(), 100, -50}};
        TDimension& d = m.Dim;
        // The values follow the order of the members of TDimension, with its elevations in the
        // inner braces. A braced list is evaluated from left to right, so the draws keep a fixed
        // order.
        d = {size(), draw(-1e6, 1e6, -5, 10), size(), size(),
             {coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate(),
              coordinate(), coordinate()}};
        // The faces rise from the heel and the toe to the crest, but for one section in ten; the
        // foundation lies anywhere.
        if (random() % 10 != 0) {
            TElev& e = d.Elev;
            // Each face is sorted on its own: A, C, E and G for one, B, D and F for the other. The
            // two elevations of the foundation are left as drawn.
            double up[] = {e.A, e.C, e.E, e.G}, down[] = {e.B, e.D, e.F};
            std::sort(std::begin(up), std::end(up));
            std::sort(std::begin(down), std::end(down));
            // The crest must not lie below the top of the other face. With sorted values up to 120
            // on this face and 125 on the other, G becomes 125.
            e.A = up[0], e.C = up[1], e.E = up[2], e.G = std::max(up[3], down[2]);
            e.B = down[0], e.D = down[1], e.F = down[2];
        }
        for (int j = 1; j <= m.NJoints; ++j) {
            m.Joint.Elev[j] = coordinate();
            m.Joint.Angle[j] = draw(-89.999, 89.999, -10, 10);
        }
        // Needs the dimensions, elevations and angles drawn above, so it comes after them. One
        // model in four then has these ends replaced by arbitrary values.
        ComputeJointEnds(m);
        // Stored joint ends need not be the section's.
        if (random() % 4 == 0)
            for (int j = 1; j <= m.NJoints; ++j)
                for (DynArray<double>* a : {&m.Joint.x1, &m.Joint.x2, &m.Joint.y1, &m.Joint.y2, &m.Joint.Length})
                    (*a)[j] = draw(-4e6, 4e6, 0, 20);
        m.CoeffSis.Depth.IsLimit = random() % 2 == 0;
        m.CoeffSis.Depth.Limit = draw(0, 1e10, 0, 30);
        m.Drain = true;
        // Picks one of the six drainage codes numbered 0 to 5.
        m.Drainage.Code = static_cast<TCode>(random() % 6);
        m.Drainage.Xdrain = coordinate();
        m.Drainage.GalleryElev = coordinate();
        m.Drainage.MaxElevation = coordinate();
        m.Drainage.effectiveness = 0.5;
        m.DrainEfficiency.Activated = random() % 2 == 0;
        m.DrainEfficiency.DrainDiameter = size();
        m.DrainEfficiency.DrainSpacing = size();
        m.PostTension = {500, coordinate(), 300, 45, coordinate(), draw(-4e6, 4e6, 0, 20), ptActive};
        TReservoir& r = m.Reservoir;
        r.NormalUp = coordinate();
        r.NormalDn = coordinate();
        r.FloodUp = coordinate();
        r.FloodDn = coordinate();
        r.IceLoad = 50;
        r.IceThickness = draw(0, 10, 0, 2);
        r.Sediment = coordinate();
        r.SedWeight = 7;
        r.SedAngle = 25;
        r.SedModel = static_cast<TSiltModel>(random() % 4);
        r.PressureUp = 1;
        r.PressureDown = 0.5;
        r.WaveVelocity = 1440;
        m.DebrisFlottant.Force = 30;
        m.DebrisFlottant.Elev = coordinate();
        // This range reaches 1e100, far beyond that of the elevations, so the run must also cope
        // with such a value without overflowing.
        m.DebrisFlottant.MaxElev = draw(0, 1e100, 0, 5);
        m.Statistiques.FloodIncrease = coordinate();
        m.Concrete.Ec = 27400;
        m.Foundation.Ef = 27400;
        m.ChopraC.Alpha = 0.5;
        m.ChopraC.FoundHystDamping = 10;
        m.ChopraC.e1 = 0.05;
        m.ChopraCombination = ccSRSS;
        const std::string what = "model " + std::to_string(n);
        TParametres read;
        // A refused model is no failure, as the property concerns only those the reader accepts.
        // The check at the end of the test keeps refusals from becoming too many.
        if (!ReadBack(m, read))
            continue;
        ++accepted;
        TSilentAnalysisHost host;
        try {
            // The model analysed is the one read back, not m, so whatever the writer and reader
            // change is part of what is tested.
            RunAnalysis(read, host);
        } catch (const EAnalysisRefused& e) {
            // A model that the reader accepts and the analysis refuses breaks the property. The
            // loop goes on to the next model, since there are no results to check.
            ADD_FAILURE() << what << ": " << e.Message().ToUtf8();
            continue;
        }
        ExpectFiniteResults(read, what.c_str());
        ExpectPrintedNumbers(read, what);
    }
    // Most models are read, some are not.
    EXPECT_GT(accepted, 200);
    // Of 500 models at least 51 must be refused, and the line above asks for more than 200
    // accepted. Together they show that the draws reach both outcomes; changing the ranges or the
    // odds may require new limits.
    EXPECT_LT(accepted, 450);
}

} // namespace
