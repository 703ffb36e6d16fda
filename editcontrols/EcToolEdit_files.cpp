// The file-name edit: the name checked, quoted and read back, the open or save dialog its button
// runs, files dropped on it and the in-place completion of typed paths.
#include "editcontrols/EcToolEdit.h"

#include <optional>

#include "editcontrols/EcCoreUtils.h"
#include "editcontrols/EcsBase.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysFormat.h"
#include "platform/services/ShellApi.h"
#include "platform/stdctrls/EditCompletion.h"

namespace {

const Cardinal MaxDroppedPath = 260;

// Only the space character counts as blank; Pos is 1-based and gives 0 when there is none.
bool HasBlank(const String& s) { return Pos(" ", s) > 0; }

}  // namespace

const TEnumTypeInfo& TypeInfoOf(TEcAutoCompleteFileOption)
{
    static const TEnumTypeInfo info("TEcAutoCompleteFileOption", {"acfFileSystem", "acfFileSysDirs", "acfURLHistory", "acfURLMRU"},
                                    "TEcAutoCompleteFileOptions");
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TFileDialogKind)
{
    static const TEnumTypeInfo info("TFileDialogKind", {"dkOpen", "dkSave", "dkOpenPicture", "dkSavePicture"});
    return info;
}

String QuoteFileName(const String& s)
{
    // Only the first character is tested for a quote, so a name that already opens with one is not
    // quoted twice. An empty name has no blank and comes back empty rather than as a pair of
    // quotes.
    if (!HasBlank(s) || (s.Length() > 0 && s[1] == u'"')) return s;
    return "\"" + s + "\"";
}

// The whole name is kept: an output file "my results.txt" typed without quotes is that file, not
// "my"; "Sortie_\xC9t\xE9.out" is the file of those bytes.
String RealFileName(const String& s, bool strip)
{
    String name = Trim(s);
    // Both quotes must be present, and a length of 2 is required so that a lone quote is not taken
    // as its own partner. With its quotes, "my file.txt" has 13 characters, and Copy takes 11 from
    // position 2.
    if (strip && name.Length() >= 2 && name[1] == u'"' && name[name.Length()] == u'"')
        name = Copy(name, 2, name.Length() - 2);
    name = NameOfShown(name);
    // An existing folder gets a trailing delimiter, so "/data" becomes "/data/" and later path
    // splitting sees a folder with no file part. Names that don't exist yet pass unchanged, as an
    // output file needs.
    if (!name.IsEmpty() && !FileExists(name) && DirectoryExists(name)) return IncludeTrailingPathDelimiter(name);
    return name;
}

// ---------------------------------------------------------------- TEcFileDirEdit
TClass TEcFileDirEdit::StaticClass()
{
    static const TMetaClass meta("TEcFileDirEdit", TEcCustomComboEdit::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_DROPFILES, &TEcFileDirEdit::WMDropFiles);
    });
    return &meta;
}

TEcFileDirEdit::TEcFileDirEdit(TComponent* AOwner) : TEcCustomComboEdit(AOwner)
{
    SetAlwaysEnableButton(true);
    FAlwaysShowPopup = true;
    SetAutoCompleteOptions({acoAutoSuggest});
    SetImageKind(ikDefault);
}

void TEcFileDirEdit::SetAcceptFiles(bool value)
{
    if (value == FAcceptFiles) return;
    FAcceptFiles = value;
    if (HandleAllocated()) DragAcceptFiles(WindowHandle(), value);
}

namespace {

// The files and folders (or the folders) whose names begin with what is typed, the typed text and
// the names as the edit shows them.
class TFileSystemSource : public TAutoCompleteSource {
public:
    using TAutoCompleteSource::TAutoCompleteSource;
    std::vector<String> Candidates(const String& typed) override
    {
        // The cast relies on the source being built only by NewAutoCompleteSource, which passes a
        // TEcFileDirEdit. The option is read on each call, so a change to it takes effect at the
        // next completion.
        const bool dirs = static_cast<TEcFileDirEdit*>(FEdit)->AutoCompleteFileOptions().Contains(acfFileSysDirs);
        return CompleteShownFileName(typed, String(), dirs ? TCompletionKind::ckFoldersOnly : TCompletionKind::ckFilesAndFolders);
    }
};

}  // namespace

std::unique_ptr<TAutoCompleteSource> TEcFileDirEdit::NewAutoCompleteSource()
{
    return std::make_unique<TFileSystemSource>(this);
}

void TEcFileDirEdit::CreateWnd()
{
    TEcCustomComboEdit::CreateWnd();
    // Registration belongs to the window handle, so it is repeated for each new window;
    // SetAcceptFiles acts only on a handle that already exists.
    if (FAcceptFiles && !ComponentState().Contains(csDesigning)) DragAcceptFiles(WindowHandle(), true);
}

void TEcFileDirEdit::DestroyWnd()
{
    // Must come before the inherited call, while the handle still exists.
    if (FAcceptFiles && HandleAllocated()) DragAcceptFiles(WindowHandle(), false);
    TEcCustomComboEdit::DestroyWnd();
}

void TEcFileDirEdit::WMDropFiles(TMessage& message)
{
    auto drop = reinterpret_cast<HDROP>(message.WParam);
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const Cardinal count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    if (count > 0 && FAcceptFiles) {
        ClearDroppedNames();
        // Without multiple selection only the first name is taken: of three dropped files, two are
        // ignored.
        for (Cardinal i = 0; i < (FMultipleDirs ? count : 1); ++i) {
            // Room for 260 characters and the terminating null; the size passed to DragQueryFile
            // counts that null too.
            char16_t buffer[MaxDroppedPath + 1] = {};
            const Cardinal length = DragQueryFile(drop, i, buffer, MaxDroppedPath + 1);
            TakeDroppedName(String(std::u16string(buffer, length)));
        }
        OnDropFiles(this);
    }
    // Frees the drop handle, so it has to follow the last query; it is also reached when the drop
    // is ignored.
    DragFinish(drop);
}

namespace {
// The text up to its first line break; none where it has no line break.
std::optional<String> FirstLine(const String& text)
{
    // "a\r\nb" stops at i = 2 and gives "a". A leading break gives an empty string, which callers
    // must tell apart from no result, meaning no break at all.
    for (Integer i = 1; i <= text.Length(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n') return Copy(text, 1, i - 1);
    return std::nullopt;
}
}  // namespace

// A text holding a line break keeps its first line: pasted or dropped as the edit is changed.
String TEcFileDirEdit::PastedText(const String& text) { return FirstLine(text).value_or(text); }

void TEcFileDirEdit::Change()
{
    // The replacement text has no line break, so a further Change caused by setting it goes
    // straight to the inherited one.
    if (const std::optional<String> first = FirstLine(Text())) {
        TEcCustomComboEdit::SetText(*first);
        return;
    }
    TEcCustomComboEdit::Change();
}

// ---------------------------------------------------------------- TEcFilenameEdit
IMPLEMENT_CLASS(TEcFilenameEdit, TEcFileDirEdit, NewComponent<TEcFilenameEdit>)

TEcFilenameEdit::TEcFilenameEdit(TComponent* AOwner) : TEcFileDirEdit(AOwner), FDialog(new TOpenDialog(nullptr))
{
    FDialog->SetTitle(DefaultDialogTitle);
    FDialog->SetFilter(DefaultFilter);
    FDialog->SetOptions(TOpenOptions{ofHideReadOnly});
    ApplyButtonGlyph();
}

// The dialogs are created with a null owner, so the edit itself must free the current one.
TEcFilenameEdit::~TEcFilenameEdit() { delete FDialog; }

String TEcFilenameEdit::FileName() const
{
    // A localized display path is not the path on disk, so while one is shown the name comes from
    // FPhysicalFileName instead of the text.
    return RealFileName(ShowsLocalizedName() ? FPhysicalFileName : Text(), FAddQuotes);
}

// A name stored with "\" separators is written with "/".
void TEcFilenameEdit::SetFileName(const String& value)
{
    const String name = StringReplace(value, "\\", "/", rfReplaceAll);
    // An empty name is allowed and clears the edit. The check sees the name without its quotes and
    // runs before anything is altered, so a rejected name leaves the edit as it was.
    if (!name.IsEmpty() && !IsValidFileName(RealFileName(name, FAddQuotes)))
        throw EComboEditError(Format(SInvalidFileName, {ShownName(value)}));
    ShowName(Shown(name));
    if (!Focused()) SetSelStart(0);   // the start of a long path in view
    ClearDroppedNames();
}

String TEcFilenameEdit::Shown(const String& name) const
{
    const String shown = ShownName(name);
    // Quotes go on last, because RealFileName takes them off first and only then calls
    // NameOfShown.
    return FAddQuotes ? QuoteFileName(shown) : shown;
}

void TEcFilenameEdit::ShowName(const String& name)
{
    // Keeps Change from recording the display path as the physical name while the text is being
    // set; it must be reset on an exception too, or later typing would go unrecorded.
    FShowingName = true;
    try {
        SetText(ShowsLocalizedName() ? PathToDisplayPath(name) : name);
    } catch (...) {
        FShowingName = false;
        throw;
    }
    FShowingName = false;
    FPhysicalFileName = name;
}

void TEcFilenameEdit::SetDisplayLocalizedName(bool value)
{
    if (value == FDisplayLocalizedName) return;
    FDisplayLocalizedName = value;
    // A focused edit keeps the physical name for typing; DoExit switches the display later.
    if (!Focused()) ShowName(FPhysicalFileName);
}

String TEcFilenameEdit::LocalizedFileName() const { return PathToDisplayPath(FileName()); }

// The edit being typed in shows the name on disk.
void TEcFilenameEdit::DoEnter()
{
    // Starts from the stored physical name, since the text may still be the localized path.
    if (FDisplayLocalizedName) ShowName(FPhysicalFileName);
    TEcFileDirEdit::DoEnter();
}

void TEcFilenameEdit::DoExit()
{
    TEcFileDirEdit::DoExit();
    // Change has already recorded what was typed, so replacing the text here loses nothing.
    if (FDisplayLocalizedName) ShowName(FPhysicalFileName);
}

// What is typed is the physical name.
void TEcFilenameEdit::Change()
{
    TEcFileDirEdit::Change();
    // Read after the inherited call, which may have cut the text to its first line.
    if (!FShowingName) FPhysicalFileName = Text();
}

void TEcFilenameEdit::SetDialogKind(TFileDialogKind value)
{
    if (value == FDialogKind) return;
    FDialogKind = value;
    const bool save = value == dkSave || value == dkSavePicture;
    // Open and save are different classes, so a change of kind replaces the object and carries its
    // settings over. Picture kinds use the same two classes. A pointer to the earlier dialog must
    // not be kept across this call.
    TOpenDialog* dialog = save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr);
    dialog->SetDefaultExt(FDialog->DefaultExt());
    dialog->SetFileName(FDialog->FileName());
    dialog->SetFilter(FDialog->Filter());
    dialog->SetFilterIndex(FDialog->FilterIndex());
    dialog->SetInitialDir(FDialog->InitialDir());
    dialog->SetOptions(FDialog->Options());
    dialog->SetTitle(FDialog->Title());
    dialog->SetFileEditStyle(FDialog->FileEditStyle());
    dialog->SetHistoryList(&FDialog->HistoryList());
    delete FDialog;
    FDialog = dialog;
}

void TEcFilenameEdit::SetDialogOptions(TOpenOptions value)
{
    FDialog->SetOptions(value);
    // The dialog option also decides whether a drop takes one name or all of them.
    FMultipleDirs = value.Contains(ofAllowMultiSelect);
    if (!FMultipleDirs) ClearDroppedNames();
}

String TEcFilenameEdit::LongFileName() const { return FoundLongName(FileName()); }
String TEcFilenameEdit::ShortFileName() const { return FoundShortName(FileName()); }

void TEcFilenameEdit::TakeDroppedName(const String& name)
{
    // SetFileName clears the list, so the name is added after it. For a multiple drop the first
    // name becomes the text, and later ones only join FDialogFiles.
    if (!FMultipleDirs || FDialogFiles.empty()) SetFileName(name);
    if (FMultipleDirs) FDialogFiles.push_back(name);
}

void TEcFilenameEdit::OpenPopup(bool)
{
    String name = FileName();
    bool action = true;
    OnBeforeDialog(this, name, action);
    if (!action) return;
    if (IsValidFileName(name)) {
        String folder = ExtractFilePath(name);
        String file = ExtractFileName(name);
        if (!IsValidFileName(file)) file = String();
        // With an existing folder, "/data/in/a.txt" opens the dialog in "/data/in" with "a.txt"
        // filled in. Otherwise the whole name is handed over, unless it has no usable file part.
        if (!folder.IsEmpty() && DirectoryExists(folder)) {
            FDialog->SetInitialDir(ExcludeTrailingPathDelimiter(folder));
            FDialog->SetFileName(file);
        } else {
            FDialog->SetFileName(file.IsEmpty() ? String() : name);
        }
    } else {
        FDialog->SetFileName(String());
    }
    action = FDialog->Execute();
    if (action) {
        name = FDialog->FileName();
        if (FMultipleDirs) FDialogFiles = FDialog->Files();
    }
    if (CanFocus()) SetFocus();
    // Runs after a cancelled dialog as well, with action false; the text is changed only after it
    // returns with action true.
    OnAfterDialog(this, name, action);
    if (!action) return;
    // FShowingName is false here, so Change takes this text as the new physical name.
    SetText(Shown(name));
    SetModified(true);
    // The next run starts in the folder just chosen, taken from the dialog itself and not from the
    // name passed to OnAfterDialog.
    FDialog->SetInitialDir(ExcludeTrailingPathDelimiter(ExtractFilePath(FDialog->FileName())));
}

TCustomImageList* TEcFilenameEdit::DefaultImages() const
{
    // Loaded on first use and shared by all edits of this class, so no single edit may free it.
    static TCustomImageList* images = ResourceImageList("EcFilenameEditGLYPH");
    return images;
}
