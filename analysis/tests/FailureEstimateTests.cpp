// The failure estimate of a Monte-Carlo study checked against a study whose failure
// probability is known exactly. Only the peak cohesion of the output joint is drawn, so each
// simulation analyses the joint again with its cracks as they are, and the peak sliding
// safety factor grows with the cohesion alone: it is below 1 exactly for the cohesions below
// the one, c*, at which it reaches 1. The exact probability of failure is then the
// probability that the drawn cohesion is below c*, which the distribution gives in closed
// form. The estimate, its standard error, its 95 % interval and the reliability index are
// checked in the model, in the summary grid and in the results file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ResultTables.h"
#include "analysis/Statistic.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "numerics/VEZ_vector.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double z975 = 1.959963984540054;  // the standard normal quantile of 0.975
constexpr int PeakSliding = 3;               // the result of the peak sliding safety factor
constexpr int Row = 1;                       // the study's row that draws the cohesion

// The standard normal distribution function.
double Phi(double x)
{
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

// The value printed with `significant` digits, read back, is the expected one to half a unit
// of its last digit; a value without a finite number is written as no value.
void ExpectPrinted(double printed, double expected, int significant, const std::string& what)
{
    if (std::isinf(expected)) {
        EXPECT_TRUE(std::isnan(printed)) << what << ": " << printed;
        return;
    }
    if (expected == 0) {
        EXPECT_EQ(printed, expected) << what;
        return;
    }
    const double halfUnit = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - (significant - 1));
    EXPECT_NEAR(printed, expected, halfUnit * (1 + 1e-9)) << what;
}

// A host that keeps the study's samples of the drawn cohesion and of the peak sliding safety
// factor, and presses stop after `stopAfter` simulations (never for 0).
class SampleKeepingHost : public TSilentLongRunHost {
public:
    SampleKeepingHost(TParametres& model, int stopAfter) : FModel(model), FStopAfter(stopAfter) {}
    void ProcessPendingEvents() override
    {
        if (!Drawn) {
            Drawn = FModel.AnalysesStatistiques[StatIndex(StatInputs, Row)];
            Sliding = FModel.AnalysesStatistiques[StatIndex(StatResults, PeakSliding)];
        }
        if (++FSteps == FStopAfter)
            Proceed = false;
    }
    TVectorRef Drawn, Sliding;

private:
    TParametres& FModel;
    int FStopAfter, FSteps = 0;
};

// One study: the distribution of the peak cohesion (kPa), the simulations requested and
// those after which stop is pressed (0: none).
struct TCohesionStudy {
    const char* What;
    Byte Distribution;  // 0 uniform, 1 normal, 2 log-normal
    double Mean, Deviation, Low, High;
    int Simulations, StopAfter;
};

class FailureEstimateTest : public ::testing::Test {
protected:
    // The analysed study model where the lift joints slide on a friction angle of 30 degrees:
    // a study of joint 1 for the flood combination that draws the peak cohesion of its
    // material and records the results that have a failure probability, into the results
    // file only.
    TParametres Model(const TCohesionStudy& c)
    {
        TParametres m = StudyModel();
        m.JointMaterials[1].peak.angle = 30;
        TStatistiques& st = m.Statistiques;
        st.AnalysesDemandees = true;
        st.NombreAnalyses = c.Simulations;
        st.OutputJoint = 1;
        st.Combination = 2;
        st.Selection[Row] = true;
        st.NumeroParametre[Row] = 2;  // peak cohesion
        st.Distribution[Row] = c.Distribution;
        st.Moyenne[Row] = c.Mean;
        st.Deviation[Row] = c.Deviation;
        st.Minimum[Row] = c.Low;
        st.Maximum[Row] = c.High;
        for (int q = 1; q <= NRandomVariables; ++q)
            st.Resultats[q] = HasFailureProbability(q);
        st.SauverParametres = st.SauverInputCDF = st.SauverOutPutCDF = false;
        st.SauverResultats = true;
        st.FichierOutput = Folder / "Statistic.out";
        return Analysed(m);
    }

    // The peak sliding safety factor at cohesion x, from a study of one simulation whose
    // distribution holds x only.
    static double SlidingFactorAt(TParametres m, double x)
    {
        TStatistiques& st = m.Statistiques;
        st.NombreAnalyses = 1;
        st.Distribution[Row] = 0;
        st.Minimum[Row] = st.Maximum[Row] = x;
        st.SauverResultats = false;
        TSilentLongRunHost host;
        StatisticalAnalyses(m, host, TFormatSettings::English());
        EXPECT_EQ(host.Warnings, std::vector<String>{});
        return m.StatResult.moyenne[StatIndex(StatResults, PeakSliding)];
    }

    // c*: the smallest cohesion whose peak sliding safety factor is not below 1, by bisection
    // to neighbouring numbers.
    static double CriticalCohesion(const TParametres& m)
    {
        double fails = 0, holds = 400;
        EXPECT_LT(SlidingFactorAt(m, fails), 1);
        EXPECT_GE(SlidingFactorAt(m, holds), 1);
        while (std::nextafter(fails, holds) < holds) {
            const double middle = fails + (holds - fails) / 2;
            (SlidingFactorAt(m, middle) < 1 ? fails : holds) = middle;
        }
        return holds;
    }

    ScratchFolder Folder;
};

// The probability that the study draws a cohesion below x. The generator draws from a table
// of 1000 bins over the bounds, linear within a bin and falling to 0 over the last one: a
// uniform density carries 1/2 of a bin less than the bounds span. A normal density (of the
// cohesion, or of its logarithm for the log-normal one) is truncated at the bounds; the
// bounds here lie far enough in its tails that the table differs from it by less than 10^-5
// of the probability.
double ProbabilityBelow(const TCohesionStudy& c, double x)
{
    if (x <= c.Low)
        return 0;
    if (x >= c.High)
        return 1;
    if (c.Distribution == 0) {
        const double bins = 1000, width = (c.High - c.Low) / bins;
        EXPECT_LT(x, c.High - width) << "below the last bin";
        return (x - c.Low) / (width * (bins - 0.5));
    }
    double m = c.Mean, s = c.Deviation, lo = c.Low, hi = c.High;
    if (c.Distribution == 2) {
        s = std::sqrt(std::log(1 + (c.Deviation * c.Deviation) / (c.Mean * c.Mean)));
        m = std::log(c.Mean) - s * s / 2;
        lo = std::log(lo);
        hi = std::log(hi);
        x = std::log(x);
    }
    const double below = Phi((lo - m) / s);
    return (Phi((x - m) / s) - below) / (Phi((hi - m) / s) - below);
}

TEST_F(FailureEstimateTest, EstimatesOfAStudyWhoseFailureProbabilityIsKnown)
{
    const TCohesionStudy cases[] = {
        {"uniform, c* inside", 0, 0, 0, 0, 400, 20000, 0},
        {"uniform, stopped after 5000", 0, 0, 0, 0, 400, 20000, 5000},
        {"uniform, entirely above c*: no failure", 0, 0, 0, 150, 400, 20000, 0},
        {"uniform, entirely below c*: every simulation fails", 0, 0, 0, 20, 100, 20000, 0},
        {"normal, truncated 1.5 deviations below the mean and 4 above", 1, 150, 60, 60, 390, 20000, 0},
        {"log-normal, truncated", 2, 150, 60, 60, 600, 20000, 0},
    };
    const TFormatSettings english = TFormatSettings::English();
    for (const TCohesionStudy& c : cases) {
        SCOPED_TRACE(c.What);
        TParametres m = Model(c);
        const double critical = CriticalCohesion(m);
        RandSeed = StartupRandSeed;
        SampleKeepingHost host(m, c.StopAfter);
        StatisticalAnalyses(m, host, TFormatSettings::English());
        ASSERT_EQ(host.Warnings, std::vector<String>{});
        ASSERT_TRUE(host.Drawn && host.Sliding);
        const int n = c.StopAfter > 0 ? c.StopAfter : c.Simulations;
        ASSERT_EQ(m.StatResult.simulations, n);

        // Every simulation fails exactly when its cohesion is below c*.
        int below = 0;
        for (int i = 1; i <= n; ++i) {
            const bool fails = host.Sliding->GetVal(i) < 1;
            EXPECT_EQ(fails, host.Drawn->GetVal(i) < critical) << "simulation " << i;
            below += fails ? 1 : 0;
        }

        const std::vector<std::string> lines = ReadCrLfLines(Folder / "Statistic.out");
        ASSERT_EQ(lines.size(), static_cast<size_t>(n) + 11);
        std::vector<std::vector<double>> summary;  // Pf, standard error, lower, upper, beta
        for (int k = 6; k <= 10; ++k)
            summary.push_back(Columns(lines[static_cast<size_t>(n + k)], 15));
        const TResultTable grid = LoadTable(m, 16, english);

        // The other results with a failure probability do not depend on the cohesion and
        // never fail in this model: their Pf is exactly 0.
        for (int q = 1; q <= NRandomVariables; ++q) {
            if (!HasFailureProbability(q))
                continue;
            SCOPED_TRACE("result " + std::to_string(q));
            const double exact = q == PeakSliding ? ProbabilityBelow(c, critical) : 0;
            const double pf = m.StatResult.performance[StatIndex(StatResults, q)];
            EXPECT_EQ(pf, q == PeakSliding ? static_cast<double>(below) / n : 0.0);

            // The estimate of the exact Pf, within 4 of its standard errors; 0 and 1 exactly.
            if (exact == 0 || exact == 1)
                EXPECT_EQ(pf, exact);
            else
                EXPECT_LE(std::fabs(pf - exact), 4 * std::sqrt(exact * (1 - exact) / n)) << exact;

            // Its standard error and 95 % interval in closed form, the rule of three at 0 and 1.
            const double se = std::sqrt(pf * (1 - pf) / n);
            const double lower = pf == 0 ? 0 : pf == 1 ? 1 - 3.0 / n : std::max(pf - z975 * se, 0.0);
            const double upper = pf == 0 ? 3.0 / n : pf == 1 ? 1 : std::min(pf + z975 * se, 1.0);
            const TFailureEstimate e = FailureEstimate(pf, n);
            EXPECT_EQ(e.Pf, pf);
            EXPECT_NEAR(e.StandardError, se, 1e-15);
            EXPECT_NEAR(e.Lower, lower, 1e-15);
            EXPECT_NEAR(e.Upper, upper, 1e-15);
            EXPECT_LE(e.Lower, exact);
            EXPECT_GE(e.Upper, exact);
            // beta: Phi(-beta) = Pf; without failure +INF, when all fail -INF (written as no
            // value).
            if (pf == 0 || pf == 1)
                EXPECT_EQ(e.Beta, pf == 0 ? inf : -inf);
            else
                EXPECT_NEAR(Phi(-e.Beta), pf, 1e-14 * pf);
            const double beta = e.Beta;

            // The grid's columns 1 - Pf, Pf, standard error, lower, upper and beta, 7 digits.
            const double shown[] = {1 - pf, pf, se, lower, upper, beta};
            const Integer row = ResultTableFixedRows + q - 1;
            for (Integer col = 5; col <= 10; ++col)
                ExpectPrinted(StudyValue(grid.Cell(col, row).ToUtf8()), shown[col - 5], 7,
                              "grid column " + std::to_string(col));
            // The file's summary lines Pf .. beta, 9 digits (8 when negative).
            const double written[] = {pf, se, lower, upper, beta};
            for (size_t k = 0; k < summary.size(); ++k) {
                ASSERT_EQ(summary[k].size(), 7u);
                ExpectPrinted(summary[k][static_cast<size_t>(q - 1)], written[k], written[k] < 0 ? 8 : 9,
                              "file summary line " + std::to_string(k + 6));
            }
        }
    }
}

// beta = -invPhi(Pf) against the standard normal quantiles of the tables.
TEST(ReliabilityIndexTest, KnownQuantiles)
{
    const struct {
        double Pf, Beta;
    } cases[] = {
        {1e-7, 5.199337582},  {1e-6, 4.753424309},  {1e-5, 4.264890794},  {1e-4, 3.719016485},
        {0.001, 3.090232306}, {0.01, 2.326347874},  {0.025, 1.959963985}, {0.05, 1.644853627},
        {0.1, 1.281551566},   {0.25, 0.6744897502}, {0.5, 0},             {0.9, -1.281551566},
        {0.975, -1.959963985}, {0.999, -3.090232306},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FailureEstimate(c.Pf, 1000000).Beta, c.Beta, 5e-10) << c.Pf;
}

} // namespace
