/*
 * Walks two models in parallel through a family of Compare overloads picked by the type of each
 * field. Overloads for records and arrays extend the path and call Compare again on their parts,
 * until a simple value, a length or a whole vector is recorded through TModelDiff::Leaf.
 * CompareModels starts the walk at the top of the record and returns the collected paths; two
 * models are equal when Differences is empty. OwnCopy gives a test a model that can be analysed
 * without touching the arrays of the one it came from.
 */
#pragma once
// Two models compared field by field and array by array: every plain field, every fixed
// array, every dynamic array (its length, then each entry) and every shared vector (whether
// it exists, its length and each value) of the whole model record. Each difference is named
// by its path ("Masses.Elem.Length", "Joint.Resultants.Normal[1][0]"), and so is every field
// compared.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Unites.h"
#include "numerics/VEZ_vector.h"

struct TModelDiff {
    // A subset of Compared, in the order the fields are visited. Tests look up or print these
    // paths, so renaming a field of the model changes the text they must expect.
    std::vector<std::string> Differences;
    // Also holds the paths that were equal, so a caller can tell a field that matched from one
    // that was not looked at.
    std::vector<std::string> Compared;

    // The single place where results are recorded. It is called once per path, and a mismatch does
    // not stop the walk, so one run lists all the differences.
    void Leaf(const std::string& path, bool equal)
    {
        Compared.push_back(path);
        if (!equal) Differences.push_back(path);
    }
};

// A model record whose size changes has gained or lost a field: it must be compared below.
static_assert(sizeof(TParametres) == 24576, "a field of the model is not compared");

inline void Compare(TModelDiff& d, const std::string& path, double a, double b)
{
    // NaN is unequal even to itself, so without the second test a model holding one would differ
    // from its own copy. Otherwise the comparison is exact, with no tolerance: 0.1 + 0.2 and 0.3
    // count as different.
    d.Leaf(path, a == b || (std::isnan(a) && std::isnan(b)));
}

// Takes booleans, whole numbers and enumerations. The constraint keeps records, strings and arrays
// out of this template, so that they reach their own overloads.
template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
void Compare(TModelDiff& d, const std::string& path, T a, T b)
{
    d.Leaf(path, a == b);
}

// N is deduced from both arguments, so one template serves short strings of every declared size,
// as long as the two sides have the same one.
template <int N>
void Compare(TModelDiff& d, const std::string& path, const ShortString<N>& a, const ShortString<N>& b)
{
    d.Leaf(path, a == b);
}

inline void Compare(TModelDiff& d, const std::string& path, const TDataSet& a, const TDataSet& b)
{
    // The set is one entry: a difference gives the path of the set without saying which member is
    // missing.
    d.Leaf(path, a == b);
}

template <class T, int Lo, int Hi>
void Compare(TModelDiff& d, const std::string& path, const TRangeArray<T, Lo, Hi>& a, const TRangeArray<T, Lo, Hi>& b)
{
    // Runs over the bounds declared in the type, and the path carries the array's own index, so an
    // array declared from 1 starts at "[1]". An entry that is itself an array adds a second index,
    // as in ".Joint.Resultants.Normal[7][0]".
    for (int i = Lo; i <= Hi; ++i) Compare(d, path + "[" + std::to_string(i) + "]", a[i], b[i]);
}

template <class T>
void Compare(TModelDiff& d, const std::string& path, const DynArray<T>& a, const DynArray<T>& b)
{
    // Recorded before the entries, so arrays of different length always leave a difference even
    // when the entries they share are equal.
    d.Leaf(path + ".Length", a.Length() == b.Length());
    // Stops at the shorter array, so no index runs past an end. With no masses on one side and two
    // on the other, ".Masses.Elem.Length" is the only difference reported for that array.
    for (int i = 0; i < a.Length() && i < b.Length(); ++i) Compare(d, path + "[" + std::to_string(i) + "]", a[i], b[i]);
}

// Compares what the references point to, not the pointers: two separate vectors with the same
// values are equal.
inline void Compare(TModelDiff& d, const std::string& path, const TVectorRef& a, const TVectorRef& b)
{
    d.Leaf(path + ".Exists", (a != nullptr) == (b != nullptr));
    // Nothing can be read through a null reference. Two absent vectors end here as equal; if only
    // one is absent, the entry just recorded is the difference.
    if (!a || !b) return;
    d.Leaf(path + ".NrOfElem", a->NrOfElem() == b->NrOfElem());
    bool equal = true;
    // These vectors count from 1, unlike the dynamic arrays above. Only the common part is
    // compared: {1, 2, 3} against {1, 2} differs in ".NrOfElem" while ".Values" is equal.
    for (Integer i = 1; i <= a->NrOfElem() && i <= b->NrOfElem(); ++i) {
        const double x = a->GetVal(i), y = b->GetVal(i);
        equal = equal && (x == y || (std::isnan(x) && std::isnan(y)));
    }
    // One entry for all the values, so a vector of many samples adds a single path and not one for
    // each value.
    d.Leaf(path + ".Values", equal);
}

// Defines the Compare overload of one record type. The list of F calls needs no separators because
// each F expands to a complete statement with its own semicolon.
#define COMPARE_FIELDS(Type, ...)                                                        \
    inline void Compare(TModelDiff& d, const std::string& path, const Type& a, const Type& b) \
    {                                                                                     \
        __VA_ARGS__                                                                       \
    }
// Relies on the names d, path, a and b of the function it is used in, which is why CompareModels
// uses the same ones. The field's name becomes the text of the path, so F(PosX) adds ".PosX". A
// field itself called F works too, since the macro is expanded only before a parenthesis.
#define F(f) Compare(d, path + "." #f, a.f, b.f);

// A record held directly as a field must have its line before the record that holds it, as TElev
// comes before TDimension, because these are ordinary functions that see only the overloads
// declared above them. A field added to a record needs an F in its line here.
COMPARE_FIELDS(TProgramVersion, F(Major) F(Minor) F(Release) F(Build))
COMPARE_FIELDS(TInformations, F(Titre) F(Barrage) F(Compagnie) F(Adresse) F(Ingenieur) F(Createur) F(date)
                                  F(Commentaires))
COMPARE_FIELDS(TElev, F(A) F(B) F(C) F(D) F(E) F(F) F(G) F(Fup) F(Fdown))
COMPARE_FIELDS(TDimension, F(L1) F(L2) F(L3) F(L4) F(Elev))
COMPARE_FIELDS(TMasses, F(PosX) F(Elev) F(HorMass) F(VertMass))
COMPARE_FIELDS(TMassesArray, F(count) F(Elem))
COMPARE_FIELDS(TAcc, F(horizontal) F(vertical) F(spectral))
COMPARE_FIELDS(TAccelerations, F(ReturnPeriod) F(Peak) F(Sust))
COMPARE_FIELDS(TDepthlimit, F(IsLimit) F(Limit))
COMPARE_FIELDS(TCoefficientSismique, F(te) F(WaterCompressibility) F(SlopeCorr) F(Depth))
COMPARE_FIELDS(TChopraCoeff, F(TDam) F(TRes) F(TDamRes) F(TDamResFound) F(Rr) F(Rf) F(Rw) F(Ap) F(e1) F(ef)
                                 F(er) F(e) F(M1) F(M11) F(L1) F(L11) F(B1) F(Fst) F(tranches) F(Hbarrage)
                                     F(Hreservoir) F(Alpha) F(FoundHystDamping) F(SlopeCorr))
COMPARE_FIELDS(TConcrete, F(fc) F(Ec) F(ft) F(mass))
COMPARE_FIELDS(TFoundation, F(UnitMass) F(Ef) F(cohesion) F(Angle) F(FailureAngle) F(ShearStrength)
                                F(StrengthFactor))
COMPARE_FIELDS(TDrainage, F(Code) F(Alternative) F(K1) F(K2) F(Xdrain) F(effectiveness) F(GalleryElev)
                              F(DrainOver) F(MaxElevation) F(CrackOver))
COMPARE_FIELDS(TSeismic, F(PseudoStatic) F(PseudoDynamic) F(Seismic1) F(Seismic2))
COMPARE_FIELDS(TCharges, F(Poids) F(Reservoir) F(SousPression) F(Sediment) F(Glace) F(Seisme) F(PostSeismic)
                             F(PostTension))
COMPARE_FIELDS(TPostTension, F(Tension) F(Position) F(Tension2) F(Angle) F(Elev) F(Position2) F(PostTensionType))
COMPARE_FIELDS(TReservoir, F(WaterWeight) F(NormalUp) F(NormalDn) F(FloodUp) F(FloodDn) F(PressureUp)
                               F(PressureDown) F(IceLoad) F(IceThickness) F(Sediment) F(SedWeight) F(SedAngle)
                                   F(WaveVelocity) F(SedModel) F(VertAccOnReservoir))
COMPARE_FIELDS(Tanglec, F(angle) F(c) F(MinStress) F(ShearCurve))
COMPARE_FIELDS(TProprietes, F(id) F(nom) F(fc) F(ft) F(peak) F(residual) F(MinStress) F(InUse))
COMPARE_FIELDS(TForce, F(PosX) F(Elev) F(HorForce) F(VertForce))
COMPARE_FIELDS(TForcesArray, F(count) F(Elem))
COMPARE_FIELDS(TCracking, F(Considered) F(InitiationSF) F(PropagationSF) F(NoTensionI) F(NoTensionP)
                              F(DynamicMagn) F(UpliftState) F(UpliftInDownStreamClosedCrack) F(RootMethod)
                                  F(RootAccuracy))
COMPARE_FIELDS(TLoadCombination,
               F(P) F(W) F(U) F(Hnu) F(Hnd) F(Hfu) F(Hfd) F(I) F(S) F(F) F(QH) F(QV) F(HDu) F(VDu) F(HDd)
                   F(VDd) F(SDh) F(SDv) F(QHp) F(QVp) F(HDup) F(VDup) F(HDdp) F(VDdp) F(SDhp) F(SDvp) F(EQ1)
                       F(EQs) F(EQv) F(HD1) F(HDs) F(EQ1p) F(EQsp) F(EQvp) F(HD1p) F(HDsp) F(EMc) F(EMcp)
                           F(Selected))
COMPARE_FIELDS(TUsualCombination, F(Selected) F(D) F(Hu) F(Hd) F(U) F(S) F(P) F(F) F(I))
COMPARE_FIELDS(TFloodCombination, F(Selected) F(D) F(Hu) F(Hd) F(U) F(S) F(F) F(P))
COMPARE_FIELDS(TSeismicCombination, F(Selected) F(D) F(Hu) F(Hd) F(U) F(S) F(F) F(P) F(I) F(Qh) F(Qv))
COMPARE_FIELDS(TCombinations, F(Usual) F(Flood) F(Seismic1) F(Seismic2) F(PostSeismic))
COMPARE_FIELDS(TFactors, F(Peak) F(Residual) F(Overturning) F(Uplifting) F(Tension) F(Compression))
COMPARE_FIELDS(TSafetyFactors, F(Usual) F(Flood) F(Seismic1) F(Seismic2) F(PostSeismic))
COMPARE_FIELDS(TUpDown, F(Up) F(Down))
COMPARE_FIELDS(TDrainEfficiency, F(Activated) F(AlphaIsOne) F(DrainDiameter) F(DrainSpacing) F(Joint))
COMPARE_FIELDS(TDebrisFlottant, F(Force) F(Elev) F(MaxElev) F(LoadCombination))
COMPARE_FIELDS(TXEPoint, F(X) F(Elev))
COMPARE_FIELDS(TGeometry, F(nUp) F(nDown) F(RockUp) F(RockDown) F(Up) F(Down))
COMPARE_FIELDS(TUpDownDynamic, F(Up) F(Down))
COMPARE_FIELDS(TPressure, F(x) F(p) F(Cr))
COMPARE_FIELDS(TJointStress, F(normal) F(shear) F(principal))
COMPARE_FIELDS(TResultants, F(Normal) F(Shear) F(Moment) F(Position))
COMPARE_FIELDS(TSlidingSafety, F(Peak) F(Residual))
COMPARE_FIELDS(TSafetyFactor, F(Sliding) F(Overturning) F(Uplifting) F(Tension) F(Compression))
COMPARE_FIELDS(TJoint, F(Elev) F(x1) F(x2) F(y1) F(y2) F(Length) F(Angle) F(Volume) F(mat) F(CrackLength)
                           F(Compression) F(Pressure) F(Stress) F(RockWedge) F(Resultants) F(SafetyFactor)
                               F(ClosedCrack))
COMPARE_FIELDS(Tjointload,
               F(Pc) F(Ph) F(Pv) F(Wv) F(UN) F(UF) F(HNu) F(HNd) F(HFu) F(HFd) F(VNu) F(VNd) F(VNc) F(VFu)
                   F(VFd) F(VFc) F(I) F(FD) F(Sv) F(Sh) F(FH) F(FV) F(FHa) F(FVa) F(Mv) F(Qh) F(Qv) F(HDu)
                       F(VDu) F(HDd) F(VDd) F(SDh) F(SDv) F(Mdh) F(Mdv) F(Qhp) F(Qvp) F(HDup) F(VDup) F(HDdp)
                           F(VDdp) F(SDhp) F(SDvp) F(Mdhp) F(Mdvp) F(EQ1) F(EQs) F(EQv) F(HD1) F(Hds) F(EM1)
                               F(EMs) F(EMc) F(Mqh1) F(Mqhs) F(Mqv) F(EQ1p) F(EQsp) F(EQvp) F(HD1p) F(Hdsp)
                                   F(EM1p) F(EMsp) F(EMcp) F(Mqh1p) F(Mqhsp) F(Mqvp) F(U) F(Uc) F(Xu) F(Xuc)
                                       F(PFactor) F(xPc) F(yPh) F(xPv) F(xW) F(yW) F(xUN) F(xUF) F(yHNu)
                                           F(yHNd) F(yHFu) F(yHFd) F(xVNu) F(xVNd) F(xVNc) F(xVFu) F(xVFd)
                                               F(xVFc) F(yI) F(yFD) F(xSv) F(ySh) F(yFH) F(xFV) F(yFHa)
                                                   F(xFVa) F(xMv) F(yQh) F(xQv) F(yHDu) F(xVDu) F(yHDd)
                                                       F(xVDd) F(ySDh) F(xSDv) F(yMdh) F(xMdv) F(yQhp)
                                                           F(xQvp) F(yHDup) F(xVDup) F(yHDdp) F(xVDdp)
                                                               F(ySDhp) F(xSDvp) F(yMdhp) F(xMdvp) F(yEQ1)
                                                                   F(yEQs) F(xEQv) F(yHD1) F(yHds) F(yEM1)
                                                                       F(yEMs) F(yEMc) F(yMqh1) F(yMqhs)
                                                                           F(xMqv) F(yEQ1p) F(yEQsp) F(xEQvp)
                                                                               F(yHD1p) F(yHdsp) F(yEM1p)
                                                                                   F(yEMsp) F(yEMcp) F(yMqh1p)
                                                                                       F(yMqhsp) F(xMqvp))
COMPARE_FIELDS(TStartingUplift, F(U) F(Uc) F(Xu) F(Xuc) F(PFactor) F(Pressure) F(UN) F(xUN) F(UF) F(xUF))
COMPARE_FIELDS(TStatistiques, F(Selection) F(NumeroParametre) F(Moyenne) F(Deviation) F(Maximum) F(Minimum)
                                  F(Distribution) F(NombreAnalyses) F(AnalysesDemandees) F(SauverParametres)
                                      F(SauverResultats) F(SauverInputCDF) F(SauverOutPutCDF) F(FichierInput)
                                          F(FichierOutput) F(FichierInCDF) F(FichierOutCDF) F(Combination)
                                              F(Resultats) F(OutputJoint) F(nPoints) F(FloodIncrease))
COMPARE_FIELDS(TStatResult, F(simulations) F(withoutValue) F(moyenne) F(deviation) F(minimum) F(maximum) F(performance) F(histogramme))
COMPARE_FIELDS(TUserDefinedPDF, F(number) F(elem))
COMPARE_FIELDS(TIncrementLoad, F(PerformAnalysis) F(Loading) F(StartValue) F(EndValue) F(IncrementValue)
                                   F(Combination) F(JointNumber) F(Resultats) F(SauverResultats) F(AnalysisSteps)
                                       F(FichierOutput))
COMPARE_FIELDS(TIncrementalResult, F(histogramme))

// A copy of the model with arrays of its own, which an analysis of the copy leaves as they are in
// the model (a plain copy shares them).
inline TParametres OwnCopy(const TParametres& model)
{
    TParametres copy = model;
    // Has to follow the assignment, which is what makes the copy share its arrays. The joints and
    // their loads are separated by the second call.
    OwnInputArrays(copy);
    OwnJointArrays(copy.Joint, copy.JointLoad);
    return copy;
}

// The whole model.
inline TModelDiff CompareModels(const TParametres& a, const TParametres& b)
{
    TModelDiff d;
    // Left empty, so every path begins with a dot, as in ".ModelGeometry", and callers must search
    // for it in that form.
    const std::string path;
    // The fields of the model record itself. When the size assertion above fails after a field is
    // added, the field needs its F here or in the line of its record; changing the expected size
    // alone would leave it uncompared.
    F(FileVersion) F(ModelGeometry) F(NJoints) F(NJointMaterials) F(NMasses) F(NForces) F(unites) F(DrawMode)
    F(Infos) F(gravity) F(Dim) F(Masses) F(Acc) F(CoeffSis) F(ChopraC) F(Concrete) F(Foundation) F(UpliftCode)
    F(UpliftLoad) F(Drain) F(Drainage) F(Charges) F(PostTension) F(Donnees) F(Joint) F(Reservoir)
    F(JointMaterials) F(JointLoad) F(StartingUplift) F(Force) F(Cracking) F(LoadCombination) F(Combination) F(SafetyFactors)
    F(ChopraCombination) F(SFComputations) F(Cracks) F(DrainEfficiency) F(DebrisFlottant) F(Statistiques)
    F(AnalysesStatistiques) F(StatPDF) F(StatCDF) F(StatResult) F(UserDefinedPDF) F(IncrementLoad)
    F(IncrementalResult) F(Geometry)
    return d;
}

#undef F
#undef COMPARE_FIELDS
