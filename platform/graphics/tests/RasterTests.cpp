// The canvas's pixel geometry against its rules taken pixel by pixel: the inside of a polygon, the
// pixels of a line, the sweep of an arc, and the runs they make along the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/graphics/Raster.h"

namespace {

// One byte a pixel of an area, row by row.
struct TGrid {
    explicit TGrid(const TRect& area) : Area(area), Bits(size_t(area.Width()) * area.Height()) {}
    void Mark(Integer x, Integer y)
    {
        if (Area.Contains({x, y})) Bits[size_t(y - Area.Top) * Area.Width() + (x - Area.Left)] = 1;
    }
    TRect Area;
    std::vector<Byte> Bits;
};

std::vector<TPoint> Scattered(std::mt19937& random, size_t count, Integer low, Integer high)
{
    std::uniform_int_distribution<Integer> at(low, high);
    std::vector<TPoint> points;
    for (size_t i = 0; i < count; ++i) points.push_back({at(random), at(random)});
    return points;
}

// A polygon covers a pixel when the crossings of its edges with the pixel's row, at or left of the
// pixel, are odd in number (alternate rule) or wind round it (winding rule); an edge crosses the
// rows from its upper end down to the row above its lower end.  Polygons drawn together count
// their edges together, as one figure's.  Rows of few crossings sort them, rows of more than their
// width has room for count them by column (a long path filled): with and without a limit, of a
// width that takes either way, the spans hold those pixels exactly.
TEST(RasterPolygon, SpansHoldThePixelsItsEdgesEncloseByEitherRule)
{
    const TRect area{-12, -9, 61, 47}, narrow{5, -9, 21, 47};
    using TCounts = std::vector<Integer>;
    auto enclosed = [](const std::vector<TPoint>& pts, const TCounts& counts, bool winding, const TRect& within) {
        TGrid grid(within);
        const TCounts polygons = counts.empty() ? TCounts{Integer(pts.size())} : counts;
        for (Integer y = within.Top; y < within.Bottom; ++y)
            for (Integer x = within.Left; x < within.Right; ++x) {
                int count = 0;
                for (size_t first = 0; const Integer n : polygons) {
                    for (size_t i = 0; i < size_t(n); ++i) {
                        const TPoint a = pts[first + i], b = pts[first + (i + 1) % size_t(n)];
                        if (a.Y == b.Y) continue;
                        const TPoint top = a.Y < b.Y ? a : b, bottom = a.Y < b.Y ? b : a;
                        if (y < top.Y || y >= bottom.Y) continue;
                        // the crossing top.X + (y - top.Y) (bottom.X - top.X) / (bottom.Y - top.Y) lies at or left of x
                        const Int64 height = Int64{bottom.Y} - top.Y;
                        if (Int64{top.X} * height + Int64{y - top.Y} * (Int64{bottom.X} - top.X) <= Int64{x} * height)
                            count += winding ? (a.Y < b.Y ? 1 : -1) : 1;
                    }
                    first += size_t(n);
                }
                if (winding ? count != 0 : count % 2 != 0) grid.Mark(x, y);
            }
        return grid.Bits;
    };
    auto spans = [](const std::vector<TPoint>& pts, const TCounts& counts, bool winding, const TRect& within,
                    const TRect* limit) {
        TGrid grid(within);
        raster::PolygonSpans(pts, counts, winding, [&](Integer y, Integer l, Integer r) {
            for (Integer x = std::max(l, within.Left - 1); x < std::min(r, within.Right + 1); ++x) grid.Mark(x, y);
        }, limit);
        return grid.Bits;
    };
    std::mt19937 random(83);
    std::vector<TPoint> walk{{20, 20}};
    for (int i = 0; i < 600; ++i) walk.push_back({walk.back().X + Integer(random() % 9) - 4, walk.back().Y + Integer(random() % 9) - 4});
    const struct {
        const char* Name;
        std::vector<TPoint> Points;
        TCounts Counts = {};
    } cases[] = {
        {"a triangle", {{2, 3}, {40, 9}, {11, 30}}},
        {"two squares as one figure", {{0, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 8}, {0, 8}}},
        {"a pentagram", {{30, 0}, {48, 44}, {2, 16}, {58, 16}, {12, 44}}},
        {"edges along the rows and in line", {{0, 0}, {20, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}}},
        {"crossings on pixels and between them", {{-3, -2}, {7, 8}, {17, -2}, {27, 18}, {-3, 38}}},
        {"corners beyond the area", {{-40, -30}, {90, 5}, {20, 80}}},
        {"corners far beyond any device", {{-1000000000, -7}, {1000000000, 3}, {5, 999999999}}},
        {"a path of 200 corners", Scattered(random, 200, -20, 70)},
        {"a walk of 600 steps", walk},
        {"a sliver", {{-10, 2}, {70, 40}, {71, 40}}},
        {"nested squares going the same way", {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {10, 10}, {30, 10}, {30, 30}, {10, 30}}, {4, 4}},
        {"nested squares going either way", {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {10, 10}, {10, 30}, {30, 30}, {30, 10}}, {4, 4}},
        {"a pentagram in a square and a triangle apart",
         {{-5, -5}, {60, -5}, {60, 45}, {-5, 45}, {30, 0}, {48, 44}, {2, 16}, {58, 16}, {12, 44}, {-10, 40}, {-2, 46}, {-11, 46}},
         {4, 5, 3}},
        {"a walk in three pieces, one of two corners", walk, {300, 2, 299}},
    };
    for (const auto& c : cases)
        for (const bool winding : {false, true}) {
            const std::vector<Byte> inside = enclosed(c.Points, c.Counts, winding, area);
            // without a limit every row is walked: not those of a polygon reaching beyond any device
            if (c.Points[0].X > -1000) {
                EXPECT_EQ(spans(c.Points, c.Counts, winding, area, nullptr), inside) << c.Name << (winding ? ", winding" : "");
            }
            EXPECT_EQ(spans(c.Points, c.Counts, winding, area, &area), inside) << c.Name << (winding ? ", winding" : "") << ", limited";
            EXPECT_EQ(spans(c.Points, c.Counts, winding, narrow, &narrow), enclosed(c.Points, c.Counts, winding, narrow))
                << c.Name << (winding ? ", winding" : "") << ", limited to a narrow band";
        }
}

// A polygon whose corners lie between pixel positions (at quarters of a pixel here) holds the
// positions the same polygon drawn four times larger holds at four times theirs: counted there in
// whole numbers, by either rule.
TEST(RasterPolygon, CornersBetweenPixelPositionsHoldWhatTheyEnclose)
{
    const TRect area{-6, -6, 40, 30};
    const std::vector<TPoint> quarters[] = {
        {{9, 13}, {150, 37}, {45, 118}},
        {{10, 10}, {90, 10}, {90, 97}, {10, 97}},
        {{120, 1}, {191, 117}, {9, 63}, {233, 65}, {49, 115}},
        {{-30, -21}, {30, 31}, {67, -9}, {109, 73}, {-11, 153}, {-27, 22}},
    };
    for (const std::vector<TPoint>& corners : quarters)
        for (const bool winding : {false, true}) {
            std::vector<raster::TExactPoint> exact;
            for (const TPoint& p : corners) exact.push_back({p.X / 4.0, p.Y / 4.0});
            TGrid spans(area), enclosed(area);
            raster::PolygonSpans(exact, {}, winding, [&](Integer y, Integer l, Integer r) {
                for (Integer x = std::max(l, area.Left); x < std::min(r, area.Right); ++x) spans.Mark(x, y);
            }, &area);
            for (Integer y = area.Top; y < area.Bottom; ++y)
                for (Integer x = area.Left; x < area.Right; ++x) {
                    int count = 0;
                    for (size_t i = 0; i < corners.size(); ++i) {
                        const TPoint a = corners[i], b = corners[(i + 1) % corners.size()];
                        const TPoint top = a.Y < b.Y ? a : b, bottom = a.Y < b.Y ? b : a;
                        if (a.Y == b.Y || 4 * y < top.Y || 4 * y >= bottom.Y) continue;
                        // the edge's crossing of the row lies at or left of the position
                        const Int64 height = bottom.Y - top.Y;
                        if (Int64{top.X} * height + Int64{4 * y - top.Y} * (bottom.X - top.X) <= Int64{4 * x} * height)
                            count += winding ? (a.Y < b.Y ? 1 : -1) : 1;
                    }
                    if (winding ? count != 0 : count % 2 != 0) enclosed.Mark(x, y);
                }
            EXPECT_EQ(spans.Bits, enclosed.Bits) << corners.size() << " corners" << (winding ? ", winding" : "");
        }
}

// A line steps along its longer axis, n steps from its start, its end left out; across, step i
// lies at (2 i k + n - 1) / (2 n), k the shorter extent (halves rounded towards the start).  With
// a limit only the steps whose position along the longer axis lies in it are walked.  Pixel by
// pixel and by the runs they make along the rows, the line gives those pixels.
TEST(RasterLine, PixelsAndRunsAreTheStepsOfItsRoundedCourse)
{
    const TRect area{-40, -30, 80, 60}, limit{-5, -8, 31, 22};
    auto steps = [&](TPoint from, TPoint to, const TRect* within) {
        TGrid grid(area);
        const Int64 dx = std::llabs(Int64{to.X} - from.X), dy = std::llabs(Int64{to.Y} - from.Y);
        const Int64 n = std::max(dx, dy), k = std::min(dx, dy);
        for (Int64 i = 0; i < n; ++i) {
            const Int64 across = (2 * i * k + n - 1) / (2 * n);
            const Int64 x = from.X + (to.X >= from.X ? 1 : -1) * (dx >= dy ? i : across);
            const Int64 y = from.Y + (to.Y >= from.Y ? 1 : -1) * (dx >= dy ? across : i);
            if (within && !(dx >= dy ? x >= within->Left && x < within->Right : y >= within->Top && y < within->Bottom)) continue;
            grid.Mark(Integer(x), Integer(y));
        }
        return grid.Bits;
    };
    std::mt19937 random(84);
    std::vector<std::pair<TPoint, TPoint>> lines = {
        {{0, 0}, {30, 0}},   {{30, 5}, {0, 5}},      {{4, 0}, {4, 25}},       {{4, 25}, {4, 0}},   {{0, 0}, {20, 20}},
        {{20, 0}, {0, 20}},  {{0, 0}, {29, 10}},     {{29, 10}, {0, 0}},      {{0, 0}, {10, 29}},  {{-3, 17}, {26, -9}},
        {{5, 5}, {5, 5}},    {{0, 0}, {3, 1}},       {{-35, -20}, {70, 55}},  {{-35, 50}, {75, -25}},
        {{-2000000, 7}, {2000000, 9}}, {{9, -900000}, {11, 900000}},
    };
    for (int i = 0; i < 40; ++i) {
        const std::vector<TPoint> ends = Scattered(random, 2, -35, 75);
        lines.push_back({ends[0], ends[1]});
    }
    for (const auto& [from, to] : lines)
        for (const TRect* within : {static_cast<const TRect*>(nullptr), &limit}) {
            const std::vector<Byte> expected = steps(from, to, within);
            TGrid pixels(area), runs(area);
            raster::LinePixels(from.X, from.Y, to.X, to.Y, [&](Integer x, Integer y) { pixels.Mark(x, y); }, within);
            raster::LineRuns(from.X, from.Y, to.X, to.Y, [&](Integer y, Integer l, Integer r) {
                for (Integer x = l; x < r; ++x) runs.Mark(x, y);
            }, within);
            EXPECT_EQ(pixels.Bits, expected) << from.X << "," << from.Y << " to " << to.X << "," << to.Y << (within ? " limited" : "");
            EXPECT_EQ(runs.Bits, expected) << from.X << "," << from.Y << " to " << to.X << "," << to.Y << (within ? " limited" : "");
        }
}

// A pixel lies on the sweep of an arc when the arc tangent of its centre's offset from the box's
// centre, y upwards, lies at most 1e-9 radians past the turn counter-clockwise from the start's to
// the end's (all round when they are equal).  Boxes of a few pixels and of far more than the 64 x 48
// area, start and end anywhere, at the centre, on its row and column, on one radial, on opposite
// radials, on a diagonal through the centre and the same: each pixel and each row's runs hold the
// pixels the arc tangents place on the sweep.
TEST(RasterSweep, PixelsAndRunsAreThoseTheArcTangentsPlaceOnTheTurn)
{
    const TRect area{0, 0, 64, 48};
    std::mt19937 random(211);
    auto any = [&](Integer low, Integer high) { return std::uniform_int_distribution<Integer>(low, high)(random); };
    for (int round = 0; round < 400; ++round) {
        const Integer reach = std::array<Integer, 4>{6, 40, 100000, 900000000}[round % 4];
        const Integer left = any(-reach, 60), top = any(-reach, 44);
        const TRect box{left, top, any(left + 1, 64 + reach), any(top + 1, 48 + reach)};
        const Integer cx = Integer((Int64{box.Left} + box.Right) / 2), cy = Integer((Int64{box.Top} + box.Bottom) / 2);
        auto point = [&](int kind) -> TPoint {
            const Integer k = any(1, 30) * (any(0, 1) ? 1 : -1);
            switch (kind) {
            case 0: return {cx, cy};
            case 1: return {any(-reach, 64 + reach), cy};
            case 2: return {cx, any(-reach, 48 + reach)};
            case 3: return {cx + k, cy + k};
            default: return {any(-reach, 64 + reach), any(-reach, 48 + reach)};
            }
        };
        const TPoint start = point(any(0, 5));
        TPoint end = point(any(0, 5));
        // the end at the start, three times as far out on its radial, or on the opposite one, where
        // that lies within the coordinates
        const Int64 factor = std::array<Int64, 5>{1, 3, -1, 0, 0}[any(0, 4)];
        const Int64 endX = cx + (Int64{start.X} - cx) * factor, endY = cy + (Int64{start.Y} - cy) * factor;
        if (factor != 0 && std::max(std::abs(endX), std::abs(endY)) <= INT32_MAX) end = {Integer(endX), Integer(endY)};
        const double centreX = (Int64{box.Left} + box.Right) / 2.0, centreY = (Int64{box.Top} + box.Bottom) / 2.0;
        auto angle = [&](double x, double y) {
            const double a = std::atan2(centreY - y, x - centreX);
            return a < 0 ? a + 2 * M_PI : a;
        };
        double turn = angle(end.X, end.Y) - angle(start.X, start.Y);
        if (turn <= 0) turn += 2 * M_PI;
        TGrid expected(area), pixels(area), runs(area);
        const raster::TSweep sweep(box, start, end);
        for (Integer y = 0; y < 48; ++y) {
            for (Integer x = 0; x < 64; ++x) {
                double turned = angle(x + 0.5, y + 0.5) - angle(start.X, start.Y);
                if (turned < 0) turned += 2 * M_PI;
                if (turned <= turn + 1e-9) expected.Mark(x, y);
                if (sweep.Holds(x + 0.5, y + 0.5)) pixels.Mark(x, y);
            }
            sweep.Runs(y, 0, 64, [&](Integer first, Integer end) {
                for (Integer x = first; x < end; ++x) runs.Mark(x, y);
            });
        }
        const std::string named = std::to_string(box.Left) + "," + std::to_string(box.Top) + "," + std::to_string(box.Right) +
                                  "," + std::to_string(box.Bottom) + " from " + std::to_string(start.X) + "," +
                                  std::to_string(start.Y) + " to " + std::to_string(end.X) + "," + std::to_string(end.Y);
        ASSERT_EQ(pixels.Bits, expected.Bits) << named;
        ASSERT_EQ(runs.Bits, expected.Bits) << named;
    }
}

}  // namespace
