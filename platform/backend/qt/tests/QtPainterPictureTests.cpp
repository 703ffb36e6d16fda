// The toolkit's own drawing the benchmarks measure the canvas against draws what the canvas draws.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/backend/qt/QtPainterPicture.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

namespace {

// Whether the pixel holds ink (is not the picture's white).
bool Inked(const TToolkitPicture& picture, Integer x, Integer y) { return picture.Pixel(x, y) != clWhite; }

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

// A pie, a chord and an arc of the ellipse in a 40 x 30 box, turning from its top-right corner to
// its bottom-right one: the pie leaves the mouth east of the centre white and is outlined along
// its radials through the centre; the chord fills up to the line between the radials' ends
// (some 34 pixels right), the arc alone outlines the ellipse's west side.
TEST(ToolkitPicture, DrawsPiesChordsAndArcsOverTheirTurn)
{
    InitQtGraphics();
    using TCurve = TToolkitPicture::TCurve;
    const struct {
        TCurve Kind;
        TPoint At;
        TColor Expected;
    } cases[] = {
        {TCurve::Pie, {5, 15}, clBlue},      {TCurve::Pie, {20, 15}, clBlack},   {TCurve::Pie, {30, 15}, clWhite},
        {TCurve::Chord, {30, 15}, clBlue},   {TCurve::Chord, {37, 15}, clWhite}, {TCurve::Chord, {0, 15}, clBlack},
        {TCurve::Arc, {0, 15}, clBlack},     {TCurve::Arc, {5, 15}, clWhite},    {TCurve::Arc, {39, 15}, clWhite},
    };
    for (const auto& c : cases) {
        TToolkitPicture picture(40, 30);
        picture.Curve(c.Kind, Rect(0, 0, 40, 30), {40, 0}, {40, 30}, true, clBlue);
        EXPECT_EQ(picture.Pixel(c.At.X, c.At.Y), c.Expected) << int(c.Kind) << " at " << c.At.X << "," << c.At.Y;
    }
}

// A line drawn by the toolkit's painter has the pixels the canvas draws it with; a text too long
// for its box is broken into lines at its blanks, within the box's width.
TEST(ToolkitPicture, DrawsTheCanvassLettersAndBreaksALongTextIntoLines)
{
    TestInitialize();
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    const String text = "Uplift under the heel";
    TToolkitPicture line(160, 40);
    line.TextOut(font, 4, 6, text);
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(160, 40);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 160, 40));
    c.Font().SetName(font.Name);
    c.Font().SetHeight(font.Height);
    c.Font().SetColor(clBlack);
    c.TextOut(4, 6, text);
    Integer ink = 0;
    for (Integer y = 0; y < 40; ++y)
        for (Integer x = 0; x < 160; ++x) {
            ink += Inked(line, x, y);
            EXPECT_EQ(Inked(line, x, y), c.Pixel(x, y) != clWhite) << x << "," << y;
        }
    EXPECT_GT(ink, 60);

    // "Uplift under" is wider than 50 pixels: three lines or more, each 13 pixels high
    TToolkitPicture wrapped(160, 60);
    wrapped.BoxedText(font, Rect(0, 0, 50, 60), text, true);
    Integer lowest = 0, rightmost = 0;
    for (Integer y = 0; y < 60; ++y)
        for (Integer x = 0; x < 160; ++x)
            if (Inked(wrapped, x, y)) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(lowest, 2 * 13);
    EXPECT_LT(rightmost, 50);
    TToolkitPicture single(160, 60);
    single.BoxedText(font, Rect(0, 0, 50, 60), text, false);
    for (Integer y = 13; y < 60; ++y)
        for (Integer x = 0; x < 160; ++x) EXPECT_FALSE(Inked(single, x, y)) << x << "," << y;
}

}  // namespace
