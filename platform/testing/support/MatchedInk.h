#pragma once
// Whether a drawing at several pixels a unit shows what it shows at one pixel a unit, where the
// letters of the two sizes differ in their pixels: each ink pixel of either picture lies within a
// unit of the other's ink, letters of the same shapes in the same places and order.
#include <algorithm>

#include "platform/rtl/UString.h"

// The share of the ink pixels of either picture, the larger, with no ink of the other within a
// unit of them: `single` answers whether pixel (x, y) of the picture of width x height units at
// one pixel a unit holds ink, `dense` the same of the picture at `ratio` pixels a unit.  1 where
// either picture holds no ink.
template <class Single, class Dense>
double UnmatchedInk(Integer width, Integer height, Integer ratio, Single single, Dense dense)
{
    Integer singleInk = 0, singleAlone = 0, denseInk = 0, denseAlone = 0;
    // ink of `at` within the box [left, right) x [top, bottom), cut to its picture
    auto any = [](auto at, Integer left, Integer top, Integer right, Integer bottom, Integer w, Integer h) {
        for (Integer y = std::max<Integer>(0, top); y < std::min(bottom, h); ++y)
            for (Integer x = std::max<Integer>(0, left); x < std::min(right, w); ++x)
                if (at(x, y)) return true;
        return false;
    };
    const Integer denseWidth = width * ratio, denseHeight = height * ratio;
    for (Integer y = 0; y < height; ++y)
        for (Integer x = 0; x < width; ++x)
            if (single(x, y)) {
                ++singleInk;
                singleAlone += !any(dense, (x - 1) * ratio, (y - 1) * ratio, (x + 2) * ratio, (y + 2) * ratio, denseWidth, denseHeight);
            }
    for (Integer y = 0; y < denseHeight; ++y)
        for (Integer x = 0; x < denseWidth; ++x)
            if (dense(x, y)) {
                ++denseInk;
                denseAlone += !any(single, x / ratio - 1, y / ratio - 1, x / ratio + 2, y / ratio + 2, width, height);
            }
    if (singleInk == 0 || denseInk == 0) return 1;
    return std::max(double(singleAlone) / singleInk, double(denseAlone) / denseInk);
}
