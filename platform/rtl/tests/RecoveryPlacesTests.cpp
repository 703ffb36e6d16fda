// Where the recovery cannot list a folder, or reach the user's data folder, it finds his records
// by the names it gives them and speaks only where a record of his for the file opened or saved
// could lie and could not be looked at: folders a user of a group may enter but not list, a data
// folder behind a home he may not enter, a set one of whose records lies there, and records of a
// folder kept in the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

namespace {

constexpr uid_t User = TTestUsers::Ben, Colleague = TTestUsers::Ana;

// A folder of the base folder, of that owner and group, with those permissions.
std::string FolderOf(const TempFolder& base, const std::string& name, uid_t owner, gid_t group, mode_t mode)
{
    const std::string folder = base.Folder(name);
    EXPECT_EQ(::chown(folder.c_str(), owner, group), 0);
    ::chmod(folder.c_str(), mode);
    return folder;
}

// A file holding the bytes, of that owner, the group Dams, with those permissions.
std::string FileOf(const std::string& file, const std::string& bytes, uid_t owner, mode_t mode)
{
    WriteAllBytes(file, bytes);
    EXPECT_EQ(::chown(file.c_str(), owner, TTestUsers::Dams), 0);
    ::chmod(file.c_str(), mode);
    return file;
}

// The names in the folder that a save or an open left: records, new files, plain copies.
std::set<std::string> LeftIn(const std::string& folder)
{
    std::set<std::string> left;
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(".dorvane-") || name.find(".previous") != std::string::npos) left.insert(name);
    return left;
}

// The user's save of the file in place, killed once half its new bytes are written over the
// previous ones (the first write after the room for them is taken), as the user.
void KillHalfWritten(const std::string& place, const std::string& bytes)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t dams = TTestUsers::Dams;
        if (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::Dams) != 0 || ::setuid(User) != 0) ::_exit(1);
        SetFileCallCheck([](const char* call, size_t* size) {
            static bool roomTaken = false, halfWritten = false;
            if (halfWritten && ChangesTheDisk(call)) ::kill(::getpid(), SIGKILL);
            roomTaken = roomTaken || std::strcmp(call, "fallocate") == 0;
            if (roomTaken && std::strcmp(call, "write") == 0) {
                *size /= 2;
                halfWritten = true;
            }
            return 0;
        });
        WriteWholeFile(String(place), bytes);
        ::_exit(0);
    }
    ASSERT_EQ(ExitOf(child), -1) << place;
}

}  // namespace

// A model in a folder of a colleague's that the user may enter but not list (0711, a shared
// home) opens, and a group's drop folder he may write but not list (2733) takes his new file and
// his save over it, without a word: no record of his can lie in the first, and his own records in
// the second are looked at by the names they take.
TEST(RecoveryPlaces, FoldersTheUserMayEnterButNotListSayNothing)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const UsersDataFolder data(User);
    const std::string home = FolderOf(base, "home", Colleague, TTestUsers::AnaGroup, 0711);
    const std::string drop = FolderOf(base, "drop", Colleague, TTestUsers::Dams, 02733);
    const std::string model = FileOf(home + "/m.dam", "the colleague's model", Colleague, 0644), made = drop + "/report.dam";
    const std::string told = Told(User, [&] {
        RecoverRollbacks(String(model));
        for (const char* bytes : {"first", "second"})
            if (WriteWholeFile(String(made), bytes).Error != 0) std::printf("the save failed\n");
        RecoverRollbacks(String(made));
    });
    EXPECT_EQ(told, "");
    EXPECT_EQ(ReadAllBytes(made), "second");
    EXPECT_EQ(NamesIn(drop), std::set<std::string>{"report.dam"});
    EXPECT_EQ(ReadAllBytes(model), "the colleague's model");
}

// A colleague's model (0664) in a folder of their group the user may write but not list (2733),
// saved in place by him and killed: written whole before its end was cut, or half written. His
// next open finds the rollback file by its name and puts the model back; where the model was
// rewritten by its owner since, or removed, its previous content is kept in a plain copy beside it,
// at the first name no file holds. Nothing of the save is left.
TEST(RecoveryPlaces, ASaveKilledInAFolderThatCannotBeListedIsPutBackByTheNextOpen)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    enum TSince { Nothing, Rewritten, RewrittenBesideACopy, Removed };
    for (const bool half : {false, true}) {
        for (const TSince since : {Nothing, Rewritten, RewrittenBesideACopy, Removed}) {
            const std::string trace = std::string(half ? "half written" : "written whole") + ", " + std::to_string(since);
            TempFolder base;
            ::chmod(base.Path().c_str(), 0755);
            const UsersDataFolder data(User);
            const std::string group = FolderOf(base, "group", 0, TTestUsers::Dams, 02733);
            const std::string model = FileOf(group + "/m.dam", TaggedBytes("previous", 3000), Colleague, 0664);
            if (half) KillHalfWritten(model, TaggedBytes("new", 4000));
            else KillSaveInPlace(model, TaggedBytes("new", 2000), User);
            ASSERT_EQ(LeftIn(group).size(), 1u) << trace;   // its rollback file
            std::string kept = group + "/m.previous.dam";
            if (since == RewrittenBesideACopy) {
                FileOf(kept, "the colleague's copy", Colleague, 0644);
                kept = group + "/m.previous-2.dam";
            }
            if (since == Removed) ::unlink(model.c_str());
            else if (since != Nothing) FileOf(model, "rewritten by its owner", Colleague, 0664);
            const std::string told = Told(User, [&] { RecoverRollbacks(String(model)); });
            const std::string expected = since == Nothing  ? "The file " + model + " was put back as it was before a save that did not finish.\n"
                                         : since == Removed ? "The file " + model + " was removed or replaced since a save of it did not finish: "
                                                                                    "its previous content is kept in " + kept + ".\n"
                                                            : "The file " + model + " has changed since a save that did not finish: its previous "
                                                                                    "content is kept in " + kept + ".\n";
            EXPECT_EQ(told, expected) << trace;
            if (since == Nothing) {
                EXPECT_TRUE(ReadAllBytes(model) == TaggedBytes("previous", 3000)) << trace;
                EXPECT_EQ(LeftIn(group), std::set<std::string>()) << trace;
            } else {
                EXPECT_TRUE(ReadAllBytes(kept) == TaggedBytes("previous", 3000)) << trace;
                EXPECT_EQ(LeftIn(group).count(".dorvane-rollback-" + NameSum("m.dam")), 0u) << trace;
            }
        }
    }
}

// A user whose data folder cannot be reached (his home in a folder he may not enter, as a program
// started for him keeping its caller's home gives) opens and saves in his own folder without a
// word, a file with two names written in place among them: his records lie beside his files; and
// opens a colleague's model in her folder without a word where he may write neither it nor another
// file there: no save of his wrote there. His opens of a colleague's model he may write in a folder
// he may not, and of another model of that folder, whose records would lie in the data folder,
// name it, once in a program's run; and so do his opens in both folders where the checks of his
// access fail (a disk failing): they cannot tell that no record of his lies there.
TEST(RecoveryPlaces, ADataFolderThatCannotBeReachedIsNamedOnlyWhereARecordCouldLieThere)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const std::string closed = FolderOf(base, "closed", Colleague, TTestUsers::AnaGroup, 0700);
    const EnvScope dataHome("XDG_DATA_HOME", (closed + "/data").c_str());
    const std::string own = FolderOf(base, "own", User, TTestUsers::Dams, 0755), theirs = FolderOf(base, "theirs", Colleague, TTestUsers::Dams, 0755);
    const std::string kept = FolderOf(base, "kept", Colleague, TTestUsers::Dams, 0755);
    const std::string model = FileOf(own + "/m.dam", "previous", User, 0644), twice = FileOf(own + "/two.dam", "previous", User, 0644);
    ::link(twice.c_str(), (own + "/two again.dam").c_str());
    const std::string shared = FileOf(theirs + "/shared.dam", "the colleague's", Colleague, 0666);
    const std::string beside = FileOf(theirs + "/beside.dam", "the colleague's", Colleague, 0644);
    const std::string read = FileOf(kept + "/kept.dam", "the colleague's", Colleague, 0644);
    const std::string ownTold = Told(User, [&] {
        RecoverRollbacks(String(model));
        RecoverRollbacks(String(read));
        for (const std::string& file : {model, twice})
            if (WriteWholeFile(String(file), "saved").Error != 0) std::printf("the save of %s failed\n", file.c_str());
    });
    EXPECT_EQ(ownTold, "");
    EXPECT_EQ(ReadAllBytes(model), "saved");
    EXPECT_EQ(ReadAllBytes(own + "/two again.dam"), "saved");
    for (const std::string& opened : {shared, beside}) {
        const std::string theirsTold = Told(User, [&] {
            RecoverRollbacks(String(opened));
            RecoverRollbacks(String(shared));
            RecoverRollbacks(String(beside));
        });
        EXPECT_EQ(theirsTold, "The files of " + theirs + " could not be checked for a save that did not finish: " + closed +
                                  "/data/dorvane could not be read (Permission denied).\n")
            << opened;
    }
    for (const std::string& opened : {model, read}) {
        const std::string uncheckedTold = Told(User, [&] {
            SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "access") == 0 ? EIO : 0; });
            RecoverRollbacks(String(opened));
        });
        EXPECT_EQ(uncheckedTold, "The files of " + FolderOf(opened) + " could not be checked for a save that did not finish: " + closed +
                                     "/data/dorvane could not be read (Permission denied).\n")
            << opened;
    }
}

// A study over a colleague's run (her files 0664 in a folder of their group, 2775), which the user
// writes in place, killed as it wrote "Statistic.in": a file of hers lies at the name of its
// rollback file beside it, so that rollback file lies in his data folder. Then the folder is made
// 0755 (it takes no new file of his) and his data folder cannot be reached (his home in a folder
// of hers he may not enter). His next open names the data folder as not checked and acts on
// nothing: every file and record stays as it is. Once both may be reached again, the next open
// puts the run back.
TEST(RecoveryPlaces, ASetWhoseRecordLiesInADataFolderThatCannotBeReachedIsLeftAsItIs)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const std::string closed = FolderOf(base, "closed", Colleague, TTestUsers::AnaGroup, 0755);
    const std::string data = FolderOf(base, "closed/data", User, TTestUsers::Dams, 0700);
    const EnvScope dataHome("XDG_DATA_HOME", data.c_str());
    const std::string group = FolderOf(base, "group", Colleague, TTestUsers::Dams, 02775);
    const std::string previousIn = TaggedBytes("previous in", 3000), previousOut = TaggedBytes("previous out", 2500);
    const std::string in = FileOf(group + "/Statistic.in", previousIn, Colleague, 0664);
    const std::string out = FileOf(group + "/Statistic.out", previousOut, Colleague, 0664);
    const std::string planted = FileOf(group + "/" + RollbackFor(in), "the colleague's", Colleague, 0644);
    SetFileNotice([](const String&) {});
    const bool killed = SaveKilled(User, group, {"Statistic.in", "Statistic.out"}, {TaggedBytes("new in", 2000), TaggedBytes("new out", 4000)},
                                   [](const char* call, int) { return std::strcmp(call, "ftruncate") == 0; });
    SetFileNotice(nullptr);
    ASSERT_TRUE(killed);
    ASSERT_EQ(RollbackFilesIn(data + "/dorvane").size(), 1u);
    ASSERT_EQ(LeftIn(group), (std::set<std::string>{fs::path(planted).filename().string(), ".dorvane-set-" + std::to_string(User), RollbackFor(out)}));
    // What the folder and the data folder hold, byte for byte.
    auto held = [&] {
        std::map<std::string, std::string> bytes;
        for (const std::string& folder : {group, data + "/dorvane"})
            for (const std::string& name : NamesIn(folder)) bytes[folder + "/" + name] = ReadAllBytes(folder + "/" + name);
        return bytes;
    };
    const auto left = held();
    ::chmod(group.c_str(), 0755);
    ::chmod(closed.c_str(), 0700);
    const std::string told = Told(User, [&] { RecoverRollbacks(String(out)); });
    ::chmod(closed.c_str(), 0755);
    const std::string unreached = data + "/dorvane could not be read (Permission denied).\n";
    EXPECT_EQ(told, "The files of " + group + " could not be checked for a save that did not finish: " + unreached + "The files of " + group +
                        " may be damaged: a save of them did not finish, and " + unreached + "The file " + out +
                        " may be damaged: a save of it did not finish, and the copy of its previous content in " + group + "/" + RollbackFor(out) +
                        " was left as it is.\n");
    EXPECT_TRUE(held() == left);
    ::chmod(group.c_str(), 02775);
    EXPECT_EQ(Told(User, [&] { RecoverRollbacks(String(out)); }), "The file " + in + " was put back as it was before a save that did not finish.\n");
    EXPECT_TRUE(ReadAllBytes(in) == previousIn);
    EXPECT_TRUE(ReadAllBytes(out) == previousOut);
    EXPECT_EQ(LeftIn(group), std::set<std::string>{fs::path(planted).filename().string()});
    EXPECT_EQ(NamesIn(data + "/dorvane"), std::set<std::string>());
}

// A colleague's model (0666) in a folder of hers the user may not write, saved in place by him and
// killed: its rollback file lies in his data folder. Damaged since, or given a second name (nothing
// tells what it is), it is named by his open of another file of that folder, once in a program's
// run; an open in another folder says nothing of it.
TEST(RecoveryPlaces, ARecordOfTheFolderKeptInTheDataFolderIsNamedByAnOpenOfAnotherOfItsFiles)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    enum TDamage { AHeaderByteFlipped, CutShort, ASecondName };
    for (const TDamage damage : {AHeaderByteFlipped, CutShort, ASecondName}) {
        TempFolder base;
        ::chmod(base.Path().c_str(), 0755);
        const UsersDataFolder data(User);
        const std::string theirs = FolderOf(base, "theirs", Colleague, TTestUsers::Dams, 0755), own = FolderOf(base, "own", User, TTestUsers::Dams, 0755);
        const std::string model = FileOf(theirs + "/m.dam", TaggedBytes("previous", 3000), Colleague, 0666);
        const std::string other = FileOf(theirs + "/other.dam", "another model", Colleague, 0644), mine = FileOf(own + "/mine.dam", "his", User, 0644);
        KillSaveInPlace(model, TaggedBytes("new", 2000), User);
        const std::vector<std::string> records = RollbackFilesIn(data.Path() + "/dorvane");
        ASSERT_EQ(records.size(), 1u) << damage;
        const std::string record = records[0], bytes = ReadAllBytes(record);
        if (damage == AHeaderByteFlipped) {
            std::string flipped = bytes;
            flipped[30] ^= 4;
            WriteAllBytes(record, flipped);
        }
        if (damage == CutShort) WriteAllBytes(record, bytes.substr(0, 10));
        if (damage == ASecondName) ASSERT_EQ(::link(record.c_str(), (data.Path() + "/dorvane/kept").c_str()), 0);
        const std::string left = ReadAllBytes(record);
        const std::string told = Told(User, [&] {
            RecoverRollbacks(String(mine));
            RecoverRollbacks(String(other));
            RecoverRollbacks(String(other));
        });
        const std::string expected =
            damage == ASecondName
                ? "The files of " + theirs + " could not be checked for a save that did not finish: " + record +
                      " has another name that could not be taken away (Too many links); once that name is removed, the next open checks them.\n"
                : "The files of " + theirs + " may be damaged: a save of one of them did not finish, and the copy of its previous content in " + record +
                      " is damaged.\n";
        EXPECT_EQ(told, expected) << damage;
        EXPECT_TRUE(ReadAllBytes(record) == left) << damage;
    }
}

// A colleague's model (0664) in a group's folder the user may write (3773), a third user's file at
// the name of his rollback file beside it: his save in place, killed half written, keeps its record
// in his data folder. That folder then out of his reach (his data home shut), his next open names it
// and acts on nothing; once it is within his reach again, the next open puts the model back.
TEST(RecoveryPlaces, ARecordInTheDataFolderIsNamedWhereThatFolderCannotBeReached)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as three users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const UsersDataFolder data(User);
    const std::string group = FolderOf(base, "group", 0, TTestUsers::Dams, 03773);
    const std::string previous = TaggedBytes("previous", 3000), model = FileOf(group + "/m.dam", previous, Colleague, 0664);
    const std::string planted = FileOf(group + "/" + RollbackFor(model), "a third user's", 42003, 0644);
    KillHalfWritten(model, TaggedBytes("new", 4000));
    ASSERT_EQ(RollbackFilesIn(data.Path() + "/dorvane").size(), 1u);
    const std::string left = ReadAllBytes(model);
    ::chmod(data.Path().c_str(), 0);
    const std::string told = Told(User, [&] { RecoverRollbacks(String(model)); });
    ::chmod(data.Path().c_str(), 0700);
    const std::string foreign = planted + ", a file of user 42003, lies where a copy of " + model + "'s previous content would; it was left as it is.\n";
    EXPECT_EQ(told, "The files of " + group + " could not be checked for a save that did not finish: " + data.Path() +
                        "/dorvane could not be read (Permission denied).\n" + foreign);
    EXPECT_TRUE(ReadAllBytes(model) == left);
    EXPECT_EQ(Told(User, [&] { RecoverRollbacks(String(model)); }),
              foreign + "The file " + model + " was put back as it was before a save that did not finish.\n");
    EXPECT_TRUE(ReadAllBytes(model) == previous);
    EXPECT_EQ(NamesIn(data.Path() + "/dorvane"), std::set<std::string>());
}

// A colleague's model (0666) saved in place by the user and killed: in her folder (0755) its
// rollback file lies in his data folder, in a folder of the group (2775) beside the model. His open
// of another model of that folder, with a look at a name, a folder's opening or the reading of its
// entries failing in turn (an input/output error: the folder's and the data folder's among them),
// never says nothing: it puts the model back, naming what it could not look at on its way, or
// names it and leaves the model as the kill left it.
TEST(RecoveryPlaces, AnOpenOfAnotherFileNamesWhatItCouldNotLookAt)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    const struct {
        bool InData;   // the record in the data folder, else beside the model
        const char* Failing;
    } cases[] = {{true, "lstat"}, {true, "opendir"}, {true, "readdir"}, {false, "lstat"}, {false, "opendir"}, {false, "readdir"}};
    for (const auto& [inData, failing] : cases) {
        for (int nth = 0;; ++nth) {
            const std::string trace = std::string(inData ? "data folder, " : "beside, ") + failing + " " + std::to_string(nth);
            TempFolder base;
            ::chmod(base.Path().c_str(), 0755);
            const UsersDataFolder data(User);
            const std::string theirs = inData ? FolderOf(base, "theirs", Colleague, TTestUsers::Dams, 0755)
                                              : FolderOf(base, "group", 0, TTestUsers::Dams, 02775);
            const std::string previous = TaggedBytes("previous", 3000), model = FileOf(theirs + "/m.dam", previous, Colleague, 0666);
            const std::string other = FileOf(theirs + "/other.dam", "another model", Colleague, 0644);
            KillSaveInPlace(model, TaggedBytes("new", 2000), User);
            ASSERT_EQ(RollbackFilesIn(inData ? data.Path() + "/dorvane" : theirs).size(), 1u) << trace;
            const std::string left = ReadAllBytes(model);
            static const char* call;
            static int calls, at;
            call = failing;
            calls = 0;
            at = nth;
            int ended = 0;
            const std::string told = Told(User, [&] {
                SetFileCallCheck([](const char* name, size_t*) { return std::strcmp(name, call) == 0 && calls++ == at ? EIO : 0; });
                RecoverRollbacks(String(other));
                ::_exit(calls > at ? 0 : 3);   // 3: it made no call numbered `at`
            }, ended);
            ASSERT_TRUE(ended == 0 || ended == 3) << trace;
            const std::string putBack = "The file " + model + " was put back as it was before a save that did not finish.\n";
            if (told.ends_with(putBack)) {
                EXPECT_TRUE(ReadAllBytes(model) == previous) << trace;
            } else {
                EXPECT_NE(told.find(" could not be read (Input/output error)."), std::string::npos) << trace << ": " << told;
                EXPECT_TRUE(ReadAllBytes(model) == left) << trace << ": " << told;
            }
            if (ended == 3 || HasFailure()) break;
        }
    }
}

// Where a look on the way to a model's folder fails (the model's own, the folder's path resolved,
// the folder's identity read: a disk failing, or a refusal its permissions do not explain), the open
// names what it could not look at with the system's reason, as damaged where a record of a save
// lies in the folder, and acts on nothing. A model in a folder the user may not reach (its parent
// shut to him) says nothing: he cannot read it either.
TEST(RecoveryPlaces, AFailingLookOnTheWayToAModelNamesWhatItCouldNotLookAt)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    const struct {
        const char* Call;
        int Error;
        bool ModelNamed;   // the look that failed is at the model, not at its folder
    } cases[] = {{"lstat", EIO, true}, {"realpath", EIO, false}, {"realpath", EACCES, false}, {"statx", EIO, false}, {"statx", ENOMEM, false}};
    for (const auto& c : cases) {
        for (const bool killed : {false, true}) {
            const std::string trace = std::string(c.Call) + " " + std::strerror(c.Error) + (killed ? ", a killed save" : "");
            TempFolder base;
            ::chmod(base.Path().c_str(), 0755);
            const UsersDataFolder data(User);
            const std::string group = FolderOf(base, "group", 0, TTestUsers::Dams, 02775);
            const std::string model = FileOf(group + "/m.dam", TaggedBytes("previous", 3000), Colleague, 0664);
            if (killed) KillSaveInPlace(model, TaggedBytes("new", 2000), User);
            const std::string left = ReadAllBytes(model);
            static const char* call;
            static int error;
            static bool failed;
            call = c.Call;
            error = c.Error;
            failed = false;
            const std::string told = Told(User, [&] {
                SetFileCallCheck([](const char* name, size_t*) { return !failed && std::strcmp(name, call) == 0 && (failed = true) ? error : 0; });
                RecoverRollbacks(String(model));
            });
            const std::string unread = (c.ModelNamed ? model : group) + " could not be read (" + std::strerror(c.Error) + ").\n";
            EXPECT_EQ(told, killed ? "The files of " + group + " may be damaged: a save of them did not finish, and " + unread
                                   : "The files of " + group + " could not be checked for a save that did not finish: " + unread)
                << trace;
            EXPECT_TRUE(ReadAllBytes(model) == left) << trace;
        }
    }
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const UsersDataFolder data(User);
    const std::string shut = FolderOf(base, "shut", Colleague, TTestUsers::AnaGroup, 0700);
    const std::string inner = FolderOf(base, "shut/inner", Colleague, TTestUsers::Dams, 0777);
    FileOf(inner + "/m.dam", "the colleague's", Colleague, 0666);
    EXPECT_EQ(Told(User, [&] { RecoverRollbacks(String(inner + "/m.dam")); }), "");
}

// Where the user may not list the folder (a group's drop folder, 2733), his rollback file of a
// colleague's model a kill left with two names, its second the hidden name its name and inode give
// (as the save names a record on a file system that renames only by replacing), is found by that
// name, which is taken away: the next open puts the model back. One of one name whose count of names
// the file system gives late (two for its first looks, as a file system in user space gives it
// after a kill) is his own once the count is right. Nothing of the save is left.
TEST(RecoveryPlaces, ARecordsSecondNameIsFoundWhereTheFolderCannotBeListed)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    for (const bool late : {false, true}) {
        TempFolder base;
        ::chmod(base.Path().c_str(), 0755);
        const UsersDataFolder data(User);
        const std::string group = FolderOf(base, "group", 0, TTestUsers::Dams, 02733);
        const std::string previous = TaggedBytes("previous", 3000), model = FileOf(group + "/m.dam", previous, Colleague, 0664);
        KillSaveInPlace(model, TaggedBytes("new", 2000), User);
        const std::string record = group + "/" + RollbackFor(model);
        struct stat st {};
        ASSERT_EQ(::lstat(record.c_str(), &st), 0) << late;
        if (!late) ASSERT_EQ(::link(record.c_str(), LeftNameOf(record, st.st_ino).c_str()), 0);
        static int lateLooks;
        lateLooks = late ? 6 : 0;
        const std::string told = Told(User, [&] {
            SetFileCallCheck([](const char* call, size_t* links) {
                if (std::strcmp(call, "lstat") == 0 && links && *links == 1 && lateLooks > 0 && lateLooks--) *links = 2;
                return 0;
            });
            RecoverRollbacks(String(model));
        });
        EXPECT_EQ(told, "The file " + model + " was put back as it was before a save that did not finish.\n") << late;
        EXPECT_TRUE(ReadAllBytes(model) == previous) << late;
        EXPECT_EQ(LeftIn(group), std::set<std::string>()) << late;
    }
}
