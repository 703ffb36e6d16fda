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

// The new files of the replacements under way, where a signal handler finds them: a slot's name
// counts while the slot is held.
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

bool WriteAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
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
    const bool ok = ::fsync(handle) == 0 || errno == EINVAL;  // a file system that cannot sync a folder
    const int error = errno;
    ::close(handle);
    errno = error;
    return ok;
}

constexpr size_t ReplacementBufferSize = 64 * 1024;

// The hidden names of new files: ".dorvane-", 16 lower-case hex digits, ".tmp".
constexpr std::string_view NewFilePrefix = ".dorvane-", NewFileSuffix = ".tmp";
constexpr size_t NewFileDigits = 16;

std::string NewFileName(const std::string& folder)
{
    static const uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    static std::atomic<uint64_t> serial{0};
    const uint64_t n = seed ^ (uint64_t(::getpid()) << 40) ^ (++serial * 0x9E3779B97F4A7C15ull);
    char digits[NewFileDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return folder + "/" + std::string(NewFilePrefix) + digits + std::string(NewFileSuffix);
}

bool IsNewFileName(std::string_view name)
{
    if (name.size() != NewFilePrefix.size() + NewFileDigits + NewFileSuffix.size() || !name.starts_with(NewFilePrefix) ||
        !name.ends_with(NewFileSuffix))
        return false;
    const std::string_view digits = name.substr(NewFilePrefix.size(), NewFileDigits);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether two statuses are of one file.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

// The name under which the process reaches an open file, unnamed or not.
std::string FdName(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

// The new files that replacements left in the folder when their process was killed, removed: a
// replacement holds a lock on its new file while it lives, so a file whose lock can be taken has
// nobody writing it.
void RemoveLeftNewFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsNewFileName(entry->d_name)) continue;
        int handle = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) handle = ::openat(at, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) continue;
        struct stat held {}, named {};
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::fstat(handle, &held) == 0 && S_ISREG(held.st_mode) &&
            ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, held))
            ::unlinkat(at, entry->d_name, 0);
        ::close(handle);
    }
    ::closedir(dir);
}

// Whether the name leads to the open file.
bool NamesFile(const std::string& name, int handle)
{
    struct stat named {}, held {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(handle, &held) == 0 && SameFile(named, held);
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

// The value of a file's extended attribute; nothing when it cannot be read.
std::optional<std::string> AttributeValue(const std::string& file, const std::string& name)
{
    for (;;) {
        const ssize_t size = ::lgetxattr(file.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = ::lgetxattr(file.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<size_t>(got));
        return value;
    }
}

// The open new file given the owner, group, extended attributes (access control lists among
// them) and permissions of the file `file`, whose status is `place`; false when it cannot take
// them all.
bool GiveAttributes(int handle, const std::string& file, const struct stat& place)
{
    struct stat made {};
    if (::fstat(handle, &made) != 0) return false;
    if ((made.st_uid != place.st_uid || made.st_gid != place.st_gid) && ::fchown(handle, place.st_uid, place.st_gid) != 0)
        return false;
    const auto kept = AttributeNames([&](char* list, size_t size) { return ::llistxattr(file.c_str(), list, size); });
    if (!kept) return false;
    for (const std::string& name : *kept) {
        const std::optional<std::string> value = AttributeValue(file, name);
        if (!value || ::fsetxattr(handle, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    // What the folder gave the new file (a default access control list) and the file had not.
    const auto given = AttributeNames([&](char* list, size_t size) { return ::flistxattr(handle, list, size); });
    if (!given) return false;
    for (const std::string& name : *given)
        if (std::find(kept->begin(), kept->end(), name) == kept->end() && ::fremovexattr(handle, name.c_str()) != 0 &&
            errno != ENODATA)
            return false;
    return ::fchmod(handle, place.st_mode & 07777) == 0;   // after the owner, which clears the set-id bits
}

// Room on the disk for the file to hold `size` bytes, taken without changing what it holds; a
// file system that cannot take room beyond the end of a file has it taken by the file's growth,
// its bytes kept, and given back when that fails.
bool TakeRoom(int handle, off_t size)
{
    if (size == 0 || ::fallocate(handle, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
    struct stat before {};
    if (::fstat(handle, &before) != 0) return false;
    const int error = ::posix_fallocate(handle, 0, size);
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

}  // namespace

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
    // A folder, a device, a pipe or a socket at the place is no file to replace.
    struct stat place {};
    const bool placeHeld = ::lstat(FTarget.c_str(), &place) == 0;
    if (placeHeld && !S_ISREG(place.st_mode) && !S_ISLNK(place.st_mode)) {
        FError = S_ISDIR(place.st_mode) ? EISDIR : EPERM;
        return;
    }
    const bool regular = placeHeld && S_ISREG(place.st_mode);
    const bool inPlaceWorks = regular && (links == TLinkRule::Keep || place.st_nlink == 1);
    FInPlace = links == TLinkRule::Keep && regular && place.st_nlink > 1;
    if (!FInPlace && !MakeNewFile(regular ? &place : nullptr, inPlaceWorks))
        FInPlace = inPlaceWorks && (FError == 0 || FError == EACCES || FError == EPERM || FError == EROFS);
    if (FInPlace) OpenInPlace();
}

bool TFileReplacement::MakeNewFile(const struct stat* place, bool inPlaceWorks)
{
    const std::string folder = fs::path(FTarget).parent_path().string();
    RemoveLeftNewFiles(folder);
    if (UnnamedFilesPossible()) {
        FHandle = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (FHandle < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            FError = errno;
            return false;
        }
        if (FHandle >= 0) ::flock(FHandle, LOCK_EX);
    }
    for (int attempt = 0; FHandle < 0 && attempt < 100; ++attempt) {
        FNew = NewFileName(folder);
        FSlot = HoldPendingName(FNew);
        FHandle = ::open(FNew.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        Abandon();
        return false;
    }
    return true;
}

// Opened for reading too where the user may: a file system that cannot take room beyond a file's
// end has it taken by reading and writing every block.
void TFileReplacement::OpenInPlace()
{
    FHandle = ::open(FTarget.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (FHandle < 0 && errno == EACCES) FHandle = ::open(FTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {};
    FError = FHandle < 0 ? errno : ::fstat(FHandle, &held) != 0 ? errno : 0;
    FKeptSize = held.st_size;
}

TFileReplacement::~TFileReplacement()
{
    if (FHandle >= 0) Abandon();
}

void TFileReplacement::Abandon()
{
    // Room taken by the file's growth is given back.
    if (FInPlace && FPrepared && FHandle >= 0) (void)::ftruncate(FHandle, FKeptSize);
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    if (!FNew.empty()) ::unlink(FNew.c_str());
    FNew.clear();
    ReleasePendingName(FSlot);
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

bool TFileReplacement::Prepare()
{
    if (FHandle < 0) return false;
    if (FPrepared) return true;
    if (FInPlace) {
        if (!TakeRoom(FHandle, static_cast<off_t>(FBuffer.size()))) return Fail();
    } else {
        if (!Flush()) return false;
        if (::fsync(FHandle) != 0) return Fail();
        // An unnamed file takes a name of its own in the folder, to be renamed to the place's.
        const std::string link = FdName(FHandle);
        const std::string folder = fs::path(FTarget).parent_path().string();
        for (int attempt = 0; FNew.empty(); ++attempt) {
            FNew = NewFileName(folder);
            FSlot = HoldPendingName(FNew);
            if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, FNew.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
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

bool TFileReplacement::Commit()
{
    if (!Prepare()) return false;
    if (FInPlace) {
        // The room is taken: the bytes overwrite the file's, which then ends where they do.
        if (!WriteAll(FHandle, FBuffer) || ::ftruncate(FHandle, static_cast<off_t>(FBuffer.size())) != 0 ||
            ::fsync(FHandle) != 0 || ::close(std::exchange(FHandle, -1)) != 0)
            return Fail();
        FBuffer.clear();
        return true;
    }
    if (::rename(FNew.c_str(), FTarget.c_str()) != 0) return Fail();
    FNew.clear();
    ::close(std::exchange(FHandle, -1));   // the lock is let go once the new file has its name
    ReleasePendingName(FSlot);
    if (SyncFolder(fs::path(FTarget).parent_path().string())) return true;
    FError = errno;
    return false;
}

int WriteWholeFile(const String& fileName, std::string_view bytes)
{
    if (const int refused = WriteRefused(ToPath(fileName).string())) return refused;
    TFileReplacement file(fileName, TLinkRule::Keep);
    if (file.Write(bytes) && file.Commit()) return 0;
    return file.Error() ? file.Error() : EIO;
}

TStagedFile::TStagedFile()
{
    const std::string folder = GetTempDir().ToUtf8();
    FHandle = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FHandle >= 0) {
        FName = FdName(FHandle);
        return;
    }
    // A temp folder without unnamed files: a named file, removed with the staged file.
    std::string name = folder + "dorvane-XXXXXX";
    FHandle = ::mkostemp(name.data(), O_CLOEXEC);
    FError = FHandle < 0 ? errno : 0;
    if (FHandle >= 0) FName = FNamed = name;
}

TStagedFile::~TStagedFile()
{
    if (FHandle >= 0) ::close(FHandle);
    if (!FNamed.empty()) ::unlink(FNamed.c_str());
}

int TStagedFile::SaveTo(const String& fileName)
{
    struct stat written {};
    if (FHandle < 0 || ::fstat(FHandle, &written) != 0) return FError ? FError : errno;
    std::string bytes(static_cast<size_t>(written.st_size), '\0');
    const ssize_t read = ::pread(FHandle, bytes.data(), bytes.size(), 0);
    if (read != static_cast<ssize_t>(bytes.size())) return read < 0 ? errno : EIO;
    return WriteWholeFile(fileName, bytes);
}

String SystemErrorText(int error) { return String(std::strerror(error)); }

String TempFolderErrorText(int error) { return "the temporary folder " + GetTempDir() + ": " + SystemErrorText(error); }

int ReadWholeFile(const String& fileName, std::string& bytes)
{
    const int fd = ::open(fileName.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    bytes.clear();
    for (char block[65536]; !error;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) bytes.append(block, static_cast<size_t>(n));
        else if (n == 0) break;
        else if (errno != EINTR) error = errno;
    }
    ::close(fd);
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

namespace {

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction ActionsBefore[std::size(EndingSignals)];

// The new files removed, the action before ours is put back and has the signal: a fault comes back
// once the handler returns, a signal sent is sent again.
void RemovePendingFilesAndEnd(int signal, siginfo_t* info, void*)
{
    for (TPendingFile& file : PendingFiles)
        if (file.State.load() == SlotHeld) ::unlink(file.Name);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        if (EndingSignals[i] == signal) ::sigaction(signal, &ActionsBefore[i], nullptr);
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    if (!fault || info->si_code <= 0) ::raise(signal);
}

}  // namespace

void RemoveReplacementsOnSignals()
{
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction& before = ActionsBefore[i];
        if (::sigaction(EndingSignals[i], nullptr, &before) != 0) continue;
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = RemovePendingFilesAndEnd;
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
