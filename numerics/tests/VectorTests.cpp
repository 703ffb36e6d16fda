/*
 * Exercises the element access, resizing, sorting and copying of a one-based vector, along with
 * the events these operations fire. The fixture fills the vector silently and then attaches a
 * listener, so the counts in a test start from its own first operation. Reversed or oversized
 * ranges are expected to be put in order and clipped, and accesses outside the bounds to be
 * ignored. The last test lowers the process's address space limit for a moment to provoke a failed
 * allocation.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/VEZ_vector.h"
#include "numerics/tests/NumTestSupport.h"

namespace {

// Holds one vector and a listener that counts change events and records sort exchanges. gtest
// builds a new fixture for each test, so neither carries over.
class VectorTest : public testing::Test {
protected:
    TVector vec{nullptr};
    Listener listener;

    // Sets the values, then listens afresh.
    void SetValues(const std::vector<double>& values)
    {
        // Detached first, because Resize and SetVal fire OnChange and would spoil the counts. The
        // values must not be empty: Resize(0) is refused and the old elements would remain.
        vec.SetOnChange(TNotifyEvent());
        listener.Reset();
        vec.Resize(static_cast<Integer>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) vec.SetVal(static_cast<Integer>(i + 1), values[i]);
        vec.SetOnChange(TNotifyEvent(&listener, &Listener::Change));
        vec.SetOnSortExchange(TSortExchgEvent(&listener, &Listener::Exchange));
    }
    std::vector<double> Values() const
    {
        std::vector<double> v;
        for (Integer i = 1; i <= vec.NrOfElem(); ++i) v.push_back(vec.GetVal(i));
        return v;
    }
};

}  // namespace

TEST_F(VectorTest, NewVectorHasOneZeroElementAndIsEmpty)
{
    EXPECT_EQ(vec.NrOfElem(), 1);
    EXPECT_EQ(vec.GetVal(1), 0);
    EXPECT_TRUE(vec.IsEmpty());
}

TEST_F(VectorTest, AccessOutsideTheBoundsIsHarmless)
{
    SetValues({1, 2, 3});
    // The extreme indices catch bounds checks that subtract 1 or add an offset before comparing
    // and so overflow.
    for (Integer at : {0, -1, 4, INT_MIN, INT_MAX}) {
        EXPECT_EQ(vec.GetVal(at), 0) << at;
        vec.SetVal(at, 9);
    }
    EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3}));
    // An ignored write must not report a change either.
    EXPECT_EQ(listener.changes, 0);
    vec.SetVal(2, 5);
    EXPECT_EQ(listener.changes, 1);
    EXPECT_FALSE(vec.IsEmpty());
}

TEST_F(VectorTest, ResizeRules)
{
    SetValues({1, 2, 3});
    // Sizes below 1 leave the vector as it is, and setting the present size succeeds without an
    // event. So the two changes counted at the end come from growing to 5 and shrinking to 2.
    vec.SetNrOfElem(0);
    vec.SetNrOfElem(-4);
    EXPECT_FALSE(vec.Resize(0));
    EXPECT_TRUE(vec.Resize(3));
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(vec.NrOfElem(), 3);

    vec.SetNrOfElem(5);
    EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_TRUE(vec.Resize(2));
    EXPECT_EQ(Values(), (std::vector<double>{1, 2}));
    EXPECT_EQ(listener.changes, 2);
}

TEST_F(VectorTest, RangeNormalisation)
{
    SetValues({0, 0, 0, 0, 0});
    const struct {
        Integer lo, hi, wantLo, wantHi;
    } cases[] = {{0, 0, 1, 5}, {5, 2, 2, 5}, {0, 3, 1, 3}, {-2, 9, 1, 5}, {9, -3, 1, 5}, {7, 8, 5, 5}, {3, 3, 3, 3}};
    for (const auto& c : cases) {
        Integer lo = c.lo, hi = c.hi;
        vec.MakeValidElemRange(lo, hi);
        EXPECT_EQ(lo, c.wantLo) << c.lo << ", " << c.hi;
        EXPECT_EQ(hi, c.wantHi) << c.lo << ", " << c.hi;
    }
}

TEST_F(VectorTest, MinMaxFindsFirstPositionsOnTies)
{
    SetValues({3, 1, 1, 7, 7});
    const struct {
        Integer lo, hi;
        double min, max;
        Integer minIx, maxIx;
    } cases[] = {{0, 0, 1, 7, 2, 4}, {5, 2, 1, 7, 2, 4}, {1, 1, 3, 3, 1, 1}, {4, 9, 7, 7, 4, 4}};
    for (const auto& c : cases) {
        double mn, mx;
        Integer mnIx, mxIx;
        vec.MinMax(c.lo, c.hi, mn, mx, mnIx, mxIx);
        EXPECT_EQ(mn, c.min);
        EXPECT_EQ(mx, c.max);
        EXPECT_EQ(mnIx, c.minIx);
        EXPECT_EQ(mxIx, c.maxIx);
    }
}

TEST_F(VectorTest, MinMaxOverANaNGivesNaN)
{
    SetValues({1, std::nan(""), -5});
    double mn, mx;
    Integer mnIx, mxIx;
    vec.MinMax(0, 0, mn, mx, mnIx, mxIx);
    EXPECT_TRUE(std::isnan(mn) && std::isnan(mx));
    // One NaN in the range takes over both results, and both indices point at it, although 1 and
    // -5 are ordinary numbers.
    EXPECT_EQ(mnIx, 2);
    EXPECT_EQ(mxIx, 2);
}

TEST_F(VectorTest, SortTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> values;
        bool ascending;
        Integer first, last;
        // The fourth row sorts only elements 2 to 4: 3, 4, 1 become 1, 3, 4, while the 5 and the 2
        // outside stay in place.
        std::vector<double> sorted;
    } cases[] = {
        {{5, 3, 4, 1, 2}, true, 1, 5, {1, 2, 3, 4, 5}},
        {{5, 3, 4, 1, 2}, false, 0, 0, {5, 4, 3, 2, 1}},
        {{5, 3, 4, 1, 2}, true, 9, -3, {1, 2, 3, 4, 5}},
        {{5, 3, 4, 1, 2}, true, 2, 4, {5, 1, 3, 4, 2}},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4}, true, 0, 0, {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{2, 1}, true, 0, 0, {1, 2}},
    };
    for (const auto& c : cases) {
        SetValues(c.values);
        vec.SortElems(c.ascending, c.first, c.last);
        EXPECT_EQ(Values(), c.sorted);
        // One event for the whole sort, however many exchanges it took.
        EXPECT_EQ(listener.changes, 1);
    }
    // NaN goes after every number in both directions, and the sort ends.
    for (bool ascending : {true, false}) {
        // Comparisons with NaN are false in both directions, so an exchange sort that relied on
        // them alone could misplace elements or keep running.
        SetValues({nan, 3, nan, 1, 2});
        vec.SortElems(ascending, 0, 0);
        std::vector<double> v = Values();
        EXPECT_EQ(v[0], ascending ? 1 : 3);
        EXPECT_EQ(v[1], 2);
        EXPECT_EQ(v[2], ascending ? 3 : 1);
        EXPECT_TRUE(std::isnan(v[3]) && std::isnan(v[4]));
    }
}

TEST_F(VectorTest, SortOfOneElementDoesNothing)
{
    SetValues({5, 3, 4});
    // A range of one element counts as nothing to do: neither a change nor an exchange is
    // reported.
    vec.SortElems(true, 2, 2);
    TVector single(nullptr);
    single.SortElems(true, 0, 0);
    EXPECT_EQ(Values(), (std::vector<double>{5, 3, 4}));
    EXPECT_EQ(listener.changes, 0);
    EXPECT_TRUE(listener.exchanges.empty());
}

TEST_F(VectorTest, SortReportsEveryExchange)
{
    SetValues({3, 2, 1});
    vec.SortElems(true, 0, 0);  // gap 2/1.3 = 1: (1,2) (2,3), then (1,2)
    // The second and third numbers of a record are the exchanged positions. 3, 2, 1 becomes 2, 3,
    // 1, then 2, 1, 3, and the next pass makes it 1, 2, 3.
    EXPECT_EQ(listener.exchanges,
              (std::vector<std::vector<int>>{{0, 1, 2, 0, 0}, {0, 2, 3, 0, 0}, {0, 1, 2, 0, 0}}));
}

TEST_F(VectorTest, CopyFromDropsPositionsOutside)
{
    TVector source(nullptr);
    source.Resize(5);
    for (Integer i = 1; i <= 5; ++i) source.SetVal(i, i * 10);
    vec.Resize(10);
    // Elements 2 to 4 would go to 9, 10 and 11. The vector ends at 10, so the 40 is dropped.
    vec.CopyFrom(&source, 2, 4, 9);
    EXPECT_EQ(vec.GetVal(8), 0);
    EXPECT_EQ(vec.GetVal(9), 20);
    EXPECT_EQ(vec.GetVal(10), 30);
    vec.CopyFrom(&source, 0, 0, 1);  // 0, 0 copies element 1 only
    EXPECT_EQ(vec.GetVal(1), 10);
    EXPECT_EQ(vec.GetVal(2), 0);
    vec.CopyFrom(nullptr, 1, 5, 1);
    // within one vector the original values are copied
    source.CopyFrom(&source, 1, 4, 2);
    EXPECT_EQ(source.GetVal(2), 10);
    EXPECT_EQ(source.GetVal(5), 40);
}

TEST_F(VectorTest, ArraysInAndOut)
{
    SetValues({1, 2, 3, 4});
    TDoubleArray out;
    // The reversed range is put in order, and the array counts from 0, so out[0] is element 2.
    vec.CopyToArray(out, 4, 2);
    ASSERT_EQ(out.Length(), 3);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
    vec.CopyFromArray(TDoubleArray{7, 8, 9}, 3);
    EXPECT_EQ(Values(), (std::vector<double>{1, 2, 7, 8}));
    EXPECT_EQ(listener.changes, 2);  // one per stored element, none for the dropped one
}

TEST_F(VectorTest, FillClearMirror)
{
    SetValues({1, 2, 3});
    vec.Clear();
    EXPECT_EQ(Values(), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(vec.IsEmpty());
    vec.Fill(2.5);
    EXPECT_EQ(Values(), (std::vector<double>{2.5, 2.5, 2.5}));
    EXPECT_FALSE(vec.IsEmpty());
    // Refilling also resets the listener, so the one change counted below is that of Mirror.
    SetValues({1, 2, 3});
    vec.Mirror();
    EXPECT_EQ(Values(), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(VectorTest, AssignCopiesValuesAndHandlersWithoutEvents)
{
    SetValues({4, 5});
    TVector copy(nullptr);
    copy.Assign(&vec);
    EXPECT_EQ(copy.NrOfElem(), 2);
    EXPECT_EQ(copy.GetVal(2), 5);
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_EQ(listener.changes, 0);
    // Assign takes over the handler as well, so a later change to the copy also reaches the
    // listener of the original.
    EXPECT_TRUE(copy.OnChange() == vec.OnChange());
    copy.SetVal(1, 0);  // the copy owns its values and fires the shared handler
    EXPECT_EQ(vec.GetVal(1), 4);
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(VectorTest, CloneFiresPerElementAndOnceMore)
{
    TVector source(nullptr);
    source.Resize(3);
    source.Fill(1);
    SetValues({9});
    vec.Clone(&source);
    EXPECT_EQ(Values(), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(listener.changes, 1 + 3 + 1);  // resize, three elements, the end
    // Unlike Assign, Clone copies only the values and leaves the target's own handler in place.
    EXPECT_FALSE(vec.OnChange() == source.OnChange());
}

TEST_F(VectorTest, ShuffleKeepsTheValues)
{
    SetValues({1, 2, 3, 4, 5, 6});
    vec.ShuffleElems();
    std::vector<double> v = Values();
    // The order is random and may even be the old one, so only the set of values can be checked.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(listener.changes, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// Left out under AddressSanitizer, which reserves far more address space than the limit set here.
TEST(VectorMemory, RunningOutOfMemoryRaisesTheComponentMessage)
{
    TVector vec(nullptr);
    vec.Resize(3);
    rlimit saved;
    getrlimit(RLIMIT_AS, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards without special
    // rights.
    limited.rlim_cur = 2ull << 30;  // 2 GB of address space for this process
    setrlimit(RLIMIT_AS, &limited);
    try {
        // INT_MAX doubles need about 16 GB, well above the limit, so the allocation must fail.
        vec.Resize(INT_MAX);
        // ADD_FAILURE does not return, unlike FAIL, so the limit is restored below even if no
        // error is raised.
        ADD_FAILURE() << "no error";
    } catch (const EVEZVectorError& e) {
        EXPECT_EQ(e.Message(), String("Component \"\": not enough memory"));
    }
    setrlimit(RLIMIT_AS, &saved);
    // The failed Resize must leave the three old elements in place.
    EXPECT_EQ(vec.NrOfElem(), 3);
}
#endif
