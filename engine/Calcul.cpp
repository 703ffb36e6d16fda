/*
 * Supplies tolerance comparisons, remembered trigonometric values and plane geometry for areas,
 * centroids and intersections. The trigonometric functions each keep a small cache per thread, so
 * calls need no lock; the rest holds no state and returns results through reference arguments. The
 * tolerance serves the comparisons alone: the geometry tests its divisors against exact zero.
 */
#include "engine/Calcul.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
constexpr double Tolerance = 1e-6;

// The last few values a function gave, by the exact bits of their argument.
class TKnownValues {
public:
    // Every slot starts as a true entry for +0, whose bits are all zero, so no slot needs an empty
    // mark. -0 has other bits and is computed on its own.
    explicit TKnownValues(double (*function)(double)) : FFunction(function) { FKnown.fill({0, function(0.0)}); }
    double operator()(double x)
    {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        for (const TKnown& known : FKnown)
            if (known.Bits == bits)
                return known.Value;
        const double value = FFunction(x);
        FKnown[FNext] = {bits, value};
        // Only a miss advances the index, so the ninth distinct argument replaces the oldest
        // stored one, however often that was hit.
        FNext = (FNext + 1) % FKnown.size();
        return value;
    }

private:
    struct TKnown {
        std::uint64_t Bits;
        double Value;
    };
    double (*FFunction)(double);
    std::array<TKnown, 8> FKnown;
    size_t FNext = 0;
};

} // namespace

double KnownTan(double x)
{
    thread_local TKnownValues tangents([](double a) { return std::tan(a); });
    return tangents(x);
}

double KnownArcTan(double x)
{
    thread_local TKnownValues arcs([](double a) { return std::atan(a); });
    return arcs(x);
}

double KnownSin(double x)
{
    thread_local TKnownValues sines([](double a) { return std::sin(a); });
    return sines(x);
}

double KnownCos(double x)
{
    thread_local TKnownValues cosines([](double a) { return std::cos(a); });
    return cosines(x);
}

bool IsEqual(double a, double b) { return std::fabs(a - b) <= Tolerance; }

// With a NaN both this and IsEqual are false, so neither can stand for the negation of the other.
bool IsNotEqual(double a, double b) { return std::fabs(a - b) > Tolerance; }

bool IsLessOrEqual(double x, double y) { return IsEqual(x, y) || x < y; }

bool IsGreaterOrEqual(double x, double y) { return IsEqual(x, y) || x > y; }

void PolygonCentroid(const TXYPoint* points, int count, double& area, TXYPoint& centroid)
{
    int n = count - 1;
    if (n < 3) throw EPolygonError("PolygonCentroid:  Polygon is degenerated");
    double a2 = 0, sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        const TXYPoint& p = points[i];
        const TXYPoint& q = points[i + 1];
        double d = p.X * q.Y - q.X * p.Y;
        // Twice the signed triangle of the edge and the origin. The unit square gives a2 = 2 and
        // sx = 3, hence X = 3 / (3 * 2) = 0.5.
        a2 += d;
        sx += (p.X + q.X) * d;
        sy += (p.Y + q.Y) * d;
    }
    area = a2 / 2;
    if (a2 != 0)
        centroid = {sx / (3 * a2), sy / (3 * a2)};
    else
        centroid = {0, 0};
}

void PolygonCentroid(const DynArray<TXYPoint>& points, double& area, TXYPoint& centroid)
{
    PolygonCentroid(points.begin(), points.Length(), area, centroid);
}

void HorizontalTrapezoid(double xLeft1, double xRight1, double y1, double xLeft2, double xRight2,
                         double y2, double& area, double& xc, double& yc)
{
    if (y1 == y2) {
        area = 0;
        xc = (xLeft1 + xRight1) / 2;
        yc = y2;
        return;
    }
    double h = y2 - y1;
    area = ((xRight1 - xLeft1) + (xRight2 - xLeft2)) / 2 * h;
    if (area == 0) {
        xc = yc = 0;
        return;
    }
    // The side triangles are signed: one turns negative where the second side reaches beyond the
    // first. Sides 0..4 at y = 0 and 1..3 at y = 3 give 1.5 + 6 + 1.5 = 9, centroid (2, 4/3).
    double left = h * (xLeft2 - xLeft1) / 2;
    double middle = (xRight2 - xLeft2) * h;
    double right = h * (xRight1 - xRight2) / 2;
    xc = (left * (xLeft1 + 2 * (xLeft2 - xLeft1) / 3) + middle * (xRight2 + xLeft2) / 2 +
          right * (xRight2 + (xRight1 - xRight2) / 3)) /
         area;
    yc = (left * (y1 + h / 3) + middle * (y1 + h / 2) + right * (y1 + h / 3)) / area;
}

bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y)
{
    double den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (den == 0) {
        x = y = 0;
        return false;
    }
    // Positions along each segment, 0 at its start and 1 at its end. For (0,0)-(2,2) and
    // (0,2)-(2,0), den = -8 and ua = 0.5, giving (1, 1).
    double ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / den;
    double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / den;
    x = x1 + ua * (x2 - x1);
    y = y1 + ua * (y2 - y1);
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}
