// Lines, polygons, rectangles, ellipses, arcs, pies and chords on the canvas: the calls that draw
// them and their pixels worked out row by row, the outline with the pen and the inside with the brush.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"

namespace {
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
}  // namespace

void TCanvas::MoveTo(Integer x, Integer y) { FPenPos = {x, y}; }

void TCanvas::LineTo(Integer x, Integer y)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opLine, .Points = {FPenPos, {x, y}}});
        FPenPos = {x, y};
    });
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    Guarded([&] {
        if (points.empty()) return;
        Realize();
        Run({.Kind = TCanvasOp::opPolyline, .Points = points});
    });
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    Guarded([&] {
        if (points.size() < 2) return;
        Realize();
        Run({.Kind = TCanvasOp::opPolygon, .Points = points});
    });
}

void TCanvas::PolyPolygon(const std::vector<TPoint>& points, const std::vector<Integer>& counts)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opPolygon, .Points = points, .Counts = counts});
    });
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opRectangle, .Rect = {x1, y1, x2, y2}});
    });
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opRoundRect, .Rect = {x1, y1, x2, y2}, .Param1 = x3, .Param2 = y3});
    });
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opEllipse, .Rect = {x1, y1, x2, y2}});
    });
}

void TCanvas::Arc(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opArc, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
    });
}

void TCanvas::Pie(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opPie, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
    });
}

void TCanvas::Chord(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opChord, .Points = {{x3, y3}, {x4, y4}}, .Rect = {x1, y1, x2, y2}});
    });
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
}  // namespace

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

void TCanvas::Apply(TCoverage& cov, TPainter& painter)
{
    for (Integer y = cov.Area.Top; y < cov.Area.Bottom; ++y)
        if (cov.Drawn(y))
            for (auto [l, r] : painter.Reached(y, cov.Area.Left, cov.Area.Right))
                cov.ForEachRun(y, l, r, [&](Integer first, Integer end, Byte v) { painter.Run(y, first, end, v); });
}
