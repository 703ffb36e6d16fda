/*
 * Sets up, resizes, releases and converts the records of the dam model. The per-joint arrays are
 * reached through a few visitor templates, so that sizing, releasing, unsharing and clearing run
 * over the same lists of fields. Entry 0 of a joint array is the base joint and the lift joints
 * start at 1, which is why arrays get n + 1 entries. Unit conversion is pure scaling in place,
 * driven by the target system already stored in the model. Joint ends come from casting a segment
 * through the section, and the defaults are metric values laid over a blank model.
 */
#include "engine/Unites.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>

#include "engine/Calcul.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/RtlMath.h"

// ---- Per-joint and material arrays ---------------------------------------------------------

namespace {

// Applies the visitor to the array of each load case in turn. The visitor gets the array by
// reference, so it can resize or replace it.
template <class Visit>
void ForEachCaseArray(TFullArrayDynamic& a, Visit visit)
{
    for (auto& perJoint : a) visit(perJoint);
}

// Upstream arrays first, then downstream, seven of each, so one call reaches 14 arrays.
template <class Visit>
void ForEachUpDown(TUpDownDynamic& a, Visit visit)
{
    ForEachCaseArray(a.Up, visit);
    ForEachCaseArray(a.Down, visit);
}

// Every per-case Double array of TJoint: the results of the load cases.
template <class Visit>
void ForEachJointResult(TJoint& j, Visit visit)
{
    ForEachUpDown(j.CrackLength, visit);
    ForEachUpDown(j.Compression, visit);
    // Eight profile points with seven load cases each: 56 arrays of positions here and 56 of
    // pressures in the next loop.
    for (auto& point : j.Pressure.x) ForEachCaseArray(point, visit);
    for (auto& point : j.Pressure.p) ForEachCaseArray(point, visit);
    ForEachUpDown(j.Pressure.Cr, visit);
    ForEachUpDown(j.Stress.normal, visit);
    ForEachUpDown(j.Stress.shear, visit);
    ForEachUpDown(j.Stress.principal, visit);
    ForEachCaseArray(j.RockWedge, visit);
    for (auto* a : {&j.Resultants.Normal, &j.Resultants.Shear, &j.Resultants.Moment,
                    &j.Resultants.Position})
        ForEachCaseArray(*a, visit);
    ForEachCaseArray(j.SafetyFactor.Sliding.Peak, visit);
    ForEachCaseArray(j.SafetyFactor.Sliding.Residual, visit);
    ForEachUpDown(j.SafetyFactor.Overturning, visit);
    for (auto* a : {&j.SafetyFactor.Uplifting, &j.SafetyFactor.Tension, &j.SafetyFactor.Compression})
        ForEachCaseArray(*a, visit);
}

// Every Double array of TJoint (not mat and ClosedCrack).
template <class Visit>
void ForEachJointDoubles(TJoint& j, Visit visit)
{
    // The geometry of the joints is kept out of ForEachJointResult so that ClearJointResults can
    // wipe the results and leave these eight arrays as they are.
    for (auto* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Length, &j.Angle, &j.Volume}) visit(*a);
    ForEachJointResult(j, visit);
}

// The one list of load arrays behind sizing, releasing, unsharing and clearing. A field added to
// Tjointload must be added here too, or none of those four operations will reach it.
template <class Visit>
void ForEachJointLoad(Tjointload& l, Visit visit)
{
    for (auto* a :
         {&l.Pc,    &l.Ph,    &l.Pv,    &l.Wv,    &l.UN,    &l.UF,    &l.HNu,   &l.HNd,   &l.HFu,
          &l.HFd,   &l.VNu,   &l.VNd,   &l.VNc,   &l.VFu,   &l.VFd,   &l.VFc,   &l.I,     &l.FD,
          &l.Sv,    &l.Sh,    &l.FH,    &l.FV,    &l.FHa,   &l.FVa,   &l.Mv,    &l.Qh,    &l.Qv,
          &l.HDu,   &l.VDu,   &l.HDd,   &l.VDd,   &l.SDh,   &l.SDv,   &l.Mdh,   &l.Mdv,   &l.Qhp,
          &l.Qvp,   &l.HDup,  &l.VDup,  &l.HDdp,  &l.VDdp,  &l.SDhp,  &l.SDvp,  &l.Mdhp,  &l.Mdvp,
          &l.EQ1,   &l.EQs,   &l.EQv,   &l.HD1,   &l.Hds,   &l.EM1,   &l.EMs,   &l.EMc,   &l.Mqh1,
          &l.Mqhs,  &l.Mqv,   &l.EQ1p,  &l.EQsp,  &l.EQvp,  &l.HD1p,  &l.Hdsp,  &l.EM1p,  &l.EMsp,
          &l.EMcp,  &l.Mqh1p, &l.Mqhsp, &l.Mqvp,  &l.xPc,   &l.yPh,   &l.xPv,   &l.xW,    &l.yW,
          &l.xUN,   &l.xUF,   &l.yHNu,  &l.yHNd,  &l.yHFu,  &l.yHFd,  &l.xVNu,  &l.xVNd,  &l.xVNc,
          &l.xVFu,  &l.xVFd,  &l.xVFc,  &l.yI,    &l.yFD,   &l.xSv,   &l.ySh,   &l.yFH,   &l.xFV,
          &l.yFHa,  &l.xFVa,  &l.xMv,   &l.yQh,   &l.xQv,   &l.yHDu,  &l.xVDu,  &l.yHDd,  &l.xVDd,
          &l.ySDh,  &l.xSDv,  &l.yMdh,  &l.xMdv,  &l.yQhp,  &l.xQvp,  &l.yHDup, &l.xVDup, &l.yHDdp,
          &l.xVDdp, &l.ySDhp, &l.xSDvp, &l.yMdhp, &l.xMdvp, &l.yEQ1,  &l.yEQs,  &l.xEQv,  &l.yHD1,
          &l.yHds,  &l.yEM1,  &l.yEMs,  &l.yEMc,  &l.yMqh1, &l.yMqhs, &l.xMqv,  &l.yEQ1p, &l.yEQsp,
          &l.xEQvp, &l.yHD1p, &l.yHdsp, &l.yEM1p, &l.yEMsp, &l.yEMcp, &l.yMqh1p, &l.yMqhsp,
          &l.xMqvp})
        visit(*a);
    // These five are held per load case, so each stands for seven arrays and goes through
    // ForEachCaseArray instead of straight to the visitor.
    for (auto* a : {&l.U, &l.Uc, &l.Xu, &l.Xuc, &l.PFactor}) ForEachCaseArray(*a, visit);
}

// T{} gives 0 for numbers and the first enumerator, ccNone, for closed cracks, so one template
// serves the three element types of TJoint.
template <class T>
void Zero(DynArray<T>& a)
{
    for (T& v : a) v = T{};
}

}  // namespace

void SizeJointArrays(TJoint& joint, Tjointload& jointLoad, Integer n)
{
    // Generic because the arrays hold doubles, integers and TClosedCrack values. Zeroing follows
    // the resize so that it covers the final length; with n = 4 that is entries 0 to 4.
    auto sizeAndZero = [n](auto& a) {
        a.SetLength(n + 1);
        Zero(a);
    };
    ForEachJointDoubles(joint, sizeAndZero);
    sizeAndZero(joint.mat);
    for (auto& a : joint.ClosedCrack) sizeAndZero(a);
    // The loads are only resized, not zeroed here; ClearJointResults is the routine that resets
    // them.
    ForEachJointLoad(jointLoad, [n](DynArray<double>& a) { a.SetLength(n + 1); });
}

// Afterwards no joint entry exists, not even the base joint, while the model's NJoints is
// untouched. Call SizeJointArrays before indexing these arrays again.
void ClearJointArrays(TJoint& joint, Tjointload& jointLoad)
{
    auto clear = [](auto& a) { a.SetLength(0); };
    ForEachJointDoubles(joint, clear);
    clear(joint.mat);
    for (auto& a : joint.ClosedCrack) clear(a);
    ForEachJointLoad(jointLoad, clear);
}

// Walks the same fields as SizeJointArrays but keeps lengths and values. Needed before results are
// written into a copied model, because assignment of a model shares its arrays.
void OwnJointArrays(TJoint& joint, Tjointload& jointLoad)
{
    auto own = [](auto& a) { Own(a); };
    ForEachJointDoubles(joint, own);
    own(joint.mat);
    for (auto& a : joint.ClosedCrack) own(a);
    ForEachJointLoad(jointLoad, own);
}

void ClearJointResults(TJoint& joint, Tjointload& jointLoad)
{
    auto renew = [](auto& a) {
        // The length must be read first, since the next step discards it. Going through length 0
        // drops the old storage instead of resizing it, so old values are not carried over and
        // other copies keep theirs.
        const int length = a.Length();
        a.SetLength(0);
        a.SetLength(length);
    };
    ForEachJointResult(joint, renew);
    for (auto& a : joint.ClosedCrack) renew(a);
    ForEachJointLoad(jointLoad, renew);
}

// Covers input arrays only; the joint results and loads are left to OwnJointArrays, which also
// handles the joint geometry listed here.
void OwnInputArrays(TParametres& model)
{
    TJoint& j = model.Joint;
    for (DynArray<double>* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Length, &j.Angle, &j.Volume}) Own(*a);
    Own(j.mat);
    Own(model.JointMaterials);
    Own(model.Masses.Elem);
    Own(model.Force.Elem);
    Own(model.Cracks.Up);
    Own(model.Cracks.Down);
    Own(model.DrainEfficiency.Joint);
    // The array is indexed 1..11, not from 0, matching the eleven random variables.
    for (int i = 1; i <= 11; ++i) Own(model.UserDefinedPDF.elem[i]);
}

// Leaves room for the base joint at 0 and joints 1..n. Values are not set here;
// SetDefaultParameters writes entry 0 itself.
void SizeCracks(TUpDown& cracks, Integer n)
{
    cracks.Up.SetLength(n + 1);
    cracks.Down.SetLength(n + 1);
}

void ClearCracks(TUpDown& cracks)
{
    cracks.Up.SetLength(0);
    cracks.Down.SetLength(0);
}

// Index 0 is the material of the base joint, so n further materials need n + 1 entries.
void SizeJointMaterials(DynArray<TProprietes>& materials, Integer n) { materials.SetLength(n + 1); }

void ClearJointMaterials(DynArray<TProprietes>& materials) { materials.SetLength(0); }

// ---- Unit conversion -----------------------------------------------------------------------

namespace {

// Held in extended precision, as the conversions compute.
constexpr Extended InchInMetres = FootInMetres / 12;
// About 0.00689476 MPa per psi, so 30 MPa becomes 30 / 0.00689476, roughly 4351 psi. The division
// by 1000000 turns Pa into MPa.
constexpr Extended StressMPaFactor = PoundForceInNewtons / (InchInMetres * InchInMetres) / 1000000;
// No power of ten appears because kN per kip equals N per lbf: both sides carry the same 1000. The
// value is about 47.88 kPa per ksf.
constexpr Extended StressKPaFactor = PoundForceInNewtons / (FootInMetres * FootInMetres);
constexpr Extended ForcePerLengthFactor = PoundForceInNewtons / FootInMetres;
constexpr Extended UnitWeightFactor = PoundForceInNewtons / (FootInMetres * FootInMetres * FootInMetres);

// Stores a converted value when it is a finite number and returns it; otherwise the
// arithmetic failure: returns 0 and leaves the value as it was.
double StoreResult(double& value, long double result)
{
    // Narrowing from extended precision comes before the test, so a result beyond the range of
    // double is caught as an infinity as well as a NaN.
    double r = static_cast<double>(result);
    if (!std::isfinite(r)) return 0;
    value = r;
    return value;
}

// Dividing by f to the power n serves both directions: n = 1 divides by f, n = -1 multiplies by
// it. A zero or non-finite factor is refused before the power is taken.
double ConvertByPower(double& value, Integer n, Extended f)
{
    if (!std::isfinite(f) || f == 0) return 0;
    return StoreResult(value, value / IntPower(f, n));
}

// The factor of a mass: the weight factor over the source system's gravity in m/s².
double ConvertMass(double& value, Integer n, double g, Extended weightFactor)
{
    // With n = -1 the gravity is in ft/s² and is brought to m/s² first, so both directions use the
    // same factor. For g = 9.81, the density factor is 157.087 / 9.81 = 16.013, and 2400 kg/m³
    // becomes about 149.9 lb/ft³. A gravity of 0 gives an infinite factor, which ConvertByPower
    // refuses.
    const Extended gSI = n == -1 ? g * FootInMetres : Extended{g};
    return ConvertByPower(value, n, weightFactor / gSI);
}

}  // namespace

// Higher exponents suit areas and volumes: 10 m² with n = 2 gives 10 / 0.3048², about 107.6 ft².
double ConvertLength(double& value, Integer n) { return ConvertByPower(value, n, FootInMetres); }
double ConvertStressMPa(double& value, Integer n) { return ConvertByPower(value, n, StressMPaFactor); }
double ConvertStressKPa(double& value, Integer n) { return ConvertByPower(value, n, StressKPaFactor); }
double ConvertForcePerLength(double& value, Integer n) { return ConvertByPower(value, n, ForcePerLengthFactor); }
double ConvertUnitWeight(double& value, Integer n) { return ConvertByPower(value, n, UnitWeightFactor); }

double ConvertMassPerLength(double& value, Integer n, double g)
{
    return ConvertMass(value, n, g, ForcePerLengthFactor);
}

double ConvertDensity(double& value, Integer n, double g) { return ConvertMass(value, n, g, UnitWeightFactor); }

namespace {

// Number of entries 0..count-1 that exist in an array of the given length.
int Present(Integer count, int length) { return count < length ? (count > 0 ? count : 0) : length; }

}  // namespace

// Each call scales the stored numbers again, so it must run once per change of system. Arrays are
// written in place without Own or SetLength, so a model sharing them with a copy needs its own
// storage first. The lambdas drop the return values: a failed conversion leaves its number as it
// was and the rest go on.
void ConvertModelUnits(TParametres& m)
{
    const Integer n = m.unites == US ? 1 : -1;
    // A copy taken now and captured by value, so the mass conversions do not depend on the later
    // change to the model's gravity.
    const double g = m.gravity;
    auto length = [n](double& v) { ConvertLength(v, n); };
    auto stressMPa = [n](double& v) { ConvertStressMPa(v, n); };
    auto stressKPa = [n](double& v) { ConvertStressKPa(v, n); };
    auto density = [n, g](double& v) { ConvertDensity(v, n, g); };
    auto force = [n](double& v) { ConvertForcePerLength(v, n); };
    auto unitWeight = [n](double& v) { ConvertUnitWeight(v, n); };
    auto massPerLength = [n, g](double& v) { ConvertMassPerLength(v, n, g); };

    // Lengths.
    TDimension& d = m.Dim;
    // WaveVelocity belongs with the lengths because seconds are common to both systems: 1440 m/s
    // becomes about 4724 ft/s.
    for (double* v : {&d.L1, &d.L2, &d.L3, &d.L4, &d.Elev.A, &d.Elev.B, &d.Elev.C, &d.Elev.D,
                      &d.Elev.E, &d.Elev.F, &d.Elev.G, &d.Elev.Fup, &d.Elev.Fdown,
                      &m.Drainage.GalleryElev, &m.Drainage.MaxElevation, &m.Drainage.Xdrain,
                      &m.Reservoir.NormalUp, &m.Reservoir.NormalDn, &m.Reservoir.FloodUp,
                      &m.Reservoir.FloodDn, &m.Reservoir.IceThickness, &m.Reservoir.Sediment,
                      &m.Reservoir.WaveVelocity, &m.PostTension.Position, &m.PostTension.Position2,
                      &m.PostTension.Elev, &m.CoeffSis.Depth.Limit})
        length(*v);
    // Present limits the loop to entries that exist, so a count larger than the array, or a
    // negative one, does not lead to an out-of-range access.
    for (int i = 0; i < Present(m.NForces, m.Force.Elem.Length()); ++i) {
        length(m.Force.Elem[i].PosX);
        length(m.Force.Elem[i].Elev);
    }
    for (int i = 0; i < Present(m.NMasses, m.Masses.Elem.Length()); ++i) {
        length(m.Masses.Elem[i].PosX);
        length(m.Masses.Elem[i].Elev);
    }
    TJoint& j = m.Joint;
    // The + 1 takes in the base joint at index 0. Ends and lengths scale along with the
    // elevations, so the joints need no recomputation after a conversion.
    for (auto* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Length})
        for (int k = 0; k < Present(m.NJoints + 1, a->Length()); ++k) length((*a)[k]);
    for (double* v : {&m.DrainEfficiency.DrainDiameter, &m.DrainEfficiency.DrainSpacing,
                      &m.DebrisFlottant.Elev, &m.DebrisFlottant.MaxElev})
        length(*v);
    TIncrementLoad& inc = m.IncrementLoad;
    // Only loadings 1 and 2 are water levels; the forces, 4 to 6, follow further down. Loadings 3
    // and 7, an acceleration and an effectiveness, are not converted.
    for (int loading : {1, 2}) {
        length(inc.StartValue[loading]);
        length(inc.EndValue[loading]);
        length(inc.IncrementValue[loading]);
    }
    length(m.Geometry.RockUp);
    length(m.Geometry.RockDown);
    for (auto* points : {&m.Geometry.Up, &m.Geometry.Down})
        for (TXEPoint& p : *points) {
            length(p.X);
            length(p.Elev);
        }

    // Concrete strengths and moduli, densities.
    for (double* v : {&m.Concrete.Ec, &m.Concrete.fc, &m.Concrete.ft, &m.Foundation.Ef}) stressMPa(*v);
    density(m.Concrete.mass);
    density(m.Foundation.UnitMass);

    // Stresses of the joint materials and the foundation.
    stressKPa(m.Foundation.cohesion);
    // Entry 0, the base joint's material, is included through the + 1.
    for (int i = 0; i < Present(m.NJointMaterials + 1, m.JointMaterials.Length()); ++i) {
        TProprietes& p = m.JointMaterials[i];
        // Joint materials are held in kPa or ksf, unlike the concrete strengths above in MPa or
        // psi, so the two groups must not swap converters.
        for (double* v : {&p.fc, &p.ft, &p.peak.c, &p.residual.c, &p.peak.MinStress,
                          &p.residual.MinStress, &p.MinStress})
            stressKPa(*v);
    }

    // Forces per unit width or length, unit weights, masses.
    for (double* v : {&m.Reservoir.IceLoad, &m.PostTension.Tension, &m.PostTension.Tension2})
        force(*v);
    for (int i = 0; i < Present(m.NForces, m.Force.Elem.Length()); ++i) {
        force(m.Force.Elem[i].HorForce);
        force(m.Force.Elem[i].VertForce);
    }
    force(m.DebrisFlottant.Force);
    for (int loading : {4, 5, 6}) {
        force(inc.StartValue[loading]);
        force(inc.EndValue[loading]);
        force(inc.IncrementValue[loading]);
    }
    unitWeight(m.Reservoir.SedWeight);
    unitWeight(m.Reservoir.WaterWeight);
    for (int i = 0; i < Present(m.NMasses, m.Masses.Elem.Length()); ++i) {
        massPerLength(m.Masses.Elem[i].HorMass);
        massPerLength(m.Masses.Elem[i].VertMass);
    }

    // Random variables by the kind of model quantity they stand for.
    TStatistiques& s = m.Statistiques;
    for (int i = 1; i <= NRandomVariables; ++i) {
        // Would throw if called while empty; the default branch prevents that by moving straight
        // on to the next variable, leaving unlisted parameter numbers unconverted.
        std::function<void(double&)> convert;
        switch (s.NumeroParametre[i]) {
        case 1: case 2: case 3: convert = stressKPa; break;
        case 6: case 7: case 8: convert = length; break;
        case 9: convert = unitWeight; break;
        case 11: case 12: case 13: convert = force; break;
        default: continue;
        }
        // A deviation takes the same factor as a mean because the conversions have no offset.
        for (auto* a : {&s.Moyenne, &s.Deviation, &s.Maximum, &s.Minimum}) convert((*a)[i]);
    }

    // Last, so that every mass above was converted with the source system's gravity.
    length(m.gravity);
}

// ---- Joint ends ------------------------------------------------------------------------------

void ComputeJointEnds(TParametres& m)
{
    // For each lift joint the upstream start is found from its elevation, then a long segment is
    // cast at the joint's angle and cut by the section's outline. Needs elevations, angles and the
    // section dimensions to be set beforehand.
    const TDimension& d = m.Dim;
    const double A = d.Elev.A, B = d.Elev.B, C = d.Elev.C, D = d.Elev.D, E = d.Elev.E,
                 F = d.Elev.F, G = d.Elev.G;
    // The faces a joint can end on, in the order they are tried.
    const double faces[5][4] = {
        {0, A, d.L1, B},                         // base line
        {d.L1, B, d.L1, D},                      // toe
        {d.L1, D, d.L2 + d.L3, F},               // lower downstream face
        {d.L2 + d.L3, F, d.L2 + d.L4, G},        // upper downstream face
        {d.L2, G, d.L2 + d.L4, G},               // crest
    };
    TJoint& j = m.Joint;
    int count = m.NJoints + 1;
    // Reduces the count to the shortest array involved, so every index below it is valid in all
    // eight.
    for (int length : {j.Elev.Length(), j.Angle.Length(), j.x1.Length(), j.x2.Length(),
                       j.y1.Length(), j.y2.Length(), j.Length.Length(), j.mat.Length()})
        count = Present(count, length);
    for (int k = 1; k < count; ++k) {
        const double y1 = j.Elev[k];
        double x1 = 0;
        // When the heel is higher than the toe, a joint between them starts on the sloping base
        // line. With A = 10, B = 0, L1 = 40 and y1 = 5, x1 is 20.
        if (B < A && B <= y1 && y1 <= A) x1 = InterpolateLine(y1, B, d.L1, A, 0);
        if (A <= y1 && y1 <= C) x1 = 0;
        // The strict bounds imply C < E, so the division cannot be by zero.
        if (C < y1 && y1 < E) x1 = d.L2 * (y1 - C) / (E - C);
        // Comes after the vertical lower part on purpose to mark: where C equals E, a joint at
        // that level satisfies both tests and the later one puts its start at L2.
        if (E <= y1 && y1 <= G) x1 = d.L2;

        const double angle = j.Angle[k] * std::numbers::pi / 180;
        // The horizontal reach is 2 L1 cos(angle), at least L1 for angles up to 60 degrees either
        // way. A positive angle rises downstream.
        const double xr = x1 + 2 * d.L1 * std::cos(angle), yr = y1 + 2 * d.L1 * std::sin(angle);
        // If no face is met the end stays on the start and the length comes out as 0.
        double x2 = x1, y2 = y1;
        for (const auto& f : faces) {
            double x, y;
            // A joint that starts on a face (the base line below the heel) does not end there.
            if (IntersectSegments(x1, y1, xr, yr, f[0], f[1], f[2], f[3], x, y) &&
                !(IsEqual(x, x1) && IsEqual(y, y1))) {
                // The first accepted face wins and distances are not compared, so the order of the
                // faces array matters.
                x2 = x;
                y2 = y;
                break;
            }
        }
        j.x1[k] = x1;
        j.y1[k] = y1;
        j.x2[k] = x2;
        j.y2[k] = y2;
        j.Length[k] = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    }
    // The loop starts at 1, so entry 0 is filled here, and only when every array has at least one
    // entry.
    if (count > 0) ComputeBaseJoint(m);
}

void ComputeBaseJoint(TParametres& m)
{
    const TDimension& d = m.Dim;
    TJoint& j = m.Joint;
    const double A = d.Elev.A, B = d.Elev.B;
    j.x1[0] = 0;
    j.y1[0] = A;
    j.x2[0] = d.L1;
    j.y2[0] = B;
    j.Length[0] = std::sqrt(d.L1 * d.L1 + (B - A) * (B - A));
    j.Elev[0] = A;
    // In degrees and negative when the toe is below the heel: L1 = 100, A = 10, B = 0 gives about
    // -5.71. A zero base width gets angle 0 instead of a division by zero.
    j.Angle[0] = d.L1 == 0 ? 0 : std::atan((B - A) / d.L1) * 180 / std::numbers::pi;
    j.mat[0] = 0;
}

// ---- Defaults of a model ------------------------------------------------------------------------

TDateTime SystemDate()
{
    using namespace std::chrono;
    std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    // Fills a local structure instead of the shared buffer that localtime returns.
    localtime_r(&now, &local);
    const year_month_day day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                             std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // Day 0 of TDateTime, so 1 January 1900 is day 2. The result is a whole number of days, with
    // no time of day.
    const year_month_day epoch{year{1899}, December, std::chrono::day{30}};
    return static_cast<TDateTime>((sys_days{day} - sys_days{epoch}).count());
}

void SetDefaultParameters(TParametres& m, const TDateSource& today)
{
    // A new model starts from nothing: no array, vector, result or setting of the model it
    // replaces survives, and arrays it shared with other copies are left to those copies.
    m = TParametres{};
    m.FileVersion = CurrentProgramVersion;
    m.Infos.date = today();
    m.gravity = 9.81;
    m.Acc.ReturnPeriod = 2500;

    m.CoeffSis.te = 1;
    m.CoeffSis.Depth.Limit = 60;
    m.CoeffSis.SlopeCorr = scGeneralized;

    m.ChopraC.Rr = 1;
    m.ChopraC.Rf = 1;
    m.ChopraC.e1 = 0.05;
    m.ChopraC.Alpha = 0.5;
    m.ChopraC.tranches = 201;
    m.ChopraC.FoundHystDamping = 10;
    m.ChopraC.SlopeCorr = scGeneralized;

    m.Concrete.fc = 30;
    m.Concrete.Ec = 27400;
    // Derived from the strength just set, so it must follow it: 0.1 x 30 = 3.
    m.Concrete.ft = 0.1 * m.Concrete.fc;
    m.Concrete.mass = 2400;

    m.Foundation.UnitMass = 2400;
    m.Foundation.Ef = 27400;
    m.Foundation.cohesion = 0;
    m.Foundation.Angle = 30;
    // Uses the friction angle assigned above: 45 - 30 / 2 = 30 degrees.
    m.Foundation.FailureAngle = 45 - m.Foundation.Angle / 2;
    m.Foundation.ShearStrength = false;
    m.Foundation.StrengthFactor = 1;

    m.UpliftCode = cCDSA;
    m.UpliftLoad = ulExternal;
    m.Drain = false;

    m.Drainage.Code = cCDSA;
    m.Drainage.GalleryElev = 0;
    m.Drainage.MaxElevation = 0;
    m.Drainage.DrainOver = false;
    m.Drainage.K1 = 0.67;
    m.Drainage.K2 = 0.33;
    m.Drainage.Xdrain = 0;
    m.Drainage.Alternative = 1;
    m.Drainage.effectiveness = 2.0 / 3.0;
    m.Drainage.CrackOver = cdNoDrain;

    m.Charges.PostSeismic = 1;
    m.PostTension.Angle = 60;
    // Size 0 still yields one entry per array, the base joint's, in step with the blank model's
    // NJoints of 0.
    SizeJointArrays(m.Joint, m.JointLoad, 0);

    m.Reservoir.WaterWeight = 9.81;
    m.Reservoir.SedWeight = 7;
    m.Reservoir.SedAngle = 20;
    m.Reservoir.SedModel = smAtRest;
    m.Reservoir.PressureUp = 1;
    m.Reservoir.PressureDown = 0.5;
    m.Reservoir.WaveVelocity = 1440;
    m.Reservoir.VertAccOnReservoir = false;

    SizeJointMaterials(m.JointMaterials, 1);
    // A reference into the array, valid only until the array is resized, so the sizing comes
    // first.
    TProprietes& base = m.JointMaterials[0];
    base.nom = "Base joint";
    // The concrete's 30 MPa expressed in kPa, the unit of joint materials.
    base.fc = 30000;
    base.ft = 0;
    base.peak = Tanglec{55, 0, 0, scContinue};
    base.residual = Tanglec{45, 0, 0, scContinue};
    base.MinStress = 0;

    TCracking& k = m.Cracking;
    k.Considered = true;
    // Plain arrays count from 0 while load cases run from 1 to 7, hence i - 1 in the loop. In the
    // uplift states below, the four seismic cases get 1, uplift unchanged, and the others 2, full
    // uplift in the crack.
    const double initiation[NLoadCases] = {3, 2, 1, 1, 1, 1, 3};
    const Byte upliftState[NLoadCases] = {2, 2, 1, 1, 1, 1, 2};
    for (int i = 1; i <= NLoadCases; ++i) {
        k.InitiationSF[i] = initiation[i - 1];
        k.PropagationSF[i] = 10;
        k.NoTensionI[i] = false;
        k.NoTensionP[i] = false;
        k.UpliftState[i] = upliftState[i - 1];
    }
    k.DynamicMagn = 1.5;
    k.UpliftInDownStreamClosedCrack = true;
    k.RootMethod = rmBisection;
    k.RootAccuracy = raMedium;

    // Values are positional: peak, residual, overturning, uplifting, tension, compression.
    // Reordering the fields of TFactors would silently reassign them.
    m.SafetyFactors.Usual = TFactors{3, 1.5, 1.2, 1.2, 0, 1.0 / 3.0};
    m.SafetyFactors.Flood = TFactors{2, 1.3, 1.1, 1.1, 0.5, 0.5};
    m.SafetyFactors.Seismic1 = TFactors{1.3, 1, 1.1, 1.1, 1 / 1.1, 1 / 1.1};
    // Copied, so it must come after Seismic1 is filled.
    m.SafetyFactors.Seismic2 = m.SafetyFactors.Seismic1;
    m.SafetyFactors.PostSeismic = TFactors{2, 1.1, 1.1, 1.1, 2.0 / 3.0, 2.0 / 3.0};
    m.ChopraCombination = ccSRSS;
    m.SFComputations = sfLimitEquilibrium;

    SizeCracks(m.Cracks, m.NJoints);
    m.Cracks.Up[0] = 0;
    m.Cracks.Down[0] = 0;

    m.DrainEfficiency.Activated = false;
    m.DrainEfficiency.AlphaIsOne = true;
    m.DrainEfficiency.DrainDiameter = 0.1;
    m.DrainEfficiency.DrainSpacing = 2;
    m.DrainEfficiency.Joint.SetLength(1);

    SetStatisticsDefaults(m.Statistiques, m.DebrisFlottant, m.StatResult, m.UserDefinedPDF);
    SetIncrementalDefaults(m.IncrementLoad, m.IncrementalResult);
}

bool IsUsableDensity(const DynArray<double>& values, Integer number)
{
    // The range test comes before any element is read, so an empty array or too large a count is
    // refused.
    if (number < 1 || number > values.Length()) return false;
    bool someAboveZero = false;
    for (Integer i = 0; i < number; ++i) {
        const double v = values[i];
        if (!std::isfinite(v) || v < 0) return false;
        // Only noted, not returned, because a later ordinate may still be negative or not finite:
        // {0, 2, 0} is usable, {0, 0} and {1, -1} are not.
        someAboveZero |= v > 0;
    }
    return someAboveZero;
}

void SetStatisticsDefaults(TStatistiques& s, TDebrisFlottant& debris, TStatResult& statResult,
                           TUserDefinedPDF& userPDF)
{
    for (int i = 1; i <= NRandomVariables; ++i) {
        s.Selection[i] = false;
        s.NumeroParametre[i] = 0;
        s.Distribution[i] = 1;
        s.Resultats[i] = false;
    }
    // These four arrays have 14 entries, three more than there are random variables, so they need
    // a loop of their own.
    for (int i = 1; i <= 14; ++i) s.Moyenne[i] = s.Deviation[i] = s.Maximum[i] = s.Minimum[i] = 0;
    // Must follow the loop that clears all the flags, or these six would be switched off again.
    for (int i : {1, 3, 4, 5, 6, 7}) s.Resultats[i] = true;
    s.NombreAnalyses = 50000;
    s.AnalysesDemandees = false;
    s.OutputJoint = 0;
    s.Combination = 1;
    s.SauverParametres = s.SauverResultats = s.SauverInputCDF = s.SauverOutPutCDF = false;
    s.FichierInput = "Statistic.in";
    s.FichierOutput = "Statistic.out";
    s.FichierInCDF = "PDF_CDF.in";
    s.FichierOutCDF = "PDF_CDF.out";
    s.nPoints = 50;
    s.FloodIncrease = 0;

    ClearStatResult(statResult);
    for (int i = 1; i <= NRandomVariables; ++i) {
        // Kept equal to the array length set on the next line, so the count never exceeds the
        // ordinates present.
        userPDF.number[i] = 1;
        userPDF.elem[i].SetLength(1);
    }

    debris.Force = 0;
    debris.Elev = -1;
    debris.MaxElev = 2;
    for (double& f : debris.LoadCombination) f = 0;
}

void SetIncrementalDefaults(TIncrementLoad& inc, TIncrementalResult& result)
{
    inc.PerformAnalysis = false;
    inc.Loading = 1;
    inc.Combination = 1;
    inc.JointNumber = 0;
    for (int i = 1; i <= 7; ++i) inc.StartValue[i] = inc.EndValue[i] = inc.IncrementValue[i] = 0;
    for (bool& r : inc.Resultats) r = false;
    // Selects three of the ten results after the loop above has cleared them all.
    for (int i : {1, 3, 4}) inc.Resultats[i] = true;
    inc.SauverResultats = false;
    inc.FichierOutput = "Incremental.out";
    ClearIncrementalResult(inc, result);
}

void ClearStatResult(TStatResult& statResult)
{
    statResult.simulations = 0;
    for (int i = 1; i <= 2 * NRandomVariables; ++i) {
        statResult.moyenne[i] = statResult.deviation[i] = statResult.minimum[i] = 0;
        statResult.maximum[i] = statResult.performance[i] = 0;
        statResult.withoutValue[i] = 0;
        // The nullptr is passed to the constructor of TVector; the shared reference itself points
        // to a real object.
        statResult.histogramme[i] = std::make_shared<TVector>(nullptr);
    }
}

void ClearIncrementalResult(TIncrementLoad& incrementLoad, TIncrementalResult& incrementalResult)
{
    // The step count lives with the settings, not the results, so both records are needed to reset
    // a study.
    incrementLoad.AnalysisSteps = 0;
    for (auto& h : incrementalResult.histogramme) h.SetLength(1);
}
