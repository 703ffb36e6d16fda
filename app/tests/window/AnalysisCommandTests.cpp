// The document window's analysis command: the analysis window on a copy of the model, the
// results taken back into the document and the current model when the window closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "analysis/GraphIncrement.h"
#include "analysis/GraphStatistic.h"
#include "analysis/Graphiques.h"
#include "analysis/IncrementalLoadDlg.h"
#include "analysis/IncrementalOptions.h"
#include "analysis/Memo.h"
#include "analysis/Progress.h"
#include "analysis/ReportEpures.h"
#include "analysis/Statistic.h"
#include "analysis/StatisticDlg.h"
#include "analysis/StatisticOptions.h"
#include "app/tests/window/AppTestSupport.h"
#include "app/tests/window/DialogTestSupport.h"
#include "engine/Fichier.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/services/ServicesBackend.h"
#include "platform/testing/CanvasRecording.h"
#include "app/tests/window/AppTestEnvironment.h"

TEST(AnalysisCommand, StartAnalysesRunsTheWindowAndHandsTheResultsBack)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    ASSERT_TRUE(d->StartAnalyses1->Enabled());
    EXPECT_FALSE(d->Results1->Enabled());
    String caption, usualBase;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* window = dynamic_cast<TProgressDlg*>(form);
        ASSERT_NE(window, nullptr);
        caption = window->Caption();
        window->SectionListBoxSubItemClick(window, 1, 0);
        usualBase = window->Grid->Cells(5, window->Grid->RowCount() - 1);
        TestClick(window->OKBtn, 4, 4);
    });
    d->StartAnalyses1->Click();
    EXPECT_EQ(caption, "Incremental Laod Analysis Done");
    EXPECT_TRUE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_TRUE(CurrentModel.Donnees.Contains(daAnalysed));
    EXPECT_TRUE(d->Results1->Enabled());
    // The base joint's normal force of the usual combination, as the grid showed it.
    EXPECT_EQ(Format("%11.3f", {d->Param.Joint.Resultants.Normal[1][0]}), usualBase);
    EXPECT_NE(d->Param.Joint.Resultants.Normal[1][0], 0);
}

// A model whose loads are no numbers (water of 1e307 kN/m3): the window says why and closes, and
// the document has no results to show.
TEST(AnalysisCommand, ARefusedAnalysisSaysWhyAndLeavesTheDocumentAsItWas)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Reservoir.WaterWeight = 1e307;
    d->MakeCurrent();
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    d->StartAnalyses1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    const std::string message = TestMessageBoxes()[0].Text.ToUtf8();
    EXPECT_TRUE(message.starts_with("The analysis gives no results: joint ")) << message;
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_FALSE(CurrentModel.Donnees.Contains(daAnalysed));
    EXPECT_FALSE(d->Results1->Enabled());
    EXPECT_EQ(d->Param.Reservoir.WaterWeight, 1e307);
}

// Closed by its title bar after the run, the window still hands its results back.
TEST(AnalysisCommand, ResultsComeBackWhateverTheWindowsEnd)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Statistiques.AnalysesDemandees = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    TestAnswerNextModal([](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), "Analysis Done");
        form->Close();
    });
    d->StartAnalyses1->Click();
    EXPECT_TRUE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_TRUE(CurrentModel.Donnees.Contains(daAnalysed));
}

// After the analysis, Results > Plots > Graphical views of joints plots the current model, and
// "Values" opens the text report of the plot.
TEST(AnalysisCommand, JointPlotsFromTheResultsMenuAndTheirReport)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Statistiques.AnalysesDemandees = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->GraphicalViews1->Enabled());
    String firstLine, jointLine;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphicsDlg*>(form);
        ASSERT_NE(plots, nullptr);
        plots->CombinationListChange(plots, 0, 1);   // "Flood"
        plots->JointListChange(plots, 0, 0);         // the first lift joint
        TestAnswerNextModal([&](TCustomForm* report) {
            auto* memo = dynamic_cast<TGraphicValue*>(report);
            ASSERT_NE(memo, nullptr);
            firstLine = memo->Memo1->Lines()[0];
            jointLine = memo->Memo1->Lines()[1];
            report->Close();
        });
        TestClick(plots->valuesbutton, 4, 4);
        form->Close();
    });
    d->GraphicalViews1->Click();
    EXPECT_EQ(firstLine, "Load combination = flood");
    EXPECT_EQ(jointLine, "Joint number = 1");
}

// After the analysis, Results > Stability drawings shows the current model's drawings, the
// tool button and the report pop-up's item too.
TEST(AnalysisCommand, StabilityDrawingsFromTheResultsMenu)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Statistiques.AnalysesDemandees = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    EXPECT_FALSE(d->StabilityDrawings1->Enabled());
    EXPECT_FALSE(d->PopupStabilityDrawings1->Enabled());
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    for (TMenuItem* item : {d->StabilityDrawings1, d->PopupStabilityDrawings1}) {
        SCOPED_TRACE(item->Name().ToUtf8());
        ASSERT_TRUE(item->Enabled());
        String caption;
        bool drawn = false, analysed = false;
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* window = dynamic_cast<TReportEpures*>(form);
            ASSERT_NE(window, nullptr);
            caption = window->ComboBoxCombinaison->Text();
            drawn = window->Image1->Picture().Graphic() != nullptr;
            analysed = window->param.Donnees.Contains(daAnalysed);
            TestClick(dynamic_cast<TControl*>(window->FindComponent("ButtonClose")), 4, 4);
        });
        item->Click();
        EXPECT_EQ(caption, "Usual Combination [Stress analysis]");
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(analysed);
    }
    EXPECT_EQ(d->PopupStabilityDrawings1->Caption(), String("Stability drawings"));
    EXPECT_EQ(d->PopupStabilityDrawings1->Parent(), d->PopupReport->Items());
}

// The sample model analysed with its studies, then with every load combination unticked in its
// window and analysed again, its studies not run (a warning each): the analysis window
// lists no combination, and the stability drawings and the joint plots list none and say that
// none was analysed, showing no result (no "(fails)", no number), the cases' arrays keeping
// nothing of the first analysis; the joint report cannot be asked for.
TEST(AnalysisCommand, TheResultViewsOfAModelWithNoCombinationAnalysedSaySo)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TStatistiques& st = d->Param.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    d->Param.IncrementLoad.SauverResultats = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    TestAnswerNextModal([](TCustomForm* form) {
        TestClick(DialogControl<TCheckBox>(form, "CheckBoxUsual"), 4, 4);   // the others go with it
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    ASSERT_FALSE(d->Param.Combination.Usual.Selected);
    Integer listed = -1;
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* window = dynamic_cast<TProgressDlg*>(form);
        ASSERT_NE(window, nullptr);
        listed = window->SectionListBox->Sections()[1]->SubItems().Count();
        form->Close();
    });
    d->StartAnalyses1->Click();
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(TestMessageBoxes().size(), 2u);   // neither study runs
    ASSERT_TRUE(d->StabilityDrawings1->Enabled());
    ASSERT_EQ(d->Param.Joint.SafetyFactor.Sliding.Peak[1][0], 0);   // nothing of the first analysis stays

    const String said = "No load combination was analysed: select one in Parameters > Load Combinations.";
    Integer items = -1;
    std::vector<String> drawn;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* window = dynamic_cast<TReportEpures*>(form);
        ASSERT_NE(window, nullptr);
        items = window->ComboBoxCombinaison->Items().Count();
        TCanvasRecording recording;
        window->DrawingBitmap();   // as the window copies, saves and shows it
        for (const TRecordedDrawing& r : recording.Drawings())
            if (r.Op.Kind == TCanvasOp::opText) drawn.push_back(r.Op.Text);
        TestClick(dynamic_cast<TControl*>(window->FindComponent("ButtonClose")), 4, 4);
    });
    d->StabilityDrawings1->Click();
    EXPECT_EQ(items, 0);
    ASSERT_FALSE(drawn.empty());
    for (const String& text : drawn) EXPECT_EQ(text, said);

    Integer combinations = -1;
    bool values = true;
    std::vector<String> plotted;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphicsDlg*>(form);
        ASSERT_NE(plots, nullptr);
        combinations = plots->CombinationList->Sections()[0]->SubItems().Count();
        plots->JointListChange(plots, 0, plots->param.NJoints);   // the base joint
        for (Integer i = 0; i < plots->DIzure->NumItems(); ++i)
            plotted.push_back(plots->DIzure->GetChartItem(i).ItemKind == tkText ? plots->DIzure->GetDataLongText(i)
                                                                                : String("not a text"));
        values = plots->valuesbutton->Enabled();
        form->Close();
    });
    d->GraphicalViews1->Click();
    EXPECT_EQ(combinations, 0);
    EXPECT_EQ(plotted, std::vector<String>{said});
    EXPECT_FALSE(values);
}

// The sample with both studies on Flood, analysed: the study plots are offered. Flood unticked
// in Load Combinations, analysed again: neither study runs, and neither offers the plots of the
// first analysis as this one's; the document holds no result of them.
TEST(AnalysisCommand, AStudyThatDidNotRunInTheLastAnalysisOffersNoPlot)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TStatistiques& st = d->Param.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    st.Combination = d->Param.IncrementLoad.Combination = 2;
    d->Param.IncrementLoad.SauverResultats = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    EXPECT_TRUE(d->ProbabilisticPlots1->Enabled());
    EXPECT_TRUE(d->IncrementalPlots1->Enabled());
    EXPECT_GT(d->Param.StatResult.moyenne[StatIndex(StatResults, 3)], 1);

    TestAnswerNextModal([](TCustomForm* form) {
        TestClick(DialogControl<TCheckBox>(form, "CheckBoxFlood"), 4, 4);
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    ASSERT_FALSE(d->Param.Combination.Flood.Selected);
    ASSERT_TRUE(d->Param.Combination.Usual.Selected);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    EXPECT_EQ(TestMessageBoxes().size(), 2u);   // neither study runs
    EXPECT_TRUE(d->Param.Donnees.Contains(daAnalysed));
    for (TMenuItem* item : {d->ProbabilisticPlots1, d->PlotsProbabilistic1, d->IncrementalPlots1, d->PlotsIncremental1})
        EXPECT_FALSE(item->Enabled()) << item->Name();
    EXPECT_EQ(d->Param.StatResult.simulations, 0);
    EXPECT_EQ(d->Param.StatResult.moyenne[StatIndex(StatResults, 3)], 0);
    EXPECT_EQ(d->Param.IncrementLoad.AnalysisSteps, 0);
    EXPECT_EQ(d->Param.IncrementalResult.histogramme[3].Length(), 1);
}

// The sample with both studies on Usual, analysed; then each study's window closed in one way or
// another. OK that changes what a study computes takes that study's results away, its plots no
// longer offered until the next analysis: the plots take the incremented load, its first value
// and increment, the curves recorded, and the Monte-Carlo quantities and classes from the
// settings, and would show the last run's results under the new ones. OK that changes nothing,
// or only the file a study writes, and Cancel leave them; the other study's results stay. OK in
// the Monte-Carlo window always leaves the model to be analysed again, no plot offered.
TEST(AnalysisCommand, OkInAStudysWindowThatChangesItTakesItsResultsAway)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TStatistiques& st = d->Param.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    st.NombreAnalyses = 1000;   // the fewest the window takes
    d->Param.IncrementLoad.SauverResultats = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->ProbabilisticPlots1->Enabled());
    ASSERT_TRUE(d->IncrementalPlots1->Enabled());
    const TParametres analysed = d->Param;
    const int steps = analysed.IncrementLoad.AnalysisSteps;
    ASSERT_EQ(steps, 101);   // the normal level from 150 m to 160 m in 0.1 m steps
    ASSERT_EQ(analysed.StatResult.simulations, 1000);

    const auto type = [](TWinControl* edit, const String& text) {
        edit->SetFocus();
        dynamic_cast<TCustomEdit*>(edit)->SelectAll();
        TestTypeText(edit, text);
    };
    // The output options of the study's window, opened by its button `name` and closed with OK
    // after `change`.
    const auto options = [](TCustomForm* window, const char* name, const std::function<void(TCustomForm*)>& change) {
        TestAnswerNextModal([&](TCustomForm* form) {
            change(form);
            ClickButton(form, "ButtonOk");
        });
        TestClick(dynamic_cast<TControl*>(window->FindComponent(name)), 8, 8);
    };
    const struct {
        const char* Name;
        std::function<void(TIncrementalLoadDlg*)> Close;
        bool Kept;
    } incremental[] = {
        {"OK, nothing changed", [](TIncrementalLoadDlg* w) { TestClick(w->Button1, 4, 4); }, true},
        {"Cancel after a first value changed",
         [&](TIncrementalLoadDlg* w) {
             type(w->EditStart, "152");
             TestClick(w->Button2, 4, 4);
         },
         true},
        {"OK, the file written and its name changed",
         [&](TIncrementalLoadDlg* w) {
             options(w, "StyButton1", [](TCustomForm* form) {
                 auto* o = dynamic_cast<TIncrementalOptionsDlg*>(form);
                 TestClick(o->CheckBoxSaveOutput, 4, 8);
                 o->FileOutputName->SetText("steps.out");
             });
             TestClick(w->Button1, 4, 4);
         },
         true},
        {"OK, the first value changed",
         [&](TIncrementalLoadDlg* w) {
             type(w->EditStart, "152");
             TestClick(w->Button1, 4, 4);
         },
         false},
        {"OK, the base joint for the first lift joint",
         [](TIncrementalLoadDlg* w) {
             w->JointBox->SetFocus();
             TestPressKey(w->JointBox, VK_HOME);
             TestClick(w->Button1, 4, 4);
         },
         false},
        {"OK, a curve more recorded",
         [&](TIncrementalLoadDlg* w) {
             options(w, "StyButton1",
                     [](TCustomForm* form) { TestClick(dynamic_cast<TIncrementalOptionsDlg*>(form)->CheckBoxes[2], 4, 8); });
             TestClick(w->Button1, 4, 4);
         },
         false},
    };
    for (const auto& row : incremental) {
        d->Param = analysed;
        d->MakeCurrent();
        d->UpdateMenuItems();
        TestAnswerNextModal([&](TCustomForm* form) { row.Close(dynamic_cast<TIncrementalLoadDlg*>(form)); });
        d->Incremental1->Click();
        EXPECT_TRUE(d->Param.Donnees.Contains(daAnalysed)) << row.Name;
        EXPECT_EQ(d->IncrementalPlots1->Enabled(), row.Kept) << row.Name;
        EXPECT_EQ(d->PlotsIncremental1->Enabled(), row.Kept) << row.Name;
        EXPECT_EQ(d->Param.IncrementLoad.AnalysisSteps, row.Kept ? steps : 0) << row.Name;
        EXPECT_EQ(d->Param.IncrementalResult.histogramme[3].Length(), row.Kept ? steps + 1 : 1) << row.Name;
        EXPECT_TRUE(d->ProbabilisticPlots1->Enabled()) << row.Name;
        EXPECT_EQ(d->Param.StatResult.simulations, 1000) << row.Name;
    }

    const struct {
        const char* Name;
        std::function<void(TStatisticDlg*)> Close;
        bool Kept;
    } monteCarlo[] = {
        {"OK, nothing changed", [](TStatisticDlg* w) { TestClick(w->ButtonOk, 4, 4); }, true},
        {"OK, a file written",
         [&](TStatisticDlg* w) {
             options(w, "ButtonOptions", [](TCustomForm* form) {
                 TestClick(dynamic_cast<TStatisticOptionsDlg*>(form)->CheckBoxSaveOutput, 4, 8);
             });
             TestClick(w->ButtonOk, 4, 4);
         },
         true},
        {"OK, the number of simulations changed",
         [](TStatisticDlg* w) {
             SetOrdProp(w->FindComponent("StySpinEdit1"), "Value", 2000);
             TestClick(w->ButtonOk, 4, 4);
         },
         false},
        {"OK, the classes of the densities changed",
         [&](TStatisticDlg* w) {
             options(w, "ButtonOptions",
                     [](TCustomForm* form) { dynamic_cast<TStatisticOptionsDlg*>(form)->EditDivisions->SetValue(30); });
             TestClick(w->ButtonOk, 4, 4);
         },
         false},
    };
    for (const auto& row : monteCarlo) {
        d->Param = analysed;
        d->MakeCurrent();
        d->UpdateMenuItems();
        TestAnswerNextModal([&](TCustomForm* form) { row.Close(dynamic_cast<TStatisticDlg*>(form)); });
        d->MonteCarlo1->Click();
        EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed)) << row.Name;
        EXPECT_FALSE(d->ProbabilisticPlots1->Enabled()) << row.Name;
        EXPECT_EQ(d->Param.StatResult.simulations, row.Kept ? 1000 : 0) << row.Name;
        EXPECT_EQ(d->Param.IncrementLoad.AnalysisSteps, steps) << row.Name;
    }
}

// After a run with the Monte-Carlo and incremental studies, the results menu opens the plots
// of both on the document's model: a quantity chosen in the probabilistic plots switches
// between its density and its distribution, a curve checked in the incremental plots is drawn.
TEST(AnalysisCommand, StudyPlotsFromTheResultsMenu)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TStatistiques& st = d->Param.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    d->Param.IncrementLoad.SauverResultats = false;
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->ProbabilisticPlots1->Enabled());
    ASSERT_TRUE(d->IncrementalPlots1->Enabled());

    const int index = (2 - 1) * 11 + 3;   // the results' peak sliding safety factor
    double density = -1, distribution = -1;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphStatistics*>(form);
        ASSERT_NE(plots, nullptr);
        EXPECT_EQ(plots->Caption(), "Probabilistic Analyses - Monte-Carlo simulations");
        TStrings& outputs = plots->SectionListBox->Sections()[1]->SubItems();
        for (Integer i = 0; i < outputs.Count(); ++i)
            if (outputs[i] == "Sliding SF (Peak)") plots->SectionListBoxSubItemClick(plots, 1, i);
        ASSERT_FALSE(plots->ChartEmpty);
        density = plots->y->GetVal(1);
        TestClick(plots->RadioGroupCDF->Buttons(1), 4, 6);
        distribution = plots->y->GetVal(plots->y->NrOfElem());
        TestClick(plots->Button2, 4, 4);
    });
    d->ProbabilisticPlots1->Click();
    EXPECT_EQ(density, d->Param.StatResult.histogramme[index]->GetVal(1));
    EXPECT_NEAR(distribution, 1, 1e-9);

    bool drawn = false;
    String axis;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphIncrementLoad*>(form);
        ASSERT_NE(plots, nullptr);
        axis = plots->DIzure->Scale1X().Caption();
        for (int q = 1; q <= 10; ++q)
            if (plots->CheckListBox->ItemEnabled(q - 1)) {
                TestClick(plots->CheckListBox, 7, (q - 1) * 18 + 9);
                break;
            }
        drawn = !plots->ChartEmpty;
        TestClick(plots->Button1, 4, 4);
    });
    d->IncrementalPlots1->Click();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(axis, IncrementedLoadCaption(d->Param.IncrementLoad.Loading, d->Param.unites));
}

// An incremental study set up in its input window: the normal level rising 10 m in 0.5 m steps,
// handed to the document on OK, run by the analysis window and plotted from the results menu.
TEST(AnalysisCommand, IncrementalStudyFromItsInputWindowToItsPlots)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Statistiques.AnalysesDemandees = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    d->Param.IncrementLoad.SauverResultats = false;
    d->UpdateMenuItems();
    ASSERT_TRUE(d->Incremental1->Enabled());
    const double normal = d->Param.Reservoir.NormalUp;
    // Help shows the window's page; Cancel hands nothing back.
    const std::filesystem::path help = std::filesystem::path(program.Folder().Path()) / "help" / "dorvane";
    std::filesystem::create_directories(help);
    std::filesystem::copy_file(std::filesystem::path(PROGRAMDATA_DIR) / "help" / "dorvane" / "850.html", help / "850.html");
    String page;
    TestAnswerNextModal([&page](TCustomForm* form) {
        auto* w = dynamic_cast<TIncrementalLoadDlg*>(form);
        ASSERT_NE(w, nullptr);
        TestClick(w->Button3, 4, 4);
        page = ServicesBackend().HelpPage();
        ServicesBackend().CloseHelp();
        TestClick(w->CheckBox, 4, 8);
        TestClick(w->Button2, 4, 4);
    });
    d->Incremental1->Click();
    TestProcess();
    EXPECT_EQ(page, program.InFolder("help/dorvane/850.html"));
    EXPECT_FALSE(d->Param.IncrementLoad.PerformAnalysis);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
    auto type = [](TWinControl* edit, const String& text) {
        edit->SetFocus();
        dynamic_cast<TCustomEdit*>(edit)->SelectAll();
        TestTypeText(edit, text);
    };
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* w = dynamic_cast<TIncrementalLoadDlg*>(form);
        ASSERT_NE(w, nullptr);
        TestClick(w->CheckBox, 4, 8);
        w->CombinationBox->SetFocus();
        TestPressKey(w->CombinationBox, VK_HOME);   // "Usual Combination"
        EXPECT_EQ(w->CombinationBox->Text(), "Usual Combination");
        EXPECT_EQ(w->LoadingBox->Items().IndexOf("Normal Upstream Reservoir Elevation"), 0);
        w->LoadingBox->SetFocus();
        TestPressKey(w->LoadingBox, VK_HOME);
        type(w->EditStart, FloatToStr(normal - 10));
        type(w->EditEnd, FloatToStr(normal));
        type(w->EditIncrement, "0.5");
        w->JointBox->SetFocus();
        TestPressKey(w->JointBox, VK_END);   // the base joint
        TestClick(w->Button1, 4, 4);
    });
    d->Incremental1->Click();
    const TIncrementLoad& il = d->Param.IncrementLoad;
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_TRUE(il.PerformAnalysis);
    EXPECT_EQ(il.Combination, 1);
    EXPECT_EQ(il.Loading, 1);
    EXPECT_EQ(il.JointNumber, 0);
    EXPECT_DOUBLE_EQ(il.IncrementValue[1], 0.5);
    EXPECT_TRUE(CurrentModel.IncrementLoad.PerformAnalysis);

    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    EXPECT_EQ(d->Param.IncrementLoad.AnalysisSteps, 21);   // 10 / 0.5 increments

    double first = 0, last = 0;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphIncrementLoad*>(form);
        ASSERT_NE(plots, nullptr);
        for (int q = 1; q <= 10; ++q)
            if (plots->CheckListBox->ItemEnabled(q - 1)) {
                TestClick(plots->CheckListBox, 7, (q - 1) * 18 + 9);
                break;
            }
        EXPECT_FALSE(plots->ChartEmpty);
        first = plots->x[1];
        last = plots->x[21];
        TestClick(plots->Button1, 4, 4);
    });
    d->IncrementalPlots1->Click();
    EXPECT_DOUBLE_EQ(first, normal - 10);
    EXPECT_DOUBLE_EQ(last, normal);
}

// A Monte-Carlo study set up in its input window: the tensile strength drawn from a normal law
// (first refused for its null deviation), the peak cohesion from a density read from a file,
// 2000 simulations of the usual combination; handed to the document on OK, run by the analysis
// window and plotted from the results menu.
TEST(AnalysisCommand, MonteCarloStudyFromItsInputWindowToItsPlots)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TStatistiques& stored = d->Param.Statistiques;
    stored.AnalysesDemandees = false;
    stored.SauverParametres = stored.SauverResultats = stored.SauverInputCDF = stored.SauverOutPutCDF = false;
    for (int r = 1; r <= NRandomVariables; ++r) stored.Selection[r] = false;
    d->Param.IncrementLoad.PerformAnalysis = false;
    d->Param.LoadCombination.Selected[1] = true;
    d->UpdateMenuItems();
    ASSERT_TRUE(d->MonteCarlo1->Enabled());
    // A density rising then falling over the cohesion's range, one value per line.
    const String density = program.InFolder("cohesion.pdf");
    {
        std::ofstream out(density.ToUtf8());
        out << "12\n";
        for (double v : {0.0, 0.1, 0.3, 0.6, 0.9, 1.0, 1.0, 0.9, 0.6, 0.3, 0.1, 0.0}) out << v << "\n";
    }
    auto type = [](TEcCalcEdit* edit, const String& text) {
        edit->SetFocus();
        edit->SelectAll();
        TestTypeText(edit, text);
    };
    auto choose = [](TCustomComboBox* box, Integer index) {
        box->SetFocus();
        TestPressKey(box, VK_HOME);
        for (Integer i = 0; i < index; ++i) TestPressKey(box, VK_DOWN);
    };
    bool refused = false, balloon = false;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* w = dynamic_cast<TStatisticDlg*>(form);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->CheckBox12->Checked());
        TestClick(w->CheckBox12, 4, 8);
        TestClick(w->RowBoxes[1], 4, 8);
        choose(w->Quantities[1], 1);   // tensile strength
        choose(w->Distributions[1], 1);   // normal
        type(w->Means[1], "250");
        type(w->Deviations[1], "0");
        type(w->Lows[1], "200");
        type(w->Highs[1], "300");
        TestClick(w->RowBoxes[2], 4, 8);
        choose(w->Quantities[2], 2);   // peak cohesion
        type(w->Lows[2], "50");
        type(w->Highs[2], "150");
        TestAnswerNextFileDialog({density});
        choose(w->Distributions[2], 3);
        EXPECT_EQ(w->Distributions[2]->Text(), "User defined");
        SetOrdProp(w->FindComponent("StySpinEdit1"), "Value", 2000);
        choose(w->ComboLoad, 0);
        EXPECT_EQ(w->ComboLoad->Text(), "Usual");
        // The mouse over the tensile strength's list shows the balloon of its warning (each
        // balloon window belongs to the component); a click and the mouse over the window's
        // surface end it.
        TComponent* hint = w->FindComponent("StyMessageHint");
        ASSERT_NE(hint, nullptr);
        TestMouseMove(w->Quantities[1], 10, 5);
        balloon = hint->ComponentCount() == 1;
        TestClick(w, 400, 30);
        TestMouseMove(w, 400, 30);
        EXPECT_EQ(hint->ComponentCount(), 0);
        TestAnswerNextMessageBox(mrOk);
        TestClick(w->ButtonOk, 4, 4);
        refused = w->ModalResult() == mrNone && TestMessageBoxes().size() == 1;
        type(w->Deviations[1], "20");
        TestClick(w->ButtonOk, 4, 4);
    });
    d->MonteCarlo1->Click();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(balloon);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text.ToUtf8().rfind("Illegal values \r", 0), 0u);
    const TStatistiques& st = d->Param.Statistiques;
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_TRUE(st.AnalysesDemandees);
    EXPECT_EQ(st.NombreAnalyses, 2000);
    EXPECT_EQ(st.Combination, 1);
    EXPECT_TRUE(st.Selection[1] && st.Selection[2]);
    EXPECT_EQ(st.NumeroParametre[2], 2);
    EXPECT_EQ(st.Distribution[2], 3);
    EXPECT_EQ(d->Param.UserDefinedPDF.number[2], 12);
    EXPECT_EQ(CurrentModel.Statistiques.NombreAnalyses, 2000);

    TestProcess();   // what the program handles before the user's next command
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->ProbabilisticPlots1->Enabled());

    // The drawn cohesions: their density, then their distribution, which ends at 1.
    const int index = StatIndex(StatInputs, 2);
    double density0 = -1, distribution = -1, low = 0, high = 0;
    TestProcess();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* plots = dynamic_cast<TGraphStatistics*>(form);
        ASSERT_NE(plots, nullptr);
        TStrings& inputs = plots->SectionListBox->Sections()[0]->SubItems();
        ASSERT_EQ(inputs.Count(), 2);
        plots->SectionListBoxSubItemClick(plots, 0, 1);
        ASSERT_FALSE(plots->ChartEmpty);
        density0 = plots->y->GetVal(1);
        TestClick(plots->RadioGroupCDF->Buttons(1), 4, 6);
        distribution = plots->y->GetVal(plots->y->NrOfElem());
        TestClick(plots->Button2, 4, 4);
    });
    d->ProbabilisticPlots1->Click();
    EXPECT_EQ(density0, d->Param.StatResult.histogramme[index]->GetVal(1));
    EXPECT_NEAR(distribution, 1, 1e-9);
    low = d->Param.StatResult.minimum[index];
    high = d->Param.StatResult.maximum[index];
    EXPECT_GE(low, 50);
    EXPECT_LE(high, 150);
}

namespace {

// The sample model, as its file holds it, with a Monte-Carlo study of 200 simulations and the
// incremental-load study asked for, writing no files yet.
TParametres SampleWithStudies()
{
    TDamFileHostHeadless reader;
    LectureFichier1_0(reader, String(std::string(PROGRAMDATA_DIR) + "samples/GravityDam60m.dam"));
    EXPECT_TRUE(reader.ProceedFlag());
    TParametres model = reader.Model;
    TStatistiques& st = model.Statistiques;
    st.AnalysesDemandees = true;
    st.NombreAnalyses = 200;
    st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
    model.IncrementLoad.PerformAnalysis = true;
    model.IncrementLoad.SauverResultats = false;
    return model;
}

// Analysis of the document, every message box answered as Enter answers it (its default button),
// the analysis window closed by its button.
void RunAnsweringEnter(TMDIChild* d, int boxes)
{
    TestClearMessageBoxes();
    for (int i = 0; i < boxes; ++i)
        TestAnswerNextMessageBox([](const TMessageBoxRequest& r) { return r.DefaultButton; });
    TestAnswerNextModal([](TCustomForm* form) { TestClick(dynamic_cast<TProgressDlg*>(form)->OKBtn, 4, 4); });
    d->StartAnalyses1->Click();
    EXPECT_EQ(TestMessageBoxes().size(), static_cast<size_t>(boxes));
}

std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

}  // namespace

// A model received from someone else, whose studies save their files up one and two folders, at
// an absolute name and under a bare name, opened from its folder and run with Analysis, every
// question answered with Enter: only the file of the bare name is written, beside the model. The
// files the Monte-Carlo output options show when closed with OK (one of them changed to another
// folder) are the user's choice, written without a question; the incremental study's file is
// still written only when the user says so.
TEST(AnalysisCommand, AReceivedModelWritesItsStudyFilesOnlyWhereTheUserChose)
{
    TempFolder root;
    const std::string folder = root.Folder("received/model");
    TParametres model = SampleWithStudies();
    TStatistiques& st = model.Statistiques;
    st.SauverParametres = st.SauverResultats = st.SauverOutPutCDF = true;
    st.FichierInput = "../escape.txt";
    st.FichierOutput = root / "absolute.txt";
    st.FichierOutCDF = "mc.out";
    model.IncrementLoad.SauverResultats = true;
    model.IncrementLoad.FichierOutput = "../../escape-inc.txt";
    ASSERT_TRUE(SaveModelFile(String(folder + "/received.dam"), model));
    TRunningProgram program({folder + "/received.dam"});
    TMDIChild* d = program.Active();
    ASSERT_NE(d, nullptr);

    RunAnsweringEnter(d, 1);
    EXPECT_EQ(TestMessageBoxes()[0].Text.ToUtf8(),
              "The studies of this model would write these files outside its folder,\r" + folder + "/:\r\r" +
                  root / "received/escape.txt" + "\r" + root / "absolute.txt" + "\r" + root / "escape-inc.txt" +
                  "\r\rYes writes them there.\rNo writes them in the model's folder instead.\rCancel does not write "
                  "them.");
    EXPECT_EQ(FilesUnder(root.Path()), (std::set<std::string>{"received/model/received.dam", "received/model/mc.out"}));
    EXPECT_TRUE(d->Param.Donnees.Contains(daAnalysed));

    TestAnswerNextModal([](TCustomForm* form) {
        auto* input = dynamic_cast<TStatisticDlg*>(form);
        ASSERT_NE(input, nullptr);
        TestAnswerNextModal([](TCustomForm* form) {
            auto* options = dynamic_cast<TStatisticOptionsDlg*>(form);
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->LabelInputPath->Caption().ToUtf8(),
                      std::filesystem::path(options->StudyFiles.Folder.ToUtf8()).parent_path().parent_path() / "escape.txt");
            options->FileOpenEditInput->SetText("../chosen.txt");
            TestClick(options->ButtonOk, 4, 4);
        });
        TestClick(input->ButtonOptions, 4, 4);
        TestClick(input->ButtonOk, 4, 4);
    });
    d->MonteCarlo1->Click();
    EXPECT_EQ(d->Param.Statistiques.FichierInput.ToString(), "../chosen.txt");

    // The question about the file still outside, then the one about mc.out, which exists.
    RunAnsweringEnter(d, 2);
    EXPECT_EQ(TestMessageBoxes()[0].Text.ToUtf8(),
              "The studies of this model would write these files outside its folder,\r" + folder + "/:\r\r" +
                  root / "escape-inc.txt" +
                  "\r\rYes writes them there.\rNo writes them in the model's folder instead.\rCancel does not write "
                  "them.");
    EXPECT_EQ(FilesUnder(root.Path()), (std::set<std::string>{"received/model/received.dam", "received/model/mc.out",
                                                              "received/chosen.txt", "absolute.txt"}));
}

// A new model, not saved yet, writes its study files in the folder the Open and Save dialogs
// started in when it was made, also once a model opened from another folder has moved them there.
TEST(AnalysisCommand, ANewModelWritesItsStudyFilesWhereTheFileDialogsStartedWhenItWasMade)
{
    TempFolder first, other;
    TRunningProgram program;
    LastDirectory = String(first.Path() + "/");
    program.Main()->FileNewItem->Click();
    TMDIChild* d = program.Active();
    ASSERT_TRUE(IsUnnamed(d->Caption()));
    const std::string opened = other / "opened.dam";
    std::filesystem::copy_file(program.Sample().ToUtf8(), opened);
    TestAnswerNextFileDialog({String(opened)});
    program.Main()->FileOpenItem->Click();
    ASSERT_EQ(LastDirectory, String(other.Path() + "/"));
    d->Param = SampleWithStudies();
    d->Param.Statistiques.SauverResultats = true;
    d->Param.Statistiques.FichierOutput = "mc.out";
    d->MakeCurrent();
    d->UpdateMenuItems();
    RunAnsweringEnter(d, 0);
    EXPECT_EQ(FilesUnder(first.Path()), std::set<std::string>{"mc.out"});
    EXPECT_EQ(FilesUnder(other.Path()), std::set<std::string>{"opened.dam"});
}
