// A text of 100 000 characters of each kind of writing drawn on a picture of 400 x 300, timed
// beside a Latin text of the same length: the counter "x Latin" is the text's time as a multiple
// of the Latin one's.  Every kind costs in proportion to its length, as the Latin text does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"

namespace {

// Seconds to draw the text once on a picture of 400 x 300.
double Drawn(const String& text)
{
    TBitmap picture(400, 300);
    const auto start = std::chrono::steady_clock::now();
    picture.Canvas().TextOut(0, 100, text);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DrawALongText(benchmark::State& state)
{
    TestInitialize();
    const TScriptText& kind = ScriptTexts()[size_t(state.range(0))];
    const String text = ScriptText(kind, 100000), latin = ScriptText(ScriptTexts().front(), 100000);
    state.SetLabel(kind.Name);
    double seconds = 0, latinSeconds = 0;
    for (auto _ : state) {
        const double taken = Drawn(text);
        latinSeconds += Drawn(latin);
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["x Latin"] = seconds / latinSeconds;
}

}  // namespace

BENCHMARK(DrawALongText)->DenseRange(0, Integer(ScriptTexts().size()) - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
