// The window API functions over the controls: capture, sending and posting messages, window
// timers, window scroll bars, the caret and the focus.
#include "platform/controls/Controls.h"

#include <algorithm>
#include <map>

#include "platform/controls/Controls_internal.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/DesktopSettings.h"

using namespace ControlsKernel;

// ---------------------------------------------------------------- capture, posting, timers
void SetCaptureControl(TControl* control)
{
    // Stored before the window system is asked for, so GetCaptureControl works without one.
    gCaptureControl = control;
    if (!WindowSystemRegistered()) return;
    TWinControl* w = nullptr;
    if (control) SurfaceOrigin(control, w);
    // The native capture goes to the window SurfaceOrigin found for the control. A null control,
    // or a window without a handle, passes nullptr.
    WindowSystem().SetCapture(w && w->HandleAllocated() ? w->WindowHandle() : nullptr);
}

TControl* GetCaptureControl() { return gCaptureControl; }

HWND SetCapture(HWND window)
{
    // Null when nothing had the capture, and also when the holder was a control that is not a
    // window. GetCapture instead gives the window found for such a control.
    HWND old = dynamic_cast<TWinControl*>(gCaptureControl);
    SetCaptureControl(window);
    return old;
}

HWND GetCapture()
{
    TWinControl* w = nullptr;
    if (gCaptureControl) SurfaceOrigin(gCaptureControl, w);
    return w;
}

bool ReleaseCapture()
{
    SetCaptureControl(nullptr);
    return true;
}

// The order matters: membership in LiveControls is checked by pointer alone, before the window is
// dereferenced. Stricter than the check in SendMessage, since a handle must exist too.
bool IsWindow(HWND window) { return window && LiveControls().contains(window) && window->HandleAllocated(); }

bool EnableWindow(HWND window, bool enable)
{
    if (!IsWindow(window)) return false;
    // As the result tells whether the window was disabled before, false does not mean failure.
    const bool wasDisabled = !window->FWindowEnabled;
    window->FWindowEnabled = enable;
    WindowSystem().SetEnabled(window->FHandle, enable);
    return wasDisabled;
}

bool IsWindowEnabled(HWND window) { return IsWindow(window) && window->FWindowEnabled; }

std::intptr_t SendMessage(HWND window, Cardinal msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!window || !LiveControls().contains(window)) return 0;
    return window->Perform(msg, wParam, lParam);
}

bool PostMessage(HWND window, Cardinal msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // A null window passes and is queued, but DeliverPostedMessages takes it out without
    // dispatching it.
    if (window && !LiveControls().contains(window)) return false;
    PostedQueue().push_back({window, TMessage{msg, wParam, lParam, 0}});
    if (WindowSystemRegistered()) WindowSystem().WakeUp();
    return true;
}

void DeliverPostedMessages()
{
    // Only what was queued before this call; messages posted by the handlers wait for the next.
    size_t n = PostedQueue().size();
    // The count is fixed at the start, yet a handler may itself deliver messages and drain the
    // queue, hence the second test.
    for (size_t i = 0; i < n && !PostedQueue().empty(); ++i) {
        // Copied and removed before dispatch, so a handler that posts or delivers again never
        // meets this message in the queue.
        TPosted p = PostedQueue().front();
        PostedQueue().pop_front();
        // The window may have been destroyed between posting and delivery.
        if (!p.Window || !LiveControls().contains(p.Window)) continue;
        p.Window->MainWndProc(p.Message);
    }
}

bool InvalidateRect(HWND window, const TRect* r, bool erase)
{
    if (!window) return false;
    // A null rectangle stands for the whole client area, as in ValidateRect.
    window->InvalidateRect(r ? *r : window->ClientRect(), erase);
    return true;
}

bool UpdateWindow(HWND window)
{
    if (!window) return false;
    window->Update();
    return true;
}

bool ValidateRect(HWND window, const TRect* r)
{
    if (!window) return false;
    window->ValidateRect(r ? *r : window->ClientRect());
    return true;
}

namespace {
// The address of a map key serves as the timer's token. Map nodes do not move when others are
// added or removed, so a token holds until its entry is erased.
std::map<std::pair<HWND, std::uintptr_t>, int>& WindowTimers()
{
    static std::map<std::pair<HWND, std::uintptr_t>, int> timers;
    return timers;
}
}  // namespace

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, Cardinal elapse)
{
    auto& timers = WindowTimers();
    auto key = std::make_pair(window, id);
    // For a window and id already present emplace keeps the old entry, so the same token is used
    // again.
    auto [it, inserted] = timers.emplace(key, 0);
    (void)inserted;
    const void* token = &it->first;
    StartLayerTimer(token, elapse, [window, id] {
        // The timer may fire after the window is gone; the captured pointer is therefore looked up
        // before use.
        if (LiveControls().contains(window)) {
            TMessage m{WM_TIMER, static_cast<std::intptr_t>(id), 0, 0};
            window->MainWndProc(m);
        }
    });
    return id;
}

bool KillTimer(HWND window, std::uintptr_t id)
{
    auto& timers = WindowTimers();
    auto it = timers.find(std::make_pair(window, id));
    if (it == timers.end()) return false;
    // Stopped before the erase, because the token points into the entry.
    StopLayerTimer(&it->first);
    timers.erase(it);
    return true;
}

// ---------------------------------------------------------------- scroll bars
namespace {
// Applies a change of a bar; the client area may change with the bar's visibility, from
// `before`, the client area the window had before the change.
void ScrollBarChanged(HWND window, const TRect& before)
{
    // Callers must measure `before` ahead of changing any bar state; otherwise both rectangles
    // could agree and the realign and WM_SIZE would be skipped.
    window->UpdateScrollBars();
    TRect after = window->ClientRect();
    if (before != after) {
        window->Realign();
        window->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(after.Width(), after.Height()));
        window->Invalidate();
    }
}

Integer ClampPos(const SCROLLINFO& i, Integer pos)
{
    // The last position leaves a full page in view: with range 0 to 99 and page 10 it is 99 - 9 =
    // 90, so 95 becomes 90. Page 0 is cast to signed first, giving -1 and then 0, so nothing is
    // subtracted. Should the maximum fall below nMin, nMin wins.
    Integer maxPos = i.nMax - std::max<Integer>(static_cast<Integer>(i.nPage) - 1, 0);
    return std::max(i.nMin, std::min(pos, std::max(maxPos, i.nMin)));
}
}  // namespace

Integer SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, bool)
{
    if (!window || !info || bar == SB_CTL) return 0;
    auto& state = window->ScrollBarState(bar);
    const TRect before = window->ClientRect();
    if (info->fMask & SIF_RANGE) {
        state.Info.nMin = info->nMin;
        state.Info.nMax = info->nMax;
        state.Shown = true;   // a bar hidden by ShowScrollBar shows again as its new range asks
    }
    // The page cannot exceed the number of positions, 100 for the range 0 to 99. The range is set
    // first because this limit uses it.
    if (info->fMask & SIF_PAGE)
        state.Info.nPage = std::min<Cardinal>(info->nPage, static_cast<Cardinal>(std::max(state.Info.nMax - state.Info.nMin + 1, 0)));
    if (info->fMask & SIF_POS) state.Info.nPos = info->nPos;
    // Rewritten by each call, so a call without SIF_DISABLENOSCROLL clears it.
    state.KeepShown = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    // Clamped even when no position was given, since a new range or page can leave the old one
    // outside.
    state.Info.nPos = ClampPos(state.Info, state.Info.nPos);
    ScrollBarChanged(window, before);
    return state.Info.nPos;
}

bool GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    if (!window || !info || bar == SB_CTL) return false;
    const SCROLLINFO& i = window->ScrollBarState(bar).Info;
    if (info->fMask & SIF_RANGE) {
        info->nMin = i.nMin;
        info->nMax = i.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = i.nPage;
    if (info->fMask & SIF_POS) info->nPos = i.nPos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = i.nTrackPos;
    return true;
}

Integer SetScrollPos(HWND window, int bar, Integer pos, bool redraw)
{
    Integer old = GetScrollPos(window, bar);
    SCROLLINFO i;
    // The mask makes SetScrollInfo read nPos alone; range and page stay as they are.
    i.fMask = SIF_POS;
    i.nPos = pos;
    SetScrollInfo(window, bar, &i, redraw);
    return old;
}

Integer GetScrollPos(HWND window, int bar)
{
    return window && bar != SB_CTL ? window->ScrollBarState(bar).Info.nPos : 0;
}

bool SetScrollRange(HWND window, int bar, Integer minPos, Integer maxPos, bool redraw)
{
    SCROLLINFO i;
    i.fMask = SIF_RANGE;
    i.nMin = minPos;
    i.nMax = maxPos;
    SetScrollInfo(window, bar, &i, redraw);
    return window != nullptr;
}

bool GetScrollRange(HWND window, int bar, Integer* minPos, Integer* maxPos)
{
    if (!window || bar == SB_CTL) return false;
    *minPos = window->ScrollBarState(bar).Info.nMin;
    *maxPos = window->ScrollBarState(bar).Info.nMax;
    return true;
}

bool ShowScrollBar(HWND window, int bar, bool show)
{
    if (!window) return false;
    const TRect before = window->ClientRect();
    for (int b : {SB_HORZ, SB_VERT})
        if (bar == b || bar == SB_BOTH) window->ScrollBarState(b).Shown = show;
    ScrollBarChanged(window, before);
    return true;
}

bool InitializeFlatSB(HWND window)
{
    if (!window) return false;
    window->SetFlatScrollBars(true);
    return true;
}

bool UninitializeFlatSB(HWND window)
{
    if (!window || !window->FlatScrollBars()) return false;
    // Measured while the flat looks still apply, since resetting them may change the client area.
    const TRect before = window->ClientRect();
    window->SetFlatScrollBars(false);
    for (int bar : {SB_HORZ, SB_VERT}) window->ScrollBarState(bar).Look = TScrollBarLook();
    ScrollBarChanged(window, before);
    return true;
}

bool FlatSB_SetScrollProp(HWND window, unsigned index, std::intptr_t value, bool)
{
    // Properties are accepted only between InitializeFlatSB and UninitializeFlatSB.
    if (!window || !window->FlatScrollBars()) return false;
    const TRect before = window->ClientRect();
    TScrollBarLook& vertical = window->ScrollBarState(SB_VERT).Look;
    TScrollBarLook& horizontal = window->ScrollBarState(SB_HORZ).Look;
    switch (index) {
    case WSB_PROP_VSTYLE: vertical.Mode = static_cast<int>(value); break;
    case WSB_PROP_HSTYLE: horizontal.Mode = static_cast<int>(value); break;
    case WSB_PROP_VBKGCOLOR: vertical.Background = static_cast<TColor>(value); break;
    case WSB_PROP_HBKGCOLOR: horizontal.Background = static_cast<TColor>(value); break;
    case WSB_PROP_CXVSCROLL: vertical.Size = static_cast<Integer>(value); break;
    case WSB_PROP_CYHSCROLL: horizontal.Size = static_cast<Integer>(value); break;
    default: return false;
    }
    ScrollBarChanged(window, before);
    return true;
}

Integer FlatSB_SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, bool redraw)
{
    return SetScrollInfo(window, bar, info, redraw);
}

Integer FlatSB_SetScrollPos(HWND window, int bar, Integer pos, bool redraw) { return SetScrollPos(window, bar, pos, redraw); }

bool FlatSB_ShowScrollBar(HWND window, int bar, bool show) { return ShowScrollBar(window, bar, show); }

bool GetCursorPos(TPoint* p)
{
    *p = WindowSystem().CursorPos();
    return true;
}

TPoint TMouse::CursorPos() const { return WindowSystem().CursorPos(); }

namespace {
struct TCaret {
    HWND Window = nullptr;
    TRect Box;
    bool Visible = false;
    bool Lit = true;   // the phase of the blink
    // Read again whenever gCaret is reset, so a rate from SetCaretBlinkRate lasts only as long as
    // that caret.
    Cardinal BlinkTime = GetCaretBlinkTime();
    std::shared_ptr<const TBitmap> Picture = nullptr;   // none: a solid caret
} gCaret;
bool gRealTimeBlink = true;

void ShowCaretNow()
{
    if (gCaret.Window && IsWindow(gCaret.Window)) {
        TRect r = gCaret.Box;
        // Box is kept without the window's border; the shift by the border width is made only for
        // the window system.
        Integer b = gCaret.Window->BorderWidthNC();
        OffsetRect(r, b, b);
        WindowSystem().ShowCaret(gCaret.Window->WindowHandle(), r, gCaret.Visible && gCaret.Lit, gCaret.Picture.get());
    }
}

// The caret lit, its blink started over.
void RestartBlink()
{
    // Starting lit keeps the caret in sight while it is being moved.
    gCaret.Lit = true;
    StopLayerTimer(&gCaret);
    // A hidden caret or a blink time of 0 gets no timer; with time 0 a visible caret stays lit.
    // When real-time blinking is off, an installed timer clock still lets it blink.
    if (gCaret.Visible && gCaret.BlinkTime > 0 && (gRealTimeBlink || TimerClockInstalled()))
        StartLayerTimer(&gCaret, gCaret.BlinkTime, [] {
            gCaret.Lit = !gCaret.Lit;
            ShowCaretNow();
        });
    ShowCaretNow();
}
}  // namespace

Cardinal GetCaretBlinkTime() { return DesktopSettings().CaretBlinkTime; }

bool CreateCaret(HWND window, Integer width, Integer height)
{
    // The old caret is hidden in its own window before its state is replaced.
    DestroyCaret();
    // The new caret stays hidden until ShowCaret. Width and height are at least 1, so a width of 0
    // gives a caret one wide.
    gCaret = {window, Rect(0, 0, std::max(width, 1), std::max(height, 1))};
    return true;
}

bool CreateCaret(HWND window, const TBitmap& picture)
{
    CreateCaret(window, picture.Width(), picture.Height());
    // Set after the other CreateCaret, which resets the picture. The caret holds its own bitmap,
    // so the caller's may go away.
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(picture);
    gCaret.Picture = std::move(copy);
    return true;
}

bool SetCaretPos(Integer x, Integer y)
{
    if (!gCaret.Window) return false;
    gCaret.Box = Bounds(x, y, gCaret.Box.Width(), gCaret.Box.Height());
    RestartBlink();
    return true;
}

bool ShowCaret(HWND window)
{
    // A null window means whichever window has the caret. Visible is a flag, not a count, so one
    // ShowCaret undoes any number of HideCaret calls.
    if (!gCaret.Window || (window && window != gCaret.Window)) return false;
    gCaret.Visible = true;
    RestartBlink();
    return true;
}

bool HideCaret(HWND window)
{
    if (!gCaret.Window || (window && window != gCaret.Window)) return false;
    gCaret.Visible = false;
    RestartBlink();
    return true;
}

bool DestroyCaret()
{
    if (!gCaret.Window) return false;
    gCaret.Visible = false;
    // Must run while gCaret.Window is still set, since ShowCaretNow needs it to hide the caret on
    // screen.
    RestartBlink();
    gCaret = {};
    return true;
}

void ControlsKernel::ForgetCaretOf(const TWinControl* window)
{
    if (!gCaret.Window || gCaret.Window != window) return;
    // Only stops the timer and drops the state; unlike DestroyCaret it makes no call to the window
    // system for this window.
    StopLayerTimer(&gCaret);
    gCaret = {};
}

bool SetCaretBlinkRate(HWND window, Cardinal milliseconds)
{
    if (!gCaret.Window || window != gCaret.Window) return false;
    if (milliseconds == gCaret.BlinkTime) return true;
    gCaret.BlinkTime = milliseconds;
    RestartBlink();
    return true;
}

void SetCaretsBlinkInRealTime(bool blink)
{
    gRealTimeBlink = blink;
    // Applies the new setting at once, starting or stopping the current caret's timer.
    RestartBlink();
}

HDC GetWindowDC(HWND window)
{
    if (!IsWindow(window)) return nullptr;
    // Each call allocates a canvas that the caller must hand to ReleaseDC, which deletes it.
    if (TWindowSurface* surface = window->Surface()) return new TCanvas(surface);
    // a native window: a clear layer over the toolkit's painting of the part of it shown
    auto& overlay = window->FNativeOverlay;
    // Made once, owned by the window and used again by later calls.
    if (!overlay) overlay = std::make_unique<TWindowSurface>(window);
    const TRect shown = window->ShownRect();
    overlay->Cover(shown, TWinControl::NotDrawnOver);
    auto* dc = new TCanvas(overlay.get());
    // The overlay covers just the shown part, so the origin is shifted to let callers draw in
    // window coordinates: with shown.Left 10, x = 10 lands in the overlay's column 0.
    dc->SetViewportOrg(-shown.Left, -shown.Top);
    return dc;
}

int ReleaseDC(HWND, HDC dc)
{
    delete dc;
    return dc ? 1 : 0;
}

HWND GetFocus()
{
    // Searches the live controls for a window that reports the focus; null when none does.
    for (const TControl* c : LiveControls())
        if (auto* w = dynamic_cast<const TWinControl*>(c); w && w->Focused()) return const_cast<TWinControl*>(w);
    return nullptr;
}
