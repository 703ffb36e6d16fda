// Simulations per second of the Monte-Carlo run and steps per second of the incremental-load
// run, on the 10-joint study model with every kind of load.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "analysis/AnalysisRun.h"
#include "analysis/IncrementalLoads.h"
#include "analysis/Statistic.h"
#include "analysis/tests/StudyModel.h"

namespace {

constexpr int Simulations = 2000;

TParametres AnalysedWithoutFiles(TParametres m)
{
    m.Statistiques.SauverParametres = m.Statistiques.SauverResultats = false;
    m.Statistiques.SauverInputCDF = m.Statistiques.SauverOutPutCDF = false;
    m.IncrementLoad.SauverResultats = false;
    TSilentAnalysisHost host;
    RunAnalysis(m, host);
    return m;
}

// Every simulation draws the tensile strength, the cohesion, the reservoir level and the
// ground acceleration: the joint's reservoir and seismic loads are recomputed and the
// usual case and seismic #2 analysed again.
void BM_MonteCarloRerunningTheCombination(benchmark::State& state)
{
    TParametres m = AnalysedWithoutFiles(MonteCarloModel(Simulations));
    TSilentLongRunHost host;
    for (auto _ : state)
        StatisticalAnalyses(m, host);
    state.SetItemsProcessed(state.iterations() * Simulations);
}
BENCHMARK(BM_MonteCarloRerunningTheCombination)->Unit(benchmark::kMillisecond);

// Every simulation draws the four shear strengths only: one joint analysis each.
void BM_MonteCarloStrengthsOnly(benchmark::State& state)
{
    TParametres m = MonteCarloModel(Simulations);
    TStatistiques& st = m.Statistiques;
    st.Combination = 1;
    for (int r = 1; r <= NRandomVariables; ++r)
        st.Selection[r] = r <= 4;
    for (int r = 1; r <= 4; ++r) {
        st.NumeroParametre[r] = static_cast<Word>(r + 1);
        st.Distribution[r] = 0;
        st.Minimum[r] = r <= 2 ? 100 : 0.5;
        st.Maximum[r] = r <= 2 ? 600 : 1.2;
    }
    m = AnalysedWithoutFiles(m);
    TSilentLongRunHost host;
    for (auto _ : state)
        StatisticalAnalyses(m, host);
    state.SetItemsProcessed(state.iterations() * Simulations);
}
BENCHMARK(BM_MonteCarloStrengthsOnly)->Unit(benchmark::kMillisecond);

// The Monte-Carlo model of so many simulations, analysed, writing its four text files into the
// folder.
TParametres AnalysedModelWithFiles(int simulations, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    TParametres m = MonteCarloModel(simulations);
    TStatistiques& st = m.Statistiques;
    st.FichierInput = (folder / "Statistic.in").string();
    st.FichierOutput = (folder / "Statistic.out").string();
    st.FichierInCDF = (folder / "PDF_CDF.in").string();
    st.FichierOutCDF = (folder / "PDF_CDF.out").string();
    TSilentAnalysisHost analysisHost;
    RunAnalysis(m, analysisHost);
    return m;
}

// The Monte-Carlo run end to end with its four text files, written into a scratch folder.
void BM_MonteCarloWithFiles(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-bench-montecarlo";
    TParametres m = AnalysedModelWithFiles(Simulations, folder);
    TSilentLongRunHost host;
    for (auto _ : state)
        StatisticalAnalyses(m, host);
    state.SetItemsProcessed(state.iterations() * Simulations);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MonteCarloWithFiles)->Unit(benchmark::kMillisecond);

// The study at the scale of small failure probabilities: 10^6 simulations with the four
// text files, on as many threads as the argument says (1 is the serial path). Wall time is
// the measure (the workers' time is not the calling thread's); the process's CPU time per
// simulation is the counter "cpu_us/simulation". Too long for the suite's single pass of
// every benchmark: run it with --benchmark_filter=MonteCarloMillion.
void BM_MonteCarloMillion(benchmark::State& state)
{
    constexpr int Million = 1000000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-bench-million";
    TParametres m = AnalysedModelWithFiles(Million, folder);
    TSilentLongRunHost host;
    host.Threads = static_cast<int>(state.range(0));
    std::clock_t cpu = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        StatisticalAnalyses(m, host);
        cpu += std::clock() - start;
    }
    state.SetItemsProcessed(state.iterations() * Million);
    state.counters["cpu_us/simulation"] =
        static_cast<double>(cpu) / CLOCKS_PER_SEC * 1e6 / (static_cast<double>(state.iterations()) * Million);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MonteCarloMillion)->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

// 2001 steps of the normal upstream level.
void BM_IncrementalReservoirLevel(benchmark::State& state)
{
    TParametres m = IncrementalModel();
    m.IncrementLoad.IncrementValue[1] = 0.01;
    m = AnalysedWithoutFiles(m);
    TSilentLongRunHost host;
    for (auto _ : state)
        IncrementalLoadAnalysis(m, host);
    state.SetItemsProcessed(state.iterations() * m.IncrementLoad.AnalysisSteps);
}
BENCHMARK(BM_IncrementalReservoirLevel)->Unit(benchmark::kMillisecond);

// The incremental run of the normal upstream level from 140 to 160 in as many steps as the
// input window allows (100001), with its text file written into a scratch folder, on as many
// threads as the argument says; wall time, and the process's CPU time per step as the counter
// "cpu_us/step".
void BM_IncrementalWithFile(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-bench-incremental";
    std::filesystem::create_directories(folder);
    TParametres m = IncrementalModel();
    m.IncrementLoad.IncrementValue[1] = 0.0002;
    m.IncrementLoad.FichierOutput = (folder / "Incremental.out").string();
    TSilentAnalysisHost analysisHost;
    RunAnalysis(m, analysisHost);
    TSilentLongRunHost host;
    host.Threads = static_cast<int>(state.range(0));
    std::clock_t cpu = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        IncrementalLoadAnalysis(m, host);
        cpu += std::clock() - start;
    }
    const double steps = static_cast<double>(state.iterations()) * m.IncrementLoad.AnalysisSteps;
    state.SetItemsProcessed(static_cast<int64_t>(steps));
    state.counters["cpu_us/step"] = static_cast<double>(cpu) / CLOCKS_PER_SEC * 1e6 / steps;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IncrementalWithFile)->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
