#pragma once
// Ellipses and fills drawn with the toolkit's own painter on a picture of its own, without
// antialiasing: the yardstick the benchmarks hold the canvas's shapes and fills to (this header is
// Qt-free).
#include <memory>

#include "platform/graphics/Graphics.h"

class TToolkitShapes {
public:
    // A white picture of the size, drawn on with a black pen one pixel wide and no brush.
    TToolkitShapes(Integer width, Integer height);
    ~TToolkitShapes();
    TToolkitShapes(const TToolkitShapes&) = delete;
    TToolkitShapes& operator=(const TToolkitShapes&) = delete;

    // The black pen one pixel wide, or none.
    void SetPen(bool drawn);
    // A solid brush of the colour; clNone: none.
    void SetBrush(TColor colour);
    // An ellipse in the box, its right and bottom edges exclusive, as the canvas's.
    void Ellipse(const TRect& box);
    // The rectangle filled in the colour, its right and bottom edges exclusive.
    void FillRect(const TRect& r, TColor colour);
    TColor Pixel(Integer x, Integer y) const;

private:
    struct TPainted;
    std::unique_ptr<TPainted> F;
};
