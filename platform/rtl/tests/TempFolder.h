#pragma once
// A fresh folder under the system's temp folder, removed with its content at
// the end of the test.
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/Recovery.h"
#include "platform/rtl/Rollback.h"

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-test-XXXXXX").string();
        FPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Full path of a name inside the folder.
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }
    const std::string& Path() const { return FPath; }
    // Makes a file (and the folders on its way) holding text; gives its path.
    std::string Make(const std::string& name, const std::string& text = "x") const
    {
        std::filesystem::path p = std::filesystem::path(FPath) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // Makes a folder inside; gives its path.
    std::string Folder(const std::string& name) const
    {
        std::filesystem::path p = std::filesystem::path(FPath) / name;
        std::filesystem::create_directories(p);
        return p.string();
    }

private:
    std::string FPath;
};

// Sets an environment variable for one scope and puts the old value back after.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : FName(name)
    {
        const char* old = ::getenv(name);
        FHad = old != nullptr;
        if (old) FOld = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvScope()
    {
        if (FHad) ::setenv(FName, FOld.c_str(), 1);
        else ::unsetenv(FName);
    }

private:
    const char* FName;
    bool FHad = false;
    std::string FOld;
};

// `size` bytes of lines "<tag> <offset>", each its own: a file's content whose every part shows
// where it came from.
inline std::string TaggedBytes(const std::string& tag, size_t size)
{
    std::string bytes;
    while (bytes.size() < size) bytes += tag + " " + std::to_string(bytes.size()) + "\r\n";
    bytes.resize(size);
    return bytes;
}

// The names directly in a folder.
inline std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline std::string ReadAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteAllBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether a file call of a save or of an open may change what the disk holds: a process killed
// before one that does not (a look, a read, a lock, a close) leaves what a kill before the next
// one that does leaves.
inline bool ChangesTheDisk(const char* call)
{
    for (const char* look : {"lstat", "stat", "fstat", "statx", "access", "realpath", "ioctl", "listxattr", "getxattr", "opendir", "readdir",
                             "read", "flock", "close", "identity", "owner", "birth time", "generation"})
        if (std::strcmp(call, look) == 0) return false;
    return true;
}

// For the life of the scope no file of the process grows beyond `bytes`: a write past them fails
// as on a disk that fills, with "File too large", for the superuser too.
// While it lives, every system call of a save fails with EIO from the first `call` on: a disk that
// fails part-way through a save, where the previous bytes cannot be put back either.
class DiskFailingFrom {
public:
    explicit DiskFailingFrom(const char* call)
    {
        First = call;
        Failing = false;
        SetFileCallCheck(Check);
    }
    ~DiskFailingFrom() { SetFileCallCheck(nullptr); }
    DiskFailingFrom(const DiskFailingFrom&) = delete;
    DiskFailingFrom& operator=(const DiskFailingFrom&) = delete;

private:
    static int Check(const char* call, size_t*)
    {
        Failing = Failing || std::strcmp(call, First) == 0;
        return Failing ? EIO : 0;
    }
    static inline const char* First = nullptr;
    static inline bool Failing = false;
};

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FBefore);
        struct rlimit limit = FBefore;
        limit.rlim_cur = bytes;
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FBefore);
        ::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit FBefore {};
};

// Users and a group of the tests that file owners need, with no entry in the user database:
// Ana and Ben are both in the group Dams, each also has a group of their own.
struct TTestUsers {
    static constexpr uid_t Ana = 42001, Ben = 42002;
    static constexpr gid_t Dams = 42000, AnaGroup = 42001, BenGroup = 42002;
};

// An access control list as the system keeps it in "system.posix_acl_access" or
// "system.posix_acl_default": version 2, then each entry's tag (0x01 the owner, 0x02 a user, 0x04
// the owning group, 0x08 a group, 0x10 the mask, 0x20 the others), permissions and id (~0 where
// the tag takes none).
struct TAclEntry {
    uint16_t Tag, Permissions;
    uint32_t Id = ~0u;
};
inline std::string AccessControlList(const std::vector<TAclEntry>& entries)
{
    std::string list("\x02\0\0\0", 4);
    for (const TAclEntry& e : entries) {
        for (int b = 0; b < 2; ++b) list += char(e.Tag >> (8 * b));
        for (int b = 0; b < 2; ++b) list += char(e.Permissions >> (8 * b));
        for (int b = 0; b < 4; ++b) list += char(e.Id >> (8 * b));
    }
    return list;
}

// Whether the process may act as another user (the superuser, in CI).
inline bool CanActAsOtherUsers() { return ::geteuid() == 0; }

// From now on the process's calls of statx are refused (EPERM), as a filter of some containers
// refuses them; false where no filter could be set. For a child process: it cannot be undone.
inline bool RefuseStatx()
{
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(std::size(code)), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// body() run in a child process as the ordinary user `uid` of the primary group `gid` and the
// supplementary ones `groups`; the child's exit status (body's answer), or -1 when the child
// could not become that user or did not end by itself.
inline int RunAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// While it lives, another process holds the file open for writing, or where `locked`, open and
// locked (flock), as another program would: Held() tells whether it could.
class HeldByAnother {
public:
    HeldByAnother(const std::string& file, bool locked)
    {
        if (::pipe(FReady) != 0 || ::pipe(FDone) != 0) return;
        FHolder = ::fork();
        if (FHolder == 0) {
            const int handle = ::open(file.c_str(), (locked ? O_RDONLY : O_RDWR) | O_CLOEXEC);
            char c = handle >= 0 && (!locked || ::flock(handle, LOCK_EX) == 0) ? 'y' : 'n';
            (void)!::write(FReady[1], &c, 1);
            (void)!::read(FDone[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        FHeld = FHolder > 0 && ::read(FReady[0], &c, 1) == 1 && c == 'y';
    }
    ~HeldByAnother()
    {
        if (FHolder > 0) {
            (void)!::write(FDone[1], "x", 1);
            ::waitpid(FHolder, nullptr, 0);
        }
        for (const int end : {FReady[0], FReady[1], FDone[0], FDone[1]})
            if (end >= 0) ::close(end);
    }
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;
    bool Held() const { return FHeld; }

private:
    int FReady[2] = {-1, -1}, FDone[2] = {-1, -1};
    pid_t FHolder = -1;
    bool FHeld = false;
};

// Whether the process has a mount namespace of its own, where what it mounts goes with it.
inline bool OwnMounts()
{
    static const bool own = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

// A small file system (a tmpfs) mounted on a fresh folder, in a mount namespace of the process's
// own, so that a test can fill a disk; Path() is empty where the system does not let the process
// mount one (an ordinary user, a container without the right).
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (OwnMounts() && ::mount("tmpfs", FFolder.Path().c_str(), "tmpfs", 0, options.c_str()) == 0) FPath = FFolder.Path();
    }
    ~SmallFileSystem()
    {
        if (!FPath.empty()) ::umount2(FPath.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }
    // Fills the room left with a file of that name but for `leave` bytes (whole pages of memory).
    void Fill(size_t leave = 0, const std::string& name = "filler") const
    {
        std::FILE* file = std::fopen((*this / name).c_str(), "wb");
        struct statvfs room {};
        if (!file || ::statvfs(FPath.c_str(), &room) != 0) {
            if (file) std::fclose(file);
            return;
        }
        const size_t free = static_cast<size_t>(room.f_bavail) * room.f_frsize;
        const std::string block(4096, 'f');
        for (size_t written = 0; written + leave < free; written += block.size())
            if (std::fwrite(block.data(), 1, block.size(), file) != block.size() || std::fflush(file) != 0) break;
        std::fclose(file);
    }

private:
    TempFolder FFolder;
    std::string FPath;
};

// A fresh folder, open to all, on which a shell command mounts a file system in a mount namespace
// of the process's own, where what it mounts goes with it; the command has the folder as "$1" and
// a scratch folder of its own as "$2". Path() is empty where the system does not let the process
// mount it.
class MountedFolder {
public:
    explicit MountedFolder(const std::string& command)
    {
        const std::string run = "sh -c '" + command + "' sh '" + FFolder.Path() + "' '" + FScratch.Path() + "' >/dev/null 2>&1";
        if (OwnMounts() && std::system(run.c_str()) == 0) {
            FPath = FFolder.Path();
            ::chmod(FPath.c_str(), 0777);
        }
    }
    ~MountedFolder()
    {
        if (!FPath.empty()) ::umount2(FPath.c_str(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    const std::string& Path() const { return FPath; }

private:
    TempFolder FScratch, FFolder;
    std::string FPath;
};

// A small ext4 disk of 16 MB made on an image file: with inodes of 128 bytes it keeps no birth times
// and times of last change in whole seconds, and it hands out the lowest free inode first.
inline MountedFolder SmallExt4(int inodeSize)
{
    return MountedFolder("truncate -s 16M \"$2/disk.img\" && mkfs.ext4 -q -F -I " + std::to_string(inodeSize) +
                         " \"$2/disk.img\" && mount -o loop \"$2/disk.img\" \"$1\"");
}
