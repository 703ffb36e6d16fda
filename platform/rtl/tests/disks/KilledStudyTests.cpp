// A study's run of four files, and a model, killed as they were written, on small ext4 disks with
// birth times and without (inodes of 128 bytes: times of last change in whole seconds, the inode's
// generation the only proof of a file), in a group folder where two users of one group work: the
// next open leaves every file of the previous run at its own name or in a plain copy it names, and
// the run whole, of the previous files or of the new ones, or names each file of the other; where
// the folder is read-only, it names what of the save it cannot remove.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

namespace {

const char* const Names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
constexpr uid_t User = TTestUsers::Ben, Colleague = TTestUsers::Ana;

// The files a save writes, and their previous and new contents: the four files of a study, each new
// one of another size but "PDF_CDF.in", whose size never tells the runs apart; or a model.
struct TRun {
    std::vector<std::string> Names, Previous, New;
};
TRun TwoRuns()
{
    TRun run;
    for (size_t i = 0; i < std::size(Names); ++i) {
        run.Names.push_back(Names[i]);
        run.Previous.push_back(TaggedBytes(std::string("previous ") + Names[i], 3000 + 500 * i));
        run.New.push_back(TaggedBytes(std::string("new ") + Names[i], i == 1 ? 3500 : 2000 + 700 * i));
    }
    return run;
}
TRun TwoModels() { return {{"m.dam"}, {TaggedBytes("previous model", 3000)}, {TaggedBytes("new model", 4200)}}; }

// Which run's content the file at the name holds: "previous", "new", or "other".
std::string Held(const std::string& file, const TRun& run, size_t i)
{
    const std::string held = ReadAllBytes(file);
    return held == run.Previous[i] ? "previous" : held == run.New[i] ? "new" : "other";
}

// Whether the files of the run, but the one at `skipped`, all hold its previous content or all
// its new one, and keep their owner and permissions.
struct TRunState {
    bool AllPrevious = true, AllNew = true, Kept = true;
    bool OneRun() const { return AllPrevious || AllNew; }
};
TRunState StateOf(const std::string& folder, const TRun& run, uid_t owner, mode_t mode, size_t skipped = SIZE_MAX)
{
    TRunState state;
    for (size_t i = 0; i < run.Names.size(); ++i) {
        if (i == skipped) continue;
        const std::string file = folder + "/" + run.Names[i];
        state.AllPrevious = state.AllPrevious && Held(file, run, i) == "previous";
        state.AllNew = state.AllNew && Held(file, run, i) == "new";
        struct stat st {};
        state.Kept = state.Kept && ::stat(file.c_str(), &st) == 0 && st.st_uid == owner && (st.st_mode & 07777) == mode;
    }
    return state;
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
    for (size_t i = 0; i < run.Names.size(); ++i) {
        const std::string file = folder + "/" + run.Names[i];
        WriteAllBytes(file, run.Previous[i]);
        EXPECT_EQ(::chown(file.c_str(), owner, TTestUsers::Dams), 0);
        ::chmod(file.c_str(), mode);
    }
}

// The new run written over it by the user, as a study writes its files (a model as a model is
// saved), killed where `kill` takes a call (SaveKilled).
bool StudyKilled(const std::string& folder, const TRun& run, TKillAt kill) { return SaveKilled(User, folder, run.Names, run.New, kill); }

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
    const UsersDataFolder data(User);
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
                const TRunState state = StateOf(folder, run, owner, mode);
                const std::set<std::string> names(std::begin(Names), std::end(Names));
                if (!state.OneRun() || !state.Kept || NamesIn(folder) != names || told.find("changed") != std::string::npos ||
                    told.find("kept") != std::string::npos)
                    faults.push_back("killed at call " + std::to_string(nth) + (state.OneRun() ? "" : ", the run mixed") +
                                     (state.Kept ? "" : ", an owner or permissions changed") + ": " + told);
            }
            EXPECT_GT(killed, 20) << inodes << ", " << colleagues;
            EXPECT_TRUE(faults.empty()) << "inodes of " << inodes << (colleagues ? ", a colleague's run" : ", his own run") << ": "
                                        << faults.size() << " of " << killed << "\n" << faults.front();
        }
    }
}

// On a file system in user space (bindfs over a folder of the test's: it names no file unnamed,
// renames only by replacing, takes no room past a file's end, keeps neither birth times nor
// generations, and gives a file's count of names late), in a group's drop folder the user may write
// but not list (2733), his study over a colleague's run and his save of a colleague's model, both
// written in place, killed at each of their file calls in turn. His next open of his model (of the
// colleague's model, for its save) leaves each previous file at its name or in a plain copy it names
// (nothing proves a file the save's there: one holding the new content is left as it is), each of
// its owner and permissions, nothing of the save but the hidden new files nobody holds (which no
// open can find to remove where the folder cannot be listed), and never says a file changed.
TEST(KilledStudy, OnAFileSystemInUserSpaceInAFolderThatCannotBeListedNoPreviousFileIsLost)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    const MountedFolder disk("bindfs -o allow_other \"$2\" \"$1\"");
    if (disk.Path().empty()) GTEST_SKIP() << "no folder could be mounted through bindfs here";
    const std::string folder = GroupFolder(disk);
    ::chmod(folder.c_str(), 02733);
    for (const TRun& run : {TwoRuns(), TwoModels()}) {
        std::vector<std::string> faults;
        int killed = 0;
        for (int nth = 0;; ++nth) {
            WritePrevious(folder, run, Colleague, 0664);
            static int at;
            at = nth;
            if (!StudyKilled(folder, run, [](const char*, int before) { return before == at; })) break;
            ++killed;
            const std::string opened = run.Names.size() == 1 ? run.Names.front() : "study.dam";
            const std::string told = Told(User, [&] { RecoverRollbacks(String(folder + "/" + opened)); });
            const TRunState state = StateOf(folder, run, Colleague, 0664);
            std::string fault;
            std::set<std::string> named;
            for (size_t i = 0; i < run.Names.size(); ++i) {
                const std::filesystem::path name(run.Names[i]);
                const std::string kept = name.stem().string() + ".previous" + name.extension().string();
                const bool keeps = told.find("is kept in " + folder + "/" + kept + ".") != std::string::npos;
                if (keeps) named.insert(kept);
                if (!state.AllNew && Held(folder + "/" + run.Names[i], run, i) != "previous" &&
                    !(keeps && ReadAllBytes(folder + "/" + kept) == run.Previous[i]))
                    fault += ", the previous " + run.Names[i] + " lost";
            }
            for (const std::string& name : NamesIn(folder))
                if (!IsNewFileName(name) && !named.count(name) && std::find(run.Names.begin(), run.Names.end(), name) == run.Names.end())
                    fault += ", " + name + " left";
            if (!state.Kept) fault += ", an owner or permissions changed";
            if (told.find("changed") != std::string::npos) fault += ", a change told";
            if (!fault.empty()) faults.push_back("killed at call " + std::to_string(nth) + fault + ": " + told);
        }
        EXPECT_GT(killed, 10) << run.Names.front();
        EXPECT_TRUE(faults.empty()) << run.Names.front() << ": " << faults.size() << " of " << killed << "\n" << (faults.empty() ? "" : faults.front());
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
    const UsersDataFolder data(User);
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

namespace {

// What the colleague puts at a name of his: a symbolic link to a file of his beside ("beside", which
// the user may write), a folder, a pipe, a socket, or a file only he may read.
enum TKind { ALink, AFolder, APipe, ASocket, AnUnreadableFile };
const char* const KindNames[] = {"a symbolic link", "a folder", "a pipe", "a socket", "a file only he may read"};

// The colleague's file of that kind at the name, in place of his file there.
void PutAnotherKind(const std::string& file, TKind kind)
{
    const int made = RunAsUser(Colleague, TTestUsers::Dams, {TTestUsers::Dams}, [&] {
        ::umask(0);
        if (::unlink(file.c_str()) != 0) return 1;
        if (kind == ALink) {
            WriteAllBytes(FolderOf(file) + "/beside", "the colleague's own");
            return ::symlink("beside", file.c_str());
        }
        if (kind == AFolder) return ::mkdir(file.c_str(), 0775);
        if (kind == APipe) return ::mkfifo(file.c_str(), 0664);
        if (kind == ASocket) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
            const int made = ::socket(AF_UNIX, SOCK_STREAM, 0);
            return made >= 0 && ::bind(made, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : 1;
        }
        ::umask(077);
        WriteAllBytes(file, "the colleague's own");
        return 0;
    });
    EXPECT_EQ(made, 0) << file << ", " << KindNames[kind];
}

// What stands at the name, never read through a link or from a pipe: its kind, owner and
// permissions, and a link's target or a file's bytes.
std::string KindAt(const std::string& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "nothing";
    std::string what = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode & 07777) + " ";
    if (S_ISLNK(st.st_mode)) return what + "link to " + std::filesystem::read_symlink(file).string();
    if (S_ISDIR(st.st_mode)) return what + "folder";
    if (S_ISFIFO(st.st_mode)) return what + "pipe";
    if (S_ISSOCK(st.st_mode)) return what + "socket";
    return what + "file " + ReadAllBytes(file);
}

}  // namespace

// The user's study over a colleague's run, and his save of a colleague's model, both written in
// place (the files are not his to replace), killed at each of their file calls in turn. The
// colleague then puts at one of his names (the study's each in turn) another kind of file: a
// symbolic link to a file of his beside, a folder, a pipe, a socket or a file only he may read, each
// in turn (at the model's name each where its save had kept its previous content). The user's next open never waits on it and
// leaves it as it is, and the file beside too; where the save had kept the previous content of
// that name, it keeps it in a plain copy of the user's and names it; it leaves the other files all
// of one run, of their owner and permissions, saying only which it put back; and nothing of the
// save is left.
TEST(KilledStudy, AFileOfAnotherKindAtANameIsLeftAsItIsAndNamed)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    for (const int inodes : {128, 256}) {
        const MountedFolder disk = SmallExt4(inodes);
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk);
        for (const TRun& run : {TwoRuns(), TwoModels()}) {
            std::vector<std::string> faults;
            int killed = 0;
            for (int nth = 0;; ++nth) {
                const size_t taken = nth % run.Names.size();
                const std::string file = folder + "/" + run.Names[taken], beside = folder + "/beside";
                const std::filesystem::path name(run.Names[taken]);
                const std::string kept = folder + "/" + name.stem().string() + ".previous" + name.extension().string();
                // At the model's name each kind in turn where the save had kept its previous content.
                const int kinds = run.Names.size() == 1 ? 5 : 1;
                bool ended = false;
                for (int k = 0; k < kinds; ++k) {
                    const TKind kind = TKind((nth + k) % 5);
                    WritePrevious(folder, run, Colleague, 0664);
                    static int at;
                    at = nth;
                    if (!StudyKilled(folder, run, [](const char*, int before) { return before == at; })) {
                        ended = true;
                        break;
                    }
                    ++killed;
                    const bool previousKept = std::filesystem::exists(folder + "/" + RollbackFor(file));
                    struct stat before {}, after {};
                    ::stat(file.c_str(), &before);
                    PutAnotherKind(file, kind);
                    ::lstat(file.c_str(), &after);
                    const std::string left = KindAt(file);
                    const std::string told = Opened(folder);
                    // The sentences about the name taken, and those about the other files.
                    std::string ofTaken, ofOthers;
                    std::istringstream lines(told);
                    for (std::string line; std::getline(lines, line);)
                        (line.starts_with("The file " + file + " ") ? ofTaken : ofOthers) += line + "\n";
                    const bool changed = kind == AnUnreadableFile && inodes == 128 && after.st_ino == before.st_ino;
                    const std::string expected =
                        "The file " + file +
                        (changed ? " has changed since a save that did not finish" : " was removed or replaced since a save of it did not finish") +
                        ": its previous content is kept in " + kept + ".\n";
                    std::set<std::string> names(run.Names.begin(), run.Names.end());
                    if (kind == ALink) names.insert("beside");
                    if (previousKept) names.insert(std::filesystem::path(kept).filename().string());
                    const TRunState others = StateOf(folder, run, Colleague, 0664, taken);
                    struct stat copy {};
                    std::string fault;
                    if (KindAt(file) != left) fault += ", the colleague's file changed";
                    if (kind == ALink && ReadAllBytes(beside) != "the colleague's own") fault += ", the file beside written through the link";
                    if (previousKept && (ReadAllBytes(kept) != run.Previous[taken] || ::stat(kept.c_str(), &copy) != 0 || copy.st_uid != User))
                        fault += ", the previous content not kept";
                    if (previousKept ? ofTaken != expected
                                     : !ofTaken.empty() && ofTaken != "The file " + file + " has changed since a save that did not finish: it was left as it is.\n")
                        fault += ", not named so";
                    if (!others.OneRun() || !others.Kept) fault += ", the other files not of one run, or changed";
                    if (ofOthers.find("changed") != std::string::npos || ofOthers.find("kept") != std::string::npos) fault += ", another file named";
                    if (NamesIn(folder) != names) fault += ", names left";
                    if (!fault.empty())
                        faults.push_back(run.Names[taken] + ", " + KindNames[kind] + ", killed at call " + std::to_string(nth) + fault + ": " + told);
                    if (!previousKept) break;
                }
                if (ended) break;
            }
            EXPECT_GT(killed, 20) << inodes << ", " << run.Names.size();
            EXPECT_TRUE(faults.empty()) << "inodes of " << inodes << ", " << run.Names.size() << " files: " << faults.size() << " of " << killed << "\n"
                                        << (faults.empty() ? "" : faults.front());
        }
    }
}

// The user's study over his previous run killed with only its set file left (every file in its
// place, what it kept of the previous run let go); then his colleague removes one of its files and
// puts at its name a symbolic link to a file of his, or a file only he may read: each takes a freed
// inode, on ext4 the lowest (that of the first previous file let go), of the first file of the run
// in turn too. The user's next open names that file, on ext4 without birth times as with them, and
// says nothing of the other files, rightly new, which it leaves as they are.
TEST(KilledStudy, AFileOfAnotherKindAtAFreedInodeOfAFinishedStudyIsNamed)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    const TRun run = TwoRuns();
    for (const int inodes : {128, 256}) {
        const MountedFolder disk = SmallExt4(inodes);
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk);
        for (size_t taken = 0; taken < run.Names.size(); ++taken) {
            for (const TKind kind : {ALink, AnUnreadableFile}) {
                const std::string context = "inodes of " + std::to_string(inodes) + ", " + KindNames[kind] + " at " + run.Names[taken];
                WritePrevious(folder, run, User, 0644);
                static std::string at;
                at = folder;
                ASSERT_TRUE(StudyKilled(folder, run, [](const char* call, int) {
                    const std::set<std::string> names = NamesIn(at);
                    return std::strcmp(call, "unlink") == 0 &&
                           std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".dorvane-aside-"); });
                })) << context;
                ASSERT_TRUE(StateOf(folder, run, User, 0644).AllNew) << context;
                const std::string file = folder + "/" + run.Names[taken];
                PutAnotherKind(file, kind);
                const std::string left = KindAt(file), told = Opened(folder);
                EXPECT_TRUE(told == "The file " + file + " has changed since a save that did not finish: it was left as it is.\n" ||
                            told == "The file " + file + " was left as it is since a save of it did not finish, as its disk cannot tell it from a file "
                                    "that took its place.\n")
                    << context << ": " << told;
                EXPECT_EQ(KindAt(file), left) << context;
                const TRunState others = StateOf(folder, run, User, 0644, taken);
                EXPECT_TRUE(others.AllNew && others.Kept) << context;
                std::set<std::string> names(std::begin(Names), std::end(Names));
                if (kind == ALink) names.insert("beside");
                EXPECT_EQ(NamesIn(folder), names) << context;
            }
        }
    }
}

namespace {

// What a save keeps in the folder until its next open deals with it: set, rollback and aside files.
std::set<std::string> RecordsIn(const std::string& folder)
{
    std::set<std::string> records;
    for (const std::string& name : NamesIn(folder))
        for (const char* prefix : {".dorvane-set-", ".dorvane-rollback-", ".dorvane-aside-"})
            if (name.starts_with(prefix)) records.insert(name);
    return records;
}

// The folder made read-only for the user (by its mode, or by mounting its disk read-only), or made
// writable again.
void MakeReadOnly(const std::string& disk, const std::string& folder, bool remount, bool readOnly)
{
    if (remount)
        EXPECT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr), 0) << std::strerror(errno);
    else
        EXPECT_EQ(::chmod(folder.c_str(), readOnly ? 02555 : 02775), 0);
}

}  // namespace

// The user's study over his previous run, and over a colleague's run (written in place), killed at
// each of its file calls in turn; then he may no longer change the folder: over his run it is made
// read-only for him, over the colleague's its disk is mounted read-only. His next open, twice in a
// program's run, leaves no record of the save without a word, and names each it could not remove
// once. Once the folder may be changed again, his next open leaves the run whole and nothing of
// the save.
TEST(KilledStudy, WhatAReadOnlyFolderKeepsIsNamedOnceARun)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    const TRun run = TwoRuns();
    const MountedFolder disk = SmallExt4(256);
    if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
    const std::string folder = GroupFolder(disk);
    for (const auto& [remount, colleagues] : {std::pair{false, false}, {true, true}}) {
        const uid_t owner = colleagues ? Colleague : User;
        const mode_t mode = colleagues ? 0664 : 0644;
        std::vector<std::string> faults;
        int killed = 0, recordsLeft = 0;
        for (int nth = 0;; ++nth) {
            WritePrevious(folder, run, owner, mode);
            static int at;
            at = nth;
            if (!StudyKilled(folder, run, [](const char*, int before) { return before == at; })) break;
            ++killed;
            MakeReadOnly(disk.Path(), folder, remount, true);
            const std::string first = Told(User, [&] {
                RecoverRollbacks(String(folder + "/study.dam"));
                RecoverRollbacks(String(folder + "/study.dam"));
            });
            const std::set<std::string> records = RecordsIn(folder);
            MakeReadOnly(disk.Path(), folder, remount, false);
            recordsLeft += !records.empty();
            std::string fault;
            if (!records.empty() && first.empty()) fault += ", records left without a word";
            std::istringstream lines(first);
            std::set<std::string> seen;
            for (std::string line; std::getline(lines, line);)
                if (line.find("could not be removed") != std::string::npos && !seen.insert(line).second) fault += ", said twice in a run";
            const std::string told = Opened(folder);
            const TRunState state = StateOf(folder, run, owner, mode);
            if (!state.OneRun()) fault += ", the run mixed";
            if (!state.Kept) fault += ", an owner or permissions changed";
            if (NamesIn(folder) != std::set<std::string>(std::begin(Names), std::end(Names))) fault += ", names left";
            if (!fault.empty())
                faults.push_back("killed at call " + std::to_string(nth) + fault + ": " + first + "| writable: " + told);
        }
        EXPECT_GT(recordsLeft, 10) << remount << ", " << colleagues;
        EXPECT_TRUE(faults.empty()) << (remount ? "mounted read-only" : "read-only for him") << (colleagues ? ", a colleague's run" : ", his own run")
                                    << ": " << faults.size() << " of " << killed << "\n"
                                    << (faults.empty() ? "" : faults.front());
    }
}

namespace {

// What the folder holds, each name with its owner, permissions and bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> held;
    for (const std::string& name : NamesIn(folder)) {
        struct stat st {};
        ::lstat((folder + "/" + name).c_str(), &st);
        held[name] = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode & 07777) + " " + ReadAllBytes(folder + "/" + name);
    }
    return held;
}

// Where a study of the run in the folder is killed: once its first two files hold their new
// content, the others as they were; or as it lets go what it kept of the previous run, every file
// holding its new content.
struct TStudyKills {
    static inline std::string Folder;
    static inline const TRun* Run = nullptr;
    static bool Holding(size_t files)
    {
        for (size_t i = 0; i < files; ++i)
            if (ReadAllBytes(Folder + "/" + Run->Names[i]) != Run->New[i]) return false;
        return true;
    }
    static bool AfterTwoFiles(const char*, int) { return Holding(2); }
    static bool LettingGo(const char* call, int) { return std::strcmp(call, "unlink") == 0 && Holding(Run->Names.size()); }
};

// The user's next open of a model in the folder, in a run of the program of its own, with the
// file call numbered `nth` (from 0) of those named `call` (of any name where null) failing with
// `error`, then, where `again`, a second open in the same run: what they told, a sentence a line.
// `failed` tells whether the opens came to that call.
std::string OpenedFailing(const std::string& folder, const char* call, int nth, int error, bool again, bool& failed)
{
    static const char* failing;
    static int calls, at, with;
    failing = call;
    calls = 0;
    at = nth;
    with = error;
    int ended = 0;
    const std::string told = Told(User, [&] {
        SetFileCallCheck([](const char* name, size_t*) { return (failing && std::strcmp(name, failing) != 0) || calls++ != at ? 0 : with; });
        RecoverRollbacks(String(folder + "/study.dam"));
        if (again) RecoverRollbacks(String(folder + "/study.dam"));
        ::_exit(calls > at ? 0 : 3);
    }, ended);
    failed = ended == 0;
    return told;
}

// The lines said more than once.
std::string SaidTwice(const std::string& told)
{
    std::set<std::string> seen;
    std::string twice;
    std::istringstream lines(told);
    for (std::string line; std::getline(lines, line);)
        if (!seen.insert(line).second) twice += line + "\n";
    return twice;
}

}  // namespace

// The user's study over a colleague's run (written in place) killed by a power cut once it had
// written two of its files, then his next open with one of its opens or locks failing with an
// input/output error (as a failing disk or a network mount gives), each in turn: the open of the
// set file, its lock, the opens of the rollback files and of the files, the files' locks, and the
// opens it makes as it puts files back. Where it has not read what the save left, that open lets
// nothing go: every file and record is left as it is, and it names what it could not read with the
// system's reason. The open after it, in a run of its own, puts the colleague's two files back (what
// the failing one did not) and leaves his run whole, nothing of the save left.
TEST(KilledStudy, AnOpenThatCannotReadARecordLetsNothingGo)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    const TRun run = TwoRuns();
    for (const int inodes : {128, 256}) {
        const MountedFolder disk = SmallExt4(inodes);
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk), set = folder + "/.dorvane-set-" + std::to_string(User);
        const std::string putBack = "The file " + folder + "/" + Names[0] + " was put back as it was before a save that did not finish.\n" +
                                    "The file " + folder + "/" + Names[1] + " was put back as it was before a save that did not finish.\n";
        for (const char* call : {"open", "flock"}) {
            int failures = 0, unread = 0;
            for (int nth = 0;; ++nth) {
                const std::string context = "inodes of " + std::to_string(inodes) + ", the " + call + " numbered " + std::to_string(nth);
                WritePrevious(folder, run, Colleague, 0664);
                TStudyKills::Folder = folder;
                TStudyKills::Run = &run;
                ASSERT_TRUE(StudyKilled(folder, run, TStudyKills::AfterTwoFiles)) << context;
                const std::map<std::string, std::string> left = Snapshot(folder);
                bool failed = false;
                const std::string told = OpenedFailing(folder, call, nth, EIO, false, failed);
                if (!failed) break;
                ++failures;
                // Until the open has read what the save left, it acts on nothing; past that, what it
                // could not finish is left to the next.
                const bool asLeft = Snapshot(folder) == left;
                unread += asLeft;
                if (asLeft) {
                    EXPECT_NE(told.find(" could not be read (Input/output error).\n"), std::string::npos) << context << ": " << told;
                }
                if (nth == 0) {
                    // The set file named, then each record it may bind.
                    EXPECT_TRUE(told.starts_with("The files of " + folder + " may be damaged: a save of them did not finish, and the list of what it "
                                                 "kept in " + set + " could not be read (Input/output error).\n"))
                        << context << ": " << told;
                    for (const std::string& name : NamesIn(folder))
                        if (name.starts_with(".dorvane-rollback-")) {
                            EXPECT_NE(told.find(folder + "/" + name + " was left as it is."), std::string::npos) << context << ": " << told;
                        }
                }
                const std::string next = Opened(folder);
                if (asLeft) {
                    EXPECT_EQ(next, putBack) << context;
                }
                const TRunState state = StateOf(folder, run, Colleague, 0664);
                EXPECT_TRUE(state.AllPrevious && state.Kept) << context;
                EXPECT_EQ(NamesIn(folder), std::set<std::string>(std::begin(Names), std::end(Names))) << context;
                if (HasFailure()) return;
            }
            // At least the opens of the set file, of the four files and of their four rollback
            // files; the locks of the set file and of the four files.
            EXPECT_GE(unread, call == std::string("open") ? 9 : 5) << inodes << ", " << failures;
        }
    }
}

// The user's study over a colleague's run (written in place) killed at file calls along its way,
// then his next open with one of its file calls failing once, each in turn: with an input/output
// error, where no file may be opened, or where memory runs out; a second open follows in the same
// run of the program, and an open in a run of its own after them. Every previous file of the
// colleague's is then at its name, or in a plain copy an open named, or the run is whole new; what
// of the save the failing run leaves it names, and it names nothing twice; nothing of the save is
// left for good. In CI the study is killed once it wrote two files and as it let go what it kept,
// and the opens fail with an input/output error, on ext4 without birth times; DORVANE_EVERY_FAILURE=1
// has it killed at each of its calls, and the opens fail in each of the three ways, on ext4 without
// birth times and with, and on btrfs where its tools are installed (an hour a disk), and
// DORVANE_EVERY_FAILURE="ext4 -I 128", "ext4 -I 256" or "btrfs" so on that disk alone.
TEST(KilledStudy, AnOpenFailingAtAnyCallAfterAKilledStudyLosesNoPreviousFile)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    const UsersDataFolder data(User);
    const char* const sweep = std::getenv("DORVANE_EVERY_FAILURE");
    const bool every = sweep != nullptr;
    const TRun run = TwoRuns();
    const std::vector<int> errors = every ? std::vector<int>{EIO, EACCES, ENOMEM} : std::vector<int>{EIO};
    std::vector<std::string> disks = {"ext4 -I 128"};
    if (every) disks = std::string(sweep) == "1" ? std::vector<std::string>{"ext4 -I 128", "ext4 -I 256", "btrfs"} : std::vector<std::string>{sweep};
    for (const std::string& kind : disks) {
        const MountedFolder disk = kind == "btrfs" ? MountedFolder("truncate -s 128M \"$2/disk.img\" && mkfs.btrfs -q \"$2/disk.img\" && "
                                                                   "mount -o loop \"$2/disk.img\" \"$1\"")
                                                   : SmallExt4(std::stoi(kind.substr(8)));
        if (disk.Path().empty() && kind == "btrfs") continue;   // its tools are not installed
        if (disk.Path().empty()) GTEST_SKIP() << "no ext4 disk could be made and mounted here";
        const std::string folder = GroupFolder(disk);
        TStudyKills::Folder = folder;
        TStudyKills::Run = &run;
        std::vector<std::string> faults;
        int rounds = 0;
        // The study killed where `kill` takes a call, then the opens failing at each of their calls
        // in turn: false where the study was not killed.
        auto killedThenOpened = [&](TKillAt kill, const std::string& killed) {
            for (const int error : errors) {
                for (int nth = 0;; ++nth) {
                    WritePrevious(folder, run, Colleague, 0664);
                    if (!StudyKilled(folder, run, kill)) return false;
                    bool failed = false;
                    const std::string first = OpenedFailing(folder, nullptr, nth, error, true, failed);
                    const std::set<std::string> recordsLeft = RecordsIn(folder);
                    const std::string next = Opened(folder);
                    if (!failed) break;
                    ++rounds;
                    // Where each previous file is: at its name, or in a copy named.
                    const TRunState state = StateOf(folder, run, Colleague, 0664);
                    std::string fault;
                    for (size_t i = 0; i < run.Names.size() && !state.AllNew; ++i) {
                        const std::filesystem::path name(run.Names[i]);
                        const std::string kept = folder + "/" + name.stem().string() + ".previous" + name.extension().string();
                        const bool named = (first + next).find("is kept in " + kept + ".") != std::string::npos;
                        if (Held(folder + "/" + run.Names[i], run, i) != "previous" && !(named && ReadAllBytes(kept) == run.Previous[i]))
                            fault += ", the previous " + run.Names[i] + " lost";
                    }
                    if (!recordsLeft.empty() && first.empty()) fault += ", records left without a word";
                    if (!SaidTwice(first).empty()) fault += ", said twice in a run: " + SaidTwice(first);
                    if (!RecordsIn(folder).empty()) fault += ", records left for good";
                    if (!fault.empty())
                        faults.push_back("killed " + killed + ", the next open's call " + std::to_string(nth) + " failing (" + std::strerror(error) + ")" +
                                         fault + ": " + first + "| then: " + next);
                }
            }
            return true;
        };
        if (every) {
            static int killAt;
            for (killAt = 0;; ++killAt)
                if (!killedThenOpened([](const char*, int before) { return before == killAt; }, "at call " + std::to_string(killAt))) break;
        } else {
            EXPECT_TRUE(killedThenOpened(TStudyKills::AfterTwoFiles, "once it wrote two files")) << kind;
            EXPECT_TRUE(killedThenOpened(TStudyKills::LettingGo, "as it let go what it kept")) << kind;
        }
        std::printf("%s: %d rounds, %zu faults\n", kind.c_str(), rounds, faults.size());
        EXPECT_GT(rounds, 40) << kind;
        EXPECT_TRUE(faults.empty()) << kind << ": " << faults.size() << " of " << rounds << "\n" << (faults.empty() ? "" : faults.front());
    }
}
