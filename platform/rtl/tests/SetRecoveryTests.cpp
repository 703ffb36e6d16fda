// The files of a set a save killed part-way left are put back by the next open of a file of their
// folder, each only where the set file proves it the save's: a file at a member's name that took
// the inode of the save's new file is left as it is, a set whose files could not all be put back
// stays, and what a failed save kept of a file is named once the file is put back; the records of
// a folder copied or restored since prove nothing there and act on no file of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

namespace {

// The set file's record of a member's new file (or of the previous file it set aside) made to claim
// the file at `file`: its inode, and the birth time given; sealed again.
void ClaimInSet(const std::string& set, const std::string& member, bool previous, const std::string& file, long long born)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    RewriteSet(set, [&](std::vector<std::string>& words) {
        if (words[2] != member) return;
        const size_t at = RecordAt(words, previous);
        words[at + 1] = std::to_string(st.st_ino);
        words[at + 2] = std::to_string(born);
    });
}

// The set file's record of a member's new file (or of the previous file it set aside) made to claim
// what stands at `file`, a link not followed: its inode and birth time, and where `asNow`, its
// owner, permissions, size and time of last change too; sealed again.
void ClaimWhatStands(const std::string& set, const std::string& member, bool previous, const std::string& file, bool asNow)
{
    struct stat st {};
    ::lstat(file.c_str(), &st);
    RewriteSet(set, [&](std::vector<std::string>& words) {
        if (words[2] != member) return;
        const size_t at = RecordAt(words, previous);
        words[at + 1] = std::to_string(st.st_ino);
        words[at + 2] = std::to_string(BirthOf(file));
        if (!asNow) return;
        words[at + 4] = std::to_string(st.st_uid);
        words[at + 5] = std::to_string(st.st_mode & 07777);
        words[at + 6] = std::to_string(st.st_size);
        words[at + 7] = std::to_string(st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec);
    });
}

// The name in the folder that holds the bytes given, among those a set keeps its previous files by.
std::string AsideHolding(const std::string& folder, const std::string& bytes)
{
    for (const std::string& name : NamesIn(folder))
        if (name.starts_with(".dorvane-aside-") && ReadAllBytes(folder + "/" + name) == bytes) return folder + "/" + name;
    return std::string();
}

}  // namespace

// A study killed as it put its files in their places, once "Statistic.in" (made new, or replacing
// a previous one) had its new content and before "Statistic.out" had its. Then another file
// stands at the name "Statistic.in" and has taken the inode of the save's new file (the set file
// claims it: without the birth time, as on a file system that keeps none, or with the new file's,
// the other file born since): the user's file of other bytes, a colleague's that anyone may write,
// a file of the save's very bytes; and on a file system that keeps no birth times, where the
// inode's generation tells the file apart, a colleague's file and a file of the save's very bytes
// (which a colleague can write, a study's output following from its model). The next open leaves
// it as it is and names it, keeps the
// previous "Statistic.in" the save set aside as a plain copy that opens, and leaves
// "Statistic.out" as it was. Another file that took the inode of the previous file at the name
// the save set it aside under is left as it is, and so is the save's "Statistic.in", named as a
// file that could not be put back.
TEST(SetRecovery, AFileThatTookAMembersInodeIsLeftAsItIs)
{
    const std::string previousIn = TaggedBytes("previous in", 3000), previousOut = TaggedBytes("previous out", 4000);
    const std::string newIn = TaggedBytes("new in", 5000), newOut = TaggedBytes("new out", 2000);
    enum TTaken { ByTheUser, ByAColleague, ByTheSameBytes, AtTheAsideName };
    const struct {
        const char* Name;
        bool Replaced;
        TTaken Taken;
        bool NoBirthTimes = false;
    } cases[] = {
        {"a new member, the user's file", false, ByTheUser},
        {"a new member, a colleague's file", false, ByAColleague},
        {"a new member, a file of the same bytes born since", false, ByTheSameBytes},
        {"a replaced member, the user's file", true, ByTheUser},
        {"a replaced member, a colleague's file", true, ByAColleague},
        {"a replaced member, a file of the same bytes born since", true, ByTheSameBytes},
        {"a replaced member, a file at the name its previous file was set aside by", true, AtTheAsideName},
        {"a new member, a file of the same bytes, no birth times", false, ByTheSameBytes, true},
        {"a replaced member, a file of the same bytes, no birth times", true, ByTheSameBytes, true},
        {"a replaced member, a colleague's file, no birth times", true, ByAColleague, true},
    };
    for (const auto& c : cases) {
        if (c.Taken == ByAColleague && !CanActAsOtherUsers()) continue;
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", previousOut);
        if (c.Replaced) WriteAllBytes(in, previousIn);
        KillSet({{in, newIn}, {out, newOut}}, "rename", [&] { return ReadAllBytes(in) == newIn; });
        ASSERT_EQ(ReadAllBytes(out), previousOut) << c.Name;
        const long long born = c.NoBirthTimes ? 0 : BirthOf(in);
        if ((c.Taken == ByTheSameBytes && !c.NoBirthTimes && born == 0) || (c.NoBirthTimes && GenerationOf(in) < 0)) continue;
        std::string taken = in;
        if (c.Taken == AtTheAsideName) {
            taken = AsideHolding(dir.Path(), previousIn);
            ASSERT_FALSE(taken.empty()) << c.Name;
            ::unlink(taken.c_str());
            WriteAllBytes(taken, "another file");
            ClaimInSet(SetFileIn(dir.Path()), "Statistic.in", true, taken, 0);
        } else {
            ::unlink(in.c_str());
            WriteAllBytes(in, c.Taken == ByTheSameBytes ? newIn : TaggedBytes("the user's", 1000));
            if (c.Taken == ByAColleague) {
                ASSERT_EQ(::chown(in.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
                ::chmod(in.c_str(), 0666);
            }
            ClaimInSet(SetFileIn(dir.Path()), "Statistic.in", false, in, c.Taken == ByTheSameBytes ? born : 0);
        }
        const std::string left = ReadAllBytes(in), leftTaken = ReadAllBytes(taken);
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TFileSystemSeen seen(!c.NoBirthTimes, true);
            EXPECT_EQ(RecoverRollbacks(String(out)), String()) << c.Name;
        }
        SetFileNotice(nullptr);
        const std::string kept = dir / "Statistic.previous.in";
        const String told = c.Taken == AtTheAsideName ? "The file " + String(in) + " could not be put back as it was before a save that did "
                                                        "not finish: its previous content, kept in " + String(taken) + ", was removed or replaced since."
                            : c.Replaced ? "The file " + String(in) + " has changed since a save that did not finish: its previous content is kept in " + String(kept) + "."
                                         : "The file " + String(in) + " has changed since a save that did not finish: it was left as it is.";
        EXPECT_EQ(Notices, std::vector<String>{told}) << c.Name;
        EXPECT_EQ(ReadAllBytes(in), left) << c.Name;
        EXPECT_EQ(ReadAllBytes(taken), leftTaken) << c.Name;
        EXPECT_EQ(ReadAllBytes(out), previousOut) << c.Name;
        std::set<std::string> names = {"Statistic.in", "Statistic.out"};
        if (c.Taken == AtTheAsideName) names.insert(fs::path(taken).filename().string());
        else if (c.Replaced) names.insert("Statistic.previous.in");
        EXPECT_EQ(NamesIn(dir.Path()), names) << c.Name;
        if (names.count("Statistic.previous.in")) {
            EXPECT_EQ(ReadAllBytes(kept), previousIn) << c.Name;
        }
    }
}

// A study killed as it put its files in their places, once "Statistic.in" (made new, or replacing a
// previous one) had its new content and before "Statistic.out" had its, opened on a file system
// that keeps no birth times: the generations of the files prove them the save's, and each is put
// back as it was ("Statistic.in" removed where it was new), said of the one put back.
TEST(SetRecovery, WithoutBirthTimesTheGenerationsProveTheFilesOfASet)
{
    for (const bool replaced : {false, true}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out");
        if (replaced) WriteAllBytes(in, "previous in");
        if (GenerationOf(out) < 0) GTEST_SKIP() << "the file system here gives no generations";
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TFileSystemSeen seen(false, true);
            EXPECT_EQ(RecoverRollbacks(String(out)), String()) << replaced;
        }
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish."}) << replaced;
        EXPECT_EQ(fs::exists(in) ? ReadAllBytes(in) : "none", replaced ? "previous in" : "none") << replaced;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << replaced;
        const std::set<std::string> names = replaced ? std::set<std::string>{"Statistic.in", "Statistic.out"} : std::set<std::string>{"Statistic.out"};
        EXPECT_EQ(NamesIn(dir.Path()), names) << replaced;
    }
}

// The same study, killed there, opened while the previous "Statistic.in" cannot be given its name
// again (every rename failing): the open says so and where the previous content is, and its set
// stays; the next open puts it back.
TEST(SetRecovery, ASetStaysWhileAFileOfItCannotBePutBack)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
    KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
    const std::string aside = AsideHolding(dir.Path(), "previous in");
    Notices.clear();
    SetFileNotice(Collect);
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "rename") == 0 ? EIO : 0; });
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileCallCheck(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " could not be put back as it was before a save that did not finish "
                                           "(Input/output error): its previous content is kept in " + String(aside) + "."});
    EXPECT_EQ(ReadAllBytes(in), "new in");
    EXPECT_TRUE(fs::exists(SetFileIn(dir.Path())));
    Notices.clear();
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(ReadAllBytes(in), "previous in");
    EXPECT_EQ(ReadAllBytes(out), "previous out");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.out"}));
}

// A study written in place (each file with a second name) killed once "Statistic.in" had its new
// content, opened while the rollback file of "Statistic.in" cannot be removed once it is put back
// (the first removal failing): the open says so, and the set stays, so that the next open, which
// finds that rollback file by the set whatever the folder lets it list, removes it and the set.
TEST(SetRecovery, ASetStaysUntilTheRecordsOfItsFilesAreGone)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
    for (const std::string& file : {in, out}) ::link(file.c_str(), (file + " again").c_str());
    KillSet({{in, "new in"}, {out, "new out"}}, "write", [&] { return ReadAllBytes(in) == "new in"; });
    const std::string rollback = dir / RollbackFor(in);
    ASSERT_TRUE(fs::exists(rollback));
    Notices.clear();
    SetFileNotice(Collect);
    static bool failed;
    failed = false;
    SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "unlink") == 0 && !std::exchange(failed, true) ? EIO : 0; });
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileCallCheck(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish; " + String(rollback) +
                                           ", which keeps its previous content, could not be removed (folder " + String(dir.Path()) +
                                           ": Input/output error)."});
    EXPECT_EQ(ReadAllBytes(in), "previous in");
    EXPECT_TRUE(fs::exists(SetFileIn(dir.Path())));
    Notices.clear();
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>());
    EXPECT_EQ(ReadAllBytes(in), "previous in");
    EXPECT_EQ(ReadAllBytes(out), "previous out");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.in again", "Statistic.out", "Statistic.out again"}));
}

// A study written in place ("PDF_CDF.in" has a second name) killed before its first byte, once
// "Statistic.out" had its new content. Where the rollback file the next open finds beside
// "PDF_CDF.in" was made for its other name, by a save of that name before (its previous content
// other bytes, its new content what "PDF_CDF.in" holds), it does not act for "PDF_CDF.in", which
// keeps its bytes; "Statistic.out" is put back.
TEST(SetRecovery, AFileWrittenInPlaceIsPutBackByTheRollbackFileMadeForItsName)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string cdf = dir.Make("PDF_CDF.in", TaggedBytes("previous cdf", 3000)), out = dir.Make("Statistic.out", "previous out");
    ::link(cdf.c_str(), (dir / "cdf second").c_str());
    KillSet({{out, "new out"}, {cdf, TaggedBytes("new cdf", 2000)}}, "write", [&] { return ReadAllBytes(out) == "new out"; });
    ASSERT_EQ(ReadAllBytes(cdf), TaggedBytes("previous cdf", 3000));
    // The rollback file of a save of "cdf second" that wrote what "PDF_CDF.in" holds over other bytes.
    const std::string rollback = dir / RollbackFor(cdf), earlier = TaggedBytes("earlier", 1000);
    RewriteHeader(
        rollback,
        [&](std::string& header) {
            SetLine(header, "name", "10 cdf second");
            SetLine(header, "previous", "1000 " + std::to_string(Fnv(earlier)));
            SetLine(header, "new", "3000 " + std::to_string(Fnv(TaggedBytes("previous cdf", 3000))));
        },
        earlier + TaggedBytes("previous cdf", 3000));
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(ReadAllBytes(cdf), TaggedBytes("previous cdf", 3000));
    EXPECT_EQ(ReadAllBytes(out), "previous out");
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(out) + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"PDF_CDF.in", "cdf second", "Statistic.out"}));
}

// A study killed as it wrote "PDF_CDF.in" in place (it had a second name), before its end was cut
// and before "Statistic.out" had its new content. Then both names of "PDF_CDF.in" are removed and
// another file of the very bytes the save left takes the name: of another inode, or, on a disk
// that proves no file (no birth times, no generations), of the inode its rollback file names, the
// user's or a colleague's that anyone may write. The next open leaves it as it is, keeps the
// previous content of "PDF_CDF.in" in a plain copy and says so, and leaves "Statistic.out" as it
// was.
TEST(SetRecovery, AnotherFileAtTheNameOfAFileWrittenInPlaceIsLeftAsItIs)
{
    const struct {
        const char* Name;
        bool ProvesNothing, Colleagues;
    } cases[] = {
        {"a file of another inode", false, false},
        {"the user's file at its inode, nothing proving files", true, false},
        {"a colleague's file at its inode, nothing proving files", true, true},
    };
    for (const auto& c : cases) {
        if (c.Colleagues && !CanActAsOtherUsers()) continue;
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string previous = TaggedBytes("previous cdf", 3000);
        const std::string cdf = dir.Make("PDF_CDF.in", previous), out = dir.Make("Statistic.out", "previous out");
        ::link(cdf.c_str(), (dir / "cdf second").c_str());
        KillSet({{cdf, TaggedBytes("new cdf", 2000)}, {out, "new out"}}, "ftruncate", [] { return true; });
        const std::string left = ReadAllBytes(cdf);
        ASSERT_EQ(left, TaggedBytes("new cdf", 2000) + previous.substr(2000)) << c.Name;
        ::unlink(cdf.c_str());
        ::unlink((dir / "cdf second").c_str());
        WriteAllBytes(cdf, left);
        if (c.ProvesNothing) ClaimFile(dir / RollbackFor(cdf), cdf, 0);
        if (c.Colleagues) {
            ASSERT_EQ(::chown(cdf.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
            ::chmod(cdf.c_str(), 0666);
        }
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TFileSystemSeen seen(!c.ProvesNothing, !c.ProvesNothing);
            EXPECT_EQ(RecoverRollbacks(String(out)), String()) << c.Name;
        }
        SetFileNotice(nullptr);
        const std::string kept = dir / "PDF_CDF.previous.in";
        const char* const what = c.ProvesNothing ? " was left as it is since a save of it did not finish, as its disk cannot tell it from a "
                                                   "file that took its place"
                                                 : " was removed or replaced since a save of it did not finish";
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(cdf) + what + ": its previous content is kept in " + String(kept) + "."}) << c.Name;
        EXPECT_TRUE(ReadAllBytes(cdf) == left) << c.Name;
        EXPECT_TRUE(ReadAllBytes(kept) == previous) << c.Name;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << c.Name;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"PDF_CDF.in", "PDF_CDF.previous.in", "Statistic.out"})) << c.Name;
    }
}

// A study killed as it put its files in their places, once "Statistic.in", which it made, had its
// new content and before "Statistic.out" had its. Then the user rewrites "Statistic.in" in place,
// other bytes of the same size, its time of last change as the set recorded it (a coarse clock
// gives two writes of one second one time), or, where an earlier version wrote the set with times
// and no checksums, as the rewrite left it. The next open leaves his file as it is and names it,
// and leaves "Statistic.out" as it was.
TEST(SetRecovery, AFileTheSetMadeRewrittenSinceIsLeftAsItIs)
{
    for (const int version : {5, 4}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out");
        const std::string made = TaggedBytes("new in", 3000), rewritten = TaggedBytes("his own", 3000);
        KillSet({{in, made}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == made; });
        if (version == 4) MakeSetVersion4(SetFileIn(dir.Path()));
        struct stat st {};
        ::stat(in.c_str(), &st);
        std::ofstream(in, std::ios::in | std::ios::out | std::ios::binary) << rewritten;   // in place: no new file
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (version == 5) {
            ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
        }
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << version;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " has changed since a save that did not finish: it was left as it is."})
            << version;
        EXPECT_TRUE(ReadAllBytes(in) == rewritten) << version;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << version;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.out"})) << version;
    }
}

// A study over the user's previous run killed as it put its files in their places, once
// "Statistic.in" had its new content and before "Statistic.out" had its; then "Statistic.out" is
// removed and a folder, or a pipe, takes its name. The next open puts "Statistic.in" back, leaves
// what stands at "Statistic.out" as it is and keeps its previous content, which the save set aside,
// in a plain copy it names: another kind of file at a name is another file, never one that cannot
// be read.
TEST(SetRecovery, AFileOfAnotherKindAtTheNameOfAFileSetAsideIsAnotherFile)
{
    for (const bool folder : {true, false}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
        ASSERT_EQ(::unlink(out.c_str()), 0);
        ASSERT_EQ(folder ? ::mkdir(out.c_str(), 0755) : ::mkfifo(out.c_str(), 0644), 0);
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(in)), String()) << folder;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, (std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish.",
                                                "The file " + String(out) + " has changed since a save that did not finish: its previous content is "
                                                "kept in " + String(dir / "Statistic.previous.out") + "."}))
            << folder;
        EXPECT_EQ(ReadAllBytes(in), "previous in") << folder;
        EXPECT_EQ(ReadAllBytes(dir / "Statistic.previous.out"), "previous out") << folder;
        struct stat st {};
        EXPECT_TRUE(::lstat(out.c_str(), &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode))) << folder;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.out", "Statistic.previous.out"})) << folder;
    }
}

// A study over the user's previous run killed once it had set the previous files aside (each kept
// under a second name of its own) and before any file had its place; then a file of it is
// removed, or both. The next open gives each removed file its previous content back, saying so,
// and lets the second names of the others go: nothing of the save is left.
TEST(SetRecovery, AFileRemovedSinceItsPreviousContentWasSetAsideIsPutBack)
{
    const struct {
        const char* Name;
        std::vector<std::string> Removed;
    } cases[] = {
        {"Statistic.in removed", {"Statistic.in"}},
        {"Statistic.out removed", {"Statistic.out"}},
        {"both removed", {"Statistic.in", "Statistic.out"}},
    };
    for (const auto& c : cases) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return !AsideHolding(dir.Path(), "previous out").empty(); });
        ASSERT_FALSE(AsideHolding(dir.Path(), "previous in").empty()) << c.Name;
        ASSERT_EQ(ReadAllBytes(in), "previous in") << c.Name;
        std::vector<String> told;
        for (const std::string& name : c.Removed) {
            ASSERT_EQ(::unlink((dir / name).c_str()), 0) << c.Name;
            told.push_back("The file " + String(dir / name) + " was put back as it was before a save that did not finish.");
        }
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << c.Name;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, told) << c.Name;
        EXPECT_EQ(ReadAllBytes(in), "previous in") << c.Name;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << c.Name;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.out"})) << c.Name;
    }
}

// A study replacing "Statistic.out" on a disk that fails to tell a file's identity as the set
// records its files: the new "Statistic.out" (the first), or the previous one (the second). The
// set is refused before any file is touched.
TEST(SetRecovery, ASetWhoseFilesCannotBeRecordedIsRefused)
{
    for (const int failing : {1, 2}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out");
        TFileReplacement first((String(out))), second((String(in)));
        first.Write("new out");
        second.Write("new in");
        static int identities;
        identities = failing;
        SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "identity") == 0 && --identities == 0 ? EIO : 0; });
        EXPECT_EQ(CommitTogether({&first, &second}), 0) << failing;
        SetFileCallCheck(nullptr);
        EXPECT_EQ(first.Error(), EIO) << failing;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << failing;
        EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"Statistic.out"}) << failing;
    }
}

namespace {

// A set written in place whose second file fails as its bytes go, once the first is cut at its
// end, on a disk that then has no room: the first cannot be put back, and a plain copy of its
// previous content is made.
struct TFailingSecondFile {
    static inline int Cuts = 0;
    static inline bool Failed = false;
    static int Check(const char* call, size_t*)
    {
        const std::string c = call;
        Cuts += c == "ftruncate";
        if (c == "write" && Cuts == 1 && !Failed) {
            Failed = true;
            return EIO;
        }
        return Failed && c == "fallocate" ? ENOSPC : 0;
    }
};

}  // namespace

// A study written in place (each file with a second name) whose second file fails, the first
// holding its new content and its previous content kept in a plain copy: the next open puts the
// first back and names the copy, which holds the same.
TEST(SetRecovery, APlainCopyAFailedSaveKeptIsNamedWhenItsFileIsPutBack)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string in = dir.Make("Statistic.in", TaggedBytes("previous in", 3000)), out = dir.Make("Statistic.out", "previous out");
    ::link(in.c_str(), (dir / "in second").c_str());
    ::link(out.c_str(), (dir / "out second").c_str());
    TFileReplacement first(String(in), TLinkRule::Keep), second(String(out), TLinkRule::Keep);
    first.Write(TaggedBytes("new in", 2000));
    second.Write("new out");
    TFailingSecondFile::Cuts = 0;
    TFailingSecondFile::Failed = false;
    SetFileCallCheck(TFailingSecondFile::Check);
    EXPECT_EQ(CommitTogether({&first, &second}), 1);
    SetFileCallCheck(nullptr);
    const std::string kept = dir / "Statistic.previous.in";
    EXPECT_TRUE(first.Failure().HoldsNew);
    EXPECT_EQ(first.Failure().Kept, String(kept));
    EXPECT_EQ(ReadAllBytes(kept), TaggedBytes("previous in", 3000));
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish; " + String(kept) +
                                           " holds the same content."});
    EXPECT_EQ(ReadAllBytes(in), TaggedBytes("previous in", 3000));
    EXPECT_EQ(ReadAllBytes(out), "previous out");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "in second", "Statistic.out", "out second", "Statistic.previous.in"}));
}


// On a file system that keeps no locks (each refused with ENOLCK), a study killed once its set
// file was linked to its name and before the new file's name it was made under was removed (where
// the file system names no file unnamed), then put in its places until "Statistic.in" had its new
// content: the next open takes the set file for the user's own and removes its other name, in a
// plain folder and in one of a file system in user space, where the set file shows its other name
// a moment after it is gone. It puts the study back; there, where nothing proves a file the save's
// (no birth times, no generations), it leaves "Statistic.in" as it is, names it and keeps its
// previous content in a plain copy.
TEST(SetRecovery, ASetFileLeftWithASecondNameWhereNoLocksAreKeptIsTheUsersOwn)
{
    for (const bool fuse : {false, true}) {
        TempFolder plain, data;
        // bindfs: a file system in user space that names no file unnamed, renames only by
        // replacing, and keeps what it told of a file for a second, each name of a file shown as a
        // file of its own.
        std::optional<MountedFolder> seen;
        if (fuse && seen.emplace("bindfs --no-allow-other \"$2\" \"$1\"").Path().empty())
            GTEST_SKIP() << "no folder could be mounted through bindfs here";
        const std::string dir = fuse ? seen->Path() : plain.Path();
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir + "/Statistic.in", out = dir + "/Statistic.out";
        WriteAllBytes(in, "previous in");
        WriteAllBytes(out, "previous out");
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
        ASSERT_EQ(::link(SetFileIn(dir).c_str(), (dir + "/.dorvane-0123456789abcdef.tmp").c_str()), 0) << fuse;
        Notices.clear();
        SetFileNotice(Collect);
        SetFileCallCheck([](const char* call, size_t*) { return std::strcmp(call, "flock") == 0 ? ENOLCK : 0; });
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << fuse;
        SetFileCallCheck(nullptr);
        SetFileNotice(nullptr);
        const String told = fuse ? "The file " + String(in) + " was left as it is since a save of it did not finish, as its disk cannot tell it "
                                                              "from a file that took its place: its previous content is kept in " +
                                       String(dir + "/Statistic.previous.in") + "."
                                 : "The file " + String(in) + " was put back as it was before a save that did not finish.";
        EXPECT_EQ(Notices, std::vector<String>{told}) << fuse;
        EXPECT_EQ(ReadAllBytes(in), fuse ? "new in" : "previous in") << fuse;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << fuse;
        std::set<std::string> names = {"Statistic.in", "Statistic.out"};
        if (fuse) {
            EXPECT_EQ(ReadAllBytes(dir + "/Statistic.previous.in"), "previous in");
            names.insert("Statistic.previous.in");
        }
        EXPECT_EQ(NamesIn(dir), names) << fuse;
    }
}

// A study written in place (each file with a second name) killed as it let go what it kept of the
// previous files: once it let go that of "Statistic.in" (the set took its places), or before (it
// had not). Then "Statistic.out", whose rollback file is still there, is rewritten in place by its
// owner. The next open leaves it as it is, names it and keeps its previous content in a plain copy
// it names; "Statistic.in" keeps its new content where the set took its places, and is put back
// where it had not.
TEST(SetRecovery, AFileRewrittenInPlaceSinceIsNamedAndItsPreviousContentKept)
{
    for (const bool placed : {true, false}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir.Make("Statistic.in", TaggedBytes("previous in", 3000));
        const std::string out = dir.Make("Statistic.out", TaggedBytes("previous out", 2500));
        ::link(in.c_str(), (dir / "in second").c_str());
        ::link(out.c_str(), (dir / "out second").c_str());
        const std::string rollbackOfIn = dir / RollbackFor(in);
        KillSet({{in, TaggedBytes("new in", 2000)}, {out, TaggedBytes("new out", 4000)}}, "unlink",
                [&] { return placed != fs::exists(rollbackOfIn); });
        ASSERT_EQ(ReadAllBytes(out), TaggedBytes("new out", 4000)) << placed;
        ASSERT_TRUE(fs::exists(dir / RollbackFor(out))) << placed;
        std::ofstream(out, std::ios::in | std::ios::out | std::ios::binary) << "his own";   // in place: the same file
        const std::string rewritten = ReadAllBytes(out), kept = dir / "Statistic.previous.out";
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << placed;
        SetFileNotice(nullptr);
        std::vector<String> told;
        if (!placed) told.push_back("The file " + String(in) + " was put back as it was before a save that did not finish.");
        told.push_back("The file " + String(out) + " has changed since a save that did not finish: its previous content is kept in " + String(kept) + ".");
        EXPECT_EQ(Notices, told) << placed;
        EXPECT_EQ(ReadAllBytes(in), placed ? TaggedBytes("new in", 2000) : TaggedBytes("previous in", 3000)) << placed;
        EXPECT_TRUE(ReadAllBytes(out) == rewritten) << placed;
        EXPECT_TRUE(ReadAllBytes(kept) == TaggedBytes("previous out", 2500)) << placed;
        EXPECT_EQ(NamesIn(dir.Path()),
                  (std::set<std::string>{"Statistic.in", "in second", "Statistic.out", "out second", "Statistic.previous.out"}))
            << placed;
    }
}

// A study killed as it put its files in their places, once "Statistic.in" of 200 000 bytes (more
// than a save holds before it writes them, written at once), made new or replacing a previous one,
// had its new content and before "Statistic.out" had its: the checksum the set recorded of it
// takes every byte written, and the next open puts the run back whole, saying so.
TEST(SetRecovery, AFileLargerThanTheSavesBufferIsPutBack)
{
    const std::string large = TaggedBytes("new in", 200000);
    for (const bool replaced : {false, true}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out");
        if (replaced) WriteAllBytes(in, "previous in");
        KillSet({{in, large}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == large; });
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << replaced;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish."}) << replaced;
        EXPECT_TRUE(replaced ? ReadAllBytes(in) == "previous in" : !fs::exists(in)) << replaced;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << replaced;
    }
}

// A study (of "PDF_CDF.in", made new, and "Statistic.in" and "Statistic.out", replaced) killed once
// every file had its place and what it kept of the previous files was let go, before its set file
// went; then the user edits "Statistic.out". The next open names that file and leaves the run
// as it is, new: "PDF_CDF.in" stays.
TEST(SetRecovery, AFinishedRunEditedSinceIsNotUnwound)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string cdf = dir / "PDF_CDF.in", in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
    KillSet({{cdf, "new cdf"}, {in, "new in"}, {out, "new out"}}, "unlink", [&] { return AsideHolding(dir.Path(), "previous in").empty() &&
                                                                                          AsideHolding(dir.Path(), "previous out").empty(); });
    ASSERT_TRUE(fs::exists(SetFileIn(dir.Path())));
    std::ofstream(out, std::ios::in | std::ios::out | std::ios::binary) << "his own";   // in place, of the same size
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(out) + " has changed since a save that did not finish: it was left as it is."});
    EXPECT_EQ(ReadAllBytes(cdf), "new cdf");
    EXPECT_EQ(ReadAllBytes(in), "new in");
    EXPECT_EQ(ReadAllBytes(out), "his own");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"PDF_CDF.in", "Statistic.in", "Statistic.out"}));
}

// A study replacing three files killed once every file had its place, as it let go what it kept of
// the previous files ("Statistic.in"'s let go, "PDF_CDF.in"'s and "Statistic.out"'s not yet);
// then the user removes "Statistic.out". The save went past its places: the next open leaves the
// run new and the removed file removed, and lets go what the save kept, without a word.
TEST(SetRecovery, AFinishedRunWithAFileRemovedSinceIsNotUnwound)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string in = dir.Make("Statistic.in", "previous in"), cdf = dir.Make("PDF_CDF.in", "previous cdf");
    const std::string out = dir.Make("Statistic.out", "previous out");
    KillSet({{in, "new in"}, {cdf, "new cdf"}, {out, "new out"}}, "unlink", [&] { return AsideHolding(dir.Path(), "previous in").empty(); });
    ASSERT_TRUE(fs::exists(SetFileIn(dir.Path())));
    ASSERT_FALSE(AsideHolding(dir.Path(), "previous out").empty());
    ::unlink(out.c_str());
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(in)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, std::vector<String>());
    EXPECT_EQ(ReadAllBytes(in), "new in");
    EXPECT_EQ(ReadAllBytes(cdf), "new cdf");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"PDF_CDF.in", "Statistic.in"}));
}

// A study (of "Statistic.in", made new, and "Statistic.out", replaced) killed once "Statistic.in"
// had its place and before "Statistic.out" had its; then another file takes the name
// "Statistic.out". The new "Statistic.in" does not show that the study went past its places: the
// next open removes it, saying so, and keeps the previous "Statistic.out" in a plain copy it names.
TEST(SetRecovery, AFileMadeByARunThatDidNotFinishIsRemovedBesideATakenName)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out"), kept = dir / "Statistic.previous.out";
    KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
    ::unlink(out.c_str());
    WriteAllBytes(out, "another file");
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(out)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(Notices, (std::vector<String>{"The file " + String(in) + " was put back as it was before a save that did not finish.",
                                            "The file " + String(out) + " has changed since a save that did not finish: its previous content is kept in " +
                                                String(kept) + "."}));
    EXPECT_EQ(ReadAllBytes(out), "another file");
    EXPECT_EQ(ReadAllBytes(kept), "previous out");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.out", "Statistic.previous.out"}));
}

// A model written in place (two names), and a study ("PDF_CDF.in" made new, "Statistic.in"
// replaced, "Statistic.out" written in place, two names), killed part-way: the model before its end
// was cut, the study as "Statistic.out" was written, the two others placed. Then the folder is
// copied whole, its hidden records with it; or the model's folder is restored at its path from such
// a copy, its rollback file in the data folder (where a save whose folder takes no new file makes
// it). Nothing proves the files there the save's: the open of the copy leaves each as it is, says
// the run may be mixed, and names where each previous content is: the previous "Statistic.in" set
// aside, as it lies, and that of a file written in place in a plain copy; it leaves no record of
// its own, and the next open says nothing. The folder the save wrote is put back whole.
TEST(SetRecovery, AFolderCopiedOrRestoredSinceIsLeftAsItIsAndItsPreviousContentsNamed)
{
    enum TCase { AModel, AStudy, AModelRestoredAtItsPath };
    const char* const cases[] = {"a model's folder copied", "a study's folder copied", "a model's folder restored at its path"};
    for (const TCase c : {AModel, AStudy, AModelRestoredAtItsPath}) {
        TempFolder base, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string dir = base.Folder("work"), copy = c == AModelRestoredAtItsPath ? dir : base / "copy";
        const std::string previous = TaggedBytes("previous", 3000), previousIn = TaggedBytes("previous in", 2500);
        const std::string model = dir + "/m.dam", cdf = dir + "/PDF_CDF.in", in = dir + "/Statistic.in", out = dir + "/Statistic.out";
        const std::string opened = c == AStudy ? out : model;
        WriteAllBytes(opened, previous);
        ::link(opened.c_str(), (opened + " second").c_str());
        if (c == AStudy) {
            WriteAllBytes(in, previousIn);
            KillSet({{cdf, "new cdf"}, {in, "new in"}, {out, TaggedBytes("new out", 2000)}}, "ftruncate", [] { return true; });
        } else {
            KillSaveInPlace(model, TaggedBytes("new", 2000));
        }
        if (c == AModelRestoredAtItsPath) {
            const std::string old = base / "old", rollback = dir + "/" + RollbackFor(model);
            fs::rename(dir, old);
            fs::copy(old, dir, fs::copy_options::recursive);
            ::mkdir((data / "dorvane").c_str(), 0700);
            fs::rename(rollback, data / ("dorvane/.dorvane-rollback-" + NameSum(model)));
        } else {
            fs::copy(dir, copy, fs::copy_options::recursive);
        }
        // What the copy holds, but for the records: what the open leaves as it is.
        std::map<std::string, std::string> held;
        std::string aside;
        for (const std::string& name : NamesIn(copy)) {
            if (name.starts_with(".dorvane-aside-")) aside = copy + "/" + name;
            if (!name.starts_with(".dorvane-set-") && !name.starts_with(".dorvane-rollback-")) held[name] = ReadAllBytes(copy + "/" + name);
        }
        const std::string file = copy + "/" + fs::path(opened).filename().string();
        const std::string kept = copy + (c == AStudy ? "/Statistic.previous.out" : "/m.previous.dam");
        const std::string mayNotBe = " may not be as it was before a save that did not finish, as its folder was copied or restored since: its previous "
                                     "content is kept in ";
        std::vector<String> told;
        if (c == AStudy) {
            told.push_back("The files of " + String(copy) + " may not all be of one run: a save of them did not finish before their folder was copied "
                           "or restored; they were left as they are.");
            told.push_back("The file " + String(copy + "/Statistic.in") + mayNotBe + String(aside) + ".");
        }
        told.push_back("The file " + String(file) + mayNotBe + String(kept) + ".");
        for (const bool again : {false, true}) {
            Notices.clear();
            SetFileNotice(Collect);
            EXPECT_EQ(RecoverRollbacks(String(file)), String()) << cases[c];
            SetFileNotice(nullptr);
            EXPECT_EQ(Notices, again ? std::vector<String>() : told) << cases[c];
        }
        for (const auto& [name, bytes] : held) {
            EXPECT_TRUE(ReadAllBytes(copy + "/" + name) == bytes) << cases[c] << ", " << name;
        }
        EXPECT_TRUE(ReadAllBytes(kept) == previous) << cases[c];
        std::set<std::string> names = {fs::path(kept).filename().string()};
        for (const auto& [name, bytes] : held) names.insert(name);
        EXPECT_EQ(NamesIn(copy), names) << cases[c];
        EXPECT_TRUE(fs::is_empty(data.Path()) || fs::is_empty(data / "dorvane")) << cases[c];
        if (c != AModelRestoredAtItsPath) {
            Notices.clear();
            SetFileNotice(Collect);
            EXPECT_EQ(RecoverRollbacks(String(opened)), String()) << cases[c];
            SetFileNotice(nullptr);
            EXPECT_EQ(Notices.size(), c == AStudy ? 3u : 1u) << cases[c];
            EXPECT_TRUE(ReadAllBytes(opened) == previous) << cases[c];
            if (c == AStudy) {
                EXPECT_EQ(ReadAllBytes(in), previousIn);
                EXPECT_FALSE(fs::exists(cdf));
            }
        }
    }
}

// A study written in place ("Statistic.in" and "Statistic.out", two names each) killed as
// "Statistic.in" was written, before its end was cut; then the header of its rollback file is
// damaged, so that nothing in it names its file: a byte of it changed, or its first 16 bytes lost
// (zeros, as a block a disk lost reads). The next open names the rollback file as the copy of the
// previous content of "Statistic.in", once in a program's run, and leaves every file and record of
// the save as it is, naming the rollback file of "Statistic.out" too, at each open of that file: a
// set one of whose records cannot be read proves no file it names.
TEST(SetRecovery, ADamagedRollbackFileOfAnotherFileIsNamed)
{
    for (const bool blockLost : {false, true}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir.Make("Statistic.in", TaggedBytes("previous in", 3000)), out = dir.Make("Statistic.out", "previous out");
        ::link(in.c_str(), (dir / "in second").c_str());
        ::link(out.c_str(), (dir / "out second").c_str());
        KillSet({{in, TaggedBytes("new in", 2000)}, {out, "new out"}}, "ftruncate", [] { return true; });
        const std::string rollback = dir / RollbackFor(in), left = ReadAllBytes(in);
        std::string bytes = ReadAllBytes(rollback);
        if (blockLost)
            bytes.replace(0, 16, 16, '\0');
        else
            bytes[30] ^= 0x10;
        WriteAllBytes(rollback, bytes);
        const std::set<std::string> names = NamesIn(dir.Path());
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << blockLost;
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << blockLost;
        SetFileNotice(nullptr);
        const String outLeft = "The file " + String(out) + " may be damaged: a save of it did not finish, and the copy of its previous content in " +
                               String(dir / RollbackFor(out)) + " was left as it is.";
        EXPECT_EQ(Notices, (std::vector<String>{"The files of " + String(dir.Path()) + " may be damaged: a save of them did not finish, and the "
                                                "copy of the previous content of " + String(in) + " in " + String(rollback) + " is damaged.",
                                                outLeft, outLeft}))
            << blockLost;
        EXPECT_TRUE(ReadAllBytes(in) == left) << blockLost;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << blockLost;
        EXPECT_EQ(NamesIn(dir.Path()), names) << blockLost;
        EXPECT_TRUE(fs::exists(SetFileIn(dir.Path())) && fs::exists(dir / RollbackFor(out))) << blockLost;
    }
}

// A study killed as it put its files in their places, once "Statistic.in", which it made, had its
// new content and before "Statistic.out" had its; then a symbolic link takes the name
// "Statistic.in" and the inode of the save's new file (the set file claims it: its birth time, owner
// and permissions, and its size and time of last change, by which a set of the version before binds
// a file). The save made a regular file: the link is another file, left as it is and named, never
// read nor removed as the save's; "Statistic.out" is left as it was.
TEST(SetRecovery, ALinkThatTookTheInodeOfAFileTheSetMadeIsAnotherFile)
{
    for (const int version : {5, 4}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir / "Statistic.in", out = dir.Make("Statistic.out", "previous out");
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
        ::unlink(in.c_str());
        dir.Make("beside", "another file");
        ASSERT_EQ(::symlink("beside", in.c_str()), 0);
        ClaimWhatStands(SetFileIn(dir.Path()), "Statistic.in", false, in, true);
        if (version == 4) MakeSetVersion4(SetFileIn(dir.Path()));
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << version;
        SetFileNotice(nullptr);
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + " has changed since a save that did not finish: it was left as it is."})
            << version;
        EXPECT_EQ(fs::read_symlink(in), "beside") << version;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << version;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"Statistic.in", "Statistic.out", "beside"})) << version;
    }
}

// A study over the user's run killed once "Statistic.in" (replaced) had its new content and before
// "Statistic.out" had its; then another file takes the name "Statistic.in". An open gives the
// previous "Statistic.in" set aside its plain name, and is killed before it tells so; then the
// other file stays, or is removed. The next open names the plain copy, and puts "Statistic.out"
// back as it was.
TEST(SetRecovery, APlainCopyAKilledOpenGaveAPreviousFileIsNamedByTheNext)
{
    for (const bool removedSince : {false, true}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir.Make("Statistic.in", "previous in"), out = dir.Make("Statistic.out", "previous out");
        const std::string kept = dir / "Statistic.previous.in";
        KillSet({{in, "new in"}, {out, "new out"}}, "rename", [&] { return ReadAllBytes(in) == "new in"; });
        ::unlink(in.c_str());
        WriteAllBytes(in, "another file");
        int ended = 0;
        const std::string first = Told(std::nullopt, [&] {
            SetFileNotice([](const String&) { ::kill(::getpid(), SIGKILL); });
            RecoverRollbacks(String(out));
        }, ended);
        ASSERT_EQ(ended, -1) << removedSince;
        ASSERT_EQ(ReadAllBytes(kept), "previous in") << removedSince;
        if (removedSince) ::unlink(in.c_str());
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(out)), String()) << removedSince;
        SetFileNotice(nullptr);
        const char* const what = removedSince ? " was removed or replaced since a save of it did not finish" : " has changed since a save that did not finish";
        EXPECT_EQ(Notices, std::vector<String>{"The file " + String(in) + what + ": its previous content is kept in " + String(kept) + "."}) << removedSince;
        EXPECT_EQ(ReadAllBytes(kept), "previous in") << removedSince;
        EXPECT_EQ(ReadAllBytes(out), "previous out") << removedSince;
        std::set<std::string> names = {"Statistic.out", "Statistic.previous.in"};
        if (!removedSince) names.insert("Statistic.in");
        EXPECT_EQ(NamesIn(dir.Path()), names) << removedSince;
    }
}

// A study over the user's run killed with only its set file left (each file in its place, what it
// kept of the previous run let go); then a symbolic link takes the name "Statistic.in" and the inode
// of its previous file (the set file claims it), on a disk that keeps no birth times, where a link
// gives no generation, in a plain folder and through bindfs, which keeps neither. The next open
// names it as a file its disk cannot tell from one that took its place, and never says that
// "Statistic.out", rightly new, could not be put back: in the plain folder it says nothing of it,
// through bindfs, where nothing proves a file the save's, it names it as it names the link. It
// leaves both as they are.
TEST(SetRecovery, ALinkAtTheInodeOfAPreviousFileLetGoIsNamed)
{
    for (const bool fuse : {false, true}) {
        TempFolder plain, data;
        std::optional<MountedFolder> seen;
        if (fuse && seen.emplace("bindfs --no-allow-other \"$2\" \"$1\"").Path().empty())
            GTEST_SKIP() << "no folder could be mounted through bindfs here";
        const std::string dir = fuse ? seen->Path() : plain.Path();
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string in = dir + "/Statistic.in", out = dir + "/Statistic.out";
        WriteAllBytes(in, "previous in");
        WriteAllBytes(out, "previous out");
        static std::string folder;
        folder = dir;
        KillSet({{in, "new in"}, {out, "new out"}}, "unlink", [] {
            const std::set<std::string> names = NamesIn(folder);
            return ReadAllBytes(folder + "/Statistic.out") == "new out" &&
                   std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".dorvane-aside-"); });
        });
        ASSERT_EQ(ReadAllBytes(out), "new out") << fuse;
        ::unlink(in.c_str());
        WriteAllBytes(dir + "/beside", "another file");
        ASSERT_EQ(::symlink("beside", in.c_str()), 0) << fuse;
        ClaimWhatStands(SetFileIn(dir), "Statistic.in", true, in, false);
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TFileSystemSeen seen(false, true);
            EXPECT_EQ(RecoverRollbacks(String(out)), String()) << fuse;
        }
        SetFileNotice(nullptr);
        const String cannotTell = " was left as it is since a save of it did not finish, as its disk cannot tell it from a file that took its place.";
        std::vector<String> told = {"The file " + String(in) + cannotTell};
        if (fuse) told.push_back("The file " + String(out) + cannotTell);
        EXPECT_EQ(Notices, told) << fuse;
        EXPECT_EQ(fs::read_symlink(in), "beside") << fuse;
        EXPECT_EQ(ReadAllBytes(out), "new out") << fuse;
        EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"Statistic.in", "Statistic.out", "beside"})) << fuse;
    }
}
