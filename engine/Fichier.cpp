/*
 * Converts a dam model to the byte image of its file and back, and lists its fields as text. The
 * group routines are templates over an Io, so writer, reader and lister share the order and
 * padding within a group. The order of the groups stands twice, in ModelBody for writing and
 * listing and in ReadModel with its version gates, and the two must agree. Saving builds the image
 * in memory and reads it back before writing it to disk; opening fills a separate model and
 * replaces the current one after the checks have passed.
 */
#include "engine/Fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/ModelBounds.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/Recovery.h"

// The first part of a warning: LectureFichier1_0 appends the text about the refused field and a
// full stop.
const char* const FileOutOfBoundsMessage = "The file is not opened. ";

namespace {

// ---- Field access shared by the writer, the reader and the listing -------------------------
//
// Each group of the file is one routine over an "Io" that either stores the fields into
// the file image (TFileWriter), takes them from it (TFileReader) or lists them
// (TFieldLister). The name of every field is given for the listing.

std::string Indexed(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// The bounds come from the array's type, both ends included, and no count goes into the file.
// Changing such a type therefore changes the layout and shifts what follows.
template <class Io, int Lo, int Hi>
void Doubles(Io& io, const std::string& name, TRangeArray<double, Lo, Hi>& a)
{
    for (int i = Lo; i <= Hi; ++i) io.F64(Indexed(name, i), a[i]);
}

// A flag takes one byte, and the reader refuses a byte other than 0 or 1. Callers add the padding
// behind the array, as it depends on the array's length.
template <class Io, int Lo, int Hi>
void Booleans(Io& io, const std::string& name, TRangeArray<bool, Lo, Hi>& a)
{
    for (int i = Lo; i <= Hi; ++i) io.Bool(Indexed(name, i), a[i]);
}

template <class Io>
void Infos(Io& io, TInformations& r)
{
    io.Str("Infos.Titre", r.Titre);
    io.Str("Infos.Barrage", r.Barrage);
    io.Str("Infos.Compagnie", r.Compagnie);
    io.Str("Infos.Adresse", r.Adresse);
    io.Str("Infos.Ingenieur", r.Ingenieur);
    io.Str("Infos.Createur", r.Createur);
    // Padding is part of the layout: the writer puts zeros, the reader skips the bytes and the
    // lister ignores them. Without this Pad the date and what follows would shift by two bytes.
    io.Pad(2);
    io.F64("Infos.date", r.date);
    io.Str("Infos.Commentaires", r.Commentaires);
}

// Thirteen doubles, the 104 bytes that MaxFileSize counts for this group. A field added to a group
// must be counted there too, or the largest permitted file would be turned away.
template <class Io>
void Dimension(Io& io, TDimension& r)
{
    io.F64("Dim.L1", r.L1);
    io.F64("Dim.L2", r.L2);
    io.F64("Dim.L3", r.L3);
    io.F64("Dim.L4", r.L4);
    io.F64("Dim.Elev.A", r.Elev.A);
    io.F64("Dim.Elev.B", r.Elev.B);
    io.F64("Dim.Elev.C", r.Elev.C);
    io.F64("Dim.Elev.D", r.Elev.D);
    io.F64("Dim.Elev.E", r.Elev.E);
    io.F64("Dim.Elev.F", r.Elev.F);
    io.F64("Dim.Elev.G", r.Elev.G);
    io.F64("Dim.Elev.Fup", r.Elev.Fup);
    io.F64("Dim.Elev.Fdown", r.Elev.Fdown);
}

// The four doubles make up the 32 bytes of MassRecordSize, with which ReadModel tests the number
// of masses before it sizes their array.
template <class Io>
void Mass(Io& io, int i, TMasses& r)
{
    const std::string n = Indexed("Masses.Elem", i);
    io.F64(n + ".PosX", r.PosX);
    io.F64(n + ".Elev", r.Elev);
    io.F64(n + ".HorMass", r.HorMass);
    io.F64(n + ".VertMass", r.VertMass);
}

template <class Io>
void Accelerations(Io& io, TAccelerations& r)
{
    io.I32("Acc.ReturnPeriod", r.ReturnPeriod);
    io.Pad(4);
    // The order of this list is the order in the file: the three values of Peak, then the three of
    // Sust.
    for (auto [name, acc] : {std::pair{"Acc.Peak", &r.Peak}, std::pair{"Acc.Sust", &r.Sust}}) {
        const std::string n = name;
        io.F64(n + ".horizontal", acc->horizontal);
        io.F64(n + ".vertical", acc->vertical);
        io.F64(n + ".spectral", acc->spectral);
    }
}

template <class Io>
void CoefficientSismique(Io& io, TCoefficientSismique& r)
{
    io.F64("CoeffSis.te", r.te);
    io.Bool("CoeffSis.WaterCompressibility", r.WaterCompressibility);
    // The last argument is the highest enumerator accepted. The reader refuses a byte above it;
    // the writer and the lister do not look at it.
    io.Enum("CoeffSis.SlopeCorr", r.SlopeCorr, scNoCorrection);
    io.Pad(6);
    io.Bool("CoeffSis.Depth.IsLimit", r.Depth.IsLimit);
    io.Pad(7);
    io.F64("CoeffSis.Depth.Limit", r.Depth.Limit);
}

template <class Io>
void ChopraCoeff(Io& io, TChopraCoeff& r)
{
    // The list fixes the order of 18 doubles and gives their names for the listing. Moving an
    // entry would still compile but would read existing files into the wrong fields.
    for (auto [name, v] : {std::pair{"TDam", &r.TDam}, {"TRes", &r.TRes}, {"TDamRes", &r.TDamRes},
                           {"TDamResFound", &r.TDamResFound}, {"Rr", &r.Rr}, {"Rf", &r.Rf},
                           {"Rw", &r.Rw}, {"Ap", &r.Ap}, {"e1", &r.e1}, {"ef", &r.ef}, {"er", &r.er},
                           {"e", &r.e}, {"M1", &r.M1}, {"M11", &r.M11}, {"L1", &r.L1},
                           {"L11", &r.L11}, {"B1", &r.B1}, {"Fst", &r.Fst}})
        io.F64(std::string("ChopraC.") + name, *v);
    io.I32("ChopraC.tranches", r.tranches);
    io.Pad(4);
    io.F64("ChopraC.Hbarrage", r.Hbarrage);
    io.F64("ChopraC.Hreservoir", r.Hreservoir);
    io.F64("ChopraC.Alpha", r.Alpha);
    io.I32("ChopraC.FoundHystDamping", r.FoundHystDamping);
    io.Enum("ChopraC.SlopeCorr", r.SlopeCorr, scNoCorrection);
    // Brings the group to 184 bytes: 144 for the doubles of the list, 8 for tranches and its
    // padding, 24 for three more doubles and 8 for the rest.
    io.Pad(3);
}

template <class Io>
void Concrete(Io& io, TConcrete& r)
{
    io.F64("Concrete.fc", r.fc);
    io.F64("Concrete.Ec", r.Ec);
    io.F64("Concrete.ft", r.ft);
    io.F64("Concrete.mass", r.mass);
}

template <class Io>
void Foundation(Io& io, TFoundation& r)
{
    io.F64("Foundation.UnitMass", r.UnitMass);
    io.F64("Foundation.Ef", r.Ef);
    io.F64("Foundation.cohesion", r.cohesion);
    io.F64("Foundation.Angle", r.Angle);
    io.F64("Foundation.FailureAngle", r.FailureAngle);
    io.Bool("Foundation.ShearStrength", r.ShearStrength);
    io.Pad(7);
    io.F64("Foundation.StrengthFactor", r.StrengthFactor);
}

template <class Io>
void Drainage(Io& io, TDrainage& r)
{
    io.Enum("Drainage.Code", r.Code, cFERC1999);
    io.Pad(3);
    io.I32("Drainage.Alternative", r.Alternative);
    io.F64("Drainage.K1", r.K1);
    io.F64("Drainage.K2", r.K2);
    io.F64("Drainage.Xdrain", r.Xdrain);
    io.F64("Drainage.effectiveness", r.effectiveness);
    io.F64("Drainage.GalleryElev", r.GalleryElev);
    io.Bool("Drainage.DrainOver", r.DrainOver);
    io.Pad(7);
    io.F64("Drainage.MaxElevation", r.MaxElevation);
    io.Enum("Drainage.CrackOver", r.CrackOver, cdNoDrain);
    io.Pad(7);
}

template <class Io>
void Charges(Io& io, TCharges& r)
{
    // Nine one-byte fields come first, so three bytes of padding put PostSeismic at offset 12 of
    // the group's 20 bytes.
    io.Bool("Charges.Poids", r.Poids);
    io.Bool("Charges.Reservoir", r.Reservoir);
    io.Bool("Charges.SousPression", r.SousPression);
    io.Bool("Charges.Sediment", r.Sediment);
    io.Bool("Charges.Glace", r.Glace);
    io.Bool("Charges.Seisme.PseudoStatic", r.Seisme.PseudoStatic);
    io.Bool("Charges.Seisme.PseudoDynamic", r.Seisme.PseudoDynamic);
    io.Enum("Charges.Seisme.Seismic1", r.Seisme.Seismic1, seDynamic);
    io.Enum("Charges.Seisme.Seismic2", r.Seisme.Seismic2, seDynamic);
    io.Pad(3);
    io.I32("Charges.PostSeismic", r.PostSeismic);
    io.Bool("Charges.PostTension", r.PostTension);
    io.Pad(3);
}

template <class Io>
void PostTension(Io& io, TPostTension& r)
{
    io.F64("PostTension.Tension", r.Tension);
    io.F64("PostTension.Position", r.Position);
    io.F64("PostTension.Tension2", r.Tension2);
    io.F64("PostTension.Angle", r.Angle);
    io.F64("PostTension.Elev", r.Elev);
    io.F64("PostTension.Position2", r.Position2);
    io.Enum("PostTension.PostTensionType", r.PostTensionType, ptPassive);
    io.Pad(7);
}

// The model keeps one array per quantity, the file one record per joint. Eight doubles and a
// 32-bit material number make the 68 bytes of JointRecordSize.
template <class Io>
void JointRecord(Io& io, TJoint& r, int j)
{
    io.F64(Indexed("Joint.Elev", j), r.Elev[j]);
    io.F64(Indexed("Joint.x1", j), r.x1[j]);
    io.F64(Indexed("Joint.x2", j), r.x2[j]);
    io.F64(Indexed("Joint.y1", j), r.y1[j]);
    io.F64(Indexed("Joint.y2", j), r.y2[j]);
    io.F64(Indexed("Joint.Angle", j), r.Angle[j]);
    io.F64(Indexed("Joint.Length", j), r.Length[j]);
    io.F64(Indexed("Joint.Volume", j), r.Volume[j]);
    io.I32(Indexed("Joint.mat", j), r.mat[j]);
}

// The material record; the older layout stops after InUse.
template <class Io>
void Material(Io& io, int i, TProprietes& r, bool olderLayout)
{
    const std::string n = Indexed("JointMaterials", i);
    io.I32(n + ".id", r.id);
    io.Str(n + ".nom", r.nom);
    io.F64(n + ".fc", r.fc);
    io.F64(n + ".ft", r.ft);
    io.F64(n + ".peak.angle", r.peak.angle);
    io.F64(n + ".peak.c", r.peak.c);
    io.F64(n + ".residual.angle", r.residual.angle);
    io.F64(n + ".residual.c", r.residual.c);
    io.F64(n + ".MinStress", r.MinStress);
    io.Bool(n + ".InUse", r.InUse);
    // The fields below take 8 + 8 + 1 + 1 = 18 bytes, the difference between the record sizes of
    // 90 and 72. For an older file ReadModel fills them in itself.
    if (olderLayout) return;
    io.F64(n + ".peak.MinStress", r.peak.MinStress);
    io.F64(n + ".residual.MinStress", r.residual.MinStress);
    io.Enum(n + ".peak.ShearCurve", r.peak.ShearCurve, scContinue);
    io.Enum(n + ".residual.ShearCurve", r.residual.ShearCurve, scContinue);
}

template <class Io>
void Reservoir(Io& io, TReservoir& r)
{
    for (auto [name, v] :
         {std::pair{"WaterWeight", &r.WaterWeight}, {"NormalUp", &r.NormalUp}, {"NormalDn", &r.NormalDn},
          {"FloodUp", &r.FloodUp}, {"FloodDn", &r.FloodDn}, {"PressureUp", &r.PressureUp},
          {"PressureDown", &r.PressureDown}, {"IceLoad", &r.IceLoad}, {"IceThickness", &r.IceThickness},
          {"Sediment", &r.Sediment}, {"SedWeight", &r.SedWeight}, {"SedAngle", &r.SedAngle},
          {"WaveVelocity", &r.WaveVelocity}})
        io.F64(std::string("Reservoir.") + name, *v);
    io.Enum("Reservoir.SedModel", r.SedModel, smActive);
    io.Bool("Reservoir.VertAccOnReservoir", r.VertAccOnReservoir);
    io.Pad(6);
}

template <class Io>
void Force(Io& io, int i, TForce& r)
{
    const std::string n = Indexed("Force.Elem", i);
    io.F64(n + ".PosX", r.PosX);
    io.F64(n + ".Elev", r.Elev);
    io.F64(n + ".HorForce", r.HorForce);
    io.F64(n + ".VertForce", r.VertForce);
}

template <class Io>
void Cracking(Io& io, TCracking& r)
{
    io.Bool("Cracking.Considered", r.Considered);
    io.Pad(7);
    Doubles(io, "Cracking.InitiationSF", r.InitiationSF);
    Doubles(io, "Cracking.PropagationSF", r.PropagationSF);
    Booleans(io, "Cracking.NoTensionI", r.NoTensionI);
    Booleans(io, "Cracking.NoTensionP", r.NoTensionP);
    io.Pad(2);
    io.F64("Cracking.DynamicMagn", r.DynamicMagn);
    // UpliftState may be 0, 1 or 2; the reader refuses a higher byte.
    for (int i = 1; i <= NLoadCases; ++i) io.U8(Indexed("Cracking.UpliftState", i), r.UpliftState[i], 2);
    io.Bool("Cracking.UpliftInDownStreamClosedCrack", r.UpliftInDownStreamClosedCrack);
    io.Enum("Cracking.RootMethod", r.RootMethod, rmBrent);
    io.Enum("Cracking.RootAccuracy", r.RootAccuracy, raFine);
    io.Pad(6);
}

template <class Io>
void LoadCombination(Io& io, TLoadCombination& r)
{
    // The 38 factors follow one another, each with its values for the load cases, so the file is
    // ordered by factor first and by case second.
    for (auto [name, a] :
         {std::pair{"P", &r.P}, {"W", &r.W}, {"U", &r.U}, {"Hnu", &r.Hnu}, {"Hnd", &r.Hnd},
          {"Hfu", &r.Hfu}, {"Hfd", &r.Hfd}, {"I", &r.I}, {"S", &r.S}, {"F", &r.F}, {"QH", &r.QH},
          {"QV", &r.QV}, {"HDu", &r.HDu}, {"VDu", &r.VDu}, {"HDd", &r.HDd}, {"VDd", &r.VDd},
          {"SDh", &r.SDh}, {"SDv", &r.SDv}, {"QHp", &r.QHp}, {"QVp", &r.QVp}, {"HDup", &r.HDup},
          {"VDup", &r.VDup}, {"HDdp", &r.HDdp}, {"VDdp", &r.VDdp}, {"SDhp", &r.SDhp},
          {"SDvp", &r.SDvp}, {"EQ1", &r.EQ1}, {"EQs", &r.EQs}, {"EQv", &r.EQv}, {"HD1", &r.HD1},
          {"HDs", &r.HDs}, {"EQ1p", &r.EQ1p}, {"EQsp", &r.EQsp}, {"EQvp", &r.EQvp},
          {"HD1p", &r.HD1p}, {"HDsp", &r.HDsp}, {"EMc", &r.EMc}, {"EMcp", &r.EMcp}})
        Doubles(io, std::string("LoadCombination.") + name, *a);
    Booleans(io, "LoadCombination.Selected", r.Selected);
    io.Pad(1);
}

// A combination: Selected, padding, then its factors in the order given.
template <class Io>
void CombinationFactors(Io& io, const std::string& name, bool& selected,
                        std::initializer_list<std::pair<const char*, double*>> factors)
{
    // Selected and its padding take 8 bytes, so a combination of eight factors fills 8 + 64 = 72
    // bytes.
    io.Bool(name + ".Selected", selected);
    io.Pad(7);
    for (auto [factor, v] : factors) io.F64(name + "." + factor, *v);
}

template <class Io>
void Combinations(Io& io, TCombinations& r)
{
    // The order of the factors differs between the combinations: Usual and PostSeismic store P
    // before F, Flood and the two seismic ones F before P. Making them alike would swap two
    // factors when an existing file is read.
    auto& u = r.Usual;
    CombinationFactors(io, "Combination.Usual", u.Selected,
                       {{"D", &u.D}, {"Hu", &u.Hu}, {"Hd", &u.Hd}, {"U", &u.U}, {"S", &u.S},
                        {"P", &u.P}, {"F", &u.F}, {"I", &u.I}});
    auto& f = r.Flood;
    CombinationFactors(io, "Combination.Flood", f.Selected,
                       {{"D", &f.D}, {"Hu", &f.Hu}, {"Hd", &f.Hd}, {"U", &f.U}, {"S", &f.S},
                        {"F", &f.F}, {"P", &f.P}});
    for (auto [name, s] : {std::pair{"Combination.Seismic1", &r.Seismic1}, {"Combination.Seismic2", &r.Seismic2}})
        CombinationFactors(io, name, s->Selected,
                           {{"D", &s->D}, {"Hu", &s->Hu}, {"Hd", &s->Hd}, {"U", &s->U},
                            {"S", &s->S}, {"F", &s->F}, {"P", &s->P}, {"I", &s->I},
                            {"Qh", &s->Qh}, {"Qv", &s->Qv}});
    auto& p = r.PostSeismic;
    CombinationFactors(io, "Combination.PostSeismic", p.Selected,
                       {{"D", &p.D}, {"Hu", &p.Hu}, {"Hd", &p.Hd}, {"U", &p.U}, {"S", &p.S},
                        {"P", &p.P}, {"F", &p.F}, {"I", &p.I}});
}

template <class Io>
void SafetyFactors(Io& io, TSafetyFactors& r)
{
    // Six factors for each of five combinations, 5 * 6 * 8 = 240 bytes, in the order of this list.
    for (auto [name, f] : {std::pair{"SafetyFactors.Usual", &r.Usual}, {"SafetyFactors.Flood", &r.Flood},
                           {"SafetyFactors.Seismic1", &r.Seismic1}, {"SafetyFactors.Seismic2", &r.Seismic2},
                           {"SafetyFactors.PostSeismic", &r.PostSeismic}}) {
        const std::string n = name;
        io.F64(n + ".Peak", f->Peak);
        io.F64(n + ".Residual", f->Residual);
        io.F64(n + ".Overturning", f->Overturning);
        io.F64(n + ".Uplifting", f->Uplifting);
        io.F64(n + ".Tension", f->Tension);
        io.F64(n + ".Compression", f->Compression);
    }
}

template <class Io>
void DrainEfficiency(Io& io, TDrainEfficiency& r)
{
    // No padding follows the two flags, so the doubles begin at offset 2 of the group. That works
    // because numbers are moved byte by byte and not through a pointer into the image.
    io.Bool("DrainEfficiency.Activated", r.Activated);
    io.Bool("DrainEfficiency.AlphaIsOne", r.AlphaIsOne);
    io.F64("DrainEfficiency.DrainDiameter", r.DrainDiameter);
    io.F64("DrainEfficiency.DrainSpacing", r.DrainSpacing);
}

template <class Io>
void Statistiques(Io& io, TStatistiques& r)
{
    Booleans(io, "Statistiques.Selection", r.Selection);
    io.Pad(1);
    for (int i = 1; i <= NRandomVariables; ++i)
        io.U16(Indexed("Statistiques.NumeroParametre", i), r.NumeroParametre[i]);
    io.Pad(6);
    Doubles(io, "Statistiques.Moyenne", r.Moyenne);
    Doubles(io, "Statistiques.Deviation", r.Deviation);
    Doubles(io, "Statistiques.Maximum", r.Maximum);
    Doubles(io, "Statistiques.Minimum", r.Minimum);
    // A distribution lies in 0..3, where 3 stands for a user-defined density. The values of such a
    // density are not in this group but come after it.
    for (int i = 1; i <= NRandomVariables; ++i)
        io.U8(Indexed("Statistiques.Distribution", i), r.Distribution[i], 3);
    io.Pad(1);
    io.I32("Statistiques.NombreAnalyses", r.NombreAnalyses);
    io.Bool("Statistiques.AnalysesDemandees", r.AnalysesDemandees);
    io.Bool("Statistiques.SauverParametres", r.SauverParametres);
    io.Bool("Statistiques.SauverResultats", r.SauverResultats);
    io.Bool("Statistiques.SauverInputCDF", r.SauverInputCDF);
    io.Bool("Statistiques.SauverOutPutCDF", r.SauverOutPutCDF);
    io.Str("Statistiques.FichierInput", r.FichierInput);
    io.Str("Statistiques.FichierOutput", r.FichierOutput);
    io.Str("Statistiques.FichierInCDF", r.FichierInCDF);
    io.Str("Statistiques.FichierOutCDF", r.FichierOutCDF);
    io.Pad(3);
    io.I32("Statistiques.Combination", r.Combination);
    Booleans(io, "Statistiques.Resultats", r.Resultats);
    io.Pad(1);
    io.I32("Statistiques.OutputJoint", r.OutputJoint);
    io.U16("Statistiques.nPoints", r.nPoints);
    io.Pad(2);
    io.F64("Statistiques.FloodIncrease", r.FloodIncrease);
}

template <class Io>
void DebrisFlottant(Io& io, TDebrisFlottant& r)
{
    io.F64("DebrisFlottant.Force", r.Force);
    io.F64("DebrisFlottant.Elev", r.Elev);
    io.F64("DebrisFlottant.MaxElev", r.MaxElev);
    Doubles(io, "DebrisFlottant.LoadCombination", r.LoadCombination);
}

template <class Io>
void IncrementLoad(Io& io, TIncrementLoad& r)
{
    io.Bool("IncrementLoad.PerformAnalysis", r.PerformAnalysis);
    io.Pad(3);
    io.I32("IncrementLoad.Loading", r.Loading);
    Doubles(io, "IncrementLoad.StartValue", r.StartValue);
    Doubles(io, "IncrementLoad.EndValue", r.EndValue);
    Doubles(io, "IncrementLoad.IncrementValue", r.IncrementValue);
    io.I32("IncrementLoad.Combination", r.Combination);
    io.I32("IncrementLoad.JointNumber", r.JointNumber);
    Booleans(io, "IncrementLoad.Resultats", r.Resultats);
    io.Bool("IncrementLoad.SauverResultats", r.SauverResultats);
    io.Pad(1);
    io.I32("IncrementLoad.AnalysisSteps", r.AnalysisSteps);
    io.Str("IncrementLoad.FichierOutput", r.FichierOutput);
}

// The whole file after its head, as this program writes it.
template <class Io>
void ModelBody(Io& io, TParametres& m)
{
    // The counts lead the body because the reader needs them to size the arrays and to know how
    // many records follow.
    io.I32("NJoints", m.NJoints);
    io.I32("NJointMaterials", m.NJointMaterials);
    io.I32("NMasses", m.NMasses);
    io.I32("NForces", m.NForces);
    io.Enum("unites", m.unites, US);
    io.Enum("DrawMode", m.DrawMode, dmTechnical);
    Infos(io, m.Infos);
    io.F64("gravity", m.gravity);
    Dimension(io, m.Dim);
    // Masses and forces are counted from 0, so NMasses records are stored. Joints and their
    // materials run from 0 up to and including their count, one record more.
    for (int i = 0; i < m.NMasses; ++i) Mass(io, i, m.Masses.Elem[i]);
    Accelerations(io, m.Acc);
    CoefficientSismique(io, m.CoeffSis);
    ChopraCoeff(io, m.ChopraC);
    Concrete(io, m.Concrete);
    Foundation(io, m.Foundation);
    io.Enum("UpliftCode", m.UpliftCode, cFERC1999);
    io.Enum("UpliftLoad", m.UpliftLoad, ulInternal);
    io.Bool("Drain", m.Drain);
    Drainage(io, m.Drainage);
    Charges(io, m.Charges);
    PostTension(io, m.PostTension);
    io.Flags("Donnees", m.Donnees);
    // Entry 0 is the base joint, so NJoints = 3 stores four records. The base joint is computed
    // again from the section when the file is opened.
    for (int j = 0; j <= m.NJoints; ++j) JointRecord(io, m.Joint, j);
    for (int i = 0; i <= m.NJointMaterials; ++i) Material(io, i, m.JointMaterials[i], false);
    Reservoir(io, m.Reservoir);
    for (int i = 0; i < m.NForces; ++i) Force(io, i, m.Force.Elem[i]);
    Cracking(io, m.Cracking);
    LoadCombination(io, m.LoadCombination);
    Combinations(io, m.Combination);
    SafetyFactors(io, m.SafetyFactors);
    io.Enum("ChopraCombination", m.ChopraCombination, ccAbs);
    io.Enum("SFComputations", m.SFComputations, sfShearFriction);
    for (int j = 0; j <= m.NJoints; ++j) {
        io.F64(Indexed("Cracks.Up", j), m.Cracks.Up[j]);
        io.F64(Indexed("Cracks.Down", j), m.Cracks.Down[j]);
    }
    DrainEfficiency(io, m.DrainEfficiency);
    Statistiques(io, m.Statistiques);
    for (int i = 1; i <= NRandomVariables; ++i) {
        // A density is stored just for a variable with distribution 3, as its number of values and
        // then the values. ReadModel makes the same test, so Distribution has to precede the
        // densities in the file.
        if (m.Statistiques.Distribution[i] != 3) continue;
        io.I32(Indexed("UserDefinedPDF.number", i), m.UserDefinedPDF.number[i]);
        for (int k = 0; k < m.UserDefinedPDF.number[i]; ++k)
            io.F64(Indexed(Indexed("UserDefinedPDF.elem", i), k), m.UserDefinedPDF.elem[i][k]);
    }
    DebrisFlottant(io, m.DebrisFlottant);
    IncrementLoad(io, m.IncrementLoad);
}

// A record copy whose arrays hold at least as many entries as the counts say, so that
// writing or listing an inconsistent model never reads outside an array (missing entries
// are written as zeros). Arrays that are long enough stay shared with the model.
TParametres WithCountedEntries(const TParametres& model)
{
    // The copy also lets the group routines take non-const references while the caller's model
    // stays as it is.
    TParametres m = model;
    // Arrays are lengthened, never cut, and a negative count changes nothing.
    auto atLeast = [](auto& a, Integer n) {
        if (a.Length() < n) a.SetLength(n);
    };
    // One more than NJoints, for the base joint at index 0.
    const Integer joints = m.NJoints + 1;
    TJoint& j = m.Joint;
    for (auto* a : {&j.Elev, &j.x1, &j.x2, &j.y1, &j.y2, &j.Angle, &j.Length, &j.Volume}) atLeast(*a, joints);
    atLeast(j.mat, joints);
    atLeast(m.Cracks.Up, joints);
    atLeast(m.Cracks.Down, joints);
    atLeast(m.JointMaterials, m.NJointMaterials + 1);
    atLeast(m.Masses.Elem, m.NMasses);
    atLeast(m.Force.Elem, m.NForces);
    // This test has to match the one in ModelBody, which visits exactly the densities lengthened
    // here.
    for (int i = 1; i <= NRandomVariables; ++i)
        if (m.Statistiques.Distribution[i] == 3) atLeast(m.UserDefinedPDF.elem[i], m.UserDefinedPDF.number[i]);
    return m;
}

// ---- Writer -------------------------------------------------------------------------------------

class TFileWriter {
public:
    // Output is appended to the caller's vector, which must outlive the writer; bytes already in
    // it stay.
    explicit TFileWriter(std::vector<Byte>& out) : FOut(out) {}

    void Bool(const std::string&, bool v) { Put(v ? 1 : 0); }
    // The highest value is not tested on writing. SaveModelFile meets a byte out of range when it
    // reads the image back.
    template <class E>
    void Enum(const std::string&, E v, E) { Put(static_cast<Byte>(v)); }
    void U8(const std::string&, Byte v, Byte) { Put(v); }
    void U16(const std::string&, Word v) { PutLittleEndian(v, 2); }
    // The cast to unsigned keeps the bits of a negative number, so -1 is stored as FF FF FF FF.
    void I32(const std::string&, Integer v) { PutLittleEndian(static_cast<Cardinal>(v), 4); }
    void F64(const std::string&, double v)
    {
        UInt64 bits;
        // The bits are copied, not converted to text or rounded, so a finite value comes back
        // exactly.
        std::memcpy(&bits, &v, 8);
        PutLittleEndian(bits, 8);
    }
    template <int N>
    void Str(const std::string&, const ShortString<N>& s)
    {
        // One length byte and then N bytes, zeros after the text: a string fills N + 1 bytes
        // whatever it holds, and the fields behind it keep their offsets.
        Put(s.Len);
        for (int i = 0; i < N; ++i) Put(i < s.Len ? static_cast<Byte>(s.Chars[i]) : 0);
    }
    void Flags(const std::string& name, const TDataSet& s) { I32(name, static_cast<Integer>(s.ToBits())); }
    void Pad(int n) { FOut.insert(FOut.end(), static_cast<size_t>(n), 0); }

private:
    void Put(Byte b) { FOut.push_back(b); }
    void PutLittleEndian(UInt64 v, int bytes)
    {
        // Shifting puts the lowest byte first whatever the byte order of the machine: 0x0102 is
        // stored as 02 01.
        for (int i = 0; i < bytes; ++i) Put(static_cast<Byte>(v >> (8 * i)));
    }
    std::vector<Byte>& FOut;
};

// ---- Reader -------------------------------------------------------------------------------------

// Content that does not make a model: a short file, a count out of bounds, a byte that is
// not a value of its type. Reported as a wrong file format; Field names the field whose value
// is refused, when one is.
class EWrongFormat : public std::runtime_error {
public:
    explicit EWrongFormat(std::string field = "") : std::runtime_error("wrong file format"), Field(std::move(field)) {}
    std::string Field;
};

// Walks through a file image with FPos at the next unread byte. Reads go through Need, so an image
// that ends too soon raises EWrongFormat instead of being read past its end. The bytes belong to
// the caller and must outlive the reader.
class TFileReader {
public:
    explicit TFileReader(const std::vector<Byte>& data) : FData(data) {}

    size_t Left() const { return FData.size() - FPos; }
    // Refuses a count outside 0..max or whose records of the given size cannot be in the
    // rest of the file.
    void CheckCount(const std::string& name, Integer count, Integer max, size_t recordSize) const
    {
        // The sign is tested before the cast, which would turn a negative count into a huge one. A
        // record size of 0 tests the range alone; otherwise 1000 records of 32 bytes need 32000
        // bytes left. Run before an array is sized, this keeps a false count from causing a large
        // allocation.
        if (count < 0 || count > max || static_cast<size_t>(count) * recordSize > Left()) throw EWrongFormat(name);
    }

    void Bool(const std::string& name, bool& v)
    {
        Byte b = Get();
        if (b > 1) throw EWrongFormat(name);
        v = b == 1;
    }
    template <class E>
    void Enum(const std::string& name, E& v, E last)
    {
        Byte b = Get();
        // last has to be the highest enumerator and the values have to run from 0 without gaps, or
        // the cast could give a value that names nothing.
        if (b > static_cast<Byte>(last)) throw EWrongFormat(name);
        v = static_cast<E>(b);
    }
    void U8(const std::string& name, Byte& v, Byte max)
    {
        v = Get();
        // v already holds the refused byte here, which does not matter because the image is
        // dropped after an EWrongFormat.
        if (v > max) throw EWrongFormat(name);
    }
    void U16(const std::string&, Word& v) { v = static_cast<Word>(GetLittleEndian(2)); }
    // Passing through the unsigned type brings FF FF FF FF back as -1.
    void I32(const std::string&, Integer& v) { v = static_cast<Integer>(static_cast<Cardinal>(GetLittleEndian(4))); }
    // A model holds finite numbers only: NaN or an infinity is no value of a field. The first
    // field that holds one is kept, for a bounded field is refused with its bounds.
    void F64(const std::string& name, double& v)
    {
        UInt64 bits = GetLittleEndian(8);
        std::memcpy(&v, &bits, 8);
        // Nothing is thrown yet, so that ReadImage can test the bounds first and refuse the name
        // kept here afterwards. A field without a name is kept as "?", because an empty FNotFinite
        // means that none was found.
        if (!std::isfinite(v) && FNotFinite.empty()) FNotFinite = name.empty() ? "?" : name;
    }
    const std::string& NotFinite() const { return FNotFinite; }
    template <int N>
    void Str(const std::string& name, ShortString<N>& s)
    {
        Byte length = Get();
        // N is the space the layout reserves, so a greater length cannot come from this layout and
        // would reach into the next field.
        if (length > N) throw EWrongFormat(name);
        Need(N);
        s.AssignBytes(std::string(reinterpret_cast<const char*>(FData.data() + FPos), length));
        // The position moves by N and not by length, since the writer fills the unused part with
        // zeros.
        FPos += N;
    }
    void Flags(const std::string&, TDataSet& s)
    {
        Integer bits;
        I32("", bits);
        // Only the bits of the flags that exist count.
        s = TDataSet::FromBits(static_cast<Cardinal>(bits) & ((1u << (daFloatingDebris + 1)) - 1));
    }
    void Pad(int n)
    {
        Need(static_cast<size_t>(n));
        // The skipped bytes are not compared with zero, so a file with other values in its padding
        // is still read.
        FPos += static_cast<size_t>(n);
    }

private:
    void Need(size_t n) const
    {
        if (Left() < n) throw EWrongFormat();
    }
    Byte Get()
    {
        Need(1);
        return FData[FPos++];
    }
    UInt64 GetLittleEndian(int bytes)
    {
        Need(static_cast<size_t>(bytes));
        UInt64 v = 0;
        // The byte is widened to 64 bits before the shift, because shifting an int by 32 or more,
        // as the upper half of a double needs, would be undefined.
        for (int i = 0; i < bytes; ++i) v |= UInt64{FData[FPos++]} << (8 * i);
        return v;
    }
    const std::vector<Byte>& FData;
    size_t FPos = 0;
    std::string FNotFinite;
};

// ---- Listing ------------------------------------------------------------------------------------

class TFieldLister {
public:
    using TOut = std::function<void(const std::string&, const std::string&)>;
    // Keeps a reference to the caller's callback, which must live as long as the lister.
    explicit TFieldLister(const TOut& out) : FOut(out) {}

    void Bool(const std::string& name, bool v) { FOut(name, v ? "true" : "false"); }
    // The listing shows the number of the enumerator, not its name, so it matches the byte in the
    // file.
    template <class E>
    void Enum(const std::string& name, E v, E) { FOut(name, std::to_string(static_cast<int>(v))); }
    void U8(const std::string& name, Byte v, Byte) { FOut(name, std::to_string(v)); }
    void U16(const std::string& name, Word v) { FOut(name, std::to_string(v)); }
    void I32(const std::string& name, Integer v) { FOut(name, std::to_string(v)); }
    void F64(const std::string& name, double v)
    {
        char text[32];
        // Gives the shortest text that reads back as the same double, whatever the locale, so 0.1
        // is listed as 0.1. Such a text has at most 24 characters, so the buffer of 32 suffices.
        auto result = std::to_chars(text, text + sizeof text, v);
        FOut(name, std::string(text, result.ptr));
    }
    template <int N>
    void Str(const std::string& name, const ShortString<N>& s) { FOut(name, Quoted(s.ToString())); }
    void Flags(const std::string& name, const TDataSet& s)
    {
        // The names are indexed by the flag's value, so a flag inserted into Tdata needs its name
        // at the same place here.
        static const char* const names[] = {
            "daChanged", "daGeometry", "daMasses", "daMaterials", "daFoundation", "daLiftjoints",
            "daResNormal", "daResFlood", "daResOvertop", "daIce", "daSediments", "daDrain",
            "daPostTension", "daForces", "daPseudoStatic", "daPseudoDynamic", "daCombination",
            "daCracking", "daAnalysed", "daFloatingDebris"};
        // Set flags are listed in the order of their values, as in [daGeometry,daDrain], and an
        // empty set as []. Once text is longer than the bracket a name is already there and a
        // comma is due.
        std::string text = "[";
        for (int i = daChanged; i <= daFloatingDebris; ++i)
            if (s.Contains(static_cast<Tdata>(i))) text += (text.size() > 1 ? "," : "") + std::string(names[i]);
        FOut(name, text + "]");
    }
    void Pad(int) {}

private:
    // In double quotes, shown as a name is shown (a backslash doubled, control characters
    // escaped, "\x0A", "\x7F", "\u0081"), a quote escaped too, so that every field stays on one
    // line and no two texts look the same.
    static std::string Quoted(const String& text)
    {
        std::string r = "\"";
        for (char c : ShownName(text).ToUtf8()) {
            if (c == '"') r += '\\';
            r += c;
        }
        return r + "\"";
    }
    const TOut& FOut;
};

// ---- File system --------------------------------------------------------------------------------

// Largest file the counts allow; anything bigger is not a model file.
constexpr size_t MaxFileSize =
    8 + 16 + 2 + 752 + 8 + 104 + size_t{MaxFileMasses} * 32 + 56 + 32 + 184 + 32 + 56 + 3 + 72 + 20 +
    56 + 4 + size_t{MaxFileJoints + 1} * (68 + 16) + size_t{MaxFileJointMaterials + 1} * 90 + 112 +
    size_t{MaxFileForces} * 32 + 160 + 2136 + 384 + 240 + 2 + 18 + 1568 +
    NRandomVariables * (4 + size_t{MaxFileDensityValues} * 8) + 80 + 456;

// The whole file: 0, else the system's error number of the failure to read it. A file that
// cannot be a model (a pipe, a device, a file bigger than the counts allow) is read as nothing.
int ReadModelBytes(const String& fileName, std::vector<Byte>& data)
{
    // Cleared first, so that an early return leaves no bytes of an earlier read in data.
    data.clear();
    const int fd = ::open(fileName.ToUtf8().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a pipe must not block the reader
    if (fd < 0) return errno;
    struct stat st {};
    // The status comes from the open descriptor, so it describes the file that is actually read
    // even if the name is given to another file meanwhile.
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    // A directory can be opened for reading, so it is made an error here rather than passing for
    // an empty file.
    if (!error && S_ISDIR(st.st_mode)) error = EISDIR;
    // Any other kind of file, or one that is too large, leaves data empty with an error of 0.
    // ReadImage then finds no head and reports a wrong format.
    if (!error && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= MaxFileSize) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // read may deliver fewer bytes than asked for, so the loop continues from done until the
        // size given by fstat is reached. A call interrupted by a signal is simply repeated.
        while (!error && done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
            else if (n == 0) data.resize(done);   // the file grew shorter while read
            else if (errno != EINTR) error = errno;
        }
    }
    ::close(fd);
    // After an error data may be partly filled, so the caller has to look at the number first.
    return error;
}

// ---- Reading the groups of a file -----------------------------------------------------------------

constexpr size_t JointRecordSize = 68;
// These sizes have to follow the group routines that read the records. One that is too small
// weakens the test of the count before the allocation; one that is too large could refuse a sound
// file.
constexpr size_t MaterialRecordSize = 90;
constexpr size_t OlderMaterialRecordSize = 72;
constexpr size_t MassRecordSize = 32;
constexpr size_t ForceRecordSize = 32;

// Fills the model image from the file image after its head, through the version gates.
void ReadModel(TFileReader& in, const TProgramVersion& version, TParametres& m)
{
    // The gates below compare this one number. A group that the file's version did not store is
    // skipped without reading a byte and keeps or gets default values.
    const Int64 v = version.Number();
    in.I32("NJoints", m.NJoints);
    in.I32("NJointMaterials", m.NJointMaterials);
    in.I32("NMasses", m.NMasses);
    in.I32("NForces", m.NForces);
    // The records do not follow directly, so just the ranges are tested here. The tests against
    // the bytes left come right before the arrays are sized.
    in.CheckCount("NJoints", m.NJoints, MaxFileJoints, 0);
    in.CheckCount("NJointMaterials", m.NJointMaterials, MaxFileJointMaterials, 0);
    in.CheckCount("NMasses", m.NMasses, MaxFileMasses, 0);
    in.CheckCount("NForces", m.NForces, MaxFileForces, 0);
    in.Enum("unites", m.unites, US);
    in.Enum("DrawMode", m.DrawMode, dmTechnical);
    Infos(in, m.Infos);
    in.F64("gravity", m.gravity);
    Dimension(in, m.Dim);

    in.CheckCount("NMasses", m.NMasses, MaxFileMasses, MassRecordSize);
    // count and NMasses describe the same list and have to be equal, as do the two counts of the
    // forces further down.
    m.Masses.count = m.NMasses;
    m.Masses.Elem.SetLength(m.NMasses);
    for (int i = 0; i < m.NMasses; ++i) Mass(in, i, m.Masses.Elem[i]);

    Accelerations(in, m.Acc);
    CoefficientSismique(in, m.CoeffSis);
    ChopraCoeff(in, m.ChopraC);
    in.CheckCount("ChopraC.tranches", m.ChopraC.tranches, MaxFileDivisions, 0);
    Concrete(in, m.Concrete);
    Foundation(in, m.Foundation);
    in.Enum("UpliftCode", m.UpliftCode, cFERC1999);
    in.Enum("UpliftLoad", m.UpliftLoad, ulInternal);
    in.Bool("Drain", m.Drain);
    Drainage(in, m.Drainage);
    Charges(in, m.Charges);
    PostTension(in, m.PostTension);
    in.Flags("", m.Donnees);

    // The base joint is counted as well: three lift joints need 4 * 68 = 272 bytes.
    in.CheckCount("NJoints", m.NJoints + 1, MaxFileJoints + 1, JointRecordSize);
    // Gives the arrays their entries 0 to NJoints, which JointRecord then fills by index.
    SizeJointArrays(m.Joint, m.JointLoad, m.NJoints);
    for (int j = 0; j <= m.NJoints; ++j) {
        JointRecord(in, m.Joint, j);
        // mat is an index into JointMaterials, whose entries run from 0 to NJointMaterials. It can
        // be tested here because that count came with the head of the body, before the materials
        // themselves.
        if (m.Joint.mat[j] < 0 || m.Joint.mat[j] > m.NJointMaterials)
            throw EWrongFormat(Indexed("Joint.mat", j));
    }

    // The older material layout is that of versions 1.0 to 1.4 with a release up to 2
    // (a 1.3.5 file already has the current layout).
    const bool olderMaterials = version.Major == 1 && version.Minor <= 4 && version.Release <= 2;
    // The record size follows the layout: a file of version 1.4.2 has records of 72 bytes, one of
    // 1.3.5 or 1.4.3 records of 90.
    in.CheckCount("NJointMaterials", m.NJointMaterials + 1, MaxFileJointMaterials + 1,
                  olderMaterials ? OlderMaterialRecordSize : MaterialRecordSize);
    SizeJointMaterials(m.JointMaterials, m.NJointMaterials);
    for (int i = 0; i <= m.NJointMaterials; ++i) {
        TProprietes& p = m.JointMaterials[i];
        Material(in, i, p, olderMaterials);
        if (olderMaterials) {
            // The older record has a single minimum stress. It becomes the one of the peak
            // strength, the residual one is 0 and both curves are scNonContinue.
            p.peak.MinStress = p.MinStress;
            p.residual.MinStress = 0;
            p.peak.ShearCurve = p.residual.ShearCurve = scNonContinue;
        }
    }

    // The silt angle is tested as soon as the group is read. The comparison is written as a
    // negation so that NaN, which fails both parts, is refused too.
    Reservoir(in, m.Reservoir);
    // A friction angle lies in 0..90 degrees; 90 and more would make the passive silt load
    // infinite.
    if (!(m.Reservoir.SedAngle >= 0 && m.Reservoir.SedAngle < 90)) throw EWrongFormat("Reservoir.SedAngle");
    in.CheckCount("NForces", m.NForces, MaxFileForces, ForceRecordSize);
    m.Force.count = m.NForces;
    m.Force.Elem.SetLength(m.NForces);
    for (int i = 0; i < m.NForces; ++i) Force(in, i, m.Force.Elem[i]);

    Cracking(in, m.Cracking);
    LoadCombination(in, m.LoadCombination);
    Combinations(in, m.Combination);
    SafetyFactors(in, m.SafetyFactors);
    in.Enum("ChopraCombination", m.ChopraCombination, ccAbs);
    // An older file has no byte for this choice and is taken as limit equilibrium; reading one
    // anyway would shift the fields that follow.
    if (v >= 1010000)
        in.Enum("SFComputations", m.SFComputations, sfShearFriction);
    else
        m.SFComputations = sfLimitEquilibrium;

    // Sized for older versions too, because OrderJointsHighestFirst rearranges the crack arrays
    // whether or not the file held them.
    SizeCracks(m.Cracks, m.NJoints);
    if (v >= 1020000)
        for (int j = 0; j <= m.NJoints; ++j) {
            in.F64(Indexed("Cracks.Up", j), m.Cracks.Up[j]);
            in.F64(Indexed("Cracks.Down", j), m.Cracks.Down[j]);
        }

    if (v >= 1030000) {
        DrainEfficiency(in, m.DrainEfficiency);
    } else {
        // A file from before this group gets fixed values. The two lengths are metric, so they are
        // converted for a model in US units.
        m.DrainEfficiency.Activated = false;
        m.DrainEfficiency.AlphaIsOne = true;
        m.DrainEfficiency.DrainDiameter = 0.1;
        m.DrainEfficiency.DrainSpacing = 2;
        if (m.unites == US) {
            ConvertLength(m.DrainEfficiency.DrainDiameter, 1);
            ConvertLength(m.DrainEfficiency.DrainSpacing, 1);
        }
    }
    // The per-joint part is not stored in the file; it just gets an entry for each joint, the base
    // included.
    m.DrainEfficiency.Joint.SetLength(m.NJoints + 1);

    // The defaults go in before the optional groups are read, so a file without those groups keeps
    // them. Set afterwards, they would wipe out what was read.
    SetStatisticsDefaults(m.Statistiques, m.DebrisFlottant, m.StatResult, m.UserDefinedPDF);
    SetIncrementalDefaults(m.IncrementLoad, m.IncrementalResult);
    if (v > 1999999) {
        Statistiques(in, m.Statistiques);
        in.CheckCount("Statistiques.NombreAnalyses", m.Statistiques.NombreAnalyses, MaxFileSimulations, 0);
        for (int i = 1; i <= NRandomVariables; ++i) {
            // Mirrors the density loop of ModelBody: a variable with another distribution has no
            // bytes here.
            if (m.Statistiques.Distribution[i] != 3) continue;
            const std::string density = Indexed("UserDefinedPDF.elem", i);
            // A reference, so the count goes straight into the model. It is tested at 8 bytes a
            // value before the array gets its length.
            Integer& number = m.UserDefinedPDF.number[i];
            in.I32("", number);
            in.CheckCount(density, number, MaxFileDensityValues, 8);
            m.UserDefinedPDF.elem[i].SetLength(number);
            for (int k = 0; k < number; ++k) in.F64(density, m.UserDefinedPDF.elem[i][k]);
            // Judged after the loop because the test needs the complete density.
            if (!IsUsableDensity(m.UserDefinedPDF.elem[i], number)) throw EWrongFormat(density);
        }
        DebrisFlottant(in, m.DebrisFlottant);
    }
    // The incremental settings came with version 1.4.2, before the groups above.
    if ((version.Major == 1 && version.Minor == 4 && version.Release > 1) || version.Major > 1 ||
        version.Minor > 4)
        IncrementLoad(in, m.IncrementLoad);
}

// The lift joints in the order elements k + 1 of a per-joint array take them from.
template <class T>
void Reorder(DynArray<T>& values, const std::vector<int>& order)
{
    // The values are first copied in their new order, since writing in place would overwrite
    // entries still needed. With the order 2, 3, 1 the entries a, b, c of joints 1 to 3 become b,
    // c, a; entry 0 is not touched.
    std::vector<T> before;
    for (int j : order) before.push_back(values[j]);
    for (size_t k = 0; k < order.size(); ++k) values[static_cast<int>(k) + 1] = before[k];
}

// The program keeps the lift joints highest first, joint 1 the highest, as the lift-joints window
// orders them and the drawings lay them out: a file holding them in another order is read in that
// one, each joint with its stored geometry, material and crack lengths, and the joints the studies
// report on follow their joints.  Joints at one elevation keep the file's order.
void OrderJointsHighestFirst(TParametres& m)
{
    // Holds the old joint numbers 1 to NJoints, so the base joint keeps its place at 0.
    std::vector<int> order(static_cast<size_t>(m.NJoints));
    std::iota(order.begin(), order.end(), 1);
    const DynArray<double>& elev = m.Joint.Elev;
    // Elevations of 100, 120 and 110 give the order 2, 3, 1. The comparison needs real numbers,
    // since NaN would break the ordering a sort relies on; ReadImage refuses non-finite values
    // before it comes here.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return elev[a] > elev[b]; });
    TJoint& joint = m.Joint;
    // Together with mat these are the per-joint arrays filled from the file. One left out would
    // keep the old numbering and mix the data of different joints. The sort is finished, so Elev
    // itself may now be rearranged.
    for (DynArray<double>* a : {&joint.Elev, &joint.x1, &joint.x2, &joint.y1, &joint.y2, &joint.Length, &joint.Angle,
                                &joint.Volume, &m.Cracks.Up, &m.Cracks.Down})
        Reorder(*a, order);
    Reorder(joint.mat, order);
    for (Integer* reported : {&m.Statistiques.OutputJoint, &m.IncrementLoad.JointNumber}) {
        // With the order 2, 3, 1 a study of joint 1 becomes one of joint 3. A number that is no
        // lift joint, such as 0, is not found and stays as it is.
        const auto at = std::find(order.begin(), order.end(), *reported);
        if (at != order.end()) *reported = static_cast<Integer>(at - order.begin()) + 1;
    }
}

// Outcome of reading the file into a model image.
enum class TReadOutcome { Read, Unreadable, OldVersion, WrongFormat, OutOfBounds };

// The model of a file image, with its base joint rebuilt from the section. A file whose layout
// is sound but with a length, elevation or level out of its bounds is refused with the text
// that names the field.
TReadOutcome ReadImage(const std::vector<Byte>& data, TParametres& image, std::string* refusedField = nullptr,
                       String* boundsText = nullptr)
{
    // The order of the steps matters. The bounds come first, so that a bounded field is reported
    // with its limits; other non-finite values are refused next; the sort and the base joint then
    // work on finite numbers.
    try {
        TFileReader in(data);
        TProgramVersion version;
        // The head is four 16-bit numbers. It is judged before the body, so an old file is turned
        // away without its bytes being taken for this layout.
        in.U16("", version.Major);
        in.U16("", version.Minor);
        in.U16("", version.Release);
        in.U16("", version.Build);
        if (version.Number() < 1000000) return TReadOutcome::OldVersion;
        ReadModel(in, version, image);
        std::string field;
        const String outOfBounds = FirstInputOutOfBounds(image, &field);
        if (!outOfBounds.IsEmpty()) {
            // Both outputs are optional: saving asks for the field's name, opening for the text.
            if (refusedField) *refusedField = field;
            if (boundsText) *boundsText = outOfBounds;
            return TReadOutcome::OutOfBounds;
        }
        if (!in.NotFinite().empty()) throw EWrongFormat(in.NotFinite());
        OrderJointsHighestFirst(image);
        // A section too large for its base joint to have a length is no dam.
        ComputeBaseJoint(image);
        if (!std::isfinite(image.Joint.Length[0]) || !std::isfinite(image.Joint.Angle[0])) throw EWrongFormat("Dim");
    } catch (const EWrongFormat& e) {
        // The name is empty when the image ended too soon, as Need throws without one. Other
        // exceptions, such as a failed allocation, pass on to the caller.
        if (refusedField) *refusedField = e.Field;
        return TReadOutcome::WrongFormat;
    }
    return TReadOutcome::Read;
}

// A file that cannot be read gives its system error number.
TReadOutcome ReadFileImage(const String& fileName, TParametres& image, String& boundsText, int& error)
{
    std::vector<Byte> data;
    error = ReadModelBytes(fileName, data);
    // The number is nonzero for this outcome alone, and the caller turns it into the text of the
    // warning.
    if (error) return TReadOutcome::Unreadable;
    return ReadImage(data, image, nullptr, &boundsText);
}

}  // namespace

// ---- Public routines ------------------------------------------------------------------------------

void EcritureFichier(std::vector<Byte>& file, TParametres& model)
{
    // Cleared in the caller's model before it is copied, so the flags in the file do not say
    // changed. SaveModelFile sets the flag again if the save fails.
    model.Donnees.Exclude(daChanged);
    TParametres m = WithCountedEntries(model);
    TFileWriter out(file);
    // The body is written with all its groups, so the version in the head has to pass every gate
    // of ReadModel; otherwise the reader would lose its place.
    const TProgramVersion& version = CurrentProgramVersion;
    out.U16("", version.Major);
    out.U16("", version.Minor);
    out.U16("", version.Release);
    out.U16("", version.Build);
    ModelBody(out, m);
}

bool SaveModelFile(const String& fileName, TParametres& model, String* refusedField, TSaveFailure* failure)
{
    // Remembered because EcritureFichier clears the flag long before it is known whether the file
    // can be written.
    const bool changed = model.Donnees.Contains(daChanged);
    bool ok = false;
    // Starts empty, so a refusal by the read-back leaves no system error in it.
    if (failure) *failure = TSaveFailure();
    try {
        std::vector<Byte> image;
        EcritureFichier(image, model);
        // A file this program could not open again is not written.
        TParametres readBack;
        std::string field;
        // The image goes through the code that opens files, so a bad count, enumerator, bound or
        // non-finite number stops the save here and a file already on disk is not touched.
        if (ReadImage(image, readBack, &field) != TReadOutcome::Read) {
            if (refusedField) *refusedField = String(field.c_str());
        } else {
            const TSaveFailure saved =
                WriteWholeFile(fileName, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
            if (failure) *failure = saved;
            ok = saved.Error == 0;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like an error of the system; the other exceptions just
        // make the result false.
        if (failure) *failure = {ENOMEM, SystemErrorText(ENOMEM), String()};
    } catch (const std::exception&) {
        ok = false;
    }
    // Set again only if it was set before, so a failed save does not mark an unchanged model as
    // changed.
    if (!ok && changed) model.Donnees.Include(daChanged);
    return ok;
}

void LectureFichier1_0(IDamFileHost& host, const String& fileName)
{
    // The host's flag is how this routine reports its result: it starts true and turns false on
    // the paths that deliver no model.
    host.SetProceedFlag(true);
    // The captions of the open documents are compared as file names. A match ends the routine
    // before the disk is read.
    for (int i = 0; i < host.DocumentCount(); ++i)
        if (SameFileName(host.DocumentCaption(i), fileName)) host.SetProceedFlag(false);
    if (!host.ProceedFlag()) {
        host.ShowWarning("file already opened!");
        return;
    }
    // A save that did not finish is undone before the file is read; one under way is waited for.
    if (const String refusal = RecoverRollbacks(fileName); !refusal.IsEmpty()) {
        host.ShowWarning(refusal + ".");
        host.SetProceedFlag(false);
        return;
    }
    try {
        TParametres& current = host.CurrentModel();
        // The file is read into a separate record, so a refused file leaves the current model as
        // it was.
        TParametres image;
        String boundsText;
        int error = 0;
        switch (ReadFileImage(fileName, image, boundsText, error)) {
        case TReadOutcome::Unreadable:
            host.ShowWarning("Unable to read the file " + ShownName(fileName) + ": " + SystemErrorText(error));
            host.SetProceedFlag(false);
            return;
        case TReadOutcome::OldVersion:
            host.ShowWarning("Dorva is unable to load the file");
            host.SetProceedFlag(false);
            return;
        case TReadOutcome::WrongFormat:
            host.ShowWarning("Wrong file format!");
            host.SetProceedFlag(false);
            return;
        case TReadOutcome::OutOfBounds:
            host.ShowWarning(FileOutOfBoundsMessage + boundsText + ".");
            host.SetProceedFlag(false);
            return;
        case TReadOutcome::Read:
            break;
        }
        // The older layouts have been brought to the current one by now, so the model takes the
        // program's version and not the file's.
        image.FileVersion = host.ProgramVersion();
        // The results of an analysis are not among the fields read, so a stored daAnalysed would
        // promise results that are not there.
        image.Donnees.Exclude(daAnalysed);
        image.Donnees.Exclude(daChanged);
        // What the file does not hold stays as a new record has it: nothing of the model
        // before reaches the model read.
        current = image;
    } catch (const std::exception&) {
        // Catches what ReadImage lets through, such as a failed allocation for the bytes or the
        // arrays.
        host.ShowWarning("Invalide file format - Error on open!");
        host.SetProceedFlag(false);
    }
}

void ListModelFields(const TParametres& model,
                     const std::function<void(const std::string& path, const std::string& value)>& out)
{
    // ModelBody needs a non-const model, and the copy keeps the caller's unchanged. Since the
    // writer runs the same routine, the listing follows the order of the file, without the version
    // head and the padding.
    TParametres m = WithCountedEntries(model);
    TFieldLister lister(out);
    ModelBody(lister, m);
}
