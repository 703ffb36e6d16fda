// The recent-files list: its order and size, its menu items after the anchor, and its storage
// in the settings file, a text file and the user's registry.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/MRUfiles.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

std::vector<std::string> Names(const TMRUFiles& mru)
{
    std::vector<std::string> names;
    for (Integer i = 0; i < mru.Files().Count(); ++i) names.push_back(mru.Files().Get(i).ToUtf8());
    return names;
}

// Gives the file's bytes with their line ends as stored, which the CRLF checks below rely on; a
// file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A File menu "&Open", anchor, "E&xit" with the list's items after the anchor.
struct FileMenu {
    // Must stay the first member: the initialisers below take its address, and members are built
    // in the order they are declared.
    TComponent owner{nullptr};
    TMainMenu* menu = new TMainMenu(&owner);
    TMenuItem* file = new TMenuItem(&owner);
    TMenuItem* anchor = new TMenuItem(&owner);
    FileMenu()
    {
        file->SetCaption("&File");
        menu->Items()->Add(file);
        auto* open = new TMenuItem(&owner);
        open->SetCaption("&Open");
        file->Add(open);
        anchor->SetVisible(false);
        file->Add(anchor);
    }
    // Hidden items are listed too, so the anchor, which has no caption, shows up as an empty
    // string at index 1, and the list's separator, when there is one, at index 2.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (Integer i = 0; i < file->Count(); ++i) captions.push_back(file->Items(i)->Caption().ToUtf8());
        return captions;
    }
};

class Clicks : public TObject {
public:
    void Click(TObject* Sender, const String& FileName)
    {
        sender = Sender;
        names.push_back(FileName.ToUtf8());
    }
    TObject* sender = nullptr;
    std::vector<std::string> names;
};

}  // namespace

TEST(MRUFiles, AddPutsTheNameFirstOnceAndKeepsAtMostMaxEntries)
{
    TMRUFiles mru(nullptr);
    mru.SetMaxEntries(8);
    for (int i = 1; i <= 8; ++i) mru.Add(String("/d/f") + IntToStr(i) + ".dam");
    EXPECT_EQ(mru.Files().Count(), 8);
    mru.Add("/d/F3.DAM");   // already there in other letters: moves up as now written
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/d/F3.DAM", "/d/f8.dam", "/d/f7.dam", "/d/f6.dam", "/d/f5.dam",
                                                    "/d/f4.dam", "/d/f2.dam", "/d/f1.dam"}));
    mru.Add("/d/f9.dam");   // a ninth name pushes out the oldest
    EXPECT_EQ(mru.Files().Count(), 8);
    EXPECT_EQ(Names(mru).front(), "/d/f9.dam");
    // f1 was the last entry, and moving F3 up did not change that, so the ninth name drops f1 and
    // f2 becomes the last.
    EXPECT_EQ(Names(mru).back(), "/d/f2.dam");
    mru.Add("");
    EXPECT_EQ(mru.Files().Count(), 8);

    // A smaller maximum leaves one less than itself.
    mru.SetMaxEntries(4);
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/d/f9.dam", "/d/F3.DAM", "/d/f8.dam"}));
}

TEST(MRUFiles, RemoveAndRenameFindNamesIgnoringLetterCase)
{
    TMRUFiles mru(nullptr);
    for (const char* name : {"/a.dam", "/b.dam", "/c.dam"}) mru.Add(name);   // c, b, a
    mru.Rename("/B.DAM", "/bb.dam");   // in place
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/c.dam", "/bb.dam", "/a.dam"}));
    mru.Rename("", "/new.dam");        // an empty old name adds
    mru.Rename("/C.dam", "");          // an empty new name removes
    mru.Rename("/a.dam", "/a.dam");    // the same name: nothing
    // Adding gives new, c, bb, a; removing c, found as /C.dam, leaves new, bb, a, and the last
    // call changes neither the order nor the names.
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/new.dam", "/bb.dam", "/a.dam"}));
    mru.Remove("/A.DAM");
    mru.Remove("/nothere.dam");
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/new.dam", "/bb.dam"}));
}

TEST(MRUFiles, MenuShowsSeparatorThenNamesAfterTheAnchor)
{
    FileMenu menu;
    TMRUFiles mru(&menu.owner);
    mru.SetMaxEntries(8);
    mru.SetNumbered(false);
    mru.SetMenuItem(menu.anchor);
    EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"&Open", ""}));   // empty list: no separator
    mru.Add("/dams/old.dam");
    mru.Add("/dams/new.dam");
    EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"&Open", "", "-", "/dams/new.dam", "/dams/old.dam"}));
    EXPECT_EQ(menu.file->Items(3)->Hint(), String("Opens /dams/new.dam"));

    Clicks clicks;
    mru.OnClick = TMRUClickEvent(&clicks, &Clicks::Click);
    // Index 4 is the second name, after Open, the anchor, the separator and new.dam; taking the
    // second shows that the event carries the clicked item's own name and not merely the newest.
    menu.file->Items(4)->Click();
    EXPECT_EQ(clicks.sender, &mru);
    EXPECT_EQ(clicks.names, std::vector<std::string>{"/dams/old.dam"});

    mru.Remove("/dams/new.dam");
    EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"&Open", "", "-", "/dams/old.dam"}));
    mru.SetMenuItem(nullptr);   // the items leave the old anchor's menu
    EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"&Open", ""}));
}

TEST(MRUFiles, NumberedCaptionsCarryTenNumbersThenTwoBlanks)
{
    FileMenu menu;
    TMRUFiles mru(&menu.owner);
    mru.SetMaxEntries(20);
    mru.SetMenuItem(menu.anchor);
    // Numbered captions are in force without a call to SetNumbered. Adding from f11 down to f1
    // makes f1 the newest, so each name's digits match its place in the menu.
    for (int i = 11; i >= 1; --i) mru.Add(String("f") + IntToStr(i));
    const std::vector<std::string> captions = menu.Captions();
    ASSERT_EQ(captions.size(), 2u + 1u + 11u);
    EXPECT_EQ(captions[3], "&1 f1");
    // The ampersand stands before the 1 of 10, so the tenth item has the same accelerator key as
    // the first.
    EXPECT_EQ(captions[12], "&10 f10");
    EXPECT_EQ(captions[13], "  f11");
}

TEST(MRUFiles, IniSectionIsRewrittenAndReadUpToTheFirstGap)
{
    TempFolder folder;
    const std::string ini = folder.Make("dorvane.ini", "[Recent Files]\nFile1=/x/one.dam\nFile2=/x/two.dam\n"
                                                       "File3=/x/three.dam\n[Window]\nTop=5\n");
    TMRUFiles mru(nullptr);
    mru.SetMaxEntries(8);
    mru.LoadFromIni(ini.c_str(), "Recent Files");
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/x/one.dam", "/x/two.dam", "/x/three.dam"}));
    mru.Remove("/x/two.dam");
    mru.SaveToIni(ini.c_str(), "Recent Files");
    std::string text = ReadText(ini);
    // Saving ends lines with CRLF; dropping the carriage returns lets the search below span two
    // lines with a plain newline.
    std::erase(text, '\r');
    // The keys are renumbered from the list's order: with two.dam gone, three.dam moves from File3
    // to File2.
    EXPECT_NE(text.find("File1=/x/one.dam\nFile2=/x/three.dam\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("File3"), std::string::npos) << text;   // no stale key
    EXPECT_NE(text.find("Top=5"), std::string::npos) << text;

    const std::string gap = folder.Make("gap.ini", "[Recent Files]\nFile1=/x/one.dam\nFile3=/x/three.dam\n");
    // Loading replaces the list instead of adding to it: three.dam, held until now, is gone, and
    // File3 is not reached because File2 is absent.
    mru.LoadFromIni(gap.c_str(), "Recent Files");
    EXPECT_EQ(Names(mru), std::vector<std::string>{"/x/one.dam"});
    mru.LoadFromIni((folder / "missing.ini").c_str(), "Recent Files");
    EXPECT_EQ(mru.Files().Count(), 0);
}

TEST(MRUFiles, RegistryLoadSkipsMissingValuesAndTextFileHoldsOneNamePerLine)
{
    TempFolder folder;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; old itself is used
    // afterwards only to tell set from unset.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    // The registry is a file under XDG_CONFIG_HOME, with the key's path as section name, so the
    // variable must point to the temporary folder before the first load.
    folder.Make("dorvane/registry.ini", "[Software\\Dorvane\\Recent]\nFile1=/r/one.dam\nFile3=/r/three.dam\n");

    TMRUFiles mru(nullptr);
    mru.SetMaxEntries(8);
    mru.LoadFromRegistry("Software\\Dorvane\\Recent");
    // Here the gap at File2 is skipped, where the settings file's reader would stop after one.dam.
    EXPECT_EQ(Names(mru), (std::vector<std::string>{"/r/one.dam", "/r/three.dam"}));
    mru.Add("/r/new.dam");
    mru.SaveToRegistry("Software\\Dorvane\\Recent");
    TMRUFiles back(nullptr);
    back.LoadFromRegistry("Software\\Dorvane\\Recent");
    EXPECT_EQ(Names(back), (std::vector<std::string>{"/r/new.dam", "/r/one.dam", "/r/three.dam"}));
    back.LoadFromRegistry("Software\\Nobody");
    EXPECT_EQ(back.Files().Count(), 0);
    // The environment belongs to the whole process, so it is put back for later tests. The checks
    // since setenv are EXPECT, which do not leave the function, so a failed one still gets here.
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");

    const std::string list = folder / "recent.txt";
    mru.SaveToFile(list.c_str());
    EXPECT_EQ(ReadText(list), "/r/new.dam\r\n/r/one.dam\r\n/r/three.dam\r\n");
    back.LoadFromFile(list.c_str());
    EXPECT_EQ(Names(back), Names(mru));
}

// Each store keeps a name exactly (a blank at its end, a line break, a Latin-1 byte, a file named
// with the escape of one, letters beyond Windows-1252), and the menu shows each name as it is,
// apart from every other, an "&" in it marking no accelerator, a bar in it whole in the status line.
TEST(MRUFiles, EveryStoreKeepsANameExactlyAndTheMenuShowsItAsItIs)
{
    // The second name holds a backslash, x, C and 9 as separate characters; the third holds the
    // single bytes C9 and E9. They must stay two different files in the stores and in the menu.
    const std::vector<std::string> names = {"/x/R&D.dam", "/x/Barrage_\\xC9t\\xE9.dam", "/x/Barrage_\xC9t\xE9.dam",
                                            "/x/new\nline.dam", "/x/trail.dam ", "/x/a|b.dam", "/x/Плотина.dam"};
    FileMenu menu;
    TMRUFiles mru(&menu.owner);
    mru.SetMaxEntries(8);
    mru.SetNumbered(false);
    mru.SetMenuItem(menu.anchor);
    // Added last to first, because each Add goes to the front; the list then stands in the order
    // of names.
    for (auto name = names.rbegin(); name != names.rend(); ++name) mru.Add(String(*name));
    ASSERT_EQ(Names(mru), names);
    // A byte that is not UTF-8 is shown as \xC9, so a real backslash is doubled to keep the second
    // name apart from the third.
    const std::vector<std::string> shown = {"/x/R&D.dam", "/x/Barrage_\\\\xC9t\\\\xE9.dam", "/x/Barrage_\\xC9t\\xE9.dam",
                                            "/x/new\\x0Aline.dam", "/x/trail.dam\\x20", "/x/a|b.dam", "/x/Плотина.dam"};
    for (size_t i = 0; i < names.size(); ++i) {
        const String hint = menu.file->Items(3 + Integer(i))->Hint();
        EXPECT_EQ(StripHotkey(menu.file->Items(3 + Integer(i))->Caption()).ToUtf8(), shown[i]);
        EXPECT_EQ(GetLongHint(hint).ToUtf8(), "Opens " + shown[i]);
        // Both halves of a hint read back to the same name, although they spell a bar differently.
        EXPECT_EQ(NameOfShown(GetShortHint(hint)), NameOfShown(GetLongHint(hint))) << shown[i];
    }
    // Index 8 is a|b.dam, three items past i = 5. A bar divides the short half of a hint from the
    // long one, so the short half spells it \x7C.
    EXPECT_EQ(GetShortHint(menu.file->Items(8)->Hint()), "Opens /x/a\\x7Cb.dam");

    TempFolder folder;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    const std::string ini = folder / "dorvane.ini", list = folder / "recent.txt";
    mru.SaveToIni(ini.c_str(), "Recent Files");
    mru.SaveToRegistry("Software\\Dorvane\\Recent");
    mru.SaveToFile(list.c_str());
    const struct {
        const char* Store;
        std::function<void(TMRUFiles&)> Load;
    } stores[] = {{"settings file", [&](TMRUFiles& m) { m.LoadFromIni(ini.c_str(), "Recent Files"); }},
                  {"registry", [](TMRUFiles& m) { m.LoadFromRegistry("Software\\Dorvane\\Recent"); }},
                  {"text file", [&](TMRUFiles& m) { m.LoadFromFile(list.c_str()); }}};
    for (const auto& s : stores) {
        TMRUFiles back(nullptr);
        back.SetMaxEntries(8);
        s.Load(back);
        EXPECT_EQ(Names(back), names) << s.Store;
    }
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // A name that needs an escape is written in quotes with its backslashes doubled; the others,
    // those with an ampersand, a bar or Cyrillic letters, stand bare.
    EXPECT_EQ(ReadText(ini), "[Recent Files]\r\nFile1=/x/R&D.dam\r\nFile2=\"/x/Barrage_\\\\xC9t\\\\xE9.dam\"\r\n"
                             "File3=\"/x/Barrage_\\xC9t\\xE9.dam\"\r\nFile4=\"/x/new\\x0Aline.dam\"\r\nFile5=\"/x/trail.dam\\x20\"\r\nFile6=/x/a|b.dam\r\n"
                             "File7=/x/Плотина.dam\r\n");
}
