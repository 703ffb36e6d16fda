// The canvas: its device, the mapping from logical units to the device's, its state (colours,
// modes, clip, saved states), and the one way every drawing call takes to the device's pixels.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasHook.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/RtlMath.h"

TCanvas::TCanvas() = default;

TCanvas::TCanvas(TPaintDevice* device) : FDevice(device) {}

TCanvas::~TCanvas() = default;

void TCanvas::SetDevice(TPaintDevice* device)
{
    FDevice = device;
    FBrushRealized = FFontRealized = false;
}

void TCanvas::Reset()
{
    FState = TState();
    FSaved.clear();
    FPath.clear();
    FPathOpen = false;
    FVisible.reset();
    FPen.Assign(TPen());
    FBrush.Assign(TBrush());
    FFont.Assign(TFont());
    FPenPos = TPoint();
    FCopyMode = cmSrcCopy;
    FBrushRealized = FFontRealized = false;
}

HDC TCanvas::Handle()
{
    return Guarded([&]() -> HDC {
        Realize();
        return this;
    });
}

// As the canvas's own calls do before drawing: a changed font's colour becomes the text colour (a
// colour set on the handle since stays until the font changes), and a changed brush sets the background (solid brush: opaque in its colour; others: transparent).
// The font is kept at the resolution it counts its points at (a printer's), so that it compares
// the same until it changes.
void TCanvas::Realize()
{
    if (!FFontRealized || !FRealizedFont.SameAs(FFont)) {
        FState.TextColor = FFont.Color();
        FRealizedFont.SetPixelsPerInch(FFont.PixelsPerInch());
        FRealizedFont.Assign(FFont);
        FFontRealized = true;
    }
    if (FBrushRealized && FRealizedBrush.SameAs(FBrush)) return;
    FRealizedBrush.Assign(FBrush);
    FBrushRealized = true;
    if (FBrush.Style() == TBrushStyle::bsSolid && !FBrush.Bitmap()) {
        FState.BkColor = FBrush.Color();
        FState.BkMode = OPAQUE;
    } else {
        FState.BkMode = TRANSPARENT;
    }
}

double TCanvas::ScaleX() const
{
    return FState.WindowExt.cx == 0 ? 1.0 : double(FState.ViewportExt.cx) / FState.WindowExt.cx;
}

double TCanvas::ScaleY() const
{
    return FState.WindowExt.cy == 0 ? 1.0 : double(FState.ViewportExt.cy) / FState.WindowExt.cy;
}

TPoint TCanvas::ToDevice(TPoint p) const
{
    double x = (double(p.X) - FState.WindowOrg.X) * ScaleX() + FState.ViewportOrg.X;
    double y = (double(p.Y) - FState.WindowOrg.Y) * ScaleY() + FState.ViewportOrg.Y;
    auto device = [](double v) {
        return static_cast<Integer>(std::clamp(std::floor(v + 0.5), -double(MaxDeviceCoordinate), double(MaxDeviceCoordinate)));
    };
    return {device(x * FState.PlaceSX + FState.PlaceDX), device(y * FState.PlaceSY + FState.PlaceDY)};
}

TPoint TCanvas::LPtoDP(TPoint p) const { return ToDevice(p); }

TPoint TCanvas::DPtoLP(TPoint p) const
{
    double x = ((p.X - FState.PlaceDX) / FState.PlaceSX - FState.ViewportOrg.X) / ScaleX() + FState.WindowOrg.X;
    double y = ((p.Y - FState.PlaceDY) / FState.PlaceSY - FState.ViewportOrg.Y) / ScaleY() + FState.WindowOrg.Y;
    return {static_cast<Integer>(std::floor(x + 0.5)), static_cast<Integer>(std::floor(y + 0.5))};
}

TRect TCanvas::LPtoDP(const TRect& r) const
{
    TPoint a = ToDevice(r.TopLeft()), b = ToDevice(r.BottomRight());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void TCanvas::SetPlacement(double scaleX, double scaleY, double offsetX, double offsetY)
{
    FState.PlaceSX = scaleX;
    FState.PlaceSY = scaleY;
    FState.PlaceDX = offsetX;
    FState.PlaceDY = offsetY;
}

Integer FixedUnitsPerInch(int mapMode)
{
    static const Integer unitsPerInch[] = {0, 0, 254, 2540, 100, 1000, 1440};
    return mapMode >= MM_LOMETRIC && mapMode <= MM_TWIPS ? unitsPerInch[mapMode] : 0;
}

int TCanvas::SetMapMode(int mode)
{
    int old = FState.MapMode;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    FState.MapMode = mode;
    // Fixed modes: window units per inch against the device's pixels per inch; y grows upwards.
    Integer dpiX = GetDeviceCaps(LOGPIXELSX), dpiY = GetDeviceCaps(LOGPIXELSY);
    if (mode == MM_TEXT) {
        FState.WindowExt = FState.ViewportExt = {1, 1};
    } else if (mode <= MM_TWIPS) {
        FState.WindowExt = {FixedUnitsPerInch(mode), FixedUnitsPerInch(mode)};
        FState.ViewportExt = {dpiX, -dpiY};
    }
    // isotropic and anisotropic start from the extents of the mode before
    if (mode == MM_ISOTROPIC) ScaleExtents();
    return old;
}

// Isotropic mapping keeps one unit the same size on both axes: the larger scale gives way.
void TCanvas::ScaleExtents()
{
    if (FState.MapMode != MM_ISOTROPIC || FState.WindowExt.cx == 0 || FState.WindowExt.cy == 0) return;
    double sx = std::abs(ScaleX()), sy = std::abs(ScaleY());
    // the extents may be any integers (a picture file's): the new one saturates
    auto scaled = [](Integer sign, double scale, Integer extent) {
        return Saturated((sign < 0 ? -1 : 1) * std::llround(scale * std::abs(double(extent))));
    };
    if (sx < sy) FState.ViewportExt.cy = scaled(FState.ViewportExt.cy, sx, FState.WindowExt.cy);
    else if (sy < sx) FState.ViewportExt.cx = scaled(FState.ViewportExt.cx, sy, FState.WindowExt.cx);
}

TSize TCanvas::SetWindowExt(Integer cx, Integer cy)
{
    TSize old = FState.WindowExt;
    if (FState.MapMode < MM_ISOTROPIC || cx == 0 || cy == 0) return old;
    FState.WindowExt = {cx, cy};
    ScaleExtents();
    return old;
}

TSize TCanvas::SetViewportExt(Integer cx, Integer cy)
{
    TSize old = FState.ViewportExt;
    if (FState.MapMode < MM_ISOTROPIC || cx == 0 || cy == 0) return old;
    FState.ViewportExt = {cx, cy};
    ScaleExtents();
    return old;
}

TPoint TCanvas::SetWindowOrg(Integer x, Integer y)
{
    TPoint old = FState.WindowOrg;
    FState.WindowOrg = {x, y};
    return old;
}

TPoint TCanvas::SetViewportOrg(Integer x, Integer y)
{
    TPoint old = FState.ViewportOrg;
    FState.ViewportOrg = {x, y};
    return old;
}

// The device-context state below belongs to the handle: a font or brush chosen before is selected
// into it first, so the value set here is the one the next drawing uses.
int TCanvas::SetBkMode(int mode)
{
    Realize();
    int old = FState.BkMode;
    if (mode == TRANSPARENT || mode == OPAQUE) FState.BkMode = mode;
    return old;
}

TColor TCanvas::SetBkColor(TColor color)
{
    Realize();
    TColor old = FState.BkColor;
    FState.BkColor = color;
    return old;
}

TColor TCanvas::SetTextColor(TColor color)
{
    Realize();
    TColor old = FState.TextColor;
    FState.TextColor = color;
    return old;
}

int TCanvas::SetTextAlign(int align)
{
    int old = FState.TextAlign;
    FState.TextAlign = align;
    return old;
}

int TCanvas::SetROP2(int r2)
{
    int old = GetROP2();
    static const TPenMode modes[17] = {TPenMode::pmCopy, TPenMode::pmBlack, TPenMode::pmNotMerge,
        TPenMode::pmMaskNotPen, TPenMode::pmNotCopy, TPenMode::pmMaskPenNot, TPenMode::pmNot, TPenMode::pmXor,
        TPenMode::pmNotMask, TPenMode::pmMask, TPenMode::pmNotXor, TPenMode::pmNop, TPenMode::pmMergeNotPen,
        TPenMode::pmCopy, TPenMode::pmMergePenNot, TPenMode::pmMerge, TPenMode::pmWhite};
    if (r2 >= 1 && r2 <= 16) FPen.SetMode(modes[r2]);
    return old;
}

int TCanvas::GetROP2() const { return raster::PenModeToRop2(FPen.Mode()); }

// The clip holds only what the device can reach: its pieces never outnumber what the device's
// pixels tell apart, whatever regions were taken into it.
int TCanvas::SelectClipRgn(const TRegion* region)
{
    return Guarded([&]() -> int {
        std::optional<TRegion> clip;
        if (region) {
            clip = *region;
            if (FDevice) clip->Combine(TRegion(FDevice->ClipArea()), RGN_AND);
        }
        ReplaceClip(std::move(clip));
        ClipTaken(FState.Clip ? &*FState.Clip : nullptr, RGN_COPY);
        return FState.Clip ? FState.Clip->Kind() : SIMPLEREGION;
    });
}

void TCanvas::TSaved::NoteClipChange(TRegion changed)
{
    if (changed.IsEmpty()) return;
    ChangedRects += changed.RectCount();
    ClipChanges.push_back(std::move(changed));
    if (ChangedRects <= JoinedRects + 4096) return;
    JoinedClipChanges.Combine(TRegion::ExclusiveOr(std::move(ClipChanges)), RGN_XOR);
    ClipChanges.clear();
    ChangedRects = 0;
    JoinedRects = JoinedClipChanges.RectCount();
}

bool TCanvas::KeepsClipChanges() const { return !FSaved.empty() && FSaved.back().State.Clip; }

void TCanvas::ReplaceClip(std::optional<TRegion> clip)
{
    if (KeepsClipChanges()) {
        TRegion changed = FState.Clip.value_or(TRegion());
        if (clip) changed.Combine(*clip, RGN_XOR);
        FSaved.back().NoteClipChange(std::move(changed));
    }
    FState.Clip = std::move(clip);
}

void TCanvas::CombineClip(const TRegion& region, int mode)
{
    TRegion& clip = *FState.Clip;
    if (KeepsClipChanges()) {
        // the pixels of the clip the region leaves out or takes out (found from the rectangle's
        // sides for a rectangle), those of the region the clip lacks, or the region's own
        const bool rectangle = region.Kind() == SIMPLEREGION;
        TRegion changed;
        if (mode == RGN_AND && rectangle) {
            changed = clip.Outside(region.BoundingRect());
        } else if (mode == RGN_DIFF && rectangle) {
            changed = clip.Within(region.BoundingRect());
        } else {
            changed = mode == RGN_AND || mode == RGN_DIFF ? clip : region;
            if (mode == RGN_AND) changed.Combine(region, RGN_DIFF);
            else if (mode == RGN_DIFF) changed.Combine(region, RGN_AND);
            else if (mode == RGN_OR) changed.Combine(clip, RGN_DIFF);
        }
        FSaved.back().NoteClipChange(std::move(changed));
    }
    clip.Combine(region, mode);
}

void TCanvas::SetVisibleRegion(const TRegion* region)
{
    Guarded([&] {
        if (region) FVisible = *region;
        else FVisible.reset();
    });
}

int TCanvas::ExtSelectClipRgn(const TRegion* region, int mode)
{
    return Guarded([&]() -> int {
        if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
        if (mode == RGN_COPY || !region) return SelectClipRgn(mode == RGN_COPY ? region : nullptr);
        if (!FState.Clip) ReplaceClip(TRegion(FDevice ? FDevice->ClipArea() : TRect{}));
        if (FDevice && (mode == RGN_OR || mode == RGN_XOR)) {
            // what the union or difference adds stays on the device, as the clip does
            const TRect area = FDevice->ClipArea();
            TRect box;
            if (!IntersectRect(box, FState.Clip->BoundingRect(), area) || !(box == FState.Clip->BoundingRect()))
                CombineClip(TRegion(area), RGN_AND);
            TRegion within = *region;
            within.Combine(TRegion(area), RGN_AND);
            CombineClip(within, mode);
        } else {
            CombineClip(*region, mode);
        }
        ClipTaken(region, mode);
        return FState.Clip->Kind();
    });
}

int TCanvas::IntersectClipRect(Integer l, Integer t, Integer r, Integer b)
{
    return Guarded([&]() -> int {
        TRegion rg(LPtoDP(Rect(l, t, r, b)));
        return ExtSelectClipRgn(&rg, RGN_AND);
    });
}

int TCanvas::ExcludeClipRect(Integer l, Integer t, Integer r, Integer b)
{
    return Guarded([&]() -> int {
        TRegion rg(LPtoDP(Rect(l, t, r, b)));
        return ExtSelectClipRgn(&rg, RGN_DIFF);
    });
}

TRect TCanvas::ClipRect()
{
    TSize size = FDevice ? FDevice->DeviceSize() : TSize{};
    TRect r = Rect(0, 0, size.cx, size.cy);
    if (FState.Clip) IntersectRect(r, r, FState.Clip->BoundingRect());
    if (FVisible) IntersectRect(r, r, FVisible->BoundingRect());
    TPoint a = DPtoLP(r.TopLeft()), b = DPtoLP(r.BottomRight());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

int TCanvas::SetTextCharacterExtra(int extra)
{
    int old = FState.CharExtra;
    FState.CharExtra = extra;
    return old;
}

int TCanvas::SetStretchBltMode(int mode)
{
    int old = FState.StretchMode;
    if (mode >= 1 && mode <= 4) FState.StretchMode = mode;
    return old;
}

int TCanvas::SetPolyFillMode(int mode)
{
    int old = FState.PolyFillMode;
    if (mode == ALTERNATE || mode == WINDING) FState.PolyFillMode = mode;
    return old;
}

TLogicalPalette* TCanvas::SelectPalette(TLogicalPalette* palette)
{
    return std::exchange(FState.Palette, palette);
}

int TCanvas::SaveDC()
{
    return Guarded([&]() -> int {
        FSaved.push_back({FState, {}, {}, {}, {}, {}, 0, 0});
        if (FState.Clip) FSaved.back().State.Clip = TRegion();
        FSaved.back().Pen.Assign(FPen);
        FSaved.back().Brush.Assign(FBrush);
        FSaved.back().Font.Assign(FFont);
        StateSaved();
        return static_cast<int>(FSaved.size());
    });
}

bool TCanvas::RestoreDC(int saved)
{
    return Guarded([&]() -> bool {
        int index = saved < 0 ? static_cast<int>(FSaved.size()) + saved + 1 : saved;
        if (index < 1 || index > static_cast<int>(FSaved.size())) return false;
        // the state's clip, if it had one: the clip of the first state saved after it without one
        // (none), else the canvas's own, with every change since taken back
        TSaved& s = FSaved[size_t(index - 1)];
        if (s.State.Clip) {
            std::vector<TRegion> changes;
            size_t i = size_t(index - 1);
            for (; i < FSaved.size() && FSaved[i].State.Clip; ++i) {
                changes.push_back(std::move(FSaved[i].JoinedClipChanges));
                for (TRegion& change : FSaved[i].ClipChanges) changes.push_back(std::move(change));
            }
            TRegion clip = i == FSaved.size() ? FState.Clip.value_or(TRegion()) : TRegion();
            clip.Combine(TRegion::ExclusiveOr(std::move(changes)), RGN_XOR);
            s.State.Clip = std::move(clip);
        }
        FState = std::move(s.State);
        FPen.Assign(s.Pen);
        FBrush.Assign(s.Brush);
        FFont.Assign(s.Font);
        const int back = static_cast<int>(FSaved.size()) - index + 1;
        FSaved.resize(size_t(index - 1));
        FBrushRealized = FFontRealized = false;
        StatesRestored(back);
        return true;
    });
}

bool TCanvas::TryLock()
{
    if (!FLock.try_lock()) return false;
    ++FLockCount;
    return true;
}

Integer TCanvas::GetDeviceCaps(int index) const
{
    // without a device the canvas answers as the screen does, with no pixels
    const TSize size = FDevice ? FDevice->DeviceSize() : TSize{};
    const Integer dpiX = FDevice ? FDevice->LogPixelsX() : 96, dpiY = FDevice ? FDevice->LogPixelsY() : 96;
    switch (index) {
    case HORZRES: return size.cx;
    case VERTRES: return size.cy;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case HORZSIZE: return MulDiv(size.cx, 254, dpiX * 10);
    case VERTSIZE: return MulDiv(size.cy, 254, dpiY * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // relative pixel width, height and diagonal: square pixels
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case PHYSICALWIDTH: return FDevice ? FDevice->PhysicalSize().cx : 0;
    case PHYSICALHEIGHT: return FDevice ? FDevice->PhysicalSize().cy : 0;
    case PHYSICALOFFSETX: return FDevice ? FDevice->PhysicalOffset().X : 0;
    case PHYSICALOFFSETY: return FDevice ? FDevice->PhysicalOffset().Y : 0;
    default: return 0;
    }
}

TColor TCanvas::Pixel(Integer x, Integer y)
{
    TPixelBuffer buf;
    if (!GetPixels(buf)) return clNone;
    const Integer ratio = PixelRatio();
    TPoint d = ToDevice({x, y});
    d = {d.X * ratio, d.Y * ratio};
    if (d.X < 0 || d.Y < 0 || d.X >= buf.Width || d.Y >= buf.Height) return clNone;
    return raster::FromPixel(buf.Row(d.Y)[d.X]);
}

void TCanvas::SetPixel(Integer x, Integer y, TColor color)
{
    Guarded([&] {
        // Pictures are drawn pixel by pixel: on a raster device of one pixel per unit, with no path
        // recording and nobody watching the operations, the pixel is written here as the operation
        // would write it, without making the operation.
        if (FPathOpen || CanvasOperationHook || !FDevice || FDevice->PixelRatio() != 1) {
            Run({.Kind = TCanvasOp::opPixel, .Points = {{x, y}}, .Color = color});
            return;
        }
        Changing();
        TPixelBuffer buf;
        if (FDevice->GetPixels(buf)) {
            PutPixel(buf, ToDevice({x, y}), color);
        } else {
            FDevice->Execute(*this, {.Kind = TCanvasOp::opPixel, .Points = {{x, y}}, .Color = color});
        }
        Changed();
    });
}

void TCanvas::Execute(const TCanvasOp& op)
{
    Guarded([&] { Run(op); });
}

namespace {
// Operations with the points their kind needs (a damaged picture file may hold others).
bool WellFormed(const TCanvasOp& op)
{
    switch (op.Kind) {
    case TCanvasOp::opLine:
    case TCanvasOp::opArc:
    case TCanvasOp::opPie:
    case TCanvasOp::opChord: return op.Points.size() == 2;
    case TCanvasOp::opPolygon: {
        // polygons of two vertices or more, as many as the points hold
        Int64 total = 0;
        for (const Integer count : op.Counts) {
            if (count < 2) return false;
            total += count;
        }
        return !op.Points.empty() && (op.Counts.empty() || total == Int64(op.Points.size()));
    }
    case TCanvasOp::opPolyline:
    case TCanvasOp::opPixel:
    case TCanvasOp::opText: return !op.Points.empty();
    case TCanvasOp::opAlphaBlend: return op.Source != nullptr;
    default: return true;
    }
}
}  // namespace

std::function<void(TCanvas& canvas, const TCanvasOp& op)> CanvasOperationHook;

void TCanvas::Run(const TCanvasOp& op)
{
    if (!WellFormed(op)) return;
    if (FPathOpen && AddToPath(op)) return;
    if (CanvasOperationHook) CanvasOperationHook(*this, op);
    if (!FDevice) return;
    Changing();
    TPixelBuffer buf;
    if (FDevice->GetPixels(buf)) RasterizeAtRatio(op, buf, FDevice->PixelRatio());
    else FDevice->Execute(*this, op);
    Changed();
}

// A device of several pixels per device unit: the operation is rasterised in its pixels, with the
// mapping, placement and clipping scaled by the ratio while it runs.
void TCanvas::RasterizeAtRatio(const TCanvasOp& op, const TPixelBuffer& buf, Integer ratio)
{
    if (ratio <= 1) {
        Rasterize(op, buf);
        return;
    }
    struct TRestore {
        TCanvas& Canvas;
        TState State;
        std::optional<TRegion> Visible;
        ~TRestore()
        {
            Canvas.FState = std::move(State);
            Canvas.FVisible = std::move(Visible);
            Canvas.FRatio = 1;
        }
    } restore{*this, FState, FVisible};
    FRatio = ratio;
    FState.PlaceSX *= ratio;
    FState.PlaceSY *= ratio;
    FState.PlaceDX *= ratio;
    FState.PlaceDY *= ratio;
    if (FState.Clip) FState.Clip->Scale(ratio);
    if (FVisible) FVisible->Scale(ratio);
    Rasterize(op, buf);
}

TRect TCanvas::ToPixels(const TRect& r) const
{
    const Integer ratio = PixelRatio();
    return {r.Left * ratio, r.Top * ratio, r.Right * ratio, r.Bottom * ratio};
}

TRect TCanvas::ClipBounds(const TPixelBuffer& buf) const
{
    TRect r = Rect(0, 0, buf.Width, buf.Height);
    if (FState.Clip) IntersectRect(r, r, FState.Clip->BoundingRect());
    if (FVisible) IntersectRect(r, r, FVisible->BoundingRect());
    return r;
}

void TCanvas::PutPixel(const TPixelBuffer& buf, TPoint d, TColor color)
{
    const TRect clip = ClipBounds(buf);
    const Cardinal pixel = raster::ToPixel(ColorToRGB(color));
    for (Integer y = d.Y; y < d.Y + FRatio; ++y)
        for (Integer x = d.X; x < d.X + FRatio; ++x)
            if (clip.Contains({x, y}) && (!FState.Clip || FState.Clip->Contains(x, y))) buf.Row(y)[x] = pixel;
    FDevice->Changed({d.X, d.Y, d.X + FRatio, d.Y + FRatio});
}

namespace {
bool InClip(const std::optional<TRegion>& clip, Integer x, Integer y) { return !clip || clip->Contains(x, y); }

// Keeps the parts of the spans (sorted, apart) that lie in row y of the region; no region keeps all.
void ClipSpans(TSpans& spans, const std::optional<TRegion>& region, Integer y, TSpans& scratch)
{
    if (!region) return;
    scratch.clear();
    const std::span<const TRegion::TSpan> row = region->Row(y);
    auto at = row.begin();
    for (auto [left, right] : spans) {
        while (at != row.end() && at->second <= left) ++at;
        for (auto k = at; k != row.end() && k->first < right; ++k)
            scratch.emplace_back(std::max(left, k->first), std::min(right, k->second));
    }
    spans.swap(scratch);
}
}  // namespace

void TCanvas::ReachedSpans(Integer y, Integer left, Integer right, TSpans& spans, TSpans& scratch) const
{
    spans.clear();
    if (left < right) spans.emplace_back(left, right);
    ClipSpans(spans, FState.Clip, y, scratch);
    ClipSpans(spans, FVisible, y, scratch);
}

bool TCanvas::Reaches(Integer x, Integer y) const { return InClip(FState.Clip, x, y) && InClip(FVisible, x, y); }
