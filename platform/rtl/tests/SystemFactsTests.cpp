// Machine and user facts against what the system says through other ways.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/SystemFacts.h"

// Checks the system-fact functions by relations that hold on any machine, by fixed tables, and by
// asking POSIX the same question. Exact sizes vary between hosts, so memory and disk figures are
// only compared with each other. The last test changes the process environment, which the
// functions it calls then read.
TEST(SystemFactsTests, MemoryStatusHoldsTogether)
{
    TMemoryStatusEx status;
    // A fatal assert, because the checks below read fields that this call fills.
    ASSERT_TRUE(GlobalMemoryStatusEx(status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.ullAvailPageFile, status.ullTotalPageFile);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);
    EXPECT_GE(NumberOfProcessors(), 1u);
}

TEST(SystemFactsTests, TheProcessorTypeFollowsTheMachine)
{
    struct Case { const char* machine; Cardinal type; };
    // i686 reports 586, the same as i586, while unknown and empty names give 0.
    for (Case c : {Case{"x86_64", 8664}, Case{"amd64", 8664}, Case{"i386", 386}, Case{"i486", 486}, Case{"i586", 586},
                   Case{"i686", 586}, Case{"aarch64", 0}, Case{"", 0}})
        EXPECT_EQ(ProcessorTypeOfMachine(c.machine), c.type) << c.machine;
#if defined(__x86_64__)
    EXPECT_EQ(ProcessorType(), Cardinal(PROCESSOR_AMD_X8664));
#endif
}

TEST(SystemFactsTests, TheRootIsAFixedDriveWithSpace)
{
    std::vector<String> roots = LogicalDriveRoots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), String("/")), roots.end());
    // Indexing starts at 1, so this reads the last character.
    for (const String& root : roots) EXPECT_EQ(root[root.Length()], u'/') << root;
    EXPECT_NE(GetDriveType("/"), DRIVE_NO_ROOT_DIR);
    // An ordinary directory inside a file system does not count as a drive root, even with a
    // trailing slash.
    EXPECT_EQ(GetDriveType("/usr/share/doc/"), DRIVE_NO_ROOT_DIR);
    Int64 free = 0, total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx("/", free, total, totalFree));
    EXPECT_GT(total, 0);
    EXPECT_LE(free, totalFree);
    EXPECT_LE(totalFree, total);
    EXPECT_FALSE(GetDiskFreeSpaceEx("/no/such/folder", free, total, totalFree));
}

TEST(SystemFactsTests, UserHostTimeZoneAndEnvironment)
{
    EXPECT_EQ(GetUserName(), String(::getpwuid(::geteuid())->pw_name));
    // Zero filled and passed one byte short, so a truncated name still ends in a zero.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(GetComputerName(), String(host));

    ::setenv("TZ", "EST5EDT", 1);
    EXPECT_EQ(LocalTimeZoneName(), "EST");
    // Minutes west of UTC in standard time: 5 * 60 = 300.
    EXPECT_EQ(LocalTimeZoneBias(), 300);
    ::setenv("TZ", "UTC0", 1);
    EXPECT_EQ(LocalTimeZoneBias(), 0);
    ::unsetenv("TZ");

    ::setenv("DORVANE_FACT", "dam=1", 1);
    // The value holds its own equals sign, so the entry must come back whole, not cut at the
    // second one.
    std::vector<String> environment = EnvironmentStrings();
    EXPECT_NE(std::find(environment.begin(), environment.end(), String("DORVANE_FACT=dam=1")), environment.end());
    ::unsetenv("DORVANE_FACT");
}
