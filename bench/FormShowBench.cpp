// A form description read and used as a window is: shown, grabbed, resized smaller and larger,
// grabbed again and written back.  Descriptions of what a damaged or hostile file may ask: a
// chart, a number label, a scale, a slider, a styled edit and a track bar of ticks 16777216 pixels
// wide, a speed button as tall, a scroll box held as wide by its constraints holding a scroll box
// aligned in it with a splitter as long, a chart of margins far beyond it, a calculator edit of 10^9
// decimals, panels nested as deep as a form may hold them (32), over the whole of each other or
// each 16777216 pixels a side, as many buttons, panels, calculator edits or section lists as a form
// may hold (1000 objects), a panel and a form of 2^31 pixels a side, a memo of one line of 250 000
// letters and one whose text of 400 000 letters is written back once; and descriptions the reader
// refuses at the limits of a form: panels nested a thousand and three thousand deep, five thousand
// buttons, 999 charts (whose settings written back take more than a description may; each made
// with its pictures and after each of its axes' settings took 1.6 s and 512 MB), a memo whose text of 300 000 control characters would be written back as four times as
// many; a calculator edit and a file name edit disabled, 16777216 x 900 pixels, a combo box
// disabled with a placeholder and a spin edit 16777216 pixels tall, shapes tiled with one pixel
// 3000 and 16777216 pixels square, an ellipse filled with a gradient and a hatched star as large,
// and a section list of 50 sections of 50 rows stored open.  Each should take well under a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "chart/VEZ_dizure.h"
#include "editcontrols/EditControlsRegistry.h"
#include "editcontrols/Gpshape.h"
#include "listcontrols/slstbox.h"
#include "styledcontrols/StyledControlsRegistry.h"
#include "platform/backend/qt/QtServices.h"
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
    InitQtServices();   // a file name edit asks the shell's services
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

// A list of `sections` sections of `rows` rows each, stored open.
String OpenSections(Integer sections, Integer rows)
{
    String text = "Sections = <\n";
    for (Integer s = 0; s < sections; ++s) {
        text += "item\nCaption = 'Section " + IntToStr(s) + "'\nState = lssExpanded\nSubItems = (\n";
        for (Integer r = 0; r < rows; ++r) text += "'Joint " + IntToStr(r) + " load case result'\n";
        text += ")\nend\n";
    }
    return text + ">";
}

// A shape `side` pixels square on the form, tiled with a bitmap of one pixel.
void ShowTiledShape(benchmark::State& state, Integer side)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 240);
    auto* shape = new TManyShape(&form);
    shape->SetParent(&form);
    shape->SetBounds(0, 0, side, side);
    const TBitmap tile(1, 1);
    shape->SetImage(&tile);
    shape->SetSurfaceType(stBrushImage);
    for (auto _ : state) {
        TestShowSizeAndGrab(&form);
        form.Hide();
    }
}

// A description the reader refuses, read until it is.
void ReadRefused(benchmark::State& state, const String& description)
{
    TestInitialize();
    RegisterChartClasses();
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
BENCHMARK_CAPTURE(ShowForm, ScrollBoxHeld16777216WideHoldingABoxWithASplitterAsLong,
                  FormOf("object Outer: TScrollBox\nConstraints.MinWidth = 16777216\n"
                         "object Inner: TScrollBox\nAlign = alClient\n"
                         "object Long: TSplitter\nWidth = 16777216\nend\nend\nend\n"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, CalculatorEditDisabled16777216x900,
                  FormOf(ControlOf("TEcCalcEdit", "Width = 16777216\nHeight = 900\nEnabled = False")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, FilenameEditDisabled16777216x900,
                  FormOf(ControlOf("TEcFilenameEdit", "Width = 16777216\nHeight = 900\nEnabled = False")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, ComboBoxDisabled16777216TallWithPlaceholder,
                  FormOf(ControlOf("TGxComboBox", "Height = 16777216\nEnabled = False\nEmptyText = 'none'")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, SpinEdit16777216Tall, FormOf(ControlOf("TStySpinEdit", "AutoSize = False\nHeight = 16777216")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowTiledShape, Shape3000SquareTiledWithOnePixel, 3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowTiledShape, Shape16777216SquareTiledWithOnePixel, 1 << 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Ellipse16777216SquareWithAGradient,
                  FormOf(ControlOf("TManyShape", "Width = 16777216\nHeight = 16777216\nShape = gstEllipse\n"
                                                 "SurfaceType = stGradientFill")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, Star16777216SquareHatched,
                  FormOf(ControlOf("TManyShape", "Width = 16777216\nHeight = 16777216\nShape = gstStar\n"
                                                 "SurfaceType = stBrush50PercentOpaque")))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowForm, SectionListOf50OpenSectionsOf50Rows,
                  FormOf(ControlOf("TSectionListBox", OpenSections(50, 50))))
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
BENCHMARK_CAPTURE(ReadRefused, Charts999, FormOf(Controls(999, "TDIzure")))->Unit(benchmark::kMillisecond);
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
