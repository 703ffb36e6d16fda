#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chart/VEZ_NumLab.h"
#include "chart/VEZ_dizure.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/CanvasRecording.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"
#include "platform/testing/PublishedExtremes.h"

namespace {

const char* const Description =
    "object PlotForm: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  object Plot: TDIzure\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 280\n"
    "    Height = 200\n"
    "    MarginLeft = 60\n"
    "    ChartColor = clYellow\n"
    "    MouseAction = maZoomWindPos\n"
    "    Scale1X.RangeHigh = 100\n"
    "    CrossHair1.Mode = chBoth\n"
    "  end\n"
    "end\n";

class ChartForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestInitialize();
        RegisterChartClasses();
    }
};

TEST_F(ChartForm, PlacedFromADescriptionAndWrittenBackWithoutDefaults)
{
    TForm form(nullptr);
    ReadComponentText(Description, &form);
    auto* plot = dynamic_cast<TDIzure*>(form.FindComponent("Plot"));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Parent(), &form);
    EXPECT_EQ(plot->MarginLeft(), 60);
    EXPECT_EQ(plot->MarginTop(), 20);   // not in the description: the standard layout's value
    EXPECT_EQ(plot->ChartColor(), clYellow);
    EXPECT_EQ(plot->MouseAction(), maZoomWindPos);
    EXPECT_EQ(plot->Scale1X().RangeHigh(), 100);
    EXPECT_EQ(plot->CrossHair(1).Mode(), chBoth);
    EXPECT_EQ(plot->GrafBmp().Width(), 280 - 60 - 20 + 1);

    const std::string written = WriteComponentText(&form).ToUtf8();
    for (const char* stored : {"    MarginLeft = 60\n", "    ChartColor = clYellow\n", "    MouseAction = maZoomWindPos\n",
                               "    Scale1X.RangeHigh = 100", "    CrossHair1.Mode = chBoth\n"})
        EXPECT_NE(written.find(stored), std::string::npos) << stored;
    // the margins the chart is made with, 20 and 40, are its defaults
    for (const char* omitted : {"WindColor", "AutoRedraw", "MouseCursorFixed", "AllocSize", "StandardLayout",
                                "LRim", "TextBkColor", "CrossHair2.Mode", "ShadowWidth", "MarginRight",
                                "MarginBottom"})
        EXPECT_EQ(written.find(omitted), std::string::npos) << omitted;

    // Read back into a new form: the same chart settings.
    TForm again(nullptr);
    ReadComponentText(String(written.c_str()), &again);
    auto* copy = dynamic_cast<TDIzure*>(again.FindComponent("Plot"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->MarginLeft(), 60);
    EXPECT_EQ(copy->Scale1X().RangeHigh(), 100);
    EXPECT_EQ(WriteComponentText(&again).ToUtf8(), written);
}

// A chart is made with the margins 50, 20, 20 and 40 of its standard layout: other margins, the
// designer's 10, 16 and 32 among them, are written and read back, and so are the grid steps of
// panning at 0, and the high ends of the ranges and the background area at 0.
TEST_F(ChartForm, ValuesOtherThanTheChartIsMadeWithAreWrittenAndReadBack)
{
    const std::string settings = "    MarginRight = 10\n"
                                 "    MarginTop = 16\n"
                                 "    MarginBottom = 32\n"
                                 "    PanGridDx = 0.0\n"
                                 "    PanGridDy = 0.0\n"
                                 "    Scale1X.RangeHigh = 0.0\n"
                                 "    Scale1Y.RangeHigh = 0.0\n"
                                 "    BackGroundImg.AreaLeft = 0.0\n"
                                 "    BackGroundImg.AreaRight = 0.0\n"
                                 "    BackGroundImg.AreaTop = 0.0\n"
                                 "    BackGroundImg.AreaBottom = 0.0\n";
    TForm form(nullptr);
    ReadComponentText(String(("object PlotForm: TForm\n  object Plot: TDIzure\n" + settings + "  end\nend\n").c_str()),
                      &form);
    const std::string written = WriteComponentText(&form).ToUtf8();
    std::istringstream lines(settings);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(written.find(line + "\n"), std::string::npos) << line;
    TForm again(nullptr);
    ReadComponentText(String(written.c_str()), &again);
    auto* copy = dynamic_cast<TDIzure*>(again.FindComponent("Plot"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->MarginTop(), 16);
    EXPECT_EQ(copy->PanGridDx(), 0);
    EXPECT_EQ(copy->Scale1Y().RangeHigh(), 0);
    EXPECT_EQ(copy->BackGroundImg().AreaRight(), 0);
    EXPECT_EQ(WriteComponentText(&again).ToUtf8(), written);
}

// A chart sized is at least 80 pixels wider and 20 higher than its margins and shadow.  Its
// description gives its size before its margins, and is read at the size it gives: one sized
// with its margins 50, 10, 16 and 16, and one given larger margins after its size.
TEST_F(ChartForm, ADescriptionIsReadAtTheSizeItGivesWhateverTheMarginsItIsMadeWith)
{
    struct Case {
        const char* Settings;
        Integer Width, Height, Smallest;
    } cases[] = {
        {"    Width = 145\n    Height = 52\n    MarginRight = 10\n    MarginTop = 16\n    MarginBottom = 16\n", 145, 52,
         140},
        {"    Width = 200\n    Height = 100\n    MarginLeft = 300\n", 200, 100, 400},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        ReadComponentText(String("object PlotForm: TForm\n  object Plot: TDIzure\n") + c.Settings + "  end\nend\n", &form);
        auto* plot = dynamic_cast<TDIzure*>(form.FindComponent("Plot"));
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->Width(), c.Width) << c.Settings;
        EXPECT_EQ(plot->Height(), c.Height) << c.Settings;
        plot->SetBounds(0, 0, 10, plot->Height());
        EXPECT_EQ(plot->Width(), c.Smallest) << c.Settings;
    }
}

// Lines of a description that sets every published property away from its default.  The
// axis, crosshair and layer-join rows are given once and repeated for each axis, crosshair
// and layer (with the number in the value where it says "#").
struct TPropertyRow {
    const char* component;
    const char* line;
};

const TPropertyRow ChartRows[] = {
    {"Plot", "MarginLeft = 60"}, {"Plot", "MarginRight = 30"}, {"Plot", "MarginTop = 24"},
    {"Plot", "MarginBottom = 44"}, {"Plot", "ShadowWidth = 4"}, {"Plot", "ShadowStyle = ssBox"},
    {"Plot", "ShadowColor = clMaroon"}, {"Plot", "ShadowBakColor = clSilver"}, {"Plot", "Isometric = True"},
    {"Plot", "GridStyle = gsDotLines"}, {"Plot", "GridDx = 0.5"}, {"Plot", "GridDy = 2.0"},
    {"Plot", "GridColor = clGray"}, {"Plot", "Caption = 'Joint 3'"}, {"Plot", "CaptionPosX = 5"},
    {"Plot", "CaptionPosY = -20"}, {"Plot", "CaptionAlignment = taCenter"},
    {"Plot", "CaptionAnchorHoriz = cahChartCenter"}, {"Plot", "CaptionAnchorVert = cavControlTop"},
    {"Plot", "CaptionTrim = 80"}, {"Plot", "ChartColor = clYellow"}, {"Plot", "WindColor = clAqua"},
    {"Plot", "ChartFrameColor = clNavy"}, {"Plot", "DataColor = clRed"}, {"Plot", "FillColor = clLime"},
    {"Plot", "PenStyle = psDash"}, {"Plot", "LineWidth = 3"}, {"Plot", "ClassDefault = 7"},
    {"Plot", "TextFont.Color = clPurple"}, {"Plot", "TextFont.Height = -16"}, {"Plot", "TextFont.Name = 'Arial'"},
    {"Plot", "TextFont.Style = [fsItalic]"}, {"Plot", "TextFontStyle = [fsItalic]"},
    {"Plot", "TextBkStyle = tbSolid"}, {"Plot", "TextAlignment = taLeftJustify"},
    {"Plot", "AvoidDuplicateMarks = True"}, {"Plot", "MinDupMarkDist = 2"}, {"Plot", "AllocSize = 500"},
    {"Plot", "AutoRedraw = False"}, {"Plot", "UseDataOf = Source"}, {"Plot", "MouseAction = maZoomWindPos"},
    {"Plot", "MouseCursorFixed = False"}, {"Plot", "PanGridDx = 2.0"}, {"Plot", "PanGridDy = 3.0"},
    {"Plot", "PanGridOffsX = 0.25"}, {"Plot", "PanGridOffsY = 0.75"}, {"Plot", "MouseTraceColor = clFuchsia"},
    {"Plot", "MouseTraceInvert = False"}, {"Plot", "OnMouseMoveInChart = PlotMoveInChart"},
    {"Plot", "OnZoomPan = PlotNotify"}, {"Plot", "OnSelectRect = PlotRect"}, {"Plot", "OnRubberBand = PlotRect"},
    {"Plot", "OnCrossHairMove = PlotCrossHair"}, {"Plot", "OnBeforeCrossHairMove = PlotBeforeCrossHair"},
    {"Plot", "OnTextLabelMove = PlotLabel"}, {"Plot", "OnScaleTickDrawn = PlotTick"},
    {"Plot", "OnBeforeTickLabel = PlotTickLabel"}, {"Plot", "OnBeforeRenderData = PlotRender"},
    {"Plot", "OnDataRendered = PlotRender"}, {"Plot", "OnScalesRendered = PlotRender"},
    {"Plot", "OnBeforeRendedIzureItem = PlotItem"}, {"Plot", "OnBeforeRenderText = PlotText"},
    {"Plot", "OnMouseEnter = PlotNotify"}, {"Plot", "OnMouseLeave = PlotNotify"}, {"Plot", "OnMouseWheel = PlotWheel"},
    {"Plot", "OnMouseWheelDown = PlotWheelTurn"}, {"Plot", "OnMouseWheelUp = PlotWheelTurn"},
    {"Plot", "OnCanResize = PlotCanResize"},
    {"Plot", "DragCursor = crHandPoint"}, {"Plot", "DragKind = dkDock"}, {"Plot", "DragMode = dmAutomatic"},
    {"Plot", "StyleElements = [seFont, seBorder]"}, {"Plot", "OnDragDrop = PlotDragDrop"},
    {"Plot", "OnDragOver = PlotDragOver"}, {"Plot", "OnEndDrag = PlotEndDrag"}, {"Plot", "OnStartDrag = PlotStartDrag"},
    {"Plot", "BackGroundImg.IncludePath = True"},
    {"Plot", "BackGroundImg.FillMode = bfTile"}, {"Plot", "BackGroundImg.AreaMode = bamRectInv"},
    {"Plot", "BackGroundImg.AreaColor = clTeal"}, {"Plot", "BackGroundImg.AreaLeft = 2.0"},
    {"Plot", "BackGroundImg.AreaRight = 3.0"}, {"Plot", "BackGroundImg.AreaTop = 4.0"},
    {"Plot", "BackGroundImg.AreaBottom = 5.0"}, {"Plot", "JointLayers.L02xControlledBy = 1"},
    {"Plot", "JointLayers.L16yControlledBy = 3"},

    {"Axis", "FrameStyle = fsRaised"}, {"Axis", "ColorScale = clNavy"}, {"Axis", "ColorBackGnd = clWhite"},
    {"Axis", "ColorScheme = csSystem"}, {"Axis", "OnScaleTickDrawn = PlotTick"},
    {"Axis", "OnBeforeTickLabel = PlotTickLabel"}, {"Axis", "OnZoomPan = PlotNotify"},
    {"Axis", "OnBeforeScaleRendered = PlotCanvas"}, {"Axis", "OnAfterScaleRendered = PlotCanvas"},
    {"Axis", "OnContextPopup = PlotContextPopup"}, {"Axis", "Logarithmic = True"},
    {"Axis", "RangeHigh = 1000.0"}, {"Axis", "RangeLow = 1.0"}, {"Axis", "ShortTicks = False"},
    {"Axis", "MinTicks = 5"}, {"Axis", "DecPlaces = 3"}, {"Axis", "ShowBaseLine = False"},
    {"Axis", "Transparent = True"}, {"Axis", "LabelType = ftUserText"}, {"Axis", "DateFormat.TimeFormat = tfAMPM"},
    {"Axis", "MarginTop = 5"}, {"Axis", "MarginBottom = 6"}, {"Axis", "MarginRight = 7"},
    {"Axis", "MarginLeft = 8"}, {"Axis", "IsHelperComponent = True"}, {"Axis", "CaptionPosX = 9"},
    {"Axis", "CaptionPosY = 10"}, {"Axis", "CaptionAlignment = taRightJustify"},
    {"Axis", "CaptionAnchor = uaSclBotRgt"}, {"Axis", "MouseAction = maPan"}, {"Axis", "UserTickText = 'a|b'"},
    {"Axis", "ScaleInscript = '& m'"}, {"Axis", "Caption = 'Height'"}, {"Axis", "ForeignCanvasPosX = 11"},
    {"Axis", "ForeignCanvasPosY = 12"}, {"Axis", "ScaleType = sctYL"}, {"Axis", "StyleElements = [seClient]"},

    {"Number", "LeftSpace = 40"}, {"Number", "Empty = True"}, {"Number", "LabelWidth = 90"},
    {"Number", "Precision = 4"}, {"Number", "Comma = True"}, {"Number", "ForcePlusSign = True"},
    {"Number", "Transparent = True"}, {"Number", "LeftText = 'Nf'"}, {"Number", "RightText = 'Hz'"},
    {"Number", "FrameStyle = fsEngraved"}, {"Number", "StateText = 'off'"}, {"Number", "Alignment = taLeftJustify"},
    {"Number", "LeftTextAlignment = taCenter"}, {"Number", "RightTextAlignment = taRightJustify"},
    {"Number", "OverflowIndicator = '###'"}, {"Number", "Value = 3.25"}, {"Number", "Enabled = False"},
    {"Number", "ColorLabBakG = clWhite"}, {"Number", "ColorLabText = clRed"}, {"Number", "ColorOutBakG = clYellow"},
    {"Number", "ColorOutText = clBlue"}, {"Number", "ColorScheme = csSystem"}, {"Number", "DisplayType = dtExp"},
    {"Number", "DTFormat = 'yyyy'"}, {"Number", "OnBeforeDisplay = NumberBeforeDisplay"},
    {"Number", "StyleElements = []"},
};

// Every axis of the chart (Scale1X .. Scale4Y) gets these.
const char* const AxisRows[] = {
    "Caption = 'x #'", "CaptionPosX = #", "CaptionPosY = -#", "CaptionAlignment = taLeftJustify",
    "CaptionAnchor = uaSclCenter", "ColorScale = clGreen", "DateFormat.TimeFormat = tfHHhMM",
    "DateFormat.DateSeparator = '/'", "DateFormat.TimeSeparator = '.'", "DateFormat.YearLength = ylYY",
    "DateFormat.MonthName = False", "DateFormat.DateOrder = doYYMMDD", "DateFormat.DateForTime = dtAllTicks",
    "DecPlaces = #", "Logarithmic = True", "LabelType = ftNoFigs", "Font.Color = clOlive", "Font.Height = -2#",
    "Font.Name = 'Courier New'", "Font.Style = [fsBold]", "MinTicks = 5", "RangeLow = 1.0", "RangeHigh = 1000.0",
    "ShortTicks = False", "ScaleInscript = '&#'", "ScalePos = #", "MinRange = 0.5", "MouseAction = maZoom",
    "UserTickText = '#|#'", "Visible = True",
};
const char* const CrossHairRows[] = {
    "PosX = 2.5", "PosY = #.0", "Color = clBlue", "Mode = chBoth", "LineType = psDot", "LineWid = 2", "Layer = 1#",
};

// A form with a handler of every event signature of the chart, the axis and the label.
class TPlotForm : public TForm {
    DECLARE_CLASS(TPlotForm, TForm)
public:
    using TForm::TForm;
    void PlotNotify(TObject*) {}
    void PlotMoveInChart(TObject*, bool, TShiftState, double, double) {}
    void PlotRect(TObject*, Integer, double, double, double, double) {}
    void PlotCrossHair(TObject*, TCrossHair*) {}
    void PlotBeforeCrossHair(TObject*, TCrossHair*, Integer, Integer, bool&) {}
    void PlotLabel(TObject*, TTextLabel*) {}
    void PlotTick(TObject*, TCanvas*, TScaleType, double, Integer, Integer) {}
    void PlotTickLabel(TObject*, TScaleType, double, String&) {}
    void PlotRender(TObject*, TCanvas*, Integer, Integer) {}
    void PlotItem(TObject*, TrcChartItem&, Integer, bool) {}
    void PlotText(TObject*, String&, Integer, bool) {}
    void PlotWheel(TObject*, TShiftState, Integer, TPoint, bool&) {}
    void PlotWheelTurn(TObject*, TShiftState, TPoint, bool&) {}
    void PlotCanResize(TObject*, Integer&, Integer&, bool&) {}
    void PlotCanvas(TObject*, TCanvas*) {}
    void PlotContextPopup(TObject*, TPoint, bool&) {}
    void NumberBeforeDisplay(TObject*, String&) {}
    void PlotDragDrop(TObject*, TObject*, Integer, Integer) {}
    void PlotDragOver(TObject*, TObject*, Integer, Integer, TDragState, bool&) {}
    void PlotEndDrag(TObject*, TObject*, Integer, Integer) {}
    void PlotStartDrag(TObject*, TDragObject*&) {}
};

TClass TPlotForm::StaticClass()
{
    static const TMetaClass meta("TPlotForm", TForm::StaticClass(), NewComponent<TPlotForm>, [](TMetaClass& m) {
        TPublished<TPlotForm>(&m)
            .Method("PlotNotify", &TPlotForm::PlotNotify)
            .Method("PlotMoveInChart", &TPlotForm::PlotMoveInChart)
            .Method("PlotRect", &TPlotForm::PlotRect)
            .Method("PlotCrossHair", &TPlotForm::PlotCrossHair)
            .Method("PlotBeforeCrossHair", &TPlotForm::PlotBeforeCrossHair)
            .Method("PlotLabel", &TPlotForm::PlotLabel)
            .Method("PlotTick", &TPlotForm::PlotTick)
            .Method("PlotTickLabel", &TPlotForm::PlotTickLabel)
            .Method("PlotRender", &TPlotForm::PlotRender)
            .Method("PlotItem", &TPlotForm::PlotItem)
            .Method("PlotText", &TPlotForm::PlotText)
            .Method("PlotWheel", &TPlotForm::PlotWheel)
            .Method("PlotWheelTurn", &TPlotForm::PlotWheelTurn)
            .Method("PlotCanResize", &TPlotForm::PlotCanResize)
            .Method("PlotCanvas", &TPlotForm::PlotCanvas)
            .Method("PlotContextPopup", &TPlotForm::PlotContextPopup)
            .Method("NumberBeforeDisplay", &TPlotForm::NumberBeforeDisplay)
            .Method("PlotDragDrop", &TPlotForm::PlotDragDrop)
            .Method("PlotDragOver", &TPlotForm::PlotDragOver)
            .Method("PlotEndDrag", &TPlotForm::PlotEndDrag)
            .Method("PlotStartDrag", &TPlotForm::PlotStartDrag);
    });
    return &meta;
}

std::string Numbered(const std::string& line, int n)
{
    std::string out;
    for (char c : line) out += c == '#' ? std::to_string(n) : std::string(1, c);
    return out;
}

// The lines each component of the description sets, the bounds first; picture is the
// background picture of the plot.
std::map<std::string, std::vector<std::string>> ExpectedLines(const std::string& picture)
{
    std::map<std::string, std::vector<std::string>> lines;
    const std::pair<const char*, const char*> bounds[] = {
        {"Source", "Left = 10|Top = 220|Width = 280|Height = 200"},
        {"Plot", "Left = 300|Top = 10|Width = 320|Height = 240|TabOrder = 1"},
        {"Axis", "Left = 10|Top = 10|Width = 200|Height = 60|TabOrder = 2"},
        {"Number", "Left = 10|Top = 80|Width = 200|Height = 28"}};
    for (const auto& [component, text] : bounds) {
        std::stringstream in(text);
        for (std::string line; std::getline(in, line, '|');) lines[component].push_back(line);
    }
    for (const TPropertyRow& row : ChartRows) lines[row.component].push_back(row.line);
    lines["Plot"].push_back("BackGroundImg.Name = '" + picture + "'");
    int n = 0;
    for (const char* axis : {"Scale1X", "Scale1Y", "Scale2X", "Scale2Y", "Scale3X", "Scale3Y", "Scale4X", "Scale4Y"}) {
        ++n;
        for (const char* row : AxisRows) lines["Plot"].push_back(std::string(axis) + "." + Numbered(row, n));
    }
    // The sides of the axes, away from their declared defaults.
    for (const char* side : {"Scale2X.ScaleLocation = slTop", "Scale2Y.ScaleLocation = slRight",
                             "Scale1X.ScaleLocation = slTop", "Scale3Y.ScaleLocation = slRight"})
        lines["Plot"].push_back(side);
    for (int c = 1; c <= 4; ++c)
        for (const char* row : CrossHairRows)
            lines["Plot"].push_back("CrossHair" + std::to_string(c) + "." + Numbered(row, c));
    return lines;
}

// The property lines written for each component (nested objects flattened by the writer).
std::map<std::string, std::vector<std::string>> WrittenLines(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> lines;
    std::stringstream in(text);
    std::string component;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("object ", 0) == 0) component = line.substr(7, line.find(':') - 7);
        else if (line != "end" && component != "PlotForm") lines[component].push_back(line);
    }
    return lines;
}

TEST_F(ChartForm, EveryPublishedPropertyIsReadAndWrittenBack)
{
    RegisterClass(TPlotForm::StaticClass());
    // The chart paints once read, and forgets a background picture it cannot load.
    TempFolder folder;
    TBitmap picture;
    picture.SetSize(4, 4);
    picture.SaveToFile(String((folder / "dam.bmp").c_str()));
    const auto expected = ExpectedLines(folder / "dam.bmp");
    std::string description = "object PlotForm: TPlotForm\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n";
    for (const auto& [component, type] : std::vector<std::pair<std::string, std::string>>{
             {"Source", "TDIzure"}, {"Plot", "TDIzure"}, {"Axis", "TScale"}, {"Number", "TNumLab"}}) {
        description += "  object " + component + ": " + type + "\n";
        for (const std::string& line : expected.at(component)) description += "    " + line + "\n";
        description += "  end\n";
    }
    description += "end\n";

    TPlotForm form(nullptr);
    ReadComponentText(String(description.c_str()), &form);
    const std::string written = WriteComponentText(&form).ToUtf8();
    auto got = WrittenLines(written);
    for (auto [component, lines] : expected) {
        SCOPED_TRACE(component);
        if (component == "Source") {
            // Only its bounds set: written with the values of a new chart, every setting of
            // every axis among them, and read back as it was.
            for (const std::string& line : lines)
                EXPECT_NE(std::find(got[component].begin(), got[component].end(), line), got[component].end()) << line;
            for (const char* axis : {"Scale1X", "Scale1Y", "Scale2X", "Scale2Y", "Scale3X", "Scale3Y", "Scale4X", "Scale4Y"})
                for (const char* setting : {"CaptionPosX", "CaptionPosY", "CaptionAlignment", "CaptionAnchor",
                                            "ColorScale", "DecPlaces", "Logarithmic", "LabelType", "MinTicks",
                                            "ShortTicks", "ScalePos", "MouseAction", "Visible"}) {
                    const std::string name = std::string(axis) + "." + setting + " = ";
                    EXPECT_TRUE(std::any_of(got[component].begin(), got[component].end(),
                                            [&](const std::string& l) { return l.rfind(name, 0) == 0; }))
                        << name;
                }
            std::string alone = "object PlotForm: TPlotForm\n  object Source: TDIzure\n";
            for (const std::string& line : got[component]) alone += "    " + line + "\n";
            alone += "  end\nend\n";
            TPlotForm again(nullptr);
            ReadComponentText(String(alone.c_str()), &again);
            EXPECT_EQ(WrittenLines(WriteComponentText(&again).ToUtf8())[component], got[component]);
            continue;
        }
        std::sort(lines.begin(), lines.end());
        std::vector<std::string>& back = got[component];
        std::sort(back.begin(), back.end());
        std::vector<std::string> missing, extra;
        std::set_difference(lines.begin(), lines.end(), back.begin(), back.end(), std::back_inserter(missing));
        std::set_difference(back.begin(), back.end(), lines.begin(), lines.end(), std::back_inserter(extra));
        for (const std::string& line : missing) ADD_FAILURE() << "not written back: " << line;
        for (const std::string& line : extra) ADD_FAILURE() << "written, not set: " << line;
    }
}

// A chart's axes and crosshairs get their own values at creation; a setting changed from them
// is written even where it equals the value a new property object would have, and comes back.
TEST_F(ChartForm, AxisAndCrossHairSettingsComeBackWhateverTheirValue)
{
    struct Case {
        const char* line;
        std::function<bool(TDIzure&)> holds;
    };
    const Case cases[] = {
        {"Scale1X.Visible = False", [](TDIzure& c) { return !c.Scale1X().Visible(); }},
        {"Scale1Y.CaptionAlignment = taCenter", [](TDIzure& c) { return c.Scale1Y().CaptionAlignment() == taCenter; }},
        {"Scale2X.DecPlaces = -2", [](TDIzure& c) { return c.GetScalePropsX(2).DecPlaces() == -2; }},
        {"Scale4Y.MinTicks = 3", [](TDIzure& c) { return c.GetScalePropsY(4).MinTicks() == 3; }},
        {"CrossHair2.Layer = 1", [](TDIzure& c) { return c.CrossHair(2).Layer() == 1; }},
        {"CrossHair1.Layer = 3", [](TDIzure& c) { return c.CrossHair(1).Layer() == 3; }},
        {"CrossHair3.Layer = 3", [](TDIzure& c) { return c.CrossHair(3).Layer() == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string description = std::string("object PlotForm: TForm\n  object Plot: TDIzure\n") +
                                        "    Width = 280\n    Height = 200\n    " + c.line + "\n  end\nend\n";
        TForm form(nullptr);
        ReadComponentText(String(description.c_str()), &form);
        auto& plot = dynamic_cast<TDIzure&>(*form.FindComponent("Plot"));
        ASSERT_TRUE(c.holds(plot));
        const std::string written = WriteComponentText(&form).ToUtf8();
        TForm again(nullptr);
        ReadComponentText(String(written.c_str()), &again);
        EXPECT_TRUE(c.holds(dynamic_cast<TDIzure&>(*again.FindComponent("Plot"))));
        EXPECT_EQ(WriteComponentText(&again).ToUtf8(), written);
    }
    // A crosshair on its own first layer leaves the layer out.
    TForm form(nullptr);
    ReadComponentText("object PlotForm: TForm\n  object Plot: TDIzure\n    CrossHair3.Layer = 3\n  end\nend\n", &form);
    EXPECT_EQ(WriteComponentText(&form).ToUtf8().find("Layer"), std::string::npos);
}

// A chart its parent lays out keeps the size its margins allow, before Loaded as after, and reads
// back at it: in two nested panels the inner of which is held 5 pixels high, and aligned with a
// margin of 2^24 pixels.  Aligned right, such a chart lies 2^24 pixels left of its form, beyond
// the part of it a window shows: it paints pictures of nothing.
TEST_F(ChartForm, AnAlignedChartKeepsTheSizeItsMarginsAllowAndReadsBackAsWritten)
{
    struct Case {
        const char* Description;
        Integer Width, Height, PictureWidth;
    };
    const Case cases[] = {
        {"object Outer: TPanel\n  Align = alClient\n  object Inner: TPanel\n    Align = alTop\n"
         "    Constraints.MaxHeight = 5\n    object Plot: TDIzure\n      Align = alClient\n    end\n  end\nend\n",
         316, 80, 316},
        {"object Plot: TDIzure\n  Align = alClient\n  MarginRight = 16777216\nend\n", 16777216, 240, 320},
        {"object Plot: TDIzure\n  Align = alRight\n  MarginLeft = 16777216\nend\n", 16777216, 240, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        std::unique_ptr<TComponent> read(
            ReadComponentText(String("object Shown: TForm\nWidth = 320\nHeight = 240\n") + c.Description + "end\n"));
        auto* plot = static_cast<TDIzure*>(read->FindComponent("Plot"));
        EXPECT_EQ(plot->Width(), c.Width);
        EXPECT_EQ(plot->Height(), c.Height);
        static_cast<TForm*>(read.get())->Show();
        TestProcess();
        EXPECT_EQ(plot->ChartBmp().Width(), c.PictureWidth);
        EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "");
    }
}

// An axis's range, its narrowest width, its label type and the logarithmic flag are read the same
// in every order, with or without a data area, and read back as written.
TEST_F(ChartForm, AxisRangesAndTheirRulesReadTheSameInEveryOrder)
{
    struct Case {
        std::vector<String> Lines;
        bool Logarithmic;
        double Low, High;
        Integer DecPlaces;
    };
    const Case cases[] = {
        {{"Scale1X.Logarithmic = True", "Scale1X.RangeLow = 1", "Scale1X.RangeHigh = 1000"}, true, 1, 1000, -2},
        {{"Scale1X.Logarithmic = True", "Scale1X.RangeLow = 100", "Scale1X.RangeHigh = 10", "MarginLeft = 400"}, true,
         100, 10, -2},
        {{"Scale1X.Logarithmic = True", "Scale1X.LabelType = ftDateTime", "Scale1X.RangeLow = -1"}, false, -1, 1, -2},
        {{"Scale1X.RangeLow = 1", "Scale1X.RangeHigh = 3", "Scale1X.MinRange = 10"}, false, -7, 3, -2},
        {{"Scale1X.RangeHigh = 3", "Scale1X.MinRange = 10", "Scale1X.RangeLow = -8"}, false, -8, 3, -2},
        {{"Scale1X.DecPlaces = 2", "Scale1X.LabelType = ftTime"}, false, 0, 1, 2},
    };
    for (const Case& c : cases)
        for (const String& order : FormsHoldingInEveryOrder(TDIzure::StaticClass(), c.Lines)) {
            SCOPED_TRACE(order.ToUtf8());
            std::unique_ptr<TComponent> read(ReadComponentText(order));
            const TScaleProps& axis = static_cast<TDIzure*>(read->FindComponent("Extreme"))->Scale1X();
            EXPECT_EQ(axis.Logarithmic(), c.Logarithmic);
            EXPECT_DOUBLE_EQ(axis.RangeLow(), c.Low);
            EXPECT_DOUBLE_EQ(axis.RangeHigh(), c.High);
            EXPECT_EQ(axis.DecPlaces(), c.DecPlaces);
            EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "");
        }
}

// A range the setters widen to the narrowest width is as wide but for the rounding of its ends (1.6
// + 3 is 4.6, which less 3 is 1.5999999999999996): it reads back with the ends it was written with,
// set at one end, widened about its middle or recentred on an isometric chart.
TEST_F(ChartForm, RangesWidenedToTheNarrowestWidthReadBackAsWritten)
{
    const std::pair<const char*, std::function<void(TDIzure&)>> cases[] = {
        {"low end 1.6 of 3 at least", [](TDIzure& d) { d.Scale1X().SetMinRange(3); d.Scale1X().SetRangeLow(1.6); }},
        {"low end 81.9 of 2^24 at least", [](TDIzure& d) { d.Scale1X().SetMinRange(16777216); d.Scale1X().SetRangeLow(81.9); }},
        {"58.94 to 59.08 widened to 10",
         [](TDIzure& d) {
             d.Scale1X().SetRangeHigh(59.08);
             d.Scale1X().SetRangeLow(58.94);
             d.Scale1X().SetMinRange(10);
         }},
        {"isometric y range of 2^24 at least",
         [](TDIzure& d) {
             d.SetIsometric(true);
             d.Scale1Y().SetMinRange(16777216);
             d.SetBounds(0, 0, 237, 157);
         }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        std::unique_ptr<TComponent> read(ReadComponentText(FormHolding(TDIzure::StaticClass(), "")));
        set(*static_cast<TDIzure*>(read->FindComponent("Extreme")));
        EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "");
    }
}

// A logarithmic axis with an end at or below 0, which the axis's setters refuse, is refused at the
// line that gave the last of its values, whether the chart has a data area or not.
TEST_F(ChartForm, ALogarithmicAxisOfNoPositiveRangeIsRefusedAtItsLine)
{
    struct Case {
        const char* Lines;
        const char* Error;
    };
    const Case cases[] = {
        {"Scale1X.Logarithmic = True\nScale1X.RangeLow = -5\nScale1X.RangeHigh = 10\n",
         "Line 7: Error reading Extreme.Scale1X.RangeHigh: Logarithmic axis must not be negative."},
        {"Width = 300\nMarginLeft = 400\nScale1X.RangeLow = -5\nScale1X.RangeHigh = 10\nScale1X.Logarithmic = True\n",
         "Line 9: Error reading Extreme.Scale1X.Logarithmic: Logarithmic axis must not be negative."},
        {"Scale2Y.Logarithmic = True\n", "Line 5: Error reading Extreme.Scale2Y.Logarithmic: Logarithmic axis must not be negative."},
        {"Scale1X.Logarithmic = True\nScale1X.RangeLow = 1\nScale1X.RangeHigh = 2\nScale1X.MinRange = 10\n",
         "Line 8: Error reading Extreme.Scale1X.MinRange: Logarithmic axis must not be negative."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReaderError(FormHolding(TDIzure::StaticClass(), c.Lines)).ToUtf8(), c.Error) << c.Lines;
}

// A text label publishes its settings in this order; only an anchor at 0 is left out of a
// description, so a label is written with everything else even where it has its new values.
TEST_F(ChartForm, TextLabelPublishesItsSettingsAndLeavesOutOnlyAnAnchorAtZero)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(TTextLabel::StaticClass())) names.push_back(p->Name.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"PosX", "PosY", "Layer", "ShadowDx", "ShadowDy", "ColorShadow",
                                               "Alignment", "VerticalAlignment", "AttachToData", "ColorBkg",
                                               "ColorBorder", "Transparent", "Font", "Caption", "Mode", "Visible"}));
    TTextLabel label;
    label.SetPosX(0);
    label.SetPosY(0);
    for (const TPropInfo* p : GetPropList(TTextLabel::StaticClass())) {
        const bool anchor = p->Name == "PosX" || p->Name == "PosY";
        const bool empty = p->Name == "Caption" || p->Name == "Font";
        if (!empty) {
            EXPECT_EQ(IsDefaultPropValue(&label, p), anchor) << p->Name.ToUtf8();
        }
    }
    label.SetPosX(100);
    EXPECT_FALSE(IsDefaultPropValue(&label, GetPropInfo(TTextLabel::StaticClass(), "PosX")));

    // set by name as a description sets them
    SetEnumProp(&label, "Mode", "tlShadow");
    SetEnumProp(&label, "VerticalAlignment", "vaCenter");
    SetEnumProp(&label, "AttachToData", "tlamBoth");
    SetStrProp(&label, "Caption", "a\tb");
    EXPECT_EQ(label.Mode(), tlShadow);
    EXPECT_EQ(label.VerticalAlignment(), vaCenter);
    EXPECT_EQ(label.AttachToData(), tlamBoth);
    EXPECT_EQ(label.Caption(), "a b");
}

// A chart, a number label and an axis 100 000 pixels wide on a form of 320: painting draws on no
// picture wider than the form shows, the chart's own pictures among them, and the form shows
// them (its picture in build/screenshots); an export of the chart is the picture of the control,
// as far as a window's surface holds it.
TEST_F(ChartForm, ControlsFarWiderThanTheirFormDrawNoMoreThanItShows)
{
    std::unique_ptr<TComponent> read(ReadComponentText(
        "object WideForm: TForm\n  Width = 320\n  Height = 260\n"
        "  object Plot: TDIzure\n    Width = 100000\n    Height = 150\n    ChartColor = clYellow\n  end\n"
        "  object Number: TNumLab\n    Top = 150\n    Width = 100000\n    Height = 25\n    Value = 12.5\n  end\n"
        "  object Axis: TScale\n    Top = 180\n    Width = 100000\n    Height = 40\n    RangeHigh = 1000\n  end\n"
        "end\n"));
    auto* form = static_cast<TForm*>(read.get());
    form->Show();
    TestProcess();
    const Integer widest = LargestPicturesDrawnOn([&] {
        for (const char* name : {"Plot", "Number", "Axis"}) static_cast<TControl*>(form->FindComponent(name))->Invalidate();
        form->Update();
        TestProcess();
    }).cx;
    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, form->ClientWidth());
    auto* plot = static_cast<TDIzure*>(form->FindComponent("Plot"));
    EXPECT_EQ(plot->ChartBmp().Width(), form->ClientWidth());
    EXPECT_EQ(plot->GrafBmp().Width(), form->ClientWidth() - plot->MarginLeft());
    TBitmap shot;
    TestScreenshot(form, "chart-wider-than-its-form", shot);
    EXPECT_EQ(shot.Canvas().Pixel(form->ClientWidth() - 1, 60), clYellow);

    TBitmap exported;
    plot->CopyToBitmap(&exported, false);
    EXPECT_EQ(exported.Width(), 32768);
    EXPECT_EQ(exported.Height(), 150);
    EXPECT_EQ(plot->ChartBmp().Width(), form->ClientWidth());
}

// Axes, horizontal and vertical, and a chart, their captions placed at either end of the integers
// from each anchor, aligned either way: they are read, shown and painted, their captions beyond
// the control, without an overflow (which the sanitizers' build stops at).
TEST_F(ChartForm, CaptionsPlacedAtTheEndsOfTheIntegersPaintBeyondTheControl)
{
    for (const char* at : {"2147483647", "-2147483648"})
        for (const char* alignment : {"taLeftJustify", "taCenter", "taRightJustify"}) {
            SCOPED_TRACE(testing::Message() << at << " " << alignment);
            String description = "object CaptionForm: TForm\n  Width = 320\n  Height = 260\n";
            const String placed = String("Caption = 'Joint 3'\nCaptionPosX = ") + at + "\nCaptionPosY = " + at +
                                  "\nCaptionAlignment = " + alignment + "\n";
            // six axes 150 x 40 in two columns, three charts 100 x 60 below them
            Integer n = 0;
            for (const char* type : {"sctXB", "sctYL"})
                for (const char* anchor : {"uaSclTopLft", "uaSclCenter", "uaSclBotRgt"}) {
                    description += "object Axis" + IntToStr(n) + ": TScale\nLeft = " + IntToStr(n % 2 * 160) + "\nTop = " +
                                   IntToStr(n / 2 * 40) + "\nWidth = 150\nHeight = 40\nScaleType = " + type +
                                   "\nCaptionAnchor = " + anchor + "\n" + placed + "end\n";
                    ++n;
                }
            for (const char* anchor : {"cahControlLeft", "cahChartCenter", "cahControlRight"}) {
                description += "object Plot" + IntToStr(n) + ": TDIzure\nLeft = " + IntToStr((n - 6) * 105) +
                               "\nTop = 125\nWidth = 100\nHeight = 60\nCaptionAnchorHoriz = " + anchor +
                               "\nCaptionAnchorVert = cavControlBottom\n" + placed + "end\n";
                ++n;
            }
            std::unique_ptr<TComponent> read(ReadComponentText(description + "end\n"));
            auto* form = static_cast<TForm*>(read.get());
            form->Show();
            TestProcess();
            TBitmap shot;
            TestGrab(form, shot);
            EXPECT_EQ(shot.Width(), form->ClientWidth());
        }
}

// A 150 x 80 chart whose margins are -100000 each: its data area reaches 100000 pixels beyond
// every edge.  Its picture of the data area holds the part the chart shows, and as much again
// beyond at most; what shows is the data area: its colour, and a line at x = 50 (the middle of
// 0..100, across 0..1) where the axis puts it.
TEST_F(ChartForm, MarginsFarBeyondTheChartDrawThePartOfTheDataAreaItShows)
{
    std::unique_ptr<TComponent> read(ReadComponentText(
        "object MarginForm: TForm\n  Width = 320\n  Height = 200\n"
        "  object Plot: TDIzure\n    Width = 150\n    Height = 80\n    ChartColor = clYellow\n"
        "    MarginLeft = -100000\n    MarginTop = -100000\n    MarginRight = -100000\n"
        "    MarginBottom = -100000\n    Scale1X.RangeHigh = 100\n  end\nend\n"));
    auto* form = static_cast<TForm*>(read.get());
    auto* plot = static_cast<TDIzure*>(form->FindComponent("Plot"));
    form->Show();
    TestProcess();
    EXPECT_LE(plot->GrafBmp().Width(), 2 * 150);
    EXPECT_LE(plot->GrafBmp().Height(), 2 * 80);
    plot->SetDataColor(clBlue);
    plot->Line(50, 0, 50, 1);
    plot->ShowGraf();
    TestProcess();
    Integer x = 0, y = 0;
    plot->R2M(1, 50, 0.5, x, y);
    ASSERT_GT(x, 1);
    ASSERT_LT(x, 148);
    TBitmap shot;
    TestScreenshot(form, "chart-of-margins-beyond-it", shot);
    const TPoint at = plot->ClientToParent({x, 40});
    const Integer top = shot.Height() - form->ClientHeight();   // the frame above the client area
    EXPECT_EQ(shot.Canvas().Pixel(at.X, top + at.Y), clBlue);
    EXPECT_EQ(shot.Canvas().Pixel(at.X - 2, top + at.Y), clYellow);
    EXPECT_EQ(shot.Canvas().Pixel(at.X + 2, top + at.Y), clYellow);
}


// An isometric chart recentres its y range for each new size.  Recentred, the range stays to its
// last digit however often the chart is given the same size (its parent lays it out again), and a
// chart being read takes the ranges its description gives, so that a chart written and read back
// has the ranges it was written with.  An x range narrower than its narrowest width widens once
// the chart is read, and the y range is recentred for it once the chart is given a size.
TEST_F(ChartForm, IsometricRangesStayToTheLastDigitAndReadBackAsWritten)
{
    const char* const axes[] = {
        "Scale1X.RangeHigh = 31.03\n      Scale1Y.RangeLow = 48.629\n      Scale1Y.RangeHigh = 1.5\n",
        "Scale1X.RangeHigh = 42.0\n      Scale1Y.RangeLow = -21.0\n      Scale1Y.RangeHigh = -3.955\n",
        "Scale1X.RangeHigh = 38.4\n      Scale1Y.RangeLow = 92.44\n      Scale1Y.RangeHigh = -66.0\n",
        "Scale1X.RangeLow = -0.7\n      Scale1X.RangeHigh = 97.0\n      Scale1Y.RangeLow = 14.87\n      Scale1Y.RangeHigh = 88.147\n",
        "Scale1X.MinRange = 610.3866848212023\n      Scale1Y.RangeLow = 9.83203125\n      Scale1Y.RangeHigh = -2.27734375\n",
    };
    const TSize sizes[] = {{305, 308}, {237, 330}, {150, 155}, {217, 145}};
    for (const char* axis : axes)
        for (const TSize size : sizes) {
            SCOPED_TRACE(testing::Message() << axis << size.cx << " x " << size.cy);
            const String description = "object Shown: TForm\n  Width = 640\n  Height = 480\n  object Holder: TPanel\n"
                                       "    Width = " + IntToStr(size.cx) + "\n    Height = " + IntToStr(size.cy) +
                                       "\n    object Plot: TDIzure\n      Align = alClient\n      Isometric = True\n      " + axis +
                                       "    end\n  end\nend\n";
            std::unique_ptr<TComponent> read(ReadComponentText(description));
            auto* holder = static_cast<TPanel*>(read->FindComponent("Holder"));
            const TScaleProps& y = static_cast<TDIzure*>(read->FindComponent("Plot"))->Scale1Y();
            EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "") << "as read";
            holder->SetBounds(0, 0, size.cx + 1, size.cy);
            const std::pair recentred{y.RangeLow(), y.RangeHigh()};
            holder->Realign();
            EXPECT_EQ(std::pair(y.RangeLow(), y.RangeHigh()), recentred);
            EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "") << "recentred";
            TestShowSizeAndGrab(static_cast<TForm*>(read.get()));
            EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "") << "shown";
        }
}

// An isometric chart with an end or the narrowest width of an axis at the largest or the smallest
// double, read from its description or given it through its setter, keeps ranges of finite ends
// however it is sized (a y range that would lie beyond the doubles is not taken), and reads back as
// written.
TEST_F(ChartForm, AnIsometricChartOfTheLargestAndSmallestDoublesKeepsFiniteRangesAndReadsBack)
{
    struct Axis {
        const char* Name;
        std::function<void(TDIzure&, double)> Set;
    };
    const Axis axes[] = {
        {"Scale1X.RangeLow", [](TDIzure& d, double v) { d.Scale1X().SetRangeLow(v); }},
        {"Scale1X.RangeHigh", [](TDIzure& d, double v) { d.Scale1X().SetRangeHigh(v); }},
        {"Scale1X.MinRange", [](TDIzure& d, double v) { d.Scale1X().SetMinRange(v); }},
        {"Scale1Y.RangeLow", [](TDIzure& d, double v) { d.Scale1Y().SetRangeLow(v); }},
        {"Scale1Y.RangeHigh", [](TDIzure& d, double v) { d.Scale1Y().SetRangeHigh(v); }},
        {"Scale1Y.MinRange", [](TDIzure& d, double v) { d.Scale1Y().SetMinRange(v); }},
    };
    const std::pair<double, const char*> values[] = {
        {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        {std::numeric_limits<double>::lowest(), "-1.7976931348623157e308"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
        {-std::numeric_limits<double>::denorm_min(), "-4.9406564584124654e-324"},
    };
    for (const Axis& axis : axes)
        for (const auto& [value, text] : values)
            for (const bool described : {true, false}) {
                SCOPED_TRACE(testing::Message() << axis.Name << " = " << text << (described ? " read" : " set"));
                const String line = described ? String(axis.Name) + " = " + text + "\n" : String();
                std::unique_ptr<TComponent> read(ReadComponentText(
                    "object Shown: TForm\n  Width = 640\n  Height = 480\n  object Holder: TPanel\n    Align = alClient\n"
                    "    object Plot: TDIzure\n      Align = alClient\n      Isometric = True\n" + line + "    end\n  end\nend\n"));
                auto* plot = static_cast<TDIzure*>(read->FindComponent("Plot"));
                if (!described) axis.Set(*plot, value);
                TestShowSizeAndGrab(static_cast<TForm*>(read.get()));
                for (double end : {plot->Scale1X().RangeLow(), plot->Scale1X().RangeHigh(), plot->Scale1Y().RangeLow(),
                                   plot->Scale1Y().RangeHigh()})
                    EXPECT_TRUE(std::isfinite(end)) << end;
                EXPECT_EQ(ReadBackFault(read.get()).ToUtf8(), "");
            }
}

// An axis whose narrowest width puts its low end below the doubles is refused at the line that gave
// the last of its values.
TEST_F(ChartForm, AnAxisRangeBeyondTheDoublesIsRefusedAtItsLine)
{
    struct Case {
        const char* Lines;
        const char* Error;
    };
    const Case cases[] = {
        {"Scale1X.RangeHigh = -1.5e308\nScale1X.MinRange = 1.7976931348623157e308\n",
         "Line 6: Error reading Extreme.Scale1X.MinRange: Axis range is too large."},
        {"Scale3Y.MinRange = 1.7976931348623157e308\nScale3Y.RangeHigh = -1e308\nScale3Y.RangeLow = -1e308\n",
         "Line 7: Error reading Extreme.Scale3Y.RangeLow: Axis range is too large."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReaderError(FormHolding(TDIzure::StaticClass(), c.Lines)).ToUtf8(), c.Error) << c.Lines;
}

}  // namespace
