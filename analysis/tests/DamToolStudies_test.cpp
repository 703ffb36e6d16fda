// damtool montecarlo and incremental on a model file; DAMTOOL names the tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "analysis/Statistic.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"

namespace {

class DamToolStudiesTest : public ::testing::Test {
protected:
    int Run(const std::string& command, const std::string& model, const std::string& folder,
            const std::string& threads = "")
    {
        const std::string line = std::string(DAMTOOL) + " " + command + " '" + Folder / model + "' '" +
                                 Folder / folder + "' " + threads + " > '" + Folder / "stdout.txt" + "' 2> '" + Folder / "stderr.txt" + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Save(const std::string& name, TParametres model) { ASSERT_TRUE(SaveModelFile(String(Folder / name), model)); }

    ScratchFolder Folder;
};

TEST_F(DamToolStudiesTest, TwoMonteCarloRunsWriteTheSameFiles)
{
    Save("study.dam", MonteCarloModel(500));
    ASSERT_EQ(Run("montecarlo", "study.dam", "first"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "Statistic.in\nPDF_CDF.in\nPDF_CDF.out\nStatistic.out\n");
    ASSERT_EQ(Run("montecarlo", "study.dam", "second"), 0);
    for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out"}) {
        const std::string first = ReadBytes(Folder / "first/" + name);
        EXPECT_GT(first.size(), 1000u) << name;
        EXPECT_EQ(ReadBytes(Folder / "second/" + name), first) << name;
    }
    EXPECT_EQ(ReadCrLfLines(Folder / "first/Statistic.in").size(), 501u);

    // The tool draws from where a program start leaves the sequence.
    TParametres model = Analysed(MonteCarloModel(500));
    model.Statistiques.FichierInput = Folder / "Statistic.in";
    model.Statistiques.SauverResultats = model.Statistiques.SauverInputCDF = false;
    model.Statistiques.SauverOutPutCDF = false;
    TSilentLongRunHost host;
    StatisticalAnalyses(model, host);
    EXPECT_EQ(ReadBytes(Folder / "Statistic.in"), ReadBytes(Folder / "first/Statistic.in"));
}

TEST_F(DamToolStudiesTest, IncrementalRunWritesOneLinePerStep)
{
    Save("study.dam", IncrementalModel());
    ASSERT_EQ(Run("incremental", "study.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "Incremental.out\n");
    const std::vector<std::string> lines = ReadCrLfLines(Folder / "out/Incremental.out");
    ASSERT_EQ(lines.size(), 22u);
    for (int s = 1; s <= 21; ++s)
        EXPECT_DOUBLE_EQ(std::stod(lines[s].substr(0, 13)), 139.0 + s);
}

// The thread count as third argument: the same files, and the rate on stderr.
TEST_F(DamToolStudiesTest, StudiesTakeTheThreadCountAndPrintTheRate)
{
    Save("study.dam", MonteCarloModel(3000));
    Save("steps.dam", IncrementalModel());
    ASSERT_EQ(Run("montecarlo", "study.dam", "one", "1"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_TRUE(std::regex_match(ReadBytes(Folder / "stderr.txt"),
                                 std::regex("3000 simulations in [0-9]+\\.[0-9]{3} s on 1 thread: [0-9]+ per second\n")))
        << ReadBytes(Folder / "stderr.txt");
    ASSERT_EQ(Run("montecarlo", "study.dam", "three", "3"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_TRUE(std::regex_match(ReadBytes(Folder / "stderr.txt"),
                                 std::regex("3000 simulations in [0-9]+\\.[0-9]{3} s on 3 threads: [0-9]+ per second\n")))
        << ReadBytes(Folder / "stderr.txt");
    for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out"})
        EXPECT_EQ(ReadBytes(Folder / "three/" + name), ReadBytes(Folder / "one/" + name)) << name;
    ASSERT_EQ(Run("incremental", "steps.dam", "out", "2"), 0);
    EXPECT_TRUE(std::regex_match(ReadBytes(Folder / "stderr.txt"),
                                 std::regex("21 steps in [0-9]+\\.[0-9]{3} s on 2 threads: [0-9]+ per second\n")))
        << ReadBytes(Folder / "stderr.txt");
    for (const char* threads : {"0", "x", "2x"})
        EXPECT_EQ(Run("incremental", "steps.dam", "out", threads), 2) << threads;
}

TEST_F(DamToolStudiesTest, ARequestThatCannotRunFails)
{
    TParametres model = IncrementalModel();
    model.IncrementLoad.IncrementValue[1] = 0;
    Save("zero.dam", model);
    EXPECT_EQ(Run("incremental", "zero.dam", "out"), 1);
    EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), "Incremental load analysis not run: the increment is 0.\n");
    EXPECT_EQ(Run("montecarlo", "missing.dam", "out"), 1);
}

} // namespace
