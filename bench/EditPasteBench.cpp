// Pasting a text of 1 and 16 million characters (lines of a report) with Ctrl+V into a memo of
// 255 letters at most, as General information's comments are: what the limit leaves room for goes
// in, and the rest of the text should cost no more than the clipboard's own reading of it.  Run
// once in the tests (DORVANE_BENCH_ONCE set), the text is a million characters at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"

namespace {

void PasteIntoAMemoWithALimit(benchmark::State& state)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 200);
    auto* memo = new TMemo(&form);
    memo->SetBounds(10, 10, 300, 150);
    memo->SetParent(&form);
    memo->SetMaxLength(255);
    form.Show();
    memo->SetFocus();
    TestProcess();
    const std::u16string line = u"Crest gallery: no new cracks, the drains run clear.\r\n";
    std::u16string text;
    const auto size = static_cast<size_t>(std::getenv("DORVANE_BENCH_ONCE") ? std::min<int64_t>(state.range(0), 1 << 20) : state.range(0));
    while (text.size() < size) text += line;
    Clipboard().SetAsText(String(text));
    for (auto _ : state) {
        memo->SetText("");
        TestPressKey(memo, 'V', {ssCtrl});
        if (memo->Text().Length() != 255) state.SkipWithError("the memo does not hold its limit");
    }
}
BENCHMARK(PasteIntoAMemoWithALimit)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
