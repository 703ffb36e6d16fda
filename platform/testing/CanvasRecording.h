#pragma once
// A record of what canvases draw: every drawing operation of every canvas, in order, with the pen,
// brush and font it was drawn with, from the recording's creation until it is freed; and the
// largest pictures drawn on while something runs.
#include <functional>
#include <vector>

#include "platform/graphics/Canvas.h"

struct TRecordedDrawing {
    TCanvasOp Op;
    TColor PenColor;
    Integer PenWidth;
    TPenStyle PenStyle;
    TColor BrushColor;
    TBrushStyle BrushStyle;
    String FontName;
    Integer FontSize;
    TFontStyles FontStyle;
    TColor FontColor;
};

class TCanvasRecording {
public:
    TCanvasRecording();
    ~TCanvasRecording();
    TCanvasRecording(const TCanvasRecording&) = delete;
    TCanvasRecording& operator=(const TCanvasRecording&) = delete;
    const std::vector<TRecordedDrawing>& Drawings() const { return FDrawings; }

private:
    std::vector<TRecordedDrawing> FDrawings;
};

// The largest width and the largest height among the pictures canvases draw on while `action`
// runs (a window's surface, a bitmap, a layer over a native window).
TSize LargestPicturesDrawnOn(const std::function<void()>& action);
