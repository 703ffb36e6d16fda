#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"

// The four files of a Monte-Carlo study, range(0) bytes each, written as one set into an empty
// folder, or over the four files of a previous run, which the set keeps by a second name each
// until every new file has its place: both cost the same writes. Over a previous run the file
// system also frees the previous files, as it does where each file replaces its previous one
// alone (the last row). "bytes_read" counts what a set reads of files (/proc/self/io's rchar):
// it binds its files by their identities, reading none of them back.
enum class TPreviousRun { None, ReplacedAsASet, ReplacedOneByOne };

static long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A new folder of the benchmark's own in the temp folder; none where it could not be made, the
// benchmark skipped.
static std::string BenchFolder(benchmark::State& state)
{
    std::string folder = (GetTempDir() + "dorvane-bench-XXXXXX").ToUtf8();
    if (::mkdtemp(folder.data())) return folder;
    state.SkipWithError("no temp folder");
    return std::string();
}

static void BM_StudyFileSet(benchmark::State& state, TPreviousRun previous)
{
    namespace fs = std::filesystem;
    const std::string folder = BenchFolder(state);
    if (folder.empty()) return;
    const std::string bytes(static_cast<size_t>(state.range(0)), 's');
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
    auto writeSet = [&](bool oneByOne) {
        std::vector<std::unique_ptr<TFileReplacement>> files;
        std::vector<TFileReplacement*> set;
        bool written = true;
        for (const char* name : names) {
            files.push_back(std::make_unique<TFileReplacement>(String(folder + "/" + name)));
            files.back()->Write(bytes);
            set.push_back(files.back().get());
            if (oneByOne) written = files.back()->Commit() && written;
        }
        return oneByOne ? written : CommitTogether(set) == -1;
    };
    long long read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* name : names) fs::remove(folder + "/" + name);
        if (previous != TPreviousRun::None && !writeSet(false)) {
            state.SkipWithError("the previous set was not written");
            break;
        }
        const long long before = BytesRead();
        state.ResumeTiming();
        if (!writeSet(previous == TPreviousRun::ReplacedOneByOne)) {
            // A skipped row must leave the loop at once: its timer may not be paused any more.
            state.SkipWithError("the set was not written");
            break;
        }
        state.PauseTiming();
        read += BytesRead() - before;
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
    state.counters["bytes_read"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_StudyFileSet, into_an_empty_folder, TPreviousRun::None)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StudyFileSet, over_a_previous_run, TPreviousRun::ReplacedAsASet)
    ->Arg(4 << 20)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StudyFileSet, over_a_previous_run_file_by_file, TPreviousRun::ReplacedOneByOne)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The open of a model in a folder of range(0) other files where no save left anything: what every
// open of a model costs to find that there is nothing to put back.
static void BM_OpenFindingNoRecord(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const std::string folder = BenchFolder(state);
    if (folder.empty()) return;
    for (int64_t i = 0; i < state.range(0); ++i) std::ofstream(folder + "/model " + std::to_string(i) + ".dam") << "model";
    const String model(folder + "/model 0.dam");
    for (auto _ : state) benchmark::DoNotOptimize(RecoverRollbacks(model));
    fs::remove_all(folder);
}
BENCHMARK(BM_OpenFindingNoRecord)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
