#pragma once
// Drawing the canvas's operations with a QPainter, on devices that have no pixels of their own
// (the printer).  Coordinates go through the canvas's mapping to device units; no antialiasing.
#include <QPainter>

#include "platform/graphics/Canvas.h"

namespace qtbackend {

// The canvas's clip region (device units) as the painter's clip; none: no clipping.
void SetClip(QPainter& painter, const std::optional<TRegion>& clip);
// The box less the holes (rectangles within it, apart) as the painter's clip.
void SetClipAround(QPainter& painter, const TRect& box, std::vector<TRect> holes);
// The device area an operation may paint, with room for its pen (a line's along its course); none
// for a text, whose letters may turn and overhang.
std::optional<TRegion> PaintedArea(TCanvas& canvas, const TCanvasOp& op);
// One operation, within the painter's clip.
void PaintOp(QPainter& painter, TCanvas& canvas, const TCanvasOp& op);
// One operation within a clip of more pieces than a page should carry: drawn into an image of the
// part of `box` (device units) the clip reaches, its pixels outside the clip left transparent,
// and the image put on the page.  The image has the pixels of the picture being played where it
// is drawn larger than the page's pixels, else the page's, at most 4000 x 3000 of them.
void PaintOpClippedInAnImage(QPainter& painter, TCanvas& canvas, const TCanvasOp& op, const TRegion& clip, TRect box);

}  // namespace qtbackend
