// A file name is bytes: a model, workbook or picture whose name is no UTF-8 (Latin-1, as a model
// copied from an old archive or a Windows share carries) is opened and saved under exactly its
// bytes, whichever way the name comes, and nothing is written under another name.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/tests/window/AppTestEnvironment.h"
#include "app/tests/window/AppTestSupport.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/services/Workbook.h"

namespace {

const std::string Latin1 = "Barrage_\xC9t\xE9";

// The model of the active window changed, then saved with File > Save.
void ChangeAndSave(TRunningProgram& program)
{
    program.Active()->Param.Dim.L1 += 1;
    program.Active()->Param.Donnees.Include(daChanged);
    program.Active()->MakeCurrent();
    program.Main()->FileSaveItem->Click();
    TestProcess();
}

}  // namespace

// Each way in a folder of its own that holds the sample under the Latin-1 name (but the ways that
// write a new file): the model opens as that file, is saved into it, and the folder holds that one
// name; a workbook and a picture are written under it.
TEST(FileNames, ALatin1NameIsOpenedAndSavedUnderItsBytesEveryWay)
{
    TRunningProgram program;
    const std::string sample = ReadAllBytes(program.Sample().ToUtf8());
    const struct {
        const char* Way;
        std::string Name;   // in the way's folder
        bool Exists;        // the sample under that name before
        std::function<void(const String& file)> Take;
    } ways[] = {
        {"open dialog", Latin1 + ".dam", true, [&](const String& file) {
             TestAnswerNextFileDialog({file});
             program.Main()->FileOpenItem->Click();
             ChangeAndSave(program);
         }},
        {"dropped", Latin1 + ".dam", true, [&](const String& file) {
             TestDropFiles(program.Main(), {file});
             ChangeAndSave(program);
         }},
        {"recent files", Latin1 + ".dam", true, [&](const String& file) {
             program.Main()->MRUFiles->Add(file);
             program.Main()->MRUFilesClick(program.Main()->MRUFiles, file);
             ChangeAndSave(program);
         }},
        {"save as", Latin1 + ".dam", false, [&](const String& file) {
             program.Main()->FileNewItem->Click();
             TestAnswerNextFileDialog({file});
             program.Main()->FileSaveAsItem->Click();
         }},
        {"workbook", Latin1 + ".xlsx", false, [](const String& file) {
             TWorkbook book;
             book.SetValue("A1", String("Dam"));
             book.SaveAs(file);
         }},
        {"picture", Latin1 + ".bmp", false, [](const String& file) {
             TBitmap picture;
             picture.SetSize(4, 3);
             picture.SaveToFile(file);
         }},
    };
    for (const auto& w : ways) {
        const std::string folder = program.Folder().Folder(w.Way), file = folder + "/" + w.Name;
        if (w.Exists) WriteAllBytes(file, sample);
        // else the program would refuse another name in a box
        ASSERT_EQ(String(file).ToUtf8(), file) << w.Way;
        w.Take(String(file));
        EXPECT_EQ(NamesIn(folder), std::set<std::string>{w.Name}) << w.Way;
        EXPECT_NE(ReadAllBytes(file), w.Exists ? sample : std::string()) << w.Way;
        if (std::string(w.Name).ends_with(".dam")) {
            EXPECT_EQ(program.Active()->Caption().ToUtf8(), file) << w.Way;
        }
    }
}

// The recent files kept in the settings file bring the name back as its bytes at the next start.
TEST(FileNames, ARecentLatin1NameComesBackAsItsBytes)
{
    TempFolder dams;
    const std::string file = dams.Path() + "/" + Latin1 + ".dam";
    ASSERT_EQ(String(file).ToUtf8(), file);   // else the program would refuse another name in a box
    std::string settings;
    {
        TRunningProgram program;
        WriteAllBytes(file, ReadAllBytes(program.Sample().ToUtf8()));
        TestAnswerNextFileDialog({String(file)});
        program.Main()->FileOpenItem->Click();
        ASSERT_EQ(program.Documents(), 1);
        ASSERT_TRUE(program.Exit());
        settings = program.SettingsText();
    }
    TRunningProgram again({}, settings);
    ASSERT_EQ(again.Main()->MRUFiles->Files().Count(), 1);
    ASSERT_EQ(again.Main()->MRUFiles->Files().Get(0).ToUtf8(), file);
    again.Main()->MRUFilesClick(again.Main()->MRUFiles, again.Main()->MRUFiles->Files().Get(0));
    ASSERT_EQ(again.Documents(), 1);
    EXPECT_EQ(again.Active()->Caption().ToUtf8(), file);
}

// A model named with a blank at its end, and one with a line break (in a folder with one too),
// beside the file whose name the settings would lose it to: kept in the settings at the next
// start, its recent entry, clicked in the File menu, opens that very file and File > Save writes
// into it, the other file as it was; the last folder comes back as it was too.
TEST(FileNames, ARecentNameWithABlankAtItsEndOrALineBreakOpensAndSavesItsOwnFile)
{
    const struct {
        const char* Folder;
        const char* Name;
        const char* Other;   // what a setting that loses the blank or the line break names
        const char* Kept;    // the entry in the settings file, after the folder
    } cases[] = {{"dams", "trail.dam ", "trail.dam", "trail.dam\\x20"},
                 {"new\nfolder", "new\nline.dam", "new line.dam", "new\\x0Aline.dam"}};
    for (const auto& c : cases) {
        TempFolder dams;
        const std::string folder = dams.Folder(c.Folder), file = folder + "/" + c.Name, other = folder + "/" + c.Other;
        std::string settings, sample;
        {
            TRunningProgram program;
            sample = ReadAllBytes(program.Sample().ToUtf8());
            WriteAllBytes(file, sample);
            WriteAllBytes(other, "another model");
            TestAnswerNextFileDialog({String(file)});
            program.Main()->FileOpenItem->Click();
            ASSERT_EQ(program.Documents(), 1) << c.Kept;
            ASSERT_TRUE(program.Exit());
            settings = program.SettingsText();
        }
        const std::string shownFolder = ShownName(String(folder)).ToUtf8();
        EXPECT_NE(settings.find("File1=\"" + shownFolder + "/" + c.Kept + "\"\n"), std::string::npos) << settings;
        TRunningProgram again({}, settings);
        EXPECT_EQ(LastDirectory.ToUtf8(), folder + "/");
        TMenuItem* anchor = again.Main()->RecentFilesAnchor;
        TMenuItem* entry = anchor->Parent()->Items(anchor->MenuIndex() + 2);   // after the separator
        EXPECT_EQ(StripHotkey(entry->Caption()).ToUtf8(), shownFolder + "/" + c.Kept);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);   // a box, were one to show, is named below rather than waited on
        entry->Click();
        TestProcess();
        ASSERT_EQ(again.Documents(), 1) << c.Kept;
        EXPECT_EQ(again.Active()->Caption().ToUtf8(), file);
        ChangeAndSave(again);
        EXPECT_TRUE(TestMessageBoxes().empty()) << TestMessageBoxes().front().Text;
        TestDropUnusedAnswers();
        EXPECT_NE(ReadAllBytes(file), sample) << c.Kept;
        EXPECT_EQ(ReadAllBytes(other), "another model") << c.Kept;
        EXPECT_EQ(NamesIn(folder), (std::set<std::string>{c.Name, c.Other})) << c.Kept;
    }
}
