// The stability drawing recorded on a metafile canvas: the section fitted into the right-hand
// half of the picture (shifted half a box left in the stability view), the tables beside it.
#include "analysis/Metafile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "analysis/JointChecks.h"
#include "analysis/ResultTables.h"
#include "engine/Loads.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

namespace {

const TColor Maroon = 0x000080, Blue = 0xFF0000, Olive = 0x008080, Silver = 0xC0C0C0, Red = 0x0000FF,
             Grey = 0x808080;
const double MarginRatio = 0.075;

int Nearest(double x) { return static_cast<int>(Round(x)); }

// Abscissa of the upstream face at elevation e: the vertical foot up to C, the batter up to E,
// then L2.
double UpstreamFace(const TDimension& d, double e)
{
    if (!(e > d.Elev.C)) return 0;
    if (e > d.Elev.E) return d.L2;
    return InterpolateLine(e, d.Elev.E, d.L2, d.Elev.C, 0);
}

// Abscissa of the downstream face at elevation e: the vertical foot up to D, the slope up to F,
// then the upper part to the crest.
double DownstreamFace(const TDimension& d, double e)
{
    if (!(e > d.Elev.D)) return d.L1;
    if (e > d.Elev.F) return InterpolateLine(e, d.Elev.G, d.L2 + d.L4, d.Elev.F, d.L2 + d.L3);
    return InterpolateLine(e, d.Elev.F, d.L2 + d.L3, d.Elev.D, d.L1);
}

// A safety factor of a table: "> 100" from 100 up; marked when below the required one.
String FactorText(double value, double required)
{
    const String text = value >= 100 ? String("> 100") : Format("%7.3f", {value});
    return FactorFails(value, required) ? text + FailedMark : text;
}

// A cell of a table: its text, ending at the right edge of its column, and the number of
// columns it spans leftwards from there (the one why a joint has no stresses spans two).
struct TTableCell {
    TTableCell(const String& text, int span = 1) : Text(text), Span(span) {}  // NOLINT
    String Text;
    int Span;
};

// A column of a table: its two heading lines and a cell per row, rows in the order the joints
// are visited.
struct TTableColumn {
    TTableColumn(const String& title, const String& unit) : Title(title), Unit(unit) {}
    String Title, Unit;
    std::vector<TTableCell> Cells;
};
using TTable = std::vector<TTableColumn>;

// The smallest text size the tables shrink to when they do not fit at the chosen one.
constexpr int SmallestFontSize = 4;

class TStabilityDrawing {
public:
    TStabilityDrawing(TCanvas& canvas, const TParametres& model, int k, int width, int height, int fontSize,
                      bool stressView)
        : c(canvas), M(model), k(k), W(width / 2), H(height), u(Nearest(MarginRatio * W)),
          s(stressView ? 0 : W / 2), FontSize(fontSize), TextSize(fontSize), StressView(stressView)
    {
    }

    void Draw(bool showResultants, bool showStressDiagram, bool showUplift);

private:
    TPoint Map(double x, double elevation) const
    {
        int px = 0, py = 0;
        ModelToDrawing(px, py, W, H, M.Dim, MarginRatio, x, elevation);
        return {px, py};
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    }
    void SetPen(TColor color, int width, TPenStyle style = TPenStyle::psSolid)
    {
        c.Pen().SetColor(color);
        c.Pen().SetWidth(width);
        c.Pen().SetStyle(style);
    }
    void SetBrush(TColor color, TBrushStyle style)
    {
        c.Brush().SetColor(color);
        c.Brush().SetStyle(style);
    }
    void SetFont(bool bold)
    {
        c.Font().SetName("Arial");
        c.Font().SetSize(TextSize);
        c.Font().SetColor(clBlack);
        c.Font().SetStyle(bold ? TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic} : TFontStyles{});
    }
    // Text ending at x; nothing for an empty text.
    void RightText(int x, int y, const String& text)
    {
        if (!text.IsEmpty()) c.TextOut(x - c.TextWidth(text), y, text);
    }
    // Model point at fraction t from (x1, y1) toward (x2, y2) of joint j.
    TPoint AlongJoint(int j, double t) const
    {
        const TJoint& J = M.Joint;
        return Map(J.x1[j] + (J.x2[j] - J.x1[j]) * t, J.y1[j] + (J.y2[j] - J.y1[j]) * t);
    }
    // Model point beyond the downstream end by the (non-positive) fraction t, back toward the upstream end.
    TPoint FromDownstream(int j, double t) const
    {
        const TJoint& J = M.Joint;
        return Map(J.x2[j] + (J.x2[j] - J.x1[j]) * t, J.y2[j] + (J.y2[j] - J.y1[j]) * t);
    }
    int JointOfVisit(int v) const { return v % (M.NJoints + 1); }

    int SectionTop() const;
    void TitleBlock();
    void Foundation();
    void WaterMark(int x, int y, int centre);
    void WaterLevels();
    void Silt();
    void Outline();
    void JointEnds();
    void Diagrams(bool showResultants, bool showStressDiagram, bool showUplift);
    void Tables();
    String StressText(int j, double stress) const;
    TTable UpstreamTable() const;
    TTable DownstreamTable() const;
    TTable StabilityTable() const;
    std::vector<int> ColumnWidths(const TTable& table);
    int TableWidth(const TTable& table);
    bool TablesFit(const std::vector<TTable>& tables);
    void TableRows(int& T, int& B);
    // The blank between two columns: half a line.
    int TableGap() { SetFont(false); return std::abs(c.Font().Height()) / 2; }
    int Row(int v, int T, int B) const { return Nearest(static_cast<double>(v) * B / (M.NJoints + 1)) + T; }
    void DrawTable(const TTable& table, int left, int T, int B);
    void Drain();
    void PostTension();

    TCanvas& c;
    const TParametres& M;
    const int k, W, H, u, s, FontSize;
    int TextSize;                  // the text size of the title block or the tables, FontSize
                                   // unless they must shrink
    int TitleBottom = 0;           // the lowest pixel row of the title block
    const bool StressView;
    std::vector<TPoint> A, Bend;   // joint ends in pixels: upstream (ax, ay), downstream (bx, by)
    int d = 0;                     // from the base joint's lower end to lift joint 1's higher end
};

void TStabilityDrawing::Draw(bool showResultants, bool showStressDiagram, bool showUplift)
{
    TitleBlock();
    Foundation();
    WaterLevels();
    if (M.Donnees.Contains(daSediments)) Silt();
    Outline();
    JointEnds();
    Diagrams(showResultants, showStressDiagram, showUplift);
    Tables();
    if (M.Drain) Drain();
    if (M.Donnees.Contains(daPostTension)) PostTension();
}

// The highest pixel row of the section and of the water marks over it.
int TStabilityDrawing::SectionTop() const
{
    const TDimension& D = M.Dim;
    const double up = k == 2 ? M.Reservoir.FloodUp : M.Reservoir.NormalUp;
    const double down = k == 2 ? M.Reservoir.FloodDn : M.Reservoir.NormalDn;
    return std::min({Map(D.L2, D.Elev.G).Y, Map(UpstreamFace(D, up), up).Y - u / 4,
                     Map(DownstreamFace(D, down), down).Y - u / 4});
}

// The title block in the top left corner, framed: the drawing's title, then the model, the
// units and the day the drawing was made, so that a printed or saved page stands on its own.
// Its text is of the largest size up to FontSize at which it stays above the section and
// within the picture's width.
void TStabilityDrawing::TitleBlock()
{
    const String title = StabilityDrawingTitle(M, k, StressView);
    const String info = StabilityDrawingInformation(M, Date());
    const String seismic = StabilityDrawingSeismicForces(M, k);
    const int lines = seismic.IsEmpty() ? 2 : 3;
    const int top = SectionTop();
    int width = 0, lineHeight = 0;
    for (;; --TextSize) {
        SetFont(true);
        lineHeight = c.TextHeight(title);
        width = c.TextWidth(title);
        SetFont(false);
        width = std::max({width, c.TextWidth(info), c.TextWidth(seismic)}) + 8;
        TitleBottom = lines * lineHeight + 8;
        if (TextSize <= SmallestFontSize || (TitleBottom < top && width <= 2 * W)) break;
    }
    SetBrush(clWhite, TBrushStyle::bsClear);
    SetPen(clBlack, 1);
    c.Rectangle(0, 0, width, TitleBottom + 1);
    c.TextOut(4, 4 + lineHeight, info);
    if (!seismic.IsEmpty()) c.TextOut(4, 4 + 2 * lineHeight, seismic);
    SetFont(true);
    c.TextOut(4, 3, title);
    TextSize = FontSize;   // the tables start again from the chosen size
}

void TStabilityDrawing::Foundation()
{
    const TDimension& D = M.Dim;
    const TPoint p7 = Map(UpstreamFace(D, D.Elev.Fup), D.Elev.Fup);
    const TPoint p8 = Map(DownstreamFace(D, D.Elev.Fdown), D.Elev.Fdown);
    SetPen(Maroon, 1);
    SetBrush(Maroon, TBrushStyle::bsBDiagonal);
    const int left = W / 2 - s, right = W / 2 + W - s;
    c.Polygon({{left, p7.Y}, {p7.X - s, p7.Y}, {p8.X - s, p8.Y}, {right, p8.Y}, {right, H - 1}, {left, H - 1}});
}

// The level mark: a triangle standing on the water line at the centre, and three shorter and
// shorter lines under it.
void TStabilityDrawing::WaterMark(int x, int y, int centre)
{
    Line(x - s, y, x + u - s, y);
    const int cx = centre - s;
    c.MoveTo(cx, y);
    c.LineTo(cx + u / 4, y - u / 4);
    c.LineTo(cx - u / 4, y - u / 4);
    c.LineTo(cx, y);
    const int levels[3][2] = {{u / 8, (3 * u) / 16}, {u / 4, u / 8}, {(3 * u) / 8, u / 16}};
    for (const auto& [dy, half] : levels) Line(cx - half, y + dy, cx + half, y + dy);
}

void TStabilityDrawing::WaterLevels()
{
    const TDimension& D = M.Dim;
    const double up = k == 2 ? M.Reservoir.FloodUp : M.Reservoir.NormalUp;
    const double down = k == 2 ? M.Reservoir.FloodDn : M.Reservoir.NormalDn;
    const TPoint p9 = Map(UpstreamFace(D, up), up);
    const TPoint p10 = Map(DownstreamFace(D, down), down);
    SetPen(Blue, 1);
    WaterMark(p9.X - u, p9.Y, p9.X - u / 2);
    WaterMark(p10.X, p10.Y, p10.X + u / 2);
}

// A hatched band under the silt surface, then the surface line.
void TStabilityDrawing::Silt()
{
    const double e = M.Reservoir.Sediment;
    const TPoint p11 = Map(UpstreamFace(M.Dim, e), e);
    SetPen(Olive, 1, TPenStyle::psClear);
    SetBrush(Olive, TBrushStyle::bsBDiagonal);
    c.Rectangle(W / 2 - s, p11.Y, p11.X - s, p11.Y + u / 2);
    SetPen(Olive, 1);
    Line(W / 2 - s, p11.Y, p11.X - s, p11.Y);
}

// Heel, toe, the downstream face up to the crest, the crest, the upstream face down to the heel.
void TStabilityDrawing::Outline()
{
    const TDimension& D = M.Dim;
    const TElev& E = D.Elev;
    const TPoint p0 = Map(0, E.A), p1 = Map(D.L1, E.B), p2 = Map(0, E.C), p3 = Map(D.L1, E.D), p4 = Map(D.L2, E.E),
                 p5 = Map(D.L2 + D.L3, E.F), p6 = Map(D.L2 + D.L4, E.G);
    SetPen(clBlack, 1);
    SetBrush(clWhite, TBrushStyle::bsSolid);
    std::vector<TPoint> points{p0, p1, p3, p5, p6, {p4.X, p6.Y}, p4, p2};
    for (TPoint& p : points) p.X -= s;
    c.Polygon(points);
}

void TStabilityDrawing::JointEnds()
{
    const TJoint& J = M.Joint;
    A.assign(M.NJoints + 1, {});
    Bend.assign(M.NJoints + 1, {});
    for (int v = 1; v <= M.NJoints + 1; ++v) {
        const int j = JointOfVisit(v);
        if (!StressView) {
            SetPen(clBlack, 1);
            SetBrush(clWhite, TBrushStyle::bsSolid);
            for (double third : {1.0 / 3, 2.0 / 3}) {
                const TPoint p = AlongJoint(j, third);
                c.Rectangle(p.X - 2 - s, p.Y - 2, p.X + 3 - s, p.Y + 3);
            }
        }
        A[j] = Map(J.x1[j], J.y1[j]);
        Bend[j] = Map(J.x2[j], J.y2[j]);
        if (!StressView && j != 0) {
            SetPen(clBlack, 1, TPenStyle::psDot);
            Line(A[j].X - s, A[j].Y, Bend[j].X - s, Bend[j].Y);
        }
    }
    if (M.NJoints > 0)
        d = std::max(A[0].Y, Bend[0].Y) - std::min(A[1].Y, Bend[1].Y);
}

void TStabilityDrawing::Diagrams(bool showResultants, bool showStressDiagram, bool showUplift)
{
    const TJoint& J = M.Joint;
    const int n = M.NJoints;
    // The reference of both diagrams: the largest uplift pressure or normal stress magnitude.
    // A joint that carries no stresses has no diagram and no part in the reference.
    double P = 0;
    for (int j = 0; j <= n; ++j) {
        for (int i = 1; i <= 8; ++i) P = MaxDouble(P, J.Pressure.p[i][k][j]);
        if (JointFailure(M, k, j) != jfNone) continue;
        P = MaxDouble(P, std::fabs(J.Stress.normal.Up[k][j]));
        P = MaxDouble(P, std::fabs(J.Stress.normal.Down[k][j]));
    }
    const int b = n > 0 ? std::min(Nearest(static_cast<double>(d) / (n + 1)), u) : u;
    const int arrow = n > 0 ? std::min(Nearest(static_cast<double>(d) / n), u) : u;
    for (int v = 1; v <= n + 1; ++v) {
        const int j = JointOfVisit(v);
        const double theta = J.Angle[j] * std::numbers::pi / 180;
        const double sn = std::sin(theta), cs = std::cos(theta);
        const TPoint a = A[j], e = Bend[j];

        // Normal stresses over the compressed part, positive (tension) toward the dam above.
        if (P != 0 && showStressDiagram && JointFailure(M, k, j) == jfNone) {
            SetPen(clBlack, 1);
            SetBrush(Silver, TBrushStyle::bsSolid);
            const TPoint U = AlongJoint(j, J.Compression.Up[k][j]);
            const TPoint D = FromDownstream(j, J.Compression.Down[k][j]);
            const double su = J.Stress.normal.Up[k][j] / P, sd = J.Stress.normal.Down[k][j] / P;
            c.Polygon({{U.X - s, U.Y},
                       {U.X - Nearest(sn * b * su) - s, U.Y - Nearest(cs * b * su)},
                       {D.X - Nearest(sn * b * sd) - s, D.Y - Nearest(cs * b * sd)},
                       {D.X - s, D.Y}});
        }

        // Uplift pressures below the joint.
        if (M.JointLoad.U[k][j] != 0 && M.LoadCombination.U[k] != 0 && showUplift) {
            SetPen(Blue, 2);
            c.MoveTo(a.X - s, a.Y);
            for (int i = 1; i <= 8; ++i) {
                const double xi = J.Pressure.x[i][k][j];
                const TPoint p = Map(J.x1[j] + cs * xi, J.y1[j] + sn * xi);
                const double pi = P != 0 ? J.Pressure.p[i][k][j] / P : 0;
                c.LineTo(p.X + Nearest(sn * b * pi) - s, p.Y + Nearest(cs * b * pi));
            }
            c.LineTo(e.X - s, e.Y);
        }

        // The resultant, an arrow `arrow` pixels long pointing along (V, N) at its point.
        const double N = J.Resultants.Normal[k][j], V = J.Resultants.Shear[k][j];
        const double R = std::sqrt(N * N + V * V);
        if (R != 0 && showResultants) {
            SetPen(clBlack, 1);
            const TPoint p = AlongJoint(j, J.Resultants.Position[k][j] / 100);
            Line(p.X - Nearest(V / R * arrow) - s, p.Y + Nearest(N / R * arrow), p.X - s, p.Y);
            const double wing = std::atan2(N, V) + std::numbers::pi / 3 + std::numbers::pi / 2;
            for (double angle : {wing, wing + std::numbers::pi / 3})
                c.LineTo(p.X + Nearest(std::cos(angle) * arrow / 4) - s, p.Y - Nearest(std::sin(angle) * arrow / 4));
            c.LineTo(p.X - s, p.Y);
        }

        SetPen(Red, 3);
        if (J.CrackLength.Up[k][j] != 0) {
            const TPoint p = AlongJoint(j, J.CrackLength.Up[k][j]);
            Line(a.X - s, a.Y, p.X - s, p.Y);
        }
        if (J.CrackLength.Down[k][j] != 0) {
            const TPoint p = FromDownstream(j, J.CrackLength.Down[k][j]);
            Line(e.X - s, e.Y, p.X - s, p.Y);
        }
    }
}

// The tables at the largest text size up to FontSize at which every column holds its widest
// text side by side and the rows stand a line apart.
void TStabilityDrawing::Tables()
{
    const std::vector<TTable> tables =
        StressView ? std::vector<TTable>{UpstreamTable(), DownstreamTable()} : std::vector<TTable>{StabilityTable()};
    SetBrush(clWhite, TBrushStyle::bsClear);
    while (TextSize > SmallestFontSize && !TablesFit(tables)) --TextSize;
    int T = 0, B = 0;
    TableRows(T, B);
    const int n = M.NJoints;
    if (StressView) {
        // Upstream ends left of the section, the table ending at W / 2; downstream ends right
        // of it, the table starting a gap after 3W / 2, where the leaders stop.
        DrawTable(tables[0], W / 2 - TableWidth(tables[0]), T, B);
        DrawTable(tables[1], (3 * W) / 2 + TableGap(), T, B);
        SetPen(clBlack, 1, TPenStyle::psDot);
        for (int v = 1; v <= n + 1; ++v) {
            const int j = JointOfVisit(v), y = Row(v, T, B);
            Line(A[j].X - 3, A[j].Y, W / 2 + 3, y);
            Line(Bend[j].X + 3, Bend[j].Y, (3 * W) / 2, y);
        }
        return;
    }
    const int left = W + TableGap();
    DrawTable(tables[0], left, T, B);
    SetPen(Grey, 1, TPenStyle::psDot);
    for (int v = 1; v <= n + 1; ++v) {
        const int j = JointOfVisit(v);
        Line(Bend[j].X + 3 - s, Bend[j].Y, W - 3, Row(v, T, B));
    }

    // The factors the case requires, under their columns (the sliding, overturning and
    // uplifting factors, columns 3 to 7).
    const TFactors& required = RequiredFactors(M, k);
    const double values[] = {required.Peak, required.Residual, required.Overturning, required.Overturning,
                             required.Uplifting};
    const std::vector<int> widths = ColumnWidths(tables[0]);
    const int gap = TableGap();
    SetPen(Grey, 1);
    SetFont(true);
    int edge = left + widths[0] + widths[1];
    for (int i = 0; i < 5; ++i) {
        Line(edge + 2, T + B + 17, edge + widths[i + 2] + 1, T + B + 17);
        edge += widths[i + 2];
        RightText(edge - gap, T + B + 20, Format("%7.3f", {values[i]}));
    }
}

// The normal or principal stress of an end of joint j, marked when beyond the allowable ones.
String TStabilityDrawing::StressText(int j, double stress) const
{
    const String text = Format("%8.3f", {stress});
    return StressFails(M, k, j, stress) ? text + FailedMark : text;
}

TTable TStabilityDrawing::UpstreamTable() const
{
    const TJoint& J = M.Joint;
    const double f = M.LoadCombination.U[k];
    const String stress = M.unites == SI ? "(kPa)" : "(ksf)";
    TTable t{{"Joint #", ""}, {"Elev.", M.unites == SI ? "(m)" : "(ft)"}, {"Crack", "(% joint)"},
             {"Normal", stress}, {"Principal", stress}, {"Uplift", stress}};
    for (int v = 1; v <= M.NJoints + 1; ++v) {
        const int j = JointOfVisit(v);
        const double crack = J.CrackLength.Up[k][j];
        const String failure = JointFailureText(JointFailure(M, k, j));
        const TTableCell cells[] = {IntToStr(v), Format("%8.3f", {J.y1[j]}),
                                    !(crack <= 0) ? Format("%7.3f", {crack * 100}) : String(),
                                    failure.IsEmpty() ? StressText(j, J.Stress.normal.Up[k][j]) : String(),
                                    !failure.IsEmpty() ? TTableCell(failure, 2)
                                    : crack == 0       ? StressText(j, J.Stress.principal.Up[k][j])
                                                       : String("N/A"),
                                    Format("%8.3f", {J.Pressure.Cr.Up[k][j] * f})};
        for (size_t i = 0; i < t.size(); ++i) t[i].Cells.push_back(cells[i]);
    }
    return t;
}

TTable TStabilityDrawing::DownstreamTable() const
{
    const TJoint& J = M.Joint;
    const double f = M.LoadCombination.U[k];
    const String stress = M.unites == SI ? "(kPa)" : "(ksf)";
    TTable t{{"Crack", "(% joint)"}, {"Normal", stress}, {"Principal", stress}, {"Uplift", stress}};
    for (int v = 1; v <= M.NJoints + 1; ++v) {
        const int j = JointOfVisit(v);
        const double crack = J.CrackLength.Down[k][j];
        const String failure = JointFailureText(JointFailure(M, k, j));
        const TTableCell cells[] = {crack != 0 ? Format("%7.3f", {crack * 100}) : String(),
                                    failure.IsEmpty() ? StressText(j, J.Stress.normal.Down[k][j]) : String(),
                                    !failure.IsEmpty() ? TTableCell(failure, 2)
                                    : crack == 0       ? StressText(j, J.Stress.principal.Down[k][j])
                                                       : String("N/A"),
                                    Format("%8.3f", {J.Pressure.Cr.Down[k][j] * f})};
        for (size_t i = 0; i < t.size(); ++i) t[i].Cells.push_back(cells[i]);
    }
    return t;
}

TTable TStabilityDrawing::StabilityTable() const
{
    const TJoint& J = M.Joint;
    const TSafetyFactor& F = J.SafetyFactor;
    const TFactors& required = RequiredFactors(M, k);
    const String force = M.unites == SI ? "(kN)" : "(kip)";
    const String moment = M.unites == SI ? String(u"(kN\u00B7m)") : String(u"(kip\u00B7ft)");
    TTable t{{"Joint #", ""},     {"Elev.", M.unites == SI ? "(m)" : "(ft)"},
             {"SSF", "(peak)"},    {"SSF", "(residual)"},
             {"OSF", "(U/S <-)"},  {"OSF", "(-> D/S)"},
             {"USF", ""},          {"Normal", force},
             {"Shear", force},     {"Moment", moment},
             {"Res. Pos.", "(% joint)"}};
    for (int v = 1; v <= M.NJoints + 1; ++v) {
        const int j = JointOfVisit(v);
        const TTableCell cells[] = {IntToStr(v),
                                    Format("%8.3f", {J.y1[j]}),
                                    FactorText(F.Sliding.Peak[k][j], required.Peak),
                                    FactorText(F.Sliding.Residual[k][j], required.Residual),
                                    FactorText(F.Overturning.Up[k][j], required.Overturning),
                                    FactorText(F.Overturning.Down[k][j], required.Overturning),
                                    FactorText(F.Uplifting[k][j], required.Uplifting),
                                    Format("%8.1f", {J.Resultants.Normal[k][j]}),
                                    Format("%8.1f", {J.Resultants.Shear[k][j]}),
                                    Format("%8.1f", {J.Resultants.Moment[k][j]}),
                                    Format("%8.3f", {J.Resultants.Position[k][j]})};
        for (size_t i = 0; i < t.size(); ++i) t[i].Cells.push_back(cells[i]);
    }
    return t;
}

// Each column as wide as its widest text (headings bold, cells plain) and a gap after it;
// a cell spanning columns widens the last of them as far as it needs beyond the others.
std::vector<int> TStabilityDrawing::ColumnWidths(const TTable& table)
{
    std::vector<int> widths;
    const int gap = TableGap();
    for (const TTableColumn& column : table) {
        SetFont(true);
        int widest = std::max(c.TextWidth(column.Title), c.TextWidth(column.Unit));
        SetFont(false);
        for (const TTableCell& cell : column.Cells)
            if (cell.Span == 1) widest = std::max(widest, c.TextWidth(cell.Text));
        widths.push_back(widest + gap);
    }
    SetFont(false);
    for (size_t i = 0; i < table.size(); ++i)
        for (const TTableCell& cell : table[i].Cells) {
            if (cell.Span == 1) continue;
            const size_t first = i + 1 - std::min<size_t>(cell.Span, i + 1);
            const int spanned = std::accumulate(widths.begin() + first, widths.begin() + i + 1, 0);
            widths[i] += std::max(0, c.TextWidth(cell.Text) + gap - spanned);
        }
    return widths;
}

int TStabilityDrawing::TableWidth(const TTable& table)
{
    const std::vector<int> widths = ColumnWidths(table);
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// The upstream and downstream tables each have half a box beside the section; the stability
// table has the box right of it. Rows need a line each.
bool TStabilityDrawing::TablesFit(const std::vector<TTable>& tables)
{
    const int room = StressView ? W / 2 - TableGap() : W - TableGap();
    for (const TTable& table : tables)
        if (TableWidth(table) > room) return false;
    int T = 0, B = 0;
    TableRows(T, B);
    SetFont(true);
    return B >= (M.NJoints + 1) * std::abs(c.Font().Height());
}

// The rows' band: from the base joint's lower end up to lift joint 1's higher end (at least a
// line per row, at most 85 % of the height), centred; its headings below the title block and
// the line of required factors above the bottom edge.
void TStabilityDrawing::TableRows(int& T, int& B)
{
    SetFont(true);
    const int h = std::abs(c.Font().Height());
    const int n = M.NJoints;
    const int most = Nearest(0.85 * H);
    B = n > 0 ? std::min(std::max(d, (n + 1) * h), most) : std::min(u, most);
    T = (H - B) / 2;
    const int top = TitleBottom + 2 * h + 2, bottom = H - h - 22;
    if (T < top) T = top;
    if (T + B > bottom) B = std::max(0, bottom - T);
}

// Headings in bold at T - 3h/2 and T - h/2, each row's cells h/2 above its line; every
// column's texts end at its right edge.
void TStabilityDrawing::DrawTable(const TTable& table, int left, int T, int B)
{
    const std::vector<int> widths = ColumnWidths(table);
    const int gap = TableGap();
    SetFont(true);
    const int h = c.Font().Height();
    int edge = left;
    for (size_t i = 0; i < table.size(); ++i) {
        edge += widths[i];
        SetFont(true);
        RightText(edge - gap, T + (3 * h) / 2, table[i].Title);
        RightText(edge - gap, T + h / 2, table[i].Unit);
        SetFont(false);
        for (size_t v = 0; v < table[i].Cells.size(); ++v)
            RightText(edge - gap, Row(static_cast<int>(v) + 1, T, B) + h / 2, table[i].Cells[v].Text);
    }
}

// The drain line from its top down to the picture's bottom edge, and the gallery over it.
void TStabilityDrawing::Drain()
{
    const TDrainage& D = M.Drainage;
    SetPen(clBlack, 1);
    SetBrush(clWhite, TBrushStyle::bsSolid);
    const TPoint top = Map(D.Xdrain, D.DrainOver ? D.MaxElevation : D.GalleryElev);
    Line(top.X - s, top.Y, top.X - s, H);
    const double half = M.unites == SI ? 1 : 3, height = M.unites == SI ? 2.5 : 8;
    const TPoint p1 = Map(D.Xdrain - half, D.GalleryElev), p2 = Map(D.Xdrain + half, D.GalleryElev + height);
    c.Rectangle(p1.X - s, p1.Y, p2.X - s, p2.Y);
}

// The vertical cable from the crest and the inclined anchor, both down to the bottom edge.
void TStabilityDrawing::PostTension()
{
    const TPostTension& P = M.PostTension;
    SetPen(Maroon, 1, TPenStyle::psDashDot);
    if (!(P.Tension <= 0)) {
        const TPoint p = Map(P.Position + M.Dim.L2, M.Dim.Elev.G);
        Line(p.X - s, p.Y, p.X - s, H);
    }
    if (!(P.Tension2 <= 0)) {
        const TPoint p = Map(P.Position2, P.Elev);
        const double run = std::tan((90 - P.Angle) * std::numbers::pi / 180) * (H - p.Y);
        Line(p.X - s, p.Y, Nearest(p.X - run) - s, H);
    }
}

}  // namespace

String StabilityDrawingTitle(const TParametres& Model, Integer LoadCase, bool StressView)
{
    static const char* const cases[] = {"Usual combination",
                                        "Flood combination",
                                        "Seismic #1 combination - Peak accelerations (stress analysis)",
                                        "Seismic #1 combination - Sustained accelerations (stability analysis)",
                                        "Seismic #2 combination - Peak accelerations (stress analysis)",
                                        "Seismic #2 combination - Sustained accelerations (stability analysis)"};
    String title;
    if (LoadCase >= 1 && LoadCase <= 6)
        title = cases[LoadCase - 1];
    else if (LoadCase == 7)
        title = String("Post-seismic #") + IntToStr(Model.Charges.PostSeismic);
    if (!StressView) return title + " (stability analysis)";
    return title + (Model.UpliftLoad == ulInternal ? " (total stress analysis)" : " (effective stress analysis)");
}

String StabilityDrawingInformation(const TParametres& Model, TDateTime Day)
{
    // Each control character (a NUL, a line feed, a byte that Windows-1252 leaves undefined, as
    // 0x81) written as General information shows it ("\x0A", "\u0081"), so that every character of
    // the title is seen and none reaches a printer, whose PDF writer would take for a C1 control a
    // font it cannot describe; any other character of the model's file (a soft hyphen) as itself.
    const String title = PrintedText(Model.Infos.Titre.ToString());
    const String units = Model.unites == SI ? "SI (m, kN, kPa)" : "US (ft, kip, ksf)";
    return "Model: " + (title.IsEmpty() ? String("(no title)") : title) + "     Units: " + units +
           "     Date: " + FormatDateTime("yyyy-mm-dd", Day);
}

String StabilityDrawingSeismicForces(const TParametres& Model, Integer LoadCase)
{
    if (LoadCase < 3 || LoadCase > 6) return String();
    const TSeismicCombination& factors = LoadCase <= 4 ? Model.Combination.Seismic1 : Model.Combination.Seismic2;
    const TAcc& acc = LoadCase % 2 == 1 ? Model.Acc.Peak : Model.Acc.Sust;
    // A positive acceleration with a factor of +1 gives forces toward upstream and downward.
    auto direction = [](double factor, double acceleration, bool horizontal) {
        const String way = ForceDirection(-factor * acceleration, horizontal);
        return String(factor >= 0 ? "+" : "") + Format("%.3f x %.3f g, ", {factor, acceleration}) +
               (way.IsEmpty() ? String("none") : way);
    };
    return "Seismic forces (factor x acceleration): horizontal " + direction(factors.Qh, acc.horizontal, true) +
           "; vertical " + direction(factors.Qv, acc.vertical, false);
}

std::unique_ptr<TMetafile> BuildStabilityDrawing(const TParametres& Model, Integer LoadCase, Integer PictureWidth,
                                                 Integer PictureHeight, Integer FontSize, bool ShowResultants,
                                                 bool ShowStressDiagram, bool ShowUplift, bool StressView)
{
    auto picture = std::make_unique<TMetafile>();
    picture->SetSize(PictureWidth, PictureHeight);
    {
        TMetafileCanvas canvas(*picture);
        TStabilityDrawing(canvas, Model, LoadCase, PictureWidth, PictureHeight, FontSize, StressView)
            .Draw(ShowResultants, ShowStressDiagram, ShowUplift);
    }
    return picture;
}

std::unique_ptr<TMetafile> BuildTextPicture(const String& Text, Integer PictureWidth, Integer PictureHeight,
                                            Integer FontSize)
{
    auto picture = std::make_unique<TMetafile>();
    picture->SetSize(PictureWidth, PictureHeight);
    {
        TMetafileCanvas canvas(*picture);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TFont& font = canvas.Font();
        font.SetName("Arial");
        font.SetSize(FontSize);
        font.SetColor(clBlack);
        font.SetStyle({TFontStyle::fsBold});
        canvas.TextOut(std::max(0, (PictureWidth - canvas.TextWidth(Text)) / 2),
                       std::max(0, (PictureHeight - canvas.TextHeight(Text)) / 2), Text);
    }
    return picture;
}
