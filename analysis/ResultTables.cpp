// The summary tables of the analysis window: titles, units and the numbers of every cell.
#include "analysis/ResultTables.h"

#include <algorithm>
#include <cmath>

#include "analysis/IncrementalLoads.h"
#include "analysis/JointChecks.h"
#include "analysis/Statistic.h"
#include "platform/rtl/RtlMath.h"

// Reading never fails: a column or row outside what was written gives an empty string. Columns may
// differ in length, because SetCell grows only the column it writes, so the row is checked against
// its own column.
String TResultTable::Cell(Integer col, Integer row) const
{
    if (col < 0 || col >= static_cast<Integer>(Cells.size())) return String();
    const std::vector<String>& column = Cells[col];
    return row >= 0 && row < static_cast<Integer>(column.size()) ? column[row] : String();
}

// Grows the grid on demand, so cells can be written in any order. On an empty table, SetCell(3, 5,
// text) makes four columns, the first three without rows and the last with six. col and row must
// be 0 or more. ColCount and RowCount are not touched here; the table writers set them separately.
void TResultTable::SetCell(Integer col, Integer row, const String& text)
{
    if (col >= static_cast<Integer>(Cells.size())) Cells.resize(col + 1);
    // The reference is taken after the resize of Cells, which may move the columns in memory and
    // leave an earlier reference dangling.
    std::vector<String>& column = Cells[col];
    if (row >= static_cast<Integer>(column.size())) column.resize(row + 1);
    column[row] = text;
}

namespace {

// A study's result that has no value, or none that is finite.
const char* const NoValueCell = "     -";

enum TUnitKind { ukNone, ukLength, ukForce, ukMoment, ukStress, ukPercent };

// The leading spaces belong to the cell text. A unit system other than SI gets the foot and kip
// units, and ukNone gives an empty string. The moment units are UTF-16 literals because their
// middle dot is not an ASCII character.
String UnitText(TUnitKind kind, TUnites unites)
{
    const bool si = unites == SI;
    switch (kind) {
    case ukLength: return si ? "    (m)" : "    (ft)";
    case ukForce: return si ? "    (kN)" : "    (kip)";
    case ukMoment: return si ? u"   (kN\u00B7m)" : u"   (kip\u00B7ft)";
    case ukStress: return si ? "    (kPa)" : "    (ksf)";
    case ukPercent: return "    (%)";
    default: return String();
    }
}

// Writes a table's cells for one model and one decimal separator.
class TTableWriter {
public:
    // Only references are kept, so the model, the settings and the table must outlive the writer.
    // The cells go straight into the caller's table.
    TTableWriter(const TParametres& model, const TFormatSettings& settings, TResultTable& table)
        : Model(model), Settings(settings), Table(table)
    {
    }
    // The settings are passed on each call, so the decimal separator is the caller's choice and
    // not a global one.
    String Number(const char* format, double value) const { return Format(format, {value}, Settings); }
    // A result of a study: its number, or the grid's mark of a result without a finite value.
    String StudyNumber(const char* format, double value) const
    {
        return HasValue(value) ? Number(format, value) : String(NoValueCell);
    }
    // Fills title rows 0 to 2 of one column. A kind of ukNone still writes its unit cell, as an
    // empty string, which replaces a unit set there before.
    void Titles(Integer col, const String& heading, const String& subHeading, TUnitKind unit)
    {
        Table.SetCell(col, 0, heading);
        Table.SetCell(col, 1, subHeading);
        Table.SetCell(col, 2, UnitText(unit, Model.unites));
    }
    // The joint column of data row i: the elevation of a lift joint, the word of the base.
    void JointCell(Integer i, const char* format, const char* base)
    {
        // Data rows are counted from 1 and JointOfRow turns them into joint indices, where index 0
        // is the base. The number columns use the same mapping, which keeps the values of a joint
        // on the row of its elevation.
        const Integer j = JointOfRow(Model, i);
        Table.SetCell(0, RowOf(i), j == 0 ? String(base) : Number(format, Model.Joint.y1[j]));
    }
    // FixedRows is read from the table at each call, so it must have its final value before the
    // first data cell is written. With four fixed rows, data row 1 lands on grid row 4, just below
    // the titles.
    Integer RowOf(Integer i) const { return Table.FixedRows + i - 1; }
    // One row for each of the NJoints lift joints and one for the base, joint index 0.
    Integer DataRows() const { return Model.NJoints + 1; }

    const TParametres& Model;
    const TFormatSettings& Settings;
    TResultTable& Table;
};

// ---- The table of a load combination

String SafetyFactorText(double value, double required, const TTableWriter& w)
{
    // Large factors are cut to a text: 100 or more shows "> 100", while 99.5 is printed with four
    // decimals.
    const String text = value >= 100 ? String("    > 100") : w.Number("%10.4f", value);
    // The test uses the factor itself and not the text shown, so neither rounding nor the "> 100"
    // text can change whether the mark is added.
    return FactorFails(value, required) ? text + FailedMark : text;
}

// The normal stress of a combination table, marked when beyond the allowable ones.
String NormalStressText(const TParametres& model, int k, int j, double stress, const TTableWriter& w)
{
    // The load case and the joint are handed to StressFails along with the stress, so the verdict
    // is made for that case at that joint and on the unrounded value.
    const String text = w.Number("%11.3f", stress);
    return StressFails(model, k, j, stress) ? text + FailedMark : text;
}

}  // namespace

// The sign alone decides: negative is upstream or downward, positive is downstream or upward.
String ForceDirection(double force, bool horizontal)
{
    // NaN has to be caught here. It compares false with 0, so it would otherwise be reported as
    // "downstream" or "upward".
    if (force == 0 || std::isnan(force)) return String();
    if (horizontal) return force < 0 ? "upstream" : "downstream";
    return force < 0 ? "downward" : "upward";
}

// Builds the table of load case k, which must lie in 1..NLoadCases since it indexes the captions
// directly. The results are read by case first and joint second, and each data row is one joint.
TResultTable CombinationTable(const TParametres& model, int k, const TFormatSettings& settings)
{
    static const char* const captions[NLoadCases] = {
        "Summary of usual combination",
        "Summary of flood combination",
        "Summary of seismic #1 combination - stress analysis",
        "Summary of seismic #1 combination - stability analysis",
        "Summary of seismic #2 combination - stress analysis",
        "Summary of seismic #2 combination - stability analysis",
        "Summary of post-seismic combination"};
    TResultTable t;
    TTableWriter w(model, settings, t);
    t.Caption = captions[k - 1];
    t.ColCount = 12;
    // The title rows, the NJoints lift joints and one more row for the base.
    t.RowCount = model.NJoints + ResultTableFixedRows + 1;
    w.Titles(0, "   Joint", " Elevation", ukLength);
    w.Titles(1, "  U/S Crack", "   length", ukPercent);
    w.Titles(2, "  D/S Crack", "   Length", ukPercent);
    w.Titles(3, " Sliding SF", "    peak", ukNone);
    w.Titles(4, " Sliding SF", "  residual", ukNone);
    w.Titles(5, "    Normal", "    force", ukForce);
    w.Titles(6, "    Shear", "    force", ukForce);
    w.Titles(7, "    Moment", "center of ligament", ukMoment);
    w.Titles(8, "    Normal stress", " upstream of ligament", ukStress);
    w.Titles(9, "    Normal stress", "downstream of ligament", ukStress);
    w.Titles(10, "    Shear stress", " upstream of ligament", ukStress);
    w.Titles(11, "    Shear stress", "downstream of ligament", ukStress);

    const TJoint& joint = model.Joint;
    // The required safety factors depend on the load case, so they are fetched once for the table
    // and reused for every joint.
    const TFactors& required = RequiredFactors(model, k);
    for (Integer i = 1; i <= w.DataRows(); ++i) {
        const Integer j = JointOfRow(model, i), row = w.RowOf(i);
        w.JointCell(i, " %10.3f", "    Base");
        // The two crack lengths are fractions with opposite signs: an upstream crack is positive
        // and a downstream crack is negative.
        const double up = joint.CrackLength.Up[k][j], down = joint.CrackLength.Down[k][j];
        // A joint without an upstream crack gets a blank cell, not a zero. A fraction of 0.25 is
        // shown as 25.0000 percent.
        t.SetCell(1, row, up > 0 ? w.Number("  %8.4f", up * 100) : String());
        // The sign is turned for display, so -0.1 is shown as 10.0000 percent.
        t.SetCell(2, row, down < 0 ? w.Number("  %8.4f", -down * 100) : String());
        t.SetCell(3, row, SafetyFactorText(joint.SafetyFactor.Sliding.Peak[k][j], required.Peak, w));
        t.SetCell(4, row, SafetyFactorText(joint.SafetyFactor.Sliding.Residual[k][j], required.Residual, w));
        t.SetCell(5, row, w.Number("%11.3f", joint.Resultants.Normal[k][j]));
        t.SetCell(6, row, w.Number("%11.3f", joint.Resultants.Shear[k][j]));
        t.SetCell(7, row, w.Number("%11.3f", joint.Resultants.Moment[k][j]));
        // A joint without a compressed ligament has no stresses to show: its cells say why.
        const String failure = JointFailureText(JointFailure(model, k, j));
        // The failure text goes into all four stress columns, and the rest of the row is skipped
        // so that nothing overwrites it. The cracks, safety factors and resultants of the joint
        // are already written and stay visible.
        if (!failure.IsEmpty()) {
            for (Integer col = 8; col <= 11; ++col) t.SetCell(col, row, String("   ") + failure);
            continue;
        }
        t.SetCell(8, row, NormalStressText(model, k, j, joint.Stress.normal.Up[k][j], w));
        t.SetCell(9, row, NormalStressText(model, k, j, joint.Stress.normal.Down[k][j], w));
        // Face shear stresses belong to an uncracked joint only.
        const bool uncracked = up == 0 && down == 0;
        t.SetCell(10, row, uncracked ? w.Number("%11.3f", joint.Stress.shear.Up[k][j]) : String("   N/A"));
        t.SetCell(11, row, uncracked ? w.Number("%11.3f", joint.Stress.shear.Down[k][j]) : String("   N/A"));
    }
    return t;
}

namespace {

// ---- The tables of the loads

using TLoadArray = DynArray<double> Tjointload::*;

// A column of a load table: its titles, its unit, the array it shows and its format.
struct TLoadColumn {
    const char* Heading;
    const char* Symbol;
    TUnitKind Unit;
    // A pointer to a member of Tjointload and not to data, so a column can be described without a
    // model; WriteLoadColumns applies it to the model being shown.
    TLoadArray Values;
    const char* Format;
};

// Writes the columns in list order from grid column 1, since column 0 holds the joints. It does
// not set ColCount: the callers do, as the list size plus one, so eight load columns make a grid
// of nine.
void WriteLoadColumns(TTableWriter& w, const std::vector<TLoadColumn>& columns)
{
    Integer col = 1;
    for (const TLoadColumn& c : columns) {
        w.Titles(col, c.Heading, c.Symbol, c.Unit);
        for (Integer i = 1; i <= w.DataRows(); ++i)
            w.Table.SetCell(col, w.RowOf(i), w.Number(c.Format, (w.Model.JointLoad.*c.Values)[JointOfRow(w.Model, i)]));
        ++col;
    }
}

// Picks the columns by the table number n of LoadTable. A horizontal force is usually followed by
// the elevation where it acts and a vertical one by its position x. Numbers without static load
// columns give an empty list, which leaves the joint column alone in the table.
std::vector<TLoadColumn> StaticLoadColumns(int n)
{
    using L = Tjointload;
    switch (n) {
    case 1:
        return {{" Dam weight", "     D", ukForce, &L::Wv, "%11.2f"},
                {"  Apply at", "  position x", ukLength, &L::xW, "%11.3f"},
                {"  Apply at", "  elevation", ukLength, &L::yW, "%11.3f"}};
    case 2:
        return {{" Mass weight ", "     Mv", ukForce, &L::Mv, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xMv, "%11.3f"}};
    case 3:
        return {{"U/S reservoir", "     Hnu", ukForce, &L::HNu, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yHNu, "%11.3f"},
                {"U/S reservoir", "     Vnu", ukForce, &L::VNu, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xVNu, "%11.3f"},
                {"D/S reservoir", "     Hd", ukForce, &L::HNd, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yHNd, "%11.3f"},
                {"D/S reservoir", "     Vnd", ukForce, &L::VNd, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xVNd, "%11.3f"}};
    case 4:
        return {{"U/S reservoir", "     Hfu", ukForce, &L::HFu, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yHFu, "%11.3f"},
                {"U/S reservoir", "     Vfu", ukForce, &L::VFu, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xVFu, "%11.3f"},
                {"D/S reservoir", "     Hfd", ukForce, &L::HFd, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yHFd, "%11.3f"},
                {"D/S reservoir", "     Vfd", ukForce, &L::VFd, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xVFd, "%11.3f"}};
    case 5:
        return {{"    Ice", "      I", ukForce, &L::I, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yI, "%11.3f"}};
    case 6:
        return {{"Silt (horizontal)", "     Sh", ukForce, &L::Sh, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::ySh, "%11.3f"},
                {"Silt (vertical)", "     Sv", ukForce, &L::Sv, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xSv, "%11.2f"}};
    case 7:
        return {{"Uplift (operating)", "     Un", ukForce, &L::UN, "%11.2f"},
                {"  Apply at", " position l", ukLength, &L::xUN, "%11.3f"}};
    case 8:
        return {{"Uplift (flood)", "     Uf", ukForce, &L::UF, "%11.2f"},
                {"  Apply at", " position l", ukLength, &L::xUF, "%11.3f"}};
    case 9:
        // The horizontal downstream force is the one force in this table without an "Apply at"
        // column, so the columns here do not pair up as in most other cases.
        return {{"Crest Post-tension", "     Pc", ukForce, &L::Pc, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xPc, "%11.3f"},
                {"D/S Post-tension (h)", "    Pdh", ukForce, &L::Ph, "%11.3f"},
                {"D/S Post-tension (v)", "    Pdv", ukForce, &L::Pv, "%11.3f"},
                {"  Apply at", " position x", ukLength, &L::xPv, "%11.3f"}};
    case 10:
        return {{"  Force (h)", "     Fh", ukForce, &L::FH, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yFH, "%11.3f"},
                {"  Force (v)", "     Fv", ukForce, &L::FV, "%11.2f"},
                {"  Apply at", " position x", ukLength, &L::xFV, "%11.3f"}};
    case 15:
        return {{"   Debris", "     Fd", ukForce, &L::FD, "%11.2f"},
                {"  Apply at", "  elevation", ukLength, &L::yFD, "%11.3f"}};
    default: return {};
    }
}

// A column of a seismic table: the array of the peak accelerations (stress analysis) and its
// twin of the sustained accelerations (stability analysis).
enum TSeismicKind { skHorizontal, skVertical, skPosition };
struct TSeismicColumn {
    const char* Heading;
    const char* Symbol;
    // Both arrays describe the same column. WriteSeismicTable takes Peak for the stress analysis
    // and Sustained for the stability analysis, so a swapped pair would show the numbers of the
    // wrong analysis.
    TLoadArray Peak, Sustained;
    TSeismicKind Kind;   // a horizontal or vertical force, or the point where one acts
};

using TSeismicBlock = std::vector<TSeismicColumn>;

// Four columns of a horizontal and a vertical force with their points.
TSeismicBlock FourColumns(const char* hHeading, const char* hSymbol, TLoadArray h, TLoadArray hp, TLoadArray yh,
                          TLoadArray yhp, const char* vHeading, const char* vSymbol, TLoadArray v, TLoadArray vp,
                          TLoadArray xv, TLoadArray xvp)
{
    // The order is force, point, force, point. The points are marked skPosition, which gives them
    // the length unit and three decimals, and no direction.
    return {{hHeading, hSymbol, h, hp, skHorizontal},
            {"  Apply at", "  elevation", yh, yhp, skPosition},
            {vHeading, vSymbol, v, vp, skVertical},
            {"  Apply at", " position x", xv, xvp, skPosition}};
}

// The blocks of a seismic table, in their order, for the inputs the model has.
std::vector<TSeismicBlock> SeismicBlocks(const TParametres& model, bool pseudoDynamic)
{
    using L = Tjointload;
    // The data sets present in the model decide which optional blocks appear, so the number of
    // columns varies from model to model.
    const TDataSet& d = model.Donnees;
    const bool masses = d.Contains(daMasses), reservoir = d.Contains(daResNormal);
    // The downstream block needs the normal reservoir and a downstream level strictly above Fdown.
    // With the level exactly at Fdown the block is left out.
    const bool downstream = reservoir && model.Dim.Elev.Fdown < model.Reservoir.NormalDn;
    const bool silt = d.Contains(daSediments);
    // This block and the silt block are the same in both methods, so they are built once here and
    // added at the end when their condition holds.
    const TSeismicBlock downstreamBlock =
        FourColumns("D/S reservoir (h)", "     Hdd", &L::HDd, &L::HDdp, &L::yHDd, &L::yHDdp, "D/S reservoir (v)",
                    "     Vdd", &L::VDd, &L::VDdp, &L::xVDd, &L::xVDdp);
    const TSeismicBlock siltBlock = FourColumns("Silt (horizontal)", "     Sdh", &L::SDh, &L::SDhp, &L::ySDh, &L::ySDhp,
                                                "Silt (vertical)", "     Sdv", &L::SDv, &L::SDvp, &L::xSDv, &L::xSDvp);
    std::vector<TSeismicBlock> blocks;
    // The pseudo-static table begins with the dam inertia whatever the inputs. With a reservoir
    // but no masses, downstream water or silt it has two blocks of four columns.
    if (!pseudoDynamic) {
        blocks.push_back(FourColumns("Dam inertia (h)", "     Qh", &L::Qh, &L::Qhp, &L::yQh, &L::yQhp,
                                     "Dam inertia (v)", "     Qv", &L::Qv, &L::Qvp, &L::xQv, &L::xQvp));
        if (masses)
            blocks.push_back(FourColumns("Mass inertia (h)", "     Mdh", &L::Mdh, &L::Mdhp, &L::yMdh, &L::yMdhp,
                                         "Mass inertia (v)", "     Mdv", &L::Mdv, &L::Mdvp, &L::xMdv, &L::xMdvp));
        if (reservoir)
            blocks.push_back(FourColumns("U/S reservoir (h)", "     Hdu", &L::HDu, &L::HDup, &L::yHDu, &L::yHDup,
                                         "U/S reservoir (v)", "     Vdu", &L::VDu, &L::VDup, &L::xVDu, &L::xVDup));
    } else {
        // The pseudo-dynamic table splits the horizontal forces into a first mode and higher
        // modes, so its blocks have six columns and cannot come from FourColumns.
        blocks.push_back({{"Dam first mode", "     Eq1", &L::EQ1, &L::EQ1p, skHorizontal},
                          {"  Apply at", "  elevation", &L::yEQ1, &L::yEQ1p, skPosition},
                          {"Dam higher modes", "     Eqs", &L::EQs, &L::EQsp, skHorizontal},
                          {"  Apply at", "  elevation", &L::yEQs, &L::yEQsp, skPosition},
                          {"Dam inertia (v)", "     Eqv", &L::EQv, &L::EQvp, skVertical},
                          {"  Apply at", " position x", &L::xEQv, &L::xEQvp, skPosition}});
        // The vertical mass inertia reads the same arrays as in the pseudo-static table, Mdv and
        // Mdvp; only the symbol shown differs. The vertical reservoir force below likewise shares
        // VDu and VDup.
        if (masses)
            blocks.push_back({{"Mass first mode", "     Mqh", &L::Mqh1, &L::Mqh1p, skHorizontal},
                              {"  Apply at", "  elevation", &L::yMqh1, &L::yMqh1p, skPosition},
                              {"Mass higher modes", "     Mqs", &L::Mqhs, &L::Mqhsp, skHorizontal},
                              {"  Apply at", "  elevation", &L::yMqhs, &L::yMqhsp, skPosition},
                              {"Mass inertia (v)", "     Mqv", &L::Mdv, &L::Mdvp, skVertical},
                              {"  Apply at", " position x", &L::xMdv, &L::xMdvp, skPosition}});
        if (reservoir)
            blocks.push_back({{"Reservoir first mode", "     Hd1", &L::HD1, &L::HD1p, skHorizontal},
                              {"  Apply at", "  elevation", &L::yHD1, &L::yHD1p, skPosition},
                              {"Reservoir higher modes", "     Hds", &L::Hds, &L::Hdsp, skHorizontal},
                              {"  Apply at", "  elevation", &L::yHds, &L::yHdsp, skPosition},
                              {"U/S reservoir (v)", "     Vdu", &L::VDu, &L::VDup, skVertical},
                              {"  Apply at", " position x", &L::xVDu, &L::xVDup, skPosition}});
        // The totals and the mode combination are shown whatever the inputs, after the separate
        // sources and before the downstream and silt blocks.
        blocks.push_back({{"Total first mode", "     Em1", &L::EM1, &L::EM1p, skHorizontal},
                          {"  Apply at", "  elevation", &L::yEM1, &L::yEM1p, skPosition},
                          {"Total higher modes", "     Ems", &L::EMs, &L::EMsp, skHorizontal},
                          {"  Apply at", "  elevation", &L::yEMs, &L::yEMsp, skPosition},
                          {"Mode combination", "     Emc", &L::EMc, &L::EMcp, skHorizontal},
                          {"  Apply at", "  elevation", &L::yEMc, &L::yEMcp, skPosition}});
    }
    // Both methods end with these blocks, downstream before silt.
    if (downstream) blocks.push_back(downstreamBlock);
    if (silt) blocks.push_back(siltBlock);
    return blocks;
}

// The direction the forces of a column share over the joints, "mixed" when they differ;
// empty when the column holds no force.
String ColumnDirection(const TParametres& model, TLoadArray values, bool horizontal)
{
    String direction;
    // Index 0 is included, so the base counts towards the shared direction like the lift joints.
    for (int j = 0; j <= model.NJoints; ++j) {
        const String d = ForceDirection((model.JointLoad.*values)[j], horizontal);
        // Joints without a force, and those that agree with the direction found so far, change
        // nothing. Horizontal values 0, 5, 7, -2 give "downstream" at the second joint and end as
        // "mixed" at the fourth.
        if (d.IsEmpty() || d == direction) continue;
        if (!direction.IsEmpty()) return "mixed";
        direction = d;
    }
    return direction;
}

// The seismic loads as computed, that is for a load factor of +1; the fourth title row says
// which way each force then acts (a factor of -1 turns it around).
void WriteSeismicTable(TTableWriter& w, bool pseudoDynamic, bool stability)
{
    std::vector<TLoadColumn> columns;
    // Kept apart from the columns because TLoadColumn holds plain character pointers. A symbol
    // with an added prime is a new string that must be owned somewhere until it is written.
    std::vector<String> symbols, directions;
    for (const TSeismicBlock& block : SeismicBlocks(w.Model, pseudoDynamic))
        for (const TSeismicColumn& c : block) {
            const bool force = c.Kind != skPosition;
            // The same choice feeds both the numbers and the direction, so the direction row
            // describes the values shown below it.
            const TLoadArray values = stability ? c.Sustained : c.Peak;
            columns.push_back({c.Heading, c.Symbol, force ? ukForce : ukLength, values, force ? "%11.2f" : "%11.3f"});
            // A prime marks the forces of the stability analysis, so Qh becomes Qh'. Columns of
            // positions keep their symbol.
            symbols.push_back(String(c.Symbol) + (stability && force ? "'" : ""));
            const String direction = force ? ColumnDirection(w.Model, values, c.Kind == skHorizontal) : String();
            // Only a real direction is indented; a position column or one without force keeps a
            // truly empty cell.
            directions.push_back(direction.IsEmpty() ? direction : "  " + direction);
        }
    // This must come before the loop below: it writes the plain symbols into title row 1, which
    // the loop then replaces with the primed ones.
    WriteLoadColumns(w, columns);
    // This row index is the first one after the usual titles. It is free because LoadTable has
    // already raised FixedRows by one, which moves the joints down a row.
    w.Table.SetCell(0, ResultTableFixedRows, "Direction at +1");
    for (size_t i = 0; i < symbols.size(); ++i) {
        w.Table.SetCell(static_cast<Integer>(i) + 1, 1, symbols[i]);
        w.Table.SetCell(static_cast<Integer>(i) + 1, ResultTableFixedRows, directions[i]);
    }
    // One more than the load columns, for the joint column.
    w.Table.ColCount = static_cast<Integer>(columns.size()) + 1;
}

// ---- The summaries of the parametric analyses

const char* const ResultNames[NRandomVariables] = {
    "U/S crack (%)", "D/S crack (%)", "SSF peak", "SSF residual", "OSF toward U/S", "OSF toward D/S",
    "Uplifting SF", "Norm max stress", "Norm min stress", "Resultant (%)", "Final uplift"};

// One row per random variable instead of one per joint. It replaces the sizes and the joint titles
// that LoadTable has set, and adds its remarks to the caption, which must therefore be set first.
void WriteMonteCarloSummary(TTableWriter& w)
{
    TResultTable& t = w.Table;
    const TParametres& model = w.Model;
    constexpr Integer columns = 11;
    t.ColCount = columns;
    t.RowCount = ResultTableFixedRows + NRandomVariables;
    const char* const headings[columns][2] = {
        {"     Output", "   Parameters"}, {"      Mean", ""}, {"Standard deviation", ""}, {"    Minimum", ""},
        {"    Maximum", ""}, {"1 - Pf", ""}, {"Failure probability", "Pf"}, {"Standard error", "of Pf"},
        {"95 % interval", "lower"}, {"", "upper"}, {"Reliability index", "beta"}};
    for (Integer col = 0; col < columns; ++col) {
        t.SetCell(col, 0, headings[col][0]);
        t.SetCell(col, 1, headings[col][1]);
        // Clears the unit row. In column 0 this removes the length unit that LoadTable wrote for
        // the joint elevations.
        t.SetCell(col, 2, String());
    }
    const TStatResult& s = model.StatResult;
    Integer without = 0;
    for (int m = 1; m <= NRandomVariables; ++m) {
        // Results are numbered from 1, so the first lands on row 3, below the three title rows.
        const Integer row = 2 + m;
        t.SetCell(0, row, ResultNames[m - 1]);
        const bool selected = model.Statistiques.Resultats[m];
        // The statistics are not stored by result number m; StatIndex gives the position that all
        // the arrays of StatResult are read at.
        const int index = StatIndex(StatResults, m);
        // The largest count is kept and not the sum, because one simulation can lack several
        // results. Two stresses each missing in 12 simulations are reported as 12, not 24.
        if (selected) without = std::max(without, s.withoutValue[index]);
        // The order must match the titles of columns 1 to 4: mean, deviation, minimum, maximum.
        const double values[4] = {s.moyenne[index], s.deviation[index], s.minimum[index], s.maximum[index]};
        for (Integer col = 1; col <= 4; ++col)
            t.SetCell(col, row, selected ? w.StudyNumber("%12.7e", values[col - 1]) : String(NoValueCell));
        // Only the safety factors and crack lengths have a failure probability.
        const bool failure = selected && HasFailureProbability(m);
        // The second argument counts only the simulations that gave this result a value: with 1000
        // done and 40 without a value, the estimate rests on 960.
        const TFailureEstimate e = FailureEstimate(s.performance[index], s.simulations - s.withoutValue[index]);
        // The order must match the titles from column 5 on, since column col shows estimates[col -
        // 5].
        const double estimates[6] = {1 - e.Pf, e.Pf, e.StandardError, e.Lower, e.Upper, e.Beta};
        for (Integer col = 5; col < columns; ++col)
            t.SetCell(col, row, failure ? w.StudyNumber("%12.7e", estimates[col - 5]) : String(NoValueCell));
    }
    // A run stopped before its end: the statistics are those of the simulations done.
    if (const int asked = SimulationsAsked(model.Statistiques); s.simulations > 0 && s.simulations < asked)
        t.Caption += Format(" - %d of %d simulations", {s.simulations, asked}, w.Settings);
    // The stresses of a joint that carries none are left out of their statistics: say how often.
    if (without > 0)
        t.Caption += Format(" - no stresses in %d of %d simulations", {without, s.simulations}, w.Settings);
}

// One row per load step, with the load in column 0 and ten results beside it. Like the Monte-Carlo
// summary it replaces the layout that LoadTable has set and extends its caption.
void WriteIncrementalSummary(TTableWriter& w)
{
    TResultTable& t = w.Table;
    const TParametres& model = w.Model;
    const TIncrementLoad& il = model.IncrementLoad;
    const bool si = model.unites == SI;
    t.ColCount = 11;
    t.RowCount = ResultTableFixedRows + 21;
    struct TTitles {
        const char* Heading;
        const char* SubHeading;
        const char* SIUnit;
        const char* USUnit;
    };
    static const TTitles loadings[7] = {
        {"     Normal", "    Reservoir", "       (m)", "      (ft)"},
        {"      Flood", "    Reservoir", "       (m)", "      (ft)"},
        {"   Horizontal", "  Acceleration", "      (g)", "      (g)"},
        {"    Applied", "     Force", "       (Kn)", "      (kip)"},
        {"  Post-tension", "", "       (Kn)", "      (kip)"},
        {"    Ice Load", "", "       (Kn)", "      (kip)"},
        {"    Drain", "effectiveness", "        (-)", "        (-)"}};
    const int L = il.Loading;
    // Loading is a number from 1 to 7 that picks the titles. Outside that range column 0 keeps the
    // titles it already has, and the table is read no further.
    if (L >= 1 && L <= 7) {
        const TTitles& titles = loadings[L - 1];
        t.SetCell(0, 0, titles.Heading);
        t.SetCell(0, 1, titles.SubHeading);
        t.SetCell(0, 2, si ? titles.SIUnit : titles.USUnit);
    }
    // Only the first ten names have a column here; the last one, "Final uplift", belongs to the
    // Monte-Carlo summary alone.
    for (Integer q = 1; q <= 10; ++q) {
        t.SetCell(q, 0, ResultNames[q - 1]);
        t.SetCell(q, 1, String());
        t.SetCell(q, 2, String());
    }
    // The same range check guards the arrays. Without a valid loading both values are 0, so each
    // row shows a load of 0.000.
    const double start = L >= 1 && L <= 7 ? il.StartValue[L] : 0;
    const double increment = L >= 1 && L <= 7 ? il.IncrementValue[L] : 0;
    // 21 rows from the first step to the last, none repeated; every step when there are
    // fewer (halves go to the even step).
    const Integer M = il.AnalysisSteps;
    // At least one row is kept, so a run without any step still shows a line at the start value.
    const Integer rows = std::clamp<Integer>(M, 1, 21);
    t.RowCount = ResultTableFixedRows + rows;
    for (Integer r = 0; r < rows; ++r) {
        // Spreads 21 rows evenly over M steps. With M = 41 the rows show steps 1, 3, 5 up to 41.
        // With M = 30, row r = 10 gives 14.5, rounded to 14, hence step 15, and r = 20 gives step
        // 30. From M = 22 the spacing exceeds 1, so no step appears twice.
        const Integer i = M <= 21 ? r + 1 : 1 + static_cast<Integer>(Round((M - 1) * r / 20.0));
        const Integer row = ResultTableFixedRows + r;
        // Step 1 is at the start value itself. With a start of 10 and an increment of 0.5, step 5
        // shows 12.000.
        t.SetCell(0, row, w.Number("%10.3f", start + (i - 1) * increment));
        for (Integer q = 1; q <= 10; ++q) {
            // One array per result, indexed by step number, so a step i exists only when i is
            // below the length.
            const DynArray<double>& steps = model.IncrementalResult.histogramme[q];
            // A step the run did not reach (stopped, or not run yet) has no value to show.
            const bool shown = il.Resultats[q] && i < steps.Length();
            // A blank cell means the result was not selected or the step not reached; a dash means
            // the step was computed but gave no finite value.
            t.SetCell(q, row, shown ? w.StudyNumber("%10.3f", steps[i]) : String());
        }
    }
    // A run that ended before its last step: the rows are those of the steps done.
    if (const Integer asked = IncrementalStepsAsked(il); M > 0 && M < asked)
        t.Caption += Format(" - %d of %d steps", {M, asked}, w.Settings);
    // The steps where the joint carries no stresses, which the rows shown may miss.
    Integer without = 0;
    // Goes through all M steps and not just the rows shown, so the count in the caption is
    // complete even when the table skips steps.
    for (Integer i = 1; i <= M; ++i)
        for (Integer q = 1; q <= 10; ++q) {
            const DynArray<double>& steps = model.IncrementalResult.histogramme[q];
            if (il.Resultats[q] && i < steps.Length() && !HasValue(steps[i])) {
                ++without;
                // A step counts once, however many of its results lack a value.
                break;
            }
        }
    if (without > 0) t.Caption += Format(" - no stresses at %d of %d steps", {without, M}, w.Settings);
}

}  // namespace

// Tables 1 to 10 and 15 list static loads, 11 to 14 seismic loads, 16 and 17 the parametric
// studies. The number also indexes the captions, so the list and the cases of StaticLoadColumns
// must keep the same order.
TResultTable LoadTable(const TParametres& model, int n, const TFormatSettings& settings)
{
    static const char* const captions[17] = {
        "Summary of Geometry",
        "Summary of Concentrated masses",
        "Summary of Reservoir normal operating level",
        "Summary of Reservoir flood level",
        "Summary of Ice",
        "Summary of Silts",
        "Summary of Uplift pressures - normal operating level",
        "Summary of Uplift pressures - flood level",
        "Summary of Post-tension",
        "Applied forces",
        "Pseudo-static - stress analysis",
        "Pseudo-static - stability analysis",
        "Pseudo-dynamic - stress analysis",
        "Pseudo-dynamic - stability analysis",
        "Summary of FLoating Debris",
        "Summary of Monte-Carlo",
        "Summary of Incremental Load Analyses"};
    TResultTable t;
    const bool seismic = n >= 11 && n <= 14;
    // Must be set before the row count and the joint cells below, which both depend on it. The
    // extra title row holds the directions of the forces.
    if (seismic) t.FixedRows = ResultTableFixedRows + 1;
    TTableWriter w(model, settings, t);
    w.Titles(0, "   Joint", " Elevation", ukLength);
    t.RowCount = t.FixedRows + model.NJoints + 1;
    // An unknown number gives a table with the joint titles and row count but no caption and no
    // data cells.
    if (n < 1 || n > 17) return t;
    t.Caption = captions[n - 1];
    // The two studies return before the joint cells are written, since their rows are results or
    // load steps and not joints.
    if (n == 16) {
        WriteMonteCarloSummary(w);
        return t;
    }
    if (n == 17) {
        WriteIncrementalSummary(w);
        return t;
    }
    for (Integer i = 1; i <= w.DataRows(); ++i)
        w.JointCell(i, n <= 2 ? "%11.3f" : "  %9.3f", "      Base");
    if (seismic) {
        // Tables 13 and 14 are the pseudo-dynamic ones, 12 and 14 the stability ones. So 11 passes
        // false, false and 14 passes true, true.
        WriteSeismicTable(w, n >= 13, n == 12 || n == 14);
        return t;
    }
    const std::vector<TLoadColumn> columns = StaticLoadColumns(n);
    WriteLoadColumns(w, columns);
    t.ColCount = static_cast<Integer>(columns.size()) + 1;
    return t;
}

// Finds the table by the text of its list entry; the place of the text in its list is the case or
// table number. "Flood" is the second combination and gives k = 2, "Ice" the fifth load and gives
// n = 5. A reworded entry must be changed here too, or it is no longer found.
bool ResultTableOfEntry(const TParametres& model, const String& caption, const TFormatSettings& settings,
                        TResultTable& table)
{
    static const char* const combinations[NLoadCases] = {
        "Usual", "Flood", "Seismic #1 - stress analysis", "Seismic #1 - stability analysis",
        "Seismic #2 - stress analysis", "Seismic #2 - stability analysis", "Post-seismic"};
    static const char* const loads[17] = {
        "Geometry", "Concentrated masses", "Reservoir operating level", "Reservoir flood level", "Ice", "Silts",
        "Uplift - operating level", "Uplift - flood level", "Post-tension", "Applied forces",
        "Pseudo-static - stress analysis", "Pseudo-static - stability analysis", "Pseudo-dynamic - stress analysis",
        "Pseudo-dynamic - stability analysis", "Floating debris", "Monte-Carlo simulation",
        "Incremental Load Analysis"};
    for (int k = 1; k <= NLoadCases; ++k)
        if (caption == combinations[k - 1]) {
            table = CombinationTable(model, k, settings);
            return true;
        }
    for (int n = 1; n <= 17; ++n)
        if (caption == loads[n - 1]) {
            table = LoadTable(model, n, settings);
            return true;
        }
    // With no match the caller's table is left as it was.
    return false;
}
