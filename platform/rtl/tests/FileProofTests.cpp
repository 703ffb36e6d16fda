// A rollback file acts only on the file its save was made for, at the file's own name too: of its
// inode, and of its birth time or, where the file system keeps none, its generation; with the
// owner and permissions the save left. Another file that took the inode, whatever its bytes, and a
// file nothing tells apart, are left as they are, the previous content kept in a plain copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

// A private model (0600) with a second name, written in place by a save killed part-way (3 000
// bytes before, 5 000 to come; stopped at its 2 000th byte), then opened twice on a file system
// that keeps no birth times, as ext4 made with 128-byte inodes: the model itself is put back, its
// generation proving it, and so is a colleague's model the user saved in place, which keeps its
// owner. Both its names removed and a new file made at its own name that took its inode (the
// rollback file claims it, as ext4 gives the lowest free inode first): the user's of the new bytes
// then zeros, of the new bytes whole, of his own other bytes, a colleague's (0666) of the new bytes
// then zeros, and the same where the rollback file is the earliest version's (no birth time, no
// generation, no owner; the file born since, on a file system that keeps birth times): each is
// left as it is, named once as removed or replaced, and the previous content kept in a plain copy
// of the user's. The model of another owner or other permissions since is left as it is as
// changed; on a disk that keeps neither birth times nor generations nothing tells it, and it is
// left as it is, named so.
TEST(FileProof, AtItsOwnNameOnlyItsIdentityProvesAFile)
{
    const std::string previous = TaggedBytes("previous", 3000), made = TaggedBytes("new", 5000);
    const std::string newThenZeros = made.substr(0, 3500) + std::string(1500, '\0');
    const std::string mixed = made.substr(0, 2000) + previous.substr(2000);   // the save stopped at its 2 000th byte
    enum TLeave { KilledSave, ColleaguesModel, NewFile, OtherOwner, OtherPermissions };
    enum TTold { PutBack, Gone, Changed, NotTold };
    const struct {
        const char* Name;
        TLeave Leave;
        std::string Bytes;
        TTold Told;
        bool Colleagues = false, Births = false, Generations = true, Earliest = false;
    } cases[] = {
        {"the model, its save killed", KilledSave, "", PutBack},
        {"a colleague's model (0666) he saved in place, its save killed", ColleaguesModel, "", PutBack, true},
        {"the user's new file of the new bytes then zeros", NewFile, newThenZeros, Gone},
        {"the user's new file of the new bytes whole", NewFile, made, Gone},
        {"the user's new file of his own bytes", NewFile, TaggedBytes("his own", 2000), Gone},
        {"a colleague's new file of the new bytes then zeros", NewFile, newThenZeros, Gone, true},
        {"a colleague's new file born since, the rollback file the earliest version's", NewFile, newThenZeros, Gone, true, true, true, true},
        {"the model, of another owner since", OtherOwner, "", Changed},
        {"the model, of other permissions since", OtherPermissions, "", Changed},
        {"the model, on a disk that keeps neither birth times nor generations", KilledSave, "", NotTold, false, false, false},
    };
    for (const auto& c : cases) {
        if (c.Colleagues && !CanActAsOtherUsers()) continue;
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string model = dir.Make("m.dam", previous), second = dir / "m second.dam";
        ::chmod(model.c_str(), 0600);
        ::link(model.c_str(), second.c_str());
        if ((c.Generations && GenerationOf(model) < 0) || (c.Births && BirthOf(model) == 0)) continue;
        if (c.Leave == ColleaguesModel) {
            ASSERT_EQ(::chown(model.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0) << c.Name;
            ::chmod(model.c_str(), 0666);
        }
        KillSaveInPlace(model, made);
        const std::string rollback = dir / RollbackFor(model);
        ASSERT_TRUE(fs::exists(rollback)) << c.Name;
        if (c.Earliest) RewriteHeader(rollback, MakeEarliest);
        if (c.Leave == NewFile) {
            ::unlink(model.c_str());
            ::unlink(second.c_str());
            PastTheBirthOf(rollback);
            WriteAllBytes(model, c.Bytes);
            if (c.Colleagues) {
                ASSERT_EQ(::chown(model.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0) << c.Name;
                ::chmod(model.c_str(), 0666);
            }
            struct stat now {};
            ::stat(model.c_str(), &now);
            RewriteHeader(rollback, [&](std::string& header) {
                SetLine(header, "file", std::to_string(now.st_dev) + " " + std::to_string(now.st_ino));
                if (!c.Earliest) SetLine(header, "born", "0");
            });
        }
        if (c.Leave != NewFile) WriteAllBytes(model, mixed);
        if (c.Leave == OtherPermissions) ::chmod(model.c_str(), 0640);
        const std::string left = ReadAllBytes(model);
        Notices.clear();
        SetFileNotice(Collect);
        {
            const TFileSystemSeen seen(c.Births, c.Generations, c.Leave == OtherOwner ? std::optional<uid_t>(::geteuid() + 1) : std::nullopt);
            EXPECT_EQ(RecoverRollbacks(String(model)), String()) << c.Name;
            EXPECT_EQ(RecoverRollbacks(String(model)), String()) << c.Name;
        }
        SetFileNotice(nullptr);
        const std::string kept = dir / "m.previous.dam";
        const String file = "The file " + String(model), keptIn = ": its previous content is kept in " + String(kept) + ".";
        const String told = c.Told == PutBack ? file + " was put back as it was before a save that did not finish."
                            : c.Told == Gone  ? file + " was removed or replaced since a save of it did not finish" + keptIn
                            : c.Told == Changed
                                ? file + " has changed since a save that did not finish" + keptIn
                                : file + " was left as it is since a save of it did not finish, as its disk cannot tell it from a file that took its place" + keptIn;
        EXPECT_EQ(Notices, std::vector<String>{told}) << c.Name;
        EXPECT_EQ(ReadAllBytes(model), c.Told == PutBack ? previous : left) << c.Name;
        EXPECT_FALSE(fs::exists(rollback)) << c.Name;
        if (c.Told == PutBack) {
            EXPECT_FALSE(fs::exists(kept)) << c.Name;
            continue;
        }
        // A plain copy of the user's, no other name of the file.
        EXPECT_EQ(ReadAllBytes(kept), previous) << c.Name;
        struct stat copy {};
        ::stat(kept.c_str(), &copy);
        EXPECT_EQ(copy.st_nlink, 1u) << c.Name;
        EXPECT_EQ(copy.st_uid, ::geteuid()) << c.Name;
        EXPECT_EQ(copy.st_mode & 07777, 0600u) << c.Name;
    }
}
