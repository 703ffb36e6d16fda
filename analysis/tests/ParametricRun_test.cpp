#include "analysis/ParametricRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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
// many rounds of blocks and a last one cut short; a file that cannot take them raises the error
// the study reports, on one thread as on several.
TEST(ParametricRunTest, NumberedLinesAreWrittenInOrderAndAFullDeviceIsAnError)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dorvane-numbered-lines";
    std::filesystem::create_directories(folder);
    constexpr int Lines = 100003;
    auto line = [](char* out, int i) {
        const std::string text = "line " + std::to_string(i);
        return std::copy(text.begin(), text.end(), out);
    };
    std::string expected;
    for (int i = 1; i <= Lines; ++i)
        expected += "line " + std::to_string(i) + "\r\n";
    for (int threads : {1, 3, 8}) {
        const std::filesystem::path path = folder / ("lines" + std::to_string(threads) + ".txt");
        TStudyTextFile file(path.string());
        file.WriteNumberedLines(Lines, threads, 16, line);
        file.Close();
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(written == expected) << threads << " threads: " << written.size() << " bytes";

        EXPECT_THROW(
            {
                TStudyTextFile full("/dev/full");
                full.WriteNumberedLines(Lines, threads, 16, line);
                full.Close();
            },
            EInOutError)
            << threads << " threads";
    }
    std::filesystem::remove_all(folder);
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
