// Alignment: Align and Anchors of the children when a windowed control changes size.
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/Controls_internal.h"

using namespace ControlsKernel;

// Lays out a windowed control's children and keeps its size, surface and messages in step. A
// change of size first shifts anchored children through ApplyAnchors, then Realign hands the
// client area to AlignControls, which gives strips of it to the aligned children; WM_SIZE follows
// after that. FAlignLevel counts the holds on layout, and EnableAlign realigns when the last is
// released. UpdateBoundsRect passes new bounds on to the window system, while WindowMoved and
// WindowResized take bounds over without sending them back.
void TWinControl::EnableAlign()
{
    if (--FAlignLevel == 0) Realign();
}

void TWinControl::Realign()
{
    // A layout asked for while held off, loading or being destroyed is just noted in
    // csAlignmentNeeded.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    FControlState.Exclude(csAlignmentNeeded);
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(nullptr, r);
}

void TWinControl::AlignControl(TControl*) { Realign(); }

void TWinControl::AlignControls(TControl*, TRect& r)
{
    // Raised so that children resized below, if they call back into Realign, do not start a nested
    // pass.
    ++FAlignLevel;
    auto place = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        // Controls of one alignment keep their order along the edge they stick to.
        std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (TControl* c : list) {
            TRect b = c->BoundsRect();
            switch (align) {
            case alTop: b = Bounds(r.Left, r.Top, r.Width(), c->Height()); break;
            case alBottom: b = Bounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height()); break;
            case alLeft: b = Bounds(r.Left, r.Top, c->Width(), r.Height()); break;
            case alRight: b = Bounds(r.Right - c->Width(), r.Top, c->Width(), r.Height()); break;
            case alClient: b = r; break;
            default: break;
            }
            // Once the strips have used up the room, r can turn negative in size; the child then
            // gets 0.
            c->SetBounds(b.Left, b.Top, std::max(b.Width(), 0), std::max(b.Height(), 0));
            // A control that takes another size than the one given (its constraints, its own
            // smallest size) still sticks to its edge, and leaves the room beside it.
            switch (align) {
            case alTop: r.Top += c->Height(); break;
            case alBottom:
                c->SetBounds(c->Left(), b.Bottom - c->Height(), c->Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft: r.Left += c->Width(); break;
            case alRight:
                c->SetBounds(b.Right - c->Width(), c->Top(), c->Width(), c->Height());
                r.Right -= c->Width();
                break;
            default: break;
            }
        }
    };
    // The order decides who gets the corners. In a 200 by 100 area, a top child 20 high and a
    // bottom one 10 high span the full 200; a left child 50 wide gets the 70 between them, and
    // alClient the remaining 150 by 70.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    // r does not shrink in this pass, so several alClient children are given the same rectangle.
    place(alClient);
    // Lowered by hand, since EnableAlign would call Realign and begin the layout again.
    --FAlignLevel;
}

void TWinControl::ApplyAnchors(TSize oldClient)
{
    TRect client = ClientRect();
    Integer dx = client.Width() - oldClient.cx, dy = client.Height() - oldClient.cy;
    if ((dx == 0 && dy == 0) || oldClient.cx <= 0 || oldClient.cy <= 0) return;
    // Walks a copy, so a change to FControls during SetBounds does not upset the loop.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if (c->Align() != alNone) continue;
        TAnchors a = c->Anchors();
        Integer l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // With the client 30 wider, akLeft and akRight together turn a width of 100 into 130;
        // akRight alone moves Left from 50 to 80.
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft)) w += dx;
            else l += dx;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop)) h += dy;
            else t += dy;
        }
        if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
    }
}

void TWinControl::UpdateBoundsRect(const TRect& r)
{
    TRect oldClient = ClientRect();
    const bool moved = r.Left != FLeft || r.Top != FTop;
    const Integer oldWidth = FWidth, oldHeight = FHeight;
    TControl::UpdateBoundsRect(r);
    if (FHandle) WindowSystem().SetBounds(FHandle, r);
    if (FWindowRegion && (r.Width() != oldWidth || r.Height() != oldHeight)) ApplyWindowShape();
    TRect newClient = ClientRect();
    UpdateScrollBars();
    if (oldClient.Width() != newClient.Width() || oldClient.Height() != newClient.Height()) {
        if (FSurface) {
            const TSize s = BoundedSurfaceSize();
            ResizeSurface(s);
            InvalidateRect(ClientRect(), true);
            FUpdateRegion = TRegion(Rect(0, 0, s.cx, s.cy));
        }
        // While loading, children keep the bounds they have; Realign defers itself in that state.
        if (!ComponentState().Contains(csLoading)) ApplyAnchors({oldClient.Width(), oldClient.Height()});
        Realign();
        Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(newClient.Width(), newClient.Height()));
    }
    // a window that moved hears of its client area's new place in its parent
    if (moved && FHandle) {
        const Integer b = BorderWidthNC();
        Perform(WM_MOVE, 0, MakeLParam(FLeft + b, FTop + b));
    }
}

void TWinControl::WindowMoved(Integer left, Integer top)
{
    if (left == FLeft && top == FTop) return;
    // The base version is called by name, so the position does not go back to the window system.
    TControl::UpdateBoundsRect(Bounds(left, top, FWidth, FHeight));
    const Integer b = BorderWidthNC();
    Perform(WM_MOVE, 0, MakeLParam(FLeft + b, FTop + b));
}

void TWinControl::WindowResized(Integer width, Integer height)
{
    // the size the window system holds of a window larger than that (or of no size) is its own
    const TSize held = TWindowSurface::WindowSize(FWidth, FHeight, WindowSystem().WindowPixelRatio(FHandle), !FParent);
    // A report of the size already held for this control brings no news, so the control keeps its
    // own width and height, which may be larger.
    if (width == held.cx && height == held.cy) {
        width = FWidth;
        height = FHeight;
    }
    const TSize surface = BoundedSurfaceSize();
    // An equal size is not enough to stop: a surface that no longer fits still has to be resized.
    if (width == FWidth && height == FHeight && FSurface && FSurface->Width() == surface.cx &&
        FSurface->Height() == surface.cy)
        return;
    TRect r = Bounds(FLeft, FTop, width, height);
    TRect oldClient = ClientRect();
    TControl::UpdateBoundsRect(r);
    TRect newClient = ClientRect();
    if (FSurface) {
        const TSize s = BoundedSurfaceSize();
        ResizeSurface(s);
        FUpdateRegion = TRegion(Rect(0, 0, s.cx, s.cy));
        FErasePending = true;
    }
    ApplyAnchors({oldClient.Width(), oldClient.Height()});
    Realign();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(newClient.Width(), newClient.Height()));
    Resize();
}
