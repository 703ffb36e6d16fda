/*
 * These tests check the statistics, search and distance methods of TMatrix against small matrices
 * whose results can be worked out by hand. FromRows turns rows of literals into a matrix, while
 * element access and block bounds run column first, so GetVal(1, 3) is column 1, row 3. Four zeros
 * as bounds select the whole matrix. Results come back through reference arguments or caller-owned
 * vectors, and several tests reuse those variables, so each group of expectations belongs to the
 * call just above it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/VEZ_intvector.h"
#include "numerics/VEZ_matrix.h"
#include "numerics/tests/NumTestSupport.h"

namespace {

// Weighting row1 by 100 makes the order of the two row numbers visible in the result: rows 2 and 3
// give 203, the swapped pair 302.
class UserDistance : public TObject {
public:
    void Distance(TObject*, Integer row1, Integer row2, double& d) { d = 100 * row1 + row2; }
};

}  // namespace

TEST(MatrixStat, MinMaxSumMeanVariance)
{
    double mean, variance;
    // The squared deviations of 2 and 4 sum to 2 and the expected variance is 1. For 2, 4 and 6
    // they sum to 8 and the expected variance is 4, so the divisor is 2 in both cases.
    FromRows({{2, 4}})->MeanVar(0, 0, 0, 0, mean, variance);
    EXPECT_DOUBLE_EQ(mean, 3);
    EXPECT_DOUBLE_EQ(variance, 1);
    FromRows({{2}, {4}, {6}})->MeanVar(0, 0, 0, 0, mean, variance);
    EXPECT_DOUBLE_EQ(mean, 4);
    EXPECT_DOUBLE_EQ(variance, 4);
    double mn, mx;
    FromRows({{2e38, 3e38}})->MinMax(0, 0, 0, 0, mn, mx);
    EXPECT_DOUBLE_EQ(mn, 1.7e38);
    EXPECT_DOUBLE_EQ(mx, 3e38);
    auto m = FromRows({{1, 2, 3}, {4, 5, 6}});
    // The bounds are left column, top row, right column, bottom row: columns 2..3 of rows 1..2
    // hold 2 + 3 + 5 + 6 = 16.
    EXPECT_DOUBLE_EQ(m->Sum(2, 1, 3, 2), 16);
    m->MinMax(2, 2, 0, 0, mn, mx);  // a high bound 0 clamps to 1 and the pair is turned: 1..2, 1..2
    EXPECT_DOUBLE_EQ(mn, 1);
    EXPECT_DOUBLE_EQ(mx, 5);
    TMatrix empty(nullptr);
    empty.Resize(0, 3);
    EXPECT_DOUBLE_EQ(empty.Sum(0, 0, 0, 0), 0);
}

TEST(MatrixStat, MeansQuartilesPercentiles)
{
    EXPECT_NEAR(FromRows({{1, 4, 16}})->GeometricMean(0, 0, 0, 0), 4, 1e-14);
    EXPECT_DOUBLE_EQ(FromRows({{1, 0, 16}})->GeometricMean(0, 0, 0, 0), 0);
    // FAIL catches the case where nothing is thrown. The quotes in the message are empty because
    // FromRows never names the matrix.
    try {
        FromRows({{1, -1}})->GeometricMean(0, 0, 0, 0);
        FAIL();
    } catch (const EVEZMatrixError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": negative argument passed to GeometricMean"));
    }
    // Three values over the sum of reciprocals: 3 / (1 + 1/2 + 1/4) = 12/7. A zero element has no
    // reciprocal, so the next call must throw.
    EXPECT_DOUBLE_EQ(FromRows({{1, 2, 4}})->HarmonicMean(0, 0, 0, 0), 12.0 / 7);
    EXPECT_THROW(FromRows({{1, 0}})->HarmonicMean(0, 0, 0, 0), EVEZMatrixError);
    double q1, q2, q3;
    // The quartiles sit at positions (n + 1) / 4, / 2 and * 3 / 4 of the ordered values. Seven
    // values give positions 2, 4 and 6; eight give 2.25, 4.5 and 6.75, with interpolation between
    // neighbours. The second matrix is in descending order, so the result must not depend on
    // element order.
    ASSERT_TRUE(FromRows({{1, 2, 3, 4, 5, 6, 7}})->Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, 2);
    EXPECT_DOUBLE_EQ(q2, 4);
    EXPECT_DOUBLE_EQ(q3, 6);
    ASSERT_TRUE(FromRows({{8, 7, 6, 5}, {4, 3, 2, 1}})->Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, 2.25);
    EXPECT_DOUBLE_EQ(q2, 4.5);
    EXPECT_DOUBLE_EQ(q3, 6.75);
    auto five = FromRows({{5, 1, 4, 2, 3}});
    EXPECT_DOUBLE_EQ(five->Percentile(50, 0, 0, 0, 0), 3);
    EXPECT_DOUBLE_EQ(five->Percentile(0, 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(five->Percentile(-5, 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(five->Percentile(100, 0, 0, 0, 0), 5);
    EXPECT_DOUBLE_EQ(five->Percentile(50, 0, 0, 0, 0, 0), 3);
    // With 3 as the last argument only the range of the data is asserted, whereas 0 must give the
    // exact median.
    const double sampled = five->Percentile(50, 0, 0, 0, 0, 3);
    EXPECT_GE(sampled, 1);
    EXPECT_LE(sampled, 5);
}

TEST(MatrixStat, SkewKurtAgreesWithTheVector)
{
    auto m = FromRows({{1, 2}, {3, 10}});
    TVector v(nullptr);
    v.Resize(4);
    const double values[] = {1, 3, 2, 10};  // column order
    for (Integer k = 1; k <= 4; ++k) v.SetVal(k, values[k - 1]);
    double ms, mk, vs, vk;
    m->SkewKurt(0, 0, 0, 0, ms, mk);
    v.SkewKurt(0, 0, vs, vk);
    EXPECT_DOUBLE_EQ(ms, vs);
    EXPECT_DOUBLE_EQ(mk, vk);
    m->SkewKurtSample(0, 0, 0, 0, ms, mk);
    v.SkewKurtSample(0, 0, vs, vk);
    EXPECT_DOUBLE_EQ(ms, vs);
    EXPECT_DOUBLE_EQ(mk, vk);
    // The usual sample correction for skewness divides by n - 2, which is 0 for two values; the
    // expected result is a plain 0.
    FromRows({{1, 2}})->SkewKurtSample(0, 0, 0, 0, ms, mk);
    EXPECT_EQ(ms, 0);
}

TEST(MatrixStat, CountingAndHistogram)
{
    auto m = FromRows({{0, 9.5, 10}, {-0.1, 4, 4.5}});
    // Both limits count as inside: 4, 4.5 and 9.5 match.
    EXPECT_EQ(m->CountValues(0, 0, 0, 0, 4, 9.5), 3);
    TIntVector histo(nullptr);
    Integer under, over, maxCnt;
    // Lower bounds 0 to 9 in steps of 1 make ten bins. Bin 5 takes 4 and 4.5, bin 10 takes 9.5,
    // while -0.1 falls under and 10 falls over.
    ASSERT_TRUE(m->Histogram(0, 0, 0, 0, 0, 9, 1, &histo, under, over, maxCnt));
    EXPECT_EQ(histo.NrOfElem(), 10);
    EXPECT_EQ(histo.GetVal(10), 1);
    EXPECT_EQ(histo.GetVal(5), 2);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(maxCnt, 2);
    // A width of 0.01 would need about 900 bins. The call refuses and leaves the earlier ten bins
    // in place.
    EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, 9, 0.01, &histo, under, over, maxCnt));
    EXPECT_EQ(histo.NrOfElem(), 10);

    // Columns first: above[c - 1][r - 1] for element (c, r); equal to the threshold is not above.
    TBool2DArray above;
    EXPECT_EQ(m->Dichotomize(4, above), 3);
    ASSERT_EQ(above.Length(), 3);
    ASSERT_EQ(above[0].Length(), 2);
    const bool expected[3][2] = {{false, false}, {true, false}, {true, true}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(above[c][r], expected[c][r]) << c << "," << r;
}

TEST(MatrixStat, EdgeVectorsMeansAndNormalising)
{
    auto m = FromRows({{1, 2}, {3, 4}, {5, 9}});
    TVector edge(nullptr);
    // orHoriz yields one value per column and orVert one per row, so the same vector is resized
    // from 2 to 3 elements between the calls.
    m->EdgeVector(orHoriz, eopMean, &edge);
    ASSERT_EQ(edge.NrOfElem(), 2);
    EXPECT_DOUBLE_EQ(edge.GetVal(1), 3);
    EXPECT_DOUBLE_EQ(edge.GetVal(2), 5);
    m->EdgeVector(orVert, eopMax, &edge);
    ASSERT_EQ(edge.NrOfElem(), 3);
    EXPECT_DOUBLE_EQ(edge.GetVal(3), 9);
    m->MeanVec(dimY, &edge);
    EXPECT_DOUBLE_EQ(edge.GetVal(3), 7);

    TVector means(nullptr), sds(nullptr);
    means.Resize(2);
    sds.Resize(2);
    auto s = FromRows({{1, 10}, {3, 10}, {5, 10}});
    // Column 1 has mean 3 and standard deviation sqrt(8 / 2) = 2, so 1, 3, 5 become -1, 0, 1.
    s->StandardizeColumns(&means, &sds);
    EXPECT_DOUBLE_EQ(s->GetVal(1, 1), -1);
    EXPECT_DOUBLE_EQ(s->GetVal(1, 3), 1);
    EXPECT_DOUBLE_EQ(s->GetVal(2, 2), 10);  // no spread: left as it was
    EXPECT_DOUBLE_EQ(means.GetVal(1), 3);
    EXPECT_DOUBLE_EQ(sds.GetVal(1), 2);

    auto c = FromRows({{1, 2}, {3, 6}});
    // The means are not wanted here, hence the null. Row 2 has mean 4.5, so its 3 becomes -1.5.
    c->MeanCenterRows(nullptr);
    EXPECT_DOUBLE_EQ(c->GetVal(1, 2), -1.5);
    TVector medians(nullptr), diffs(nullptr);
    medians.Resize(1);
    diffs.Resize(1);
    auto q = FromRows({{1}, {2}, {3}, {4}, {5}});
    // Each value loses the median and is divided by the reported spread: (5 - 3) / 2 = 1.
    q->QNormalizeColumns(0, &medians, &diffs);
    EXPECT_DOUBLE_EQ(medians.GetVal(1), 3);
    EXPECT_DOUBLE_EQ(diffs.GetVal(1), 2);
    EXPECT_DOUBLE_EQ(q->GetVal(1, 5), 1);
}

TEST(MatrixStat, CorrelationAndSearches)
{
    auto m = FromRows({{1, 2}, {3, 5}});
    EXPECT_NEAR(m->Correlate(m.get()), 1, 1e-14);
    try {
        m->Correlate(FromRows({{1, 2, 3}}).get());
        FAIL();
    } catch (const EVEZMatrixError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": matrices do not match"));
    }
    auto sorted = FromRows({{1}, {3}, {5}, {7}});
    // 4.4 is not in the column; the answer is row 3, whose 5 is 0.6 away, not row 2, whose 3 is
    // 1.4 away.
    EXPECT_EQ(sorted->FindInSortedColumn(1, true, 4.4), 3);
    EXPECT_EQ(sorted->FindInSortedColumn(1, true, 7), 4);
    Integer col, row;
    m->Find(0, 0, 0, 0, 4.9, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
}

TEST(MatrixStat, RowDistances)
{
    auto m = FromRows({{0, 0}, {3, 4}, {1, 1}});
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmEuclid, 1, 2), 5);
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmEuclidSqr, 1, 2), 25);
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmManhattan, 2, 3), 5);
    // Jaccard and Dice are similarities: a row compared with itself gives 1, not 0. For rows 2 and
    // 3 the dot product is 7 and the squared lengths are 25 and 2, hence 2 * 7 / 27.
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmJaccard, 2, 2), 1);
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmDice, 2, 3), 2 * 7.0 / 27);
    // Without a handler the user-defined distance is 0.
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmUserDef, 2, 3), 0);
    UserDistance user;
    m->SetOnCalcDistance(TOnCalcDistanceEvent(&user, &UserDistance::Distance));
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(dmUserDef, 2, 3), 203);

    TMatrix d(nullptr);
    d.Resize(3, 3);
    // The -1 fill would show up in any cell that CalcDistMat failed to write, including the
    // diagonal.
    d.Fill(-1);
    EXPECT_EQ(m->CalcDistMat(dmEuclid, &d), 0);
    for (Integer i = 1; i <= 3; ++i) {
        EXPECT_EQ(d.GetVal(i, i), 0);
        for (Integer j = 1; j <= 3; ++j) EXPECT_EQ(d.GetVal(i, j), d.GetVal(j, i));
    }
    EXPECT_DOUBLE_EQ(d.GetVal(1, 2), 5);
    TMatrix wrong(nullptr);
    wrong.Resize(3, 2);
    wrong.Fill(7);
    // A wrong row count gives -1 and leaves the target untouched; a wrong column count gives -2.
    EXPECT_EQ(m->CalcDistMat(dmEuclid, &wrong), -1);
    EXPECT_EQ(wrong.GetVal(1, 1), 7);
    wrong.Resize(2, 3);
    EXPECT_EQ(m->CalcDistMat(dmEuclid, &wrong), -2);
}
