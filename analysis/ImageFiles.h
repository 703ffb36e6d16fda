#pragma once
// The file a result window saves its picture into.
#include "platform/rtl/UString.h"

// Pictures are always written as bitmaps: the name the user chose with its extension made
// ".bmp". A file that only the changed extension would replace is confirmed first; empty when
// the user declines.
String BitmapFileName(const String& chosen);
