#include "analysis/CombinationAnalysis.h"

#include <utility>

#include "engine/CrackLength.h"
#include "engine/JointAnalysis.h"
#include "engine/Uplift.h"

namespace {

// Tension within this margin below the allowed tension leaves an existing crack as it is.
constexpr double ClosingMargin = -0.001;

void CopyCracks(TParametres& model, int from, int to, int i)
{
    TJoint& joint = model.Joint;
    joint.CrackLength.Up[to][i] = joint.CrackLength.Up[from][i];
    joint.CrackLength.Down[to][i] = joint.CrackLength.Down[from][i];
    joint.Compression.Up[to][i] = joint.Compression.Up[from][i];
    joint.Compression.Down[to][i] = joint.Compression.Down[from][i];
}

void CopyUplift(TParametres& model, int from, int to, int i)
{
    TJoint& joint = model.Joint;
    Tjointload& load = model.JointLoad;
    load.U[to][i] = load.U[from][i];
    load.Xu[to][i] = load.Xu[from][i];
    for (int p = 1; p <= 8; ++p) {
        joint.Pressure.x[p][to][i] = joint.Pressure.x[p][from][i];
        joint.Pressure.p[p][to][i] = joint.Pressure.p[p][from][i];
    }
    joint.Pressure.Cr.Up[to][i] = joint.Pressure.Cr.Up[from][i];
    joint.Pressure.Cr.Down[to][i] = joint.Pressure.Cr.Down[from][i];
}

// Each per-case uplift array of the joints, with the one of the starting uplift beside it.
template <class Visit>
void ForEachCaseUplift(TParametres& model, Visit visit)
{
    Tjointload& load = model.JointLoad;
    TPressure& pressure = model.Joint.Pressure;
    TStartingUplift& start = model.StartingUplift;
    for (auto [uplift, kept] : {std::pair{&load.U, &start.U}, {&load.Uc, &start.Uc}, {&load.Xu, &start.Xu},
                                {&load.Xuc, &start.Xuc}, {&load.PFactor, &start.PFactor},
                                {&pressure.Cr.Up, &start.Pressure.Cr.Up}, {&pressure.Cr.Down, &start.Pressure.Cr.Down}})
        visit(*uplift, *kept);
    for (int p = 1; p <= 8; ++p) {
        visit(pressure.x[p], start.Pressure.x[p]);
        visit(pressure.p[p], start.Pressure.p[p]);
    }
}

// The resultant of the uncracked joint's uplift and its position, for the usual case (UN, xUN)
// and the flood case (UF, xUF), with the case and the kept one beside each.
template <class Visit>
void ForEachLevelUplift(TParametres& model, Visit visit)
{
    Tjointload& load = model.JointLoad;
    TStartingUplift& start = model.StartingUplift;
    visit(1, load.UN, start.UN);
    visit(1, load.xUN, start.xUN);
    visit(2, load.UF, start.UF);
    visit(2, load.xUF, start.xUF);
}

// Case k of joint i gets the uplift the run's loads left it, whatever an earlier analysis of
// the case wrote since: a case that computes no uplift before its first analysis (no uplift
// factor, or the seismic cases' uplift in the cracks) reads the same each time it is analysed,
// and the uplift of the uncracked joint, which an analysis writes only where the joint ends
// uncracked, is the run's unless this analysis writes it.
void StartFromTheRunsUplift(TParametres& model, int k, int i)
{
    ForEachCaseUplift(model, [k, i](TFullArrayDynamic& uplift, const TFullArrayDynamic& kept) {
        if (i < kept[k].Length())
            uplift[k][i] = kept[k][i];
    });
    ForEachLevelUplift(model, [k, i](int level, DynArray<double>& uplift, const DynArray<double>& kept) {
        if (level == k && i < kept.Length())
            uplift[i] = kept[i];
    });
}

void AnalyseJointCase(TParametres& model, int k, int i)
{
    TJoint& joint = model.Joint;
    const TCracking& cracking = model.Cracking;
    DynArray<double>& up = joint.CrackLength.Up[k];
    DynArray<double>& down = joint.CrackLength.Down[k];
    const Byte state = cracking.UpliftState[k];
    const int reference = ReferenceCase(model, k);

    // The uplift computed with the starting cracks, while nothing has computed another since,
    // and what it read of them.
    bool upliftStands = false;
    TUpliftCracks upliftCracks;
    auto computeUplift = [&] {
        upliftCracks = UpliftCracks(model, i, k, up[i], down[i]);
        ComputeUplift(model, i, k, up[i], down[i], state);
        upliftStands = true;
    };

    // 1. Starting cracks and uplift.
    StartFromTheRunsUplift(model, k, i);
    joint.ClosedCrack[k][i] = ccNone;
    switch (k) {
    case 1:
        up[i] = model.Cracks.Up[i];
        down[i] = -model.Cracks.Down[i];
        joint.Compression.Up[k][i] = 0;
        joint.Compression.Down[k][i] = 0;
        if (model.LoadCombination.U[k] != 0)
            computeUplift();
        break;
    case 2:
        CopyCracks(model, 1, k, i);
        if (model.LoadCombination.U[k] != 0)
            computeUplift();
        break;
    case 7:
        CopyCracks(model, reference, k, i);
        if (state == 2)
            computeUplift();
        else
            CopyUplift(model, 1, k, i);
        break;
    default:
        CopyCracks(model, reference, k, i);
        CopyUplift(model, reference, k, i);
        break;
    }

    // 2. Stresses with the starting cracks. From here on only the uplift changes: the other
    // load sums are kept.
    TJointLoadSums sums;
    AnalyseJoint(model, i, k, up[i], down[i], false, sums);

    // 3. Allowed tension at each end; an end cracked in the reference case has none.
    const double strength = JointMaterial(model, i).ft;
    double f = cracking.InitiationSF[k] != 0 ? strength / cracking.InitiationSF[k] : 0;
    if (k >= 3 && k <= 6)
        f *= cracking.DynamicMagn;
    double fu = f, fd = f;
    if (cracking.NoTensionI[k]) {
        fu = fd = 0;
    } else if (reference > 0) {
        fu = joint.CrackLength.Up[reference][i] > 0 ? 0 : f;
        fd = joint.CrackLength.Down[reference][i] < 0 ? 0 : f;
    }

    // 4. Which crack to solve, from the end the moment puts in tension.
    const double moment = joint.Resultants.Moment[k][i];
    const bool external = model.UpliftLoad == ulExternal;
    const bool considered = cracking.Considered;
    const double startUp = up[i], startDown = down[i];
    auto solve = [&](TClosedCrack closed, int side) {
        // The search computes the uplift of its trials.
        upliftStands = false;
        joint.ClosedCrack[k][i] = closed;
        (side == 1 ? up : down)[i] = SolveCrackLength(model, i, k, side, false, state, sums);
    };
    if (moment >= 0) {
        const double t1 = joint.Stress.normal.Up[k][i] - fu;
        const double t2 = t1 + joint.Pressure.Cr.Up[k][i];
        if ((t1 > 0 || (t1 < ClosingMargin && startUp > 0 && considered)) && external)
            solve(ccDown, 1);
        else if ((t2 > 0 || (t2 < ClosingMargin && (startUp > 0 || considered))) && !external)
            solve(ccDown, 1);
        else if (startDown < 0)
            solve(ccDown, 2);
    } else {
        const double t1 = joint.Stress.normal.Down[k][i] - fd;
        const double t2 = t1 + joint.Pressure.Cr.Down[k][i];
        if ((t1 > 0 || (t1 < ClosingMargin && startDown < 0 && considered)) && external)
            solve(ccUp, 2);
        else if ((t2 > 0 || (t2 < ClosingMargin && (startDown < 0 || considered))) && !external)
            solve(ccUp, 2);
        else if (startUp > 0)
            solve(ccUp, 1);
    }

    // 5. Effective cracks of the final analysis: a closed crack carries stress.
    joint.Compression.Up[k][i] = joint.ClosedCrack[k][i] == ccUp ? 0 : up[i];
    joint.Compression.Down[k][i] = joint.ClosedCrack[k][i] == ccDown ? 0 : down[i];

    // 6. Cracks never shrink below the reference state.
    if (k == 1) {
        if (considered) {
            up[i] = MaxDouble(up[i], model.Cracks.Up[i]);
            down[i] = MinDouble(down[i], -model.Cracks.Down[i]);
        } else {
            up[i] = MaxDouble(0, model.Cracks.Up[i]);
            down[i] = MinDouble(0, -model.Cracks.Down[i]);
        }
    } else {
        up[i] = MaxDouble(up[i], joint.CrackLength.Up[reference][i]);
        down[i] = MinDouble(down[i], joint.CrackLength.Down[reference][i]);
    }

    // 7. Uplift with the final cracks, unless the one of the starting cracks stands and read the
    // same of them; 8. the full analysis.
    if ((k <= 2 || state != 1) &&
        !(upliftStands && SameUpliftCracks(upliftCracks, UpliftCracks(model, i, k, up[i], down[i]))))
        ComputeUplift(model, i, k, up[i], down[i], state);
    AnalyseJoint(model, i, k, joint.Compression.Up[k][i], joint.Compression.Down[k][i], true, sums);
}

} // namespace

void KeepStartingUplift(TParametres& model)
{
    ForEachCaseUplift(model, [](const TFullArrayDynamic& uplift, TFullArrayDynamic& kept) {
        for (int k = 1; k <= NLoadCases; ++k)
            kept[k] = uplift[k].Copy();
    });
    ForEachLevelUplift(model, [](int, const DynArray<double>& uplift, DynArray<double>& kept) { kept = uplift.Copy(); });
}

void AnalyseLoads(TParametres& Param, int Load, int jointNumber)
{
    const int first = jointNumber < 0 ? 0 : jointNumber;
    const int last = jointNumber < 0 ? Param.NJoints : jointNumber;
    for (int i = first; i <= last; ++i)
        AnalyseJointCase(Param, Load, i);
}
