// The checksums that bind what a save records to the contents it saw, the identity that tells a
// file from one that took its inode, the making of a save's new file, and the sweep of the new
// files killed saves left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/tests/TempFolder.h"

// A content of 1 000 bytes has one quick checksum however it is added (in parts of any length, as a
// save writes them), and another where one byte differs (in the first word, in the
// middle, in the last word that is not whole), where a zero byte is added at its end, or where two
// words of it swap their lanes.
TEST(FileCalls, AQuickSumTellsContentsApartWhateverItsParts)
{
    std::string content;
    for (int i = 0; i < 1000; ++i) content += char('a' + i % 23);
    const uint64_t whole = QuickSum(content);
    for (const size_t part : {1u, 7u, 31u, 32u, 33u, 64u, 100u, 992u}) {
        TQuickSum sum;
        for (size_t at = 0; at < content.size(); at += part) sum.Add(std::string_view(content).substr(at, part));
        EXPECT_EQ(sum.Value(), whole) << part;
    }
    auto changed = [&](size_t at) {
        std::string bytes = content;
        bytes[at] ^= 1;
        return bytes;
    };
    std::string swapped = content;
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    const std::vector<std::pair<const char*, std::string>> others = {
        {"the first byte", changed(0)},      {"a byte in the middle", changed(500)}, {"the last byte", changed(999)},
        {"a zero byte more", content + '\0'}, {"two words swapped", swapped},
    };
    for (const auto& [name, bytes] : others) EXPECT_NE(QuickSum(bytes), whole) << name;
}

namespace {

// The generation of the open file as the system gives it (FS_IOC_GETVERSION), -1 where it gives none.
long long GenerationOf(int handle)
{
    long generation = 0;
    return ::ioctl(handle, _IOR('v', 1, long), &generation) == 0 ? static_cast<uint32_t>(generation) : -1;
}

}  // namespace

// A file's identity, by its name and open, tells its owner, its permissions and its inode's
// generation as the system gives them (none of a folder); the test's check may have the
// generation read as another, or as none, and the owner as another user.
TEST(FileCalls, AFilesIdentityTellsItsGenerationOwnerAndPermissions)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model");
    ::chmod(file.c_str(), 0640);
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    const long long generation = GenerationOf(handle);
    TFileIdentity byName, open, folder;
    ASSERT_TRUE(IdentityOf(file, byName));
    ASSERT_TRUE(IdentityOf(handle, open));
    ASSERT_TRUE(IdentityOf(dir.Path(), folder));
    for (const TFileIdentity& identity : {byName, open}) {
        EXPECT_EQ(identity.Generation, generation);
        EXPECT_EQ(identity.Owner, ::geteuid());
        EXPECT_EQ(identity.Mode, 0640);
    }
    EXPECT_EQ(folder.Generation, -1);
    EXPECT_EQ(folder.Mode, 0700);

    static long long answer;
    for (const long long asked : {-1ll, 12345ll}) {
        answer = asked;
        SetFileCallCheck([](const char* call, size_t* value) {
            if (std::strcmp(call, "owner") == 0) *value = 4242;
            if (std::strcmp(call, "generation") != 0) return 0;
            if (answer < 0) return ENOTSUP;
            *value = static_cast<size_t>(answer);
            return 0;
        });
        TFileIdentity seen;
        EXPECT_TRUE(IdentityOf(handle, seen));
        SetFileCallCheck(nullptr);
        EXPECT_EQ(seen.Generation, generation < 0 ? -1 : asked) << asked;
        EXPECT_EQ(seen.Owner, 4242) << asked;
    }
    ::close(handle);
}

// A file's birth time and generation, where its file system keeps them, failing to be read (the
// check answering an input/output error) make its identity unreadable, by its name as by its
// handle, with that error: never read as none, which only a file system that keeps none gives
// (the check answering ENOTSUP).
TEST(FileCalls, ABirthTimeOrGenerationThatCannotBeReadFailsTheIdentity)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model");
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    struct statx st {};
    ASSERT_EQ(::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &st), 0);
    static const char* failing;
    static int answer;
    for (const char* call : {"birth time", "generation"}) {
        const bool kept = std::strcmp(call, "birth time") == 0 ? (st.stx_mask & STATX_BTIME) != 0 : GenerationOf(handle) >= 0;
        if (!kept) continue;   // nothing to read here
        for (const int error : {EIO, ENOTSUP}) {
            failing = call;
            answer = error;
            SetFileCallCheck([](const char* name, size_t*) { return std::strcmp(name, failing) == 0 ? answer : 0; });
            TFileIdentity byName, byHandle;
            errno = 0;
            const bool nameRead = IdentityOf(file, byName);
            const int nameError = errno;
            errno = 0;
            const bool handleRead = IdentityOf(handle, byHandle);
            const int handleError = errno;
            SetFileCallCheck(nullptr);
            EXPECT_EQ(nameRead, error != EIO) << call << ", " << error;
            EXPECT_EQ(handleRead, error != EIO) << call << ", " << error;
            if (error == EIO) {
                EXPECT_EQ(nameError, EIO) << call;
                EXPECT_EQ(handleError, EIO) << call;
            } else {
                for (const TFileIdentity& identity : {byName, byHandle}) {
                    EXPECT_EQ(std::strcmp(call, "birth time") == 0 ? identity.Born : identity.Generation, std::strcmp(call, "birth time") == 0 ? 0 : -1)
                        << call;
                }
            }
        }
    }
    ::close(handle);
}

// New files of saves in a folder where the file system keeps no locks (every lock refused with
// ENOLCK): one a killed save left, and one a save under way in another process still has open.
// The sweep removes the first and leaves the second; nothing else.
TEST(FileCalls, WhereNoLocksAreKeptALeftNewFileNobodyHasOpenIsRemoved)
{
    TempFolder dir;
    dir.Make(".dorvane-00112233445566aa.tmp", "left");
    const std::string held = dir.Make(".dorvane-00112233445566bb.tmp", "held");
    dir.Make("m.dam", "model");
    std::optional<HeldByAnother> writer(std::in_place, held, false);
    ASSERT_TRUE(writer->Held());
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "flock") == 0 ? ENOLCK : 0; });
    RemoveLeftFiles(dir.Path(), IsNewFileName);
    // Asked of the file the other process holds: another writes it.
    const int looked = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    errno = 0;
    EXPECT_FALSE(LockedAlone(looked));
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(looked);
    SetFileCallCheck(nullptr);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{".dorvane-00112233445566bb.tmp", "m.dam"}));
    writer.reset();
    RemoveLeftFiles(dir.Path(), IsNewFileName);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"m.dam"});
}

namespace {

// The check fails the call numbered `Nth` (from 0) of those named `Call` with `Error`, once.
struct TFailOnce {
    static inline const char* Call = nullptr;
    static inline int Nth = 0, Error = 0, Seen = 0;
    TFailOnce(const char* call, int error, int nth = 0)
    {
        Call = call;
        Error = error;
        Nth = nth;
        Seen = 0;
        SetFileCallCheck(Check);
    }
    ~TFailOnce() { SetFileCallCheck(nullptr); }
    static int Check(const char* call, size_t*) { return std::strcmp(call, Call) == 0 && Seen++ == Nth ? Error : 0; }
};

}  // namespace

// A look at a file, or a folder's listing, that fails fails what asked it, with the system's
// error: a file's identity by its name (its status, the open for its generation and that open's
// status, the generation), by its handle, a file read whole, a folder listed. A folder whose open
// for its sync is refused (no read permission) is left to the system; one whose open fails
// otherwise fails the sync.
TEST(FileCalls, ALookOrAListingThatFailsFailsWhatAskedIt)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model");
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    const bool generations = GenerationOf(handle) >= 0;
    const struct {
        const char* Call;
        int Nth;
        const char* What;
        std::function<bool()> Asked;
    } cases[] = {
        {"statx", 0, "an identity by name", [&] { TFileIdentity i; return IdentityOf(file, i); }},
        {"open", 0, "an identity by name", [&] { TFileIdentity i; return IdentityOf(file, i); }},
        {"fstat", 0, "an identity by name", [&] { TFileIdentity i; return IdentityOf(file, i); }},
        {"ioctl", 0, "an identity by name", [&] { TFileIdentity i; return IdentityOf(file, i); }},
        {"statx", 0, "an identity by handle", [&] { TFileIdentity i; return IdentityOf(handle, i); }},
        {"fstat", 0, "a file read whole", [&] { std::string bytes; return ReadAll(handle, bytes); }},
        {"opendir", 0, "a listing", [&] { std::vector<TFolderEntry> e; return ListFolder(dir.Path(), e); }},
        {"readdir", 0, "a listing", [&] { std::vector<TFolderEntry> e; return ListFolder(dir.Path(), e); }},
        {"open", 0, "a folder's sync", [&] { return SyncFolder(dir.Path()); }},
    };
    for (const auto& c : cases) {
        if (std::strcmp(c.Call, "ioctl") == 0 && !generations) continue;
        const TFailOnce failing(c.Call, EIO, c.Nth);
        errno = 0;
        EXPECT_FALSE(c.Asked()) << c.What << ", " << c.Call;
        EXPECT_EQ(errno, EIO) << c.What << ", " << c.Call;
        EXPECT_EQ(TFailOnce::Seen, c.Nth + 1) << c.What << ", " << c.Call;
    }
    const TFailOnce refused("open", EACCES);
    EXPECT_TRUE(SyncFolder(dir.Path()));
    ::close(handle);
}

namespace {

// A file system without unnamed files: the first open, the one for an unnamed file, refused with
// EOPNOTSUPP; and the first call named `Call` after it failed with `Error`.
struct TNoUnnamedFiles {
    static inline const char* Call = nullptr;
    static inline int Error = 0;
    static inline bool Refused = false, Failed = false;
    TNoUnnamedFiles(const char* call, int error)
    {
        Call = call;
        Error = error;
        Refused = Failed = false;
        SetFileCallCheck(Check);
    }
    ~TNoUnnamedFiles() { SetFileCallCheck(nullptr); }
    static int Check(const char* call, size_t*)
    {
        if (std::strcmp(call, "open") == 0 && !std::exchange(Refused, true)) return EOPNOTSUPP;
        return Refused && std::strcmp(call, Call) == 0 && !std::exchange(Failed, true) ? Error : 0;
    }
};

}  // namespace

// Where the file system has no unnamed files, a save's new file takes a hidden name, and is looked
// at once made and locked. A look that fails fails the making with the look's error, no other file
// made; only a name found empty (another process's sweep took the file for a left one) has
// another made. The file made is left to the next sweep of the folder, which removes it: a name
// whose look failed is not known to lead to it any more.
TEST(FileCalls, ALookAtANewFileJustMadeThatFailsFailsItsMaking)
{
    const struct {
        const char* Call;
        int Error;
        bool Made;   // another file made
    } cases[] = {{"lstat", EIO, false}, {"fstat", EIO, false}, {"lstat", ENOMEM, false}, {"lstat", ENOENT, true}};
    for (const auto& c : cases) {
        const std::string trace = std::string(c.Call) + ", " + std::strerror(c.Error);
        TempFolder dir;
        std::string name = "none";
        int slot = -1;
        int handle = -1, error = 0;
        {
            const TNoUnnamedFiles system(c.Call, c.Error);
            errno = 0;
            handle = OpenNewFile(dir.Path(), 0600, name, slot);
            error = errno;
            EXPECT_TRUE(TNoUnnamedFiles::Failed) << trace;
        }
        const std::set<std::string> names = NamesIn(dir.Path());
        EXPECT_EQ(names.size(), c.Made ? 2u : 1u) << trace;
        for (const std::string& left : names) EXPECT_TRUE(IsNewFileName(left)) << trace << ": " << left;
        if (c.Made) {
            EXPECT_GE(handle, 0) << trace;
            EXPECT_EQ(names.count(std::filesystem::path(name).filename().string()), 1u) << trace;
        } else {
            EXPECT_EQ(handle, -1) << trace;
            EXPECT_EQ(error, c.Error) << trace;
            EXPECT_EQ(name, "") << trace;
            EXPECT_EQ(slot, -1) << trace;
        }
        // The next save's sweep of the folder: the file left goes, the one a save holds stays.
        RemoveLeftFiles(dir.Path(), IsNewFileName);
        EXPECT_EQ(NamesIn(dir.Path()).size(), c.Made ? 1u : 0u) << trace;
        if (handle >= 0) ::close(handle);
        ReleasePendingName(slot);
    }
}

// A file the user may not open has no generation he can read, and its identity by its name is read
// without one; where its permissions let him read it, an open refused all the same fails the
// identity (Permission denied).
TEST(FileCalls, AnOpenForTheGenerationRefusedAgainstThePermissionsFailsTheIdentity)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as another user";
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string hidden = dir.Make("hidden.dam", "Ana's"), open = dir.Make("open.dam", "Ana's");
    for (const std::string& name : {hidden, open}) ASSERT_EQ(::chown(name.c_str(), TTestUsers::Ana, TTestUsers::AnaGroup), 0);
    ::chmod(hidden.c_str(), 0600);
    ::chmod(open.c_str(), 0644);
    const int answers = RunAsUser(TTestUsers::Ben, TTestUsers::BenGroup, {}, [&] {
        TFileIdentity unread, refused;
        const bool hiddenRead = IdentityOf(hidden, unread);
        const TFailOnce failing("open", EACCES);
        errno = 0;
        const bool openRead = IdentityOf(open, refused);
        return (hiddenRead && unread.Generation == -1 ? 1 : 0) | (!openRead && errno == EACCES ? 2 : 0);
    });
    EXPECT_EQ(answers, 3);
}

// A call the system may interrupt that answers EINTR is made again: an open, a read, a write, a
// lock, a cut, the room taken, a sync and the generation's ioctl each go through.
TEST(FileCalls, ACallTheSystemInterruptsIsMadeAgain)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model");
    for (const char* call : {"open", "read", "write", "flock", "ftruncate", "fallocate", "fsync", "ioctl"}) {
        const TFailOnce interrupted(call, EINTR);
        const int handle = SysOpen(file.c_str(), O_RDWR | O_CLOEXEC);
        std::string bytes;
        TFileIdentity identity;
        EXPECT_TRUE(handle >= 0 && ReadAt(handle, bytes, 0, 5) && bytes == "model" && WriteAllAt(handle, bytes, 0) && LockFile(handle, LOCK_EX) &&
                    SysFtruncate(handle, 5) == 0 && TakeRoom(handle, 100) && SysFsync(handle) == 0 && IdentityOf(handle, identity))
            << call << ": " << std::strerror(errno);
        ::close(handle);
    }
}

// Where the system refuses statx (a filter answering EPERM, as some containers set; a kernel
// without it, ENOSYS), a file's identity is read from the plain status, by its name as by its
// handle: its device, inode, owner and permissions, no birth time (as on a file system that keeps
// none), the generation as ever. The check refusing it falls back the same way.
TEST(FileCalls, WhereTheSystemRefusesStatxAnIdentityIsReadFromThePlainStatus)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model"), link = dir / "link.dam";
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    struct stat st {}, linked {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    ASSERT_EQ(::lstat(link.c_str(), &linked), 0);
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const long long generation = GenerationOf(handle);
    // A bit each: the identity by name, by handle, as the plain status gives it; a link's by its
    // name, the link's own, not its file's.
    auto identities = [&] {
        int read = 0;
        for (const bool named : {true, false}) {
            TFileIdentity identity;
            if ((named ? IdentityOf(file, identity) : IdentityOf(handle, identity)) && identity.Device == st.st_dev && identity.Inode == st.st_ino &&
                identity.Owner == st.st_uid && identity.Mode == 0640 && identity.Born == 0 && identity.Generation == generation)
                read |= named ? 1 : 2;
        }
        TFileIdentity ofLink;
        if (IdentityOf(link, ofLink) && ofLink.Inode == linked.st_ino && ofLink.Generation == -1) read |= 4;
        return read;
    };
    const pid_t child = ::fork();
    if (child == 0) ::_exit(RefuseStatx() ? identities() : 255);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    for (const int error : {EPERM, ENOSYS}) {
        static int refusal;
        refusal = error;
        SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "statx") == 0 ? refusal : 0; });
        EXPECT_EQ(identities(), 7) << error;
        SetFileCallCheck(nullptr);
    }
    ::close(handle);
}

// The check is told an open's and a rename's flags, and a taking of room's mode, and so can stand
// for a file system that lacks what they ask: refusing unnamed files (EOPNOTSUPP), a new file is
// made under a hidden name; refusing a rename that replaces nothing (EINVAL), a file is given a name
// by a second name, the first then removed, and still never over another file; refusing room taken
// past a file's end (EOPNOTSUPP), none is taken, and the file is neither grown nor written.
TEST(FileCalls, TheCheckSeesTheFlagsOfAnOpenARenameAndATakingOfRoom)
{
    TempFolder dir;
    SetFileCallCheck([](const char* call, size_t* flags) {
        if (std::strcmp(call, "open") == 0 && (*flags & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
        if (std::strcmp(call, "fallocate") == 0 && (*flags & FALLOC_FL_KEEP_SIZE)) return EOPNOTSUPP;
        return std::strcmp(call, "rename") == 0 && (*flags & RENAME_NOREPLACE) ? EINVAL : 0;
    });
    std::string made;
    int slot = -1;
    const int handle = OpenNewFile(dir.Path(), 0600, made, slot);
    EXPECT_GE(handle, 0);
    EXPECT_TRUE(IsNewFileName(std::filesystem::path(made).filename().string())) << made;
    const std::string taken = dir.Make("taken.dam", "another file");
    errno = 0;
    EXPECT_FALSE(NameWithoutReplacing(made, taken, false));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(NameWithoutReplacing(made, dir / "m.dam", false));
    ASSERT_TRUE(WriteAll(handle, "model"));
    EXPECT_TRUE(TakeRoom(handle, 1 << 20));
    struct stat st {};
    EXPECT_EQ(::fstat(handle, &st), 0);
    EXPECT_EQ(st.st_size, 5);
    EXPECT_LT(st.st_blocks * 512, 1 << 20);
    SetFileCallCheck(nullptr);
    ReleasePendingName(slot);
    ::close(handle);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"m.dam", "taken.dam"}));
    EXPECT_EQ(ReadAllBytes(taken), "another file");
    EXPECT_EQ(ReadAllBytes(dir / "m.dam"), "model");
}

// The check is told the count of names an lstat found, and may change it, as a file system that
// gives it late after a name was removed (FUSE): the count it gives is the count the look gives.
TEST(FileCalls, TheCheckMayChangeTheCountOfNamesALookFinds)
{
    TempFolder dir;
    const std::string file = dir.Make("m.dam", "model");
    SetFileCallCheck([](const char* call, size_t* links) {
        if (std::strcmp(call, "lstat") == 0 && links && *links == 1) *links = 2;
        return 0;
    });
    struct stat st {};
    EXPECT_EQ(SysLstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    errno = 0;
    EXPECT_NE(SysLstat((dir / "missing.dam").c_str(), &st), 0);
    EXPECT_EQ(errno, ENOENT);
    SetFileCallCheck(nullptr);
}
