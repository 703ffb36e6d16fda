/*
 * Drives one complete analysis of a model: RunAnalysis drops the earlier results, refuses input
 * out of bounds, computes the loads joint by joint, passes the load cases to AnalyseLoads in
 * ascending order and checks the outcome for numbers that are not finite. The model is the state
 * the steps share: they read and write it in place, so their order matters, and progress goes to
 * the host between them. daAnalysed stays off until the check has passed, and the optional studies
 * come after it. The same case predicates choose what the run analyses and what a result view may
 * show.
 */
#include "analysis/AnalysisRun.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/CombinationAnalysis.h"
#include "engine/Calcul.h"
#include "engine/CrackLength.h"
#include "engine/Loads.h"
#include "engine/ModelBounds.h"
#include "engine/Uplift.h"
#include "platform/rtl/SysFormat.h"

namespace {

template <class Step>
void EachJoint(TParametres& model, Step step)
{
    // NJoints is the highest joint index, not the count: with NJoints = 4 the step runs five
    // times, for joints 0 to 4.
    for (int j = 0; j <= model.NJoints; ++j)
        step(j);
}

// Adds the entry to the loads section when the model holds that input.
void AddWhen(IAnalysisHost& host, const TParametres& model, Tdata flag, const char* caption)
{
    // The flag decides only whether the entry is listed; the callers have already run the load
    // step whatever the flag says.
    if (model.Donnees.Contains(flag))
        host.AddRunEntry(0, caption);
}

// Indexed by k - 1, since cases count from 1: case 3 reads element 2, "Seismic #1 - stress
// analysis".
const char* const CaseCaptions[NLoadCases] = {
    "Usual", "Flood", "Seismic #1 - stress analysis", "Seismic #1 - stability analysis",
    "Seismic #2 - stress analysis", "Seismic #2 - stability analysis", "Post-seismic"};

// Each selected case in case order, with the reference cases the selected ones start from; a
// selected case is listed once its results are there, so that a click on it in the list, even
// while the run goes on, shows them.
void AnalyseCombinations(TParametres& model, IAnalysisHost& host)
{
    host.StartRunSection(1, "Load Combinations:");
    // Ascending order puts a reference case before the cases that start from it, as AnalyseLoads
    // requires, because a reference has a lower number than its dependants.
    for (int k = 1; k <= NLoadCases; ++k) {
        const bool selected = RunAnalysesCase(model, k);
        // A case needed only as a reference is still analysed below, but gets no entry in the
        // list.
        if (!selected && !RunAnalysesAsReference(model, k))
            continue;
        // -1 asks for every joint, 0 to NJoints.
        AnalyseLoads(model, k, -1);
        if (selected)
            host.AddRunEntry(1, CaseCaptions[k - 1]);
        host.ProcessPendingEvents();
    }
    host.ExpandRunSection(1);
}

// The joint results of every case, named as the engineer reads them.
struct TJointResult {
    const char* Name;
    // A reference into the joint's own arrays, not a copy, so a TJointResult must not outlive the
    // joint it was built from.
    const TFullArrayDynamic& Values;
};

// The order of the list matters: NonFiniteResult reports the first bad value it meets, so an
// earlier entry wins over a later one.
std::vector<TJointResult> JointResults(const TJoint& joint)
{
    std::vector<TJointResult> results = {
        {"the upstream crack length", joint.CrackLength.Up},
        {"the downstream crack length", joint.CrackLength.Down},
        {"the upstream compressed length", joint.Compression.Up},
        {"the downstream compressed length", joint.Compression.Down},
        {"the uplift pressure in the upstream crack", joint.Pressure.Cr.Up},
        {"the uplift pressure in the downstream crack", joint.Pressure.Cr.Down},
        {"the upstream normal stress", joint.Stress.normal.Up},
        {"the downstream normal stress", joint.Stress.normal.Down},
        {"the upstream shear stress", joint.Stress.shear.Up},
        {"the downstream shear stress", joint.Stress.shear.Down},
        {"the upstream principal stress", joint.Stress.principal.Up},
        {"the downstream principal stress", joint.Stress.principal.Down},
        {"the rock wedge resistance", joint.RockWedge},
        {"the normal force", joint.Resultants.Normal},
        {"the shear force", joint.Resultants.Shear},
        {"the moment", joint.Resultants.Moment},
        {"the resultant position", joint.Resultants.Position},
        {"the sliding safety factor (peak)", joint.SafetyFactor.Sliding.Peak},
        {"the sliding safety factor (residual)", joint.SafetyFactor.Sliding.Residual},
        {"the overturning safety factor toward upstream", joint.SafetyFactor.Overturning.Up},
        {"the overturning safety factor toward downstream", joint.SafetyFactor.Overturning.Down},
        {"the uplifting safety factor", joint.SafetyFactor.Uplifting},
        {"the tension safety factor", joint.SafetyFactor.Tension},
        {"the compression safety factor", joint.SafetyFactor.Compression}};
    // The profile arrays are used from index 1 to 8, and each point adds two entries, a position
    // and a pressure.
    for (int point = 1; point <= 8; ++point) {
        results.push_back({"a position of the uplift pressure profile", joint.Pressure.x[point]});
        results.push_back({"a pressure of the uplift pressure profile", joint.Pressure.p[point]});
    }
    return results;
}

// Expects a value already known not to be finite; a finite one would be called infinite. The
// leading space lets callers append the text straight after a name.
String NotFiniteText(double v) { return std::isnan(v) ? " is not a number" : " is infinite"; }

// The title of a study that did not end done: "Probabilistic Analysis Not Run", "... Failed",
// "... Stopped".
String StudyTitle(const char* study, TStudyOutcome outcome)
{
    // Done has no branch of its own and would read " Stopped", so callers test for it first.
    return String(study) + (outcome == TStudyOutcome::NotRun   ? " Not Run"
                            : outcome == TStudyOutcome::Failed ? " Failed"
                                                               : " Stopped");
}

} // namespace

const char* const NoCombinationAnalysed = "No load combination was analysed: select one in Parameters > Load Combinations.";

bool RunAnalysesCase(const TParametres& model, int k)
{
    if (!model.Donnees.Contains(daCombination))
        return false;
    const TCombinations& c = model.Combination;
    // The stress and stability cases of an earthquake share one selection, so 3 goes with 4 and 5
    // with 6. A number outside 1 to 7 counts as not selected.
    switch (k) {
    case 1: return c.Usual.Selected;
    case 2: return c.Flood.Selected;
    case 3: case 4: return c.Seismic1.Selected;
    case 5: case 6: return c.Seismic2.Selected;
    case 7: return c.PostSeismic.Selected;
    default: return false;
    }
}

bool RunAnalysesAsReference(const TParametres& model, int k)
{
    // A selected case is not also a reference, so at most one of the two predicates holds for a
    // given k.
    if (RunAnalysesCase(model, k))
        return false;
    // Follows chains of references. With only Post-seismic selected and case 3 as its reference, k
    // = 1 reaches case 3, which is itself needed by case 7, so 1 and 3 are both analysed. The
    // recursion ends because it only moves to higher case numbers.
    for (int later = k + 1; later <= NLoadCases; ++later)
        if (ReferenceCase(model, later) == k && (RunAnalysesCase(model, later) || RunAnalysesAsReference(model, later)))
            return true;
    return false;
}

bool CaseTicked(const TParametres& model, int k)
{
    // Two separate choices must agree: the combination selected for the run, and the case's own
    // tick, an array indexed by the case number itself.
    return RunAnalysesCase(model, k) && model.LoadCombination.Selected[k];
}

bool CaseAnalysed(const TParametres& model, int k)
{
    return model.Donnees.Contains(daAnalysed) && CaseTicked(model, k);
}

String NonFiniteResult(const TParametres& model)
{
    String text;
    // Loads are checked before joint results, so a bad load is named rather than the results
    // computed from it.
    ForEachJointLoad(model, [&](const char* name, int k, int j, double v) {
        if (std::isfinite(v))
            return true;
        // An index above 0 is added in brackets: name "HDu" with k = 2 gives "HDu[2]", with k = 0
        // just "HDu".
        const String load = std::string(name) + (k > 0 ? "[" + std::to_string(k) + "]" : "");
        // A negative j marks a quantity that belongs to no single joint, so the message then names
        // no joint.
        text = (j >= 0 ? Format("joint %d: the load ", {j}) : String("the pseudo-dynamic quantity ")) + load +
               NotFiniteText(v);
        return false;
    });
    if (!text.IsEmpty())
        return text;
    // Goes through all the cases, selected or not; the length test skips joints an array has no
    // room for.
    for (const TJointResult& r : JointResults(model.Joint))
        for (int k = 1; k <= NLoadCases; ++k)
            for (int j = 0; j <= model.NJoints && j < r.Values[k].Length(); ++j)
                if (!std::isfinite(r.Values[k][j]))
                    return Format("joint %d, %s: ", {j, CaseCaptions[k - 1]}) + r.Name + NotFiniteText(r.Values[k][j]);
    return String();
}

void ComputeDrainEfficiency(TParametres& model)
{
    const TJoint& joint = model.Joint;
    const TDrainage& drainage = model.Drainage;
    TDrainEfficiency& efficiency = model.DrainEfficiency;
    // The array only grows, so it may be longer than NJoints + 1; entries beyond NJoints are not
    // written here.
    if (efficiency.Joint.Length() < model.NJoints + 1)
        efficiency.Joint.SetLength(model.NJoints + 1);
    // The drain line is vertical at Xdrain, from the lower of the two base elevations up to
    // MaxElevation.
    const double bottom = MinDouble(model.Dim.Elev.A, model.Dim.Elev.B);
    for (int j = 0; j <= model.NJoints; ++j) {
        // Where the joint's line meets the drain line, and how far along the joint.
        double x = 0, y = 0;
        IntersectSegments(joint.x1[j], joint.y1[j], joint.x2[j], joint.y2[j], drainage.Xdrain, bottom,
                          drainage.Xdrain, drainage.MaxElevation, x, y);
        // Turns the horizontal offset into a distance along the sloping joint, with the angle in
        // degrees: an offset of 5 at 60 degrees gives 5 / 0.5 = 10.
        const double d = (x - joint.x1[j]) / std::cos(joint.Angle[j] * std::numbers::pi / 180);
        // A drain whose top is level with the crossing still counts, but a crossing exactly at the
        // joint's first end (d = 0) does not. With the formula, a pressure ratio of 0.4 gives an
        // efficiency of 0.6; the diameter is halved because a radius is passed.
        if (drainage.MaxElevation >= y && d > 0)
            efficiency.Joint[j] = efficiency.Activated
                                      ? 1 - DrainPressureRatio(joint.Length[j], efficiency.DrainSpacing, d,
                                                               efficiency.DrainDiameter / 2)
                                      : drainage.effectiveness;
        else
            efficiency.Joint[j] = 0;
    }
}

void RunAnalysis(TParametres& model, IAnalysisHost& host, const TParametricRuns& parametric)
{
    // Nothing of an earlier analysis stays as this one's: the model is analysed once this run has
    // analysed it, and a study holds results only when it runs again. Each case starts from the
    // joints' results as a model read from its file has them, never from what an earlier run
    // left: a case reads the uplift of its own case before computing it where neither its level
    // nor its uplift factor has it computed, and the uplift of a level reads the cracks its case
    // last had.
    model.Donnees.Exclude(daAnalysed);
    ClearStatResult(model.StatResult);
    ClearIncrementalResult(model.IncrementLoad, model.IncrementalResult);
    ClearJointResults(model.Joint, model.JointLoad);
    // Checked after the clearing, so a refused model is left without results rather than with
    // those of its previous analysis.
    if (const String field = FirstInputOutOfBounds(model); !field.IsEmpty())
        throw EAnalysisRefused("The analysis is not run. " + field + ".");
    EachJoint(model, [&](int j) { ComputeSelfWeight(model, j); });
    host.StartRunSection(0, "Loads:");
    host.AddRunEntry(0, "Geometry");
    host.ProcessPendingEvents();

    EachJoint(model, [&](int j) { ComputeConcentratedMasses(model, j); });
    AddWhen(host, model, daMasses, "Concentrated masses");
    host.ProcessPendingEvents();

    EachJoint(model, [&](int j) { ComputeReservoirLoads(model, j, false); });
    AddWhen(host, model, daResNormal, "Reservoir operating level");
    AddWhen(host, model, daResFlood, "Reservoir flood level");
    AddWhen(host, model, daIce, "Ice");
    AddWhen(host, model, daSediments, "Silts");
    AddWhen(host, model, daFloatingDebris, "Floating debris");
    host.ProcessPendingEvents();

    // Comes before the two uplift steps below, and is skipped for a model without drains.
    if (model.Drain)
        ComputeDrainEfficiency(model);

    if (model.Donnees.Contains(daResNormal)) {
        // The two zeros are the upstream and downstream crack lengths: this is the uplift of the
        // uncracked joint, for case 1 here and case 2 below.
        EachJoint(model, [&](int j) { ComputeUplift(model, j, 1, 0, 0, model.Cracking.UpliftState[1]); });
        host.AddRunEntry(0, "Uplift - operating level");
        host.ProcessPendingEvents();
    }
    if (model.Donnees.Contains(daResFlood)) {
        EachJoint(model, [&](int j) { ComputeUplift(model, j, 2, 0, 0, model.Cracking.UpliftState[2]); });
        host.AddRunEntry(0, "Uplift - flood level");
        host.ProcessPendingEvents();
    }

    EachJoint(model, [&](int j) { ComputePostTension(model, j); });
    AddWhen(host, model, daPostTension, "Post-tension");
    host.ProcessPendingEvents();

    EachJoint(model, [&](int j) { ComputeAppliedForces(model, j); });
    AddWhen(host, model, daForces, "Applied forces");
    host.ProcessPendingEvents();

    EachJoint(model, [&](int j) {
        ComputeConcreteInertia(model, j);
        ComputeMassInertia(model, j);
        ComputeHydrodynamicLoads(model, j, model.CoeffSis.SlopeCorr);
        ComputeSiltDynamicLoads(model, j);
    });
    AddWhen(host, model, daPseudoStatic, "Pseudo-static - stress analysis");
    AddWhen(host, model, daPseudoStatic, "Pseudo-static - stability analysis");
    host.ProcessPendingEvents();

    ComputePseudoDynamicLoads(model, -1);
    AddWhen(host, model, daPseudoDynamic, "Pseudo-dynamic - stress analysis");
    AddWhen(host, model, daPseudoDynamic, "Pseudo-dynamic - stability analysis");
    host.ExpandRunSection(0);
    host.ProcessPendingEvents();

    // Without load combinations no case is analysed, yet the run still ends with daAnalysed on;
    // CaseAnalysed then answers false for every case.
    if (model.Donnees.Contains(daCombination))
        AnalyseCombinations(model, host);
    // By now the host may already list loads and cases, but the exception leaves daAnalysed off,
    // so CaseAnalysed reports none of them.
    if (const String result = NonFiniteResult(model); !result.IsEmpty())
        throw EAnalysisRefused("The analysis gives no results: " + result + ".");

    // Set before the studies, so a study that fails or is stopped does not take the finished
    // analysis away.
    model.Donnees.Include(daAnalysed);
    host.SetRunTitle("Analysis Done");
    host.CombinationsDone();

    // A study that did not run, failed or was stopped says so in the title, also after a later
    // study is done.
    String notDone;
    // An empty function skips the study without a message, and the title stays as it was.
    if (model.Statistiques.AnalysesDemandees && parametric.StatisticalAnalyses) {
        host.SetRunTitle("Probabilistic Analysis in Progress");
        const TStudyOutcome outcome = parametric.StatisticalAnalyses(model);
        if (outcome != TStudyOutcome::Done)
            notDone = StudyTitle("Probabilistic Analysis", outcome);
        host.SetRunTitle(notDone.IsEmpty() ? String("Probabilistic Analysis Done") : notDone);
    }
    // Independent of the first study's outcome: the incremental analysis also runs after a
    // probabilistic one that failed or was stopped.
    if (model.IncrementLoad.PerformAnalysis && parametric.IncrementalLoadAnalysis) {
        host.SetRunTitle("Incremental Load Analysis in Progress");
        const TStudyOutcome outcome = parametric.IncrementalLoadAnalysis(model);
        const String title = outcome == TStudyOutcome::Done ? String("Incremental Laod Analysis Done")
                                                            : StudyTitle("Incremental Load Analysis", outcome);
        // Keeps the earlier bad news visible, for example "Incremental Load Analysis Stopped -
        // Probabilistic Analysis Failed".
        host.SetRunTitle(notDone.IsEmpty() ? title : title + " - " + notDone);
    }
}
