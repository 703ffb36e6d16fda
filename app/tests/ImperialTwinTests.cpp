// A model and its twin in the other unit system, as the units box makes it, give the same
// results: the conversion rests on the exact foot and pound-force, and a mass becomes the
// pounds that weigh what it weighs with the model's gravity.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "engine/Fichier.h"
#include "tools/SampleModel.h"

namespace {

constexpr double Ft = 0.3048, KipPerFt = 4.4482216152605 / 0.3048;  // kN/m per kip/ft
constexpr double Ksf = 4.4482216152605 / (0.3048 * 0.3048);           // kPa per ksf

// The static combinations: usual, flood and post-seismic.
constexpr int StaticCases[] = {1, 2, 7};

// The model as its file holds it, read back: its inputs in arrays it shares with no copy.
TParametres OwnCopy(const TParametres& model)
{
    const String file((std::filesystem::temp_directory_path() /
                       ("imperial-twin-" + std::to_string(::getpid()) + ".dam")).string());
    TParametres image = model;
    EXPECT_TRUE(SaveModelFile(file, image));
    TDamFileHostHeadless host;
    LectureFichier1_0(host, file);
    EXPECT_TRUE(host.ProceedFlag());
    std::filesystem::remove(file.ToUtf8());
    return host.Model;
}

TParametres Analysed(const TParametres& model)
{
    TParametres m = OwnCopy(model);
    TSilentAnalysisHost host;
    RunAnalysis(m, host);
    return m;
}

TParametres Converted(const TParametres& model, TUnites to)
{
    TParametres m = OwnCopy(model);
    m.unites = to;
    ConvertModelUnits(m);
    return m;
}

// A result of the metric model and of its twin, in metric units (the twin's value times f).
void ExpectSame(const std::string& what, double metric, double twin, double f)
{
    const double t = twin * f;
    EXPECT_LE(std::fabs(metric - t), 1e-6 * std::fabs(metric) + 1e-9) << what << ": " << metric << " vs " << t;
}

// Every result of every joint in the static combinations.
void ExpectSameResults(const TParametres& metric, const TParametres& twin, bool imperial)
{
    ASSERT_EQ(metric.NJoints, twin.NJoints);
    const double force = imperial ? KipPerFt : 1, length = imperial ? Ft : 1, stress = imperial ? Ksf : 1;
    for (int c : StaticCases) {
        if (!metric.LoadCombination.Selected[c]) continue;
        for (int j = 0; j <= metric.NJoints; ++j) {
            const std::string at = "[" + std::to_string(c) + "][" + std::to_string(j) + "]";
            const TJoint &a = metric.Joint, &b = twin.Joint;
            ExpectSame("Normal" + at, a.Resultants.Normal[c][j], b.Resultants.Normal[c][j], force);
            ExpectSame("Shear" + at, a.Resultants.Shear[c][j], b.Resultants.Shear[c][j], force);
            ExpectSame("Moment" + at, a.Resultants.Moment[c][j], b.Resultants.Moment[c][j], force * length);
            ExpectSame("Position" + at, a.Resultants.Position[c][j], b.Resultants.Position[c][j], 1);  // percent
            const std::pair<const TUpDownDynamic*, const TUpDownDynamic*> stresses[] = {
                {&a.Stress.normal, &b.Stress.normal},
                {&a.Stress.shear, &b.Stress.shear},
                {&a.Stress.principal, &b.Stress.principal}};
            for (const auto& [x, y] : stresses) {
                ExpectSame("Stress up" + at, x->Up[c][j], y->Up[c][j], stress);
                ExpectSame("Stress down" + at, x->Down[c][j], y->Down[c][j], stress);
            }
            const TSafetyFactor &fa = a.SafetyFactor, &fb = b.SafetyFactor;
            ExpectSame("Peak sliding" + at, fa.Sliding.Peak[c][j], fb.Sliding.Peak[c][j], 1);
            ExpectSame("Residual sliding" + at, fa.Sliding.Residual[c][j], fb.Sliding.Residual[c][j], 1);
            ExpectSame("Overturning up" + at, fa.Overturning.Up[c][j], fb.Overturning.Up[c][j], 1);
            ExpectSame("Overturning down" + at, fa.Overturning.Down[c][j], fb.Overturning.Down[c][j], 1);
            ExpectSame("Uplifting" + at, fa.Uplifting[c][j], fb.Uplifting[c][j], 1);
            ExpectSame("Crack up" + at, a.CrackLength.Up[c][j], b.CrackLength.Up[c][j], 1);
            ExpectSame("Crack down" + at, a.CrackLength.Down[c][j], b.CrackLength.Down[c][j], 1);
        }
    }
}

struct TTwinCase {
    const char* Name;
    TParametres Model;
};

std::vector<TTwinCase> TwinCases()
{
    TParametres sample = SampleModel();
    sample.Statistiques.AnalysesDemandees = false;
    sample.IncrementLoad.PerformAnalysis = false;
    // The same dam where gravity is weaker, on a foundation whose rock wedge resists sliding.
    TParametres wedge = sample;
    wedge.gravity = 9.7;
    wedge.Foundation.ShearStrength = true;
    return {{"sample", sample}, {"weak gravity, rock wedge", wedge}};
}

}  // namespace

TEST(ImperialTwin, GivesTheMetricResultsInEveryStaticCase)
{
    for (const TTwinCase& t : TwinCases()) {
        SCOPED_TRACE(t.Name);
        const TParametres metric = Analysed(t.Model);
        ASSERT_TRUE(metric.LoadCombination.Selected[1]);
        ASSERT_NE(metric.Joint.Resultants.Normal[1][0], 0);
        const TParametres imperial = Converted(t.Model, US);
        ExpectSameResults(metric, Analysed(imperial), true);
        // And back: the metric model again.
        ExpectSameResults(metric, Analysed(Converted(imperial, SI)), false);
    }
}

// An imperial model converted to metric and back gives its own results again.
TEST(ImperialTwin, AnImperialModelGivesItsResultsBackAfterMetric)
{
    for (const TTwinCase& t : TwinCases()) {
        SCOPED_TRACE(t.Name);
        const TParametres imperial = Converted(t.Model, US);
        const TParametres metric = Converted(imperial, SI);
        const TParametres again = Analysed(Converted(metric, US));
        ExpectSameResults(Analysed(metric), again, true);
        ExpectSameResults(Analysed(imperial), again, false);
    }
}
