// Pixel effects over scan lines.
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/support/PictureTestSupport.h"
#include "foundation/StyBmp.h"

namespace {

void Filled24(TBitmap& bmp, Integer w, Integer h, TColor c)
{
    FilledBitmap(bmp, w, h, c);
    // Set after filling, because the effects tested here work on 24-bit scan lines and treat other
    // formats differently.
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
}

}  // namespace

TEST(StyBmpTests, GreyWeightsOfPrimaryColours)
{
    struct Case {
        TColor colour;
        Byte grey;
    };
    // The greys of the three primaries add up to that of white: 76 + 150 + 28 = 254, so white
    // comes out one step below 255.
    for (const Case& c : {Case{clWhite, 254}, Case{clRed, 76}, Case{clLime, 150}, Case{clBlue, 28}}) {
        TBitmap src, dst;
        Filled24(src, 2, 2, c.colour);
        Filled24(dst, 2, 2, clBlack);
        BitmapGrayscaleCopy(src, Rect(0, 0, 2, 2), dst, Point(0, 0));
        // The same grey stands in all three colour bytes; for red, 76 is 0x4C and the pixel is
        // 0x4C4C4C.
        EXPECT_EQ(dst.Canvas().Pixel(1, 1), c.grey | (c.grey << 8) | (c.grey << 16)) << c.colour;
    }
}

TEST(StyBmpTests, BrightnessBlendFlipAndMirror)
{
    TBitmap src, dst;
    Filled24(src, 3, 5, 0x808080);
    Filled24(dst, 3, 5, clBlack);
    // Each channel is 128 + 255 = 383, which has to stop at 255 instead of wrapping round in its
    // byte.
    BitmapBrightnessCopy(src, Rect(0, 0, 3, 5), dst, 255, Point(0, 0));
    EXPECT_EQ(dst.Canvas().Pixel(2, 4), clWhite);
    // From (1, 1) the rectangle would end at (4, 6) in a 3 x 5 target, so it is cut. Pixel (2, 4)
    // comes from source (1, 3): 128 - 255 stops at 0.
    BitmapBrightnessCopy(src, Rect(0, 0, 3, 5), dst, -255, Point(1, 1));   // limited to the target
    EXPECT_EQ(dst.Canvas().Pixel(2, 4), clBlack);

    TBitmap a, b, t;
    Filled24(a, 1, 1, 0x0000C8);   // red 200
    Filled24(b, 1, 1, 0x000064);   // red 100
    Filled24(t, 1, 1, clBlack);
    BitmapBlendCopy(a, b, Rect(0, 0, 1, 1), Point(0, 0), t, 0.5f, Point(0, 0));
    // Red is the lowest byte of a colour: 200 * 0.5 + 100 * 0.5 = 150, or 0x96. At one half,
    // swapping the sources gives the same result.
    EXPECT_EQ(t.Canvas().Pixel(0, 0), 0x000096);   // 150
    BitmapBlendCopy(b, a, Rect(0, 0, 1, 1), Point(0, 0), t, 0.5f, Point(0, 0));
    EXPECT_EQ(t.Canvas().Pixel(0, 0), 0x000096);

    // rows 0..4 numbered by their red; flipped, row 4 comes first and row 2 stays in the middle
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 3; ++x) src.Canvas().SetPixel(x, y, y * 10 + x);
    BitmapFlipCopy(src, Rect(0, 0, 3, 5), dst, Point(0, 0));
    EXPECT_EQ(dst.Canvas().Pixel(0, 0), 40);
    EXPECT_EQ(dst.Canvas().Pixel(0, 2), 20);
    BitmapMirrorCopy(src, Rect(0, 0, 3, 5), dst, Point(0, 0));
    // Mirroring swaps columns within a row: x = 0 of row 1 takes x = 2, value 1 * 10 + 2 = 12, and
    // the middle column keeps its 11.
    EXPECT_EQ(dst.Canvas().Pixel(0, 1), 12);
    EXPECT_EQ(dst.Canvas().Pixel(1, 1), 11);
    BitmapInvertCopy(src, Rect(0, 0, 3, 5), dst, Point(0, 0));
    EXPECT_EQ(dst.Canvas().Pixel(0, 0), clWhite);
}

TEST(StyBmpTests, OtherPixelFormatsAreCopiedOrRefused)
{
    TBitmap src(4, 4, TPixelFormat::pf8bit), dst;
    Filled24(dst, 2, 2, clBlack);
    BitmapGrayscaleCopy(src, Rect(0, 0, 1, 1), dst, Point(0, 0));
    EXPECT_EQ(dst.Width(), 4);   // the whole source copied
    try {
        TBitmap ok;
        Filled24(ok, 2, 2, clBlack);
        // The first source and the target are 24-bit, so only the 8-bit second source can cause
        // the refusal, and the message must name it.
        BitmapBlendCopy(ok, src, Rect(0, 0, 1, 1), Point(0, 0), ok, 0.5f, Point(0, 0));
        FAIL();
    } catch (const EStyWrongPixelFormat& e) {
        EXPECT_EQ(e.Message(), String("Wrong PixelFormat in Source 2 bitmap!"));
    }
}

// A rectangle that reaches out of the source or the target is refused before anything is
// written: its rows and columns would lie past the scan lines.
TEST(StyBmpTests, RectanglesOutsideTheBitmapsAreRefused)
{
    using TEffect = std::function<void(TBitmap& src, TBitmap& dst)>;
    struct Case {
        const char* name;
        TEffect effect;
    };
    // Each rectangle oversteps a 4 x 4 bitmap on one side. Columns 1 to 4 of the source are wanted
    // in the first case, a width of 4 from x = 2 ends at 6 in the second, and the blend wants
    // columns 2 to 4 of its second source.
    const Case cases[] = {
        {"grey, wider than the source",
         [](TBitmap& s, TBitmap& d) { BitmapGrayscaleCopy(s, Rect(1, 0, 5, 2), d, Point(0, 0)); }},
        {"invert, past the target's right",
         [](TBitmap& s, TBitmap& d) { BitmapInvertCopy(s, Rect(0, 0, 4, 1), d, Point(2, 0)); }},
        {"mirror, left of the source",
         [](TBitmap& s, TBitmap& d) { BitmapMirrorCopy(s, Rect(-1, 0, 2, 1), d, Point(0, 0)); }},
        {"flip, below the target",
         [](TBitmap& s, TBitmap& d) { BitmapFlipCopy(s, Rect(0, 0, 2, 3), d, Point(0, 2)); }},
        {"brightness, wider than the source",
         [](TBitmap& s, TBitmap& d) { BitmapBrightnessCopy(s, Rect(3, 0, 6, 1), d, 10, Point(0, 0)); }},
        {"blend, the second source too small",
         [](TBitmap& s, TBitmap& d) { BitmapBlendCopy(s, s, Rect(0, 0, 3, 1), Point(2, 0), d, 0.5f, Point(0, 0)); }},
    };
    for (const Case& c : cases) {
        TBitmap src, dst;
        Filled24(src, 4, 4, clRed);
        Filled24(dst, 4, 4, clLime);
        EXPECT_THROW(c.effect(src, dst), EInvalidGraphicOperation) << c.name;
        // The target is still lime everywhere, so the check came before the first row was written.
        EXPECT_EQ(Picture(dst, {{'g', clLime}}), "gggg/gggg/gggg/gggg") << c.name;
    }
}
