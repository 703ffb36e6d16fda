// damtool montecarlo and incremental on a model file; DAMTOOL names the tool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "analysis/Statistic.h"
#include "platform/rtl/FileSys.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"

namespace {

class DamToolStudiesTest : public ::testing::Test {
protected:
    // damtool COMMAND MODEL FOLDER THREADS, with the variables `environment` ("NAME=value") set.
    int Run(const std::string& command, const std::string& model, const std::string& folder,
            const std::string& threads = "", const std::string& environment = "")
    {
        const std::string line = environment + " " + std::string(DAMTOOL) + " " + command + " '" + Folder / model +
                                 "' '" + Folder / folder + "' " + threads + " > '" + Folder / "stdout.txt" + "' 2> '" +
                                 Folder / "stderr.txt" + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // damtool dump MODEL, its output in stdout.txt.
    int Dump(const std::string& model)
    {
        const std::string line = std::string(DAMTOOL) + " dump '" + Folder / model + "' > '" + Folder / "stdout.txt" + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Save(const std::string& name, TParametres model) { ASSERT_TRUE(SaveModelFile(String(Folder / name), model)); }
    // Every file under the test's folder but the tool's output on the console, named from that
    // folder.
    std::set<std::string> WrittenFiles()
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder.Path()))
            if (!entry.is_directory())
                files.insert(std::filesystem::relative(entry.path(), Folder.Path()).string());
        files.erase("stdout.txt");
        files.erase("stderr.txt");
        return files;
    }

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
    // the tool spells the numbers of a study's files as the user's settings do, as the program does
    for (int s = 1; s <= 21; ++s)
        EXPECT_DOUBLE_EQ(StrToFloat(Trim(String(lines[s].substr(0, 13))), FormatSettings), 139.0 + s);
}

// A folder the study cannot use is refused before any step, with the system's reason: one below a
// file, and a file itself.
TEST_F(DamToolStudiesTest, AFolderThatCannotBeUsedIsRefusedWithTheReason)
{
    Save("study.dam", IncrementalModel());
    for (const std::string folder : {"study.dam/out", "study.dam"}) {
        EXPECT_EQ(Run("incremental", "study.dam", folder), 1) << folder;
        EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), "Cannot use the folder " + Folder / folder + " (Not a directory)\n") << folder;
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "") << folder;
    }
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

// A thread count, as the THREADS argument or the variable DORVANE_THREADS, that is no whole number
// from 1 to 1024 is refused as a usage error naming it, before the model is read; an empty
// variable counts as none.
TEST_F(DamToolStudiesTest, AThreadCountThatIsNoWholeNumberFromOneTo1024IsRefused)
{
    Save("steps.dam", IncrementalModel());
    for (const char* count : {"0", "-1", "abc", "2 ", " 2", "+2", "1025", "2147483647", "99999999999999999999", ""}) {
        for (const bool variable : {false, true}) {
            const std::string quoted = std::string("'") + count + "'";
            const int code = variable ? Run("incremental", "steps.dam", "out", "", "DORVANE_THREADS=" + quoted)
                                      : Run("incremental", "steps.dam", "out", quoted);
            if (variable && !*count) {
                EXPECT_EQ(code, 0) << "empty variable";
                continue;
            }
            EXPECT_EQ(code, 2) << count << (variable ? " in the variable" : " as argument");
            EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), std::string("damtool incremental: the thread count ") +
                                                            (variable ? "DORVANE_THREADS" : "THREADS") + " \"" +
                                                            count + "\" is not a whole number from 1 to 1024\n");
            EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "") << count;
        }
    }
    EXPECT_EQ(WrittenFiles(), (std::set<std::string>{"steps.dam", "out/Incremental.out"}));
    for (const char* count : {"1", "1024", "0002"})
        EXPECT_EQ(Run("incremental", "steps.dam", "out", "", std::string("DORVANE_THREADS=") + count), 0) << count;
    EXPECT_TRUE(std::regex_search(ReadBytes(Folder / "stderr.txt"), std::regex(" on 2 threads: ")));
    EXPECT_EQ(Run("incremental", "steps.dam", "out", "1024", "DORVANE_THREADS=x"), 0);   // the argument first
}

// SIGINT or SIGTERM while the tool writes a study file (caught as soon as the tool holds as many
// new files open in the folder as that file's place in the set), or while the set takes its places
// (more files held open than the set has), ends it and leaves the previous run's files, or where the
// tool put its set in place meanwhile, its whole files, and no other file.
// The tool is stopped for a second look at its files, so that the signal finds it as seen; a run
// that ended before any look found it writing (a busy machine) is made again.
TEST_F(DamToolStudiesTest, ASignalWhileTheFilesAreWrittenLeavesNoFileCutShort)
{
    constexpr int Simulations = 100000;
    const int classes = MonteCarloModel(1).Statistiques.nPoints;
    Save("study.dam", MonteCarloModel(Simulations));
    // In the order they are written, with their lines.
    const std::vector<std::pair<std::string, size_t>> files = {{"Statistic.in", Simulations + 1},
                                                               {"PDF_CDF.in", classes + 2},
                                                               {"PDF_CDF.out", classes + 2},
                                                               {"Statistic.out", Simulations + 1 + 1 + 9}};
    const std::string tool = DAMTOOL, model = Folder / "study.dam", out = Folder / "out",
                      console = Folder / "console.txt";
    // The set in the folder: the previous files, or whole files of the run.
    auto expectNoFileCutShort = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"PDF_CDF.in", "PDF_CDF.out", "Statistic.in", "Statistic.out"}));
        for (const auto& [name, lines] : files) {
            const std::string file = out + "/" + name;
            if (ReadBytes(file) != "previous") {
                EXPECT_EQ(ReadCrLfLines(file).size(), lines) << name;
            }
        }
    };
    const struct {
        int Signal;
        size_t During;   // the file written when the signal comes, or past the last: the set put in place
    } cases[] = {{SIGINT, 0}, {SIGTERM, 0}, {SIGINT, 3}, {SIGTERM, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.Signal) + " during " +
                     (c.During < files.size() ? files[c.During].first : "the renames"));
        bool signalled = false;
        for (int attempt = 0; attempt < 5 && !signalled; ++attempt) {
            for (const auto& [name, count] : files)
                Folder.Make("out/" + name, "previous");
            const char* const arguments[] = {tool.c_str(), "montecarlo", model.c_str(), out.c_str(), "2", nullptr};
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const int output = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                ::dup2(output, 1);
                ::dup2(output, 2);
                // As a shell starts it in the foreground.
                ::signal(c.Signal, SIG_DFL);
                sigset_t blocked;
                sigemptyset(&blocked);
                sigaddset(&blocked, c.Signal);
                ::sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
                ::execv(arguments[0], const_cast<char* const*>(arguments));
                ::_exit(127);
            }
            // Whether the tool holds the file open: as many new files in the folder, unnamed or not,
            // as its place in the set.
            auto writing = [&] {
                size_t open = 0;
                std::error_code ec;
                for (const auto& entry :
                     std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec))
                    open += std::filesystem::read_symlink(entry.path(), ec).string().starts_with(out + "/") ? 1 : 0;
                return open > c.During;
            };
            int status = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (::waitpid(child, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end)
                    ::kill(child, SIGKILL);
                if (writing()) {
                    // A second look with the tool stopped, which the signal then finds as it was.
                    ::kill(child, SIGSTOP);
                    if (::waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status))
                        break;   // it ended
                    signalled = writing();
                    if (signalled)
                        ::kill(child, c.Signal);
                    ::kill(child, SIGCONT);
                    if (signalled) {
                        ::waitpid(child, &status, 0);
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (signalled) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status << " " << ReadBytes(console);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << ReadBytes(console);
            }
            expectNoFileCutShort();
        }
        EXPECT_TRUE(signalled);
    }
}

// A run killed as its set of files takes its places, the first file in its place and the others
// not: the next run into the folder puts the previous set back first, saying so on stderr in one
// sentence for the file put back, then writes its own whole files, and nothing else is left.
TEST_F(DamToolStudiesTest, ASetKilledWhileTakingItsPlacesIsPutBackByTheNextRun)
{
    Save("study.dam", MonteCarloModel(500));
    const std::string out = Folder / "out";
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
    for (const char* name : names) Folder.Make(std::string("out/") + name, std::string("previous ") + name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetFileCallCheck([](const char* call, size_t*) {
            static int renames = 0;
            if (std::strcmp(call, "rename") == 0 && ++renames == 2) ::kill(::getpid(), SIGKILL);
            return 0;
        });
        TParametres model = Analysed(MonteCarloModel(500));
        TStatistiques& st = model.Statistiques;
        for (auto [stored, name] : {std::pair{&st.FichierInput, 0}, {&st.FichierInCDF, 1}, {&st.FichierOutCDF, 2},
                                    {&st.FichierOutput, 3}})
            *stored = out + "/" + names[name];
        TSilentLongRunHost host;
        StatisticalAnalyses(model, host);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_NE(ReadBytes(out + "/Statistic.in"), "previous Statistic.in");
    EXPECT_EQ(ReadBytes(out + "/Statistic.out"), "previous Statistic.out");

    ASSERT_EQ(Run("montecarlo", "study.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_TRUE(ReadBytes(Folder / "stderr.txt")
                    .starts_with("The file " + out + "/Statistic.in was put back as it was before a save that did not finish.\n"
                                 "500 simulations in "))
        << ReadBytes(Folder / "stderr.txt");
    ASSERT_EQ(Run("montecarlo", "study.dam", "again"), 0);
    std::set<std::string> expected;
    for (const char* name : names) {
        EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(Folder / "again/" + name)) << name;
        expected.insert(std::string("out/") + name);
        expected.insert(std::string("again/") + name);
    }
    expected.insert("study.dam");
    EXPECT_EQ(WrittenFiles(), expected);
}

// A link at a study file's place, symbolic or hard, is replaced by the study's file, never written
// through: the file it leads to keeps its bytes, also the study's input values file when the
// results file is a second name of it.
TEST_F(DamToolStudiesTest, ALinkAtAFilesPlaceIsReplacedNotWrittenThrough)
{
    namespace fs = std::filesystem;
    Save("study.dam", MonteCarloModel(50));
    Save("steps.dam", IncrementalModel());
    const std::string victim = Folder.Make("outside/victim.txt", "victim\n");
    fs::create_directories(Folder / "out");
    fs::create_symlink("../outside/victim.txt", Folder / "out/Statistic.out");
    fs::create_hard_link(victim, Folder / "out/PDF_CDF.in");
    fs::create_symlink("../outside/victim.txt", Folder / "out/Incremental.out");
    ASSERT_EQ(Run("montecarlo", "study.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    ASSERT_EQ(Run("incremental", "steps.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(victim), "victim\n");
    EXPECT_EQ(fs::hard_link_count(victim), 1u);
    for (const char* name : {"Statistic.in", "Statistic.out", "PDF_CDF.in", "PDF_CDF.out", "Incremental.out"}) {
        EXPECT_FALSE(fs::is_symlink(Folder / "out/" + name)) << name;
        EXPECT_GT(ReadCrLfLines(Folder / "out/" + name).size(), 20u) << name;
    }

    // The results file a second name of the input values file: each holds its own values.
    const std::string inputs = ReadBytes(Folder / "out/Statistic.in");
    fs::remove(Folder / "out/Statistic.out");
    fs::create_hard_link(Folder / "out/Statistic.in", Folder / "out/Statistic.out");
    ASSERT_EQ(Run("montecarlo", "study.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "out/Statistic.in"), inputs);   // the same draws from a program start
    EXPECT_EQ(ReadCrLfLines(Folder / "out/Statistic.in")[0].substr(0, 3), "ft ");
    EXPECT_EQ(ReadCrLfLines(Folder / "out/Statistic.out")[0].substr(0, 13), "U/S crack (%)");
    EXPECT_EQ(WrittenFiles(), (std::set<std::string>{"study.dam", "steps.dam", "outside/victim.txt", "out/Statistic.in",
                                                     "out/Statistic.out", "out/PDF_CDF.in", "out/PDF_CDF.out",
                                                     "out/Incremental.out"}));
}

// Files the tool cannot write in OUTDIR are refused before any simulation with what a user of the
// command line can do about it, not with the program's window; the file is named as it is shown,
// whatever the name of OUTDIR holds.
TEST_F(DamToolStudiesTest, FilesThatCannotBeWrittenInTheOutputFolderAreRefusedBeforeTheStudy)
{
    Save("study.dam", MonteCarloModel(50));
    const struct {
        std::string Out, Shown;   // OUTDIR, and the file in it as it is shown (a blank before a "/" as itself)
    } cases[] = {
        {"out", "out/Statistic.out"},           {"R\xE9sultats", "R\\xE9sultats/Statistic.out"},
        {"new\nline", "new\\x0Aline/Statistic.out"}, {"a\xE2\x80\xAE" "b", "a\\u202Eb/Statistic.out"},
        {"trail ", "trail /Statistic.out"},     {"lit\\x41", "lit\\\\x41/Statistic.out"},
        {"a|b", "a|b/Statistic.out"},
    };
    for (const auto& c : cases) {
        Folder.Folder(c.Out + "/Statistic.out");
        EXPECT_EQ(Run("montecarlo", "study.dam", c.Out), 1);
        EXPECT_EQ(ReadBytes(Folder / "stderr.txt"),
                  "Probabilistic analysis not run: the output option \"Save output Parameter in File:\" names " +
                      Folder / c.Shown + ", which is a folder. Choose another OUTDIR, or other file names stored in the model.\n");
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "");
    }
    EXPECT_EQ(WrittenFiles(), std::set<std::string>{"study.dam"});
}

// Wherever a model's names lead (up, to another folder, to a drive in the form of another
// system), each file goes into the output folder under the last part of its name, and nowhere
// else.
TEST_F(DamToolStudiesTest, StoredNamesWriteIntoTheOutputFolderOnly)
{
    const std::string elsewhere = Folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    TParametres study = MonteCarloModel(20);
    TStatistiques& st = study.Statistiques;
    st.FichierInput = "../escape.in";
    st.FichierInCDF = "C:\\Dams\\windows.in";
    st.FichierOutCDF = "..\\..\\up.out";
    st.FichierOutput = elsewhere + "/absolute.out";
    Save("study.dam", study);
    EXPECT_EQ(Run("montecarlo", "study.dam", "run/mc"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "escape.in\nwindows.in\nup.out\nabsolute.out\n");

    const struct {
        const char* Stored;
        const char* Written;
    } cases[] = {{"../escape.out", "escape.out"},
                 {"/absolute.out", "absolute.out"},   // under the folder "elsewhere"
                 {"C:\\x\\y.out", "y.out"},
                 {"..\\z.out", "z.out"}};
    std::set<std::string> expected = {"study.dam", "run/mc/escape.in", "run/mc/windows.in", "run/mc/up.out",
                                      "run/mc/absolute.out"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        TParametres steps = IncrementalModel();
        const std::string stored = cases[i].Stored;
        steps.IncrementLoad.FichierOutput = stored[0] == '/' ? elsewhere + stored : stored;
        const std::string name = "steps" + std::to_string(i) + ".dam", out = "run/inc" + std::to_string(i);
        Save(name, steps);
        EXPECT_EQ(Run("incremental", name, out), 0) << stored << ": " << ReadBytes(Folder / "stderr.txt");
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), std::string(cases[i].Written) + "\n") << stored;
        EXPECT_EQ(ReadCrLfLines(Folder / (out + "/" + cases[i].Written)).size(), 22u) << stored;
        expected.insert(name);
        expected.insert(out + "/" + cases[i].Written);
    }
    EXPECT_EQ(WrittenFiles(), expected);
}

// A stored name holding the bytes 0x81, 0x9D and 0x7F (the C1 controls U+0081 and U+009D, the
// second a terminal's command introducer, and DEL) is shown escaped, the same by the study that
// writes its file and by the listing of the model's fields, which holds none of those characters.
TEST_F(DamToolStudiesTest, AStoredNameOfControlCharactersShowsEscapedInTheStudyAndTheListing)
{
    TParametres study = MonteCarloModel(20);
    study.Statistiques.FichierInput = "Stat\xC2\x81\xC2\x9D\x7Fic.in";
    study.Statistiques.FichierOutput = "\x7F\xC2\x9D.out";
    Save("study.dam", study);
    ASSERT_NE(ReadBytes(Folder / "study.dam").find("\x0CStat\x81\x9D\x7Fic.in"), std::string::npos);   // as stored
    ASSERT_EQ(Run("montecarlo", "study.dam", "out"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "Stat\\u0081\\u009D\\x7Fic.in\nPDF_CDF.in\nPDF_CDF.out\n\\x7F\\u009D.out\n");
    ASSERT_EQ(Dump("study.dam"), 0);
    const std::string listing = ReadBytes(Folder / "stdout.txt");
    for (const char* line : {"\nStatistiques.FichierInput = \"Stat\\u0081\\u009D\\x7Fic.in\"\n",
                             "\nStatistiques.FichierOutput = \"\\x7F\\u009D.out\"\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    for (const char* raw : {"\x7F", "\xC2\x81", "\xC2\x9D"}) EXPECT_EQ(listing.find(raw), std::string::npos);
}

// A checked name whose last part names no file fails with a message naming the row, before any
// step of the study; the name shows as the row's field shows it, a backslash doubled.
TEST_F(DamToolStudiesTest, AStoredNameWithoutAFileNameFails)
{
    const struct {
        const char *Stored, *Shown;
    } cases[] = {{"", ""}, {".", "."}, {"..", ".."}, {"results/", "results/"}, {"..\\", "..\\\\"}, {"C:\\x\\..", "C:\\\\x\\\\.."}};
    for (const auto& [stored, shown] : cases) {
        TParametres steps = IncrementalModel();
        steps.IncrementLoad.FichierOutput = stored;
        Save("steps.dam", steps);
        EXPECT_EQ(Run("incremental", "steps.dam", "out"), 1) << stored;
        const std::string name = *stored ? "its file name \"" + std::string(shown) + "\" names no file"
                                         : std::string("its file name is empty");
        EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), "Incremental load analysis not run: the output option \"Save "
                                                    "Analysis in File:\" is checked but " + name + ".\n");
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "") << stored;
        EXPECT_EQ(WrittenFiles(), std::set<std::string>{"steps.dam"}) << stored;
    }
}

// Two checked names that would be one file in the output folder fail before any simulation,
// naming the rows: the same last part in two folders, one name four times, a name and the same
// name from the current folder.
TEST_F(DamToolStudiesTest, TwoStoredNamesForOneFileFail)
{
    const struct {
        const char* Input;
        const char* InputDensities;
        const char* OutputDensities;
        const char* Results;
        const char* OtherRows;
    } cases[] = {{"first/Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "second\\Statistic.in",
                  " and \"Save output Parameter in File:\" both"},
                 {"same.txt", "same.txt", "same.txt", "same.txt",
                  ", \"Save Input PDF/CDF in File:\", \"Save output CDF/PDF in File:\" and \"Save output Parameter in "
                  "File:\" all"},
                 {"same.txt", "PDF_CDF.in", "PDF_CDF.out", "./same.txt", " and \"Save output Parameter in File:\" both"}};
    for (const auto& c : cases) {
        TParametres model = MonteCarloModel(50);
        TStatistiques& st = model.Statistiques;
        st.FichierInput = c.Input;
        st.FichierInCDF = c.InputDensities;
        st.FichierOutCDF = c.OutputDensities;
        st.FichierOutput = c.Results;
        Save("same.dam", model);
        EXPECT_EQ(Run("montecarlo", "same.dam", "out"), 1) << c.Results;
        EXPECT_EQ(ReadBytes(Folder / "stderr.txt"),
                  "Probabilistic analysis not run: the output options \"Save Input Parameter in File:\"" +
                      std::string(c.OtherRows) + " name the file " + Folder / "out" + "/" +
                      StudyFileLastPart(c.Input).ToUtf8() + ".\n");
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "") << c.Results;
        EXPECT_EQ(WrittenFiles(), std::set<std::string>{"same.dam"}) << c.Results;
    }
}

// A study refused for several reasons names every one in one message: an empty name, and two
// rows naming one file.
TEST_F(DamToolStudiesTest, EveryReasonAStudyIsRefusedForIsNamedInOneMessage)
{
    TParametres model = MonteCarloModel(50);
    TStatistiques& st = model.Statistiques;
    st.FichierInput = "";
    st.FichierInCDF = "same.txt";
    st.FichierOutCDF = "same.txt";
    Save("reasons.dam", model);
    EXPECT_EQ(Run("montecarlo", "reasons.dam", "out"), 1);
    EXPECT_EQ(ReadBytes(Folder / "stderr.txt"),
              "Probabilistic analysis not run: the output option \"Save Input Parameter in File:\" is checked but its "
              "file name is empty; the output options \"Save Input PDF/CDF in File:\" and \"Save output CDF/PDF in "
              "File:\" both name the file " + Folder / "out/same.txt.\n");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "");
    EXPECT_EQ(WrittenFiles(), std::set<std::string>{"reasons.dam"});
}

// The received models of the tests' data (the sample with its studies asking for files): one
// whose names lead up one and two folders, to an absolute name and beside it writes each file
// into the output folder only; one with a name given twice and a checked row without a name has
// both studies refused, naming the rows, and writes nothing.
TEST_F(DamToolStudiesTest, ReceivedModelsWriteIntoTheOutputFolderOrNothing)
{
    for (const char* name : {"study-files-received.dam", "study-files-refused.dam"})
        std::filesystem::copy_file(std::string(ANALYSIS_TEST_DATA) + "/" + name, Folder / name);
    EXPECT_EQ(Run("montecarlo", "study-files-received.dam", "mc"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "escape.txt\ndorvane-received-absolute.txt\nmc.out\nresults.out\n");
    EXPECT_EQ(Run("incremental", "study-files-received.dam", "inc"), 0) << ReadBytes(Folder / "stderr.txt");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "escape-inc.txt\n");

    EXPECT_EQ(Run("montecarlo", "study-files-refused.dam", "refused"), 1);
    EXPECT_EQ(ReadBytes(Folder / "stderr.txt"),
              "Probabilistic analysis not run: the output options \"Save Input Parameter in File:\" and \"Save output "
              "Parameter in File:\" both name the file " + Folder / "refused/same.txt.\n");
    EXPECT_EQ(Run("incremental", "study-files-refused.dam", "refused"), 1);
    EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), "Incremental load analysis not run: the output option \"Save Analysis "
                                                "in File:\" is checked but its file name is empty.\n");
    EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "");
    EXPECT_EQ(WrittenFiles(),
              (std::set<std::string>{"study-files-received.dam", "study-files-refused.dam", "mc/escape.txt",
                                     "mc/dorvane-received-absolute.txt", "mc/mc.out", "mc/results.out",
                                     "inc/escape-inc.txt"}));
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
