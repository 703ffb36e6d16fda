// The windowed control: its window and handle, the message path to the window procedure, its
// children, and how changes of its state reach the window.
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/Controls_internal.h"

using namespace ControlsKernel;

// ---------------------------------------------------------------- TWinControl

void TWinControl::ChangeScale(Integer M, Integer D)
{
    // the children are scaled as they stand, not aligned again in between
    DisableAlign();
    // Both ways out call EnableAlign, so an exception from a child cannot leave alignment switched
    // off for good.
    try {
        inherited::ChangeScale(M, D);
        // The loop walks the live list, so nothing that ChangeScale sets off may add or remove a
        // child here.
        for (TControl* child : FControls) child->ChangeScale(M, D);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}
// The class record is a local static, so it is built on the first call and shared after that. Its
// parent is TControl's record, and the table ties message ids to the member functions below.
TClass TWinControl::StaticClass()
{
    static const TMetaClass meta("TWinControl", TControl::StaticClass(), NewComponent<TWinControl>, [](TMetaClass& m) {
        m.OnMessage(WM_PAINT, &TWinControl::WMPaint);
        m.OnMessage(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd);
        m.OnMessage(WM_NCPAINT, &TWinControl::WMNCPaint);
        m.OnMessage(WM_KEYDOWN, &TWinControl::WMKeyDown);
        // The Alt variants of key-down and key-up share the plain handlers, while WM_SYSCHAR has a
        // handler apart from WM_CHAR.
        m.OnMessage(WM_SYSKEYDOWN, &TWinControl::WMKeyDown);
        m.OnMessage(WM_KEYUP, &TWinControl::WMKeyUp);
        m.OnMessage(WM_SYSKEYUP, &TWinControl::WMKeyUp);
        m.OnMessage(WM_CHAR, &TWinControl::WMChar);
        m.OnMessage(WM_SYSCHAR, &TWinControl::WMSysChar);
        m.OnMessage(WM_SETFOCUS, &TWinControl::WMSetFocus);
        m.OnMessage(WM_KILLFOCUS, &TWinControl::WMKillFocus);
        m.OnMessage(WM_MOUSEWHEEL, &TWinControl::WMMouseWheel);
        m.OnMessage(WM_SIZE, &TWinControl::WMSize);
        m.OnMessage(WM_GETDLGCODE, &TWinControl::WMGetDlgCode);
        m.OnMessage(WM_SETCURSOR, &TWinControl::WMSetCursor);
        m.OnMessage(CM_ENTER, &TWinControl::CMEnter);
        m.OnMessage(CM_EXIT, &TWinControl::CMExit);
        m.OnMessage(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged);
        m.OnMessage(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged);
        m.OnMessage(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged);
        m.OnMessage(CM_FONTCHANGED, &TWinControl::CMFontChanged);
        m.OnMessage(CM_COLORCHANGED, &TWinControl::CMColorChanged);
        m.OnMessage(CM_TEXTCHANGED, &TWinControl::CMTextChanged);
        m.OnMessage(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged);
        m.OnMessage(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged);
        m.OnMessage(CM_BIDIMODECHANGED, &TWinControl::CMBiDiModeChanged);
    });
    return &meta;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // The brush starts at the colour the base constructor left in FColor; CMColorChanged keeps the
    // two equal from then on.
    FBrush.SetColor(FColor);
}

// The loop that deletes children ends only if each child's destruction takes it off FControls,
// which is what RemoveControl does. The window goes before the surface that was made for it.
TWinControl::~TWinControl()
{
    Destroying();
    // The form forgets this control (and its children) as its focused one while it is still a
    // windowed control: by the time the base destructor runs it is only a TControl.
    if (FParent)
        if (TWinControl* form = FormWindow(); form && form != this) form->ControlGone(this);
    // Children go first, so that no toolkit widget dies with ours while its control lives.
    while (!FControls.empty()) delete FControls.back();
    ForgetCaretOf(this);
    DestroyHandle();
    DropSurface();
}

// Asking for the handle has a side effect: it makes the window, and those of the parents, if there
// is none yet. The HWND given out is the control itself; the toolkit's own handle stays in
// FHandle.
HWND TWinControl::Handle()
{
    if (!FHandle) CreateHandle();
    return this;
}

void TWinControl::CreateHandle()
{
    if (FHandle) return;
    // A child's window needs its parent's to sit in. The parent's CreateHandle ends with the loop
    // below, which can come back here for this very control, hence the second test of FHandle.
    if (FParent) FParent->HandleNeeded();
    if (FHandle) return;   // the parent made its children's windows, this one among them
    CreateWnd();
    // A copy is walked because making a child's window can run code that changes FControls.
    // Windowless children are skipped, as they have no window to make.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
}

// This runs for the window being made and again from IsOwnerDrawn and the WM_SETCURSOR default, so
// it must only describe the window and change nothing in the control.
void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    Params.Kind = TWindowKind::wkCustom;
}

namespace {
// An owner-drawn push button is a window the program draws, not the toolkit's button.
TWindowKind WindowKindOf(const TCreateParams& params)
{
    // The button type is a number in the low four bits, so the whole field is compared. A plain
    // test for the bits of BS_OWNERDRAW (0xB) would also catch BS_DEFPUSHBUTTON (0x1).
    if (params.Kind == TWindowKind::wkButton && (params.Style & BS_TYPEMASK) == BS_OWNERDRAW)
        return TWindowKind::wkCustom;
    return params.Kind;
}
}  // namespace

void TWinControl::CreateWnd()
{
    FControlState.Include(csCreating);
    TCreateParams params;
    CreateParams(params);
    // IsOwnerDrawn applies the same correction, so the kind of window made and the choice to give
    // it a surface agree.
    params.Kind = WindowKindOf(params);
    FHandle = WindowSystem().CreateWindow(this, params.Kind);
    // A window of its own with WS_EX_TRANSPARENT takes no mouse input (a hint).
    if ((params.ExStyle & WS_EX_TRANSPARENT) && !FParent && PopupWindows()) PopupWindows()->PassMouseInput(FHandle);
    // The state is taken from the style and not from FEnabled, so a change made to WS_DISABLED in
    // CreateParams counts. InitializeWindow passes it on to the window.
    FWindowEnabled = !(params.Style & WS_DISABLED);
    // A surface left from an earlier window is kept; RecreateWnd drops it first to get a new one.
    if (IsOwnerDrawn() && !FSurface) FSurface = std::make_unique<TWindowSurface>(this);
    InitializeWindow();
    FControlState.Exclude(csCreating);
}

// The parameters are asked for afresh, so the answer does not depend on a window existing. The
// const_cast is there because CreateParams is not const.
bool TWinControl::IsOwnerDrawn() const
{
    TCreateParams params;
    const_cast<TWinControl*>(this)->CreateParams(params);
    params.Kind = WindowKindOf(params);
    return params.Kind == TWindowKind::wkCustom || params.Kind == TWindowKind::wkForm ||
           params.Kind == TWindowKind::wkMDIForm || params.Kind == TWindowKind::wkMDIChild ||
           params.Kind == TWindowKind::wkHint || params.Kind == TWindowKind::wkPopupList;
}

void TWinControl::InitializeWindow()
{
    TWindowSystem& ws = WindowSystem();
    if (FParent && FParent->HandleAllocated()) ws.SetParent(FHandle, FParent->WindowHandle());
    // the font before the text: a memo lays its text out in its font at once
    ws.SetFont(FHandle, FFont);
    ws.SetText(FHandle, FText);
    ws.SetColor(FHandle, FColor);
    ws.SetEnabled(FHandle, FWindowEnabled);
    ws.SetCursor(FHandle, CursorHandle(FCursor));
    ws.SetBounds(FHandle, BoundsRect());
    if (FWindowRegion) ApplyWindowShape();
    if (FSurface) RemakeSurface();   // at the ratio of the screen its place is on
    UpdateScrollBars();
    // Showing comes last, so the window appears with its font, text, colour and place already set.
    // A child whose parent has no window yet stays hidden.
    ws.SetVisible(FHandle, FVisible && (!FParent || FParent->HandleAllocated()));
}

void TWinControl::DestroyWnd()
{
    if (!FHandle) return;
    // The text is fetched while FHandle is still set and kept in FText, from which
    // InitializeWindow fills the next window.
    FText = GetText();
    TWindowHandle* h = FHandle;
    // The field is cleared before the toolkit call, so code that runs during the destruction finds
    // no window and a nested call returns at the first test.
    FHandle = nullptr;
    WindowSystem().DestroyWindow(h);
}

void TWinControl::DestroyHandle()
{
    if (!FHandle) return;
    FControlState.Include(csDestroyingHandle);
    // Children's windows go first, so each saves its text and clears its handle before the
    // parent's window is destroyed. A child without a window returns at once.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd()
{
    // Without a window there is nothing to remake: CreateParams will read the current state when
    // the first one is made.
    if (!FHandle) return;
    FControlState.Include(csRecreating);
    DestroyHandle();
    // Surface and canvas belong to the old window. CreateWnd makes a surface only where FSurface
    // is empty, so it has to be dropped before CreateHandle, which also remakes the children's
    // windows.
    DropSurface();
    FWindowCanvas.reset();
    CreateHandle();
    FControlState.Exclude(csRecreating);
}

void TWinControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value) return;
    if (Value) FControlStyle.Include(csParentBackground);
    else FControlStyle.Exclude(csParentBackground);
    Invalidate();
}

void TWinControl::SetCtl3D(bool Value)
{
    // Setting the value directly ends following the parent, even when the value stays the same, so
    // this comes before the comparison.
    FParentCtl3D = false;
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED);
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value)
{
    if (FParentCtl3D == Value) return;
    FParentCtl3D = Value;
    // While the control is being read from a stream the flag is just stored, and the parent's
    // value is not fetched.
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&)
{
    if (!FParentCtl3D || !FParent) return;
    SetCtl3D(FParent->Ctl3D());
    // SetCtl3D has just cleared the flag, so it is set again. With the parent at false and this
    // control at true, the call stores false, tells the children, and this line keeps the control
    // following.
    FParentCtl3D = true;
}

void TWinControl::DefaultHandler(TMessage& message)
{
    // The latest entry is looked at first, so a nested message finds its own default before that
    // of an outer one with the same id. Done is set before Run, so an entry runs at most once,
    // even if Run leads back here.
    for (auto it = FNativeDefaults.rbegin(); it != FNativeDefaults.rend(); ++it) {
        TNativeDefault* d = *it;
        if (d->Msg == message.Msg && !d->Done) {
            d->Done = true;
            d->Run(message);
            return;
        }
    }
    switch (message.Msg) {
    case WM_GETTEXT:
        message.Result = 0;
        break;
    case WM_SETTEXT:
        // LParam must point to char16_t text. Only the window receives it here; FText is left as
        // it is.
        if (FHandle) WindowSystem().SetText(FHandle, String(reinterpret_cast<const char16_t*>(message.LParam)));
        message.Result = 1;
        break;
    case WM_NCHITTEST: {
        // the client area, the frame around it, or nothing of this window
        const TPoint p = ScreenToClient(Point(LoSmall(message.LParam), HiSmall(message.LParam)));
        // Client coordinates start inside the frame. With b = 2 and a control of 100 by 50, the
        // outer rectangle runs from (-2, -2) to (98, 48), so (-1, 10) is on the border and (99,
        // 10) is outside.
        const Integer b = BorderWidthNC();
        if (ClientRect().Contains(p)) message.Result = HTCLIENT;
        else if (Rect(-b, -b, FWidth - b, FHeight - b).Contains(p)) message.Result = HTBORDER;
        else message.Result = HTNOWHERE;
        break;
    }
    case WM_SETCURSOR: {
        // the class cursor: the I-beam over text entry, the arrow elsewhere
        TCreateParams params;
        CreateParams(params);
        const bool text = params.Kind == TWindowKind::wkEdit || params.Kind == TWindowKind::wkMemo;
        DefaultMouseFrame(this, message, text ? crIBeam : crDefault);
        break;
    }
    case WM_NCLBUTTONDOWN: DefaultMouseFrame(this, message, crDefault); break;
    case WM_CANCELMODE:
        // the window, or a windowless control on it, gives the mouse capture up
        if (gCaptureControl == this || (gCaptureControl && gCaptureControl->Parent() == this)) {
            // The drag is cancelled while gCaptureControl still names its source; clearing the
            // capture first would lose that.
            if (IsDragSource(gCaptureControl)) CancelDrag();
            SetCaptureControl(nullptr);
        }
        break;
    default:
        break;
    }
}

void TWinControl::WndProc(TMessage& message)
{
    // Escape cancels a drag under way, and gives no character
    if (message.Msg == WM_KEYDOWN && message.WParam == VK_ESCAPE && CancelDrag()) {
        FDialogKeyUsed = true;
        return;
    }
    // The windowless child under the pointer hears it enter and leave, also while a child holds
    // the mouse.
    auto trackMouseControl = [this](TControl* child) {
        if (child == FMouseControl) return;
        TControl* old = FMouseControl;
        // The field changes before the messages go out, so a handler that leads back here sees the
        // new child and does not repeat them. The old child is looked up in LiveControls because
        // it may be gone by now.
        FMouseControl = child;
        if (old && LiveControls().contains(old)) old->Perform(CM_MOUSELEAVE);
        if (child) child->Perform(CM_MOUSEENTER);
    };
    // the source of a drag takes its mouse input itself, not its windowless children
    if (IsMouseMessage(message.Msg) && !IsDragSource(this)) {
        TControl* capture = gCaptureControl;
        // A windowless child holding the capture gets the mouse wherever the pointer is, while
        // enter and leave still go by the real position.
        if (capture && capture != this && capture->FParent == this && !dynamic_cast<TWinControl*>(capture)) {
            if (message.Msg == WM_MOUSEMOVE) trackMouseControl(ControlAtPos(MessagePoint(message)));
            RouteMouse(message);
            return;
        }
        // When some other control holds the capture, no child is looked for and the message goes
        // on to TControl::WndProc.
        if (!capture || capture == this) {
            TControl* child = ControlAtPos(MessagePoint(message));
            if (message.Msg == WM_MOUSEMOVE && MouseOverHook()) MouseOverHook()(child ? child : this);
            if (message.Msg == WM_MOUSEMOVE) trackMouseControl(child);
            if (child) {
                RouteMouse(message);
                return;
            }
        }
    }
    TControl::WndProc(message);
}

void TWinControl::RouteMouse(TMessage& message)
{
    TPoint p = MessagePoint(message);
    TControl* target = gCaptureControl && gCaptureControl->FParent == this ? gCaptureControl : ControlAtPos(p);
    if (!target) return;
    // The target gets a copy, so the caller's message keeps its own coordinates; only the result
    // is carried back.
    TMessage m = message;
    // A pointer at (120, 45) over a child at (100, 30) becomes (20, 15). Under capture x may be
    // 90, which gives -10; the 16-bit packing keeps the sign for LoSmall.
    m.LParam = MakeLParam(p.X - target->Left(), p.Y - target->Top());
    target->WindowProc(m);
    message.Result = m.Result;
}

namespace {
// A window moved into another window follows the ratio of that window's screen, with the windows in it.
void FollowPixelRatios(TWinControl* window)
{
    window->FollowPixelRatio();
    for (Integer i = 0; i < window->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(window->Controls(i))) FollowPixelRatios(w);
}
}  // namespace

void TWinControl::InsertControl(TControl* AControl)
{
    // The parent is set first because HandleNeeded reads it to find the window to sit in.
    AControl->FParent = this;
    FControls.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // The child's surface pixels are added to this window's count; RemoveControl subtracts
        // them again.
        CountSurfacePixels(w->FSurfacePixels);
        FTabList.push_back(w);
        if (FHandle) {
            // A control that brings its window along is moved into this one and not remade. Its
            // bounds and visibility are then sent again, as they were set for the old place.
            if (w->FHandle) {
                WindowSystem().SetParent(w->FHandle, FHandle);
                FollowPixelRatios(w);
            }
            w->HandleNeeded();
            WindowSystem().SetBounds(w->FHandle, w->BoundsRect());
            WindowSystem().SetVisible(w->FHandle, w->FVisible);
        }
    } else {
        AControl->Invalidate();
    }
    if (AControl->Align() != alNone) Realign();
    // Listeners get the control in WParam and 1 in LParam.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<std::intptr_t>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl)
{
    // Otherwise the next mouse move would send CM_MOUSELEAVE to a control that is no longer a
    // child.
    if (FMouseControl == AControl) FMouseControl = nullptr;
    // A windowless control is drawn on this window, so its area has to be marked for repainting
    // while it still has its parent.
    if (!dynamic_cast<TWinControl*>(AControl)) AControl->Invalidate();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) CountSurfacePixels(-w->FSurfacePixels);
    // The form is told before FParent is cleared, while the control's chain of parents still leads
    // to it.
    if (TWinControl* form = FormWindow()) form->ControlGone(AControl);
    AControl->FParent = nullptr;
    if (AControl->Align() != alNone) Realign();
}

void TWinControl::Loaded()
{
    PlaceChildrenReadInTabOrder();
    TControl::Loaded();
    if (FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    TComponent::GetChildren(Proc, Root);
    // Only children owned by Root are reported; one that sits here but belongs to another owner is
    // left out. The copy lets Proc change the list.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->Owner() == Root) Proc(c);
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // A control counts as containing itself, and a null argument gives false.
    for (const TControl* c = control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool AllowDisabled, bool AllowWinControls) const
{
    // The search runs from the back of the list, so where two children overlap the one added later
    // wins.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
        if (!c->BoundsRect().Contains(pos)) continue;
        // The child has the last word, asked in its own coordinates: a result of 0 lets the search
        // go on to the controls beneath it.
        TMessage hit{CM_HITTEST, 0, MakeLParam(pos.X - c->Left(), pos.Y - c->Top()), 0};
        c->WindowProc(hit);
        if (hit.Result != 0) return c;
    }
    return nullptr;
}

TControl* TWinControl::FindChildControl(const String& name) const
{
    // Only direct children are searched, letter case is ignored and the first match wins.
    for (TControl* c : FControls)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TWinControl::WMSize(TMessage& message) { DefaultHandler(message); }

void TWinControl::CMEnabledChanged(TMessage& message)
{
    if (!FEnabled) {
        // The form lets go of a disabled control before the window is disabled, as it does for a
        // hidden or destroyed one.
        if (TWinControl* form = FormWindow(); form && form != this) form->ControlGone(this);
    }
    EnableWindow(this, FEnabled);
    TControl::CMEnabledChanged(message);
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    if (!FVisible) {
        if (TWinControl* form = FormWindow(); form && form != this) form->ControlGone(this);
    }
    // A control without a window gets one here only if its parent has one; otherwise the parent's
    // CreateHandle makes it later.
    if (FHandle) WindowSystem().SetVisible(FHandle, FVisible);
    else if (FVisible && FParent && FParent->HandleAllocated()) HandleNeeded();
    Perform(CM_SHOWINGCHANGED);
}

void TWinControl::CMShowingChanged(TMessage&) {}

void TWinControl::CMFontChanged(TMessage& message)
{
    if (FHandle) WindowSystem().SetFont(FHandle, FFont);
    // The window has its new font before the children hear of it.
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(message);
}

void TWinControl::CMColorChanged(TMessage& message)
{
    FBrush.SetColor(FColor);
    if (FHandle) WindowSystem().SetColor(FHandle, FColor);
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(message);
}

// The form's focused control changed: every control inside hears of it.
void TWinControl::CMFocusChanged(TMessage& message)
{
    // A windowed child passes the message on through this same method, so it reaches the whole
    // tree below the form.
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_FOCUSCHANGED, 0, message.LParam);
}

void TWinControl::CMTextChanged(TMessage& message)
{
    if (FHandle) WindowSystem().SetText(FHandle, FText);
    TControl::CMTextChanged(message);
}
