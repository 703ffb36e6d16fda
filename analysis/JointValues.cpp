// The plotted values of a joint and the joint text report.
#include "analysis/JointValues.h"

#include <cmath>

#include "analysis/AnalysisRun.h"
#include "engine/JointAnalysis.h"
#include "platform/rtl/RtlMath.h"

namespace {

// The uplift profile points kept for the report: the first one, then each that differs from
// the one before and is not the origin.
Integer KeepUpliftPoints(const TParametres& model, int k, int j, TGraphicValues& values)
{
    const TPressure& pressure = model.Joint.Pressure;
    Integer kept = 0;
    // Each point is compared with its predecessor in the profile, kept or not. The points (0, 50),
    // (0, 50), (2, 30), (0, 0) leave (0, 50) and (2, 30). The first point skips the test, so it is
    // kept even at the origin.
    for (int p = 1; p <= 8; ++p) {
        const double x = pressure.x[p][k][j], u = pressure.p[p][k][j];
        if (p > 1) {
            const double xBefore = pressure.x[p - 1][k][j], uBefore = pressure.p[p - 1][k][j];
            if ((x == xBefore && u == uBefore) || (x == 0 && u == 0)) continue;
        }
        // Slots fill from 0 without gaps, so the returned count is all a reader needs to walk both
        // groups. The pressure goes in as the model holds it, without the load combination's
        // uplift factor.
        values[2][kept] = x;
        values[3][kept] = u;
        ++kept;
    }
    return kept;
}

}  // namespace

double SymmetricRangeHigh(double m)
{
    // Written as a negation so that a NaN, which fails every comparison, also ends here. Zero and
    // infinity must not reach the logarithm either.
    if (!(m > 0) || !std::isfinite(m)) return 1;
    const double l = std::log10(m);
    // Truncation goes toward zero, so from 1 up the mantissa lies in 1..10, but below 1 it lies
    // between 0.1 and 1. For 0.02 the logarithm is about -1.7, e is -1 and the mantissa 0.2;
    // adding 0.5 and rounding gives 1, so the range ends at 0.1.
    const double e = std::trunc(l);
    const double mantissa = std::pow(10.0, l - e);
    return static_cast<double>(Round(mantissa + 0.5)) * std::pow(10.0, e);
}

Integer AxisDecimalPlaces(double low, double high)
{
    const double d = high - low;
    if (d >= 1 || d == 0) return 1;
    // A width of 0.5 has a logarithm of about -0.3, rounded to 0, and gives 2 places; 0.05 gives
    // -1 and 3 places. The low end must not exceed the high one, as a negative width has no
    // logarithm.
    return static_cast<Integer>(std::abs(Round(std::log10(d)))) + 2;
}

// Fills the result in one pass. The failure check comes first because it decides whether the
// normal stresses and the shear curve count; m then grows with each diagram's largest magnitude
// and becomes the plot range at the end.
TJointPlotValues JointPlotValues(TParametres& model, int k, int j)
{
    TJointPlotValues r;
    const TJoint& joint = model.Joint;
    const double L = joint.Length[j];

    // The normal stresses act on the compressed part of the joint.
    const double sU = joint.Stress.normal.Up[k][j], sD = joint.Stress.normal.Down[k][j];
    r.Values[0][0] = joint.Compression.Up[k][j] * L;
    // Compression.Down is measured back from the downstream end as a fraction of zero or less:
    // -0.25 on a joint 20 long puts this end of the diagram at 15.
    r.Values[0][1] = (1 + joint.Compression.Down[k][j]) * L;
    r.Values[1][0] = sU;
    r.Values[1][1] = sD;
    TJointPlotChecks& checks = r.Checks;
    checks.Failure = JointFailure(model, k, j);
    const bool stresses = checks.Failure == jfNone;
    // A joint that fails adds nothing to the range, yet its two stresses stay in Values, so a
    // reader must look at Checks.Failure before using them.
    double m = stresses ? std::max(std::fabs(sU), std::fabs(sD)) : 0;
    checks.StressFailed[0] = stresses && StressFails(model, k, j, sU);
    checks.StressFailed[1] = stresses && StressFails(model, k, j, sD);

    const double f = model.LoadCombination.U[k];
    r.Uplift = model.JointLoad.U[k][j] != 0 && f != 0;
    if (r.Uplift) {
        r.NUplifts = KeepUpliftPoints(model, k, j, r.Values);
        // All eight points count here, including those KeepUpliftPoints drops, and with the
        // combination's factor applied.
        for (int p = 1; p <= 8; ++p) m = std::max(m, std::fabs(joint.Pressure.p[p][k][j] * f));
    }

    const double shear = joint.Resultants.Shear[k][j];
    if (shear != 0) {
        TShearDistribution tau;
        // Runs for cracked joints too, because it also updates stresses in the model; only the
        // curve below is limited to uncracked joints. With zero shear it is not called and those
        // stresses stay as they were.
        ComputeShearDistribution(model, k, j, tau);
        if (stresses && joint.CrackLength.Up[k][j] == 0 && joint.CrackLength.Down[k][j] == 0) {
            // t runs from the downstream end towards upstream.
            for (int p = 0; p <= 10; ++p) {
                const double t = p * L / 10;
                const double value = tau.A0 + tau.A1 * t + tau.A2 * t * t;
                // The slot index runs against p so that positions rise from the upstream end. With
                // L = 20, p = 3 gives t = 6, stored in slot 7 at position 14; p = 10 lands in slot
                // 0 at position 0.
                r.Values[4][10 - p] = L - t;
                r.Values[5][10 - p] = value;
                m = std::max(m, std::fabs(value));
            }
            r.ShearCurve = true;
        }
    }
    r.RangeHigh = SymmetricRangeHigh(m);

    TGlobalValues& g = r.GlobalValues;
    g.Load = k;
    g.Joint = j;
    g.N = joint.Resultants.Normal[k][j];
    g.V = shear;
    g.U = model.JointLoad.U[k][j] * f;
    g.M = joint.Resultants.Moment[k][j];
    g.ResPos = joint.Resultants.Position[k][j];
    g.crackup = joint.CrackLength.Up[k][j] * 100;
    // The negative multiplier turns the downstream fraction into a positive percentage: -0.25
    // becomes 25.
    g.crackdown = joint.CrackLength.Down[k][j] * -100;
    g.PSSF = joint.SafetyFactor.Sliding.Peak[k][j];
    g.RSSF = joint.SafetyFactor.Sliding.Residual[k][j];
    g.OSFup = joint.SafetyFactor.Overturning.Up[k][j];
    g.OSFdown = joint.SafetyFactor.Overturning.Down[k][j];
    g.USF = joint.SafetyFactor.Uplifting[k][j];
    const TFactors& required = RequiredFactors(model, k);
    // This order is also the order of the factor lines in JointReportLines, which reads
    // FactorFailed by the same index; change both together. The two overturning directions share
    // one required value.
    const double factors[5][2] = {{g.PSSF, required.Peak},
                                  {g.RSSF, required.Residual},
                                  {g.OSFup, required.Overturning},
                                  {g.OSFdown, required.Overturning},
                                  {g.USF, required.Uplifting}};
    for (int i = 0; i < 5; ++i) checks.FactorFailed[i] = FactorFails(factors[i][0], factors[i][1]);
    return r;
}

std::vector<String> JointReportLines(const TJointPlotValues& values, const TFormatSettings& settings)
{
    static const char* const combinations[NLoadCases] = {
        "Load combination = usual",
        "Load combination = flood",
        "Load combination = seismic #1 - stress analysis",
        "Load combination = seismic #1 - stability analysis",
        "Load combination = seismic #2 - stress analysis",
        "Load combination = seismic #2 - stability analysis",
        "Load combination = post-seismic"};
    const TGlobalValues& g = values.GlobalValues;
    const TGraphicValues& v = values.Values;
    auto number = [&settings](const char* format, double value) { return Format(format, {value}, settings); };
    const TJointPlotChecks& checks = values.Checks;
    auto marked = [](const String& text, bool failed) { return failed ? text + FailedMark : text; };
    auto pair = [&](double position, double value) {
        return Format("%12.6f   %12.6f", {position, value}, settings);
    };

    // Values of no load case are no joint's results.
    if (g.Load < 1 || g.Load > NLoadCases) return {NoCombinationAnalysed};
    // The range test above must stay ahead of this lookup: cases count from 1, the table from 0.
    std::vector<String> lines{combinations[g.Load - 1]};
    lines.push_back(g.Joint == 0 ? String("Joint number = Base") : Format("Joint number = %d", {g.Joint}));
    lines.push_back(String());
    lines.push_back("******    C R A C K   L E N G T H S    ******");
    lines.push_back(number("Upstream crack   = %12.6f%%", g.crackup));
    lines.push_back(number("Downstream crack = %12.6f%%", g.crackdown));
    lines.push_back(String());
    lines.push_back("******  N O R M A L   S T R E S S E S  ******");
    // The heading is written either way; a failed joint gets the reason in place of its two end
    // stresses.
    if (checks.Failure != jfNone) {
        lines.push_back(String("    No stresses: ") + JointFailureText(checks.Failure));
    } else {
        lines.push_back("    Position         Stress");
        for (int end = 0; end < 2; ++end)
            lines.push_back(marked(pair(v[0][end], v[1][end]), checks.StressFailed[end]));
    }
    lines.push_back(String());
    lines.push_back("****** U P L I F T   P R E S S U R E S ******");
    lines.push_back("    Position       Pressure");
    // Only the first NUplifts slots hold points. Without uplift the count is 0 and the section
    // keeps just its headings, whereas the shear section below is left out whole.
    for (Integer i = 0; i < values.NUplifts; ++i) lines.push_back(pair(v[2][i], v[3][i]));
    if (values.ShearCurve) {
        lines.push_back(String());
        lines.push_back("******   S H E A R   S T R E S S E S   ******");
        lines.push_back("    Position         Stress");
        for (int i = 0; i <= 10; ++i) lines.push_back(pair(v[4][i], v[5][i]));
    }
    lines.push_back(String());
    lines.push_back("****** G L O B A L   F O R C E S   &   M O M E N T S ******");
    lines.push_back(number("Normal force =        %14.5f", g.N));
    lines.push_back(number("Shear force =         %14.5f", g.V));
    lines.push_back(number("Uplift force =        %14.5f", g.U));
    lines.push_back(number("Moments =             %14.5f", g.M));
    lines.push_back(number("Resultant position. = %14.5f%% from U/S", g.ResPos));
    lines.push_back(String());
    lines.push_back("******    S A F E T Y   F A C T O R S    ******");
    struct TFactorLine {
        const char* Label;
        double Value;
    };
    const TFactorLine factors[5] = {{"Peak sliding safety factor =                  ", g.PSSF},
                                    {"Residual sliding safety factor =              ", g.RSSF},
                                    {"Overturning safety factor toward upstream =   ", g.OSFup},
                                    {"Overturning safety factor toward downstream = ", g.OSFdown},
                                    {"Uplifting safety factor =                     ", g.USF}};
    for (int i = 0; i < 5; ++i) {
        const TFactorLine& f = factors[i];
        // Shortening large values affects the text only; the failure mark comes from the check
        // made earlier on the full number.
        const String value = f.Value >= 100 ? String(">100") : number("%10.6f", f.Value);
        lines.push_back(marked(String(f.Label) + value, checks.FactorFailed[i]));
    }
    return lines;
}
