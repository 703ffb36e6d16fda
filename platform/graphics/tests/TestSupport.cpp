/*
 * Starts the Qt graphics once for the test program and gives the tests bitmaps to draw on, fixed
 * drawings to repeat and measures for comparing the results. The bitmap helpers fill or read a
 * bitmap that the caller owns. The comparisons take pictures as functions of column and row, so a
 * bitmap, a device or a computed picture can stand on either side. The figure and text tables are
 * built at first use and handed out by reference for the rest of the run.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/support/MatchedInk.h"

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitQtGraphics(); }
};
// Registering during static initialisation puts the environment in place before main runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

void LoadMetafile(TMetafile& mf, const std::string& bytes)
{
    TMemoryStream m;
    m.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // Writing leaves the position behind the last byte; the load has to begin at the first.
    m.SetPosition(0);
    mf.LoadFromStream(m);
}

std::string Picture(TBitmap& bmp, TColor ink)
{
    std::string out;
    TPixelBuffer px;
    bmp.GetPixels(px);
    const Cardinal pixel = raster::ToPixel(ink);
    for (Integer y = 0; y < px.Height; ++y) {
        if (y) out += '/';
        // The mask drops the high byte of the stored pixel, so pixels differing only there give
        // the same character.
        for (Integer x = 0; x < px.Width; ++x) out += (px.Row(y)[x] & 0xFFFFFF) == pixel ? 'X' : '.';
    }
    return out;
}

void WhiteBitmap(TBitmap& bmp, Integer width, Integer height, Integer ratio)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(width, height);
    bmp.SetPixelRatio(ratio);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(Rect(0, 0, width, height));
}

void Noise(TBitmap& bmp, Integer width, Integer height, Cardinal seed)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(width, height);
    for (Integer y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Cardinal*>(bmp.ScanLine(y));
        for (Integer x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits, and the seed runs on from row to row, so one
            // seed and size give the same pixels at each run.
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
}

const Byte MonochromePatternRows[8] = {0x7F, 0x7E, 0x7D, 0x7B, 0x77, 0x6F, 0x5F, 0x00};

void MonochromePattern(TBitmap& pattern)
{
    pattern.SetPixelFormat(TPixelFormat::pf1bit);
    pattern.SetSize(8, 8);
    for (Integer y = 0; y < 8; ++y) pattern.ScanLine(y)[0] = MonochromePatternRows[y];
}

std::vector<Cardinal> PixelsOf(TBitmap& bmp)
{
    TPixelBuffer buf;
    bmp.GetPixels(buf);
    std::vector<Cardinal> out;
    // Each row is taken through Row and cut at Width, so any padding between rows stays out of the
    // result.
    for (Integer y = 0; y < buf.Height; ++y) out.insert(out.end(), buf.Row(y), buf.Row(y) + buf.Width);
    return out;
}

void UserStyledPens(TCanvas& c)
{
    c.Pen().SetColor(clNavy);
    c.Pen().SetStyle(TPenStyle::psUserStyle);
    c.Pen().SetUserPattern({3, 2, 1, 3});
    c.SetBkMode(TRANSPARENT);
    c.MoveTo(1, 2);
    c.LineTo(31, 2);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(2, 5, 30, 18);
    c.Pen().SetUserPattern({4, 2, 1});
    c.SetBkMode(OPAQUE);
    c.SetBkColor(clLime);
    c.Polyline({{5, 15}, {5, 8}, {26, 8}, {26, 15}});
}

const std::vector<TPenFigure>& PenFigures()
{
    static const std::vector<TPenFigure> figures{
        {"rectangle", [](TCanvas& c) { c.Brush().SetColor(clYellow); c.Rectangle(8, 6, 30, 24); }, {}},
        {"lines", [](TCanvas& c) {
             c.MoveTo(4, 15);
             c.LineTo(36, 15);
             c.MoveTo(19, 3);
             c.LineTo(19, 29);
         }, {{4, 15}, {36, 15}, {19, 3}, {19, 29}}},
        {"polyline", [](TCanvas& c) { c.Polyline({{6, 6}, {34, 6}, {34, 26}, {6, 26}}); },
         {{6, 6}, {34, 6}, {34, 26}, {6, 26}}},
        {"ellipse", [](TCanvas& c) { c.Brush().SetStyle(TBrushStyle::bsClear); c.Ellipse(6, 4, 34, 28); }, {}, false},
    };
    return figures;
}

Integer DifferingAwayFrom(Integer width, Integer height, Integer ratio, const std::function<Cardinal(Integer, Integer)>& a,
                          const std::function<Cardinal(Integer, Integer)>& b, const std::vector<TPoint>& points,
                          Integer reach)
{
    Integer count = 0;
    for (Integer y = 0; y < height * ratio; ++y)
        for (Integer x = 0; x < width * ratio; ++x) {
            // Whole division takes a pixel to its unit: at ratio 2, pixels 10 and 11 are both unit
            // 5. A point at 4 with a reach of 1 then leaves out units 3 to 5, pixels 6 to 11,
            // along that axis.
            const bool near = std::any_of(points.begin(), points.end(), [&](TPoint p) {
                return std::abs(x / ratio - p.X) <= reach && std::abs(y / ratio - p.Y) <= reach;
            });
            if (!near && a(x, y) != b(x, y)) ++count;
        }
    return count;
}

TRect PaintedBox(Integer width, Integer height, const std::function<Cardinal(Integer, Integer)>& at)
{
    TRect box{};
    // The whole value is compared with white, so `at` must return colours with the high byte
    // clear. Right and bottom lie one past the last painted pixel; with none painted the box stays
    // all zeros.
    for (Integer y = 0; y < height; ++y)
        for (Integer x = 0; x < width; ++x)
            if (at(x, y) != 0xFFFFFF) UnionRect(box, box, Rect(x, y, x + 1, y + 1));
    return box;
}

const std::vector<String>& TwoWayLines()
{
    static const std::vector<String> lines{
        u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
        u"\u05D7\u05EA\u05DA A-A \u05DE\u05E4\u05DC\u05E1 +12.75 \u05DE'",
        u"\u0627\u0644\u062E\u0631\u0633\u0627\u0646\u0629",
        u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 123",
        u"\u0627\u0644\u0633\u062F \u0631\u0642\u0645 7: \u0627\u0644\u0645\u0641\u0635\u0644 B-12",
        u"Crest 12 m \u05E9\u05DC\u05D5\u05DD 3",
        u"Joint 4: \u0627\u0644\u0645\u0641\u0635\u0644 (0.706)",
        u"\u202EBlock 3\u202C m",
    };
    return lines;
}

double UnmatchedInkAlongTheLine(Integer width, Integer height, const std::function<bool(Integer, Integer)>& played,
                                const std::function<bool(Integer, Integer)>& drawn)
{
    // the first and last columns of a picture's ink
    auto columns = [&](const std::function<bool(Integer, Integer)>& at) {
        // Starting at width and -1 leaves the last column before the first when no ink is found,
        // which the caller tests for.
        std::pair<Integer, Integer> ink{width, -1};
        for (Integer y = 0; y < height; ++y)
            for (Integer x = 0; x < width; ++x)
                if (at(x, y)) ink = {std::min(ink.first, x), std::max(ink.second, x)};
        return ink;
    };
    const auto [playedFirst, playedLast] = columns(played);
    const auto [drawnFirst, drawnLast] = columns(drawn);
    if (playedLast < playedFirst || drawnLast < drawnFirst) return 1;
    // Ink one column wide has no extent to divide by, so its scale is 1. With played ink in
    // columns 10 to 110 and drawn ink in 12 to 132 the scale is 1.2, and played column 60 looks at
    // drawn column 72.
    const double along = playedLast > playedFirst ? double(drawnLast - drawnFirst) / (playedLast - playedFirst) : 1;
    // the drawn picture's column that lies as far along its ink as column x along the played one's
    auto spread = [&](Integer x, Integer y) {
        const Integer from = drawnFirst + Integer(std::lround((x - playedFirst) * along));
        // Columns outside the played ink can map beyond the picture's edges and count as empty
        // there. Rows are not mapped, so a shift up or down is not evened out.
        return from >= 0 && from < width && drawn(from, y);
    };
    return UnmatchedInk(width, height, 1, played, spread);
}
