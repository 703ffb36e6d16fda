// Drawing a line of the list box's markup made of a letter and a tab repeated (up to 400 times)
// onto a bitmap: every tab is expanded to spaces by measuring the text before it; and a paragraph
// whose line height is a run of up to 30 000 digits, a number beyond the doubles.
#include <benchmark/benchmark.h>

#include <string>

#include "listcontrols/GxHTML.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

namespace {

// The markup drawn onto a bitmap of 400 x 40 pixels in Tahoma, again and again.
void DrawMarkup(benchmark::State& state, const String& markup, const THTMLRenderParams& params)
{
    TestInitialize();
    TBitmap page(400, 40);
    page.Canvas().Font().SetName("Tahoma");
    page.Canvas().Font().SetHeight(-11);
    for (auto _ : state) {
        THTMLRenderResult result;
        RenderMiniHTML(page.Canvas(), markup, TRect{0, 0, 400, 40}, params, result);
        if (result.WidestLine <= 0) state.SkipWithError("nothing was laid out");
        benchmark::DoNotOptimize(result.WidestLine);
    }
}

void DrawMarkupOfLettersAndTabs(benchmark::State& state)
{
    String markup;
    for (int k = 0; k < state.range(0); ++k) markup += "a\t";
    THTMLRenderParams params;
    params.Wrap = false;
    DrawMarkup(state, markup, params);
}
// A few hundred pairs took tens of seconds while every added space measured the whole text again.
BENCHMARK(DrawMarkupOfLettersAndTabs)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void DrawMarkupOfALongLineHeight(benchmark::State& state)
{
    const std::string digits(static_cast<size_t>(state.range(0)), '7');
    DrawMarkup(state, String(("<p line-height=\"" + digits + "\">a</p>").c_str()), THTMLRenderParams{});
}
// The digits were read again less the last one while no double held them: 30 000 took seconds.
BENCHMARK(DrawMarkupOfALongLineHeight)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
