// The section list box filled as the analysis window fills it, 40 sections of 30 sub-items, and
// painted once; a section file of N sections, two of three open, each with four sub-items and one
// caption far wider than the list, loaded and painted, and saved; a section file of N RTF sub-items
// loaded and painted; and a text of N words laid out by the list's HTML renderer (each time should
// grow with N, not N²); an item full of character references prepared for layout, rid of its
// tags and given highlight tags, and an item full of tags laid out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "listcontrols/GxHTML.h"
#include "listcontrols/slstbox.h"
#include "platform/testing/Driver.h"

namespace {

struct TListOnForm {
    TForm Form{nullptr};
    TSectionListBox* List = new TSectionListBox(&Form);
    TListOnForm()
    {
        TestInitialize();
        Form.SetBounds(0, 0, 400, 600);
        List->SetParent(&Form);
        List->SetBounds(8, 8, 360, 560);
    }
};

// Loads the section file into a list on a form and grabs its picture, once per iteration; then
// removes the file.
void LoadAndPaint(benchmark::State& state, const std::filesystem::path& file)
{
    TListOnForm on;
    for (auto _ : state) {
        on.List->LoadFromFile(String(file.c_str()));
        TBitmap picture;
        TestGrab(on.List, picture);
        benchmark::DoNotOptimize(on.List->Items().Count());
    }
    std::filesystem::remove(file);
}

}  // namespace

static void BM_SectionListFillAndPaint(benchmark::State& state)
{
    TListOnForm on;
    TSectionListBox* list = on.List;
    list->SetNodeType(ln3D);
    on.Form.Show();
    TestProcess();
    for (auto _ : state) {
        list->Clear();
        for (Integer s = 0; s < 40; ++s) {
            TListSection* section = list->Sections().Add();
            section->SetCaption("Section " + IntToStr(s));
            for (Integer i = 0; i < 30; ++i) section->SubItems().Add("Joint " + IntToStr(i) + " load case result");
            section->SetState(lssExpanded);
        }
        list->Repaint();
        benchmark::DoNotOptimize(list->Items().Count());
    }
}
BENCHMARK(BM_SectionListFillAndPaint)->Unit(benchmark::kMillisecond);

static void BM_SectionFileLoadAndPaint(benchmark::State& state)
{
    const auto sections = static_cast<Integer>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dorvane-bench-sections.ini";
    {
        std::ofstream out(file, std::ios::binary);
        out << "[SECTIONS]\r\nCOUNT=" << sections << "\r\n";
        for (Integer s = 1; s <= sections; ++s) {
            out << "[SECTION" << s << "]\r\nCAPTION=";
            if (s == 1)
                for (int i = 0; i < 3000; ++i) out << "Lnt size=\"3\">";
            out << "Section " << s << "\r\nSUBITEMCOUNT=4\r\nCONTROL=1\r\nSTATE=" << (s % 3 == 0) << "\r\n";
            for (int i = 1; i <= 4; ++i) out << "SUBITEM" << i << "=<b>Joint</b> " << i << "\r\nSUBVAL" << i << "=1\r\n";
        }
    }
    LoadAndPaint(state, file);
}
BENCHMARK(BM_SectionFileLoadAndPaint)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

static void BM_SectionFileSave(benchmark::State& state)
{
    const auto sections = static_cast<Integer>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dorvane-bench-saved.ini";
    TListOnForm on;
    on.List->BeginUpdate();
    for (Integer s = 0; s < sections; ++s) {
        TListSection* section = on.List->Sections().Add();
        section->SetCaption("Section " + IntToStr(s));
        for (Integer i = 0; i < 4; ++i) section->SubItems().Add("<b>Joint</b> " + IntToStr(i));
    }
    on.List->EndUpdate();
    for (auto _ : state) {
        std::filesystem::remove(file);
        on.List->SaveToFile(String(file.c_str()));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_SectionFileSave)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

static void BM_SectionFileRtfRowsLoadAndPaint(benchmark::State& state)
{
    const auto rows = static_cast<Integer>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dorvane-bench-rtf.ini";
    {
        std::ofstream out(file, std::ios::binary);
        out << "[SECTIONS]\r\nCOUNT=1\r\n[SECTION1]\r\nCAPTION=Rows\r\nSUBITEMCOUNT=" << rows << "\r\nSTATE=0\r\n";
        for (Integer i = 1; i <= rows; ++i)
            out << "SUBITEM" << i << "={\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Joint \\b " << i << "\\b0\\par}\r\n";
    }
    LoadAndPaint(state, file);
}
BENCHMARK(BM_SectionFileRtfRowsLoadAndPaint)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);

// Lays the markup out in a 200 x 100 row, measuring only, once per iteration.
static void MeasureEachIteration(benchmark::State& state, const String& markup)
{
    TBitmap bitmap(200, 100);
    THTMLRenderParams params;
    params.MeasureOnly = true;
    for (auto _ : state) {
        THTMLRenderResult result;
        RenderMiniHTML(bitmap.Canvas(), markup, Rect(0, 0, 200, 100), params, result);
        benchmark::DoNotOptimize(result.TotalHeight);
    }
}

static void BM_MiniHTMLLongTextMeasured(benchmark::State& state)
{
    TestInitialize();
    String text;
    for (Integer i = 0; i < state.range(0); ++i) text += i % 50 == 0 ? "<b>dam</b> " : "joint ";
    MeasureEachIteration(state, text);
}
BENCHMARK(BM_MiniHTMLLongTextMeasured)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// An item of N KB made of references, "&amp;" chains, "<#" tags and highlight tags, prepared for
// layout and rid of its highlight tags (each time should grow with N, not N²).
static String EntityHeavyItem(Integer kilobytes)
{
    const String piece = "&eacute;&amp;amp;&#65;&#x42;<#1>&&#67;&Otilde;<hi>d</HI>\r\n&unknown;&#;";
    String item;
    while (item.Length() < kilobytes * 1024) item += piece;
    return item;
}

static void BM_MiniHTMLEntityItemPrepared(benchmark::State& state)
{
    const String item = EntityHeavyItem(static_cast<Integer>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PrepareMiniHTML(item).Length());
    state.SetBytesProcessed(state.iterations() * item.Length());
}
BENCHMARK(BM_MiniHTMLEntityItemPrepared)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

static void BM_MiniHTMLEntityItemHighlightsRemoved(benchmark::State& state)
{
    const String item = EntityHeavyItem(static_cast<Integer>(state.range(0)));
    for (auto _ : state) {
        String result;
        RemoveHighlightTags(item, "hi", result);
        benchmark::DoNotOptimize(result.Length());
    }
    state.SetBytesProcessed(state.iterations() * item.Length());
}
BENCHMARK(BM_MiniHTMLEntityItemHighlightsRemoved)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

static void BM_MiniHTMLEntityItemTagsStripped(benchmark::State& state)
{
    const String item = EntityHeavyItem(static_cast<Integer>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(StripTags(item).Length());
    state.SetBytesProcessed(state.iterations() * item.Length());
}
BENCHMARK(BM_MiniHTMLEntityItemTagsStripped)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// An item of N KB of "a>": the ">"s are visible to the search but count for nothing where the tags
// go, so the tags of the second half of the hits go to the front.
static String StrayCloseItem(Integer kilobytes)
{
    return StringReplace(StringOfChar(u'a', kilobytes * 512), "a", "a>", rfReplaceAll);
}

// Every "d" (or every "a") of an item of N KB wrapped in highlight tags.
static void BM_MiniHTMLItemHighlighted(benchmark::State& state, String (*item)(Integer), const char* search)
{
    const String markup = item(static_cast<Integer>(state.range(0)));
    for (auto _ : state) {
        String result;
        InsertHighlightTags(markup, search, "hi", result, false);
        benchmark::DoNotOptimize(result.Length());
    }
    state.SetBytesProcessed(state.iterations() * markup.Length());
}
BENCHMARK_CAPTURE(BM_MiniHTMLItemHighlighted, Entities, EntityHeavyItem, "d")
    ->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MiniHTMLItemHighlighted, StrayCloses, StrayCloseItem, "a")
    ->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// An item of N KB of short tags, unknown ones and tags whose ">" is far off, laid out.
static void BM_MiniHTMLTagItemMeasured(benchmark::State& state)
{
    TestInitialize();
    const String piece = "<b>d</b><i>e</i><zz><font color=\"#zzzzzz\">f</font> <u>g<";
    String item;
    while (item.Length() < state.range(0) * 1024) item += piece;
    MeasureEachIteration(state, item);
}
BENCHMARK(BM_MiniHTMLTagItemMeasured)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
