// Every load case starts from what its reference case gives for the inputs as they are: the cases
// ticked, and the studies on them, give what they give with every combination ticked, to the last
// digit, whichever combinations are ticked and whatever ran before in the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "analysis/IncrementalLoads.h"
#include "analysis/Statistic.h"
#include "analysis/tests/FortyJointModel.h"
#include "analysis/tests/OvertoppedSample.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"

namespace {

// The combinations 1 usual, 2 flood, 3 seismic #1, 5 seismic #2 and 7 post-seismic ticked, the
// others not.
TParametres Ticked(TParametres model, const std::vector<int>& combinations)
{
    TCombinations& c = model.Combination;
    c.Usual.Selected = c.Flood.Selected = c.Seismic1.Selected = c.Seismic2.Selected = c.PostSeismic.Selected = false;
    for (int code : combinations)
        (code == 1   ? c.Usual.Selected
         : code == 2 ? c.Flood.Selected
         : code == 3 ? c.Seismic1.Selected
         : code == 5 ? c.Seismic2.Selected
                     : c.PostSeismic.Selected) = true;
    return model;
}

// The lines of a results dump that a view of `ticks` may show: the study results and the loads,
// and the arrays of the load cases ticked in it (a joint array's last index is its case).
std::string Shown(const std::string& dump, const TParametres& ticks)
{
    std::istringstream lines(dump);
    std::string shown;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(' '));
        if (name.rfind("Joint", 0) == 0 && name.back() == ']') {
            const int k = std::stoi(name.substr(name.rfind('[') + 1));
            if (!CaseTicked(ticks, k))
                continue;
        }
        shown += line + "\n";
    }
    return shown;
}

// The first line where two dumps part, as "expected | actual"; empty when they are the same.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string x, y;
    while (true) {
        const bool more = static_cast<bool>(std::getline(a, x)), other = static_cast<bool>(std::getline(b, y));
        if (!more && !other)
            return std::string();
        if (!more || !other || x != y)
            return (more ? x.substr(0, 200) : "(end)") + " | " + (other ? y.substr(0, 200) : "(end)");
    }
}

// Every set of the five combinations but the empty one.
std::vector<std::vector<int>> CombinationSets()
{
    const int codes[] = {1, 2, 3, 5, 7};
    std::vector<std::vector<int>> sets;
    for (int bits = 1; bits < 32; ++bits) {
        std::vector<int> set;
        for (int i = 0; i < 5; ++i)
            if (bits & (1 << i))
                set.push_back(codes[i]);
        sets.push_back(set);
    }
    return sets;
}

std::string Named(const std::vector<int>& set)
{
    std::string name;
    for (int code : set)
        name += (name.empty() ? "" : ",") + std::to_string(code);
    return name;
}

TParametres PrecrackedSample(int postSeismic)
{
    TParametres model = SampleFromFile();
    model.Cracks.Up[0] = 0.3;
    model.Charges.PostSeismic = postSeismic;
    return model;
}

} // namespace

// The sample 5 m over its crest (the usual case cracks the base 70 %), the sample with its base
// cracked 30 % before the analysis, the post-seismic case after either earthquake, and the forty
// joints of every load: each set of combinations ticked shows what every combination ticked shows.
TEST(ReferenceCase, EachCaseTickedGivesWhatItGivesWithEveryCombinationTicked)
{
    const struct {
        const char* Name;
        std::function<TParametres()> Model;
    } models[] = {{"overtopped", OvertoppedSample},
                  {"precracked, post-seismic after seismic #1", [] { return PrecrackedSample(1); }},
                  {"precracked, post-seismic after seismic #2", [] { return PrecrackedSample(2); }},
                  {"forty joints", [] { return FortyJointModel(); }}};
    for (const auto& m : models) {
        const std::string all = AnalysisResultsOf(Analysed(m.Model()));
        for (const std::vector<int>& set : CombinationSets()) {
            const TParametres ticked = Analysed(Ticked(m.Model(), set));
            EXPECT_EQ(FirstDifference(Shown(all, ticked), Shown(AnalysisResultsOf(ticked), ticked)), "")
                << m.Name << ", ticked " << Named(set);
        }
    }
}

// The base joint's crack and peak sliding safety factor as measured with every combination
// ticked: ticked alone, the case gives the same.
TEST(ReferenceCase, AFloodOrPostSeismicCaseAloneStartsFromTheCracksOfItsReference)
{
    const struct {
        const char* Name;
        std::function<TParametres()> Model;
        int Combination;
        double Crack, Sliding;   // per cent, and the factor, to four decimals
    } rows[] = {{"overtopped: Usual cracks the base 70 %", OvertoppedSample, 2, 70.0150, 0.9414},
                {"base pre-cracked 30 %", [] { return PrecrackedSample(1); }, 2, 30, 1.9850},
                {"base pre-cracked 30 %", [] { return PrecrackedSample(1); }, 7, 30, 2.2836}};
    for (const auto& r : rows)
        for (const std::vector<int>& set : {std::vector<int>{1, 2, 3, 5, 7}, std::vector<int>{r.Combination}}) {
            const TParametres model = Analysed(Ticked(r.Model(), set));
            const int k = r.Combination;
            EXPECT_NEAR(model.Joint.CrackLength.Up[k][0] * 100, r.Crack, 5e-5) << r.Name << ", ticked " << Named(set);
            EXPECT_NEAR(model.Joint.SafetyFactor.Sliding.Peak[k][0], r.Sliding, 5e-5)
                << r.Name << ", ticked " << Named(set);
        }
}

// One session: the model analysed and studied, then its levels lowered and analysed and studied
// again on the same arrays, as the document's model copies share them. The second run gives
// what the model gives right after an open: the arrays of the first leave no trace.
TEST(ReferenceCase, AnEarlierRunOfTheSessionLeavesNoTrace)
{
    enum TStudy { None, MonteCarlo, Incremental };
    // The analysis, then the study on the first combination ticked.
    const auto run = [](TParametres model, TStudy study) {
        model = Analysed(model);
        TSilentLongRunHost host;
        if (study == MonteCarlo)
            EXPECT_TRUE(StatisticalAnalyses(model, host));
        if (study == Incremental)
            EXPECT_TRUE(IncrementalLoadAnalysis(model, host));
        return model;
    };
    const auto lower = [](TParametres model) {
        model.Reservoir.NormalUp = 158;
        model.Reservoir.FloodUp = 160;
        return model;
    };
    for (const std::vector<int>& set : {std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{7},
                                        std::vector<int>{2, 5, 7}, std::vector<int>{1, 2, 3, 5, 7}})
        for (TStudy study : {None, MonteCarlo, Incremental}) {
            TParametres model = Ticked(OvertoppedSampleWithFloodStudies(), set);
            model.Statistiques.Combination = model.IncrementLoad.Combination = set.front();
            const TParametres opened = run(lower(model), study);
            const TParametres later = run(lower(run(model, study)), study);
            EXPECT_EQ(FirstDifference(Shown(ResultsOf(opened), later), Shown(ResultsOf(later), later)), "")
                << "ticked " << Named(set) << ", study " << study;
        }
}

namespace {

// The sample with no water on either side of the dam (both levels 10 m below its base, 100 m):
// neither level is there, as the reservoir window leaves it.
void Dry(TParametres& m)
{
    TReservoir& r = m.Reservoir;
    r.NormalUp = r.NormalDn = r.FloodUp = r.FloodDn = 90;
    m.Donnees.Exclude(daResNormal);
    m.Donnees.Exclude(daResFlood);
}

// The sample's levels: 156 m and 104 m, in flood 159 m and 108 m.
void SampleLevels(TParametres& m)
{
    const TParametres sample = SampleFromFile();
    m.Reservoir = sample.Reservoir;
    m.Donnees.Include(daResNormal);
    m.Donnees.Include(daResFlood);
}

} // namespace

// The sample analysed right after an open, and the same inputs analysed after an earlier run of
// the session at other inputs: the second run leaves every array as the first, to the last digit,
// the cases not ticked included. What an earlier run leaves that a case would read first:
// - the uplift of Usual and Flood, which the first analysis of a case reads before it computes
//   its own; without a level nor an uplift factor nothing of this run computes it first, and with
//   the uplift inside the cracks the pressures of an earlier tailwater would open the toes;
// - the cracks of Usual and Flood, which the uplift of the operating and flood levels on the
//   uncracked joints reads first; a downstream crack that an earlier run left half closed would
//   crack that uplift, and the loads table would keep the earlier "Un" (0, the joint then dry).
TEST(ReferenceCase, AModelAnalysedAfterAnEarlierRunGivesWhatItGivesAfterAnOpen)
{
    const struct {
        const char* Name;
        std::function<void(TParametres&)> Earlier, Later;
    } rows[] = {
        {"dry, no uplift in Usual nor Flood, after a tailwater of 145 m",
         [](TParametres& m) {
             m.UpliftLoad = ulInternal;
             m.Reservoir.NormalDn = 145;
             m.Reservoir.FloodDn = 146;
         },
         [](TParametres& m) {
             Dry(m);
             m.LoadCombination.U[1] = m.LoadCombination.U[2] = 0;
         }},
        {"no flood level, no uplift in Flood, after a flood tailwater of 146 m",
         [](TParametres& m) {
             m.UpliftLoad = ulInternal;
             m.Reservoir.FloodDn = 146;
         },
         [](TParametres& m) {
             m.Reservoir.FloodUp = m.Reservoir.FloodDn = 90;
             m.Donnees.Exclude(daResFlood);
             m.LoadCombination.U[2] = 0;
         }},
        {"joint 2 (140 m) cracked 10 % upstream, after a dry run with it cracked 30 % downstream",
         [](TParametres& m) {
             Dry(m);
             m.Cracks.Down[2] = 0.3;
         },
         [](TParametres& m) {
             SampleLevels(m);
             m.Cracks.Down[2] = 0;
             m.Cracks.Up[2] = 0.1;
         }},
    };
    for (const auto& r : rows) {
        TParametres opened = SampleFromFile();
        r.Earlier(opened);
        r.Later(opened);
        opened = Analysed(opened);
        TParametres session = SampleFromFile();
        r.Earlier(session);
        session = Analysed(session);
        r.Later(session);
        session = Analysed(session);
        EXPECT_EQ(FirstDifference(AnalysisResultsOf(opened), AnalysisResultsOf(session)), "") << r.Name;
    }
}

namespace {

// The Monte-Carlo and then the incremental study of the model on `threads` threads, from the
// random sequence of a program start.
TParametres Studied(const TParametres& model, int threads)
{
    TParametres studied = Analysed(model);
    TSilentLongRunHost host;
    host.Threads = threads;
    EXPECT_TRUE(StatisticalAnalyses(studied, host, TFormatSettings::English()));
    EXPECT_TRUE(IncrementalLoadAnalysis(studied, host, TFormatSettings::English()));
    EXPECT_EQ(host.Warnings, std::vector<String>());
    return studied;
}

} // namespace

// Both studies on one combination ticked alone, on one and on eight threads: their results, and
// those of the cases shown, are those of the studies with every combination ticked.
TEST(ReferenceCase, AStudyOnACombinationAloneGivesItsResultsWithEveryCombinationTicked)
{
    const auto shaking = [] {
        TParametres m = MonteCarloModel(300);
        TStatistiques& st = m.Statistiques;
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
        m.IncrementLoad = IncrementalModel().IncrementLoad;
        m.IncrementLoad.Combination = 5;
        m.IncrementLoad.SauverResultats = false;
        return m;
    };
    const auto postSeismic = [] {
        TParametres m = OvertoppedSampleWithFloodStudies();
        m.Statistiques.Combination = m.IncrementLoad.Combination = 7;
        return m;
    };
    const struct {
        const char* Name;
        std::function<TParametres()> Model;
    } models[] = {{"overtopped sample, Flood", OvertoppedSampleWithFloodStudies},
                  {"overtopped sample, Post-seismic", postSeismic},
                  {"study model, Seismic #2", shaking}};
    for (const auto& m : models) {
        const std::string all = ResultsOf(Studied(m.Model(), 1));
        for (int threads : {1, 8}) {
            const TParametres model = m.Model();
            const TParametres alone = Studied(Ticked(model, {model.Statistiques.Combination}), threads);
            EXPECT_EQ(FirstDifference(Shown(all, alone), Shown(ResultsOf(alone), alone)), "")
                << m.Name << " on " << threads << " threads";
        }
    }
    // As measured with every combination ticked: the peak sliding factor's mean and failure
    // probability over the 1000 simulations of the Monte-Carlo study on Flood.
    const TParametres flood = Studied(Ticked(OvertoppedSampleWithFloodStudies(), {2}), 1);
    const int peak = StatIndex(StatResults, 3);
    EXPECT_NEAR(flood.StatResult.moyenne[peak], 0.9323, 5e-5);
    EXPECT_NEAR(flood.StatResult.performance[peak], 0.807, 5e-4);
}
