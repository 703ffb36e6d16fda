/*
 * Turns dialog calls into plain request records, shows them and translates the answers back. Every
 * box and file dialog offers its record to a hook first and reaches the window system only when
 * the hook is unset or returns an empty optional. The message functions differ in how they choose
 * caption, icon and buttons, then meet in ShowBox. Opening and saving share DoExecute, which
 * stores the chosen names in the dialog object. The print dialog instead exchanges its choice with
 * the process-wide printer.
 */
#include "platform/forms/Dialogs.h"

#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/FileSys.h"

std::function<std::optional<Integer>(const TMessageBoxRequest&)> MessageBoxHook;
std::function<std::optional<TFileDialogAnswer>(const TFileDialogRequest&)> FileDialogHook;
// An optional holding false still counts as an answer here: it means cancelled, whereas an empty
// optional lets the real dialog appear.
std::function<std::optional<bool>(Integer&)> PrintDialogHook;

namespace {

Integer ShowBox(const TMessageBoxRequest& request)
{
    CancelMode();   // a press in progress ends before the box takes the input
    if (MessageBoxHook)
        if (std::optional<Integer> answer = MessageBoxHook(request)) return *answer;
    return WindowSystem().MessageBox(request.Caption, request.Text, request.Icon, request.Buttons,
                                     request.DefaultButton);
}

// Fixes the left-to-right order of the buttons, whatever order the caller's set was written in.
// ButtonResults is read with the same index, so both arrays must change together.
const TMsgDlgBtn ButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
                                  mbYesToAll, mbHelp};
// The closing 0 belongs to mbHelp: it has no modal result, so MessageDlgPos leaves that button
// out.
const Integer ButtonResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll,
                                 mrYesToAll, 0};

}  // namespace

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, std::intptr_t HelpCtx)
{
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

Integer MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, std::intptr_t,
                      Integer, Integer)
{
    // Both arrays are indexed by DlgType and must follow the order of TMsgDlgType. The empty
    // caption only fills the mtCustom slot, since that type takes the application's title.
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
    static const TMessageBoxIcon icons[] = {TMessageBoxIcon::Warning, TMessageBoxIcon::Error,
                                            TMessageBoxIcon::Information, TMessageBoxIcon::Question,
                                            TMessageBoxIcon::None};
    TMessageBoxRequest r;
    r.Caption = DlgType == mtCustom ? Application->Title() : String(captions[DlgType]);
    r.Text = Msg;
    r.Icon = icons[DlgType];
    for (size_t i = 0; i < std::size(ButtonOrder); ++i)
        if (Buttons.Contains(ButtonOrder[i]) && ButtonResults[i] != 0) r.Buttons.push_back(ButtonResults[i]);
    // Reached with an empty set or with mbHelp alone; front() below needs at least one entry.
    if (r.Buttons.empty()) r.Buttons.push_back(mrOk);
    // The default button is OK or Yes when present, else the first.
    r.DefaultButton = r.Buttons.front();
    // The first match in button order wins, so Yes beats OK when both are present. Abort, Retry
    // and Ignore contain neither, and the default stays Abort.
    for (Integer b : r.Buttons)
        if (b == mrOk || b == mrYes) { r.DefaultButton = b; break; }
    return ShowBox(r);
}

void ShowMessage(const String& Msg)
{
    TMessageBoxRequest r;
    r.Caption = Application->Title();
    r.Text = Msg;
    r.Buttons = {mrOk};
    r.DefaultButton = mrOk;
    ShowBox(r);
}

// Decodes Flags by bit field: the low four bits pick the button set, the next four the icon, and
// bits 8 to 11 the default button's zero-based position. For example, 0x124 gives Yes and No, the
// question icon and No as default.
Integer MessageBox(HWND, const String& Text, const String& Caption, Cardinal Flags)
{
    static const std::vector<Integer> sets[] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
                                                {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    TMessageBoxRequest r;
    r.Caption = Caption.IsEmpty() ? String("Error") : Caption;
    r.Text = Text;
    Cardinal kind = Flags & 0xF;
    // The sets stand in the order of the MB_ values 0 to 5; a larger value falls back to a lone
    // OK.
    r.Buttons = sets[kind < std::size(sets) ? kind : 0];
    switch (Flags & 0xF0) {
    case MB_ICONSTOP: r.Icon = TMessageBoxIcon::Error; break;
    case MB_ICONQUESTION: r.Icon = TMessageBoxIcon::Question; break;
    case MB_ICONWARNING: r.Icon = TMessageBoxIcon::Warning; break;
    case MB_ICONINFORMATION: r.Icon = TMessageBoxIcon::Information; break;
    default: break;
    }
    size_t def = (Flags >> 8) & 0xF;
    // A position past the last button selects the first one, so the index stays inside the set.
    r.DefaultButton = r.Buttons[def < r.Buttons.size() ? def : 0];
    return ShowBox(r);
}

// ---------------------------------------------------------------- file dialogs
IMPLEMENT_CLASS(TOpenDialog, TComponent, NewComponent<TOpenDialog>)
IMPLEMENT_CLASS(TSaveDialog, TOpenDialog, NewComponent<TSaveDialog>)
IMPLEMENT_CLASS(TPrintDialog, TComponent, NewComponent<TPrintDialog>)

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

std::vector<std::pair<String, String>> TOpenDialog::ParseFilter(const String& filter)
{
    std::vector<String> parts;
    String part;
    for (int i = 1; i <= filter.Length(); ++i) {
        if (filter[i] == u'|') {
            parts.push_back(part);
            part = String();
        } else {
            part += filter[i];
        }
    }
    // The last part has no bar after it, so it is added here. An empty filter thus yields one
    // empty part, which forms no pair, and the result is empty.
    parts.push_back(part);
    std::vector<std::pair<String, String>> result;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) result.emplace_back(parts[i], parts[i + 1]);
    return result;
}

bool TOpenDialog::Execute() { return DoExecute(false); }

bool TSaveDialog::Execute() { return DoExecute(true); }

// Returns a reference so that the application can assign its function through it. The local static
// is built on first use, whatever the initialisation order of other files.
TDocumentFolderQuery& DocumentFolderQuery()
{
    static TDocumentFolderQuery query;
    return query;
}

namespace {

String DocumentFolder()
{
    const String folder = DocumentFolderQuery() ? DocumentFolderQuery()() : String();
    return folder.IsEmpty() ? UserHomeDir() : folder;
}

}  // namespace

bool TOpenDialog::DoExecute(bool save)
{
    TFileDialogRequest r;
    r.Save = save;
    r.Title = FTitle;
    // The emptiness test must come before FFileName[1], as strings count from 1 and an empty one
    // has no first character. A full path keeps InitialDir as it is, even empty, so the document
    // folder is not set against the path's own.
    const bool namesAFolder = !FInitialDir.IsEmpty() || (!FFileName.IsEmpty() && FFileName[1] == PathDelim);
    r.InitialDir = namesAFolder ? FInitialDir : DocumentFolder();
    r.FileName = FFileName;
    r.DefaultExt = FDefaultExt;
    r.Filters = ParseFilter(FFilter);
    r.FilterIndex = FFilterIndex;
    r.MultiSelect = FOptions.Contains(ofAllowMultiSelect);
    r.OverwritePrompt = FOptions.Contains(ofOverwritePrompt);
    r.FileMustExist = FOptions.Contains(ofFileMustExist);
    if (FFileEditStyle == fsComboBox)
        for (Integer i = 0; i < FHistoryList.Count(); ++i) r.History.push_back(FHistoryList[i]);
    // The request is already filled, so properties changed by an OnShow handler do not alter what
    // this dialog shows.
    OnShow(this);
    std::optional<TFileDialogAnswer> hooked = FileDialogHook ? FileDialogHook(r) : std::nullopt;
    TFileDialogAnswer answer = hooked ? *hooked : WindowSystem().FileDialog(r);
    OnClose(this);
    // OnClose has run by now, for a cancelled dialog too. Leaving here keeps the previous names
    // and filter index, and guarantees that front() below has an element.
    if (!answer.Accepted || answer.Files.empty()) return false;
    FFiles = answer.Files;
    // A name to save under gets the format's extension; a name to open without extension takes
    // the default extension.
    for (String& f : FFiles)
        if (save) f = r.SavedName(f, answer.FilterIndex);
        else if (!FDefaultExt.IsEmpty() && ExtractFileExt(f).IsEmpty()) f += (FDefaultExt[1] == u'.' ? String() : String(".")) + FDefaultExt;
    FFileName = FFiles.front();
    // An index below 1 names no filter, so the earlier one is kept.
    if (answer.FilterIndex >= 1) FFilterIndex = answer.FilterIndex;
    return true;
}

// The choice made in the dialog is the process-wide printer's: a printer, or a PDF file.
bool TPrintDialog::Execute()
{
    // The hook works on a copy, so a refused dialog leaves FCopies unchanged.
    Integer copies = FCopies;
    if (std::optional<bool> hooked = PrintDialogHook ? PrintDialogHook(copies) : std::nullopt) {
        if (*hooked) FCopies = copies;
        return *hooked;
    }
    TPrinter& printer = Printer();
    const std::vector<String> names = printer.Printers();
    TWindowSystem::TPrintChoice choice;
    choice.Copies = FCopies;
    choice.OutputFileName = printer.OutputFileName();
    // The index is negative when no printer is selected, which must not reach the vector.
    if (printer.PrinterIndex() >= 0) choice.PrinterName = names[size_t(printer.PrinterIndex())];
    if (!WindowSystem().PrintDialog(choice)) return false;
    FCopies = choice.Copies;
    printer.SetCopies(choice.Copies);
    printer.SetOutputFileName(choice.OutputFileName);
    const auto named = std::find(names.begin(), names.end(), choice.PrinterName);
    // The choice comes back as a name and is turned into its position in the list read before the
    // dialog; a name not found there gives -1.
    printer.SetPrinterIndex(named == names.end() ? -1 : Integer(named - names.begin()));
    return true;
}

std::optional<String> AskPrintFileName(const String& title)
{
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("Print to a PDF file");
    dialog.SetFilter("PDF files (*.pdf)|*.pdf");
    dialog.SetDefaultExt("pdf");
    dialog.SetOptions({ofHideReadOnly, ofOverwritePrompt, ofEnableSizing});
    String name = title.IsEmpty() ? String("Dorvane") : title;
    // A slash in a job title would be read as a folder separator: "a/b" becomes "a-b.pdf".
    for (Integer i = 1; i <= Length(name); ++i)
        if (name[i] == u'/') name[i] = u'-';
    dialog.SetFileName(name + ".pdf");
    if (!dialog.Execute()) return std::nullopt;
    return dialog.FileName();
}
