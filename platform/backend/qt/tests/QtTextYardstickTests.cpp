// The yardstick of the text benchmarks: the toolkit's painter on a picture of its own.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtTextYardstick.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

// A line drawn by the toolkit's painter has the pixels the canvas draws it with; a text too long
// for its box is broken into lines at its blanks, within the box's width.
TEST(QtTextYardstick, DrawsTheCanvassLettersAndBreaksALongTextIntoLines)
{
    TestInitialize();
    const TFontSpec font{"Tahoma", -11};
    const String text = "Uplift under the heel";
    TToolkitTextPicture line(160, 40);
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
            ink += line.Inked(x, y);
            EXPECT_EQ(line.Inked(x, y), c.Pixel(x, y) != clWhite) << x << "," << y;
        }
    EXPECT_GT(ink, 60);

    // "Uplift under" is wider than 50 pixels: three lines or more, each 13 pixels high
    TToolkitTextPicture wrapped(160, 60);
    wrapped.BoxedText(font, Rect(0, 0, 50, 60), text, true);
    Integer lowest = 0, rightmost = 0;
    for (Integer y = 0; y < 60; ++y)
        for (Integer x = 0; x < 160; ++x)
            if (wrapped.Inked(x, y)) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(lowest, 2 * 13);
    EXPECT_LT(rightmost, 50);
    TToolkitTextPicture single(160, 60);
    single.BoxedText(font, Rect(0, 0, 50, 60), text, false);
    for (Integer y = 13; y < 60; ++y)
        for (Integer x = 0; x < 160; ++x) EXPECT_FALSE(single.Inked(x, y)) << x << "," << y;
}
