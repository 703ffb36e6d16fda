#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasHook.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <utility>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlMath.h"

namespace {
using TSpans = std::vector<std::pair<Integer, Integer>>;   // [left, right) of a row, sorted

// Memory a drawing works in, kept by the thread from one drawing to the next: taken while a drawing
// works in it and given back after, so that each drawing reuses what those before it took, whatever
// the allocator does with memory given back to it.  Drawings within drawings take their own.
template <class T>
class TReused {
public:
    TReused() : FItem(Take()) {}
    ~TReused() { Spare().push_back(std::move(FItem)); }
    TReused(const TReused&) = delete;
    TReused& operator=(const TReused&) = delete;
    T& operator*() const { return *FItem; }
    T* operator->() const { return FItem.get(); }

private:
    static std::vector<std::unique_ptr<T>>& Spare()
    {
        thread_local std::vector<std::unique_ptr<T>> spare;
        return spare;
    }
    static std::unique_ptr<T> Take()
    {
        if (Spare().empty()) return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(Spare().back());
        Spare().pop_back();
        return item;
    }
    std::unique_ptr<T> FItem;
};

// Room to find the parts of a row the clip and the visible region leave.
struct TReachedRoom {
    TSpans Spans, Scratch;
};
}  // namespace

// Paints runs of a row of the device's pixels with the pen or with the brush as the canvas holds
// them: the pen's colour (the background's in the gaps of a styled pen), or the brush's solid
// colour, hatch or pattern bitmap laid over the pixels by the brush's grid; combined with the
// destination by the pen's raster operation (FillRect copies).
class TCanvas::TPainter {
public:
    // The pen.
    TPainter(const TCanvas& canvas, const TPixelBuffer& buf)
        : FCanvas(canvas), FBuf(buf), FRop(raster::PenModeToRop2(canvas.FPen.Mode())),
          FColour(raster::ToPixel(ColorToRGB(canvas.FPen.Color()))), FBack(raster::ToPixel(ColorToRGB(canvas.FState.BkColor)))
    {
    }
    // The brush, or a solid colour instead of it; shapes take the pen's raster operation, a fill
    // copies.
    TPainter(const TCanvas& canvas, const TPixelBuffer& buf, TColor solid, bool useRop)
        : FCanvas(canvas), FBuf(buf), FRop(useRop ? raster::PenModeToRop2(canvas.FPen.Mode()) : CopyPen),
          FColour(raster::ToPixel(ColorToRGB(solid != clNone ? solid : canvas.FBrush.Color()))),
          FBack(raster::ToPixel(ColorToRGB(canvas.FState.BkColor))),
          FHatch(solid == clNone ? raster::HatchPattern(canvas.FBrush.Style()) : nullptr),
          FClear(solid == clNone && canvas.FBrush.Style() == TBrushStyle::bsClear && !canvas.FBrush.Bitmap()),
          FHatchGaps(!useRop || canvas.FState.BkMode == OPAQUE), FGrid(canvas.BrushGrid())
    {
        if (solid == clNone && canvas.FBrush.Bitmap()) canvas.FBrush.Bitmap()->GetPixels(FPattern);
        FPatterned = FPattern.Bits && FPattern.Width > 0 && FPattern.Height > 0;
    }
    // The pen's raster operation gives the same pixel applied twice, so that a pixel it covers
    // twice may be painted twice.
    bool Repeatable() const { return raster::Rop2Repeatable(FRop); }
    // Whether it paints anything: a clear brush paints no pixel.
    bool Paints() const { return !FClear; }
    // Columns first to end of row y: 1 the pen or the brush, 2 a gap of the pen.
    void Run(Integer y, Integer first, Integer end, Byte v = 1) const
    {
        if (FClear) return;
        Cardinal* row = FBuf.Row(y);
        if (!FPatterned && !FHatch) {
            const Cardinal colour = v == 1 ? FColour : FBack;
            if (FRop == CopyPen) Fill(row + first, end - first, colour);
            else
                for (Integer x = first; x < end; ++x) row[x] = raster::Rop2(FRop, colour, row[x] & 0xFFFFFF);
            return;
        }
        auto on = [&](Integer x) { return FGrid.Hatched(FHatch, x, y); };
        if (FRop == CopyPen) {
            // a pattern's or a hatch's pixels repeat along the row every pattern of cells, where
            // that is a whole number of pixels: made for the first, then copied on; a hatch that
            // leaves its gaps alone paints its lines alone
            const Integer period = FGrid.Period(FPatterned ? FPattern.Width : 8);
            const Integer step = period > 0 ? period : end - first, made = std::min(end - first, step);
            if (FPatterned || FHatchGaps) {
                for (Integer x = first; x < first + made; ++x)
                    row[x] = FPatterned ? FCanvas.PatternPixel(FPattern, FGrid, x, y) : on(x) ? FColour : FBack;
                Repeat(row + first, end - first, made);
            } else {
                for (Integer k = first; k < first + made; ++k)
                    if (on(k))
                        for (Integer x = k; x < end; x += step) row[x] = FColour;
            }
            return;
        }
        for (Integer x = first; x < end; ++x) {
            Cardinal src;
            if (FPatterned) {
                src = FCanvas.PatternPixel(FPattern, FGrid, x, y);
            } else {
                // shapes leave the hatch's gaps alone in transparent mode; fills always paint them
                if (!on(x) && !FHatchGaps) continue;
                src = on(x) ? FColour : FBack;
            }
            row[x] = raster::Rop2(FRop, src, row[x] & 0xFFFFFF);
        }
    }
    // The parts of row y from `left` to `right` that the clip and the visible region leave.
    const TSpans& Reached(Integer y, Integer left, Integer right)
    {
        FCanvas.ReachedSpans(y, left, right, FRoom->Spans, FRoom->Scratch);
        return FRoom->Spans;
    }
    // Columns left to right of row y, within the clip and the visible region.
    void Clipped(Integer y, Integer left, Integer right, Byte v = 1)
    {
        if (!FCanvas.FState.Clip && !FCanvas.FVisible) {
            Run(y, left, right, v);
            return;
        }
        for (auto [l, r] : Reached(y, left, right)) Run(y, l, r, v);
    }

private:
    static constexpr int CopyPen = 13;   // R2_COPYPEN: the colour as it is
    // The pixels in one colour: a few two at a time, then repeated.
    static void Fill(Cardinal* at, Integer count, Cardinal colour)
    {
        const uint64_t two = uint64_t(colour) << 32 | colour;
        Integer done = 0;
        for (; done + 2 <= std::min(count, 32); done += 2) std::memcpy(at + done, &two, sizeof two);
        if (done < count && count <= 32) at[done++] = colour;
        Repeat(at, count, done);
    }
    // The `count` pixels from `at` on, the first `done` of them made: those done copied onto as
    // many more, over and over.
    static void Repeat(Cardinal* at, Integer count, Integer done)
    {
        for (; done < count; done += std::min(done, count - done))
            std::memcpy(at + done, at, sizeof(Cardinal) * size_t(std::min(done, count - done)));
    }
    const TCanvas& FCanvas;
    const TPixelBuffer& FBuf;
    int FRop;
    Cardinal FColour, FBack;
    const Byte* FHatch = nullptr;
    bool FClear = false, FHatchGaps = true, FPatterned = false;
    TBrushGrid FGrid;
    TPixelBuffer FPattern;
    TReused<TReachedRoom> FRoom;
};

// The pixels one drawing operation covers, over a device area: 0 untouched, 1 pen or fill, 2 gap
// of a styled pen.  A row holds bytes only for the tiles of columns drawn on, made as they are
// drawn on, so the coverage costs what is drawn, not its area; and it knows the rows the pen or
// fill already covers from end to end, where nothing more need be drawn.  Its rows and bytes are
// memory the thread reuses from one drawing to the next.
class TCanvas::TCoverage {
public:
    explicit TCoverage(const TRect& area) : Area(area.IsEmpty() ? TRect{} : area), FStore(std::in_place)
    {
        TStore& s = **FStore;
        s.Rows.assign(size_t(Area.Height()), TRow{});
        s.Places.clear();
        s.Bytes.clear();
        FTiles = (size_t(Area.Width()) + TileWidth - 1) / TileWidth;
    }
    // A coverage that holds nothing: each pixel covered is painted as it comes, for drawings that
    // cover no pixel twice, or whose painting gives the same pixel twice over (pen and fill, no
    // gaps of a styled pen); with `less`, all but the pixels that one holds (a fill within its
    // outline).
    TCoverage(const TRect& area, TPainter& painter, const TCoverage* less = nullptr)
        : Area(area.IsEmpty() ? TRect{} : area), FPainter(&painter), FLess(less)
    {
    }
    // A coverage that paints each pixel covered as it comes, keeping only the columns of each row
    // it has covered from end to end (Full, Covers): for strokes whose painting gives the same
    // pixel twice over, and which pass over the rows they have covered.
    struct TSolidRows {};
    TCoverage(const TRect& area, TPainter& painter, TSolidRows) : TCoverage(area) { FPainter = &painter; }
    void Set(Integer x, Integer y, Byte v = 1)
    {
        if (!Area.Contains({x, y})) return;
        if (FPainter) {
            Paint(y, x, x + 1);
            if (FStore && v == 1) Solid(Row(y), x, x + 1);
            return;
        }
        TRow& row = Row(y);
        Byte& b = Tile(row, x)[Column(x)];
        if (b != 1) b = v;
        if (v == 1) Solid(row, x, x + 1);
    }
    void Span(Integer y, Integer l, Integer r)
    {
        if (y < Area.Top || y >= Area.Bottom) return;
        l = std::max(l, Area.Left);
        r = std::min(r, Area.Right);
        if (l >= r) return;
        if (FPainter) {
            Paint(y, l, r);
            if (FStore) Solid(Row(y), l, r);
            return;
        }
        TRow& row = Row(y);
        for (Integer x = l; x < r;) {
            const Integer end = std::min(r, x - Column(x) + TileWidth);
            std::fill_n(Tile(row, x) + Column(x), end - x, Byte(1));
            x = end;
        }
        Solid(row, l, r);
    }
    // Whether row y holds covered pixels.
    bool Drawn(Integer y) const { return !FPainter && Row(y).Left < Row(y).Right; }
    // Each run of covered pixels of one value among columns `left` to `right` of row y, left to
    // right: fn(first, end, value).  Tiles not drawn on are passed at once, empty stretches of a
    // tile eight pixels at a time.
    template <class Fn>
    void ForEachRun(Integer y, Integer left, Integer right, Fn fn) const
    {
        if (FPainter) return;
        const TRow& row = Row(y);
        left = std::max(left, row.Left);
        right = std::min(right, row.Right);
        Integer first = 0, end = 0;   // the run found so far, told once it ends
        Byte value = 0;
        auto found = [&](Integer from, Integer to, Byte v) {
            if (from == end && v == value) {
                end = to;
                return;
            }
            if (first < end) fn(first, end, value);
            first = from;
            end = to;
            value = v;
        };
        for (Integer x = left; x < right;) {
            const Integer tileEnd = std::min(right, x - Column(x) + TileWidth);
            if (const Byte* bits = TileBytes(row, x)) RunsOf(bits + Column(x), x, tileEnd, found);
            x = tileEnd;
        }
        if (first < end) fn(first, end, value);
    }
    // Row y covered by the pen or fill from end to end.
    bool Full(Integer y) const
    {
        if (!FStore) return false;
        const TRow& row = Row(y);
        return row.SolidLeft <= Area.Left && row.SolidRight >= Area.Right;
    }
    // Columns [left, right) of row y covered by the pen or fill, as far as they lie in the area.
    bool Covers(Integer y, std::pair<Integer, Integer> columns) const
    {
        const Integer left = std::max(columns.first, Area.Left), right = std::min(columns.second, Area.Right);
        if (left >= right) return true;
        if (!FStore) return false;
        const TRow& row = Row(y);
        return row.SolidLeft <= left && row.SolidRight >= right;
    }
    TRect Area;

private:
    static constexpr Integer TileWidth = 64;
    struct TRow {
        size_t Places = 0;                       // where its tiles' places begin, once it has tiles
        Integer Left = 0, Right = 0;             // the columns of the tiles it has, if any
        Integer SolidLeft = 0, SolidRight = 0;   // columns known to be covered by the pen or fill
    };
    struct TStore {
        std::vector<TRow> Rows;
        std::vector<uint32_t> Places;   // each tile's bytes' place in Bytes, counted from 1; 0: none
        std::vector<Byte> Bytes;
    };
    TRow& Row(Integer y) { return (**FStore).Rows[size_t(y - Area.Top)]; }
    const TRow& Row(Integer y) const { return (**FStore).Rows[size_t(y - Area.Top)]; }
    Integer Column(Integer x) const { return (x - Area.Left) % TileWidth; }
    // The bytes of the tile holding column x of the row; none where it has not been drawn on.
    const Byte* TileBytes(const TRow& row, Integer x) const
    {
        const TStore& s = **FStore;
        if (row.Left >= row.Right) return nullptr;
        const uint32_t place = s.Places[row.Places + size_t((x - Area.Left) / TileWidth)];
        return place ? s.Bytes.data() + size_t(place - 1) * TileWidth : nullptr;
    }
    // The same, the tile made (cleared) where it has not.
    Byte* Tile(TRow& row, Integer x)
    {
        TStore& s = **FStore;
        const Integer tileLeft = x - Column(x), tileRight = std::min(Area.Right, tileLeft + TileWidth);
        if (row.Left < row.Right) {
            row.Left = std::min(row.Left, tileLeft);
            row.Right = std::max(row.Right, tileRight);
        } else {
            row.Places = s.Places.size();
            s.Places.resize(s.Places.size() + FTiles, 0);
            row.Left = tileLeft;
            row.Right = tileRight;
        }
        uint32_t& place = s.Places[row.Places + size_t((x - Area.Left) / TileWidth)];
        if (!place) {
            place = static_cast<uint32_t>(s.Bytes.size() / TileWidth + 1);
            s.Bytes.resize(s.Bytes.size() + TileWidth, 0);
        }
        return s.Bytes.data() + size_t(place - 1) * TileWidth;
    }
    // Each run of one value among the bytes of columns [first, end), that of column first at
    // `bits`: found(from, to, value).
    template <class Found>
    static void RunsOf(const Byte* bits, Integer first, Integer end, Found& found)
    {
        const Integer count = end - first;
        auto eight = [&](Integer i) {
            uint64_t word;
            std::memcpy(&word, bits + i, 8);
            return word;
        };
        for (Integer i = 0; i < count;) {
            if (i + 8 <= count && eight(i) == 0) {
                i += 8;
                continue;
            }
            const Byte v = bits[i];
            if (!v) {
                ++i;
                continue;
            }
            Integer j = i + 1;
            while (j + 8 <= count && eight(j) == 0x0101010101010101u * v) j += 8;
            while (j < count && bits[j] == v) ++j;
            found(first + i, first + j, v);
            i = j;
        }
    }
    // Notes columns l to r of the row covered: joined to the covered run they meet, or in its
    // place when longer.
    static void Solid(TRow& row, Integer l, Integer r)
    {
        if (l <= row.SolidRight && r >= row.SolidLeft && row.SolidLeft < row.SolidRight) {
            row.SolidLeft = std::min(row.SolidLeft, l);
            row.SolidRight = std::max(row.SolidRight, r);
        } else if (r - l > row.SolidRight - row.SolidLeft) {
            row.SolidLeft = l;
            row.SolidRight = r;
        }
    }
    // Columns l to r of row y painted as they come, all but those `FLess` holds.
    void Paint(Integer y, Integer l, Integer r)
    {
        if (!FLess) {
            FPainter->Clipped(y, l, r);
            return;
        }
        Integer at = l;
        FLess->ForEachRun(y, l, r, [&](Integer first, Integer end, Byte) {
            if (at < first) FPainter->Clipped(y, at, first);
            at = end;
        });
        if (at < r) FPainter->Clipped(y, at, r);
    }
    std::optional<TReused<TStore>> FStore;   // none for a coverage that holds nothing
    size_t FTiles = 0;                         // tiles across a row
    TPainter* FPainter = nullptr;
    const TCoverage* FLess = nullptr;
};

namespace {
Integer DeviceCoordinate(Int64 v) { return static_cast<Integer>(std::clamp<Int64>(v, -MaxDeviceCoordinate, MaxDeviceCoordinate)); }

using RowFn = std::function<std::pair<Integer, Integer>(Integer)>;

RowFn ShapeRows(const TCanvasOp& op, const TRect& box, double sx, double sy)
{
    if (op.Kind == TCanvasOp::opRectangle) return [box](Integer y) {
        return y >= box.Top && y < box.Bottom ? std::pair{box.Left, box.Right} : std::pair{0, 0};
    };
    if (op.Kind == TCanvasOp::opRoundRect) {
        Integer cw = static_cast<Integer>(std::lround(std::abs(op.Param1 * sx)));
        Integer ch = static_cast<Integer>(std::lround(std::abs(op.Param2 * sy)));
        return [box, cw, ch](Integer y) { return raster::RoundRectRow(box, cw, ch, y); };
    }
    return [box](Integer y) { return raster::EllipseRow(box, y); };
}


// Each polygon of a polygon operation: its vertices among `points` (the operation's own, or the
// same in device units), given to fn as a vector.
template <class Fn>
void ForEachPolygon(const TCanvasOp& op, const std::vector<TPoint>& points, Fn fn)
{
    if (op.Counts.empty()) {
        fn(points);
        return;
    }
    auto at = points.begin();
    for (const Integer count : op.Counts) {
        fn(std::vector<TPoint>(at, at + count));
        at += count;
    }
}

}  // namespace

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
    Realize();
    return this;
}

// As the canvas's own calls do before drawing: a changed font's colour becomes the text colour (a
// colour set on the handle since stays until the font changes), and a changed brush sets the background (solid brush: opaque in its colour; others: transparent).
void TCanvas::Realize()
{
    if (!FFontRealized || !FRealizedFont.SameAs(FFont)) {
        FState.TextColor = FFont.Color();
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

// ---------------------------------------------------------------- mapping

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

// ---------------------------------------------------------------- state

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
    std::optional<TRegion> clip;
    if (region) {
        clip = *region;
        if (FDevice) clip->Combine(TRegion(FDevice->ClipArea()), RGN_AND);
    }
    ReplaceClip(std::move(clip));
    ClipTaken(FState.Clip ? &*FState.Clip : nullptr, RGN_COPY);
    return FState.Clip ? FState.Clip->Kind() : SIMPLEREGION;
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
    if (region) FVisible = *region;
    else FVisible.reset();
}

int TCanvas::ExtSelectClipRgn(const TRegion* region, int mode)
{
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
}

int TCanvas::IntersectClipRect(Integer l, Integer t, Integer r, Integer b)
{
    TRegion rg(LPtoDP(Rect(l, t, r, b)));
    return ExtSelectClipRgn(&rg, RGN_AND);
}

int TCanvas::ExcludeClipRect(Integer l, Integer t, Integer r, Integer b)
{
    TRegion rg(LPtoDP(Rect(l, t, r, b)));
    return ExtSelectClipRgn(&rg, RGN_DIFF);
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

// ---------------------------------------------------------------- paths

namespace {
// The outline of a rectangle whose corners are rounded by a cw x ch ellipse (an ellipse when they
// are the box's size), through the centres of its edge pixels: a closed polygon, clockwise.
std::vector<TPoint> RoundOutline(const TRect& box, Integer cw, Integer ch)
{
    const double rx = (std::min(std::abs(cw), box.Width()) - 1) / 2.0;
    const double ry = (std::min(std::abs(ch), box.Height()) - 1) / 2.0;
    const double left = box.Left + rx, right = box.Right - 1 - rx, top = box.Top + ry, bottom = box.Bottom - 1 - ry;
    const int steps = std::max(2, static_cast<int>(std::ceil((rx + ry) / 2)));
    const double pi = std::acos(-1.0);
    struct Corner { double cx, cy, from; };
    const Corner corners[] = {{left, top, pi}, {right, top, 1.5 * pi}, {right, bottom, 0}, {left, bottom, 0.5 * pi}};
    std::vector<TPoint> points;
    for (const Corner& c : corners)
        for (int i = 0; i <= steps; ++i) {
            const double a = c.from + 0.5 * pi * i / steps;
            TPoint p{static_cast<Integer>(std::lround(c.cx + rx * std::cos(a))),
                     static_cast<Integer>(std::lround(c.cy + ry * std::sin(a)))};
            if (points.empty() || !(points.back() == p)) points.push_back(p);
        }
    if (points.size() > 1 && points.back() == points.front()) points.pop_back();
    return points;
}
}  // namespace

namespace {
// The letters of a text placed as the device draws them: each mask with the device point of its
// pixel (0, 0), rendered only inside the device area `visible`; `box` receives the text's unrotated
// box.  With extra spacing every character goes out by itself, further along the baseline; so it
// does at the places `layout` gives, when given: each character's start and, last, the text's width.
// A text reaching beyond the device coordinates is cut to them.
struct TTextMask {
    TGlyphMask Mask;
    TPoint At;
};
// Where each letter of a text starts, the letters `extra` pixels further apart each, then the
// text's width: device units, cut to the device coordinates.
std::vector<Integer> LetterStarts(const TFontSpec& font, const String& text, int extra)
{
    std::vector<Integer> starts{0};
    const std::vector<Integer> widths = FontEngine().PartialWidths(font, text);
    for (size_t i = 0; i < widths.size(); ++i) starts.push_back(DeviceCoordinate(widths[i] + Int64{extra} * Int64(i + 1)));
    return starts;
}
// The unrotated box of a text `width` wide drawn from `ref` as `align` says: its top-left corner is
// where the text starts, turned with it around the reference point.
TRect TextBox(const TFontSpec& font, Integer width, TPoint ref, int align)
{
    const TFontMetrics m = FontEngine().Metrics(font);
    const double ox = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    const double oy = (align & TA_BASELINE) == TA_BASELINE ? -m.Ascent : (align & TA_BOTTOM) ? -m.Height : 0;
    const double angle = font.Orientation * M_PI / 1800.0;
    const double c = std::cos(angle), s = std::sin(angle);
    return Bounds(DeviceCoordinate(ref.X + std::llround(ox * c + oy * s)),
                  DeviceCoordinate(ref.Y + std::llround(-ox * s + oy * c)), width, m.Height);
}
std::vector<TTextMask> PlaceText(const TFontSpec& font, const String& text, TPoint ref, int align, int charExtra,
                                 const TRect& visible, TRect& box, const std::vector<Integer>* layout = nullptr)
{
    TFontEngine& engine = FontEngine();
    const Integer width = DeviceCoordinate(layout ? layout->back() : engine.TextWidth(font, text) + Int64(charExtra) * text.Length());
    box = TextBox(font, width, ref, align);
    const TPoint origin = box.TopLeft();
    const double angle = font.Orientation * M_PI / 1800.0;
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<std::pair<String, Integer>> runs;
    if (layout) {
        for (int i = 1; i <= text.Length(); ++i) runs.push_back({Copy(text, i, 1), (*layout)[size_t(i - 1)]});
    } else if (charExtra == 0) {
        runs.push_back({text, 0});
    } else {
        const std::vector<Integer> starts = LetterStarts(font, text, charExtra);
        for (int i = 1; i <= text.Length(); ++i) runs.push_back({Copy(text, i, 1), starts[size_t(i - 1)]});
    }
    std::vector<TTextMask> masks;
    for (const auto& [run, advance] : runs) {
        const TPoint runAt{DeviceCoordinate(origin.X + std::llround(advance * c)),
                           DeviceCoordinate(origin.Y - std::llround(advance * s))};
        TRect runVisible = visible;
        OffsetRect(runVisible, -runAt.X, -runAt.Y);
        TGlyphMask mask = engine.Render(font, run, runVisible);
        const TPoint at{runAt.X + mask.OriginX, runAt.Y + mask.OriginY};
        masks.push_back({std::move(mask), at});
    }
    return masks;
}

Integer FloorDiv(Integer v, Integer d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// The area of whole units of `ratio` pixels that covers an area of pixels, in units.
TRect UnitsCovering(const TRect& r, Integer ratio)
{
    return {FloorDiv(r.Left, ratio), FloorDiv(r.Top, ratio), -FloorDiv(-r.Right, ratio), -FloorDiv(-r.Bottom, ratio)};
}

// The pixels of a point or an area in units of `ratio` pixels.
TPoint PixelsOf(const TPoint& p, Integer ratio) { return {DeviceCoordinate(Int64(p.X) * ratio), DeviceCoordinate(Int64(p.Y) * ratio)}; }
TRect PixelsOf(const TRect& r, Integer ratio)
{
    const TPoint topLeft = PixelsOf(r.TopLeft(), ratio), bottomRight = PixelsOf(r.BottomRight(), ratio);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// The mask with each of its pixels a block of ratio x ratio.
TGlyphMask Enlarged(const TGlyphMask& mask, Integer ratio)
{
    TGlyphMask large{mask.Width * ratio, mask.Height * ratio, mask.OriginX * ratio, mask.OriginY * ratio, {}};
    large.Bits.resize(size_t(large.Width) * large.Height);
    for (Integer y = 0; y < large.Height; ++y)
        for (Integer x = 0; x < large.Width; ++x)
            large.Bits[size_t(y) * large.Width + x] = mask.Bits[size_t(y / ratio) * mask.Width + x / ratio];
    return large;
}

// A letter's mask at the device's pixels made to take the columns its mask `unit` at one pixel per
// unit takes, each of those `ratio` columns: its columns spread over them, each set column setting
// the columns it falls on (a wider mask's neighbouring columns merge, a narrower one's repeat).
TTextMask FittedTo(const TTextMask& letter, const TTextMask& unit, Integer ratio)
{
    const TGlyphMask& m = letter.Mask;
    const Integer width = unit.Mask.Width * ratio;
    if (m.Width == 0 || width == 0) return letter;
    TGlyphMask fitted{width, m.Height, m.OriginX, m.OriginY, {}};
    fitted.Bits.resize(size_t(width) * m.Height);
    for (Integer x = 0; x < m.Width; ++x) {
        const Integer from = x * width / m.Width, to = std::max(from + 1, (x + 1) * width / m.Width);
        for (Integer y = 0; y < m.Height; ++y)
            if (m.Bits[size_t(y) * m.Width + x])
                for (Integer k = from; k < to; ++k) fitted.Bits[size_t(y) * width + k] = 1;
    }
    return {std::move(fitted), {unit.At.X * ratio, letter.At.Y}};
}

// Whether a text's letters may be drawn one at a time, each as it is drawn alone: those of the
// scripts below Hebrew (Latin, Greek, Cyrillic, Armenian) but their combining marks.  Letters of
// the scripts above may take their shapes and places from the letters around them (joined, read
// right to left, stacked) or stand in two units: their line is drawn whole.
bool DrawnLetterByLetter(const String& text)
{
    return std::none_of(text.u16().begin(), text.u16().end(), [](char16_t c) {
        return (c >= 0x0300 && c < 0x0370) || (c >= 0x0483 && c < 0x048A) || c >= 0x0590;
    });
}

// The places a text's line puts between its letters at the device's size and, times the ratio, at
// one pixel per unit, paired, each increasing: a column of the line drawn at the device's size
// goes where the same place lies in the line at one pixel per unit, in proportion between the two
// places around it (beyond the ends, as far past the end as it lies).
class TLineMap {
public:
    TLineMap(const TFontSpec& font, const TFontSpec& unitFont, const String& text, Integer ratio)
    {
        TFontEngine& engine = FontEngine();
        const std::vector<Integer> device = engine.PartialWidths(font, text), units = engine.PartialWidths(unitFont, text);
        std::vector<std::pair<Int64, Int64>> places{
            {0, 0}, {Int64{ratio} * engine.TextWidth(unitFont, text), engine.TextWidth(font, text)}};
        for (size_t i = 0; i < device.size() && i < units.size(); ++i) places.push_back({Int64{ratio} * units[i], device[i]});
        std::sort(places.begin(), places.end());
        for (const auto& [unit, at] : places)
            if (FUnits.empty() || (unit > FUnits.back() && at > FDevice.back())) {
                FUnits.push_back(unit);
                FDevice.push_back(at);
            }
    }
    Int64 ToUnits(Int64 x) const { return Along(FDevice, FUnits, x); }
    Int64 ToDevice(Int64 x) const { return Along(FUnits, FDevice, x); }

private:
    static Int64 Along(const std::vector<Int64>& from, const std::vector<Int64>& to, Int64 x)
    {
        const size_t next = size_t(std::upper_bound(from.begin(), from.end(), x) - from.begin());
        if (next == 0) return to.front() + (x - from.front());
        if (next == from.size()) return to.back() + (x - from.back());
        const size_t k = next - 1;
        return to[k] + (x - from[k]) * (to[next] - to[k]) / (from[next] - from[k]);
    }
    std::vector<Int64> FDevice, FUnits;
};

// A line's mask drawn at the device's size from `left` made to take the columns the line takes at
// one pixel per unit: each run of set columns goes where the map puts its ends (a run taking at
// least a column), runs that come to meet joined.
TTextMask FittedTo(const TTextMask& line, Integer left, const TLineMap& map)
{
    const TGlyphMask& m = line.Mask;
    std::vector<std::pair<Int64, Int64>> runs;
    std::vector<size_t> rowRuns{0};
    for (Integer y = 0; y < m.Height; ++y) {
        const size_t rowStart = runs.size();
        m.ForEachRun(y, [&](Integer from, Integer to) {
            const Int64 start = map.ToUnits(Int64{line.At.X} + from - left);
            const Int64 end = std::max(start + 1, map.ToUnits(Int64{line.At.X} + to - left));
            if (runs.size() > rowStart && start <= runs.back().second) runs.back().second = std::max(runs.back().second, end);
            else runs.push_back({start, end});
        });
        rowRuns.push_back(runs.size());
    }
    if (runs.empty()) return {TGlyphMask{}, line.At};
    Int64 first = runs.front().first, last = runs.front().second;
    for (const auto& [start, end] : runs) {
        first = std::min(first, start);
        last = std::max(last, end);
    }
    TGlyphMask fitted{Integer(last - first), m.Height, 0, 0, {}};
    for (const auto& [start, end] : runs) fitted.Runs.push_back({Integer(start - first), Integer(end - first)});
    fitted.RowRuns = std::move(rowRuns);
    return {std::move(fitted), {DeviceCoordinate(left + first), line.At.Y}};
}

// The mask with each set pixel also set on the `reach` pixels to its right.
TGlyphMask Emboldened(const TGlyphMask& mask, Integer reach)
{
    TGlyphMask bold{mask.Width + reach, mask.Height, mask.OriginX, mask.OriginY, {}};
    bold.Bits.resize(size_t(bold.Width) * bold.Height);
    for (Integer y = 0; y < mask.Height; ++y) {
        const auto row = bold.Bits.begin() + ptrdiff_t(y) * bold.Width;
        mask.ForEachRun(y, [&](Integer first, Integer end) { std::fill(row + first, row + end + reach, Byte(1)); });
    }
    return bold;
}

// The outlines of a mask's pixels: closed polygons along the pixel edges that part set pixels
// from clear ones, in device units with corners at pixel corners, each going round with the set
// pixels on its right.  Filled by the alternate rule they cover exactly the set pixels.  They are
// found from the runs of set pixels, in a time that grows with those, not with the mask's area.
std::vector<std::vector<TPoint>> MaskOutlines(const TGlyphMask& mask, TPoint at)
{
    using TRuns = std::vector<std::pair<Integer, Integer>>;
    std::vector<TRuns> rows(size_t(mask.Height));
    for (Integer y = 0; y < mask.Height; ++y)
        mask.ForEachRun(y, [&](Integer first, Integer end) { rows[size_t(y)].push_back({first, end}); });
    // every edge between a set and a clear pixel, by its start corner: along each line between two
    // rows, where one of them is set and the other not (the upper row's bottom edges going left,
    // the lower row's top edges going right), then down the ends of the lower row's runs
    std::multimap<std::pair<Integer, Integer>, TPoint> edges;
    const TRuns none;
    for (Integer y = 0; y <= mask.Height; ++y) {
        const TRuns& above = y > 0 ? rows[size_t(y - 1)] : none;
        const TRuns& below = y < mask.Height ? rows[size_t(y)] : none;
        std::vector<Integer> ends;
        for (const TRuns* runs : {&above, &below})
            for (const auto& [first, end] : *runs) ends.insert(ends.end(), {first, end});
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        // whether a row is set from x on, its runs that end before x passed by
        auto set = [](const TRuns& runs, size_t& run, Integer x) {
            while (run < runs.size() && runs[run].second <= x) ++run;
            return run < runs.size() && runs[run].first <= x;
        };
        size_t upper = 0, lower = 0;
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const Integer from = ends[i], to = ends[i + 1];
            const bool up = set(above, upper, from), down = set(below, lower, from);
            if (up && !down) edges.insert({{to, y}, TPoint{from, y}});
            if (down && !up) edges.insert({{from, y}, TPoint{to, y}});
        }
        for (const auto& [first, end] : below) {
            edges.insert({{end, y}, TPoint{end, y + 1}});
            edges.insert({{first, y + 1}, TPoint{first, y}});
        }
    }
    std::vector<std::vector<TPoint>> outlines;
    while (!edges.empty()) {
        auto edge = edges.begin();
        const TPoint start{edge->first.first, edge->first.second};
        std::vector<TPoint> corners{start};
        TPoint p = start;
        while (edge != edges.end()) {
            const TPoint next = edge->second;
            edges.erase(edge);
            // a corner where the outline goes straight on is left out
            if (corners.size() >= 2) {
                const TPoint a = corners[corners.size() - 2], b = corners.back();
                if ((b.X - a.X) * (next.Y - b.Y) == (b.Y - a.Y) * (next.X - b.X)) corners.pop_back();
            }
            corners.push_back(next);
            p = next;
            if (p == start) break;
            edge = edges.find({p.X, p.Y});
        }
        corners.pop_back();   // the start again
        for (TPoint& c : corners) c = {c.X + at.X, c.Y + at.Y};
        outlines.push_back(std::move(corners));
    }
    return outlines;
}
}  // namespace

void TCanvas::BeginPath()
{
    FPath.clear();
    FPathOpen = true;
}

void TCanvas::EndPath() { FPathOpen = false; }

void TCanvas::AbortPath()
{
    FPath.clear();
    FPathOpen = false;
}

void TCanvas::CloseFigure()
{
    if (FPathOpen && !FPath.empty()) FPath.back().Closed = true;
}

bool TCanvas::AddToPath(const TCanvasOp& op)
{
    switch (op.Kind) {
    case TCanvasOp::opLine:
        if (FPath.empty() || FPath.back().Closed || !(FPath.back().Points.back() == op.Points[0]))
            FPath.push_back({{op.Points[0]}, false});
        FPath.back().Points.push_back(op.Points[1]);
        return true;
    case TCanvasOp::opPolyline: FPath.push_back({op.Points, false}); return true;
    case TCanvasOp::opPolygon:
        ForEachPolygon(op, op.Points, [&](std::vector<TPoint> points) { FPath.push_back({std::move(points), true}); });
        return true;
    case TCanvasOp::opRectangle: {
        const TRect& r = op.Rect;
        FPath.push_back({{{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}, true});
        return true;
    }
    case TCanvasOp::opRoundRect: FPath.push_back({RoundOutline(op.Rect, op.Param1, op.Param2), true}); return true;
    case TCanvasOp::opEllipse: FPath.push_back({RoundOutline(op.Rect, op.Rect.Width(), op.Rect.Height()), true}); return true;
    case TCanvasOp::opText: {
        // the outlines of the letters, as the text would be drawn
        TRect box;
        const TSize size = FDevice ? FDevice->DeviceSize() : TSize{};
        for (const TTextMask& m : PlaceText(DeviceFont(), op.Text, ToDevice(op.Points[0]), FState.TextAlign,
                                            FState.CharExtra, Rect(0, 0, size.cx, size.cy), box))
            for (std::vector<TPoint>& outline : MaskOutlines(m.Mask, m.At)) {
                for (TPoint& p : outline) p = DPtoLP(p);
                FPath.push_back({std::move(outline), true});
            }
        return true;
    }
    default: return false;   // drawn as usual
    }
}

void TCanvas::StrokePath()
{
    std::vector<TFigure> figures = std::move(FPath);
    FPath.clear();
    FPathOpen = false;
    for (const TFigure& f : figures)
        Run({.Kind = f.Closed ? TCanvasOp::opPolygon : TCanvasOp::opPolyline, .Points = f.Points, .Param1 = 1});
}

void TCanvas::FillPath()
{
    std::vector<TFigure> figures = std::move(FPath);
    FPath.clear();
    FPathOpen = false;
    const TPenStyle style = FPen.Style();
    FPen.SetStyle(TPenStyle::psClear);
    for (const TFigure& f : figures) Run({.Kind = TCanvasOp::opPolygon, .Points = f.Points});
    FPen.SetStyle(style);
}

bool TCanvas::WidenPath()
{
    if (FPathOpen || FPath.empty()) return false;
    std::vector<std::vector<TPoint>> outlines;
    TRect bounds;
    for (const TFigure& f : FPath) {
        std::vector<TPoint> dev;
        for (const TPoint& p : f.Points) {
            dev.push_back(ToDevice(p));
            UnionRect(bounds, bounds, {dev.back().X, dev.back().Y, dev.back().X + 1, dev.back().Y + 1});
        }
        outlines.push_back(std::move(dev));
    }
    const Integer w = DevicePenWidth();
    InflateRect(bounds, w + 1, w + 1);
    TCoverage stroke(bounds);
    const TPenStyle style = FPen.Style();
    if (style == TPenStyle::psClear) FPen.SetStyle(TPenStyle::psSolid);
    for (size_t i = 0; i < outlines.size(); ++i) StrokePath(stroke, outlines[i], FPath[i].Closed);
    FPen.SetStyle(style);
    // the covered pixels become one rectangular figure per run of a row, in logical units
    FPath.clear();
    for (Integer y = stroke.Area.Top; y < stroke.Area.Bottom; ++y) {
        Integer start = 0, end = 0;   // the run being gathered (runs of both values make one)
        auto figure = [&] {
            const TPoint a = DPtoLP({start, y}), b = DPtoLP({end, y + 1});
            FPath.push_back({{{a.X, a.Y}, {b.X, a.Y}, {b.X, b.Y}, {a.X, b.Y}}, true});
        };
        stroke.ForEachRun(y, stroke.Area.Left, stroke.Area.Right, [&](Integer first, Integer last, Byte) {
            if (first != end) {
                if (start < end) figure();
                start = first;
            }
            end = last;
        });
        if (start < end) figure();
    }
    return true;
}

std::optional<TRegion> TCanvas::PathToRegion()
{
    if (FPathOpen || FPath.empty()) return std::nullopt;
    const bool winding = FState.PolyFillMode == WINDING;
    TRegion region;
    for (const TFigure& f : FPath) {
        std::vector<TPoint> dev;
        for (const TPoint& p : f.Points) dev.push_back(ToDevice(p));
        region.Combine(TRegion::Polygon(dev, winding), winding ? RGN_OR : RGN_XOR);
    }
    FPath.clear();
    return region;
}

void TCanvas::StrokeAndFillPath()
{
    std::vector<TFigure> figures = FPath;
    FillPath();
    FPath = std::move(figures);
    StrokePath();
}

int TCanvas::SaveDC()
{
    FSaved.push_back({FState, {}, {}, {}, {}});
    if (FState.Clip) FSaved.back().State.Clip = TRegion();
    FSaved.back().Pen.Assign(FPen);
    FSaved.back().Brush.Assign(FBrush);
    FSaved.back().Font.Assign(FFont);
    StateSaved();
    return static_cast<int>(FSaved.size());
}

bool TCanvas::RestoreDC(int saved)
{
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

TFontSpec TCanvas::DeviceFont() { return ScaledFont(std::abs(ScaleY() * FState.PlaceSY)); }

// The advances are lengths along the text: scaled by the mapping and placement as lengths across.
// Advances are whole units of the size they were taken at, rounded for that size's letters: drawn
// larger or smaller (a picture enlarged onto paper), each letter would stand off by up to the
// scale, and the words fall apart.  There the letters take the font's own advances at the size
// drawn, spread evenly so that the text still ends where its advances end.
std::vector<Integer> TCanvas::GivenTextLayout(const TCanvasOp& op) const
{
    std::vector<Integer> layout;
    if (op.Kind != TCanvasOp::opText || op.Advances.empty() || op.Advances.size() != size_t(op.Text.Length()))
        return layout;
    const TPoint ref = op.Points[0];
    const Integer start = ToDevice(ref).X;
    Int64 along = 0;
    layout.push_back(0);
    for (const Integer advance : op.Advances) {
        along = std::clamp<Int64>(along + advance, -MaxDeviceCoordinate, MaxDeviceCoordinate);
        const TPoint end = Bounds(ref.X, ref.Y, static_cast<Integer>(along), 0).BottomRight();
        layout.push_back(DeviceCoordinate(std::abs(Int64(ToDevice(end).X) - start)));
    }
    const double scale = std::abs(ScaleX() * FState.PlaceSX) / FRatio;
    if (std::abs(scale - 1) < 1e-9) return layout;
    const TFontSpec font = ScaledFont(std::abs(ScaleY() * FState.PlaceSY));
    const std::vector<Integer> own = FontEngine().PartialWidths(font, op.Text);
    if (own.size() != op.Advances.size() || own.back() <= 0) return layout;
    const double spread = double(layout.back()) / own.back();
    for (size_t i = 0; i < own.size(); ++i) layout[i + 1] = static_cast<Integer>(std::lround(own[i] * spread));
    return layout;
}

TFontSpec TCanvas::ScaledFont(double scale) const
{
    TFontSpec s;
    s.Name = FFont.Name();
    // font heights are logical units, scaled by the mapping like any other length, up to the
    // largest height a font takes
    s.Height = static_cast<Integer>(std::lround(std::clamp(FFont.Height() * scale, -double(MaxFontHeight), double(MaxFontHeight))));
    if (s.Height == 0) s.Height = FFont.Height() < 0 ? -1 : 1;
    s.Style = FFont.Style();
    // whole turns left out: the same angle, in a number the device can turn the other way
    s.Orientation = FFont.Orientation() % 3600;
    s.Pitch = FFont.Pitch();
    s.Charset = FFont.Charset();
    return s;
}

namespace {
// A pen from a damaged picture, and the units it counts in, are no wider than a screen.
constexpr double MaxPenWidth = 4096;
}  // namespace

Integer TCanvas::DevicePenWidth() const
{
    if (FPen.Width() == 0) return FRatio;
    const double width = FPen.Width() * std::abs(ScaleX() * FState.PlaceSX);
    return static_cast<Integer>(std::lround(std::clamp(width, double(FRatio), MaxPenWidth)));
}

TCanvas::TPenUnits TCanvas::PenUnits() const
{
    auto unit = [&](double scale, double place) {
        const double placed = std::abs(place), unit = placed > FRatio ? placed : std::abs(scale * place);
        return std::min(std::fmax(unit, FRatio), MaxPenWidth);
    };
    return {unit(ScaleX(), FState.PlaceSX), unit(ScaleY(), FState.PlaceSY)};
}

bool TCanvas::ThinPen() const { return DevicePenWidth() <= std::lround(PenUnits().X); }

double TCanvas::PenMiddle(double unit) const
{
    if (ThinPen()) return std::min(unit, double(DevicePenWidth())) / 2;
    const Int64 w = std::max<Int64>(1, std::llround(DevicePenWidth() / unit));
    return unit * (w % 2 ? 0.5 : 1.0);
}

Integer TCanvas::PenStart(double corner, double unit) const
{
    return Saturated(static_cast<Int64>(std::floor(corner + PenMiddle(unit) - DevicePenWidth() / 2.0 + 0.5)));
}

TTextMetric TCanvas::GetTextMetrics()
{
    TFontMetrics m = FontEngine().Metrics(DeviceFont());
    double scale = std::abs(ScaleY() * FState.PlaceSY);
    auto logical = [&](Integer v) { return static_cast<Integer>(std::lround(v / scale)); };
    TTextMetric t;
    t.tmHeight = logical(m.Height);
    t.tmAscent = logical(m.Ascent);
    t.tmDescent = logical(m.Descent);
    t.tmInternalLeading = logical(m.InternalLeading);
    t.tmExternalLeading = logical(m.ExternalLeading);
    t.tmAveCharWidth = logical(m.AveCharWidth);
    t.tmMaxCharWidth = logical(m.MaxCharWidth);
    t.tmWeight = m.Weight;
    t.tmItalic = FFont.Style().Contains(TFontStyle::fsItalic);
    t.tmUnderlined = FFont.Style().Contains(TFontStyle::fsUnderline);
    t.tmStruckOut = FFont.Style().Contains(TFontStyle::fsStrikeOut);
    // low bit set means variable pitch, as the platform has it; TMPF_TRUETYPE for outline fonts
    t.tmPitchAndFamily = (m.FixedPitch ? 0 : 1) | (m.TrueType ? TMPF_TRUETYPE : 0);
    t.tmCharSet = FFont.Charset();
    return t;
}

// ---------------------------------------------------------------- canvas calls

void TCanvas::MoveTo(Integer x, Integer y) { FPenPos = {x, y}; }

void TCanvas::LineTo(Integer x, Integer y)
{
    Realize();
    Run({.Kind = TCanvasOp::opLine, .Points = {FPenPos, {x, y}}});
    FPenPos = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.empty()) return;
    Realize();
    Run({.Kind = TCanvasOp::opPolyline, .Points = points});
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.size() < 2) return;
    Realize();
    Run({.Kind = TCanvasOp::opPolygon, .Points = points});
}

void TCanvas::PolyPolygon(const std::vector<TPoint>& points, const std::vector<Integer>& counts)
{
    Realize();
    Run({.Kind = TCanvasOp::opPolygon, .Points = points, .Counts = counts});
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2)
{
    Realize();
    Run({.Kind = TCanvasOp::opRectangle, .Rect = {x1, y1, x2, y2}});
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3)
{
    Realize();
    Run({.Kind = TCanvasOp::opRoundRect, .Rect = {x1, y1, x2, y2}, .Param1 = x3, .Param2 = y3});
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2)
{
    Realize();
    Run({.Kind = TCanvasOp::opEllipse, .Rect = {x1, y1, x2, y2}});
}

void TCanvas::Arc(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Realize();
    Run({.Kind = TCanvasOp::opArc, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
}

void TCanvas::Pie(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Realize();
    Run({.Kind = TCanvasOp::opPie, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
}

void TCanvas::Chord(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Realize();
    Run({.Kind = TCanvasOp::opChord, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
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
}

void TCanvas::FillRect(const TRect& r)
{
    Realize();
    Run({.Kind = TCanvasOp::opFillRect, .Rect = r});
}

void TCanvas::FillRectColor(const TRect& r, TColor color)
{
    Run({.Kind = TCanvasOp::opFillRect, .Rect = r, .Color = color});
}

// A one-pixel frame in the brush, right and bottom edges exclusive.
void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty()) return;
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TCanvas::PatBlt(const TRect& r, Cardinal rop)
{
    Realize();
    // the source rectangle in the bitmap's pixels: a bitmap of this canvas's ratio is copied one for
    // one, a denser one shows each unit's top-left pixel
    Run({.Kind = TCanvasOp::opStretchBlt, .Rect = r, .Param1 = static_cast<Integer>(rop)});
}

// Every other pixel of the rectangle's edge inverted, so a second call erases it.
void TCanvas::DrawFocusRect(const TRect& r)
{
    if (r.IsEmpty()) return;
    TPen saved;
    saved.Assign(FPen);
    int bk = SetBkMode(TRANSPARENT);
    FPen.SetStyle(TPenStyle::psAlternate);
    FPen.SetMode(TPenMode::pmXor);
    FPen.SetWidth(0);
    FPen.SetColor(clWhite);
    Run({.Kind = TCanvasOp::opPolygon,
         .Points = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}},
         .Param1 = 1});
    FPen.Assign(saved);
    SetBkMode(bk);
}

void TCanvas::TextOut(Integer x, Integer y, const String& text)
{
    Realize();
    ExtTextOut(x, y, 0, nullptr, text);
    if (!(FState.TextAlign & TA_UPDATECP)) FPenPos = Bounds(x, y, TextWidth(text), 0).BottomRight();
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const String& text)
{
    Realize();
    int options = ETO_CLIPPED | (FBrush.Style() != TBrushStyle::bsClear ? ETO_OPAQUE : 0);
    ExtTextOut(x, y, options, &r, text);
}

void TCanvas::ExtTextOut(Integer x, Integer y, int options, const TRect* r, const String& text)
{
    TCanvasOp op{.Kind = TCanvasOp::opText, .Points = {{x, y}}, .Param1 = options, .Text = text};
    if (FState.TextAlign & TA_UPDATECP) op.Points[0] = FPenPos;
    if (r) op.Rect = *r;
    else op.Param1 &= ~(ETO_OPAQUE | ETO_CLIPPED);
    Run(op);
    if (FState.TextAlign & TA_UPDATECP) FPenPos = Bounds(FPenPos.X, FPenPos.Y, TextWidth(text), 0).BottomRight();
}

TCanvas::TTextMeasures TCanvas::TextMeasures()
{
    return {DeviceFont(), std::abs(ScaleX() * FState.PlaceSX), FState.CharExtra};
}

TSize TCanvas::TextExtent(const String& text)
{
    const double sy = std::abs(ScaleY() * FState.PlaceSY);
    const Integer h = FontEngine().Metrics(DeviceFont()).Height;
    return {TextWidth(text), Saturated(std::llround(h / sy))};
}

Integer TCanvas::TextWidth(const String& text)
{
    const TTextMeasures measures = TextMeasures();
    const Int64 w = FontEngine().TextWidth(measures.Font, text) + Int64{measures.CharExtra} * text.Length();
    return Saturated(std::llround(w / measures.Scale));
}

std::vector<Integer> TCanvas::PartialExtents(const String& text)
{
    const TTextMeasures measures = TextMeasures();
    std::vector<Integer> extents = FontEngine().PartialWidths(measures.Font, text);
    for (size_t i = 0; i < extents.size(); ++i) {
        const Int64 w = extents[i] + Int64{measures.CharExtra} * Int64(i + 1);
        extents[i] = Saturated(std::llround(w / measures.Scale));
    }
    return extents;
}

void TCanvas::StretchBlt(const TRect& dest, const TBitmap& source, const TRect& sourceRect, Cardinal rop,
                         TColor sourceBackground)
{
    Realize();
    // the source rectangle in the bitmap's pixels: a bitmap of this canvas's ratio is copied one for
    // one, a denser one shows each unit's top-left pixel
    Run({.Kind = TCanvasOp::opStretchBlt, .Rect = dest, .Color = sourceBackground, .Param1 = static_cast<Integer>(rop),
         .Source = &source, .SourceRect = PixelsOf(sourceRect, source.PixelRatio())});
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color)
{
    TBitmap copy;
    copy.Assign(bitmap);
    copy.SetPixelFormat(TPixelFormat::pf32bit);
    TPixelBuffer px;
    if (!copy.GetPixels(px)) return;
    const Cardinal key = raster::ToPixel(ColorToRGB(color)), brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x)
            if ((px.Row(y)[x] & 0xFFFFFF) == key) px.Row(y)[x] = brush;
    StretchBlt(dest, copy, source, SRCCOPY);
}

void TCanvas::AlphaBlend(const TRect& dest, const TBitmap& source, const TRect& sourceRect, BLENDFUNCTION blend)
{
    Run({.Kind = TCanvasOp::opAlphaBlend, .Rect = dest,
         .Param2 = blend.SourceConstantAlpha | (blend.AlphaFormat << 8), .Source = &source,
         .SourceRect = PixelsOf(sourceRect, source.PixelRatio())});
}

void TCanvas::Draw(Integer x, Integer y, TGraphic& graphic)
{
    if (graphic.Empty()) return;
    graphic.DrawOn(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic& graphic)
{
    if (graphic.Empty()) return;
    graphic.DrawOn(*this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    TPixelBuffer buf;
    if (!source.GetPixels(buf)) return;
    // the source's pixels in its device units, as a bitmap sharing nothing with the source
    const TRect sr = source.ToPixels(source.LPtoDP(sourceRect));
    TBitmap copy;
    copy.SetPixelFormat(TPixelFormat::pf32bit);
    copy.SetSize(buf.Width, buf.Height);
    for (Integer y = 0; y < buf.Height; ++y)
        std::copy(buf.Row(y), buf.Row(y) + buf.Width, reinterpret_cast<Cardinal*>(copy.ScanLine(y)));
    StretchBlt(dest, copy, sr, FCopyMode);
}

void TCanvas::Execute(const TCanvasOp& op) { Run(op); }

// ---------------------------------------------------------------- rasterising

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
// The part of a shape's pixels on a row a sweep or a chord's side keeps: fn(first, end) for each
// run of the columns [left, right) of row y kept.
using TRunFn = std::function<void(Integer, Integer)>;
using TKeep = std::function<void(Integer y, Integer left, Integer right, const TRunFn& fn)>;

// Covers columns [left, right) of row y as far as `keep` keeps them; no `keep`: all of them.
void CoverKept(TCanvas::TCoverage& cov, Integer y, Integer left, Integer right, const TKeep& keep)
{
    if (!keep) cov.Span(y, left, right);
    else keep(y, left, right, [&](Integer first, Integer end) { cov.Span(y, first, end); });
}

void FillRows(TCanvas::TCoverage& cov, const TRect& box, const RowFn& row, const TKeep& keep = {})
{
    for (Integer y = std::max(box.Top, cov.Area.Top); y < std::min(box.Bottom, cov.Area.Bottom); ++y) {
        const auto [left, right] = row(y);
        CoverKept(cov, y, std::max(left, cov.Area.Left), std::min(right, cov.Area.Right), keep);
    }
}

TKeep SweepKept(const TRect& box, TPoint start, TPoint end)
{
    return [sweep = raster::TSweep(box, start, end)](Integer y, Integer left, Integer right, const TRunFn& fn) {
        sweep.Runs(y, left, right, fn);
    };
}

// Adds the parts of the row span s outside the row span t (t empty: all of s).
void AddOutside(TSpans& pieces, std::pair<Integer, Integer> s, std::pair<Integer, Integer> t)
{
    if (t.first >= t.second) {
        pieces.push_back(s);
        return;
    }
    if (s.first < std::min(s.second, t.first)) pieces.emplace_back(s.first, std::min(s.second, t.first));
    if (std::max(s.first, t.second) < s.second) pieces.emplace_back(std::max(s.first, t.second), s.second);
}

// The pieces of a row (in any order, overlapping or not) made sorted and apart, within the columns
// [left, right).
void Disjoint(TSpans& pieces, Integer left, Integer right)
{
    std::sort(pieces.begin(), pieces.end());
    size_t kept = 0;
    Integer done = INT32_MIN;
    for (auto [l, r] : pieces) {
        l = std::max({l, done, left});
        r = std::min(r, right);
        done = std::max(done, r);
        if (l < r) pieces[kept++] = {l, r};
    }
    pieces.resize(kept);
}

// Covers the pixels of row y in the pieces (in any order, overlapping or not) that `keep` keeps;
// no `keep`: all of them.
void CoverPieces(TCanvas::TCoverage& cov, Integer y, TSpans& pieces, const TKeep& keep)
{
    Disjoint(pieces, cov.Area.Left, cov.Area.Right);
    for (auto [l, r] : pieces) CoverKept(cov, y, l, r, keep);
}

// Pixels of the shape with a neighbour outside it: a closed outline one pixel thick.  On row y
// (s) they are its ends and the parts the rows above and below leave out.
void OutlinePieces(TSpans& pieces, std::pair<Integer, Integer> above, std::pair<Integer, Integer> s,
                   std::pair<Integer, Integer> below)
{
    pieces = {{s.first, s.first + 1}, {s.second - 1, s.second}};
    AddOutside(pieces, s, above);
    AddOutside(pieces, s, below);
}

// Each row's shape worked out once, kept while the rows below and above it are outlined.
void OutlineRows(TCanvas::TCoverage& cov, const TRect& box, const RowFn& row, const TKeep& keep)
{
    TSpans pieces;
    const Integer top = std::max(box.Top, cov.Area.Top), bottom = std::min(box.Bottom, cov.Area.Bottom);
    std::pair<Integer, Integer> above = row(top - 1), at = row(top), below;
    for (Integer y = top; y < bottom; ++y, above = at, at = below) {
        below = row(y + 1);
        if (at.first >= at.second) continue;
        OutlinePieces(pieces, above, at, below);
        CoverPieces(cov, y, pieces, keep);
    }
}

TRect Normalized(TPoint a, TPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TPoint Shifted(TPoint p, TPoint by) { return {Saturated(Int64{p.X} + by.X), Saturated(Int64{p.Y} + by.Y)}; }
}  // namespace

// The pen's pixels along a path of device points: thin pens leave out each segment's end pixel
// (a closed path therefore covers every vertex once); wide pens have round ends and joins, their
// disc at every pixel of each segment, ends included.  Where a unit takes several pixels (a device
// of several pixels per unit, a picture played larger) a thin pen is one unit wide: each of its
// pixels along the line takes the pen's pixels across it, and its pattern counts in units.
void TCanvas::StrokePath(TCoverage& cov, const std::vector<TPoint>& dev, bool closed)
{
    if (FPen.Style() == TPenStyle::psClear || dev.empty()) return;
    const Integer w = DevicePenWidth();
    const size_t n = dev.size();
    const size_t segments = closed ? n : n - 1;
    const TPenUnits unit = PenUnits();
    if (!ThinPen()) {
        // each segment over the rows it reaches where the columns it may take are not all
        // covered yet (a path going over its own course passes over most of its rows); the disc
        // about each point takes the pixels the pen takes across its course through the unit
        // from that point
        const raster::TPenDisc disc(w);
        const TPoint shift{PenStart(0, unit.X) - disc.Top, PenStart(0, unit.Y) - disc.Top};
        auto span = [&](Integer y, Integer l, Integer r) { cov.Span(y, l, r); };
        for (size_t i = 0; i < segments; ++i) {
            const TPoint a = Shifted(dev[i], shift), b = Shifted(dev[(i + 1) % n], shift);
            const Integer top = Saturated(std::max<Int64>(cov.Area.Top, Int64{std::min(a.Y, b.Y)} + disc.Top));
            const Integer bottom = Saturated(std::min<Int64>(cov.Area.Bottom, Int64{std::max(a.Y, b.Y)} + disc.Bottom + 1));
            const raster::TWideLineReach reach(disc, a, b);
            auto covered = [&](Integer y) { return cov.Full(y) || cov.Covers(y, reach(y)); };
            for (Integer y = top; y < bottom;) {
                while (y < bottom && covered(y)) ++y;
                Integer end = y;
                while (end < bottom && !covered(end)) ++end;
                if (y < end) raster::WideLinePixels(disc, a, b, y, end, span);
                y = end;
            }
        }
        return;
    }
    const std::vector<Integer>& pattern = FPen.DashPattern();
    const Int64 total = std::accumulate(pattern.begin(), pattern.end(), Int64{0});
    Int64 walked = 0;   // the units of the segments before, so that the pattern runs on along the
                        // whole line whatever part of it the limit leaves to draw
    TPoint from, across{0, 1};
    double along = 1;   // the pixels of a unit along the segment
    // a styled pen's pixels one by one along its pattern
    auto stamp = [&](Integer x, Integer y) {
        Byte v = 1;
        const Int64 pixels = std::max(std::llabs(Int64{x} - from.X), std::llabs(Int64{y} - from.Y));
        const Int64 at = (walked + static_cast<Int64>(pixels / along)) % total;
        Int64 run = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            run += pattern[i];
            if (at < run) {
                v = i % 2 == 0 ? 1 : 2;
                break;
            }
        }
        if (v == 2 && FState.BkMode != OPAQUE) return;
        for (Integer k = 0; k < w; ++k) cov.Set(x + k * across.X, y + k * across.Y, v);
    };
    // a solid pen's by the runs they make along the rows
    auto runs = [&](Integer y, Integer left, Integer right) {
        if (across.X == 0)
            for (Integer k = 0; k < w; ++k) cov.Span(y + k, left, right);
        else
            cov.Span(y, left, right + w - 1);
    };
    for (size_t i = 0; i < segments; ++i) {
        TPoint a = dev[i], b = dev[(i + 1) % n];
        // along the line a unit's pixels from its corner on the side the line comes from; across
        // it the pixels the pen takes through the unit from its corner
        const bool byRows = std::llabs(Int64{b.X} - a.X) >= std::llabs(Int64{b.Y} - a.Y);
        along = byRows ? unit.X : unit.Y;
        const Integer back = (byRows ? b.X < a.X : b.Y < a.Y) ? Integer(std::lround(along)) - 1 : 0;
        const Integer start = PenStart(0, byRows ? unit.Y : unit.X);
        const TPoint shift = byRows ? TPoint{back, start} : TPoint{start, back};
        a = Shifted(a, shift);
        b = Shifted(b, shift);
        across = byRows ? TPoint{0, 1} : TPoint{1, 0};
        TRect limit = cov.Area;
        InflateRect(limit, w, w);
        from = a;
        if (total > 0) raster::LinePixels(a.X, a.Y, b.X, b.Y, stamp, &limit);
        else raster::LineRuns(a.X, a.Y, b.X, b.Y, runs, &limit);
        walked += std::llround(std::max(std::llabs(Int64{b.X} - a.X), std::llabs(Int64{b.Y} - a.Y)) / along);
    }
}

// A wide pen's outline takes the units its width takes about the box's outer ring of units.
TRect TCanvas::OutlineBox(const TRect& box) const
{
    const Integer w = DevicePenWidth();
    if (ThinPen() || FPen.Style() == TPenStyle::psInsideFrame) return box;
    const TPenUnits unit = PenUnits();
    return {PenStart(box.Left, unit.X), PenStart(box.Top, unit.Y), PenStart(box.Right - unit.X, unit.X) + w,
            PenStart(box.Bottom - unit.Y, unit.Y) + w};
}

void TCanvas::DrawOutline(TCoverage& cov, const TCanvasOp& op, const TRect& box)
{
    const Integer w = DevicePenWidth();
    const TRect outer = OutlineBox(box);
    RowFn row = ShapeRows(op, outer, ScaleX() * FState.PlaceSX, ScaleY() * FState.PlaceSY);
    TKeep keep;   // none: the whole outline
    TPoint s, e;
    if (op.Kind == TCanvasOp::opArc || op.Kind == TCanvasOp::opPie || op.Kind == TCanvasOp::opChord) {
        s = ToDevice(op.Points[0]);
        e = ToDevice(op.Points[1]);
        keep = SweepKept(outer, s, e);
    }
    if (ThinPen() && op.Kind == TCanvasOp::opRectangle && !FPen.DashPattern().empty()) {
        // a styled thin pen runs its pattern around the rectangle from the top-left corner, through
        // its outer ring of units
        const TPenUnits unit = PenUnits();
        const Integer right = box.Right - Integer(std::lround(unit.X));
        const Integer bottom = box.Bottom - Integer(std::lround(unit.Y));
        StrokePath(cov, {{box.Left, box.Top}, {right, box.Top}, {right, bottom}, {box.Left, bottom}}, true);
    } else if (w <= 1) {
        OutlineRows(cov, outer, row, keep);
    } else {
        TRect inner = {outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
        RowFn innerRow = ShapeRows(op, inner, ScaleX() * FState.PlaceSX, ScaleY() * FState.PlaceSY);
        TSpans pieces;
        for (Integer y = std::max(outer.Top, cov.Area.Top); y < std::min(outer.Bottom, cov.Area.Bottom); ++y) {
            const auto o = row(y);
            if (o.first >= o.second) continue;
            pieces.clear();
            AddOutside(pieces, o, inner.IsEmpty() ? std::pair{0, 0} : innerRow(y));
            CoverPieces(cov, y, pieces, keep);
        }
    }
    if (op.Kind == TCanvasOp::opPie || op.Kind == TCanvasOp::opChord) {
        TPoint ps = raster::RadialPoint(box, s), pe = raster::RadialPoint(box, e);
        TPoint centre{(box.Left + box.Right - 1) / 2, (box.Top + box.Bottom - 1) / 2};
        if (op.Kind == TCanvasOp::opPie) StrokePath(cov, {pe, centre, ps}, false);
        else StrokePath(cov, {pe, ps}, false);
    }
}

// A rectangle with a pen that draws no pattern: its outline is the box less its inside, the pen's
// width in from each side (a wide pen's box grown by half the pen about the rectangle's, unless it
// draws inside the frame); the fill within the outline, then the outline, each pixel once, row by
// row within `area`.  Both cost the pixels they cover: an outline its perimeter, not its box.
void TCanvas::RectangleByRows(const TRect& box, const TRect& area, const TPixelBuffer& buf)
{
    const Integer w = DevicePenWidth();
    const TRect outer = OutlineBox(box);
    const TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
    TPainter brush(*this, buf, clNone, true);
    if (TRect fill; brush.Paints() && IntersectRect(fill, box, inner) && IntersectRect(fill, fill, area))
        for (Integer y = fill.Top; y < fill.Bottom; ++y) brush.Clipped(y, fill.Left, fill.Right);
    TPainter pen(*this, buf);
    for (Integer y = std::max(outer.Top, area.Top); y < std::min(outer.Bottom, area.Bottom); ++y) {
        auto run = [&](Integer left, Integer right) {
            left = std::max(left, area.Left);
            right = std::min(right, area.Right);
            if (left < right) pen.Clipped(y, left, right);
        };
        if (y < inner.Top || y >= inner.Bottom || inner.Left >= inner.Right) {
            run(outer.Left, outer.Right);
        } else {
            run(outer.Left, inner.Left);
            run(inner.Right, outer.Right);
        }
    }
}

// An ellipse or a rounded rectangle, row by row within `area`: on each row the outline's pieces
// (a thin pen's pixels with a neighbour outside the shape, a wide pen's the ring between the box
// grown and shrunk by it) and the fill less them, each pixel painted once, the fill before the
// outline; without a pen the fill is one device unit smaller at the right and bottom.  The rows
// are worked out as they are painted: the shape costs the pixels it paints.
void TCanvas::RoundShapeByRows(const TCanvasOp& op, const TRect& box, const TRect& area, const TPixelBuffer& buf)
{
    const bool pen = FPen.Style() != TPenStyle::psClear;
    const Integer w = DevicePenWidth();
    const double sx = ScaleX() * FState.PlaceSX, sy = ScaleY() * FState.PlaceSY;
    const TRect outer = OutlineBox(box), inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
    const TRect fillBox = pen ? box : TRect{box.Left, box.Top, box.Right - FRatio, box.Bottom - FRatio};
    const RowFn outerRow = ShapeRows(op, outer, sx, sy), innerRow = ShapeRows(op, inner, sx, sy),
                fillRow = ShapeRows(op, fillBox, sx, sy);
    TPainter brush(*this, buf, clNone, true), painter(*this, buf);
    const TRect rows = pen ? outer : fillBox;
    const Integer top = std::max(rows.Top, area.Top), bottom = std::min(rows.Bottom, area.Bottom);
    // the outline's rows above, at and below the row being painted
    std::pair<Integer, Integer> above = outerRow(top - 1), at = outerRow(top), below{};
    TSpans ring;
    for (Integer y = top; y < bottom; ++y, above = at, at = below) {
        below = outerRow(y + 1);
        ring.clear();
        if (pen && at.first < at.second) {
            if (w <= 1) OutlinePieces(ring, above, at, below);
            else AddOutside(ring, at, innerRow(y));
            Disjoint(ring, area.Left, area.Right);
        }
        if (brush.Paints() && y >= fillBox.Top && y < fillBox.Bottom) {
            const auto [left, right] = fillRow(y);
            Integer from = std::max(left, area.Left);
            const Integer to = std::min(right, area.Right);
            for (auto [l, r] : ring) {
                if (from < std::min(l, to)) brush.Clipped(y, from, std::min(l, to));
                from = std::max(from, r);
            }
            if (from < to) brush.Clipped(y, from, to);
        }
        for (auto [l, r] : ring) painter.Clipped(y, l, r);
    }
}

void TCanvas::Rasterize(const TCanvasOp& op, const TPixelBuffer& buf)
{
    const TRect clip = ClipBounds(buf);
    const bool pen = FPen.Style() != TPenStyle::psClear;
    const Integer w = DevicePenWidth();
    auto area = [&](TRect r) {
        InflateRect(r, w + 1, w + 1);
        IntersectRect(r, r, clip);
        return r;
    };
    std::vector<TPoint> dev;
    for (const TPoint& p : op.Points) dev.push_back(ToDevice(p));

    switch (op.Kind) {
    case TCanvasOp::opLine:
    case TCanvasOp::opPolyline:
    case TCanvasOp::opPolygon: {
        TRect bounds = Normalized(dev[0], dev[0]);
        for (const TPoint& p : dev) UnionRect(bounds, bounds, Normalized(p, {p.X + 1, p.Y + 1}));
        if (bounds.IsEmpty()) bounds = {dev[0].X, dev[0].Y, dev[0].X + 1, dev[0].Y + 1};
        if (op.Kind == TCanvasOp::opPolygon && op.Param1 == 0) {
            // a polygon's fill covers no pixel twice: painted as found
            TPainter brush(*this, buf, clNone, true);
            TCoverage fill(area(bounds), brush);
            raster::PolygonSpans(dev, op.Counts, FState.PolyFillMode == WINDING, [&](Integer y, Integer l, Integer r) { fill.Span(y, l, r); }, &fill.Area);
        }
        // a solid pen painting the same pixel twice over paints its pixels as found
        TPainter pen(*this, buf);
        const bool asFound = FPen.DashPattern().empty() && pen.Repeatable();
        TCoverage stroke = asFound ? TCoverage(area(bounds), pen, TCoverage::TSolidRows{}) : TCoverage(area(bounds));
        if (op.Kind == TCanvasOp::opPolygon)
            ForEachPolygon(op, dev, [&](const std::vector<TPoint>& points) { StrokePath(stroke, points, true); });
        else
            StrokePath(stroke, dev, false);
        Apply(stroke, pen);
        FDevice->Changed(stroke.Area);
        return;
    }
    case TCanvasOp::opRectangle:
    case TCanvasOp::opRoundRect:
    case TCanvasOp::opEllipse:
    case TCanvasOp::opArc:
    case TCanvasOp::opPie:
    case TCanvasOp::opChord: {
        TRect box = LPtoDP(op.Rect);
        if (box.IsEmpty()) return;   // an empty box draws nothing
        if (op.Kind == TCanvasOp::opRectangle && pen && !(ThinPen() && !FPen.DashPattern().empty())) {
            RectangleByRows(box, area(box), buf);
            FDevice->Changed(area(box));
            return;
        }
        if (op.Kind == TCanvasOp::opEllipse || op.Kind == TCanvasOp::opRoundRect) {
            RoundShapeByRows(op, box, area(box), buf);
            FDevice->Changed(area(box));
            return;
        }
        TRect fillBox = box;
        if (!pen) {
            // without a pen the filled area is one device unit smaller at the right and bottom
            fillBox.Right -= FRatio;
            fillBox.Bottom -= FRatio;
        }
        // the outline first, the fill then painted as found but for the outline's pixels; an
        // arc's outline, which covers no pixel twice, is painted as found
        TPainter painter(*this, buf);
        TCoverage ring = op.Kind == TCanvasOp::opArc ? TCoverage(area(box), painter) : TCoverage(area(box));
        if (pen) DrawOutline(ring, op, box);
        TPainter brush(*this, buf, clNone, true);
        if (op.Kind != TCanvasOp::opArc && brush.Paints()) {
            TCoverage fill(area(box), brush, &ring);
            RowFn row = ShapeRows(op, fillBox, ScaleX() * FState.PlaceSX, ScaleY() * FState.PlaceSY);
            TKeep keep;   // none: the whole shape
            if (op.Kind == TCanvasOp::opPie) keep = SweepKept(box, dev[0], dev[1]);
            if (op.Kind == TCanvasOp::opChord) {
                // the pixels on the arc's side of the line through the chord's end pixels, or on
                // it: its left as the screen shows it, going from the end to the start (the arc
                // turns counter-clockwise from start to end)
                const TPoint ps = raster::RadialPoint(box, dev[0]), pe = raster::RadialPoint(box, dev[1]);
                const double ax = double(Int64{ps.X} - pe.X), ay = double(Int64{ps.Y} - pe.Y);
                keep = [=](Integer y, Integer left, Integer right, const TRunFn& fn) {
                    const double along = ax * (double(y) - pe.Y);
                    raster::RunWhere(left, right, [&](Integer x) { return along - ay * (double(x) - pe.X) <= 0; }, fn);
                };
            }
            FillRows(fill, fillBox, row, keep);
        }
        Apply(ring, painter);
        FDevice->Changed(area(box));
        return;
    }
    case TCanvasOp::opFillRect: {
        TPoint a = ToDevice(op.Rect.TopLeft()), b = ToDevice(op.Rect.BottomRight());
        TRect r{a.X, a.Y, b.X, b.Y};
        if (r.IsEmpty()) return;
        TPainter brush(*this, buf, op.Color, false);
        TCoverage fill(area(r), brush);
        for (Integer y = std::max(r.Top, fill.Area.Top); y < std::min(r.Bottom, fill.Area.Bottom); ++y)
            fill.Span(y, r.Left, r.Right);
        FDevice->Changed(fill.Area);
        return;
    }
    case TCanvasOp::opPixel: PutPixel(buf, dev[0], op.Color); return;
    case TCanvasOp::opText: RenderText(op, buf); return;
    case TCanvasOp::opStretchBlt:
    case TCanvasOp::opAlphaBlend: Blit(op, buf); return;
    }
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

// The units of the device while an operation is drawn (FRatio pixels each), or the logical units
// from the viewport's origin where the mapping and the placement make them larger: a picture's
// pixels where it is played larger, whether it is placed so or its recording maps it so.
TCanvas::TBrushGrid TCanvas::BrushGrid() const
{
    TBrushGrid grid{double(FRatio), double(FRatio), 0, 0};
    if (const double sx = std::abs(ScaleX() * FState.PlaceSX); sx > FRatio) {
        grid.SX = sx;
        grid.OX = FState.ViewportOrg.X * FState.PlaceSX + FState.PlaceDX;
    }
    if (const double sy = std::abs(ScaleY() * FState.PlaceSY); sy > FRatio) {
        grid.SY = sy;
        grid.OY = FState.ViewportOrg.Y * FState.PlaceSY + FState.PlaceDY;
    }
    return grid;
}

Integer TCanvas::TBrushGrid::Period(Integer cells) const
{
    const double pixels = cells * SX;
    return pixels == std::floor(pixels) && pixels <= MaxDeviceCoordinate ? static_cast<Integer>(pixels) : 0;
}

// The pattern brush's pixel at a device point; a monochrome pattern takes the text colour for its
// 0 bits (black) and the background colour for its 1 bits (white).
Cardinal TCanvas::PatternPixel(const TPixelBuffer& pattern, const TBrushGrid& grid, Integer x, Integer y) const
{
    auto cell = [](Int64 at, Integer count) { return static_cast<Integer>((at % count + count) % count); };
    const Cardinal p = pattern.Row(cell(grid.Row(y), pattern.Height))[cell(grid.Column(x), pattern.Width)] & 0xFFFFFF;
    if (!FBrush.Bitmap()->Monochrome()) return p;
    return raster::ToPixel(ColorToRGB(p ? FState.BkColor : FState.TextColor));
}

bool TCanvas::Reaches(Integer x, Integer y) const { return InClip(FState.Clip, x, y) && InClip(FVisible, x, y); }

void TCanvas::Apply(TCoverage& cov, TPainter& painter)
{
    for (Integer y = cov.Area.Top; y < cov.Area.Bottom; ++y)
        if (cov.Drawn(y))
            for (auto [l, r] : painter.Reached(y, cov.Area.Left, cov.Area.Right))
                cov.ForEachRun(y, l, r, [&](Integer first, Integer end, Byte v) { painter.Run(y, first, end, v); });
}

void TCanvas::RenderText(const TCanvasOp& op, const TPixelBuffer& buf)
{
    const TFontSpec fontSpec = DeviceFont();
    TRect clipTo = Rect(0, 0, buf.Width, buf.Height);
    TRect optRect = LPtoDP(op.Rect);
    if (op.Param1 & ETO_CLIPPED) IntersectRect(clipTo, clipTo, optRect);
    const TPoint ref = ToDevice(op.Points[0]);
    // the parts of row y from `left` to `right` that the text may paint: within clipTo, the clip
    // and the visible region
    TSpans spans, scratch;
    auto reached = [&](Integer y, Integer left, Integer right) -> const TSpans& {
        if (y < clipTo.Top || y >= clipTo.Bottom) left = right;
        ReachedSpans(y, std::max(left, clipTo.Left), std::min(right, clipTo.Right), spans, scratch);
        return spans;
    };
    const Cardinal bg = raster::ToPixel(ColorToRGB(FState.BkColor));
    auto fill = [&](const TRect& opaque) {
        for (Integer y = std::max(opaque.Top, clipTo.Top); y < std::min(opaque.Bottom, clipTo.Bottom); ++y)
            for (auto [left, right] : reached(y, opaque.Left, opaque.Right)) std::fill(buf.Row(y) + left, buf.Row(y) + right, bg);
    };
    const TFontSpec unitFont = FRatio > 1 ? ScaledFont(std::abs(ScaleY() * FState.PlaceSY) / FRatio) : fontSpec;
    const TPoint unitRef{FloorDiv(ref.X, FRatio), FloorDiv(ref.Y, FRatio)};
    const bool bitmapUnits = FRatio > 1 && !FontEngine().Metrics(unitFont).TrueType;
    // A text whose letters and box lie in rows the canvas does not paint is neither laid out nor
    // measured: a long text drawn line by line costs the lines seen.  Its opaque rectangle is filled.
    const std::optional<std::pair<Int64, Int64>> rows =
        TextRows(op.Text, bitmapUnits ? unitFont : fontSpec, bitmapUnits ? unitRef.Y : ref.Y, bitmapUnits ? FRatio : 1,
                 unitFont, unitRef.Y);
    if (rows && !PaintsRows(*rows, clipTo, buf)) {
        if (!(op.Param1 & ETO_OPAQUE)) return;
        fill(optRect);
        FDevice->Changed(optRect);
        return;
    }
    TRect box;
    std::vector<TTextMask> masks;
    // a text given its advances puts its letters where they say, whatever the font's own: in the
    // buffer's pixels here, in whole units of the device below
    std::vector<Integer> given = GivenTextLayout(op), unitGiven;
    for (const Integer x : given) unitGiven.push_back((x + FRatio / 2) / FRatio);
    if (!given.empty() && FState.CharExtra == 0) {
        // where the advances are the font's own (a picture played at its size), the text is drawn
        // whole, as it was recorded
        const std::vector<Integer> own = FontEngine().PartialWidths(unitFont, op.Text);
        if (std::equal(own.begin(), own.end(), unitGiven.begin() + 1, unitGiven.end())) {
            given.clear();
            unitGiven.clear();
        }
    }
    const std::vector<Integer>* givenLayout = given.empty() ? nullptr : FRatio > 1 ? &unitGiven : &given;
    const TFontMetrics fm = FontEngine().Metrics(fontSpec);
    // bold letters drawn bold at one pixel per unit and thin at the device's size are made bold
    const bool embolden = FRatio > 1 && fm.ThinBold && !FontEngine().Metrics(unitFont).ThinBold;
    if (bitmapUnits) {
        // A bitmap font has letters of its own sizes only: on a device of several pixels per unit
        // they are drawn as on a device of one pixel per unit, each pixel a block of the device's.
        masks = PlaceText(unitFont, op.Text, unitRef, FState.TextAlign, FState.CharExtra,
                          UnitsCovering(clipTo, FRatio), box, givenLayout);
        box = PixelsOf(box, FRatio);
        for (TTextMask& m : masks) {
            m.Mask = Enlarged(m.Mask, FRatio);
            m.At = PixelsOf(m.At, FRatio);
        }
    } else if (FRatio == 1 || op.Text.IsEmpty()) {
        masks = PlaceText(fontSpec, op.Text, ref, FState.TextAlign, FState.CharExtra, clipTo, box, givenLayout);
    } else if (!givenLayout && FState.CharExtra == 0 && !DrawnLetterByLetter(op.Text)) {
        // A line whose letters take their shapes and places from one another is drawn whole at the
        // device's size, in the order its line gives them; unturned, its columns then go where the
        // same places of the line lie at one pixel per unit, so that it takes the room it was
        // measured to take there and is cut where it is cut there.
        box = PixelsOf(TextBox(unitFont, DeviceCoordinate(FontEngine().TextWidth(unitFont, op.Text)), unitRef,
                               FState.TextAlign), FRatio);
        if (fontSpec.Orientation != 0) {
            TRect turned;
            masks = PlaceText(fontSpec, op.Text, ref, FState.TextAlign, 0, clipTo, turned);
        } else {
            // the columns seen and, around them, those of letters that may reach into them
            const TLineMap map(fontSpec, unitFont, op.Text, FRatio);
            const Integer margin = 2 * (fm.Height + fm.MaxCharWidth);
            TRect seen = clipTo;
            seen.Left = DeviceCoordinate(box.Left + map.ToDevice(Int64{clipTo.Left} - box.Left) - margin);
            seen.Right = DeviceCoordinate(box.Left + map.ToDevice(Int64{clipTo.Right} - box.Left) + margin);
            TRect drawn;
            masks = PlaceText(fontSpec, op.Text, {box.Left, ref.Y}, FState.TextAlign & ~TA_CENTER, 0, seen, drawn);
            for (TTextMask& m : masks) {
                if (embolden) m.Mask = Emboldened(m.Mask, FRatio);
                m = FittedTo(m, box.Left, map);
            }
        }
    } else {
        // An outline font's letters take the columns they take on a device of one pixel per unit,
        // so that a text takes the room it was measured to take and is cut where it is cut there.
        const std::vector<Integer> unitLayout = givenLayout ? unitGiven : LetterStarts(unitFont, op.Text, FState.CharExtra);
        std::vector<Integer> layout{0};
        for (size_t i = 1; i < unitLayout.size(); ++i) layout.push_back(DeviceCoordinate(Int64{FRatio} * unitLayout[i]));
        // whole letters, to know their columns; the clip cuts them when they are drawn.  Letters of
        // more than 256 pixels are not fitted: a pixel is nothing to them, and rendering them whole
        // around a small clip would cost far more than the clip.  Nor are turned letters.
        const bool fit = fontSpec.Orientation == 0 && fm.Height <= 256;
        TRect letters = clipTo;
        if (fit) InflateRect(letters, 2 * (fm.Height + fm.MaxCharWidth), 2 * fm.Height);
        masks = PlaceText(fontSpec, op.Text, ref, FState.TextAlign, FState.CharExtra, letters, box, &layout);
        if (embolden)
            for (TTextMask& m : masks) m.Mask = Emboldened(m.Mask, FRatio);
        if (fit) {
            TRect unitBox;
            const std::vector<TTextMask> unitMasks = PlaceText(unitFont, op.Text, unitRef, FState.TextAlign,
                                                               FState.CharExtra, UnitsCovering(letters, FRatio),
                                                               unitBox, &unitLayout);
            for (size_t i = 0; i < masks.size(); ++i) masks[i] = FittedTo(masks[i], unitMasks[i], FRatio);
            box = PixelsOf(unitBox, FRatio);
        }
    }
    TRect opaque;
    if (op.Param1 & ETO_OPAQUE) opaque = optRect;
    else if (FState.BkMode == OPAQUE && fontSpec.Orientation == 0) opaque = box;
    fill(opaque);
    const Cardinal fg = raster::ToPixel(ColorToRGB(FState.TextColor));
    TRect touched;
    UnionRect(touched, box, opaque);
    for (const TTextMask& m : masks) {
        for (Integer y = std::max(0, clipTo.Top - m.At.Y); y < std::min(m.Mask.Height, clipTo.Bottom - m.At.Y); ++y) {
            Cardinal* row = buf.Row(m.At.Y + y);
            // the letters' runs where they meet the parts reached, both left to right
            const TSpans& parts = reached(m.At.Y + y, m.At.X, m.At.X + m.Mask.Width);
            auto part = parts.begin();
            m.Mask.ForEachRun(y, [&](Integer first, Integer end) {
                first += m.At.X;
                end += m.At.X;
                while (part != parts.end() && part->second <= first) ++part;
                for (auto p = part; p != parts.end() && p->first < end; ++p)
                    std::fill(row + std::max(first, p->first), row + std::min(end, p->second), fg);
            });
        }
        UnionRect(touched, touched, Bounds(m.At.X, m.At.Y, m.Mask.Width, m.Mask.Height));
    }
    FDevice->Changed(touched);
}

// The rows of pixels a text may paint, its letters and the box an opaque background fills, as far
// as the font engine tells without laying it out: `font` drawn from row `refY` in units of `ratio`
// pixels each; at several pixels a unit, the box is the unit font's from `unitRefY`.
std::optional<std::pair<Int64, Int64>> TCanvas::TextRows(const String& text, const TFontSpec& font, Int64 refY,
                                                          Integer ratio, const TFontSpec& unitFont, Int64 unitRefY) const
{
    if (font.Orientation != 0) return std::nullopt;
    const std::optional<std::pair<Integer, Integer>> reached = FontEngine().RowsReached(font, text);
    if (!reached) return std::nullopt;
    // the text's top as PlaceText finds it, and its box below it
    auto top = [&](const TFontMetrics& m, Int64 y) {
        const int align = FState.TextAlign;
        const Int64 dy = (align & TA_BASELINE) == TA_BASELINE ? -m.Ascent : (align & TA_BOTTOM) ? -m.Height : 0;
        return Int64{DeviceCoordinate(y + dy)};
    };
    const TFontMetrics m = FontEngine().Metrics(font);
    const Int64 at = top(m, refY);
    std::pair<Int64, Int64> rows{(at + std::min<Int64>(0, reached->first)) * ratio,
                                 (at + std::max<Int64>(m.Height, reached->second)) * ratio};
    if (FRatio > 1) {
        const TFontMetrics unit = FontEngine().Metrics(unitFont);
        const Int64 unitTop = top(unit, unitRefY);
        rows = {std::min(rows.first, unitTop * FRatio), std::max(rows.second, (unitTop + unit.Height) * FRatio)};
    }
    return rows;
}

// Whether a drawing confined to the rows [first, second) may paint a pixel: rows within clipTo and
// the bounds of the clip and the visible region.
bool TCanvas::PaintsRows(const std::pair<Int64, Int64>& rows, const TRect& clipTo, const TPixelBuffer& buf) const
{
    TRect painted;
    return IntersectRect(painted, clipTo, ClipBounds(buf)) && rows.first < painted.Bottom && rows.second > painted.Top;
}

// Blits: pattern-only raster operations (no source), stretched copies with a ternary raster
// operation (nearest source pixel), and alpha blending.  Negative extents mirror.  Raster
// operations go row by row; alpha blending pixel by pixel, the way any of them would go there,
// with the same pixels.
void TCanvas::Blit(const TCanvasOp& op, const TPixelBuffer& buf)
{
    if (!BlitRows(op, buf)) BlitByPixel(op, buf);
}

namespace {
// One destination span from its source row: `columns` holds each pixel's source column, -1 where
// the source has none (the pixel stays).
template <typename Combine>
void CombineSpan(Cardinal* row, const Cardinal* from, const Integer* columns, Integer count, Combine combine)
{
    for (Integer i = 0; i < count; ++i)
        if (columns[i] >= 0) row[i] = combine(from[columns[i]] & 0xFFFFFF, row[i] & 0xFFFFFF) & 0xFFFFFF;
}

// Whether a ternary raster operation's result depends on the pattern: its truth table (bit
// 4p + 2s + d) differs between p = 1 and p = 0.
bool UsesPattern(Cardinal rop)
{
    const Cardinal table = (rop >> 16) & 0xFF;
    return (table >> 4) != (table & 0x0F);
}

// Where a stretch's source starts along one axis and how far it reaches, in 64 bits: a source
// rectangle read from a file may span more than the integer range.
struct TSourceSpan {
    Int64 First, Extent;
    TSourceSpan(Integer from, Integer to) : First(std::min(from, to)), Extent(std::abs(Int64{to} - from)) {}
    // The source column (row) of the destination's `offset`th one of `count`; -1 outside the
    // source's `size`.
    Integer At(Integer offset, Integer count, Integer size) const
    {
        const Int64 s = First + Int64{offset} * Extent / count;
        return s >= 0 && s < size ? static_cast<Integer>(s) : -1;
    }
};
}  // namespace

// A blit with a raster operation of pattern, source and destination, a row of spans at a time:
// each destination column's source column is worked out once, the clip is taken a row of spans
// at a time, and the usual copies of a source whose pattern plays no part (or is the solid brush)
// combine without the general truth table.  False for an alpha blend.
bool TCanvas::BlitRows(const TCanvasOp& op, const TPixelBuffer& buf)
{
    if (op.Kind != TCanvasOp::opStretchBlt) return false;
    const Cardinal rop = static_cast<Cardinal>(op.Param1);
    // a clear brush has no pattern to paint: a blit of the pattern alone paints nothing, as a
    // fill with it does
    if (!op.Source && UsesPattern(rop) && FBrush.Style() == TBrushStyle::bsClear && !FBrush.Bitmap()) return true;
    TPoint a = ToDevice(op.Rect.TopLeft()), b = ToDevice(op.Rect.BottomRight());
    TRect dest = Normalized(a, b);
    if (dest.IsEmpty()) return true;
    TRect area;
    IntersectRect(area, dest, ClipBounds(buf));
    TPixelBuffer src;
    if (op.Source && !op.Source->GetPixels(src)) return true;
    const TRect& sr = op.SourceRect;
    const bool flipX = (b.X < a.X) != (sr.Right < sr.Left), flipY = (b.Y < a.Y) != (sr.Bottom < sr.Top);
    const TSourceSpan across(sr.Left, sr.Right), down(sr.Top, sr.Bottom);
    std::vector<Integer> columns;
    if (src.Bits)
        for (Integer x = area.Left; x < area.Right; ++x)
            columns.push_back(across.At(flipX ? dest.Right - 1 - x : x - dest.Left, dest.Width(), src.Width));

    // a monochrome source takes the text and background colours; a colour one on a monochrome
    // device is split by the source's background colour
    const bool monoSource = src.Bits && op.Source->PixelFormat() == TPixelFormat::pf1bit && !FDevice->Monochrome();
    const bool monoDest = src.Bits && op.Source->PixelFormat() != TPixelFormat::pf1bit && FDevice->Monochrome();
    const Cardinal text = raster::ToPixel(ColorToRGB(FState.TextColor)), bk = raster::ToPixel(ColorToRGB(FState.BkColor));
    const Cardinal sourceBk = raster::ToPixel(ColorToRGB(op.Color == clNone ? clWhite : op.Color));
    auto source = [&](Cardinal s) {
        s &= 0xFFFFFF;
        if (monoSource) return s ? bk : text;
        if (monoDest) return s == sourceBk ? 0xFFFFFFu : 0u;
        return s;
    };
    const Cardinal brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
    const Byte* hatch = raster::HatchPattern(FBrush.Style());
    TPixelBuffer pattern;
    if (FBrush.Bitmap()) FBrush.Bitmap()->GetPixels(pattern);
    const bool patterned = pattern.Bits && pattern.Width > 0 && pattern.Height > 0;
    const TBrushGrid grid = BrushGrid();
    auto patternAt = [&](Integer x, Integer y) {
        if (patterned) return PatternPixel(pattern, grid, x, y);
        if (hatch) return grid.Hatched(hatch, x, y) ? brush : bk;
        return brush;
    };
    const bool plain = src.Bits && !monoSource && !monoDest && (!UsesPattern(rop) || (!patterned && !hatch));

    TSpans spans, scratch;
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        const Integer sy = src.Bits ? down.At(flipY ? dest.Bottom - 1 - y : y - dest.Top, dest.Height(), src.Height) : 0;
        if (sy < 0) continue;
        ReachedSpans(y, area.Left, area.Right, spans, scratch);
        const Cardinal* from = src.Bits ? src.Row(sy) : nullptr;
        for (auto [left, right] : spans) {
            Cardinal* row = buf.Row(y) + left;
            const Integer* cols = from ? columns.data() + (left - area.Left) : nullptr;
            const Integer count = right - left;
            if (!plain) {
                for (Integer i = 0; i < count; ++i) {
                    if (from && cols[i] < 0) continue;
                    const Cardinal s = from ? source(from[cols[i]]) : 0;
                    row[i] = raster::Rop3(rop, patternAt(left + i, y), s, row[i] & 0xFFFFFF);
                }
                continue;
            }
            switch ((rop >> 16) & 0xFF) {
            case 0xCC: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal) { return s; }); break;
            case 0x88: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s & d; }); break;
            case 0xEE: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s | d; }); break;
            case 0x66: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s ^ d; }); break;
            default:
                CombineSpan(row, from, cols, count,
                            [rop, brush](Cardinal s, Cardinal d) { return raster::Rop3(rop, brush, s, d); });
            }
        }
    }
    FDevice->Changed(area);
    return true;
}

void TCanvas::BlitByPixel(const TCanvasOp& op, const TPixelBuffer& buf)
{
    TPoint a = ToDevice(op.Rect.TopLeft()), b = ToDevice(op.Rect.BottomRight());
    TRect dest = Normalized(a, b);
    if (dest.IsEmpty()) return;
    TRect area;
    IntersectRect(area, dest, ClipBounds(buf));
    TPixelBuffer src;
    if (op.Source && !op.Source->GetPixels(src)) return;
    const TRect& sr = op.SourceRect;
    const bool flipX = (b.X < a.X) != (sr.Right < sr.Left), flipY = (b.Y < a.Y) != (sr.Bottom < sr.Top);
    const TSourceSpan across(sr.Left, sr.Right), down(sr.Top, sr.Bottom);
    const Cardinal brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
    const Byte* hatch = raster::HatchPattern(FBrush.Style());
    TPixelBuffer pattern;
    if (FBrush.Bitmap()) FBrush.Bitmap()->GetPixels(pattern);
    const TBrushGrid grid = BrushGrid();
    const bool alpha = op.Kind == TCanvasOp::opAlphaBlend;
    const Integer constAlpha = op.Param2 & 0xFF;
    const bool perPixel = (op.Param2 >> 8) & AC_SRC_ALPHA;
    const bool monoSource = op.Source && op.Source->PixelFormat() == TPixelFormat::pf1bit && !FDevice->Monochrome();
    const bool monoDest = op.Source && op.Source->PixelFormat() != TPixelFormat::pf1bit && FDevice->Monochrome();
    const Cardinal text = raster::ToPixel(ColorToRGB(FState.TextColor)), bk = raster::ToPixel(ColorToRGB(FState.BkColor));
    const Cardinal sourceBk = raster::ToPixel(ColorToRGB(op.Color == clNone ? clWhite : op.Color));
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        Cardinal* row = buf.Row(y);
        const Integer syy = src.Bits ? down.At(flipY ? dest.Bottom - 1 - y : y - dest.Top, dest.Height(), src.Height) : 0;
        for (Integer x = area.Left; x < area.Right; ++x) {
            if (!Reaches(x, y)) continue;
            Cardinal s = 0;
            if (src.Bits) {
                const Integer sxx = across.At(flipX ? dest.Right - 1 - x : x - dest.Left, dest.Width(), src.Width);
                if (sxx < 0 || syy < 0) continue;
                s = src.Row(syy)[sxx];
                if (monoSource) s = (s & 0xFFFFFF) ? bk : text;
                else if (monoDest) s = (s & 0xFFFFFF) == sourceBk ? 0xFFFFFF : 0;
            }
            if (alpha) {
                // premultiplied source over destination, scaled by the constant alpha
                Cardinal d = row[x];
                Integer sa = perPixel ? Integer((s >> 24) & 0xFF) * constAlpha / 255 : constAlpha;
                Cardinal out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    Integer sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    Integer scaled = perPixel ? sc * constAlpha / 255 : sc * sa / 255;
                    Integer v = scaled + dc * (255 - sa) / 255;
                    out |= Cardinal(std::min(v, 255)) << shift;
                }
                row[x] = out;
                continue;
            }
            Cardinal p = brush;
            if (pattern.Bits && pattern.Width > 0 && pattern.Height > 0) p = PatternPixel(pattern, grid, x, y);
            else if (hatch) p = grid.Hatched(hatch, x, y) ? brush : raster::ToPixel(ColorToRGB(FState.BkColor));
            row[x] = raster::Rop3(static_cast<Cardinal>(op.Param1), p, s & 0xFFFFFF, row[x] & 0xFFFFFF);
        }
    }
    FDevice->Changed(area);
}
