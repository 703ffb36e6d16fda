/*
 * Runs the program from its start to its exit: it registers the classes, shows a splash window
 * while the main form is made, then works an MDI window whose documents each hold one dam model. A
 * file is opened by a reader that uses the main form as its host and reports success in
 * ProceedFlag; only then does the model get a window. A document's caption doubles as its file
 * name, and the daChanged mark decides whether closing asks to save. FormCreate must settle the
 * program folder and the settings file before anything reads a setting, and FormClose writes the
 * same settings back.
 */
#include "app/Main.h"

#include <unistd.h>

#include "analysis/ExcelDlg.h"
#include "analysis/IncrementalOptions.h"
#include "analysis/Progress.h"
#include "app/Childwin.h"
#include "app/InputDialogRegistry.h"
#include "app/ToolImages.h"
#include "editcontrols/EditControlsRegistry.h"
#include "engine/Tables.h"
#include "listcontrols/slstbox.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Recovery.h"
#include "platform/rtl/SysFormat.h"
#include "platform/services/HtmlHelp.h"
#include "platform/services/Process.h"
#include "platform/services/ShellApi.h"
#include "styledcontrols/StyledControlsRegistry.h"

TMainForm* MainForm = nullptr;
// Where the open dialog starts. OpenFile and the first save of a new model move it; FormCreate
// reads it from the settings and FormClose writes it back.
String LastDirectory = "c:\\";
Integer LastFilterIndex = 0;
// The reader's verdict on the last file. OpenFile looks at it right after the reader returns, as
// the reader gives back no result of its own.
bool ProceedFlag = false;
TParametres CurrentModel;
TProgramVersion ProgramVersion;
// Filled by ProgramMain before the main form exists and used in FormShow.
std::vector<String> CommandLineArguments;

// Copy counts from 1, so this compares the first six characters: "Noname3" is unnamed, while
// "c:\models\Noname3.dam" starts with "c:\mod" and is not.
bool IsUnnamed(const String& caption) { return Copy(caption, 1, 6) == "Noname"; }

namespace {

// FormCreate reads and FormClose writes under these names; changing one loses what users have
// saved under it.
const char* const SectionWindow = "Window";
const char* const SectionFile = "File";
const char* const SectionRecentFiles = "Recent Files";
const char* const KeyFilterIndex = "Filter Index";

// Whether a window at these bounds is on a screen there is: its corner in a screen's work area and
// its size within that area's, a little over the area's edges as a user may leave it.
bool OnAScreen(const TRect& bounds)
{
    for (Integer i = 0; i < Screen->MonitorCount(); ++i) {
        const TRect area = Screen->Monitors(i)->WorkareaRect();
        // The corner and the size are tested apart, so a window may reach past the edge: in an
        // area of 1920 by 1040 at the origin, one of 640 by 480 at (1600, 100) passes although its
        // right side lies at 2240.
        if (PtInRect(area, bounds.TopLeft()) && bounds.Width() <= area.Width() && bounds.Height() <= area.Height())
            return true;
    }
    return false;
}

}  // namespace

TClass TMainForm::StaticClass()
{
    static const TMetaClass meta("TMainForm", TForm::StaticClass(), NewComponent<TMainForm>, [](TMetaClass& m) {
        using F = TMainForm;
        // A stored form finds its event handlers and components by these strings, so each must
        // stay the same as the name used in the form. A renamed C++ member can keep its old
        // string.
        TPublished<F>(&m)
            .Method("FormCreate", &F::FormCreate)
            .Method("FormShow", &F::FormShow)
            .Method("FormClose", &F::FormClose)
            .Method("FileNewItemClick", &F::FileNewItemClick)
            .Method("FileOpenItemClick", &F::FileOpenItemClick)
            .Method("FileCloseItemClick", &F::FileCloseItemClick)
            .Method("FileSaveItemClick", &F::FileSaveItemClick)
            .Method("FileSaveAsItemClick", &F::FileSaveAsItemClick)
            .Method("FileExitItemClick", &F::FileExitItemClick)
            .Method("ToolButton2Click", &F::ToolButton2Click)
            .Method("MRUFilesClick", &F::MRUFilesClick)
            .Method("WindowCascadeItemClick", &F::WindowCascadeItemClick)
            .Method("WindowTileItemClick", &F::WindowTileItemClick)
            .Method("TileHorizontal1Click", &F::TileHorizontal1Click)
            .Method("WindowArrangeItemClick", &F::WindowArrangeItemClick)
            .Method("WindowMinimizeItemClick", &F::WindowMinimizeItemClick)
            .Method("Index1Click", &F::Index1Click)
            .Method("Dorva2000UsersmanualAcrobatReader1Click", &F::Dorva2000UsersmanualAcrobatReader1Click)
            .Method("Webupdate1Click", &F::Webupdate1Click)
            .Method("HelpAboutItemClick", &F::HelpAboutItemClick)
            .Method("ComboUnitsChange", &F::ComboUnitsChange)
            .Field("MainMenu1", &F::MainMenu1)
            .Field("File1", &F::File1)
            .Field("FileNewItem", &F::FileNewItem)
            .Field("FileOpenItem", &F::FileOpenItem)
            .Field("FileCloseItem", &F::FileCloseItem)
            .Field("FileSaveItem", &F::FileSaveItem)
            .Field("FileSaveAsItem", &F::FileSaveAsItem)
            .Field("Calculator1", &F::Calculator1)
            .Field("FileExitItem", &F::FileExitItem)
            .Field("RecentFilesAnchor", &F::RecentFilesAnchor)
            .Field("Window1", &F::Window1)
            .Field("WindowCascadeItem", &F::WindowCascadeItem)
            .Field("WindowTileItem", &F::WindowTileItem)
            .Field("TileHorizontal1", &F::TileHorizontal1)
            .Field("WindowArrangeItem", &F::WindowArrangeItem)
            .Field("WindowMinimizeItem", &F::WindowMinimizeItem)
            .Field("Help1", &F::Help1)
            .Field("Webupdate1", &F::Webupdate1)
            .Field("ControlBar1", &F::ControlBar1)
            .Field("ToolBarFile", &F::ToolBarFile)
            .Field("ToolBarInput", &F::ToolBarInput)
            .Field("ToolBarAnalysis", &F::ToolBarAnalysis)
            .Field("ToolBarParametric", &F::ToolBarParametric)
            .Field("ToolButtonSave", &F::ToolButtonSave)
            .Field("BottomPanel", &F::BottomPanel)
            .Field("StatusBar", &F::StatusBar)
            .Field("LabelUnits", &F::LabelUnits)
            .Field("ComboUnits", &F::ComboUnits)
            .Field("OpenDialog", &F::OpenDialog)
            .Field("SaveDialog", &F::SaveDialog)
            .Field("MRUFiles", &F::MRUFiles)
            .Field("StyIniCtrl1", &F::StyIniCtrl1)
            .Field("ImageListActive", &F::ImageListActive)
            .Field("ImageListDisabled", &F::ImageListDisabled);
        // Dropped files arrive as a window message, not as an event of the form. Windows sends it
        // only after the DragAcceptFiles call in FormCreate.
        m.OnMessage(WM_DROPFILES, &F::AcceptFiles);
    });
    return &meta;
}

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {}

// ---------------------------------------------------------------- settings

String TMainForm::SettingsFileName() const
{
    // The settings lie beside the program if its folder can be written to, else in the user's own
    // configuration folder, which is made on demand. ProgramDir must already be set and end in a
    // delimiter, since the file name is simply appended.
    if (::access(ProgramDir.ToUtf8().c_str(), W_OK) == 0) return ProgramDir + "dorvane.ini";
    const String folder = UserConfigDir() + "dorvane/";
    ForceDirectories(folder);
    return folder + "dorvane.ini";
}

// Each value opens the settings file, reads or writes that value and closes the file again.
Integer TMainForm::ReadSetting(const String& Section, const String& Key, Integer Default) const
{
    return StyIniCtrl1->ReadInteger(Section, Key, Default);
}

// A text is kept exactly, as the recent files' names are (a folder's name with a blank at its end,
// a line break or bytes that are no UTF-8), in the file of the settings component.
String TMainForm::ReadSetting(const String& Section, const String& Key, const String& Default) const
{
    return TIniFile(StyIniCtrl1->GetIniName(), TIniValues::Exact).ReadString(Section, Key, Default);
}

void TMainForm::WriteSetting(const String& Section, const String& Key, Integer Value) const
{
    StyIniCtrl1->WriteInteger(Section, Key, Value);
}

void TMainForm::WriteSetting(const String& Section, const String& Key, const String& Value) const
{
    // Has to use the same exact form as the text version of ReadSetting, or a folder name with a
    // blank at its end would not come back as it was.
    TIniFile(StyIniCtrl1->GetIniName(), TIniValues::Exact).WriteString(Section, Key, Value);
}

// ---------------------------------------------------------------- creation, showing, closing

void TMainForm::FormCreate(TObject*)
{
    Application->OnHint = TNotifyEvent(this, &TMainForm::DisplayHint);
    // Set before anything that builds on it: the help file's path and SettingsFileName below.
    ProgramDir = IncludeTrailingPathDelimiter(ExtractFilePath(Application->ExeName()));
    LastDirectory = "c:\\";
    LastFilterIndex = 0;
    ::ProgramVersion = TProgramVersion{2, 0, 9, 1};
    Application->OnHelp = THelpEvent(this, &TMainForm::HelpHook);
    // Looks up MainForm at each call and captures nothing, so it can be asked when there is no
    // main form or no active document; the answer is then an empty folder.
    DocumentFolderQuery() = [] {
        const TMDIChild* document = MainForm ? MainForm->ActiveDocument() : nullptr;
        return document ? document->ModelFolder() : String();
    };
    mHelpFile = ExpandFileName(ProgramDir + "help/dorvane.chm");
    Application->SetHelpFile(mHelpFile);
    // Must come before the first ReadSetting, since all the settings methods go through this
    // component or the file name it holds.
    StyIniCtrl1->SetIniFile(SettingsFileName());
    SetWindowMenu(Window1);
    AddFileToolImages(*ImageListActive);
    AddFileToolImages(*ImageListDisabled, tlGrey);
    MainMenu1->SetImages(ImageListActive);

    // The window where it was, normal, minimised or maximised (restoring it gives back its normal
    // placement), moved onto a screen if the one it was on is gone.  At the first start no
    // placement is saved: the window opens centred on the screen, its frame in view.
    const auto placeAsSaved = [this] {
        const Integer top = ReadSetting(SectionWindow, "Top", 1);
        const Integer left = ReadSetting(SectionWindow, "Left", 1);
        const Integer height = ReadSetting(SectionWindow, "Height", 480);
        const Integer width = ReadSetting(SectionWindow, "Width", 640);
        // The window is made normal before its bounds are set, so they become its normal
        // placement; the minimised or maximised state is put on afterwards.
        SetWindowState(wsNormal);
        SetBounds(left, top, width, height);
        // Read again as text, because the numeric default of 1 can't be told from a stored 1. An
        // empty text means that the key is missing, as at the first start.
        if (ReadSetting(SectionWindow, "Top", String()).IsEmpty() || ReadSetting(SectionWindow, "Left", String()).IsEmpty())
            SetPosition(poScreenCenter);
        else if (!OnAScreen(BoundsRect()))
            MakeFullyVisible();
    };
    // 0 is normal, 1 minimised and 2 maximised, as FormClose writes them. Any other number leaves
    // the window as the form defines it.
    switch (ReadSetting(SectionWindow, "Window State", 0)) {
    case 1:
    case 2:
        placeAsSaved();
        SetWindowState(ReadSetting(SectionWindow, "Window State", 0) == 1 ? wsMinimized : wsMaximized);
        break;
    case 0: placeAsSaved(); break;
    default: break;
    }
    // At the first start, the user's home folder: an installed program's own folder is no place
    // for models.
    LastDirectory = ReadSetting(SectionFile, "Last Directory", UserHomeDir());
    LastFilterIndex = ReadSetting(SectionFile, KeyFilterIndex, 0);
    // Loading the list also fills the recent-files part of the menu, through the list's change
    // event.
    MRUFiles->LoadFromIni(SettingsFileName(), SectionRecentFiles);
    // UpdateMenuItems runs from here on whenever another form becomes active; FormClose takes the
    // handler off again.
    Screen->OnActiveFormChange = TNotifyEvent(this, &TMainForm::UpdateMenuItems);
    InitCoefficientTables();
    UpdateMenuItems(this);
    // Needs the window's handle. Without this call Windows does not send the message that
    // AcceptFiles handles.
    DragAcceptFiles(WindowHandle(), true);
}

// Command-line arguments: each one that names an existing ".dam" file (in any letter case, as a
// name copied from Windows may be spelt) opens alone; the others are put together with blanks (a
// path with blanks split by the shell) until they name a file. A gathered ".dam" name that comes to
// no file is read once all the same, so the reader says why; the arguments that no ".dam" name
// took are named in one box, so that nothing given is passed over without a word.
void TMainForm::FormShow(TObject*)
{
    // Arguments wait in gathered until they make a file name; those that never do end in unused.
    // For "my" and "wall.dam", with only "my wall.dam" on disk, "my" waits, "wall.dam" is not
    // found alone, and the two joined are opened.
    std::vector<String> gathered, unused;
    size_t unread = 0;   // the first `unread` gathered arguments make a ".dam" name that came to no file
    const auto joined = [&](size_t count) {
        String name;
        for (size_t i = 0; i < count; ++i) name += (i > 0 ? " " : "") + gathered[i];
        return name;
    };
    // Closes the current run of arguments. For a missing "old.dam" followed by "x", unread is 1:
    // "old.dam" goes to the reader for its message, "x" goes to unused, and gathering starts
    // afresh.
    const auto settle = [&] {
        if (unread > 0) OpenFile(joined(unread), true);
        unused.insert(unused.end(), gathered.begin() + static_cast<std::ptrdiff_t>(unread), gathered.end());
        gathered.clear();
        unread = 0;
    };
    for (const String& argument : CommandLineArguments) {
        // The ending is looked for anywhere in the argument, not just at its end; FileExists has
        // the last word.
        const bool damName = Pos(".dam", LowerCase(argument)) > 0;
        if (damName && FileExists(argument)) {
            // Whatever was waiting is settled before this file opens, so the files and messages
            // follow the order of the command line.
            settle();
            OpenFile(argument, true);
            continue;
        }
        gathered.push_back(argument);
        if (!damName) continue;
        // Everything gathered is tried, an earlier failed name included. With "my.dam" and
        // "files/a.dam" given, the first fails alone, but "my.dam files/a.dam" may exist, and then
        // nothing is left unread.
        if (FileExists(joined(gathered.size()))) {
            OpenFile(joined(gathered.size()), true);
            gathered.clear();
            unread = 0;
        } else {
            // A further failure widens the unread name to all the arguments gathered so far, so
            // the reader is asked once for the longest name and not once for each part.
            unread = gathered.size();
        }
    }
    settle();
    if (!unused.empty()) {
        String names;
        for (const String& argument : unused) names += ShownName(argument) + "\r";
        ShowWarning("Unable to open from the command line:\r" + names + "Only Dorvane model files (.dam) open from there.");
    }

    // The unit's enum value serves directly as the item index, so the items of the combo must keep
    // the order of TUnites.
    if (TMDIChild* active = ActiveDocument())
        ComboUnits->SetItemIndex(active->Param.unites);
    else
        ComboUnits->SetItemIndex(0);
    UpdateMenuItems(this);
}

void TMainForm::FormClose(TObject*, TCloseAction& Action)
{
    for (Integer i = DocumentWindowCount() - 1; i >= 0; --i) {
        TMDIChild* document = DocumentWindow(i);
        if (!document) continue;
        ::CurrentModel = document->Param;
        // Only a document with unsaved changes is asked about.
        if (!document->Param.Donnees.Contains(daChanged)) continue;
        const Integer answer = MessageDlg("Save file: " + ShownName(document->Caption()) + "\r" + "before closing Dorvane?",
                                          mtConfirmation, mbYesNoCancel, 0);
        // A save that fails, or whose dialog is cancelled, counts as Cancel: the program stays
        // open and the unsaved model is not lost. Documents saved earlier in the loop stay saved.
        if (answer == mrCancel || (answer == mrYes && !SaveDocument(document))) {
            Action = caNone;
            return;
        }
    }
    // Past this point closing goes ahead. Windows that vanish would otherwise still change the
    // active form and call UpdateMenuItems while the main form is going away.
    Screen->OnActiveFormChange = nullptr;
    // A maximised window keeps its normal placement too, for the next start to restore to.
    const TRect normal = NormalBounds();
    switch (WindowState()) {
    case wsNormal:
    case wsMaximized:
        WriteSetting(SectionWindow, "Window State", WindowState() == wsNormal ? 0 : 2);
        WriteSetting(SectionWindow, "Top", normal.Top);
        WriteSetting(SectionWindow, "Left", normal.Left);
        WriteSetting(SectionWindow, "Height", normal.Height());
        WriteSetting(SectionWindow, "Width", normal.Width());
        break;
    // Only the state is written here, so the placement saved before stays in the file, and
    // FormCreate applies it before minimising the window.
    case wsMinimized: WriteSetting(SectionWindow, "Window State", 1); break;
    }
    WriteSetting(SectionFile, "Last Directory", LastDirectory);
    WriteSetting(SectionFile, KeyFilterIndex, LastFilterIndex);
    MRUFiles->SaveToIni(SettingsFileName(), SectionRecentFiles);
    ::CurrentModel.Force.Elem = DynArray<TForce>();
    ::CurrentModel.Masses.Elem = DynArray<TMasses>();
    ClearJointMaterials(::CurrentModel.JointMaterials);
    ClearJointArrays(::CurrentModel.Joint, ::CurrentModel.JointLoad);
}

void TMainForm::DisplayHint(TObject*) { StatusBar->SetSimpleText(Application->Hint()); }

void TMainForm::HelpHook(Word Command, std::intptr_t Data, bool& CallHelp)
{
    // Index1Click comes here by way of Application->HelpContext. The topic number is handed to the
    // HTML help window, and CallHelp set to false tells the application that the request is dealt
    // with; other commands go on to its own handling.
    if (Command == 1) {   // context help
        HtmlHelp(WindowHandle(), mHelpFile, HH_HELP_CONTEXT, static_cast<UInt64>(Data));
        CallHelp = false;
    } else {
        CallHelp = true;
    }
}

// ---------------------------------------------------------------- the ".dam" reader's host

String TMainForm::DocumentCaption(int index) const
{
    TMDIChild* document = DocumentWindow(index);
    // An empty text stands for a child window that is not a model document.
    return document ? document->Caption() : String();
}

// These methods let the reader reach the program's globals through its host. They share the
// globals' names, so the leading :: is needed; without it each name would mean the form's own
// method.
TParametres& TMainForm::CurrentModel() { return ::CurrentModel; }
bool TMainForm::ProceedFlag() const { return ::ProceedFlag; }
void TMainForm::SetProceedFlag(bool value) { ::ProceedFlag = value; }
TProgramVersion TMainForm::ProgramVersion() const { return ::ProgramVersion; }
void TMainForm::ShowWarning(const String& message) { MessageDlg(message, mtWarning, {mbOK}, 0); }

void TMainForm::LectureFichier1_0(const String& FileName) { ::LectureFichier1_0(*this, FileName); }

// ---------------------------------------------------------------- documents

TMDIChild* TMainForm::DocumentWindow(Integer index) const { return dynamic_cast<TMDIChild*>(MDIChildren(index)); }

TMDIChild* TMainForm::ActiveDocument() const { return dynamic_cast<TMDIChild*>(ActiveMDIChild()); }

// The model has to be ready before this is called: FileNewItemClick puts the defaults into
// CurrentModel, and OpenFile runs the reader.
TMDIChild* TMainForm::OpenDocument(const String& FileName)
{
    auto* document = CreateForm<TMDIChild>(Application);
    document->SetCaption(FileName);
    // A new model's folder is the one the file dialogs start in as it is made, until it is saved.
    document->FileDirectory = IsUnnamed(FileName) ? LastDirectory : ExtractFilePath(FileName);
    document->Show();
    // Called directly, so the document's activation code has run by the time the window is
    // returned, whether or not Show set it off.
    document->FormActivate(document);
    return document;
}

// A model read from a file opens in a window of its own; its folder is where the open dialog
// starts next, however the model was opened.
bool TMainForm::OpenFile(const String& FileName, bool AddToRecent)
{
    LectureFichier1_0(FileName);
    // When the reader refuses the file, no window opens, and the recent list and LastDirectory
    // stay as they were.
    if (!::ProceedFlag) return false;
    OpenDocument(FileName);
    // MRUFilesClick passes false, so picking a name from the recent list does not move it to the
    // top.
    if (AddToRecent) MRUFiles->Add(FileName);
    // A name from the command line may be relative: "a.dam" alone has no folder part, so it is
    // expanded before the folder is taken.
    LastDirectory = ExtractFilePath(ExpandFileName(FileName));
    return true;
}

bool TMainForm::WriteModel(const String& FileName, TParametres& Model)
{
    String field;
    TSaveFailure failure;
    // On failure, field names a value that is not valid and failure tells of an error in writing.
    // Either may be empty, so the message is put together from the parts that are there.
    if (SaveModelFile(FileName, Model, &field, &failure)) return true;
    const bool refused = failure.Error != 0;
    String message = "Unable to write the file " + ShownName(FileName) + (refused ? ": " + failure.Reason : String()) +
                     "\rThe model is not saved." + (refused ? "\r" + KeptFileText(failure) : String());
    if (!field.IsEmpty()) message += "\rThe value of " + field + " is not valid.";
    MessageDlg(message, mtError, {mbOK}, 0);
    return false;
}

// Saves under the caption, and asks for a name only if the model has none yet. False means
// cancelled or not written, and FormClose relies on that to stop closing.
bool TMainForm::SaveDocument(TMDIChild* Document)
{
    String name = Document->Caption();
    SaveDialog->SetTitle("Save dam model as:");
    SaveDialog->SetInitialDir(Document->ModelFolder());   // the document saved may not be the active one
    SaveDialog->SetFileName(name);
    const bool unnamed = IsUnnamed(name);
    if (unnamed) {
        // Clears the name set above, so the dialog does not offer "Noname1" as a file name.
        SaveDialog->SetFileName(String());
        if (!SaveDialog->Execute()) return false;
        name = SaveDialog->FileName();
    }
    if (!WriteModel(name, Document->Param)) return false;
    // The caption changes only after the file is written. From then on the model counts as named,
    // and the next save needs no dialog.
    if (unnamed) {
        Document->SetCaption(name);
        LastDirectory = ExtractFilePath(name);
        LastFilterIndex = SaveDialog->FilterIndex();
    }
    MRUFiles->Add(name);
    // Taken off only after a successful write, as this mark is what makes FormClose ask.
    Document->Param.Donnees.Exclude(daChanged);
    // FormClose saves documents that are not active too, and those must not take the active one's
    // place as the current model.
    if (Document == ActiveDocument()) Document->MakeCurrent();
    UpdateMenuItems(this);
    return true;
}

bool TMainForm::IsAnyDocumentCaption(const String& FileName) const
{
    // Captions of saved models are their file names, so this tells whether a file is already open
    // in a window.
    for (Integer i = 0; i < DocumentWindowCount(); ++i)
        if (SameFileName(DocumentCaption(i), FileName)) return true;
    return false;
}

// ---------------------------------------------------------------- File menu

void TMainForm::FileNewItemClick(TObject*)
{
    SetDefaultParameters(::CurrentModel);
    // The "Noname" prefix is what IsUnnamed looks for, so the two must change together. The
    // counter only rises, so a number is not used twice in one run.
    OpenDocument("Noname" + IntToStr(++FNewCount));
    UpdateMenuItems(this);
}

void TMainForm::FileOpenItemClick(TObject*)
{
    OpenDialog->SetInitialDir(LastDirectory);
    OpenDialog->SetFilterIndex(LastFilterIndex);
    if (OpenDialog->Execute()) {
        const String name = OpenDialog->FileName();
        // The filter is remembered only if the file was read, so a cancelled or failed opening
        // leaves the earlier choice.
        if (OpenFile(name, true)) LastFilterIndex = OpenDialog->FilterIndex();
    }
    UpdateMenuItems(this);
}

void TMainForm::FileCloseItemClick(TObject*)
{
    if (TMDIChild* active = ActiveDocument()) active->Close();
    UpdateMenuItems(this);
}

void TMainForm::FileSaveItemClick(TObject*)
{
    if (TMDIChild* active = ActiveDocument()) SaveDocument(active);
}

void TMainForm::FileSaveAsItemClick(TObject*)
{
    TMDIChild* active = ActiveDocument();
    if (!active) return;
    SaveDialog->SetTitle("Save dam model as:");
    SaveDialog->SetInitialDir(active->ModelFolder());
    SaveDialog->SetFileName(IsUnnamed(active->Caption()) ? String() : active->Caption());
    if (SaveDialog->Execute()) {
        const String name = SaveDialog->FileName();
        // Keeps two windows from sharing one file. The active document's own caption is among
        // those compared, so its present name is turned down as well.
        if (IsAnyDocumentCaption(name)) {
            MessageDlg("File is already in use, change file name", mtInformation, {mbOK}, 0);
        } else if (WriteModel(name, active->Param)) {
            // As in SaveDocument, the caption and the changed mark follow only a successful write;
            // after a failure the document keeps its old name and still counts as unsaved.
            MRUFiles->Add(name);
            active->SetCaption(name);
            active->Param.Donnees.Exclude(daChanged);
            active->MakeCurrent();
        }
    }
    UpdateMenuItems(this);
}

void TMainForm::FileExitItemClick(TObject*) { Close(); }

void TMainForm::ToolButton2Click(TObject*)
{
    if (!StartDesktopCalculator()) MessageDlg("Unable to find MS Calculator", mtInformation, {mbOK}, 0);
}

void TMainForm::MRUFilesClick(TObject*, const String& FileName)
{
    // A name that no longer opens is dropped from the list, and with it from the menu.
    if (!OpenFile(FileName, false)) MRUFiles->Remove(FileName);
    UpdateMenuItems(this);
}

void TMainForm::AcceptFiles(TMessage& Msg)
{
    auto drop = reinterpret_cast<HDROP>(Msg.WParam);
    // With this index DragQueryFile returns the number of files dropped and no name.
    const Cardinal count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (Cardinal i = 0; i < count; ++i) {
        // Without a buffer the call returns the length less the closing null. A name of 9
        // characters gets a buffer of 10, and the null is removed again below.
        std::u16string name(DragQueryFile(drop, i, nullptr, 0) + 1, u'\0');
        DragQueryFile(drop, i, name.data(), static_cast<Cardinal>(name.size()));
        name.pop_back();
        // The result is not looked at, so a file that can't be read does not keep the rest from
        // opening.
        OpenFile(String(name), true);
    }
    // Frees the memory Windows set aside for the drop, so drop must not be used after this.
    DragFinish(drop);
    UpdateMenuItems(this);
}

// ---------------------------------------------------------------- Window and Help menus

void TMainForm::NormalizeDocumentWindows()
{
    // Run before cascading and tiling, so that minimised and maximised windows take part in the
    // arrangement too.
    for (Integer i = MDIChildCount() - 1; i >= 0; --i) MDIChildren(i)->SetWindowState(wsNormal);
}

void TMainForm::WindowCascadeItemClick(TObject*)
{
    NormalizeDocumentWindows();
    Cascade();
}

void TMainForm::WindowTileItemClick(TObject*)
{
    NormalizeDocumentWindows();
    // Tile takes its direction from this mode, so the mode is set first.
    SetTileMode(tbVertical);
    Tile();
}

void TMainForm::TileHorizontal1Click(TObject*)
{
    NormalizeDocumentWindows();
    SetTileMode(tbHorizontal);
    Tile();
}

void TMainForm::WindowArrangeItemClick(TObject*) { ArrangeIcons(); }

void TMainForm::WindowMinimizeItemClick(TObject*)
{
    for (Integer i = MDIChildCount() - 1; i >= 0; --i) MDIChildren(i)->SetWindowState(wsMinimized);
}

void TMainForm::Index1Click(TObject*) { Application->HelpContext(HelpContext()); }

void TMainForm::Dorva2000UsersmanualAcrobatReader1Click(TObject*)
{
    OpenUserManual(WindowHandle(), ProgramDir, 1);
}

void TMainForm::Webupdate1Click(TObject*) {}

void TMainForm::HelpAboutItemClick(TObject*)
{
    TAboutBox* box = CreateForm<TAboutBox>(Application);
    box->ShowModal();
    // ShowModal returns once the box is closed, so it can be deleted here; each use makes a new
    // one.
    delete box;
}

// ---------------------------------------------------------------- units and enabling

void TMainForm::ComboUnitsChange(TObject*)
{
    TMDIChild* active = ActiveDocument();
    if (!active) return;
    TParametres& model = active->Param;
    const TUnites chosen = ComboUnits->ItemIndex() == 1 ? US : SI;
    // With nothing selected the index is -1, which the line above turns into SI, so it is sorted
    // out here. A choice equal to the present unit stops too, as converting again would change
    // values that are already right.
    if (ComboUnits->ItemIndex() < 0 || chosen == model.unites) return;
    // The new unit goes in before the conversion, which is handed the model alone and has no other
    // argument to tell it the target.
    model.unites = chosen;
    ConvertModelUnits(model);
    // The converted values differ from the file, so closing will ask to save, and the model no
    // longer counts as analysed.
    model.Donnees.Include(daChanged);
    model.Donnees.Exclude(daAnalysed);
    active->MakeCurrent();
    UpdateMenuItems(this);
    active->UpdateMenuItems();
    active->DrawonImage();
}

void TMainForm::UpdateMenuItems(TObject*)
{
    Integer open = 0;
    // A document being closed may still be among the children while it is destroyed. Leaving it
    // out lets the commands go grey as soon as the last one closes.
    for (Integer i = 0; i < MDIChildCount(); ++i)
        if (!MDIChildren(i)->ComponentState().Contains(csDestroying)) ++open;
    const bool any = open > 0;
    for (TMenuItem* item : {FileCloseItem, FileSaveItem, FileSaveAsItem, WindowCascadeItem, WindowTileItem,
                            TileHorizontal1, WindowArrangeItem, WindowMinimizeItem})
        item->SetEnabled(any);
    ToolButtonSave->SetEnabled(FileSaveItem->Enabled());
    ToolBarInput->SetVisible(any);
    ToolBarAnalysis->SetVisible(any);
    ToolBarParametric->SetVisible(any);
}

// ---------------------------------------------------------------- splash window and About box

String VersionText() { return "Version " + String("2") + "." + "0" + "." + "9" + " - " + "November 10, 2022"; }

TClass TSplashScreen::StaticClass()
{
    static const TMetaClass meta("TSplashScreen", TForm::StaticClass(), NewComponent<TSplashScreen>,
                                 [](TMetaClass& m) {
                                     using S = TSplashScreen;
                                     TPublished<S>(&m)
                                         .Method("FormCreate", &S::FormCreate)
                                         .Method("Timer1Timer", &S::Timer1Timer)
                                         .Method("FormCloseQuery", &S::FormCloseQuery)
                                         .Field("Panel1", &S::Panel1)
                                         .Field("ProductName", &S::ProductName)
                                         .Field("Version", &S::Version)
                                         .Field("Timer1", &S::Timer1);
                                 });
    return &meta;
}

void TSplashScreen::FormCreate(TObject*) { Version->SetCaption(VersionText()); }

void TSplashScreen::Timer1Timer(TObject*)
{
    // The stopped timer is the signal that the splash has been up long enough: FormCloseQuery then
    // allows closing, which ends the loop in ProgramStart.
    Timer1->SetEnabled(false);
    Application->ProcessMessages();
}

void TSplashScreen::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !Timer1->Enabled(); }

TClass TAboutBox::StaticClass()
{
    static const TMetaClass meta("TAboutBox", TForm::StaticClass(), NewComponent<TAboutBox>, [](TMetaClass& m) {
        using A = TAboutBox;
        TPublished<A>(&m)
            .Method("FormCreate", &A::FormCreate)
            .Method("FormKeyDown", &A::FormKeyDown)
            .Method("MailLinkClick", &A::MailLinkClick)
            .Method("DownloadsLinkClick", &A::DownloadsLinkClick)
            .Method("PictureButtonClick", &A::PictureButtonClick)
            .Field("ProgramIcon", &A::ProgramIcon)
            .Field("ProductName", &A::ProductName)
            .Field("Version", &A::Version)
            .Field("MailLink", &A::MailLink)
            .Field("DownloadsLink", &A::DownloadsLink)
            .Field("PictureButton", &A::PictureButton)
            .Field("OKButton", &A::OKButton);
    });
    return &meta;
}

// The program's picture as the icon (its white drawn transparent) and, larger, on the button.
void TAboutBox::FormCreate(TObject*)
{
    Version->SetCaption(VersionText());
    TBitmap& icon = ProgramIcon->Picture().Bitmap();
    DrawProgramPicture(icon, ProgramIcon->Width());
    // The transparent colour is fixed as white, so it does not depend on whatever colour a corner
    // pixel of the picture has.
    icon.SetTransparentColor(clWhite);
    icon.SetTransparentMode(TTransparentMode::tmFixed);
    icon.SetTransparent(true);
    TBitmap picture;
    DrawProgramPicture(picture, 72);
    PictureButton->SetGlyph(&picture);
}

void TAboutBox::FormKeyDown(TObject*, Word& Key, TShiftState)
{
    // Setting a modal result is what ends the ShowModal call in HelpAboutItemClick.
    if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

void TAboutBox::MailLinkClick(TObject*)
{
    ShellExecute(WindowHandle(), "open", "mailto:support@dorvane.example?subject=Mail%20from%20Dorvane");
}

void TAboutBox::DownloadsLinkClick(TObject*) { ShellExecute(WindowHandle(), "open", "https://dorvane.example/downloads"); }

void TAboutBox::PictureButtonClick(TObject*) { ShellExecute(WindowHandle(), "open", "https://dorvane.example/"); }

// ---------------------------------------------------------------- the program

void RegisterProgramComponentClasses()
{
    RegisterFormClasses();
    RegisterChartClasses();
    RegisterEditControlClasses();
    RegisterStyledControlClasses();
    RegisterListControlClasses();
    RegisterClass(TMRUFiles::StaticClass());
}

void RegisterProgramClasses()
{
    // Lets a second call return at once, so each class is registered one time however often this
    // is called.
    static bool done = false;
    if (done) return;
    done = true;
    // Stored forms name their components by class, so these registrations have to be done before
    // the first form is created.
    RegisterProgramComponentClasses();
    RegisterClasses({TMainForm::StaticClass(), TSplashScreen::StaticClass(), TAboutBox::StaticClass(),
                     TMDIChild::StaticClass()});
    RegisterInputDialogs();
    RegisterAnalysisWindows();
    RegisterExcelClasses();
}

namespace {
// The program's icon on every window: its picture with the white around it see-through.
void SetProgramIcon()
{
    constexpr Integer size = 32;
    TBitmap picture;
    DrawProgramPicture(picture, size);
    TPixelBuffer px;
    // If the pixels can't be had, the application keeps the icon it has.
    if (!picture.GetPixels(px)) return;
    TIcon icon;
    icon.SetSize(size, size);
    for (Integer y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Cardinal*>(icon.Image().ScanLine(y));
        for (Integer x = 0; x < size; ++x) {
            // The top byte is masked off, so only the colour is compared. White becomes 0, fully
            // transparent, and any other colour gets full opacity: 0xC08040 turns into 0xFFC08040.
            // White inside the picture becomes see-through as well.
            const Cardinal p = px.Row(y)[x] & 0xFFFFFF;
            row[x] = p == 0xFFFFFF ? 0 : p | 0xFF000000;
        }
    }
    Application->Icon().Assign(&icon);
}
}  // namespace

namespace {
// What the saving machinery tells of saves that did not finish, in a box of its own.
void ShowFileNotice(const String& sentence) { MessageDlg(sentence, mtInformation, {mbOK}, 0); }
}  // namespace

void ProgramStart(const std::function<void()>& WhileSplash)
{
    // Set before any form is created, so notices of unfinished saves can be shown during the start
    // as well.
    SetFileNotice(ShowFileNotice);
    RegisterProgramClasses();
    auto* splash = CreateForm<TSplashScreen>(Application);
    splash->Show();
    // Paints the splash at once, since no message loop is running yet to do it.
    splash->Update();
    Application->Initialize();
    Application->SetTitle("Dorvane");
    SetProgramIcon();
    Application->SetHelpFile(String());
    // Creates the main form and runs its FormCreate while the splash is still in view.
    Application->CreateForm(MainForm);
    // Waits for the splash timer. Its event comes as a message, so a WhileSplash function, which
    // takes the place of HandleMessage, has to see that messages are handled, or the loop would
    // not end.
    while (!splash->CloseQuery()) {
        if (WhileSplash)
            WhileSplash();
        else
            Application->HandleMessage();
    }
    delete splash;
    // Shown only after the splash is gone. This sets off FormShow, which opens the files given on
    // the command line.
    MainForm->Show();
}

int ProgramMain()
{
    CommandLineArguments.clear();
    // Starts at 1 because ParamStr(0) is the program itself. The list must be complete before
    // ProgramStart, which shows the main form that reads it.
    for (Integer i = 1; i <= ParamCount(); ++i) CommandLineArguments.push_back(ParamStr(i));
    ProgramStart();
    Application->Run();
    return 0;
}
