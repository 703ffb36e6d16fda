#include "platform/rtl/Rollback.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <thread>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RollbackPrefix = ".dorvane-rollback-", SetPrefix = ".dorvane-set-", AsidePrefix = ".dorvane-aside-";
constexpr std::string_view RollbackHead = "Dorvane rollback 4\n", SetHead = "Dorvane rollback set 5\n";
// The records of earlier versions are read too: rollback files that name no owner, permissions
// nor generation (3), nor birth time (2, named from their file's device and inode), and sets that
// bind their files by identities, sizes and times of last change (4), by identities and checksums
// (3) or by inode numbers (2).
constexpr std::string_view RollbackHead3 = "Dorvane rollback 3\n", RollbackHead2 = "Dorvane rollback 2\n";
constexpr std::string_view SetHeads[] = {"Dorvane rollback set 2\n", "Dorvane rollback set 3\n", "Dorvane rollback set 4\n", SetHead};
// What every rollback or set file begins with: a file that does not is none of ours, whoever owns it.
constexpr std::string_view RecordMark = "Dorvane rollback ";
// A rollback file's header and a set file hold names of at most 255 bytes each: what is larger
// is no file of ours.
constexpr size_t MaxHeaderSize = 4096, MaxSetFileSize = 1 << 20;
constexpr auto LockWait = std::chrono::seconds(3);

void NoticeOnStandardError(const String& sentence) { std::fprintf(stderr, "%s\n", sentence.ToUtf8().c_str()); }
TFileNotice FileNotice = NoticeOnStandardError;

// ---- Places and identities

std::string IdentityText(const TFileIdentity& identity) { return std::to_string(identity.Device) + " " + std::to_string(identity.Inode); }

// A rollback file's name in a folder, from what binds it to its file.
std::string RollbackName(const std::string& folder, const std::string& key)
{
    return folder + "/" + std::string(RollbackPrefix) + HexDigits(Checksum(key));
}

// Beside its file, from the file's name; in the data folder, from its folder's path and name.
std::string RollbackBeside(const TFilePlace& place) { return RollbackName(place.Folder, place.Name); }
std::string RollbackInData(const std::string& data, const TFilePlace& place) { return RollbackName(data, place.Path()); }

std::string SetBeside(const std::string& folder) { return folder + "/" + std::string(SetPrefix) + std::to_string(::geteuid()); }

// The earliest version named a rollback file from its file's device and inode, and a set file in
// the data folder from its folder's.
std::string NameBefore(const std::string& folder, std::string_view prefix, const TFileIdentity& identity)
{
    return folder + "/" + std::string(prefix) + HexDigits(Checksum(IdentityText(identity)));
}

std::string SetInData(const std::string& data, const std::string& folder)
{
    return data + "/" + std::string(SetPrefix) + HexDigits(Checksum(folder));
}

// The data folder where it is the user's own: owned by the user, that no one else may write.
// Made where `make` (each new level synced into its parent); empty with errno where it is not.
std::string DataFolderName() { return ExcludeTrailingPathDelimiter(UserDataDir()).ToUtf8() + "/dorvane"; }

std::string DataFolder(bool make)
{
    const std::string folder = DataFolderName();
    if (make) {
        std::vector<std::string> missing;
        for (fs::path level = folder; !level.empty() && level != level.root_path() && !fs::exists(level); level = level.parent_path())
            missing.push_back(level.string());
        for (auto level = missing.rbegin(); level != missing.rend(); ++level)
            if ((::mkdir(level->c_str(), 0700) != 0 && errno != EEXIST) || !SyncFolder(FolderOf(*level))) return std::string();
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return std::string();
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        errno = EPERM;
        return std::string();
    }
    return folder;
}

// Where a rollback file of the file at the place lies: beside it, else in the data folder, under
// the name its name gives, then, where the file's identity is given, under the one the version
// before gave.
std::vector<std::string> RollbackNames(const TFilePlace& place, const TFileIdentity* identity = nullptr)
{
    const std::string data = DataFolder(false);
    std::vector<std::string> names = {RollbackBeside(place)};
    if (!data.empty()) names.push_back(RollbackInData(data, place));
    for (const std::string& at : {place.Folder, data})
        if (identity && !at.empty()) names.push_back(NameBefore(at, RollbackPrefix, *identity));
    return names;
}

// ---- Trust

// A file the user made for a save: a regular file with one name, owned by the user, that no one
// else may read or write (an access control list shows in the group bits).
bool IsOwn(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0; }

enum class TFound { Missing, Foreign, Own };

// The names in a folder that `wanted` takes.
template <class TWanted>
std::vector<std::string> NamesIn(const std::string& folder, TWanted wanted)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (wanted(*entry)) names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A file of the user's own but for a second name, a new file's (IsNewFileName) in its folder: a
// save killed while naming it where the file system names files only by linking them (the name
// given, then the first one removed). That name removed, where no save writes the file.
void TakeLeftName(const std::string& name, const struct stat& st)
{
    if (!S_ISREG(st.st_mode) || st.st_nlink != 2 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return;
    // Each new file's name looked at: a folder's entries give another inode number than the file's
    // on some file systems (FUSE).
    const std::string folder = FolderOf(name);
    for (const std::string& left : NamesIn(folder, [&](const dirent& e) { return IsNewFileName(e.d_name); })) {
        const std::string file = folder + "/" + left;
        struct stat held {}, named {};
        if (::lstat(file.c_str(), &named) != 0 || !SameFile(named, st)) continue;
        const int handle = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle >= 0 && ::fstat(handle, &held) == 0 && SameFile(held, st) && LockedAlone(handle) &&
            ::lstat(file.c_str(), &named) == 0 && SameFile(named, held))
            ::unlink(file.c_str());
        if (handle >= 0) ::close(handle);
    }
}

// The status of the file at the name as its file system has it now: one that keeps what it told
// of a file for a while (FUSE, network file systems) may count a name removed a moment ago, where
// each name shows a file of its own.
bool StatusAfresh(const std::string& name, struct stat& st)
{
    struct statx fresh {};
    if (::statx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) != 0) return false;
    return ::lstat(name.c_str(), &st) == 0;
}

// What the name holds, looked at without opening it (but for a second name a killed save left).
TFound Look(const std::string& name)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return TFound::Missing;
    if (st.st_nlink == 2) {
        TakeLeftName(name, st);
        if (!StatusAfresh(name, st)) return TFound::Missing;
    }
    return IsOwn(st) ? TFound::Own : TFound::Foreign;
}

// The user's own file of that name, opened without following a link or waiting on a pipe and
// looked at again once open; -1 with errno where it cannot be opened, ENOENT where it is gone (or
// another file took the name meanwhile).
int OpenOwn(const std::string& name, int flags)
{
    const int handle = SysOpen(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (handle >= 0 && ::fstat(handle, &st) == 0 && IsOwn(st)) return handle;
    if (handle >= 0) ::close(handle);
    if (handle >= 0 || errno == ELOOP) errno = ENOENT;
    return -1;
}

// A file made for a save, readable and writable by its maker alone: the access control list a
// folder's default gave it removed.
bool MakeOwnerOnly(int handle)
{
    struct stat st {};
    if (::fremovexattr(handle, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP) return false;
    return ::fstat(handle, &st) == 0 && ((st.st_mode & 07777) == 0600 || SysFchmod(handle, 0600) == 0);
}

// Whether the bytes begin as a rollback or set file does, or as one whose first block was lost
// does: zeros where the mark was.
bool BeginsAsRecord(std::string_view bytes)
{
    if (bytes.size() < RecordMark.size()) return false;
    for (size_t i = 0; i < RecordMark.size(); ++i)
        if (bytes[i] != RecordMark[i] && bytes[i] != 0) return false;
    return true;
}

// Whether the user's own file at a record's name is a rollback or set file: it begins as one
// (BeginsAsRecord), or cannot be read, where its name, owner and permissions say what it is.
bool IsRecord(const std::string& name)
{
    const int handle = OpenOwn(name, O_RDONLY);
    if (handle < 0) return errno != ENOENT;
    std::string start;
    const bool read = ReadAt(handle, start, 0, RecordMark.size());
    ::close(handle);
    return !read || BeginsAsRecord(start);
}

void Notice(const String& sentence) { FileNotice(sentence); }

// The user's own rollback files that may be made for files of the folder: those in it and those
// in the data folder.
std::vector<std::string> OwnRollbackFiles(const std::string& folder)
{
    std::vector<std::string> places = {folder}, names;
    if (const std::string data = DataFolder(false); !data.empty() && data != folder) places.push_back(data);
    for (const std::string& at : places)
        for (const std::string& name : NamesIn(at, [](const dirent& entry) { return std::string_view(entry.d_name).starts_with(RollbackPrefix); }))
            if (Look(at + "/" + name) == TFound::Own) names.push_back(at + "/" + name);
    return names;
}

// The names in the folder of the file with that inode.
std::vector<std::string> NamesOfInode(const std::string& folder, unsigned long long inode)
{
    return NamesIn(folder, [&](const dirent& entry) { return entry.d_ino == inode; });
}

// True the first time in the process's life it is asked of that key: what is told once a run.
bool FirstTime(const std::string& key)
{
    static std::mutex guard;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> lock(guard);
    return told.insert(key).second;
}

// A user as people know them: the name, else "user 1234".
String UserName(uid_t uid)
{
    struct passwd entry {}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return ShownName(found->pw_name);
    return "user " + String(std::to_string(uid));
}

// A file not made by the user where one of ours would lie (another user's, or none of ours), as
// what it is, once in a program's run.
void NoticeForeign(const std::string& found, const String& where)
{
    struct stat st {};
    if (::lstat(found.c_str(), &st) == 0 && FirstTime(found))
        Notice(ShownName(found) + ", a file of " + UserName(st.st_uid) + ", lies where " + where + " would; it was left as it is.");
}

// ---- Reading what a save wrote

// The first read of a file's bytes or identity that failed (but for a file that is gone) while
// the recovery looks at what a save left: its error number, 0 where none. What it found may then
// not be what the disk holds, and it acts on none of it.
thread_local int ReadFailure = 0;

// `done` passed on, a failure noted (ReadFailure).
bool Read(bool done)
{
    if (!done && errno != ENOENT && ReadFailure == 0) ReadFailure = errno != 0 ? errno : EIO;
    return done;
}

// The read failure noted since the last call, 0 where none.
int TakeReadFailure() { return std::exchange(ReadFailure, 0); }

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

bool TakeIdentity(std::string_view& rest, TFileIdentity& identity)
{
    return TakeNumber(rest, identity.Device, ' ') && TakeNumber(rest, identity.Inode, '\n');
}

// "key <length> <text>" and an end: the text holds any byte but the end's.
bool TakeField(std::string_view& rest, std::string_view key, std::string& text, char end = '\n')
{
    size_t length = 0;
    if (!Take(rest, key) || !Take(rest, " ") || !TakeNumber(rest, length, ' ') || length >= rest.size() || rest[length] != end)
        return false;
    text = std::string(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    return true;
}

std::string Field(std::string_view key, const std::string& text, char end = '\n')
{
    return std::string(key) + " " + std::to_string(text.size()) + " " + text + end;
}

// The plain file that keeps a file's previous content in the folder, the n-th such name:
// "<stem>.previous<extension>", then "<stem>.previous-2<extension>" and on, the stem (then the
// extension) cut where the name would pass the 255 bytes a name may have.
constexpr int MaxKeptCopies = 99;
std::string KeptCopyName(const std::string& folder, const std::string& file, int n)
{
    const fs::path name(file);
    std::string stem = name.stem().string(), extension = name.extension().string();
    const std::string mark = ".previous" + (n > 1 ? "-" + std::to_string(n) : std::string());
    // Cut at the start of a character, never within one (a byte 10xxxxxx goes on one in UTF-8).
    auto cut = [](std::string& part, size_t size) {
        while (size < part.size() && size > 0 && (static_cast<unsigned char>(part[size]) & 0xc0) == 0x80) --size;
        part.resize(std::min(size, part.size()));
    };
    constexpr size_t MaxName = 255;
    const size_t room = MaxName - mark.size();
    if (stem.size() + extension.size() > room) {
        cut(stem, extension.size() < room ? room - extension.size() : 0);
        cut(extension, room - stem.size());
    }
    return folder + "/" + stem + mark + extension;
}

// "sum <checksum of what came before>" ends a header or a set file.
std::string Sealed(const std::string& text) { return text + "sum " + std::to_string(Checksum(text)) + "\n"; }

bool TakeSeal(std::string_view whole, std::string_view& rest)
{
    const std::string_view sealed = whole.substr(0, whole.size() - rest.size());
    uint64_t sum = 0;
    return Take(rest, "sum ") && TakeNumber(rest, sum, '\n') && sum == Checksum(sealed);
}

// The first `size` bytes of the file at `a` and `b` that are the same; -1 where they cannot be read.
long long SameLength(int a, off_t aAt, int b, off_t bAt, long long size)
{
    constexpr long long Chunk = 1 << 16;
    std::string x, y;
    for (long long done = 0; done < size; done += Chunk) {
        const size_t part = static_cast<size_t>(std::min(Chunk, size - done));
        if (!Read(ReadAt(a, x, aAt + done, part)) || !Read(ReadAt(b, y, bAt + done, part))) return -1;
        const auto differ = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
        if (differ.first != x.end() || x.size() != part) return done + (differ.first - x.begin());
    }
    return std::max(size, 0ll);
}

bool AllZeros(int handle, off_t at, long long size)
{
    constexpr long long Chunk = 1 << 16;
    std::string bytes;
    for (long long done = 0; done < size; done += Chunk) {
        const size_t part = static_cast<size_t>(std::min(Chunk, size - done));
        if (!Read(ReadAt(handle, bytes, at + done, part)) || bytes.size() != part ||
            std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0; }))
            return false;
    }
    return true;
}

bool SumOf(int handle, off_t at, long long size, uint64_t& sum)
{
    sum = Checksum({});
    return Read(ReadInPieces(handle, at, size, [&](std::string_view bytes) { sum = Checksum(bytes, sum); }));
}

// The file a save's bytes go to first: a new one in the folder, readable and writable by the user
// alone, then given `name` where no file holds it. Its handle, -1 with errno.
int MakeNamed(const std::string& folder, const std::string& name, const std::function<bool(int)>& fill)
{
    std::string made;
    int slot = -1;
    const int handle = OpenNewFile(folder, 0600, made, slot);
    if (handle < 0) return -1;
    const bool named = MakeOwnerOnly(handle) && fill(handle) && SysFsync(handle) == 0 &&
                       NameWithoutReplacing(made.empty() ? FdName(handle) : made, name, made.empty());
    const bool kept = named && SyncFolder(folder);
    const int error = errno;
    if (!kept) {
        // Nothing is left named that the disk may not keep.
        ::unlink((named ? name : made).c_str());
        ::close(handle);
    }
    ReleasePendingName(slot);
    errno = error;
    return kept ? handle : -1;
}

// A file opened for its recovery, or -1 (errno ENOENT where it is gone, EPERM where the name holds
// a folder, a link, a pipe, a socket or a device, which is never opened, EACCES where it is not the
// user's to open; any other failure noted, as Read notes it): for reading only where it may not be
// written (read-only, or on a read-only disk).
int OpenForRecovery(const std::string& file)
{
    struct stat named {};
    if (!Read(::lstat(file.c_str(), &named) == 0)) return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = EPERM;
        return -1;
    }
    int handle = SysOpen(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0 && (errno == EACCES || errno == EROFS)) handle = SysOpen(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        // A link that took the name meanwhile is another file; any failure but of a file the user
        // may not open is one of reading.
        if (errno == ELOOP) errno = EPERM;
        else if (errno != EACCES) Read(false);
        return -1;
    }
    struct stat st {};
    if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(handle);
        errno = EPERM;
        return -1;
    }
    return handle;
}

// The file opened and locked for its recovery, waiting for another program to let it go where
// `wait`: -1 where it cannot be, errno then EWOULDBLOCK where another program holds it (its lock,
// or its replacing the file again and again; `refusal` then says so where it waited in vain),
// ENOENT where the file is gone, EPERM or EACCES where the name holds a file the recovery may not
// open (of another kind, or not the user's to open), and any other where the file could not be
// opened or locked, which is noted (Read).
int OpenLocked(const std::string& file, bool wait, String& refusal)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int handle = OpenForRecovery(file);
        if (handle < 0) return -1;
        if (wait ? !LockForSave(handle) : !LockFile(handle, LOCK_EX | LOCK_NB)) {
            // Only a lock another program holds leaves it to that program.
            const int error = errno;
            if (error != EWOULDBLOCK) Read(false);
            else if (wait) refusal = LockedText(file, handle);
            ::close(handle);
            errno = error;
            return -1;
        }
        // Replaced while we waited: the file at the place is locked instead.
        struct stat named {}, held {};
        if (::lstat(file.c_str(), &named) == 0 && ::fstat(handle, &held) == 0 && SameFile(named, held))
            return handle;
        ::close(handle);
    }
    errno = EWOULDBLOCK;
    return -1;
}

// Whether the process has the file open through a description that holds a lock on it: a
// "lock:" line in the fdinfo of one of its files that is the file.
bool HoldsLockOn(const std::string& process, const struct stat& file)
{
    const std::string fds = process + "/fd";
    for (const std::string& fd : NamesIn(fds, [](const dirent& entry) { return entry.d_name[0] != '.'; })) {
        struct stat st {};
        if (::stat((fds + "/" + fd).c_str(), &st) != 0 || !SameFile(st, file)) continue;
        std::ifstream info(process + "/fdinfo/" + fd);
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("lock:") && line.find("->") == std::string::npos) return true;
    }
    return false;
}

// The processes that may hold a lock on the file: first those the system's table of locks names
// for its inode (whatever device it gives: btrfs gives another than the file's), which took a lock
// but may since have let another hold it or be gone, their number taken by another process; then
// every other process.
std::vector<std::string> LockTakersFirst(const struct stat& file)
{
    std::vector<std::string> processes;
    std::ifstream table("/proc/locks");
    for (std::string line; std::getline(table, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:123456 0 EOF"; a waiting lock shows "->" after its number.
        long pid = 0;
        unsigned long long inode = 0;
        if (line.find("->") == std::string::npos && std::sscanf(line.c_str(), "%*d: %*s %*s %*s %ld %*x:%*x:%llu", &pid, &inode) == 2 &&
            pid > 0 && inode == file.st_ino)
            processes.push_back("/proc/" + std::to_string(pid));
    }
    for (const std::string& pid : NamesIn("/proc", [](const dirent& entry) { return std::isdigit(static_cast<unsigned char>(entry.d_name[0])) != 0; }))
        processes.push_back("/proc/" + pid);
    return processes;
}

// ---- Sets

const char* const KindNames[] = {"new", "aside", "inplace"};

// "<device> <inode> <birth time> <generation> <owner> <mode> <size> <time of last change> <checksum>"
// of a file a set records.
std::string RecordText(const TRecordedFile& file)
{
    const TFileIdentity& id = file.Identity;
    std::string text = IdentityText(id);
    for (const long long n : {id.Born, id.Generation, id.Owner, id.Mode, file.Size, file.Modified}) text += " " + std::to_string(n);
    return text + " " + std::to_string(file.Sum);
}

// A file as a set of that version records it: of an identity, a time of last change and a checksum
// (5), of an identity and a time of last change (4), of an identity and a checksum (3).
bool TakeRecord(std::string_view& rest, TRecordedFile& file, int version, char end)
{
    TFileIdentity& id = file.Identity;
    if (!TakeNumber(rest, id.Device, ' ') || !TakeNumber(rest, id.Inode, ' ') || !TakeNumber(rest, id.Born, ' ')) return false;
    if (version == 3) return TakeNumber(rest, file.Size, ' ') && TakeNumber(rest, file.Sum, end);
    if (!TakeNumber(rest, id.Generation, ' ') || !TakeNumber(rest, id.Owner, ' ') || !TakeNumber(rest, id.Mode, ' ') ||
        !TakeNumber(rest, file.Size, ' '))
        return false;
    return version == 4 ? TakeNumber(rest, file.Modified, end) : TakeNumber(rest, file.Modified, ' ') && TakeNumber(rest, file.Sum, end);
}

std::string SetText(const TFileIdentity& folder, const std::vector<TSetMember>& members)
{
    std::string text = std::string(SetHead) + "folder " + IdentityText(folder) + "\n";
    for (const TSetMember& m : members)
        text += Field("member", m.Name, ' ') + KindNames[m.Kind] + (m.Kind == TSetMember::Replaced ? " " + m.Aside : std::string()) + " " +
                RecordText(m.PreviousFile) + " " + RecordText(m.NewFile) + "\n";
    return Sealed(text + "end\n");
}

// A name a set or rollback file gives: one of its folder, neither "." nor "..".
bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

bool IsAsideName(std::string_view name)
{
    return name.size() == AsidePrefix.size() + 16 && name.starts_with(AsidePrefix) && AreHexDigits(name.substr(AsidePrefix.size()));
}

// What the earliest version recorded of a member: the inodes of a file made or replaced, the
// sizes and checksums of one written in place.
bool TakeMemberBefore(std::string_view& rest, TSetMember& m)
{
    if (m.Kind != TSetMember::InPlace) return TakeNumber(rest, m.PreviousFile.Identity.Inode, ' ') && TakeNumber(rest, m.NewFile.Identity.Inode, '\n');
    return TakeNumber(rest, m.PreviousFile.Size, ' ') && TakeNumber(rest, m.PreviousFile.Sum, ' ') && TakeNumber(rest, m.NewFile.Size, ' ') &&
           TakeNumber(rest, m.NewFile.Sum, '\n');
}

bool ParseSet(std::string_view whole, TFileIdentity& folder, std::vector<TSetMember>& members)
{
    std::string_view rest = whole;
    int version = 0;
    for (int v = 2; v <= 5; ++v)
        if (Take(rest, SetHeads[v - 2])) version = v;
    if (!version || !Take(rest, "folder ") || !TakeIdentity(rest, folder)) return false;
    while (!Take(rest, "end\n")) {
        TSetMember m;
        m.Version = version;
        if (!TakeField(rest, "member", m.Name, ' ') || !IsPlainName(m.Name)) return false;
        if (Take(rest, "new ")) {
            m.Kind = TSetMember::New;
        } else if (Take(rest, "aside ")) {
            m.Kind = TSetMember::Replaced;
            m.Aside = std::string(rest.substr(0, AsidePrefix.size() + 16));
            if (!IsAsideName(m.Aside) || !Take(rest, m.Aside) || !Take(rest, " ")) return false;
        } else if (Take(rest, "inplace ")) {
            m.Kind = TSetMember::InPlace;
        } else {
            return false;
        }
        if (version == 2 ? !TakeMemberBefore(rest, m) : !TakeRecord(rest, m.PreviousFile, version, ' ') || !TakeRecord(rest, m.NewFile, version, '\n'))
            return false;
        members.push_back(m);
    }
    return TakeSeal(whole, rest) && rest.empty();
}

// What a file's identity now tells of the file a record names (the record itself born at
// `recordBorn`): it is that file where it has the inode recorded, and its birth time, or where
// either keeps none, its generation; at another name than the one recorded, its device too (at its
// own name a disk attached again may have taken another number). A record of an earlier version
// that names neither proves a file born no later than the record itself, which held the inode then
// (one born since is another; birth times go by clock ticks, and a save makes its record after
// its files, in their tick or a later one). Nothing else proves a file: not its bytes, which
// another can hold. The file
// proven has changed since where its owner or permissions are no longer those recorded.
TProof ProofOf(const TFileIdentity& now, const TFileIdentity& recorded, bool atItsName, long long recordBorn)
{
    if (now.Inode != recorded.Inode || (!atItsName && now.Device != recorded.Device)) return TProof::Another;
    TProof identity = TProof::Unknown;
    if (now.Born && recorded.Born)
        identity = now.Born == recorded.Born ? TProof::Proven : TProof::Another;
    else if (now.Generation >= 0 && recorded.Generation >= 0)
        identity = now.Generation == recorded.Generation ? TProof::Proven : TProof::Another;
    else if (!recorded.Born && recorded.Generation < 0 && recorded.Owner < 0 && now.Born && recordBorn)
        identity = now.Born <= recordBorn ? TProof::Proven : TProof::Another;
    const bool kept = (recorded.Owner < 0 || now.Owner == recorded.Owner) && (recorded.Mode < 0 || now.Mode == recorded.Mode);
    return identity == TProof::Proven && !kept ? TProof::Changed : identity;
}

// What the name holds against a file a set recorded (born at `setBorn`), by its identity alone: that
// file (Same), that file with another owner or other permissions since (Changed), another file or
// none (Another), or one nothing tells from another (Unknown). `now` takes what it holds.
enum class TMatch { Same, Changed, Another, Unknown };
TMatch ProofAt(const std::string& name, const TRecordedFile& recorded, long long setBorn, TRecordedFile& now)
{
    // A name that holds no file or link, or another kind of file, holds no file a set recorded.
    if (!RecordOf(name, now)) {
        if (errno != EPERM) Read(false);
        return TMatch::Another;
    }
    switch (ProofOf(now.Identity, recorded.Identity, true, setBorn)) {
        case TProof::Proven: return TMatch::Same;
        case TProof::Changed: return TMatch::Changed;
        case TProof::Unknown: return TMatch::Unknown;
        default: return TMatch::Another;
    }
}

TMatch ProofAt(const std::string& name, const TRecordedFile& recorded, long long setBorn)
{
    TRecordedFile now;
    return ProofAt(name, recorded, setBorn, now);
}

// The same, where it is that file, holding what was recorded or Changed: the bytes of the size and
// quick checksum recorded (5 and 3; their size and time of last change, 4), read only here, after a
// save that did not finish. The time of last change proves nothing of the bytes (a file rewritten
// in the same tick of a coarse clock keeps it), and the earliest version recorded no content.
TMatch MatchOf(const std::string& name, const TRecordedFile& recorded, int version, long long setBorn)
{
    TRecordedFile now;
    const TMatch proof = ProofAt(name, recorded, setBorn, now);
    if (proof != TMatch::Same || version == 2) return proof;
    if (version == 4) return now.Size == recorded.Size && now.Modified == recorded.Modified ? TMatch::Same : TMatch::Changed;
    if (now.Size != recorded.Size) return TMatch::Changed;
    const int handle = SysOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    uint64_t sum = 0;
    const bool same = Read(handle >= 0) && Read(QuickSumOf(handle, 0, now.Size, sum)) && sum == recorded.Sum;
    if (handle >= 0) ::close(handle);
    return same ? TMatch::Same : TMatch::Changed;
}

}  // namespace

// ---- Rollback files -----------------------------------------------------------------------------
//
// A rollback file holds a header, then the file's previous bytes, then the new bytes:
//   Dorvane rollback 4
//   name <length> <the file's name in its folder>
//   folder <device> <inode>        of the file's folder
//   file <device> <inode>          of the file
//   born <nanoseconds>             the file's birth time, 0 where the file system keeps none
//   generation <number>            the inode's generation, -1 where the file system gives none
//   owner <user number>            the file's owner
//   mode <permission bits>         in decimal
//   previous <size> <checksum>
//   new <size> <checksum>
//   sum <checksum of the lines before>
// A set file, each file it records as <device> <inode> <birth time> <generation> <owner> <mode>
// <size> <time of last change> <checksum> (the previous file of a new one all 0 but its generation,
// owner, mode and size, -1; a file written in place, which its rollback file binds, of one identity
// before and after, its new bytes of no time of last change, 0). The checksum is of the bytes the
// save wrote, taken as it wrote them: the quick checksum (TQuickSum) of a new file's, and of a file
// written in place the checksums its rollback file holds of its previous and new bytes; 0 of a
// previous file the save set aside, which its identity alone binds:
//   Dorvane rollback set 5
//   folder <device> <inode>
//   member <length> <name> new <previous file> <new file>
//   member <length> <name> aside <aside name> <previous file> <new file>
//   member <length> <name> inplace <previous file> <new file>
//   end
//   sum <checksum of the lines before>
// Earlier versions wrote "Dorvane rollback 3" without the lines "generation", "owner" and "mode",
// "Dorvane rollback 2" without the line "born" either, "Dorvane rollback set 4" with each file
// without its checksum, "Dorvane rollback set 3" with each file as
// <device> <inode> <birth time> <size> <checksum> (TQuickSum), and "Dorvane rollback set 2" with
// "<previous inode> <new inode>" for a file made or replaced and "<previous size> <checksum> <new
// size> <checksum>" for one written in place, checksums as a rollback file's.

bool RecordOf(const std::string& name, TRecordedFile& record)
{
    struct stat st {};
    if (!IdentityOf(name, record.Identity) || ::lstat(name.c_str(), &st) != 0) return false;
    if (st.st_ino != record.Identity.Inode) {
        errno = EAGAIN;   // another file took the name as it was looked at
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = EPERM;
        return false;
    }
    record.Size = st.st_size;
    record.Modified = st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec;
    return true;
}

TFilePlace PlaceOf(const std::string& fileName, bool followLink)
{
    std::error_code ec;
    fs::path path = fs::absolute(fileName, ec).lexically_normal();
    struct stat st {};
    if (followLink && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) path = fs::weakly_canonical(path, ec);
    fs::path folder = path.parent_path();
    if (const fs::path real = fs::canonical(folder, ec); !ec) folder = real;
    return {folder.string(), path.filename().string()};
}

std::string RollbackDataFolder() { return DataFolder(true); }

bool LockForSave(int handle)
{
    const auto until = std::chrono::steady_clock::now() + LockWait;
    for (;;) {
        if (LockFile(handle, LOCK_EX | LOCK_NB)) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

String LockedText(const std::string& file, int handle)
{
    // The process is read before it is proven to hold the lock, so that what is named held it.
    struct stat held {};
    for (const std::string& process : ::fstat(handle, &held) == 0 ? LockTakersFirst(held) : std::vector<std::string>()) {
        struct stat st {};
        std::string program;
        if (::stat(process.c_str(), &st) == 0 && std::getline(std::ifstream(process + "/comm"), program) && HoldsLockOn(process, held))
            return ShownName(file) + " is locked by " + UserName(st.st_uid) + " (program " + ShownName(program) + ")";
    }
    return ShownName(file) + " is locked by another program";
}

TRollback::~TRollback()
{
    if (FHandle >= 0) ::close(FHandle);
}

namespace {

// Whether the open file changed since its status `before` was taken: another program writes it.
bool WrittenMeanwhile(int target, const struct stat& before)
{
    struct stat now {};
    return ::fstat(target, &now) != 0 || now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != before.st_mtim.tv_nsec || now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
           now.st_ctim.tv_nsec != before.st_ctim.tv_nsec;
}

// Why no place took a copy of a file's previous content, each place with the system's words:
// "no room for a copy of its previous content (folder F: No space left on device; D: Permission
// denied)" where each place has no room or takes no file, else "no copy of its previous content
// could be made (folder F: Input/output error; ...)".
String CopyRefusedText(const TPlaceErrors& refused)
{
    std::string why;
    bool room = true;
    for (const auto& [place, error] : refused) {
        why += (why.empty() ? "" : "; ") + place + ": " + SystemErrorText(error).ToUtf8();
        room = room && (error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM || error == EROFS);
    }
    return (room ? "no room for a copy of its previous content (" : "no copy of its previous content could be made (") + ShownName(why) + ")";
}

// A place of the file's folder, and of the data folder, as CopyRefusedText names them.
std::string BesideText(const std::string& folder) { return "folder " + folder; }

}  // namespace

bool TRollback::Make(const TFilePlace& place, int target, std::string_view newBytes)
{
    struct stat before {};
    const bool known = ::fstat(target, &before) == 0 && IdentityOf(target, FFile) && IdentityOf(place.Folder, FFolder);
    FFileName = place.Name;
    FPreviousSize = before.st_size;
    FNewSize = static_cast<long long>(newBytes.size());
    FNewSum = Checksum(newBytes);
    // A file that changes while its previous bytes are read is written by another program, which
    // took no lock (a file system that keeps none).
    auto refuse = [&](int error) {
        const bool meanwhile = known && WrittenMeanwhile(target, before);
        FError = meanwhile ? EWOULDBLOCK : error ? error : EIO;
        FReason = meanwhile ? ShownName(place.Path()) + " is being written by another program" : SystemErrorText(FError);
        return false;
    };
    if (!known || !SumOf(target, 0, FPreviousSize, FPreviousSum)) return refuse(errno);
    const std::string header =
        Sealed(std::string(RollbackHead) + Field("name", place.Name) + "folder " + IdentityText(FFolder) + "\nfile " + IdentityText(FFile) +
               "\nborn " + std::to_string(FFile.Born) + "\ngeneration " + std::to_string(FFile.Generation) + "\nowner " +
               std::to_string(FFile.Owner) + "\nmode " + std::to_string(FFile.Mode) + "\nprevious " + std::to_string(FPreviousSize) + " " +
               std::to_string(FPreviousSum) + "\nnew " + std::to_string(FNewSize) + " " + std::to_string(FNewSum) + "\n");
    FPreviousAt = static_cast<off_t>(header.size());
    auto fill = [&](int handle) {
        return WriteAllAt(handle, header, 0) && CopyBytes(target, 0, handle, FPreviousAt, FPreviousSize) &&
               WriteAllAt(handle, newBytes, FPreviousAt + FPreviousSize);
    };
    // Beside the file, else in the data folder; why each refused it.
    TPlaceErrors refused;
    for (const bool beside : {true, false}) {
        const std::string at = beside ? place.Folder : DataFolder(true);
        if (!at.empty()) {
            FName = beside ? RollbackBeside(place) : RollbackInData(at, place);
            FHandle = MakeNamed(at, FName, fill);
            if (FHandle >= 0 && !WrittenMeanwhile(target, before)) return true;
            if (FHandle >= 0) {
                Drop();
                return refuse(0);
            }
        }
        const int error = errno;
        if (WrittenMeanwhile(target, before)) return refuse(error);
        refused.emplace_back(beside ? BesideText(place.Folder) : DataFolderName(), error);
    }
    FName.clear();
    FError = refused.front().second;
    FReason = CopyRefusedText(refused);
    return false;
}

bool TRollback::PutBack(int target) const
{
    return TakeRoom(target, FPreviousSize) && CopyBytes(FHandle, FPreviousAt, target, 0, FPreviousSize) &&
           SysFtruncate(target, FPreviousSize) == 0 && SysFsync(target) == 0;
}

namespace {

// Whether the open file holds exactly the bytes of that size and checksum.
bool Holds(int target, long long size, uint64_t sum)
{
    struct stat st {};
    uint64_t held = 0;
    return target >= 0 && ::fstat(target, &st) == 0 && st.st_size == size && SumOf(target, 0, size, held) && held == sum;
}

}  // namespace

std::string TRollback::KeptBefore(const TFilePlace& place) const
{
    for (const std::string& folder : {place.Folder, DataFolder(false)})
        for (int n = 1; !folder.empty() && n <= MaxKeptCopies; ++n) {
            const std::string kept = KeptCopyName(folder, place.Name, n);
            if (Look(kept) != TFound::Own) continue;
            const int handle = OpenOwn(kept, O_RDONLY);
            const bool same = Holds(handle, FPreviousSize, FPreviousSum);
            if (handle >= 0) ::close(handle);
            if (same) return kept;
        }
    return std::string();
}

std::string TRollback::KeepCopy(const TFilePlace& place, TPlaceErrors* refused) const
{
    if (std::string kept = KeptBefore(place); !kept.empty()) return kept;
    for (const bool beside : {true, false}) {
        const std::string folder = beside ? place.Folder : DataFolder(true);
        int error = errno;
        for (int n = 1; !folder.empty() && n <= MaxKeptCopies; ++n) {
            const std::string kept = KeptCopyName(folder, place.Name, n);
            struct stat held {};
            error = ::lstat(kept.c_str(), &held) == 0 ? EEXIST : 0;
            if (error == EEXIST) continue;
            // Made whole under a name of its own, then given this one where no file holds it (never
            // over a file nor through a link): a copy a kill stopped part-way is never left there.
            const int handle = MakeNamed(folder, kept, [&](int made) { return CopyBytes(FHandle, FPreviousAt, made, 0, FPreviousSize); });
            error = handle < 0 ? errno : 0;
            if (handle >= 0) {
                ::close(handle);
                return kept;
            }
            if (error != EEXIST) break;
        }
        if (refused) refused->emplace_back(beside ? BesideText(place.Folder) : DataFolderName(), error);
    }
    return std::string();
}

bool TRollback::Drop()
{
    if (FName.empty()) return true;
    if (SysUnlink(FName.c_str()) != 0) return false;
    SyncFolder(FolderOf(FName));
    FName.clear();
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    return true;
}

bool TRollback::Open(const std::string& name)
{
    FHandle = OpenOwn(name, O_RDONLY);
    struct stat st {};
    if (!Read(FHandle >= 0 && ::fstat(FHandle, &st) == 0)) return false;
    FName = name;
    std::string head;
    if (!Read(ReadAt(FHandle, head, 0, std::min<size_t>(MaxHeaderSize, static_cast<size_t>(st.st_size))))) return false;
    std::string_view rest = head;
    FBefore = Take(rest, RollbackHead2);
    const bool named = !FBefore && Take(rest, RollbackHead);   // with the file's owner, permissions and generation
    if ((!FBefore && !named && !Take(rest, RollbackHead3)) || !TakeField(rest, "name", FFileName) || !IsPlainName(FFileName) ||
        !Take(rest, "folder ") || !TakeIdentity(rest, FFolder) || !Take(rest, "file ") || !TakeIdentity(rest, FFile) ||
        (!FBefore && (!Take(rest, "born ") || !TakeNumber(rest, FFile.Born, '\n'))) ||
        (named && (!Take(rest, "generation ") || !TakeNumber(rest, FFile.Generation, '\n') || !Take(rest, "owner ") ||
                   !TakeNumber(rest, FFile.Owner, '\n') || !Take(rest, "mode ") || !TakeNumber(rest, FFile.Mode, '\n'))) ||
        !Take(rest, "previous ") ||
        !TakeNumber(rest, FPreviousSize, ' ') || !TakeNumber(rest, FPreviousSum, '\n') || !Take(rest, "new ") ||
        !TakeNumber(rest, FNewSize, ' ') || !TakeNumber(rest, FNewSum, '\n') || !TakeSeal(head, rest) || FPreviousSize < 0 || FNewSize < 0)
        return false;
    FPreviousAt = static_cast<off_t>(head.size() - rest.size());
    TFileIdentity own;
    if (!Read(IdentityOf(FHandle, own))) return false;
    FBorn = own.Born;
    return true;
}

bool TRollback::Whole() const
{
    if (FWhole) return *FWhole;
    struct stat st {};
    uint64_t previous = 0, made = 0;
    const bool whole = Read(::fstat(FHandle, &st) == 0) && st.st_size == FPreviousAt + FPreviousSize + FNewSize &&
                       SumOf(FHandle, FPreviousAt, FPreviousSize, previous) && previous == FPreviousSum &&
                       SumOf(FHandle, FPreviousAt + FPreviousSize, FNewSize, made) && made == FNewSum;
    // What could not be read is read again when next asked.
    if (whole || ReadFailure == 0) FWhole = whole;
    return whole;
}

bool TRollback::OfFolder(const std::string& folder, const TFileIdentity& identity) const
{
    if (identity.Inode != FFolder.Inode) return false;
    if (FBefore && FolderOf(FName) != folder) return identity.Device == FFolder.Device && FName == NameBefore(DataFolderName(), RollbackPrefix, FFile);
    return NamedFor(folder);
}

bool TRollback::NamedFor(const std::string& folder) const
{
    return FolderOf(FName) == folder || (!FBefore && FName == RollbackInData(DataFolderName(), {folder, FFileName}));
}

TRollback::TState TRollback::Examine(int target) const
{
    struct stat st {};
    if (target < 0 || ::fstat(target, &st) != 0) return Changed;
    const long long size = st.st_size;
    const off_t newAt = FPreviousAt + FPreviousSize;
    if (size == FPreviousSize && SameLength(target, 0, FHandle, FPreviousAt, size) == size) return Previous;
    if (size == FNewSize && SameLength(target, 0, FHandle, newAt, size) == size) return New;
    // A write in place overwrites the file from its start, its room taken first (past the previous
    // end as zeros where the file system cannot take it otherwise), and cuts its end only once
    // every new byte is written: the new bytes up to the cut, the previous ones after it, then
    // zeros; never shorter than the previous bytes, nor longer than the longer of the two.
    // A putting back that stopped wrote the previous bytes from the start over that: the previous
    // bytes up to a point, then what the save left from there on.
    if (size < FPreviousSize || size > std::max(FPreviousSize, FNewSize)) return Changed;
    const long long back = SameLength(target, 0, FHandle, FPreviousAt, FPreviousSize);
    const long long newTo = std::min(size, FNewSize);
    const long long same = back < newTo ? SameLength(target, back, FHandle, newAt + back, newTo - back) : 0;
    if (back < 0 || same < 0) return Changed;
    const long long cut = back + same;
    const long long zerosFrom = std::max(cut, FPreviousSize);
    const bool previousAfter = cut >= FPreviousSize || SameLength(target, cut, FHandle, FPreviousAt + cut, FPreviousSize - cut) == FPreviousSize - cut;
    return previousAfter && AllZeros(target, zerosFrom, size - zerosFrom) ? Mixed : Changed;
}

TProof TRollback::IsFor(const std::string& name, int target) const
{
    TFileIdentity now;
    return Read(IdentityOf(target, now)) ? IsFor(name, now) : TProof::Another;
}

TProof TRollback::IsFor(const std::string& name, const TFileIdentity& now) const
{
    // At another name nothing but a proof is taken: there a file nothing tells apart is another.
    const TProof proof = ProofOf(now, FFile, name == FFileName, FBorn);
    return proof == TProof::Unknown && name != FFileName ? TProof::Another : proof;
}

namespace {

// What a record of a save, or a file, that the recovery cannot go by is: " is damaged", or where
// it could not be read, " could not be read (Input/output error)".
String UnusableText(int error) { return error == 0 ? String(" is damaged") : " could not be read (" + SystemErrorText(error) + ")"; }

// "The file X may be damaged: a save of it did not finish, and the copy of its previous content in
// R is damaged." (UnusableText), or where the file itself could not be read (no rollback file
// named), "..., and it could not be read (Input/output error)."
String DamagedText(const std::string& file, const std::string& rollback, int error = 0)
{
    return "The file " + ShownName(file) + " may be damaged: a save of it did not finish, and " +
           (rollback.empty() ? String("it") : "the copy of its previous content in " + ShownName(rollback)) + UnusableText(error) + ".";
}

// "The files of F may be damaged: a save of them (of one of them, `ofOne`) did not finish, and W is
// damaged." (UnusableText), W what the recovery cannot go by.
String FilesDamagedText(const std::string& folder, bool ofOne, const String& what, int error)
{
    return "The files of " + ShownName(folder) + " may be damaged: a save of " + (ofOne ? "one of them" : "them") + " did not finish, and " +
           what + UnusableText(error) + ".";
}

// The file an open is for (its path; empty outside such an open, and in the open a save makes of
// a file it has locked), whose state is told at each of its opens.
thread_local std::string Opening;

// While it lives, the open is for the file at that path.
struct TOpening {
    std::string Before;
    explicit TOpening(std::string path) : Before(std::exchange(Opening, std::move(path))) {}
    ~TOpening() { Opening = std::move(Before); }
};

// What stays as it is, told once in a program's run, but at each open of the file it is about.
void TellOnce(const std::string& file, const String& sentence)
{
    if (FirstTime(sentence.ToUtf8()) || file == Opening) Notice(sentence);
}

// Why a file the recovery would remove stays, a place named as CopyRefusedText names it:
// "(folder F: Read-only file system)", or in the data folder "(D: Permission denied)".
String RemovalRefusedText(const std::string& name, int error)
{
    const std::string folder = FolderOf(name);
    return "(" + ShownName((folder == DataFolderName() ? folder : BesideText(folder)) + ": " + SystemErrorText(error).ToUtf8()) + ")";
}

// A sentence of what became of a file (`told`, without its end) and, where what the save kept of
// its previous content could not be removed (`left`), that too: "...; R, which keeps its previous
// content, could not be removed (folder F: Read-only file system)."
String WithLeft(const String& told, const std::string& left = std::string(), int error = 0)
{
    if (left.empty()) return told + ".";
    return told + "; " + ShownName(left) + ", which keeps its previous content, could not be removed " + RemovalRefusedText(left, error) + ".";
}

// A file put back, and the plain copy of its previous content that a failed save or an open
// before kept, which holds the same.
String PutBackText(const std::string& file, const std::string& kept = std::string(), const std::string& left = std::string(), int error = 0)
{
    return WithLeft("The file " + ShownName(file) + " was put back as it was before a save that did not finish" +
                        (kept.empty() ? String() : "; " + ShownName(kept) + " holds the same content"),
                    left, error);
}

const char* const ChangedSince = " has changed since a save that did not finish";
const char* const NotPutBack = " could not be put back as it was before a save that did not finish";
const char* const GoneSince = " was removed or replaced since a save of it did not finish";
const char* const NotTold = " was left as it is since a save of it did not finish, as its disk cannot tell it from a file that took its place";
const char* const AsBefore = " is as it was before a save that did not finish";
const char* const HoldsWhatItWrote = " holds what a save that did not finish wrote";
const char* const OtherFolder = " may not be as it was before a save that did not finish, as its folder was copied or restored since";

// What a save kept of a file's previous content (`left`, a rollback file or the previous file set
// aside) that could not be removed, the file whole (`held` says how), told once in a program's run.
void TellLeft(const std::string& file, const char* held, const std::string& left, int error)
{
    if (FirstTime(left + " left")) Notice(WithLeft("The file " + ShownName(file) + held, left, error));
}

// What became of a file's previous content, in a sentence: kept in a plain file, or where no place
// took one, left in its rollback file.
String KeptText(const std::string& file, const char* what, const std::string& kept, const std::string& rollback = std::string(),
                const TPlaceErrors& refused = TPlaceErrors())
{
    return "The file " + ShownName(file) + what +
           (kept.empty() ? ": " + CopyRefusedText(refused) + ", which stays in " + ShownName(rollback) + " until one can be made."
                         : ": its previous content is kept in " + ShownName(kept) + ".");
}

}  // namespace

bool TRollback::Resolve(const TFilePlace& place, int target, bool putBackNew)
{
    const std::string file = place.Path();
    // Where the rollback file or the file cannot be read, both stay as they are for a later open.
    TakeReadFailure();
    if (!Whole()) {
        if (const int error = TakeReadFailure()) {
            TellOnce(file, DamagedText(file, FName, error));
            return false;
        }
        // A damaged rollback file goes only where its file is whole: all its previous or new bytes.
        if (Holds(target, FPreviousSize, FPreviousSum) || Holds(target, FNewSize, FNewSum)) return Drop();
        const int error = TakeReadFailure();
        TellOnce(file, DamagedText(file, error ? std::string() : FName, error));
        return false;
    }
    // A file whose owner or permissions changed since is not written over.
    const TState state = IsFor(place.Name, target) == TProof::Changed ? Changed : Examine(target);
    if (const int error = TakeReadFailure()) {
        TellOnce(file, DamagedText(file, std::string(), error));
        return false;
    }
    if (state == Previous || (state == New && !putBackNew)) return LetGo(file, state);
    if (state != Changed && PutBack(target)) {
        const std::string rollback = FName, kept = KeptBefore(place);
        const bool dropped = Drop();
        const int error = errno;
        Notice(dropped ? PutBackText(file, kept) : PutBackText(file, kept, rollback, error));
        if (!dropped) FirstTime(rollback + " left");   // told once in a run
        return true;
    }
    // Not written over: its bytes are kept, and its previous content beside them. Not put back:
    // the rollback file stays for the next open to try again.
    TPlaceErrors refused;
    const std::string kept = KeepCopy(place, &refused);
    const String told = KeptText(file, state == Changed ? ChangedSince : NotPutBack, kept, FName, refused);
    const bool goes = state == Changed && !kept.empty();
    if (goes) Notice(told);
    else TellOnce(file, told);
    return goes && Drop();
}

bool TRollback::LetGo(const std::string& file, TState held)
{
    if (Drop()) return true;
    TellLeft(file, held == New ? HoldsWhatItWrote : AsBefore, FName, errno);
    return false;
}

void TRollback::KeepForGoneFile(const std::string& folder, TProof found)
{
    KeepAsPlainCopy(folder, found == TProof::Another ? GoneSince : found == TProof::Unknown ? NotTold : ChangedSince);
}

void TRollback::KeepForAnotherFolder(const std::string& folder) { KeepAsPlainCopy(folder, OtherFolder); }

void TRollback::KeepAsPlainCopy(const std::string& folder, const char* what)
{
    const std::string file = folder + "/" + FFileName;
    TakeReadFailure();
    if (!Whole()) {
        TellOnce(file, DamagedText(file, FName, TakeReadFailure()));
        return;
    }
    TPlaceErrors refused;
    const std::string kept = KeepCopy({folder, FFileName}, &refused);
    // Told before the rollback file goes: an open killed in between leaves it to the next to tell.
    const String told = KeptText(file, what, kept, FName, refused);
    if (kept.empty()) {
        TellOnce(file, told);
        return;
    }
    Notice(told);
    Drop();
}

// ---- Set files ----------------------------------------------------------------------------------

std::string NewAsideName(const std::string& folder) { return folder + "/" + std::string(AsidePrefix) + RandomDigits(); }

TSetFile::~TSetFile()
{
    if (FHandle >= 0) ::close(FHandle);
}

bool TSetFile::Make(const std::string& folder, const std::vector<TSetMember>& members)
{
    TFileIdentity identity;
    if (!IdentityOf(folder, identity)) return false;
    const std::string text = SetText(identity, members);
    int error = 0;
    for (const bool beside : {true, false}) {
        const std::string at = beside ? folder : DataFolder(true);
        if (!at.empty()) {
            FName = beside ? SetBeside(folder) : SetInData(at, folder);
            FHandle = MakeNamed(at, FName, [&](int handle) { return WriteAllAt(handle, text, 0); });
            if (FHandle >= 0) return true;
        }
        if (!error) error = errno;
    }
    FName.clear();
    errno = error;
    return false;
}

void TSetFile::Drop()
{
    if (FName.empty()) return;
    SysUnlink(FName.c_str());
    SyncFolder(FolderOf(FName));
    FName.clear();
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
}

namespace {

// Whether the name still leads to the open file of the user's own, once it is locked: a file
// dealt with meanwhile is gone, or another.
bool StillNamed(const std::string& name, int handle)
{
    struct stat named {}, held {};
    return ::lstat(name.c_str(), &named) == 0 && IsOwn(named) && ::fstat(handle, &held) == 0 && SameFile(named, held);
}

// A file of a set found by the recovery: what it holds, and what it takes to put it back.
struct TMemberFound {
    TRollback::TState State = TRollback::Previous;
    int Target = -1;                    // InPlace: the file, locked
    std::optional<TRollback> Rollback;  // InPlace: its rollback file, where one is whole
    bool Gone = false;                  // InPlace: the file at its name is another, or none, or not opened
    TProof Left = TProof::Another;      // InPlace, Gone: what stands at its name (KeepForGoneFile)
    bool Unknown = false;               // the file at its name is one nothing tells from another
    bool AsideHeld = false;             // Replaced: the aside name holds the previous file
    bool SecondName = false;            // Replaced: the aside name is a second name of the file at the place
    std::string Kept;                   // Replaced: the plain copy a recovery killed since gave the previous file
    // What of it the recovery cannot go by (the file, or what the save kept of it: its rollback
    // file, the file set aside), told as UnusableText tells it; empty where there is none.
    String Unusable;
    int Error = 0;

    TMemberFound() = default;
    TMemberFound(const TMemberFound&) = delete;
    ~TMemberFound()
    {
        if (Target >= 0) ::close(Target);
    }
    // What the save kept of the previous file is there: the rollback file, the file set aside, or
    // the plain copy a recovery gave it.
    bool PreviousKept(TSetMember::TKind kind) const { return kind == TSetMember::InPlace ? Rollback.has_value() : AsideHeld || !Kept.empty(); }
};

// Whether the open file, written in place, holds the content a set recorded, of its size and
// checksum: its rollback file's (5, and the earliest), the quick checksum (3).
bool HoldsContent(int target, const TRecordedFile& recorded, int version)
{
    struct stat st {};
    uint64_t held = 0;
    if (version != 3) return Holds(target, recorded.Size, recorded.Sum);
    return target >= 0 && ::fstat(target, &st) == 0 && st.st_size == recorded.Size && Read(QuickSumOf(target, 0, st.st_size, held)) &&
           held == recorded.Sum;
}

// The previous file kept under the aside name given a plain name of its own beside the place,
// which holds another file since ("<stem>.previous<extension>"): the name it then has, empty where
// it could not be moved.
std::string KeepAside(const std::string& folder, const TSetMember& m)
{
    const std::string aside = folder + "/" + m.Aside;
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const std::string kept = KeptCopyName(folder, m.Name, n);
        if (NameWithoutReplacing(aside, kept, false)) return kept;
        if (errno != EEXIST) break;
        // Named so by a recovery killed before it took the aside name away (a file system that
        // renames only by replacing gives the name first).
        struct stat atAside {}, atKept {};
        if (::lstat(aside.c_str(), &atAside) == 0 && ::lstat(kept.c_str(), &atKept) == 0 && SameFile(atAside, atKept))
            return SysUnlink(aside.c_str()) == 0 ? kept : std::string();
    }
    return std::string();
}

// Whether a file has the size and time of last change a set recorded of the previous file it set
// aside (a set of the earliest version recorded neither, one of the versions before no time).
bool AsRecorded(const TRecordedFile& now, const TSetMember& m)
{
    return (m.PreviousFile.Size < 0 || now.Size == m.PreviousFile.Size) && (m.Version < 4 || now.Modified == m.PreviousFile.Modified);
}

// The plain copy that a recovery killed since gave the previous file set aside (KeepAside): the
// "<stem>.previous<extension>" of its identity, size and time of last change; empty where none is.
std::string KeptAside(const std::string& folder, const TSetMember& m, long long setBorn)
{
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const std::string kept = KeptCopyName(folder, m.Name, n);
        TRecordedFile now;
        if (ProofAt(kept, m.PreviousFile, setBorn, now) != TMatch::Another && AsRecorded(now, m)) return kept;
    }
    return std::string();
}

// What one file of the set holds, the file opened (`place` names it) waited for where another
// program holds it; false where it is held. The set file was born at `setBorn`.
bool FindMember(const TFilePlace& place, const TSetMember& m, long long setBorn, TMemberFound& found, String& refusal)
{
    const std::string& folder = place.Folder;
    const std::string file = folder + "/" + m.Name;
    // Where something of it cannot be read, or what the save kept of it is damaged, the set is not
    // dealt with (UnusableText tells `what`).
    auto unusable = [&](const String& what, int error) {
        found.Unusable = what;
        found.Error = error;
        return true;
    };
    TakeReadFailure();
    if (m.Kind != TSetMember::InPlace) {
        // The previous file set aside lies at the random name the save gave it, and is given a
        // name of its own, over no other file: a file there of its identity is it.
        const std::string aside = folder + "/" + m.Aside;
        found.AsideHeld = m.Kind == TSetMember::Replaced && ProofAt(aside, m.PreviousFile, setBorn) != TMatch::Another;
        if (m.Kind == TSetMember::Replaced && !found.AsideHeld) found.Kept = KeptAside(folder, m, setBorn);
        if (const int error = TakeReadFailure())
            return unusable("the previous content of " + ShownName(file) + ", kept in " + ShownName(aside) + ",", error);
        struct stat atPlace {}, atAside {};
        const bool placeHeld = Read(::lstat(file.c_str(), &atPlace) == 0);
        found.SecondName = found.AsideHeld && placeHeld && ::lstat(aside.c_str(), &atAside) == 0 && SameFile(atPlace, atAside);
        // The save made a regular file: a file of another kind at the name is another, whatever its inode.
        const TMatch made = placeHeld && S_ISREG(atPlace.st_mode) && !found.SecondName ? MatchOf(file, m.NewFile, m.Version, setBorn) : TMatch::Another;
        // The previous file at the name again (given it back by a recovery killed since): proven,
        // or nothing telling it from another, of the size and time of last change recorded (a link,
        // or a file the user may not open, that took its inode since has its own).
        TRecordedFile atName;
        const TMatch previous =
            placeHeld && m.Kind == TSetMember::Replaced && made == TMatch::Another ? ProofAt(file, m.PreviousFile, setBorn, atName) : TMatch::Another;
        const bool previousAgain =
            previous == TMatch::Same || previous == TMatch::Changed || (previous == TMatch::Unknown && AsRecorded(atName, m));
        found.Unknown = made == TMatch::Unknown || (previous == TMatch::Unknown && !previousAgain);
        if (!placeHeld)
            found.State = m.Kind == TSetMember::New || found.AsideHeld ? TRollback::Previous : TRollback::Changed;
        else if (made == TMatch::Same)
            found.State = TRollback::New;
        else
            found.State = found.SecondName || previousAgain ? TRollback::Previous : TRollback::Changed;
        if (const int error = TakeReadFailure()) return unusable(ShownName(file), error);
        return true;
    }
    found.Target = OpenLocked(file, m.Name == place.Name, refusal);
    // Only a lock says that another program holds it. A file the user may not open, where the save
    // could, is not as the save left it; one of another kind is another.
    if (found.Target < 0 && errno == EWOULDBLOCK) return false;
    const bool unopened = found.Target < 0 && errno != ENOENT;
    struct stat atName {};
    TFileIdentity now;
    const bool held = found.Target >= 0 ? Read(IdentityOf(found.Target, now))
                                        : unopened && ::lstat(file.c_str(), &atName) == 0 && S_ISREG(atName.st_mode) && Read(IdentityOf(file, now));
    if (const int error = TakeReadFailure()) return unusable(ShownName(file), error);
    // Its rollback file, made for that name, binds it: the file at the name is another where the
    // rollback file's identity is not its own. One of the user's that cannot be read, or is
    // damaged, binds it all the same.
    for (const std::string& name : RollbackNames({folder, m.Name}, held ? &now : nullptr)) {
        if (found.Rollback || Look(name) != TFound::Own) continue;
        TRollback& r = found.Rollback.emplace();
        const bool opened = r.Open(name);
        if (opened && r.FileName() == m.Name && r.Whole()) continue;
        found.Rollback.reset();
        const String what = "the copy of the previous content of " + ShownName(file) + " in " + ShownName(name);
        if (const int error = TakeReadFailure()) return unusable(what, error);
        if (opened ? r.FileName() == m.Name : IsRecord(name)) return unusable(what, 0);
    }
    // Without its rollback file (let go once the set took its places, or not its own) the set file
    // proves it by the identity it recorded (earlier versions took the file at the name for it).
    TProof proof = TProof::Proven;
    if (held && found.Rollback) proof = found.Rollback->IsFor(m.Name, now);
    else if (held && m.Version == 5) proof = ProofOf(now, m.NewFile.Identity, true, setBorn);
    found.Gone = !held || unopened || proof == TProof::Another || proof == TProof::Unknown;
    found.Left = !held || proof == TProof::Another ? TProof::Another : unopened ? TProof::Changed : TProof::Unknown;
    found.Unknown = held && !unopened && proof == TProof::Unknown;
    // And it tells what the file holds: the bytes before or after the save, of the sizes and
    // checksums recorded (of the size and time of last change the version before recorded of the
    // previous file).
    found.State = found.Gone || proof == TProof::Changed                      ? TRollback::Changed
                  : found.Rollback                                            ? found.Rollback->Examine(found.Target)
                  : m.Version == 4 ? (MatchOf(file, m.PreviousFile, 4, setBorn) == TMatch::Same ? TRollback::Previous : TRollback::New)
                  : HoldsContent(found.Target, m.NewFile, m.Version)          ? TRollback::New
                  : HoldsContent(found.Target, m.PreviousFile, m.Version)     ? TRollback::Previous
                                                                              : TRollback::Changed;
    if (const int error = TakeReadFailure()) return unusable(ShownName(file), error);
    return true;
}

// The previous file set aside removed, the file at the place whole (`held` says how); where it
// cannot be, the user is told once in a program's run (TellLeft).
bool LetAsideGo(const std::string& file, const std::string& aside, const char* held)
{
    if (SysUnlink(aside.c_str()) == 0) return true;
    TellLeft(file, held, aside, errno);
    return false;
}

// One file of a set dealt with, where the set took every place (`placed`) or not: true where it is
// whole and nothing of the save is left for it. Only a file the set file proves the save's is
// removed, renamed over or written; another at a member's name, or one nothing tells from another,
// is left as it is and named, and what the save set aside for it kept as a plain copy (never the
// file at the place under another name).
bool ResolveMember(const std::string& folder, const TSetMember& m, TMemberFound& f, bool placed)
{
    const std::string file = folder + "/" + m.Name, aside = folder + "/" + m.Aside;
    struct stat st {};
    const bool placeHeld = ::lstat(file.c_str(), &st) == 0;
    // Another file at the name, or one nothing tells from another, with nothing the save kept of
    // what was there before.
    if (f.State == TRollback::Changed && placeHeld && !f.PreviousKept(m.Kind) && FirstTime(file + " of a set"))
        Notice("The file " + ShownName(file) + (f.Unknown ? String(NotTold) + "." : ChangedSince + String(": it was left as it is.")));
    if (m.Kind == TSetMember::InPlace) {
        if (!f.Rollback) return true;
        if (f.Gone) {
            f.Rollback->KeepForGoneFile(folder, f.Left);
            return true;
        }
        // Where the set took its places, a file that holds other bytes since keeps its previous
        // content beside them all the same.
        return placed && f.State != TRollback::Changed ? f.Rollback->LetGo(file, f.State) : f.Rollback->Resolve({folder, m.Name}, f.Target, !placed);
    }
    if (m.Kind == TSetMember::New) {
        if (placed || f.State != TRollback::New) return true;
        if (SysUnlink(file.c_str()) == 0) {
            Notice(PutBackText(file));
            return true;
        }
        const int error = errno;
        if (FirstTime(file + " made"))
            Notice("The file " + ShownName(file) + NotPutBack + ": that save made it, and it could not be removed " +
                   RemovalRefusedText(file, error) + ".");
        return false;
    }
    if (f.SecondName) return LetAsideGo(file, aside, AsBefore);
    if (f.State == TRollback::Changed && f.AsideHeld) {
        const std::string kept = KeepAside(folder, m);
        const String told = KeptText(file, f.Unknown ? NotTold : ChangedSince, kept.empty() ? aside : kept);
        if (kept.empty()) TellOnce(file, told);   // the set stays
        else Notice(told);
        return !kept.empty();
    }
    if (!f.AsideHeld && !f.Kept.empty()) {
        // A recovery killed since gave the previous file a plain name, the file at the name changed.
        Notice(KeptText(file, !placeHeld ? GoneSince : f.Unknown ? NotTold : ChangedSince, f.Kept));
        return true;
    }
    if (!f.AsideHeld) {
        if (!placed && f.State == TRollback::New)
            Notice("The file " + ShownName(file) + NotPutBack + ": its previous content, kept in " + ShownName(aside) + ", was removed or replaced since.");
        return true;
    }
    // A file let go, or an earlier one's second name.
    if (placed || (placeHeld && f.State == TRollback::Previous)) return LetAsideGo(file, aside, placed ? HoldsWhatItWrote : AsBefore);
    // The save's new file at the place, or none: the previous file given its name again.
    if (placeHeld ? SysRename(aside.c_str(), file.c_str()) == 0 : NameWithoutReplacing(aside, file, false)) {
        Notice(PutBackText(file));
        return true;
    }
    TellOnce(file, KeptText(file, NotPutBack, aside));
    return false;
}

// The files of a set of the user's own dealt with: where the set took its places, what it kept of
// the previous ones is let go; else each is put back as it was, and one that changed since keeps
// its previous content in a plain file. True where every file is whole and nothing of the set is
// left but its set file; false where one could not be put back, or is held by another program
// (`refusal` then says why where it is the file opened), or where one, or what the save kept of
// it, cannot be read or is damaged: then none is acted on, and the user is told once in a run.
//
// The set took its places where no file holds its previous content, whole or in part, and either
// every file holds its new content or one shows that the save went on past its places: it holds
// its new content and what the save kept of its previous content is gone, which only a save that
// had placed every file lets go. Another file at a member's name may have come before the save's
// own file got there: then the others are put back, and nothing of the previous files is lost.
bool ResolveSet(const TFilePlace& place, const std::vector<TSetMember>& members, long long setBorn, String& refusal)
{
    std::vector<TMemberFound> found(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        if (!FindMember(place, members[i], setBorn, found[i], refusal)) return false;
    for (const TMemberFound& f : found)
        if (!f.Unusable.IsEmpty()) {
            TellOnce(std::string(), FilesDamagedText(place.Folder, false, f.Unusable, f.Error));
            return false;
        }
    bool previous = false, other = false, letGo = false;
    for (size_t i = 0; i < members.size(); ++i) {
        const TMemberFound& f = found[i];
        const TSetMember::TKind kind = members[i].Kind;
        previous = previous || f.State == TRollback::Previous || f.State == TRollback::Mixed;
        other = other || f.State == TRollback::Changed;
        letGo = letGo || (f.State == TRollback::New && kind != TSetMember::New && !f.PreviousKept(kind));
    }
    const bool placed = !previous && (!other || letGo);
    bool whole = true;
    for (size_t i = 0; i < members.size(); ++i) whole = ResolveMember(place.Folder, members[i], found[i], placed) && whole;
    SyncFolder(place.Folder);
    return whole;
}

// The set file removed once nothing of its save is left to deal with; where it cannot be, the user
// is told once in a program's run.
void DropSet(const std::string& name, const std::string& folder)
{
    if (SysUnlink(name.c_str()) == 0) {
        SyncFolder(FolderOf(name));
        return;
    }
    const int error = errno;
    if (FirstTime(name + " left"))
        Notice(ShownName(name) + ", the record of a save of the files of " + ShownName(folder) + " that did not finish, could not be removed " +
               RemovalRefusedText(name, error) + ".");
}

// A set file of another folder where one of this folder's lies: the folder was copied or restored
// from that one, its records with it. Nothing there proves which files the save wrote, and none is
// acted on: the user is told, once in a program's run, that the run may be mixed, and where each
// previous file the save set aside is (a file written in place has its rollback file, which the
// recovery of the folder's rollback files keeps in a plain copy).
void TellSetOfAnotherFolder(const std::string& folder, const std::string& name, const std::vector<TSetMember>& members)
{
    if (!FirstTime(name + " of another folder")) return;
    Notice("The files of " + ShownName(folder) + " may not all be of one run: a save of them did not finish before their folder was copied or "
           "restored; they were left as they are.");
    for (const TSetMember& m : members) {
        const std::string aside = folder + "/" + m.Aside;
        struct stat st {};
        if (m.Kind == TSetMember::Replaced && ::lstat(aside.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            Notice(KeptText(folder + "/" + m.Name, OtherFolder, aside));
    }
}

// The names the user's set files of the folder lie at: beside its files, in the data folder, and
// there as the earliest version named it, from the folder's device and inode.
std::vector<std::string> SetNames(const std::string& folder, const TFileIdentity& identity)
{
    const std::string data = DataFolder(false);
    std::vector<std::string> names = {SetBeside(folder)};
    if (!data.empty()) names.insert(names.end(), {SetInData(data, folder), NameBefore(data, SetPrefix, identity)});
    return names;
}

// The files of a folder whose rollback files sets of it bind, left to those sets: a set another
// process holds (a save under way), one whose files could not all be put back, one of which a file
// could not be read. Where a set file itself cannot be read, which files it binds is not known:
// every file of the folder is left (All).
struct TLeftToSets {
    std::set<std::string> Names;
    bool All = false;
    bool Holds(const std::string& name) const { return All || Names.count(name) > 0; }
    // Whether the rollback file lies where one of a file it leaves would: the set tells of it.
    bool Binds(const std::string& folder, const std::string& rollback) const
    {
        return std::any_of(Names.begin(), Names.end(), [&](const std::string& name) {
            const std::vector<std::string> names = RollbackNames({folder, name});
            return std::find(names.begin(), names.end(), rollback) != names.end();
        });
    }
};

// The set files of the user's own for the folder of the file opened dealt with; one another
// process holds is a set under way, left to it, and so is one whose files could not all be put
// back, or could not be read: the names of its files go to `left`. One that cannot be read, or is
// damaged, is named once in a program's run and leaves every file of the folder. Empty, else why
// the file opened may not be read or written now.
String RecoverSets(const TFilePlace& place, const TFileIdentity& identity, TLeftToSets& left)
{
    const std::string& folder = place.Folder;
    for (const std::string& name : SetNames(folder, identity)) {
        const TFound look = Look(name);
        if (look == TFound::Foreign) NoticeForeign(name, "the record of a save of the files of " + ShownName(folder));
        if (look != TFound::Own) continue;
        // Only a lock another program holds leaves the set to it; any other failure to open or
        // lock it, or to read it, leaves it as it is.
        int error = 0;
        bool held = false;
        const int handle = OpenOwn(name, O_RDONLY);
        if (handle < 0 && errno == ENOENT) continue;   // dealt with meanwhile
        if (handle < 0) {
            error = errno;
        } else if (!LockFile(handle, LOCK_EX | LOCK_NB)) {
            held = errno == EWOULDBLOCK;
            error = held ? 0 : errno;
        }
        if (handle >= 0 && !StillNamed(name, handle)) {
            ::close(handle);
            continue;
        }
        std::string text;
        TFileIdentity recorded, setFile;
        std::vector<TSetMember> members;
        struct stat st {};
        TakeReadFailure();
        if (error == 0 && Read(::fstat(handle, &st) == 0) && static_cast<size_t>(st.st_size) <= MaxSetFileSize && Read(ReadAll(handle, text)))
            Read(IdentityOf(handle, setFile));
        if (error == 0) error = TakeReadFailure();
        const bool whole = error == 0 && ParseSet(text, recorded, members);
        const String list = "the list of what it kept in " + ShownName(name);
        String refusal;
        if (error != 0 || (!whole && IsRecord(name))) {
            TellOnce(std::string(), FilesDamagedText(folder, false, list, error));
            left.All = true;
        } else if (!whole) {
            NoticeForeign(name, "the record of a save of the files of " + ShownName(folder));
        } else if (held) {
            for (const TSetMember& m : members) left.Names.insert(m.Name);
        } else if (recorded.Inode != identity.Inode) {
            TellSetOfAnotherFolder(folder, name, members);
            DropSet(name, folder);
        } else if (ResolveSet(place, members, setFile.Born, refusal)) {
            DropSet(name, folder);
        } else {
            for (const TSetMember& m : members) left.Names.insert(m.Name);
        }
        if (handle >= 0) ::close(handle);
        if (!refusal.IsEmpty()) return refusal;
    }
    return String();
}

// Whether a set file of the user's for the folder stays: a save under way, or one an open has yet
// to deal with.
bool SetStays(const std::string& folder, const TFileIdentity& identity)
{
    const std::vector<std::string> names = SetNames(folder, identity);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return Look(name) == TFound::Own; });
}

// The file a rollback file was made for, in the folder of the file at the place, opened and
// locked: at the name its save went by, else at another name of it. The file at the place is
// waited for while another program holds it, another not; where the caller holds the lock on the
// file at the place (`locked`), no other is looked at. False only where another program holds the
// file, the rollback file then left for later (`refusal` says why where the file at the place is
// held); true with no name where its file is gone, not proven, or may not be opened.
struct TTarget {
    std::string Name;
    int Handle = -1;
    bool Opened = false;                // by the recovery, which closes it
    TProof Left = TProof::Another;      // no file found: what stands at its name (KeepForGoneFile)
    std::string Unread;                 // a name of it that could not be opened, locked or read, left for a later open
    int Error = 0;                      // why

    TTarget() = default;
    TTarget(const TTarget&) = delete;
    ~TTarget() { Forget(); }
    void Forget()
    {
        if (Opened) ::close(Handle);
        Name.clear();
        Handle = -1;
        Opened = false;
    }
};

bool FindFile(const TRollback& rollback, const TFilePlace& place, int locked, TTarget& target, String& refusal)
{
    struct stat atPlace {};
    const bool placeHeld = locked >= 0 ? ::fstat(locked, &atPlace) == 0 : ::lstat(place.Path().c_str(), &atPlace) == 0;
    std::vector<std::string> names = {rollback.FileName()};
    for (const std::string& name : NamesOfInode(place.Folder, rollback.File().Inode))
        if (name != rollback.FileName()) names.push_back(name);
    for (const std::string& name : names) {
        const std::string file = place.Folder + "/" + name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != rollback.File().Inode) continue;
        const bool opened = placeHeld && SameFile(st, atPlace);
        if (locked >= 0 && !opened) continue;
        const std::string path = opened ? place.Path() : file;
        const int handle = locked >= 0 ? locked : OpenLocked(path, opened, refusal);
        if (handle < 0 && errno == EWOULDBLOCK) return false;
        TFileIdentity now;
        const bool known = handle >= 0 ? Read(IdentityOf(handle, now)) : errno != ENOENT && Read(IdentityOf(path, now));
        if (const int error = TakeReadFailure()) {
            if (handle >= 0 && handle != locked) ::close(handle);
            target.Unread = path;
            target.Error = error;
            return true;
        }
        // One the user may not open, where the save could: not as the save left it, or another.
        if (handle < 0) {
            if (known && rollback.IsFor(name, now) != TProof::Another) target.Left = TProof::Changed;
            continue;
        }
        target.Name = opened ? place.Name : name;   // told by the name it was opened by
        target.Handle = handle;
        target.Opened = handle != locked;
        const TProof proof = rollback.IsFor(name, now);
        if (proof == TProof::Proven || proof == TProof::Changed) return true;
        target.Forget();
        if (proof == TProof::Unknown && target.Left == TProof::Another) target.Left = TProof::Unknown;
    }
    return locked < 0;
}

// A rollback file of the folder of the file at the place dealt with for the file it was made for;
// where that file is gone, its previous content kept as a plain file. Where the file, or the
// rollback file, cannot be opened, locked or read (but for a lock another program holds), both
// stay for a later open, named once in a program's run. Empty, else why the file at the place may
// not be read or written now.
String Recover(TRollback& rollback, const TFilePlace& place, int locked)
{
    TTarget target;
    String refusal;
    TakeReadFailure();
    if (!FindFile(rollback, place, locked, target, refusal)) return refusal;
    // Its own lock, which a save under way holds until it is gone.
    if (!LockFile(rollback.Handle(), LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK) {
            const std::string file = place.Folder + "/" + rollback.FileName();
            TellOnce(file, DamagedText(file, rollback.Name(), errno));
        }
        return String();
    }
    if (!StillNamed(rollback.Name(), rollback.Handle())) return String();
    if (!target.Unread.empty())
        TellOnce(target.Unread, DamagedText(target.Unread, std::string(), target.Error));
    else if (target.Name.empty())
        rollback.KeepForGoneFile(place.Folder, target.Left);
    else
        rollback.Resolve({place.Folder, target.Name}, target.Handle);
    return String();
}

// A rollback file of another folder where one of this folder's lies (the folder copied or restored
// from that one, its records with it), under its own lock: its file is not acted on, and its
// previous content is kept in a plain copy.
void KeepOfAnotherFolder(TRollback& rollback, const std::string& folder)
{
    if (!LockFile(rollback.Handle(), LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK)
            TellOnce(std::string(), FilesDamagedText(folder, true, "the copy of its previous content in " + ShownName(rollback.Name()), errno));
        return;
    }
    if (StillNamed(rollback.Name(), rollback.Handle())) rollback.KeepForAnotherFolder(folder);
}

// Whether the user's own records of saves lie in the folder: rollback or set files.
bool RecordsIn(const std::string& folder)
{
    const std::vector<std::string> names = NamesIn(folder, [](const dirent& entry) {
        const std::string_view name = entry.d_name;
        return name.starts_with(RollbackPrefix) || name.starts_with(SetPrefix);
    });
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return Look(folder + "/" + name) == TFound::Own; });
}

}  // namespace

String RecoverPlace(const TFilePlace& place, int locked)
{
    const TOpening opening(locked < 0 ? place.Path() : std::string());
    TFileIdentity folder;
    if (!IdentityOf(place.Folder, folder)) {
        // Nothing is dealt with where the folder cannot be told: what lies there stays as it is.
        const int error = errno;
        if (locked < 0 && error != ENOENT && RecordsIn(place.Folder))
            TellOnce(std::string(), FilesDamagedText(place.Folder, false, ShownName(place.Folder), error));
        return String();
    }
    // A signal sent meanwhile waits until the files are put back.
    const TPlacing placing;
    TLeftToSets ofSets;   // the files of sets left for later, whose rollback files are the sets'
    if (locked < 0) {
        if (String refusal = RecoverSets(place, folder, ofSets); !refusal.IsEmpty()) return refusal;
        for (const std::string& name : RollbackNames(place))
            if (Look(name) == TFound::Foreign) NoticeForeign(name, "a copy of " + ShownName(place.Path()) + "'s previous content");
    } else if (SetStays(place.Folder, folder)) {
        // The rollback files of a folder where a set stays may be its own: left to the open that
        // deals with it.
        return String();
    }
    if (ofSets.All) return String();
    for (const std::string& name : OwnRollbackFiles(place.Folder)) {
        TRollback rollback;
        if (!rollback.Open(name)) {
            // A rollback file that cannot be read, or whose header is damaged, stays as it is.
            const int error = TakeReadFailure();
            const std::vector<std::string> own = RollbackNames(place);
            if (locked >= 0 || ofSets.Binds(place.Folder, name)) continue;
            if (std::find(own.begin(), own.end(), name) == own.end()) {
                // Of another file of the folder, which its header no longer names.
                if (FolderOf(name) == place.Folder && (error != 0 || IsRecord(name)))
                    TellOnce(std::string(), FilesDamagedText(place.Folder, true, "the copy of its previous content in " + ShownName(name), error));
            } else if (error != 0 || IsRecord(name)) {
                TellOnce(place.Path(), DamagedText(place.Path(), name, error));
            } else {
                NoticeForeign(name, "a copy of " + ShownName(place.Path()) + "'s previous content");
            }
        } else if (ofSets.Holds(rollback.FileName())) {
            continue;
        } else if (rollback.OfFolder(place.Folder, folder)) {
            if (String refusal = Recover(rollback, place, locked); !refusal.IsEmpty()) return refusal;
        } else if (locked < 0 && rollback.NamedFor(place.Folder)) {
            KeepOfAnotherFolder(rollback, place.Folder);
        }
    }
    return String();
}

String RecoverRollbacks(const String& fileName)
{
    const TFilePlace place = PlaceOf(fileName.ToUtf8(), true);
    String refusal = RecoverPlace(place);
    RemoveLeftFiles(place.Folder, IsNewFileName);
    return refusal;
}

void SetFileNotice(TFileNotice notice) { FileNotice = notice ? notice : NoticeOnStandardError; }
