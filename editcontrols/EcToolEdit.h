#pragma once
// The combo edit: a single-line edit with a button at its right edge that drops down a pop-up
// window under the edit (the calculator of the numeric edit, the file dialog of the file-name
// edit), with the keys and clicks that open, accept and cancel it.
#include <memory>
#include <optional>
#include <vector>

#include "editcontrols/EcDataSourceIntf.h"
#include "editcontrols/EcExControls.h"
#include "editcontrols/EcExMask.h"
#include "editcontrols/EcSpeedButton.h"
#include "platform/forms/Dialogs.h"
#include "platform/stdctrls/EditCompletion.h"
#include "platform/stdctrls/Menus.h"

class TEcCustomComboEdit;

enum TPopupAlign { epaRight, epaLeft };
// How the edit completes what is typed from the names of its completion source: acoAutoSuggest
// proposes the matching names in a list under the edit, acoAutoAppend completes the text in place
// (the added part selected); the other options have no effect here.
enum TEcAutoCompleteOption {
    acoAutoSuggest, acoAutoAppend, acoSearch, acoFilterPrefixes, acoUseTab, acoUpDownKeyDropsList, acoRTLReading
};
using TEcAutoCompleteOptions = Set<TEcAutoCompleteOption>;
const TEnumTypeInfo& TypeInfoOf(TEcAutoCompleteOption);
const TEnumTypeInfo& TypeInfoOf(TEcClipboardCommand);
enum TEcImageKind { ikCustom, ikDefault, ikDropDown, ikEllipsis, ikDatePicker };
const TEnumTypeInfo& TypeInfoOf(TPopupAlign);
const TEnumTypeInfo& TypeInfoOf(TEcImageKind);

// A list of the one picture of that resource name, fuchsia its transparent colour: the default
// image of a combo edit class, read once and kept for the process.
TCustomImageList* ResourceImageList(const char* name);

// Where a pop-up of that size opens for an edit at editBounds (screen coordinates): below the
// edit, above it when it would pass the work area's bottom; epaRight aligns the right edges
// (falling back to the left edges when the pop-up would pass the area's left), epaLeft the left
// edges (the right ones when it would pass the area's right); then kept inside the work area.
TPoint PopupPlacement(const TRect& editBounds, TSize popupSize, const TRect& workArea, TPopupAlign align);

// The names a combo edit completes typed text from, handed out one after the other: those of
// the edit's completion list here (a file edit's source gives the matching files).
class TAutoCompleteSource {
public:
    explicit TAutoCompleteSource(TEcCustomComboEdit* edit, Integer index = 0) : FEdit(edit), FIndex(index) {}
    virtual ~TAutoCompleteSource() = default;
    // Up to count names from the current one on; S_FALSE (1) when fewer came, else S_OK (0).
    Integer Next(Integer count, std::vector<String>& names);
    // Past count names; S_FALSE at the end, where the index then stays.
    Integer Skip(Integer count);
    void Reset() { FIndex = 0; }
    std::unique_ptr<TAutoCompleteSource> Clone() const { return std::make_unique<TAutoCompleteSource>(FEdit, FIndex); }
    // Every name that may complete the typed text, from the first on.
    virtual std::vector<String> Candidates(const String& typed);

protected:
    TEcCustomComboEdit* FEdit;
    Integer FIndex;
};

// Sender, and whether the pop-up's value is accepted.
using TCloseUpEvent = TEvent<TObject*, bool>;

// The framed window a combo edit drops down: a pop-up list that never takes the activation.
// The edit keeps the focus and hands it the keys it wants; while it shows it holds the program's
// pointer and passes the keys on to the edit.  A press outside it, or the desktop ending it,
// closes it without its value (the press then goes on to where it was made), but a press on the
// edit's own button only closes it, as the button does.
class TEcPopupWindow : public TEcExCustomControl {
    DECLARE_CLASS(TEcPopupWindow, TEcExCustomControl)
public:
    explicit TEcPopupWindow(TComponent* AOwner);
    // The value shown, as text, and loading one (empty: none).
    virtual String ReadValue() = 0;
    virtual void WriteValue(const String& value) = 0;
    // What the edit shows while the pop-up is open; empty: the edit's own text.
    virtual String GetPopupText() const { return String(); }
    // A key typed into the edit while the pop-up is open.
    virtual void PopupKeyPress(char16_t& Key) { (void)Key; }
    // Shows the window at a screen point without activating it; Hide takes it away.
    virtual void Show(TPoint origin);
    void Hide();
    // Asks the owner to close the pop-up, accepting its value or not.
    virtual void CloseUp(bool accept);
    TWinControl* Editor() const { return FEditor; }
    // The child that gets the keys typed into the edit while the pop-up is open (none: the edit
    // keeps them).
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* value) { FActiveControl = value; }
    TCloseUpEvent OnCloseUp;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& message) override;
    // A left release closes the pop-up, accepting its value when over its client area.
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    // Repaints the editor's text area at once (the edit less its button).
    void InvalidateEditor();
    // The pop-up's text changed: the editor is told and its text area repainted.
    void PopupTextChanged();

private:
    TWinControl* FEditor;
    TWinControl* FActiveControl = nullptr;
};

// The button of a combo edit: its own glyph, or the image of its list when it has one and a
// non-negative image index.  A press while the pop-up is open closes it (accepting when Standard)
// and swallows the click that follows.  Under visual styles a drop-down or date-picker button
// that is not flat is the theme's drop-down or calendar button instead.
class TEcEditButton : public TEcImageSpeedButton {
    DECLARE_CLASS(TEcEditButton, TEcImageSpeedButton)
public:
    explicit TEcEditButton(TComponent* AOwner);
    TBitmap& Glyph() { return ButtonGlyph().Glyph(); }
    void SetGlyph(TBitmap* value) { ButtonGlyph().SetGlyph(value); }
    // Cells of the glyph, at most 5.
    Integer NumGlyphs() const { return const_cast<TEcEditButton*>(this)->ButtonGlyph().NumGlyphs(); }
    void SetNumGlyphs(Integer value);
    bool PopupVisible() const { return FPopupVisible; }
    void SetPopupVisible(bool value);
    bool Standard() const { return FStandard; }
    void SetStandard(bool value) { FStandard = value; }
    // Which theme part the button is, when styles are on: the drop-down button, the calendar
    // button of a date picker, or none.
    void SetDrawThemed(bool dropDown, bool datePicker);
    bool DrawThemedDropDownBtn() const { return FDrawThemedDropDownBtn; }
    bool DrawThemedDatePickerBtn() const { return FDrawThemedDatePickerBtn; }
    // The theme's part is drawn now: styles on, the button not flat.
    bool DrawsThemedPart() const;
    void Click() override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void Paint() override;
    // The button has no context menu, not even its edit's.
    void WMContextMenu(TMessage& message) { message.Result = 1; }

private:
    TEcCustomComboEdit* Edit() const;
    // The theme's part in the button's state: pressed also while the pop-up is open.
    void PaintThemedPart();
    bool FNoAction = false;
    bool FPopupVisible = false;
    bool FDrawThemedDropDownBtn = false;
    bool FDrawThemedDatePickerBtn = false;
    bool FStandard = true;
};

// The combo edit's link to a field: the field's text shown (read-only when the field cannot be
// changed), the edit's text written back.
class TEcCustomComboEditDataConnector : public TEcFieldDataConnector {
    DECLARE_CLASS(TEcCustomComboEditDataConnector, TEcFieldDataConnector)
public:
    explicit TEcCustomComboEditDataConnector(TEcCustomComboEdit* edit) : FEdit(edit) {}

protected:
    void RecordChanged() override;
    void WriteRecord() override;

private:
    TEcCustomComboEdit* FEdit;
};

// A combo edit's link to its action: no caption; the hint, image index, shortcut and execute
// event are the button hint, ImageIndex, ClickKey and OnButtonClick.
class TEcComboEditActionLink : public TControlActionLink {
    DECLARE_CLASS(TEcComboEditActionLink, TControlActionLink)
public:
    explicit TEcComboEditActionLink(TControl* AClient);
    bool IsCaptionLinked() const override { return false; }
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsOnExecuteLinked() const override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

private:
    TEcCustomComboEdit* FEdit;
};

// The small window inside the edit that holds the button.  It erases nothing while visual styles
// are on, the button is not flat and the edit is a drop-down or date picker: the theme's part
// covers it.
class TEcBtnWinControl : public TWinControl {
    DECLARE_CLASS(TEcBtnWinControl, TWinControl)
public:
    explicit TEcBtnWinControl(TComponent* AOwner);

protected:
    void WMEraseBkgnd(TMessage& message);
};

class TEcCustomComboEdit : public TEcExCustomMaskEdit {
    DECLARE_CLASS(TEcCustomComboEdit, TEcExCustomMaskEdit)
public:
    explicit TEcCustomComboEdit(TComponent* AOwner);
    ~TEcCustomComboEdit() override;
    // While the pop-up is open, key messages, and context-menu messages over the pop-up's active
    // control, go to that control first; its answer 0 ends them.
    void WndProc(TMessage& message) override;

    TEcEditButton* Button() const { return FButton; }
    TWinControl* ButtonHolder() const { return FBtnControl; }
    TEcPopupWindow* Popup() const { return FPopup; }

    // The key that acts as a click of the button (Alt+Down); no key with ButtonWidth 0.
    TShortCut ClickKey() const { return FClickKey; }
    void SetClickKey(TShortCut value) { FClickKey = value; }
    // Width of the button; below 2 the button is hidden (ShowButton brings the width back).  A
    // width from a form is applied once it is loaded; one not less than the edit's client width
    // is refused.  The width a drop-down or date picker gives its button is fixed (the button's
    // csFixedWidth); any other width is not.
    Integer ButtonWidth() const;
    void SetButtonWidth(Integer value) { ApplyButtonWidth(value, false); }
    // A form keeps the width unless it is the image kind's own: 21, a scroll bar's width for a
    // drop-down, the default image's width + 6 (at least 21) for ikDefault; never a date picker's.
    bool IsButtonWidthStored() const;
    bool ShowButton() const { return FBtnControl->Visible(); }
    void SetShowButton(bool value);
    bool ButtonFlat() const { return FButton->Flat(); }
    void SetButtonFlat(bool value) { FButton->SetFlat(value); }
    String ButtonHint() const { return FButton->Hint(); }
    void SetButtonHint(const String& value) { FButton->SetHint(value); }
    TBitmap& Glyph() { return FButton->Glyph(); }
    void SetGlyph(TBitmap* value);
    // The class's image of ikDefault: the list and the index in it (here none: an empty 14 x 12
    // list the process shares).
    virtual TCustomImageList* DefaultImages() const;
    virtual Integer DefaultImageIndex() const { return -1; }
    // Cells of the custom glyph (at most 5); the default image of ikDefault has one.
    Integer NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer value);
    // The button's image of a list, for ikCustom (-1: the glyph).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    TEcImageKind ImageKind() const { return FImageKind; }
    void SetImageKind(TEcImageKind value);
    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool value);
    // Read-only edits take no typing and disable the button unless AlwaysEnableButton.
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool value);
    bool AlwaysEnableButton() const { return FAlwaysEnableButton; }
    void SetAlwaysEnableButton(bool value);
    TPopupAlign PopupAlign() const { return FPopupAlign; }
    void SetPopupAlign(TPopupAlign value) { FPopupAlign = value; }
    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor value);
    TColor DisabledTextColor() const { return FDisabledTextColor; }
    void SetDisabledTextColor(TColor value);
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment value);
    // Edits of one owner sharing a group index (not -1) exclude each other: typing or pasting into
    // one, or giving it the group, empties the others.
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    // A read-only edit lets only copying through.
    void SetClipboardCommands(TEcClipboardCommands value) override;
    void SetTextHint(const String& value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The names typed text is completed from, as AutoCompleteOptions say (none: no completion).
    TStrings& AutoCompleteItems() { return FAutoCompleteItems; }
    TEcAutoCompleteOptions AutoCompleteOptions() const { return FAutoCompleteOptions; }
    void SetAutoCompleteOptions(TEcAutoCompleteOptions value);
    // The list of proposed names (null until the first proposal).
    TEditSuggestions* Suggestions() const { return FSuggestions; }

    bool PopupVisible() const { return FPopup && FPopupVisible; }
    // The pop-up, or the list of proposed names, is open: Enter and Escape are theirs.
    bool PopupOpen() const override { return PopupVisible() || (FSuggestions && FSuggestions->DroppedDown()); }
    // The edit's link to a data field (inactive unless a source is attached), made by
    // MakeDataConnector on first use.
    TEcFieldDataConnector& DataConnector() const;
    // The button's action: OnButtonClick, then the pop-up closed with acceptance when open,
    // else opened with typing disabled.
    void DoClick();
    // Selects the whole text, only when typing is allowed.
    void SelectAll();
    // The mask check runs on leaving the edit only with FCheckOnExit; called otherwise it always
    // runs.
    void ValidateEdit() override;

    TNotifyEvent OnButtonClick, OnPopupShown, OnPopupHidden, OnPopupChange, OnPopupValueAccepted;
    // Fired once the edit was enabled or disabled.
    TNotifyEvent OnEnabledChanged;

    // Opens the pop-up under (or above) the edit, inside the monitor's work area, loaded with the
    // edit's text; with disableTyping the edit is read-only while it is open.
    virtual void OpenPopup(bool disableTyping);
    // Closes the pop-up, accepting its value or giving it up.
    virtual void ClosePopup(bool accept);
    // Closes the pop-up after the message being handled.
    void PostClosePopup(bool accept);
    // Where the pop-up opens, in screen coordinates, for a pop-up of that size.
    TPoint PopupOrigin(TSize popupSize) const;

protected:
    void CreateParams(TCreateParams& Params) override;
    // Forms of older versions name the image kind "GlyphKind" (gkCustom, gkDefault, gkDropDown,
    // gkEllipsis).  (Their "Ctl3D" and "ParentCtl3D", the inverse of Flat and ParentFlat, are the
    // windowed control's own, read but not written.)
    void DefineProperties(TFiler* Filer) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Loaded() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    // While the pop-up is open the edit keeps Tab.
    void GetDlgCode(TDialogCodes& Codes) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;

    // The link to a data field the edit makes for itself.
    virtual std::unique_ptr<TEcFieldDataConnector> MakeDataConnector();
    // Width the edit's own painting adds to the measured width of its text (none here).
    virtual Integer ExtraTextWidth() const { return 0; }
    // The font or the 3D look changed: the text area is set again.
    virtual void FrameChanged();
    // Called once the text area was set.
    virtual void EditRectChanged() {}
    // Room the text area leaves at its right for the button: the holder's width while shown.
    virtual Integer ReserveButtonSpace() const;
    // The least height the font needs: text height + 4 system border heights + 1 for an edit
    // with a border; before the text area is set, + 6 (flat) or 8 (3D) border heights.
    Integer MinimumHeight(bool forEditRect) const;
    void FontChanged() override;
    void CMCtl3DChanged(TMessage& message);
    // An edit lower than the font needs is raised, after a change of its size or its constraints.
    void BoundsChanged() override;
    void ConstraintsChanged() override;
    // At run time the right part of the edit from the button's holder on is frame, not text.
    void WMNCHitTest(TMessage& message);

    // The hooks of opening and closing the pop-up.
    virtual void BeforePopup() {}
    virtual void WritePopupValue(const String& value) { FPopup->WriteValue(value); }
    virtual String ReadPopupValue() { return FPopup ? FPopup->ReadValue() : String(); }
    virtual void ShowPopupWindow(TPoint origin);
    virtual void HidePopupWindow();
    virtual bool CanAcceptPopupValue() { return true; }
    virtual void AcceptPopupValue(const String& value);
    virtual void RejectPopupValue() { Reset(); }
    // Completion of typed text: attached once the window exists (with options), detached with it.
    virtual void AttachAutoComplete();
    virtual void DetachAutoComplete();
    virtual void ApplyAutoCompleteOptions();
    virtual std::unique_ptr<TAutoCompleteSource> NewAutoCompleteSource();
    // The typed text completed and the names it may become proposed, as the options say.
    void CompleteTypedText(bool typedBackspace);
    // The list of proposed names goes away with the focus.
    void WMKillFocus(TMessage& message);
    // The text of the open pop-up changed.
    virtual void PopupTextChanged();
    // OnPopupChange while the pop-up is open, else OnChange.
    virtual void FireChange();
    // The text area (EM_SETRECTNP): the edit first raised to its least height, then from 2 below
    // a 3D frame's top to a pixel above the client area's bottom, ending 3 pixels plus the
    // button's room before the edit's right edge.
    void UpdateEditRect();
    // Whether the edit draws its text itself rather than the native edit (disabled here), the
    // text it then draws and how it aligns it.
    virtual bool OwnTextPainted() const { return !Enabled() || ShowsTextHint(); }
    virtual String PaintedText() const { return ShowsTextHint() ? TextHint() : Text(); }
    virtual TAlignment PaintedAlignment() const { return FAlignment; }
    bool ShowsTextHint() const;
    // Switches the edit's own painting on or off as OwnTextPainted says, and repaints.
    void UpdateTextPainting();
    void PaintWindow(TCanvas& canvas) override;
    // The text the edit draws, inside the text area less a pixel on either side and the extra
    // width of its text.
    String ShownText() override { return PaintedText(); }
    TRect ShownTextRect() override;
    // A disabled edit: the space between its frame and the text it draws in DisabledColor, a flat
    // edit's frame in clWindowFrame.
    void WMNCPaint(TMessage& message);
    // Entering selects the whole text (AutoSelect, not by a click; only with DirectInput); entered
    // by a click, the caret goes to the clicked character after the click (CM_ECSETCARET).
    void CMEnter(TMessage& message);
    void CMSetCaret(TMessage& message);
    // Counts itself in FInCMExit while it runs.
    void CMExit(TMessage& message);
    // The action gives the images, the enabled state, the help context, the button hint, the
    // image index, ClickKey (its shortcut), the visibility and OnButtonClick (its execute event):
    // when only defaults are asked for, where the edit still has its default.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TControlActionLinkClass GetActionLinkClass() const override;
    // A text set by message is announced once (CM_TEXTCHANGED).
    void WMSetText(TMessage& message);
    // The alignment of the native edit's text (ES_LEFT, ES_CENTER, ES_RIGHT).
    virtual Cardinal EditAlignmentStyle() const;
    void CMEnabledChanged(TMessage& message);
    // Cutting and pasting go to the edit only while typing is allowed; clearing empties the whole
    // text, also without typing, but never that of a read-only edit.
    void WMCut(TMessage& message);
    void WMPaste(TMessage& message);
    void WMClear(TMessage& message);
    void ClearGroup();
    void SetPopup(TEcPopupWindow* popup);
    void PopupCloseUp(TObject* Sender, bool accept);
    void WMClosePopup(TMessage& message);
    // A press on another control of the form closes the pop-up without accepting its value.
    void CMCancelMode(TMessage& message);
    // A left press in the edit while the pop-up is open closes it without accepting.
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void ApplyReadOnly();
    void ApplyButtonGlyph();
    // The width, fixed or not (while loading: kept for after it).
    void ApplyButtonWidth(Integer value, bool fixed);
    void SetKindButtonWidth(Integer value, bool fixed);
    void MarkFixedWidth(bool fixed);

    TEcPopupWindow* FPopup = nullptr;
    bool FPopupVisible = false;
    // The pop-up opens in a read-only edit too.
    bool FAlwaysShowPopup = false;
    // Depth of the exit notification: a pop-up closed while the focus leaves does not take it back.
    Integer FInCMExit = 0;
    // Check the text against the mask when the focus leaves.
    bool FCheckOnExit = true;

private:
    friend class TEcPopupWindow;
    void ButtonClicked(TObject* Sender);

    TEcEditButton* FButton;
    TEcBtnWinControl* FBtnControl;
    mutable std::unique_ptr<TEcFieldDataConnector> FDataConnector;
    static constexpr TShortCut DefaultClickKey = 32808;   // Alt+Down
    TShortCut FClickKey = DefaultClickKey;
    bool FReadOnly = false;
    bool FDirectInput = true;
    bool FAlwaysEnableButton = false;
    TPopupAlign FPopupAlign = epaRight;
    TColor FDisabledColor = clWindow;
    TColor FDisabledTextColor = clGrayText;
    TEcImageKind FImageKind = ikCustom;
    Integer FSavedButtonWidth = 21;
    std::optional<Integer> FStreamedButtonWidth;   // read from a form, applied once it is loaded
    bool FStreamedFixedWidth = false;    // that width is the fixed one of a drop-down or date picker
    Integer FNumGlyphs = 1;
    Integer FGroupIndex = -1;
    TCustomImageList* FImages = nullptr;
    Integer FImageIndex = -1;
    TAlignment FAlignment = taLeftJustify;
    std::unique_ptr<TAutoCompleteSource> FAutoCompleteIntf;   // the attached completion
    TStringList FAutoCompleteItems;
    TEcAutoCompleteOptions FAutoCompleteOptions;
    char16_t FTypedKey = 0;                                   // the key whose text change is awaited
    TEditSuggestions* FSuggestions = nullptr;                 // the list of proposed names, owned
};

// The private message with which a combo edit closes its pop-up after the current message
// (WParam: accept).
constexpr Cardinal CM_ECCLOSEPOPUP = 0xB206;
// The private message that puts a clicked combo edit's caret at a client point (LParam).
constexpr Cardinal CM_ECSETCARET = 0xB207;

// ---------------------------------------------------------------- file-name edits
DORVANE_EXCEPTION(EComboEditError, EEcLibException);

enum TEcAutoCompleteFileOption { acfFileSystem, acfFileSysDirs, acfURLHistory, acfURLMRU };
using TEcAutoCompleteFileOptions = Set<TEcAutoCompleteFileOption>;
const TEnumTypeInfo& TypeInfoOf(TEcAutoCompleteFileOption);
enum TFileDialogKind { dkOpen, dkSave, dkOpenPicture, dkSavePicture };
const TEnumTypeInfo& TypeInfoOf(TFileDialogKind);

// Sender, the name the dialog starts from or gave, and whether it runs (or was accepted).
using TExecOpenDialogEvent = TEvent<TObject*, String&, bool&>;

// What the file and folder edits share: files dropped from a file manager, in-place completion
// of typed paths, the events around the dialog.
class TEcFileDirEdit : public TEcCustomComboEdit {
    DECLARE_CLASS(TEcFileDirEdit, TEcCustomComboEdit)
public:
    explicit TEcFileDirEdit(TComponent* AOwner);
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool value);
    // The names completion takes: files and folders (acfFileSystem), or folders (acfFileSysDirs).
    TEcAutoCompleteFileOptions AutoCompleteFileOptions() const { return FAutoCompleteFileOptions; }
    void SetAutoCompleteFileOptions(TEcAutoCompleteFileOptions value) { FAutoCompleteFileOptions = value; }

    TNotifyEvent OnDropFiles;
    TExecOpenDialogEvent OnBeforeDialog, OnAfterDialog;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    String PastedText(const String& text) override;
    void Change() override;
    std::unique_ptr<TAutoCompleteSource> NewAutoCompleteSource() override;
    virtual void TakeDroppedName(const String& name) = 0;
    virtual void ClearDroppedNames() {}
    void WMDropFiles(TMessage& message);

    bool FMultipleDirs = false;

private:
    bool FAcceptFiles = true;
    TEcAutoCompleteFileOptions FAutoCompleteFileOptions{acfFileSystem};
};

// The edit of a file name, whose button runs the open or save dialog.  A name is shown as it is
// (ShownName: "Sortie_\xC9t\xE9.out" for Latin-1 bytes) and the text read back as the name it
// shows; names with blanks are shown between double quotes (AddQuotes) and read back without them.
class TEcFilenameEdit : public TEcFileDirEdit {
    DECLARE_CLASS(TEcFilenameEdit, TEcFileDirEdit)
public:
    explicit TEcFilenameEdit(TComponent* AOwner);
    ~TEcFilenameEdit() override;
    // The dialog's title and filter until they are set.
    static constexpr const char* DefaultDialogTitle = "Browse";
    static constexpr const char* DefaultFilter = "All files (*.*)|*.*";

    // The trimmed text without one pair of surrounding double quotes (AddQuotes), read as a name
    // shown, an existing folder with its trailing separator.  Writing checks the name: EComboEditError "Nom de
    // fichier incorrect - %s" for a name no file can have; an empty name clears the edit.
    String FileName() const;
    void SetFileName(const String& value);
    bool AddQuotes() const { return FAddQuotes; }
    void SetAddQuotes(bool value) { FAddQuotes = value; }
    TFileDialogKind DialogKind() const { return FDialogKind; }
    void SetDialogKind(TFileDialogKind value);
    TOpenDialog& Dialog() const { return *FDialog; }
    String DefaultExt() const { return FDialog->DefaultExt(); }
    void SetDefaultExt(const String& value) { FDialog->SetDefaultExt(value); }
    String Filter() const { return FDialog->Filter(); }
    void SetFilter(const String& value) { FDialog->SetFilter(value); }
    Integer FilterIndex() const { return FDialog->FilterIndex(); }
    void SetFilterIndex(Integer value) { FDialog->SetFilterIndex(value); }
    String InitialDir() const { return FDialog->InitialDir(); }
    void SetInitialDir(const String& value) { FDialog->SetInitialDir(value); }
    String DialogTitle() const { return FDialog->Title(); }
    void SetDialogTitle(const String& value) { FDialog->SetTitle(value); }
    TOpenOptions DialogOptions() const { return FDialog->Options(); }
    void SetDialogOptions(TOpenOptions value);
    TFileEditStyle FileEditStyle() const { return FDialog->FileEditStyle(); }
    void SetFileEditStyle(TFileEditStyle value) { FDialog->SetFileEditStyle(value); }
    TStrings& HistoryList() const { return FDialog->HistoryList(); }
    void SetHistoryList(TStrings* value) { FDialog->SetHistoryList(value); }
    // The files chosen in the dialog or dropped, when several may be.
    const std::vector<String>& DialogFiles() const { return FDialogFiles; }
    // An unfocused edit shows the name as the desktop shows it; FileName stays the name on disk.
    bool DisplayLocalizedName() const { return FDisplayLocalizedName; }
    void SetDisplayLocalizedName(bool value);
    // The long and short forms of FileName (here the same): the first matching entry's name.
    String LongFileName() const;
    String ShortFileName() const;
    // FileName as the desktop shows it.
    String LocalizedFileName() const;

    // The folder-and-file picture.
    TCustomImageList* DefaultImages() const override;
    Integer DefaultImageIndex() const override { return 0; }

    // Runs the dialog from the current name (OnBeforeDialog may change it or cancel); a chosen
    // file becomes the text.
    void OpenPopup(bool disableTyping) override;

protected:
    void TakeDroppedName(const String& name) override;
    void ClearDroppedNames() override { FDialogFiles.clear(); }
    void DoEnter() override;
    void DoExit() override;
    void Change() override;

private:
    bool ShowsLocalizedName() const { return FDisplayLocalizedName && !Focused(); }
    // The text that shows a name: as it is (ShownName), between quotes where it has a blank.
    String Shown(const String& name) const;
    // The edit shows the name (or its localized form), which stays the physical name.
    void ShowName(const String& name);

    TOpenDialog* FDialog;
    TFileDialogKind FDialogKind = dkOpen;
    bool FAddQuotes = true;
    std::vector<String> FDialogFiles;
    String FPhysicalFileName;
    bool FDisplayLocalizedName = false;
    bool FShowingName = false;
};

// A name shown in the edit: between double quotes when it holds a blank and is not quoted yet.
String QuoteFileName(const String& s);
// The name an edit text stands for: trimmed, one pair of surrounding double quotes removed (when
// strip), read as a name shown (NameOfShown), an existing folder with its trailing separator.
String RealFileName(const String& s, bool strip);
