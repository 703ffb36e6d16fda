// A text of each kind of the clusters that cost the most to measure, of each kind of the emoji
// lines whose letters around them decide their measuring or order, and a Latin text beside them,
// of 1 000 to 150 000 units: recorded onto a metafile canvas (which measures each character's
// advance), the recording read and played on a picture of 400 x 300 at one and at two pixels a
// unit, as the reader campaign uses a picture; and drawn, played stretched and printed as the
// campaign uses each.  The counter "us/unit" is the time over the text's length; a text that
// costs in proportion to its length keeps it as the text grows.  The once-run of the benchmarks
// in the tests (DORVANE_BENCH_ONCE set) takes the texts 1 000 units long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"

namespace {

// The kinds of text: 0 Latin, then each of the cluster texts, then each of the emoji lines.
const TScriptText& Kind(int64_t index)
{
    if (index == 0) return ScriptTexts().front();
    if (size_t(index - 1) < ClusterTexts().size()) return ClusterTexts()[size_t(index - 1)];
    return EmojiLineTexts()[size_t(index - 1) - ClusterTexts().size()];
}
const Integer Kinds = Integer(1 + ClusterTexts().size() + EmojiLineTexts().size());

// The text of the benchmark's kind and length (its first two arguments), its kind the label.
String TextOf(benchmark::State& state)
{
    const TScriptText& kind = Kind(state.range(0));
    state.SetLabel(kind.Name);
    return ScriptText(kind, std::getenv("DORVANE_BENCH_ONCE") ? std::min<Integer>(Integer(state.range(1)), 1000)
                                                              : Integer(state.range(1)));
}

// The text recorded from (0, 100) on a picture of 400 x 300.
void Record(TMetafile& picture, const String& text)
{
    picture.SetSize(400, 300);
    TMetafileCanvas canvas(picture);
    canvas.TextOut(0, 100, text);
}

// The text recorded, read back and played.
void RecordAndPlay(const String& text)
{
    TMetafile recorded;
    Record(recorded, text);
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

// The font engine keeps what it measured last: another text is measured first.
void MeasureAnother()
{
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    FontEngine().PartialWidths(font, "x");
    FontEngine().TextWidth(font, "x");
}

// Arguments: the kind and the text's length in units.
void RecordAndPlayALongText(benchmark::State& state)
{
    TestInitialize();
    const String text = TextOf(state);
    double seconds = 0;
    for (auto _ : state) {
        MeasureAnother();
        const auto start = std::chrono::steady_clock::now();
        RecordAndPlay(text);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["us/unit"] = seconds * 1e6 / double(state.iterations()) / double(text.Length());
}

// What is done with a text: drawn on a picture of 400 x 300; recorded, and the recording played
// stretched over a picture of 200 x 150 (its letters laid one by one where their advances put
// them) at one pixel a unit and at two; or the recording printed on a page.
enum TUse { UseDrawn, UsePlayedStretched, UsePlayedStretchedDense, UsePrinted };

// Arguments: the kind, the text's length in units and the use.
void UseALongText(benchmark::State& state)
{
    TestInitialize();
    const String text = TextOf(state);
    const TUse use = TUse(state.range(2));
    TMetafile recorded;
    Record(recorded, text);
    const TempFolder folder;
    double seconds = 0;
    for (auto _ : state) {
        MeasureAnother();
        const auto start = std::chrono::steady_clock::now();
        if (use == UseDrawn) {
            TBitmap picture(400, 300);
            picture.Canvas().TextOut(0, 100, text);
        } else if (use == UsePrinted) {
            TPrinter printer;
            printer.SetOutputFileName(String(folder / "text.pdf"));
            printer.BeginDoc();
            printer.Canvas().StretchDraw(Rect(0, 0, printer.PageWidth(), printer.PageHeight()), recorded);
            printer.EndDoc();
        } else {
            TBitmap picture(200, 150);
            picture.SetPixelRatio(use == UsePlayedStretchedDense ? 2 : 1);
            picture.Canvas().StretchDraw(Rect(0, 0, 200, 150), recorded);
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += taken;
        state.SetIterationTime(taken);
    }
    state.counters["us/unit"] = seconds * 1e6 / double(state.iterations()) / double(text.Length());
}

}  // namespace

BENCHMARK(RecordAndPlayALongText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Kinds - 1, 1), {1000, 3000, 10000, 30000, 150000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UseALongText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Kinds - 1, 1), {10000, 30000, 150000},
                   {UseDrawn, UsePlayedStretched, UsePlayedStretchedDense, UsePrinted}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
