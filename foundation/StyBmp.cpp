// Bitmap effects on raw scan lines with tables built once per call.
#include "foundation/StyBmp.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/rtl/RtlMath.h"

namespace {

// Zero means a format the effects cannot work on; callers test for it before touching scan lines.
Integer BytesPerPixel(const TBitmap& b)
{
    switch (b.PixelFormat()) {
    case TPixelFormat::pf24bit: return 3;
    case TPixelFormat::pf32bit: return 4;
    default: return 0;
    }
}

// The pixels an effect reads or writes lie inside the bitmap: rows and columns outside it would be
// read or written past its scan lines.  Checked before anything is written.
void CheckInside(const TBitmap& bitmap, TPoint at, Integer columns, Integer rows)
{
    // An empty rectangle touches no pixel, so it passes wherever it lies. Otherwise the far edge
    // may equal the size: at X 8 in a bitmap 10 wide, 2 columns pass and 3 throw.
    if (columns <= 0 || rows <= 0) return;
    if (at.X < 0 || at.Y < 0 || at.X + columns > bitmap.Width() || at.Y + rows > bitmap.Height())
        throw EInvalidGraphicOperation("Effect rectangle outside the bitmap");
}

// The common frame of the one-source effects: an unusable source is copied whole; otherwise each
// row of the rectangle is handed over with its source and target pixels.
using TRowEffect = std::function<void(const Byte* src, Byte* dst, Integer width, Integer bpp)>;

// Rows and columns are passed apart from the rectangle so that a caller can clip them; only the
// top left corner of r is used here.
void EachRow(TBitmap& source, const TRect& r, TBitmap& target, TPoint at, Integer rows, Integer columns,
             const TRowEffect& effect)
{
    const Integer bpp = BytesPerPixel(source);
    if (!bpp) {
        // This replaces the whole target, ignoring the rectangle, the target point and the effect.
        target.Assign(source);
        return;
    }
    CheckInside(source, r.TopLeft(), columns, rows);
    CheckInside(target, at, columns, rows);
    // One bpp serves both bitmaps in the loop, so the formats must agree before the first target
    // scan line is fetched.
    if (target.PixelFormat() != source.PixelFormat()) target.SetPixelFormat(source.PixelFormat());
    for (Integer i = 0; i < rows; ++i) {
        // Left counts pixels and the pointer counts bytes: Left 5 at 4 bytes per pixel starts at
        // byte 20.
        const Byte* src = source.ScanLine(r.Top + i) + r.Left * bpp;
        Byte* dst = target.ScanLine(at.Y + i) + at.X * bpp;
        effect(src, dst, columns, bpp);
    }
}

void EachRow(TBitmap& source, const TRect& r, TBitmap& target, TPoint at, const TRowEffect& effect)
{
    EachRow(source, r, target, at, r.Height(), r.Width(), effect);
}

// Applies a byte table to the three colour bytes of every pixel.
TRowEffect ByTable(const std::array<Byte, 256>& table)
{
    // The lambda holds a reference to the table, so the caller's array must outlive it. The
    // effects below pass a local array, which works because EachRow finishes with the lambda
    // before it returns.
    return [&table](const Byte* src, Byte* dst, Integer width, Integer bpp) {
        // With 4 bytes per pixel the fourth is not written, so the target keeps its own.
        for (Integer x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) dst[x * bpp + c] = table[src[x * bpp + c]];
    };
}

}  // namespace

// Failure is reported by the exception, never by a false result; Name only goes into the message.
bool CheckEffectPixelFormat(const TBitmap& Bitmap, const String& Name)
{
    if (BytesPerPixel(Bitmap)) return true;
    throw EStyWrongPixelFormat("Wrong PixelFormat in " + Name + " bitmap!");
}

void BitmapGrayscaleCopy(TBitmap& Source, const TRect& SrcRect, TBitmap& Target, TPoint TargetPoint)
{
    // Weights 0.30, 0.59, 0.11, each product rounded half to even: white gives 254.
    std::array<Byte, 256> r{}, g{}, b{};
    // The rounded products for 255 are 76, 150 and 28, so the sum of three entries is at most 254
    // and fits a Byte.
    for (int i = 0; i < 256; ++i) {
        r[i] = static_cast<Byte>(Round(static_cast<Extended>(i) * 0.30L));
        g[i] = static_cast<Byte>(Round(static_cast<Extended>(i) * 0.59L));
        b[i] = static_cast<Byte>(Round(static_cast<Extended>(i) * 0.11L));
    }
    EachRow(Source, SrcRect, Target, TargetPoint, [&](const Byte* src, Byte* dst, Integer width, Integer bpp) {
        for (Integer x = 0; x < width; ++x) {
            const Byte* p = src + x * bpp;
            // Pixels are stored blue, green, red, hence the table order b, g, r.
            const Byte grey = static_cast<Byte>(b[p[0]] + g[p[1]] + r[p[2]]);
            std::fill(dst + x * bpp, dst + x * bpp + 3, grey);
        }
    });
}

void BitmapFlipCopy(TBitmap& Source, const TRect& SrcRect, TBitmap& Target, TPoint TargetPoint)
{
    const Integer bpp = BytesPerPixel(Source);
    if (!bpp) {
        Target.Assign(Source);
        return;
    }
    const Integer h = SrcRect.Height(), bytes = SrcRect.Width() * bpp;
    if (h <= 0 || bytes <= 0) return;
    CheckInside(Source, SrcRect.TopLeft(), SrcRect.Width(), h);
    CheckInside(Target, TargetPoint, SrcRect.Width(), h);
    if (Target.PixelFormat() != Source.PixelFormat()) Target.SetPixelFormat(Source.PixelFormat());
    // Rows through a buffer, so that flipping a bitmap onto itself works.
    std::vector<std::vector<Byte>> rows(static_cast<size_t>(h));
    // All source rows are read before any target row is written; an overlapping target would
    // otherwise destroy rows still to be read.
    for (Integer k = 0; k < h; ++k) {
        const Byte* src = Source.ScanLine(SrcRect.Top + k) + SrcRect.Left * bpp;
        rows[k].assign(src, src + bytes);
    }
    for (Integer k = 0; k < h; ++k) {
        // Row k lands at h - 1 - k: with 3 rows, row 0 goes to 2 and row 1 stays.
        Byte* dst = Target.ScanLine(TargetPoint.Y + (h - 1 - k)) + TargetPoint.X * bpp;
        for (Integer x = 0; x < SrcRect.Width(); ++x) std::copy_n(&rows[k][x * bpp], 3, dst + x * bpp);
    }
}

void BitmapMirrorCopy(TBitmap& Source, const TRect& SrcRect, TBitmap& Target, TPoint TargetPoint)
{
    EachRow(Source, SrcRect, Target, TargetPoint, [](const Byte* src, Byte* dst, Integer width, Integer bpp) {
        // The row is copied first because source and target may be the same pixels, and writing
        // from the right end would overwrite ones not yet read. With width 4, pixel 0 goes to 3
        // and pixel 1 to 2.
        std::vector<Byte> row(src, src + width * bpp);
        for (Integer k = 0; k < width; ++k) std::copy_n(&row[k * bpp], 3, dst + (width - 1 - k) * bpp);
    });
}

void BitmapInvertCopy(TBitmap& Source, const TRect& SrcRect, TBitmap& Target, TPoint TargetPoint)
{
    std::array<Byte, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<Byte>(255 - i);
    EachRow(Source, SrcRect, Target, TargetPoint, ByTable(table));
}

void BitmapBrightnessCopy(TBitmap& Source, const TRect& SrcRect, TBitmap& Target, TStyBrightness Amount,
                          TPoint TargetPoint)
{
    std::array<Byte, 256> table{};
    // Clamping keeps the cast from wrapping: 250 with an Amount of 20 gives 255, not 14.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<Byte>(std::clamp<Integer>(i + Amount, 0, 255));
    // The only effect that keeps itself inside the target.
    const Integer rows = std::min(SrcRect.Height(), Target.Height() - TargetPoint.Y);
    // A source 30 wide placed at X 90 in a target 100 wide is cut to 10 columns. A start beyond
    // the edge gives a negative count, which the max below turns into an empty copy. Negative
    // target points are not clipped and are left to CheckInside.
    const Integer columns = std::min(SrcRect.Width(), Target.Width() - TargetPoint.X);
    EachRow(Source, SrcRect, Target, TargetPoint, std::max<Integer>(0, rows), std::max<Integer>(0, columns),
            ByTable(table));
}

void BitmapBlendCopy(TBitmap& Source1, TBitmap& Source2, const TRect& SrcRect, TPoint Source2Point, TBitmap& Target,
                     float Factor, TPoint TargetPoint)
{
    // An unusable format throws here instead of falling back to Assign, and the target too must
    // have a usable format beforehand.
    CheckEffectPixelFormat(Source1, "Source 1");
    CheckEffectPixelFormat(Source2, "Source 2");
    CheckEffectPixelFormat(Target, "Target");
    const Integer w = SrcRect.Width(), h = SrcRect.Height();
    CheckInside(Source1, SrcRect.TopLeft(), w, h);
    CheckInside(Source2, Source2Point, w, h);
    CheckInside(Target, TargetPoint, w, h);
    if (Target.PixelFormat() != Source1.PixelFormat()) Target.SetPixelFormat(Source1.PixelFormat());
    std::array<Integer, 511> table{};
    // Channel differences run from -255 to 255, so the index is shifted by 255 and the 511 entries
    // cover them all.
    for (int d = -255; d <= 255; ++d) table[d + 255] = static_cast<Integer>(Round(static_cast<Extended>(d) * Factor));
    // Source 2 may differ in format from Source 1, so each bitmap has its own step. The target's
    // is read after its format was set.
    const Integer bpp1 = BytesPerPixel(Source1), bpp2 = BytesPerPixel(Source2), bppT = BytesPerPixel(Target);
    for (Integer i = 0; i < SrcRect.Height(); ++i) {
        const Byte* s1 = Source1.ScanLine(SrcRect.Top + i) + SrcRect.Left * bpp1;
        const Byte* s2 = Source2.ScanLine(Source2Point.Y + i) + Source2Point.X * bpp2;
        Byte* t = Target.ScanLine(TargetPoint.Y + i) + TargetPoint.X * bppT;
        for (Integer x = 0; x < SrcRect.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const Integer a = s1[x * bpp1 + c], b = s2[x * bpp2 + c];
                // The result is b + (a - b) * Factor: Factor 0 gives Source 2 and 1 gives Source
                // 1. With a = 200, b = 100 and Factor 0.5, entry 355 holds 50 and the result is
                // 150. For factors from 0 to 1 the sum lies between a and b, so it fits a Byte
                // without clamping.
                t[x * bppT + c] = static_cast<Byte>(b + table[a - b + 255]);
            }
    }
}
