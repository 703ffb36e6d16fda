#include "platform/rtl/FileCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <utility>

namespace {

TFileCallCheck FileCallCheck = nullptr;

// True when the test has the call fail, errno then set.
bool Refused(const char* call, size_t* bytes = nullptr)
{
    const int error = FileCallCheck ? FileCallCheck(call, bytes) : 0;
    if (error > 0) errno = error;
    return error > 0;
}

}  // namespace

void SetFileCallCheck(TFileCallCheck check) { FileCallCheck = check; }

namespace {

// A call the system may interrupt, made again while it answers EINTR (a signal caught meanwhile).
template <class TCall>
auto Uninterrupted(TCall call)
{
    for (;;)
        if (const auto result = call(); result >= 0 || errno != EINTR) return result;
}

// The check told of an open or a rename with its flags, which it may read but not change.
bool RefusedWithFlags(const char* call, unsigned int flags)
{
    size_t told = flags;
    return Refused(call, &told);
}

}  // namespace

int SysOpen(const char* name, int flags, mode_t mode)
{
    return Uninterrupted([&] { return RefusedWithFlags("open", static_cast<unsigned int>(flags)) ? -1 : ::open(name, flags, mode); });
}
int SysOpenat(int at, const char* name, int flags)
{
    return Uninterrupted([&] { return RefusedWithFlags("open", static_cast<unsigned int>(flags)) ? -1 : ::openat(at, name, flags); });
}
ssize_t SysPread(int handle, void* bytes, size_t size, off_t at)
{
    return Uninterrupted([&] { return Refused("read") ? -1 : ::pread(handle, bytes, size, at); });
}
int SysLstat(const char* name, struct stat* st)
{
    // The look is made first, so that the check may change the count of names it found.
    const bool found = ::lstat(name, st) == 0;
    const int error = errno;
    size_t links = found ? st->st_nlink : 0;
    if (Refused("lstat", found ? &links : nullptr)) return -1;
    if (found) st->st_nlink = static_cast<nlink_t>(links);
    errno = error;
    return found ? 0 : -1;
}
int SysStat(const char* name, struct stat* st) { return Refused("stat") ? -1 : ::stat(name, st); }
int SysFstat(int handle, struct stat* st) { return Refused("fstat") ? -1 : ::fstat(handle, st); }
int SysStatfs(const char* name, struct statfs* st) { return Refused("statfs") ? -1 : ::statfs(name, st); }
int SysStatx(int at, const char* name, int flags, unsigned int mask, struct statx* st)
{
    if (!Refused("statx") && ::statx(at, name, flags, mask, st) == 0) return 0;
    if (errno != ENOSYS && errno != EPERM) return -1;
    // A system that refuses statx (a kernel without it, a filter that answers EPERM, as some
    // containers set): the plain status, without a birth time, as the C library falls back.
    struct stat plain {};
    const bool looked = (flags & AT_EMPTY_PATH)               ? SysFstat(at, &plain) == 0
                        : (flags & AT_SYMLINK_NOFOLLOW) != 0 ? SysLstat(name, &plain) == 0
                                                               : SysStat(name, &plain) == 0;
    if (!looked) return -1;
    *st = {};
    st->stx_mask = STATX_BASIC_STATS;
    st->stx_dev_major = major(plain.st_dev);
    st->stx_dev_minor = minor(plain.st_dev);
    st->stx_ino = plain.st_ino;
    st->stx_mode = static_cast<uint16_t>(plain.st_mode);
    st->stx_nlink = static_cast<uint32_t>(plain.st_nlink);
    st->stx_uid = plain.st_uid;
    st->stx_gid = plain.st_gid;
    st->stx_size = static_cast<uint64_t>(plain.st_size);
    return 0;
}
int SysAccess(const char* name, int mode) { return Refused("access") ? -1 : ::faccessat(AT_FDCWD, name, mode, AT_EACCESS); }
bool SysRealpath(const std::string& name, std::string& resolved)
{
    if (Refused("realpath")) return false;
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return false;
    resolved = real;
    std::free(real);
    return true;
}
int SysIoctl(int handle, unsigned long request, long* value)
{
    return Uninterrupted([&] { return Refused("ioctl") ? -1 : ::ioctl(handle, request, value); });
}
int SysMkdir(const char* name, mode_t mode) { return Refused("mkdir") ? -1 : ::mkdir(name, mode); }
ssize_t SysListxattr(const char* name, int handle, char* list, size_t size)
{
    if (Refused("listxattr")) return -1;
    return name ? ::llistxattr(name, list, size) : ::flistxattr(handle, list, size);
}
ssize_t SysGetxattr(const char* name, int handle, const char* key, void* value, size_t size)
{
    if (Refused("getxattr")) return -1;
    return name ? ::lgetxattr(name, key, value, size) : ::fgetxattr(handle, key, value, size);
}
int SysFremovexattr(int handle, const char* key) { return Refused("removexattr") ? -1 : ::fremovexattr(handle, key); }
int SysFallocate(int handle, int mode, off_t size)
{
    return Uninterrupted([&] { return RefusedWithFlags("fallocate", static_cast<unsigned int>(mode)) ? -1 : ::fallocate(handle, mode, 0, size); });
}
int SysFsync(int handle) { return Uninterrupted([&] { return Refused("fsync") ? -1 : ::fsync(handle); }); }
int SysFtruncate(int handle, off_t size) { return Uninterrupted([&] { return Refused("ftruncate") ? -1 : ::ftruncate(handle, size); }); }
int SysRename(const char* from, const char* to) { return RefusedWithFlags("rename", 0) ? -1 : ::rename(from, to); }
int SysRenameWithoutReplacing(const char* from, const char* to)
{
    return RefusedWithFlags("rename", RENAME_NOREPLACE) ? -1 : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int SysLink(const char* from, const char* to, bool followLink)
{
    return Refused("link") ? -1 : ::linkat(AT_FDCWD, from, AT_FDCWD, to, followLink ? AT_SYMLINK_FOLLOW : 0);
}
int SysUnlink(const char* name) { return Refused("unlink") ? -1 : ::unlink(name); }
int SysFchmod(int handle, mode_t mode) { return Refused("fchmod") ? -1 : ::fchmod(handle, mode); }
int SysFchown(int handle, uid_t owner, gid_t group) { return Refused("fchown") ? -1 : ::fchown(handle, owner, group); }
int SysFsetxattr(int handle, const char* name, const std::string& value)
{
    return Refused("fsetxattr") ? -1 : ::fsetxattr(handle, name, value.data(), value.size(), 0);
}
int SysFlock(int handle, int operation) { return Uninterrupted([&] { return Refused("flock") ? -1 : ::flock(handle, operation); }); }
bool LockFile(int handle, int operation) { return SysFlock(handle, operation) == 0 || errno == ENOLCK; }

int SysClose(int handle)
{
    if (!Refused("close")) return ::close(handle);
    const int error = errno;
    ::close(handle);
    errno = error;
    return -1;
}

namespace {

// One write of at most `size` bytes, at the file's offset or from `at` (>= 0).
ssize_t SysWrite(int handle, const void* bytes, size_t size, off_t at)
{
    if (Refused("write", &size)) return -1;
    return at < 0 ? ::write(handle, bytes, size) : ::pwrite(handle, bytes, size, at);
}

bool WriteFrom(int handle, std::string_view bytes, off_t at)
{
    while (!bytes.empty()) {
        const ssize_t n = SysWrite(handle, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        if (at >= 0) at += n;
    }
    return true;
}

}  // namespace

bool WriteAll(int handle, std::string_view bytes) { return WriteFrom(handle, bytes, -1); }
bool WriteAllAt(int handle, std::string_view bytes, off_t at) { return WriteFrom(handle, bytes, at); }

bool ReadAt(int handle, std::string& bytes, off_t at, size_t size)
{
    bytes.resize(size);
    for (size_t got = 0; got < size;) {
        const ssize_t n = SysPread(handle, bytes.data() + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bytes.resize(got);
            return n == 0;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int handle, std::string& bytes, size_t most)
{
    struct stat held {};
    return SysFstat(handle, &held) == 0 && ReadAt(handle, bytes, 0, std::min(static_cast<size_t>(held.st_size), most));
}

bool CopyBytes(int from, off_t fromAt, int to, off_t toAt, off_t size)
{
    constexpr off_t Chunk = 1 << 20;
    std::string chunk;
    for (off_t done = 0; done < size; done += Chunk) {
        const size_t part = static_cast<size_t>(std::min(Chunk, size - done));
        if (!ReadAt(from, chunk, fromAt + done, part)) return false;
        if (chunk.size() != part) {
            errno = EIO;   // the source ends before its bytes
            return false;
        }
        if (!WriteAllAt(to, chunk, toAt + done)) return false;
    }
    return true;
}

bool SyncFolder(const std::string& folder)
{
    const int handle = SysOpen(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return errno == EACCES;
    const bool ok = SysFsync(handle) == 0 || errno == EINVAL;   // a file system that cannot sync a folder
    const int error = errno;
    ::close(handle);
    errno = error;
    return ok;
}

bool ListFolder(const std::string& folder, std::vector<TFolderEntry>& entries, bool (*listed)(std::string_view name))
{
    entries.clear();
    DIR* dir = Refused("opendir") ? nullptr : ::opendir(folder.c_str());
    if (!dir) return false;
    // The listing is read in one go, as the system hands a small folder's entries over at once.
    int error = Refused("readdir") ? errno : 0;
    while (error == 0) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && (!listed || listed(name))) entries.push_back({std::string(name), entry->d_ino});
    }
    ::closedir(dir);
    errno = error;
    return error == 0;
}

std::string FolderOf(const std::string& file) { return std::filesystem::path(file).parent_path().string(); }

bool NameWithoutReplacing(const std::string& from, const std::string& to, bool unnamed)
{
    if (unnamed) return SysLink(from.c_str(), to.c_str(), true) == 0;
    if (SysRenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that renames only by replacing: a second name, then the first removed.
    if (SysLink(from.c_str(), to.c_str(), false) != 0) return false;
    SysUnlink(from.c_str());
    return true;
}

std::string RandomDigits()
{
    static const uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    static std::atomic<uint64_t> serial{0};
    return HexDigits(seed ^ (uint64_t(::getpid()) << 40) ^ (++serial * 0x9E3779B97F4A7C15ull));
}

bool AreHexDigits(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

uint64_t Checksum(std::string_view bytes, uint64_t sum)
{
    for (const unsigned char c : bytes) sum = (sum ^ c) * 1099511628211ull;
    return sum;
}

namespace {

constexpr uint64_t QuickPrime = 0x9e3779b97f4a7c15ull;

uint64_t RotateLeft(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// Blocks of 32 bytes taken by the four lanes, a word each (read little-endian); the lanes held in
// registers of their own all along.
void TakeBlocks(uint64_t (&lanes)[4], const char* block, size_t blocks)
{
    auto take = [](uint64_t lane, const char* at) {
        uint64_t word = 0;
        std::memcpy(&word, at, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return RotateLeft((lane ^ word) * QuickPrime, 29);
    };
    uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    for (; blocks > 0; --blocks, block += 32) {
        a = take(a, block);
        b = take(b, block + 8);
        c = take(c, block + 16);
        d = take(d, block + 24);
    }
    lanes[0] = a;
    lanes[1] = b;
    lanes[2] = c;
    lanes[3] = d;
}

}  // namespace

void TQuickSum::Add(std::string_view bytes)
{
    if (bytes.empty()) return;
    const size_t pending = FSize % 32;
    FSize += bytes.size();
    if (pending > 0) {
        const size_t filled = std::min(bytes.size(), 32 - pending);
        std::memcpy(FPending + pending, bytes.data(), filled);
        bytes.remove_prefix(filled);
        if (pending + filled < 32) return;
        TakeBlocks(FLanes, FPending, 1);
    }
    const size_t whole = bytes.size() / 32;
    TakeBlocks(FLanes, bytes.data(), whole);
    bytes.remove_prefix(whole * 32);
    if (!bytes.empty()) std::memcpy(FPending, bytes.data(), bytes.size());
}

uint64_t TQuickSum::Value() const
{
    uint64_t lanes[4];
    std::copy(std::begin(FLanes), std::end(FLanes), lanes);
    if (const size_t pending = FSize % 32) {
        char last[32] = {};
        std::memcpy(last, FPending, pending);
        TakeBlocks(lanes, last, 1);
    }
    uint64_t sum = FSize * QuickPrime;
    for (const uint64_t lane : lanes) sum = RotateLeft(sum ^ lane, 31) * QuickPrime;
    // Every bit of the lanes moved to every bit of the sum.
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdull;
    sum ^= sum >> 33;
    return sum;
}

uint64_t QuickSum(std::string_view bytes)
{
    TQuickSum sum;
    sum.Add(bytes);
    return sum.Value();
}

bool ReadInPieces(int handle, off_t at, long long size, const std::function<void(std::string_view)>& take)
{
    constexpr long long Piece = 1 << 20;
    std::string bytes;
    for (long long done = 0; done < size; done += Piece) {
        const size_t part = static_cast<size_t>(std::min(Piece, size - done));
        if (!ReadAt(handle, bytes, at + done, part)) return false;
        if (bytes.size() != part) {
            errno = EIO;   // the file ends before its bytes
            return false;
        }
        take(bytes);
    }
    return true;
}

bool QuickSumOf(int handle, off_t at, long long size, uint64_t& sum)
{
    TQuickSum quick;
    if (!ReadInPieces(handle, at, size, [&](std::string_view bytes) { quick.Add(bytes); })) return false;
    sum = quick.Value();
    return true;
}

std::string HexDigits(uint64_t n)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return digits;
}

namespace {
constexpr std::string_view NewFilePrefix = ".dorvane-", NewFileSuffix = ".tmp";
constexpr size_t NewFileDigits = 16;
}  // namespace

std::string NewFileName(const std::string& folder)
{
    return folder + "/" + std::string(NewFilePrefix) + RandomDigits() + std::string(NewFileSuffix);
}

bool IsNewFileName(std::string_view name)
{
    return name.size() == NewFilePrefix.size() + NewFileDigits + NewFileSuffix.size() && name.starts_with(NewFilePrefix) &&
           name.ends_with(NewFileSuffix) && AreHexDigits(name.substr(NewFilePrefix.size(), NewFileDigits));
}

std::string FdName(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

namespace {

// Whether the error of reading a file's birth time or generation says the file system keeps none.
bool KeepsNone(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENOTTY || error == EINVAL || error == ENOSYS; }

// The inode's generation of the open file, -1 where the file system gives none; false with errno
// where it could not be read.
bool GenerationOf(int handle, long long& generation)
{
    long given = 0;
    int error = SysIoctl(handle, FS_IOC_GETVERSION, &given) == 0 ? 0 : errno;
    size_t read = static_cast<uint32_t>(given);   // the file systems give 32 bits
    if (error == 0 && Refused("generation", &read)) error = errno;
    generation = error == 0 ? static_cast<long long>(read) : -1;
    if (error == 0 || KeepsNone(error)) return true;
    errno = error;
    return false;
}

bool Identity(int at, const char* name, int flags, TFileIdentity& identity)
{
    struct statx st {};
    if (SysStatx(at, name, flags, STATX_INO | STATX_BTIME | STATX_UID | STATX_MODE, &st) != 0) return false;
    size_t device = ::makedev(st.stx_dev_major, st.stx_dev_minor), owner = st.stx_uid;
    if (Refused("identity", &device) || Refused("owner", &owner)) return false;
    identity.Device = device;
    identity.Inode = st.stx_ino;
    identity.Owner = static_cast<long long>(owner);
    identity.Mode = st.stx_mode & 07777;
    const int unborn = !(st.stx_mask & STATX_BTIME) ? ENOTSUP : Refused("birth time") ? errno : 0;
    if (unborn != 0 && !KeepsNone(unborn)) {
        errno = unborn;
        return false;
    }
    identity.Born = unborn == 0 ? st.stx_btime.tv_sec * 1000000000ll + st.stx_btime.tv_nsec : 0;
    identity.Generation = -1;
    if (!S_ISREG(st.stx_mode)) return true;
    if (flags & AT_EMPTY_PATH) return GenerationOf(at, identity.Generation);
    // A name is opened for its generation, never through a link or on a pipe, and only where it
    // still leads to the file looked at. One the user may not open (as its permissions say too)
    // has none he can read; one gone or replaced meanwhile none of the file looked at.
    int held = SysOpenat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOATIME);
    if (held < 0 && errno == EPERM) held = SysOpenat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);   // not the owner's
    if (held < 0) {
        const int error = errno;
        if (error == ENOENT || error == ELOOP || error == ENXIO) return true;
        if (error != EACCES && error != EPERM) {
            errno = error;
            return false;
        }
        // A refusal its permissions do not explain fails the identity.
        if (SysAccess(name, R_OK) == 0) {
            errno = EACCES;
            return false;
        }
        return errno == EACCES;
    }
    struct stat opened {};
    const bool read = SysFstat(held, &opened) == 0 && (opened.st_ino != st.stx_ino || GenerationOf(held, identity.Generation));
    const int error = errno;
    ::close(held);
    errno = error;
    return read;
}

}  // namespace

bool IdentityOf(int handle, TFileIdentity& identity) { return Identity(handle, "", AT_EMPTY_PATH, identity); }
bool IdentityOf(const std::string& name, TFileIdentity& identity) { return Identity(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW, identity); }

bool TakeRoom(int handle, off_t size)
{
    return size == 0 || SysFallocate(handle, FALLOC_FL_KEEP_SIZE, size) == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

int OpenNewFile(const std::string& folder, mode_t mode, std::string& name, int& slot)
{
    name.clear();
    // Unnamed files want a file system that has them, and the process's file links to give one a name.
    static const bool unnamedPossible = ::access("/proc/self/fd", X_OK) == 0;
    if (unnamedPossible) {
        const int handle = SysOpen(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (handle >= 0 && LockFile(handle, LOCK_EX)) return handle;
        if (handle >= 0) {
            const int error = errno;
            ::close(handle);
            errno = error;
            return -1;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = NewFileName(folder);
        slot = HoldPendingName(name);
        const int handle = SysOpen(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle < 0) {
            const int error = errno;
            name.clear();
            ReleasePendingName(slot);
            if (error != EEXIST) {
                errno = error;
                return -1;
            }
            continue;
        }
        struct stat named {}, held {};
        const bool locked = LockFile(handle, LOCK_EX | LOCK_NB);
        const int looked = !locked ? 0 : SysLstat(name.c_str(), &named) != 0 ? errno : SysFstat(handle, &held) != 0 ? errno : 0;
        if (locked && looked == 0 && SameFile(named, held)) return handle;
        // Taken for a left file by another process's sweep, which removes it.
        ::close(handle);
        name.clear();
        ReleasePendingName(slot);
        if (looked != 0 && looked != ENOENT) {
            errno = looked;
            return -1;
        }
    }
    errno = EEXIST;   // every name tried was taken
    return -1;
}

// ---- Signals ------------------------------------------------------------------------------------

namespace {

// The new files of the saves under way, and the named staged files, where a signal handler finds
// them: a slot's name counts while the slot is held.
enum : int { SlotFree, SlotFilling, SlotHeld };
struct TPendingFile {
    std::atomic<int> State{SlotFree};
    char Name[PATH_MAX];
};
TPendingFile PendingFiles[32];

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction ActionsBefore[std::size(EndingSignals)];

// Saves putting their files in their places, and the signal sent meanwhile that ends the process
// once they are done.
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
// have them or are put back; a second one ends the process at once. The action before ours then
// has the signal: a fault comes back once the handler returns, a signal sent is sent again.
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

}  // namespace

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

TPlacing::TPlacing() { ++PlacingSaves; }

TPlacing::~TPlacing()
{
    if (--PlacingSaves > 0) return;
    if (const int signal = WaitingSignal.exchange(0)) {
        RemovePendingFiles(signal);
        ::raise(signal);
    }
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

bool LockedAlone(int handle)
{
    if (SysFlock(handle, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != ENOLCK) return false;
    struct stat held {};
    std::vector<TFolderEntry> processes;
    if (SysFstat(handle, &held) != 0 || !ListFolder("/proc", processes)) return false;
    const std::string self = std::to_string(::getpid()), own = std::to_string(handle);
    for (const TFolderEntry& process : processes) {
        if (process.Name[0] < '0' || process.Name[0] > '9') continue;
        const std::string fds = "/proc/" + process.Name + "/fd";
        std::vector<TFolderEntry> open;
        if (!ListFolder(fds, open)) continue;   // gone meanwhile, or not the user's to look into
        for (const TFolderEntry& fd : open) {
            struct stat st {};
            if ((process.Name == self && fd.Name == own) || SysStat((fds + "/" + fd.Name).c_str(), &st) != 0) continue;
            if (SameFile(st, held)) {
                errno = EWOULDBLOCK;
                return false;
            }
        }
    }
    return true;
}

void RemoveLeftFiles(const std::string& folder, bool (*left)(std::string_view name))
{
    std::vector<TFolderEntry> entries;
    if (!ListFolder(folder, entries, left)) return;
    for (const TFolderEntry& entry : entries) {
        const std::string name = folder + "/" + entry.Name;
        struct stat named {}, held {};
        if (SysLstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) continue;
        int handle = SysOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) handle = SysOpen(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0) continue;
        if (SysFstat(handle, &held) == 0 && SameFile(named, held) && LockedAlone(handle) && SysLstat(name.c_str(), &named) == 0 &&
            SameFile(named, held))
            SysUnlink(name.c_str());
        ::close(handle);
    }
}
