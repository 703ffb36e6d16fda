#pragma once
// What the tests of saves and their recovery share: saves killed part-way, rollback headers made
// anew, what a child process was told, and the users a shared folder wants.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/tests/TempFolder.h"

namespace rollback {

namespace fs = std::filesystem;

// 64-bit FNV-1a: the checksum of a rollback file's header.
inline uint64_t Fnv(const std::string& text)
{
    uint64_t sum = 14695981039346656037ull;
    for (const unsigned char c : text) sum = (sum ^ c) * 1099511628211ull;
    return sum;
}

// As 16 hex digits: how a rollback file's name is made from its file's name.
inline std::string NameSum(const std::string& text)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(Fnv(text)));
    return digits;
}

// The name of the rollback file beside a file: 16 hex digits of the file's name.
inline std::string RollbackFor(const std::string& file) { return ".dorvane-rollback-" + NameSum(fs::path(file).filename().string()); }

// A child process's exit status, or -1 where it did not exit.
inline int ExitOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A save of the file in place killed once the new bytes overwrote the start of the previous ones,
// before the file's end was cut: the file holds both, its rollback file beside it (or in the
// data folder). As the user `uid` where given.
inline void KillSaveInPlace(const std::string& place, const std::string& bytes, std::optional<uid_t> uid = std::nullopt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t dams = TTestUsers::Dams;
        if (uid && (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::Dams) != 0 || ::setuid(*uid) != 0)) ::_exit(1);
        SetFileCallCheck([](const char* call, size_t*) {
            if (std::strcmp(call, "ftruncate") == 0) ::kill(::getpid(), SIGKILL);
            return 0;
        });
        WriteWholeFile(String(place), bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << place;
}

inline std::vector<String> Notices;
inline void Collect(const String& sentence) { Notices.push_back(sentence); }

// While it lives, the user's data folder (XDG_DATA_HOME) is a fresh folder of his alone, as every
// user has one: a test run as another user than the superuser has no data folder of his own else.
class UsersDataFolder {
public:
    explicit UsersDataFolder(uid_t user) : FHome("XDG_DATA_HOME", FFolder.Path().c_str())
    {
        EXPECT_EQ(::chown(FFolder.Path().c_str(), user, TTestUsers::Dams), 0);
        ::chmod(FFolder.Path().c_str(), 0700);
    }
    const std::string& Path() const { return FFolder.Path(); }

private:
    TempFolder FFolder;
    EnvScope FHome;
};

// The user whose files the tests put back: Ben where the tests may act as other users, else the
// user running them (none to become).
inline std::optional<uid_t> Victim() { return CanActAsOtherUsers() ? std::optional<uid_t>(TTestUsers::Ben) : std::nullopt; }
inline uid_t VictimUid() { return Victim().value_or(::geteuid()); }

// The files and folders given to the victim.
inline void GiveToVictim(const std::vector<std::string>& names)
{
    if (!Victim()) return;
    for (const std::string& name : names) EXPECT_EQ(::chown(name.c_str(), *Victim(), TTestUsers::Dams), 0) << name;
}

// body() run in a child process as `user` of the group Dams (where given, else as the user running
// the tests): what it was told, a sentence a line; `ended` is how the child ended (as ExitOf).
inline std::string Told(std::optional<uid_t> user, const std::function<void()>& body, int& ended)
{
    int told[2];
    if (::pipe(told) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        const gid_t dams = TTestUsers::Dams;
        if (user && (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::Dams) != 0 || ::setuid(*user) != 0)) ::_exit(1);
        static int into = -1;
        into = told[1];
        SetFileNotice([](const String& sentence) {
            const std::string line = sentence.ToUtf8() + "\n";
            (void)!::write(into, line.data(), line.size());
        });
        body();
        ::_exit(0);
    }
    ::close(told[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(told[0]);
    ended = ExitOf(child);
    return text;
}

// The same for a child that is to end well: one that did not is said before what it was told.
inline std::string Told(std::optional<uid_t> user, const std::function<void()>& body)
{
    int ended = 0;
    const std::string text = Told(user, body, ended);
    return ended == 0 ? text : "(the child failed) " + text;
}

// The rollback files in a folder.
inline std::vector<std::string> RollbackFilesIn(const std::string& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(".dorvane-rollback-")) found.push_back(folder + "/" + name);
    return found;
}

// The header of a rollback file, its lines before "sum", made anew by `edit` and sealed again,
// the bytes after it kept, or made `bytes`: what a save would have made for another file, or the
// version before.
inline void RewriteHeader(const std::string& rollback, const std::function<void(std::string& header)>& edit,
                          const std::optional<std::string>& bytes = std::nullopt)
{
    const std::string was = ReadAllBytes(rollback);
    const size_t sum = was.find("\nsum ") + 1, end = was.find('\n', sum) + 1;
    std::string header = was.substr(0, sum);
    edit(header);
    WriteAllBytes(rollback, header + "sum " + std::to_string(Fnv(header)) + "\n" + bytes.value_or(was.substr(end)));
}

// The line of a header that begins with `key` given another value, or taken out.
inline void SetLine(std::string& header, const std::string& key, const std::optional<std::string>& value)
{
    const size_t at = header.find("\n" + key + " ") + 1, end = header.find('\n', at) + 1;
    header.replace(at, end - at, value ? key + " " + *value + "\n" : std::string());
}

// The user running the tests, by name, and the program's name as the system keeps it.
inline String UserName() { return String(::getpwuid(::geteuid())->pw_name); }
inline String ProgramName()
{
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    return String(name);
}

// The birth time of the file at the name in nanoseconds, 0 where its file system keeps none.
inline long long BirthOf(const std::string& name)
{
    struct statx st {};
    if (::statx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME)) return 0;
    return st.stx_btime.tv_sec * 1000000000ll + st.stx_btime.tv_nsec;
}

// A header made as the earliest version wrote it: "Dorvane rollback 2", without the lines of the
// birth time, generation, owner and mode.
inline void MakeEarliest(std::string& header)
{
    header.replace(0, header.find('\n'), "Dorvane rollback 2");
    for (const char* key : {"born", "generation", "owner", "mode"}) SetLine(header, key, std::nullopt);
}

// Once the clock that stamps birth times, a tick at a time, has passed the birth of the file at the
// name: a file made then is born after it (nothing to wait for on a file system that keeps none).
inline void PastTheBirthOf(const std::string& name)
{
    const long long born = BirthOf(name);
    const std::string probe = name + ".tick";
    for (long long now = born; born != 0 && now == born;) {
        WriteAllBytes(probe, "");
        now = BirthOf(probe);
        ::unlink(probe.c_str());
    }
}

// The rollback file's header made to claim the file at the name: its device and inode, and the
// birth time given.
inline void ClaimFile(const std::string& rollback, const std::string& file, long long born)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    RewriteHeader(rollback, [&](std::string& header) {
        SetLine(header, "file", std::to_string(st.st_dev) + " " + std::to_string(st.st_ino));
        SetLine(header, "born", std::to_string(born));
    });
}

// The files at the names in the folder given their new contents as the program saves them, by the
// user of the group Dams in a process of his own, killed before the first file call that may change
// the disk that `kill` takes (its name, and how many such calls came before): one file as a model
// is saved, several as a study saves its files, as one set. Where given, `system` answers each call
// as the file system would (one that lacks a call refuses it). True where it was killed, false
// where it ended first.
using TKillAt = bool (*)(const char* call, int before);
inline bool SaveKilled(uid_t user, const std::string& folder, const std::vector<std::string>& names, const std::vector<std::string>& contents,
                       TKillAt kill, TFileCallCheck system = nullptr)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t dams = TTestUsers::Dams;
        if (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::Dams) != 0 || ::setuid(user) != 0) ::_exit(1);
        static TKillAt killAt;
        static TFileCallCheck answer;
        static int calls;
        killAt = kill;
        answer = system;
        calls = 0;
        SetFileCallCheck([](const char* call, size_t* bytes) {
            // Killed before a call that changes nothing on disk, the save leaves what it leaves
            // before the next one.
            if (ChangesTheDisk(call) && killAt(call, calls++)) ::kill(::getpid(), SIGKILL);
            return answer ? answer(call, bytes) : 0;
        });
        if (names.size() == 1) ::_exit(WriteWholeFile(String(folder + "/" + names[0]), contents[0]).Error == 0 ? 0 : 2);
        std::vector<std::unique_ptr<TFileReplacement>> files;
        std::vector<TFileReplacement*> set;
        for (size_t i = 0; i < names.size(); ++i) {
            set.push_back(files.emplace_back(std::make_unique<TFileReplacement>(String(folder + "/" + names[i]))).get());
            set.back()->Write(contents[i]);
        }
        ::_exit(CommitTogether(set) == -1 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed";
    return false;
}

// A set of the files at the places, each given its bytes (written in place where it has another
// name, made where there is none, else replaced), killed at the first system call `call` after
// `when()` holds.
struct TKillSet {
    static inline const char* Call = nullptr;
    static inline std::function<bool()> When;
    static int Check(const char* call, size_t*)
    {
        if (std::strcmp(call, Call) == 0 && When()) ::kill(::getpid(), SIGKILL);
        return 0;
    }
};

inline void KillSet(const std::vector<std::pair<std::string, std::string>>& files, const char* call, const std::function<bool()>& when)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<std::unique_ptr<TFileReplacement>> replacements;
        std::vector<TFileReplacement*> set;
        for (const auto& [place, bytes] : files) {
            replacements.push_back(std::make_unique<TFileReplacement>(String(place), TLinkRule::Keep));
            replacements.back()->Write(bytes);
            set.push_back(replacements.back().get());
        }
        TKillSet::Call = call;
        TKillSet::When = when;
        SetFileCallCheck(TKillSet::Check);
        CommitTogether(set);
        ::_exit(0);
    }
    ASSERT_EQ(ExitOf(child), -1);
}

// The user's set file in the folder.
inline std::string SetFileIn(const std::string& folder) { return folder + "/.dorvane-set-" + std::to_string(::geteuid()); }

// A set file's lines made anew by `edit`, each member line as its words (a member's name holds no
// blank here), and sealed again.
inline void RewriteSet(const std::string& set, const std::function<void(std::vector<std::string>& words)>& edit)
{
    std::string text = ReadAllBytes(set), lines;
    text.resize(text.find("\nsum ") + 1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("member ")) {
            std::vector<std::string> words;
            std::istringstream split(line);
            for (std::string word; split >> word;) words.push_back(word);
            edit(words);
            line.clear();
            for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
        }
        lines += line + "\n";
    }
    WriteAllBytes(set, lines + "sum " + std::to_string(Fnv(lines)) + "\n");
}

// The words a set file records of a member's file, of the previous one or of the new one: <device>
// <inode> <birth time> <generation> <owner> <mode> <size> <time of last change> <checksum>, the
// index of the first.
constexpr size_t RecordWords = 9;
inline size_t RecordAt(const std::vector<std::string>& words, bool previous) { return words.size() - (previous ? 2 : 1) * RecordWords; }

// The set file as the version before wrote it: "Dorvane rollback set 4", without the checksums.
inline void MakeSetVersion4(const std::string& set)
{
    RewriteSet(set, [](std::vector<std::string>& words) {
        const long end = static_cast<long>(words.size());
        words.erase(words.begin() + end - 1);                  // of the new file
        words.erase(words.begin() + end - 1 - RecordWords);    // of the previous one
    });
    std::string text = ReadAllBytes(set);
    text.replace(0, text.find('\n'), "Dorvane rollback set 4");
    const size_t sum = text.find("\nsum ") + 1;
    WriteAllBytes(set, text.substr(0, sum) + "sum " + std::to_string(Fnv(text.substr(0, sum))) + "\n");
}

// While it lives, every identity of a file that the saving machinery reads bears another device
// number: the disk attached again after a crash under another number, as a loop image, a USB disk
// or a network mount may be.
struct TAnotherDeviceNumber {
    TAnotherDeviceNumber() { SetFileCallCheck(Shift); }
    ~TAnotherDeviceNumber() { SetFileCallCheck(nullptr); }
    static int Shift(const char* call, size_t* device)
    {
        if (std::strcmp(call, "identity") == 0) *device += 7;
        return 0;
    }
};

// While it lives, the file system keeps no birth times, as ext4 made with 128-byte inodes, ext2,
// ext3 and many network file systems keep none: every identity the saving machinery reads has none.
struct TNoBirthTimes {
    TNoBirthTimes() { SetFileCallCheck(Drop); }
    ~TNoBirthTimes() { SetFileCallCheck(nullptr); }
    static int Drop(const char* call, size_t*) { return std::strcmp(call, "birth time") == 0 ? ENOTSUP : 0; }
};

// While it lives, the file system as the saving machinery sees it: keeping birth times or none,
// giving generations or none, and (where given) every file's owner read as `owner`, as a colleague's
// file would be.
struct TFileSystemSeen {
    static inline bool Births = true, Generations = true;
    static inline std::optional<uid_t> Owner;
    TFileSystemSeen(bool births, bool generations, std::optional<uid_t> owner = std::nullopt)
    {
        Births = births;
        Generations = generations;
        Owner = owner;
        SetFileCallCheck(Check);
    }
    ~TFileSystemSeen() { SetFileCallCheck(nullptr); }
    static int Check(const char* call, size_t* value)
    {
        if ((!Births && std::strcmp(call, "birth time") == 0) || (!Generations && std::strcmp(call, "generation") == 0)) return ENOTSUP;
        if (Owner && std::strcmp(call, "owner") == 0) *value = *Owner;
        return 0;
    }
};

// The generation of the file at the name (FS_IOC_GETVERSION), -1 where its file system gives none.
inline long long GenerationOf(const std::string& name)
{
    const int handle = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    long generation = 0;
    const bool given = handle >= 0 && ::ioctl(handle, _IOR('v', 1, long), &generation) == 0;
    if (handle >= 0) ::close(handle);
    return given ? static_cast<uint32_t>(generation) : -1;
}

}  // namespace rollback
