#pragma once
// A picture drawn with the toolkit's own painter, without antialiasing: the yardstick the
// benchmarks hold the canvas's drawing to (this header is Qt-free).
#include <memory>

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
    // The rectangle filled in the colour, right and bottom edges exclusive.
    void FillRect(const TRect& r, TColor colour);
    TColor Pixel(Integer x, Integer y) const;

private:
    struct TPainted;
    std::unique_ptr<TPainted> F;
};
