#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mount.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "TestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/tests/AddressSpaceLimit.h"
#include "platform/rtl/tests/ShownNames.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/support/ClipPictures.h"
#include "platform/testing/support/LargePictures.h"
#include "platform/testing/support/MatchedInk.h"

namespace {

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

TEST(Printer, PrintsPagesIntoAPdfWhosePageShowsTheDrawing)
{
    TempFolder folder;
    const String dir = String(folder.Path()) + "/";
    TPrinter printer;
    printer.SetOutputFileName(dir + "page.pdf");
    // before the job the canvas already answers for the printer
    EXPECT_EQ(printer.Canvas().GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_GT(printer.PageWidth(), 4000);
    printer.SetTitle("Dorvane print test");
    EXPECT_THROW(printer.NewPage(), EPrinter);
    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    TCanvas& c = printer.Canvas();
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 600);
    c.Font().SetName("Tahoma");
    c.Font().SetSize(8);
    EXPECT_EQ(c.Font().Height(), -67);   // points keep their size at the printer's resolution
    const Integer w = printer.PageWidth(), h = printer.PageHeight();
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(w / 4, h / 4, w / 2, h / 2));
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(w / 4, h / 2 + 100, "Dam");
    printer.NewPage();
    c.Ellipse(0, 0, w / 2, h / 2);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());

    const std::string pdf = (dir + "page.pdf").ToUtf8();
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Dorvane print test"), std::string::npos) << info;
    std::istringstream pages(info.substr(info.find("Pages:") + 6));
    int count = 0;
    pages >> count;
    EXPECT_EQ(count, 2) << info;
    Shell("pdftoppm -r 30 -f 1 -l 1 -png '" + pdf + "' '" + (dir + "page").ToUtf8() + "'");
    TPicture pic;
    pic.LoadFromFile(dir + "page-1.png");
    TBitmap page;
    page.Assign(pic.Graphic());
    // the page picture at 30 dpi: the printable area starts at the printer's offset
    const TPoint offset = {c.GetDeviceCaps(PHYSICALOFFSETX), c.GetDeviceCaps(PHYSICALOFFSETY)};
    auto at = [&](Integer x, Integer y) { return page.Canvas().Pixel((offset.X + x) * 30 / 600, (offset.Y + y) * 30 / 600); };
    EXPECT_EQ(at(w * 3 / 8, h * 3 / 8), clBlack);
    EXPECT_EQ(at(w / 8, h / 8), clWhite);
    EXPECT_EQ(at(w * 3 / 4, h * 3 / 4), clWhite);
}

// A job into `file` on a canvas clipped to `area` less `holes`, drawn on by `draw`: the size of
// the PDF file in bytes.
long PrintClipped(const std::string& file, const TRect& area, const std::vector<TRect>& holes,
                  const std::function<void(TCanvas&)>& draw)
{
    TPrinter printer;
    printer.SetOutputFileName(file.c_str());
    printer.BeginDoc();
    TRegion clip(area);
    clip.Combine(TRegion::Union(holes), RGN_DIFF);
    printer.Canvas().SelectClipRgn(&clip);
    draw(printer.Canvas());
    printer.EndDoc();
    std::ifstream pdf(file, std::ios::binary | std::ios::ate);
    return static_cast<long>(pdf.tellg());
}

// A page of a PDF file the printer wrote, the first unless said, read at a tenth of the printer's
// resolution unless said.
class TPrintedPage {
public:
    explicit TPrintedPage(const std::string& pdf, int page = 1, Integer dpi = 60) : FDpi(dpi)
    {
        Shell("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page) +
              " -png -singlefile '" + pdf + "' '" + pdf + "'");
        TPicture pic;
        pic.LoadFromFile((pdf + ".png").c_str());
        FPage.Assign(pic.Graphic());
        TPrinter printer;
        FOffset = {printer.Canvas().GetDeviceCaps(PHYSICALOFFSETX), printer.Canvas().GetDeviceCaps(PHYSICALOFFSETY)};
    }
    // The colour at a point of the printer's canvas.
    TColor At(Integer x, Integer y) { return FPage.Canvas().Pixel((FOffset.X + x) * FDpi / 600, (FOffset.Y + y) * FDpi / 600); }

private:
    Integer FDpi;
    TBitmap FPage;
    TPoint FOffset;
};

// A clip of many rectangles goes to the page when it is chosen, not again with every shape drawn
// in it: forty shapes in it print hardly more than one, and they print clipped.
TEST(Printer, AClipOfManyRectanglesGoesToThePageOnce)
{
    TempFolder folder;
    const std::string dir = std::string(folder.Path()) + "/";
    std::vector<TRect> holes{Rect(1000, 1000, 2000, 2000)};
    for (Integer i = 0; i < 600; ++i) holes.push_back(Bounds(i * 37 % 3000, i * 53 % 4000, 9, 7));
    auto print = [&](const char* name, int shapes) {
        return PrintClipped(dir + name, Rect(0, 0, 3000, 4000), holes, [&](TCanvas& c) {
            c.Brush().SetColor(clBlack);
            for (int i = 0; i < shapes; ++i) c.Ellipse(i, i, 3000 - i, 4000 - i);
        });
    };
    const long one = print("one.pdf", 1), forty = print("forty.pdf", 40);
    EXPECT_GT(one, 10000);
    EXPECT_LT(forty, one * 3 / 2);
    TPrintedPage page(dir + "forty.pdf");
    EXPECT_EQ(page.At(1500, 1500), clWhite);   // the large hole
    EXPECT_EQ(page.At(1500, 2500), clBlack);
}

// A line goes to the page with the part of the clip along its course: holes of the clip away from
// a long slanting line add nothing to the page, nor does the outline of its course where it leaves
// the clip, and a hole on its course still cuts it.
TEST(Printer, ALineTakesTheClipAlongItsCourse)
{
    TempFolder folder;
    const std::string dir = std::string(folder.Path()) + "/";
    auto print = [&](const char* name, bool holesAway, Integer end) {
        std::vector<TRect> holes{Rect(1440, 1440, 1560, 1560)};
        for (Integer y = 0; holesAway && y < 3000; y += 60)
            for (Integer x = 0; x < 3000; x += 60)
                if (std::abs(x - y) > 400) holes.push_back(Bounds(x, y, 9, 7));
        return PrintClipped(dir + name, Rect(0, 0, 3000, 3000), holes, [end](TCanvas& c) {
            c.Pen().SetWidth(40);
            c.MoveTo(0, 0);
            c.LineTo(end, end);
        });
    };
    const long without = print("without.pdf", false, 3000), with = print("with.pdf", true, 3000);
    const long leaving = print("leaving.pdf", false, 6000);
    EXPECT_LT(with, without * 11 / 10);
    EXPECT_LT(leaving, without * 11 / 10);
    TPrintedPage page(dir + "with.pdf");
    EXPECT_EQ(page.At(1500, 1500), clWhite);   // the hole on its course
    EXPECT_EQ(page.At(1000, 1000), clBlack);
    EXPECT_EQ(page.At(2000, 2000), clBlack);
}

// A clip that loses a small rectangle before each of thousands of lines (a Windows metafile's
// exclusions) goes to the page only with a line that meets one of its holes: lines away from the
// holes print as they would with no clip, and a hole on a line's course still cuts it.
TEST(Printer, AClipChangedBeforeEachLineGoesToThePageOnlyWithALineMeetingItsHoles)
{
    TempFolder folder;
    const std::string dir = std::string(folder.Path()) + "/";
    auto print = [&](const char* name, bool clipped) {
        return PrintClipped(dir + name, Rect(0, 0, 3000, 3000), {}, [clipped](TCanvas& c) {
            if (!clipped) c.SelectClipRgn(nullptr);
            c.Pen().SetWidth(4);
            for (Integer i = 0; i < 2000; ++i) {
                if (clipped) c.ExcludeClipRect(i % 100 * 30, 2100 + i / 100 * 10, i % 100 * 30 + 20, 2105 + i / 100 * 10);
                c.LineTo(i * 1327 % 2000, i * 611 % 2000);
            }
            if (clipped) c.ExcludeClipRect(2500, 2500, 2600, 2600);
            c.Pen().SetWidth(40);
            c.MoveTo(2200, 2200);
            c.LineTo(2900, 2900);
        });
    };
    const long plain = print("plain.pdf", false), clipped = print("clipped.pdf", true);
    EXPECT_LT(clipped, plain * 3 / 2);
    TPrintedPage page(dir + "clipped.pdf");
    EXPECT_EQ(page.At(2550, 2550), clWhite);   // the hole on the last line's course
    EXPECT_EQ(page.At(2300, 2300), clBlack);
    EXPECT_EQ(page.At(2800, 2800), clBlack);
}

// The images of a PDF file (masks not counted): the page each is on, its width and height, and
// how it is encoded ("image" lossless, "jpeg" ...).
struct TPdfImage {
    int Page = 0, Width = 0, Height = 0;
    std::string Encoding;
};

std::vector<TPdfImage> Images(const std::string& pdf)
{
    const std::string list = Shell("pdfimages -list '" + pdf + "'");
    std::vector<TPdfImage> images;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        TPdfImage image;
        int number = 0, components = 0, bits = 0;
        std::string type, colour;
        if (fields >> image.Page >> number >> type >> image.Width >> image.Height >> colour >> components >> bits >> image.Encoding &&
            type == "image")
            images.push_back(image);
    }
    return images;
}

// The image objects of a PDF file, those the patterns of its pages paint with and the masks of
// images too: the width and height of each.
std::vector<std::pair<int, int>> ImageObjects(const std::string& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::pair<int, int>> images;
    for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos; at = bytes.find("/Subtype /Image", at + 1)) {
        auto value = [&](const char* key) { return std::atoi(bytes.c_str() + bytes.find(key, at) + std::strlen(key)); };
        images.emplace_back(value("/Width "), value("/Height "));
    }
    return images;
}

// The image masks of a PDF file: the bits through which an image paints, which an image object
// of its own holds.
size_t ImageMasks(const std::string& pdf)
{
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    size_t masks = 0;
    for (size_t at = bytes.find("/ImageMask true"); at != std::string::npos; at = bytes.find("/ImageMask true", at + 1)) ++masks;
    return masks;
}

// The images on each page of a PDF file (masks not counted), by page.
std::map<int, int> ImagesPerPage(const std::string& pdf)
{
    std::map<int, int> perPage;
    for (const TPdfImage& image : Images(pdf)) ++perPage[image.Page];
    return perPage;
}

// A drawing of `size` pixels made by `draw` into `pdf` on the printer played `scale` printer
// pixels to its pixel, placed where such a square of the printer's pixels, counted from the page's
// corner, begins: the page read back where the drawing lies, `read` pixels to its pixel (1, or
// `scale` for the printer's own).
void PrintedDrawing(TBitmap& printed, TSize size, const std::function<void(TCanvas&)>& draw, const std::string& pdf,
                    Integer scale, Integer read)
{
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    const TPoint offset{printer.Canvas().GetDeviceCaps(PHYSICALOFFSETX), printer.Canvas().GetDeviceCaps(PHYSICALOFFSETY)};
    const TPoint at{(scale - offset.X % scale) % scale, (scale - offset.Y % scale) % scale};
    printer.BeginDoc();
    printer.Canvas().SetPlacement(scale, scale, at.X, at.Y);
    draw(printer.Canvas());
    printer.EndDoc();
    // the cairo renderer puts a masked image's pixels where they fall, the other one blends them
    const TPoint corner{(offset.X + at.X) / scale * read, (offset.Y + at.Y) / scale * read};
    Shell("pdftocairo -r " + std::to_string(600 / scale * read) + " -f 1 -l 1 -x " + std::to_string(corner.X) + " -y " +
          std::to_string(corner.Y) + " -W " + std::to_string(size.cx * read) + " -H " + std::to_string(size.cy * read) +
          " -png -singlefile '" + pdf + "' '" + pdf + "'");
    TPicture page;
    page.LoadFromFile((pdf + ".png").c_str());
    printed.Assign(page.Graphic());
}

// A drawing of `size` pixels made by `draw` on a white screen, and printed as PrintedDrawing
// prints it, read at its own pixels: how many of the page's pixels differ from the screen's,
// within the parts given (none: all of it).
int DrawnPixelsOtherThanOnTheScreen(TSize size, const std::function<void(TCanvas&)>& draw, const std::string& pdf,
                                    Integer scale, const std::vector<TRect>& parts = {})
{
    TBitmap screen;
    WhiteBitmap(screen, size.cx, size.cy);
    draw(screen.Canvas());
    TBitmap printed;
    PrintedDrawing(printed, size, draw, pdf, scale, 1);
    int differing = 0;
    for (const TRect& part : parts.empty() ? std::vector<TRect>{Rect(0, 0, size.cx, size.cy)} : parts)
        for (Integer y = part.Top; y < part.Bottom; ++y)
            for (Integer x = part.Left; x < part.Right; ++x)
                if (printed.Canvas().Pixel(x, y) != screen.Canvas().Pixel(x, y)) ++differing;
    return differing;
}

// A picture printed as DrawnPixelsOtherThanOnTheScreen prints a drawing.
int PrintedPixelsOtherThanOnTheScreen(const std::string& bytes, const std::string& pdf, Integer scale,
                                      const std::vector<TRect>& parts = {})
{
    TMetafile picture;
    LoadMetafile(picture, bytes);
    return DrawnPixelsOtherThanOnTheScreen({picture.Width(), picture.Height()}, [&](TCanvas& c) { c.Draw(0, 0, picture); },
                                           pdf, scale, parts);
}

// A picture of `size` recorded by `draw`.
std::string PictureOf(TSize size, const std::function<void(TCanvas&)>& draw)
{
    TMetafile picture;
    picture.SetSize(size.cx, size.cy);
    {
        TMetafileCanvas c(picture);
        draw(c);
    }
    return picture.Data();
}

// Bitmaps print with their pixels' colours, as the screen shows them, mirrored where the screen
// mirrors them, and go into the PDF file lossless.  A picture of 200 x 140: a 2 x 2 bitmap of red,
// green, blue and white over 40 x 40 from (0, 0), the same over a rectangle of negative width
// from (80, 0) and one of negative height from (80, 40); 16 x 16 pixels of random colours, their
// alpha bytes too, over 96 x 96 from (0, 40), and from (200, 136) back to (104, 40).
TEST(Printer, BitmapsPrintTheirScreenColoursMirroredAsOnTheScreen)
{
    TBitmap four(2, 2), noise;
    four.Canvas().SetPixel(0, 0, clRed);
    four.Canvas().SetPixel(1, 0, clLime);
    four.Canvas().SetPixel(0, 1, clBlue);
    four.Canvas().SetPixel(1, 1, clWhite);
    Noise(noise, 16, 16, 7);
    const std::string bitmaps = PictureOf({200, 140}, [&](TCanvas& c) {
        c.StretchDraw(Rect(0, 0, 40, 40), four);
        c.StretchDraw(Rect(80, 0, 40, 40), four);
        c.StretchDraw(Rect(80, 40, 120, 0), four);
        c.StretchDraw(Rect(0, 40, 96, 136), noise);
        c.StretchDraw(Rect(200, 136, 104, 40), noise);
    });
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/bitmaps.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(bitmaps, pdf, 5), 0);
    const std::vector<TPdfImage> images = Images(pdf);
    EXPECT_EQ(images.size(), 5u);
    for (const TPdfImage& image : images) EXPECT_EQ(image.Encoding, "image") << image.Width << " x " << image.Height;
}

// Brushes print as the screen shows them: every hatch its lines 8 of the picture's pixels apart,
// its gaps in the background colour in a fill and left alone by a figure drawn in transparent
// mode, within an outline too, and a fill with a clear brush not at all.  A picture of 192 x 96
// on a yellow ground: the six hatches in navy on white filled, 32 pixels wide each, over the top
// third, drawn as squares without a pen over the middle third, and as rectangles outlined in red
// over the bottom third; then a clear fill over it all.
TEST(Printer, BrushesPrintTheirScreenPixels)
{
    const std::string brushes = PictureOf({192, 96}, [](TCanvas& c) {
        c.Brush().SetColor(clYellow);
        c.FillRect(Rect(0, 0, 192, 96));
        c.Pen().SetColor(clRed);
        for (int i = 0; i < 6; ++i) {
            c.Brush().SetColor(clNavy);
            c.Brush().SetStyle(TBrushStyle(int(TBrushStyle::bsHorizontal) + i));
            c.SetBkColor(clWhite);
            c.FillRect(Rect(i * 32, 0, i * 32 + 32, 32));
            c.Pen().SetStyle(TPenStyle::psClear);
            c.Polygon({{i * 32, 32}, {i * 32 + 32, 32}, {i * 32 + 32, 64}, {i * 32, 64}});
            c.Pen().SetStyle(TPenStyle::psSolid);
            c.Rectangle(i * 32, 64, i * 32 + 32, 96);
        }
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.FillRect(Rect(0, 0, 192, 96));
    });
    TempFolder folder;
    for (const Integer scale : {1, 3, 5})
        EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(brushes, std::string(folder.Path()) + "/brushes.pdf", scale), 0) << scale;
}

// Hatches and pattern brushes drawn twice their size print as the screen shows them, a cell to
// each logical unit from the viewport's origin: read at half the printer's resolution, a pixel to
// each unit, the page shows what the screen shows in the middle of each.  The six hatches in navy
// on white filled 8 units wide each over the top two thirds of 48 x 24 units, and a monochrome
// pattern in red on lime and a colour one below them, drawn as a picture stretched twice, and
// straight under a mapping of two pixels a unit.
TEST(Printer, HatchesAndPatternsDrawnLargerPrintAsOnTheScreen)
{
    TBitmap pattern, colours;
    MonochromePattern(pattern);
    Noise(colours, 3, 5, 7);
    auto fills = [&](TCanvas& c) {
        c.SetBkColor(clWhite);
        for (int i = 0; i < 6; ++i) {
            c.Brush().SetColor(clNavy);
            c.Brush().SetStyle(TBrushStyle(int(TBrushStyle::bsHorizontal) + i));
            c.FillRect(Rect(i * 8, 0, i * 8 + 8, 16));
        }
        c.Font().SetColor(clRed);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetBkColor(clLime);
        c.FillRect(Rect(0, 16, 24, 24));
        c.Brush().SetBitmap(&colours);
        c.FillRect(Rect(24, 16, 48, 24));
    };
    TMetafile picture;
    picture.SetData(PictureOf({48, 24}, fills));
    // each drawing from a device point at `at`
    const std::pair<const char*, std::function<void(TCanvas&, TPoint)>> drawings[] = {
        {"picture stretched", [&](TCanvas& c, TPoint at) { c.StretchDraw(Bounds(at.X, at.Y, 96, 48), picture); }},
        {"mapping", [&](TCanvas& c, TPoint at) {
             const int saved = c.SaveDC();
             c.SetMapMode(MM_ANISOTROPIC);
             c.SetWindowExt(1, 1);
             c.SetViewportExt(2, 2);
             c.SetViewportOrg(at.X, at.Y);
             fills(c);
             c.RestoreDC(saved);
         }},
    };
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/larger.pdf";
    for (const auto& [name, draw] : drawings) {
        TBitmap screen;
        WhiteBitmap(screen, 96, 48);
        draw(screen.Canvas(), {0, 0});
        // on the printer from an even pixel of the page, read from there
        TPrinter printer;
        printer.SetOutputFileName(pdf.c_str());
        const TPoint offset{printer.Canvas().GetDeviceCaps(PHYSICALOFFSETX), printer.Canvas().GetDeviceCaps(PHYSICALOFFSETY)};
        const TPoint at{offset.X % 2, offset.Y % 2};
        printer.BeginDoc();
        draw(printer.Canvas(), at);
        printer.EndDoc();
        Shell("pdftocairo -r 300 -f 1 -l 1 -x " + std::to_string((offset.X + at.X) / 2) + " -y " +
              std::to_string((offset.Y + at.Y) / 2) + " -W 48 -H 24 -png -singlefile '" + pdf + "' '" + pdf + "'");
        TPicture page;
        page.LoadFromFile((pdf + ".png").c_str());
        TBitmap printed;
        printed.Assign(page.Graphic());
        int differing = 0;
        for (Integer y = 0; y < 24; ++y)
            for (Integer x = 0; x < 48; ++x) differing += printed.Canvas().Pixel(x, y) != screen.Canvas().Pixel(2 * x + 1, 2 * y + 1);
        EXPECT_EQ(differing, 0) << name;
    }
}

// A picture's pattern brush goes into the PDF file once, however often it is selected and fills: a
// 48 x 16 picture filling the cells of 6 x 4 of a grid in turn with a monochrome pattern in red on
// lime and a colour one, 200 times over, prints as the screen shows it with the two patterns'
// images alone, the monochrome one's an image of lime over a mask of its bits.
TEST(Printer, APicturesPatternBrushGoesIntoThePdfOnceHoweverOftenItFills)
{
    TBitmap pattern, colours;
    MonochromePattern(pattern);
    Noise(colours, 3, 5, 7);
    const std::string cells = PictureOf({48, 16}, [&](TCanvas& c) {
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetTextColor(clRed);
        c.SetBkColor(clLime);
        for (int i = 0; i < 200; ++i) {
            c.Brush().SetBitmap(i % 2 ? &colours : &pattern);
            c.Rectangle(i % 8 * 6, i / 8 % 4 * 4, i % 8 * 6 + 7, i / 8 % 4 * 4 + 5);
        }
    });
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/cells.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(cells, pdf, 3), 0);
    EXPECT_EQ(ImageObjects(pdf).size(), 3u);
}

// A one-bit pattern goes into the PDF file as a mask of its bits in its background colour, over
// the figure filled in its text colour, once for each background colour however many text colours
// it paints in, and prints in each pair as the screen shows it: a 48 x 16 picture filling the
// cells of 6 x 4 of a grid in turn with the monochrome pattern, 200 times over, in navy and in red
// by turns, on lime two times and on yellow the next two, takes lime's image and yellow's, each
// over its mask.
TEST(Printer, AOneBitPatternGoesIntoThePdfOnceForEachBackgroundColour)
{
    TBitmap pattern;
    MonochromePattern(pattern);
    const std::string cells = PictureOf({48, 16}, [&](TCanvas& c) {
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        for (int i = 0; i < 200; ++i) {
            c.SetTextColor(i % 2 ? clRed : clNavy);
            c.SetBkColor(i / 2 % 2 ? clYellow : clLime);
            c.Rectangle(i % 8 * 6, i / 8 % 4 * 4, i % 8 * 6 + 7, i / 8 % 4 * 4 + 5);
        }
    });
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/colours.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(cells, pdf, 3), 0);
    EXPECT_EQ(ImageObjects(pdf).size(), 4u);
    EXPECT_EQ(ImageMasks(pdf), 2u);
}

// A picture read and printed over a whole page, as the program prints one, into `pdf`.
void PrintOverAPage(const std::string& bytes, const std::string& pdf)
{
    TMetafile picture;
    LoadMetafile(picture, bytes);
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    printer.Canvas().StretchDraw(Rect(0, 0, printer.PageWidth(), printer.PageHeight()), picture);
    printer.EndDoc();
}

// Large one-bit patterns printed over a page go into the PDF file once for each background colour,
// however many there are of them together: a pattern of 2 048 x 2 048 bits in a picture of 400 x
// 300 units, selected once, filling 200 times in navy and in red in turn as its text colour on
// white goes into it once, cut to the cells the page reaches, over its mask; in black on navy and
// on red in turn, twice; three such patterns selected in turn 30 times in a picture of 2 048 x
// 2 048 units, the page reaching all their cells, go into it once each, whole.
TEST(Printer, LargeOneBitPatternsPrintedInTurnGoIntoThePdfOnceForEachBackgroundColour)
{
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/patterns.pdf";
    for (const bool background : {false, true}) {
        PrintOverAPage(OneBitPatternInTwoColoursPicture(2048, 200, background), pdf);
        const std::vector<std::pair<int, int>> images = ImageObjects(pdf);
        ASSERT_EQ(images.size(), background ? 4u : 2u) << background;
        EXPECT_EQ(ImageMasks(pdf), images.size() / 2) << background;
        EXPECT_LT(images[0].first, 2048) << background;
        EXPECT_EQ(images, decltype(images)(images.size(), images[0])) << background;
    }
    PrintOverAPage(OneBitPatternsInTurnPicture(2048, 3, 30, 2048), pdf);
    EXPECT_EQ(ImageObjects(pdf), (std::vector<std::pair<int, int>>(6, {2048, 2048})));
    EXPECT_EQ(ImageMasks(pdf), 3u);
}

// Large patterns filling in turn past what a job holds go into the PDF file once each: five
// patterns of 2 048 x 2 048 colours, one more than the job holds, filling squares of a page in turn
// twice over, take five images.
TEST(Printer, LargePatternsFillingInTurnPastWhatAJobHoldsGoIntoThePdfOnceEach)
{
    TBrush brushes[5];
    for (Integer i = 0; i < 5; ++i) {
        TBitmap pattern(2048, 2048);
        for (Integer y = 0; y < 2048; ++y) {
            auto* row = reinterpret_cast<Cardinal*>(pattern.ScanLine(y));
            for (Integer x = 0; x < 2048; ++x) row[x] = Cardinal(x * 3 + y * 5 + i * 7) & 0xFFFFFF;
        }
        brushes[i].SetBitmap(&pattern);
    }
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/patterns.pdf";
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    for (Integer i = 0; i < 10; ++i) {
        c.Brush().Assign(brushes[i % 5]);
        c.FillRect(Bounds(i * 400, i * 400, 400, 400));
    }
    printer.EndDoc();
    EXPECT_EQ(ImageObjects(pdf), (std::vector<std::pair<int, int>>(5, {2048, 2048})));
}

// A pattern brush larger than the page reaches of it goes into the PDF file cut to the cells the
// page reaches, from the last column and row of the pattern on, and prints as the screen shows it:
// a picture of 64 x 48 filled by a pattern of 600 x 800 colours, printed twelve printer pixels to
// its pixel from within the first twelve of the page, where the page reaches some 400 x 570 cells.
TEST(Printer, APatternLargerThanThePageReachesIsCutToTheCellsItReaches)
{
    TBitmap colours;
    Noise(colours, 600, 800, 11);
    const std::string filled = PictureOf({64, 48}, [&](TCanvas& c) {
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetBitmap(&colours);
        c.Rectangle(0, 0, 65, 49);
    });
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/large.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(filled, pdf, 12), 0);
    const std::vector<std::pair<int, int>> images = ImageObjects(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_LT(images[0].first, 600);
    EXPECT_LT(images[0].second, 800);
}

// A job's pattern images keep nothing of the bitmaps they were made of, which are gone once no
// brush holds them while the job goes on: pages each filled by a large pattern of their own hold
// the patterns' images alone, not every page's pattern.  A pattern of 64 x 64 colours fills two
// squares, the second from its image made, then a red brush fills a third.
TEST(Printer, APrintJobsPatternImagesKeepNothingOfTheirBitmaps)
{
    TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName((std::string(folder.Path()) + "/pattern.pdf").c_str());
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    std::weak_ptr<const TBitmap> made;
    {
        TBitmap pattern;
        Noise(pattern, 64, 64, 3);
        c.Brush().SetBitmap(&pattern);
        made = c.Brush().WeakBitmap();
        c.FillRect(Rect(0, 0, 200, 200));
        c.FillRect(Rect(200, 0, 400, 200));
    }
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 200, 200, 400));
    EXPECT_TRUE(made.expired());
    printer.EndDoc();
}

// A hatch's image goes into the PDF file once for its colours, however often it fills: the six
// hatches filled in navy on white and in maroon left transparent, the twelve once or forty times
// over, take as many images.
TEST(Printer, AHatchGoesIntoThePdfOnceHoweverOftenItFills)
{
    auto hatches = [](int rounds) {
        return PictureOf({48, 16}, [rounds](TCanvas& c) {
            c.Pen().SetStyle(TPenStyle::psClear);
            c.SetBkColor(clWhite);
            for (int i = 0; i < 12 * rounds; ++i) {
                c.Brush().SetColor(i % 2 ? clNavy : clMaroon);
                c.Brush().SetStyle(TBrushStyle(int(TBrushStyle::bsHorizontal) + i / 2 % 6));
                c.Handle();
                c.SetBkMode(i % 2 ? OPAQUE : TRANSPARENT);
                c.Rectangle(i % 6 * 8, i % 12 / 6 * 8, i % 6 * 8 + 9, i % 12 / 6 * 8 + 9);
            }
        });
    };
    TempFolder folder;
    const std::string once = std::string(folder.Path()) + "/once.pdf", often = std::string(folder.Path()) + "/often.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(hatches(1), once, 3), 0);
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(hatches(40), often, 3), 0);
    EXPECT_EQ(ImageObjects(often).size(), ImageObjects(once).size());
}

// A page carries a pattern for each fill of a pattern bitmap or a hatch up to as many as a page
// should carry, and its fills past them go to the page's image: a picture of 48 x 32 filling the
// cells of 8 x 8 of a grid in turn, with a monochrome pattern in red on lime, a colour one, the
// six hatches opaque and transparent and every tenth time a solid colour, the bottom half of the
// grid under a clip that leaves out a column and a row of each cell, prints as the screen shows
// it, and ten times as many fills make a file hardly larger.
TEST(Printer, APageCarriesAsManyPatternFillsAsItShouldAndTheRestInItsImage)
{
    TBitmap pattern, colours;
    MonochromePattern(pattern);
    Noise(colours, 3, 5, 7);
    auto cells = [&](int fills) {
        return PictureOf({48, 32}, [&, fills](TCanvas& c) {
            c.Pen().SetStyle(TPenStyle::psClear);
            std::vector<TRect> pieces;
            for (Integer y = 16; y < 32; y += 4)
                for (Integer x = 0; x < 48; x += 6) pieces.push_back(Rect(x, y, x + 5, y + 3));
            const TRegion clip = TRegion::Union(pieces);
            for (int i = 0; i < fills; ++i) {
                const Integer x = i % 8 * 6, y = i / 8 % 8 * 4;
                if (y == 16) c.SelectClipRgn(&clip);
                else if (y == 0) c.SelectClipRgn(nullptr);
                c.Brush().SetColor(i % 3 ? clNavy : clTeal);
                if (i % 10 == 9) c.Brush().SetColor(TColor(0x102030 * (i % 7)));
                else if (i % 4 == 0) c.Brush().SetBitmap(&pattern);
                else if (i % 4 == 1) c.Brush().SetBitmap(&colours);
                else c.Brush().SetStyle(TBrushStyle(int(TBrushStyle::bsHorizontal) + i % 6));
                c.Handle();
                c.SetTextColor(clRed);
                c.SetBkColor(clLime);
                c.SetBkMode(i % 8 < 4 ? OPAQUE : TRANSPARENT);
                c.Rectangle(x, y, x + 7, y + 5);
            }
        });
    };
    TempFolder folder;
    const std::string some = std::string(folder.Path()) + "/some.pdf", many = std::string(folder.Path()) + "/many.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(cells(1000), some, 3), 0);
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(cells(10000), many, 3), 0);
    EXPECT_LT(std::filesystem::file_size(many), std::filesystem::file_size(some) * 11 / 10)
        << std::filesystem::file_size(some) << " and " << std::filesystem::file_size(many) << " bytes";
}

// Dashed and dotted pens print the screen's pattern, its dashes and gaps as many of the picture's
// pixels long as the screen draws them, the pattern running on around a polyline's corners, a
// polygon's and a rectangle's from its top-left corner; their gaps in the background colour in
// opaque mode, under the dashes where a line crosses itself, and left alone in transparent mode.  A
// picture of 120 x 64: the four styles across it at rows 2, 5, 8 and 11, every other pixel at row
// 14 and a dotted pixel beside it, the four styles down it at columns 4, 8, 12 and 16 from row 16,
// transparent; a dash-dot polyline right, down and back left, and under it a polygon of six
// corners; within the polyline a dotted one with lime gaps crossing its dot at (40, 20) with a gap;
// over a yellow square from (70, 16) a dotted row and a dash-dot rectangle filled blue with lime
// gaps, opaque, and a dashed row with its gaps yellow.  A pen wider than a pixel draws no pattern,
// and a pie's radii take it, its arc not: a picture of 64 x 48 with a dotted quarter pie 40 pixels
// across and a dashed rectangle outlined three pixels wide, its radii and the rectangle compared
// where the page's pixels are the picture's.  Drawn into the page's image under a clip of thousands
// of pieces, the pattern is the same: a picture of 240 x 180 clipped to strips every other pixel,
// outlined dash-dot and crossed by dotted rows, their gaps lime, printed five printer pixels to its
// pixel.
TEST(Printer, DashedAndDottedPensPrintTheScreensPattern)
{
    const std::string dashes = PictureOf({120, 64}, [](TCanvas& c) {
        const TPenStyle styles[] = {TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDot, TPenStyle::psDashDotDot};
        c.SetBkMode(TRANSPARENT);
        for (int i = 0; i < 4; ++i) {
            c.Pen().SetStyle(styles[i]);
            c.Pen().SetColor(clBlack);
            c.MoveTo(2, 2 + 3 * i);
            c.LineTo(118, 2 + 3 * i);
            c.Pen().SetColor(clNavy);
            c.MoveTo(4 + 4 * i, 16);
            c.LineTo(4 + 4 * i, 62);
        }
        c.Pen().SetColor(clRed);
        c.Pen().SetStyle(TPenStyle::psAlternate);
        c.MoveTo(2, 14);
        c.LineTo(60, 14);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.MoveTo(64, 14);
        c.LineTo(65, 14);
        c.Pen().SetStyle(TPenStyle::psDashDot);
        c.Polyline({{24, 16}, {60, 16}, {60, 40}, {26, 40}});
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Polygon({{24, 44}, {60, 44}, {60, 52}, {40, 52}, {40, 62}, {24, 62}});
        c.SetBkMode(OPAQUE);
        c.SetBkColor(clLime);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.Polyline({{28, 20}, {50, 20}, {50, 30}, {40, 30}, {40, 18}});
        c.Brush().SetColor(clYellow);
        c.FillRect(Rect(70, 16, 118, 62));
        c.SetBkMode(OPAQUE);
        c.SetBkColor(clLime);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.Pen().SetColor(clMaroon);
        c.MoveTo(70, 19);
        c.LineTo(118, 19);
        c.Pen().SetStyle(TPenStyle::psDashDot);
        c.Brush().SetColor(clBlue);
        c.Rectangle(74, 24, 114, 54);
        c.SetBkMode(TRANSPARENT);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.MoveTo(70, 59);
        c.LineTo(118, 59);
    });
    const std::string pieAndWide = PictureOf({64, 48}, [](TCanvas& c) {
        c.Pen().SetStyle(TPenStyle::psDot);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Pie(4, 4, 44, 44, 44, 23, 23, 4);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.Pen().SetWidth(3);
        c.Rectangle(50, 4, 60, 44);
    });
    const std::string clipped = PictureOf({240, 180}, [](TCanvas& c) {
        std::vector<TRect> strips;
        for (Integer x = 0; x < 240; x += 2) strips.push_back(Rect(x, 0, x + 1, 180));
        for (Integer y = 0; y < 180; y += 2) strips.push_back(Rect(0, y, 240, y + 1));
        const TRegion grid = TRegion::Union(strips);
        c.SelectClipRgn(&grid);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.SetBkMode(OPAQUE);
        c.SetBkColor(clLime);
        c.Pen().SetStyle(TPenStyle::psDashDot);
        c.Rectangle(0, 0, 240, 180);
        c.Pen().SetStyle(TPenStyle::psDot);
        for (Integer y = 3; y < 180; y += 7) {
            c.MoveTo(3, y);
            c.LineTo(237, y);
        }
    });
    TempFolder folder;
    const std::string dir = std::string(folder.Path()) + "/";
    for (const Integer scale : {1, 3, 5})
        EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(dashes, dir + "dashes.pdf", scale), 0) << scale;
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(clipped, dir + "clipped.pdf", 5), 0);
    EXPECT_EQ(ImagesPerPage(dir + "clipped.pdf"), (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(pieAndWide, dir + "pie.pdf", 1,
                                                {Rect(20, 6, 26, 26), Rect(20, 20, 40, 26), Rect(46, 0, 64, 48)}),
              0);
}

// User-styled pens print the dashes and gaps the screen draws with them (UserStyledPens), an odd
// count of lengths starting again with a dash, at one, three and five printer pixels a pixel:
// drawn on the page, and played there from a picture recorded of them.
TEST(Printer, UserStyledPensPrintTheScreensDashes)
{
    TBitmap screen;
    WhiteBitmap(screen, 32, 20);
    UserStyledPens(screen.Canvas());
    TMetafile picture;
    picture.SetData(PictureOf({32, 20}, UserStyledPens));
    const std::pair<const char*, std::function<void(TCanvas&)>> drawings[] = {
        {"drawn", UserStyledPens},
        {"played", [&](TCanvas& c) { c.Draw(0, 0, picture); }},
    };
    TempFolder folder;
    for (const auto& [name, draw] : drawings)
        for (const Integer scale : {1, 3, 5}) {
            TBitmap printed;
            PrintedDrawing(printed, {32, 20}, draw, std::string(folder.Path()) + "/pens.pdf", scale, 1);
            EXPECT_EQ(Picture(printed, clNavy), Picture(screen, clNavy)) << name << ", " << scale;
            EXPECT_EQ(Picture(printed, clLime), Picture(screen, clLime)) << name << ", " << scale;
        }
}

// A picture's pens of one unit stretched two and three times print as the screen shows them: a
// unit of the picture wide, square at their ends and corners, their patterns in its units.  A 40
// x 24 picture: a dotted row 2 and a dashed column 36, a dash-dot rectangle (3, 5)-(30, 21) with
// lime gaps in opaque mode and a solid polyline within it along three of its sides, stretched
// onto the page at one and two printer pixels a pixel.
TEST(Printer, AStretchedPicturesThinPensPrintAsTheScreenShowsThem)
{
    TMetafile picture;
    picture.SetData(PictureOf({40, 24}, [](TCanvas& c) {
        c.Pen().SetColor(clNavy);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.MoveTo(1, 2);
        c.LineTo(39, 2);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.MoveTo(36, 23);
        c.LineTo(36, 4);
        c.SetBkMode(OPAQUE);
        c.SetBkColor(clLime);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Pen().SetStyle(TPenStyle::psDashDot);
        c.Rectangle(3, 5, 30, 21);
        c.Pen().SetStyle(TPenStyle::psSolid);
        c.Polyline({{6, 18}, {6, 8}, {26, 8}, {26, 18}});
    }));
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/stretched.pdf";
    for (const Integer times : {2, 3})
        for (const Integer scale : {1, 2}) {
            const TSize size{40 * times, 24 * times};
            auto draw = [&](TCanvas& c) { c.StretchDraw(Rect(0, 0, size.cx, size.cy), picture); };
            EXPECT_EQ(DrawnPixelsOtherThanOnTheScreen(size, draw, pdf, scale), 0) << times << " times at " << scale;
        }
}

// A thin pen's pattern runs through the middles of the picture's pixels, within the clip: a
// hairline dashed along row 10 of a picture clipped to all but columns 18 to 22, printed ten
// printer pixels to the picture's pixel, prints its dashes along the middle of the row, and none
// through the hole.
TEST(Printer, AHairlinesPatternPrintedLargerTakesTheMiddlesOfThePicturesPixels)
{
    TMetafile hairline;
    hairline.SetData(PictureOf({40, 20}, [](TCanvas& c) {
        c.ExcludeClipRect(18, 0, 22, 20);
        c.Pen().SetWidth(0);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.MoveTo(0, 10);
        c.LineTo(40, 10);
    }));
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/hairline.pdf";
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    printer.Canvas().StretchDraw(Rect(0, 0, 400, 200), hairline);
    printer.EndDoc();
    // the picture's part of the page read at the printer's resolution
    const TPoint offset{printer.Canvas().GetDeviceCaps(PHYSICALOFFSETX), printer.Canvas().GetDeviceCaps(PHYSICALOFFSETY)};
    Shell("pdftocairo -r 600 -f 1 -l 1 -x " + std::to_string(offset.X) + " -y " + std::to_string(offset.Y) +
          " -W 400 -H 200 -png -singlefile '" + pdf + "' '" + pdf + "'");
    TPicture read;
    read.LoadFromFile((pdf + ".png").c_str());
    TBitmap page;
    page.Assign(read.Graphic());
    // the first of the page's rows over the picture's row 10 that is not white, at its columns 5
    // and 15 of the first dash and 20 of the hole: the middle of the row, a page's pixel either
    // side
    auto inked = [&](Integer column) {
        for (Integer y = 100; y < 110; ++y)
            if (page.Canvas().Pixel(column * 10 + 5, y) != clWhite) return y;
        return Integer(-1);
    };
    EXPECT_NEAR(inked(5), 105, 1);
    EXPECT_NEAR(inked(15), 105, 1);
    EXPECT_EQ(inked(20), -1);
}

// Monochrome bitmaps print in the colours the screen paints them in, their 0 bits in the text
// colour and their 1 bits in the background colour: as a pattern brush, from the drawing's corner,
// in a fill and in a rectangle, and drawn stretched.  A drawing of 48 x 32 in red on yellow: an
// 8 x 8 pattern of an L and a slanting stroke filling (0, 0)-(24, 16) and a rectangle over
// (24, 0)-(48, 16), and a 6 x 4 bitmap stretched over (8, 16)-(32, 32).
TEST(Printer, MonochromeBitmapsPrintInTheTextAndBackgroundColours)
{
    TBitmap pattern, mono(6, 4, TPixelFormat::pf1bit);
    MonochromePattern(pattern);
    for (Integer y = 0; y < 4; ++y) mono.ScanLine(y)[0] = Byte(0x3C >> y);
    auto draw = [&](TCanvas& c) {
        c.Font().SetColor(clRed);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetBkColor(clYellow);
        c.FillRect(Rect(0, 0, 24, 16));
        c.Rectangle(24, 0, 48, 16);
        c.StretchDraw(Rect(8, 16, 32, 32), mono);
    };
    TempFolder folder;
    for (const Integer scale : {1, 3, 5})
        EXPECT_EQ(DrawnPixelsOtherThanOnTheScreen({48, 32}, draw, std::string(folder.Path()) + "/mono.pdf", scale), 0) << scale;
}

// A one-bit pattern prints in the text and background colours set on the canvas, as the screen
// paints it, though the printer's font counts its points at the printer's resolution: a drawing of
// 48 x 32 in navy on yellow, set on the canvas after its black font is taken, the 8 x 8 pattern of
// an L and a slanting stroke filling (0, 0)-(24, 16), a rectangle over (24, 0)-(48, 16), a
// polygon over (0, 16)-(24, 32) and a pattern blit over (24, 16)-(48, 32).
TEST(Printer, AOneBitPatternPrintsInTheColoursSetOnTheCanvas)
{
    TBitmap pattern;
    MonochromePattern(pattern);
    auto draw = [&](TCanvas& c) {
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetTextColor(clNavy);
        c.SetBkColor(clYellow);
        c.FillRect(Rect(0, 0, 24, 16));
        c.Rectangle(24, 0, 48, 16);
        c.Polygon({{0, 16}, {23, 16}, {23, 31}, {0, 31}});
        c.PatBlt(Rect(24, 16, 48, 32), PATCOPY);
    };
    TempFolder folder;
    for (const Integer scale : {1, 3})
        EXPECT_EQ(DrawnPixelsOtherThanOnTheScreen({48, 32}, draw, std::string(folder.Path()) + "/one-bit.pdf", scale), 0) << scale;
}

// A one-pixel outline of the picture prints where the screen draws it, its first column and row
// too, at one printer pixel to the picture's pixel and at two to five (a pen as many pixels wide
// there, over the picture's pixels): a 64 x 48 picture outlined, with a rectangle outlined inside
// it.
TEST(Printer, AnOutlineAtThePicturesEdgePrintsWhereTheScreenDrawsIt)
{
    const std::string outlines = PictureOf({64, 48}, [](TCanvas& c) {
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Rectangle(0, 0, 64, 48);
        c.Pen().SetColor(clRed);
        c.Rectangle(10, 10, 30, 25);
    });
    TempFolder folder;
    for (const Integer scale : {1, 2, 3, 4, 5})
        EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(outlines, std::string(folder.Path()) + "/outlines.pdf", scale), 0) << scale;
}

// Pens of every width print where the screen draws them, at one printer pixel to the drawing's
// pixel and at two to five.  A drawing of 96 x 72: for pens 2, 3 and 4 pixels wide, 30 pixels
// apart, a rectangle of 22 x 20 from (6, 6) (the first filled), a line across at row 40 and one
// down at column 26 from row 36, compared away from the lines' rounded ends.  Under a clip of
// thousands of pieces they go into the page's image and print there as the screen draws them: a
// 200 x 150 picture clipped to every other pixel, as a chess board, with rectangles outlined 1 to
// 6 pixels wide, 12 pixels inside one another, and lines a pixel wide across at row 75 and down at
// column 100, printed two, three and five printer pixels to its pixel.
TEST(Printer, WidePensPrintWhereTheScreenDrawsThem)
{
    auto draw = [](TCanvas& c) {
        c.Pen().SetColor(clNavy);
        c.Brush().SetColor(clYellow);
        for (const Integer width : {2, 3, 4}) {
            const Integer x = 6 + (width - 2) * 30;
            c.Pen().SetWidth(width);
            c.Rectangle(x, 6, x + 22, 26);
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.MoveTo(x, 40);
            c.LineTo(x + 22, 40);
            c.MoveTo(x + 26, 36);
            c.LineTo(x + 26, 70);
        }
    };
    std::vector<TRect> parts{Rect(0, 0, 96, 32)};
    for (const Integer x : {6, 36, 66}) parts.insert(parts.end(), {Rect(x + 4, 34, x + 18, 46), Rect(x + 20, 44, x + 30, 64)});
    TempFolder folder;
    for (const Integer scale : {1, 2, 3, 4, 5})
        EXPECT_EQ(DrawnPixelsOtherThanOnTheScreen({96, 72}, draw, std::string(folder.Path()) + "/pens.pdf", scale, parts), 0) << scale;
    const std::string clipped = PictureOf({200, 150}, [](TCanvas& c) {
        std::vector<TRect> squares;
        for (Integer y = 0; y < 150; ++y)
            for (Integer x = y % 2; x < 200; x += 2) squares.push_back(Rect(x, y, x + 1, y + 1));
        const TRegion board = TRegion::Union(squares);
        c.SelectClipRgn(&board);
        c.Pen().SetColor(clNavy);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        for (Integer width = 1; width <= 6; ++width) {
            const Integer inside = (width - 1) * 12;
            c.Pen().SetWidth(width);
            c.Rectangle(inside, inside, 200 - inside, 150 - inside);
        }
        c.Pen().SetWidth(1);
        c.MoveTo(3, 75);
        c.LineTo(197, 75);
        c.MoveTo(100, 3);
        c.LineTo(100, 147);
    });
    const std::string pdf = std::string(folder.Path()) + "/clipped.pdf";
    for (const Integer scale : {2, 3, 5}) {
        EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(clipped, pdf, scale), 0) << scale;
        EXPECT_EQ(ImagesPerPage(pdf), (std::map<int, int>{{1, 1}})) << scale;
    }
}

// Pens 1 to 6 units wide print at two and three printer pixels a unit on the pixels a screen of
// as many pixels a unit takes: pixel for pixel along the axes, and, at the round ends and joins and
// round the ellipse, in the same box and each pixel within a pixel of the other's ink.
TEST(Printer, PensOfEveryWidthPrintOnTheDenseScreensPixels)
{
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/pens.pdf";
    for (const TPenFigure& figure : PenFigures())
        for (Integer width = 1; width <= 6; ++width)
            for (const Integer ratio : {2, 3}) {
                auto draw = [&](TCanvas& c) {
                    c.Pen().SetColor(clNavy);
                    c.Pen().SetWidth(width);
                    figure.Draw(c);
                };
                TBitmap screen, printed;
                WhiteBitmap(screen, 40, 32, ratio);
                draw(screen.Canvas());
                PrintedDrawing(printed, {40, 32}, draw, pdf, ratio, ratio);
                TPixelBuffer shown;
                screen.GetPixels(shown);
                auto onScreen = [&](Integer x, Integer y) { return shown.Row(y)[x] & 0xFFFFFF; };
                auto onPage = [&](Integer x, Integer y) { return raster::ToPixel(printed.Canvas().Pixel(x, y)); };
                const std::string name = std::string(figure.Name) + " " + std::to_string(width) + " units wide at " +
                                         std::to_string(ratio) + " pixels a unit";
                EXPECT_EQ(PaintedBox(40 * ratio, 32 * ratio, onPage), PaintedBox(40 * ratio, 32 * ratio, onScreen)) << name;
                if (figure.Straight) {
                    EXPECT_EQ(DifferingAwayFrom(40, 32, ratio, onScreen, onPage, figure.Ends, width), 0) << name;
                }
                auto ink = [](auto at) { return [at](Integer x, Integer y) { return at(x, y) != 0xFFFFFF; }; };
                EXPECT_EQ(UnmatchedInk(40 * ratio, 32 * ratio, 1, ink(onScreen), ink(onPage)), 0) << name;
            }
}

// A picture clipped to a grid of holes (some 11 000 rectangles, more than a page should carry as
// a clip), then to a strip of it (some 300 there), printed five printer pixels to its pixel shows,
// read at a fifth of the printer's resolution, the pixels it shows on the screen: the rectangles
// drawn in each with their brush and pen, the holes white; and its PDF file is a twentieth of the
// picture's size at most.
TEST(Printer, APictureClippedToThousandsOfPiecesPrintsItsScreenPixels)
{
    constexpr Integer Width = 240, Height = 180, Scale = 5;
    std::vector<TRect> strips;
    for (Integer x = 0; x < Width; x += 2) strips.push_back(Rect(x, 0, x + 1, Height));
    for (Integer y = 0; y < Height; y += 2) strips.push_back(Rect(0, y, Width, y + 1));
    TMetafile picture;
    picture.SetSize(Width, Height);
    {
        TMetafileCanvas c(picture);
        const TRegion grid = TRegion::Union(strips);
        c.SelectClipRgn(&grid);
        c.Brush().SetColor(clBlue);
        c.Pen().SetColor(clRed);
        c.Rectangle(0, 0, Width, Height);
        c.IntersectClipRect(100, 0, 140, Height);
        c.Brush().SetColor(clYellow);
        c.Rectangle(90, 90, 150, 120);
    }
    TBitmap screen;
    WhiteBitmap(screen, Width, Height);
    screen.Canvas().Draw(0, 0, picture);

    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/grid.pdf";
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    // the picture placed where a fifth of the printer's pixels, counted from the page's corner, begin
    const TPoint offset{printer.Canvas().GetDeviceCaps(PHYSICALOFFSETX), printer.Canvas().GetDeviceCaps(PHYSICALOFFSETY)};
    const TPoint at{Scale - offset.X % Scale, Scale - offset.Y % Scale};
    printer.BeginDoc();
    printer.Canvas().StretchDraw(Bounds(at.X, at.Y, Width * Scale, Height * Scale), picture);
    printer.EndDoc();
    EXPECT_LT(static_cast<size_t>(std::filesystem::file_size(pdf)), picture.Data().size() / 20);
    // the cairo renderer puts a masked image's pixels where they fall, the other one blends them
    Shell("pdftocairo -r " + std::to_string(600 / Scale) + " -f 1 -l 1 -png -singlefile '" + pdf + "' '" + pdf + "'");
    TPicture page;
    page.LoadFromFile((pdf + ".png").c_str());
    TBitmap printed;
    printed.Assign(page.Graphic());
    int differing = 0;
    for (Integer y = 0; y < Height; ++y)
        for (Integer x = 0; x < Width; ++x)
            if (printed.Canvas().Pixel((offset.X + at.X) / Scale + x, (offset.Y + at.Y) / Scale + y) != screen.Canvas().Pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// Pictures clipped to strips every other pixel down and across (some 11 000 rectangles, more than
// a page should carry as a clip), printed five printer pixels to their pixel, show the pixels they
// show on the screen: bitmaps stretched over the picture through the strips, in one image, the
// last one's colours in the strips, the holes white; and saved states each taking the strips into
// the clip by exclusive or, a rectangle drawn through each, the clip by turns the holes (and the
// page around the picture) and the whole page.  Seven of them leave one image on the page, the
// last rectangle's through the holes; eight none, the last rectangle painted over all the image
// held.  The rectangles' outlines lie on the picture's edges, where the screen draws them.
TEST(Printer, PicturesClippedToThousandsOfStripsPrintTheirScreenPixels)
{
    TempFolder folder;
    const std::string dir = std::string(folder.Path()) + "/";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(StripClippedBitmapsPicture(3, 240, 180), dir + "bitmaps.pdf", 5), 0);
    EXPECT_EQ(ImagesPerPage(dir + "bitmaps.pdf"), (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(ExclusiveOrSavedClipsPicture(7, 240, 180), dir + "seven.pdf", 5), 0);
    EXPECT_EQ(ImagesPerPage(dir + "seven.pdf"), (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(ExclusiveOrSavedClipsPicture(8, 240, 180), dir + "eight.pdf", 5), 0);
    EXPECT_EQ(ImagesPerPage(dir + "eight.pdf"), (std::map<int, int>{}));
}

// Rectangles under a clip of 9 000 holes of a pixel, a line down or across the picture after each,
// print as the screen shows them, the holes white; the clip goes to the page once, not with every
// rectangle: a thousand rectangles make a PDF file hardly larger than a hundred do.
TEST(Printer, RectanglesUnderAClipOfThousandsOfHolesTakeItOnce)
{
    TempFolder folder;
    const std::string few = std::string(folder.Path()) + "/few.pdf", many = std::string(folder.Path()) + "/many.pdf";
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(FineClippedRectanglesPicture(100, false), few, 5), 0);
    EXPECT_EQ(PrintedPixelsOtherThanOnTheScreen(FineClippedRectanglesPicture(1000, false), many, 5), 0);
    EXPECT_LT(std::filesystem::file_size(many), std::filesystem::file_size(few) * 2)
        << std::filesystem::file_size(few) << " and " << std::filesystem::file_size(many) << " bytes";
}

// Strips 10 pixels wide every 20 down and across 3000 x 3000: 22 650 rectangles.
TRegion GridOfStrips()
{
    std::vector<TRect> strips;
    for (Integer at = 0; at < 3000; at += 20) strips.insert(strips.end(), {Rect(at, 0, at + 10, 3000), Rect(0, at, 3000, at + 10)});
    return TRegion::Union(strips);
}

// Operations clipped to a grid of holes, far more pieces than a page should carry, go to a page as
// one image, however many they are, under what is painted after them: on the first page ten
// rectangles each of its own colour, a black square painted unclipped over them, then one more
// rectangle through the grid over its left half; on the second page one rectangle.  The grid shows
// the last colour painted into it, the square where painted last, the holes white or the square.
TEST(Printer, OperationsClippedToThousandsOfPiecesMakeOneImageAPage)
{
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/grid.pdf";
    const TRegion grid = GridOfStrips();
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.Pen().SetStyle(TPenStyle::psClear);
    c.SelectClipRgn(&grid);
    for (Integer i = 0; i < 10; ++i) {
        c.Brush().SetColor(i < 9 ? TColor(0x102030 * i) : clBlue);
        c.Rectangle(0, 0, 3000 + i, 3000);
    }
    c.SelectClipRgn(nullptr);
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(1000, 1000, 2000, 2000));
    c.SelectClipRgn(&grid);
    c.Brush().SetColor(clLime);
    c.FillRect(Rect(0, 1000, 1500, 2000));
    printer.NewPage();
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 3000, 3000));
    printer.EndDoc();

    EXPECT_EQ(ImagesPerPage(pdf), (std::map<int, int>{{1, 1}, {2, 1}})) << Shell("pdfimages -list '" + pdf + "'");
    // points in the middle of a strip and of a hole, read at a third of the printer's resolution
    TPrintedPage first(pdf, 1, 200), second(pdf, 2, 200);
    EXPECT_EQ(first.At(2505, 505), clBlue);
    EXPECT_EQ(first.At(2515, 2515), clWhite);
    EXPECT_EQ(first.At(1705, 1705), clBlack);   // the square over the grid
    EXPECT_EQ(first.At(1715, 1715), clBlack);
    EXPECT_EQ(first.At(1205, 1205), clLime);    // the grid over the square
    EXPECT_EQ(first.At(1215, 1215), clBlack);
    EXPECT_EQ(second.At(2505, 505), clRed);
    EXPECT_EQ(second.At(2515, 2515), clWhite);
}

// The image of a page's operations clipped to thousands of pieces holds only what shows of them:
// a square filled through a grid of holes, then a black rectangle filled unclipped over the
// square's top two thirds, leave an image a third as high as wide, below the rectangle.
TEST(Printer, AnImageOfOperationsPaintedOverInPartHoldsOnlyWhatShows)
{
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/grid.pdf";
    const TRegion grid = GridOfStrips();
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.SelectClipRgn(&grid);
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(0, 0, 3000, 3000));
    c.SelectClipRgn(nullptr);
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(0, 0, 3000, 2000));
    printer.EndDoc();

    const std::vector<TPdfImage> images = Images(pdf);
    ASSERT_EQ(images.size(), 1u) << Shell("pdfimages -list '" + pdf + "'");
    EXPECT_NEAR(double(images[0].Height) / images[0].Width, 1.0 / 3, 0.01) << images[0].Width << " x " << images[0].Height;
    TPrintedPage page(pdf, 1, 200);
    EXPECT_EQ(page.At(2505, 2505), clBlue);
    EXPECT_EQ(page.At(2515, 2515), clWhite);
    EXPECT_EQ(page.At(1505, 1505), clBlack);
    EXPECT_EQ(page.At(1515, 1515), clBlack);
}

// Polygons print by the canvas's fill mode, and polygons drawn together as one figure: a
// pentagram's centre is inside it by the winding rule only, a square inside another, going the
// same way, is a hole by the alternate rule only.
TEST(Printer, PolygonsPrintByTheFillModeAsOneFigure)
{
    TempFolder folder;
    for (const int mode : {ALTERNATE, WINDING}) {
        const std::string pdf = std::string(folder.Path()) + (mode == WINDING ? "/winding.pdf" : "/alternate.pdf");
        PrintClipped(pdf, Rect(0, 0, 6000, 3000), {}, [mode](TCanvas& c) {
            c.SetPolyFillMode(mode);
            c.Pen().SetStyle(TPenStyle::psClear);
            c.Brush().SetColor(clBlack);
            c.Polygon({{1500, 500}, {2100, 2300}, {500, 1200}, {2500, 1200}, {900, 2300}});
            c.PolyPolygon({{3000, 500}, {5000, 500}, {5000, 2500}, {3000, 2500}, {3500, 1000}, {4500, 1000}, {4500, 2000}, {3500, 2000}},
                          {4, 4});
        });
        TPrintedPage page(pdf);
        const TColor centres = mode == WINDING ? clBlack : clWhite;
        EXPECT_EQ(page.At(1500, 1500), centres) << mode;   // the pentagram's centre
        EXPECT_EQ(page.At(1500, 800), clBlack) << mode;    // one of its points
        EXPECT_EQ(page.At(4000, 1500), centres) << mode;   // the inner square
        EXPECT_EQ(page.At(3200, 1500), clBlack) << mode;   // the ring between the squares
        EXPECT_EQ(page.At(2800, 1500), clWhite) << mode;   // between the figures
    }
}

// A page of 3000 lines drawn from a fixed sequence: a PDF file of some 60 KB.
void DrawManyLines(TPrinter& printer)
{
    std::minstd_rand numbers(1);
    TCanvas& c = printer.Canvas();
    for (int i = 0; i < 3000; ++i) {
        c.MoveTo(Integer(numbers() % 4000), Integer(numbers() % 6000));
        c.LineTo(Integer(numbers() % 4000), Integer(numbers() % 6000));
    }
}

// A PDF file printed over a file with a second name is seen by both names, and is there only once
// the job is over. Where it cannot be written the job ends all the same, the file there stays as
// it was and the error names it with the system's reason: a full disk, a read-only one, and a
// full temp folder (with 0 and 16 KB left), where the toolkit writes the file cut short without a
// word.
TEST(Printer, APdfFileIsWrittenWholeOnceTheJobIsOver)
{
    TempFolder folder;
    WriteAllBytes(folder / "page.pdf", "previous");
    std::filesystem::create_hard_link(folder / "page.pdf", folder / "second name.pdf");
    const SmallFileSystem disk(64), readOnly(64), temp(256);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here";
    WriteAllBytes(disk / "page.pdf", "previous");
    disk.Fill();
    WriteAllBytes(readOnly / "page.pdf", "previous");
    ASSERT_EQ(::mount(nullptr, readOnly.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const String tempFull = "the temporary folder " + String(temp.Path()) + "/: No space left on device";
    const struct {
        std::string File;
        size_t TempLeft;   // KB left in the temp folder; all of it where none is given
        String Reason;     // empty: written
    } cases[] = {
        {folder / "second name.pdf", 256, ""},
        {disk / "page.pdf", 256, "No space left on device"},
        {readOnly / "page.pdf", 256, "Read-only file system"},
        {folder / "page.pdf", 0, tempFull},
        {folder / "page.pdf", 16, tempFull},
    };
    const EnvScope tempFolder("TMPDIR", temp.Path().c_str());
    for (const auto& c : cases) {
        temp.Fill(c.TempLeft * 1024);
        const std::string before = ReadAllBytes(c.File);
        TPrinter printer;
        printer.SetOutputFileName(String(c.File));
        printer.BeginDoc();
        DrawManyLines(printer);
        EXPECT_EQ(ReadAllBytes(c.File), before) << c.File;
        try {
            printer.EndDoc();
            EXPECT_TRUE(c.Reason.IsEmpty()) << c.File << ", " << c.TempLeft << " KB left";
            EXPECT_TRUE(PdfFileIsWhole(ReadAllBytes(c.File)));
        } catch (const EPrintFileError& e) {
            EXPECT_EQ(e.Message(), "Unable to write the file " + String(c.File) + ": " + c.Reason) << c.TempLeft << " KB left";
            EXPECT_EQ(ReadAllBytes(c.File), before) << c.File;
        }
        EXPECT_FALSE(printer.Printing()) << c.File;
    }
    EXPECT_EQ(ReadAllBytes(folder / "page.pdf"), ReadAllBytes(folder / "second name.pdf"));
    EXPECT_EQ(ReadAllBytes(disk / "page.pdf"), "previous");
    EXPECT_EQ(ReadAllBytes(readOnly / "page.pdf"), "previous");

    // Written in place where the disk fails from the cut of its end on, the previous bytes not put
    // back either: the message says where they are kept.
    temp.Fill(256 * 1024);
    TPrinter printer;
    printer.SetOutputFileName(String(folder / "page.pdf"));
    printer.BeginDoc();
    DrawManyLines(printer);
    const DiskFailingFrom failing("ftruncate");
    try {
        printer.EndDoc();
        ADD_FAILURE() << "printed";
    } catch (const EPrintFileError& e) {
        EXPECT_TRUE(e.Message().ToUtf8().starts_with("Unable to write the file " + folder / "page.pdf" +
                                                     ": Input/output error. The file may be damaged: its previous "
                                                     "content is kept in " + folder.Path() + "/.dorvane-rollback-"))
            << e.Message().ToUtf8();
    }
}

// A PDF file that cannot be written is named as it is shown, whatever its name holds.
TEST(Printer, APdfFileThatCannotBeWrittenIsNamedAsItIsShown)
{
    TempFolder folder;
    for (const TShownName& n : ShownNames) {
        TPrinter printer;
        printer.SetOutputFileName(String(folder / "missing/" + n.Name));
        printer.BeginDoc();
        DrawManyLines(printer);
        try {
            printer.EndDoc();
            ADD_FAILURE() << n.Shown;
        } catch (const EPrintFileError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Unable to write the file " + folder.Path() + "/missing/" + n.Shown + ": No such file or directory");
        }
    }
}

// A page of the printer filled by fills of a small pattern as many as a page carries as vectors,
// so that its fills after go to its image.
void SpendThePagesPatterns(TCanvas& c)
{
    TBitmap pattern;
    pattern.SetSize(8, 8);
    c.Brush().SetBitmap(&pattern);
    for (Integer i = 0; i < 512; ++i) c.FillRect(Bounds(i % 32 * 100, i / 32 * 100, 100, 100));
}

// The bytes the process maps.
int64_t MappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// The memory held to `more` bytes beyond what the process maps, while it lives.  What the heap
// holds free is taken up first, in blocks from 1 MB down to 32 bytes, each size until the process
// maps more (64 KB of blocks at a time), the heap growing by no more than it is asked for, so that
// nothing freed before stands in for the room given.  Nothing where the address space cannot be
// held (the address sanitizer).
class TRoom {
public:
    explicit TRoom(int64_t more) : FLimit(more) {}
    bool Set() const { return FLimit.Set(); }

private:
    static std::vector<std::unique_ptr<char[]>> TakeUpFreeMemory()
    {
        std::vector<std::unique_ptr<char[]>> blocks;
#if !defined(__SANITIZE_ADDRESS__)
        mallopt(M_TOP_PAD, 0);
        blocks.reserve(1 << 20);
        for (size_t size = 1 << 20; size >= 32; size /= 2)
            for (const int64_t mapped = MappedBytes(); blocks.size() < blocks.capacity() && MappedBytes() == mapped;)
                for (size_t i = 0; i < std::max<size_t>(1, (64 << 10) / size); ++i) blocks.emplace_back(new char[size]);
#endif
        return blocks;
    }
    std::vector<std::unique_ptr<char[]>> FTaken = TakeUpFreeMemory();
    TAddressSpaceLimit FLimit;
};

// The corners of a polygon of a million of them over a page, which the page's content takes 12 MB
// to hold.
const std::vector<TPoint>& AMillionCorners()
{
    static const std::vector<TPoint> points = [] {
        std::vector<TPoint> made;
        for (Integer i = 0; i < 1000000; ++i) made.push_back({i % 4000, Integer(Int64{i} * 7919 % 6000)});
        return made;
    }();
    return points;
}

// The file's bytes.
std::string BytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A job whose memory runs out fails with the reason, puts no file in place, and leaves the printer
// and the process to go on.  The memory is held to some megabytes beyond what the job holds at
// a step of it:
// - 4 MB at a polygon of a million corners, which the canvas copies (8 MB), and 48 MB, where the
//   toolkit would take some 60 MB to paint it;
// - 8 MB at a fill of a pattern of 2 048 x 2 048 colours (an image of 16 MB), at a bitmap as large
//   drawn stretched, at a fill into the page's image that needs the whole page's pixels (48 MB), at
//   a new page and at the job's end that put the page's image in the file (36 MB of pixels), and at
//   the job's end as the file's writer packs the page's content of some 12 MB (a polygon of a
//   million corners);
// - 56 MB at fills of a one-bit pattern of 4 096 x 4 096 on two backgrounds to the job's end: the
//   writer would make images of it in colours, 64 MB each, and leave one it could not make empty.
// Each time the step raises EPrinter and the job goes: the printer prints no more, and its steps
// say so; the file there keeps its bytes, and the next job prints into it whole.
TEST(Printer, AJobWhoseMemoryRunsOutFailsAndPutsNoFileInPlace)
{
    TBitmap large(2048, 2048);
    for (Integer y = 0; y < 2048; ++y) std::fill_n(reinterpret_cast<Cardinal*>(large.ScanLine(y)), 2048, Cardinal(y * 0x10203));
    TBrush pattern;
    pattern.SetBitmap(&large);
    TBitmap oneBit(4096, 4096, TPixelFormat::pf1bit);
    for (Integer y = 0; y < 4096; ++y)
        for (Integer x = 0; x < 512; ++x) static_cast<Byte*>(oneBit.ScanLine(y))[x] = Byte(x * 37 + y * 11);
    // fills into the page's image at two far corners of the page, which take the whole page's pixels
    auto corners = [](TPrinter& p) {
        p.Canvas().FillRect(Rect(0, 0, 50, 50));
        p.Canvas().FillRect(Rect(p.PageWidth() - 50, p.PageHeight() - 50, p.PageWidth(), p.PageHeight()));
    };
    auto cornersFilled = [&](TPrinter& p) {
        SpendThePagesPatterns(p.Canvas());
        corners(p);
    };
    const std::vector<TPoint>& million = AMillionCorners();
    auto polygon = [&](TPrinter& p) { p.Canvas().Polygon(million); };
    constexpr int64_t MB = 1 << 20;
    struct Case {
        const char* Point;
        int64_t Room;
        std::function<void(TPrinter&)> Before, Step;
    };
    const Case cases[] = {
        {"a polygon copied by the canvas", 4 * MB, nullptr, polygon},
        {"a polygon painted", 48 * MB, nullptr, polygon},
        {"a fill of a large pattern", 8 * MB, nullptr,
         [&](TPrinter& p) {
             p.Canvas().Brush().Assign(pattern);
             p.Canvas().FillRect(Rect(0, 0, 400, 400));
         }},
        {"a large bitmap drawn", 8 * MB, nullptr, [&](TPrinter& p) { p.Canvas().StretchDraw(Rect(0, 0, 400, 400), large); }},
        {"a fill into the page's image", 8 * MB, [](TPrinter& p) { SpendThePagesPatterns(p.Canvas()); }, corners},
        {"a new page", 8 * MB, cornersFilled, [](TPrinter& p) { p.NewPage(); }},
        {"the end, with the page's image", 8 * MB, cornersFilled, [](TPrinter& p) { p.EndDoc(); }},
        {"the end, as the file is written", 8 * MB, polygon, [](TPrinter& p) { p.EndDoc(); }},
        {"a one-bit pattern's images", 56 * MB, [&](TPrinter& p) { p.Canvas().Brush().SetBitmap(&oneBit); },
         [](TPrinter& p) {
             TCanvas& c = p.Canvas();
             c.SetTextColor(clNavy);
             for (const TColor background : {clWhite, clYellow}) {
                 c.SetBkColor(background);
                 c.FillRect(Rect(0, background == clWhite ? 0 : 3000, 4000, background == clWhite ? 3000 : 6000));
             }
             p.EndDoc();
         }},
    };
    TempFolder folder;
    const std::string pdf = folder.Path() + "/job.pdf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Point);
        std::ofstream(pdf) << "kept";
        TPrinter printer;
        printer.SetOutputFileName(pdf.c_str());
        printer.BeginDoc();
        if (c.Before) c.Before(printer);
        {
            const TRoom limit(c.Room);
            if (!limit.Set()) GTEST_SKIP() << "no address-space limit here";
            try {
                c.Step(printer);
                ADD_FAILURE() << "no failure";
            } catch (const EPrinter& e) {
                EXPECT_EQ(e.Message(), "Not enough memory to print");
            }
        }
        EXPECT_FALSE(printer.Printing());
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { printer.NewPage(); }, [&] { printer.EndDoc(); }, [&] { printer.Abort(); }}) {
            try {
                step();
                ADD_FAILURE() << "no failure";
            } catch (const EPrinter& e) {
                EXPECT_EQ(e.Message(), "Printer is not currently printing");
            }
        }
        EXPECT_TRUE(BytesOf(pdf) == "kept");
        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, "Dam");
        printer.EndDoc();
        EXPECT_TRUE(PdfFileIsWhole(BytesOf(pdf)));
    }
}

// A job's start whose memory runs out fails with the reason, wherever it runs out: as the job sets
// up its printer and its file's writer, begins its painter or its page, the memory held to every
// 32 KB up to 2 MB beyond what the process maps.  A job begun is aborted, and the printer prints
// the next job whole.
TEST(Printer, AJobsStartFailsWhereverItsMemoryRunsOut)
{
    TempFolder folder;
    const std::string pdf = folder.Path() + "/start.pdf";
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();   // what the first job of the process sets up once (the toolkit's printing)
    printer.Abort();
    int failed = 0, begun = 0;
    for (int64_t room = 0; room <= 2 << 20; room += 32 << 10) {
        SCOPED_TRACE(room);
        {
            const TRoom limit(room);
            if (!limit.Set()) GTEST_SKIP() << "no address-space limit here";
            try {
                printer.BeginDoc();
                ++begun;
            } catch (const EPrinter& e) {
                EXPECT_EQ(e.Message(), "Not enough memory to print");
                EXPECT_FALSE(printer.Printing());
                ++failed;
            }
        }
        if (printer.Printing()) printer.Abort();
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(begun, 0);
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, "Dam");
    printer.EndDoc();
    EXPECT_TRUE(PdfFileIsWhole(BytesOf(pdf)));
}

// An aborted job writes nothing and goes with all it held: a page of a text, a bitmap stretched and
// a pattern fill, aborted, leave the file there as it was, and the next job prints into it whole.
TEST(Printer, AnAbortedJobWritesNothing)
{
    TempFolder folder;
    const std::string pdf = folder.Path() + "/aborted.pdf";
    std::ofstream(pdf) << "kept";
    TBitmap bitmap;
    Noise(bitmap, 16, 16, 7);
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, "Dam");
    printer.Canvas().StretchDraw(Rect(100, 200, 500, 600), bitmap);
    printer.Canvas().Brush().SetBitmap(&bitmap);
    printer.Canvas().FillRect(Rect(600, 200, 1000, 600));
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(BytesOf(pdf) == "kept");
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, "Dam");
    printer.EndDoc();
    EXPECT_TRUE(PdfFileIsWhole(BytesOf(pdf)));
}

// The memory the process holds in its pages, and the files it holds open.
int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

size_t OpenFiles()
{
    return size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Jobs that fail one after another hold nothing of theirs after them: forty jobs of a polygon of
// 100 000 corners (some 6 MB in the toolkit, the page's content included) and a text, each failing
// at its end for want of the room to write its page, the memory held to 8 MB beyond what the
// process maps, leave the process no larger than the first does, within 8 MB, with as many files
// open.
TEST(Printer, FailingJobsInARowHoldNothingOfTheirsAfterThem)
{
    TempFolder folder;
    const std::string pdf = folder.Path() + "/failing.pdf";
    std::vector<TPoint> points(AMillionCorners().begin(), AMillionCorners().begin() + 100000);
    TPrinter printer;
    printer.SetOutputFileName(pdf.c_str());
    int64_t resident = 0;
    size_t files = 0;
    for (int job = 0; job < 41; ++job) {
        printer.BeginDoc();
        printer.Canvas().Polygon(points);
        printer.Canvas().TextOut(100, 100, "Dam");
        {
            const TAddressSpaceLimit limit(8 << 20);
            if (!limit.Set()) GTEST_SKIP() << "no address-space limit here";
            EXPECT_THROW(printer.EndDoc(), EPrinter) << job;
        }
        if (job > 0) continue;
        resident = ResidentBytes();
        files = OpenFiles();
    }
    EXPECT_LT(ResidentBytes() - resident, 8 << 20);
    EXPECT_EQ(OpenFiles(), files);
}

// A PDF file is whole when every object its table lists begins where the table says and the file
// ends with the trailer: a file cut short anywhere, with bytes missing in the middle, or with an
// entry of the table changed is not.
TEST(Printer, APdfFileIsWholeOnlyWithEveryObjectWhereItsTableSays)
{
    TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName(String(folder / "page.pdf"));
    printer.BeginDoc();
    DrawManyLines(printer);
    printer.EndDoc();
    const std::string pdf = ReadAllBytes(folder / "page.pdf");
    ASSERT_TRUE(PdfFileIsWhole(pdf));
    const size_t table = pdf.rfind("xref\n0 ");
    ASSERT_NE(table, std::string::npos);
    std::string entryChanged = pdf;
    entryChanged[pdf.find(" n ", table) - 7] ^= 1;   // a digit of the first object's offset
    const struct {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"cut before its last line", pdf.substr(0, pdf.rfind("%%EOF"))},
        {"cut within its table", pdf.substr(0, table + 40)},
        {"cut in half", pdf.substr(0, pdf.size() / 2)},
        {"without 4096 bytes in the middle", pdf.substr(0, 8192) + pdf.substr(12288)},
        {"with an entry of its table changed", entryChanged},
        {"nothing", std::string()},
    };
    for (const auto& c : cases) EXPECT_FALSE(PdfFileIsWhole(c.Bytes)) << c.What;
}

// Every stream a PDF file's writer compressed holds bytes, and a file where one is empty does not
// hold what was drawn: a page of a text, a bitmap stretched and a pattern fill, with the page's
// content, the font's program, or the bitmap's image left empty, as the writer leaves one it could
// not compress or make.
TEST(Printer, AStreamTheWriterLeftEmptyIsFound)
{
    TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName(String(folder / "page.pdf"));
    printer.BeginDoc();
    TBitmap bitmap;
    Noise(bitmap, 16, 16, 7);
    printer.Canvas().TextOut(100, 100, "Dam");
    printer.Canvas().StretchDraw(Rect(100, 200, 500, 600), bitmap);
    printer.Canvas().Brush().SetStyle(TBrushStyle::bsCross);
    printer.Canvas().FillRect(Rect(600, 200, 1000, 600));
    printer.EndDoc();
    const std::string pdf = ReadAllBytes(folder / "page.pdf");
    ASSERT_TRUE(PdfStreamsHoldTheirBytes(pdf));
    // the file with the stream of the first object whose dictionary holds `key` emptied
    auto emptied = [&](const std::string& key) {
        const size_t body = pdf.find("stream\n", pdf.find(key)) + 7;
        return pdf.substr(0, body) + pdf.substr(pdf.find("\nendstream", body));
    };
    const std::string contents = "\n" + std::to_string(std::atoi(pdf.c_str() + pdf.find("/Contents ") + 10)) + " 0 obj";
    for (const std::string& key : {contents, std::string("/Length1"), std::string("/Subtype /Image")})
        EXPECT_FALSE(PdfStreamsHoldTheirBytes(emptied(key))) << key;
}

// Outside a job the canvas answers for the printer as it is set now: turned to landscape, its
// paper is wider than high, and back.
TEST(Printer, CanvasAnswersForTheOrientationSetLast)
{
    TPrinter printer;
    printer.SetOutputFileName("/tmp/unused.pdf");
    const HDC dc = printer.Canvas().Handle();
    for (const auto orientation : {TPrinterOrientation::poLandscape, TPrinterOrientation::poPortrait}) {
        printer.SetOrientation(orientation);
        const bool landscape = orientation == TPrinterOrientation::poLandscape;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH) > GetDeviceCaps(dc, PHYSICALHEIGHT), landscape);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), printer.PageWidth());
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), printer.PageHeight());
    }
}

// A text given its characters' advances (a picture's, recorded at the screen's resolution) is
// printed with each letter where they say: two bars an inch apart, whatever the font's advance.
// The same after 1 000 blanks that lie off the page to its left.
TEST(Printer, TextGivenItsAdvancesPrintsEachLetterWhereTheySay)
{
    for (const Integer before : {0, 1000}) {
        TempFolder folder;
        const String dir = String(folder.Path()) + "/";
        TPrinter printer;
        printer.SetOutputFileName(dir + "letters.pdf");
        printer.BeginDoc();
        TCanvas& c = printer.Canvas();
        c.Font().SetName("Arial");
        c.Font().SetHeight(-200);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        std::vector<Integer> advances(size_t(before), 200);
        advances.insert(advances.end(), {600, 50});
        c.Execute({.Kind = TCanvasOp::opText, .Points = {{600 - 200 * before, 600}},
                   .Text = StringOfChar(u' ', before) + "II", .Advances = advances});
        printer.EndDoc();
        Shell("pdftoppm -r 60 -aa no -aaVector no -f 1 -l 1 -png -singlefile '" + (dir + "letters.pdf").ToUtf8() + "' '" +
              (dir + "letters").ToUtf8() + "'");
        TPicture pic;
        pic.LoadFromFile(dir + "letters.png");
        TBitmap page;
        page.Assign(pic.Graphic());
        // the columns of the page at 60 dots per inch where a bar begins, across the letters' middle
        const Integer y = (c.GetDeviceCaps(PHYSICALOFFSETY) + 600 + 100) / 10;
        std::vector<Integer> starts;
        for (Integer x = 1; x < page.Width(); ++x)
            if (page.Canvas().Pixel(x, y) == clBlack && page.Canvas().Pixel(x - 1, y) != clBlack) starts.push_back(x);
        ASSERT_EQ(starts.size(), 2u) << before;
        EXPECT_NEAR(starts[1] - starts[0], 60, 1) << before;
    }
}

// A picture's small texts, recorded at the screen's resolution and printed six and a half times
// as large, read whole from the page: no word falls apart into letters, and each text still starts
// and ends where the picture has it, scaled.
TEST(Printer, PicturesSmallTextsPrintedLargerReadWhole)
{
    const char* const texts[] = {"Seismic #2 combination - Peak accelerations (stress analysis)",
                                 "vertical +1.000 x 0.170 g, downward", "Moment   0.706 (fails)"};
    struct TLine {
        String Text;
        Integer Width;   // screen pixels
    };
    std::vector<TLine> lines;   // 20 screen pixels apart from the top, 10 from the left
    TMetafile picture;
    picture.SetSize(640, 500);
    {
        TMetafileCanvas mc(picture);
        mc.Brush().SetStyle(TBrushStyle::bsClear);
        for (const char* name : {"Arial", "Tahoma"})
            for (const Integer size : {6, 7, 8, 9, 12})
                for (const char* text : texts) {
                    mc.Font().SetName(name);
                    mc.Font().SetSize(size);
                    mc.TextOut(10, 10 + 20 * Integer(lines.size()), text);
                    lines.push_back({text, mc.TextWidth(text)});
                }
    }
    TempFolder folder;
    const String pdf = String(folder.Path()) + "/small.pdf";
    TPrinter printer;
    printer.SetOutputFileName(pdf);
    printer.BeginDoc();
    const double scale = 6.5;
    TCanvas& c = printer.Canvas();
    c.StretchDraw(Rect(0, 0, Integer(picture.Width() * scale), Integer(picture.Height() * scale)), picture);
    const TPoint offset = {c.GetDeviceCaps(PHYSICALOFFSETX), c.GetDeviceCaps(PHYSICALOFFSETY)};
    printer.EndDoc();

    // the words of each line with the span they take, in points
    std::istringstream words(Shell("pdftotext -bbox '" + pdf.ToUtf8() + "' - | grep '<word '"));
    std::vector<std::string> read(lines.size());
    std::vector<std::pair<double, double>> spans(lines.size(), {1e9, -1e9});
    const double point = 72.0 / 600;   // of a printer pixel
    for (std::string word; std::getline(words, word);) {
        double x1, y1, x2, y2;
        const char* box = " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"";
        if (std::sscanf(word.c_str(), box, &x1, &y1, &x2, &y2) != 4) continue;
        const std::string text = word.substr(word.find('>') + 1, word.rfind("</word>") - word.find('>') - 1);
        const double middle = ((y1 + y2) / 2 / point - offset.Y) / scale;   // screen pixels
        const auto line = static_cast<size_t>(std::lround((middle - 16) / 20));
        ASSERT_LT(line, lines.size()) << word;
        read[line] += (read[line].empty() ? "" : " ") + text;
        spans[line] = {std::min(spans[line].first, x1), std::max(spans[line].second, x2)};
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        std::string expected;   // the words with one blank between them
        std::istringstream split(lines[i].Text.ToUtf8());
        for (std::string w; split >> w;) expected += (expected.empty() ? "" : " ") + w;
        EXPECT_EQ(read[i], expected);
        // where the screen's text starts and ends, scaled: within a screen pixel
        EXPECT_NEAR(spans[i].first / point - offset.X, 10 * scale, scale);
        EXPECT_NEAR(spans[i].second / point - offset.X, (10 + lines[i].Width) * scale, scale);
    }
}

// A picture of lines read right to left or of both directions, recorded at the screen's size and
// printed at one, two and three printer pixels a unit, prints each line's letters as the line
// drawn on the page at that size prints them, in the same order: each ink pixel of either within a
// pixel of the other's, along a line that may be a little longer or shorter (the recording's
// advances are the screen's pixels, rounded).  Letters laid one by one in the line's order at the
// font's advances stand reversed, scattered or over one another.  The lines in DejaVu Sans of 14
// pixels from (4, 8), 32 pixels apart (none reaches into another's 32 rows), on a picture 200 wide.
TEST(Printer, LinesOfEitherDirectionRecordedPrintTheLettersTheyPrintDrawn)
{
    const std::vector<String>& lines = TwoWayLines();
    const TSize size{200, 32 * Integer(lines.size())};
    auto text = [&](TCanvas& c) {
        c.Font().SetName("DejaVu Sans");
        c.Font().SetHeight(-14);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        for (size_t i = 0; i < lines.size(); ++i) c.TextOut(4, 8 + 32 * Integer(i), lines[i]);
    };
    TMetafile picture;
    picture.SetData(PictureOf(size, text));
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/lines.pdf";
    for (const Integer scale : {1, 2, 3}) {
        TBitmap played, drawn;
        PrintedDrawing(played, size, [&](TCanvas& c) { c.Draw(0, 0, picture); }, pdf, scale, scale);
        PrintedDrawing(drawn, size, text, pdf, scale, scale);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Integer top = 32 * scale * Integer(i);
            auto ink = [&](TBitmap& page) {
                return [&page, top](Integer x, Integer y) { return page.Canvas().Pixel(x, top + y) != clWhite; };
            };
            const double unmatched = UnmatchedInkAlongTheLine(size.cx * scale, 32 * scale, ink(played), ink(drawn));
            EXPECT_LT(unmatched, 0.01) << scale << " printer pixels a unit: " << lines[i].ToUtf8();
        }
    }
}

// A long line prints on the page the part of it the page shows, where the whole line has it: a
// line of 3 000 units whose last words alone reach the page prints them as they print alone
// from where the line puts them, each ink pixel of either within a pixel of the other's.
TEST(Printer, ALongLinePrintsThePartThePageShowsWhereTheLineHasIt)
{
    String before;
    while (before.Length() < 3000) before += "Uplift under the heel of the dam ";
    const String seen = "Crest 12.75 m, uplift 0.706";
    auto font = [](TCanvas& c) {
        c.Font().SetName("DejaVu Sans");
        c.Font().SetHeight(-14);
        c.Brush().SetStyle(TBrushStyle::bsClear);
    };
    TempFolder folder;
    const std::string pdf = std::string(folder.Path()) + "/long.pdf";
    TBitmap whole, alone;
    PrintedDrawing(whole, {200, 24}, [&](TCanvas& c) {
        font(c);
        c.TextOut(4 - c.TextWidth(before), 8, before + seen);
    }, pdf, 1, 1);
    PrintedDrawing(alone, {200, 24}, [&](TCanvas& c) {
        font(c);
        c.TextOut(4, 8, seen);
    }, pdf, 1, 1);
    auto ink = [](TBitmap& page) { return [&page](Integer x, Integer y) { return page.Canvas().Pixel(x, y) != clWhite; }; };
    EXPECT_LT(UnmatchedInk(200, 24, 1, ink(whole), ink(alone)), 0.01);
}

// A text's letters lie as far below its top on paper as on a bitmap: printed ten times as large
// as on the screen and seen at a tenth of the printer's resolution, a Tahoma "H" begins on the
// row the screen's does.
TEST(Printer, TextsLieBelowTheirTopAsOnTheScreen)
{
    TBitmap screen;
    WhiteBitmap(screen, 20, 20);
    screen.Canvas().Font().SetName("Tahoma");
    screen.Canvas().Font().SetHeight(-11);
    screen.Canvas().TextOut(0, 0, "H");
    Integer screenTop = -1;
    for (Integer y = 0; y < 20 && screenTop < 0; ++y)
        for (Integer x = 0; x < 20; ++x)
            if (screen.Canvas().Pixel(x, y) == clBlack) screenTop = y;
    ASSERT_GT(screenTop, 0);

    TempFolder folder;
    const String dir = String(folder.Path()) + "/";
    TPrinter printer;
    printer.SetOutputFileName(dir + "top.pdf");
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.Font().SetName("Tahoma");
    c.Font().SetHeight(-110);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.TextOut(600, 600, "H");
    const TPoint offset = {c.GetDeviceCaps(PHYSICALOFFSETX), c.GetDeviceCaps(PHYSICALOFFSETY)};
    printer.EndDoc();
    Shell("pdftoppm -r 60 -aa no -aaVector no -f 1 -l 1 -png -singlefile '" + (dir + "top.pdf").ToUtf8() + "' '" +
          (dir + "top").ToUtf8() + "'");
    TPicture pic;
    pic.LoadFromFile(dir + "top.png");
    TBitmap page;
    page.Assign(pic.Graphic());
    const Integer left = (offset.X + 600) / 10, top = (offset.Y + 600) / 10;
    Integer pageTop = -1;
    for (Integer y = top; y < top + 20 && pageTop < 0; ++y)
        for (Integer x = left; x < left + 20; ++x)
            if (page.Canvas().Pixel(x, y) == clBlack) pageTop = y - top;
    EXPECT_NEAR(pageTop, screenTop, 1);
}

// What a print would inherit from the canvas: where an inch square and a text land on the page,
// what they are clipped to and drawn with.
std::string PrintingState(TCanvas& c)
{
    std::ostringstream out;
    const TRect inch = c.LPtoDP(Rect(600, 600, 1200, 1200));
    const TRect clip = c.ClipRect();
    const TSize text = c.TextExtent("Dam");
    out << "inch " << inch.Left << "," << inch.Top << "-" << inch.Right << "," << inch.Bottom << "; clip " << clip.Left
        << "," << clip.Top << "-" << clip.Right << "," << clip.Bottom << "; \"Dam\" " << text.cx << "x" << text.cy
        << "; font " << c.Font().Name().ToUtf8() << " " << c.Font().Height() << " " << c.Font().Orientation()
        << (c.Font().Style().Contains(TFontStyle::fsBold) ? " bold" : "") << " colour " << c.Font().Color() << "; pen "
        << c.Pen().Color() << " " << c.Pen().Width() << " " << int(c.Pen().Style()) << " " << int(c.Pen().Mode())
        << " at " << c.PenPos().X << "," << c.PenPos().Y << "; brush " << c.Brush().Color() << " "
        << int(c.Brush().Style()) << "; text align " << c.GetTextAlign() << " background " << c.GetBkMode()
        << " extra " << c.GetTextCharacterExtra() << "; copy " << c.CopyMode();
    return out.str();
}

// Every job starts from the printer's own state, whatever the job before left on the canvas, and
// so does what is measured between jobs.
TEST(Printer, EveryJobStartsFromThePrintersOwnState)
{
    const struct {
        const char* Left;
        std::function<void(TCanvas&)> Leave;
    } cases[] = {
        {"a zoom", [](TCanvas& c) {
             c.SetMapMode(MM_ISOTROPIC);
             c.SetWindowExt(96, 96);
             c.SetViewportExt(1200, 1200);
         }},
        {"an origin", [](TCanvas& c) {
             c.SetViewportOrg(300, 450);
             c.SetWindowOrg(-20, 10);
         }},
        {"a clip", [](TCanvas& c) { c.IntersectClipRect(0, 0, 100, 100); }},
        {"a font", [](TCanvas& c) {
             c.Font().SetName("Arial");
             c.Font().SetSize(40);
             c.Font().SetStyle({TFontStyle::fsBold});
             c.Font().SetOrientation(900);
             c.Font().SetColor(clRed);
         }},
        {"a pen", [](TCanvas& c) {
             c.Pen().SetColor(clBlue);
             c.Pen().SetWidth(25);
             c.Pen().SetStyle(TPenStyle::psDash);
             c.Pen().SetMode(TPenMode::pmXor);
             c.MoveTo(70, 80);
         }},
        {"a brush", [](TCanvas& c) {
             c.Brush().SetColor(clGreen);
             c.Brush().SetStyle(TBrushStyle::bsCross);
         }},
        {"text settings", [](TCanvas& c) {
             c.SetTextAlign(TA_BASELINE | TA_RIGHT);
             c.SetBkMode(TRANSPARENT);
             c.SetTextCharacterExtra(30);
             c.SetCopyMode(cmSrcInvert);
         }},
        {"a saved state", [](TCanvas& c) {
             c.SaveDC();
             c.SetViewportOrg(1000, 1000);
             c.SaveDC();
         }},
    };
    TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName(String(folder.Path()) + "/jobs.pdf");
    const std::string own = PrintingState(printer.Canvas());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a job that left ") + c.Left);
        printer.BeginDoc();
        c.Leave(printer.Canvas());
        printer.Canvas().TextOut(100, 100, "Dam");
        printer.EndDoc();
        EXPECT_EQ(PrintingState(printer.Canvas()), own) << "between jobs";
        printer.BeginDoc();
        EXPECT_EQ(PrintingState(printer.Canvas()), own) << "in the next job";
        EXPECT_FALSE(printer.Canvas().RestoreDC(-1)) << "no state saved";
        printer.Abort();
    }
}

// A printer service with the printers it is given (its jobs go into a file), which records the settings jobs start with.
class TNamedPrinters : public TPrinterBackend {
public:
    TNamedPrinters(std::vector<String> names, TPrinterBackend& real) : FNames(std::move(names)), FReal(real) {}
    std::vector<String> PrinterNames() override { return FNames; }
    TPrinterInfo Info(const TPrintSettings& settings) override { return FReal.Info(settings); }
    std::unique_ptr<TPrintJob> Begin(const TPrintSettings& settings) override
    {
        Started.push_back(settings);
        TPrintSettings toFile = settings;
        toFile.OutputFileName = FFolder + "/job.pdf";
        return FReal.Begin(toFile);
    }
    std::vector<TPrintSettings> Started;

private:
    std::vector<String> FNames;
    TPrinterBackend& FReal;
    TempFolder FTemp;
    String FFolder = String(FTemp.Path());
};

// A job for the printer goes into the PDF file the user names when the machine has none; the
// printer's own settings stay as they were for the next job.
TEST(Printer, WithNoPrinterAJobGoesIntoThePdfFileTheUserNames)
{
    struct Case {
        std::vector<String> printers;
        String outputFile;
        std::optional<String> answer;   // of the request; nothing: the user names no file
        bool installed;                 // a request is there to ask
        bool asked;
        bool printed;
        String printedInto;
    };
    const Case cases[] = {
        {{}, "", String("/tmp/named.pdf"), true, true, true, "/tmp/named.pdf"},
        {{}, "", std::nullopt, true, true, false, ""},
        {{"Office"}, "", String("/tmp/named.pdf"), true, false, true, ""},
        {{}, "/tmp/set.pdf", String("/tmp/named.pdf"), true, false, true, "/tmp/set.pdf"},
        {{}, "", std::nullopt, false, false, true, ""},
    };
    const TGraphicsBackend real{&FontEngine(), &PrinterBackend(), &ClipboardBackend(), &ImageCodecBackend()};
    const TPrintToFileRequest request = PrintToFileRequest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printedInto.ToUtf8() + (c.asked ? " asked" : ""));
        TNamedPrinters printers(c.printers, *real.Printers);
        RegisterGraphicsBackend({real.Fonts, &printers, real.Clipboard, real.ImageCodecs});
        Integer asks = 0;
        PrintToFileRequest() = nullptr;
        if (c.installed)
            PrintToFileRequest() = [&](const String& title) {
                ++asks;
                EXPECT_EQ(title, "Plan");
                return c.answer;
            };
        TPrinter printer;
        printer.SetTitle("Plan");
        printer.SetOutputFileName(c.outputFile);
        if (c.printed) {
            printer.BeginDoc();
            printer.EndDoc();
        } else {
            EXPECT_THROW(printer.BeginDoc(), EAbort);
            EXPECT_FALSE(printer.Printing());
        }
        EXPECT_EQ(asks, c.asked ? 1 : 0);
        ASSERT_EQ(printers.Started.size(), c.printed ? 1u : 0u);
        if (c.printed) {
            EXPECT_EQ(printers.Started[0].OutputFileName, c.printedInto);
        }
        EXPECT_EQ(printer.OutputFileName(), c.outputFile);
    }
    PrintToFileRequest() = request;
    RegisterGraphicsBackend(real);
}

// A job that ends as it is told: whole, or failing as memory runs out.
class TEndingJob : public TPrintJob {
public:
    explicit TEndingJob(bool fails) : FFails(fails) {}
    TSize DeviceSize() const override { return {4800, 6600}; }
    bool IsPrinter() const override { return true; }
    void NewPage() override {}
    void End() override
    {
        if (FFails) throw EPrinter("Not enough memory to print");
    }
    void Abort() override {}

private:
    bool FFails;
};

// A printer service of one printer whose jobs end as told, and which cannot be asked for its
// settings while memory runs out (`Refusing`).
class TRefusingPrinter : public TPrinterBackend {
public:
    std::vector<String> PrinterNames() override { return {"Office"}; }
    TPrinterInfo Info(const TPrintSettings&) override
    {
        if (Refusing) throw std::bad_alloc();
        return {};
    }
    std::unique_ptr<TPrintJob> Begin(const TPrintSettings&) override
    {
        auto job = std::make_unique<TEndingJob>(Failing);
        Job = job.get();
        return job;
    }
    bool Refusing = false, Failing = false;
    const TPaintDevice* Job = nullptr;   // the last job begun
};

// A job ends, fails at its end or is aborted where the printer cannot be asked for its settings
// after it (memory running out): the job goes all the same, with its own failure alone, and the
// canvas keeps nothing of it, set up again for the printer once asked for.
TEST(Printer, AJobGoesWhereThePrinterCannotBeAskedForItsSettingsAfterIt)
{
    enum TWay { Ended, Failed, Aborted };
    const TGraphicsBackend real{&FontEngine(), &PrinterBackend(), &ClipboardBackend(), &ImageCodecBackend()};
    TRefusingPrinter refusing;
    RegisterGraphicsBackend({real.Fonts, &refusing, real.Clipboard, real.ImageCodecs});
    for (const TWay way : {Ended, Failed, Aborted}) {
        SCOPED_TRACE(way);
        TPrinter printer;
        refusing.Failing = way == Failed;
        printer.BeginDoc();
        printer.Canvas().SetPixel(10, 10, clRed);
        refusing.Refusing = true;
        if (way == Aborted) EXPECT_NO_THROW(printer.Abort());
        else if (way == Ended) EXPECT_NO_THROW(printer.EndDoc());
        else EXPECT_THROW(printer.EndDoc(), EPrinter);
        EXPECT_FALSE(printer.Printing());
        refusing.Refusing = false;
        EXPECT_NE(printer.Canvas().Device(), refusing.Job);
        EXPECT_TRUE(printer.Canvas().Device()->IsPrinter());
    }
    RegisterGraphicsBackend(real);
}

TEST(Clipboard, TextAndRegisteredFormats)
{
    Clipboard().SetAsText("Barrage 1");
    EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard().AsText(), "Barrage 1");
    const Word format = RegisterClipboardFormat("RichEditorText");
    EXPECT_GE(format, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat("richeditortext"), format);
    EXPECT_NE(RegisterClipboardFormat("Other"), format);
    Clipboard().Open();
    Clipboard().SetAsText("both");
    Clipboard().SetBuffer(format, std::string("\x01\x02\x00\x03", 4));
    Clipboard().Close();
    EXPECT_TRUE(Clipboard().HasFormat(format));
    EXPECT_EQ(Clipboard().GetBuffer(format), std::string("\x01\x02\x00\x03", 4));
    EXPECT_EQ(Clipboard().AsText(), "both");
    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
}

TEST(Clipboard, BitmapsAndMetafiles)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 5, 4);
    bmp.Canvas().SetPixel(2, 1, clRed);
    Clipboard().Assign(&bmp);
    EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
    TBitmap back;
    ASSERT_TRUE(Clipboard().GetPicture(&back));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Canvas().Pixel(2, 1), clRed);

    TMetafile mf;
    {
        TMetafileCanvas mc(mf);
        mc.Rectangle(0, 0, 8, 6);
    }
    Clipboard().Assign(&mf);
    EXPECT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
    EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    TMetafile copy;
    ASSERT_TRUE(Clipboard().GetPicture(&copy));
    EXPECT_EQ(copy.Data(), mf.Data());
}

}  // namespace

