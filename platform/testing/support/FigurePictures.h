#pragma once
// Pictures of many figures, each costing the pixels it covers and no more, for the benchmarks and
// the reader campaign's seeds: rectangles by the thousand, outlined and rounded rectangles the size
// of a large picture, and lines of the widest dashed pen.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

// An enhanced metafile of 400 x 300 of `count` rectangles filled red, scattered over it.
inline std::string FilledRectanglesPicture(int count)
{
    std::mt19937 random(78);
    std::uniform_int_distribution<int32_t> x(0, 400), y(0, 300);
    std::vector<char*> records{U_EMRCREATEBRUSHINDIRECT_set(1, logbrush_set(U_BS_SOLID, colorref_set(255, 0, 0), 0)),
                               U_EMRSELECTOBJECT_set(1)};
    for (int i = 0; i < count; ++i) {
        const int32_t x1 = x(random), x2 = x(random), y1 = y(random), y2 = y(random);
        records.push_back(U_EMRRECTANGLE_set(U_RECTL{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}));
    }
    return EnhancedMetafile(records, 400, 300);
}

// An enhanced metafile of 4000 x 3000 of `count` rectangles outlined and not filled, the first
// the picture's size, each a pixel inside the one before.
inline std::string OutlinedRectanglesPicture(int count)
{
    std::vector<char*> records{U_EMRSELECTOBJECT_set(U_NULL_BRUSH)};
    for (int32_t i = 0; i < count; ++i) records.push_back(U_EMRRECTANGLE_set(U_RECTL{i, i, 4000 - i, 3000 - i}));
    return EnhancedMetafile(records, 4000, 3000);
}

// An enhanced metafile of 4000 x 3000 of `count` rectangles with corners rounded 400 x 300,
// outlined and filled white, the first the picture's size, each 20 pixels inside the one before
// at its sides and 15 at its top and bottom.
inline std::string RoundedRectanglesPicture(int count)
{
    std::vector<char*> records;
    for (int32_t i = 0; i < count; ++i)
        records.push_back(U_EMRROUNDRECT_set(U_RECTL{20 * i, 15 * i, 4000 - 20 * i, 3000 - 15 * i}, U_SIZEL{400, 300}));
    return EnhancedMetafile(records, 4000, 3000);
}

// A Windows metafile of 400 x 300 units of `count` lines of a dashed pen 32 767 units wide,
// scattered over the picture and a little beyond.
inline std::string WideDashedLinesPicture(int count)
{
    std::mt19937 random(78);
    std::uniform_int_distribution<int> x(-50, 450), y(-50, 350);
    std::vector<char*> records{U_WMRSETWINDOWEXT_set(U_POINT16{400, 300}),
                               U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_DASH, 32767, colorref_set(0, 0, 128))),
                               U_WMRSELECTOBJECT_set(0)};
    for (int i = 0; i < count; ++i) {
        records.push_back(U_WMRMOVETO_set(U_POINT16{int16_t(x(random)), int16_t(y(random))}));
        records.push_back(U_WMRLINETO_set(U_POINT16{int16_t(x(random)), int16_t(y(random))}));
    }
    return WindowsMetafile(records, 1);
}
