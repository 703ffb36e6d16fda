#include <gtest/gtest.h>

#include "platform/rtl/FileSys.h"
#include "platform/services/FileCompletion.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

std::vector<String> Names(std::initializer_list<std::string> names, const std::string& prefix)
{
    std::vector<String> r;
    for (const std::string& n : names) r.emplace_back(prefix + n);
    return r;
}

}  // namespace

TEST(FileCompletion, ListsMatchingFilesAndFolders)
{
    TempFolder tmp;
    tmp.Make("Dam1.dam");
    tmp.Make("dam2.dam");
    tmp.Make(".damrc");
    tmp.Folder("Dams");
    tmp.Make("report.txt");
    std::string base = tmp.Path() + "/";
    struct Case { std::string typed; TCompletionKind kind; std::vector<String> expected; };
    const Case cases[] = {
        {base + "da", TCompletionKind::ckFilesAndFolders, Names({"Dam1.dam", "dam2.dam", "Dams"}, base)},
        {base + "DAM", TCompletionKind::ckFoldersOnly, Names({"Dams"}, base)},
        {base + ".d", TCompletionKind::ckFilesAndFolders, Names({".damrc"}, base)},
        {base, TCompletionKind::ckFilesAndFolders, Names({"Dam1.dam", "dam2.dam", "Dams", "report.txt"}, base)},
        {base + "x", TCompletionKind::ckFilesAndFolders, {}},
        {base + "missing/d", TCompletionKind::ckFilesAndFolders, {}},
        {"", TCompletionKind::ckFilesAndFolders, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CompleteFileName(c.typed, c.kind), c.expected) << c.typed;
}

TEST(FileCompletion, RelativeNamesCompleteInTheCurrentFolder)
{
    TempFolder tmp;
    tmp.Make("sub/inner.dam");
    tmp.Make("sample.dam");
    String saved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(String(tmp.Path())));
    EXPECT_EQ(CompleteFileName("s", TCompletionKind::ckFilesAndFolders), Names({"sample.dam", "sub"}, ""));
    EXPECT_EQ(CompleteFileName("sub/i", TCompletionKind::ckFilesAndFolders), Names({"inner.dam"}, "sub/"));
    SetCurrentDir(saved);
}

// A name field holds names as they are shown: a folder named with a Latin-1 byte, a line break
// and a blank at its end is completed as it shows, and so is each name inside it, after the
// folder part as typed (its escapes in either case, relative to the folder given); a start cut
// inside an escape still finds the name.
TEST(FileCompletion, ANameFieldCompletesNamesAsTheyAreShown)
{
    TempFolder tmp;
    const std::string odd = "Dos_\xC9t\xE9\nx ";
    for (const char* name : {"Sortie_\xC9t\xE9.out", "a|b.dam", "R\xE2\x80\xAE.dam", "lit\\x41.dam", "trail.dam "}) tmp.Make(odd + "/" + name);
    const String base = tmp.Path() + "/";
    const String shown = "Dos_\\xC9t\\xE9\\x0Ax\\x20";
    const struct {
        String Typed, Folder;
        std::vector<String> Expected;
    } cases[] = {
        {base + "D", "", {base + shown}},
        {base + shown + "/", "", {base + shown + "/a|b.dam", base + shown + "/lit\\\\x41.dam", base + shown + "/R\\u202E.dam",
                                  base + shown + "/Sortie_\\xC9t\\xE9.out", base + shown + "/trail.dam\\x20"}},
        {"Dos_\\xc9t\\xe9\\x0ax\\x20/s", tmp.Path(), {"Dos_\\xc9t\\xe9\\x0ax\\x20/Sortie_\\xC9t\\xE9.out"}},
        {"Dos_\\xc9t\\xe9\\x0ax\\x20/Sortie_\\", tmp.Path(), {"Dos_\\xc9t\\xe9\\x0ax\\x20/Sortie_\\xC9t\\xE9.out"}},
        {base + shown + "/lit\\\\", "", {base + shown + "/lit\\\\x41.dam"}},
        {base + shown + "/lit\\x41", "", {}},   // the name with a letter A is another
    };
    for (const auto& c : cases) EXPECT_EQ(CompleteShownFileName(c.Typed, c.Folder, TCompletionKind::ckFilesAndFolders), c.Expected) << c.Typed;
    EXPECT_EQ(CompleteShownFileName(base, "", TCompletionKind::ckFoldersOnly), std::vector<String>{base + shown});
}
