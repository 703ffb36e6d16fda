#include "analysis/ParametricRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <limits>
#include <string>

#include "analysis/ResultTables.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"

namespace {

TEST(ParametricRunTest, DownstreamLevelFollowsTheOvertopping)
{
    TParametres m = StudyModel();  // crest 160, downstream foundation 100
    const struct {
        double Up, Down, Ratio;
    } cases[] = {
        {155, 106, 1},     // no overtopping: the whole new depth
        {165, 100, 0},     // overtopping without tailwater: none
        {165, 110, 2},     // tailwater depth 10 over an overtopping depth of 5
        {160, 90, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownstreamRatio(m, c.Up, c.Down), c.Ratio) << c.Up << " " << c.Down;
}

TEST(ParametricRunTest, AccelerationsFollowThePeakHorizontalOne)
{
    TParametres m = StudyModel();  // peak 0.2, 0.1, 0.5; sustained 0.1, 0.05, 0.3
    const TKeptInputs kept(m, 1);
    const TAccelerations a = kept.ScaledAccelerations(0.4);
    EXPECT_EQ(a.Peak.horizontal, 0.4);
    EXPECT_DOUBLE_EQ(a.Peak.vertical, 0.2);
    EXPECT_DOUBLE_EQ(a.Peak.spectral, 1.0);
    EXPECT_DOUBLE_EQ(a.Sust.horizontal, 0.2);
    EXPECT_DOUBLE_EQ(a.Sust.vertical, 0.1);
    EXPECT_DOUBLE_EQ(a.Sust.spectral, 0.6);
    EXPECT_EQ(a.ReturnPeriod, m.Acc.ReturnPeriod);
}

TEST(ParametricRunTest, KeptInputsComeBackExactly)
{
    TParametres m = StudyModel();
    const auto inputs = StoredInputs(m);
    const TKeptInputs kept(m, 1);
    EXPECT_DOUBLE_EQ(kept.ForceCos(), 0.6);  // last force (60, -80)
    EXPECT_DOUBLE_EQ(kept.ForceSin(), -0.8);
    m.Reservoir.NormalUp = 1;
    m.Acc.Sust.spectral = 2;
    m.PostTension.Tension2 = 3;
    m.Drainage.effectiveness = 0.1;
    m.DebrisFlottant.Force = 5;
    m.JointMaterials[1].peak.angle = 6;
    m.Force.Elem[1].HorForce = 7;
    kept.Restore(m);
    EXPECT_EQ(StoredInputs(m), inputs);
}

TEST(ParametricRunTest, EveryNumberOfAStudyFileFillsItsColumn)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const TFormatSettings english = TFormatSettings::English();
    const struct {
        const char* Mask;
        int Width;
        double Value;
        const char* Text;
    } cases[] = {
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, 2.5, "2.500000E+00 "},
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, -2.5, "-2.50000E+00 "},
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, 0, "0.0          "},
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, inf, "           - "},
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, -inf, "           - "},
        {"0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, nan, "           - "},
        {"0.00000000E+00 ;-0.0000000E+00 ;0.0            ", 15, 0.125, "1.25000000E-01 "},
        {"0.00000000E+00 ;-0.0000000E+00 ;0.0            ", 15, nan, "             - "},
    };
    for (const auto& c : cases) {
        const TStudyColumn column(c.Mask, c.Width, english);
        std::string room(column.Room(), '#');
        EXPECT_EQ(std::string(room.data(), column.Write(room.data(), c.Value)), c.Text) << c.Value;
    }
}

// A study file's numbered lines are written in their order whatever the number of threads, over
// many rounds of blocks and a last one cut short. A place that fills, or a line that cannot be
// made, raises the error the study reports, on one thread as on several, and leaves the file
// that stood there as it was, with no other file beside it.
TEST(ParametricRunTest, NumberedLinesAreWrittenInOrderAndAFailureLeavesThePreviousFile)
{
    ScratchFolder folder;
    constexpr int Lines = 100003;
    auto line = [](char* out, int i) {
        const std::string text = "line " + std::to_string(i);
        return std::copy(text.begin(), text.end(), out);
    };
    auto failingLine = [&](char* out, int i) {
        if (i == 50000)
            throw std::runtime_error("no line 50000");
        return line(out, i);
    };
    std::string expected;
    for (int i = 1; i <= Lines; ++i)
        expected += "line " + std::to_string(i) + "\r\n";
    for (int threads : {1, 3, 8}) {
        const std::string path = folder / ("lines" + std::to_string(threads) + ".txt");
        TStudyTextFile file(path);
        file.WriteNumberedLines(Lines, threads, 16, line);
        file.Close();
        EXPECT_TRUE(ReadBytes(path) == expected) << threads << " threads: " << ReadBytes(path).size() << " bytes";

        const std::string full = folder / "full.txt";
        WriteAllBytes(full, "previous");
        try {
            const FileSizeLimit limit(100000);
            TStudyTextFile written(full);
            written.WriteNumberedLines(Lines, threads, 16, line);
            written.Close();
            ADD_FAILURE() << threads << " threads: written";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "Cannot write file \"" + full + "\": File too large") << threads << " threads";
        }
        EXPECT_EQ(ReadBytes(full), "previous") << threads << " threads";
        EXPECT_THROW(
            {
                TStudyTextFile written(full);
                written.WriteNumberedLines(Lines, threads, 16, failingLine);
                written.Close();
            },
            std::runtime_error)
            << threads << " threads";
        EXPECT_EQ(ReadBytes(full), "previous") << threads << " threads";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << threads << " threads";
        std::filesystem::remove(path);
    }
}

// A study whose file fills its place (here a file size limit), stopped by the user or not, fails
// with the system's reason and leaves the file that stood there, or none, and nothing beside it.
TEST(ParametricRunTest, AStudyWhoseFileFillsItsPlaceLeavesThePreviousFileOrNone)
{
    for (const bool monteCarlo : {true, false})
        for (const bool previous : {false, true})
            for (const int stoppedAt : {0, 5}) {
                ScratchFolder folder;
                TParametres m = Analysed(monteCarlo ? MonteCarloModel(200) : IncrementalModel());
                const std::string place = folder / (monteCarlo ? "Statistic.out" : "Incremental.out");
                TStatistiques& st = m.Statistiques;
                st.SauverParametres = st.SauverInputCDF = st.SauverOutPutCDF = false;
                m.Statistiques.FichierOutput = place;
                m.IncrementLoad.FichierOutput = place;
                if (previous)
                    WriteAllBytes(place, "previous");
                StoppingHost host(stoppedAt);   // 0: not stopped
                const TParametricRuns runs = ParametricRuns(host);
                TStudyOutcome outcome;
                {
                    const FileSizeLimit limit(500);
                    outcome = monteCarlo ? runs.StatisticalAnalyses(m) : runs.IncrementalLoadAnalysis(m);
                }
                const std::string trace = place + (previous ? ", previous file" : "") +
                                          (stoppedAt ? ", stopped" : "");
                EXPECT_EQ(outcome, TStudyOutcome::Failed) << trace;
                EXPECT_EQ(host.Warnings, std::vector<String>{(monteCarlo ? "Probabilistic" : "Incremental load") +
                                                             std::string(" analysis stopped: Cannot write file \"") +
                                                             place + "\": File too large."})
                    << trace;
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), previous ? 1 : 0)
                    << trace;
                if (previous) {
                    EXPECT_EQ(ReadBytes(place), "previous") << trace;
                }
            }
}

// The stresses a study records for a joint: none where the combination table says the joint
// carries none (fully cracked, or its resultant outside it), otherwise the smaller and the
// larger of the normal stresses at its ends.
TEST(ParametricRunTest, AJointWithoutStressesHasNoStressResults)
{
    TParametres m = StudyModel();
    m.Acc = TKeptInputs(m, 1).ScaledAccelerations(0.26);   // seismic #2 cracks the lower lift joints through
    m = Analysed(m);
    const TFormatSettings english = TFormatSettings::English();
    int carrying = 0, fullyCracked = 0, outside = 0;
    for (int c = 1; c <= NLoadCases; ++c) {
        const TResultTable table = CombinationTable(m, c, english);
        for (Integer i = 1; i <= m.NJoints + 1; ++i) {
            const int j = JointOfRow(m, i);
            const std::string cell = Trim(table.Cell(8, ResultTableFixedRows + i - 1)).ToUtf8();
            const double smaller = JointResult(m, 8, c, j), larger = JointResult(m, 9, c, j);
            SCOPED_TRACE("case " + std::to_string(c) + ", joint " + std::to_string(j) + ": " + cell);
            if (cell == "fully cracked" || cell == "resultant outside the joint") {
                EXPECT_TRUE(std::isnan(smaller));
                EXPECT_TRUE(std::isnan(larger));
                (cell == "fully cracked" ? fullyCracked : outside) += 1;
            } else {
                const double up = m.Joint.Stress.normal.Up[c][j], down = m.Joint.Stress.normal.Down[c][j];
                EXPECT_EQ(smaller, std::min(up, down));
                EXPECT_EQ(larger, std::max(up, down));
                ++carrying;
            }
        }
    }
    EXPECT_GT(carrying, 0);
    EXPECT_GT(fullyCracked, 0);
    EXPECT_GT(outside, 0);
}

TEST(ParametricRunTest, PercentDone)
{
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(1, 8), 12);  // 12.5 rounds to even
    EXPECT_EQ(PercentOf(3, 8), 38);  // 37.5 rounds to even
    EXPECT_EQ(PercentOf(1, 1), 100);
    EXPECT_EQ(PercentOf(1, 0), 100);
}

// A study the user stops says so in the window's title, as a failed one does, and its summary
// names the steps done of those asked; its statistics and file are those of the steps done.
TEST(ParametricRunTest, AStoppedStudySaysSoInTheTitleAndTheSummary)
{
    const struct {
        int StoppedAt;   // counting the simulations, then the steps
        const char* Title;
        const char* MonteCarloSummary;
        const char* IncrementalSummary;
        size_t MonteCarloLines, IncrementalLines;
    } cases[] = {
        {7, "Incremental Laod Analysis Done - Probabilistic Analysis Stopped",
         "Summary of Monte-Carlo - 7 of 20 simulations", "Summary of Incremental Load Analyses", 7, 21},
        {25, "Incremental Load Analysis Stopped", "Summary of Monte-Carlo",
         "Summary of Incremental Load Analyses - 5 of 21 steps", 20, 5},
        {0, "Incremental Laod Analysis Done", "Summary of Monte-Carlo", "Summary of Incremental Load Analyses", 20,
         21}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        const CurrentFolder here(folder.Path());
        TParametres m = MonteCarloModel(20);
        m.IncrementLoad = IncrementalModel().IncrementLoad;
        m.IncrementLoad.FichierOutput = "Incremental.out";
        struct : TSilentAnalysisHost {
            void SetRunTitle(const String& title) override { Title = title; }
            String Title;
        } analysisHost;
        StoppingHost host(c.StoppedAt);
        RunAnalysis(m, analysisHost, ParametricRuns(host));
        EXPECT_EQ(analysisHost.Title, c.Title) << c.StoppedAt;
        // The summaries' titles, without how often the joint carries no stresses.
        auto summary = [&](int table) {
            const std::string caption = LoadTable(m, table, TFormatSettings::English()).Caption.ToUtf8();
            return caption.substr(0, caption.find(" - no stresses"));
        };
        EXPECT_EQ(summary(16), c.MonteCarloSummary) << c.StoppedAt;
        EXPECT_EQ(summary(17), c.IncrementalSummary) << c.StoppedAt;
        EXPECT_EQ(m.StatResult.simulations, static_cast<int>(c.MonteCarloLines)) << c.StoppedAt;
        EXPECT_EQ(ReadCrLfLines(folder / "Statistic.out").size(), 1 + c.MonteCarloLines + 1 + 9) << c.StoppedAt;
        EXPECT_EQ(ReadCrLfLines(folder / "Incremental.out").size(), 1 + c.IncrementalLines) << c.StoppedAt;
    }
}

TEST(ParametricRunTest, TheAnalysisRunsTheRequestedStudies)
{
    ScratchFolder folder;
    TParametres m = MonteCarloModel(20);
    m.Statistiques.SauverParametres = m.Statistiques.SauverResultats = false;
    m.Statistiques.SauverInputCDF = m.Statistiques.SauverOutPutCDF = false;
    m.IncrementLoad = IncrementalModel().IncrementLoad;
    m.IncrementLoad.SauverResultats = false;
    TSilentAnalysisHost analysisHost;
    TSilentLongRunHost host;
    RunAnalysis(m, analysisHost, ParametricRuns(host));
    EXPECT_EQ(host.Entries, (std::vector<String>{"Monte-Carlo simulation", "Incremental Load Analysis"}));
    EXPECT_EQ(m.IncrementLoad.AnalysisSteps, 21);
    EXPECT_GT(m.StatResult.deviation[12 + 2], 0);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
}

} // namespace
