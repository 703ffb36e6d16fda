// Bitmap placement, transparent and masked blits, alpha blending and gradients.
#include <gtest/gtest.h>

#include "platform/testing/support/PictureTestSupport.h"
#include "foundation/StyClass.h"
#include "foundation/StyGraph.h"

namespace {

// A 4 x 3 picture on fuchsia: a black diagonal and one red pixel.
//   K...
//   .Kr.
//   ..K.
void SmallPicture(TBitmap& bmp)
{
    // The fill comes first because it gives the still empty bitmap its 4 x 3 size and covers all
    // twelve pixels; the single pixels are set on top of it.
    FilledBitmap(bmp, 4, 3, clFuchsia);
    bmp.Canvas().SetPixel(0, 0, clBlack);
    bmp.Canvas().SetPixel(1, 1, clBlack);
    bmp.Canvas().SetPixel(2, 1, clRed);
    bmp.Canvas().SetPixel(2, 2, clBlack);
}

// Fuchsia has its own letter, so a transparent pixel copied by mistake shows up as '.' in a
// picture where 'g' is expected.
const TLegend& Legend()
{
    static const TLegend legend = {{'K', clBlack}, {'r', clRed}, {'.', clFuchsia}, {'g', clLime}, {'w', clWhite}};
    return legend;
}

}  // namespace

TEST(StyGraphBitmaps, TransparentColourLeavesTheDestinationShowing)
{
    TBitmap src, dest;
    SmallPicture(src);
    // One pixel larger than the picture on each side once it is placed at (1, 1), so drawing
    // outside its place would show.
    FilledBitmap(dest, 6, 4, clLime);
    TRect drawn;
    // The target rectangle is 5 wide but the source 4, and no stretch flag is given, so the
    // picture keeps its size: drawn ends at x = 1 + 4 = 5 and y = 1 + 3 = 4. The red source pixel
    // (2, 1) lands on (3, 2).
    DrawBitmapExt(dest.Canvas(), Rect(1, 1, 6, 4), &src.Canvas(), Rect(0, 0, 4, 3), dbTransparentColor, clFuchsia,
                  nullptr, {}, drawn);
    EXPECT_EQ(Picture(dest, Legend()), "gggggg/"
                                       "gKgggg/"
                                       "ggKrgg/"
                                       "gggKgg");
    EXPECT_EQ(drawn, Rect(1, 1, 5, 4));
}

TEST(StyGraphBitmaps, MaskCanvasSelectsThePixelsDrawn)
{
    TBitmap src, mask, dest;
    SmallPicture(src);
    // the mask: white (transparent) everywhere but the red pixel and the top-left one
    FilledBitmap(mask, 4, 3, clWhite);
    mask.Canvas().SetPixel(0, 0, clBlack);
    mask.Canvas().SetPixel(2, 1, clBlack);
    // the masked image must be black where the mask is white
    TBitmap image;
    FilledBitmap(image, 4, 3, clBlack);
    image.Canvas().SetPixel(0, 0, clRed);
    image.Canvas().SetPixel(2, 1, clRed);
    FilledBitmap(dest, 4, 3, clLime);
    TRect drawn;
    // The colour is clNone, so the choice of pixels rests on the mask canvas alone. A 'K' in the
    // result would mean that black image pixels under the white mask had been copied.
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 4, 3), &image.Canvas(), Rect(0, 0, 4, 3), dbMasked, clNone, nullptr,
                  {nullptr, &mask.Canvas()}, drawn);
    EXPECT_EQ(Picture(dest, Legend()), "rggg/"
                                       "ggrg/"
                                       "gggg");

    // a glyph drawn by its transparency record: mode 2, the fuchsia left out
    FilledBitmap(dest, 4, 3, clLime);
    TStyGlyphTransparency t;
    // Without a bitmap there is nothing to derive a record from, and the result is false.
    ASSERT_FALSE(TransparencyFromColor(t, nullptr));
    // The bitmap's transparent colour has to be set before the record is derived from it, as the
    // draw call below receives no colour of its own.
    src.SetTransparentColor(clFuchsia);
    ASSERT_TRUE(TransparencyFromColor(t, &src));
    EXPECT_EQ(t.Mode, 2);
    DrawGlyphBitmap(dest.Canvas(), Rect(0, 0, 4, 3), src.Canvas(), t, Rect(0, 0, 4, 3));
    EXPECT_EQ(Picture(dest, Legend()), "Kggg/"
                                       "gKrg/"
                                       "ggKg");
}

TEST(StyGraphBitmaps, TransparentBitmapRoutineKeepsTheSource)
{
    TBitmap src, dest;
    SmallPicture(src);
    FilledBitmap(dest, 4, 3, clLime);
    DrawTransparentBitmap(dest.Canvas().Handle(), src, 0, 0, Rect(0, 0, 4, 3), clFuchsia);
    EXPECT_EQ(Picture(dest, Legend()), "Kggg/gKrg/ggKg");
    // The source is compared again after the draw: a routine that blackened the transparent pixels
    // in the source itself, rather than in a copy, would show 'K' here in place of '.'.
    EXPECT_EQ(Picture(src, Legend()), "K.../.Kr./..K.");
}

TEST(StyGraphBitmaps, PlacementOfTiledStretchedAndCentredImages)
{
    TBitmap dest;
    // 120 wide, so that the widest stretched image below still fits on the bitmap.
    FilledBitmap(dest, 120, 80, clWhite);
    // The content is never set, because the first four draws are judged by the rectangle they
    // report and not by their pixels.
    TBitmap src(100, 50);
    TRect drawn;
    // stretched keeping the aspect ratio: the whole image fits at the top-left
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 60, 60), &src.Canvas(), Rect(0, 0, 100, 50),
                  dbStretch | dbKeepHeight | dbKeepWidth, clNone, nullptr, {}, drawn);
    // The smaller of the scales 60 / 100 and 60 / 50 wins, 0.6, which gives 60 x 30.
    EXPECT_EQ(drawn, Rect(0, 0, 60, 30));
    // Keeping the width fixes it at 60, and the height follows from the 2 : 1 shape: 60 x 50 / 100
    // = 30.
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 60, 60), &src.Canvas(), Rect(0, 0, 100, 50), dbStretch | dbKeepWidth,
                  clNone, nullptr, {}, drawn);
    EXPECT_EQ(drawn, Rect(0, 0, 60, 30));
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 60, 60), &src.Canvas(), Rect(0, 0, 100, 50), dbStretch | dbKeepHeight,
                  clNone, nullptr, {}, drawn);
    // Keeping the height fixes it at 60, so the width becomes 60 x 100 / 50 = 120 and runs past
    // the rectangle's right edge at 60.
    EXPECT_EQ(drawn, Rect(0, 0, 120, 60));
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 60, 60), &src.Canvas(), Rect(0, 0, 20, 10), dbCenter, clNone, nullptr, {},
                  drawn);
    // Half of the space left over goes before the image: (60 - 20) / 2 = 20 across and (60 - 10) /
    // 2 = 25 down.
    EXPECT_EQ(drawn, Rect(20, 25, 40, 35));

    // tiling a 10 x 5 rectangle with a 3 x 3 image: 4 columns and 2 rows, the last past the edge
    TBitmap tile;
    FilledBitmap(tile, 3, 3, clRed);
    // The black corner marks where each copy of the tile begins.
    tile.Canvas().SetPixel(0, 0, clBlack);
    FilledBitmap(dest, 14, 7, clWhite);
    DrawBitmapExt(dest.Canvas(), Rect(0, 0, 10, 5), &tile.Canvas(), Rect(0, 0, 3, 3), dbTile, clNone, nullptr, {},
                  drawn);
    // The reported rectangle is the requested one, although the whole tiles cover 4 x 3 = 12
    // columns and 2 x 3 = 6 rows.
    EXPECT_EQ(drawn, Rect(0, 0, 10, 5));
    EXPECT_EQ(Picture(dest, Legend()), "KrrKrrKrrKrrww/"
                                       "rrrrrrrrrrrrww/"
                                       "rrrrrrrrrrrrww/"
                                       "KrrKrrKrrKrrww/"
                                       "rrrrrrrrrrrrww/"
                                       "rrrrrrrrrrrrww/"
                                       "wwwwwwwwwwwwww");
    // with clipping the tiles stop at the rectangle
    FilledBitmap(dest, 14, 7, clWhite);
    // The fourth tile starts at x = 9, so just its first column is left before the edge at 10; the
    // second row of tiles loses its last line.
    DrawBitmapClipped(dest.Canvas(), Rect(0, 0, 10, 5), tile, dbTile | dbClip, clNone, 0);
    EXPECT_EQ(Picture(dest, Legend()), "KrrKrrKrrKwwww/"
                                       "rrrrrrrrrrwwww/"
                                       "rrrrrrrrrrwwww/"
                                       "KrrKrrKrrKwwww/"
                                       "rrrrrrrrrrwwww/"
                                       "wwwwwwwwwwwwww/"
                                       "wwwwwwwwwwwwww");
}

// The whole-bitmap routines draw nothing while the bitmap's canvas reports its pen at x = -1.
TEST(StyGraphBitmaps, AWholeBitmapIsNotDrawnWhileItsPenIsAtMinusOne)
{
    struct Case {
        Integer penX;
        bool clipped;
        const char* picture;
    };
    // Position 5 lies outside the 2 pixel wide source and still draws, so it is the value -1 that
    // matters and not whether the pen is inside the bitmap.
    const Case cases[] = {{0, false, "rrg"}, {-1, false, "ggg"}, {5, true, "rrg"}, {-1, true, "ggg"}};
    for (const Case& c : cases) {
        TBitmap src, dest;
        FilledBitmap(src, 2, 1, clRed);
        FilledBitmap(dest, 3, 1, clLime);
        src.Canvas().MoveTo(c.penX, 0);
        // A rectangle that no case expects, which proves that the routine writes the result even
        // when it draws nothing: it is then reset to an empty one.
        TRect drawn = Rect(9, 9, 10, 10);
        if (c.clipped) DrawBitmapClipped(dest.Canvas(), Rect(0, 0, 3, 1), src, dbClip, clNone, 0);
        else DrawBitmapInRect(dest.Canvas(), Rect(0, 0, 3, 1), src, 0, clNone, drawn);
        EXPECT_EQ(Picture(dest, Legend()), c.picture) << c.penX << " " << c.clipped;
        if (!c.clipped) {
            EXPECT_EQ(drawn, c.penX == -1 ? TRect{} : Rect(0, 0, 2, 1)) << c.penX;
        }
    }
}

// With dbPalette the bitmap's palette stays selected on the destination, which draws the same.
TEST(StyGraphBitmaps, APaletteFlagSelectsTheBitmapsPalette)
{
    // A 4-bit format gives the bitmap a palette. It is declared before the destinations and so
    // destroyed after them, while its palette may still be selected on one of their canvases.
    TBitmap src(2, 1, TPixelFormat::pf4bit), plain, realized;
    src.Canvas().SetPixel(0, 0, clRed);
    src.Canvas().SetPixel(1, 0, clLime);
    FilledBitmap(plain, 3, 1, clBlack);
    FilledBitmap(realized, 3, 1, clBlack);
    TRect drawn;
    DrawBitmapInRect(plain.Canvas(), Rect(0, 0, 3, 1), src, 0, clNone, drawn);
    DrawBitmapInRect(realized.Canvas(), Rect(0, 0, 3, 1), src, dbPalette, clNone, drawn);
    EXPECT_EQ(Picture(realized, Legend()), "rgK");
    EXPECT_EQ(Picture(realized, Legend()), Picture(plain, Legend()));
    // Checked first, since two null handles would also compare equal on the next line.
    ASSERT_NE(src.PaletteHandle(), nullptr);
    EXPECT_EQ(realized.Canvas().SelectedPalette(), src.PaletteHandle());
    EXPECT_EQ(plain.Canvas().SelectedPalette(), nullptr);
}

TEST(StyGraphBitmaps, AlphaBlendOfConstantAlpha)
{
    TBitmap src, dest;
    FilledBitmap(src, 2, 1, 0x00FF00);
    // Colours are written as 0xBBGGRR, so this is red 200 and the source above is pure green.
    FilledBitmap(dest, 2, 1, 0x0000C8);
    AlphaBlendRect(dest.Canvas().Handle(), Rect(0, 0, 2, 1), src.Canvas().Handle(), Rect(0, 0, 2, 1), 0, true);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), 0x0000C8);   // alpha 0: d x 256 div 256
    // The call with alpha 0 left the destination as it was, so this blend starts again from red
    // 200.
    AlphaBlendRect(dest.Canvas().Handle(), Rect(0, 0, 2, 1), src.Canvas().Handle(), Rect(0, 0, 2, 1), 128, true);
    // green (255 x 128 + 0 x 128) div 256 = 127, red (0 x 128 + 200 x 128) div 256 = 100
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), 0x007F64);
}

TEST(StyGraphGradients, ColourRampsAddTheirEndsOnce)
{
    TStyColorList list;
    // With true the list is started afresh; with false the new colours follow those already there,
    // and the ramp's first colour is left out as present. One step with false therefore adds
    // nothing.
    BuildGradientColors(clRed, clBlue, 1, true, &list);
    EXPECT_EQ(list, TStyColorList{clRed});
    BuildGradientColors(clRed, clBlue, 1, false, &list);
    EXPECT_EQ(list, TStyColorList{clRed});
    BuildGradientColors(clRed, clBlue, 4, true, &list);
    // Three steps lead from end to end, each of 255 / 3 = 85 (0x55): blue rises by it while red
    // falls.
    EXPECT_EQ(list, (TStyColorList{0x0000FF, 0x5500AA, 0xAA0055, 0xFF0000}));
    BuildGradientColors(clBlue, clLime, 3, false, &list);   // continues without repeating blue
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4], 0x7F8000);   // half way: blue 255 - 128, green 0 + 128
    EXPECT_EQ(list[5], clLime);
    // Half of 255 is 127.5. A single step gives 127 here, whereas the ramp above moved its
    // channels by 128.
    EXPECT_EQ(GradientColorStep(0x000000, 0x0000FF, 1, 2), 0x00007F);
}

TEST(StyGraphGradients, FirstAndLastBandsOfHorizontalAndVerticalFills)
{
    TStyColorList ramp;
    BuildGradientColors(clRed, clBlue, 4, true, &ramp);
    const TLegend legend = {{'1', 0x0000FF}, {'2', 0x5500AA}, {'3', 0xAA0055}, {'4', 0xFF0000}, {'.', clWhite}};
    TBitmap bmp;
    FilledBitmap(bmp, 10, 2, clWhite);
    // Eight columns shared by four colours make bands of 2; columns 0 and 9 lie outside the
    // rectangle and stay white.
    FillGradient(bmp.Canvas(), Rect(1, 0, 9, 2), gstHorizontal, &ramp, nullptr, 0, 0);
    EXPECT_EQ(Picture(bmp, legend), ".11223344./"
                                    ".11223344.");
    FilledBitmap(bmp, 2, 9, clWhite);
    // The same division downwards, through the buffered path: rows 1 to 8 hold the bands and row 0
    // stays white.
    FillGradient(bmp.Canvas(), Rect(0, 1, 2, 9), gstVertical, &ramp, nullptr, dbBuffered, 0);
    EXPECT_EQ(Picture(bmp, legend), "../11/11/22/22/33/33/44/44");
    // one colour fills the whole rectangle
    TStyColorList one{clLime};
    FilledBitmap(bmp, 3, 2, clWhite);
    FillGradient(bmp.Canvas(), Rect(0, 0, 3, 2), gstHorizontal, &one, nullptr, 0, 0);
    EXPECT_EQ(Picture(bmp, {{'g', clLime}, {'.', clWhite}}), "ggg/ggg");
}

// A palette of the ramp's colours; a fill that realises it draws what a plain fill draws and
// leaves it selected on the canvas.
TEST(StyGraphGradients, APaletteOfTheRampAndFillsThatRealiseIt)
{
    // A missing list and an empty one both give no palette.
    EXPECT_EQ(CreateGradientPalette(nullptr), nullptr);
    const TStyColorList none;
    EXPECT_EQ(CreateGradientPalette(&none), nullptr);
    const TStyColorList ramp = {clRed, 0x336699};
    HPALETTE palette = CreateGradientPalette(&ramp);
    PALETTEENTRY entries[2];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[0], (PALETTEENTRY{255, 0, 0, PC_NOCOLLAPSE}));
    // The entry lists red, green, blue, while the colour 0x336699 holds blue in its high byte, so
    // the bytes appear in reverse.
    EXPECT_EQ(entries[1], (PALETTEENTRY{0x99, 0x66, 0x33, PC_NOCOLLAPSE}));
    const TLegend legend = {{'r', clRed}, {'b', 0x336699}, {'.', clWhite}};
    for (Word flags : {Word(0), Word(dbBuffered)}) {
        TBitmap plain, realized;
        FilledBitmap(plain, 5, 2, clWhite);
        FilledBitmap(realized, 5, 2, clWhite);
        FillGradient(plain.Canvas(), Rect(0, 0, 4, 2), gstHorizontal, &ramp, nullptr, flags, 0);
        FillGradient(realized.Canvas(), Rect(0, 0, 4, 2), gstHorizontal, &ramp, palette, flags | dbPalette, 0);
        EXPECT_EQ(Picture(realized, legend), "rrbb./rrbb.") << flags;
        EXPECT_EQ(Picture(realized, legend), Picture(plain, legend)) << flags;
        // This holds for the buffered fill too: the palette ends up on the destination canvas
        // itself, not just on a buffer.
        EXPECT_EQ(realized.Canvas().SelectedPalette(), palette) << flags;
        EXPECT_EQ(plain.Canvas().SelectedPalette(), nullptr) << flags;
    }
    // The test owns the palette. It is deleted after the loop, when the bitmaps whose canvases had
    // it selected are gone.
    DeleteObject(palette);
}

// Palettes are selected with their flag; an application that realises palettes itself skips
// them only on a screen of 8 bits per pixel or fewer, which a true-colour screen is not.
TEST(StyGraphGradients, PalettesAreSelectedWithTheirFlag)
{
    EXPECT_FALSE(SelectsPalette(dbBuffered));
    EXPECT_TRUE(SelectsPalette(dbPalette));
    // The application object is shared with other tests, so its options are kept here and put back
    // at the end. The check in between is an EXPECT, which lets the test run on to that line even
    // when it fails.
    const TStyApplicationOptions saved = StyApplication()->Options();
    TStyApplicationOptions realizing = saved;
    realizing.Include(aoAutoRealizePalette);
    StyApplication()->SetOptions(realizing);
    EXPECT_TRUE(SelectsPalette(dbPalette));
    StyApplication()->SetOptions(saved);
}

TEST(StyGraphGradients, TransparencyRecordsByKind)
{
    TStyGlyphTransparency t{2, nullptr, clRed};
    // The calls work on one record in turn, so their order matters. With true the mode 2 it
    // started with is kept.
    SetTransparencyDefault(t, true, 0);
    EXPECT_EQ(t.Mode, 2);
    SetTransparencyDefault(t, false, 3);
    EXPECT_EQ(t.Mode, 3);
    EXPECT_EQ(t.Color, clNone);
    SetTransparencyDefault(t, false, 1);
    // Kind 1 leaves the mode 3 of the call before in place, whereas kind 0 below resets it.
    EXPECT_EQ(t.Mode, 3);
    SetTransparencyDefault(t, false, 0);
    EXPECT_EQ(t.Mode, 0);
    TBitmap opaque(2, 2, TPixelFormat::pf24bit);
    // A 24-bit bitmap has no alpha channel, so no record comes from it even when the format is
    // given as afDefined.
    EXPECT_FALSE(TransparencyFromAlpha(t, &opaque, TAlphaFormat::afDefined));
    EXPECT_FALSE(TransparencyFromAlpha(t, nullptr, TAlphaFormat::afDefined));
}
