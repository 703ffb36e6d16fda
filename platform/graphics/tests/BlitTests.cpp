// Blits: the row-by-row path of the common copies against the general per-pixel path, on a table
// of raster operations, destinations (copies, stretches, shrinks, mirrors, edges) and clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "TestSupport.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Regions.h"

// Runs one blit operation by either path of the canvas, as the canvas runs its own operations.
struct TCanvasBlitProbe {
    // Returns false when the device hands over no pixels or when BlitRows declines the operation,
    // so a test can insist that the row path really did the work before it compares anything.
    static bool ByRows(TCanvas& canvas, const TCanvasOp& op)
    {
        canvas.Realize();
        TPixelBuffer buf;
        return canvas.FDevice->GetPixels(buf) && canvas.BlitRows(op, buf);
    }
    // Returns nothing. If the device gave no pixels the bitmap stays as it was, which the first
    // two tests still catch: the row result must differ from the starting pixels and also equal
    // this one.
    static void ByPixel(TCanvas& canvas, const TCanvasOp& op)
    {
        canvas.Realize();
        TPixelBuffer buf;
        if (canvas.FDevice->GetPixels(buf)) canvas.BlitByPixel(op, buf);
    }
};

namespace {

// From no clip to ones that cut a row into several spans or give neighbouring rows different
// spans, which is where working by whole rows can go wrong.
enum class TClip { None, Rectangle, WithHole, Ellipse, Visible };

void ApplyClip(TCanvas& c, TClip clip)
{
    switch (clip) {
    case TClip::None: break;
    case TClip::Rectangle: c.IntersectClipRect(3, 2, 19, 13); break;
    case TClip::WithHole:
        c.IntersectClipRect(1, 1, 22, 15);
        // Rows 4 to 8 are left with two separate spans, x 1 to 5 and x 11 to 21, while the rows
        // above and below keep one.
        c.ExcludeClipRect(6, 4, 11, 9);
        break;
    case TClip::Ellipse: {
        // The curved edge gives rows spans of different start and length, so a span worked out for
        // one row cannot be reused blindly for the next.
        TRegion ellipse = TRegion::Ellipse(Rect(2, 1, 21, 15));
        c.SelectClipRgn(&ellipse);
        break;
    }
    case TClip::Visible: {
        // The visible region is the top 8 rows at full width plus a block at x 12 to 19 below
        // them. With the clip rectangle on top, x 2 to 22 remains in rows 2 to 7 and x 12 to 19 in
        // rows 8 to 13.
        TRegion visible(Rect(0, 0, 24, 8));
        visible.Combine(TRegion(Rect(12, 8, 20, 16)), RGN_OR);
        c.SetVisibleRegion(&visible);
        c.IntersectClipRect(2, 2, 23, 14);
        break;
    }
    }
}

TEST(CanvasBlit, RowsGiveThePixelsOfThePerPixelPath)
{
    // a 7 x 5 source onto a 24 x 16 destination, both full of noise
    struct Geometry {
        const char* Name;
        TRect Dest, Source;
    };
    // Mirroring is written as swapped edges: a destination from 20 to 3 has width -17, and a
    // source from 5 to 0 has height -5. The last entry asks for 11 x 8 pixels of a 7 x 5 source,
    // so two columns on either side, one row above and two below have no source pixel.
    const Geometry geometries[] = {
        {"copy", Rect(3, 2, 10, 7), Rect(0, 0, 7, 5)},
        {"copy of a part", Rect(5, 6, 9, 9), Rect(2, 1, 6, 4)},
        {"stretch", Rect(1, 1, 18, 12), Rect(0, 0, 7, 5)},
        {"shrink", Rect(4, 3, 8, 6), Rect(0, 0, 7, 5)},
        {"uneven stretch", Rect(0, 0, 24, 4), Rect(1, 0, 6, 5)},
        {"mirrored across", Rect(20, 1, 3, 14), Rect(0, 0, 7, 5)},
        {"mirrored upright", Rect(2, 1, 15, 12), Rect(0, 5, 7, 0)},
        {"over the edges", Rect(-5, -3, 30, 20), Rect(0, 0, 7, 5)},
        {"source beyond its bitmap", Rect(2, 2, 20, 14), Rect(-2, -1, 9, 7)},
    };
    // The last code follows from its formula: with pattern F0, source CC and destination AA, (CC
    // and AA) or (not CC and F0) is 88 or 30, which is B8.
    const Cardinal rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE,
                             MERGECOPY, MERGEPAINT, 0x00B8074A /* source selects destination over pattern */};
    const TClip clips[] = {TClip::None, TClip::Rectangle, TClip::WithHole, TClip::Ellipse, TClip::Visible};
    TBitmap source;
    Noise(source, 7, 5, 17);
    for (const Geometry& g : geometries)
        for (Cardinal rop : rops)
            for (TClip clip : clips) {
                TBitmap rows, pixels;
                // Both bitmaps need the same noise, since several operations read the destination
                // and pixels outside the clip keep their old value; a different start would show
                // up as a false mismatch.
                Noise(rows, 24, 16, 99);
                Noise(pixels, 24, 16, 99);
                const std::vector<Cardinal> before = PixelsOf(rows);
                for (TBitmap* b : {&rows, &pixels}) {
                    // A solid brush colour matters even here, because MERGECOPY and the last
                    // operation mix the pattern into the result.
                    b->Canvas().Brush().SetColor(0x336699);
                    ApplyClip(b->Canvas(), clip);
                }
                const TCanvasOp op{.Kind = TCanvasOp::opStretchBlt, .Rect = g.Dest, .Color = clNone,
                                   .Param1 = static_cast<Integer>(rop), .Source = &source, .SourceRect = g.Source};
                // An assertion rather than an expectation: if the row path declined, its bitmap
                // would be untouched and the comparisons below would say nothing about it.
                ASSERT_TRUE(TCanvasBlitProbe::ByRows(rows.Canvas(), op)) << g.Name << " " << std::hex << rop;
                TCanvasBlitProbe::ByPixel(pixels.Canvas(), op);
                const std::vector<Cardinal> byRows = PixelsOf(rows), byPixel = PixelsOf(pixels);
                EXPECT_EQ(byRows, byPixel) << g.Name << ", rop " << std::hex << rop << ", clip " << int(clip);
                // Equality alone would also hold if both paths drew nothing, so each combination
                // must change at least one pixel. A new geometry, operation or clip has to keep
                // that true.
                EXPECT_NE(byRows, before) << g.Name << ", rop " << std::hex << rop << ", clip " << int(clip);
            }
}

// Hatched and pattern brushes, monochrome sources on a colour bitmap (text and background
// colours), colour sources on a monochrome one (split by the source's background colour) and
// blits of the pattern alone go row by row too, with the pixels of the per-pixel path.
TEST(CanvasBlit, PatternsAndMonochromeConversionsGiveThePixelsOfThePerPixelPath)
{
    TBitmap colour, mono(7, 5, TPixelFormat::pf1bit), pattern;
    Noise(colour, 7, 5, 3);
    Noise(pattern, 8, 8, 21);
    // Every fourth pixel along a row is black, moving one to the right per row: x 0 and 4 in row
    // 0, x 1 and 5 in row 1. Both colours therefore reach the conversion.
    for (Integer y = 0; y < 5; ++y)
        for (Integer x = 0; x < 7; ++x) mono.Canvas().SetPixel(x, y, (x * 3 + y) % 4 ? clWhite : clBlack);
    // Noise cannot be relied on to contain exactly this colour, so one pixel is planted to make
    // sure the split into background and the rest meets both cases.
    colour.Canvas().SetPixel(1, 1, clYellow);   // the source's background colour given below
    enum class TBrush { Hatch, Bitmap };
    const struct {
        const char* Name;
        TBitmap* Source;
        bool MonoDest;
    } sources[] = {{"colour", &colour, false}, {"monochrome", &mono, false}, {"colour onto monochrome", &colour, true},
                   {"none", nullptr, false}, {"none onto monochrome", nullptr, true}};
    // Operations that use the source also run with a null source, where both paths must still
    // agree and still change the bitmap.
    const Cardinal rops[] = {SRCCOPY, MERGECOPY, NOTSRCCOPY, PATCOPY, PATINVERT, DSTINVERT, 0x00B8074A, 0x005A0049};
    const TClip clips[] = {TClip::None, TClip::WithHole, TClip::Ellipse, TClip::Visible};
    for (const auto& source : sources)
        for (TBrush brush : {TBrush::Hatch, TBrush::Bitmap})
            for (Cardinal rop : rops)
                for (TClip clip : clips) {
                    TBitmap rows, pixels;
                    for (TBitmap* b : {&rows, &pixels}) {
                        if (source.MonoDest) {
                            b->SetPixelFormat(TPixelFormat::pf1bit);
                            b->SetSize(24, 16);
                            // One pixel in three is white, shifted by a column each row, so
                            // operations that read the destination meet both of its values.
                            for (Integer y = 0; y < 16; ++y)
                                for (Integer x = 0; x < 24; ++x) b->Canvas().SetPixel(x, y, (x + 2 * y) % 3 ? clBlack : clWhite);
                        } else {
                            Noise(*b, 24, 16, 99);
                        }
                        TCanvas& c = b->Canvas();
                        c.Brush().SetColor(0x336699);
                        if (brush == TBrush::Bitmap) c.Brush().SetBitmap(&pattern);
                        else c.Brush().SetStyle(TBrushStyle::bsDiagCross);
                        // The text and background colours differ from each other and from black
                        // and white, so swapping them or skipping the conversion changes the
                        // result.
                        c.SetTextColor(0x2040F0);
                        c.SetBkColor(0x0FCC11);
                        // The clip comes last; set earlier, it would keep the SetPixel calls above
                        // from filling the whole bitmap.
                        ApplyClip(c, clip);
                    }
                    const std::vector<Cardinal> before = PixelsOf(rows);
                    // The destination runs from 20 down to 2, so each combination also mirrors and
                    // stretches, 7 x 5 pixels onto 18 x 13.
                    const TCanvasOp op{.Kind = TCanvasOp::opStretchBlt, .Rect = Rect(20, 1, 2, 14), .Color = clYellow,
                                       .Param1 = static_cast<Integer>(rop), .Source = source.Source,
                                       .SourceRect = Rect(0, 0, 7, 5)};
                    const std::string name = std::string(source.Name) + (brush == TBrush::Hatch ? ", hatch" : ", bitmap");
                    ASSERT_TRUE(TCanvasBlitProbe::ByRows(rows.Canvas(), op)) << name << " " << std::hex << rop;
                    TCanvasBlitProbe::ByPixel(pixels.Canvas(), op);
                    const std::vector<Cardinal> byRows = PixelsOf(rows);
                    EXPECT_EQ(byRows, PixelsOf(pixels)) << name << ", rop " << std::hex << rop << ", clip " << int(clip);
                    EXPECT_NE(byRows, before) << name << ", rop " << std::hex << rop << ", clip " << int(clip);
                }
}

}  // namespace

// Source rectangles from a damaged picture file may reach across the whole integer range: the
// columns and rows are worked out in 64 bits, so a source lying wholly left of or above its bitmap
// gives nothing, by either path, and a wide one still picks the right pixels.
TEST(CanvasBlit, SourcesSpanningTheIntegerRangePickTheirPixelsExactly)
{
    // With a destination 2^28 wide, a source 2^31 wide advances 8 columns per pixel. In the
    // "wider" case the last visible pixel, x 7, starts at source column -7, still left of the
    // bitmap, hence 0 drawn.
    constexpr Integer Far = 1 << 28;
    struct Geometry {
        const char* Name;
        TRect Dest, Source;
        // Up to INT_MAX over 8 pixels, x 0 takes column 0 and x 1 is already about 2^28 columns
        // on, far past the 16 of the bitmap, hence 1. The ordinary stretch uses each of 4 columns
        // twice, hence 8.
        Integer Drawn;   // destination pixels that take a source pixel (of the 8 x 1 row)
    } geometries[] = {
        {"a width of the smallest integer", Rect(0, 0, 8, 1), Rect(0, 0, INT_MIN, 1), 0},
        {"mirrored from the smallest integer", Rect(0, 0, 8, 1), Rect(INT_MIN, 0, 0, 1), 0},
        {"a height of the smallest integer", Rect(0, 0, 8, 1), Rect(0, 0, 4, INT_MIN), 0},
        {"wider than the integer range", Rect(-Far + 8, 0, 8, 1), Rect(INT_MIN + 1, 0, 1, 1), 0},
        {"up to the largest integer", Rect(0, 0, 8, 1), Rect(0, 0, INT_MAX, 1), 1},
        {"the whole range, its middle on the bitmap", Rect(-Far / 2, 0, Far / 2, 1), Rect(INT_MIN, 0, INT_MAX, 1), 1},
        {"an ordinary stretch", Rect(0, 0, 8, 1), Rect(0, 0, 4, 1), 8},
    };
    TBitmap source;
    Noise(source, 16, 4, 7);
    for (const Geometry& g : geometries)
        for (Cardinal rop : {SRCCOPY, MERGECOPY}) {
            TBitmap rows, pixels;
            for (TBitmap* b : {&rows, &pixels}) {
                // White serves as the marker for "no source pixel": the destination starts white,
                // and with a white brush MERGECOPY yields the source unchanged, so both operations
                // share one expected count.
                WhiteBitmap(*b, 8, 1);
                b->Canvas().Brush().SetColor(clWhite);
            }
            const TCanvasOp op{.Kind = TCanvasOp::opStretchBlt, .Rect = g.Dest, .Color = clNone,
                               .Param1 = static_cast<Integer>(rop), .Source = &source, .SourceRect = g.Source};
            // The row path must report success even where nothing is to be drawn; an empty result
            // counts as handled, not as declined.
            ASSERT_TRUE(TCanvasBlitProbe::ByRows(rows.Canvas(), op)) << g.Name;
            TCanvasBlitProbe::ByPixel(pixels.Canvas(), op);
            const std::vector<Cardinal> byRows = PixelsOf(rows);
            EXPECT_EQ(byRows, PixelsOf(pixels)) << g.Name << ", rop " << std::hex << rop;
            // The count checks the result independently, as both paths could agree on the same
            // wrong column. The mask leaves the top byte out of the test for white.
            const auto drawn = std::count_if(byRows.begin(), byRows.end(), [](Cardinal p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
            EXPECT_EQ(drawn, g.Drawn) << g.Name << ", rop " << std::hex << rop;
        }
}
