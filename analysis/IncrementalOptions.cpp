/*
 * Lets the user choose which results an incremental run records and whether and where it saves
 * them, and holds helpers for the manual, file names and keys. FormCreate finds the result check
 * boxes, FormShow fills the controls from IncrementLoad, and OK copies them back once the file
 * name is accepted. ShowSaveRow keeps the file row in step with its check box and name in between.
 */
#include "analysis/IncrementalOptions.h"

#include "analysis/ParametricRun.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/DocumentViewer.h"
#include "platform/services/ShellApi.h"

// Built on the first call and shared afterwards. The texts are the names under which handlers and
// controls are published, so they must agree with the form description. The result check boxes are
// not among them; FormCreate looks them up.
TClass TIncrementalOptionsDlg::StaticClass()
{
    static const TMetaClass meta("TIncrementalOptionsDlg", TForm::StaticClass(), NewComponent<TIncrementalOptionsDlg>,
                                 [](TMetaClass& m) {
                                     using D = TIncrementalOptionsDlg;
                                     TPublished<D>(&m)
                                         .Method("FormCreate", &D::FormCreate)
                                         .Method("FormShow", &D::FormShow)
                                         .Method("CheckBoxSaveOutputClick", &D::CheckBoxSaveOutputClick)
                                         .Method("FileOutputNameChange", &D::FileOutputNameChange)
                                         .Method("ButtonOkClick", &D::ButtonOkClick)
                                         .Method("ButtonHelpClick", &D::ButtonHelpClick)
                                         .Method("Button1Click", &D::Button1Click)
                                         .Field("CheckBoxSaveOutput", &D::CheckBoxSaveOutput)
                                         .Field("FileOutputName", &D::FileOutputName)
                                         .Field("LabelOutputPath", &D::LabelOutputPath)
                                         .Field("ButtonOk", &D::ButtonOk)
                                         .Field("ButtonCancel", &D::ButtonCancel)
                                         .Field("ButtonHelp", &D::ButtonHelp)
                                         .Field("Button1", &D::Button1);
                                 });
    return &meta;
}

TIncrementalOptionsDlg::TIncrementalOptionsDlg(TComponent* AOwner) : TForm(AOwner), ProgramFolder(ProgramDir()) {}

void TIncrementalOptionsDlg::FormCreate(TObject*)
{
    // The form must hold a check box under each of these names: a missing one leaves a null
    // pointer, which FormShow and ButtonOkClick use without a test.
    for (int q = 1; q <= NIncrementalOutputs; ++q)
        CheckBoxes[q] = dynamic_cast<TCheckBox*>(FindComponent("CheckBox" + IntToStr(q)));
}

void TIncrementalOptionsDlg::FormShow(TObject*)
{
    for (int q = 1; q <= NIncrementalOutputs; ++q) CheckBoxes[q]->SetChecked(IncrementLoad.Resultats[q]);
    CheckBoxSaveOutput->SetChecked(IncrementLoad.SauverResultats);
    FileOutputName->SetFileName(IncrementLoad.FichierOutput.ToString());
    // Called after the box and the name are set, since the row is derived from both.
    ShowSaveRow(CheckBoxSaveOutput, FileOutputName, LabelOutputPath, StudyFiles);
}

void TIncrementalOptionsDlg::CheckBoxSaveOutputClick(TObject*)
{
    ShowSaveRow(CheckBoxSaveOutput, FileOutputName, LabelOutputPath, StudyFiles);
}

void TIncrementalOptionsDlg::FileOutputNameChange(TObject*)
{
    ShowSaveRow(CheckBoxSaveOutput, FileOutputName, LabelOutputPath, StudyFiles);
}

void TIncrementalOptionsDlg::ButtonOkClick(TObject*)
{
    // Checked before anything is copied. On refusal mrNone keeps the window open and IncrementLoad
    // is unchanged. The name is checked even when saving is not ticked.
    if (!StudyFileNamesKept({FileOutputName})) {
        SetModalResult(mrNone);
        return;
    }
    for (int q = 1; q <= NIncrementalOutputs; ++q) IncrementLoad.Resultats[q] = CheckBoxes[q]->Checked();
    IncrementLoad.SauverResultats = CheckBoxSaveOutput->Checked();
    IncrementLoad.FichierOutput = FileOutputName->FileName();
    // Must follow the assignments above, because the rows are taken from the updated
    // IncrementLoad.
    for (const TStudyFileRow& row : StudyFileRows(IncrementLoad)) StudyFiles.Choose(row.Stored);
}

void TIncrementalOptionsDlg::ButtonHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

void TIncrementalOptionsDlg::Button1Click(TObject*) { OpenUserManual(WindowHandle(), ProgramFolder, 62); }

// The desktop's opener takes a file name alone, so it only stands in, at the manual's first page,
// when the program's document window cannot read the manual; when it cannot open it either, the
// user is told which file it is.
void OpenUserManual(TWindowHandle* window, const String& programFolder, int page)
{
    // The folder must end in a separator, as none is added here.
    const String manual = programFolder + "Doc/Dorvane User Manual.pdf";
    if (ShowDocumentPage(manual, page)) return;
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    if (ShellExecute(window, "open", manual, String(), String(), SW_SHOWNORMAL) > 32) return;
    MessageDlg("The user manual\r" + ShownName(manual) + "\rcannot be shown.", mtInformation, {mbOK}, 0);
}

void ShowSaveRow(TCheckBox* box, TEcFilenameEdit* name, TLabel* path, const TStudyFiles& files)
{
    name->SetEnabled(box->Checked());
    path->SetEnabled(box->Checked());
    // The path is shown even while the row is disabled. The hint is made from the caption, so the
    // caption is set first.
    path->SetCaption(ShownName(files.Path(name->FileName())));
    path->SetHint(WholeHint(path->Caption()));
}

// The bytes a model keeps of a study file's name.
constexpr int MaxStudyName = sizeof(TString255::Chars);

// Stops at the first name that cannot be kept, tells the user why and answers false. An empty list
// passes.
bool StudyFileNamesKept(const std::vector<TEcFilenameEdit*>& fields)
{
    for (const TEcFilenameEdit* field : fields) {
        const String name = field->FileName(), escape = EscapeNoNameHolds(field->Text());
        // Converting to the single-byte text and back shows what would be lost: a Cyrillic letter
        // has no place in Windows-1252, so the name comes back different. The length is then
        // counted in bytes, as the model stores it.
        const AnsiString spelled(name);
        // The first reason that applies is the one shown, so the length is judged only for a name
        // that survives the conversion.
        const String why = !escape.IsEmpty()                  ? "no file name can hold " + escape
                           : spelled.ToString() != name        ? String("a model spells the names of its files in Windows-1252 only")
                           : spelled.Length() > MaxStudyName ? String("a model keeps names of at most 255 characters")
                                                             : String();
        if (why.IsEmpty()) continue;
        // With a bad escape the text as typed is shown, so that the user can find the escape in
        // it.
        const String shown = escape.IsEmpty() ? ShownName(name) : field->Text();
        MessageDlg("The model cannot keep the file name " + shown + ": " + why + ". Choose another name.", mtError, {mbOK}, 0);
        return false;
    }
    return true;
}

// Turns Enter into a Tab for the control with the focus; other keys are left alone.
void ReplayEnterAsTab(Word& Key)
{
    if (Key != VK_RETURN) return;
    // Clears the key so that Enter is not handled as well, even when no control has the focus and
    // no Tab is posted.
    Key = 0;
    // The key data of a Tab without shift keys, with the Tab key's scan code.
    constexpr std::intptr_t tabScanCode = 0x0F;
    // Posted rather than sent, so the Tab is handled after this key event. The scan code belongs
    // in bits 16 to 23 of the key data, hence the shift: 0x0F becomes 0x0F0000.
    if (HWND target = GetFocus()) PostMessage(target, WM_KEYDOWN, VK_TAB, ShiftStateToKeyData({}) | (tabScanCode << 16));
}
