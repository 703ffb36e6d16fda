/*
 * Turns the loads of one joint and load case into resultants, end stresses and, on request, face
 * stresses and safety factors, all written back into the model's joint tables. The analysis first
 * reduces the joint to its uncracked ligament, then projects the factored loads and the uplift on
 * the joint's slope and takes moments about the ligament's centre. The full analysis goes on from
 * those stored results, so the normal stresses and the shear must be written before the shear
 * distribution is computed. Closed-crack flags, crack lengths, compression ends and uplift forces
 * are read from the model and must already be there for the same case.
 */
#include "engine/JointAnalysis.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/Calcul.h"
#include "engine/Facteurs.h"

namespace {

// arctan(num / den) in degrees; a vertical ratio gives +-90, an empty one 0.
double ArcTanDegrees(double num, double den)
{
    // Tested apart so that a vertical line does not divide by zero: 5 over 0 gives 90, -5 over 0
    // gives -90.
    if (den == 0)
        return num == 0 ? 0 : std::copysign(90.0, num);
    return KnownArcTan(num / den) / DegToRad;
}

// Friction angle that, on the line through the origin, gives the strength of a material
// whose cohesion is mobilised from the stress MinStress on.
double ApparentFrictionAngle(const Tanglec& strength)
{
    // The angle of the line from the origin to the strength reached at MinStress. With MinStress
    // 100, an angle of 45 degrees and c 100 the strength there is 200, and arctan(200 / 100) gives
    // about 63.4 degrees. The test on MinStress also keeps the division from a zero.
    if (strength.ShearCurve == scContinue && strength.MinStress > 0)
        return KnownArcTan((strength.MinStress * KnownTan(strength.angle * DegToRad) + strength.c) /
                           strength.MinStress) /
               DegToRad;
    return strength.angle;
}

// Passive resistance of the rock wedge at the toe (shear toward downstream) or at the heel.
double RockWedgeResistance(const TParametres& model, int j, int k, double shear)
{
    const TFoundation& rock = model.Foundation;
    if (!rock.ShearStrength)
        return 0;
    const TJoint& joint = model.Joint;
    const TElev& elev = model.Dim.Elev;
    const TReservoir& water = model.Reservoir;
    // In SI the mass becomes a weight and the division by 1000 brings it to kilo units: 2700 with
    // a gravity of 9.81 gives about 26.5. In other units the value is taken as a weight already
    // and only scaled.
    const double gammaRock = rock.UnitMass * (model.unites == SI ? model.gravity : 1) / 1000;
    // The strength factor scales the tangent of the friction angle, not the angle itself, just as
    // it scales the cohesion.
    const double phi = KnownArcTan(KnownTan(rock.Angle * DegToRad) * rock.StrengthFactor);
    const double cohesion = rock.cohesion * rock.StrengthFactor;
    const double gammaWater = water.WaterWeight;

    // Only the side toward which the shear pushes can resist, and only where the rock surface lies
    // above that end of the joint. The strict comparisons also keep the wedge height hw above
    // zero.
    bool downstream = shear > 0 && elev.Fdown > joint.y2[j];
    bool upstream = shear < 0 && elev.Fup > joint.y1[j];
    if (!downstream && !upstream)
        return 0;

    const double alpha = (downstream ? rock.FailureAngle : -rock.FailureAngle) * DegToRad;
    const double base = downstream ? joint.y2[j] : joint.y1[j];
    const double top = downstream ? elev.Fdown : elev.Fup;
    const double level = downstream ? (k == 2 ? water.FloodDn : water.NormalDn) : (k == 2 ? water.FloodUp : water.NormalUp);
    const double hw = top - base;
    // Toward upstream alpha is negative and so is its sine, hence the absolute value; the cosine
    // keeps its sign, so the base b comes out positive on both sides.
    const double lw = downstream ? hw / KnownSin(alpha) : std::fabs(hw / KnownSin(alpha));
    const double b = lw * KnownCos(alpha);
    double weight = hw * b / 2 * gammaRock;
    // Where the downstream face goes on below the rock surface, the rock triangle lying on it adds
    // its weight. xf is the face's position at the rock surface: with L1 80, xf 72 and 10 of depth
    // down to D, the triangle has an area of 8 * 10 / 2 = 40.
    if (downstream && elev.D < elev.Fdown) {
        const TDimension& dim = model.Dim;
        double xf = InterpolateLine(elev.Fdown, elev.F, dim.L2 + dim.L3, elev.D, dim.L1);
        weight += (dim.L1 - xf) * gammaRock * (elev.Fdown - elev.D) / 2;
    }
    // With water no higher than the joint's end both heads stay 0 and the uplift vanishes,
    // whatever the wetted length.
    double h1 = 0, h2 = 0, wetted = b, waterWeight = 0;
    if (top < level) {
        h1 = level - base;
        h2 = level - top;
        waterWeight = h2 * b * gammaWater;
        wetted = lw;
    } else if (base < level) {
        // Only the part of the plane below the water is wetted: a level 4 above the base of a
        // wedge 10 high wets 0.4 of lw, with the head falling from 4 to 0.
        h1 = level - base;
        wetted = (level - base) * lw / (top - base);
    }
    const double upliftOnPlane = KnownCos(alpha) * ((h1 + h2) / 2 * wetted * gammaWater);
    double resistance = KnownTan(alpha + phi) * (weight - upliftOnPlane + waterWeight) +
                        cohesion * lw / ((1 - KnownTan(phi) * KnownTan(alpha)) * KnownCos(alpha));
    if (downstream && model.SFComputations == sfLimitEquilibrium && joint.Angle[j] != 0)
        resistance *= KnownCos(joint.Angle[j] * DegToRad);
    // A wedge without a failure plane (no failure angle) resists nothing.
    return std::isfinite(resistance) ? resistance : 0;
}

} // namespace

const TProprietes& JointMaterial(const TParametres& model, int j)
{
    // Static because a reference to it is returned and must outlive the call.
    static const TProprietes none;
    int index = j < model.Joint.mat.Length() ? model.Joint.mat[j] : -1;
    if (index < 0 || index >= model.JointMaterials.Length())
        return none;
    return model.JointMaterials[index];
}

void AnalyseJoint(TParametres& model, int j, int k, double crUp, double crDown, bool full)
{
    // Fresh sums have Known unset, so this form factors the loads anew on each call.
    TJointLoadSums sums;
    AnalyseJoint(model, j, k, crUp, crDown, full, sums);
}

// The sums carry no record of the joint, the case or the loads they were made for, and nothing
// here checks them. The caller must pass a fresh object whenever one of these changes, or old
// loads enter the results.
void AnalyseJoint(TParametres& model, int j, int k, double crUp, double crDown, bool full, TJointLoadSums& sums)
{
    TJoint& joint = model.Joint;
    const Tjointload& load = model.JointLoad;
    const double x1 = joint.x1[j], y1 = joint.y1[j], x2 = joint.x2[j], y2 = joint.y2[j];
    const double length = joint.Length[j];

    // The ligament: the part of the joint that carries the stresses, its centre (xc, yc)
    // and the distance a of the centre from the upstream end.
    double g = 0;
    // g is the signed crack fraction that moves the ligament: positive cuts from upstream,
    // negative from downstream. On a joint of 100, g = 0.3 leaves 30 to 100 with its centre at 65,
    // and g = -0.2 leaves 0 to 80 with its centre at 40. Without a closed crack g stays 0 and the
    // whole joint counts.
    if (joint.ClosedCrack[k][j] == ccUp)
        g = crDown;
    else if (joint.ClosedCrack[k][j] == ccDown)
        g = crUp;
    double lc = (1 - std::fabs(g)) * length;
    double xc, yc, a;
    // A joint cracked over its whole length has no ligament left; the whole joint then takes its
    // place so that the stresses below have a length to divide by.
    if (lc == 0) {
        lc = length;
        xc = (x1 + x2) / 2;
        yc = (y1 + y2) / 2;
        a = lc / 2;
    } else {
        xc = x1 + (x2 - x1) * (1 + g) / 2;
        yc = y1 + (y2 - y1) * (1 + g) / 2;
        a = (1 + g) * length / 2;
    }

    const bool internal = model.UpliftLoad == ulInternal;
    const double u = internal ? 0 : 1;
    const double uk = load.U[k][j], uck = load.Uc[k][j], fU = model.LoadCombination.U[k];

    const double theta = joint.Angle[j] * DegToRad;
    if (!sums.Known) {
        FactorLoads(model, j, k, sums.Loads);
        sums.V = FactoredVerticalLoad(sums.Loads);
        sums.H = FactoredHorizontalLoad(sums.Loads);
        sums.Cos = KnownCos(theta);
        sums.Sin = KnownSin(theta);
        CollectMomentTerms(sums.Loads, sums.Terms);
        sums.Known = true;
        // New loads make a kept moment stale, even if the ligament's centre has not moved.
        sums.MomentKnown = false;
    }
    double v = sums.V, h = sums.H;
    const double c = sums.Cos, s = sums.Sin;
    // With internal uplift the stresses take Uc while the normal force n takes U; otherwise both
    // take U. For U 500, Uc 200 and a factor of 1, internal uplift adds 200 to ns and 500 to n,
    // and the difference of 300 goes into v and h below.
    const double ns = v * c - h * s + uk * fU * u + uck * fU * (1 - u);
    const double n = v * c - h * s + uk * fU;
    const double t = h * c + v * s;
    const double uplift = (uk - (1 - u) * uck) * fU;
    // Must stay after ns, n and t, which add the uplift themselves or do not need it. The uplift
    // acts at right angles to the joint, so its parts -s and c cancel in h * c + v * s and t would
    // not change.
    h -= uplift * s;
    v += uplift * c;

    // The ligament's centre moves only with a crack that closes; the moment of the loads
    // about it is kept while it stays.
    if (!sums.MomentKnown || xc != sums.MomentXc || yc != sums.MomentYc) {
        // The collected terms serve only for a centre within their reach; beyond it the moment is
        // summed from the factored loads themselves.
        const bool within = WithinMomentTermReach(xc) && WithinMomentTermReach(yc);
        sums.Moment = within ? LoadMomentWithoutUplift(sums.Terms, yc, xc) : LoadMomentWithoutUplift(sums.Loads, yc, xc);
        sums.MomentXc = xc;
        sums.MomentYc = yc;
        sums.MomentKnown = true;
    }
    // The uplift's moment is added outside the kept value because the uplift may change between
    // trials while the centre stays.
    const double m = sums.Moment + UpliftMoment(model, j, k, a);
    const double mp = internal ? m + uk * fU * (a - load.Xu[k][j]) - uck * fU * (a - load.Xuc[k][j]) : m;

    // With no normal force or no length the position is undefined and the middle is reported. For
    // a centre at 50 on a joint of 100, n = -1000 and mp = 10000 shift the resultant by 10
    // downstream, to 60 per cent.
    joint.Resultants.Position[k][j] = n == 0 || length == 0 ? 50 : ((xc - x1) - mp / n) / length * 100;
    // Ns / Lc +- M (Lc / 2) / (Lc^3 / 12); a joint of no length carries no stress.
    const double sigmaUp = lc > 0 ? ns / lc + 6 * m / (lc * lc) : 0;
    // For ns = -1000, lc = 100 and m = 10000 the mean is -10 and the bending part 6: -4 upstream
    // and -16 downstream.
    const double sigmaDown = lc > 0 ? ns / lc - 6 * m / (lc * lc) : 0;
    joint.Stress.normal.Up[k][j] = sigmaUp;
    joint.Stress.normal.Down[k][j] = sigmaDown;
    joint.Resultants.Normal[k][j] = n;
    joint.Resultants.Shear[k][j] = t;
    joint.Resultants.Moment[k][j] = m;
    // A short call leaves the shear stresses, safety factors and rock wedge as the last full call
    // wrote them, so a crack search must end with a full one to bring them up to date.
    if (!full)
        return;

    TShearDistribution distribution;
    // Reads the normal stresses and the shear just stored above. Note the order k, j, the reverse
    // of AnalyseJoint; both are int, so a swap would compile.
    ComputeShearDistribution(model, k, j, distribution);
    joint.SafetyFactor.Overturning.Up[k][j] = OverturningSafetyFactor(model, sums.Loads, sums.Terms, j, k, 0);
    joint.SafetyFactor.Overturning.Down[k][j] = OverturningSafetyFactor(model, sums.Loads, sums.Terms, j, k, 1);
    joint.SafetyFactor.Uplifting[k][j] = UpliftingSafetyFactor(model, sums.Loads, j, k);

    // Crack tips and the ends of the compressed ligament.
    const double xu = length * joint.CrackLength.Up[k][j];
    // The downstream fractions are negative: -0.2 on a joint of 100 puts the crack tip at 80.
    const double xd = (1 + joint.CrackLength.Down[k][j]) * length;
    const double cu = length * joint.Compression.Up[k][j];
    const double cd = (1 + joint.Compression.Down[k][j]) * length;
    const bool crackedThrough = joint.CrackLength.Up[k][j] - joint.CrackLength.Down[k][j] >= 1;

    TProfile8 xs, ps;
    if (internal)
        for (int i = 1; i <= 8; ++i) {
            xs[i] = joint.Pressure.x[i][k][j];
            ps[i] = joint.Pressure.p[i][k][j];
        }

    const double rockWedge = RockWedgeResistance(model, j, k, t);
    joint.RockWedge[k][j] = rockWedge;

    const TProprietes& material = JointMaterial(model, j);
    const double p = model.LoadCombination.P[k];
    const bool active = model.PostTension.PostTensionType == ptActive;
    const bool limitEquilibrium = model.SFComputations == sfLimitEquilibrium;
    const double tanTheta = KnownTan(theta);

    auto slidingFactor = [&](const Tanglec& strength) {
        // The cohesion zone: from the crack tip to where the compression reaches MinStress.
        const double minStress = strength.MinStress;
        // With 0 at an upstream end at 0, -200 at a downstream end at 100 and MinStress 50, the
        // line reaches -50 at 25. The bounds keep the zone between the crack tips.
        double zone = MinDouble(MaxDouble(InterpolateLine(-minStress, sigmaDown, cd, sigmaUp, cu), xu), xd);
        double n1 = 0, n2 = n;
        // Without this split n1 stays 0 and the whole normal force works with the material's own
        // friction angle.
        if (minStress > 0 && std::fabs(g) != 1 && strength.c > 0) {
            double zero = 0;
            zone = SplitCompressionZone(xs, ps, mp >= 0, cu, sigmaUp, cd, sigmaDown, -minStress, n1, n2, zero);
        }
        // Cohesion acts on the more compressed side of the zone's limit; in the example above that
        // is from 25 to 100, a length of 75.
        double cohesionLength = sigmaDown >= sigmaUp ? std::fabs(zone - xu) : std::fabs(xd - zone);
        if (crackedThrough)
            cohesionLength = 0;

        const double tanPhi = KnownTan(strength.angle * DegToRad);
        const double tanApparent = KnownTan(ApparentFrictionAngle(strength) * DegToRad);
        const double cohesion = strength.c * cohesionLength;
        // Shear friction balances horizontal forces and is set against h, while limit equilibrium
        // balances forces along the joint and is set against t. On a level joint this reduces to
        // cohesion plus tan(phi) times the vertical force plus the wedge.
        const double shearFriction = cohesion / ((1 - tanPhi * tanTheta) * c) +
                                     KnownTan(strength.angle * DegToRad + theta) * std::fabs(v) + rockWedge;
        const double limit = tanPhi * std::fabs(n2) + tanApparent * std::fabs(n1) + rockWedge * c + cohesion;
        double resisting, driving, none;
        if (active) {
            resisting = limitEquilibrium ? limit : shearFriction;
            driving = limitEquilibrium ? std::fabs(t) : std::fabs(h);
            none = 1000;
        } else {
            const Tjointload& l = model.JointLoad;
            const double tension = limitEquilibrium ? l.Ph[j] * p * c + l.Pv[j] * p * s + l.Pc[j] * p * s
                                                    : l.Ph[j] * p;
            resisting = (limitEquilibrium ? limit : shearFriction) + tension;
            driving = std::fabs((limitEquilibrium ? t : h) - tension);
            none = 1e10;
        }
        // With nothing driving the joint, or a result that is not finite, the factor is the
        // fallback chosen above: 1000 with active post-tension, 1e10 otherwise.
        double factor = driving != 0 ? resisting / driving : none;
        return std::isfinite(factor) ? factor : none;
    };
    joint.SafetyFactor.Sliding.Peak[k][j] = slidingFactor(material.peak);
    joint.SafetyFactor.Sliding.Residual[k][j] = slidingFactor(material.residual);
}

void ComputeShearDistribution(TParametres& model, int k, int j, TShearDistribution& result)
{
    TJoint& joint = model.Joint;
    const TDimension& dim = model.Dim;
    const TElev& e = dim.Elev;
    const double x1 = joint.x1[j], y1 = joint.y1[j], x2 = joint.x2[j], y2 = joint.y2[j];
    const double length = joint.Length[j];

    // Ends of the ligament.
    const double fa = joint.Compression.Up[k][j], fb = 1 + joint.Compression.Down[k][j];
    // The fractions are applied to x and y alike, so the ligament's ends stay on a sloping joint:
    // a Compression.Down of -0.25 gives fb = 0.75.
    const double xa = x1 + (x2 - x1) * fa, ya = y1 + (y2 - y1) * fa;
    const double xb = x1 + (x2 - x1) * fb, yb = y1 + (y2 - y1) * fb;
    double ligament = std::hypot(xb - xa, yb - ya);
    if (ligament == 0)
        ligament = length;

    // Slopes of both faces at the elevation of the joint's upstream end, in degrees.
    const double y = y1;
    double betaUp = 0, betaDown = 0;
    // Tested from the top down, each branch relying on the ones before it having failed. Below A
    // the angle is that of the line falling from A to B: L1 = 100 with a drop of 10 gives 84.3 -
    // 90, about -5.7 degrees, and no drop gives 0.
    if (y >= e.E)
        betaUp = 0;
    else if (y >= e.C)
        betaUp = ArcTanDegrees(dim.L2, e.E - e.C);
    else if (y >= e.A)
        betaUp = 0;
    else
        betaUp = ArcTanDegrees(dim.L1, e.A - e.B) - 90;
    if (y >= e.F)
        betaDown = ArcTanDegrees(dim.L3 - dim.L4, e.G - e.F);
    else if (y >= e.D)
        betaDown = ArcTanDegrees(dim.L1 - dim.L2 - dim.L3, e.F - e.D);
    else if (y >= e.B)
        betaDown = 0;
    else
        betaDown = ArcTanDegrees(dim.L1, e.A - e.B) - 90;
    const double tanUp = KnownTan((joint.Angle[j] + betaUp) * DegToRad);
    const double tanDown = KnownTan((joint.Angle[j] + betaDown) * DegToRad);

    // Normal stresses at the faces; a closed crack puts the face inside the stress line.
    const double sigmaUp = joint.Stress.normal.Up[k][j], sigmaDown = joint.Stress.normal.Down[k][j];
    double sigmaA = sigmaUp, sigmaB = sigmaDown, x = 0, stress = 0;
    if (joint.ClosedCrack[k][j] == ccUp && joint.CrackLength.Up[k][j] > 0) {
        IntersectSegments(x1, sigmaUp, x2, sigmaDown, xa, 0, xa, 1, x, stress);
        sigmaA = stress;
    }
    if (joint.ClosedCrack[k][j] == ccDown && joint.CrackLength.Down[k][j] < 0) {
        IntersectSegments(x1, sigmaUp, x2, sigmaDown, xb, 0, xb, 1, x, stress);
        sigmaB = stress;
    }
    // Equilibrium at a face that carries no load of its own: a normal stress of -100 with a
    // tangent of 0.1 gives a shear of 10 and a principal stress of -101.
    const double tauUp = -sigmaA * tanUp, tauDown = -sigmaB * tanDown;
    joint.Stress.shear.Up[k][j] = tauUp;
    joint.Stress.shear.Down[k][j] = tauDown;
    joint.Stress.principal.Up[k][j] = (1 + tanUp * tanUp) * sigmaA;
    joint.Stress.principal.Down[k][j] = (1 + tanDown * tanDown) * sigmaB;

    // Parabola over the ligament from its downstream end, carrying the shear force.
    const double shear = joint.Resultants.Shear[k][j];
    // The coefficients meet three conditions: tauDown at t = 0, tauUp at t = ligament, and an area
    // equal to the shear force. This term is -6 times the mean shear stress. With a shear of 600,
    // a ligament of 100 and no face shear it is -36, so A1 = 0.36, A2 = -0.0036 and the peak is 9
    // at t = 50, 1.5 times the mean of 6.
    const double mean = Quotient(-6 * shear, ligament);
    result.A0 = tauDown;
    result.A1 = -Quotient(mean + 2 * tauUp + 4 * tauDown, ligament);
    result.A2 = Quotient(mean + 3 * tauUp + 3 * tauDown, ligament * ligament);
    // A straight distribution has no vertex; -1 sends it to the branch that takes the larger end
    // value.
    const double sStar = result.A2 != 0 ? -result.A1 / (2 * result.A2) : -1;
    if (sStar < 0 || sStar > ligament) {
        result.Extreme = tauUp;
        result.Position = Quotient(xa - x1, x2 - x1) * 100;
        if (std::fabs(tauUp) < std::fabs(tauDown)) {
            result.Extreme = tauDown;
            result.Position = (Quotient(xb - x2, x2 - x1) + 1) * 100;
        }
    } else {
        result.Extreme = result.A1 * sStar + tauDown + result.A2 * sStar * sStar;
        // sStar counts from the downstream end, so it is turned round before the upstream offset
        // is added: a ligament from 20 to 100 with sStar = 40 gives 20 + 40 = 60 per cent.
        result.Position = Quotient(Quotient(xa - x1, x2 - x1) * length + (ligament - sStar), length) * 100;
    }
}

// Adds the threshold and the zero crossing as points of their own, so that the trapezoids between
// neighbours can be given whole to n1 or n2. Needs xu no greater than xd, since pieces reaching
// outside that range are dropped.
double SplitCompressionZone(const TProfile8& xs, const TProfile8& ps, bool fromUpstream, double xu, double su,
                            double xd, double sd, double st, double& n1, double& n2, double& z)
{
    // Points of the diagram: the two ends and the profile points, with the effective
    // stress, the uplift pressure and their sum.
    struct TPoint {
        double x = 0, effective = 0, pressure = 0, total = 0;
    };
    // At most the ten points here and the two added below, kept in the order of x (points
    // at the same x in the order they came).
    std::array<TPoint, 12> points;
    size_t count = 0;
    auto add = [&](const TPoint& point) {
        size_t i = count++;
        for (; i > 0 && points[i - 1].x > point.x; --i)
            points[i] = points[i - 1];
        points[i] = point;
    };
    add({xu, su});
    add({xd, sd});
    for (int i = 1; i <= 8; ++i)
        add({xs[i], 0, ps[i]});
    for (size_t i = 0; i < count; ++i) {
        TPoint& point = points[i];
        // Zero marks a stress not yet set, as on the profile points. An end whose stress really is
        // 0 is interpolated to 0 again, and points outside xu to xd keep 0.
        if (xu <= point.x && point.x <= xd && point.effective == 0)
            point.effective = xd == xu ? su : InterpolateLine(point.x, xu, su, xd, sd);
        if (point.pressure == 0)
            point.pressure = ProfileValueAt(xs, ps, point.x);
        point.total = point.effective + point.pressure;
    }

    // Where the total stress reaches the threshold, and where it crosses zero.
    double p0 = MinDouble(MaxDouble(InterpolateLine(st, su, xu, sd, xd), xu), xd);
    // Holds if the total stress never crosses zero. In the loop below a later crossing replaces an
    // earlier one, so with several the one farthest downstream counts.
    z = fromUpstream ? xu : xd;
    const double first = points[0].x, last = points[count - 1].x;
    for (size_t i = 0; i + 1 < count; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[i + 1];
        double x = 0, y = 0;
        if (IntersectSegments(a.x, a.total, b.x, b.total, xu, st, xd, st, x, y))
            p0 = x;
        if (IntersectSegments(a.x, a.total, b.x, b.total, first, 0, last, 0, x, y))
            z = x;
    }
    z = MinDouble(MaxDouble(z, xu), xd);

    // A crossing that is not strictly inside stays at xd, where its piece has no width and adds no
    // force.
    TPoint threshold{xd}, zero{xd};
    if (xu < p0 && p0 < xd) {
        threshold.x = p0;
        threshold.total = st;
    }
    if (xu < z && z < xd)
        zero.x = z;
    add(threshold);
    add(zero);

    n1 = n2 = 0;
    auto lowCompression = [st](double total) { return total >= st && total <= 0; };
    // For 0 at 0, -200 at 100, no uplift and st = -50, the threshold lies at 25: n1 = 25 * -50 / 2
    // = -625 and n2 = 75 * -250 / 2 = -9375, together the whole force of -10000. Pieces in tension
    // go to n2.
    for (size_t i = 0; i + 1 < count; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[i + 1];
        if (a.x < xu || b.x > xd)
            continue;
        double area = (b.x - a.x) * (a.total + b.total) / 2;
        (lowCompression(a.total) && lowCompression(b.total) ? n1 : n2) += area;
    }
    return p0;
}
