// Memos of many line breaks of each kind, as a form description holds them: read, shown (shown,
// resized smaller and larger, grabbed) and written back (written, read again and written again),
// each step's seconds counted apart.  Line feeds and carriage returns, alone and each after a
// letter, CR LF, LF CR, a line feed, a carriage return and a CR LF in turn between letters, and
// lines of a few words; each 10 000, 40 000 and 160 000 times (fewer where the description written
// back would be longer than a description may be).  A line break should take the same time at
// every size.  Run once in the tests (DORVANE_BENCH_ONCE set), each memo holds a thousand at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"

namespace {

// The description of a form holding a memo whose text is `unit` `count` times.
String MemoForm(const String& unit, Integer count)
{
    TestInitialize();
    RegisterStdControlClasses();
    TForm form(nullptr);
    form.SetName("MemoForm");
    form.SetBounds(0, 0, 400, 300);
    auto* memo = new TMemo(&form);
    memo->SetName("Memo1");
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 300, 200);
    std::u16string text;
    for (Integer i = 0; i < count; ++i) text += unit.u16();
    memo->SetText(String(text));
    return WriteComponentText(&form);
}

void MemoOfLineBreaks(benchmark::State& state, const char* unit)
{
    const auto count = Integer(std::getenv("DORVANE_BENCH_ONCE") ? std::min<int64_t>(state.range(0), 1000) : state.range(0));
    const String description = MemoForm(unit, count);
    double read = 0, shown = 0, writtenBack = 0;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    for (auto _ : state) {
        Clock::time_point began = Clock::now();
        std::unique_ptr<TComponent> form(ReadComponentText(description));
        read += seconds(began);
        began = Clock::now();
        TestShowSizeAndGrab(static_cast<TForm*>(form.get()));
        shown += seconds(began);
        began = Clock::now();
        const String fault = ReadBackFault(form.get());
        writtenBack += seconds(began);
        if (!fault.IsEmpty()) state.SkipWithError(fault.ToUtf8().c_str());
    }
    state.counters["read"] = benchmark::Counter(read, benchmark::Counter::kAvgIterations);
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
    state.counters["writtenBack"] = benchmark::Counter(writtenBack, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK_CAPTURE(MemoOfLineBreaks, LineFeeds, "\n")->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, CarriageReturns, "\r")->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, LettersAndLineFeeds, "x\n")->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, LettersAndCarriageReturns, "x\r")
    ->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, CrLf, "\r\n")->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, LfCr, "\n\r")->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, Mixed, "x\ny\rz\r\n")->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoOfLineBreaks, LinesOfWords, "Joint carries the lift\r\n")
    ->Arg(2500)->Arg(10000)->Arg(25000)->Unit(benchmark::kMillisecond);
