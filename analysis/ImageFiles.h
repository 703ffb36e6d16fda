#pragma once
// The file a result window saves its picture into.
#include "platform/rtl/UString.h"

// Pictures are always written as bitmaps: the name the user chose, whole, with ".bmp" added
// where it does not end in ".bmp" in any letter case ("Joint 3 v1.2" gives "Joint 3 v1.2.bmp").
// A file that only the added extension would replace is confirmed first; empty when the user
// declines.
String BitmapFileName(const String& chosen);
