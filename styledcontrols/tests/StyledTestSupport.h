#pragma once
// Helpers of the styled-control tests: the shared text pictures, and rectangles as text.
#include <string>

#include "platform/testing/support/PictureTestSupport.h"

// "left,top,right,bottom".
std::string RectText(const TRect& r);
