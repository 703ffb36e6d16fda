// A recording plays back the pixels its drawing gives on a bitmap: drawn directly, recorded and
// played, and recorded, written as a file, read and played, the three pictures are the same.
// Stretched, a picture's hatches and pattern brushes take its pixels, as on a dense screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "TestSupport.h"
#include "platform/graphics/Metafile.h"
#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

namespace {

using TDrawing = std::function<void(TCanvas&)>;

// The three pictures of a drawing of `size` on white: drawn, recorded and played, and played from
// the recording written and read back.
struct TPlayedPictures {
    std::vector<Cardinal> Drawn, Played, Read;
};

std::vector<Cardinal> DrawnPixels(TSize size, const std::function<void(TCanvas&)>& draw)
{
    TBitmap bmp;
    WhiteBitmap(bmp, size.cx, size.cy);
    draw(bmp.Canvas());
    std::vector<Cardinal> pixels = PixelsOf(bmp);
    for (Cardinal& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

TPlayedPictures PlayedPictures(TSize size, const TDrawing& draw)
{
    TMetafile recorded;
    recorded.SetSize(size.cx, size.cy);
    {
        TMetafileCanvas mc(recorded);
        draw(mc);
    }
    TMemoryStream file;
    recorded.SaveToStream(file);
    file.SetPosition(0);
    TMetafile read;
    read.LoadFromStream(file);
    return {DrawnPixels(size, draw), DrawnPixels(size, [&](TCanvas& c) { c.Draw(0, 0, recorded); }),
            DrawnPixels(size, [&](TCanvas& c) { c.Draw(0, 0, read); })};
}

// The pixels of two pictures of one size that differ.
int DifferingPixels(const std::vector<Cardinal>& a, const std::vector<Cardinal>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

struct TPlayedCase {
    const char* Name;
    TDrawing Draw;
};

// Each drawing on a picture of 48 x 32.
TEST(MetafilePlayback, EachKindOfDrawingPlaysAsDrawn)
{
    TBitmap pattern, colours;
    MonochromePattern(pattern);
    Noise(colours, 5, 3, 11);
    TBitmap mono(6, 4, TPixelFormat::pf1bit);
    for (Integer y = 0; y < 4; ++y) mono.ScanLine(y)[0] = Byte(0x3C >> y);
    const TPlayedCase cases[] = {
        // a rectangle given right to left or bottom to top fills nothing
        {"fill right to left", [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             c.FillRect(Rect(40, 4, 8, 28));
         }},
        {"fill bottom to top", [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             c.FillRect(Rect(8, 28, 40, 4));
         }},
        {"fill reaching beyond the top", [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             c.FillRect(Rect(46, 31, 2, -6));
         }},
        // pattern brushes of a monochrome bitmap, in the text and background colours, and of a
        // colour one
        {"monochrome pattern", [&](TCanvas& c) {
             c.Font().SetColor(clRed);
             c.Brush().SetBitmap(&pattern);
             c.Handle();
             c.SetBkColor(clYellow);
             c.FillRect(Rect(0, 0, 24, 16));
             c.Rectangle(24, 0, 48, 16);
             c.Polygon({{2, 18}, {40, 20}, {20, 30}});
         }},
        {"colour pattern", [&](TCanvas& c) {
             c.Brush().SetColor(clLime);
             c.FillRect(Rect(0, 0, 8, 8));
             c.Brush().SetBitmap(&colours);
             c.FillRect(Rect(3, 1, 30, 20));
             c.Ellipse(20, 10, 46, 31);
         }},
        // a monochrome bitmap in the text colour and the background colour its brush sets
        {"monochrome bitmap", [&](TCanvas& c) {
             c.StretchDraw(Rect(0, 0, 12, 8), mono);
             c.Font().SetColor(clNavy);
             c.Brush().SetColor(clAqua);
             c.Handle();
             c.StretchDraw(Rect(8, 4, 32, 20), mono);
             c.SetTextColor(clRed);
             c.Brush().SetColor(clYellow);
             c.StretchDraw(Rect(30, 16, 48, 32), mono);
         }},
        // the background's mode and colour after a path's outline and a polygon
        {"background after a path", [](TCanvas& c) {
             c.Brush().SetColor(clYellow);
             c.BeginPath();
             c.Rectangle(2, 2, 20, 12);
             c.EndPath();
             c.StrokePath();
             c.Font().SetColor(clRed);
             c.Pen().SetStyle(TPenStyle::psDot);
             c.MoveTo(0, 20);
             c.LineTo(48, 20);
             c.Brush().SetStyle(TBrushStyle::bsCross);
             c.Brush().SetColor(clNavy);
             c.Pen().SetStyle(TPenStyle::psSolid);
             c.Polygon({{24, 2}, {46, 2}, {46, 14}});
             c.SetBkMode(OPAQUE);
             c.SetTextColor(clGreen);
             c.SetBkColor(clLime);
             c.Pen().SetStyle(TPenStyle::psDash);
             c.Rectangle(4, 22, 44, 31);
         }},
    };
    for (const TPlayedCase& test : cases) {
        const TPlayedPictures p = PlayedPictures({48, 32}, test.Draw);
        EXPECT_EQ(DifferingPixels(p.Played, p.Drawn), 0) << test.Name << ", played";
        EXPECT_EQ(DifferingPixels(p.Read, p.Drawn), 0) << test.Name << ", read from the file";
    }
}

// A picture's records set the background mode and colour; selecting a brush, or restoring a
// state, changes neither, whatever the canvas's own calls would take from the brush.  A picture of
// 24 x 4 whose dotted black line along row 1 shows its gaps in lime in opaque mode, after a
// clear brush is selected, the text colour set and a solid brush selected (an enhanced and a
// Windows metafile), and after a state of a clear brush and an opaque background is restored and
// the text colour set.
TEST(MetafilePlayback, SelectingABrushOrRestoringAStateKeepsTheBackground)
{
    const U_COLORREF lime = colorref3_set(0, 255, 0), red = colorref3_set(255, 0, 0), yellow = colorref3_set(255, 255, 0);
    auto enhanced = [&](std::vector<char*> between) {
        std::vector<char*> records{U_EMRSETBKMODE_set(U_OPAQUE), U_EMRSETBKCOLOR_set(lime),
                                   U_EMRCREATEPEN_set(1, logpen_set(U_PS_DOT, U_POINT{0, 0}, colorref3_set(0, 0, 0))),
                                   U_EMRSELECTOBJECT_set(1), U_EMRSELECTOBJECT_set(U_NULL_BRUSH)};
        records.insert(records.end(), between.begin(), between.end());
        records.insert(records.end(), {U_EMRMOVETOEX_set(U_POINTL{0, 1}), U_EMRLINETO_set(U_POINTL{24, 1})});
        return EnhancedMetafile(records, 24, 4);
    };
    const std::string selected = enhanced({U_EMRSETTEXTCOLOR_set(red),
                                           U_EMRCREATEBRUSHINDIRECT_set(2, U_LOGBRUSH{U_BS_SOLID, yellow, 0}),
                                           U_EMRSELECTOBJECT_set(2)});
    const std::string restored = enhanced({U_EMRSAVEDC_set(), U_EMRSETBKMODE_set(U_TRANSPARENT),
                                           U_EMRCREATEBRUSHINDIRECT_set(2, U_LOGBRUSH{U_BS_SOLID, yellow, 0}),
                                           U_EMRSELECTOBJECT_set(2), U_EMRRESTOREDC_set(-1), U_EMRSETTEXTCOLOR_set(red)});
    const std::string windows = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{24, 4}), U_WMRSETBKMODE_set(U_OPAQUE),
         U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)), U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_DOT, 0, colorref_set(0, 0, 0))),
         U_WMRSELECTOBJECT_set(0), U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_NULL, colorref_set(0, 0, 0), 0)),
         U_WMRSELECTOBJECT_set(1), U_WMRSETTEXTCOLOR_set(colorref_set(255, 0, 0)),
         U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(255, 255, 0), 0)), U_WMRSELECTOBJECT_set(2),
         U_WMRMOVETO_set(U_POINT16{0, 1}), U_WMRLINETO_set(U_POINT16{24, 1})},
        3);
    for (const auto& [name, bytes] : {std::pair{"brush selected", selected}, std::pair{"state restored", restored},
                                      std::pair{"Windows metafile", windows}}) {
        TMetafile picture;
        LoadMetafile(picture, bytes);
        TBitmap bmp;
        WhiteBitmap(bmp, 24, 4);
        bmp.Canvas().Draw(0, 0, picture);
        // dots of three pixels, gaps of three
        EXPECT_EQ(Picture(bmp, clBlack), "......................../XXX...XXX...XXX...XXX.../......................../........................") << name;
        EXPECT_EQ(Picture(bmp, clLime), "......................../...XXX...XXX...XXX...XXX/......................../........................") << name;
    }
}

// A picture stretched two or three times shows its hatches and patterns a cell to each of its
// pixels, from its corner, as the picture at its size does on a screen of two or three pixels a
// unit: a 48 x 32 picture of the six hatches in navy on white filled 8 pixels wide each over its
// top half, a rectangle hatched across in transparent mode over a yellow square (a polygon
// without a pen) below them, and a monochrome pattern in red on lime and a colour one over its
// bottom quarter.  Stretched two and a half times from (3, 1), the horizontal hatch's lines lie 20
// pixels apart, each two or three pixels thick.
TEST(MetafilePlayback, AStretchedPicturesHatchesAndPatternsTakeItsPixels)
{
    TBitmap pattern, colours;
    MonochromePattern(pattern);
    Noise(colours, 3, 5, 7);
    TMetafile picture;
    picture.SetSize(48, 32);
    {
        TMetafileCanvas c(picture);
        c.SetBkColor(clWhite);
        for (int i = 0; i < 6; ++i) {
            c.Brush().SetColor(clNavy);
            c.Brush().SetStyle(TBrushStyle(int(TBrushStyle::bsHorizontal) + i));
            c.FillRect(Rect(i * 8, 0, i * 8 + 8, 16));
        }
        c.Brush().SetColor(clYellow);
        c.FillRect(Rect(0, 16, 20, 24));
        c.Brush().SetStyle(TBrushStyle::bsCross);
        c.SetBkMode(TRANSPARENT);
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Polygon({{2, 17}, {46, 17}, {46, 23}, {2, 23}});
        c.Font().SetColor(clRed);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetBkColor(clLime);
        c.FillRect(Rect(0, 24, 24, 32));
        c.Brush().SetBitmap(&colours);
        c.FillRect(Rect(24, 24, 48, 32));
    }
    for (const Integer ratio : {2, 3}) {
        TDenseDevice dense(48, 32, ratio);
        TCanvas canvas(&dense);
        canvas.Draw(0, 0, picture);
        TBitmap stretched;
        WhiteBitmap(stretched, 48 * ratio, 32 * ratio);
        stretched.Canvas().StretchDraw(Rect(0, 0, 48 * ratio, 32 * ratio), picture);
        std::vector<Cardinal> screen = PixelsOf(stretched), denser = dense.Pixels;
        for (Cardinal& p : screen) p &= 0xFFFFFF;
        for (Cardinal& p : denser) p &= 0xFFFFFF;
        EXPECT_EQ(DifferingPixels(screen, denser), 0) << ratio;
    }
    TBitmap bmp;
    WhiteBitmap(bmp, 123, 81);
    bmp.Canvas().StretchDraw(Rect(3, 1, 123, 81), picture);
    std::vector<Integer> starts, thickness;
    for (Integer y = 1; y < 41; ++y)
        if (bmp.Canvas().Pixel(10, y) == clNavy) {
            if (bmp.Canvas().Pixel(10, y - 1) != clNavy) starts.push_back(y), thickness.push_back(0);
            ++thickness.back();
        }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], 20);
    for (const Integer t : thickness) EXPECT_TRUE(t == 2 || t == 3) << t;
}

// A Windows metafile's pattern brushes play as the same brushes draw on a bitmap: a monochrome
// pattern, given as a Bitmap16 or as a DIB whose colour table says blue and yellow, paints its 0
// bits in the text colour (red) and its 1 bits in the background colour (lime); a DIB pattern
// paints its own colours.  A 48 x 16 picture filled by the three brushes 16 pixels wide each (a
// rectangle without a pen), the third a 2 x 2 DIB of four colours.
TEST(MetafilePlayback, AWindowsMetafilesPatternBrushesPlayAsDrawn)
{
    TBitmap mono, colours(2, 2);
    MonochromePattern(mono);
    const TColor four[] = {clRed, clGreen, clBlue, clYellow};
    for (Integer i = 0; i < 4; ++i) colours.Canvas().SetPixel(i % 2, i / 2, four[i]);
    TBitmap drawn;
    WhiteBitmap(drawn, 48, 16);
    {
        TCanvas& c = drawn.Canvas();
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetBitmap(&mono);
        c.Handle();
        c.SetTextColor(clRed);
        c.SetBkColor(clLime);
        c.Rectangle(0, 0, 17, 17);
        c.Rectangle(16, 0, 33, 17);
        c.Brush().SetBitmap(&colours);
        c.Rectangle(32, 0, 49, 17);
    }
    // the pattern's rows from the bottom, each in four bytes; the colours' rows from the bottom
    const Byte* const rows = MonochromePatternRows;
    std::vector<char> monoBits(32), monoRows(16), colourBits;
    for (int y = 0; y < 8; ++y) monoBits[size_t(7 - y) * 4] = char(rows[y]), monoRows[size_t(y) * 2] = char(rows[y]);
    for (const int i : {2, 3, 0, 1})
        for (const uint8_t v : {uint8_t(four[i] >> 16), uint8_t(four[i] >> 8), uint8_t(four[i]), uint8_t(0)}) colourBits.push_back(char(v));
    U_RGBQUAD table[] = {rgbquad_set(0, 0, 255, 0), rgbquad_set(255, 255, 0, 0)};
    PU_BITMAPINFO monoInfo = bitmapinfo_set(bitmapinfoheader_set(8, 8, 1, 1, U_BI_RGB, 0, 0, 0, 2, 0), table);
    PU_BITMAPINFO colourInfo = bitmapinfo_set(bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0), nullptr);
    U_BITMAP16* bitmap16 = U_BITMAP16_set(0, 8, 8, 2, 1, monoRows.data());
    // a monochrome DIB under the pattern style: a DIB pattern's record, its style changed
    char* monoDib = U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, monoInfo, 32, monoBits.data(), nullptr);
    const uint16_t patternStyle = U_BS_PATTERN;
    std::memcpy(monoDib + 6, &patternStyle, 2);
    const std::string windows = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{48, 16}),
         U_WMRSETTEXTCOLOR_set(colorref_set(255, 0, 0)), U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)),
         U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))), U_WMRSELECTOBJECT_set(0),
         U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap16), U_WMRSELECTOBJECT_set(1),
         U_WMRRECTANGLE_set(U_RECT16{0, 0, 17, 17}), monoDib, U_WMRSELECTOBJECT_set(2),
         U_WMRRECTANGLE_set(U_RECT16{16, 0, 33, 17}),
         U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, colourInfo, 16, colourBits.data(), nullptr),
         U_WMRSELECTOBJECT_set(3), U_WMRRECTANGLE_set(U_RECT16{32, 0, 49, 17})},
        4);
    std::free(monoInfo);
    std::free(colourInfo);
    std::free(bitmap16);
    TMetafile picture;
    LoadMetafile(picture, windows);
    const std::vector<Cardinal> played = DrawnPixels({48, 16}, [&](TCanvas& c) { c.Draw(0, 0, picture); });
    std::vector<Cardinal> expected = PixelsOf(drawn);
    for (Cardinal& p : expected) p &= 0xFFFFFF;
    EXPECT_EQ(DifferingPixels(played, expected), 0);
    EXPECT_EQ(Picture(drawn, clRed).substr(0, 17), "X.......X.......X");   // the reference shows the red ink
}

// A Windows metafile's pattern brush holds no more pixels than any picture read from a file: a
// monochrome Bitmap16 pattern of 4096 x 2048 pixels fills a 16 x 8 picture in red and lime (the
// text and background colours); one a column wider, as a Bitmap16 or as a DIB, is skipped and the
// yellow brush selected before it fills.
TEST(MetafilePlayback, AWindowsMetafilesPatternBrushOfMorePixelsThanAPictureIsSkipped)
{
    struct Case {
        bool Dib;
        int16_t Width;
        bool Read;
    };
    const Case cases[] = {{false, 4096, true}, {false, 4097, false}, {true, 4097, false}};
    constexpr int16_t height = 2048;
    for (const Case& c : cases) {
        // rows of stripes a pixel wide, a Bitmap16's each in whole words, a DIB's in four bytes
        const size_t rowBytes = c.Dib ? (size_t(c.Width) + 31) / 32 * 4 : (size_t(c.Width) + 15) / 16 * 2;
        const std::string rows(rowBytes * height, char(0x55));
        U_RGBQUAD table[] = {rgbquad_set(0, 0, 0, 0), rgbquad_set(255, 255, 255, 0)};
        PU_BITMAPINFO info = bitmapinfo_set(bitmapinfoheader_set(c.Width, height, 1, 1, U_BI_RGB, 0, 0, 0, 2, 0), table);
        U_BITMAP16* bitmap16 = U_BITMAP16_set(0, c.Width, height, 2, 1, rows.data());
        char* pattern = c.Dib ? U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, info, uint32_t(rows.size()),
                                                               const_cast<char*>(rows.data()), nullptr)
                              : U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap16);
        std::free(info);
        std::free(bitmap16);
        const std::string windows = WindowsMetafile(
            {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{16, 8}),
             U_WMRSETTEXTCOLOR_set(colorref_set(255, 0, 0)), U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)),
             U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))), U_WMRSELECTOBJECT_set(0),
             U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(255, 255, 0), 0)), U_WMRSELECTOBJECT_set(1),
             pattern, U_WMRSELECTOBJECT_set(2), U_WMRRECTANGLE_set(U_RECT16{0, 0, 17, 9})},
            3);
        TMetafile picture;
        LoadMetafile(picture, windows);
        TBitmap played;
        WhiteBitmap(played, 16, 8);
        played.Canvas().Draw(0, 0, picture);
        // the picture of eight rows alike
        auto rowsOf = [](const std::string& row) {
            std::string picture = row;
            for (int y = 1; y < 8; ++y) picture += "/" + row;
            return picture;
        };
        const std::string all = rowsOf(std::string(16, 'X')), none = rowsOf(std::string(16, '.'));
        const char* name = c.Dib ? "DIB" : "Bitmap16";
        EXPECT_EQ(Picture(played, clYellow), c.Read ? none : all) << name << " " << c.Width;
        EXPECT_EQ(Picture(played, clRed), c.Read ? rowsOf("X.X.X.X.X.X.X.X.") : none) << name << " " << c.Width;
        EXPECT_EQ(Picture(played, clLime), c.Read ? rowsOf(".X.X.X.X.X.X.X.X") : none) << name << " " << c.Width;
    }
}

// A recording keeps every pattern brush it made for as long as its object table has slots for
// them (65 535, the first seven its pens', brushes' and fonts'); past them the pattern made longest
// ago gives its slot up, unless it is the brush selected.  A 256 x 256 picture whose pixels are
// filled one by one by patterns of 1 x 1 of colours of their own, the first pattern selected again
// just before the slots run out; then the first ten pixels filled again by their patterns, given
// up or kept: drawn, played and read back alike.
TEST(MetafilePlayback, PatternBrushesPastTheObjectTableGiveUpTheSlotsMadeLongestAgo)
{
    auto fill = [](TCanvas& c, Integer i) {
        TBitmap pattern(1, 1);
        pattern.Canvas().SetPixel(0, 0, TColor(i));
        c.Brush().SetBitmap(&pattern);
        c.FillRect(Rect(i % 256, i / 256, i % 256 + 1, i / 256 + 1));
    };
    const TPlayedPictures p = PlayedPictures({256, 256}, [&](TCanvas& c) {
        for (Integer i = 0; i < 65536; ++i) {
            if (i == 65535 - 7) fill(c, 0);
            fill(c, i);
        }
        for (Integer i = 0; i < 10; ++i) fill(c, i);
    });
    EXPECT_EQ(DifferingPixels(p.Played, p.Drawn), 0);
    EXPECT_EQ(DifferingPixels(p.Read, p.Drawn), 0);
}

// A brush the program keeps, whose pattern gave its slot up to a pattern made after it, paints its
// own pattern when it is selected again, not the one that took its slot: a 256 x 256 picture whose
// first pixel is filled by a kept brush of a pattern of 1 x 1 in a colour of its own, the others
// one by one by patterns of 1 x 1 of colours of their own, more than the slots hold, and its last
// pixel by the kept brush again: drawn, played and read back alike.
TEST(MetafilePlayback, AKeptBrushWhosePatternGaveItsSlotUpPaintsItsOwnPattern)
{
    TBitmap keptPattern(1, 1);
    keptPattern.Canvas().SetPixel(0, 0, TColor(0x123456));
    TBrush kept;
    kept.SetBitmap(&keptPattern);
    const TPlayedPictures p = PlayedPictures({256, 256}, [&](TCanvas& c) {
        c.Brush().Assign(kept);
        c.FillRect(Rect(0, 0, 1, 1));
        for (Integer i = 1; i < 65535; ++i) {
            TBitmap pattern(1, 1);
            pattern.Canvas().SetPixel(0, 0, TColor(i));
            c.Brush().SetBitmap(&pattern);
            c.FillRect(Rect(i % 256, i / 256, i % 256 + 1, i / 256 + 1));
        }
        c.Brush().Assign(kept);
        c.FillRect(Rect(255, 255, 256, 256));
    });
    EXPECT_EQ(p.Drawn.back(), p.Drawn.front());
    EXPECT_EQ(DifferingPixels(p.Played, p.Drawn), 0);
    EXPECT_EQ(DifferingPixels(p.Read, p.Drawn), 0);
}

// A picture's pens of one unit stretched two or three times are a unit of it wide, their dots and
// dashes a unit of it long and their lines without their last unit, as the picture at its size
// draws them on a bitmap of two or three pixels a unit; so too stretched into a recording that
// plays at its size.  A 24 x 16 picture: a dotted line along row 2, a dash-dot one up column 21,
// in opaque mode over lime, a dashed rectangle (2, 5)-(18, 14) and a solid polyline within it.
TEST(MetafilePlayback, AStretchedPicturesThinPensTakeItsUnits)
{
    TMetafile picture;
    picture.SetSize(24, 16);
    {
        TMetafileCanvas c(picture);
        c.Pen().SetColor(clNavy);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.MoveTo(1, 2);
        c.LineTo(23, 2);
        c.SetBkColor(clLime);
        c.Pen().SetStyle(TPenStyle::psDashDot);
        c.MoveTo(21, 15);
        c.LineTo(21, 3);
        c.SetBkMode(TRANSPARENT);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.Rectangle(2, 5, 18, 14);
        c.Pen().SetStyle(TPenStyle::psSolid);
        c.Polyline({{4, 12}, {8, 7}, {15, 7}, {15, 12}});
    }
    auto pixels = [](TBitmap& bmp) {
        std::vector<Cardinal> p = PixelsOf(bmp);
        for (Cardinal& v : p) v &= 0xFFFFFF;
        return p;
    };
    for (const Integer ratio : {2, 3}) {
        const TRect box = Rect(0, 0, 24 * ratio, 16 * ratio);
        TBitmap dense, stretched, replayed;
        WhiteBitmap(dense, 24, 16, ratio);
        dense.Canvas().Draw(0, 0, picture);
        WhiteBitmap(stretched, box.Right, box.Bottom);
        stretched.Canvas().StretchDraw(box, picture);
        TMetafile recording;
        recording.SetSize(box.Right, box.Bottom);
        {
            TMetafileCanvas c(recording);
            c.StretchDraw(box, picture);
        }
        WhiteBitmap(replayed, box.Right, box.Bottom);
        replayed.Canvas().Draw(0, 0, recording);
        EXPECT_EQ(DifferingPixels(pixels(stretched), pixels(dense)), 0) << ratio;
        EXPECT_EQ(DifferingPixels(pixels(replayed), pixels(dense)), 0) << ratio << ", recorded stretched";
    }
}

// A line read right to left or of both directions, recorded and played larger, smaller, stretched
// across or on a screen of two pixels a unit, or recorded under a mapping that doubles it and
// played at its size, draws the letters the same line draws at that size, in the same order: each
// ink pixel of either within a pixel of the other's, along a line that may be a little longer or
// shorter (the recording's advances are its pixels, rounded).  Where the font at the size played
// is a fifth wider than the recording's line, the line is pressed into the recording's room and
// a few of its columns run together (a few percent of its ink).  Letters laid one by one in the
// line's order at the font's advances stand reversed, scattered or over one another (more than a
// tenth of the ink).  A picture of 200 x 24 of one line in DejaVu Sans of 14 pixels from (4, 8), or
// in MS Sans Serif, whose letters of one size are drawn at several pixels a unit as blocks.
TEST(MetafilePlayback, ALineOfEitherDirectionPlaysTheLettersItDrawsAtThatSize)
{
    struct TCase {
        const char* Name;
        double X, Y;       // the picture's size played, times its own
        Integer Ratio;     // pixels a unit of the screen played on
        bool Mapped;       // recorded under the mapping, played at the picture's size
        double Unmatched;  // the share of the ink allowed to lie apart
        const char* Font = "DejaVu Sans";
    };
    const TCase cases[] = {
        {"1.5 times", 1.5, 1.5, 1, false, 0.01},
        {"twice", 2, 2, 1, false, 0.01},
        {"three times", 3, 3, 1, false, 0.01},
        {"twice across", 2, 1, 1, false, 0.01},
        {"three quarters", 0.75, 0.75, 1, false, 0.05},
        {"1.5 times at two pixels a unit", 1.5, 1.5, 2, false, 0.05},
        {"recorded twice as large", 2, 2, 1, true, 0.01},
        {"1.5 times at two pixels a unit, a bitmap font", 1.5, 1.5, 2, false, 0.05, "MS Sans Serif"},
    };
    for (const TCase& c : cases)
        for (const String& line : TwoWayLines()) {
            const TSize size{Integer(200 * c.X), Integer(24 * c.Y)};
            // the picture's 200 x 24 units drawn over `size`
            auto map = [&](TCanvas& canvas) {
                canvas.SetMapMode(MM_ANISOTROPIC);
                canvas.SetWindowExt(200, 24);
                canvas.SetViewportExt(size.cx, size.cy);
            };
            auto text = [&](TCanvas& canvas) {
                canvas.Font().SetName(c.Font);
                canvas.Font().SetHeight(-14);
                canvas.Brush().SetStyle(TBrushStyle::bsClear);
                canvas.TextOut(4, 8, line);
            };
            TMetafile picture;
            picture.SetSize(c.Mapped ? size.cx : 200, c.Mapped ? size.cy : 24);
            {
                TMetafileCanvas recording(picture);
                if (c.Mapped) map(recording);
                text(recording);
            }
            TBitmap played, drawn;
            WhiteBitmap(played, size.cx, size.cy, c.Ratio);
            WhiteBitmap(drawn, size.cx, size.cy, c.Ratio);
            if (c.Mapped) played.Canvas().Draw(0, 0, picture);
            else played.Canvas().StretchDraw(Rect(0, 0, size.cx, size.cy), picture);
            map(drawn.Canvas());
            text(drawn.Canvas());
            TPixelBuffer a, b;
            played.GetPixels(a);
            drawn.GetPixels(b);
            const double unmatched = UnmatchedInkAlongTheLine(
                a.Width, a.Height, [&](Integer x, Integer y) { return (a.Row(y)[x] & 0xFFFFFF) == 0; },
                [&](Integer x, Integer y) { return (b.Row(y)[x] & 0xFFFFFF) == 0; });
            EXPECT_LT(unmatched, c.Unmatched) << c.Name << " " << line.ToUtf8();
        }
}

// Pens of every other pixel, navy on 32 x 20 units: a unit wide across row 2 in transparent mode
// and around the rectangle (2, 5)-(30, 18), and three units wide along a polyline within it in
// opaque mode over lime.
void AlternatePens(TCanvas& c)
{
    c.Pen().SetColor(clNavy);
    c.Pen().SetStyle(TPenStyle::psAlternate);
    c.SetBkMode(TRANSPARENT);
    c.MoveTo(1, 2);
    c.LineTo(31, 2);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(2, 5, 30, 18);
    c.Pen().SetWidth(3);
    c.SetBkMode(OPAQUE);
    c.SetBkColor(clLime);
    c.Polyline({{5, 15}, {5, 8}, {26, 8}, {26, 15}});
}

// A recording plays a user-styled pen's dashes and gaps as the pen draws them (UserStyledPens),
// and a pen of every other pixel its pixels (AlternatePens): drawn on a bitmap of one, two and
// three pixels a unit, the recording played there, played from its file read back, and played
// stretched as many times on a bitmap of a pixel a unit, give the same pixels.
TEST(MetafilePlayback, UserStyledAndAlternatePensPlayAsDrawn)
{
    for (const auto& [name, draw] : {std::pair{"user-styled", &UserStyledPens}, std::pair{"alternate", &AlternatePens}}) {
        TMetafile picture, read;
        picture.SetSize(32, 20);
        {
            TMetafileCanvas c(picture);
            draw(c);
        }
        TMemoryStream file;
        picture.SaveToStream(file);
        file.SetPosition(0);
        read.LoadFromStream(file);
        // a white bitmap of width x height units at `ratio` pixels a unit, drawn on
        auto pixels = [](Integer width, Integer height, Integer ratio, const std::function<void(TCanvas&)>& drawing) {
            TBitmap bmp;
            WhiteBitmap(bmp, width, height, ratio);
            drawing(bmp.Canvas());
            std::vector<Cardinal> p = PixelsOf(bmp);
            for (Cardinal& v : p) v &= 0xFFFFFF;
            return p;
        };
        for (const Integer ratio : {1, 2, 3}) {
            const std::vector<Cardinal> drawn = pixels(32, 20, ratio, draw);
            const std::vector<Cardinal> played = pixels(32, 20, ratio, [&](TCanvas& c) { c.Draw(0, 0, picture); });
            const std::vector<Cardinal> playedRead = pixels(32, 20, ratio, [&](TCanvas& c) { c.Draw(0, 0, read); });
            const std::vector<Cardinal> stretched =
                pixels(32 * ratio, 20 * ratio, 1, [&](TCanvas& c) { c.StretchDraw(Rect(0, 0, 32 * ratio, 20 * ratio), picture); });
            EXPECT_EQ(DifferingPixels(played, drawn), 0) << name << ", " << ratio << ", played";
            EXPECT_EQ(DifferingPixels(playedRead, drawn), 0) << name << ", " << ratio << ", read back";
            EXPECT_EQ(DifferingPixels(stretched, drawn), 0) << name << ", " << ratio << ", stretched";
        }
    }
}

// A pen keeps as many lengths of dashes and gaps as a pen may have, 16, and none negative: those
// past them are dropped and a negative one is nothing, so that a recording, which holds no more,
// plays what was drawn.  A navy line along row 1 of 24 units, its gaps lime.
TEST(MetafilePlayback, AUserStyledPenKeepsTheLengthsAPenMayHaveAndPlaysThemAsDrawn)
{
    std::vector<Integer> twenty(16, 1);
    twenty.insert(twenty.end(), {3, 3, 3, 3});
    struct Case {
        const char* Name;
        std::vector<Integer> Pattern;
        const char* Drawn;
    };
    const Case cases[] = {
        {"twenty lengths", twenty, "X.X.X.X.X.X.X.X.X.X.X.X."},
        {"a negative length", {4, -2, 3, 1}, "XXXXXXX.XXXXXXX.XXXXXXX."},
        {"a length of nothing", {3, 0, 2, 1}, "XXXXX.XXXXX.XXXXX.XXXXX."},
        {"lengths of nothing", {0, 0}, "XXXXXXXXXXXXXXXXXXXXXXXX"},
    };
    for (const Case& c : cases) {
        auto draw = [&](TCanvas& canvas) {
            canvas.Pen().SetColor(clNavy);
            canvas.Pen().SetStyle(TPenStyle::psUserStyle);
            canvas.Pen().SetUserPattern(c.Pattern);
            canvas.SetBkMode(OPAQUE);
            canvas.SetBkColor(clLime);
            canvas.MoveTo(0, 1);
            canvas.LineTo(25, 1);
        };
        TMetafile picture;
        picture.SetSize(24, 3);
        {
            TMetafileCanvas recording(picture);
            draw(recording);
        }
        TBitmap drawn, played;
        WhiteBitmap(drawn, 24, 3);
        WhiteBitmap(played, 24, 3);
        draw(drawn.Canvas());
        played.Canvas().Draw(0, 0, picture);
        const std::string line = std::string("......................../") + c.Drawn + "/........................";
        EXPECT_EQ(Picture(drawn, clNavy), line) << c.Name;
        EXPECT_EQ(Picture(played, clNavy), line) << c.Name;
        EXPECT_EQ(Picture(played, clLime), Picture(drawn, clLime)) << c.Name;
    }
}

// Drawings of a few random operations on a picture of 48 x 32, reaching beyond its edges: pens,
// brushes (hatches and pattern bitmaps too), colours and the background mode, figures, fills,
// bitmaps stretched, paths, and saved and restored states.  The same seed draws the same.
class TRandomDrawing {
public:
    TRandomDrawing(TBitmap& pattern, TBitmap& colours, TBitmap& mono)
        : FPattern(pattern), FColours(colours), FMono(mono)
    {
    }
    TDrawing operator()(uint32_t seed) const
    {
        return [this, seed](TCanvas& c) {
            std::mt19937 random(seed);
            const int operations = 3 + Pick(random, 8);
            for (int i = 0; i < operations; ++i) Operation(c, random);
        };
    }

private:
    static int Pick(std::mt19937& random, int count) { return int(random() % uint32_t(count)); }
    static Integer Coordinate(std::mt19937& random) { return Integer(Pick(random, 64)) - 8; }
    static TColor Colour(std::mt19937& random)
    {
        static const TColor colours[] = {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clNavy, clTeal, clMaroon, clSilver};
        return colours[Pick(random, 10)];
    }
    static TRect Box(std::mt19937& random)
    {
        const Integer l = Coordinate(random), t = Coordinate(random);
        return {l, t, Coordinate(random), Coordinate(random)};
    }
    static std::vector<TPoint> Points(std::mt19937& random)
    {
        std::vector<TPoint> points(size_t(2 + Pick(random, 4)));
        for (TPoint& p : points) p = {Coordinate(random), Coordinate(random)};
        return points;
    }
    void Operation(TCanvas& c, std::mt19937& random) const
    {
        switch (Pick(random, 20)) {
        case 0: c.Pen().SetColor(Colour(random)); break;
        case 1: c.Pen().SetWidth(Pick(random, 5)); break;
        case 2: c.Pen().SetStyle(TPenStyle(Pick(random, 7))); break;
        case 3: c.Pen().SetMode(Pick(random, 3) ? TPenMode::pmCopy : TPenMode(Pick(random, 16))); break;
        case 4: c.Brush().SetColor(Colour(random)); break;
        case 5: c.Brush().SetStyle(TBrushStyle(Pick(random, 8))); break;
        case 6: c.Brush().SetBitmap(Pick(random, 3) == 0 ? &FMono : &FPattern); break;
        case 7: c.Brush().SetBitmap(&FColours); break;
        case 8: c.Font().SetColor(Colour(random)); break;
        case 9:
            c.SetBkMode(Pick(random, 2) ? OPAQUE : TRANSPARENT);
            c.SetBkColor(Colour(random));
            if (Pick(random, 2)) c.SetTextColor(Colour(random));
            break;
        case 10: c.FillRect(Box(random)); break;
        case 11: {
            const TRect r = Box(random);
            const TPoint a{Coordinate(random), Coordinate(random)}, b{Coordinate(random), Coordinate(random)};
            switch (Pick(random, 6)) {
            case 0: c.Rectangle(r); break;
            case 1: c.Ellipse(r); break;
            case 2: c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, Pick(random, 12), Pick(random, 12)); break;
            case 3: c.Arc(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y); break;
            case 4: c.Pie(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y); break;
            default: c.Chord(r.Left, r.Top, r.Right, r.Bottom, a.X, a.Y, b.X, b.Y); break;
            }
            break;
        }
        case 12: c.Polygon(Points(random)); break;
        case 13: c.Polyline(Points(random)); break;
        case 14:
            c.MoveTo(Coordinate(random), Coordinate(random));
            c.LineTo(Coordinate(random), Coordinate(random));
            break;
        case 15: c.StretchDraw(Box(random), Pick(random, 2) ? FMono : FColours); break;
        case 16: c.SetPixel(Coordinate(random), Coordinate(random), Colour(random)); break;
        case 17: {
            c.BeginPath();
            const std::vector<TPoint> points = Points(random);
            if (Pick(random, 2)) c.Polygon(points);
            else c.Rectangle(Box(random));
            c.EndPath();
            const int how = Pick(random, 3);
            if (how == 0) c.StrokePath();
            else if (how == 1) c.FillPath();
            else c.StrokeAndFillPath();
            break;
        }
        case 18: c.SetPolyFillMode(Pick(random, 2) ? WINDING : ALTERNATE); break;
        default:
            if (Pick(random, 2)) c.SaveDC();
            else c.RestoreDC(-1);
            break;
        }
    }
    TBitmap &FPattern, &FColours, &FMono;
};

// Random drawings play as they were drawn, played and read back from a file.
TEST(MetafilePlayback, RandomDrawingsPlayAsDrawn)
{
    TBitmap pattern, colours, mono(6, 4, TPixelFormat::pf1bit);
    MonochromePattern(pattern);
    Noise(colours, 5, 3, 11);
    for (Integer y = 0; y < 4; ++y) mono.ScanLine(y)[0] = Byte(0x3C >> y);
    const TRandomDrawing drawing(pattern, colours, mono);
    int failed = 0;
    for (uint32_t seed = 1; seed <= 400 && failed < 5; ++seed) {
        const TPlayedPictures p = PlayedPictures({48, 32}, drawing(seed));
        const int played = DifferingPixels(p.Played, p.Drawn), read = DifferingPixels(p.Read, p.Drawn);
        EXPECT_EQ(played, 0) << "seed " << seed << ", played";
        EXPECT_EQ(read, 0) << "seed " << seed << ", read from the file";
        failed += played != 0 || read != 0;
    }
}

}  // namespace
