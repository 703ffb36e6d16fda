/*
 * Both tools here listen through the one global CanvasOperationHook, copying pen, brush and font
 * values at each operation or tracking device sizes.
 */
#include "platform/testing/CanvasRecording.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/CanvasHook.h"

TCanvasRecording::TCanvasRecording()
{
    CanvasOperationHook = [this](TCanvas& canvas, const TCanvasOp& op) {
        const TFont& font = canvas.Font();
        FDrawings.push_back({op, canvas.Pen().Color(), canvas.Pen().Width(), canvas.Pen().Style(),
                             canvas.Brush().Color(), canvas.Brush().Style(), font.Name(), font.Size(), font.Style(),
                             font.Color()});
    };
}

TCanvasRecording::~TCanvasRecording() { CanvasOperationHook = nullptr; }

TSize LargestPicturesDrawnOn(const std::function<void()>& action)
{
    // Each side grows on its own: pictures of 300 x 20 and 40 x 200 give 300 x 200; no drawing
    // gives 0 x 0.
    TSize largest{0, 0};
    // The hook set before is not called meanwhile, so a live recording misses what the action
    // draws.
    const auto hook = std::exchange(CanvasOperationHook, [&](TCanvas& canvas, const TCanvasOp&) {
        if (!canvas.Device()) return;
        largest.cx = std::max(largest.cx, canvas.Device()->DeviceSize().cx);
        largest.cy = std::max(largest.cy, canvas.Device()->DeviceSize().cy);
    });
    try {
        action();
    } catch (...) {
        // The temporary hook refers to the local size, so it must not outlive this call.
        CanvasOperationHook = hook;
        throw;
    }
    CanvasOperationHook = hook;
    return largest;
}
