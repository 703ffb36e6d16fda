// Pictures of the result views of the sample's seismic #2 stress case, which has joints
// cracked through (150, 140 and 130 m), a joint whose resultant falls outside it (120 m), a
// tension beyond the allowable at 110 m and overturning factors below the required ones: the
// summary grid, the joint plots and their "Values" report.
#include <gtest/gtest.h>

#include "analysis/Graphiques.h"
#include "analysis/Memo.h"
#include "analysis/Progress.h"
#include "analysis/tests/StudyTestSupport.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

TEST(FailedJointScreenshots, SummaryGridOfTheCase)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        TListSection* combinations = dlg->SectionListBox->Sections()[1];
        const Integer entry = combinations->SubItems().IndexOf("Seismic #2 - stress analysis");
        ASSERT_GE(entry, 0);
        ClickListEntry(dlg->SectionListBox, 1, entry);
        TestProcess();
        const Integer row = ResultTableFixedRows + 3;   // 120 m, its resultant outside
        EXPECT_EQ(dlg->Grid->Cells(8, row), "   resultant outside the joint");
        EXPECT_EQ(dlg->Grid->Cells(8, ResultTableFixedRows), "   fully cracked");
        EXPECT_EQ(dlg->Grid->Cells(9, ResultTableFixedRows + 4), "    895.290 (fails)");
        // No text of the grid is cut: each column is as wide as its widest text.
        for (Integer col = 0; col < dlg->Grid->ColCount(); ++col)
            for (Integer r = 0; r < dlg->Grid->RowCount(); ++r)
                EXPECT_GT(dlg->Grid->ColWidths(col), dlg->Grid->Canvas().TextWidth(dlg->Grid->Cells(col, r)))
                    << col << " " << r;
        TBitmap picture;   // the factors and forces, then the stresses
        dlg->Grid->SetLeftCol(3);
        TestProcess();
        TestScreenshot(dlg, "analysis-window-failed-joints", picture);
        dlg->Grid->SetLeftCol(7);
        TestProcess();
        TestScreenshot(dlg, "analysis-window-failed-joints-stresses", picture);
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The plot and the report of a joint of the case: 150 m (cracked through, row 0 of the list)
// and 110 m (a tension beyond the allowable, row 4).
void PlotAndReport(Integer jointRow, const char* name, const std::string& expected)
{
    TGraphicsDlg* dlg = CreateForm<TGraphicsDlg>(Application);
    dlg->SetModel(Analysed(ReadTestModel("sample.dam")));
    std::vector<std::string> report;
    TestAnswerNextModal([&](TCustomForm*) {
        ClickListEntry(dlg->CombinationList, 0, 4);   // "Seismic #2 - stress"
        EXPECT_EQ(dlg->Load, 5);
        ClickListEntry(dlg->JointList, 0, jointRow);
        TestProcess();
        TBitmap picture;
        TestScreenshot(dlg, String("joint-plots-") + name, picture);
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* memo = dynamic_cast<TGraphicValue*>(form);
            ASSERT_NE(memo, nullptr);
            for (Integer i = 0; i < memo->Memo1->Lines().Count(); ++i) report.push_back(memo->Memo1->Lines()[i].ToUtf8());
            TBitmap shot;
            TestScreenshot(memo, String("joint-report-") + name, shot);
            memo->Close();
        });
        TestClick(dlg->valuesbutton, 4, 4);
        dlg->Close();
    });
    dlg->ShowModal();
    EXPECT_NE(std::find(report.begin(), report.end(), expected), report.end()) << name;
    delete dlg;
    TestProcess();
}

TEST(FailedJointScreenshots, PlotAndReportOfAJointCrackedThrough)
{
    PlotAndReport(0, "fully-cracked", "    No stresses: fully cracked");
}

TEST(FailedJointScreenshots, PlotAndReportOfAJointThatFailsItsCriteria)
{
    PlotAndReport(4, "failed-criterion", "   40.000000     895.289728 (fails)");
}

}  // namespace
