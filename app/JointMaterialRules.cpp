// The joint-materials dialogs' rules: checks, creation, change, removal with renumbering, OK.
#include "app/JointMaterialRules.h"

const char* const DuplicateMaterialMessage = "Duplicate material name!";
const char* const MissingMaterialNameMessage = "Material name is missing!";
const char* const PeakBelowResidualMessage = "Peak friction angle lower than Residual friction angle!";

std::vector<Integer> MaterialIdMap;

namespace {
// Copies the ids as they stand in the model, stopping at the count or at the end of the array,
// whichever comes first. With two materials numbered 1 and 2 the map becomes 0, 1, 2.
void RebuildIdMap(const TParametres& m)
{
    MaterialIdMap.assign(1, 0);
    for (Integer id = 1; id <= m.NJointMaterials && id < m.JointMaterials.Length(); ++id)
        MaterialIdMap.push_back(m.JointMaterials[id].id);
}
}  // namespace

String CheckMaterial(const std::vector<String>& listedNames, const String& name, double peakAngle,
                     double residualAngle, bool creating)
{
    // Name checks apply to a creation only: an edited material is itself among the listed names
    // and would be reported as its own duplicate.
    if (creating) {
        for (const String& listed : listedNames)
            if (listed == name) return DuplicateMaterialMessage;
        if (name.IsEmpty()) return MissingMaterialNameMessage;
    }
    // Equal angles are accepted: 30 and 30 passes, 29 against 30 does not.
    if (peakAngle < residualAngle) return PeakBelowResidualMessage;
    return String();
}

String MaterialInUseMessage(const String& name)
{
    return "Material " + FieldText(name, false) + " is used by at least one joint.\rRemove all related joints before deleting this material";
}

void AddMaterialToCopy(TParametres& copy, const TProprietes& material)
{
    // Entry 0 belongs to the base joint, so material n sits at index n and the array needs n + 1
    // entries.
    const Integer n = copy.NJointMaterials + 1;
    if (copy.JointMaterials.Length() < n + 1) copy.JointMaterials.SetLength(n + 1);
    Own(copy.JointMaterials);
    // Taken only after SetLength and Own, since either may move the entries to other storage. The
    // id is set after the assignment, which would otherwise overwrite it.
    TProprietes& m = copy.JointMaterials[n];
    m = material;
    m.id = n;
    copy.NJointMaterials = n;
}

TJointMaterialRules::TJointMaterialRules(TParametres& model) : FModel(model) { RebuildIdMap(model); }

std::vector<String> TJointMaterialRules::Names() const
{
    std::vector<String> names;
    for (Integer id = 1; id <= FModel.NJointMaterials && id < FModel.JointMaterials.Length(); ++id)
        names.push_back(FModel.JointMaterials[id].nom);
    return names;
}

TParametres TJointMaterialRules::CopyForCreation() const
{
    TParametres copy = FModel;
    // With three materials the length becomes 5: entry 0, materials 1 to 3, and entry 4 for the
    // new one. The count stays at 3 until AddMaterialToCopy raises it.
    copy.JointMaterials.SetLength(FModel.NJointMaterials + 2);   // its own array, entry n + 1 empty
    copy.JointMaterials[FModel.NJointMaterials + 1] = TProprietes{};
    return copy;
}

void TJointMaterialRules::TakeCreated(const TParametres& editorCopy)
{
    // The whole array is taken over, not just the new entry, so the editor's copy must come from
    // the present state of this model.
    FModel.JointMaterials = editorCopy.JointMaterials;
    FModel.NJointMaterials = editorCopy.NJointMaterials;
    // The map grows to match: a fourth material gives five entries, the last one holding 4.
    // Earlier entries stay, as a creation renumbers nothing.
    MaterialIdMap.resize(FModel.NJointMaterials + 1);
    MaterialIdMap[FModel.NJointMaterials] = FModel.NJointMaterials;
}

void TJointMaterialRules::Change(Integer position, const TProprietes& values)
{
    // List position 2 is looked up in map entry 3. A position past the end gives -1, which the
    // next line rejects together with id 0, the base joint.
    const Integer id = position + 1 < static_cast<Integer>(MaterialIdMap.size()) ? MaterialIdMap[position + 1] : -1;
    if (id < 1 || id >= FModel.JointMaterials.Length()) return;
    Own(FModel.JointMaterials);
    TProprietes& m = FModel.JointMaterials[id];
    m.fc = values.fc;
    m.ft = values.ft;
    m.peak = values.peak;
    m.residual = values.residual;
}

bool TJointMaterialRules::InUse(Integer id) const
{
    // Joints, like materials, are counted from 1; entry 0 is not looked at.
    for (Integer k = 1; k <= FModel.NJoints && k < FModel.Joint.mat.Length(); ++k)
        if (FModel.Joint.mat[k] == id) return true;
    return false;
}

std::vector<String> TJointMaterialRules::Remove(const std::vector<bool>& selected)
{
    TParametres& m = FModel;
    const Integer n = m.NJointMaterials;
    auto isSelected = [&](Integer p) { return p < static_cast<Integer>(selected.size()) && selected[p]; };
    std::vector<String> inUse;
    // Removal is only marked here, by list position, so the ids stay valid until every selected
    // material has been checked against the joints.
    std::vector<bool> removed(n, false);
    for (Integer p = n - 1; p >= 0; --p) {
        if (!isSelected(p)) continue;
        const Integer id = MaterialIdMap[p + 1];
        if (InUse(id))
            inUse.push_back(m.JointMaterials[id].nom);
        else
            removed[p] = true;
    }
    // The kept materials renumbered in list order; the joints follow their material.
    DynArray<TProprietes> materials;
    materials.SetLength(1);
    // The base joint's material keeps place 0, so each kept material's id comes out equal to its
    // index.
    if (!m.JointMaterials.IsEmpty()) materials[0] = m.JointMaterials[0];
    Own(m.Joint.mat);
    // Maps old ids to new ones. With materials 1, 2, 3 and the second removed it holds 0, 1, 0, 2,
    // so a joint that used material 3 now uses material 2.
    std::vector<Integer> newId(m.JointMaterials.Length(), 0);
    for (Integer p = 0; p < n; ++p) {
        if (removed[p]) continue;
        const Integer oldId = MaterialIdMap[p + 1];
        materials.SetLength(materials.Length() + 1);
        const Integer id = materials.High();
        materials[id] = m.JointMaterials[oldId];
        materials[id].id = id;
        newId[oldId] = id;
    }
    for (Integer k = 1; k <= m.NJoints && k < m.Joint.mat.Length(); ++k) {
        const Integer old = m.Joint.mat[k];
        // Each reference is translated once, from its old value. A joint on material 0 is left
        // alone.
        if (old > 0 && old < static_cast<Integer>(newId.size())) m.Joint.mat[k] = newId[old];
    }
    m.JointMaterials = materials;
    m.NJointMaterials = materials.Length() - 1;
    // The ids have moved, so a map left as it was would send the next Change or Remove to the
    // wrong material.
    RebuildIdMap(m);
    return inUse;
}

void TJointMaterialRules::ApplyOk(const TProprietes& baseJoint, const TFoundation& rock)
{
    TParametres& m = FModel;
    if (m.JointMaterials.IsEmpty()) m.JointMaterials.SetLength(1);
    // Done before the reference below is taken, so the writes go to the array this model holds.
    Own(m.JointMaterials);
    TProprietes& base = m.JointMaterials[0];
    base.nom = "Base joint";
    base.fc = baseJoint.fc;
    base.ft = baseJoint.ft;
    base.peak = baseJoint.peak;
    base.residual = baseJoint.residual;
    TFoundation& f = m.Foundation;
    f.ShearStrength = rock.ShearStrength;
    f.UnitMass = rock.UnitMass;
    f.cohesion = rock.cohesion;
    f.Angle = rock.Angle;
    f.FailureAngle = rock.FailureAngle;
    f.StrengthFactor = rock.StrengthFactor;
    // The flag follows the lift-joint materials only; the base joint's entry does not count.
    if (m.NJointMaterials > 0)
        m.Donnees.Include(daMaterials);
    else
        m.Donnees.Exclude(daMaterials);
    m.Donnees.Exclude(daAnalysed);
}
