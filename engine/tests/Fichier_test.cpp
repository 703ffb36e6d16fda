/*
 * Checks how a model is written to a ".dam" file, read back and kept on disk when something goes
 * wrong. Tests build byte images, with the writer or field by field for older versions, change
 * bytes at offsets worked out apart from the writer, and hand them to the reader through a fixture
 * with its own folder and a headless host. The host collects warnings and a flag telling whether
 * its model was replaced; a refusal must give one warning and leave that model untouched. The last
 * tests block or kill saves and check what remains and what the next open recovers.
 */
#include "engine/Fichier.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "engine/tests/ModelSamples.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// ---- The file layout, written out independently of the writer ---------------------------------

// Sizes of the groups of a ".dam" file.
constexpr size_t HeadSize = 8, CountsSize = 16, InfosSize = 752, DimSize = 104, MassSize = 32,
                 AccSize = 56, CoeffSisSize = 32, ChopraSize = 184, ConcreteSize = 32,
                 FoundationSize = 56, DrainageSize = 72, ChargesSize = 20, PostTensionSize = 56,
                 JointSize = 68, MaterialSize = 90, OlderMaterialSize = 72, ReservoirSize = 112,
                 ForceSize = 32, CrackingSize = 160, LoadCombinationSize = 2136, CombinationSize = 384,
                 SafetySize = 240, CracksSize = 16, DrainEfficiencySize = 18, StatisticsSize = 1568,
                 DebrisSize = 80, IncrementSize = 456;

// Where each group starts in a current file with the given counts.
struct TOffsets {
    // The last member, end, is the offset just past the final group and so the size of a whole
    // file.
    size_t unites, infos, gravity, dim, masses, acc, coeffSis, chopra, concrete, foundation,
        upliftCode, drainage, charges, postTension, donnees, joints, materials, reservoir, forces,
        cracking, loadCombination, combination, safety, chopraCombination, cracks, drainEfficiency,
        statistics, densities, debris, increment, end;
};

// Adds up the group sizes in file order, so a group that grows moves what follows it. Joints,
// materials and cracks have one record more than their count, because index 0 is stored too;
// masses and forces have exactly their count. With 2 masses the accelerations start at 890 + 2 x
// 32 = 954.
TOffsets OffsetsFor(int nJoints, int nMaterials, int nMasses, int nForces, size_t densityBytes)
{
    TOffsets o{};
    o.unites = HeadSize + CountsSize;
    o.infos = o.unites + 2;
    o.gravity = o.infos + InfosSize;
    o.dim = o.gravity + 8;
    o.masses = o.dim + DimSize;
    o.acc = o.masses + MassSize * nMasses;
    o.coeffSis = o.acc + AccSize;
    o.chopra = o.coeffSis + CoeffSisSize;
    o.concrete = o.chopra + ChopraSize;
    o.foundation = o.concrete + ConcreteSize;
    o.upliftCode = o.foundation + FoundationSize;
    o.drainage = o.upliftCode + 3;
    o.charges = o.drainage + DrainageSize;
    o.postTension = o.charges + ChargesSize;
    o.donnees = o.postTension + PostTensionSize;
    o.joints = o.donnees + 4;
    o.materials = o.joints + JointSize * (nJoints + 1);
    o.reservoir = o.materials + MaterialSize * (nMaterials + 1);
    o.forces = o.reservoir + ReservoirSize;
    o.cracking = o.forces + ForceSize * nForces;
    o.loadCombination = o.cracking + CrackingSize;
    o.combination = o.loadCombination + LoadCombinationSize;
    o.safety = o.combination + CombinationSize;
    o.chopraCombination = o.safety + SafetySize;
    o.cracks = o.chopraCombination + 2;
    o.drainEfficiency = o.cracks + CracksSize * (nJoints + 1);
    o.statistics = o.drainEfficiency + DrainEfficiencySize;
    o.densities = o.statistics + StatisticsSize;
    o.debris = o.densities + densityBytes;
    o.increment = o.debris + DebrisSize;
    o.end = o.increment + IncrementSize;
    return o;
}

// The rich sample: 2 lift joints, materials 0..1, 2 masses, 2 forces, one density of 3 values.
const TOffsets Rich = OffsetsFor(2, 1, 2, 2, 4 + 3 * 8);

// Little-endian bytes appended field by field.
struct TImage {
    std::vector<Byte> bytes;
    void U8(int v) { bytes.push_back(static_cast<Byte>(v)); }
    void U16(int v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    // The cast to unsigned makes the shifts well defined for negative values: -1 becomes four
    // bytes of 0xFF.
    void I32(Integer v)
    {
        for (int i = 0; i < 4; ++i) U8((static_cast<Cardinal>(v) >> (8 * i)) & 0xFF);
    }
    void F64(double v)
    {
        UInt64 bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((bits >> (8 * i)) & 0xFF));
    }
    void F64s(std::initializer_list<double> values)
    {
        for (double v : values) F64(v);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // A length byte followed by a field of n bytes, zeros after the text, so Str(80, ...) takes 81
    // bytes whatever the text. The text may not be longer than n: the number of zeros is unsigned
    // and would wrap to a huge value.
    void Str(size_t n, const std::string& text)
    {
        U8(static_cast<int>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        Zeros(n - text.size());
    }
};

// Overwrites four bytes in place, low byte first, so the image keeps its size and later offsets
// stay valid. The offset must leave four bytes before the end; nothing checks it.
void Poke32(std::vector<Byte>& bytes, size_t offset, Integer v)
{
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<Byte>(static_cast<Cardinal>(v) >> (8 * i));
}

// Copied with memcpy because offsets need not be multiples of 8: a material record is 90 bytes
// long. It takes the machine's own byte order, which is the file's order on a little-endian
// machine.
void Poke64(std::vector<Byte>& bytes, size_t offset, double v)
{
    std::memcpy(bytes.data() + offset, &v, 8);
}

double Peek64(const std::vector<Byte>& bytes, size_t offset)
{
    double v;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

// Takes the model by value because the writer clears the changed flag in the model it is given.
// Comparing two images compares what the file stores of two models, which is how the tests tell
// that a model is unchanged.
std::vector<Byte> ImageOf(TParametres model)
{
    std::vector<Byte> bytes;
    EcritureFichier(bytes, model);
    return bytes;
}

// ---- Fixture: a folder of its own and a headless host --------------------------------------------

class ModelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run side by side apart. Removing the
        // folder first clears what an earlier run with the same id may have left behind.
        FDir = fs::temp_directory_path() / ("engmodel-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        Host.Model = DefaultModel();
        // The title and the spillway geometry make the open model differ from the samples that are
        // read, so a read that changes too much or too little shows up.
        Host.Model.Infos.Titre = "Current model";
        Host.Model.ModelGeometry = mgSpillway;
    }
    void TearDown() override { fs::remove_all(FDir); }

    String PathTo(const std::string& name) const { return String((FDir / name).string()); }

    String WriteBytes(const std::string& name, const std::vector<Byte>& bytes) const
    {
        std::ofstream out(FDir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return PathTo(name);
    }

    // Reads the bytes as a file; true when the host's model was replaced.
    bool Read(const std::vector<Byte>& bytes)
    {
        // The host adds to its warnings, so they are emptied before a read; otherwise a check for
        // exactly one warning would count those of earlier reads.
        Host.Warnings.clear();
        LectureFichier1_0(Host, WriteBytes("in.dam", bytes));
        return Host.ProceedFlag();
    }

    // Expects the file to be refused with the message, the current model untouched.
    void ExpectRefused(const std::vector<Byte>& bytes, const char* message, const std::string& what)
    {
        // The image covers only what the file stores. The copied elevations add a second check:
        // the copy shares its storage with the model's array, so SharesWith fails if a refused
        // read put another array there, even one with equal values.
        const std::vector<Byte> before = ImageOf(Host.Model);
        const DynArray<double> elevations = Host.Model.Joint.Elev;
        EXPECT_FALSE(Read(bytes)) << what;
        // An ASSERT, because the next line reads the first warning and there must be one. It
        // leaves this helper only, not the test that called it.
        ASSERT_EQ(Host.Warnings.size(), 1u) << what;
        EXPECT_EQ(Host.Warnings[0], message) << what;
        EXPECT_EQ(ImageOf(Host.Model), before) << what;
        EXPECT_TRUE(Host.Model.Joint.Elev.SharesWith(elevations)) << what;
    }

    fs::path FDir;
    TDamFileHostHeadless Host;
};

// ---- Writing and reading back ----------------------------------------------------------------------

TEST_F(ModelFile, DefaultModelRoundTripIsByteIdentical)
{
    TParametres model = DefaultModel();
    const std::vector<Byte> first = ImageOf(model);
    // With the counts at zero the file still holds one joint and one material record, those of the
    // base joint.
    EXPECT_EQ(first.size(), OffsetsFor(0, 0, 0, 0, 0).end);
    const std::vector<Byte> head{2, 0, 0, 0, 9, 0, 1, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), first.begin()));

    ASSERT_TRUE(SaveModelFile(PathTo("new.dam"), model));
    LectureFichier1_0(Host, PathTo("new.dam"));
    ASSERT_TRUE(Host.ProceedFlag());
    EXPECT_TRUE(Host.Warnings.empty());
    EXPECT_EQ(ImageOf(Host.Model), first);
}

TEST_F(ModelFile, RichModelRoundTrip)
{
    const TParametres model = RichModel();
    const std::vector<Byte> first = ImageOf(model);
    // The offsets used below hold only if the file has the expected size, so the test stops here
    // when it has not.
    ASSERT_EQ(first.size(), Rich.end);
    EXPECT_EQ(Peek64(first, Rich.gravity), 9.81);
    EXPECT_EQ(Peek64(first, Rich.dim + 32), 100);           // Dim.Elev.A
    EXPECT_EQ(Peek64(first, Rich.joints + JointSize), 150);  // Joint.Elev[1]
    // One length byte and eight characters come first, so this is the title's ninth character,
    // stored as a single byte.
    EXPECT_EQ(first[Rich.infos + 1 + 8], 0xE9);              // "é" in Windows-1252
    EXPECT_EQ(first[Rich.materials + MaterialSize + 4], 10);  // the name cut to 10 bytes

    ASSERT_TRUE(Read(first));
    const TParametres& read = Host.Model;
    // The two comparisons catch different mistakes. Equal images show that reading and writing
    // again loses nothing that was stored; equal fields against the source model show that the
    // writer did not drop a field, which both images would then lack alike.
    EXPECT_EQ(ImageOf(read), first);
    EXPECT_EQ(FieldsOf(read), FieldsOf(model));
    EXPECT_EQ(read.Infos.Titre.ToString(), model.Infos.Titre.ToString());
    EXPECT_EQ(read.JointMaterials[1].nom.ToString(), "Lift joint");
    EXPECT_EQ(read.Masses.count, 2);
    EXPECT_EQ(read.Force.count, 2);
    EXPECT_EQ(read.UserDefinedPDF.elem[4].Length(), 3);
    // The loads of the joints have no group in the file, so the reader must size such arrays
    // itself: 2 lift joints and the base joint make 3.
    EXPECT_EQ(read.DrainEfficiency.Joint.Length(), 3);
    EXPECT_EQ(read.JointLoad.Wv.Length(), 3);
    EXPECT_EQ(read.Joint.CrackLength.Up[7].Length(), 3);
}

TEST_F(ModelFile, ListingNamesEveryFieldOnce)
{
    std::vector<std::string> lines;
    ListModelFields(RichModel(), [&](const std::string& path, const std::string& value) {
        lines.push_back(path + " = " + value);
    });
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("Dim.Elev.A = 100"));
    EXPECT_TRUE(has("Joint.Elev[1] = 150"));
    EXPECT_TRUE(has("JointMaterials[1].nom = \"Lift joint\""));
    EXPECT_TRUE(has("Infos.Commentaires = \"line one\\x0D\\x0Aline two\""));
    EXPECT_TRUE(has("Drainage.effectiveness = 0.6666666666666666"));
    EXPECT_TRUE(has("UserDefinedPDF.elem[4][2] = 0.3"));
    EXPECT_TRUE(has("Reservoir.VertAccOnReservoir = true"));
    EXPECT_TRUE(has("Donnees = [daGeometry,daMasses,daMaterials,daLiftjoints,daForces,daFloatingDebris]"));
    EXPECT_EQ(lines.front(), "NJoints = 2");
    EXPECT_EQ(lines.back(), "IncrementLoad.FichierOutput = \"Incremental.out\"");
    // FieldsOf collects the listing in a map keyed by path, so a path listed twice would make the
    // map smaller than the list.
    EXPECT_EQ(FieldsOf(RichModel()).size(), lines.size());
}

TEST_F(ModelFile, ChangedFlagNeverStoredAnalysedNeverRead)
{
    TParametres model = RichModel();
    model.Donnees.Include(daChanged);
    model.Donnees.Include(daAnalysed);
    std::vector<Byte> bytes = ImageOf(model);  // the writer works on its own copy here
    std::vector<Byte> direct;
    EcritureFichier(direct, model);
    EXPECT_FALSE(model.Donnees.Contains(daChanged));  // cleared in the model itself
    EXPECT_EQ(bytes[Rich.donnees] & 1, 0);
    EXPECT_NE(bytes[Rich.donnees + 2] & 0x04, 0);  // daAnalysed, bit 18, is written

    // Of the four bits only daIce may survive. Changed and analysed are dropped as states of a
    // session, and bit 25 must not come through into the set either.
    Poke32(bytes, Rich.donnees, (1 << daChanged) | (1 << daAnalysed) | (1 << daIce) | (1 << 25));
    ASSERT_TRUE(Read(bytes));
    EXPECT_TRUE(Host.Model.Donnees == TDataSet{daIce});
}

// A file holding its lift joints in another order than highest first (a lowest-first file of an
// older tool) is read highest first: each joint keeps its stored geometry, material and crack
// lengths, joints at one elevation keep the file's order, and the joints the studies report on
// are the same joints.  Saved, the model reads back as it was read.
TEST_F(ModelFile, LiftJointsAreReadHighestFirstWithWhatBelongsToThem)
{
    TParametres file = RichModel();
    file.NJoints = 3;
    SizeJointArrays(file.Joint, file.JointLoad, 3);
    SizeCracks(file.Cracks, 3);
    // Joints 1 and 3 share the elevation 120, so a sort by elevation has a tie to settle; their
    // different angles and cracks show which of them is which afterwards.
    const double elevations[] = {120, 150, 120}, angles[] = {1, 2, 3}, ups[] = {0.1, 0.2, 0.3};
    for (int j = 1; j <= 3; ++j) {
        file.Joint.Elev[j] = elevations[j - 1];
        file.Joint.Angle[j] = angles[j - 1];
        file.Joint.mat[j] = 1;
        file.Cracks.Up[j] = ups[j - 1];
    }
    ComputeJointEnds(file);
    file.Statistiques.OutputJoint = 2;        // at 150
    file.IncrementLoad.JointNumber = 3;       // the second at 120
    ASSERT_TRUE(Read(ImageOf(file)));
    const TParametres& m = Host.Model;
    // Joint 2 at 150 comes first, then joints 1 and 3 at 120 in the file's order. The joint
    // numbers kept by the studies follow: number 2 becomes 1, and 3 stays 3.
    const int from[] = {2, 1, 3};   // the file's joint of each joint read
    for (int j = 1; j <= 3; ++j) {
        const int f = from[j - 1];
        EXPECT_EQ(m.Joint.Elev[j], file.Joint.Elev[f]) << j;
        EXPECT_EQ(m.Joint.Angle[j], file.Joint.Angle[f]) << j;
        EXPECT_EQ(m.Joint.x2[j], file.Joint.x2[f]) << j;
        EXPECT_EQ(m.Joint.Length[j], file.Joint.Length[f]) << j;
        EXPECT_EQ(m.Cracks.Up[j], file.Cracks.Up[f]) << j;
    }
    EXPECT_EQ(m.Statistiques.OutputJoint, 1);
    EXPECT_EQ(m.IncrementLoad.JointNumber, 3);
    EXPECT_EQ(m.Joint.Elev[0], 100);   // the base joint stays where it is
    // A model already in order must pass through unchanged, so saving and opening it repeatedly
    // cannot shuffle its joints.
    TParametres read = m;
    ASSERT_TRUE(Read(ImageOf(read)));
    EXPECT_EQ(FieldsOf(Host.Model), FieldsOf(read));
}

// Twin models of three lift joints, one stored highest first and one lowest first: at 150, 135
// and 120 (angles 5, -3 and 0), of the materials 2, 1 and 1, cracked upstream and downstream
// (0.1 / 0.2, 0.25 / 0.05, 0 / 0.3), the Monte-Carlo study on the joint at 150 and the
// incremental one on the joint at 120.  Read, they are one model, field by field.
TEST_F(ModelFile, TwinModelsStoredHighestAndLowestFirstAreReadAlike)
{
    auto twin = [](bool lowestFirst) {
        TParametres m = RichModel();
        m.NJointMaterials = 2;
        SizeJointMaterials(m.JointMaterials, 2);
        m.JointMaterials[2] = m.JointMaterials[1];
        m.JointMaterials[2].id = 8;
        m.JointMaterials[2].nom = "Weak lift";
        m.JointMaterials[2].ft = 500;
        m.NJoints = 3;
        SizeJointArrays(m.Joint, m.JointLoad, 3);
        SizeCracks(m.Cracks, 3);
        const struct {
            double Elev, Angle;
            Integer Mat;
            double Volume, Up, Down;
        } joints[] = {{150, 5, 2, 12.5, 0.1, 0.2}, {135, -3, 1, 0, 0.25, 0.05}, {120, 0, 1, 7, 0, 0.3}};
        for (int k = 1; k <= 3; ++k) {
            // Counts the table from its end for the lowest-first twin: k = 1 then takes row 2, the
            // joint at 120, and k = 3 takes row 0, the joint at 150.
            const auto& j = joints[lowestFirst ? 3 - k : k - 1];
            m.Joint.Elev[k] = j.Elev;
            m.Joint.Angle[k] = j.Angle;
            m.Joint.mat[k] = j.Mat;
            m.Joint.Volume[k] = j.Volume;
            m.Cracks.Up[k] = j.Up;
            m.Cracks.Down[k] = j.Down;
        }
        ComputeJointEnds(m);
        // The number differs between the twins because it must name the same joint, the one at
        // 150, which is stored third in one and first in the other.
        m.Statistiques.OutputJoint = lowestFirst ? 3 : 1;
        m.IncrementLoad.JointNumber = lowestFirst ? 1 : 3;
        return m;
    };
    ASSERT_TRUE(Read(ImageOf(twin(false))));
    const std::map<std::string, std::string> highestFirst = FieldsOf(Host.Model);
    ASSERT_TRUE(Read(ImageOf(twin(true))));
    const std::map<std::string, std::string> lowestFirst = FieldsOf(Host.Model);
    // Two fixed values keep the comparison honest: twins that were both read in the wrong order
    // would still equal each other. Material 2 belongs to the joint at 150, the downstream crack
    // of 0.3 to the one at 120.
    EXPECT_EQ(highestFirst.at("Joint.mat[1]"), "2");
    EXPECT_EQ(highestFirst.at("Cracks.Down[3]"), "0.3");
    ASSERT_EQ(lowestFirst.size(), highestFirst.size());
    for (const auto& [field, value] : highestFirst) EXPECT_EQ(lowestFirst.at(field), value) << field;
}

// What the file does not hold is taken from a new record, never from the model open before.
TEST_F(ModelFile, ReadingTakesNothingFromTheModelBefore)
{
    // These fields have no place in the file. They are filled here so that anything carried over
    // from the open model becomes visible after the read.
    Host.Model.Geometry.nUp = 3;
    Host.Model.Geometry.Up = {{1, 2}};
    Host.Model.StatPDF[2] = std::make_shared<TVector>(nullptr);
    Host.Model.AnalysesStatistiques[5] = std::make_shared<TVector>(nullptr);
    Host.Model.StatCDF[11] = std::make_shared<TVector>(nullptr);
    // Holding the old histogram keeps it alive, so a new one cannot be placed at the same address
    // and pass for the old one in the comparison below.
    const TVectorRef oldHistogram = Host.Model.StatResult.histogramme[1];
    ASSERT_TRUE(Read(ImageOf(RichModel())));
    EXPECT_EQ(Host.Model.ModelGeometry, mgGravity);
    EXPECT_EQ(Host.Model.Geometry.nUp, 0);
    EXPECT_TRUE(Host.Model.Geometry.Up.IsEmpty());
    EXPECT_EQ(Host.Model.StatPDF[2], nullptr);
    EXPECT_EQ(Host.Model.AnalysesStatistiques[5], nullptr);
    EXPECT_EQ(Host.Model.StatCDF[11], nullptr);
    EXPECT_NE(Host.Model.StatResult.histogramme[1], oldHistogram);  // always new defaults
    EXPECT_EQ(Host.Model.FileVersion.Number(), 2000901);
}

TEST_F(ModelFile, BaseJointIsRebuiltFromTheSection)
{
    // The loop below spares the last four bytes of the record, which hold the joint's material
    // number; a number outside the materials would have the file refused. The spoilt values are
    // finite but absurdly small, so none of them could be mistaken for a value of the section.
    std::vector<Byte> bytes = ImageOf(RichModel());
    // Spoil the stored base joint: every value of it is recomputed.
    for (size_t i = 0; i < JointSize - 4; ++i) bytes[Rich.joints + i] = 0x11;
    ASSERT_TRUE(Read(bytes));
    const TJoint& j = Host.Model.Joint;
    EXPECT_EQ(j.Elev[0], 100);
    EXPECT_EQ(j.x1[0], 0);
    EXPECT_EQ(j.y1[0], 100);
    EXPECT_EQ(j.x2[0], 60);
    EXPECT_EQ(j.y2[0], 95);
    // The joint runs 60 across and drops 5, from 100 to 95: 60 x 60 + 5 x 5 = 3625. The drop
    // toward downstream makes the angle negative, about -4.76 degrees.
    EXPECT_DOUBLE_EQ(j.Length[0], std::sqrt(3625.0));
    EXPECT_DOUBLE_EQ(j.Angle[0], std::atan(-5.0 / 60) * 180 / M_PI);
}

// ---- Files of older versions -----------------------------------------------------------------------

// A file of the given version as that version wrote it: one lift joint, materials 0 and 1,
// one mass, one force, imperial units.
std::vector<Byte> OlderFile(const TProgramVersion& version)
{
    const Int64 v = version.Number();
    // The release number is compared by itself and not as part of the whole version. So 1.2.5
    // already has the longer material records, while 1.4.2, a later version, still has the short
    // ones.
    const bool olderMaterials = version.Major == 1 && version.Minor <= 4 && version.Release <= 2;
    TImage f;
    f.U16(version.Major);
    f.U16(version.Minor);
    f.U16(version.Release);
    f.U16(version.Build);
    // In file order these are the counts of lift joints, joint materials, masses and forces, at
    // offsets 8, 12, 16 and 20.
    for (int count = 0; count < 4; ++count) f.I32(1);
    f.U8(US);
    f.U8(dmTechnical);
    f.Str(80, "Old dam");
    for (int i = 0; i < 5; ++i) f.Str(80, "");
    // Six texts of 81 bytes end at 486; two bytes of padding bring the number after them to 488, a
    // multiple of 8. With that number and the 256 bytes of the last text the group makes its 752
    // bytes.
    f.Zeros(2);
    f.F64(36000);
    f.Str(255, "");
    f.F64(32.2);
    f.F64s({200.0, 20, 150, 30, 300, 280, 310, 330, 360, 370, 395});  // L1..Elev.G
    f.F64(299);
    f.F64(294);
    f.F64s({10.0, 320, 5, 6});  // the mass
    // An integer and four bytes of padding, so that the six accelerations start at a multiple of
    // 8: 4 + 4 + 48 = 56 bytes. The last of them is 0.6, the value the test looks for.
    f.I32(1000);
    f.Zeros(4);
    for (int i = 1; i <= 6; ++i) f.F64(i / 10.0);
    f.Zeros(CoeffSisSize + ChopraSize);
    f.F64s({4000.0, 4e6, 400, 150});  // concrete
    f.Zeros(FoundationSize);
    f.U8(cFERC);
    f.U8(ulInternal);
    f.U8(1);
    f.Zeros(DrainageSize + ChargesSize + PostTensionSize);
    // The analysed bit is set on purpose: the test expects a set with the geometry alone after
    // reading.
    f.I32((1 << daGeometry) | (1 << daAnalysed));
    for (int j = 0; j < 2; ++j) {
        f.F64s({300.0 + 20 * j, 1, 2, 3, 4, 0, 5, 6});
        f.I32(j);
    }
    for (int i = 0; i < 2; ++i) {
        f.I32(i);
        f.Str(10, i == 0 ? "Base joint" : "Lift");
        f.F64s({3000.0, 100, 55, 2, 45, 1, 0.5 + i});  // ... MinStress
        f.U8(1);
        // The short record ends here: 4 + 11 + 7 x 8 + 1 = 72 bytes. The later one adds two
        // numbers and two curve bytes and makes 90, so reading one kind as the other would shift
        // whatever follows.
        if (!olderMaterials) {
            f.F64(0.25);
            f.F64(0.75);
            f.U8(scContinue);
            f.U8(scNonContinue);
        }
    }
    f.Zeros(ReservoirSize);
    f.F64s({15.0, 340, 7, -8});  // the force
    f.Zeros(CrackingSize + LoadCombinationSize + CombinationSize + SafetySize);
    f.U8(ccAbs);
    if (v >= 1010000) f.U8(sfShearFriction);
    // One pair for each stored joint, upstream and downstream: none for the base joint, 0.3 and
    // 0.1 for the lift joint.
    if (v >= 1020000)
        f.F64s({0.0, 0.0, 0.3, 0.1});
    if (v >= 1030000) {
        f.U8(1);
        f.U8(0);
        f.F64(0.5);
        f.F64(7);
    }
    // Only versions from 2.0 on hold the statistics and the debris. No density values stand
    // between the two groups, since no distribution in the zeros asks for a user density. The
    // number of analyses sits 500 bytes into its group.
    if (v > 1999999) {
        TImage s;
        s.Zeros(500);
        s.I32(777);  // NombreAnalyses
        s.Zeros(StatisticsSize - 504);
        f.bytes.insert(f.bytes.end(), s.bytes.begin(), s.bytes.end());
        f.F64(12);  // debris force
        f.Zeros(DebrisSize - 8);
    }
    // The incremental group came with 1.4.2, so 1.4.1 has none, while a larger minor or major
    // number has it whatever its release. It makes 1 + 3 + 4 + 192 + 256 = 456 bytes.
    if ((version.Major == 1 && version.Minor == 4 && version.Release > 1) || version.Major > 1 || version.Minor > 4) {
        f.U8(1);
        f.Zeros(3);
        f.I32(4);  // Loading
        f.Zeros(192);
        f.Str(255, "old.out");
    }
    return f.bytes;
}

struct TOlderVersion {
    // Apart from olderMaterials, which picks the short material record, a flag tells whether the
    // version's file holds that group. Where it does not, the test expects the defaults of a new
    // model.
    TProgramVersion version;
    bool olderMaterials, sfComputations, cracks, drainEfficiency, statistics, increment;
};

TEST_F(ModelFile, OlderVersionsPassThroughEveryGate)
{
    // Neighbouring rows straddle the conditions of the layout. 1.2.0 and 1.2.5 differ only in the
    // material records, 1.4.1 and 1.4.2 only in the incremental group; a condition moved by one
    // release would misread at least one row.
    const TOlderVersion versions[] = {
        {{1, 0, 0, 0}, true, false, false, false, false, false},
        {{1, 1, 0, 0}, true, true, false, false, false, false},
        {{1, 2, 0, 0}, true, true, true, false, false, false},
        {{1, 2, 5, 0}, false, true, true, false, false, false},
        {{1, 3, 5, 0}, false, true, true, true, false, false},
        {{1, 4, 1, 0}, true, true, true, true, false, false},
        {{1, 4, 2, 0}, true, true, true, true, false, true},
        {{1, 5, 0, 0}, false, true, true, true, false, true},
        {{2, 0, 9, 1}, false, true, true, true, true, true},
    };
    for (const auto& row : versions) {
        const TProgramVersion& ver = row.version;
        const std::string name = std::to_string(ver.Major) + "." + std::to_string(ver.Minor) + "." +
                                 std::to_string(ver.Release) + "." + std::to_string(ver.Build);
        ASSERT_TRUE(Read(OlderFile(ver))) << name;
        EXPECT_TRUE(Host.Warnings.empty()) << name;
        const TParametres& m = Host.Model;
        // Whatever version was read, the model in memory carries the current one.
        EXPECT_EQ(m.FileVersion.Number(), 2000901) << name;
        EXPECT_EQ(m.unites, US) << name;
        EXPECT_EQ(m.Infos.Titre.ToString(), "Old dam") << name;
        EXPECT_EQ(m.gravity, 32.2) << name;
        EXPECT_EQ(m.Dim.Elev.Fdown, 294) << name;
        EXPECT_EQ(m.Masses.Elem[0].Elev, 320) << name;
        EXPECT_EQ(m.Acc.Sust.spectral, 0.6) << name;
        EXPECT_EQ(m.Concrete.mass, 150) << name;
        EXPECT_EQ(m.UpliftLoad, ulInternal) << name;
        EXPECT_TRUE(m.Drain) << name;
        EXPECT_TRUE(m.Donnees == TDataSet{daGeometry}) << name;
        EXPECT_EQ(m.Joint.Elev[1], 320) << name;
        EXPECT_EQ(m.Joint.Length[1], 5) << name;
        EXPECT_EQ(m.Joint.mat[1], 1) << name;
        EXPECT_EQ(m.Joint.Elev[0], 300) << name;  // rebuilt from Dim
        // The file stores 2 here for the base joint; 200 is the section's L1, so the value shows
        // that the joint was rebuilt.
        EXPECT_EQ(m.Joint.x2[0], 200) << name;
        EXPECT_EQ(m.Force.Elem[0].VertForce, -8) << name;
        EXPECT_EQ(m.ChopraCombination, ccAbs) << name;

        const TProprietes& lift = m.JointMaterials[1];
        EXPECT_EQ(lift.nom.ToString(), "Lift") << name;
        EXPECT_EQ(lift.MinStress, 1.5) << name;
        // The short records hold a single minimum stress, 0.5 + 1 = 1.5 for the lift joint. It
        // becomes the peak value and the residual one is 0; the longer records bring their own
        // 0.25 and 0.75.
        EXPECT_EQ(lift.peak.MinStress, row.olderMaterials ? 1.5 : 0.25) << name;
        EXPECT_EQ(lift.residual.MinStress, row.olderMaterials ? 0 : 0.75) << name;
        EXPECT_EQ(lift.peak.ShearCurve, row.olderMaterials ? scNonContinue : scContinue) << name;
        EXPECT_EQ(lift.residual.ShearCurve, scNonContinue) << name;
        EXPECT_TRUE(lift.InUse) << name;

        EXPECT_EQ(m.SFComputations, row.sfComputations ? sfShearFriction : sfLimitEquilibrium) << name;
        EXPECT_EQ(m.Cracks.Up[1], row.cracks ? 0.3 : 0) << name;
        EXPECT_EQ(m.Cracks.Down[1], row.cracks ? 0.1 : 0) << name;
        const TDrainEfficiency& d = m.DrainEfficiency;
        EXPECT_EQ(d.Activated, row.drainEfficiency) << name;
        EXPECT_EQ(d.AlphaIsOne, !row.drainEfficiency) << name;
        // The defaults are 0.1 m and 2 m. The file is in imperial units, so they must arrive in
        // feet: 0.1 / 0.3048 is about 0.328 and 2 / 0.3048 about 6.56.
        EXPECT_DOUBLE_EQ(d.DrainDiameter, row.drainEfficiency ? 0.5 : 0.1 / 0.3048) << name;
        EXPECT_DOUBLE_EQ(d.DrainSpacing, row.drainEfficiency ? 7 : 2 / 0.3048) << name;
        EXPECT_EQ(d.Joint.Length(), 2) << name;

        EXPECT_EQ(m.Statistiques.NombreAnalyses, row.statistics ? 777 : 50000) << name;
        EXPECT_EQ(m.Statistiques.FichierInput.ToString(), row.statistics ? "" : "Statistic.in") << name;
        EXPECT_EQ(m.DebrisFlottant.Force, row.statistics ? 12 : 0) << name;
        // A group that is present but zero gives 0, and a missing one gives the default 2; the
        // reader must not confuse the two.
        EXPECT_EQ(m.DebrisFlottant.MaxElev, row.statistics ? 0 : 2) << name;
        EXPECT_EQ(m.IncrementLoad.Loading, row.increment ? 4 : 1) << name;
        EXPECT_EQ(m.IncrementLoad.PerformAnalysis, row.increment) << name;
        EXPECT_EQ(m.IncrementLoad.FichierOutput.ToString(), row.increment ? "old.out" : "Incremental.out")
            << name;
        EXPECT_EQ(m.StatResult.histogramme[22]->NrOfElem(), 1) << name;
    }
}

TEST_F(ModelFile, VersionBelowOneIsRefused)
{
    std::vector<Byte> bytes = ImageOf(RichModel());
    const std::vector<Byte> head{0, 0, 99, 0, 99, 0, 99, 0};  // 0.99.99.99
    std::copy(head.begin(), head.end(), bytes.begin());
    ExpectRefused(bytes, "Dorva is unable to load the file", "0.99.99.99");
}

// ---- Bad files ------------------------------------------------------------------------------------------

TEST_F(ModelFile, EmptyAndTruncatedFilesAreWrongFormat)
{
    const std::vector<Byte> whole = ImageOf(RichModel());
    // Every length in the head and the counts, a sample of the rest, and one byte before,
    // at and after the start of every group.
    std::vector<size_t> lengths;
    for (size_t length = 0; length < whole.size(); length += length < 64 ? 1 : 13) lengths.push_back(length);
    const TOffsets& o = Rich;
    for (size_t start : {o.unites, o.infos, o.gravity, o.dim, o.masses, o.acc, o.coeffSis, o.chopra,
                         o.concrete, o.foundation, o.upliftCode, o.drainage, o.charges, o.postTension,
                         o.donnees, o.joints, o.materials, o.reservoir, o.forces, o.cracking,
                         o.loadCombination, o.combination, o.safety, o.chopraCombination, o.cracks,
                         o.drainEfficiency, o.statistics, o.densities, o.debris, o.increment, o.end})
        for (size_t length : {start - 1, start, start + 1})
            if (length < whole.size()) lengths.push_back(length);
    // A file cut exactly where a group starts has only complete groups, and it is refused all the
    // same: the version tells which groups must be there. The whole length itself is left out
    // above, since that file is good.
    for (size_t length : lengths)
        ExpectRefused(std::vector<Byte>(whole.begin(), whole.begin() + static_cast<long>(length)),
                      "Wrong file format!", "first " + std::to_string(length) + " bytes");
}

TEST_F(ModelFile, RandomBytesAreRefused)
{
    // The fixed seed gives the same bytes in every run, so a round that fails can be repeated.
    std::mt19937 random(20261210);
    for (int round = 0; round < 200; ++round) {
        std::vector<Byte> bytes(random() % 20000);
        for (Byte& b : bytes) b = static_cast<Byte>(random());
        // A random head mostly claims a version far above the current one. The even rounds get a
        // current head, so that the random bytes also reach the reading of the groups.
        if (round % 2 == 0 && bytes.size() >= 8) {  // half of them with a current head
            const Byte head[] = {2, 0, 0, 0, 9, 0, 1, 0};
            std::copy(head, head + 8, bytes.begin());
        }
        bool oldHead = false;
        if (bytes.size() >= 8) {
            // The version number as the reader forms it, needed because a random head may by
            // chance stand below 1.0 and then gets the other message. Int64 is needed: a major
            // number of 65535 times 1000000 does not fit in 32 bits.
            Int64 v = (bytes[0] | bytes[1] << 8) * Int64{1000000} + (bytes[2] | bytes[3] << 8) * 10000 +
                      (bytes[4] | bytes[5] << 8) * 100 + (bytes[6] | bytes[7] << 8);
            oldHead = v < 1000000;
        }
        ExpectRefused(bytes, oldHead ? "Dorva is unable to load the file" : "Wrong file format!",
                      "round " + std::to_string(round));
    }
}

TEST_F(ModelFile, CountsOutOfBoundsAreWrongFormat)
{
    struct TCount {
        const char* what;
        size_t offset;
        Integer value;
    };
    // Three kinds of bad count: negative, just above its bound, and within the bound but more than
    // the file has bytes for. INT_MAX adds the arithmetic: the joints have one record more than
    // their count, a sum that does not fit in 32 bits. No count may lead to a large allocation or
    // a read past the end; the refusal is the same for them all.
    const TCount counts[] = {
        {"NJoints -1", 8, -1},
        {"NJoints above the bound", 8, MaxFileJoints + 1},
        {"NJoints huge", 8, INT_MAX},
        {"NJoints more than the file holds", 8, 500},
        {"NJointMaterials -1", 12, -1},
        {"NJointMaterials above the bound", 12, MaxFileJointMaterials + 1},
        {"NMasses -1", 16, -1},
        {"NMasses above the bound", 16, MaxFileMasses + 1},
        {"NMasses more than the file holds", 16, 1000},
        {"NForces -1", 20, -1},
        {"NForces more than the file holds", 20, 5000},
        {"density count -1", Rich.densities, -1},
        {"density count above the bound", Rich.densities, MaxFileDensityValues + 1},
        {"density count more than the file holds", Rich.densities, 5000},
        {"ChopraC.tranches -1", Rich.chopra + 144, -1},
        {"ChopraC.tranches above the bound", Rich.chopra + 144, MaxFileDivisions + 1},
        {"ChopraC.tranches huge", Rich.chopra + 144, INT_MAX},
        {"NombreAnalyses -1", Rich.statistics + 500, -1},
        {"NombreAnalyses above the bound", Rich.statistics + 500, MaxFileSimulations + 1},
        {"NombreAnalyses 2^31 - 1", Rich.statistics + 500, INT_MAX},
    };
    const std::vector<Byte> good = ImageOf(RichModel());
    for (const auto& c : counts) {
        std::vector<Byte> bytes = good;
        Poke32(bytes, c.offset, c.value);
        ExpectRefused(bytes, "Wrong file format!", c.what);
    }
}

TEST_F(ModelFile, DivisionsAndFrictionAnglesAtTheirBoundsAreRead)
{
    const std::vector<Byte> good = ImageOf(RichModel());
    // The bound itself is still read, while the test before has one more refused. Zero is accepted
    // as well.
    for (Integer divisions : {0, 11, 301, MaxFileDivisions}) {
        std::vector<Byte> bytes = good;
        Poke32(bytes, Rich.chopra + 144, divisions);
        ASSERT_TRUE(Read(bytes)) << divisions;
        EXPECT_EQ(Host.Model.ChopraC.tranches, divisions);
    }
    for (Integer simulations : {0, 1000, MaxFileSimulations}) {
        std::vector<Byte> bytes = good;
        Poke32(bytes, Rich.statistics + 500, simulations);
        ASSERT_TRUE(Read(bytes)) << simulations;
        EXPECT_EQ(Host.Model.Statistiques.NombreAnalyses, simulations);
    }
    for (double angle : {0.0, 0.001, 89.999}) {
        std::vector<Byte> bytes = good;
        Poke64(bytes, Rich.reservoir + 88, angle);
        ASSERT_TRUE(Read(bytes)) << angle;
        EXPECT_EQ(Host.Model.Reservoir.SedAngle, angle);
    }
}

TEST_F(ModelFile, SiltFrictionAngleThatIsNoAngleIsWrongFormat)
{
    const std::vector<Byte> good = ImageOf(RichModel());
    // The range is 0 up to but not including 90. A NaN compares false with both bounds, so a check
    // that only asks whether the angle lies outside would let it through.
    for (double angle : {90.0, 120.0, -0.001, -90.0, double(NAN), double(INFINITY)}) {
        std::vector<Byte> bytes = good;
        Poke64(bytes, Rich.reservoir + 88, angle);
        ExpectRefused(bytes, "Wrong file format!", "SedAngle " + std::to_string(angle));
    }
}

TEST_F(ModelFile, NumbersThatAreNotFiniteAreWrongFormat)
{
    // One floating-point field of every group; the field is checked to be where the row says
    // by reading a finite value there first. A length, elevation or level is refused with its
    // bounds, the message naming it as its dialog does.
    struct TField {
        const char* what;
        size_t offset;
        double (*value)(const TParametres&);
        // The field's name as the message shows it, for fields that have bounds. Null means that
        // the plain wrong-format message is expected.
        const char* bounded = nullptr;
    };
    const TField fields[] = {
        {"gravity", Rich.gravity, [](const TParametres& m) { return m.gravity; }},
        {"Infos.date", Rich.infos + 488, [](const TParametres& m) { return double(m.Infos.date); }},
        {"Dim.Elev.G", Rich.dim + 80, [](const TParametres& m) { return m.Dim.Elev.G; }, "Section geometry: elev. G"},
        {"Masses.Elem[1].VertMass", Rich.masses + MassSize + 24,
         [](const TParametres& m) { return m.Masses.Elem[1].VertMass; }},
        {"Acc.Peak.horizontal", Rich.acc + 8, [](const TParametres& m) { return m.Acc.Peak.horizontal; }},
        {"CoeffSis.Depth.Limit", Rich.coeffSis + 24, [](const TParametres& m) { return m.CoeffSis.Depth.Limit; },
         "Pseudo-static method: Depth limit"},
        {"ChopraC.Alpha", Rich.chopra + 168, [](const TParametres& m) { return m.ChopraC.Alpha; }},
        {"Concrete.ft", Rich.concrete + 16, [](const TParametres& m) { return m.Concrete.ft; }},
        {"Foundation.StrengthFactor", Rich.foundation + 48,
         [](const TParametres& m) { return m.Foundation.StrengthFactor; }},
        {"Drainage.K1", Rich.drainage + 8, [](const TParametres& m) { return m.Drainage.K1; }},
        {"PostTension.Tension", Rich.postTension, [](const TParametres& m) { return m.PostTension.Tension; }},
        {"Joint.x2[1]", Rich.joints + JointSize + 16, [](const TParametres& m) { return m.Joint.x2[1]; },
         "Lift joint 1: x of the downstream end"},
        {"JointMaterials[1].peak.c", Rich.materials + MaterialSize + 39,
         [](const TParametres& m) { return m.JointMaterials[1].peak.c; }},
        {"Reservoir.NormalUp", Rich.reservoir + 8, [](const TParametres& m) { return m.Reservoir.NormalUp; },
         "Reservoir operating level: Upstream elevation"},
        {"Force.Elem[1].HorForce", Rich.forces + ForceSize + 16,
         [](const TParametres& m) { return m.Force.Elem[1].HorForce; }},
        {"Cracking.InitiationSF[1]", Rich.cracking + 8,
         [](const TParametres& m) { return m.Cracking.InitiationSF[1]; }},
        {"LoadCombination.P[1]", Rich.loadCombination, [](const TParametres& m) { return m.LoadCombination.P[1]; }},
        {"Combination.Usual.D", Rich.combination + 8, [](const TParametres& m) { return m.Combination.Usual.D; }},
        {"SafetyFactors.Usual.Peak", Rich.safety, [](const TParametres& m) { return m.SafetyFactors.Usual.Peak; }},
        {"Cracks.Down[2]", Rich.cracks + 2 * CracksSize + 8, [](const TParametres& m) { return m.Cracks.Down[2]; }},
        {"DrainEfficiency.DrainDiameter", Rich.drainEfficiency + 2,
         [](const TParametres& m) { return m.DrainEfficiency.DrainDiameter; },
         "Computation of drain effectiveness: Drain diameter (d)"},
        {"Statistiques.Moyenne[1]", Rich.statistics + 40,
         [](const TParametres& m) { return m.Statistiques.Moyenne[1]; }},
        {"Statistiques.FloodIncrease", Rich.statistics + 1560,
         [](const TParametres& m) { return m.Statistiques.FloodIncrease; }, "Monte-Carlo simulations: flood level increase"},
        {"UserDefinedPDF.elem[4][1]", Rich.densities + 4 + 8,
         [](const TParametres& m) { return m.UserDefinedPDF.elem[4][1]; }},
        {"DebrisFlottant.Force", Rich.debris, [](const TParametres& m) { return m.DebrisFlottant.Force; }},
        {"IncrementLoad.EndValue[7]", Rich.increment + 64 + 48,
         [](const TParametres& m) { return m.IncrementLoad.EndValue[7]; }},
    };
    const std::vector<Byte> good = ImageOf(RichModel());
    for (const TField& f : fields) {
        std::vector<Byte> bytes = good;
        // First a finite value goes in and must come out of the named field. A wrong offset fails
        // here, instead of letting the refusals below pass on account of some other field.
        Poke64(bytes, f.offset, 1234.5);
        ASSERT_TRUE(Read(bytes)) << f.what;
        EXPECT_EQ(f.value(Host.Model), 1234.5) << f.what;
        // The successful read replaced the host's model. Putting a different one back lets the
        // refusals below show that the open model, and not a copy of the file's, is what remains.
        Host.Model = DefaultModel();
        Host.Model.Infos.Titre = "Current model";
        for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
            bytes = good;
            Poke64(bytes, f.offset, bad);
            const std::string message =
                f.bounded ? std::string(FileOutOfBoundsMessage) + f.bounded +
                                (std::isnan(bad) ? " is not a number." : " is infinite.")
                          : "Wrong file format!";
            ExpectRefused(bytes, message.c_str(), std::string(f.what) + " = " + std::to_string(bad));
        }
    }
}

TEST_F(ModelFile, ASectionTooLargeForItsBaseJointIsRefused)
{
    // The base joint runs from (0, A) to (L1, B): its length sqrt(L1^2 + (B - A)^2) must be a
    // number, and the section's lengths and elevations lie within their bounds.
    struct TSection {
        double L1, A, B;
        const char* refusal;
    };
    // The rows stand on both sides of the limits. 1e6 and -1e6 are the bounds and are still read.
    // Squared, 1e200 is beyond what a double holds and the length would be infinite; 1e-300
    // squared is 0 and the joint would have no length. 1e-30 squared is 1e-60, which a double
    // still holds, so that section is read. A null refusal marks a section that must be read.
    const TSection sections[] = {
        {1e6, -1e6, 95, nullptr},
        {1e150, 100, 100, "Section geometry: L1 = 1E150 m is not between 0 and 1000000 m."},
        {1e200, 100, 100, "Section geometry: L1 = 1E200 m is not between 0 and 1000000 m."},
        {10, -1e308, 1e308, "Section geometry: elev. A = -1E308 m is not between -1000000 and 1000000 m."},
        {1e-300, 0, 1e-300, "Section geometry: L1 = 1E-300 m is neither 0 nor at least 1E-30 m from 0."},
        {1e-30, 0, 1e-30, nullptr},
    };
    const std::vector<Byte> good = ImageOf(RichModel());
    for (const TSection& c : sections) {
        std::vector<Byte> bytes = good;
        Poke64(bytes, Rich.dim, c.L1);
        Poke64(bytes, Rich.dim + 32, c.A);
        Poke64(bytes, Rich.dim + 40, c.B);
        const std::string what = "L1 " + std::to_string(c.L1) + " A " + std::to_string(c.A);
        if (!c.refusal) {
            ASSERT_TRUE(Read(bytes)) << what;
            EXPECT_TRUE(std::isfinite(Host.Model.Joint.Length[0])) << what;
        } else {
            ExpectRefused(bytes, (FileOutOfBoundsMessage + std::string(c.refusal)).c_str(), what);
        }
    }
}

TEST_F(ModelFile, UserDensitiesThatCannotBeDrawnFromAreWrongFormat)
{
    struct TDensity {
        const char* what;
        Integer number;
        DynArray<double> values;
    };
    // To draw from a density it needs at least one value, none negative, and a sum above zero. The
    // second row of refusals has values but no sum; the third would sum to 0 and holds a negative
    // part too.
    const TDensity refused[] = {
        {"no values", 0, {}},
        {"all zeros", 3, {0.0, 0.0, 0.0}},
        {"a negative value", 3, {0.2, -0.5, 0.3}},
        {"a single zero", 1, {0.0}},
    };
    for (const TDensity& d : refused) {
        TParametres model = RichModel();
        model.UserDefinedPDF.number[4] = d.number;
        // EcritureFichier writes such a density as it stands, which is what makes this image
        // possible; SaveModelFile refuses the same model.
        model.UserDefinedPDF.elem[4] = d.values;
        ExpectRefused(ImageOf(model), "Wrong file format!", d.what);
    }
    const TDensity read[] = {
        {"one positive value", 1, {0.7}},
        {"zeros around a peak", 3, {0.0, 1.0, 0.0}},
    };
    for (const TDensity& d : read) {
        TParametres model = RichModel();
        model.UserDefinedPDF.number[4] = d.number;
        model.UserDefinedPDF.elem[4] = d.values;
        ASSERT_TRUE(Read(ImageOf(model))) << d.what;
        EXPECT_EQ(Host.Model.UserDefinedPDF.number[4], d.number) << d.what;
    }
    // A row that does not draw from a user density stores none, whatever it holds.
    TParametres model = RichModel();
    model.Statistiques.Distribution[4] = 1;
    model.UserDefinedPDF.elem[4] = {0.0, 0.0, 0.0};
    EXPECT_TRUE(Read(ImageOf(model)));
}

TEST_F(ModelFile, BytesThatAreNoValueOfTheirTypeAreWrongFormat)
{
    struct TByteCase {
        const char* what;
        size_t offset;
        Byte value;
    };
    // Most rows hold the first value past the valid ones: 2 for a flag or a choice of two, 4 for a
    // choice of four, 81 as the length of a text of at most 80 bytes. Taken unchecked, such a byte
    // would leave a variable with a value its type does not have, or a text reaching into the next
    // field.
    const TByteCase cases[] = {
        {"unites", Rich.unites, 2},
        {"DrawMode", Rich.unites + 1, 2},
        {"Titre length", Rich.infos, 81},
        {"CoeffSis.WaterCompressibility", Rich.coeffSis + 8, 2},
        {"CoeffSis.SlopeCorr", Rich.coeffSis + 9, 4},
        {"ChopraC.SlopeCorr", Rich.chopra + 180, 4},
        {"Foundation.ShearStrength", Rich.foundation + 40, 2},
        {"UpliftCode", Rich.upliftCode, 6},
        {"UpliftLoad", Rich.upliftCode + 1, 2},
        {"Drain", Rich.upliftCode + 2, 255},
        {"Drainage.Code", Rich.drainage, 6},
        {"Drainage.CrackOver", Rich.drainage + 64, 4},
        {"Charges.Seisme.Seismic1", Rich.charges + 7, 2},
        {"PostTension.PostTensionType", Rich.postTension + 48, 2},
        {"material name length", Rich.materials + 4, 11},
        {"material InUse", Rich.materials + 71, 2},
        {"material peak.ShearCurve", Rich.materials + 88, 2},
        {"Reservoir.SedModel", Rich.reservoir + 104, 4},
        {"Cracking.UpliftState[1]", Rich.cracking + 144, 3},
        {"Cracking.RootMethod", Rich.cracking + 152, 2},
        {"Cracking.RootAccuracy", Rich.cracking + 153, 3},
        {"LoadCombination.Selected[7]", Rich.loadCombination + 2134, 2},
        {"ChopraCombination", Rich.chopraCombination, 4},
        {"SFComputations", Rich.chopraCombination + 1, 2},
        {"DrainEfficiency.Activated", Rich.drainEfficiency, 2},
        {"Statistiques.Distribution[1]", Rich.statistics + 488, 4},
        {"IncrementLoad.Resultats[10]", Rich.increment + 193, 2},
    };
    const std::vector<Byte> good = ImageOf(RichModel());
    for (const auto& c : cases) {
        std::vector<Byte> bytes = good;
        bytes[c.offset] = c.value;
        ExpectRefused(bytes, "Wrong file format!", c.what);
    }
}

TEST_F(ModelFile, MaterialIndexOutsideTheMaterialsIsWrongFormat)
{
    const std::vector<Byte> good = ImageOf(RichModel());
    // The sample has materials 0 and 1, so 2 is the first number without a material. The number
    // follows the eight values of 8 bytes in a joint's record, hence the 64 below.
    for (Integer mat : {-1, 2, 1000}) {
        std::vector<Byte> bytes = good;
        Poke32(bytes, Rich.joints + 2 * JointSize + 64, mat);
        ExpectRefused(bytes, "Wrong file format!", "mat " + std::to_string(mat));
    }
    std::vector<Byte> bytes = good;
    Poke32(bytes, 12, 0);  // joints use material 1, but only material 0 would exist
    ExpectRefused(bytes, "Wrong file format!", "NJointMaterials 0");
}

// For the life of the scope the process has no file handle left: the next file it opens fails
// with "Too many open files".
class NoFreeFileHandles {
public:
    // An opened file gets the lowest free number, and the soft limit forbids numbers from the
    // limit up. If /dev/null gets 5, closing it and setting the limit to 5 leaves 0 to 4, which
    // are in use, so the next open fails. Files already open go on working. Closing one of them
    // inside the scope would free a number again.
    NoFreeFileHandles()
    {
        ::getrlimit(RLIMIT_NOFILE, &FBefore);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        struct rlimit limit = FBefore;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Lowering left the hard limit as it was, so the soft one can be raised again without special
    // rights.
    ~NoFreeFileHandles() { ::setrlimit(RLIMIT_NOFILE, &FBefore); }
    // Copying is ruled out because a copy would restore the limit when it ends, while the original
    // scope is still running.
    NoFreeFileHandles(const NoFreeFileHandles&) = delete;
    NoFreeFileHandles& operator=(const NoFreeFileHandles&) = delete;

private:
    struct rlimit FBefore {};
};

// A file that cannot be read is named with the system's reason: a missing file, a folder, a file
// the user may not read (Ben's, only its owner may read; Ana reads it where the tests run as the
// superuser), a process without a free file handle. A file read that holds no model is a wrong
// format. The current model stays as it was.
TEST_F(ModelFile, AFileThatCannotBeReadIsNamedWithTheSystemsReason)
{
    const String model = WriteBytes("model.dam", ImageOf(RichModel()));
    const String unreadable = WriteBytes("unreadable.dam", ImageOf(RichModel()));
    // Permission bits do not stop the superuser. Where the tests run as one, the file is given to
    // another user and read by a third; otherwise taking away the permissions from one's own file
    // is enough.
    ASSERT_EQ(::chmod(unreadable.ToUtf8().c_str(), 0600), 0);
    if (CanActAsOtherUsers()) ASSERT_EQ(::chown(unreadable.ToUtf8().c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    else ASSERT_EQ(::chmod(unreadable.ToUtf8().c_str(), 0), 0);
    const String text = WriteBytes("text.dam", std::vector<Byte>{'n', 'o', ' ', 'd', 'a', 'm'});
    enum TWay { Plainly, AsAnotherUser, WithoutFileHandles };
    const struct {
        String File;
        TWay Way;
        String Message;
    } cases[] = {
        {PathTo("absent.dam"), Plainly, "Unable to read the file " + PathTo("absent.dam") + ": No such file or directory"},
        {String(FDir.string()), Plainly, "Unable to read the file " + String(FDir.string()) + ": Is a directory"},
        {unreadable, AsAnotherUser, "Unable to read the file " + unreadable + ": Permission denied"},
        {model, WithoutFileHandles, "Unable to read the file " + model + ": Too many open files"},
        {text, Plainly, "Wrong file format!"},
    };
    // The one warning of a refused file that left the model as it was.
    const std::vector<Byte> before = ImageOf(Host.Model);
    // Gives back the warning only if the read was refused with exactly one and the model's image
    // stayed the same. Otherwise it returns a text that equals no expected message, so a single
    // comparison covers all three conditions.
    const auto warning = [&](const String& file) {
        Host.Warnings.clear();
        LectureFichier1_0(Host, file);
        const bool refused = !Host.ProceedFlag() && Host.Warnings.size() == 1 && ImageOf(Host.Model) == before;
        return refused ? Host.Warnings[0] : String("read, or not one warning");
    };
    for (const auto& c : cases) {
        if (c.Way == AsAnotherUser && CanActAsOtherUsers()) {
            // The comparison is made while acting as the other user and comes back as 0 or 1, the
            // result RunAsUser passes on.
            const auto asAna = [&] { return warning(c.File) == c.Message ? 0 : 1; };
            EXPECT_EQ(RunAsUser(TTestUsers::Ana, TTestUsers::AnaGroup, {}, asAna), 0) << c.Message;
        } else if (c.Way == WithoutFileHandles) {
            // Its scope is this branch: once the check is made the limit is lifted, so the
            // following case can open its file.
            const NoFreeFileHandles handles;
            EXPECT_EQ(warning(c.File), c.Message);
        } else {
            EXPECT_EQ(warning(c.File), c.Message);
        }
    }
}

TEST_F(ModelFile, FilesThatCannotBeModelsAreNotLoaded)
{
    // Far bigger than the largest model the counts allow (a sparse file).
    const String big = WriteBytes("big.dam", ImageOf(RichModel()));
    // The start of the file stays a complete, valid model and only a hole of zeros is added up to
    // 64 MB. The refusal must therefore come from the size, before the content is taken for a
    // model.
    fs::resize_file(FDir / "big.dam", 64u << 20);
    // A pipe nobody writes to must not block the reader.
    ASSERT_EQ(::mkfifo((FDir / "pipe.dam").c_str(), 0600), 0);
    for (const String& name : {big, PathTo("pipe.dam")}) {
        Host.Warnings.clear();
        LectureFichier1_0(Host, name);
        EXPECT_FALSE(Host.ProceedFlag());
        ASSERT_EQ(Host.Warnings.size(), 1u);
        EXPECT_EQ(Host.Warnings[0], "Wrong file format!");
    }
}

// A host that fails while the model is handed over.
class TFailingHost : public TDamFileHostHeadless {
public:
    // Everything else is inherited, so warnings and the flag are still recorded and only the
    // request for the current model fails.
    TParametres& CurrentModel() override { throw std::runtime_error("no model"); }
};

TEST_F(ModelFile, AnExceptionWhileReadingIsReported)
{
    TFailingHost host;
    // The file is good, so the host's exception is the only thing that can go wrong. It must not
    // leave the reader but end as one warning with the flag down.
    LectureFichier1_0(host, WriteBytes("good.dam", ImageOf(RichModel())));
    EXPECT_FALSE(host.ProceedFlag());
    ASSERT_EQ(host.Warnings.size(), 1u);
    EXPECT_EQ(host.Warnings[0], "Invalide file format - Error on open!");
}

// ---- Files already open ----------------------------------------------------------------------------------

TEST_F(ModelFile, AFileOpenInADocumentIsRefused)
{
    const String path = WriteBytes("open.dam", ImageOf(RichModel()));
    fs::create_directories(FDir / "sub");
    fs::create_symlink(FDir / "open.dam", FDir / "link.dam");
    // Three spellings of one file: its plain path, a path that goes through a subfolder and back,
    // and a symbolic link. Comparing the texts would miss the last two, so the files themselves
    // must be compared.
    const std::string sameFile[] = {(FDir / "open.dam").string(), (FDir / "sub" / ".." / "open.dam").string(),
                                    (FDir / "link.dam").string()};
    for (const auto& caption : sameFile) {
        // The open file stands second in the list, so finding that the first document is another
        // file must not end the search.
        Host.Documents = {String("/elsewhere/other.dam"), String(caption)};
        const std::vector<Byte> before = ImageOf(Host.Model);
        Host.Warnings.clear();
        LectureFichier1_0(Host, path);
        EXPECT_FALSE(Host.ProceedFlag()) << caption;
        ASSERT_EQ(Host.Warnings.size(), 1u) << caption;
        EXPECT_EQ(Host.Warnings[0], "file already opened!");
        EXPECT_EQ(ImageOf(Host.Model), before);
    }
    // Linux file names differ by letter case: another file.
    const String upper = WriteBytes("OPEN.dam", ImageOf(RichModel()));
    Host.Documents = {path};
    Host.Warnings.clear();
    LectureFichier1_0(Host, upper);
    EXPECT_TRUE(Host.ProceedFlag());
    EXPECT_TRUE(Host.Warnings.empty());
}

// ---- Saving ---------------------------------------------------------------------------------------------

TEST_F(ModelFile, SavingReplacesTheFileOnlyWhenComplete)
{
    TParametres model = RichModel();
    model.Donnees.Include(daChanged);
    const String path = WriteBytes("model.dam", {1, 2, 3});
    fs::permissions(FDir / "model.dam", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveModelFile(path, model));
    EXPECT_FALSE(model.Donnees.Contains(daChanged));
    std::ifstream in(FDir / "model.dam", std::ios::binary);
    const std::vector<Byte> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, ImageOf(model));
    // The file had the mode 0640 before; a save that puts a new file in its place must carry it
    // over instead of taking the process's default.
    EXPECT_EQ(fs::status(FDir / "model.dam").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);  // no leftovers
}

TEST_F(ModelFile, AReadOnlyFileIsNotReplaced)
{
    // The tests may run as the superuser, whom permissions do not stop: the file must be kept
    // by the save itself.
    const std::vector<Byte> old{1, 2, 3};
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                                 fs::perms::owner_read, fs::perms::none}) {
        // The folder is made anew for each mode, because the read-only file of the round before
        // could not be written again and its link would still be there.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        const String path = WriteBytes("model.dam", old);
        fs::permissions(FDir / "model.dam", mode);
        fs::create_symlink(FDir / "model.dam", FDir / "link.dam");
        // Saving through the link must look at the mode of the file it leads to. The link itself
        // must also survive, which the count of two entries confirms.
        for (const String& name : {path, PathTo("link.dam")}) {
            TParametres model = RichModel();
            model.Donnees.Include(daChanged);
            EXPECT_FALSE(SaveModelFile(name, model)) << name;
            EXPECT_TRUE(model.Donnees.Contains(daChanged));
            std::ifstream in(FDir / "model.dam", std::ios::binary);
            const std::vector<Byte> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, old) << name;
            EXPECT_EQ(fs::status(FDir / "model.dam").permissions(), mode) << name;
            EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 2);  // no leftovers
        }
    }
}

TEST_F(ModelFile, AModelWhoseFileCouldNotBeOpenedAgainIsNotSaved)
{
    // Each with the field the refusal names.
    struct TChange {
        const char* what;
        void (*change)(TParametres&);
        const char* field;
    };
    // Each change is one the reader refuses, so a file holding it would be lost to the user. The
    // save must find it before touching the disk and name the field as the listing of the model's
    // fields does, down to the index.
    const TChange changes[] = {
        {"a number that is not a number", [](TParametres& m) { m.Concrete.fc = NAN; }, "Concrete.fc"},
        {"an infinite number", [](TParametres& m) { m.Force.Elem[1].HorForce = -INFINITY; }, "Force.Elem[1].HorForce"},
        {"a section too large", [](TParametres& m) { m.Dim.L1 = 1e200; }, "Dim.L1"},
        {"a level out of bounds", [](TParametres& m) { m.Reservoir.FloodUp = -2e6; }, "Reservoir.FloodUp"},
        {"a silt angle of 90 degrees", [](TParametres& m) { m.Reservoir.SedAngle = 90; }, "Reservoir.SedAngle"},
        {"a user density of zeros", [](TParametres& m) { m.UserDefinedPDF.elem[4] = {0.0, 0.0, 0.0}; },
         "UserDefinedPDF.elem[4]"},
        {"too many simulations", [](TParametres& m) { m.Statistiques.NombreAnalyses = INT_MAX; },
         "Statistiques.NombreAnalyses"},
    };
    for (const TChange& c : changes) {
        const String path = WriteBytes("model.dam", {1, 2, 3});
        TParametres model = RichModel();
        c.change(model);
        model.Donnees.Include(daChanged);
        String field;
        EXPECT_FALSE(SaveModelFile(path, model, &field)) << c.what;
        EXPECT_EQ(field.ToUtf8(), c.field) << c.what;
        EXPECT_TRUE(model.Donnees.Contains(daChanged)) << c.what;
        // The three old bytes are still there: the check comes before the old file is opened for
        // writing. For a new name no file may appear, not even an empty one.
        EXPECT_EQ(fs::file_size(FDir / "model.dam"), 3u) << c.what;
        EXPECT_FALSE(SaveModelFile(PathTo("new.dam"), model)) << c.what;
        EXPECT_FALSE(fs::exists(FDir / "new.dam")) << c.what;
    }
}

// A model saved keeps what its file had. As Ben of the group Dams: a colleague's model in the
// group's folder keeps its owner, group and permissions; his own model in a folder he may not
// write is saved in place; a model with a second name is seen new by both names; a name of 250
// bytes is saved, new and again.
TEST_F(ModelFile, AModelIsSavedAsItsFileWas)
{
    // Changing a file's owner and acting as someone else need the superuser, so the test is
    // skipped for ordinary users.
    if (!CanActAsOtherUsers()) GTEST_SKIP() << "only the superuser can act as the users Ana and Ben here";
    const fs::path group = FDir / "group", anas = FDir / "anas";
    fs::create_directories(group);
    fs::create_directories(anas);
    ASSERT_EQ(::chown(group.c_str(), TTestUsers::Ana, TTestUsers::Dams), 0);
    ASSERT_EQ(::chmod(group.c_str(), 0775), 0);
    ASSERT_EQ(::chown(anas.c_str(), TTestUsers::Ana, TTestUsers::AnaGroup), 0);
    ASSERT_EQ(::chown(FDir.c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    const TempFolder bensData;   // where "his own.dam", in a folder he may not write, keeps its rollback file
    ASSERT_EQ(::chown(bensData.Path().c_str(), TTestUsers::Ben, TTestUsers::BenGroup), 0);
    const EnvScope data("XDG_DATA_HOME", bensData.Path().c_str());
    // 246 letters and the extension make 250 bytes, close to the usual limit of 255 for a name. A
    // temporary name made by adding more than five bytes to it could not be created.
    const std::string longName = std::string(246, 'd') + ".dam";
    // The rows rule out one way of saving after another. A new file put in place of the old would
    // belong to the saving user in the first row, could not be created in the second, and would
    // leave the second name with the old content in the third.
    const struct {
        std::string Name, OtherName;   // the other name: a hard link made to the file
        uid_t Owner;
        gid_t Group;
        mode_t Mode;
    } cases[] = {{"group/colleague's.dam", "", TTestUsers::Ana, TTestUsers::Dams, 0664},
                 {"anas/his own.dam", "", TTestUsers::Ben, TTestUsers::BenGroup, 0644},
                 {"two names.dam", "second name.dam", TTestUsers::Ben, TTestUsers::BenGroup, 0640},
                 {longName, "", TTestUsers::Ben, TTestUsers::BenGroup, 0600}};
    TParametres model = RichModel();
    const std::vector<Byte> image = ImageOf(model);
    for (const auto& c : cases) {
        const String path = WriteBytes(c.Name, {1, 2, 3});
        ASSERT_EQ(::chown(path.ToUtf8().c_str(), c.Owner, c.Group), 0);
        ASSERT_EQ(::chmod(path.ToUtf8().c_str(), c.Mode), 0);
        if (!c.OtherName.empty()) fs::create_hard_link(FDir / c.Name, FDir / c.OtherName);
        // The save runs as the other user with the shared group added, and its result is the
        // system's error number, 0 when it succeeded, so a failure shows its cause. It works on a
        // copy since saving changes the model's flags.
        const int saved = RunAsUser(TTestUsers::Ben, TTestUsers::BenGroup, {TTestUsers::Dams}, [&] {
            TParametres copy = model;
            TSaveFailure failure;
            return SaveModelFile(path, copy, nullptr, &failure) ? 0 : failure.Error;
        });
        EXPECT_EQ(saved, 0) << c.Name;
        struct stat after {};
        ASSERT_EQ(::stat(path.ToUtf8().c_str(), &after), 0) << c.Name;
        EXPECT_EQ(after.st_uid, c.Owner) << c.Name;
        EXPECT_EQ(after.st_gid, c.Group) << c.Name;
        EXPECT_EQ(after.st_mode & 07777, c.Mode) << c.Name;
        // For a file with one name the same name is simply checked twice. With two, both must show
        // the new model, which holds only if the file was not exchanged for another.
        for (const std::string& name : {c.Name, c.OtherName.empty() ? c.Name : c.OtherName}) {
            std::ifstream in(FDir / name, std::ios::binary);
            EXPECT_EQ(std::vector<Byte>(std::istreambuf_iterator<char>(in), {}), image) << name;
        }
    }
    const String fresh = PathTo(std::string(246, 'n') + ".dam");
    EXPECT_TRUE(SaveModelFile(fresh, model));
    EXPECT_EQ(fs::file_size(fresh.ToUtf8()), image.size());
    // The two folders, the file with its two names, the long name saved over and the long name
    // saved new make 6 entries; one more would be a file the save forgot.
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 6);   // no leftovers
    EXPECT_EQ(std::distance(fs::directory_iterator(group), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(anas), fs::directory_iterator()), 1);
}

// A save that fails keeps the old file and the changed flag, and gives the system's reason: a
// full disk, a folder that does not exist, a file in a folder of a read-only file system.
TEST_F(ModelFile, AFailedSaveKeepsTheOldFileAndTheChangedFlag)
{
    const SmallFileSystem disk(64);
    // Mounting needs the superuser; an empty path tells that it did not work, and the test is then
    // skipped.
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here (it wants the superuser)";
    const std::vector<Byte> old(100, 7);
    const String full = String(disk / "model.dam");
    WriteAllBytes(disk / "model.dam", std::string(old.begin(), old.end()));
    // The old model is written first and the rest of the space taken afterwards, so that there is
    // an old file to keep and no room for a new one.
    disk.Fill();
    const struct {
        String Name;
        int Error;
        const char* Reason;
    } cases[] = {{full, ENOSPC, "No space left on device"},
                 {PathTo("no-such-folder/model.dam"), ENOENT, "No such file or directory"}};
    for (const auto& c : cases) {
        // A fresh model for each case, since a save that wrongly succeeded would clear the flag
        // that the next case relies on.
        TParametres model = RichModel();
        model.Donnees.Include(daChanged);
        TSaveFailure failure;
        EXPECT_FALSE(SaveModelFile(c.Name, model, nullptr, &failure)) << c.Name;
        EXPECT_EQ(failure.Error, c.Error) << c.Name;
        EXPECT_EQ(failure.Reason, c.Reason);
        EXPECT_TRUE(model.Donnees.Contains(daChanged)) << c.Name;
    }
    EXPECT_EQ(ReadAllBytes(disk / "model.dam"), std::string(old.begin(), old.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.Path()), fs::directory_iterator()), 2);

    // Remounting changes the flags of the same file system and keeps its content, so the old model
    // is still there to be saved over. The reason must then be the read-only system and no longer
    // the full disk.
    ASSERT_EQ(::mount(nullptr, disk.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    TParametres model = RichModel();
    TSaveFailure failure;
    EXPECT_FALSE(SaveModelFile(full, model, nullptr, &failure));
    EXPECT_EQ(failure.Reason, "Read-only file system");
}

// ---- A save that did not finish ----------------------------------------------------------------

std::vector<String> Notices;

// A model with a second name, written in place by a child process killed once the new model
// overwrote the old one's start, before its end was cut: what is left holds both.
class KilledSave : public ModelFile {
protected:
    void SetUp() override
    {
        ModelFile::SetUp();
        Notices.clear();
        SetFileNotice([](const String& sentence) { Notices.push_back(sentence); });
        Previous = ImageOf(RichModel());
        Model = WriteBytes("dam.dam", Previous);
        // The second name is what forces the save to write in place: exchanging the file for a new
        // one would leave this name with the old model.
        fs::create_hard_link(FDir / "dam.dam", FDir / "second name.dam");
        const pid_t child = ::fork();
        if (child == 0) {
            // The check is called with the name of a file call about to be made. At ftruncate the
            // new bytes are already written and only the cut is missing. SIGKILL cannot be caught,
            // so no destructor or cleanup runs, as in a crash. The function is set in the child
            // alone; the parent's memory is separate.
            SetFileCallCheck([](const char* call, size_t*) {
                if (std::strcmp(call, "ftruncate") == 0) ::kill(::getpid(), SIGKILL);
                return 0;
            });
            // It must be smaller than the model in the file, or there would be no old end to cut.
            // With no lift joints, masses, forces or densities it is 414 bytes shorter than the
            // rich sample.
            TParametres smaller = DefaultModel();
            SaveModelFile(Model, smaller);
            ::_exit(0);
        }
        // Had the child not been killed it would have left by _exit, without running the rest of
        // the test program a second time. Its status would then show a normal end, and the
        // assertion below would stop the test.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Shows that the kill came after writing began; an untouched file would make the tests
        // below pass with nothing to recover.
        ASSERT_NE(ReadFile(), Previous);
    }
    void TearDown() override
    {
        // The notice function is set for the whole process, so it is taken away before tests
        // outside this fixture run.
        SetFileNotice(nullptr);
        ModelFile::TearDown();
    }

    std::vector<Byte> ReadFile() const
    {
        std::ifstream in(FDir / "dam.dam", std::ios::binary);
        return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDir)) names.insert(entry.path().filename().string());
        return names;
    }

    std::vector<Byte> Previous;
    String Model;
};

// The model is put back as it was before the save when it is opened, the user told in one
// sentence, and nothing is left beside it.
TEST_F(KilledSave, TheModelIsPutBackWhenOpened)
{
    // No separate call repairs the file: opening it is enough. The content goes back into the same
    // file, so the second name remains, and the data kept for the recovery is gone afterwards.
    LectureFichier1_0(Host, Model);
    EXPECT_TRUE(Host.ProceedFlag());
    EXPECT_TRUE(Host.Warnings.empty());
    EXPECT_EQ(Notices, std::vector<String>{"The file " + Model + " was put back as it was before a save that did not finish."});
    EXPECT_EQ(ReadFile(), Previous);
    EXPECT_EQ(ImageOf(Host.Model), Previous);
    EXPECT_EQ(Names(), (std::set<std::string>{"dam.dam", "second name.dam"}));
}

// A model a program holds a lock on, as a save of it under way does: the open waits a few
// seconds, then refuses to read what may be half written, saying who holds it.
TEST_F(KilledSave, AModelBeingSavedByAnotherProgramIsNotRead)
{
    // A flock lock belongs to this one opening of the file and not to the process, so the reader's
    // own opening in the same process meets it as it would meet another program's. Closing the
    // descriptor releases the lock.
    const int other = ::open((FDir / "dam.dam").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    LectureFichier1_0(Host, Model);
    ::close(other);
    // The holder is the test program itself, so its name is read where Linux keeps it and not
    // written here; the user is likewise the one running the test.
    std::string program;
    std::getline(std::ifstream("/proc/self/comm"), program);
    EXPECT_FALSE(Host.ProceedFlag());
    EXPECT_EQ(Host.Warnings,
              std::vector<String>{Model + " is locked by " + ::getpwuid(::geteuid())->pw_name + " (program " + String(program) + ")."});
    EXPECT_TRUE(Notices.empty());
    // The recovery must wait as well: writing the old content back while another program holds the
    // lock could destroy what it is saving.
    EXPECT_NE(ReadFile(), Previous);   // left for the open after
}

// A model another program wrote over since is never written over: its previous content is kept
// beside it as a model of its own, named in the sentence, and the model read is the newer one.
TEST_F(KilledSave, ANewerModelIsKeptAndThePreviousOneBesideIt)
{
    TParametres newer = RichModel();
    newer.Infos.Titre = "Newer";
    const std::vector<Byte> image = ImageOf(newer);
    {
        // Opening for both reading and writing neither empties the file nor makes a new one. It
        // stays the same file with the same second name, and only its content tells that somebody
        // wrote to it after the killed save.
        std::fstream out(FDir / "dam.dam", std::ios::binary | std::ios::in | std::ios::out);   // in place, as a copy does
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    fs::resize_file(FDir / "dam.dam", image.size());
    LectureFichier1_0(Host, Model);
    EXPECT_TRUE(Host.ProceedFlag());
    // Recovery must recognise that the content is no longer what the killed save left, and then
    // leave the file alone.
    EXPECT_EQ(ImageOf(Host.Model), image);
    EXPECT_EQ(Names(), (std::set<std::string>{"dam.dam", "second name.dam", "dam.previous.dam"}));
    EXPECT_EQ(Notices, std::vector<String>{"The file " + Model + " has changed since a save that did not finish: its previous content is kept in " +
                                           PathTo("dam.previous.dam") + "."});
    Notices.clear();
    // A second open must be silent and make no further copy, so what was kept for the recovery has
    // been used up by the first.
    LectureFichier1_0(Host, Model);
    EXPECT_TRUE(Notices.empty());   // told once
    // The copy beside the model is a complete file of its own that opens like any other and gives
    // the model from before the save.
    LectureFichier1_0(Host, PathTo("dam.previous.dam"));
    EXPECT_TRUE(Host.ProceedFlag());
    EXPECT_EQ(ImageOf(Host.Model), Previous);
}

}  // namespace
