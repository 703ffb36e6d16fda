/*
 * Paints a combo box through the theme services or in the classic look, and keeps a companion
 * label beside it. EffectiveThemeMode decides the look, and Paint, the theme setters and the list
 * hook all follow it. Mouse handlers and WndProc record hover, press and colour in fields and
 * invalidate, and Paint then turns those fields into frame and button states. FBgrColor holds the
 * box's own colour, so that it can return when theming ends. The drop-down list is subclassed once
 * its window exists and must be released before the box goes. Label changes run through
 * PlaceEditLabel, which waits until loading is over.
 */
#include "styledcontrols/StyThemedComboBox.h"

#include "platform/classes/FormReader.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/RtlMath.h"
#include "platform/services/SysInfo.h"
#include "styledcontrols/StyCustomControl.h"

IMPLEMENT_CLASS(TStyThemedComboBox, TCustomComboBox, NewComponent<TStyThemedComboBox>)

TStyThemedComboBox::TStyThemedComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
    FBtnWidth = MeasureButtonWidth();
}

Integer TStyThemedComboBox::MeasureButtonWidth() const
{
    const Integer themed = StyThemeServices().GetThemeSysSize(EffectiveThemeMode(), teComboBox, SM_CXVSCROLL);
    return themed > 0 ? themed : GetSystemMetrics(SM_CXHTHUMB);
}

// The list's WindowProc points into this object while hooked, so it is handed back before the
// object's members are gone.
TStyThemedComboBox::~TStyThemedComboBox() { UnhookListWindow(); }

TStyThemeMode TStyThemedComboBox::EffectiveThemeMode() const
{
    return ResolveThemeMode(const_cast<TStyThemedComboBox*>(this), FParentThemeMode, FThemeGlobalMode, FThemeMode);
}

// The own mode may change without changing the look, because IsThemed asks for the resolved mode,
// in which the parent's or the global one can prevail. FThemeMode is therefore stored before the
// test.
void TStyThemedComboBox::SetThemeMode(TStyThemeMode Value)
{
    if (Value == FThemeMode) return;
    FThemeMode = Value;
    if (IsThemed()) {
        HookListWindow();
        FBgrColor = Color();
    } else {
        // clNone means that no colour was recorded yet, and the current one is then left alone.
        if (FBgrColor != clNone) SetColor(FBgrColor);
        UnhookListWindow();
    }
    ThemeChanged();
}

void TStyThemedComboBox::SetParentThemeMode(bool Value)
{
    if (Value == FParentThemeMode) return;
    FParentThemeMode = Value;
    ThemeChanged();
}

void TStyThemedComboBox::SetThemeGlobalMode(bool Value)
{
    if (Value == FThemeGlobalMode) return;
    FThemeGlobalMode = Value;
    ThemeChanged();
}

// Compares with CtlXP, not with the mode itself: writing false while the mode is ttmNative changes
// nothing, since CtlXP is already false there.
void TStyThemedComboBox::SetCtlXP(bool Value)
{
    if (Value != CtlXP()) SetThemeMode(Value ? ttmPlatform : ttmNone);
}

// Brings the measured and recorded state in line with the mode now in effect. While loading or
// reading it does nothing, as the properties it depends on may still be incomplete.
void TStyThemedComboBox::ThemeChanged()
{
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    FBtnWidth = MeasureButtonWidth();
    // Arms one more background fill, which ListWndProc performs at the list's next painting.
    FFillListBoxBgr = true;
    if (IsThemed()) FBgrColor = Color();
    else if (FBgrColor != clNone) SetColor(FBgrColor);
    Invalidate();
}

void TStyThemedComboBox::HookListWindow()
{
    TWinControl* list = ListWindow();
    // A second hook would save ListWndProc itself as FListProc, and every message would then call
    // itself without end. This test also lets each drop-down call the method freely.
    if (FListHandle || !list) return;
    FListHandle = list;
    FListProc = list->WindowProc;
    list->WindowProc = TWndMethod(this, &TStyThemedComboBox::ListWndProc);
    if (FFillListBoxBgr) list->Invalidate();   // it may have painted on showing, before the hook
}

void TStyThemedComboBox::UnhookListWindow()
{
    if (!FListHandle) return;   // the list lives as long as the box
    FListHandle->WindowProc = FListProc;
    // Null marks the list as not hooked, so a later HookListWindow can take it again.
    FListHandle = nullptr;
}

void TStyThemedComboBox::ListWndProc(TMessage& Message)
{
    // the painting's canvas, on the list's client area
    auto* canvas = Message.Msg == WM_PAINT ? reinterpret_cast<TCanvas*>(Message.WParam) : nullptr;
    // The fill comes before the list's own procedure, so the items are painted over it. Clearing
    // the flag limits it to one painting until ThemeChanged sets it again.
    if (canvas && FFillListBoxBgr) {
        canvas->FillRectColor(FListHandle->ClientRect(), Color());
        FFillListBoxBgr = false;
    }
    FListProc(Message);
}

// Scales the width already held instead of measuring again: a width of 16 with M = 144 and D = 96
// becomes 24.
void TStyThemedComboBox::ChangeScale(Integer M, Integer D)
{
    TCustomComboBox::ChangeScale(M, D);
    FBtnWidth = MulDiv(FBtnWidth, M, D);
}

void TStyThemedComboBox::MouseEntered()
{
    FMouseAbove = true;
    Invalidate();
}

void TStyThemedComboBox::MouseLeft()
{
    // Once the mouse is outside, MouseMove can't be relied on to clear the button flag, so all
    // three go together.
    FMouseAbove = FMouseAboveBtn = FPressed = false;
    Invalidate();
}

// With a client area 120 wide and a button of 17, the button spans 103 to 120, or 0 to 17 when
// reading right to left.
TRect TStyThemedComboBox::DropButtonRect() const
{
    const TRect c = ClientRect();
    if (UseRightToLeftReading()) return {c.Left, c.Top, c.Left + FBtnWidth, c.Bottom};
    return {c.Right - FBtnWidth, c.Top, c.Right, c.Bottom};
}

void TStyThemedComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && PtInRect(DropButtonRect(), {X, Y})) {
        FPressed = true;
        Invalidate();
    }
    TCustomComboBox::MouseDown(Button, Shift, X, Y);
}

void TStyThemedComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomComboBox::MouseMove(Shift, X, Y);
    const bool above = PtInRect(DropButtonRect(), {X, Y});
    // Repaints when the mouse crosses the button's edge, not on every move.
    if (above == FMouseAboveBtn) return;
    FMouseAboveBtn = above;
    Invalidate();
}

void TStyThemedComboBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    FPressed = false;
    Invalidate();
    TCustomComboBox::MouseUp(Button, Shift, X, Y);
}

// Without a usable theme the drop-down button is the classic one, pushed while the mouse holds it
// or the list is down, greyed when disabled.
void TStyThemedComboBox::Paint()
{
    if (IsThemed()) {
        PaintThemedFrame();
        // The text part inside the themed frame, beside the button.
        TRect edit = ClientRect();
        if (UseRightToLeftReading()) edit.Left += FBtnWidth;
        else edit.Right -= FBtnWidth;
        // Keeps the inherited painting off the frame's border. For a client area of 120 by 24 and
        // a button of 17 at the right, the clip runs from 3 to 100 across and 3 to 21 down.
        InflateRect(edit, -3, -3);
        Canvas().IntersectClipRect(edit.Left, edit.Top, edit.Right, edit.Bottom);
        TCustomComboBox::Paint();
        // Drops the clip again, so that later drawing on this canvas isn't confined to the text
        // part.
        Canvas().SelectClipRgn(nullptr);
        return;
    }
    TCustomComboBox::Paint();
    TRect button = DropButtonRect();
    DrawFrameControl(Canvas().Handle(), &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (FPressed || DroppedDown() ? UINT(DFCS_PUSHED) : 0u) |
                         (Enabled() ? 0u : UINT(DFCS_INACTIVE)));
}

// The frame in the state of the box (disabled, under the mouse, normal); the button hot under
// the mouse and pressed while held or dropped down.  A native theme gives the box its fill colour.
void TStyThemedComboBox::PaintThemedFrame()
{
    // SetColor below raises CM_COLORCHANGED, and WndProc would record the theme's fill as the
    // box's own colour if this flag were not set.
    FPainting = true;
    const TStyThemeMode mode = EffectiveThemeMode();
    TThemedElementDetails frame{teComboBox, 0, 1};
    Integer button = 0;   // normal, hot, pressed, disabled
    if (!Enabled()) {
        frame.State = 4;
        button = 3;
    } else if (FMouseAbove) {
        frame.State = 2;
        button = 1;
    }
    if (mode == ttmNative) {
        const auto fill = static_cast<TColor>(StyThemeServices().GetThemeColor(mode, frame, 3802));
        SetColor(fill == clNone ? clWindow : fill);
    }
    // Later assignments win: a held button or an open list overrides hot, which overrides what the
    // frame's state chose.
    if (FMouseAboveBtn) button = 1;
    if (FPressed || DroppedDown()) button = 2;
    const TRect client = ClientRect();
    StyThemeServices().DrawElement(mode, Canvas().Handle(), frame, client);
    if (Style() != csSimple) {
        TRect r = client;
        // Outside ttmPlatform the button sits one pixel inside the frame; in ttmPlatform it
        // reaches the client edge and has separate left and right elements.
        if (mode != ttmPlatform) InflateRect(r, -1, -1);
        const bool rtl = UseRightToLeftReading();
        if (rtl) r.Right = r.Left + FBtnWidth;
        else r.Left = r.Right - FBtnWidth;
        const TThemedComboBox first = mode != ttmPlatform ? tcDropDownButtonNormal
                                      : rtl              ? tcDropDownButtonLeftNormal
                                                         : tcDropDownButtonRightNormal;
        // Adds the button state as an offset, so the four enumerators from each first one must
        // stay consecutive in the order normal, hot, pressed, disabled. An open list gives 2, the
        // pressed one.
        const TThemedElementDetails details = StyleServices().GetElementDetails(static_cast<TThemedComboBox>(first + button));
        StyThemeServices().DrawElement(mode, Canvas().Handle(), details, r);
    }
    FPainting = false;
}

// Cases that return have already called the inherited handler or replace it; those that break
// reach it at the end.
void TStyThemedComboBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_COLORCHANGED:
        TCustomComboBox::WndProc(Message);
        if (!FPainting && !ComponentState().Contains(csLoading)) FBgrColor = Color();
        return;
    case WM_THEMECHANGED:
        if (ComponentState().Contains(csDesigning)) break;
        ThemeChanged();
        Message.Result = 1;
        return;
    case CM_MOUSEENTER:
        // Takes the message when it names no control or this one, so a notice about another
        // control doesn't change the hover state.
        if (Message.LParam == 0 || Message.LParam == reinterpret_cast<std::intptr_t>(this)) MouseEntered();
        break;
    case CM_MOUSELEAVE:
        TCustomComboBox::WndProc(Message);
        if (Message.LParam == 0 || Message.LParam == reinterpret_cast<std::intptr_t>(this)) MouseLeft();
        return;
    case UM_PLACEBOUNDLABEL:
        PlaceEditLabel();
        return;
    case CB_SHOWDROPDOWN:   // the list window exists from the first drop-down on
        // The inherited call goes first because it may create the list window that HookListWindow
        // needs.
        TCustomComboBox::WndProc(Message);
        if (IsThemed()) HookListWindow();
        return;
    case CM_VISIBLECHANGED: case CM_ENABLEDCHANGED:
        TCustomComboBox::WndProc(Message);
        // The label is a sibling under the same parent, not a child, so it doesn't hide or grey
        // along with the box by itself.
        if (FEditLabel) {
            FEditLabel->SetVisible(Visible());
            FEditLabel->SetEnabled(Enabled());
        }
        return;
    case CM_BIDIMODECHANGED:
        TCustomComboBox::WndProc(Message);
        if (FEditLabel) FEditLabel->SetBiDiMode(BiDiMode());
        return;
    }
    TCustomComboBox::WndProc(Message);
}

// ---------------------------------------------------------------- bound label

TStrings& TStyThemedComboBox::Items()
{
    TStrings& own = TCustomComboBox::Items();
    TStrings* custom = GetCustomItems(&own);
    return custom ? *custom : own;
}

// Safe to repeat, as an existing label is kept. FreeNotification and Notification together clear
// the pointer if the label is freed elsewhere. Without a parent yet, SetParent attaches the label
// later.
void TStyThemedComboBox::SetupEditLabel()
{
    if (FEditLabel) return;
    FEditLabel = new TStyBoundLabel(this);
    FEditLabel->FreeNotification(this);
    FEditLabel->SetFocusControl(this);
    if (Parent()) FEditLabel->SetParent(Parent());
    PlaceEditLabel();
}

void TStyThemedComboBox::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    PlaceEditLabel();
}

void TStyThemedComboBox::SetLabelSpacing(Integer Value)
{
    FLabelSpacing = Value;
    PlaceEditLabel();
}

void TStyThemedComboBox::SetLabelSync(bool Value)
{
    FLabelSync = Value;
    PlaceEditLabel();
}

// Above, below, left or right of the combo box, FLabelSpacing away; with LabelSync the label
// takes the combo box's width (above, below) or height (left, right).
void TStyThemedComboBox::PlaceEditLabel()
{
    if (!FEditLabel || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    Integer w = FEditLabel->Width(), h = FEditLabel->Height();
    const bool across = FLabelPosition == lpAbove || FLabelPosition == lpBelow;
    // Assigns to w or h, whichever the condition selects. A box 120 by 24 gives a label above it
    // width 120, and one to its left height 24.
    if (FLabelSync) (across ? w : h) = across ? Width() : Height();
    const Integer s = FLabelSpacing;
    // For a box at (100, 50) sized 120 by 24, a label 40 by 15 and spacing 3, above puts it at
    // (100, 32), below at (100, 77), left at (57, 50) and right at (223, 50).
    switch (FLabelPosition) {
    case lpAbove: FEditLabel->SetBounds(Left(), Top() - h - s, w, h); break;
    case lpBelow: FEditLabel->SetBounds(Left(), Top() + Height() + s, w, h); break;
    case lpLeft: FEditLabel->SetBounds(Left() - w - s, Top(), w, h); break;
    case lpRight: FEditLabel->SetBounds(Left() + Width() + s, Top(), w, h); break;
    }
}

void TStyThemedComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceEditLabel();
}

void TStyThemedComboBox::SetParent(TWinControl* AParent)
{
    TCustomComboBox::SetParent(AParent);
    if (!FEditLabel) return;
    FEditLabel->SetParent(AParent);
    FEditLabel->SetVisible(true);
}

void TStyThemedComboBox::Loaded()
{
    TCustomComboBox::Loaded();
    // Makes up for the placements skipped while the form was being read.
    PlaceEditLabel();
}

// Old forms stored the theme switch as "CtlXP"; the bound label is kept as its
// own description.
void TStyThemedComboBox::DefineProperties(TFiler* Filer)
{
    TCustomComboBox::DefineProperties(Filer);
    // There is no writer, so the old value is read and turned into a theme mode but not stored
    // again.
    Filer->DefineProperty("CtlXP", [this](TReader* Reader) { SetCtlXP(Reader->ReadBoolean()); }, nullptr, false);
    DefineBoundLabel(Filer, FEditLabel, [this] {
        SetupEditLabel();
        return FEditLabel;
    });
}

void TStyThemedComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FEditLabel) FEditLabel = nullptr;
}
