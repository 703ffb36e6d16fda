/*
 * Computes the factored load sums of one joint and load case, their moment about a point and the
 * factors against overturning and uplifting. Two constant tables pair a load's force with its
 * position and its combination factor, and FactorLoads walks them to fill the TFactoredLoads that
 * the other routines sum. A caller needing several results can fill it once and pass it on; the
 * overloads without it fill their own. The uplift is outside the tables, so JointMoment and the
 * two safety factors add it themselves.
 */
#include "engine/Facteurs.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/Calcul.h"

namespace {

using TLoadArray = DynArray<double> Tjointload::*;
using TFactorArray = TCaseArray<double> TLoadCombination::*;

// One load of a joint: its force, the position of its line of action and its factor
// (none for the floating debris, whose factor is DebrisFlottant.LoadCombination).
struct TLoadTerm {
    TLoadArray Force;
    TLoadArray Position;
    TFactorArray Factor;
};

using L = Tjointload;
using C = TLoadCombination;

// Vertical loads, positioned by their abscissa (the uplift is handled apart).
constexpr TLoadTerm VerticalLoads[] = {
    {&L::Pc, &L::xPc, &C::P},       {&L::Pv, &L::xPv, &C::P},       {&L::Wv, &L::xW, &C::W},
    {&L::VNu, &L::xVNu, &C::Hnu},   {&L::VNc, &L::xVNc, &C::Hnu},   {&L::VNd, &L::xVNd, &C::Hnd},
    {&L::VFu, &L::xVFu, &C::Hfu},   {&L::VFc, &L::xVFc, &C::Hfu},   {&L::VFd, &L::xVFd, &C::Hfd},
    {&L::Sv, &L::xSv, &C::S},       {&L::FV, &L::xFV, &C::F},       {&L::Mv, &L::xMv, &C::W},
    {&L::Qv, &L::xQv, &C::QV},      {&L::Mdv, &L::xMdv, &C::QV},    {&L::VDu, &L::xVDu, &C::VDu},
    {&L::VDd, &L::xVDd, &C::VDd},   {&L::SDv, &L::xSDv, &C::SDv},   {&L::Qvp, &L::xQvp, &C::QVp},
    {&L::Mdvp, &L::xMdvp, &C::QVp}, {&L::VDup, &L::xVDup, &C::VDup}, {&L::VDdp, &L::xVDdp, &C::VDdp},
    {&L::SDvp, &L::xSDvp, &C::SDvp}, {&L::EQv, &L::xEQv, &C::EQv},  {&L::Mqv, &L::xMqv, &C::EQv},
    {&L::EQvp, &L::xEQvp, &C::EQvp}, {&L::Mqvp, &L::xMqvp, &C::EQvp},
};

// Horizontal loads, positioned by their elevation.
constexpr TLoadTerm HorizontalLoads[] = {
    {&L::Ph, &L::yPh, &C::P},         {&L::HNu, &L::yHNu, &C::Hnu},     {&L::HNd, &L::yHNd, &C::Hnd},
    {&L::HFu, &L::yHFu, &C::Hfu},     {&L::HFd, &L::yHFd, &C::Hfd},     {&L::I, &L::yI, &C::I},
    {&L::FD, &L::yFD, nullptr},       {&L::Sh, &L::ySh, &C::S},         {&L::FH, &L::yFH, &C::F},
    {&L::Qh, &L::yQh, &C::QH},        {&L::Mdh, &L::yMdh, &C::QH},      {&L::HDu, &L::yHDu, &C::HDu},
    {&L::HDd, &L::yHDd, &C::HDd},     {&L::SDh, &L::ySDh, &C::SDh},     {&L::Qhp, &L::yQhp, &C::QHp},
    {&L::Mdhp, &L::yMdhp, &C::QHp},   {&L::HDup, &L::yHDup, &C::HDup},  {&L::HDdp, &L::yHDdp, &C::HDdp},
    {&L::SDhp, &L::ySDhp, &C::SDhp},  {&L::EMc, &L::yEMc, &C::EMc},     {&L::EMcp, &L::yEMcp, &C::EMcp},
};

double Factor(const TParametres& model, const TLoadTerm& term, int k)
{
    // The debris row FD has a null Factor, and applying a null member pointer would be undefined,
    // so it is tested first.
    return term.Factor ? (model.LoadCombination.*term.Factor)[k] : model.DebrisFlottant.LoadCombination[k];
}

double FactoredForce(const TParametres& model, const TLoadTerm& term, int j, int k)
{
    return (model.JointLoad.*term.Force)[j] * Factor(model, term, k);
}

double Position(const TParametres& model, const TLoadTerm& term, int j)
{
    return (model.JointLoad.*term.Position)[j];
}

// The uplift of the case with its factor.
double FactoredUplift(const TParametres& model, int j, int k)
{
    return model.JointLoad.U[k][j] * model.LoadCombination.U[k];
}

// The masses' weight, which always counts as resisting overturning.
constexpr int MassesWeight = 11;
// Ties the index to the Mv row: a load inserted before it stops the build until MassesWeight is
// moved as well.
static_assert(VerticalLoads[MassesWeight].Force == &L::Mv);
// FactorLoads runs up to these constants, so tables and arrays must agree in length; a new load
// needs both a row and a larger constant.
static_assert(std::size(VerticalLoads) == TFactoredLoads::Verticals);
static_assert(std::size(HorizontalLoads) == TFactoredLoads::Horizontals);

} // namespace

void FactorLoads(const TParametres& model, int j, int k, TFactoredLoads& loads)
{
    // Loads with no force are stored too, so entry i belongs to row i of the table, which the use
    // of MassesWeight on the full list relies on.
    for (int i = 0; i < TFactoredLoads::Verticals; ++i) {
        loads.Vertical[i] = FactoredForce(model, VerticalLoads[i], j, k);
        loads.X[i] = Position(model, VerticalLoads[i], j);
    }
    for (int i = 0; i < TFactoredLoads::Horizontals; ++i) {
        loads.Horizontal[i] = FactoredForce(model, HorizontalLoads[i], j, k);
        loads.Y[i] = Position(model, HorizontalLoads[i], j);
    }
}

double FactoredVerticalLoad(const TFactoredLoads& loads)
{
    double sum = 0;
    for (double force : loads.Vertical)
        sum += force;
    return sum;
}

double FactoredHorizontalLoad(const TFactoredLoads& loads)
{
    double sum = 0;
    for (double force : loads.Horizontal)
        sum += force;
    return sum;
}

double FactoredVerticalLoad(const TParametres& model, int j, int k)
{
    TFactoredLoads loads;
    FactorLoads(model, j, k, loads);
    return FactoredVerticalLoad(loads);
}

double FactoredHorizontalLoad(const TParametres& model, int j, int k)
{
    TFactoredLoads loads;
    FactorLoads(model, j, k, loads);
    return FactoredHorizontalLoad(loads);
}

double LoadMomentWithoutUplift(const TFactoredLoads& loads, double yc, double xc)
{
    // For xc = 10, a vertical load of -100 at X = 4 adds 6 * -100 = -600; for yc = 2, a horizontal
    // load of 50 at Y = 12 adds 10 * 50 = 500, leaving -100.
    double moment = 0;
    for (int i = 0; i < TFactoredLoads::Verticals; ++i)
        moment += (xc - loads.X[i]) * loads.Vertical[i];
    for (int i = 0; i < TFactoredLoads::Horizontals; ++i)
        moment += (loads.Y[i] - yc) * loads.Horizontal[i];
    return moment;
}

void CollectMomentTerms(const TFactoredLoads& loads, TMomentTerms& terms)
{
    terms.Verticals = terms.Horizontals = 0;
    terms.MassesWeight = -1;
    // A load with no force is dropped when its position is within reach. One at an infinite
    // position is kept, because infinity times 0 is NaN and the short list must give the same sum
    // as the full one.
    for (int i = 0; i < TFactoredLoads::Verticals; ++i)
        if (loads.Vertical[i] != 0 || !WithinMomentTermReach(loads.X[i])) {
            // The index is taken before the count moves on, so it is the weight's place in the
            // short list. A weight that is dropped leaves -1.
            if (i == MassesWeight)
                terms.MassesWeight = terms.Verticals;
            terms.Vertical[terms.Verticals] = loads.Vertical[i];
            terms.X[terms.Verticals++] = loads.X[i];
        }
    for (int i = 0; i < TFactoredLoads::Horizontals; ++i)
        if (loads.Horizontal[i] != 0 || !WithinMomentTermReach(loads.Y[i])) {
            terms.Horizontal[terms.Horizontals] = loads.Horizontal[i];
            terms.Y[terms.Horizontals++] = loads.Y[i];
        }
}

double LoadMomentWithoutUplift(const TMomentTerms& terms, double yc, double xc)
{
    // A sum that starts at +0 stays the same when a +0 or -0 is added to it.
    double moment = 0;
    for (int i = 0; i < terms.Verticals; ++i)
        moment += (xc - terms.X[i]) * terms.Vertical[i];
    for (int i = 0; i < terms.Horizontals; ++i)
        moment += (terms.Y[i] - yc) * terms.Horizontal[i];
    return moment;
}

double UpliftMoment(const TParametres& model, int j, int k, double uc)
{
    const Tjointload& load = model.JointLoad;
    // The arm runs along the joint, not by abscissa. With uc = 20, Xu = 8, U = 300 and a factor of
    // 1 the moment is 12 * 300 = 3600, toward downstream.
    if (model.UpliftLoad == ulInternal)
        return (uc - load.Xuc[k][j]) * load.Uc[k][j] * model.LoadCombination.U[k];
    return (uc - load.Xu[k][j]) * FactoredUplift(model, j, k);
}

double JointMoment(const TParametres& model, int j, int k, double uc, double yc, double xc)
{
    TFactoredLoads loads;
    FactorLoads(model, j, k, loads);
    return LoadMomentWithoutUplift(loads, yc, xc) + UpliftMoment(model, j, k, uc);
}

double OverturningSafetyFactor(const TParametres& model, int j, int k, Byte side)
{
    TFactoredLoads loads;
    FactorLoads(model, j, k, loads);
    return OverturningSafetyFactor(model, loads, j, k, side);
}

namespace {

// Loads as the overturning factor adds them: count forces with their positions, masses the
// index of the masses' weight among the verticals (-1 when it is not among them).
struct TLoadList {
    // The list owns nothing: the pointers lead into the caller's loads, which must live through
    // the call.
    const double* Forces;
    const double* Positions;
    int Count;
};

double OverturningFactor(const TParametres& model, TLoadList verticals, int masses, TLoadList horizontals, int j,
                         int k, Byte side)
{
    const TJoint& joint = model.Joint;
    double xc = side == 0 ? joint.x1[j] : joint.x2[j];
    double yc = side == 0 ? joint.y1[j] : joint.y2[j];
    // The same end point as (xc, yc), given as a distance along the joint because the uplift
    // position is measured that way.
    double reference = side == 0 ? 0 : joint.Length[j];

    double positive = 0, negative = 0;
    // The contributions are sorted by sign. A positive one turns the section toward downstream, so
    // it resists about the upstream end and overturns about the downstream end.
    auto add = [&](double contribution) {
        if (contribution >= 0)
            positive += contribution;
        else
            negative += contribution;
    };
    for (int i = 0; i < verticals.Count; ++i) {
        double contribution = (xc - verticals.Positions[i]) * verticals.Forces[i];
        // The weight joins the resisting sum whatever its sign, so an adverse moment lowers the
        // resistance instead of raising the overturning sum.
        if (i == masses)
            (side == 0 ? positive : negative) += contribution;
        else
            add(contribution);
    }
    for (int i = 0; i < horizontals.Count; ++i)
        add((horizontals.Positions[i] - yc) * horizontals.Forces[i]);
    // The uplift enters with U and Xu here, for internal uplift too, unlike in UpliftMoment.
    add((reference - model.JointLoad.Xu[k][j]) * FactoredUplift(model, j, k));

    // With positive = 900 and negative = -300 the factor is 3 about the upstream end and 0.333
    // about the downstream end. The test keeps a zero out of the divisor.
    if (side == 0)
        return negative != 0 ? std::fabs(positive / negative) : 1000;
    return positive != 0 ? std::fabs(negative / positive) : 1000;
}

} // namespace

double OverturningSafetyFactor(const TParametres& model, const TFactoredLoads& loads, int j, int k, Byte side)
{
    return OverturningFactor(model, {loads.Vertical, loads.X, TFactoredLoads::Verticals}, MassesWeight,
                             {loads.Horizontal, loads.Y, TFactoredLoads::Horizontals}, j, k, side);
}

double OverturningSafetyFactor(const TParametres& model, const TFactoredLoads& loads, const TMomentTerms& terms,
                               int j, int k, Byte side)
{
    // Both sums start at +0 and stay the same when a +0 or -0 is added to them.
    const TJoint& joint = model.Joint;
    // About a point beyond the reach a lever arm could become infinite, and times a zero force it
    // gives NaN. The short list no longer has such terms, so the full loads are used.
    const bool within = WithinMomentTermReach(side == 0 ? joint.x1[j] : joint.x2[j]) &&
                        WithinMomentTermReach(side == 0 ? joint.y1[j] : joint.y2[j]);
    if (!within)
        return OverturningSafetyFactor(model, loads, j, k, side);
    return OverturningFactor(model, {terms.Vertical, terms.X, terms.Verticals}, terms.MassesWeight,
                             {terms.Horizontal, terms.Y, terms.Horizontals}, j, k, side);
}

double UpliftingSafetyFactor(const TParametres& model, int j, int k)
{
    TFactoredLoads loads;
    FactorLoads(model, j, k, loads);
    return UpliftingSafetyFactor(model, loads, j, k);
}

double UpliftingSafetyFactor(const TParametres& model, const TFactoredLoads& loads, int j, int k)
{
    // Angle is in degrees. With c and s, a vertical force V and a horizontal force H have the
    // component V c - H s along the joint's normal; positive lifts, negative holds.
    double theta = model.Joint.Angle[j] * std::numbers::pi / 180;
    double c = KnownCos(theta), s = KnownSin(theta);

    double lifting = 0, holding = 0;
    auto add = [&](double contribution) {
        if (contribution > 0)
            lifting += contribution;
        else
            holding += contribution;
    };
    for (double force : loads.Vertical)
        add(force * c);
    // On a level joint a single load of -1000 and an uplift of 250 give 1000 / 250 = 4.
    add(FactoredUplift(model, j, k) * c);
    // On a level joint the horizontal loads have no part along the normal and are left out.
    if (theta != 0)
        for (double force : loads.Horizontal)
            add(-force * s);
    return lifting != 0 ? std::fabs(holding / lifting) : 1000;
}
