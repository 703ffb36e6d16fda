// A rectangle outlined with a pen one pixel wide around the whole of a picture, from 400 x 300 to
// 4000 x 3000, on the canvas and, beside it, with the toolkit's own painter on a picture of the
// same size, the yardstick the canvas is held to: an outline costs its perimeter, not its box.
#include <benchmark/benchmark.h>

#include "platform/backend/qt/QtPainterPicture.h"
#include "platform/graphics/Bitmaps.h"

namespace {

// The picture's width; it is three quarters as high.
Integer WidthOf(const benchmark::State& state) { return Integer(state.range(0)); }

void OutlineTheWholePictureOnTheCanvas(benchmark::State& state)
{
    const Integer width = WidthOf(state), height = width * 3 / 4;
    TBitmap picture(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    for (auto _ : state) canvas.Rectangle(0, 0, width, height);
}
BENCHMARK(OutlineTheWholePictureOnTheCanvas)->Arg(400)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void OutlineTheWholePictureWithTheToolkitsPainter(benchmark::State& state)
{
    const Integer width = WidthOf(state), height = width * 3 / 4;
    TToolkitPicture picture(width, height);
    for (auto _ : state) picture.OutlineRectangle(Rect(0, 0, width, height));
}
BENCHMARK(OutlineTheWholePictureWithTheToolkitsPainter)->Arg(400)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
