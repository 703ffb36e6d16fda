// The section-geometry dialog's rules: elevation order, foundation checks, picture, OK and reset.
#include "app/DimensionRules.h"

#include <cmath>

#include "engine/ModelBounds.h"

const char* const EraseAllDataQuestion = "This will erase all the previous data";
const char* const NoBaseWidthMessage = "Base width L1 must be greater than zero!";
const char* const NotANumberL2Message = "Width L2 must be a number!";
const char* const NegativeL3Message = "Width L3 must not be negative!";
const char* const NegativeL4Message = "Crest width L4 must not be negative!";
const char* const CrestBelowBaseMessage = "Crest elevation G must be above the base!";

// The checks are evaluated together, but the first failing one in table order decides the field
// and the message. On success the message is emptied, so nothing from an earlier call remains.
TDimensionField ImpossibleDimension(const TDimension& f, String& message)
{
    const TElev& e = f.Elev;
    // A comparison with a value that is not a number fails, so each check refuses it too.
    const struct {
        // The isfinite tests also refuse infinity, which would pass the comparisons. The crest
        // needs to be above only one base corner: with A = 0, B = 5 and G = 3 the section is
        // possible, since 3 > 0.
        TDimensionField Field;
        bool Possible;
        const char* Message;
    } checks[] = {{dfL1, f.L1 > 0 && std::isfinite(f.L1), NoBaseWidthMessage},
                  {dfL2, std::isfinite(f.L2), NotANumberL2Message},
                  {dfL3, f.L3 >= 0 && std::isfinite(f.L3), NegativeL3Message},
                  {dfL4, f.L4 >= 0 && std::isfinite(f.L4), NegativeL4Message},
                  {dfG, e.G > e.A || e.G > e.B, CrestBelowBaseMessage}};
    for (const auto& c : checks)
        if (!c.Possible) {
            message = c.Message;
            return c.Field;
        }
    message = String();
    return dfNone;
}

int SectionOutOfBounds(const TDimension& fields, TUnites units, String& message)
{
    // A model of nothing but the section: its other bounded fields are 0, within their bounds.
    TParametres section;
    // The units go in with the values, so that the check does not take feet for metres.
    section.unites = units;
    section.Dim = fields;
    std::string path;
    message = FirstInputOutOfBounds(section, &path);
    if (message.IsEmpty()) return -1;
    message += ".";
    const char* const paths[] = {"Dim.L1",     "Dim.L2",     "Dim.L3",     "Dim.L4",     "Dim.Elev.A",
                                 "Dim.Elev.B", "Dim.Elev.C", "Dim.Elev.D", "Dim.Elev.E", "Dim.Elev.F",
                                 "Dim.Elev.G", "Dim.Elev.Fup", "Dim.Elev.Fdown"};
    // The position in the list is the field number returned, so the order is part of the contract.
    // The search stops only at a match, so path must be one of these thirteen names.
    int field = 0;
    while (paths[field] != path) ++field;
    return field;
}

String SectionPicture(double A, double B)
{
    // The comparison is exact: the slightest difference between A and B selects one of the sloping
    // pictures.
    if (A == B) return "DimAeqB.bmp";
    return B > A ? "DimBgtA.bmp" : "DimAgtB.bmp";
}

namespace {
double& Elevation(TElev& e, TElevationField f)
{
    double* const fields[] = {&e.A, &e.B, &e.C, &e.D, &e.E, &e.F, &e.G, &e.Fup, &e.Fdown};
    return *fields[f];
}

// "Raised": set to v when strictly below it; "lowered": set to v when strictly above it.
void Raise(double& x, double v)
{
    if (x < v) x = v;
}
void Lower(double& x, double v)
{
    if (x > v) x = v;
}

// The base joint from the heel (0, A) to the toe (L1, B), without computed crack lengths.
void RebuildBaseJoint(TParametres& m)
{
    TJoint& j = m.Joint;
    // The arrays are sized only for a model that has none yet; existing ones keep their size, and
    // their base joint is computed anew.
    if (j.Elev.IsEmpty()) SizeJointArrays(j, m.JointLoad, m.NJoints);
    for (DynArray<double>* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Length, &j.Angle}) Own(*a);
    Own(j.mat);
    ComputeBaseJoint(m);
    // Element 0 is the base joint. Its crack lengths are cleared for cases 1 to 7, and an array
    // that is still empty is skipped because it has no such element.
    for (int c = 1; c <= 7; ++c)
        for (DynArray<double>* a : {&j.CrackLength.Up[c], &j.CrackLength.Down[c]})
            if (!a->IsEmpty()) {
                Own(*a);
                (*a)[0] = 0;
            }
}
}  // namespace

double TDimensionRules::LeaveLength(int index, double value)
{
    TDimension& d = FModel.Dim;
    double* const lengths[] = {&d.L1, &d.L2, &d.L3, &d.L4};
    *lengths[index - 1] = value;
    return value;
}

void TDimensionRules::LeaveElevation(TElevationField field, double v)
{
    TElev& e = FModel.Dim.Elev;
    // The entered value is stored first and stands; it is the other elevations that give way to
    // it.
    Elevation(e, field) = v;
    switch (field) {
    case efA:
        // With C = 10, E = 15, G = 20 and Fup = 11, entering A = 12 raises C and Fup to 12 and
        // leaves E and G alone.
        for (double* x : {&e.C, &e.E, &e.G, &e.Fup}) Raise(*x, v);
        break;
    case efB:
        for (double* x : {&e.D, &e.F, &e.G, &e.Fdown}) Raise(*x, v);
        break;
    case efC:
        // C lies inside the chain, so what is below it is lowered and what is above it is raised.
        // Entering C = 8 with A = 10 and E = 15 brings A down to 8 and leaves E. The foundation is
        // compared after A has its final value.
        Lower(e.A, v);
        Raise(e.Fup, e.A);
        Raise(e.E, v);
        Raise(e.G, v);
        break;
    case efD:
        Lower(e.B, v);
        Raise(e.Fdown, e.B);
        Raise(e.F, v);
        Raise(e.G, v);
        break;
    case efE:
        Lower(e.A, v);
        Raise(e.Fup, e.A);
        Lower(e.C, v);
        Raise(e.G, v);
        break;
    case efF:
        Lower(e.B, v);
        Raise(e.Fdown, e.B);
        Lower(e.D, v);
        Raise(e.G, v);
        break;
    // The crest tops both chains, so lowering it pulls down both sides: G = 14 brings an E of 15
    // and a B of 16 to 14.
    case efG:
        Lower(e.B, v);
        Raise(e.Fdown, e.B);
        Lower(e.A, v);
        Raise(e.Fup, e.A);
        for (double* x : {&e.C, &e.D, &e.E, &e.F}) Lower(*x, v);
        break;
    // The foundation elevations push nothing else; LeaveFoundation checks them.
    case efH:
    case efI:
        break;
    }
}

String TDimensionRules::LeaveFoundation(TElevationField field, double v)
{
    TElev& e = FModel.Dim.Elev;
    const bool upstream = field == efH;
    double& foundation = upstream ? e.Fup : e.Fdown;
    const double base = upstream ? e.A : e.B;
    String message;
    // Both limits are themselves accepted. With A = 10 and G = 30, an H of 10 or 30 is stored as
    // typed, while 9 or 31 gives a warning and stores 10.
    if (v < base)
        message = upstream ? "Upstream foundation elevation lower then elevation A!"
                           : "Downstream foundation elevation lower then elevation B!";
    else if (v > e.G)
        message = upstream ? "Upstream foundation elevation higher then crest elevation!"
                           : "Downstream foundation elevation higher then crest elevation!";
    foundation = message.IsEmpty() ? v : base;
    return message;
}

void TDimensionRules::SectionTextChanged(const TDimension& f)
{
    const TDimension& c = FCurrent;
    const TElev &a = f.Elev, &b = c.Elev;
    // Exact comparison without a tolerance, so any numeric difference counts.
    const bool differs = f.L1 != c.L1 || f.L2 != c.L2 || f.L3 != c.L3 || f.L4 != c.L4 || a.A != b.A || a.B != b.B ||
                         a.C != b.C || a.D != b.D || a.E != b.E || a.F != b.F || a.G != b.G || a.Fup != b.Fup ||
                         a.Fdown != b.Fdown;
    // Only ever set here: typing the old value back does not clear it, and OK then still treats
    // the section as changed.
    if (differs) FChanged = true;
}

bool TDimensionRules::NeedsResetQuestion() const { return FModel.Donnees.Contains(daGeometry) && FChanged; }

void TDimensionRules::ResetModel()
{
    // The unit system is noted first because the defaults replace it. An imperial copy then gets
    // US back and has its default values converted. FChanged is left alone, so the ApplyOk that
    // follows still stores the new section.
    const bool imperial = FModel.unites == US;
    SetDefaultParameters(FModel);
    if (imperial) {
        FModel.unites = US;
        ConvertModelUnits(FModel);
    }
}

void TDimensionRules::ApplyOk(const TDimension& fields, double gravity, double concreteMass)
{
    TParametres& m = FModel;
    // Gravity and mass are stored even when the section is unchanged.
    m.gravity = gravity;
    m.Concrete.mass = concreteMass;
    if (FChanged) {
        m.Dim = fields;
        const TElev& e = m.Dim.Elev;
        // Water levels at the foundation mean an empty reservoir: with H = 5 and I = 3, both
        // upstream levels and the sediment are at 5 and both downstream levels at 3.
        m.Reservoir.NormalUp = e.Fup;
        m.Reservoir.FloodUp = e.Fup;
        m.Reservoir.NormalDn = e.Fdown;
        m.Reservoir.FloodDn = e.Fdown;
        m.Reservoir.Sediment = e.Fup;
        // Comes after the new section is stored, because the base joint is computed from the
        // model.
        RebuildBaseJoint(m);
    }
    const TElev& e = m.Dim.Elev;
    // The flag goes only when the crest is above neither base corner or there is no base width,
    // which matches the tests for G and L1 in ImpossibleDimension.
    if ((e.A >= e.G && e.B >= e.G) || m.Dim.L1 <= 0)
        m.Donnees.Exclude(daGeometry);
    else
        m.Donnees.Include(daGeometry);
    // Outside the branches above, so OK drops the analysed state even when no value was changed.
    m.Donnees.Exclude(daAnalysed);
}
