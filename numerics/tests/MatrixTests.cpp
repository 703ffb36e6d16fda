/*
 * These tests cover the storage side of TMatrix: sizing, range handling, filling, copying,
 * sorting, removing and assigning. The fixture holds one matrix and a listener; SetRows loads a
 * known state and restarts the counts, the test acts on the matrix, and Values reads everything
 * back for comparison. Event counts therefore cover only what happened since the latest SetRows or
 * Reset. The last two tests use matrices of their own, as they check errors rather than contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/VEZ_matrix.h"
#include "numerics/VEZ_math1.h"
#include "numerics/tests/NumTestSupport.h"

namespace {

// The matrix keeps pointers to the listener through its events, so both live in the fixture and
// last for the whole test.
class MatrixTest : public testing::Test {
protected:
    TMatrix mat{nullptr};
    Listener listener;

    // Fills the matrix from rows of values, then listens afresh.
    void SetRows(const Rows& rows)
    {
        // The change handler is detached first because the Resize and SetVal calls below would
        // otherwise be counted. The width comes from the first row, so at least one row is needed
        // and no row should be longer than the first.
        mat.SetOnChange(TNotifyEvent());
        listener.Reset();
        mat.Resize(static_cast<Integer>(rows[0].size()), static_cast<Integer>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                mat.SetVal(static_cast<Integer>(c + 1), static_cast<Integer>(r + 1), rows[r][c]);
        mat.SetOnChange(TNotifyEvent(&listener, &Listener::Change));
        mat.SetOnSortExchange(TSortExchgEvent(&listener, &Listener::Exchange));
    }
    Rows Values() const
    {
        // The result is indexed [row][column] from 0, the reverse of GetVal's column-first order,
        // so it compares directly with the literals given to SetRows.
        Rows rows(static_cast<size_t>(mat.NrOfRows()));
        for (Integer r = 1; r <= mat.NrOfRows(); ++r)
            for (Integer c = 1; c <= mat.NrOfColumns(); ++c) rows[r - 1].push_back(mat.GetVal(c, r));
        return rows;
    }
};

}  // namespace

TEST_F(MatrixTest, NewMatrixAndAccessOutside)
{
    EXPECT_EQ(mat.NrOfColumns(), 1);
    EXPECT_EQ(mat.NrOfRows(), 1);
    EXPECT_EQ(mat.GetFPrecis(1), 15);
    EXPECT_EQ(mat.GetFPrecis(2), -1);
    SetRows({{0}});
    // Reading outside the matrix yields 0, the same as the one real element, and the writes below
    // are dropped without a change event.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {2, 1}, {1, 2}, {1, 0}, {-1, -1}})
        EXPECT_EQ(mat.GetVal(c, r), 0);
    mat.SetVal(2, 1, 5);
    mat.SetVal(0, 0, 5);
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(Values(), (Rows{{0}}));
}

TEST_F(MatrixTest, ResizeKeepsOverlapAndOneRowOfStore)
{
    SetRows({{1}, {2}, {3}, {4}});  // 1 column, 4 rows
    mat.SetNrOfColumns(3);
    EXPECT_EQ(Values(), (Rows{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    // Setting the size it already has fires nothing, so the count stays at 1 from the first
    // widening.
    mat.SetNrOfColumns(3);
    EXPECT_EQ(listener.changes, 1);

    // A negative count becomes 0. The first row's store survives this, so its old 1 reappears on
    // growing while rows 2 to 4 come back as zeros.
    mat.SetNrOfRows(-5);
    EXPECT_EQ(mat.NrOfRows(), 0);
    EXPECT_EQ(mat.GetVal(1, 1), 0);
    mat.SetNrOfRows(4);  // row 1 stayed allocated
    EXPECT_EQ(Values(), (Rows{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

    // Beyond the first row, shrinking loses the contents: the 7 written to row 3 must not return
    // when the row does.
    mat.SetNrOfRows(3);
    mat.SetVal(1, 3, 7);
    mat.SetNrOfRows(2);
    mat.SetNrOfRows(3);
    EXPECT_EQ(mat.GetVal(1, 3), 0);
}

TEST_F(MatrixTest, RangeNormalisationTable)
{
    SetRows({{0, 0, 0, 0}});
    const struct {
        Integer lo, hi, wantLo, wantHi;
    } cases[] = {{5, 2, 2, 4}, {0, 0, 1, 4}, {0, 3, 1, 3}, {-1, 9, 1, 4}, {9, 9, 4, 4}, {3, 3, 3, 3}};
    for (const auto& c : cases) {
        Integer lo = c.lo, hi = c.hi;
        mat.MakeValidColRange(lo, hi);
        EXPECT_EQ(lo, c.wantLo);
        EXPECT_EQ(hi, c.wantHi);
    }
}

TEST_F(MatrixTest, FillBlockUsesColumnThenRowBounds)
{
    SetRows({{1, 1, 1}, {1, 1, 1}});
    // Here the bounds come as a column pair, then a row pair: columns 1..2, all rows.
    mat.Fill(1, 2, 0, 0, 7);
    EXPECT_EQ(Values(), (Rows{{7, 7, 1}, {7, 7, 1}}));
    mat.FillDiag(0);
    EXPECT_EQ(Values(), (Rows{{0, 7, 1}, {7, 0, 1}}));
    // The size is already 3 by 2, yet the contents are still cleared and a change is reported, the
    // third after Fill and FillDiag.
    mat.ResizeAndClear(3, 2);
    EXPECT_EQ(Values(), (Rows{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(listener.changes, 3);
}

TEST_F(MatrixTest, RandomFillsDrawColumnByColumn)
{
    SetRows({{0, 0}, {0, 0}});
    RandSeed = 99;
    mat.FillRandomUniform(10, 20);
    // Restoring the seed replays the same draws. The column loop must stay outermost, or the
    // values would be compared with the wrong cells.
    RandSeed = 99;
    for (Integer c = 1; c <= 2; ++c)
        for (Integer r = 1; r <= 2; ++r) EXPECT_EQ(mat.GetVal(c, r), 10 + Random() * 10);
}

TEST_F(MatrixTest, CopyFromClampsAndMayReadItself)
{
    SetRows({{1, 2, 3}, {4, 5, 6}});
    mat.CopyFrom(&mat, 2, 1, 2, 2, 1, 1);  // column 2 over column 1
    EXPECT_EQ(Values(), (Rows{{2, 2, 3}, {5, 5, 6}}));
    mat.CopyFrom(&mat, 1, 1, 2, 2, 2, 1);  // overlapping: the original values are copied
    EXPECT_EQ(Values(), (Rows{{2, 2, 2}, {5, 5, 5}}));

    TMatrix source(nullptr);
    source.Resize(2, 2);
    source.Fill(0, 0, 0, 0, 9);
    source.SetVal(1, 1, 8);
    SetRows({{0, 0, 0}, {0, 0, 0}});
    // The other source elements are 9, so reading the zeros as the full range would put 9s in the
    // target.
    mat.CopyFrom(&source, 0, 0, 0, 0, 2, 2);  // bounds of 0 address element (1, 1) only
    EXPECT_EQ(Values(), (Rows{{0, 0, 0}, {0, 8, 0}}));
    // SetRows restarted the counter, so both changes come from this single copy; the null source
    // below adds none.
    EXPECT_EQ(listener.changes, 2);
    mat.CopyFrom(nullptr, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(listener.changes, 2);
}

TEST_F(MatrixTest, VectorsInAndOut)
{
    TVector vec(nullptr);
    vec.Resize(3);
    for (Integer i = 1; i <= 3; ++i) vec.SetVal(i, i);
    SetRows({{0, 0, 0}, {0, 0, 0}});
    // Zeros take the whole vector, written down column 3 from row 1; the third value has no row
    // and is dropped. The dimX call puts elements 2..3 into row 1, and the dimL call changes
    // nothing.
    mat.CopyFromVec(&vec, 0, 0, 3, 1);
    mat.CopyFromVec(dimX, &vec, 2, 3, 1, 1);
    mat.CopyFromVec(dimL, &vec, 1, 3, 1, 1);
    EXPECT_EQ(Values(), (Rows{{2, 3, 1}, {0, 0, 2}}));

    TVector out(nullptr);
    out.Resize(2);
    mat.CopyRowToVec(&out, 9, 0, 0);  // row clamped to 2, range shortened to the vector
    EXPECT_EQ(out.GetVal(1), 0);
    EXPECT_EQ(out.GetVal(2), 0);
    mat.CopyColToVec(&out, 3, 0, 0);
    EXPECT_EQ(out.GetVal(1), 1);
    EXPECT_EQ(out.GetVal(2), 2);
    out.Resize(4);
    // Only three elements are copied; the fourth keeps the 0 it got when the vector grew.
    mat.CopyRowToVec(&out, 1, 1, 3);
    EXPECT_EQ(out.GetVal(3), 1);
    EXPECT_EQ(out.GetVal(4), 0);
}

TEST_F(MatrixTest, ArraysInAndOut)
{
    SetRows({{1.5, 2.5}, {-0.5, 3.49}});
    TInt2DArray ints;
    // Arrays are indexed [column][row] from 0, so ints[0][1] is column 1, row 2.
    mat.CopyToArray(ints, 0, 0, 0, 0);
    ASSERT_EQ(ints.Length(), 2);
    EXPECT_EQ(ints[0][0], 2);  // halves go to the even neighbour
    EXPECT_EQ(ints[1][0], 2);
    EXPECT_EQ(ints[0][1], 0);
    EXPECT_EQ(ints[1][1], 3);
    TDouble2DArray doubles;
    // Column 2 alone, with rows 2..1 turned to 1..2, gives one inner array of two elements.
    mat.CopyToArray(doubles, 2, 2, 2, 1);
    ASSERT_EQ(doubles.Length(), 1);
    ASSERT_EQ(doubles[0].Length(), 2);
    EXPECT_EQ(doubles[0][1], 3.49);

    TDouble2DArray ragged{TDoubleArray{1, 2}, TDoubleArray{3}};
    SetRows({{0, 0}, {0, 0}});
    // Each inner array fills a column. The second is one value short, so element (2, 2) keeps its
    // 0.
    mat.CopyFromArray(ragged, 1, 1);
    EXPECT_EQ(Values(), (Rows{{1, 3}, {2, 0}}));
    EXPECT_EQ(listener.changes, 3);
}

TEST_F(MatrixTest, SortColsMovesTheBlockWithTheKeys)
{
    SetRows({{3, 1, 2, 1}, {30, 10, 20, 11}, {300, 100, 200, 111}, {4, 3, 2, 1}});
    // Row 1 holds the keys, and the block is columns 1..4, rows 1..3.
    mat.SortCols(1, true, 1, 1, 4, 3);
    Rows v = Values();
    EXPECT_EQ(v[0], (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(v[3], (std::vector<double>{4, 3, 2, 1}));  // row 4 is outside the block
    // Row 3 was built from row 2 times ten, except 111 under 11, so this fails if a column's cells
    // get separated. The order of the two columns with key 1 is left open.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(v[2][c], v[1][c] * 10 + (v[1][c] == 11 ? 1 : 0));
    ASSERT_FALSE(listener.exchanges.empty());
    // Each report carries 1 for a column exchange, the two columns in ascending order, and the row
    // range that moved.
    for (const auto& e : listener.exchanges) {
        EXPECT_EQ(e[0], 1);
        EXPECT_LT(e[1], e[2]);
        EXPECT_EQ(e[3], 1);
        EXPECT_EQ(e[4], 3);
    }
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(MatrixTest, SortRowsCarriesTheKeyColumnOutsideTheBlock)
{
    SetRows({{5, 50, 0}, {1, 10, 0}, {3, 30, 0}});
    mat.SortRows(1, false, 2, 1, 3, 3);  // key column 1 lies outside columns 2..3
    // The key column must move too, or the keys would no longer belong to their rows. The reports
    // carry 2 for rows but name only the block's columns 2..3.
    EXPECT_EQ(Values(), (Rows{{5, 50, 0}, {3, 30, 0}, {1, 10, 0}}));
    EXPECT_EQ(listener.exchanges.front()[0], 2);
    EXPECT_EQ(listener.exchanges.front()[3], 2);
    EXPECT_EQ(listener.exchanges.front()[4], 3);

    listener.Reset();
    mat.SortRows(1, true, 1, 2, 3, 2);  // one row: nothing, no event
    mat.SortRows(9, true, 0, 0, 0, 0);  // key column outside the matrix: nothing
    EXPECT_EQ(listener.changes, 0);
}

TEST_F(MatrixTest, SortWithNaNKeysEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SetRows({{2, nan, 1, nan, 0}});
    // Comparisons with NaN are false, so a scan that relies on them may never meet its stop
    // condition. The sort must finish, with the NaNs after all numbers.
    mat.SortCols(1, true, 0, 0, 0, 0);
    Rows v = Values();
    EXPECT_EQ(v[0][0], 0);
    EXPECT_EQ(v[0][1], 1);
    EXPECT_EQ(v[0][2], 2);
    EXPECT_TRUE(std::isnan(v[0][3]) && std::isnan(v[0][4]));
}

TEST_F(MatrixTest, RemoveExchangeMirror)
{
    SetRows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(mat.RemoveColumn(1));
    EXPECT_EQ(Values(), (Rows{{2, 3}, {5, 6}}));
    EXPECT_FALSE(mat.RemoveColumn(3));
    EXPECT_TRUE(mat.RemoveRow(2));
    EXPECT_EQ(Values(), (Rows{{2, 3}}));
    EXPECT_FALSE(mat.RemoveRow(1));  // the last row stays
    mat.RemoveColumn(1);
    EXPECT_FALSE(mat.RemoveColumn(1));
    EXPECT_EQ(Values(), (Rows{{3}}));

    SetRows({{1, 2, 3}, {4, 5, 6}});
    mat.ExchangeColumns(1, 3);
    mat.ExchangeRows(1, 2);
    mat.ExchangeRows(1, 7);  // outside: nothing
    EXPECT_EQ(Values(), (Rows{{6, 5, 4}, {3, 2, 1}}));
    mat.MirrorColumns();
    mat.MirrorRows();
    EXPECT_EQ(Values(), (Rows{{1, 2, 3}, {4, 5, 6}}));
    // Two exchanges and two mirrorings; the exchange with row 7 is not counted.
    EXPECT_EQ(listener.changes, 4);
}

TEST_F(MatrixTest, AssignAndClone)
{
    SetRows({{1, 2}, {3, 4}});
    mat.SetDataID("abc");
    // Precision is capped at 25 and anything negative becomes -1. Index 0 reads the same entry as
    // index 1.
    mat.SetFPrecis(1, 40);
    mat.SetFPrecis(2, -7);
    EXPECT_EQ(mat.GetFPrecis(1), 25);
    EXPECT_EQ(mat.GetFPrecis(0), 25);
    EXPECT_EQ(mat.GetFPrecis(2), -1);

    TMatrix copy(nullptr);
    copy.Assign(&mat);
    EXPECT_EQ(copy.GetVal(2, 2), 4);
    EXPECT_EQ(copy.DataID(), String("abc"));
    EXPECT_EQ(copy.GetFPrecis(1), 25);
    // Assign takes over the handler as well as the ID and precision, yet the copying itself must
    // not notify the listener.
    EXPECT_TRUE(copy.OnChange() == mat.OnChange());
    EXPECT_EQ(listener.changes, 0);

    TMatrix clone(nullptr);
    // Clone takes only the values: the ID stays empty and the precision stays at the default 15.
    clone.Clone(&mat);
    EXPECT_EQ(clone.GetVal(1, 2), 3);
    EXPECT_EQ(clone.DataID(), String(""));
    EXPECT_EQ(clone.GetFPrecis(1), 15);

    TMatrix empty(nullptr);
    empty.Resize(0, 3);
    copy.Assign(&empty);  // store sized exactly: empty
    copy.Fill(5);
    EXPECT_EQ(copy.NrOfColumns(), 0);
    EXPECT_EQ(listener.changes, 0);
    copy.Resize(2, 2);
    EXPECT_EQ(copy.GetVal(2, 2), 0);
}

TEST(MatrixMemory, TooLargeAMatrixRaisesTheComponentMessage)
{
    TMatrix mat(nullptr);
    mat.Resize(2, 3);
    try {
        // The request is for 10^12 elements. A failed Resize must leave the old size in force, and
        // ADD_FAILURE does not return, so the checks below run even if nothing is thrown.
        mat.Resize(1000000, 1000000);
        ADD_FAILURE() << "no error";
    } catch (const EVEZMatrixError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": not enough memory on heap"));
    }
    EXPECT_EQ(mat.NrOfColumns(), 2);
    EXPECT_EQ(mat.NrOfRows(), 3);
}

TEST(MatrixAssign, BetweenVectorAndMatrixIsAConversionError)
{
    TVector vec(nullptr);
    TMatrix mat(nullptr);
    EXPECT_THROW(vec.Assign(&mat), EConvertError);
    EXPECT_THROW(mat.Assign(&vec), EConvertError);
    EXPECT_THROW(vec.Assign(nullptr), EConvertError);
}
