#pragma once
// Pictures whose clips ask much of whoever draws them, for the benchmarks and the reader campaign's
// seeds: saved states by the thousand each owning a clip of its own, clip regions of strips by the
// thousand crossing each other, clips intersected with rectangles over and over, saved states each
// taking such a region by exclusive or, bitmaps drawn through one, and rectangles and lines drawn
// under a clip of thousands of holes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

// A clip cut by strips a pixel wide every other pixel each way, then `states` times a state saved
// and one more of the pieces left taken out, then a rectangle over the picture: an enhanced and
// a Windows metafile.
inline std::pair<std::string, std::string> SavedClipPictures(int states)
{
    std::vector<char*> windows{U_WMRSETWINDOWEXT_set(U_POINT16{400, 300})}, enhanced;
    for (int16_t x = 0; x < 400; x += 2) {
        windows.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{x, 0, int16_t(x + 1), 300}));
        enhanced.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x, 0, x + 1, 300}));
    }
    for (int16_t y = 0; y < 300; y += 2) {
        windows.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{0, y, 400, int16_t(y + 1)}));
        enhanced.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{0, y, 400, y + 1}));
    }
    for (int i = 0; i < states; ++i) {
        const int16_t x = int16_t(i % 200 * 2 + 1), y = int16_t(i / 200 % 150 * 2 + 1);
        windows.push_back(U_WMRSAVEDC_set());
        windows.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{x, y, int16_t(x + 1), int16_t(y + 1)}));
        enhanced.push_back(U_EMRSAVEDC_set());
        enhanced.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x, y, x + 1, y + 1}));
    }
    windows.push_back(U_WMRRECTANGLE_set(U_RECT16{0, 0, 400, 300}));
    enhanced.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 400, 300}));
    return {EnhancedMetafile(enhanced, 400, 300), WindowsMetafile(windows, 0)};
}

// One clip region of 10 000 strips a pixel wide every other pixel down and as many across, 20 000
// long, from `offset` on each way (over the picture from 0, far from it from a million), then a
// rectangle over the picture.
inline std::string CrossingStripsPicture(int32_t offset)
{
    std::vector<U_RECTL> strips;
    for (int32_t i = 0; i < 10000; ++i) {
        strips.push_back(U_RECTL{offset + 2 * i, offset, offset + 2 * i + 1, offset + 20000});
        strips.push_back(U_RECTL{offset, offset + 2 * i, offset + 20000, offset + 2 * i + 1});
    }
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(strips.size()), U_RECTL{offset, offset, offset + 20000, offset + 20000}),
                                    strips.data());
    std::string picture = EnhancedMetafile({U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region), U_EMRRECTANGLE_set(U_RECTL{0, 0, 400, 300})}, 400, 300);
    std::free(region);
    return picture;
}

// The record that takes one region of strips a pixel wide every `step` pixels down and across a
// picture of width x height pixels (every other pixel: a grid of holes a pixel wide) into the clip
// by `mode`.
inline char* StripsClipRecord(int32_t width, int32_t height, int32_t step, uint32_t mode)
{
    std::vector<U_RECTL> strips;
    for (int32_t x = 0; x < width; x += step) strips.push_back(U_RECTL{x, 0, x + 1, height});
    for (int32_t y = 0; y < height; y += step) strips.push_back(U_RECTL{0, y, width, y + 1});
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(strips.size()), U_RECTL{0, 0, width, height}), strips.data());
    char* record = U_EMREXTSELECTCLIPRGN_set(mode, region);
    std::free(region);
    return record;
}

// A picture of width x height pixels clipped to one region of strips a pixel wide every `step`
// pixels down and across, then intersected `shrinking` times with a rectangle a pixel smaller each
// side than the last and `unchanging` times with the whole picture, then a rectangle over the
// picture.
inline std::string GridClipPicture(int32_t width, int32_t height, int32_t step, int32_t shrinking, int32_t unchanging)
{
    std::vector<char*> records{StripsClipRecord(width, height, step, U_RGN_COPY)};
    for (int32_t i = 1; i <= shrinking; ++i) records.push_back(U_EMRINTERSECTCLIPRECT_set(U_RECTL{i, i, width - i, height - i}));
    for (int32_t i = 0; i < unchanging; ++i) records.push_back(U_EMRINTERSECTCLIPRECT_set(U_RECTL{0, 0, width, height}));
    records.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, width, height}));
    return EnhancedMetafile(records, width, height);
}

// A Windows metafile of 400 x 300 units whose clip is intersected with the whole picture, then a
// strip a unit wide taken out of it, `pairs` times (strips down and across by turns, every other
// unit, over and over: a grid of holes), then a rectangle over the picture.
inline std::string IntersectAndExcludePicture(int pairs)
{
    std::vector<char*> records{U_WMRSETWINDOWEXT_set(U_POINT16{400, 300})};
    for (int i = 0; i < pairs; ++i) {
        const int16_t x = int16_t(i / 2 % 200 * 2), y = int16_t(i / 2 % 150 * 2);
        records.push_back(U_WMRINTERSECTCLIPRECT_set(U_RECT16{0, 0, 400, 300}));
        records.push_back(U_WMREXCLUDECLIPRECT_set(i % 2 ? U_RECT16{0, y, 400, int16_t(y + 1)} : U_RECT16{x, 0, int16_t(x + 1), 300}));
    }
    records.push_back(U_WMRRECTANGLE_set(U_RECT16{0, 0, 400, 300}));
    return WindowsMetafile(records, 0);
}

// A picture of width x height pixels (4000 x 3000 unless said): `states` times a state saved, the
// clip taken by exclusive or with the region of strips every other pixel down and across (3 500
// strips at 4000 x 3000), and a rectangle drawn over the picture through it.
inline std::string ExclusiveOrSavedClipsPicture(int states, int32_t width = 4000, int32_t height = 3000)
{
    std::vector<char*> records;
    for (int i = 0; i < states; ++i) {
        records.push_back(U_EMRSAVEDC_set());
        records.push_back(StripsClipRecord(width, height, 2, U_RGN_XOR));
        records.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, width, height}));
    }
    return EnhancedMetafile(records, width, height);
}

// A picture of width x height pixels (4000 x 3000 unless said) clipped to the region of strips
// every other pixel down and across (3 500 strips at 4000 x 3000), then `bitmaps` bitmaps of 4 x 3
// pixels, each of other colours, stretched over the picture.
inline std::string StripClippedBitmapsPicture(int bitmaps, int32_t width = 4000, int32_t height = 3000)
{
    std::vector<char*> records{StripsClipRecord(width, height, 2, U_RGN_COPY)};
    U_BITMAPINFOHEADER header = bitmapinfoheader_set(4, 3, 1, 24, U_BI_RGB, 0, 0, 0, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    for (int i = 0; i < bitmaps; ++i) {
        // rows of four pixels of three bytes, twelve bytes each
        std::vector<char> pixels(36);
        for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = char((k * 37 + size_t(i) * 101) % 256);
        records.push_back(U_EMRSTRETCHDIBITS_set(U_RECTL{0, 0, width - 1, height - 1}, U_POINTL{0, 0}, U_POINTL{width, height},
                                                 U_POINTL{0, 0}, U_POINTL{4, 3}, U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                                 uint32_t(pixels.size()), pixels.data()));
    }
    std::free(info);
    return EnhancedMetafile(records, width, height);
}

// A picture of 400 x 300 pixels whose clip is the picture less 9 000 holes of a pixel (every fourth
// pixel across, every third down), then `rectangles` rectangles of 40 x 30 filled red, scattered
// over it, each followed by a line from beyond one edge of the picture to beyond the other:
// slanting from top to bottom, or else by turns down and across.
inline std::string FineClippedRectanglesPicture(int rectangles, bool slanting = true)
{
    std::vector<U_RECTL> holes;
    for (int32_t y = 1; y < 270; y += 3)
        for (int32_t x = 1; x < 400; x += 4) holes.push_back(U_RECTL{x, y, x + 1, y + 1});
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(holes.size()), U_RECTL{1, 1, 398, 269}), holes.data());
    std::vector<char*> records{U_EMRINTERSECTCLIPRECT_set(U_RECTL{0, 0, 400, 300}), U_EMREXTSELECTCLIPRGN_set(U_RGN_DIFF, region),
                               U_EMRCREATEBRUSHINDIRECT_set(1, U_LOGBRUSH{U_BS_SOLID, colorref3_set(255, 0, 0), 0}),
                               U_EMRSELECTOBJECT_set(1)};
    std::free(region);
    for (int32_t i = 0; i < rectangles; ++i) {
        const int32_t x = i * 97 % 360, y = i * 61 % 270, across = i * 13 % 400, down = i * 7 % 300;
        records.push_back(U_EMRRECTANGLE_set(U_RECTL{x, y, x + 40, y + 30}));
        const bool byRow = !slanting && i % 2;
        records.push_back(U_EMRMOVETOEX_set(byRow ? U_POINTL{-10, down} : U_POINTL{across, -10}));
        records.push_back(U_EMRLINETO_set(byRow ? U_POINTL{410, down} : U_POINTL{slanting ? 400 - across : across, 310}));
    }
    return EnhancedMetafile(records, 400, 300);
}
