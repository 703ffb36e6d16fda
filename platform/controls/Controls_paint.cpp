// Painting: the window surface and the control canvas, invalidation, WM_ERASEBKGND, WM_NCPAINT and
// WM_PAINT for invalidated areas only, graphic children painted by their parent, scrolling pixels.
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/Controls_internal.h"

using namespace ControlsKernel;

// ---------------------------------------------------------------- surface and canvas
std::vector<Cardinal>& TWindowSurface::Pixels() const
{
    // The buffer is allocated on first use, so a surface that is sized and filled but not yet
    // drawn on holds no pixel memory; until then FFill alone stands for its contents.
    if (FPixels.empty()) FPixels.assign(static_cast<size_t>(PixelCount()), FFill);
    return FPixels;
}

// Sizes go out in device pixels, and the stride counts pixels, not bytes: a surface 100 wide at
// ratio 2 gives Width 200 and Stride 200. The pointer leads into FPixels, so a later Resize to
// another size or a change of ratio makes it stale.
bool TWindowSurface::GetPixels(TPixelBuffer& buffer)
{
    if (PixelCount() == 0) return false;
    buffer.Bits = Pixels().data();
    buffer.Width = FWidth * FRatio;
    buffer.Height = FHeight * FRatio;
    buffer.Stride = FWidth * FRatio;
    return true;
}

// The device pixels of an area of the surface's pixels.
void TWindowSurface::Changed(const TRect& pixelArea)
{
    // During painting nothing is shown piece by piece; PaintPending shows the painted region in
    // one go at its end.
    if (FOwner->FInPaint || !FOwner->HandleAllocated()) return;
    // Rounds towards minus infinity, which plain division does not do for negative values: at
    // ratio 2, -3 gives -2. With up built on it (3 gives 2), the area grows outward to whole units
    // and no changed pixel is left out.
    auto down = [this](Integer v) { return v >= 0 ? v / FRatio : -((-v + FRatio - 1) / FRatio); };
    auto up = [&](Integer v) { return -down(-v); };
    const TRect area{down(pixelArea.Left), down(pixelArea.Top), up(pixelArea.Right), up(pixelArea.Bottom)};
    WindowSystem().ShowArea(FOwner->WindowHandle(), Bounds(area.Left + FOrigin.X, area.Top + FOrigin.Y, area.Width(),
                                                           area.Height()));
}

// Limits first each side, then the pixel total. The width is kept and the height pays for the
// budget: width 1000 at ratio 2 with 2,000,000 pixels leaves 2,000,000 / 4 / 1000 = 500 rows. A
// negative budget counts as 0 and gives height 0.
TSize TWindowSurface::Bounded(Integer width, Integer height, Integer ratio, Int64 pixels)
{
    constexpr Integer MaxSide = 1 << 15;
    ratio = std::max<Integer>(ratio, 1);
    width = std::clamp(width, 0, MaxSide / ratio);
    height = std::clamp(height, 0, MaxSide / ratio);
    pixels = std::clamp<Int64>(pixels, 0, MaxPixels);
    if (width > 0) height = static_cast<Integer>(std::min<Int64>(height, pixels / (ratio * ratio) / width));
    return {width, height};
}

// The budget is eight screens' worth of pixels, but at least 4,194,304 (1 << 22) times the squared
// ratio, with MaxPixels above both. The inner min keeps the lower bound from passing the upper
// one, which std::clamp requires.
Int64 TWindowSurface::OwnPixels(Integer ratio)
{
    const TRect screen = WindowSystem().ScreenRect();
    const Int64 square = Int64(ratio) * ratio;
    return std::clamp(8 * Int64(screen.Width()) * screen.Height() * square, std::min(square << 22, MaxPixels), MaxPixels);
}

// Sides below 1 are raised to 1 before bounding, so an empty or negative request still asks for
// one pixel.
TSize TWindowSurface::WindowSize(Integer width, Integer height, Integer ratio, bool own)
{
    return Bounded(std::max(width, 1), std::max(height, 1), ratio, own ? OwnPixels(ratio) : MaxPixels);
}

void TWindowSurface::Resize(Integer width, Integer height, Cardinal fill)
{
    // The comparison is made with the bounded size, so an oversized request repeated does no work.
    // A call that ends here leaves the previous fill value in place too.
    const TSize bounded = Bounded(width, height, FRatio);
    if (bounded.cx == FWidth && bounded.cy == FHeight) return;
    // The overlap at the top-left is kept and the rest takes the fill. Rows are copied one by one
    // because a new width moves the start of each row in the buffer. An unallocated buffer stays
    // so and is made later by Pixels.
    if (!FPixels.empty()) {
        const Integer oldRow = FWidth * FRatio, oldRows = FHeight * FRatio;
        const Integer row = bounded.cx * FRatio, rows = bounded.cy * FRatio;
        std::vector<Cardinal> pixels(static_cast<size_t>(row) * rows, fill);
        for (Integer y = 0; y < std::min(rows, oldRows); ++y)
            std::copy_n(FPixels.begin() + static_cast<ptrdiff_t>(y) * oldRow, std::min(row, oldRow),
                        pixels.begin() + static_cast<ptrdiff_t>(y) * row);
        FPixels = std::move(pixels);
    }
    FFill = fill;
    FWidth = bounded.cx;
    FHeight = bounded.cy;
}

// Resize keeps pixels by their distance from the top-left corner. Once the origin moves, these
// would stand for other places, so the whole surface is filled; with the same origin they stay.
void TWindowSurface::Cover(const TRect& area, Cardinal fill)
{
    Resize(area.Width(), area.Height(), fill);
    if (area.TopLeft() == FOrigin) return;
    FOrigin = area.TopLeft();
    Fill(fill);
}

void TWindowSurface::Fill(Cardinal value)
{
    FFill = value;
    std::fill(FPixels.begin(), FPixels.end(), value);
}

// A new ratio drops the pixels and sets the size to 0, so the caller must call Resize afterwards,
// as RemakeSurface does. The zero size also keeps that Resize from taking the surface for
// unchanged.
void TWindowSurface::SetPixelRatio(Integer ratio)
{
    ratio = std::max<Integer>(ratio, 1);
    if (ratio == FRatio) return;
    FRatio = ratio;
    FPixels.clear();
    FWidth = FHeight = 0;
}

void TWindowSurface::Scroll(const TRect& area, Integer dx, Integer dy)
{
    TRect r;
    if (!IntersectRect(r, area, Rect(0, 0, FWidth, FHeight))) return;
    r = {r.Left * FRatio, r.Top * FRatio, r.Right * FRatio, r.Bottom * FRatio};
    dx *= FRatio;
    dy *= FRatio;
    const Integer stride = FWidth * FRatio;
    // Source and target overlap, so reading from the live buffer would pick up pixels already
    // moved. Calling Pixels here also allocates the buffer, which the direct writes to FPixels
    // below depend on.
    std::vector<Cardinal> copy(Pixels());
    for (Integer y = r.Top; y < r.Bottom; ++y)
        for (Integer x = r.Left; x < r.Right; ++x) {
            // Looks up where the pixel came from: with dx 10, x 15 takes the pixel at x 5. If the
            // source lies outside the area, the old pixel stays, and ScrollWindow marks that strip
            // for painting.
            Integer sx = x - dx, sy = y - dy;
            if (sx >= r.Left && sx < r.Right && sy >= r.Top && sy < r.Bottom)
                FPixels[static_cast<size_t>(y) * stride + x] = copy[static_cast<size_t>(sy) * stride + sx];
        }
}

// A null surface just detaches the canvas. Otherwise the clip left from earlier drawing is dropped
// before the new visible region is set, so it can't narrow the new one.
void TControlCanvas::Attach(TWindowSurface* surface, TPoint origin, const TRegion& clip)
{
    SetDevice(surface);
    if (!surface) return;
    SetViewportOrg(origin.X, origin.Y);
    SelectClipRgn(nullptr);
    SetVisibleRegion(&clip);
}

void TWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) { ScrollWindow(DeltaX, DeltaY); }

void TWinControl::ScrollWindow(Integer dx, Integer dy, const TRect* area)
{
    // Children move only when the whole client area scrolls. The loop walks a copy, so a change to
    // FControls caused by SetBounds does not disturb it.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (!area) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    if (!FSurface) return;
    TRect client = area ? *area : ClientRect();
    Integer b = BorderWidthNC();
    TRect dev = client;
    OffsetRect(dev, b, b);
    FSurface->Scroll(dev, dx, dy);
    // What scrolled in from outside needs painting; so do pending areas that moved.
    FUpdateRegion.Offset(dx, dy);
    // Exposed is the area minus the same area shifted. For a borderless 100 by 100 client and dy
    // -20, the shifted part covers rows -20 to 80, so rows 80 to 100 are left to paint.
    TRegion exposed(dev);
    TRect kept = dev;
    OffsetRect(kept, dx, dy);
    exposed.Combine(TRegion(kept), RGN_DIFF);
    FUpdateRegion.Combine(exposed, RGN_OR);
    FErasePending = true;
    if (FHandle) {
        // The moved pixels are shown at once; the exposed strip follows with the scheduled paint.
        WindowSystem().ShowArea(FHandle, dev);
        WindowSystem().SchedulePaint(FHandle);
    }
}

// The frame and scroll bars drawn here: a child window's, and a drop-down list's (a pop-up list, or
// a hint window with a scroll bar); a tool tip draws its own frame.
static bool FramedHere(const TCreateParams& params)
{
    return params.Kind == TWindowKind::wkCustom || params.Kind == TWindowKind::wkPopupList ||
           (params.Kind == TWindowKind::wkHint && (params.Style & WS_VSCROLL));
}

// Works from the parameters CreateParams gives at the time of the call. The client edge wins over
// a plain border when both are set, and a window whose frame is not drawn here counts as having no
// border.
Integer TWinControl::BorderWidthNC() const
{
    TCreateParams params;
    const_cast<TWinControl*>(this)->CreateParams(params);
    if (!FramedHere(params)) return 0;
    if (params.ExStyle & WS_EX_CLIENTEDGE) return 2;
    if ((params.Style & WS_BORDER) || (params.ExStyle & WS_EX_STATICEDGE)) return 1;
    return 0;
}

// The result starts at 0, 0; to get window coordinates, callers shift it by the border width. A
// window 100 wide with a client edge and a vertical bar of size 16 has a client width of 100 - 4 -
// 16 = 80.
TRect TWinControl::ClientRect() const
{
    Integer b = BorderWidthNC();
    Integer w = FWidth - 2 * b, h = FHeight - 2 * b;
    if (HasScrollBar(SB_VERT)) w -= FScrollBars[1].Look.Size;
    if (HasScrollBar(SB_HORZ)) h -= FScrollBars[0].Look.Size;
    return Rect(0, 0, std::max(w, 0), std::max(h, 0));
}

bool TWinControl::TScrollBarState::Visible() const
{
    if (!Shown) return false;
    if (KeepShown) return true;
    // Both ends of the range count: 0 to 99 holds 100 positions, so a page of 100 hides the bar
    // and a page of 99 shows it. With a page of 0, nMax above nMin is enough.
    Integer range = Info.nMax - Info.nMin + 1;
    return Info.nMax > Info.nMin && (Info.nPage == 0 || static_cast<Integer>(Info.nPage) < range);
}

bool TWinControl::HasScrollBar(int bar) const
{
    TCreateParams params;
    const_cast<TWinControl*>(this)->CreateParams(params);
    if (!FramedHere(params)) return false;
    const Cardinal style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    return (params.Style & style) && FScrollBars[bar == SB_VERT ? 1 : 0].Visible();
}

// The client rectangle is passed in window coordinates. HasScrollBar is sent for both bars, so one
// no longer needed is reported as hidden.
void TWinControl::UpdateScrollBars()
{
    if (!FHandle) return;
    TRect client = ClientRect();
    Integer b = BorderWidthNC();
    OffsetRect(client, b, b);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const SCROLLINFO& i = ScrollBarState(bar).Info;
        WindowSystem().SetScrollBar(FHandle, bar, HasScrollBar(bar), i.nMin, i.nMax, static_cast<int>(i.nPage),
                                    i.nPos, ScrollBarState(bar).Look, client);
    }
}

TPoint TWinControl::ClientOrigin() const
{
    if (FHandle) {
        Integer b = BorderWidthNC();
        return WindowSystem().ClientToScreen(FHandle, {b, b});
    }
    return TControl::ClientOrigin();
}

void TWinControl::Invalidate() { InvalidateRect(ClientRect(), !FControlStyle.Contains(csOpaque)); }

// Takes client coordinates, but FUpdateRegion is kept in window coordinates, hence the shift by
// the border. A window without a surface has no region to add to, so just a paint is scheduled.
void TWinControl::InvalidateRect(const TRect& r, bool erase)
{
    if (!FHandle) return;
    if (!FSurface) {
        WindowSystem().SchedulePaint(FHandle);
        return;
    }
    Integer b = BorderWidthNC();
    TRect client = ClientRect();
    TRect area;
    if (!IntersectRect(area, r, client)) return;
    OffsetRect(area, b, b);
    FUpdateRegion.Combine(TRegion(area), RGN_OR);
    // One flag serves the whole pending region: a later call with erase false does not take back
    // an erase already asked for.
    if (erase) FErasePending = true;
    WindowSystem().SchedulePaint(FHandle);
}

// Takes the area out of the pending region but leaves a scheduled paint standing; if nothing else
// is pending, PaintPending finds the region empty and returns.
void TWinControl::ValidateRect(const TRect& r)
{
    TRect area = r;
    Integer b = BorderWidthNC();
    OffsetRect(area, b, b);
    FUpdateRegion.Combine(TRegion(area), RGN_DIFF);
}

namespace {
// The window and every window it lies in are visible (one without a parent stands on its own).
bool OnScreen(const TWinControl* window)
{
    for (; window; window = window->Parent())
        if (!window->Visible()) return false;
    return true;
}
}  // namespace

// Only a window on the screen paints at once: one in a window not yet shown keeps what is
// pending, and paints it when it comes on the screen, as its painting then finds it shown.
void TWinControl::Update()
{
    if (FHandle && FSurface && OnScreen(this)) PaintPending(true);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

TControlCanvas& TWinControl::WindowCanvas()
{
    if (!FWindowCanvas) FWindowCanvas = std::make_unique<TControlCanvas>(this);
    // Outside painting the canvas is attached anew on each call, so its clip follows the present
    // client area. During painting it must be left alone, or the narrower clip PaintPending set
    // would be lost.
    if (!FInPaint && FSurface) {
        Integer b = BorderWidthNC();
        TRect client = ClientRect();
        OffsetRect(client, b, b);
        FWindowCanvas->Attach(FSurface.get(), {b, b}, TRegion(client));
    }
    return *FWindowCanvas;
}

// The part of the control inside the parent's shown client area, in the control's own coordinates.
// At Left -30 with width 200 in a parent showing 100, it runs from 30 to 130. The parent's size is
// found the same way, so the limits of the outer windows come through.
TRect TControl::ShownRect() const
{
    const Integer width = std::max(FWidth, 0), height = std::max(FHeight, 0);
    TRect shown = Rect(0, 0, width, height);
    if (FParent) {
        const TSize client = FParent->ShownClientSize();
        shown = Rect(std::clamp(-FLeft, 0, width), std::clamp(-FTop, 0, height), std::clamp(client.cx - FLeft, 0, width),
                     std::clamp(client.cy - FTop, 0, height));
    }
    const TSize bounded = TWindowSurface::Bounded(shown.Width(), shown.Height());
    return Bounds(shown.Left, shown.Top, bounded.cx, bounded.cy);
}

TSize TControl::ShownSize() const
{
    const TRect rect = ShownRect();
    // Measured from the control's corner to the far edge of the shown part (130 in the case
    // above), since a surface starts at that corner. This can exceed the bounded shown part, so it
    // is bounded again.
    const TSize shown = TWindowSurface::Bounded(rect.Right, rect.Bottom);
    // The part held begins at the control's top-left corner: of a control lying further left of
    // or above its parent than that part reaches, none shows.
    if (FParent && (FLeft + shown.cx <= 0 || FTop + shown.cy <= 0)) return {0, 0};
    return shown;
}

TSize TWinControl::ShownClientSize() const
{
    const TSize window = ShownSize();
    const TRect client = ClientRect();
    const Integer b = BorderWidthNC();
    // One border width is taken off, because the client area begins that far into the window; the
    // far border is already left out of the client size.
    return {std::max(0, std::min(client.Width(), window.cx - b)), std::max(0, std::min(client.Height(), window.cy - b))};
}

TSize TWinControl::BoundedSurfaceSize() const
{
    const TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    // CountSurfacePixels adds to the window and its ancestors, so the topmost window holds the
    // total for the tree. This window's present surface is taken out, as the new size replaces it.
    const Int64 others = top->FSurfacePixels - (FSurface ? FSurface->PixelCount() : 0);
    const Integer ratio = FSurface ? FSurface->PixelRatio() : 1;
    const TRect screen = WindowSystem().ScreenRect();
    const Int64 together = std::max(TWindowSurface::MaxPixels, 8 * Int64(screen.Width()) * screen.Height() * ratio * ratio);
    // A child may use what the tree's budget has left; a topmost window is also held to OwnPixels.
    // If the others have used it up, the value is 0 or less and Bounded returns no rows.
    const Int64 most = FParent ? together - others : std::min(together - others, TWindowSurface::OwnPixels(ratio));
    const TSize wanted = SurfaceSize(), shown = ShownSize();
    return TWindowSurface::Bounded(std::min(wanted.cx, shown.cx), std::min(wanted.cy, shown.cy), ratio, most);
}

// Whatever changes a surface's PixelCount must report the difference here, or the totals
// BoundedSurfaceSize relies on drift.
void TWinControl::CountSurfacePixels(Int64 delta)
{
    for (TWinControl* window = this; window; window = window->FParent) window->FSurfacePixels += delta;
}

void TWinControl::ResizeSurface(TSize size)
{
    const Int64 before = FSurface->PixelCount();
    FSurface->Resize(size.cx, size.cy, static_cast<Cardinal>(ColorToRGB(FColor)));
    CountSurfacePixels(FSurface->PixelCount() - before);
}

void TWinControl::DropSurface()
{
    if (!FSurface) return;
    // The count must be taken while the surface still exists.
    CountSurfacePixels(-FSurface->PixelCount());
    FSurface.reset();
}

void TWinControl::RemakeSurface()
{
    const Int64 before = FSurface->PixelCount();
    FSurface->SetPixelRatio(WindowSystem().WindowPixelRatio(FHandle));
    // SetPixelRatio may already have emptied the surface. The totals must reflect that before
    // BoundedSurfaceSize subtracts the present count, or the old pixels would be charged to the
    // other windows.
    CountSurfacePixels(FSurface->PixelCount() - before);
    const TSize s = BoundedSurfaceSize();
    ResizeSurface(s);
    FUpdateRegion = TRegion(Rect(0, 0, s.cx, s.cy));
    FErasePending = true;
}

// Does nothing while the ratio is unchanged. After remaking the surface it reports the new density
// as 96 times the ratio, so 192 for ratio 2.
void TWinControl::FollowPixelRatio()
{
    if (!FHandle || !FSurface || WindowSystem().WindowPixelRatio(FHandle) == FSurface->PixelRatio()) return;
    RemakeSurface();
    WindowSystem().SchedulePaint(FHandle);
    // what the window keeps drawn for its pixels (a picture made for the screen) is drawn again
    Perform(WM_DPICHANGED, 96 * FSurface->PixelRatio(), 0);
}

void TWinControl::PaintPending(bool show)
{
    if (!FSurface || FInPaint) return;
    // The allowed size also depends on the parents and on the other surfaces in the tree, so it is
    // worked out afresh before painting; a changed size makes everything pending.
    const TSize size = BoundedSurfaceSize();
    if (FSurface->Width() != size.cx || FSurface->Height() != size.cy) {
        ResizeSurface(size);
        FUpdateRegion = TRegion(Rect(0, 0, size.cx, size.cy));
        FErasePending = true;
    }
    if (FUpdateRegion.IsEmpty()) return;
    // The pending state is taken and cleared before any handler runs, so an area invalidated
    // during painting is kept for the next one.
    TRegion region = FUpdateRegion;
    bool erase = FErasePending;
    FUpdateRegion = TRegion();
    FErasePending = false;
    Integer b = BorderWidthNC();
    // This has to come before FInPaint is set below, because WMNCPaint clears that flag when it
    // finishes.
    if (b > 0 || (HasScrollBar(SB_HORZ) && HasScrollBar(SB_VERT))) Perform(WM_NCPAINT);
    TRect client = ClientRect();
    OffsetRect(client, b, b);
    TRegion clip = region;
    clip.Combine(TRegion(client), RGN_AND);
    TControlCanvas& canvas = WindowCanvas();
    FInPaint = true;
    try {
        canvas.Attach(FSurface.get(), {b, b}, clip);
        canvas.SetWindowOrg(0, 0);
        if (erase) Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(&canvas));
        Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(&canvas));
    } catch (...) {
        // Were the flag left set, PaintPending would return at its start from then on and the
        // window would stop painting.
        FInPaint = false;
        throw;
    }
    FInPaint = false;
    if (show && FHandle) WindowSystem().ShowArea(FHandle, region.BoundingRect());
}

void TWinControl::WMEraseBkgnd(TMessage& message)
{
    auto* canvas = reinterpret_cast<TCanvas*>(message.WParam);
    if (canvas && FBrush.Bitmap()) {
        // A pattern brush tiles its bitmap from the window's top-left corner.
        canvas->Brush().Assign(FBrush);
        canvas->FillRect(canvas->ClipRect());
    } else if (canvas) {
        // Filling the clip rectangle limits the erasing to the area being painted.
        canvas->FillRectColor(canvas->ClipRect(), FColor);
    }
    message.Result = 1;
}

std::vector<Cardinal> TWinControl::TakeNativeOverlay(TRect& area)
{
    FInPaint = true;   // what is drawn now shows with this painting
    try {
        Perform(WM_NCPAINT);
    } catch (...) {
        FInPaint = false;
        throw;
    }
    FInPaint = false;
    if (!FNativeOverlay) return {};
    const Cardinal* bits = FNativeOverlay->Bits();
    const size_t count = static_cast<size_t>(FNativeOverlay->Width()) * FNativeOverlay->Height();
    // NotDrawnOver marks untouched pixels; if nothing else is found, there is no overlay to hand
    // over and area is left unset.
    if (std::all_of(bits, bits + count, [](Cardinal p) { return p == NotDrawnOver; })) return {};
    const TSize size = FNativeOverlay->DeviceSize();
    area = Bounds(FNativeOverlay->Origin().X, FNativeOverlay->Origin().Y, size.cx, size.cy);
    std::vector<Cardinal> pixels(bits, bits + count);
    // The marker is put back so that the next call reports just what is drawn after this one.
    FNativeOverlay->Fill(NotDrawnOver);
    return pixels;
}

// The frame, and the corner between two window scroll bars in the face colour.
void TWinControl::WMNCPaint(TMessage&)
{
    if (!FSurface) return;
    TCreateParams params;
    CreateParams(params);
    TCanvas canvas(FSurface.get());
    // With the flag set, TWindowSurface::Changed does not show the frame line by line.
    FInPaint = true;
    const Integer b = BorderWidthNC();
    if (HasScrollBar(SB_HORZ) && HasScrollBar(SB_VERT)) {
        const TRect client = ClientRect();
        canvas.FillRectColor(Bounds(b + client.Width(), b + client.Height(), FScrollBars[1].Look.Size,
                                    FScrollBars[0].Look.Size), clBtnFace);
    }
    // Two rings, shadow at the top and left, light at the bottom and right. As in GDI, a line
    // leaves out its end point, so the last line of each ring runs one pixel further, to -1 and to
    // 0, to include the corner.
    if (b > 0 && (params.ExStyle & WS_EX_CLIENTEDGE)) {
        canvas.Pen().SetColor(clBtnShadow);
        canvas.MoveTo(0, FHeight - 1);
        canvas.LineTo(0, 0);
        canvas.LineTo(FWidth - 1, 0);
        canvas.Pen().SetColor(clBtnHighlight);
        canvas.LineTo(FWidth - 1, FHeight - 1);
        canvas.LineTo(-1, FHeight - 1);
        canvas.Pen().SetColor(cl3DDkShadow);
        canvas.MoveTo(1, FHeight - 2);
        canvas.LineTo(1, 1);
        canvas.LineTo(FWidth - 2, 1);
        canvas.Pen().SetColor(cl3DLight);
        canvas.LineTo(FWidth - 2, FHeight - 2);
        canvas.LineTo(0, FHeight - 2);
    } else if (b > 0) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(Rect(0, 0, FWidth, FHeight));
    }
    FInPaint = false;
}

void TWinControl::WMPaint(TMessage& message)
{
    // Without a surface of its own the window leaves its painting to the default handling.
    if (!FSurface) {
        DefaultHandler(message);
        return;
    }
    PaintHandler(message);
}

void TWinControl::PaintHandler(TMessage& message)
{
    auto* canvas = reinterpret_cast<TCanvas*>(message.WParam);
    if (!canvas) return;
    // A device context of another window: the control paints onto it, not onto its own surface.
    TCanvas* const outer = FPaintCopyCanvas;
    // Any canvas but the window's own means painting a copy. The outer canvas is put back
    // afterwards, and csPaintCopy goes only when no outer copy is under way, so nested copies keep
    // the state.
    const bool copy = canvas != FWindowCanvas.get();
    if (copy) {
        FPaintCopyCanvas = canvas;
        FControlState.Include(csPaintCopy);
    }
    try {
        // The window's own picture comes first, so the graphic children lie on top of it.
        PaintWindow(*canvas);
        PaintControls(*canvas);
    } catch (...) {
        FPaintCopyCanvas = outer;
        if (!outer) FControlState.Exclude(csPaintCopy);
        throw;
    }
    FPaintCopyCanvas = outer;
    if (!outer) FControlState.Exclude(csPaintCopy);
}

void TWinControl::PaintWindow(TCanvas&) {}

// Paints in list order, so later controls cover earlier ones. Given First, it starts there; if
// First is not in the list, nothing is painted. Children that are not graphic controls are
// skipped.
void TWinControl::PaintControls(TCanvas& canvas, TControl* First)
{
    auto it = FControls.begin();
    if (First) it = std::find(FControls.begin(), FControls.end(), First);
    for (; it != FControls.end(); ++it) {
        auto* g = dynamic_cast<TGraphicControl*>(*it);
        if (!g || !g->Visible()) continue;
        TRect clip = canvas.ClipRect();
        TRect inter;
        if (!IntersectRect(inter, clip, g->BoundsRect())) continue;
        // The child gets an origin at its own corner and a clip of its own size. Both are undone
        // by RestoreDC, also after an exception, or the next sibling would be drawn shifted and
        // cut off.
        int saved = canvas.SaveDC();
        TPoint vp = canvas.ViewportOrg();
        canvas.SetViewportOrg(vp.X + g->Left(), vp.Y + g->Top());
        canvas.IntersectClipRect(0, 0, g->Width(), g->Height());
        // Set just for the length of the WM_PAINT call, so the control does not keep a pointer to
        // a canvas that may be gone later.
        g->FPaintCanvas = &canvas;
        try {
            g->Perform(WM_PAINT, reinterpret_cast<std::intptr_t>(&canvas));
        } catch (...) {
            g->FPaintCanvas = nullptr;
            canvas.RestoreDC(saved);
            throw;
        }
        g->FPaintCanvas = nullptr;
        canvas.RestoreDC(saved);
    }
}
