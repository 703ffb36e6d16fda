// Drawing a line of the list box's markup made of a letter and a tab repeated (up to 400 times)
// onto a bitmap: every tab is expanded to spaces by measuring the text before it.
#include <benchmark/benchmark.h>

#include "listcontrols/GxHTML.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

namespace {

void DrawMarkupOfLettersAndTabs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TestInitialize();
    TBitmap page(400, 40);
    page.Canvas().Font().SetName("Tahoma");
    page.Canvas().Font().SetHeight(-11);
    String markup;
    for (int k = 0; k < count; ++k) markup += "a\t";
    THTMLRenderParams params;
    params.Wrap = false;
    for (auto _ : state) {
        THTMLRenderResult result;
        RenderMiniHTML(page.Canvas(), markup, TRect{0, 0, 400, 40}, params, result);
        if (result.WidestLine <= 0) state.SkipWithError("nothing was laid out");
        benchmark::DoNotOptimize(result.WidestLine);
    }
}
// A few hundred pairs took tens of seconds while every added space measured the whole text again.
BENCHMARK(DrawMarkupOfLettersAndTabs)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
