// Where a save may put its records, and how a folder is looked into for them: the data folder only
// where a save may be refused beside the file for another reason than a failing disk, a listing
// refused by the folder's permissions alone taken for a folder the user may not list, and such a
// folder's plain copies looked at by their names, a look that fails failing the look.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/RecordPlaces.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

constexpr uid_t User = TTestUsers::Ben, Colleague = TTestUsers::Ana;

// A folder of the base folder, of that owner and the group Dams, with those permissions.
std::string GroupFolder(const std::string& base, const std::string& name, uid_t owner, mode_t mode)
{
    const std::string folder = base + "/" + name;
    ::mkdir(folder.c_str(), 0700);
    EXPECT_EQ(::chown(folder.c_str(), owner, TTestUsers::Dams), 0);
    ::chmod(folder.c_str(), mode);
    return folder;
}

// body() run as the user, of the group Dams, in a process of its own: its answer, -1 where it could
// not run so.
int AsUser(const std::function<int()>& body) { return RunAsUser(User, TTestUsers::Dams, {TTestUsers::Dams}, body); }

// The check fails every call named `Call` with `Error`.
struct TRefuse {
    static inline const char* Call = nullptr;
    static inline int Error = 0;
    static int Check(const char* call, size_t*) { return Call && std::strcmp(call, Call) == 0 ? Error : 0; }
};

}  // namespace

// A save puts a record of the user's in his data folder only where it may be refused beside the file
// for another reason than a failing or full disk: not in a folder of his alone (his own, no one else
// may write it, it takes his new files, on a disk that keeps what is his), unless the name the record
// takes beside the file is held; in a folder another may write or own, one that takes no new file of
// his, one on a file system in user space, and wherever a look on the way fails, it may.
TEST(RecordPlaces, TheDataFolderHoldsRecordsOnlyWhereASaveMayBeRefusedBeside)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const MountedFolder fuse("bindfs -o allow_other \"$2\" \"$1\"");
    const struct {
        const char* What;
        std::string Folder;
        const char* Held;      // a file at that record's name beside the file
        const char* Refused;   // a look refused with an input/output error
        bool Rollback, Set;    // whether the data folder may hold each kind
    } cases[] = {
        {"his own folder", GroupFolder(base.Path(), "own", User, 0755), nullptr, nullptr, false, false},
        {"his own folder his group may write", GroupFolder(base.Path(), "shared", User, 0775), nullptr, nullptr, true, true},
        {"his own folder anyone may write", GroupFolder(base.Path(), "open", User, 0757), nullptr, nullptr, true, true},
        {"his own folder that takes no new file", GroupFolder(base.Path(), "closed", User, 0555), nullptr, nullptr, true, true},
        {"a colleague's folder he may write", GroupFolder(base.Path(), "hers", Colleague, 0775), nullptr, nullptr, true, true},
        {"his own folder, the rollback file's name held", GroupFolder(base.Path(), "rollback", User, 0755), "rollback", nullptr, true, false},
        {"his own folder, the set file's name held", GroupFolder(base.Path(), "set", User, 0755), "set", nullptr, false, true},
        {"his own folder on a file system in user space", fuse.Path().empty() ? std::string() : GroupFolder(fuse.Path(), "own", User, 0755), nullptr,
         nullptr, true, true},
        {"his own folder whose look fails", GroupFolder(base.Path(), "unlooked", User, 0755), nullptr, "stat", true, true},
        {"his own folder whose file system's look fails", GroupFolder(base.Path(), "unknown", User, 0755), nullptr, "statfs", true, true},
        {"his own folder whose check of access fails", GroupFolder(base.Path(), "unchecked", User, 0755), nullptr, "access", true, true},
        {"his own folder whose look at the name beside fails", GroupFolder(base.Path(), "unnamed", User, 0755), nullptr, "lstat", true, true},
    };
    for (const auto& c : cases) {
        if (c.Folder.empty()) continue;   // bindfs could not mount here
        const TFilePlace place{c.Folder, "m.dam"};
        if (c.Held) {
            // The set file's name beside is the user's number.
            const std::string held = std::strcmp(c.Held, "set") == 0 ? c.Folder + "/.dorvane-set-" + std::to_string(User)
                                                                      : RecordName(TRecordKind::Rollback, c.Folder, place);
            WriteAllBytes(held, "the colleague's");
            EXPECT_EQ(::chown(held.c_str(), Colleague, TTestUsers::Dams), 0);
        }
        TRefuse::Call = c.Refused;
        TRefuse::Error = EIO;
        const int may = AsUser([&] {
            SetFileCallCheck(TRefuse::Check);
            return (DataMayHold(place, TRecordKind::Rollback) ? 1 : 0) + (DataMayHold(place, TRecordKind::Set) ? 2 : 0);
        });
        EXPECT_EQ(may, (c.Rollback ? 1 : 0) + (c.Set ? 2 : 0)) << c.What;
    }
}

// A folder the user may enter but not list (a group's drop folder, 2733) is not listed, and not
// named: its records are looked at by their names; a listing refused though the folder's
// permissions let him list it (a security module, a failing network disk), or failing, is named
// with its error. A folder's plain copies of a file's previous content are found by its listing, or
// where it cannot be listed by their names, a look that fails failing the look.
TEST(RecordPlaces, AFolderIsListedOrLookedIntoByNames)
{
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "the test acts as two users of a group";
    TempFolder base;
    ::chmod(base.Path().c_str(), 0755);
    const std::string drop = GroupFolder(base.Path(), "drop", Colleague, 02733), open = GroupFolder(base.Path(), "open", Colleague, 02775);
    for (const std::string& folder : {drop, open})
        for (const char* name : {"m.previous.dam", "m.previous-3.dam", "other.dam"}) WriteAllBytes(folder + "/" + name, "kept");
    const struct {
        std::string Folder;
        const char* Refused;
        int Error;
        int Listed;
        size_t Copies;
        int Looked;   // KeptCopiesIn's answer: 0 where it looked, else its error
    } cases[] = {
        {open, nullptr, 0, 0, 2, 0},
        {drop, nullptr, 0, NotListed, 2, 0},
        {open, "opendir", EACCES, EACCES, 2, 0},
        {open, "readdir", EIO, EIO, 2, 0},
        {drop, "lstat", EIO, NotListed, 0, EIO},
    };
    for (const auto& c : cases) {
        const std::string trace = c.Folder + " " + (c.Refused ? c.Refused : "");
        TRefuse::Call = c.Refused;
        TRefuse::Error = c.Error;
        // A bit each that does not hold: the listing's answer, the copies found, the look's answer.
        const int wrong = AsUser([&] {
            SetFileCallCheck(TRefuse::Check);
            std::vector<TFolderEntry> entries;
            std::vector<std::string> copies;
            const int listed = ListForRecords(c.Folder, entries);
            const int looked = KeptCopiesIn(c.Folder, "m.dam", copies) ? 0 : errno;
            return (listed != c.Listed ? 1 : 0) + (copies.size() != c.Copies ? 2 : 0) + (looked != c.Looked ? 4 : 0);
        });
        EXPECT_EQ(wrong, 0) << trace;
    }
}
