#pragma once
// What the result views say about a joint beside its numbers: a joint that carries no
// stresses (cracked through, or its resultant beyond its ends), a safety factor below the
// one its combination requires and a normal stress beyond the allowable one. The grid, the
// joint report, the stability drawing and the Results workbook all mark them the same way,
// in words that read on a black-and-white page.
#include "engine/Unites.h"

enum TJointFailure { jfNone, jfFullyCracked, jfResultantOutside };

// Joint j in load case k: cracked through when its two cracks meet (the analysis then puts
// the full section's stresses in place of a ligament's), resultant outside when it acts
// before the upstream end or beyond the downstream end.
TJointFailure JointFailure(const TParametres& model, int k, int j);

// "fully cracked", "resultant outside the joint"; empty for a joint that carries its stresses.
String JointFailureText(TJointFailure failure);

// The mark written after a value that fails its criterion.
extern const char* const FailedMark;

// The required factors and allowable stress factors of load case k (1..7): usual, flood, the
// two cases of each seismic combination, post-seismic.
const TFactors& RequiredFactors(const TParametres& model, int k);

// A factor below the required one; a required factor of 0 or less asks for nothing.
bool FactorFails(double value, double required);

// The allowable normal stresses of joint j in case k: tension Tension x ft (0 allows none),
// compression -Compression x fc (negative; 0 when the material or the factor gives none, and
// then no compression is checked).
double AllowableTension(const TParametres& model, int k, int j);
double AllowableCompression(const TParametres& model, int k, int j);

// A normal or principal stress (negative in compression) beyond the allowable ones; a case
// whose combination requires no factor at all (every one 0) sets no criterion. The
// crack search leaves a tip stress at the allowable tension to its tolerance: a stress no
// further than a millionth of the joint's strength past the limit still meets it.
bool StressFails(const TParametres& model, int k, int j, double stress);
