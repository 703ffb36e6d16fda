// Text of each kind of writing drawn by the canvas and, beside it, by the toolkit's painter: 20
// letters or 100 000 units, written out (TextOut), or on one line or broken into lines at its
// blanks in a box (DrawText, its tabs expanded, beside the painter's own drawing in a box), over a
// picture of 400 x 300 and of 4000 x 3000 from its top-left corner.  The counter "x painter" is
// the canvas's time as a multiple of the painter's; every kind should stay within five times, and
// 20 letters within three.  The once-run of the benchmarks in the tests (DORVANE_BENCH_ONCE set)
// draws the long texts 1 000 units long: every row runs, in a fraction of the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/backend/qt/QtPainterPicture.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/GdiApi.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"

namespace {

template <class Draw>
double Seconds(Draw draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the kind of writing, the way it is drawn (TextOut, one line or wrapped), the picture's
// width (it is three quarters as high) and the text's length in units.
enum TWay { ByTextOut, OnOneLine, Wrapped };
void DrawTextBesideThePainter(benchmark::State& state)
{
    TestInitialize();
    const TScriptText& kind = ScriptTexts()[size_t(state.range(0))];
    const TWay way = TWay(state.range(1));
    const bool wrapped = way == Wrapped;
    const Integer width = Integer(state.range(2)), height = width * 3 / 4;
    const Integer length = Integer(state.range(3));
    const String text = ScriptText(kind, std::getenv("DORVANE_BENCH_ONCE") ? std::min<Integer>(length, 1000) : length);
    state.SetLabel(std::string(kind.Name) + (way == ByTextOut ? " TextOut" : wrapped ? " wrapped" : " one line"));
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    TBitmap picture(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetName(font.Name);
    canvas.Font().SetHeight(font.Height);
    TToolkitPicture toolkit(width, height);
    const UINT format = DT_EXPANDTABS | DT_NOPREFIX | (wrapped ? DT_WORDBREAK : DT_SINGLELINE);
    double seconds = 0, painterSeconds = 0;
    for (auto _ : state) {
        const double taken = Seconds([&] {
            TRect box = Rect(0, 0, width, height);
            if (way == ByTextOut) canvas.TextOut(0, 0, text);
            else DrawText(canvas.Handle(), text, -1, &box, format);
        });
        painterSeconds += Seconds([&] {
            if (way == ByTextOut) toolkit.TextOut(font, 0, 0, text);
            else toolkit.BoxedText(font, Rect(0, 0, width, height), text, wrapped);
        });
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["x painter"] = seconds / painterSeconds;
}

}  // namespace

BENCHMARK(DrawTextBesideThePainter)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Integer(ScriptTexts().size()) - 1, 1), {ByTextOut, OnOneLine, Wrapped}, {400, 4000}, {20, 100000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
