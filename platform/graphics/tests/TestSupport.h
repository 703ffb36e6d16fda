#pragma once
// Small helpers of the graphics tests: bitmaps as text pictures, the Qt back end started once.
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/PaintDevice.h"

// One character per device pixel, rows separated by '/': 'X' where the pixel has `ink`, '.' elsewhere.
std::string Picture(TBitmap& bmp, TColor ink);
// A white 32-bit bitmap of `ratio` pixels a unit.
void WhiteBitmap(TBitmap& bmp, Integer width, Integer height, Integer ratio = 1);
// A 32-bit bitmap of pixels from a simple generator; their unused high byte is set as well, which
// drawing must leave out of account.
void Noise(TBitmap& bmp, Integer width, Integer height, Cardinal seed);
// The rows of an 8 x 8 monochrome pattern, top first: an L and a slanting stroke, its 0 bits the ink.
extern const Byte MonochromePatternRows[8];
// That pattern as a 1-bit bitmap.
void MonochromePattern(TBitmap& pattern);
// A bitmap's pixels, row by row, as they are held.
std::vector<Cardinal> PixelsOf(TBitmap& bmp);
// A picture read from the bytes of a metafile, as a file is read.
void LoadMetafile(TMetafile& mf, const std::string& bytes);

// User-styled navy pens on 32 x 20 units: dashes of 3 and 1 units and gaps of 2 and 3 across row 2
// in transparent mode and around the rectangle (2, 5)-(30, 18); dashes of 4 and 1 and a gap of 2
// (an odd count of lengths) in opaque mode over lime along a polyline within it.
void UserStyledPens(TCanvas& c);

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

// Figures drawn with a navy pen of some width on 40 x 32 units: along the axes but for the pen's
// round ends and joins at `Ends`, a pen of w units takes the units (w - 1) / 2 before its course
// and w / 2 after it at every scale.
struct TPenFigure {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    std::vector<TPoint> Ends;
    bool Straight = true;   // false: a round figure, its pixels at each scale its own
};
// A rectangle (8, 6)-(30, 24) filled yellow; lines across at row 15 from column 4 to 36 and down
// at column 19 from row 3 to 29; a polyline from (6, 6) round to (6, 26) by (34, 6) and (34, 26);
// an ellipse in (6, 4)-(34, 28).
const std::vector<TPenFigure>& PenFigures();
// The pixels of a picture of width x height units drawn at `ratio` pixels a unit where `a` and `b`
// (pixel colours by column and row) differ, but for those within `reach` units of the points.
Integer DifferingAwayFrom(Integer width, Integer height, Integer ratio, const std::function<Cardinal(Integer, Integer)>& a,
                          const std::function<Cardinal(Integer, Integer)>& b, const std::vector<TPoint>& points,
                          Integer reach);
// The box of the pixels other than white of a picture of width x height pixels.
TRect PaintedBox(Integer width, Integer height, const std::function<Cardinal(Integer, Integer)>& at);

// Lines read right to left or of both directions, as a section's or a joint's caption may be:
// Hebrew and Arabic, alone and with digits and Latin words among them, one held in the other
// direction by an override.
const std::vector<String>& TwoWayLines();
// The share of the ink pixels of either of two pictures of width x height pixels of one line of
// text, the larger, with no ink of the other within a pixel of them, where the columns `drawn`'s
// ink takes, from its first to its last, are spread over those `played`'s takes: the same letters
// in the same order, along a line that may be a little longer or shorter.  1 where either holds no
// ink.
double UnmatchedInkAlongTheLine(Integer width, Integer height, const std::function<bool(Integer, Integer)>& played,
                                const std::function<bool(Integer, Integer)>& drawn);
