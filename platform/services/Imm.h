#pragma once
// The input-method entry points of the windows.  No input method exists here: no window has an
// input context and every call on a context answers failure, so that the composition paths
// compile and typed characters arrive as character messages.
#include <cstdint>

#include "platform/graphics/Graphics.h"

class TWinControl;
using HWND = TWinControl*;
using HIMC = std::uintptr_t;

// The composition messages, and the flag of a composition message that carries the result string.
constexpr Cardinal WM_IME_STARTCOMPOSITION = 0x010D;
constexpr Cardinal WM_IME_COMPOSITION = 0x010F;
constexpr std::intptr_t GCS_RESULTSTR = 0x0800;

// Where the composition window stands: with CFS_RECT inside rcArea, its current position at
// ptCurrentPos.
constexpr Cardinal CFS_RECT = 0x0001;
struct COMPOSITIONFORM {
    Cardinal dwStyle = 0;
    TPoint ptCurrentPos;
    TRect rcArea;
};

// The entry point "ImmGetCompositionStringW" of the module "IMM32", looked up at run time by
// those who read a composition: the byte length of the string asked for when the buffer is null.
using TImmGetCompositionStringW = long (*)(HIMC context, Cardinal index, void* buffer, Cardinal bufferLength);

HIMC ImmGetContext(HWND window);   // none
bool ImmReleaseContext(HWND window, HIMC context);
bool ImmSetCompositionFont(HIMC context, const TFont& font);
bool ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM& form);
