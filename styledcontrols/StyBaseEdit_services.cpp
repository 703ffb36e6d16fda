// The editor's services on top of its text: the undo and redo history, the clipboard, search and
// replace with their prompts, the default context menu and the edit messages of a native edit
// (whose positions count from 0).
#include "foundation/StyStrings.h"
#include "foundation/StySysInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/rtl/DynLibs.h"
#include "platform/services/Imm.h"
#include "platform/stdctrls/Menus.h"
#include "styledcontrols/StyBaseEdit.h"

// ---------------------------------------------------------------- undo and redo

void TStyBaseEdit::FileUndoRecord(TStyUndoRecord* Record)
{
    // FUndoing and FRedoing tell where the edit comes from: one made by Undo is filed for Redo,
    // while one made by Redo or by the user goes to the undo buffer. TakeBack deletes the records
    // it takes out, so Record must be a heap object that the caller gives up.
    if (FUndoing) {
        FCanRedo = true;
        FRedoBuffer->Put(Record);
        return;
    }
    FCanUndo = true;
    FUndoBuffer->Put(Record);
    // An ordinary edit makes the edits taken back before it unreachable, so the redo history goes.
    // During Redo it has to stay, or a second Redo would find nothing.
    if (!FRedoing) {
        FRedoBuffer->Clear();
        FCanRedo = false;
    }
}

// Takes the newest record back: its range as it is now is replaced by what was there before, which
// files the opposite record.
void TStyBaseEdit::TakeBack(TStyDynLIFOBuffer& From, bool& Running, bool& CanFlag)
{
    // Flag and buffer are both tested, because ClearUndo empties the buffers and leaves the flags
    // as they are.
    if (!CanFlag || From.IsEmpty()) return;
    BeginUpdate();
    // Running is FUndoing or FRedoing, passed by reference. FileUndoRecord reads it while
    // SetSelText below files the opposite record, so it must be set before that call and reset
    // after it.
    Running = true;
    std::unique_ptr<TStyUndoRecord> r(static_cast<TStyUndoRecord*>(From.Get()));
    // If "abc" at 5 was overwritten by "xy", the record holds selstart 5, newlength 2 and
    // sellength 3. The two characters at 5 are selected and replaced by "abc", and at the end the
    // three restored characters are selected.
    SetSelStart(r->selstart);
    SetSelLength(r->newlength);
    SetSelText(::Copy(r->oldText, 1, r->sellength));
    Running = false;
    if (From.IsEmpty()) CanFlag = false;
    SetCurrentChar(r->current);
    // Written after SetCurrentChar, so that the selection begins where the record says, wherever
    // the cursor was put back.
    FSelStart = r->selstart;
    SetSelLength(r->sellength);
    EndUpdate();
}

void TStyBaseEdit::Undo() { TakeBack(*FUndoBuffer, FUndoing, FCanUndo); }
void TStyBaseEdit::Redo() { TakeBack(*FRedoBuffer, FRedoing, FCanRedo); }

void TStyBaseEdit::ClearUndo()
{
    FUndoBuffer->Clear();
    FRedoBuffer->Clear();
}

// ---------------------------------------------------------------- clipboard

void TStyBaseEdit::CopyToClipboard()
{
    if (FOptions.Contains(eoAllowCopy)) SetClipboardText(SelText(), false);
}

void TStyBaseEdit::CutToClipboard()
{
    if (!FOptions.Contains(eoAllowCut)) return;
    BeginUpdate();
    // The text must reach the clipboard before ClearSelection removes it.
    SetClipboardText(SelText(), false);
    ClearSelection();
    EndUpdate();
}

void TStyBaseEdit::PasteFromClipboard()
{
    String text;
    GetClipboardText(text);
    PasteText(text);
}

void TStyBaseEdit::PasteText(const String& Text)
{
    if (!FOptions.Contains(eoAllowPaste)) return;
    // FIsPasting is set just for the time of SetSelText, so that code reached from there can tell
    // a paste from other edits. It is reset on an exception too, or later edits would pass for
    // pastes.
    FIsPasting = true;
    try {
        SetSelText(Text);
    } catch (...) {
        FIsPasting = false;
        throw;
    }
    FIsPasting = false;
}

void TStyBaseEdit::Clear()
{
    SelectAll();
    ClearSelection();
}

Integer TStyBaseEdit::GetSelTextBuf(char16_t* Buffer, Integer BufSize)
{
    // BufSize counts characters, and a negative one copies nothing. No closing zero is written, so
    // the caller has to rely on the returned count.
    const String s = ::Copy(SelText(), 1, std::max(0, BufSize));
    for (Integer i = 1; i <= s.Length(); ++i) Buffer[i - 1] = s[i];
    return s.Length();
}

// ---------------------------------------------------------------- search and replace

bool TStyBaseEdit::Search(const String& s, TStySearchStart from, bool caseSensitive, bool wholeWords,
                          TStySearchDirection direction)
{
    // Text positions count from 1, so 0 means that nothing was found. SearchAndReplace reads this
    // field after a successful search.
    FFoundAtPos = 0;
    // An empty text, or nothing to look for, is never found.
    if (FText.IsEmpty() || s.IsEmpty()) return false;
    FSearching = true;
    const String target = caseSensitive ? s : UpperCaseText(s);
    const Integer L = GetLength(), n = s.Length();
    // The cursor may stand behind the last character, so the start is held to L to keep the first
    // read inside the text.
    Integer i = from == stTop ? 1 : from == stBottom ? L : std::min(FCurrentChar, L);
    const bool down = direction == sdDown;
    std::u16string window;
    bool found = false;
    for (;;) {
        // The window holds the last n characters read, in text order in both directions. Looking
        // for "ca" in "abcab" downwards, it matches after character 4 with i at 5, so the match
        // starts at 5 - 2 = 3. Upwards from the bottom it matches after character 3 with i at 2,
        // and 2 + 1 gives the same 3.
        if (down) window.push_back(FText[i++]);
        else window.insert(window.begin(), FText[i--]);
        if (static_cast<Integer>(window.size()) == n) {
            found = (caseSensitive ? String(window) : UpperCaseText(String(window))) == target;
            if (found && wholeWords) {
                const Integer d = down ? i - n : i + 1;
                const Integer before = d - 1, after = d + n;
                if (before >= 1 && after <= L && (!IsDelimiter(FText[before]) || !IsDelimiter(FText[after])))
                    found = false;
            }
            if (found) break;
            if (down) window.erase(window.begin());
            else window.pop_back();
        }
        // Tested after the comparison, so a match that touches the end of the text is found before
        // the question comes up.
        if (down ? i > L : i <= 0) {
            if (!FAskForLoop) break;
            const String question = down ? "At bottom ... restart from top?" : "At top ... restart from bottom?";
            if (MessageBox(Handle(), question, "Search", MB_YESNO) != IDYES) break;
            // Emptied so that no match can be pieced together from the end and the start of the
            // text.
            window.clear();
            i = down ? 1 : L;
        }
    }
    if (found) {
        const Integer d = down ? i - n : i + 1;
        BeginUpdate();
        SetCurrentChar(d);
        SetCurrentChar(i);
        FFoundAtPos = d;
        SetSelStart(d);
        SetSelLength(n);
        EndUpdate();
    }
    FSearching = false;
    return found;
}

bool TStyBaseEdit::SearchAndReplace(const String& s, const String& r, TStySearchStart from, bool caseSensitive,
                                    bool wholeWords, TStySearchDirection direction, bool ask, bool all)
{
    bool result = false;
    while (Search(s, from, caseSensitive, wholeWords, direction)) {
        // Kept from this round, because the upward step below needs the start of the match after
        // the text has been replaced.
        const Integer at = FFoundAtPos;
        bool replaced = false;
        if (!ask) {
            replaced = true;
        } else {
            TMsgDlgButtons buttons{mbYes, mbNo, mbCancel};
            // The All button is offered just while the run is not already going through all
            // matches.
            if (!all) buttons.Include(mbAll);
            const Integer answer = MessageDlg(String("Replace") + "?", mtConfirmation, buttons, 0);
            if (answer == mrCancel) return false;
            if (answer == mrYes) replaced = true;
            else if (answer == mrAll) all = true;
        }
        if (replaced) {
            SetSelText(r);
            result = true;
        }
        if (!all) break;
        SetSelLength(0);
        // Later rounds go on from the cursor. With stTop kept, the next search would begin at the
        // top again and could meet a match that the user has just declined.
        from = stCursor;
        // Upwards the next search starts before this match, so that a replacement holding the
        // searched text is not met again; a match at the very start ends the run.
        if (direction == sdUp) {
            if (at <= 1) break;
            SetCurrentChar(at - 1);
        }
    }
    return result;
}

// ---------------------------------------------------------------- input method

// The composition window writes in the editor's font, inside its text rectangle at the caret.
void TStyBaseEdit::WMImeStartComposition(TMessage& message)
{
    // Without an input context nothing is set up, and the inherited handling below still runs.
    if (const HIMC context = ImmGetContext(this)) {
        ImmSetCompositionFont(context, Canvas().Font());
        Integer x = 0, y = 0;
        PointFromChar(FCurrentChar, x, y);
        ImmSetCompositionWindow(context, COMPOSITIONFORM{CFS_RECT, {x, y}, FTextRect});
        ImmReleaseContext(this, context);
    }
    InheritedMessage(StaticClass(), message);
}

namespace {

// The result string of a composition, read through the input-method module; cut at its first zero.
String CompositionResult(HIMC context)
{
    static const HMODULE module = LoadLibrary("IMM32");
    const auto read = reinterpret_cast<TImmGetCompositionStringW>(GetProcAddress(module, "ImmGetCompositionStringW"));
    if (!read) return String();
    // The first call passes no buffer and just asks for the size; zero or a negative value means
    // there is no text to read.
    const long length = read(context, GCS_RESULTSTR, nullptr, 0);
    if (length <= 0) return String();
    // The size is in bytes but is used here as a count of 16-bit characters, so the buffer is
    // larger than needed and its tail stays zero. Two characters report 4 bytes: four places are
    // made, two are filled, and the cut at the first zero leaves two.
    std::u16string text(static_cast<size_t>(length), u'\0');
    read(context, GCS_RESULTSTR, text.data(), static_cast<Cardinal>(length));
    text.resize(std::min(text.size(), text.find(u'\0')));
    return String(text);
}

}  // namespace

// A finished composition is typed in as one replacement; an unfinished one is the system's.
void TStyBaseEdit::WMImeComposition(TMessage& message)
{
    if (!FEnableKeyInput) return;
    if (!(message.LParam & GCS_RESULTSTR)) {
        InheritedMessage(StaticClass(), message);
        return;
    }
    const HIMC context = ImmGetContext(this);
    try {
        if (context && !FReadOnly) {
            // The inherited handler is not called on this path, since the default handling would
            // send the same characters again as typed input.
            TypeComposition(CompositionResult(context));
            message.Result = 0;
        }
    } catch (...) {
        ImmReleaseContext(this, context);
        throw;
    }
    ImmReleaseContext(this, context);
}

void TStyBaseEdit::TypeComposition(String Text)
{
    AdjustInsertText(FCurrentChar, Text);
    if (FCharCase == ecUpperCase) Text = AnsiUpperCase(Text);
    else if (FCharCase == ecLowerCase) Text = AnsiLowerCase(Text);
    // SetSelText runs with FInsert set, and the flag is taken back on an exception too, so that it
    // never outlasts this one insertion.
    FInsert = true;
    try {
        SetSelText(Text);
    } catch (...) {
        FInsert = false;
        throw;
    }
    FInsert = false;
}

// ---------------------------------------------------------------- default context menu

void TStyBaseEdit::FillDefaultMenu()
{
    // The menu object is made once and owned by the editor. Its items are rebuilt at each call,
    // because their enabled state depends on the selection, the clipboard and the undo flag of the
    // moment.
    if (!FDefPopupMenu) FDefPopupMenu = new TPopupMenu(this);
    TMenuItem* items = FDefPopupMenu->Items();
    items->Clear();
    const bool selection = FSelLength > 0;
    auto add = [&](const char* caption, bool enabled, void (TStyBaseEdit::*action)(TObject*)) {
        auto* item = new TMenuItem(FDefPopupMenu);
        item->SetCaption(caption);
        item->SetEnabled(enabled);
        if (action) item->OnClick = TNotifyEvent(this, action);
        items->Add(item);
    };
    add("&Undo", FCanUndo, &TStyBaseEdit::MenuUndo);
    add("-", true, nullptr);
    if (FOptions.Contains(eoAllowCut)) add("&Cut", selection && !FReadOnly, &TStyBaseEdit::MenuCut);
    if (FOptions.Contains(eoAllowCopy)) add("&Copy", selection, &TStyBaseEdit::MenuCopy);
    if (FOptions.Contains(eoAllowPaste)) {
        TClipboard& clip = Clipboard();
        add("&Paste", (clip.HasFormat(CF_TEXT) || clip.HasFormat(CF_UNICODETEXT)) && !FReadOnly,
            &TStyBaseEdit::MenuPaste);
    }
    add("&Delete", selection, &TStyBaseEdit::MenuDelete);
    add("-", true, nullptr);
    add("Select all", !FText.IsEmpty(), &TStyBaseEdit::MenuSelectAll);
    if (FSpellLink) FSpellLink->FillPopupMenu(items, 0, nullptr);
}

// Without a menu of its own the editor offers its default menu for the right click.
void TStyBaseEdit::WMContextMenu(TMessage& message)
{
    if (PopupMenu() || FOptions.Contains(eoSuppressDefaultMenu)) {
        InheritedMessage(StaticClass(), message);
        return;
    }
    FInWMCtxMenu = true;
    try {
        FillDefaultMenu();
        // The default menu is lent to the control just for the inherited call. It must be taken
        // away again on both ways out, or the test above would take it for the editor's own menu
        // next time and it would no longer be refilled.
        SetPopupMenu(FDefPopupMenu);
        InheritedMessage(StaticClass(), message);
    } catch (...) {
        SetPopupMenu(nullptr);
        FInWMCtxMenu = false;
        throw;
    }
    SetPopupMenu(nullptr);
    FInWMCtxMenu = false;
}

// ---------------------------------------------------------------- window messages

void TStyBaseEdit::WMCut(TMessage&)
{
    // Cut and paste change the text and so obey FEnableKeyInput; WMCopy leaves the text alone and
    // does not ask.
    if (FEnableKeyInput) CutToClipboard();
}
void TStyBaseEdit::WMCopy(TMessage&) { CopyToClipboard(); }
void TStyBaseEdit::WMPaste(TMessage&)
{
    if (FEnableKeyInput) PasteFromClipboard();
}
void TStyBaseEdit::WMClear(TMessage&) { ClearSelection(); }
void TStyBaseEdit::WMGetTextLength(TMessage& message) { message.Result = GetLength(); }

// The edit messages answered from the editor's state; positions in them count from 0.
void TStyBaseEdit::EditMessage(TMessage& message)
{
    const std::intptr_t w = message.WParam, l = message.LParam;
    std::intptr_t& result = message.Result;
    result = 0;
    switch (message.Msg) {
    case EM_GETSEL: {
        // The end is the position after the last selected character. With FSelStart 3 and
        // FSelLength 4 the answer is 2 and 6. Either pointer may be null, and the packed result is
        // given in any case.
        const Integer start = FSelStart - 1, end = FSelStart + FSelLength - 1;
        if (w) *reinterpret_cast<Cardinal*>(w) = static_cast<Cardinal>(start);
        if (l) *reinterpret_cast<Cardinal*>(l) = static_cast<Cardinal>(end);
        result = MakeLong(start, end);
        break;
    }
    case EM_SETSEL: {
        const Integer start = static_cast<Integer>(w), end = static_cast<Integer>(l);
        // The largest positive start drops the selection, and 0 with -1 selects everything.
        if (start == 0x7FFFFFFF) SetSelLength(0);
        else if (start == 0 && end == -1) SelectAll();
        else {
            BeginUpdate();
            SetCurrentChar(start + 1);
            // The reverse of EM_GETSEL: for 2 and 6 the cursor goes to 3, and with FSelStart at 3
            // the length is 6 - 3 + 1 = 4.
            SetSelLength(end - FSelStart + 1);
            EndUpdate();
        }
        break;
    }
    case EM_GETRECT:
        if (l) *reinterpret_cast<TRect*>(l) = FTextRect;
        break;
    case EM_GETMODIFY: result = FModified; break;
    case EM_SETMODIFY: SetModified(w != 0); break;
    case EM_GETLINECOUNT: result = 1; break;
    case EM_LINELENGTH: result = GetLength(); break;
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char16_t*>(l);
        if (!buffer) break;
        // The caller passes the buffer's size in its first word. It has to be read before the loop
        // writes characters over it. No closing zero is added; the result is the count.
        const Integer size = *reinterpret_cast<Word*>(buffer);
        const Integer count = std::min(size, GetLength());
        for (Integer i = 1; i <= count; ++i) buffer[i - 1] = FText[i];
        result = count;
        break;
    }
    case EM_REPLACESEL:
        if (l) SetSelTextBuf(reinterpret_cast<const char16_t*>(l));
        // A zero WParam says that the replacement shall not be undoable, so the whole history
        // goes, redo included.
        if (w == 0) ClearUndo();
        break;
    case EM_LIMITTEXT: SetMaxLength(static_cast<Integer>(w)); break;
    case EM_GETLIMITTEXT: result = FMaxLength; break;
    case EM_CANUNDO: result = FCanUndo; break;
    case EM_UNDO:
        Undo();
        result = FCanUndo;
        break;
    case EM_EMPTYUNDOBUFFER:
        // Unlike ClearUndo, this leaves the redo buffer alone and also resets the flag.
        FUndoBuffer->Clear();
        FCanUndo = false;
        break;
    case EM_SETREADONLY:
        SetReadOnly(w != 0);
        result = 1;
        break;
    case EM_POSFROMCHAR:
        if (w) {
            auto* p = reinterpret_cast<TPoint*>(w);
            PointFromChar(static_cast<Integer>(l) + 1, p->X, p->Y);
        }
        break;
    default: break;   // the rest is ignored or answers 0
    }
}

// ---------------------------------------------------------------- bound label and validator

// The bound label is kept in the description as its own description.
void TStyBaseEdit::DefineProperties(TFiler* Filer)
{
    TStyCustomBevelPanel::DefineProperties(Filer);
    // The lambda lets DefineBoundLabel obtain a label when the editor has none yet.
    DefineBoundLabel(Filer, FEditLabel, [this] {
        SetupEditLabel();
        return FEditLabel;
    });
}

void TStyBaseEdit::SetupEditLabel()
{
    if (FEditLabel) return;
    FEditLabel = new TStyBoundLabel(this);
    // Asks to be told when the label is destroyed; Notification then clears FEditLabel, which the
    // other label methods test before use.
    FEditLabel->FreeNotification(this);
    FEditLabel->SetFocusControl(this);
    FEditLabel->SetParent(Parent());
    PlaceEditLabel();
}

void TStyBaseEdit::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    PlaceEditLabel();
}

void TStyBaseEdit::SetLabelSpacing(Integer Value)
{
    FLabelSpacing = Value;
    PlaceEditLabel();
}

void TStyBaseEdit::SetLabelSync(bool Value)
{
    FLabelSync = Value;
    PlaceEditLabel();
}

// The label beside the editor by LabelPosition and LabelSpacing; with LabelSync as wide (above,
// below) or as high (left, right) as the editor.
void TStyBaseEdit::PlaceEditLabel()
{
    // While the description is being loaded the editor's own bounds may not be final yet, so the
    // label is left where it is.
    if (!FEditLabel || ComponentState().Contains(csLoading)) return;
    Integer w = FEditLabel->Width(), h = FEditLabel->Height();
    const bool vertical = FLabelPosition == lpAbove || FLabelPosition == lpBelow;
    // The same choice of w or h stands on both sides: above or below, the label takes the editor's
    // width, and beside it the editor's height.
    if (FLabelSync) (vertical ? w : h) = vertical ? Width() : Height();
    TPoint at;
    switch (FLabelPosition) {
    // With Top 100, a label 13 high and a spacing of 3, the label's top is 100 - 13 - 3 = 84.
    case lpAbove: at = {Left(), Top() - h - FLabelSpacing}; break;
    case lpBelow: at = {Left(), Top() + Height() + FLabelSpacing}; break;
    case lpLeft: at = {Left() - w - FLabelSpacing, Top()}; break;
    case lpRight: at = {Left() + Width() + FLabelSpacing, Top()}; break;
    }
    FEditLabel->SetBounds(at.X, at.Y, w, h);
}

void TStyBaseEdit::UMPlaceBoundLabel(TMessage&) { PlaceEditLabel(); }

void TStyBaseEdit::SetName(const String& NewName)
{
    const String old = Name();
    TStyCustomBevelPanel::SetName(NewName);
    if (!FEditLabel || !ComponentState().Contains(csDesigning)) return;
    const String caption = FEditLabel->Caption();
    // In the designer the caption follows the name until someone gives the label a text of its
    // own. The comparison ignores case, and the old name was saved above because the inherited
    // call replaces it.
    if (caption.IsEmpty() || SameText(caption, old)) FEditLabel->SetCaption(NewName);
}

void TStyBaseEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TStyCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The label is a separate control on the parent, so it has to be moved whenever the editor is.
    PlaceEditLabel();
}

// The label goes to the editor's parent and shows there.
void TStyBaseEdit::SetParent(TWinControl* AParent)
{
    TStyCustomBevelPanel::SetParent(AParent);
    if (!FEditLabel) return;
    FEditLabel->SetParent(AParent);
    FEditLabel->SetVisible(true);
    PlaceEditLabel();
}

void TStyBaseEdit::CMVisibleChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FEditLabel) FEditLabel->SetVisible(Visible());
}

void TStyBaseEdit::CMBiDiModeChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FEditLabel) FEditLabel->SetBiDiMode(BiDiMode());
}

void TStyBaseEdit::SetValidator(TStyValidationEntity* Value)
{
    if (Value == FValidator) return;
    // The notification request moves along with the reference: withdrawn from the old validator,
    // made to the new one. Null is allowed and ends validation.
    if (FValidator) FValidator->RemoveFreeNotification(this);
    FValidator = Value;
    if (FValidator) FValidator->FreeNotification(this);
}

void TStyBaseEdit::RespondToError(Integer ErrorLevel)
{
    FErrorIndication = ErrorLevel > 0;
    if (ErrorLevel > 0) OnValidationError(this, ErrorLevel);
}

String TStyBaseEdit::GetValidationText()
{
    String s;
    GetValidationText(s);
    return s;
}

void TStyBaseEdit::DoChange()
{
    // OnChange runs first, so the validator judges the editor as the handler left it.
    OnChange(this);
    if (FValidator) FValidator->Validate(this);
}

void TStyBaseEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A component being destroyed must not stay referenced here, or the next move of the editor or
    // change of its text would reach a dead object.
    if (AComponent == FEditLabel) FEditLabel = nullptr;
    if (AComponent == FValidator) FValidator = nullptr;
}

bool TStyBaseEdit::GetInterface(const TGUID& iid, void** obj)
{
    // The two interfaces this class adds are answered here; other requests go to the base class.
    if (iid == IStyValidatedControl::IID) return ProvideInterface<IStyValidatedControl>(this, obj);
    if (iid == IStyFaceControllerEditable::IID) return ProvideInterface<IStyFaceControllerEditable>(this, obj);
    return TStyCustomBevelPanel::GetInterface(iid, obj);
}
