// A print job's images of pattern brushes: each made once for its bitmap (a one-bit one's in the
// colours it paints in), for the page's vectors and its image alike, and held within the job's
// bound, which counts what each image keeps of its bitmap; past it, the image used longest ago is
// let go first, one a file has taken kept without its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "platform/backend/qt/QtPainting.h"
#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Regions.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/Driver.h"

namespace {

using qtbackend::TPatternImages;

// A fill of the rectangle `r` with the brush.
TCanvasOp FillOf(const TRect& r)
{
    TCanvasOp fill;
    fill.Kind = TCanvasOp::opFillRect;
    fill.Rect = r;
    return fill;
}

// A pattern of size x size pixels of colours at random from `seed`.
void Colours(TBitmap& pattern, Integer size, Cardinal seed)
{
    pattern.SetPixelFormat(TPixelFormat::pf32bit);
    pattern.SetSize(size, size);
    for (Integer y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Cardinal*>(pattern.ScanLine(y));
        for (Integer x = 0; x < size; ++x) row[x] = seed = seed * 1664525u + 1013904223u;
    }
}

// Patterns A, B, C and D of 256 x 256 colours filling a 300 x 300 page that is a file, which
// reaches all their cells: images of 256 KB, three of which a bound of three and a half times that
// holds, not four.  A, B and C are made; A is used again; D takes the place of B, used longest ago,
// not of all three; A, D and C are held; B is made again in the place of A, and A in the place of
// D.
TEST(PatternImages, PatternsPastTheBoundAreLetGoTheOneUsedLongestAgoFirst)
{
    TBitmap sheet(300, 300);
    TCanvas& c = sheet.Canvas();
    TBrush brushes[4];
    for (Cardinal i = 0; i < 4; ++i) {
        TBitmap pattern;
        Colours(pattern, 256, i);
        brushes[i].SetBitmap(&pattern);
    }
    TPatternImages images(256 * 256 * 4 * 7 / 2);
    struct Step {
        char Pattern;
        size_t Made;
    };
    const Step steps[] = {{'A', 1}, {'B', 2}, {'C', 3}, {'A', 3}, {'D', 4}, {'A', 4},
                          {'D', 4}, {'C', 4}, {'B', 5}, {'C', 5}, {'A', 6}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        c.Brush().Assign(brushes[steps[i].Pattern - 'A']);
        const TPatternImages::TPattern made = images.Of(c, FillOf(Rect(0, 0, 300, 300)), true);
        ASSERT_TRUE(made.Image);
        EXPECT_EQ(made.Image->size(), QSize(256, 256));
        EXPECT_EQ(images.Made(), steps[i].Made) << i << ": " << steps[i].Pattern;
        EXPECT_LE(images.Held(), 3u) << i << ": " << steps[i].Pattern;
    }
}

// The bytes the process maps.
Int64 MappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    Int64 pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// The pixels of a pattern's image of colours other than those of its bitmap, which the page
// reaches all of.
int PixelsOtherThanThePatterns(const QImage& image, const TBitmap& pattern)
{
    TPixelBuffer px;
    pattern.GetPixels(px);
    int other = 0;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x)
            other += reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] != (px.Row(y)[x] | 0xFF000000);
    return other;
}

// Patterns of size x size colours filling a size x size page, which reaches all their cells, under
// a bound of `held` of their images (three and a half).
struct TPatternsInTurn {
    TPatternsInTurn(size_t count, Integer size, double held = 3.5)
        : Bound(Int64(double(size) * size * 4 * held)), Sheet(size, size), Brushes(count), Images(Bound)
    {
        for (size_t i = 0; i < count; ++i) {
            TBitmap pattern;
            Colours(pattern, size, Cardinal(i));
            Brushes[i].SetBitmap(&pattern);
        }
    }
    // The image of pattern i filling the page that is a file, which takes it.
    TPatternImages::TPattern Fill(size_t i)
    {
        Sheet.Canvas().Brush().Assign(Brushes[i]);
        const TPatternImages::TPattern made = Images.Of(Sheet.Canvas(), FillOf(Rect(0, 0, Sheet.Width(), Sheet.Height())), true);
        Images.Taken(made);
        return made;
    }
    const Int64 Bound;
    TBitmap Sheet;
    std::vector<TBrush> Brushes;
    TPatternImages Images;
};

// Patterns filling a file in turn past the bound keep their images there however many they are:
// an image let go gives the memory of its pixels back, its address space too, and stays, so that
// the file takes the image it carries when its pattern fills again, its pixels not made again.
// Sixteen patterns of 1 024 x 1 024 colours and seventy of 256 x 256, three of which the bound
// holds, filling in turn three times over: each is made once, with its pattern's pixels, and every
// fill of it takes that image; with the large ones the process maps no more than the bound, and a
// few megabytes, beside what it mapped with the patterns made.
TEST(PatternImages, PatternsAFileHasTakenKeepTheirImagesWithoutTheirPixelsPastTheBound)
{
    struct Case {
        size_t Count;
        Integer Size;
    };
    for (const Case c : {Case{16, 1024}, Case{70, 256}}) {
        SCOPED_TRACE(c.Size);
        TPatternsInTurn patterns(c.Count, c.Size);
        const Int64 before = MappedBytes();
        std::vector<qint64> keys;
        for (size_t i = 0; i < 3 * c.Count; ++i) {
            const TPatternImages::TPattern made = patterns.Fill(i % c.Count);
            ASSERT_TRUE(made.Image);
            if (i < c.Count) {
                keys.push_back(made.Image->cacheKey());
                EXPECT_EQ(PixelsOtherThanThePatterns(*made.Image, *patterns.Brushes[i].Bitmap()), 0) << i;
            }
            EXPECT_EQ(made.Image->cacheKey(), keys[i % c.Count]) << i;
            EXPECT_LE(patterns.Images.Held(), 3u) << i;
        }
        EXPECT_EQ(patterns.Images.Made(), c.Count);
        // large images' memory is pages of the system's, which it gets back; the C library (and
        // the address sanitizer's) may keep small ones' for what it allocates next
        if (c.Size >= 1024) EXPECT_LT(MappedBytes() - before, patterns.Bound + (8 << 20));
    }
}

// An image let go that is held elsewhere too goes whole, its pixels kept for whoever holds it: a
// copy of pattern A's image taken, A is let go as B, C and D fill, and the copy keeps A's pixels.
TEST(PatternImages, AnImageHeldElsewhereKeepsItsPixelsWhenItIsLetGo)
{
    TPatternsInTurn patterns(4, 1024);
    const QImage copy = *patterns.Fill(0).Image;
    for (size_t i = 1; i < 4; ++i) patterns.Fill(i);
    EXPECT_EQ(PixelsOtherThanThePatterns(copy, *patterns.Brushes[0].Bitmap()), 0);
    EXPECT_EQ(patterns.Images.Held(), 3u);
}

// A page's image paints a pattern whose image is not held and does not fit beside those held
// with an image of the cells its fill reaches alone, made for that fill, and lets none of those
// held go.  Under a bound of one image of 512 x 512 colours, pattern A held for a 512 x 512 page
// that is a file, B fills a 40 x 30 square at (100, 200) of the page's image: it takes an image of
// the square's cells and a few around them for its pen, A stays held, and the square shows B's
// pixels at the page's pixels, the pattern lying from the page's corner.
TEST(PatternImages, APagesImageTakesTheCellsItsFillReachesOfAPatternThatDoesNotFit)
{
    TPatternsInTurn patterns(2, 512, 1.25);
    TPatternImages& images = patterns.Images;
    TCanvas& c = patterns.Sheet.Canvas();
    patterns.Fill(0);
    c.Brush().Assign(patterns.Brushes[1]);
    const TRect square = Bounds(100, 200, 40, 30);
    const QSize cut = images.Of(c, FillOf(square), false).Image->size();
    EXPECT_GE(cut.width(), 40);
    EXPECT_GE(cut.height(), 30);
    EXPECT_LE(cut.width(), 52);
    EXPECT_LE(cut.height(), 42);
    qtbackend::TPageImage image(images);
    image.Paint(c, FillOf(square), TRegion(square));
    QImage page(512, 512, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        image.PutOn(painter);
    }
    EXPECT_EQ(images.Held(), 1u);
    EXPECT_EQ(images.Made(), 3u);
    TPixelBuffer px;
    patterns.Brushes[1].Bitmap()->GetPixels(px);
    int differing = 0;
    for (Integer y = square.Top; y < square.Bottom; ++y)
        for (Integer x = square.Left; x < square.Right; ++x) differing += page.pixel(x, y) != (px.Row(y)[x] | 0xFF000000);
    EXPECT_EQ(differing, 0);
}

// Only an image a PDF file's engine has been given is the file's: one whose fill draws nothing
// (an empty rectangle) is forgotten when it is let go, and made again at its next fill, not kept
// without its pixels for a file that does not know it.  Under a bound of one image of 256 x 256
// colours, on a PDF page: A fills nothing, B fills a square, A fills a square; A is made twice.
TEST(PatternImages, AnImageAFileWasNotGivenIsMadeAgainOnceLetGo)
{
    TPatternsInTurn patterns(2, 256, 1.25);
    TCanvas& c = patterns.Sheet.Canvas();
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    QPainter painter(&writer);
    const std::pair<size_t, TRect> fills[] = {{0, Rect(10, 10, 10, 10)}, {1, Rect(0, 0, 100, 100)}, {0, Rect(100, 0, 200, 100)}};
    for (const auto& [brush, r] : fills) {
        c.Brush().Assign(patterns.Brushes[brush]);
        qtbackend::PaintOp(painter, c, FillOf(r), patterns.Images);
    }
    painter.end();
    EXPECT_EQ(patterns.Images.Made(), 3u);
}

// The images of patterns gone go together once those held would come to half the bound, rather
// than one at a time as the bound asks: patterns of 256 x 256 colours of their own, each gone after
// its fill, under a bound of four of their images, of which two are held at most, where the bound
// alone would hold three.
TEST(PatternImages, ImagesOfPatternsGoneGoTogetherPastHalfTheBound)
{
    TBitmap sheet(300, 300);
    TCanvas& c = sheet.Canvas();
    TPatternImages images(256 * 256 * 4 * 4);
    for (Cardinal i = 0; i < 12; ++i) {
        TBitmap pattern;
        Colours(pattern, 256, i);
        c.Brush().SetBitmap(&pattern);
        images.Of(c, FillOf(Rect(0, 0, 300, 300)), false);
        EXPECT_LE(images.Held(), 2u) << i;
    }
    EXPECT_EQ(images.Made(), 12u);
}

// A job filling 100 000 times, each time by a pattern of 2 x 2 colours of its own gone after it,
// holds what its bound counts, a megabyte here: each image keeps the allocation of its bitmap,
// which its weak reference to the bitmap holds on to after the bitmap is gone, and the images held
// never keep more of those allocations than a megabyte takes.
TEST(PatternImages, AJobOfManySmallPatternsOfTheirOwnHoldsNoMoreThanItsBound)
{
    TBitmap sheet(300, 300);
    TCanvas& c = sheet.Canvas();
    constexpr Int64 Bound = 1 << 20;
    TPatternImages images(Bound);
    size_t most = 0;
    for (Cardinal i = 0; i < 100000; ++i) {
        TBitmap pattern;
        Colours(pattern, 2, i);
        c.Brush().SetBitmap(&pattern);
        images.Of(c, FillOf(Rect(0, 0, 300, 300)), false);
        most = std::max(most, images.Held());
    }
    EXPECT_EQ(images.Made(), 100000u);
    EXPECT_GT(most, 100u);
    EXPECT_LE(Int64(most * sizeof(TBitmap)), Bound);
}

// A page's image takes its patterns' images from the job, as the page's vectors do, so that a
// pattern filling both is made once and the job's bound counts all its patterns hold: a pattern of
// 64 x 64 colours filling a square into the image of a 300 x 300 page, then on the page over it.
TEST(PatternImages, APagesImageTakesItsPatternsImagesFromTheJob)
{
    TBitmap sheet(300, 300);
    TCanvas& c = sheet.Canvas();
    TBitmap pattern;
    Colours(pattern, 64, 1);
    c.Brush().SetBitmap(&pattern);
    TPatternImages images;
    qtbackend::TPageImage image(images);
    TCanvasOp fill;
    fill.Kind = TCanvasOp::opFillRect;
    fill.Rect = Rect(0, 0, 100, 100);
    image.Paint(c, fill, TRegion(fill.Rect));
    QImage page(300, 300, QImage::Format_ARGB32);
    QPainter painter(&page);
    qtbackend::PaintOp(painter, c, fill, images);
    image.PaintedOver(c, fill, std::nullopt);
    EXPECT_EQ(images.Made(), 1u);
    EXPECT_EQ(images.Held(), 1u);
}

// A print job's page takes the images of its image's patterns from the job, as its vectors do: a
// pattern of 64 x 64 colours filling squares of a page as often as a page carries as vectors, 512
// times, then once more into the page's image, is made once.
TEST(PatternImages, APrintJobMakesAPatternFillingItsPagesVectorsAndItsImageOnce)
{
    TestInitialize();
    const TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName(String(folder / "pattern.pdf"));
    TBitmap pattern;
    Colours(pattern, 64, 1);
    const size_t made = TPatternImages::MadeByAll();
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.Brush().SetBitmap(&pattern);
    for (Integer i = 0; i < 513; ++i) c.FillRect(Bounds(i % 32 * 100, i / 32 * 100, 100, 100));
    printer.EndDoc();
    EXPECT_EQ(TPatternImages::MadeByAll() - made, 1u);
}

// A one-bit pattern painted into a page's image takes the text and background colours of each
// fill: an 8 x 8 pattern of bits filling a 40 x 40 square of a 300 x 300 page in navy on white,
// then the square beside it in red on white, shows navy and white in the first and red and white
// in the second, each pixel in the colour of the pattern's bit at it.
TEST(PatternImages, AOneBitPatternPaintsAPagesImageInTheColoursOfEachFill)
{
    TBitmap sheet(300, 300);
    TCanvas& c = sheet.Canvas();
    TBitmap pattern;
    pattern.SetPixelFormat(TPixelFormat::pf1bit);
    pattern.SetSize(8, 8);
    for (Integer y = 0; y < 8; ++y) pattern.ScanLine(y)[0] = Byte(0x0F << (y % 4) | y);
    c.Brush().SetBitmap(&pattern);
    c.SetBkColor(clWhite);
    TPatternImages images;
    qtbackend::TPageImage image(images);
    const std::pair<TColor, TRect> fills[] = {{clNavy, Rect(0, 0, 40, 40)}, {clRed, Rect(40, 0, 80, 40)}};
    for (const auto& [colour, square] : fills) {
        c.SetTextColor(colour);
        TCanvasOp fill;
        fill.Kind = TCanvasOp::opFillRect;
        fill.Rect = square;
        image.Paint(c, fill, TRegion(square));
    }
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        image.PutOn(painter);
    }
    for (const auto& [colour, square] : fills) {
        int differing = 0;
        for (Integer y = square.Top; y < square.Bottom; ++y)
            for (Integer x = square.Left; x < square.Right; ++x) {
                const bool white = pattern.ScanLine(y % 8)[0] & (0x80 >> (x % 8));
                differing += page.pixel(x, y) != (white ? qRgb(255, 255, 255) : qtbackend::QC(colour).rgb());
            }
        EXPECT_EQ(differing, 0) << std::hex << colour;
    }
}

}  // namespace
