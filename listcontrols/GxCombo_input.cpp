// The combo box and its input: the edit child's keys (Enter as Tab, Tab out of the open list), the
// mouse over the button zone, the wheel, focus colours and the width of the dropped list.
#include "listcontrols/GxCombo.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/Forms.h"
#include "platform/services/SysInfo.h"

// Turns window messages and keyboard, mouse and focus events into the box's state and look.
// Messages registered in the class's table reach the CM, CN and WM handlers, while those of the
// edit child pass through EditSubclassProc before and after the edit's own procedure. The handlers
// keep FMouseInControl, FHasFocus and FButtonHover, which the painting code reads, so a flag is
// set before the redraw that depends on it. Keys that must close the list or move the focus are
// posted rather than sent, and so take effect after the current message is done.
TClass TGxCustomCombo::StaticClass()
{
    // A handler runs for its message only when it is registered here; it hands the message on to
    // the ancestors itself, through InheritedMessage with this class.
    static const TMetaClass meta("TGxCustomCombo", TCustomComboBox::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CN_COMMAND, &TGxCustomCombo::CNCommand);
        m.OnMessage(WM_NCPAINT, &TGxCustomCombo::WMNCPaint);
        m.OnMessage(WM_SETFOCUS, &TGxCustomCombo::WMSetFocus);
        m.OnMessage(WM_MOUSEWHEEL, &TGxCustomCombo::WMMouseWheel);
        m.OnMessage(CM_MOUSEENTER, &TGxCustomCombo::CMMouseEnter);
        m.OnMessage(CM_MOUSELEAVE, &TGxCustomCombo::CMMouseLeave);
        m.OnMessage(CM_ENABLEDCHANGED, &TGxCustomCombo::CMEnabledChanged);
        m.OnMessage(CM_VISIBLECHANGED, &TGxCustomCombo::CMVisibleChanged);
        m.OnMessage(CM_FONTCHANGED, &TGxCustomCombo::CMFontChanged);
        m.OnMessage(CM_PARENTFONTCHANGED, &TGxCustomCombo::CMParentFontChanged);
    });
    return &meta;
}

namespace {
bool IsDesigning(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }
constexpr std::intptr_t KeyRepeatBit = 1 << 30;   // lParam of a key message: the key was down before
}  // namespace

Integer TGxCustomCombo::ScaledButtonWidth() const
{
    // Rounds to the nearest whole pixel, halves to the even one: a width of 19 gives 24 at scale
    // 1.25 (23.75) and 28 at scale 1.5 (28.5).
    return static_cast<Integer>(std::nearbyint(FButtonWidth * FDPIScale));
}

// ---------------------------------------------------------------- the edit child
void TGxCustomCombo::EditSubclassProc(TMessage& message)
{
    // Taken before the edit handles the message, so the tests below see the text as it was on
    // arrival.
    const bool emptyShown = Text().IsEmpty() && !FEmptyText.IsEmpty();
    const Word key = static_cast<Word>(message.WParam);
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        OnMouseDown(this, mbLeft, KeysToShiftState(static_cast<Cardinal>(message.WParam)), LoSmall(message.LParam),
                    HiSmall(message.LParam));
        // With the placeholder kept during focus, the click only focuses and repaints the edit;
        // returning here keeps it from the edit's own procedure.
        if (emptyShown && FEmptyTextFocused) {
            if (TCustomEdit* edit = EditHandle()) {
                edit->SetFocus();
                edit->Invalidate();
            }
            message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONUP:
        OnMouseUp(this, mbLeft, KeysToShiftState(static_cast<Cardinal>(message.WParam)), LoSmall(message.LParam),
                  HiSmall(message.LParam));
        break;
    case WM_KEYDOWN:
        if (key == VK_RETURN && FReturnIsTab) {
            // Closing the list is posted ahead of the Tab, so the list is shut by the time the
            // focus moves.
            PostMessage(this, CB_SHOWDROPDOWN, 0, 0);
            PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
            message.Result = 1;
            return;
        }
        break;
    case WM_CHAR:
        // The key-down was already swallowed, but its character still arrives as a message of its
        // own and must not reach the edit either.
        if ((key == VK_RETURN && FReturnIsTab) || (key == VK_TAB && DroppedDown())) {
            message.Result = 1;
            return;
        }
        break;
    default: break;
    }

    // Tab with the list open: the key-down goes nowhere; its release closes the list, keeps the
    // choice and moves the focus on.
    if (message.Msg == WM_KEYDOWN) {
        FGotReturn = key == VK_RETURN;
        if (key == VK_TAB && DroppedDown()) {
            message.Result = 1;
            return;
        }
    }
    // The edit works first: the placeholder below has to go over what the edit has just painted,
    // or it would be wiped out again.
    FWinProc(message);
    if (message.Msg == WM_KEYUP && key == VK_TAB && (message.LParam & KeyRepeatBit) && DroppedDown() &&
        Style() != csSimple) {
        // The choice is read while the list is still open, then close, reselect and Tab are posted
        // in that order. Only csDropDownList gets the reselect.
        const Integer index = ItemIndex();
        PostMessage(this, CB_SHOWDROPDOWN, 0, 0);
        if (Style() == csDropDownList) PostMessage(this, CB_SETCURSEL, index, 0);
        PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
        message.Result = 1;
    } else if (message.Msg == WM_KEYUP && FReturnIsTab && FGotReturn) {
        FGotReturn = false;
        if (key == VK_RETURN) {
            PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
            message.Result = 1;
        }
    } else if (message.Msg == WM_PAINT && emptyShown && (FEmptyTextFocused || GetFocus() != EditHandle())) {
        PaintEmptyText();
    }
}

// ---------------------------------------------------------------- the combo window
void TGxCustomCombo::CNCommand(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    const Word code = HiWord(message.WParam);
    // Opening and closing the list are the two moments when the button's look, which depends on
    // DroppedDown, has to change; other notifications need no repaint.
    if (code != CBN_DROPDOWN && code != CBN_CLOSEUP) return;
    const TRect client = ClientRect();
    const TRect button{client.Right - ScaledButtonWidth(), client.Top, client.Right, client.Bottom};
    InvalidateRect(button, false);
    if (code == CBN_CLOSEUP) OnDropUp(this);
}

void TGxCustomCombo::DropDown()
{
    TCustomComboBox::DropDown();
    if (!FAutoDropWidth) return;
    // Room for the scroll bar is added only when the list holds more items than it shows at once.
    // With a widest text of 150 pixels and a bar of 17, the width becomes 150 + 8 + 17 = 175.
    const Integer extra = DropDownCount() < Items().Count() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(Font());
    Integer w = 0;
    for (Integer i = 0; i < Items().Count(); ++i)
        w = std::max(w, measure.Canvas().TextWidth(Items()[i]) + 8 + extra);
    // The list is only ever widened here: a box already at least as wide as the widest item sends
    // nothing, and an empty list leaves w at 0.
    if (Width() < w) Perform(CB_SETDROPPEDWIDTH, w);
}

void TGxCustomCombo::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomComboBox::MouseMove(Shift, X, Y);
    // For a box 200 wide with a scaled button of 24, X from 177 to 199 counts as over the button.
    const bool hover = X > Width() - ScaledButtonWidth() && X < Width();
    // Repaints only when the pointer crosses the zone's edge, not on every move within it.
    if (hover != FButtonHover) {
        FButtonHover = hover;
        Invalidate();
    }
}

void TGxCustomCombo::CMMouseEnter(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FMouseInControl || !Enabled()) return;
    FMouseInControl = true;
    DrawBorders();
    if (FAutoFocus && !IsDesigning(this)) {
        TCustomForm* form = GetParentForm(this);
        // Focus follows the mouse only inside the active form, so passing over a form in the
        // background does not pull the focus there.
        if ((!form || Screen->ActiveForm() == form) && CanFocus()) SetFocus();
    }
    if (FIsWinXP) Invalidate();
}

void TGxCustomCombo::CMMouseLeave(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!FMouseInControl || !Enabled()) return;
    FMouseInControl = false;
    DrawBorders();
    // No further mouse move reports that the pointer has left the button, so the hover state has
    // to be dropped here.
    FButtonHover = false;
    if (FIsWinXP) Invalidate();
}

void TGxCustomCombo::WMMouseWheel(TMessage& message)
{
    if (FEnableWheel) InheritedMessage(StaticClass(), message);
    else message.Result = 1;
}

// ---------------------------------------------------------------- focus and colours
void TGxCustomCombo::DoEnter()
{
    if (!IsDesigning(this)) {
        FHasFocus = true;
        DrawBorders();
        // FNormalColor is left alone here, since DoExit takes the colour to return to from it.
        if (FFocusColor != clNone) TControl::SetColor(FFocusColor);
        if (FFocusLabel && FLabel) {
            SetLabelBold(true);
            UpdateLabelPos();
        }
    }
    TCustomComboBox::DoEnter();
}

void TGxCustomCombo::WMSetFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FFocusBorderColor != clNone) Invalidate();
    if (FFocusColor != clNone) TControl::SetColor(FFocusColor);
    // The comparison protects the saved colour. With a black font and a red focus colour, a second
    // WM_SETFOCUS finds the font red already and skips, so FFontColor stays black instead of
    // becoming red.
    if (FFocusFontColor != clNone && FFocusFontColor != Font().Color()) {
        FFontColor = Font().Color();
        Font().SetColor(FFocusFontColor);
        UpdateLabel();
    }
    if (FFocusLabel && FLabel) {
        SetLabelBold(true);
        UpdateLabelPos();
    }
}

void TGxCustomCombo::DoExit()
{
    if (!IsDesigning(this)) {
        FHasFocus = false;
        DrawBorders();
        if (FFocusColor != clNone && FNormalColor != clNone) TControl::SetColor(FNormalColor);
        if (FFocusLabel && FLabel) {
            SetLabelBold(false);
            UpdateLabelPos();
        }
    }
    TCustomComboBox::DoExit();
    // Applied again after the inherited DoExit, so the normal colour wins over one set during that
    // call; unlike the block above, this part also runs at design time.
    if (FFocusColor != clNone && FNormalColor != clNone) TControl::SetColor(FNormalColor);
    if (FFocusFontColor != clNone) {
        Font().SetColor(FFontColor);
        UpdateLabel();
    }
    if (FFocusLabel && FLabel) {
        SetLabelBold(false);
        UpdateLabelPos();
    }
    Invalidate();
}
