#pragma once
// The stability engine: the geometry and numeric routines every load routine leans on.
// Coordinates are those of the dam section: x horizontal, 0 at the upstream heel and
// growing downstream; y the elevation, growing upward; both in the model's length unit.
#include <bit>
#include <cstdint>
#include <numbers>

#include "platform/classes/DynArray.h"
#include "platform/rtl/Exceptions.h"

struct TXYPoint {
    double X = 0, Y = 0;
};

DORVANE_EXCEPTION(EPolygonError, Exception);

// Comparisons with the absolute tolerance 1e-6; the first argument is the value under test.
bool IsEqual(double a, double b);
bool IsNotEqual(double a, double b);
bool IsLessOrEqual(double x, double y);
bool IsGreaterOrEqual(double x, double y);

constexpr double DegToRad = std::numbers::pi / 180;

// The same number to the bit: +0 and -0 differ, a NaN is the same as itself. What the engine
// keeps from one analysis to the next is taken again only for inputs the same in this sense.
inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The tangent, arctangent, sine and cosine of the angles and slopes of a model (of its
// materials, joints and faces), which come back for every joint and case: each thread keeps the
// last few it found, by the exact bits of their argument.
double KnownTan(double x);
double KnownArcTan(double x);
double KnownSin(double x);
double KnownCos(double x);

// num / den, or 0 when den is 0.
inline double Quotient(double num, double den) { return den != 0 ? num / den : 0; }

// Signed area (positive counter-clockwise) and centroid of a polygon closed explicitly
// (its last entry repeats its first); EPolygonError for fewer than four entries.
void PolygonCentroid(const TXYPoint* points, int count, double& area, TXYPoint& centroid);
void PolygonCentroid(const DynArray<TXYPoint>& points, double& area, TXYPoint& centroid);

// Area and centroid of the quadrilateral with vertical sides at x1 and x2 (bottoms and tops
// given), and of the one with horizontal sides at y1 and y2 (left and right ends given). The
// first is compiled where it is used: the uplift diagrams ask for its area and abscissa only,
// and the rest is then left out.
inline void VerticalTrapezoid(double x1, double yBottom1, double yTop1, double x2, double yBottom2, double yTop2,
                              double& area, double& xc, double& yc)
{
    if (x1 == x2) {
        area = 0;
        xc = x1;
        yc = (yBottom1 + yTop1) / 2;
        return;
    }
    double w = x2 - x1;
    area = ((yTop1 - yBottom1) + (yTop2 - yBottom2)) / 2 * w;
    if (area == 0) {
        xc = yc = 0;
        return;
    }
    // Triangle under the bottom edge, rectangle, triangle over the top edge.
    double lower = w * (yBottom2 - yBottom1) / 2;
    double middle = (yTop2 - yBottom2) * w;
    double upper = w * (yTop1 - yTop2) / 2;
    xc = (lower * (x1 + w / 3) + middle * (x1 + w / 2) + upper * (x1 + w / 3)) / area;
    yc = (lower * (yBottom1 + 2 * (yBottom2 - yBottom1) / 3) + middle * (yTop2 + yBottom2) / 2 +
          upper * (yTop2 + (yTop1 - yTop2) / 3)) /
         area;
}

void HorizontalTrapezoid(double xLeft1, double xRight1, double y1, double xLeft2, double xRight2,
                         double y2, double& area, double& xc, double& yc);

// Intersection (x, y) of the lines through the two segments, written even when it lies
// outside them; true when it lies on both (ends included). Parallel lines: (0, 0), false.
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y);
