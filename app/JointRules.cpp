// The lift-joints dialog's rules: generation, creation, removal, the rebuilt joint arrays and OK.
#include "app/JointRules.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/Calcul.h"
#include "numerics/VEZ_matrix.h"
#include "platform/rtl/SysFormat.h"

// Shared by all openings of the dialog: it supplies the starting field values and is overwritten
// at each Generate.
TGenerationRange LastGenerationRange;

const char* const JointNotWithinDamMessage = "Lift joint is not within dam!";
const char* const StartNotBelowEndMessage = "Starting elevation is not below ending elevation!";
const char* const IncrementNotAboveZeroMessage = "Increment is not above zero!";
const char* const IncrementAboveSpanMessage = "Increment is larger than ending minus starting elevation!";
const char* const TooManyJointsMessage = "Too many lift joints: the increment gives more than 2000 elevations.";

String JointLine(double elevation, const String& materialName)
{
    // The number is padded to nine characters and followed by three spaces, so 12.5 gives three
    // spaces, 12.500 and three more before the name.
    return Format("%9.3f   ", {elevation}) + materialName;
}

namespace {
String ElevationKey(double elevation) { return Format("%10.3f", {elevation}); }
}  // namespace

TJointRules::TJointRules(TParametres& model) : FModel(model)
{
    const TUpDown& cracks = model.Cracks;
    // Entry 0 of the crack arrays is set aside now, because Rebuild clears the arrays and its rows
    // start at joint 1. ApplyOk puts the two values back.
    if (!cracks.Up.IsEmpty()) FBaseCrackUp = cracks.Up[0];
    if (!cracks.Down.IsEmpty()) FBaseCrackDown = cracks.Down[0];
    // A combo box position is an index into this list, which is why MaterialNames walks the same
    // ids in the same order.
    for (Integer id = 1; id <= model.NJointMaterials && id < model.JointMaterials.Length(); ++id)
        FComboMaterialIds.push_back(model.JointMaterials[id].id);
}

std::vector<String> TJointRules::MaterialNames() const
{
    std::vector<String> names;
    for (Integer id : FComboMaterialIds) names.push_back(FieldText(FModel.JointMaterials[id].nom, false));
    return names;
}

std::vector<String> TJointRules::Lines() const
{
    std::vector<String> lines;
    const TJoint& j = FModel.Joint;
    for (Integer k = 1; k <= FModel.NJoints; ++k) {
        const Integer mat = j.mat[k];
        // A material number outside the array gives a line with an empty name, so the joint is
        // still listed and the line positions still match the joints.
        const String name = mat >= 0 && mat < FModel.JointMaterials.Length() ? FieldText(FModel.JointMaterials[mat].nom, false)
                                                                             : String();
        lines.push_back(JointLine(j.Elev[k], name));
    }
    return lines;
}

std::vector<TJointRules::TRow> TJointRules::ExistingRows() const
{
    std::vector<TRow> rows;
    const TJoint& j = FModel.Joint;
    const TUpDown& c = FModel.Cracks;
    // Crack arrays may be shorter than the number of joints; a missing entry reads as 0.
    auto crack = [](const DynArray<double>& a, Integer k) { return k < a.Length() ? a[k] : 0.0; };
    // The output joint and the load-increment joint are stored in the model as joint numbers. They
    // travel as 1 or 0 in the row, so they follow their joint when rows are added, removed or
    // sorted.
    for (Integer k = 1; k <= FModel.NJoints; ++k)
        rows.push_back({j.Elev[k], static_cast<double>(j.mat[k]), j.Angle[k], crack(c.Up, k), crack(c.Down, k),
                        FModel.Statistiques.OutputJoint == k ? 1.0 : 0.0,
                        FModel.IncrementLoad.JointNumber == k ? 1.0 : 0.0});
    return rows;
}

bool TJointRules::OutsideDam(double e) const
{
    const TElev& d = FModel.Dim.Elev;
    // Outside means not above either of A and B, or not below G. With A at 0, B at 2 and G at 50,
    // an elevation of 1 is accepted, while 0 and 50 are refused.
    return (IsGreaterOrEqual(d.A, e) && IsGreaterOrEqual(d.B, e)) || IsLessOrEqual(d.G, e);
}


TJointGeneration TJointRules::Generate(const TGenerationRange& range, double angle, Integer materialPosition)
{
    // Without a valid material nothing is generated and the dialog shows no message.
    if (materialPosition < 0 || materialPosition >= static_cast<Integer>(FComboMaterialIds.size())) return jgGenerated;
    const double start = range.Start, end = range.End, increment = range.Increment;
    // Written as negated comparisons so that a value that is not a number is refused too, as any
    // comparison with it is false.
    if (!(end > start)) return jgStartNotBelowEnd;
    if (!(increment > 0)) return jgIncrementNotAboveZero;
    if (!(increment <= end - start)) return jgIncrementAboveSpan;
    // Counted before the loop runs, so a tiny increment is refused without stepping through it.
    // From 0 to 100 by 0.5 counts 201 elevations.
    if ((end - start) / increment + 1 > MaxGeneratedJoints) return jgTooMany;
    const double material = FComboMaterialIds[materialPosition];
    std::vector<TRow> rows = ExistingRows();
    // The elevations present, as "%10.3f" gives them: a candidate equal to one is a duplicate.
    std::set<std::string> present;
    for (const TRow& r : rows) present.insert(ElevationKey(r.Elev).ToUtf8());
    // The half increment absorbs rounding in the repeated additions. From 0 to 0.3 by 0.1 the last
    // sum comes out slightly above 0.3 and would be lost, but the limit of 0.35 admits it. An
    // elevation outside the dam is skipped, and so is one whose key is already in the set,
    // including keys added by this same loop.
    for (double e = start; e <= end + increment / 2; e += increment)
        if (!OutsideDam(e) && present.insert(ElevationKey(e).ToUtf8()).second)
            rows.push_back({e, material, angle, 0, 0, 0, 0});
    Rebuild(rows, true);
    return jgGenerated;
}

TJointCreation TJointRules::Create(double elevation, double angle, Integer materialPosition)
{
    // An invalid material position is answered like a duplicate, which the dialog passes over
    // without a message.
    if (materialPosition < 0 || materialPosition >= static_cast<Integer>(FComboMaterialIds.size()))
        return jcDuplicate;
    std::vector<TRow> rows = ExistingRows();
    const String key = ElevationKey(elevation);
    // Tested before the dam limits, so an elevation already listed counts as a duplicate even if
    // it now lies outside the dam.
    for (const TRow& r : rows)
        if (ElevationKey(r.Elev) == key) return jcDuplicate;
    if (OutsideDam(elevation)) return jcOutsideDam;
    // A new joint starts with no cracks and is neither the output joint nor the load-increment
    // joint.
    rows.push_back({elevation, static_cast<double>(FComboMaterialIds[materialPosition]), angle, 0, 0, 0, 0});
    Rebuild(rows, true);
    return jcCreated;
}

void TJointRules::Remove(const std::vector<bool>& selected)
{
    std::vector<TRow> kept;
    const std::vector<TRow> rows = ExistingRows();
    // Row p is list line p. Rows beyond the end of the flags are kept.
    for (size_t p = 0; p < rows.size(); ++p)
        if (p >= selected.size() || !selected[p]) kept.push_back(rows[p]);
    // Dropping rows leaves the others in their order, so no sort is needed.
    Rebuild(kept, false);
}

// The rows must be complete before the call: the model's arrays are cleared below, and what a row
// does not carry is not put back.
void TJointRules::Rebuild(std::vector<TRow> rows, bool sort)
{
    const Integer n = static_cast<Integer>(rows.size());
    if (sort && n > 0) {
        // The working table: one row per joint, sorted on the elevation, highest first.
        TMatrix table(nullptr);
        // Seven columns by n rows, both counted from 1, with the column given first in SetVal and
        // GetVal. The table holds numbers only, which is why the material id and the two marks are
        // stored as doubles.
        table.Resize(7, n);
        for (Integer r = 1; r <= n; ++r) {
            const TRow& row = rows[r - 1];
            const double values[] = {row.Elev,    row.Material,    row.Angle,         row.CrackUp,
                                     row.CrackDown, row.OutputJoint, row.IncrementJoint};
            for (Integer c = 1; c <= 7; ++c) table.SetVal(c, r, values[c - 1]);
        }
        // Whole rows move together, so each joint keeps its own material, angle, cracks and marks.
        table.SortRows(1, false, 1, 1, 7, n);
        for (Integer r = 1; r <= n; ++r)
            rows[r - 1] = {table.GetVal(1, r), table.GetVal(2, r), table.GetVal(3, r), table.GetVal(4, r),
                           table.GetVal(5, r), table.GetVal(6, r), table.GetVal(7, r)};
    }
    TParametres& m = FModel;
    ClearJointArrays(m.Joint, m.JointLoad);
    SizeJointArrays(m.Joint, m.JointLoad, n);
    ClearCracks(m.Cracks);
    SizeCracks(m.Cracks, n);
    // 0 means no joint. If the marked joint was removed, no row sets the number again and it stays
    // 0.
    m.Statistiques.OutputJoint = 0;
    m.IncrementLoad.JointNumber = 0;
    m.NJoints = n;
    for (Integer r = 1; r <= n; ++r) {
        const TRow& row = rows[r - 1];
        m.Joint.Elev[r] = row.Elev;
        // Turns the id back into an integer after its trip through the table of doubles.
        m.Joint.mat[r] = static_cast<Integer>(std::nearbyint(row.Material));
        m.Joint.Angle[r] = row.Angle;
        m.Cracks.Up[r] = row.CrackUp;
        m.Cracks.Down[r] = row.CrackDown;
        // The number is the joint's new place: if joint 2 is the output joint and a joint is
        // inserted above it, the output joint becomes 3.
        if (row.OutputJoint == 1) m.Statistiques.OutputJoint = r;
        if (row.IncrementJoint == 1) m.IncrementLoad.JointNumber = r;
    }
}

void TJointRules::ApplyOk()
{
    TParametres& m = FModel;
    if (m.NJoints >= 1)
        m.Donnees.Include(daLiftjoints);
    else
        m.Donnees.Exclude(daLiftjoints);
    m.Donnees.Exclude(daAnalysed);
    // Both arrays are resized as a pair if either is too short, since entries 0 to NJoints are
    // needed.
    if (m.Cracks.Up.Length() < m.NJoints + 1 || m.Cracks.Down.Length() < m.NJoints + 1) {
        m.Cracks.Up.SetLength(m.NJoints + 1);
        m.Cracks.Down.SetLength(m.NJoints + 1);
    }
    Own(m.Cracks.Up);
    Own(m.Cracks.Down);
    // Restores the base joint's crack values saved by the constructor.
    m.Cracks.Up[0] = FBaseCrackUp;
    m.Cracks.Down[0] = FBaseCrackDown;
    // Starts from a new array sized for the present joints, so efficiencies held for the former
    // joint numbering are not carried over.
    m.DrainEfficiency.Joint = DynArray<double>();
    m.DrainEfficiency.Joint.SetLength(m.NJoints + 1);
    TJoint& j = m.Joint;
    // Only arrays that are too short are sized again; a Rebuild has already given them the right
    // length.
    if (j.Elev.Length() < m.NJoints + 1) SizeJointArrays(j, m.JointLoad, m.NJoints);
    for (DynArray<double>* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Length, &j.Angle}) Own(*a);
    Own(j.mat);
    // Comes last, when the arrays have their final length, belong to this model and hold the
    // restored entry 0.
    ComputeBaseJoint(m);
}
