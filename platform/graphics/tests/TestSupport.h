#pragma once
// Small helpers of the graphics tests: bitmaps as text pictures, the Qt back end started once.
#include <string>
#include <vector>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/PaintDevice.h"

// One character per device pixel, rows separated by '/': 'X' where the pixel has `ink`, '.' elsewhere.
std::string Picture(TBitmap& bmp, TColor ink);
// A white 32-bit bitmap.
void WhiteBitmap(TBitmap& bmp, Integer width, Integer height);
// A 32-bit bitmap of pixels from a simple generator; their unused high byte is set as well, which
// drawing must leave out of account.
void Noise(TBitmap& bmp, Integer width, Integer height, Cardinal seed);
// A bitmap's pixels, row by row, as they are held.
std::vector<Cardinal> PixelsOf(TBitmap& bmp);

// A white raster device of `ratio` pixels per unit along each side; it notes the device area
// drawings touch.
class TDenseDevice : public TPaintDevice {
public:
    TDenseDevice(Integer width, Integer height, Integer ratio)
        : Width(width), Height(height), Ratio(ratio), Pixels(size_t(width) * height * ratio * ratio, 0xFFFFFF)
    {
    }
    bool GetPixels(TPixelBuffer& buffer) override
    {
        buffer = {Pixels.data(), Width * Ratio, Height * Ratio, Width * Ratio};
        return true;
    }
    TSize DeviceSize() const override { return {Width, Height}; }
    Integer PixelRatio() const override { return Ratio; }
    void Changed(const TRect& area) override { UnionRect(Touched, Touched, area); }
    Cardinal At(Integer x, Integer y) const { return Pixels[size_t(y) * Width * Ratio + x] & 0xFFFFFF; }

    Integer Width, Height, Ratio;
    std::vector<Cardinal> Pixels;
    TRect Touched{};
};
