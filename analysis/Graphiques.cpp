/*
 * Keeps its own copy of the model and plots one joint of it for one load case. SetModel fills the
 * two lists; a pick in either sets Joint or Load and runs DrawJointGraph, which returns at once
 * until both are valid. Each plot first fills Plotted, which the drawing, the figures and the text
 * report then share. The chart is drawn in plot units, but the arrow and the uplift scale go
 * through pixels and so need the axis ranges set beforehand.
 */
#include "analysis/Graphiques.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "analysis/AnalysisRun.h"
#include "analysis/Memo.h"
#include "analysis/ResultTables.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlMath.h"

TClass TGraphicsDlg::StaticClass()
{
    static const TMetaClass meta("TGraphicsDlg", TForm::StaticClass(), NewComponent<TGraphicsDlg>, [](TMetaClass& m) {
        using C = TGraphicsDlg;
        TPublished<C>(&m)
            .Method("FormCreate", &C::FormCreate)
            .Method("FormResize", &C::FormResize)
            .Method("JointListChange", &C::JointListChange)
            .Method("CombinationListChange", &C::CombinationListChange)
            .Method("DIzureMouseMoveInChart", &C::DIzureMouseMoveInChart)
            .Method("DIzureZoomPan", &C::DIzureZoomPan)
            .Method("BitBtn3Click", &C::BitBtn3Click)
            .Method("BitBtn2Click", &C::BitBtn2Click)
            .Method("valuesbuttonClick", &C::valuesbuttonClick)
            .Method("SpeedButton1Click", &C::SpeedButton1Click)
            .Method("SpeedButton3Click", &C::SpeedButton3Click)
            .Method("SpeedButton4Click", &C::SpeedButton4Click)
            .Field("Panel1", &C::Panel1)
            .Field("StaticText1", &C::StaticText1)
            .Field("StressValue", &C::StressValue)
            .Field("StaticText2", &C::StaticText2)
            .Field("PositionValue", &C::PositionValue)
            .Field("Bevel1", &C::Bevel1)
            .Field("SpeedButton1", &C::SpeedButton1)
            .Field("SpeedButton3", &C::SpeedButton3)
            .Field("SpeedButton4", &C::SpeedButton4)
            .Field("BitBtn2", &C::BitBtn2)
            .Field("BitBtn3", &C::BitBtn3)
            .Field("valuesbutton", &C::valuesbutton)
            .Field("BitBtn1", &C::BitBtn1)
            .Field("PanelLeft", &C::PanelLeft)
            .Field("LabelNormal", &C::LabelNormal)
            .Field("LabelUplift", &C::LabelUplift)
            .Field("LabelShear", &C::LabelShear)
            .Field("LabelMoment", &C::LabelMoment)
            .Field("LabelCrackUp", &C::LabelCrackUp)
            .Field("LabelCrackDown", &C::LabelCrackDown)
            .Field("CombinationList", &C::CombinationList)
            .Field("JointList", &C::JointList)
            .Field("PanelScale2", &C::PanelScale2)
            .Field("UpliftScale", &C::UpliftScale)
            .Field("DIzure", &C::DIzure);
    });
    return &meta;
}

namespace {

// Case k has caption k - 1. The captions are also keys: CombinationListChange finds the case by
// comparing text, so they must stay distinct.
const char* const CombinationCaptions[NLoadCases] = {"Usual", "Flood", "Seismic #1 - stress", "Seismic #1 - stability",
                                                     "Seismic #2 - stress", "Seismic #2 - stability", "Post-seismic"};

const TColor JointColor = 0xC0C0C0;   // silver
const TColor UpliftColor = 0xFF0000;  // blue ($BBGGRR)
const TColor ShearColor = 0x008000;   // green
const TColor CrackColor = 0x0000FF;   // red

String UnitText(TUnites unites, const char* si, const char* us) { return unites == SI ? String(si) : String(us); }

}  // namespace

// Actions without a case of their own, such as the maZoomWindPos that FormCreate passes, get the
// magnifying glass.
void DrawMouseActionGlyph(TBitmap& glyph, TMouseActMode action)
{
    glyph.SetSize(16, 16);
    TCanvas& c = glyph.Canvas();
    c.FillRectColor(TRect{0, 0, 16, 16}, clBtnFace);
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clBlack);
    switch (action) {
    case maNone:
        c.Polygon({{4, 2}, {4, 13}, {7, 10}, {9, 14}, {11, 13}, {9, 9}, {13, 9}});
        break;
    case maPan:
        c.MoveTo(8, 1);
        c.LineTo(8, 15);
        c.MoveTo(1, 8);
        c.LineTo(15, 8);
        c.Polygon({{8, 1}, {5, 4}, {11, 4}});
        c.Polygon({{8, 14}, {5, 11}, {11, 11}});
        c.Polygon({{1, 8}, {4, 5}, {4, 11}});
        c.Polygon({{14, 8}, {11, 5}, {11, 11}});
        break;
    case maZoomDrag:
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.Rectangle(1, 1, 15, 12);
        c.Pen().SetStyle(TPenStyle::psSolid);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Polygon({{9, 7}, {9, 15}, {11, 13}, {14, 15}});
        break;
    default:
        c.Brush().SetColor(clWhite);
        c.Ellipse(1, 1, 11, 11);
        c.Pen().SetWidth(3);
        c.MoveTo(10, 10);
        c.LineTo(14, 14);
        break;
    }
}

void TGraphicsDlg::FormCreate(TObject*)
{
    DIzure->Scale1X().SetMinTicks(3);
    DIzure->Scale1Y().SetMinTicks(3);
    DIzure->Scale1Y().SetMinRange(1e-10);
    for (Integer n = 1; n <= 4; ++n) DIzure->CrossHair(n).SetMode(chOff);
    DrawMouseActionGlyph(SpeedButton1->Glyph(), maNone);
    DrawMouseActionGlyph(SpeedButton3->Glyph(), maPan);
    DrawMouseActionGlyph(SpeedButton4->Glyph(), maZoomWindPos);
    FormResize(this);
}

void TGraphicsDlg::SetModel(const TParametres& model)
{
    param = model;
    const TUnites u = param.unites;

    JointList->Sections().Clear();
    TListSection* joints = JointList->Sections().Add();
    joints->SetCaption("U/S elevation:");
    // The row beyond NJoints is for the base joint, index 0. JointListChange works the joint out
    // from the row's position, so the rows must keep this order.
    for (Integer i = 1; i <= param.NJoints + 1; ++i) {
        const Integer j = JointOfRow(param, i);
        joints->SubItems().Add(j == 0 ? String("base")
                                      : Format("%8.3f ", {param.Joint.y1[j]}) + UnitText(u, "m", "ft"));
    }
    joints->SetState(lssExpanded);

    CombinationList->Sections().Clear();
    TListSection* combinations = CombinationList->Sections().Add();
    combinations->SetCaption("Combination:");
    // Cases not analysed are left out, so a row's position is not its case number: with only cases
    // 1 and 3 listed, the second row is case 3.
    for (int k = 1; k <= NLoadCases; ++k)
        if (CaseAnalysed(param, k)) combinations->SubItems().Add(CombinationCaptions[k - 1]);
    combinations->SetState(lssExpanded);
    // With no case analysed nothing can be plotted: the chart says so.
    if (combinations->SubItems().Count() == 0) {
        DIzure->ClearGraf();
        const TScaleProps &x = DIzure->Scale1X(), &y = DIzure->Scale1Y();
        WriteNote((x.RangeLow() + x.RangeHigh()) / 2, (y.RangeLow() + y.RangeHigh()) / 2, NoCombinationAnalysed);
        DIzure->ShowGraf();
    }

    // A joint or case chosen for a previous model must not index into this one.
    Joint = -1;
    Load = -1;
    DIzure->Scale1Y().SetCaption(String(param.UpliftLoad == ulInternal ? "Total stresses" : "Effective stresses") +
                                 UnitText(u, " (kPa)", " (ksf)"));
    // The unit is added to the caption the axis already has, so this counts on one call per
    // window; the vertical caption above is built afresh.
    DIzure->Scale1X().SetCaption(DIzure->Scale1X().Caption() + UnitText(u, " (m)", " (ft)"));
    FormResize(this);
}

void TGraphicsDlg::FormResize(TObject*)
{
    if (!DIzure || !JointList) return;
    DIzure->Invalidate();
    DrawUpliftScale();
    JointList->SetHeight(PanelLeft->Height() - JointList->Top() - 8);
}

void TGraphicsDlg::JointListChange(TObject*, Integer sectionidx, Integer subitemidx)
{
    // The remainder turns the last row into the base joint: with NJoints = 4, rows 0 to 3 give
    // joints 1 to 4 and row 4 gives 5 % 5 = 0.
    if (sectionidx == 0) Joint = (subitemidx + 1) % (param.NJoints + 1);
    DrawJointGraph();
}

void TGraphicsDlg::CombinationListChange(TObject*, Integer sectionidx, Integer subitemidx)
{
    // Cleared first, so a click that selects no case leaves nothing chosen; the early returns
    // leave the plot already on the chart untouched.
    Load = -1;
    if (sectionidx != 0 || subitemidx < 0 || subitemidx >= 7) return;
    TListSection* section = CombinationList->Sections()[0];
    if (subitemidx >= section->SubItems().Count()) return;
    const String caption = section->SubItems()[subitemidx];
    for (int k = 1; k <= NLoadCases; ++k)
        if (caption == CombinationCaptions[k - 1]) Load = k;
    DrawJointGraph();
}

void TGraphicsDlg::DIzureMouseMoveInChart(TObject*, bool, TShiftState, double rMousePosX, double rMousePosY)
{
    StressValue->SetCaption(Format("%8.1f", {rMousePosY}));
    PositionValue->SetCaption(Format("%8.3f", {rMousePosX}));
}

void TGraphicsDlg::DIzureZoomPan(TObject*)
{
    // The decimals come first, since DrawUpliftScale formats its labels with those of the vertical
    // axis.
    SetAxisDecimalPlaces();
    DrawUpliftScale();
}

void TGraphicsDlg::BitBtn3Click(TObject*) { DIzure->CopyToClipboard(false); }

// Plotting anew sets both axis ranges again, which undoes a zoom or pan.
void TGraphicsDlg::BitBtn2Click(TObject*) { DrawJointGraph(); }

// Reports the last plot, not the current choice: after a click that clears Load, Plotted still
// holds the joint and case last drawn. DrawJointGraph enables the button once it has filled
// Plotted.
void TGraphicsDlg::valuesbuttonClick(TObject*)
{
    std::unique_ptr<TGraphicValue> report(CreateForm<TGraphicValue>(Application));
    report->GValues = Plotted.Values;
    report->GlobalValues = Plotted.GlobalValues;
    report->ShearCurve = Plotted.ShearCurve;
    report->NUplifts = Plotted.NUplifts;
    report->Checks = Plotted.Checks;
    report->ShowModal();
}

void TGraphicsDlg::SpeedButton1Click(TObject*) { DIzure->SetMouseAction(maNone); }
void TGraphicsDlg::SpeedButton3Click(TObject*) { DIzure->SetMouseAction(maPan); }
void TGraphicsDlg::SpeedButton4Click(TObject*) { DIzure->SetMouseAction(maZoomWindPos); }

void TGraphicsDlg::SetAxisDecimalPlaces()
{
    for (TScaleProps* scale : {static_cast<TScaleProps*>(&DIzure->Scale1X()), static_cast<TScaleProps*>(&DIzure->Scale1Y())})
        scale->SetDecPlaces(AxisDecimalPlaces(scale->RangeLow(), scale->RangeHigh()));
}

void TGraphicsDlg::DrawJointGraph()
{
    const int k = Load, j = Joint;
    // Joint 0 is valid, being the base, while cases start at 1. An index still at -1 ends here, so
    // the callers need not check that both are chosen.
    if (k < 1 || k > NLoadCases || j < 0 || j > param.NJoints) return;
    const TJoint& joint = param.Joint;
    const double L = joint.Length[j];
    Plotted = JointPlotValues(param, k, j);
    const TGraphicValues& v = Plotted.Values;

    DIzure->Scale1X().SetRangeLow(0);
    DIzure->Scale1X().SetRangeHigh(L);
    DIzure->ClearGraf();

    DIzure->SetDataColor(JointColor);
    DIzure->SetLineWidth(3);
    DIzure->MoveTo(0.0, 0.0);
    DIzure->DrawTo(L, 0.0);

    // The normal stresses over the compressed part; a joint that has none says why instead.
    DIzure->SetDataColor(clBlack);
    DIzure->SetLineWidth(2);
    if (Plotted.Checks.Failure == jfNone) {
        // Up from the joint line to the stress at one end of the compressed part, straight across
        // to the other end and down again. v[0] holds the two abscissae, v[1] the two stresses.
        DIzure->MoveTo(v[0][0], 0.0);
        DIzure->DrawTo(v[0][0], v[1][0]);
        DIzure->DrawTo(v[0][1], v[1][1]);
        DIzure->DrawTo(v[0][1], 0.0);
    }

    // The uplift pressures downwards, with the combination's factor.
    if (Plotted.Uplift) {
        // Pressures are negated to hang below the joint line: 100 with a factor of 1.5 is drawn at
        // -150. DrawUpliftScale turns the sign back for its labels.
        const double f = param.LoadCombination.U[k];
        DIzure->SetDataColor(UpliftColor);
        DIzure->SetLineWidth(2);
        DIzure->MoveTo(joint.Pressure.x[1][k][j], -joint.Pressure.p[1][k][j] * f);
        for (int p = 2; p <= 8; ++p) DIzure->DrawTo(joint.Pressure.x[p][k][j], -joint.Pressure.p[p][k][j] * f);
        DIzure->DrawTo(L, 0.0);
    }

    if (Plotted.ShearCurve) {
        DIzure->SetDataColor(ShearColor);
        DIzure->SetLineWidth(2);
        // Traced from L back to 0, taking the eleven points from index 10 down; the first and last
        // strokes tie the curve to the joint line.
        DIzure->MoveTo(L, 0.0);
        for (int i = 10; i >= 0; --i) DIzure->DrawTo(v[4][i], v[5][i]);
        DIzure->DrawTo(0.0, 0.0);
    }

    // Equal spans above and below keep the joint line at mid-height. Both limits must be set
    // before DrawResultantArrow, whose conversions between pixels and plot units depend on them.
    DIzure->Scale1Y().SetRangeLow(-Plotted.RangeHigh);
    DIzure->Scale1Y().SetRangeHigh(Plotted.RangeHigh);
    DrawResultantArrow();

    DIzure->SetDataColor(CrackColor);
    DIzure->SetLineWidth(3);
    // Crack lengths are fractions of the joint, positive in Up and negative in Down. With L = 20,
    // Up = 0.1 marks 0 to 2 and Down = -0.25 marks (1 - 0.25) * 20 = 15 to 20.
    if (joint.CrackLength.Up[k][j] > 0) {
        DIzure->MoveTo(0.0, 0.0);
        DIzure->DrawTo(joint.CrackLength.Up[k][j] * L, 0.0);
    }
    if (joint.CrackLength.Down[k][j] < 0) {
        DIzure->MoveTo((1 + joint.CrackLength.Down[k][j]) * L, 0.0);
        DIzure->DrawTo(L, 0.0);
    }

    // The third points of the joint.
    const double length = DIzure->Scale1X().RangeHigh();
    DIzure->SetDataColor(clBlack);
    DIzure->MarkAt(length / 3, 0.0, 6);
    DIzure->MarkAt(2 * length / 3, 0.0, 6);

    if (Plotted.Checks.Failure != jfNone) WriteNote(length / 2, Plotted.RangeHigh / 2, JointFailureText(Plotted.Checks.Failure));

    SetAxisDecimalPlaces();
    DIzure->ShowGraf();
    DrawUpliftScale();
    valuesbutton->SetEnabled(true);
    ShowFigures();
}

// Why the plot shows no stresses, centred at (x, y) in the plot on a white ground, in text of
// 12 points or, where the plot is narrower than that, of the largest size down to 6 points at
// which it fits.
void TGraphicsDlg::WriteNote(double x, double y, const String& text)
{
    TBitmap measure;
    TCanvas& c = measure.Canvas();
    c.Font().Assign(&DIzure->TextFont());
    const Integer width = DIzure->Width() - DIzure->MarginLeft() - DIzure->MarginRight();
    Integer size = 12;
    // Sizes 12 down to 7 are measured. If none fits, the loop ends at 6, which is used unmeasured
    // even where the text is still too wide.
    for (; size > 6; --size) {
        c.Font().SetSize(size);
        if (c.TextWidth(text) <= width) break;
    }
    DIzure->SetDataColor(clBlack);
    DIzure->SetFillColor(clWhite);
    DIzure->SetTextBkStyle(tbSolid);
    DIzure->Text(x, y, size, text, 0, 0, taCenter);
    DIzure->SetTextBkStyle(tbClear);
}

// The resultant as an arrow pointing at its point on the joint, a fifth of the plot's height
// long, leaning by V / N; pixel rows grow downwards.
void TGraphicsDlg::DrawResultantArrow()
{
    const int k = Load, j = Joint;
    const double N = param.Joint.Resultants.Normal[k][j];
    // The lean V / N has no value without a normal force, so no arrow is drawn.
    if (N == 0) return;
    const double V = param.Joint.Resultants.Shear[k][j];
    // Position is a percentage of the joint's length: 40 on a joint 20 long gives 8.
    const double x0 = param.Joint.Resultants.Position[k][j] / 100 * param.Joint.Length[j];
    const double H = DIzure->Height() - DIzure->MarginTop() - DIzure->MarginBottom();
    // Puts the tail below the joint for a positive N and above it for a negative one.
    const Integer s = N > 0 ? 1 : -1;
    Integer px = 0, py = 0;
    DIzure->R2M(1, x0, 0, px, py);
    // The arrow is laid out in pixels so that its shape does not depend on the scales of the two
    // axes; DrawTo takes plot units, so each point is converted back.
    auto drawToPixel = [&](Integer x, Integer y) {
        double wx = 0, wy = 0;
        DIzure->M2R(1, x, y, wx, wy);
        DIzure->DrawTo(wx, wy);
    };
    DIzure->SetDataColor(clBlack);
    DIzure->SetLineWidth(2);
    double tx = 0, ty = 0;
    // With H = 400, N = 100 and V = 50 the tail lies 0.5 * 80 = 40 pixels right of the tip and 80
    // below it.
    DIzure->M2R(1, px + static_cast<Integer>(Round(V / N * H / 5)), py + static_cast<Integer>(Round(s * H / 5)), tx, ty);
    DIzure->MoveTo(tx, ty);
    DIzure->DrawTo(x0, 0.0);
    // The head is an equilateral triangle with its tip on the joint and sides of H / 40. Its other
    // corners lie 30 degrees to each side of the shaft: for V = 0 the angles are 60 and 120
    // degrees, symmetric about the vertical. The minus sign makes the head lean with the shaft.
    const double theta = std::atan(-V / N) + std::numbers::pi / 3;
    for (double angle : {theta, theta + std::numbers::pi / 3})
        drawToPixel(px + static_cast<Integer>(Round(std::cos(angle) * H / 40)),
                    py + static_cast<Integer>(Round(s * std::sin(angle) * H / 40)));
    DIzure->DrawTo(x0, 0.0);
}

// The uplift force comes from Plotted and the other figures straight from the model, so Plotted
// must already belong to the current Load and Joint.
void TGraphicsDlg::ShowFigures()
{
    const int k = Load, j = Joint;
    const TUnites u = param.unites;
    const String force = UnitText(u, "kN", "kip");
    const String moment = u == SI ? String(u"kN\u00B7m") : String(u"kip\u00B7ft");
    const TJoint& joint = param.Joint;
    LabelNormal->SetCaption(Format("%9.2f", {joint.Resultants.Normal[k][j]}) + force);
    LabelUplift->SetCaption(Format("%9.2f", {Plotted.GlobalValues.U}) + force);
    LabelShear->SetCaption(Format("%9.2f", {joint.Resultants.Shear[k][j]}) + force);
    LabelMoment->SetCaption(Format("%9.0f", {joint.Resultants.Moment[k][j]}) + moment);
    LabelCrackUp->SetCaption(Format("%8.3f ", {joint.CrackLength.Up[k][j] * 100}) + "%");
    // Downstream fractions are stored negative, so the factor -100 shows -0.25 as 25.000 %.
    LabelCrackDown->SetCaption(Format("%8.3f ", {joint.CrackLength.Down[k][j] * -100}) + "%");
}

// The lower half of the vertical axis labelled with positive numbers: the pressures of the
// downward uplift diagram, each just above its tick.
void TGraphicsDlg::DrawUpliftScale()
{
    if (!PanelScale2 || !UpliftScale || !DIzure) return;
    PanelScale2->SetWidth(DIzure->MarginLeft());
    const Integer w = UpliftScale->Width(), h = UpliftScale->Height();
    if (w <= 0 || h <= 0) return;
    TBitmap picture;
    picture.SetSize(w, h);
    TCanvas& c = picture.Canvas();
    c.Font().Assign(&DIzure->Font());
    c.Font().SetColor(clBlue);
    c.Brush().SetColor(clBtnFace);
    c.Pen().SetColor(clBtnFace);
    c.Rectangle(0, 0, w, h);
    c.Pen().SetColor(clBlue);
    const Integer places = DIzure->Scale1Y().DecPlaces();
    static const char* const formats[6] = {"%5.0f", "%7.1f", "%7.2f", "%7.3f", "%7.4f", "%7.5f"};
    // Uses as many decimals as the axis: 2 places pick "%7.2f", and a count outside 0 to 5 falls
    // back on five decimals.
    const char* format = places >= 0 && places <= 5 ? formats[places] : "%7.5f";
    for (Integer i = 1; i <= DIzure->TickNumY(); ++i) {
        const double tick = DIzure->GetTickPosY(i);
        Integer px = 0, py = 0;
        DIzure->R2M(1, 0, tick, px, py);
        const double pressure = -tick;
        // Passes over the upper half of the axis: a tick at 50 gives -50 and gets no label, while
        // one at -50 is labelled 50.
        if (pressure < 0) continue;
        c.MoveTo(0, py);
        c.LineTo(5, py);
        c.TextOut(7, py + c.Font().Height(), Format(format, {pressure}));
    }
    UpliftScale->Picture().SetGraphic(&picture);
}
