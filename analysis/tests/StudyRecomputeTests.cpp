// What a study keeps from one simulation or step to the next (the fundamental mode, the slices,
// the uplift) leaves its analyses as they are: every simulation of a Monte-Carlo run, and every
// step of an incremental run, leaves the model as a run of that simulation or step alone gives
// it on a thread of its own, which has kept nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "analysis/IncrementalLoads.h"
#include "analysis/Statistic.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "numerics/VEZ_math1.h"

namespace {

// What a run leaves after each of its simulations or steps: the analysis results of the model
// and the random sequence where the next one starts drawing.
struct TStepRecord {
    std::string Results;
    Cardinal Seed = 0;
};

template <class Study>
std::vector<TStepRecord> RunStudy(TParametres& model, Study study)
{
    std::vector<TStepRecord> records;
    ObservingHost host([&] { records.push_back({AnalysisResultsOf(model), RandSeed}); });
    study(model, host);
    EXPECT_TRUE(host.Warnings.empty()) << (host.Warnings.empty() ? "" : host.Warnings.front().ToUtf8());
    return records;
}

// The same study of one simulation or step on a new thread, on a model of its own, drawing from
// `seed`.
template <class Study>
TStepRecord RunAlone(const TParametres& alone, Study study, Cardinal seed)
{
    TParametres model = WorkerModel(alone);
    std::vector<TStepRecord> records;
    std::thread([&] {
        RandSeed = seed;
        records = RunStudy(model, study);
    }).join();
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? TStepRecord{} : records.front();
}

void MonteCarlo(TParametres& m, ILongRunHost& host) { StatisticalAnalyses(m, host); }
void Incremental(TParametres& m, ILongRunHost& host) { IncrementalLoadAnalysis(m, host); }

// The study model analysed, with a Monte-Carlo request of one row on joint 3 and no files.
TParametres OneRowModel(int combination, Word code, Byte distribution, double low, double high)
{
    TParametres m = MonteCarloModel(5);
    TStatistiques& st = m.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    st.Combination = combination;
    for (int r = 1; r <= NRandomVariables; ++r)
        st.Selection[r] = r == 1;
    st.NumeroParametre[1] = code;
    st.Distribution[1] = distribution;
    st.Minimum[1] = low;
    st.Maximum[1] = high;
    st.Moyenne[1] = (low + high) / 2;
    st.Deviation[1] = (high - low) / 5;
    // A user density rising to the middle of the range and falling again.
    m.UserDefinedPDF.number[1] = 21;
    m.UserDefinedPDF.elem[1].SetLength(21);
    for (int i = 0; i < 21; ++i)
        m.UserDefinedPDF.elem[1][i] = 1 + (i <= 10 ? i : 20 - i);
    return Analysed(m);
}

TEST(StudyRecompute, EverySimulationOfEveryQuantityAndDistributionIsThatSimulationAlone)
{
    // By quantity code: the range drawn from.
    const struct {
        Word Code;
        double Low, High;
    } rows[] = {{1, 400, 1200}, {2, 300, 700}, {3, 10, 200},    {4, 0.8, 1.4},  {5, 0.6, 1},
                {6, 150, 158},  {7, 0.5, 4},   {8, 105, 120},   {9, 5, 12},     {10, 0.3, 0.9},
                {11, 10, 40},   {12, 20, 80},  {13, 50, 150},   {14, 0.05, 0.35}};
    // Seismic #2 (pseudo-dynamic), and the flood combination, which the levels change.
    for (int combination : {5, 2})
        for (const auto& row : rows)
            for (Byte distribution = 0; distribution <= 3; ++distribution) {
                if (combination == 2 && row.Code != 6 && row.Code != 7)
                    continue;
                TParametres m = OneRowModel(combination, row.Code, distribution, row.Low, row.High);
                const TParametres before = WorkerModel(m);
                const Cardinal seed = RandSeed;
                const std::vector<TStepRecord> run = RunStudy(m, MonteCarlo);
                ASSERT_EQ(run.size(), 5u);
                for (size_t o = 0; o < run.size(); ++o) {
                    TParametres one = before;
                    one.Statistiques.NombreAnalyses = 1;
                    const TStepRecord alone = RunAlone(one, MonteCarlo, o == 0 ? seed : run[o - 1].Seed);
                    EXPECT_EQ(alone.Seed, run[o].Seed);
                    ASSERT_EQ(alone.Results, run[o].Results)
                        << "combination " << combination << ", code " << row.Code << ", distribution "
                        << int(distribution) << ", simulation " << o + 1;
                }
            }
}

// The drawn rows of the study model together: the tensile strength, the cohesion, the upstream
// level and the ground acceleration, so that the level and the mode change in every simulation.
TEST(StudyRecompute, EverySimulationOfTheStudyModelIsThatSimulationAlone)
{
    TParametres m = MonteCarloModel(30);
    TStatistiques& st = m.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    m = Analysed(m);
    const TParametres before = WorkerModel(m);
    const Cardinal seed = RandSeed;
    const std::vector<TStepRecord> run = RunStudy(m, MonteCarlo);
    ASSERT_EQ(run.size(), 30u);
    for (size_t o = 0; o < run.size(); ++o) {
        TParametres one = before;
        one.Statistiques.NombreAnalyses = 1;
        ASSERT_EQ(RunAlone(one, MonteCarlo, o == 0 ? seed : run[o - 1].Seed).Results, run[o].Results)
            << "simulation " << o + 1;
    }
}

TEST(StudyRecompute, EveryStepOfEveryLoadIsThatStepAlone)
{
    // By load: the first value, the increment and the number of steps.
    const struct {
        int Load;
        double Start, Increment;
    } loads[] = {{1, 140, 1}, {2, 150, 1}, {3, 0.05, 0.025}, {4, 20, 10}, {5, 500, 100}, {6, 10, 10}, {7, 0.1, 0.05}};
    constexpr int Steps = 12;
    for (int combination : {1, 5})
        for (const auto& load : loads) {
            TParametres m = IncrementalModel();
            TIncrementLoad& il = m.IncrementLoad;
            il.SauverResultats = false;
            il.Combination = combination;
            il.Loading = load.Load;
            il.StartValue[load.Load] = load.Start;
            il.IncrementValue[load.Load] = load.Increment;
            il.EndValue[load.Load] = load.Start + (Steps - 1) * load.Increment;
            m = Analysed(m);
            const TParametres before = WorkerModel(m);
            const std::vector<TStepRecord> run = RunStudy(m, Incremental);
            ASSERT_EQ(run.size(), static_cast<size_t>(Steps));
            for (int s = 1; s <= Steps; ++s) {
                TParametres one = before;
                const double v = load.Start + (s - 1) * load.Increment;
                one.IncrementLoad.StartValue[load.Load] = one.IncrementLoad.EndValue[load.Load] = v;
                ASSERT_EQ(RunAlone(one, Incremental, RandSeed).Results, run[static_cast<size_t>(s - 1)].Results)
                    << "combination " << combination << ", load " << load.Load << ", step " << s;
            }
        }
}

} // namespace
