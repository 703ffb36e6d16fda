/*
 * Exercises the model's support routines with GoogleTest: sizing and clearing the joint arrays,
 * converting units, finding where joints meet the dam's faces, and filling in defaults. The
 * routines change the structure passed to them, so a test builds a model or a pair of joint
 * structures, calls the routine and reads the fields back. Two conventions run through the checks:
 * an array sized for n joints has n + 1 elements, with index 0 for the base joint, and a copied
 * array shares its storage until it is resized. Order matters in two places: joint arrays are
 * sized before elevations are written into them, and the target unit system is set before the
 * model is converted.
 */
#include "engine/Unites.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/tests/ModelSamples.h"
#include "numerics/VEZ_vector.h"

namespace {

// ---- Arrays and copies ----------------------------------------------------------------------

TEST(JointArrays, SizedArraysHoldZerosForEveryCase)
{
    TJoint joint;
    Tjointload load;
    // Three joints give length 4: the base joint at index 0 and the joints 1 to 3.
    SizeJointArrays(joint, load, 3);
    EXPECT_EQ(joint.Elev.Length(), 4);
    EXPECT_EQ(joint.mat.Length(), 4);
    EXPECT_EQ(load.xMqvp.Length(), 4);
    EXPECT_EQ(load.PFactor[7].Length(), 4);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(joint.CrackLength.Down[k].Length(), 4);
        // Each of the seven cases needs storage of its own, otherwise a crack written for one case
        // would show up in another. Case 1 is excluded because it is compared with itself and
        // shares trivially.
        EXPECT_FALSE(joint.CrackLength.Up[k].SharesWith(joint.CrackLength.Up[1]) && k != 1);
        EXPECT_EQ(joint.Pressure.p[8][k].Length(), 4);
        for (int j = 0; j <= 3; ++j) {
            EXPECT_EQ(joint.ClosedCrack[k][j], ccNone);
            EXPECT_EQ(joint.CrackLength.Up[k][j], 0);
        }
    }
    joint.Elev[2] = 5;
    joint.ClosedCrack[3][1] = ccDown;
    // Sizing again to the same count must still wipe the old contents, so a length that already
    // fits is no reason to skip the work.
    SizeJointArrays(joint, load, 3);
    EXPECT_EQ(joint.Elev[2], 0);
    EXPECT_EQ(joint.ClosedCrack[3][1], ccNone);

    // Clearing the arrays drops them to length 0, base joint included, whereas ClearJointResults
    // below keeps the lengths and zeroes only the results.
    ClearJointArrays(joint, load);
    EXPECT_EQ(joint.Elev.Length(), 0);
    EXPECT_EQ(joint.SafetyFactor.Compression[7].Length(), 0);
    EXPECT_EQ(load.Wv.Length(), 0);
    EXPECT_EQ(load.U[1].Length(), 0);
}

// Results of an earlier analysis on three joints, cleared: every result 0 again, the joints kept,
// and a copy taken before keeps the results it holds.
TEST(JointArrays, ClearedResultsAreZeroAndTheJointsStay)
{
    TJoint joint;
    Tjointload load;
    SizeJointArrays(joint, load, 2);
    joint.Elev[1] = 140;
    joint.mat[1] = 1;
    joint.Volume[1] = 300;
    joint.CrackLength.Down[1][1] = -0.3;
    joint.Pressure.Cr.Up[2][1] = 640;
    joint.Pressure.p[8][7][2] = 39;
    joint.SafetyFactor.Sliding.Peak[4][0] = 1.5;
    joint.ClosedCrack[1][1] = ccUp;
    load.UN[1] = 1216;
    load.U[2][1] = 9000;
    load.xMqvp[2] = 12;
    // These copies share their arrays with the originals. They keep -0.3, ccUp and 9000 only if
    // ClearJointResults gives the originals fresh arrays; zeros written in place would reach the
    // copies too.
    const TJoint before = joint;
    const Tjointload loadBefore = load;

    ClearJointResults(joint, load);
    EXPECT_EQ(joint.Elev[1], 140);
    EXPECT_EQ(joint.mat[1], 1);
    EXPECT_EQ(joint.Volume[1], 300);
    for (double v : {joint.CrackLength.Down[1][1], joint.Pressure.Cr.Up[2][1], joint.Pressure.p[8][7][2],
                     joint.SafetyFactor.Sliding.Peak[4][0], load.UN[1], load.U[2][1], load.xMqvp[2]})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(joint.ClosedCrack[1][1], ccNone);
    // The length stays at 2 + 1 = 3, so the cleared results can still be indexed by joint.
    EXPECT_EQ(joint.CrackLength.Down[1].Length(), 3);
    EXPECT_EQ(load.U[2].Length(), 3);

    EXPECT_EQ(before.CrackLength.Down[1][1], -0.3);
    EXPECT_EQ(before.ClosedCrack[1][1], ccUp);
    EXPECT_EQ(loadBefore.U[2][1], 9000);
}

TEST(JointArrays, CopiesShareUntilResized)
{
    // Assigning a model copies the references to its arrays, not their elements: the 42 written
    // through the copy is read back through the first model. Code that needs an independent copy
    // has to detach the arrays first.
    TParametres first = DefaultModel();
    TParametres copy = first;
    copy.Joint.Elev[0] = 42;
    EXPECT_EQ(first.Joint.Elev[0], 42);

    TParametres other = first;
    // Setting the length an array already has is what detaches it: the contents stay the same
    // size, but later writes such as the 7 no longer reach the first model.
    other.Joint.Elev.SetLength(other.Joint.Elev.Length());
    other.Joint.Elev[0] = 7;
    EXPECT_EQ(first.Joint.Elev[0], 42);
    // Only the resized array is detached; the histograms of the two models are still the same
    // objects.
    EXPECT_EQ(other.StatResult.histogramme[3], first.StatResult.histogramme[3]);
}

TEST(JointArrays, CracksAndMaterials)
{
    TUpDown cracks;
    SizeCracks(cracks, 2);
    EXPECT_EQ(cracks.Up.Length(), 3);
    EXPECT_EQ(cracks.Down.Length(), 3);
    ClearCracks(cracks);
    EXPECT_EQ(cracks.Up.Length(), 0);
    DynArray<TProprietes> materials;
    SizeJointMaterials(materials, 4);
    EXPECT_EQ(materials.Length(), 5);
    ClearJointMaterials(materials);
    EXPECT_EQ(materials.Length(), 0);
}

// ---- Small numeric routines -------------------------------------------------------------------

TEST(NumericRoutines, MinMaxAndLine)
{
    EXPECT_EQ(MaxDouble(-1, 2), 2);
    EXPECT_EQ(MinDouble(-1, 2), -1);
    EXPECT_EQ(MaxInteger(-1, 2), 2);
    EXPECT_EQ(MinInteger(-1, 2), -1);
    EXPECT_DOUBLE_EQ(InterpolateLine(5, 0, 10, 10, 30), 20);
    // There is no clamping outside the two points: the line through (0, 10) and (10, 30) has slope
    // 2, so x = -5 gives 10 - 10 = 0.
    EXPECT_DOUBLE_EQ(InterpolateLine(-5, 0, 10, 10, 30), 0);
    // Both points lie at x = 4, where the slope would divide by zero. The result is then the mean
    // of the two ordinates, (10 + 30) / 2 = 20, whatever x is.
    EXPECT_DOUBLE_EQ(InterpolateLine(123, 4, 10, 4, 30), 20);
}

// ---- Unit conversion --------------------------------------------------------------------------

// The exact factors: 1 ft = 0.3048 m, 1 lbf = 4.4482216152605 N, an imperial pound of mass
// weighing one pound-force.
constexpr long double Ft = 0.3048L, Lbf = 4.4482216152605L;

TEST(UnitConversion, SingleValues)
{
    // The integer is the power of the unit and its sign the direction: 1 divides by the factor
    // (metric to imperial), -1 multiplies by it, and 2 divides by its square, as for an area.
    struct TCase {
        double (*convert)(double&, Integer);
        double value;
        Integer n;
        double expected;
    };
    const TCase cases[] = {
        {ConvertLength, 0.3048, 1, 1},
        {ConvertLength, 1, -1, 0.3048},
        {ConvertLength, 0.3048 * 0.3048, 2, 1},
        {ConvertStressMPa, 0.006894757293168361, 1, 1},      // MPa per psi
        {ConvertStressKPa, 1, -1, 47.880258980335843},       // kPa per ksf
        {ConvertForcePerLength, 1, -1, 14.593902937206365},  // kN/m per kip/ft
        {ConvertUnitWeight, 1, -1, 157.0874638462462},      // kN/m³ per kip/ft³
        {ConvertUnitWeight, 9.81, 1, 0.062449286275331397},     // water: 0.06245 kip/ft³
    };
    for (const auto& c : cases) {
        double v = c.value;
        double r = c.convert(v, c.n);
        EXPECT_NEAR(v, c.expected, 1e-15 * std::fabs(c.expected)) << c.value;
        // The converted value is both stored in the argument and returned, and the two must agree
        // exactly.
        EXPECT_EQ(r, v);
    }
}

// A mass converts to the pounds that weigh what it weighs with the model's gravity.
TEST(UnitConversion, MassesWeighTheSameInBothSystems)
{
    // The last argument of these converters is gravity, in the system the value comes from: m/s²
    // when going to imperial, ft/s² when coming back. The factor is the weight factor divided by
    // that gravity.
    struct TCase {
        const char* what;
        double (*convert)(double&, Integer, double);
        long double weightFactor;
    };
    const TCase cases[] = {{"mass per length", ConvertMassPerLength, Lbf / Ft},
                           {"density", ConvertDensity, Lbf / (Ft * Ft * Ft)}};
    for (const auto& c : cases) {
        for (double g : {9.81, 9.80665, 9.7}) {
            double v = 2400;
            c.convert(v, 1, g);
            EXPECT_EQ(v, static_cast<double>(2400 / (c.weightFactor / g))) << c.what << g;
            // Its weight: 2400 x g newtons either way.
            EXPECT_NEAR(v * c.weightFactor, 2400 * g, 1e-12 * 2400 * g) << c.what << g;
            // The value is imperial by now, so gravity is passed in ft/s²: 9.81 / 0.3048 is about
            // 32.185. Passing 9.81 again would not bring back 2400.
            c.convert(v, -1, g / 0.3048);
            EXPECT_NEAR(v, 2400, 1e-12) << c.what << g;
        }
    }
    // With the standard gravity the pound is the pound of mass, 0.45359237 kg.
    double density = 16.01846337396014;
    ConvertDensity(density, 1, 9.80665);
    EXPECT_NEAR(density, 1, 1e-15);
}

// The factors are held in extended precision: each result is the extended quotient rounded once.
TEST(UnitConversion, FactorsAreExtendedDecimals)
{
    // The comparisons are exact, so a converter that rounded its factor to double before dividing
    // could miss the expected value in the last bit. The kPa and kN rows need no factor of 1000,
    // because the kilo cancels against the kip.
    struct TCase {
        const char* what;
        double (*convert)(double&, Integer);
        double value;
        Extended expected;
    };
    const TCase cases[] = {
        {"length", ConvertLength, 150, 150 / Ft},
        {"MPa", ConvertStressMPa, 21.09, 21.09 / (Lbf / (Ft / 12 * Ft / 12) / 1000000)},
        {"kPa", ConvertStressKPa, 49.5, 49.5 / (Lbf / (Ft * Ft))},
        {"kN/m", ConvertForcePerLength, 21.09, 21.09 / (Lbf / Ft)},
        {"kN/m3", ConvertUnitWeight, 3.7, 3.7 / (Lbf / (Ft * Ft * Ft))},
    };
    for (const auto& c : cases) {
        double v = c.value;
        c.convert(v, 1);
        EXPECT_EQ(v, static_cast<double>(c.expected)) << c.what;
    }
    double mass = 1.5;
    ConvertMassPerLength(mass, -1, 32.2);
    // The 32.2 is a double widened to extended, matching the double the converter receives. A long
    // double literal would be a slightly different number and could break the exact comparison.
    EXPECT_EQ(mass, static_cast<double>(1.5 * (Lbf / Ft / (Extended{32.2} * Ft))));
}

TEST(UnitConversion, FailureGivesZeroAndKeepsTheValue)
{
    // 1e308 / 0.3048 is about 3.3e308, beyond the largest double of about 1.8e308. On such a
    // failure the return value is 0 and the argument is left as it was, so the two differ, unlike
    // after a successful conversion.
    double v = 1e308;
    EXPECT_EQ(ConvertLength(v, 1), 0);  // overflow
    EXPECT_EQ(v, 1e308);
    v = 5;
    EXPECT_EQ(ConvertMassPerLength(v, 1, 0), 0);  // no gravity
    EXPECT_EQ(v, 5);
    EXPECT_EQ(ConvertDensity(v, -1, 0), 0);
    EXPECT_EQ(v, 5);
    // A NaN counts as a failure as well. It is checked with isnan because NaN compares unequal
    // even to itself.
    v = NAN;
    EXPECT_EQ(ConvertDensity(v, -1, 32.2), 0);
    EXPECT_TRUE(std::isnan(v));
}

// True only if strtod consumes the whole, non-empty string, so "12" passes and "12 m" does not.
// The value is written in either case, and is meaningful only when the result is true.
bool IsNumber(const std::string& s, double& value)
{
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

TEST(UnitConversion, MetricToImperialAndBack)
{
    TParametres m = RichModel();
    const auto before = FieldsOf(m);
    const double geometryBefore[] = {m.Geometry.Up[1].X, m.Geometry.Up[1].Elev, m.Geometry.Down[0].X,
                                     m.Geometry.RockUp};

    // ConvertModelUnits takes the target system from this field, so it has to be set before the
    // call.
    m.unites = US;
    ConvertModelUnits(m);
    EXPECT_NEAR(m.Dim.L1, 60 / 0.3048, 1e-9);
    EXPECT_NEAR(m.gravity, 9.81 / 0.3048, 1e-12);
    EXPECT_NEAR(m.Reservoir.WaterWeight, 9.81 / 157.0874638462462, 1e-15);
    EXPECT_NEAR(m.Concrete.fc, 30 / 0.006894757293168361, 1e-9);
    // The mass is weighed with the metric gravity of 9.81 although the model's gravity is
    // converted in the same call: 2400 x 9.81 = 23544 N/m³, which gives about 149.9 lb/ft³. Using
    // the converted 32.185 would be wrong by the factor 1 / 0.3048.
    EXPECT_NEAR(m.Concrete.mass, 2400 * 9.81 / 157.0874638462462, 1e-9);
    EXPECT_NEAR(m.Foundation.cohesion, 250 / 47.880258980335843, 1e-12);
    EXPECT_NEAR(m.Force.Elem[0].HorForce, 100 / 14.593902937206365, 1e-12);
    EXPECT_NEAR(m.Masses.Elem[0].HorMass, 1000 * 9.81 / 14.593902937206365, 1e-9);
    EXPECT_NEAR(m.IncrementLoad.StartValue[1], 11 / 0.3048, 1e-12);
    EXPECT_EQ(m.IncrementLoad.StartValue[3], 31);  // acceleration in g
    EXPECT_NEAR(m.Statistiques.Moyenne[4], 104 / 0.3048, 1e-12);  // quantity 6: length
    EXPECT_EQ(m.Statistiques.Moyenne[11], 111);                     // quantity 5: not converted
    EXPECT_EQ(m.Foundation.Angle, 35);
    EXPECT_EQ(m.Joint.Angle[1], 5);

    m.unites = SI;
    ConvertModelUnits(m);
    const auto after = FieldsOf(m);
    ASSERT_EQ(before.size(), after.size());
    // Equal sizes together with at(), which throws on an unknown path, mean that both maps hold
    // the same fields. Numbers may differ by a relative 1e-9, so a zero must come back as exactly
    // zero; other text must match literally.
    for (const auto& [path, text] : before) {
        double a, b;
        if (IsNumber(text, a) && IsNumber(after.at(path), b))
            EXPECT_LE(std::fabs(a - b), 1e-9 * std::fabs(a)) << path;
        else
            EXPECT_EQ(text, after.at(path)) << path;
    }
    const double geometryAfter[] = {m.Geometry.Up[1].X, m.Geometry.Up[1].Elev, m.Geometry.Down[0].X,
                                    m.Geometry.RockUp};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(geometryAfter[i], geometryBefore[i], 1e-9 * geometryBefore[i]);
}

// ---- Joint ends -------------------------------------------------------------------------------

// Heel (0, 100), toe (60, 95), upstream face vertical to C = 110, sloping to (5, 130),
// vertical to the crest at 160; downstream (15, 160) -> (55, 140) -> (60, 105) -> (60, 95).
TParametres Section()
{
    TParametres m = DefaultModel();
    // The horizontal sizes place the points described above: the upstream slope ends at x = 5, the
    // crest is 10 wide and ends at 15, and the downstream break lies at 5 + 50 = 55.
    m.Dim = TDimension{60, 5, 50, 10, {100, 95, 110, 105, 130, 140, 160, 0, 0}};
    m.NJoints = 4;
    SizeJointArrays(m.Joint, m.JointLoad, 4);
    const double elevations[] = {150, 120, 97, 125};
    for (int j = 1; j <= 4; ++j) m.Joint.Elev[j] = elevations[j - 1];
    m.Joint.Angle[4] = 5;
    return m;
}

TEST(JointEnds, JointsEndOnTheFaceTheyMeet)
{
    TParametres m = Section();
    ComputeJointEnds(m);
    struct TEnds {
        double x1, y1, x2, y2;
    };
    // Worked from the section: elevation 150 is halfway down the face from (15, 160) to (55, 140),
    // so x = 35. Elevation 120 is halfway up the upstream slope, so x = 2.5. The base falls 5 over
    // 60, so it reaches 97 at x = 3 x 12 = 36.
    const TEnds expected[] = {
        {5, 150, 35, 150},                          // above E: starts at L2, meets the upper face
        {2.5, 120, 60 - 5 * 15.0 / 35, 120},        // on the upstream slope, meets the lower face
        {36, 97, 60, 97},                           // below the heel: starts on the base line
    };
    for (int j = 1; j <= 3; ++j) {
        const TEnds& e = expected[j - 1];
        EXPECT_NEAR(m.Joint.x1[j], e.x1, 1e-12) << j;
        EXPECT_NEAR(m.Joint.y1[j], e.y1, 1e-12) << j;
        EXPECT_NEAR(m.Joint.x2[j], e.x2, 1e-9) << j;
        EXPECT_NEAR(m.Joint.y2[j], e.y2, 1e-9) << j;
        EXPECT_NEAR(m.Joint.Length[j], std::hypot(e.x2 - e.x1, e.y2 - e.y1), 1e-9) << j;
    }
    // The inclined joint ends on its own line, on the lower downstream face.
    const double slope = std::tan(5 * std::numbers::pi / 180);
    // Elev is the height of the upstream end, and a positive angle raises the joint downstream.
    // Joint 4 therefore meets the lower face near (56.5, 129.6), not at the 57.1 a horizontal
    // joint would reach, and its end has to satisfy both lines.
    EXPECT_NEAR(m.Joint.y2[4] - 125, slope * (m.Joint.x2[4] - m.Joint.x1[4]), 1e-9);
    EXPECT_NEAR(m.Joint.x2[4], 60 - 5 * (m.Joint.y2[4] - 105) / 35, 1e-9);

    // Joint 0 is derived from the section's heel and toe, although no elevation was entered for
    // it. Its Elev is that of the heel, and its angle is negative, about -4.8 degrees, because the
    // toe lies lower.
    EXPECT_EQ(m.Joint.x1[0], 0);
    EXPECT_EQ(m.Joint.y1[0], 100);
    EXPECT_EQ(m.Joint.x2[0], 60);
    EXPECT_EQ(m.Joint.y2[0], 95);
    EXPECT_EQ(m.Joint.Elev[0], 100);
    EXPECT_DOUBLE_EQ(m.Joint.Length[0], std::sqrt(60.0 * 60 + 25));
    EXPECT_DOUBLE_EQ(m.Joint.Angle[0], std::atan(-5.0 / 60) * 180 / std::numbers::pi);
    EXPECT_EQ(m.Joint.mat[0], 0);
}

// ---- Defaults ---------------------------------------------------------------------------------

TEST(Defaults, NewModel)
{
    TParametres m;
    // The date comes from the function passed in, so a fixed one makes the result repeatable.
    SetDefaultParameters(m, [] { return 45000.0; });
    EXPECT_EQ(m.Infos.date, 45000);
    EXPECT_EQ(m.FileVersion.Number(), 2000901);
    EXPECT_EQ(m.Joint.Elev.Length(), 1);
    EXPECT_EQ(m.JointLoad.Wv.Length(), 1);
    // The material count is 0, yet two entries exist, and entry 0 already holds the base joint's
    // properties.
    EXPECT_EQ(m.JointMaterials.Length(), 2);
    EXPECT_EQ(m.NJointMaterials, 0);
    EXPECT_EQ(m.Cracks.Up.Length(), 1);
    EXPECT_EQ(m.DrainEfficiency.Joint.Length(), 1);
    EXPECT_EQ(m.Concrete.ft, 3);
    EXPECT_EQ(m.Foundation.FailureAngle, 30);
    EXPECT_EQ(m.JointMaterials[0].nom.ToString(), "Base joint");
    EXPECT_EQ(m.JointMaterials[0].peak.angle, 55);
    EXPECT_EQ(m.JointMaterials[0].residual.ShearCurve, scContinue);
    EXPECT_EQ(m.Cracking.InitiationSF[2], 2);
    EXPECT_EQ(m.Cracking.UpliftState[3], 1);
    EXPECT_EQ(m.SafetyFactors.Usual.Compression, 1.0 / 3.0);
    EXPECT_EQ(m.SafetyFactors.Seismic2.Tension, 1 / 1.1);
    EXPECT_EQ(m.Drainage.effectiveness, 2.0 / 3.0);
    EXPECT_EQ(m.ChopraC.tranches, 201);
    EXPECT_EQ(m.ChopraCombination, ccSRSS);
    EXPECT_TRUE(m.Donnees.IsEmpty());
    EXPECT_EQ(m.Statistiques.NombreAnalyses, 50000);
    EXPECT_EQ(m.Statistiques.FichierOutCDF.ToString(), "PDF_CDF.out");
    EXPECT_TRUE(m.Statistiques.Resultats[7]);
    EXPECT_FALSE(m.Statistiques.Resultats[2]);
    EXPECT_EQ(m.Statistiques.Distribution[11], 1);
    EXPECT_EQ(m.DebrisFlottant.Elev, -1);
    EXPECT_EQ(m.UserDefinedPDF.number[5], 1);
    EXPECT_EQ(m.UserDefinedPDF.elem[5].Length(), 1);
    EXPECT_EQ(m.IncrementLoad.Loading, 1);
    EXPECT_TRUE(m.IncrementLoad.Resultats[4]);
    EXPECT_FALSE(m.IncrementLoad.Resultats[2]);
    EXPECT_EQ(m.IncrementLoad.FichierOutput.ToString(), "Incremental.out");
    EXPECT_EQ(m.IncrementalResult.histogramme[10].Length(), 1);
    for (int i = 1; i <= 22; ++i) {
        // Stops the test at an empty reference, which the next line would otherwise dereference.
        ASSERT_TRUE(m.StatResult.histogramme[i]);
        EXPECT_EQ(m.StatResult.histogramme[i]->NrOfElem(), 1);
    }
}

TEST(Defaults, EachCallCreatesNewHistograms)
{
    TParametres m = DefaultModel();
    // Holding a reference keeps the old histogram alive while the defaults are set again, so the
    // new one cannot reuse its memory and the comparison shows a distinct object.
    TVectorRef kept = m.StatResult.histogramme[1];
    SetStatisticsDefaults(m.Statistiques, m.DebrisFlottant, m.StatResult, m.UserDefinedPDF);
    EXPECT_NE(m.StatResult.histogramme[1], kept);
    EXPECT_EQ(kept->NrOfElem(), 1);  // still alive for whoever refers to it
}

TEST(Defaults, ImperialModelHoldsTheConvertedDefaults)
{
    TParametres m = DefaultModel();
    m.unites = US;
    ConvertModelUnits(m);
    EXPECT_NEAR(m.gravity, 32.185, 1e-3);
    EXPECT_NEAR(m.Reservoir.WaterWeight, 0.06245, 1e-5);
}

TEST(Defaults, SystemDateIsAWholeDay)
{
    TDateTime today = SystemDate();
    // A date value counts days, with the time of day as its fraction, so equality with its floor
    // means that no time is included.
    EXPECT_EQ(today, std::floor(today));
    EXPECT_GT(today, 45000);  // after 2023
}

}  // namespace
