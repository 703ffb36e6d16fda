// The toolkit's painter as the benchmarks' yardstick for shapes and fills: it draws what the
// canvas draws, right and bottom edges exclusive.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtPainterShapes.h"
#include "platform/testing/Driver.h"

namespace {

// A fill covers its rectangle's pixels and no other; an ellipse in a 28 x 22 box from (10, 4)
// reaches each side of its box and no further, filled in its middle and white in its corners.
TEST(ToolkitShapes, AFillCoversItsRectangleAndAnEllipseTouchesTheSidesOfItsBox)
{
    TestInitialize();
    TToolkitShapes picture(40, 30);
    picture.FillRect(Rect(2, 3, 7, 9), clRed);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 9; ++x)
            EXPECT_EQ(picture.Pixel(x, y), x >= 2 && x < 7 && y >= 3 && y < 9 ? clRed : clWhite) << x << "," << y;
    picture.SetBrush(clBlue);
    picture.Ellipse(Rect(10, 4, 38, 26));
    auto drawnAlong = [&](bool row, Integer at) {
        std::pair<Integer, Integer> drawn{1000, -1};
        for (Integer k = 0; k < (row ? 40 : 30); ++k)
            if (picture.Pixel(row ? k : at, row ? at : k) != clWhite) drawn = {std::min(drawn.first, k), std::max(drawn.second, k)};
        return drawn;
    };
    EXPECT_EQ(drawnAlong(true, 15), std::pair(10, 37));
    EXPECT_EQ(drawnAlong(false, 24), std::pair(4, 25));
    EXPECT_EQ(picture.Pixel(24, 15), clBlue);
    EXPECT_EQ(picture.Pixel(10, 4), clWhite);
    EXPECT_EQ(picture.Pixel(37, 25), clWhite);
}

}  // namespace
