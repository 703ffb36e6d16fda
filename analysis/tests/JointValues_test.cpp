// The plotted values of a joint, the vertical range and the joint text report.
#include "analysis/JointValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/AnalysisRun.h"
#include "analysis/tests/AnalysisTestModel.h"

namespace {

// English settings give the decimal point that the expected report lines contain; the base joint
// test uses French settings to get a comma instead.
const TFormatSettings EnglishFormat = TFormatSettings::English();

TEST(SymmetricRangeHigh, LeadingDigitRoundedUp)
{
    // From 1 upwards the leading digit goes up by one, even when the value is already round: 347
    // gives 400 and 1000 gives 2000. Below 1 the expected range is the next power of ten, so 0.3
    // gives 1 and not 0.4.
    struct Case {
        double m, high;
    } cases[] = {{347, 400}, {250, 300}, {120, 200}, {0.05, 0.1}, {0.3, 1}, {1000, 2000}, {7.2, 8}};
    // The tolerance is a fraction of the expected value, so 0.1 and 2000 are held to the same
    // relative precision.
    for (const Case& c : cases) EXPECT_NEAR(SymmetricRangeHigh(c.m), c.high, c.high * 1e-12) << c.m;
}

TEST(SymmetricRangeHigh, NoValueGivesOne)
{
    // Zero, NaN and infinity have no leading digit to round up. The fallback of 1 still leaves a
    // range of non-zero height to plot in.
    EXPECT_EQ(SymmetricRangeHigh(0), 1);
    EXPECT_EQ(SymmetricRangeHigh(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(SymmetricRangeHigh(std::numeric_limits<double>::infinity()), 1);
}

TEST(AxisDecimalPlaces, OneMorePerPowerOfTenBelowOne)
{
    // A width of 0.5 is one power of ten below one and needs 1 + 1 = 2 places; 0.004 is three
    // below and needs 4. A width of zero still gets one place.
    struct Case {
        double width;
        Integer places;
    } cases[] = {{0, 1}, {1, 1}, {800, 1}, {0.5, 2}, {0.05, 3}, {0.004, 4}};
    // The two ends lie symmetrically about zero, so their difference is exactly the width of the
    // case.
    for (const Case& c : cases) EXPECT_EQ(AxisDecimalPlaces(-c.width / 2, c.width / 2), c.places) << c.width;
}

// A 10 m joint, case 1: stresses 20 (tension) upstream and -300 downstream, a shear of 150
// and the uplift profile given per test.
TParametres OneJoint()
{
    TParametres m;
    // The arrays must have their size before anything is stored in them. These tests use joint
    // index 0 alone; in the results the load case is the first index and the joint the second.
    SizeJointArrays(m.Joint, m.JointLoad, 0);
    m.Joint.Length[0] = 10;
    m.Joint.x2[0] = 10;
    m.Joint.Stress.normal.Up[1][0] = 20;
    m.Joint.Stress.normal.Down[1][0] = -300;
    // Agrees with the two end stresses: their mean, (20 - 300) / 2 = -140, over 10 m gives -1400.
    m.Joint.Resultants.Normal[1][0] = -1400;
    // An uplift factor of 1 for case 1 lets the uplift through; setting it to 0 is how a test
    // turns uplift off.
    m.LoadCombination.U[1] = 1;
    return m;
}

TEST(JointPlotValues, UpliftPointsKeptOnceAndWithoutTheOrigin)
{
    TParametres m = OneJoint();
    m.JointLoad.U[1][0] = 500;
    m.Joint.CrackLength.Up[1][0] = 0.2;   // cracked: no shear curve
    m.Joint.Compression.Up[1][0] = 0.2;
    // Of these eight points four must remain. The second (2, 100) and the second (10, 0) repeat
    // their predecessor, and both (0, 0) points are the origin. The point (0, 100) stays, because
    // only its position is zero. The source arrays count from 1, the plotted values from 0.
    const double x[8] = {0, 2, 2, 0, 6, 10, 10, 0}, p[8] = {100, 100, 100, 0, 40, 0, 0, 0};
    for (int i = 1; i <= 8; ++i) {
        m.Joint.Pressure.x[i][1][0] = x[i - 1];
        m.Joint.Pressure.p[i][1][0] = p[i - 1];
    }
    const TJointPlotValues v = JointPlotValues(m, 1, 0);
    EXPECT_TRUE(v.Uplift);
    ASSERT_EQ(v.NUplifts, 4);
    const double keptX[4] = {0, 2, 6, 10}, keptP[4] = {100, 100, 40, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.Values[2][i], keptX[i]) << i;
        EXPECT_EQ(v.Values[3][i], keptP[i]) << i;
    }
    // The stress diagram starts where the crack ends: 0.2 of the 10 m joint is 2 m.
    EXPECT_EQ(v.Values[0][0], 2);
    EXPECT_EQ(v.Values[0][1], 10);
    EXPECT_FALSE(v.ShearCurve);
    // The largest plotted magnitude is the downstream stress of 300, above the uplift of 100, and
    // its leading digit rounds up to 400.
    EXPECT_EQ(v.RangeHigh, 400);
}

TEST(JointPlotValues, CombinationWithoutUpliftFactorDrawsNoUplift)
{
    TParametres m = OneJoint();
    m.JointLoad.U[1][0] = 500;
    m.Joint.Pressure.p[1][1][0] = 1000;
    // The joint keeps its uplift force of 500 and its pressure, so the zero factor is the sole
    // reason for the missing uplift.
    m.LoadCombination.U[1] = 0;
    const TJointPlotValues v = JointPlotValues(m, 1, 0);
    EXPECT_FALSE(v.Uplift);
    EXPECT_EQ(v.NUplifts, 0);
    EXPECT_EQ(v.GlobalValues.U, 0);
    // Had the pressure counted, the range would be 2000, as SymmetricRangeHigh gives for 1000.
    EXPECT_EQ(v.RangeHigh, 400);   // the pressure of 1000 is not plotted
}

TEST(JointPlotValues, AllZeroValuesGiveTheUnitRange)
{
    // Built without OneJoint so that stresses and forces keep their initial values; just the
    // length is set.
    TParametres m;
    SizeJointArrays(m.Joint, m.JointLoad, 0);
    m.Joint.Length[0] = 10;
    const TJointPlotValues v = JointPlotValues(m, 1, 0);
    EXPECT_EQ(v.RangeHigh, 1);
    EXPECT_FALSE(v.Uplift);
    EXPECT_FALSE(v.ShearCurve);
}

// On an analysed triangular dam: the shear curve of an uncracked joint runs from the
// upstream face shear to the downstream face shear and carries the shear force.
TEST(JointPlotValues, ShearCurveOfAnUncrackedJointCarriesTheShearForce)
{
    TParametres m = AnalysisModel();
    TSilentAnalysisHost host;
    // Fills the joint results that the plot values and the expectations below both read.
    RunAnalysis(m, host);
    const int k = 1, j = 2;
    // A cracked joint has no shear curve, so the test stops here if the model ever cracks this
    // joint, instead of failing later for an unclear reason.
    ASSERT_EQ(m.Joint.CrackLength.Up[k][j], 0);
    ASSERT_EQ(m.Joint.CrackLength.Down[k][j], 0);
    const TJointPlotValues v = JointPlotValues(m, k, j);
    ASSERT_TRUE(v.ShearCurve);
    const double L = m.Joint.Length[j];
    EXPECT_DOUBLE_EQ(v.Values[4][0], 0);
    EXPECT_DOUBLE_EQ(v.Values[4][10], L);
    EXPECT_NEAR(v.Values[5][0], m.Joint.Stress.shear.Up[k][j], 1e-9);
    EXPECT_NEAR(v.Values[5][10], m.Joint.Stress.shear.Down[k][j], 1e-9);
    // Simpson's rule is exact for a parabola.
    double integral = 0;
    // The end points weigh 1, odd points 4 and the other even points 2, which needs an even number
    // of intervals, here ten. The weights add up to 30, so the factor L / 10 / 3 below turns a
    // constant stress s into s * L.
    for (int i = 0; i <= 10; ++i) integral += (i == 0 || i == 10 ? 1 : i % 2 ? 4 : 2) * v.Values[5][i];
    integral *= L / 10 / 3;
    // Magnitudes are compared, so the sign convention between stress and force is not checked
    // here.
    EXPECT_NEAR(std::fabs(integral), std::fabs(m.Joint.Resultants.Shear[k][j]), 1e-6);
    EXPECT_EQ(v.GlobalValues.Joint, j);
    EXPECT_EQ(v.GlobalValues.N, m.Joint.Resultants.Normal[k][j]);
}

TEST(JointReportLines, WholeReportOfACrackedJoint)
{
    TJointPlotValues v;
    TGlobalValues& g = v.GlobalValues;
    g.Load = 4;
    g.Joint = 12;
    // Crack lengths are percentages here, whereas the joint results hold them as fractions of the
    // length.
    g.crackup = 17.5;
    g.crackdown = 0;
    g.N = -1081.59022;
    g.V = 1103.625;
    g.U = 1037.36978;
    g.M = 2111.44964;
    g.ResPos = 75.01596;
    // Together with the 100 and 1e10 below this pins the limit: 99.5 is printed in full, while 100
    // itself already becomes ">100".
    g.PSSF = 99.5;
    g.RSSF = 0.686227;
    g.OSFup = 100;
    g.OSFdown = 1e10;
    g.USF = 2.042627;
    // Consistent with the crack: 17.5 % of a 12 m joint is 2.1 m.
    v.Values[0][0] = 2.1;
    v.Values[0][1] = 12;
    v.Values[1][0] = 20;
    v.Values[1][1] = -238.49173;
    // Sets how many uplift points the report lists. ShearCurve is not set, and the expected text
    // goes straight from the uplift to the global forces.
    v.NUplifts = 2;
    v.Values[2][0] = 0;
    v.Values[3][0] = 147.15;
    v.Values[2][1] = 12;
    v.Values[3][1] = 0;
    const std::vector<std::string> expected = {
        "Load combination = seismic #1 - stability analysis",
        "Joint number = 12",
        "",
        "******    C R A C K   L E N G T H S    ******",
        "Upstream crack   =    17.500000%",
        "Downstream crack =     0.000000%",
        "",
        "******  N O R M A L   S T R E S S E S  ******",
        "    Position         Stress",
        "    2.100000      20.000000",
        "   12.000000    -238.491730",
        "",
        "****** U P L I F T   P R E S S U R E S ******",
        "    Position       Pressure",
        "    0.000000     147.150000",
        "   12.000000       0.000000",
        "",
        "****** G L O B A L   F O R C E S   &   M O M E N T S ******",
        "Normal force =           -1081.59022",
        "Shear force =             1103.62500",
        "Uplift force =            1037.36978",
        "Moments =                 2111.44964",
        "Resultant position. =       75.01596% from U/S",
        "",
        "******    S A F E T Y   F A C T O R S    ******",
        "Peak sliding safety factor =                   99.500000",
        "Residual sliding safety factor =                0.686227",
        "Overturning safety factor toward upstream =   >100",
        "Overturning safety factor toward downstream = >100",
        "Uplifting safety factor =                       2.042627",
    };
    const std::vector<String> lines = JointReportLines(v, EnglishFormat);
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].ToUtf8(), expected[i]) << i;
}

TEST(JointReportLines, BaseJointShearBlockAndNoUpliftLines)
{
    TJointPlotValues v;
    v.GlobalValues.Load = 1;
    v.GlobalValues.Joint = 0;
    v.ShearCurve = true;
    for (int i = 0; i <= 10; ++i) {
        v.Values[4][i] = i;
        v.Values[5][i] = 2.5 * i;
    }
    const std::vector<String> lines = JointReportLines(v, TFormatSettings::French());
    // The load case is printed by name, and joint 0 as "Base" instead of a number.
    EXPECT_EQ(lines[0], "Load combination = usual");
    EXPECT_EQ(lines[1], "Joint number = Base");
    EXPECT_EQ(lines[13], "    Position       Pressure");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "******   S H E A R   S T R E S S E S   ******");
    EXPECT_EQ(lines[16], "    Position         Stress");
    EXPECT_EQ(lines[17], "    0,000000       0,000000");
    EXPECT_EQ(lines[27], "   10,000000      25,000000");
    EXPECT_EQ(lines[28], "");
    EXPECT_EQ(lines.size(), 42u);
}

// Values of no load case (none was analysed) are no joint's results: the report says so and
// gives no value, whatever the values hold.
TEST(JointReportLines, ValuesOfNoLoadCaseSayNoCombinationWasAnalysed)
{
    for (const Integer load : {0, -1, 8}) {
        TJointPlotValues v;
        v.GlobalValues.Load = load;
        v.GlobalValues.Joint = 3;
        // A factor, a failed check and an uplift count are filled in so that printing any of them
        // would break the comparison with the single expected line.
        v.GlobalValues.PSSF = 3.157;
        v.Checks.FactorFailed[1] = true;
        v.NUplifts = 2;
        EXPECT_EQ(JointReportLines(v, EnglishFormat),
                  (std::vector<String>{"No load combination was analysed: select one in Parameters > Load Combinations."}))
            << load;
    }
}

}  // namespace

namespace {

// An analysed joint whose results are set by hand: base of 10 m, usual case with the
// criteria of the usual combination (sliding 3 and 1.5, overturning and uplifting 1.2, no
// tension, a third of fc = 30000 in compression), all passing.
TParametres CheckedJoint()
{
    TParametres m;
    SizeJointArrays(m.Joint, m.JointLoad, 0);
    // The materials are sized separately from the joint results and must be sized before fc and ft
    // are stored.
    SizeJointMaterials(m.JointMaterials, 0);
    m.JointMaterials[0].fc = 30000;
    m.JointMaterials[0].ft = 100;
    // The allowed compression is 30000 / 3 = 10000, so the -8000 below passes. Tension has a
    // factor of 0, so any positive stress fails whatever ft is.
    m.SafetyFactors.Usual = {3, 1.5, 1.2, 1.2, 0, 1.0 / 3};
    TJoint& J = m.Joint;
    J.Length[0] = 10;
    J.Stress.normal.Up[1][0] = -500;
    J.Stress.normal.Down[1][0] = -8000;
    // A percentage of the joint length; 40 lies inside the joint, so its stresses are reported.
    J.Resultants.Position[1][0] = 40;
    TSafetyFactor& F = J.SafetyFactor;
    // The five factors all differ, so a report that swapped two of them would not match.
    F.Sliding.Peak[1][0] = 4;
    F.Sliding.Residual[1][0] = 2;
    F.Overturning.Up[1][0] = 5;
    F.Overturning.Down[1][0] = 6;
    F.Uplifting[1][0] = 7;
    return m;
}

// Takes the route from joint results through JointPlotValues to the text, for case 1 and joint 0,
// and converts each line to UTF-8 so that tests can search it as a std::string.
std::vector<std::string> ReportOf(TParametres& m)
{
    std::vector<std::string> lines;
    for (const String& line : JointReportLines(JointPlotValues(m, 1, 0), EnglishFormat)) lines.push_back(line.ToUtf8());
    return lines;
}

}  // namespace

// The normal-stress block of a joint without a compressed ligament says why, and no number.
TEST(JointReportLines, JointWithoutStressesSaysWhyInsteadOfTheStresses)
{
    // Up and Down are crack fractions. A full crack from downstream is entered as -1, one from
    // upstream as 1. The last two cases have no crack but a resultant outside 0 to 100 %.
    struct Case {
        const char* Name;
        double Up, Down, Position;
        const char* Line;
    } cases[] = {
        {"cracked through from upstream", 1, 0, 40, "    No stresses: fully cracked"},
        {"cracked through from downstream", 0, -1, 40, "    No stresses: fully cracked"},
        {"resultant before the heel", 0, 0, -3, "    No stresses: resultant outside the joint"},
        {"resultant beyond the toe", 0, 0, 101, "    No stresses: resultant outside the joint"},
    };
    for (const Case& c : cases) {
        TParametres m = CheckedJoint();
        m.Joint.CrackLength.Up[1][0] = c.Up;
        m.Joint.CrackLength.Down[1][0] = c.Down;
        m.Joint.Resultants.Position[1][0] = c.Position;
        // A non-zero shear force, so that the missing shear block cannot be put down to there
        // being no shear.
        m.Joint.Resultants.Shear[1][0] = 300;
        // Stress values left in the results although the joint carries none; the search below
        // makes sure that 1105 does not reach the text.
        m.Joint.Stress.normal.Up[1][0] = 1105;
        m.Joint.Stress.normal.Down[1][0] = -1350;
        const std::vector<std::string> lines = ReportOf(m);
        ASSERT_GE(lines.size(), 12u) << c.Name;
        EXPECT_EQ(lines[7], "******  N O R M A L   S T R E S S E S  ******") << c.Name;
        EXPECT_EQ(lines[8], c.Line) << c.Name;
        EXPECT_EQ(lines[9], "") << c.Name;
        EXPECT_EQ(lines[10], "****** U P L I F T   P R E S S U R E S ******") << c.Name;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("1105"), std::string::npos) << c.Name << ": " << line;
            EXPECT_EQ(line.find("S H E A R"), std::string::npos) << c.Name;
        }
    }
}

// Every factor below its required one and every normal stress beyond the allowable ones is
// marked; the passing lines are as before.
TEST(JointReportLines, FailedCriteriaAreMarked)
{
    TParametres m = CheckedJoint();
    TSafetyFactor& F = m.Joint.SafetyFactor;
    // Fails against the required 3, as 1.1 does against 1.2 below. The uplifting factor of 1e10
    // passes and is printed as ">100" without a mark.
    F.Sliding.Peak[1][0] = 1.03;
    F.Overturning.Down[1][0] = 1.1;
    F.Uplifting[1][0] = 1e10;
    // Positive is tension, of which none is allowed, so even 12 fails; the downstream end keeps
    // its passing -8000.
    m.Joint.Stress.normal.Up[1][0] = 12;
    const std::vector<std::string> lines = ReportOf(m);
    const std::vector<std::string> expected = {
        "******  N O R M A L   S T R E S S E S  ******",
        "    Position         Stress",
        "    0.000000      12.000000 (fails)",
        "   10.000000   -8000.000000",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[7 + i], expected[i]) << i;
    const std::vector<std::string> factors = {
        "Peak sliding safety factor =                    1.030000 (fails)",
        "Residual sliding safety factor =                2.000000",
        "Overturning safety factor toward upstream =     5.000000",
        "Overturning safety factor toward downstream =   1.100000 (fails)",
        "Uplifting safety factor =                     >100",
    };
    // Keeps the unsigned subtraction below from wrapping round when the report is too short.
    ASSERT_GE(lines.size(), factors.size());
    // The factors are the last five lines, so counting from the end works however many lines the
    // blocks above take.
    for (size_t i = 0; i < factors.size(); ++i) EXPECT_EQ(lines[lines.size() - 5 + i], factors[i]) << i;
}
