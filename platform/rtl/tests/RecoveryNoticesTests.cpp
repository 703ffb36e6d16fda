// What the recovery and a save tell the user gives the true reason: a plain copy of a previous
// content too long to be named as it is takes a shorter name, an I/O error is named as one, a save
// that meets another one where no locks are kept says so, a record of the user's that a kill left
// with two names is finished, a file that is no record of the user's is named once, as what it is,
// a plain copy that an open killed part-way made is named by the next, what an open cannot
// remove is named once in a program's run, the previous content of a file gone since stays in its
// rollback file, named, while no plain copy can be made, and a folder that cannot be listed never
// has a renamed model taken for gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

// A model whose name has 250 bytes ("a" and 122 letters "é" of two bytes each, then ".dam"),
// written in place by a save killed part-way, then changed: its previous content is kept in a
// plain copy whose stem is cut at the start of a letter to fit the 255 bytes of a name, and that
// ends as the model does.
TEST(RecoveryNotices, APlainCopyOfALongNameTakesAShorterName)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    std::string stem = "a";
    for (int i = 0; i < 122; ++i) stem += "\xc3\xa9";
    const std::string model = dir.Make(stem + ".dam", TaggedBytes("previous", 3000));
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    KillSaveInPlace(model, TaggedBytes("new", 2000));
    WriteAllBytes(model, "changed since");
    const std::string kept = dir / (stem.substr(0, 241) + ".previous.dam");
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " has changed since a save that did not finish: its previous content is kept in " +
                                           String(kept) + "."});
    EXPECT_EQ(ReadAllBytes(kept), TaggedBytes("previous", 3000));
    EXPECT_EQ(fs::path(kept).filename().string().size(), 254u);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{stem + ".dam", "second name.dam", fs::path(kept).filename().string()}));
}

// The same model of a short name, the disk failing as the plain copy is synced: the open names
// the input/output error at each place, and keeps the rollback file for the next open.
TEST(RecoveryNotices, AnInputOutputErrorOnThePlainCopyIsNamedAsOne)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 3000));
    ::link(model.c_str(), (dir / "second name.dam").c_str());
    KillSaveInPlace(model, TaggedBytes("new", 2000));
    WriteAllBytes(model, "changed since");
    Notices.clear();
    SetFileNotice(Collect);
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "fsync") == 0 ? EIO : 0; });
    EXPECT_EQ(RecoverRollbacks(String(model)), String());
    SetFileCallCheck(nullptr);
    SetFileNotice(nullptr);
    const std::string rollback = dir / RollbackFor(model);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " has changed since a save that did not finish: no copy of its previous "
                                           "content could be made (folder " + String(dir.Path()) + ": Input/output error; " +
                                           String(data / "dorvane") + ": Input/output error), which stays in " + String(rollback) +
                                           " until one can be made."});
    EXPECT_EQ(ReadAllBytes(model), "changed since");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam", RollbackFor(model)}));
}

// A model written in place (two names) by a save killed part-way, then removed, or replaced by
// another file, both its names gone, opened on a full disk (every write refused with ENOSPC): no
// plain copy of its previous content can be made. The open says where that content stays, and
// leaves the rollback file whole; the next open, with room, keeps the plain copy and lets the
// rollback file go.
TEST(RecoveryNotices, ARollbackFileWhoseFileIsGoneStaysWhereNoCopyCanBeMade)
{
    for (const bool replaced : {false, true}) {
        const char* const trace = replaced ? "replaced" : "removed";
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string model = dir.Make("m.dam", TaggedBytes("previous", 3000)), rollback = dir / RollbackFor("m.dam");
        ::link(model.c_str(), (dir / "m second.dam").c_str());
        KillSaveInPlace(model, TaggedBytes("new", 2000));
        ::unlink((dir / "m second.dam").c_str());
        if (replaced) ::rename(dir.Make("other.dam", "another model").c_str(), model.c_str());
        else ::unlink(model.c_str());
        const std::string kept = ReadAllBytes(rollback);
        ASSERT_TRUE(kept.starts_with("Dorvane rollback 4\n")) << trace;
        const std::string gone = "The file " + model + " was removed or replaced since a save of it did not finish: ";
        EXPECT_EQ(Told(std::nullopt, [&] {
                      SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "write") == 0 ? ENOSPC : 0; });
                      RecoverRollbacks(String(model));
                  }),
                  gone + "no room for a copy of its previous content (folder " + dir.Path() + ": No space left on device; " + data.Path() +
                      "/dorvane: No space left on device), which stays in " + rollback + " until one can be made.\n")
            << trace;
        EXPECT_TRUE(ReadAllBytes(rollback) == kept) << trace;
        EXPECT_EQ(Told(std::nullopt, [&] { RecoverRollbacks(String(model)); }),
                  gone + "its previous content is kept in " + dir / "m.previous.dam" + ".\n")
            << trace;
        EXPECT_TRUE(ReadAllBytes(dir / "m.previous.dam") == TaggedBytes("previous", 3000)) << trace;
        if (replaced) {
            EXPECT_EQ(ReadAllBytes(model), "another model");
        }
        EXPECT_EQ(NamesIn(dir.Path()), (replaced ? std::set<std::string>{"m.dam", "m.previous.dam"} : std::set<std::string>{"m.previous.dam"}))
            << trace;
    }
}

namespace {

// Another program writing the model without a lock as the save reads its previous bytes: it adds
// bytes to its end, or cuts it.
struct TAnotherWriter {
    static inline std::string Model;
    static inline bool Cuts = false, Wrote = false;
    static int Check(const char* call, size_t*)
    {
        if (std::strcmp(call, "flock") == 0) return ENOLCK;
        if (std::strcmp(call, "read") != 0 || std::exchange(Wrote, true)) return 0;
        if (Cuts)
            (void)!::truncate(Model.c_str(), 100);
        else
            std::ofstream(Model, std::ios::app) << "another program's bytes";
        return 0;
    }
};

}  // namespace

// On a file system that keeps no locks, a save in place of a model (two names) that another
// program writes as the save reads it is refused, saying so; the model keeps what the other
// program wrote, and nothing of the save is left.
TEST(RecoveryNotices, ASaveThatMeetsAnotherWriterWhereNoLocksAreKeptSaysSo)
{
    for (const bool cuts : {false, true}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string model = dir.Make("dam.dam", TaggedBytes("previous", 3000));
        ::link(model.c_str(), (dir / "second name.dam").c_str());
        TAnotherWriter::Model = model;
        TAnotherWriter::Cuts = cuts;
        TAnotherWriter::Wrote = false;
        SetFileCallCheck(TAnotherWriter::Check);
        const TSaveFailure failure = WriteWholeFile(String(model), TaggedBytes("new", 2000));
        SetFileCallCheck(nullptr);
        EXPECT_TRUE(TAnotherWriter::Wrote) << cuts;
        EXPECT_EQ(failure.Error, EWOULDBLOCK) << cuts;
        EXPECT_EQ(SaveFailureText(failure), model + " is being written by another program") << cuts;
        EXPECT_EQ(ReadAllBytes(model), cuts ? TaggedBytes("previous", 100) : TaggedBytes("previous", 3000) + "another program's bytes") << cuts;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"})) << cuts;
    }
}

namespace {

// A model with two names written in place by a save killed part-way, or a study of it and a new
// "Statistic.in" killed as it wrote, its record (the rollback file, or the set file) given the
// hidden name of a new file too, as a kill leaves it where the file system names a file only by a
// second name, the first then removed.
struct TTwoNames {
    std::string Model, In, Record;
    TTwoNames(const TempFolder& dir, bool set) : Model(dir.Make("dam.dam", TaggedBytes("previous", 3000))), In(dir / "Statistic.in")
    {
        ::link(Model.c_str(), (dir / "second name.dam").c_str());
        if (set) KillSet({{In, "new in"}, {Model, TaggedBytes("new", 2000)}}, "write", [&] { return fs::exists(In); });
        else KillSaveInPlace(Model, TaggedBytes("new", 2000));
        Record = set ? SetFileIn(dir.Path()) : dir / RollbackFor(Model);
        if (::link(Record.c_str(), (dir / ".dorvane-0123456789abcdef.tmp").c_str()) != 0) Record.clear();
    }
};

}  // namespace

// A save killed between the two steps that name its rollback file, or a study's set file, where
// the file system names a file only by a second name, the first then removed: the record holds
// its name and the hidden name of a new file. The next open knows it as the user's own, takes the
// hidden name away and puts the files back, with locks kept or none; nothing is left.
TEST(RecoveryNotices, ARecordAKillLeftWithTwoNamesIsFinished)
{
    for (const bool locks : {true, false}) {
        for (const bool set : {false, true}) {
            const std::string trace = std::string(set ? "a set file" : "a rollback file") + (locks ? "" : ", no locks");
            TempFolder dir, data;
            const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
            const TTwoNames left(dir, set);
            const std::string &model = left.Model, &in = left.In, &record = left.Record;
            ASSERT_TRUE(fs::exists(record)) << trace;
            Notices.clear();
            SetFileNotice(Collect);
            if (!locks) SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "flock") == 0 ? ENOLCK : 0; });
            EXPECT_EQ(RecoverRollbacks(String(model)), String()) << trace;
            SetFileCallCheck(nullptr);
            SetFileNotice(nullptr);
            std::vector<String> told;
            if (set) told.push_back("The file " + String(in) + " was put back as it was before a save that did not finish.");
            if (!set) told.push_back("The file " + String(model) + " was put back as it was before a save that did not finish.");
            EXPECT_EQ(Notices, told) << trace;
            EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 3000)) << trace;
            EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"})) << trace;
        }
    }
}

// The same records met by an open that cannot tell whether the hidden name is one a killed save
// left: from the first listing of the folder on (which is for that name), every listing, look,
// open, lock or removal of one kind fails with an input/output error. The open names the record
// with that reason and leaves it, both names and all, and the set's files as they are (never a
// file of some other user's, nor one it may act on); the next open without failures finishes it.
TEST(RecoveryNotices, ARecordWithTwoNamesThatALookCannotTellIsNamedAndKept)
{
    for (const char* failing : {"opendir", "readdir", "lstat", "open", "fstat", "flock", "unlink"}) {
        for (const bool set : {false, true}) {
            const std::string trace = std::string(set ? "a set file" : "a rollback file") + ", " + failing;
            TempFolder dir, data;
            const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
            const TTwoNames left(dir, set);
            const std::string &model = left.Model, &in = left.In, &record = left.Record;
            ASSERT_TRUE(fs::exists(record)) << trace;
            const std::set<std::string> names = NamesIn(dir.Path());
            const std::string modelLeft = ReadAllBytes(model);
            static const char* call;
            static bool listed;
            call = failing;
            listed = false;
            const std::string told = Told(std::nullopt, [&] {
                SetFileCallCheck([](const char* name, size_t*) {
                    listed = listed || std::strcmp(name, "opendir") == 0;
                    return listed && std::strcmp(name, call) == 0 ? EIO : 0;
                });
                RecoverRollbacks(String(model));
            });
            const std::string unchecked = set ? "The files of " + dir.Path() : "The file " + model;
            EXPECT_NE(told.find(unchecked + " could not be checked for a save that did not finish: " + record + " could not be read (Input/output error).\n"),
                      std::string::npos)
                << trace << ": " << told;
            EXPECT_EQ(told.find(", a file of "), std::string::npos) << trace << ": " << told;
            EXPECT_EQ(NamesIn(dir.Path()), names) << trace;
            EXPECT_TRUE(ReadAllBytes(model) == modelLeft) << trace;
            if (set) EXPECT_EQ(ReadAllBytes(in), "new in") << trace;
            EXPECT_EQ(Told(std::nullopt, [&] { RecoverRollbacks(String(model)); }),
                      "The file " + (set ? in : model) + " was put back as it was before a save that did not finish.\n")
                << trace;
            EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"dam.dam", "second name.dam"})) << trace;
        }
    }
}

// Files of the user's own where his records would lie: his rollback file with a second name of its
// own, which nothing tells what it is, named as one whose other name could not be taken away (Too
// many links) with what the user can do, at each open of the model it is about; and a private model
// of his (0600) renamed to the name of the rollback file of his model or to the name of his set
// file of the folder (by a colleague, where the folder is the group's and has no sticky bit; else
// by himself), which its name, owner and permissions make a record of his, whatever its bytes:
// named as a damaged one, at each open of the model it is about, else once in a program's run.
// Nothing is acted on.
TEST(RecoveryNotices, AFileOfTheUsersAtARecordsNameIsNamedAndLeftAsItIs)
{
    enum TPlanted { ASecondName, ARollbackName, ASetName };
    for (const TPlanted planted : {ASecondName, ARollbackName, ASetName}) {
        TempFolder dir, data;
        ::chmod(dir.Path().c_str(), 0755);
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string shared = dir.Folder("shared");
        const std::string model = shared + "/dam.dam", privateModel = shared + "/private.dam";
        WriteAllBytes(model, TaggedBytes("previous", 3000));
        ::link(model.c_str(), (shared + "/second name.dam").c_str());
        WriteAllBytes(privateModel, TaggedBytes("private", 500));
        ::chmod(privateModel.c_str(), 0600);
        GiveToVictim({shared, data.Path(), model, privateModel});
        if (Victim()) {
            ASSERT_EQ(::chown(shared.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
            ::chmod(shared.c_str(), 02775);
        }
        if (planted == ASecondName) KillSaveInPlace(model, TaggedBytes("new", 2000), Victim());
        const std::string left = ReadAllBytes(model);
        const std::string record = planted == ASetName ? shared + "/.dorvane-set-" + std::to_string(VictimUid()) : shared + "/" + RollbackFor(model);
        if (planted == ASecondName) {
            ASSERT_EQ(::link(record.c_str(), (shared + "/copy").c_str()), 0);
        } else {
            const int renamed = RunAsUser(Victim() ? TTestUsers::Ana : ::geteuid(), Victim() ? TTestUsers::AnaGroup : ::getegid(), {TTestUsers::Dams},
                                          [&] { return ::rename(privateModel.c_str(), record.c_str()); });
            ASSERT_EQ(renamed, 0) << planted;
        }
        const std::string told = Told(Victim(), [&] {
            RecoverRollbacks(String(model));
            RecoverRollbacks(String(model));
        });
        const std::string user = Victim() ? "user 42002" : UserName().ToUtf8();
        const std::string damaged = "The file " + model + " may be damaged: a save of it did not finish, and the copy of its previous content in " +
                                    record + " is damaged.\n";
        const std::string unchecked = "The file " + model + " could not be checked for a save that did not finish: " + record +
                                      " has another name that could not be taken away (Too many links); once that name is removed, the next "
                                      "open checks it.\n";
        const std::string expected =
            planted == ASecondName ? unchecked + unchecked
            : planted == ASetName  ? "The files of " + shared + " may be damaged: a save of them did not finish, and the list of what it kept in " +
                                        record + " is damaged.\n"
                                   : damaged + damaged;
        EXPECT_EQ(told, expected) << planted;
        EXPECT_EQ(ReadAllBytes(model), left) << planted;
        if (planted != ASecondName) {
            EXPECT_EQ(ReadAllBytes(record), TaggedBytes("private", 500)) << planted;
        }
    }
}

namespace {

// The next open of the file in a child process, killed at its file call numbered `at` (from 0) of
// those that may change the disk: what it told before, a sentence a line; nothing where it ended
// first (`killed` false).
std::string OpenKilledAt(const std::string& file, int at, bool& killed)
{
    static int calls, killAt;
    calls = 0;
    killAt = at;
    int ended = 0;
    const std::string text = Told(std::nullopt, [&] {
        SetFileCallCheck([](const char* call, size_t*) {
            if (ChangesTheDisk(call) && calls++ == killAt) ::kill(::getpid(), SIGKILL);
            return 0;
        });
        RecoverRollbacks(String(file));
    }, ended);
    killed = ended == -1;
    return text;
}

}  // namespace

// What a killed save left that the next open keeps in a plain copy: a model written in place (two
// names), changed since, or replaced since by another file, both its names gone (its rollback file
// then removed once the copy is made); and, through bindfs (no birth times, no generations, renames
// only by replacing), a study over the user's run killed once "Statistic.in" had its new content,
// whose previous file set aside is given a plain name (nothing proves the new one the save's). That
// open is itself killed at each of its file calls in turn: as it writes the copy, as it names it, as
// it takes the aside name away, as it removes the rollback file, and after. The open after it names
// the plain copy where the killed one had not, and leaves one copy, whole, and nothing of the save.
TEST(RecoveryNotices, APlainCopyThatAKilledOpenMadeIsNamedByTheNextOpen)
{
    enum TLeft { ModelChanged, ModelReplaced, Study };
    for (const TLeft leftBy : {ModelChanged, ModelReplaced, Study}) {
        const bool set = leftBy == Study;
        TempFolder plain, data;
        std::optional<MountedFolder> seen;
        if (set && seen.emplace("bindfs --no-allow-other \"$2\" \"$1\"").Path().empty())
            GTEST_SKIP() << "no folder could be mounted through bindfs here";
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string dir = set ? seen->Path() : plain.Path();
        const std::string file = dir + (set ? "/Statistic.in" : "/m.dam"), kept = dir + (set ? "/Statistic.previous.in" : "/m.previous.dam");
        const std::string out = dir + "/Statistic.out", previous = TaggedBytes("previous", 3000);
        const std::string told = "The file " + file +
                                 (set ? " was left as it is since a save of it did not finish, as its disk cannot tell it from a file that took its place"
                                 : leftBy == ModelReplaced ? " was removed or replaced since a save of it did not finish"
                                                           : " has changed since a save that did not finish") +
                                 ": its previous content is kept in " + kept + ".\n";
        const std::set<std::string> names = set                     ? std::set<std::string>{"Statistic.in", "Statistic.out", "Statistic.previous.in"}
                                            : leftBy == ModelReplaced ? std::set<std::string>{"m.dam", "m.previous.dam"}
                                                                      : std::set<std::string>{"m.dam", "m second.dam", "m.previous.dam"};
        bool killed = true;
        for (int at = 0; killed; ++at) {
            for (const std::string& name : NamesIn(dir)) fs::remove(dir + "/" + name);
            WriteAllBytes(file, previous);
            if (set) {
                WriteAllBytes(out, "previous out");
                KillSet({{file, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(file) == "new in"; });
            } else {
                ::link(file.c_str(), (dir + "/m second.dam").c_str());
                KillSaveInPlace(file, TaggedBytes("new", 2000));
                if (leftBy == ModelReplaced) {
                    ::unlink(file.c_str());
                    ::unlink((dir + "/m second.dam").c_str());
                }
                WriteAllBytes(file, "changed since");
            }
            const std::string left = ReadAllBytes(file), first = OpenKilledAt(file, at, killed);
            Notices.clear();
            SetFileNotice(Collect);
            EXPECT_EQ(RecoverRollbacks(String(file)), String()) << leftBy << ", " << at;
            SetFileNotice(nullptr);
            std::string next;
            for (const String& sentence : Notices) next += sentence.ToUtf8() + "\n";
            EXPECT_TRUE(next == told || (next.empty() && first == told)) << leftBy << ", killed at call " << at << ": " << first << "| then: " << next;
            EXPECT_TRUE(ReadAllBytes(kept) == previous) << leftBy << ", " << at;
            EXPECT_TRUE(ReadAllBytes(file) == left) << leftBy << ", " << at;
            if (set) {
                EXPECT_EQ(ReadAllBytes(out), "previous out") << at;
            }
            EXPECT_EQ(NamesIn(dir), names) << leftBy << ", " << at;
            if (HasFailure()) break;
        }
    }
}

namespace {

// Every file removal refused, as in a folder made read-only since, or on a disk mounted read-only.
int RemovalsRefused(const char* call, size_t*) { return std::strcmp(call, "unlink") == 0 ? EROFS : 0; }

// The hidden file in the folder that holds the bytes given: what a save kept of a previous content.
std::string HiddenHolding(const std::string& folder, const std::string& bytes)
{
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(".dorvane-aside-") && ReadAllBytes(folder + "/" + name) == bytes) return folder + "/" + name;
    return std::string();
}

// What the recovery tells of what a save kept of the previous content of a file, once it cannot
// remove it, the file whole (`held` telling how).
std::string LeftLine(const std::string& file, const std::string& held, const std::string& left)
{
    return "The file " + file + held + "; " + left + ", which keeps its previous content, could not be removed (folder " + FolderOf(left) +
           ": Read-only file system).\n";
}

}  // namespace

// Saves killed part-way, then opened where no file may be removed (a folder made read-only since,
// or a disk mounted read-only): a model written in place (two names) killed before its end was cut,
// and as its rollback file was removed; studies killed before "Statistic.out" (replaced) had its
// place, as the files' previous contents set aside were let go, as the rollback files of the files
// written in place (two names each) were, and once the set file was made. Whatever the open cannot
// remove it names, with what stays where and why, once in a program's run (two opens in each), and
// again in the next; once the folder may be written again, the next open finishes the putting back
// and leaves nothing of the saves.
TEST(RecoveryNotices, WhatCannotBeRemovedIsNamedOnceARun)
{
    const std::string previousIn = TaggedBytes("previous in", 3000), previousOut = TaggedBytes("previous out", 2500);
    const std::string newIn = TaggedBytes("new in", 2000), newOut = TaggedBytes("new out", 4000);
    const std::string asBefore = " is as it was before a save that did not finish", holdsNew = " holds what a save that did not finish wrote";
    enum TRun { ModelCut, ModelLetGo, StudyBeforeItsLastPlace, StudyLettingGoAside, StudyLettingGoRollbacks, StudyWithItsSetFile };
    const char* const runs[] = {"a model killed before its end was cut", "a model killed as its rollback file was removed",
                                "a study killed before its last place", "a study killed as it let go the files set aside",
                                "a study killed as it let go its rollback files", "a study killed once its set file was made"};
    for (const TRun run : {ModelCut, ModelLetGo, StudyBeforeItsLastPlace, StudyLettingGoAside, StudyLettingGoRollbacks, StudyWithItsSetFile}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const bool model = run == ModelCut || run == ModelLetGo, inPlace = model || run == StudyLettingGoRollbacks;
        const std::string in = dir / (model ? "m.dam" : "Statistic.in"), out = dir / "Statistic.out";
        std::set<std::string> names = {fs::path(in).filename().string()};
        if (run != StudyBeforeItsLastPlace && run != StudyWithItsSetFile) WriteAllBytes(in, previousIn);
        if (!model) {
            WriteAllBytes(out, previousOut);
            names.insert("Statistic.out");
        }
        if (inPlace)
            for (const std::string& file : model ? std::vector<std::string>{in} : std::vector<std::string>{in, out}) {
                ::link(file.c_str(), (file + " second").c_str());
                names.insert(fs::path(file).filename().string() + " second");
            }
        std::vector<std::pair<std::string, std::string>> files = {{in, newIn}};
        if (!model) files.emplace_back(out, newOut);
        if (run == ModelCut) KillSaveInPlace(in, newIn);
        if (run == ModelLetGo || run == StudyLettingGoAside || run == StudyLettingGoRollbacks) KillSet(files, "unlink", [] { return true; });
        if (run == StudyBeforeItsLastPlace) KillSet(files, "rename", [&] { return ReadAllBytes(in) == newIn; });
        if (run == StudyWithItsSetFile) KillSet(files, "link", [&] { return fs::exists(SetFileIn(dir.Path())); });
        const std::string asideOfIn = HiddenHolding(dir.Path(), previousIn), asideOfOut = HiddenHolding(dir.Path(), previousOut);
        std::string told, next, after;
        if (run == ModelCut) {
            told = "The file " + in + " was put back as it was before a save that did not finish; " + dir / RollbackFor(in) +
                   ", which keeps its previous content, could not be removed (folder " + dir.Path() + ": Read-only file system).\n";
            next = LeftLine(in, asBefore, dir / RollbackFor(in));
        }
        if (run == ModelLetGo) told = LeftLine(in, holdsNew, dir / RollbackFor(in));
        if (run == StudyBeforeItsLastPlace) {
            told = "The file " + in + " could not be put back as it was before a save that did not finish: that save made it, and it could not be "
                                      "removed (folder " + dir.Path() + ": Read-only file system).\n" +
                   LeftLine(out, asBefore, asideOfOut);
            after = "The file " + in + " was put back as it was before a save that did not finish.\n";
            names.erase("Statistic.in");
        }
        if (run == StudyLettingGoAside) told = LeftLine(in, holdsNew, asideOfIn) + LeftLine(out, holdsNew, asideOfOut);
        if (run == StudyLettingGoRollbacks) told = LeftLine(in, holdsNew, dir / RollbackFor(in)) + LeftLine(out, holdsNew, dir / RollbackFor(out));
        if (run == StudyWithItsSetFile) {
            told = SetFileIn(dir.Path()) + ", the record of a save of the files of " + dir.Path() + " that did not finish, could not be removed (folder " +
                   dir.Path() + ": Read-only file system).\n";
            names.erase("Statistic.in");
        }
        // Two opens in a run, then two in the next: each tells once.
        for (const std::string& expected : {told, next.empty() ? told : next}) {
            const std::string opened = Told(std::nullopt, [&] {
                SetFileCallCheck(RemovalsRefused);
                RecoverRollbacks(String(in));
                RecoverRollbacks(String(in));
            });
            EXPECT_EQ(opened, expected) << runs[run];
        }
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(in)), String()) << runs[run];
        SetFileNotice(nullptr);
        std::string finished;
        for (const String& sentence : Notices) finished += sentence.ToUtf8() + "\n";
        EXPECT_EQ(finished, after) << runs[run];
        const bool isNew = run == ModelLetGo || run == StudyLettingGoAside || run == StudyLettingGoRollbacks;
        if (fs::exists(in)) {
            EXPECT_TRUE(ReadAllBytes(in) == (isNew ? newIn : previousIn)) << runs[run];
        }
        if (!model) {
            EXPECT_TRUE(ReadAllBytes(out) == (isNew ? newOut : previousOut)) << runs[run];
        }
        EXPECT_EQ(NamesIn(dir.Path()), names) << runs[run];
    }
}

// A save in place of a colleague's model (hers, 0664, in a group folder) killed part-way, then the
// first bytes of its rollback file lost: its first 16 bytes read as zeros, or its first block of
// 4 096 bytes, which held its whole header. The rollback file, the user's by its name, owner and
// permissions, alone holds her previous model: an open of another model of the folder names it,
// once in a program's run, and each open of the model names it; both are left as they are.
TEST(RecoveryNotices, ARollbackFileWhoseFirstBlockIsLostIsNamed)
{
    for (const size_t lost : {16u, 4096u}) {
        TempFolder dir, data;
        ::chmod(dir.Path().c_str(), 0755);
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string shared = dir.Folder("shared"), model = shared + "/m.dam", other = shared + "/other.dam";
        WriteAllBytes(model, TaggedBytes("previous", 6000));
        WriteAllBytes(other, TaggedBytes("other", 500));
        GiveToVictim({data.Path()});
        if (Victim()) {
            for (const std::string& name : {shared, model, other}) ASSERT_EQ(::chown(name.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
            ::chmod(shared.c_str(), 02775);
            ::chmod(model.c_str(), 0664);
            ::chmod(other.c_str(), 0664);
        }
        KillSaveInPlace(model, TaggedBytes("new", 4000), Victim());
        const std::string rollback = shared + "/" + RollbackFor(model);
        std::string bytes = ReadAllBytes(rollback);
        ASSERT_GT(bytes.size(), lost) << lost;
        bytes.replace(0, lost, lost, '\0');
        WriteAllBytes(rollback, bytes);
        const std::string left = ReadAllBytes(model);
        EXPECT_EQ(Told(Victim(), [&] {
                      RecoverRollbacks(String(other));
                      RecoverRollbacks(String(other));
                  }),
                  "The files of " + shared + " may be damaged: a save of one of them did not finish, and the copy of its previous content in " + rollback +
                      " is damaged.\n")
            << lost;
        const std::string damaged = "The file " + model + " may be damaged: a save of it did not finish, and the copy of its previous content in " +
                                    rollback + " is damaged.\n";
        EXPECT_EQ(Told(Victim(), [&] {
                      RecoverRollbacks(String(model));
                      RecoverRollbacks(String(model));
                  }),
                  damaged + damaged)
            << lost;
        EXPECT_TRUE(ReadAllBytes(model) == left) << lost;
        EXPECT_TRUE(ReadAllBytes(rollback) == bytes) << lost;
    }
}

// A model written in place by a save killed part-way, then opened where one of the calls the open
// makes of its rollback file or of the model fails with an input/output error: the rollback file's
// open, the read of its header or of its content, its lock, the model's open or lock. The open
// names what it could not read, with the system's reason, and leaves the model and its rollback
// file as they are; the next open, which can read them, puts the model back. An open of another
// model of the folder that cannot open the rollback file names it too.
TEST(RecoveryNotices, ARecordThatCannotBeReadIsNamedWithTheReason)
{
    const struct {
        const char* Name;
        const char* Call;
        int Nth;
        bool OfTheModel, FromAnother = false;
    } cases[] = {
        {"the rollback file's open", "open", 0, false},
        {"the read of its header", "read", 0, false},
        {"the read of its content", "read", 1, false},
        {"its lock", "flock", 1, false},
        {"the model's open", "open", 1, true},
        {"the model's lock", "flock", 0, true},
        {"the rollback file's open, from another model", "open", 0, false, true},
    };
    for (const auto& c : cases) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string model = dir.Make("m.dam", TaggedBytes("previous", 3000)), other = dir.Make("other.dam", "other");
        ::link(model.c_str(), (dir / "m second.dam").c_str());
        KillSaveInPlace(model, TaggedBytes("new", 2000));
        const std::string rollback = dir / RollbackFor(model), left = ReadAllBytes(model), kept = ReadAllBytes(rollback);
        static const char* call;
        static int calls, at;
        call = c.Call;
        calls = 0;
        at = c.Nth;
        const std::string told = Told(std::nullopt, [&] {
            SetFileCallCheck([](const char* name, size_t*) { return std::strcmp(name, call) == 0 && calls++ == at ? EIO : 0; });
            RecoverRollbacks(String(c.FromAnother ? other : model));
        });
        const std::string unread = c.FromAnother ? "The files of " + dir.Path() + " may be damaged: a save of one of them did not finish, and the copy of "
                                                   "its previous content in " + rollback
                                   : "The file " + model + " may be damaged: a save of it did not finish, and " +
                                         (c.OfTheModel ? std::string("it") : "the copy of its previous content in " + rollback);
        EXPECT_EQ(told, unread + " could not be read (Input/output error).\n") << c.Name;
        EXPECT_TRUE(ReadAllBytes(model) == left) << c.Name;
        EXPECT_TRUE(ReadAllBytes(rollback) == kept) << c.Name;
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(model)), String()) << c.Name;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(model) + " was put back as it was before a save that did not finish."}) << c.Name;
        EXPECT_EQ(ReadAllBytes(model), TaggedBytes("previous", 3000)) << c.Name;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"m.dam", "m second.dam", "other.dam"})) << c.Name;
    }
}

// A model with two names written in place by a save killed part-way, then held by another program
// (its lock): an open with each look at a name failing in turn (an input/output error) never goes on
// unchecked: it waits for the model and says who holds it, or names what it could not look at, and
// leaves the model and its rollback file as they are.
TEST(RecoveryNotices, AnOpenOfAModelAnotherProgramHoldsNeverGoesOnUnchecked)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string model = dir.Make("m.dam", TaggedBytes("previous", 3000)), rollback = dir / RollbackFor(model);
    ::link(model.c_str(), (dir / "m second.dam").c_str());
    KillSaveInPlace(model, TaggedBytes("new", 2000));
    const std::string left = ReadAllBytes(model), kept = ReadAllBytes(rollback);
    const HeldByAnother holder(model, true);
    ASSERT_TRUE(holder.Held());
    for (int nth = 0;; ++nth) {
        static int calls, at;
        calls = 0;
        at = nth;
        int ended = 0;
        const std::string told = Told(std::nullopt, [&] {
            SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "lstat") == 0 && calls++ == at ? EIO : 0; });
            const String refusal = RecoverRollbacks(String(model));
            ::_exit(calls <= at ? 3 : refusal.IsEmpty() ? 0 : 4);   // 3: no look numbered `at`; 4: it waited in vain
        }, ended);
        EXPECT_TRUE(ReadAllBytes(model) == left) << nth;
        EXPECT_TRUE(ReadAllBytes(rollback) == kept) << nth;
        if (ended == 3 || ended == 4) break;
        EXPECT_EQ(ended, 0) << nth;
        EXPECT_NE(told.find(" could not be read (Input/output error)."), std::string::npos) << nth << ": " << told;
        if (HasFailure()) break;
    }
}

// A model written in place (two names) by a save killed part-way, then renamed (its second name
// removed), and a new model made at its first name, which is opened with each listing of a folder
// the open makes (its start, or the reading of its entries) failing in turn with an input/output
// error. An open that cannot list the folder where the model may lie under another name never
// takes it for gone: it names the folder it could not list, and puts the renamed model back where
// a later listing finds it; it makes no plain copy and keeps the rollback file until the model is
// put back. The open after it puts the model back, and nothing of the save is left.
TEST(RecoveryNotices, AModelRenamedSinceIsNeverTakenForGoneWhereTheFolderCannotBeListed)
{
    for (const char* failing : {"opendir", "readdir"}) {
        for (int nth = 0;; ++nth) {
            const std::string trace = std::string(failing) + " " + std::to_string(nth);
            TempFolder dir, data;
            const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
            const std::string model = dir.Make("m.dam", TaggedBytes("previous", 3000)), renamed = dir / "m renamed.dam";
            const std::string rollback = dir / RollbackFor(model);
            ::link(model.c_str(), (dir / "m second.dam").c_str());
            KillSaveInPlace(model, TaggedBytes("new", 2000));
            ::rename(model.c_str(), renamed.c_str());
            ::unlink((dir / "m second.dam").c_str());
            WriteAllBytes(model, "a new model");
            const std::string left = ReadAllBytes(renamed), kept = ReadAllBytes(rollback);
            const std::set<std::string> names = NamesIn(dir.Path());
            static const char* call;
            static int calls, at;
            call = failing;
            calls = 0;
            at = nth;
            const std::string putBack = "The file " + renamed + " was put back as it was before a save that did not finish.\n";
            const std::string unlisted = " could not be checked for a save that did not finish: " + dir.Path() + " could not be read (Input/output error).\n";
            int ended = 0;
            const std::string said = Told(std::nullopt, [&] {
                SetFileCallCheck([](const char* name, size_t*) { return std::strcmp(name, call) == 0 && calls++ == at ? EIO : 0; });
                RecoverRollbacks(String(model));
                ::_exit(calls > at ? 0 : 3);   // 3: it made no call numbered `at`
            }, ended);
            ASSERT_TRUE(ended == 0 || ended == 3) << trace;
            const bool last = ended == 3;
            EXPECT_TRUE(said == putBack || said == "The files of " + dir.Path() + unlisted + putBack || said == "The file " + model + unlisted)
                << trace << ": " << said;
            EXPECT_EQ(ReadAllBytes(model), "a new model") << trace;
            if (!said.ends_with(putBack)) {
                EXPECT_EQ(NamesIn(dir.Path()), names) << trace;
                EXPECT_TRUE(ReadAllBytes(renamed) == left) << trace;
                EXPECT_TRUE(ReadAllBytes(rollback) == kept) << trace;
                EXPECT_EQ(Told(std::nullopt, [&] { RecoverRollbacks(String(model)); }), putBack) << trace;
            }
            EXPECT_TRUE(ReadAllBytes(renamed) == TaggedBytes("previous", 3000)) << trace;
            EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"m.dam", "m renamed.dam"})) << trace;
            if (last || HasFailure()) break;
        }
    }
}
