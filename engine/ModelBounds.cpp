// The table of the model's bounded fields and the messages that name a field out of bounds.
#include "engine/ModelBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysFormat.h"

// Walks a model's lengths, elevations and angles in a fixed order, pairs each with its bounds in
// the model's unit, and words the refusal of one that lies outside them. ForEachBoundedInput
// creates one TBoundsWalk and passes it through the section, masses, joints and other groups; the
// walk carries the visitor, the unit and the flag that ends the visits. FirstInputOutOfBounds is a
// visitor that stops at the first failing field and gets its message from OutOfBoundsText. Order
// matters: a corner's floor is visited before the corner itself, so a bad floor is the one
// reported.
TBounds InModelUnits(TBounds metres, TUnites units)
{
    // Converted as the model's lengths are, so that a length at its bound stays at it.
    if (units == US) {
        // All three numbers change unit together, since Contains compares the model's raw value
        // with each of them.
        ConvertLength(metres.Lowest, 1);
        ConvertLength(metres.Highest, 1);
        ConvertLength(metres.Smallest, 1);
    }
    return metres;
}

std::string TBoundedInput::Path() const
{
    // Index 0 is a real element, so only a negative one drops the brackets: the first mass gives
    // "Masses.Elem[0].PosX".
    return std::string(PathHead) + (Index >= 0 ? "[" + std::to_string(Index) + "]" : "") + PathTail;
}

String TBoundedInput::Label() const
{
    // Numbers shown to the user start at 1 and 0 means none, so the mass at index 0 reads "Added
    // mass 1: Mass position, X-axis".
    return String(LabelHead) + (Number > 0 ? " " + std::to_string(Number) : "") + LabelTail;
}

namespace {

// Visits the fields in file order; stops for good once a visit answers false.
class TBoundsWalk {
public:
    // The visitor is held by reference and must outlive the walk.
    TBoundsWalk(const std::function<bool(const TBoundedInput&)>& visit, TUnites units) : FVisit(visit), FUnits(units) {}

    void Field(const char* path, const char* label, double value, TBounds bounds, bool degrees = false)
    {
        // Index -1 and number 0 keep both the path and the label free of an element number.
        Element(path, "", label, "", -1, 0, value, bounds, degrees);
    }
    void Element(const char* pathHead, const char* pathTail, const char* labelHead, const char* labelTail, int index,
                 int number, double value, TBounds bounds, bool degrees = false)
    {
        // Once FGoing is false it stays false, so the group functions can run on to their end
        // without checking whether the visitor has stopped. Bounds in degrees skip the conversion,
        // which is for lengths.
        if (FGoing)
            FGoing = FVisit({pathHead, pathTail, labelHead, labelTail, index, number, value,
                             degrees ? bounds : InModelUnits(bounds, FUnits), degrees});
    }
    // A corner of the section no lower than the corner below it on its face, of the label given.
    void Corner(const char* path, const char* label, double value, const char* floorLabel, double floor)
    {
        TBounds bounds = InModelUnits(CoordinateBounds, FUnits);
        // The floor is a value of the model and already in its unit, so it is compared after the
        // fixed bounds are converted. With elev. A = 100 m the lowest value for C becomes
        // max(-1000000, 100) = 100, and C = 90 m is refused.
        bounds.Lowest = std::max(bounds.Lowest, floor);
        if (FGoing) FGoing = FVisit({path, "", label, "", -1, 0, value, bounds, false, floorLabel});
    }

private:
    const std::function<bool(const TBoundedInput&)>& FVisit;
    TUnites FUnits;
    bool FGoing = true;
};

template <class T>
const T* ElementOf(const DynArray<T>& a, int i)
{
    // The counts kept in the model may exceed an array's length; callers skip a null element
    // instead of reading past the end. A negative index is not checked, so callers must start at 0
    // or above.
    return i < a.Length() ? &a[i] : nullptr;
}

// The section's faces rise from the heel and the toe to the crest as the section window keeps
// them: A <= C <= E <= G upstream and B <= D <= F <= G downstream. Where they come back down the
// section folds over itself, and its slices and fundamental mode are numbers no double holds.
void Section(TBoundsWalk& w, const TDimension& d)
{
    w.Field("Dim.L1", "Section geometry: L1", d.L1, SizeBounds);
    w.Field("Dim.L2", "Section geometry: L2", d.L2, CoordinateBounds);
    w.Field("Dim.L3", "Section geometry: L3", d.L3, SizeBounds);
    w.Field("Dim.L4", "Section geometry: L4", d.L4, SizeBounds);
    const TElev& e = d.Elev;
    w.Field("Dim.Elev.A", "Section geometry: elev. A", e.A, CoordinateBounds);
    w.Field("Dim.Elev.B", "Section geometry: elev. B", e.B, CoordinateBounds);
    w.Corner("Dim.Elev.C", "Section geometry: elev. C", e.C, "elev. A", e.A);
    w.Corner("Dim.Elev.D", "Section geometry: elev. D", e.D, "elev. B", e.B);
    w.Corner("Dim.Elev.E", "Section geometry: elev. E", e.E, "elev. C", e.C);
    w.Corner("Dim.Elev.F", "Section geometry: elev. F", e.F, "elev. D", e.D);
    // G must clear both faces, so its floor is the higher of E and F: with E = 120 and F = 115 it
    // is E, and a G of 118 is refused by that name. A tie names E.
    const bool belowE = e.E >= e.F;
    w.Corner("Dim.Elev.G", "Section geometry: elev. G", e.G, belowE ? "elev. E" : "elev. F", belowE ? e.E : e.F);
    w.Field("Dim.Elev.Fup", "Section geometry: Upstream foundation elev. (point H)", e.Fup, CoordinateBounds);
    w.Field("Dim.Elev.Fdown", "Section geometry: Downstream foundation elev. (point I)", e.Fdown, CoordinateBounds);
}

void Masses(TBoundsWalk& w, const TParametres& m)
{
    // Elements count from 0 in the path and from 1 in the label, hence i and i + 1.
    for (int i = 0; i < m.NMasses; ++i)
        if (const TMasses* mass = ElementOf(m.Masses.Elem, i)) {
            w.Element("Masses.Elem", ".PosX", "Added mass", ": Mass position, X-axis", i, i + 1, mass->PosX,
                      CoordinateBounds);
            w.Element("Masses.Elem", ".Elev", "Added mass", ": Mass elevation", i, i + 1, mass->Elev, CoordinateBounds);
        }
}

void Drainage(TBoundsWalk& w, const TDrainage& d)
{
    w.Field("Drainage.Xdrain", "Uplift pressures: Position from heel of dam (x)", d.Xdrain, CoordinateBounds);
    w.Field("Drainage.GalleryElev", "Uplift pressures: Gallery elevation", d.GalleryElev, CoordinateBounds);
    w.Field("Drainage.MaxElevation", "Uplift pressures: Highest drained elevation", d.MaxElevation, CoordinateBounds);
}

void PostTension(TBoundsWalk& w, const TPostTension& p)
{
    w.Field("PostTension.Position", "Post-tensioning cables: Distance from U/S side of crest (x)", p.Position,
            CoordinateBounds);
    w.Field("PostTension.Elev", "Post-tensioning cables: Elevation on the downstream face", p.Elev, CoordinateBounds);
    // Unlike the two fields above it, this takes the bounds of derived values, which have no
    // smallest magnitude, so a tiny remainder of arithmetic near 0 passes.
    w.Field("PostTension.Position2", "Post-tensioning cables: x of the downstream anchor", p.Position2, ExtentBounds);
}

// The lift joints' elevation and angle, and the ends the program derives from them.
void Joints(TBoundsWalk& w, const TParametres& m)
{
    const TJoint& joint = m.Joint;
    // Starts at 1 because index 0 is the base joint. Index and number are the same here, so joint
    // 2 is "Joint.Elev[2]" and "Lift joint 2: Upstream elevation".
    for (int j = 1; j <= m.NJoints; ++j) {
        const struct {
            const char* Path;
            const char* Label;
            // A reference, so building the table for each joint copies no array.
            const DynArray<double>& Values;
            TBounds Bounds;
            bool Degrees;
        } fields[] = {{"Joint.Elev", ": Upstream elevation", joint.Elev, CoordinateBounds, false},
                      {"Joint.x1", ": x of the upstream end", joint.x1, ExtentBounds, false},
                      {"Joint.x2", ": x of the downstream end", joint.x2, ExtentBounds, false},
                      {"Joint.y1", ": elevation of the upstream end", joint.y1, ExtentBounds, false},
                      {"Joint.y2", ": elevation of the downstream end", joint.y2, ExtentBounds, false},
                      {"Joint.Angle", ": Angle", joint.Angle, JointAngleBounds, true},
                      {"Joint.Length", ": length", joint.Length, ExtentBounds, false}};
        // All fields of one joint are visited before the next joint's. The arrays are checked one
        // by one, so one that is too short loses its own field and not the others.
        for (const auto& f : fields)
            if (const double* v = ElementOf(f.Values, j))
                w.Element(f.Path, "", "Lift joint", f.Label, j, j, *v, f.Bounds, f.Degrees);
    }
}

void Reservoir(TBoundsWalk& w, const TReservoir& r)
{
    w.Field("Reservoir.NormalUp", "Reservoir operating level: Upstream elevation", r.NormalUp, CoordinateBounds);
    w.Field("Reservoir.NormalDn", "Reservoir operating level: Downstream elevation", r.NormalDn, CoordinateBounds);
    w.Field("Reservoir.FloodUp", "Reservoir flood level: Upstream elevation", r.FloodUp, CoordinateBounds);
    w.Field("Reservoir.FloodDn", "Reservoir flood level: Downstream elevation", r.FloodDn, CoordinateBounds);
    w.Field("Reservoir.IceThickness", "Ice load: Ice thickness", r.IceThickness, IceThicknessBounds);
    w.Field("Reservoir.Sediment", "Silt: Elevation", r.Sediment, CoordinateBounds);
}

void Forces(TBoundsWalk& w, const TParametres& m)
{
    for (int i = 0; i < m.NForces; ++i)
        if (const TForce* force = ElementOf(m.Force.Elem, i)) {
            w.Element("Force.Elem", ".PosX", "Applied force", ": Position (X-axis)", i, i + 1, force->PosX,
                      CoordinateBounds);
            w.Element("Force.Elem", ".Elev", "Applied force", ": Elevation", i, i + 1, force->Elev, CoordinateBounds);
        }
}

}  // namespace

void ForEachBoundedInput(const TParametres& m, const std::function<bool(const TBoundedInput&)>& visit)
{
    // One walk serves all the groups below; a second one would start again with FGoing true and
    // visit fields after the visitor had asked to stop.
    TBoundsWalk w(visit, m.unites);
    Section(w, m.Dim);
    Masses(w, m);
    w.Field("CoeffSis.Depth.Limit", "Pseudo-static method: Depth limit", m.CoeffSis.Depth.Limit, DepthLimitBounds);
    // Height and depth are derived from the section and levels, so they may be negative or as near
    // 0 as the arithmetic leaves them.
    w.Field("ChopraC.Hbarrage", "Pseudo-dynamic method: height of the dam", m.ChopraC.Hbarrage, ExtentBounds);
    w.Field("ChopraC.Hreservoir", "Pseudo-dynamic method: depth of the reservoir", m.ChopraC.Hreservoir,
            ExtentBounds);
    Drainage(w, m.Drainage);
    PostTension(w, m.PostTension);
    Joints(w, m);
    Reservoir(w, m.Reservoir);
    Forces(w, m);
    const TDrainEfficiency& drains = m.DrainEfficiency;
    w.Field("DrainEfficiency.DrainDiameter", "Computation of drain effectiveness: Drain diameter (d)",
            drains.DrainDiameter, SizeBounds);
    w.Field("DrainEfficiency.DrainSpacing", "Computation of drain effectiveness: Drain spacing (s)",
            drains.DrainSpacing, SizeBounds);
    w.Field("Statistiques.FloodIncrease", "Monte-Carlo simulations: flood level increase",
            m.Statistiques.FloodIncrease, CoordinateBounds);
    const TDebrisFlottant& debris = m.DebrisFlottant;
    w.Field("DebrisFlottant.Elev", "Floating debris: Point of application of force from reservoir surface (h1)",
            debris.Elev, CoordinateBounds);
    w.Field("DebrisFlottant.MaxElev",
            "Floating debris: Elevation above crest where debris are not applicable anymore (h2)", debris.MaxElev,
            DebrisHeightBounds);
}

// Expects a value that is out of its bounds, and the same units that the walk converted the bounds
// to; the numbers are printed as they stand with that unit's name.
String OutOfBoundsText(const TBoundedInput& input, TUnites units)
{
    const String unit = input.Degrees ? "deg" : units == US ? "ft" : "m";
    const double v = input.Value;
    // Tested first because not a number fails the comparisons below and would end up described as
    // lying outside a range.
    if (std::isnan(v)) return input.Label() + " is not a number";
    if (std::isinf(v)) return input.Label() + " is infinite";
    const TBounds& b = input.Bounds;
    const String value = input.Label() + " = " + FloatToStr(v) + " " + unit;
    // Floor is set for section corners only, and then the message names the other corner. A corner
    // above its highest bound falls through to the range text.
    if (v < b.Lowest && input.Floor)
        return value + " is below " + input.Floor + " = " + FloatToStr(b.Lowest) + " " + unit;
    // Within the range yet refused leaves one cause: the value is nearer 0 than the smallest
    // magnitude, such as 1E-307 m against 1E-30 m.
    if (v >= b.Lowest && v <= b.Highest)
        return value + " is neither 0 nor at least " + FloatToStr(b.Smallest) + " " + unit + " from 0";
    return value + " is not between " + FloatToStr(b.Lowest) + " and " + FloatToStr(b.Highest) + " " + unit;
}

String FirstInputOutOfBounds(const TParametres& model, std::string* path)
{
    String text;
    ForEachBoundedInput(model, [&](const TBoundedInput& input) {
        // True moves on to the next field; the false below ends the walk, so text and path
        // describe the same, first failing field.
        if (input.Bounds.Contains(input.Value)) return true;
        text = OutOfBoundsText(input, model.unites);
        // Written only on a failure: when the whole model is within bounds the caller's string
        // keeps what it held, and the empty text returned is the sign of success.
        if (path) *path = input.Path();
        return false;
    });
    return text;
}
