/*
 * Converts shift states and dialog codes to and from message bits, settles the look of hints,
 * routes control messages to handler methods and paints a two-pixel highlight frame.
 * DispatchExNotification unpacks a message, calls the matching method of its target and reports
 * whether it knew the message. For the frame, HandleDotNetHighlight picks the messages that need
 * painting, PaintDotNetHighlight gets the window's device context and DrawDotNetFrame draws.
 * Nothing is remembered between calls, so the caller keeps the mouse state and passes it in.
 */
#include "editcontrols/EcExControls.h"

IMPLEMENT_CLASS(TEcExCustomControl, TCustomControl, NewComponent<TEcExCustomControl>)
IMPLEMENT_CLASS(TEcExGraphicControl, TGraphicControl, NewComponent<TEcExGraphicControl>)

// ---------------------------------------------------------------- shared routines
Integer ShiftToKeyData(TShiftState Shift)
{
    // Each key has its own bit, so Alt with Shift gives 0x28000000. Other members of the set, such
    // as mouse buttons, are ignored.
    Integer data = 0;
    if (Shift.Contains(ssAlt)) data |= 0x20000000;
    if (Shift.Contains(ssCtrl)) data |= 0x10000000;
    if (Shift.Contains(ssShift)) data |= 0x08000000;
    return data;
}

namespace {
struct TCodeFlag {
    TDialogCode Code;
    Cardinal Flag;
};
// Both conversions below read this table, so a new row serves both directions. A flag without a
// row is dropped.
const TCodeFlag CodeFlags[] = {{dcWantAllKeys, DLGC_WANTALLKEYS}, {dcWantArrows, DLGC_WANTARROWS},
                               {dcWantChars, DLGC_WANTCHARS},     {dcButton, DLGC_BUTTON},
                               {dcHasSetSel, DLGC_HASSETSEL},     {dcWantTab, DLGC_WANTTAB}};
}  // namespace

TDialogCodes DlgcToDialogCodes(Cardinal Dlgc)
{
    TDialogCodes codes;
    for (const TCodeFlag& c : CodeFlags)
        if (Dlgc & c.Flag) codes.Include(c.Code);
    return codes;
}

Cardinal DialogCodesToDlgc(TDialogCodes Codes)
{
    Cardinal dlgc = 0;
    for (const TCodeFlag& c : CodeFlags)
        if (Codes.Contains(c.Code)) dlgc |= c.Flag;
    return dlgc;
}

void ResolveHintColor(THintInfo& HintInfo, TControl* Control, TColor HintColor)
{
    // clNone takes the application's colour, clDefault the parent's, and another value is used as
    // it is.
    if (HintColor == clNone) {
        HintInfo.HintColor = Application->HintColor();
    } else if (HintColor == clDefault) {
        if (TWinControl* parent = Control->Parent()) {
            // The parent answers on a copy, because its handler may change other parts of the hint
            // too; only the colour is taken over. Without a parent the colour already in HintInfo
            // stays.
            THintInfo copy = HintInfo;
            parent->Perform(CM_HINTSHOW, 0, reinterpret_cast<std::intptr_t>(&copy));
            HintInfo.HintColor = copy.HintColor;
        }
    } else {
        HintInfo.HintColor = HintColor;
    }
}

void ApplyOwnHintLook(THintInfo& HintInfo, TControl* Control, TColor HintColor, THintWindowClass WindowClass)
{
    ResolveHintColor(HintInfo, Control, HintColor);
    // A null class keeps the window class already chosen.
    if (WindowClass) HintInfo.HintWindowClass = WindowClass;
}

bool DispatchExNotification(TEcExNotifications& target, TMessage& m)
{
    // Read on demand, because LParam is a control only in the focus and mouse messages; elsewhere
    // it holds key data, a position or a hint record.
    auto control = [&] { return reinterpret_cast<TControl*>(m.LParam); };
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        m.Result = target.WantKey(static_cast<Word>(m.WParam), KeyDataToShiftState(static_cast<Integer>(m.LParam)));
        return true;
    case CM_HITTEST: m.Result = target.HitTest(LoSmall(m.LParam), HiSmall(m.LParam)); return true;
    case CM_TEXTCHANGED: target.TextChanged(); return true;
    case CM_FOCUSCHANGED: target.FocusChanged(control()); return true;
    case CM_VISIBLECHANGED: target.VisibleChanged(); return true;
    case CM_ENABLEDCHANGED: target.EnabledChanged(); return true;
    case CM_COLORCHANGED: target.ColorChanged(); return true;
    case CM_FONTCHANGED: target.FontChanged(); return true;
    case CM_PARENTFONTCHANGED: target.ParentFontChanged(); return true;
    case CM_PARENTCOLORCHANGED: target.ParentColorChanged(); return true;
    case CM_PARENTSHOWHINTCHANGED: target.ParentShowHintChanged(); return true;
    // The target gets the sender's own record, so what it changes there reaches the sender.
    case CM_HINTSHOW: m.Result = target.HintShow(*reinterpret_cast<THintInfo*>(m.LParam)); return true;
    case CM_MOUSEENTER: target.MouseEnter(control()); return true;
    case CM_MOUSELEAVE: target.MouseLeave(control()); return true;
    case CM_ISTHEMINGEXEMPT: m.Result = 0; return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- the "DotNet" frame
void DrawDotNetFrame(HDC DC, const TRect& Rect, TColor Color, bool Highlighted)
{
    constexpr TColor HighlightBlue = static_cast<TColor>(0x00733800), Grey = static_cast<TColor>(0x00808080);
    // The device context belongs to the caller, so its brush colour is put back at the end.
    const TColor brush = DC->Brush().Color();
    DC->Brush().SetColor(ColorToRGB(Highlighted ? HighlightBlue : Grey));
    DC->FrameRect(Rect);
    DC->Brush().SetColor(ColorToRGB(Highlighted ? HighlightBlue : Color));
    // The inner ring lies one pixel further in: for a 100 x 20 control it is (1, 1, 99, 19).
    // Highlighted, both rings are blue and look like one thicker border.
    DC->FrameRect(TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1});
    DC->Brush().SetColor(brush);
}

void PaintDotNetHighlight(TWinControl* Control, TColor Color, bool MouseOver)
{
    // The window's device context covers the borders as well, so the frame starts at (0, 0) of the
    // whole control. It must be released after painting.
    HDC dc = GetWindowDC(Control);
    if (!dc) return;
    DrawDotNetFrame(dc, TRect{0, 0, Control->Width(), Control->Height()}, Color, Control->Focused() || MouseOver);
    ReleaseDC(Control, dc);
}

void HandleDotNetHighlight(TWinControl* Control, const TMessage& Message, bool MouseOver, TColor Color)
{
    // No highlight is painted while the control is being designed.
    if (Control->ComponentState().Contains(csDesigning)) return;
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_NCPAINT:
    case CM_MOUSEENTER:
        // MouseOver must already hold the new state on CM_MOUSEENTER and CM_MOUSELEAVE, as it
        // decides the colour together with the focus.
        PaintDotNetHighlight(Control, Color, MouseOver);
        break;
    case CM_MOUSELEAVE: {
        PaintDotNetHighlight(Control, Color, MouseOver);
        // The ring between (0, 0, W - 1, H - 1) and (2, 2, W - 3, H - 3), as four strips.
        const Integer w = Control->Width(), h = Control->Height();
        // Strips leave the inside of the control out of the repaint, and false keeps the
        // background from being erased first.
        for (const TRect& strip : {TRect{0, 0, w - 1, 2}, TRect{0, h - 3, w - 1, h - 1}, TRect{0, 2, 2, h - 3},
                                   TRect{w - 3, 2, w - 1, h - 3}})
            InvalidateRect(Control, &strip, false);
        break;
    }
    default: break;
    }
}
