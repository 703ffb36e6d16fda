// What a save killed at any of its file calls leaves, met by an open that fails at any of its own
// file calls in turn, or by an open that finds any record of it damaged, or on a full disk, or once
// a file of the run was removed: a model saved in place over a colleague's, and a Monte-Carlo study
// in place over a colleague's run and over the user's own, in a group folder where two users of one
// group work; and the same where the user may not list the folder, where the file system has no
// unnamed files and renames only by replacing, or has neither unnamed files nor hard links, or
// takes no room past a file's end, where it has none of these and the user may not list the folder
// (a file system in user space in a group's drop folder), where the system refuses statx, where a
// colleague's files lie at the names of the user's records beside the run (his records then lie in
// his data folder) and that folder is out of his reach at the next open, and where he may not write
// the folder, the looks at it and at his data folder failing at an open of another file of the
// folder. After each round, every previous content of every file of the run is at its name or in a
// file an open named; an open that left a record of the save, in the folder or in the data folder,
// said so; an open without faults after a transient one leaves the run whole, nothing of the save
// left (where the user may not list the folder, the open of the model finds every record of the run
// by its set file, and the hidden new files a killed save left stay); nothing of the colleague's
// changed; and no open tells of a change that did not happen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// Each kill of a save forks the test's process, whose memory the fork copies the map of: the
// sanitizer keeps a small quarantine of freed memory here, so that the map stays small.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif

using namespace rollback;

namespace {

constexpr uid_t User = TTestUsers::Ben, Colleague = TTestUsers::Ana;

// A save's files, their previous and new contents, whose they are, and the file the next open is of.
struct TRun {
    const char* What;
    std::vector<std::string> Names, Previous, New;
    uid_t Owner;
    mode_t Mode;
    std::string Opened;
};

TRun StudyRun(const char* what, uid_t owner, mode_t mode)
{
    TRun run{what, {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"}, {}, {}, owner, mode, "study.dam"};
    for (size_t i = 0; i < run.Names.size(); ++i) {
        run.Previous.push_back(TaggedBytes("previous " + run.Names[i], 700 + 150 * i));
        // "PDF_CDF.in" keeps its size, which then tells the runs apart by its bytes alone.
        run.New.push_back(TaggedBytes("new " + run.Names[i], i == 1 ? 850 : 500 + 220 * i));
    }
    return run;
}

TRun ModelRun()
{
    return {"a model over a colleague's", {"m.dam"}, {TaggedBytes("previous model", 3000)}, {TaggedBytes("new model", 4200)}, Colleague, 0664, "m.dam"};
}

// What a folder holds: each name with its owner, permissions, inode and bytes.
using TSnapshot = std::map<std::string, std::string>;
TSnapshot SnapshotOf(const std::string& folder)
{
    TSnapshot held;
    if (!std::filesystem::exists(folder)) return held;
    for (const std::string& name : NamesIn(folder)) {
        struct stat st {};
        ::lstat((folder + "/" + name).c_str(), &st);
        held[name] = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                     (S_ISREG(st.st_mode) ? ReadAllBytes(folder + "/" + name) : std::string());
    }
    return held;
}

bool IsRecordName(const std::string& name)
{
    for (const char* prefix : {".dorvane-set-", ".dorvane-rollback-", ".dorvane-aside-"})
        if (name.starts_with(prefix)) return true;
    return false;
}

bool HoldsRecords(const std::string& folder)
{
    if (!std::filesystem::exists(folder)) return false;
    for (const std::string& name : NamesIn(folder))
        if (IsRecordName(name)) return true;
    return false;
}

// The file system the runs are saved and opened on, as the saving machinery meets it: the folder's
// permissions, and the calls the file system lacks, refused as it refuses them. On the first, the
// thorough one, the opens fail at each call with every error it may give, meet each file of the
// run removed, and each damage of a record; on the others, each state a kill leaves meets an open
// without faults and one on a full disk, and where `Failing` names calls, opens failing at each of
// those in turn with an input/output error. Where `Planted`, a colleague's file lies at each name a
// record of the user's takes beside the run's files, so that his records lie in his data folder;
// where `Unreached`, that folder is then out of his reach at the first open after each kill. Under
// the address sanitizer, whose processes cost many times as much to start (each kill of a save is
// one), the thorough file system alone.
struct TFileSystem {
    const char* What;
    mode_t FolderMode;
    TFileCallCheck Answer;
    bool Thorough;
    std::set<std::string> Failing = {};
    bool Planted = false, Unreached = false;
    // Whether the user, of the folder's group, may list it: where he may not, the hidden new files a
    // killed save left are left.
    bool Listed() const { return (FolderMode & S_IRGRP) != 0; }
};

bool Unnamed(const char* call, size_t* flags) { return std::strcmp(call, "open") == 0 && (*flags & O_TMPFILE) == O_TMPFILE; }

// A file system in user space, or a network one: new files are named by a second name, the first
// then removed.
int LinksToName(const char* call, size_t* flags)
{
    if (Unnamed(call, flags)) return EOPNOTSUPP;
    return std::strcmp(call, "rename") == 0 && (*flags & RENAME_NOREPLACE) ? EINVAL : 0;
}

const TFileSystem AllFileSystems[] = {
    {"", 02775, nullptr, true},
    {" where the user may not list the folder", 02733, nullptr, false},
    {" without unnamed files, renaming only by replacing", 02775, LinksToName, false},
    // One that names files once only: a set keeps a previous file aside by renaming it.
    {" without unnamed files nor hard links", 02775,
     [](const char* call, size_t* flags) { return Unnamed(call, flags) ? EOPNOTSUPP : std::strcmp(call, "link") == 0 ? EPERM : 0; }, false},
    {" where the system refuses statx", 02775, [](const char* call, size_t*) { return std::strcmp(call, "statx") == 0 ? EPERM : 0; }, false},
    // A file system in user space takes no room past a file's end (the C library's stand-in grows
    // the file with zeros).
    {" without room taken past a file's end", 02775, [](const char* call, size_t*) { return std::strcmp(call, "fallocate") == 0 ? EOPNOTSUPP : 0; },
     false},
    {" without unnamed files, renaming only by replacing nor room past a file's end, where the user may not list the folder", 02733,
     [](const char* call, size_t* flags) { return std::strcmp(call, "fallocate") == 0 ? EOPNOTSUPP : LinksToName(call, flags); }, false},
    {" where a colleague's files lie at the names of the user's records", 02775, nullptr, false, {}, true},
    {" where a colleague's files lie at the names of the user's records, his data folder out of reach at the next open", 02775, nullptr, false, {},
     true, true},
    // The records lie in the data folder: the user may not write the folder. The open is of another
    // file of the folder, the user's model.
    {" where the user may not write the folder, the looks at it and at the data folder failing", 02755, nullptr, false, {"opendir", "readdir", "lstat"}},
};

#if defined(__SANITIZE_ADDRESS__)
const std::span<const TFileSystem> FileSystems(AllFileSystems, 1);
#else
const std::span<const TFileSystem> FileSystems(AllFileSystems);
#endif

// The errors a call is failed with: any call with an input/output error; a look or an open too
// where memory runs out or the user may not, and a call the system may interrupt with EINTR too.
// Under the address sanitizer, an input/output error alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool EveryError = false;
#else
constexpr bool EveryError = true;
#endif
std::vector<int> ErrorsOf(const std::string& call)
{
    static const std::set<std::string> looks = {"lstat", "stat", "fstat", "statx", "access", "realpath", "opendir", "readdir",
                                                "listxattr", "getxattr", "open"};
    static const std::set<std::string> interrupted = {"open", "read", "write", "flock", "ftruncate", "fallocate", "fsync", "ioctl"};
    std::vector<int> errors = {EIO};
    if (!EveryError) return errors;
    if (looks.count(call)) errors.insert(errors.end(), {ENOMEM, EACCES});
    if (interrupted.count(call)) errors.push_back(EINTR);
    return errors;
}

// The group folder where the runs are saved and opened (of the file system's permissions), with
// the colleague's notes beside, and the user's data folder.
class TGroupFolder {
public:
    explicit TGroupFolder(const TFileSystem& system) : FSystem(system), FData(User)
    {
        ::chmod(FRoot.Path().c_str(), 0755);
        FFolder = FRoot.Folder("group");
        EXPECT_EQ(::chown(FFolder.c_str(), 0, TTestUsers::Dams), 0);
        ::chmod(FFolder.c_str(), system.FolderMode);
    }
    const std::string& Path() const { return FFolder; }
    const std::string& Data() const { return FData.Path(); }
    const TFileSystem& System() const { return FSystem; }

    // The folder holding the run's previous files, the colleague's notes and the user's model, and
    // where the file system says so, the colleague's files at the names of the user's records.
    void Prepare(const TRun& run) const
    {
        Reach(true);
        for (const std::string& at : {FFolder, FData.Path()})
            for (const std::string& name : NamesIn(at)) std::filesystem::remove_all(at + "/" + name);
        for (size_t i = 0; i < run.Names.size(); ++i) Write(run.Names[i], run.Previous[i], run.Owner, run.Mode);
        Write("notes.txt", "the colleague's notes", Colleague, 0664);
        if (run.Opened != run.Names.front()) Write(run.Opened, "the user's model", User, 0644);
        for (const std::string& name : Planted(run)) Write(name, "the colleague's", Colleague, 0644);
    }
    // The colleague's files at the names of the user's records beside the run's files.
    std::vector<std::string> Planted(const TRun& run) const
    {
        std::vector<std::string> names;
        if (FSystem.Planted) {
            names.push_back(".dorvane-set-" + std::to_string(User));
            for (const std::string& name : run.Names) names.push_back(RollbackFor(name));
        }
        return names;
    }
    // The user's data folder within his reach, or out of it (his data home shut).
    void Reach(bool reached) const { ::chmod(FData.Path().c_str(), reached ? 0700 : 0); }
    // The user's records in his data folder.
    std::string Records() const { return FData.Path() + "/dorvane"; }

private:
    void Write(const std::string& name, const std::string& bytes, uid_t owner, mode_t mode) const
    {
        const std::string file = FFolder + "/" + name;
        WriteAllBytes(file, bytes);
        EXPECT_EQ(::chown(file.c_str(), owner, TTestUsers::Dams), 0);
        ::chmod(file.c_str(), mode);
    }

    const TFileSystem& FSystem;
    TempFolder FRoot;
    UsersDataFolder FData;
    std::string FFolder;
};

// The user's save of the run's new contents on the file system, killed before its file call
// numbered `at` (from 0) of those that may change the disk (SaveKilled): false where it ended first.
bool KilledAt(const std::string& folder, const TRun& run, const TFileSystem& system, int at)
{
    static int killAt;
    killAt = at;
    return SaveKilled(User, folder, run.Names, run.New, [](const char*, int before) { return before == killAt; }, system.Answer);
}

// While it lives, the process acts as the user of the group Dams, as his program would: its
// effective user, group and groups his, then the superuser's again.
class TAsUser {
public:
    TAsUser()
    {
        FGroups.resize(size_t(std::max(::getgroups(0, nullptr), 0)));
        FGroups.resize(size_t(std::max(::getgroups(int(FGroups.size()), FGroups.data()), 0)));
        const gid_t dams = TTestUsers::Dams;
        FActs = ::setgroups(1, &dams) == 0 && ::setegid(TTestUsers::Dams) == 0 && ::seteuid(User) == 0;
    }
    ~TAsUser()
    {
        (void)!::seteuid(0);
        (void)!::setegid(0);
        (void)!::setgroups(FGroups.size(), FGroups.data());
    }
    TAsUser(const TAsUser&) = delete;
    TAsUser& operator=(const TAsUser&) = delete;
    bool Acts() const { return FActs; }

private:
    std::vector<gid_t> FGroups;
    bool FActs = false;
};

// How the user's open of the run's file went on the file system, as the program's run that opens
// it, where its file call numbered `Nth` failed with the `Error`-th error of that call (ErrorsOf),
// and where the disk is `Full` (every write and every taking of room fails): what it told, a
// sentence a line, and whether it came to that call and failed it. The open runs in this process
// (a process of its own for each would cost ten times what the opens do): what a run of the
// program tells once is forgotten first.
struct TFailingOpen {
    int Nth = -1;
    size_t Error = 0;
    const std::set<std::string>* Only = nullptr;   // where given, the calls counted
    bool Full = false;
    bool Reached = false, Failed = false;
    std::string Call, Told;
};

void Open(const std::string& folder, const TRun& run, const TFileSystem& system, TFailingOpen& open)
{
    static int calls, at, failedWith;
    static size_t error;
    static const std::set<std::string>* only;
    static bool full;
    static const char* call;
    static const TFileSystem* seen;
    static std::string* told;
    calls = 0;
    at = open.Nth;
    error = open.Error;
    only = open.Only;
    full = open.Full;
    failedWith = 0;
    seen = &system;
    told = &open.Told;
    ForgetToldOnce();
    SetFileNotice([](const String& sentence) { *told += sentence.ToUtf8() + "\n"; });
    SetFileCallCheck([](const char* name, size_t* bytes) {
        if ((!only || only->count(name)) && calls++ == at) {
            call = name;
            const std::vector<int> errors = ErrorsOf(name);
            failedWith = error < errors.size() ? errors[error] : -1;
            if (failedWith > 0) return failedWith;
        }
        if (full && (std::strcmp(name, "write") == 0 || std::strcmp(name, "fallocate") == 0)) return ENOSPC;
        return seen->Answer ? seen->Answer(name, bytes) : 0;
    });
    {
        const TAsUser user;
        if (!user.Acts()) open.Told += "(the open could not act as the user)\n";
        else RecoverRollbacks(String(folder + "/" + run.Opened));
    }
    SetFileCallCheck(nullptr);
    SetFileNotice(nullptr);
    open.Reached = at >= 0 && calls > at;
    open.Failed = open.Reached && failedWith > 0;
    open.Call = open.Reached ? call : "";
}

// What an open without faults told.
std::string CleanOpen(const std::string& folder, const TRun& run, const TFileSystem& system)
{
    TFailingOpen open;
    Open(folder, run, system, open);
    return open.Told;
}

// When what a round left is looked at: after an open that failed, which may have left the run as
// it found it for a later open to deal with; after the open without faults that followed it, which
// leaves the run whole; after an open that met a record of the save damaged, which lies as the
// damage left it (`Undamaged` its bytes before); after an open that met a file of the run removed
// since the kill (`Removed`; `Killed` what the kill left).
enum class TAfter { FailingOpen, Round, Damage, Removal };
struct TRound {
    TAfter After;
    std::string Damaged = std::string(), Undamaged = std::string();
    size_t Removed = SIZE_MAX;
    const TSnapshot* Killed = nullptr;
};

// What no open may leave: a file of the colleague's changed, a change told of that did not happen.
// What no round may leave: a previous content neither at its name nor in a file an open named (a
// plain copy, or a record of the save kept as it is), but where the run is whole new (its save
// ended), or where the file was removed and nothing else held its previous content; once whole, a
// run mixed, or anything but the run's files, the others' and the plain copies named; after a
// removal, a record of the save left, or a file not named. Faults found, in words.
std::string FaultsOf(const TGroupFolder& group, const TRun& run, const std::string& told, const TRound& round)
{
    const std::string& folder = group.Path();
    const bool removal = round.After == TAfter::Removal;
    std::string faults;
    // Whether the run's files, but one removed, hold all their previous or all their new contents.
    bool allPrevious = true, allNew = true;
    for (size_t i = 0; i < run.Names.size(); ++i) {
        const std::string file = folder + "/" + run.Names[i];
        const std::string held = ReadAllBytes(file);
        allPrevious = allPrevious && (held == run.Previous[i] || i == round.Removed);
        allNew = allNew && (held == run.New[i] || i == round.Removed);
        // A file may be missing where an open left the run for a later one, or where it was removed.
        struct stat st {};
        const bool there = ::lstat(file.c_str(), &st) == 0;
        if ((there || (i != round.Removed && round.After != TAfter::FailingOpen)) &&
            (!there || st.st_uid != run.Owner || (st.st_mode & 07777) != run.Mode))
            faults += ", " + run.Names[i] + " not of its owner and permissions";
    }
    if (ReadAllBytes(folder + "/notes.txt") != "the colleague's notes") faults += ", the colleague's notes changed";
    const std::vector<std::string> planted = group.Planted(run);
    for (const std::string& name : planted)
        if (ReadAllBytes(folder + "/" + name) != "the colleague's") faults += ", the colleague's " + name + " changed";
    for (const char* untrue : {"has changed since", "was removed or replaced since", "cannot tell it from", "could not act as the user"}) {
        // Only the file removed was removed.
        std::string rest = told;
        if (removal && std::string(untrue) == "was removed or replaced since") {
            const std::string removed = "The file " + folder + "/" + run.Names[round.Removed] + " " + untrue;
            for (size_t at; (at = rest.find(removed)) != std::string::npos;) rest.erase(at, removed.size());
        }
        if (rest.find(untrue) != std::string::npos) faults += ", told: " + std::string(untrue);
    }
    if (round.After == TAfter::FailingOpen) return faults;
    for (size_t i = 0; i < run.Names.size() && !allNew; ++i) {
        if (ReadAllBytes(folder + "/" + run.Names[i]) == run.Previous[i]) continue;
        // A file removed whose previous content no record of the save held is the remover's to lose.
        if (i == round.Removed && std::none_of(round.Killed->begin(), round.Killed->end(), [&](const auto& kept) {
                return IsRecordName(kept.first) && kept.second.find(run.Previous[i]) != std::string::npos;
            }))
            continue;
        bool kept = false;
        for (const std::string& at : {folder, group.Records()})
            if (std::filesystem::exists(at))
                for (const std::string& name : NamesIn(at)) {
                    const std::string file = at + "/" + name;
                    const std::string bytes = file == round.Damaged ? round.Undamaged : ReadAllBytes(file);
                    kept = kept || (told.find(file) != std::string::npos && bytes.find(run.Previous[i]) != std::string::npos);
                }
        if (!kept) faults += ", the previous " + run.Names[i] + " lost";
    }
    if (round.After == TAfter::Round || removal) {
        if (!removal && !allPrevious && !allNew) faults += ", the run mixed";
        for (const std::string& name : NamesIn(folder))
            if ((IsRecordName(name) || (std::find(run.Names.begin(), run.Names.end(), name) == run.Names.end() && name != "notes.txt" &&
                                        name != run.Opened && told.find(folder + "/" + name) == std::string::npos &&
                                        (group.System().Listed() || !IsNewFileName(name)))) &&
                std::find(planted.begin(), planted.end(), name) == planted.end())
                faults += ", " + name + " left";
        if (HoldsRecords(group.Records())) faults += ", records left in the data folder";
    }
    return faults;
}

// The damages a record of `size` bytes is met with: a bit flipped in each of its first 64 bytes and
// at places after, its first block zeroed, and cut at each length to 64 and a few after.
struct TDamage {
    enum { Flip, Zeros, Cut } Kind;
    size_t At;
};
std::vector<TDamage> DamagesOf(size_t size)
{
    std::vector<TDamage> damages;
    std::set<size_t> after = {64, 100, 200, size / 2, size - 1};
    for (size_t at = 0; at < size; ++at)
        if (at < 64 || after.count(at)) damages.push_back({TDamage::Flip, at});
    damages.push_back({TDamage::Zeros, 0});
    for (size_t at = 0; at < size; ++at)
        if (at <= 64 || after.count(at)) damages.push_back({TDamage::Cut, at});
    return damages;
}

std::string Damaged(std::string bytes, const TDamage& damage)
{
    if (damage.Kind == TDamage::Flip) bytes[damage.At] ^= char(1 << (damage.At % 8));
    if (damage.Kind == TDamage::Zeros) bytes.replace(0, std::min<size_t>(4096, bytes.size()), std::min<size_t>(4096, bytes.size()), '\0');
    if (damage.Kind == TDamage::Cut) bytes.resize(damage.At);
    return bytes;
}

// A record's bytes written over in place: the same file, as a disk that damaged it holds it.
void WriteInPlace(const std::string& file, const std::string& bytes)
{
    const int handle = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(handle, 0) << file;
    EXPECT_EQ(::write(handle, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(handle);
}

// The counts of a run's rounds, and its faults.
struct TTally {
    int Kills = 0, States = 0, Failures = 0, Removals = 0, Damaged = 0, Damages = 0;
    std::set<std::string> Calls;
    std::vector<std::string> Faults;

    void Add(const TTally& other)
    {
        Kills += other.Kills;
        States += other.States;
        Failures += other.Failures;
        Removals += other.Removals;
        Damaged += other.Damaged;
        Damages += other.Damages;
        Calls.insert(other.Calls.begin(), other.Calls.end());
        Faults.insert(Faults.end(), other.Faults.begin(), other.Faults.end());
    }
    // As lines: the counts, then "call " and each call, then "fault " and each fault.
    std::string Text() const
    {
        std::string text = std::to_string(Kills) + " " + std::to_string(States) + " " + std::to_string(Failures) + " " + std::to_string(Removals) +
                           " " + std::to_string(Damaged) + " " + std::to_string(Damages) + "\n";
        for (const std::string& call : Calls) text += "call " + call + "\n";
        for (const std::string& fault : Faults) {
            std::string line = fault;
            std::replace(line.begin(), line.end(), '\n', '|');
            text += "fault " + line + "\n";
        }
        return text;
    }
    static TTally Of(const std::string& text)
    {
        TTally tally;
        std::istringstream lines(text);
        std::string line;
        if (std::getline(lines, line)) std::istringstream(line) >> tally.Kills >> tally.States >> tally.Failures >> tally.Removals >> tally.Damaged >> tally.Damages;
        while (std::getline(lines, line)) {
            if (line.starts_with("call ")) tally.Calls.insert(line.substr(5));
            if (line.starts_with("fault ")) tally.Faults.push_back(line.substr(6));
        }
        return tally;
    }
};

// What a kill left, as the recovery sees it: each name (the random digits of a file set aside or
// of a new file taken out), its kind, owner, permissions and names, the first name of its inode,
// and its bytes with every number taken out (the identities and times in records, which another
// kill at the same point writes anew). Two kills that leave the same are met by the same opens.
std::string StateOf(const std::string& folder, const std::string& data)
{
    std::string state;
    std::map<ino_t, std::string> firstNames;
    for (const std::string& at : {folder, data}) {
        if (!std::filesystem::exists(at)) continue;
        for (const std::string& name : NamesIn(at)) {
            struct stat st {};
            ::lstat((at + "/" + name).c_str(), &st);
            std::string shown = name;
            if (name.starts_with(".dorvane-aside-")) shown = ".dorvane-aside-";
            if (name.starts_with(".dorvane-") && name.ends_with(".tmp")) shown = ".dorvane-.tmp";
            const std::string first = firstNames.emplace(st.st_ino, shown).first->second;
            std::string bytes = S_ISREG(st.st_mode) ? ReadAllBytes(at + "/" + name) : std::string();
            if (IsRecordName(name)) {
                // Numbers, and the hex digits of names, each one '#'.
                std::string plain;
                for (const char c : bytes) {
                    const bool digit = std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                    if (!digit || plain.empty() || plain.back() != '#') plain += digit ? '#' : c;
                }
                bytes = plain;
            }
            state += shown + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_nlink) + " " + first + " " +
                     std::to_string(std::hash<std::string>()(bytes)) + "\n";
        }
    }
    return state;
}

// What the kill at `kill` on the file system left, met by an open without faults and by the open on
// a full disk, then one with room again; on the thorough file system, by the open failing at each
// of its calls in turn, with each error of the call, then an open without faults, by the open once
// each file of the run was removed, and by the open after each damage of each record it left.
void SweepKill(const TGroupFolder& group, const TRun& run, int kill, TTally& tally)
{
    const TFileSystem& system = group.System();
    const std::string& folder = group.Path();
    const std::string at = std::string(run.What) + system.What + ", killed at call " + std::to_string(kill);
    // What the kill left, made again where an open changed it.
    bool fresh = false;
    TSnapshot killed, killedData;
    auto again = [&] {
        if (fresh) return true;
        group.Prepare(run);
        fresh = KilledAt(folder, run, system, kill);
        killed = SnapshotOf(folder);
        killedData = SnapshotOf(group.Records());
        if (!fresh) tally.Faults.push_back(at + ": the save was not killed again");
        return fresh;
    };
    // An open, failing or not, then (but where it failed and changed nothing, once) the open
    // without faults after it. What a failing one's call was.
    bool cleanChecked = false;
    auto meet = [&](TFailingOpen& open) {
            Open(folder, run, system, open);
        const std::string how = open.Full     ? std::string("the open on a full disk")
                                : open.Failed ? "the open's call " + std::to_string(open.Nth) + " (" + open.Call + ") failing with " +
                                                    std::strerror(ErrorsOf(open.Call)[open.Error])
                                              : std::string("the open without faults");
        const bool faulty = open.Failed || open.Full, unchanged = SnapshotOf(folder) == killed && SnapshotOf(group.Records()) == killedData;
        fresh = unchanged;
        std::string faults = FaultsOf(group, run, open.Told, {faulty ? TAfter::FailingOpen : TAfter::Round});
        if ((HoldsRecords(folder) || HoldsRecords(group.Records())) && open.Told.empty()) faults += ", records left without a word";
        std::string next;
        if (faulty && (!unchanged || !cleanChecked)) {
            next = CleanOpen(folder, run, system);
            faults += FaultsOf(group, run, open.Told + next, {TAfter::Round});
            cleanChecked = cleanChecked || unchanged;
            fresh = false;
        }
        if (!faults.empty()) tally.Faults.push_back(at + ", " + how + faults + ": " + open.Told + "| then: " + next);
    };
    // The data folder out of the user's reach: the open names it where the user's records lie
    // there, and acts on nothing; then within it again.
    if (system.Unreached) {
        if (!again()) return;
        group.Reach(false);
        TFailingOpen open;
            Open(folder, run, system, open);
        group.Reach(true);
        // What it may change: the hidden new files of the killed save, which nobody holds.
        auto kept = [](TSnapshot held) {
            std::erase_if(held, [](const auto& entry) { return IsNewFileName(entry.first); });
            return held;
        };
        std::string faults;
        if (kept(SnapshotOf(folder)) != kept(killed) || SnapshotOf(group.Records()) != killedData) faults += ", changed the run";
        if (HoldsRecords(group.Records()) && open.Told.find(group.Records() + " could not be read (Permission denied)") == std::string::npos)
            faults += ", did not name the data folder";
        if (!faults.empty()) tally.Faults.push_back(at + ", the data folder out of reach" + faults + ": " + open.Told);
        ++tally.Failures;
    }
    // The open failing at each of its calls in turn (of those the file system names, where it names
    // them), with each error of the call, until one that comes to no such call: an open without
    // faults.
    const bool failing = system.Thorough || !system.Failing.empty();
    for (int nth = failing ? 0 : -1, ended = 0; !ended; ++nth) {
        size_t errors = 1;
        for (size_t error = 0; error < errors && !ended; ++error) {
            if (!again()) return;
            TFailingOpen open;
            open.Nth = nth;
            open.Error = error;
            if (!system.Failing.empty()) open.Only = &system.Failing;
            meet(open);
            ended = !open.Failed;
            if (ended) break;
            errors = system.Thorough ? ErrorsOf(open.Call).size() : 1;
            ++tally.Failures;
            tally.Calls.insert(open.Call);
        }
    }
    // The open on a full disk: every write and every taking of room fails.
    if (!again()) return;
    TFailingOpen full;
    full.Full = true;
    meet(full);
    ++tally.Failures;
    if (!system.Thorough) return;
    // Each file of the run removed since the kill, by its owner.
    for (size_t i = 0; i < run.Names.size(); ++i) {
        if (!again()) return;
        ::unlink((folder + "/" + run.Names[i]).c_str());
        const std::string told = CleanOpen(folder, run, system);
        fresh = false;
        ++tally.Removals;
        TRound round{TAfter::Removal};
        round.Removed = i;
        round.Killed = &killed;
        if (const std::string faults = FaultsOf(group, run, told, round); !faults.empty())
            tally.Faults.push_back(at + ", " + run.Names[i] + " removed" + faults + ": " + told);
    }
    // Each record the kill left damaged in turn, each damage met by an open.
    if (!again()) return;
    std::vector<std::string> records;
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(".dorvane-set-") || name.starts_with(".dorvane-rollback-")) records.push_back(name);
    tally.Damaged += !records.empty();
    for (const std::string& name : records) {
        const std::string record = folder + "/" + name;
        for (const TDamage& damage : DamagesOf(ReadAllBytes(record).size())) {
            if (!again()) return;
            const std::string bytes = ReadAllBytes(record);
            if (damage.At >= bytes.size()) continue;
            const std::string damaged = Damaged(bytes, damage);
            WriteInPlace(record, damaged);
            const TSnapshot left = SnapshotOf(folder);
            const std::string told = CleanOpen(folder, run, system);
            ++tally.Damages;
            std::string faults = FaultsOf(group, run, told, {TAfter::Damage, record, bytes});
            if (std::filesystem::exists(record) && ReadAllBytes(record) != damaged) faults += ", the damaged record changed";
            if (HoldsRecords(folder) && told.empty()) faults += ", records left without a word";
            if (!faults.empty())
                tally.Faults.push_back(at + ", " + name +
                                       (damage.Kind == TDamage::Flip    ? " with a bit flipped at " + std::to_string(damage.At)
                                        : damage.Kind == TDamage::Zeros ? std::string(" with its first block zeroed")
                                                                        : " cut at " + std::to_string(damage.At)) +
                                       faults + ": " + told);
            // What the open left as it was is the kill's again once the record is whole again.
            fresh = SnapshotOf(folder) == left;
            if (fresh) WriteInPlace(record, bytes);
        }
    }
}

// The run's save on the file system killed at each of its file calls in turn; each state a kill
// leaves (the first kill that leaves it) swept (SweepKill) by one of a few processes at once, each
// in a group folder of its own.
TTally SweepRun(const TRun& run, const TFileSystem& system)
{
    TTally tally;
    std::vector<int> kills;
    {
        const TGroupFolder group(system);
        std::set<std::string> states;
        for (int kill = 0;; ++kill) {
            group.Prepare(run);
            if (!KilledAt(group.Path(), run, system, kill)) break;
            ++tally.Kills;
            if (states.insert(StateOf(group.Path(), group.Records())).second) kills.push_back(kill);
        }
    }
    tally.States = static_cast<int>(kills.size());
    // As many as the processors the test may run on.
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const size_t workers = std::clamp<size_t>(::sched_getaffinity(0, sizeof processors, &processors) == 0 ? CPU_COUNT(&processors) : 1, 1, 8);
    std::vector<std::pair<pid_t, int>> running;
    for (size_t w = 0; w < workers; ++w) {
        int pipe[2];
        if (::pipe(pipe) != 0) break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            TTally mine;
            {
                const TGroupFolder group(system);
                for (size_t k = w; k < kills.size(); k += workers) SweepKill(group, run, kills[k], mine);
            }
            const std::string text = mine.Text();
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = ::write(pipe[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            ::_exit(0);
        }
        ::close(pipe[1]);
        running.emplace_back(child, pipe[0]);
    }
    for (const auto& [child, from] : running) {
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        ::close(from);
        int status = 0;
        ::waitpid(child, &status, 0);
        TTally theirs = TTally::Of(text);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) theirs.Faults.push_back("a process of the sweep did not end well: " + std::to_string(status));
        theirs.Kills = theirs.States = 0;
        tally.Add(theirs);
    }
    return tally;
}

// The run on each file system killed at each of its save's file calls in turn, and each state a
// kill leaves met by the opens of SweepKill. The counts are printed.
void ExpectNoFaults(const TRun& run)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users";
    for (const TFileSystem& system : FileSystems) {
        const TTally tally = SweepRun(run, system);
        std::printf("%s%s: %d kill points leaving %d states; %d opens failing at a call (of %zu kinds) or on a full disk, each with an open "
                    "after; %d opens after a file was removed; %d damaged records in %d states\n",
                    run.What, system.What, tally.Kills, tally.States, tally.Failures, tally.Calls.size(), tally.Removals, tally.Damages,
                    tally.Damaged);
        EXPECT_GE(tally.States, 3) << system.What;
        EXPECT_TRUE(tally.Faults.empty()) << system.What << ": " << tally.Faults.size() << " faults\n"
                                          << (tally.Faults.empty() ? "" : tally.Faults.front() + "\n" + tally.Faults.back());
    }
}

}  // namespace

TEST(RecoveryFaults, AModelSavedInPlaceOverAColleaguesIsNeverLostNorLeftWithoutAWord) { ExpectNoFaults(ModelRun()); }

TEST(RecoveryFaults, AStudyInPlaceOverAColleaguesRunIsNeverLostMixedNorLeftWithoutAWord)
{
    ExpectNoFaults(StudyRun("a study over a colleague's run", Colleague, 0664));
}

TEST(RecoveryFaults, AStudyOverTheUsersOwnRunIsNeverLostMixedNorLeftWithoutAWord)
{
    ExpectNoFaults(StudyRun("a study over the user's own run", User, 0644));
}
