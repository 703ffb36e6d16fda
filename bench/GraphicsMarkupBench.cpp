// Highlighting every occurrence of a letter in a markup of a piece repeated 1 000 to 16 000 times,
// as the drawing object's highlight does it and, for comparison, as the list box's highlight does
// it: both take a time in proportion to the markup's length.
#include <benchmark/benchmark.h>

#include "graphics/GxGraphicsHTMLEngine.h"
#include "listcontrols/GxHTML.h"

namespace {

// The pieces repeated: bold runs, and brackets never closed, which the highlight shows escaped.
// One "b" in each.
const char* const Pieces[] = {"<b>ab</b>c ", "b < c "};

String Repeated(const benchmark::State& state)
{
    String markup;
    for (int k = 0; k < state.range(1); ++k) markup += Pieces[state.range(0)];
    return markup;
}

void HighlightInGraphicsMarkup(benchmark::State& state)
{
    const String markup = Repeated(state);
    for (auto _ : state) {
        const String highlighted = HilightHTMLText(markup, "b", "HI", true);
        if (highlighted.Length() <= markup.Length()) state.SkipWithError("nothing was highlighted");
        benchmark::DoNotOptimize(highlighted.Length());
    }
    state.SetComplexityN(state.range(1));
}
// 16 000 matches took seconds while each one searched the markup from its start.
BENCHMARK(HighlightInGraphicsMarkup)
    ->ArgsProduct({{0, 1}, {1000, 4000, 16000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void HighlightInListMarkup(benchmark::State& state)
{
    const String markup = Repeated(state);
    for (auto _ : state) {
        String highlighted;
        InsertHighlightTags(markup, "b", "hi", highlighted, true);
        benchmark::DoNotOptimize(highlighted.Length());
    }
    state.SetComplexityN(state.range(1));
}
BENCHMARK(HighlightInListMarkup)
    ->ArgsProduct({{0, 1}, {1000, 4000, 16000}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
