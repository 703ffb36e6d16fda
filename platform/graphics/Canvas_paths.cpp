// Paths: the figures lines, shapes and text build between BeginPath and EndPath, and what stroking,
// filling, widening and making a region of them draws or gives.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"

namespace {
// The outline of a rectangle whose corners are rounded by a cw x ch ellipse (an ellipse when they
// are the box's size), through the centres of its edge pixels: a closed polygon, clockwise.
std::vector<TPoint> RoundOutline(const TRect& box, Integer cw, Integer ch)
{
    // Taking one off the size puts the extreme points on pixel centres: a box from 0 to 10 with cw
    // 10 gives rx 4.5 and centre 4.5, so x runs from 0 to 9. The min keeps a corner no larger than
    // the box.
    const double rx = (std::min(std::abs(cw), box.Width()) - 1) / 2.0;
    const double ry = (std::min(std::abs(ch), box.Height()) - 1) / 2.0;
    const double left = box.Left + rx, right = box.Right - 1 - rx, top = box.Top + ry, bottom = box.Bottom - 1 - ry;
    // A quarter of a circle of radius r is about 1.57r long, so r steps put its points some one
    // and a half pixels apart.
    const int steps = std::max(2, static_cast<int>(std::ceil((rx + ry) / 2)));
    const double pi = std::acos(-1.0);
    struct Corner { double cx, cy, from; };
    // Y grows downwards, so a growing angle turns clockwise on the screen; the first corner goes
    // from its left side (pi) to its top (1.5 pi).
    const Corner corners[] = {{left, top, pi}, {right, top, 1.5 * pi}, {right, bottom, 0}, {left, bottom, 0.5 * pi}};
    std::vector<TPoint> points;
    for (const Corner& c : corners)
        for (int i = 0; i <= steps; ++i) {
            const double a = c.from + 0.5 * pi * i / steps;
            TPoint p{static_cast<Integer>(std::lround(c.cx + rx * std::cos(a))),
                     static_cast<Integer>(std::lround(c.cy + ry * std::sin(a)))};
            // Neighbouring steps may round to the same pixel, which is kept once.
            if (points.empty() || !(points.back() == p)) points.push_back(p);
        }
    if (points.size() > 1 && points.back() == points.front()) points.pop_back();
    return points;
}
}  // namespace

void TCanvas::BeginPath()
{
    FPath.clear();
    FPathOpen = true;
}

// The figures stay for the calls that use them up; WidenPath and PathToRegion refuse a path that
// is still open.
void TCanvas::EndPath() { FPathOpen = false; }

void TCanvas::AbortPath()
{
    FPath.clear();
    FPathOpen = false;
}

void TCanvas::CloseFigure()
{
    // A line added later starts a new figure, even from this one's last point.
    if (FPathOpen && !FPath.empty()) FPath.back().Closed = true;
}

// Takes a drawing operation into the path as figures in logical units; false means it was not
// taken.
bool TCanvas::AddToPath(const TCanvasOp& op)
{
    switch (op.Kind) {
    case TCanvasOp::opLine:
        // Lines that meet grow one figure: (0,0)-(5,0) and then (5,0)-(5,5) give three points, not
        // two figures.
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
        // Right and Bottom lie one past the box, so {0, 0, 10, 5} has its far corner at (9, 4).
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
                // The outlines come in device pixels, while the path's users apply ToDevice to its
                // points again.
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
    Guarded([&] {
        // The path is emptied and closed first, so the operations run below find none in progress.
        std::vector<TFigure> figures = std::move(FPath);
        FPath.clear();
        FPathOpen = false;
        // Param1 = 1 makes Rasterize leave out a polygon's fill, so a closed figure gets only its
        // outline.
        for (const TFigure& f : figures)
            Run({.Kind = f.Closed ? TCanvasOp::opPolygon : TCanvasOp::opPolyline, .Points = f.Points, .Param1 = 1});
    });
}

void TCanvas::FillPath()
{
    Guarded([&] {
        std::vector<TFigure> figures = std::move(FPath);
        FPath.clear();
        FPathOpen = false;
        const TPenStyle style = FPen.Style();
        // With a clear pen the polygons lay down the brush alone; open figures are filled as if
        // closed.
        FPen.SetStyle(TPenStyle::psClear);
        for (const TFigure& f : figures) Run({.Kind = TCanvasOp::opPolygon, .Points = f.Points});
        FPen.SetStyle(style);
    });
}

bool TCanvas::WidenPath()
{
    return Guarded([&]() -> bool {
        if (FPathOpen || FPath.empty()) return false;
        std::vector<std::vector<TPoint>> outlines;
        TRect bounds;
        for (const TFigure& f : FPath) {
            std::vector<TPoint> dev;
            for (const TPoint& p : f.Points) {
                dev.push_back(ToDevice(p));
                // Each point counts as a one-pixel box, since UnionRect passes over empty
                // rectangles.
                UnionRect(bounds, bounds, {dev.back().X, dev.back().Y, dev.back().X + 1, dev.back().Y + 1});
            }
            outlines.push_back(std::move(dev));
        }
        const Integer w = DevicePenWidth();
        // Room for the pen's width on every side, as the stroke is cut to the coverage's area.
        InflateRect(bounds, w + 1, w + 1);
        TCoverage stroke(bounds);
        const TPenStyle style = FPen.Style();
        // A clear pen would cover nothing, so a solid one stands in during the stroking.
        if (style == TPenStyle::psClear) FPen.SetStyle(TPenStyle::psSolid);
        // Closed is still read from FPath here, so the path may be replaced only after this loop.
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
                // Runs [3,5), [5,8) and [10,12) give figures 3 to 8 and 10 to 12: touching runs
                // only move the end, a gap sends out the figure gathered so far, and the last one
                // follows after the row.
                if (first != end) {
                    if (start < end) figure();
                    start = first;
                }
                end = last;
            });
            if (start < end) figure();
        }
        return true;
    });
}

std::optional<TRegion> TCanvas::PathToRegion()
{
    return Guarded([&]() -> std::optional<TRegion> {
        if (FPathOpen || FPath.empty()) return std::nullopt;
        const bool winding = FState.PolyFillMode == WINDING;
        TRegion region;
        for (const TFigure& f : FPath) {
            std::vector<TPoint> dev;
            for (const TPoint& p : f.Points) dev.push_back(ToDevice(p));
            // In alternate mode XOR cuts a figure lying inside another out of the region, as with
            // the hole of a letter; in winding mode the figures are joined.
            region.Combine(TRegion::Polygon(dev, winding), winding ? RGN_OR : RGN_XOR);
        }
        FPath.clear();
        return region;
    });
}

void TCanvas::StrokeAndFillPath()
{
    Guarded([&] {
        // FillPath uses the path up, so a copy is put back for StrokePath; the stroke comes second
        // to lie over the fill.
        std::vector<TFigure> figures = FPath;
        FillPath();
        FPath = std::move(figures);
        StrokePath();
    });
}
