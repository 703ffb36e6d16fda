#include "platform/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace raster {

void LinePixels(Integer x0, Integer y0, Integer x1, Integer y1, const PixelFn& fn, const TRect* limit)
{
    const Int64 dx = std::llabs(Int64{x1} - x0), dy = std::llabs(Int64{y1} - y0);
    const Int64 sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const Int64 n = std::max(dx, dy);
    Int64 first = 0, last = n;   // steps [first, last)
    if (limit) {
        // steps whose main coordinate falls inside the limit
        const bool xMajor = dx >= dy;
        const Int64 origin = xMajor ? x0 : y0, step = xMajor ? sx : sy;
        const Int64 lo = xMajor ? limit->Left : limit->Top, hi = xMajor ? limit->Right : limit->Bottom;
        const Int64 a = (lo - origin) * step, b = (hi - 1 - origin) * step;
        first = std::max<Int64>(first, std::min(a, b));
        last = std::min<Int64>(last, std::max(a, b) + 1);
    }
    for (Int64 i = first; i < last; ++i) {
        // position along the major axis is exact; the minor one is rounded, halves towards the start
        Int64 minor = (2 * i * std::min(dx, dy) + n - 1) / (2 * n);
        Int64 x = dx >= dy ? i : minor, y = dx >= dy ? minor : i;
        fn(static_cast<Integer>(x0 + sx * x), static_cast<Integer>(y0 + sy * y));
    }
}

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
// The least of a function of whole values over [from, to], given a convex function never above
// it: looked for where the bound is least, then outwards while the bound leaves room for a
// smaller value (a margin covers the bound's rounding).
template <class Exact, class Bound>
Int64 Least(Int64 from, Int64 to, const Exact& exact, const Bound& bound)
{
    Int64 lo = from, hi = to;
    while (hi - lo > 2) {
        const Int64 a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (bound(a) <= bound(b)) hi = b;
        else lo = a;
    }
    Int64 at = lo;
    for (Int64 m = lo + 1; m <= hi; ++m)
        if (bound(m) < bound(at)) at = m;
    Int64 least = exact(at);
    constexpr double Margin = 1e-3;
    for (Int64 m = at - 1; m >= from && bound(m) < least - 1 + Margin; --m) least = std::min(least, exact(m));
    for (Int64 m = at + 1; m <= to && bound(m) < least - 1 + Margin; ++m) least = std::min(least, exact(m));
    return least;
}
}  // namespace

// The line's pixels lie in runs, one per row it crosses: run m on row y0 + m * sy.  On a row y the
// discs of the runs within the disc's height of it overlap or touch (neighbouring pixels, rows of
// the disc nested), so they make one span, from the least of their left ends to the greatest of
// their right ends.  A run's ends lie within `slack` of the straight line through the pixels,
// and the disc's within its circle: both extremes are found from the bounds these give.
void WideLinePixels(const TPenDisc& disc, TPoint from, TPoint to, Integer top, Integer bottom, const SpanFn& fn)
{
    const Int64 x0 = from.X, y0 = from.Y;
    const Int64 dx = std::llabs(Int64{to.X} - x0), dy = std::llabs(Int64{to.Y} - y0);
    const Int64 sx = to.X >= x0 ? 1 : -1, sy = to.Y >= y0 ? 1 : -1;
    const Int64 n = std::max(dx, dy), k = std::min(dx, dy);
    const bool xMajor = dx >= dy;
    // the first step of run m along an x-major line: the first whose rounded minor position is m
    auto firstStep = [&](Int64 m) { return m == 0 ? 0 : (2 * m * n - n + 1 + 2 * k - 1) / (2 * k); };
    auto run = [&](Int64 m) -> std::pair<Int64, Int64> {
        if (!xMajor) {
            const Int64 x = x0 + sx * ((2 * m * k + n - 1) / (2 * n));
            return {x, x};
        }
        const Int64 first = firstStep(m), last = m == dy ? n : firstStep(m + 1) - 1;
        return sx > 0 ? std::pair{x0 + first, x0 + last} : std::pair{x0 - last, x0 - first};
    };
    const double slope = dy == 0 ? 0.0 : xMajor ? double(n) / k : double(k) / n;
    const double slack = dy == 0 ? 0.0 : xMajor ? (n + 1) / (2.0 * k) : 0.5;
    auto centre = [&](Int64 m) { return double(x0) + double(sx) * slope * double(m); };

    const Int64 firstRow = std::max<Int64>(top, std::min(y0, Int64{to.Y}) + disc.Top);
    const Int64 lastRow = std::min<Int64>(Int64{bottom} - 1, std::max(y0, Int64{to.Y}) + disc.Bottom);
    for (Int64 y = firstRow; y <= lastRow; ++y) {
        // the runs whose row lies within the disc's height: row offset d = y - (y0 + sy * m)
        const Int64 lo = sy > 0 ? y - y0 - disc.Bottom : y0 - y + disc.Top;
        const Int64 hi = sy > 0 ? y - y0 - disc.Top : y0 - y + disc.Bottom;
        const Int64 m0 = std::max<Int64>(lo, 0), m1 = std::min(hi, dy);
        if (m0 > m1) continue;
        auto row = [&](Int64 m) { return static_cast<size_t>(y - (y0 + sy * m) - disc.Top); };
        const Int64 left = Least(m0, m1, [&](Int64 m) { return run(m).first + disc.Left[row(m)]; },
                                 [&](Int64 m) { return centre(m) - slack + disc.CircleLeft[row(m)]; });
        const Int64 right = -Least(m0, m1, [&](Int64 m) { return -(run(m).second + disc.Right[row(m)]); },
                                   [&](Int64 m) { return -(centre(m) + slack + disc.CircleRight[row(m)]); });
        fn(static_cast<Integer>(y), Saturated(left), Saturated(right + 1));
    }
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

void PolygonSpans(const std::vector<TPoint>& pts, bool winding, const SpanFn& fn, const TRect* limit)
{
    if (pts.size() < 3) return;
    Integer top = pts[0].Y, bottom = pts[0].Y;
    for (auto& p : pts) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    if (limit) {
        top = std::max(top, limit->Top);
        bottom = std::min(bottom, limit->Bottom);
    }
    std::vector<std::pair<double, int>> xs;
    for (Integer y = top; y < bottom; ++y) {
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.Y == b.Y) continue;
            int dir = a.Y < b.Y ? 1 : -1;
            if (a.Y > b.Y) std::swap(a, b);
            if (y < a.Y || y >= b.Y) continue;   // edges cover [top, bottom)
            xs.push_back({a.X + double(y - a.Y) * (b.X - a.X) / (b.Y - a.Y), dir});
        }
        std::sort(xs.begin(), xs.end());
        int count = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].second : 1;
            bool in = winding ? count != 0 : (count % 2) == 1;
            if (!in) continue;
            Integer l = static_cast<Integer>(std::ceil(xs[i].first));
            Integer r = static_cast<Integer>(std::ceil(xs[i + 1].first));
            if (l < r) fn(y, l, r);
        }
    }
}

namespace {
double AngleOf(const TRect& box, double x, double y)
{
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + 2 * M_PI : a;
}
}  // namespace

bool InSweep(const TRect& box, TPoint start, TPoint end, double x, double y)
{
    double s = AngleOf(box, start.X, start.Y), e = AngleOf(box, end.X, end.Y), a = AngleOf(box, x, y);
    double sweep = e - s;
    if (sweep <= 0) sweep += 2 * M_PI;
    double rel = a - s;
    if (rel < 0) rel += 2 * M_PI;
    return rel <= sweep + 1e-9;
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

Cardinal Rop2(int r2, Cardinal p, Cardinal d)
{
    const unsigned t = static_cast<unsigned>(r2 - 1);
    Cardinal r = 0;
    if (t & 8) r |= p & d;
    if (t & 4) r |= p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 1) r |= ~p & ~d;
    return r & 0xFFFFFF;
}

int PenModeToRop2(TPenMode mode)
{
    static const int codes[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    return codes[static_cast<int>(mode)];
}

Cardinal Rop3(Cardinal rop, Cardinal p, Cardinal s, Cardinal d)
{
    const unsigned table = (rop >> 16) & 0xFF;
    Cardinal r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i))) continue;
        Cardinal m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= m;
    }
    return r & 0xFFFFFF;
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
