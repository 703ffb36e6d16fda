/*
 * Runs the incremental load analysis on a small analysed dam model and checks what it leaves
 * behind: the text file, the recorded result arrays, the model's inputs and the host's warnings
 * and entries. The tests choose a load, set its first value, last value and increment, and run the
 * study with a host that stays silent, observes, stops or fails. Steps are numbered from 1, so
 * recorded arrays have an unused element 0 and 21 steps give 22 elements, while the file has a
 * header and one line per step. After a run the inputs must be what they were, except for the
 * count of steps done.
 */
#include "analysis/IncrementalLoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "analysis/tests/StudyModel.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyTestSupport.h"

namespace {

TEST(IncrementalStepCountTest, RoundedQuotientPlusOne)
{
    const struct {
        double S, E, I;
        int Steps;
    } cases[] = {
        {0, 10, 0.5, 21}, {0, 20.4, 1, 21}, {0, 20.5, 1, 21},  // 20.5 rounds to the even 20
        {0, 21.5, 1, 23}, {10, 0, -0.5, 21}, {5, 5, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncrementalStepCount(c.S, c.E, c.I), c.Steps) << c.S << " " << c.E << " " << c.I;
}

// What the study computes from changes its results; the file it writes and the steps an earlier
// run did do not.
TEST(IncrementalRequest, GivesOtherResultsWhenWhatTheStudyComputesFromChanges)
{
    const struct {
        const char* Name;
        // The lambdas below capture nothing, so they convert to a plain function pointer. Same
        // tells whether the changed request must still count as the stored one.
        void (*Change)(TIncrementLoad&);
        bool Same;
    } cases[] = {
        {"the file written", [](TIncrementLoad& il) { il.SauverResultats = !il.SauverResultats; }, true},
        {"the file's name", [](TIncrementLoad& il) { il.FichierOutput = "steps.out"; }, true},
        {"the steps done", [](TIncrementLoad& il) { il.AnalysisSteps = 7; }, true},
        {"asked for or not", [](TIncrementLoad& il) { il.PerformAnalysis = !il.PerformAnalysis; }, false},
        {"the load", [](TIncrementLoad& il) { il.Loading = 6; }, false},
        {"the first value", [](TIncrementLoad& il) { il.StartValue[il.Loading] += 0.5; }, false},
        {"the last value", [](TIncrementLoad& il) { il.EndValue[il.Loading] += 0.5; }, false},
        {"the increment", [](TIncrementLoad& il) { il.IncrementValue[il.Loading] /= 2; }, false},
        {"the combination", [](TIncrementLoad& il) { il.Combination = 2; }, false},
        {"the joint", [](TIncrementLoad& il) { il.JointNumber = 1; }, false},
        {"a curve recorded", [](TIncrementLoad& il) { il.Resultats[2] = !il.Resultats[2]; }, false},
    };
    const TIncrementLoad stored = IncrementalModel().IncrementLoad;
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so one change cannot hide or cancel another.
        TIncrementLoad changed = stored;
        c.Change(changed);
        EXPECT_EQ(SameIncrementalRequest(stored, changed), c.Same) << c.Name;
    }
}

// Gives each test an analysed model whose output file lies in a scratch folder, and readers for
// that file. The folder belongs to the fixture object, which GoogleTest creates anew for each
// test, so no test sees a file left by another.
class IncrementalTest : public ::testing::Test {
protected:
    TParametres Model()
    {
        TParametres m = IncrementalModel();
        m.IncrementLoad.FichierOutput = Folder / "Incremental.out";
        return Analysed(m);
    }
    std::vector<std::string> Lines() { return ReadCrLfLines(Folder / "Incremental.out"); }
    // The first column of every value line.
    std::vector<double> FirstColumn()
    {
        std::vector<double> values;
        const std::vector<std::string> lines = Lines();
        for (size_t i = 1; i < lines.size(); ++i)
            values.push_back(std::stod(lines[i].substr(0, 13)));
        return values;
    }

    ScratchFolder Folder;
};

TEST_F(IncrementalTest, OneLinePerStepFromTheFirstValue)
{
    const struct {
        int Loading;
        // The series include a falling one and some whose range is no whole number of increments:
        // 200 / 7.5 = 26.67 rounds to 27, so that one has 28 steps and ends at 27 x 7.5 = 202.5,
        // past the last value.
        double S, E, I;
    } cases[] = {{1, 140, 160, 1}, {1, 160, 140, -0.5}, {6, 0, 200, 7.5}, {7, 0, 1, 0.05}, {4, 0, 300, 12}};
    for (const auto& c : cases) {
        TParametres m = Model();
        TIncrementLoad& il = m.IncrementLoad;
        il.Loading = c.Loading;
        il.StartValue[c.Loading] = c.S;
        il.EndValue[c.Loading] = c.E;
        il.IncrementValue[c.Loading] = c.I;
        TSilentLongRunHost host;
        IncrementalLoadAnalysis(m, host, TFormatSettings::English());

        const char* const loads[] = {"Norm. Res.   ", "Flood Res.   ", "Hor. Acc.    ", "App. Force   ",
                                     "Post-Tension ", "Ice Load     ", "Drain effect."};
        // The first heading names the load and is padded to 13 characters like the others; the ten
        // result headings follow in the order of their numbers.
        EXPECT_EQ(Lines()[0], loads[c.Loading - 1] + std::string("U/S crack    D/S crack    SSF (peak)   SSF (res.)   "
                                                                 "OSF ->U/S    OSF ->D/S    Uplift SF    max comp.    "
                                                                 "Max tens.    Resultant    "));
        const int steps = static_cast<int>(std::lround(std::fabs((c.E - c.S) / c.I))) + 1;
        const std::vector<double> first = FirstColumn();
        // A fatal check, since the loop below indexes one value per expected step.
        ASSERT_EQ(static_cast<int>(first.size()), steps) << c.Loading;
        EXPECT_EQ(il.AnalysisSteps, steps);
        // The tolerance grows with the first value because the file holds a limited number of
        // significant digits.
        for (int s = 1; s <= steps; ++s)
            EXPECT_NEAR(first[s - 1], c.S + (s - 1) * c.I, 1e-6 * std::max(1.0, std::fabs(c.S))) << s;
        EXPECT_EQ(host.Entries, std::vector<String>{"Incremental Load Analysis"});
    }
}

TEST_F(IncrementalTest, FileHoldsTheLoadAndTheRecordedResults)
{
    TParametres m = Model();
    // Switching these off leaves results 1, 3, 4, 8 and 10, which with the load make the six
    // columns expected below.
    for (int q : {2, 5, 6, 7, 9})
        m.IncrementLoad.Resultats[q] = false;
    TSilentLongRunHost host;
    IncrementalLoadAnalysis(m, host, TFormatSettings::French());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "Norm. Res.   U/S crack    SSF (peak)   SSF (res.)   max comp.    Resultant    ");
    EXPECT_EQ(lines[1].substr(0, 13), "1,400000E+02 ");
    EXPECT_EQ(lines[1].size(), 6u * 13);
    EXPECT_EQ(lines[21].substr(0, 13), "1,600000E+02 ");
    bool negative = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The shape check expects decimal points, so the French commas are replaced first.
        const std::string english = std::regex_replace(lines[i], std::regex(","), ".");
        EXPECT_EQ(MisshapenNumbers(english, 13, 6), std::vector<std::string>{}) << lines[i];
        // Position 52 = 4 x 13 is the start of the fifth column. As find returns the first '-', a
        // line with an earlier one, in an exponent for instance, does not count; one matching line
        // is enough.
        negative |= lines[i].find('-') == 52;  // the compression
    }
    EXPECT_TRUE(negative);
    // Recorded values are those of the arrays; results not requested keep one element.
    const TIncrementalResult& r = m.IncrementalResult;
    EXPECT_EQ(r.histogramme[3].Length(), 22);
    EXPECT_EQ(r.histogramme[2].Length(), 1);
    // Characters 26 to 38 are the third column, the peak sliding factor. Replacing its second
    // character turns the comma into a point, which relies on a positive number with one digit
    // before the comma.
    EXPECT_NEAR(r.histogramme[3][1], std::stod(lines[1].substr(26, 13).replace(1, 1, ".")), 1e-5 * r.histogramme[3][1]);
}

// Seismic #2 cracks joint 3 through as the acceleration grows: its resultant leaves it first,
// then the cracks meet. At those steps the stresses have no value: "-" in the file, exactly
// where the printed cracks meet or the printed resultant lies outside the joint.
TEST_F(IncrementalTest, StepsWithoutStressesAreMarked)
{
    // The series from 0.05 to 0.35 by 0.01 has 30 increments, hence 31 steps and 32 lines.
    TParametres m = Model();
    TIncrementLoad& il = m.IncrementLoad;
    il.Loading = 3;
    il.StartValue[3] = 0.05;
    il.EndValue[3] = 0.35;
    il.IncrementValue[3] = 0.01;
    il.Combination = 5;
    TSilentLongRunHost host;
    IncrementalLoadAnalysis(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 32u);
    int carrying = 0, fullyCracked = 0, outside = 0;
    for (int s = 1; s <= 31; ++s) {
        const std::string& line = lines[static_cast<size_t>(s)];
        EXPECT_EQ(MisshapenNumbers(line, 13, 6), std::vector<std::string>{}) << line;
        const std::vector<double> v = Columns(line, 13);   // the load, then results 1 to 10
        // Cracks and resultant position are percentages of the joint: the cracks meet when their
        // lengths add up to 100 or more, and the resultant is outside below 0 or above 100.
        const bool cracked = v[1] + v[2] >= 100, beyond = v[10] < 0 || v[10] > 100;
        const bool carries = !cracked && !beyond;
        for (int q : {8, 9}) {
            // A "-" in the file is read as NaN, and the recorded array must hold NaN at the same
            // steps. Results 8 and 9 are the largest compression and tension.
            EXPECT_EQ(std::isnan(v[static_cast<size_t>(q)]), !carries) << "step " << s << ", result " << q;
            EXPECT_EQ(std::isnan(m.IncrementalResult.histogramme[q][s]), !carries) << "step " << s;
        }
        carrying += carries ? 1 : 0;
        fullyCracked += cracked ? 1 : 0;
        // Steps that are both cracked through and beyond the joint count as cracked, so the three
        // counters share out the 31 steps without overlap.
        outside += beyond && !cracked ? 1 : 0;
    }
    // Each of the three kinds must occur, otherwise the comparisons above would pass without
    // having tested it.
    EXPECT_GT(carrying, 0);
    EXPECT_GT(fullyCracked, 0);
    EXPECT_GT(outside, 0);
}

TEST_F(IncrementalTest, ResultsFollowTheLoad)
{
    TParametres m = Model();
    TSilentLongRunHost host;
    IncrementalLoadAnalysis(m, host);
    const DynArray<double>& peak = m.IncrementalResult.histogramme[3];
    // A higher reservoir lowers the sliding safety factor of the joint.
    for (int s = 2; s <= 21; ++s)
        EXPECT_LT(peak[s], peak[s - 1]) << s;
}

TEST_F(IncrementalTest, AnAccelerationSeriesFromZeroWritesZero)
{
    TParametres m = Model();
    TIncrementLoad& il = m.IncrementLoad;
    il.Loading = 3;
    il.Combination = 3;
    il.StartValue[3] = 0;
    il.EndValue[3] = 0.4;
    il.IncrementValue[3] = 0.02;
    TSilentLongRunHost host;
    IncrementalLoadAnalysis(m, host, TFormatSettings::English());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 22u);
    // Zero is printed as "0.0" padded to the column width and not in exponent form. The file shows
    // the series value 0, although the model is given an acceleration of at least 1e-5 at that
    // step.
    EXPECT_EQ(lines[1].substr(0, 13), "0.0          ");
    EXPECT_EQ(lines[2].substr(0, 13), "2.000000E-02 ");
}

// What a step value sets in the model, by load; the kept levels are 155 / 106 (normal) and
// 159 / 109 (flood) below the crest at 160, so the tailwater rises by the whole overtopping.
TEST_F(IncrementalTest, EachLoadPutsItsStepValueIntoTheModel)
{
    // Fields reads from the model what the load is meant to change, and Expected computes the same
    // fields, in the same order, from the step value v. At an upstream level of 162, for example,
    // the normal tailwater must be 106 + 2 = 108.
    const struct {
        int Loading;
        double S, E, I;
        std::vector<double> (*Fields)(const TParametres&);
        std::vector<double> (*Expected)(double v);
    } cases[] = {
        {1, 158, 162, 0.2,
         [](const TParametres& m) { return std::vector<double>{m.Reservoir.NormalUp, m.Reservoir.NormalDn}; },
         [](double v) { return std::vector<double>{v, 106 + std::max(v - 160, 0.0)}; }},
        {2, 158, 162, 0.2,
         [](const TParametres& m) { return std::vector<double>{m.Reservoir.FloodUp, m.Reservoir.FloodDn}; },
         [](double v) { return std::vector<double>{v, 109 + std::max(v - 160, 0.0)}; }},
        // Peak 0.2, 0.1, 0.5 and sustained 0.1, 0.05, 0.3 follow the peak horizontal value,
        // which is at least 1e-5.
        {3, 0, 0.4, 0.02,
         [](const TParametres& m) { return std::vector<double>{m.Acc.Peak.horizontal, m.Acc.Sust.spectral}; },
         [](double v) {
             // At v = 0.4 the sustained spectral value becomes 0.4 x 0.3 / 0.2 = 0.6; at v = 0 the
             // floor gives 1e-5 and 1.5e-5.
             const double a = std::max(v, 1e-5);
             return std::vector<double>{a, a * 0.3 / 0.2};
         }},
        // The last force (60, -80) keeps its direction.
        {4, 0, 240, 12,
         [](const TParametres& m) { return std::vector<double>{m.Force.Elem[1].HorForce, m.Force.Elem[1].VertForce}; },
         [](double v) { return std::vector<double>{v * 0.6, v * -0.8}; }},
        // Only the cable that pulls (Tension 1000, Tension2 0) takes the value.
        {5, 0, 2000, 100,
         [](const TParametres& m) { return std::vector<double>{m.PostTension.Tension, m.PostTension.Tension2}; },
         [](double v) { return std::vector<double>{v, 0}; }},
        {6, 0, 200, 10, [](const TParametres& m) { return std::vector<double>{m.Reservoir.IceLoad}; },
         [](double v) { return std::vector<double>{v}; }},
        {7, 0, 1, 0.05, [](const TParametres& m) { return std::vector<double>{m.Drainage.effectiveness}; },
         [](double v) { return std::vector<double>{v}; }},
    };
    for (const auto& c : cases) {
        TParametres m = Model();
        TIncrementLoad& il = m.IncrementLoad;
        il.Loading = c.Loading;
        il.StartValue[c.Loading] = c.S;
        il.EndValue[c.Loading] = c.E;
        il.IncrementValue[c.Loading] = c.I;
        // Read before the run, to compare with the fields once the run has put them back.
        const std::vector<double> before = c.Fields(m);
        std::vector<std::vector<double>> set;
        // The fields have to be read while the run is under way, since the step values are gone
        // from the model when it returns. The host calls this function once per step.
        ObservingHost host([&] { set.push_back(c.Fields(m)); });
        IncrementalLoadAnalysis(m, host);
        // Each series above spans 20 increments, so one count serves all loads.
        ASSERT_EQ(set.size(), 21u) << c.Loading;
        for (int s = 1; s <= 21; ++s) {
            // Step s takes S + (s - 1) x I. For the last force at v = 240 this means components of
            // 144 and -192, as 60 and -80 divided by their length 100 are 0.6 and -0.8.
            const std::vector<double> expected = c.Expected(c.S + (s - 1) * c.I);
            for (size_t f = 0; f < expected.size(); ++f)
                EXPECT_DOUBLE_EQ(set[s - 1][f], expected[f]) << c.Loading << " step " << s << " field " << f;
        }
        // Compared exactly: the inputs must be put back as they were, not recomputed with
        // rounding.
        EXPECT_EQ(c.Fields(m), before) << c.Loading;
    }
}

TEST_F(IncrementalTest, InputsAndJointResultsAfterTheRunAreThoseBeforeIt)
{
    for (int loading = 1; loading <= 7; ++loading) {
        TParametres m = Model();
        TIncrementLoad& il = m.IncrementLoad;
        il.Loading = loading;
        // The acceleration is stepped with seismic combination 5, the other loads with combination
        // 1.
        il.Combination = loading == 3 ? 5 : 1;
        il.StartValue[loading] = loading == 3 ? 0.05 : 1;
        il.EndValue[loading] = il.StartValue[loading] * 2;
        // The series runs from S to 2S by S / 20, which is 21 steps for each load.
        il.IncrementValue[loading] = il.StartValue[loading] / 20;
        const auto inputs = StoredInputs(m);
        std::vector<double> results;
        for (int c = 1; c <= 6; ++c)
            for (int q = 1; q <= 11; ++q)
                results.push_back(JointResult(m, q, c, 3));
        TSilentLongRunHost host;
        IncrementalLoadAnalysis(m, host);
        auto after = StoredInputs(m);
        // The number of steps done is the one stored field a run may change, so it is set back
        // before the maps are compared.
        after["IncrementLoad.AnalysisSteps"] = inputs.at("IncrementLoad.AnalysisSteps");
        EXPECT_EQ(after, inputs) << loading;
        std::vector<double> resultsAfter;
        for (int c = 1; c <= 6; ++c)
            for (int q = 1; q <= 11; ++q)
                resultsAfter.push_back(JointResult(m, q, c, 3));
        EXPECT_EQ(resultsAfter, results) << loading;
    }
}

// Seismic #2: every step analyses cases 5 and 6; the safety factors come from case 6, the
// cracks and the resultant from case 5.
TEST_F(IncrementalTest, SeismicCombinationsRecordTheirStabilityCaseFactors)
{
    TParametres m = Model();
    m.IncrementLoad.Combination = 5;
    std::vector<double> stability, stress, position;
    ObservingHost host([&] {
        // The arrays are indexed by case, then joint. The values are taken during the run because
        // the joint's results afterwards are again those from before it.
        stability.push_back(m.Joint.SafetyFactor.Sliding.Peak[6][3]);
        stress.push_back(m.Joint.SafetyFactor.Sliding.Peak[5][3]);
        position.push_back(m.Joint.Resultants.Position[5][3]);
    });
    IncrementalLoadAnalysis(m, host);
    ASSERT_EQ(stability.size(), 21u);
    const TIncrementalResult& r = m.IncrementalResult;
    for (int s = 1; s <= 21; ++s) {
        EXPECT_EQ(r.histogramme[3][s], stability[s - 1]);
        // Cases 5 and 6 must differ in this factor, or the equality above could not show which of
        // them was recorded.
        EXPECT_NE(r.histogramme[3][s], stress[s - 1]);
        EXPECT_EQ(r.histogramme[10][s], position[s - 1]);
    }
}

// Stopping is a normal end: the file is written with the steps done, the entry is made and the
// inputs are put back, unlike after a failure.
TEST_F(IncrementalTest, AStoppedRunKeepsTheStepsDone)
{
    TParametres m = Model();
    const auto inputs = StoredInputs(m);
    StoppingHost host(6);
    IncrementalLoadAnalysis(m, host);
    EXPECT_EQ(m.IncrementLoad.AnalysisSteps, 6);
    // The header and six steps.
    EXPECT_EQ(Lines().size(), 7u);
    const DynArray<double>& peak = m.IncrementalResult.histogramme[3];
    // The arrays keep the length of the full series of 21 steps; those not reached stay 0.
    EXPECT_EQ(peak.Length(), 22);
    EXPECT_NE(peak[6], 0);
    EXPECT_EQ(peak[7], 0);
    auto after = StoredInputs(m);
    after["IncrementLoad.AnalysisSteps"] = inputs.at("IncrementLoad.AnalysisSteps");
    EXPECT_EQ(after, inputs);
    EXPECT_EQ(host.Entries, std::vector<String>{"Incremental Load Analysis"});
    // 6 of 21 steps are 28.57 %, reported as 29.
    EXPECT_EQ(host.PercentDone, 29);
}

// A run that fails keeps the steps it recorded, puts the inputs back and keeps the analysis: the
// joint's results are the analysis's again.
TEST_F(IncrementalTest, AFailedRunPutsTheInputsBack)
{
    TParametres m = Model();
    const auto inputs = StoredInputs(m);
    // Taken before the run so that the comparison after the exception covers the analysis results
    // as well as the inputs.
    const std::string results = AnalysisResultsOf(m);
    FailingHost host(4);
    EXPECT_THROW(IncrementalLoadAnalysis(m, host), std::runtime_error);
    EXPECT_EQ(m.IncrementLoad.AnalysisSteps, 4);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
    EXPECT_EQ(AnalysisResultsOf(m), results);
    auto after = StoredInputs(m);
    after["IncrementLoad.AnalysisSteps"] = inputs.at("IncrementLoad.AnalysisSteps");
    EXPECT_EQ(after, inputs);
    // A failed run makes no entry and writes no file, though its four recorded steps are counted.
    EXPECT_TRUE(host.Entries.empty());
    EXPECT_FALSE(std::filesystem::exists(Folder / "Incremental.out"));
}

TEST_F(IncrementalTest, PostTensionStepsOnlyTheCablesThatPull)
{
    TParametres m = Model();
    m.PostTension.Tension = 0;
    m.PostTension.Tension2 = 0;
    // Model() returned a model analysed with its cables pulling, so it is analysed again after
    // both tensions are set to 0.
    m = Analysed(m);
    TIncrementLoad& il = m.IncrementLoad;
    il.Loading = 5;
    il.StartValue[5] = 0;
    il.EndValue[5] = 2000;
    il.IncrementValue[5] = 100;
    TSilentLongRunHost host;
    IncrementalLoadAnalysis(m, host);
    const DynArray<double>& peak = m.IncrementalResult.histogramme[3];
    // With no cable pulling the step value has nowhere to go, so all steps must give the same
    // factor to the last bit: the set of their values has one member. Element 0 is left out
    // because it belongs to no step.
    EXPECT_EQ(std::set<double>(peak.begin() + 1, peak.end()).size(), 1u);
}

TEST_F(IncrementalTest, RequestsThatCannotRunChangeNothing)
{
    const struct {
        // Change also receives the model, because one refusal comes from the model's own
        // accelerations and not from the request.
        void (*Change)(TIncrementLoad&, TParametres&);
        const char* Message;
    } cases[] = {
        {[](TIncrementLoad& il, TParametres&) { il.Loading = 0; }, "no load is chosen"},
        {[](TIncrementLoad& il, TParametres&) { il.Loading = 8; }, "no load is chosen"},
        {[](TIncrementLoad& il, TParametres&) { il.IncrementValue[1] = 0; }, "the increment is 0."},
        {[](TIncrementLoad& il, TParametres&) { il.IncrementValue[1] = -1; }, "leads away from the last value"},
        {[](TIncrementLoad& il, TParametres&) { il.IncrementValue[1] = 1e-5; }, "the increment is too small."},
        {[](TIncrementLoad& il, TParametres&) { il.JointNumber = -1; }, "the joint does not exist."},
        {[](TIncrementLoad& il, TParametres&) { il.Combination = 6; }, "the load combination is none of"},
        {[](TIncrementLoad& il, TParametres& m) {
             // The request itself is a proper series here. The other accelerations follow the peak
             // horizontal one in proportion, and with a peak of 0 there is no proportion to keep.
             il.Loading = 3;
             il.StartValue[3] = 0;
             il.EndValue[3] = 1;
             il.IncrementValue[3] = 0.05;
             m.Acc.Peak.horizontal = 0;
         },
         "the peak horizontal ground acceleration is 0"},
        // Levels stepped beyond the bounds of every level: the last step, past the last value.
        {[](TIncrementLoad& il, TParametres&) {
             // The range from 140 to 1e6 by 100 gives 9998.6, rounded to 9999 increments, so the
             // last step is 140 + 999900 = 1000040. The last value itself is within bounds; the
             // rounded step is not.
             il.EndValue[1] = 1e6;
             il.IncrementValue[1] = 100;
         },
         "a step is out of bounds: Reservoir operating level: Upstream elevation = 1000040 m is not between "
         "-1000000 and 1000000 m."},
        {[](TIncrementLoad& il, TParametres&) {
             // Here the first step is already out of bounds. The huge increment keeps the count
             // near 10001, so the series is not refused for too small an increment, as 1e-5 over a
             // range of 20 is with its 2000001 steps.
             il.Loading = 2;
             il.StartValue[2] = -1e308;
             il.EndValue[2] = 160;
             il.IncrementValue[2] = 1e304;
         },
         "a step is out of bounds: Reservoir flood level: Upstream elevation = -1E308 m"},
    };
    for (const auto& c : cases) {
        TParametres m = Model();
        c.Change(m.IncrementLoad, m);
        // Taken after Change, so the comparison shows what the refused run did and not what the
        // case set up.
        const auto inputs = StoredInputs(m);
        const DynArray<double> before = m.IncrementalResult.histogramme[3];
        TSilentLongRunHost host;
        IncrementalLoadAnalysis(m, host);
        // Fatal, because the checks below read Warnings[0].
        ASSERT_EQ(host.Warnings.size(), 1u) << c.Message;
        EXPECT_NE(host.Warnings[0].ToUtf8().find(c.Message), std::string::npos) << host.Warnings[0].ToUtf8();
        // rfind from position 0 can match only at the start, so this checks the beginning of the
        // message.
        EXPECT_EQ(host.Warnings[0].ToUtf8().rfind("Incremental load analysis not run: ", 0), 0u);
        EXPECT_EQ(StoredInputs(m), inputs);
        // Stronger than equal values: the array must still share its storage with the copy taken
        // before, so a refused run has neither resized nor rewritten the earlier results.
        EXPECT_TRUE(m.IncrementalResult.histogramme[3].SharesWith(before));
        EXPECT_TRUE(host.Entries.empty());
        EXPECT_FALSE(std::filesystem::exists(Folder / "Incremental.out"));
    }
}

// Steps whose loads overflow (an ice load about 1e307 kN/m): the run ends at the first one, on one
// thread as on several, naming the step and the result; no file is written and the inputs are
// put back.
TEST_F(IncrementalTest, AStepWhoseResultsAreNotNumbersEndsTheRun)
{
    for (int threads : {1, 3}) {
        TParametres m = Model();
        TIncrementLoad& il = m.IncrementLoad;
        il.Loading = 6;
        il.StartValue[6] = 1e307;
        il.EndValue[6] = 1.5e307;
        // 0.5e307 / 1e305 = 50 increments, so 51 steps are requested, enough to occupy several
        // threads.
        il.IncrementValue[6] = 1e305;
        const auto inputs = StoredInputs(m);
        const std::string results = AnalysisResultsOf(m);
        TSilentLongRunHost host;
        host.Threads = threads;
        try {
            IncrementalLoadAnalysis(m, host);
            // Reached only if no exception was thrown, which would mean that results that are not
            // numbers were accepted.
            ADD_FAILURE() << threads << " threads: the run ended";
        } catch (const EAnalysisRefused& e) {
            const std::string message = e.Message().ToUtf8();
            // The step number is left out of the check; the text must start this way and name
            // joint 3.
            EXPECT_TRUE(message.starts_with("Incremental load analysis stopped at step ")) << message;
            EXPECT_NE(message.find(": joint 3"), std::string::npos) << message;
        }
        auto after = StoredInputs(m);
        after["IncrementLoad.AnalysisSteps"] = inputs.at("IncrementLoad.AnalysisSteps");
        EXPECT_EQ(after, inputs) << threads;
        EXPECT_TRUE(m.Donnees.Contains(daAnalysed)) << threads;
        // The joint's results must be those of the analysis again, whichever thread met the
        // overflow.
        EXPECT_EQ(AnalysisResultsOf(m), results) << threads;
        EXPECT_TRUE(host.Entries.empty()) << threads;
        EXPECT_FALSE(std::filesystem::exists(Folder / "Incremental.out")) << threads;
    }
}

} // namespace
