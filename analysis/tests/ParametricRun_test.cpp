#include "analysis/ParametricRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <limits>
#include <string>

#include "analysis/ResultTables.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/tests/ShownNames.h"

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

// A study file that cannot be written is named as it is shown, whatever its name holds.
TEST(ParametricRunTest, AStudyFileThatCannotBeWrittenIsNamedAsItIsShown)
{
    ScratchFolder folder;
    for (const TShownName& n : ShownNames) {
        try {
            const FileSizeLimit limit(10);
            TStudyTextFile file(folder / n.Name);
            file.WriteLine(String(std::string(100, 'x')));
            file.Close();
            ADD_FAILURE() << n.Shown << " written";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Cannot write file \"" + folder.Path() + "/" + n.Shown + "\": File too large");
        }
    }
}

// A study file whose place a look or a check of access cannot tell is refused with the reason the
// system gave, never with a cause it did not see: the look at the file, at its folder (twice: before
// and with the check of its access), and the checks of access of the folder and of the file,
// failing where memory runs out, the disk fails, the disk is read-only or the user may not. Only a
// refusal of writing is said to be one.
TEST(ParametricRunTest, AStudyFileWhosePlaceCannotBeCheckedIsRefusedWithTheSystemsReason)
{
    ScratchFolder folder;
    TParametres m = MonteCarloModel(200);
    TStatistiques& st = m.Statistiques;
    st.SauverParametres = st.SauverInputCDF = st.SauverOutPutCDF = false;
    const std::string place = folder / "Statistic.out";
    st.FichierOutput = place;
    WriteAllBytes(place, "previous");
    static struct {
        const char* Call;
        int Nth, Error;
        std::string Problem;
    } cases[] = {
        {"stat", 0, ENOMEM, ", which could not be looked at (Cannot allocate memory)"},
        {"stat", 1, EIO, ", whose folder could not be looked at (Input/output error)"},
        {"stat", 2, EIO, ", whose folder could not be looked at (Input/output error)"},
        {"stat", 3, ENOMEM, ", which could not be looked at (Cannot allocate memory)"},
        {"access", 0, EROFS, ", whose folder cannot be written to (Read-only file system)"},
        {"access", 0, EIO, ", whose folder could not be looked at (Input/output error)"},
        {"access", 1, EACCES, ", which cannot be written to (Permission denied)"},
        {"access", 1, ENOMEM, ", which could not be looked at (Cannot allocate memory)"},
    };
    TSilentLongRunHost host;
    EXPECT_EQ(StudyFilesProblem(m, true, host), String());
    for (const auto& c : cases) {
        static const char* call;
        static int nth, error, seen;
        call = c.Call;
        nth = c.Nth;
        error = c.Error;
        seen = 0;
        SetFileCallCheck([](const char* name, size_t*) { return std::strcmp(name, call) == 0 && seen++ == nth ? error : 0; });
        const String problem = StudyFilesProblem(m, true, host);
        SetFileCallCheck(nullptr);
        EXPECT_EQ(problem, "the output option \"Save output Parameter in File:\" names the file " + place + c.Problem +
                               ". Choose other file names in the window \"Probabilistic Analyses - Output Options\"")
            << c.Call << " " << c.Nth;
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

namespace {

// The Monte-Carlo study writing its four files into the folder, in the order it writes them.
const char* const MonteCarloFiles[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};

TParametres MonteCarloInto(const std::string& folder)
{
    TParametres m = Analysed(MonteCarloModel(200));
    TStatistiques& st = m.Statistiques;
    for (auto [stored, name] : {std::pair{&st.FichierInput, 0}, {&st.FichierInCDF, 1}, {&st.FichierOutCDF, 2},
                                {&st.FichierOutput, 3}})
        *stored = folder + "/" + MonteCarloFiles[name];
    return m;
}

// Pages of memory a file of `bytes` takes on a tmpfs.
size_t Pages(size_t bytes)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page;
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// A study's files take their places as one set, only once all are written whole. On a disk with
// room for the files before one of them but not for it, the run says which file and why, and the
// previous run's files are all there as they were, nothing beside them; the same for the
// incremental study's file.
TEST(ParametricRunTest, AFullDiskLeavesThePreviousSetOfStudyFilesWhole)
{
    if (SmallFileSystem(64).Path().empty()) GTEST_SKIP() << "no small file system can be mounted here (it wants the superuser)";
    ScratchFolder scratch;
    TParametres first = MonteCarloInto(scratch.Path());
    TSilentLongRunHost firstHost;
    ASSERT_EQ(ParametricRuns(firstHost).StatisticalAnalyses(first), TStudyOutcome::Done);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    for (size_t k = 0; k <= std::size(MonteCarloFiles); ++k) {   // k = 4: the incremental study's file
        const bool incremental = k == std::size(MonteCarloFiles);
        const SmallFileSystem disk(1024);
        std::set<std::string> previous{"filler"};
        for (const char* name : MonteCarloFiles) previous.insert(name);
        previous.insert("Incremental.out");
        for (const std::string& name : previous) WriteAllBytes(disk / name, "previous " + name);
        size_t room = 0;
        for (size_t i = 0; i < k && !incremental; ++i) room += Pages(std::filesystem::file_size(scratch / MonteCarloFiles[i]));
        room += incremental ? 0 : Pages(std::filesystem::file_size(scratch / MonteCarloFiles[k])) - 1;
        disk.Fill(room * page);
        const std::string failing = disk / (incremental ? "Incremental.out" : MonteCarloFiles[k]);
        TParametres m = incremental ? Analysed(IncrementalModel()) : MonteCarloInto(disk.Path());
        m.IncrementLoad.FichierOutput = disk / "Incremental.out";
        StoppingHost host(0);
        const TParametricRuns runs = ParametricRuns(host);
        EXPECT_EQ(incremental ? runs.IncrementalLoadAnalysis(m) : runs.StatisticalAnalyses(m), TStudyOutcome::Failed)
            << failing;
        const std::string asTheyWere =
            incremental ? std::string()
                        : "; the files \"" + disk / "Statistic.in" + "\", \"" + disk / "PDF_CDF.in" + "\", \"" +
                              disk / "PDF_CDF.out" + "\" and \"" + disk / "Statistic.out" + "\" are as they were";
        EXPECT_EQ(host.Warnings, std::vector<String>{(incremental ? "Incremental load" : "Probabilistic") +
                                                     std::string(" analysis stopped: Cannot write file \"") + failing +
                                                     "\": No space left on device" + asTheyWere + "."});
        EXPECT_EQ(NamesIn(disk.Path()), previous) << failing;
        previous.erase("filler");
        for (const std::string& name : previous) EXPECT_EQ(ReadBytes(disk / name), "previous " + name) << failing;
    }
}

// A study killed outright (SIGKILL) while it writes its files leaves the previous ones as they
// were, and after the next run into the folder nothing but that run's files is there.
TEST(ParametricRunTest, AStudyKilledWhileWritingLeavesNothingOnceRunAgain)
{
    ScratchFolder folder;
    for (const char* name : MonteCarloFiles) WriteAllBytes(folder / name, std::string("previous ") + name);
    int writing[2];
    ASSERT_EQ(::pipe(writing), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stopped as it is about to write the last file, the three before it written.
        struct : TSilentLongRunHost {
            String StudyFileName(const String& stored) override
            {
                if (++Files == 4 && ::write(Signal, "w", 1) == 1) ::pause();
                return TSilentLongRunHost::StudyFileName(stored);
            }
            int Files = 0, Signal = -1;
        } host;
        host.Signal = writing[1];
        TParametres m = MonteCarloInto(folder.Path());
        ParametricRuns(host).StatisticalAnalyses(m);
        ::_exit(0);
    }
    ::close(writing[1]);
    char byte = 0;
    ASSERT_EQ(::read(writing[0], &byte, 1), 1);
    ::close(writing[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (const char* name : MonteCarloFiles) EXPECT_EQ(ReadBytes(folder / name), std::string("previous ") + name);

    TParametres m = MonteCarloInto(folder.Path());
    TSilentLongRunHost host;
    ASSERT_EQ(ParametricRuns(host).StatisticalAnalyses(m), TStudyOutcome::Done);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>(std::begin(MonteCarloFiles), std::end(MonteCarloFiles)));
    EXPECT_EQ(ReadCrLfLines(folder / "Statistic.in").size(), 201u);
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

// Why a study does not run on a combination not analysed offers what the user can do: select it,
// or, when the study's window lists another, choose that one.
TEST(ParametricRunTest, TheCombinationNotAnalysedOffersWhatTheUserCanDo)
{
    const std::string select = "its load combination Flood is not analysed: select it in Parameters > Load Combinations";
    const struct {
        const char* Name;
        void (*Untick)(TParametres&);
        std::string Said;
    } cases[] = {
        {"another ticked", [](TParametres& m) { m.Combination.Flood.Selected = false; },
         select + ", or choose another in the window \"Probabilistic Analyses\""},
        {"none ticked", [](TParametres& m) { m.Combination = {}; }, select},
        // the stress case of an earthquake without its stability case is no combination a study runs on
        {"seismic #1 without its stability case",
         [](TParametres& m) {
             m.Combination = {};
             m.Combination.Seismic1.Selected = true;
             m.LoadCombination.Selected[4] = false;
         },
         select},
    };
    for (const auto& c : cases) {
        TParametres m = StudyModel();
        c.Untick(m);
        EXPECT_EQ(CombinationNotAnalysed(m, 2, "Probabilistic Analyses").ToUtf8(), c.Said) << c.Name;
    }
}

// Both studies run, then their combination unticked: the next analysis runs neither and holds no
// result of them; a run refused for a value out of bounds leaves the model not analysed.
TEST(ParametricRunTest, AnAnalysisHoldsNoStudyResultOfAnEarlierOne)
{
    TParametres m = MonteCarloModel(20);
    m.Statistiques.SauverParametres = m.Statistiques.SauverResultats = false;
    m.Statistiques.SauverInputCDF = m.Statistiques.SauverOutPutCDF = false;
    m.IncrementLoad = IncrementalModel().IncrementLoad;
    m.IncrementLoad.Combination = 5;
    m.IncrementLoad.SauverResultats = false;
    TSilentAnalysisHost analysisHost;
    TSilentLongRunHost host;
    RunAnalysis(m, analysisHost, ParametricRuns(host));
    ASSERT_EQ(m.StatResult.simulations, 20);
    ASSERT_EQ(m.IncrementLoad.AnalysisSteps, 21);

    m.Combination.Seismic2.Selected = false;
    RunAnalysis(m, analysisHost, ParametricRuns(host));
    EXPECT_EQ(host.Warnings.size(), 2u);
    EXPECT_TRUE(m.Donnees.Contains(daAnalysed));
    EXPECT_EQ(m.StatResult.simulations, 0);
    for (int i = 1; i <= 2 * NRandomVariables; ++i) {
        EXPECT_EQ(m.StatResult.moyenne[i], 0) << i;
        EXPECT_EQ(m.StatResult.histogramme[i]->GetVal(1), 0) << i;
    }
    EXPECT_EQ(m.IncrementLoad.AnalysisSteps, 0);
    for (int q = 1; q <= 10; ++q) EXPECT_EQ(m.IncrementalResult.histogramme[q].Length(), 1) << q;

    m.Reservoir.NormalUp = 1e9;
    EXPECT_THROW(RunAnalysis(m, analysisHost), EAnalysisRefused);
    EXPECT_FALSE(m.Donnees.Contains(daAnalysed));
}

} // namespace
