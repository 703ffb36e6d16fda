/*
 * Checks the ways a chart leaves the screen: clipboard, bitmap, BMP file, metafile and printer.
 * The fixture draws a red line and a blue rectangle on a 280 by 200 chart; the tests export it,
 * read the result back and compare pixels, colour counts or sizes with the chart's own drawing.
 * Files go to a temporary folder. Clipboard, printer and graphics backend are reached through
 * global functions, so a test names the output file before it prints, and the one that swaps the
 * printer backend puts the real one back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChartTestSupport.h"
#include "chart/VEZ_dizure.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Counts the positions at which two pictures differ. The result is -1 when they hold different
// numbers of pixels, so a comparison with 0 fails for a wrong size as well as for a wrong colour.
int DifferentPixels(TBitmap& a, TBitmap& b)
{
    const auto pa = PixelsOf(a), pb = PixelsOf(b);
    if (pa.size() != pb.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < pa.size(); ++i) n += pa[i] != pb[i];
    return n;
}

// Rows from the first to the last that hold a pixel within 8 of the colour in every channel
// (0 when none does).
Integer InkHeight(TBitmap& bmp, TColor color)
{
    const Cardinal want = raster::ToPixel(color);
    // Compares one 8-bit channel. Both values become int before the subtraction, because an
    // unsigned difference would wrap: 0x10 against 0x12 gives -2 here, whose absolute value 2 is
    // within the 8 allowed.
    auto near = [&](Cardinal p, int shift) { return std::abs(int((p >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= 8; };
    TPixelBuffer px;
    bmp.GetPixels(px);
    Integer top = -1, bottom = -1;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x) {
            const Cardinal p = px.Row(y)[x];
            if (!(near(p, 0) && near(p, 8) && near(p, 16))) continue;
            // top is set once and bottom on each hit, so blank rows between them count too: ink in
            // rows 12 and 20 gives 20 - 12 + 1 = 9.
            if (top < 0) top = y;
            bottom = y;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

class ChartExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.SetName("DIzure1");
        chart.SetBounds(0, 0, 280, 200);
        chart.SetRange(1, 0, 0, 10, 10);
        chart.SetDataColor(clRed);
        chart.MoveTo(1.0, 1.0);
        chart.DrawTo(9.0, 8.0);
        chart.SetDataColor(clBlue);
        chart.Rectangle(2.0, 5.0, 4.0, 7.0);
        chart.SetSuppressPaint(false);
    }
    String Path(const char* name) const { return String((dir / name).string().c_str()); }

    TDIzure chart{nullptr};
    // Declared before dir, whose initialiser calls folder.Path(): members are built in the order
    // of declaration.
    TempFolder folder;
    std::filesystem::path dir{folder.Path()};
};

TEST_F(ChartExport, ClipboardBitmapIsTheRenderedChart)
{
    chart.Repaint();
    TBitmap shown;
    shown.Assign(&chart.Surface());
    chart.CopyToClipboard(false);
    TBitmap clip;
    ASSERT_TRUE(Clipboard().GetPicture(&clip));
    EXPECT_EQ(clip.Width(), 280);
    EXPECT_EQ(clip.Height(), 200);
    EXPECT_EQ(DifferentPixels(shown, clip), 0);
}

TEST_F(ChartExport, CopyToBitmapTakesTheControlSizeAndIgnoresNone)
{
    // Nothing is checked after this call: a null target must simply neither crash nor throw.
    chart.CopyToBitmap(nullptr, false);
    TBitmap bmp;
    chart.CopyToBitmap(&bmp, false);
    EXPECT_EQ(bmp.Width(), 280);
    EXPECT_EQ(bmp.Height(), 200);
    TBitmap area;
    chart.CopyToBitmapDAOnly(&area, false);
    EXPECT_EQ(area.Width(), chart.GrafBmp().Width());
    EXPECT_EQ(area.Height(), chart.GrafBmp().Height());
}

TEST_F(ChartExport, BlackAndWhiteCopyLeavesTheColoursAlone)
{
    chart.SetWindColor(clGray);
    chart.Scale1X().SetColorScale(clNavy);
    chart.Scale1X().Font().SetColor(clTeal);
    TBitmap bw;
    chart.CopyToBitmap(&bw, true);
    // Pixel (2, 2) lies in the margin near the corner and shows the window colour, which the
    // black-and-white copy must turn from gray to white.
    EXPECT_EQ(bw.Canvas().Pixel(2, 2), clWhite);
    for (TColor colour : {clRed, clNavy, clTeal}) EXPECT_EQ(CountColor(bw, colour), 0) << colour;
    EXPECT_EQ(chart.WindColor(), clGray);
    EXPECT_EQ(chart.Scale1X().ColorScale(), clNavy);
    EXPECT_EQ(chart.Scale1X().Font().Color(), clTeal);
    // The colour copy is the counter-check: red, navy and teal really are drawn, so the zero
    // counts above come from the conversion, and the settings still take effect afterwards.
    TBitmap colour;
    chart.CopyToBitmap(&colour, false);
    EXPECT_EQ(colour.Canvas().Pixel(2, 2), clGray);
    for (TColor c : {clRed, clNavy, clTeal}) EXPECT_GT(CountColor(colour, c), 0) << c;
}

// The name chosen is kept whole, its dots too; ".bmp" is added where it does not end in it.
TEST_F(ChartExport, BitmapFileKeepsTheNameChosenAndHoldsThePicture)
{
    TBitmap expected;
    chart.CopyToBitmap(&expected, false);
    // The third pair shows that the ending is recognised in capitals too: PLOT.BMP gets no second
    // one.
    const struct {
        const char* Chosen;
        const char* Written;
    } names[] = {{"plot.final.png", "plot.final.png.bmp"}, {"Joint 3 v1.2", "Joint 3 v1.2.bmp"}, {"PLOT.BMP", "PLOT.BMP"}};
    for (const auto& n : names) {
        chart.CopyToBMP(Path(n.Chosen), false);
        ASSERT_TRUE(std::filesystem::exists(dir / n.Written)) << n.Chosen;
        TBitmap loaded;
        loaded.LoadFromFile(Path(n.Written));
        EXPECT_EQ(DifferentPixels(expected, loaded), 0) << n.Chosen;
    }
    // These names would arise if the text from a dot on were replaced: plot.final.png cut at its
    // first dot, Joint 3 v1.2 at its only one.
    EXPECT_FALSE(std::filesystem::exists(dir / "plot.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Joint 3 v1.bmp"));
}

TEST_F(ChartExport, MetafileReplaysToTheSamePicture)
{
    TBitmap expected;
    chart.CopyToBitmap(&expected, false);
    chart.CopyToWMF(Path("plot v2.WMF"), false);
    ASSERT_TRUE(std::filesystem::exists(dir / "plot v2.WMF"));
    chart.CopyToWMF(Path("plot.v1"), false);
    EXPECT_TRUE(std::filesystem::exists(dir / "plot.v1.wmf"));
    TMetafile mf;
    mf.LoadFromFile(Path("plot v2.WMF"));
    EXPECT_EQ(mf.Width(), 281);   // the zero-length line at (Width, Height) widens the bounds
    TBitmap replay;
    WhiteBitmap(replay, 280, 200);
    // The target rectangle has the metafile's own size, 281 wide, so the drawing is replayed one
    // to one; squeezing it into 280 could shift lines and spoil the colour counts.
    mf.DrawOn(replay.Canvas(), Rect(0, 0, mf.Width(), mf.Height()));
    // The same lines and fills; text may fall a pixel apart.
    EXPECT_EQ(CountColor(replay, clRed), CountColor(expected, clRed));
    EXPECT_EQ(CountColor(replay, clBlue), CountColor(expected, clBlue));
    // 280 * 200 / 50 is 1120 pixels, two percent of the picture.
    EXPECT_LT(DifferentPixels(expected, replay), 280 * 200 / 50);
}

TEST_F(ChartExport, ClipboardMetafile)
{
    chart.CopyToClipboardWMF(false);
    EXPECT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
    TMetafile mf;
    ASSERT_TRUE(Clipboard().GetPicture(&mf));
    EXPECT_FALSE(mf.Empty());
}

TEST_F(ChartExport, PrintedChartIsAPdfTitledWithTheName)
{
    Printer().SetOutputFileName(Path("chart.pdf"));
    chart.PrintIt(1.0, false);
    EXPECT_EQ(Printer().Title(), "DIzure1");
    std::ifstream in(dir / "chart.pdf", std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_EQ(chart.Scale1X().RangeHigh(), 10);
}

// Printed at scale 1, a screen pixel is 1/96 inch: the page rendered at 96 dots per inch shows
// the caption, a 10-point text item, a character mark and a text label as high as the screen.
TEST_F(ChartExport, PrintedTextsKeepTheirSizeOnPaper)
{
    if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    chart.SetCaption("Caption");
    chart.Font().SetColor(clFuchsia);
    chart.SetDataColor(clGreen);
    chart.Text(5.0, 5.0, 10, "Text");
    chart.SetDataColor(clOlive);
    chart.MarkAt(8.0, 3.0, Byte('W'));
    // MarkAt has no argument for Param1, so the newest item is read, changed and written back.
    TrcChartItem mark = chart.GetItemParams(chart.NumItems() - 1);
    mark.Param1 = 10;
    chart.SetItemParams(chart.NumItems() - 1, mark);
    chart.AddTextLabel(3.0, 8.0, clTeal, "Label", 0);
    TBitmap screen;
    chart.CopyToBitmap(&screen, false);

    Printer().SetOutputFileName(Path("texts.pdf"));
    chart.PrintIt(1.0, false);
    // Smoothing is off because blended edge pixels could miss InkHeight's tolerance of 8. With
    // -singlefile the output is page.png, without a page number. The quotes keep a folder name
    // with spaces in one piece.
    const std::string command = "pdftoppm -r 96 -aa no -aaVector no -png -singlefile '" + (dir / "texts.pdf").string() +
                                "' '" + (dir / "page").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TPngImage page;
    page.LoadFromFile(Path("page.png"));
    for (TColor ink : {clFuchsia, clGreen, clOlive, clTeal}) {
        SCOPED_TRACE(ink);
        const Integer onScreen = InkHeight(screen, ink);
        // Without this check a text missing from both pictures would pass with heights of 0 and 0.
        EXPECT_GT(onScreen, 5);
        EXPECT_NEAR(InkHeight(page.Image(), ink), onScreen, 2);
    }
}

// A printer whose jobs have no memory for any drawing.
class TPrinterWithoutMemory : public TPrinterBackend {
    // Begin succeeds and the first canvas operation throws, so the failure comes while a print job
    // is open.
    class TJob : public TPrintJob {
    public:
        void Execute(TCanvas&, const TCanvasOp&) override { throw std::bad_alloc(); }
        TSize DeviceSize() const override { return {4800, 6600}; }
        bool IsPrinter() const override { return true; }
        void NewPage() override {}
        void End() override {}
        void Abort() override {}
    };

public:
    std::vector<String> PrinterNames() override { return {"Office"}; }
    TPrinterInfo Info(const TPrintSettings&) override { return {600, 600, {4800, 6600}, {5100, 6600}, {150, 0}}; }
    std::unique_ptr<TPrintJob> Begin(const TPrintSettings&) override { return std::make_unique<TJob>(); }
};

// A chart whose print runs out of memory as it draws says so, the job gone, and shows its axes as
// before.
TEST_F(ChartExport, APrintThatRunsOutOfMemoryGivesTheReason)
{
    chart.Repaint();
    TBitmap shown;
    shown.Assign(&chart.Surface());
    const TGraphicsBackend real{&FontEngine(), &PrinterBackend(), &ClipboardBackend(), &ImageCodecBackend()};
    TPrinterWithoutMemory printer;
    RegisterGraphicsBackend({real.Fonts, &printer, real.Clipboard, real.ImageCodecs});
    try {
        chart.PrintIt(1.0, false);
        ADD_FAILURE() << "no failure";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Not enough memory to print");
    }
    // The real backend returns before printer, a local object the registered pointer refers to,
    // goes out of scope.
    RegisterGraphicsBackend(real);
    EXPECT_FALSE(Printer().Printing());
    chart.Repaint();
    TBitmap after;
    after.Assign(&chart.Surface());
    EXPECT_EQ(DifferentPixels(shown, after), 0);
}

TEST_F(ChartExport, OpenPrinterPlacesChartsDiagonally)
{
    Printer().SetOutputFileName(Path("two.pdf"));
    Printer().BeginDoc();
    const Integer X = GetDeviceCaps(Printer().Canvas().Handle(), LOGPIXELSX);
    Integer x = 100, y = 100;
    // The caller opens and ends the document; each call moves x and y on by the printed size of
    // the chart. At 600 dots per inch, for example, 280 pixels of 1/96 inch give 600 * 280 / 96 =
    // 1750, so x goes from 100 to 1850.
    chart.CopyToOpenPrinter(x, y, 1.0, false);
    EXPECT_EQ(x, 100 + Round(X * 280.0 / 96));
    EXPECT_EQ(y, 100 + Round(GetDeviceCaps(Printer().Canvas().Handle(), LOGPIXELSY) * 200.0 / 96));
    chart.CopyToOpenPrinter(x, y, 1.0, true);
    EXPECT_EQ(x, 100 + 2 * Round(X * 280.0 / 96));
    Printer().EndDoc();
    EXPECT_GT(std::filesystem::file_size(dir / "two.pdf"), 100u);
}

}  // namespace
