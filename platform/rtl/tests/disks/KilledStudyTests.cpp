// A study's run of four files killed as it wrote them, on small ext4 disks with birth times and
// without (inodes of 128 bytes: times of last change in whole seconds, the inode's generation the
// only proof of a file), in a group folder where two users of one group work: the next open leaves
// every file of the previous run at its own name or in a plain copy it names, and the run whole, of
// the previous files or of the new ones, or names each file of the other.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

namespace {

const char* const Names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
constexpr uid_t User = TTestUsers::Ben, Colleague = TTestUsers::Ana;

// The previous and new contents of the four files: each new one of another size but "PDF_CDF.in",
// whose size never tells the runs apart.
struct TRun {
    std::vector<std::string> Previous, New;
};
TRun TwoRuns()
{
    TRun run;
    for (size_t i = 0; i < std::size(Names); ++i) {
        run.Previous.push_back(TaggedBytes(std::string("previous ") + Names[i], 3000 + 500 * i));
        run.New.push_back(TaggedBytes(std::string("new ") + Names[i], i == 1 ? 3500 : 2000 + 700 * i));
    }
    return run;
}

// Which run's content the file at the name holds: "previous", "new", or "other".
std::string Held(const std::string& file, const TRun& run, size_t i)
{
    const std::string held = ReadAllBytes(file);
    return held == run.Previous[i] ? "previous" : held == run.New[i] ? "new" : "other";
}

// A folder of the disk where the group Dams works: the superuser's, 2775.
std::string GroupFolder(const MountedFolder& disk)
{
    const std::string folder = disk.Path() + "/group";
    ::mkdir(folder.c_str(), 0775);
    EXPECT_EQ(::chown(folder.c_str(), 0, TTestUsers::Dams), 0);
    ::chmod(folder.c_str(), 02775);
    return folder;
}

// The previous run in the folder, every file of `owner` with `mode`.
void WritePrevious(const std::string& folder, const TRun& run, uid_t owner, mode_t mode)
{
    for (const std::string& name : NamesIn(folder)) std::filesystem::remove_all(folder + "/" + name);
    for (size_t i = 0; i < std::size(Names); ++i) {
        const std::string file = folder + "/" + Names[i];
        WriteAllBytes(file, run.Previous[i]);
        EXPECT_EQ(::chown(file.c_str(), owner, TTestUsers::Dams), 0);
        ::chmod(file.c_str(), mode);
    }
}

// The new run written over it by the user, as a study writes its files, killed at the first file
// call that `kill` takes (its name, and how many calls came before): true where it was killed,
// false where it ended first.
using TKillAt = bool (*)(const char* call, int before);
bool StudyKilled(const std::string& folder, const TRun& run, TKillAt kill)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t dams = TTestUsers::Dams;
        if (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::Dams) != 0 || ::setuid(User) != 0) ::_exit(1);
        static TKillAt killAt;
        static int calls;
        killAt = kill;
        calls = 0;
        SetFileCallCheck([](const char* call, size_t*) {
            if (killAt(call, calls++)) ::kill(::getpid(), SIGKILL);
            return 0;
        });
        std::vector<std::unique_ptr<TFileReplacement>> files;
        std::vector<TFileReplacement*> set;
        for (size_t i = 0; i < std::size(Names); ++i) {
            set.push_back(files.emplace_back(std::make_unique<TFileReplacement>(String(folder + "/" + Names[i]))).get());
            set.back()->Write(run.New[i]);
        }
        ::_exit(CommitTogether(set) == -1 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the study failed";
    return false;
}

// What the user's next open of a model in the folder tells, a sentence a line.
std::string Opened(const std::string& folder)
{
    return Told(User, [&] { RecoverRollbacks(String(folder + "/study.dam")); });
}

}  // namespace

// The user's study over his previous run, and his study over a colleague's run (which it writes in
// place, the files not his to replace), killed at each of its file calls in turn: the next open
// leaves the four files all of the previous run or all of the new one, each of its owner and
// permissions, nothing else in the folder, and never says a file changed.
TEST(KilledStudy, KilledAtAnyFileCallEachRunIsLeftWhole)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const TRun run = TwoRuns();
    for (const int inodes : {128, 256}) {
        const MountedFolder disk = SmallExt4(inodes);
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk);
        for (const bool colleagues : {false, true}) {
            const uid_t owner = colleagues ? Colleague : User;
            const mode_t mode = colleagues ? 0664 : 0644;
            std::vector<std::string> faults;
            int killed = 0;
            for (int nth = 0;; ++nth) {
                WritePrevious(folder, run, owner, mode);
                static int at;
                at = nth;
                if (!StudyKilled(folder, run, [](const char*, int before) { return before == at; })) break;
                ++killed;
                const std::string told = Opened(folder);
                bool allPrevious = true, allNew = true, kept = true;
                for (size_t i = 0; i < std::size(Names); ++i) {
                    const std::string file = folder + "/" + Names[i];
                    allPrevious = allPrevious && Held(file, run, i) == "previous";
                    allNew = allNew && Held(file, run, i) == "new";
                    struct stat st {};
                    kept = kept && ::stat(file.c_str(), &st) == 0 && st.st_uid == owner && (st.st_mode & 07777) == mode;
                }
                const std::set<std::string> names(std::begin(Names), std::end(Names));
                if (!(allPrevious || allNew) || !kept || NamesIn(folder) != names || told.find("changed") != std::string::npos ||
                    told.find("kept") != std::string::npos)
                    faults.push_back("killed at call " + std::to_string(nth) + (allPrevious || allNew ? "" : ", the run mixed") +
                                     (kept ? "" : ", an owner or permissions changed") + ": " + told);
            }
            EXPECT_GT(killed, 20) << inodes << ", " << colleagues;
            EXPECT_TRUE(faults.empty()) << "inodes of " << inodes << (colleagues ? ", a colleague's run" : ", his own run") << ": "
                                        << faults.size() << " of " << killed << "\n" << faults.front();
        }
    }
}

// The user's study over his previous run killed as it renamed its last file: three files hold the
// new run, "Statistic.out" the previous one. Then a file is written at "Statistic.out": a
// colleague's that replaces it, the user's own that replaces it, his own moved over it, or the
// previous file rewritten in place. The next open puts the three files back, leaves the file at
// "Statistic.out" as it is, and keeps what the save set aside of it in a plain copy it names (the
// file rewritten in place is itself the previous one): every previous file is at its name or in
// that copy, and nothing of the new run is left.
TEST(KilledStudy, KilledBeforeItsLastPlaceNoPreviousFileIsLostWhateverTakesThatName)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const TRun run = TwoRuns();
    enum TTaker { ColleaguesFile, UsersFile, UsersFileMoved, RewrittenInPlace };
    for (const int inodes : {128, 256}) {
        const MountedFolder disk = SmallExt4(inodes);
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk), out = folder + "/Statistic.out", kept = folder + "/Statistic.previous.out";
        for (const TTaker taker : {ColleaguesFile, UsersFile, UsersFileMoved, RewrittenInPlace}) {
            const std::string context = "inodes of " + std::to_string(inodes) + ", taker " + std::to_string(taker);
            WritePrevious(folder, run, User, 0644);
            static std::string third, thirdNew;
            third = folder + "/" + Names[2];
            thirdNew = run.New[2];
            const bool killed =
                StudyKilled(folder, run, [](const char* call, int) { return std::strcmp(call, "rename") == 0 && ReadAllBytes(third) == thirdNew; });
            ASSERT_TRUE(killed) << context;
            ASSERT_EQ(Held(out, run, 3), "previous") << context;
            const std::string taken = TaggedBytes("taken", 1234);
            const uid_t by = taker == ColleaguesFile ? Colleague : User;
            ASSERT_EQ(RunAsUser(by, TTestUsers::Dams, {TTestUsers::Dams}, [&] {
                          if (taker == RewrittenInPlace) {
                              WriteAllBytes(out, taken);
                          } else if (taker == UsersFileMoved) {
                              WriteAllBytes(folder + "/draft", taken);
                              if (::rename((folder + "/draft").c_str(), out.c_str()) != 0) return 1;
                          } else {
                              ::unlink(out.c_str());
                              ::umask(taker == ColleaguesFile ? 0 : 022);
                              WriteAllBytes(out, taken);
                          }
                          return 0;
                      }),
                      0)
                << context;
            const std::string told = Opened(folder);
            std::string expected;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(Held(folder + "/" + Names[i], run, i), "previous") << context << ", " << Names[i];
                expected += "The file " + folder + "/" + Names[i] + " was put back as it was before a save that did not finish.\n";
            }
            struct stat st {};
            EXPECT_TRUE(ReadAllBytes(out) == taken && ::stat(out.c_str(), &st) == 0 && st.st_uid == by) << context;
            std::set<std::string> names(std::begin(Names), std::end(Names));
            if (taker != RewrittenInPlace) {
                EXPECT_EQ(Held(kept, run, 3), "previous") << context;
                names.insert("Statistic.previous.out");
                expected += "The file " + out + " has changed since a save that did not finish: its previous content is kept in " + kept + ".\n";
            }
            EXPECT_EQ(NamesIn(folder), names) << context;
            EXPECT_EQ(told, expected) << context;
        }
    }
}
