// Drawing on a raster device of two pixels per device unit (a window surface on a dense screen):
// shapes along the axes cover the pixels their one-pixel drawing covers, doubled; slanted lines
// and text use the finer pixels; reads and copies of the device go by device units.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "TestSupport.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Raster.h"
#include "platform/testing/support/MatchedInk.h"

namespace {

using TDrawing = std::function<void(TCanvas&)>;

struct TDoubledCase {
    const char* Name;
    TDrawing Draw;
};

void Prepare(TCanvas& c)
{
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
}

// Pixels of the dense device that differ from its one-pixel twin's pixel, doubled.
Integer Differences(TBitmap& single, const TDenseDevice& dense)
{
    TPixelBuffer px;
    single.GetPixels(px);
    Integer count = 0;
    for (Integer y = 0; y < dense.Height * dense.Ratio; ++y)
        for (Integer x = 0; x < dense.Width * dense.Ratio; ++x)
            if (dense.At(x, y) != (px.Row(y / dense.Ratio)[x / dense.Ratio] & 0xFFFFFF)) ++count;
    return count;
}

}  // namespace

TEST(DenseDevice, ShapesAlongTheAxesCoverTheirSinglePixelsDoubled)
{
    const TDoubledCase cases[] = {
        {"outlined rectangle", [](TCanvas& c) { c.Rectangle(2, 1, 12, 9); }},
        {"filled rectangle", [](TCanvas& c) { c.Brush().SetColor(clRed); c.Rectangle(2, 1, 12, 9); }},
        {"rectangle without pen", [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Brush().SetColor(clRed);
             c.Rectangle(2, 1, 12, 9);
         }},
        {"fill and frame", [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             c.FillRect(Rect(1, 1, 7, 5));
             c.FrameRect(Rect(3, 2, 15, 10));
         }},
        {"lines both ways", [](TCanvas& c) {
             c.MoveTo(1, 1); c.LineTo(14, 1); c.LineTo(14, 9); c.LineTo(0, 9); c.LineTo(0, 2);
         }},
        {"dotted lines", [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psDot);
             c.MoveTo(0, 2); c.LineTo(15, 2);
             c.MoveTo(7, 11); c.LineTo(7, 0);
         }},
        {"dashed rectangle", [](TCanvas& c) { c.Pen().SetStyle(TPenStyle::psDash); c.Rectangle(0, 0, 16, 12); }},
        {"focus rectangle", [](TCanvas& c) { c.DrawFocusRect(Rect(1, 1, 14, 11)); }},
        {"xor pen", [](TCanvas& c) {
             c.Brush().SetColor(clYellow);
             c.FillRect(Rect(0, 0, 8, 12));
             c.Pen().SetMode(TPenMode::pmXor);
             c.Pen().SetColor(clWhite);
             c.Rectangle(3, 3, 13, 9);
         }},
        {"hatched fill", [](TCanvas& c) {
             c.Brush().SetStyle(TBrushStyle::bsDiagCross);
             c.Brush().SetColor(clGreen);
             c.FillRect(Rect(0, 0, 16, 12));
         }},
        {"pixels", [](TCanvas& c) { for (Integer i = 0; i < 12; ++i) c.SetPixel(i, 11 - i, clRed); }},
        {"clipped", [](TCanvas& c) {
             c.IntersectClipRect(3, 2, 9, 7);
             c.Brush().SetColor(clRed);
             c.Rectangle(0, 0, 16, 12);
         }},
        {"bitmap font", [](TCanvas& c) {
             // a font of one size of letters only: its letters are doubled
             c.Font().SetName("MS Sans Serif");
             c.Font().SetSize(8);
             c.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
             c.SetTextAlign(TA_RIGHT);
             c.TextOut(15, 0, "Aw");
         }},
        {"mapped", [](TCanvas& c) {
             c.SetWindowOrg(-2, -1);
             c.Rectangle(0, 0, 6, 6);
         }},
        {"bitmap drawn", [](TCanvas& c) {
             TBitmap glyph;
             WhiteBitmap(glyph, 3, 2);
             glyph.Canvas().SetPixel(0, 0, clBlack);
             glyph.Canvas().SetPixel(2, 1, clRed);
             c.Draw(4, 4, glyph);
             c.StretchDraw(Rect(8, 4, 14, 8), glyph);
         }},
    };
    for (const TDoubledCase& test : cases) {
        TBitmap single;
        WhiteBitmap(single, 16, 12);
        Prepare(single.Canvas());
        test.Draw(single.Canvas());
        TDenseDevice dense(16, 12, 2);
        TCanvas canvas(&dense);
        Prepare(canvas);
        test.Draw(canvas);
        EXPECT_EQ(Differences(single, dense), 0) << test.Name;
    }
}

// Pens 1 to 6 units wide on bitmaps of two and three pixels a unit take the pixels they take at
// one pixel a unit, scaled: pixel for pixel along the axes, and, at the round ends and joins and
// round the ellipse, in the same box and each pixel within a unit of the other's ink.
TEST(DenseDevice, PensOfEveryWidthTakeTheirPixelsAtOnePixelAUnitScaled)
{
    for (const TPenFigure& figure : PenFigures())
        for (Integer width = 1; width <= 6; ++width)
            for (const Integer ratio : {2, 3}) {
                auto draw = [&](TBitmap& bmp, Integer r) {
                    WhiteBitmap(bmp, 40, 32, r);
                    bmp.Canvas().Pen().SetColor(clNavy);
                    bmp.Canvas().Pen().SetWidth(width);
                    figure.Draw(bmp.Canvas());
                };
                TBitmap single, dense;
                draw(single, 1);
                draw(dense, ratio);
                TPixelBuffer one, many;
                single.GetPixels(one);
                dense.GetPixels(many);
                auto scaled = [&](Integer x, Integer y) { return one.Row(y / ratio)[x / ratio] & 0xFFFFFF; };
                auto drawn = [&](Integer x, Integer y) { return many.Row(y)[x] & 0xFFFFFF; };
                const std::string name = std::string(figure.Name) + " " + std::to_string(width) + " units wide at " +
                                         std::to_string(ratio) + " pixels a unit";
                EXPECT_EQ(PaintedBox(40 * ratio, 32 * ratio, drawn), PaintedBox(40 * ratio, 32 * ratio, scaled)) << name;
                if (figure.Straight) {
                    EXPECT_EQ(DifferingAwayFrom(40, 32, ratio, scaled, drawn, figure.Ends, width), 0) << name;
                }
                auto ink = [](const TPixelBuffer& px) {
                    return [&px](Integer x, Integer y) { return (px.Row(y)[x] & 0xFFFFFF) != 0xFFFFFF; };
                };
                EXPECT_EQ(UnmatchedInk(40, 32, ratio, ink(one), ink(many)), 0) << name;
            }
}

// A one-unit diagonal line is two pixels wide on every row, each row one pixel further: a stair
// of the device's pixels, not of blocks of 2 x 2.
TEST(DenseDevice, ASlantedThinLineStepsByOnePixel)
{
    TDenseDevice dense(12, 12, 2);
    TCanvas canvas(&dense);
    Prepare(canvas);
    canvas.MoveTo(1, 1);
    canvas.LineTo(9, 9);
    for (Integer y = 3; y < 18; ++y) {
        std::set<Integer> ink;
        for (Integer x = 0; x < 24; ++x)
            if (dense.At(x, y) == 0) ink.insert(x);
        EXPECT_EQ(ink, (std::set<Integer>{y - 1, y})) << "row " << y;
    }
    // the line starts at its first unit's corner and covers nothing before it
    EXPECT_EQ(dense.At(2, 2), 0u);
    EXPECT_NE(dense.At(1, 1), 0u);
    EXPECT_NE(dense.At(19, 19), 0u);
}

// Text is drawn from a font of the device's pixel size: its edges fall on odd pixels too.
TEST(DenseDevice, TextIsDrawnAtTheDevicesPixels)
{
    TDenseDevice dense(60, 16, 2);
    TCanvas canvas(&dense);
    canvas.Font().SetName("Tahoma");
    canvas.Font().SetSize(8);
    canvas.Font().SetColor(clBlack);
    const TSize extent = canvas.TextExtent("Wave 1/2");
    canvas.TextOut(2, 1, "Wave 1/2");
    Integer oddStarts = 0, right = 0, bottom = 0;
    for (Integer y = 0; y < 32; ++y)
        for (Integer x = 0; x < 120; ++x) {
            if (dense.At(x, y) != 0) continue;
            right = std::max(right, x);
            bottom = std::max(bottom, y);
            if (x % 2 == 1 && dense.At(x - 1, y) != 0) ++oddStarts;
        }
    EXPECT_GT(oddStarts, 5);
    // the text keeps its size in device units
    EXPECT_NEAR(right / 2.0, 2 + extent.cx, 2.0);
    EXPECT_LE(bottom / 2, 1 + extent.cy);
    EXPECT_GT(bottom / 2, extent.cy / 2);
}

// A text takes the room it takes on a device of one pixel per unit, whatever the width of its
// letters at the device's pixels: it ends where its measured width ends, at any size.
TEST(DenseDevice, TextTakesTheRoomItIsMeasuredToTake)
{
    for (const char* name : {"Tahoma", "Arial", "Courier New"})
        for (Integer size : {7, 8, 9, 10, 12}) {
            TDenseDevice dense(200, 30, 2);
            TCanvas canvas(&dense);
            canvas.Font().SetName(name);
            canvas.Font().SetSize(size);
            canvas.Font().SetColor(clBlack);
            const String text = "Flood Operating level 123.45";
            const Integer width = canvas.TextWidth(text);
            canvas.SetTextAlign(TA_RIGHT);
            canvas.TextOut(190, 2, text);
            Integer right = 0, left = 400;
            for (Integer y = 0; y < 60; ++y)
                for (Integer x = 0; x < 400; ++x)
                    if (dense.At(x, y) == 0) {
                        right = std::max(right, x);
                        left = std::min(left, x);
                    }
            EXPECT_LE(right, 2 * 190) << name << " " << size;
            EXPECT_GE(left, 2 * (190 - width) - 1) << name << " " << size;
            EXPECT_GT(right, 2 * 190 - 6) << name << " " << size;
        }
}

// Which columns of a device, in its pixels, hold a black pixel.
std::vector<bool> InkColumns(const TDenseDevice& device)
{
    std::vector<bool> ink(size_t(device.Width * device.Ratio), false);
    for (Integer y = 0; y < device.Height * device.Ratio; ++y)
        for (Integer x = 0; x < device.Width * device.Ratio; ++x)
            if (device.At(x, y) == 0) ink[size_t(x)] = true;
    return ink;
}

// Every way a text reaches the device: on a device of two pixels per unit its letters take the
// columns they take on a device of one pixel per unit, doubled: a text ends where it ends there,
// and a text cut between two letters there is cut between the same two letters.
TEST(DenseDevice, TextTakesTwiceItsRoomAtOnePixelPerUnit)
{
    const String text = "Pseudo-dynamic - stability analysis";
    const std::vector<TDoubledCase> paths = {
        {"TextOut", [&](TCanvas& c) { c.TextOut(3, 2, text); }},
        {"TextOut right", [&](TCanvas& c) {
             c.SetTextAlign(TA_RIGHT);
             c.TextOut(297, 2, text);
         }},
        {"TextOut centred", [&](TCanvas& c) {
             c.SetTextAlign(TA_CENTER);
             c.TextOut(151, 2, text);
         }},
        {"ExtTextOut clipped", [&](TCanvas& c) {
             // cut after "analys", between two letters
             const TRect r{3, 0, 3 + c.TextWidth(Copy(text, 1, text.Length() - 2)), 30};
             c.ExtTextOut(3, 2, ETO_CLIPPED, &r, text);
         }},
        {"ExtTextOut advances", [&](TCanvas& c) {
             std::vector<Integer> dx;
             for (int i = 1; i <= text.Length(); ++i) dx.push_back(c.TextWidth(Copy(text, i, 1)) + 1);
             ExtTextOut(c.Handle(), 3, 2, 0, nullptr, text, -1, dx.data());
         }},
        {"DrawText", [&](TCanvas& c) {
             TRect r{0, 0, 300, 30};
             DrawText(c.Handle(), text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
         }},
        {"TabbedTextOut", [&](TCanvas& c) {
             TabbedTextOut(c.Handle(), 3, 2, "Pseudo-dynamic\tstability analysis", -1, 0, nullptr, 3);
         }},
        {"path", [&](TCanvas& c) {
             c.BeginPath();
             c.TextOut(3, 2, text);
             c.EndPath();
             c.Brush().SetColor(clBlack);
             c.FillPath();
         }},
        {"character spacing", [&](TCanvas& c) {
             c.SetTextCharacterExtra(1);
             c.TextOut(3, 2, "stability analysis");
         }},
    };
    for (const TDoubledCase& path : paths)
        for (const char* name : {"Tahoma", "Arial", "Verdana", "Times New Roman", "Courier New"})
            for (Integer size : {7, 8, 9, 10, 12})
                for (const bool bold : {false, true}) {
                    std::vector<bool> ink[2];
                    for (Integer ratio : {1, 2}) {
                        TDenseDevice device(300, 30, ratio);
                        TCanvas canvas(&device);
                        canvas.Font().SetName(name);
                        canvas.Font().SetSize(size);
                        canvas.Font().SetColor(clBlack);
                        if (bold) canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
                        path.Draw(canvas);
                        ink[ratio - 1] = InkColumns(device);
                    }
                    std::vector<bool> doubled;
                    for (const bool column : ink[0]) doubled.insert(doubled.end(), 2, column);
                    ASSERT_GT(std::count(ink[0].begin(), ink[0].end(), true), 40) << path.Name << " " << name;
                    EXPECT_EQ(ink[1], doubled) << path.Name << " " << name << " " << size << (bold ? " bold" : "");
                }
}

// Texts read right to left, of both directions, or of letters joined or marked, on a device of two
// pixels per unit: the letters of one pixel per unit in the same order, each pixel of either within
// a unit of the other's ink (letters scattered, reversed or laid over one another are not).
TEST(DenseDevice, TextsOfEitherDirectionDrawTheLettersOfOnePixelPerUnit)
{
    const String texts[] = {u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD abc",
                            u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 123",
                            u"Crest 12 m \u05E9\u05DC\u05D5\u05DD 3", u"\u202Eabc\u202C \u2067x\u2069 de",
                            u"e\u0301\u0302 a\u0308 o\u0303"};
    const std::vector<std::pair<const char*, std::function<void(TCanvas&, const String&)>>> paths = {
        {"TextOut", [](TCanvas& c, const String& t) { c.TextOut(4, 4, t); }},
        {"TextOut right", [](TCanvas& c, const String& t) {
             c.SetTextAlign(TA_RIGHT | TA_BASELINE);
             c.TextOut(150, 18, t);
         }},
        {"DrawText centred", [](TCanvas& c, const String& t) {
             TRect r{0, 0, 160, 24};
             DrawText(c.Handle(), t, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
         }},
        {"opaque", [](TCanvas& c, const String& t) {
             c.Brush().SetColor(clYellow);
             c.TextOut(4, 4, t);
         }},
        {"picture", [](TCanvas& c, const String& t) {
             TMetafile picture;
             picture.SetSize(160, 24);
             {
                 TMetafileCanvas recording(picture);
                 recording.Font().Assign(c.Font());
                 recording.TextOut(4, 4, t);
             }
             c.Draw(0, 0, picture);
         }},
    };
    for (const auto& [path, draw] : paths)
        for (const String& text : texts)
            for (const auto& [name, height] : {std::pair{"DejaVu Sans", -14}, {"Arial", -12}, {"Tahoma", -11}}) {
                TDenseDevice single(160, 24, 1), dense(160, 24, 2);
                for (TDenseDevice* device : {&single, &dense}) {
                    TCanvas canvas(device);
                    canvas.Font().SetName(name);
                    canvas.Font().SetHeight(height);
                    canvas.Font().SetColor(clBlack);
                    draw(canvas, text);
                }
                const double unmatched = UnmatchedInk(
                    160, 24, 2, [&](Integer x, Integer y) { return single.At(x, y) == 0; },
                    [&](Integer x, Integer y) { return dense.At(x, y) == 0; });
                EXPECT_LT(unmatched, 0.01) << path << " " << name << " " << text.ToUtf8();
            }
}

// Bold letters drawn bold on a device of one pixel per unit are bold on a dense device too, even
// where the face's letters at the device's size are no bolder than its regular ones.
TEST(DenseDevice, BoldTextIsBold)
{
    for (const char* name : {"Tahoma", "Arial"}) {
        Integer ink[2] = {};
        for (const bool bold : {false, true}) {
            TDenseDevice dense(120, 20, 2);
            TCanvas canvas(&dense);
            canvas.Font().SetName(name);
            canvas.Font().SetSize(8);
            canvas.Font().SetColor(clBlack);
            if (bold) canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
            canvas.TextOut(2, 2, "Load Combinations:");
            for (Cardinal p : dense.Pixels) ink[bold] += (p & 0xFFFFFF) == 0;
        }
        EXPECT_GT(ink[1] * 10, ink[0] * 13) << name;
    }
}

// Reads and copies of a dense device go by device units; an area it reports as drawn is in its
// pixels.
TEST(DenseDevice, PixelsReadAndCopiedByDeviceUnits)
{
    TDenseDevice dense(16, 12, 2);
    TCanvas canvas(&dense);
    Prepare(canvas);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(4, 3, 10, 8));
    TRect covered;
    IntersectRect(covered, dense.Touched, Rect(8, 6, 20, 16));
    EXPECT_EQ(covered, Rect(8, 6, 20, 16));
    EXPECT_EQ(canvas.Pixel(4, 3), clRed);
    EXPECT_EQ(canvas.Pixel(9, 7), clRed);
    EXPECT_EQ(canvas.Pixel(10, 7), clWhite);
    EXPECT_EQ(canvas.Pixel(15, 11), clWhite);
    EXPECT_EQ(canvas.Pixel(16, 0), clNone);

    // to a bitmap of the device's size in device units, and back
    TBitmap copy;
    WhiteBitmap(copy, 16, 12);
    copy.Canvas().CopyRect(Rect(0, 0, 16, 12), canvas, Rect(0, 0, 16, 12));
    TBitmap blitted;
    WhiteBitmap(blitted, 16, 12);
    BitBlt(blitted.Canvas().Handle(), 0, 0, 16, 12, canvas.Handle(), 0, 0, SRCCOPY);
    for (TBitmap* b : {&copy, &blitted})
        EXPECT_EQ(Picture(*b, clRed), "................/................/................/....XXXXXX....../"
                                      "....XXXXXX....../....XXXXXX....../....XXXXXX....../....XXXXXX....../"
                                      "................/................/................/................");
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 16, 12));
    BitBlt(canvas.Handle(), 0, 0, 16, 12, copy.Canvas().Handle(), 0, 0, SRCCOPY);
    EXPECT_EQ(Differences(copy, dense), 0);
    // from one part of the device to another
    BitBlt(canvas.Handle(), 0, 0, 6, 5, canvas.Handle(), 4, 3, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), clRed);
    EXPECT_EQ(dense.At(0, 0), raster::ToPixel(clRed));
    EXPECT_EQ(dense.At(11, 9), raster::ToPixel(clRed));
}

// XOR drawing twice gives back every pixel of the dense device.
TEST(DenseDevice, XorDrawnTwiceRestoresEveryPixel)
{
    TDenseDevice dense(20, 16, 2);
    TCanvas canvas(&dense);
    Prepare(canvas);
    canvas.Font().SetName("Tahoma");
    canvas.TextOut(1, 1, "Dam");
    canvas.MoveTo(0, 15);
    canvas.LineTo(19, 0);
    const std::vector<Cardinal> before = dense.Pixels;
    auto rubberBand = [&] {
        canvas.Pen().SetMode(TPenMode::pmXor);
        canvas.Pen().SetColor(clWhite);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.MoveTo(2, 3);
        canvas.LineTo(17, 12);
        canvas.LineTo(4, 14);
        canvas.Rectangle(3, 2, 15, 11);
        canvas.DrawFocusRect(Rect(1, 1, 18, 13));
        canvas.Pen().SetMode(TPenMode::pmCopy);
    };
    rubberBand();
    EXPECT_NE(dense.Pixels, before);
    rubberBand();
    EXPECT_EQ(dense.Pixels, before);
}
