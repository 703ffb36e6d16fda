/*
 * Loads, stores, converts and draws bitmaps and icons, and holds any graphic in a picture that
 * picks its class by file extension, leading bytes or stored class name. A bitmap keeps its image
 * twice, as 32-bit pixels in FPixels and as rows of its own format in FNative, with a flag telling
 * whether each is current. SyncPixels and SyncNative rebuild the stale one on demand, so code must
 * sync the copy it reads and mark the other stale after writing. Icons wrap a 32-bit bitmap. Edits
 * end in Changed, which a picture passes on from its graphic to its own listener.
 */
#include "platform/graphics/Bitmaps.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/graphics/Codecs.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/RtlConsts.h"

IMPLEMENT_CLASS(TGraphic, TPersistent, nullptr)
IMPLEMENT_CLASS(TBitmap, TGraphic, NewObject<TBitmap>)
IMPLEMENT_CLASS(TIcon, TGraphic, NewObject<TIcon>)
IMPLEMENT_CLASS(TPicture, TPersistent, NewObject<TPicture>)

namespace {
// Writes the low byte first whatever the machine's byte order, as the BMP and ICO layouts need:
// 0x1234 goes out as 34 12.
void Put16(std::vector<Byte>& out, Word v)
{
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<Byte>& out, Cardinal v)
{
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
Cardinal Get16(const Byte* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
// 24 as an int would run into the sign bit. Reading byte by byte also lets p be unaligned.
Cardinal Get32(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (Cardinal(p[3]) << 24); }

// Reads from the current position to the end, not from the start. The limit keeps the length
// within the signed 32-bit count that ReadBuffer is given.
std::vector<Byte> ReadAll(TStream& stream)
{
    Int64 size = stream.Size() - stream.Position();
    if (size < 0 || size > 0x7FFFFFFF) throw EInvalidGraphic("Stream is too large");
    std::vector<Byte> data(static_cast<size_t>(size));
    if (size > 0) stream.ReadBuffer(data.data(), static_cast<Integer>(size));
    return data;
}

// Colours are 0xRRGGBB. For 8 bits the table is the 16 basic colours, a 6 x 6 x 6 colour cube and
// 24 greys, 16 + 216 + 24 = 256 entries. Cube steps are 51 apart, so 5 * 51 reaches 255 exactly.
std::vector<Cardinal> DefaultPalette(int bits)
{
    if (bits == 1) return {0x000000, 0xFFFFFF};
    std::vector<Cardinal> pal = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bits == 4) return pal;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) pal.push_back(Cardinal(r * 51) << 16 | Cardinal(g * 51) << 8 | Cardinal(b * 51));
    // Greys run from 8 to 238 in steps of 10; black and white are already among the first 16
    // entries.
    for (int i = 0; i < 24; ++i) pal.push_back(Cardinal(i * 10 + 8) * 0x010101);
    return pal;
}

// Storage bits per pixel, so 15-bit colour counts as 16. Formats not listed, pfDevice among them,
// are held as 32 bits.
int BitsOf(TPixelFormat f)
{
    switch (f) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    default: return 32;
    }
}
}  // namespace

// ---------------------------------------------------------------- TGraphic

void TGraphic::LoadFromFile(const String& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

// The image is built in memory first, so a SaveToStream that throws leaves an existing file of
// that name untouched.
void TGraphic::SaveToFile(const String& fileName)
{
    TMemoryStream image;
    SaveToStream(image);
    image.SaveToFile(fileName);
}

void TGraphic::SetTransparent(bool value)
{
    if (FTransparent == value) return;
    FTransparent = value;
    Changed();
}

// Marks the graphic modified even when nobody listens. Setters call it after their state is
// complete, since the handler may read the graphic at once.
void TGraphic::Changed()
{
    FModified = true;
    if (OnChange) OnChange();
}

// ---------------------------------------------------------------- TBitmap

class TBitmap::TDevice : public TPaintDevice {
public:
    explicit TDevice(TBitmap& owner) : FOwner(owner) {}
    // The canvas may write into the buffer it gets here, so the native rows are marked stale in
    // advance. With 32-bit formats there are no separate rows, and the flag stays true.
    bool GetPixels(TPixelBuffer& buffer) override
    {
        FOwner.SyncPixels();
        FOwner.FNativeCurrent = FOwner.FFormat == TPixelFormat::pf32bit || FOwner.FFormat == TPixelFormat::pfDevice;
        return FOwner.GetPixels(buffer);
    }
    TSize DeviceSize() const override { return {FOwner.FWidth, FOwner.FHeight}; }
    Integer PixelRatio() const override { return FOwner.FRatio; }
    bool Monochrome() const override { return FOwner.FFormat == TPixelFormat::pf1bit; }

private:
    TBitmap& FOwner;
};

TBitmap::TBitmap() = default;

// The format is set while the bitmap is still empty, so there are no pixels to convert; SetSize
// then creates them white.
TBitmap::TBitmap(Integer width, Integer height, TPixelFormat format)
{
    SetPixelFormat(format);
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Bits() const { return BitsOf(FFormat); }

// Rows are padded to whole 32-bit units, as in BMP files: 33 pixels of 1 bit give (33 + 31) / 32 =
// 2 units, 8 bytes; 10 pixels of 24 bits give 271 / 32 = 8 units, 32 bytes.
Integer TBitmap::RowBytes() const { return ((PixelWidth() * Bits() + 31) / 32) * 4; }

void TBitmap::Assign(TPersistent* source)
{
    // A null source empties the bitmap but leaves its format and palette; a source of another
    // class is left to the base class.
    if (auto* b = dynamic_cast<TBitmap*>(source)) Assign(*b);
    else if (!source) SetSize(0, 0);
    else inherited::Assign(source);
}

void TBitmap::Assign(const TBitmap& s)
{
    if (this == &s) return;
    // Only the 32-bit pixels are copied, so the source must bring them up to date first. The
    // native rows here are rebuilt later by SyncNative; if the palette holds a colour twice, its
    // pixels then get the lower index.
    s.SyncPixels();
    FWidth = s.FWidth;
    FHeight = s.FHeight;
    FRatio = s.FRatio;
    FFormat = s.FFormat;
    FPixels = s.FPixels;
    FPalette = s.FPalette;
    FPixelsCurrent = true;
    FNativeCurrent = false;
    FTransparent = s.FTransparent;
    FTransparentColor = s.FTransparentColor;
    FTransparentMode = s.FTransparentMode;
    FAlphaFormat = s.FAlphaFormat;
    Changed();
}

// Negative sizes count as 0. The old contents stay at the top left, and an unchanged size returns
// without a notification.
void TBitmap::SetSize(Integer width, Integer height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    Reshape(width, height, FRatio);
    Changed();
}

// Changes how many pixels stand for one unit of width and height, while Width and Height stay the
// same. Values below 1 become 1, which also keeps Reshape from dividing by zero.
void TBitmap::SetPixelRatio(Integer value)
{
    value = std::max(value, 1);
    if (value == FRatio) return;
    Reshape(FWidth, FHeight, value);
    Changed();
}

// Pixel (x, y) of the new pixels is the old pixel at the same place, the top-left one of the
// old pixels there when the old ones are finer; white where the old pixels do not reach.
void TBitmap::Reshape(Integer width, Integer height, Integer ratio)
{
    // Has to run before any size field changes: the native rows are decoded with the old width,
    // height and ratio.
    SyncPixels();
    const Integer oldWidth = PixelWidth(), oldHeight = PixelHeight();
    const Integer newWidth = width * ratio, newHeight = height * ratio;
    std::vector<Cardinal> pixels(size_t(newWidth) * newHeight, 0xFFFFFF);
    for (Integer y = 0; y < newHeight; ++y) {
        // Going from ratio 1 to 2, new rows 0 and 1 both read old row 0; going from 2 to 1, new
        // row 1 reads old row 2. Columns are mapped the same way below.
        const Integer sy = y * FRatio / ratio;
        if (sy >= oldHeight) break;
        const Cardinal* from = FPixels.data() + ptrdiff_t(sy) * oldWidth;
        Cardinal* to = pixels.data() + ptrdiff_t(y) * newWidth;
        if (ratio == FRatio) std::copy_n(from, std::min(newWidth, oldWidth), to);
        else
            for (Integer x = 0; x < newWidth && x * FRatio / ratio < oldWidth; ++x) to[x] = from[x * FRatio / ratio];
    }
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    FRatio = ratio;
    FPixelsCurrent = true;
    FNativeCurrent = false;
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == FFormat) return;
    // Decodes the rows under the old format and palette. After the next two lines they could no
    // longer be interpreted.
    SyncPixels();
    FFormat = value;
    FPalette = Bits() <= 8 ? DefaultPalette(Bits()) : std::vector<Cardinal>{};
    // the pixels take the new format's colours at once (fewer colours are matched to the palette)
    FNativeCurrent = false;
    // Encodes the pixels into the new format, then the lines below decode them again, so the
    // 32-bit copy shows the loss too: a red of 0x87 turned into 16 bits comes back as 0x84. For
    // 32-bit formats both calls return early and the pixels stay as they were.
    SyncNative();
    FPixelsCurrent = false;
    SyncPixels();
    Changed();
}

void TBitmap::SetMonochrome(bool value)
{
    // Turning it off matters only for a monochrome bitmap; any other format is kept rather than
    // replaced by pfDevice.
    if (value) SetPixelFormat(TPixelFormat::pf1bit);
    else if (Monochrome()) SetPixelFormat(TPixelFormat::pfDevice);
}

// Replaces the colours behind the indices and keeps the indices, so the picture changes its look.
// Short lists are filled up with black and long ones cut to 2, 16 or 256 entries. Does nothing
// above 8 bits.
void TBitmap::SetPalette(const std::vector<Cardinal>& colors)
{
    if (Bits() > 8) return;
    // The indices must exist before the palette changes, because they are found by matching the
    // pixels against the old colours.
    SyncNative();
    FPalette = colors;
    FPalette.resize(size_t(1) << Bits(), 0);
    FPixelsCurrent = false;
    Changed();
}

// The bitmap owns the returned palette and reuses it while the colours stay the same. After a
// palette change the next call destroys the earlier object, so callers should fetch the handle
// again instead of keeping it.
HPALETTE TBitmap::PaletteHandle() const
{
    std::vector<PALETTEENTRY> entries;
    for (Cardinal c : FPalette)
        entries.push_back({static_cast<Byte>(c >> 16), static_cast<Byte>(c >> 8), static_cast<Byte>(c), 0});
    if (entries.empty()) FPaletteHandle.reset();
    else if (!FPaletteHandle || FPaletteHandle->Entries() != entries)
        FPaletteHandle = std::make_unique<TLogicalPalette>(std::move(entries));
    return FPaletteHandle.get();
}

// Index of the palette entry with the smallest squared distance in red, green and blue; alpha is
// ignored. On a tie the lowest index wins, and an empty palette gives 0.
Cardinal TBitmap::Nearest(Cardinal p) const
{
    Cardinal best = 0;
    Int64 bestDist = -1;
    for (size_t i = 0; i < FPalette.size(); ++i) {
        Int64 dr = Int64((p >> 16) & 0xFF) - ((FPalette[i] >> 16) & 0xFF);
        Int64 dg = Int64((p >> 8) & 0xFF) - ((FPalette[i] >> 8) & 0xFF);
        Int64 db = Int64(p & 0xFF) - (FPalette[i] & 0xFF);
        Int64 d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<Cardinal>(i);
        }
    }
    return best;
}

// Encodes FPixels into rows of the bitmap's format. It relies on FPixels being current, so code
// that clears FNativeCurrent must have synced the pixels before: with both flags false the image
// would be lost.
void TBitmap::SyncNative() const
{
    if (FNativeCurrent) return;
    FNativeCurrent = true;
    const int bits = Bits();
    if (bits == 32) return;   // the 32-bit pixels are the rows themselves
    const Integer rowBytes = RowBytes();
    const Integer width = PixelWidth(), height = PixelHeight();
    // Zeroed because indices below 8 bits are merged into their byte with OR.
    FNative.assign(size_t(rowBytes) * height, 0);
    for (Integer y = 0; y < height; ++y) {
        Byte* row = FNative.data() + size_t(y) * rowBytes;
        const Cardinal* px = FPixels.data() + size_t(y) * width;
        for (Integer x = 0; x < width; ++x) {
            Cardinal p = px[x];
            Cardinal r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            switch (bits) {
            case 24:
                row[3 * x] = Byte(b);
                row[3 * x + 1] = Byte(g);
                row[3 * x + 2] = Byte(r);
                break;
            case 16: {
                // For red 0xFF, green 0x80, blue 0 the 5-6-5 form is 31 << 11 | 32 << 5 = 0xFC00,
                // and the 5-5-5 form is 31 << 10 | 16 << 5 = 0x7E00.
                Word w = FFormat == TPixelFormat::pf16bit ? Word((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                                                          : Word((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                row[2 * x] = w & 0xFF;
                row[2 * x + 1] = w >> 8;
                break;
            }
            default: {
                Cardinal index = Nearest(p);
                // The leftmost pixel takes the highest bits of its byte. With 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0; with 1 bit, pixel 0 is shifted by 7.
                int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
                row[x / perByte] |= Byte(index << shift);
            }
            }
        }
    }
}

// The reverse of SyncNative: decodes FNative into 0x00RRGGBB pixels. Alpha comes out as 0, since
// formats below 32 bits carry none.
void TBitmap::SyncPixels() const
{
    if (FPixelsCurrent) return;
    FPixelsCurrent = true;
    const int bits = Bits();
    if (bits == 32) return;
    const Integer rowBytes = RowBytes();
    const Integer width = PixelWidth(), height = PixelHeight();
    FPixels.assign(size_t(width) * height, 0);
    // Repeats the top bits in the freed low bits so that full intensity stays full: 5-bit 31
    // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A plain shift would stop at 248.
    auto expand = [](Cardinal v, int width) { return width == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
    for (Integer y = 0; y < height; ++y) {
        const Byte* row = FNative.data() + size_t(y) * rowBytes;
        Cardinal* px = FPixels.data() + size_t(y) * width;
        for (Integer x = 0; x < width; ++x) {
            switch (bits) {
            case 24: px[x] = Cardinal(row[3 * x + 2]) << 16 | Cardinal(row[3 * x + 1]) << 8 | row[3 * x]; break;
            case 16: {
                Cardinal w = Get16(row + 2 * x);
                px[x] = FFormat == TPixelFormat::pf16bit
                            ? expand(w >> 11, 5) << 16 | expand((w >> 5) & 63, 6) << 8 | expand(w & 31, 5)
                            : expand((w >> 10) & 31, 5) << 16 | expand((w >> 5) & 31, 5) << 8 | expand(w & 31, 5);
                break;
            }
            default: {
                int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
                Cardinal index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // A row may hold an index past the end of the palette; such pixels are black.
                px[x] = index < FPalette.size() ? FPalette[index] : 0;
            }
            }
        }
    }
}

// The buffer points straight into FPixels, so it is valid only until the pixels are reallocated,
// for example by a resize. Writing through it does not mark the native rows stale; TDevice does
// that itself. Returns false for an empty bitmap, with the buffer still filled in.
bool TBitmap::GetPixels(TPixelBuffer& buffer) const
{
    SyncPixels();
    buffer = {FPixels.data(), PixelWidth(), PixelHeight(), PixelWidth()};
    return FWidth > 0 && FHeight > 0;
}

// Gives a writable row, y counting from the top in pixels, not in units of Height. The bitmap
// can't see the writes and sends no notification. Call it again before writing more if the bitmap
// was read or drawn in between, since that may have decoded the rows already.
Byte* TBitmap::ScanLine(Integer y)
{
    if (y < 0 || y >= PixelHeight()) throw EInvalidGraphicOperation("Scan line index out of range");
    if (Bits() == 32) {
        SyncPixels();
        FNativeCurrent = true;
        return reinterpret_cast<Byte*>(FPixels.data() + size_t(y) * PixelWidth());
    }
    SyncNative();
    // The caller is expected to write, so the 32-bit copy is given up now and decoded anew at its
    // next use.
    FPixelsCurrent = false;
    return FNative.data() + size_t(y) * RowBytes();
}

// The canvas is made at first use and then kept. It draws through a device that refers back to
// this bitmap, and its changes are reported as the bitmap's own.
TCanvas& TBitmap::Canvas()
{
    if (!FCanvas) {
        FDevice = std::make_unique<TDevice>(*this);
        FCanvas = std::make_unique<TCanvas>(FDevice.get());
        FCanvas->OnChange = [this] { Changed(); };
    }
    return *FCanvas;
}

// A fixed colour wins, unless it is clDefault. An empty bitmap has no pixel to ask and gives
// clDefault.
TColor TBitmap::TransparentColor() const
{
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    if (Empty()) return clDefault;
    SyncPixels();
    // the bottom-left pixel decides in automatic mode
    return raster::FromPixel(FPixels[size_t(PixelHeight() - 1) * PixelWidth()] & 0xFFFFFF);
}

// Passing clDefault switches back to automatic mode.
void TBitmap::SetTransparentColor(TColor value)
{
    FTransparentColor = value;
    FTransparentMode = value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

// Converts the stored colours only between afDefined and afPremultiplied, and only for 32 bits;
// other changes just relabel the pixels. Repeating a change to and fro loses precision, since both
// divisions round down.
void TBitmap::SetAlphaFormat(TAlphaFormat value)
{
    if (value == FAlphaFormat) return;
    const bool multiply = FAlphaFormat == TAlphaFormat::afDefined && value == TAlphaFormat::afPremultiplied;
    const bool divide = FAlphaFormat == TAlphaFormat::afPremultiplied && value == TAlphaFormat::afDefined;
    if ((multiply || divide) && Bits() == 32) {
        SyncPixels();
        for (Cardinal& p : FPixels) {
            const Cardinal a = p >> 24;
            Cardinal out = a << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                Cardinal v = (p >> shift) & 0xFF;
                // With alpha 128, 200 is multiplied to 200 * 128 / 255 = 100, and dividing gives
                // 100 * 255 / 128 = 199. The cap at 255 catches colours larger than their alpha;
                // alpha 0 gives black instead of a division by zero.
                v = multiply ? v * a / 255 : (a ? std::min<Cardinal>(255, v * 255 / a) : 0);
                out |= v << shift;
            }
            p = out;
        }
    }
    FAlphaFormat = value;
    Changed();
}

// Alpha that is 0 everywhere counts as no alpha at all, which is how pixels converted from formats
// without alpha look. Alpha of 255 everywhere is plain opaque. Only a mixture or values between
// them return true.
bool TBitmap::SupportsPartialTransparency() const
{
    if (Bits() != 32 || Empty()) return false;
    SyncPixels();
    bool someAlpha = false, someNotOpaque = false;
    for (Cardinal p : FPixels) {
        someAlpha |= (p >> 24) != 0;
        someNotOpaque |= (p >> 24) != 255;
    }
    return someAlpha && someNotOpaque;
}

// Turns the bitmap into its own 1-bit mask: white where the pixel had the given colour, black
// elsewhere.
void TBitmap::Mask(TColor color)
{
    SyncPixels();
    const Cardinal key = raster::ToPixel(ColorToRGB(color));
    for (Cardinal& p : FPixels) p = (p & 0xFFFFFF) == key ? 0xFFFFFF : 0;
    // Needed when the bitmap already is pf1bit: SetPixelFormat then returns at once, and the rows
    // would keep the old picture.
    FNativeCurrent = false;
    SetPixelFormat(TPixelFormat::pf1bit);
    Changed();
}

// Opaque bitmaps copy with the canvas's copy mode; transparent ones leave the pixels of the
// transparent colour alone.
void TBitmap::DrawOn(TCanvas& canvas, const TRect& dest)
{
    if (Empty()) return;
    const TRect all = Rect(0, 0, FWidth, FHeight);
    // Alpha formats come before the Transparent setting and apply only to 32-bit bitmaps.
    if (FAlphaFormat == TAlphaFormat::afDefined && Bits() == 32) {
        DrawWithAlpha(canvas, dest, *this);
        return;
    }
    if (FAlphaFormat == TAlphaFormat::afPremultiplied && Bits() == 32) {
        BLENDFUNCTION blend;
        blend.AlphaFormat = AC_SRC_ALPHA;
        canvas.AlphaBlend(dest, *this, all, blend);
        return;
    }
    if (!FTransparent) {
        canvas.StretchBlt(dest, *this, all, canvas.CopyMode());
        return;
    }
    SyncPixels();
    const Cardinal key = raster::ToPixel(ColorToRGB(TransparentColor()));
    TBitmap mask(FWidth, FHeight), image(FWidth, FHeight);
    // Both helpers must have as many pixels as this bitmap, because the loop below uses one index
    // for all three. The ratio is set before GetPixels, as changing it reallocates the pixels the
    // buffers point to.
    mask.SetPixelRatio(FRatio);
    image.SetPixelRatio(FRatio);
    TPixelBuffer m, im;
    mask.GetPixels(m);
    image.GetPixels(im);
    for (size_t i = 0; i < FPixels.size(); ++i) {
        bool clear = (FPixels[i] & 0xFFFFFF) == key;
        m.Bits[i] = clear ? 0xFFFFFF : 0;
        im.Bits[i] = clear ? 0 : FPixels[i] & 0xFFFFFF;
    }
    // The AND keeps the target under white mask pixels and blackens it under black ones; the OR
    // then adds the image, which is black where it is transparent. An opaque 0x123456 gives
    // (target & 0) | 0x123456, a transparent one (target & 0xFFFFFF) | 0.
    canvas.StretchBlt(dest, mask, all, SRCAND);
    canvas.StretchBlt(dest, image, all, SRCPAINT);
}

// ---------------------------------------------------------------- BMP files

// Reads the file image the header announces (the stream may go on after it).
void TBitmap::LoadFromStream(TStream& stream)
{
    Byte header[14];
    if (stream.Read(header, 14) != 14 || header[0] != 'B' || header[1] != 'M')
        throw EInvalidGraphic(SInvalidBitmap);
    const Int64 rest = stream.Size() - stream.Position();
    const Int64 announced = Int64(Get32(header + 2)) - 14;
    // The announced size is used only if it exceeds 12 bytes and fits in what is left; otherwise
    // the whole rest is read. A header announcing 70 bytes takes 56 more and leaves the stream
    // right behind the image.
    std::vector<Byte> data(static_cast<size_t>(announced > 12 && announced <= rest ? announced : std::max<Int64>(rest, 0)));
    if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<Integer>(data.size()));
    LoadDib(data.data(), data.size(), false);
}

void TBitmap::LoadDib(const Byte* data, size_t size, bool iconImage) { ReadDib(data, size, nullptr, 0, iconImage); }

void TBitmap::LoadDib(const Byte* info, size_t infoSize, const Byte* bits, size_t bitsSize)
{
    ReadDib(info, infoSize, bits, bitsSize, false);
}

// The header of 12 bytes (16-bit sizes, 3-byte colours) or of 40 and more (the masks of
// BI_BITFIELDS after a header of 40, inside one of 52 and more); then the colours, then the rows.
void TBitmap::ReadDib(const Byte* data, size_t size, const Byte* rows, size_t rowsSize, bool iconImage)
{
    auto invalid = [] { throw EInvalidGraphic(SInvalidBitmap); };
    if (size < 4) invalid();
    const Cardinal headerSize = Get32(data);
    // A header size that fits in the data and is 12 or at least 40 makes the fixed offsets read
    // below lie inside the buffer.
    if (headerSize > size || (headerSize != 12 && headerSize < 40)) invalid();
    Int64 width, height;
    Cardinal bits, compression = 0, colorsUsed = 0;
    if (headerSize == 12) {
        width = Get16(data + 4);
        height = static_cast<int16_t>(Get16(data + 6));
        bits = Get16(data + 10);
    } else {
        width = static_cast<Integer>(Get32(data + 4));
        height = static_cast<Integer>(Get32(data + 8));
        bits = Get16(data + 14);
        compression = Get32(data + 16);
        colorsUsed = Get32(data + 32);
    }
    // An icon's header counts the colour rows and the mask rows together: a 32-pixel icon says 64.
    if (iconImage) height /= 2;
    // A negative height means the first stored row is the top one. Negating is done in 64 bits,
    // where even the smallest 32-bit value has a positive counterpart.
    const bool topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width * height > MaxPicturePixels) invalid();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) invalid();
    // BI_RGB, or BI_BITFIELDS with masks for 16 and 32 bits
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) invalid();
    size_t pos = headerSize;
    Cardinal masks[3] = {0, 0, 0};
    if (compression == 3) {
        // The three masks start at byte 40 whether they follow a 40-byte header or lie inside a
        // longer one. Only in the first case do they take extra room before the rows, so only then
        // does pos move on.
        if ((headerSize > 40 && headerSize < 52) || size < 52) invalid();
        for (int i = 0; i < 3; ++i) masks[i] = Get32(data + 40 + 4 * i);
        if (headerSize == 40) pos += 12;
    }
    std::vector<Cardinal> palette;
    if (bits <= 8) {
        // A count of 0 stands for the full table of the depth, for example 16 colours for 4 bits.
        size_t count = colorsUsed ? colorsUsed : size_t(1) << bits;
        if (count > 256) invalid();
        const size_t entry = headerSize == 12 ? 3 : 4;
        if (count * entry > size - pos) invalid();
        for (size_t i = 0; i < count; ++i) {
            const Byte* e = data + pos + i * entry;
            palette.push_back(Cardinal(e[2]) << 16 | Cardinal(e[1]) << 8 | e[0]);
        }
        // Moves past the entries as stored, before the palette is padded or cut to the size of the
        // depth; the rows start after the stored ones.
        pos += count * entry;
        palette.resize(size_t(1) << bits, 0);
    }
    if (!rows) {
        rows = data + pos;
        rowsSize = size - pos;
    }
    const size_t rowBytes = ((size_t(width) * bits + 31) / 32) * 4;
    if (rowBytes * size_t(height) > rowsSize) invalid();

    TPixelFormat format = bits == 1    ? TPixelFormat::pf1bit
                          : bits == 4  ? TPixelFormat::pf4bit
                          : bits == 8  ? TPixelFormat::pf8bit
                          : bits == 16 ? (compression == 3 && masks[1] == 0x07E0 ? TPixelFormat::pf16bit
                                                                                  : TPixelFormat::pf15bit)
                          : bits == 24 ? TPixelFormat::pf24bit
                                       : TPixelFormat::pf32bit;
    FFormat = format;
    FRatio = 1;
    FWidth = static_cast<Integer>(width);
    FHeight = static_cast<Integer>(height);
    FPalette = palette;
    // the rows as they come: a 32-bit bitmap's are its pixels, any other's are made pixels when drawn
    FNative.assign(bits == 32 ? 0 : rowBytes * size_t(height), 0);
    FPixels.assign(bits == 32 ? size_t(FWidth) * FHeight : 0, 0);
    for (Integer y = 0; y < FHeight; ++y) {
        // Rows are kept top-down in memory. For a bottom-up image of 10 rows, y = 0 takes stored
        // row 9.
        const Byte* src = rows + rowBytes * size_t(topDown ? y : FHeight - 1 - y);
        if (bits == 32) std::memcpy(FPixels.data() + size_t(y) * FWidth, src, size_t(FWidth) * 4);
        else std::memcpy(FNative.data() + rowBytes * size_t(y), src, rowBytes);
    }
    if (bits == 32 && compression == 3 && masks[0] != 0x00FF0000) {
        // other channel masks: move each channel into place
        auto channel = [](Cardinal p, Cardinal mask) {
            // Also keeps the search for the lowest set bit from running forever on a zero mask.
            if (!mask) return Cardinal(0);
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            // Brings the channel down to bit 0 and scales its range to 0..255: a 10-bit value of
            // 512 becomes 512 * 255 / 1023 = 127. The rebuilt pixel has alpha 0.
            Cardinal v = (p & mask) >> shift, max = mask >> shift;
            return max ? v * 255 / max : 0;
        };
        for (Cardinal& p : FPixels) p = channel(p, masks[0]) << 16 | channel(p, masks[1]) << 8 | channel(p, masks[2]);
    }
    FPixelsCurrent = bits == 32;
    FNativeCurrent = true;
    if (iconImage && bits != 32) {
        // the AND mask after the colour rows makes the masked pixels transparent
        SyncPixels();
        const size_t maskRow = ((size_t(width) + 31) / 32) * 4;
        const size_t maskPos = rowBytes * size_t(height);
        for (Integer y = 0; y < FHeight; ++y)
            for (Integer x = 0; x < FWidth; ++x) {
                bool clear = false;
                // Mask rows have 1 bit per pixel, padded to 4 bytes, in the same vertical order as
                // the colour rows. Pixel x = 10 is bit 5 of byte 1. Where the data ends before the
                // mask does, the pixel counts as opaque.
                size_t at = maskPos + maskRow * size_t(topDown ? y : FHeight - 1 - y) + size_t(x / 8);
                if (at < rowsSize) clear = (rows[at] >> (7 - x % 8)) & 1;
                Cardinal& p = FPixels[size_t(y) * FWidth + x];
                p = (p & 0xFFFFFF) | (clear ? 0 : 0xFF000000u);
            }
        FFormat = TPixelFormat::pf32bit;
        FNativeCurrent = true;
    }
    Changed();
}

// BITMAPFILEHEADER (14 bytes) and BITMAPINFOHEADER (40 bytes), the colour table of 1, 4 and 8-bit
// bitmaps, bit masks of 16-bit 5-6-5 bitmaps, then the rows bottom-up, each padded to 4 bytes.
void TBitmap::SaveToStream(TStream& stream)
{
    // The file gets Width x Height pixels, so a finer bitmap is reduced in a copy and this one
    // keeps its detail. The copy has ratio 1, which ends the recursion.
    if (FRatio > 1) {
        TBitmap flat;
        flat.Assign(*this);
        flat.SetPixelRatio(1);
        flat.SaveToStream(stream);
        return;
    }
    const int bits = Bits();
    const Integer rowBytes = RowBytes();
    const bool masks = FFormat == TPixelFormat::pf16bit;
    const Cardinal colors = bits <= 8 ? (1u << bits) : 0;
    // Where the rows begin: 54 for 24 bits, 54 + 256 * 4 = 1078 for 8 bits, 54 + 12 = 66 for
    // 5-6-5.
    const Cardinal offBits = 14 + 40 + colors * 4 + (masks ? 12 : 0);
    const Cardinal imageSize = Cardinal(rowBytes) * FHeight;
    std::vector<Byte> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageSize);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<Cardinal>(FWidth));
    Put32(out, static_cast<Cardinal>(FHeight));
    Put16(out, 1);
    Put16(out, static_cast<Word>(bits));
    // 5-6-5 has to announce its masks, because ReadDib takes 16-bit rows without them for 5-5-5.
    Put32(out, masks ? 3 : 0);
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colors);
    Put32(out, 0);
    for (Cardinal i = 0; i < colors; ++i) Put32(out, i < FPalette.size() ? FPalette[i] & 0xFFFFFF : 0);
    if (masks) {
        Put32(out, 0xF800);
        Put32(out, 0x07E0);
        Put32(out, 0x001F);
    }
    // This order matters: SyncNative encodes from FPixels, so they must be current first. The loop
    // then reads FPixels for 32 bits and FNative for the rest.
    SyncPixels();
    SyncNative();
    for (Integer y = FHeight - 1; y >= 0; --y) {
        const Byte* row = bits == 32 ? reinterpret_cast<const Byte*>(FPixels.data() + size_t(y) * FWidth)
                                     : FNative.data() + size_t(y) * rowBytes;
        out.insert(out.end(), row, row + rowBytes);
    }
    stream.WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

// Reads a 4-byte length and then a whole BMP image; length 0 stands for an empty bitmap. The image
// is cut out into its own stream, so that LoadFromStream, which may read to the end, can't run
// into the data that follows.
void TBitmap::ReadData(TStream& stream)
{
    Integer size = 0;
    stream.ReadBuffer(&size, 4);
    if (size < 0 || size > stream.Size() - stream.Position()) throw EInvalidGraphic(SInvalidBitmap);
    TMemoryStream image;
    if (size > 0) image.CopyFrom(stream, size);
    image.SetPosition(0);
    if (size == 0) SetSize(0, 0);
    else LoadFromStream(image);
}

void TBitmap::WriteData(TStream& stream)
{
    TMemoryStream image;
    if (!Empty()) SaveToStream(image);
    const Integer size = static_cast<Integer>(image.Size());
    stream.WriteBuffer(&size, 4);
    if (size > 0) stream.WriteBuffer(image.Memory(), size);
}

// ---------------------------------------------------------------- alpha drawing, TIcon

void DrawWithAlpha(TCanvas& canvas, const TRect& dest, const TBitmap& image)
{
    TPixelBuffer src;
    if (!image.GetPixels(src)) return;
    TBitmap premultiplied(src.Width, src.Height);
    TPixelBuffer dst;
    premultiplied.GetPixels(dst);
    for (Integer y = 0; y < src.Height; ++y)
        for (Integer x = 0; x < src.Width; ++x) {
            Cardinal p = src.Row(y)[x], a = p >> 24;
            Cardinal r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            dst.Row(y)[x] = a << 24 | r << 16 | g << 8 | b;
        }
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    canvas.AlphaBlend(dest, premultiplied, Rect(0, 0, src.Width, src.Height), blend);
}

// The image has to be 32-bit, as transparency lives in the alpha byte.
TIcon::TIcon() { FImage.SetPixelFormat(TPixelFormat::pf32bit); }

void TIcon::Assign(TPersistent* source)
{
    if (auto* i = dynamic_cast<TIcon*>(source)) {
        FImage.Assign(i->FImage);
        Changed();
    } else {
        inherited::Assign(source);
    }
}

void TIcon::SetSize(Integer width, Integer height)
{
    FImage.SetSize(width, height);
    Changed();
}

// ".ico": ICONDIR, one ICONDIRENTRY per image, then each image (a DIB with its AND mask).
// The largest image is kept.
void TIcon::LoadFromStream(TStream& stream)
{
    std::vector<Byte> data = ReadAll(stream);
    if (data.size() < 6 || Get16(&data[0]) != 0 || Get16(&data[2]) != 1) throw EInvalidGraphic("Icon image is not valid");
    const Cardinal count = Get16(&data[4]);
    if (count == 0 || 6 + size_t(count) * 16 > data.size()) throw EInvalidGraphic("Icon image is not valid");
    size_t best = 0;
    Integer bestArea = -1;
    for (Cardinal i = 0; i < count; ++i) {
        // Each entry has 16 bytes after the 6-byte directory. Its width and height are single
        // bytes, so 0 stands for 256. Among images of equal area the first is kept.
        const Byte* e = &data[6 + i * 16];
        Integer w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        if (w * h > bestArea) {
            bestArea = w * h;
            best = i;
        }
    }
    const Byte* e = &data[6 + best * 16];
    // The offset counts from the start of the directory, which is where data begins, so it holds
    // even when the icon lies in the middle of a stream.
    const Cardinal size = Get32(e + 8), offset = Get32(e + 12);
    if (size_t(offset) + size > data.size()) throw EInvalidGraphic("Icon image is not valid");
    FImage.LoadDib(&data[offset], size, true);
    FImage.SetPixelFormat(TPixelFormat::pf32bit);
    Changed();
}

// Writes a single image: directory, entry, a 40-byte header, the 32-bit rows bottom-up and a 1-bit
// mask derived from alpha.
void TIcon::SaveToStream(TStream& stream)
{
    const Integer w = FImage.Width(), h = FImage.Height();
    const Cardinal maskRow = ((Cardinal(w) + 31) / 32) * 4;
    // Header, colour rows and mask rows. An icon of 32 x 32 takes 40 + 4096 + 4 * 32 = 4264 bytes.
    const Cardinal imageSize = 40 + Cardinal(w) * h * 4 + maskRow * h;
    std::vector<Byte> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(Byte(w >= 256 ? 0 : w));
    out.push_back(Byte(h >= 256 ? 0 : h));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, imageSize);
    // The image starts right after the 6-byte directory and the one 16-byte entry.
    Put32(out, 22);
    Put32(out, 40);
    Put32(out, static_cast<Cardinal>(w));
    // The height is doubled to cover the mask rows; ReadDib halves it again.
    Put32(out, static_cast<Cardinal>(h * 2));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    TPixelBuffer px;
    FImage.GetPixels(px);
    for (Integer y = h - 1; y >= 0; --y)
        for (Integer x = 0; x < w; ++x) Put32(out, px.Row(y)[x]);
    for (Integer y = h - 1; y >= 0; --y) {
        std::vector<Byte> row(maskRow, 0);
        // Only fully transparent pixels set their mask bit; partly transparent ones rely on the
        // alpha in the colour rows.
        for (Integer x = 0; x < w; ++x)
            if ((px.Row(y)[x] >> 24) == 0) row[size_t(x / 8)] |= Byte(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    stream.WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

void TIcon::DrawOn(TCanvas& canvas, const TRect& dest) { DrawWithAlpha(canvas, dest, FImage); }

// ---------------------------------------------------------------- TPicture

namespace {
// One file extension and the class that handles it. Test checks a stream's first bytes and may be
// null; such an entry is found by extension or class name but skipped when a stream is probed.
struct TFileFormat {
    String Extension, Description;
    TGraphicClass Class;
    TPicture::TFormatTest Test;
};
// The first bytes of the stream at its position (fewer at its end); the position is kept.
std::vector<Byte> Head(TStream& stream, int count)
{
    const Int64 at = stream.Position();
    std::vector<Byte> head(static_cast<size_t>(count));
    head.resize(static_cast<size_t>(std::max(0, stream.Read(head.data(), count))));
    stream.SetPosition(at);
    return head;
}
// False when the stream held fewer bytes than the signature, so short or empty streams match none
// of the signatures below.
bool Starts(const std::vector<Byte>& head, std::initializer_list<Byte> bytes)
{
    return head.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), head.begin());
}
Cardinal LittleEndian32(const std::vector<Byte>& head, size_t at)
{
    return head[at] | head[at + 1] << 8 | head[at + 2] << 16 | static_cast<Cardinal>(head[at + 3]) << 24;
}
bool IsBitmapData(TStream& s) { return Starts(Head(s, 2), {'B', 'M'}); }
bool IsIconData(TStream& s) { return Starts(Head(s, 4), {0, 0, 1, 0}); }
bool IsPngData(TStream& s) { return Starts(Head(s, 8), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }
bool IsJpegData(TStream& s) { return Starts(Head(s, 2), {0xFF, 0xD8}); }
bool IsGifData(TStream& s) { return Starts(Head(s, 3), {'G', 'I', 'F'}); }
bool IsTiffData(TStream& s)
{
    const std::vector<Byte> head = Head(s, 4);
    return Starts(head, {'I', 'I', 42, 0}) || Starts(head, {'M', 'M', 0, 42});
}
// An enhanced metafile: record 1 (the header) with " EMF" at byte 40.
bool IsMetafileData(TStream& s)
{
    const std::vector<Byte> head = Head(s, 44);
    return head.size() == 44 && LittleEndian32(head, 0) == 1 && LittleEndian32(head, 40) == 0x464D4520;
}
bool IsWindowsMetafileData(TStream& s)
{
    const std::vector<Byte> head = Head(s, 18);
    return IsWindowsMetafile(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
}
// The table is built at the first call, so formats can be registered from static initializers of
// other units. Its order is the order in which streams are probed. The second spellings, jpeg and
// tiff, have no test, as their first entries already cover the content.
std::vector<TFileFormat>& FileFormats()
{
    static std::vector<TFileFormat> formats = {
        {"bmp", "Bitmaps", TBitmap::StaticClass(), IsBitmapData},
        {"ico", "Icons", TIcon::StaticClass(), IsIconData},
        {"png", "Portable Network Graphics", TPngImage::StaticClass(), IsPngData},
        {"jpg", "JPEG Image File", TJPEGImage::StaticClass(), IsJpegData},
        {"jpeg", "JPEG Image File", TJPEGImage::StaticClass(), nullptr},
        {"gif", "GIF Image", TGIFImage::StaticClass(), IsGifData},
        {"tif", "TIFF Image", TTIFFImage::StaticClass(), IsTiffData},
        {"tiff", "TIFF Image", TTIFFImage::StaticClass(), nullptr},
        {"emf", "Enhanced Metafiles", TMetafile::StaticClass(), IsMetafileData},
        {"wmf", "Metafiles", TMetafile::StaticClass(), IsWindowsMetafileData}};
    return formats;
}
// Text after the last dot, without the dot; strings are indexed from 1. The scan stops at a path
// separator, so "dir.v2/readme" has no extension, while "a.tar.gz" gives "gz".
String ExtensionOf(const String& fileName)
{
    int dot = 0;
    for (int i = fileName.Length(); i >= 1 && fileName[i] != '/' && fileName[i] != '\\'; --i)
        if (fileName[i] == '.') {
            dot = i;
            break;
        }
    return dot ? Copy(fileName, dot + 1) : String();
}
}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// A known extension, compared without regard to case, is replaced in its place and keeps its rank
// in stream probing; a new one goes last and is tried after the others.
void TPicture::RegisterFileFormat(const String& extension, const String& description, TGraphicClass graphicClass,
                                  TFormatTest test)
{
    auto& formats = FileFormats();
    for (auto& f : formats)
        if (SameText(f.Extension, extension)) {
            f = {extension, description, graphicClass, std::move(test)};
            return;
        }
    formats.push_back({extension, description, graphicClass, std::move(test)});
}

String TPicture::FileFormatDescription(const String& extension)
{
    for (auto& f : FileFormats())
        if (SameText(f.Extension, extension)) return f.Description;
    return String();
}

// The first format whose test accepts the stream wins; null if none does. The position is put back
// after each test, so a registered test may move it freely.
TGraphicClass TPicture::GraphicClassOfStream(TStream& stream)
{
    const Int64 at = stream.Position();
    for (auto& f : FileFormats()) {
        if (!f.Test) continue;
        const bool accepted = f.Test(stream);
        stream.SetPosition(at);
        if (accepted) return f.Class;
    }
    return nullptr;
}

// Also removes formats whose class descends from the given one.
void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass)
{
    auto& formats = FileFormats();
    std::erase_if(formats, [&](const TFileFormat& f) { return f.Class->InheritsFrom(graphicClass); });
}

TGraphicClass TPicture::FileFormat(const String& extension)
{
    for (auto& f : FileFormats())
        if (SameText(f.Extension, extension)) return f.Class;
    return nullptr;
}

// Builds a file dialog filter, with null meaning every format. For TBitmap and the built-in
// formats it is "All (*.bmp)|*.bmp|Bitmaps (*.bmp)|*.bmp".
String TPicture::GraphicFilter(TGraphicClass graphicClass)
{
    String all, each, filters;
    for (auto& f : FileFormats()) {
        if (graphicClass && !f.Class->InheritsFrom(graphicClass)) continue;
        String mask = "*." + f.Extension;
        all += (all.IsEmpty() ? String() : String(";")) + mask;
        each += "|" + f.Description + " (" + mask + ")|" + mask;
    }
    return "All (" + all + ")|" + all + each;
}

void TPicture::Changed()
{
    if (OnChange) OnChange();
}

// Stores a copy of the same class, so the caller keeps ownership of value. The copy is finished
// before the old graphic is released: value may be this picture's own graphic, and a failing
// Assign leaves the picture as it was.
void TPicture::SetGraphic(TGraphic* value)
{
    if (!value) {
        FGraphic.reset();
    } else {
        std::unique_ptr<TGraphic> copy(static_cast<TGraphic*>(value->ClassType()->Create()));
        copy->Assign(value);
        FGraphic = std::move(copy);
        // Hooked up after Assign, so the copying itself is not reported and listeners hear of the
        // new graphic once, from the call below.
        FGraphic->OnChange = [this] { Changed(); };
    }
    Changed();
}

// Makes sure the picture holds a bitmap: any other graphic is dropped for an empty one, without
// conversion and without a notification. The reference lasts until the graphic is replaced.
TBitmap& TPicture::Bitmap()
{
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) {
        FGraphic = std::make_unique<TBitmap>();
        FGraphic->OnChange = [this] { Changed(); };
    }
    return static_cast<TBitmap&>(*FGraphic);
}

void TPicture::Assign(TPersistent* source)
{
    if (!source) SetGraphic(nullptr);
    else if (auto* p = dynamic_cast<TPicture*>(source)) SetGraphic(p->Graphic());
    else if (auto* g = dynamic_cast<TGraphic*>(source)) SetGraphic(g);
    else inherited::Assign(source);
}

// The extension alone picks the class, whatever the content. The graphic is loaded aside and
// swapped in only on success, so an exception leaves the current one in place.
void TPicture::LoadFromFile(const String& fileName)
{
    String ext = ExtensionOf(fileName);
    TGraphicClass cls = FileFormat(ext);
    if (!cls) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(cls->Create()));
    graphic->LoadFromFile(fileName);
    FGraphic = std::move(graphic);
    FGraphic->OnChange = [this] { Changed(); };
    Changed();
}

// Here the first bytes pick the class, since a stream has no file name. As with files, a failed
// load keeps the old graphic.
void TPicture::LoadFromStream(TStream& stream)
{
    TGraphicClass cls = GraphicClassOfStream(stream);
    if (!cls) throw EInvalidGraphic("Unknown picture format");
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(cls->Create()));
    graphic->LoadFromStream(stream);
    FGraphic = std::move(graphic);
    FGraphic->OnChange = [this] { Changed(); };
    Changed();
}

void TBitmap::LoadFromResourceName(HINSTANCE, const String& name)
{
    TResourceStream stream(name, "BITMAP");
    LoadFromStream(stream);
}

void TPicture::LoadFromResourceName(HINSTANCE, const String& name)
{
    TResourceStream stream(name, RT_RCDATA);
    LoadFromStream(stream);
}

void TPicture::LoadFromResourceID(HINSTANCE, Integer id)
{
    TResourceStream stream(id, RT_RCDATA);
    LoadFromStream(stream);
}

void TPicture::SaveToStream(TStream& stream)
{
    if (FGraphic) FGraphic->SaveToStream(stream);
}

// Stores the image as one binary property. The last argument is false for an empty graphic, which
// has no data to store.
void TGraphic::DefineProperties(TFiler* filer)
{
    filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(*s); }, [this](TStream* s) { WriteData(*s); }, !Empty());
}

void TPicture::DefineProperties(TFiler* filer)
{
    filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(*s); }, [this](TStream* s) { WriteData(*s); },
        FGraphic && !FGraphic->Empty());
}

// Expects a length byte, the class name, and then the data in that class's own form. The name is
// looked up among the registered formats, so a class must be registered to be read back.
void TPicture::ReadData(TStream& stream)
{
    Byte length = 0;
    stream.ReadBuffer(&length, 1);
    std::string name(length, '\0');
    if (length) stream.ReadBuffer(name.data(), length);
    const String className = AnsiString::FromBytes(name).ToString();
    TGraphicClass cls = nullptr;
    // There is no break, but entries sharing a class, such as jpg and jpeg, give the same result
    // whichever matches last.
    for (auto& f : FileFormats())
        if (f.Class->ClassNameIs(className)) cls = f.Class;
    if (!cls) throw EInvalidGraphic("Unknown picture file format " + className);
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(cls->Create()));
    graphic->ReadData(stream);
    FGraphic = std::move(graphic);
    FGraphic->OnChange = [this] { Changed(); };
    Changed();
}

void TPicture::WriteData(TStream& stream)
{
    const std::string name = FGraphic ? AnsiString(FGraphic->ClassName()).Bytes() : std::string();
    // The length has to fit in one byte, so a longer class name is cut to 255 bytes. Without a
    // graphic only a zero byte is written.
    const Byte length = static_cast<Byte>(std::min<size_t>(name.size(), 255));
    stream.WriteBuffer(&length, 1);
    if (length) stream.WriteBuffer(name.data(), length);
    if (FGraphic) FGraphic->WriteData(stream);
}

void TPicture::SaveToFile(const String& fileName)
{
    if (FGraphic) FGraphic->SaveToFile(fileName);
}
