/*
 * Implements the single-line edit, the memo and the memo's list of lines. Properties such as the
 * selection, the modified flag, the length limit and the password character travel through Perform
 * as EM_ messages, which DefaultHandler hands to EditMessage. There the text state comes from the
 * widget while a handle exists and from FText, FSelStart, FSelEnd and FModified otherwise, while
 * the options stay in FOptions and are pushed by ApplyOptions. A paste runs through PutText, which
 * filters, fits and judges the text before it is inserted. FTextChanges links the two halves: it
 * rises with text changes, and TMemoStrings splits the memo's text into lines again when it has
 * moved.
 */
#include "platform/stdctrls/Edits.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/GdiApi.h"

// ---------------------------------------------------------------- TCustomEdit
TClass TCustomEdit::StaticClass()
{
    static const TMetaClass meta("TCustomEdit", TWinControl::StaticClass(), NewComponent<TCustomEdit>,
                                 [](TMetaClass& m) {
                                     m.OnMessage(WM_GETDLGCODE, &TCustomEdit::WMGetDlgCode);
                                     m.OnMessage(CM_ENTER, &TCustomEdit::CMEnter);
                                 });
    return &meta;
}

IMPLEMENT_CLASS(TEdit, TCustomEdit, NewComponent<TEdit>)

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FWidth = 121;
    FHeight = 21;
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // EnteredText, CMEnter and ApplyOptions also call CreateParams on a scratch record, just to
    // learn the kind or the style, so an override must do no more than fill in Params.
    Params.Kind = TWindowKind::wkEdit;
}

String TCustomEdit::GetText() const { return FHandle ? WindowSystem().GetText(FHandle) : FText; }

void TCustomEdit::SetText(const String& value)
{
    // Counted even when the new text equals the old one: TMemoStrings compares the count, not the
    // text, to see that its split is out of date.
    ++FTextChanges;
    TWinControl::SetText(value);
}

void TCustomEdit::TextEdited()
{
    // Counted during a trial step too, since the widget's text has moved and a split made before
    // it no longer fits.
    ++FTextChanges;
    // FText must stay as it was before the step, because HistoryStep compares the new text with it
    // and calls Change itself.
    if (FTrying) return;
    FText = WindowSystem().GetText(FHandle);
    Change();
}

// Judges a whole text, not the piece put in: PutText and HistoryStep both ask it before a change
// is let stand. An override that answers false refuses the change.
bool TCustomEdit::TextAccepted(const String&) { return true; }

String TCustomEdit::PastedText(const String& text) { return text; }

// An answer that is not empty refuses the text in PutText by itself, and is what ShowRefusal is
// given.
String TCustomEdit::RefusalHint(const String&) { return String(); }

namespace {

// A text with each of its line breaks (CR LF as one; CR, LF, U+2028, U+2029, U+0085 alone) written
// as `lineBreak`, and each tab as a blank where `tabsAsBlanks`: its start, once `most` characters
// are written.
String WithLineBreaks(const String& text, std::u16string_view lineBreak, bool tabsAsBlanks, size_t most)
{
    std::u16string written;
    const std::u16string_view t = text.u16();
    // The limit is looked at before each character, so a line break may run past it: with `most`
    // 4, "abc" and a CR LF come out as 5 characters.
    for (size_t i = 0; i < t.size() && written.size() < most; ++i) {
        const char16_t c = t[i];
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029 || c == 0x85) written += lineBreak;
        else written += tabsAsBlanks && c == u'\t' ? u' ' : c;
        // Skips the LF of a pair so that it yields one break: CR LF gives one blank in a
        // single-line edit, LF CR gives two.
        if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
    }
    return String(written);
}

}  // namespace

String TCustomEdit::EnteredText(const String& text, Integer start, Integer end)
{
    TCreateParams params;
    CreateParams(params);
    const bool line = params.Kind == TWindowKind::wkEdit;
    // A limit of 10 reads 22 characters. Even if they are all pairs of a letter and its mark they
    // count as 11 letters, so Fitted still sees the limit passed. Without a limit everything is
    // read.
    const size_t read = MaxLength() > 0 ? 2 * static_cast<size_t>(MaxLength()) + 2 : SIZE_MAX;   // what Fitted reads
    return Fitted(WithLineBreaks(text, line ? u" " : u"\r\n", line, read), start, end);
}

String TCustomEdit::EnteredText(const String& text)
{
    Integer start = 0, end = 0;
    // The selection matters only to Fitted's count, and Fitted returns at once when there is no
    // limit.
    if (MaxLength() > 0) Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    return EnteredText(text, start, end);
}

// The characters are counted as Windows-1252 writes them, a base letter and a combining mark it
// has as one letter taking one: the text's characters are taken one by one while the letters
// before, taken and after stay within the limit (a longer start never counts fewer), so that no
// more of the text is read than the limit's letters and their marks.
String TCustomEdit::Fitted(const String& text, Integer start, Integer end)
{
    if (FOptions.MaxLength <= 0) return text;
    const String whole = Text();
    // Positions count from 0 and Copy from 1, and the selected part is left out because it gets
    // replaced: in "abcdef" with 2 to 4 selected, before is "ab" and after is "ef".
    const String before = Copy(whole, 1, start), after = Copy(whole, end + 1);
    // the character before the next one taken, and the first after them; 0 where there is none
    char16_t previous = before.IsEmpty() ? 0 : before[before.Length()];
    const char16_t following = after.IsEmpty() ? 0 : after[1];
    // The two sides are counted apart, so one is taken off when the characters at the seam join:
    // an "e" before and a combining acute after are one letter.
    Integer letters = ComposedCp1252Letters(before).Length() + ComposedCp1252Letters(after).Length() -
                      MakeOneCp1252Letter(previous, following);
    const std::u16string_view t = text.u16();
    Integer room = 0;
    for (; room < text.Length(); ++room) {
        const char16_t c = t[room];
        // Putting c in the seam can join it to either neighbour and parts the two that met there.
        // With 5 letters and a limit of 5, an acute taken after an "e" gives 5 + 1 - 1 = 5 and is
        // still let in.
        const Integer more = letters + 1 - MakeOneCp1252Letter(previous, c) - MakeOneCp1252Letter(c, following) +
                             MakeOneCp1252Letter(previous, following);
        if (more > FOptions.MaxLength) break;
        letters = more;
        previous = c;
    }
    if (room == text.Length()) return text;
    if (room > 0) {
        // Room counts the characters taken, so text[room] is the last one kept and text[room + 1]
        // the first left out; the latter exists because a full fit has returned above. A cut
        // between CR and LF, or inside a surrogate pair, moves back by one.
        const char16_t last = text[room], next = text[room + 1];
        if ((last == u'\r' && next == u'\n') || (last >= 0xD800 && last < 0xDC00 && next >= 0xDC00 && next < 0xE000)) --room;
    }
    while (room > 0 && IsCombiningMark(text[room + 1])) --room;   // a letter goes with its marks
    return Copy(text, 1, room);
}

// Builds the text as it would read after the insertion and has that judged first, so a refused
// piece leaves the edit's text and selection untouched. Start and end count from 0, with end just
// past the replaced part. Answers whether the text went in.
bool TCustomEdit::PutText(const String& text, Integer start, Integer end)
{
    if (ReadOnly()) return false;
    const String piece = EnteredText(PastedText(text), start, end);
    String whole = Text();
    ::Delete(whole, start + 1, end - start);
    ::Insert(piece, whole, start + 1);
    const String why = RefusalHint(whole);
    // TextAccepted is asked only when there is no hint; if it alone refuses, ShowRefusal gets an
    // empty string.
    if (!why.IsEmpty() || !TextAccepted(whole)) {
        ShowRefusal(why);
        return false;
    }
    // The replacement works on the current selection, so the range is selected first.
    // EM_REPLACESEL runs Fitted again with the same text around it, and finds the piece already
    // within the limit.
    Perform(EM_SETSEL, start, end);
    SetSelText(piece);
    return true;
}

void TCustomEdit::PasteText(const String& text)
{
    Integer start = 0, end = 0;
    Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    PutText(text, start, end);
}

void TCustomEdit::Change() { OnChange(this); }

// The options before the text, which a memo then lays out once for them.
void TCustomEdit::InitializeWindow()
{
    ApplyOptions();
    TWinControl::InitializeWindow();
    if (FModified) WindowSystem().SetEditModified(FHandle, true);
    // The new window keeps the selection the control held (at first none: the text shows from
    // its start).
    const Integer length = FText.Length();
    // The stored positions may lie beyond a text that was set later: 3 to 9 with five characters
    // becomes 3 to 5.
    WindowSystem().SetEditSel(FHandle, std::min(FSelStart, length), std::min(FSelEnd, length));
}

void TCustomEdit::ApplyOptions()
{
    // Without a window the values just wait in FOptions; InitializeWindow calls here again once
    // there is one.
    if (!FHandle) return;
    // Alignment and margins are worked out on a copy, so FOptions keeps the margins that were set
    // and they count again once FEditRect is empty.
    TEditOptions o = FOptions;
    TCreateParams params;
    CreateParams(params);
    o.Alignment = params.Style & ES_ALIGNMASK;
    if (!FEditRect.IsEmpty()) {
        const TRect c = ClientRect();
        // Turns the rectangle into distances from the client's sides: in a client area of 100 by
        // 20, the rectangle 5, 2, 90, 18 gives margins of 5, 2, 10 and 2. Sides lying outside the
        // client area give 0.
        o.TextMargins = Rect(std::max(FEditRect.Left, 0), std::max(FEditRect.Top, 0),
                             std::max(c.Right - FEditRect.Right, 0), std::max(c.Bottom - FEditRect.Bottom, 0));
    }
    WindowSystem().SetEditOptions(FHandle, o);
}

void TCustomEdit::SetMaxLength(Integer value)
{
    // The field is not set here but in EditMessage, so a limit sent as a message and one set as a
    // property take the same path.
    if (value != FOptions.MaxLength) Perform(EM_LIMITTEXT, value);
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (value != FOptions.ReadOnly) Perform(EM_SETREADONLY, value ? 1 : 0);
}

void TCustomEdit::SetPasswordChar(char16_t value)
{
    if (value != FOptions.PasswordChar) Perform(EM_SETPASSWORDCHAR, value);
}

bool TCustomEdit::Modified() { return Perform(EM_GETMODIFY) != 0; }
void TCustomEdit::SetModified(bool value) { Perform(EM_SETMODIFY, value ? 1 : 0); }

Integer TCustomEdit::SelStart()
{
    Integer start = 0, end = 0;
    Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    return start;
}

// Collapses the selection to a caret, so a length has to be set after the start, not before it.
void TCustomEdit::SetSelStart(Integer value) { Perform(EM_SETSEL, value, value); }

Integer TCustomEdit::SelLength()
{
    Integer start = 0, end = 0;
    Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    return end - start;
}

// Works out what the text would be if the key were typed over the selection; the edit itself is
// not changed. "abcd" with "bc" selected and the key x gives "axd".
String TCustomEdit::TypedText(char16_t key)
{
    const String text = Text();
    const Integer start = SelStart();
    return Copy(text, 1, start) + String::FromChar(key) + Copy(text, start + SelLength() + 1);
}

void TCustomEdit::SetSelLength(Integer value)
{
    const Integer start = SelStart();
    Perform(EM_SETSEL, start, start + value);
}

String TCustomEdit::SelText()
{
    Integer start = 0, end = 0;
    Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    return Copy(Text(), start + 1, end - start);
}

void TCustomEdit::SetSelText(const String& value)
{
    // The message carries a bare pointer, so the text ends at its first null character;
    // EditMessage makes its own String from it before anything is replaced.
    Perform(EM_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(value.c_str()));
}

void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

namespace {
// One undo history serves all edits, told apart by their handles. While none is registered, the
// edits answer that nothing can be undone or redone.
TEditUndo* gEditUndo = nullptr;
}  // namespace

void RegisterEditUndo(TEditUndo* undo) { gEditUndo = undo; }

namespace {

// The clipboard, undo or redo message of a key-down (Ctrl+X, Ctrl+C, Ctrl+V, Shift+Delete,
// Ctrl+Insert, Shift+Insert; Ctrl+Z, Alt+Backspace; Ctrl+Y, Ctrl+Shift+Z, Alt+Shift+Backspace),
// 0 for other keys.
Cardinal EditKeyMessage(const TMessage& keyDown)
{
    const TShiftState shift = KeyDataToShiftState(static_cast<Integer>(keyDown.LParam));
    const auto key = static_cast<Word>(keyDown.WParam);
    // The shift state must match exactly, so Ctrl+Shift+V is not a paste and falls through to 0.
    if (shift == TShiftState{ssCtrl}) {
        switch (key) {
        case 'X': return WM_CUT;
        case 'C':
        case VK_INSERT: return WM_COPY;
        case 'V': return WM_PASTE;
        case 'Z': return WM_UNDO;
        case 'Y': return EM_REDO;
        default: return 0;
        }
    }
    if (shift == TShiftState{ssShift} && key == VK_DELETE) return WM_CUT;
    if (shift == TShiftState{ssShift} && key == VK_INSERT) return WM_PASTE;
    if (shift == TShiftState{ssCtrl, ssShift} && key == 'Z') return EM_REDO;
    if (shift == TShiftState{ssAlt} && key == VK_BACK) return WM_UNDO;
    if (shift == TShiftState{ssAlt, ssShift} && key == VK_BACK) return EM_REDO;
    return 0;
}

// The characters those keys type: Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Y and Ctrl+Z; Alt+Backspace.
bool IsEditKeyChar(const TMessage& message)
{
    // Ctrl with a letter types the letter's place in the alphabet: C is 3, V 22, X 24, Y 25 and Z
    // 26; Backspace is 8.
    const std::intptr_t c = message.WParam;
    if (message.Msg == WM_SYSCHAR) return c == 8;
    return message.Msg == WM_CHAR && (c == 3 || c == 22 || c == 24 || c == 25 || c == 26);
}

}  // namespace

void TCustomEdit::DefaultHandler(TMessage& message)
{
    // A message in this range without a case in EditMessage ends there with the result 0 and does
    // not reach the inherited handler. TCustomMemo therefore answers its line messages before
    // calling this method.
    if ((message.Msg >= EM_GETSEL && message.Msg <= EM_GETLIMITTEXT) || message.Msg == EM_CHARFROMPOS)
        return EditMessage(message);
    if (message.Msg >= WM_CUT && message.Msg <= WM_UNDO) return ClipboardMessage(message);
    if (message.Msg == EM_REDO || message.Msg == EM_CANREDO) return EditMessage(message);
    if (message.Msg == WM_KEYDOWN) {
        // The key-down ends here once it is a command; the character it types arrives as a message
        // of its own and is dropped below.
        if (const Cardinal command = EditKeyMessage(message)) return EditKeyCommand(command);
    }
    if (IsEditKeyChar(message)) return;   // done by its key-down
    TWinControl::DefaultHandler(message);
}

void TCustomEdit::EditKeyCommand(Cardinal command)
{
    // Undo and redo are held back here in a read-only edit. Cut and paste still go out as
    // messages, and ClipboardMessage checks for read-only itself.
    if (!ReadOnly() || (command != WM_UNDO && command != EM_REDO)) Perform(command);
}

// Cut, copy, paste, clear and undo; the text goes through the clipboard as plain text.
void TCustomEdit::ClipboardMessage(TMessage& message)
{
    message.Result = 0;
    const bool editable = !ReadOnly();
    switch (message.Msg) {
    case WM_CUT:
    case WM_COPY:
        // An empty selection leaves the clipboard as it was, and a read-only edit can still copy.
        if (SelLength() > 0 && (message.Msg == WM_COPY || editable)) {
            Clipboard().SetAsText(SelText());
            if (message.Msg == WM_CUT) SetSelText(String());
        }
        break;
    case WM_PASTE:
        if (editable && Clipboard().HasFormat(CF_TEXT)) PasteText(Clipboard().AsText());
        break;
    case WM_CLEAR:
        if (editable) SetSelText(String());
        break;
    case WM_UNDO: {
        TMessage undo{EM_UNDO, 0, 0, 0};
        EditMessage(undo);
        message.Result = undo.Result;
        break;
    }
    default: break;
    }
}

// The edit's answers; the state lives in the widget when there is one, else in the control.
void TCustomEdit::EditMessage(TMessage& message)
{
    TWindowSystem* ws = FHandle ? &WindowSystem() : nullptr;
    message.Result = 0;
    if (!ws) {   // the text may have been set since the selection was
        // The end is cut to the text first and the start to the end, which keeps 0 <= start <= end
        // <= length: 4 to 9 in a text of three characters becomes 3 to 3.
        FSelEnd = std::min(FSelEnd, FText.Length());
        FSelStart = std::min(FSelStart, FSelEnd);
    }
    switch (message.Msg) {
    case EM_GETSEL: {
        Integer start = FSelStart, end = FSelEnd;
        if (ws) ws->GetEditSel(FHandle, start, end);
        if (message.WParam) *reinterpret_cast<Integer*>(message.WParam) = start;
        if (message.LParam) *reinterpret_cast<Integer*>(message.LParam) = end;
        // The result has 16 bits for each position, so larger ones come through whole only by the
        // two pointers, which is why SelStart, SelLength and SelText pass them.
        message.Result = MakeLong(start, end);
        break;
    }
    case EM_SETSEL: {
        Integer start = static_cast<Integer>(message.WParam), end = static_cast<Integer>(message.LParam);
        // A selection of 2 to 5 becomes a caret at 5.
        if (start < 0) {   // no selection, the caret stays where the selection ended
            start = FSelStart;
            end = FSelEnd;
            if (ws) ws->GetEditSel(FHandle, start, end);
            start = end;
        }
        if (ws) {
            ws->SetEditSel(FHandle, start, end);
            break;
        }
        const Integer length = FText.Length();
        // An end of -1 means the end of the text; SelectAll relies on it. Bounds given the wrong
        // way round are then stored in order, so 6 to 2 becomes 2 to 6.
        if (end < 0 || end > length) end = length;
        start = std::clamp(start, 0, length);
        FSelStart = std::min(start, end);
        FSelEnd = std::max(start, end);
        break;
    }
    case EM_REPLACESEL: {
        const String text(reinterpret_cast<const char16_t*>(message.LParam));
        Integer start = FSelStart, end = FSelEnd;
        if (ws) ws->GetEditSel(FHandle, start, end);
        // Text put in by a message is held to the limit here, counted without the selection it
        // replaces.
        const String inserted = Fitted(text, start, end);
        if (ws) {
            ws->ReplaceEditSel(FHandle, inserted);
            break;
        }
        // Without a widget the control does the whole edit itself, including the count, the
        // modified flag and Change. Putting "xy" over "bc" in "abcd" gives "axyd" with the caret
        // at 3.
        String t = FText;
        ::Delete(t, FSelStart + 1, FSelEnd - FSelStart);
        ::Insert(inserted, t, FSelStart + 1);
        FText = t;
        ++FTextChanges;
        FSelStart = FSelEnd = FSelStart + inserted.Length();
        FModified = true;
        Change();
        break;
    }
    case EM_GETMODIFY: message.Result = (ws ? ws->EditModified(FHandle) : FModified) ? 1 : 0; break;
    case EM_SETMODIFY:
        FModified = message.WParam != 0;
        if (ws) ws->SetEditModified(FHandle, FModified);
        break;
    case EM_LIMITTEXT:
        FOptions.MaxLength = static_cast<Integer>(message.WParam);
        ApplyOptions();
        break;
    // No limit is answered as a very large count, not as 0, so callers can compare a length with
    // it.
    case EM_GETLIMITTEXT: message.Result = FOptions.MaxLength > 0 ? FOptions.MaxLength : 0x7FFFFFFE; break;
    case EM_SETREADONLY:
        FOptions.ReadOnly = message.WParam != 0;
        ApplyOptions();
        message.Result = 1;
        break;
    case EM_SETPASSWORDCHAR:
        FOptions.PasswordChar = static_cast<char16_t>(message.WParam);
        ApplyOptions();
        break;
    case EM_GETPASSWORDCHAR: message.Result = FOptions.PasswordChar; break;
    // The history belongs to the widget's handle, so an edit without a window has nothing to undo.
    case EM_CANUNDO: message.Result = ws && gEditUndo && gEditUndo->CanUndo(FHandle); break;
    case EM_UNDO: message.Result = HistoryStep(false); break;
    case EM_CANREDO: message.Result = ws && gEditUndo && gEditUndo->CanRedo(FHandle); break;
    case EM_REDO: message.Result = HistoryStep(true); break;
    case EM_EMPTYUNDOBUFFER:
        if (ws && gEditUndo) gEditUndo->EmptyUndoBuffer(FHandle);
        break;
    case EM_CHARFROMPOS: {
        // LParam the client point; the character's position in the low word, its line in the high
        const Integer index = ws ? ws->EditCharFromPos(FHandle, Point(LoSmall(message.LParam), HiSmall(message.LParam))) : 0;
        // The line is asked through Perform so that a memo's DefaultHandler can work it out; a
        // single-line edit answers 0.
        message.Result = MakeLong(index, static_cast<Integer>(Perform(EM_LINEFROMCHAR, index)));
        break;
    }
    case EM_GETRECT:
        if (message.LParam) *reinterpret_cast<TRect*>(message.LParam) = FEditRect.IsEmpty() ? ClientRect() : FEditRect;
        break;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // The rectangle is copied, so the caller's may go away. A null pointer empties FEditRect,
        // which brings back the whole client area and the margins in FOptions.
        FEditRect = message.LParam ? *reinterpret_cast<const TRect*>(message.LParam) : TRect();
        ApplyOptions();
        break;
    default: break;
    }
}

// The step is made, its text judged, and a refused one taken back by the opposite step, the
// caret, the selection and the modified flag put back: the edit hears of no change.
bool TCustomEdit::HistoryStep(bool redo)
{
    if (!FHandle || !gEditUndo || !(redo ? gEditUndo->CanRedo(FHandle) : gEditUndo->CanUndo(FHandle))) return false;
    TWindowSystem& ws = WindowSystem();
    Integer start = 0, end = 0;
    ws.GetEditSel(FHandle, start, end);
    const bool modified = ws.EditModified(FHandle);
    const auto step = [this](bool forward) { forward ? gEditUndo->Redo(FHandle) : gEditUndo->Undo(FHandle); };
    // Set before the step, so that a TextEdited call made while it runs neither overwrites FText
    // nor reports a change that may be taken back.
    FTrying = true;
    step(redo);
    const String text = ws.GetText(FHandle);
    // A step that leaves the text as it was is not judged, so it cannot be refused.
    const bool taken = text == FText || TextAccepted(text);
    if (!taken) {
        step(!redo);
        ws.SetEditSel(FHandle, start, end);
        ws.SetEditModified(FHandle, modified);
    }
    // Cleared before Change, so that edits made by an OnChange handler are recorded as usual.
    // FText is also up to date by then.
    FTrying = false;
    if (taken && text != FText) {
        FText = text;
        Change();
    }
    return taken;
}

void TCustomEdit::SetMarksCutText(bool value)
{
    if (value == FMarksCutText) return;
    FMarksCutText = value;
    Invalidate();
}

TRect TCustomEdit::ShownTextRect()
{
    TRect r = CustomTextRect();
    InflateRect(r, -NativeTextMargin, 0);
    return r;
}

String TCustomEdit::DrawnText()
{
    if (!FMarksCutText) return ShownText();
    // A bitmap's canvas serves for measuring in the edit's font, so nothing has to be drawn on the
    // window.
    TBitmap measure;
    measure.Canvas().Font().Assign(Font());
    return CutText(measure.Canvas().Handle(), ShownText(), ShownTextRect().Width());
}

String TCustomEdit::CutShownText()
{
    // Empty means there is nothing to draw in place of the native text. A focused edit is among
    // these cases, as its whole text must be there to edit.
    if (!FMarksCutText || !HandleAllocated() || Focused()) return String();
    const String drawn = DrawnText();
    return drawn == ShownText() ? String() : drawn;
}

bool TCustomEdit::TextCut() { return !CutShownText().IsEmpty(); }

String TCustomEdit::HoverHint() { return TextCut() ? ShownText() : TWinControl::HoverHint(); }

// The cut text stands where the native edit starts its text, on the edit's colour.
void TCustomEdit::PaintCustomText(TCanvas& canvas)
{
    if (FControlState.Contains(csCustomPaint)) return PaintWindow(canvas);
    const String cut = CutShownText();
    if (cut.IsEmpty()) return;
    canvas.Font().Assign(Font());
    canvas.Brush().SetColor(Color());
    // Covers the native text first; otherwise it would show through the cut text, which is drawn
    // with a transparent background.
    canvas.FillRect(CustomTextRect());
    canvas.SetBkMode(TRANSPARENT);
    TRect r = ShownTextRect();
    DrawText(canvas.Handle(), cut, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

TRect TCustomEdit::CustomTextRect()
{
    const TRect client = ClientRect();
    const Integer f = EditFrameWidth();
    TRect r = Rect(client.Left + f, client.Top + f, client.Right - f, client.Bottom - f);
    if (!FEditRect.IsEmpty()) {
        // The same distances as in ApplyOptions, taken from inside the frame: with a frame of 2, a
        // client width of 100 and a rectangle from 5 to 90, the text runs from 7 to 88.
        r.Left += std::max(FEditRect.Left, 0);
        r.Top += std::max(FEditRect.Top, 0);
        r.Right -= std::max(client.Right - FEditRect.Right, 0);
        r.Bottom -= std::max(client.Bottom - FEditRect.Bottom, 0);
    } else {
        const TRect& m = FOptions.TextMargins;
        r = Rect(r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom);
    }
    return r;
}

void TCustomEdit::WMGetDlgCode(TMessage& message)
{
    message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
}

void TCustomEdit::CMEnter(TMessage& message)
{
    TCreateParams params;
    CreateParams(params);
    // Focus gained by a mouse press selects nothing, so the caret can go where the click was; a
    // memo, being of another kind, is left out as well.
    if (FAutoSelect && !FControlState.Contains(csLButtonDown) && params.Kind == TWindowKind::wkEdit) SelectAll();
    InheritedMessage(StaticClass(), message);
}

// ---------------------------------------------------------------- TMemo
namespace {

// The starts of the lines of a text that begin after `from` (a line break may end there), added.
void AddLineStarts(std::vector<Integer>& starts, std::u16string_view t, size_t from)
{
    // Starts one character early to catch a CR that ended the old text and meets an LF now added.
    // In "ab\r\ncd" the CR is at 2 and the LF at 3, so 4 is added.
    for (size_t i = from > 0 ? from - 1 : 0; i + 1 < t.size(); ++i)
        if (t[i] == u'\r' && t[i + 1] == u'\n') starts.push_back(static_cast<Integer>(++i + 1));
}

// Where each line of a memo's text starts; a text ending with a line break has an empty last line.
std::vector<Integer> LineStarts(const String& text)
{
    // Position 0 always starts a line, so even an empty text has one; "a\r\n" gives 0 and 3.
    std::vector<Integer> starts{0};
    AddLineStarts(starts, text.u16(), 0);
    return starts;
}

// The line holding the character position.
Integer LineOf(const std::vector<Integer>& starts, Integer pos)
{
    return static_cast<Integer>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

}  // namespace

TMemoStrings::TSplit& TMemoStrings::Split() const
{
    // The split is reused while the memo's count stands still. Put, Insert, Delete and SetText
    // change it in place ahead of the memo, so they must end with Changed to hand the text over.
    if (!FSplit || FMemo->TextChanges() != FSplitAt) {
        const String text = FMemo->Text();
        FSplit = TSplit{text, LineStarts(text)};
        FSplitAt = FMemo->TextChanges();
    }
    return *FSplit;
}

void TMemoStrings::Changed()
{
    // Between BeginUpdate and EndUpdate the changes gather in the split alone, and SetUpdateState
    // gives them to the memo in one go.
    if (UpdateCount() > 0) {
        FPending = true;
        return;
    }
    FMemo->SetText(FSplit->Text);
}

void TMemoStrings::SetUpdateState(bool updating)
{
    if (updating || !FPending) return;
    FPending = false;
    FMemo->SetText(Split().Text);
}

Integer TMemoStrings::Count() const
{
    const TSplit& split = Split();
    // The empty line after a final break is not counted: "a\r\nb\r\n" has starts 0, 3 and 6 and
    // length 6, so 2 lines, and an empty text has 0. EM_GETLINECOUNT does count that line.
    return static_cast<Integer>(split.Starts.size()) - (split.Starts.back() == split.Text.Length() ? 1 : 0);
}

String TMemoStrings::Get(Integer index) const
{
    if (index < 0 || index >= Count()) RaiseIndexError(index);
    const TSplit& split = Split();
    // A line ends two characters before the next one starts, which leaves out its CR LF; the last
    // line runs to the end of the text.
    const Integer end = index + 1 < static_cast<Integer>(split.Starts.size()) ? split.Starts[index + 1] - 2 : split.Text.Length();
    return Copy(split.Text, split.Starts[index] + 1, end - split.Starts[index]);
}

void TMemoStrings::Put(Integer index, const String& s)
{
    if (index < 0 || index >= Count()) RaiseIndexError(index);
    TSplit& split = Split();
    const Integer end = index + 1 < static_cast<Integer>(split.Starts.size()) ? split.Starts[index + 1] - 2 : split.Text.Length();
    ::Delete(split.Text, split.Starts[index] + 1, end - split.Starts[index]);
    ::Insert(s, split.Text, split.Starts[index] + 1);
    // The new string may hold line breaks of its own and moves the starts after it, so all of them
    // are found again.
    split.Starts = LineStarts(split.Text);
    Changed();
}

// Before an existing line (the empty last one included) the new line goes with its line break;
// after a last line without one, a line break goes before it.
void TMemoStrings::Insert(Integer index, const String& s)
{
    const Integer count = Count();
    if (index < 0 || index > count) RaiseIndexError(index);
    TSplit& split = Split();
    if (index == count) {
        // after the last line: appended, and only the new lines' starts found
        const size_t from = size_t(split.Text.Length());
        // A start at this index means the text is empty or ends with a break: "a\r\n" plus "b"
        // gives "a\r\nb\r\n". Otherwise a break must come first, and "a" plus "b" gives "a\r\nb".
        split.Text += index < static_cast<Integer>(split.Starts.size()) ? s + "\r\n" : "\r\n" + s;
        AddLineStarts(split.Starts, split.Text.u16(), from);
    } else {
        ::Insert(s + "\r\n", split.Text, split.Starts[index] + 1);
        split.Starts = LineStarts(split.Text);
    }
    Changed();
}

void TMemoStrings::Delete(Integer index)
{
    if (index < 0 || index >= Count()) RaiseIndexError(index);
    TSplit& split = Split();
    const Integer end = index + 1 < static_cast<Integer>(split.Starts.size()) ? split.Starts[index + 1] : split.Text.Length();
    ::Delete(split.Text, split.Starts[index] + 1, end - split.Starts[index]);
    split.Starts = LineStarts(split.Text);
    Changed();
}

void TMemoStrings::Clear() { SetText(String()); }

// Lines given as one text break where a list of strings breaks them: at CR LF, and at a carriage
// return or a line feed alone, which the memo's text holds as CR LF.
void TMemoStrings::SetText(const String& text)
{
    std::u16string lines;
    const std::u16string_view t = text.u16();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != u'\r' && t[i] != u'\n') {
            lines += t[i];
            continue;
        }
        lines += u"\r\n";
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
    }
    FSplit = TSplit{String(lines), LineStarts(String(lines))};
    // Marks the new split as current; otherwise the next call of Split would read the memo's old
    // text over it while an update is still open.
    FSplitAt = FMemo->TextChanges();
    Changed();
}

TClass TCustomMemo::StaticClass()
{
    static const TMetaClass meta("TCustomMemo", TCustomEdit::StaticClass(), NewComponent<TCustomMemo>,
                                 [](TMetaClass& m) { m.OnMessage(WM_GETDLGCODE, &TCustomMemo::WMGetDlgCode); });
    return &meta;
}

IMPLEMENT_CLASS(TMemo, TCustomMemo, NewComponent<TMemo>)

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner)
{
    FControlStyle.Exclude(csFixedHeight);
    FWidth = 185;
    FHeight = 89;
}

void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // This kind makes EnteredText keep line breaks as CR LF and tabs as they are, and keeps
    // CMEnter from selecting everything.
    Params.Kind = TWindowKind::wkMemo;
}

void TCustomMemo::SetWordWrap(bool value)
{
    FOptions.WordWrap = value;
    ApplyOptions();
}

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    FOptions.ScrollBars = value;
    ApplyOptions();
}

// A line given as -1 is the caret's line.
void TCustomMemo::DefaultHandler(TMessage& message)
{
    // The line messages are answered from the text's CR LF breaks, so a long line that is wrapped
    // on screen still counts as one.
    if (message.Msg != EM_GETLINECOUNT && message.Msg != EM_LINEINDEX && message.Msg != EM_LINEFROMCHAR &&
        message.Msg != EM_LINELENGTH) {
        TCustomEdit::DefaultHandler(message);
        return;
    }
    const String text = Text();
    const std::vector<Integer> starts = LineStarts(text);
    const auto lines = static_cast<Integer>(starts.size());
    const auto value = static_cast<Integer>(message.WParam);
    auto lineEnd = [&](Integer line) { return line + 1 < lines ? starts[line + 1] - 2 : text.Length(); };
    switch (message.Msg) {
    case EM_GETLINECOUNT: message.Result = lines; break;
    case EM_LINEINDEX: {
        const Integer line = value < 0 ? LineOf(starts, SelStart()) : value;
        // A line past the last one answers -1.
        message.Result = line < lines ? starts[line] : -1;
        break;
    }
    // A position beyond the text counts as its end and so lies in the last line.
    case EM_LINEFROMCHAR: message.Result = LineOf(starts, value < 0 ? SelStart() : std::min(value, text.Length())); break;
    default: {   // EM_LINELENGTH
        const Integer line = LineOf(starts, value < 0 ? SelStart() : std::min(value, text.Length()));
        message.Result = lineEnd(line) - starts[line];
        break;
    }
    }
}

// A memo keeps Enter and the arrows for itself, Enter only while it wants returns.
void TCustomMemo::WMGetDlgCode(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    message.Result |= DLGC_WANTALLKEYS;
    // Takes the flag away again even if the inherited answer had set it, so that Enter is free for
    // the window's own use.
    if (!FWantReturns) message.Result &= ~static_cast<std::intptr_t>(DLGC_WANTALLKEYS);
}

void TCustomMemo::KeyPress(char16_t& Key)
{
    TCustomEdit::KeyPress(Key);
    // Dropped only after the inherited call has seen the key, so that no line break is typed.
    if (Key == u'\r' && !FWantReturns) Key = 0;
}
