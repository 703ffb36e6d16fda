// Windows metafiles (".wmf"): their records are checked, then played on a metafile canvas, which
// records them again as enhanced records, so a Windows metafile draws, scales and saves like a
// recording.  A placeable file gives the picture's size (its box and units per inch); a plain one
// takes its window as the picture, one logical unit to the pixel.
#include <uwmf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <queue>
#include <vector>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileRecord.h"

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;

uint16_t Get16(std::string_view d, size_t at)
{
    uint16_t v;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

TColor ColorOfRef(U_COLORREF c) { return static_cast<TColor>(RGB(c.Red, c.Green, c.Blue)); }
TRect RectOf(U_RECT16 r) { return {r.left, r.top, r.right, r.bottom}; }

bool HasPlaceableKey(std::string_view d)
{
    uint32_t key = 0;
    if (d.size() >= 4) std::memcpy(&key, d.data(), 4);
    return key == PlaceableKey;
}

// A metafile header: in memory (1) or on disk (2), nine words long, version 1 or 3.
bool IsMetafileHeader(std::string_view d)
{
    return d.size() >= 18 && (Get16(d, 0) == 1 || Get16(d, 0) == 2) && Get16(d, 2) == 9 &&
           (Get16(d, 4) == 0x100 || Get16(d, 4) == 0x300);
}

// The sizes of the info headers a device-independent bitmap begins with.
bool IsDibHeaderSize(uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

uint8_t TypeOf(const TMetafileRecord& r) { return r.Field<uint8_t>(4).value_or(0); }

// The bytes every record of a type holds (its size and type included): its fixed fields, before
// any text, points or bitmap.  A record shorter than that is skipped; its fields are never read.
size_t FixedSize(uint8_t type)
{
    switch (type) {
    case U_WMR_SAVEDC: return 6;
    case U_WMR_SETBKMODE:
    case U_WMR_SETMAPMODE:
    case U_WMR_SETROP2:
    case U_WMR_SETPOLYFILLMODE:
    case U_WMR_SETTEXTALIGN:
    case U_WMR_SETTEXTCHAREXTRA:
    case U_WMR_RESTOREDC:
    case U_WMR_SELECTOBJECT:
    case U_WMR_DELETEOBJECT:
    case U_WMR_POLYLINE:
    case U_WMR_POLYGON:
    case U_WMR_POLYPOLYGON:
    case U_WMR_TEXTOUT: return 8;
    case U_WMR_SETBKCOLOR:
    case U_WMR_SETTEXTCOLOR:
    case U_WMR_SETWINDOWORG:
    case U_WMR_SETWINDOWEXT:
    case U_WMR_OFFSETWINDOWORG:
    case U_WMR_MOVETO:
    case U_WMR_LINETO: return 10;
    case U_WMR_SCALEWINDOWEXT:
    case U_WMR_INTERSECTCLIPRECT:
    case U_WMR_EXCLUDECLIPRECT:
    case U_WMR_CREATEBRUSHINDIRECT:
    case U_WMR_RECTANGLE:
    case U_WMR_ELLIPSE:
    case U_WMR_SETPIXEL:
    case U_WMR_EXTTEXTOUT: return 14;
    case U_WMR_CREATEPENINDIRECT: return 16;
    case U_WMR_ROUNDRECT:
    case U_WMR_PATBLT: return 18;
    case U_WMR_ARC:
    case U_WMR_PIE:
    case U_WMR_CHORD:
    case U_WMR_DIBBITBLT: return 22;
    case U_WMR_CREATEFONTINDIRECT: return 24;
    case U_WMR_DIBSTRETCHBLT: return 26;
    case U_WMR_STRETCHDIB: return 28;
    default: return 6;
    }
}

// Plays the records on the canvas: objects in the metafile's table (a new one takes the lowest free
// slot), drawing tools selected from it, mapping and clipping as the records set them.  The
// viewport belongs to the player: it maps the metafile's window onto the picture.
class TWmfPlayer {
public:
    TWmfPlayer(TMetafileCanvas& canvas, size_t objects) : C(canvas), Objects(std::max<size_t>(objects, 1))
    {
        std::vector<size_t> slots(Objects.size());
        std::iota(slots.begin(), slots.end(), size_t(0));
        FreeSlots = decltype(FreeSlots)(std::greater<>(), std::move(slots));
    }

    void Play(const TMetafileRecord& r)
    {
        const char* d = r.Data();
        U_POINT16 p{}, q{};
        U_RECT16 box{};
        U_COLORREF color{};
        uint16_t mode = 0;
        switch (TypeOf(r)) {
        case U_WMR_SETBKCOLOR: if (U_WMRSETBKCOLOR_get(d, &color)) C.SetBkColor(ColorOfRef(color)); break;
        case U_WMR_SETTEXTCOLOR: if (U_WMRSETTEXTCOLOR_get(d, &color)) C.SetTextColor(ColorOfRef(color)); break;
        case U_WMR_SETBKMODE: if (U_WMRSETBKMODE_get(d, &mode)) C.SetBkMode(mode); break;
        case U_WMR_SETMAPMODE: if (U_WMRSETMAPMODE_get(d, &mode)) C.SetMapMode(mode); break;
        case U_WMR_SETROP2: if (U_WMRSETROP2_get(d, &mode)) C.SetROP2(mode); break;
        case U_WMR_SETPOLYFILLMODE: if (U_WMRSETPOLYFILLMODE_get(d, &mode)) C.SetPolyFillMode(mode); break;
        case U_WMR_SETTEXTALIGN: if (U_WMRSETTEXTALIGN_get(d, &mode)) C.SetTextAlign(mode); break;
        case U_WMR_SETTEXTCHAREXTRA: if (U_WMRSETTEXTCHAREXTRA_get(d, &mode)) C.SetTextCharacterExtra(mode); break;
        case U_WMR_SETWINDOWORG: if (U_WMRSETWINDOWORG_get(d, &p)) C.SetWindowOrg(p.x, p.y); break;
        case U_WMR_SETWINDOWEXT: if (U_WMRSETWINDOWEXT_get(d, &p)) C.SetWindowExt(p.x, p.y); break;
        // moved and scaled as far as the integer range goes
        case U_WMR_OFFSETWINDOWORG:
            if (U_WMROFFSETWINDOWORG_get(d, &p))
                C.SetWindowOrg(Saturated(Int64{C.WindowOrg().X} + p.x), Saturated(Int64{C.WindowOrg().Y} + p.y));
            break;
        case U_WMR_SCALEWINDOWEXT: {
            // y's denominator and numerator, then x's (read here: the library's reader mixes them up)
            int16_t ratio[4];
            std::memcpy(ratio, d + 6, sizeof ratio);
            if (ratio[0] && ratio[2])
                C.SetWindowExt(Saturated(Int64{C.WindowExt().cx} * ratio[3] / ratio[2]),
                               Saturated(Int64{C.WindowExt().cy} * ratio[1] / ratio[0]));
            break;
        }
        // the clip is recorded as its records give it, the canvas's left alone
        case U_WMR_SAVEDC: States.Save(); break;
        case U_WMR_RESTOREDC: {
            int16_t which = 0;
            if (U_WMRRESTOREDC_get(d, &which)) States.Restore(which);
            break;
        }
        case U_WMR_INTERSECTCLIPRECT:
            if (U_WMRINTERSECTCLIPRECT_get(d, &box)) C.RecordClipRect(RectOf(box), RGN_AND);
            break;
        case U_WMR_EXCLUDECLIPRECT:
            if (U_WMREXCLUDECLIPRECT_get(d, &box)) C.RecordClipRect(RectOf(box), RGN_DIFF);
            break;
        case U_WMR_CREATEPENINDIRECT:
        case U_WMR_CREATEBRUSHINDIRECT:
        case U_WMR_CREATEFONTINDIRECT:
        case U_WMR_CREATEPALETTE:
        case U_WMR_CREATEPATTERNBRUSH:
        case U_WMR_DIBCREATEPATTERNBRUSH:
        case U_WMR_CREATEREGION: Create(r); break;
        case U_WMR_SELECTOBJECT: if (U_WMRSELECTOBJECT_get(d, &mode)) Select(mode); break;
        case U_WMR_DELETEOBJECT:
            if (U_WMRDELETEOBJECT_get(d, &mode) && mode < Objects.size() && Objects[mode].Kind != TObject::Free) {
                Objects[mode] = TObject{};
                FreeSlots.push(mode);
            }
            break;
        case U_WMR_MOVETO: if (U_WMRMOVETO_get(d, &p)) C.SetPenPos({p.x, p.y}); break;
        case U_WMR_LINETO:
            if (U_WMRLINETO_get(d, &p)) {
                C.Execute({.Kind = TCanvasOp::opLine, .Points = {C.PenPos(), {p.x, p.y}}});
                C.SetPenPos({p.x, p.y});
            }
            break;
        case U_WMR_POLYLINE: C.Execute({.Kind = TCanvasOp::opPolyline, .Points = PointList(r)}); break;
        case U_WMR_POLYGON: C.Execute({.Kind = TCanvasOp::opPolygon, .Points = PointList(r)}); break;
        case U_WMR_POLYPOLYGON: PolyPolygon(r); break;
        case U_WMR_RECTANGLE:
            if (U_WMRRECTANGLE_get(d, &box)) C.Execute({.Kind = TCanvasOp::opRectangle, .Rect = RectOf(box)});
            break;
        case U_WMR_ELLIPSE:
            if (U_WMRELLIPSE_get(d, &box)) C.Execute({.Kind = TCanvasOp::opEllipse, .Rect = RectOf(box)});
            break;
        case U_WMR_ROUNDRECT: {
            int16_t w = 0, h = 0;
            if (U_WMRROUNDRECT_get(d, &w, &h, &box))
                C.Execute({.Kind = TCanvasOp::opRoundRect, .Rect = RectOf(box), .Param1 = w, .Param2 = h});
            break;
        }
        case U_WMR_ARC: if (U_WMRARC_get(d, &p, &q, &box)) Curve(TCanvasOp::opArc, box, p, q); break;
        case U_WMR_PIE: if (U_WMRPIE_get(d, &p, &q, &box)) Curve(TCanvasOp::opPie, box, p, q); break;
        case U_WMR_CHORD: if (U_WMRCHORD_get(d, &p, &q, &box)) Curve(TCanvasOp::opChord, box, p, q); break;
        case U_WMR_SETPIXEL:
            if (U_WMRSETPIXEL_get(d, &color, &p))
                C.Execute({.Kind = TCanvasOp::opPixel, .Points = {{p.x, p.y}}, .Color = ColorOfRef(color)});
            break;
        case U_WMR_PATBLT: {
            uint32_t rop = 0;
            if (U_WMRPATBLT_get(d, &p, &q, &rop)) PatBlt(Bounds(p.x, p.y, q.x, q.y), rop);
            break;
        }
        case U_WMR_TEXTOUT: {
            // the point follows the text: a length that passes the record's end is refused first
            const int16_t length = *r.Field<int16_t>(6);
            const char* text = nullptr;
            int16_t read = 0;
            if (length >= 0 && r.Holds(8 + size_t((length + 1) & ~1), 4) &&
                U_WMRTEXTOUT_get(d, &p, &read, &text) && r.Holds(text, size_t(read)))
                Text(p, 0, nullptr, Decode(text, read));
            break;
        }
        case U_WMR_EXTTEXTOUT: {
            // the rectangle follows the fixed fields when the options clip or fill by it
            int16_t length = 0;
            uint16_t options = *r.Field<uint16_t>(12);
            const char* text = nullptr;
            const int16_t* dx = nullptr;
            if ((options & (U_ETO_OPAQUE | U_ETO_CLIPPED)) && !r.Holds(14, 8)) break;
            if (!U_WMREXTTEXTOUT_get(d, &p, &length, &options, &text, &dx, &box) || length < 0 ||
                !r.Holds(text, size_t(length)))
                break;
            const TRect rect = RectOf(box);
            const int clip = options & (U_ETO_OPAQUE | U_ETO_CLIPPED);
            Text(p, clip, clip ? &rect : nullptr, Decode(text, length));
            break;
        }
        case U_WMR_STRETCHDIB:
        case U_WMR_DIBSTRETCHBLT:
        case U_WMR_DIBBITBLT: Bitmap(r); break;
        default: break;   // palettes, escapes, regions as clips: nothing to draw
        }
    }

private:
    struct TObject {
        enum { Free, Pen, Brush, Font, Other } Kind = Free;
        U_PEN P{};
        U_WLOGBRUSH B{};
        // a pattern brush, its bitmap shared by the canvas's brush whenever it is selected
        std::shared_ptr<const TBrush> Pattern;
        std::vector<char> F;   // the font record's bytes from its height on
    };

    static String Decode(const char* text, int16_t length)
    {
        return String(Cp1252ToUtf16(std::string_view(text, static_cast<size_t>(length))));
    }

    void Curve(TCanvasOp::TKind kind, U_RECT16 box, U_POINT16 start, U_POINT16 end)
    {
        C.Execute({.Kind = kind, .Points = {{start.x, start.y}, {end.x, end.y}}, .Rect = RectOf(box)});
    }

    void PatBlt(const TRect& r, uint32_t rop)
    {
        C.Execute({.Kind = TCanvasOp::opStretchBlt, .Rect = r, .Param1 = static_cast<Integer>(rop)});
    }

    // Text in the device context's text colour, background mode and alignment.
    void Text(U_POINT16 at, int options, const TRect* box, const String& text)
    {
        C.Font().SetColor(C.GetTextColor());
        TCanvasOp op{.Kind = TCanvasOp::opText, .Points = {{at.x, at.y}}, .Param1 = options, .Text = text};
        if (box) op.Rect = *box;
        C.Execute(op);
    }

    void Create(const TMetafileRecord& r)
    {
        if (FreeSlots.empty()) return;   // more objects than the header announced
        const size_t slot = FreeSlots.top();
        FreeSlots.pop();
        TObject o;
        o.Kind = TObject::Other;
        const char* p = nullptr;
        switch (TypeOf(r)) {
        case U_WMR_CREATEPENINDIRECT:
            if (U_WMRCREATEPENINDIRECT_get(r.Data(), &o.P)) o.Kind = TObject::Pen;
            break;
        case U_WMR_CREATEBRUSHINDIRECT:
            if (U_WMRCREATEBRUSHINDIRECT_get(r.Data(), &p) && r.Holds(p, sizeof(U_WLOGBRUSH))) {
                std::memcpy(&o.B, p, sizeof o.B);
                o.Kind = TObject::Brush;
            }
            break;
        case U_WMR_CREATEFONTINDIRECT:
            if (U_WMRCREATEFONTINDIRECT_get(r.Data(), &p) && r.Holds(p, offsetof(U_FONT, FaceName))) {
                o.F.assign(p, r.Data() + r.Size());
                o.F.push_back('\0');   // the face name ends inside the copy
                o.Kind = TObject::Font;
            }
            break;
        case U_WMR_DIBCREATEPATTERNBRUSH:
            if ((o.Pattern = PatternBrush(r))) o.Kind = TObject::Brush;
            break;
        default: break;
        }
        Objects[slot] = std::move(o);
    }

    // A pattern brush's bitmap: the brush's style and colour usage, then the bitmap up to the
    // record's end.  A BS_PATTERN brush paints its 0 bits in the text colour and its 1 bits in the
    // background colour, its bitmap a DIB or a monochrome Bitmap16 (type, width, height, bytes a
    // row, planes and bits a pixel, then the rows from the top); a DIB pattern's pixels keep the
    // colours of its table, given as colours (none taken from a palette).  Null for a bitmap
    // that cannot be read, or of more pixels than a picture read from a file may hold.  The bitmap
    // is read into the brush's own, its pixels not copied there: a pattern as large as a picture
    // may be costs its pixels once.
    static std::shared_ptr<const TBrush> PatternBrush(const TMetafileRecord& r)
    {
        constexpr size_t at = 10;
        const std::optional<uint16_t> style = r.Field<uint16_t>(6), usage = r.Field<uint16_t>(8);
        const std::optional<uint32_t> header = r.Field<uint32_t>(at);
        if (!style || !usage || !header) return nullptr;
        const bool monochrome = *style == U_BS_PATTERN;
        if (!monochrome && *usage != U_DIB_RGB_COLORS) return nullptr;
        auto brush = std::make_shared<TBrush>();
        const TBitmap none;
        brush->SetBitmap(&none);
        TBitmap& bmp = *brush->Bitmap();
        if (monochrome && !IsDibHeaderSize(*header)) {
            const std::optional<int16_t> width = r.Field<int16_t>(at + 2), height = r.Field<int16_t>(at + 4),
                                         rowBytes = r.Field<int16_t>(at + 6);
            const std::optional<uint8_t> planes = r.Field<uint8_t>(at + 8), bitsPixel = r.Field<uint8_t>(at + 9);
            if (!width || !height || !rowBytes || planes != 1 || bitsPixel != 1 || *width <= 0 || *height <= 0 ||
                Int64{*width} * *height > MaxPicturePixels || *rowBytes < (*width + 7) / 8 ||
                !r.Holds(at + 10, size_t(*rowBytes) * *height))
                return nullptr;
            bmp.SetPixelFormat(TPixelFormat::pf1bit);
            bmp.SetSize(*width, *height);
            bmp.SetPalette({0x000000, 0xFFFFFF});
            for (Integer y = 0; y < *height; ++y)
                std::memcpy(bmp.ScanLine(y), r.Data() + at + 10 + size_t(y) * *rowBytes, size_t(*width + 7) / 8);
            return brush;
        }
        try {
            bmp.LoadDib(reinterpret_cast<const Byte*>(r.Data()) + at, r.Size() - at, false);
        } catch (const EInvalidGraphic&) {
            return nullptr;
        }
        TakeAsPattern(bmp, monochrome);
        return bmp.Empty() ? nullptr : brush;
    }

    void Select(uint16_t index)
    {
        SelectObject(index);
        KeepDeviceState(C);
    }
    void SelectObject(uint16_t index)
    {
        if (index >= Objects.size()) return;
        const TObject& o = Objects[index];
        if (o.Kind == TObject::Pen) {
            uint16_t width;
            std::memcpy(&width, &o.P.Widthw[0], 2);
            const int style = o.P.Style & 0x0F;
            C.Pen().SetStyle(style <= int(TPenStyle::psInsideFrame) ? static_cast<TPenStyle>(style) : TPenStyle::psSolid);
            C.Pen().SetWidth(static_cast<int16_t>(width));
            C.Pen().SetColor(ColorOfRef(o.P.Color));
        } else if (o.Kind == TObject::Brush && o.Pattern) {
            C.Brush().Assign(*o.Pattern);
        } else if (o.Kind == TObject::Brush) {
            C.Brush().SetColor(ColorOfRef(o.B.Color));
            C.Brush().SetStyle(o.B.Style == U_BS_NULL      ? TBrushStyle::bsClear
                               : o.B.Style == U_BS_HATCHED ? static_cast<TBrushStyle>(int(TBrushStyle::bsHorizontal) +
                                                                                      std::min<int>(o.B.Hatch, 5))
                                                           : TBrushStyle::bsSolid);
        } else if (o.Kind == TObject::Font) {
            U_FONT f;
            std::memcpy(&f, o.F.data(), offsetof(U_FONT, FaceName));
            const char* face = o.F.data() + offsetof(U_FONT, FaceName);
            C.Font().SetName(String(Cp1252ToUtf16(std::string_view(face, strnlen(face, 32)))));
            C.Font().SetHeight(f.Height);
            C.Font().SetOrientation(f.Escapement);
            TFontStyles style;
            if (f.Weight >= 600) style.Include(TFontStyle::fsBold);
            if (f.Italic) style.Include(TFontStyle::fsItalic);
            if (f.Underline) style.Include(TFontStyle::fsUnderline);
            if (f.StrikeOut) style.Include(TFontStyle::fsStrikeOut);
            C.Font().SetStyle(style);
            C.Font().SetCharset(f.CharSet);
        }
    }

    // The points of a polyline or polygon: a count, then x, y pairs.
    std::vector<TPoint> PointList(const TMetafileRecord& r) const
    {
        uint16_t count = 0;
        const char* data = nullptr;
        std::vector<TPoint> points;
        if (!U_WMRPOLYLINE_get(r.Data(), &count, &data) || !r.Holds(data, size_t(count) * 4)) return points;
        for (uint16_t i = 0; i < count; ++i)
            points.push_back({static_cast<int16_t>(Get16({data, size_t(count) * 4}, i * 4)),
                              static_cast<int16_t>(Get16({data, size_t(count) * 4}, i * 4 + 2))});
        return points;
    }

    // Polygons filled together, as one figure: their number, the count of each, then the points;
    // no polygons draw nothing.
    void PolyPolygon(const TMetafileRecord& r)
    {
        uint16_t polygons = 0;
        const uint16_t* counts = nullptr;
        const char* data = nullptr;
        if (!U_WMRPOLYPOLYGON_get(r.Data(), &polygons, &counts, &data) || polygons == 0 ||
            !r.Holds(reinterpret_cast<const char*>(counts), size_t(polygons) * 2))
            return;
        TCanvasOp op{.Kind = TCanvasOp::opPolygon};
        for (uint16_t i = 0; i < polygons; ++i) {
            uint16_t n;
            std::memcpy(&n, counts + i, 2);
            op.Counts.push_back(n);
        }
        const size_t total = std::accumulate(op.Counts.begin(), op.Counts.end(), size_t(0));
        if (!r.Holds(data, total * 4)) return;
        const std::string_view points(data, total * 4);
        for (size_t k = 0; k < total; ++k)
            op.Points.push_back({static_cast<int16_t>(Get16(points, k * 4)), static_cast<int16_t>(Get16(points, k * 4 + 2))});
        C.Execute(op);
    }

    // A device-independent bitmap blitted or stretched onto the destination: the raster
    // operation, a stretched DIB's colour usage, the source's height and width when stretched,
    // its y and x, the destination's height, width, y and x, then the bitmap packed up to the
    // record's end and read there by its own header alone.  A blit or stretch of the size its
    // function tells, with a reserved word before the destination's size, holds no bitmap: the
    // brush fills.  The source rectangle of a stretched DIB counts its rows from the bottom, that
    // of a blit from the top.
    void Bitmap(const TMetafileRecord& r)
    {
        const uint8_t type = TypeOf(r);
        const size_t fixed = FixedSize(type);
        const bool stretched = type != U_WMR_DIBBITBLT;
        const bool none = type != U_WMR_STRETCHDIB && r.Size() == fixed + 2 && r.Size() == (size_t(*r.Field<uint8_t>(5)) + 3) * 2;
        const uint32_t rop = *r.Field<uint32_t>(6);
        size_t at = type == U_WMR_STRETCHDIB ? 12 : 10;
        auto next = [&] {
            at += 2;
            return Integer(*r.Field<int16_t>(at - 2));
        };
        const Integer srcHeight = stretched ? next() : 0, srcWidth = stretched ? next() : 0, srcY = next(), srcX = next();
        if (none) at += 2;   // the reserved word
        const Integer height = next(), width = next(), y = next(), x = next();
        const TRect dest = Bounds(x, y, width, height);
        if (none) {
            PatBlt(dest, rop);
            return;
        }
        TBitmap bmp;
        try {
            bmp.LoadDib(reinterpret_cast<const Byte*>(r.Data()) + fixed, r.Size() - fixed, false);
        } catch (const EInvalidGraphic&) {
            return;
        }
        const Integer top = type == U_WMR_STRETCHDIB ? Saturated(Int64{bmp.Height()} - srcY - srcHeight) : srcY;
        C.Execute({.Kind = TCanvasOp::opStretchBlt, .Rect = dest, .Color = clWhite, .Param1 = static_cast<Integer>(rop),
                   .Source = &bmp, .SourceRect = stretched ? Bounds(srcX, top, srcWidth, srcHeight) : Bounds(srcX, top, width, height)});
    }

    TMetafileCanvas& C;
    std::vector<TObject> Objects;
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> FreeSlots;   // the lowest on top
    TPictureStates States{C};
};

// The records after the header, checked to chain up to the end-of-file record (or the end of the
// data), those too short for their fixed fields left out; EInvalidGraphic when one runs past the data.
std::vector<TMetafileRecord> Records(const std::string& bytes, size_t at)
{
    std::vector<TMetafileRecord> records;
    const char* end = bytes.data() + bytes.size();
    while (at < bytes.size()) {
        const size_t size = bytes.size() - at < 6 ? 0 : U_WMRRECSAFE_get(bytes.data() + at, end);
        if (size < 6) throw EInvalidGraphic("Metafile is not valid");
        const TMetafileRecord r(std::string_view(bytes).substr(at, size));
        if (TypeOf(r) == U_WMR_EOF) break;
        if (r.Size() >= FixedSize(TypeOf(r))) records.push_back(r);   // one too short is skipped
        at += size;
    }
    return records;
}

}  // namespace

bool IsWindowsMetafile(std::string_view head) { return HasPlaceableKey(head) || IsMetafileHeader(head); }

void TMetafile::ReadWindowsMetafile(const std::string& bytes)
{
    // the placeable header: key, handle, box (left, top, right, bottom), units per inch, reserved, checksum
    const bool placeable = HasPlaceableKey(bytes);
    const size_t headerAt = placeable ? 22 : 0;
    if (bytes.size() < headerAt || !IsMetafileHeader(std::string_view(bytes).substr(headerAt)))
        throw EInvalidGraphic("Metafile is not valid");
    const uint16_t objects = Get16(bytes, headerAt + 10);
    const std::vector<TMetafileRecord> records = Records(bytes, headerAt + Get16(bytes, headerAt + 2) * 2);

    // The picture's box in logical units and their number per inch; a plain file's window, if it
    // sets one, is its box at one unit to the pixel.
    TRect box;
    int unitsPerInch = 96;
    bool hasBox = false;
    if (placeable) {
        auto at = [&](size_t offset) { return static_cast<int16_t>(Get16(bytes, offset)); };
        box = Rect(at(6), at(8), at(10), at(12));
        unitsPerInch = Get16(bytes, 14) ? Get16(bytes, 14) : 1440;
        hasBox = true;
    } else {
        U_POINT16 origin{}, extent{};
        for (const TMetafileRecord& r : records) {
            if (TypeOf(r) == U_WMR_SETWINDOWORG && !hasBox) U_WMRSETWINDOWORG_get(r.Data(), &origin);
            if (TypeOf(r) == U_WMR_SETWINDOWEXT && U_WMRSETWINDOWEXT_get(r.Data(), &extent)) {
                hasBox = true;
                break;
            }
        }
        box = Rect(origin.x, origin.y, origin.x + extent.x, origin.y + extent.y);
    }

    const Integer width = static_cast<Integer>(std::lround(std::abs(box.Width()) * 96.0 / unitsPerInch));
    const Integer height = static_cast<Integer>(std::lround(std::abs(box.Height()) * 96.0 / unitsPerInch));
    if (hasBox && (width <= 0 || height <= 0)) throw EInvalidGraphic("Metafile is not valid");

    TMetafileCanvas canvas(*this);
    if (hasBox) {
        canvas.SetFrame(Rect(0, 0, width, height));
        canvas.SetMapMode(MM_ANISOTROPIC);
        canvas.SetWindowOrg(box.Left, box.Top);
        canvas.SetWindowExt(box.Width(), box.Height());
        canvas.SetViewportOrg(0, 0);
        canvas.SetViewportExt(width, height);
    }
    TWmfPlayer player(canvas, objects);
    for (const TMetafileRecord& r : records) player.Play(r);
}
