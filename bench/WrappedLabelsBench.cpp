// Word-wrapped labels of long captions, read from a form description and shown (shown, resized
// smaller and larger, grabbed), beside the same form whose label has an empty caption: a label of
// a caption of 900 KB ("ab " repeated), one of 32 KB whose lines are as long as a wide screen's,
// and 999 labels of 800 units aligned one under another, of Latin words, of marks, of bidirectional
// text, of emoji and of mixed writing.  Each should take well under a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"
#include "platform/testing/support/WrappedLabels.h"

namespace {

std::unique_ptr<TComponent> Read(const String& description)
{
    TestInitialize();
    RegisterStdControlClasses();
    return std::unique_ptr<TComponent>(ReadComponentText(description));
}

void ReadLabels(benchmark::State& state, const String& description)
{
    for (auto _ : state) benchmark::DoNotOptimize(Read(description));
}

void ShowLabels(benchmark::State& state, const String& description)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TComponent> read = Read(description);
        state.ResumeTiming();
        TestShowSizeAndGrab(static_cast<TForm*>(read.get()));
    }
}

const String InLongLines = WrappedLabelsForm(1, 32 * 1024, "    Left = 8\n    Top = 8\n    Width = 1900");

}  // namespace

BENCHMARK_CAPTURE(ReadLabels, EmptyCaption, EmptyCaptionForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLabels, Caption900KB, LongCaptionForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLabels, Caption32KBInLongLines, InLongLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLabels, Labels999Of800Aligned, AlignedLabelsForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, EmptyCaption, EmptyCaptionForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Caption900KB, LongCaptionForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Caption32KBInLongLines, InLongLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Labels999Of800Aligned, AlignedLabelsForm())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Labels999Of800AlignedMarks, AlignedLabelsForm(ScriptTextNamed("marks").Piece))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Labels999Of800AlignedBidi, AlignedLabelsForm(ScriptTextNamed("bidi").Piece))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Labels999Of800AlignedEmoji, AlignedLabelsForm(ScriptTextNamed("emoji").Piece))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLabels, Labels999Of800AlignedMixed, AlignedLabelsForm(ScriptTextNamed("mixed").Piece))->Unit(benchmark::kMillisecond);
