#pragma once
// The bounds of the model's lengths, elevations and levels: one table that the model-file
// reader, the start of an analysis, the studies and the input dialogs share. A value outside
// its bounds (not a number, an infinity, a magnitude no dam has) is refused with a message that
// names the field as its dialog labels it.
#include <cmath>
#include <functional>
#include <string>

#include "engine/Unites.h"
#include "platform/rtl/UString.h"

// A value other than 0 nearer 0 than this, in metres or degrees, is none a model holds: the
// fields hold 7 decimals, and what arithmetic on such values leaves is 0 or much further from 0.
// Nearer 0 the section's lengths and heights divide and multiply into numbers a double cannot
// hold.
constexpr double SmallestMagnitude = 1e-30;

// The lowest and highest value a field takes, and the smallest magnitude of a value other than 0.
struct TBounds {
    double Lowest = 0, Highest = 0;
    double Smallest = SmallestMagnitude;
    // Not a number fails every comparison.
    bool Contains(double v) const { return v >= Lowest && v <= Highest && (v == 0 || std::fabs(v) >= Smallest); }
};

// The bounds of a length, given in metres, in the model's unit (feet for an imperial model), so
// that converting a model between its unit systems keeps it within its bounds.
TBounds InModelUnits(TBounds metres, TUnites units);

// The bounds of the lengths, in metres. The largest magnitude of an elevation, a level, a
// position or a length of the section: a thousand kilometres, beyond any dam and any datum.
constexpr double LargestCoordinate = 1e6;

// Elevations, levels and positions (x from the upstream heel).
constexpr TBounds CoordinateBounds{-LargestCoordinate, LargestCoordinate};
// Lengths that cannot be negative: widths of the section, a depth, the drains' size.
constexpr TBounds SizeBounds{0, LargestCoordinate};
// What the program derives from the section (joint ends and lengths, heights of the dam and the
// reservoir) lies within the section, whose points are less than four largest coordinates apart;
// computed, it may lie as near 0 as its arithmetic leaves it.
constexpr TBounds ExtentBounds{-4 * LargestCoordinate, 4 * LargestCoordinate, 0};
// The fields with bounds of their own in their dialogs.
constexpr TBounds IceThicknessBounds{0, 10};
constexpr TBounds DepthLimitBounds{0, 1e10};
// The debris stay for any level up to this height above the crest.
constexpr TBounds DebrisHeightBounds{0, 1e100};
constexpr TBounds JointAngleBounds{-89.999, 89.999};

// One bounded field of a model, as the table visits it.
struct TBoundedInput {
    // Where the model file keeps it, an array element's index between the two parts:
    // "Masses.Elem" [1] ".Elev"; Index -1 for a field that is no array element.
    const char* PathHead;
    const char* PathTail;
    // Its dialog's label, an array element numbered between the two parts: "Added mass" 2 ":
    // Mass elevation".
    const char* LabelHead;
    const char* LabelTail;
    int Index;
    int Number;
    double Value;
    // In the model's unit.
    TBounds Bounds;
    bool Degrees;
    // The label of the field whose value is the lowest bound (a face of the section rises from
    // its lower corner), none for a fixed bound.
    const char* Floor = nullptr;

    std::string Path() const;
    String Label() const;
};

// Visits every bounded field of the model in file order until visit answers false. Lift
// joints count from 1 (the highest), masses and forces from 1 in list order; the base joint
// is rebuilt from the section and its own fields are not visited. The section's corners C to G
// are bounded below by the corner under them on their face (A <= C <= E <= G, B <= D <= F <= G),
// as the section window keeps them.
void ForEachBoundedInput(const TParametres& model, const std::function<bool(const TBoundedInput&)>& visit);

// The text naming a field out of its bounds: "Reservoir operating level: Upstream elevation =
// 1E308 m is not between -1000000 and 1000000 m", "Section geometry: elev. C = 90 m is below
// elev. A = 100 m", "... = 1E-307 m is neither 0 nor at least 1E-30 m from 0", "... is not a
// number", "... is infinite".
String OutOfBoundsText(const TBoundedInput& input, TUnites units);
// The first field of the model out of its bounds as OutOfBoundsText names it, with its path
// when asked; empty when every field is within its bounds.
String FirstInputOutOfBounds(const TParametres& model, std::string* path = nullptr);
