// Every system call of a save failed in turn, and the process killed or sent a signal before
// each: a model replaced, a model written in place (two names; a colleague's, saved by an ordinary
// user), a study's set and a workbook through its staged file each leave the previous content or
// the new one, whole, the previous one wherever the save said it failed, and nothing beside once
// a file of them is opened again (after a signal, at once).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/tests/RollbackTestSupport.h"

namespace savefaults {

namespace fs = std::filesystem;

// What goes wrong at the call numbered Point (from 1) of a save: the call fails with the error the
// system gives it on a full or failing disk, a write writes half its bytes (and the next call
// fails, or not), the process is killed before the call, or is sent SIGTERM once (as a user ends
// it) or twice (as an impatient user does).
enum class TFault { None, Fail, Short, ShortThenFail, Kill, Signal, TwoSignals };

struct TPlan {
    int Point = 0;
    TFault Fault = TFault::None;
};

TPlan Plan;
int Calls = 0;
std::string CallNames;   // the calls of a save without faults, one letter each: 'w' a write, 'l' one that changes nothing on disk

int ErrorOf(const char* call)
{
    const std::string c = call;
    if (c == "write" || c == "fallocate") return ENOSPC;
    if (c == "rename" || c == "link" || c == "fchmod" || c == "fchown") return EPERM;
    if (c == "open") return EACCES;
    if (c == "fsetxattr") return ENOTSUP;
    return EIO;
}

int CheckCall(const char* call, size_t* bytes)
{
    ++Calls;
    if (Plan.Fault == TFault::None) CallNames += std::strcmp(call, "write") == 0 ? 'w' : ChangesTheDisk(call) ? '.' : 'l';
    if (Plan.Fault == TFault::ShortThenFail && Calls == Plan.Point + 1) return ErrorOf(call);
    if (Calls != Plan.Point) return 0;
    switch (Plan.Fault) {
    case TFault::Fail: return ErrorOf(call);
    case TFault::Short:
    case TFault::ShortThenFail:
        if (bytes && *bytes > 1) *bytes /= 2;
        return 0;
    case TFault::Kill: ::kill(::getpid(), SIGKILL); for (;;) ::pause();
    case TFault::TwoSignals: ::raise(SIGTERM); [[fallthrough]];
    case TFault::Signal: ::raise(SIGTERM); break;
    case TFault::None: break;
    }
    return 0;
}

// The outcome of a save run in a child process.
constexpr int Saved = 0, Refused = 1, Damaged = 2, NotRun = 3;

// A save of files whose previous and new contents are known, in a folder made anew for each run.
struct TScenario {
    const char* Name;
    bool AsBen;                                     // run by the ordinary user Ben
    std::function<void(const TempFolder&)> Setup;   // the previous files
    std::vector<std::string> Places;                // the files written, relative to the folder
    std::vector<std::string> Previous, New;         // their contents; "" for no file
    std::set<std::string> Folders;                  // the folders of the tree; no other name but the places
    std::function<int(const TempFolder&)> Save;     // Saved, Refused or Damaged
    std::set<std::string> OtherNames = {};          // other names of the places
    std::map<std::string, std::string> Links = {};  // places that are symbolic links, and the files they lead to
};

// The names below the folder, relative to it, the folders among them but for an empty folder of
// rollback files in the user's data folder ("data/dorvane"), made by a save that wanted it.
std::set<std::string> NamesBelow(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    std::error_code none;
    if (fs::is_empty(folder + "/data/dorvane", none)) names.erase("data/dorvane");
    return names;
}

// body() in a child process, as Ben of the group Dams where asked: its exit status, 128 and the
// signal that ended it, or NotRun.
int InChild(bool asBen, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t dams = TTestUsers::Dams;
        if (asBen && (::setgroups(1, &dams) != 0 || ::setgid(TTestUsers::BenGroup) != 0 || ::setuid(TTestUsers::Ben) != 0))
            ::_exit(NotRun);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return NotRun;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : NotRun;
}

// Which content each place holds: 'p' the previous, 'n' the new, '?' neither.
std::string Contents(const TempFolder& dir, const TScenario& s)
{
    std::string found;
    for (size_t i = 0; i < s.Places.size(); ++i) {
        const std::string place = dir / s.Places[i];
        const std::string bytes = fs::exists(place) ? ReadAllBytes(place) : std::string();
        const bool exists = fs::exists(place);
        const bool previous = exists ? bytes == s.Previous[i] && !s.Previous[i].empty() : s.Previous[i].empty();
        const bool made = exists ? bytes == s.New[i] : s.New[i].empty();
        found += previous ? 'p' : made ? 'n' : '?';
    }
    return found;
}

// Runs the scenario with each fault at each point of its save; EXPECTs what every run leaves.
void RunEveryFault(const TScenario& s)
{
    size_t points = 0;
    auto run = [&](const TPlan& plan, std::string& calls) {
        TempFolder dir;
        ::chmod(dir.Path().c_str(), 0755);
        s.Setup(dir);
        int counted[2];
        EXPECT_EQ(::pipe(counted), 0);
        const int outcome = InChild(s.AsBen, [&] {
            ::close(counted[0]);
            Plan = plan;
            Calls = 0;
            CallNames.clear();
            RemoveReplacementsOnSignals();
            SetFileCallCheck(CheckCall);
            const int saved = s.Save(dir);
            SetFileCallCheck(nullptr);
            if (plan.Fault == TFault::None) (void)!::write(counted[1], CallNames.data(), CallNames.size());
            return saved;
        });
        ::close(counted[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(counted[0], buffer, sizeof buffer)) > 0;) calls.append(buffer, size_t(n));
        ::close(counted[0]);

        const std::string trace = std::string(s.Name) + ", call " + std::to_string(plan.Point) + " of " +
                                  std::to_string(points) + ", fault " + std::to_string(int(plan.Fault)) +
                                  ", outcome " + std::to_string(outcome);
        const std::string previous(s.Places.size(), 'p'), made(s.Places.size(), 'n');
        // The names the folder holds with these contents of the places.
        auto namesWith = [&](const std::string& contents) {
            std::set<std::string> names = s.Folders;
            for (size_t i = 0; i < s.Places.size(); ++i)
                if (!(contents[i] == 'p' ? s.Previous[i] : s.New[i]).empty()) names.insert(s.Places[i]);
            for (const std::string& other : s.OtherNames) names.insert(other);
            return names;
        };
        const std::string before = Contents(dir, s);
        if (outcome == Saved) {
            EXPECT_EQ(before, made) << trace;
        }
        if (outcome == Refused) {
            EXPECT_EQ(before, previous) << trace;
        }
        const bool signalled = plan.Fault == TFault::Signal || plan.Fault == TFault::TwoSignals;
        EXPECT_TRUE(outcome == Saved || outcome == Refused || outcome == 128 + SIGKILL || (signalled && outcome == 128 + SIGTERM))
            << trace;
        if (plan.Fault == TFault::Kill) {
            EXPECT_EQ(outcome, 128 + SIGKILL) << trace;
        }
        // A signal ends the save once its files have their places, or before any is touched.
        if (plan.Fault == TFault::Signal) {
            EXPECT_EQ(outcome, 128 + SIGTERM) << trace;
            EXPECT_TRUE(before == previous || before == made) << trace << ": " << before;
            EXPECT_EQ(NamesBelow(dir.Path()), namesWith(before)) << trace;
        }
        // The next open of one file (of a set, the first: it deals with the whole set), then of a
        // staged file.
        InChild(s.AsBen, [&] {
            const EnvScope data("XDG_DATA_HOME", (dir / "data").c_str());
            const EnvScope temp("TMPDIR", (dir / "temp").c_str());
            SetFileNotice([](const String&) {});
            RecoverRollbacks(String(dir / s.Places.front()));
            TStagedFile next;
            return 0;
        });
        const std::string after = Contents(dir, s);
        EXPECT_TRUE(after == previous || after == made) << trace << ": " << after;
        if (outcome == Saved || outcome == Refused || plan.Fault == TFault::Signal) {
            EXPECT_EQ(after, before) << trace;
        }
        EXPECT_EQ(NamesBelow(dir.Path()), namesWith(after)) << trace;
        // A link at a place is replaced, never written through, and stands again where the place is as it was.
        for (size_t i = 0; i < s.Places.size(); ++i) {
            const auto link = s.Links.find(s.Places[i]);
            if (link == s.Links.end()) continue;
            EXPECT_EQ(ReadAllBytes(dir / link->second), s.Previous[i]) << trace;
            if (after[i] == 'p') {
                EXPECT_TRUE(fs::is_symlink(dir / s.Places[i])) << trace;
            }
        }
    };
    std::string calls;
    run(TPlan{}, calls);
    points = calls.size();
    ASSERT_GT(points, 0u) << s.Name;
    for (int point = 1; point <= static_cast<int>(calls.size()); ++point) {
        std::string ignored;
        run(TPlan{point, TFault::Fail}, ignored);
        // Killed or sent a signal before a call that changes nothing on disk, the save leaves what
        // it leaves before the next one.
        if (calls[size_t(point - 1)] != 'l')
            for (const TFault fault : {TFault::Kill, TFault::Signal, TFault::TwoSignals}) run(TPlan{point, fault}, ignored);
        if (calls[size_t(point - 1)] == 'w')
            for (const TFault fault : {TFault::Short, TFault::ShortThenFail}) run(TPlan{point, fault}, ignored);
    }
}

int Outcome(const TSaveFailure& failure) { return failure.Error == 0 ? Saved : failure.Kept.IsEmpty() ? Refused : Damaged; }

// The four files of a Monte-Carlo study, written as one set; the first and the last are Ana's
// where Ben runs it (written in place), the third is new; where the user runs it, the third is
// a symbolic link to a file beside.
const char* const StudyFiles[] = {"group/Statistic.in", "group/PDF_CDF.in", "group/PDF_CDF.out", "group/Statistic.out"};

TScenario StudySet(bool asBen)
{
    TScenario s{asBen ? "a study's set, two of its files a colleague's" : "a study's set", asBen, nullptr, {}, {}, {}, {}, nullptr};
    s.Places.assign(std::begin(StudyFiles), std::end(StudyFiles));
    s.Previous = {TaggedBytes("old in", 9000), TaggedBytes("old cdf", 300), "", TaggedBytes("old out", 20000)};
    s.New = {TaggedBytes("new in", 13000), TaggedBytes("new cdf", 5000), TaggedBytes("new cdf out", 100), TaggedBytes("new out", 7000)};
    s.Folders = {"group", "data", "temp"};
    if (!asBen) {
        s.Previous[2] = TaggedBytes("linked cdf out", 800);
        s.Links = {{StudyFiles[2], "group/linked.txt"}};
        s.OtherNames = {"group/linked.txt"};
    }
    s.Setup = [=](const TempFolder& dir) {
        for (const char* folder : {"group", "data", "temp"}) dir.Folder(folder);
        for (const auto& [place, linked] : s.Links) {
            WriteAllBytes(dir / linked, s.Previous[2]);
            fs::create_symlink(fs::path(linked).filename(), dir / place);
        }
        for (size_t i = 0; i < std::size(StudyFiles); ++i) {
            if (s.Previous[i].empty() || s.Links.count(StudyFiles[i])) continue;
            WriteAllBytes(dir / StudyFiles[i], s.Previous[i]);
            if (!asBen) continue;
            const bool anas = i == 0 || i == 3;
            (void)!::chown((dir / StudyFiles[i]).c_str(), anas ? TTestUsers::Ana : TTestUsers::Ben, TTestUsers::Dams);
            ::chmod((dir / StudyFiles[i]).c_str(), 0664);
        }
        if (!asBen) return;
        (void)!::chown((dir / "group").c_str(), TTestUsers::Ana, TTestUsers::Dams);
        ::chmod((dir / "group").c_str(), 0775);
        (void)!::chown((dir / "data").c_str(), TTestUsers::Ben, TTestUsers::BenGroup);
    };
    s.Save = [=](const TempFolder& dir) {
        const EnvScope data("XDG_DATA_HOME", (dir / "data").c_str());
        std::vector<std::unique_ptr<TFileReplacement>> files;
        std::vector<TFileReplacement*> set;
        for (size_t i = 0; i < std::size(StudyFiles); ++i) {
            files.push_back(std::make_unique<TFileReplacement>(String(dir / StudyFiles[i])));
            set.push_back(files.back().get());
            files.back()->Write(s.New[i]);
        }
        const int failed = CommitTogether(set);
        if (failed < 0) return Saved;
        for (TFileReplacement* file : set)
            if (!file->Failure().Kept.IsEmpty()) return Damaged;
        return Refused;
    };
    return s;
}

// A model saved by WriteWholeFile: its own, replaced; one with a second name, written in place;
// or a colleague's in the group's folder, which Ben saves in place.
TScenario Model(const char* name, bool secondName, bool colleagues)
{
    TScenario s{name, colleagues, nullptr, {"group/dam.dam"}, {TaggedBytes("previous model", 6000)}, {TaggedBytes("new model", 4500)},
                {"group", "data", "temp"}, nullptr};
    if (secondName) s.OtherNames.insert("group/second name.dam");
    if (colleagues) s.New = {TaggedBytes("new model", 9100)};
    s.Setup = [=](const TempFolder& dir) {
        for (const char* folder : {"group", "data", "temp"}) dir.Folder(folder);
        WriteAllBytes(dir / "group/dam.dam", s.Previous[0]);
        if (secondName) fs::create_hard_link(dir / "group/dam.dam", dir / "group/second name.dam");
        if (!colleagues) return;
        for (const char* folder : {"group", "group/dam.dam"})
            (void)!::chown((dir / folder).c_str(), TTestUsers::Ana, TTestUsers::Dams);
        ::chmod((dir / "group").c_str(), 0775);
        ::chmod((dir / "group/dam.dam").c_str(), 0664);
        (void)!::chown((dir / "data").c_str(), TTestUsers::Ben, TTestUsers::BenGroup);
    };
    s.Save = [=](const TempFolder& dir) {
        const EnvScope data("XDG_DATA_HOME", (dir / "data").c_str());
        return Outcome(WriteWholeFile(String(dir / "group/dam.dam"), s.New[0]));
    };
    return s;
}

// A workbook a library writes by its name to a staged file in the temp folder, then saved.
TScenario Workbook()
{
    TScenario s{"a workbook through its staged file", false, nullptr, {"group/Loads.xlsx"}, {TaggedBytes("previous book", 12000)},
                {TaggedBytes("new book", 30000)}, {"group", "data", "temp"}, nullptr};
    s.Setup = [=](const TempFolder& dir) {
        for (const char* folder : {"group", "data", "temp"}) dir.Folder(folder);
        WriteAllBytes(dir / "group/Loads.xlsx", s.Previous[0]);
    };
    s.Save = [=](const TempFolder& dir) {
        const EnvScope data("XDG_DATA_HOME", (dir / "data").c_str());
        const EnvScope temp("TMPDIR", (dir / "temp").c_str());
        TStagedFile staged;
        if (staged.Name().empty()) return Refused;
        std::FILE* library = std::fopen(staged.Name().c_str(), "wb");
        if (!library) return Refused;
        std::fwrite(s.New[0].data(), 1, s.New[0].size(), library);
        std::fclose(library);
        std::string written;
        if (ReadWholeFile(String(staged.Name()), written) != 0) return Refused;
        return Outcome(WriteWholeFile(String(dir / "group/Loads.xlsx"), written));
    };
    return s;
}

}  // namespace savefaults

TEST(SaveFaults, EverySaveLeavesThePreviousOrTheNewContentWhole)
{
    using namespace savefaults;
    // On a tmpfs where one can be mounted, whose syncs cost nothing: the runs are many.
    const SmallFileSystem disk(64 * 1024);
    std::optional<EnvScope> onDisk;
    if (!disk.Path().empty()) onDisk.emplace("TMPDIR", disk.Path().c_str());
    std::vector<TScenario> scenarios = {Model("a model replaced", false, false), Model("a model with two names", true, false),
                                        StudySet(false), Workbook()};
    if (CanActAsOtherUsers()) {
        scenarios.push_back(Model("a colleague's model", false, true));
        scenarios.push_back(StudySet(true));
    } else {
        std::cout << "a colleague's files want the superuser to act as Ben: left out\n";
    }
    for (const TScenario& s : scenarios) RunEveryFault(s);
}

// On a mount that refuses every change of permissions, a file whose new file has them already is
// replaced all the same; one whose permissions the new file cannot take is written in place.
TEST(SaveFaults, AMountThatRefusesChmodStillSavesByReplacement)
{
    TempFolder dir;
    const mode_t mask = ::umask(022);
    const std::string plain = dir.Make("plain.dam", "previous"), closed = dir.Make("closed.dam", "previous");
    ::chmod(plain.c_str(), 0644);
    ::chmod(closed.c_str(), 0600);
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "fchmod") == 0 ? EPERM : 0; });
    for (const auto& [place, replaced] : {std::pair{plain, true}, std::pair{closed, false}}) {
        struct stat before {}, after {};
        ::stat(place.c_str(), &before);
        EXPECT_EQ(WriteWholeFile(String(place), "saved").Error, 0) << place;
        ::stat(place.c_str(), &after);
        EXPECT_EQ(ReadAllBytes(place), "saved") << place;
        EXPECT_EQ(after.st_ino != before.st_ino, replaced) << place;
        EXPECT_EQ(after.st_mode, before.st_mode) << place;
    }
    SetFileCallCheck(nullptr);
    ::umask(mask);
    EXPECT_EQ(savefaults::NamesBelow(dir.Path()), (std::set<std::string>{"plain.dam", "closed.dam"}));
}

// A file written in place whose end cannot be cut, nor its previous bytes put back, nor a plain
// copy of them written (the disk failing from then on): the save says the file may be damaged and
// names the rollback file, which keeps the previous bytes; the next open puts them back and says so.
TEST(SaveFaults, APreviousContentThatCannotBePutBackIsKeptAndNamed)
{
    TempFolder dir;
    const EnvScope data("XDG_DATA_HOME", dir.Folder("data").c_str());
    const std::string place = dir.Make("group/dam.dam", TaggedBytes("previous", 9000));
    std::filesystem::create_hard_link(place, dir / "group/second name.dam");
    TSaveFailure failure;
    {
        const DiskFailingFrom failing("ftruncate");
        failure = WriteWholeFile(String(place), TaggedBytes("new", 5000));
    }
    EXPECT_EQ(failure.Error, EIO);
    ASSERT_FALSE(failure.Kept.IsEmpty());
    EXPECT_EQ(KeptFileText(failure), "The file may be damaged: its previous content is kept in " + failure.Kept + ".");
    EXPECT_EQ(KeptFileText(TSaveFailure()), "The file is as it was.");
    EXPECT_NE(ReadAllBytes(place), TaggedBytes("previous", 9000));
    EXPECT_TRUE(ReadAllBytes(failure.Kept.ToUtf8()).starts_with("Dorvane rollback 4\n"));

    static std::vector<String> notices;
    notices.clear();
    SetFileNotice([](const String& sentence) { notices.push_back(sentence); });
    RecoverRollbacks(String(place));
    SetFileNotice(nullptr);
    EXPECT_EQ(notices, std::vector<String>{"The file " + String(place) + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(ReadAllBytes(dir / "group/second name.dam"), TaggedBytes("previous", 9000));
    EXPECT_EQ(savefaults::NamesBelow(dir / "group"), (std::set<std::string>{"dam.dam", "second name.dam"}));

    const DiskFailingFrom failing("ftruncate");
    try {
        SaveBytesToFile(String(place), "new");
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().ToUtf8().starts_with("Cannot create file \"" + place +
                                                     "\". Input/output error. The file may be damaged: its previous "
                                                     "content is kept in " + dir.Path() + "/group/.dorvane-rollback-"))
            << e.Message().ToUtf8();
    }
}

namespace savefaults {

// A disk that fills as a set writes its file number FullAt in place, once its set file is made
// (the room taken, the write fails all the same, as on a nearly full ext4 disk), and stays full:
// every write and every taking of room fails from then on.
struct TFillingDisk {
    static inline int FullAt = 0, Cuts = 0;
    static inline std::string SetFile;
    static inline bool Full = false;
    static int Check(const char* call, size_t*)
    {
        const std::string c = call;
        Cuts += c == "ftruncate";   // each file written in place is cut at its end
        Full = Full || (c == "write" && Cuts == FullAt - 1 && fs::exists(SetFile));
        return Full && (c == "write" || c == "fallocate") ? ENOSPC : 0;
    }
};

}  // namespace savefaults

// A study written in place over a previous one (four files, each with a second name) on a disk
// that fills as it writes its first, second, third or fourth file, so that the files written
// before cannot be put back: the save says that those hold their new content and the others are
// as they were; its set stays, and the next open of any of the files, the disk with room again,
// puts each back as it was and says so; nothing of the save is left.
TEST(SaveFaults, AStudyOnADiskThatFillsIsPutBackWholeByTheNextOpen)
{
    using savefaults::TFillingDisk;
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
    for (int full = 1; full <= 4; ++full) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        std::vector<std::string> previous, made;
        std::vector<std::unique_ptr<TFileReplacement>> files;
        for (const char* name : names) {
            previous.push_back(TaggedBytes(std::string("old ") + name, 6000));
            made.push_back(TaggedBytes(std::string("new ") + name, 4000));
            WriteAllBytes(dir / name, previous.back());
            ::link((dir / name).c_str(), (dir / (std::string(name) + " 2")).c_str());
            files.push_back(std::make_unique<TFileReplacement>(String(dir / name), TLinkRule::Keep));
            files.back()->Write(made.back());
        }
        TFillingDisk::FullAt = full;
        TFillingDisk::Cuts = 0;
        TFillingDisk::Full = false;
        TFillingDisk::SetFile = dir / (".dorvane-set-" + std::to_string(::geteuid()));
        SetFileCallCheck(TFillingDisk::Check);
        EXPECT_EQ(CommitTogether({files[0].get(), files[1].get(), files[2].get(), files[3].get()}), full - 1);
        SetFileCallCheck(nullptr);
        std::vector<String> putBack;
        for (size_t i = 0; i < files.size(); ++i) {
            const bool written = static_cast<int>(i) < full - 1;
            EXPECT_EQ(ReadAllBytes(dir / names[i]), written ? made[i] : previous[i]) << full << ", " << i;
            const std::string told = KeptFileText(files[i]->Failure()).ToUtf8();
            EXPECT_TRUE(told.starts_with(written ? "The file holds its new content; its previous content is kept in " : "The file is as it was."))
                << full << ", " << i << ": " << told;
            if (written) putBack.push_back("The file " + String(dir / names[i]) + " was put back as it was before a save that did not finish.");
        }
        files.clear();
        static std::vector<String> notices;
        notices.clear();
        SetFileNotice([](const String& sentence) { notices.push_back(sentence); });
        EXPECT_EQ(RecoverRollbacks(String(dir / names[3])), String()) << full;
        SetFileNotice(nullptr);
        EXPECT_EQ(notices, putBack) << full;
        std::set<std::string> left;
        for (size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(ReadAllBytes(dir / names[i]), previous[i]) << full << ", " << i;
            left.insert({names[i], std::string(names[i]) + " 2"});
        }
        EXPECT_EQ(savefaults::NamesBelow(dir.Path()), left) << full;
    }
}

namespace savefaults {

// A set whose next file fails to take its name (an input/output error) once the file `Placed` has
// its own, then the look at a name numbered Nth (from 0) after that failing with an input/output
// error too.
struct TFailingAfterAPlace {
    static inline std::string Placed;
    static inline int Nth = 0, Seen = 0;
    static inline bool Failed = false;
    static int Check(const char* call, size_t*)
    {
        if (!Failed && std::strcmp(call, "rename") == 0 && fs::exists(Placed)) {
            Failed = true;
            return EIO;
        }
        return Failed && std::strcmp(call, "lstat") == 0 && Seen++ == Nth ? EIO : 0;
    }
};

}  // namespace savefaults

// A study of three new files whose save fails once "Statistic.in" has its name ("PDF_CDF.in" cannot
// take its own), each look at a name after that failing in turn as the save puts its places back. A
// file the save could not tell gone may hold its new content: its failure says so, and the set
// file stays for the next open. After that open no file of the study stands, and nothing of the
// save is left.
TEST(SaveFaults, ASetOfNewFilesThatFailedLeavesNoneOfThemOnceOpenedAgain)
{
    using savefaults::TFailingAfterAPlace;
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "Statistic.out"};
    SetFileNotice([](const String&) {});
    for (int nth = 0;; ++nth) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        std::vector<std::unique_ptr<TFileReplacement>> files;
        std::vector<TFileReplacement*> set;
        for (const char* name : names) {
            set.push_back(files.emplace_back(std::make_unique<TFileReplacement>(String(dir / name))).get());
            set.back()->Write(std::string("new ") + name);
        }
        TFailingAfterAPlace::Placed = dir / names[0];
        TFailingAfterAPlace::Nth = nth;
        TFailingAfterAPlace::Seen = 0;
        TFailingAfterAPlace::Failed = false;
        SetFileCallCheck(TFailingAfterAPlace::Check);
        EXPECT_EQ(CommitTogether(set), 1) << nth;
        SetFileCallCheck(nullptr);
        EXPECT_EQ(set[1]->Error(), EIO) << nth;
        for (size_t i = 0; i < files.size(); ++i) {
            if (fs::exists(dir / names[i])) {
                EXPECT_TRUE(set[i]->Failure().HoldsNew) << nth << ", " << names[i];
                EXPECT_TRUE(fs::exists(rollback::SetFileIn(dir.Path()))) << nth << ", " << names[i];
            }
        }
        files.clear();
        EXPECT_EQ(RecoverRollbacks(String(dir / names[2])), String()) << nth;
        EXPECT_EQ(savefaults::NamesBelow(dir.Path()), std::set<std::string>()) << nth;
        EXPECT_EQ(savefaults::NamesBelow(data.Path()), std::set<std::string>()) << nth;
        if (TFailingAfterAPlace::Seen <= nth || HasFailure()) break;
    }
    SetFileNotice(nullptr);
}

namespace savefaults {

// A write in place that stops after `Stop` of its new bytes, the disk failing then, and whose
// putting back fails too; every other call runs.
struct TStoppingWrite {
    static inline long Stop = 0, Back = 0;   // the putting back stops after Back bytes
    static inline int Phase = 0;   // 0 until the room is taken, 1 writing, 2 putting back, 3 after
    static int Check(const char* call, size_t* bytes)
    {
        const std::string c = call;
        if (Phase == 0 && c == "fallocate") Phase = 1;
        else if ((Phase == 1 && c == "write" && Stop > 0) || (Phase == 2 && c == "write" && Back > 0)) {
            long& left = Phase == 1 ? Stop : Back;
            *bytes = std::min<size_t>(*bytes, size_t(left));
            left -= long(*bytes);
        } else if ((Phase == 1 && (c == "write" || c == "ftruncate" || c == "fsync")) || (Phase == 2 && (c == "write" || c == "ftruncate"))) {
            ++Phase;
            return EIO;
        }
        return 0;
    }
};

}  // namespace savefaults

// A write in place that stops at any byte of its new bytes, and whose previous bytes cannot be
// put back: the save names a plain file beside the model that holds them (none where it stopped
// before its first byte), and the next open puts them back, whichever byte the write stopped at,
// shorter or longer than the model was.
TEST(SaveFaults, AWriteStoppedAtAnyByteIsPutBackByTheNextOpen)
{
    using savefaults::TStoppingWrite;
    const SmallFileSystem disk(4096);
    const TempFolder folder;
    const std::string at = disk.Path().empty() ? folder.Path() : disk.Path();
    const EnvScope data("XDG_DATA_HOME", (at + "/data").c_str());
    const std::string place = at + "/dam.dam", kept = at + "/dam.previous.dam";
    SetFileNotice([](const String&) {});
    for (const auto& [previousSize, newSize] : {std::pair{700, 500}, std::pair{300, 600}}) {
        const std::string previous = TaggedBytes("previous", size_t(previousSize)), made = TaggedBytes("new", size_t(newSize));
        for (long stop = 0; stop < newSize; ++stop) {
            const std::string trace = std::to_string(previousSize) + " to " + std::to_string(newSize) + ", stopped at " + std::to_string(stop);
            WriteAllBytes(place, previous);
            ::link(place.c_str(), (at + "/second name.dam").c_str());   // written in place
            TStoppingWrite::Stop = stop;
            TStoppingWrite::Back = 0;
            TStoppingWrite::Phase = 0;
            SetFileCallCheck(TStoppingWrite::Check);
            const TSaveFailure failure = WriteWholeFile(String(place), made);
            SetFileCallCheck(nullptr);
            EXPECT_EQ(failure.Error, EIO) << trace;
            // A write stopped before its first byte left the model as it was: nothing to keep.
            const bool touched = stop > 0;
            EXPECT_EQ(failure.Kept, touched ? String(kept) : String()) << trace;
            EXPECT_EQ(std::filesystem::exists(kept) ? ReadAllBytes(kept) : "no copy", touched ? previous : "no copy") << trace;
            EXPECT_EQ(ReadAllBytes(place), made.substr(0, size_t(stop)) + previous.substr(std::min(previous.size(), size_t(stop)))) << trace;
            EXPECT_EQ(RecoverRollbacks(String(place)), String()) << trace;
            EXPECT_EQ(ReadAllBytes(place), previous) << trace;
            EXPECT_EQ(savefaults::NamesBelow(at).count("second name.dam"), 1u) << trace;
            ::unlink(kept.c_str());
            ::unlink((at + "/second name.dam").c_str());
        }
    }
    SetFileNotice(nullptr);
    EXPECT_EQ(savefaults::NamesBelow(at), (std::set<std::string>{"dam.dam"}));
}

// The same, the putting back of the previous bytes stopping too, before its first byte, within
// the new bytes, within the previous bytes after them, or with every byte written but the end not
// cut: the next open finishes the putting back.
TEST(SaveFaults, APuttingBackStoppedAtAnyByteIsFinishedByTheNextOpen)
{
    using savefaults::TStoppingWrite;
    const TempFolder at;
    const EnvScope data("XDG_DATA_HOME", (at.Path() + "/data").c_str());
    const std::string place = at.Path() + "/dam.dam";
    SetFileNotice([](const String&) {});
    for (const auto& [previousSize, newSize] : {std::pair{700, 500}, std::pair{300, 600}}) {
        const std::string previous = TaggedBytes("previous", size_t(previousSize)), made = TaggedBytes("new", size_t(newSize));
        // what the write left: 400 new bytes, the previous ones after them
        const std::string left = made.substr(0, 400) + previous.substr(std::min(previous.size(), size_t(400)));
        for (const long back : {0l, 100l, 250l, 450l, long(previousSize)}) {
            const std::string trace = std::to_string(previousSize) + " to " + std::to_string(newSize) + ", put back up to " + std::to_string(back);
            WriteAllBytes(place, previous);
            ::link(place.c_str(), (at.Path() + "/second name.dam").c_str());   // written in place
            TStoppingWrite::Stop = 400;
            TStoppingWrite::Back = back;
            TStoppingWrite::Phase = 0;
            SetFileCallCheck(TStoppingWrite::Check);
            WriteWholeFile(String(place), made);
            SetFileCallCheck(nullptr);
            const size_t written = std::min(previous.size(), size_t(back));
            ASSERT_EQ(ReadAllBytes(place), previous.substr(0, written) + left.substr(written)) << trace;
            EXPECT_EQ(RecoverRollbacks(String(place)), String()) << trace;
            EXPECT_EQ(ReadAllBytes(place), previous) << trace;
            EXPECT_EQ(savefaults::NamesBelow(at.Path()), (std::set<std::string>{"dam.dam", "dam.previous.dam", "second name.dam"})) << trace;
            ::unlink((at.Path() + "/dam.previous.dam").c_str());
            ::unlink((at.Path() + "/second name.dam").c_str());
        }
    }
    SetFileNotice(nullptr);
}

// A staged file that is named (the temp folder has no unnamed files) is removed when a signal ends
// the process; one left by a killed process is removed by the next staged file's sweep, which
// leaves what is no regular file of the user's own: another user's file, a pipe, a link.
TEST(SaveFaults, AStagedFileIsRemovedOnASignalAndLeftOnesByTheSweep)
{
    TempFolder dir;
    const std::string temp = dir.Folder("temp");
    const EnvScope tempFolder("TMPDIR", temp.c_str());
    auto namedStagedFile = [] {
        static bool unnamedRefused = false;
        unnamedRefused = false;
        SetFileCallCheck([](const char* call, size_t*) {
            return std::strcmp(call, "open") == 0 && !std::exchange(unnamedRefused, true) ? EOPNOTSUPP : 0;
        });
    };
    for (const int signal : {SIGTERM, SIGKILL}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGTERM, SIG_DFL);
            RemoveReplacementsOnSignals();
            namedStagedFile();
            TStagedFile staged;
            if (staged.Name().find("/temp/dorvane-") == std::string::npos) ::_exit(1);
            ::raise(signal);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(savefaults::NamesBelow(temp).size(), signal == SIGKILL ? 1u : 0u) << signal;
    }
    const std::string outside = dir.Make("outside.txt", "kept");
    std::set<std::string> kept = {"dorvane-pipe01", "dorvane-link01"};
    ASSERT_EQ(::mkfifo((dir / "temp/dorvane-pipe01").c_str(), 0600), 0);
    std::filesystem::create_symlink(outside, dir / "temp/dorvane-link01");
    if (CanActAsOtherUsers()) {
        WriteAllBytes(dir / "temp/dorvane-anas01", "Ana's");
        ASSERT_EQ(::chown((dir / "temp/dorvane-anas01").c_str(), TTestUsers::Ana, TTestUsers::AnaGroup), 0);
        kept.insert("dorvane-anas01");
    }
    {
        TStagedFile next;
        EXPECT_EQ(savefaults::NamesBelow(temp), kept);
    }
    EXPECT_EQ(ReadAllBytes(outside), "kept");
}

namespace savefaults {

// The check fails the call numbered Nth (from 0) of those named Call with Error, once.
struct TFailNth {
    static inline const char* Call = nullptr;
    static inline int Nth = 0, Error = 0, Seen = 0;
    static int Check(const char* call, size_t*) { return std::strcmp(call, Call) == 0 && Seen++ == Nth ? Error : 0; }
};

}  // namespace savefaults

// A study written in place (two files, each with a second name) in the user's own folder, each of
// its looks failing in turn where memory runs out or the user may not (a status, an identity, a
// fresh status, a check of access): a save that fails gives that call's own reason, never another
// (a look on the way to the copy of a file's previous content, as that copy's refusal beside it);
// each file holds its previous content or, where the save went on, its new one.
TEST(SaveFaults, ALookThatFailsGivesItsOwnReason)
{
    using savefaults::TFailNth;
    for (const char* call : {"fstat", "lstat", "statx", "stat", "access"}) {
        for (const int error : {ENOMEM, EACCES}) {
            for (int nth = 0;; ++nth) {
                const std::string trace = std::string(call) + " " + std::to_string(nth) + " " + std::strerror(error);
                TempFolder dir;
                const EnvScope data("XDG_DATA_HOME", dir.Folder("data").c_str());
                std::vector<std::unique_ptr<TFileReplacement>> files;
                std::vector<TFileReplacement*> set;
                for (const char* name : {"Statistic.in", "Statistic.out"}) {
                    const std::string place = dir.Make(std::string("study/") + name, std::string("previous ") + name);
                    fs::create_hard_link(place, place + " again");
                    set.push_back(files.emplace_back(std::make_unique<TFileReplacement>(String(place), TLinkRule::Keep)).get());
                    set.back()->Write(std::string("new ") + name);
                }
                TFailNth::Call = call;
                TFailNth::Nth = nth;
                TFailNth::Error = error;
                TFailNth::Seen = 0;
                SetFileCallCheck(TFailNth::Check);
                const int failed = CommitTogether(set);
                SetFileCallCheck(nullptr);
                const String besideRefused = "copy of its previous content" + String(error == EACCES ? "" : " could be made") + " (folder " +
                                             String(dir.Path()) + "/study: " + SystemErrorText(error) + ")";
                if (failed >= 0)
                    EXPECT_TRUE(set[failed]->Failure().Reason == SystemErrorText(error) ||
                                set[failed]->Failure().Reason == (error == EACCES ? "no room for a " : "no ") + besideRefused)
                        << trace << ": " << set[failed]->Failure().Reason;
                for (const char* name : {"Statistic.in", "Statistic.out"}) {
                    const std::string held = ReadAllBytes(dir / (std::string("study/") + name));
                    EXPECT_TRUE(held == std::string(failed >= 0 ? "previous " : "new ") + name) << trace << ": " << held;
                }
                if (TFailNth::Seen <= nth) break;
            }
        }
    }
}

// A model of permissions 0640 saved by WriteWholeFile with each look at a name the save makes
// (a status, an identity) failing in turn with an input/output error: a model with two names,
// written in place, and one opened through a symbolic link to it, replaced. A look that fails is
// never taken for nothing being there, nor for no link: each save fails with that error, the model
// as it was, or the model holds the new bytes by every name, with its permissions, and the link
// stays a link. Nothing of the save is left beside.
TEST(SaveFaults, ALookAtThePlaceThatFailsNeverTakesItForAnEmptyOne)
{
    using savefaults::TFailNth;
    SetFileNotice([](const String&) {});
    for (const bool linked : {false, true}) {
        for (const char* call : {"lstat", "statx"}) {
            for (int nth = 0;; ++nth) {
                const std::string trace = std::string(linked ? "through a link, " : "two names, ") + call + " " + std::to_string(nth);
                TempFolder dir, data;
                const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
                const std::string model = dir.Make("m.dam", "previous"), other = dir / (linked ? "link.dam" : "m second.dam");
                ::chmod(model.c_str(), 0640);
                if (linked) fs::create_symlink("m.dam", other);
                else fs::create_hard_link(model, other);
                TFailNth::Call = call;
                TFailNth::Nth = nth;
                TFailNth::Error = EIO;
                TFailNth::Seen = 0;
                SetFileCallCheck(TFailNth::Check);
                const TSaveFailure failure = WriteWholeFile(String(linked ? other : model), "saved");
                SetFileCallCheck(nullptr);
                if (failure.Error != 0) {
                    EXPECT_EQ(failure.Error, EIO) << trace;
                    EXPECT_EQ(SaveFailureText(failure), "Input/output error") << trace;
                }
                const std::string held = failure.Error == 0 ? "saved" : "previous";
                EXPECT_EQ(ReadAllBytes(model), held) << trace;
                EXPECT_EQ(ReadAllBytes(other), held) << trace;
                EXPECT_EQ(fs::is_symlink(other), linked) << trace;
                struct stat st {};
                EXPECT_TRUE(::stat(model.c_str(), &st) == 0 && (st.st_mode & 07777) == 0640) << trace << ": " << std::oct << st.st_mode;
                EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"m.dam", fs::path(other).filename().string()})) << trace;
                if (TFailNth::Seen <= nth || HasFailure()) break;
            }
        }
    }
    SetFileNotice(nullptr);
}

// A model whose rollback file a killed save left damaged (kept as it is by the next open), saved
// in place again with each of the save's looks at its file failing in turn (the rollback file's
// name is taken, so the save turns to the data folder): the damaged rollback file stays as it
// was, whatever the save meets. A save removes only what it made.
TEST(SaveFaults, AFailedSaveRemovesNoRecordItDidNotMake)
{
    using savefaults::TFailNth;
    for (int nth = 0;; ++nth) {
        TempFolder dir;
        const EnvScope data("XDG_DATA_HOME", dir.Folder("data").c_str());
        const std::string place = dir.Make("group/dam.dam", TaggedBytes("previous", 3000));
        fs::create_hard_link(place, dir / "group/second name.dam");
        {
            const DiskFailingFrom failing("ftruncate");
            WriteWholeFile(String(place), TaggedBytes("new", 2000));
        }
        const std::string rollback = dir / ("group/" + rollback::RollbackFor("dam.dam"));
        std::string damaged = ReadAllBytes(rollback);
        ASSERT_FALSE(damaged.empty());
        damaged[25] ^= 1;
        WriteAllBytes(rollback, damaged);
        TFailNth::Call = "fstat";
        TFailNth::Nth = nth;
        TFailNth::Error = EIO;
        TFailNth::Seen = 0;
        SetFileNotice([](const String&) {});
        SetFileCallCheck(TFailNth::Check);
        WriteWholeFile(String(place), TaggedBytes("another", 2500));
        SetFileCallCheck(nullptr);
        SetFileNotice(nullptr);
        EXPECT_TRUE(ReadAllBytes(rollback) == damaged) << "the fstat numbered " << nth;
        if (TFailNth::Seen <= nth) break;
    }
}
