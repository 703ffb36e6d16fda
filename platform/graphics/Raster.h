#pragma once
// Pixel geometry of the canvas: which device pixels a line, an ellipse, a polygon or an arc covers,
// and the raster operations that combine a pen, brush or source pixel with the destination.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace raster {

using SpanFn = std::function<void(Integer y, Integer left, Integer right)>;   // [left, right)

// The steps [first, last) of a line from (x0, y0) towards (x1, y1), its end excluded: with a limit
// only those whose position along the main direction lies within it.
inline std::pair<Int64, Int64> LineSteps(Integer x0, Integer y0, Integer x1, Integer y1, const TRect* limit)
{
    const Int64 dx = std::llabs(Int64{x1} - x0), dy = std::llabs(Int64{y1} - y0);
    Int64 first = 0, last = std::max(dx, dy);
    if (limit) {
        const bool xMajor = dx >= dy;
        const Int64 origin = xMajor ? x0 : y0, step = xMajor ? (x1 >= x0 ? 1 : -1) : (y1 >= y0 ? 1 : -1);
        const Int64 lo = xMajor ? limit->Left : limit->Top, hi = xMajor ? limit->Right : limit->Bottom;
        const Int64 a = (lo - origin) * step, b = (hi - 1 - origin) * step;
        first = std::max<Int64>(first, std::min(a, b));
        last = std::min<Int64>(last, std::max(a, b) + 1);
    }
    return {first, last};
}

// The pixels of a line from (x0, y0) towards (x1, y1), the end pixel excluded, each given to
// fn(x, y); with a limit only the part whose position along the main direction lies within it is
// walked.
template <class PixelFn>
void LinePixels(Integer x0, Integer y0, Integer x1, Integer y1, PixelFn&& fn, const TRect* limit = nullptr)
{
    const Int64 dx = std::llabs(Int64{x1} - x0), dy = std::llabs(Int64{y1} - y0);
    const Int64 sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const Int64 n = std::max(dx, dy), k = std::min(dx, dy);
    const auto [first, last] = LineSteps(x0, y0, x1, y1, limit);
    if (first >= last) return;
    // the position along the major axis is exact; the minor one, (2 i k + n - 1) / (2 n), is
    // rounded, halves towards the start: its quotient and remainder are carried from step to step
    Int64 minor = (2 * first * k + n - 1) / (2 * n), rest = (2 * first * k + n - 1) % (2 * n);
    for (Int64 i = first; i < last; ++i) {
        const Int64 x = dx >= dy ? i : minor, y = dx >= dy ? minor : i;
        fn(static_cast<Integer>(x0 + sx * x), static_cast<Integer>(y0 + sy * y));
        rest += 2 * k;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            ++minor;
        }
    }
}

// The same pixels, given by the runs they make along each row: fn(y, left, right) with the run's
// columns [left, right) (a line steeper than 45 degrees has one pixel a row).
template <class RunFn>
void LineRuns(Integer x0, Integer y0, Integer x1, Integer y1, RunFn&& fn, const TRect* limit = nullptr)
{
    const Int64 dx = std::llabs(Int64{x1} - x0), dy = std::llabs(Int64{y1} - y0);
    const Int64 sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const Int64 n = std::max(dx, dy), k = std::min(dx, dy);
    const bool xMajor = dx >= dy;
    const auto [first, last] = LineSteps(x0, y0, x1, y1, limit);
    if (first >= last) return;
    Int64 minor = (2 * first * k + n - 1) / (2 * n), rest = (2 * first * k + n - 1) % (2 * n);
    for (Int64 i = first; i < last;) {
        // the steps that keep this minor position: until the remainder passes 2 n
        const Int64 steps = !xMajor ? 1 : k == 0 ? last - i : std::min(last - i, (2 * n - rest + 2 * k - 1) / (2 * k));
        if (xMajor) {
            const Int64 from = x0 + sx * i, to = x0 + sx * (i + steps - 1);
            fn(static_cast<Integer>(y0 + sy * minor), static_cast<Integer>(std::min(from, to)), static_cast<Integer>(std::max(from, to) + 1));
        } else {
            const Int64 x = x0 + sx * minor;
            fn(static_cast<Integer>(y0 + sy * i), static_cast<Integer>(x), static_cast<Integer>(x + 1));
        }
        i += steps;
        // a run along x ends where the minor position moves on; a step down y may move it
        rest += steps * 2 * k;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            ++minor;
        }
    }
}

// A wide pen's disc, `width` pixels across (an even width is centred between two pixels): on row
// dy from its centre's pixel, Top <= dy <= Bottom, the columns from Left to Right around it.
struct TPenDisc {
    explicit TPenDisc(Integer width);
    Integer Top, Bottom;
    std::vector<Integer> Left, Right;       // by row, from Top
    std::vector<double> CircleLeft, CircleRight;   // the circle's own edges: Left >= CircleLeft, Right <= CircleRight
};
// The pixels a wide pen covers along a line from `from` to `to`, both ends included: its disc at
// each pixel of LinePixels and at the end.  They make one span on each row they reach; fn gets
// those of the rows from `top` to `bottom` (exclusive), in a time that grows with the number of
// those rows, not with the line's length or the pen's width.
void WideLinePixels(const TPenDisc& disc, TPoint from, TPoint to, Integer top, Integer bottom, const SpanFn& fn);
// The columns [left, right) that hold the span WideLinePixels gives on a row, worked out at once
// from the line's course: a drawing may pass over a row where they are covered already.  Empty
// where the pen does not reach the row.
class TWideLineReach {
public:
    TWideLineReach(const TPenDisc& disc, TPoint from, TPoint to);
    std::pair<Integer, Integer> operator()(Integer y) const;

private:
    Int64 FTop, FBottom;         // the disc's rows and columns around its centre
    Int64 FFirstRow, FLastRow;   // the line's rows
    double FLeft, FRight;        // the line's columns
    double FX, FY, FSlope, FSpread;
};
// Filled ellipse in the box (right and bottom exclusive): covered [left, right) of row y.
std::pair<Integer, Integer> EllipseRow(const TRect& box, Integer y);
// Filled rectangle with corners rounded by a cw x ch ellipse: covered [left, right) of row y.
std::pair<Integer, Integer> RoundRectRow(const TRect& box, Integer cw, Integer ch, Integer y);
// A polygon's vertex between pixel positions (a letter's outline).
struct TExactPoint {
    double X = 0, Y = 0;
};
// Interior rows of a polygon (alternate or winding rule); vertices are pixel positions, or points
// between them (TExactPoint): a row y is crossed where the edges pass y.  The points may hold
// several polygons, `counts` vertices each, one after another: their edges count together, as one
// figure's (no counts: one polygon).  With a limit only its rows are produced, and of those at
// least the part within its columns.
template <class TVertex>
void PolygonSpans(const std::vector<TVertex>& points, std::span<const Integer> counts, bool winding, const SpanFn& fn,
                  const TRect* limit = nullptr);
extern template void PolygonSpans(const std::vector<TPoint>&, std::span<const Integer>, bool, const SpanFn&, const TRect*);
extern template void PolygonSpans(const std::vector<TExactPoint>&, std::span<const Integer>, bool, const SpanFn&,
                                  const TRect*);
// The first of the columns [from, to) where a test that changes once at most along them gives
// other than at `from`; `to` where it never does.  Found by halving: a few tests, whatever the width.
template <class Test>
Integer FirstChange(Integer from, Integer to, const Test& test)
{
    const bool first = test(from);
    Integer same = from, other = to;   // test(same) gives `first`; the change lies after it, at `other` at the latest
    while (other - same > 1) {
        const Integer mid = same + (other - same) / 2;
        if (test(mid) == first) same = mid;
        else other = mid;
    }
    return other;
}

// The columns of [left, right) a test holds for, given to fn(first, end) unless none: the test
// changes once at most along them, so they make one run, at their start or at their end.
template <class Test, class RunFn>
void RunWhere(Integer left, Integer right, const Test& holds, RunFn&& fn)
{
    if (left >= right) return;
    const Integer change = FirstChange(left, right, holds);
    if (holds(left)) fn(left, change);
    else if (change < right) fn(change, right);
}

// The sweep of an arc, pie or chord: the counter-clockwise turn from the radial through `start` to
// the radial through `end` of the ellipse in the box (all of it when they are the same).  A point's
// angle from the centre is its arc tangent, the end's reached 1e-9 further.  A point more than
// 1e-7 radians off both radials' lines is placed by the signs of its cross products with them,
// which are exact there and give the arc tangents' answer; only points near a line, and every
// point of a sweep within 1e-6 of none or all of the ellipse, take their arc tangent.
class TSweep {
public:
    TSweep(const TRect& box, TPoint start, TPoint end);
    // (x, y) lies on the sweep.
    bool Holds(double x, double y) const
    {
        const TOffset p = OffsetOf(x, y);
        const double fromStart = Cross(FStartRadial, p), toEnd = Cross(p, FEndRadial);
        if (!FCrossable || !ClearlyOff(fromStart, p, FStartRadial) || !ClearlyOff(toEnd, p, FEndRadial))
            return Turned(Angle(x, y)) <= FTurn + 1e-9;
        // up to half a turn the sweep holds the points both radials turn counter-clockwise to,
        // past half a turn those either turns to
        return FTurn < M_PI ? fromStart > 0 && toEnd > 0 : fromStart > 0 || toEnd > 0;
    }
    // The columns of [left, right) on row y whose pixel centres lie on the sweep, as runs
    // fn(first, end).  Along a row the angle from the centre only grows or only shrinks, so the
    // parts of the row before and after the start's angle each hold one run of the sweep.
    template <class RunFn>
    void Runs(Integer y, Integer left, Integer right, RunFn&& fn) const
    {
        auto beforeStart = [&](Integer x) { return BeforeStart(x + 0.5, y + 0.5); };
        auto holds = [&](Integer x) { return Holds(x + 0.5, y + 0.5); };
        for (Integer from = left; from < right;) {
            const Integer to = FirstChange(from, right, beforeStart);
            RunWhere(from, to, holds, fn);
            from = to;
        }
    }

private:
    // An offset from the centre, y upwards.
    struct TOffset {
        double X, Y;
    };
    TOffset OffsetOf(double x, double y) const { return {x - FCentreX, FCentreY - y}; }
    // Positive where b lies counter-clockwise of a, less than half a turn on.
    static double Cross(TOffset a, TOffset b) { return a.X * b.Y - a.Y * b.X; }
    // The point lies more than 1e-7 radians off the line along the radial: the rounding of the
    // cross product (offsets are halves of integers below 2^33) leaves its sign exact.
    static bool ClearlyOff(double cross, TOffset p, TOffset radial)
    {
        return cross * cross > 1e-14 * (p.X * p.X + p.Y * p.Y) * (radial.X * radial.X + radial.Y * radial.Y);
    }
    // The half turn an offset lies in: 0 from east up to west, 1 from west on.
    static int HalfOf(TOffset p) { return p.Y < 0 || (p.Y == 0 && p.X < 0); }
    // (x, y) lies less far counter-clockwise from east than the start.
    bool BeforeStart(double x, double y) const
    {
        const TOffset p = OffsetOf(x, y);
        const double fromStart = Cross(FStartRadial, p);
        if (!ClearlyOff(fromStart, p, FStartRadial)) return Angle(x, y) - FStart < 0;
        const int half = HalfOf(p), startHalf = HalfOf(FStartRadial);
        return half != startHalf ? half < startHalf : fromStart < 0;
    }
    // The angle of (x, y) from the centre, counter-clockwise from east, in [0, 2 pi).
    double Angle(double x, double y) const;
    // How far an angle lies counter-clockwise from the start's.
    double Turned(double angle) const { return angle - FStart < 0 ? angle - FStart + 2 * M_PI : angle - FStart; }
    double FCentreX, FCentreY, FStart, FTurn;
    // The radials (east for a point at the centre, whose angle is 0), and whether the turn between
    // them lies far enough from none and all of the ellipse for cross products to place a point.
    TOffset FStartRadial, FEndRadial;
    bool FCrossable;
};
// The point where the radial towards `p` leaves the ellipse's outline, rounded.
TPoint RadialPoint(const TRect& box, TPoint p);

// Pixels are 0x00RRGGBB in 32 bits; TColor is $00BBGGRR.
inline Cardinal ToPixel(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }   // low 24 bits
inline TColor FromPixel(Cardinal p) { return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF)); }
// All bits set when bit `bit` of a truth table is set, else none.
inline Cardinal TruthMask(unsigned table, unsigned bit) { return 0u - ((table >> bit) & 1u); }
// Binary raster operation R2_* (1..16) of pen P on destination D: the code less one is its truth
// table, bit 3 for P and D both set, 2 for P alone, 1 for D alone, 0 for neither.
inline Cardinal Rop2(int r2, Cardinal p, Cardinal d)
{
    const unsigned t = static_cast<unsigned>(r2 - 1);
    return ((p & d & TruthMask(t, 3)) | (p & ~d & TruthMask(t, 2)) | (~p & d & TruthMask(t, 1)) |
            (~p & ~d & TruthMask(t, 0))) & 0xFFFFFF;
}
// The binary raster operation gives the same pixel applied twice: f(P, f(P, D)) = f(P, D).
inline bool Rop2Repeatable(int r2)
{
    for (Cardinal p : {0u, 0xFFFFFFu})
        for (Cardinal d : {0u, 0xFFFFFFu})
            if (Rop2(r2, p, Rop2(r2, p, d)) != Rop2(r2, p, d)) return false;
    return true;
}
int PenModeToRop2(TPenMode mode);
// Ternary raster operation of pattern, source and destination: the high 8 bits of the code's upper
// word are its truth table, bit 4p + 2s + d.
inline Cardinal Rop3(Cardinal rop, Cardinal p, Cardinal s, Cardinal d)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((~p & ~s & ~d & TruthMask(t, 0)) | (~p & ~s & d & TruthMask(t, 1)) | (~p & s & ~d & TruthMask(t, 2)) |
            (~p & s & d & TruthMask(t, 3)) | (p & ~s & ~d & TruthMask(t, 4)) | (p & ~s & d & TruthMask(t, 5)) |
            (p & s & ~d & TruthMask(t, 6)) | (p & s & d & TruthMask(t, 7))) & 0xFFFFFF;
}

// 8x8 hatch pattern of a brush style: bit (7 - x) of row y set means the hatch colour.
const Byte* HatchPattern(TBrushStyle style);

}  // namespace raster
