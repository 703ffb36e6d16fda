// A text of 100 000 characters of each kind of writing drawn on a picture of 400 x 300, and
// recorded in a picture of 400 x 300 played half as large again on a screen of one and of two
// pixels a unit and on paper, timed beside a Latin text of the same length: the counter "x Latin"
// is the text's time as a multiple of the Latin one's.  Every kind costs in proportion to its
// length, as the Latin text does.  The once-run of the benchmarks in the tests (DORVANE_BENCH_ONCE
// set) plays texts 1 000 units long.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/tests/TempFolder.h"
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

// Where a recorded text is played: on a screen of one or of two pixels a unit, or printed.
enum TPlace { OnAScreen, OnADenseScreen, OnPaper };

// Seconds to play the text recorded at (0, 100) of a picture of 400 x 300, stretched to 600 x 450.
double Played(const String& text, TPlace place)
{
    TMetafile picture;
    picture.SetSize(400, 300);
    {
        TMetafileCanvas recording(picture);
        recording.TextOut(0, 100, text);
    }
    const TRect stretched = Rect(0, 0, 600, 450);
    if (place == OnPaper) {
        const TempFolder folder;
        TPrinter printer;
        printer.SetOutputFileName(String(folder / "text.pdf"));
        printer.BeginDoc();
        const auto start = std::chrono::steady_clock::now();
        printer.Canvas().StretchDraw(stretched, picture);
        printer.EndDoc();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    TBitmap screen(600, 450);
    screen.SetPixelRatio(place == OnADenseScreen ? 2 : 1);
    const auto start = std::chrono::steady_clock::now();
    screen.Canvas().StretchDraw(stretched, picture);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the kind of writing and where it is played.
void PlayALongRecordedText(benchmark::State& state)
{
    TestInitialize();
    const TScriptText& kind = ScriptTexts()[size_t(state.range(0))];
    const TPlace place = TPlace(state.range(1));
    const Integer length = std::getenv("DORVANE_BENCH_ONCE") ? 1000 : 100000;
    const String text = ScriptText(kind, length), latin = ScriptText(ScriptTexts().front(), length);
    state.SetLabel(std::string(kind.Name) + (place == OnAScreen ? " on a screen" : place == OnADenseScreen ? " on a dense screen" : " on paper"));
    double seconds = 0, latinSeconds = 0;
    for (auto _ : state) {
        const double taken = Played(text, place);
        latinSeconds += Played(latin, place);
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["x Latin"] = seconds / latinSeconds;
}

}  // namespace

BENCHMARK(DrawALongText)->DenseRange(0, Integer(ScriptTexts().size()) - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlayALongRecordedText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Integer(ScriptTexts().size()) - 1, 1), {OnAScreen, OnADenseScreen, OnPaper}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
