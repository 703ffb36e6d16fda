// A form description read and used as a window is: shown, grabbed, resized smaller and larger,
// grabbed again and written back.  Descriptions of what a damaged or hostile file may ask: a
// chart, a number label, a scale, a slider, a styled edit and a track bar of ticks 16777216 pixels
// wide, a speed button as tall, a chart of margins far beyond it, a calculator edit of 10^9
// decimals, panels nested as deep as a form may hold them (32), over the whole of each other or
// each 16777216 pixels a side, as many buttons, panels, calculator edits or section lists as a form
// may hold (1000 objects), a panel and a form of 2^31 pixels a side, a memo of one line of 250 000
// letters and one whose text of 400 000 letters is written back once; and descriptions the reader
// refuses at the limits of a form: panels nested a thousand and three thousand deep, five thousand
// buttons, a memo whose text of 300 000 control characters would be written back as four times as
// many.  Each should take well under a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "chart/VEZ_dizure.h"
#include "editcontrols/EditControlsRegistry.h"
#include "listcontrols/slstbox.h"
#include "styledcontrols/StyledControlsRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testing/Driver.h"

namespace {

String FormOf(const String& body, const char* size = "Width = 320\n  Height = 240")
{
    return "object Shown: TForm\n  " + String(size) + "\n" + body + "end\n";
}

String ControlOf(const char* cls, const String& properties)
{
    return "object Control: " + String(cls) + "\n" + properties + "\nend\n";
}

// Panels nested `depth` deep in the form, each with the given properties.
String Nested(Integer depth, const char* properties = "Align = alClient")
{
    String text;
    for (Integer i = 0; i < depth; ++i) text += "object Panel" + IntToStr(i) + ": TPanel\n" + properties + "\n";
    for (Integer i = 0; i < depth; ++i) text += "end\n";
    return text;
}

// `count` controls of the class side by side.
String Controls(Integer count, const char* cls)
{
    String text;
    for (Integer i = 0; i < count; ++i)
        text += "object Control" + IntToStr(i) + ": " + cls + "\nLeft = " + IntToStr(i % 100 * 8) + "\nTop = " +
                IntToStr(i / 100 * 8) + "\nend\n";
    return text;
}

void ShowForm(benchmark::State& state, const String& description)
{
    TestInitialize();
    RegisterChartClasses();
    RegisterEditControlClasses();
    RegisterListControlClasses();
    RegisterStyledControlClasses();
    for (auto _ : state) {
        std::unique_ptr<TComponent> read(ReadComponentText(description));
        auto* form = static_cast<TForm*>(read.get());
        TestShowSizeAndGrab(form);
        benchmark::DoNotOptimize(WriteComponentText(form));
        form->Hide();
    }
}

// A description the reader refuses, read until it is.
void ReadRefused(benchmark::State& state, const String& description)
{
    TestInitialize();
    for (auto _ : state) {
        try {
            std::unique_ptr<TComponent> read(ReadComponentText(description));
            state.SkipWithError("read");
        } catch (const EReadError&) {
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(ShowForm, Chart16777216Wide, FormOf(ControlOf("TDIzure", "Width = 16777216\nHeight = 200")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, NumberLabel16777216Wide, FormOf(ControlOf("TNumLab", "Width = 16777216\nHeight = 200")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Scale16777216Wide, FormOf(ControlOf("TScale", "Width = 16777216\nHeight = 200")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Slider16777216Wide, FormOf(ControlOf("TEcxSlider", "Width = 16777216")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, StyledEdit16777216Wide, FormOf(ControlOf("TStyCustomEdit", "Width = 16777216")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, SpeedButton16777216Tall, FormOf(ControlOf("TEcSpeedButton", "Height = 16777216")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, ChartOfMarginsBeyondIt,
                  FormOf(ControlOf("TDIzure", "Width = 150\nHeight = 80\nMarginLeft = -100000\nMarginTop = -100000\n"
                                              "MarginRight = -100000\nMarginBottom = -100000")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, CalculatorEditOf1000000000Decimals,
                  FormOf(ControlOf("TEcCalcEdit", "DecimalPlaces = 1000000000\nValue = 0.5")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, TrackBarOf16777216Ticks,
                  FormOf(ControlOf("TTrackBar", "Width = 16777216\nMax = 2147483647\nFrequency = 1")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, PanelsNested31Deep, FormOf(Nested(31)))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, PanelsNested31DeepEach16777216, FormOf(Nested(31, "Width = 16777216\nHeight = 16777216")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Buttons999, FormOf(Controls(999, "TButton")))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Panels999, FormOf(Controls(999, "TPanel")))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, CalculatorEdits999, FormOf(Controls(999, "TEcCalcEdit")))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, SectionLists999, FormOf(Controls(999, "TSectionListBox")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadRefused, PanelsNested1000Deep, FormOf(Nested(1000)))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadRefused, PanelsNested3000Deep, FormOf(Nested(3000)))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadRefused, Buttons5000, FormOf(Controls(5000, "TButton")))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Panel2147483647Wide,
                  FormOf(ControlOf("TPanel", "Width = 2147483647\nHeight = 2147483647")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Form2147483647Wide, FormOf("", "Width = 2147483647\n  Height = 2147483647"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, MemoOfALineOf250000Letters,
                  FormOf(ControlOf("TMemo", "Lines = (\n'" + String(std::string(250000, 'a')) + "')")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, MemoOfAText400000Letters,
                  FormOf(ControlOf("TMemo", "Text = '" + String(std::string(400000, 'a')) + "'")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadRefused, MemoWrittenBackTooLong,
                  FormOf(ControlOf("TMemo", "Text = '" + String(std::u16string(300000, u'\x7F')) + "'")))
    ->Unit(benchmark::kMillisecond);
