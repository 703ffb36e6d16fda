// The editor's input and output: the three nested rectangles of its client area, painting through
// a back buffer, the key bindings, click positioning, selection by dragging with the 200 ms
// scrolling timer, dragging selected text, the middle click pasting the desktop's selection, double
// and triple clicks, and the focus.
#include "foundation/StyStrings.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/rtl/Threads.h"
#include "styledcontrols/StyBaseEdit.h"

// ---------------------------------------------------------------- geometry

// The edit-text element's state the theme measures and draws: disabled before read-only before
// focused (or under the mouse) before normal.
TThemedEdit TStyBaseEdit::ThemedEditState()
{
    if (!Enabled()) return teEditTextDisabled;
    if (FReadOnly) return teEditTextReadOnly;
    if (Focused() || FMouseAbove) return teEditTextFocused;
    return teEditTextNormal;
}

// A themed editor with the platform's frame keeps what the theme leaves inside its frame (2 pixels
// under a custom style at run time); any other keeps what its bevel leaves.
void TStyBaseEdit::AdjustInnerRect()
{
    // FInnerRect is both input and result here: UpdateRects sets it to the client area first, and
    // each branch shrinks it in place. InflateRect with negative amounts moves all four edges
    // inwards.
    if (!IsThemed() || EffectiveBevel()->Mode() != bmWindows) {
        InflateRect(FInnerRect, -EffectiveBevel()->BevelExtend(), -EffectiveBevel()->BevelExtend());
    } else if (!ComponentState().Contains(csDesigning) && !CurrentStyleServices().IsSystemStyle()) {
        InflateRect(FInnerRect, -2, -2);
    } else {
        // The state passed to the theme is the one at this moment, so the content rectangle
        // belongs to the enabled, read-only and focus state the editor has when UpdateRects runs.
        const TThemedElementDetails details = CurrentStyleServices().GetElementDetails(ThemedEditState());
        FInnerRect = StyThemeServices().ContentRect(EffectiveThemeMode(), &Canvas(), details, FInnerRect);
    }
}

bool TStyBaseEdit::AdjustTextRect()
{
    // The result tells whether the text rectangle was changed. In a themed editor the left and top
    // edges move in by one pixel while the right and bottom stay, so the text area shrinks and its
    // origin shifts.
    if (!IsThemed()) return false;
    ++FTextRect.Left;
    ++FTextRect.Top;
    return true;
}

// The three rectangles are derived from the outside in, and each hook adjusts its own before the
// next is copied from it, so the order matters. An unthemed editor with a 100 by 20 client area
// and a bevel extent of 2 gets an inner rectangle of (2,2)-(98,18) and, if the descendant leaves
// the paint rectangle alone, a text rectangle of (3,3)-(97,17). With eoNarrowHeight the text keeps
// the full height, (3,2)-(97,18).
void TStyBaseEdit::UpdateRects()
{
    FInnerRect = ClientRect();
    AdjustInnerRect();
    FPaintRect = FInnerRect;
    AdjustPaintRect();
    FTextRectBorderY = FOptions.Contains(eoNarrowHeight) ? 0 : 1;
    FTextRect = FPaintRect;
    InflateRect(FTextRect, -1, -FTextRectBorderY);
    AdjustTextRect();
}

// ---------------------------------------------------------------- painting

void TStyBaseEdit::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// The buffer holds the part of the edit a window shows (an edit of a damaged form description may
// be far larger), made again when that part changes.
void TStyBaseEdit::MakeBuffer()
{
    if (!FOutBuffered) return;
    if (!FBuffer) FBuffer = std::make_unique<TBitmap>();
    const TSize shown = ShownSize();
    // The size is compared first, so calling this on every paint costs nothing while the shown
    // part stays the same.
    if (FBuffer->Width() != shown.cx || FBuffer->Height() != shown.cy) FBuffer->SetSize(shown.cx, shown.cy);
}

void TStyBaseEdit::Paint()
{
    // While this is set, PaintContents covers the whole FInnerRect. A call from outside Paint
    // redraws just FPaintRect.
    FPainting = true;
    try {
        PaintBackground();
        const bool designing = ComponentState().Contains(csDesigning);
        // A flat editor shows its full frame while it has the focus, at design time or when
        // themed. Otherwise the flat border is drawn.
        if (Focused() || !FFlat || designing || IsThemed()) {
            if (IsThemed() && EffectiveBevel()->Mode() == bmWindows)
                DrawThemedBorder(EffectiveThemeMode(), Canvas(), ClientRect());
            else
                EffectiveBevel()->PaintBevel(Canvas(), ClientRect(), FTransparent);
        } else {
            DrawFlatBorder();
        }
        PaintContents();
    } catch (...) {
        // The flag must not outlive a failed paint, or later partial redraws would treat
        // themselves as full ones.
        FPainting = false;
        throw;
    }
    FPainting = false;
}

void TStyBaseEdit::PaintContents()
{
    if (!HandleAllocated()) return;
    // A buffer is used here but never created: FocusGained makes it and FocusLost may release it.
    // Without one the same drawing goes straight to the window's canvas.
    const bool buffered = FOutBuffered && FBuffer;
    if (buffered) MakeBuffer();
    // the buffer holds the pixels of the window it is copied to (two per pixel along each side on
    // a dense screen)
    if (buffered) FBuffer->SetPixelRatio(Canvas().PixelRatio());
    TCanvas& target = buffered ? FBuffer->Canvas() : Canvas();
    const TRect D = FPainting ? FInnerRect : FPaintRect;
    // Runs a drawing step with the target clipped to R and restores the device context even if the
    // step throws, so the clip of the background can't carry over to the text.
    auto clipped = [&](const TRect& R, auto paint) {
        const int saved = target.SaveDC();
        target.IntersectClipRect(R.Left, R.Top, R.Right, R.Bottom);
        try {
            paint();
        } catch (...) {
            target.RestoreDC(saved);
            throw;
        }
        target.RestoreDC(saved);
    };
    if (!D.IsEmpty()) clipped(D, [&] { PaintBack(target); });
    if (!FTextRect.IsEmpty()) clipped(FTextRect, [&] { PaintText(target); });
    // Buffer and window share the same coordinates, so D is copied onto itself. Background and
    // text reach the window in one step, without flicker between them.
    if (buffered && !D.IsEmpty()) Canvas().CopyRect(D, FBuffer->Canvas(), D);
}

// The parent's background, or the theme's edit background (with the editor's colour over it when
// the application lets themed controls keep their colours), or the editor's colour; a custom style
// that paints the client leaves it to the style.
void TStyBaseEdit::PaintBack(TCanvas& Canvas)
{
    // The parent's background counts as done when BackDrawArea reports success. If it returns
    // false, the editor goes on to paint its own.
    if (UsesParentBack() && BackDrawArea(Canvas, FInnerRect, FInnerRect.TopLeft(), 0)) return;
    if (IsThemed()) {
        Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        DrawThemedBorder(EffectiveThemeMode(), Canvas, ClientRect());
        if (!StyApplication()->ThemeUseColorProperty()) return;
    }
    if (CustomStyleActive() && StyleElements().Contains(seClient)) return;
    Canvas.FillRectColor(FInnerRect, EffectiveBackColor());
}

// A themed frame is the theme's: a transparent editor is painted again, a flat one redraws its
// text; the frames of the other editors are drawn as for any panel.
void TStyBaseEdit::ThemedBorderChanged()
{
    if (FTransparent) Invalidate();
    else if (FFlat) NotifyChange(euTextAppearance);
}

void TStyBaseEdit::DrawNormalBorder()
{
    if (IsThemed() && EffectiveBevel()->Mode() == bmWindows) ThemedBorderChanged();
    else TStyCustomBevelPanel::DrawNormalBorder();
}

void TStyBaseEdit::DrawFlatBorder()
{
    if (IsThemed()) ThemedBorderChanged();
    else TStyCustomBevelPanel::DrawFlatBorder();
}

// ---------------------------------------------------------------- keyboard

namespace {

// The Shift, Ctrl and Alt keys into the editors' shared edit mode, written only when it differs.
void CopyShiftState(TShiftState Shift)
{
    TStyEditModes mode = StyApplication()->EditMode();
    const TStyEditModes old = mode;
    const std::pair<TShiftStateFlag, TStyEditMode> pairs[] = {{ssShift, emShift}, {ssCtrl, emCtrl}, {ssAlt, emAlt}};
    for (auto [s, e] : pairs) {
        if (Shift.Contains(s)) mode.Include(e);
        else mode.Exclude(e);
    }
    if (mode != old) StyApplication()->SetEditMode(mode);
}

}  // namespace

void TStyBaseEdit::WMGetDlgCode(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // Added to the inherited answer. Without the arrows flag, a dialog's keyboard navigation would
    // take the arrow keys to move the focus instead of the cursor.
    message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TStyBaseEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // Key is passed by reference, so a key changed or zeroed by the inherited handling is what
    // KeyProcessing sees. The modifiers must be copied before it runs, because it reads them from
    // the shared edit mode and not from Shift.
    TStyCustomBevelPanel::KeyDown(Key, Shift);
    CopyShiftState(Shift);
    KeyProcessing(Key);
}

void TStyBaseEdit::KeyUp(Word& Key, TShiftState Shift)
{
    TStyCustomBevelPanel::KeyUp(Key, Shift);
    CopyShiftState(Shift);
}

void TStyBaseEdit::KeyProcessing(Word& Key)
{
    if (!Enabled()) return;
    const TStyEditModes mode = StyApplication()->EditMode();
    const bool ctrl = mode.Contains(emCtrl), shift = mode.Contains(emShift), alt = mode.Contains(emAlt);
    // Many keys take several steps, such as setting the selection start and length and then
    // replacing the text. The update bracket joins them into one notification, and the catch block
    // closes it again on failure.
    BeginUpdate();
    try {
        switch (Key) {
        case VK_BACK:
            if (FEnableKeyInput && !FReadOnly && FSelStart > 0) {
                // At the very start with nothing selected there is no character to the left to
                // delete.
                if (FCurrentChar == 1 && FSelStart == 1 && FSelLength == 0) break;
                if (FSelLength == 0 || ExtendSelectionOnBackspace()) {
                    // Backspace selects the character before the cursor and then deletes the
                    // selection. With the cursor at 5 and nothing selected, the selection becomes
                    // start 4, length 1, and character 4 goes. The old length is read before
                    // SetSelStart, so the new one doesn't depend on what that call does to the
                    // selection.
                    const Integer length = FSelLength;
                    SetSelStart(FCurrentChar - 1);
                    SetSelLength(length + 1);
                }
                SetSelText(String());
            }
            break;
        case VK_RETURN:
            // With TabEnter, Enter moves the focus to the form's next control as Tab would.
            // Ctrl+Enter is left out.
            if (FTabEnter && !ctrl)
                if (TWinControl* form = FormWindow()) form->Perform(WM_NEXTDLGCTL, 0, 0);
            break;
        case VK_ESCAPE:
            if (FUserSelect) SetSelLength(0);
            break;
        case VK_END:
            if (ctrl) SetCurrentChar(GetLength() + 1);
            else GotoParaEnd();
            break;
        case VK_HOME:
            if (ctrl) SetCurrentChar(1);
            else GotoParaStart();
            break;
        case VK_LEFT:
            if (FCurrentChar >= 2) {
                // A line break of two characters is crossed in one step, so the cursor doesn't
                // stop between them. In "a\r\nb" with the cursor at 4, character 3 is the line
                // feed, so the cursor goes to 2.
                SetCurrentChar(FCurrentChar - (FText[FCurrentChar - 1] == u'\n' ? 2 : 1));
                if (ctrl) GotoPrevWord();
            } else if (!shift) {
                // At the start of the text the cursor can't move, but Left without Shift still
                // drops the selection.
                SetSelLength(0);
            }
            break;
        case VK_RIGHT:
            if (FCurrentChar < GetLength() + 1 && !FText.IsEmpty()) {
                SetCurrentChar(FCurrentChar + 1);
                // The counterpart of the Left key: from 2 in "a\r\nb" the first step reaches the
                // line feed at 3, and the second goes on to 4. The length test comes first because
                // the cursor may stand one past the last character, where there is nothing to
                // read.
                if (FCurrentChar <= GetLength() && FText[FCurrentChar] == u'\n') SetCurrentChar(FCurrentChar + 1);
                if (ctrl) GotoNextWord();
            } else if (!shift) {
                SetSelLength(0);
            }
            break;
        case VK_INSERT:
            // Shift with Ctrl has to be tested before Shift alone, or that combination would paste
            // the clipboard.
            if (shift && ctrl && FEnableKeyInput) PasteDesktopSelection();
            else if (shift && FEnableKeyInput) PasteFromClipboard();
            else if (ctrl) CopyToClipboard();
            else if (!alt) {
                // Plain Insert toggles the insert mode in the application's shared edit mode, so
                // the change reaches beyond this editor.
                TStyEditModes m = StyApplication()->EditMode();
                if (m.Contains(emInsert)) m.Exclude(emInsert);
                else m.Include(emInsert);
                StyApplication()->SetEditMode(m);
            }
            break;
        case VK_DELETE:
            if (!FEnableKeyInput) break;
            if (shift) CutToClipboard();
            else if (!FReadOnly && !FText.IsEmpty()) {
                // With nothing selected, one character is selected first, so a single deletion
                // goes through SetSelText just like the deletion of a selection.
                if (FSelLength == 0) SetSelLength(1);
                SetSelText(String());
            }
            break;
        case 'A':
        case 'C':
        case 'V':
        case 'X':
            // Alt is excluded because Windows reports AltGr as Ctrl+Alt, and AltGr with a letter
            // types a character on some keyboard layouts.
            if (ctrl && !alt) {
                if (Key == 'A') SelectAll();
                else if (Key == 'C') CopyToClipboard();
                else if (Key == 'V' && FEnableKeyInput) PasteFromClipboard();
                else if (Key == 'X' && FEnableKeyInput) CutToClipboard();
                // The key is used up even when key input is disabled and nothing was pasted or
                // cut.
                Key = 0;
            }
            break;
        default: break;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStyBaseEdit::KeyPress(char16_t& Key)
{
    // With key input off, the character is dropped before the inherited handling, so that doesn't
    // see it either.
    if (!FEnableKeyInput) return;
    BeginUpdate();
    try {
        TStyCustomBevelPanel::KeyPress(Key);
        // Tested after the inherited call, which may change Key. Codes below 32, such as Backspace
        // and Enter, are not typed as text; KeyProcessing deals with those keys.
        if (Key >= 32) TypeChar(Key);
    } catch (...) {
        FInsert = false;
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStyBaseEdit::TypeChar(char16_t Ch)
{
    String s(std::u16string(1, Ch));
    if (FCharCase == ecUpperCase) s = FOptions.Contains(eoUserLocale) ? AnsiUpperCase(s) : UpperCaseText(s);
    else if (FCharCase == ecLowerCase) s = FOptions.Contains(eoUserLocale) ? AnsiLowerCase(s) : LowerCaseText(s);
    // FInsert is set just for the duration of the replacement and cleared on failure too, so later
    // changes of the text don't pass for typing.
    FInsert = true;
    try {
        SetSelText(s);
    } catch (...) {
        FInsert = false;
        throw;
    }
    FInsert = false;
}

// ---------------------------------------------------------------- mouse

// The cursor goes to the character under the last mouse position; a press inside the selection
// starts dragging it.
void TStyBaseEdit::ClickPositioning()
{
    const Integer a = CharFromPoint(FMousePos);
    // The position must lie strictly inside the selection. With start 3 and length 4, positions 4
    // to 6 start a drag, while 3 and 7 just move the cursor. The FDragging test matters because
    // the scroll timer calls this repeatedly: a second pass would save the drag cursor as the one
    // to restore.
    if (FDraggingAllowed && FUserDrag && !FDragging && FSelStart < a && a < FSelStart + FSelLength) {
        FDragging = true;
        FCursor = Screen->Cursor();
        Screen->SetCursor(crDrag);
    }
    SetCurrentChar(a);
}

void TStyBaseEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TStyCustomBevelPanel::MouseDown(Button, Shift, X, Y);
    if (!Enabled()) return;
    FMousePos = Point(X, Y);
    if (Button == mbRight || Button == mbMiddle) {
        // Right and middle presses take the focus but start no selection, drag or timer. A right
        // press leaves the cursor where it is.
        if (!Focused()) SetFocus();
        if (Button == mbMiddle) PasteSelectionAt(FMousePos);
        return;
    }
    if (Button != mbLeft) return;
    BeginUpdate();
    try {
        FLeftButtonPressed = true;
        if (!Focused()) {
            // Tells FocusGained that the focus comes from a click, so AutoSelect doesn't select
            // everything just before the click places the cursor.
            FFocusFromMouse = true;
            SetFocus();
            FFocusFromMouse = false;
        }
        ClickPositioning();
        // The timer repeats the positioning from the last mouse position, so scrolling goes on
        // while the button is held and the mouse is still. It lasts until the left button is
        // released or the window is destroyed.
        if (!FTimerID)
            FTimerID = std::make_unique<TStyTimer>(200, TNotifyEvent(this, &TStyBaseEdit::ScrollTimerTick), true,
                                                   FUseGlobalTimer);
    } catch (...) {
        FFocusFromMouse = false;
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// As the native edits do.
void TStyBaseEdit::PasteDesktopSelection()
{
    // A selection that exists but is empty still goes to PasteText. The clipboard is the fallback
    // just when there is no selection value at all.
    if (const std::optional<String> selection = DesktopSelectionText()) PasteText(*selection);
    else PasteFromClipboard();
}

void TStyBaseEdit::PasteSelectionAt(TPoint P)
{
    const std::optional<String> selection = DesktopSelectionText();
    if (!selection || !FEnableKeyInput) return;
    BeginUpdate();
    const String before = FText;
    const Integer current = FCurrentChar, selStart = FSelStart, selLength = FSelLength;
    try {
        SetCurrentChar(CharFromPoint(P));
        PasteText(*selection);
        // PasteText returns nothing, so a refusal is recognised by the unchanged text. The cursor
        // goes back first because moving it can change the selection; start and length are
        // restored after it.
        if (FText == before) {
            SetCurrentChar(current);
            FSelStart = selStart;
            SetSelLength(selLength);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStyBaseEdit::ScrollTimerTick(TObject*)
{
    if (!HandleAllocated()) {
        StopScrollTimer();
        return;
    }
    BeginUpdate();
    // A tick extends a selection that already exists. With nothing selected it just moves the
    // cursor.
    FSelMode = FSelLength > 0;
    try {
        ClickPositioning();
    } catch (...) {
        FSelMode = false;
        EndUpdate();
        throw;
    }
    FSelMode = false;
    EndUpdate();
}

void TStyBaseEdit::StopScrollTimer() { FTimerID.reset(); }

void TStyBaseEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TStyCustomBevelPanel::MouseMove(Shift, X, Y);
    if (!Enabled()) return;
    // Stored before the capture test, so the scroll timer works from the latest position.
    FMousePos = Point(X, Y);
    if (GetCaptureControl() != this || !FLeftButtonPressed) return;
    BeginUpdate();
    // Selection mode is on just while the cursor moves, so the selection follows the mouse here
    // but not on later cursor moves.
    FSelMode = FUserSelect;
    try {
        SetCurrentChar(CharFromPoint(FMousePos));
    } catch (...) {
        FSelMode = false;
        EndUpdate();
        throw;
    }
    FSelMode = false;
    EndUpdate();
}

void TStyBaseEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TStyCustomBevelPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    StopScrollTimer();
    FLeftButtonPressed = false;
    // Without a drag, releasing the button ends the selecting and leaves the selection as it is.
    if (!FDragging) return;
    FDragging = false;
    Screen->SetCursor(FCursor);
    BeginUpdate();
    try {
        Integer target = FCurrentChar;
        // Both edges count as inside the selection, so a drop there moves nothing. It clears the
        // selection and leaves the cursor at the drop point.
        if (target < FSelStart || target > FSelStart + FSelLength) {
            // The selected text moves to the drop point.
            String moved = SelText();
            if (!moved.IsEmpty() && moved[moved.Length()] == u'\r') SetLength(moved, moved.Length() - 1);
            // Saved because deleting the selected text changes both fields, and the drop position
            // is corrected from the old values.
            const Integer selStart = FSelStart, selLength = FSelLength;
            SetSelText(String());
            // Removing the text shifts everything after it. With start 3, length 4 and a drop at
            // 10, the text goes in at 6; a drop before the selection needs no correction.
            if (target > selStart) target -= selLength;
            // A drop point on a line feed steps back one, so the text isn't inserted in the middle
            // of a line break.
            if (target > 1 && target <= GetLength() && FText[target] == u'\n') --target;
            SetSelStart(target);
            FIsPasting = true;
            try {
                SetSelText(moved);
            } catch (...) {
                FIsPasting = false;
                throw;
            }
            FIsPasting = false;
            // The cursor ends at the beginning of the moved text.
            SetCurrentChar(target);
        } else {
            SetSelLength(0);
            SetSelStart(FCurrentChar);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStyBaseEdit::WMLButtonDblClk(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (Enabled() && FUserSelect) SelectCurrentWord();
}

// Left presses and double clicks that hit no child control are counted: the third of a series
// within the double-click time and rectangle selects all.
void TStyBaseEdit::CountClick(TMessage& message)
{
    // The coordinates are read as signed 16-bit halves, since a position may be negative.
    const TPoint p{LoSmall(message.LParam), HiSmall(message.LParam)};
    if (ControlAtPos(p, true)) return;
    const Cardinal now = GetTickCount();
    // Time is measured from the last click, but distance from the first of the series, so small
    // shifts can't add up to a long drift. With the default width of 4, a click may be up to 2
    // pixels to either side. The unsigned subtraction stays right when the tick counter wraps
    // round.
    if (FClickCount == 0 || now - FLastClickTime > FDoubleClickTimeout ||
        std::abs(p.X - FFirstClickX) > FDoubleClickCX / 2 || std::abs(p.Y - FFirstClickY) > FDoubleClickCY / 2) {
        FClickCount = 0;
        FFirstClickX = p.X;
        FFirstClickY = p.Y;
    }
    ++FClickCount;
    FLastClickTime = now;
    if (FClickCount < 3) return;
    // The double click before may have selected a word, so the third press can land inside it and
    // start a drag. That drag is cancelled and the cursor shape restored before everything is
    // selected.
    if (FDragging) {
        FDragging = false;
        Screen->SetCursor(FCursor);
    }
    SelectAll();
    // A fourth press begins a new series.
    FClickCount = 0;
}

void TStyBaseEdit::WndProc(TMessage& message)
{
    TStyCustomBevelPanel::WndProc(message);
    // Counted after the normal handling, so SelectAll comes last and isn't undone by the cursor
    // placement of the same press.
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && Enabled()) CountClick(message);
}

void TStyBaseEdit::DoMouseEnter()
{
    TStyCustomBevelPanel::DoMouseEnter();
    if (ComponentState().Contains(csDesigning)) return;
    if (FGetFocusOnMouseAbove && Enabled()) {
        // No repaint is requested here, since FocusGained does that for a flat themed editor.
        if (!Focused() && CanFocus()) SetFocus();
    } else if (IsThemed() && FFlat) {
        // ThemedEditState depends on whether the mouse is above, so a flat themed editor has to be
        // drawn again on entering and on leaving.
        NotifyChange(euTextAppearance);
    }
}

void TStyBaseEdit::DoMouseExit()
{
    TStyCustomBevelPanel::DoMouseExit();
    if (IsThemed() && FFlat) NotifyChange(euTextAppearance);
}

void TStyBaseEdit::DestroyWnd()
{
    // Stopped before the window goes, so no tick arrives while it is being destroyed.
    StopScrollTimer();
    TStyCustomBevelPanel::DestroyWnd();
}

// ---------------------------------------------------------------- focus, font, size

void TStyBaseEdit::WMSetFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    FocusGained();
}

void TStyBaseEdit::FocusGained()
{
    BeginUpdate();
    // Buffer, rectangles and caret are prepared before the caret is enabled, because showing it
    // relies on the current layout.
    MakeBuffer();
    UpdateRects();
    RebuildCaret();
    FCaret->Enable();
    if (NeedsRepaintOnEnter()) NotifyChange(euTextAppearance);
    if (FFlat) {
        DrawNormalBorder();
        if (IsThemed()) NotifyChange(euTextAppearance);
    }
    if (!KeepsFocusSelection()) {
        // Shows a selection that WMKillFocus had hidden. AutoSelect applies to focus gained by
        // keyboard or code, not by a left click.
        FNoSelection = false;
        NotifyChange(euTextAppearance);
        if (FAutoSelect && !FFocusFromMouse) SelectAll();
    }
    NotifyChange(euCursorAppearance);
    EndUpdate();
}

void TStyBaseEdit::WMKillFocus(TMessage& message)
{
    BeginUpdate();
    // The selection is hidden, not cleared: its start and length stay and it shows again when the
    // focus returns.
    if (FHideSelection && FSelLength > 0 && !KeepsFocusSelection()) {
        FNoSelection = true;
        NotifyChange(euTextAppearance);
    }
    InheritedMessage(StaticClass(), message);
    FocusLost();
    EndUpdate();
}

void TStyBaseEdit::FocusLost()
{
    if (NeedsRepaintOnExit()) NotifyChange(euTextAppearance);
    FCaret->Disable();
    // Released with the focus, so by default an unfocused editor holds no bitmap and paints
    // directly. FocusGained makes a new one.
    if (FSaveRes) FBuffer.reset();
}

void TStyBaseEdit::CMFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    NotifyChange(euTextLayout);
    // Without a window there is no caret to rebuild yet; FocusGained does it later. The rebuilt
    // caret is enabled again if the editor has the focus.
    if (HandleAllocated()) {
        RebuildCaret();
        if (Focused()) FCaret->Enable();
    }
}

void TStyBaseEdit::CMEnabledChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FEditLabel) FEditLabel->SetEnabled(Enabled());
    NotifyChange(euTextAppearance);
}

void TStyBaseEdit::WMSize(TMessage& message)
{
    BeginUpdate();
    InheritedMessage(StaticClass(), message);
    // A focused editor fits its buffer to the new size at once. If one was kept without the focus,
    // PaintContents resizes it on the next paint.
    if (Focused()) MakeBuffer();
    UpdateRects();
    NotifyChanges({euScrbarShowing, euCursorAppearance, euTextAppearance});
    EndUpdate();
}

void TStyBaseEdit::Loaded()
{
    BeginUpdate();
    TStyCustomBevelPanel::Loaded();
    // Computed after the inherited call, when the stored properties that shape the rectangles,
    // such as the bevel and the options, have been read.
    UpdateRects();
    PlaceEditLabel();
    NotifyChange(euTextLayout);
    EndUpdate();
}
