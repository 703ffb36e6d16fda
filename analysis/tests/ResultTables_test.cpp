// The summary tables: cell texts, joint order, the rules of the shown values, the seismic
// blocks and the parametric summaries, on small models whose results are set by hand.
#include "analysis/ResultTables.h"

#include <gtest/gtest.h>

#include <limits>

#include "analysis/Statistic.h"

namespace {

// Passed explicitly to the table calls, so the expected texts can be written with a decimal point;
// the checks of the comma pass French() instead.
const TFormatSettings English = TFormatSettings::English();

// Two lift joints at 105 and 112 above the base at 100; results of case k set per test.
TParametres ThreeJoints()
{
    TParametres m;
    // NJoints counts the lift joints only. The base takes index 0 on top of them, so the joint
    // arrays are used from 0 to 2 and loops over them run to j <= 2.
    m.NJoints = 2;
    // The arrays need their size before an element is written, here y1 and in the tests the loads
    // and results.
    SizeJointArrays(m.Joint, m.JointLoad, m.NJoints);
    const double elevations[3] = {100, 105, 112};
    for (int j = 0; j <= 2; ++j) m.Joint.y1[j] = elevations[j];
    return m;
}

// Cells are addressed as column, then row. Index 0, the base, moves to the end of the table:
// joints 1, 2 and 0 stand in rows 3, 4 and 5.
TEST(CombinationTable, JointsInDisplayOrderWithTheBaseLast)
{
    TParametres m = ThreeJoints();
    const TResultTable t = CombinationTable(m, 1, English);
    EXPECT_EQ(t.Caption, "Summary of usual combination");
    EXPECT_EQ(t.ColCount, 12);
    // Three title rows, two lift joints and the base.
    EXPECT_EQ(t.RowCount, 6);
    EXPECT_EQ(t.Cell(0, 3), "    105.000");
    EXPECT_EQ(t.Cell(0, 4), "    112.000");
    EXPECT_EQ(t.Cell(0, 5), "    Base");
}

TEST(CombinationTable, TitleRowsInSIAndUSUnits)
{
    TParametres m = ThreeJoints();
    // Listed column by column, each with its three title rows, so si[col][row] has the same index
    // order as Cell(col, row). Leading spaces are part of the expected text.
    const std::vector<std::vector<std::string>> si = {
        {"   Joint", " Elevation", "    (m)"},
        {"  U/S Crack", "   length", "    (%)"},
        {"  D/S Crack", "   Length", "    (%)"},
        {" Sliding SF", "    peak", ""},
        {" Sliding SF", "  residual", ""},
        {"    Normal", "    force", "    (kN)"},
        {"    Shear", "    force", "    (kN)"},
        {"    Moment", "center of ligament", "   (kN\u00B7m)"},
        {"    Normal stress", " upstream of ligament", "    (kPa)"},
        {"    Normal stress", "downstream of ligament", "    (kPa)"},
        {"    Shear stress", " upstream of ligament", "    (kPa)"},
        {"    Shear stress", "downstream of ligament", "    (kPa)"}};
    TResultTable t = CombinationTable(m, 7, English);
    EXPECT_EQ(t.Caption, "Summary of post-seismic combination");
    // Compared as UTF-8 because the moment's unit holds a middle dot, which is not an ASCII
    // character.
    for (size_t col = 0; col < si.size(); ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(t.Cell(col, row).ToUtf8(), si[col][row]) << col << "," << row;
    // The table built above keeps its SI titles, so it has to be built again after the unit
    // changes.
    m.unites = US;
    t = CombinationTable(m, 7, English);
    EXPECT_EQ(t.Cell(0, 2), "    (ft)");
    EXPECT_EQ(t.Cell(5, 2), "    (kip)");
    EXPECT_EQ(t.Cell(7, 2).ToUtf8(), "   (kip\u00B7ft)");
    EXPECT_EQ(t.Cell(8, 2), "    (ksf)");
}

// Each joint is given a different crack state, so one table shows every rule at once: blank for no
// crack, "> 100" for large factors, and shear stresses only where the joint is uncracked.
TEST(CombinationTable, CracksSafetyFactorsAndShearStressesByTheirRules)
{
    TParametres m = ThreeJoints();
    const int k = 3;
    TJoint& joint = m.Joint;
    // Joint 1 uncracked; joint 2 cracked downstream only; the base cracked upstream only.
    joint.CrackLength.Down[k][2] = -0.25;
    // Crack lengths are fractions of the joint, negative when measured from downstream. The table
    // shows them as positive percentages: 0.125 gives 12.5000 and the -0.25 above gives 25.0000.
    joint.CrackLength.Up[k][0] = 0.125;
    // 100 itself is already expected as "> 100", while 99.99 on the next joint is still written
    // out; the pair fixes the limit from both sides.
    joint.SafetyFactor.Sliding.Peak[k][1] = 100;
    joint.SafetyFactor.Sliding.Peak[k][2] = 99.99;
    joint.SafetyFactor.Sliding.Residual[k][1] = 1e10;
    joint.SafetyFactor.Sliding.Residual[k][2] = 1.5;
    joint.Stress.shear.Up[k][1] = 12.3456;
    joint.Stress.shear.Down[k][1] = -7;
    // Joint 2 has a shear stress but also a crack, so its cell must read "N/A" and not 5.000.
    joint.Stress.shear.Up[k][2] = 5;
    joint.Resultants.Moment[k][0] = -1234.5678;
    const TResultTable t = CombinationTable(m, k, English);
    EXPECT_EQ(t.Caption, "Summary of seismic #1 combination - stress analysis");
    // Rows 3, 4 and 5 are joint 1, joint 2 and the base. A cell that shows nothing is listed with
    // an empty text, so a stray zero would be caught.
    struct Case {
        int col, row;
        const char* text;
    } cases[] = {
        {1, 3, ""}, {2, 3, ""}, {3, 3, "    > 100"}, {4, 3, "    > 100"}, {10, 3, "     12.346"}, {11, 3, "     -7.000"},
        {1, 4, ""}, {2, 4, "   25.0000"}, {3, 4, "   99.9900"}, {4, 4, "    1.5000"}, {10, 4, "   N/A"}, {11, 4, "   N/A"},
        {1, 5, "   12.5000"}, {2, 5, ""}, {7, 5, "  -1234.568"}, {10, 5, "   N/A"}, {11, 5, "   N/A"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.Cell(c.col, c.row), c.text) << c.col << "," << c.row;
}

TEST(CombinationTable, FrenchSeparator)
{
    TParametres m = ThreeJoints();
    // Result arrays take the case first and the joint second: this is case 2, joint 1, hence row 3
    // below. The value is rounded to three decimals.
    m.Joint.Resultants.Normal[2][1] = -1081.5902;
    const TResultTable t = CombinationTable(m, 2, TFormatSettings::French());
    EXPECT_EQ(t.Cell(0, 3), "    105,000");
    EXPECT_EQ(t.Cell(5, 3), "  -1081,590");
}

// With no lift joint there are the three title rows and one row more. The base is written as a
// label, so its elevation need not be set.
TEST(CombinationTable, ModelWithoutLiftJointsHasTheBaseRowOnly)
{
    TParametres m;
    SizeJointArrays(m.Joint, m.JointLoad, 0);
    const TResultTable t = CombinationTable(m, 1, English);
    EXPECT_EQ(t.RowCount, 4);
    EXPECT_EQ(t.Cell(0, 3), "    Base");
}

// Each load is set on a single joint, and the cell read back shows which field feeds which column
// and which joint feeds which row: index 1 is row 3, index 2 row 4, index 0 row 5.
TEST(LoadTable, StaticLoadTablesWithTheirTitlesAndFormats)
{
    TParametres m = ThreeJoints();
    m.JointLoad.Mv[1] = -196.2;
    m.JointLoad.xMv[1] = 5;
    m.JointLoad.Sv[0] = 12.345;
    m.JointLoad.xSv[0] = 3.14159;
    m.JointLoad.Ph[2] = 1.5;
    TResultTable t = LoadTable(m, 2, English);
    EXPECT_EQ(t.Caption, "Summary of Concentrated masses");
    EXPECT_EQ(t.ColCount, 3);
    EXPECT_EQ(t.Cell(1, 0), " Mass weight ");
    EXPECT_EQ(t.Cell(2, 1), " position x");
    EXPECT_EQ(t.Cell(0, 3), "    105.000");   // "%11.3f" in the first two tables
    // The base label is indented two spaces further here than in the combination tables.
    EXPECT_EQ(t.Cell(0, 5), "      Base");
    EXPECT_EQ(t.Cell(1, 3), "    -196.20");
    EXPECT_EQ(t.Cell(2, 3), "      5.000");

    t = LoadTable(m, 6, English);
    EXPECT_EQ(t.ColCount, 5);
    // For 105 both formats give the same eleven characters. They part only when the number itself
    // takes more than nine, as "  %9.3f" then grows beyond eleven.
    EXPECT_EQ(t.Cell(0, 3), "    105.000");   // "  %9.3f" in the others
    EXPECT_EQ(t.Cell(4, 5), "       3.14");   // the silt's position in "%11.2f"

    t = LoadTable(m, 9, English);
    EXPECT_EQ(t.ColCount, 6);
    EXPECT_EQ(t.Cell(3, 0), "D/S Post-tension (h)");
    EXPECT_EQ(t.Cell(3, 4), "      1.500");
    // This title has one leading space more than the same title in table 2 above, so the two
    // cannot share one text.
    EXPECT_EQ(LoadTable(m, 1, English).Cell(2, 1), "  position x");
    EXPECT_EQ(LoadTable(m, 10, English).Caption, "Applied forces");
    EXPECT_EQ(LoadTable(m, 15, English).Caption, "Summary of FLoating Debris");
    EXPECT_EQ(LoadTable(m, 4, English).ColCount, 9);
}

// The two tables the sample dam has no entry for: applied forces and floating debris.
TEST(LoadTable, AppliedForcesAndFloatingDebrisTables)
{
    TParametres m = ThreeJoints();
    // The unit changes the titles only. The numbers appear as they are stored, without conversion:
    // 12.346 is written 12.35 under (kip).
    m.unites = US;
    m.JointLoad.FH[1] = 12.346;
    m.JointLoad.yFH[1] = 110.5;
    m.JointLoad.FV[0] = -7.5;
    m.JointLoad.xFV[0] = 2.25;
    m.JointLoad.FD[2] = 40;
    m.JointLoad.yFD[2] = 118.125;
    // Forces are expected with two decimals, positions and elevations with three. A joint with no
    // load still shows zeros, not blanks.
    struct Table {
        int n;
        const char* caption;
        std::vector<std::vector<std::string>> columns;   // rows 0 to 5 of each column
    } tables[] = {
        {10,
         "Applied forces",
         {{"   Joint", " Elevation", "    (ft)", "    105.000", "    112.000", "      Base"},
          {"  Force (h)", "     Fh", "    (kip)", "      12.35", "       0.00", "       0.00"},
          {"  Apply at", "  elevation", "    (ft)", "    110.500", "      0.000", "      0.000"},
          {"  Force (v)", "     Fv", "    (kip)", "       0.00", "       0.00", "      -7.50"},
          {"  Apply at", " position x", "    (ft)", "      0.000", "      0.000", "      2.250"}}},
        {15,
         "Summary of FLoating Debris",
         {{"   Joint", " Elevation", "    (ft)", "    105.000", "    112.000", "      Base"},
          {"   Debris", "     Fd", "    (kip)", "       0.00", "      40.00", "       0.00"},
          {"  Apply at", "  elevation", "    (ft)", "      0.000", "    118.125", "      0.000"}}},
    };
    for (const Table& table : tables) {
        const TResultTable t = LoadTable(m, table.n, English);
        EXPECT_EQ(t.Caption, table.caption);
        EXPECT_EQ(t.ColCount, static_cast<Integer>(table.columns.size()));
        EXPECT_EQ(t.RowCount, 6);
        for (size_t col = 0; col < table.columns.size(); ++col)
            for (size_t row = 0; row < table.columns[col].size(); ++row)
                EXPECT_EQ(t.Cell(col, row).ToUtf8(), table.columns[col][row]) << table.n << ": " << col << "," << row;
    }
}

// The column count is a fixed part plus one block per load present. In tables 11 and 12 it starts
// at 5 and each block adds 4, so all four blocks give 5 + 4 * 4 = 21. In tables 13 and 14 it
// starts at 13; masses and upstream water add 6 each, downstream water and sediments 4 each, which
// gives 33.
TEST(LoadTable, SeismicBlocksFollowTheInputs)
{
    TParametres m = ThreeJoints();
    // The foundation level that the downstream water is compared with: a level of 100 adds no
    // block, 101 does. The sediments row shows that 101 adds nothing either when daResNormal is
    // not included.
    m.Dim.Elev.Fdown = 100;
    m.Reservoir.NormalDn = 100;   // downstream water at the foundation: no block of its own
    struct Case {
        std::vector<Tdata> flags;
        double normalDn;
        int pseudoStatic, pseudoDynamic;
    } cases[] = {
        {{}, 100, 5, 13},
        {{daMasses}, 100, 9, 19},
        {{daResNormal}, 100, 9, 19},
        {{daResNormal}, 101, 13, 23},
        {{daSediments}, 101, 9, 17},
        {{daMasses, daResNormal, daSediments}, 101, 21, 33},
    };
    for (const Case& c : cases) {
        // Starts from an empty set, as the flags of the previous row would otherwise stay and add
        // their blocks.
        m.Donnees = TDataSet();
        for (Tdata f : c.flags) m.Donnees.Include(f);
        m.Reservoir.NormalDn = c.normalDn;
        // The stress and the stability table of one method must have the same columns, so each
        // pair is checked against one number.
        EXPECT_EQ(LoadTable(m, 11, English).ColCount, c.pseudoStatic) << c.flags.size() << " " << c.normalDn;
        EXPECT_EQ(LoadTable(m, 12, English).ColCount, c.pseudoStatic);
        EXPECT_EQ(LoadTable(m, 13, English).ColCount, c.pseudoDynamic);
        EXPECT_EQ(LoadTable(m, 14, English).ColCount, c.pseudoDynamic);
    }
}

// A stress table and its stability twin differ in the source of the forces: the first reads fields
// such as Qh, the second those ending in p, such as Qhp. The paired fields get different values,
// so a mix-up shows.
TEST(LoadTable, StabilityTablesMarkTheForcesAndShowTheSustainedLoads)
{
    TParametres m = ThreeJoints();
    // Without masses their block is absent, and the columns read below at 5 and 9 would hold
    // something else or not exist.
    m.Donnees.Include(daMasses);
    m.JointLoad.Qh[1] = 10;
    m.JointLoad.Qhp[1] = 4;
    m.JointLoad.Mqhs[1] = 3;
    m.JointLoad.Mqhsp[1] = 2;
    const TResultTable stress = LoadTable(m, 11, English), stability = LoadTable(m, 12, English);
    EXPECT_EQ(stress.Cell(1, 1), "     Qh");
    EXPECT_EQ(stability.Cell(1, 1), "     Qh'");
    EXPECT_EQ(stability.Cell(2, 1), "  elevation");
    EXPECT_EQ(stability.Cell(4, 1), " position x");
    // Joint 1 is in row 4 here, not 3, because the seismic tables have a fourth title row.
    EXPECT_EQ(stress.Cell(1, 4), "      10.00");
    EXPECT_EQ(stability.Cell(1, 4), "       4.00");
    EXPECT_EQ(stability.Cell(5, 0), "Mass inertia (h)");
    const TResultTable dynamic = LoadTable(m, 13, English), dynamicStability = LoadTable(m, 14, English);
    EXPECT_EQ(dynamic.Cell(9, 0), "Mass higher modes");
    EXPECT_EQ(dynamic.Cell(9, 1), "     Mqs");
    EXPECT_EQ(dynamicStability.Cell(9, 1), "     Mqs'");
    EXPECT_EQ(dynamic.Cell(9, 4), "       3.00");
    EXPECT_EQ(dynamicStability.Cell(9, 4), "       2.00");
    EXPECT_EQ(dynamic.Caption, "Pseudo-dynamic - stress analysis");
}

// The seismic tables have a fourth title row: the way each force of a column acts as it is
// computed (a load factor of +1), from the sign its joints share; the combination tables keep
// three title rows.
TEST(LoadTable, SeismicTablesSayWhichWayEachForceActs)
{
    // One sign that all non-zero forces share names the direction: {10, 4, 0} is still downstream,
    // {-10, 4, 0} is mixed, and zeros alone leave the cell blank.
    TParametres m = ThreeJoints();
    m.Donnees.Include(daMasses);
    const struct {
        double forces[3];
        const char* direction;
    } horizontal[] = {
        {{-10, -4, -1}, "  upstream"}, {{10, 4, 0}, "  downstream"}, {{-10, 4, 0}, "  mixed"}, {{0, 0, 0}, ""},
    };
    for (const auto& c : horizontal) {
        // The same values go into a horizontal force (Qh) and a vertical one (Mdv), so each row of
        // the list checks both readings of the sign.
        for (int j = 0; j <= 2; ++j) m.JointLoad.Qh[j] = m.JointLoad.Mdv[j] = c.forces[j];
        const TResultTable t = LoadTable(m, 11, English);
        EXPECT_EQ(t.FixedRows, 4);
        EXPECT_EQ(t.RowCount, 4 + 3);
        EXPECT_EQ(t.Cell(0, 3), "Direction at +1");
        EXPECT_EQ(t.Cell(1, 3), c.direction) << c.forces[0];
        EXPECT_EQ(t.Cell(2, 3), "");   // the elevation of the force says nothing
        // A negative force acts upstream when horizontal and downward when vertical; "mixed" and
        // the blank are the same for both. The std::string is needed because == on two char
        // pointers would compare addresses.
        const std::string vertical = c.direction == std::string("  upstream")     ? "  downward"
                                     : c.direction == std::string("  downstream") ? "  upward"
                                                                                  : c.direction;
        EXPECT_EQ(t.Cell(7, 3).ToUtf8(), vertical) << c.forces[0];   // Mass inertia (v)
        EXPECT_EQ(t.Cell(0, 4), "    105.000");   // the first joint row follows the title rows
    }
    // The combined modes need a force of their own: Qh and Mdv were left at zero by the last row
    // of the list.
    m.JointLoad.EMc[0] = m.JointLoad.EMc[1] = m.JointLoad.EMc[2] = -2;
    const TResultTable dynamic = LoadTable(m, 13, English);
    EXPECT_EQ(dynamic.Cell(0, 3), "Direction at +1");
    EXPECT_EQ(dynamic.Cell(17, 0), "Mode combination");
    EXPECT_EQ(dynamic.Cell(17, 3), "  upstream");
    EXPECT_EQ(CombinationTable(m, 3, English).FixedRows, 3);
    EXPECT_EQ(LoadTable(m, 1, English).FixedRows, 3);
}

// Output n has its row at 2 + n, whether selected or not: outputs 1, 3 and 9 are read in rows 3, 5
// and 11, and the eleventh, the last, in row 13.
TEST(LoadTable, MonteCarloSummary)
{
    TParametres m = ThreeJoints();
    m.Statistiques.Resultats[1] = true;
    m.Statistiques.Resultats[3] = true;
    m.Statistiques.Resultats[9] = true;
    // The statistics are not indexed by output number; StatIndex gives the position to use in each
    // StatResult array.
    const int crack = StatIndex(StatResults, 1), stress = StatIndex(StatResults, 9);
    // The count enters the standard error, the interval and the rule-of-three bound, so the
    // expected numbers below hold for 8 only.
    m.StatResult.simulations = 8;
    m.StatResult.moyenne[crack] = 0.5;
    m.StatResult.deviation[crack] = 0.25;
    m.StatResult.maximum[crack] = 1;
    // This field holds the failure probability; the column "1 - Pf" is expected as its complement,
    // 0.875.
    m.StatResult.performance[crack] = 0.125;
    m.StatResult.moyenne[stress] = -150;
    const TResultTable t = LoadTable(m, 16, English);
    EXPECT_EQ(t.Caption, "Summary of Monte-Carlo");
    EXPECT_EQ(t.ColCount, 11);
    EXPECT_EQ(t.RowCount, 14);
    const std::vector<std::vector<String>> headings = {
        {"     Output", "   Parameters"}, {"      Mean", ""}, {"Standard deviation", ""}, {"    Minimum", ""},
        {"    Maximum", ""}, {"1 - Pf", ""}, {"Failure probability", "Pf"}, {"Standard error", "of Pf"},
        {"95 % interval", "lower"}, {"", "upper"}, {"Reliability index", "beta"}};
    for (Integer col = 0; col < 11; ++col) {
        EXPECT_EQ(t.Cell(col, 0), headings[col][0]) << col;
        EXPECT_EQ(t.Cell(col, 1), headings[col][1]) << col;
        EXPECT_EQ(t.Cell(col, 2), "") << col;
    }
    EXPECT_EQ(t.Cell(0, 3), "U/S crack (%)");
    // Pf = 1/8 of 8 simulations: standard error sqrt(Pf (1 - Pf) / 8), the interval
    // Pf -/+ 1.96 of them (from 0), beta = -invPhi(1/8).
    const std::vector<String> crackRow = {"5.000000E-001", "2.500000E-001", "0.000000E+000", "1.000000E+000",
                                          "8.750000E-001", "1.250000E-001", "1.169268E-001", "0.000000E+000",
                                          "3.541723E-001", "1.150349E+000"};
    // The interval uses the unrounded normal quantile: 0.125 + 1.959964 * 0.1169268 = 0.3541723,
    // where 1.96 would end in 765. The lower end, 0.125 - 0.229, is negative and becomes 0.
    for (Integer col = 1; col <= 10; ++col)
        EXPECT_EQ(t.Cell(col, 3), crackRow[static_cast<size_t>(col - 1)]) << col;
    // Pf = 0: no standard error, the rule-of-three bound 3/8, a beta without a finite value.
    EXPECT_EQ(t.Cell(6, 5), "0.000000E+000");
    // Output 3 was selected but given no statistics, so its failure probability is zero and row 5
    // shows that limiting case.
    EXPECT_EQ(t.Cell(7, 5), "0.000000E+000");
    EXPECT_EQ(t.Cell(9, 5), "3.750000E-001");
    EXPECT_EQ(t.Cell(10, 5), "     -");
    // The other limit: with Pf = 1 the reliability index has no finite value either. The tables
    // are built anew here, while t keeps the state from before.
    m.StatResult.performance[StatIndex(StatResults, 3)] = 1;   // every simulation fails
    EXPECT_EQ(LoadTable(m, 16, English).Cell(10, 5), "     -");
    EXPECT_EQ(LoadTable(m, 16, English).Cell(8, 5), "6.250000E-001");   // 1 - 3/8
    m.StatResult.performance[StatIndex(StatResults, 3)] = 0;
    for (Integer col = 1; col <= 10; ++col) {
        EXPECT_EQ(t.Cell(col, 4), "     -") << col;   // not selected
        // Columns 1 to 4 describe the distribution, which a stress does have; only those from "1 -
        // Pf" onwards need a failure criterion.
        if (col >= 5) {
            EXPECT_EQ(t.Cell(col, 11), "     -") << col;   // a stress has no failure probability
        }
    }
    EXPECT_EQ(t.Cell(1, 11), "-1.500000E+002");
    EXPECT_EQ(t.Cell(0, 13), "Final uplift");
    EXPECT_EQ(LoadTable(m, 16, TFormatSettings::French()).Cell(1, 3), "5,000000E-001");

    // Three simulations where the joint carries no stresses: their stress statistics are those
    // of the five others, and the title says so; a stress without any value shows none.
    m.StatResult.withoutValue[stress] = 3;
    // Only the title changes while some simulations have a stress: the mean in the row is shown as
    // it is stored, not scaled for the three left out.
    EXPECT_EQ(LoadTable(m, 16, English).Caption, "Summary of Monte-Carlo - no stresses in 3 of 8 simulations");
    EXPECT_EQ(LoadTable(m, 16, English).Cell(1, 11), "-1.500000E+002");
    m.StatResult.withoutValue[stress] = 8;
    // With no value in any simulation the statistics are NaN, and the cells must show the dash
    // instead of that.
    m.StatResult.moyenne[stress] = m.StatResult.deviation[stress] = std::numeric_limits<double>::quiet_NaN();
    m.StatResult.minimum[stress] = m.StatResult.maximum[stress] = std::numeric_limits<double>::quiet_NaN();
    const TResultTable none = LoadTable(m, 16, English);
    EXPECT_EQ(none.Caption, "Summary of Monte-Carlo - no stresses in 8 of 8 simulations");
    for (Integer col = 1; col <= 10; ++col) EXPECT_EQ(none.Cell(col, 11), "     -") << col;
}

// The steps where the joint carries no stresses show "-" in the stress columns, and the title
// counts them, also those between the rows shown.
TEST(LoadTable, IncrementalSummaryMarksTheStepsWithoutStresses)
{
    TParametres m = ThreeJoints();
    TIncrementLoad& il = m.IncrementLoad;
    // Loading selects the entry of StartValue and IncrementValue that is used, hence index 3 on
    // the next two lines.
    il.Loading = 3;
    il.StartValue[3] = 0.1;
    il.IncrementValue[3] = 0.1;
    il.AnalysisSteps = 4;
    il.Resultats[3] = il.Resultats[8] = true;
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Entry s holds the result of step s, and steps count from 1, so entry 0 is only a filler.
    // Output n is shown in column n.
    m.IncrementalResult.histogramme[3] = {0, 2.5, 2, 1.5, 1};
    m.IncrementalResult.histogramme[8] = {0, -500, -750, none, none};
    TResultTable t = LoadTable(m, 17, English);
    EXPECT_EQ(t.Caption, "Summary of Incremental Load Analyses - no stresses at 2 of 4 steps");
    const std::vector<String> stresses = {"  -500.000", "  -750.000", "     -", "     -"};
    for (Integer r = 0; r < 4; ++r) {
        EXPECT_EQ(t.Cell(8, 3 + r), stresses[static_cast<size_t>(r)]) << r;
        EXPECT_EQ(t.Cell(3, 3 + r), Format("%10.3f", {2.5 - 0.5 * r}, English)) << r;
    }
    // 41 steps, rows at every second one: the step without stresses between two rows counts.
    il.AnalysisSteps = 41;
    DynArray<double> steps, stressSteps;
    // 42 entries for steps 1 to 41, as entry 0 is not a step.
    steps.SetLength(42);
    stressSteps.SetLength(42);
    for (int s = 1; s <= 41; ++s) {
        steps[s] = 1;
        stressSteps[s] = s == 4 ? none : -100;
    }
    m.IncrementalResult.histogramme[3] = steps;
    m.IncrementalResult.histogramme[8] = stressSteps;
    t = LoadTable(m, 17, English);
    EXPECT_EQ(t.Caption, "Summary of Incremental Load Analyses - no stresses at 1 of 41 steps");
    // Step 4 falls between the rows of steps 3 and 5, so no cell shows a dash. The title is the
    // only place where the reader learns of it.
    for (Integer row = 3; row < t.RowCount; ++row) EXPECT_EQ(t.Cell(8, row), "  -100.000") << row;
}

// At most 21 rows are expected, spread evenly, with the first and the last step among them and
// none twice.
TEST(LoadTable, IncrementalSummaryRunsFromTheFirstStepToTheLastWithoutRepeats)
{
    TParametres m = ThreeJoints();
    TIncrementLoad& il = m.IncrementLoad;
    il.Loading = 1;
    il.StartValue[1] = 60;
    il.IncrementValue[1] = 1;
    il.Resultats[3] = true;
    DynArray<double> steps;
    steps.SetLength(42);
    // Each step stores a value that tells it apart, so column 3 proves that the result comes from
    // the same step as the level in column 0.
    for (int s = 0; s <= 41; ++s) steps[s] = s / 10.0;
    m.IncrementalResult.histogramme[3] = steps;
    // For n steps beyond 21, row r stands at step 1 + r * (n - 1) / 20, rounded. With 25 steps the
    // spacing is 1.2: row 3 is 60 + 3.6 = 63.6, shown as 64, so 63 is skipped. With 41 steps the
    // spacing is exactly 2.
    struct Case {
        int analysisSteps;
        std::vector<int> levels;   // the level of each row, 60 m at step 1
    } cases[] = {
        {25, {60, 61, 62, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 82, 83, 84}},   // 60 to 84 m by 1 m
        {41, {60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 100}},
        {21, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}},
        {5, {60, 61, 62, 63, 64}},   // few steps: every one
        {1, {60}},
    };
    for (const Case& c : cases) {
        il.AnalysisSteps = c.analysisSteps;
        const TResultTable t = LoadTable(m, 17, English);
        EXPECT_EQ(t.ColCount, 11);
        // An ASSERT, since the loop below reads one row for each level and must not run on a
        // shorter table.
        ASSERT_EQ(t.RowCount, 3 + static_cast<Integer>(c.levels.size())) << c.analysisSteps;
        for (size_t r = 0; r < c.levels.size(); ++r) {
            const Integer row = 3 + static_cast<Integer>(r);
            // Step 1 is at 60 m and each step adds 1 m, so the step number is the level less 59.
            const int s = c.levels[r] - 59;
            EXPECT_EQ(t.Cell(0, row), Format("%10.3f", {static_cast<double>(c.levels[r])}, English)) << r;
            EXPECT_EQ(t.Cell(3, row), Format("%10.3f", {s / 10.0}, English)) << r;
            // Output 1 is not selected: its column stays in the table but is empty.
            EXPECT_EQ(t.Cell(1, row), "") << r;
        }
    }
    // Another loading changes the heading of column 0, from a level to an applied force with its
    // own unit.
    il.Loading = 4;
    const TResultTable t = LoadTable(m, 17, English);
    EXPECT_EQ(t.Cell(0, 0), "    Applied");
    EXPECT_EQ(t.Cell(0, 2), "       (Kn)");
    EXPECT_EQ(t.Cell(1, 0), "U/S crack (%)");
    EXPECT_EQ(t.Cell(10, 0), "Resultant (%)");
    m.unites = US;
    EXPECT_EQ(LoadTable(m, 17, English).Cell(0, 2), "      (kip)");
}

// Forty requested steps still lay out their 21 rows, 3 to 23, although the results hold no entry
// for them. The first and the last row are read, and both must be empty rather than zero.
TEST(LoadTable, StepsNotReachedShowNothing)
{
    TParametres m = ThreeJoints();
    m.IncrementLoad.Loading = 1;
    m.IncrementLoad.Resultats[1] = true;
    m.IncrementLoad.AnalysisSteps = 40;   // requested, never run
    const TResultTable t = LoadTable(m, 17, English);
    EXPECT_EQ(t.Cell(1, 3), "");
    EXPECT_EQ(t.Cell(1, 23), "");
}

// The text of an entry is not the caption of its table, so the lookup needs a mapping between the
// two; each pair below is one such link.
TEST(ResultTableOfEntry, FindsTheTableByTheExactCaption)
{
    TParametres m = ThreeJoints();
    TResultTable t;
    // ASSERT rather than EXPECT, because t is filled by the call and its caption means nothing if
    // the lookup fails.
    ASSERT_TRUE(ResultTableOfEntry(m, "Seismic #2 - stability analysis", English, t));
    EXPECT_EQ(t.Caption, "Summary of seismic #2 combination - stability analysis");
    ASSERT_TRUE(ResultTableOfEntry(m, "Uplift - flood level", English, t));
    EXPECT_EQ(t.Caption, "Summary of Uplift pressures - flood level");
    ASSERT_TRUE(ResultTableOfEntry(m, "Incremental Load Analysis", English, t));
    EXPECT_EQ(t.Caption, "Summary of Incremental Load Analyses");
    // Texts that lead to no table make the call return false, which is how a caller tells them
    // apart.
    EXPECT_FALSE(ResultTableOfEntry(m, "usual", English, t));
    EXPECT_FALSE(ResultTableOfEntry(m, "Loads:", English, t));
}

}  // namespace

namespace {

// The three joints with the usual combination's criteria (sliding 3 and 1.5, no tension,
// a third of fc = 30000 in compression) and passing results everywhere: the base's
// stresses of -500 and -8000 kPa, its sliding factors 4 and 2, its resultant at 40 %.
TParametres CheckedJoints()
{
    // The tests below change one joint or one criterion of this model at a time, so any mark or
    // message they find comes from that change.
    TParametres m = ThreeJoints();
    // The materials need their size before entry 0 is written, as the joint arrays do.
    SizeJointMaterials(m.JointMaterials, 0);
    m.JointMaterials[0].fc = 30000;
    m.JointMaterials[0].ft = 100;
    // The first two numbers are the required peak and residual sliding factors. The fifth, 0,
    // allows no tension although ft is 100, and the last allows a compression of 30000 / 3 = 10000
    // kPa.
    m.SafetyFactors.Usual = {3, 1.5, 1.2, 1.2, 0, 1.0 / 3};
    // Case 1 is the usual combination, the one whose criteria are set above. Compression is
    // negative, so -8000 is within the limit of -10000.
    for (int j = 0; j <= 2; ++j) {
        m.Joint.Stress.normal.Up[1][j] = -500;
        m.Joint.Stress.normal.Down[1][j] = -8000;
        m.Joint.SafetyFactor.Sliding.Peak[1][j] = 4;
        m.Joint.SafetyFactor.Sliding.Residual[1][j] = 2;
        m.Joint.Resultants.Position[1][j] = 40;
    }
    return m;
}

}  // namespace

// A joint without a compressed ligament shows why in every stress column, whatever the
// numbers the analysis left there.
TEST(CombinationTable, JointWithoutStressesSaysWhyInEveryStressColumn)
{
    // Crack lengths are fractions: 1 or -1 is a crack right through, and 0.6 with -0.4 leaves no
    // ligament as 0.6 + 0.4 = 1. The resultant's position is in per cent of the joint, outside it
    // below 0 or above 100.
    struct Case {
        const char* Name;
        double Up, Down, Position;
        const char* Text;
    } cases[] = {
        {"upstream crack through", 1, 0, 40, "   fully cracked"},
        {"downstream crack through", 0, -1, 40, "   fully cracked"},
        {"cracks that meet", 0.6, -0.4, 40, "   fully cracked"},
        {"resultant before the heel", 0, 0, -1.8, "   resultant outside the joint"},
        {"resultant beyond the toe", 0.2, 0, 100.5, "   resultant outside the joint"},
    };
    for (const Case& c : cases) {
        TParametres m = CheckedJoints();
        m.Joint.CrackLength.Up[1][1] = c.Up;
        m.Joint.CrackLength.Down[1][1] = c.Down;
        m.Joint.Resultants.Position[1][1] = c.Position;
        // Plausible leftovers of the analysis. The upstream one is a tension that would otherwise
        // be printed and marked as failing, so it must give way to the explanation.
        m.Joint.Stress.normal.Up[1][1] = 1105;
        m.Joint.Stress.normal.Down[1][1] = -1350;
        const TResultTable t = CombinationTable(m, 1, English);
        // Columns 8 to 11 are the two normal and the two shear stresses.
        for (Integer col = 8; col <= 11; ++col) EXPECT_EQ(t.Cell(col, 3), c.Text) << c.Name << " " << col;
        // The forces and factors stay, and so do the other joints' stresses.
        EXPECT_EQ(t.Cell(3, 3), "    4.0000") << c.Name;
        EXPECT_EQ(t.Cell(8, 4), "   -500.000") << c.Name;
        EXPECT_EQ(t.Cell(9, 5), "  -8000.000") << c.Name;
    }
}

// A factor below the required one and a stress beyond the allowable ones carry the mark;
// the passing values are written as before.
TEST(CombinationTable, FailedCriteriaAreMarked)
{
    // Each limit is tried at its value and just past it: 3 and -10000 pass, 1.4999 and -10001
    // fail. A mark is added after the number, whose own width stays unchanged.
    struct Case {
        const char* Name;
        Integer Col;
        double Value;
        const char* Text;
    } cases[] = {
        {"peak sliding below 3", 3, 1.03, "    1.0300 (fails)"},
        {"peak sliding at 3", 3, 3, "    3.0000"},
        {"residual sliding below 1.5", 4, 1.4999, "    1.4999 (fails)"},
        {"residual sliding above 100", 4, 150, "    > 100"},
        {"tension where none is allowed", 8, 5, "      5.000 (fails)"},
        {"no stress", 8, 0, "      0.000"},
        {"compression beyond fc / 3", 9, -10001, " -10001.000 (fails)"},
        {"compression at fc / 3", 9, -10000, " -10000.000"},
    };
    for (const Case& c : cases) {
        TParametres m = CheckedJoints();
        // Maps a table column to the base value it shows. Only columns 3, 4, 8 and 9 have one, so
        // a new case with another column would dereference a null pointer. The addresses belong to
        // the model of this pass and are taken after its arrays are sized.
        double* field[] = {nullptr, nullptr, nullptr, &m.Joint.SafetyFactor.Sliding.Peak[1][0],
                           &m.Joint.SafetyFactor.Sliding.Residual[1][0], nullptr, nullptr, nullptr,
                           &m.Joint.Stress.normal.Up[1][0], &m.Joint.Stress.normal.Down[1][0]};
        *field[c.Col] = c.Value;
        const TResultTable t = CombinationTable(m, 1, English);
        EXPECT_EQ(t.Cell(c.Col, 5), c.Text) << c.Name;
        // Row 4 is joint 2, left as it was: a failure at the base must not mark the same column of
        // another joint.
        EXPECT_EQ(t.Cell(c.Col, 4), c.Col == 9 ? "  -8000.000" : c.Col == 8 ? "   -500.000" : c.Col == 3 ? "    4.0000" : "    2.0000")
            << c.Name;
    }
}

// A combination that requires no factor at all sets no criterion: nothing is marked.
TEST(CombinationTable, CombinationWithoutCriteriaMarksNothing)
{
    TParametres m = CheckedJoints();
    // All requirements become zero. Under the criteria of CheckedJoints both values below would be
    // marked, as 0.5 is under 3 and 25 is a tension.
    m.SafetyFactors.Usual = {};
    m.Joint.SafetyFactor.Sliding.Peak[1][0] = 0.5;
    m.Joint.Stress.normal.Up[1][0] = 25;
    const TResultTable t = CombinationTable(m, 1, English);
    EXPECT_EQ(t.Cell(3, 5), "    0.5000");
    EXPECT_EQ(t.Cell(8, 5), "     25.000");
}
