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

}  // namespace
