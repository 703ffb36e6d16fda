// A text of each kind of the clusters that cost the most to measure, and a Latin text beside them,
// of 1 000 to 150 000 units: recorded onto a metafile canvas (which measures each character's
// advance), the recording read and played on a picture of 400 x 300 at one and at two pixels a
// unit, as the reader campaign uses a picture.  The counter "us/unit" is the time over the text's
// length; a text that costs in proportion to its length keeps it as the text grows.  The
// once-run of the benchmarks in the tests (DORVANE_BENCH_ONCE set) takes the texts 1 000 units
// long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Metafile.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"

namespace {

// The text recorded from (0, 100) on a picture of 400 x 300, read back and played.
void RecordAndPlay(const String& text)
{
    TMetafile recorded;
    recorded.SetSize(400, 300);
    {
        TMetafileCanvas canvas(recorded);
        canvas.TextOut(0, 100, text);
    }
    TMemoryStream stream;
    recorded.SaveToStream(stream);
    stream.SetPosition(0);
    TMetafile read;
    read.LoadFromStream(stream);
    for (const Integer ratio : {1, 2}) {
        TBitmap screen(400, 300);
        screen.SetPixelRatio(ratio);
        screen.Canvas().Draw(0, 0, read);
    }
}

// Arguments: the kind (0 Latin, then each of the cluster texts) and the text's length in units.
void RecordAndPlayALongText(benchmark::State& state)
{
    TestInitialize();
    const TScriptText& kind = state.range(0) == 0 ? ScriptTexts().front() : ClusterTexts()[size_t(state.range(0) - 1)];
    const Integer length = std::getenv("DORVANE_BENCH_ONCE") ? std::min<Integer>(Integer(state.range(1)), 1000) : Integer(state.range(1));
    const String text = ScriptText(kind, length);
    state.SetLabel(kind.Name);
    const TFontSpec font{"Tahoma", -11};
    double seconds = 0;
    for (auto _ : state) {
        // the font engine keeps what it measured last: another text is measured first
        FontEngine().PartialWidths(font, "x");
        FontEngine().TextWidth(font, "x");
        const auto start = std::chrono::steady_clock::now();
        RecordAndPlay(text);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["us/unit"] = seconds * 1e6 / double(state.iterations()) / double(length);
}

}  // namespace

BENCHMARK(RecordAndPlayALongText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Integer(ClusterTexts().size()), 1), {1000, 3000, 10000, 30000, 150000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
