#pragma once
// A picture drawn with the toolkit's own painter, without antialiasing, its text in the fonts the
// canvas draws with: the yardstick the benchmarks hold the canvas's drawing to (this header is
// Qt-free).
#include <memory>

#include "platform/graphics/Backend.h"
#include "platform/graphics/Graphics.h"

class TToolkitPicture {
public:
    // A white picture of the size.
    TToolkitPicture(Integer width, Integer height);
    ~TToolkitPicture();
    TToolkitPicture(const TToolkitPicture&) = delete;
    TToolkitPicture& operator=(const TToolkitPicture&) = delete;

    // The rectangle's outline in a black pen one pixel wide, its right and bottom edges
    // exclusive, as the canvas draws them.
    void OutlineRectangle(const TRect& r);
    // An ellipse in the box, right and bottom edges exclusive: outlined in a black pen one pixel
    // wide or not, filled in the colour or not (clNone).
    void Ellipse(const TRect& box, bool outlined, TColor fill);
    // An arc, a pie or a chord of the ellipse in the box, right and bottom edges exclusive: the
    // counter-clockwise turn from the radial through `start` to the radial through `end`,
    // outlined and filled as an ellipse (an arc is never filled).
    enum class TCurve { Arc, Pie, Chord };
    void Curve(TCurve kind, const TRect& box, TPoint start, TPoint end, bool outlined, TColor fill);
    // The rectangle filled in the colour, right and bottom edges exclusive.
    void FillRect(const TRect& r, TColor colour);
    // The text in black on one line, its top-left corner at (x, y).
    void TextOut(const TFontSpec& font, Integer x, Integer y, const String& text);
    // The text in black in the box from its top-left corner, its tabs expanded: on one line, or
    // broken into lines at its blanks to fit the box's width.
    void BoxedText(const TFontSpec& font, const TRect& box, const String& text, bool wrapped);
    TColor Pixel(Integer x, Integer y) const;

private:
    template <class Draw>
    void Shape(const TRect& box, bool outlined, TColor fill, Draw draw);
    struct TPainted;
    std::unique_ptr<TPainted> F;
};
