/*
 * Steps one load through equally spaced values and records the chosen results of one joint at
 * each. IncrementalLoadAnalysis refuses a bad request before it changes anything, then keeps the
 * inputs in a TKeptInputs. A step puts its value into the model, recomputes the loads that depend
 * on it, analyses the combination and checks for non-finite results. Steps run on the caller's
 * model or in blocks on several threads, and either way a result is stored under its step number,
 * counted from 1. The kept inputs are put back at the end, on failure too, and the joint is
 * analysed again.
 */
#include "analysis/IncrementalLoads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/CombinationAnalysis.h"
#include "engine/Loads.h"
#include "engine/ModelBounds.h"
#include "platform/rtl/RtlMath.h"

namespace {

// The values are those of IncrementLoad.Loading. They index StartValue, EndValue and
// IncrementValue directly and LoadLabels less one, so the order cannot change here alone.
enum TIncrementedLoad {
    ilNormalLevel = 1, ilFloodLevel, ilPeakAcceleration, ilLastForce, ilPostTension, ilIceLoad, ilDrainEffectiveness
};

constexpr int NIncrementalResults = 10;
// The input window allows no more increments than this.
constexpr double MaxIncrements = 100000;
// The smallest peak horizontal acceleration a step puts into the model.
constexpr double MinAcceleration = 1e-5;

// By load 1..7 and by result 1..10.
const char* const LoadLabels[] = {"Norm. Res.   ", "Flood Res.   ", "Hor. Acc.    ", "App. Force   ",
                                  "Post-Tension ", "Ice Load     ", "Drain effect."};
// Each label, like those of the loads, is 13 characters long, the width WriteResultsFile passes to
// TStudyColumn; a longer or shorter one would shift the headings after it.
const char* const IncrementResultLabels[] = {"U/S crack    ", "D/S crack    ", "SSF (peak)   ", "SSF (res.)   ",
                                    "OSF ->U/S    ", "OSF ->D/S    ", "Uplift SF    ", "max comp.    ",
                                    "Max tens.    ", "Resultant    "};

const char* const IncrementNotRun = "Incremental load analysis not run: ";

// Declared ahead because the request check calls it, while its definition needs ApplyStepValue.
String SteppedLevelsProblem(const TParametres& model);

// Answers the first reason found, or an empty text when the run can start. The order matters: the
// load code is checked before it indexes the value arrays, and the values are known to be finite
// before they are divided.
String IncrementRequestProblem(const TParametres& model)
{
    const TIncrementLoad& il = model.IncrementLoad;
    const int L = il.Loading;
    if (L < ilNormalLevel || L > ilDrainEffectiveness)
        return String(IncrementNotRun) + "no load is chosen for the increments.";
    if (il.JointNumber < 0 || il.JointNumber > model.NJoints)
        return String(IncrementNotRun) + "the joint does not exist.";
    if (!IsParametricCombination(il.Combination))
        return String(IncrementNotRun) + "the load combination is none of usual, flood, seismic #1, seismic #2 and post-seismic.";
    if (!CombinationTicked(model, il.Combination))
        return IncrementNotRun +
               CombinationNotAnalysed(model, il.Combination, "Incremental Load Analysis - Input Parameters") + ".";
    const double S = il.StartValue[L], E = il.EndValue[L], I = il.IncrementValue[L];
    if (!std::isfinite(S) || !std::isfinite(E) || !std::isfinite(I))
        return String(IncrementNotRun) + "a first value, last value or increment is not a number.";
    // Must come before the division: with equal first and last values 0 / 0 is NaN, which neither
    // comparison below would catch.
    if (I == 0)
        return String(IncrementNotRun) + "the increment is 0.";
    // Falling series are allowed: 10 to 4 by -2 gives 3, while 10 to 4 by 2 gives -3 and is
    // refused. Equal first and last values give 0, a run of one step.
    const double quotient = (E - S) / I;
    if (quotient < 0)
        return String(IncrementNotRun) + "the increment leads away from the last value.";
    // Also keeps the step count within an int and bounds the result arrays. Exactly 100000
    // increments pass, which makes 100001 steps.
    if (quotient > MaxIncrements)
        return String(IncrementNotRun) + "the increment is too small.";
    if (L == ilLastForce && LastForceIndex(model) >= 0) {
        const TForce& f = model.Force.Elem[LastForceIndex(model)];
        if (f.HorForce == 0 && f.VertForce == 0)
            return String(IncrementNotRun) + "the last applied force is 0 and has no direction.";
    }
    if (L == ilPeakAcceleration && model.Acc.Peak.horizontal == 0)
        return String(IncrementNotRun) +
               "the peak horizontal ground acceleration is 0, so the other accelerations cannot follow it.";
    // Comes last because it computes a step count, which needs a nonzero increment and a bounded
    // quotient.
    return SteppedLevelsProblem(model);
}

// Puts the step value v of load L into the model.
void ApplyStepValue(TParametres& model, int L, double v, const TKeptInputs& kept)
{
    TReservoir& reservoir = model.Reservoir;
    const TReservoir& k = kept.Reservoir();
    // The height of the step level above Elev.G, 0 below it. The downstream level rises by this
    // height times the ratio: with G at 100, a ratio of 0.5 and a kept downstream level of 10, a
    // step at 102 gives 11 and one at 98 gives 10. Starting from the kept levels stops the rise
    // from adding up over the steps.
    const double overtopping = std::max(v - model.Dim.Elev.G, 0.0);
    switch (L) {
    case ilNormalLevel:
        reservoir.NormalUp = v;
        reservoir.NormalDn = overtopping * DownstreamRatio(model, k.NormalUp, k.NormalDn) + k.NormalDn;
        break;
    case ilFloodLevel:
        reservoir.FloodUp = v;
        reservoir.FloodDn = overtopping * DownstreamRatio(model, k.FloodUp, k.FloodDn) + k.FloodDn;
        break;
    case ilPeakAcceleration:
        // A value closer to 0 than the minimum, of either sign, becomes +0.00001. The results file
        // still shows the unadjusted step value.
        model.Acc = kept.ScaledAccelerations(std::fabs(v) < MinAcceleration ? MinAcceleration : v);
        break;
    case ilLastForce:
        if (kept.HasLastForce()) {
            TForce& force = model.Force.Elem[LastForceIndex(model)];
            // The step value is the size of the force along its kept direction: 100 with a cosine
            // of 0.6 and a sine of 0.8 gives 60 and 80.
            force.HorForce = v * kept.ForceCos();
            force.VertForce = v * kept.ForceSin();
        }
        break;
    case ilPostTension:
        // The kept tensions decide, not the model's current ones: after a step at 0 the current
        // tension would be 0 and later steps would no longer be applied. Each tension in use gets
        // the whole value.
        if (kept.PostTension().Tension > 0)
            model.PostTension.Tension = v;
        if (kept.PostTension().Tension2 > 0)
            model.PostTension.Tension2 = v;
        break;
    case ilIceLoad: reservoir.IceLoad = v; break;
    case ilDrainEffectiveness: model.Drainage.effectiveness = v; break;
    }
}

// Steps of a level (normal or flood) stay within the bounds of every level: the levels the first
// and the last step put into the model are checked, the other steps lying between them. The
// other loads are no lengths.
String SteppedLevelsProblem(const TParametres& model)
{
    const TIncrementLoad& il = model.IncrementLoad;
    const int L = il.Loading;
    if (L != ilNormalLevel && L != ilFloodLevel)
        return String();
    const TKeptInputs kept(model, -1);
    const double S = il.StartValue[L], I = il.IncrementValue[L];
    // The last step can miss the last value because the count is rounded: 0 to 11 by 3 gives 5
    // steps and ends at 12, so the value really reached is checked.
    for (double v : {S, S + (IncrementalStepCount(S, il.EndValue[L], I) - 1) * I}) {
        TParametres stepped = model;
        ApplyStepValue(stepped, L, v, kept);
        if (const String field = FirstInputOutOfBounds(stepped); !field.IsEmpty())
            return IncrementNotRun + ("a step is out of bounds: " + field) + ".";
    }
    return String();
}

// A step whose results are not all finite numbers ends the run.
void CheckStep(const TParametres& model, int c, int j, int s)
{
    if (const String result = NonFiniteJointResult(model, c, j); !result.IsEmpty())
        throw EAnalysisRefused(Format("Incremental load analysis stopped at step %d: ", {s}) + result + ".");
}

// The loads of joint j that depend on load L.
void RecomputeLoads(TParametres& model, int L, int j)
{
    // Drain effectiveness has no case: its steps recompute no load here and go straight on to the
    // analysis.
    switch (L) {
    case ilNormalLevel:
    case ilFloodLevel:
    case ilIceLoad: ComputeReservoirLoads(model, j, false); break;
    case ilPeakAcceleration: ComputeSeismicLoads(model, j); break;
    case ilLastForce: ComputeAppliedForces(model, j); break;
    case ilPostTension: ComputePostTension(model, j); break;
    }
}

// Writes a heading and one line per step done. AnalysisSteps must be set before the call, so a
// stopped run writes only its finished steps.
void WriteResultsFile(const String& fileName, const TParametres& model, const TFormatSettings& settings, int threads)
{
    const TIncrementLoad& il = model.IncrementLoad;
    const int L = il.Loading;
    const TStudyColumn column("0.000000E+00 ;-0.00000E+00 ;0.0          ", 13, settings);
    TStudyTextFile file(fileName);
    String labels = LoadLabels[L - 1];
    for (int q = 1; q <= NIncrementalResults; ++q)
        if (il.Resultats[q])
            labels += IncrementResultLabels[q - 1];
    file.WriteLine(labels);
    // Room for the load value and all ten results, the longest line possible whichever results are
    // chosen.
    const size_t room = (NIncrementalResults + 1) * column.Room();
    file.WriteNumberedLines(il.AnalysisSteps, threads, room, [&](char* out, int s) {
        out = column.Write(out, il.StartValue[L] + (s - 1) * il.IncrementValue[L]);
        // Same order and same test as the loop that builds the heading, so that values stay under
        // their labels.
        for (int q = 1; q <= NIncrementalResults; ++q)
            if (il.Resultats[q])
                out = column.Write(out, model.IncrementalResult.histogramme[q][s]);
        return out;
    });
    file.Close();
}

} // namespace

int IncrementalStepCount(double S, double E, double I)
{
    // The increment must not be 0 and the quotient must fit an int. 0 to 10 by 3 gives 3.33,
    // rounded to 3, so 4 steps: 0, 3, 6 and 9.
    return static_cast<int>(std::abs(Round((E - S) / I))) + 1;
}

int IncrementalStepsAsked(const TIncrementLoad& il)
{
    const int L = il.Loading;
    if (L < 1 || L > 7)
        return 0;
    const double steps = std::abs((il.EndValue[L] - il.StartValue[L]) / il.IncrementValue[L]);
    // An increment of 0 makes the quotient infinite or NaN; both fail this comparison and give 0
    // before anything is converted to int.
    return steps < 1e9 ? IncrementalStepCount(il.StartValue[L], il.EndValue[L], il.IncrementValue[L]) : 0;
}

bool SameIncrementalRequest(const TIncrementLoad& a, const TIncrementLoad& b)
{
    // Works on copies, so neither request is changed. A field that has no influence on the results
    // must be reset here, or it makes two requests differ.
    const auto request = [](TIncrementLoad il) {
        il.SauverResultats = false;
        il.FichierOutput = TString255();
        il.AnalysisSteps = 0;
        return il;
    };
    return request(a) == request(b);
}

bool IncrementalLoadAnalysis(TParametres& Param, ILongRunHost& host, const TFormatSettings& settings)
{
    String problem = IncrementRequestProblem(Param);
    if (const String files = StudyFilesProblem(Param, false, host); !files.IsEmpty())
        problem += (problem.IsEmpty() ? "" : "\r") + (IncrementNotRun + files) + ".";
    if (!problem.IsEmpty()) {
        host.ShowRunWarning(problem);
        return false;
    }
    TIncrementLoad& il = Param.IncrementLoad;
    const int L = il.Loading;
    const int c = il.Combination;
    const int j = il.JointNumber;
    const double S = il.StartValue[L], I = il.IncrementValue[L];

    host.StartLongRun();
    host.SetStopCaption("Stop Incremental Analysis");
    const int M = IncrementalStepCount(S, il.EndValue[L], I);
    std::vector<int> results;
    for (int q = 1; q <= NIncrementalResults; ++q) {
        DynArray<double> steps;
        // Step s is stored at index s, so M steps need M + 1 elements and index 0 stays unused.
        steps.SetLength(il.Resultats[q] ? M + 1 : 1);
        Param.IncrementalResult.histogramme[q] = steps;
        if (il.Resultats[q])
            results.push_back(q);
    }
    // Must be taken before the first step changes the model: steps derive their values from it,
    // and both ways out restore from it.
    const TKeptInputs kept(Param, JointMaterialIndex(Param, j));
    const int threads = std::max(host.StudyThreads(), 1);
    int s = 0;
    // In the serial loop s is raised before the step is analysed and this only after its results
    // are stored, so a failure in step 5 leaves 4 here.
    int recorded = 0;
    try {
        // Step s analysed on a model.
        auto analyseStep = [&](TParametres& model, int step) {
            // Computed from the first value rather than from the step before, so rounding does not
            // add up and a thread can start at any step.
            ApplyStepValue(model, L, S + (step - 1) * I, kept);
            RecomputeLoads(model, L, j);
            AnalyseCombination(model, c, j);
            CheckStep(model, c, j, step);
        };
        TIncrementalResult& steps = Param.IncrementalResult;
        // Steps recompute only the loads that depend on L; the others must be in place before the
        // first one.
        AnalyseLoads(Param, 1, j);
        host.StartTiming();
        host.SetProceedFlag(true);
        if (threads == 1) {
            // The first step runs in any case, and a stop takes effect between steps.
            do {
                ++s;
                analyseStep(Param, s);
                for (int q : results)
                    steps.histogramme[q][s] = JointResult(Param, q, c, j);
                recorded = s;
                host.SetPercentDone(PercentOf(s, M));
                host.ProcessPendingEvents();
            } while (s < M && host.ProceedFlag());
        } else {
            const size_t nq = results.size();
            TStudySteps study;
            study.Total = M;
            study.BlockSize = 1024;
            // One value per step and chosen result, step after step: with 3 results, the third
            // step of a block fills places 6 to 8. Analyse and Collect must walk them in the same
            // order.
            study.Prepare = [&](TStudyBlock& block) { block.Results.resize(static_cast<size_t>(block.Count) * nq); };
            study.Analyse = [&](TParametres& model, TStudyBlock& block) {
                double* out = block.Results.data();
                for (int k = 0; k < block.Count; ++k) {
                    analyseStep(model, block.First + k);
                    for (int q : results)
                        *out++ = JointResult(model, q, c, j);
                }
            };
            study.Collect = [&](const TStudyBlock& block) {
                const double* in = block.Results.data();
                for (int k = 0; k < block.Count; ++k)
                    for (int q : results)
                        steps.histogramme[q][block.First + k] = *in++;
            };
            recorded = s = AnalyseStudySteps(Param, host, threads, study);
            host.SetPercentDone(PercentOf(s, M));
            // The model as the serial run leaves it: the last step analysed on it.
            analyseStep(Param, s);
        }
        // Set before the file is written, which takes its number of lines from here.
        il.AnalysisSteps = s;
        if (const String name = il.SauverResultats ? host.StudyFileName(il.FichierOutput) : String(); !name.IsEmpty())
            WriteResultsFile(name, Param, settings, threads);

        kept.Restore(Param);
        RecomputeLoads(Param, L, j);
        ReanalyseJoint(Param, c, j);
    } catch (...) {
        // A failure while writing the file also ends here, with all finished steps counted.
        il.AnalysisSteps = recorded;
        kept.Restore(Param);
        KeepAnalysis(Param, [&] {
            RecomputeLoads(Param, L, j);
            ReanalyseJoint(Param, c, j);
        });
        throw;
    }
    host.FinishLongRun("Incremental Load Analysis");
    return true;
}
