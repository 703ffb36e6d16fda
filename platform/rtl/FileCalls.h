#pragma once
// The system calls of a save, each asked of the tests' check first; the files a signal removes
// and the saves a signal waits for; the plain reading, writing and naming that saves share.
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// For tests: a check run before each system call of a save and of the recovery of what a save
// left (its name: "open", "read", "write", "fallocate", "fsync", "ftruncate", "rename", "link",
// "unlink", "close", "fchmod", "fchown", "fsetxattr", "flock"; the looks "lstat", "stat", "fstat",
// "statx", "statfs", "access", "realpath", "ioctl", "listxattr", "getxattr", "removexattr",
// "mkdir", and a folder's listing, "opendir" and "readdir"; and the parts of a file's identity,
// "identity", "birth time", "generation", "owner"): it answers an error number to fail the call
// with, or 0 to let it run; for a write it may lower *bytes, the bytes the write is asked to write,
// to have it write fewer; for an open or a rename *bytes holds the call's flags (O_TMPFILE ...,
// RENAME_NOREPLACE), and for a taking of room its mode (FALLOC_FL_KEEP_SIZE), which it may read, so
// as to refuse what a file system lacks; for an lstat that found the file, *bytes is the count of
// its names, which it may change, as a file system that gives the count late after a name was
// removed; for a file's identity *bytes is the device number read, which it may change, as a disk
// attached again under another number would; for the owner of a file whose identity is read,
// *bytes is the user's number read, which it may change (bytes is null for the other calls); for
// the birth time and the generation of a file whose identity is read, ENOTSUP has it read as none,
// as on a file system that keeps none (another error has the identity's reading fail with it), and
// for the generation *bytes is the number read, which it may change, as a reused inode's would. A
// call the system may interrupt (open, read, write, flock, ftruncate, fallocate, fsync, ioctl) is
// made again where it answers EINTR. Null: none.
using TFileCallCheck = int (*)(const char* call, size_t* bytes);
void SetFileCallCheck(TFileCallCheck check);

// From now on SIGHUP, SIGINT, SIGQUIT and SIGTERM, and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT), remove the named new files of the saves under way and the named staged files before
// they end the process as they would have; a signal the process ignores stays ignored. One of the
// four sent while a save puts its files in their places (TPlacing) waits until they have them or
// are put back (a second one does not wait), so that none is left half-placed. For a program's
// start.
void RemoveReplacementsOnSignals();

// ---- For the save machinery of this folder ----------------------------------------------------

int SysOpen(const char* name, int flags, mode_t mode = 0);
int SysOpenat(int at, const char* name, int flags);
int SysLstat(const char* name, struct stat* st);
int SysStat(const char* name, struct stat* st);
int SysFstat(int handle, struct stat* st);
int SysStatfs(const char* name, struct statfs* st);
// Where the system refuses statx (ENOSYS, EPERM), the plain status of the open file (AT_EMPTY_PATH)
// or of the name from the current folder, with the basic fields and no birth time.
int SysStatx(int at, const char* name, int flags, unsigned int mask, struct statx* st);
// Whether the user may reach the file so (faccessat, by the effective user).
int SysAccess(const char* name, int mode);
// The path with links resolved, "." and ".." taken away; false with errno.
bool SysRealpath(const std::string& name, std::string& resolved);
int SysIoctl(int handle, unsigned long request, long* value);
int SysMkdir(const char* name, mode_t mode);
ssize_t SysListxattr(const char* name, int handle, char* list, size_t size);   // of the name (a link not followed), or the open file where name is null
ssize_t SysGetxattr(const char* name, int handle, const char* key, void* value, size_t size);
int SysFremovexattr(int handle, const char* key);
ssize_t SysPread(int handle, void* bytes, size_t size, off_t at);
int SysFallocate(int handle, int mode, off_t size);
int SysFsync(int handle);
int SysFtruncate(int handle, off_t size);
int SysRename(const char* from, const char* to);
// Renamed where no file holds `to` (EEXIST otherwise); EINVAL where the file system renames only by
// replacing.
int SysRenameWithoutReplacing(const char* from, const char* to);
int SysLink(const char* from, const char* to, bool followLink);
int SysUnlink(const char* name);
int SysFchmod(int handle, mode_t mode);
int SysFchown(int handle, uid_t owner, gid_t group);
int SysFsetxattr(int handle, const char* name, const std::string& value);
int SysFlock(int handle, int operation);
// The open file locked (flock's operation); true too where the file system keeps no locks
// (ENOLCK): there saves and opens go on unlocked.
bool LockFile(int handle, int operation);
// A close the test fails closes the file all the same, as the system's does.
int SysClose(int handle);

// The bytes written whole at the file's offset, or from `at`; false with errno when they are not.
bool WriteAll(int handle, std::string_view bytes);
bool WriteAllAt(int handle, std::string_view bytes, off_t at);
// `size` bytes read from `at`, fewer only where the file ends first; false with errno on a failure.
bool ReadAt(int handle, std::string& bytes, off_t at, size_t size);
// The open file's bytes, all of them, or its first `most` where it holds more; false when they
// cannot be read.
bool ReadAll(int handle, std::string& bytes, size_t most = SIZE_MAX);
// `size` bytes copied from one open file to another; false with errno when they are not.
bool CopyBytes(int from, off_t fromAt, int to, off_t toAt, off_t size);

// An entry of a folder's listing: its name, and the inode number the listing gives it (a file
// system may give another there than the file's own: FUSE).
struct TFolderEntry {
    std::string Name;
    unsigned long long Inode = 0;
};
// The entries of the folder but "." and "..", where `listed` is given those whose name it answers
// true for; false with errno where it could not be listed whole.
bool ListFolder(const std::string& folder, std::vector<TFolderEntry>& entries, bool (*listed)(std::string_view name) = nullptr);

// A folder's entries made durable: a name given, changed or removed keeps over a power loss only
// once its folder is synced. False when the sync fails; a folder that cannot be opened for it
// (no read permission) is left to the system; one it fails to open otherwise fails it.
bool SyncFolder(const std::string& folder);
std::string FolderOf(const std::string& file);

// The file given the name `to` in its folder where no other file holds it (EEXIST otherwise):
// a named file renamed, or an open unnamed file (`from` its /proc/self/fd name) linked.
bool NameWithoutReplacing(const std::string& from, const std::string& to, bool unnamed);

// 16 lower-case hex digits, new at each call.
std::string RandomDigits();
bool AreHexDigits(std::string_view digits);
// 64-bit FNV-1a over the bytes, continuing `sum`; as 16 lower-case hex digits.
uint64_t Checksum(std::string_view bytes, uint64_t sum = 14695981039346656037ull);
std::string HexDigits(uint64_t n);

// A 64-bit checksum of a large content, quick to take: its 8-byte words (the last one filled with
// zeros) taken by four lanes in turn, each multiplying, the lanes then mixed with the size. The
// content may be added in parts of any length.
class TQuickSum {
public:
    void Add(std::string_view bytes);
    uint64_t Value() const;

private:
    uint64_t FLanes[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull, 0x082efa98ec4e6c89ull};
    uint64_t FSize = 0;
    char FPending[32] = {};   // the bytes of a block of 32 not yet whole
};
uint64_t QuickSum(std::string_view bytes);
// `size` bytes of the open file from `at`, handed to `take` a megabyte at a time; false with errno
// where they cannot be read (EIO where the file ends before them).
bool ReadInPieces(int handle, off_t at, long long size, const std::function<void(std::string_view)>& take);
// The quick checksum of `size` bytes of the open file from `at`; false with errno as ReadInPieces.
bool QuickSumOf(int handle, off_t at, long long size, uint64_t& sum);

// The hidden names of new files: ".dorvane-", 16 lower-case hex digits, ".tmp".
std::string NewFileName(const std::string& folder);
bool IsNewFileName(std::string_view name);

// The name under which the process reaches an open file, unnamed or not.
std::string FdName(int handle);

// Whether two statuses are of one file (its device and inode).
bool SameFile(const struct stat& a, const struct stat& b);

// What tells a file from another over time: its device, its inode and its birth time in
// nanoseconds (0 where the file system keeps none), or the inode's generation, which ext4, btrfs
// and xfs change each time they give the inode to another file (-1 where the file system gives
// none); and its owner and permission bits (07777), which a file a colleague made at the name has
// of its own (-1 where not known). A removed file's inode goes to a new file, and a disk attached
// again may take another device number.
struct TFileIdentity {
    unsigned long long Device = 0, Inode = 0;
    long long Born = 0, Generation = -1;
    long long Owner = -1, Mode = -1;
};
// The identity of the open file, or of the file a name gives (a link there not followed; the
// generation only of a regular file the user may open for reading); false with errno, also where
// a birth time or generation the file system keeps could not be read.
bool IdentityOf(int handle, TFileIdentity& identity);
bool IdentityOf(const std::string& name, TFileIdentity& identity);

// Room on the disk for the file to hold `size` bytes, taken without changing what it holds; on a
// file system that cannot take room beyond the end of a file (FUSE), none is taken: the file is
// never grown nor written into to take it, and its bytes, once written, take their room.
bool TakeRoom(int handle, off_t size);

// A new file in the folder for what a save writes: unnamed where the file system has them (`name`
// left empty), else with a hidden name (NewFileName, its slot held for the signals) and locked
// while it lives. Its handle; -1 with errno when none can be made.
int OpenNewFile(const std::string& folder, mode_t mode, std::string& name, int& slot);

// A named new file that a signal ending the process removes while its slot is held; -1 when every
// slot is taken (the file is then left to the next sweep of its folder).
int HoldPendingName(const std::string& name);
void ReleasePendingName(int& slot);

// While it lives, files are put in their places: a signal sent waits for its end.
class TPlacing {
public:
    TPlacing();
    ~TPlacing();
    TPlacing(const TPlacing&) = delete;
    TPlacing& operator=(const TPlacing&) = delete;
};

// Whether nobody writes the open file: its lock taken (LOCK_EX | LOCK_NB), or on a file system that
// keeps no locks, no other process, and no other open of this one, has it open (of the processes
// the user may look into: his own). False with errno: EWOULDBLOCK where another holds it.
bool LockedAlone(int handle);

// The files that saves left in the folder when their process was killed, those whose names
// `left` takes, removed: a save holds a lock on such a file while it lives, and keeps it open, so
// a file nobody writes (LockedAlone) is left. A name is looked at without being opened: only a
// regular file of the user running the sweep is opened and removed.
void RemoveLeftFiles(const std::string& folder, bool (*left)(std::string_view name));
