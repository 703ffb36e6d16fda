// The studies on several threads give the serial run's results byte for byte: every sample,
// statistic, density, file, the model after the run and the random sequence, for complete
// runs and for runs stopped part-way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>
#include <string>

#include "analysis/IncrementalLoads.h"
#include "analysis/ParametricRun.h"
#include "analysis/Statistic.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "numerics/VEZ_math1.h"

namespace {

// A host that presses stop at its `calls`-th look at the pending events and runs on
// `threads` threads.
class StopOnCallHost : public TSilentLongRunHost {
public:
    StopOnCallHost(int threads, int calls) : FCalls(calls) { Threads = threads; }
    void ProcessPendingEvents() override
    {
        if (++Calls == FCalls)
            Proceed = false;
    }
    int Calls = 0;

private:
    int FCalls;
};

// Everything a study leaves behind.
struct TStudyOutput {
    std::map<std::string, std::string> Files;
    std::string Results;
    Cardinal Seed = 0;
    int Simulations = 0, Steps = 0;
    bool operator==(const TStudyOutput&) const = default;
};

class StudyThreadsTest : public ::testing::Test {
protected:
    TParametres MonteCarlo(int simulations)
    {
        TParametres m = MonteCarloModel(simulations);
        TStatistiques& st = m.Statistiques;
        st.FichierInput = Folder / "Statistic.in";
        st.FichierOutput = Folder / "Statistic.out";
        st.FichierInCDF = Folder / "PDF_CDF.in";
        st.FichierOutCDF = Folder / "PDF_CDF.out";
        return Analysed(m);
    }
    // The normal level from 140 to 160 in 2001 steps.
    TParametres Incremental()
    {
        TParametres m = IncrementalModel();
        m.IncrementLoad.IncrementValue[1] = 0.01;
        m.IncrementLoad.FichierOutput = Folder / "Incremental.out";
        return Analysed(m);
    }
    template <class Study>
    TStudyOutput Run(TParametres m, Study study, TSilentLongRunHost& host)
    {
        for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out", "Incremental.out"})
            std::filesystem::remove(Folder / name);
        RandSeed = StartupRandSeed;
        study(m, host);
        TStudyOutput out;
        for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out", "Incremental.out"})
            if (std::filesystem::exists(Folder / name))
                out.Files[name] = ReadBytes(Folder / name);
        out.Results = ResultsOf(m);
        for (const auto& [path, value] : StoredInputs(m))
            out.Results += path + "=" + value + "\n";
        out.Seed = RandSeed;
        out.Simulations = m.StatResult.simulations;
        out.Steps = m.IncrementLoad.AnalysisSteps;
        return out;
    }
    static void MonteCarloStudy(TParametres& m, ILongRunHost& host) { StatisticalAnalyses(m, host); }
    static void IncrementalStudy(TParametres& m, ILongRunHost& host) { IncrementalLoadAnalysis(m, host); }

    ScratchFolder Folder;
};

TEST_F(StudyThreadsTest, MonteCarloGivesTheSerialBytesOnAnyNumberOfThreads)
{
    const TParametres m = MonteCarlo(3000);
    TSilentLongRunHost serialHost;
    const TStudyOutput serial = Run(m, MonteCarloStudy, serialHost);
    ASSERT_EQ(serial.Files.size(), 4u);
    for (int threads : {2, 3, 8}) {
        TSilentLongRunHost host;
        host.Threads = threads;
        const TStudyOutput parallel = Run(m, MonteCarloStudy, host);
        EXPECT_TRUE(parallel == serial) << threads << " threads";
        EXPECT_EQ(parallel.Files, serial.Files) << threads << " threads";
        EXPECT_EQ(host.Entries, serialHost.Entries);
        EXPECT_EQ(host.Proceed, serialHost.Proceed);
        EXPECT_EQ(host.PercentDone, 100);
    }
}

// Stopped after its first look at the events, a run on several threads has done some
// simulations k: the serial run stopped after k simulations gives the same bytes.
TEST_F(StudyThreadsTest, AStoppedMonteCarloRunGivesTheSerialBytesOfItsSimulations)
{
    const TParametres m = MonteCarlo(20000);
    for (int threads : {2, 3, 8}) {
        StopOnCallHost host(threads, 1);
        const TStudyOutput parallel = Run(m, MonteCarloStudy, host);
        const int done = parallel.Simulations;
        ASSERT_GT(done, 0);
        ASSERT_LT(done, 20000) << "the stop came too late to test a part-way run";
        StoppingHost serialHost(done);
        const TStudyOutput serial = Run(m, MonteCarloStudy, serialHost);
        EXPECT_TRUE(parallel == serial) << threads << " threads, " << done << " simulations";
    }
}

// The stop button is looked at as soon as the first block is prepared, not once every slot of
// the threads holds one: a run stopped there has done that block's simulations only.
TEST_F(StudyThreadsTest, AStopIsSeenOnceTheFirstBlockIsPrepared)
{
    const TParametres m = MonteCarlo(20000);
    for (int threads : {2, 3, 8}) {
        StopOnCallHost host(threads, 1);
        const TStudyOutput parallel = Run(m, MonteCarloStudy, host);
        EXPECT_EQ(parallel.Simulations, TStudySteps().BlockSize) << threads << " threads";
    }
}

TEST_F(StudyThreadsTest, IncrementalGivesTheSerialBytesOnAnyNumberOfThreads)
{
    const TParametres m = Incremental();
    TSilentLongRunHost serialHost;
    const TStudyOutput serial = Run(m, IncrementalStudy, serialHost);
    ASSERT_EQ(serial.Files.size(), 1u);
    for (int threads : {2, 3, 8}) {
        TSilentLongRunHost host;
        host.Threads = threads;
        const TStudyOutput parallel = Run(m, IncrementalStudy, host);
        EXPECT_TRUE(parallel == serial) << threads << " threads";
        EXPECT_EQ(host.Entries, serialHost.Entries);
    }
}

TEST_F(StudyThreadsTest, AStoppedIncrementalRunGivesTheSerialBytesOfItsSteps)
{
    TParametres m = Incremental();
    m.IncrementLoad.IncrementValue[1] = 0.0002;   // 100001 steps
    for (int threads : {2, 3, 8}) {
        StopOnCallHost host(threads, 1);
        const TStudyOutput parallel = Run(m, IncrementalStudy, host);
        const int done = parallel.Steps;
        ASSERT_GT(done, 0);
        ASSERT_LT(done, 100001) << "the stop came too late to test a part-way run";
        StoppingHost serialHost(done);
        const TStudyOutput serial = Run(m, IncrementalStudy, serialHost);
        EXPECT_TRUE(parallel == serial) << threads << " threads, " << done << " steps";
    }
}

// A failure while the workers analyse stops them, puts the model's inputs back and keeps its
// analysis, as the serial run does.
TEST_F(StudyThreadsTest, AFailureOnSeveralThreadsPutsTheInputsBack)
{
    for (bool monteCarlo : {true, false}) {
        TParametres m = monteCarlo ? MonteCarlo(20000) : Incremental();
        if (!monteCarlo)
            m.IncrementLoad.IncrementValue[1] = 0.0002;
        const auto inputs = StoredInputs(m);
        const std::string results = AnalysisResultsOf(m);
        FailingHost host(1);
        host.Threads = 3;
        if (monteCarlo)
            EXPECT_THROW(StatisticalAnalyses(m, host), std::runtime_error);
        else
            EXPECT_THROW(IncrementalLoadAnalysis(m, host), std::runtime_error);
        auto after = StoredInputs(m);
        EXPECT_TRUE(m.Donnees.Contains(daAnalysed)) << monteCarlo;
        EXPECT_EQ(AnalysisResultsOf(m), results) << monteCarlo;
        for (const char* path : {"Donnees", "Statistiques.FloodIncrease", "IncrementLoad.AnalysisSteps"})
            after[path] = inputs.at(path);
        EXPECT_EQ(after, inputs) << monteCarlo;
        for (const TVectorRef& sample : m.AnalysesStatistiques)
            EXPECT_EQ(sample, nullptr);
    }
}

// When several blocks fail, the failure raised is the first block's, as on one thread, whichever
// worker fails first: here the second block fails at once and the first only once it has.
TEST(StudyPipelineTest, TheFailureRaisedIsTheFirstFailingBlocksWhateverTheOrder)
{
    std::atomic<bool> secondFailed = false;
    TStudySteps steps;
    steps.Total = 4;
    steps.BlockSize = 1;
    steps.Prepare = [](TStudyBlock&) {};
    steps.Analyse = [&](TParametres&, TStudyBlock& block) {
        if (block.First == 1) {
            while (!secondFailed)
                std::this_thread::yield();
            // Time for the second block's failure to be recorded first (the result does not
            // depend on it).
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            throw std::runtime_error("step 1");
        }
        if (block.First == 2) {
            secondFailed = true;
            throw std::runtime_error("step 2");
        }
    };
    steps.Collect = [](const TStudyBlock&) {};
    TSilentLongRunHost host;
    host.Proceed = true;
    try {
        AnalyseStudySteps(TParametres(), host, 2, steps);
        ADD_FAILURE() << "no failure raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "step 1");
    }

    // The same for the calls of ParallelFor.
    secondFailed = false;
    try {
        ParallelFor(2, 4, [&](int i) {
            if (i == 0) {
                while (!secondFailed)
                    std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                throw std::runtime_error("call 0");
            }
            if (i == 1) {
                secondFailed = true;
                throw std::runtime_error("call 1");
            }
        });
        ADD_FAILURE() << "no failure raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "call 0");
    }
}

} // namespace
