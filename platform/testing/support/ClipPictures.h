#pragma once
// Pictures whose clips ask much of whoever draws them, for the benchmarks and the reader campaign's
// seeds: saved states by the thousand each owning a clip of its own, clip regions of strips by the
// thousand crossing each other, and clips intersected with rectangles over and over.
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

// A picture of width x height pixels clipped to one region of strips a pixel wide every `step`
// pixels down and across (every other pixel: a grid of holes a pixel wide), then intersected
// `shrinking` times with a rectangle a pixel smaller each side than the last and `unchanging` times
// with the whole picture, then a rectangle over the picture.
inline std::string GridClipPicture(int32_t width, int32_t height, int32_t step, int32_t shrinking, int32_t unchanging)
{
    std::vector<U_RECTL> strips;
    for (int32_t x = 0; x < width; x += step) strips.push_back(U_RECTL{x, 0, x + 1, height});
    for (int32_t y = 0; y < height; y += step) strips.push_back(U_RECTL{0, y, width, y + 1});
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(strips.size()), U_RECTL{0, 0, width, height}), strips.data());
    std::vector<char*> records{U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, region)};
    std::free(region);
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
