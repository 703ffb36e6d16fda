// Where the program's file dialogs open: one that names no folder of its own opens in the folder
// of the model worked on, or in the user's home folder when there is none; never in the
// program's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "analysis/Graphiques.h"
#include "analysis/Memo.h"
#include "analysis/ReportEpures.h"
#include "app/tests/window/AppTestSupport.h"
#include "platform/rtl/FileSys.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {

// The user's home folder, a temporary one for the test.
class THomeFolder {
public:
    THomeFolder()
    {
        const char* home = std::getenv("HOME");
        if (home) FSaved = home;
        setenv("HOME", FFolder.Path().c_str(), 1);
    }
    ~THomeFolder()
    {
        if (FSaved) setenv("HOME", FSaved->c_str(), 1);
        else unsetenv("HOME");
    }
    String Path() const { return String(FFolder.Path() + "/"); }

private:
    TempFolder FFolder;
    std::optional<std::string> FSaved;
};

// The folder the next file dialog opens in, the dialog cancelled; empty when none showed.
String FolderOfTheDialogOf(const std::function<void()>& command)
{
    TestDropUnusedAnswers();
    TestAnswerNextFileDialog({});
    command();
    TestProcess();
    return TestDropUnusedAnswers().FileDialogs == 0 ? TestLastFileDialog().InitialDir : String("(no dialog)");
}

// Opens the joint plots of the analysed document and runs `use` in their window.
void InJointPlots(TMDIChild* d, const std::function<void(TGraphicsDlg*)>& use)
{
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphicsDlg*>(form);
        ASSERT_NE(plots, nullptr);
        plots->CombinationListChange(plots, 0, 0);
        plots->JointListChange(plots, 0, 0);
        use(plots);
        form->Close();
    });
    d->GraphicalViews1->Click();
}

// Opens the text report of the joint plots ("Values") and runs `use` in its window.
void InJointReport(TMDIChild* d, const std::function<void(TGraphicValue*)>& use)
{
    InJointPlots(d, [&](TGraphicsDlg* plots) {
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* report = dynamic_cast<TGraphicValue*>(form);
            ASSERT_NE(report, nullptr);
            use(report);
            form->Close();
        });
        TestClick(plots->valuesbutton, 4, 4);
    });
}

// Opens the stability drawings of the analysed document and runs `use` in their window.
void InStabilityDrawings(TMDIChild* d, const std::function<void(TReportEpures*)>& use)
{
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* drawings = dynamic_cast<TReportEpures*>(form);
        ASSERT_NE(drawings, nullptr);
        use(drawings);
        form->Close();
    });
    d->StabilityDrawings1->Click();
}

}  // namespace

// The sample kept in a folder of models of its own, opened and analysed; the open dialog was last
// in another folder. Each dialog of the results that names no folder opens beside the model.
TEST(FileDialogFolders, TheResultsDialogsOpenInTheModelsFolder)
{
    TempFolder models;
    const std::string model = models / "Dam.dam";
    std::filesystem::copy_file(std::string(PROGRAMDATA_DIR) + "samples/GravityDam60m.dam", model);
    TRunningProgram program({model});
    std::filesystem::copy(std::string(PROGRAMDATA_DIR) + "Excel", program.Folder() / "Excel");
    TMDIChild* d = program.Active();
    ASSERT_EQ(d->Caption(), String(model));
    d->Param.Statistiques.AnalysesDemandees = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->Results1->Enabled());
    LastDirectory = "/srv/elsewhere/";
    const String folder(models.Path() + "/");

    const struct {
        const char* Name;
        std::function<void()> Command;
    } dialogs[] = {
        {"joint report, File > Save", [&] { InJointReport(d, [](TGraphicValue* r) { r->Save1->Click(); }); }},
        {"joint report, File > Open", [&] { InJointReport(d, [](TGraphicValue* r) { r->Open1->Click(); }); }},
        {"stability drawings, Save", [&] { InStabilityDrawings(d, [](TReportEpures* w) { w->ButtonSaveClick(w); }); }},
        {"stability drawings, Print to a PDF file",
         [&] { InStabilityDrawings(d, [](TReportEpures* w) { w->ButtonPrintClick(w); }); }},
        {"MS Excel > Model parameters", [&] { d->MSExcel1->Items(0)->Click(); }},
    };
    for (const auto& dialog : dialogs) EXPECT_EQ(FolderOfTheDialogOf(dialog.Command), folder) << dialog.Name;
}

// At the first start no folder is remembered: the open dialog, and the save dialogs of a new
// model, open in the user's home folder, not in the program's folder. A model made once the open
// dialog has been elsewhere is saved where that dialog was; saved at exit while another document
// is active, a model is still saved in its own folder.
TEST(FileDialogFolders, ANewModelAtTheFirstStartIsSavedInTheHomeFolder)
{
    THomeFolder home;
    TRunningProgram program;
    EXPECT_EQ(LastDirectory, home.Path());
    EXPECT_EQ(FolderOfTheDialogOf([&] { program.Main()->FileOpenItem->Click(); }), home.Path());
    program.Main()->FileNewItem->Click();
    TMDIChild* first = program.Active();
    EXPECT_EQ(FolderOfTheDialogOf([&] { program.Main()->FileSaveItem->Click(); }), home.Path());
    EXPECT_EQ(FolderOfTheDialogOf([&] { program.Main()->FileSaveAsItem->Click(); }), home.Path());

    TempFolder models;
    LastDirectory = String(models.Path() + "/");
    program.Main()->FileNewItem->Click();
    ASSERT_NE(program.Active(), first);
    EXPECT_EQ(FolderOfTheDialogOf([&] { program.Main()->FileSaveAsItem->Click(); }), LastDirectory);
    first->Param.Donnees.Include(daChanged);
    EXPECT_EQ(FolderOfTheDialogOf([&] {
                  TestAnswerNextMessageBox(mrYes);
                  EXPECT_FALSE(program.Exit());
              }),
              home.Path());
    EXPECT_EQ(TestMessageBoxes().back().Text, "Save file: " + first->Caption() + "\rbefore closing Dorvane?");
}
