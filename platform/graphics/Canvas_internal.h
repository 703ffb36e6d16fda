#pragma once
// What the canvas's source files share among themselves: memory a drawing reuses, the painter of
// runs of pixels, the coverage of a drawing operation, the letters of a text placed, and small
// conversions of device coordinates.  Nothing outside the canvas uses it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Raster.h"

namespace CanvasShared {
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

inline Integer DeviceCoordinate(Int64 v) { return static_cast<Integer>(std::clamp<Int64>(v, -MaxDeviceCoordinate, MaxDeviceCoordinate)); }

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

// The letters of a text placed as the device draws them: each mask with the device point of its
// pixel (0, 0), rendered only inside the device area `visible`; `box` receives the text's unrotated
// box.  With extra spacing every character goes out by itself, further along the baseline; so it
// does at the places `layout` gives, when given: each character's start and, last, the text's width.
// A text reaching beyond the device coordinates is cut to them.
struct TTextMask {
    TGlyphMask Mask;
    TPoint At;
};

std::vector<TTextMask> PlaceText(const TFontSpec& font, const String& text, TPoint ref, int align, int charExtra,
                                 const TRect& visible, TRect& box, const std::vector<Integer>* layout = nullptr);

inline Integer FloorDiv(Integer v, Integer d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

// The area of whole units of `ratio` pixels that covers an area of pixels, in units.
inline TRect UnitsCovering(const TRect& r, Integer ratio)
{
    return {FloorDiv(r.Left, ratio), FloorDiv(r.Top, ratio), -FloorDiv(-r.Right, ratio), -FloorDiv(-r.Bottom, ratio)};
}

// The pixels of a point or an area in units of `ratio` pixels.
inline TPoint PixelsOf(const TPoint& p, Integer ratio) { return {DeviceCoordinate(Int64(p.X) * ratio), DeviceCoordinate(Int64(p.Y) * ratio)}; }

inline TRect PixelsOf(const TRect& r, Integer ratio)
{
    const TPoint topLeft = PixelsOf(r.TopLeft(), ratio), bottomRight = PixelsOf(r.BottomRight(), ratio);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// The outlines of a mask's pixels: closed polygons along the pixel edges that part set pixels
// from clear ones, in device units with corners at pixel corners, each going round with the set
// pixels on its right.  Filled by the alternate rule they cover exactly the set pixels.  They are
// found from the runs of set pixels, in a time that grows with those, not with the mask's area.
std::vector<std::vector<TPoint>> MaskOutlines(const TGlyphMask& mask, TPoint at);

inline TRect Normalized(TPoint a, TPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
}  // namespace CanvasShared

// The canvas's sources use these names as their own.
using namespace CanvasShared;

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
