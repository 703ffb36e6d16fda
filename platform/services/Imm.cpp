/*
 * Answers each input-method call with a fixed result; only releasing a nonzero context succeeds.
 */
#include "platform/services/Imm.h"

HIMC ImmGetContext(HWND) { return 0; }
bool ImmReleaseContext(HWND, HIMC context) { return context != 0; }
bool ImmSetCompositionFont(HIMC, const TFont&) { return false; }
bool ImmSetCompositionWindow(HIMC, const COMPOSITIONFORM&) { return false; }
