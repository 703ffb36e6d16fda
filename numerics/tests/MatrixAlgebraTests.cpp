/*
 * Checks the linear algebra of TMatrix: products, determinant, LU and Cholesky factors, inverse,
 * hat matrix, norms, balancing and the threaded Square. Inputs are written as lists of rows and
 * turned into matrices by FromRows, and results go back through ExpectRows, which reconciles
 * row-first lists with the column-first GetVal. Small cases have answers that can be worked out by
 * hand; random ones are checked through an identity such as inverse times original, with a product
 * computed here. Refused input is tested too, including whether the matrix or the target keeps its
 * contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_matrix.h"
#include "numerics/tests/NumTestSupport.h"
#include "platform/rtl/RtlMath.h"

namespace {

// The lists are row first and start at 0, GetVal is column first and starts at 1, so both indexes
// are swapped and shifted. At least one row is needed, since the column count is read from
// rows[0].
void ExpectRows(const TMatrix& m, const Rows& rows, double tolerance = 1e-12)
{
    ASSERT_EQ(m.NrOfRows(), static_cast<Integer>(rows.size()));
    ASSERT_EQ(m.NrOfColumns(), static_cast<Integer>(rows[0].size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_NEAR(m.GetVal(static_cast<Integer>(c + 1), static_cast<Integer>(r + 1)), rows[r][c], tolerance)
                << "column " << c + 1 << ", row " << r + 1;
}

// A random matrix with a strong diagonal, so it is well conditioned.
std::unique_ptr<TMatrix> RandomMatrix(Integer cols, Integer rows)
{
    auto m = std::make_unique<TMatrix>(nullptr);
    m->Resize(cols, rows);
    m->FillRandomUniform(-1, 1);
    // Adding cols outweighs the other elements of a row: with 12 columns the diagonal lies between
    // 11 and 13, against 11 neighbours of size 1 at most. Min stops at the shorter side, where the
    // diagonal ends.
    for (Integer i = 1; i <= Min(cols, rows); ++i) m->SetVal(i, i, m->GetVal(i, i) + cols);
    return m;
}

// The product computed here, independently of the library's products.
Rows Product(const TMatrix& a, const TMatrix& b)
{
    // The vectors start out as zeros, which the summation below relies on. The caller must see to
    // it that the columns of a match the rows of b; this is not checked.
    Rows p(static_cast<size_t>(a.NrOfRows()), std::vector<double>(static_cast<size_t>(b.NrOfColumns())));
    for (Integer r = 1; r <= a.NrOfRows(); ++r)
        for (Integer c = 1; c <= b.NrOfColumns(); ++c)
            for (Integer i = 1; i <= a.NrOfColumns(); ++i) p[r - 1][c - 1] += a.GetVal(i, r) * b.GetVal(c, i);
    return p;
}

Rows Identity(size_t n)
{
    Rows id(n, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i) id[i][i] = 1;
    return id;
}

}  // namespace

TEST(MatrixAlgebra, ProductsAndTranspose)
{
    auto a = FromRows({{1, 2}, {3, 4}, {5, 6}});  // 2 columns, 3 rows
    auto b = FromRows({{1, 0, 2}, {0, 1, 3}});    // 3 columns, 2 rows
    TMatrix res(nullptr);
    ASSERT_TRUE(a->Multiply(b.get(), &res));
    // Row 1 times column 3 is 1 * 2 + 2 * 3 = 8. The target takes its 3 x 3 size from the
    // operation.
    ExpectRows(res, {{1, 2, 8}, {3, 4, 18}, {5, 6, 28}});
    auto c = FromRows({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    TMatrix keep(nullptr);
    keep.Resize(2, 2);
    // Two columns against three rows do not fit. The product is refused and the target keeps its
    // size.
    EXPECT_FALSE(a->Multiply(c.get(), &keep));
    EXPECT_EQ(keep.NrOfColumns(), 2);

    ASSERT_TRUE(a->TransposeAndMultiply(a.get(), &res));
    // Columns are multiplied with columns: 1 + 9 + 25 = 35 and 2 + 12 + 30 = 44.
    ExpectRows(res, {{35, 44}, {44, 56}});
    ASSERT_TRUE(a->MultiplyTransposed(a.get(), &res));
    // Here rows are multiplied with rows: 1 + 4 = 5 and 3 + 8 = 11, which gives a 3 x 3 result.
    ExpectRows(res, {{5, 11, 17}, {11, 25, 39}, {17, 39, 61}});

    TVector v(nullptr), out(nullptr);
    v.Resize(2);
    v.SetVal(1, 1);
    v.SetVal(2, -1);
    ASSERT_TRUE(a->Multiply(&v, &out));
    EXPECT_EQ(out.NrOfElem(), 3);
    // Row 3 gives 5 * 1 + 6 * (-1) = -1.
    EXPECT_EQ(out.GetVal(3), -1);

    auto t = FromRows({{1, 2, 3}, {4, 5, 6}});  // 3 columns, 2 rows
    ASSERT_TRUE(t->Transpose());
    EXPECT_EQ(t->NrOfColumns(), 2);
    EXPECT_EQ(t->NrOfRows(), 3);
    EXPECT_EQ(t->GetVal(1, 3), 3);
}

TEST(MatrixAlgebra, DeterminantCases)
{
    // The first pivot is 0, so elimination needs a row exchange, and the exchange turns the sign.
    EXPECT_DOUBLE_EQ(FromRows({{0, 1}, {1, 0}})->Determinant(), -1);
    EXPECT_DOUBLE_EQ(FromRows({{1, 2}, {0, 0}})->Determinant(), 0);
    // A matrix that is not square gives 0 and no exception, so a result of 0 alone does not prove
    // a singular matrix.
    EXPECT_DOUBLE_EQ(FromRows({{1, 2, 3}, {4, 5, 6}})->Determinant(), 0);
    // Expanded along the first row: 2 * (6 - 2) + 1 * (1 - 3) = 6.
    EXPECT_NEAR(FromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}})->Determinant(), 6, 1e-12);
    EXPECT_NEAR(FromRows({{1, 2}, {3, 4}})->Determinant(), -2, 1e-12);
}

TEST(MatrixAlgebra, LuFactorsRebuildThePermutedMatrix)
{
    auto a = FromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});
    TMatrix l(nullptr), u(nullptr);
    Integer perm = 0;
    ASSERT_TRUE(a->LUdecomposition(&l, &u, perm));
    const Rows lu = Product(l, u);
    // Every row of L x U is one row of A.
    for (const auto& row : lu) {
        // Pivoting may reorder the rows, so each row of the product is looked for among all three
        // rows of A and not compared with the one in the same place.
        bool found = false;
        for (Integer r = 1; r <= 3; ++r)
            found = found || (std::fabs(row[0] - a->GetVal(1, r)) < 1e-12 && std::fabs(row[1] - a->GetVal(2, r)) < 1e-12 &&
                              std::fabs(row[2] - a->GetVal(3, r)) < 1e-12);
        EXPECT_TRUE(found);
    }
    // Column 2, row 1 lies above the diagonal and must be 0 in L; column 1, row 2 lies below it
    // and must be 0 in U.
    EXPECT_EQ(l.GetVal(2, 1), 0);
    EXPECT_EQ(u.GetVal(1, 2), 0);
    auto zeroRow = FromRows({{1, 2}, {0, 0}});
    EXPECT_FALSE(zeroRow->LUdecomposition(&l, &u, perm));
}

TEST(MatrixAlgebra, InverseOfKnownAndRandomMatrices)
{
    auto a = FromRows({{4, 7}, {2, 6}});
    ASSERT_TRUE(a->Invert());
    // The determinant is 24 - 14 = 10, so the inverse is {6, -7}, {-2, 4} divided by 10.
    ExpectRows(*a, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-14);

    auto r = RandomMatrix(12, 12);
    TMatrix original(nullptr);
    // Invert replaces the matrix in place, so the copy has to be taken before it.
    original.Clone(r.get());
    ASSERT_TRUE(r->Invert());
    auto check = FromRows(Product(*r, original));
    ExpectRows(*check, Identity(12), 1e-12);

    auto singular = FromRows({{1, 2}, {2, 4}});
    EXPECT_FALSE(singular->Invert());
    // A singular matrix is found out only after work on it has begun: its contents are no longer
    // the input. A caller who needs them after a failure must keep a copy.
    EXPECT_FALSE(singular->GetVal(1, 1) == 1 && singular->GetVal(2, 1) == 2 && singular->GetVal(1, 2) == 2 &&
                 singular->GetVal(2, 2) == 4);
    auto notSquare = FromRows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(notSquare->Invert());
    // The wrong shape, by contrast, is refused before anything is changed.
    ExpectRows(*notSquare, {{1, 2, 3}, {4, 5, 6}});
}

TEST(MatrixAlgebra, CholeskyOfAKnownMatrix)
{
    auto a = FromRows({{4, 12, -16}, {12, 37, -43}, {-16, -43, 98}});
    TMatrix l(nullptr);
    ASSERT_TRUE(a->CholeskyDecomp(&l));
    for (Integer c = 1; c <= 3; ++c)
        for (Integer r = c; r <= 3; ++r) {
            // The last row gives 64 + 25 + 9 = 98, the last element of the input.
            const double expected[3][3] = {{2, 0, 0}, {6, 1, 0}, {-8, 5, 3}};
            EXPECT_NEAR(l.GetVal(c, r), expected[r - 1][c - 1], 1e-12);
        }
    // After the first pivot the second one would be 1 - 2 * 2 = -3, which has no real root.
    auto notDefinite = FromRows({{1, 2}, {2, 1}});
    EXPECT_FALSE(notDefinite->CholeskyDecomp(&l));
    EXPECT_FALSE(FromRows({{1, 2, 3}})->CholeskyDecomp(&l));
}

TEST(MatrixAlgebra, HatMatrixProjectsOntoTheColumns)
{
    auto a = FromRows({{1, 0}, {1, 1}, {1, 2}, {1, 4}});
    TMatrix h(nullptr);
    ASSERT_TRUE(a->CalcHatMatrix(&h));
    EXPECT_EQ(h.NrOfColumns(), 4);
    // The hat matrix projects onto the columns of A, so multiplying A by it must give A back.
    auto ha = FromRows(Product(h, *a));
    ExpectRows(*ha, {{1, 0}, {1, 1}, {1, 2}, {1, 4}}, 1e-12);
    // The second column is twice the first, so A^T A is singular: 14 * 56 - 28 * 28 = 0.
    auto collinear = FromRows({{1, 2}, {2, 4}, {3, 6}});
    TMatrix untouched(nullptr);
    EXPECT_FALSE(collinear->CalcHatMatrix(&untouched));
    EXPECT_EQ(untouched.NrOfColumns(), 1);
}

TEST(MatrixAlgebra, NormsTraceDiffAndBalance)
{
    auto a = FromRows({{1, -2}, {3, 4}});
    // The larger column sum of absolute values is 2 + 4 = 6; the larger row sum, checked next, is
    // 3 + 4 = 7.
    EXPECT_DOUBLE_EQ(a->Norm(ntColwise), 6);
    EXPECT_DOUBLE_EQ(a->Norm(ntRowwise), 7);
    EXPECT_DOUBLE_EQ(a->Norm(ntFrobenius), std::sqrt(30.0));
    // The largest singular value: the square root of the largest eigenvalue of A^T A.
    const double t = 30, d = 100;  // trace and determinant of A^T A
    EXPECT_NEAR(a->Norm(ntSpectral), std::sqrt((t + std::sqrt(t * t - 4 * d)) / 2), 1e-12);
    EXPECT_NEAR(a->Norm(ntSpectral), 5.117, 1e-3);
    // With a single row that is not 0, the largest singular value is the length of that row: the
    // root of 9 + 16.
    auto wide = FromRows({{3, 0, 4}, {0, 0, 0}});
    EXPECT_NEAR(wide->Norm(ntSpectral), 5, 1e-12);

    EXPECT_DOUBLE_EQ(FromRows({{1, 2, 3}, {4, 5, 6}})->Trace(), 0);
    EXPECT_DOUBLE_EQ(a->Trace(), 5);

    auto col = FromRows({{1}, {4}, {9}, {16}});
    // An argument too large for the four rows leaves the row count alone.
    col->Diff(11);
    EXPECT_EQ(col->NrOfRows(), 4);
    col->Diff(1);
    // The differences of neighbouring rows are 4 - 1, 9 - 4 and 16 - 9, so one row is lost.
    ExpectRows(*col, {{3}, {5}, {7}});

    auto rect = FromRows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(rect->Balance());
    ExpectRows(*rect, {{1, 2, 3}, {4, 5, 6}});
    auto unbalanced = FromRows({{1, 100}, {0.01, 1}});
    EXPECT_TRUE(unbalanced->Balance());
    // Balancing scales the two off-diagonal elements in opposite directions. Their product stays
    // 100 * 0.01 = 1, so both end near 1, while the diagonal does not move.
    EXPECT_NEAR(unbalanced->GetVal(2, 1), unbalanced->GetVal(1, 2), 0.05);
    EXPECT_DOUBLE_EQ(unbalanced->GetVal(1, 1), 1);
}

TEST(MatrixAlgebra, SquareGivesTheSameResultOnAnyNumberOfThreads)
{
    auto a = RandomMatrix(5, 7);
    TMatrix one(nullptr), four(nullptr), reference(nullptr);
    ASSERT_TRUE(a->Square(&one, 2, 1));
    ASSERT_TRUE(a->Square(&four, 2, 4));
    ASSERT_TRUE(a->TransposeAndMultiply(a.get(), &reference));
    // Square divides by its second argument, here 2, so the plain product is halved to match.
    reference.SMult(0.5);
    for (Integer c = 1; c <= 5; ++c)
        for (Integer k = 1; k <= 5; ++k) {
            // The comparison is exact on purpose: the number of threads must not change the order
            // in which a sum is rounded.
            EXPECT_EQ(one.GetVal(c, k), four.GetVal(c, k));
            EXPECT_EQ(one.GetVal(c, k), one.GetVal(k, c));
            EXPECT_NEAR(one.GetVal(c, k), reference.GetVal(c, k), 1e-12);
        }
    double sumSq = 0;
    // Element (3, 3) is the sum of squares of column 3 over the seven rows, divided by 2.
    for (Integer r = 1; r <= 7; ++r) sumSq += a->GetVal(3, r) * a->GetVal(3, r);
    EXPECT_NEAR(one.GetVal(3, 3), sumSq / 2, 1e-12);

    auto big = RandomMatrix(40, 30);
    TMatrix many(nullptr), single(nullptr);
    ASSERT_TRUE(big->Square(&many, 1, 16));
    ASSERT_TRUE(big->Square(&single, 1, 1));
    EXPECT_EQ(many.CRCofData(), single.CRCofData());
    EXPECT_FALSE(big->Square(nullptr, 1, 4));
}

TEST(MatrixAlgebra, SquareStopsOnAbort)
{
    auto a = RandomMatrix(20, 20);
    TMatrix res(nullptr);
    // The flag is shared by all calculations. Both results are stored and the flag is cleared
    // before anything is checked, since later work would be stopped by it.
    ProgressAbort = true;
    const bool oneThread = a->Square(&res, 1, 1);
    const bool threads = a->Square(&res, 1, 3);
    ProgressAbort = false;
    EXPECT_FALSE(oneThread);
    EXPECT_FALSE(threads);
    EXPECT_TRUE(a->Square(&res, 1, 3));
}
