// The analysis window on the test driver: the run in the window's first activation, the list
// of performed calculations, the summary grid, the stop button of the long runs and the close
// dropped while a run goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

#include "analysis/GraphStatistic.h"
#include "analysis/Graphiques.h"
#include "analysis/IncrementalLoads.h"
#include "analysis/Progress.h"
#include "analysis/tests/OvertoppedSample.h"
#include "analysis/tests/ResultsDump.h"
#include "analysis/tests/StudyTestSupport.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

// The captions of every entry of the list, section by section.
std::vector<std::vector<std::string>> ListedEntries(TProgressDlg* dlg)
{
    std::vector<std::vector<std::string>> entries;
    TListSectionCollection& sections = dlg->SectionListBox->Sections();
    for (int s = 0; s < sections.Count(); ++s) {
        std::vector<std::string> section{sections[s]->Caption().ToUtf8()};
        for (Integer i = 0; i < sections[s]->SubItems().Count(); ++i)
            section.push_back(sections[s]->SubItems()[i].ToUtf8());
        entries.push_back(section);
    }
    return entries;
}

// The grid as lines of tab-separated cells.
std::vector<std::string> GridLines(TStringGrid* grid)
{
    std::vector<std::string> lines;
    for (Integer row = 0; row < grid->RowCount(); ++row) {
        std::string line;
        for (Integer col = 0; col < grid->ColCount(); ++col) line += (col ? "\t" : "") + grid->Cells(col, row).ToUtf8();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TableLines(const TResultTable& t)
{
    std::vector<std::string> lines;
    for (Integer row = 0; row < t.RowCount; ++row) {
        std::string line;
        for (Integer col = 0; col < t.ColCount; ++col) line += (col ? "\t" : "") + t.Cell(col, row).ToUtf8();
        lines.push_back(line);
    }
    return lines;
}

TEST(ProgressWindow, RunsInTheFirstActivationAndListsEveryStep)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    EXPECT_EQ(dlg->Cursor(), crHourGlass);
    std::vector<std::string> seen;
    TestAnswerNextModal([&](TCustomForm* form) {
        seen.push_back(form->Caption().ToUtf8());
        seen.push_back(dlg->OKBtn->Caption().ToUtf8());
        EXPECT_TRUE(dlg->OKBtn->Enabled());
        EXPECT_FALSE(dlg->Gauge->Visible());
        EXPECT_FALSE(dlg->ButtonStatistics->Visible());
        EXPECT_EQ(dlg->Cursor(), crDefault);
        // Another activation runs nothing again.
        dlg->FormShow(dlg);
        EXPECT_EQ(dlg->SectionListBox->Sections().Count(), 3);
        TestClick(dlg->OKBtn, 4, 4);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"Incremental Laod Analysis Done", "Done"}));
    const std::vector<std::vector<std::string>> expected = {
        {"Loads:", "Geometry", "Concentrated masses", "Reservoir operating level", "Reservoir flood level",
         "Ice", "Silts", "Uplift - operating level", "Uplift - flood level", "Post-tension", "Pseudo-static - stress analysis",
         "Pseudo-static - stability analysis", "Pseudo-dynamic - stress analysis",
         "Pseudo-dynamic - stability analysis"},
        {"Load Combinations:", "Usual", "Flood", "Seismic #1 - stress analysis", "Seismic #1 - stability analysis",
         "Seismic #2 - stress analysis", "Seismic #2 - stability analysis", "Post-seismic"},
        {"Parametric Analysis:", "Monte-Carlo simulation", "Incremental Load Analysis"}};
    EXPECT_EQ(ListedEntries(dlg), expected);
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    delete dlg;
    TestProcess();
}

// The window's captions and buttons through the run, as seen whenever the run lets events be
// handled.
TEST(ProgressWindow, CaptionsAndButtonsFollowTheRun)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    std::vector<std::string> states;
    {
        TPendingEventsWatcher watcher([&] {
            const std::string state = dlg->Caption().ToUtf8() + " | " + dlg->OKBtn->Caption().ToUtf8() +
                                      (dlg->OKBtn->Enabled() ? "" : " (disabled)") +
                                      (dlg->Gauge->Visible() ? " | gauge" : "") + " | " +
                                      dlg->ButtonStatistics->Caption().ToUtf8();
            if (states.empty() || states.back() != state) states.push_back(state);
            return false;
        });
        TestAnswerNextModal([&](TCustomForm*) { TestClick(dlg->OKBtn, 4, 4); });
        dlg->ShowModal();
    }   // the watcher goes before the window
    const std::vector<std::string> expected = {
        "Analysis in progress | Processing (disabled) | Stop Statistical Analyses",
        "Probabilistic Analysis in Progress | Done (disabled) | gauge | Stop Statistical Analyses",
        "Incremental Load Analysis in Progress | Done (disabled) | gauge | Stop Incremental Analysis",
        "Incremental Laod Analysis Done | Done | Stop Incremental Analysis"};
    EXPECT_EQ(states, expected);
    delete dlg;
    TestProcess();
}

// Every entry shows its table in the grid, found by its caption.
TEST(ProgressWindow, ClickingAnEntryFillsTheGridWithItsTable)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    const std::map<std::string, std::string> summaries = {
        {"Geometry", "Summary of Geometry"},
        {"Reservoir operating level", "Summary of Reservoir normal operating level"},
        {"Uplift - flood level", "Summary of Uplift pressures - flood level"},
        {"Pseudo-dynamic - stability analysis", "Pseudo-dynamic - stability analysis"},
        {"Usual", "Summary of usual combination"},
        {"Seismic #2 - stability analysis", "Summary of seismic #2 combination - stability analysis"},
        {"Post-seismic", "Summary of post-seismic combination"},
        {"Monte-Carlo simulation", "Summary of Monte-Carlo"},
        {"Incremental Load Analysis", "Summary of Incremental Load Analyses"}};
    int checked = 0;
    TestAnswerNextModal([&](TCustomForm*) {
        TListSectionCollection& sections = dlg->SectionListBox->Sections();
        for (Integer s = 0; s < sections.Count(); ++s)
            for (Integer i = 0; i < sections[s]->SubItems().Count(); ++i) {
                const String caption = sections[s]->SubItems()[i];
                ClickListEntry(dlg->SectionListBox, s, i);
                TResultTable expected;
                ASSERT_TRUE(ResultTableOfEntry(dlg->Param, caption, FormatSettings, expected));
                EXPECT_EQ(dlg->LabelSummary->Caption(), expected.Caption) << caption;
                EXPECT_EQ(GridLines(dlg->Grid), TableLines(expected)) << caption;
                if (summaries.contains(caption.ToUtf8())) {
                    EXPECT_EQ(dlg->LabelSummary->Caption().ToUtf8(), summaries.at(caption.ToUtf8()));
                    ++checked;
                }
            }
        TestClick(dlg->OKBtn, 4, 4);
    });
    dlg->ShowModal();
    EXPECT_EQ(checked, static_cast<int>(summaries.size()));
    delete dlg;
    TestProcess();
}

TEST(ProgressWindow, SelectionChangeFillsOnlyTheFirstFourteenEntriesOfTheFirstTwoSections)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        dlg->SectionListBoxChange(dlg, 1, 0);
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of usual combination");
        dlg->SectionListBoxChange(dlg, 2, 0);   // Monte-Carlo: only a click shows it
        dlg->SectionListBoxChange(dlg, 0, -1);  // a section's own row
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of usual combination");
        dlg->SectionListBoxSubItemClick(dlg, 2, 0);
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of Monte-Carlo");
        dlg->SectionListBoxSubItemClick(dlg, 5, 0);   // no such section: nothing
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of Monte-Carlo");
        // The fifteenth entry of the loads shows its table on a click only.
        TListSection* loads = dlg->SectionListBox->Sections()[0];
        ASSERT_EQ(loads->SubItems().Count(), 13);
        loads->SubItems().Add("Applied forces");
        loads->SubItems().Add("Pseudo-dynamic - stability analysis");
        dlg->SectionListBoxChange(dlg, 0, 14);
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Summary of Monte-Carlo");
        dlg->SectionListBoxSubItemClick(dlg, 0, 14);
        EXPECT_EQ(dlg->LabelSummary->Caption(), "Pseudo-dynamic - stability analysis");
        TestClick(dlg->OKBtn, 4, 4);
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The stop button ends the Monte-Carlo run; the model gets its inputs back and the
// incremental-load run that follows still runs to its end. The study is long enough to be
// stopped part-way on every core. The window's timer runs on a test clock, so that the time left
// shows its first text however slowly the machine gets to 10 %.
TEST(ProgressWindow, StopButtonInterruptsTheMonteCarloRun)
{
    TTestClock clock;
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    TParametres model = ReadTestModel("sample.dam");
    model.Statistiques.NombreAnalyses = 400000;
    const auto inputs = StoredInputs(Analysed(model));   // the run derives the modal quantities
    dlg->Param = model;
    Int64 stoppedAt = -1;
    TPendingEventsWatcher watcher([&] {
        if (dlg->Caption() != "Probabilistic Analysis in Progress" || dlg->Gauge->Progress() < 10) return false;
        EXPECT_TRUE(dlg->Gauge->Visible());
        EXPECT_TRUE(dlg->LabelTime->Visible());
        EXPECT_FALSE(dlg->OKBtn->Enabled());
        EXPECT_EQ(dlg->LabelTime->Caption(), "Time left= ??? sec");
        stoppedAt = dlg->Gauge->Progress();
        TestClick(dlg->ButtonStatistics, 4, 4);
        return true;
    });
    TestAnswerNextModal([&](TCustomForm*) {
        EXPECT_TRUE(dlg->Visible());
        // The incremental run that follows starts the timer again: the label keeps its text
        // until a tick of that run.
        EXPECT_TRUE(dlg->Timer->Enabled());
        EXPECT_EQ(dlg->LabelTime->Caption(), "Analyses interupted");
        EXPECT_EQ(dlg->Caption(), "Incremental Laod Analysis Done - Probabilistic Analysis Stopped");
        dlg->Close();
    });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_GE(stoppedAt, 10);
    EXPECT_LT(stoppedAt, 100);
    // The summary of the simulations done says how many of those asked they are.
    dlg->FillGrid2(16);
    const std::string summary =
        "Summary of Monte-Carlo - " + std::to_string(dlg->Param.StatResult.simulations) + " of 400000 simulations";
    EXPECT_EQ(dlg->LabelSummary->Caption().ToUtf8().substr(0, summary.size()), summary);
    // Every input as before the runs; the incremental run records the steps it made.
    for (const auto& [path, value] : StoredInputs(dlg->Param)) {
        if (path != "IncrementLoad.AnalysisSteps") {
            EXPECT_EQ(value, inputs.at(path)) << path;
        }
    }
    EXPECT_EQ(dlg->Param.IncrementLoad.AnalysisSteps, 101);
    // The analysis itself is complete: the copy handed back holds its results.
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    const TParametres analysed = Analysed(model);
    EXPECT_NE(analysed.Joint.Resultants.Normal[1][0], 0);
    for (int k = 1; k <= 7; ++k)
        for (Integer j = 0; j <= model.NJoints; ++j)
            EXPECT_EQ(dlg->Param.Joint.Resultants.Normal[k][j], analysed.Joint.Resultants.Normal[k][j]) << k << "," << j;
    EXPECT_EQ(ListedEntries(dlg).back(),
              (std::vector<std::string>{"Parametric Analysis:", "Monte-Carlo simulation", "Incremental Load Analysis"}));
    delete dlg;
    TestProcess();
}

// A long study on every core: the window keeps handling its events, and the stop button
// ends the run promptly with the model's inputs as before it; the title says it was stopped. The time from the click to
// the end of the run is printed (the machine is shared: no bound is asserted).
TEST(ProgressWindow, StopEndsALongStudyOnEveryCore)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    TParametres model = ReadTestModel("sample.dam");
    model.Statistiques.NombreAnalyses = 2000000;
    model.IncrementLoad.PerformAnalysis = false;
    const auto inputs = StoredInputs(Analysed(model));
    dlg->Param = model;
    using Clock = std::chrono::steady_clock;
    Clock::time_point pressed, ended;
    int looks = 0;
    Int64 stoppedAt = -1;
    {
        TPendingEventsWatcher watcher([&] {
            if (dlg->Caption() != "Probabilistic Analysis in Progress") return false;
            ++looks;
            if (stoppedAt < 0 && dlg->Gauge->Progress() >= 1) {
                stoppedAt = dlg->Gauge->Progress();
                pressed = Clock::now();
                TestClick(dlg->ButtonStatistics, 4, 4);
            }
            return false;
        });
        TestAnswerNextModal([&](TCustomForm*) {
            ended = Clock::now();
            EXPECT_EQ(dlg->Caption(), "Probabilistic Analysis Stopped");
            EXPECT_EQ(dlg->LabelTime->Caption(), "Analyses interupted");
            TestClick(dlg->OKBtn, 4, 4);
        });
        EXPECT_EQ(dlg->ShowModal(), mrOk);
    }
    ASSERT_GE(stoppedAt, 1);
    EXPECT_LT(stoppedAt, 10);
    EXPECT_GT(looks, 1);   // events handled while the workers analyse
    const double seconds = std::chrono::duration<double>(ended - pressed).count();
    std::cout << "Stopped at " << stoppedAt << " % on " << StudyThreadCount() << " threads; the run ended "
              << seconds * 1000 << " ms after the click (statistics and files included)\n";
    RecordProperty("StopMilliseconds", static_cast<int>(seconds * 1000));
    EXPECT_LT(dlg->Param.StatResult.simulations, 2000000);
    for (const auto& [path, value] : StoredInputs(dlg->Param)) {
        if (path != "Statistiques.FloodIncrease") {
            EXPECT_EQ(value, inputs.at(path)) << path;
        }
    }
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    delete dlg;
    TestProcess();
}

// Closing the window during a long study ends it as the stop button does, skips the
// incremental run that would follow, and closes the window once the run has ended, the
// model's inputs as before the runs. The time from the close to the end is printed.
TEST(ProgressWindow, ClosingTheWindowEndsALongStudyAndThenCloses)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    TParametres model = ReadTestModel("sample.dam");
    model.Statistiques.NombreAnalyses = 2000000;
    TIncrementLoad& il = model.IncrementLoad;
    ASSERT_TRUE(il.PerformAnalysis);
    il.IncrementValue[il.Loading] /= 1000;
    const int steps = IncrementalStepCount(il.StartValue[il.Loading], il.EndValue[il.Loading], il.IncrementValue[il.Loading]);
    ASSERT_GT(steps, 10000);
    const auto inputs = StoredInputs(Analysed(model));
    dlg->Param = model;
    using Clock = std::chrono::steady_clock;
    Clock::time_point asked;
    bool closeAsked = false;
    {
        TPendingEventsWatcher watcher([&] {
            if (closeAsked || dlg->Caption() != "Probabilistic Analysis in Progress" || dlg->Gauge->Progress() < 1)
                return false;
            asked = Clock::now();
            dlg->Close();
            closeAsked = true;
            return false;
        });
        EXPECT_EQ(dlg->ShowModal(), mrCancel);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    std::cout << "Closed during the study on " << StudyThreadCount() << " threads; the window closed "
              << seconds * 1000 << " ms later (statistics, files and the incremental run's first steps included)\n";
    ASSERT_TRUE(closeAsked);
    EXPECT_FALSE(dlg->Visible());
    EXPECT_LT(dlg->Param.StatResult.simulations, 2000000);
    EXPECT_LT(dlg->Param.IncrementLoad.AnalysisSteps, steps);
    for (const auto& [path, value] : StoredInputs(dlg->Param)) {
        if (path != "Statistiques.FloodIncrease" && path != "IncrementLoad.AnalysisSteps") {
            EXPECT_EQ(value, inputs.at(path)) << path;
        }
    }
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    delete dlg;
    TestProcess();
}

// The stop button pressed during the basic analysis only clears the go-on flag: the analysis
// goes on, and the Monte-Carlo run that follows sets the flag again and runs to its end.
TEST(ProgressWindow, StopDuringTheBasicAnalysisDoesNotStopTheLaterRuns)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    bool pressed = false;
    Int64 lastMonteCarloPercent = -1;
    {
        TPendingEventsWatcher watcher([&] {
            if (!pressed && dlg->Caption() == "Analysis in progress") {
                EXPECT_TRUE(dlg->ButtonStatistics->Visible());
                TestClick(dlg->ButtonStatistics, 4, 4);
                EXPECT_FALSE(dlg->ProceedFlag());
                EXPECT_EQ(dlg->LabelTime->Caption(), "Analyses interupted");
                pressed = true;
            }
            if (dlg->Caption() != "Probabilistic Analysis in Progress") return false;
            lastMonteCarloPercent = dlg->Gauge->Progress();
            return false;
        });
        TestAnswerNextModal([&](TCustomForm*) {
            EXPECT_TRUE(dlg->Visible());
            EXPECT_EQ(dlg->Caption(), "Incremental Laod Analysis Done");
            TestClick(dlg->OKBtn, 4, 4);
        });
        EXPECT_EQ(dlg->ShowModal(), mrOk);
    }   // the watcher goes before the window
    EXPECT_TRUE(pressed);
    EXPECT_EQ(lastMonteCarloPercent, 100);
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    EXPECT_EQ(ListedEntries(dlg).back(),
              (std::vector<std::string>{"Parametric Analysis:", "Monte-Carlo simulation", "Incremental Load Analysis"}));
    delete dlg;
    TestProcess();
}

// The files under a folder, named from it.
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

// The analysis window's run of the studies' test model with 40 simulations writing mc.in and
// mc.out, the incremental study writing steps.out, in the model's folder; `shown` runs once the run
// has ended, then Done is clicked, or the window closed when Done does not close it.
void RunStudies(TProgressDlg* dlg, const std::string& folder, const std::function<void(TStatistiques&)>& rows,
                const std::function<void()>& shown)
{
    dlg->Param = CrackingStudyModel();
    TStatistiques& st = dlg->Param.Statistiques;
    st.NombreAnalyses = 40;
    st.SauverParametres = st.SauverResultats = true;
    st.FichierInput = "mc.in";
    st.FichierOutput = "mc.out";
    rows(st);
    dlg->Param.IncrementLoad.SauverResultats = true;
    dlg->Param.IncrementLoad.FichierOutput = "steps.out";
    dlg->StudyFiles.Folder = folder;
    TestAnswerNextModal([&](TCustomForm*) {
        shown();
        TestClick(dlg->OKBtn, 4, 4);
        if (dlg->ModalResult() == mrNone) dlg->Close();
    });
    dlg->ShowModal();
}

// The texts of the message boxes shown, "{model}" standing for the folder.
std::vector<std::string> MessagesShown(const std::string& folder)
{
    std::vector<std::string> messages;
    for (const TMessageBoxRequest& box : TestMessageBoxes()) {
        std::string text = box.Text.ToUtf8();
        for (size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "{model}");
        messages.push_back(text);
    }
    return messages;
}

// A study whose files cannot be written where the model puts them is refused before any
// simulation, every reason named in one message (a row that cannot be drawn first), a place that
// cannot be written with the window where the user chooses another: here a folder that is a file,
// which no user can write into.
// The window ends as after any run: Done enabled, the analysis kept, the other study run.
TEST(ProgressWindow, AStudyWhoseFilesCannotBeWrittenThereIsRefusedForEveryReasonAtOnce)
{
    const struct {
        double Deviation;   // of the first row, the tensile strength
        const char* Input;
        const char* Densities;
        const char* OtherDensities;
        std::string Message;
    } cases[] = {
        {150, "mc.in", "", "",
         "Probabilistic analysis not run: the output option \"Save output Parameter in File:\" names the file "
         "{model}/a-file/mc.out, whose folder does not exist. Choose other file names in the window \"Probabilistic "
         "Analyses - Output Options\"."},
        {0, "mc.in", "", "",
         "Probabilistic analysis not run: \"Tensile strength (ft)\" has a normal distribution with a standard "
         "deviation of 0 or less.\rProbabilistic analysis not run: the output option \"Save output Parameter in "
         "File:\" names the file {model}/a-file/mc.out, whose folder does not exist. Choose other file names in the "
         "window \"Probabilistic Analyses - Output Options\"."},
        {150, "", "same.txt", "./same.txt",
         "Probabilistic analysis not run: the output option \"Save Input Parameter in File:\" is checked but its file "
         "name is empty; the output options \"Save Input PDF/CDF in File:\" and \"Save output CDF/PDF in File:\" both "
         "name the file {model}/same.txt; the output option \"Save output Parameter in File:\" names the file "
         "{model}/a-file/mc.out, whose folder does not exist. Choose other file names in the window \"Probabilistic "
         "Analyses - Output Options\"."}};
    for (const auto& c : cases) {
        ScratchFolder model;
        model.Make("a-file");
        TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        std::string shown;
        RunStudies(dlg, model.Path(), [&](TStatistiques& st) {
            st.Deviation[1] = c.Deviation;
            st.FichierInput = c.Input;
            st.FichierOutput = "a-file/mc.out";
            st.SauverInputCDF = st.SauverOutPutCDF = *c.Densities;
            st.FichierInCDF = c.Densities;
            st.FichierOutCDF = c.OtherDensities;
        }, [&] {
            shown = dlg->Caption().ToUtf8() + " | " + dlg->OKBtn->Caption().ToUtf8() +
                    (dlg->OKBtn->Enabled() ? "" : " (disabled)");
        });
        EXPECT_EQ(MessagesShown(model.Path()), std::vector<std::string>{c.Message});
        ASSERT_FALSE(TestMessageBoxes().empty());
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
        EXPECT_EQ(shown, "Incremental Laod Analysis Done - Probabilistic Analysis Not Run | Done") << c.Deviation << c.Input;
        EXPECT_EQ(ListedEntries(dlg).back(), (std::vector<std::string>{"Parametric Analysis:", "Incremental Load Analysis"}));
        EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
        EXPECT_EQ(dlg->Param.StatResult.simulations, 0);
        EXPECT_EQ(FilesUnder(model.Path()), (std::set<std::string>{"a-file", "steps.out"})) << c.Deviation << c.Input;
        delete dlg;
        TestProcess();
    }
}

// A study that fails once under way, here at a file that became a folder while it ran, ends
// there: an error box says what failed, the title says the study failed, Done is enabled and
// closes the window, the model keeps its analysis (the joints' results those of the analysis, the
// failed Monte-Carlo study's statistics as before it), and the other study runs.
TEST(ProgressWindow, AStudyThatFailsUnderWayEndsWithTheAnalysisAndTheOtherStudyKept)
{
    const struct {
        const char* During;
        const char* File;
        std::string Message;
        const char* Title;
        std::vector<std::string> Entries;
        int Simulations;
    } cases[] = {
        {"Probabilistic Analysis in Progress", "mc.out",
         "Probabilistic analysis stopped: Cannot write file \"{model}/mc.out\": Is a directory.",
         "Incremental Laod Analysis Done - Probabilistic Analysis Failed",
         {"Parametric Analysis:", "Incremental Load Analysis"}, 0},
        {"Incremental Load Analysis in Progress", "steps.out",
         "Incremental load analysis stopped: Cannot write file \"{model}/steps.out\": Is a directory.",
         "Incremental Load Analysis Failed", {"Parametric Analysis:", "Monte-Carlo simulation"}, 40}};
    TParametres analysed = CrackingStudyModel();
    TSilentAnalysisHost silent;
    RunAnalysis(analysed, silent);
    for (const auto& c : cases) {
        ScratchFolder model;
        TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        bool doneEnabled = false;
        {
            TPendingEventsWatcher watcher([&] {
                if (dlg->Caption() != c.During) return false;
                model.Folder(c.File);
                return true;
            });
            RunStudies(dlg, model.Path(), [](TStatistiques&) {}, [&] { doneEnabled = dlg->OKBtn->Enabled(); });
        }   // the watcher goes before the window
        EXPECT_EQ(MessagesShown(model.Path()), std::vector<std::string>{c.Message});
        ASSERT_FALSE(TestMessageBoxes().empty());
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Error);
        EXPECT_TRUE(doneEnabled) << c.File;
        EXPECT_EQ(dlg->ModalResult(), mrOk) << c.File;
        EXPECT_EQ(dlg->Caption(), c.Title);
        EXPECT_FALSE(dlg->Gauge->Visible());
        EXPECT_EQ(ListedEntries(dlg).back(), c.Entries);
        EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
        EXPECT_EQ(AnalysisResultsOf(dlg->Param), AnalysisResultsOf(analysed)) << c.File;
        EXPECT_EQ(dlg->Param.StatResult.simulations, c.Simulations);
        delete dlg;
        TestProcess();
    }
}

// A file of the runs that exists already is replaced only when the user says so, asked by its
// full name: No keeps it as it was and the runs go on with their other files; a new file is
// written without a question.
TEST(ProgressWindow, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    ScratchFolder folder;
    const std::string own = folder.Make("Statistic.out", "the engineer's own file\n");
    const std::string older = folder.Make("Incremental.out", "an older run\n");
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = CrackingStudyModel();
    TStatistiques& st = dlg->Param.Statistiques;
    st.NombreAnalyses = 40;
    st.SauverParametres = st.SauverResultats = true;
    st.FichierInput = folder / "Statistic.in";
    st.FichierOutput = own;
    dlg->Param.IncrementLoad.SauverResultats = true;
    dlg->Param.IncrementLoad.FichierOutput = older;
    dlg->StudyFiles.Folder = folder.Path();
    TestClearMessageBoxes();
    for (Integer answer : {mrNo, mrYes})
        TestAnswerNextMessageBox(answer);
    TestAnswerNextModal([&](TCustomForm*) { TestClick(dlg->OKBtn, 4, 4); });
    dlg->ShowModal();

    auto question = [](const std::string& name) {
        return "The file \"" + name + "\" already exists.\nDo you want to replace it?\n\nNo keeps it as it is; the "
               "analysis goes on without writing it.";
    };
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(TestMessageBoxes()[i].Text.ToUtf8(), question(i == 0 ? own : older));
        EXPECT_EQ(TestMessageBoxes()[i].Buttons, (std::vector<Integer>{mrYes, mrNo}));
    }
    EXPECT_EQ(ReadBytes(own), "the engineer's own file\n");
    EXPECT_EQ(ReadCrLfLines(folder / "Statistic.in").size(), 41u);   // the labels and 40 simulations
    EXPECT_EQ(ReadCrLfLines(older).size(), 32u);                    // the labels and 31 steps
    const std::vector<std::string> parametric = {"Parametric Analysis:", "Monte-Carlo simulation",
                                                 "Incremental Load Analysis"};
    EXPECT_EQ(ListedEntries(dlg).back(), parametric);
    EXPECT_EQ(dlg->Param.StatResult.simulations, 40);
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    delete dlg;
    TestProcess();
}

// A model received from someone else, in received/model/, whose studies save files up one and two
// folders, at an absolute name, beside the model and in its folder by a detour. Before the run one
// question lists the three files outside the model's folder, Cancel being its default (Enter,
// Escape and the close box): they are then not written; No writes them beside the model, Yes
// where they are named. Files the user chose in an output options window are not asked about.
TEST(ProgressWindow, StudyFilesOutsideTheModelsFolderAreWrittenOnlyWhereTheUserSays)
{
    const struct {
        const char* Answer;
        Integer Result;   // 0: the question's default answer
        bool Chosen;
        std::set<std::string> Written;
    } cases[] = {
        {"the default", 0, false, {"received/model/mc.out", "received/model/in.cdf"}},
        {"No", mrNo, false,
         {"received/model/mc.out", "received/model/in.cdf", "received/model/escape.txt",
          "received/model/absolute.txt", "received/model/escape-inc.txt"}},
        {"Yes", mrYes, false,
         {"received/model/mc.out", "received/model/in.cdf", "received/escape.txt", "absolute.txt",
          "escape-inc.txt"}},
        {"no question: chosen", -1, true,
         {"received/model/mc.out", "received/model/in.cdf", "received/escape.txt", "absolute.txt",
          "escape-inc.txt"}}};
    for (const auto& c : cases) {
        ScratchFolder root;
        const std::string model = root.Folder("received/model");
        TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
        dlg->Param = CrackingStudyModel();
        TStatistiques& st = dlg->Param.Statistiques;
        st.NombreAnalyses = 40;
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = true;
        st.FichierInput = "../escape.txt";
        st.FichierInCDF = "sub/../in.cdf";
        st.FichierOutCDF = "mc.out";
        st.FichierOutput = root / "absolute.txt";
        dlg->Param.IncrementLoad.SauverResultats = true;
        dlg->Param.IncrementLoad.FichierOutput = "..\\..\\escape-inc.txt";
        dlg->StudyFiles.Folder = model;
        const std::vector<String> outside = {String(root / "received/escape.txt"), String(root / "absolute.txt"),
                                             String(root / "escape-inc.txt")};
        if (c.Chosen) dlg->StudyFiles.Chosen = outside;
        TestClearMessageBoxes();
        if (c.Result >= 0)
            TestAnswerNextMessageBox([&c](const TMessageBoxRequest& r) { return c.Result ? c.Result : r.DefaultButton; });
        TestAnswerNextModal([&](TCustomForm*) { TestClick(dlg->OKBtn, 4, 4); });
        dlg->ShowModal();
        if (c.Result >= 0) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.Answer;
            const TMessageBoxRequest& question = TestMessageBoxes()[0];
            EXPECT_EQ(question.Text, "The studies of this model would write these files outside its folder,\r" + model +
                                         "/:\r\r" + outside[0] + "\r" + outside[1] + "\r" + outside[2] +
                                         "\r\rYes writes them there.\rNo writes them in the model's folder "
                                         "instead.\rCancel does not write them.");
            EXPECT_EQ(question.Buttons, (std::vector<Integer>{mrYes, mrNo, mrCancel}));
            EXPECT_EQ(question.DefaultButton, mrCancel);
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty());
        }
        EXPECT_EQ(FilesUnder(root.Path()), c.Written) << c.Answer;
        EXPECT_EQ(dlg->Caption(), "Incremental Laod Analysis Done") << c.Answer;
        EXPECT_EQ(ListedEntries(dlg).back(), (std::vector<std::string>{"Parametric Analysis:", "Monte-Carlo simulation",
                                                                        "Incremental Load Analysis"}));
        delete dlg;
        TestProcess();
    }
}

// The sample with Usual unticked, both its studies stored on Usual: the analysis analyses the
// other combinations and runs neither study on Usual; each warning names the combination and what
// to do about it, the title says that neither study ran, and none is listed.
TEST(ProgressWindow, AStudyOnACombinationNotAnalysedIsNotRunAndTheWindowSaysWhy)
{
    ScratchFolder model;
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample-usual-unticked.dam");
    ASSERT_EQ(dlg->Param.Statistiques.Combination, 1);
    ASSERT_EQ(dlg->Param.IncrementLoad.Combination, 1);
    dlg->StudyFiles.Folder = model.Path();
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextMessageBox(mrOk);
    std::string title;
    TestAnswerNextModal([&](TCustomForm*) {
        title = dlg->Caption().ToUtf8();
        TestClick(dlg->OKBtn, 4, 4);
    });
    dlg->ShowModal();
    EXPECT_EQ(MessagesShown(model.Path()),
              (std::vector<std::string>{
                  "Probabilistic analysis not run: its load combination Usual is not analysed: select it in Parameters "
                  "> Load Combinations, or choose another in the window \"Probabilistic Analyses\".",
                  "Incremental load analysis not run: its load combination Usual is not analysed: select it in "
                  "Parameters > Load Combinations, or choose another in the window \"Incremental Load Analysis - Input "
                  "Parameters\"."}));
    for (const TMessageBoxRequest& box : TestMessageBoxes()) EXPECT_EQ(box.Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(title, "Incremental Load Analysis Not Run - Probabilistic Analysis Not Run");
    EXPECT_EQ(ListedEntries(dlg).back(),
              (std::vector<std::string>{"Load Combinations:", "Flood", "Seismic #1 - stress analysis",
                                        "Seismic #1 - stability analysis", "Seismic #2 - stress analysis",
                                        "Seismic #2 - stability analysis", "Post-seismic"}));
    EXPECT_EQ(dlg->Param.StatResult.simulations, 0);
    EXPECT_EQ(FilesUnder(model.Path()), std::set<std::string>());
    delete dlg;
    TestProcess();
}

// The overtopped sample with its studies on Flood, every combination ticked and Flood alone, each
// from the random sequence of a program start: the window lists Flood and both studies, and their
// tables are the same.
TEST(ProgressWindow, ACombinationAloneShowsTheTablesOfEveryCombinationTicked)
{
    const auto tables = [](const TParametres& model) {
        TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
        dlg->Param = model;
        std::map<std::string, std::vector<std::string>> shown;
        TestAnswerNextModal([&](TCustomForm*) {
            TListSectionCollection& sections = dlg->SectionListBox->Sections();
            for (Integer s = 1; s < sections.Count(); ++s)
                for (Integer i = 0; i < sections[s]->SubItems().Count(); ++i) {
                    ClickListEntry(dlg->SectionListBox, s, i);
                    shown[sections[s]->SubItems()[i].ToUtf8()] = GridLines(dlg->Grid);
                }
            TestClick(dlg->OKBtn, 4, 4);
        });
        RandSeed = StartupRandSeed;
        dlg->ShowModal();
        delete dlg;
        TestProcess();
        return shown;
    };
    TParametres alone = OvertoppedSampleWithFloodStudies();
    TCombinations& c = alone.Combination;
    c.Usual.Selected = c.Seismic1.Selected = c.Seismic2.Selected = c.PostSeismic.Selected = false;
    const auto expected = tables(OvertoppedSampleWithFloodStudies());
    const auto actual = tables(alone);
    ASSERT_EQ(actual.size(), 3u);
    for (const auto& [entry, lines] : actual) {
        ASSERT_TRUE(expected.contains(entry)) << entry;
        EXPECT_EQ(lines, expected.at(entry)) << entry;
    }
}

// A checked save row without a file name, or two rows that name one file, refuse their study
// before any simulation or step, as a row of the input window that cannot be drawn does: the
// message names the rows as the windows show them, the title says the study was not run, nothing
// of it is written or listed, and a study they do not concern runs.
TEST(ProgressWindow, AStudyWhoseFilesCannotBeWrittenIsNotRun)
{
    const struct {
        double Deviation;   // of the first row, the tensile strength
        const char* Input;
        const char* Results;
        const char* Steps;
        const char* Title;
        std::vector<std::string> Messages;
        std::vector<std::string> Entries;
        std::set<std::string> Written;
    } cases[] = {
        {150, "mc.in", "", "steps.out", "Incremental Laod Analysis Done - Probabilistic Analysis Not Run",
         {"Probabilistic analysis not run: the output option \"Save output Parameter in File:\" is checked but its "
          "file name is empty."},
         {"Parametric Analysis:", "Incremental Load Analysis"},
         {"steps.out"}},
        {150, "same.txt", "./same.txt", "steps.out", "Incremental Laod Analysis Done - Probabilistic Analysis Not Run",
         {"Probabilistic analysis not run: the output options \"Save Input Parameter in File:\" and \"Save output "
          "Parameter in File:\" both name the file {model}/same.txt."},
         {"Parametric Analysis:", "Incremental Load Analysis"},
         {"steps.out"}},
        {150, "mc.in", "results/", "steps.out", "Incremental Laod Analysis Done - Probabilistic Analysis Not Run",
         {"Probabilistic analysis not run: the output option \"Save output Parameter in File:\" is checked but its "
          "file name \"results/\" names no file."},
         {"Parametric Analysis:", "Incremental Load Analysis"},
         {"steps.out"}},
        {150, "mc.in", "mc.out", "", "Incremental Load Analysis Not Run",
         {"Incremental load analysis not run: the output option \"Save Analysis in File:\" is checked but its file "
          "name is empty."},
         {"Parametric Analysis:", "Monte-Carlo simulation"},
         {"mc.in", "mc.out"}},
        {150, "mc.in", "same.txt", "same.txt", "Incremental Load Analysis Not Run - Probabilistic Analysis Not Run",
         {"Probabilistic analysis not run: the output options \"Save output Parameter in File:\" and \"Save Analysis "
          "in File:\" both name the file {model}/same.txt.",
          "Incremental load analysis not run: the output options \"Save output Parameter in File:\" and \"Save "
          "Analysis in File:\" both name the file {model}/same.txt."},
         {"Load Combinations:", "Usual", "Flood", "Seismic #1 - stress analysis", "Seismic #1 - stability analysis",
          "Seismic #2 - stress analysis", "Seismic #2 - stability analysis", "Post-seismic"},
         {}},
        {0, "mc.in", "mc.out", "steps.out", "Incremental Laod Analysis Done - Probabilistic Analysis Not Run",
         {"Probabilistic analysis not run: \"Tensile strength (ft)\" has a normal distribution with a standard "
          "deviation of 0 or less."},
         {"Parametric Analysis:", "Incremental Load Analysis"},
         {"steps.out"}}};
    for (const auto& c : cases) {
        ScratchFolder model;
        TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
        dlg->Param = CrackingStudyModel();
        TStatistiques& st = dlg->Param.Statistiques;
        st.NombreAnalyses = 40;
        st.Deviation[1] = c.Deviation;
        st.SauverParametres = st.SauverResultats = true;
        st.FichierInput = c.Input;
        st.FichierOutput = c.Results;
        dlg->Param.IncrementLoad.SauverResultats = true;
        dlg->Param.IncrementLoad.FichierOutput = c.Steps;
        dlg->StudyFiles.Folder = model.Path();
        TestClearMessageBoxes();
        for (size_t i = 0; i < c.Messages.size(); ++i) TestAnswerNextMessageBox(mrOk);
        TestAnswerNextModal([&](TCustomForm*) { TestClick(dlg->OKBtn, 4, 4); });
        dlg->ShowModal();
        std::vector<std::string> messages;
        for (const TMessageBoxRequest& box : TestMessageBoxes()) {
            messages.push_back(box.Text.ToUtf8());
            EXPECT_EQ(box.Icon, TMessageBoxIcon::Warning);
        }
        std::vector<std::string> expected = c.Messages;
        for (std::string& m : expected)
            if (const size_t at = m.find("{model}"); at != std::string::npos) m.replace(at, 7, model.Path());
        EXPECT_EQ(messages, expected) << c.Results;
        EXPECT_EQ(dlg->Caption(), c.Title) << c.Results;
        EXPECT_EQ(ListedEntries(dlg).back(), c.Entries) << c.Results;
        EXPECT_EQ(FilesUnder(model.Path()), c.Written) << c.Results;
        EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
        delete dlg;
        TestProcess();
    }
}

// The time left: the time spent per percent times the percents left, every second.
TEST(ProgressWindow, TimeLeftFromTheTimeSpentPerPercent)
{
    TTestClock clock;
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->StartLongRun();
    dlg->StartTiming();
    clock.Advance(1000);
    EXPECT_EQ(dlg->LabelTime->Caption(), "Time left= ??? sec");   // nothing done yet
    dlg->SetPercentDone(20);
    clock.Advance(1000);   // 2 s for 20 %: 8 s for the 80 % left
    EXPECT_EQ(dlg->LabelTime->Caption(), "Time left = 8 sec");
    dlg->ButtonStatisticsClick(dlg);
    EXPECT_FALSE(dlg->ProceedFlag());
    clock.Advance(5000);
    EXPECT_EQ(dlg->LabelTime->Caption(), "Analyses interupted");
    delete dlg;
    TestProcess();
}

// Without load combinations the list holds the loads only; a parametric run then starts the
// section "Parametric Analysis:" after them.
TEST(ProgressWindow, ModelWithoutCombinationsListsTheLoadsOnly)
{
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    TParametres model = ReadTestModel("triangle.dam");
    model.Donnees.Exclude(daCombination);
    model.Statistiques.AnalysesDemandees = false;
    model.IncrementLoad.PerformAnalysis = false;
    dlg->Param = model;
    TestAnswerNextModal([&](TCustomForm*) {
        EXPECT_EQ(dlg->Caption(), "Analysis Done");
        EXPECT_EQ(dlg->SectionListBox->Sections().Count(), 1);
        dlg->FinishLongRun("Monte-Carlo simulation");
        dlg->FinishLongRun("Incremental Load Analysis");
        TestClick(dlg->OKBtn, 4, 4);
    });
    dlg->ShowModal();
    const auto entries = ListedEntries(dlg);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1],
              (std::vector<std::string>{"Parametric Analysis:", "Monte-Carlo simulation", "Incremental Load Analysis"}));
    EXPECT_TRUE(dlg->Param.Donnees.Contains(daAnalysed));
    delete dlg;
    TestProcess();
}

// The result windows' section lists as their descriptions and creation set them: 3-D nodes, the
// wallpaper and blue selected text on the analysis and joint lists, whose sections the user cannot
// close on the joint plots window; the probabilistic list with the default heights and colours.
// Until the windows fill them, the lists show the open, read-only sections their descriptions hold.
TEST(ResultLists, CarryTheSettingsOfTheirWindows)
{
    struct Case {
        const char* name;
        Integer sectionHeight, sectionIndent, subItemHeight;
        TColor selection, selectionText;
        bool wallpaper, contractDisable;
        std::vector<const char*> sections;
    };
    auto check = [](TSectionListBox* list, const Case& c) {
        EXPECT_EQ(list->SectionHeight(), c.sectionHeight) << c.name;
        EXPECT_EQ(list->SectionIndent(), c.sectionIndent) << c.name;
        EXPECT_EQ(list->SubItemIndent(), 14) << c.name;
        EXPECT_EQ(list->SubItemHeight(), c.subItemHeight) << c.name;
        EXPECT_EQ(list->NodeType(), ln3D) << c.name;
        EXPECT_EQ(list->SectionFocus(), TSectionFocus::sfDash) << c.name;
        EXPECT_EQ(list->ScrollWidth(), 16) << c.name;
        EXPECT_EQ(list->ScrollColor(), clNone) << c.name;
        EXPECT_TRUE(list->FullFocus()) << c.name;
        EXPECT_EQ(list->SectionColor(), clBtnFace) << c.name;
        EXPECT_EQ(list->SelectionColor(), c.selection) << c.name;
        EXPECT_EQ(list->SelectionTextColor(), c.selectionText) << c.name;
        EXPECT_EQ(!list->Wallpaper().Empty(), c.wallpaper) << c.name;
        EXPECT_EQ(list->Wallpaper().Width(), c.wallpaper ? 600 : 0) << c.name;
        if (c.wallpaper) {   // 13 rows of 8 bits, white at the left fading to a pale blue
            TBitmap& paper = list->Wallpaper();
            EXPECT_EQ(paper.Height(), 13) << c.name;
            EXPECT_EQ(paper.PixelFormat(), TPixelFormat::pf8bit) << c.name;
            EXPECT_EQ(paper.Canvas().Pixel(0, 12), TColor(0xFFFFFF)) << c.name;
            EXPECT_EQ(paper.Canvas().Pixel(300, 6), TColor(0xFFEBEB)) << c.name;
            EXPECT_EQ(paper.Canvas().Pixel(599, 0), TColor(0xFFD8D8)) << c.name;
        }
        EXPECT_EQ(list->ContractDisable(), c.contractDisable) << c.name;
        ASSERT_EQ(list->Sections().Count(), static_cast<Integer>(c.sections.size())) << c.name;
        for (Integer k = 0; k < list->Sections().Count(); ++k) {
            TListSection* section = list->Sections()[k];
            EXPECT_EQ(section->Caption(), String(c.sections[k])) << c.name;
            EXPECT_EQ(section->State(), lssExpanded) << c.name;
            EXPECT_TRUE(section->ReadOnly()) << c.name;
            EXPECT_TRUE(section->AutoSize()) << c.name;
            EXPECT_EQ(section->ItemHeight(), c.subItemHeight) << c.name;
            EXPECT_EQ(section->Font().Name(), String("Tahoma")) << c.name;
        }
    };
    auto* analysis = CreateForm<TProgressDlg>(Application);
    check(analysis->SectionListBox,
          {"analysis", 16, 16, 15, clWhite, clBlue, true, false, {"Loads:", "Load Combinations:"}});
    delete analysis;
    auto* plots = CreateForm<TGraphicsDlg>(Application);
    check(plots->JointList, {"joints", 16, 16, 15, clWhite, clBlue, true, true, {"U/S elevation:"}});
    check(plots->CombinationList, {"combinations", 16, 16, 15, clWhite, clBlue, true, true, {"Combination:"}});
    delete plots;
    auto* statistics = CreateForm<TGraphStatistics>(Application);
    check(statistics->SectionListBox, {"probabilistic", 14, 14, 13, clHighlight, clHighlightText, false, false,
                                       {"Input parameters:", "Output parameters:"}});
    delete statistics;
    TestProcess();
}

}  // namespace
