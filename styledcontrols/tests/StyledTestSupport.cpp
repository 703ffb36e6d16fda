/*
 * Writes a rectangle's edges as text, so tests can compare strings.
 */
#include "StyledTestSupport.h"

std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}
