// Pictures onto the canvas: bitmaps copied, stretched, masked and blended by raster operation, and
// graphics drawn at a point or into a rectangle.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/Exceptions.h"

void TCanvas::StretchBlt(const TRect& dest, const TBitmap& source, const TRect& sourceRect, Cardinal rop,
                         TColor sourceBackground)
{
    Guarded([&] {
        Realize();
        // the source rectangle in the bitmap's pixels: a bitmap of this canvas's ratio is copied one for
        // one, a denser one shows each unit's top-left pixel
        Run({.Kind = TCanvasOp::opStretchBlt, .Rect = dest, .Color = sourceBackground, .Param1 = static_cast<Integer>(rop),
             .Source = &source, .SourceRect = PixelsOf(sourceRect, source.PixelRatio())});
    });
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color)
{
    Guarded([&] {
        TBitmap copy;
        copy.Assign(bitmap);
        copy.SetPixelFormat(TPixelFormat::pf32bit);
        TPixelBuffer px;
        if (!copy.GetPixels(px)) return;
        const Cardinal key = raster::ToPixel(ColorToRGB(color)), brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
        for (Integer y = 0; y < px.Height; ++y)
            for (Integer x = 0; x < px.Width; ++x)
                if ((px.Row(y)[x] & 0xFFFFFF) == key) px.Row(y)[x] = brush;
        StretchBlt(dest, copy, source, SRCCOPY);
    });
}

void TCanvas::AlphaBlend(const TRect& dest, const TBitmap& source, const TRect& sourceRect, BLENDFUNCTION blend)
{
    Guarded([&] {
        Run({.Kind = TCanvasOp::opAlphaBlend, .Rect = dest,
             .Param2 = blend.SourceConstantAlpha | (blend.AlphaFormat << 8), .Source = &source,
             .SourceRect = PixelsOf(sourceRect, source.PixelRatio())});
    });
}

void TCanvas::Draw(Integer x, Integer y, TGraphic& graphic)
{
    Guarded([&] {
        if (graphic.Empty()) return;
        graphic.DrawOn(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
    });
}

void TCanvas::StretchDraw(const TRect& r, TGraphic& graphic)
{
    Guarded([&] {
        if (graphic.Empty()) return;
        graphic.DrawOn(*this, r);
    });
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    Guarded([&] {
        TPixelBuffer buf;
        if (!source.GetPixels(buf)) return;
        // the source's pixels in its device units, as a bitmap sharing nothing with the source
        const TRect sr = source.ToPixels(source.LPtoDP(sourceRect));
        TBitmap copy;
        copy.SetPixelFormat(TPixelFormat::pf32bit);
        copy.SetSize(buf.Width, buf.Height);
        for (Integer y = 0; y < buf.Height; ++y)
            std::copy(buf.Row(y), buf.Row(y) + buf.Width, reinterpret_cast<Cardinal*>(copy.ScanLine(y)));
        StretchBlt(dest, copy, sr, FCopyMode);
    });
}

// Blits: pattern-only raster operations (no source), stretched copies with a ternary raster
// operation (nearest source pixel), and alpha blending.  Negative extents mirror.  Raster
// operations go row by row; alpha blending pixel by pixel, the way any of them would go there,
// with the same pixels.
void TCanvas::Blit(const TCanvasOp& op, const TPixelBuffer& buf)
{
    if (!BlitRows(op, buf)) BlitByPixel(op, buf);
}

namespace {
// One destination span from its source row: `columns` holds each pixel's source column, -1 where
// the source has none (the pixel stays).
template <typename Combine>
void CombineSpan(Cardinal* row, const Cardinal* from, const Integer* columns, Integer count, Combine combine)
{
    for (Integer i = 0; i < count; ++i)
        if (columns[i] >= 0) row[i] = combine(from[columns[i]] & 0xFFFFFF, row[i] & 0xFFFFFF) & 0xFFFFFF;
}

// Whether a ternary raster operation's result depends on the pattern: its truth table (bit
// 4p + 2s + d) differs between p = 1 and p = 0.
bool UsesPattern(Cardinal rop)
{
    const Cardinal table = (rop >> 16) & 0xFF;
    return (table >> 4) != (table & 0x0F);
}

// Where a stretch's source starts along one axis and how far it reaches, in 64 bits: a source
// rectangle read from a file may span more than the integer range.
struct TSourceSpan {
    Int64 First, Extent;
    TSourceSpan(Integer from, Integer to) : First(std::min(from, to)), Extent(std::abs(Int64{to} - from)) {}
    // The source column (row) of the destination's `offset`th one of `count`; -1 outside the
    // source's `size`.
    Integer At(Integer offset, Integer count, Integer size) const
    {
        const Int64 s = First + Int64{offset} * Extent / count;
        return s >= 0 && s < size ? static_cast<Integer>(s) : -1;
    }
};
}  // namespace

// A blit with a raster operation of pattern, source and destination, a row of spans at a time:
// each destination column's source column is worked out once, the clip is taken a row of spans
// at a time, and the usual copies of a source whose pattern plays no part (or is the solid brush)
// combine without the general truth table.  False for an alpha blend.
bool TCanvas::BlitRows(const TCanvasOp& op, const TPixelBuffer& buf)
{
    if (op.Kind != TCanvasOp::opStretchBlt) return false;
    const Cardinal rop = static_cast<Cardinal>(op.Param1);
    // a clear brush has no pattern to paint: a blit of the pattern alone paints nothing, as a
    // fill with it does
    if (!op.Source && UsesPattern(rop) && FBrush.Style() == TBrushStyle::bsClear && !FBrush.Bitmap()) return true;
    TPoint a = ToDevice(op.Rect.TopLeft()), b = ToDevice(op.Rect.BottomRight());
    TRect dest = Normalized(a, b);
    if (dest.IsEmpty()) return true;
    TRect area;
    IntersectRect(area, dest, ClipBounds(buf));
    TPixelBuffer src;
    if (op.Source && !op.Source->GetPixels(src)) return true;
    const TRect& sr = op.SourceRect;
    const bool flipX = (b.X < a.X) != (sr.Right < sr.Left), flipY = (b.Y < a.Y) != (sr.Bottom < sr.Top);
    const TSourceSpan across(sr.Left, sr.Right), down(sr.Top, sr.Bottom);
    std::vector<Integer> columns;
    if (src.Bits)
        for (Integer x = area.Left; x < area.Right; ++x)
            columns.push_back(across.At(flipX ? dest.Right - 1 - x : x - dest.Left, dest.Width(), src.Width));

    // a monochrome source takes the text and background colours; a colour one on a monochrome
    // device is split by the source's background colour
    const bool monoSource = src.Bits && op.Source->PixelFormat() == TPixelFormat::pf1bit && !FDevice->Monochrome();
    const bool monoDest = src.Bits && op.Source->PixelFormat() != TPixelFormat::pf1bit && FDevice->Monochrome();
    const Cardinal text = raster::ToPixel(ColorToRGB(FState.TextColor)), bk = raster::ToPixel(ColorToRGB(FState.BkColor));
    const Cardinal sourceBk = raster::ToPixel(ColorToRGB(op.Color == clNone ? clWhite : op.Color));
    auto source = [&](Cardinal s) {
        s &= 0xFFFFFF;
        if (monoSource) return s ? bk : text;
        if (monoDest) return s == sourceBk ? 0xFFFFFFu : 0u;
        return s;
    };
    const Cardinal brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
    const Byte* hatch = raster::HatchPattern(FBrush.Style());
    TPixelBuffer pattern;
    if (FBrush.Bitmap()) FBrush.Bitmap()->GetPixels(pattern);
    const bool patterned = pattern.Bits && pattern.Width > 0 && pattern.Height > 0;
    const TBrushGrid grid = BrushGrid();
    auto patternAt = [&](Integer x, Integer y) {
        if (patterned) return PatternPixel(pattern, grid, x, y);
        if (hatch) return grid.Hatched(hatch, x, y) ? brush : bk;
        return brush;
    };
    const bool plain = src.Bits && !monoSource && !monoDest && (!UsesPattern(rop) || (!patterned && !hatch));

    TSpans spans, scratch;
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        const Integer sy = src.Bits ? down.At(flipY ? dest.Bottom - 1 - y : y - dest.Top, dest.Height(), src.Height) : 0;
        if (sy < 0) continue;
        ReachedSpans(y, area.Left, area.Right, spans, scratch);
        const Cardinal* from = src.Bits ? src.Row(sy) : nullptr;
        for (auto [left, right] : spans) {
            Cardinal* row = buf.Row(y) + left;
            const Integer* cols = from ? columns.data() + (left - area.Left) : nullptr;
            const Integer count = right - left;
            if (!plain) {
                for (Integer i = 0; i < count; ++i) {
                    if (from && cols[i] < 0) continue;
                    const Cardinal s = from ? source(from[cols[i]]) : 0;
                    row[i] = raster::Rop3(rop, patternAt(left + i, y), s, row[i] & 0xFFFFFF);
                }
                continue;
            }
            switch ((rop >> 16) & 0xFF) {
            case 0xCC: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal) { return s; }); break;
            case 0x88: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s & d; }); break;
            case 0xEE: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s | d; }); break;
            case 0x66: CombineSpan(row, from, cols, count, [](Cardinal s, Cardinal d) { return s ^ d; }); break;
            default:
                CombineSpan(row, from, cols, count,
                            [rop, brush](Cardinal s, Cardinal d) { return raster::Rop3(rop, brush, s, d); });
            }
        }
    }
    FDevice->Changed(area);
    return true;
}

void TCanvas::BlitByPixel(const TCanvasOp& op, const TPixelBuffer& buf)
{
    TPoint a = ToDevice(op.Rect.TopLeft()), b = ToDevice(op.Rect.BottomRight());
    TRect dest = Normalized(a, b);
    if (dest.IsEmpty()) return;
    TRect area;
    IntersectRect(area, dest, ClipBounds(buf));
    TPixelBuffer src;
    if (op.Source && !op.Source->GetPixels(src)) return;
    const TRect& sr = op.SourceRect;
    const bool flipX = (b.X < a.X) != (sr.Right < sr.Left), flipY = (b.Y < a.Y) != (sr.Bottom < sr.Top);
    const TSourceSpan across(sr.Left, sr.Right), down(sr.Top, sr.Bottom);
    const Cardinal brush = raster::ToPixel(ColorToRGB(FBrush.Color()));
    const Byte* hatch = raster::HatchPattern(FBrush.Style());
    TPixelBuffer pattern;
    if (FBrush.Bitmap()) FBrush.Bitmap()->GetPixels(pattern);
    const TBrushGrid grid = BrushGrid();
    const bool alpha = op.Kind == TCanvasOp::opAlphaBlend;
    const Integer constAlpha = op.Param2 & 0xFF;
    const bool perPixel = (op.Param2 >> 8) & AC_SRC_ALPHA;
    const bool monoSource = op.Source && op.Source->PixelFormat() == TPixelFormat::pf1bit && !FDevice->Monochrome();
    const bool monoDest = op.Source && op.Source->PixelFormat() != TPixelFormat::pf1bit && FDevice->Monochrome();
    const Cardinal text = raster::ToPixel(ColorToRGB(FState.TextColor)), bk = raster::ToPixel(ColorToRGB(FState.BkColor));
    const Cardinal sourceBk = raster::ToPixel(ColorToRGB(op.Color == clNone ? clWhite : op.Color));
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        Cardinal* row = buf.Row(y);
        const Integer syy = src.Bits ? down.At(flipY ? dest.Bottom - 1 - y : y - dest.Top, dest.Height(), src.Height) : 0;
        for (Integer x = area.Left; x < area.Right; ++x) {
            if (!Reaches(x, y)) continue;
            Cardinal s = 0;
            if (src.Bits) {
                const Integer sxx = across.At(flipX ? dest.Right - 1 - x : x - dest.Left, dest.Width(), src.Width);
                if (sxx < 0 || syy < 0) continue;
                s = src.Row(syy)[sxx];
                if (monoSource) s = (s & 0xFFFFFF) ? bk : text;
                else if (monoDest) s = (s & 0xFFFFFF) == sourceBk ? 0xFFFFFF : 0;
            }
            if (alpha) {
                // premultiplied source over destination, scaled by the constant alpha
                Cardinal d = row[x];
                Integer sa = perPixel ? Integer((s >> 24) & 0xFF) * constAlpha / 255 : constAlpha;
                Cardinal out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    Integer sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    Integer scaled = perPixel ? sc * constAlpha / 255 : sc * sa / 255;
                    Integer v = scaled + dc * (255 - sa) / 255;
                    out |= Cardinal(std::min(v, 255)) << shift;
                }
                row[x] = out;
                continue;
            }
            Cardinal p = brush;
            if (pattern.Bits && pattern.Width > 0 && pattern.Height > 0) p = PatternPixel(pattern, grid, x, y);
            else if (hatch) p = grid.Hatched(hatch, x, y) ? brush : raster::ToPixel(ColorToRGB(FState.BkColor));
            row[x] = raster::Rop3(static_cast<Cardinal>(op.Param1), p, s & 0xFFFFFF, row[x] & 0xFFFFFF);
        }
    }
    FDevice->Changed(area);
}
