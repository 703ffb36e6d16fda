// The control: TControl (bounds, parent, visibility, colours and fonts, the mouse messages) and the
// bases TCustomControl and TGraphicControl; the key and shift helpers, the cursor table and the hooks.
#include "platform/controls/Controls.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "platform/controls/Controls_internal.h"
#include "platform/rtl/RtlMath.h"
#include "platform/stdctrls/Menus.h"

using namespace ControlsKernel;

TMouse* Mouse = new TMouse;

namespace ControlsKernel {

// Holds each control from its constructor to the end of its destructor. The mouse handlers look
// themselves up here after calling code that may have freed them. As a static inside the function
// it exists on first use, even for controls built during static initialization.
std::set<const TControl*>& LiveControls()
{
    static std::set<const TControl*> live;
    return live;
}

std::function<void(TControl*)>& MouseOverHook()
{
    static std::function<void(TControl*)> hook;
    return hook;
}

std::function<void(TObject*)>& ExceptionHandler()
{
    static std::function<void(TObject*)> handler;
    return handler;
}

TControl* gCaptureControl = nullptr;

std::deque<TPosted>& PostedQueue()
{
    static std::deque<TPosted> queue;
    return queue;
}

// Finds the nearest window at or above the control and the control's offset on that window's
// surface, border included. A control at (5, 7) directly in a window with a border of 2 gives (7,
// 9). Without such a window surfaceOwner becomes null and the point is just the sum of the
// offsets.
TPoint SurfaceOrigin(const TControl* control, TWinControl*& surfaceOwner)
{
    TPoint p{0, 0};
    const TControl* c = control;
    while (c && !dynamic_cast<const TWinControl*>(c)) {
        p.X += c->Left();
        p.Y += c->Top();
        c = c->Parent();
    }
    surfaceOwner = const_cast<TWinControl*>(static_cast<const TWinControl*>(c));
    if (surfaceOwner) {
        Integer b = surfaceOwner->BorderWidthNC();
        p.X += b;
        p.Y += b;
    }
    return p;
}

}  // namespace ControlsKernel

// ---------------------------------------------------------------- helpers
bool IsAccel(Word VK, const String& Str)
{
    // Strings count from 1, and the loop stops one short of the end so that Str[i + 1] exists; a
    // trailing & therefore marks nothing.
    for (int i = 1; i < Str.Length(); ++i)
        if (Str[i] == u'&') {
            // A doubled && stands for a literal ampersand and is skipped as a pair. In "A && &B"
            // the first two are passed over and B is the accelerator. Only the first single &
            // decides the result.
            if (Str[i + 1] == u'&') {
                ++i;
                continue;
            }
            return AnsiUpperCase(String::FromChar(Str[i + 1])) == AnsiUpperCase(String::FromChar(static_cast<char16_t>(VK)));
        }
    return false;
}

// Reads the same three bits that ShiftStateToKeyData writes, so the two must change together.
// 0x20000001, for example, gives ssShift and ssAlt.
TShiftState KeyDataToShiftState(Integer keyData)
{
    TShiftState s;
    if (keyData & 0x1) s.Include(ssShift);
    if (keyData & 0x2) s.Include(ssCtrl);
    if (keyData & 0x20000000) s.Include(ssAlt);
    return s;
}

Integer ShiftStateToKeyData(TShiftState shift)
{
    Integer d = 0;
    if (shift.Contains(ssShift)) d |= 0x1;
    if (shift.Contains(ssCtrl)) d |= 0x2;
    if (shift.Contains(ssAlt)) d |= 0x20000000;
    return d;
}

// The MK_ flags used here carry no Alt key, so ssAlt is never in the result, and ShiftStateToKeys
// drops it on the way back.
TShiftState KeysToShiftState(Cardinal keys)
{
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    return s;
}

Cardinal ShiftStateToKeys(TShiftState shift)
{
    Cardinal k = 0;
    if (shift.Contains(ssShift)) k |= MK_SHIFT;
    if (shift.Contains(ssCtrl)) k |= MK_CONTROL;
    if (shift.Contains(ssLeft)) k |= MK_LBUTTON;
    if (shift.Contains(ssRight)) k |= MK_RBUTTON;
    if (shift.Contains(ssMiddle)) k |= MK_MBUTTON;
    return k;
}

namespace {
std::map<Integer, TCursor>& CursorTable()
{
    static std::map<Integer, TCursor> table;
    return table;
}
}  // namespace

void SetCursorHandle(Integer index, TCursor handle) { CursorTable()[index] = handle; }

// A registered handle wins. Otherwise an index of zero or below is itself taken as the cursor
// value, while an unregistered positive one falls back to crDefault.
TCursor CursorHandle(Integer index)
{
    auto it = CursorTable().find(index);
    if (it != CursorTable().end()) return it->second;
    return index <= 0 ? static_cast<TCursor>(index) : crDefault;
}

void SetMouseOverHook(std::function<void(TControl*)> hook) { MouseOverHook() = std::move(hook); }

namespace {
std::function<bool(TWinControl*, Word)>& KeyPreviewHook()
{
    static std::function<bool(TWinControl*, Word)> hook;
    return hook;
}
}  // namespace

void SetKeyPreviewHook(std::function<bool(TWinControl*, Word)> hook) { KeyPreviewHook() = std::move(hook); }

bool PreviewKey(TWinControl* window, Word key)
{
    // A copy: the hook may remove itself.
    auto hook = KeyPreviewHook();
    return hook && hook(window, key);
}

String GetShortHint(const String& Hint)
{
    // Pos counts from 1 and gives 0 when there is no bar. "Open|Opens a file" has its bar at 5, so
    // Copy takes the 4 characters "Open", and GetLongHint takes the rest from 6. A hint without a
    // bar serves as both.
    const int bar = Pos("|", Hint);
    return bar == 0 ? Hint : Copy(Hint, 1, bar - 1);
}

String GetLongHint(const String& Hint)
{
    const int bar = Pos("|", Hint);
    return bar == 0 ? Hint : Copy(Hint, bar + 1);
}

// Makes a text survive the split into short and long hint. "a|b" becomes "a\x7Cb|a|b": the first
// real bar now follows the escaped copy, so GetShortHint returns "a\x7Cb" and GetLongHint the
// untouched "a|b".
String WholeHint(const String& text)
{
    return Pos("|", text) == 0 ? text : StringReplace(text, "|", "\\x7C", rfReplaceAll) + "|" + text;
}

void SetExceptionHandler(std::function<void(TObject*)> handler) { ExceptionHandler() = std::move(handler); }

// Runs fn and lets no exception out. The handler is called inside the catch block, so the
// exception is still current there and the handler may rethrow it to learn its type.
void CallProtected(TObject* sender, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (...) {
        try {
            if (ExceptionHandler()) {
                ExceptionHandler()(sender);
            } else {
                try {
                    // Rethrows the current exception merely to catch it again by type and reach
                    // its message.
                    throw;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                }
            }
        } catch (...) {
            std::fprintf(stderr, "exception in the exception handler\n");
        }
    }
}

// ---------------------------------------------------------------- TSizeConstraints
IMPLEMENT_CLASS(TSizeConstraints, TPersistent, NewObject<TSizeConstraints>)

// A constraint is a length, no longer than a control may be.
void TSizeConstraints::SetMinWidth(Integer v) { Set(FMinWidth, v); }
void TSizeConstraints::SetMinHeight(Integer v) { Set(FMinHeight, v); }
void TSizeConstraints::SetMaxWidth(Integer v) { Set(FMaxWidth, v); }
void TSizeConstraints::SetMaxHeight(Integer v) { Set(FMaxHeight, v); }

// All four setters end here: the value is brought into range first, so that a value which bounds
// to the present one counts as no change and triggers no new layout.
void TSizeConstraints::Set(Integer& field, Integer value)
{
    value = BoundedLength(value);
    if (value == field) return;
    field = value;
    Changed();
}

void TSizeConstraints::Assign(TPersistent* source)
{
    if (auto* c = dynamic_cast<TSizeConstraints*>(source)) {
        // The fields are copied directly rather than through the setters, so the control is laid
        // out once with all four limits in place and not in between with a mixture of old and new.
        FMinWidth = c->FMinWidth;
        FMinHeight = c->FMinHeight;
        FMaxWidth = c->FMaxWidth;
        FMaxHeight = c->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TSizeConstraints::Apply(Integer& width, Integer& height) const
{
    // A maximum of 0 means no limit. The minimum comes last and so wins over a smaller maximum:
    // with a maximum of 100 and a minimum of 150, a width of 120 goes to 100 and then to 150.
    if (FMaxWidth > 0 && width > FMaxWidth) width = FMaxWidth;
    if (FMaxHeight > 0 && height > FMaxHeight) height = FMaxHeight;
    if (width < FMinWidth) width = FMinWidth;
    if (height < FMinHeight) height = FMinHeight;
}

void TSizeConstraints::Changed()
{
    if (FControl) FControl->ConstraintsChanged();
}

// ---------------------------------------------------------------- TControl
TClass TControl::StaticClass()
{
    // Built once, on the first call. The table ties each message number to its method; derived
    // classes name this metaclass as their parent.
    static const TMetaClass meta("TControl", TComponent::StaticClass(), NewComponent<TControl>, [](TMetaClass& m) {
        m.OnMessage(WM_LBUTTONDOWN, &TControl::WMLButtonDown);
        m.OnMessage(WM_LBUTTONUP, &TControl::WMLButtonUp);
        m.OnMessage(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk);
        m.OnMessage(WM_RBUTTONDOWN, &TControl::WMRButtonDown);
        m.OnMessage(WM_RBUTTONUP, &TControl::WMRButtonUp);
        m.OnMessage(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk);
        m.OnMessage(WM_MBUTTONDOWN, &TControl::WMMButtonDown);
        m.OnMessage(WM_MBUTTONUP, &TControl::WMMButtonUp);
        m.OnMessage(WM_MOUSEMOVE, &TControl::WMMouseMove);
        m.OnMessage(WM_CONTEXTMENU, &TControl::WMContextMenu);
        m.OnMessage(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged);
        m.OnMessage(CM_VISIBLECHANGED, &TControl::CMVisibleChanged);
        m.OnMessage(CM_FONTCHANGED, &TControl::CMFontChanged);
        m.OnMessage(CM_COLORCHANGED, &TControl::CMColorChanged);
        m.OnMessage(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
        m.OnMessage(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
        m.OnMessage(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged);
        m.OnMessage(CM_BIDIMODECHANGED, &TControl::CMBiDiModeChanged);
        m.OnMessage(CM_PARENTBIDIMODECHANGED, &TControl::CMParentBiDiModeChanged);
        m.OnMessage(CM_TEXTCHANGED, &TControl::CMTextChanged);
        m.OnMessage(CM_MOUSEENTER, &TControl::CMMouseEnter);
        m.OnMessage(CM_MOUSELEAVE, &TControl::CMMouseLeave);
        m.OnMessage(CM_HITTEST, &TControl::CMHitTest);
    });
    return &meta;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    LiveControls().insert(this);
    // Messages go through this variable rather than straight to WndProc, so that assigning another
    // procedure to it intercepts what Perform and MainWndProc deliver.
    WindowProc = TWndMethod(this, &TControl::WndProc);
    FFont.OnChange = [this] { FontChanged(); };
}

// Clears the outside references while the control is still linked into its tree. FormWindow climbs
// through FParent, so the form must be told before RemoveControl cuts that link. The entry in
// LiveControls goes last.
TControl::~TControl()
{
    Destroying();
    if (gCaptureControl == this) gCaptureControl = nullptr;
    ForgetDragControl(this);
    if (FParent) {
        if (TWinControl* form = FormWindow(); form && form != this) form->ControlGone(this);
        FParent->RemoveControl(this);
    }
    LiveControls().erase(this);
}

void TControl::WndProc(TMessage& message)
{
    // A control without csDoubleClicks sees the second press as an ordinary one, so a quick double
    // press gives it two clicks.
    if (message.Msg == WM_LBUTTONDBLCLK && !FControlStyle.Contains(csDoubleClicks)) message.Msg = WM_LBUTTONDOWN;
    if (IsMouseMessage(message.Msg)) {
        // Dragging gets the mouse first; what it consumes neither changes the capture nor reaches
        // a handler.
        if (DragMouseInput(message)) return;
        // With the capture the control also gets the release when the pointer has left it. The
        // capture is given up before Dispatch, so a click handler already runs without it.
        if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) &&
            FControlStyle.Contains(csCaptureMouse))
            SetCaptureControl(this);
        else if (message.Msg == WM_LBUTTONUP && gCaptureControl == this)
            SetCaptureControl(nullptr);
    }
    Dispatch(message);
}

// Sends a message synchronously and returns its Result, which is 0 unless a handler sets it.
// Unlike MainWndProc it does not catch exceptions; they reach the caller.
std::intptr_t TControl::Perform(Cardinal msg, std::intptr_t wParam, std::intptr_t lParam)
{
    TMessage m{msg, wParam, lParam, 0};
    WindowProc(m);
    return m.Result;
}

// Guarded entry for messages: an exception from a handler ends in CallProtected and does not
// travel on into the caller. The input state is noted first, so handlers already see the state
// that belongs to this message.
void TControl::MainWndProc(TMessage& message)
{
    NoteInputState(message);
    CallProtected(this, [&] {
        if (!MouseInputEnded(this, message)) WindowProc(message);
    });
}

// The one path by which a move or resize takes effect. The size passes through the range limit,
// the CanResize veto, the constraints and auto-sizing, in that order, and only the outcome is
// compared with the present bounds. Calling it with the present bounds is therefore useful:
// ConstraintsChanged and AdjustSize do so to have the rules applied again.
void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    for (Integer* v : {&ALeft, &ATop, &AWidth, &AHeight}) *v = BoundedCoordinate(*v);
    const bool loading = ComponentState().Contains(csLoading);
    // CanResize takes both lengths by reference, so it can alter them as well as refuse. A refusal
    // drops the whole call, the new position included.
    if (!loading && (AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) return;
    // A description gives the constraints after the size; once the control's own description is
    // read they hold, while its parent lays it out before Loaded too, so that the children it
    // anchors are placed for the size it keeps.
    if (!ComponentState().Contains(csReading)) FConstraints.Apply(AWidth, AHeight);
    // The return value is not used; an override makes itself felt by changing the two lengths.
    if (!loading && FAutoSize) CanAutoSize(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    TRect old = BoundsRect();
    // A control without a window is drawn on its parent's surface, so the old area must be
    // repainted as well as the new one. This call has to come before the bounds change, because
    // Invalidate uses the current ones.
    if (FParent && !dynamic_cast<TWinControl*>(this)) {
        Invalidate();
    }
    UpdateBoundsRect(Bounds(ALeft, ATop, AWidth, AHeight));
    FAnchorsKnown = false;
    if (FParent) {
        if (!dynamic_cast<TWinControl*>(this)) Invalidate();
        FParent->ChildPlacementChanged(this);
    }
    if (old.Width() != AWidth || old.Height() != AHeight) Resize();
}

// Stores the four fields and nothing more: no repaint, no layout and no Resize. SetBounds takes
// care of those around the call.
void TControl::UpdateBoundsRect(const TRect& r)
{
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// The difference between outer and client width is the frame, which is kept. With a width of 200
// and a client width of 192, asking for 100 sets 108.
void TControl::SetClientWidth(Integer v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(Integer v) { SetHeight(FHeight - ClientHeight() + v); }

// Adds up positions recursively through the parents. Without a parent the control's own position
// is taken as screen coordinates.
TPoint TControl::ClientOrigin() const
{
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

// Converts by adding each position on the way up to AParent, or to the direct parent when it is
// null. A window that is not an ancestor makes the walk run off the top and throw, as does a null
// AParent on a control without a parent.
TPoint TControl::ClientToParent(TPoint p, TWinControl* AParent) const
{
    if (!AParent) AParent = FParent;
    const TControl* c = this;
    while (c && c != AParent) {
        p.X += c->Left();
        p.Y += c->Top();
        c = c->Parent();
    }
    if (!c) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    return p;
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign) return;
    FAlign = value;
    if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors value)
{
    FAnchors = value;
    FAnchorsKnown = false;
}

// A control no longer sized to its contents takes its aligned size again.
void TControl::SetAutoSize(bool value)
{
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (value)
        AdjustSize();
    else if (FAlign != alNone && FParent)
        FParent->Realign();
}

bool TControl::CanAutoSize(Integer&, Integer&) { return false; }

// Setting the same bounds again makes SetBounds apply the new limits: a width of 80 under a new
// maximum of 50 becomes 50. The realignment serves the other direction, since a loosened limit may
// let an aligned control take more room than it has now.
void TControl::ConstraintsChanged()
{
    SetBounds(FLeft, FTop, FWidth, FHeight);
    if (FAlign != alNone && FParent) FParent->Realign();
}

void TControl::AdjustSize()
{
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Detaches from the old parent before joining the new one, so the control is never listed in two.
// Null only detaches. The check for itself throws before anything has changed.
void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        ParentChanged();
    }
}

// Fetches again whatever the control takes from its parent. Attributes set on the control itself
// have their flag cleared and are left alone; the CTL3D message goes out regardless.
void TControl::ParentChanged()
{
    if (!FParent) return;
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED);
    Perform(CM_PARENTCTL3DCHANGED);
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible) return;
    // Runs before the flag changes, so an exception thrown here leaves the visibility as it was.
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value);
    if (FParent) FParent->ChildPlacementChanged(this);
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

// True only if the control is visible and its parent is showing too; without a parent it is false,
// whatever FVisible says.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::BringToFront()
{
    if (!FParent) return;
    auto& list = FParent->FControls;
    // The end of the list is the front. A window must also be raised natively, while a control
    // without one is only repainted in its new order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        WindowSystem().BringToFront(w->WindowHandle());
    else
        Invalidate();
}

// The form receives the address of the caller's string, which is valid only during this call; a
// receiver that keeps the text must copy it. Without a form the refusal goes unreported.
void TControl::ShowRefusal(const String& why)
{
    if (TWinControl* form = FormWindow())
        form->Perform(CM_TEXTREFUSED, reinterpret_cast<std::intptr_t>(this), reinterpret_cast<std::intptr_t>(&why));
}

// Returns the nearest form window, starting with the control itself, so a form nested in another
// finds itself and not the outer one. If there is none, the topmost ancestor is returned when it
// is a window, otherwise null.
TWinControl* TControl::FormWindow() const
{
    const TControl* c = this;
    const TControl* top = c;
    for (; c; c = c->FParent) {
        if (auto* w = dynamic_cast<const TWinControl*>(c); w && w->IsFormWindow()) return const_cast<TWinControl*>(w);
        top = c;
    }
    return const_cast<TWinControl*>(dynamic_cast<const TWinControl*>(top));
}

String TControl::GetText() const { return FText; }

void TControl::SetText(const String& value)
{
    if (value == GetText()) return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor value)
{
    // Even setting the colour it already has detaches the control from its parent's colour, so
    // that later changes there no longer alter it.
    if (value == FColor) {
        FParentColor = false;
        return;
    }
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor) return;
    FParentColor = value;
    // Only switching this on fetches the parent's colour; switching it off keeps the present one.
    if (value && FParent) Perform(CM_PARENTCOLORCHANGED);
}

// Called by FFont on each change. FSettingFont tells the parent's font being copied in, which
// keeps ParentFont, from a change to the control's own font, which ends it.
void TControl::FontChanged()
{
    if (!FSettingFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::ScaleForPPI(Integer NewPPI)
{
    if (NewPPI > 0 && NewPPI != FCurrentPPI) ChangeScale(NewPPI, FCurrentPPI);
}

// Scales by M / D. From 96 to 144 a width of 80 becomes 120 and the recorded resolution 96 becomes
// 144. A zero D is turned away because it is the divisor.
void TControl::ChangeScale(Integer M, Integer D)
{
    if (M == D || D == 0) return;
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
    // A font taken from the parent is left out: it is copied from there already scaled when the
    // parent's changes, and changing it here would clear ParentFont.
    if (!FParentFont) FFont.SetHeight(MulDiv(FFont.Height(), M, D));
    FCurrentPPI = MulDiv(FCurrentPPI, M, D);
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont) return;
    FParentFont = value;
    if (value && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor) return;
    FCursor = value;
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        WindowSystem().SetCursor(w->WindowHandle(), CursorHandle(value));
}

// An explicit value, even an unchanged one, ends the link to the parent's setting.
void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool value)
{
    if (value == FParentShowHint) return;
    FParentShowHint = value;
    if (value && FParent) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    // The notification is what lets Notification clear FPopupMenu when the menu is destroyed
    // first, so the registration must follow the pointer at every change.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = value;
    if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value)
{
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::Invalidate()
{
    // The parent's surface is marked because this control has none of its own. An opaque control
    // covers its whole area, so the background need not be erased beneath it.
    if (FParent && FVisible) FParent->InvalidateRect(BoundsRect(), !FControlStyle.Contains(csOpaque));
}

void TControl::Update()
{
    if (FParent) FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::DblClick() { OnDblClick(this); }
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) { OnMouseDown(this, Button, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) { OnMouseUp(this, Button, Shift, X, Y); }
void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) { OnMouseMove(this, Shift, X, Y); }
void TControl::Resize() { OnResize(this); }

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight)
{
    bool resize = true;
    OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

// Catches up on what was held back during loading: parent attributes first, then the action, then
// the size. Auto-sizing comes last because it starts from the constrained size, and it may depend
// on the font just taken from the parent.
void TControl::Loaded()
{
    TComponent::Loaded();
    if (FParent) ParentChanged();
    if (TBasicAction* action = Action()) ActionChange(action, true);
    // The size read, and the one its parent's alignment gave it meanwhile, within the constraints.
    Integer width = FWidth, height = FHeight;
    FConstraints.Apply(width, height);
    if (width != FWidth || height != FHeight) SetBounds(FLeft, FTop, width, height);
    if (FAutoSize) AdjustSize();
}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState extra)
{
    if (button == mbLeft && !(extra.Contains(ssDouble))) {
        if (TWinControl* form = FormWindow()) form->SendCancelMode(this);
        // Cancelling the mode runs other code, which may have destroyed this control; from then on
        // no member may be touched.
        if (!LiveControls().contains(this)) return;
    }
    DefaultHandler(message);
    // Marks that the press began here. DoMouseUp needs the mark to count the release as a click.
    if (button == mbLeft && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    TPoint p = MessagePoint(message);
    MouseDown(button, KeysToShiftState(static_cast<Cardinal>(message.WParam)) + extra, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button)
{
    DefaultHandler(message);
    TPoint p = MessagePoint(message);
    if (button == mbLeft && FControlState.Contains(csClicked)) {
        // The mark is cleared before Click runs, so neither an exception nor messages handled
        // inside Click can use it a second time. A release outside the client area clears it
        // without a click.
        FControlState.Exclude(csClicked);
        if (ClientRect().Contains(p)) Click();
    }
    // Click may have freed the control, for instance by closing its form. OnMouseUp otherwise
    // follows the click.
    if (!LiveControls().contains(this)) return;
    MouseUp(button, KeysToShiftState(static_cast<Cardinal>(message.WParam)), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& message) { DoMouseDown(message, mbLeft, {}); }
void TControl::WMLButtonUp(TMessage& message) { DoMouseUp(message, mbLeft); }
// Does not set csClicked, so the release after a double click brings no further Click. DblClick
// comes before MouseDown, which is told of it by ssDouble.
void TControl::WMLButtonDblClk(TMessage& message)
{
    DefaultHandler(message);
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    if (!LiveControls().contains(this)) return;
    TPoint p = MessagePoint(message);
    MouseDown(mbLeft, KeysToShiftState(static_cast<Cardinal>(message.WParam)) + TShiftState{ssDouble}, p.X, p.Y);
}
void TControl::WMRButtonDown(TMessage& message) { DoMouseDown(message, mbRight, {}); }
void TControl::WMRButtonUp(TMessage& message)
{
    DoMouseUp(message, mbRight);
    if (!LiveControls().contains(this) || message.Result != 0) return;
    // A right click that nobody took asks for the context menu (screen coordinates).
    TPoint s = ClientToScreen(MessagePoint(message));
    Perform(WM_CONTEXTMENU, 0, MakeLParam(s.X, s.Y));
}
void TControl::WMRButtonDblClk(TMessage& message) { DoMouseDown(message, mbRight, {ssDouble}); }
void TControl::WMMButtonDown(TMessage& message) { DoMouseDown(message, mbMiddle, {}); }
void TControl::WMMButtonUp(TMessage& message) { DoMouseUp(message, mbMiddle); }
void TControl::WMMouseMove(TMessage& message)
{
    DefaultHandler(message);
    TPoint p = MessagePoint(message);
    MouseMove(KeysToShiftState(static_cast<Cardinal>(message.WParam)), p.X, p.Y);
}

void TControl::WMContextMenu(TMessage& message)
{
    // The halves are read as signed numbers, since screen coordinates are negative on a monitor
    // left of or above the primary one.
    TPoint screen{LoSmall(message.LParam), HiSmall(message.LParam)};
    bool handled = false;
    // The event is asked first, then the control's own menu, then the parent. The request climbs
    // with its screen coordinates unchanged, so each level converts them for itself, and the
    // Result of whoever takes it comes back down.
    OnContextPopup(this, ScreenToClient(screen), handled);
    if (handled) {
        message.Result = 1;
        return;
    }
    if (FPopupMenu && FPopupMenu->AutoPopup()) {
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(screen.X, screen.Y);
        message.Result = 1;
        return;
    }
    if (FParent) message.Result = FParent->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// Invalidate would do nothing here once the control is hidden, because it tests FVisible. Going to
// the parent directly repaints the area the control has just left.
void TControl::CMVisibleChanged(TMessage&) { if (FParent) FParent->InvalidateRect(BoundsRect(), true); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent) return;
    // Assign triggers FontChanged through OnChange. The flag keeps that from clearing ParentFont,
    // while CM_FONTCHANGED still goes out.
    FSettingFont = true;
    FFont.Assign(FParent->Font());
    FSettingFont = false;
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || !FParent) return;
    if (FColor != FParent->Color()) {
        // The field is written directly because SetColor would clear FParentColor and end the
        // link.
        FColor = FParent->Color();
        Perform(CM_COLORCHANGED);
    }
    FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
}

// LParam is 0 for the control the pointer entered. Its ancestors receive the same message with
// that control in LParam, handed on unchanged from level to level, and so pass it on without
// firing their own OnMouseEnter. CMMouseLeave works alike.
void TControl::CMMouseEnter(TMessage& message)
{
    if (FParent) FParent->Perform(CM_MOUSEENTER, 0, message.LParam ? message.LParam : reinterpret_cast<std::intptr_t>(this));
    if (!message.LParam) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& message)
{
    if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, message.LParam ? message.LParam : reinterpret_cast<std::intptr_t>(this));
    if (!message.LParam) OnMouseLeave(this);
}

// The whole rectangle counts as hit; a class with another shape can answer this message
// differently.
void TControl::CMHitTest(TMessage& message) { message.Result = HTCLIENT; }

// ---------------------------------------------------------------- TCustomControl
IMPLEMENT_CLASS(TCustomControl, TWinControl, NewComponent<TCustomControl>)

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

TCanvas& TCustomControl::Canvas()
{
    // While the picture is being copied, drawing goes to the copy's canvas. Otherwise, outside a
    // paint, the window must exist before its canvas can be used.
    if (FPaintCopyCanvas) return *FPaintCopyCanvas;
    if (!FInPaint) HandleNeeded();
    return WindowCanvas();
}

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(TCanvas&) { Paint(); }

// ---------------------------------------------------------------- TGraphicControl
TClass TGraphicControl::StaticClass()
{
    static const TMetaClass meta("TGraphicControl", TControl::StaticClass(), NewComponent<TGraphicControl>,
                                 [](TMetaClass& m) { m.OnMessage(WM_PAINT, &TGraphicControl::WMPaint); });
    return &meta;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

// During WMPaint this is the canvas the message brought. At other times FCanvas is attached afresh
// to the surface of the window above, since the control may have moved since the last call.
TCanvas& TGraphicControl::Canvas()
{
    if (FPaintCanvas) return *FPaintCanvas;
    TWinControl* owner = nullptr;
    TPoint origin = SurfaceOrigin(this, owner);
    if (owner) owner->HandleNeeded();
    if (owner && owner->Surface()) {
        TRect client = owner->ClientRect();
        Integer b = owner->BorderWidthNC();
        // The surface includes the border, so the client area is shifted to match origin, which
        // already contains it. Clipping to both rectangles keeps drawing off the border and off
        // neighbouring controls.
        OffsetRect(client, b, b);
        TRect mine = Bounds(origin.X, origin.Y, FWidth, FHeight);
        TRect clip;
        IntersectRect(clip, client, mine);
        FCanvas.Attach(owner->Surface(), origin, TRegion(clip));
    }
    return FCanvas;
}

void TGraphicControl::Paint() {}

// Paints onto the device context the message carries: its parent's canvas, or that of someone
// who copies the control's picture.
void TGraphicControl::WMPaint(TMessage& message)
{
    auto* canvas = reinterpret_cast<TCanvas*>(message.WParam);
    if (!canvas) return;
    // The previous canvas is kept and put back, also when Paint throws, so that a paint started
    // within another returns to the right one and Canvas() never hands out a canvas whose paint is
    // over.
    TCanvas* const outer = FPaintCanvas;
    FPaintCanvas = canvas;
    try {
        Paint();
    } catch (...) {
        FPaintCanvas = outer;
        throw;
    }
    FPaintCanvas = outer;
}
