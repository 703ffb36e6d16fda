/*
 * Plots the results of an incremental-load run against the load of each step, one coloured,
 * labelled curve per ticked item. The opener fills IncrementLoad, IncrementalResult and Unites;
 * FormShow then computes the loads in x, copies the available curves into y with their extremes,
 * and enables their check boxes. Ticking a box settles ChartEmpty and calls PlotGraph, which fits
 * the axes to the ticked curves and draws them. With tracking on, mouse moves read the same x and
 * y through NearestCurveValueAt. Curves count from 1, but list items, labels and colours count
 * from 0.
 */
#include "analysis/GraphIncrement.h"

#include <cmath>

#include "analysis/GraphStatistic.h"
#include "analysis/Graphiques.h"
#include "analysis/ParametricRun.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

// The class record is a function-local static, so the lambda fills it once, on the first call.
// Each string spells the name of the member beside it, so renaming a handler or component means
// changing both.
TClass TGraphIncrementLoad::StaticClass()
{
    static const TMetaClass meta("TGraphIncrementLoad", TForm::StaticClass(), NewComponent<TGraphIncrementLoad>,
                                 [](TMetaClass& m) {
                                     using C = TGraphIncrementLoad;
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("FormShow", &C::FormShow)
                                         .Method("FormClose", &C::FormClose)
                                         .Method("CheckListBoxClickCheck", &C::CheckListBoxClickCheck)
                                         .Method("SpeedButton5Click", &C::SpeedButton5Click)
                                         .Method("DIzureMouseMoveInChart", &C::DIzureMouseMoveInChart)
                                         .Method("DIzureZoomPan", &C::DIzureZoomPan)
                                         .Method("Button2Click", &C::Button2Click)
                                         .Method("SpeedButton2Click", &C::SpeedButton2Click)
                                         .Method("SpeedButton1Click", &C::SpeedButton1Click)
                                         .Method("SpeedButton3Click", &C::SpeedButton3Click)
                                         .Method("SpeedButton4Click", &C::SpeedButton4Click)
                                         .Field("Panel1", &C::Panel1)
                                         .Field("CheckBoxTracking", &C::CheckBoxTracking)
                                         .Field("SpeedButton5", &C::SpeedButton5)
                                         .Field("SpeedButton2", &C::SpeedButton2)
                                         .Field("SpeedButton1", &C::SpeedButton1)
                                         .Field("SpeedButton3", &C::SpeedButton3)
                                         .Field("SpeedButton4", &C::SpeedButton4)
                                         .Field("Button2", &C::Button2)
                                         .Field("Button1", &C::Button1)
                                         .Field("CheckListBox", &C::CheckListBox)
                                         .Field("DIzure", &C::DIzure)
                                         .Field("StatusBar1", &C::StatusBar1);
                                 });
    return &meta;
}

namespace {

// The label written at the start of each curve, and its colour.
const char* const CurveLabels[NIncrementalCurves] = {"U/S crack (%)  ", "D/S crack (%)",   "Peak SSF",
                                                     "Residual SSF",    "OSF --> U/S",     "OSF --> D/S",
                                                     "Uplifting SF",    "Max norm stress", "Min norm stress",
                                                     "Resultant pos."};
// Labels and colours are both read with q - 1, so a curve that is added or moved needs the same
// change in each table and in the order of the check list items.
const TColor CurveColors[NIncrementalCurves] = {clRed,  clMaroon, clBlack, clGray, clBlue,
                                                clNavy, clAqua,   clGreen, clLime, clOlive};

}  // namespace

String IncrementedLoadCaption(Integer loading, TUnites unites)
{
    static const char* const names[8] = {"None",
                                         "Normal Upstream Reservoir Elevation",
                                         "Flood Upstream Reservoir elevation",
                                         "Horizontal Peak Ground Acceleration",
                                         "Last Applied Force",
                                         "Post-Tension",
                                         "Ice Load",
                                         "Drain Effectiveness"};
    static const char* const units[8][2] = {{"", ""},       {"m", "ft"},    {"m", "ft"},    {"g", "g"},
                                            {"kN", "kip"}, {"kN", "kip"}, {"kN", "kip"}, {"-", "-"}};
    // A code outside 0..7 is treated as 0, which keeps both table reads in bounds and gives "None
    // ()". Code 4 in SI units gives "Last Applied Force (kN)".
    if (loading < 0 || loading > 7) loading = 0;
    return String(names[loading]) + " (" + units[loading][unites == SI ? 0 : 1] + ")";
}

bool TGraphIncrementLoad::CurveAvailable(int q) const
{
    // Entry 0 of a result array is not read, so steps 1..N need a length of at least N + 1: a run
    // of 5 steps needs 6 entries.
    return IncrementLoad.Resultats[q] && Steps() >= 2 && IncrementalResult.histogramme[q].Length() > Steps();
}

void TGraphIncrementLoad::FormCreate(TObject*)
{
    ChartEmpty = true;
    // These glyphs picture the same actions that the click handlers at the end set, so a button's
    // picture and its action have to change together.
    DrawMouseActionGlyph(SpeedButton2->Glyph(), maNone);
    DrawMouseActionGlyph(SpeedButton1->Glyph(), maZoomDrag);
    DrawMouseActionGlyph(SpeedButton3->Glyph(), maPan);
    DrawMouseActionGlyph(SpeedButton4->Glyph(), maZoomWindPos);
    DIzure->CrossHair(1).SetMode(chOff);
}

void TGraphIncrementLoad::FormShow(TObject*)
{
    const Integer L = IncrementLoad.Loading, N = Steps();
    // Start value and increment are read for codes 1..7 only; with another code the axis counts
    // the steps.
    const bool load = L >= 1 && L <= 7;
    x.SetLength(N + 1);
    // With a start of 100 and an increment of 5, step 3 stands at 100 + 2 * 5 = 110.
    for (Integer k = 1; k <= N; ++k)
        x[k] = load ? IncrementLoad.StartValue[L] + (k - 1) * IncrementLoad.IncrementValue[L] : k;
    DIzure->Scale1X().SetCaption(IncrementedLoadCaption(L, Unites));

    // A curve the run left without a value for every step cannot be checked.
    for (int q = 1; q <= NIncrementalCurves; ++q) {
        const bool available = CurveAvailable(q);
        CheckListBox->SetItemEnabled(q - 1, available);
        // A skipped curve keeps whatever y, MinY and MaxY held before, so readers must ask
        // CurveAvailable first, as PlotGraph and NearestCurveValueAt do.
        if (!available) continue;
        y[q].SetLength(N + 1);
        // The first real value replaces both starting extremes. A curve without a value at any
        // step keeps MinY above MaxY, which PlotGraph recognises.
        MinY[q] = 1e100;
        MaxY[q] = -1e100;
        for (Integer s = 1; s <= N; ++s) {
            y[q][s] = IncrementalResult.histogramme[q][s];
            if (!HasValue(y[q][s])) continue;   // a step without stresses
            MinY[q] = std::min(MinY[q], y[q][s]);
            MaxY[q] = std::max(MaxY[q], y[q][s]);
        }
    }
}

void TGraphIncrementLoad::FormClose(TObject*, TCloseAction&)
{
    // Only the window's copies are dropped; IncrementalResult keeps the data from which FormShow
    // builds them again.
    x.SetLength(0);
    for (auto& curve : y) curve.SetLength(0);
}

void TGraphIncrementLoad::CheckListBoxClickCheck(TObject*)
{
    // The flag must be settled before PlotGraph reads it. Unticking the last available curve
    // leaves it true, and PlotGraph then shows a cleared chart.
    ChartEmpty = true;
    for (int q = 1; q <= NIncrementalCurves; ++q)
        if (CheckListBox->Checked(q - 1) && CurveAvailable(q)) ChartEmpty = false;
    PlotGraph();
}

// Replotting sets both axis ranges from the data again, which undoes a zoom or pan.
void TGraphIncrementLoad::SpeedButton5Click(TObject*) { PlotGraph(); }

void TGraphIncrementLoad::PlotGraph()
{
    DIzure->ClearGraf();
    // Removes an earlier note about missing stresses, which would otherwise remain when nothing is
    // drawn below.
    DIzure->SetCaption(String());
    const Integer N = Steps();
    if (!ChartEmpty && N >= 2) {
        MinX = x[1];
        MaxX = x[N];
        // An increment of 0 puts all steps at one load; the axis then runs from, say, 50 to 51
        // instead of having no width.
        if (MinX == MaxX) MaxX += 1;
        DIzure->Scale1X().SetRangeLow(MinX);
        DIzure->Scale1X().SetRangeHigh(MaxX);

        // The checked curves' extremes, widened by a twentieth of the span at each end (the
        // upper one measured from the widened lower end); 0 when they have no value at all.
        double lower = 1e100, upper = -1e100;
        // Counts steps, not gaps: the break ends the inner loop at the first ticked curve without
        // a value, so a step missing from three curves adds 1.
        Integer without = 0;
        for (int q = 1; q <= NIncrementalCurves; ++q)
            if (CheckListBox->Checked(q - 1) && CurveAvailable(q)) {
                lower = std::min(lower, MinY[q]);
                upper = std::max(upper, MaxY[q]);
            }
        for (Integer s = 1; s <= N; ++s)
            for (int q = 1; q <= NIncrementalCurves; ++q)
                if (CheckListBox->Checked(q - 1) && CurveAvailable(q) && !HasValue(y[q][s])) {
                    ++without;
                    break;
                }
        // When no ticked curve has a value, lower is still 1e100 and upper -1e100. They become 0
        // and 0, then -1 and 1 below, so the vertical axis keeps a height.
        if (lower > upper) lower = upper = 0;
        if (lower == upper) {
            lower -= 1;
            upper += 1;
        }
        // Extremes of 10 and 30 give 10 - 20 / 20 = 9, then 30 + 21 / 20 = 31.05. Swapping the two
        // lines would give 8.95 and 31 instead.
        lower -= (upper - lower) / 20;
        upper += (upper - lower) / 20;
        MinY[0] = lower;
        MaxY[0] = upper;
        DIzure->Scale1Y().SetRangeLow(lower);
        DIzure->Scale1Y().SetRangeHigh(upper);

        // A curve stops at the steps where it has no value and goes on after them; its label
        // stands at its first value.
        for (int q = 1; q <= NIncrementalCurves; ++q) {
            if (!CheckListBox->Checked(q - 1) || !CurveAvailable(q)) continue;
            DIzure->SetDataColor(CurveColors[q - 1]);
            // drawing tells whether the step before had a value. With values at steps 1, 2, 4 and
            // 5 the calls are MoveTo 1, DrawTo 2, MoveTo 4, DrawTo 5; a value with gaps on both
            // sides gets no line.
            bool labelled = false, drawing = false;
            for (Integer j = 1; j <= N; ++j) {
                if (!HasValue(y[q][j])) {
                    drawing = false;
                    continue;
                }
                if (!labelled) DIzure->Text(x[j], y[q][j], 8, CurveLabels[q - 1], 3, 0, taLeftJustify);
                if (drawing)
                    DIzure->DrawTo(x[j], y[q][j]);
                else
                    DIzure->MoveTo(x[j], y[q][j]);
                labelled = drawing = true;
            }
        }
        DIzure->SetCaption(NoStressNote(without, N, "steps"));
        DIzure->Scale1X().SetDecPlaces(SpanDecimalPlaces(MaxX - MinX, 1));
        DIzure->Scale1Y().SetDecPlaces(SpanDecimalPlaces(upper - lower, 1));
    }
    DIzure->ShowGraf();
}

double TGraphIncrementLoad::NearestCurveValueAt(double X, double Y) const
{
    const Integer N = Steps();
    if (N < 2) return Y;
    const double span = x[N] - x[1];
    Integer k = span != 0 ? static_cast<Integer>(Trunc((X - x[1]) / span * N)) : 1;
    // Stopping at N - 1 leaves a step after k, because entry k + 1 is read below.
    k = std::max<Integer>(1, std::min<Integer>(k, N - 1));
    // Curves without a value at step k take no part; one without a value at the next step ends at k.
    int nearest = 0;
    // Nearness is judged on the values at step k, not at X. The nearest == 0 test comes first
    // because y[0] holds no curve; on a tie the lower-numbered curve stays chosen.
    for (int q = 1; q <= NIncrementalCurves; ++q)
        if (CheckListBox->Checked(q - 1) && CurveAvailable(q) && HasValue(y[q][k]) &&
            (nearest == 0 || std::fabs(Y - y[q][k]) < std::fabs(Y - y[nearest][k])))
            nearest = q;
    if (nearest == 0) return Y;
    const DynArray<double>& c = y[nearest];
    const double step = x[k + 1] - x[k];
    // Two equal loads, or a next step without a value, give the plain value at step k. This avoids
    // a division by zero and arithmetic on a missing value.
    return step != 0 && HasValue(c[k + 1]) ? c[k] + (c[k + 1] - c[k]) / step * (X - x[k]) : c[k];
}

void TGraphIncrementLoad::DIzureMouseMoveInChart(TObject*, bool, TShiftState, double rMousePosX, double rMousePosY)
{
    // With no curve plotted, the crosshair and status bar are left as they are.
    if (ChartEmpty) return;
    const bool tracking = CheckBoxTracking->Checked();
    ShowChartPosition(*DIzure, *StatusBar1, tracking, rMousePosX, tracking ? NearestCurveValueAt(rMousePosX, rMousePosY) : rMousePosY);
}

void TGraphIncrementLoad::DIzureZoomPan(TObject*)
{
    SetZoomDecimalPlaces(*DIzure);
}

void TGraphIncrementLoad::Button2Click(TObject*) { DIzure->CopyToClipboard(false); }

void TGraphIncrementLoad::SpeedButton2Click(TObject*) { DIzure->SetMouseAction(maNone); }
void TGraphIncrementLoad::SpeedButton1Click(TObject*) { DIzure->SetMouseAction(maZoomDrag); }
void TGraphIncrementLoad::SpeedButton3Click(TObject*) { DIzure->SetMouseAction(maPan); }
void TGraphIncrementLoad::SpeedButton4Click(TObject*) { DIzure->SetMouseAction(maZoomWindPos); }
