#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/graphics/CanvasHook.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Raster.h"

namespace {

class CanvasPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        WhiteBitmap(Bmp, 12, 8);
        C().Pen().SetColor(clBlack);
        C().Brush().SetColor(clWhite);
    }
    TCanvas& C() { return Bmp.Canvas(); }
    TBitmap Bmp;
};

// A pixel set on a bitmap is written as the general drawing operation writes it, whatever the
// canvas's mapping and clipping: each case drawn once straight and once through the operation
// (which a watcher of the operations forces).
TEST_F(CanvasPixels, SetPixelWritesAsTheDrawingOperation)
{
    const struct {
        const char* What;
        std::function<void(TCanvas&)> State;
    } cases[] = {
        {"plain", [](TCanvas&) {}},
        {"clip rectangle", [](TCanvas& c) { c.IntersectClipRect(2, 1, 7, 6); }},
        {"excluded rectangle", [](TCanvas& c) { c.ExcludeClipRect(3, 2, 5, 4); }},
        {"moved origins", [](TCanvas& c) { c.SetWindowOrg(-2, 1); c.SetViewportOrg(1, -1); }},
        {"scaled mapping", [](TCanvas& c) {
             c.SetMapMode(MM_ANISOTROPIC);
             c.SetWindowExt(4, 4);
             c.SetViewportExt(6, 3);
         }},
    };
    for (const auto& c : cases) {
        TBitmap straight, general;
        int changes[2] = {0, 0};
        for (TBitmap* b : {&straight, &general}) {
            WhiteBitmap(*b, 12, 8);
            c.State(b->Canvas());
            int& changed = changes[b == &general];
            b->Canvas().OnChange = [&changed] { ++changed; };
            if (b == &general) CanvasOperationHook = [](TCanvas&, const TCanvasOp&) {};
            for (Integer y = -2; y < 10; ++y)
                for (Integer x = -2; x < 14; ++x)
                    if ((x + 2 * y + 30) % 3 == 0) b->Canvas().SetPixel(x, y, static_cast<TColor>(0x102030 * (x + 3) + y));
            CanvasOperationHook = nullptr;
            b->Canvas().OnChange = nullptr;
        }
        EXPECT_EQ(changes[0], 64) << c.What;
        EXPECT_EQ(changes[1], 64) << c.What;
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 12; ++x)
                EXPECT_EQ(straight.Canvas().Pixel(x, y), general.Canvas().Pixel(x, y)) << c.What << " " << x << "," << y;
    }
}

TEST_F(CanvasPixels, RectangleOutlinesRightAndBottomExclusive)
{
    C().Rectangle(2, 1, 8, 5);
    EXPECT_EQ(Picture(Bmp, clBlack), "............/"
                                     "..XXXXXX..../"
                                     "..X....X..../"
                                     "..X....X..../"
                                     "..XXXXXX..../"
                                     "............/"
                                     "............/"
                                     "............");
}

TEST_F(CanvasPixels, RectangleFillsInsideThePen)
{
    C().Brush().SetColor(clRed);
    C().Rectangle(1, 1, 5, 5);
    EXPECT_EQ(Picture(Bmp, clRed), "............/"
                                   "............/"
                                   "..XX......../"
                                   "..XX......../"
                                   "............/"
                                   "............/"
                                   "............/"
                                   "............");
}

TEST_F(CanvasPixels, EllipseCoversTheCircleOfItsBox)
{
    C().Ellipse(1, 1, 6, 6);
    C().Ellipse(7, 1, 11, 5);
    EXPECT_EQ(Picture(Bmp, clBlack), "............/"
                                     "..XXX...XX../"
                                     ".X...X.X..X./"
                                     ".X...X.X..X./"
                                     ".X...X..XX../"
                                     "..XXX......./"
                                     "............/"
                                     "............");
}

TEST_F(CanvasPixels, WidePensHaveRoundEndsAndJoins)
{
    C().Pen().SetWidth(3);
    C().Polyline({{1, 1}, {5, 1}, {5, 5}});
    C().Pen().SetWidth(4);
    C().MoveTo(8, 6);
    C().LineTo(10, 2);
    EXPECT_EQ(Picture(Bmp, clBlack), "XXXXXXX...../"
                                     "XXXXXXX...XX/"
                                     "XXXXXXX..XXX/"
                                     "....XXX.XXXX/"
                                     "....XXX.XXXX/"
                                     "....XXXXXXXX/"
                                     "....XXXXXXX./"
                                     ".......XXXX.");
}

// A damaged picture asks for pens a million pixels wide, shapes of two billion pixels and points
// at the ends of the integer range: the canvas draws what falls on its pixels, no more.
TEST_F(CanvasPixels, HostileSizesCostOnlyThePixelsDrawn)
{
    C().Pen().SetWidth(1000000);
    C().MoveTo(-1000000000, 4);
    C().LineTo(1000000000, 4);
    EXPECT_EQ(Picture(Bmp, clBlack), "XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/"
                                     "XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX");
    WhiteBitmap(Bmp, 12, 8);
    C().Pen().SetWidth(100);
    C().Ellipse(-1000000000, -1000000000, 1000000000, 1000000000);   // its ring lies far outside
    C().Arc(-1000000000, -1000000000, 1000000000, 1000000000, 0, 0, 1, 1);
    C().Pen().SetWidth(1);
    C().SetWindowOrg(-2147483000, 0);
    C().MoveTo(2147483000, 4);
    C().LineTo(2147483647, 4);
    EXPECT_EQ(Picture(Bmp, clBlack), "............/............/............/............/"
                                     "............/............/............/............");
}

TEST_F(CanvasPixels, LineLeavesOutItsEndPixel)
{
    C().MoveTo(0, 0);
    C().LineTo(6, 0);
    C().MoveTo(0, 2);
    C().LineTo(6, 5);
    C().MoveTo(11, 7);
    C().LineTo(11, 4);
    EXPECT_EQ(Picture(Bmp, clBlack), "XXXXXX....../"
                                     "............/"
                                     "XX........../"
                                     "..XX......../"
                                     "....XX....../"
                                     "...........X/"
                                     "...........X/"
                                     "...........X");
    EXPECT_EQ(C().PenPos(), Point(11, 4));
}

TEST_F(CanvasPixels, PolygonFillsByTheAlternateRule)
{
    // two overlapping squares drawn as one figure: the overlap is outside by the alternate rule
    C().Pen().SetStyle(TPenStyle::psClear);
    C().Brush().SetColor(clBlue);
    C().Polygon({{0, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 8}, {0, 8}});
    TBitmap& b = Bmp;
    EXPECT_EQ(b.Canvas().Pixel(1, 1), clBlue);
    EXPECT_EQ(b.Canvas().Pixel(4, 4), clWhite);
    EXPECT_EQ(b.Canvas().Pixel(7, 4), clBlue);
    EXPECT_EQ(b.Canvas().Pixel(1, 7), clBlue);
}

// Polygons drawn together fill as one figure: by the alternate rule a square inside another is a
// hole, by the winding rule it is filled when both go round the same way; each is outlined closed
// on its own, nothing joining them.
TEST_F(CanvasPixels, PolyPolygonsFillAsOneFigureByTheFillMode)
{
    const std::vector<TPoint> outer{{0, 0}, {12, 0}, {12, 8}, {0, 8}};
    const std::vector<TPoint> inner{{3, 2}, {9, 2}, {9, 6}, {3, 6}};
    const std::vector<TPoint> innerBack{{3, 2}, {3, 6}, {9, 6}, {9, 2}};
    auto joined = [](std::vector<TPoint> a, const std::vector<TPoint>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string full = "XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/"
                             "XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX/XXXXXXXXXXXX";
    const std::string holed = "XXXXXXXXXXXX/XXXXXXXXXXXX/XXX......XXX/XXX......XXX/"
                              "XXX......XXX/XXX......XXX/XXXXXXXXXXXX/XXXXXXXXXXXX";
    const struct {
        const char* Name;
        std::vector<TPoint> Points;
        std::vector<Integer> Counts;
        int Mode;
        bool Outlined;
        std::string Expected;   // the brush's pixels, or the pen's when outlined
    } cases[] = {
        {"nested, alternate", joined(outer, inner), {4, 4}, ALTERNATE, false, holed},
        {"nested, winding", joined(outer, inner), {4, 4}, WINDING, false, full},
        {"nested, the inner one going back, winding", joined(outer, innerBack), {4, 4}, WINDING, false, holed},
        {"apart, outlined", {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {7, 3}, {10, 3}, {10, 6}, {7, 6}}, {4, 4}, ALTERNATE, true,
         "............/.XXXX......./.X..X......./.X..X..XXXX./.XXXX..X..X./.......X..X./.......XXXX./............"},
    };
    for (const auto& c : cases) {
        WhiteBitmap(Bmp, 12, 8);
        C().SetPolyFillMode(c.Mode);
        C().Pen().SetStyle(c.Outlined ? TPenStyle::psSolid : TPenStyle::psClear);
        C().Brush().SetColor(clBlue);
        C().Brush().SetStyle(c.Outlined ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
        C().PolyPolygon(c.Points, c.Counts);
        EXPECT_EQ(Picture(Bmp, c.Outlined ? clBlack : clBlue), c.Expected) << c.Name;
    }
}

// A pentagram's centre is inside it by the winding rule, outside by the alternate one, drawn as
// a polygon or as polygons together; its points are inside by both.
TEST(CanvasRaster, APentagramsCentreIsInsideByTheWindingRuleOnly)
{
    const std::vector<TPoint> star{{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};
    for (const int mode : {ALTERNATE, WINDING})
        for (const bool together : {false, true}) {
            TBitmap bmp;
            WhiteBitmap(bmp, 21, 21);
            TCanvas& c = bmp.Canvas();
            c.SetPolyFillMode(mode);
            c.Pen().SetStyle(TPenStyle::psClear);
            c.Brush().SetColor(clBlue);
            if (together) c.PolyPolygon(star, {5});
            else c.Polygon(star);
            const std::string how = std::string(mode == WINDING ? "winding" : "alternate") + (together ? ", together" : "");
            EXPECT_EQ(c.Pixel(10, 10), mode == WINDING ? clBlue : clWhite) << how;
            for (const TPoint p : {TPoint{10, 3}, TPoint{3, 8}, TPoint{17, 8}, TPoint{6, 16}, TPoint{14, 16}})
                EXPECT_EQ(c.Pixel(p.X, p.Y), clBlue) << how << " at " << p.X << "," << p.Y;
            for (const TPoint p : {TPoint{1, 1}, TPoint{10, 19}, TPoint{19, 1}})
                EXPECT_EQ(c.Pixel(p.X, p.Y), clWhite) << how << " at " << p.X << "," << p.Y;
        }
}

TEST_F(CanvasPixels, EmptyShapesDrawNothing)
{
    C().Brush().SetColor(clRed);
    C().Pen().SetMode(TPenMode::pmXor);
    C().Rectangle(3, 3, 3, 7);
    C().Rectangle(2, 5, 9, 5);
    C().Ellipse(4, 4, 4, 4);
    C().RoundRect(1, 1, 1, 6, 2, 2);
    C().FillRect(Rect(6, 2, 2, 6));
    C().FrameRect(Rect(5, 5, 5, 5));
    C().DrawFocusRect(Rect(2, 2, 2, 2));
    EXPECT_EQ(Picture(Bmp, clWhite).find('.'), std::string::npos);
}

TEST_F(CanvasPixels, ClipRegionLimitsDrawing)
{
    HRGN a = CreateRectRgn(1, 1, 4, 3);
    HRGN b = CreateRectRgn(6, 4, 8, 6);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(C().Handle(), a);
    C().Brush().SetColor(clBlack);
    C().FillRect(Rect(0, 0, 12, 8));
    C().MoveTo(0, 7);
    C().LineTo(12, 7);
    EXPECT_EQ(Picture(Bmp, clBlack), "............/"
                                     ".XXX......../"
                                     ".XXX......../"
                                     "............/"
                                     "......XX..../"
                                     "......XX..../"
                                     "............/"
                                     "............");
    DeleteObject(a);
    DeleteObject(b);
}

// The clip holds only what the 12 x 8 device can reach, whatever regions are taken into it: a
// region reaching past the device, a grid of pieces beyond it added or exclusive-ored in.
TEST_F(CanvasPixels, ClipRegionKeepsToTheDevice)
{
    std::vector<TRect> grid;
    for (Integer i = 0; i < 50; ++i)
        for (Integer j = 0; j < 50; ++j) grid.push_back(Rect(20 + 2 * i, -100 - 2 * j, 21 + 2 * i, -99 - 2 * j));
    const TRegion beyond = TRegion::Union(grid), reaching(Rect(-5, -5, 6, 20));
    C().SelectClipRgn(&reaching);
    EXPECT_TRUE(*C().ClipRegion() == TRegion(Rect(0, 0, 6, 8)));
    for (const int mode : {RGN_OR, RGN_XOR}) {
        C().ExtSelectClipRgn(&beyond, mode);
        EXPECT_TRUE(*C().ClipRegion() == TRegion(Rect(0, 0, 6, 8))) << mode;
    }
    // a mode that does not exist is refused, the clip kept
    for (const int mode : {0, 6}) {
        EXPECT_EQ(C().ExtSelectClipRgn(&reaching, mode), ERROR) << mode;
        EXPECT_EQ(C().ExtSelectClipRgn(nullptr, mode), ERROR) << mode;
        EXPECT_TRUE(*C().ClipRegion() == TRegion(Rect(0, 0, 6, 8))) << mode;
    }
    C().SelectClipRgn(&beyond);
    EXPECT_TRUE(C().ClipRegion()->IsEmpty());
}

// Saved states give back the clips they were saved with, whatever changed it after them: clips
// selected, none selected, regions of rectangles within the 12 x 8 device and reaching past it
// taken in by every mode, rectangles taken in and out, states saved and restored one, several or
// all at a time, against the pixels each state's clip holds.
TEST_F(CanvasPixels, SavedStatesGiveBackTheirClips)
{
    using TPixels = std::optional<std::vector<bool>>;   // none: no clip
    auto pixelsOf = [](const TRect& r) {
        std::vector<bool> in(96);
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 12; ++x) in[size_t(y * 12 + x)] = r.Contains({x, y});
        return in;
    };
    std::mt19937 random(101);
    auto between = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(random); };
    TPixels clip;
    std::vector<TPixels> saved;
    for (int step = 0; step < 3000; ++step) {
        const TRect r = Rect(between(-3, 12), between(-3, 8), between(-1, 15), between(-1, 11));
        const std::vector<bool> area = pixelsOf(r);
        std::vector<bool> now = clip.value_or(std::vector<bool>(96, true));
        const int action = between(0, 9);
        if (action <= 4) {
            const int mode = between(RGN_AND, RGN_DIFF);
            const TRegion region(r);
            C().ExtSelectClipRgn(&region, mode);
            for (size_t i = 0; i < 96; ++i)
                now[i] = mode == RGN_AND  ? now[i] && area[i]
                         : mode == RGN_OR  ? now[i] || area[i]
                         : mode == RGN_XOR ? now[i] != area[i]
                                           : now[i] && !area[i];
            clip = now;
        } else if (action == 5) {
            if (between(0, 3) == 0) {
                C().SelectClipRgn(nullptr);
                clip.reset();
            } else {
                const TRegion region(r);
                C().SelectClipRgn(&region);
                clip = area;
            }
        } else if (action <= 7 || saved.empty()) {
            C().SaveDC();
            saved.push_back(clip);
        } else {
            const int back = between(0, 4) == 0 ? int(saved.size()) : between(1, std::min<int>(3, int(saved.size())));
            ASSERT_TRUE(C().RestoreDC(-back));
            clip = saved[saved.size() - size_t(back)];
            saved.resize(saved.size() - size_t(back));
        }
        ASSERT_EQ(C().ClipRegion().has_value(), clip.has_value()) << step;
        if (!clip) continue;
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 12; ++x)
                ASSERT_EQ(C().ClipRegion()->Contains(x, y), (*clip)[size_t(y * 12 + x)]) << step << " at " << x << ", " << y;
    }
}

// Saved states give back their clips after thousands of changes each: a clip of a grid of holes
// in a 100 x 80 device cut a pixel less each side again and again, pixels taken out and put back
// by the thousand, states saved with no clip between them, against the pixels each state's clip
// held.
TEST(CanvasClip, SavedStatesGiveBackTheirClipsAfterThousandsOfChanges)
{
    TBitmap bitmap(100, 80);
    TCanvas& c = bitmap.Canvas();
    auto pixels = [&] {
        std::vector<bool> in{c.ClipRegion().has_value()};
        for (Integer y = 0; y < 80; ++y)
            for (Integer x = 0; x < 100; ++x) in.push_back(c.ClipRegion() && c.ClipRegion()->Contains(x, y));
        return in;
    };
    std::vector<TRect> strips;
    for (Integer x = 0; x < 100; x += 2) strips.push_back(Rect(x, 0, x + 1, 80));
    for (Integer y = 0; y < 80; y += 2) strips.push_back(Rect(0, y, 100, y + 1));
    const TRegion grid = TRegion::Union(strips);
    c.SelectClipRgn(&grid);
    std::mt19937 random(107);
    auto number = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(random); };
    std::vector<std::vector<bool>> saved;
    for (int level = 0; level < 4; ++level) {
        if (level == 2) {
            c.SaveDC();   // a state with no clip between states with one
            saved.push_back(pixels());
            c.SelectClipRgn(&grid);
        }
        c.SaveDC();
        saved.push_back(pixels());
        for (int step = 0; step < 3000; ++step) {
            const Integer x = number(0, 99), y = number(0, 79), i = step % 40;
            if (step % 3 == 0) c.IntersectClipRect(i, i, 100 - i, 80 - i);
            else if (step % 3 == 1) c.ExcludeClipRect(x, y, x + 1, y + 1);
            else {
                const TRegion pixel(Rect(x, y, x + 1, y + 1));
                c.ExtSelectClipRgn(&pixel, step % 2 ? RGN_OR : RGN_XOR);
            }
            if (step % 40 == 39) c.SelectClipRgn(&grid);
        }
    }
    while (!saved.empty()) {
        ASSERT_TRUE(c.RestoreDC(-1));
        ASSERT_EQ(pixels(), saved.back()) << saved.size();
        saved.pop_back();
    }
}

// A window being painted reaches only its update region: a clip region selected inside it, or
// no clip region at all, never draws outside, and SaveDC / RestoreDC leave it alone.
TEST_F(CanvasPixels, VisibleRegionHoldsWhateverTheClipRegion)
{
    TRegion visible(Rect(2, 1, 10, 6));
    C().SetVisibleRegion(&visible);
    C().Brush().SetColor(clBlack);
    HRGN r = CreateRectRgn(0, 0, 5, 3);
    SelectClipRgn(C().Handle(), r);
    C().FillRect(Rect(0, 0, 12, 8));
    const int saved = C().SaveDC();
    SelectClipRgn(C().Handle(), nullptr);
    C().RestoreDC(saved);
    C().Brush().SetColor(clRed);
    C().FillRect(Rect(0, 4, 12, 8));
    SelectClipRgn(C().Handle(), nullptr);
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().Rectangle(1, 2, 11, 8);   // only its top edge lies in the visible region
    EXPECT_EQ(Picture(Bmp, clBlack), "............/"
                                     "..XXX......./"
                                     "..XXXXXXXX../"
                                     "............/"
                                     "............/"
                                     "............/"
                                     "............/"
                                     "............");
    EXPECT_EQ(Picture(Bmp, clRed).find('X'), std::string::npos);
    EXPECT_EQ(C().ClipRect(), Rect(2, 1, 10, 6));
    DeleteObject(r);
}

// Every raster operation drawn twice in XOR mode gives back the picture it started from.
TEST(CanvasXor, XorDrawnTwiceRestoresEveryPixel)
{
    TBitmap bmp(40, 30);
    TPixelBuffer px;
    bmp.GetPixels(px);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) px.Row(y)[x] = Cardinal(x * 6151 + y * 977) & 0xFFFFFF;
    std::vector<Cardinal> before(px.Bits, px.Bits + 40 * 30);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetMode(TPenMode::pmXor);
    c.Pen().SetColor(0x3366CC);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    for (int pass = 0; pass < 2; ++pass) {
        c.MoveTo(1, 2);
        c.LineTo(37, 25);
        c.Polyline({{5, 5}, {30, 8}, {12, 27}, {3, 6}});
        c.Rectangle(4, 4, 33, 22);
        c.Ellipse(8, 3, 29, 26);
    }
    bmp.GetPixels(px);
    EXPECT_EQ(std::vector<Cardinal>(px.Bits, px.Bits + 40 * 30), before);
}

TEST(CanvasRaster, BinaryRasterOperations)
{
    const Cardinal p = 0x00F0CC, d = 0x0FAA33;
    struct Case {
        TPenMode Mode;
        Cardinal Expected;
    };
    for (Case c : {Case{TPenMode::pmBlack, 0}, Case{TPenMode::pmWhite, 0xFFFFFF}, Case{TPenMode::pmNop, d},
                   Case{TPenMode::pmNot, ~d & 0xFFFFFF}, Case{TPenMode::pmCopy, p},
                   Case{TPenMode::pmNotCopy, ~p & 0xFFFFFF}, Case{TPenMode::pmMergePenNot, (p | ~d) & 0xFFFFFF},
                   Case{TPenMode::pmMaskPenNot, p & ~d}, Case{TPenMode::pmMergeNotPen, (~p | d) & 0xFFFFFF},
                   Case{TPenMode::pmMaskNotPen, ~p & d}, Case{TPenMode::pmMerge, p | d},
                   Case{TPenMode::pmNotMerge, ~(p | d) & 0xFFFFFF}, Case{TPenMode::pmMask, p & d},
                   Case{TPenMode::pmNotMask, ~(p & d) & 0xFFFFFF}, Case{TPenMode::pmXor, p ^ d},
                   Case{TPenMode::pmNotXor, ~(p ^ d) & 0xFFFFFF}})
        EXPECT_EQ(raster::Rop2(raster::PenModeToRop2(c.Mode), p, d), c.Expected) << static_cast<int>(c.Mode);
}

// A monochrome pattern brush paints its 1 bits in the background colour and its 0 bits in the
// text colour, aligned to the device origin, in a pattern blit and in a fill: the 50 % hatch
// darkens every other pixel through "destination AND pattern" (0xA000C9).
TEST_F(CanvasPixels, MonochromePatternBrushTakesTextAndBackgroundColours)
{
    TBitmap pattern(8, 8, TPixelFormat::pf1bit);
    for (Integer y = 0; y < 8; ++y) pattern.ScanLine(y)[0] = y % 2 ? 0x55 : 0xAA;
    C().Brush().SetBitmap(&pattern);
    SetBkColor(C().Handle(), clRed);
    SetTextColor(C().Handle(), clWhite);
    PatBlt(C().Handle(), 1, 1, 6, 3, 0x00A000C9);
    EXPECT_EQ(Picture(Bmp, clBlack).find('X'), std::string::npos);   // 0 bits leave white alone
    EXPECT_EQ(Picture(Bmp, clRed), "............/"
                                   ".X.X.X....../"
                                   "..X.X.X...../"
                                   ".X.X.X....../"
                                   "............/"
                                   "............/"
                                   "............/"
                                   "............");
    C().Font().SetColor(clBlue);   // the canvas's text colour
    C().FillRect(Rect(8, 5, 10, 7));
    EXPECT_EQ(Picture(Bmp, clBlue), "............/"
                                    "............/"
                                    "............/"
                                    "............/"
                                    "............/"
                                    "........X.../"
                                    ".........X../"
                                    "............");
    EXPECT_EQ(C().Pixel(9, 5), clRed);
}

TEST(CanvasRaster, TernaryBlitCombinesPatternSourceAndDestination)
{
    TBitmap dst(4, 1), src(4, 1);
    TPixelBuffer d, s;
    dst.GetPixels(d);
    src.GetPixels(s);
    const Cardinal dv[4] = {0x123456, 0xFF00FF, 0x00FF00, 0xA5A5A5}, sv[4] = {0x0F0F0F, 0xFFFFFF, 0x000000, 0x5A5A5A};
    struct Case {
        Cardinal Rop;
        Cardinal (*Expected)(Cardinal p, Cardinal s, Cardinal d);
    };
    const Case cases[] = {
        {SRCCOPY, [](Cardinal, Cardinal s, Cardinal) { return s; }},
        {SRCAND, [](Cardinal, Cardinal s, Cardinal d) { return s & d; }},
        {SRCPAINT, [](Cardinal, Cardinal s, Cardinal d) { return s | d; }},
        {SRCINVERT, [](Cardinal, Cardinal s, Cardinal d) { return s ^ d; }},
        {MERGECOPY, [](Cardinal p, Cardinal s, Cardinal) { return p & s; }},
        {0x00B8074A, [](Cardinal p, Cardinal s, Cardinal d) { return ((p ^ d) & s) ^ p; }},   // PSDPxax: source selects D over P
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            d.Row(0)[i] = dv[i];
            s.Row(0)[i] = sv[i];
        }
        dst.Canvas().Brush().SetColor(0x336699);   // pixel 0x996633
        dst.Canvas().StretchBlt(Rect(0, 0, 4, 1), src, Rect(0, 0, 4, 1), c.Rop);
        dst.GetPixels(d);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.Row(0)[i], c.Expected(0x996633, sv[i], dv[i]) & 0xFFFFFF) << std::hex << c.Rop << " " << i;
    }
}

TEST_F(CanvasPixels, StyledPenGapsTakeTheBackgroundWhenOpaque)
{
    WhiteBitmap(Bmp, 12, 2);
    C().Pen().SetStyle(TPenStyle::psDot);
    C().Brush().SetColor(clRed);   // solid brush: opaque background in its colour
    C().MoveTo(0, 0);
    C().LineTo(12, 0);
    C().Brush().SetStyle(TBrushStyle::bsClear);   // transparent: gaps untouched
    C().MoveTo(0, 1);
    C().LineTo(12, 1);
    EXPECT_EQ(Picture(Bmp, clBlack), "XXX...XXX.../XXX...XXX...");
    EXPECT_EQ(Picture(Bmp, clRed), "...XXX...XXX/............");
}

TEST_F(CanvasPixels, ARectangleOutlinedWithAStyledPenRunsThePatternAroundIt)
{
    // The alternate pen takes every other pixel, starting at the top-left corner and going round.
    WhiteBitmap(Bmp, 10, 6);
    C().Pen().SetStyle(TPenStyle::psAlternate);
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().Rectangle(1, 1, 9, 5);
    EXPECT_EQ(Picture(Bmp, clBlack), "........../"
                                     ".X.X.X.X../"
                                     "........X./"
                                     ".X......../"
                                     "..X.X.X.X./"
                                     "..........");
}

// Mapped two pixels to a unit, a pen of one unit takes a unit's two pixels across, its line
// leaving out its last unit as a line at one pixel a unit leaves out its last pixel; a pen of width
// zero takes one pixel, the first of the units'.
TEST_F(CanvasPixels, PenWidthScalesWithTheMappingExceptWidthZero)
{
    WhiteBitmap(Bmp, 12, 6);
    SetMapMode(C().Handle(), MM_ISOTROPIC);
    SetWindowExtEx(C().Handle(), 1, 1, nullptr);
    SetViewportExtEx(C().Handle(), 2, 2, nullptr);
    C().Pen().SetWidth(0);
    C().MoveTo(0, 0);
    C().LineTo(6, 0);
    C().Pen().SetWidth(1);
    C().MoveTo(0, 1);
    C().LineTo(5, 1);
    EXPECT_EQ(Picture(Bmp, clBlack), "XXXXXXXXXXXX/"
                                     "............/"
                                     "XXXXXXXXXX../"
                                     "XXXXXXXXXX../"
                                     "............/"
                                     "............");
}

TEST_F(CanvasPixels, ArcsAndPiesFollowTheEllipse)
{
    // an arc whose ends coincide is the whole outline
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().Ellipse(1, 1, 6, 6);
    const std::string ellipse = Picture(Bmp, clBlack);
    WhiteBitmap(Bmp, 12, 8);
    C().Arc(1, 1, 6, 6, 6, 3, 6, 3);
    EXPECT_EQ(Picture(Bmp, clBlack), ellipse);
    // a quarter pie counter-clockwise from east to north: the upper right quarter
    WhiteBitmap(Bmp, 12, 8);
    C().Pen().SetStyle(TPenStyle::psClear);
    C().Brush().SetColor(clRed);
    C().Pie(0, 0, 8, 8, 8, 4, 4, 0);
    EXPECT_EQ(C().Pixel(5, 2), clRed);
    EXPECT_EQ(C().Pixel(2, 2), clWhite);
    EXPECT_EQ(C().Pixel(5, 5), clWhite);
}

// Pies, chords and arcs with a black pen and a red brush on 16 x 12 pixels: 'X' for the pen's
// pixels, 'o' for the brush's.  Sweeps go counter-clockwise from the radial through the start.
TEST(CanvasRaster, PiesChordsAndArcsCoverTheirSweep)
{
    auto inks = [](TBitmap& bmp) {
        std::string pen = Picture(bmp, clBlack);
        const std::string brush = Picture(bmp, clRed);
        for (size_t i = 0; i < pen.size(); ++i)
            if (brush[i] == 'X') pen[i] = 'o';
        return pen;
    };
    const struct {
        const char* Name;
        Integer Ratio;   // pixels a unit
        std::function<void(TCanvas&)> Draw;
        const char* Picture;
    } cases[] = {
        {"a quarter pie from east to north", 1, [](TCanvas& c) { c.Pie(1, 1, 15, 11, 15, 6, 8, 1); },
         "................/"
         "........XXX...../"
         "........XooXX.../"
         "........XooooX../"
         ".......XooooooX./"
         ".......XXXXXooX./"
         "............XXX./"
         "................/"
         "................/"
         "................/"
         "................/"
         "................"},
        {"three quarters of a pie from east round to south, in a box of odd sides", 1, [](TCanvas& c) { c.Pie(0, 0, 15, 11, 15, 5, 7, 11); },
         "....XXXXXXX...../"
         "..XXoooooooXX.../"
         ".XoooooooooooX../"
         ".XoooooooooooX../"
         "XoooooooooooooX./"
         "XooooooXXXXXXXX./"
         "XooooooX......../"
         ".XoooooX......../"
         ".XoooooX......../"
         "..XXoooX......../"
         "....XXXX......../"
         ".......X........"},
        {"a pie whose radials pass beyond the box's corners", 1, [](TCanvas& c) { c.Pie(1, 1, 15, 11, 40, -30, -40, -30); },
         "................/"
         ".....XXXXXX...../"
         "...XXoooooo...../"
         "....XXooooXX..../"
         "......XoXX....../"
         ".......X......../"
         "................/"
         "................/"
         "................/"
         "................/"
         "................/"
         "................"},
        {"a pie ending where it starts", 1, [](TCanvas& c) { c.Pie(1, 1, 15, 11, 15, 6, 15, 6); },
         "................/"
         ".....XXXXXX...../"
         "...XXooooooXX.../"
         "..XooooooooooX../"
         ".XooooooooooooX./"
         ".XoooooXXXXXooX./"
         ".XoooooooooXXXXX/"
         ".XooooooooooooX./"
         "..XooooooooooX../"
         "...XXooooooXX.../"
         ".....XXXXXX...../"
         "................"},
        {"a chord", 1, [](TCanvas& c) { c.Chord(1, 1, 15, 11, 2, 9, 14, 2); },
         "................/"
         "................/"
         "................/"
         ".............X../"
         "...........XXoX./"
         ".........XXoooX./"
         ".......XXoooooX./"
         ".....XXoooooooX./"
         "...XXooooooooX../"
         "...XXooooooXX.../"
         ".....XXXXXX...../"
         "................"},
        {"a chord without a pen", 1, [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Chord(1, 1, 15, 11, 14, 2, 2, 9);
         },
         "................/"
         ".....ooooo....../"
         "...ooooooooo..../"
         "..ooooooooooo.../"
         ".ooooooooooo..../"
         ".ooooooooo....../"
         ".ooooooo......../"
         "..oooo........../"
         "...o............/"
         "................/"
         "................/"
         "................"},
        {"a pie without a pen, its centre on a pixel", 1, [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Pie(0, 0, 15, 11, 0, 0, 15, 11);
         },
         "................/"
         "................/"
         ".oo............./"
         "ooooo.........../"
         "oooooo........../"
         "ooooooo........./"
         "ooooooooo......./"
         ".ooooooooo....../"
         "..oooooooooo..../"
         "....oooooo....../"
         "................/"
         "................"},
        {"a pie 3 wide", 1, [](TCanvas& c) {
             c.Pen().SetWidth(3);
             c.Pie(0, 0, 16, 12, 16, 6, 0, 6);
         },
         "..XXXXXXXXXXXX../"
         ".XXXXXXXXXXXXXX./"
         "XXXXXooooooXXXXX/"
         "XXXooooooooooXXX/"
         "XXoXXXXXXXXXXoXX/"
         "XXXXXXXXXXXXXXXX/"
         "XXXXXXXXXXXXXXXX/"
         "XXXXX......XXXXX/"
         "................/"
         "................/"
         "................/"
         "................"},
        {"an arc 3 wide", 1, [](TCanvas& c) {
             c.Pen().SetWidth(3);
             c.Arc(2, 2, 14, 10, 2, 10, 14, 10);
         },
         "................/"
         "................/"
         "................/"
         "................/"
         "................/"
         "................/"
         "................/"
         "................/"
         "....XXXXXXXX..../"
         "...XXXXXXXXXX.../"
         ".....XXXXXX...../"
         "................"},
        {"a pie without a brush", 1, [](TCanvas& c) {
             c.Brush().SetStyle(TBrushStyle::bsClear);
             c.Pie(1, 1, 15, 11, 1, 1, 15, 1);
         },
         "................/"
         "................/"
         "............XX../"
         "..X.X.....XX.X../"
         ".X...XX.XX....X./"
         ".X.....X......X./"
         ".X............X./"
         ".X............X./"
         "..X..........X../"
         "...XX......XX.../"
         ".....XXXXXX...../"
         "................"},
        {"a pie on a screen of two pixels a unit", 2, [](TCanvas& c) { c.Pie(1, 1, 8, 6, 8, 1, 1, 4); },
         "................/"
         "................/"
         "......XXXXXX..../"
         "....XXXXXXXXXX../"
         "...XXXooooooXX../"
         "..XXXoooooXXXX../"
         "..XXoooXXXXX..../"
         "..XXXXXXXX....../"
         "..XXXXX........./"
         "..XX............/"
         "................/"
         "................"},
    };
    for (const auto& c : cases) {
        TBitmap bmp;
        WhiteBitmap(bmp, 16 / c.Ratio, 12 / c.Ratio);
        bmp.SetPixelRatio(c.Ratio);
        bmp.Canvas().Pen().SetColor(clBlack);
        bmp.Canvas().Brush().SetColor(clRed);
        c.Draw(bmp.Canvas());
        EXPECT_EQ(inks(bmp), c.Picture) << c.Name;
    }
}

TEST_F(CanvasPixels, RectangleWithoutPenFillsOnePixelLess)
{
    C().Pen().SetStyle(TPenStyle::psClear);
    C().Brush().SetColor(clBlack);
    C().Rectangle(1, 1, 5, 4);
    EXPECT_EQ(Picture(Bmp, clBlack), "............/"
                                     ".XXX......../"
                                     ".XXX......../"
                                     "............/"
                                     "............/"
                                     "............/"
                                     "............/"
                                     "............");
}

// Far-away coordinates (as a damaged picture file may hold) cost no more than the visible part.
TEST(CanvasRaster, HugeCoordinatesAreClippedNotWalked)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 10, 10);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clRed);
    c.Polygon({{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}});
    c.MoveTo(-2000000000, 5);
    c.LineTo(2000000000, 5);
    c.Brush().SetColor(clYellow);
    c.FillRect(Rect(-2000000000, 8, 2000000000, 2000000000));
    c.Ellipse(-2000000000, 9, 2000000000, 2000000000);
    EXPECT_EQ(c.Pixel(0, 8), clYellow);
    c.Execute({.Kind = TCanvasOp::opLine});   // no points: ignored
    EXPECT_EQ(c.Pixel(5, 5), clBlack);
    EXPECT_EQ(c.Pixel(5, 2), clRed);
}

// The pixels of the area (one byte each, row by row) a pen `width` pixels wide covers along a line,
// its disc stamped pixel by pixel at each of the line's pixels and at its end.
void StampAlong(std::vector<Byte>& covered, const TRect& area, Integer width, TPoint from, TPoint to)
{
    const double r = width / 2.0, centre = width % 2 == 0 ? 0.5 : 0.0;
    auto disc = [&](Integer x, Integer y) {
        for (Integer dy = -(width - 1) / 2; dy <= width / 2; ++dy)
            for (Integer dx = -(width - 1) / 2; dx <= width / 2; ++dx)
                if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= r * r && area.Contains({x + dx, y + dy}))
                    covered[size_t(y + dy - area.Top) * area.Width() + (x + dx - area.Left)] = 1;
    };
    TRect limit = area;
    InflateRect(limit, width, width);
    raster::LinePixels(from.X, from.Y, to.X, to.Y, disc, &limit);
    disc(to.X, to.Y);
}

// A wide pen covers its disc at every pixel of a line, both ends included, one span a row: a
// line far longer than the device and a pen far wider, cost only the rows drawn.  Each row's span
// lies within the columns the line's reach gives the row.
TEST(CanvasRaster, AWidePenCoversItsDiscAtEveryPixelOfTheLine)
{
    const TRect area{-30, -20, 50, 40};
    auto stamped = [&](Integer width, TPoint from, TPoint to) {
        std::vector<Byte> covered(size_t(area.Width()) * area.Height());
        StampAlong(covered, area, width, from, to);
        return covered;
    };
    struct Case {
        Integer Width;
        TPoint From, To;
    } cases[] = {
        {2, {0, 0}, {0, 0}},        {3, {-5, 2}, {20, 2}},     {4, {3, -4}, {3, 30}},      {5, {0, 0}, {17, 9}},
        {6, {17, 9}, {0, 0}},       {7, {40, -10}, {-20, 35}}, {8, {-12, 30}, {44, 1}},    {9, {2, 2}, {9, 30}},
        {10, {30, 30}, {29, 0}},    {13, {-3, 7}, {41, 8}},    {24, {10, 10}, {25, 24}},   {31, {45, 35}, {-25, -15}},
        {60, {-200, 13}, {300, 40}}, {121, {5, -300}, {9, 400}}, {400, {-900, -700}, {1100, 800}},
    };
    for (const Case& c : cases) {
        std::vector<Byte> covered(size_t(area.Width()) * area.Height());
        const raster::TPenDisc disc(c.Width);
        const raster::TWideLineReach reach(disc, c.From, c.To);
        raster::WideLinePixels(disc, c.From, c.To, area.Top, area.Bottom, [&](Integer y, Integer l, Integer r) {
            for (Integer x = std::max(l, area.Left); x < std::min(r, area.Right); ++x)
                covered[size_t(y - area.Top) * area.Width() + (x - area.Left)] = 1;
            const auto [left, right] = reach(y);
            EXPECT_TRUE(left <= l && r <= right) << c.Width << " from " << c.From.X << "," << c.From.Y << " row " << y;
        });
        EXPECT_EQ(covered, stamped(c.Width, c.From, c.To)) << c.Width << " from " << c.From.X << "," << c.From.Y;
    }
}

// What the canvas paints on the covered pixels of a 64 x 48 bitmap, the others left alone: the
// pen's colour by its raster operation.
std::vector<Cardinal> Painted(TBitmap& before, const std::vector<Byte>& covered, TPenMode mode, TColor pen)
{
    std::vector<Cardinal> out = PixelsOf(before);
    for (size_t i = 0; i < out.size(); ++i)
        if (covered[i]) out[i] = raster::Rop2(raster::PenModeToRop2(mode), raster::ToPixel(pen), out[i]);
    return out;
}

// A stroke covers each of its pixels once, however often its segments cross or overlap one
// another: drawn with an exclusive-or pen, each pixel of its segments changes once, and so it does
// under a raster operation that gives the same pixel twice over.  A thin pen's pixels are its
// segments' (each one's end left out, a closed figure's corners once), a wide pen's its disc
// at each of them; within a clip, those the clip holds.
TEST(CanvasRaster, AStrokeChangesEachPixelItCoversOnce)
{
    const TRect area{0, 0, 64, 48};
    std::mt19937 random(85);
    auto scattered = [&](size_t count, Integer low, Integer high) {
        std::uniform_int_distribution<Integer> at(low, high);
        std::vector<TPoint> points;
        for (size_t i = 0; i < count; ++i) points.push_back({at(random), at(random)});
        return points;
    };
    std::vector<TPoint> walk{{30, 20}};
    for (int i = 0; i < 400; ++i) walk.push_back({walk.back().X + Integer(random() % 7) - 3, walk.back().Y + Integer(random() % 7) - 3});
    const std::vector<TPoint> across = scattered(40, -10, 74), star = scattered(25, 0, 63);
    TRegion clip = TRegion::Union({Rect(3, 2, 40, 30), Rect(20, 25, 60, 46)});
    clip.Combine(TRegion::Union({Rect(10, 8, 14, 40), Rect(30, 10, 50, 14), Rect(41, 30, 44, 33)}), RGN_DIFF);
    const struct {
        const char* Name;
        const std::vector<TPoint>& Points;
        bool Closed;
        Integer Width;
        TPenMode Mode;
        const TRegion* Clip;
    } cases[] = {
        {"long thin segments", across, false, 1, TPenMode::pmXor, nullptr},
        {"long thin segments, copied", across, false, 0, TPenMode::pmCopy, nullptr},
        {"a thin walk", walk, false, 1, TPenMode::pmXor, nullptr},
        {"a thin closed star", star, true, 1, TPenMode::pmXor, nullptr},
        {"a thin closed star, merged", star, true, 1, TPenMode::pmMerge, &clip},
        {"long thin segments in a clip", across, false, 1, TPenMode::pmNotXor, &clip},
        {"long segments 5 wide", across, false, 5, TPenMode::pmXor, nullptr},
        {"a walk 12 wide", walk, false, 12, TPenMode::pmXor, nullptr},
        {"a walk 30 wide in a clip", walk, false, 30, TPenMode::pmXor, &clip},
        {"a closed star 4 wide in a clip", star, true, 4, TPenMode::pmXor, &clip},
        {"long segments 31 wide, copied", across, false, 31, TPenMode::pmCopy, &clip},
    };
    for (const auto& c : cases) {
        const std::vector<TPoint>& p = c.Points;
        std::vector<Byte> covered(size_t(area.Width()) * area.Height());
        for (size_t i = 0; i + 1 < p.size() + (c.Closed ? 1 : 0); ++i) {
            const TPoint from = p[i], to = p[(i + 1) % p.size()];
            if (c.Width > 1) StampAlong(covered, area, c.Width, from, to);
            else
                raster::LinePixels(from.X, from.Y, to.X, to.Y, [&](Integer x, Integer y) {
                    if (area.Contains({x, y})) covered[size_t(y) * area.Width() + x] = 1;
                });
        }
        for (size_t i = 0; c.Clip && i < covered.size(); ++i)
            if (!c.Clip->Contains(Integer(i % area.Width()), Integer(i / area.Width()))) covered[i] = 0;
        TBitmap bmp, before;
        Noise(bmp, 64, 48, 7);
        Noise(before, 64, 48, 7);
        TCanvas& canvas = bmp.Canvas();
        canvas.SelectClipRgn(c.Clip);
        canvas.Pen().SetWidth(c.Width);
        canvas.Pen().SetMode(c.Mode);
        canvas.Pen().SetColor(0x2F63C5);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        if (c.Closed) canvas.Polygon(p);
        else canvas.Polyline(p);
        EXPECT_EQ(PixelsOf(bmp), Painted(before, covered, c.Mode, 0x2F63C5)) << c.Name;
    }
}

// A figure drawn in the memory that larger figures drawn before it worked in covers the pixels it
// covers drawn on a thread of its own that drew nothing before: styled pens with their gaps,
// exclusive-or pens over their own course, wide pens, shapes outlined and filled with a hatch, on
// a device of one pixel a unit and of two.
TEST(CanvasRaster, AFigureDrawnAfterLargerOnesCoversWhatItCoversAlone)
{
    std::mt19937 random(113);
    auto scattered = [&](size_t count, Integer low, Integer high) {
        std::uniform_int_distribution<Integer> at(low, high);
        std::vector<TPoint> points;
        for (size_t i = 0; i < count; ++i) points.push_back({at(random), at(random)});
        return points;
    };
    const std::vector<TPoint> across = scattered(30, -10, 74), star = scattered(9, 0, 63), large = scattered(300, -50, 450);
    using TDraw = std::function<void(TCanvas&)>;
    const std::pair<const char*, TDraw> figures[] = {
        {"a dashed polyline, its gaps opaque", [&](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psDash);
             c.SetBkColor(clYellow);
             c.SetBkMode(OPAQUE);
             c.Polyline(across);
         }},
        {"a star, exclusive or", [&](TCanvas& c) {
             c.Pen().SetMode(TPenMode::pmXor);
             c.Brush().SetStyle(TBrushStyle::bsClear);
             c.Polygon(star);
         }},
        {"a polyline 9 wide, exclusive or", [&](TCanvas& c) {
             c.Pen().SetWidth(9);
             c.Pen().SetMode(TPenMode::pmXor);
             c.Polyline(across);
         }},
        {"a pie outlined 3 wide, hatched", [&](TCanvas& c) {
             c.Pen().SetWidth(3);
             c.Brush().SetStyle(TBrushStyle::bsDiagCross);
             c.Pie(4, 3, 60, 45, 60, 10, 10, 40);
         }},
        {"a rounded rectangle, dotted, exclusive or", [&](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psDot);
             c.Pen().SetMode(TPenMode::pmXor);
             c.RoundRect(2, 5, 61, 44, 20, 14);
         }},
        {"a chord, dash-dotted, its gaps opaque", [&](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psDashDot);
             c.SetBkMode(OPAQUE);
             c.Chord(-10, 0, 50, 60, 50, 0, -10, 30);
         }},
    };
    // what each figure draws on a 64 x 48 device of `ratio` pixels a unit, after the figures
    // `before` drew on a 400 x 300 one
    auto drawn = [](Integer ratio, const TDraw& figure, const std::vector<TDraw>& before) {
        for (const TDraw& draw : before) {
            TDenseDevice device(400, 300, ratio);
            TCanvas canvas(&device);
            draw(canvas);
        }
        TDenseDevice device(64, 48, ratio);
        TCanvas canvas(&device);
        canvas.Pen().SetColor(0x2F63C5);
        canvas.Brush().SetColor(clRed);
        figure(canvas);
        return device.Pixels;
    };
    const std::vector<TDraw> larger = {
        [&](TCanvas& c) {
            c.Pen().SetStyle(TPenStyle::psDot);
            c.SetBkMode(OPAQUE);
            c.Polyline(large);
        },
        [&](TCanvas& c) {
            c.Pen().SetWidth(7);
            c.Pie(-20, -20, 420, 320, 400, 0, 0, 300);
        },
        [&](TCanvas& c) {
            c.Pen().SetWidth(25);
            c.Polygon(large);
        },
    };
    for (const Integer ratio : {1, 2})
        for (const auto& [name, figure] : figures) {
            std::vector<Cardinal> alone;
            std::thread([&] { alone = drawn(ratio, figure, {}); }).join();
            EXPECT_EQ(drawn(ratio, figure, larger), alone) << name << " at " << ratio << " pixels a unit";
        }
}

// A hatched brush paints its hatch's lines in its colour, aligned to the device's origin, in the
// device's units (at two pixels a unit each of its pixels two by two); a fill paints the gaps in
// the background colour, a shape only in opaque mode, leaving them alone in transparent mode.
TEST(CanvasRaster, HatchesPaintTheirLinesAndTheirGapsByTheBackgroundMode)
{
    const TBrushStyle styles[] = {TBrushStyle::bsHorizontal, TBrushStyle::bsVertical, TBrushStyle::bsFDiagonal,
                                  TBrushStyle::bsBDiagonal, TBrushStyle::bsCross, TBrushStyle::bsDiagCross};
    enum { Fill, OpaqueShape, TransparentShape };
    for (const Integer ratio : {1, 2})
        for (const TBrushStyle style : styles)
            for (const int kind : {Fill, OpaqueShape, TransparentShape}) {
                TDenseDevice device(37, 23, ratio);
                TCanvas c(&device);
                c.Pen().SetStyle(TPenStyle::psClear);
                c.Brush().SetStyle(style);
                c.Brush().SetColor(clNavy);
                c.SetBkColor(clYellow);
                c.SetBkMode(kind == TransparentShape ? TRANSPARENT : OPAQUE);
                // the units 1..35 across and 2..21 down: a shape without a pen fills a unit less
                if (kind == Fill) c.FillRect(Rect(1, 2, 35, 21));
                else c.Rectangle(1, 2, 36, 22);
                const Byte* hatch = raster::HatchPattern(style);
                for (Integer y = 0; y < 23 * ratio; ++y)
                    for (Integer x = 0; x < 37 * ratio; ++x) {
                        const Integer ux = x / ratio, uy = y / ratio;
                        Cardinal expected = 0xFFFFFF;
                        if (ux >= 1 && ux < 35 && uy >= 2 && uy < 21) {
                            if (hatch[uy & 7] & (0x80 >> (ux & 7))) expected = raster::ToPixel(clNavy);
                            else if (kind != TransparentShape) expected = raster::ToPixel(clYellow);
                        }
                        ASSERT_EQ(device.At(x, y), expected) << int(style) << " kind " << kind << " at " << ratio
                                                             << " pixels a unit, " << x << "," << y;
                    }
            }
}

// A shape's outline drawn with a one-pixel pen is the shape's pixels with a neighbour outside it,
// left, right, above or below; with a wider pen, the pixels of its box grown by the pen that the
// box shrunk by the pen leaves out, row by row.  An arc keeps those its sweep holds.
TEST(CanvasRaster, AShapesOutlineIsThePixelsAtItsEdge)
{
    const TRect area{0, 0, 64, 48};
    using TRows = std::function<std::pair<Integer, Integer>(const TRect&, Integer)>;
    const TRows ellipse = [](const TRect& box, Integer y) { return raster::EllipseRow(box, y); };
    const TRows rounded = [](const TRect& box, Integer y) { return raster::RoundRectRow(box, 20, 14, y); };
    const TRows square = [](const TRect& box, Integer y) {
        return y >= box.Top && y < box.Bottom ? std::pair{box.Left, box.Right} : std::pair{0, 0};
    };
    const struct {
        const char* Name;
        TCanvasOp::TKind Kind;
        TRect Box;
        Integer Width;
        const TRows& Rows;
    } cases[] = {
        {"an ellipse", TCanvasOp::opEllipse, Rect(3, 2, 60, 45), 1, ellipse},
        {"a flat ellipse beyond the bitmap", TCanvasOp::opEllipse, Rect(-30, 10, 90, 30), 1, ellipse},
        {"an ellipse 5 wide", TCanvasOp::opEllipse, Rect(6, 4, 57, 41), 5, ellipse},
        {"a rounded rectangle", TCanvasOp::opRoundRect, Rect(2, 3, 61, 44), 1, rounded},
        {"a rounded rectangle 4 wide", TCanvasOp::opRoundRect, Rect(8, 6, 50, 40), 4, rounded},
        {"a rectangle", TCanvasOp::opRectangle, Rect(5, 5, 50, 30), 1, square},
        {"a rectangle 7 wide", TCanvasOp::opRectangle, Rect(5, 5, 50, 30), 7, square},
        {"a rectangle beyond the bitmap", TCanvasOp::opRectangle, Rect(-30, 10, 90, 60), 1, square},
        {"a rectangle two pixels high", TCanvasOp::opRectangle, Rect(5, 20, 50, 22), 1, square},
        {"a rectangle 6 wide, narrower than its pen", TCanvasOp::opRectangle, Rect(20, 10, 24, 40), 6, square},
        {"an arc", TCanvasOp::opArc, Rect(3, 2, 60, 45), 1, ellipse},
        {"an arc 3 wide", TCanvasOp::opArc, Rect(3, 2, 60, 45), 3, ellipse},
    };
    const TPoint start{60, 2}, end{3, 40};
    for (const auto& c : cases) {
        TRect outer = c.Box;
        if (c.Width > 1) outer = {c.Box.Left - (c.Width - 1) / 2, c.Box.Top - (c.Width - 1) / 2, c.Box.Right + c.Width / 2, c.Box.Bottom + c.Width / 2};
        const TRect inner{outer.Left + c.Width, outer.Top + c.Width, outer.Right - c.Width, outer.Bottom - c.Width};
        auto in = [](const TRows& rows, const TRect& box, Integer x, Integer y) {
            const auto [left, right] = rows(box, y);
            return x >= left && x < right;
        };
        std::vector<Byte> covered(size_t(area.Width()) * area.Height());
        for (Integer y = 0; y < area.Height(); ++y)
            for (Integer x = 0; x < area.Width(); ++x) {
                bool edge = in(c.Rows, outer, x, y);
                if (c.Width == 1)
                    edge = edge && !(in(c.Rows, outer, x - 1, y) && in(c.Rows, outer, x + 1, y) && in(c.Rows, outer, x, y - 1) &&
                                     in(c.Rows, outer, x, y + 1));
                else
                    edge = edge && !in(c.Rows, inner, x, y);
                if (c.Kind == TCanvasOp::opArc) edge = edge && raster::TSweep(outer, start, end).Holds(x + 0.5, y + 0.5);
                covered[size_t(y) * area.Width() + x] = edge;
            }
        TBitmap bmp, before;
        Noise(bmp, 64, 48, 11);
        Noise(before, 64, 48, 11);
        TCanvas& canvas = bmp.Canvas();
        canvas.Pen().SetWidth(c.Width);
        canvas.Pen().SetMode(TPenMode::pmXor);
        canvas.Pen().SetColor(0x7A1C40);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Execute({.Kind = c.Kind, .Points = {start, end}, .Rect = c.Box, .Param1 = 20, .Param2 = 14});
        EXPECT_EQ(PixelsOf(bmp), Painted(before, covered, TPenMode::pmXor, 0x7A1C40)) << c.Name;
    }
}

// An ellipse or a rounded rectangle of any box, pen and brush, at one and two pixels a unit:
// the pen paints its outline (AShapesOutlineIsThePixelsAtItsEdge, a thin pen being a unit wide)
// and the brush the rest of its shape, one unit smaller at the right and bottom without a pen,
// each pixel once, whatever raster operation combines it with the picture's.  Boxes of a few
// pixels and of far more than the picture, on it and across its edges, given either way round.
TEST(CanvasRaster, RoundShapesPaintTheirOutlineAndTheRestOfTheirShapeOnce)
{
    std::mt19937 random(131);
    auto any = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(random); };
    const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psClear, TPenStyle::psInsideFrame};
    const TPenMode modes[] = {TPenMode::pmXor, TPenMode::pmCopy, TPenMode::pmNotMerge};
    for (int round = 0; round < 400; ++round) {
        const bool ellipse = round % 3 != 0;
        const Integer ratio = round % 4 == 3 ? 2 : 1, width = 64 / ratio, height = 48 / ratio;
        const Integer reach = std::array<Integer, 3>{8, 60, 1000000}[round % 3];
        const TRect given = Rect(any(-reach, width), any(-reach, height), any(0, width + reach), any(0, height + reach));
        const Integer penWidth = std::array<Integer, 6>{0, 1, 1, 2, 3, 7}[round % 6];
        const TPenStyle style = styles[any(0, 2)];
        const TPenMode mode = modes[any(0, 2)];
        const bool brush = any(0, 3) != 0;
        const Integer cornerWidth = any(0, 40), cornerHeight = any(0, 40);
        TBitmap bmp, before;
        for (TBitmap* b : {&bmp, &before}) {
            Noise(*b, width, height, Cardinal(round));
            b->SetPixelRatio(ratio);
        }
        TCanvas& canvas = bmp.Canvas();
        canvas.Pen().SetWidth(penWidth);
        canvas.Pen().SetStyle(style);
        canvas.Pen().SetMode(mode);
        canvas.Pen().SetColor(0x7A1C40);
        canvas.Brush().SetColor(0x2F63C5);
        if (!brush) canvas.Brush().SetStyle(TBrushStyle::bsClear);
        if (ellipse) canvas.Ellipse(given.Left, given.Top, given.Right, given.Bottom);
        else canvas.RoundRect(given.Left, given.Top, given.Right, given.Bottom, cornerWidth, cornerHeight);

        // the shape in device pixels, and the rows of a box
        const TRect box{std::min(given.Left, given.Right) * ratio, std::min(given.Top, given.Bottom) * ratio,
                        std::max(given.Left, given.Right) * ratio, std::max(given.Top, given.Bottom) * ratio};
        auto in = [&](const TRect& b, Integer x, Integer y) {
            const auto [left, right] =
                ellipse ? raster::EllipseRow(b, y) : raster::RoundRectRow(b, cornerWidth * ratio, cornerHeight * ratio, y);
            return x >= left && x < right;
        };
        const bool pen = style != TPenStyle::psClear;
        // a pen of u units takes (u - 1) / 2 units before the box's outer ring and u / 2 after it
        const Integer units = std::max(penWidth, Integer(1)), w = units * ratio;
        const TRect outer = w > ratio && style != TPenStyle::psInsideFrame
                                ? TRect{box.Left - (units - 1) / 2 * ratio, box.Top - (units - 1) / 2 * ratio,
                                        box.Right + units / 2 * ratio, box.Bottom + units / 2 * ratio}
                                : box;
        const TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
        const TRect filled = pen ? box : TRect{box.Left, box.Top, box.Right - ratio, box.Bottom - ratio};
        std::vector<Cardinal> expected = PixelsOf(before);
        const int rop = raster::PenModeToRop2(mode);
        for (Integer y = 0; y < 48 && !box.IsEmpty(); ++y)   // an empty box draws nothing
            for (Integer x = 0; x < 64; ++x) {
                bool edge = pen && in(outer, x, y);
                if (w == 1) edge = edge && !(in(outer, x - 1, y) && in(outer, x + 1, y) && in(outer, x, y - 1) && in(outer, x, y + 1));
                else edge = edge && !in(inner, x, y);
                Cardinal& pixel = expected[size_t(y) * 64 + x];
                if (edge) pixel = raster::Rop2(rop, raster::ToPixel(0x7A1C40), pixel);
                else if (brush && in(filled, x, y)) pixel = raster::Rop2(rop, raster::ToPixel(0x2F63C5), pixel);
            }
        ASSERT_EQ(PixelsOf(bmp), expected) << (ellipse ? "ellipse " : "rounded rectangle ") << given.Left << "," << given.Top
                                           << "," << given.Right << "," << given.Bottom << " pen " << penWidth << " style "
                                           << int(style) << " mode " << int(mode) << (brush ? " brush" : "") << " at "
                                           << ratio;
    }
}

// Without a pen a pie fills the pixels of its ellipse (one pixel smaller at the right and bottom)
// whose centres lie on its sweep, and a chord those on the arc's side of the line through the
// centres of its end pixels (the radials' ends) or on it; with a thin pen an arc covers those of
// the ellipse's edge on its sweep.  Boxes of a few pixels and of far more than the picture,
// centres on it and far from it, the start on the centre's row, sweeps of every size: each pixel
// is tested on its own.
TEST(CanvasRaster, PiesChordsAndArcsKeepThePixelsOnTheirSweep)
{
    const TRect area{0, 0, 64, 48};
    std::mt19937 random(107);
    auto any = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(random); };
    auto in = [](const TRect& shape, Integer x, Integer y) {
        const auto [left, right] = raster::EllipseRow(shape, y);
        return x >= left && x < right;
    };
    for (int round = 0; round < 300; ++round) {
        const Integer reach = std::array<Integer, 4>{40, 200, 100000, 900000000}[round % 4];
        // every other box ends on the picture: its edge crosses it
        const Integer left = any(-reach, 63), top = any(-reach, 47);
        const TRect box = Rect(left, top, round % 2 ? any(std::max(left + 1, 1), 64) : any(left + 1, 64 + reach),
                               any(top + 1, 48 + reach));
        const Integer middle = Integer((Int64{box.Top} + box.Bottom) / 2);
        const TPoint start{any(-reach, 64 + reach), round % 3 == 0 ? middle : any(-reach, 48 + reach)};
        const TPoint end = round % 5 == 0 ? start : TPoint{any(-reach, 64 + reach), any(-reach, 48 + reach)};
        const raster::TSweep sweep(box, start, end);
        const TRect fill{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
        // the chord's side of a point: the sign of its cross product with the line through the
        // end pixels' centres, the same as that of the arc's middle, the point of the ellipse
        // half way round the sweep from the centre
        const double cx = (Int64{box.Left} + box.Right) / 2.0, cy = (Int64{box.Top} + box.Bottom) / 2.0;
        auto angle = [&](TPoint p) { return std::atan2(cy - p.Y, p.X - cx); };
        double turn = angle(end) - angle(start);
        if (turn <= 0) turn += 2 * M_PI;
        const double half = angle(start) + turn / 2, rx = box.Width() / 2.0, ry = box.Height() / 2.0;
        const double onEllipse = 1 / std::hypot(std::cos(half) / rx, std::sin(half) / ry);
        const TPoint ps = raster::RadialPoint(box, start), pe = raster::RadialPoint(box, end);
        auto side = [&](double x, double y) {
            return double(ps.X - pe.X) * (y - pe.Y - 0.5) - double(ps.Y - pe.Y) * (x - pe.X - 0.5);
        };
        const double arcSide = side(cx + onEllipse * std::cos(half), cy - onEllipse * std::sin(half));
        std::vector<Byte> pie(size_t(area.Width()) * area.Height()), chord(pie.size()), arc(pie.size());
        for (Integer y = 0; y < area.Height(); ++y)
            for (Integer x = 0; x < area.Width(); ++x) {
                const size_t at = size_t(y) * area.Width() + x;
                const bool onSweep = sweep.Holds(x + 0.5, y + 0.5);
                const double s = side(x + 0.5, y + 0.5);
                pie[at] = onSweep && in(fill, x, y);
                chord[at] = in(fill, x, y) && (s == 0 || (s < 0) == (arcSide < 0));
                arc[at] = onSweep && in(box, x, y) &&
                          !(in(box, x - 1, y) && in(box, x + 1, y) && in(box, x, y - 1) && in(box, x, y + 1));
            }
        // a chord's side is worked out where it is exact, and where the arc's middle lies a pixel
        // or more from the line (rounding the radials' ends moves the line)
        const bool chordTested = reach <= 200 && std::abs(arcSide) >= std::hypot(ps.X - pe.X, ps.Y - pe.Y);
        const struct {
            TCanvasOp::TKind Kind;
            const std::vector<Byte>& Covered;
        } shapes[] = {{TCanvasOp::opPie, pie}, {TCanvasOp::opChord, chord}, {TCanvasOp::opArc, arc}};
        for (const auto& shape : shapes) {
            if (shape.Kind == TCanvasOp::opChord && !chordTested) continue;
            TBitmap bmp, before;
            Noise(bmp, 64, 48, 5);
            Noise(before, 64, 48, 5);
            // the pie and the chord in the brush's colour, the arc by an exclusive-or pen
            const TPenMode mode = shape.Kind == TCanvasOp::opArc ? TPenMode::pmXor : TPenMode::pmCopy;
            TCanvas& canvas = bmp.Canvas();
            canvas.Pen().SetMode(mode);
            canvas.Pen().SetColor(0x7A1C40);
            canvas.Brush().SetColor(0x7A1C40);
            if (shape.Kind != TCanvasOp::opArc) canvas.Pen().SetStyle(TPenStyle::psClear);
            canvas.Execute({.Kind = shape.Kind, .Points = {start, end}, .Rect = box});
            EXPECT_EQ(PixelsOf(bmp), Painted(before, shape.Covered, mode, 0x7A1C40))
                << shape.Kind << ": " << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom << " from "
                << start.X << "," << start.Y << " to " << end.X << "," << end.Y;
        }
    }
}

// What a drawing paints within a clip region and the visible region is what it paints without
// them, pixel for pixel, where both hold the pixel, and nothing elsewhere: lines, shapes, fills,
// hatches, patterns, texts and blits, on devices of one and of two pixels a unit.
TEST(CanvasRaster, AClippedDrawingPaintsTheUnclippedPixelsTheClipHolds)
{
    TBitmap pattern, tile;
    Noise(pattern, 8, 8, 3);
    Noise(tile, 5, 4, 5);
    const std::function<void(TCanvas&)> drawings[] = {
        [](TCanvas& c) {
            c.Pen().SetWidth(3);
            c.Brush().SetColor(clTeal);
            c.Polygon({{2, 3}, {60, 9}, {5, 45}, {40, 1}, {62, 40}});
        },
        [](TCanvas& c) {
            c.SetPolyFillMode(WINDING);
            c.Pen().SetMode(TPenMode::pmXor);
            c.Brush().SetStyle(TBrushStyle::bsDiagCross);
            c.Polygon({{30, 0}, {48, 44}, {2, 16}, {58, 16}, {12, 44}});
        },
        [](TCanvas& c) {
            c.Pen().SetWidth(6);
            c.Brush().SetStyle(TBrushStyle::bsHorizontal);
            c.SetBkMode(TRANSPARENT);
            c.Ellipse(4, 3, 61, 46);
        },
        [&](TCanvas& c) {
            c.Brush().SetBitmap(&pattern);
            c.Pen().SetStyle(TPenStyle::psDash);
            c.RoundRect(1, 2, 63, 47, 24, 16);
        },
        [](TCanvas& c) {
            c.Pen().SetMode(TPenMode::pmMaskPenNot);
            c.Brush().SetColor(clYellow);
            c.Pie(2, 2, 62, 46, 60, 5, 3, 30);
            c.Chord(10, 8, 55, 40, 2, 30, 60, 10);
        },
        [](TCanvas& c) {
            c.Pen().SetWidth(9);
            c.Pen().SetMode(TPenMode::pmNotXor);
            c.Polyline({{-5, 4}, {70, 30}, {3, 44}, {40, 0}, {40, 47}});
            c.Pen().SetWidth(0);
            c.Pen().SetStyle(TPenStyle::psDot);
            c.SetBkColor(clLime);
            c.Polyline({{0, 47}, {63, 0}, {0, 0}, {63, 47}});
        },
        [](TCanvas& c) {
            c.Brush().SetStyle(TBrushStyle::bsBDiagonal);
            c.FillRect(Rect(-3, 5, 50, 60));
            c.Font().SetHeight(-20);
            c.TextOut(2, 10, "Dam 42");
        },
        [&](TCanvas& c) {
            c.Brush().SetStyle(TBrushStyle::bsCross);
            c.StretchBlt(Rect(60, 1, 2, 46), tile, Rect(0, 0, 5, 4), 0x00B8074A);
            c.PatBlt(Rect(10, 10, 50, 40), DSTINVERT);
        },
    };
    for (const Integer ratio : {1, 2})
        for (size_t i = 0; i < std::size(drawings); ++i) {
            TBitmap before, plain, clipped;
            for (TBitmap* b : {&before, &plain, &clipped}) {
                Noise(*b, 64, 48, 13);
                b->SetPixelRatio(ratio);
            }
            // in device units, each `ratio` x `ratio` pixels
            TRegion clip = TRegion::Union({Rect(3, 2, 40, 30), Rect(20, 25, 60, 46)});
            clip.Combine(TRegion::Union({Rect(10, 8, 14, 40), Rect(30, 10, 50, 14), Rect(41, 30, 44, 33)}), RGN_DIFF);
            const TRegion visible = TRegion::Ellipse(Rect(0, 0, 60, 44));
            clipped.Canvas().SelectClipRgn(&clip);
            clipped.Canvas().SetVisibleRegion(&visible);
            drawings[i](plain.Canvas());
            drawings[i](clipped.Canvas());
            const std::vector<Cardinal> was = PixelsOf(before), unclipped = PixelsOf(plain);
            std::vector<Cardinal> expected(was.size());
            for (size_t k = 0; k < was.size(); ++k) {
                const Integer x = Integer(k % size_t(64 * ratio)) / ratio, y = Integer(k / size_t(64 * ratio)) / ratio;
                expected[k] = clip.Contains(x, y) && visible.Contains(x, y) ? unclipped[k] : was[k];
            }
            EXPECT_EQ(PixelsOf(clipped), expected) << "drawing " << i << ", " << ratio << " pixels a unit";
            EXPECT_NE(unclipped, was) << "drawing " << i;
        }
}

// Isotropic mapping shrinks the larger scale to the smaller whatever integers the extents are
// (a picture file's): the ends of the integer range included, the new extent saturating.
TEST(CanvasMapping, IsotropicExtentsAtTheIntegerEnds)
{
    struct Case {
        TSize Window, Viewport, Expected;
    } cases[] = {
        {{2, -2147483647 - 1}, {1, 2147483647}, {1, 1073741824}},
        {{-2147483647 - 1, 2}, {2147483647, -1}, {1073741824, -1}},
        {{1, -2147483647 - 1}, {1, -2147483647 - 1}, {1, -2147483647 - 1}},
        {{-1, 1}, {-2147483647 - 1, -2147483647}, {-2147483647, -2147483647}},
    };
    for (const Case& c : cases) {
        TBitmap bmp(4, 4);
        TCanvas& canvas = bmp.Canvas();
        canvas.SetMapMode(MM_ISOTROPIC);
        canvas.SetWindowExt(c.Window.cx, c.Window.cy);
        canvas.SetViewportExt(c.Viewport.cx, c.Viewport.cy);
        EXPECT_EQ(canvas.ViewportExt(), c.Expected) << c.Window.cx << " " << c.Window.cy;
    }
}

TEST(CanvasMapping, IsotropicKeepsUnitsSquare)
{
    TBitmap bmp(10, 10);
    TCanvas& c = bmp.Canvas();
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExt(96, 96);
    c.SetViewportExt(600, 300);
    EXPECT_EQ(c.ViewportExt(), (TSize{300, 300}));
    c.SetViewportOrg(50, 20);
    EXPECT_EQ(c.LPtoDP(Point(96, 192)), Point(350, 620));
    EXPECT_EQ(c.DPtoLP(Point(350, 620)), Point(96, 192));
    c.SetMapMode(MM_LOMETRIC);   // tenths of a millimetre, y upwards
    EXPECT_EQ(c.LPtoDP(Point(254, -254)), Point(96 + 50, 96 + 20));
}

// A device that has no memory for any operation.
class TDeviceWithoutMemory : public TPaintDevice {
public:
    void Execute(TCanvas&, const TCanvasOp&) override { throw std::bad_alloc(); }
    TSize DeviceSize() const override { return {100, 100}; }
};

// A canvas that counts the times it is told memory ran out in a call of it.
class TCountingCanvas : public TCanvas {
public:
    using TCanvas::TCanvas;
    int Told = 0;

protected:
    void MemoryRanOut() override { ++Told; }
};

// Where memory runs out in a call of the canvas, the canvas is told once, and std::bad_alloc goes
// on to the caller: a rectangle, a text, and a picture of three rectangles played,
// whose rectangles are calls of the canvas within the call that plays the picture.
TEST(Canvas, MemoryRunningOutInACallIsToldOnceAndGoesOn)
{
    TMetafile picture;
    picture.SetWidth(100);
    picture.SetHeight(100);
    {
        TMetafileCanvas c(picture);
        for (Integer i = 0; i < 3; ++i) c.Rectangle(i * 10, 0, i * 10 + 5, 5);
    }
    TDeviceWithoutMemory device;
    const struct {
        const char* Call;
        std::function<void(TCanvas&)> Make;
    } calls[] = {
        {"a rectangle", [](TCanvas& c) { c.Rectangle(0, 0, 10, 10); }},
        {"a text", [](TCanvas& c) { c.TextOut(0, 0, "Dam"); }},
        {"a picture played", [&](TCanvas& c) { c.StretchDraw(Rect(0, 0, 100, 100), picture); }},
    };
    for (const auto& call : calls) {
        TCountingCanvas canvas(&device);
        EXPECT_THROW(call.Make(canvas), std::bad_alloc) << call.Call;
        EXPECT_EQ(canvas.Told, 1) << call.Call;
    }
}

}  // namespace
