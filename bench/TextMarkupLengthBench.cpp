// The list box's markup measured, drawn, hit-tested and highlighted as the list does it, for markups
// of a piece repeated 100 to 1600 times: the layout's own work grows with the length.  A piece with
// no blank and no tag ("unsize=...", "a<tab>") makes the whole markup one chunk, which the font
// engine shapes whole, at a cost that grows faster once the chunk is some thousands of characters.
#include <benchmark/benchmark.h>

#include "listcontrols/GxHTML.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

namespace {

// The pieces repeated after a first paragraph.
const char* const Pieces[] = {"x</\">",  "unsize=\"4\">",         "a\t",
                              "<b>x</b> ", "<a href=\"u\">l</a> ", "<font size=\"4\">y", "<p>z</p>"};

void LayOutRepeatedMarkup(benchmark::State& state)
{
    TestInitialize();
    TBitmap page(200, 150);
    const String piece = Pieces[state.range(0)];
    String markup = "<p align=center>F<sub>s</sub> = 1.5</p>";
    for (int k = 0; k < state.range(1); ++k) markup += piece;
    const TRect area{0, 0, 200, 150};
    for (auto _ : state) {
        THTMLRenderParams params;
        THTMLRenderResult result;
        params.MeasureOnly = true;
        RenderMiniHTML(page.Canvas(), markup, area, params, result);
        params.MeasureOnly = false;
        RenderMiniHTML(page.Canvas(), markup, area, params, result);
        params.HitTestPass = true;
        params.PointX = 50;
        params.PointY = 20;
        RenderMiniHTML(page.Canvas(), markup, area, params, result);
        String highlighted;
        InsertHighlightTags(markup, "x", "hi", highlighted, false);
        params.HitTestPass = false;
        RenderMiniHTML(page.Canvas(), highlighted, area, params, result);
        benchmark::DoNotOptimize(result.TotalHeight);
    }
    state.SetComplexityN(state.range(1));
}
BENCHMARK(LayOutRepeatedMarkup)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {100, 400, 1600}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
