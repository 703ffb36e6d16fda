// A print job's images of pattern brushes: each made once for its bitmap (a one-bit one's in the
// colours it paints in), for the page's vectors and its image alike, and held within the job's
// bound, which counts what each image keeps of its bitmap; past it, the image used longest ago is
// let go first.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <QPainter>

#include "platform/backend/qt/QtPainting.h"
#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Regions.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/Driver.h"

namespace {

using qtbackend::TPatternImages;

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

// Patterns A, B, C and D of 256 x 256 colours filling a 300 x 300 bitmap, which reaches all their
// cells: images of 256 KB, three of which a bound of three and a half times that holds, not four.
// A, B and C are made; A is used again; D takes the place of B, used longest ago, not of all
// three; A, D and C are held; B is made again in the place of A, and A in the place of D.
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
        const TPatternImages::TPattern made = images.Of(c, true, false);
        ASSERT_TRUE(made.Image);
        EXPECT_EQ(made.Image->size(), QSize(256, 256));
        EXPECT_EQ(images.Made(), steps[i].Made) << i << ": " << steps[i].Pattern;
        EXPECT_LE(images.Held(), 3u) << i << ": " << steps[i].Pattern;
    }
}

// The memory the process holds, in kilobytes.
// The bytes of an image's pixels the system holds in memory, page by page.
size_t ResidentBytes(const QImage& image)
{
    const uintptr_t page = sysconf(_SC_PAGESIZE);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(image.constBits()) / page * page;
    const uintptr_t end = reinterpret_cast<uintptr_t>(image.constBits()) + image.sizeInBytes();
    std::vector<unsigned char> resident((end - begin + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return SIZE_MAX;
    return page * std::count_if(resident.begin(), resident.end(), [](unsigned char in) { return in & 1; });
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

// Patterns A, B, C and D of 1 024 x 1 024 colours filling a 1 024 x 1 024 bitmap, which reaches
// all their cells: images of 4 MB, three of which a bound of three and a half times that holds,
// not four.
struct TLargePatterns {
    static constexpr Int64 Bound = Int64{1024 * 1024 * 4} * 7 / 2;
    TBitmap Sheet{1024, 1024};
    TBrush Brushes[4];
    TPatternImages Images{Bound};
    TLargePatterns()
    {
        for (Cardinal i = 0; i < 4; ++i) {
            TBitmap pattern;
            Colours(pattern, 1024, i);
            Brushes[i].SetBitmap(&pattern);
        }
    }
    // The image of pattern i filling the bitmap.
    TPatternImages::TPattern Fill(size_t i)
    {
        Sheet.Canvas().Brush().Assign(Brushes[i]);
        return Images.Of(Sheet.Canvas(), true, false);
    }
};

// Large patterns filling in turn past the bound: an image let go gives the memory of its pixels
// back to the system and is made again in it when its pattern fills again, the same image, so
// that a page that is a file carries it once.  The four large patterns filling in turn three
// times over: each is made at every fill, in the image first made of it, with the pattern's
// pixels, and only the three held keep the memory of their pixels (counted page by page, as the
// process's whole memory would count what its allocator keeps too).
TEST(PatternImages, LargePatternsPastTheBoundAreMadeAgainInTheirImagesWithinTheBound)
{
    TLargePatterns patterns;
    const QImage* images[4] = {};
    for (size_t i = 0; i < 12; ++i) {
        const TPatternImages::TPattern made = patterns.Fill(i % 4);
        ASSERT_TRUE(made.Image);
        if (i < 4) images[i] = made.Image;
        EXPECT_EQ(made.Image, images[i % 4]) << i;
        EXPECT_EQ(made.Image->cacheKey(), images[i % 4]->cacheKey()) << i;
        EXPECT_EQ(PixelsOtherThanThePatterns(*made.Image, *patterns.Brushes[i % 4].Bitmap()), 0) << i;
        EXPECT_EQ(patterns.Images.Made(), i + 1);
        EXPECT_LE(patterns.Images.Held(), 3u) << i;
    }
    // A, let go at the last fill, holds none.
    EXPECT_EQ(ResidentBytes(*images[0]), 0u);
    size_t resident = 0;
    for (const QImage* image : images) resident += ResidentBytes(*image);
    EXPECT_EQ(resident, 3 * size_t{1024 * 1024 * 4});
}

// An image let go that is held elsewhere too goes whole, its pixels kept for whoever holds it: a
// copy of pattern A's image taken, A is let go as B, C and D fill, and the copy keeps A's pixels.
TEST(PatternImages, AnImageHeldElsewhereKeepsItsPixelsWhenItIsLetGo)
{
    TLargePatterns patterns;
    const QImage copy = *patterns.Fill(0).Image;
    for (size_t i = 1; i < 4; ++i) patterns.Fill(i);
    EXPECT_EQ(PixelsOtherThanThePatterns(copy, *patterns.Brushes[0].Bitmap()), 0);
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
        images.Of(c, true, false);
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
        images.Of(c, true, false);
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
