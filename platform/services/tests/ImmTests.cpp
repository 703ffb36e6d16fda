#include <gtest/gtest.h>

#include "platform/rtl/DynLibs.h"
#include "platform/services/Imm.h"

// Without an input method a window has no input context, a context cannot be set up, and the
// input-method module is not there to read a composition from.
TEST(InputMethod, NoWindowHasAnInputContext)
{
    EXPECT_EQ(ImmGetContext(nullptr), HIMC{0});
    EXPECT_FALSE(ImmReleaseContext(nullptr, 0));
    TFont font;
    EXPECT_FALSE(ImmSetCompositionFont(0, font));
    EXPECT_FALSE(ImmSetCompositionWindow(0, COMPOSITIONFORM{CFS_RECT, {4, 2}, {0, 0, 80, 16}}));
    const HMODULE imm = LoadLibrary("IMM32");
    EXPECT_LT(imm, HINSTANCE_ERROR);
    EXPECT_EQ(GetProcAddress(imm, "ImmGetCompositionStringW"), nullptr);
}
