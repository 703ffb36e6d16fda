// The main of every test program: the C library takes the environment's locale as the toolkit has
// the program's take it at its start, so that a test run under a decimal-comma locale meets what
// the program meets there.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "platform/rtl/LocaleInfo.h"

int main(int argc, char** argv)
{
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "The environment names a locale this machine has not made (scripts/install-deps makes the tests' locales).\n");
        return 1;
    }
    SetCNumericLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
