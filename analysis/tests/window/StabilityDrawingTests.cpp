// The stability drawing of the analysed sample model, as the metafile canvas records it: the
// tables' texts and leader lines placed by the table geometry, the section outline, the title,
// and the texts of cracked ends and large safety factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "analysis/JointChecks.h"
#include "analysis/Metafile.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "engine/Loads.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"
#include "platform/testing/CanvasRecording.h"

namespace {

// The picture of every test: 1000 x 700 pixels, so the section's box is W = 500 wide, u = 38
// (0.075 x 500 = 37.5, to the even 38); Arial of 12 points is 16 pixels high (h = -16).
constexpr int Width = 1000, Height = 700, W = 500, FontSize = 12, h = -16;

TParametres AnalysedSample()
{
    TParametres m = ReadTestModel("sample.dam");
    m.Statistiques.AnalysesDemandees = false;
    m.IncrementLoad.PerformAnalysis = false;
    TSilentAnalysisHost host;
    RunAnalysis(m, host);
    return m;
}

std::vector<TRecordedDrawing> Record(const TParametres& m, int k, bool stressView, int width = Width,
                                     int height = Height)
{
    TCanvasRecording recording;
    std::unique_ptr<TMetafile> picture =
        BuildStabilityDrawing(m, k, width, height, FontSize, !stressView, stressView, stressView, stressView);
    EXPECT_EQ(picture->Width(), width);
    EXPECT_EQ(picture->Height(), height);
    return recording.Drawings();
}

struct TText {
    int X, Y;
    String Text;
    bool Bold;
    int Size = FontSize;
    bool operator==(const TText&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TText& t)
{
    return os << "(" << t.X << ", " << t.Y << ") \"" << t.Text.ToUtf8() << "\"" << (t.Bold ? " bold" : "") << " "
              << t.Size << "pt";
}

std::vector<TText> Texts(const std::vector<TRecordedDrawing>& drawings)
{
    std::vector<TText> texts;
    for (const TRecordedDrawing& d : drawings)
        if (d.Op.Kind == TCanvasOp::opText) {
            EXPECT_EQ(d.FontName, String("Arial"));
            EXPECT_EQ(d.BrushStyle, TBrushStyle::bsClear) << d.Op.Text.ToUtf8();
            texts.push_back({d.Op.Points.front().X, d.Op.Points.front().Y, d.Op.Text,
                             d.FontStyle.Contains(TFontStyle::fsBold) && d.FontStyle.Contains(TFontStyle::fsItalic),
                             d.FontSize});
        }
    return texts;
}

// A bitmap canvas in the drawing's font of this size and style.
TCanvas& FontCanvas(bool bold, int size)
{
    static TBitmap b;
    b.SetSize(10, 10);
    b.Canvas().Font().SetName("Arial");
    b.Canvas().Font().SetSize(size);
    b.Canvas().Font().SetStyle(bold ? TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic} : TFontStyles{});
    return b.Canvas();
}

// Widths of texts in the drawing's fonts, measured on a bitmap of our own.
int TextWidth(const String& text, bool bold, int size = FontSize) { return FontCanvas(bold, size).TextWidth(text); }
// The pixel height of a line of text (the font's height, negative for a size in points).
int LineHeight(int size) { return std::abs(FontCanvas(true, size).Font().Height()); }
int Right(const TText& t) { return t.X + TextWidth(t.Text, t.Bold, t.Size); }

// The drawing's title block: a frame, the information line, then the title.
constexpr size_t TitleBlockTexts = 2;

struct TSample {
    TParametres m = AnalysedSample();
    TPoint Map(double x, double e) const
    {
        int px = 0, py = 0;
        ModelToDrawing(px, py, W, Height, m.Dim, 0.075, x, e);
        return {px, py};
    }
    TPoint Up(int j) const { return Map(m.Joint.x1[j], m.Joint.y1[j]); }
    TPoint Down(int j) const { return Map(m.Joint.x2[j], m.Joint.y2[j]); }
    // From the base joint's lower end up to lift joint 1's higher end, in pixels.
    int d() const { return std::max(Up(0).Y, Down(0).Y) - std::min(Up(1).Y, Down(1).Y); }
};

const TSample& Sample()
{
    static const TSample sample;
    return sample;
}

std::vector<TRecordedDrawing> Lines(const std::vector<TRecordedDrawing>& drawings, TPenStyle style, TColor color)
{
    std::vector<TRecordedDrawing> lines;
    for (const TRecordedDrawing& d : drawings)
        if (d.Op.Kind == TCanvasOp::opLine && d.PenStyle == style && d.PenColor == color) lines.push_back(d);
    return lines;
}

// A table as the drawing must write it: per column its heading lines and a cell per row;
// a column ends where its texts end.
struct TExpectedColumn {
    TExpectedColumn(const String& title, const String& unit) : Title(title), Unit(unit) {}
    String Title, Unit;
    std::vector<String> Cells;
};

// Checks the texts of one table, drawn column by column (title, unit, then the cells of the
// rows), starting at texts[from]: the texts and their order, headings bold and cells plain,
// every text of a column ending at one edge, each column clear of the one before by a gap,
// the rows' texts on one line per row, rows a line apart or more. Gives the line of each row
// (the texts stand half a line above it) and the table's left and right ends.
struct TTableGeometry {
    std::vector<int> RowLines, Edges;   // Edges: where each column's texts end
    int Left = 0, Right = 0, Size = 0;
};

TTableGeometry CheckTable(const std::vector<TText>& texts, size_t& from, const std::vector<TExpectedColumn>& columns)
{
    TTableGeometry g;
    g.Left = 1 << 30;
    int previousEdge = -(1 << 30), headerTitle = 0, headerUnit = 0;
    const size_t rows = columns.front().Cells.size();
    std::vector<int> rowText(rows, 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        const TExpectedColumn& column = columns[c];
        std::vector<TText> drawn;
        for (const String& heading : {column.Title, column.Unit})
            if (!heading.IsEmpty()) {
                EXPECT_LT(from, texts.size());
                if (from >= texts.size()) return g;
                const TText& t = texts[from++];
                EXPECT_EQ(t.Text, heading) << "column " << c;
                EXPECT_TRUE(t.Bold) << t;
                (heading == column.Title ? headerTitle : headerUnit) = t.Y;
                drawn.push_back(t);
            }
        for (size_t r = 0; r < rows; ++r) {
            if (column.Cells[r].IsEmpty()) continue;
            EXPECT_LT(from, texts.size());
            if (from >= texts.size()) return g;
            const TText& t = texts[from++];
            EXPECT_EQ(t.Text, column.Cells[r]) << "column " << c << " row " << r + 1;
            EXPECT_FALSE(t.Bold) << t;
            if (rowText[r] == 0) rowText[r] = t.Y;
            EXPECT_EQ(t.Y, rowText[r]) << t;   // one line per row
            drawn.push_back(t);
        }
        if (drawn.empty()) {
            g.Edges.push_back(previousEdge);
            continue;
        }
        g.Size = drawn.front().Size;
        const int edge = Right(drawn.front());
        const int gap = LineHeight(g.Size) / 2 - 1;
        for (const TText& t : drawn) {
            EXPECT_EQ(Right(t), edge) << t;                 // right-aligned on the column's edge
            EXPECT_GE(t.X, previousEdge + gap) << t;         // clear of the column before
            EXPECT_EQ(t.Size, g.Size) << t;
            g.Left = std::min(g.Left, t.X);
        }
        previousEdge = g.Right = edge;
        g.Edges.push_back(edge);
    }
    const int h = -LineHeight(g.Size);   // the font's height, negative
    EXPECT_EQ(headerUnit - headerTitle, h / 2 - (3 * h) / 2);   // at T + 3h/2 and T + h/2
    for (size_t r = 0; r < rows; ++r) {
        g.RowLines.push_back(rowText[r] - h / 2);
        if (r == 0) {
            EXPECT_GE(rowText[r], headerUnit - h) << "first row below the headings";
        } else {
            EXPECT_GE(rowText[r] - rowText[r - 1], -h) << "row " << r + 1;
        }
    }
    return g;
}

String Elevation(const TParametres& m, int j) { return Format("%8.3f", {m.Joint.y1[j]}); }

TEST(StabilityDrawing, StressViewTablesSizeEachColumnToItsWidestText)
{
    const TSample& s = Sample();
    const TParametres& m = s.m;
    ASSERT_GE(m.NJoints, 1);
    const int k = 1, n = m.NJoints;
    const double f = m.LoadCombination.U[k];
    const TJoint& J = m.Joint;
    const String unit = m.unites == SI ? "(kPa)" : "(ksf)";

    std::vector<TExpectedColumn> upstream{{"Joint #", ""},         {"Elev.", "(m)"},     {"Crack", "(% joint)"},
                                          {"Normal", unit},        {"Principal", unit},  {"Uplift", unit}};
    std::vector<TExpectedColumn> downstream{{"Crack", "(% joint)"}, {"Normal", unit}, {"Principal", unit}, {"Uplift", unit}};
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);   // the base joint last
        const double up = J.CrackLength.Up[k][j], down = J.CrackLength.Down[k][j];
        const String cells1[] = {IntToStr(v), Elevation(m, j), up > 0 ? Format("%7.3f", {up * 100}) : String(),
                                 Format("%8.3f", {J.Stress.normal.Up[k][j]}),
                                 up == 0 ? Format("%8.3f", {J.Stress.principal.Up[k][j]}) : String("N/A"),
                                 Format("%8.3f", {J.Pressure.Cr.Up[k][j] * f})};
        for (size_t c = 0; c < upstream.size(); ++c) upstream[c].Cells.push_back(cells1[c]);
        const String cells2[] = {down != 0 ? Format("%7.3f", {down * 100}) : String(),
                                 Format("%8.3f", {J.Stress.normal.Down[k][j]}),
                                 down == 0 ? Format("%8.3f", {J.Stress.principal.Down[k][j]}) : String("N/A"),
                                 Format("%8.3f", {J.Pressure.Cr.Down[k][j] * f})};
        for (size_t c = 0; c < downstream.size(); ++c) downstream[c].Cells.push_back(cells2[c]);
    }

    const std::vector<TRecordedDrawing> drawings = Record(m, k, true);
    const std::vector<TText> texts = Texts(drawings);
    size_t from = TitleBlockTexts;
    const TTableGeometry left = CheckTable(texts, from, upstream);
    const TTableGeometry right = CheckTable(texts, from, downstream);
    EXPECT_EQ(from, texts.size());
    // The upstream table ends a gap short of W / 2, the downstream one starts a gap after 3W/2;
    // both in one text size, at most the chosen one.
    EXPECT_GE(left.Left, 0);
    EXPECT_EQ(left.Right, W / 2 - LineHeight(left.Size) / 2);
    EXPECT_EQ(right.Left, 3 * W / 2 + LineHeight(left.Size) / 2);
    EXPECT_LE(right.Right, 2 * W);
    EXPECT_EQ(left.Size, right.Size);
    EXPECT_LE(left.Size, FontSize);
    EXPECT_EQ(left.RowLines, right.RowLines);

    // Dotted black leader lines: each upstream end to its row at W / 2 + 3, each downstream end
    // to its row a gap short of the downstream table.
    const std::vector<TRecordedDrawing> leaders = Lines(drawings, TPenStyle::psDot, clBlack);
    ASSERT_EQ(leaders.size(), static_cast<size_t>(2 * (n + 1)));
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);
        const TPoint a = s.Up(j), b = s.Down(j);
        const int y = left.RowLines[v - 1];
        EXPECT_EQ(leaders[2 * v - 2].Op.Points, (std::vector<TPoint>{{a.X - 3, a.Y}, {W / 2 + 3, y}})) << v;
        EXPECT_EQ(leaders[2 * v - 1].Op.Points, (std::vector<TPoint>{{b.X + 3, b.Y}, {3 * W / 2, y}})) << v;
    }
}

TEST(StabilityDrawing, StabilityViewTableAndRequiredFactors)
{
    const TSample& s = Sample();
    const TParametres& m = s.m;
    const int k = 2, n = m.NJoints;
    const TJoint& J = m.Joint;
    const TSafetyFactor& F = J.SafetyFactor;
    const TFactors& r = m.SafetyFactors.Flood;
    auto factor = [](double v, double required) {
        const String text = v >= 100 ? String("> 100") : Format("%7.3f", {v});
        return v < required ? text + " (fails)" : text;
    };
    const String force = m.unites == SI ? "(kN)" : "(kip)";
    const String moment = m.unites == SI ? String(u"(kN\u00B7m)") : String(u"(kip\u00B7ft)");
    std::vector<TExpectedColumn> table{{"Joint #", ""},   {"Elev.", "(m)"},     {"SSF", "(peak)"},
                                       {"SSF", "(residual)"}, {"OSF", "(U/S <-)"}, {"OSF", "(-> D/S)"},
                                       {"USF", ""},        {"Normal", force},    {"Shear", force},
                                       {"Moment", moment}, {"Res. Pos.", "(% joint)"}};
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);
        const String row[] = {IntToStr(v),
                              Elevation(m, j),
                              factor(F.Sliding.Peak[k][j], r.Peak),
                              factor(F.Sliding.Residual[k][j], r.Residual),
                              factor(F.Overturning.Up[k][j], r.Overturning),
                              factor(F.Overturning.Down[k][j], r.Overturning),
                              factor(F.Uplifting[k][j], r.Uplifting),
                              Format("%8.1f", {J.Resultants.Normal[k][j]}),
                              Format("%8.1f", {J.Resultants.Shear[k][j]}),
                              Format("%8.1f", {J.Resultants.Moment[k][j]}),
                              Format("%8.3f", {J.Resultants.Position[k][j]})};
        for (size_t c = 0; c < table.size(); ++c) table[c].Cells.push_back(row[c]);
    }

    const std::vector<TRecordedDrawing> drawings = Record(m, k, false);
    const std::vector<TText> texts = Texts(drawings);
    size_t from = TitleBlockTexts;
    const TTableGeometry g = CheckTable(texts, from, table);
    const int gap = LineHeight(g.Size) / 2;
    EXPECT_EQ(g.Left, W + gap);
    EXPECT_LE(g.Right, 2 * W);

    // The required factors under the sliding, overturning and uplifting columns, bold, each
    // ending at its column's edge, on one line 20 pixels below the rows' band.
    const double required[] = {r.Peak, r.Residual, r.Overturning, r.Overturning, r.Uplifting};
    ASSERT_EQ(texts.size(), from + 5);
    for (int i = 0; i < 5; ++i) {
        const TText& t = texts[from + i];
        EXPECT_EQ(t.Text, Format("%7.3f", {required[i]}));
        EXPECT_TRUE(t.Bold);
        EXPECT_EQ(Right(t), g.Edges[2 + i]) << i;
        EXPECT_EQ(t.Y, texts[from].Y);
    }

    // Grey dotted leaders from the downstream ends (shifted W/2 left with the section) to the
    // rows, then the solid grey rules over the required factors, each under its column.
    const std::vector<TRecordedDrawing> leaders = Lines(drawings, TPenStyle::psDot, 0x808080);
    ASSERT_EQ(leaders.size(), static_cast<size_t>(n + 1));
    for (int v = 1; v <= n + 1; ++v) {
        const TPoint b = s.Down(v % (n + 1));
        EXPECT_EQ(leaders[v - 1].Op.Points, (std::vector<TPoint>{{b.X + 3 - 250, b.Y}, {W - 3, g.RowLines[v - 1]}}))
            << v;
    }
    const std::vector<TRecordedDrawing> rules = Lines(drawings, TPenStyle::psSolid, 0x808080);
    ASSERT_EQ(rules.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // From the edge of the column before (its texts end a gap before it) to the column's.
        const std::vector<TPoint>& p = rules[i].Op.Points;
        EXPECT_EQ(p, (std::vector<TPoint>{{g.Edges[1 + i] + gap + 2, texts[from].Y - 3},
                                          {g.Edges[2 + i] + gap + 1, texts[from].Y - 3}}))
            << i;
    }
}

// No text of the drawing overprints another, whatever the picture's size and the chosen
// text size, on the sample (every case, both views) and on a dam of forty lift joints; the
// tables stay inside the picture.
TEST(StabilityDrawing, NothingOverprintsAtAnyPictureOrTextSize)
{
    TParametres forty = ReadTestModel("unchanged/forty.dam");
    forty.Statistiques.AnalysesDemandees = false;
    forty.IncrementLoad.PerformAnalysis = false;
    TSilentAnalysisHost host;
    RunAnalysis(forty, host);
    struct TPicture {
        int Width, Height;
    };
    const TPicture pictures[] = {{1046, 640}, {1366, 660}, {1920, 970}, {800, 500}, {2092, 1400}};
    const int sizes[] = {8, 12, 16, 24};
    int checked = 0;
    for (const TParametres* m : {&Sample().m, static_cast<const TParametres*>(&forty)})
        for (const TPicture& picture : pictures)
            for (int size : sizes)
                for (int k = 1; k <= 7; ++k) {
                    if (m == &forty && k > 1) break;
                    for (bool stressView : {true, false}) {
                        TCanvasRecording recording;
                        BuildStabilityDrawing(*m, k, picture.Width, picture.Height, size, !stressView, stressView,
                                              stressView, stressView);
                        const std::vector<TText> texts = Texts(recording.Drawings());
                        // The title block's frame, first, stays above the section (the
                        // outline's crest) and within the picture.
                        const TRect frame = recording.Drawings().front().Op.Rect;
                        for (const TRecordedDrawing& d : recording.Drawings()) {
                            if (d.Op.Kind != TCanvasOp::opPolygon || d.BrushColor != clWhite) continue;
                            for (const TPoint& p : d.Op.Points) EXPECT_LE(frame.Bottom, p.Y) << size;
                        }
                        EXPECT_LE(frame.Right, picture.Width) << size;
                        std::vector<TRect> boxes;
                        for (const TText& t : texts) boxes.push_back({t.X, t.Y, Right(t), t.Y + LineHeight(t.Size)});
                        const std::string where = std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
                                                  " " + std::to_string(size) + "pt case " + std::to_string(k) +
                                                  (stressView ? " stress" : " stability") + " joints " +
                                                  std::to_string(m->NJoints);
                        for (size_t a = 0; a < boxes.size(); ++a) {
                            for (size_t b = a + 1; b < boxes.size(); ++b) {
                                const bool apart = boxes[a].Right <= boxes[b].Left || boxes[b].Right <= boxes[a].Left ||
                                                   boxes[a].Bottom <= boxes[b].Top || boxes[b].Bottom <= boxes[a].Top;
                                EXPECT_TRUE(apart) << where << ": " << texts[a] << " and " << texts[b];
                            }
                            if (a >= TitleBlockTexts) {
                                EXPECT_GE(boxes[a].Left, 0) << where << ": " << texts[a];
                                EXPECT_LE(boxes[a].Right, picture.Width) << where << ": " << texts[a];
                                EXPECT_GE(boxes[a].Top, 0) << where << ": " << texts[a];
                                EXPECT_LE(boxes[a].Bottom, picture.Height) << where << ": " << texts[a];
                            }
                        }
                        ++checked;
                        if (HasFailure()) return;
                    }
                }
    EXPECT_EQ(checked, 5 * 4 * (7 + 1) * 2);
}

// The tables keep the chosen text size where they fit and take the largest smaller one where
// they do not.
TEST(StabilityDrawing, TablesKeepTheChosenTextSizeWhereTheyFit)
{
    auto tableSize = [](int width, int height, bool stressView) {
        const std::vector<TText> texts = Texts(Record(Sample().m, 1, stressView, width, height));
        return texts.back().Size;
    };
    EXPECT_EQ(tableSize(2400, 1000, true), FontSize);
    EXPECT_EQ(tableSize(2400, 1000, false), FontSize);
    EXPECT_LT(tableSize(Width, Height, true), FontSize);
    EXPECT_GE(tableSize(Width, Height, true), 6);
}

// The title block: the drawing's title in bold, then the model's title, its units and the day,
// framed together in the top left corner.
TEST(StabilityDrawing, TitleBlockNamesTheModelTheCombinationTheUnitsAndTheDay)
{
    SetClock([] { return EncodeDate(2026, 3, 1) + 0.75; });
    struct Case {
        const char* Title;
        TUnites Units;
        const char* Line;
    } cases[] = {
        {"Stability review of the main dam", SI,
         "Model: Stability review of the main dam     Units: SI (m, kN, kPa)     Date: 2026-03-01"},
        {"", US, "Model: (no title)     Units: US (ft, kip, ksf)     Date: 2026-03-01"},
        // a control is escaped as the messages show it; a backslash or a letter stays as it is
        {"Dam \\ B\x01\xC2\x81\xC3\xA9", SI, "Model: Dam \\ B\\x01\\u0081\xC3\xA9     Units: SI (m, kN, kPa)     Date: 2026-03-01"},
        // a soft hyphen (0xAD, pasted from a word processor) is a character of the file, drawn as itself
        {"Barrage\xC2\xADNord", SI, "Model: Barrage\xC2\xADNord     Units: SI (m, kN, kPa)     Date: 2026-03-01"},
    };
    for (const Case& c : cases) {
        TParametres m = Sample().m;
        m.Infos.Titre = c.Title;
        m.unites = c.Units;
        EXPECT_EQ(StabilityDrawingInformation(m, EncodeDate(2026, 3, 1)), String(c.Line));
        const std::vector<TRecordedDrawing> drawings = Record(m, 2, true);
        const std::vector<TText> texts = Texts(drawings);
        ASSERT_GE(texts.size(), 2u);
        const String title = StabilityDrawingTitle(m, 2, true);
        const int line = FontCanvas(true, FontSize).TextHeight(title);
        EXPECT_EQ(texts[0], (TText{4, 4 + line, c.Line, false}));
        EXPECT_EQ(texts[1], (TText{4, 3, title, true}));
        ASSERT_EQ(drawings[0].Op.Kind, TCanvasOp::opRectangle);
        const int width = std::max(Right(texts[0]), Right(texts[1])) + 4;
        EXPECT_EQ(drawings[0].Op.Rect, TRect(0, 0, width, 2 * line + 9));
    }
    ResetClock();
}

// Seismic #2's stress case of the sample: joints 1 to 3 (150 to 130 m) cracked through, joint
// 4 (120 m) with its resultant outside, joint 5's (110 m) downstream tension and principal
// stress beyond the allowable 90.9 kPa, overturning factors below the required 1.1. The stress
// columns of a joint without stresses hold one text why, and no stress diagram is drawn for it;
// every factor below its required one is marked, every other one printed as it is.
TEST(StabilityDrawing, FailedJointsAndCriteriaInTheTables)
{
    const TParametres& m = Sample().m;
    const int k = 5;
    const std::vector<TRecordedDrawing> drawings = Record(m, k, true);
    const std::vector<TText> stress = Texts(drawings);
    const std::vector<TText> stability = Texts(Record(m, k, false));
    auto count = [](const std::vector<TText>& texts, const String& text) {
        return std::count_if(texts.begin(), texts.end(), [&](const TText& t) { return t.Text == text; });
    };
    for (int j = 1; j <= 3; ++j) ASSERT_EQ(JointFailure(m, k, j), jfFullyCracked) << j;
    ASSERT_EQ(JointFailure(m, k, 4), jfResultantOutside);
    ASSERT_EQ(JointFailure(m, k, 5), jfNone);
    EXPECT_EQ(count(stress, "fully cracked"), 6);                 // one per table and joint
    EXPECT_EQ(count(stress, "resultant outside the joint"), 2);
    EXPECT_EQ(count(stress, Format("%8.3f", {m.Joint.Stress.normal.Down[k][5]}) + " (fails)"), 1);
    EXPECT_EQ(count(stress, Format("%8.3f", {m.Joint.Stress.principal.Down[k][5]}) + " (fails)"), 1);
    for (int j : {1, 2, 3, 4})
        for (double value : {m.Joint.Stress.normal.Up[k][j], m.Joint.Stress.normal.Down[k][j]})
            EXPECT_EQ(count(stress, Format("%8.3f", {value})), 0) << j;
    const double required = RequiredFactors(m, k).Overturning;
    int failed = 0;
    for (int j = 1; j <= m.NJoints; ++j) {
        const double factor = m.Joint.SafetyFactor.Overturning.Up[k][j];
        const bool fails = FactorFails(factor, required);
        failed += fails;
        EXPECT_EQ(count(stability, Format("%7.3f", {factor}) + (fails ? " (fails)" : "")), 1) << j;
    }
    EXPECT_GT(failed, 0);

    // Diagrams only for the base and joint 5.
    size_t diagrams = 0;
    for (const TRecordedDrawing& d : drawings)
        if (d.Op.Kind == TCanvasOp::opPolygon && d.BrushColor == static_cast<TColor>(0xC0C0C0)) ++diagrams;
    EXPECT_EQ(diagrams, 2u);
}

// The section outline: heel, toe, the downstream face, the crest, the upstream face; in the
// stability view the whole section lies W/2 = 250 pixels further left.
TEST(StabilityDrawing, OutlineAndItsShiftInTheStabilityView)
{
    const TSample& s = Sample();
    const TDimension& D = s.m.Dim;
    const TElev& E = D.Elev;
    std::vector<TPoint> outline{s.Map(0, E.A),      s.Map(D.L1, E.B),           s.Map(D.L1, E.D),
                                s.Map(D.L2 + D.L3, E.F), s.Map(D.L2 + D.L4, E.G), {s.Map(D.L2, E.E).X, s.Map(0, E.G).Y},
                                s.Map(D.L2, E.E),   s.Map(0, E.C)};
    for (bool stress : {true, false}) {
        const std::vector<TRecordedDrawing> drawings = Record(s.m, 1, stress);
        auto it = std::find_if(drawings.begin(), drawings.end(), [](const TRecordedDrawing& d) {
            return d.Op.Kind == TCanvasOp::opPolygon && d.BrushColor == clWhite && d.BrushStyle == TBrushStyle::bsSolid;
        });
        ASSERT_NE(it, drawings.end());
        std::vector<TPoint> expected = outline;
        for (TPoint& p : expected) p.X -= stress ? 0 : 250;
        EXPECT_EQ(it->Op.Points, expected) << stress;
        EXPECT_EQ(it->PenColor, clBlack);
        // The title block comes first (its frame, the information line and the title), the
        // hatched foundation next.
        EXPECT_EQ(drawings[0].Op.Kind, TCanvasOp::opRectangle);
        EXPECT_EQ(drawings[1].Op.Kind, TCanvasOp::opText);
        EXPECT_EQ(drawings[2].Op.Kind, TCanvasOp::opText);
        EXPECT_EQ(drawings[3].Op.Kind, TCanvasOp::opPolygon);
        EXPECT_EQ(drawings[3].BrushStyle, TBrushStyle::bsBDiagonal);
        EXPECT_EQ(drawings[3].PenColor, static_cast<TColor>(0x000080));
    }
}

// Cracked ends and large factors: a downstream crack of a quarter of the joint reads "-25.000"
// with "N/A" as its principal stress and a red line a quarter of the joint long; a factor of
// exactly 100 reads "> 100", one of 99.5 " 99.500".
TEST(StabilityDrawing, CracksAndLargeFactorsInTheTables)
{
    TParametres m = Sample().m;
    const int k = 1, j = 1;
    m.Joint.CrackLength.Down[k][j] = -0.25;
    m.Joint.CrackLength.Up[k][j] = 0.1;
    m.Joint.SafetyFactor.Sliding.Peak[k][j] = 100;
    m.Joint.SafetyFactor.Sliding.Residual[k][j] = 99.5;
    const std::vector<TText> stress = Texts(Record(m, k, true));
    const std::vector<TText> stability = Texts(Record(m, k, false));
    auto has = [](const std::vector<TText>& texts, const char* text) {
        return std::count_if(texts.begin(), texts.end(), [&](const TText& t) { return t.Text == String(text); });
    };
    EXPECT_EQ(has(stress, "-25.000"), 1);
    EXPECT_EQ(has(stress, " 10.000"), 1);
    EXPECT_GE(has(stress, "N/A"), 2);
    EXPECT_GE(has(stability, "> 100"), 1);
    EXPECT_EQ(has(stability, " 99.500"), 1);

    const std::vector<TRecordedDrawing> drawings = Record(m, k, true);
    std::vector<TRecordedDrawing> cracks;
    for (const TRecordedDrawing& d : drawings)
        if (d.Op.Kind == TCanvasOp::opLine && d.PenColor == clRed && d.PenWidth == 3) cracks.push_back(d);
    TSample s;
    s.m = m;
    const TJoint& J = m.Joint;
    const TPoint end = s.Down(j);
    const TPoint quarter = s.Map(J.x2[j] - (J.x2[j] - J.x1[j]) / 4, J.y2[j] - (J.y2[j] - J.y1[j]) / 4);
    EXPECT_NE(std::find_if(cracks.begin(), cracks.end(),
                           [&](const TRecordedDrawing& d) { return d.Op.Points == std::vector<TPoint>{end, quarter}; }),
              cracks.end());
}

// ---- The drawing's elements, each found by its pen and brush ------------------------------------

// The faces' abscissas at an elevation: the upstream face vertical up to C, battered to L2 at E;
// the downstream face vertical up to D, sloped to L2 + L3 at F, then to L2 + L4 at G.
double Across(double e, double e1, double x1, double e2, double x2) { return x1 + (x2 - x1) * (e - e1) / (e2 - e1); }
double UpstreamFaceAt(const TDimension& D, double e)
{
    if (e <= D.Elev.C) return 0;
    return e > D.Elev.E ? D.L2 : Across(e, D.Elev.C, 0, D.Elev.E, D.L2);
}
double DownstreamFaceAt(const TDimension& D, double e)
{
    if (e <= D.Elev.D) return D.L1;
    if (e > D.Elev.F) return Across(e, D.Elev.F, D.L2 + D.L3, D.Elev.G, D.L2 + D.L4);
    return Across(e, D.Elev.D, D.L1, D.Elev.F, D.L2 + D.L3);
}

using TShape = std::vector<TPoint>;

// The points of a drawing: a rectangle by its two corners.
TShape ShapeOf(const TRecordedDrawing& d)
{
    if (d.Op.Kind == TCanvasOp::opRectangle) return {d.Op.Rect.TopLeft(), d.Op.Rect.BottomRight()};
    return d.Op.Points;
}

// A water mark, u = 38 pixels: its line (x to x + u), the triangle standing on it at c, and the
// three shorter lines under it.
std::vector<TShape> WaterMark(int x, int y, int c)
{
    constexpr int u = 38;
    return {{{x, y}, {x + u, y}},
            {{c, y}, {c + u / 4, y - u / 4}},
            {{c + u / 4, y - u / 4}, {c - u / 4, y - u / 4}},
            {{c - u / 4, y - u / 4}, {c, y}},
            {{c - 3 * u / 16, y + u / 8}, {c + 3 * u / 16, y + u / 8}},
            {{c - u / 8, y + u / 4}, {c + u / 8, y + u / 4}},
            {{c - u / 16, y + 3 * u / 8}, {c + u / 16, y + 3 * u / 8}}};
}

// The upstream mark left of the upstream face at its level, the downstream one right of the
// downstream face at its level.
std::vector<TShape> WaterMarks(const TSample& s, double up, double down)
{
    constexpr int u = 38;
    const TPoint p9 = s.Map(UpstreamFaceAt(s.m.Dim, up), up), p10 = s.Map(DownstreamFaceAt(s.m.Dim, down), down);
    std::vector<TShape> marks = WaterMark(p9.X - u, p9.Y, p9.X - u / 2);
    for (const TShape& line : WaterMark(p10.X, p10.Y, p10.X + u / 2)) marks.push_back(line);
    return marks;
}

// The drain from (x, top) down to the picture's bottom edge, and the gallery between the model
// corners (x - half, gallery) and (x + half, gallery + height).
std::vector<TShape> DrainAndGallery(const TSample& s, double top, double half, double height)
{
    const TDrainage& D = s.m.Drainage;
    const TPoint p = s.Map(D.Xdrain, top);
    return {{p, {p.X, Height}},
            {s.Map(D.Xdrain - half, D.GalleryElev), s.Map(D.Xdrain + half, D.GalleryElev + height)}};
}

int Nearest(double x) { return static_cast<int>(Round(x)); }

// The diagrams' reference: the largest uplift pressure or normal stress magnitude of the case.
double DiagramReference(const TParametres& m, int k)
{
    double P = 0;
    for (int j = 0; j <= m.NJoints; ++j) {
        for (int i = 1; i <= 8; ++i) P = std::max(P, m.Joint.Pressure.p[i][k][j]);
        P = std::max({P, std::fabs(m.Joint.Stress.normal.Up[k][j]), std::fabs(m.Joint.Stress.normal.Down[k][j])});
    }
    return P;
}

// Normal stresses over the compressed part of each joint, b = min(d / (n + 1), u) pixels for the
// largest: the joint's compressed ends and the same ends moved by their stresses across the joint.
std::vector<TShape> StressDiagrams(const TSample& s, int k)
{
    const TParametres& m = s.m;
    const TJoint& J = m.Joint;
    const double P = DiagramReference(m, k);
    const int n = m.NJoints, b = std::min(Nearest(static_cast<double>(s.d()) / (n + 1)), 38);
    std::vector<TShape> shapes;
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);
        const double theta = J.Angle[j] * std::numbers::pi / 180, up = J.Compression.Up[k][j], down = J.Compression.Down[k][j];
        const TPoint U = s.Map(J.x1[j] + (J.x2[j] - J.x1[j]) * up, J.y1[j] + (J.y2[j] - J.y1[j]) * up);
        const TPoint D = s.Map(J.x2[j] + (J.x2[j] - J.x1[j]) * down, J.y2[j] + (J.y2[j] - J.y1[j]) * down);
        auto moved = [&](TPoint p, double stress) {
            return TPoint{p.X - Nearest(std::sin(theta) * b * stress / P), p.Y - Nearest(std::cos(theta) * b * stress / P)};
        };
        shapes.push_back({U, moved(U, J.Stress.normal.Up[k][j]), moved(D, J.Stress.normal.Down[k][j]), D});
    }
    return shapes;
}

// The uplift pressures below each uplifted joint: from its upstream end through its eight
// pressure points, moved by their pressures, to its downstream end, one line a step.
std::vector<TShape> UpliftDiagrams(const TSample& s, int k)
{
    const TParametres& m = s.m;
    const TJoint& J = m.Joint;
    const double P = DiagramReference(m, k);
    const int n = m.NJoints, b = std::min(Nearest(static_cast<double>(s.d()) / (n + 1)), 38);
    std::vector<TShape> lines;
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);
        if (m.JointLoad.U[k][j] == 0) continue;
        const double theta = J.Angle[j] * std::numbers::pi / 180;
        TPoint from = s.Up(j);
        for (int i = 1; i <= 8; ++i) {
            const double x = J.Pressure.x[i][k][j], p = J.Pressure.p[i][k][j];
            const TPoint at = s.Map(J.x1[j] + std::cos(theta) * x, J.y1[j] + std::sin(theta) * x);
            const TPoint to{at.X + Nearest(std::sin(theta) * b * p / P), at.Y + Nearest(std::cos(theta) * b * p / P)};
            lines.push_back({from, to});
            from = to;
        }
        lines.push_back({from, s.Down(j)});
    }
    return lines;
}

// Each joint's resultant: an arrow b' = min(d / n, u) long ending at its point of application
// along (V, N), with wings a quarter as long at 30 degrees from the shaft.
std::vector<TShape> ResultantArrows(const TSample& s, int k)
{
    const TParametres& m = s.m;
    const TJoint& J = m.Joint;
    const int n = m.NJoints, b = std::min(Nearest(static_cast<double>(s.d()) / n), 38);
    std::vector<TShape> lines;
    for (int v = 1; v <= n + 1; ++v) {
        const int j = v % (n + 1);
        const double N = J.Resultants.Normal[k][j], V = J.Resultants.Shear[k][j], R = std::hypot(N, V);
        const double t = J.Resultants.Position[k][j] / 100;
        const TPoint a = s.Map(J.x1[j] + (J.x2[j] - J.x1[j]) * t, J.y1[j] + (J.y2[j] - J.y1[j]) * t);
        const double wing = std::atan2(N, V) + 5 * std::numbers::pi / 6;
        const TPoint w1{a.X + Nearest(std::cos(wing) * b / 4), a.Y - Nearest(std::sin(wing) * b / 4)};
        const TPoint w2{a.X + Nearest(std::cos(wing + std::numbers::pi / 3) * b / 4), a.Y - Nearest(std::sin(wing + std::numbers::pi / 3) * b / 4)};
        const TPoint tail{a.X - Nearest(V / R * b), a.Y + Nearest(N / R * b)};
        for (const TShape& line : std::vector<TShape>{{tail, a}, {a, w1}, {w1, w2}, {w2, a}}) lines.push_back(line);
    }
    return lines;
}

// The vertical cable from the crest at Position + L2 and the anchor from (Position2, Elev)
// inclined at Angle from the horizontal toward upstream, both down to the bottom edge.
std::vector<TShape> PostTensionLines(const TSample& s)
{
    const TPostTension& P = s.m.PostTension;
    const TPoint crest = s.Map(P.Position + s.m.Dim.L2, s.m.Dim.Elev.G), anchor = s.Map(P.Position2, P.Elev);
    const int run = Nearest(anchor.X - std::tan((90 - P.Angle) * std::numbers::pi / 180) * (Height - anchor.Y));
    return {{crest, {crest.X, Height}}, {anchor, {run, Height}}};
}

struct TPen {
    TCanvasOp::TKind Kind;
    TColor Color;
    int Width;
    TPenStyle Style;
    TColor Brush = clNone;
    TBrushStyle BrushStyle = TBrushStyle::bsClear;
    bool Matches(const TRecordedDrawing& d) const
    {
        const bool filled = Kind == TCanvasOp::opPolygon || Kind == TCanvasOp::opRectangle;
        return d.Op.Kind == Kind && d.PenColor == Color && d.PenWidth == Width && d.PenStyle == Style &&
               (!filled || (d.BrushColor == Brush && d.BrushStyle == BrushStyle));
    }
};

// Every element of the section's picture on the analysed sample (lift joints, silt, drain and
// post-tensioning), with its pen and brush: the shapes drawn, in order, where the layout puts
// them; the stability view draws the same section 250 pixels further left.
TEST(StabilityDrawing, EachElementIsDrawnWithItsPenWhereTheModelPutsIt)
{
    const TColor Blue = 0xFF0000, Olive = 0x008080, Maroon = 0x000080, Silver = 0xC0C0C0;
    const TSample& sample = Sample();
    auto changed = [&](const std::function<void(TParametres&)>& change) {
        TSample s = sample;
        change(s.m);
        return s;
    };
    const TSample imperial = changed([](TParametres& m) { m.unites = US; });
    const TSample drainAbove = changed([](TParametres& m) { m.Drainage.DrainOver = true; });
    const TSample withoutDrain = changed([](TParametres& m) { m.Drain = false; });
    const TSample bare = changed([](TParametres& m) {
        m.Drain = false;
        m.Donnees.Exclude(daSediments);
        m.Donnees.Exclude(daPostTension);
    });
    const TReservoir& R = sample.m.Reservoir;
    const TDrainage& D = sample.m.Drainage;
    const TPoint silt = sample.Map(UpstreamFaceAt(sample.m.Dim, R.Sediment), R.Sediment);
    const TPen water{TCanvasOp::opLine, Blue, 1, TPenStyle::psSolid};
    const TPen siltBand{TCanvasOp::opRectangle, Olive, 1, TPenStyle::psClear, Olive, TBrushStyle::bsBDiagonal};
    const TPen siltLine{TCanvasOp::opLine, Olive, 1, TPenStyle::psSolid};
    const TPen drain{TCanvasOp::opLine, clBlack, 1, TPenStyle::psSolid};
    const TPen gallery{TCanvasOp::opRectangle, clBlack, 1, TPenStyle::psSolid, clWhite, TBrushStyle::bsSolid};
    const TPen cable{TCanvasOp::opLine, Maroon, 1, TPenStyle::psDashDot};
    const TPen stress{TCanvasOp::opPolygon, clBlack, 1, TPenStyle::psSolid, Silver, TBrushStyle::bsSolid};
    const TPen uplift{TCanvasOp::opLine, Blue, 2, TPenStyle::psSolid};
    const struct {
        const char* Name;
        const TSample& Model;
        int Case;
        bool StressView;
        std::vector<TPen> Pens;
        std::vector<TShape> Expected;
    } cases[] = {
        {"water marks at the normal levels", sample, 1, true, {water}, WaterMarks(sample, R.NormalUp, R.NormalDn)},
        {"water marks at the flood levels", sample, 2, false, {water}, WaterMarks(sample, R.FloodUp, R.FloodDn)},
        {"silt band and surface", sample, 1, true, {siltBand, siltLine},
         {{{W / 2, silt.Y}, {silt.X, silt.Y + 38 / 2}}, {{W / 2, silt.Y}, silt}}},
        {"drain from the gallery and a metric gallery", sample, 1, true, {drain, gallery},
         DrainAndGallery(sample, D.GalleryElev, 1, 2.5)},
        {"an imperial gallery", imperial, 1, true, {drain, gallery}, DrainAndGallery(imperial, D.GalleryElev, 3, 8)},
        {"drain from its top above the gallery", drainAbove, 1, true, {drain, gallery},
         DrainAndGallery(drainAbove, D.MaxElevation, 1, 2.5)},
        {"post-tensioning lines", sample, 1, true, {cable}, PostTensionLines(sample)},
        {"normal-stress diagrams", sample, 1, true, {stress}, StressDiagrams(sample, 1)},
        {"uplift diagrams", sample, 1, true, {uplift}, UpliftDiagrams(sample, 1)},
        {"uplift diagrams of the flood", sample, 2, true, {uplift}, UpliftDiagrams(sample, 2)},
        {"resultant arrows", withoutDrain, 1, false, {drain}, ResultantArrows(withoutDrain, 1)},
        {"nothing of silt, drain or post-tensioning when the model has none", bare, 1, true,
         {siltBand, siltLine, gallery, drain, cable}, {}},
        {"no diagrams in the stability view", sample, 1, false, {stress, uplift}, {}},
    };
    for (const auto& c : cases) {
        const int shift = c.StressView ? 0 : W / 2;
        std::vector<TShape> drawn;
        for (const TRecordedDrawing& d : Record(c.Model.m, c.Case, c.StressView))
            if (std::any_of(c.Pens.begin(), c.Pens.end(), [&](const TPen& pen) { return pen.Matches(d); })) {
                TShape shape = ShapeOf(d);
                for (TPoint& p : shape) p.X += shift;
                drawn.push_back(shape);
            }
        EXPECT_EQ(drawn, c.Expected) << c.Name;
    }
}

// A section without height gives no picture: the failure reaches the caller.
TEST(StabilityDrawing, ADegenerateSectionGivesNoPicture)
{
    TParametres m = Sample().m;
    m.Dim.Elev.G = std::min(m.Dim.Elev.A, m.Dim.Elev.B);
    EXPECT_THROW(BuildStabilityDrawing(m, 1, Width, Height, FontSize, false, true, true, true), EZeroDivide);
}

TEST(StabilityDrawing, TitlesByCaseAndView)
{
    TParametres m;
    m.Charges.PostSeismic = 2;
    struct Case {
        int k;
        bool stress;
        TUpliftLoad uplift;
        const char* title;
    };
    const Case cases[] = {
        {1, true, ulExternal, "Usual combination (effective stress analysis)"},
        {2, true, ulInternal, "Flood combination (total stress analysis)"},
        {4, true, ulExternal, "Seismic #1 combination - Sustained accelerations (stability analysis) (effective stress analysis)"},
        {5, false, ulExternal, "Seismic #2 combination - Peak accelerations (stress analysis) (stability analysis)"},
        {7, false, ulInternal, "Post-seismic #2 (stability analysis)"},
        {8, true, ulExternal, " (effective stress analysis)"},
    };
    for (const Case& c : cases) {
        m.UpliftLoad = c.uplift;
        EXPECT_EQ(StabilityDrawingTitle(m, c.k, c.stress), String(c.title)) << c.k;
    }
}

// A seismic case says which way its forces act: a positive acceleration times a factor of +1
// gives inertia toward upstream and downward, a factor of -1 turns it around; the stress cases
// take the peak accelerations, the stability cases the sustained ones.
TEST(StabilityDrawing, SeismicCasesSayWhichWayTheirForcesAct)
{
    TParametres m;
    m.Acc.Peak = {0.2, 0.1, 0};
    m.Acc.Sust = {0.1, 0, 0};
    m.Combination.Seismic1.Qh = 1;
    m.Combination.Seismic1.Qv = 1;
    m.Combination.Seismic2.Qh = -1;
    m.Combination.Seismic2.Qv = 0.5;
    const struct {
        int k;
        const char* line;
    } cases[] = {
        {1, ""},
        {2, ""},
        {3, "Seismic forces (factor x acceleration): horizontal +1.000 x 0.200 g, upstream; vertical +1.000 x 0.100 g, downward"},
        {4, "Seismic forces (factor x acceleration): horizontal +1.000 x 0.100 g, upstream; vertical +1.000 x 0.000 g, none"},
        {5, "Seismic forces (factor x acceleration): horizontal -1.000 x 0.200 g, downstream; vertical +0.500 x 0.100 g, downward"},
        {6, "Seismic forces (factor x acceleration): horizontal -1.000 x 0.100 g, downstream; vertical +0.500 x 0.000 g, none"},
        {7, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StabilityDrawingSeismicForces(m, c.k), String(c.line)) << c.k;
    m.Acc.Peak = {-0.2, -0.1, 0};
    EXPECT_EQ(StabilityDrawingSeismicForces(m, 5),
              String("Seismic forces (factor x acceleration): horizontal -1.000 x -0.200 g, upstream; vertical +0.500 x "
                     "-0.100 g, upward"));
}

}  // namespace
