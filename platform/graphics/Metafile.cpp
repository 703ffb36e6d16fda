#include "platform/graphics/Metafile.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/graphics/MetafileRecord.h"
#include "platform/graphics/Raster.h"

IMPLEMENT_CLASS(TMetafile, TGraphic, NewObject<TMetafile>)

namespace {

// The reference device of recordings: the screen, 96 pixels per inch.
constexpr Integer RefPixelsX = 1920, RefPixelsY = 1440;
constexpr Integer RefMillimetresX = 508, RefMillimetresY = 381;
// Hundredths of a millimetre of a number of reference pixels, within the integer range.
Integer Hundredths(Integer pixels) { return Saturated(std::llround(pixels * 2540.0 / 96)); }
// A position in device units worked out from a picture's, rounded and cut to the device coordinates.
Integer DevicePosition(double v)
{
    return static_cast<Integer>(std::lround(std::clamp(v, -double(MaxDeviceCoordinate), double(MaxDeviceCoordinate))));
}

// A ratio of integers near `v` > 0, its numerator at most 2^30 and its denominator 2^20: the
// exact one when `v` is the quotient of two such integers (the size a picture is drawn at and its
// own).
std::pair<Int64, Int64> Fraction(double v)
{
    Int64 h0 = 0, h1 = 1, k0 = 1, k1 = 0;   // the last two convergents, h / k
    double x = v;
    while (true) {
        const double a = std::floor(x);
        if (a * h1 + h0 > double(1 << 30) || a * k1 + k0 > double(1 << 20)) break;
        const Int64 h = Int64(a) * h1 + h0, k = Int64(a) * k1 + k0;
        h0 = std::exchange(h1, h);
        k0 = std::exchange(k1, k);
        if (x == a || std::abs(double(h1) / double(k1) - v) <= 1e-12 * v) break;
        x = 1 / (x - a);
    }
    if (k1 == 0 || h1 == 0) return {std::clamp<Int64>(std::llround(v * (1 << 20)), 1, 1 << 30), 1 << 20};
    return {h1, k1};
}

// Window and viewport extents of the ratio v / w, within the integer range.
std::pair<Integer, Integer> Extents(Int64 w, Int64 v)
{
    const Int64 common = std::gcd(w, v);
    if (common > 1) {
        w /= common;
        v /= common;
    }
    const double over = double(std::max(std::abs(w), std::abs(v))) / INT32_MAX;
    if (over <= 1) return {Integer(w), Integer(v)};
    auto cut = [&](Int64 e) { return Integer(std::clamp<Int64>(std::llround(double(e) / over), e < 0 ? INT32_MIN : 1, e < 0 ? -1 : INT32_MAX)); };
    return {cut(w), cut(v)};
}

// Extents whose ratio is viewport / window times `scale`, within the integer range.
std::pair<Integer, Integer> ScaledExtents(Integer window, Integer viewport, double scale)
{
    const auto [n, d] = Fraction(scale);
    return Extents(Int64{window} * d, Int64{viewport} * n);
}

// Object table slots: each kind alternates between two, so the new object is selected before the
// old one is deleted.  Pattern brushes keep slots of their own after those, as many as the table's
// size (a 16-bit count in the header) leaves.
enum { SlotPen = 1, SlotBrush = 2, SlotFont = 3, SlotCount = 7 };
constexpr Cardinal FirstPatternSlot = SlotCount, MaxPatterns = 0xFFFF - FirstPatternSlot;

U_POINTL PL(TPoint p) { return point32_set(p.X, p.Y); }
U_RECTL RL(const TRect& r) { return U_RECTL{r.Left, r.Top, r.Right, r.Bottom}; }
U_COLORREF CR(TColor c)
{
    c = ColorToRGB(c);
    return colorref3_set(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
TColor FromCR(U_COLORREF c) { return static_cast<TColor>(RGB(c.Red, c.Green, c.Blue)); }

Cardinal Get32(const std::string& d, size_t at)
{
    Cardinal v;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

// A bitmap as a bottom-up DIB: its info (the header, then its colours) and its rows.
struct TDib {
    std::vector<Byte> Info, Rows;
    U_BITMAPINFO* Bmi() { return reinterpret_cast<U_BITMAPINFO*>(Info.data()); }
    char* Bits() { return reinterpret_cast<char*>(Rows.data()); }
    uint32_t BitsSize() const { return static_cast<uint32_t>(Rows.size()); }
};

// The pixels one bit each, 0 where a pixel's colour (its top byte left out) is `zero`, under a
// table of the colours `first` and `second` (0x00RRGGBB).
TDib OneBitDib(const TPixelBuffer& px, Cardinal zero, Cardinal first, Cardinal second)
{
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(px.Width, px.Height, 1, 1, U_BI_RGB, 0, 0, 0, 2, 0);
    TDib dib;
    dib.Info.resize(sizeof header);
    std::memcpy(dib.Info.data(), &header, sizeof header);
    for (const Cardinal c : {first, second}) {
        const U_RGBQUAD entry = rgbquad_set(Byte(c >> 16), Byte(c >> 8), Byte(c), 0);
        const Byte* bytes = reinterpret_cast<const Byte*>(&entry);
        dib.Info.insert(dib.Info.end(), bytes, bytes + sizeof entry);
    }
    const size_t rowBytes = (size_t(px.Width) + 31) / 32 * 4;
    dib.Rows.resize(rowBytes * size_t(px.Height));
    for (Integer y = 0; y < px.Height; ++y) {
        Byte* row = dib.Rows.data() + size_t(px.Height - 1 - y) * rowBytes;
        for (Integer x = 0; x < px.Width; ++x)
            if ((px.Row(y)[x] & 0xFFFFFF) != zero) row[x / 8] |= Byte(0x80 >> (x % 8));
    }
    return dib;
}

// A monochrome bitmap keeps one bit a pixel, its black pixels (0 bits) in colour `zero` of the
// table and its others (1 bits) in colour `one`, as the canvas paints them; any other bitmap
// takes 32 bits a pixel.
TDib DibOf(const TBitmap& bmp, TColor zero = clBlack, TColor one = clWhite)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    if (bmp.Monochrome()) return OneBitDib(px, 0, raster::ToPixel(ColorToRGB(zero)), raster::ToPixel(ColorToRGB(one)));
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(px.Width, px.Height, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0);
    TDib dib;
    dib.Info.resize(sizeof header);
    std::memcpy(dib.Info.data(), &header, sizeof header);
    const size_t rowBytes = size_t(px.Width) * 4;
    dib.Rows.resize(rowBytes * size_t(px.Height));
    for (Integer y = 0; y < px.Height; ++y)
        std::memcpy(dib.Rows.data() + size_t(px.Height - 1 - y) * rowBytes, px.Row(y), rowBytes);
    return dib;
}

// A pattern brush's bitmap as a DIB: a monochrome one as DibOf makes it, any other of two colours
// at most one bit a pixel under a table of its colours, so that a pattern as large as a picture
// may be takes a megabyte of the recording, not 32; else 32 bits a pixel.  A pattern's top bytes
// are not painted.
TDib PatternDibOf(const TBitmap& bmp)
{
    TPixelBuffer px;
    if (bmp.Monochrome() || !bmp.GetPixels(px)) return DibOf(bmp);
    const Cardinal first = px.Row(0)[0] & 0xFFFFFF;
    std::optional<Cardinal> second;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x)
            if (const Cardinal c = px.Row(y)[x] & 0xFFFFFF; c != first) {
                if (second && c != *second) return DibOf(bmp);
                second = c;
            }
    return OneBitDib(px, first, first, second.value_or(first));
}

}  // namespace

// ---------------------------------------------------------------- recording

class TMetafileCanvas::TRecorder : public TPaintDevice {
public:
    explicit TRecorder(Integer dpiX, Integer dpiY) : FDpiX(dpiX), FDpiY(dpiY) {}
    size_t PatternBitmapsKnown() const { return FPatternsByBitmap.size(); }

    TSize DeviceSize() const override { return {RefPixelsX, RefPixelsY}; }
    TRect ClipArea() const override
    {
        return Rect(-MaxDeviceCoordinate, -MaxDeviceCoordinate, MaxDeviceCoordinate, MaxDeviceCoordinate);
    }
    Integer LogPixelsX() const override { return FDpiX; }
    Integer LogPixelsY() const override { return FDpiY; }
    bool IsRecording() const override { return true; }

    void Execute(TCanvas& c, const TCanvasOp& op) override
    {
        // a fill of a rectangle that runs right to left or bottom to top on the device fills
        // nothing, as on a bitmap: a blit would fill it whichever way it runs
        if (op.Kind == TCanvasOp::opFillRect) {
            const TPoint a = c.ToDevice(op.Rect.TopLeft()), b = c.ToDevice(op.Rect.BottomRight());
            if (b.X <= a.X || b.Y <= a.Y) return;
        }
        SyncState(c, op.Kind == TCanvasOp::opPolygon && op.Param1);
        std::vector<U_POINTL> pts;
        for (const TPoint& p : op.Points) pts.push_back(PL(p));
        const U_RECTL box = RL(op.Rect);
        const U_RECTL bounds = Bounds(c, op);
        switch (op.Kind) {
        case TCanvasOp::opLine:
            if (!FHasPosition || !(FPosition == op.Points[0])) Add(U_EMRMOVETOEX_set(pts[0]));
            Add(U_EMRLINETO_set(pts[1]));
            FPosition = op.Points[1];
            FHasPosition = true;
            break;
        case TCanvasOp::opPolyline: Add(U_EMRPOLYLINE_set(bounds, Cardinal(pts.size()), pts.data())); break;
        case TCanvasOp::opPolygon:
            if (op.Counts.empty()) {
                Add(U_EMRPOLYGON_set(bounds, Cardinal(pts.size()), pts.data()));
            } else {
                const std::vector<uint32_t> counts(op.Counts.begin(), op.Counts.end());
                Add(U_EMRPOLYPOLYGON_set(bounds, Cardinal(counts.size()), counts.data(), Cardinal(pts.size()), pts.data()));
            }
            break;
        case TCanvasOp::opRectangle: Add(U_EMRRECTANGLE_set(box)); break;
        case TCanvasOp::opRoundRect: Add(U_EMRROUNDRECT_set(box, sizel_set(op.Param1, op.Param2))); break;
        case TCanvasOp::opEllipse: Add(U_EMRELLIPSE_set(box)); break;
        case TCanvasOp::opArc: Add(U_EMRARC_set(box, pts[0], pts[1])); break;
        case TCanvasOp::opPie: Add(U_EMRPIE_set(box, pts[0], pts[1])); break;
        case TCanvasOp::opChord: Add(U_EMRCHORD_set(box, pts[0], pts[1])); break;
        case TCanvasOp::opPixel: Add(U_EMRSETPIXELV_set(pts[0], CR(op.Color))); break;
        case TCanvasOp::opFillRect: {
            // a fill is a pattern blit with the brush (or a brush of the given colour)
            if (op.Color != clNone) SelectBrush(op.Color, TBrushStyle::bsSolid);
            PatBlt(bounds, op.Rect, PATCOPY);
            if (op.Color != clNone) FBrushValid = false;
            break;
        }
        case TCanvasOp::opText: Text(c, op, bounds); break;
        case TCanvasOp::opStretchBlt:
            if (!op.Source) PatBlt(bounds, op.Rect, static_cast<Cardinal>(op.Param1));
            else Blit(c, op, bounds);
            break;
        case TCanvasOp::opAlphaBlend: Blit(c, op, bounds); break;
        }
    }

    void SetFrame(const TRect& frame) { FFrame = frame; }

    // The clip and the saved states, recorded as they come: a rectangle in logical units, after
    // the mapping it is in; a region in device units, as the rectangles given or a region's own,
    // none for no clip.
    void ClipRect(TCanvas& c, const TRect& r, int mode)
    {
        SyncState(c, false);
        Add(mode == RGN_AND ? U_EMRINTERSECTCLIPRECT_set(RL(r)) : U_EMREXCLUDECLIPRECT_set(RL(r)));
    }
    void ClipRegion(std::span<const TRect> pieces, int mode)
    {
        TRect bounds{};
        for (const TRect& r : pieces) UnionRect(bounds, bounds, r);
        AddClip(pieces.size(), bounds, mode, [&](auto add) {
            for (const TRect& r : pieces) add(r);
        });
    }
    void ClipRegion(const TRegion* region, int mode)
    {
        if (!region) AddRaw({U_EMR_EXTSELECTCLIPRGN, 16, 0, static_cast<Cardinal>(mode)});
        else AddClip(region->RectCount(), region->BoundingRect(), mode, [&](auto add) { region->ForEachRect(add); });
    }
    void SaveState(TCanvas& c)
    {
        SyncState(c, false);
        Add(U_EMRSAVEDC_set());
    }
    // The state `back` saves back is restored: whatever was recorded since is recorded again.
    void RestoreState(int back)
    {
        Add(U_EMRRESTOREDC_set(-back));
        FStateValid = FPenValid = FBrushValid = FFontValid = FHasPosition = false;
    }

    // The finished EMF image: header, records, end of file.
    std::string Finish(TPoint& origin, TSize& size)
    {
        const TRect b = FFrame ? *FFrame : FTouched ? FBounds : TRect{0, 0, 0, 0};
        const U_RECTL bounds{b.Left, b.Top, b.Right - 1, b.Bottom - 1};   // inclusive, device units
        // the frame in hundredths of a millimetre; its right and bottom lie on the picture's far edges
        const U_RECTL frame{Hundredths(b.Left), Hundredths(b.Top), Hundredths(b.Right), Hundredths(b.Bottom)};
        char* rec = U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(RefPixelsX, RefPixelsY),
                                    sizel_set(RefMillimetresX, RefMillimetresY), 0);
        // the records are not copied: the header goes before them
        std::string out = std::move(FRecords);
        const Cardinal eof[5] = {U_EMR_EOF, 20, 0, 16, 20};   // end of file: no palette entries
        out.reserve(out.size() + reinterpret_cast<U_EMR*>(rec)->nSize + sizeof eof);
        out.insert(0, rec, reinterpret_cast<U_EMR*>(rec)->nSize);
        std::free(rec);
        out.append(reinterpret_cast<const char*>(eof), sizeof eof);
        auto* header = reinterpret_cast<U_EMRHEADER*>(out.data());
        header->nBytes = static_cast<uint32_t>(out.size());
        header->nRecords = static_cast<uint32_t>(FCount + 2);
        header->nHandles = static_cast<uint16_t>(FirstPatternSlot + FPatterns.size());
        origin = {b.Left, b.Top};
        size = {b.Width(), b.Height()};
        return out;
    }

private:
    void Add(char* rec)
    {
        if (!rec) return;
        FRecords.append(rec, reinterpret_cast<U_EMR*>(rec)->nSize);
        std::free(rec);
        ++FCount;
    }

    void AddRaw(std::initializer_list<Cardinal> words)
    {
        for (Cardinal w : words) FRecords.append(reinterpret_cast<const char*>(&w), 4);
        ++FCount;
    }

    // Device-unit bounds of the operation (inclusive), taken into the picture's bounds.
    U_RECTL Bounds(TCanvas& c, const TCanvasOp& op)
    {
        std::vector<TPoint> corners;   // device points the operation reaches
        if (op.Kind == TCanvasOp::opText) {
            TSize ext = c.TextExtent(op.Text);
            const TPoint at = op.Points[0];
            TPoint a = c.LPtoDP(at), b = c.LPtoDP(::Bounds(at.X, at.Y, ext.cx, ext.cy).BottomRight());
            corners = {a, {b.X - 1, b.Y - 1}};
        } else if (op.Points.empty() || op.Kind == TCanvasOp::opArc || op.Kind == TCanvasOp::opPie ||
                   op.Kind == TCanvasOp::opChord) {
            // right and bottom edges are exclusive
            TRect d = c.LPtoDP(op.Rect);
            if (d.IsEmpty()) return {0, 0, -1, -1};
            corners = {d.TopLeft(), {d.Right - 1, d.Bottom - 1}};
        } else {
            for (const TPoint& p : op.Points) corners.push_back(c.LPtoDP(p));
        }
        TRect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
        for (const TPoint& p : corners)
            r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X), std::max(r.Bottom, p.Y)};
        const TRect exclusive = Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
        if (FTouched) UnionRect(FBounds, FBounds, exclusive);
        else FBounds = exclusive;
        FTouched = true;
        return RL(r);
    }

    // The canvas's mapping as records give it: a placement (a picture played into the recording,
    // stretched and moved) is folded into an anisotropic viewport, so that the recording draws
    // where the canvas drew.
    struct TMapping {
        int Mode;
        TPoint WindowOrg, ViewportOrg;
        TSize WindowExt, ViewportExt;
    };
    static TMapping MappingOf(const TCanvas& c)
    {
        TMapping m{c.GetMapMode(), c.WindowOrg(), c.ViewportOrg(), c.WindowExt(), c.ViewportExt()};
        const TCanvas::TPlacement p = c.Placement();
        if (p.ScaleX == 1 && p.ScaleY == 1 && p.OffsetX == 0 && p.OffsetY == 0) return m;
        m.Mode = MM_ANISOTROPIC;
        std::tie(m.WindowExt.cx, m.ViewportExt.cx) = ScaledExtents(m.WindowExt.cx, m.ViewportExt.cx, p.ScaleX);
        std::tie(m.WindowExt.cy, m.ViewportExt.cy) = ScaledExtents(m.WindowExt.cy, m.ViewportExt.cy, p.ScaleY);
        m.ViewportOrg = {DevicePosition(m.ViewportOrg.X * p.ScaleX + p.OffsetX), DevicePosition(m.ViewportOrg.Y * p.ScaleY + p.OffsetY)};
        return m;
    }

    void SyncState(TCanvas& c, bool clearBrush)
    {
        const TMapping m = MappingOf(c);
        if (!FStateValid || m.Mode != FMapping.Mode) {
            Add(U_EMRSETMAPMODE_set(static_cast<uint32_t>(m.Mode)));
            FMapping.Mode = m.Mode;
            FMapping.WindowExt = FMapping.ViewportExt = TSize{0, 0};
        }
        if (m.Mode >= MM_ISOTROPIC && !(m.WindowExt == FMapping.WindowExt))
            Add(U_EMRSETWINDOWEXTEX_set(sizel_set((FMapping.WindowExt = m.WindowExt).cx, m.WindowExt.cy)));
        if (m.Mode >= MM_ISOTROPIC && !(m.ViewportExt == FMapping.ViewportExt))
            Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set((FMapping.ViewportExt = m.ViewportExt).cx, m.ViewportExt.cy)));
        if (!FStateValid || !(m.WindowOrg == FMapping.WindowOrg)) Add(U_EMRSETWINDOWORGEX_set(PL(FMapping.WindowOrg = m.WindowOrg)));
        if (!FStateValid || !(m.ViewportOrg == FMapping.ViewportOrg))
            Add(U_EMRSETVIEWPORTORGEX_set(PL(FMapping.ViewportOrg = m.ViewportOrg)));
        if (!FStateValid || c.GetROP2() != FRop2) Add(U_EMRSETROP2_set(static_cast<uint32_t>(FRop2 = c.GetROP2())));
        if (!FStateValid || c.GetBkMode() != FBkMode) Add(U_EMRSETBKMODE_set(static_cast<uint32_t>(FBkMode = c.GetBkMode())));
        if (!FStateValid || c.GetBkColor() != FBkColor) Add(U_EMRSETBKCOLOR_set(CR(FBkColor = c.GetBkColor())));
        if (!FStateValid || c.GetTextColor() != FTextColor) Add(U_EMRSETTEXTCOLOR_set(CR(FTextColor = c.GetTextColor())));
        if (!FStateValid || c.GetTextAlign() != FTextAlign)
            Add(U_EMRSETTEXTALIGN_set(static_cast<uint32_t>(FTextAlign = c.GetTextAlign())));
        if (!FStateValid || c.GetPolyFillMode() != FPolyFillMode)
            Add(U_EMRSETPOLYFILLMODE_set(static_cast<uint32_t>(FPolyFillMode = c.GetPolyFillMode())));
        FStateValid = true;

        if (!FPenValid || !FPen.SameAs(c.Pen())) {
            FPen.Assign(c.Pen());
            Replace(SlotPen, PenRecord(NextSlot(SlotPen)));
            FPenValid = true;
        }
        if (clearBrush) {
            SelectBrush(clWhite, TBrushStyle::bsClear);
            FBrushValid = false;
        } else if (!FBrushValid || !FBrush.SameAs(c.Brush())) {
            FBrush.Assign(c.Brush());
            const TBitmap* pattern = FBrush.Bitmap();
            if (pattern && !pattern->Empty()) SelectPattern(FBrush);
            else SelectBrush(FBrush.Color(), pattern ? TBrushStyle::bsSolid : FBrush.Style());
            FBrushValid = true;
        }
        if (!FFontValid || !FFont.SameAs(c.Font())) {
            FFont.Assign(c.Font());
            U_LOGFONT lf;
            std::memset(&lf, 0, sizeof lf);
            lf.lfHeight = FFont.Height();
            lf.lfEscapement = lf.lfOrientation = FFont.Orientation();
            lf.lfWeight = FFont.Style().Contains(TFontStyle::fsBold) ? 700 : 400;
            lf.lfItalic = FFont.Style().Contains(TFontStyle::fsItalic);
            lf.lfUnderline = FFont.Style().Contains(TFontStyle::fsUnderline);
            lf.lfStrikeOut = FFont.Style().Contains(TFontStyle::fsStrikeOut);
            lf.lfCharSet = FFont.Charset();
            lf.lfPitchAndFamily = static_cast<uint8_t>(FFont.Pitch());
            const std::u16string name(FFont.Name().u16());
            for (size_t i = 0; i < name.size() && i + 1 < U_LF_FACESIZE; ++i) lf.lfFaceName[i] = name[i];
            Replace(SlotFont, U_EMREXTCREATEFONTINDIRECTW_set(NextSlot(SlotFont), reinterpret_cast<const char*>(&lf), nullptr));
            FFontValid = true;
        }
    }

    // A region record: its size, the mode, the region's header with its bounds, and the `count`
    // rectangles `each` gives to the function it is given (one of nothing for none).
    template <class ForEach> void AddClip(size_t count, const TRect& bounds, int mode, ForEach each)
    {
        const Cardinal written = static_cast<Cardinal>(std::max<size_t>(count, 1));
        const Cardinal data = sizeof(U_RGNDATAHEADER) + sizeof(U_RECTL) * written;
        const U_RGNDATAHEADER header = rgndataheader_set(written, RL(bounds));
        const Cardinal fixed[4] = {U_EMR_EXTSELECTCLIPRGN, 16 + data, data, static_cast<Cardinal>(mode)};
        FRecords.reserve(FRecords.size() + 16 + data);
        FRecords.append(reinterpret_cast<const char*>(fixed), sizeof fixed);
        FRecords.append(reinterpret_cast<const char*>(&header), sizeof header);
        auto add = [&](const TRect& r) {
            const U_RECTL rect = RL(r);
            FRecords.append(reinterpret_cast<const char*>(&rect), sizeof rect);
        };
        if (count == 0) add(TRect{});
        each(add);
        ++FCount;
    }

    // The pen made in `slot`: its style (the pen styles are in the platform's order of pen style
    // codes), width and colour.  The extended record holds those the plain one cannot: a
    // user-styled pen with the lengths of its dashes and gaps, a pen of a unit cosmetic and a wider
    // one geometric, and a pen of every other pixel, which only a cosmetic pen can be: a wider one
    // is the user-styled pen of the same dashes and gaps of a unit, which draws as it does.
    char* PenRecord(Cardinal slot) const
    {
        const TPenStyle style = FPen.Style();
        const bool wide = FPen.Width() > 1;
        if (style != TPenStyle::psUserStyle && style != TPenStyle::psAlternate) {
            const U_LOGPEN pen = logpen_set(static_cast<uint32_t>(style), U_POINT{FPen.Width(), 0}, CR(FPen.Color()));
            return U_EMRCREATEPEN_set(slot, pen);
        }
        const bool alternate = style == TPenStyle::psAlternate && !wide;
        std::vector<U_STYLEENTRY> entries;
        if (!alternate) entries.assign(FPen.DashPattern().begin(), FPen.DashPattern().end());
        const uint32_t type = (alternate ? U_PS_ALTERNATE : U_PS_USERSTYLE) | (wide ? U_PS_GEOMETRIC : U_PS_COSMETIC);
        PU_EXTLOGPEN pen = extlogpen_set(type, static_cast<uint32_t>(FPen.Width()), U_BS_SOLID, CR(FPen.Color()), 0,
                                         static_cast<U_NUM_STYLEENTRY>(entries.size()), entries.data());
        char* record = pen ? U_EMREXTCREATEPEN_set(slot, nullptr, 0, nullptr, pen) : nullptr;
        std::free(pen);
        return record;
    }

    void SelectBrush(TColor color, TBrushStyle style)
    {
        const int hatch = static_cast<int>(style) - static_cast<int>(TBrushStyle::bsHorizontal);
        U_LOGBRUSH lb = logbrush_set(style == TBrushStyle::bsSolid   ? U_BS_SOLID
                                     : style == TBrushStyle::bsClear ? U_BS_NULL
                                                                     : U_BS_HATCHED,
                                     CR(color), hatch >= 0 ? hatch : 0);
        Replace(SlotBrush, U_EMRCREATEBRUSHINDIRECT_set(NextSlot(SlotBrush), lb));
    }

    // A pattern brush of the brush's bitmap: a monochrome one paints its 0 bits in the text
    // colour and its 1 bits in the background colour, any other its own colours.  Each pattern is
    // made once, in a slot of its own, and selected from there whenever it is chosen again: known
    // by every bitmap it was chosen with while that bitmap lives (a brush's own, which nothing
    // changes), else found by its pixels, which a bitmap not known yet costs once.  Its pixels are
    // in the recording once, and converted once a bitmap, however often and by however many
    // brushes it is selected.  With every slot taken, the slot made longest ago (but the brush
    // selected) is given up to the new pattern.
    void SelectPattern(const TBrush& brush)
    {
        const auto known = FPatternsByBitmap.find(brush.Bitmap());
        if (known != FPatternsByBitmap.end() && Knows(known->second)) {
            Select(SlotBrush, FPatterns[known->second.Pattern].Slot);
            return;
        }
        const TBitmap& pattern = *brush.Bitmap();
        TDib dib = PatternDibOf(pattern);
        const std::string_view info(reinterpret_cast<const char*>(dib.Info.data()), dib.Info.size());
        const std::string_view rows(dib.Bits(), dib.BitsSize());
        const size_t hash = std::hash<std::string_view>()(info) * 31 + std::hash<std::string_view>()(rows);
        for (auto [at, end] = FPatternsByHash.equal_range(hash); at != end; ++at) {
            TMadePattern& made = FPatterns[at->second];
            if (FRecords.compare(made.InfoAt, made.InfoSize, info) == 0 &&
                FRecords.compare(made.RowsAt, made.RowsSize, rows) == 0) {
                KnowBitmap(at->second, brush);
                Select(SlotBrush, made.Slot);
                return;
            }
        }
        size_t index = FPatterns.size();
        if (index < MaxPatterns) {
            FPatterns.emplace_back().Slot = FirstPatternSlot + Cardinal(index);
        } else {
            index = FOldestPattern;
            if (FPatterns[index].Slot == FSlot[SlotBrush]) index = (index + 1) % MaxPatterns;
            FOldestPattern = (index + 1) % MaxPatterns;
            for (auto [at, end] = FPatternsByHash.equal_range(FPatterns[index].Hash); at != end; ++at)
                if (at->second == index) {
                    FPatternsByHash.erase(at);
                    break;
                }
            Add(U_EMRDELETEOBJECT_set(FPatterns[index].Slot));
        }
        TMadePattern& made = FPatterns[index];
        made.Made = ++FPatternsMade;
        char* create = pattern.Monochrome()
                           ? U_EMRCREATEMONOBRUSH_set(made.Slot, U_DIB_RGB_COLORS, dib.Bmi(), dib.BitsSize(), dib.Bits())
                           : U_EMRCREATEDIBPATTERNBRUSHPT_set(made.Slot, U_DIB_RGB_COLORS, dib.Bmi(), dib.BitsSize(), dib.Bits());
        if (!create) return;
        // where the record puts the pattern's info and rows (both kinds of record alike)
        const auto* record = reinterpret_cast<const U_EMRCREATEDIBPATTERNBRUSHPT*>(create);
        made.Hash = hash;
        made.InfoAt = FRecords.size() + record->offBmi;
        made.InfoSize = info.size();
        made.RowsAt = FRecords.size() + record->offBits;
        made.RowsSize = rows.size();
        FPatternsByHash.emplace(hash, index);
        KnowBitmap(index, brush);
        Add(create);
        Select(SlotBrush, made.Slot);
    }

    // The pattern made at `index` is known by the brush's bitmap from now on, besides the
    // bitmaps it is known by.  Those no longer known (gone, or of a pattern whose slot was given
    // up) are let go once the bitmaps held come to twice as many as after the last time.
    void KnowBitmap(size_t index, const TBrush& brush)
    {
        FPatternsByBitmap[brush.Bitmap()] = {brush.WeakBitmap(), index, FPatterns[index].Made};
        if (FPatternsByBitmap.size() < 2 * FBitmapsKept) return;
        std::erase_if(FPatternsByBitmap, [&](const auto& known) { return !Knows(known.second); });
        FBitmapsKept = std::max<size_t>(FPatternsByBitmap.size(), 64);
    }

    Cardinal NextSlot(int kind) { return FSlot[kind] == Cardinal(kind) ? Cardinal(kind + 3) : Cardinal(kind); }

    // Creates the object (already built in `create`) in the next slot of its kind and selects it.
    void Replace(int kind, char* create)
    {
        const Cardinal slot = NextSlot(kind);
        Add(create);
        Select(kind, slot);
    }

    // Selects the object in `slot` and deletes the one of its kind it replaces, unless that is a
    // pattern brush, kept for its pattern's next selection.
    void Select(int kind, Cardinal slot)
    {
        const Cardinal old = FSlot[kind];
        Add(U_EMRSELECTOBJECT_set(slot));
        if (old && old < FirstPatternSlot && old != slot) Add(U_EMRDELETEOBJECT_set(old));
        FSlot[kind] = slot;
    }

    void PatBlt(const U_RECTL& bounds, const TRect& r, Cardinal rop)
    {
        U_XFORM identity = xform_set(1, 0, 0, 1, 0, 0);
        Add(U_EMRBITBLT_set(bounds, PL(r.TopLeft()), point32_set(r.Width(), r.Height()), point32_set(0, 0), identity,
                            colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, rop, nullptr, 0, nullptr));
    }

    // A monochrome bitmap keeps the colours the canvas paints it in: the text colour for its 0
    // bits and the background colour for its 1 bits.
    void Blit(TCanvas& c, const TCanvasOp& op, const U_RECTL& bounds)
    {
        if (op.Source->Empty()) return;
        TDib dib = DibOf(*op.Source, c.GetTextColor(), c.GetBkColor());
        const TRect& s = op.SourceRect;
        // the DIB is bottom-up: its source rectangle is measured from the bottom row
        const U_POINTL src = point32_set(s.Left, dib.Bmi()->bmiHeader.biHeight - s.Bottom);
        const U_POINTL dest = PL(op.Rect.TopLeft()), cDest = point32_set(op.Rect.Width(), op.Rect.Height());
        const U_POINTL cSrc = point32_set(s.Width(), s.Height());
        if (op.Kind == TCanvasOp::opAlphaBlend) {
            U_BLEND blend{0, 0, uint8_t(op.Param2 & 0xFF), uint8_t((op.Param2 >> 8) & 0xFF)};
            Add(U_EMRALPHABLEND_set(bounds, dest, cDest, src, cSrc, xform_set(1, 0, 0, 1, 0, 0), colorref3_set(0, 0, 0),
                                    U_DIB_RGB_COLORS, blend, dib.Bmi(), dib.BitsSize(), dib.Bits()));
        } else {
            Add(U_EMRSTRETCHDIBITS_set(bounds, dest, cDest, src, cSrc, U_DIB_RGB_COLORS, static_cast<uint32_t>(op.Param1),
                                       dib.Bmi(), dib.BitsSize(), dib.Bits()));
        }
    }

    void Text(TCanvas& c, const TCanvasOp& op, const U_RECTL& bounds)
    {
        const std::u16string_view s = op.Text.u16();
        // advances of the characters, as the platform stores them beside the text: those the text
        // was given (a picture played into this one), else the font's
        std::vector<uint32_t> dx;
        if (op.Advances.size() == s.size()) {
            for (const Integer advance : op.Advances) dx.push_back(static_cast<uint32_t>(advance));
        } else {
            Integer before = 0;
            for (const Integer w : c.PartialExtents(op.Text)) {
                dx.push_back(static_cast<uint32_t>(Int64{w} - before));
                before = w;
            }
        }
        // the library wants buffers even for no characters (a fill in the background colour)
        std::vector<uint16_t> chars(s.begin(), s.end());
        chars.push_back(0);
        dx.push_back(0);
        char* text = emrtext_set(PL(op.Points[0]), static_cast<U_NUM_STR>(s.size()), 2, chars.data(),
                                 static_cast<uint32_t>(op.Param1), RL(op.Rect), dx.data());
        if (!text) return;
        Add(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 0, 0, reinterpret_cast<PU_EMRTEXT>(text)));
        std::free(text);
    }

    Integer FDpiX, FDpiY;
    std::optional<TRect> FFrame;
    std::string FRecords;
    size_t FCount = 0;
    TRect FBounds;
    bool FTouched = false;
    bool FStateValid = false, FPenValid = false, FBrushValid = false, FFontValid = false;
    TMapping FMapping{};
    int FRop2 = 0, FBkMode = 0, FTextAlign = 0, FPolyFillMode = 0;
    TColor FBkColor = 0, FTextColor = 0;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    Cardinal FSlot[4] = {0, 0, 0, 0};
    // A pattern brush made in the recording: its slot; its number among the patterns made (from
    // 1), by which the bitmaps it was chosen with know it; and where its info and rows lie in the
    // records, found by a hash of them.
    struct TMadePattern {
        Cardinal Slot = 0;
        size_t Made = 0, Hash = 0, InfoAt = 0, InfoSize = 0, RowsAt = 0, RowsSize = 0;
    };
    std::vector<TMadePattern> FPatterns;
    size_t FPatternsMade = 0;
    // A bitmap a pattern was chosen with, and the pattern at its index in FPatterns: known while
    // the bitmap lives and the pattern keeps its slot.
    struct TKnownBitmap {
        std::weak_ptr<const TBitmap> Bitmap;
        size_t Pattern = 0, Made = 0;
    };
    bool Knows(const TKnownBitmap& known) const
    {
        return !known.Bitmap.expired() && FPatterns[known.Pattern].Made == known.Made;
    }
    // indices into FPatterns, by the bitmaps they were chosen with and by the hashes of their pixels
    std::unordered_map<const TBitmap*, TKnownBitmap> FPatternsByBitmap;
    size_t FBitmapsKept = 64;   // the bitmaps known after those no longer known were let go, 64 at least
    std::unordered_multimap<size_t, size_t> FPatternsByHash;
    size_t FOldestPattern = 0;   // the pattern whose slot is given up next, all being taken
    TPoint FPosition;
    bool FHasPosition = false;
};

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, HDC referenceDevice)
    : FRecorder(std::make_unique<TRecorder>(referenceDevice ? referenceDevice->GetDeviceCaps(LOGPIXELSX) : 96,
                                            referenceDevice ? referenceDevice->GetDeviceCaps(LOGPIXELSY) : 96)),
      FMetafile(metafile)
{
    // A picture given a size before the recording keeps that size, whatever is drawn.
    if (metafile.Width() > 0 && metafile.Height() > 0) SetFrame(Rect(0, 0, metafile.Width(), metafile.Height()));
    SetDevice(FRecorder.get());
}

void TMetafileCanvas::SetFrame(const TRect& frame) { FRecorder->SetFrame(frame); }
void TMetafileCanvas::RecordClipRect(const TRect& r, int mode) { FRecorder->ClipRect(*this, r, mode); }
bool TMetafileCanvas::RecordClipRegion(std::span<const TRect> pieces, int mode)
{
    if (mode < RGN_AND || mode > RGN_COPY) return false;
    FRecorder->ClipRegion(pieces, mode);
    return true;
}
void TMetafileCanvas::ClipTaken(const TRegion* region, int mode) { FRecorder->ClipRegion(region, mode); }
size_t TMetafileCanvas::PatternBitmapsKnown() const { return FRecorder->PatternBitmapsKnown(); }
void TMetafileCanvas::StateSaved() { FRecorder->SaveState(*this); }
void TMetafileCanvas::StatesRestored(int back) { FRecorder->RestoreState(back); }

TMetafileCanvas::~TMetafileCanvas()
{
    TPoint origin;
    TSize size;
    FMetafile.FData = FRecorder->Finish(origin, size);
    FMetafile.FOrigin = origin;
    FMetafile.FWidth = size.cx;
    FMetafile.FHeight = size.cy;
    SetDevice(nullptr);
    if (FMetafile.OnChange) FMetafile.OnChange();
}

// ---------------------------------------------------------------- the metafile

TMetafile::TMetafile() = default;

void TMetafile::Assign(TPersistent* source)
{
    if (auto* m = dynamic_cast<TMetafile*>(source)) {
        FData = m->FData;
        FWidth = m->FWidth;
        FHeight = m->FHeight;
        FOrigin = m->FOrigin;
        Changed();
    } else if (!source) {
        Clear();
    } else {
        inherited::Assign(source);
    }
}

void TMetafile::Clear()
{
    FData.clear();
    FWidth = FHeight = 0;
    FOrigin = {};
    Changed();
}

void TMetafile::SetSize(Integer width, Integer height)
{
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    Changed();
}

Integer TMetafile::MMWidth() const { return Hundredths(FWidth); }
Integer TMetafile::MMHeight() const { return Hundredths(FHeight); }

// Checks the header and that the records chain up to the end-of-file record.
void TMetafile::SetData(const std::string& bytes)
{
    auto invalid = [] { throw EInvalidGraphic("Metafile is not valid"); };
    if (bytes.size() < sizeof(U_EMRHEADER) - 12 || Get32(bytes, 0) != U_EMR_HEADER || Get32(bytes, 40) != U_ENHMETA_SIGNATURE)
        invalid();
    size_t at = 0;
    bool eof = false;
    while (at + 8 <= bytes.size()) {
        const Cardinal type = Get32(bytes, at), size = Get32(bytes, at + 4);
        if (size < 8 || size % 4 || at + size > bytes.size()) invalid();
        at += size;
        if (type == U_EMR_EOF) {
            eof = true;
            break;
        }
    }
    if (!eof) invalid();
    U_EMRHEADER header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(&header, bytes.data(), std::min(sizeof header, size_t(Get32(bytes, 4))));
    const double pxPerHundredthX = double(header.szlDevice.cx) / (header.szlMillimeters.cx * 100.0);
    const double pxPerHundredthY = double(header.szlDevice.cy) / (header.szlMillimeters.cy * 100.0);
    if (!(pxPerHundredthX > 0) || !(pxPerHundredthY > 0)) invalid();
    FData = bytes.substr(0, at);
    // the frame's edges in pixels are device positions: the size between them fits an integer
    const TRect frame{DevicePosition(header.rclFrame.left * pxPerHundredthX), DevicePosition(header.rclFrame.top * pxPerHundredthY),
                      DevicePosition(header.rclFrame.right * pxPerHundredthX),
                      DevicePosition(header.rclFrame.bottom * pxPerHundredthY)};
    FOrigin = frame.TopLeft();
    FWidth = frame.Width();
    FHeight = frame.Height();
    Changed();
}

void TMetafile::LoadFromStream(TStream& stream)
{
    Int64 size = stream.Size() - stream.Position();
    if (size < 0 || size > 0x7FFFFFFF) throw EInvalidGraphic("Metafile is not valid");
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0) stream.ReadBuffer(bytes.data(), static_cast<Integer>(size));
    if (IsWindowsMetafile(bytes)) ReadWindowsMetafile(bytes);
    else SetData(bytes);
}

void TMetafile::SaveToStream(TStream& stream)
{
    if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}

// ---------------------------------------------------------------- playing

namespace {
// The top row of a source rectangle given from a DIB's bottom row, within the integer range
// whatever the record holds.
Integer RowFromBottom(const TBitmap& bmp, Integer y, Integer height)
{
    return Saturated(Int64{bmp.Height()} - y - height);
}

// Plays an enhanced metafile's records on a canvas, each read through its record: a record too
// short for the fixed part of its type is skipped, and the parts after it are read as far as the
// record holds them.
struct TPlayer {
    TCanvas& C;
    double SX, SY, OX, OY;
    TRect Frame;   // the picture's frame as placed, device units
    std::optional<TRegion> BaseClip;
    U_SIZEL DevicePixels, DeviceMillimetres;   // the picture's reference device, from its header
    size_t ObjectSlots;   // the slots of its object table
    TPictureStates States{C};
    // Whether the picture's mapping mode is one of fixed units, now and in each state it saved.
    bool FixedMapping = false;
    std::vector<bool> SavedFixedMapping{};
    std::vector<TRect> Excluded{};   // rectangles out of the clip not yet taken out, device units
    // A recording played into records the picture's clip as its records give it.
    TMetafileCanvas* Recording = dynamic_cast<TMetafileCanvas*>(&C);

    struct TObject {
        enum { None, Pen, Brush, Font } Kind = None;
        TPen P;
        TBrush B;
        TFont F;
    };
    std::vector<TObject> Objects{};   // the slots up to the last one used

    TPoint P(U_POINTL p) const { return {p.x, p.y}; }
    TRect R(U_RECTL r) const { return {r.left, r.top, r.right, r.bottom}; }
    TObject* Obj(Cardinal index)
    {
        if (index >= ObjectSlots) return nullptr;
        if (index >= Objects.size()) Objects.resize(size_t(index) + 1);
        return &Objects[index];
    }

    // `count` points from `offset` on in the record, as far as it holds them: pairs of 32-bit
    // coordinates, or of 16-bit ones.
    static std::vector<TPoint> PointList(const TMetafileRecord& r, size_t offset, Cardinal count, bool small)
    {
        const size_t step = small ? 4 : 8;
        std::vector<TPoint> pts;
        for (Cardinal i = 0; i < count && r.Holds(offset + i * step, step); ++i) {
            const size_t p = offset + i * step;
            if (small) pts.push_back({*r.Field<int16_t>(p), *r.Field<int16_t>(p + 2)});
            else pts.push_back({*r.Field<Integer>(p), *r.Field<Integer>(p + 4)});
        }
        return pts;
    }
    // A polyline's or polygon's points: rclBounds (16 bytes), their count, then the points.
    static std::optional<std::vector<TPoint>> Points(const TMetafileRecord& r, bool small)
    {
        const std::optional<Cardinal> count = r.Field<Cardinal>(24);
        if (!count) return std::nullopt;
        return PointList(r, 28, *count, small);
    }

    // Polygons filled together: rclBounds, their number, that of all their points, the count of
    // each, then the points; counts the record does not hold draw nothing, and neither do no
    // polygons.
    void PolyPolygon(const TMetafileRecord& r, bool small)
    {
        const std::optional<Cardinal> polygons = r.Field<Cardinal>(24), total = r.Field<Cardinal>(28);
        if (!polygons || !total || *polygons == 0 || !r.Holds(32, size_t(*polygons) * 4)) return;
        TCanvasOp op{.Kind = TCanvasOp::opPolygon};
        for (Cardinal i = 0; i < *polygons; ++i) op.Counts.push_back(static_cast<Integer>(*r.Field<Cardinal>(32 + i * 4)));
        op.Points = PointList(r, 32 + size_t(*polygons) * 4, *total, small);
        C.Execute(op);
    }

    // A DIB inside a record (info header and colours at offBmi, rows at offBits) as a bitmap
    // whose pixels take the colours of the DIB's table, a monochrome one's too; the text and
    // background colours paint the bits of a monochrome brush alone (`bits`: its 0 bits black and
    // its 1 bits white, whatever the table).
    static bool Dib(const TMetafileRecord& r, Cardinal offBmi, Cardinal cbBmi, Cardinal offBits, Cardinal cbBits, TBitmap& bmp,
                    bool bits = false)
    {
        const auto info = r.Bytes(offBmi, cbBmi), rows = r.Bytes(offBits, cbBits);
        if (!cbBmi || !info || !rows) return false;
        try {
            bmp.LoadDib(reinterpret_cast<const Byte*>(info->data()), info->size(), reinterpret_cast<const Byte*>(rows->data()),
                        rows->size());
        } catch (const EInvalidGraphic&) {
            return false;
        }
        TakeAsPattern(bmp, bits);
        return true;
    }

    // A region taken into the clip: its size and the mode, then the region's header (its
    // rectangles' count at 8) and rectangles in the picture's device units.  A mode the platform
    // does not have is refused (by the canvas or the recording).  Played into a recording, the
    // rectangles are recorded as they are, not made into the region's pieces.
    void Clip(const TMetafileRecord& r)
    {
        const std::optional<Cardinal> cb = r.Field<Cardinal>(8), mode = r.Field<Cardinal>(12);
        if (!cb || !mode) return;
        if (*cb == 0) {
            if (*mode == RGN_COPY) C.SelectClipRgn(BaseClip ? &*BaseClip : nullptr);
            return;
        }
        const std::optional<Cardinal> count = r.Field<Cardinal>(16 + 8);
        if (!count) return;
        // only the rectangles' parts on the device, within the caller's clip, count: the clip
        // holds nothing beyond them, and the pieces of many rectangles crossing each other there
        // are no more than its pixels; a recording has no edges, its picture's clip keeps to
        // the picture's frame
        TRect within = C.Device() ? C.Device()->ClipArea() : TRect{};
        if (C.Device() && C.Device()->IsRecording()) IntersectRect(within, within, Frame);
        if (BaseClip) IntersectRect(within, within, BaseClip->BoundingRect());
        std::vector<TRect> rects;
        for (Cardinal i = 0; i < *count && r.Holds(48 + size_t(i) * 16, 16); ++i) {
            const auto rect = *r.Field<U_RECTL>(48 + size_t(i) * 16);
            auto x = [&](Integer v) { return DevicePosition(v * SX + OX); };
            auto y = [&](Integer v) { return DevicePosition(v * SY + OY); };
            TRect piece;
            if (IntersectRect(piece, Rect(x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)), within))
                rects.push_back(piece);
        }
        if (Recording) {
            // the caller's clip taken again where the region may reach beyond it
            if (Recording->RecordClipRegion(rects, static_cast<int>(*mode)) && BaseClip &&
                (*mode == RGN_COPY || *mode == RGN_OR || *mode == RGN_XOR))
                C.ExtSelectClipRgn(&*BaseClip, RGN_AND);
            return;
        }
        TRegion region = TRegion::Union(rects);
        if (BaseClip) region.Combine(*BaseClip, RGN_AND);
        if (*mode == RGN_COPY) C.SelectClipRgn(&region);
        else C.ExtSelectClipRgn(&region, static_cast<int>(*mode));
    }

    // A rectangle in the picture's logical units taken into the clip (RGN_AND) or out of it
    // (RGN_DIFF).  Those taken out one after another are taken out together, before the next
    // record of another kind: a clip cut by thousands of strips is cut once.  Played into a
    // recording, each is recorded as it comes.
    void ClipRect(const TMetafileRecord& r, int mode)
    {
        const auto rec = r.Fixed<U_EMRINTERSECTCLIPRECT>();
        if (!rec) return;
        if (Recording) {
            Recording->RecordClipRect(R(rec->rclClip), mode);
            return;
        }
        const TRect device = C.LPtoDP(R(rec->rclClip));
        if (mode == RGN_DIFF) {
            Excluded.push_back(device);
            return;
        }
        const TRegion region(device);
        C.ExtSelectClipRgn(&region, mode);
    }
    void TakeOutExcluded()
    {
        if (Excluded.empty()) return;
        // only their parts within the clip's box count: the clip (the device's area while none is
        // chosen, which taking out nothing chooses) holds nothing beyond it
        const TRegion nothing;
        if (!C.ClipRegion()) C.ExtSelectClipRgn(&nothing, RGN_DIFF);
        const TRect box = C.ClipRegion()->BoundingRect();
        for (TRect& r : Excluded) IntersectRect(r, r, box);
        const TRegion region = TRegion::Union(Excluded);
        Excluded.clear();
        C.ExtSelectClipRgn(&region, RGN_DIFF);
    }

    void Select(Cardinal index)
    {
        SelectObject(index);
        KeepDeviceState(C);
    }
    void SelectObject(Cardinal index)
    {
        if (index & 0x80000000u) {
            // stock objects
            switch (index & 0xFF) {
            case 0: C.Brush().SetColor(clWhite); C.Brush().SetStyle(TBrushStyle::bsSolid); break;
            case 4: C.Brush().SetColor(clBlack); C.Brush().SetStyle(TBrushStyle::bsSolid); break;
            case 5: C.Brush().SetStyle(TBrushStyle::bsClear); break;
            case 6: C.Pen().SetColor(clWhite); C.Pen().SetStyle(TPenStyle::psSolid); C.Pen().SetWidth(0); break;
            case 7: C.Pen().SetColor(clBlack); C.Pen().SetStyle(TPenStyle::psSolid); C.Pen().SetWidth(0); break;
            case 8: C.Pen().SetStyle(TPenStyle::psClear); break;
            default: break;
            }
            return;
        }
        TObject* o = Obj(index);
        if (!o) return;
        if (o->Kind == TObject::Pen) {
            TPenMode mode = C.Pen().Mode();
            C.Pen().Assign(o->P);
            C.Pen().SetMode(mode);
        } else if (o->Kind == TObject::Brush) {
            C.Brush().Assign(o->B);
        } else if (o->Kind == TObject::Font) {
            // the recorded height is in the picture's units, whatever resolution the canvas's font
            // counts its points at (a printer's): it is taken as it is, not as a point size
            o->F.SetPixelsPerInch(C.Font().PixelsPerInch());
            C.Font().Assign(o->F);
        }
    }

    // A pen made in its slot: its style (the platform's codes; another draws solid), width,
    // colour, and for a user-styled pen the lengths of its dashes and gaps.
    void MakePen(TObject& o, uint32_t style, Int64 width, U_COLORREF colour, const std::vector<Integer>& pattern = {})
    {
        TPen pen;
        pen.SetColor(FromCR(colour));
        pen.SetWidth(Saturated(width));
        pen.SetStyle(style <= 8 ? static_cast<TPenStyle>(style) : TPenStyle::psSolid);
        pen.SetUserPattern(pattern);
        o.Kind = TObject::Pen;
        o.P.Assign(pen);
    }

    void CreatePen(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMRCREATEPEN>();
        if (TObject* o = rec ? Obj(rec->ihPen) : nullptr)
            MakePen(*o, rec->lopn.lopnStyle, rec->lopn.lopnWidth.x, rec->lopn.lopnColor);
    }

    // An extended pen: its slot, where a bitmap lies in the record (a pen of a pattern, drawn in
    // its colour here), then its style (type, ends and joins in its higher bits), width, brush
    // style, colour, hatch, and the count of its style entries and the entries.  A user-styled
    // pen's dashes and gaps are its entries, as many as a pen may have at most, each within the
    // integer range; a pen of more entries, of larger ones or of entries the record does not hold
    // is not made.
    void CreateExtPen(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMREXTCREATEPEN>(U_SIZE_EMREXTCREATEPEN);
        TObject* o = rec ? Obj(rec->ihPen) : nullptr;
        if (!o) return;
        const U_EXTLOGPEN& lp = rec->elp;
        const uint32_t style = lp.elpPenStyle & U_PS_STYLE_MASK;
        std::vector<Integer> pattern;
        if (style == U_PS_USERSTYLE) {
            if (lp.elpNumEntries > TPen::MaxUserPatternLengths) return;
            for (uint32_t i = 0; i < lp.elpNumEntries; ++i) {
                const std::optional<uint32_t> entry = r.Field<uint32_t>(U_SIZE_EMREXTCREATEPEN + size_t(i) * 4);
                if (!entry || *entry > uint32_t(INT32_MAX)) return;
                pattern.push_back(static_cast<Integer>(*entry));
            }
        }
        MakePen(*o, style, lp.elpWidth, lp.elpColor, pattern);
    }

    void CreateBrush(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMRCREATEBRUSHINDIRECT>();
        TObject* o = rec ? Obj(rec->ihBrush) : nullptr;
        if (!o) return;
        const U_LOGBRUSH& lb = rec->lb;
        o->Kind = TObject::Brush;
        o->B.SetColor(FromCR(lb.lbColor));
        o->B.SetStyle(lb.lbStyle == U_BS_NULL      ? TBrushStyle::bsClear
                      : lb.lbStyle == U_BS_HATCHED ? static_cast<TBrushStyle>(int(TBrushStyle::bsHorizontal) +
                                                                              int(std::min(lb.lbHatch, 5u)))
                                                   : TBrushStyle::bsSolid);
    }

    // A pattern brush of a DIB: a monochrome brush's bits in the text and background colours, a
    // DIB pattern's pixels in their own colours.  The DIB is read into the brush's own bitmap, its
    // pixels not copied there: a pattern as large as a picture may be costs its pixels once.
    void CreatePatternBrush(const TMetafileRecord& r, bool monochrome)
    {
        const auto rec = r.Fixed<U_EMRCREATEDIBPATTERNBRUSHPT>();
        TObject* o = rec ? Obj(rec->ihBrush) : nullptr;
        if (!o) return;
        TBrush brush;
        const TBitmap none;
        brush.SetBitmap(&none);
        if (!Dib(r, rec->offBmi, rec->cbBmi, rec->offBits, rec->cbBits, *brush.Bitmap(), monochrome)) return;
        o->Kind = TObject::Brush;
        o->B.Assign(brush);
    }

    // A font: its slot, then a logical font (the longer forms' names after it are not needed).
    void CreateFont(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMREXTCREATEFONTINDIRECTW>(offsetof(U_EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(U_LOGFONT));
        TObject* o = rec ? Obj(rec->ihFont) : nullptr;
        if (!o) return;
        const U_LOGFONT& lf = rec->elfw.elfLogFont;
        o->Kind = TObject::Font;
        std::u16string name;
        for (int i = 0; i < U_LF_FACESIZE && lf.lfFaceName[i]; ++i) name += char16_t(lf.lfFaceName[i]);
        o->F.SetName(String(name));
        o->F.SetHeight(lf.lfHeight);
        o->F.SetOrientation(lf.lfEscapement);
        TFontStyles style;
        if (lf.lfWeight >= 600) style.Include(TFontStyle::fsBold);
        if (lf.lfItalic) style.Include(TFontStyle::fsItalic);
        if (lf.lfUnderline) style.Include(TFontStyle::fsUnderline);
        if (lf.lfStrikeOut) style.Include(TFontStyle::fsStrikeOut);
        o->F.SetStyle(style);
        o->F.SetCharset(lf.lfCharSet);
        o->F.SetPitch(static_cast<TFontPitch>(std::min<int>(lf.lfPitchAndFamily & 3, 2)));
        o->F.SetColor(C.GetTextColor());
    }

    // A text: the record's fixed part, then its rectangle unless the options say it has none,
    // the offset of the advances, the characters and the advances where the offsets put them.
    void Text(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMREXTTEXTOUTW>();
        if (!rec) return;
        const U_EMRTEXT& t = rec->emrtext;
        const auto chars = r.Bytes(t.offString, size_t(t.nChars) * 2);
        if (!chars) return;
        std::u16string text(t.nChars, u'\0');
        std::memcpy(text.data(), chars->data(), chars->size());
        TRect box;
        size_t offDxAt = sizeof(U_EMREXTTEXTOUTW);
        if (!(t.fOptions & U_ETO_NO_RECT)) {
            const std::optional<U_RECTL> rcl = r.Field<U_RECTL>(offDxAt);
            if (!rcl) return;
            box = R(*rcl);
            offDxAt += sizeof(U_RECTL);
        }
        // the characters' advances: the text keeps the room it took where it was recorded
        std::vector<Integer> advances;
        const Cardinal offDx = r.Field<Cardinal>(offDxAt).value_or(0);
        if (offDx != 0 && r.Holds(offDx, size_t(t.nChars) * 4))
            for (Cardinal i = 0; i < t.nChars; ++i) advances.push_back(*r.Field<Integer>(offDx + size_t(i) * 4));
        C.Execute({.Kind = TCanvasOp::opText, .Points = {P(t.ptlReference)}, .Rect = box,
                   .Param1 = static_cast<Integer>(t.fOptions & (ETO_OPAQUE | ETO_CLIPPED)), .Text = String(text),
                   .Advances = std::move(advances)});
    }

    void BitBlt(const TMetafileRecord& r)
    {
        const auto rec = r.Fixed<U_EMRBITBLT>();
        if (!rec) return;
        const TRect dest = Bounds(rec->Dest.x, rec->Dest.y, rec->cDest.x, rec->cDest.y);
        if (rec->cbBmiSrc == 0) {
            C.Execute({.Kind = TCanvasOp::opStretchBlt, .Rect = dest, .Param1 = static_cast<Integer>(rec->dwRop)});
            return;
        }
        TBitmap bmp;
        if (Dib(r, rec->offBmiSrc, rec->cbBmiSrc, rec->offBitsSrc, rec->cbBitsSrc, bmp))
            C.Execute({.Kind = TCanvasOp::opStretchBlt, .Rect = dest, .Param1 = static_cast<Integer>(rec->dwRop),
                       .Source = &bmp, .SourceRect = Bounds(rec->Src.x, rec->Src.y, rec->cDest.x, rec->cDest.y)});
    }

    // A DIB stretched, or blended by its alpha; the source rectangle is measured from the DIB's
    // bottom row, and the DIB's own alpha bytes are kept as they were recorded.
    template <class TRecord> void StretchDib(const TMetafileRecord& r, TCanvasOp::TKind kind)
    {
        const auto rec = r.Fixed<TRecord>();
        TBitmap bmp;
        if (!rec || !Dib(r, rec->offBmiSrc, rec->cbBmiSrc, rec->offBitsSrc, rec->cbBitsSrc, bmp)) return;
        const Integer top = RowFromBottom(bmp, rec->Src.y, rec->cSrc.y);
        TCanvasOp op{.Kind = kind, .Rect = Bounds(rec->Dest.x, rec->Dest.y, rec->cDest.x, rec->cDest.y), .Source = &bmp,
                     .SourceRect = Bounds(rec->Src.x, top, rec->cSrc.x, rec->cSrc.y)};
        if constexpr (std::is_same_v<TRecord, U_EMRALPHABLEND>) op.Param2 = rec->Blend.Global | (rec->Blend.Op << 8);
        else op.Param1 = static_cast<Integer>(rec->dwRop);
        C.Execute(op);
    }

    // A figure given by its box (and, for arcs, its start and end points).
    template <class TRecord> void Shape(const TMetafileRecord& r, TCanvasOp::TKind kind)
    {
        const auto rec = r.Fixed<TRecord>();
        if (!rec) return;
        TCanvasOp op{.Kind = kind, .Rect = R(rec->rclBox)};
        if constexpr (std::is_same_v<TRecord, U_EMRARC>) op.Points = {P(rec->ptlStart), P(rec->ptlEnd)};
        if constexpr (std::is_same_v<TRecord, U_EMRROUNDRECT>) {
            op.Param1 = rec->szlCorner.cx;
            op.Param2 = rec->szlCorner.cy;
        }
        C.Execute(op);
    }

    // A mapping mode of fixed units counts them against the picture's reference device, whatever
    // the canvas's: printed, a tenth of a millimetre is as large against the picture as on the
    // screen it was made on.  The window and viewport of such a mode do not change.
    void MapMode(int mode)
    {
        if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
        FixedMapping = mode >= MM_LOMETRIC && mode <= MM_TWIPS;
        if (!FixedMapping) {
            C.SetMapMode(mode);
            return;
        }
        // units across the device: its millimetres / 25.4 * units per inch; y grows upwards
        const Int64 unitsPerInch = FixedUnitsPerInch(mode);
        const auto [wx, vx] = Extents(std::abs(Int64{DeviceMillimetres.cx}) * unitsPerInch * 10, std::abs(Int64{DevicePixels.cx}) * 254);
        const auto [wy, vy] = Extents(std::abs(Int64{DeviceMillimetres.cy}) * unitsPerInch * 10, std::abs(Int64{DevicePixels.cy}) * 254);
        C.SetMapMode(MM_ANISOTROPIC);
        C.SetWindowExt(wx, wy);
        C.SetViewportExt(vx, -vy);
    }

    void Save()
    {
        if (States.Save()) SavedFixedMapping.push_back(FixedMapping);
    }
    void Restore(Integer which)
    {
        const int restored = States.Restore(which);
        if (restored == 0) return;
        FixedMapping = SavedFixedMapping[SavedFixedMapping.size() - size_t(restored)];
        SavedFixedMapping.resize(SavedFixedMapping.size() - size_t(restored));
    }

    void Record(const TMetafileRecord& r)
    {
        const Cardinal type = *r.Field<Cardinal>(0);
        if (type != U_EMR_EXCLUDECLIPRECT) TakeOutExcluded();
        // records of one value after their type and size, and of two
        const std::optional<Cardinal> value = r.Field<Cardinal>(8);
        const std::optional<Integer> second = r.Field<Integer>(12);
        switch (type) {
        case U_EMR_SETMAPMODE: if (value) MapMode(static_cast<int>(*value)); break;
        case U_EMR_SETWINDOWEXTEX: if (second && !FixedMapping) C.SetWindowExt(Integer(*value), *second); break;
        case U_EMR_SETVIEWPORTEXTEX: if (second && !FixedMapping) C.SetViewportExt(Integer(*value), *second); break;
        case U_EMR_SETWINDOWORGEX: if (second) C.SetWindowOrg(Integer(*value), *second); break;
        case U_EMR_SETVIEWPORTORGEX: if (second) C.SetViewportOrg(Integer(*value), *second); break;
        case U_EMR_SETROP2: if (value) C.SetROP2(static_cast<int>(*value)); break;
        case U_EMR_SETBKMODE: if (value) C.SetBkMode(static_cast<int>(*value)); break;
        case U_EMR_SETBKCOLOR:
            if (const auto rec = r.Fixed<U_EMRSETBKCOLOR>()) C.SetBkColor(FromCR(rec->crColor));
            break;
        case U_EMR_SETTEXTCOLOR:
            if (const auto rec = r.Fixed<U_EMRSETTEXTCOLOR>()) C.SetTextColor(FromCR(rec->crColor));
            break;
        case U_EMR_SETTEXTALIGN: if (value) C.SetTextAlign(static_cast<int>(*value)); break;
        case U_EMR_EXTSELECTCLIPRGN: Clip(r); break;
        case U_EMR_INTERSECTCLIPRECT: ClipRect(r, RGN_AND); break;
        case U_EMR_EXCLUDECLIPRECT: ClipRect(r, RGN_DIFF); break;
        case U_EMR_SETPOLYFILLMODE: if (value) C.SetPolyFillMode(static_cast<int>(*value)); break;
        case U_EMR_SAVEDC: Save(); break;
        // the level is back from the latest state, never a state counted from the first
        case U_EMR_RESTOREDC: if (value && Integer(*value) < 0) Restore(Integer(*value)); break;
        case U_EMR_CREATEPEN: CreatePen(r); break;
        case U_EMR_EXTCREATEPEN: CreateExtPen(r); break;
        case U_EMR_CREATEBRUSHINDIRECT: CreateBrush(r); break;
        case U_EMR_CREATEMONOBRUSH: CreatePatternBrush(r, true); break;
        case U_EMR_CREATEDIBPATTERNBRUSHPT: CreatePatternBrush(r, false); break;
        case U_EMR_EXTCREATEFONTINDIRECTW: CreateFont(r); break;
        case U_EMR_SELECTOBJECT: if (value) Select(*value); break;
        case U_EMR_DELETEOBJECT:
            if (TObject* o = value ? Obj(*value) : nullptr) o->Kind = TObject::None;
            break;
        case U_EMR_MOVETOEX: if (second) C.SetPenPos({Integer(*value), *second}); break;
        case U_EMR_LINETO:
            if (second) {
                const TPoint to{Integer(*value), *second};
                C.Execute({.Kind = TCanvasOp::opLine, .Points = {C.PenPos(), to}});
                C.SetPenPos(to);
            }
            break;
        case U_EMR_POLYLINE:
        case U_EMR_POLYLINE16:
            if (auto points = Points(r, type == U_EMR_POLYLINE16))
                C.Execute({.Kind = TCanvasOp::opPolyline, .Points = std::move(*points)});
            break;
        case U_EMR_POLYGON:
        case U_EMR_POLYGON16:
            if (auto points = Points(r, type == U_EMR_POLYGON16))
                C.Execute({.Kind = TCanvasOp::opPolygon, .Points = std::move(*points)});
            break;
        case U_EMR_POLYPOLYGON:
        case U_EMR_POLYPOLYGON16: PolyPolygon(r, type == U_EMR_POLYPOLYGON16); break;
        case U_EMR_RECTANGLE: Shape<U_EMRRECTANGLE>(r, TCanvasOp::opRectangle); break;
        case U_EMR_ELLIPSE: Shape<U_EMRELLIPSE>(r, TCanvasOp::opEllipse); break;
        case U_EMR_ROUNDRECT: Shape<U_EMRROUNDRECT>(r, TCanvasOp::opRoundRect); break;
        case U_EMR_ARC: Shape<U_EMRARC>(r, TCanvasOp::opArc); break;
        case U_EMR_PIE: Shape<U_EMRARC>(r, TCanvasOp::opPie); break;
        case U_EMR_CHORD: Shape<U_EMRARC>(r, TCanvasOp::opChord); break;
        case U_EMR_SETPIXELV:
            if (const auto rec = r.Fixed<U_EMRSETPIXELV>())
                C.Execute({.Kind = TCanvasOp::opPixel, .Points = {P(rec->ptlPixel)}, .Color = FromCR(rec->crColor)});
            break;
        case U_EMR_EXTTEXTOUTW: Text(r); break;
        case U_EMR_BITBLT: BitBlt(r); break;
        case U_EMR_STRETCHDIBITS: StretchDib<U_EMRSTRETCHDIBITS>(r, TCanvasOp::opStretchBlt); break;
        case U_EMR_ALPHABLEND: StretchDib<U_EMRALPHABLEND>(r, TCanvasOp::opAlphaBlend); break;
        default: break;
        }
    }
};

}  // namespace

void TMetafile::DrawOn(TCanvas& canvas, const TRect& dest)
{
    if (FData.empty() || FWidth <= 0 || FHeight <= 0) return;
    TRect d = canvas.LPtoDP(dest);
    const double sx = double(d.Width()) / FWidth, sy = double(d.Height()) / FHeight;
    const int saved = canvas.SaveDC();
    // the header's fields as far as its record holds them (SetData checked the device's size)
    const auto header = TMetafileRecord(std::string_view(FData).substr(0, Get32(FData, 4))).Fixed<U_EMRHEADER>(0);
    // the object table has the slots the header gives, and 64 at least
    TPlayer player{canvas, sx, sy, d.Left - FOrigin.X * sx, d.Top - FOrigin.Y * sy, d, canvas.ClipRegion(), header->szlDevice,
                   header->szlMillimeters, std::max<size_t>(64, header->nHandles)};
    canvas.SetMapMode(MM_TEXT);
    canvas.SetWindowOrg(0, 0);
    canvas.SetViewportOrg(0, 0);
    canvas.SetPlacement(player.SX, player.SY, player.OX, player.OY);
    const TPoint penPos = canvas.PenPos();
    // the records chain up to the end-of-file record: SetData checked them
    for (size_t at = 0; at + 8 <= FData.size();) {
        const TMetafileRecord record(std::string_view(FData).substr(at, Get32(FData, at + 4)));
        if (*record.Field<Cardinal>(0) == U_EMR_EOF) break;
        player.Record(record);
        at += record.Size();
    }
    canvas.RestoreDC(saved);
    canvas.SetPenPos(penPos);
}
