// Pictures of the analysis and result windows for people to look at.
#include <gtest/gtest.h>

#include "analysis/Progress.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

// The analysis window after the run on the sample model, the usual combination's table shown.
TEST(AnalysisScreenshots, AnalysisWindow)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        dlg->SectionListBox->SetSelection(1, 0);
        dlg->SectionListBoxSubItemClick(dlg, 1, 0);
        TestProcess();
        TBitmap picture;
        TestScreenshot(dlg, "analysis-window", picture);
        EXPECT_EQ(picture.Width(), dlg->Width());
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The sample's seismic load tables: each force column says which way the force acts with a
// load factor of +1, below the unit.
TEST(AnalysisScreenshots, SeismicLoadTables)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        const auto& entries = dlg->SectionListBox->Sections()[0]->SubItems();
        const struct {
            const char* Entry;
            const char* Picture;
        } tables[] = {{"Pseudo-static - stress analysis", "analysis-window-pseudo-static"},
                      {"Pseudo-dynamic - stability analysis", "analysis-window-pseudo-dynamic"}};
        for (const auto& table : tables) {
            const Integer index = entries.IndexOf(table.Entry);
            if (index < 0) {
                ADD_FAILURE() << "no entry " << table.Entry;
                continue;
            }
            dlg->SectionListBox->SetSelection(0, index);
            dlg->SectionListBoxSubItemClick(dlg, 0, index);
            TestProcess();
            EXPECT_EQ(dlg->Grid->FixedRows(), 4);
            EXPECT_EQ(dlg->Grid->Cells(0, 3), "Direction at +1");
            TBitmap picture;
            TestScreenshot(dlg, table.Picture, picture);
        }
        // The combination tables keep their three title rows.
        dlg->SectionListBox->SetSelection(1, 0);
        dlg->SectionListBoxSubItemClick(dlg, 1, 0);
        TestProcess();
        EXPECT_EQ(dlg->Grid->FixedRows(), 3);
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The summaries of the sample's Monte-Carlo and incremental-load runs, scrolled to the
// estimates of the failure probability.
TEST(AnalysisScreenshots, StudySummaries)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        for (Integer entry : {0, 1}) {
            dlg->SectionListBox->SetSelection(2, entry);
            dlg->SectionListBoxSubItemClick(dlg, 2, entry);
            dlg->Grid->SetLeftCol(entry == 0 ? 7 : 1);
            TestProcess();
            TBitmap picture;
            TestScreenshot(dlg, entry == 0 ? "analysis-window-monte-carlo" : "analysis-window-incremental", picture);
            EXPECT_EQ(picture.Width(), dlg->Width());
        }
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of Incremental Load Analyses");
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The summaries of studies whose joint cracks through: the Monte-Carlo statistics of the
// stresses over the simulations that have them, the title counting the others, and the
// incremental steps without stresses marked "-".
TEST(AnalysisScreenshots, StudySummariesWithoutStresses)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = CrackingStudyModel();
    TestAnswerNextModal([&](TCustomForm*) {
        const char* const names[] = {"analysis-window-monte-carlo-no-stresses", "analysis-window-incremental-no-stresses"};
        for (Integer entry : {0, 1}) {
            dlg->SectionListBox->SetSelection(2, entry);
            dlg->SectionListBoxSubItemClick(dlg, 2, entry);
            dlg->Grid->SetLeftCol(entry == 0 ? 1 : 8);
            if (entry == 1) dlg->Grid->SetTopRow(12);
            TestProcess();
            EXPECT_GT(Pos(" - no stresses ", dlg->LabelSummary->Caption()), 0) << dlg->LabelSummary->Caption();
            TBitmap picture;
            TestScreenshot(dlg, names[entry], picture);
            EXPECT_EQ(picture.Width(), dlg->Width());
        }
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

}  // namespace
