// What saves of the version before left when they were killed is put back by the next open as
// that version put it back: its rollback files, named from their file's device and inode and
// holding no birth time, and its sets, which bind their files by inode numbers and checksums.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/RollbackTestSupport.h"

using namespace rollback;

namespace {

// A folder of tests/data/earlier: "before" holds the files as they were before the save, "left"
// as its killed save left them, with its records ("rollback of <name>", "set") whose devices and
// inodes (FOLDER, FILE) and seals (SUM) are to be filled in.
std::string Fixture(const std::string& name)
{
    const char* data = std::getenv("DORVANE_TEST_DATA");
    return std::string(data ? data : ".") + "/tests/data/earlier/" + name;
}

std::string IdentityText(const std::string& name)
{
    struct stat st {};
    ::stat(name.c_str(), &st);
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

// The text with FOLDER and FILE given, and SUM the checksum of the lines before it.
std::string Filled(std::string text, const std::string& folder, const std::string& file)
{
    for (const auto& [mark, value] : {std::pair{std::string("folder FOLDER\n"), "folder " + folder + "\n"},
                                      std::pair{std::string("file FILE\n"), "file " + file + "\n"}})
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    const size_t sum = text.find("sum SUM\n");
    return text.substr(0, sum) + "sum " + std::to_string(Fnv(text.substr(0, sum))) + "\n" + text.substr(sum + 8);
}

// The fixture's files put in the folder, and its records, made for them, in `records` (the folder
// or the user's data folder) under the names the version before gave them.
void PlaceLeft(const std::string& fixture, const std::string& folder, const std::string& records)
{
    const std::string left = Fixture(fixture + "/left");
    for (const std::string& name : NamesIn(left))
        if (!name.starts_with("rollback of ") && name != "set") WriteAllBytes(folder + "/" + name, ReadAllBytes(left + "/" + name));
    for (const std::string& name : NamesIn(left)) {
        std::string record;
        if (name.starts_with("rollback of ")) {
            const std::string file = IdentityText(folder + "/" + name.substr(12));
            WriteAllBytes(record = records + "/.dorvane-rollback-" + NameSum(file), Filled(ReadAllBytes(left + "/" + name), IdentityText(folder), file));
        } else if (name == "set") {
            record = records == folder ? folder + "/.dorvane-set-" + std::to_string(::geteuid())
                                       : records + "/.dorvane-set-" + NameSum(IdentityText(folder));
            WriteAllBytes(record, Filled(ReadAllBytes(left + "/" + name), IdentityText(folder), std::string()));
        }
        if (!record.empty()) ::chmod(record.c_str(), 0600);
    }
}

}  // namespace

// A study of four files written in place by the version before, killed as it wrote its third: two
// hold their new content, one is half written and one as it was. Its set file and rollback files
// lie beside the files, or in the data folder where the folder took none. The next open of one of
// its files puts every file back as it was, says so of each it put back, and leaves nothing of the
// save.
TEST(EarlierRecords, AStudyWrittenInPlaceAndKilledIsPutBackWhole)
{
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
    for (const bool beside : {true, false}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        const std::string dataFolder = data.Folder("dorvane"), records = beside ? dir.Path() : dataFolder;
        ::chmod(dataFolder.c_str(), 0700);
        PlaceLeft("study", dir.Path(), records);
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(dir / "Statistic.out")), String()) << beside;
        SetFileNotice(nullptr);
        std::vector<String> putBack;
        for (const char* name : names) {
            EXPECT_EQ(ReadAllBytes(dir / name), ReadAllBytes(Fixture(std::string("study/before/") + name))) << beside << ", " << name;
            if (std::string(name) != "Statistic.out")
                putBack.push_back("The file " + String(dir / name) + " was put back as it was before a save that did not finish.");
        }
        EXPECT_EQ(Notices, putBack) << beside;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>(std::begin(names), std::end(names)))) << beside;
        EXPECT_TRUE(NamesIn(dataFolder).empty()) << beside;
    }
}

// A model written in place by the version before, killed part-way, in a folder that took no new
// file: its rollback file lies in the data folder. The next open of the model puts it back.
TEST(EarlierRecords, AModelWhoseRollbackFileLiesInTheDataFolderIsPutBack)
{
    TempFolder dir, data;
    const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::string records = data.Folder("dorvane");
    ::chmod(records.c_str(), 0700);
    PlaceLeft("model", dir.Path(), records);
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(dir / "m.dam")), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(ReadAllBytes(dir / "m.dam"), ReadAllBytes(Fixture("model/before/m.dam")));
    EXPECT_EQ(Notices, std::vector<String>{"The file " + String(dir / "m.dam") + " was put back as it was before a save that did not finish."});
    EXPECT_TRUE(NamesIn(records).empty());
}

// A study of the version before, killed as it put its files in their places ("PDF_CDF.in" not
// made yet), bound the files it made or replaced by their inode numbers alone. Another file at such a file's name that holds the
// recorded inode (a removed file's inode goes to the next new file) is never removed or renamed
// over: it is left as it is, and a previous file the save set aside is kept as a plain copy.
TEST(EarlierRecords, AFileAtTheInodeAnEarlierSetRecordedIsLeftAsItIs)
{
    for (const bool replaced : {false, true}) {
        TempFolder dir;
        const std::string aside = ".dorvane-aside-00112233aabbccdd";
        const std::string previous = replaced ? dir.Make(aside, TaggedBytes("previous in", 3000)) : std::string();
        // The set file made, then the other file, born since.
        const std::string record = dir.Make(".dorvane-set-" + std::to_string(::geteuid()), "");
        PastTheBirthOf(record);
        const std::string in = dir.Make("Statistic.in", TaggedBytes("the user's", 1000));
        struct stat st {}, was {};
        ::stat(in.c_str(), &st);
        ::stat(previous.c_str(), &was);
        const std::string kind = replaced ? "aside " + aside + " " + std::to_string(was.st_ino) + " " : std::string("new 0 ");
        std::string set = "Dorvane rollback set 2\nfolder " + IdentityText(dir.Path()) + "\nmember 12 Statistic.in " + kind +
                          std::to_string(st.st_ino) + "\nmember 10 PDF_CDF.in new 0 1\nend\n";
        set += "sum " + std::to_string(Fnv(set)) + "\n";
        WriteAllBytes(record, set);
        ::chmod(record.c_str(), 0600);
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(in)), String()) << replaced;
        SetFileNotice(nullptr);
        EXPECT_EQ(ReadAllBytes(in), TaggedBytes("the user's", 1000)) << replaced;
        std::set<std::string> names = {"Statistic.in"};
        if (replaced) {
            names.insert("Statistic.previous.in");
            EXPECT_EQ(ReadAllBytes(dir / "Statistic.previous.in"), TaggedBytes("previous in", 3000));
        }
        EXPECT_EQ(NamesIn(dir.Path()), names) << replaced;
        EXPECT_EQ(Notices.size(), 1u) << replaced;
    }
}

// A study of four files over the user's previous run, killed under an earlier version as it put
// its files in their places, at its second or third rename: the files renamed hold their new
// content, the others their previous one, each previous file kept under a second name, and the
// set file binds the files by inode numbers, or by identities, sizes and times of last change. The
// next open puts back the files renamed and lets
// the second names of the others go, says so of each file it put back and of no other, and leaves
// the four files alone: no plain copy of a file that did not change, none that is the file itself.
TEST(EarlierRecords, AStudyOverAPreviousRunKilledAsItsFilesTookTheirPlacesIsPutBackWhole)
{
    const char* const names[] = {"Statistic.in", "PDF_CDF.in", "PDF_CDF.out", "Statistic.out"};
    for (const auto& [version, renames] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{4, 2}, std::pair{4, 3}}) {
        TempFolder dir, data;
        const EnvScope dataHome("XDG_DATA_HOME", data.Path().c_str());
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> previous;
        std::vector<ino_t> previousInodes;
        for (const char* name : names) {
            previous.push_back(TaggedBytes(std::string("old ") + name, 3000));
            WriteAllBytes(dir / name, previous.back());
            struct stat st {};
            ::stat((dir / name).c_str(), &st);
            previousInodes.push_back(st.st_ino);
            files.emplace_back(dir / name, TaggedBytes(std::string("new ") + name, 4000));
        }
        if (BirthOf(dir / names[0]) == 0) GTEST_SKIP() << "the file system here keeps no birth times";
        static int left;
        left = renames;
        KillSet(files, "rename", [] { return --left == 0; });
        // The set file as the earlier version wrote it, of the aside names the save gave.
        const std::string setFile = SetFileIn(dir.Path());
        if (version == 4) {
            MakeSetVersion4(setFile);
            ASSERT_TRUE(ReadAllBytes(setFile).starts_with("Dorvane rollback set 4\n"));
        } else {
            const std::string made = ReadAllBytes(setFile);
            std::string set = "Dorvane rollback set 2\nfolder " + IdentityText(dir.Path()) + "\n";
            for (size_t i = 0; i < std::size(names); ++i) {
                std::smatch aside;
                ASSERT_TRUE(std::regex_search(made, aside, std::regex(std::string(" ") + names[i] + " aside (\\S+) "))) << renames;
                struct stat now {};
                ::stat((dir / names[i]).c_str(), &now);
                const bool placed = static_cast<int>(i) < renames - 1;
                set += "member " + std::to_string(std::strlen(names[i])) + " " + names[i] + " aside " + aside[1].str() + " " +
                       std::to_string(previousInodes[i]) + " " + std::to_string(placed ? now.st_ino : 1 + i) + "\n";
            }
            set += "end\n";
            WriteAllBytes(setFile, set + "sum " + std::to_string(Fnv(set)) + "\n");
        }
        Notices.clear();
        SetFileNotice(Collect);
        EXPECT_EQ(RecoverRollbacks(String(dir / names[3])), String()) << version << ", " << renames;
        SetFileNotice(nullptr);
        std::vector<String> putBack;
        for (size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(ReadAllBytes(dir / names[i]), previous[i]) << version << ", " << renames << ", " << names[i];
            if (static_cast<int>(i) < renames - 1)
                putBack.push_back("The file " + String(dir / names[i]) + " was put back as it was before a save that did not finish.");
        }
        EXPECT_EQ(Notices, putBack) << version << ", " << renames;
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>(std::begin(names), std::end(names)))) << version << ", " << renames;
    }
}
