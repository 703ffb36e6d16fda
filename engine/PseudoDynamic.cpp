// The simplified pseudo-dynamic method: the fundamental mode of the dam-reservoir-
// foundation system with its lengthened period and added damping, first-mode loads from
// the spectral acceleration, a static correction for the higher modes from the ground
// acceleration, and their modal combination, integrated over horizontal slices of the dam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Calcul.h"
#include "engine/Loads.h"
#include "engine/Tables.h"

// What the accelerations do not change: the slices with their tributary heights o, weights
// w, mode shape phi and hydrodynamic pressure terms fp (first mode) and f0 (static
// correction), and the modal quantities of the fundamental mode.
struct TModalBasis {
    int n = 0;
    std::vector<double> h, o, phi, w, fp, f0;
    std::vector<bool> wet;
    double zb = 0, Hs = 0, gf = 0, gamma = 0;
    double M1 = 0, L1 = 0, Mt1 = 0, Lt1 = 0, B1 = 0;
    // The pseudo-dynamic coefficients of the model once the mode is found.
    TChopraCoeff ChopraC;
};

namespace {

// Eight, four or two numbers worked on lane by lane: one vector operation on processors that
// have them, each lane rounded exactly as the scalar operation would round it (the same
// operations in the same order, no fused multiply-add). Two lanes are what every x86-64
// processor works on at once. Aligned as a double, so that any array of them serves.
using TEight = double __attribute__((vector_size(8 * sizeof(double)), aligned(sizeof(double))));
using TFour = double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double))));
using TTwo = double __attribute__((vector_size(2 * sizeof(double)), aligned(sizeof(double))));

// The mode shape's polynomial in the relative height, constant term first.
constexpr double ModeShapeCoefficients[10] = {0,        0.137099, 1.97039,  -21.3843, 127.282,
                                              -410.11,  775.081,  -855.048, 508.906,  -125.834};

// ModeShape of two relative heights at once.
TTwo ModeShapes(TTwo yr)
{
    TTwo phi{};
    for (int k = 9; k >= 0; --k)
        phi = phi * yr + ModeShapeCoefficients[k];
    const TTwo zero{}, one = zero + 1;
    return phi < 0 ? zero : phi > 1 ? one : phi;
}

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

// The width and the mode-shape ordinate of a slice depend on the section and the slice's
// elevation only. The bases of a study whose reservoir level is drawn differ only in the slices
// next to the level, so the last basis made on a thread lends its values to the next wherever
// the section is the same and an elevation recurs, bit for bit.
struct TSliceShapes {
    TDimension Dim;
    std::vector<double> h, b, phi;
};

bool SameBits(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// b[i] and phi[i] of the slices of elevations h[1..n] of the section dim.
void SliceWidthsAndShapes(const TDimension& dim, double zb, double Hs, const std::vector<double>& h, int n,
                          std::vector<double>& b, std::vector<double>& phi)
{
    thread_local TSliceShapes last;
    const bool sameSection = SameBits(&last.Dim, &dim, sizeof dim);
    const size_t known = sameSection ? last.h.size() : 0;
    std::vector<int> fresh;
    size_t k = 1;
    for (int i = 1; i <= n; ++i) {
        while (k < known && last.h[k] < h[i])
            ++k;
        if (k < known && SameBits(&last.h[k], &h[i], sizeof(double))) {
            b[i] = last.b[k];
            phi[i] = last.phi[k];
            continue;
        }
        b[i] = SliceWidth(dim, h[i]);
        fresh.push_back(i);
    }
    // The mode shape at the relative heights of the new elevations, two at a time.
    auto relativeHeight = [&](int i) {
        const double yr = Quotient(h[i] - zb, Hs);
        return yr > 0 ? yr : 0;
    };
    const size_t count = fresh.size();
    for (size_t f = 0; f < count; f += 2) {
        const bool pair = f + 1 < count;
        const TTwo shape = ModeShapes(TTwo{relativeHeight(fresh[f]), pair ? relativeHeight(fresh[f + 1]) : 0});
        phi[fresh[f]] = shape[0];
        if (pair)
            phi[fresh[f + 1]] = shape[1];
    }
    last.Dim = dim;
    last.h.assign(h.begin(), h.begin() + n + 1);
    last.b.assign(b.begin(), b.begin() + n + 1);
    last.phi.assign(phi.begin(), phi.begin() + n + 1);
}

// Fundamental mode of the dam-reservoir-foundation system and the slices; stores the modal
// quantities in ChopraC.
TModalBasis ModalBasis(TParametres& model)
{
    const bool si = model.unites == SI;
    const double g = model.gravity;
    const TElev& el = model.Dim.Elev;
    const TReservoir& res = model.Reservoir;
    TChopraCoeff& cc = model.ChopraC;

    const double wc = model.Concrete.mass * (si ? g : 1) / 1000;
    TModalBasis s;
    s.gf = si ? g : 1;
    const double zb = (el.A + el.B) / 2;
    const double Hs = el.G - zb;
    s.zb = zb;
    s.Hs = Hs;
    // A dry reservoir (level below the upstream foundation) has no depth, not a negative one.
    const double Hr = MaxDouble(res.NormalUp - el.Fup, 0);
    const double ratio = Quotient(Hr, Hs);
    cc.Hbarrage = Hs;
    cc.Hreservoir = Hr;

    const std::vector<double> levels = DivisionLevels(model);
    s.n = static_cast<int>(levels.size());
    const int n = s.n;
    std::vector<double> b(n + 2);
    s.h.assign(n + 2, 0);
    s.o.assign(n + 2, 0);
    s.phi.assign(n + 2, 0);
    s.w.assign(n + 2, 0);
    s.fp.assign(n + 2, 0);
    s.f0.assign(n + 2, 0);
    s.wet.assign(n + 2, false);
    for (int i = 1; i <= n; ++i)
        s.h[i] = levels[i - 1];
    const std::vector<double>& h = s.h;
    std::vector<double>&o = s.o, &phi = s.phi, &w = s.w, &fp = s.fp, &f0 = s.f0;

    // Period ratios and added dampings of reservoir and foundation.
    const double Es = si ? model.Concrete.Ec / 0.006894757 : model.Concrete.Ec;
    InterpolateReservoirFactors(Es, ratio, cc.Alpha, cc.Rr, cc.er);
    FoundationFactorsByFit(model.Concrete.Ec, model.Foundation.Ef, cc.FoundHystDamping, cc.Rf, cc.ef);

    // Period of the dam alone; a dam without stiffness has no period to lengthen (0).
    const double T1 = model.Concrete.Ec > 0 ? (si ? 0.38 : 1.4) * Hs / std::sqrt(model.Concrete.Ec) : 0;
    const double Tt1 = T1 * cc.Rr * cc.Rf;

    // Widths and mode shape of the slices, then their tributary heights and weights.
    SliceWidthsAndShapes(model.Dim, zb, Hs, h, n, b, phi);
    for (int i = 1; i <= n; ++i) {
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
    }
    double M1 = 0, L1 = 0;
    for (int i = 1; i <= n; ++i) {
        M1 += w[i] * phi[i] * phi[i];
        L1 += w[i] * phi[i];
    }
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

    // Hydrodynamic pressure terms of the wet slices, two at a time.
    std::vector<int> wetSlices;
    for (int i = 1; i <= n; ++i) {
        s.wet[i] = Hr > 0 && h[i] - el.Fup <= Hr;
        if (s.wet[i])
            wetSlices.push_back(i);
    }
    const int wetCount = static_cast<int>(wetSlices.size());
    for (int first = 0; first < wetCount; first += 2) {
        const bool pair = first + 1 < wetCount;
        const int i = wetSlices[first], i2 = pair ? wetSlices[first + 1] : i;
        const TTwo zero{};
        TTwo y = TTwo{h[i] - el.Fup, h[i2] - el.Fup} / Hr;
        y = y <= 0 ? zero + 1e-7 : y;
        TTwo p{};
        for (int k = 7; k >= 0; --k)
            p = p * y + C[k];
        const TTwo p0 = 0.742 + y * (-0.134301 + y * (0.794677 + y * (-4.33616 + y * (5.84236 + y * -2.90501))));
        const TTwo oi = {o[i], o[i2]};
        TTwo fpi = Hr * ratio * ratio * p * oi, f0i = Hr * p0 * oi;
        fpi = fpi > 0 ? fpi : zero;
        f0i = f0i > 0 ? f0i : zero;
        fp[i] = fpi[0];
        f0[i] = f0i[0];
        if (pair) {
            fp[i2] = fpi[1];
            f0[i2] = f0i[1];
        }
    }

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
    return s;
}

// The slice of a mass at elevation elev among the n slice levels h[1..n]: the i with
// h[i] < elev <= h[i + 1]; the top slice (n - 1) for a mass above the crest h[n], which stands
// on the dam; 0 for a mass at or below the lowest level.
int MassSlice(const std::vector<double>& h, int n, double elev)
{
    for (int i = 1; i < n; ++i)
        if (h[i] < elev && elev <= h[i + 1])
            return i;
    return n > 1 && elev > h[n] ? n - 1 : 0;
}

// The horizontal forces of the slices above a joint and their moments about the ground: the
// forces of the concrete and the water of the first mode and of the static correction (EQ1,
// EQs, HD1, Hds) followed by their moments, and apart the masses (Mqh1 and Mqhs, then their
// moments).
enum TSliceSum { ssEQ1, ssEQs, ssHD1, ssHds, MomentLane };
enum TMassSum { msMqh1, msMqhs, msMqh1Moment, msMqhsMoment };
struct TSliceSums {
    TEight Loads{};
    TFour Masses{};
};

// The force and moment one slice adds to every joint below it. A slice of the per-height
// values q[k], q[k + 1] adds their trapezoid and its moment; a slice without force, or
// without a mass, adds zeros, which leave every sum as it is (the sums start at +0, so none
// is ever -0).
struct TSliceTerm : TSliceSums {
    bool HasMasses = false;
};

// The terms of the slices k = from..n - 1 of one acceleration set (spectral S, ground ag), slice k
// at terms[k - from]. The loads per unit height of slices from..n: first mode and static
// correction, of the concrete and of the water. Without a vibrating mass (M1 = 0) there is no
// first mode and the static correction moves the dam rigidly.
std::vector<TSliceTerm> SliceTerms(const TParametres& model, const TModalBasis& basis, double S, double ag, int from)
{
    const int n = basis.n;
    const std::vector<double>&h = basis.h, &o = basis.o, &phi = basis.phi, &w = basis.w, &fp = basis.fp,
                        &f0 = basis.f0;
    const double gamma = basis.gamma;
    const double K1 = -Quotient(basis.Lt1, basis.Mt1) * S;
    const double LoverM = Quotient(basis.L1, basis.M1), BoverM = Quotient(basis.B1, basis.M1);
    // The loads per unit height of slice i: of the concrete (EQ1, EQs) and of the water (HD1,
    // Hds); a dry slice has no static-correction pressure.
    struct TPerHeight {
        TTwo Concrete{}, Water{};
    };
    auto perHeight = [&](int i) {
        TPerHeight q;
        if (o[i] == 0)
            return q;
        const bool wet = basis.wet[i];
        q.Concrete = TTwo{w[i] * phi[i] * K1, -ag * w[i] * (1 - LoverM * phi[i])} / o[i];
        q.Water = TTwo{fp[i] * gamma * K1, wet ? -ag * (gamma * f0[i] - BoverM * w[i] * phi[i]) : 0} / o[i];
        if (!wet)
            q.Water[1] = 0;
        return q;
    };
    // The trapezoid of a slice dh high between the per-height values q1 and q2, and its moment;
    // nothing where the trapezoid is 0.
    auto trapezoid = [](TTwo q1, TTwo q2, double dh, double elev, TTwo& force, TTwo& moment) {
        const TTwo sum = q1 + q2, zero{};
        force = sum / 2 * dh;
        moment = dh * (elev * sum / 2 + dh * (q1 + 2 * q2) / 6);
        const auto none = force == 0;
        force = none ? zero : force;
        moment = none ? zero : moment;
    };

    std::vector<TSliceTerm> terms(n - from);
    TPerHeight below = perHeight(from);
    for (int k = from; k < n; ++k) {
        const TPerHeight above = perHeight(k + 1);
        const double dh = h[k + 1] - h[k];
        TTwo concrete, concreteMoment, water, waterMoment;
        trapezoid(below.Concrete, above.Concrete, dh, h[k], concrete, concreteMoment);
        trapezoid(below.Water, above.Water, dh, h[k], water, waterMoment);
        terms[k - from].Loads = TEight{concrete[0],       concrete[1],       water[0],       water[1],
                                       concreteMoment[0], concreteMoment[1], waterMoment[0], waterMoment[1]};
        below = above;
    }

    // Concentrated masses, each in its slice (MassSlice), its force acting at its elevation;
    // the masses of a slice are summed in their order. A sum of 0 adds nothing, its moment
    // neither.
    const DynArray<TMasses>& masses = model.Masses.Elem;
    std::vector<int> massSlices;
    for (int m = 0; m < masses.Length(); ++m) {
        const TMasses& mass = masses[m];
        const int i = MassSlice(h, n, mass.Elev);
        if (i < from || i == 0)
            continue;
        massSlices.push_back(i);
        // Above the crest the mass moves with the crest.
        const double modeElev = MinDouble(mass.Elev, h[n]);
        const double first = ModeShape(Quotient(modeElev - basis.zb, basis.Hs)) * mass.HorMass * basis.gf / 1000 * K1;
        const double correction = -ag * mass.HorMass * basis.gf / 1000;
        TFour& sums = terms[i - from].Masses;
        sums[msMqh1] += first;
        sums[msMqh1Moment] += first * mass.Elev;
        sums[msMqhs] += correction;
        sums[msMqhsMoment] += correction * mass.Elev;
    }
    for (const int i : massSlices) {
        TSliceTerm& term = terms[i - from];
        for (int force : {msMqh1, msMqhs})
            if (term.Masses[force] == 0)
                term.Masses[force + 2] = 0;
        term.HasMasses = term.Masses[msMqh1] != 0 || term.Masses[msMqhs] != 0;
    }
    return terms;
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

// Adds the terms of slices (slice k at terms[k - lowest]) to the sums of a block of joints whose
// first slices, in ascending order, are `start`: slice k to every joint whose first slice is k or
// below, so that each joint's sums are added from its first slice upwards.
[[gnu::target_clones("avx512f", "avx2", "default")]] void AddSlicesToBlock(const std::vector<TSliceTerm>& terms, int lowest,
                                                              int n, const std::vector<int>& start, TSliceSums* sums)
{
    const int count = static_cast<int>(start.size());
    if (count == 1) {
        // One joint: its sums stay in registers while the slices pass.
        TSliceSums one = sums[0];
        for (int k = start[0]; k < n; ++k) {
            const TSliceTerm& term = terms[k - lowest];
            one.Loads += term.Loads;
            if (term.HasMasses)
                one.Masses += term.Masses;
        }
        sums[0] = one;
        return;
    }
    int begun = 0;
    for (int k = start[0]; k < n; ++k) {
        while (begun < count && start[begun] <= k)
            ++begun;
        const TSliceTerm& term = terms[k - lowest];
        for (int p = 0; p < begun; ++p)
            sums[p].Loads += term.Loads;
        if (term.HasMasses)
            for (int p = 0; p < begun; ++p)
                sums[p].Masses += term.Masses;
    }
}

// The sums of the n slices above each joint, given by its first slice, each added from that
// slice upwards and handed to `use` with the joint's place in `start`; the terms are those of the
// slices from the lowest first slice on. The joints are taken from the lowest first slice on, in
// blocks whose sums stay in the cache while the slices pass: slice k adds its terms to every
// joint of the block whose slices have begun.
template <class TUse>
void SumsAboveJoints(const std::vector<TSliceTerm>& terms, int n, const std::vector<int>& start, int lowest, TUse use)
{
    const int count = static_cast<int>(start.size());
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return start[a] < start[b]; });

    constexpr int Block = 256;
    std::vector<TSliceSums> sums(std::min(Block, count));
    std::vector<int> blockStart;
    for (int p0 = 0; p0 < count; p0 += Block) {
        const int size = std::min(Block, count - p0);
        blockStart.clear();
        for (int p = p0; p < p0 + size; ++p)
            blockStart.push_back(start[order[p]]);
        std::fill_n(sums.begin(), size, TSliceSums{});
        AddSlicesToBlock(terms, lowest, n, blockStart, sums.data());
        for (int p = 0; p < size; ++p)
            use(order[p0 + p], sums[p]);
    }
}

// A lever arm from its moment; a zero force has a zero lever arm.
void Lever(double force, double& arm)
{
    arm = Quotient(arm, force);
}

void JointLoads(TParametres& model, const TSliceSums& sums, bool sustained, double ag, int j)
{
    Tjointload& L = model.JointLoad;
    TCaseFields f = FieldsOfCase(L, sustained);
    const double av = sustained ? model.Acc.Sust.vertical : model.Acc.Peak.vertical;

    // Vertical inertia of the concrete and of the masses. The upstream reservoir's vertical load
    // (VDu: the water resting on the batter and the vertical part of the added pressure) stays as
    // the pseudo-static routine gave it, so that a pseudo-static case of a model whose other
    // earthquake is pseudo-dynamic keeps its own; the pseudo-dynamic cases give it no factor.
    f.EQv[j] = av * L.Wv[j];
    f.xEQv[j] = L.xW[j];
    f.Mqv[j] = av * L.Mv[j];
    f.xMqv[j] = L.xMv[j];

    // Horizontal forces of the slices above the joint; the y fields gather moments first.
    const TEight& loads = sums.Loads;
    double EQ1 = loads[ssEQ1], yEQ1 = loads[MomentLane + ssEQ1], EQs = loads[ssEQs], yEQs = loads[MomentLane + ssEQs];
    double HD1 = loads[ssHD1], yHD1 = loads[MomentLane + ssHD1], Hds = loads[ssHds], yHds = loads[MomentLane + ssHds];
    double Mqh1 = sums.Masses[msMqh1], yMqh1 = sums.Masses[msMqh1Moment];
    double Mqhs = sums.Masses[msMqhs], yMqhs = sums.Masses[msMqhsMoment];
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
    double phi = 0;
    for (int k = 9; k >= 0; --k)
        phi = phi * yr + ModeShapeCoefficients[k];
    return phi < 0 ? 0 : phi > 1 ? 1 : phi;
}

namespace {

// The loads of one case for the joints first..last from the fundamental mode.
void CaseLoads(TParametres& model, const TModalBasis& basis, bool sustained, int first, int last)
{
    const TAcc& acc = sustained ? model.Acc.Sust : model.Acc.Peak;
    // The slices below the lowest joint load none.
    std::vector<int> start(last - first + 1);
    int lowest = basis.n;
    for (int j = first; j <= last; ++j) {
        start[j - first] = FirstSliceAbove(basis.h, basis.n, model.Joint.y1[j]);
        lowest = std::min(lowest, start[j - first]);
    }
    const std::vector<TSliceTerm> terms = SliceTerms(model, basis, acc.spectral, acc.horizontal, lowest);
    SumsAboveJoints(terms, basis.n, start, lowest, [&](int joint, const TSliceSums& sums) {
        JointLoads(model, sums, sustained, acc.horizontal, first + joint);
    });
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

} // namespace

void ComputePseudoDynamicLoads(TParametres& model, Byte loadCase, int joint)
{
    int first, last;
    if (!LoadedJoints(model, joint, first, last))
        return;
    const TModalBasis basis = ModalBasis(model);
    if (loadCase > 1 || first > last)
        return;
    CaseLoads(model, basis, loadCase == 1, first, last);
}

void ComputePseudoDynamicLoads(TParametres& model, int joint)
{
    ComputePseudoDynamicLoads(model, joint, nullptr);
}

std::shared_ptr<const TModalBasis> PseudoDynamicBasis(TParametres& model)
{
    return std::make_shared<const TModalBasis>(ModalBasis(model));
}

void ComputePseudoDynamicLoads(TParametres& model, int joint, const TModalBasis* kept)
{
    int first, last;
    if (!LoadedJoints(model, joint, first, last))
        return;
    TModalBasis fresh;
    if (kept)
        model.ChopraC = kept->ChopraC;
    else
        fresh = ModalBasis(model);
    const TModalBasis& basis = kept ? *kept : fresh;
    if (first > last)
        return;
    CaseLoads(model, basis, false, first, last);
    CaseLoads(model, basis, true, first, last);
}
