// Ellipses over the whole of a picture (filled with an outline, the outline alone, filled without
// a pen), a pie, an arc and a chord of that ellipse turning from its top-right corner to its
// bottom-right one (three quarters of it and more), and 64 small fills spread over it (16 x 16 and
// 3 x 3), at 400 x 300 and 4000 x 3000, on the canvas and, beside each, with the toolkit's own
// painter, the yardstick the canvas is held to (within three times its time): a shape costs the
// pixels it paints, its outline its perimeter.
#include <benchmark/benchmark.h>

#include "platform/backend/qt/QtPainterPicture.h"
#include "platform/graphics/Bitmaps.h"

namespace {

enum class TShape { FilledEllipse, EllipseOutline, EllipseWithoutPen, Pie, Arc, Chord, SmallFills, TinyFills };

// The picture's width; it is three quarters as high.
Integer WidthOf(const benchmark::State& state) { return Integer(state.range(0)); }

// The 64 fills' rectangles: one in each of 8 x 8 parts of the picture, at its top-left corner.
TRect FillOf(Integer i, Integer side, Integer width, Integer height)
{
    const Integer left = i % 8 * width / 8, top = i / 8 * height / 8;
    return Rect(left, top, left + side, top + side);
}

bool Fills(TShape shape) { return shape == TShape::SmallFills || shape == TShape::TinyFills; }
Integer SideOf(TShape shape) { return shape == TShape::SmallFills ? 16 : 3; }
bool Curved(TShape shape) { return shape == TShape::Pie || shape == TShape::Arc || shape == TShape::Chord; }

void OnTheCanvas(benchmark::State& state, TShape shape)
{
    const Integer width = WidthOf(state), height = width * 3 / 4;
    TBitmap picture(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clRed);
    if (shape == TShape::EllipseOutline) canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (shape == TShape::EllipseWithoutPen) canvas.Pen().SetStyle(TPenStyle::psClear);
    for (auto _ : state) {
        if (shape == TShape::Pie) canvas.Pie(0, 0, width, height, width, 0, width, height);
        else if (shape == TShape::Arc) canvas.Arc(0, 0, width, height, width, 0, width, height);
        else if (shape == TShape::Chord) canvas.Chord(0, 0, width, height, width, 0, width, height);
        else if (!Fills(shape)) canvas.Ellipse(0, 0, width, height);
        else
            for (Integer i = 0; i < 64; ++i) canvas.FillRect(FillOf(i, SideOf(shape), width, height));
    }
}

void WithTheToolkitsPainter(benchmark::State& state, TShape shape)
{
    const Integer width = WidthOf(state), height = width * 3 / 4;
    TToolkitPicture picture(width, height);
    const TColor fill = shape == TShape::EllipseOutline ? clNone : clRed;
    const auto curve = shape == TShape::Pie ? TToolkitPicture::TCurve::Pie
                       : shape == TShape::Arc ? TToolkitPicture::TCurve::Arc : TToolkitPicture::TCurve::Chord;
    for (auto _ : state) {
        if (Curved(shape)) picture.Curve(curve, Rect(0, 0, width, height), {width, 0}, {width, height}, true, fill);
        else if (!Fills(shape)) picture.Ellipse(Rect(0, 0, width, height), shape != TShape::EllipseWithoutPen, fill);
        else
            for (Integer i = 0; i < 64; ++i) picture.FillRect(FillOf(i, SideOf(shape), width, height), clRed);
    }
}

// The canvas's drawings first: the painter's ellipses drawn with a pen leave drawing after them
// slower for the rest of the run.
#define SHAPE_BENCHMARK(drawing, shape) \
    BENCHMARK_CAPTURE(drawing, shape, TShape::shape)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond)
SHAPE_BENCHMARK(OnTheCanvas, FilledEllipse);
SHAPE_BENCHMARK(OnTheCanvas, EllipseOutline);
SHAPE_BENCHMARK(OnTheCanvas, EllipseWithoutPen);
SHAPE_BENCHMARK(OnTheCanvas, Pie);
SHAPE_BENCHMARK(OnTheCanvas, Arc);
SHAPE_BENCHMARK(OnTheCanvas, Chord);
SHAPE_BENCHMARK(OnTheCanvas, SmallFills);
SHAPE_BENCHMARK(OnTheCanvas, TinyFills);
SHAPE_BENCHMARK(WithTheToolkitsPainter, FilledEllipse);
SHAPE_BENCHMARK(WithTheToolkitsPainter, EllipseOutline);
SHAPE_BENCHMARK(WithTheToolkitsPainter, EllipseWithoutPen);
SHAPE_BENCHMARK(WithTheToolkitsPainter, Pie);
SHAPE_BENCHMARK(WithTheToolkitsPainter, Arc);
SHAPE_BENCHMARK(WithTheToolkitsPainter, Chord);
SHAPE_BENCHMARK(WithTheToolkitsPainter, SmallFills);
SHAPE_BENCHMARK(WithTheToolkitsPainter, TinyFills);

}  // namespace
