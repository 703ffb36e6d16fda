// A chart shown on a surface of two pixels per pixel (a window on a dense screen): it is drawn at
// the surface's pixels, and its exports stay the pictures of its size it gives on a surface of
// one pixel per pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "chart/VEZ_dizure.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Pixels of the colour in units whose 2 x 2 pixels are not all of it: none in a doubled picture.
Integer SplitUnits(const TBitmap& bmp, TColor color)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    const Cardinal want = raster::ToPixel(color);
    auto is = [&](Integer x, Integer y) { return (px.Row(y)[x] & 0xFFFFFF) == want; };
    Integer split = 0;
    for (Integer y = 0; y + 1 < px.Height; y += 2)
        for (Integer x = 0; x + 1 < px.Width; x += 2) {
            const int n = is(x, y) + is(x + 1, y) + is(x, y + 1) + is(x + 1, y + 1);
            split += n > 0 && n < 4;
        }
    return split;
}

// The same chart on a surface of one and of two pixels per pixel.
class ChartOnADenseSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        dense.Surface().SetPixelRatio(2);
        for (TDIzure* chart : {&single, &dense}) {
            chart->SetName("DIzure1");
            chart->SetBounds(0, 0, 280, 200);
            chart->SetRange(1, 0, 0, 10, 10);
            chart->SetDataColor(clRed);
            chart->MoveTo(1.0, 1.0);
            chart->DrawTo(9.0, 8.0);
            chart->SetDataColor(clBlue);
            chart->Text(2.0, 5.0, 9, "Safety factor");
            chart->SetSuppressPaint(false);
            chart->Repaint();
        }
    }

    TDIzure single{nullptr}, dense{nullptr};
};

}  // namespace

TEST_F(ChartOnADenseSurface, DrawnAtTheSurfacesPixels)
{
    EXPECT_EQ(dense.ChartBmp().PixelRatio(), 2);
    EXPECT_EQ(dense.GrafBmp().PixelRatio(), 2);
    EXPECT_EQ(dense.GrafBmp().Width(), single.GrafBmp().Width());
    TPixelBuffer px;
    ASSERT_TRUE(dense.Surface().GetPixels(px));
    EXPECT_EQ(px.Width, 560);
    EXPECT_EQ(px.Height, 400);
    // the slanted line and the letters step by one pixel of the surface
    EXPECT_GT(SplitUnits(dense.Surface(), clRed), 100);
    EXPECT_GT(SplitUnits(dense.Surface(), clBlue), 20);
    // the data area shown one for one
    TPixelBuffer area;
    ASSERT_TRUE(dense.GrafBmp().GetPixels(area));
    const Integer left = 2 * dense.MarginLeft(), top = 2 * dense.MarginTop();
    Integer same = 0;
    for (Integer y = 0; y < area.Height; ++y)
        for (Integer x = 0; x < area.Width; ++x) same += ((area.Row(y)[x] ^ px.Row(top + y)[left + x]) & 0xFFFFFF) == 0;
    EXPECT_EQ(same, area.Width * area.Height);
}

// Every export of the dense chart is drawn for the control's size: pixel for pixel the export of
// its twin on a surface of one pixel per pixel, not its own picture shrunk.  The chart is then
// still drawn at its surface's pixels.
TEST_F(ChartOnADenseSurface, ExportsArePicturesOfTheControlsSize)
{
    TempFolder folder;
    const std::filesystem::path dir{folder.Path()};
    struct TExport {
        const char* Name;
        std::function<void(TDIzure&, TBitmap&)> Take;
    };
    const TExport exports[] = {
        {"CopyToBitmap", [](TDIzure& c, TBitmap& b) { c.CopyToBitmap(&b, false); }},
        {"CopyToBitmap black and white", [](TDIzure& c, TBitmap& b) { c.CopyToBitmap(&b, true); }},
        {"CopyToBitmapDAOnly", [](TDIzure& c, TBitmap& b) { c.CopyToBitmapDAOnly(&b, false); }},
        {"CopyToClipboard", [](TDIzure& c, TBitmap& b) {
             c.CopyToClipboard(false);
             ASSERT_TRUE(Clipboard().GetPicture(&b));
         }},
        {"CopyToBMP", [&](TDIzure& c, TBitmap& b) {
             const String path((dir / "chart.bmp").string().c_str());
             c.CopyToBMP(path, false);
             b.LoadFromFile(path);
         }},
    };
    for (const TExport& e : exports) {
        TBitmap once, twice;
        e.Take(single, once);
        e.Take(dense, twice);
        EXPECT_EQ(twice.Width(), once.Width()) << e.Name;
        EXPECT_EQ(twice.Height(), once.Height()) << e.Name;
        EXPECT_EQ(twice.PixelRatio(), 1) << e.Name;
        EXPECT_GT(once.Width(), 200) << e.Name;
        EXPECT_TRUE(PixelsOf(twice) == PixelsOf(once)) << e.Name;
    }
    EXPECT_EQ(dense.ChartBmp().PixelRatio(), 2);
    dense.Repaint();
    EXPECT_GT(SplitUnits(dense.Surface(), clRed), 100);
}

// A crosshair moved or set up from code after an export shows the chart as it was before the
// export: at the surface's pixels on a dense surface, in its colours after a black-and-white
// export, without the export's crosshairs.
TEST_F(ChartOnADenseSurface, CrosshairsSetAfterAnExportShowTheChartAsItWas)
{
    TempFolder folder;
    const std::filesystem::path dir{folder.Path()};
    const auto path = [&](const char* name) { return String((dir / name).string().c_str()); };
    struct TExport {
        const char* Name;
        std::function<void(TDIzure&)> Take;
    };
    const TExport exports[] = {
        {"CopyToClipboard", [](TDIzure& c) { c.CopyToClipboard(false); }},
        {"CopyToClipboard black and white", [](TDIzure& c) { c.CopyToClipboard(true, true); }},
        {"CopyToClipboardDAOnly", [](TDIzure& c) { c.CopyToClipboardDAOnly(true, true); }},
        {"CopyToBitmap", [](TDIzure& c) { TBitmap b; c.CopyToBitmap(&b, false, true); }},
        {"CopyToBitmapDAOnly", [](TDIzure& c) { TBitmap b; c.CopyToBitmapDAOnly(&b, true); }},
        {"CopyToBMP black and white", [&](TDIzure& c) { c.CopyToBMP(path("chart.bmp"), true); }},
        {"CopyToWMF", [&](TDIzure& c) { c.CopyToWMF(path("chart.wmf"), false); }},
        {"CopyToClipboardWMF", [](TDIzure& c) { c.CopyToClipboardWMF(true); }},
        {"PrintIt", [&](TDIzure& c) {
             Printer().SetOutputFileName(path("chart.pdf"));
             c.PrintIt(1.0, true);
         }},
    };
    for (TDIzure* chart : {&single, &dense}) {
        chart->CrossHairSetup(1, clGreen, chBoth, TPenStyle::psSolid, 1);
        chart->CrossHairSetPos(1, 4.0, 6.0);
        const std::vector<Cardinal> shown = PixelsOf(chart->Surface());
        for (const TExport& e : exports) {
            SCOPED_TRACE(std::string(e.Name) + (chart == &dense ? " on the dense surface" : ""));
            e.Take(*chart);
            chart->CrossHairSetPos(1, 4.0, 6.0);
            EXPECT_TRUE(PixelsOf(chart->Surface()) == shown);
            e.Take(*chart);
            chart->CrossHairSetup(1, clGreen, chBoth, TPenStyle::psSolid, 1);
            EXPECT_TRUE(PixelsOf(chart->Surface()) == shown);
        }
    }
}
