#include <cmath>

#include <gtest/gtest.h>

#include "engine/Loads.h"
#include "engine/tests/LoadsTestModel.h"

namespace {

constexpr double Tol = 1e-9;
// Westergaard's constant times the unit weight of water.
constexpr double K = 0.543 * 9.81;

TParametres SeismicModel(const TDimension& dim, std::initializer_list<std::pair<double, double>> joints = {})
{
    TParametres m = MakeModel(dim, joints);
    m.Donnees.Include(daPseudoStatic);
    m.Acc.Peak = {0.2, 0.1, 0};
    m.Acc.Sust = {0.1, 0.05, 0};
    return m;
}

// Static loads, then the hydrodynamic loads with the model's own correction.
void Hydrodynamic(TParametres& m, int j)
{
    ComputeSelfWeight(m, j);
    ComputeReservoirLoads(m, j, false);
    ComputeHydrodynamicLoads(m, j, m.CoeffSis.SlopeCorr);
}

TEST(ConcreteInertia, PeakAndSustainedFromTheSelfWeight)
{
    TParametres m = SeismicModel(RectangleSection());
    ComputeSelfWeight(m, 0); // -4708.8 at (5, 110)
    ComputeConcreteInertia(m, 0);
    const Tjointload& L = m.JointLoad;
    EXPECT_NEAR(L.Qh[0], -941.76, Tol);
    EXPECT_NEAR(L.Qv[0], -470.88, Tol);
    EXPECT_NEAR(L.Qhp[0], -470.88, Tol);
    EXPECT_NEAR(L.Qvp[0], -235.44, Tol);
    EXPECT_EQ(L.yQh[0], 110.0);
    EXPECT_EQ(L.xQv[0], 5.0);
    EXPECT_EQ(L.yQhp[0], 110.0);
    EXPECT_EQ(L.xQvp[0], 5.0);
    // Only for the pseudo-static method.
    m.Donnees.Exclude(daPseudoStatic);
    m.Donnees.Include(daPseudoDynamic);
    ComputeConcreteInertia(m, 0);
    for (double v : {L.Qh[0], L.Qv[0], L.yQh[0], L.xQv[0], L.Qhp[0], L.Qvp[0], L.yQhp[0], L.xQvp[0]})
        EXPECT_EQ(v, 0.0);
}

TEST(Hydrodynamic, WestergaardOnAVerticalFace)
{
    // 16 m of water: F = 0.543 * 9.81 * sqrt(16) * 16^1.5 = 256 K at the depth
    // 0.6 * 16^2.5 / 16^1.5 = 9.6, i.e. elevation 106.4; HDu = -0.2 F. The face is vertical,
    // so no vertical force. On the joint at 110 (6 m deep): sqrt(16) * 6^1.5 K at depth 3.6.
    TParametres m = SeismicModel(RectangleSection(), {{110, 0}});
    m.Reservoir.NormalUp = 116;
    for (int j : {0, 1})
        Hydrodynamic(m, j);
    const Tjointload& L = m.JointLoad;
    EXPECT_NEAR(L.HDu[0], -0.2 * 256 * K, Tol);
    EXPECT_NEAR(L.yHDu[0], 106.4, Tol);
    EXPECT_NEAR(L.HDup[0], -0.1 * 256 * K, Tol);
    EXPECT_NEAR(L.yHDup[0], 106.4, Tol);
    EXPECT_EQ(L.VDu[0], 0.0);
    EXPECT_EQ(L.xVDu[0], 0.0);
    EXPECT_NEAR(L.HDu[1], -0.2 * 4 * std::pow(6.0, 1.5) * K, Tol);
    EXPECT_NEAR(L.yHDu[1], 116 - 3.6, Tol);
}

TEST(Hydrodynamic, VerticalFaceCarriesNoVerticalForceWithAnyCorrection)
{
    for (TSlopeCorrection c : {scCos2, scCorns, scGeneralized, scNoCorrection}) {
        TParametres m = SeismicModel(RectangleSection());
        m.Reservoir.NormalUp = 116;
        m.CoeffSis.SlopeCorr = c;
        Hydrodynamic(m, 0);
        EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * 256 * K, Tol) << int(c);
        EXPECT_EQ(m.JointLoad.VDu[0], 0.0) << int(c);
    }
}

TEST(Hydrodynamic, DepthLimit)
{
    // Limit 9 m in 16 m of water: parabola with sqrt(9) down to 9 m (3 * 27 K = 81 K at the
    // depth 0.6 * 243 / 27 = 5.4), then the pressure it reaches at 9 m, 1.5 * 3 * sqrt(9) K =
    // 13.5 K per metre, over 7 m (94.5 K at 12.5).
    TParametres m = SeismicModel(RectangleSection());
    m.Reservoir.NormalUp = 116;
    m.CoeffSis.Depth = {true, 9};
    Hydrodynamic(m, 0);
    EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * 175.5 * K, Tol);
    EXPECT_NEAR(m.JointLoad.yHDu[0], ((116 - 5.4) * 81 + (116 - 12.5) * 94.5) / 175.5, Tol);
}

// Below the limit depth the pressure stays what it is at that depth: cut anywhere, the force of
// the face is the parabola's down to the limit plus that pressure times the depth below it, and
// a limit at the foundation or below changes nothing.
TEST(Hydrodynamic, TheDepthLimitKeepsThePressureReachedThere)
{
    const double H0 = 16;
    for (double limit : {0.5, 3.0, 8.25, 15.9, 16.0, 30.0}) {
        TParametres m = SeismicModel(RectangleSection());
        m.Reservoir.NormalUp = 100 + H0;
        m.CoeffSis.Depth = {true, limit};
        Hydrodynamic(m, 0);
        const double L = std::min(limit, H0);
        const double parabola = std::sqrt(L) * std::pow(L, 1.5);   // K sqrt(L) z^1.5 down to L
        const double pressureAtL = 1.5 * std::sqrt(L) * std::sqrt(L);   // its derivative there
        EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * K * (parabola + pressureAtL * (H0 - L)), Tol) << limit;
    }
}

TEST(Hydrodynamic, Compressibility)
{
    // te = 0.5 s, SI: Ce = 1 / sqrt(1 - 7.75 (16 / 500)^2).
    TParametres m = SeismicModel(RectangleSection());
    m.Reservoir.NormalUp = 116;
    m.CoeffSis.WaterCompressibility = true;
    m.CoeffSis.te = 0.5;
    Hydrodynamic(m, 0);
    double Ce = 1 / std::sqrt(1 - 7.75 * 0.032 * 0.032);
    EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * 256 * K * Ce, Tol);
    // No period, or a period too short for the reservoir: incompressible water (Ce = 1).
    for (double te : {0.0, 0.01}) {
        m.CoeffSis.te = te;
        Hydrodynamic(m, 0);
        EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * 256 * K, Tol) << te;
    }
}

TDimension BatterSection(double C, double L2)
{
    TDimension d = RectangleSection();
    d.L2 = L2;
    d.L3 = L2 + 10;
    d.L4 = L2 + 10;
    d.Elev.C = C;
    d.Elev.G = 130;
    d.Elev.F = 130;
    return d;
}

TEST(Hydrodynamic, CorrectionsOnABatter)
{
    // Batter from (0, 100) to (4, 120), 16 m of water: phi = atan(4 / 20) = 11.31 degrees,
    // cos^2 = 400/416, cos sin = 80/416. Vertical acceleration 0 so that the water resting
    // on the batter adds nothing.
    const double phi = std::atan2(4.0, 20.0) * 180 / M_PI;
    const double F = 256 * K;
    struct Case {
        TSlopeCorrection correction;
        double C1, C2;
    };
    const Case cases[] = {
        {scCos2, 400.0 / 416, 80.0 / 416},
        {scCorns, 1 - 0.0090111 * phi - 2.7777777e-6 * phi * phi - 2.2839506e-7 * phi * phi * phi, 80.0 / 416},
        {scNoCorrection, 1, 0},
    };
    for (const Case& c : cases) {
        TParametres m = SeismicModel(BatterSection(100, 4));
        m.Acc.Peak.vertical = 0;
        m.Reservoir.NormalUp = 116;
        m.CoeffSis.SlopeCorr = c.correction;
        Hydrodynamic(m, 0);
        // The suction of a positive horizontal acceleration pulls the batter upstream and up.
        EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * c.C1 * F, 1e-9) << int(c.correction);
        EXPECT_NEAR(m.JointLoad.VDu[0], 0.2 * c.C2 * F, 1e-9) << int(c.correction);
    }
}

TEST(Hydrodynamic, ShortBatterIsVertical)
{
    // Batter from 110 to 120 is shorter than half of 25 m of water: no correction and no
    // vertical force.
    TParametres m = SeismicModel(BatterSection(110, 2));
    m.Acc.Peak.vertical = 0;
    m.Reservoir.NormalUp = 125;
    Hydrodynamic(m, 0);
    EXPECT_NEAR(m.JointLoad.HDu[0], -0.2 * 5 * std::pow(25.0, 1.5) * K, 1e-9);
    EXPECT_EQ(m.JointLoad.VDu[0], 0.0);
}

TEST(Hydrodynamic, GeneralizedWestergaardOnABatter)
{
    // Every depth lies on the batter: theta = atan(4 / 20), outward normal (-cos theta,
    // sin theta), normal acceleration -a with a = cos theta * 0.2 - sin theta * 0.1; the force
    // on the dam a F (-cos theta, sin theta). The vertical force acts at the batter's x at the
    // elevation of the interval force, 116 - 9.6.
    TParametres m = SeismicModel(BatterSection(100, 4));
    m.Reservoir.NormalUp = 116;
    m.CoeffSis.SlopeCorr = scGeneralized;
    m.Acc.Peak.vertical = 0.1;
    ComputeSelfWeight(m, 0);
    ComputeReservoirLoads(m, 0, false);
    m.JointLoad.VNu[0] = 0; // without the water resting on the batter
    ComputeHydrodynamicLoads(m, 0, scGeneralized);
    double t = std::atan(0.2), F = 256 * K;
    double a = std::cos(t) * 0.2 - std::sin(t) * 0.1;
    EXPECT_NEAR(m.JointLoad.HDu[0], -a * std::cos(t) * F, 1e-9);
    EXPECT_NEAR(m.JointLoad.VDu[0], a * std::sin(t) * F, 1e-9);
    EXPECT_NEAR(m.JointLoad.xVDu[0], 4 * (106.4 - 100) / 20, 1e-9);
}

// A section with an upstream batter and a downstream face sloping under the tailwater, the
// heel, the toe and both foundations at 100: the upstream batter from (0, 100) to (15, 120)
// (tan theta = 15 / 20: cos 0.8, sin 0.6), x = 15 up to the crest at 130; downstream the toe at
// (46, 100), the lower segment up to (30, 112) (tan theta = 16 / 12: cos 0.6, sin 0.8), the
// upper one up to (16.5, 130) (tan theta = 13.5 / 18: cos 0.8, sin 0.6).
TDimension SlopedSection()
{
    TDimension d;
    d.L1 = 46;
    d.L2 = 15;
    d.L3 = 15;
    d.L4 = 1.5;
    d.Elev = {100, 100, 100, 100, 120, 112, 130, 100, 100};
    return d;
}

// The added pressure alone (no static water on the faces, no vertical acceleration on the
// reservoir) with the reservoir at 116 (16 m on the batter), the silt at 112 (12 m on the
// batter) and the tailwater at 109 (9 m on the lower segment).
TParametres SlopedModel(TSlopeCorrection correction, const TAcc& peak, const TAcc& sust)
{
    TParametres m = MakeModel(SlopedSection());
    m.Donnees.Include(daPseudoStatic);
    m.Acc.Peak = peak;
    m.Acc.Sust = sust;
    m.Reservoir.NormalUp = 116;
    m.Reservoir.NormalDn = 109;
    m.Reservoir.Sediment = 112;
    m.Reservoir.SedWeight = 8;
    m.CoeffSis.SlopeCorr = correction;
    ComputeHydrodynamicLoads(m, 0, correction);
    ComputeSiltDynamicLoads(m, 0);
    return m;
}

// Corns' factor of the horizontal force for the face angle phi.
double Corns(double phiDegrees)
{
    const double p = phiDegrees;
    return 1 - 0.0090111 * p - 2.7777777e-6 * p * p - 2.2839506e-7 * p * p * p;
}

// Each face of the sloped section under each correction, with the horizontal or the vertical
// acceleration alone, computed by hand. A pressure p on a face pushes the dam with -p n, n the
// face's outward normal (into the water); the added pressure is p = a_n x Westergaard's, a_n
// the ground acceleration along n. Over the one wetted interval of each face (its whole depth
// H0 on the inclined segment) Westergaard's parabola gives F = 0.543 gamma sqrt(H0) H0^1.5 at
// the depth 0.6 H0:
//   reservoir: H0 = 16, gamma 9.81: F = 0.543 x 9.81 x 4 x 64, at 116 - 9.6 = 106.4, where the
//              batter's x is 15 x 6.4 / 20 = 4.8;
//   silt:      H0 = 12, gamma 8: F = 0.543 x 8 x 144 = 625.536, at 112 - 7.2 = 104.8, x = 3.6;
//   tailwater: H0 = 9, gamma 9.81: F = 0.543 x 9.81 x 3 x 27, at 109 - 5.4 = 103.6, where the
//              lower segment's x is 46 - 3.6 x 16 / 12 = 41.2.
// Outward normals: upstream batter n = (-cos, sin) = (-0.8, 0.6); downstream lower segment
// n = (cos, sin) = (0.6, 0.8).
// Generalised: a_n = n . (h, v) and the force is -a_n F n.
// The other corrections take the face as vertical for the acceleration, a_n = -h upstream and
// +h downstream, and the force is -a_n F (-C1, C2) upstream, -a_n F (C1, C2) downstream, with
// the whole face's angle phi: upstream atan2(15, 20) (cos 0.8, sin 0.6), downstream
// atan2(46 - 34, 9) (cos 0.6, sin 0.8). cos^2: C1 = cos^2, C2 = cos sin; Corns: C1 by its
// polynomial, C2 = cos sin; no correction: C1 = 1, C2 = 0.
// The sustained accelerations are half the peak ones, so are the sustained forces; both act on
// the same lines.
TEST(Hydrodynamic, OnePressurePerFaceByHand)
{
    const double Fu = 0.543 * 9.81 * 4 * 64, Fs = 0.543 * 8 * 144, Fd = 0.543 * 9.81 * 3 * 27;
    const double CornsUp = Corns(std::atan2(15.0, 20.0) * 180 / M_PI);
    const double CornsDown = Corns(std::atan2(12.0, 9.0) * 180 / M_PI);
    enum TFaceKind { Reservoir, Silt, Tailwater };
    struct Case {
        const char* name;
        TFaceKind face;
        TSlopeCorrection correction;
        double h, v;   // peak ground accelerations, g
        double an;     // the peak acceleration along the outward normal
        double dx, dy; // the force on the dam is -a_n F (dx, dy)
        double x;      // where the vertical component acts
    };
    const Case cases[] = {
        // The reservoir on the batter, n = (-0.8, 0.6).
        {"reservoir, generalised, h", Reservoir, scGeneralized, 0.2, 0, -0.8 * 0.2, -0.8, 0.6, 4.8},
        {"reservoir, generalised, v", Reservoir, scGeneralized, 0, 0.1, 0.6 * 0.1, -0.8, 0.6, 4.8},
        {"reservoir, cos2, h", Reservoir, scCos2, 0.2, 0, -0.2, -0.64, 0.48, 0},
        {"reservoir, cos2, v", Reservoir, scCos2, 0, 0.1, 0, -0.64, 0.48, 0},
        {"reservoir, Corns, h", Reservoir, scCorns, 0.2, 0, -0.2, -CornsUp, 0.48, 0},
        {"reservoir, Corns, v", Reservoir, scCorns, 0, 0.1, 0, -CornsUp, 0.48, 0},
        {"reservoir, none, h", Reservoir, scNoCorrection, 0.2, 0, -0.2, -1, 0, 0},
        {"reservoir, none, v", Reservoir, scNoCorrection, 0, 0.1, 0, -1, 0, 0},
        // The silt on the same batter.
        {"silt, generalised, h", Silt, scGeneralized, 0.2, 0, -0.8 * 0.2, -0.8, 0.6, 3.6},
        {"silt, generalised, v", Silt, scGeneralized, 0, 0.1, 0.6 * 0.1, -0.8, 0.6, 3.6},
        {"silt, cos2, h", Silt, scCos2, 0.2, 0, -0.2, -0.64, 0.48, 0},
        {"silt, Corns, h", Silt, scCorns, 0.2, 0, -0.2, -CornsUp, 0.48, 0},
        {"silt, none, h", Silt, scNoCorrection, 0.2, 0, -0.2, -1, 0, 0},
        // The tailwater on the lower downstream segment, n = (0.6, 0.8).
        {"tailwater, generalised, h", Tailwater, scGeneralized, 0.2, 0, 0.6 * 0.2, 0.6, 0.8, 41.2},
        {"tailwater, generalised, v", Tailwater, scGeneralized, 0, 0.1, 0.8 * 0.1, 0.6, 0.8, 41.2},
        {"tailwater, cos2, h", Tailwater, scCos2, 0.2, 0, 0.2, 0.36, 0.48, 41.2},
        {"tailwater, cos2, v", Tailwater, scCos2, 0, 0.1, 0, 0.36, 0.48, 41.2},
        {"tailwater, Corns, h", Tailwater, scCorns, 0.2, 0, 0.2, CornsDown, 0.48, 41.2},
        {"tailwater, Corns, v", Tailwater, scCorns, 0, 0.1, 0, CornsDown, 0.48, 41.2},
        {"tailwater, none, h", Tailwater, scNoCorrection, 0.2, 0, 0.2, 1, 0, 41.2},
        {"tailwater, none, v", Tailwater, scNoCorrection, 0, 0.1, 0, 1, 0, 41.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TParametres m = SlopedModel(c.correction, {c.h, c.v, 0}, {c.h / 2, c.v / 2, 0});
        const Tjointload& L = m.JointLoad;
        const double F = c.face == Reservoir ? Fu : c.face == Silt ? Fs : Fd;
        const double y = c.face == Reservoir ? 106.4 : c.face == Silt ? 104.8 : 103.6;
        const double H = -c.an * F * c.dx, V = -c.an * F * c.dy;
        const double force[4] = {H, V, H / 2, V / 2};
        const double* fields[3][4] = {{&L.HDu[0], &L.VDu[0], &L.HDup[0], &L.VDup[0]},
                                      {&L.SDh[0], &L.SDv[0], &L.SDhp[0], &L.SDvp[0]},
                                      {&L.HDd[0], &L.VDd[0], &L.HDdp[0], &L.VDdp[0]}};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(*fields[c.face][i], force[i], 1e-9) << i;
        const double* arms[3][4] = {{&L.yHDu[0], &L.xVDu[0], &L.yHDup[0], &L.xVDup[0]},
                                    {&L.ySDh[0], &L.xSDv[0], &L.ySDhp[0], &L.xSDvp[0]},
                                    {&L.yHDd[0], &L.xVDd[0], &L.yHDdp[0], &L.xVDdp[0]}};
        const double arm[4] = {H != 0 ? y : 0, V != 0 ? c.x : 0, H != 0 ? y : 0, V != 0 ? c.x : 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(*arms[c.face][i], arm[i], 1e-9) << i;
    }
}

// The tailwater at 118 wets both downstream segments of the sloped section: 6 m of the upper one
// (outward normal (0.8, 0.6)) and 12 m of the lower one ((0.6, 0.8)). Westergaard's parabola of
// H0 = 18 m over the depths [0, 6] and [6, 18]: F = 0.543 x 9.81 x sqrt(18) (Z2^1.5 - Z1^1.5) at
// the depth 0.6 (Z2^2.5 - Z1^2.5) / (Z2^1.5 - Z1^1.5); each interval's force on the dam is
// -a_n F n with a_n = n . (h, v), its vertical component at the face's x at its elevation.
TEST(Hydrodynamic, GeneralizedCorrectionOnBothDownstreamSegmentsByHand)
{
    struct Interval {
        double Z1, Z2, nx, ny;
    };
    const Interval intervals[] = {{0, 6, 0.8, 0.6}, {6, 18, 0.6, 0.8}};
    // x of the downstream face at an elevation: the upper segment above 112, the lower below.
    auto faceX = [](double y) { return y > 112 ? 30 - (y - 112) * 13.5 / 18 : 46 - (y - 100) * 16 / 12; };
    const double accelerations[][2] = {{0.2, 0}, {0, 0.1}};
    for (const auto& [h, v] : accelerations) {
        SCOPED_TRACE(testing::Message() << "h " << h << ", v " << v);
        TParametres m = MakeModel(SlopedSection());
        m.Donnees.Include(daPseudoStatic);
        m.Acc.Peak = {h, v, 0};
        m.Acc.Sust = {h / 2, v / 2, 0};
        m.Reservoir.NormalDn = 118;
        ComputeHydrodynamicLoads(m, 0, scGeneralized);
        double H = 0, V = 0, momentH = 0, momentV = 0;
        for (const Interval& i : intervals) {
            const double p1 = std::pow(i.Z1, 1.5), p2 = std::pow(i.Z2, 1.5);
            const double F = K * std::sqrt(18.0) * (p2 - p1);
            const double elevation = 118 - 0.6 * (std::pow(i.Z2, 2.5) - std::pow(i.Z1, 2.5)) / (p2 - p1);
            const double an = i.nx * h + i.ny * v;
            H += -an * F * i.nx;
            V += -an * F * i.ny;
            momentH += -an * F * i.nx * elevation;
            momentV += -an * F * i.ny * faceX(elevation);
        }
        const Tjointload& L = m.JointLoad;
        EXPECT_LT(H, 0);
        EXPECT_LT(V, 0);
        EXPECT_NEAR(L.HDd[0], H, 1e-9);
        EXPECT_NEAR(L.VDd[0], V, 1e-9);
        EXPECT_NEAR(L.HDdp[0], H / 2, 1e-9);
        EXPECT_NEAR(L.VDdp[0], V / 2, 1e-9);
        EXPECT_NEAR(L.yHDd[0], momentH / H, 1e-9);
        EXPECT_NEAR(L.xVDd[0], momentV / V, 1e-9);
        EXPECT_NEAR(L.yHDdp[0], momentH / H, 1e-9);
        EXPECT_NEAR(L.xVDdp[0], momentV / V, 1e-9);
    }
}

// For any batter angle theta (an overhang too) and any ground acceleration (h, v), the added
// pressure on a face wholly on one inclined segment is one pressure: its force lies along the
// segment's normal, V / H = -tan theta upstream and +tan theta downstream, its size is |a_n| F,
// and it pushes the dam away from the water (H > 0 upstream, H < 0 downstream) exactly when the
// face moves into the water (a_n > 0). The generalised correction takes a_n = n . (h, v); cos^2
// takes the whole face at the angle phi = theta with the horizontal acceleration only.
TEST(Hydrodynamic, TheAddedPressureOfAnInclinedFaceLiesAlongItsNormal)
{
    const double Fu = 0.543 * 9.81 * 4 * 64, Fd = 0.543 * 9.81 * 3 * 27;
    const double accelerations[][2] = {{0.3, 0}, {0, 0.2}, {-0.25, 0}, {0, -0.15}, {0.25, -0.15},
                                       {-0.1, 0.3}, {0.2, 0.1}, {-0.3, -0.2}};
    for (double degrees : {-35.0, -10.0, 3.0, 20.0, 36.87, 50.0}) {
        const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
        // The batter rises 20 m from (0, 100) and the lower downstream segment 12 m from the toe
        // (46, 100), each leaning by theta; water 16 m and 9 m deep on them.
        TDimension d = SlopedSection();
        d.L2 = 20 * std::tan(t);
        d.L3 = 46 - 12 * std::tan(t) - d.L2;
        d.L4 = d.L3 - 5;
        for (TSlopeCorrection correction : {scGeneralized, scCos2})
            for (const auto& [h, v] : accelerations) {
                SCOPED_TRACE(testing::Message() << degrees << " degrees, correction " << int(correction) << ", h " << h
                                                << ", v " << v);
                TParametres m = MakeModel(d);
                m.Donnees.Include(daPseudoStatic);
                m.Acc.Peak = {h, v, 0};
                m.Reservoir.NormalUp = 116;
                m.Reservoir.NormalDn = 109;
                ComputeHydrodynamicLoads(m, 0, correction);
                const Tjointload& L = m.JointLoad;
                const double vn = correction == scGeneralized ? v : 0;
                const double up = -c * h + s * vn, down = c * h + s * vn;
                EXPECT_NEAR(L.VDu[0] * c, -L.HDu[0] * s, 1e-9);
                EXPECT_NEAR(std::hypot(L.HDu[0], L.VDu[0]), std::fabs(up) * Fu, 1e-9);
                EXPECT_EQ(L.HDu[0] > 1e-9, up > 1e-12);
                EXPECT_NEAR(L.VDd[0] * c, L.HDd[0] * s, 1e-9);
                EXPECT_NEAR(std::hypot(L.HDd[0], L.VDd[0]), std::fabs(down) * Fd, 1e-9);
                EXPECT_EQ(L.HDd[0] < -1e-9, down > 1e-12);
            }
    }
}

// The water (and silt) resting on an inclined face weighs (1 + v) times as much when the
// ground rises at v: its static force grows by v times itself, in its own direction. Static
// water: on the batter of the sloped section, the triangle (0, 100), (12, 116), (0, 116) of
// water: VNu = -9.81 x 96 at x = 4; on the downstream lower segment the triangle (46, 100),
// (34, 109), (46, 109): VNd = -9.81 x 54 at x = 42. Under an overhang from (0, 100) to
// (-4, 120) the water below the face pushes it up: the triangle (0, 100), (-3.2, 116),
// (0, 116), VNu = +9.81 x 25.6 at x = -3.2 / 3. No correction, so the added pressure has no
// vertical component and the vertical acceleration enters no added pressure.
TEST(Hydrodynamic, WaterRestingOnTheFacesWeighsMoreWhenTheGroundRises)
{
    struct Case {
        const char* name;
        double L2;
        double VNu, xVNu, VNd, xVNd;
    };
    const Case cases[] = {
        {"batter", 15, -9.81 * 96, 4, -9.81 * 54, 42},
        {"overhang", -4, 9.81 * 25.6, -3.2 / 3, -9.81 * 54, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDimension d = SlopedSection();
        d.L3 += d.L2 - c.L2;
        d.L4 += d.L2 - c.L2;
        d.L2 = c.L2;
        TParametres m = MakeModel(d);
        m.Donnees.Include(daPseudoStatic);
        m.Acc.Peak = {0, 0.1, 0};
        m.Acc.Sust = {0, 0.05, 0};
        m.Reservoir.NormalUp = 116;
        m.Reservoir.NormalDn = 109;
        m.CoeffSis.SlopeCorr = scNoCorrection;
        Hydrodynamic(m, 0);
        const Tjointload& L = m.JointLoad;
        EXPECT_NEAR(L.VNu[0], c.VNu, 1e-9);
        EXPECT_NEAR(L.xVNu[0], c.xVNu, 1e-9);
        EXPECT_NEAR(L.VNd[0], c.VNd, 1e-9);
        EXPECT_NEAR(L.xVNd[0], c.xVNd, 1e-9);
        const double forces[][2] = {{L.VDu[0], 0.1 * c.VNu}, {L.VDup[0], 0.05 * c.VNu},
                                    {L.VDd[0], 0.1 * c.VNd}, {L.VDdp[0], 0.05 * c.VNd}};
        for (const auto& [actual, expected] : forces)
            EXPECT_NEAR(actual, expected, 1e-9);
        EXPECT_NEAR(L.xVDu[0], c.xVNu, 1e-9);
        EXPECT_NEAR(L.xVDd[0], c.xVNd, 1e-9);
    }
}

TEST(Hydrodynamic, VerticalAccelerationOnTheWater)
{
    // VertAccOnReservoir: HDu = HNu * 0.1 + HDu, lever arm the weighted mean; HNu = 9.81 *
    // 256 / 2 = 1255.68 at 100 + 16/3. Downstream the sign is reversed: 4 m of tailwater,
    // HNd = -9.81 * 16 / 2 at 101.333, HDd = -0.2 * 16 K at 104 - 2.4.
    TParametres m = SeismicModel(RectangleSection());
    m.Reservoir.NormalUp = 116;
    m.Reservoir.NormalDn = 104;
    m.Reservoir.VertAccOnReservoir = true;
    Hydrodynamic(m, 0);
    const Tjointload& L = m.JointLoad;
    double HDu = -0.2 * 256 * K, HNu = 1255.68;
    EXPECT_NEAR(L.HDu[0], HNu * 0.1 + HDu, 1e-9);
    EXPECT_NEAR(L.yHDu[0], (HNu * 0.1 * (100 + 16.0 / 3) + HDu * 106.4) / (HNu * 0.1 + HDu), 1e-9);
    EXPECT_NEAR(L.HDup[0], HNu * 0.05 - 0.1 * 256 * K, 1e-9);
    double HNd = -9.81 * 8, HDd = -0.2 * 16 * K;
    EXPECT_NEAR(L.HDd[0], -0.1 * HNd + HDd, 1e-9);
    EXPECT_NEAR(L.yHDd[0], (-0.1 * HNd * (100 + 4.0 / 3) + HDd * 101.6) / (-0.1 * HNd + HDd), 1e-9);
    EXPECT_EQ(L.VDd[0], 0.0);
}

TEST(Hydrodynamic, WaterOnTheBatterMovesVertically)
{
    // scNoCorrection: no vertical added pressure, only the weight of the water on the
    // batter times the vertical acceleration: 16 m of water on the batter (0,100)-(4,120):
    // VNu = -9.81 * 16 * 3.2 / 2 at x = 3.2 / 3.
    TParametres m = SeismicModel(BatterSection(100, 4));
    m.Reservoir.NormalUp = 116;
    m.CoeffSis.SlopeCorr = scNoCorrection;
    Hydrodynamic(m, 0);
    double VNu = -9.81 * 16 * 3.2 / 2;
    EXPECT_NEAR(m.JointLoad.VNu[0], VNu, 1e-9);
    EXPECT_NEAR(m.JointLoad.VDu[0], 0.1 * VNu, 1e-9);
    EXPECT_NEAR(m.JointLoad.xVDu[0], 3.2 / 3, 1e-9);
    EXPECT_NEAR(m.JointLoad.VDup[0], 0.05 * VNu, 1e-9);
    EXPECT_NEAR(m.JointLoad.xVDup[0], 3.2 / 3, 1e-9);
}

TEST(Hydrodynamic, SustainedLoadsWithoutPeakAcceleration)
{
    TParametres m = SeismicModel(RectangleSection());
    m.Acc.Peak = {0, 0, 0};
    m.Reservoir.NormalUp = 116;
    Hydrodynamic(m, 0);
    EXPECT_EQ(m.JointLoad.HDu[0], 0.0);
    EXPECT_EQ(m.JointLoad.yHDu[0], 0.0);
    EXPECT_NEAR(m.JointLoad.HDup[0], -0.1 * 256 * K, Tol);
    EXPECT_NEAR(m.JointLoad.yHDup[0], 106.4, Tol);
}

TEST(Hydrodynamic, DryFacesAndNoSeismicInput)
{
    TParametres m = SeismicModel(RectangleSection(), {{110, 0}});
    m.Reservoir.NormalUp = 108; // below the joint at 110
    m.Reservoir.NormalDn = 95;  // below the downstream foundation
    Hydrodynamic(m, 1);
    const Tjointload& L = m.JointLoad;
    for (double v : {L.HDu[1], L.yHDu[1], L.VDu[1], L.xVDu[1], L.HDd[1], L.yHDd[1], L.HDup[1], L.HDdp[1]})
        EXPECT_EQ(v, 0.0);
    m.Reservoir.NormalUp = 116;
    m.Donnees.Clear();
    Hydrodynamic(m, 0);
    EXPECT_EQ(L.HDu[0], 0.0);
    EXPECT_EQ(L.yHDu[0], 0.0);
}

TEST(Hydrodynamic, NoDepthLimitAboveTheSurface)
{
    TParametres m = SeismicModel(RectangleSection());
    m.Reservoir.NormalUp = 116;
    m.CoeffSis.Depth = {true, -3};
    Hydrodynamic(m, 0);
    EXPECT_EQ(m.JointLoad.HDu[0], 0.0);
    EXPECT_FALSE(std::isnan(m.JointLoad.yHDu[0]));
}

TEST(SiltDynamic, AddedPressureOfTheSilt)
{
    // 5 m of silt of 8 kN/m3: F = 0.543 * 8 * sqrt(5) * 5^1.5 = 108.6 at the depth 3.
    TParametres m = SeismicModel(RectangleSection());
    m.Reservoir.Sediment = 105;
    m.Reservoir.SedWeight = 8;
    ComputeReservoirLoads(m, 0, false);
    ComputeSiltDynamicLoads(m, 0);
    const Tjointload& L = m.JointLoad;
    EXPECT_NEAR(L.SDh[0], -0.2 * 108.6, Tol);
    EXPECT_NEAR(L.ySDh[0], 102, Tol);
    EXPECT_NEAR(L.SDhp[0], -0.1 * 108.6, Tol);
    EXPECT_EQ(L.SDv[0], 0.0);
    // With the vertical acceleration on the reservoir: Sh = 100 at 101.667 joins in.
    m.Reservoir.VertAccOnReservoir = true;
    ComputeSiltDynamicLoads(m, 0);
    EXPECT_NEAR(L.SDh[0], 100 * 0.1 - 0.2 * 108.6, Tol);
    m.Donnees.Clear();
    ComputeSiltDynamicLoads(m, 0);
    EXPECT_EQ(L.SDh[0], 0.0);
    EXPECT_EQ(L.ySDh[0], 0.0);
}

} // namespace
