#pragma once
// Device-independent bitmaps of every header size, bit count and compression, 2 x 2 pixels of red
// each, in every record of an enhanced and of a Windows metafile that carries one, for the tests
// and the reader campaign's seeds.  A picture of n bitmaps is 6 x 2n units: on each row of three
// squares of 2 x 2, the records draw one bitmap, one after the other.  Its background colour is
// red, which a monochrome bitmap takes for its pixels of another colour than black.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

struct TDibPicture {
    std::string Name;
    uint32_t HeaderSize;
    std::string Info, Rows;   // the header, its masks and colours; the rows
    bool Readable;            // a bitmap the readers take: a known header and compression, all of it there
};

namespace dibpictures {
inline void Put(std::string& bytes, size_t at, uint32_t value, size_t size)
{
    if (at + size <= bytes.size()) std::memcpy(bytes.data() + at, &value, size);
}

// A header of `size` bytes (12: the core one, 16 bits a side) as far as it holds the fields; the
// masks of BI_BITFIELDS and BI_ALPHABITFIELDS inside it from 40 on, or after it when it ends there
// or before; then the colour table (red first) and rows of pixels of the first colour, or of red.
inline TDibPicture Dib(uint32_t size, uint16_t bits, uint32_t compression)
{
    std::string info(size, '\0');
    Put(info, 0, size, 4);
    if (size == 12) {
        Put(info, 4, 2, 2);
        Put(info, 6, 2, 2);
        Put(info, 8, 1, 2);
        Put(info, 10, bits, 2);
    } else {
        Put(info, 4, 2, 4);
        Put(info, 8, 2, 4);
        Put(info, 12, 1, 2);
        Put(info, 14, bits, 2);
        Put(info, 16, compression, 4);
    }
    const bool masked = compression == 3 || compression == 6;
    if (masked) {
        std::string masks(16, '\0');
        Put(masks, 0, bits == 16 ? 0xF800 : 0xFF0000, 4);
        Put(masks, 4, bits == 16 ? 0x07E0 : 0x00FF00, 4);
        Put(masks, 8, bits == 16 ? 0x001F : 0x0000FF, 4);
        masks.resize(compression == 6 ? 16 : 12);
        if (size >= 40 + masks.size()) info.replace(40, masks.size(), masks);
        else info += masks;
    }
    if (bits >= 1 && bits <= 8) {
        const size_t entry = size == 12 ? 3 : 4;
        info += '\0';
        info += '\0';
        info += '\xFF';
        info.resize(info.size() + entry - 3 + ((size_t(1) << bits) - 1) * entry, '\0');
    }
    const size_t rowBytes = (size_t(2) * bits + 31) / 32 * 4;
    std::string row(rowBytes, '\0');
    if (bits == 16) Put(row, 0, compression == 3 ? 0xF800F800 : 0x7C007C00, 4);
    if (bits == 24) {
        Put(row, 0, 0xFF0000, 4);
        Put(row, 4, 0xFF00, 2);
    }
    if (bits == 32) {
        Put(row, 0, 0xFF0000, 4);
        Put(row, 4, 0xFF0000, 4);
    }
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool knownCompression = compression == 0 || (compression == 3 && (bits == 16 || bits == 32) && (size == 40 || size >= 52));
    return {std::to_string(size) + "-byte header, " + std::to_string(bits) + " bits, compression " + std::to_string(compression),
            size, info, row + row, knownBits && knownCompression && (size == 12 || size >= 40)};
}

inline void Put32(char* record, size_t at, size_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    std::memcpy(record + at, &v, 4);
}

// The record the library made (its bitmap right after its fixed part) with this bitmap instead.
template <class TRecord> char* EnhancedWithDib(char* made, const std::string& info, const std::string& rows)
{
    TRecord fixed;
    std::memcpy(&fixed, made, sizeof fixed);
    std::string bytes(made, fixed.offBmiSrc);
    std::free(made);
    bytes += info + rows;
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    char* record = static_cast<char*>(std::malloc(bytes.size()));
    std::memcpy(record, bytes.data(), bytes.size());
    Put32(record, 4, bytes.size());
    Put32(record, offsetof(TRecord, cbBmiSrc), info.size());
    Put32(record, offsetof(TRecord, offBitsSrc), fixed.offBmiSrc + info.size());
    Put32(record, offsetof(TRecord, cbBitsSrc), rows.size());
    return record;
}

// The first `fixed` bytes of the record the library made, then the packed bitmap.
inline char* WindowsWithDib(char* made, size_t fixed, const std::string& dib)
{
    std::string bytes(made, fixed);
    std::free(made);
    bytes += dib;
    bytes.resize((bytes.size() + 1) / 2 * 2, '\0');
    char* record = static_cast<char*>(std::malloc(bytes.size()));
    std::memcpy(record, bytes.data(), bytes.size());
    Put32(record, 0, bytes.size() / 2);
    return record;
}

// A 1 x 1 bitmap of 32 bits, for the library to make the records around.
struct TPlaceholder {
    U_BITMAPINFO Info;
    uint32_t Pixel = 0;
    TPlaceholder()
    {
        std::memset(&Info, 0, sizeof Info);
        Info.bmiHeader = bitmapinfoheader_set(1, 1, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0);
    }
    char* Rows() { return reinterpret_cast<char*>(&Pixel); }
};
}  // namespace dibpictures

// Every header size from the core one's to the largest (those between 40 and 52 among them),
// every bit count and compression (those after the size fields once), and bitmaps whose rows, or
// whose header, the record holds one word short of.
inline std::vector<TDibPicture> DibPictures()
{
    std::vector<uint32_t> sizes{12, 16};
    for (uint32_t size = 40; size <= 52; ++size) sizes.push_back(size);
    sizes.insert(sizes.end(), {56, 64, 108, 124});
    std::vector<TDibPicture> pictures;
    for (const uint32_t size : sizes)
        for (const uint16_t bits : {0, 1, 2, 4, 8, 16, 24, 32})
            for (uint32_t compression = 0; compression <= (size < 20 ? 0u : 6u); ++compression) {
                TDibPicture dib = dibpictures::Dib(size, bits, compression);
                if (dib.Readable) {
                    pictures.push_back({dib.Name + ", rows short", size, dib.Info, dib.Rows.substr(0, dib.Rows.size() - 4), false});
                    pictures.push_back({dib.Name + ", header short", size, dib.Info.substr(0, size - 2), "", false});
                }
                pictures.push_back(std::move(dib));
            }
    return pictures;
}

// The bitmaps stretched, blitted and blended onto the picture's rows of three squares.
inline std::string EnhancedFileWithDibs(const std::vector<TDibPicture>& dibs)
{
    using namespace dibpictures;
    TPlaceholder p;
    const U_XFORM identity = xform_set(1, 0, 0, 1, 0, 0);
    const U_COLORREF black = colorref3_set(0, 0, 0);
    std::vector<char*> records{U_EMRSETBKCOLOR_set(colorref3_set(255, 0, 0))};
    int32_t y = 0;
    for (const TDibPicture& dib : dibs) {
        const U_RECTL bounds{0, y, 5, y + 1};
        records.push_back(EnhancedWithDib<U_EMRSTRETCHDIBITS>(
            U_EMRSTRETCHDIBITS_set(bounds, U_POINTL{0, y}, U_POINTL{2, 2}, U_POINTL{0, 0}, U_POINTL{2, 2}, U_DIB_RGB_COLORS,
                                   U_SRCCOPY, &p.Info, 4, p.Rows()),
            dib.Info, dib.Rows));
        records.push_back(EnhancedWithDib<U_EMRBITBLT>(U_EMRBITBLT_set(bounds, U_POINTL{2, y}, U_POINTL{2, 2}, U_POINTL{0, 0},
                                                                       identity, black, U_DIB_RGB_COLORS, U_SRCCOPY, &p.Info, 4,
                                                                       p.Rows()),
                                                       dib.Info, dib.Rows));
        records.push_back(EnhancedWithDib<U_EMRALPHABLEND>(
            U_EMRALPHABLEND_set(bounds, U_POINTL{4, y}, U_POINTL{2, 2}, U_POINTL{0, 0}, U_POINTL{2, 2}, identity, black,
                                U_DIB_RGB_COLORS, U_BLEND{0, 0, 255, 0}, &p.Info, 4, p.Rows()),
            dib.Info, dib.Rows));
        y += 2;
    }
    return EnhancedMetafile(records, 6, y);
}

// The bitmaps, packed, stretched by two kinds of record and blitted onto the picture's rows of
// three squares.
inline std::string WindowsFileWithDibs(const std::vector<TDibPicture>& dibs)
{
    using namespace dibpictures;
    TPlaceholder p;
    std::vector<char*> records{U_WMRSETWINDOWEXT_set(U_POINT16{6, int16_t(2 * dibs.size())}),
                               U_WMRSETBKCOLOR_set(colorref_set(255, 0, 0))};
    int16_t y = 0;
    for (const TDibPicture& dib : dibs) {
        const std::string packed = dib.Info + dib.Rows;
        records.push_back(WindowsWithDib(U_WMRSTRETCHDIB_set(U_POINT16{0, y}, U_POINT16{2, 2}, U_POINT16{0, 0}, U_POINT16{2, 2},
                                                             U_DIB_RGB_COLORS, U_SRCCOPY, &p.Info, 4, p.Rows()),
                                         28, packed));
        records.push_back(WindowsWithDib(U_WMRDIBSTRETCHBLT_set(U_POINT16{2, y}, U_POINT16{2, 2}, U_POINT16{0, 0}, U_POINT16{2, 2},
                                                                U_SRCCOPY, &p.Info, 4, p.Rows()),
                                         26, packed));
        records.push_back(WindowsWithDib(
            U_WMRDIBBITBLT_set(U_POINT16{4, y}, U_POINT16{2, 2}, U_POINT16{0, 0}, U_SRCCOPY, &p.Info, 4, p.Rows()), 22, packed));
        y += 2;
    }
    return WindowsMetafile(records, 0);
}
