// Bitmaps of two pixels per unit (drawn for a window on a dense screen): their canvas draws at
// their pixels, a canvas of the same ratio receives those pixels one for one, a canvas of one
// pixel per unit and a file receive the picture of the bitmap's size.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Raster.h"

namespace {

Cardinal At(const TBitmap& bmp, Integer x, Integer y)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    return px.Row(y)[x] & 0xFFFFFF;
}

// A 2x picture of 6 x 5 units with detail finer than a unit: a slanted thin line, single pixels
// at odd places, on a lime background (the colour key of the transparent cases).
void DetailedPicture(TBitmap& bmp)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(6, 5);
    bmp.SetPixelRatio(2);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clLime);
    c.FillRect(Rect(0, 0, 6, 5));
    c.Pen().SetColor(clBlack);
    c.MoveTo(0, 4);
    c.LineTo(5, 0);
    TPixelBuffer px;
    bmp.GetPixels(px);
    px.Row(1)[9] = 0xFF0000;
    px.Row(8)[3] = 0x0000FF;
    px.Row(9)[11] = 0xFF0000;
}

struct TBlitCase {
    const char* Name;
    std::function<void(TCanvas&, TBitmap&)> Draw;   // draws the picture with its top-left at (1, 2)
    bool Transparent;                               // lime stays the canvas's red
};

const TBlitCase BlitCases[] = {
    {"Draw", [](TCanvas& c, TBitmap& b) { c.Draw(1, 2, b); }, false},
    {"StretchDraw", [](TCanvas& c, TBitmap& b) { c.StretchDraw(Rect(1, 2, 7, 7), b); }, false},
    {"StretchBlt", [](TCanvas& c, TBitmap& b) { c.StretchBlt(Rect(1, 2, 7, 7), b, Rect(0, 0, 6, 5), SRCCOPY); }, false},
    {"BitBlt", [](TCanvas& c, TBitmap& b) { BitBlt(c.Handle(), 1, 2, 6, 5, b.Canvas().Handle(), 0, 0, SRCCOPY); },
     false},
    {"CopyRect", [](TCanvas& c, TBitmap& b) { c.CopyRect(Rect(1, 2, 7, 7), b.Canvas(), Rect(0, 0, 6, 5)); }, false},
    {"transparent Draw",
     [](TCanvas& c, TBitmap& b) {
         b.SetTransparentColor(clLime);
         b.SetTransparent(true);
         c.Draw(1, 2, b);
     },
     true},
    {"AlphaBlend",
     [](TCanvas& c, TBitmap& b) {
         // opaque everywhere but the lime, which is fully transparent
         TPixelBuffer px;
         b.GetPixels(px);
         for (Integer y = 0; y < px.Height; ++y)
             for (Integer x = 0; x < px.Width; ++x) {
                 Cardinal& p = px.Row(y)[x];
                 p = (p & 0xFFFFFF) == raster::ToPixel(clLime) ? 0 : p | 0xFF000000u;
             }
         BLENDFUNCTION blend;
         blend.AlphaFormat = AC_SRC_ALPHA;
         c.AlphaBlend(Rect(1, 2, 7, 7), b, Rect(0, 0, 6, 5), blend);
     },
     true},
};

Cardinal Expected(Cardinal source, bool transparent)
{
    return transparent && source == raster::ToPixel(clLime) ? raster::ToPixel(clRed) : source;
}

void Reddened(TCanvas& c, Integer width, Integer height)
{
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, width, height));
}

}  // namespace

TEST(DenseBitmap, HoldsItsRatiosPixelsAndDrawsAtThem)
{
    TBitmap bmp(8, 6);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(Rect(0, 0, 8, 6));
    bmp.Canvas().SetPixel(3, 2, clBlue);
    EXPECT_EQ(bmp.PixelRatio(), 1);
    bmp.SetPixelRatio(2);
    EXPECT_EQ(bmp.PixelRatio(), 2);
    EXPECT_EQ(bmp.Width(), 8);
    EXPECT_EQ(bmp.Height(), 6);
    EXPECT_EQ(bmp.Canvas().PixelRatio(), 2);
    TPixelBuffer px;
    ASSERT_TRUE(bmp.GetPixels(px));
    EXPECT_EQ(px.Width, 16);
    EXPECT_EQ(px.Height, 12);
    EXPECT_EQ(bmp.RowBytes(), 64);
    // the picture kept: the blue pixel is a block of four
    for (Integer y = 0; y < 12; ++y)
        for (Integer x = 0; x < 16; ++x)
            EXPECT_EQ(At(bmp, x, y), (x / 2 == 3 && y / 2 == 2) ? raster::ToPixel(clBlue) : 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(bmp.Canvas().Pixel(3, 2), clBlue);

    // its canvas draws as a canvas of a window surface of the same ratio does
    TDenseDevice surface(8, 6, 2);
    TCanvas canvas(&surface);
    for (TCanvas* c : {&bmp.Canvas(), &canvas}) {
        c->Brush().SetColor(clWhite);
        c->FillRect(Rect(0, 0, 8, 6));
        c->Pen().SetColor(clBlack);
        c->MoveTo(0, 5);
        c->LineTo(7, 1);
        c->Font().SetName("Tahoma");
        c->TextOut(1, 0, "a");
    }
    Integer halfUnits = 0;
    for (Integer y = 0; y < 12; ++y)
        for (Integer x = 0; x < 16; ++x) {
            EXPECT_EQ(At(bmp, x, y), surface.At(x, y)) << x << "," << y;
            if (x % 2 && At(bmp, x, y) != At(bmp, x - 1, y)) ++halfUnits;
        }
    EXPECT_GT(halfUnits, 0);   // not a doubled picture

    // back to one pixel per unit: each unit's top-left pixel
    std::vector<Cardinal> topLeft;
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 8; ++x) topLeft.push_back(At(bmp, 2 * x, 2 * y));
    bmp.SetPixelRatio(1);
    EXPECT_EQ(bmp.Width(), 8);
    ASSERT_TRUE(bmp.GetPixels(px));
    EXPECT_EQ(px.Width, 8);
    for (Integer y = 0; y < 6; ++y)
        for (Integer x = 0; x < 8; ++x) EXPECT_EQ(At(bmp, x, y), topLeft[size_t(y) * 8 + x]);

    // a new size keeps the ratio and the pixels that fit
    bmp.SetPixelRatio(2);
    bmp.SetSize(9, 3);
    ASSERT_TRUE(bmp.GetPixels(px));
    EXPECT_EQ(px.Width, 18);
    EXPECT_EQ(px.Height, 6);
    EXPECT_EQ(At(bmp, 15, 5), topLeft[size_t(2) * 8 + 7]);
    EXPECT_EQ(At(bmp, 17, 5), 0xFFFFFFu);
}

// Every pixel of the 2x picture lands on its own pixel of a 2x canvas: a one-pixel line stays one
// pixel wide.
TEST(DenseBitmap, DrawnPixelForPixelOnACanvasOfItsRatio)
{
    for (const TBlitCase& test : BlitCases) {
        TBitmap picture;
        DetailedPicture(picture);
        TBitmap source;
        source.Assign(picture);
        TDenseDevice surface(9, 8, 2);
        TCanvas canvas(&surface);
        Reddened(canvas, 9, 8);
        test.Draw(canvas, picture);
        for (Integer y = 0; y < 16; ++y)
            for (Integer x = 0; x < 18; ++x) {
                const bool inside = x >= 2 && x < 14 && y >= 4 && y < 14;
                const Cardinal want =
                    inside ? Expected(At(source, x - 2, y - 4), test.Transparent) : raster::ToPixel(clRed);
                ASSERT_EQ(surface.At(x, y), want) << test.Name << " at " << x << "," << y;
            }
    }
}

// On a canvas of one pixel per unit each unit of the picture shows its top-left pixel.
TEST(DenseBitmap, DrawnAtItsSizeOnACanvasOfOnePixelPerUnit)
{
    for (const TBlitCase& test : BlitCases) {
        TBitmap picture;
        DetailedPicture(picture);
        TBitmap source;
        source.Assign(picture);
        TBitmap target(9, 8);
        Reddened(target.Canvas(), 9, 8);
        test.Draw(target.Canvas(), picture);
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 9; ++x) {
                const bool inside = x >= 1 && x < 7 && y >= 2 && y < 7;
                const Cardinal want =
                    inside ? Expected(At(source, 2 * (x - 1), 2 * (y - 2)), test.Transparent) : raster::ToPixel(clRed);
                ASSERT_EQ(At(target, x, y), want) << test.Name << " at " << x << "," << y;
            }
    }
}

// A copy keeps the ratio; a file and a PNG image hold the picture of the bitmap's size, as a
// canvas of one pixel per unit shows it.
TEST(DenseBitmap, CopiedWithItsRatioSavedAtItsSize)
{
    TBitmap picture;
    DetailedPicture(picture);
    TBitmap copy;
    copy.Assign(picture);
    EXPECT_EQ(copy.PixelRatio(), 2);
    TPixelBuffer px;
    ASSERT_TRUE(copy.GetPixels(px));
    EXPECT_EQ(px.Width, 12);
    EXPECT_EQ(At(copy, 9, 1), 0xFF0000u);

    TMemoryStream file;
    picture.SaveToStream(file);
    EXPECT_EQ(picture.PixelRatio(), 2);   // saving leaves the bitmap as it was
    file.SetPosition(0);
    TBitmap read;
    read.LoadFromStream(file);
    TPngImage png;
    png.Assign(&picture);
    TBitmap fromPng;
    fromPng.Assign(&png);
    // the image of a PNG picture given the bitmap itself
    TPngImage direct;
    direct.Image().Assign(picture);
    TMemoryStream pngFile;
    direct.SaveToStream(pngFile);
    pngFile.SetPosition(0);
    TPngImage reread;
    reread.LoadFromStream(pngFile);
    for (TBitmap* b : {&read, &fromPng, &reread.Image()}) {
        EXPECT_EQ(b->Width(), 6);
        EXPECT_EQ(b->Height(), 5);
        EXPECT_EQ(b->PixelRatio(), 1);
        for (Integer y = 0; y < 5; ++y)
            for (Integer x = 0; x < 6; ++x) EXPECT_EQ(At(*b, x, y), At(picture, 2 * x, 2 * y)) << x << "," << y;
    }
    // a picture read from a file is of one pixel per unit
    file.SetPosition(0);
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.PixelRatio(), 1);
    EXPECT_EQ(picture.Width(), 6);
}
