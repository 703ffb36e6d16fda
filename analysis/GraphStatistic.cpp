/*
 * Shows the density or cumulative curve of one input or output of a probabilistic run with its
 * statistics, and holds chart helpers that the incremental plots share. FormShow lists the
 * selected quantities and records in InputSelection and OutputSelection which quantity each row
 * stands for. Clicking a row sets Section and id, clears ChartEmpty and calls PlotGraph, which
 * fills x and y from the histogram and draws them. The density switch and the mouse readout work
 * from that state and do nothing while ChartEmpty is set. The chart can also be copied, saved as a
 * bitmap or printed.
 */
#include "analysis/GraphStatistic.h"

#include <algorithm>
#include <cmath>

#include "analysis/Graphiques.h"
#include "analysis/Statistic.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

TClass TGraphStatistics::StaticClass()
{
    static const TMetaClass meta("TGraphStatistics", TForm::StaticClass(), NewComponent<TGraphStatistics>,
                                 [](TMetaClass& m) {
                                     using C = TGraphStatistics;
                                     // Handlers and components are registered under their member
                                     // names, so a member renamed in the class needs its string
                                     // changed here as well.
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("FormShow", &C::FormShow)
                                         .Method("SectionListBoxSubItemClick", &C::SectionListBoxSubItemClick)
                                         .Method("RadioGroupCDFClick", &C::RadioGroupCDFClick)
                                         .Method("DIzureMouseMoveInChart", &C::DIzureMouseMoveInChart)
                                         .Method("DIzureZoomPan", &C::DIzureZoomPan)
                                         .Method("SpeedButton5Click", &C::SpeedButton5Click)
                                         .Method("SpeedButton2Click", &C::SpeedButton2Click)
                                         .Method("SpeedButton1Click", &C::SpeedButton1Click)
                                         .Method("SpeedButton3Click", &C::SpeedButton3Click)
                                         .Method("SpeedButton4Click", &C::SpeedButton4Click)
                                         .Method("ButtonCopyClick", &C::ButtonCopyClick)
                                         .Method("ButtonSaveClick", &C::ButtonSaveClick)
                                         .Method("ButtonPrintClick", &C::ButtonPrintClick)
                                         .Field("Panel1", &C::Panel1)
                                         .Field("RadioGroupCDF", &C::RadioGroupCDF)
                                         .Field("CheckBoxTracking", &C::CheckBoxTracking)
                                         .Field("SpeedButton5", &C::SpeedButton5)
                                         .Field("SpeedButton2", &C::SpeedButton2)
                                         .Field("SpeedButton1", &C::SpeedButton1)
                                         .Field("SpeedButton3", &C::SpeedButton3)
                                         .Field("SpeedButton4", &C::SpeedButton4)
                                         .Field("ButtonCopy", &C::ButtonCopy)
                                         .Field("ButtonSave", &C::ButtonSave)
                                         .Field("ButtonPrint", &C::ButtonPrint)
                                         .Field("Button2", &C::Button2)
                                         .Field("Panel2", &C::Panel2)
                                         .Field("SectionListBox", &C::SectionListBox)
                                         .Field("LabelMean", &C::LabelMean)
                                         .Field("LabelStDev", &C::LabelStDev)
                                         .Field("LabelMax", &C::LabelMax)
                                         .Field("LabelMin", &C::LabelMin)
                                         .Field("LabelFailure", &C::LabelFailure)
                                         .Field("DIzure", &C::DIzure)
                                         .Field("StatusBar1", &C::StatusBar1);
                                 });
    return &meta;
}

String StatisticInputName(Integer code)
{
    static const char* const names[14] = {
        "Tensile Strength (ft)",     "Cohesion (Peak)",           "Cohesion (Residual)",
        "Friction Angle (Peak)",     "Friction Angle (Residual)", "Normal U/S Reservoir Elev",
        "U/S Res. Increase (Flood)", "Silt Elevation",            "Silt Volumetric Weight",
        "Drain Efficiency (ke)",     "Floating Debris",           "Ice load",
        "Last Applied Force",        "Hor. Peak Ground Acceler."};
    // Pads to 25 characters, the length of the longest names: "Tensile Strength (ft)" has 21 and
    // gets 4 blanks. An unknown code returns 25 blanks, not an empty string.
    String name = code >= 1 && code <= 14 ? String(names[code - 1]) : String();
    while (name.Length() < 25) name += " ";
    return name;
}

String StatisticOutputName(Integer quantity)
{
    static const char* const names[11] = {"U/S Crack (% of Joint)",    "D/S Crack (% of Joint)",
                                          "Sliding SF (Peak)",         "Sliding SF (Residual)",
                                          "Overturning SF Toward U/S", "Overturning SF Toward D/S",
                                          "Uplifting Safety Factor",   "Max. Compressive Stress",
                                          "Max. Tensile Stress",       "Resultant Position (%)",
                                          "Final Uplift Force"};
    // Unlike the input names these are not padded, and an unknown quantity gives an empty string.
    return quantity >= 1 && quantity <= 11 ? String(names[quantity - 1]) : String();
}

String StatisticAxisCaption(Integer section, Integer id, TUnites unites)
{
    struct TUnit {
        const char* Metric;
        const char* Imperial;
    };
    // By input quantity code 1..14, then by result 1..11.
    static const TUnit inputUnits[14] = {{"kPa", "ksf"}, {"kPa", "ksf"}, {"kPa", "ksf"}, {"-", "-"}, {"-", "-"},
                                         {"m", "ft"},    {"m", "ft"},    {"m", "ft"},    {"kN/m\u00b3", "kip/ft\u00b3"},
                                         {"-", "-"},     {"kN", "kip"},  {"kN", "kip"},  {"kN", "kip"}, {"g", "g"}};
    static const TUnit resultUnits[11] = {{"%", "%"}, {"%", "%"}, {"-", "-"},     {"-", "-"},     {"-", "-"}, {"-", "-"},
                                          {"-", "-"}, {"kPa", "ksf"}, {"kPa", "ksf"}, {"%", "%"}, {"kN", "kip"}};
    // Section 1 means inputs, and a different number is taken as results. The upper limit follows
    // from it: id 12 is "Ice load" as an input but out of range as a result, which gives an empty
    // caption.
    const bool input = section == 1;
    if (id < 1 || id > (input ? 14 : 11)) return String();
    const TUnit& unit = input ? inputUnits[id - 1] : resultUnits[id - 1];
    // Trim removes the padding of StatisticInputName, which would otherwise stand between name and
    // unit. Input 9 in SI units gives "Silt Volumetric Weight (kN/m³)".
    const String name = Trim(input ? StatisticInputName(id) : StatisticOutputName(id));
    return name + " (" + (unites == SI ? unit.Metric : unit.Imperial) + ")";
}

String StatisticDensityCaption(bool density) { return density ? "probability density" : "cumulative probability"; }

String NoStressNote(Integer without, Integer total, const char* kind)
{
    // The empty string lets callers pass the result straight to SetCaption, which also clears an
    // older note.
    if (without < 1) return String();
    return Format("No stresses in %d of %d %s: joint fully cracked or resultant outside it", {without, total, kind});
}

Integer SpanDecimalPlaces(double span, Integer extra)
{
    // The negated test also catches a NaN span, so log10 sees only values between 0 and 1. Here
    // extra plays no part: a span of 1 or more gets one decimal place whatever the caller passes.
    if (!(span > 0 && span < 1)) return 1;
    // The power of ten of the span sets the places: 0.002 has a log10 of about -2.7, rounded to
    // -3, so an extra of 1 gives 4. For 0.5 the logarithm rounds to 0 and extra alone counts.
    return static_cast<Integer>(std::abs(Round(std::log10(span)))) + extra;
}

void ShowChartPosition(TDIzure& Chart, TStatusBar& Bar, bool Tracking, double X, double Y)
{
    TCrossHair& cross = Chart.CrossHair(1);
    // While tracking, each call moves the crosshair and redraws the chart. With tracking off, one
    // redraw removes a crosshair still in mode chBoth; later calls update only the status bar.
    if (Tracking) {
        cross.SetMode(chBoth);
        cross.SetLineType(TPenStyle::psDashDot);
        cross.SetColor(clMaroon);
        cross.SetPos(X, Y);
        Chart.ShowGraf();
    } else if (cross.Mode() == chBoth) {
        cross.SetMode(chOff);
        Chart.ShowGraf();
    }
    Bar.Panels()[0]->SetText(Format("X = %8.4f", {X}));
    Bar.Panels()[1]->SetText(Format("Y = %8.5f", {Y}));
}

void SetZoomDecimalPlaces(TDIzure& Chart)
{
    // The extra of 2 gives spans below 1 one decimal more than a fresh plot does: zooming to a
    // width of 0.05 gives 1 + 2 = 3 places.
    for (TScaleProps* scale : {static_cast<TScaleProps*>(&Chart.Scale1X()), static_cast<TScaleProps*>(&Chart.Scale1Y())})
        scale->SetDecPlaces(SpanDecimalPlaces(scale->RangeHigh() - scale->RangeLow(), 2));
}

// The curve has one point more than this number, at the ends of n equal intervals, which is why
// vectors and loops run to Points() + 1.
Integer TGraphStatistics::Points() const { return param.Statistiques.nPoints; }

void TGraphStatistics::FormCreate(TObject*)
{
    DrawMouseActionGlyph(SpeedButton2->Glyph(), maNone);
    DrawMouseActionGlyph(SpeedButton1->Glyph(), maZoomDrag);
    DrawMouseActionGlyph(SpeedButton3->Glyph(), maPan);
    DrawMouseActionGlyph(SpeedButton4->Glyph(), maZoomWindPos);
    DIzure->CrossHair(1).SetMode(chOff);
}

void TGraphStatistics::FormShow(TObject*)
{
    // A choice from an earlier showing is not kept; nothing is plotted until a row is clicked.
    ChartEmpty = true;
    x = std::make_unique<TVector>(nullptr);
    y = std::make_unique<TVector>(nullptr);
    // The size is fixed here and PlotGraph writes entries 1..n + 1 without resizing, so param must
    // hold the run's statistics before the form is shown.
    x->SetNrOfElem(Points() + 1);
    y->SetNrOfElem(Points() + 1);

    const TStatistiques& st = param.Statistiques;
    SectionListBox->Sections().Clear();
    TListSection* inputs = SectionListBox->Sections().Add();
    inputs->SetCaption("Input parameters:");
    for (Integer r = 1; r <= NRandomVariables; ++r)
        if (st.Selection[r]) {
            // Count() is read before Add and so equals the zero-based row about to be added. With
            // variables 2 and 5 selected, rows 0 and 1 map to 2 and 5; swapping the two lines
            // would shift the map by one row. The map keeps the variable number r, while the name
            // needs the code in NumeroParametre[r].
            InputSelection[inputs->SubItems().Count()] = r;
            inputs->SubItems().Add(StatisticInputName(st.NumeroParametre[r]));
        }
    TListSection* outputs = SectionListBox->Sections().Add();
    outputs->SetCaption("Output parameters:");
    for (Integer k = 1; k <= NRandomVariables; ++k)
        if (st.Resultats[k]) {
            // For results, k is both the number kept for the row and the code of its name, so no
            // translation is needed.
            OutputSelection[outputs->SubItems().Count()] = k;
            outputs->SubItems().Add(StatisticOutputName(k));
        }
    inputs->SetState(lssExpanded);
    outputs->SetState(lssExpanded);
}

void TGraphStatistics::SectionListBoxSubItemClick(TObject*, Integer sectionidx, Integer subitemidx)
{
    // Rejects rows that are not in the list before they index the selection arrays. The tests run
    // from left to right, so the section is known to exist before its sub-items are counted.
    if (sectionidx < 0 || sectionidx >= SectionListBox->Sections().Count() || subitemidx < 0 ||
        subitemidx >= SectionListBox->Sections()[sectionidx]->SubItems().Count() || subitemidx >= NRandomVariables)
        return;
    // Sections count from 1 here and from 0 in the list box, so the first section, the inputs,
    // becomes 1.
    Section = sectionidx + 1;
    id = sectionidx == 0 ? InputSelection[subitemidx] : OutputSelection[subitemidx];
    ChartEmpty = false;
    PlotGraph();
}

void TGraphStatistics::RadioGroupCDFClick(TObject*) { PlotGraph(); }

void TGraphStatistics::PlotGraph()
{
    if (ChartEmpty) return;
    const Integer n = Points();
    const TStatResult& r = param.StatResult;
    // Section and id together give one index, under which minimum, maximum, deviation and
    // histogram of the quantity are all read.
    const int index = StatIndex(Section, id);
    const double lo = r.minimum[index], hi = r.maximum[index];
    const TVector* histogram = r.histogramme[index].get();
    // The simulations where the quantity has no value are left out of its curve: said above it.
    DIzure->SetCaption(NoStressNote(r.withoutValue[index], r.simulations, "simulations"));

    // A quantity that did not vary has no curve (nor one without its histogram classes), nor
    // one without any value, whose statistics are no numbers either.
    const bool values = HasValue(r.deviation[index]);
    if (!values || r.deviation[index] <= 0 || !histogram || n < 1) {
        // Blocks the mouse readout and the density switch, which would otherwise work on the x and
        // y of an earlier curve. The next click on a row clears the flag again.
        ChartEmpty = true;
        DIzure->ClearGraf();
        const TScaleProps& sx = DIzure->Scale1X();
        const TScaleProps& sy = DIzure->Scale1Y();
        DIzure->Text((sx.RangeHigh() - sx.RangeLow()) / 2, (sy.RangeHigh() - sy.RangeLow()) / 2, 10,
                     values ? "No variation" : "No value");
        if (!values)
            for (TLabel* label : {LabelMean, LabelStDev, LabelMin, LabelMax, LabelFailure}) label->SetCaption("-");
        DIzure->ShowGraf();
        return;
    }

    const bool density = RadioGroupCDF->ItemIndex() == 0;
    // The running sum adds density times interval width, so it must start from 0 at each plot.
    double sum = 0;
    for (Integer k = 1; k <= n + 1; ++k) {
        // The cast matters: (k - 1) / n in integers would be 0 until the last point. With lo = 10,
        // hi = 20 and n = 5 the points are 10, 12, 14, 16, 18 and 20.
        x->SetVal(k, lo + static_cast<double>(k - 1) / n * (hi - lo));
        // In that example the interval is 2 wide, so a histogram value of 0.1 adds 0.2 to the
        // cumulative probability.
        sum += histogram->GetVal(k) * (hi - lo) / n;
        y->SetVal(k, density ? histogram->GetVal(k) : sum);
    }
    // These four members outlive the plot: CurveValueAt uses MinX and maxX to locate the mouse,
    // and SpeedButton5Click sets the axes from all four.
    x->MinMax(1, n + 1, MinX, maxX);
    y->MinMax(1, n + 1, MinY, maxY);

    LabelMean->SetCaption(Format("%12.7e", {r.moyenne[index]}));
    LabelStDev->SetCaption(Format("%12.7e", {r.deviation[index]}));
    LabelMin->SetCaption(Format("%12.7e", {r.minimum[index]}));
    LabelMax->SetCaption(Format("%12.7e", {r.maximum[index]}));
    // Results 3 to 7 are the sliding, overturning and uplifting safety factors; the other results
    // and the inputs show "N/A".
    const bool safetyFactor = Section == StatResults && id >= 3 && id <= 7;
    LabelFailure->SetCaption(safetyFactor ? Format("%12.7e", {r.performance[index]}) : String("N/A"));

    // For an input, id is the variable's number, which NumeroParametre turns into the quantity
    // code the caption needs; for a result, id is already that code.
    const Integer code = Section == StatInputs ? param.Statistiques.NumeroParametre[id] : id;
    DIzure->Scale1X().SetCaption(StatisticAxisCaption(Section, code, param.unites));
    DIzure->Scale1Y().SetCaption(StatisticDensityCaption(density));
    DIzure->ClearGraf();
    DIzure->Scale1X().SetRangeLow(MinX);
    DIzure->Scale1X().SetRangeHigh(maxX);
    DIzure->Scale1Y().SetRangeLow(0);
    DIzure->Scale1Y().SetRangeHigh(maxY);
    DIzure->MoveTo(x->GetVal(1), y->GetVal(1));
    for (Integer k = 2; k <= n + 1; ++k) DIzure->DrawTo(x->GetVal(k), y->GetVal(k));
    DIzure->Scale1X().SetDecPlaces(SpanDecimalPlaces(maxX - MinX, 1));
    DIzure->Scale1Y().SetDecPlaces(SpanDecimalPlaces(maxY - MinY, 1));
    DIzure->ShowGraf();
}

double TGraphStatistics::CurveValueAt(double X) const
{
    const Integer n = Points();
    // Finds the right-hand point of the segment around X; the 2 is made up of 1 for counting from
    // 1 and 1 for the right end. With MinX = 10, maxX = 20, n = 5 and X = 13, Trunc(1.5) + 2 = 3,
    // the segment from 12 to 14.
    Integer k = MinX == maxX ? 1 : static_cast<Integer>(Trunc((X - MinX) / (maxX - MinX) * n)) + 2;
    if (!(X > MinX)) k = 1;
    // At X = maxX the formula would give n + 2, one past the last point. Further right, the last
    // segment's line is extended, whereas left of MinX the first value is returned.
    if (!(X < maxX)) k = n + 1;
    if (k <= 1) return y->GetVal(1);
    const double x0 = x->GetVal(k - 1), x1 = x->GetVal(k), y0 = y->GetVal(k - 1), y1 = y->GetVal(k);
    // x1 - x0 is not zero for a curve that was plotted, because PlotGraph refuses a quantity
    // without variation and the mouse handler returns while ChartEmpty is set.
    return y0 + (X - x0) / (x1 - x0) * (y1 - y0);
}

void TGraphStatistics::DIzureMouseMoveInChart(TObject*, bool, TShiftState, double rMousePosX, double rMousePosY)
{
    if (ChartEmpty) return;
    const bool tracking = CheckBoxTracking->Checked();
    ShowChartPosition(*DIzure, *StatusBar1, tracking, rMousePosX, tracking ? CurveValueAt(rMousePosX) : rMousePosY);
}

void TGraphStatistics::DIzureZoomPan(TObject*)
{
    SetZoomDecimalPlaces(*DIzure);
}

// Undoes a zoom or pan from the stored extremes of the last curve, without computing or drawing
// the curve again.
void TGraphStatistics::SpeedButton5Click(TObject*)
{
    DIzure->Scale1X().SetRangeLow(MinX);
    DIzure->Scale1X().SetRangeHigh(maxX);
    DIzure->Scale1Y().SetRangeLow(MinY);
    DIzure->Scale1Y().SetRangeHigh(maxY);
    DIzure->Scale1X().SetDecPlaces(SpanDecimalPlaces(maxX - MinX, 1));
    DIzure->Scale1Y().SetDecPlaces(SpanDecimalPlaces(maxY - MinY, 1));
    DIzure->ShowGraf();
}

void TGraphStatistics::ButtonCopyClick(TObject*) { DIzure->CopyToClipboard(false); }

void TGraphStatistics::ButtonSaveClick(TObject*)
{
    TSaveDialog dialog(this);
    dialog.SetTitle("Save image to file:");
    dialog.SetFilter("Bitmap|*.bmp");
    dialog.SetDefaultExt("bmp");
    dialog.SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly});
    // A cancelled dialog ends here, before a bitmap is made or a file written.
    if (!dialog.Execute()) return;
    TBitmap bitmap;
    DIzure->CopyToBitmap(&bitmap, false);
    bitmap.SaveToFile(dialog.FileName());
}

// The chart prints half an inch down and centred across the paper, 96 screen pixels on
// Round(scale x printer pixels per inch) printer pixels: it ends within the printable area at the
// right or at the bottom.
double PageFittingScale(TDIzure& Chart)
{
    // A chart without size would make the divisions below divide by zero.
    if (Chart.Width() <= 0 || Chart.Height() <= 0) return 1.0;
    TPrinter& printer = Printer();
    const HDC dc = printer.Canvas().Handle();
    const Integer X = GetDeviceCaps(dc, LOGPIXELSX), Y = GetDeviceCaps(dc, LOGPIXELSY);
    // A chart w wide, centred on the paper and measured from the edge of the printable area, ends
    // at (PHYSICALWIDTH + w) / 2. Keeping that within PageWidth gives this limit: paper 2550 and
    // printable width 2400 allow 2250, from 150 to 2400.
    const double width = 2.0 * printer.PageWidth() - GetDeviceCaps(dc, PHYSICALWIDTH);
    // Y / 2 printer pixels are the half inch left free above the chart.
    const double height = printer.PageHeight() - Y / 2;
    // The tighter direction decides. A limit of 2250 at 300 pixels per inch and a chart 800 wide
    // give 2250 * 96 / (300 * 800) = 0.9. Below, a fit of 0.905 would become 271 / 300, and the
    // 0.01 keeps the scale positive when hardly any room is left.
    const double fit = std::min(width * 96 / (double(X) * Chart.Width()), height * 96 / (double(Y) * Chart.Height()));
    // a whole number of printer pixels per inch that is not more than fits
    return std::max(std::min(std::floor(fit * X) / X, std::floor(fit * Y) / Y), 0.01);
}

// The chart prints on landscape paper when it is wider than tall, as the stability drawings do,
// else on portrait paper; the printer keeps the orientation it had for the next print. A PDF file
// that cannot be written is named with the system's reason.
void TGraphStatistics::ButtonPrintClick(TObject*)
{
    TPrinter& printer = Printer();
    // Kept for the end of the method, because the change below is made on the printer object
    // itself.
    const TPrinterOrientation orientation = printer.Orientation();
    try {
        // The orientation has to be set before PageFittingScale runs, since that function reads
        // the page size from the printer.
        printer.SetOrientation(DIzure->Width() > DIzure->Height() ? TPrinterOrientation::poLandscape
                                                                 : TPrinterOrientation::poPortrait);
        DIzure->PrintIt(PageFittingScale(*DIzure), false);
    } catch (const EAbort&) {
        // no printer here, and the user named no PDF file to print into
    } catch (const EPrintFileError& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
    } catch (const Exception&) {
        // Ends a job that was already open when the error came, before the message waits for the
        // user and the orientation is put back.
        if (printer.Printing()) printer.Abort();
        MessageDlg("Printing Error.  Check printer availability.", mtError, {mbOK}, 0);
    }
    // Standing after the handlers, this runs after a successful print and after each failure
    // caught above.
    printer.SetOrientation(orientation);
}

// The four handlers pair buttons and actions as FormCreate does for the glyphs; keep the two lists
// in step.
void TGraphStatistics::SpeedButton2Click(TObject*) { DIzure->SetMouseAction(maNone); }
void TGraphStatistics::SpeedButton1Click(TObject*) { DIzure->SetMouseAction(maZoomDrag); }
void TGraphStatistics::SpeedButton3Click(TObject*) { DIzure->SetMouseAction(maPan); }
void TGraphStatistics::SpeedButton4Click(TObject*) { DIzure->SetMouseAction(maZoomWindPos); }
