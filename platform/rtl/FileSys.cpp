#include "platform/rtl/FileSys.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const String& name) { return fs::path(name.ToUtf8()); }
String FromPath(const fs::path& path) { return String(path.string()); }

// 1-based position of the last path delimiter, 0 when none.
int LastDelimiter(const String& s)
{
    for (int i = s.Length(); i >= 1; --i)
        if (s[i] == PathDelim)
            return i;
    return 0;
}

// 1-based position of the extension's dot, 0 when the name part has none.
int ExtensionDot(const String& s)
{
    int delimiter = LastDelimiter(s);
    for (int i = s.Length(); i > delimiter; --i)
        if (s[i] == u'.')
            return i;
    return 0;
}

}  // namespace

bool FileExists(const String& fileName)
{
    std::error_code ec;
    const fs::file_status status = fs::status(ToPath(fileName), ec);
    return !fileName.IsEmpty() && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(const String& dir)
{
    std::error_code ec;
    return !dir.IsEmpty() && fs::is_directory(ToPath(dir), ec);
}

bool CanWrite(const String& name)
{
    std::error_code ec;
    const fs::file_status status = fs::status(ToPath(name), ec);
    if (name.IsEmpty() || !fs::exists(status)) return false;
    return ::access(name.ToUtf8().c_str(), fs::is_directory(status) ? W_OK | X_OK : W_OK) == 0;
}

bool CreateDir(const String& dir)
{
    std::error_code ec;
    return !dir.IsEmpty() && fs::create_directory(ToPath(dir), ec);
}

bool ForceDirectories(const String& dir)
{
    if (dir.IsEmpty())
        return false;
    std::error_code ec;
    fs::create_directories(ToPath(ExcludeTrailingPathDelimiter(dir)), ec);
    return DirectoryExists(dir);
}

bool RemoveDir(const String& dir)
{
    return DirectoryExists(dir) && ::rmdir(dir.ToUtf8().c_str()) == 0;
}

bool DeleteFile(const String& fileName)
{
    return FileExists(fileName) && ::unlink(fileName.ToUtf8().c_str()) == 0;
}

bool RenameFile(const String& oldName, const String& newName)
{
    // Never replaces an existing file.
    std::error_code ec;
    if (fs::exists(ToPath(newName), ec))
        return false;
    return ::rename(oldName.ToUtf8().c_str(), newName.ToUtf8().c_str()) == 0;
}

// ---- Files written whole ----------------------------------------------------------------------

namespace {

// ---- The system calls of a save, each asked of the tests' check first.

TFileCallCheck FileCallCheck = nullptr;

// True when the test has the call fail, errno then set.
bool Refused(const char* call, bool* shortWrite = nullptr)
{
    const int verdict = FileCallCheck ? FileCallCheck(call) : 0;
    if (shortWrite) *shortWrite = verdict == FileCallShort;
    if (verdict > 0) errno = verdict;
    return verdict > 0;
}

int SysOpen(const char* name, int flags, mode_t mode = 0) { return Refused("open") ? -1 : ::open(name, flags, mode); }
ssize_t SysPread(int handle, void* bytes, size_t size, off_t at) { return Refused("read") ? -1 : ::pread(handle, bytes, size, at); }
ssize_t SysWrite(int handle, const void* bytes, size_t size)
{
    bool half = false;
    if (Refused("write", &half)) return -1;
    return ::write(handle, bytes, half && size > 1 ? size / 2 : size);
}
int SysFallocate(int handle, int mode, off_t size) { return Refused("fallocate") ? -1 : ::fallocate(handle, mode, 0, size); }
int SysPosixFallocate(int handle, off_t size) { return Refused("fallocate") ? errno : ::posix_fallocate(handle, 0, size); }
int SysFsync(int handle) { return Refused("fsync") ? -1 : ::fsync(handle); }
int SysFtruncate(int handle, off_t size) { return Refused("ftruncate") ? -1 : ::ftruncate(handle, size); }
int SysRename(const char* from, const char* to) { return Refused("rename") ? -1 : ::rename(from, to); }
int SysLink(const char* from, const char* to) { return Refused("link") ? -1 : ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW); }
int SysUnlink(const char* name) { return Refused("unlink") ? -1 : ::unlink(name); }
int SysFchmod(int handle, mode_t mode) { return Refused("fchmod") ? -1 : ::fchmod(handle, mode); }
int SysFchown(int handle, uid_t owner, gid_t group) { return Refused("fchown") ? -1 : ::fchown(handle, owner, group); }
int SysFsetxattr(int handle, const char* name, const std::string& value)
{
    return Refused("fsetxattr") ? -1 : ::fsetxattr(handle, name, value.data(), value.size(), 0);
}
// A close the test fails closes the file all the same, as the system's does.
int SysClose(int handle)
{
    if (!Refused("close")) return ::close(handle);
    const int error = errno;
    ::close(handle);
    errno = error;
    return -1;
}

// The new files of the replacements under way, and the named staged files, where a signal handler
// finds them: a slot's name counts while the slot is held.
enum : int { SlotFree, SlotFilling, SlotHeld };
struct TPendingFile {
    std::atomic<int> State{SlotFree};
    char Name[PATH_MAX];
};
TPendingFile PendingFiles[32];

// A slot holding the name; -1 when every slot is taken, the new file then being left to the system
// should a signal end the process.
int HoldPendingName(const std::string& name)
{
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(std::size(PendingFiles)); ++i) {
        int expected = SlotFree;
        if (PendingFiles[i].State.compare_exchange_strong(expected, SlotFilling)) {
            std::memcpy(PendingFiles[i].Name, name.c_str(), name.size() + 1);
            PendingFiles[i].State.store(SlotHeld);
            return i;
        }
    }
    return -1;
}

void ReleasePendingName(int& slot)
{
    if (slot >= 0) PendingFiles[slot].State.store(SlotFree);
    slot = -1;
}

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction ActionsBefore[std::size(EndingSignals)];

// Saves putting their files in their places (TPlacing), and the signal sent meanwhile that ends
// the process once they are done.
std::atomic<int> PlacingSaves{0};
std::atomic<int> WaitingSignal{0};

// The new files removed and the action before ours put back.
void RemovePendingFiles(int signal)
{
    for (TPendingFile& file : PendingFiles)
        if (file.State.load() == SlotHeld) ::unlink(file.Name);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        if (EndingSignals[i] == signal) ::sigaction(signal, &ActionsBefore[i], nullptr);
}

// A signal sent (SIGHUP, SIGINT, SIGQUIT, SIGTERM) while files take their places waits until they
// have them or are put back, so that the set and its rollback files are whole when it ends the
// process; a second one ends it at once. The action before ours then has the signal: a fault
// comes back once the handler returns, a signal sent is sent again.
void OnEndingSignal(int signal, siginfo_t* info, void*)
{
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    // The save may end between the two looks: whichever takes the signal back ends the process.
    if (!fault && signal != SIGABRT && PlacingSaves.load() > 0 && WaitingSignal.exchange(signal) == 0 &&
        (PlacingSaves.load() > 0 || WaitingSignal.exchange(0) == 0))
        return;
    RemovePendingFiles(signal);
    if (!fault || info->si_code <= 0) ::raise(signal);
}

// While it lives, files are put in their places: a signal sent waits for its end.
class TPlacing {
public:
    TPlacing() { ++PlacingSaves; }
    ~TPlacing()
    {
        if (--PlacingSaves > 0) return;
        if (const int signal = WaitingSignal.exchange(0)) {
            RemovePendingFiles(signal);
            ::raise(signal);
        }
    }
    TPlacing(const TPlacing&) = delete;
    TPlacing& operator=(const TPlacing&) = delete;
};

bool WriteAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = SysWrite(handle, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The open file's bytes, all of them; false when they cannot be read.
bool ReadAll(int handle, std::string& bytes)
{
    struct stat held {};
    if (::fstat(handle, &held) != 0) return false;
    bytes.resize(static_cast<size_t>(held.st_size));
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = SysPread(handle, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bytes.resize(at);   // shrunk meanwhile
            return n == 0;
        }
        at += static_cast<size_t>(n);
    }
    return true;
}

// A renamed file keeps its new name over a power loss only once its folder is on disk too. False
// when the folder's sync fails; a folder that cannot be opened for it (no read permission) is left
// to the system.
bool SyncFolder(const std::string& folder)
{
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return true;
    const bool ok = SysFsync(handle) == 0 || errno == EINVAL;  // a file system that cannot sync a folder
    const int error = errno;
    ::close(handle);
    errno = error;
    return ok;
}

std::string FolderOf(const std::string& file) { return fs::path(file).parent_path().string(); }

constexpr size_t ReplacementBufferSize = 64 * 1024;

// 16 lower-case hex digits, new at each call.
std::string RandomDigits()
{
    static const uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    static std::atomic<uint64_t> serial{0};
    const uint64_t n = seed ^ (uint64_t(::getpid()) << 40) ^ (++serial * 0x9E3779B97F4A7C15ull);
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return digits;
}

bool AreHexDigits(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The hidden names of new files: ".dorvane-", 16 lower-case hex digits, ".tmp".
constexpr std::string_view NewFilePrefix = ".dorvane-", NewFileSuffix = ".tmp";
constexpr size_t NewFileDigits = 16;

std::string NewFileName(const std::string& folder)
{
    return folder + "/" + std::string(NewFilePrefix) + RandomDigits() + std::string(NewFileSuffix);
}

bool IsNewFileName(std::string_view name)
{
    return name.size() == NewFilePrefix.size() + NewFileDigits + NewFileSuffix.size() && name.starts_with(NewFilePrefix) &&
           name.ends_with(NewFileSuffix) && AreHexDigits(name.substr(NewFilePrefix.size(), NewFileDigits));
}

// The named staged files of the temp folder: "dorvane-" and six letters or digits.
constexpr std::string_view StagedPrefix = "dorvane-";

bool IsStagedFileName(std::string_view name)
{
    return name.size() == StagedPrefix.size() + 6 && name.starts_with(StagedPrefix) &&
           std::all_of(name.begin() + StagedPrefix.size(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether two statuses are of one file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

// The name under which the process reaches an open file, unnamed or not.
std::string FdName(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

// What the symbolic link of the name leads to; empty when it is none.
std::string LinkTarget(const std::string& name)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(name, ec);
    return ec ? std::string() : target.string();
}

// Whether the name leads to the open file.
bool NamesFile(const std::string& name, int handle)
{
    struct stat named {}, held {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(handle, &held) == 0 && SameFile(named, held);
}

// The files that saves left in the folder when their process was killed, those whose names
// `left` takes, removed: a save holds a lock on such a file while it lives, so a file whose lock
// can be taken has nobody writing it. A name is looked at without being opened: only a regular
// file of the user running the sweep is opened and removed.
template <class TLeft>
void RemoveLeftFiles(const std::string& folder, TLeft left)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat named {}, held {};
        if (!left(std::string_view(entry->d_name)) || ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        int handle = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) handle = ::openat(at, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) continue;
        if (::fstat(handle, &held) == 0 && SameFile(named, held) && ::flock(handle, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, held))
            ::unlinkat(at, entry->d_name, 0);
        ::close(handle);
    }
    ::closedir(dir);
}

// The names of the extended attributes that list(buffer, size) gives; none on a file system
// without them, nothing when they cannot be read.
template <class TList>
std::optional<std::vector<std::string>> AttributeNames(TList list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
        std::string names(static_cast<size_t>(size), '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;   // grown meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> out;
        for (size_t from = 0; from < static_cast<size_t>(got);) {
            const size_t end = names.find('\0', from);
            out.push_back(names.substr(from, end - from));
            from = end + 1;
        }
        return out;
    }
}

// The value of an extended attribute that get(buffer, size) gives; nothing when it cannot be read.
template <class TGet>
std::optional<std::string> AttributeValue(TGet get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = get(value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<size_t>(got));
        return value;
    }
}

// The open new file given the owner, group, extended attributes (access control lists among
// them) and permissions of the file `file`, whose status is `place`, those it has not already;
// false when it cannot take them all.
bool GiveAttributes(int handle, const std::string& file, const struct stat& place)
{
    struct stat made {};
    if (::fstat(handle, &made) != 0) return false;
    if ((made.st_uid != place.st_uid || made.st_gid != place.st_gid) && SysFchown(handle, place.st_uid, place.st_gid) != 0)
        return false;
    const auto kept = AttributeNames([&](char* list, size_t size) { return ::llistxattr(file.c_str(), list, size); });
    if (!kept) return false;
    for (const std::string& name : *kept) {
        const auto value = AttributeValue([&](void* v, size_t size) { return ::lgetxattr(file.c_str(), name.c_str(), v, size); });
        if (!value) return false;
        const auto had = AttributeValue([&](void* v, size_t size) { return ::fgetxattr(handle, name.c_str(), v, size); });
        if (had != value && SysFsetxattr(handle, name.c_str(), *value) != 0) return false;
    }
    // What the folder gave the new file (a default access control list) and the file had not.
    const auto given = AttributeNames([&](char* list, size_t size) { return ::flistxattr(handle, list, size); });
    if (!given) return false;
    for (const std::string& name : *given)
        if (std::find(kept->begin(), kept->end(), name) == kept->end() && ::fremovexattr(handle, name.c_str()) != 0 &&
            errno != ENODATA)
            return false;
    // After the owner, which clears the set-id bits, and the access control list, which sets the group's.
    if (::fstat(handle, &made) != 0) return false;
    return (made.st_mode & 07777) == (place.st_mode & 07777) || SysFchmod(handle, place.st_mode & 07777) == 0;
}

// Room on the disk for the file to hold `size` bytes, taken without changing what it holds; a
// file system that cannot take room beyond the end of a file has it taken by the file's growth,
// its bytes kept, and given back when that fails.
bool TakeRoom(int handle, off_t size)
{
    if (size == 0 || SysFallocate(handle, FALLOC_FL_KEEP_SIZE, size) == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
    struct stat before {};
    if (::fstat(handle, &before) != 0) return false;
    const int error = SysPosixFallocate(handle, size);
    if (error != 0 && ::ftruncate(handle, before.st_size) != 0) return false;
    errno = error;
    return error == 0;
}

// Unnamed files want a file system that has them, and the process's file links to give one a name.
bool UnnamedFilesPossible()
{
    static const bool possible = ::access("/proc/self/fd", X_OK) == 0;
    return possible;
}

// Why the file at the place may not be written: the system's error number, 0 when it may (or
// when there is none). A file the user may not write is kept; the superuser may write any file,
// yet a file without any write permission stays read-only for him too.
int WriteRefused(const std::string& place)
{
    struct stat st {};
    if (::stat(place.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
}

// ---- Rollback files.
//
// A rollback file holds the previous bytes of a file about to be written, after a header:
//   Dorvane rollback
//   file <length> <the file's absolute name>
//   set <length> <the set file's name, or nothing>
//   link <length> <the target of the symbolic link that stood at the place, or nothing>
//   identity <device> <inode> <the inode of the new file that takes its name; the same in place>
//   previous <size, -1 for no file> <checksum>
//   new <size> <number of block checksums>
// then the checksums of the new bytes, 8 bytes each, one for each block of SumBlock bytes, then
// the previous bytes. A set file lists its rollback files ("member <length> <name>"), then "end".

constexpr std::string_view RollbackPrefix = ".dorvane-rollback-", SetSuffix = ".set", KeptSuffix = ".kept";
constexpr std::string_view RollbackHead = "Dorvane rollback\n", SetHead = "Dorvane rollback set\n";
constexpr size_t SumBlock = 4096;

uint64_t Checksum(std::string_view bytes)
{
    uint64_t sum = 14695981039346656037ull;
    for (const unsigned char c : bytes) sum = (sum ^ c) * 1099511628211ull;
    return sum;
}

std::vector<uint64_t> BlockSums(std::string_view bytes)
{
    std::vector<uint64_t> sums;
    for (size_t from = 0; from < bytes.size(); from += SumBlock) sums.push_back(Checksum(bytes.substr(from, SumBlock)));
    return sums;
}

bool IsRollbackName(std::string_view name, std::string_view suffix)
{
    return name.size() == RollbackPrefix.size() + 16 + suffix.size() && name.starts_with(RollbackPrefix) &&
           name.ends_with(suffix) && AreHexDigits(name.substr(RollbackPrefix.size(), 16));
}

struct TRollback {
    std::string Target, Set, Link;
    unsigned long long Device = 0, Inode = 0, NewInode = 0;
    long long PreviousSize = -1;
    uint64_t PreviousSum = 0;
    long long NewSize = 0;
    std::vector<uint64_t> Sums;
    std::string Previous;
};

std::string Field(std::string_view key, const std::string& text)
{
    return std::string(key) + " " + std::to_string(text.size()) + " " + text + "\n";
}

std::string RollbackHeader(const TRollback& r)
{
    std::string header = std::string(RollbackHead) + Field("file", r.Target) + Field("set", r.Set) + Field("link", r.Link) + "identity " +
                         std::to_string(r.Device) + " " + std::to_string(r.Inode) + " " + std::to_string(r.NewInode) +
                         "\nprevious " + std::to_string(r.PreviousSize) + " " + std::to_string(r.PreviousSum) + "\nnew " +
                         std::to_string(r.NewSize) + " " + std::to_string(r.Sums.size()) + "\n";
    for (const uint64_t sum : r.Sums)
        for (int b = 0; b < 8; ++b) header += char(sum >> (8 * b));
    return header;
}

// Reading a header: each call takes its part from the front of `rest`, false when it is not there.
bool Take(std::string_view& rest, std::string_view text)
{
    if (!rest.starts_with(text)) return false;
    rest.remove_prefix(text.size());
    return true;
}

template <class TNumber>
bool TakeNumber(std::string_view& rest, TNumber& n, char end)
{
    const auto [past, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc() || past == rest.data() + rest.size() || *past != end) return false;
    rest.remove_prefix(static_cast<size_t>(past - rest.data()) + 1);
    return true;
}

bool TakeField(std::string_view& rest, std::string_view key, std::string& text)
{
    size_t length = 0;
    if (!Take(rest, key) || !Take(rest, " ") || !TakeNumber(rest, length, ' ') || length >= rest.size() || rest[length] != '\n')
        return false;
    text = std::string(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    return true;
}

// A rollback file's bytes read; false when it is not whole (its making was cut short).
bool ParseRollback(std::string_view rest, TRollback& r)
{
    size_t sums = 0;
    if (!Take(rest, RollbackHead) || !TakeField(rest, "file", r.Target) || !TakeField(rest, "set", r.Set) || !TakeField(rest, "link", r.Link) ||
        !Take(rest, "identity ") || !TakeNumber(rest, r.Device, ' ') || !TakeNumber(rest, r.Inode, ' ') ||
        !TakeNumber(rest, r.NewInode, '\n') || !Take(rest, "previous ") || !TakeNumber(rest, r.PreviousSize, ' ') ||
        !TakeNumber(rest, r.PreviousSum, '\n') || !Take(rest, "new ") || !TakeNumber(rest, r.NewSize, ' ') ||
        !TakeNumber(rest, sums, '\n') || rest.size() / 8 < sums)
        return false;
    for (size_t i = 0; i < sums; ++i) {
        uint64_t sum = 0;
        for (int b = 0; b < 8; ++b) sum |= uint64_t(static_cast<unsigned char>(rest[i * 8 + b])) << (8 * b);
        r.Sums.push_back(sum);
    }
    rest.remove_prefix(sums * 8);
    r.Previous = std::string(rest);
    return static_cast<long long>(rest.size()) == std::max(r.PreviousSize, 0ll) && Checksum(rest) == r.PreviousSum;
}

// The folder of rollback files for files whose own folder takes none.
std::string DataFolder() { return ExcludeTrailingPathDelimiter(UserDataDir()).ToUtf8(); }

// The bytes written to a rollback file just made, synced with its folder; false when they are not.
bool FillRollbackFile(int handle, const std::string& name, std::string_view header, std::string_view body)
{
    return WriteAll(handle, header) && WriteAll(handle, body) && SysFsync(handle) == 0 && SyncFolder(FolderOf(name));
}

// A rollback file holding the header and the body, made and locked, in the folder where it takes
// it, else in the user's data folder: its handle, its name in `name`; -1 with errno when neither
// takes it.
int MakeRollbackFile(const std::string& folder, std::string_view suffix, mode_t mode, gid_t group, std::string& name,
                     std::string_view header = {}, std::string_view body = {})
{
    int error = 0;
    for (const std::string& at : {folder, DataFolder()}) {
        if (at != folder && !ForceDirectories(String(at))) break;
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = at + "/" + std::string(RollbackPrefix) + RandomDigits() + std::string(suffix);
            const int handle = SysOpen(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (handle >= 0) {
                ::flock(handle, LOCK_EX);
                (void)::fchown(handle, static_cast<uid_t>(-1), group);   // readable by the file's group
                if ((header.empty() && body.empty()) || FillRollbackFile(handle, name, header, body)) return handle;
                error = errno;
                ::unlink(name.c_str());
                ::close(handle);
                break;
            }
            error = errno;
            if (error != EEXIST) break;
        }
        if (at == DataFolder() || (error != EACCES && error != EPERM && error != EROFS && error != ENOSPC && error != EDQUOT))
            break;
    }
    name.clear();
    errno = error;
    return -1;
}

// Whether a status is of the file a rollback file was made for, or of the new file of its save.
bool OfTheSave(const struct stat& st, const TRollback& r)
{
    return st.st_dev == r.Device && (st.st_ino == r.Inode || st.st_ino == r.NewInode);
}

// Whether the file's bytes are what the save left, block by block: each block is the new bytes'
// block, or the previous bytes' (with the zeros of room taken past their end), or, where the new
// bytes end before their end was cut, the new bytes up to there and the previous ones after. A
// write is cut short by a kill only at a block's edge.
bool LeftBySave(std::string_view content, const TRollback& r)
{
    const std::string_view previous = r.Previous;
    const size_t newSize = static_cast<size_t>(r.NewSize);
    if (content.size() > std::max(previous.size(), newSize)) return false;
    // Whether the bytes at `from` are the previous bytes there, or zeros past their end.
    auto isPrevious = [&](std::string_view bytes, size_t from) {
        const size_t kept = from < previous.size() ? std::min(bytes.size(), previous.size() - from) : 0;
        return bytes.substr(0, kept) == previous.substr(std::min(from, previous.size()), kept) &&
               std::all_of(bytes.begin() + kept, bytes.end(), [](char c) { return c == 0; });
    };
    for (size_t from = 0, b = 0; from < content.size(); from += SumBlock, ++b) {
        const std::string_view block = content.substr(from, SumBlock);
        const size_t newLength = from < newSize ? std::min(SumBlock, newSize - from) : 0;
        const bool hasNew = b < r.Sums.size() && newLength > 0;
        if (hasNew && block.size() == newLength && Checksum(block) == r.Sums[b]) continue;
        if (isPrevious(block, from)) continue;
        if (!hasNew || block.size() <= newLength || Checksum(block.substr(0, newLength)) != r.Sums[b] ||
            !isPrevious(block.substr(newLength), from + newLength))
            return false;
    }
    return true;
}

enum class TFound { AsItWas, LeftBySave, Changed };

// What the place of a rollback file holds.
TFound Examine(const TRollback& r)
{
    struct stat st {};
    if (::lstat(r.Target.c_str(), &st) != 0)
        return errno == ENOENT && r.PreviousSize < 0 && r.Link.empty() ? TFound::AsItWas : TFound::Changed;
    if (S_ISLNK(st.st_mode) && !r.Link.empty() && LinkTarget(r.Target) == r.Link) return TFound::AsItWas;
    if (!S_ISREG(st.st_mode) || !OfTheSave(st, r)) return TFound::Changed;
    if (r.PreviousSize < 0) return st.st_ino == r.NewInode ? TFound::LeftBySave : TFound::Changed;
    const int handle = ::open(r.Target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    std::string content;
    const bool read = handle >= 0 && ReadAll(handle, content);
    if (handle >= 0) ::close(handle);
    if (!read) return TFound::Changed;
    if (content == r.Previous) return TFound::AsItWas;
    return LeftBySave(content, r) ? TFound::LeftBySave : TFound::Changed;
}

// The previous bytes at the place again, over the file of the save; where there was none, the
// save's new file removed. False when it could not be done.
bool PutPreviousBack(const TRollback& r)
{
    struct stat st {};
    if (r.PreviousSize < 0) {
        if (::lstat(r.Target.c_str(), &st) != 0) return errno == ENOENT && r.Link.empty();
        if (st.st_dev != r.Device || st.st_ino != r.NewInode) return false;
        if (r.Link.empty()) return SysUnlink(r.Target.c_str()) == 0 && SyncFolder(FolderOf(r.Target));
        // The link made again beside the place under a name of its own, then given the place's.
        const std::string link = NewFileName(FolderOf(r.Target));
        if (::symlink(r.Link.c_str(), link.c_str()) != 0) return false;
        if (SysRename(link.c_str(), r.Target.c_str()) != 0) {
            const int error = errno;
            ::unlink(link.c_str());
            errno = error;
            return false;
        }
        return SyncFolder(FolderOf(r.Target));
    }
    const int handle = SysOpen(r.Target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return false;
    const bool ok = ::fstat(handle, &st) == 0 && OfTheSave(st, r) && WriteAll(handle, r.Previous) &&
                    SysFtruncate(handle, static_cast<off_t>(r.Previous.size())) == 0 && SysFsync(handle) == 0;
    const int error = errno;
    const bool closed = SysClose(handle) == 0;
    if (closed) errno = error;
    return ok && closed;
}

void NoticeOnStandardError(const String& sentence) { std::fprintf(stderr, "%s\n", sentence.ToUtf8().c_str()); }
TFileNotice FileNotice = NoticeOnStandardError;

// A rollback or set file opened and locked for dealing with it; -1 when it is none to deal with
// now: gone, no regular file, or locked by the save under way or by another process's recovery.
int OpenRollback(const std::string& name)
{
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return -1;
    const int handle = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return -1;
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && NamesFile(name, handle)) return handle;
    ::close(handle);
    return -1;
}

// A whole rollback file's place dealt with: as it was, the file removed; left by its save, the
// previous bytes put back; changed since, the file kept under a name of its own. False when the
// previous bytes could not be put back.
bool Resolve(const std::string& name, const TRollback& r)
{
    switch (Examine(r)) {
    case TFound::AsItWas:
        ::unlink(name.c_str());
        return true;
    case TFound::LeftBySave:
        if (!PutPreviousBack(r)) {
            FileNotice("The file " + String(r.Target) +
                       " could not be put back as it was before a save that did not finish: its previous content is kept in " +
                       String(name) + ".");
            return false;
        }
        ::unlink(name.c_str());
        FileNotice("The file " + String(r.Target) + " was put back as it was before a save that did not finish.");
        return true;
    case TFound::Changed:
        break;
    }
    const std::string kept = name + std::string(KeptSuffix);
    if (::rename(name.c_str(), kept.c_str()) != 0) return false;
    FileNotice("The file " + String(r.Target) + " has changed since a save that did not finish: its previous content is kept in " +
               String(kept) + ".");
    return true;
}

// A set's files put back together; the set file removed once each is dealt with. A set file cut
// short was being made: no place was touched yet.
void RecoverSet(const std::string& setName)
{
    const int handle = OpenRollback(setName);
    if (handle < 0) return;
    std::string bytes;
    std::vector<std::string> members;
    bool whole = ReadAll(handle, bytes);
    std::string_view rest = bytes;
    whole = whole && Take(rest, SetHead);
    for (std::string member; whole && !Take(rest, "end\n");) {
        whole = TakeField(rest, "member", member);
        members.push_back(member);
    }
    bool done = true;
    std::vector<int> held;
    if (!whole) members.clear();   // its files' rollback files, once alone, are removed
    for (const std::string& member : members) {
        const int h = OpenRollback(member);
        struct stat st {};
        if (h < 0) {
            done = done && ::lstat(member.c_str(), &st) != 0;   // gone: dealt with
            continue;
        }
        held.push_back(h);
        TRollback r;
        std::string memberBytes;
        if (!ReadAll(h, memberBytes) || !ParseRollback(memberBytes, r))
            ::unlink(member.c_str());
        else
            done = Resolve(member, r) && done;
    }
    for (const int h : held) ::close(h);
    if (done) ::unlink(setName.c_str());
    ::close(handle);
}

// The rollback file's save dealt with; one for a file outside `onlyFolder` (when given) is left.
void Recover(const std::string& name, const std::string& onlyFolder)
{
    const int handle = OpenRollback(name);
    if (handle < 0) return;
    std::string bytes;
    TRollback r;
    if (!ReadAll(handle, bytes) || !ParseRollback(bytes, r)) {
        ::unlink(name.c_str());   // cut short while made: its place was not touched
    } else if (!onlyFolder.empty() && FolderOf(r.Target) != onlyFolder) {
        // a file of another folder, left for a save there
    } else if (r.Set.empty()) {
        Resolve(name, r);
    } else {
        struct stat st {};
        if (::lstat(r.Set.c_str(), &st) != 0) {
            ::unlink(name.c_str());   // its set took its places, or never touched them
        } else {
            ::close(handle);
            RecoverSet(r.Set);
            return;
        }
    }
    ::close(handle);
}

// The rollback and set files in the folder, and those of the user's data folder for its files,
// dealt with; then the new files that killed replacements left in the folder removed.
void RecoverFolder(const std::string& folder)
{
    std::vector<std::string> folders = {folder};
    if (const std::string data = DataFolder(); data != folder) folders.push_back(data);
    for (const std::string& at : folders) {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(at.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (IsRollbackName(entry->d_name, "") || IsRollbackName(entry->d_name, SetSuffix)) names.push_back(entry->d_name);
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (name.ends_with(SetSuffix))
                RecoverSet(at + "/" + name);
            else
                Recover(at + "/" + name, at == folder ? std::string() : folder);
        }
    }
    RemoveLeftFiles(folder, IsNewFileName);
}

}  // namespace

void SetFileCallCheck(TFileCallCheck check) { FileCallCheck = check; }

void SetFileNotice(TFileNotice notice) { FileNotice = notice ? notice : NoticeOnStandardError; }

void RecoverRollbacks(const String& fileName)
{
    std::error_code ec;
    const fs::path name = fs::absolute(ToPath(fileName), ec);
    if (ec) return;
    RecoverFolder(name.parent_path().string());
}

String KeptFileText(const String& keptRollback)
{
    return keptRollback.IsEmpty() ? String("The file is as it was.")
                                   : "The file may be damaged: its previous content is kept in " + keptRollback + ".";
}

String SaveFailureText(int error, const String& keptRollback)
{
    return SystemErrorText(error) + (keptRollback.IsEmpty() ? String() : ". " + KeptFileText(keptRollback));
}

TFileReplacement::TFileReplacement(const String& fileName, TLinkRule links)
{
    std::error_code ec;
    fs::path target = fs::absolute(ToPath(fileName), ec);
    struct stat link {};
    if (!ec && links == TLinkRule::Keep && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        target = fs::weakly_canonical(target, ec);
    if (ec) {
        FError = ec.value();
        return;
    }
    FTarget = target.string();
    RecoverFolder(FolderOf(FTarget));
    // A folder, a device, a pipe or a socket at the place is no file to replace.
    struct stat place {};
    const bool placeHeld = ::lstat(FTarget.c_str(), &place) == 0;
    if (placeHeld && !S_ISREG(place.st_mode) && !S_ISLNK(place.st_mode)) {
        FError = S_ISDIR(place.st_mode) ? EISDIR : EPERM;
        return;
    }
    const bool regular = placeHeld && S_ISREG(place.st_mode);
    FHadPrevious = regular;
    if (placeHeld && S_ISLNK(place.st_mode)) FPreviousLink = LinkTarget(FTarget);
    FDevice = place.st_dev;
    FInode = place.st_ino;
    const bool inPlaceWorks = regular && (links == TLinkRule::Keep || place.st_nlink == 1);
    FInPlace = links == TLinkRule::Keep && regular && place.st_nlink > 1;
    if (!FInPlace && !MakeNewFile(regular ? &place : nullptr, inPlaceWorks))
        FInPlace = inPlaceWorks && (FError == 0 || FError == EACCES || FError == EPERM || FError == EROFS);
    if (FInPlace) OpenInPlace();
}

bool TFileReplacement::MakeNewFile(const struct stat* place, bool inPlaceWorks)
{
    const std::string folder = FolderOf(FTarget);
    if (UnnamedFilesPossible()) {
        FHandle = SysOpen(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (FHandle < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            FError = errno;
            return false;
        }
        if (FHandle >= 0) ::flock(FHandle, LOCK_EX);
    }
    for (int attempt = 0; FHandle < 0 && attempt < 100; ++attempt) {
        FNew = NewFileName(folder);
        FSlot = HoldPendingName(FNew);
        FHandle = SysOpen(FNew.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle < 0) {
            FError = errno;
            FNew.clear();
            ReleasePendingName(FSlot);
            if (FError != EEXIST) return false;
        } else if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0 || !NamesFile(FNew, FHandle)) {
            // Taken for a left file by another process's replacement, which removes it.
            ::close(std::exchange(FHandle, -1));
            FNew.clear();
            ReleasePendingName(FSlot);
        }
    }
    if (FHandle < 0) {
        if (FError == 0) FError = EEXIST;   // every name tried was taken
        return false;
    }
    FError = 0;
    if (place && !GiveAttributes(FHandle, FTarget, *place) && inPlaceWorks) {
        FError = errno;
        Abandon();
        return false;
    }
    return true;
}

// Opened for reading too where the user may: a file system that cannot take room beyond a file's
// end has it taken by reading and writing every block.
void TFileReplacement::OpenInPlace()
{
    FHandle = SysOpen(FTarget.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (FHandle < 0 && errno == EACCES) FHandle = SysOpen(FTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {};
    FError = FHandle < 0 ? errno : ::fstat(FHandle, &held) != 0 ? errno : 0;
    FKeptSize = held.st_size;
    if (FError == 0 && (held.st_dev != FDevice || held.st_ino != FInode)) FError = EAGAIN;   // replaced meanwhile
}

TFileReplacement::~TFileReplacement()
{
    if (FTouched) PutBack();
    Abandon();
    if (FRollbackHandle >= 0) ::close(FRollbackHandle);
}

void TFileReplacement::Abandon()
{
    // Room taken by the file's growth is given back.
    if (FInPlace && FPrepared && !FTouched && FHandle >= 0) (void)::ftruncate(FHandle, FKeptSize);
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    if (!FNew.empty()) ::unlink(FNew.c_str());
    FNew.clear();
    ReleasePendingName(FSlot);
    if (!FTouched && !DropRollback()) {
        FRollback.clear();   // its file untouched: removed by the next recovery
        ::close(std::exchange(FRollbackHandle, -1));
    }
}

bool TFileReplacement::Fail()
{
    FError = errno;
    Abandon();
    return false;
}

bool TFileReplacement::Flush()
{
    const bool ok = WriteAll(FHandle, FBuffer);
    FBuffer.clear();
    return ok || Fail();
}

bool TFileReplacement::Write(std::string_view bytes)
{
    if (FHandle < 0 || FPrepared) return false;
    if (FInPlace || FBuffer.size() + bytes.size() < ReplacementBufferSize) {
        FBuffer.append(bytes);
        return true;
    }
    return Flush() && (WriteAll(FHandle, bytes) || Fail());
}

bool TFileReplacement::KeepPrevious()
{
    // What stood at the place, and what takes it.
    if (FInPlace) {
        if (!ReadAll(FHandle, FPrevious)) {
            if (errno == EBADF) errno = EACCES;   // a file the user may write but not read
            return Fail();
        }
    } else if (FHadPrevious) {
        const int handle = SysOpen(FTarget.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat held {};
        const bool read = handle >= 0 && ::fstat(handle, &held) == 0 && ReadAll(handle, FPrevious);
        const int error = errno;
        if (handle >= 0) ::close(handle);
        errno = error;
        if (!read) return Fail();
        if (held.st_dev != FDevice || held.st_ino != FInode) FHadPrevious = false, FPrevious.clear();   // gone meanwhile
    }
    std::string written;
    if (!FInPlace && !ReadAll(FHandle, written)) return Fail();
    struct stat made {};
    if (::fstat(FHandle, &made) != 0) return Fail();
    const std::string_view bytes = FInPlace ? std::string_view(FBuffer) : std::string_view(written);
    if (!FHadPrevious) FDevice = made.st_dev;
    TRollback r;
    r.Target = FTarget;
    r.Set = FSet;
    r.Device = FDevice;
    r.Inode = FHadPrevious ? FInode : 0;
    r.NewInode = made.st_ino;
    r.PreviousSize = FHadPrevious ? static_cast<long long>(FPrevious.size()) : -1;
    r.PreviousSum = Checksum(FPrevious);
    r.Link = FPreviousLink;
    r.NewSize = static_cast<long long>(bytes.size());
    r.Sums = BlockSums(bytes);
    FNewInode = made.st_ino;
    FRollbackHandle =
        MakeRollbackFile(FolderOf(FTarget), "", (made.st_mode & 0666) | 0600, made.st_gid, FRollback, RollbackHeader(r), FPrevious);
    return FRollbackHandle >= 0 || Fail();
}

bool TFileReplacement::Prepare()
{
    if (FHandle < 0) return false;
    if (FPrepared) return true;
    if (FInPlace) {
        if (!KeepPrevious()) return false;
        if (!TakeRoom(FHandle, static_cast<off_t>(FBuffer.size()))) return Fail();
    } else {
        if (!Flush()) return false;
        if (SysFsync(FHandle) != 0) return Fail();
        // An unnamed file takes a name of its own in the folder, to be renamed to the place's.
        const std::string link = FdName(FHandle);
        const std::string folder = FolderOf(FTarget);
        for (int attempt = 0; FNew.empty(); ++attempt) {
            FNew = NewFileName(folder);
            FSlot = HoldPendingName(FNew);
            if (SysLink(link.c_str(), FNew.c_str()) == 0) break;
            const int error = errno;
            FNew.clear();
            ReleasePendingName(FSlot);
            errno = error;
            if (error != EEXIST || attempt == 100) return Fail();
        }
    }
    FPrepared = true;
    return true;
}

bool TFileReplacement::Place()
{
    if (FInPlace) {
        // The room is taken: the bytes overwrite the file's from its start (only read at offsets
        // so far), and it then ends where they do.
        FTouched = true;
        const bool ok = WriteAll(FHandle, FBuffer) && SysFtruncate(FHandle, static_cast<off_t>(FBuffer.size())) == 0 &&
                        SysFsync(FHandle) == 0;
        const int error = errno;
        const bool closed = SysClose(std::exchange(FHandle, -1)) == 0;
        FError = ok && closed ? 0 : ok ? errno : error;
        return ok && closed;
    }
    if (SysRename(FNew.c_str(), FTarget.c_str()) != 0) {
        FError = errno;
        return false;
    }
    FTouched = true;
    FNew.clear();
    ::close(std::exchange(FHandle, -1));   // the lock is let go once the new file has its name
    ReleasePendingName(FSlot);
    // The new bytes are whole and synced: a folder that fails to sync its entry is left to the system.
    SyncFolder(FolderOf(FTarget));
    return true;
}

bool TFileReplacement::PutBack()
{
    if (!FTouched || FRollback.empty()) return true;
    TRollback r;
    r.Target = FTarget;
    r.Device = FDevice;
    r.Inode = FHadPrevious ? FInode : 0;
    r.NewInode = FNewInode;
    r.PreviousSize = FHadPrevious ? static_cast<long long>(FPrevious.size()) : -1;
    r.Previous = FPrevious;
    r.Link = FPreviousLink;
    FTouched = false;
    const bool back = PutPreviousBack(r);
    if (!back) FKept = FRollback;
    if (!back || !DropRollback()) {
        FRollback.clear();   // a rollback file left of a file as it was is removed by the next recovery
        ::close(std::exchange(FRollbackHandle, -1));
    }
    return back;
}

bool TFileReplacement::DropRollback()
{
    if (FRollback.empty()) return true;
    if (SysUnlink(FRollback.c_str()) != 0) return false;
    FRollback.clear();
    if (FRollbackHandle >= 0) ::close(std::exchange(FRollbackHandle, -1));
    return true;
}

bool TFileReplacement::Commit()
{
    const TPlacing placing;
    if (!Prepare()) return false;
    // The new bytes hold once the rollback file is gone; one that cannot be removed has them put back.
    if (Place() && DropRollback()) {
        FTouched = false;
        Abandon();
        return true;
    }
    const int error = FError ? FError : errno;
    PutBack();
    Abandon();
    FError = error;
    return false;
}

int CommitTogether(const std::vector<TFileReplacement*>& files)
{
    if (files.empty()) return -1;
    if (files.size() == 1) return files[0]->Commit() ? -1 : 0;
    const TPlacing placing;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i]->Error() != 0 || files[i]->FHandle < 0) return static_cast<int>(i);
    // The set file, then each file's rollback file naming it, then the set file lists them all.
    std::string setName;
    const int set = MakeRollbackFile(FolderOf(files[0]->FTarget), SetSuffix, 0644, static_cast<gid_t>(-1), setName);
    auto fail = [&](size_t failed, int error, size_t touched) {
        bool keepSet = false;
        for (size_t i = 0; i < files.size(); ++i) {
            if (i < touched) keepSet = !files[i]->PutBack() || keepSet;
            files[i]->Abandon();
        }
        if (files[failed]->FError == 0) files[failed]->FError = error;
        if (!setName.empty() && !keepSet) ::unlink(setName.c_str());
        if (set >= 0) ::close(set);
        return static_cast<int>(failed);
    };
    if (set < 0) return fail(0, errno, 0);
    // Every new file ready before any rollback file takes room.
    for (size_t i = 0; i < files.size(); ++i) {
        files[i]->FSet = setName;
        if (!files[i]->Prepare()) return fail(i, files[i]->Error(), 0);
    }
    std::string list(SetHead);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->FInPlace && !files[i]->KeepPrevious()) return fail(i, files[i]->Error(), 0);
        list += Field("member", files[i]->FRollback);
    }
    list += "end\n";
    if (!FillRollbackFile(set, setName, list, "")) return fail(0, errno, 0);
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i]->Place()) return fail(i, files[i]->Error(), i + 1);
    if (SysUnlink(setName.c_str()) != 0) return fail(0, errno, files.size());
    setName.clear();
    for (TFileReplacement* file : files) {
        file->FTouched = false;
        file->DropRollback();   // one left behind is removed by the next recovery: its set is gone
        file->FError = 0;
        file->Abandon();
    }
    ::close(set);
    return -1;
}

int WriteWholeFile(const String& fileName, std::string_view bytes, String* keptRollback)
{
    if (keptRollback) *keptRollback = String();
    if (const int refused = WriteRefused(ToPath(fileName).string())) return refused;
    TFileReplacement file(fileName, TLinkRule::Keep);
    if (file.Write(bytes) && file.Commit()) return 0;
    if (keptRollback) *keptRollback = String(file.KeptRollback());
    return file.Error() ? file.Error() : EIO;
}

TStagedFile::TStagedFile()
{
    const std::string folder = GetTempDir().ToUtf8();
    RemoveLeftFiles(ExcludeTrailingPathDelimiter(String(folder)).ToUtf8(), IsStagedFileName);
    FHandle = SysOpen(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FHandle >= 0) {
        FName = FdName(FHandle);
        return;
    }
    // A temp folder without unnamed files: a named file, locked while it lives, removed with the
    // staged file.
    std::string name = folder + std::string(StagedPrefix) + "XXXXXX";
    FHandle = Refused("open") ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
    FError = FHandle < 0 ? errno : 0;
    if (FHandle < 0) return;
    ::flock(FHandle, LOCK_EX);
    FName = FNamed = name;
    FSlot = HoldPendingName(FNamed);
}

TStagedFile::~TStagedFile()
{
    if (!FNamed.empty()) ::unlink(FNamed.c_str());
    ReleasePendingName(FSlot);
    if (FHandle >= 0) ::close(FHandle);
}

String SystemErrorText(int error) { return String(std::strerror(error)); }

String TempFolderErrorText(int error) { return "the temporary folder " + GetTempDir() + ": " + SystemErrorText(error); }

int ReadWholeFile(const String& fileName, std::string& bytes)
{
    const int handle = SysOpen(fileName.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return errno;
    const int error = ReadAll(handle, bytes) ? 0 : errno;
    ::close(handle);
    return error;
}

int UnreportedWriteError(Int64 bytes)
{
    constexpr Int64 LibraryBuffers = 1 << 20;
    struct statvfs room {};
    if (::statvfs(GetTempDir().ToUtf8().c_str(), &room) != 0) return EIO;
    const Int64 left = static_cast<Int64>(room.f_bavail) * static_cast<Int64>(room.f_frsize);
    return left < bytes + LibraryBuffers ? ENOSPC : EIO;
}

void RemoveReplacementsOnSignals()
{
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction& before = ActionsBefore[i];
        if (::sigaction(EndingSignals[i], nullptr, &before) != 0) continue;
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = OnEndingSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(EndingSignals[i], &action, nullptr);
    }
}

String ExtractFilePath(const String& fileName) { return Copy(fileName, 1, LastDelimiter(fileName)); }

String ExtractFileDir(const String& fileName)
{
    int delimiter = LastDelimiter(fileName);
    return Copy(fileName, 1, delimiter > 1 ? delimiter - 1 : delimiter);
}

String ExtractFileName(const String& fileName) { return Copy(fileName, LastDelimiter(fileName) + 1); }

String ExtractFileExt(const String& fileName)
{
    int dot = ExtensionDot(fileName);
    return dot > 0 ? Copy(fileName, dot) : String();
}

String ChangeFileExt(const String& fileName, const String& extension)
{
    int dot = ExtensionDot(fileName);
    return (dot > 0 ? Copy(fileName, 1, dot - 1) : fileName) + extension;
}

String IncludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? Copy(path, 1, path.Length() - 1) : path;
}

String ExpandFileName(const String& fileName)
{
    if (fileName.IsEmpty())
        return String();
    std::error_code ec;
    String result = FromPath(fs::absolute(ToPath(fileName), ec).lexically_normal());
    // "dir/" names a folder and keeps its delimiter; "dir/." does not.
    const bool folder = fileName[fileName.Length()] == PathDelim;
    return folder || result == "/" ? result : ExcludeTrailingPathDelimiter(result);
}

String GetCurrentDir()
{
    std::error_code ec;
    return FromPath(fs::current_path(ec));
}

bool SetCurrentDir(const String& dir) { return ::chdir(dir.ToUtf8().c_str()) == 0; }

String ProgramFileName()
{
    std::error_code ec;
    return FromPath(fs::read_symlink("/proc/self/exe", ec));
}

String ProgramDir() { return ExtractFilePath(ProgramFileName()); }

namespace {
// The arguments the kernel keeps for the process, each ended by a zero byte.
const std::vector<String>& CommandLine()
{
    static const std::vector<String> args = [] {
        std::vector<String> out;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string arg;
        while (std::getline(in, arg, '\0'))
            out.push_back(String(arg));
        return out;
    }();
    return args;
}
}  // namespace

Integer ParamCount() { return std::max<Integer>(0, static_cast<Integer>(CommandLine().size()) - 1); }

String ParamStr(Integer index)
{
    if (index == 0) return ProgramFileName();
    if (index < 0 || index >= static_cast<Integer>(CommandLine().size())) return String();
    return CommandLine()[index];
}

String GetTempDir()
{
    const char* tmp = ::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(String(tmp && *tmp ? tmp : "/tmp"));
}

String GetTempFileName(const String& prefix)
{
    std::string pattern = (GetTempDir() + prefix + "XXXXXX").ToUtf8();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return String();
    ::close(fd);
    return String(pattern);
}

namespace {

// The folder a base-directory variable names, else the fallback.
String XdgDir(const char* variable, const String& fallback)
{
    const char* value = ::getenv(variable);
    if (value && value[0] == '/') return IncludeTrailingPathDelimiter(String(value));
    return IncludeTrailingPathDelimiter(fallback);
}

}  // namespace

String UserHomeDir()
{
    const char* home = ::getenv("HOME");
    return IncludeTrailingPathDelimiter(String(home && *home ? home : "/"));
}

String UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", UserHomeDir() + ".config"); }
String UserDataDir() { return XdgDir("XDG_DATA_HOME", UserHomeDir() + ".local/share"); }
String UserRuntimeDir() { return XdgDir("XDG_RUNTIME_DIR", GetTempDir()); }

bool SameFileName(const String& a, const String& b)
{
    std::error_code ecA, ecB;
    fs::path pa = fs::weakly_canonical(fs::absolute(ToPath(a), ecA), ecA);
    fs::path pb = fs::weakly_canonical(fs::absolute(ToPath(b), ecB), ecB);
    if (ecA || ecB)
        return ExpandFileName(a) == ExpandFileName(b);
    return pa == pb;
}

String NativePath(const String& storedName)
{
    const String converted = StringReplace(storedName, "\\", "/", rfReplaceAll);
    std::error_code ec;
    if (converted.IsEmpty() || fs::exists(ToPath(converted), ec))
        return converted;

    // Walk the parts from the root (or the current folder), taking at each
    // step the exact name when it exists, else the first name in sorted
    // order that matches without regard to case.
    const fs::path wanted = ToPath(converted);
    fs::path found = wanted.is_absolute() ? wanted.root_path() : fs::path();
    for (const fs::path& part : wanted.relative_path()) {
        fs::path exact = found / part;
        if (part == "." || part == ".." || fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        std::vector<fs::path> matches;
        for (const auto& entry : fs::directory_iterator(found.empty() ? fs::path(".") : found, ec))
            if (AnsiSameText(FromPath(entry.path().filename()), FromPath(part)))
                matches.push_back(entry.path().filename());
        if (matches.empty())
            return converted;
        found /= *std::min_element(matches.begin(), matches.end());
    }
    return FromPath(found);
}

Integer FindFirst(const String& path, Integer attr, TSearchRec& rec)
{
    (void)attr;
    rec = TSearchRec();
    const String native = NativePath(path);
    const std::string folder = ExtractFileDir(native).ToUtf8(), pattern = ExtractFileName(native).ToUtf8();
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end(), std::greater<>());   // taken from the back
    for (const std::string& n : names) rec.Pending.push_back(n);
    return FindNext(rec);
}

Integer FindNext(TSearchRec& rec)
{
    if (rec.Pending.empty()) return 2;
    const fs::path p(rec.Pending.back().ToUtf8());
    rec.Pending.pop_back();
    std::error_code error;
    rec.Name = p.filename().string();
    rec.Attr = fs::is_directory(p, error) ? faDirectory : 0;
    rec.Size = rec.Attr ? 0 : static_cast<Int64>(fs::file_size(p, error));
    return 0;
}

void FindClose(TSearchRec& rec) { rec = TSearchRec(); }
