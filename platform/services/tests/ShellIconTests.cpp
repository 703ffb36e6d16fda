#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend/qt/QtServices.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/services/ShellIcons.h"

namespace {

// Pixels an icon actually covers (alpha above zero).
Integer Covered(TBitmap& icon)
{
    Integer n = 0;
    for (Integer y = 0; y < icon.Height(); ++y) {
        const auto* row = reinterpret_cast<const Cardinal*>(icon.ScanLine(y));
        for (Integer x = 0; x < icon.Width(); ++x) n += (row[x] >> 24) != 0;
    }
    return n;
}

TEST(ShellIcons, FoldersFilesAndFileTypesHaveIconsOfTheListsSize)
{
    InitQtServices();
    TempFolder folder;
    const String file(folder.Make("model.dam").c_str());
    struct Case {
        String name;
        bool large;
    } cases[] = {{String(folder.Path().c_str()), false}, {file, false}, {".pdf", true}, {"report.txt", false}};
    for (const Case& c : cases) {
        TBitmap icon;
        ASSERT_TRUE(GetShellIcon(c.name, c.large, icon)) << c.name;
        EXPECT_EQ(icon.Width(), ShellIconSize(c.large)) << c.name;
        EXPECT_EQ(icon.Height(), ShellIconSize(c.large)) << c.name;
        EXPECT_GT(Covered(icon), 0) << c.name;
    }
    EXPECT_EQ(ShellIconSize(false), 16);
    EXPECT_EQ(ShellIconSize(true), 32);
}

// A folder whose name is no UTF-8 (a Latin-1 byte) is found by its bytes: it has a folder's icon,
// not that of a file.
TEST(ShellIcons, AFolderWhoseNameIsNoUtf8HasAFoldersIcon)
{
    InitQtServices();
    TempFolder folder;
    const String latin1(folder.Folder("\xC9t\xE9"));
    TBitmap named, plain, file;
    ASSERT_TRUE(GetShellIcon(latin1, false, named));
    ASSERT_TRUE(GetShellIcon(String(folder.Folder("plain")), false, plain));
    ASSERT_TRUE(GetShellIcon(String(folder.Make("notes.txt")), false, file));
    const auto same = [](TBitmap& a, TBitmap& b) {
        for (Integer y = 0; y < a.Height(); ++y)
            if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * 4) != 0) return false;
        return true;
    };
    EXPECT_FALSE(same(plain, file));   // the toolkit tells a folder from a file
    EXPECT_TRUE(same(named, plain));
}

}  // namespace
