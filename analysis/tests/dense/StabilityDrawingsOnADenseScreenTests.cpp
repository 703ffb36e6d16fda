// The stability drawings window on a screen of two device pixels per pixel (the toolkit's scale
// factor 2, set before the toolkit starts): the drawing is drawn at the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "analysis/AnalysisRun.h"
#include "analysis/GraphIncrement.h"
#include "analysis/Progress.h"
#include "analysis/ReportEpures.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "listcontrols/GxCombo.h"
#include "listcontrols/slstbox.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

// Set while static objects are made, before the first test starts the toolkit.
const bool DenseScreen = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

// Units of a control's area in the window's picture whose four device pixels are not all of one
// colour: none in a doubled picture.  The area is in the control's client pixels; the window's
// frame is as wide at the bottom as at the sides.
Integer SplitUnits(TBitmap& picture, TWinControl* window, TControl* control, const TRect& area)
{
    const TPoint client = window->ClientToScreen(TPoint{0, 0});
    const TPoint at = control->ClientToScreen(area.TopLeft());
    const Integer border = (picture.Width() - 2 * window->ClientWidth()) / 2;
    const Integer left = border + 2 * (at.X - client.X);
    const Integer top = picture.Height() - border - 2 * window->ClientHeight() + 2 * (at.Y - client.Y);
    TPixelBuffer px;
    if (!picture.GetPixels(px)) return 0;
    Integer split = 0;
    for (Integer y = top; y < std::min(top + 2 * area.Height(), px.Height - 1); y += 2)
        for (Integer x = left; x < std::min(left + 2 * area.Width(), px.Width - 1); x += 2) {
            const Cardinal p = px.Row(y)[x] & 0xFFFFFF;
            split += (px.Row(y)[x + 1] & 0xFFFFFF) != p || (px.Row(y + 1)[x] & 0xFFFFFF) != p ||
                     (px.Row(y + 1)[x + 1] & 0xFFFFFF) != p;
        }
    return split;
}

}  // namespace

// The twin of the window's screenshot on a screen of one pixel per pixel: the usual case's
// stability view in a window of 1600 x 900 pixels, its picture of 3200 x 1800 device pixels.
TEST(StabilityDrawingsOnADenseScreen, Screenshot)
{
    ASSERT_TRUE(DenseScreen);
    TParametres model = ReadTestModel("sample.dam");
    model.Statistiques.AnalysesDemandees = false;
    model.IncrementLoad.PerformAnalysis = false;
    model.Combination.Usual.Selected = model.Combination.Flood.Selected = true;
    model.Combination.Seismic1.Selected = model.Combination.Seismic2.Selected = true;
    model.Combination.PostSeismic.Selected = true;
    TSilentAnalysisHost host;
    RunAnalysis(model, host);
    WithModalInputWindow<TReportEpures>(model, [](TReportEpures* window) {
        window->SetWindowState(wsNormal);
        window->SetBounds(0, 0, 1600, 900);
        window->ComboBoxCombinaison->SelectItem(window->ComboBoxCombinaison->Items()[1]);
        TestProcess();
        TBitmap picture;
        TestScreenshot(window, "stability-drawings-2x", picture);
        EXPECT_EQ(picture.Width(), 2 * window->Width());
        // the drawing's lines and letters have edges at odd device pixels: not a doubled picture
        const TPoint client = window->ClientToScreen(TPoint{0, 0});
        const TPoint image = window->Image1->ClientToScreen(TPoint{0, 0});
        const Integer left = 2 * (image.X - client.X);
        const Integer top = picture.Height() - 2 * window->ClientHeight() + 2 * (image.Y - client.Y);
        Integer odd = 0;
        for (Integer y = top; y < top + 2 * window->Image1->Height(); y += 7)
            for (Integer x = left + 1; x < left + 2 * window->Image1->Width(); x += 2)
                if (picture.Canvas().Pixel(x, y) != picture.Canvas().Pixel(x - 1, y)) ++odd;
        EXPECT_GT(odd, 100);
    }, nullptr);
}

// The twin of the analysis window's screenshot: its section list and result grid at the screen's
// pixels.
TEST(StabilityDrawingsOnADenseScreen, AnalysisWindowScreenshot)
{
    ASSERT_TRUE(DenseScreen);
    TProgressDlg* dlg = CreateForm<TProgressDlg>(Application);
    dlg->Param = ReadTestModel("sample.dam");
    TestAnswerNextModal([&](TCustomForm*) {
        dlg->SectionListBox->SetSelection(1, 0);
        dlg->SectionListBoxSubItemClick(dlg, 1, 0);
        TestProcess();
        TBitmap picture;
        TestScreenshot(dlg, "analysis-window-2x", picture);
        EXPECT_EQ(picture.Width(), 2 * dlg->Width());
        // the part of the list's longest item that the list shows (it scrolls sideways for the
        // rest) takes the columns it takes at one pixel per pixel, doubled
        TSectionListBox* list = dlg->SectionListBox;
        const String longest = "Pseudo-dynamic - stability analysis";
        const Integer row = list->Items().IndexOf(longest);
        ASSERT_GE(row, 0);
        const TRect item = list->ItemRect(row);
        TBitmap single(item.Width(), item.Height());
        single.Canvas().Brush().SetColor(clWhite);
        single.Canvas().FillRect({0, 0, item.Width(), item.Height()});
        single.Canvas().Font().Assign(list->Sections()[0]->Font());
        const TRect cell{0, 0, item.Width(), item.Height()};
        single.Canvas().ExtTextOut(list->SubItemIndent(), 0, ETO_CLIPPED, &cell, longest);
        const TPoint client = dlg->ClientToScreen(TPoint{0, 0});
        const TPoint at = list->ClientToScreen(TPoint{item.Left, item.Top});
        const Integer left = 2 * (at.X - client.X);
        const Integer top = picture.Height() - 2 * dlg->ClientHeight() + 2 * (at.Y - client.Y);
        // the columns of an area that hold a letter's pixel
        auto inkColumns = [](TCanvas& canvas, Integer x0, Integer y0, Integer width, Integer height) {
            std::vector<bool> ink(size_t(width), false);
            for (Integer y = y0; y < y0 + height; ++y)
                for (Integer x = x0; x < x0 + width; ++x)
                    if (canvas.Pixel(x, y) == clBlack) ink[size_t(x - x0)] = true;
            return ink;
        };
        const Integer shown = std::min(item.Width(), list->ClientWidth() - item.Left);
        const std::vector<bool> once = inkColumns(single.Canvas(), 0, 0, shown, item.Height());
        std::vector<bool> doubled;
        for (const bool ink : once) doubled.insert(doubled.end(), 2, ink);
        ASSERT_GT(std::count(once.begin(), once.end(), true), 100);
        EXPECT_EQ(inkColumns(picture.Canvas(), left, top, 2 * shown, 2 * item.Height()), doubled);
        dlg->Close();
    });
    dlg->ShowModal();
    delete dlg;
    TestProcess();
}

// The twin of the incremental result plots' screenshot: the chart is drawn at the screen's
// pixels, its slanted curves stepping by one device pixel; its copy is the picture of its size.
TEST(StabilityDrawingsOnADenseScreen, IncrementalPlotsScreenshot)
{
    ASSERT_TRUE(DenseScreen);
    WithIncrementalSlidingPlots([](TGraphIncrementLoad* window) {
        TBitmap picture;
        TestScreenshot(window, "incremental-plots-2x", picture);
        EXPECT_EQ(picture.Width(), 2 * window->Width());
        TDIzure* chart = window->DIzure;
        EXPECT_EQ(chart->ChartBmp().PixelRatio(), 2);
        const TRect dataArea = Bounds(chart->MarginLeft(), chart->MarginTop(), chart->GrafBmp().Width(),
                                      chart->GrafBmp().Height());
        EXPECT_GT(SplitUnits(picture, window, chart, dataArea), 200);
        TBitmap copy;
        chart->CopyToBitmap(&copy, false);
        EXPECT_EQ(copy.Width(), chart->Width());
        EXPECT_EQ(copy.Height(), chart->Height());
        EXPECT_EQ(copy.PixelRatio(), 1);
    });
}

// Copying the incremental plot takes the chart's picture at its size; a crosshair then set from
// the program shows the chart as before the copy, its axes and labels at the screen's pixels.
TEST(StabilityDrawingsOnADenseScreen, ACrosshairSetAfterACopyShowsTheChartAtTheScreensPixels)
{
    ASSERT_TRUE(DenseScreen);
    WithIncrementalSlidingPlots([](TGraphIncrementLoad* window) {
        TDIzure* chart = window->DIzure;
        TBitmap before, after;
        TestGrab(window, before);
        window->Button2->Click();   // Copy
        TestProcess();
        chart->CrossHairSetup(1, clRed, chBoth, TPenStyle::psSolid, 1);
        chart->CrossHairSetPos(1, (chart->Scale1X().RangeLow() + chart->Scale1X().RangeHigh()) / 2,
                               (chart->Scale1Y().RangeLow() + chart->Scale1Y().RangeHigh()) / 2);
        TestProcess();
        TestScreenshot(window, "incremental-plots-crosshair-after-copy-2x", after);
        // Outside the data area, where the crosshair lies, every device pixel is as it was.
        const TPoint client = window->ClientToScreen(TPoint{0, 0});
        const TPoint at = chart->ClientToScreen(TPoint{chart->MarginLeft(), chart->MarginTop()});
        const Integer border = (after.Width() - 2 * window->ClientWidth()) / 2;
        const TRect area = Bounds(border + 2 * (at.X - client.X),
                                  after.Height() - border - 2 * window->ClientHeight() + 2 * (at.Y - client.Y),
                                  2 * chart->GrafBmp().Width(), 2 * chart->GrafBmp().Height());
        TPixelBuffer was, is;
        ASSERT_TRUE(before.GetPixels(was) && after.GetPixels(is));
        ASSERT_EQ(was.Width, is.Width);
        Integer changed = 0, inArea = 0;
        for (Integer y = 0; y < is.Height; ++y)
            for (Integer x = 0; x < is.Width; ++x) {
                const bool differs = ((was.Row(y)[x] ^ is.Row(y)[x]) & 0xFFFFFF) != 0;
                (PtInRect(area, TPoint{x, y}) ? inArea : changed) += differs;
            }
        EXPECT_EQ(changed, 0);
        EXPECT_GT(inArea, 0);   // the crosshair
    });
}

// A styled edit with the focus draws its text in a buffer of the screen's pixels and copies it to
// the window one for one: its letters' edges fall on odd device pixels.
TEST(StabilityDrawingsOnADenseScreen, FocusedStyledEditText)
{
    ASSERT_TRUE(DenseScreen);
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(100, 100, 220, 90);
    auto* edit = new TStySpinEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 160, 30);
    edit->Font().SetName("Tahoma");
    edit->Font().SetSize(12);
    edit->SetValue(1234567);
    form->Show();
    edit->SetFocus();
    TestProcess();
    ASSERT_TRUE(edit->Focused());
    TBitmap picture;
    TestScreenshot(form.get(), "styled-edit-focused-2x", picture);
    // the text's part of the edit, left of its spin buttons
    const TRect text{2, 2, edit->ClientWidth() / 2, edit->ClientHeight() - 2};
    EXPECT_GT(SplitUnits(picture, form.get(), edit, text), 30);
}
