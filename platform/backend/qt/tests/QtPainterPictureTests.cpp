// The toolkit's own drawing the benchmarks measure the canvas against draws what the canvas draws.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/backend/qt/QtPainterPicture.h"
#include "platform/graphics/Bitmaps.h"

namespace {

// Outlines across a 40 x 30 picture: its whole frame, one inside it, one of 2 x 2 pixels, and one
// reaching beyond its right and bottom edges.
TEST(ToolkitPicture, OutlinesTheRectanglesTheCanvasOutlines)
{
    InitQtGraphics();
    for (const TRect& r : {Rect(0, 0, 40, 30), Rect(5, 4, 17, 21), Rect(30, 2, 32, 4), Rect(25, 20, 50, 40)}) {
        TToolkitPicture toolkit(40, 30);
        toolkit.OutlineRectangle(r);
        TBitmap canvas(40, 30);
        canvas.Canvas().Brush().SetColor(clWhite);
        canvas.Canvas().FillRect(Rect(0, 0, 40, 30));
        canvas.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Canvas().Rectangle(r);
        int differing = 0;
        for (Integer y = 0; y < 30; ++y)
            for (Integer x = 0; x < 40; ++x) differing += toolkit.Pixel(x, y) != canvas.Canvas().Pixel(x, y);
        EXPECT_EQ(differing, 0) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

// Fills across a 40 x 30 picture cover the pixels the canvas's fills cover; an ellipse in a 28 x 22
// box from (10, 4) reaches each side of its box and no further, filled in its middle and white in
// its corners.
TEST(ToolkitPicture, FillsTheRectanglesTheCanvasFillsAndDrawsEllipsesInTheirBoxes)
{
    InitQtGraphics();
    TToolkitPicture toolkit(40, 30);
    TBitmap canvas(40, 30);
    canvas.Canvas().Brush().SetColor(clWhite);
    canvas.Canvas().FillRect(Rect(0, 0, 40, 30));
    canvas.Canvas().Brush().SetColor(clRed);
    for (const TRect& r : {Rect(2, 3, 7, 9), Rect(30, 25, 33, 28), Rect(36, 1, 45, 6)}) {
        toolkit.FillRect(r, clRed);
        canvas.Canvas().FillRect(r);
    }
    int differing = 0;
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) differing += toolkit.Pixel(x, y) != canvas.Canvas().Pixel(x, y);
    EXPECT_EQ(differing, 0);
    TToolkitPicture ellipse(40, 30);
    ellipse.Ellipse(Rect(10, 4, 38, 26), true, clBlue);
    auto drawnAlong = [&](bool row, Integer at) {
        std::pair<Integer, Integer> drawn{1000, -1};
        for (Integer k = 0; k < (row ? 40 : 30); ++k)
            if (ellipse.Pixel(row ? k : at, row ? at : k) != clWhite) drawn = {std::min(drawn.first, k), std::max(drawn.second, k)};
        return drawn;
    };
    EXPECT_EQ(drawnAlong(true, 15), std::pair(10, 37));
    EXPECT_EQ(drawnAlong(false, 24), std::pair(4, 25));
    EXPECT_EQ(ellipse.Pixel(24, 15), clBlue);
    EXPECT_EQ(ellipse.Pixel(10, 4), clWhite);
    EXPECT_EQ(ellipse.Pixel(37, 25), clWhite);
}

}  // namespace
