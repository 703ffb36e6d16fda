#include "analysis/Statistic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <numbers>

#include "analysis/CombinationAnalysis.h"
#include "engine/JointAnalysis.h"
#include "engine/Loads.h"
#include "engine/ModelBounds.h"
#include "numerics/VEZ_statis.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/MemoryStatus.h"

namespace {

// ---- Labels of the text files ------------------------------------------------------------

// By quantity code 1..14 of an input row.
const char* const InputLabels[] = {
    "ft             ", "c (peak)       ", "c (res.)       ", "friction peak  ", "friction res   ",
    "Norm. U/S res. ", "Add. Flood U/S ", "Silt elev.     ", "Silt weight    ", "Drain effic.   ",
    "Float. debris  ", "Ice load       ", "Last force     ", "Peak Hor. Acc. "};
const char* const InputDensityLabels[] = {
    "ft         PDF      CDF      ", "c(peak)    PDF      CDF      ", "c(res.)    PDF      CDF      ",
    "Ang(peak)  PDF      CDF      ", "Ang(res )  PDF      CDF      ", "Norm. res. PDF      CDF      ",
    "Flood add. PDF      CDF      ", "Silt elev. PDF      CDF      ", "Silt weig. PDF      CDF      ",
    "Drain eff. PDF      CDF      ", "Fl. Debris PDF      CDF      ", "Ice load   PDF      CDF      ",
    "Last force PDF      CDF      ", "P. Hor Acc PDF      CDF      "};
// By result 1..11.
const char* const ResultLabels[] = {
    "U/S crack (%)  ", "D/S crack (%)  ", "SSF peak       ", "SSF residual   ", "OSF toward U/S ",
    "OSF toward D/S ", "Uplifting SF   ", "Nor max stress ", "Nor min stress ", "Resultant (%)  ",
    "Final uplift   "};
const char* const ResultDensityLabels[] = {
    "U/S crack  PDF    CDF    ",   "D/S crack  PDF    CDF    ",   "SSF (peak) PDF     CDF     ",
    "SSF (res.) PDF     CDF     ", "OSF ->U/S  PDF     CDF     ", "OSF ->D/S  PDF     CDF     ",
    "Uplift SF  PDF     CDF     ", "max comp.  PDF     CDF     ", "Max tens.  PDF     CDF     ",
    "Resultant  PDF     CDF     ", "F. Uplift  PDF     CDF     "};

// By quantity code 0..14, as the rows of the input window list them.
const char* const QuantityNames[] = {
    "None                     ", "Tensile strength (ft)    ", "Cohesion (peak)          ", "Cohesion (residual)      ",
    "Peak Friction coefficient", "Res. Friction coefficient", "Normal U/S reservoir elev", "U/S Res. increase (Flood)",
    "Silt Elevation           ", "Silt volumetric weight   ", "Drain Efficiency (ke)    ", "Floating debris          ",
    "Ice load                 ", "Last applied force       ", "Hor. peak ground acceler."};

// The label of code (1..count) in the table; none for a code outside it.
template <size_t N>
const char* LabelOf(const char* const (&labels)[N], int code)
{
    return code >= 1 && code <= static_cast<int>(N) ? labels[code - 1] : "";
}

// ---- Quantities of a summary ---------------------------------------------------------------

// One selected quantity of a group: its place in the model's arrays and its file labels.
struct TSummarised {
    int Index;
    const char* Label;
    const char* DensityLabel;
};

std::vector<TSummarised> SelectedInputs(const TParametres& model)
{
    std::vector<TSummarised> inputs;
    for (int r = 1; r <= NRandomVariables; ++r)
        if (model.Statistiques.Selection[r]) {
            const int code = model.Statistiques.NumeroParametre[r];
            inputs.push_back({StatIndex(StatInputs, r), LabelOf(InputLabels, code), LabelOf(InputDensityLabels, code)});
        }
    return inputs;
}

std::vector<TSummarised> SelectedResults(const TParametres& model)
{
    std::vector<TSummarised> results;
    for (int q = 1; q <= NRandomVariables; ++q)
        if (model.Statistiques.Resultats[q])
            results.push_back({StatIndex(StatResults, q), LabelOf(ResultLabels, q), LabelOf(ResultDensityLabels, q)});
    return results;
}

// The statistics of one sample over the simulations where it has a value: mean, deviation,
// extremes, the probability of failure of a result and a new histogram.
// Finite: the statistics and the histogram classes are numbers the files and plots can show.
struct TSummary {
    int WithoutValue = 0;
    double Mean = 0, Deviation = 0, Minimum = 0, Maximum = 0, Performance = 0;
    TVectorRef Histogram;
    bool Finite = true;
};

TSummary Summary(const TParametres& model, int index, int count)
{
    TSummary s;
    const TVector& sample = *model.AnalysesStatistiques[index];
    for (int i = 1; i <= count; ++i)
        s.WithoutValue += HasValue(sample.GetVal(i)) ? 0 : 1;
    MoyenneEcartTypeMinMax(sample, 1, count, s.Mean, s.Deviation, s.Minimum, s.Maximum);
    const double span = s.Maximum - s.Minimum;
    s.Finite = std::isfinite(s.Mean) && std::isfinite(s.Deviation) && std::isfinite(span) &&
               (span == 0 || std::isfinite(model.Statistiques.nPoints / span));
    if (count > 0 && s.WithoutValue == count)
        s.Mean = s.Deviation = s.Minimum = s.Maximum = NoValue;
    if (index > NRandomVariables)
        s.Performance = ProbabilityOfFailure(sample, count, index - NRandomVariables);
    const int n = model.Statistiques.nPoints;
    s.Histogram = std::make_shared<TVector>(nullptr);
    s.Histogram->SetNrOfElem(n + 1);
    s.Histogram->Clear();
    FaireHistogramme(sample, 1, count, s.Maximum, s.Minimum, n, *s.Histogram);
    return s;
}

// A summary into StatResult; an input row has no probability of failure.
void Store(TStatResult& result, int index, const TSummary& s)
{
    result.withoutValue[index] = s.WithoutValue;
    result.moyenne[index] = s.Mean;
    result.deviation[index] = s.Deviation;
    result.minimum[index] = s.Minimum;
    result.maximum[index] = s.Maximum;
    if (index > NRandomVariables)
        result.performance[index] = s.Performance;
    result.histogramme[index] = s.Histogram;
}

// Label line, then one line per simulation with the sample values; with the summary, an
// empty line and the lines of the mean, deviation, minimum, maximum and probability of
// failure, then those of its standard error, the bounds of its 95 % interval and the
// reliability index: no value for the results without a failure probability, nor for a
// reliability index without a finite value (no simulation fails, or every one).
void WriteValuesFile(TStudyTextFile& file, const TParametres& model, const std::vector<TSummarised>& quantities,
                     int count, const TFormatSettings& settings, bool withSummary, int threads)
{
    const TStudyColumn column = StatisticColumn(settings);
    String labels;
    for (const TSummarised& q : quantities)
        labels += q.Label;
    file.WriteLine(labels);
    std::vector<const TVector*> samples;
    for (const TSummarised& q : quantities)
        samples.push_back(model.AnalysesStatistiques[q.Index].get());
    const size_t room = quantities.size() * column.Room();
    file.WriteNumberedLines(count, threads, room, [&](char* out, int i) {
        for (const TVector* sample : samples)
            out = column.Write(out, sample->GetVal(i));
        return out;
    });
    if (withSummary) {
        const TStatResult& s = model.StatResult;
        file.WriteLine(String());
        std::vector<char> line(room);
        auto write = [&](auto value) {
            char* w = line.data();
            for (const TSummarised& q : quantities)
                w = column.Write(w, value(q.Index));
            file.WriteCodePageLine(std::string_view(line.data(), static_cast<size_t>(w - line.data())));
        };
        for (const auto* values : {&s.moyenne, &s.deviation, &s.minimum, &s.maximum, &s.performance})
            write([&](int index) { return (*values)[index]; });
        for (double TFailureEstimate::*value : {&TFailureEstimate::StandardError, &TFailureEstimate::Lower,
                                                &TFailureEstimate::Upper, &TFailureEstimate::Beta})
            write([&](int index) {
                const TFailureEstimate e = FailureEstimate(s.performance[index], s.simulations - s.withoutValue[index]);
                return HasFailureProbability(index - NRandomVariables) ? e.*value : NoValue;
            });
    }
}

// Label line, then for each class k = 1..n + 1 the abscissa, the density and the
// cumulative probability of every quantity (written with `format`); a quantity without any
// value has NoValueMark in the three columns (written with `noValueFormat`).
void WriteDensityFile(TStudyTextFile& file, const TParametres& model, const std::vector<TSummarised>& quantities,
                      const String& format, const String& noValueFormat, const TFormatSettings& settings)
{
    const int n = model.Statistiques.nPoints;
    const TStatResult& s = model.StatResult;
    const TFormatSettings fileSettings = StudyFileSettings(settings);
    String line;
    for (const TSummarised& q : quantities)
        line += q.DensityLabel;
    file.WriteLine(line);
    std::vector<double> cumulative(quantities.size(), 0.0);
    for (int k = 1; k <= n + 1; ++k) {
        line = String();
        for (size_t i = 0; i < quantities.size(); ++i) {
            const int index = quantities[i].Index;
            const double lo = s.minimum[index], hi = s.maximum[index];
            if (!HasValue(lo)) {
                line += Format(noValueFormat, {NoValueMark, NoValueMark, NoValueMark}, fileSettings);
                continue;
            }
            const double density = s.histogramme[index]->GetVal(k);
            cumulative[i] += density * ((hi - lo) / n);
            const double x = lo + static_cast<double>(k - 1) / n * (hi - lo);
            line += Format(format, {x, density, cumulative[i]}, fileSettings);
        }
        file.WriteLine(line);
    }
}

// The characters of a line from its first one that is not a blank, tab or other control
// character up to the next such character.
String FirstWord(const String& line)
{
    const std::u16string_view s = line.u16();
    size_t first = 0;
    while (first < s.size() && s[first] <= u' ')
        ++first;
    size_t last = first;
    while (last < s.size() && s[last] > u' ')
        ++last;
    return String(s.substr(first, last - first));
}

// ---- The Monte-Carlo run -------------------------------------------------------------------

enum TQuantityCode {
    qcTensileStrength = 1, qcPeakCohesion, qcResidualCohesion, qcPeakFriction, qcResidualFriction,
    qcNormalLevel, qcFloodIncrease, qcSiltElevation, qcSiltWeight, qcDrainEffectiveness, qcDebrisForce,
    qcIceLoad, qcLastForce, qcPeakAcceleration
};

const char* const NotRun = "Probabilistic analysis not run: ";

// Row r as the input window shows it: the name of its quantity, "\"Cohesion (peak)\"".
String RowName(const TParametres& model, int r)
{
    return "\"" + Trim(RandomQuantityName(model.Statistiques.NumeroParametre[r])) + "\"";
}

// The run keeps every drawn input and every result of every simulation: refused when that
// storage is more than the memory the program can still take.
String StorageProblem(const TParametres& model)
{
    const TStatistiques& st = model.Statistiques;
    int samples = 0;
    for (int i = 1; i <= NRandomVariables; ++i)
        samples += (st.Selection[i] ? 1 : 0) + (st.Resultats[i] ? 1 : 0);
    const double megabyte = 1024.0 * 1024.0;
    const double needed = static_cast<double>(std::max(st.NombreAnalyses, 0)) * samples * sizeof(double);
    const double available = static_cast<double>(AvailableMemory());
    if (needed <= available)
        return String();
    return NotRun + Format("the %d values of each of its %d samples need %.0f MB of memory, and %.0f MB are available.",
                           {st.NombreAnalyses, samples, needed / megabyte, available / megabyte});
}

String DrawnLevelsProblem(const TParametres& model);

// A generator for row r with its density.
std::unique_ptr<TRandGen> MakeGenerator(const TParametres& model, int r)
{
    const TStatistiques& st = model.Statistiques;
    auto rand = std::make_unique<TRandGen>(nullptr);
    rand->SetResolution(st.Distribution[r] == 3 ? model.UserDefinedPDF.number[r] : 1000);
    rand->SetLowBorder(st.Minimum[r]);
    rand->SetHighBorder(st.Maximum[r]);
    switch (st.Distribution[r]) {
    case 0:
        rand->UniformDistri();
        break;
    case 1:
        rand->NormalDistri(st.Moyenne[r], st.Deviation[r]);
        break;
    case 2: {
        const double s = std::sqrt(std::log(st.Deviation[r] * st.Deviation[r] / (st.Moyenne[r] * st.Moyenne[r]) + 1));
        const double m = std::log(st.Moyenne[r]) - s * s / 2;
        rand->SetHighBorder(std::log(st.Maximum[r]));
        rand->SetLowBorder(std::log(st.Minimum[r]));
        rand->NormalDistri(m, s);
        break;
    }
    case 3:
        for (int i = 1; i <= model.UserDefinedPDF.number[r]; ++i)
            rand->SetProbability(i, model.UserDefinedPDF.elem[r][i - 1]);
        rand->Normalize();
        break;
    }
    return rand;
}

// Why the request cannot run; empty when it can.
String RequestProblem(const TParametres& model)
{
    const TStatistiques& st = model.Statistiques;
    const int j = st.OutputJoint;
    if (j < 0 || j > model.NJoints)
        return String(NotRun) + "the output joint does not exist.";
    if (!IsParametricCombination(st.Combination))
        return String(NotRun) + "the load combination is none of usual, flood, seismic #1, seismic #2 and post-seismic.";
    if (!CombinationTicked(model, st.Combination))
        return NotRun + CombinationNotAnalysed(model, st.Combination, "Probabilistic Analyses") + ".";
    if (st.nPoints < 1)
        return String(NotRun) + "the PDF and CDF need at least one interval.";
    for (int r = 1; r <= NRandomVariables; ++r) {
        if (!st.Selection[r])
            continue;
        const double mean = st.Moyenne[r], deviation = st.Deviation[r], lo = st.Minimum[r], hi = st.Maximum[r];
        const String row = RowName(model, r) + " ";
        if (!std::isfinite(mean) || !std::isfinite(deviation) || !std::isfinite(lo) || !std::isfinite(hi))
            return NotRun + row + "holds a value that is not a number.";
        switch (st.Distribution[r]) {
        case 1:
            if (deviation <= 0)
                return NotRun + row + "has a normal distribution with a standard deviation of 0 or less.";
            break;
        case 2:
            if (mean <= 0 || deviation <= 0 || lo <= 0 || hi <= 0)
                return NotRun + row + "has a log-normal distribution with a value of 0 or less.";
            break;
        case 3:
            if (model.UserDefinedPDF.elem[r].Length() < model.UserDefinedPDF.number[r])
                return NotRun + row + "has a user defined density with fewer points than it announces.";
            if (!IsUsableDensity(model.UserDefinedPDF.elem[r], model.UserDefinedPDF.number[r]))
                return NotRun + row +
                       "has a user defined density without a value above 0, or with a value below 0 or not a number.";
            break;
        }
        if (lo > hi)
            return NotRun + row + "has a lower bound above its higher bound.";
        // Bounds far out in a tail leave no probability between them: the draws would be
        // spread evenly instead of following the density.
        if ((st.Distribution[r] == 1 || st.Distribution[r] == 2) && !MakeGenerator(model, r)->Standardize())
            return NotRun + row + "has a density of 0 between its bounds: they lie too far from its mean.";
        const int code = st.NumeroParametre[r];
        if (code >= qcTensileStrength && code <= qcResidualFriction && JointMaterialIndex(model, j) < 0)
            return NotRun + row + "changes the material of the output joint, which has none.";
        if (code == qcLastForce && LastForceIndex(model) >= 0) {
            const TForce& f = model.Force.Elem[LastForceIndex(model)];
            if (f.HorForce == 0 && f.VertForce == 0)
                return NotRun + row + "changes the last applied force, which is 0 and has no direction.";
        }
        if (code == qcPeakAcceleration && model.Acc.Peak.horizontal == 0)
            return NotRun + row +
                   "changes the peak horizontal ground acceleration, which is 0, so the other accelerations cannot follow it.";
    }
    if (const String levels = DrawnLevelsProblem(model); !levels.IsEmpty())
        return levels;
    return StorageProblem(model);
}

// What the drawn quantities make the run recompute for the output joint.
struct TRunFlags {
    bool RerunCombination = false, RecomputeReservoir = false, RecomputeForces = false, RecomputeSeismic = false,
         RerunUsualFirst = false;
};

void AddFlags(const TParametres& model, int code, TRunFlags& f)
{
    const int c = model.Statistiques.Combination;
    const TLoadCombination& lc = model.LoadCombination;
    switch (code) {
    case qcTensileStrength:
        f.RerunCombination |= model.Cracking.Considered;
        break;
    case qcNormalLevel:
        if (c != 2 && model.Combination.Usual.Hu != 0)
            f.RerunCombination = f.RecomputeReservoir = true;
        break;
    case qcFloodIncrease:
        if (c == 2 && model.Combination.Flood.Hu != 0)
            f.RerunUsualFirst = f.RerunCombination = f.RecomputeReservoir = true;
        break;
    case qcSiltElevation:
    case qcSiltWeight:
        if (lc.S[c] != 0)
            f.RerunCombination = f.RecomputeReservoir = true;
        break;
    case qcDrainEffectiveness:
        f.RerunCombination |= model.Drain && model.Drainage.Code != cCDSA;
        break;
    case qcDebrisForce:
    case qcIceLoad:
        f.RecomputeReservoir = f.RerunCombination = true;
        break;
    case qcLastForce:
        if (model.NForces > 0)
            f.RecomputeForces = f.RerunCombination = true;
        break;
    case qcPeakAcceleration:
        if (c >= 3 && c <= 6 && (lc.QH[c] != 0 || lc.QV[c] != 0 || lc.EQ1[c] != 0 || lc.EQv[c] != 0))
            f.RerunCombination = f.RerunUsualFirst = f.RecomputeSeismic = true;
        break;
    }
}

double FrictionAngle(double coefficient)
{
    return std::atan(coefficient) * 180 / std::numbers::pi;
}

// Puts the drawn value v of a quantity code into the model.
void ApplyDrawnValue(TParametres& model, int code, double v, const TKeptInputs& kept, int j)
{
    TReservoir& reservoir = model.Reservoir;
    const TReservoir& k = kept.Reservoir();
    const int materialIndex = JointMaterialIndex(model, j);
    switch (code) {
    case qcTensileStrength: model.JointMaterials[materialIndex].ft = v; break;
    case qcPeakCohesion: model.JointMaterials[materialIndex].peak.c = v; break;
    case qcResidualCohesion: model.JointMaterials[materialIndex].residual.c = v; break;
    case qcPeakFriction: model.JointMaterials[materialIndex].peak.angle = FrictionAngle(v); break;
    case qcResidualFriction: model.JointMaterials[materialIndex].residual.angle = FrictionAngle(v); break;
    case qcNormalLevel:
        reservoir.NormalUp = v;
        reservoir.NormalDn =
            std::max(v - model.Dim.Elev.G, 0.0) * DownstreamRatio(model, k.NormalUp, k.NormalDn) + k.NormalDn;
        break;
    case qcFloodIncrease:
        model.Statistiques.FloodIncrease = v;
        reservoir.FloodUp = k.NormalUp;
        reservoir.FloodDn = k.FloodDn;
        break;
    case qcSiltElevation: reservoir.Sediment = v; break;
    case qcSiltWeight: reservoir.SedWeight = v; break;
    case qcDrainEffectiveness: model.Drainage.effectiveness = v; break;
    case qcDebrisForce: model.DebrisFlottant.Force = v; break;
    case qcIceLoad: reservoir.IceLoad = v; break;
    case qcLastForce:
        if (kept.HasLastForce()) {
            TForce& force = model.Force.Elem[LastForceIndex(model)];
            force.HorForce = v * kept.ForceCos();
            force.VertForce = v * kept.ForceSin();
        }
        break;
    case qcPeakAcceleration: model.Acc = kept.ScaledAccelerations(v); break;
    }
}

// A row that draws a level (the normal level, the flood level's increase, the silt's elevation)
// draws it between its bounds: the levels its lowest and its highest value put into the model
// stay within the bounds of every level, or the run does not start. The other rows draw no
// length.
String DrawnLevelsProblem(const TParametres& model)
{
    const TStatistiques& st = model.Statistiques;
    const TKeptInputs kept(model, -1);
    for (int r = 1; r <= NRandomVariables; ++r) {
        const int code = st.NumeroParametre[r];
        if (!st.Selection[r] || (code != qcNormalLevel && code != qcFloodIncrease && code != qcSiltElevation))
            continue;
        for (double v : {st.Minimum[r], st.Maximum[r]}) {
            TParametres drawn = model;
            ApplyDrawnValue(drawn, code, v, kept, st.OutputJoint);
            if (const String field = FirstInputOutOfBounds(drawn); !field.IsEmpty())
                return NotRun + RowName(model, r) + " draws a value out of bounds: " + field + ".";
        }
    }
    return String();
}

// A simulation whose results are not all finite numbers ends the run.
void CheckSimulation(const TParametres& model, int c, int j, int o)
{
    if (const String result = NonFiniteJointResult(model, c, j); !result.IsEmpty())
        throw EAnalysisRefused(Format("Probabilistic analysis stopped at simulation %d: ", {o}) + result + ".");
}

// The loads of joint j that the drawn quantities change.
void RecomputeLoads(TParametres& model, const TRunFlags& flags, int j, bool addFloodIncrease)
{
    if (flags.RecomputeReservoir)
        ComputeReservoirLoads(model, j, addFloodIncrease);
    if (flags.RecomputeForces)
        ComputeAppliedForces(model, j);
    if (flags.RecomputeSeismic)
        ComputeSeismicLoads(model, j);
}

// One simulation's analysis of joint j for combination c.
void AnalyseSimulation(TParametres& model, const TRunFlags& flags, int c, int j)
{
    if (flags.RerunCombination) {
        if (flags.RerunUsualFirst)
            AnalyseLoads(model, 1, j);
        AnalyseCombination(model, c, j);
        return;
    }
    // Only strengths were drawn: the safety factors again, with the cracks of the analysis.
    auto analyse = [&](int k) {
        AnalyseJoint(model, j, k, model.Joint.CrackLength.Up[k][j], model.Joint.CrackLength.Down[k][j], true);
    };
    analyse(c);
    if (c == 3 || c == 5)
        analyse(c + 1);
}

// What every simulation of a run shares: the selected rows (quantity codes, log-normal
// ones drawn as logarithms) and results, in row order.
struct TSimulationPlan {
    int Combination = 0, Joint = 0;
    TRunFlags Flags;
    bool DrawsFloodIncrease = false;
    const TKeptInputs* Kept = nullptr;
    std::vector<int> Codes;
    std::vector<char> LogNormal;
    std::vector<int> Results;
};

// One simulation: the drawn values (one per selected row) into the model, the joint
// analysed; its results are then JointResult(model, plan.Results[i], ...).
void Simulate(TParametres& model, const TSimulationPlan& plan, const double* drawn)
{
    for (size_t i = 0; i < plan.Codes.size(); ++i)
        ApplyDrawnValue(model, plan.Codes[i], drawn[i], *plan.Kept, plan.Joint);
    RecomputeLoads(model, plan.Flags, plan.Joint, plan.DrawsFloodIncrease);
    AnalyseSimulation(model, plan.Flags, plan.Combination, plan.Joint);
}

// The sample vectors of the run, which the model holds while it goes on.
void CreateSamples(TParametres& model, int n)
{
    const TStatistiques& st = model.Statistiques;
    for (int group : {StatInputs, StatResults})
        for (int i = 1; i <= NRandomVariables; ++i)
            if (group == StatInputs ? st.Selection[i] : st.Resultats[i]) {
                auto sample = std::make_shared<TVector>(nullptr);
                sample->SetNrOfElem(n);
                model.AnalysesStatistiques[StatIndex(group, i)] = sample;
            }
}

void ReleaseSamples(TParametres& model)
{
    for (TVectorRef& sample : model.AnalysesStatistiques)
        sample.reset();
}

// Every selected quantity of a run, the input rows and then the results, each summarised; all
// side by side.
struct TSummaries {
    std::vector<TSummarised> Inputs, Results;
    std::vector<TSummary> Of;
};

TSummaries Summaries(const TParametres& model, int count, int threads)
{
    TSummaries s{SelectedInputs(model), SelectedResults(model), {}};
    std::vector<TSummarised> quantities = s.Inputs;
    quantities.insert(quantities.end(), s.Results.begin(), s.Results.end());
    s.Of.resize(quantities.size());
    ParallelFor(threads, static_cast<int>(quantities.size()), [&](int i) {
        s.Of[static_cast<size_t>(i)] = Summary(model, quantities[static_cast<size_t>(i)].Index, count);
    });
    return s;
}

// The summaries into StatResult and the files, in the order of the files: a group's summaries
// reach StatResult once the files before them are written. Each file goes under the name the
// host gives for its stored one when it is asked for; the files take their places as one set.
void WriteStatistics(TParametres& Param, int count, const TSummaries& summaries, ILongRunHost& host,
                     const TFormatSettings& settings, int threads)
{
    const TStatistiques& st = Param.Statistiques;
    const std::vector<TSummarised>& inputs = summaries.Inputs;
    const std::vector<TSummarised>& results = summaries.Results;
    auto store = [&](const std::vector<TSummarised>& group, size_t first) {
        for (size_t i = 0; i < group.size(); ++i)
            Store(Param.StatResult, group[i].Index, summaries.Of[first + i]);
    };
    auto fileName = [&](bool asked, const String& stored) { return asked ? host.StudyFileName(stored) : String(); };
    Param.StatResult.simulations = count;
    TStudyFileSet files;
    if (const String name = fileName(st.SauverParametres, st.FichierInput); !name.IsEmpty())
        WriteValuesFile(files.Add(name), Param, inputs, count, settings, false, threads);
    store(inputs, 0);
    if (const String name = fileName(st.SauverInputCDF, st.FichierInCDF); !name.IsEmpty())
        WriteDensityFile(files.Add(name), Param, inputs, "%10.3f %8.6f %8.6f", "%10s %8s %8s", settings);
    store(results, inputs.size());
    if (const String name = fileName(st.SauverOutPutCDF, st.FichierOutCDF); !name.IsEmpty())
        WriteDensityFile(files.Add(name), Param, results, "%10.3f %7.5f %7.5f", "%10s %7s %7s", settings);
    if (const String name = fileName(st.SauverResultats, st.FichierOutput); !name.IsEmpty())
        WriteValuesFile(files.Add(name), Param, results, count, settings, true, threads);
    files.Commit();
}

} // namespace

void MoyenneEcartTypeMinMax(const TVector& VectorIn, int idfirst, int idlast, double& Moyenne, double& Deviation,
                            double& Min, double& Max)
{
    Moyenne = Deviation = Min = Max = 0;
    int m = 0;
    double sum = 0;
    double low = 1e100, high = -1e100;
    for (int i = idfirst; i <= idlast; ++i) {
        const double v = VectorIn.GetVal(i);
        if (!HasValue(v))
            continue;
        ++m;
        sum += v;
        if (v < low)
            low = v;
        if (v > high)
            high = v;
    }
    if (m < 1)
        return;
    Min = low;
    Max = high;
    Moyenne = sum / m;
    double squares = 0;
    for (int i = idfirst; i <= idlast; ++i) {
        const double v = VectorIn.GetVal(i);
        if (!HasValue(v))
            continue;
        const double d = v - Moyenne;
        squares += d * d;
    }
    Deviation = std::sqrt(squares / m);
}

void FaireHistogramme(const TVector& VectorIn, int idfirst, int idlast, double higherbound, double lowerbound,
                      int n, TVector& VectorOut)
{
    VectorOut.Clear();
    if (!(lowerbound < higherbound) || n < 1)
        return;
    const double span = higherbound - lowerbound;
    int inside = 0;
    for (int i = idfirst; i <= idlast; ++i) {
        const double v = VectorIn.GetVal(i);
        const double place = (v - lowerbound) / span * n;
        if (!(place >= 0 && place <= n))
            continue;  // outside the bounds, or not a number
        int b = static_cast<int>(place) + 2;  // place lies in 0..n: its whole part
        if (v == higherbound)
            b = n + 1;
        if (v == lowerbound)
            b = 1;
        if (b > n + 1)
            continue;
        VectorOut.SetVal(b, VectorOut.GetVal(b) + 1);
        ++inside;
    }
    if (inside == 0)
        return;
    const double width = span / n;
    for (int b = 1; b <= n + 1; ++b)
        VectorOut.SetVal(b, VectorOut.GetVal(b) / inside / width);
}

double ProbabilityOfFailure(const TVector& sample, int count, int q)
{
    if (!HasFailureProbability(q))
        return 0;
    int failures = 0, values = 0;
    for (int i = 1; i <= count; ++i) {
        const double v = sample.GetVal(i);
        if (!HasValue(v))
            continue;
        ++values;
        if (q <= 2 ? std::fabs(v) == 100 : v < 1)
            ++failures;
    }
    return values > 0 ? static_cast<double>(failures) / values : 0;
}

TStudyColumn StatisticColumn(const TFormatSettings& settings)
{
    return TStudyColumn("0.00000000E+00 ;-0.0000000E+00 ;0.0            ", 15, settings);
}

namespace {

// Why a text file's bytes are in a form the density reader cannot read: UTF-32, or UTF-16 without
// its byte-order mark, which puts a zero byte beside each digit; empty for any other.
String UnreadableTextForm(const std::string& bytes)
{
    if (bytes.starts_with(std::string("\xFF\xFE\0\0", 4)) || bytes.starts_with(std::string("\0\0\xFE\xFF", 4)))
        return "the file is UTF-32 text: save it as UTF-8 text";
    if (EncodingOfMark(bytes, TEncoding::Default) == TEncoding::Default && bytes.size() >= 2 &&
        (bytes[0] == '\0') != (bytes[1] == '\0'))
        return "the file is UTF-16 text without a byte-order mark: save it as UTF-8 text";
    return String();
}

}  // namespace

namespace {

// A value of a density file: written with a point, or with the decimal sign of the user's numbers,
// as the study files the program writes spell them ("1,19" under a decimal comma). A text holding
// a point and that sign both is no number of either spelling.
bool ReadDensityValue(const String& word, double& value, const TFormatSettings& settings)
{
    int code = 0;
    Val(word, value, code);
    const char16_t sign = StudyFileSettings(settings).DecimalSeparator;
    if (code == 0 || sign == u'.' || Pos(u".", word) > 0) return code == 0;
    const Integer at = Pos(String(std::u16string(1, sign)), word);
    if (at == 0) return false;
    String pointed = word;
    pointed[at] = u'.';
    Val(pointed, value, code);
    return code == 0;
}

// Why a line of the file is refused: the text it begins with, which is no number of its kind.
String NoNumberText(Integer line, const String& word, const char* kind)
{
    return "Invalid file format - line " + IntToStr(line + 1) + " holds \"" + ShownText(word, false) + "\", which is no " + kind;
}

}  // namespace

// The file is read in the encoding its byte-order mark names (as editors on Windows write them: a
// UTF-8 mark skipped, UTF-16 of either byte order decoded), else byte for byte. Then the first
// number of the first line that holds one is the count, the rest of its line skipped, and each of
// the next lines holds one value. Its first 16 MB hold the 4 000 values a density may have, however
// much a file chosen by mistake holds after them.
String ReadUserDensityFile(const String& fileName, Integer& number, DynArray<double>& values, const TFormatSettings& settings)
{
    const String invalidFile = "Invalid file format";
    constexpr size_t MostRead = 16 << 20;
    std::string bytes;
    if (ReadWholeFile(fileName, bytes, MostRead) != 0)
        return invalidFile;
    if (const String form = UnreadableTextForm(bytes); !form.IsEmpty())
        return invalidFile + " - " + form;
    TStringList lines;
    lines.SetText(DecodeText(bytes, TEncoding::Default));
    Integer line = 0;
    while (line < lines.Count() && FirstWord(lines[line]).IsEmpty())
        ++line;
    if (line == lines.Count())
        return invalidFile;
    Integer n = 0;
    int code = 0;
    Val(FirstWord(lines[line]), n, code);
    if (code != 0)
        return NoNumberText(line, FirstWord(lines[line]), "whole number");
    if (n < 10 || n > 4000)
        return "Invalid number of data points - Aborted";
    DynArray<double> read;
    read.SetLength(n);
    for (Integer i = 0; i < n; ++i) {
        if (++line == lines.Count())
            return invalidFile;
        const String word = FirstWord(lines[line]);
        if (!ReadDensityValue(word, read[i], settings))
            return word.IsEmpty() ? invalidFile : NoNumberText(line, word, "number");
        if (!std::isfinite(read[i]))
            return invalidFile;
    }
    if (!IsUsableDensity(read, n))
        return invalidFile;
    number = n;
    values = read;
    return String();
}

void MakeStatistics(TParametres& Param, int count, ILongRunHost& host, const TFormatSettings& settings, int threads)
{
    WriteStatistics(Param, count, Summaries(Param, count, threads), host, settings, threads);
}

int SimulationsAsked(const TStatistiques& st)
{
    return std::max(st.NombreAnalyses, 1);
}

bool SameStatisticalRequest(const TParametres& a, const TParametres& b)
{
    const auto request = [](TStatistiques st) {
        st.SauverParametres = st.SauverResultats = st.SauverInputCDF = st.SauverOutPutCDF = false;
        st.FichierInput = st.FichierOutput = st.FichierInCDF = st.FichierOutCDF = TString255();
        st.FloodIncrease = 0;
        return st;
    };
    if (!(request(a.Statistiques) == request(b.Statistiques)) || !(a.UserDefinedPDF.number == b.UserDefinedPDF.number))
        return false;
    for (int r = 1; r <= NRandomVariables; ++r) {
        const DynArray<double>& x = a.UserDefinedPDF.elem[r];
        const DynArray<double>& y = b.UserDefinedPDF.elem[r];
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end()))
            return false;
    }
    return true;
}

bool HasFailureProbability(int q)
{
    return q >= 1 && q <= 7;
}

double NormalQuantile(double p)
{
    if (std::isnan(p) || p < 0 || p > 1)
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0)
        return -std::numeric_limits<double>::infinity();
    if (p > 0.5)
        return -NormalQuantile(1 - p);  // 1 - p is exact here
    // A rational first guess, then Halley steps on Phi(x) = erfc(-x / sqrt 2) / 2.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01,  -1.328068155288572e+01};
    static const double cc[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    double x;
    if (p < 0.02425) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((cc[0] * q + cc[1]) * q + cc[2]) * q + cc[3]) * q + cc[4]) * q + cc[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    for (int step = 0; step < 2; ++step) {
        const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
        const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
        x -= u / (1 + x * u / 2);
    }
    return x;
}

TFailureEstimate FailureEstimate(double pf, int n)
{
    TFailureEstimate e;
    e.Pf = pf;
    e.Beta = 0.0 - NormalQuantile(pf);  // +0 for Pf = 0.5, not -0
    if (n < 1) {
        e.Upper = 1;
        return e;
    }
    e.StandardError = std::sqrt(pf * (1 - pf) / n);
    const double ruleOfThree = std::min(3.0 / n, 1.0);
    if (pf == 0) {
        e.Upper = ruleOfThree;
    } else if (pf == 1) {
        e.Lower = 1 - ruleOfThree;
        e.Upper = 1;
    } else {
        const double z = 1.959963984540054;  // the normal quantile of 0.975
        e.Lower = std::max(pf - z * e.StandardError, 0.0);
        e.Upper = std::min(pf + z * e.StandardError, 1.0);
    }
    return e;
}

String RandomQuantityName(Integer code)
{
    return code >= 0 && code < static_cast<Integer>(std::size(QuantityNames)) ? QuantityNames[code] : "";
}

bool StatisticalAnalyses(TParametres& Param, ILongRunHost& host, const TFormatSettings& settings)
{
    String problem = RequestProblem(Param);
    if (const String files = StudyFilesProblem(Param, true, host); !files.IsEmpty())
        problem += (problem.IsEmpty() ? "" : "\r") + (NotRun + files) + ".";
    if (!problem.IsEmpty()) {
        host.ShowRunWarning(problem);
        return false;
    }
    TStatistiques& st = Param.Statistiques;
    const int n = st.NombreAnalyses;
    const int c = st.Combination;
    const int j = st.OutputJoint;
    const int threads = std::max(host.StudyThreads(), 1);

    host.StartLongRun();
    host.SetProceedFlag(true);
    const TKeptInputs kept(Param, JointMaterialIndex(Param, j));
    const TStatResult statistics = Param.StatResult;
    TSimulationPlan plan;
    try {
        CreateSamples(Param, n);
        plan.Combination = c;
        plan.Joint = j;
        plan.Kept = &kept;
        std::vector<std::unique_ptr<TRandGen>> generators;
        std::vector<TVector*> inputs, outputs;
        for (int r = 1; r <= NRandomVariables; ++r)
            if (st.Selection[r]) {
                generators.push_back(MakeGenerator(Param, r));
                plan.Codes.push_back(st.NumeroParametre[r]);
                plan.LogNormal.push_back(st.Distribution[r] == 2);
                inputs.push_back(Param.AnalysesStatistiques[StatIndex(StatInputs, r)].get());
                AddFlags(Param, st.NumeroParametre[r], plan.Flags);
                // The flood levels follow a drawn flood increase only: without one, the
                // stored increase of an earlier run would replace the model's flood level.
                plan.DrawsFloodIncrease |= st.NumeroParametre[r] == qcFloodIncrease;
            }
        for (int q = 1; q <= NRandomVariables; ++q)
            if (st.Resultats[q]) {
                plan.Results.push_back(q);
                outputs.push_back(Param.AnalysesStatistiques[StatIndex(StatResults, q)].get());
            }
        const size_t ni = inputs.size(), nq = outputs.size();
        std::vector<double> drawn(ni);
        auto result = [&](const TParametres& model, size_t i) { return JointResult(model, plan.Results[i], c, j); };
        auto draw = [&](int o, double* values) {
            for (size_t i = 0; i < ni; ++i) {
                values[i] = generators[i]->Random();
                if (plan.LogNormal[i])
                    values[i] = std::exp(values[i]);
                inputs[i]->SetVal(o, values[i]);
            }
        };
        host.StartTiming();
        int o = 0;
        if (threads == 1) {
            do {
                ++o;
                draw(o, drawn.data());
                Simulate(Param, plan, drawn.data());
                CheckSimulation(Param, c, j, o);
                for (size_t i = 0; i < nq; ++i)
                    outputs[i]->SetVal(o, result(Param, i));
                host.SetProceedFlag(o < n);
                host.SetPercentDone(PercentOf(o, n));
                host.ProcessPendingEvents();
            } while (host.ProceedFlag());
        } else {
            TStudySteps steps;
            steps.Total = std::max(n, 1);
            steps.Prepare = [&](TStudyBlock& block) {
                block.Inputs.resize(static_cast<size_t>(block.Count) * ni);
                block.Results.resize(static_cast<size_t>(block.Count) * nq);
                for (int k = 0; k < block.Count; ++k)
                    draw(block.First + k, block.Inputs.data() + k * ni);
            };
            steps.Analyse = [&](TParametres& model, TStudyBlock& block) {
                double* out = block.Results.data();
                for (int k = 0; k < block.Count; ++k) {
                    Simulate(model, plan, block.Inputs.data() + k * ni);
                    CheckSimulation(model, c, j, block.First + k);
                    for (size_t i = 0; i < nq; ++i)
                        *out++ = result(model, i);
                }
            };
            steps.Collect = [&](const TStudyBlock& block) {
                for (int k = 0; k < block.Count; ++k)
                    for (size_t i = 0; i < nq; ++i)
                        outputs[i]->SetVal(block.First + k, block.Results[k * nq + i]);
            };
            o = AnalyseStudySteps(Param, host, threads, steps);
            host.SetProceedFlag(false);
            host.SetPercentDone(PercentOf(o, n));
            // The model as the serial run leaves it: the last simulation analysed on it.
            for (size_t i = 0; i < ni; ++i)
                drawn[i] = inputs[i]->GetVal(o);
            Simulate(Param, plan, drawn.data());
        }

        const TSummaries summaries = Summaries(Param, o, threads);
        for (const TSummary& summary : summaries.Of)
            if (!summary.Finite)
                throw EAnalysisRefused("Probabilistic analysis stopped: the values of the simulations are too "
                                       "large for their statistics.");
        kept.Restore(Param);
        RecomputeLoads(Param, plan.Flags, j, false);
        WriteStatistics(Param, o, summaries, host, settings, threads);
        ReleaseSamples(Param);
        ReanalyseJoint(Param, c, j);
    } catch (...) {
        kept.Restore(Param);
        ReleaseSamples(Param);
        Param.StatResult = statistics;
        KeepAnalysis(Param, [&] {
            RecomputeLoads(Param, plan.Flags, j, false);
            ReanalyseJoint(Param, c, j);
        });
        throw;
    }
    host.FinishLongRun("Monte-Carlo simulation");
    return true;
}
