#pragma once
// Pictures of a screen's size and more whose records ask far more than the pixels they cover, for
// the benchmarks and the reader campaign's seeds: a table of objects made full over and over,
// pies and chords the picture's size, texts in fonts a million pixels high, a text as long as a
// file holds, figures by the ten thousand of a wide pen, pattern brushes (of the same pixels and of
// others) and hatches selected by the ten thousand, one of a pattern larger than any picture and
// one of a monochrome DIB as large as a picture may be, a large monochrome pattern filling in two
// colours in turn, and large monochrome patterns selected in turn.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Metafile.h"
#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

// A Windows metafile of 4000 x 3000 whose header announces 65 535 objects, then `palettes`
// palettes made, each its six-byte record alone: the table full after the first 65 535.
inline std::string AnnouncedObjectsPicture(int palettes)
{
    std::vector<char*> records{U_WMRSETWINDOWEXT_set(U_POINT16{4000, 3000})};
    for (int i = 0; i < palettes; ++i) {
        const uint32_t words = 3;
        const uint16_t function = U_WMR_CREATEPALETTE;
        char* r = static_cast<char*>(std::malloc(6));
        std::memcpy(r, &words, 4);
        std::memcpy(r + 4, &function, 2);
        records.push_back(r);
    }
    return WindowsMetafile(records, 65535);
}

// A Windows metafile of 400 x 300 units that makes the brushes of `brushes` (their records), then
// selects them in turn `selections` times, filling a rectangle scattered over the picture after
// each selection, in opaque and in transparent mode by turns where `modes`.
inline std::string AlternatingBrushesPicture(std::vector<char*> brushes, int selections, bool modes)
{
    const uint16_t count = uint16_t(brushes.size());
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{400, 300})};
    records.insert(records.end(), brushes.begin(), brushes.end());
    std::mt19937 random(78);
    std::uniform_int_distribution<int16_t> x(-20, 400), y(-20, 300);
    for (int i = 0; i < selections; ++i) {
        records.push_back(U_WMRSELECTOBJECT_set(uint16_t(i % count)));
        if (modes) records.push_back(U_WMRSETBKMODE_set(i / count % 2 ? U_OPAQUE : U_TRANSPARENT));
        const int16_t left = x(random), top = y(random);
        records.push_back(U_WMRRECTANGLE_set(U_RECT16{left, top, int16_t(left + 24), int16_t(top + 16)}));
    }
    return WindowsMetafile(records, count);
}

// Two pattern brushes of 64 x 64 colours selected in turn `selections` times.
inline std::string AlternatingPatternsPicture(int selections)
{
    U_BITMAPINFO info{};
    info.bmiHeader = bitmapinfoheader_set(64, 64, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0);
    std::vector<char*> brushes;
    for (uint32_t brush = 0; brush < 2; ++brush) {
        std::vector<uint32_t> pixels(64 * 64);
        for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 2654435761u >> (brush * 8)) & 0xFFFFFF;
        brushes.push_back(U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, &info, uint32_t(pixels.size() * 4),
                                                         reinterpret_cast<const char*>(pixels.data()), nullptr));
    }
    return AlternatingBrushesPicture(brushes, selections, false);
}

// `count` bytes at random from `seed`: the rows of a monochrome bitmap.
inline std::string RandomBits(size_t count, uint32_t seed)
{
    std::string bits(count, '\0');
    for (size_t i = 0; i < count; ++i) bits[i] = char((uint32_t(i) + seed) * 2654435761u >> 24);
    return bits;
}

// Two pattern brushes of a monochrome DIB of size x size pixels, black and white, selected in turn
// `selections` times: of the same pixels, or the second of the first's pixels inverted.
inline std::string AlternatingOneBitPatternsPicture(int32_t size, int selections, bool inverted)
{
    std::string bits = RandomBits((size_t(size) + 31) / 32 * 4 * size_t(size), 0);
    U_RGBQUAD colours[2] = {rgbquad_set(0, 0, 0, 0), rgbquad_set(255, 255, 255, 0)};
    PU_BITMAPINFO info = bitmapinfo_set(bitmapinfoheader_set(size, size, 1, 1, U_BI_RGB, 0, 0, 0, 2, 0), colours);
    std::vector<char*> brushes;
    for (int brush = 0; brush < 2; ++brush) {
        if (brush == 1 && inverted)
            for (char& b : bits) b = char(~b);
        brushes.push_back(U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, info, uint32_t(bits.size()),
                                                         bits.data(), nullptr));
    }
    std::free(info);
    return AlternatingBrushesPicture(brushes, selections, false);
}

// A pattern brush of a monochrome Bitmap16 of size x size pixels of random bits from `seed`, which
// paints its 0 bits in the text colour and its 1 bits in the background colour.
inline char* MonochromePatternBrush(int16_t size, uint32_t seed)
{
    const int16_t rowBytes = int16_t((size + 15) / 16 * 2);
    const std::string bits = RandomBits(size_t(rowBytes) * size_t(size), seed);
    U_BITMAP16* bitmap = U_BITMAP16_set(0, size, size, 2, 1, bits.data());
    char* brush = U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap);
    std::free(bitmap);
    return brush;
}

// A Windows metafile of 400 x 300 units whose pattern brush of a monochrome bitmap of size x size
// pixels, selected once, fills a rectangle scattered over the picture `fills` times, in navy and
// in red in turn: its text colour, or its background colour where `background`.
inline std::string OneBitPatternInTwoColoursPicture(int16_t size, int fills, bool background)
{
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{400, 300}),
                               MonochromePatternBrush(size, 0), U_WMRSELECTOBJECT_set(0)};
    std::mt19937 random(78);
    std::uniform_int_distribution<int16_t> x(-20, 400), y(-20, 300);
    for (int i = 0; i < fills; ++i) {
        const U_COLORREF colour = i % 2 ? colorref_set(255, 0, 0) : colorref_set(0, 0, 128);
        records.push_back(background ? U_WMRSETBKCOLOR_set(colour) : U_WMRSETTEXTCOLOR_set(colour));
        const int16_t left = x(random), top = y(random);
        records.push_back(U_WMRRECTANGLE_set(U_RECT16{left, top, int16_t(left + 24), int16_t(top + 16)}));
    }
    return WindowsMetafile(records, 1);
}

// A Windows metafile of `units` x `units` whose `patterns` pattern brushes of monochrome bitmaps of
// size x size pixels, each of random bits of its own, are selected in turn `selections` times,
// each selection filling a rectangle of a tenth of the picture across the picture's diagonal: where
// the picture is as many units across as the patterns' pixels, a page it is printed over reaches
// every cell of them.
inline std::string OneBitPatternsInTurnPicture(int16_t size, int patterns, int selections, int16_t units)
{
    std::vector<char*> records{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{units, units})};
    for (int i = 0; i < patterns; ++i) records.push_back(MonochromePatternBrush(size, uint32_t(i) * 7919));
    const int16_t side = int16_t(units / 10);
    for (int i = 0; i < selections; ++i) {
        records.push_back(U_WMRSELECTOBJECT_set(uint16_t(i % patterns)));
        const int16_t at = int16_t(i % 10 * side);
        records.push_back(U_WMRRECTANGLE_set(U_RECT16{at, at, int16_t(at + side), int16_t(at + side)}));
    }
    return WindowsMetafile(records, uint16_t(patterns));
}

// The six hatches in navy and in maroon selected in turn `selections` times, in opaque and in
// transparent mode by turns.
inline std::string AlternatingHatchesPicture(int selections)
{
    std::vector<char*> brushes;
    for (const U_COLORREF colour : {colorref_set(0, 0, 128), colorref_set(128, 0, 0)})
        for (uint16_t hatch = U_HS_HORIZONTAL; hatch <= U_HS_DIAGCROSS; ++hatch)
            brushes.push_back(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_HATCHED, colour, hatch)));
    return AlternatingBrushesPicture(brushes, selections, true);
}

// A Windows metafile of 400 x 300 units filled by a monochrome pattern brush of a Bitmap16 of
// width x height pixels, its rows striped.
inline std::string Bitmap16PatternPicture(int16_t width, int16_t height)
{
    const size_t rowBytes = (size_t(width) + 15) / 16 * 2;
    std::string bits(rowBytes * size_t(height), '\0');
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = char(i / rowBytes % 2 ? 0x0F : 0xF0);
    U_BITMAP16* bitmap = U_BITMAP16_set(0, width, height, 2, 1, bits.data());
    const std::string picture = WindowsMetafile(
        {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{400, 300}),
         U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, bitmap), U_WMRSELECTOBJECT_set(0),
         U_WMRRECTANGLE_set(U_RECT16{0, 0, 400, 300})},
        1);
    std::free(bitmap);
    return picture;
}

// A picture of 400 x 300 units filled by a pattern brush of a monochrome DIB of width x height
// pixels, its colours red and blue, its rows striped: an enhanced and a Windows metafile.
inline std::pair<std::string, std::string> MonochromeDibPatternPictures(int32_t width, int32_t height)
{
    const size_t rowBytes = (size_t(width) + 31) / 32 * 4;
    std::string bits(rowBytes * size_t(height), '\0');
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = char(i / rowBytes % 2 ? 0x0F : 0xF0);
    U_RGBQUAD colours[2] = {rgbquad_set(0, 0, 255, 0), rgbquad_set(255, 0, 0, 0)};
    PU_BITMAPINFO info = bitmapinfo_set(bitmapinfoheader_set(width, height, 1, 1, U_BI_RGB, 0, 0, 0, 2, 0), colours);
    const uint32_t size = uint32_t(bits.size());
    std::pair<std::string, std::string> pictures{
        EnhancedMetafile({U_EMRCREATEDIBPATTERNBRUSHPT_set(1, U_DIB_RGB_COLORS, info, size, bits.data()), U_EMRSELECTOBJECT_set(1),
                          U_EMRRECTANGLE_set(U_RECTL{0, 0, 400, 300})},
                         400, 300),
        WindowsMetafile({U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{400, 300}),
                         U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, info, size, bits.data(), nullptr),
                         U_WMRSELECTOBJECT_set(0), U_WMRRECTANGLE_set(U_RECT16{0, 0, 400, 300})},
                        1)};
    std::free(info);
    return pictures;
}

// An enhanced metafile of 4000 x 3000 of one record of an ellipse's box (EMR_PIE, EMR_CHORD,
// EMR_ARC or EMR_ELLIPSE), the box the picture's, the sweep three quarters of a turn from east round
// to south; drawn with a pen `penWidth` wide, or the default one.
inline std::string WholePictureCurve(uint32_t type, int32_t penWidth = 0)
{
    const U_RECTL box{0, 0, 4000, 3000};
    const U_POINTL start{4000, 1500}, end{2000, 3000};
    std::vector<char*> records;
    if (penWidth > 0) {
        records.push_back(U_EMRCREATEPEN_set(1, U_LOGPEN{U_PS_SOLID, U_POINT{penWidth, 0}, colorref_set(0, 0, 128)}));
        records.push_back(U_EMRSELECTOBJECT_set(1));
    }
    records.push_back(type == U_EMR_PIE     ? U_EMRPIE_set(box, start, end)
                      : type == U_EMR_CHORD ? U_EMRCHORD_set(box, start, end)
                      : type == U_EMR_ARC   ? U_EMRARC_set(box, start, end)
                                            : U_EMRELLIPSE_set(box));
    return EnhancedMetafile(records, 4000, 3000);
}

// The same pie as a Windows metafile's record.
inline std::string WholePicturePie()
{
    return WindowsMetafile({U_WMRSETWINDOWEXT_set(U_POINT16{4000, 3000}),
                            U_WMRPIE_set(U_POINT16{4000, 1500}, U_POINT16{2000, 3000}, U_RECT16{0, 0, 4000, 3000})},
                           0);
}

// A picture of `size` holding `count` texts in a font `height` high (logical units, the
// picture's pixels), scattered over the picture and up to half its size before it; or the
// outlines of those texts, each a path stroked and filled.
inline std::string HugeTextsPicture(int count, Integer height, TSize size, bool outlined = false)
{
    std::mt19937 random(78);
    std::uniform_int_distribution<Integer> x(-size.cx / 2, size.cx), y(-size.cy / 2, size.cy);
    TMetafile picture;
    picture.SetSize(size.cx, size.cy);
    {
        TMetafileCanvas c(picture);
        c.Font().SetHeight(height);
        for (int i = 0; i < count; ++i) {
            if (outlined) c.BeginPath();
            c.TextOut(x(random), y(random), "Stability of the dam");
            if (!outlined) continue;
            c.EndPath();
            c.StrokeAndFillPath();
        }
    }
    return picture.Data();
}

// An enhanced metafile of 400 x 300 of one text in the default font, of the style given, from
// (0, 100), as the program's writer stores it, each character's advance beside it.
inline std::string LongTextPicture(const String& text, TFontStyles style = {})
{
    TMetafile picture;
    picture.SetSize(400, 300);
    {
        TMetafileCanvas c(picture);
        c.Font().SetStyle(style);
        c.TextOut(0, 100, text);
    }
    return picture.Data();
}

// `count` points scattered over the square from `low` to `high` each way.
inline std::vector<TPoint> ScatteredPoints(Integer count, Integer low, Integer high)
{
    std::mt19937 random(78);
    std::uniform_int_distribution<Integer> at(low, high);
    std::vector<TPoint> points;
    for (Integer i = 0; i < count; ++i) points.push_back({at(random), at(random)});
    return points;
}

// A picture of 200 x 150 of a pen 30 wide along the path, stroked and filled, as the program's
// writer stores it.
inline std::string WidePenPathPicture(const std::vector<TPoint>& path)
{
    TMetafile picture;
    picture.SetSize(200, 150);
    {
        TMetafileCanvas c(picture);
        c.Pen().SetWidth(30);
        c.Brush().SetColor(clTeal);
        c.BeginPath();
        c.MoveTo(path[0].X, path[0].Y);
        for (const TPoint& p : path) c.LineTo(p.X, p.Y);
        c.EndPath();
        c.StrokeAndFillPath();
    }
    return picture.Data();
}

// A picture of 200 x 150 of `count` triangles of a pen 20 wide, filled, scattered over it and a
// little beyond, as the program's writer stores it.
inline std::string WidePenTrianglesPicture(Integer count)
{
    const std::vector<TPoint> corners = ScatteredPoints(3 * count, -20, 220);
    TMetafile picture;
    picture.SetSize(200, 150);
    {
        TMetafileCanvas c(picture);
        c.Pen().SetWidth(20);
        c.Brush().SetColor(clYellow);
        for (size_t i = 0; i < corners.size(); i += 3) c.Polygon({corners[i], corners[i + 1], corners[i + 2]});
    }
    return picture.Data();
}
