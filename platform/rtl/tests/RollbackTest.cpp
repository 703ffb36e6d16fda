// What a save keeps of a file's previous content acts only for that save, of that user: files a
// colleague plants in a shared folder are never acted on, saves of one file go one at a time, a
// save reported done stays done, and what is kept is kept where only its maker reads it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

// As Ana, a colleague of Ben in the group Dams, plant files in a group folder and in a sticky
// folder where Ben keeps models: rollback and set files under the names Ben's saves would give
// them, claiming Ben's model with Ana's bytes, a set that would remove his model, an old rollback
// naming a file in his home, and, under the rollback names of his other models, a link to his
// shell's start file, a huge sparse file and a pipe.
// Ben (and the superuser) opening and saving there leave every file of theirs as it was, save
// what they meant to, are told once of each file that is not theirs, its name shown without its
// control characters, and leave Ana's files as they were.
TEST(Rollback, WhatAColleaguePlantsIsNeverActedOn)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "only the superuser can act as the users Ana and Ben here";
    for (const uid_t victim : {TTestUsers::Ben, uid_t(0)}) {
        for (const mode_t folderMode : {mode_t(02775), mode_t(01777)}) {
            const std::string trace = "victim " + std::to_string(victim) + ", folder mode " + std::to_string(folderMode);
            TempFolder base;
            ::chmod(base.Path().c_str(), 0755);
            const std::string home = base.Folder("home"), shared = base.Folder("shared");
            ASSERT_EQ(::chown(home.c_str(), victim, TTestUsers::Dams), 0);
            ASSERT_EQ(::chown(shared.c_str(), folderMode == 01777 ? 0 : TTestUsers::Ana, TTestUsers::Dams), 0);
            ASSERT_EQ(::chmod(shared.c_str(), folderMode), 0);
            // The victim's files.
            const std::vector<std::string> own = {base.Make("home/notes.txt", "notes"), base.Make("home/work/thesis.dam", "thesis"),
                                                  base.Make("home/.bashrc", "echo hello")};
            base.Folder("home/data");
            const std::string model = shared + "/model.dam", second = shared + "/model copy.dam";
            const std::string control = shared + "/red\x1b[31m\x1b[2J.dam", sparse = shared + "/sparse.dam", pipe = shared + "/pipe.dam";
            const std::vector<std::string> models = {model, control, sparse, pipe};
            const std::string previous = TaggedBytes("previous", 6000), made = TaggedBytes("new model", 4500);
            for (const std::string& file : models) WriteAllBytes(file, previous);
            ::link(model.c_str(), second.c_str());
            std::vector<std::string> owned = models;
            owned.insert(owned.end(), {own[0], own[1], own[2], home + "/work", home + "/data"});
            for (const std::string& file : owned) {
                ASSERT_EQ(::chown(file.c_str(), victim, TTestUsers::Dams), 0);
                ::chmod(file.c_str(), file == own[1] ? 0600 : file == home + "/work" ? 0711 : file == home + "/data" ? 0700 : 0664);
            }
            struct stat modelStatus {};
            ::stat(model.c_str(), &modelStatus);
            // The names the rollback files of the models would have beside them.
            const std::string modelRollback = RollbackFor(model), sparseRollback = RollbackFor(sparse);

            // Ana's files, each a well-formed one of its kind where it claims something.
            auto rollback = [&](const std::string& name, const std::string& was, const std::string& now) {
                struct stat folder {};
                ::stat(shared.c_str(), &folder);
                std::string head = "Dorvane rollback 2\nname " + std::to_string(name.size()) + " " + name + "\nfolder " +
                                   std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino) + "\nfile " +
                                   std::to_string(modelStatus.st_dev) + " " + std::to_string(modelStatus.st_ino) + "\n";
                auto sum = [](const std::string& bytes) {
                    uint64_t s = 14695981039346656037ull;
                    for (const unsigned char c : bytes) s = (s ^ c) * 1099511628211ull;
                    return std::to_string(s);
                };
                head += "previous " + std::to_string(was.size()) + " " + sum(was) + "\nnew " + std::to_string(now.size()) + " " + sum(now) + "\n";
                return head + "sum " + sum(head) + "\n" + was + now;
            };
            // A set whose putting back would remove the model, as a file it made.
            const std::string setName = ".dorvane-set-" + std::to_string(victim);
            struct stat folderStatus {};
            ::stat(shared.c_str(), &folderStatus);
            const std::string setLines = "Dorvane rollback set 2\nfolder " + std::to_string(folderStatus.st_dev) + " " +
                                         std::to_string(folderStatus.st_ino) + "\nmember 9 model.dam new 0 " +
                                         std::to_string(modelStatus.st_ino) + "\nmember 10 absent.dam new 0 1\nend\n";
            const std::string setText = setLines + "sum " + std::to_string(std::stoull(NameSum(setLines), nullptr, 16)) + "\n";
            const std::vector<std::pair<std::string, std::string>> planted = {
                {modelRollback, rollback("model.dam", "ATTACKER CODE RAN", previous + "more")},
                {setName, setText},
                {".dorvane-rollback-0123456789abcdef", "Dorvane rollback\nfile " + std::to_string(own[0].size()) + " " + own[0] + "\n"},
            };
            const int plantedAll = RunAsUser(TTestUsers::Ana, TTestUsers::AnaGroup, {TTestUsers::Dams}, [&] {
                for (const auto& [name, text] : planted) {
                    WriteAllBytes(shared + "/" + name, text);
                    ::chmod((shared + "/" + name).c_str(), 0600);
                }
                const int huge = ::open((shared + "/" + sparseRollback).c_str(), O_WRONLY | O_CREAT, 0644);
                const bool made = huge >= 0 && ::ftruncate(huge, 64ll << 30) == 0;
                if (huge >= 0) ::close(huge);
                return made && ::symlink((home + "/.bashrc").c_str(), (shared + "/" + RollbackFor(control)).c_str()) == 0 &&
                               ::mkfifo((shared + "/" + RollbackFor(pipe)).c_str(), 0666) == 0
                           ? 0
                           : 1;
            });
            ASSERT_EQ(plantedAll, 0) << trace;
            const std::set<std::string> plantedNames = NamesIn(shared);

            // The victim opens and saves every file there, and runs a study into the folder.
            const EnvScope data("XDG_DATA_HOME", (home + "/data").c_str());
            const EnvScope homeFolder("HOME", home.c_str());
            const std::string told = home + "/notices.txt";
            const int saved = RunAsUser(victim, TTestUsers::Dams, {TTestUsers::Dams}, [&] {
                std::string notices;
                static std::string* into = nullptr;
                into = &notices;
                SetFileNotice([](const String& sentence) { *into += sentence.ToUtf8() + "\n"; });
                int failures = 0;
                for (const std::string& file : {model, second, control, sparse, pipe}) failures += !RecoverRollbacks(String(file)).IsEmpty();
                for (const std::string& file : models) failures += WriteWholeFile(String(file), made).Error != 0;
                TFileReplacement in(String(shared + "/Statistic.in")), out(String(shared + "/Statistic.out"));
                in.Write("in");
                out.Write("out");
                failures += CommitTogether({&in, &out}) != -1;
                WriteAllBytes(told, notices);
                return failures;
            });
            EXPECT_EQ(saved, 0) << trace;
            EXPECT_EQ(ReadAllBytes(model), made) << trace;
            EXPECT_EQ(ReadAllBytes(second), made) << trace;
            for (const std::string& file : models) EXPECT_EQ(ReadAllBytes(file), made) << trace << ": " << file;
            EXPECT_EQ(ReadAllBytes(shared + "/Statistic.out"), "out") << trace;
            EXPECT_EQ(ReadAllBytes(own[0]), "notes") << trace;
            EXPECT_EQ(ReadAllBytes(own[1]), "thesis") << trace;
            EXPECT_EQ(ReadAllBytes(own[2]), "echo hello") << trace;
            EXPECT_FALSE(fs::is_symlink(own[2])) << trace;
            // Ana's files are where she put them, as she wrote them.
            std::set<std::string> expected = plantedNames;
            expected.insert({"Statistic.in", "Statistic.out"});
            EXPECT_EQ(NamesIn(shared), expected) << trace;
            for (const auto& [name, text] : planted) EXPECT_EQ(ReadAllBytes(shared + "/" + name), text) << trace << ": " << name;
            EXPECT_EQ(fs::file_size(shared + "/" + sparseRollback), 64ull << 30) << trace;
            // Told of each, once an open or save, in words with no control character.
            const std::string notices = ReadAllBytes(told);
            EXPECT_EQ(notices.find('\x1b'), std::string::npos) << trace;
            EXPECT_NE(notices.find(shared + "/" + modelRollback + ", a file of user 42001, lies where a copy of " + model +
                                   "'s previous content would; it was left as it is.\n"),
                      std::string::npos)
                << trace << ":\n" << notices;
            EXPECT_NE(notices.find("lies where a copy of " + shared + "/red\\x1B[31m\\x1B[2J.dam's previous content would"), std::string::npos)
                << trace << ":\n" << notices;
            EXPECT_NE(notices.find(shared + "/" + setName + ", a file of user 42001, lies where the record of a save of the files of " +
                                   shared + " would; it was left as it is.\n"),
                      std::string::npos)
                << trace << ":\n" << notices;
            EXPECT_EQ(notices.find("put back"), std::string::npos) << trace;
        }
    }
}

// A colleague who may read the user's model holds a lock on it while the user's own save of it
// did not finish: the user's open waits, then refuses to read the model half written, and a save
// of it in place refuses too, each naming who holds the lock and with what program; once the lock
// goes, the open puts the model back.
TEST(Rollback, ALockHeldOnTheModelMakesTheOpenWaitThenRefuse)
{
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 9000));
    ::chmod(model.c_str(), 0644);
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    KillSaveInPlace(model, TaggedBytes("new", 5000));
    const std::string left = ReadAllBytes(model);
    ASSERT_NE(left, TaggedBytes("previous", 9000));

    int locked[2], release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t colleague = ::fork();
    if (colleague == 0) {
        if (CanActAsOtherUsers() && ::setuid(TTestUsers::Ana) != 0) ::_exit(1);
        const int handle = ::open(model.c_str(), O_RDONLY);
        char byte = 0;
        if (handle < 0 || ::flock(handle, LOCK_SH) != 0 || ::write(locked[1], "l", 1) != 1 || ::read(release[0], &byte, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    Notices.clear();
    SetFileNotice(Collect);
    const String lockedBy = model + " is locked by " + (CanActAsOtherUsers() ? String("user 42001") : UserName()) + " (program " +
                          ProgramName() + ")";
    EXPECT_EQ(RecoverRollbacks(String(model)), lockedBy);
    EXPECT_EQ(ReadAllBytes(model), left);
    const TSaveFailure refused = WriteWholeFile(String(model), TaggedBytes("refused", 100));
    EXPECT_EQ(refused.Error, EWOULDBLOCK);
    EXPECT_EQ(refused.Reason, lockedBy);
    EXPECT_EQ(ReadAllBytes(model), left);
    ASSERT_EQ(::write(release[1], "r", 1), 1);
    EXPECT_EQ(ExitOf(colleague), 0);
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 9000));
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"}));
}

// Two programs saving one model with two names (written in place) at the same moment, round after
// round: both say it is saved, and the model is one of the two, whole; nothing is left beside.
// A program saving a model again and again while another opens it again and again: every save
// that says it is saved finds its model read back as it saved it.
TEST(Rollback, SavesOfOneFileInPlaceGoOneAtATime)
{
    const SmallFileSystem disk(16 * 1024);
    const TempFolder folder;
    const std::string at = disk.Path().empty() ? folder.Path() : disk.Path();
    const std::string model = at + "/dam.dam";
    const std::string first = TaggedBytes("first", 6735), second = TaggedBytes("second", 9000);
    WriteAllBytes(model, first);
    ::link(model.c_str(), (at + "/second name.dam").c_str());
    for (int round = 0; round < 200; ++round) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t savers[2];
        for (int i = 0; i < 2; ++i) {
            savers[i] = ::fork();
            if (savers[i] == 0) {
                char byte = 0;
                ::close(go[1]);
                if (::read(go[0], &byte, 1) != 0) ::_exit(2);
                ::_exit(WriteWholeFile(String(model), i == 0 ? first : second).Error == 0 ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);   // both go
        EXPECT_EQ(ExitOf(savers[0]), 0) << round;
        EXPECT_EQ(ExitOf(savers[1]), 0) << round;
        const std::string now = ReadAllBytes(model);
        ASSERT_TRUE(now == first || now == second) << round << ": " << now.size() << " bytes";
    }
    EXPECT_EQ(NamesIn(at), (std::set<std::string>{"dam.dam", "second name.dam"}));

    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t neighbour = ::fork();
    if (neighbour == 0) {
        ::close(done[1]);
        SetFileNotice([](const String&) {});
        char byte = 0;
        ::fcntl(done[0], F_SETFL, O_NONBLOCK);
        while (::read(done[0], &byte, 1) < 0) RecoverRollbacks(String(model));
        ::_exit(0);
    }
    ::close(done[0]);
    int lost = 0;
    for (int save = 0; save < 500; ++save) {
        const std::string& bytes = save % 2 ? first : second;
        if (WriteWholeFile(String(model), bytes).Error == 0 && ReadAllBytes(model) != bytes) ++lost;
    }
    ::close(done[1]);
    EXPECT_EQ(ExitOf(neighbour), 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(NamesIn(at), (std::set<std::string>{"dam.dam", "second name.dam"}));
}

namespace rollback {

// The saving machinery's own files in a folder, kept by a second name each as the save lets them
// go, then given their names again: what a power cut after the save would leave on a disk that
// had not yet written their removal.
struct TCleanupLost {
    static inline std::string Folder;
    static inline bool Taken = false;
    static int Check(const char* call, size_t*)
    {
        if (Taken || std::strcmp(call, "unlink") != 0) return 0;
        Taken = true;
        for (const std::string& name : NamesIn(Folder))
            if (name.starts_with(".dorvane-")) ::link((Folder + "/" + name).c_str(), (Folder + "/kept-" + name).c_str());
        return 0;
    }
    static void Restore()
    {
        for (const std::string& name : NamesIn(Folder))
            if (name.starts_with("kept-")) ::rename((Folder + "/" + name).c_str(), (Folder + "/" + name.substr(5)).c_str());
    }
};

}  // namespace rollback

// A save said to be done stays done where its rollback and set files come back (a power cut
// before their removal reached the disk): a model written in place, and a study's files, one
// new, one replaced and one written in place, keep their new content at the next open, and
// nothing of the save is left.
TEST(Rollback, ASaveSaidToBeDoneStaysDoneWhereItsCleanupIsLost)
{
    TempFolder dir;
    const EnvScope data("XDG_DATA_HOME", (dir / "data").c_str());
    TCleanupLost::Folder = dir.Path();
    const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 3000));
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    TCleanupLost::Taken = false;
    SetFileCallCheck(TCleanupLost::Check);
    EXPECT_EQ(WriteWholeFile(String(model), TaggedBytes("new", 2000)).Error, 0);
    SetFileCallCheck(nullptr);
    ASSERT_TRUE(TCleanupLost::Taken);
    TCleanupLost::Restore();
    ASSERT_EQ(NamesIn(dir.Path()).size(), 3u);   // its rollback file back
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    EXPECT_EQ(ReadAllBytes(model), TaggedBytes("new", 2000));
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"}));

    const std::string replaced = dir.Make("Statistic.out", "previous out");
    const std::string inPlace = dir.Make("PDF_CDF.in", "previous cdf");
    ::link(inPlace.c_str(), (dir / "cdf second name").c_str());
    TFileReplacement fresh(String(dir / "Statistic.in")), out((String(replaced))), cdf(String(inPlace), TLinkRule::Keep);
    fresh.Write("new in");
    out.Write("new out");
    cdf.Write("new cdf");
    TCleanupLost::Taken = false;
    SetFileCallCheck(TCleanupLost::Check);
    EXPECT_EQ(CommitTogether({&fresh, &out, &cdf}), -1);
    SetFileCallCheck(nullptr);
    ASSERT_TRUE(TCleanupLost::Taken);
    TCleanupLost::Restore();
    EXPECT_GE(NamesIn(dir.Path()).size(), 8u);   // the set file, a second name of the previous out, the rollback file of cdf
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(ReadAllBytes(dir / "Statistic.in"), "new in");
    EXPECT_EQ(ReadAllBytes(replaced), "new out");
    EXPECT_EQ(ReadAllBytes(inPlace), "new cdf");
    EXPECT_TRUE(Notices.empty());
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::set<std::string>{"dam.dam", "second name.dam", "Statistic.in", "Statistic.out", "PDF_CDF.in", "cdf second name"}));
}

namespace rollback {

// What a rollback file beside the file is like while its save runs.
struct TRollbackSeen {
    static inline std::string Name;
    static inline struct stat Status {};
    static inline bool HasList = true;
    static int Check(const char* call, size_t*)
    {
        if (std::strcmp(call, "fallocate") == 0 && ::stat(Name.c_str(), &Status) == 0)
            HasList = ::getxattr(Name.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
        return 0;
    }
};

}  // namespace rollback

// The copy of a model's previous content that a save in place keeps is readable and writable by
// its maker alone: a model with an access control list shutting a user out, in a folder whose
// default list grants that user reading, has a rollback file with neither list.
TEST(Rollback, TheCopyOfThePreviousContentIsTheMakersAlone)
{
    TempFolder dir;
    const std::string folder = dir.Folder("group");
    const uint32_t carl = 42003;
    const std::string grant = AccessControlList({{0x01, 7}, {0x02, 4, carl}, {0x04, 5}, {0x10, 7}, {0x20, 5}});
    const std::string deny = AccessControlList({{0x01, 6}, {0x02, 0, carl}, {0x04, 4}, {0x10, 4}, {0x20, 4}});
    const bool lists = ::setxattr(folder.c_str(), "system.posix_acl_default", grant.data(), grant.size(), 0) == 0;
    const std::string model = dir.Make("group/dam.dam", "previous");
    if (lists) ::setxattr(model.c_str(), "system.posix_acl_access", deny.data(), deny.size(), 0);
    ::link(model.c_str(), (folder + "/second name.dam").c_str());
    TRollbackSeen::Name = folder + "/" + RollbackFor(model);
    TRollbackSeen::Status = {};
    SetFileCallCheck(TRollbackSeen::Check);
    EXPECT_EQ(WriteWholeFile(String(model), "saved").Error, 0);
    SetFileCallCheck(nullptr);
    EXPECT_TRUE(S_ISREG(TRollbackSeen::Status.st_mode));
    EXPECT_EQ(TRollbackSeen::Status.st_mode & 07777, 0600u);
    EXPECT_EQ(TRollbackSeen::Status.st_uid, ::geteuid());
    EXPECT_FALSE(TRollbackSeen::HasList);
    if (!lists) std::cout << "the temp folder's file system keeps no access control lists\n";
}

// Ben writes in place a model of Ana's that he may write, in her folder that takes no new file
// of his: its rollback file goes to his data folder, and is found again whichever way the model's
// name is spelled, through a link to the folder too. Where his data folder takes none either,
// the save is refused before anything is touched, naming both places and why.
TEST(Rollback, ACopyInTheDataFolderIsFoundWhateverTheSpellingOrNamedWhereThereIsNone)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "only the superuser can act as the users Ana and Ben here";
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string anas = dir.Folder("anas"), bens = dir.Folder("bens data"), closed = dir.Folder("closed");
    ASSERT_EQ(::chown(anas.c_str(), TTestUsers::Ana, TTestUsers::AnaGroup), 0);
    ASSERT_EQ(::chown(bens.c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    const std::string model = dir.Make("anas/dam.dam", TaggedBytes("previous", 5000));
    ASSERT_EQ(::chown(model.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    ASSERT_EQ(::chmod(model.c_str(), 0664), 0);
    fs::create_directory_symlink(anas, dir / "link to anas");
    const EnvScope data("XDG_DATA_HOME", bens.c_str());
    for (const std::string& spelling : {std::string("./anas/../anas/dam.dam"), dir / "link to anas/dam.dam", model}) {
        KillSaveInPlace(model, TaggedBytes("new", 3000), TTestUsers::Ben);
        ASSERT_NE(ReadAllBytes(model), TaggedBytes("previous", 5000));
        const int recovered = RunAsUser(TTestUsers::Ben, TTestUsers::BenGroup, {TTestUsers::Dams}, [&] {
            SetFileNotice([](const String&) {});
            return ::chdir(dir.Path().c_str()) == 0 && RecoverRollbacks(String(spelling)).IsEmpty() ? 0 : 1;
        });
        EXPECT_EQ(recovered, 0) << spelling;
        EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 5000)) << spelling;
        EXPECT_TRUE(NamesIn(bens + "/dorvane").empty()) << spelling;
    }
    const EnvScope none("XDG_DATA_HOME", closed.c_str());
    std::string reason;
    const int refused = RunAsUser(TTestUsers::Ben, TTestUsers::BenGroup, {TTestUsers::Dams}, [&] {
        const TSaveFailure failure = WriteWholeFile(String(model), "saved");
        WriteAllBytes(bens + "/reason.txt", SaveFailureText(failure).ToUtf8() + " " + KeptFileText(failure).ToUtf8());
        return failure.Error;
    });
    EXPECT_EQ(refused, EACCES);
    EXPECT_EQ(ReadAllBytes(bens + "/reason.txt"), "no room for a copy of its previous content (folder " + anas + ": Permission denied; " +
                                                      closed + "/dorvane: Permission denied) The file is as it was.");
    EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 5000));
    EXPECT_EQ(NamesIn(anas), std::set<std::string>{"dam.dam"});
}

// A model of folder "a" that takes no new file, written in place by a save killed part-way: its
// rollback file lies in the data folder, named from the folder's path and the model's name. Made
// to claim folder "b" (its inode), it does not act for the model of the same name there, which is
// left as it is, nothing said.
TEST(Rollback, ARollbackFileInTheDataFolderActsOnlyForTheFolderItsNameGives)
{
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string a = dir.Folder("a"), b = dir.Folder("b"), data = dir.Folder("data");
    const EnvScope dataHome("XDG_DATA_HOME", data.c_str());
    const std::string model = a + "/m.dam", other = b + "/m.dam";
    WriteAllBytes(model, TaggedBytes("previous", 3000));
    ::link(model.c_str(), (a + "/m second.dam").c_str());
    WriteAllBytes(other, TaggedBytes("b's model", 2000));
    GiveToVictim({a, b, data, model, other});
    ::chmod(a.c_str(), 0555);
    KillSaveInPlace(model, TaggedBytes("new", 2000), Victim());
    const std::vector<std::string> rollbacks = RollbackFilesIn(data + "/dorvane");
    ASSERT_EQ(rollbacks.size(), 1u);
    struct stat folder {};
    ::stat(b.c_str(), &folder);
    RewriteHeader(rollbacks[0], [&](std::string& header) { SetLine(header, "folder", std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino)); });
    EXPECT_EQ(Told(Victim(), [&] { RecoverRollbacks(String(other)); }), "");
    EXPECT_EQ(ReadAllBytes(other), TaggedBytes("b's model", 2000));
    EXPECT_EQ(NamesIn(b), std::set<std::string>{"m.dam"});
    EXPECT_TRUE(fs::exists(rollbacks[0]));
}

// A model with two names written in place by a save killed part-way is put back when opened by
// its other name, or through a link to it, as by the name the save went by.
TEST(Rollback, ASaveThatDidNotFinishIsPutBackByAnyNameOfItsFile)
{
    TempFolder dir;
    const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 4000));
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    fs::create_symlink(dir / "second name.dam", dir / "link.dam");
    for (const char* name : {"second name.dam", "link.dam"}) {
        KillSaveInPlace(model, TaggedBytes("new", 3000));
        ASSERT_NE(ReadAllBytes(model), TaggedBytes("previous", 4000)) << name;
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(dir / name)), String()) << name;
        SetFileNotice(nullptr);
        EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 4000)) << name;
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(dir / "second name.dam") +
                                               " was put back as it was before a save that did not finish."})
            << name;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", "link.dam"})) << name;
    }
}

// A rollback file damaged since its save (a bit of its previous content, a byte of its header) is
// kept and named while its model is not whole, and let go once the model is whole again.
TEST(Rollback, ADamagedRollbackFileIsKeptWhileItsFileIsNotWhole)
{
    for (const bool header : {false, true}) {
        TempFolder dir;
        const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 4000));
        ::link(model.c_str(), (dir / "second name.dam").c_str());
        KillSaveInPlace(model, TaggedBytes("new", 3000));
        const std::string rollbackFile = dir / RollbackFor(model);
        std::string bytes = ReadAllBytes(rollbackFile);
        ASSERT_FALSE(bytes.empty());
        bytes[header ? 30 : bytes.size() - 3500] ^= 0x10;
        WriteAllBytes(rollbackFile, bytes);
        Notices.clear();
        SetFileNotice(Collect);
        RecoverRollbacks(String(model));
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " may be damaged: a save of it did not finish, and the copy of its "
                                               "previous content in " + String(rollbackFile) + " is damaged."})
            << header;
        EXPECT_TRUE(fs::exists(rollbackFile)) << header;
        WriteAllBytes(model, TaggedBytes("previous", 4000));   // from the user's own copy
        Notices.clear();
        RecoverRollbacks(String(model));
        SetFileNotice(nullptr);
        EXPECT_EQ(fs::exists(rollbackFile), header) << header;   // a header that cannot be read tells nothing of the model
        EXPECT_EQ(Notices.size(), header ? 1u : 0u) << header;
    }
}

// On a file system that keeps no locks (each refused with ENOLCK, as on a network mount without
// its lock service), saves and opens go on unlocked: a model a killed save left is put back at
// the next open, a model written in place and a study are saved, and nothing speaks of another
// program.
TEST(Rollback, WhereNoLocksAreKeptSavesAndOpensGoOnUnlocked)
{
    TempFolder dir;
    const std::string previous = TaggedBytes("previous", 6000), model = dir.Make("dam.dam", previous);
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    KillSaveInPlace(model, TaggedBytes("new", 4000));
    Notices.clear();
    SetFileNotice(Collect);
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "flock") == 0 ? ENOLCK : 0; });
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    EXPECT_EQ(ReadAllBytes(model), previous);
    const TSaveFailure saved = WriteWholeFile(String(model), TaggedBytes("saved", 5000));
    TFileReplacement in(String(dir / "Statistic.in")), cdf(String(model), TLinkRule::Keep);
    in.Write("in");
    cdf.Write("cdf");
    const int failed = CommitTogether({&in, &cdf});
    SetFileCallCheck(nullptr);
    SetFileNotice(nullptr);
    EXPECT_EQ(saved.Error, 0) << saved.Reason.ToUtf8();
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(ReadAllBytes(dir / "second name.dam"), "cdf");
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", "Statistic.in"}));
}

// The model's folder fails to sync once the rollback file of a save in place is named there: in a
// folder others may write, the save goes on with its rollback file in the data folder; in the
// user's own, where no save puts a record in the data folder, it fails and the model stays as it
// was. Nothing is left named beside the model.
TEST(Rollback, ARollbackFileWhoseFolderFailsToSyncLeavesNothingNamed)
{
    for (const bool shared : {true, false}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        ::chmod(dir.Path().c_str(), shared ? 0775 : 0755);
        const std::string model = dir.Make("dam.dam", "previous");
        ::link(model.c_str(), (dir / "second name.dam").c_str());
        static bool named, failed;
        named = failed = false;
        SetFileCallCheck([](const char* call, size_t*) {
            named = named || std::strcmp(call, "link") == 0 || std::strcmp(call, "rename") == 0;
            if (!named || failed || std::strcmp(call, "fsync") != 0) return 0;
            failed = true;
            return EIO;
        });
        const TSaveFailure saved = WriteWholeFile(String(model), "saved");
        SetFileCallCheck(nullptr);
        EXPECT_TRUE(failed);
        EXPECT_EQ(saved.Reason, shared ? String() : "no copy of its previous content could be made (folder " + String(dir.Path()) + ": Input/output error)");
        EXPECT_EQ(ReadAllBytes(model), shared ? "saved" : "previous");
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"}));
        EXPECT_TRUE(!fs::exists(data / "dorvane") || NamesIn(data / "dorvane").empty());
    }
}

// A colleague's symbolic link lies where the plain copy of a model's previous content would,
// leading to a file of the user's: the copy takes the next name, and nothing is written through
// the link. A second save of the model that did not finish, the model changed since each time,
// keeps a second copy beside the first, which stays as it was.
TEST(Rollback, APlainCopyIsNeverWrittenThroughALinkNorOverAnEarlierOne)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string model = dir.Make("dam.dam"), notes = dir.Make("notes.txt", "notes"), link = dir / "dam.previous.dam";
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    fs::create_symlink(notes, link);
    if (CanActAsOtherUsers()) {
        ASSERT_EQ(::lchown(link.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    }
    for (const int save : {1, 2}) {
        const std::string previous = TaggedBytes("previous " + std::to_string(save), 4000 + save);
        WriteAllBytes(model, previous);
        KillSaveInPlace(model, TaggedBytes("new", 3000));
        WriteAllBytes(model, TaggedBytes("changed since", 2000));
        Notices.clear();
        SetFileNotice(Collect);
        RecoverRollbacks(String(model));
        SetFileNotice(nullptr);
        const std::string kept = dir / ("dam.previous-" + std::to_string(save + 1) + ".dam");
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) +
                                               " has changed since a save that did not finish: its previous content is kept in " + String(kept) + "."})
            << save;
        EXPECT_EQ(ReadAllBytes(kept), previous) << save;
    }
    EXPECT_EQ(ReadAllBytes(dir / "dam.previous-2.dam"), TaggedBytes("previous 1", 4001));
    EXPECT_EQ(ReadAllBytes(model), TaggedBytes("changed since", 2000));
    EXPECT_EQ(ReadAllBytes(notes), "notes");
    EXPECT_EQ(fs::read_symlink(link), notes);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", "notes.txt", "dam.previous.dam", "dam.previous-2.dam",
                                                          "dam.previous-3.dam"}));
}

// A model a killed save left, that cannot be written now, opened three times: made read-only by
// its owner since, and (where the tests may mount a disk) on a disk mounted read-only. Its
// previous content is kept in one plain copy, beside the model or, where the disk takes none, in
// the data folder: the read-only model, whose permissions are no longer those the save left, is
// not written over, and the first open says it has changed since; on the read-only disk each open
// says the save did not finish, why its file could not be put back, and where the previous content
// is.
TEST(Rollback, AModelThatCannotBeWrittenKeepsOneCopyOfItsPreviousContent)
{
    const std::string previous = TaggedBytes("previous", 6000);
    auto told = [&](const std::string& model, const std::string& kept) {
        const std::string sentence = "The file " + model + " could not be put back as it was before a save that did not finish (Read-only file "
                                     "system): its previous content is kept in " + kept + ".\n";
        return sentence + sentence + sentence;
    };
    TempFolder dir, data;
    ::chmod(dir.Path().c_str(), 0755);
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string model = dir.Make("dam.dam", previous);
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    GiveToVictim({dir.Path(), data.Path(), model});
    KillSaveInPlace(model, TaggedBytes("new", 4000), Victim());
    ::chmod(model.c_str(), 0444);
    EXPECT_EQ(Told(Victim(), [&] {
                  for (int open = 0; open < 3; ++open) RecoverRollbacks(String(model));
              }),
              "The file " + model + " has changed since a save that did not finish: its previous content is kept in " + dir.Path() +
                  "/dam.previous.dam.\n");
    EXPECT_EQ(ReadAllBytes(dir / "dam.previous.dam"), previous);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", "dam.previous.dam"}));

    const SmallFileSystem disk(1024);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here (it wants the superuser)";
    const std::string onDisk = disk / "dam.dam";
    WriteAllBytes(onDisk, previous);
    ::link(onDisk.c_str(), (disk / "second name.dam").c_str());
    KillSaveInPlace(onDisk, TaggedBytes("new", 4000));
    ASSERT_EQ(::mount(nullptr, disk.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_EQ(Told(std::nullopt, [&] {
                  for (int open = 0; open < 3; ++open) RecoverRollbacks(String(onDisk));
              }),
              told(onDisk, data / "dorvane/dam.previous.dam"));
    EXPECT_EQ(ReadAllBytes(data / "dorvane/dam.previous.dam"), previous);
    EXPECT_EQ(NamesIn(data / "dorvane"), std::set<std::string>{"dam.previous.dam"});
}

// A model written in place by a save killed part-way, then removed by both its names, and a new
// file that takes its inode (its rollback file claims the new file's device and inode, and no
// birth time, as on a file system that keeps none): an empty file, another model, a colleague's
// file anyone may write, the same where the rollback file lies in the data folder (the model's
// folder took none), and another model in another folder. Opening the new file never writes
// into it; the removed model's previous content becomes a plain copy beside it (in the data
// folder for the second), named once by the first open in its folder, and its rollback file goes.
TEST(Rollback, ANewFileThatTakesARemovedModelsInodeIsNeverWrittenInto)
{
    enum TWhere { Beside, InTheDataFolder, InAnotherFolder };
    const struct {
        const char* Name;
        std::string Bytes;
        bool Colleagues;
        TWhere Where;
    } cases[] = {
        {"an empty file", "", false, Beside},
        {"another model", TaggedBytes("another model", 5000), false, Beside},
        {"a colleague's file anyone may write", "", true, Beside},
        {"an empty file, the copy in the data folder", "", false, InTheDataFolder},
        {"another model in another folder", TaggedBytes("another model", 5000), false, InAnotherFolder},
    };
    const std::string previous = TaggedBytes("previous", 7277);
    for (const auto& c : cases) {
        if (c.Colleagues && !CanActAsOtherUsers()) continue;
        TempFolder dir;
        ::chmod(dir.Path().c_str(), 0755);
        const std::string folder = dir.Folder("dams"), other = dir.Folder("other"), data = dir.Folder("data");
        const EnvScope dataHome("XDG_DATA_HOME", data.c_str());
        const std::string model = folder + "/m.dam", fresh = (c.Where == InAnotherFolder ? other : folder) + "/x.dam";
        WriteAllBytes(model, previous);
        ::link(model.c_str(), (folder + "/m second.dam").c_str());
        GiveToVictim({folder, other, data, model});
        if (c.Where == InTheDataFolder) ::chmod(folder.c_str(), 0555);
        KillSaveInPlace(model, TaggedBytes("new", 5000), Victim());
        const std::vector<std::string> rollbacks = RollbackFilesIn(c.Where == InTheDataFolder ? data + "/dorvane" : folder);
        ASSERT_EQ(rollbacks.size(), 1u) << c.Name;

        ::chmod(folder.c_str(), 0755);
        ::unlink(model.c_str());
        ::unlink((folder + "/m second.dam").c_str());
        WriteAllBytes(fresh, c.Bytes);
        if (c.Colleagues) {
            ASSERT_EQ(::chown(fresh.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
            ::chmod(fresh.c_str(), 0666);
        }
        if (c.Where == InTheDataFolder) ::chmod(folder.c_str(), 0555);
        struct stat before {};
        ::stat(fresh.c_str(), &before);
        RewriteHeader(rollbacks[0], [&](std::string& header) {
            SetLine(header, "file", std::to_string(before.st_dev) + " " + std::to_string(before.st_ino));
            SetLine(header, "born", "0");
        });

        const std::string first = Told(Victim(), [&] {
            RecoverRollbacks(String(fresh));
            RecoverRollbacks(String(fresh));
        });
        const std::string second = Told(Victim(), [&] { RecoverRollbacks(String(model)); });
        struct stat after {};
        ::stat(fresh.c_str(), &after);
        EXPECT_EQ(ReadAllBytes(fresh), c.Bytes) << c.Name;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.Name;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.Name;
        const std::string kept = (c.Where == InTheDataFolder ? data + "/dorvane" : folder) + "/m.previous.dam";
        const std::string told = "The file " + model + " was removed or replaced since a save of it did not finish: its previous content is kept in " +
                                 kept + ".\n";
        EXPECT_EQ(first, c.Where == InAnotherFolder ? "" : told) << c.Name;
        EXPECT_EQ(second, c.Where == InAnotherFolder ? told : "") << c.Name;
        EXPECT_EQ(ReadAllBytes(kept), previous) << c.Name;
        struct stat copy {};
        EXPECT_EQ(::stat(kept.c_str(), &copy), 0) << c.Name;
        EXPECT_EQ(copy.st_uid, VictimUid()) << c.Name;
        EXPECT_EQ(copy.st_mode & 07777, 0600u) << c.Name;
        EXPECT_FALSE(fs::exists(rollbacks[0])) << c.Name;
        ::chmod(folder.c_str(), 0755);
    }
}

// A model written in place by a save killed part-way (3 000 bytes before, 5 000 to come), then
// found at its own name or at another name of its folder. At another name only its device, inode
// and birth time together prove a file the model; bytes never do: a file there that took the
// model's inode and holds bytes its save could have left (the new bytes then zeros, the new bytes
// whole, the previous bytes whole), the same where the rollback file holds no birth time (a file
// system that keeps none, or the version before) and where the file system keeps none at all, and
// the model renamed on a disk attached again under another device number, are left as they are, and the model counts as gone: its previous
// content is kept in a plain copy, named once, and its rollback file goes. At its own name a file
// of another birth time is another file too, and one whose bytes after the new ones are not the
// previous ones has changed since; the model renamed on the same disk is put back.
TEST(Rollback, AtAnotherNameOnlyItsIdentityProvesAFile)
{
    const std::string previous = TaggedBytes("previous", 3000), made = TaggedBytes("new", 5000);
    const std::string newThenZeros = made.substr(0, 3500) + std::string(1000, '\0');
    const std::string mixed = made.substr(0, 2000) + previous.substr(2000);   // the save stopped at its 2 000th byte
    enum TTold { Gone, Changed, PutBack };
    using TLeave = std::function<std::string(const std::string& model, const std::string& rollback)>;   // the file found
    // A new file of the bytes at another name that takes the model's inode (its rollback file
    // claims it, no birth time kept).
    auto newFileOf = [](const std::string& bytes) -> TLeave {
        return [bytes](const std::string& model, const std::string& rollback) {
            const std::string other = FolderOf(model) + "/x.dam";
            ::unlink(model.c_str());
            WriteAllBytes(other, bytes);
            ClaimFile(rollback, other, 0);
            return other;
        };
    };
    const TLeave renamed = [&](const std::string& model, const std::string&) {
        const std::string other = FolderOf(model) + "/x.dam";
        WriteAllBytes(model, mixed);
        ::rename(model.c_str(), other.c_str());
        return other;
    };
    const struct {
        const char* Name;
        TLeave Leave;
        TTold Told;
        bool WantsBirthTimes = false, AttachedAgain = false, RollbackBefore = false, NoBirthTimes = false;
    } cases[] = {
        {"a new file of the new bytes then zeros at another name", newFileOf(newThenZeros), Gone},
        {"a new file of the new bytes whole at another name", newFileOf(made), Gone},
        {"a new file of the previous bytes whole at another name", newFileOf(previous), Gone},
        {"a new file of the new bytes then zeros at another name, the rollback file the version before's", newFileOf(newThenZeros), Gone, false,
         false, true},
        {"a new file of the new bytes then zeros at another name, on a file system that keeps no birth times",
         newFileOf(newThenZeros), Gone, false, false, false, true},
        {"a new file of the new bytes whole at another name, on a file system that keeps no birth times", newFileOf(made), Gone,
         false, false, false, true},
        {"the model renamed on a disk attached again", renamed, Gone, true, true},
        {"the model renamed", renamed, PutBack, true},
        {"a file of another birth time at its own name, of the new bytes whole",
         [&](const std::string& model, const std::string& rollback) {
             WriteAllBytes(model, made);
             ClaimFile(rollback, model, BirthOf(model) + 1);
             return model;
         },
         Gone, true},
        {"the model at its own name, other bytes after the new ones",
         [&](const std::string& model, const std::string&) {
             WriteAllBytes(model, made.substr(0, 1000) + TaggedBytes("changed", 2000));
             return model;
         },
         Changed},
    };
    for (const auto& c : cases) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string model = dir.Make("m.dam", previous);
        ::link(model.c_str(), (dir / "m second.dam").c_str());
        if (c.WantsBirthTimes && BirthOf(model) == 0) continue;
        KillSaveInPlace(model, made);
        const std::string rollback = dir / RollbackFor(model);
        ::unlink((dir / "m second.dam").c_str());
        const std::string found = c.Leave(model, rollback);
        if (c.RollbackBefore)
            RewriteHeader(rollback, MakeEarliest);
        const std::string left = ReadAllBytes(found);
        Notices.clear();
        SetFileNotice(Collect);
        {
            std::optional<TAnotherDeviceNumber> attachedAgain;
            if (c.AttachedAgain) attachedAgain.emplace();
            std::optional<TNoBirthTimes> noBirthTimes;
            if (c.NoBirthTimes) noBirthTimes.emplace();
            EXPECT_EQ(RecoverRollbacks(String(found)), String()) << c.Name;
            EXPECT_EQ(RecoverRollbacks(String(found)), String()) << c.Name;
        }
        SetFileNotice(nullptr);
        const std::string kept = dir / "m.previous.dam";
        const std::vector<String> told = {
            c.Told == Gone      ? "The file " + String(model) + " was removed or replaced since a save of it did not finish: its previous content is kept in " + String(kept) + "."
            : c.Told == Changed ? "The file " + String(model) + " has changed since a save that did not finish: its previous content is kept in " + String(kept) + "."
                                : "The file " + String(found) + " was put back as it was before a save that did not finish."};
        EXPECT_EQ(Notices, told) << c.Name;
        EXPECT_EQ(ReadAllBytes(found), c.Told == PutBack ? previous : left) << c.Name;
        EXPECT_EQ(fs::exists(kept) ? ReadAllBytes(kept) : "no copy", c.Told == PutBack ? "no copy" : previous) << c.Name;
        EXPECT_FALSE(fs::exists(rollback)) << c.Name;
    }
}

// What saves that did not finish left is put back by the next open of a disk attached again
// under another device number: a model written in place by a save killed part-way, the same with
// the rollback file the version before wrote (no birth time), a model a failing disk left
// damaged, and a study (a new file, a replaced one and one written in place) killed as its files
// took their places.
TEST(Rollback, ASaveThatDidNotFinishIsPutBackOnADiskAttachedAgain)
{
    const std::string previous = TaggedBytes("previous", 7277), made = TaggedBytes("new", 5000);
    auto killedInPlace = [&](const TempFolder& dir) { KillSaveInPlace(dir / "dam.dam", made); };
    const struct {
        const char* Name;
        std::function<void(const TempFolder&)> Leave;
    } cases[] = {
        {"a model written in place", killedInPlace},
        {"a model whose rollback file the version before wrote",
         [&](const TempFolder& dir) {
             killedInPlace(dir);
             RewriteHeader(RollbackFilesIn(dir.Path()).at(0), MakeEarliest);
         }},
        {"a model a failing disk left damaged",
         [&](const TempFolder& dir) {
             const DiskFailingFrom failing("ftruncate");
             EXPECT_FALSE(WriteWholeFile(String(dir / "dam.dam"), made).Kept.IsEmpty());
         }},
        {"a study killed as its files took their places",
         [&](const TempFolder& dir) {
             const pid_t child = ::fork();
             if (child == 0) {
                 TFileReplacement fresh(String(dir / "Statistic.in")), out(String(dir / "Statistic.out")),
                     cdf(String(dir / "dam.dam"), TLinkRule::Keep);
                 fresh.Write("new in");
                 out.Write("new out");
                 cdf.Write(made);
                 SetFileCallCheck([](const char* call, size_t*) {
                     if (std::strcmp(call, "ftruncate") == 0) ::kill(::getpid(), SIGKILL);
                     return 0;
                 });
                 CommitTogether({&fresh, &out, &cdf});
                 ::_exit(0);
             }
             EXPECT_EQ(ExitOf(child), -1);
             EXPECT_EQ(ReadAllBytes(dir / "Statistic.out"), "new out");
         }},
    };
    for (const auto& c : cases) {
        TempFolder dir, dataHome;
        const EnvScope data("XDG_DATA_HOME", dataHome.Path().c_str());
        WriteAllBytes(dir / "dam.dam", previous);
        ::link((dir / "dam.dam").c_str(), (dir / "second name.dam").c_str());
        WriteAllBytes(dir / "Statistic.out", "previous out");
        c.Leave(dir);
        ASSERT_NE(ReadAllBytes(dir / "dam.dam"), previous) << c.Name;
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TAnotherDeviceNumber attachedAgain;
            EXPECT_EQ(RecoverRollbacks(String(dir / "second name.dam")), String()) << c.Name;
        }
        SetFileNotice(nullptr);
        EXPECT_EQ(ReadAllBytes(dir / "dam.dam"), previous) << c.Name;
        EXPECT_EQ(ReadAllBytes(dir / "Statistic.out"), "previous out") << c.Name;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", "Statistic.out"})) << c.Name;
        EXPECT_FALSE(Notices.empty()) << c.Name;
    }
}

// In a group folder without the sticky bit (02775) a colleague may rename the user's own files.
// Ana writes into a model of Ben's that the group may write a well-formed rollback file claiming
// Ben's other model (its name, folder and identity; his model's bytes as the new ones and hers as
// the previous ones) and renames it to the name Ben's rollback file of that model would have. Ben
// opening his model is told of the file and leaves his model as it was: a file that others may
// read or write is no file he made, though he owns it.
TEST(Rollback, AColleagueCannotMakeTheUsersOwnFileARollbackFile)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "only the superuser can act as the users Ana and Ben here";
    TempFolder dir, data;
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_EQ(::chown(data.Path().c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string shared = dir.Folder("shared");
    ASSERT_EQ(::chown(shared.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    const std::string model = shared + "/m.dam", other = shared + "/o.dam", planted = shared + "/" + RollbackFor(model);
    const std::string bens = TaggedBytes("Ben's model", 3000), anas = TaggedBytes("Ana's bytes", 3000);
    WriteAllBytes(model, bens);
    WriteAllBytes(other, "Ben's other model");
    for (const std::string& file : {model, other}) {
        ASSERT_EQ(::chown(file.c_str(), TTestUsers::Ben, TTestUsers::Dams), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    }
    const int renamed = RunAsUser(TTestUsers::Ana, TTestUsers::AnaGroup, {TTestUsers::Dams}, [&] {
        struct stat folder {}, file {};
        struct statx born {};
        if (::stat(shared.c_str(), &folder) != 0 || ::stat(model.c_str(), &file) != 0 ||
            ::statx(AT_FDCWD, model.c_str(), 0, STATX_BTIME, &born) != 0)
            return 1;
        const std::string head = "Dorvane rollback 3\nname 5 m.dam\nfolder " + std::to_string(folder.st_dev) + " " +
                                 std::to_string(folder.st_ino) + "\nfile " + std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) +
                                 "\nborn " + std::to_string((born.stx_mask & STATX_BTIME) ? born.stx_btime.tv_sec * 1000000000ll + born.stx_btime.tv_nsec : 0) +
                                 "\nprevious 3000 " + std::to_string(Fnv(anas)) + "\nnew 3001 " + std::to_string(Fnv(bens + "x")) + "\n";
        WriteAllBytes(other, head + "sum " + std::to_string(Fnv(head)) + "\n" + anas + bens + "x");
        return ::rename(other.c_str(), planted.c_str()) == 0 ? 0 : 1;
    });
    ASSERT_EQ(renamed, 0);
    const std::string told = Told(TTestUsers::Ben, [&] { RecoverRollbacks(String(model)); });
    EXPECT_EQ(ReadAllBytes(model), bens);
    EXPECT_EQ(told, planted + ", a file of user 42002, lies where a copy of " + model + "'s previous content would; it was left as it is.\n");
    EXPECT_EQ(NamesIn(shared), (std::set<std::string>{"m.dam", RollbackFor(model)}));
}

// Where the system refuses statx (a filter answering EPERM, as some containers set): a model with
// two names saved in place, a study of a file written in place and a file made, and a save in
// place killed part-way, put back by the next open there, or by the next open where statx works
// (the rollback file binds the model without a birth time, by its generation).
TEST(Rollback, WhereTheSystemRefusesStatxSavesStudiesAndTheirRecoveryWork)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string model = dir.Make("m.dam", TaggedBytes("previous", 3000)), in = dir.Make("Statistic.in", "previous in");
    const std::string out = dir / "Statistic.out";
    ::link(model.c_str(), (dir / "m second.dam").c_str());
    ::link(in.c_str(), (dir / "Statistic second.in").c_str());
    const std::string putBack = "The file " + model + " was put back as it was before a save that did not finish.\n";
    const std::string refused = Told(std::nullopt, [&] {
        if (!RefuseStatx()) ::_exit(2);
        if (WriteWholeFile(String(model), TaggedBytes("saved", 3500)).Error != 0) ::_exit(3);
        TFileReplacement inPlace(String(in), TLinkRule::Keep), made(String(out), TLinkRule::Keep);
        inPlace.Write("new in");
        made.Write("new out");
        if (CommitTogether({&inPlace, &made}) != -1) ::_exit(4);
        KillSaveInPlace(model, TaggedBytes("killed", 2000));
        RecoverRollbacks(String(model));
    });
    EXPECT_EQ(refused, putBack);
    EXPECT_TRUE(ReadAllBytes(model) == TaggedBytes("saved", 3500));
    EXPECT_EQ(ReadAllBytes(dir / "Statistic second.in"), "new in");
    EXPECT_EQ(ReadAllBytes(out), "new out");
    EXPECT_EQ(Told(std::nullopt, [&] {
                  if (RefuseStatx()) KillSaveInPlace(model, TaggedBytes("killed", 2000));
              }),
              "");
    EXPECT_EQ(Told(std::nullopt, [&] { RecoverRollbacks(String(model)); }), putBack);
    EXPECT_TRUE(ReadAllBytes(model) == TaggedBytes("saved", 3500));
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"m.dam", "m second.dam", "Statistic.in", "Statistic second.in", "Statistic.out"}));
}
