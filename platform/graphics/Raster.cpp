#include "platform/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace raster {

TPenDisc::TPenDisc(Integer width) : Top(-(width - 1) / 2), Bottom(width / 2)
{
    // (dx - centre)^2 + (dy - centre)^2 <= r^2
    const double r = width / 2.0, centre = width % 2 == 0 ? 0.5 : 0.0;
    for (Integer dy = Top; dy <= Bottom; ++dy) {
        const double half = std::sqrt(r * r - (dy - centre) * (dy - centre));
        CircleLeft.push_back(centre - half);
        CircleRight.push_back(centre + half);
        Left.push_back(std::max(Top, static_cast<Integer>(std::ceil(centre - half))));
        Right.push_back(std::min(Bottom, static_cast<Integer>(std::floor(centre + half))));
    }
}

namespace {
// Where on each row of a wide line one of its ends lies: the least over the rows of the line's
// runs whose disc reaches the row, each run's end a whole number of pixels.  A run's end lies
// within `slack` of the straight line through the pixels, and the disc's within its circle: the
// bound these give never lies above it, and from one row to the next it is the same but for a
// shift along x, least on the disc's row where the circle's slope is the line's.  Each row looks
// from there outwards, among the rows that hold a run (a row near the line's ends has fewer),
// while the bound leaves room for a smaller end.
class TLineEnd {
public:
    // The bound by the disc's row, from its top, less the row's shift.
    explicit TLineEnd(std::vector<double> bound) : FBound(std::move(bound))
    {
        FLeast = size_t(std::min_element(FBound.begin(), FBound.end()) - FBound.begin());
    }
    // The least of `exact` over the disc's rows [first, last], the row's shift `shift`.
    template <class Exact>
    Int64 Least(size_t first, size_t last, double shift, const Exact& exact) const
    {
        constexpr double Margin = 1e-3;   // for the bound's rounding
        const size_t at = std::clamp(FLeast, first, last);
        Int64 least = exact(at);
        for (size_t d = at; d > first && shift + FBound[d - 1] < double(least) - 1 + Margin; --d) least = std::min(least, exact(d - 1));
        for (size_t d = at + 1; d <= last && shift + FBound[d] < double(least) - 1 + Margin; ++d) least = std::min(least, exact(d));
        return least;
    }

private:
    std::vector<double> FBound;
    size_t FLeast;
};
}  // namespace

// The line's pixels lie in runs, one per row it crosses: run m on row y0 + m * sy.  On a row y the
// discs of the runs within the disc's height of it overlap or touch (neighbouring pixels, rows of
// the disc nested), so they make one span, from the least of their left ends to the greatest of
// their right ends.
void WideLinePixels(const TPenDisc& disc, TPoint from, TPoint to, Integer top, Integer bottom, const SpanFn& fn)
{
    const Int64 x0 = from.X, y0 = from.Y;
    const Int64 dx = std::llabs(Int64{to.X} - x0), dy = std::llabs(Int64{to.Y} - y0);
    const Int64 sx = to.X >= x0 ? 1 : -1, sy = to.Y >= y0 ? 1 : -1;
    const Int64 n = std::max(dx, dy), k = std::min(dx, dy);
    const bool xMajor = dx >= dy;
    const double slope = dy == 0 ? 0.0 : xMajor ? double(n) / k : double(k) / n;
    const double slack = dy == 0 ? 0.0 : xMajor ? (n + 1) / (2.0 * k) : 0.5;

    const Int64 firstRow = std::max<Int64>(top, std::min(y0, Int64{to.Y}) + disc.Top);
    const Int64 lastRow = std::min<Int64>(Int64{bottom} - 1, std::max(y0, Int64{to.Y}) + disc.Bottom);
    if (firstRow > lastRow) return;
    // the runs whose row lies within the disc's height of row y: row offset d = y - (y0 + sy * m)
    auto lowest = [&](Int64 y) { return sy > 0 ? y - y0 - disc.Bottom : y0 - y + disc.Top; };
    auto highest = [&](Int64 y) { return sy > 0 ? y - y0 - disc.Top : y0 - y + disc.Bottom; };
    // the ends of the runs the rows drawn reach, worked out once
    const Int64 mFirst = std::max<Int64>(0, std::min(lowest(firstRow), lowest(lastRow)));
    const Int64 mLast = std::min(dy, std::max(highest(firstRow), highest(lastRow)));
    if (mFirst > mLast) return;
    // the first step of run m along an x-major line: the first whose rounded minor position is m
    auto firstStep = [&](Int64 m) { return m == 0 ? 0 : (2 * m * n - n + 1 + 2 * k - 1) / (2 * k); };
    std::vector<std::pair<Int64, Int64>> runs;
    runs.reserve(size_t(mLast - mFirst + 1));
    for (Int64 m = mFirst; m <= mLast; ++m) {
        if (!xMajor) {
            const Int64 x = x0 + sx * ((2 * m * k + n - 1) / (2 * n));
            runs.push_back({x, x});
            continue;
        }
        const Int64 first = firstStep(m), last = m == dy ? n : firstStep(m + 1) - 1;
        runs.push_back(sx > 0 ? std::pair{x0 + first, x0 + last} : std::pair{x0 - last, x0 - first});
    }
    auto run = [&](Int64 m) { return runs[size_t(m - mFirst)]; };
    // the bounds by the disc's row, from its top: the straight line's shift along x row by row
    // taken off, the right end's turned over to be a least too
    const size_t discRows = disc.Left.size();
    std::vector<double> leftBound(discRows), rightBound(discRows);
    const double shift = double(sx * sy) * slope;
    for (size_t i = 0; i < discRows; ++i) {
        const double d = double(disc.Top) + double(i);
        leftBound[i] = disc.CircleLeft[i] - shift * d;
        rightBound[i] = -(disc.CircleRight[i] - shift * d);
    }
    const TLineEnd leftEnd(std::move(leftBound)), rightEnd(std::move(rightBound));

    for (Int64 y = firstRow; y <= lastRow; ++y) {
        const Int64 m0 = std::max(lowest(y), mFirst), m1 = std::min(highest(y), mLast);
        if (m0 > m1) continue;
        // the disc's rows, from its top, of the runs m0 and m1
        const Int64 d0 = y - (y0 + sy * m0) - disc.Top, d1 = y - (y0 + sy * m1) - disc.Top;
        auto runOf = [&](size_t d) { return run(sy * (y - y0 - disc.Top - Int64(d))); };
        const size_t first = size_t(std::min(d0, d1)), last = size_t(std::max(d0, d1));
        const double along = double(x0) + shift * double(y - y0);   // the straight line's x on the disc's centre row
        const Int64 left = leftEnd.Least(first, last, along - slack, [&](size_t d) { return runOf(d).first + disc.Left[d]; });
        const Int64 right = -rightEnd.Least(first, last, -(along + slack), [&](size_t d) { return -(runOf(d).second + disc.Right[d]); });
        fn(static_cast<Integer>(y), Saturated(left), Saturated(right + 1));
    }
}

// The line's pixels on the rows whose discs reach row y lie within half a step along x of its
// course (an x-major line's runs), and within its ends' columns; a margin covers the rounding.
TWideLineReach::TWideLineReach(const TPenDisc& disc, TPoint from, TPoint to)
    : FTop(disc.Top), FBottom(disc.Bottom), FFirstRow(std::min(from.Y, to.Y)), FLastRow(std::max(from.Y, to.Y)),
      FLeft(std::min(from.X, to.X)), FRight(std::max(from.X, to.X)),
      FX(from.X), FY(from.Y), FSlope(from.Y == to.Y ? 0.0 : (double(to.X) - from.X) / (double(to.Y) - from.Y)),
      FSpread(std::abs(FSlope) / 2 + 1)
{
}

std::pair<Integer, Integer> TWideLineReach::operator()(Integer y) const
{
    // the rows of the line's pixels whose discs reach row y
    const Int64 first = std::max(FFirstRow, y - FBottom), last = std::min(FLastRow, y - FTop);
    if (first > last) return {0, 0};
    double left = FLeft, right = FRight;
    if (FFirstRow != FLastRow) {
        // a whole column more on each side, whichever way the conversion rounds
        const double a = FX + (double(first) - FY) * FSlope, b = FX + (double(last) - FY) * FSlope;
        left = std::max(left, std::min(a, b) - FSpread - 1);
        right = std::min(right, std::max(a, b) + FSpread + 1);
    }
    return {Saturated(Int64(left) + FTop), Saturated(Int64(right) + FBottom + 1)};
}

std::pair<Integer, Integer> EllipseRow(const TRect& box, Integer y)
{
    if (box.IsEmpty() || y < box.Top || y >= box.Bottom) return {0, 0};
    const double a = box.Width() / 2.0, b = box.Height() / 2.0;
    const double cx = (box.Left + box.Right) / 2.0 - 0.5, cy = (box.Top + box.Bottom) / 2.0 - 0.5;
    const double t = (y - cy) / b;
    const double w = a * std::sqrt(std::max(0.0, 1.0 - t * t));
    Integer l = static_cast<Integer>(std::ceil(cx - w)), r = static_cast<Integer>(std::floor(cx + w)) + 1;
    return l < r ? std::pair{l, r} : std::pair{0, 0};
}

std::pair<Integer, Integer> RoundRectRow(const TRect& box, Integer cw, Integer ch, Integer y)
{
    if (box.IsEmpty() || y < box.Top || y >= box.Bottom) return {0, 0};
    cw = std::min(cw, box.Width());
    ch = std::min(ch, box.Height());
    TRect corner;
    if (y < box.Top + ch / 2) corner = {box.Left, box.Top, box.Left + cw, box.Top + ch};
    else if (y >= box.Bottom - ch / 2) corner = {box.Left, box.Bottom - ch, box.Left + cw, box.Bottom};
    else return {box.Left, box.Right};
    auto s = EllipseRow(corner, y);
    if (s.first >= s.second) return {0, 0};
    Integer inset = s.first - box.Left;
    return {box.Left + inset, box.Right - inset};
}

namespace {
// A polygon's edge from its upper end A to its lower end B: it crosses the rows from A.Y to before
// B.Y, and Dir tells whether the polygon goes down (1) or up (-1) along it.
template <class TVertex>
struct TEdge {
    TVertex A, B;
    int Dir;
};

// The first row at or below a vertex.
Integer RowFrom(Integer y) { return y; }
Integer RowFrom(double y) { return static_cast<Integer>(std::clamp(std::ceil(y), double(INT32_MIN), double(INT32_MAX))); }
}  // namespace

// Row by row over the edges that cross it: a pixel is inside when the crossings at or left of it
// (a crossing at x counts for the pixels from ceil(x) on) are odd in number, or wind round it.
// A row of few crossings sorts them; one of more crossings than its width has room for (a long
// path filled) counts them by column instead, in a time that grows with the width.
template <class TVertex>
void PolygonSpans(const std::vector<TVertex>& pts, std::span<const Integer> counts, bool winding, const SpanFn& fn,
                  const TRect* limit)
{
    using TEdge = raster::TEdge<TVertex>;
    std::vector<TEdge> edges;
    // each polygon of three vertices or more closed on its first
    auto polygon = [&](size_t first, size_t count) {
        if (count < 3) return;
        for (size_t i = 0; i < count; ++i) {
            const TVertex a = pts[first + i], b = pts[first + (i + 1) % count];
            if (a.Y < b.Y) edges.push_back({a, b, 1});
            else if (a.Y > b.Y) edges.push_back({b, a, -1});
        }
    };
    if (counts.empty()) polygon(0, pts.size());
    for (size_t first = 0; const Integer count : counts) {
        if (count < 0 || size_t(count) > pts.size() - first) return;
        polygon(first, size_t(count));
        first += size_t(count);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.A.Y < b.A.Y; });
    Integer top = RowFrom(edges.front().A.Y), bottom = top;
    for (const TEdge& e : edges) bottom = std::max(bottom, RowFrom(e.B.Y));
    if (limit) {
        top = std::max(top, limit->Top);
        bottom = std::min(bottom, limit->Bottom);
    }
    auto inside = [winding](int count) { return winding ? count != 0 : count % 2 != 0; };
    // the least whole number not below x, for crossings within the integer range
    auto ceiling = [](double x) {
        const Integer whole = static_cast<Integer>(x);
        return whole < x ? whole + 1 : whole;
    };
    std::vector<const TEdge*> active;
    size_t next = 0;
    Integer ending = INT32_MAX;   // the first row an edge crossing the rows so far does not cross
    std::vector<std::pair<double, int>> xs;
    std::vector<int> columns;   // the crossings' counts by the column they start to count at
    for (Integer y = top; y < bottom; ++y) {
        if (ending <= y || (next < edges.size() && edges[next].A.Y <= y)) {
            for (; next < edges.size() && edges[next].A.Y <= y; ++next) active.push_back(&edges[next]);
            std::erase_if(active, [y](const TEdge* e) { return e->B.Y <= y; });
            ending = INT32_MAX;
            for (const TEdge* e : active) ending = std::min(ending, RowFrom(e->B.Y));
        }
        xs.clear();
        for (const TEdge* e : active)
            xs.push_back({e->A.X + (double(y) - e->A.Y) * (double(e->B.X) - e->A.X) / (double(e->B.Y) - e->A.Y), e->Dir});
        if (limit && Int64(xs.size()) * 8 >= Int64(limit->Width())) {
            const Integer left = limit->Left, width = std::max(limit->Width(), 0);
            columns.assign(size_t(width), 0);
            for (const auto& [x, dir] : xs) {
                const double from = std::ceil(x);
                if (from < double(left) + width) columns[from <= left ? 0 : size_t(Integer(from) - left)] += winding ? dir : 1;
            }
            int count = 0;
            Integer start = 0;
            for (Integer i = 0; i < width; ++i) {
                const bool was = inside(count);
                count += columns[size_t(i)];
                if (inside(count) != was) {
                    if (was) fn(y, left + start, left + i);
                    else start = i;
                }
            }
            if (inside(count)) fn(y, left + start, left + width);
            continue;
        }
        std::sort(xs.begin(), xs.end());
        int count = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].second : 1;
            if (!inside(count)) continue;
            const Integer l = ceiling(xs[i].first), r = ceiling(xs[i + 1].first);
            if (l < r) fn(y, l, r);
        }
    }
}
template void PolygonSpans(const std::vector<TPoint>&, std::span<const Integer>, bool, const SpanFn&, const TRect*);
template void PolygonSpans(const std::vector<TExactPoint>&, std::span<const Integer>, bool, const SpanFn&, const TRect*);

TSweep::TSweep(const TRect& box, TPoint start, TPoint end)
    : FCentreX((box.Left + box.Right) / 2.0), FCentreY((box.Top + box.Bottom) / 2.0), FStart(Angle(start.X, start.Y)),
      FTurn(Angle(end.X, end.Y) - FStart)
{
    if (FTurn <= 0) FTurn += 2 * M_PI;
    auto radial = [&](TPoint p) {
        const TOffset r = OffsetOf(p.X, p.Y);
        return r.X == 0 && r.Y == 0 ? TOffset{1, 0} : r;
    };
    FStartRadial = radial(start);
    FEndRadial = radial(end);
    FCrossable = FTurn > 1e-6 && FTurn < 2 * M_PI - 1e-6;
}

double TSweep::Angle(double x, double y) const
{
    const double a = std::atan2(-(y - FCentreY), x - FCentreX);
    return a < 0 ? a + 2 * M_PI : a;
}

TPoint RadialPoint(const TRect& box, TPoint p)
{
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double a = box.Width() / 2.0, b = box.Height() / 2.0;
    double dx = p.X - cx, dy = p.Y - cy;
    double len = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
    if (len == 0) return {static_cast<Integer>(cx), static_cast<Integer>(cy)};
    return {static_cast<Integer>(std::lround(cx + dx / len)), static_cast<Integer>(std::lround(cy + dy / len))};
}

int PenModeToRop2(TPenMode mode)
{
    static const int codes[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    return codes[static_cast<int>(mode)];
}

const Byte* HatchPattern(TBrushStyle style)
{
    static const Byte patterns[6][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},   // horizontal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},   // vertical
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // forward diagonal: top-left to bottom-right
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // backward diagonal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},   // cross
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}};  // diagonal cross
    int i = static_cast<int>(style) - static_cast<int>(TBrushStyle::bsHorizontal);
    return i >= 0 && i < 6 ? patterns[i] : nullptr;
}

}  // namespace raster
