#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <thread>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Runs a test body with the current folder switched, restoring it after.
class CurrentDirScope {
public:
    explicit CurrentDirScope(const String& dir) : FSaved(GetCurrentDir()) { SetCurrentDir(dir); }
    ~CurrentDirScope() { SetCurrentDir(FSaved); }

private:
    String FSaved;
};

}  // namespace

TEST(FileSys, NameParts)
{
    struct Case {
        String Name, Path, Dir, FileName, Ext, ChangedToDam;
    };
    const Case cases[] = {
        {"/home/ana/barrage.v1.dam", "/home/ana/", "/home/ana", "barrage.v1.dam", ".dam", "/home/ana/barrage.v1.dam"},
        {"/data.dir/model", "/data.dir/", "/data.dir", "model", "", "/data.dir/model.dam"},
        {"model.txt", "", "", "model.txt", ".txt", "model.dam"},
        {"/top", "/", "/", "top", "", "/top.dam"},
        {"dir/", "dir/", "dir", "", "", "dir/.dam"},
        {".hidden", "", "", ".hidden", ".hidden", ".dam"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
        EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
        EXPECT_EQ(ExtractFileName(c.Name), c.FileName) << c.Name;
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
        EXPECT_EQ(ChangeFileExt(c.Name, ".dam"), c.ChangedToDam) << c.Name;
    }
    EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
}

TEST(FileSys, ExpandFileNameResolvesByName)
{
    TempFolder dir;
    CurrentDirScope scope(String(dir.Path()));
    const String base = GetCurrentDir();
    EXPECT_EQ(ExpandFileName("a/b/../c.txt"), base + "/a/c.txt");
    EXPECT_EQ(ExpandFileName("./x/"), base + "/x/");
    EXPECT_EQ(ExpandFileName("x/."), base + "/x");
    EXPECT_EQ(ExpandFileName("/usr//lib/../bin"), "/usr/bin");
    EXPECT_EQ(ExpandFileName("/"), "/");
    EXPECT_EQ(ExpandFileName(""), "");
}

TEST(FileSys, FilesAndFolders)
{
    TempFolder dir;
    const String root = String(dir.Path()) + "/";
    EXPECT_TRUE(ForceDirectories(root + "a/b/c/"));
    EXPECT_TRUE(DirectoryExists(root + "a/b/c"));
    EXPECT_TRUE(ForceDirectories(root + "a/b"));   // already there
    EXPECT_FALSE(CreateDir(root + "a"));
    EXPECT_FALSE(CreateDir(root + "x/y"));          // one level only
    EXPECT_TRUE(CreateDir(root + "x"));

    WriteAllBytes(dir / "a/f.txt", "1");
    EXPECT_TRUE(FileExists(root + "a/f.txt"));
    EXPECT_FALSE(FileExists(root + "a"));           // a folder is no file
    EXPECT_FALSE(DirectoryExists(root + "a/f.txt"));
    EXPECT_FALSE(FileExists(""));

    WriteAllBytes(dir / "a/g.txt", "2");
    EXPECT_FALSE(RenameFile(root + "a/f.txt", root + "a/g.txt"));   // never replaces
    EXPECT_TRUE(RenameFile(root + "a/f.txt", root + "a/h.txt"));
    EXPECT_TRUE(DeleteFile(root + "a/h.txt"));
    EXPECT_FALSE(DeleteFile(root + "a/h.txt"));
    EXPECT_FALSE(DeleteFile(root + "a"));
    EXPECT_FALSE(RemoveDir(root + "a"));            // not empty
    EXPECT_TRUE(RemoveDir(root + "x"));
}

// Folders made, every missing level, or why not: a file of another kind in the way, below one,
// nothing named, a look that fails (the disk failing) with its own reason.
TEST(FileSys, MakeFoldersSaysWhyAFolderCannotBeMade)
{
    TempFolder dir;
    const std::string file = dir.Make("file.txt");
    EXPECT_EQ(MakeFolders(String(dir / "a/b/c")), 0);
    EXPECT_TRUE(DirectoryExists(String(dir / "a/b/c")));
    EXPECT_EQ(MakeFolders(String(dir / "a/b/c")), 0);
    EXPECT_EQ(MakeFolders(String(file)), ENOTDIR);
    EXPECT_EQ(MakeFolders(String(file + "/below")), ENOTDIR);
    EXPECT_EQ(MakeFolders(String()), ENOENT);
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "stat") == 0 ? EIO : 0; });
    EXPECT_EQ(MakeFolders(String(dir / "a")), EIO);
    SetFileCallCheck(nullptr);
}

// The system grants the superuser writing whatever the permissions say: the rows that take it
// away by permissions hold for other users only. What is not there is refused as missing.
TEST(FileSys, WriteRefusalIsWhatTheSystemRefusesTheUser)
{
    TempFolder dir;
    dir.Make("open/file.txt");
    dir.Make("closed/file.txt");
    dir.Make("kept.txt");
    std::filesystem::permissions(dir / "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::permissions(dir / "kept.txt", std::filesystem::perms::owner_read);
    const bool superuser = ::geteuid() == 0;
    const struct {
        std::string Name;
        int Refusal;
    } cases[] = {{dir / "open", 0},
                 {dir / "open/file.txt", 0},
                 {dir / "open/missing.txt", ENOENT},
                 {dir / "open/file.txt/below", ENOTDIR},   // a file is no folder
                 {"", ENOENT},
                 {dir / "closed", superuser ? 0 : EACCES},
                 {dir / "kept.txt", superuser ? 0 : EACCES}};
    for (const auto& c : cases) EXPECT_EQ(WriteRefusal(String(c.Name)), c.Refusal) << c.Name;
    std::filesystem::permissions(dir / "closed", std::filesystem::perms::owner_all);
}

namespace {

// A new file's name: ".dorvane-", 16 hex digits, ".tmp".
bool LooksLikeNewFile(const std::string& name) { return std::regex_match(name, std::regex(R"(\.dorvane-[0-9a-f]{16}\.tmp)")); }

// The identity of the file a name leads to.
std::pair<dev_t, ino_t> FileIdentity(const std::string& name)
{
    struct stat st {};
    ::stat(name.c_str(), &st);
    return {st.st_dev, st.st_ino};
}

// The status of a child process once it has ended; one still running after ten seconds is killed.
int EndOf(pid_t child)
{
    int status = 0;
    for (int wait = 0; wait < 1000; ++wait) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace

// A replacement that replaces links, committed, gives the name its bytes, keeps the permissions
// of the file it replaces and replaces a link, symbolic or hard, instead of writing through it;
// one dropped before its commit, even once ready beside the place under a short hidden name,
// leaves the place as it was. Neither leaves a new file behind.
TEST(FileSys, AReplacementTakesTheNameOnlyOnceWhole)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    const std::string outside = dir.Make("outside/victim.txt", "victim");
    dir.Make("out/kept.txt", "kept");
    fs::permissions(dir / "out/kept.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(outside, dir / "out/symbolic.txt");
    fs::create_hard_link(outside, dir / "out/hard.txt");
    const std::string big(200000, 'b');   // more than the buffer holds
    for (const char* name : {"kept.txt", "symbolic.txt", "hard.txt", "new.txt"}) {
        const std::string place = dir / "out/" + name;
        const bool existed = fs::exists(fs::symlink_status(place));
        const std::string before = ReadAllBytes(place);
        const size_t names = NamesIn(dir / "out").size();
        {
            TFileReplacement dropped(String(place), TLinkRule::Replace);
            EXPECT_TRUE(dropped.Write("dropped"));
            EXPECT_TRUE(dropped.Prepare());
            EXPECT_FALSE(dropped.Write("more")) << name;
            const std::set<std::string> beside = NamesIn(dir / "out");
            EXPECT_EQ(beside.size(), names + 1) << name;
            EXPECT_EQ(std::count_if(beside.begin(), beside.end(), LooksLikeNewFile), 1) << name;
        }
        EXPECT_EQ(ReadAllBytes(place), before) << name;
        EXPECT_EQ(fs::exists(fs::symlink_status(place)), existed) << name;

        TFileReplacement file(String(place), TLinkRule::Replace);
        EXPECT_TRUE(file.Write("whole ")) << name;
        EXPECT_TRUE(file.Write(big)) << name;
        EXPECT_TRUE(file.Commit()) << name;
        EXPECT_EQ(file.Error(), 0) << name;
        EXPECT_FALSE(fs::is_symlink(place)) << name;
        EXPECT_EQ(ReadAllBytes(place), "whole " + big) << name;
        EXPECT_EQ(fs::hard_link_count(place), 1u) << name;
    }
    EXPECT_EQ(ReadAllBytes(outside), "victim");
    EXPECT_EQ(fs::status(dir / "out/kept.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(NamesIn(dir / "out"), (std::set<std::string>{"hard.txt", "kept.txt", "new.txt", "symbolic.txt"}));
}

// A place that fills (here a file size limit, which holds for the superuser too), a folder that
// does not exist, or a place that holds no file: the system's error, the place as it was, no new
// file left.
TEST(FileSys, AReplacementThatFailsLeavesThePlaceAsItWas)
{
    TempFolder dir;
    const std::string place = dir.Make("out/Statistic.out", "previous");
    for (const size_t chunk : {size_t{10000}, size_t{150000}}) {
        const FileSizeLimit limit(100000);
        TFileReplacement file((String(place)));
        bool written = true;
        for (int i = 0; i < 20 && written; ++i) written = file.Write(std::string(chunk, 'x'));
        EXPECT_FALSE(written && file.Commit()) << chunk;
        EXPECT_EQ(file.Error(), EFBIG) << chunk;
        EXPECT_EQ(SystemErrorText(file.Error()), "File too large");
        EXPECT_FALSE(file.Write("more")) << chunk;
        EXPECT_FALSE(file.Commit()) << chunk;
        EXPECT_EQ(NamesIn(dir / "out"), std::set<std::string>{"Statistic.out"}) << chunk;   // removed at once
    }
    EXPECT_EQ(ReadAllBytes(place), "previous");

    dir.Folder("out/folder");
    ASSERT_EQ(::mkfifo((dir / "out/pipe").c_str(), 0666), 0);
    const struct {
        std::string Place;
        int Error;
        const char* Text;
    } cases[] = {{dir / "no-such-folder/Statistic.out", ENOENT, "No such file or directory"},
                 {dir / "out/folder", EISDIR, "Is a directory"},
                 {dir / "out/pipe", EPERM, "Operation not permitted"}};
    for (const auto& c : cases) {
        TFileReplacement file((String(c.Place)));
        EXPECT_EQ(file.Error(), c.Error) << c.Place;
        EXPECT_EQ(SystemErrorText(file.Error()), c.Text) << c.Place;
        EXPECT_FALSE(file.Write("x")) << c.Place;
        EXPECT_FALSE(file.Commit()) << c.Place;
    }
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"out"});
    EXPECT_EQ(NamesIn(dir / "out"), (std::set<std::string>{"Statistic.out", "folder", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "out/pipe"));
}

// A process that ends on a signal, or aborts, while it writes a replacement leaves the place as it
// was and no new file; a signal it ignores stays ignored. One killed outright (SIGKILL) leaves
// nothing of a new file still unnamed, and a named one that the next replacement in the folder
// removes.
TEST(FileSys, ASignalThatEndsTheProcessRemovesTheNewFiles)
{
    TempFolder dir;
    const std::string place = dir.Make("out/Statistic.out", "previous");
    const struct {
        int Signal;       // sent once the new file is written to; 0: the process aborts
        bool Ignored;     // the process ignores the signal; SIGTERM then ends it
        int EndedBy;
        bool Prepared;    // the new file is ready under its name when the signal comes
    } cases[] = {{SIGINT, false, SIGINT, true},   {SIGTERM, false, SIGTERM, true}, {SIGHUP, false, SIGHUP, true},
                 {0, false, SIGABRT, true},       {SIGINT, true, SIGTERM, true},   {SIGTERM, false, SIGTERM, false},
                 {SIGKILL, false, SIGKILL, false}, {SIGKILL, false, SIGKILL, true}};
    for (const auto& c : cases) {
        const std::string trace = std::to_string(c.Signal) + (c.Prepared ? " prepared" : "");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const struct rlimit noCore {};
            ::setrlimit(RLIMIT_CORE, &noCore);
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) ::signal(s, SIG_DFL);
            if (c.Ignored) ::signal(c.Signal, SIG_IGN);
            RemoveReplacementsOnSignals();
            TFileReplacement file((String(place)));
            file.Write(std::string(100000, 'x'));
            if (c.Prepared) file.Prepare();
            if (::write(ready[1], "w", 1) != 1 || c.Signal == 0) ::abort();
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        if (c.Signal != 0) {
            if (c.Prepared) {
                EXPECT_EQ(NamesIn(dir / "out").size(), 2u) << trace;   // the new file beside
            }
            ::kill(child, c.Signal);
        }
        if (c.Ignored) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "ignored " << trace;
            ::kill(child, SIGTERM);
        }
        const int status = EndOf(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.EndedBy) << trace << ": " << status;
        if (c.Signal == SIGKILL) {
            TFileReplacement next(String(dir / "out/other.txt"));   // the next run into the folder
        }
        EXPECT_EQ(NamesIn(dir / "out"), std::set<std::string>{"Statistic.out"}) << trace;
        EXPECT_EQ(ReadAllBytes(place), "previous") << trace;
    }
}

// A replacement that keeps links writes through a symbolic link, and writes a file with another
// name in place, so that both names see the new bytes; a file of another owner and group keeps
// them, with its permissions, its access control list and its other extended attributes; a name
// as long as the file system takes (255 bytes) is written, new or replaced.
TEST(FileSys, AReplacementKeepsTheLinksAndAttributesOfTheFile)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    const std::string file = dir.Make("data/model.dam", "previous");
    fs::create_symlink(file, dir / "link.dam");
    fs::create_hard_link(file, dir / "second name.dam");
    ASSERT_EQ(WriteWholeFile(String(dir / "link.dam"), "through the link").Error, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.dam"));
    EXPECT_EQ(ReadAllBytes(dir / "second name.dam"), "through the link");
    ASSERT_EQ(WriteWholeFile(String(dir / "second name.dam"), "by the second name").Error, 0);
    EXPECT_EQ(ReadAllBytes(file), "by the second name");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(NamesIn(dir / "data"), std::set<std::string>{"model.dam"});

    const std::string shared = dir.Make("shared.dam", "previous");
    if (CanActAsOtherUsers()) {
        ASSERT_EQ(::chown(shared.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    }
    ASSERT_EQ(::chmod(shared.c_str(), 02640), 0);
    // An access control list granting Ben reading and writing.
    const std::string list = AccessControlList({{0x01, 6}, {0x02, 6, TTestUsers::Ben}, {0x04, 4}, {0x10, 6}, {0x20, 0}});
    const std::string note = "checked by Ana";
    const bool acls = ::setxattr(shared.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
    const bool notes = ::setxattr(shared.c_str(), "user.dorvane.note", note.data(), note.size(), 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat(shared.c_str(), &before), 0);
    ASSERT_EQ(WriteWholeFile(String(shared), "saved again").Error, 0);
    struct stat after {};
    ASSERT_EQ(::stat(shared.c_str(), &after), 0);
    EXPECT_EQ(ReadAllBytes(shared), "saved again");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    auto attribute = [&](const char* name) {
        std::string value(256, '\0');
        const ssize_t n = ::getxattr(shared.c_str(), name, value.data(), value.size());
        return n < 0 ? std::string("none") : value.substr(0, size_t(n));
    };
    if (acls) {
        EXPECT_EQ(attribute("system.posix_acl_access"), list);
    } else {
        std::cout << "the temp folder's file system keeps no access control lists\n";
    }
    if (notes) {
        EXPECT_EQ(attribute("user.dorvane.note"), note);
    } else {
        std::cout << "the temp folder's file system keeps no extended attributes\n";
    }

    for (const std::string& name : {dir / std::string(255, 'n'), dir.Make(std::string(250, 'r') + ".dam")}) {
        EXPECT_EQ(WriteWholeFile(String(name), "long name").Error, 0) << name.size();
        EXPECT_EQ(ReadAllBytes(name), "long name") << name.size();
    }
}

// A file without any write permission is kept, whoever saves over it (the superuser too), and
// nothing is left beside it.
TEST(FileSys, AFileWithoutWritePermissionIsKept)
{
    TempFolder dir;
    const std::string kept = dir.Make("kept.dam", "previous");
    ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
    EXPECT_EQ(WriteWholeFile(String(kept), "saved over").Error, EACCES);
    EXPECT_EQ(ReadAllBytes(kept), "previous");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"kept.dam"});
}

// As an ordinary user, Ben in the group Dams: a colleague's file in the group's folder keeps its
// owner, group and permissions and is written in place, as is his own file in a folder he may
// not write; his own file in the group's folder is replaced with its group. A file he may not
// write, or a new file in a folder he may not write, is refused and nothing is left.
TEST(FileSys, AnOrdinaryUsersReplacementKeepsTheOwnerGroupAndPermissions)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "only the superuser can act as the users Ana and Ben here";
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string group = dir.Folder("group"), anas = dir.Folder("anas");
    ASSERT_EQ(::chown(group.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    ASSERT_EQ(::chmod(group.c_str(), 0775), 0);
    ASSERT_EQ(::chown(anas.c_str(), TTestUsers::Ana, TTestUsers::AnaGroup), 0);
    const std::string bens = dir.Folder("bens data");   // where a file of a folder he may not write keeps its rollback file
    ASSERT_EQ(::chown(bens.c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    const EnvScope data("XDG_DATA_HOME", bens.c_str());
    const struct {
        const char* Name;
        uid_t Owner;
        gid_t Group;
        mode_t Mode;
        int Error;
        bool InPlace;
    } cases[] = {{"group/colleague's.dam", TTestUsers::Ana, TTestUsers::Dams, 0664, 0, true},
                 {"group/his own.dam", TTestUsers::Ben, TTestUsers::Dams, 0640, 0, false},
                 {"anas/his own.dam", TTestUsers::Ben, TTestUsers::BenGroup, 0644, 0, true},
                 {"anas/ana's.dam", TTestUsers::Ana, TTestUsers::AnaGroup, 0644, EACCES, true},
                 {"anas/new.dam", 0, 0, 0, EACCES, false}};
    for (const auto& c : cases) {
        const std::string place = dir / c.Name;
        if (c.Mode != 0) {
            WriteAllBytes(place, "previous");
            ASSERT_EQ(::chown(place.c_str(), c.Owner, c.Group), 0);
            ASSERT_EQ(::chmod(place.c_str(), c.Mode), 0);
        }
        const auto identity = FileIdentity(place);
        const int error = RunAsUser(TTestUsers::Ben, TTestUsers::BenGroup, {TTestUsers::Dams}, [&] {
            TFileReplacement file((String(place)));
            return file.Write("saved by Ben") && file.Commit() ? 0 : file.Error();
        });
        EXPECT_EQ(error, c.Error) << c.Name;
        if (c.Mode == 0) {
            EXPECT_FALSE(std::filesystem::exists(place)) << c.Name;
            continue;
        }
        struct stat after {};
        ASSERT_EQ(::stat(place.c_str(), &after), 0) << c.Name;
        EXPECT_EQ(ReadAllBytes(place), c.Error ? "previous" : "saved by Ben") << c.Name;
        EXPECT_EQ(after.st_uid, c.Owner) << c.Name;
        EXPECT_EQ(after.st_gid, c.Group) << c.Name;
        EXPECT_EQ(after.st_mode & 07777, c.Mode) << c.Name;
        EXPECT_EQ(FileIdentity(place) == identity, c.InPlace) << c.Name;
    }
    EXPECT_EQ(NamesIn(dir / "group"), (std::set<std::string>{"colleague's.dam", "his own.dam"}));
    EXPECT_EQ(NamesIn(dir / "anas"), (std::set<std::string>{"ana's.dam", "his own.dam"}));
    EXPECT_EQ(NamesIn(bens), std::set<std::string>{"dorvane"});   // the folder of his rollback files, left empty
    EXPECT_TRUE(NamesIn(bens + "/dorvane").empty());
}

// On a disk that is full, a replacement and a file written in place (it has a second name) are
// refused with the system's reason before anything is lost, and leave nothing beside; a file
// written in place that takes no more room than it had is written.
TEST(FileSys, AFullDiskRefusesTheReplacementBeforeAnythingIsLost)
{
    const SmallFileSystem disk(64);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here (it wants the superuser)";
    const std::string previous(3000, 'p');
    WriteAllBytes(disk / "one name.dam", previous);
    WriteAllBytes(disk / "two names.dam", previous);
    std::filesystem::create_hard_link(disk / "two names.dam", disk / "second name.dam");
    disk.Fill();
    const struct {
        const char* Name;
        size_t Size;
        int Error;
    } cases[] = {{"one name.dam", 8000, ENOSPC}, {"two names.dam", 8000, ENOSPC}, {"two names.dam", 2000, 0}};
    for (const auto& c : cases) {
        const std::string bytes(c.Size, 'n');
        const int error = WriteWholeFile(String(disk / c.Name), bytes).Error;
        EXPECT_EQ(error, c.Error) << c.Name << " " << c.Size;
        EXPECT_EQ(ReadAllBytes(disk / c.Name), c.Error ? previous : bytes) << c.Name << " " << c.Size;
    }
    EXPECT_EQ(SystemErrorText(ENOSPC), "No space left on device");
    EXPECT_EQ(ReadAllBytes(disk / "second name.dam"), std::string(2000, 'n'));
    EXPECT_EQ(NamesIn(disk.Path()),
              (std::set<std::string>{"filler", "one name.dam", "second name.dam", "two names.dam"}));
}

TEST(FileSys, SameFileThroughTwoSpellingsIsEqualButCaseDiffers)
{
    TempFolder dir;
    const String root = String(dir.Path()) + "/";
    ForceDirectories(root + "models/old");
    WriteAllBytes(dir / "models/Dam.dam", "x");
    std::filesystem::create_symlink(dir / "models", dir / "link");
    CurrentDirScope scope(root + "models/old");

    struct Case {
        String A, B;
        bool Same;
    };
    const Case cases[] = {
        {root + "models/Dam.dam", root + "models/old/../Dam.dam", true},
        {root + "models/Dam.dam", root + "./models//Dam.dam", true},
        {root + "models/Dam.dam", "../Dam.dam", true},
        {root + "models/Dam.dam", root + "link/Dam.dam", true},
        {root + "models/Dam.dam", root + "models/dam.dam", false},
        {root + "models/Dam.dam", root + "models/DAM.DAM", false},
        {root + "models/New.dam", "../New.dam", true},    // not existing yet
        {root + "models/New.dam", root + "models/new.dam", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameFileName(c.A, c.B), c.Same) << c.A << " | " << c.B;
}

TEST(FileSys, NativePathConvertsAndFindsNamesWithoutRegardToCase)
{
    TempFolder dir;
    const String root = String(dir.Path()) + "/";
    ForceDirectories(root + "Images/Icons");
    WriteAllBytes(dir / "Images/Icons/Dam.bmp", "x");
    WriteAllBytes(dir / "Images/exact.bmp", "y");

    EXPECT_EQ(NativePath(root + "images\\icons\\DAM.BMP"), root + "Images/Icons/Dam.bmp");
    EXPECT_EQ(NativePath(root + "Images\\exact.bmp"), root + "Images/exact.bmp");
    EXPECT_EQ(NativePath(root + "images\\missing.bmp"), root + "images/missing.bmp");
    {
        CurrentDirScope scope(root);
        EXPECT_EQ(NativePath("IMAGES\\ICONS\\dam.bmp"), "Images/Icons/Dam.bmp");
    }
    EXPECT_EQ(NativePath(""), "");
}

TEST(FileSys, ProgramAndTempFolders)
{
    const String dir = ProgramDir();
    ASSERT_FALSE(dir.IsEmpty());
    EXPECT_EQ(dir[dir.Length()], u'/');
    EXPECT_EQ(dir + ExtractFileName(ProgramFileName()), ProgramFileName());
    EXPECT_TRUE(FileExists(ProgramFileName()));

    const String temp = GetTempDir();
    EXPECT_EQ(temp[temp.Length()], u'/');
    const String a = GetTempFileName("rtl");
    const String b = GetTempFileName("rtl");
    EXPECT_NE(a, b);
    EXPECT_TRUE(FileExists(a));
    EXPECT_EQ(Copy(ExtractFileName(a), 1, 3), "rtl");
    DeleteFile(a);
    DeleteFile(b);
}

TEST(FileSys, UserFoldersFollowTheBaseDirectoryVariables)
{
    EnvScope home("HOME", "/home/engineer");
    {
        EnvScope config("XDG_CONFIG_HOME", "/srv/cfg");
        EnvScope data("XDG_DATA_HOME", "/srv/data/");
        EnvScope runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(UserConfigDir(), "/srv/cfg/");
        EXPECT_EQ(UserDataDir(), "/srv/data/");
        EXPECT_EQ(UserRuntimeDir(), "/run/user/1000/");
    }
    EnvScope config("XDG_CONFIG_HOME", "relative/cfg");   // not absolute: ignored
    EnvScope data("XDG_DATA_HOME", nullptr);
    EnvScope runtime("XDG_RUNTIME_DIR", nullptr);
    EnvScope temp("TMPDIR", "/var/tmp");
    EXPECT_EQ(UserHomeDir(), "/home/engineer/");
    EXPECT_EQ(UserConfigDir(), "/home/engineer/.config/");
    EXPECT_EQ(UserDataDir(), "/home/engineer/.local/share/");
    EXPECT_EQ(UserRuntimeDir(), "/var/tmp/");
    EnvScope noHome("HOME", nullptr);
    EXPECT_EQ(UserHomeDir(), "/");
}

// The command line is the one the test program was started with, as the test framework saw it.
TEST(FileSys, ParamStrGivesTheRealCommandLine)
{
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(ParamCount(), static_cast<Integer>(argv.size()) - 1);
    EXPECT_EQ(ParamStr(0), ProgramFileName());
    EXPECT_EQ(ExtractFileName(ParamStr(0)), ExtractFileName(String(argv[0])));
    for (size_t i = 1; i < argv.size(); ++i)
        EXPECT_EQ(ParamStr(static_cast<Integer>(i)), String(argv[i])) << i;
    EXPECT_EQ(ParamStr(ParamCount() + 1), String());
    EXPECT_EQ(ParamStr(-1), String());
}

// A search lists the matching files and folders of one folder in name order.
TEST(FileSys, FindFirstAndNextMatchWildcards)
{
    TempFolder dir;
    dir.Make("b.dam", "12345");
    dir.Make("a.dam");
    dir.Make("a.txt");
    dir.Make("c.dam/inside.txt");   // a folder whose name matches
    TSearchRec rec;
    std::vector<std::string> found;
    for (Integer r = FindFirst(String(dir.Path()) + "/*.dam", faAnyFile, rec); r == 0; r = FindNext(rec))
        found.push_back(rec.Name.ToUtf8() + (rec.Attr & faDirectory ? "/" : ""));
    FindClose(rec);
    EXPECT_EQ(found, (std::vector<std::string>{"a.dam", "b.dam", "c.dam/"}));
    EXPECT_EQ(FindFirst(String(dir.Path()) + "/b.da?", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Size, 5);
    EXPECT_EQ(FindFirst(String(dir.Path()) + "/*.xls", faAnyFile, rec), 2);
    EXPECT_EQ(FindFirst(String(dir.Path()) + "/missing/*", faAnyFile, rec), 2);
}

// What a library writes to a staged file by its name reaches the user's file only once read back
// and written, and then whole, through the file's other name too; nothing of it is left in the
// temp folder, and a place that cannot be written says why.
TEST(FileSys, AStagedFileGivesWhatWasWrittenToItsNameToTheFile)
{
    TempFolder dir;
    const std::string place = dir.Make("report.pdf", "previous");
    std::filesystem::create_hard_link(place, dir / "second name.pdf");
    const std::string temp = dir.Folder("temp");
    const EnvScope tempFolder("TMPDIR", temp.c_str());
    {
        TStagedFile staged;
        ASSERT_FALSE(staged.Name().empty()) << SystemErrorText(staged.Error());
        std::FILE* library = std::fopen(staged.Name().c_str(), "wb");
        ASSERT_NE(library, nullptr);
        std::fputs("written by the library", library);
        std::fclose(library);
        EXPECT_EQ(ReadAllBytes(place), "previous");
        std::string written;
        ASSERT_EQ(ReadWholeFile(String(staged.Name()), written), 0);
        EXPECT_EQ(WriteWholeFile(String(dir / "second name.pdf"), written).Error, 0);
        EXPECT_EQ(WriteWholeFile(String(dir / "missing/report.pdf"), written).Error, ENOENT);
    }
    EXPECT_EQ(ReadAllBytes(place), "written by the library");
    EXPECT_TRUE(NamesIn(temp).empty());
}

// A file is read whole, or its start, by a name of the process's own open files too; one that
// cannot be read gives the system's reason.
TEST(FileSys, AFileIsReadWholeOrTheReasonGiven)
{
    TempFolder dir;
    const std::string text(100000, 'd');
    const std::string file = dir.Make("report.pdf", text);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(String(file), bytes), 0);
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(ReadWholeFile(String(file), bytes, 70000), 0);
    EXPECT_EQ(bytes, text.substr(0, 70000));
    TStagedFile staged;
    ASSERT_FALSE(staged.Name().empty()) << SystemErrorText(staged.Error());
    WriteAllBytes(staged.Name(), "staged");
    EXPECT_EQ(ReadWholeFile(String(staged.Name()), bytes), 0);
    EXPECT_EQ(bytes, "staged");
    EXPECT_EQ(ReadWholeFile(String(dir / "missing.pdf"), bytes), ENOENT);
    EXPECT_EQ(ReadWholeFile(String(dir.Path()), bytes), EISDIR);
}

// A file that a library left damaged in the temp folder without a word: on a temp folder of 4 MB
// an input/output error while it has room, the full disk once 16 KB are left; the failure in
// words names the folder, as it is shown.
TEST(FileSys, AnUnreportedWriteErrorIsTheFullDiskWhereTheTempFolderIsFull)
{
    {
        const EnvScope odd("TMPDIR", "/srv/T\xE9mp\n");
        EXPECT_EQ(TempFolderErrorText(ENOSPC), "the temporary folder /srv/T\\xE9mp\\x0A/: No space left on device");
    }
    const SmallFileSystem disk(4096);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here";
    const EnvScope tempFolder("TMPDIR", disk.Path().c_str());
    EXPECT_EQ(TempFolderErrorText(ENOSPC), "the temporary folder " + String(disk.Path()) + "/: No space left on device");
    EXPECT_EQ(UnreportedWriteError(12288), EIO);
    disk.Fill(16384);
    EXPECT_EQ(UnreportedWriteError(12288), ENOSPC);
    EXPECT_EQ(UnreportedWriteError(0), ENOSPC);
}
