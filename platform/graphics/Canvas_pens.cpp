// The pen along a line or an outline: its width in device pixels, the pixels it takes along a path
// of device points (its pattern, its round ends and joins), and the box a shape's outline takes.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"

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

namespace {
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
