/*
 * Compares the vector's statistics, searches, histogram and integration with results worked out by
 * hand. Many tests build a short-lived vector with Vec, call one method and check its outputs,
 * while the range 0, 0 selects the whole vector. The small samples are chosen for the special
 * rules: too few values, ties, zeros, constant data and mismatched dimensions. Error cases check
 * the exception type and, for some, the exact message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/VEZ_intvector.h"
#include "numerics/VEZ_vector.h"
#include "numerics/tests/NumTestSupport.h"

// An initializer_list does not own its values. The arrays behind these lists live as long as the
// table because it is brace-initialised in place; a list copied out of a temporary would dangle.
struct MeanVarCase {
    std::initializer_list<double> values;
    double mean, variance;
};

TEST(VectorStat, MeanAndVariance)
{
    // From three values on the divisor is n - 1: 2, 4, 6 deviate by -2, 0, 2, and 8 / 2 = 4. One
    // or two values are expected to give variance 1; for 2, 4 the formula would give 2.
    const MeanVarCase cases[] = {{{2, 4}, 3, 1}, {{2, 4, 6}, 4, 4}, {{7}, 7, 1}, {{1, 1, 1, 1}, 1, 0}};
    for (const MeanVarCase& c : cases) {
        double mean, variance;
        Vec(c.values)->MeanVar(0, 0, mean, variance);
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(variance, c.variance);
    }
    // The upper bound is clipped to 4, which leaves 3 + 4.
    EXPECT_DOUBLE_EQ(Vec({1, 2, 3, 4})->Sum(3, 9), 7);
}

struct QuartileCase {
    std::initializer_list<double> values;
    double q1, q2, q3;
};

TEST(VectorStat, QuartilesPercentilesAndMode)
{
    // The quartiles lie at positions (n + 1) / 4, / 2 and * 3 / 4 with interpolation between
    // neighbours: for four values 1.25, 2.5 and 3.75. For 5, 9 the positions 0.75 and 2.25 fall
    // outside and are held at the ends.
    const QuartileCase cases[] = {{{1, 2, 3, 4}, 1.25, 2.5, 3.75}, {{5, 9}, 5, 7, 9}, {{3}, 3, 3, 3}};
    for (const QuartileCase& c : cases) {
        double q1, q2, q3;
        EXPECT_TRUE(Vec(c.values)->Quartiles(0, 0, q1, q2, q3));
        EXPECT_DOUBLE_EQ(q1, c.q1);
        EXPECT_DOUBLE_EQ(q2, c.q2);
        EXPECT_DOUBLE_EQ(q3, c.q3);
    }
    auto v = Vec({4, 1, 3, 2});
    // The vector is not in order, so Percentile has to rank the values itself. Percentages below 0
    // give the smallest value.
    EXPECT_DOUBLE_EQ(v->Percentile(50, 0, 0), 2.5);
    EXPECT_DOUBLE_EQ(v->Percentile(100, 0, 0), 4);
    EXPECT_DOUBLE_EQ(v->Percentile(-5, 0, 0), 1);
    // 1 and 3 both occur twice, and the smaller one wins. With no repeats at all, the smallest
    // value is the mode.
    EXPECT_DOUBLE_EQ(Vec({3, 1, 3, 2, 1})->Mode(0, 0), 1);
    EXPECT_DOUBLE_EQ(Vec({4, 2, 9})->Mode(0, 0), 2);
}

TEST(VectorStat, MeansAndTheirErrors)
{
    EXPECT_DOUBLE_EQ(Vec({4, 0, 9})->GeometricMean(0, 0), 0);
    EXPECT_NEAR(Vec({1, 4, 16})->GeometricMean(0, 0), 4, 1e-14);
    try {
        Vec({1, -1})->GeometricMean(0, 0);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not swallow it.
        FAIL();
    } catch (const EVEZVectorError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": negative argument passed to GeometricMean"));
    }
    // 3 / (1 + 1/2 + 1/4) = 3 / 1.75 = 12 / 7. A zero would need a division by zero and raises an
    // error instead.
    EXPECT_DOUBLE_EQ(Vec({1, 2, 4})->HarmonicMean(0, 0), 12.0 / 7);
    EXPECT_THROW(Vec({1, 0})->HarmonicMean(0, 0), EVEZVectorError);
}

TEST(VectorStat, SkewnessAndKurtosis)
{
    double skew, kurt;
    Vec({1, 2, 3})->SkewKurt(0, 0, skew, kurt);
    EXPECT_EQ(skew, 0);
    // The formula used below would give -2.33 for 1, 2, 3, so the 0 shows that three values count
    // as too few.
    EXPECT_EQ(kurt, 0);
    // 1, 2, 3, 10: mean 4, deviations -3, -2, -1, 6.
    Vec({1, 2, 3, 10})->SkewKurt(0, 0, skew, kurt);
    // The squared deviations add up to 50. The standard deviation divides by n - 1 = 3, while the
    // third and fourth moments below divide by n = 4.
    const double s = std::sqrt(50.0 / 3);
    EXPECT_NEAR(skew, (-27 - 8 - 1 + 216) / 4.0 / (s * s * s), 1e-12);
    EXPECT_NEAR(kurt, (81 + 16 + 1 + 1296) / 4.0 / (s * s * s * s) - 3, 1e-12);
    double sSkew, sKurt;
    Vec({1, 2, 3, 10})->SkewKurtSample(0, 0, sSkew, sKurt);
    // Sample corrections for n = 4: n^2 / ((n-1)(n-2)) = 16 / 6 for the skewness. For the kurtosis
    // the 3 is added back first, then scaled by n^2 (n+1) / ((n-1)(n-2)(n-3)), and 3 (n-1)^2 /
    // ((n-2)(n-3)) is taken off.
    EXPECT_NEAR(sSkew, 16 * skew / 6, 1e-12);
    EXPECT_NEAR(sKurt, (kurt + 3) * 16 * 5 / 6 - 3 * 9 / 2.0, 1e-12);
}

TEST(VectorStat, ArithmeticAndGeometry)
{
    auto a = Vec({0, 0});
    auto b = Vec({3, 4});
    EXPECT_DOUBLE_EQ(a->EuclideanDistance(b.get()), 5);
    try {
        // The temporary vector lives until the end of the full expression, so the raw pointer
        // stays valid during the call.
        a->EuclideanDistance(Vec({1, 2, 3}).get());
        FAIL();
    } catch (const EVEZVectorError& e) {
        EXPECT_EQ(e.Message(), String("EuclideanDistance: dimensions of vectors do not match"));
    }
    try {
        a->DotProduct(Vec({1, 2, 3}).get());
        FAIL();
    } catch (const EVEZVectorError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": vectors have different dimensions"));
    }
    EXPECT_EQ(a->DotProduct(nullptr), 0);
    EXPECT_DOUBLE_EQ(b->Leng(), 5);
    b->SetLeng(10);
    EXPECT_DOUBLE_EQ(b->GetVal(1), 6);
    // A zero vector has no direction to scale along, so it stays zero instead of being divided by
    // its length.
    a->SetLeng(3);
    EXPECT_EQ(a->GetVal(1), 0);
    auto c = Vec({1, 2, 3});
    EXPECT_DOUBLE_EQ(c->Correlate(c.get(), 0), 14);
    EXPECT_DOUBLE_EQ(c->Correlate(c.get(), 2), 0);
    // Lag 1 pairs each element with its predecessor. With lag 2 only one pair would overlap, and
    // the expected result is 0.
    EXPECT_DOUBLE_EQ(c->Correlate(c.get(), 1), 2 * 1 + 3 * 2);
    EXPECT_NEAR(c->PearsonCorrCoeff(Vec({2, 4, 6}).get()), 1, 1e-14);
    EXPECT_NEAR(c->PearsonCorrCoeff(Vec({3, 2, 1}).get()), -1, 1e-14);
    // Constant data has no variance, so the coefficient is set to 0 rather than computed as 0 / 0.
    EXPECT_EQ(c->PearsonCorrCoeff(Vec({5, 5, 5}).get()), 0);

    ChangeCounter counter;
    c->SetOnChange(TNotifyEvent(&counter, &ChangeCounter::Changed));
    double mean, sd;
    c->Standardize(mean, sd);
    EXPECT_DOUBLE_EQ(mean, 2);
    EXPECT_DOUBLE_EQ(sd, 1);
    EXPECT_DOUBLE_EQ(c->GetVal(3), 1);
    // Standardize changes the values without firing OnChange, while SMult fires once for the whole
    // vector. Code that redraws on the event has to allow for this.
    EXPECT_EQ(counter.Count, 0);
    c->SMult(2);
    EXPECT_EQ(counter.Count, 1);
}

TEST(VectorStat, Searches)
{
    auto v = Vec({1, 2, 3, 4});
    EXPECT_EQ(v->FindInSortedVector(true, 2.6), 3);
    // 2.5 is equally far from 2 and 3, and the sorted search takes the later position. Find,
    // further down, takes the earlier one.
    EXPECT_EQ(v->FindInSortedVector(true, 2.5), 3);
    EXPECT_EQ(v->FindInSortedVector(true, 2), 2);
    EXPECT_EQ(Vec({4, 3, 2, 1})->FindInSortedVector(false, 3.2), 2);
    EXPECT_EQ(v->Find(0, 0, 2.5), 2);
    EXPECT_EQ(v->Find(3, 4, 0), 3);
    double v1, v2;
    // A single distinct value still counts as dichotomous if there are at least two elements; v1
    // and v2 are then equal.
    EXPECT_TRUE(Vec({2, 2, 2})->IsDichotomous(v1, v2));
    EXPECT_EQ(v1, v2);
    EXPECT_TRUE(Vec({2, 5, 2})->IsDichotomous(v1, v2));
    EXPECT_FALSE(Vec({1, 2, 3})->IsDichotomous(v1, v2));
    EXPECT_FALSE(Vec({1})->IsDichotomous(v1, v2));
}

TEST(VectorStat, Histogram)
{
    auto v = Vec({10.5, 11, -0.1, 0, 3.2, 3.7});
    TIntVector histo(nullptr);
    Integer under = -1, over = -1, maxCnt = -1;
    // The range 0..10 with width 1 gives 11 bins, the last one starting at 10 and holding 10.5. 11
    // counts as over and -0.1 as under, and 3.2 and 3.7 share bin 4. The counts start at -1 to
    // show that the call sets them.
    ASSERT_TRUE(v->Histogram(1, 6, 0, 10, 1, &histo, under, over, maxCnt));
    EXPECT_EQ(histo.NrOfElem(), 11);
    EXPECT_EQ(histo.GetVal(11), 1);
    EXPECT_EQ(histo.GetVal(4), 2);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(maxCnt, 2);
    // A width of 0.01 would need about a thousand bins and is refused. The earlier histogram must
    // survive.
    EXPECT_FALSE(v->Histogram(1, 6, 0, 10, 0.01, &histo, under, over, maxCnt));
    EXPECT_EQ(histo.NrOfElem(), 11);
    EXPECT_EQ(histo.GetVal(4), 2);
    EXPECT_FALSE(v->Histogram(1, 6, 0, 10, 0, &histo, under, over, maxCnt));
}

struct IntegrateCase {
    double low, high;
    TIntegMethod method;
    double expected;
};

TEST(VectorStat, Integration)
{
    auto ones = Vec({1, 1, 1, 1});
    for (TIntegMethod m : {imSimple, imTrapezoidal, imSimpson}) {
        EXPECT_DOUBLE_EQ(ones->Integrate(1, 4, m), 3);
        EXPECT_DOUBLE_EQ(ones->Integrate(1.5, 1.5, m), 0);
        // Reversed limits are put in order, so the integral keeps its positive sign.
        EXPECT_DOUBLE_EQ(ones->Integrate(4, 1, m), 3);
    }
    // Samples of x^2 at 1..9 (x = position): Simpson's rules are exact for it.
    auto square = Vec({1, 4, 9, 16, 25, 36, 49, 64, 81});
    // Limits between samples are interpolated linearly: at 1.25 the value is 1 + 0.25 * 3 = 1.75.
    // The simple method multiplies the mean of the samples by the width, and for 8.2..8.6, which
    // contains no sample, it uses the neighbours 64 and 81.
    const IntegrateCase cases[] = {
        {1, 3, imSimpson, (27 - 1) / 3.0},
        {1, 4, imSimpson, (64 - 1) / 3.0},
        {1, 5, imSimpson, (125 - 1) / 3.0},
        {1, 2, imTrapezoidal, 2.5},
        {1.5, 2.5, imTrapezoidal, (2.5 + 4) / 2 * 0.5 + (4 + 6.5) / 2 * 0.5},
        {1.25, 1.75, imTrapezoidal, (1.75 + 3.25) / 2 * 0.5},
        {1, 3, imSimple, (1 + 4 + 9) / 3.0 * 2},
        {8.2, 8.6, imSimple, (64 + 81) / 2.0 * 0.4},
    };
    for (const IntegrateCase& c : cases)
        EXPECT_NEAR(square->Integrate(c.low, c.high, c.method), c.expected, 1e-12) << c.low << " " << c.high;
    // The extended Simpson rule over 6 and more intervals, also exact for x^2.
    EXPECT_NEAR(square->Integrate(1, 9, imSimpson), (729 - 1) / 3.0, 1e-9);
}

TEST(VectorStat, RandomFills)
{
    TVector v(nullptr);
    v.Resize(1000);
    v.FillRandomUniform(2, 3);
    double mn, mx;
    v.MinMax(0, 0, mn, mx);
    EXPECT_GE(mn, 2);
    EXPECT_LT(mx, 3);
    EXPECT_FALSE(v.IsEmpty());
    v.FillRandomGauss(10, 0.5);
    double mean, variance;
    v.MeanVar(0, 0, mean, variance);
    // For 1000 values the mean has a standard error of about 0.016 and the deviation one of about
    // 0.011, so a tolerance of 0.1 does not fail by chance.
    EXPECT_NEAR(mean, 10, 0.1);
    EXPECT_NEAR(std::sqrt(variance), 0.5, 0.1);
}
