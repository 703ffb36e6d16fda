// The simplified pseudo-dynamic method: the fundamental mode of the dam-reservoir-
// foundation system with its lengthened period and added damping, first-mode loads from
// the spectral acceleration, a static correction for the higher modes from the ground
// acceleration, and their modal combination, integrated over horizontal slices of the dam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Calcul.h"
#include "engine/Loads.h"
#include "engine/Tables.h"

// What the accelerations do not change: the slices with their tributary heights o, weights
// w, mode shape phi and hydrodynamic pressure terms fp (first mode) and f0 (static
// correction), and the modal quantities of the fundamental mode. Slices 1..n, the first `wet`
// of them under the reservoir's surface; fp and f0 are found for the slices from `from` on,
// those the joints loaded take their loads from.
struct TModalBasis {
    int n = 0, wet = 0, from = 1;
    TSliceLevels Division;
    std::vector<double> h, b, o, phi, w, fp, f0;
    // The sums of the modal mass and participation over the slices 1..i.
    std::vector<double> M1Sums, L1Sums;
    double zb = 0, Hs = 0, gf = 0, gamma = 0;
    double M1 = 0, L1 = 0, Mt1 = 0, Lt1 = 0, B1 = 0;
    // The pseudo-dynamic coefficients of the model once the mode is found.
    TChopraCoeff ChopraC;
};

namespace {

// Eight or four numbers worked on lane by lane: one vector operation on processors that have
// them, two or four on others, each lane rounded exactly as the scalar operation would round it
// (the same operations in the same order, no fused multiply-add). Aligned as a double, so that
// any array of them serves.
using TEight = double __attribute__((vector_size(8 * sizeof(double)), aligned(sizeof(double))));
using TFour = double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double))));

// The first `lanes` (1..8) of v from and to consecutive numbers; the others are 0 when read.
// All eight in one move, the last few of a row one by one.
[[gnu::always_inline]] inline void ReadLanes(TEight& v, const double* from, int lanes)
{
    if (lanes == 8) {
        std::memcpy(&v, from, sizeof v);
        return;
    }
    v = TEight{};
    for (int lane = 0; lane < lanes; ++lane)
        v[lane] = from[lane];
}

[[gnu::always_inline]] inline void WriteLanes(const TEight& v, double* to, int lanes)
{
    if (lanes == 8) {
        std::memcpy(to, &v, sizeof v);
        return;
    }
    for (int lane = 0; lane < lanes; ++lane)
        to[lane] = v[lane];
}

// The mode shape's polynomial in the relative height, constant term first.
constexpr double ModeShapeCoefficients[10] = {0,        0.137099, 1.97039,  -21.3843, 127.282,
                                              -410.11,  775.081,  -855.048, 508.906,  -125.834};

// The per-joint fields one case writes (peak or sustained).
struct TCaseFields {
    DynArray<double>&EQ1, &yEQ1, &EQs, &yEQs, &HD1, &yHD1, &Hds, &yHds, &Mqh1, &yMqh1, &Mqhs, &yMqhs;
    DynArray<double>&EM1, &yEM1, &EMs, &yEMs, &EMc, &yEMc;
    DynArray<double>&EQv, &xEQv, &Mqv, &xMqv;
};

TCaseFields FieldsOfCase(Tjointload& L, bool sustained)
{
    if (sustained)
        return {L.EQ1p, L.yEQ1p, L.EQsp, L.yEQsp, L.HD1p, L.yHD1p, L.Hdsp, L.yHdsp, L.Mqh1p, L.yMqh1p, L.Mqhsp,
                L.yMqhsp, L.EM1p, L.yEM1p, L.EMsp, L.yEMsp, L.EMcp, L.yEMcp, L.EQvp, L.xEQvp, L.Mqvp,
                L.xMqvp};
    return {L.EQ1, L.yEQ1, L.EQs, L.yEQs, L.HD1, L.yHD1, L.Hds, L.yHds, L.Mqh1, L.yMqh1, L.Mqhs, L.yMqhs,
            L.EM1, L.yEM1, L.EMs, L.yEMs, L.EMc, L.yEMc, L.EQv, L.xEQv, L.Mqv, L.xMqv};
}

// Replaces the relative height in v by the mode shape there, clamped to 0..1; lane by lane for
// vectors.
template <class T>
void ToModeShape(T& v)
{
    T phi{};
    for (int k = 9; k >= 0; --k)
        phi = phi * v + ModeShapeCoefficients[k];
    const T zero{}, one = zero + 1;
    v = phi < zero ? zero : phi > one ? one : phi;
}

// Replaces the relative heights values[0..count) by their mode shapes, eight at a time.
[[gnu::target_clones("avx512f", "avx2", "default")]] void ModeShapes(double* values, int count)
{
    for (int i = 0; i < count; i += 8) {
        const int lanes = std::min(8, count - i);
        TEight v;
        ReadLanes(v, &values[i], lanes);
        ToModeShape(v);
        WriteLanes(v, &values[i], lanes);
    }
}

// The widths b[i] and mode-shape ordinates phi[i] of the slices first..n of s, whose levels are
// set: they depend on the section and the slice's level only.
void SliceWidthsAndShapes(const TDimension& dim, TModalBasis& s, int first)
{
    const std::vector<double>& h = s.h;
    for (int i = first; i <= s.n; ++i) {
        s.b[i] = SliceWidth(dim, h[i]);
        const double yr = Quotient(h[i] - s.zb, s.Hs);
        s.phi[i] = yr > 0 ? yr : 0;
    }
    if (first <= s.n)
        ModeShapes(&s.phi[first], s.n - first + 1);
}

// The first of the n slices of elevations h[1..n] above the joint of elevation y: the first k
// with h[k] >= y (n when none).
int FirstSliceAbove(const std::vector<double>& h, int n, double y)
{
    int k = 1, past = n;
    while (k < past) {
        const int mid = (k + past) / 2;
        if (h[mid] < y)
            k = mid + 1;
        else
            past = mid;
    }
    return k;
}

// The lowest first slice of the joints first..last (n when there is none).
int LowestFirstSlice(const TParametres& model, const std::vector<double>& h, int n, int first, int last)
{
    int lowest = n;
    for (int j = first; j <= last; ++j)
        lowest = std::min(lowest, FirstSliceAbove(h, n, model.Joint.y1[j]));
    return lowest;
}

// fp and f0 of the wet slices from..wet of s: the pressure functions of the first mode
// (coefficients C) and of the static correction at the slice's relative depth y (its depth below
// the surface Fup + Hr over the reservoir depth Hr), times the reservoir depth and the slice's
// height; none where that is negative. Eight slices at a time, in one operation on processors
// with vectors that wide.
[[gnu::target_clones("avx512f", "avx2", "default")]] void PressureTerms(TModalBasis& s, double Fup, double Hr,
                                                                      double ratio, const std::array<double, 8>& C)
{
    const std::vector<double>& h = s.h;
    for (int i = s.from; i <= s.wet; i += 8) {
        const int lanes = std::min(8, s.wet - i + 1);
        TEight y, o;
        ReadLanes(y, &h[i], lanes);
        ReadLanes(o, &s.o[i], lanes);
        const TEight zero{};
        y = (y - Fup) / Hr;
        y = y <= 0 ? zero + 1e-7 : y;
        TEight p{};
        for (int k = 7; k >= 0; --k)
            p = p * y + C[k];
        const TEight p0 = 0.742 + y * (-0.134301 + y * (0.794677 + y * (-4.33616 + y * (5.84236 + y * -2.90501))));
        TEight fp = Hr * ratio * ratio * p * o, f0 = Hr * p0 * o;
        fp = fp > 0 ? fp : zero;
        f0 = f0 > 0 ? f0 : zero;
        WriteLanes(fp, &s.fp[i], lanes);
        WriteLanes(f0, &s.f0[i], lanes);
    }
}

// Fundamental mode of the dam-reservoir-foundation system and the slices into s, whose room is
// used again, for the loads of the joints first..last; stores the modal quantities in ChopraC.
// With `keep`, s holds a basis found from the same section and slicing (every input but the
// reservoir, the moduli and the dampings): its first slices, as far as their levels stay, keep
// their widths and mode shape, and, as far as the levels next to them stay, their heights,
// weights and modal sums.
void ModalBasis(TParametres& model, TModalBasis& s, bool keep, int first, int last)
{
    const bool si = model.unites == SI;
    const double g = model.gravity;
    const TElev& el = model.Dim.Elev;
    const TReservoir& res = model.Reservoir;
    TChopraCoeff& cc = model.ChopraC;

    const double wc = model.Concrete.mass * (si ? g : 1) / 1000;
    s.gf = si ? g : 1;
    const double zb = (el.A + el.B) / 2;
    // A crest level with the base to the engine's tolerance is a dam without height, without a
    // fundamental mode: the reservoir over its height would be a number no double holds.
    const double Hs = IsEqual(el.G, zb) ? 0 : el.G - zb;
    s.zb = zb;
    s.Hs = Hs;
    // A dry reservoir (level below the upstream foundation) has no depth, not a negative one.
    const double Hr = MaxDouble(res.NormalUp - el.Fup, 0);
    const double ratio = Quotient(Hr, Hs);
    cc.Hbarrage = Hs;
    cc.Hreservoir = Hr;

    // The slice levels h[1..n]; the first `same` of them are those held.
    const int before = keep ? s.n : 0;
    DivisionLevels(model, s.Division, keep);
    const std::vector<double>& levels = s.Division.Levels;
    s.n = static_cast<int>(levels.size());
    const int n = s.n;
    for (std::vector<double>* v : {&s.h, &s.b, &s.o, &s.phi, &s.w, &s.fp, &s.f0, &s.M1Sums, &s.L1Sums})
        v->resize(n + 2);
    // The levels the division kept are those held; those after them may be again.
    int same = keep ? static_cast<int>(s.Division.Kept) : 0;
    while (same < std::min(n, before) && SameBits(s.h[same + 1], levels[same]))
        ++same;
    std::copy(levels.begin() + same, levels.end(), s.h.begin() + same + 1);
    const std::vector<double>& h = s.h;
    std::vector<double>&b = s.b, &o = s.o, &phi = s.phi, &w = s.w, &fp = s.fp, &f0 = s.f0;

    // Period ratios and added dampings of reservoir and foundation.
    const double Es = si ? model.Concrete.Ec / 0.006894757 : model.Concrete.Ec;
    InterpolateReservoirFactors(Es, ratio, cc.Alpha, cc.Rr, cc.er);
    FoundationFactorsByFit(model.Concrete.Ec, model.Foundation.Ef, cc.FoundHystDamping, cc.Rf, cc.ef);

    // Period of the dam alone; a dam without stiffness has no period to lengthen (0).
    const double T1 = model.Concrete.Ec > 0 ? (si ? 0.38 : 1.4) * Hs / std::sqrt(model.Concrete.Ec) : 0;
    const double Tt1 = T1 * cc.Rr * cc.Rf;

    // Widths and mode shape of the slices, then their tributary heights and weights and the sums
    // of the modal mass and participation. Those of a slice depend on the levels next to it:
    // the slices below the first level that moved, and all of them when none moved, keep the
    // values of the basis before.
    SliceWidthsAndShapes(model.Dim, s, same + 1);
    const int kept = same == n && n == before ? n : std::max(same - 1, 0);
    s.M1Sums[0] = s.L1Sums[0] = 0;
    for (int i = kept + 1; i <= n; ++i) {
        if (n == 1)
            o[i] = 0;
        else if (i == 1)
            o[i] = (h[2] - h[1]) / 2;
        else if (i == n)
            o[i] = (h[n] - h[n - 1]) / 2;
        else
            o[i] = (h[i + 1] - h[i - 1]) / 2;
        if (n == 1)
            w[i] = 0;
        else if (i == 1)
            w[i] = o[1] * (3 * b[1] + b[2]) / 4 * wc;
        else if (i == n)
            w[i] = o[n] * (3 * b[n] + b[n - 1]) / 4 * wc;
        else
            w[i] = ((3 * b[i] + b[i - 1]) * (h[i] - h[i - 1]) + (3 * b[i] + b[i + 1]) * (h[i + 1] - h[i])) * wc / 8;
        s.M1Sums[i] = s.M1Sums[i - 1] + w[i] * phi[i] * phi[i];
        s.L1Sums[i] = s.L1Sums[i - 1] + w[i] * phi[i];
    }
    double M1 = s.M1Sums[n], L1 = s.L1Sums[n];
    if (si) {
        M1 = Quotient(M1, g);
        L1 = Quotient(L1, g);
    }
    const double Mt1 = cc.Rr * cc.Rr * M1;

    // Reservoir: hydrostatic force, period, period ratio and the pressure function.
    const double gamma = res.WaterWeight;
    const double Fst = Hr * Hr * gamma / 2;
    // Water without a wave velocity is taken as incompressible (no reservoir period).
    const double Tr = res.WaveVelocity > 0 ? 4 * Hr / res.WaveVelocity : 0;
    const double Rw = Quotient(cc.Rf * Tr, Tt1);
    double Ap = 0;
    HydrodynamicForceCoefficient(Rw, cc.Alpha, Ap);
    const double Lt1 = L1 + (si ? Quotient(Fst, g) : Fst) * ratio * ratio * Ap;
    std::array<double, 8> C{};
    InterpolatePressureCoefficients(Rw, cc.Alpha, C);

    // Hydrodynamic pressure terms of the wet slices, the lowest ones (the depth of a slice
    // grows with its level), two at a time; the dry ones have none.
    s.wet = Hr > 0 ? static_cast<int>(std::partition_point(h.begin() + 1, h.begin() + n + 1,
                                                            [&](double level) { return level - el.Fup <= Hr; }) -
                                       (h.begin() + 1))
                   : 0;
    s.from = LowestFirstSlice(model, h, n, first, last);
    std::fill(fp.begin() + std::max(s.wet, s.from - 1) + 1, fp.end(), 0.0);
    std::fill(f0.begin() + std::max(s.wet, s.from - 1) + 1, f0.end(), 0.0);
    PressureTerms(s, el.Fup, Hr, ratio, C);

    double B1 = 0.2 * Fst * ratio * ratio;
    if (si)
        B1 = Quotient(B1, g);

    cc.TDam = T1;
    cc.TRes = Tr;
    cc.TDamRes = T1 * cc.Rr;
    cc.TDamResFound = Tt1;
    cc.Rw = Rw;
    cc.Ap = Ap;
    cc.e = Quotient(cc.e1, cc.Rr * cc.Rf * cc.Rf * cc.Rf) + cc.er + cc.ef;
    cc.M1 = M1;
    cc.M11 = Mt1;
    cc.L1 = L1;
    cc.L11 = Lt1;
    cc.B1 = B1;
    cc.Fst = Fst;

    s.gamma = gamma;
    s.M1 = M1;
    s.L1 = L1;
    s.Mt1 = Mt1;
    s.Lt1 = Lt1;
    s.B1 = B1;
    s.ChopraC = cc;
}

// Every value of the model ModalBasis reads (the division into slices, the slice widths and the
// coefficient tables with it) as one row of numbers: first those of the section and its slicing,
// whose count is returned, then the reservoir's, the moduli and the dampings, and the fields of
// ChopraC that the basis hands on as they are.
size_t ModalInputs(const TParametres& model, std::vector<double>& inputs)
{
    const TDimension& d = model.Dim;
    const TElev& e = d.Elev;
    inputs.assign({static_cast<double>(model.unites), model.gravity, d.L1, d.L2, d.L3, d.L4, e.A, e.B, e.C, e.D,
                   e.E, e.F, e.G, e.Fup, e.Fdown, model.Concrete.mass, static_cast<double>(model.ChopraC.tranches),
                   static_cast<double>(model.NJoints)});
    for (int k = 1; k <= model.NJoints; ++k)
        inputs.push_back(model.Joint.y1[k]);
    const size_t section = inputs.size();
    const TReservoir& r = model.Reservoir;
    const TChopraCoeff& c = model.ChopraC;
    for (double v : {r.NormalUp, r.NormalDn, r.WaterWeight, r.WaveVelocity, model.Concrete.Ec, model.Foundation.Ef,
                     c.Alpha, static_cast<double>(c.FoundHystDamping), c.e1, c.ef, static_cast<double>(c.SlopeCorr)})
        inputs.push_back(v);
    return section;
}

bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b, size_t count)
{
    return a.size() >= count && b.size() >= count && std::memcmp(a.data(), b.data(), count * sizeof(double)) == 0;
}

// The last basis found on a thread, with the inputs it was found from.
struct TModalMemory {
    bool Known = false;
    std::vector<double> Inputs, NextInputs;
    size_t Section = 0;
    TModalBasis Basis;
};

// The basis of the model for the loads of the joints first..last: the last one found on this
// thread when it was found from the same inputs, bit for bit, with the pressure terms of those
// joints' slices; otherwise found again, keeping what it can of the last one when their section
// and slicing are the same (ModalBasis).
const TModalBasis& KnownBasis(TParametres& model, int first, int last)
{
    thread_local TModalMemory memory;
    const size_t section = ModalInputs(model, memory.NextInputs);
    const bool sameSection = memory.Known && memory.Section == section &&
                             SameNumbers(memory.Inputs, memory.NextInputs, section);
    TModalBasis& basis = memory.Basis;
    if (sameSection && memory.Inputs.size() == memory.NextInputs.size() &&
        SameNumbers(memory.Inputs, memory.NextInputs, memory.Inputs.size()) &&
        LowestFirstSlice(model, basis.h, basis.n, first, last) >= basis.from) {
        model.ChopraC = basis.ChopraC;
        return basis;
    }
    ModalBasis(model, basis, sameSection, first, last);
    memory.Inputs.swap(memory.NextInputs);
    memory.Section = section;
    memory.Known = true;
    return basis;
}

// The slice of a mass at elevation elev among the n slice levels h[1..n]: the i with
// h[i] < elev <= h[i + 1]; the top slice (n - 1) for a mass above the crest h[n], which stands
// on the dam; 0 for a mass at or below the lowest level.
int MassSlice(const std::vector<double>& h, int n, double elev)
{
    const int k = FirstSliceAbove(h, n, elev);
    if (h[k] < elev)
        return n > 1 ? n - 1 : 0;
    return k > 1 ? k - 1 : 0;
}

// The horizontal forces of the slices above a joint and their moments about the ground, lane by
// lane: those of the peak accelerations (lanes 0..3) and of the sustained ones (4..7), each the
// forces of the concrete and the water of the first mode and of the static correction (EQ1, EQs,
// HD1, Hds), and their moments in the same lanes; apart, the masses of each acceleration set
// (Mqh1 and Mqhs, then their moments).
enum TSliceSum { ssEQ1, ssEQs, ssHD1, ssHds, SetLanes };
enum TMassSum { msMqh1, msMqhs, msMqh1Moment, msMqhsMoment };
struct TSliceSums {
    TEight Forces{}, Moments{};
    TFour Masses[2]{};
};

// The force and moment one slice adds to every joint below it. A slice of the per-height
// values q[k], q[k + 1] adds their trapezoid and its moment; a slice without force, or
// without a mass, adds zeros, which leave every sum as it is (the sums start at +0, so none
// is ever -0).
struct TSliceTerm : TSliceSums {
    bool HasMasses = false;
};

// The loads per unit height at a slice level, in the lanes of the sums; held in a struct, which
// a vector keeps aligned as a double.
struct TPerHeight {
    TEight Lanes;
};

// The room the loads of the joints are worked out in, kept by each thread from one call to the
// next.
struct TSliceWork {
    std::vector<TPerHeight> PerHeight;
    std::vector<TSliceTerm> Terms;
    std::vector<int> Start, Order, BlockStart;
    // The slices that hold masses, ascending, with their terms.
    std::vector<std::pair<int, TSliceTerm>> MassTerms;
    std::vector<TSliceSums> Sums;
};

void AddSliceTerm(TSliceSums& sums, const TSliceTerm& term)
{
    sums.Forces += term.Forces;
    sums.Moments += term.Moments;
    if (term.HasMasses)
        for (int set = 0; set < 2; ++set)
            sums.Masses[set] += term.Masses[set];
}

TSliceWork& SliceWork()
{
    thread_local TSliceWork work;
    return work;
}

// The loads per unit height of the slices from..n into q[0..], in the lanes of the sums: the
// accelerations' factors of each lane (`factors`: the first-mode factor K1 of the concrete and
// the water, the ground acceleration's opposite for the static correction) times the slice's own
// value, divided by its tributary height. A dry slice has no static-correction pressure; a slice
// without height has no loads. Eight lanes, in as few operations as the processor allows, each
// lane rounded as the scalar operations would round it.
[[gnu::target_clones("avx512f", "avx2", "default")]] void LoadsPerHeight(const TModalBasis& basis, const TEight& factors,
                                                                       double LoverM, double BoverM, int from,
                                                                       TPerHeight* q)
{
    const std::vector<double>&o = basis.o, &phi = basis.phi, &w = basis.w, &fp = basis.fp, &f0 = basis.f0;
    const double gamma = basis.gamma;
    for (int i = from; i <= basis.n; ++i) {
        if (o[i] == 0) {
            q[i - from].Lanes = TEight{};
            continue;
        }
        const double wphi = w[i] * phi[i], still = 1 - LoverM * phi[i], fpg = fp[i] * gamma;
        const double pressure = gamma * f0[i] - BoverM * w[i] * phi[i];
        const TEight values = {wphi, w[i], fpg, pressure, wphi, w[i], fpg, pressure};
        const TEight scale = {1, still, 1, 1, 1, still, 1, 1};
        TEight v = factors * values * scale / o[i];
        if (i > basis.wet)
            v[SetLanes + ssHds] = v[ssHds] = 0;
        q[i - from].Lanes = v;
    }
}

// The trapezoids of the slices k = from..n - 1 between the per-height values q[k - from] and
// q[k + 1 - from], and their moments, nothing where a trapezoid is 0: added to the sums of `one`
// in the slices' order, or, without it, stored as the terms of the slices (slice k at
// terms[k - from], without masses). The levels are finite (the model's bounds), so that a lane
// of zeros gives a trapezoid of zeros.
[[gnu::target_clones("avx512f", "avx2", "default")]] void AddTrapezoids(const TPerHeight* q, const std::vector<double>& h,
                                                                      int from, int n, TSliceSums* one,
                                                                      TSliceTerm* terms)
{
    const TEight zero{};
    // The sums of `one` are added to here and stored once.
    TEight forces = one ? one->Forces : zero, moments = one ? one->Moments : zero;
    for (int k = from; k < n; ++k) {
        const TEight q1 = q[k - from].Lanes, q2 = q[k + 1 - from].Lanes;
        const double dh = h[k + 1] - h[k], elev = h[k];
        const TEight sum = q1 + q2;
        TEight force = sum / 2 * dh;
        TEight moment = dh * (elev * sum / 2 + dh * (q1 + 2 * q2) / 6);
        const auto none = force == 0;
        force = none ? zero : force;
        moment = none ? zero : moment;
        if (one) {
            forces += force;
            moments += moment;
        } else {
            TSliceTerm& term = terms[k - from];
            term.Forces = force;
            term.Moments = moment;
            term.HasMasses = false;
        }
    }
    if (one) {
        one->Forces = forces;
        one->Moments = moments;
    }
}

// The terms of the slices k = from..n - 1 of both acceleration sets. With `one`, the sums of a
// joint whose first slice is `from`; otherwise they go into work.Terms, slice k at
// Terms[k - from], for the blocks of joints. The loads per unit height of slices from..n: first
// mode and static correction, of the concrete and of the water. Without a vibrating mass (M1 = 0)
// there is no first mode and the static correction moves the dam rigidly.
void SliceTerms(const TParametres& model, const TModalBasis& basis, int from, TSliceWork& work, TSliceSums* one)
{
    const int n = basis.n;
    const std::vector<double>& h = basis.h;
    const TAcc& peak = model.Acc.Peak;
    const TAcc& sust = model.Acc.Sust;
    const double K1p = -Quotient(basis.Lt1, basis.Mt1) * peak.spectral;
    const double K1s = -Quotient(basis.Lt1, basis.Mt1) * sust.spectral;
    const double agp = peak.horizontal, ags = sust.horizontal;
    const double LoverM = Quotient(basis.L1, basis.M1), BoverM = Quotient(basis.B1, basis.M1);

    // Concentrated masses, each in its slice (MassSlice), its force acting at its elevation;
    // the masses of a slice are summed in their order. A sum of 0 adds nothing, its moment
    // neither.
    const DynArray<TMasses>& masses = model.Masses.Elem;
    std::vector<std::pair<int, TSliceTerm>>& massTerms = work.MassTerms;
    massTerms.clear();
    for (int m = 0; m < masses.Length(); ++m) {
        const TMasses& mass = masses[m];
        const int i = MassSlice(h, n, mass.Elev);
        if (i < from || i == 0)
            continue;
        auto slice = std::find_if(massTerms.begin(), massTerms.end(), [i](const auto& t) { return t.first == i; });
        if (slice == massTerms.end())
            slice = massTerms.insert(std::upper_bound(massTerms.begin(), massTerms.end(), i,
                                                      [](int a, const auto& t) { return a < t.first; }),
                                     {i, TSliceTerm{}});
        // Above the crest the mass moves with the crest.
        const double modeElev = MinDouble(mass.Elev, h[n]);
        const double moving = ModeShape(Quotient(modeElev - basis.zb, basis.Hs)) * mass.HorMass * basis.gf / 1000;
        for (int set = 0; set < 2; ++set) {
            const double first = moving * (set == 0 ? K1p : K1s);
            const double correction = -(set == 0 ? agp : ags) * mass.HorMass * basis.gf / 1000;
            TFour& sums = slice->second.Masses[set];
            sums[msMqh1] += first;
            sums[msMqh1Moment] += first * mass.Elev;
            sums[msMqhs] += correction;
            sums[msMqhsMoment] += correction * mass.Elev;
        }
    }
    for (auto& [i, term] : massTerms)
        for (TFour& sums : term.Masses) {
            for (int force : {msMqh1, msMqhs})
                if (sums[force] == 0)
                    sums[force + 2] = 0;
            term.HasMasses = term.HasMasses || sums[msMqh1] != 0 || sums[msMqhs] != 0;
        }

    // The loads per unit height of every slice first, then the slices' trapezoids: each of the
    // two passes works on values of different slices, which need not wait for one another.
    const TEight factors = {K1p, -agp, K1p, -agp, K1s, -ags, K1s, -ags};
    std::vector<TPerHeight>& q = work.PerHeight;
    q.resize(n - from + 1);
    LoadsPerHeight(basis, factors, LoverM, BoverM, from, q.data());
    if (!one)
        work.Terms.resize(n - from);
    AddTrapezoids(q.data(), h, from, n, one, work.Terms.data());
    // The masses' terms, in the slices' order, in lanes of their own (their forces and moments
    // are zeros, which leave the sums as they are).
    for (const auto& [i, term] : massTerms) {
        if (one) {
            AddSliceTerm(*one, term);
        } else {
            TSliceTerm& slice = work.Terms[i - from];
            slice.HasMasses = term.HasMasses;
            for (int set = 0; set < 2; ++set)
                slice.Masses[set] = term.Masses[set];
        }
    }
}

// Adds the terms of slices (slice k at terms[k - lowest]) to the sums of a block of joints whose
// first slices, in ascending order, are `start`: slice k to every joint whose first slice is k or
// below, so that each joint's sums are added from its first slice upwards.
[[gnu::target_clones("avx512f", "avx2", "default")]] void AddSlicesToBlock(const std::vector<TSliceTerm>& terms, int lowest,
                                                              int n, const std::vector<int>& start, TSliceSums* sums)
{
    const int count = static_cast<int>(start.size());
    int begun = 0;
    for (int k = start[0]; k < n; ++k) {
        while (begun < count && start[begun] <= k)
            ++begun;
        for (int p = 0; p < begun; ++p)
            AddSliceTerm(sums[p], terms[k - lowest]);
    }
}

// The sums of the n slices above each joint, given by its first slice in work.Start, each added
// from that slice upwards and handed to `use` with the joint's place in Start; the terms are
// those of the slices from the lowest first slice on. The joints are taken from the lowest first
// slice on, in blocks whose sums stay in the cache while the slices pass: slice k adds its terms
// to every joint of the block whose slices have begun.
template <class TUse>
void SumsAboveJoints(TSliceWork& work, int n, int lowest, TUse use)
{
    const std::vector<int>& start = work.Start;
    const int count = static_cast<int>(start.size());
    std::vector<int>& order = work.Order;
    order.resize(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // Joints with the same first slice keep their order.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return start[a] < start[b] || (start[a] == start[b] && a < b); });

    constexpr int Block = 256;
    std::vector<TSliceSums>& sums = work.Sums;
    sums.resize(std::min(Block, count));
    std::vector<int>& blockStart = work.BlockStart;
    for (int p0 = 0; p0 < count; p0 += Block) {
        const int size = std::min(Block, count - p0);
        blockStart.clear();
        for (int p = p0; p < p0 + size; ++p)
            blockStart.push_back(start[order[p]]);
        std::fill_n(sums.begin(), size, TSliceSums{});
        AddSlicesToBlock(work.Terms, lowest, n, blockStart, sums.data());
        for (int p = 0; p < size; ++p)
            use(order[p0 + p], sums[p]);
    }
}

// A lever arm from its moment; a zero force has a zero lever arm.
void Lever(double force, double& arm)
{
    arm = Quotient(arm, force);
}

// The loads of joint j of one acceleration set from the sums of its slices.
void JointLoads(TParametres& model, const TSliceSums& sums, bool sustained, int j)
{
    Tjointload& L = model.JointLoad;
    TCaseFields f = FieldsOfCase(L, sustained);
    const TAcc& acc = sustained ? model.Acc.Sust : model.Acc.Peak;
    const double av = acc.vertical, ag = acc.horizontal;

    // Vertical inertia of the concrete and of the masses. The upstream reservoir's vertical load
    // (VDu: the water resting on the batter and the vertical part of the added pressure) stays as
    // the pseudo-static routine gave it, so that a pseudo-static case of a model whose other
    // earthquake is pseudo-dynamic keeps its own; the pseudo-dynamic cases give it no factor.
    f.EQv[j] = av * L.Wv[j];
    f.xEQv[j] = L.xW[j];
    f.Mqv[j] = av * L.Mv[j];
    f.xMqv[j] = L.xMv[j];

    // Horizontal forces of the slices above the joint; the y fields gather moments first.
    const int lane = sustained ? SetLanes : 0;
    const TEight &forces = sums.Forces, &moments = sums.Moments;
    const TFour& masses = sums.Masses[sustained];
    double EQ1 = forces[lane + ssEQ1], yEQ1 = moments[lane + ssEQ1], EQs = forces[lane + ssEQs],
           yEQs = moments[lane + ssEQs];
    double HD1 = forces[lane + ssHD1], yHD1 = moments[lane + ssHD1], Hds = forces[lane + ssHds],
           yHds = moments[lane + ssHds];
    double Mqh1 = masses[msMqh1], yMqh1 = masses[msMqh1Moment];
    double Mqhs = masses[msMqhs], yMqhs = masses[msMqhsMoment];
    Lever(EQ1, yEQ1);
    Lever(EQs, yEQs);
    Lever(HD1, yHD1);
    Lever(Hds, yHds);
    Lever(Mqh1, yMqh1);
    Lever(Mqhs, yMqhs);
    f.EQ1[j] = EQ1;
    f.yEQ1[j] = yEQ1;
    f.EQs[j] = EQs;
    f.yEQs[j] = yEQs;
    f.HD1[j] = HD1;
    f.yHD1[j] = yHD1;
    f.Hds[j] = Hds;
    f.yHds[j] = yHds;
    f.Mqh1[j] = Mqh1;
    f.yMqh1[j] = yMqh1;
    f.Mqhs[j] = Mqhs;
    f.yMqhs[j] = yMqhs;

    // Totals of the two modes and their combination.
    double EM1 = EQ1 + HD1 + Mqh1;
    double EMs = EQs + Hds + Mqhs;
    double yEM1 = Quotient(EQ1 * yEQ1 + HD1 * yHD1 + Mqh1 * yMqh1, EM1);
    double yEMs = Quotient(EQs * yEQs + Hds * yHds + Mqhs * yMqhs, EMs);
    double EMc = 0, yEMc = 0;
    double e = model.Joint.Elev[j];
    switch (model.ChopraCombination) {
    case ccFirst:
        EMc = EM1;
        yEMc = yEM1;
        break;
    case ccSup:
        EMc = EMs;
        yEMc = yEMs;
        break;
    case ccSRSS: {
        // The combined force acts against the ground acceleration. Without a ground
        // acceleration there is no static correction (EMs = 0) and the combination is the
        // first mode itself, with its own sign.
        double magnitude = std::sqrt(EM1 * EM1 + EMs * EMs);
        EMc = ag != 0 ? (ag > 0 ? -magnitude : magnitude) : EM1;
        double a1 = (yEM1 - e) * EM1, as = (yEMs - e) * EMs;
        if (EMc != 0)
            yEMc = e + std::sqrt(a1 * a1 + as * as) / std::fabs(EMc);
        break;
    }
    case ccAbs:
        EMc = EM1 + EMs;
        yEMc = Quotient(EM1 * yEM1 + EMs * yEMs, EMc);
        break;
    }
    f.EM1[j] = EM1;
    f.yEM1[j] = yEM1;
    f.EMs[j] = EMs;
    f.yEMs[j] = yEMs;
    f.EMc[j] = EMc;
    f.yEMc[j] = yEMc;
}

void ClearJointLoads(Tjointload& L, int j)
{
    for (bool sustained : {false, true}) {
        TCaseFields f = FieldsOfCase(L, sustained);
        for (DynArray<double>* field : {&f.EQ1, &f.yEQ1, &f.EQs, &f.yEQs, &f.HD1, &f.yHD1, &f.Hds, &f.yHds, &f.EM1,
                                        &f.yEM1, &f.EMs, &f.yEMs, &f.EMc, &f.yEMc, &f.Mqh1, &f.Mqhs, &f.Mqv, &f.yMqh1,
                                        &f.yMqhs, &f.xMqv})
            (*field)[j] = 0;
    }
}

} // namespace

double ModeShape(double yr)
{
    ToModeShape(yr);
    return yr;
}

namespace {

// The loads of the joints first..last from the fundamental mode: of the peak accelerations, of
// the sustained ones, or of both.
void LoadsOfJoints(TParametres& model, const TModalBasis& basis, int first, int last, bool peak, bool sustained)
{
    TSliceWork& work = SliceWork();
    // The slices below the lowest joint load none.
    work.Start.resize(last - first + 1);
    int lowest = basis.n;
    for (int j = first; j <= last; ++j) {
        work.Start[j - first] = FirstSliceAbove(basis.h, basis.n, model.Joint.y1[j]);
        lowest = std::min(lowest, work.Start[j - first]);
    }
    auto store = [&](int joint, const TSliceSums& sums) {
        if (peak)
            JointLoads(model, sums, false, joint);
        if (sustained)
            JointLoads(model, sums, true, joint);
    };
    if (first == last) {
        TSliceSums sums;
        SliceTerms(model, basis, lowest, work, &sums);
        store(first, sums);
        return;
    }
    SliceTerms(model, basis, lowest, work, nullptr);
    SumsAboveJoints(work, basis.n, lowest, [&](int joint, const TSliceSums& sums) { store(first + joint, sums); });
}

// The joints one call loads (all of them for a negative joint). Without pseudo-dynamic input
// their loads are cleared and there is nothing more to do.
bool LoadedJoints(TParametres& model, int joint, int& first, int& last)
{
    first = joint < 0 ? 0 : joint;
    last = joint < 0 ? model.NJoints : MinInteger(joint, model.NJoints);
    if (model.Donnees.Contains(daPseudoDynamic))
        return true;
    for (int j = first; j <= last; ++j)
        ClearJointLoads(model.JointLoad, j);
    return false;
}

// The fundamental mode of the model, and the loads of the peak accelerations, of the sustained
// ones, of both or of none for the joint (all for -1).
void ComputeCases(TParametres& model, int joint, bool peak, bool sustained)
{
    int first, last;
    if (!LoadedJoints(model, joint, first, last))
        return;
    const TModalBasis& basis = KnownBasis(model, first, last);
    if ((peak || sustained) && first <= last)
        LoadsOfJoints(model, basis, first, last, peak, sustained);
}

} // namespace

void ComputePseudoDynamicLoads(TParametres& model, Byte loadCase, int joint)
{
    ComputeCases(model, joint, loadCase == 0, loadCase == 1);
}

void ComputePseudoDynamicLoads(TParametres& model, int joint) { ComputeCases(model, joint, true, true); }
