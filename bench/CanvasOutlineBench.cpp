// A rectangle outlined with a pen one pixel wide around the whole of a picture, from 400 x 300 to
// 4000 x 3000, on the canvas and, beside it, with the toolkit's own painter on an image of the
// same size: an outline costs its perimeter, not its box (the canvas took 0.99 ms at 4000 x 3000,
// 37 times what it took at 400 x 300 and nine times the painter).  The toolkit is reached here
// directly, as the yardstick the canvas is held to.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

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
    const int width = WidthOf(state), height = width * 3 / 4;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    for (auto _ : state) painter.drawRect(0, 0, width - 1, height - 1);
}
BENCHMARK(OutlineTheWholePictureWithTheToolkitsPainter)->Arg(400)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
