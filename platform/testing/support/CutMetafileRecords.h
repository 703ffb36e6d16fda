/*
 * Turns records built by the metafile library into owned byte strings, then wraps a shortened copy
 * of one in an otherwise ordinary metafile. The library hands out heap blocks; the cutrecords
 * helpers copy and free them, so the two lists of kinds own their bytes and share no state. A
 * caller picks a kind and a length from its list and passes both to the function of the same
 * format. That function rewrites the record's own size field to the cut length, so a player
 * walking the file by record sizes still lands on the record that follows.
 */
#pragma once
// Every kind of record the metafile players read, whole, and the file each makes when it is cut
// short, for the tests and the reader campaign's seeds.  The cut record is the last before an
// end-of-file record as short as its format allows, so a player that reads a field the record does
// not hold reads past the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/WindowsMetafiles.h"

// One record to cut. The bytes carry no mark of their format: an enhanced record starts with its
// type and then its size in bytes, a Windows one with its size in 16-bit words and then its type,
// so a kind must go to the file function that matches the list it came from.
struct TMetafileRecordKind {
    // Tells kinds apart within one list only: POLYLINE, for one, stands in both.
    const char* Name;
    std::string Record;   // the whole record, as the metafile library writes it
    // A cut below this length loses a fixed field; a cut from here on loses only the data behind
    // them. The enhanced POLYLINE has 28 (type and size 8, bounds 16, count 4), so cut to 28 it
    // still announces three points and holds none.
    size_t Fixed;         // the bytes of its fixed fields, its type and size among them
};

namespace cutrecords {
// Takes over a block the library allocated with malloc: the bytes are copied before the block is
// freed, and the caller must not touch the pointer afterwards.
inline std::string Taken(char* record, size_t size)
{
    std::string bytes(record, size);
    std::free(record);
    return bytes;
}
// The size is read from the record while the arguments are evaluated, before Taken frees it.
inline std::string Enhanced(char* record) { return Taken(record, reinterpret_cast<U_EMR*>(record)->nSize); }
// The record counts its size in 16-bit words; U_wmr_size gives the bytes that Taken needs.
inline std::string Windows(char* record) { return Taken(record, U_wmr_size(reinterpret_cast<U_METARECORD*>(record))); }

// A 2 x 2 bitmap of 32-bit pixels and its rows, for the records that carry one.
struct TDib {
    // Passed to the library by address together with the rows, so the object must outlive the
    // calls that build records from it.
    U_BITMAPINFO Info;
    // Two rows of two pixels, 8 bytes a row, so the rows need no padding to a multiple of four.
    // The height is positive, which puts the bottom row first: blue and green below, red and white
    // above.
    uint32_t Pixels[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    TDib()
    {
        // Clears the colour entry behind the header too, which the header's assignment leaves
        // alone.
        std::memset(&Info, 0, sizeof Info);
        Info.bmiHeader = bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0);
    }
    // The same 16 bytes as the char pointer the library takes; it points into this object, which
    // keeps ownership.
    char* Rows() { return reinterpret_cast<char*>(Pixels); }
};
}  // namespace cutrecords

// Every record kind of an enhanced metafile that the player reads.
inline std::vector<TMetafileRecordKind> EnhancedRecordKinds()
{
    using cutrecords::Enhanced;
    // The bounds are inclusive: 0 to 63 and 0 to 47 cover the 64 x 48 picture that
    // EnhancedFileWithRecordCut frames.
    const U_RECTL box{2, 2, 40, 30}, bounds{0, 0, 63, 47};
    const U_POINTL points[3] = {{1, 1}, {40, 8}, {12, 40}}, start{40, 2}, end{2, 30};
    const U_POINT16 points16[3] = {{1, 1}, {40, 8}, {12, 40}};
    // Three points for each of two polygons, adding up to the six of the arrays below; the total
    // passed to the library must match this sum.
    const uint32_t counts[2] = {3, 3};
    const U_POINTL twice[6] = {{1, 1}, {40, 8}, {12, 40}, {5, 5}, {9, 30}, {30, 9}};
    const U_POINT16 twice16[6] = {{1, 1}, {40, 8}, {12, 40}, {5, 5}, {9, 30}, {30, 9}};
    U_RECTL clipRects[2] = {{4, 4, 30, 20}, {10, 20, 50, 40}};
    // The header's rectangle encloses both clip rectangles: left and top from the first, right and
    // bottom from the second. The block is only lent to the record's builder and is freed below.
    PU_RGNDATA region = rgndata_set(rgndataheader_set(2, U_RECTL{4, 4, 50, 40}), clipRects);
    uint16_t chars[4] = {'D', 'a', 'm', 0};
    uint32_t advances[4] = {7, 7, 7, 0};
    // Three characters of two bytes each; the closing zeros of both arrays are not counted.
    char* text = emrtext_set(U_POINTL{4, 4}, 3, 2, chars, U_ETO_OPAQUE, U_RECTL{4, 4, 30, 20}, advances);
    U_LOGFONT font;
    // Zeroes the fields not set below and also supplies the face name's terminator, since the loop
    // that copies the name stops before its zero.
    std::memset(&font, 0, sizeof font);
    font.lfHeight = -12;
    font.lfWeight = 700;
    const char16_t face[] = u"Arial";
    for (size_t i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
    cutrecords::TDib dib;
    const U_XFORM identity = xform_set(1, 0, 0, 1, 0, 0);
    const U_COLORREF black = colorref3_set(0, 0, 0), blue = colorref3_set(0, 0, 255);
    // Dash and gap lengths in turn: 3 on, 2 off, 1 on, 3 off. They lie behind the 52 fixed bytes
    // of the pen's record, so a cut there leaves a count of four with fewer entries.
    U_STYLEENTRY dashes[4] = {3, 2, 1, 3};
    PU_EXTLOGPEN userStyled = extlogpen_set(U_PS_USERSTYLE, 1, U_BS_SOLID, blue, 0, 4, dashes);
    // The number closing each entry is counted by hand from the record's layout, so a new entry
    // needs its own sum: POLYPOLYGON has 8 for type and size, 16 for bounds, 4 for the number of
    // polygons and 4 for the number of points, 32 in all, with the counts and points after them.
    // Pens may share index 1 because a file holds just one of these records. For the same reason
    // SELECTOBJECT names a stock brush, which needs no creating record.
    std::vector<TMetafileRecordKind> kinds = {
        {"SETMAPMODE", Enhanced(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC)), 12},
        {"SETWINDOWEXTEX", Enhanced(U_EMRSETWINDOWEXTEX_set(U_SIZEL{32, 24})), 16},
        {"SETVIEWPORTEXTEX", Enhanced(U_EMRSETVIEWPORTEXTEX_set(U_SIZEL{64, 48})), 16},
        {"SETWINDOWORGEX", Enhanced(U_EMRSETWINDOWORGEX_set(U_POINTL{2, 2})), 16},
        {"SETVIEWPORTORGEX", Enhanced(U_EMRSETVIEWPORTORGEX_set(U_POINTL{3, 3})), 16},
        {"SETROP2", Enhanced(U_EMRSETROP2_set(U_R2_NOT)), 12},
        {"SETBKMODE", Enhanced(U_EMRSETBKMODE_set(U_TRANSPARENT)), 12},
        {"SETBKCOLOR", Enhanced(U_EMRSETBKCOLOR_set(blue)), 12},
        {"SETTEXTCOLOR", Enhanced(U_EMRSETTEXTCOLOR_set(blue)), 12},
        {"SETTEXTALIGN", Enhanced(U_EMRSETTEXTALIGN_set(U_TA_BASELINE)), 12},
        {"SETPOLYFILLMODE", Enhanced(U_EMRSETPOLYFILLMODE_set(U_WINDING)), 12},
        {"EXTSELECTCLIPRGN", Enhanced(U_EMREXTSELECTCLIPRGN_set(U_RGN_AND, region)), 16},
        {"INTERSECTCLIPRECT", Enhanced(U_EMRINTERSECTCLIPRECT_set(box)), 24},
        {"EXCLUDECLIPRECT", Enhanced(U_EMREXCLUDECLIPRECT_set(box)), 24},
        {"SAVEDC", Enhanced(U_EMRSAVEDC_set()), 8},
        {"RESTOREDC", Enhanced(U_EMRRESTOREDC_set(-1)), 12},
        {"CREATEPEN", Enhanced(U_EMRCREATEPEN_set(1, logpen_set(U_PS_SOLID, U_POINT{3, 0}, blue))), 28},
        {"EXTCREATEPEN", Enhanced(U_EMREXTCREATEPEN_set(1, nullptr, 0, nullptr, userStyled)), 52},
        {"CREATEBRUSHINDIRECT", Enhanced(U_EMRCREATEBRUSHINDIRECT_set(2, logbrush_set(U_BS_SOLID, blue, 0))), 24},
        {"EXTCREATEFONTINDIRECTW",
         Enhanced(U_EMREXTCREATEFONTINDIRECTW_set(3, reinterpret_cast<const char*>(&font), nullptr)), 104},
        {"SELECTOBJECT", Enhanced(U_EMRSELECTOBJECT_set(U_BLACK_BRUSH)), 12},
        {"DELETEOBJECT", Enhanced(U_EMRDELETEOBJECT_set(1)), 12},
        {"MOVETOEX", Enhanced(U_EMRMOVETOEX_set(U_POINTL{1, 1})), 16},
        {"LINETO", Enhanced(U_EMRLINETO_set(U_POINTL{40, 30})), 16},
        {"POLYLINE", Enhanced(U_EMRPOLYLINE_set(bounds, 3, points)), 28},
        {"POLYLINE16", Enhanced(U_EMRPOLYLINE16_set(bounds, 3, points16)), 28},
        {"POLYGON", Enhanced(U_EMRPOLYGON_set(bounds, 3, points)), 28},
        {"POLYGON16", Enhanced(U_EMRPOLYGON16_set(bounds, 3, points16)), 28},
        {"POLYPOLYGON", Enhanced(U_EMRPOLYPOLYGON_set(bounds, 2, counts, 6, twice)), 32},
        {"POLYPOLYGON16", Enhanced(U_EMRPOLYPOLYGON16_set(bounds, 2, counts, 6, twice16)), 32},
        {"RECTANGLE", Enhanced(U_EMRRECTANGLE_set(box)), 24},
        {"ELLIPSE", Enhanced(U_EMRELLIPSE_set(box)), 24},
        {"ROUNDRECT", Enhanced(U_EMRROUNDRECT_set(box, U_SIZEL{6, 6})), 32},
        {"ARC", Enhanced(U_EMRARC_set(box, start, end)), 40},
        {"PIE", Enhanced(U_EMRPIE_set(box, start, end)), 40},
        {"CHORD", Enhanced(U_EMRCHORD_set(box, start, end)), 40},
        {"SETPIXELV", Enhanced(U_EMRSETPIXELV_set(U_POINTL{5, 5}, blue)), 20},
        {"EXTTEXTOUTW", Enhanced(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 0, 0, reinterpret_cast<PU_EMRTEXT>(text))), 56},
        {"BITBLT", Enhanced(U_EMRBITBLT_set(bounds, U_POINTL{2, 2}, U_POINTL{20, 10}, U_POINTL{0, 0}, identity, black,
                                            U_DIB_RGB_COLORS, U_PATCOPY, nullptr, 0, nullptr)), 100},
        {"STRETCHDIBITS", Enhanced(U_EMRSTRETCHDIBITS_set(bounds, U_POINTL{2, 2}, U_POINTL{20, 20}, U_POINTL{0, 0},
                                                          U_POINTL{2, 2}, U_DIB_RGB_COLORS, U_SRCCOPY, &dib.Info,
                                                          sizeof dib.Pixels, dib.Rows())), 80},
        {"ALPHABLEND", Enhanced(U_EMRALPHABLEND_set(bounds, U_POINTL{2, 2}, U_POINTL{20, 20}, U_POINTL{0, 0},
                                                    U_POINTL{2, 2}, identity, black, U_DIB_RGB_COLORS,
                                                    U_BLEND{0, 0, 128, 0}, &dib.Info, sizeof dib.Pixels, dib.Rows())), 108},
    };
    // Only now may the parts go: the builders above read them, while the finished kinds hold
    // copies of their own.
    std::free(region);
    std::free(text);
    std::free(userStyled);
    return kinds;
}

// Every record kind of a Windows metafile that the player reads.
inline std::vector<TMetafileRecordKind> WindowsRecordKinds()
{
    using cutrecords::Windows;
    const U_RECT16 box{2, 2, 40, 30};
    const U_POINT16 points[3] = {{1, 1}, {40, 8}, {12, 40}}, start{40, 2}, end{2, 30};
    // Windows records store these counts in 16 bits, where the enhanced ones above take 32.
    const uint16_t counts[2] = {3, 3};
    const U_POINT16 twice[6] = {{1, 1}, {40, 8}, {12, 40}, {5, 5}, {9, 30}, {30, 9}};
    int16_t advances[3] = {7, 7, 7};
    U_FONT* font = U_FONT_set(-12, 0, 0, 0, U_FW_BOLD, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                              U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, const_cast<char*>("Arial"));
    cutrecords::TDib dib;
    // Eight pixels fill one byte, and a row is padded to a 16-bit boundary, hence the zero after
    // each.
    const char strokes[4] = {0x5A, 0, char(0xA5), 0};   // two rows of a monochrome 8 x 2 pattern
    U_BITMAP16* pattern = U_BITMAP16_set(0, 8, 2, 2, 1, strokes);
    const U_COLORREF blue = colorref_set(0, 0, 255);
    // Sums here start from 6 bytes, 4 of size and 2 of type: POLYLINE adds a 2-byte count for 8,
    // CREATEFONTINDIRECT 18 bytes of font fields for 24, with the face name behind. TEXTOUT stops
    // at 8 because its string comes straight after the length and its position only after the
    // string. The pattern brush appears twice, as the same record type can carry either a
    // device-independent bitmap or a 16-bit one.
    std::vector<TMetafileRecordKind> kinds = {
        {"SETBKCOLOR", Windows(U_WMRSETBKCOLOR_set(blue)), 10},
        {"SETTEXTCOLOR", Windows(U_WMRSETTEXTCOLOR_set(blue)), 10},
        {"SETBKMODE", Windows(U_WMRSETBKMODE_set(U_TRANSPARENT)), 8},
        {"SETMAPMODE", Windows(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC)), 8},
        {"SETROP2", Windows(U_WMRSETROP2_set(U_R2_NOT)), 8},
        {"SETPOLYFILLMODE", Windows(U_WMRSETPOLYFILLMODE_set(U_WINDING)), 8},
        {"SETTEXTALIGN", Windows(U_WMRSETTEXTALIGN_set(U_TA_BASELINE)), 8},
        {"SETTEXTCHAREXTRA", Windows(U_WMRSETTEXTCHAREXTRA_set(2)), 8},
        {"SETWINDOWORG", Windows(U_WMRSETWINDOWORG_set(U_POINT16{2, 2})), 10},
        {"SETWINDOWEXT", Windows(U_WMRSETWINDOWEXT_set(U_POINT16{32, 24})), 10},
        {"OFFSETWINDOWORG", Windows(U_WMROFFSETWINDOWORG_set(U_POINT16{1, 1})), 10},
        {"SCALEWINDOWEXT", Windows(U_WMRSCALEWINDOWEXT_set(U_POINT16{2, 2}, U_POINT16{3, 3})), 14},
        {"SAVEDC", Windows(U_WMRSAVEDC_set()), 6},
        {"RESTOREDC", Windows(U_WMRRESTOREDC_set(-1)), 8},
        {"INTERSECTCLIPRECT", Windows(U_WMRINTERSECTCLIPRECT_set(box)), 14},
        {"EXCLUDECLIPRECT", Windows(U_WMREXCLUDECLIPRECT_set(box)), 14},
        {"CREATEPENINDIRECT", Windows(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 3, blue))), 16},
        {"CREATEBRUSHINDIRECT", Windows(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, blue, 0))), 14},
        {"CREATEFONTINDIRECT", Windows(U_WMRCREATEFONTINDIRECT_set(font)), 24},
        {"DIBCREATEPATTERNBRUSH", Windows(U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, &dib.Info,
                                                                         sizeof dib.Pixels, dib.Rows(), nullptr)),
         10},
        {"DIBCREATEPATTERNBRUSH-BITMAP16",
         Windows(U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, pattern)), 10},
        {"SELECTOBJECT", Windows(U_WMRSELECTOBJECT_set(0)), 8},
        {"DELETEOBJECT", Windows(U_WMRDELETEOBJECT_set(0)), 8},
        {"MOVETO", Windows(U_WMRMOVETO_set(U_POINT16{1, 1})), 10},
        {"LINETO", Windows(U_WMRLINETO_set(U_POINT16{40, 30})), 10},
        {"POLYLINE", Windows(U_WMRPOLYLINE_set(3, points)), 8},
        {"POLYGON", Windows(U_WMRPOLYGON_set(3, points)), 8},
        {"POLYPOLYGON", Windows(U_WMRPOLYPOLYGON_set(2, counts, twice)), 8},
        {"RECTANGLE", Windows(U_WMRRECTANGLE_set(box)), 14},
        {"ELLIPSE", Windows(U_WMRELLIPSE_set(box)), 14},
        {"ROUNDRECT", Windows(U_WMRROUNDRECT_set(6, 6, box)), 18},
        {"ARC", Windows(U_WMRARC_set(start, end, box)), 22},
        {"PIE", Windows(U_WMRPIE_set(start, end, box)), 22},
        {"CHORD", Windows(U_WMRCHORD_set(start, end, box)), 22},
        {"SETPIXEL", Windows(U_WMRSETPIXEL_set(blue, U_POINT16{5, 5})), 14},
        {"PATBLT", Windows(U_WMRPATBLT_set(U_POINT16{2, 2}, U_POINT16{20, 10}, U_PATCOPY)), 18},
        {"TEXTOUT", Windows(U_WMRTEXTOUT_set(U_POINT16{4, 4}, const_cast<char*>("Dam"))), 8},
        {"EXTTEXTOUT", Windows(U_WMREXTTEXTOUT_set(U_POINT16{4, 4}, 3, U_ETO_OPAQUE, "Dam", advances, box)), 14},
        {"STRETCHDIB", Windows(U_WMRSTRETCHDIB_set(U_POINT16{2, 2}, U_POINT16{20, 20}, U_POINT16{0, 0}, U_POINT16{2, 2},
                                                   U_DIB_RGB_COLORS, U_SRCCOPY, &dib.Info, sizeof dib.Pixels, dib.Rows())),
         28},
        {"DIBSTRETCHBLT", Windows(U_WMRDIBSTRETCHBLT_set(U_POINT16{2, 2}, U_POINT16{20, 20}, U_POINT16{0, 0},
                                                         U_POINT16{2, 2}, U_SRCCOPY, &dib.Info, sizeof dib.Pixels,
                                                         dib.Rows())),
         26},
        {"DIBBITBLT", Windows(U_WMRDIBBITBLT_set(U_POINT16{2, 2}, U_POINT16{2, 2}, U_POINT16{0, 0}, U_SRCCOPY, &dib.Info,
                                                 sizeof dib.Pixels, dib.Rows())),
         22},
    };
    // Both were lent to the builders in the list, which has its own copies by now.
    std::free(font);
    std::free(pattern);
    return kinds;
}

// An enhanced metafile of a 64 x 48 picture holding the record cut to `length` bytes (a multiple of
// four, at least its type and size), then an end-of-file record of 8 bytes.
inline std::string EnhancedFileWithRecordCut(const TMetafileRecordKind& kind, size_t length)
{
    // With no records given, this is just a header and an end of file.
    std::string file = EnhancedMetafile({}, 64, 48);
    // Must equal the size of the end-of-file record EnhancedMetafile appends, five 32-bit words;
    // the two change together.
    file.resize(file.size() - 20);   // the end of file the library's files take
    // The length must not exceed the whole record: substr would quietly return fewer bytes than
    // the size written below claims.
    std::string cut = kind.Record.substr(0, length);
    const uint32_t size = static_cast<uint32_t>(length), eof[2] = {U_EMR_EOF, 8};
    // The size follows the 4-byte type. RECTANGLE cut to 8 now says 8, and with the 8 bytes of end
    // of file behind it the file ends 16 bytes after the record's start, while the rectangle's
    // right and bottom would lie at 16 to 23.
    std::memcpy(cut.data() + 4, &size, 4);
    file += cut;
    file.append(reinterpret_cast<const char*>(eof), sizeof eof);
    const uint32_t bytes = static_cast<uint32_t>(file.size());
    // The header still gives the length of the file with its first ending; a player that compares
    // it with the real size would refuse the file before reaching the cut record.
    std::memcpy(file.data() + offsetof(U_EMRHEADER, nBytes), &bytes, 4);
    return file;
}

// A plain Windows metafile, its window 64 x 48, holding the record cut to `length` bytes (an even
// number, at least its size and type), then the end of file.
inline std::string WindowsFileWithRecordCut(const TMetafileRecordKind& kind, size_t length)
{
    // Allocated with malloc like the library's own records, because it joins one of them in the
    // list handed to WindowsMetafile, and it is not freed here.
    char* cut = static_cast<char*>(std::malloc(length));
    // Reads exactly this many bytes, so the length must not exceed the whole record's.
    std::memcpy(cut, kind.Record.data(), length);
    const uint32_t words = static_cast<uint32_t>(length / 2);
    // The size comes first here and counts 16-bit words: a record cut to 8 bytes says 4. An odd
    // length would be rounded down and disagree with the bytes copied.
    std::memcpy(cut, &words, 4);
    return WindowsMetafile({U_WMRSETWINDOWEXT_set(U_POINT16{64, 48}), cut}, 2);
}
