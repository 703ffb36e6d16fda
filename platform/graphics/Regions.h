#pragma once
// Regions: sets of pixels made of rectangles, combined with the usual boolean operations.
// A region is held as horizontal bands, each with sorted, disjoint x intervals; the intervals of
// all bands lie in one array, so a region copies and combines without an allocation per band, and
// a band with the same intervals as one of the few bands above it holds those (the rows of a grid
// of strips take turns: its bands hold two rows of intervals between them).  Copies share the
// bands until one of them changes; a region no other shares changes in place, where it changes: a
// band cut at its ends keeps its place in the array, bands made again hold theirs after the
// others', the intervals no band holds left unused until they outnumber those in use.
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/Graphics.h"

enum TRegionCombine { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum TRegionKind { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class TRegion {
public:
    using TSpan = std::pair<Integer, Integer>;   // [left, right)

    TRegion() = default;
    explicit TRegion(const TRect& r);
    // The shapes' regions; with `within`, their pixels there only, made in a time that grows with
    // the rows of `within` they cover, not with their own (a shape far larger than any window,
    // clipped to one).
    static TRegion Ellipse(const TRect& box, const TRect* within = nullptr);
    // The rectangle with its corners rounded by an ellipse of cw x ch.
    static TRegion RoundRect(const TRect& box, Integer cw, Integer ch, const TRect* within = nullptr);
    static TRegion Polygon(const std::vector<TPoint>& points, bool winding, const TRect* within = nullptr);
    // The pixels of any of the rectangles.
    static TRegion Union(const std::vector<TRect>& rects);
    // The pixels in an odd number of the regions, taken together pair by pair, the smallest first:
    // many small regions cost their pieces' count times its logarithm, a large one among them its
    // own pieces once.
    static TRegion ExclusiveOr(std::vector<TRegion> regions);

    bool IsEmpty() const { return !FShape; }
    bool Contains(Integer x, Integer y) const;
    bool Intersects(const TRect& r) const;
    TRect BoundingRect() const;
    std::vector<TRect> Rects() const;   // disjoint, sorted by top then left
    // Each of Rects() given to `visit` in turn, none gathered.
    template <class Visit> void ForEachRect(Visit visit) const
    {
        for (const TBand& b : Bands())
            for (const TSpan& s : SpansOf(b)) visit(TRect{s.first, b.Top, s.second, b.Bottom});
    }
    int Kind() const;
    void Offset(Integer dx, Integer dy);
    // Every coordinate multiplied by a factor of at least 1.
    void Scale(Integer factor);
    // this := this <op> other.  Only the bands of the other's rows change, unless the regions are
    // intersected: a rectangle taken out changes nothing when it meets none of their spans, one
    // kept that holds the region keeps it as it is.
    void Combine(const TRegion& other, int op);
    // Its pixels within the rectangle, and those outside it: made in a time that grows with the
    // bands of the rectangle's rows and the rectangles they give, not with the whole region.
    TRegion Within(const TRect& r) const;
    TRegion Outside(const TRect& r) const;
    friend bool operator==(const TRegion& a, const TRegion& b);

    size_t BandCount() const { return FShape ? FShape->Bands.size() : 0; }
    size_t RectCount() const;   // the rectangles Rects() gives
    // The spans of row y, left to right; none outside the region's bands.
    std::span<const TSpan> Row(Integer y) const;

private:
    struct TBand {
        Integer Top, Bottom;
        size_t First, End;   // its spans: FSpans[First, End)
    };
    struct TShape {
        std::vector<TBand> Bands;
        std::vector<TSpan> Spans;   // the bands' spans, each band's together
        size_t Unused = 0;          // spans no band may hold any more, at most
    };
    const std::vector<TBand>& Bands() const;
    const std::vector<TSpan>& AllSpans() const;
    TShape& Own();   // the shape, no longer shared, to change
    std::span<const TSpan> SpansOf(const TBand& band) const { return {AllSpans().data() + band.First, band.End - band.First}; }
    // Adds a band below the others; one of no spans is left out, one just below a band of the
    // same spans makes it taller, and one of the spans of one of the last few bands holds those.
    void AddBand(Integer top, Integer bottom, std::span<const TSpan> spans);
    // Adds a band below the others of the spans of its band `same`.
    void AddBandOf(Integer top, Integer bottom, size_t same);
    static size_t FirstBelow(std::span<const TBand> bands, Integer y);
    static size_t FirstFrom(std::span<const TBand> bands, Integer y);
    // The first of a row's spans ending right of x.
    static std::span<const TSpan>::iterator FirstEndingRightOf(std::span<const TSpan> spans, Integer x);
    void Subtract(const TRect& r);
    // A band of spans `row` less the rectangle added below the others: its rows above and below
    // the rectangle whole, within the rectangle's rows the parts of its spans left and right of
    // it (`cut` holding those).
    void AddBandOutside(const TBand& band, std::span<const TSpan> row, const TRect& r, std::vector<TSpan>& cut);
    // Cut down to the rectangle in place: the bands outside its rows dropped, those within cut at
    // their ends, a band that comes to hold the spans of the one above joined to it.
    void Intersect(const TRect& r);
    // The spans in use moved together, once the unused ones may outnumber them.
    static void Compact(TShape& shape);
    template <class Middle> void Splice(size_t first, size_t last, Middle middle);
    // The region of a shape of one span per row of its box, `row` giving the span of a row.
    template <class RowSpan>
    static TRegion ByRows(const TRect& box, const TRect* within, RowSpan row);
    std::shared_ptr<TShape> FShape;   // none: the empty region
};

using HRGN = TRegion*;
HRGN CreateRectRgn(Integer left, Integer top, Integer right, Integer bottom);
HRGN CreateRectRgnIndirect(const TRect& r);
HRGN CreateEllipticRgn(Integer left, Integer top, Integer right, Integer bottom);
HRGN CreateRoundRectRgn(Integer left, Integer top, Integer right, Integer bottom, Integer width, Integer height);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);   // ERROR for a mode that does not exist
int OffsetRgn(HRGN rgn, Integer dx, Integer dy);
int GetRgnBox(HRGN rgn, TRect* r);
bool PtInRegion(HRGN rgn, Integer x, Integer y);
bool RectInRegion(HRGN rgn, const TRect* r);
bool EqualRgn(HRGN a, HRGN b);
bool DeleteObject(HRGN rgn);
