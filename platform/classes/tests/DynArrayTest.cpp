/*
 * Checks that copying a dynamic array makes a second reference to the same storage until
 * SetLength, Own or Copy separates them, that a set's bit image follows the order of its
 * enumeration, and that bool elements can be bound to a bool&.
 */
#include <gtest/gtest.h>

#include "platform/classes/DynArray.h"
#include "platform/classes/Set.h"

TEST(DynArray, CopiesShareAndSetLengthUnshares)
{
    DynArray<double> a;
    a.SetLength(3);
    a[0] = 1.5;
    DynArray<double> b = a;  // shares
    b[1] = 2.5;
    EXPECT_EQ(a[1], 2.5);
    EXPECT_TRUE(a.SharesWith(b));

    b.SetLength(3);  // same length: still its own storage afterwards
    b[2] = 9.0;
    EXPECT_EQ(a[2], 0.0);
    EXPECT_EQ(b[0], 1.5);
    EXPECT_FALSE(a.SharesWith(b));

    b.SetLength(5);
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b[4], 0.0);
    EXPECT_EQ(b.High(), 4);
    b.SetLength(0);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(a.Length(), 3);

    DynArray<double> c = a;
    // Own separates c from a without changing its length or contents, so writing 7.0 to c[0]
    // leaves a[0] at 1.5.
    Own(c);
    c[0] = 7.0;
    EXPECT_EQ(a[0], 1.5);
    EXPECT_EQ(c.Length(), 3);
}

TEST(DynArray, CopyIsIndependent)
{
    DynArray<int> a{1, 2, 3};
    DynArray<int> c = a.Copy();
    c[0] = 7;
    EXPECT_EQ(a[0], 1);
}

enum TColourName { cnRed, cnGreen, cnBlue };

TEST(Set, MembersAndBitImage)
{
    Set<TColourName> s{cnRed, cnBlue};
    EXPECT_TRUE(s.Contains(cnBlue));
    EXPECT_FALSE(s.Contains(cnGreen));
    // cnRed is bit 0 and cnBlue bit 2, so the image is 1 + 4 = 5.
    EXPECT_EQ(s.ToBits(), 0b101u);
    EXPECT_EQ(Set<TColourName>::FromBits(0b010), Set<TColourName>{cnGreen});
    EXPECT_EQ(s - Set<TColourName>{cnRed}, Set<TColourName>{cnBlue});
    EXPECT_TRUE(Set<TColourName>{cnRed} <= s);
}

TEST(DynArray, BoolElementsAreAddressable)
{
    DynArray<DynArray<bool>> grid;
    grid.SetLength(2);
    for (auto& column : grid) column.SetLength(3);
    grid[1][2] = true;
    bool& cell = grid[0][1];
    cell = true;
    EXPECT_TRUE(grid[1][2]);
    EXPECT_TRUE(grid[0][1]);
    EXPECT_FALSE(grid[0][0]);
}
