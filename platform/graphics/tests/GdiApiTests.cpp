#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "TestSupport.h"
#include "platform/graphics/GdiApi.h"

namespace {

// One letter per pixel for the colours named in `letters`, '?' for others.
std::string Colors(TBitmap& bmp, const std::map<TColor, char>& letters)
{
    std::string out;
    for (Integer y = 0; y < bmp.Height(); ++y) {
        if (y) out += '/';
        for (Integer x = 0; x < bmp.Width(); ++x) {
            auto it = letters.find(bmp.Canvas().Pixel(x, y));
            out += it == letters.end() ? '?' : it->second;
        }
    }
    return out;
}

TEST(DrawEdge, RaisedEdgeRingsAndAdjust)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 6, 4);
    TRect r = Rect(0, 0, 6, 4);
    DrawEdge(bmp.Canvas().Handle(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, Rect(2, 2, 4, 2));
    const std::map<TColor, char> letters = {{ColorToRGB(cl3DLight), 'L'}, {ColorToRGB(cl3DDkShadow), 'D'},
                                            {ColorToRGB(clBtnHighlight), 'H'}, {ColorToRGB(clBtnShadow), 'S'}};
    EXPECT_EQ(Colors(bmp, letters), "LLLLLD/"
                                    "LHHHSD/"
                                    "LSSSSD/"
                                    "DDDDDD");
    WhiteBitmap(bmp, 4, 3);
    r = Rect(0, 0, 4, 3);
    DrawEdge(bmp.Canvas().Handle(), &r, BDR_SUNKENOUTER, BF_TOP | BF_LEFT);
    // sides not drawn leave their corners to the sides that are
    EXPECT_EQ(Colors(bmp, letters), "SSSS/"
                                    "SHHH/"
                                    "SHHH");
}

TEST(GradientFill, ColumnsRunFromTheFirstColourToTheSecond)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 4, 2);
    TRIVERTEX v[2];
    v[0] = {0, 0, 0, 0, 0, 0};
    v[1] = {4, 2, 0xFF00, 0xFF00, 0xFF00, 0};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(bmp.Canvas().Handle(), v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    for (Integer y = 0; y < 2; ++y) {
        EXPECT_EQ(bmp.Canvas().Pixel(0, y), 0x000000);
        EXPECT_EQ(bmp.Canvas().Pixel(1, y), 0x3F3F3F);
        EXPECT_EQ(bmp.Canvas().Pixel(2, y), 0x7F7F7F);
        EXPECT_EQ(bmp.Canvas().Pixel(3, y), 0xBFBFBF);
    }
    ASSERT_TRUE(GradientFill(bmp.Canvas().Handle(), v, 2, &g, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(bmp.Canvas().Pixel(3, 0), 0x000000);
    EXPECT_EQ(bmp.Canvas().Pixel(3, 1), 0x7F7F7F);
}

TEST(AlphaBlend, ConstantAlphaMixesSourceAndDestination)
{
    TBitmap dest, src;
    WhiteBitmap(dest, 2, 1);
    WhiteBitmap(src, 1, 1);
    src.Canvas().SetPixel(0, 0, clRed);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = 128;
    ASSERT_TRUE(AlphaBlend(dest.Canvas().Handle(), 0, 0, 1, 1, src.Canvas().Handle(), 0, 0, 1, 1, blend));
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), 0x7F7FFF);
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clWhite);
}

TEST(Blits, BitBltCopiesBetweenContextsAndInversionsUndoThemselves)
{
    TBitmap a, b;
    WhiteBitmap(a, 6, 4);
    WhiteBitmap(b, 6, 4);
    a.Canvas().SetPixel(1, 1, clRed);
    a.Canvas().SetPixel(2, 1, clBlue);
    BitBlt(b.Canvas().Handle(), 3, 2, 2, 1, a.Canvas().Handle(), 1, 1, SRCCOPY);
    EXPECT_EQ(b.Canvas().Pixel(3, 2), clRed);
    EXPECT_EQ(b.Canvas().Pixel(4, 2), clBlue);
    EXPECT_EQ(b.Canvas().Pixel(5, 2), clWhite);

    const std::string before = Picture(b, clWhite);
    const TRect r = Rect(1, 0, 5, 3);
    PatBlt(b.Canvas().Handle(), 0, 0, 6, 2, DSTINVERT);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), clBlack);
    PatBlt(b.Canvas().Handle(), 0, 0, 6, 2, DSTINVERT);
    DrawFocusRect(b.Canvas().Handle(), &r);
    EXPECT_NE(Picture(b, clWhite), before);
    EXPECT_EQ(b.Canvas().Pixel(1, 0), clBlack);   // every other pixel of the edge, starting at the corner
    EXPECT_EQ(b.Canvas().Pixel(2, 0), clWhite);
    DrawFocusRect(b.Canvas().Handle(), &r);
    InvertRect(b.Canvas().Handle(), &r);
    InvertRect(b.Canvas().Handle(), &r);
    EXPECT_EQ(Picture(b, clWhite), before);
}

// The classic transparent blit: a monochrome mask made from the source's background colour,
// then the mask ANDed and the image (transparent colour blackened) ORed onto the destination.
TEST(Blits, MonochromeMaskTechnique)
{
    TBitmap image(3, 1), mask(3, 1, TPixelFormat::pf1bit), dest;
    image.Canvas().SetPixel(0, 0, clFuchsia);
    image.Canvas().SetPixel(1, 0, clNavy);
    image.Canvas().SetPixel(2, 0, clFuchsia);
    SetBkColor(image.Canvas().Handle(), clFuchsia);
    BitBlt(mask.Canvas().Handle(), 0, 0, 3, 1, image.Canvas().Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(Picture(mask, clWhite), "X.X");
    WhiteBitmap(dest, 3, 1);
    dest.Canvas().Brush().SetColor(clLime);
    dest.Canvas().FillRect(Rect(0, 0, 3, 1));
    HDC d = dest.Canvas().Handle();
    SetBkColor(d, clWhite);
    SetTextColor(d, clBlack);
    BitBlt(d, 0, 0, 3, 1, mask.Canvas().Handle(), 0, 0, SRCAND);
    image.Canvas().Brush().SetColor(clBlack);
    image.Canvas().BrushCopy(Rect(0, 0, 3, 1), image, Rect(0, 0, 3, 1), clFuchsia);
    BitBlt(d, 0, 0, 3, 1, image.Canvas().Handle(), 0, 0, SRCPAINT);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), clLime);
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clNavy);
    EXPECT_EQ(dest.Canvas().Pixel(2, 0), clLime);
}

TEST(Paths, StrokedPathDrawsItsFiguresAndFilledPathItsInside)
{
    TBitmap a, b;
    WhiteBitmap(a, 10, 8);
    WhiteBitmap(b, 10, 8);
    a.Canvas().Polygon({{1, 1}, {8, 1}, {8, 6}});
    HDC dc = b.Canvas().Handle();
    b.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    BeginPath(dc);
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 8, 1);
    LineTo(dc, 8, 6);
    CloseFigure(dc);
    EndPath(dc);
    EXPECT_EQ(Picture(b, clWhite).find('.'), std::string::npos);   // nothing drawn yet
    StrokePath(dc);
    EXPECT_EQ(Picture(b, clBlack), Picture(a, clBlack));
}

// Text drawn while a path is open adds the outlines of its letters: the path's inside is exactly
// the pixels that the text sets when drawn, and the path stroked runs along their edges.
TEST(Paths, TextAddsTheOutlinesOfItsLetters)
{
    TBitmap drawn, traced;
    WhiteBitmap(drawn, 60, 24);
    WhiteBitmap(traced, 60, 24);
    for (TBitmap* b : {&drawn, &traced}) {
        b->Canvas().Font().SetHeight(-16);
        b->Canvas().Font().SetStyle({TFontStyle::fsBold});
        SetBkMode(b->Canvas().Handle(), TRANSPARENT);
    }
    TextOut(drawn.Canvas().Handle(), 4, 2, "Bo8", 3);
    auto inText = [&](Integer x, Integer y) {
        return x >= 0 && y >= 0 && x < 60 && y < 24 && drawn.Canvas().Pixel(x, y) == clBlack;
    };
    HDC dc = traced.Canvas().Handle();
    BeginPath(dc);
    TextOut(dc, 4, 2, "Bo8", 3);
    EndPath(dc);
    EXPECT_EQ(Picture(traced, clWhite).find('.'), std::string::npos);   // nothing drawn yet
    const std::optional<TRegion> inside = traced.Canvas().PathToRegion();
    ASSERT_TRUE(inside.has_value());
    int set = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 60; ++x) {
            EXPECT_EQ(inside->Contains(x, y), inText(x, y)) << x << "," << y;
            set += inText(x, y);
        }
    EXPECT_GT(set, 60);

    // each stroked pixel lies on a corner that a set and a clear pixel of the text share
    BeginPath(dc);
    TextOut(dc, 4, 2, "Bo8", 3);
    EndPath(dc);
    StrokePath(dc);
    int stroked = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 60; ++x) {
            if (traced.Canvas().Pixel(x, y) != clBlack) continue;
            ++stroked;
            const bool corner[4] = {inText(x - 1, y - 1), inText(x, y - 1), inText(x - 1, y), inText(x, y)};
            EXPECT_TRUE(std::count(corner, corner + 4, true) % 4 != 0) << x << "," << y;
        }
    EXPECT_GT(stroked, 30);
}

TEST(Regions, CombineModes)
{
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), r = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int Mode;
        int Kind;
        TRect Box;
        bool At11, At33, At55;
    };
    for (Case c : {Case{RGN_AND, SIMPLEREGION, Rect(2, 2, 4, 4), false, true, false},
                   Case{RGN_OR, COMPLEXREGION, Rect(0, 0, 6, 6), true, true, true},
                   Case{RGN_XOR, COMPLEXREGION, Rect(0, 0, 6, 6), true, false, true},
                   Case{RGN_DIFF, COMPLEXREGION, Rect(0, 0, 4, 4), true, false, false}}) {
        EXPECT_EQ(CombineRgn(r, a, b, c.Mode), c.Kind) << c.Mode;
        TRect box;
        GetRgnBox(r, &box);
        EXPECT_EQ(box, c.Box) << c.Mode;
        EXPECT_EQ(PtInRegion(r, 1, 1), c.At11) << c.Mode;
        EXPECT_EQ(PtInRegion(r, 3, 3), c.At33) << c.Mode;
        EXPECT_EQ(PtInRegion(r, 5, 5), c.At55) << c.Mode;
    }
    // a mode that does not exist is refused, the region left as it was
    for (const int mode : {0, 6, -1}) {
        EXPECT_EQ(CombineRgn(r, a, b, mode), ERROR) << mode;
        EXPECT_TRUE(PtInRegion(r, 1, 1) && !PtInRegion(r, 3, 3)) << mode;
    }
    HRGN e = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(e, 5, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    for (HRGN h : {a, b, r, e}) DeleteObject(h);
}

// Regions of scattered rectangles, made at once and combined every way, hold exactly the pixels
// the operation gives pixel by pixel, in the same bands however they were made, and meet the
// rectangles that hold one of their pixels.
TEST(Regions, UnionsAndCombinationsHoldTheirPixels)
{
    std::mt19937 gen(78);
    auto scattered = [&](int count) {
        std::vector<TRect> rects;
        for (int i = 0; i < count; ++i) {
            const Integer x = Integer(gen() % 40) - 4, y = Integer(gen() % 30) - 4;
            rects.push_back(Rect(x, y, x + Integer(gen() % 12) - 1, y + Integer(gen() % 9) - 1));   // some empty
        }
        return rects;
    };
    auto inside = [](const std::vector<TRect>& rects, Integer x, Integer y) {
        return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Contains({x, y}); });
    };
    for (int round = 0; round < 40; ++round) {
        const std::vector<TRect> a = scattered(1 + round % 17), b = scattered(1 + round % 5);
        const TRegion unionA = TRegion::Union(a), unionB = TRegion::Union(b);
        TRegion folded;
        for (const TRect& r : a) folded.Combine(TRegion(r), RGN_OR);
        EXPECT_TRUE(unionA == folded) << round;
        for (const int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            TRegion combined = unionA;
            combined.Combine(unionB, mode);
            for (Integer y = -6; y < 36; ++y)
                for (Integer x = -6; x < 52; ++x) {
                    const bool ia = inside(a, x, y), ib = inside(b, x, y);
                    const bool expected = mode == RGN_AND ? ia && ib : mode == RGN_OR ? ia || ib : mode == RGN_XOR ? ia != ib : ia && !ib;
                    ASSERT_EQ(combined.Contains(x, y), expected) << round << " mode " << mode << " at " << x << "," << y;
                }
            // the same region made pixel row by pixel row
            TRegion rows;
            for (Integer y = -6; y < 36; ++y)
                for (Integer x = -6; x < 52; ++x)
                    if (combined.Contains(x, y)) rows.Combine(TRegion(Rect(x, y, x + 1, y + 1)), RGN_OR);
            EXPECT_TRUE(combined == rows) << round << " mode " << mode;
            // a rectangle meets the region where one of its pixels lies in it
            for (const TRect& r : scattered(8)) {
                bool meets = false;
                for (Integer y = r.Top; y < r.Bottom; ++y)
                    for (Integer x = r.Left; x < r.Right; ++x) meets = meets || combined.Contains(x, y);
                EXPECT_EQ(combined.Intersects(r), meets) << round << " mode " << mode << " " << r.Left << "," << r.Top;
            }
        }
    }
}

// Rectangles of a few widths in rows, so that the edges of a row often take back those of the row
// above (a strip across closing where one of its width opens, as the rows of a grid of strips do),
// among strips down: their union holds exactly their pixels, in the bands they make added one by
// one.
TEST(Regions, UnionsOfRowsTakingBackTheRowAboveHoldTheirPixels)
{
    std::mt19937 gen(113);
    const std::pair<Integer, Integer> across[] = {{0, 30}, {4, 9}, {12, 30}, {4, 9}};
    for (int round = 0; round < 60; ++round) {
        std::vector<TRect> rects;
        for (Integer x = round % 3; x < 30; x += 2 + round % 4) rects.push_back(Rect(x, round % 5, x + 1, 24 - round % 7));
        // each row below the last one's top, over it, just below it or a pixel below
        for (Integer y = 0; y < 24;) {
            const auto [left, right] = across[gen() % 4];
            const Integer height = 1 + Integer(gen() % 3);
            if (gen() % 4) rects.push_back(Rect(left, y, right, y + height));
            y += 1 + Integer(gen() % (height + 1));
        }
        std::shuffle(rects.begin(), rects.end(), gen);
        const TRegion region = TRegion::Union(rects);
        TRegion folded;
        for (const TRect& r : rects) folded.Combine(TRegion(r), RGN_OR);
        EXPECT_TRUE(region == folded) << round;
        for (Integer y = -1; y < 26; ++y)
            for (Integer x = -1; x < 32; ++x)
                ASSERT_EQ(region.Contains(x, y), std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Contains({x, y}); }))
                    << round << " at " << x << "," << y;
    }
}

// Rectangles taken out of a region one after another, and the region cut down to rectangles,
// leave the pixels the operations give pixel by pixel, in the bands the same pixels make however
// they were made.
TEST(Regions, RectanglesTakenOutOrKeptOneAfterAnotherLeaveTheirPixels)
{
    std::mt19937 gen(96);
    bool grid[30][40];
    for (int round = 0; round < 20; ++round) {
        TRegion region = TRegion::Union({Rect(0, 0, 40, 30)});
        for (auto& row : grid) std::fill(std::begin(row), std::end(row), true);
        for (int step = 0; step < 60; ++step) {
            const Integer x = Integer(gen() % 46) - 3, y = Integer(gen() % 36) - 3;
            // strips across the region, pieces, and now and then a rectangle kept
            const TRect r = step % 3 == 0 ? Rect(x, -5, x + 1 + Integer(gen() % 2), 40)
                            : step % 3 == 1 ? Rect(-5, y, 50, y + 1)
                                            : Rect(x, y, x + Integer(gen() % 9), y + Integer(gen() % 7));
            const bool keep = step % 17 == 16;
            region.Combine(TRegion(r), keep ? RGN_AND : RGN_DIFF);
            TRegion rows;
            for (Integer py = 0; py < 30; ++py)
                for (Integer px = 0; px < 40; ++px) {
                    grid[py][px] = grid[py][px] && r.Contains({px, py}) == keep;
                    if (grid[py][px]) rows.Combine(TRegion(Rect(px, py, px + 1, py + 1)), RGN_OR);
                }
            ASSERT_TRUE(region == rows) << round << " step " << step << " " << r.Left << "," << r.Top << "," << r.Right << ","
                                        << r.Bottom;
        }
    }
}

// Regions whose rows take turns (a grid of strips; rows of 2..10, 20..30, 4..10 and 2..10 again,
// over and over) hold exactly their pixels through every change: cut at their left, combined every
// way with grids of other steps, cut down to rectangles, a pixel taken out, a strip added, moved
// and scaled; each time against the pixels the changes give pixel by pixel, in the bands the same
// pixels make however they were made, and a copy made before keeps its pixels.
TEST(Regions, RegionsWhoseRowsTakeTurnsHoldTheirPixelsThroughEveryChange)
{
    // the pixels of -8..104 across and -8..80 down, which a grid of 48 x 36 moved and doubled keeps to
    const TRect area = Rect(-8, -8, 104, 80);
    auto grid = [](Integer step, Integer offset) {
        std::vector<TRect> strips;
        for (Integer at = offset; at < 48; at += step) strips.push_back(Rect(at, 0, at + 1, 36));
        for (Integer at = offset; at < 36; at += step) strips.push_back(Rect(0, at, 48, at + 1));
        return TRegion::Union(strips);
    };
    std::vector<bool> pixels(size_t(area.Width()) * area.Height());
    auto held = [&](const std::vector<bool>& in, Integer x, Integer y) {
        return area.Contains({x, y}) && in[size_t(y - area.Top) * area.Width() + (x - area.Left)];
    };
    // the pixels as `in` has them, given the pixels before
    auto change = [&](const std::function<bool(const std::vector<bool>& before, Integer, Integer)>& in) {
        std::vector<bool> changed(pixels.size());
        for (Integer y = area.Top; y < area.Bottom; ++y)
            for (Integer x = area.Left; x < area.Right; ++x) changed[size_t(y - area.Top) * area.Width() + (x - area.Left)] = in(pixels, x, y);
        pixels = std::move(changed);
    };
    auto combined = [&](const TRegion& other, int mode) {
        change([&](const std::vector<bool>& before, Integer x, Integer y) {
            const bool a = held(before, x, y), b = other.Contains(x, y);
            return mode == RGN_AND ? a && b : mode == RGN_OR ? a || b : mode == RGN_XOR ? a != b : a && !b;
        });
    };
    auto floorHalf = [](Integer v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };
    std::vector<TRect> turns;
    for (Integer y = 0; y < 36; ++y) {
        const Integer left[] = {2, 20, 4, 2}, right[] = {10, 30, 10, 10};
        turns.push_back(Rect(left[y % 4], y, right[y % 4], y + 1));
    }
    for (const TRegion& start : {grid(2, 0), TRegion::Union(turns)}) {
        TRegion region = start;
        change([&](const std::vector<bool>&, Integer x, Integer y) { return region.Contains(x, y); });
        // the region and the pixels combined with another region
        auto by = [&](const TRegion& other, int mode) {
            return [&, other, mode] {
                region.Combine(other, mode);
                combined(other, mode);
            };
        };
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"cut at its left", by(TRegion(Rect(4, -8, 104, 80)), RGN_AND)},
            {"taken by exclusive or with a grid of step 3", by(grid(3, 1), RGN_XOR)},
            {"cut down to a rectangle", by(TRegion(Rect(5, 4, 40, 30)), RGN_AND)},
            {"a pixel taken out", by(TRegion(Rect(10, 10, 11, 11)), RGN_DIFF)},
            {"a strip added", by(TRegion(Rect(20, 0, 21, 36)), RGN_OR)},
            {"a grid of step 4 taken out", by(grid(4, 2), RGN_DIFF)},
            {"cut down a pixel more", by(TRegion(Rect(6, 5, 39, 29)), RGN_AND)},
            {"moved", [&] {
                 region.Offset(3, -2);
                 change([&](const std::vector<bool>& before, Integer x, Integer y) { return held(before, x - 3, y + 2); });
             }},
            {"taken by exclusive or with a grid of step 2", by(grid(2, 1), RGN_XOR)},
            {"kept where a grid of step 3 is", by(grid(3, 0), RGN_AND)},
            {"doubled", [&] {
                 region.Scale(2);
                 change([&](const std::vector<bool>& before, Integer x, Integer y) { return held(before, floorHalf(x), floorHalf(y)); });
             }},
            {"a rectangle taken out across it", by(TRegion(Rect(0, 30, 100, 33)), RGN_DIFF)},
        };
        for (const auto& [name, step] : steps) {
            const TRegion copy = region;
            const std::vector<TRect> rects = copy.Rects();
            step();
            TRegion rows;
            for (Integer y = area.Top; y < area.Bottom; ++y)
                for (Integer x = area.Left; x < area.Right; ++x)
                    if (held(pixels, x, y)) rows.Combine(TRegion(Rect(x, y, x + 1, y + 1)), RGN_OR);
            EXPECT_TRUE(region == rows) << name;
            EXPECT_EQ(region.RectCount(), region.Rects().size()) << name;
            EXPECT_EQ(copy.Rects(), rects) << name;
        }
    }
}

// A region's pixels within a rectangle and outside it, and the region cut down to rectangles in
// place (a grid of holes a pixel less each side each time, scattered rectangles cut by rectangles
// holding them, meeting them, or beside them), are the pixels the rectangle gives pixel by pixel,
// in the bands the same pixels make however they were made; a copy made before keeps its pixels.
TEST(Regions, ARegionCutByARectangleHoldsItsPixelsWithinAndOutside)
{
    const TRect area = Rect(-4, -4, 50, 40);
    auto byPixels = [&](const std::function<bool(Integer, Integer)>& in) {
        TRegion rows;
        for (Integer y = area.Top; y < area.Bottom; ++y)
            for (Integer x = area.Left; x < area.Right; ++x)
                if (in(x, y)) rows.Combine(TRegion(Rect(x, y, x + 1, y + 1)), RGN_OR);
        return rows;
    };
    std::vector<TRect> strips;
    for (Integer x = 0; x < 40; x += 2) strips.push_back(Rect(x, 0, x + 1, 30));
    for (Integer y = 0; y < 30; y += 2) strips.push_back(Rect(0, y, 40, y + 1));
    TRegion grid = TRegion::Union(strips);
    for (Integer i = 1; i < 16; ++i) {
        const TRegion before = grid, copy = grid;
        const TRect r = Rect(i, i, 40 - i, 30 - i);
        grid.Combine(TRegion(r), RGN_AND);
        ASSERT_TRUE(grid == byPixels([&](Integer x, Integer y) { return before.Contains(x, y) && r.Contains({x, y}); })) << i;
        ASSERT_TRUE(copy == before) << i;
    }
    std::mt19937 gen(107);
    auto number = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(gen); };
    for (int round = 0; round < 60; ++round) {
        std::vector<TRect> rects;
        for (int k = number(1, 12); k > 0; --k) {
            const Integer x = number(-2, 38), y = number(-2, 28);
            rects.push_back(Rect(x, y, x + number(1, 9), y + number(1, 6)));
        }
        const TRegion region = TRegion::Union(rects);
        const TRect box = region.BoundingRect();
        const Integer x = number(-3, 40), y = number(-3, 30);
        const TRect cases[] = {Rect(x, y, x + number(0, 20), y + number(0, 14)), box, Rect(box.Left - 1, box.Top, box.Right, box.Bottom + 2),
                               Rect(box.Left + 1, box.Top, box.Right - 1, box.Bottom), Rect(box.Right, box.Top, box.Right + 5, box.Bottom)};
        for (const TRect& r : cases) {
            const TRegion within = byPixels([&](Integer px, Integer py) { return region.Contains(px, py) && r.Contains({px, py}); });
            const TRegion outside = byPixels([&](Integer px, Integer py) { return region.Contains(px, py) && !r.Contains({px, py}); });
            EXPECT_TRUE(region.Within(r) == within) << round << " " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
            EXPECT_TRUE(region.Outside(r) == outside) << round << " " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
            TRegion cut = region;
            cut.Combine(TRegion(r), RGN_AND);
            EXPECT_TRUE(cut == within) << round << " " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
            EXPECT_EQ(cut.RectCount(), cut.Rects().size()) << round;
        }
    }
}

// A copy of a region is a region of its own: moving, scaling or combining either leaves the other
// as it was.
TEST(Regions, CopiesChangeApart)
{
    const TRegion original = TRegion::Union({Rect(0, 0, 4, 4), Rect(6, 2, 9, 8)});
    const std::vector<TRect> rects = original.Rects();
    const std::function<void(TRegion&)> changes[] = {
        [](TRegion& r) { r.Offset(3, -2); },
        [](TRegion& r) { r.Scale(2); },
        [](TRegion& r) { r.Combine(TRegion(Rect(1, 1, 7, 3)), RGN_XOR); },
        [](TRegion& r) { r.Combine(TRegion(Rect(1, 1, 7, 3)), RGN_DIFF); },
        [](TRegion& r) { r.Combine(TRegion(), RGN_AND); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        TRegion copy = original, other = copy;
        changes[i](copy);
        EXPECT_FALSE(copy == original) << i;
        EXPECT_EQ(original.Rects(), rects) << i;
        EXPECT_TRUE(other == original) << i;
        changes[i](other);
        EXPECT_TRUE(other == copy) << i;
    }
}

// A polygon's, an ellipse's or a rounded rectangle's region made within a rectangle holds the
// pixels its whole region holds there (a polygon's by either fill rule); one of a triangle or an
// ellipse 2^24 pixels a side made within a 100 x 50 rectangle holds no more than its 50 rows.
TEST(Regions, AShapesRegionWithinARectangleHoldsItsPixelsThere)
{
    const std::vector<TPoint> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    const std::vector<TPoint> diagonal = {{0, 30}, {40, 0}, {0, 0}};
    const TRect box = Rect(2, 3, 39, 31);
    using TMade = std::function<TRegion(const TRect*)>;
    const std::pair<const char*, TMade> shapes[] = {
        {"star, alternate", [&](const TRect* w) { return TRegion::Polygon(star, false, w); }},
        {"star, winding", [&](const TRect* w) { return TRegion::Polygon(star, true, w); }},
        {"diagonal", [&](const TRect* w) { return TRegion::Polygon(diagonal, false, w); }},
        {"ellipse", [&](const TRect* w) { return TRegion::Ellipse(box, w); }},
        {"rounded rectangle", [&](const TRect* w) { return TRegion::RoundRect(box, 14, 10, w); }},
    };
    for (const auto& [name, made] : shapes)
        for (const TRect within : {Rect(5, 5, 30, 20), Rect(-10, -10, 10, 50), Rect(30, 30, 60, 60), Rect(10, 10, 10, 20),
                                   Rect(0, 0, 40, 38)}) {
            TRegion whole = made(nullptr);
            whole.Combine(TRegion(within), RGN_AND);
            EXPECT_TRUE(made(&within) == whole) << name << " within " << within.Left << "," << within.Top;
        }
    constexpr Integer Far = 1 << 24;
    const TRect window = Rect(Far - 100, 0, Far, 50);
    const TRegion far = TRegion::Polygon({{0, Far}, {Far, Far}, {Far, 0}}, false, &window);
    EXPECT_LE(far.BandCount(), 50u);
    // row y from Far - y to Far: the diagonal's pixels start where it crosses the row's top
    EXPECT_EQ(far.BoundingRect(), Rect(Far - 49, 1, Far, 50));
    EXPECT_FALSE(far.Contains(Far - 1, 0));
    EXPECT_TRUE(far.Contains(Far - 1, 1));
    EXPECT_TRUE(far.Contains(Far - 49, 49));
    EXPECT_FALSE(far.Contains(Far - 50, 49));
    const TRegion round = TRegion::Ellipse(Rect(0, 0, Far, Far), &window);
    EXPECT_LE(round.BandCount(), 50u);
    EXPECT_TRUE(round.IsEmpty());   // the corner lies outside the ellipse
    const TRect middle = Rect(Far / 2 - 50, 0, Far / 2 + 50, 50);
    EXPECT_EQ(TRegion::Ellipse(Rect(0, 0, Far, Far), &middle).BoundingRect(), middle);
}

TEST(Regions, ExcludedRectangleStaysUntouched)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 5, 3);
    ExcludeClipRect(bmp.Canvas().Handle(), 1, 1, 4, 2);
    bmp.Canvas().Brush().SetColor(clBlack);
    bmp.Canvas().FillRect(Rect(0, 0, 5, 3));
    EXPECT_EQ(Picture(bmp, clWhite), "...../.XXX./.....");
    TRect clip;
    EXPECT_EQ(GetClipBox(bmp.Canvas().Handle(), &clip), COMPLEXREGION);
    EXPECT_EQ(clip, Rect(0, 0, 5, 3));
}

TEST(FrameControl, CheckedBoxShowsItsMark)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 13, 13);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(bmp.Canvas().Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bmp.Canvas().Pixel(12, 12), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(bmp.Canvas().Pixel(6, 7), ColorToRGB(clWindowText));
    EXPECT_EQ(bmp.Canvas().Pixel(3, 3), ColorToRGB(clWindow));
}

// The check box and radio button glyphs, pixel by pixel in a 13 x 13 box on lime (.): white (W),
// button shadow (S), dark shadow (D), 3D light (L), button face (F), window text (K), grey text (G).
TEST(FrameControl, CheckAndRadioGlyphsPixelByPixel)
{
    struct Case {
        const char* Name;
        UINT State;
        const char* Picture;
    };
    const Case cases[] = {
        {"check box", DFCS_BUTTONCHECK,
         "SSSSSSSSSSSSW/SDDDDDDDDDDLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/"
         "SDWWWWWWWWWLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/SDWWWWWWWWWLW/SLLLLLLLLLLLW/WWWWWWWWWWWWW"},
        {"checked box", DFCS_BUTTONCHECK | DFCS_CHECKED,
         "SSSSSSSSSSSSW/SDDDDDDDDDDLW/SDWWWWWWWWWLW/SDWWWWWWWKWLW/SDWWWWWWKKWLW/SDWKWWWKKKWLW/SDWKKWKKKWWLW/"
         "SDWKKKKKWWWLW/SDWWKKKWWWWLW/SDWWWKWWWWWLW/SDWWWWWWWWWLW/SLLLLLLLLLLLW/WWWWWWWWWWWWW"},
        {"disabled checked box", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
         "SSSSSSSSSSSSW/SDDDDDDDDDDLW/SDFFFFFFFFFLW/SDFFFFFFFGFLW/SDFFFFFFGGFLW/SDFGFFFGGGFLW/SDFGGFGGGFFLW/"
         "SDFGGGGGFFFLW/SDFFGGGFFFFLW/SDFFFGFFFFFLW/SDFFFFFFFFFLW/SLLLLLLLLLLLW/WWWWWWWWWWWWW"},
        {"radio button", DFCS_BUTTONRADIO,
         "....SSSS...../..SSDDDDSS.../.SDDWWWWDLW../.SDWWWWWWLW../SDWWWWWWWWLW./SDWWWWWWWWLW./SDWWWWWWWWLW./"
         "SDWWWWWWWWLW./.SDWWWWWWLW../.SLLWWWWLLW../..WWLLLLWW.../....WWWW...../............."},
        {"chosen radio button", DFCS_BUTTONRADIO | DFCS_CHECKED,
         "....SSSS...../..SSDDDDSS.../.SDDWWWWDLW../.SDWWWWWWLW../SDWWWKKWWWLW./SDWWKKKKWWLW./SDWWKKKKWWLW./"
         "SDWWWKKWWWLW./.SDWWWWWWLW../.SLLWWWWLLW../..WWLLLLWW.../....WWWW...../............."},
        {"disabled chosen radio button", DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE,
         "....SSSS...../..SSDDDDSS.../.SDDFFFFDLW../.SDFFFFFFLW../SDFFFGGFFFLW./SDFFGGGGFFLW./SDFFGGGGFFLW./"
         "SDFFFGGFFFLW./.SDFFFFFFLW../.SLLFFFFLLW../..WWLLLLWW.../....WWWW...../............."},
    };
    const std::map<TColor, char> letters = {
        {clLime, '.'}, {ColorToRGB(clWindow), 'W'}, {ColorToRGB(clBtnShadow), 'S'}, {ColorToRGB(cl3DDkShadow), 'D'},
        {ColorToRGB(cl3DLight), 'L'}, {ColorToRGB(clBtnFace), 'F'}, {ColorToRGB(clWindowText), 'K'},
        {ColorToRGB(clGrayText), 'G'}};
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.SetSize(13, 13);
        bmp.Canvas().FillRectColor(Rect(0, 0, 13, 13), clLime);
        TRect r = Rect(0, 0, 13, 13);
        DrawFrameControl(bmp.Canvas().Handle(), &r, DFC_BUTTON, c.State);
        EXPECT_EQ(Colors(bmp, letters), c.Picture) << c.Name;
    }
}

TEST(SaveRestore, StateComesBack)
{
    TBitmap bmp(4, 4);
    HDC dc = bmp.Canvas().Handle();
    SetBkMode(dc, TRANSPARENT);
    int saved = SaveDC(dc);
    SetBkMode(dc, OPAQUE);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    IntersectClipRect(dc, 0, 0, 1, 1);
    RestoreDC(dc, saved);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    TPoint org;
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ(org, Point(0, 0));
    EXPECT_FALSE(bmp.Canvas().ClipRegion().has_value());
}

}  // namespace

namespace {
// 'X' where the region holds the pixel, rows separated by '/'.
std::string RegionPicture(HRGN region, Integer width, Integer height)
{
    std::string out;
    for (Integer y = 0; y < height; ++y) {
        if (y) out += '/';
        for (Integer x = 0; x < width; ++x) out += PtInRegion(region, x, y) ? 'X' : '.';
    }
    return out;
}
}  // namespace

TEST(Regions, RoundedRectangleLosesItsCorners)
{
    struct Case { Integer w, h; const char* picture; };
    const Case cases[] = {
        {0, 0, "XXXXXXXX/XXXXXXXX/XXXXXXXX/XXXXXXXX/XXXXXXXX/XXXXXXXX"},
        {4, 4, ".XXXXXX./XXXXXXXX/XXXXXXXX/XXXXXXXX/XXXXXXXX/.XXXXXX."},
        {8, 6, "..XXXX../.XXXXXX./XXXXXXXX/XXXXXXXX/.XXXXXX./..XXXX.."},
    };
    for (const Case& c : cases) {
        HRGN r = CreateRoundRectRgn(0, 0, 8, 6, c.w, c.h);
        EXPECT_EQ(RegionPicture(r, 8, 6), c.picture) << c.w << " x " << c.h;
        DeleteObject(r);
    }
    // corners as large as the box make the ellipse
    HRGN round = CreateRoundRectRgn(0, 0, 8, 6, 8, 6), ellipse = CreateEllipticRgn(0, 0, 8, 6);
    EXPECT_TRUE(EqualRgn(round, ellipse));
    DeleteObject(round);
    DeleteObject(ellipse);
}

TEST(Paths, PathBecomesARegionByTheFillRule)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 12, 12);
    HDC dc = bmp.Canvas().Handle();
    EXPECT_EQ(PathToRegion(dc), nullptr);   // no path
    BeginPath(dc);
    bmp.Canvas().Rectangle(1, 1, 7, 5);
    EXPECT_EQ(PathToRegion(dc), nullptr);   // still open
    EndPath(dc);
    HRGN r = PathToRegion(dc);
    ASSERT_NE(r, nullptr);
    // the figure runs through the rectangle's edge pixels; its inside leaves out the right and bottom ones
    EXPECT_EQ(RegionPicture(r, 8, 6), "......../.XXXXX../.XXXXX../.XXXXX../......../........");
    EXPECT_EQ(PathToRegion(dc), nullptr);   // the path is used up
    DeleteObject(r);

    // a figure crossing itself: its middle is outside by the alternate rule, inside by winding
    const std::vector<TPoint> bow = {{0, 0}, {10, 0}, {10, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 7}, {0, 7}};
    for (int mode : {ALTERNATE, WINDING}) {
        SetPolyFillMode(dc, mode);
        BeginPath(dc);
        bmp.Canvas().Polygon(bow);
        EndPath(dc);
        HRGN b = PathToRegion(dc);
        EXPECT_EQ(PtInRegion(b, 5, 5), mode == WINDING) << mode;
        EXPECT_TRUE(PtInRegion(b, 1, 1)) << mode;
        DeleteObject(b);
    }
    EXPECT_EQ(SetPolyFillMode(dc, ALTERNATE), WINDING);
}

TEST(Paths, EllipseInAPathMakesNearlyTheEllipticRegion)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 40, 30);
    HDC dc = bmp.Canvas().Handle();
    BeginPath(dc);
    bmp.Canvas().Ellipse(2, 3, 38, 27);
    EndPath(dc);
    HRGN path = PathToRegion(dc), ellipse = CreateEllipticRgn(2, 3, 38, 27), diff = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(path, nullptr);
    auto count = [](HRGN r) {
        int n = 0;
        for (Integer y = 0; y < 30; ++y)
            for (Integer x = 0; x < 40; ++x) n += PtInRegion(r, x, y);
        return n;
    };
    // as with a rectangle, the path's inside leaves out the outline's right and bottom pixels:
    // nothing outside the ellipse, at most a pixel along its outline missing
    CombineRgn(diff, path, ellipse, RGN_DIFF);
    EXPECT_LE(count(diff), 2);
    CombineRgn(diff, ellipse, path, RGN_DIFF);
    EXPECT_LT(count(diff), 70);   // the outline has about 100 pixels
    EXPECT_TRUE(PtInRegion(path, 20, 15));
    EXPECT_TRUE(PtInRegion(path, 3, 15));
    EXPECT_TRUE(PtInRegion(path, 20, 4));
    EXPECT_FALSE(PtInRegion(path, 4, 5));   // the corner of the box
    for (HRGN h : {path, ellipse, diff}) DeleteObject(h);
}

TEST(Paths, WidenedPathCoversWhatItsStrokeWouldPaint)
{
    auto trace = [](HDC dc) {
        BeginPath(dc);
        MoveToEx(dc, 3, 3, nullptr);
        LineTo(dc, 14, 3);
        LineTo(dc, 14, 10);
        EndPath(dc);
    };
    TBitmap stroked, filled;
    WhiteBitmap(stroked, 18, 14);
    WhiteBitmap(filled, 18, 14);
    for (TBitmap* b : {&stroked, &filled}) {
        b->Canvas().Pen().SetWidth(3);
        b->Canvas().Brush().SetColor(clBlack);
        trace(b->Canvas().Handle());
    }
    StrokePath(stroked.Canvas().Handle());
    ASSERT_TRUE(WidenPath(filled.Canvas().Handle()));
    FillPath(filled.Canvas().Handle());
    EXPECT_EQ(Picture(filled, clBlack), Picture(stroked, clBlack));
    EXPECT_NE(Picture(filled, clBlack).find('X'), std::string::npos);

    // as a region: the pen's width around the line, nothing beyond
    TBitmap bmp;
    WhiteBitmap(bmp, 18, 14);
    bmp.Canvas().Pen().SetWidth(3);
    trace(bmp.Canvas().Handle());
    WidenPath(bmp.Canvas().Handle());
    HRGN r = PathToRegion(bmp.Canvas().Handle());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(PtInRegion(r, 8, 2));
    EXPECT_TRUE(PtInRegion(r, 8, 4));
    EXPECT_FALSE(PtInRegion(r, 8, 6));
    EXPECT_TRUE(PtInRegion(r, 15, 8));
    EXPECT_FALSE(PtInRegion(r, 8, 0));
    DeleteObject(r);
}

namespace {

// The stock check-box strip: 4 x 3 cells of 13 x 13, each the frame control of its place drawn on
// button face.
TEST(StockBitmaps, CheckBoxStripHoldsTheFrameControls)
{
    std::unique_ptr<TBitmap> strip = LoadBitmap(0, OBM_CHECKBOXES);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Width(), 52);
    EXPECT_EQ(strip->Height(), 39);
    const UINT kinds[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE | DFCS_INACTIVE};
    const UINT states[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            TBitmap cell(13, 13);
            cell.Canvas().FillRectColor(Rect(0, 0, 13, 13), clBtnFace);
            TRect r = Rect(0, 0, 13, 13);
            DrawFrameControl(cell.Canvas().Handle(), &r, DFC_BUTTON, kinds[row] | states[column]);
            for (Integer y = 0; y < 13; ++y)
                for (Integer x = 0; x < 13; ++x)
                    ASSERT_EQ(strip->Canvas().Pixel(column * 13 + x, row * 13 + y), cell.Canvas().Pixel(x, y))
                        << "cell " << column << "," << row << " pixel " << x << "," << y;
        }
    // the check mark and the radio dot are where the eye expects them
    EXPECT_EQ(strip->Canvas().Pixel(6, 7), ColorToRGB(clWindow));
    EXPECT_EQ(strip->Canvas().Pixel(13 + 6, 7), ColorToRGB(clWindowText));
    EXPECT_EQ(strip->Canvas().Pixel(13 + 5, 13 + 5), ColorToRGB(clWindowText));
    EXPECT_EQ(strip->Canvas().Pixel(13 + 6, 26 + 7), ColorToRGB(clGrayText));
    EXPECT_EQ(strip->Canvas().Pixel(12, 13 + 12), ColorToRGB(clBtnFace));   // beside the 12-pixel radio button
}

TEST(StockBitmaps, OnlyTheSystemsKnownBitmaps)
{
    EXPECT_FALSE(LoadBitmap(0, 32760));
    EXPECT_FALSE(LoadBitmap(1, OBM_CHECKBOXES));
}

}  // namespace
