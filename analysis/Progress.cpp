/*
 * Runs a model's whole analysis from inside a window and lets the user browse the results.
 * FormShow calls RunAnalysis with the window itself as host, and the run reports back through the
 * window's overrides, which add list entries, move the gauge and show messages. Clicks and timer
 * ticks are handled during the run when ProcessPendingEvents pumps the message queue, so handlers
 * can execute in the middle of the analysis. FProceed and FCloseAsked carry a stop or close
 * request back to the run, while FRunning keeps the window open until it ends. Tables are built
 * from Param on demand, when an entry is picked.
 */
#include "analysis/Progress.h"

#include <algorithm>

#include "analysis/GraphIncrement.h"
#include "analysis/GraphStatistic.h"
#include "analysis/Graphiques.h"
#include "analysis/IncrementalLoadDlg.h"
#include "analysis/Memo.h"
#include "analysis/ReportEpures.h"
#include "analysis/StatisticDlg.h"

#include "chart/VEZ_dizure.h"
#include "foundation/FoundationRegistry.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/Threads.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

TClass TProgressDlg::StaticClass()
{
    // Built once, on the first call, and shared afterwards. The strings are the names by which
    // handlers and components are published, so renaming a member here does not rename it in the
    // form description.
    static const TMetaClass meta("TProgressDlg", TForm::StaticClass(), NewComponent<TProgressDlg>, [](TMetaClass& m) {
        using C = TProgressDlg;
        TPublished<C>(&m)
            .Method("FormCreate", &C::FormCreate)
            .Method("FormShow", &C::FormShow)
            .Method("FormClose", &C::FormClose)
            .Method("FormCloseQuery", &C::FormCloseQuery)
            .Method("SectionListBoxSubItemClick", &C::SectionListBoxSubItemClick)
            .Method("SectionListBoxChange", &C::SectionListBoxChange)
            .Method("ButtonStatisticsClick", &C::ButtonStatisticsClick)
            .Method("TimerTimer", &C::TimerTimer)
            .Field("Panel3", &C::Panel3)
            .Field("Label2", &C::Label2)
            .Field("LabelSummary", &C::LabelSummary)
            .Field("Panel2", &C::Panel2)
            .Field("SectionListBox", &C::SectionListBox)
            .Field("Grid", &C::Grid)
            .Field("Panel1", &C::Panel1)
            .Field("OKBtn", &C::OKBtn)
            .Field("Gauge", &C::Gauge)
            .Field("LabelTime", &C::LabelTime)
            .Field("ButtonStatistics", &C::ButtonStatistics)
            .Field("Timer", &C::Timer)
            .Field("SysInfo", &C::SysInfo);
    });
    return &meta;
}

namespace {

// The stop button's glyph: a red square with a dark rim on the button face.
void DrawStopGlyph(TBitmap& glyph)
{
    glyph.SetSize(16, 16);
    TCanvas& c = glyph.Canvas();
    c.FillRectColor(TRect{0, 0, 16, 16}, clOlive);   // the bottom-left pixel's colour is transparent
    // The maroon square covers pixels 3 to 12 and the red one 4 to 11, which leaves a rim one
    // pixel wide.
    c.FillRectColor(TRect{3, 3, 13, 13}, clMaroon);
    c.FillRectColor(TRect{4, 4, 12, 12}, clRed);
}

}  // namespace

void TProgressDlg::FormCreate(TObject*)
{
    SetCursor(crHourGlass);
    DrawStopGlyph(ButtonStatistics->Glyph());
}

void TProgressDlg::FormShow(TObject*)
{
    if (FRan) return;
    // Set before the run rather than after it: the run pumps messages, and a second show event
    // arriving meanwhile must not start another analysis.
    FRan = true;
    {
        FRunning = true;
        // Clears FRunning however the block is left, including by an exception not caught below;
        // otherwise FormCloseQuery would go on refusing to close. The block must also end before
        // the Close() further down, which would be refused while the flag is set.
        struct TRunningGuard {
            bool& Running;
            ~TRunningGuard() { Running = false; }
        } guard{FRunning};
        OKBtn->SetEnabled(false);
        Grid->SetRowCount(Param.NJoints + 1 + Grid->FixedRows());
        // Must come before the run, because StudyFilePlace looks up the answers recorded here.
        AskAboutFilesOutside();
        try {
            RunAnalysis(Param, *this, ParametricRuns(*this));
        } catch (const EAnalysisRefused& e) {
            FRefused = true;
            MessageDlg(e.Message(), mtWarning, {mbOK}, 0);
        }
        Gauge->SetVisible(false);
        LabelTime->SetVisible(false);
        ButtonStatistics->SetVisible(false);
    }
    if (FCloseAsked || FRefused) Close();
}

void TProgressDlg::FormClose(TObject*, TCloseAction&)
{
    FProceed = false;
    Application->ProcessMessages();
}

// A refused close is not lost: ProcessPendingEvents finds it in ModalResult and FormShow closes
// the window after the run.
void TProgressDlg::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !FRunning; }

TListSection* TProgressDlg::Section(int index)
{
    TListSectionCollection& sections = SectionListBox->Sections();
    return index >= 0 && index < sections.Count() ? sections[index] : nullptr;
}

void TProgressDlg::SectionListBoxSubItemClick(TObject*, Integer sectionidx, Integer subitemidx)
{
    TListSection* section = Section(sectionidx);
    if (!section || subitemidx < 0 || subitemidx >= section->SubItems().Count()) return;
    TResultTable table;
    // The entry's text is what selects the table. When no table belongs to it, the grid keeps what
    // it showed.
    if (ResultTableOfEntry(Param, section->SubItems()[subitemidx], FormatSettings, table)) ShowTable(table);
}

void TProgressDlg::SectionListBoxChange(TObject* Sender, Integer sectionidx, Integer subitemidx)
{
    // Only the first 14 entries of the first two sections are shown on a mere change of selection:
    // section 1, entry 13 passes, section 2, entry 0 does not.
    if (sectionidx >= 0 && sectionidx < 2 && subitemidx >= 0 && subitemidx < 14)
        SectionListBoxSubItemClick(Sender, sectionidx, subitemidx);
}

void TProgressDlg::ButtonStatisticsClick(TObject*)
{
    // This only lowers the flag; the run has to read ProceedFlag to stop. The timer is switched
    // off so that its next tick does not overwrite the caption set below.
    FProceed = false;
    Timer->SetEnabled(false);
    LabelTime->SetCaption("Analyses interupted");
}

// The time spent per percent times the percents left.
void TProgressDlg::TimerTimer(TObject*)
{
    const Int64 p = Gauge->Progress();
    // With no progress yet there is nothing to extrapolate from, and the division below would be
    // by zero.
    if (p == 0) return;
    // Tag holds the tick count stored by StartTiming. Subtracting as unsigned values keeps the
    // difference right when the tick counter wraps round to zero.
    const double spent = static_cast<double>(static_cast<Cardinal>(GetTickCount() - static_cast<Cardinal>(Gauge->Tag())));
    // With a maximum of 100, 20 percent done after 5000 ms gives 5000 * 80 / 20 / 1000 = 20
    // seconds left.
    const Int64 left = Round(spent * static_cast<double>(Gauge->MaxValue() - p) / static_cast<double>(p) / 1000);
    LabelTime->SetCaption(Format("Time left = %d sec", {left}));
}

void TProgressDlg::FillGrid(int LoadNumber) { ShowTable(CombinationTable(Param, LoadNumber, FormatSettings)); }

void TProgressDlg::FillGrid2(int LoadNumber) { ShowTable(LoadTable(Param, LoadNumber, FormatSettings)); }

void TProgressDlg::ShowTable(const TResultTable& table)
{
    // An empty caption or a negative column count means "leave as it is", so the previous table's
    // value stays.
    if (!table.Caption.IsEmpty()) LabelSummary->SetCaption(table.Caption);
    if (table.ColCount >= 0) Grid->SetColCount(table.ColCount);
    Grid->SetRowCount(table.RowCount);
    // Fixed rows are set only when at least one ordinary row remains beside them.
    if (table.FixedRows < Grid->RowCount()) Grid->SetFixedRows(table.FixedRows);
    // Cells is indexed by column, then row, and its columns may differ in length; both loops stop
    // at the shorter of table and grid.
    for (Integer col = 0; col < static_cast<Integer>(table.Cells.size()) && col < Grid->ColCount(); ++col)
        for (Integer row = 0; row < static_cast<Integer>(table.Cells[col].size()) && row < Grid->RowCount(); ++row)
            Grid->SetCells(col, row, table.Cells[col][row]);
    // Each column as wide as its widest text, never narrower than the grid's default: no text
    // is cut, a joint's "resultant outside the joint" least of all.
    TCanvas& canvas = Grid->Canvas();
    // Texts must be measured in the grid's own font, or the widths would not fit what is drawn.
    canvas.Font().Assign(Grid->Font());
    for (Integer col = 0; col < Grid->ColCount(); ++col) {
        Integer width = Grid->DefaultColWidth();
        // The 6 added pixels are a margin: a widest text of 90 pixels gives a column of 96 if the
        // default is narrower.
        for (Integer row = 0; row < Grid->RowCount(); ++row)
            width = std::max(width, canvas.TextWidth(Grid->Cells(col, row)) + 6);
        Grid->SetColWidths(col, width);
    }
}

// ---- what the run tells the window

void TProgressDlg::StartRunSection(int section, const String& caption)
{
    // Section 0 marks the start of a new list, so the earlier entries go.
    if (section == 0) SectionListBox->Sections().Clear();
    SectionListBox->Sections().Add()->SetCaption(caption);
}

void TProgressDlg::AddRunEntry(int section, const String& caption)
{
    if (TListSection* s = Section(section)) s->SubItems().Add(caption);
}

void TProgressDlg::ExpandRunSection(int section)
{
    if (TListSection* s = Section(section)) s->SetState(lssExpanded);
}

// A close asked for while the run goes on waits for its end: it stops the long run as the
// stop button does, and the window closes when the run is over.
void TProgressDlg::ProcessPendingEvents()
{
    Application->ProcessMessages();
    if (ModalResult() == mrNone) return;
    // Resetting the result consumes the request, so it is not seen again at the next call.
    // FCloseAsked remembers it instead, and makes SetProceedFlag(true) leave the flag cleared for
    // later long runs.
    SetModalResult(mrNone);
    FCloseAsked = true;
    FProceed = false;
}

void TProgressDlg::SetRunTitle(const String& title) { SetCaption(title); }

void TProgressDlg::CombinationsDone()
{
    OKBtn->SetCaption("Done");
    OKBtn->SetEnabled(true);
    SetCursor(crDefault);
}

void TProgressDlg::StartLongRun()
{
    OKBtn->SetEnabled(false);
    Gauge->SetVisible(true);
    ButtonStatistics->SetVisible(true);
    LabelTime->SetVisible(true);
}

void TProgressDlg::SetStopCaption(const String& caption) { ButtonStatistics->SetCaption(caption); }

void TProgressDlg::StartTiming()
{
    // The start time is stored before the timer is enabled, since each tick computes from it.
    Gauge->SetTag(static_cast<std::intptr_t>(GetTickCount()));
    Timer->SetEnabled(true);
}

void TProgressDlg::SetPercentDone(int percent) { Gauge->SetProgress(percent); }

// The parametric entries go to the third section, "Parametric Analysis:", started after the
// loads and the combinations (or after the loads alone when the model has no combination).
void TProgressDlg::FinishLongRun(const String& entry)
{
    OKBtn->SetEnabled(true);
    TListSectionCollection& sections = SectionListBox->Sections();
    // This caption is also the search key: the first study to finish creates the section, later
    // ones find it and add to it.
    const String caption = "Parametric Analysis:";
    TListSection* section = nullptr;
    for (int i = 0; i < sections.Count() && !section; ++i)
        if (sections[i]->Caption() == caption) section = sections[i];
    if (!section) {
        section = sections.Add();
        section->SetCaption(caption);
    }
    section->SubItems().Add(entry);
    section->SetState(lssExpanded);
}

void TProgressDlg::ShowRunWarning(const String& message) { MessageDlg(message, mtWarning, {mbOK}, 0); }

void TProgressDlg::FailLongRun(const String& message)
{
    OKBtn->SetEnabled(true);
    MessageDlg(message, mtError, {mbOK}, 0);
}

void TProgressDlg::AskAboutFilesOutside()
{
    const std::vector<String> files = StudyFiles.Unchosen(
        StudyFileRows(Param, Param.Statistiques.AnalysesDemandees, Param.IncrementLoad.PerformAnalysis));
    // Without a question FPlaces stays empty, and StudyFilePlace then returns each path unchanged.
    if (files.empty()) return;
    String list;
    for (const String& file : files) list += ShownName(file) + "\r";
    const Integer answer =
        MessageBox(Handle(),
                   "The studies of this model would write these files outside its folder,\r" +
                       ShownName(StudyFiles.FolderName()) + ":\r\r" + list +
                       "\rYes writes them there.\rNo writes them in the model's folder instead.\rCancel does not "
                       "write them.",
                   "Confirm", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3);
    // Any answer but Yes or No stores an empty string, meaning the file is not written. The keys
    // must be in the form StudyFiles.Path returns, as that is what the lookup uses.
    for (const String& file : files)
        FPlaces[file] = answer == IDYES ? file : answer == IDNO ? StudyFiles.Beside(file) : String();
}

String TProgressDlg::StudyFilePlace(const String& storedName)
{
    const String path = StudyFiles.Path(storedName);
    const auto place = FPlaces.find(path);
    return place == FPlaces.end() ? path : place->second;
}

String TProgressDlg::StudyFileName(const String& storedName)
{
    const String name = StudyFilePlace(storedName);
    // An empty place means the file is to be skipped, so there is nothing to ask about replacing.
    if (name.IsEmpty()) return name;
    // The question appears only for an existing file, and every answer other than Yes, closing the
    // box included, returns the empty name.
    if (FileExists(name) &&
        MessageDlg(Format("The file \"%s\" already exists.\nDo you want to replace it?\n\nNo keeps it as it is; the "
                          "analysis goes on without writing it.",
                          {ShownName(name)}),
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return String();
    return name;
}

// ---- the class registry

void RegisterAnalysisWindows()
{
    // Later calls return at once, so the classes are registered a single time however many callers
    // ask.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterListControlClasses();
    RegisterChartClasses();
    RegisterFoundationClasses();
    RegisterClasses({TProgressDlg::StaticClass(), TGraphicsDlg::StaticClass(),
                     TGraphicValue::StaticClass(), TGraphStatistics::StaticClass(),
                     TGraphIncrementLoad::StaticClass()});
    RegisterIncrementalLoadClasses();
    RegisterStatisticClasses();
    RegisterReportEpuresClasses();
}
