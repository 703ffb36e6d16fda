// Fills with the brush (FillRect, FrameRect, PatBlt, the focus rectangle) and the grid that lays a
// hatch or a pattern bitmap over the device's pixels.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"

void TCanvas::FillRect(const TRect& r)
{
    Guarded([&] {
        Realize();
        Run({.Kind = TCanvasOp::opFillRect, .Rect = r});
    });
}

void TCanvas::FillRectColor(const TRect& r, TColor color)
{
    Guarded([&] {
        Run({.Kind = TCanvasOp::opFillRect, .Rect = r, .Color = color});
    });
}

// A one-pixel frame in the brush, right and bottom edges exclusive.
void TCanvas::FrameRect(const TRect& r)
{
    Guarded([&] {
        if (r.IsEmpty()) return;
        FillRect({r.Left, r.Top, r.Right, r.Top + 1});
        FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
        FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    });
}

void TCanvas::PatBlt(const TRect& r, Cardinal rop)
{
    Guarded([&] {
        Realize();
        // the source rectangle in the bitmap's pixels: a bitmap of this canvas's ratio is copied one for
        // one, a denser one shows each unit's top-left pixel
        Run({.Kind = TCanvasOp::opStretchBlt, .Rect = r, .Param1 = static_cast<Integer>(rop)});
    });
}

// Every other pixel of the rectangle's edge inverted, so a second call erases it.
void TCanvas::DrawFocusRect(const TRect& r)
{
    Guarded([&] {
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
    });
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
