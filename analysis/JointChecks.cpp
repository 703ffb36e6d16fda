/*
 * Judges one joint in one load case against the model's limits, without changing the model.
 * RequiredFactors picks the factor set of the case; the two allowable-stress functions multiply
 * the joint material's strengths by it, and StressFails compares a stress with both results.
 */
#include "analysis/JointChecks.h"

#include <algorithm>
#include <cmath>

#include "engine/JointAnalysis.h"

const char* const FailedMark = " (fails)";

TJointFailure JointFailure(const TParametres& model, int k, int j)
{
    const TJoint& joint = model.Joint;
    // The downstream crack is a fraction of zero or less, so the subtraction adds the two lengths:
    // 0.75 and -0.25 give 1. Tested first, so a cracked-through joint is reported as such wherever
    // its resultant acts.
    if (joint.CrackLength.Up[k][j] - joint.CrackLength.Down[k][j] >= 1) return jfFullyCracked;
    const double position = joint.Resultants.Position[k][j];
    if (position < 0 || position > 100) return jfResultantOutside;
    return jfNone;
}

String JointFailureText(TJointFailure failure)
{
    switch (failure) {
    case jfFullyCracked: return "fully cracked";
    case jfResultantOutside: return "resultant outside the joint";
    default: return String();
    }
}

const TFactors& RequiredFactors(const TParametres& model, int k)
{
    const TSafetyFactors& f = model.SafetyFactors;
    switch (k) {
    case 1: return f.Usual;
    case 2: return f.Flood;
    case 3: case 4: return f.Seismic1;
    case 5: case 6: return f.Seismic2;
    default: return f.PostSeismic;
    }
}

bool FactorFails(double value, double required) { return required > 0 && value < required; }

double AllowableTension(const TParametres& model, int k, int j)
{
    return RequiredFactors(model, k).Tension * JointMaterial(model, j).ft;
}

double AllowableCompression(const TParametres& model, int k, int j)
{
    return -RequiredFactors(model, k).Compression * JointMaterial(model, j).fc;
}

bool StressFails(const TParametres& model, int k, int j, double stress)
{
    const TFactors& f = RequiredFactors(model, k);
    const bool criteria = f.Peak > 0 || f.Residual > 0 || f.Overturning > 0 || f.Uplifting > 0 || f.Tension > 0 ||
                          f.Compression > 0;
    if (!criteria) return false;
    const TProprietes& material = JointMaterial(model, j);
    const double tolerance = 1e-6 * std::max(std::fabs(material.ft), std::fabs(material.fc));
    if (stress > AllowableTension(model, k, j) + tolerance) return true;
    const double compression = AllowableCompression(model, k, j);
    // Both sides are negative, so failing means lying lower: with a limit of -10000 and a
    // tolerance of 0.03, -10000.02 passes and -10000.05 fails.
    return compression < 0 && stress < compression - tolerance;
}
