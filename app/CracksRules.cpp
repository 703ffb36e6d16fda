// Pre-existing cracks: stored per joint as fractions of the joint length, entered as lengths
// or as percentages.
#include "app/CracksRules.h"

#include <cmath>

#include "platform/rtl/SysFormat.h"

Integer JointOfLine(Integer line, Integer nJoints) { return (line + 1) % (nJoints + 1); }

String LengthUnit(const TParametres& model) { return model.unites == SI ? "m" : "ft"; }

String CrackListLine(const TParametres& model, Integer joint, bool percentage)
{
    const Integer mat = model.Joint.mat[joint];
    // A material index outside the list gives an empty name, which %10s pads so that the columns
    // stay aligned.
    const String name = mat >= 0 && mat < model.JointMaterials.Length() ? FieldText(model.JointMaterials[mat].nom, false)
                                                                          : String();
    const double scale = percentage ? 100 : model.Joint.Length[joint];
    return Format("%9.3f   %10s  %9.3f   %9.3f", {model.Joint.Elev[joint], name, model.Cracks.Up[joint] * scale,
                                                   model.Cracks.Down[joint] * scale});
}

std::vector<String> SetCrackLengths(TParametres& model, const std::vector<Integer>& joints, double up,
                                    double down, bool percentage)
{
    std::vector<String> warnings;
    for (Integer j : joints) {
        const double length = model.Joint.Length[j];
        // A joint of no length takes no crack length but 0.
        const double scale = percentage ? 100 : length;
        // Zero is tested first because 0 / 0 on a joint of no length would not be a number. Any
        // other value there divides to a non-finite result, which the next check refuses.
        const double fu = up == 0 ? 0 : up / scale;
        const double fd = down == 0 ? 0 : down / scale;
        // A joint cracked over its full length is accepted: 5 and 3 on a length of 8 give 0.625 +
        // 0.375 = 1, while 5 and 4 give 1.125 and are refused.
        if (!std::isfinite(fu) || !std::isfinite(fd) || fu < 0 || fd < 0 || fu + fd > 1) {
            warnings.push_back("Illegal values for Joint at elevation " + Format("%9.3f ", {model.Joint.Elev[j]}) +
                               LengthUnit(model) + "." + "\r" + "Crack lengths are ignored for this joint.");
            continue;
        }
        model.Cracks.Up[j] = fu;
        model.Cracks.Down[j] = fd;
    }
    return warnings;
}
