#include <gtest/gtest.h>
#include <uwmf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "TestSupport.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/support/ClipPictures.h"
#include "platform/testing/support/CutMetafileRecords.h"
#include "platform/testing/support/DibPictures.h"
#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/FillRulePictures.h"
#include "platform/testing/support/WindowsMetafiles.h"

namespace {

// One drawing with most of the canvas's operations, state and clipping.
void Scene(TCanvas& c)
{
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 64, 48));
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Rectangle(2, 2, 20, 14);
    c.Ellipse(22, 2, 40, 16);
    c.RoundRect(42, 2, 62, 16, 6, 6);
    c.Pen().SetWidth(2);
    c.Polyline({{2, 18}, {12, 30}, {20, 18}});
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(TBrushStyle::bsDiagCross);
    c.Polygon({{22, 18}, {40, 20}, {30, 32}});
    c.Brush().SetColor(clLime);
    c.Pie(42, 18, 62, 38, 62, 28, 52, 18);
    c.Pen().SetMode(TPenMode::pmXor);
    c.Pen().SetColor(clWhite);
    c.MoveTo(0, 47);
    c.LineTo(63, 20);
    c.Pen().SetMode(TPenMode::pmCopy);
    c.Pen().SetStyle(TPenStyle::psDot);
    c.MoveTo(0, 40);
    c.LineTo(40, 40);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.SetPixel(63, 47, clRed);
    c.Font().SetName("Tahoma");
    c.Font().SetSize(8);
    c.Font().SetColor(clMaroon);
    c.Brush().SetColor(clAqua);
    c.TextOut(4, 33, "Dam");
    const TRect band = Rect(56, 2, 62, 6);
    c.SetBkColor(clTeal);
    c.ExtTextOut(56, 2, ETO_OPAQUE, &band, "");   // a fill in the background colour
    TBitmap sprite(2, 2);
    sprite.Canvas().SetPixel(0, 0, clRed);
    sprite.Canvas().SetPixel(1, 1, clBlue);
    c.StretchDraw(Rect(30, 34, 36, 40), sprite);
    HRGN clip = CreateRectRgn(44, 40, 60, 46);
    SelectClipRgn(c.Handle(), clip);
    c.Brush().SetColor(clPurple);
    c.Ellipse(40, 36, 64, 48);
    TRegion nothing;
    SelectClipRgn(c.Handle(), &nothing);
    c.Rectangle(0, 0, 64, 48);   // clipped away entirely
    SelectClipRgn(c.Handle(), nullptr);
    DeleteObject(clip);
}

std::vector<Cardinal> Pixels(TBitmap& bmp)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    std::vector<Cardinal> out;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x) out.push_back(px.Row(y)[x] & 0xFFFFFF);
    return out;
}

TEST(Metafile, ReplayEqualsTheDrawingMadeDirectly)
{
    TBitmap direct, replayed;
    WhiteBitmap(direct, 64, 48);
    WhiteBitmap(replayed, 64, 48);
    Scene(direct.Canvas());
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        Scene(mc);
    }
    EXPECT_EQ(mf.Width(), 64);
    EXPECT_EQ(mf.Height(), 48);
    replayed.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(Pixels(replayed), Pixels(direct));
}

TEST(Metafile, SavedAsEmfAndLoadedBackReplaysTheSame)
{
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        Scene(mc);
    }
    TempFolder folder;
    const String file = folder / "scene.emf";
    mf.SaveToFile(file);
    TMemoryStream raw;
    raw.LoadFromFile(file);
    ASSERT_GT(raw.Size(), 88);
    const Byte* b = raw.Memory();
    EXPECT_EQ(b[0], 1);                                    // header record
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 40), 4), " EMF");
    Cardinal nBytes = b[48] | b[49] << 8 | b[50] << 16 | Cardinal(b[51]) << 24;
    EXPECT_EQ(nBytes, raw.Size());

    TPicture pic;
    pic.LoadFromFile(file);
    ASSERT_TRUE(dynamic_cast<TMetafile*>(pic.Graphic()));
    EXPECT_EQ(pic.Width(), 64);
    TBitmap direct, loaded;
    WhiteBitmap(direct, 64, 48);
    WhiteBitmap(loaded, 64, 48);
    Scene(direct.Canvas());
    loaded.Canvas().Draw(0, 0, *pic.Graphic());
    EXPECT_EQ(Pixels(loaded), Pixels(direct));
}

TEST(Metafile, StretchDrawScalesThePicture)
{
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.Pen().SetStyle(TPenStyle::psClear);
        mc.Brush().SetColor(clWhite);
        mc.FillRect(Rect(0, 0, 10, 10));
        mc.Brush().SetColor(clBlack);
        mc.FillRect(Rect(2, 2, 4, 4));
    }
    TBitmap bmp;
    WhiteBitmap(bmp, 20, 20);
    bmp.Canvas().StretchDraw(Rect(0, 0, 20, 20), mf);
    EXPECT_EQ(Picture(bmp, clBlack), std::string(
        "..................../..................../..................../..................../"
        "....XXXX............/....XXXX............/....XXXX............/....XXXX............/"
        "..................../..................../..................../..................../"
        "..................../..................../..................../..................../"
        "..................../..................../..................../...................."));
}

// A printer's canvas measures font points at the printer's resolution; a picture played on it
// keeps its texts' heights in the picture's units.  Scaled with the rest of the picture, a text
// keeps its place and its width, and its letters are the font's at the size drawn, spread evenly
// over that width: the screen's letters, rounded to its pixels, would stand apart.
TEST(Metafile, TextsScaleWithThePictureOnACanvasOfAnotherResolution)
{
    TMetafile mf;
    Integer recorded = 0;   // the text's width
    {
        TMetafileCanvas mc(mf);
        mc.Brush().SetColor(clWhite);
        mc.FillRect(Rect(0, 0, 60, 20));
        mc.Font().SetName("Arial");
        mc.Font().SetSize(8);   // 11 pixels
        mc.TextOut(3, 4, "Dam");
        recorded = mc.TextWidth("Dam");
    }
    TBitmap direct;   // the same drawing four times as large, letter by letter
    WhiteBitmap(direct, 240, 80);
    direct.Canvas().Font().SetName("Arial");
    direct.Canvas().Font().SetHeight(-44);
    direct.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    const std::vector<Integer> own = direct.Canvas().PartialExtents("Dam");
    const double spread = 4.0 * recorded / own[2];
    direct.Canvas().TextOut(12, 16, "D");
    direct.Canvas().TextOut(12 + Integer(std::lround(own[0] * spread)), 16, "a");
    direct.Canvas().TextOut(12 + Integer(std::lround(own[1] * spread)), 16, "m");
    for (const Integer pointsPerInch : {96, 384, 600}) {
        SCOPED_TRACE(pointsPerInch);
        TBitmap played;
        WhiteBitmap(played, 240, 80);
        played.Canvas().Font().SetPixelsPerInch(pointsPerInch);
        played.Canvas().StretchDraw(Rect(0, 0, 240, 80), mf);
        EXPECT_EQ(Pixels(played), Pixels(direct));
    }
}

TEST(Metafile, PlayingLeavesTheCanvasAsItWas)
{
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.SetMapMode(MM_ANISOTROPIC);
        mc.SetViewportOrg(3, 3);
        mc.Rectangle(0, 0, 4, 4);
    }
    TBitmap bmp;
    WhiteBitmap(bmp, 20, 20);
    TCanvas& c = bmp.Canvas();
    c.SetPlacement(1, 1, 5, 5);   // as a windowless control's origin
    c.MoveTo(1, 2);
    c.StretchDraw(Rect(0, 0, 8, 8), mf);
    EXPECT_EQ(c.GetMapMode(), MM_TEXT);
    EXPECT_EQ(c.ViewportOrg(), Point(0, 0));
    EXPECT_EQ(c.PenPos(), Point(1, 2));
    EXPECT_EQ(c.LPtoDP(Point(0, 0)), Point(5, 5));
    // the picture went to the control's rectangle, device 5..13, its pen a unit of 2 pixels: its
    // outline the rectangle's outer ring of units, device 5 to 12
    TPixelBuffer px;
    bmp.GetPixels(px);
    EXPECT_EQ(px.Row(4)[4] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px.Row(5)[5] & 0xFFFFFF, 0u);
    EXPECT_EQ(px.Row(12)[12] & 0xFFFFFF, 0u);
    EXPECT_EQ(px.Row(13)[13] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px.Row(9)[9] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Metafile, MappingIsRecordedWithTheDrawing)
{
    // a quarter-size isotropic mapping, as the chart's metafile export sets up
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.SetMapMode(MM_ISOTROPIC);
        mc.SetWindowExt(4, 4);
        mc.SetViewportExt(1, 1);
        mc.Brush().SetColor(clBlack);
        mc.FillRect(Rect(0, 0, 40, 40));
    }
    EXPECT_EQ(mf.Width(), 10);
}

TEST(Metafile, SizeSurvivesTheFileForLargePictures)
{
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.FillRect(Rect(0, 0, 12345, 3000));
    }
    EXPECT_EQ(mf.MMWidth(), 326628);   // 12345 pixels at 96 per inch in hundredths of a millimetre
    TMemoryStream m;
    mf.SaveToStream(m);
    m.SetPosition(0);
    TMetafile back;
    back.LoadFromStream(m);
    EXPECT_EQ(back.Width(), 12345);
    EXPECT_EQ(back.Height(), 3000);
}

// A picture sized before its recording keeps its size: a drawing that leaves margins empty, or
// runs past the edges, does not change it.
TEST(Metafile, SizeSetBeforeTheRecordingIsThePicturesFrame)
{
    struct Case {
        TRect drawn;
    };
    const Case cases[] = {{Rect(10, 10, 20, 20)}, {Rect(-5, 30, 90, 70)}};
    for (const Case& c : cases) {
        TMetafile mf;
        mf.SetSize(64, 48);
        {
            TMetafileCanvas mc(mf);
            mc.Brush().SetColor(clRed);
            mc.FillRect(c.drawn);
        }
        EXPECT_EQ(mf.Width(), 64) << c.drawn.Left;
        EXPECT_EQ(mf.Height(), 48) << c.drawn.Left;
        // Replayed at its own size, the red square stays where it was drawn.
        TBitmap replayed;
        WhiteBitmap(replayed, 64, 48);
        replayed.Canvas().Draw(0, 0, mf);
        const TRect inside = c.drawn.Left < 0 ? Rect(0, 30, 64, 48) : c.drawn;
        EXPECT_EQ(replayed.Canvas().Pixel(inside.Left, inside.Top), clRed) << c.drawn.Left;
        EXPECT_EQ(replayed.Canvas().Pixel(inside.Right - 1, inside.Bottom - 1), clRed) << c.drawn.Left;
        EXPECT_EQ(replayed.Canvas().Pixel(5, 5), clWhite) << c.drawn.Left;
    }
}

// An enhanced metafile whose text lies near the end of the integer range, as a damaged file puts
// it: read from its file and played, at its size and stretched, on a bitmap of one and of two
// pixels a unit, the text lies beyond every device and the picture stays white, however the text
// is aligned on its point.  The same text at (10, 12) is seen.
TEST(Metafile, ATextPlacedBeyondTheIntegerRangeLiesBeyondEveryDevice)
{
    struct Case {
        TPoint At;
        UINT Align;
        bool Seen;
    } cases[] = {
        {{10, 12}, TA_LEFT, true},
        {{2147483640, 12}, TA_CENTER, false},
        {{2147483640, 12}, TA_RIGHT, false},
        {{-2147483647 - 1, 12}, TA_LEFT, false},
        {{10, 2147483640}, TA_BOTTOM, false},
        {{2147483647, 2147483647}, TA_CENTER | TA_BASELINE, false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.At.X) + ", " + std::to_string(c.At.Y) + " aligned " + std::to_string(c.Align);
        TMetafile recorded;
        recorded.SetSize(60, 40);
        {
            TMetafileCanvas mc(recorded);
            mc.Font().SetName("Arial");
            mc.Font().SetHeight(-14);
            mc.SetTextAlign(static_cast<int>(c.Align));
            mc.TextOut(c.At.X, c.At.Y, "Dam stability");
        }
        const String file = folder / "text.emf";
        recorded.SaveToFile(file);
        TMetafile mf;
        mf.LoadFromFile(file);
        for (const Integer ratio : {1, 2}) {
            TBitmap played;
            WhiteBitmap(played, 120, 80);
            played.SetPixelRatio(ratio);
            played.Canvas().Draw(0, 0, mf);
            played.Canvas().StretchDraw(Rect(0, 40, 120, 80), mf);
            const bool white = Picture(played, clWhite).find('.') == std::string::npos;
            EXPECT_EQ(white, !c.Seen) << name << " at " << ratio;
        }
    }
}

// A picture recorded without a size of its own is framed by what it draws: a text recorded near
// the end of the integer range is framed where the device coordinates end, no wider than the
// text, and played at its size it draws nothing.
TEST(Metafile, ATextRecordedNearTheEndOfTheIntegerRangeIsFramedThere)
{
    TMetafile mf;
    TSize text;
    {
        TMetafileCanvas mc(mf);
        mc.Font().SetName("Arial");
        mc.Font().SetHeight(-14);
        text = mc.TextExtent("Dam stability");
        mc.TextOut(2147483600, 2147483600, "Dam stability");
    }
    EXPECT_LE(mf.Width(), text.cx);
    EXPECT_LE(mf.Height(), text.cy);
    TBitmap played;
    WhiteBitmap(played, 120, 40);
    played.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(Picture(played, clWhite).find('.'), std::string::npos);
}

TEST(Metafile, DamagedFilesAreRefused)
{
    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.Rectangle(0, 0, 5, 5);
    }
    std::string bytes = mf.Data();
    for (std::string damaged : {bytes.substr(0, 20), bytes.substr(0, bytes.size() - 4), std::string(100, 'x')}) {
        TMetafile other;
        EXPECT_THROW(other.SetData(damaged), EInvalidGraphic);
        EXPECT_TRUE(other.Empty());
    }
}

}  // namespace

namespace {

U_RECT16 Rect16(int16_t l, int16_t t, int16_t r, int16_t b) { return U_RECT16{l, t, r, b}; }

// A text record whose length runs past the record: its point, after the text, is never read.
TEST(Metafile, TextRecordsLongerThanTheirRecordAreSkipped)
{
    char* text = U_WMRTEXTOUT_set(U_POINT16{1, 1}, const_cast<char*>("Dam"));
    const int16_t length = 30000;
    std::memcpy(text + 6, &length, 2);
    const std::string wmf = WindowsMetafile({U_WMRSETMAPMODE_set(U_MM_TEXT), text}, 0);
    TMetafile mf;
    LoadMetafile(mf, wmf);
    TBitmap picture;
    WhiteBitmap(picture, 20, 10);
    picture.Canvas().Draw(0, 0, mf);
    for (Integer y = 0; y < 10; ++y)
        for (Integer x = 0; x < 20; ++x) EXPECT_EQ(picture.Canvas().Pixel(x, y), clWhite) << x << "," << y;
}

TEST(Metafile, PlaceableWindowsMetafileDrawsInItsBoxWithItsObjectTable)
{
    // a box of 12 x 6 logical units at 48 per inch: a quarter by an eighth of an inch, 24 x 12 pixels
    const U_PAIRF inches{0.25f, 0.125f};
    const std::string wmf = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWORG_set(U_POINT16{0, 0}),
         U_WMRSETWINDOWEXT_set(U_POINT16{12, 6}),
         U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 0, colorref_set(0, 0, 0))),             // object 0
         U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 0), 0)),      // object 1
         U_WMRSELECTOBJECT_set(0), U_WMRSELECTOBJECT_set(1), U_WMRRECTANGLE_set(Rect16(1, 1, 4, 3)),
         U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(255, 0, 0), 0)),    // object 2
         U_WMRSELECTOBJECT_set(2), U_WMRDELETEOBJECT_set(1),
         U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 0, colorref_set(255, 0, 0))),           // object 1 again
         U_WMRSELECTOBJECT_set(1), U_WMRRECTANGLE_set(Rect16(7, 2, 11, 5))},
        3, &inches, 48);
    TMetafile mf;
    LoadMetafile(mf, wmf);
    EXPECT_EQ(mf.Width(), 24);
    EXPECT_EQ(mf.Height(), 12);
    TBitmap bmp;
    WhiteBitmap(bmp, 24, 12);
    bmp.Canvas().Draw(0, 0, mf);
    // each logical unit is two pixels: (1,1)-(4,3) black, (7,2)-(11,5) red with the reused slot's red pen
    EXPECT_EQ(Picture(bmp, clBlack), std::string(
        "......................../......................../..XXXXXX................/..XXXXXX................/"
        "..XXXXXX................/..XXXXXX................/......................../......................../"
        "......................../......................../......................../........................"));
    EXPECT_EQ(Picture(bmp, clRed), std::string(
        "......................../......................../......................../......................../"
        "..............XXXXXXXX../..............XXXXXXXX../..............XXXXXXXX../..............XXXXXXXX../"
        "..............XXXXXXXX../..............XXXXXXXX../......................../........................"));
}

// A new object takes the lowest free slot of the table the header announces; one more than the
// table holds is not made, and a slot deleted twice is free once.
TEST(Metafile, WindowsMetafileObjectsTakeTheLowestFreeSlot)
{
    auto brush = [](uint8_t r, uint8_t g, uint8_t b) {
        return U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(r, g, b), 0));
    };
    const std::string wmf = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{9, 3}),
         brush(255, 0, 0), brush(0, 0, 255), brush(0, 255, 0),   // red 0, blue 1, lime 2
         brush(255, 255, 0),                                     // no slot left
         U_WMRDELETEOBJECT_set(2), U_WMRDELETEOBJECT_set(0), U_WMRDELETEOBJECT_set(0),
         brush(0, 0, 128), brush(0, 128, 128),                   // navy 0, teal 2
         brush(255, 0, 255),                                     // no slot left
         U_WMRSELECTOBJECT_set(0), U_WMRRECTANGLE_set(Rect16(0, 0, 3, 3)), U_WMRSELECTOBJECT_set(1),
         U_WMRRECTANGLE_set(Rect16(3, 0, 6, 3)), U_WMRSELECTOBJECT_set(2), U_WMRRECTANGLE_set(Rect16(6, 0, 9, 3))},
        3);
    TMetafile mf;
    LoadMetafile(mf, wmf);
    TBitmap bmp;
    WhiteBitmap(bmp, 9, 3);
    bmp.Canvas().Draw(0, 0, mf);
    // inside each rectangle's black outline, the pixel its brush fills
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), clBlack);
    EXPECT_EQ(bmp.Canvas().Pixel(1, 1), clNavy);
    EXPECT_EQ(bmp.Canvas().Pixel(4, 1), clBlue);
    EXPECT_EQ(bmp.Canvas().Pixel(7, 1), clTeal);
}

TEST(Metafile, PlainWindowsMetafileTakesItsWindowAsThePicture)
{
    // no placeable header: the window from (10, 10), 8 x 4 units, is the picture at a pixel a unit
    const std::string wmf = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWORG_set(U_POINT16{10, 10}),
         U_WMRSETWINDOWEXT_set(U_POINT16{8, 4}),
         U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 0), 0)), U_WMRSELECTOBJECT_set(0),
         U_WMRRECTANGLE_set(Rect16(10, 10, 13, 12))},
        1);
    TMetafile mf;
    LoadMetafile(mf, wmf);
    EXPECT_EQ(mf.Width(), 8);
    EXPECT_EQ(mf.Height(), 4);
    TBitmap bmp;
    WhiteBitmap(bmp, 8, 4);
    bmp.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(Picture(bmp, clBlack), std::string("XXX...../XXX...../......../........"));
}

TEST(Metafile, WindowsMetafileTextIsDrawnInItsFontAndCodePage)
{
    U_FONT* font = U_FONT_set(-11, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                              U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, const_cast<char*>("Tahoma"));
    const std::string wmf = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{60, 20}),
         U_WMRCREATEFONTINDIRECT_set(font), U_WMRSELECTOBJECT_set(0), U_WMRSETBKMODE_set(U_TRANSPARENT),
         U_WMRSETTEXTCOLOR_set(colorref_set(0, 0, 255)), U_WMRTEXTOUT_set(U_POINT16{2, 2}, const_cast<char*>("\xC9t\xE9"))},
        1);
    std::free(font);
    TMetafile mf;
    LoadMetafile(mf, wmf);
    TBitmap fromFile, direct;
    WhiteBitmap(fromFile, 60, 20);
    WhiteBitmap(direct, 60, 20);
    fromFile.Canvas().Draw(0, 0, mf);
    TCanvas& c = direct.Canvas();
    c.Font().SetName("Tahoma");
    c.Font().SetHeight(-11);
    c.Font().SetColor(clBlue);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(2, 2, u"\u00C9t\u00E9");   // the bytes are Windows-1252
    EXPECT_EQ(Picture(fromFile, clBlue), Picture(direct, clBlue));
    EXPECT_NE(Picture(direct, clBlue).find('X'), std::string::npos);
}

TEST(Metafile, WindowsMetafilesAreFoundByContentAndDamagedOnesRefused)
{
    const U_PAIRF inches{0.25f, 0.125f};
    const std::string wmf = WindowsMetafile({U_WMRRECTANGLE_set(Rect16(0, 0, 4, 4))}, 0, &inches, 48);
    TempFolder folder;
    const String file = folder / "picture.wmf";
    {
        TFileStream f(file, fmCreate);
        f.WriteBuffer(wmf.data(), static_cast<Integer>(wmf.size()));
    }
    TPicture pic;
    pic.LoadFromFile(file);
    ASSERT_TRUE(dynamic_cast<TMetafile*>(pic.Graphic()));
    EXPECT_EQ(pic.Width(), 24);
    TMemoryStream m;
    m.WriteBuffer(wmf.data(), static_cast<Integer>(wmf.size()));
    m.SetPosition(0);
    EXPECT_EQ(TPicture::GraphicClassOfStream(m), TMetafile::StaticClass());

    // an enhanced metafile under the ".wmf" name still loads
    TMetafile emf;
    {
        TMetafileCanvas mc(emf);
        mc.Rectangle(0, 0, 7, 5);
    }
    emf.SaveToFile(file);
    pic.LoadFromFile(file);
    EXPECT_EQ(pic.Width(), 7);

    // a record running past the end, and a placeable header with no box
    const U_PAIRF none{0, 0};
    for (const std::string& damaged :
         {wmf.substr(0, wmf.size() - 10), WindowsMetafile({U_WMRRECTANGLE_set(Rect16(0, 0, 4, 4))}, 0, &none, 48)}) {
        TMetafile other;
        EXPECT_THROW(LoadMetafile(other, damaged), EInvalidGraphic);
        EXPECT_TRUE(other.Empty());
    }
}

TEST(Metafile, DamagedWindowsMetafilesLoadOrAreRefusedButNeverReadAstray)
{
    // every kind of record the reader plays, then copies cut short and with bytes changed
    const U_PAIRF inches{0.5f, 0.5f};
    U_FONT* font = U_FONT_set(-11, 0, 0, 0, U_FW_BOLD, 1, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                              U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, const_cast<char*>("Arial"));
    const U_POINT16 points[3] = {{1, 1}, {20, 5}, {8, 20}};
    const uint16_t counts[2] = {3, 3};
    const U_POINT16 twoPolygons[6] = {{1, 1}, {20, 5}, {8, 20}, {2, 2}, {3, 9}, {9, 3}};
    int16_t dx[3] = {5, 5, 5};
    const std::string good = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{24, 24}),
         U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_DASH, 1, colorref_set(0, 0, 128))),
         U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_HATCHED, colorref_set(0, 128, 0), U_HS_CROSS)),
         U_WMRCREATEFONTINDIRECT_set(font), U_WMRSELECTOBJECT_set(0), U_WMRSELECTOBJECT_set(1), U_WMRSELECTOBJECT_set(2),
         U_WMRSAVEDC_set(), U_WMRINTERSECTCLIPRECT_set(Rect16(0, 0, 20, 20)), U_WMRPOLYLINE_set(3, points),
         U_WMRPOLYGON_set(3, points), U_WMRPOLYPOLYGON_set(2, counts, twoPolygons),
         U_WMRELLIPSE_set(Rect16(2, 2, 10, 10)), U_WMRROUNDRECT_set(4, 4, Rect16(3, 3, 12, 12)),
         U_WMRARC_set(U_POINT16{0, 5}, U_POINT16{5, 0}, Rect16(0, 0, 10, 10)),
         U_WMRPIE_set(U_POINT16{0, 5}, U_POINT16{5, 0}, Rect16(0, 0, 10, 10)),
         U_WMRCHORD_set(U_POINT16{0, 5}, U_POINT16{5, 0}, Rect16(0, 0, 10, 10)), U_WMRRESTOREDC_set(-1),
         U_WMRMOVETO_set(U_POINT16{0, 0}), U_WMRLINETO_set(U_POINT16{23, 23}),
         U_WMRSETPIXEL_set(colorref_set(255, 0, 0), U_POINT16{5, 5}),
         U_WMRPATBLT_set(U_POINT16{1, 1}, U_POINT16{3, 3}, U_PATCOPY),
         U_WMREXTTEXTOUT_set(U_POINT16{2, 12}, 3, U_ETO_OPAQUE, const_cast<char*>("abc"), dx, Rect16(2, 12, 20, 20)),
         U_WMRDELETEOBJECT_set(1)},
        3, &inches, 48);
    std::free(font);
    {
        TMetafile mf;
        LoadMetafile(mf, good);
        EXPECT_EQ(mf.Width(), 48);
    }
    std::mt19937 gen(2024);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        bytes.resize(gen() % (bytes.size() + 1));
        for (int k = 0; k < 4 && !bytes.empty(); ++k) bytes[gen() % bytes.size()] = static_cast<char>(gen());
        TMetafile mf;
        try {
            LoadMetafile(mf, bytes);
            TBitmap bmp;
            WhiteBitmap(bmp, 48, 48);
            bmp.Canvas().StretchDraw(Rect(0, 0, 48, 48), mf);
        } catch (const EInvalidGraphic&) {
            EXPECT_TRUE(mf.Empty());
        }
    }
}

}  // namespace

namespace {

// The words of the last record of a type in an enhanced metafile's data, after its type and size.
std::vector<Cardinal> LastRecord(const std::string& data, Cardinal type)
{
    std::vector<Cardinal> words;
    for (size_t at = 0; at + 8 <= data.size();) {
        Cardinal head[2];
        std::memcpy(head, data.data() + at, 8);
        if (head[0] == type) {
            words.assign(head[1] / 4 - 2, 0);
            std::memcpy(words.data(), data.data() + at + 8, words.size() * 4);
        }
        at += head[1];
    }
    return words;
}

// A Windows metafile moves its window's origin and scales its extent by records (x by its
// numerator over its denominator, y likewise): tens of thousands of them take it to the end of
// the integer range, where it stops, as the picture's positions do, instead of wrapping round to
// the other end.  There the rectangle drawn lies beyond the picture.
TEST(Metafile, WindowOriginAndExtentStopAtTheEndsOfTheIntegerRange)
{
    struct Case {
        const char* Name;
        std::vector<char*> Records;
        Cardinal Recorded;   // the record type that keeps the result
        Integer X, Y;
        bool Beyond;
    };
    auto repeated = [](int count, auto make) {
        std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{100, 100})};
        for (int i = 0; i < count; ++i) records.push_back(make());
        records.push_back(U_WMRRECTANGLE_set(Rect16(0, 0, 50, 50)));
        return records;
    };
    Case cases[] = {
        {"origin moved", repeated(65600, [] { return U_WMROFFSETWINDOWORG_set(U_POINT16{32767, -32768}); }),
         U_EMR_SETWINDOWORGEX, 2147483647, -2147483647 - 1, true},
        {"extent scaled once", repeated(1, [] { return U_WMRSCALEWINDOWEXT_set(U_POINT16{2, 4}, U_POINT16{3, 1}); }),
         U_EMR_SETWINDOWEXTEX, 150, 25, false},
        {"extent scaled", repeated(5, [] { return U_WMRSCALEWINDOWEXT_set(U_POINT16{1, -1}, U_POINT16{32767, 32767}); }),
         U_EMR_SETWINDOWEXTEX, 2147483647, -2147483647 - 1, true},
    };
    for (Case& c : cases) {
        TMetafile mf;
        LoadMetafile(mf, WindowsMetafile(c.Records, 0));
        const std::vector<Cardinal> kept = LastRecord(mf.Data(), c.Recorded);
        ASSERT_EQ(kept.size(), 2u) << c.Name;
        EXPECT_EQ(Integer(kept[0]), c.X) << c.Name;
        EXPECT_EQ(Integer(kept[1]), c.Y) << c.Name;
        TBitmap played;
        WhiteBitmap(played, 20, 20);
        played.Canvas().StretchDraw(Rect(0, 0, 20, 20), mf);
        EXPECT_EQ(Picture(played, clWhite).find('.') == std::string::npos, c.Beyond) << c.Name;
    }
}

// An enhanced metafile's header may frame the picture at the ends of the integer range, on a
// device of many pixels to the millimetre: the frame's edges in pixels lie where device
// coordinates end, its size between them, and the picture reads and plays.
TEST(Metafile, AFrameAtTheIntegerEndsOnADenseDeviceGivesASizeWithinTheDevice)
{
    TMetafile recorded;
    recorded.SetSize(20, 10);
    {
        TMetafileCanvas mc(recorded);
        mc.Brush().SetColor(clBlack);
        mc.FillRect(Rect(0, 0, 20, 10));
    }
    std::string bytes = recorded.Data();
    const int32_t frame[4] = {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
    const int32_t device[2] = {2147483647, 2147483647}, millimetres[2] = {1, 1};
    std::memcpy(bytes.data() + 24, frame, sizeof frame);
    std::memcpy(bytes.data() + 72, device, sizeof device);
    std::memcpy(bytes.data() + 80, millimetres, sizeof millimetres);
    TMetafile mf;
    mf.SetData(bytes);
    EXPECT_EQ(mf.Width(), 2000000000);
    EXPECT_EQ(mf.Height(), 2000000000);
    EXPECT_EQ(mf.MMWidth(), 2147483647);
    TBitmap played;
    WhiteBitmap(played, 20, 10);
    played.Canvas().StretchDraw(Rect(0, 0, 20, 10), mf);
    EXPECT_EQ(Picture(played, clBlack).find('X'), std::string::npos);   // a speck of a picture that large
}

// Clip rectangles at the ends of the integer range cover the whole picture, on a surface of one
// and of two pixels to the unit.
TEST(Metafile, ClipRectanglesAtTheIntegerEndsCoverThePicture)
{
    TMetafile recorded;
    recorded.SetSize(8, 4);
    {
        TMetafileCanvas mc(recorded);
        const TRegion everything(Rect(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647));
        mc.SelectClipRgn(&everything);
        mc.Brush().SetColor(clBlack);
        mc.FillRect(Rect(0, 0, 8, 4));
    }
    for (const Integer ratio : {1, 2}) {
        TBitmap played;
        WhiteBitmap(played, 8, 4);
        played.SetPixelRatio(ratio);
        played.Canvas().Draw(0, 0, recorded);
        EXPECT_EQ(Picture(played, clBlack).find('.'), std::string::npos) << ratio;
    }
}

// A pen wider than a Windows metafile's records hold keeps its width in the recording.
TEST(Metafile, PensWiderThanSixteenBitsKeepTheirWidth)
{
    auto draw = [](TCanvas& c) {
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExt(100000, 100000);
        c.SetViewportExt(10, 10);
        c.Pen().SetWidth(40000);   // four pixels
        c.Polyline({{10000, 10000}, {50000, 20000}, {70000, 70000}});
    };
    TBitmap direct, replayed;
    WhiteBitmap(direct, 10, 10);
    WhiteBitmap(replayed, 10, 10);
    direct.Canvas().Brush().SetColor(clWhite);
    direct.Canvas().FillRect(Rect(0, 0, 10, 10));
    draw(direct.Canvas());
    TMetafile mf;
    mf.SetSize(10, 10);
    {
        TMetafileCanvas mc(mf);
        mc.Brush().SetColor(clWhite);
        mc.FillRect(Rect(0, 0, 10, 10));
        draw(mc);
    }
    replayed.Canvas().Draw(0, 0, mf);
    const std::string drawn = Picture(direct, clBlack);
    EXPECT_EQ(Picture(replayed, clBlack), drawn);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 'X'), 30);
}

// A Windows metafile that takes rectangle after rectangle out of its clip, drawing between them,
// records each change of the clip by what changed: the recording grows with the records, not with
// their square, and plays the drawing made directly.
TEST(Metafile, AClipChangedRectangleByRectangleRecordsTheChanges)
{
    std::mt19937 gen(78);
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{60, 40})};
    std::vector<std::pair<TRect, TPoint>> steps;
    for (int i = 0; i < 400; ++i) {
        const int16_t x = int16_t(gen() % 60), y = int16_t(gen() % 40);
        steps.push_back({Rect(x, y, x + 1 + i % 3, y + 1 + i % 2), Point(int16_t(gen() % 60), int16_t(gen() % 40))});
        const TRect& r = steps.back().first;
        records.push_back(U_WMREXCLUDECLIPRECT_set(Rect16(int16_t(r.Left), int16_t(r.Top), int16_t(r.Right), int16_t(r.Bottom))));
        records.push_back(U_WMRLINETO_set(U_POINT16{int16_t(steps.back().second.X), int16_t(steps.back().second.Y)}));
    }
    TMetafile mf;
    LoadMetafile(mf, WindowsMetafile(records, 0));
    EXPECT_LT(mf.Data().size(), 100000u);
    TBitmap direct, played;
    WhiteBitmap(direct, 60, 40);
    WhiteBitmap(played, 60, 40);
    for (const auto& [hole, to] : steps) {
        ExcludeClipRect(direct.Canvas().Handle(), hole.Left, hole.Top, hole.Right, hole.Bottom);
        direct.Canvas().LineTo(to.X, to.Y);
    }
    played.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(Picture(played, clBlack), Picture(direct, clBlack));
}

// An enhanced metafile's clip of scattered rectangles clips to every pixel of any of them.
TEST(Metafile, AClipOfManyRectanglesClipsToTheirPixels)
{
    std::mt19937 gen(3000);
    std::vector<TRect> rects;
    for (int i = 0; i < 600; ++i) {
        const Integer x = Integer(gen() % 70) - 5, y = Integer(gen() % 50) - 5;
        rects.push_back(Rect(x, y, x + Integer(gen() % 6), y + Integer(gen() % 4)));
    }
    TMetafile mf;
    mf.SetSize(60, 40);
    {
        TMetafileCanvas mc(mf);
        const TRegion clip = TRegion::Union(rects);
        mc.SelectClipRgn(&clip);
        mc.Brush().SetColor(clBlack);
        mc.FillRect(Rect(0, 0, 60, 40));
    }
    TBitmap played;
    WhiteBitmap(played, 60, 40);
    played.Canvas().Draw(0, 0, mf);
    std::string expected;
    for (Integer y = 0; y < 40; ++y) {
        for (Integer x = 0; x < 60; ++x)
            expected += std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Contains({x, y}); }) ? 'X' : '.';
        if (y < 39) expected += '/';
    }
    EXPECT_EQ(Picture(played, clBlack), expected);
}

}  // namespace

namespace {

// Fill rules, polygons drawn together and clip records play as the formats define them: a
// pentagram's centre is inside it by the winding rule only, the inner one of two nested squares
// is a hole by the alternate rule only, a fill clipped to a rectangle stays in it, one with the
// rectangle taken out of the clip leaves it.  Each picture comes from a recording of the canvas,
// from the records of an enhanced metafile and from those of a Windows metafile, and is the
// drawing made directly.
TEST(Metafile, FillRulesPolygonsDrawnTogetherAndClipRecordsPlayAsDefined)
{
    for (const TFillRulePicture& c : FillRulePictures()) {
        TBitmap direct;
        WhiteBitmap(direct, 64, 48);
        c.Paint(direct.Canvas());
        EXPECT_EQ(direct.Canvas().Pixel(c.Probe.X, c.Probe.Y), c.Filled ? clBlue : clWhite) << c.Name;
        TMetafile recorded;
        recorded.SetSize(64, 48);
        {
            TMetafileCanvas mc(recorded);
            c.Paint(mc);
        }
        std::vector<std::pair<const char*, TMetafile*>> pictures{{"recorded", &recorded}};
        TMetafile enhanced, windows;
        LoadMetafile(enhanced, c.Enhanced);
        pictures.emplace_back("enhanced", &enhanced);
        if (!c.Windows.empty()) {
            LoadMetafile(windows, c.Windows);
            pictures.emplace_back("Windows", &windows);
        }
        for (const auto& [how, picture] : pictures) {
            EXPECT_EQ(picture->Width(), 64) << c.Name << ", " << how;
            TBitmap played;
            WhiteBitmap(played, 64, 48);
            played.Canvas().Draw(0, 0, *picture);
            EXPECT_EQ(Picture(played, clBlue), Picture(direct, clBlue)) << c.Name << ", " << how;
        }
    }
}

// The clip taken by a recording keeps to what the picture reaches, beyond the reference screen
// and at negative positions: a rectangle taken out of the clip, or a clip rectangle larger than
// the screen, leaves the rest of the picture drawn.
TEST(Metafile, ARecordedClipReachesAsFarAsThePicture)
{
    const struct {
        const char* Name;
        TSize Size;            // none: the drawing's bounds
        TRect Fill, Hole;      // the hole taken out of the clip, or the clip rectangle when Keep
        bool Keep;
    } cases[] = {
        {"wider than the screen, a rectangle out", {4000, 100}, Rect(0, 0, 4000, 100), Rect(100, 10, 200, 90), false},
        {"wider than the screen, within a rectangle", {4000, 100}, Rect(0, 0, 4000, 100), Rect(50, 10, 3950, 90), true},
        {"at negative positions, a rectangle out", {0, 0}, Rect(-100, -100, -10, -10), Rect(-60, -60, -50, -50), false},
        {"at negative positions, within a rectangle", {0, 0}, Rect(-100, -100, -10, -10), Rect(-90, -90, -20, -20), true},
    };
    for (const auto& c : cases) {
        auto draw = [&](TCanvas& canvas) {
            if (c.Keep) canvas.IntersectClipRect(c.Hole.Left, c.Hole.Top, c.Hole.Right, c.Hole.Bottom);
            else canvas.ExcludeClipRect(c.Hole.Left, c.Hole.Top, c.Hole.Right, c.Hole.Bottom);
            canvas.Brush().SetColor(clBlue);
            canvas.FillRect(c.Fill);
        };
        TMetafile mf;
        mf.SetSize(c.Size.cx, c.Size.cy);
        {
            TMetafileCanvas mc(mf);
            draw(mc);
        }
        ASSERT_EQ(mf.Width(), c.Fill.Width()) << c.Name;
        // played a tenth of its size, the picture against the rule
        TBitmap played;
        const TSize small{c.Fill.Width() / 10, c.Fill.Height() / 10};
        WhiteBitmap(played, small.cx, small.cy);
        played.Canvas().StretchDraw(Rect(0, 0, small.cx, small.cy), mf);
        std::string expected;
        for (Integer y = 0; y < small.cy; ++y) {
            for (Integer x = 0; x < small.cx; ++x) {
                const TPoint at{c.Fill.Left + x * 10 + 5, c.Fill.Top + y * 10 + 5};   // the middle of the pixel's part
                expected += c.Hole.Contains(at) == c.Keep ? 'X' : '.';
            }
            if (y + 1 < small.cy) expected += '/';
        }
        EXPECT_EQ(Picture(played, clBlue), expected) << c.Name;
    }
}

// A picture of 40 x 30 clipped to a region of 4 000 strips a pixel wide crossing each other far
// beyond it (4 million pieces in all) and recorded onto a metafile canvas keeps the clip within
// its frame: the recording is smaller than the picture, and draws the picture's pixels.
TEST(Metafile, APictureRecordedKeepsItsClipRegionsWithinItsFrame)
{
    std::vector<U_RECTL> strips;
    for (int32_t i = 0; i < 4000; i += 2) {
        strips.push_back(U_RECTL{i, 0, i + 1, 4000});
        strips.push_back(U_RECTL{0, i, 4000, i + 1});
    }
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(strips.size()), U_RECTL{0, 0, 4000, 4000}), strips.data());
    TMetafile picture, recording;
    picture.SetData(EnhancedMetafile({U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region), U_EMRRECTANGLE_set(U_RECTL{0, 0, 40, 30})}, 40, 30));
    std::free(region);
    {
        TMetafileCanvas canvas(recording);
        canvas.Draw(0, 0, picture);
    }
    EXPECT_LT(recording.Data().size(), picture.Data().size() / 4);
    TBitmap direct, recorded;
    WhiteBitmap(direct, 40, 30);
    WhiteBitmap(recorded, 40, 30);
    direct.Canvas().Draw(0, 0, picture);
    recorded.Canvas().Draw(0, 0, recording);
    EXPECT_EQ(Picture(recorded, clBlack), Picture(direct, clBlack));
    EXPECT_NE(Picture(direct, clBlack).find('X'), std::string::npos);
}

}  // namespace

namespace {

// Every record kind cut short at every length, the last record before an end-of-file record as
// short as the format allows: the file is read and drawn at two sizes without a byte read past it
// (the sanitizer build watches every read), and a record cut within its fixed fields draws nothing.
TEST(Metafile, RecordsCutShortAreSkippedAndNeverReadPast)
{
    const struct {
        const char* Name;
        std::vector<TMetafileRecordKind> Kinds;
        size_t Head, Step;   // a record's size and type; its size counts in these
        std::string (*File)(const TMetafileRecordKind&, size_t);
    } formats[] = {{"enhanced", EnhancedRecordKinds(), 8, 4, EnhancedFileWithRecordCut},
                   {"Windows", WindowsRecordKinds(), 6, 2, WindowsFileWithRecordCut}};
    for (const auto& format : formats) {
        for (const TMetafileRecordKind& kind : format.Kinds) {
            ASSERT_GE(kind.Record.size(), kind.Fixed) << format.Name << " " << kind.Name;
            for (size_t length = format.Head; length < kind.Record.size(); length += format.Step) {
                TMetafile mf;
                LoadMetafile(mf, format.File(kind, length));
                ASSERT_EQ(mf.Width(), 64) << format.Name << " " << kind.Name << " cut to " << length;
                for (const Integer scale : {1, 3}) {
                    TBitmap bmp;
                    WhiteBitmap(bmp, 64 * scale, 48 * scale);
                    bmp.Canvas().StretchDraw(Rect(0, 0, 64 * scale, 48 * scale), mf);
                    const std::vector<Cardinal> pixels = Pixels(bmp);
                    if (length >= kind.Fixed) continue;
                    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), Int64(pixels.size()))
                        << format.Name << " " << kind.Name << " cut to " << length;
                }
            }
        }
    }
}

// A bitmap in a picture, of every header size, bit count and compression, in every record that
// carries one: a bitmap the reader knows is drawn whole, red on the picture's three squares; one of
// another kind, or whose rows or header the record holds short of, is skipped, its square left
// white.  Nothing is read past the header, colours and rows (the sanitizer build watches every
// read), so the masks of a header of 41 to 51 bytes are never taken from beyond it.
TEST(Metafile, ABitmapIsReadWithinItsHeaderColoursAndRowsOrSkipped)
{
    for (const TDibPicture& dib : DibPictures()) {
        for (const auto& [format, file] : {std::pair{"enhanced", EnhancedFileWithDibs({dib})}, std::pair{"Windows", WindowsFileWithDibs({dib})}}) {
            TMetafile mf;
            LoadMetafile(mf, file);
            TBitmap bmp;
            WhiteBitmap(bmp, 48, 16);
            bmp.Canvas().StretchDraw(Rect(0, 0, 48, 16), mf);
            std::string squares;
            for (const Integer x : {8, 24, 40}) {
                const TColor c = bmp.Canvas().Pixel(x, 8);
                squares += c == clWhite ? '.' : (c & 0xFFFF00) == 0 && (c & 0xFF) >= 0xF0 ? 'R' : '?';
            }
            EXPECT_EQ(squares, dib.Readable ? "RRR" : "...") << format << ", " << dib.Name;
        }
    }
}

// A 64 x 48 picture drawing a blue rectangle over its whole frame after records that restore
// states it never saved (the latest, five back, the first): its caller's saved state, clip, pen
// and brush stay as they were, and the rectangle is drawn where the picture is placed.
TEST(Metafile, APictureRestoresOnlyTheStatesItSaved)
{
    auto blueFill = [](std::vector<char*> restores) {
        std::vector<char*> records = std::move(restores);
        records.push_back(U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colorref3_set(0, 0, 255), 0}));
        records.push_back(U_EMRSELECTOBJECT_set(1));
        records.push_back(U_EMRSELECTOBJECT_set(U_NULL_PEN));
        records.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 65, 49}));
        return EnhancedMetafile(records, 64, 48);
    };
    auto blueFillWindows = [](std::vector<char*> restores) {
        std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{64, 48})};
        records.insert(records.end(), restores.begin(), restores.end());
        records.push_back(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 255), 0)));
        records.push_back(U_WMRSELECTOBJECT_set(0));
        records.push_back(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))));
        records.push_back(U_WMRSELECTOBJECT_set(1));
        records.push_back(U_WMRRECTANGLE_set(Rect16(0, 0, 65, 49)));
        return WindowsMetafile(records, 2);
    };
    const struct {
        const char* Name;
        std::string File, Plain;   // the picture without the restores
    } cases[] = {
        {"enhanced, the latest", blueFill({U_EMRRESTOREDC_set(-1)}), blueFill({})},
        {"enhanced, five back", blueFill({U_EMRRESTOREDC_set(-5)}), blueFill({})},
        {"enhanced, its own save, then one more",
         blueFill({U_EMRSAVEDC_set(), U_EMRRESTOREDC_set(-1), U_EMRRESTOREDC_set(-1)}), blueFill({})},
        {"Windows, the latest", blueFillWindows({U_WMRRESTOREDC_set(-1)}), blueFillWindows({})},
        {"Windows, the first", blueFillWindows({U_WMRRESTOREDC_set(1)}), blueFillWindows({})},
    };
    for (const auto& c : cases) {
        TMetafile mf, plain;
        LoadMetafile(mf, c.File);
        LoadMetafile(plain, c.Plain);
        TBitmap bmp, expected;
        WhiteBitmap(bmp, 12, 10);
        WhiteBitmap(expected, 12, 10);
        expected.Canvas().StretchDraw(Rect(2, 2, 8, 6), plain);
        TCanvas& canvas = bmp.Canvas();
        canvas.Pen().SetColor(clRed);
        canvas.Brush().SetColor(clLime);
        const int callers = canvas.SaveDC();
        canvas.IntersectClipRect(0, 0, 10, 8);
        canvas.StretchDraw(Rect(2, 2, 8, 6), mf);
        EXPECT_EQ(Picture(bmp, clBlue), Picture(expected, clBlue)) << c.Name;
        EXPECT_NE(Picture(bmp, clBlue).find('X'), std::string::npos) << c.Name;
        EXPECT_EQ(canvas.Pen().Color(), clRed) << c.Name;
        EXPECT_EQ(canvas.Brush().Color(), clLime) << c.Name;
        ASSERT_TRUE(canvas.ClipRegion()) << c.Name;
        EXPECT_EQ(canvas.ClipRegion()->BoundingRect(), Rect(0, 0, 10, 8)) << c.Name;
        EXPECT_TRUE(canvas.RestoreDC(callers)) << c.Name;
        EXPECT_FALSE(canvas.ClipRegion()) << c.Name;
    }
}

// Records that say nothing draw nothing: polygons drawn together of no polygon (their points
// left in the record), and a clip region given with a mode that does not exist, before a fill.
TEST(Metafile, APolyPolygonOfNoPolygonAndAClipOfNoModeDrawNothing)
{
    const U_POINTL points[3] = {{0, 0}, {63, 0}, {0, 47}};
    const U_POINT16 points16[3] = {{0, 0}, {63, 0}, {0, 47}};
    const uint32_t none[1] = {3};
    const uint16_t one16[1] = {3};
    // a Windows record of one polygon whose number of polygons is then made 0
    char* noPolygon = U_WMRPOLYPOLYGON_set(1, one16, points16);
    std::memset(noPolygon + 6, 0, 2);
    const U_RECTL frame{0, 0, 63, 47};
    U_RECTL inside{10, 10, 20, 20};
    PU_RGNDATA region = rgndata_set(rgndataheader_set(1, inside), &inside);
    std::vector<char*> clipThenFill{U_EMREXTSELECTCLIPRGN_set(U_RGN_DIFF, region),
                                    U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colorref3_set(0, 0, 255), 0}),
                                    U_EMRSELECTOBJECT_set(1), U_EMRRECTANGLE_set(U_RECTL{0, 0, 64, 48})};
    std::string clipFile = EnhancedMetafile(clipThenFill, 64, 48);
    std::free(region);
    // the mode's word follows the clip record's type, size and the region's size; the record
    // follows the header
    uint32_t header = 0;
    std::memcpy(&header, clipFile.data() + 4, 4);
    const uint32_t noMode = 6;
    std::memcpy(clipFile.data() + header + 12, &noMode, 4);
    const struct {
        const char* Name;
        std::string File;
        std::string Expected;   // the pixels at (15, 15) and (2, 2): blue or not
    } cases[] = {
        {"32-bit points", EnhancedMetafile({U_EMRPOLYPOLYGON_set(frame, 0, none, 3, points)}, 64, 48), ".."},
        {"16-bit points", EnhancedMetafile({U_EMRPOLYPOLYGON16_set(frame, 0, none, 3, points16)}, 64, 48), ".."},
        {"Windows", WindowsMetafile({U_WMRSETWINDOWEXT_set(U_POINT16{64, 48}), noPolygon}, 0), ".."},
        {"a clip of no mode", clipFile, "XX"},
    };
    for (const auto& c : cases) {
        TMetafile mf;
        LoadMetafile(mf, c.File);
        TBitmap bmp;
        WhiteBitmap(bmp, 64, 48);
        bmp.Canvas().Draw(0, 0, mf);
        const std::vector<Cardinal> pixels = Pixels(bmp);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), c.Expected == ".." ? 64 * 48 : 0) << c.Name;
        std::string probes;
        for (const TPoint p : {TPoint{15, 15}, TPoint{2, 2}}) probes += bmp.Canvas().Pixel(p.X, p.Y) == clBlue ? 'X' : '.';
        EXPECT_EQ(probes, c.Expected) << c.Name;
    }
}

}  // namespace

namespace {

// The number of records of a type in an enhanced metafile's data.
size_t RecordCount(const std::string& data, Cardinal type)
{
    size_t count = 0;
    for (size_t at = 0; at + 8 <= data.size();) {
        Cardinal head[2];
        std::memcpy(head, data.data() + at, 8);
        count += head[0] == type;
        at += head[1];
    }
    return count;
}

// A Windows metafile that cuts its clip into a grid of 24 x 24 strips (a strip every other unit
// of its 64 x 48 window), fills it blue, restores the state saved before the strips and fills the
// lower half green: the recording keeps the 48 strips as 48 records, never the grid's pieces, and
// draws as the canvas does at the picture's size and at twice it.
TEST(Metafile, AWindowsMetafilesClipStripsAreRecordedAsItsRecords)
{
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{64, 48}),
                               U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))),
                               U_WMRSELECTOBJECT_set(0), U_WMRSAVEDC_set()};
    auto draw = [](TCanvas& c, Integer scale) {
        c.Pen().SetStyle(TPenStyle::psClear);
        const int saved = c.SaveDC();
        for (Integer i = 0; i < 24; ++i) {
            c.ExcludeClipRect(2 * i * scale, 0, (2 * i + 1) * scale, 48 * scale);
            c.ExcludeClipRect(0, 2 * i * scale, 64 * scale, (2 * i + 1) * scale);
        }
        c.Brush().SetColor(clBlue);
        c.Rectangle(0, 0, 65 * scale, 49 * scale);
        c.RestoreDC(saved);
        c.Brush().SetColor(clLime);
        c.Rectangle(0, 24 * scale, 65 * scale, 49 * scale);
    };
    for (int16_t i = 0; i < 24; ++i) {
        records.push_back(U_WMREXCLUDECLIPRECT_set(Rect16(int16_t(2 * i), 0, int16_t(2 * i + 1), 48)));
        records.push_back(U_WMREXCLUDECLIPRECT_set(Rect16(0, int16_t(2 * i), 64, int16_t(2 * i + 1))));
    }
    for (char* r : {U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 0, 255), 0)),
                    U_WMRSELECTOBJECT_set(1), U_WMRRECTANGLE_set(Rect16(0, 0, 65, 49)), U_WMRRESTOREDC_set(-1),
                    U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 255, 0), 0)),
                    U_WMRSELECTOBJECT_set(2), U_WMRRECTANGLE_set(Rect16(0, 24, 65, 49))})
        records.push_back(r);
    TMetafile mf;
    LoadMetafile(mf, WindowsMetafile(records, 3));
    EXPECT_EQ(RecordCount(mf.Data(), U_EMR_EXCLUDECLIPRECT), 48u);
    EXPECT_EQ(RecordCount(mf.Data(), U_EMR_EXTSELECTCLIPRGN), 0u);
    for (const Integer scale : {1, 2}) {
        TBitmap played, direct;
        WhiteBitmap(played, 64 * scale, 48 * scale);
        WhiteBitmap(direct, 64 * scale, 48 * scale);
        played.Canvas().StretchDraw(Rect(0, 0, 64 * scale, 48 * scale), mf);
        draw(direct.Canvas(), scale);
        EXPECT_EQ(Picture(played, clBlue), Picture(direct, clBlue)) << scale;
        EXPECT_EQ(Picture(played, clLime), Picture(direct, clLime)) << scale;
    }
}

// A Windows metafile that selects its two pattern brushes in turn, a monochrome Bitmap16 of 8 x 8
// in the text and background colours (red and lime) and a DIB of 2 x 2 colours, filling a cell of
// a grid of 8 x 4 cells of 6 x 4 units after each selection: the recording makes each pattern
// once however many times it is selected, and draws as the brushes do directly, written and read
// back too.
TEST(Metafile, AWindowsMetafilesPatternBrushesSelectedInTurnAreRecordedOnce)
{
    TBitmap mono, colours(2, 2);
    MonochromePattern(mono);
    const TColor four[] = {clRed, clGreen, clBlue, clYellow};
    for (Integer i = 0; i < 4; ++i) colours.Canvas().SetPixel(i % 2, i / 2, four[i]);
    std::vector<char> monoRows(16), colourRows;
    for (size_t y = 0; y < 8; ++y) monoRows[y * 2] = char(MonochromePatternRows[y]);
    for (const int i : {2, 3, 0, 1})   // from the bottom row
        for (const uint8_t v : {uint8_t(four[i] >> 16), uint8_t(four[i] >> 8), uint8_t(four[i]), uint8_t(0)})
            colourRows.push_back(char(v));
    auto cell = [](int i) { return Rect(i % 8 * 6, i / 8 % 4 * 4, i % 8 * 6 + 7, i / 8 % 4 * 4 + 5); };
    for (const int selections : {4, 400}) {
        U_BITMAP16* bitmap16 = U_BITMAP16_set(0, 8, 8, 2, 1, monoRows.data());
        PU_BITMAPINFO colourInfo = bitmapinfo_set(bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0), nullptr);
        std::vector<char*> records{
            U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{48, 16}),
            U_WMRSETTEXTCOLOR_set(colorref_set(255, 0, 0)), U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)),
            U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))), U_WMRSELECTOBJECT_set(0),
            U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap16),
            U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, colourInfo, 16, colourRows.data(), nullptr)};
        std::free(bitmap16);
        std::free(colourInfo);
        for (int i = 0; i < selections; ++i) {
            const TRect r = cell(i);
            records.push_back(U_WMRSELECTOBJECT_set(uint16_t(1 + i % 2)));
            records.push_back(U_WMRRECTANGLE_set(Rect16(int16_t(r.Left), int16_t(r.Top), int16_t(r.Right), int16_t(r.Bottom))));
        }
        TMetafile mf, read;
        LoadMetafile(mf, WindowsMetafile(records, 3));
        LoadMetafile(read, mf.Data());
        EXPECT_EQ(RecordCount(mf.Data(), U_EMR_CREATEMONOBRUSH), 1u) << selections;
        EXPECT_EQ(RecordCount(mf.Data(), U_EMR_CREATEDIBPATTERNBRUSHPT), 1u) << selections;
        TBitmap direct, played, playedRead;
        for (TBitmap* bmp : {&direct, &played, &playedRead}) WhiteBitmap(*bmp, 48, 16);
        TCanvas& c = direct.Canvas();
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetBitmap(&mono);
        c.Handle();
        c.SetTextColor(clRed);
        c.SetBkColor(clLime);
        for (int i = 0; i < selections; ++i) {
            c.Brush().SetBitmap(i % 2 ? &colours : &mono);
            c.Rectangle(cell(i));
        }
        played.Canvas().Draw(0, 0, mf);
        playedRead.Canvas().Draw(0, 0, read);
        EXPECT_EQ(Pixels(played), Pixels(direct)) << selections;
        EXPECT_EQ(Pixels(playedRead), Pixels(direct)) << selections << ", read back";
    }
}

// Pattern brushes of the same pixels are one pattern however many there are, and a brush made in
// the place of one deleted is recorded with its own pixels: a Windows metafile makes two brushes of
// the monochrome Bitmap16 of 8 x 8, in red on lime, and selects them in turn, filling a cell of a
// grid of 8 x 4 cells of 6 x 4 units after each selection, eight times; then deletes the first
// and makes in its slot one of the pattern's bits inverted, and selects the two in turn eight
// times more.  The recording makes the two patterns once each and draws as the brushes do
// directly.
TEST(Metafile, PatternBrushesOfTheSamePixelsAreOnePatternAndABrushMadeAgainItsOwn)
{
    TBitmap mono, inverted;
    MonochromePattern(mono);
    MonochromePattern(inverted);
    for (Integer y = 0; y < 8; ++y) inverted.ScanLine(y)[0] = Byte(~MonochromePatternRows[y]);
    std::vector<char> monoRows(16), invertedRows(16);
    for (size_t y = 0; y < 8; ++y) {
        monoRows[y * 2] = char(MonochromePatternRows[y]);
        invertedRows[y * 2] = char(~MonochromePatternRows[y]);
    }
    auto brush = [](std::vector<char>& rows) {
        U_BITMAP16* bitmap16 = U_BITMAP16_set(0, 8, 8, 2, 1, rows.data());
        char* record = U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap16);
        std::free(bitmap16);
        return record;
    };
    auto cell = [](int i) { return Rect(i % 8 * 6, i / 8 % 4 * 4, i % 8 * 6 + 7, i / 8 % 4 * 4 + 5); };
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{48, 16}),
                               U_WMRSETTEXTCOLOR_set(colorref_set(255, 0, 0)), U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)),
                               U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref_set(0, 0, 0))),
                               U_WMRSELECTOBJECT_set(0), brush(monoRows), brush(monoRows)};
    for (int i = 0; i < 16; ++i) {
        if (i == 8) {
            records.push_back(U_WMRDELETEOBJECT_set(1));
            records.push_back(brush(invertedRows));
        }
        const TRect r = cell(i);
        records.push_back(U_WMRSELECTOBJECT_set(uint16_t(1 + i % 2)));
        records.push_back(U_WMRRECTANGLE_set(Rect16(int16_t(r.Left), int16_t(r.Top), int16_t(r.Right), int16_t(r.Bottom))));
    }
    TMetafile mf;
    LoadMetafile(mf, WindowsMetafile(records, 3));
    EXPECT_EQ(RecordCount(mf.Data(), U_EMR_CREATEMONOBRUSH), 2u);
    TBitmap direct, played;
    WhiteBitmap(direct, 48, 16);
    WhiteBitmap(played, 48, 16);
    TCanvas& c = direct.Canvas();
    c.Pen().SetStyle(TPenStyle::psClear);
    c.Brush().SetBitmap(&mono);
    c.Handle();
    c.SetTextColor(clRed);
    c.SetBkColor(clLime);
    for (int i = 0; i < 16; ++i) {
        c.Brush().SetBitmap(i >= 8 && i % 2 == 0 ? &inverted : &mono);
        c.Rectangle(cell(i));
    }
    played.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(Pixels(played), Pixels(direct));
}

// A recording keeps nothing of its pattern brushes' bitmaps, which are gone once no brush holds
// them while the recording goes on: a pattern of 64 x 64 colours fills two squares, then a red
// brush fills a third.
TEST(Metafile, ARecordingKeepsNothingOfItsPatternsBitmaps)
{
    TMetafile mf;
    TMetafileCanvas c(mf);
    std::weak_ptr<const TBitmap> made;
    {
        TBitmap pattern;
        Noise(pattern, 64, 64, 3);
        c.Brush().SetBitmap(&pattern);
        made = c.Brush().WeakBitmap();
        c.FillRect(Rect(0, 0, 20, 20));
        c.FillRect(Rect(20, 0, 40, 20));
    }
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 20, 20, 40));
    EXPECT_TRUE(made.expired());
}

// A recording knows its patterns by the bitmaps alive and a hundred or so gone, however many
// brushes it is given: 20 000 brushes of the same 8 x 8 pattern, each of a bitmap of its own gone
// after its fill, leave it knowing 128 at most, the pattern made once.
TEST(Metafile, ARecordingKnowsItsPatternsByTheBitmapsAliveAndAFewMore)
{
    TBitmap pattern;
    MonochromePattern(pattern);
    TMetafile mf;
    {
        TMetafileCanvas c(mf);
        for (Integer i = 0; i < 20000; ++i) {
            c.Brush().SetBitmap(&pattern);
            c.FillRect(Rect(i % 40, 0, i % 40 + 2, 2));
        }
        EXPECT_LE(c.PatternBitmapsKnown(), 128u);
    }
    EXPECT_EQ(RecordCount(mf.Data(), U_EMR_CREATEMONOBRUSH), 1u);
}

// A pattern brush of two colours at most is recorded one bit a pixel under a table of its colours,
// the first pixel's colour first, and any other 32 bits a pixel; each plays as the brush draws
// directly.  A pattern of 16 x 8 pixels, their top bytes at random (a pattern does not paint them),
// fills a rectangle of 40 x 20.
TEST(Metafile, APatternBrushOfTwoColoursIsRecordedOneBitAPixel)
{
    struct Case {
        const char* Name;
        std::vector<TColor> Colours;   // taken by the pixels in turn
        Cardinal Bits;
        std::vector<Cardinal> Table;
    };
    const Case cases[] = {
        {"one colour", {clYellow}, 1, {0xFFFF00, 0xFFFF00}},
        {"two colours", {clRed, clRed, clBlue}, 1, {0xFF0000, 0x0000FF}},
        {"three colours", {clRed, clBlue, clLime}, 32, {}},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        TBitmap pattern(16, 8);
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 16; ++x) {
                const TColor colour = c.Colours[size_t(x * 3 + y * 5) % c.Colours.size()];
                reinterpret_cast<Cardinal*>(pattern.ScanLine(y))[x] = raster::ToPixel(colour) | Cardinal(random()) << 24;
            }
        auto draw = [&](TCanvas& canvas) {
            canvas.Pen().SetStyle(TPenStyle::psClear);
            canvas.Brush().SetBitmap(&pattern);
            canvas.Rectangle(0, 0, 41, 21);
        };
        TMetafile mf;
        mf.SetSize(40, 20);
        {
            TMetafileCanvas mc(mf);
            draw(mc);
        }
        // the record's words: slot, usage, offsets and sizes, then the header (bits a pixel in the
        // high half of its fourth word) and the table
        const std::vector<Cardinal> record = LastRecord(mf.Data(), U_EMR_CREATEDIBPATTERNBRUSHPT);
        ASSERT_GT(record.size(), 18u) << c.Name;
        EXPECT_EQ(record[9] >> 16, c.Bits) << c.Name;
        if (c.Bits == 1) {
            EXPECT_EQ(std::vector<Cardinal>(record.begin() + 16, record.begin() + 18), c.Table) << c.Name;
        }
        TBitmap direct, played;
        WhiteBitmap(direct, 40, 20);
        WhiteBitmap(played, 40, 20);
        draw(direct.Canvas());
        played.Canvas().Draw(0, 0, mf);
        EXPECT_EQ(Pixels(played), Pixels(direct)) << c.Name;
    }
}

// A user-styled pen is recorded as an extended pen, the record that holds style entries: its slot,
// no bitmap, user style, cosmetic when a unit wide and geometric when wider, its width, a solid
// brush of its colour, no hatch, and the lengths of its dashes and gaps as its entries.  A pen of
// every other pixel, which only a cosmetic pen can be, is an extended pen of its style a unit wide,
// and wider the user-styled pen of dashes and gaps of a unit.  Other pens keep the plain record.
TEST(Metafile, UserStyledAndAlternatePensAreRecordedAsExtendedPens)
{
    struct Case {
        TPenStyle Style;
        Integer Width;
        Cardinal Type;
        std::vector<Cardinal> Entries;
    };
    const Case cases[] = {
        {TPenStyle::psUserStyle, 1, U_PS_USERSTYLE | U_PS_COSMETIC, {3, 2, 1, 3}},
        {TPenStyle::psUserStyle, 3, U_PS_USERSTYLE | U_PS_GEOMETRIC, {3, 2, 1, 3}},
        {TPenStyle::psAlternate, 1, U_PS_ALTERNATE | U_PS_COSMETIC, {}},
        {TPenStyle::psAlternate, 3, U_PS_USERSTYLE | U_PS_GEOMETRIC, {1, 1}},
    };
    for (const Case& c : cases) {
        TMetafile mf;
        mf.SetSize(32, 4);
        {
            TMetafileCanvas mc(mf);
            mc.Pen().SetColor(clNavy);
            mc.Pen().SetWidth(c.Width);
            mc.Pen().SetStyle(c.Style);
            mc.Pen().SetUserPattern({3, 2, 1, 3});
            mc.MoveTo(0, 1);
            mc.LineTo(32, 1);
        }
        // slot 1, no bitmap; style, width, brush style, colour (navy), hatch; the entries' count and the entries
        std::vector<Cardinal> expected{1, 0, 0, 0, 0, c.Type, Cardinal(c.Width), U_BS_SOLID, 0x800000, 0, Cardinal(c.Entries.size())};
        expected.insert(expected.end(), c.Entries.begin(), c.Entries.end());
        if (c.Entries.empty()) expected.push_back(0);   // a record of no entries keeps the room of one
        const char* name = c.Style == TPenStyle::psAlternate ? "alternate" : "user-styled";
        EXPECT_EQ(LastRecord(mf.Data(), U_EMR_EXTCREATEPEN), expected) << name << ", " << c.Width;
        EXPECT_EQ(RecordCount(mf.Data(), U_EMR_CREATEPEN), 0u) << name << ", " << c.Width;
    }
    TMetafile dashed;
    {
        TMetafileCanvas mc(dashed);
        mc.Pen().SetStyle(TPenStyle::psDash);
        mc.MoveTo(0, 1);
        mc.LineTo(32, 1);
    }
    EXPECT_EQ(RecordCount(dashed.Data(), U_EMR_CREATEPEN), 1u);
    EXPECT_EQ(RecordCount(dashed.Data(), U_EMR_EXTCREATEPEN), 0u);
}

// An enhanced metafile's extended pen plays as the pen it describes, whatever its type, ends and
// joins: a user-styled one with the dashes and gaps of its style entries, up to the 16 a pen may
// have.  One of more entries, of an entry beyond the integer range, or of entries its record does
// not hold is not made, and the red pen selected before it draws.  A line along row 1 of 32 x 4.
TEST(Metafile, AnExtendedPenPlaysItsStyleEntriesWithinTheirLimits)
{
    std::vector<Cardinal> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back(i % 2 ? 1 : 2);
    std::vector<Cardinal> seventeen = sixteen;
    seventeen.push_back(2);
    struct Case {
        const char* Name;
        Cardinal Style;
        std::vector<Cardinal> Entries;
        Cardinal Held;   // the entries the record holds, fewer than it counts
        TPenStyle Drawn;   // psClear: the pen is not made
    };
    const Case cases[] = {
        {"sixteen entries", U_PS_USERSTYLE, sixteen, 16, TPenStyle::psUserStyle},
        {"geometric with flat ends", U_PS_USERSTYLE | U_PS_GEOMETRIC | U_PS_ENDCAP_FLAT, {3, 2, 1, 3}, 4, TPenStyle::psUserStyle},
        {"dashed", U_PS_DASH | U_PS_GEOMETRIC, {}, 0, TPenStyle::psDash},
        {"seventeen entries", U_PS_USERSTYLE, seventeen, 17, TPenStyle::psClear},
        {"an entry past the integer range", U_PS_USERSTYLE, {3, 0x80000000u}, 2, TPenStyle::psClear},
        {"entries past the record", U_PS_USERSTYLE, {3, 2, 1, 3}, 2, TPenStyle::psClear},
    };
    for (const Case& c : cases) {
        std::vector<U_STYLEENTRY> entries(c.Entries.begin(), c.Entries.begin() + c.Held);
        PU_EXTLOGPEN pen = extlogpen_set(c.Style, 1, U_BS_SOLID, colorref_set(0, 0, 128), 0, U_NUM_STYLEENTRY(entries.size()),
                                         entries.data());
        char* extended = U_EMREXTCREATEPEN_set(2, nullptr, 0, nullptr, pen);
        std::free(pen);
        const uint32_t counted = uint32_t(c.Entries.size());
        std::memcpy(extended + offsetof(U_EMREXTCREATEPEN, elp.elpNumEntries), &counted, 4);
        TMetafile mf;
        LoadMetafile(mf, EnhancedMetafile({U_EMRCREATEPEN_set(1, logpen_set(U_PS_SOLID, U_POINT{1, 0}, colorref_set(255, 0, 0))),
                                           U_EMRSELECTOBJECT_set(1), extended, U_EMRSELECTOBJECT_set(2),
                                           U_EMRMOVETOEX_set(U_POINTL{0, 1}), U_EMRLINETO_set(U_POINTL{32, 1})},
                                          32, 4));
        TBitmap played, direct;
        WhiteBitmap(played, 32, 4);
        WhiteBitmap(direct, 32, 4);
        played.Canvas().Draw(0, 0, mf);
        TCanvas& d = direct.Canvas();
        const bool made = c.Drawn != TPenStyle::psClear;
        d.Pen().SetColor(made ? clNavy : clRed);
        d.Pen().SetStyle(made ? c.Drawn : TPenStyle::psSolid);
        if (made) d.Pen().SetUserPattern(std::vector<Integer>(c.Entries.begin(), c.Entries.end()));
        d.MoveTo(0, 1);
        d.LineTo(32, 1);
        EXPECT_EQ(Picture(played, clNavy), Picture(direct, clNavy)) << c.Name;
        EXPECT_EQ(Picture(played, clRed), Picture(direct, clRed)) << c.Name;
    }
}

// The rectangles of an enhanced metafile's clip regions, all its region records' together.
size_t ClipRegionRects(const std::string& data)
{
    size_t count = 0;
    for (size_t at = 0; at + 8 <= data.size();) {
        Cardinal head[2], region = 0, rects = 0;
        std::memcpy(head, data.data() + at, 8);
        if (head[0] == U_EMR_EXTSELECTCLIPRGN) {
            std::memcpy(&region, data.data() + at + 8, 4);
            std::memcpy(&rects, data.data() + at + 24, 4);
            count += region ? rects : 0;
        }
        at += head[1];
    }
    return count;
}

// A recording played into keeps a picture's clip as the picture's records give it, in saved
// states each taking a region of strips by every mode, and draws its pixels, written and read
// back: under no clip of the caller's the recording's regions hold the picture's rectangles, never
// the pieces they make, and under a clip of two crossing rectangles the picture stays within it.
TEST(Metafile, APictureRecordedKeepsItsClipRecordsAndDrawsItsPixels)
{
    // a brush of a colour of its own for each i, in slot 1
    auto brush = [](int i) {
        const U_COLORREF colour = colorref3_set(uint8_t(i * 80), uint8_t(255 - i * 40), uint8_t(i * 30));
        return std::vector<char*>{U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colour, 0}), U_EMRSELECTOBJECT_set(1)};
    };
    // 64 x 48: seven saved states, each taking strips every 2, 3 ... 8 pixels by exclusive or
    // and filling the picture in a colour of its own
    std::vector<char*> exclusiveOr{U_EMRSELECTOBJECT_set(U_NULL_PEN)};
    for (int i = 0; i < 7; ++i) {
        exclusiveOr.push_back(U_EMRSAVEDC_set());
        exclusiveOr.push_back(StripsClipRecord(64, 48, 2 + i, U_RGN_XOR));
        for (char* r : brush(i)) exclusiveOr.push_back(r);
        exclusiveOr.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 65, 49}));
    }
    // each mode in a state of its own, restored after: within (4,4)-(60,44), strips every third
    // pixel taken by the mode, (20,20)-(30,30) taken out, a band 24 wide filled, each 12 right of
    // the one before; then, in the first state, under no clip, the top left corner filled white
    std::vector<char*> modes{U_EMRSELECTOBJECT_set(U_NULL_PEN)};
    int32_t band = 0;
    for (const uint32_t mode : {U_RGN_COPY, U_RGN_OR, U_RGN_XOR, U_RGN_AND, U_RGN_DIFF}) {
        modes.insert(modes.end(), {U_EMRSAVEDC_set(), U_EMRINTERSECTCLIPRECT_set(U_RECTL{4, 4, 60, 44}),
                                   StripsClipRecord(64, 48, 3, mode), U_EMREXCLUDECLIPRECT_set(U_RECTL{20, 20, 30, 30})});
        for (char* r : brush(int(mode))) modes.push_back(r);
        modes.insert(modes.end(), {U_EMRRECTANGLE_set(U_RECTL{band, 0, band + 25, 49}), U_EMRRESTOREDC_set(-1)});
        band += 12;
    }
    modes.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 16, 12}));
    const TRegion crossing = TRegion::Union({Rect(0, 0, 40, 30), Rect(24, 18, 64, 48)});
    // each state's colour shows, and white
    const struct {
        const char* Name;
        std::string Bytes;
        size_t Colours;
    } cases[] = {{"exclusive or", EnhancedMetafile(exclusiveOr, 64, 48), 8}, {"every mode", EnhancedMetafile(modes, 64, 48), 6}};
    for (const auto& [name, bytes, colours] : cases) {
        TMetafile picture;
        LoadMetafile(picture, bytes);
        for (const TRegion* callers : {static_cast<const TRegion*>(nullptr), &crossing}) {
            const std::string how = std::string(name) + (callers ? ", under the caller's clip" : "");
            TBitmap direct;
            WhiteBitmap(direct, 64, 48);
            direct.Canvas().SelectClipRgn(callers);
            direct.Canvas().Draw(0, 0, picture);
            TMetafile recorded;
            recorded.SetSize(64, 48);
            {
                TMetafileCanvas mc(recorded);
                mc.SelectClipRgn(callers);
                mc.Draw(0, 0, picture);
            }
            if (!callers) {
                EXPECT_EQ(ClipRegionRects(recorded.Data()), ClipRegionRects(picture.Data())) << how;
            }
            TMemoryStream file;
            recorded.SaveToStream(file);
            file.SetPosition(0);
            TMetafile read;
            read.LoadFromStream(file);
            TBitmap played;
            WhiteBitmap(played, 64, 48);
            played.Canvas().Draw(0, 0, read);
            const std::vector<Cardinal> pixels = Pixels(direct);
            EXPECT_EQ(Pixels(played), pixels) << how;
            EXPECT_EQ(std::set<Cardinal>(pixels.begin(), pixels.end()).size(), colours) << how;
        }
    }
    // the pictures of 4000 x 3000 of eight saved states each taking 3 500 strips by exclusive or,
    // and of ten bitmaps stretched through them: recorded in no more than their own bytes and a
    // few more, drawn a tenth of their size
    for (const std::string& bytes : {ExclusiveOrSavedClipsPicture(8), StripClippedBitmapsPicture(10)}) {
        TMetafile picture, recorded;
        LoadMetafile(picture, bytes);
        recorded.SetSize(4000, 3000);
        {
            TMetafileCanvas mc(recorded);
            mc.Draw(0, 0, picture);
        }
        EXPECT_LT(recorded.Data().size(), picture.Data().size() + 4096);
        TBitmap direct, played;
        WhiteBitmap(direct, 400, 300);
        WhiteBitmap(played, 400, 300);
        direct.Canvas().StretchDraw(Rect(0, 0, 400, 300), picture);
        played.Canvas().StretchDraw(Rect(0, 0, 400, 300), recorded);
        EXPECT_EQ(Pixels(played), Pixels(direct));
    }
}

}  // namespace

namespace {

// The box of the pixels of a colour, right and bottom exclusive; empty when none has it.
TRect InkBox(TBitmap& bmp, TColor ink)
{
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (Integer y = 0; y < bmp.Height(); ++y)
        for (Integer x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixel(x, y) == ink) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                                        std::max(box.Bottom, y + 1)};
    return box.Left == INT32_MAX ? TRect{} : box;
}

// Paper of 600 pixels per inch, as a printer counts them: a bitmap's pixels.
class TPaper : public TPaintDevice {
public:
    explicit TPaper(TBitmap& bitmap) : FBitmap(bitmap) {}
    bool GetPixels(TPixelBuffer& buffer) override { return FBitmap.GetPixels(buffer); }
    TSize DeviceSize() const override { return {FBitmap.Width(), FBitmap.Height()}; }
    Integer LogPixelsX() const override { return 600; }
    Integer LogPixelsY() const override { return 600; }

private:
    TBitmap& FBitmap;
};

// The records of a blue fill of a rectangle given by its corner and size, with a blue brush.
std::vector<char*> BlueFill(std::vector<char*> before, int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    before.insert(before.begin(), {U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colorref3_set(0, 0, 255), 0}),
                                   U_EMRSELECTOBJECT_set(1)});
    before.push_back(U_EMRBITBLT_set(U_RECTL{0, 0, 0, 0}, U_POINTL{x, y}, U_POINTL{cx, cy}, U_POINTL{0, 0}, xform_set(1, 0, 0, 1, 0, 0),
                                     colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, PATCOPY, nullptr, 0, nullptr));
    return before;
}

// Clip records are mapped as the figures are, at any size the picture is drawn at, on the screen
// and on paper of 600 pixels per inch: a rectangle taken into the clip in logical units lands
// where a figure there lands; a clip region is in the picture's device units, under whatever
// mapping its figures have; units of a fixed size (tenths of a millimetre) are those of the
// screen the picture was made on, on paper as on the screen.
TEST(Metafile, ClipRecordsLandWhereTheFiguresOfTheirPlaceLand)
{
    const U_RECTL clip{10, 10, 60, 45};
    U_RECTL piece = clip;
    PU_RGNDATA region = rgndata_set(rgndataheader_set(1, clip), &piece);
    U_RECTL middle{24, 24, 72, 72};
    PU_RGNDATA inch = rgndata_set(rgndataheader_set(1, middle), &middle);
    const struct {
        const char* Name;
        std::string Picture;
        TSize Size;
        TRect Blue;   // the blue pixels' box drawn at Size
    } cases[] = {
        // 75 x 56 stretched to 400 x 300: (10,10)-(60,45) lands on (53.3,53.6)-(320,241.1)
        {"a rectangle into the clip, stretched", EnhancedMetafile(BlueFill({U_EMRINTERSECTCLIPRECT_set(clip)}, 0, 0, 75, 56), 75, 56),
         {400, 300}, Rect(53, 54, 320, 241)},
        // a window of 75 x 56 units on 64 x 48 pixels stretched to 400 x 300: the rectangle and
        // the figure of the same units land together, the region of (10,10)-(60,45) pixels on
        // (62.5,62.5)-(375,281.25)
        {"a rectangle into the clip under a mapping, stretched",
         EnhancedMetafile(BlueFill({U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_EMRSETWINDOWEXTEX_set(U_SIZEL{75, 56}),
                                    U_EMRSETVIEWPORTEXTEX_set(U_SIZEL{64, 48}), U_EMRINTERSECTCLIPRECT_set(clip)},
                                   0, 0, 75, 56),
                          64, 48),
         {400, 300}, Rect(53, 54, 320, 241)},
        {"a region under a mapping, stretched",
         EnhancedMetafile(BlueFill({U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_EMRSETWINDOWEXTEX_set(U_SIZEL{75, 56}),
                                    U_EMRSETVIEWPORTEXTEX_set(U_SIZEL{64, 48}), U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region)},
                                   0, 0, 75, 56),
                          64, 48),
         {400, 300}, Rect(63, 63, 375, 281)},
        // an inch square of tenths of a millimetre, the upper left half inch filled, the middle
        // half inch (24,24)-(72,72) the clip: drawn 400 pixels square, (100,100)-(200,200)
        {"tenths of a millimetre under a region",
         EnhancedMetafile(BlueFill({U_EMRSETMAPMODE_set(U_MM_LOMETRIC), U_EMRSETWINDOWEXTEX_set(U_SIZEL{1, 1}),
                                    U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, inch)},
                                   0, -127, 127, 127),
                          96, 96),
         {400, 400}, Rect(100, 100, 200, 200)},
    };
    std::free(region);
    std::free(inch);
    for (const auto& c : cases) {
        TMetafile mf;
        LoadMetafile(mf, c.Picture);
        for (const bool paper : {false, true}) {
            TBitmap bmp;
            WhiteBitmap(bmp, c.Size.cx, c.Size.cy);
            TPaper device(bmp);
            TCanvas onPaper(&device);
            (paper ? onPaper : bmp.Canvas()).StretchDraw(Rect(0, 0, c.Size.cx, c.Size.cy), mf);
            EXPECT_EQ(InkBox(bmp, clBlue), c.Blue) << c.Name << (paper ? ", on paper" : ", on the screen");
        }
    }
}

// A picture drawn on a recording at any rectangle, its own size elsewhere, stretched by any
// ratio or shrunk, reads back, written and read, drawing the pixels the same picture drawn there
// directly gives: its figures, texts and clips where the rectangle puts them.
TEST(Metafile, APictureDrawnOnARecordingAtAnyRectangleReadsBackDrawingTheSamePixels)
{
    TMetafile scene;
    {
        TMetafileCanvas mc(scene);
        Scene(mc);
    }
    for (const TRect& at : {Rect(10, 6, 74, 54), Rect(5, 3, 133, 99), Rect(7, 2, 407, 302), Rect(3, 1, 35, 25), Rect(0, 0, 75, 56)}) {
        TBitmap direct;
        WhiteBitmap(direct, 410, 305);
        direct.Canvas().StretchDraw(at, scene);
        TMetafile recorded;
        recorded.SetSize(410, 305);
        {
            TMetafileCanvas mc(recorded);
            mc.StretchDraw(at, scene);
        }
        TMemoryStream file;
        recorded.SaveToStream(file);
        file.SetPosition(0);
        TMetafile read;
        read.LoadFromStream(file);
        TBitmap played;
        WhiteBitmap(played, 410, 305);
        played.Canvas().Draw(0, 0, read);
        EXPECT_EQ(Pixels(played), Pixels(direct)) << at.Left << "," << at.Top << "," << at.Right << "," << at.Bottom;
    }
}

// A fill with a clear brush paints nothing: drawn on a bitmap, recorded and played, and played from
// a file whose pattern copy has the stock null brush selected.  A 40 x 30 picture: a blue square
// from (10, 10) to (30, 30), then the clear fill over the whole picture.
TEST(Metafile, AFillWithAClearBrushPlaysAsNothing)
{
    auto draw = [](TCanvas& c) {
        c.Brush().SetColor(clBlue);
        c.FillRect(Rect(10, 10, 30, 30));
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.FillRect(Rect(0, 0, 40, 30));
    };
    TBitmap direct;
    WhiteBitmap(direct, 40, 30);
    draw(direct.Canvas());
    EXPECT_EQ(InkBox(direct, clBlue), Rect(10, 10, 30, 30));
    EXPECT_EQ(InkBox(direct, clWhite), Rect(0, 0, 40, 30));
    TMetafile recorded, written;
    recorded.SetSize(40, 30);
    {
        TMetafileCanvas mc(recorded);
        draw(mc);
    }
    std::vector<char*> records = BlueFill({}, 10, 10, 20, 20);
    records.push_back(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
    records.push_back(U_EMRBITBLT_set(U_RECTL{0, 0, 39, 29}, U_POINTL{0, 0}, U_POINTL{40, 30}, U_POINTL{0, 0},
                                      xform_set(1, 0, 0, 1, 0, 0), colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, PATCOPY, nullptr,
                                      0, nullptr));
    LoadMetafile(written, EnhancedMetafile(records, 40, 30));
    for (TMetafile* picture : {&recorded, &written}) {
        TBitmap played;
        WhiteBitmap(played, 40, 30);
        played.Canvas().Draw(0, 0, *picture);
        EXPECT_EQ(Pixels(played), Pixels(direct)) << (picture == &recorded ? "recorded" : "written");
    }
}

}  // namespace
