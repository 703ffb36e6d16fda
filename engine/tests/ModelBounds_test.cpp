/*
 * Checks that a dam model is refused when one of its inputs lies outside its bounds, that the
 * refusal names the field, and that values exactly on a bound are accepted. The BoundedFile tests
 * go the whole way: a model is written to a file image, saved in a temporary folder and read
 * through a headless host, whose flag, warnings and model are then examined. The ModelBounds tests
 * call the bounds functions directly on a model in memory. Each case starts from a fresh
 * RichModel, because the indexed fields need its two masses, two forces and two lift joints, and
 * its section already rises from base to crest. The table BoundedFields drives the tests that
 * treat many fields alike.
 */
#include "engine/ModelBounds.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "engine/Fichier.h"
#include "engine/tests/ModelSamples.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/tests/FormatSettingsGuard.h"

namespace fs = std::filesystem;

namespace {

const double NotANumber = std::numeric_limits<double>::quiet_NaN();
// Besides being a refused value itself, this gives std::nextafter its direction when the tests
// step just past a bound.
const double Infinity = std::numeric_limits<double>::infinity();

// One field of every kind the table bounds, in the rich sample: how the dialogs label it and
// its bounds in a metric model.
struct TBoundedField {
    // Must match the label in the program's message character for character, since the expected
    // messages are built from it. A label ending in "Angle" is also what makes a test expect
    // degrees instead of metres.
    const char* Label;
    // A plain function pointer, which a lambda converts to only while it captures nothing.
    void (*Set)(TParametres&, double);
    // Both ends belong to the permitted range: ValuesAtTheirBoundsAreRead reads each of them, and
    // the next double outward is refused.
    double Lowest, Highest;
};

// The expression is pasted into a lambda whose parameter is called m, so each row has to name its
// field starting from m.
#define FIELD(label, expression, lowest, highest) \
    TBoundedField { label, [](TParametres& m, double v) { expression = v; }, lowest, highest }

// Labels count from 1, but the indices follow the arrays: masses and forces start at 0, so "Added
// mass 2" is Elem[1], while index 0 of the joint arrays is the base joint, so "Lift joint 2" is
// index 2.
const TBoundedField BoundedFields[] = {
    FIELD("Section geometry: L1", m.Dim.L1, 0, 1e6),
    FIELD("Section geometry: L2", m.Dim.L2, -1e6, 1e6),
    FIELD("Section geometry: L4", m.Dim.L4, 0, 1e6),
    FIELD("Section geometry: elev. A", m.Dim.Elev.A, -1e6, 1e6),
    FIELD("Section geometry: elev. B", m.Dim.Elev.B, -1e6, 1e6),
    FIELD("Section geometry: Upstream foundation elev. (point H)", m.Dim.Elev.Fup, -1e6, 1e6),
    FIELD("Added mass 2: Mass position, X-axis", m.Masses.Elem[1].PosX, -1e6, 1e6),
    FIELD("Added mass 1: Mass elevation", m.Masses.Elem[0].Elev, -1e6, 1e6),
    FIELD("Pseudo-static method: Depth limit", m.CoeffSis.Depth.Limit, 0, 1e10),
    FIELD("Pseudo-dynamic method: height of the dam", m.ChopraC.Hbarrage, -4e6, 4e6),
    FIELD("Uplift pressures: Position from heel of dam (x)", m.Drainage.Xdrain, -1e6, 1e6),
    FIELD("Uplift pressures: Gallery elevation", m.Drainage.GalleryElev, -1e6, 1e6),
    FIELD("Uplift pressures: Highest drained elevation", m.Drainage.MaxElevation, -1e6, 1e6),
    FIELD("Post-tensioning cables: Elevation on the downstream face", m.PostTension.Elev, -1e6, 1e6),
    FIELD("Lift joint 2: Upstream elevation", m.Joint.Elev[2], -1e6, 1e6),
    FIELD("Lift joint 1: x of the downstream end", m.Joint.x2[1], -4e6, 4e6),
    FIELD("Lift joint 2: length", m.Joint.Length[2], -4e6, 4e6),
    FIELD("Lift joint 2: Angle", m.Joint.Angle[2], -89.999, 89.999),
    FIELD("Reservoir operating level: Upstream elevation", m.Reservoir.NormalUp, -1e6, 1e6),
    FIELD("Reservoir flood level: Downstream elevation", m.Reservoir.FloodDn, -1e6, 1e6),
    FIELD("Ice load: Ice thickness", m.Reservoir.IceThickness, 0, 10),
    FIELD("Silt: Elevation", m.Reservoir.Sediment, -1e6, 1e6),
    FIELD("Applied force 2: Elevation", m.Force.Elem[1].Elev, -1e6, 1e6),
    FIELD("Computation of drain effectiveness: Drain spacing (s)", m.DrainEfficiency.DrainSpacing, 0, 1e6),
    FIELD("Monte-Carlo simulations: flood level increase", m.Statistiques.FloodIncrease, -1e6, 1e6),
    FIELD("Floating debris: Point of application of force from reservoir surface (h1)", m.DebrisFlottant.Elev, -1e6,
          1e6),
    FIELD("Floating debris: Elevation above crest where debris are not applicable anymore (h2)",
          m.DebrisFlottant.MaxElev, 0, 1e100),
};

#undef FIELD

// The section's corners above the heel A and the toe B raised as the section window raises them,
// so that its faces rise to the crest.
void RaiseFaces(TElev& e)
{
    // Each corner is raised to the one below it, so the order matters: C before E, D before F, and
    // G last from both faces. With A at 1e6 in the sample, C, E and G become 1e6 while D and F
    // keep 105 and 140. A corner already high enough is not moved, so A at -1e6 changes nothing.
    e.C = std::max(e.C, e.A);
    e.E = std::max(e.E, e.C);
    e.D = std::max(e.D, e.B);
    e.F = std::max(e.F, e.D);
    e.G = std::max({e.G, e.E, e.F});
}

// Serves both as the content of the file to read and as a snapshot for comparing models. Taking
// the model by value lets callers pass a const one and gives the writer an object of its own.
std::vector<Byte> FileImageOf(TParametres model)
{
    std::vector<Byte> bytes;
    EcritureFichier(bytes, model);
    return bytes;
}

// The model-file reader with a folder of its own; its messages spell numbers in the English settings.
class BoundedFile : public ::testing::Test {
protected:
    // As a member it is in force from before SetUp until after TearDown, so the reader's messages
    // and the expected texts built here are formatted under the same settings.
    TFormatSettingsGuard English;
    void SetUp() override
    {
        // The process id and the test's name keep tests running at the same time from overwriting
        // each other's in.dam.
        FDir = fs::temp_directory_path() / ("engbounds-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(FDir);
        Host.Model = DefaultModel();
        // A title different from the sample's, so that a model wrongly replaced by the file's
        // would show when ExpectRefused compares the images.
        Host.Model.Infos.Titre = "Current model";
    }
    void TearDown() override { fs::remove_all(FDir); }

    // Reads the model's file image; true when the host's model was replaced.
    bool Read(const TParametres& model)
    {
        const std::vector<Byte> bytes = FileImageOf(model);
        {
            // The inner block closes the stream, which flushes it; without that the reader could
            // open a file that is still incomplete.
            std::ofstream out(FDir / "in.dam", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // One host serves many reads within a test, so the warnings of the previous read must go
        // before they are counted again.
        Host.Warnings.clear();
        LectureFichier1_0(Host, String((FDir / "in.dam").string()));
        return Host.ProceedFlag();
    }

    // The file is refused with the message, and the model open before stays as it was.
    void ExpectRefused(const TParametres& model, const std::string& message, const std::string& what)
    {
        const std::vector<Byte> before = FileImageOf(Host.Model);
        EXPECT_FALSE(Read(model)) << what;
        // Has to be fatal because the next line indexes the first warning. It leaves this helper
        // only; the calling test goes on with its next value.
        ASSERT_EQ(Host.Warnings.size(), 1u) << what;
        EXPECT_EQ(Host.Warnings[0].ToUtf8(), message) << what;
        EXPECT_EQ(FileImageOf(Host.Model), before) << what;
    }

    fs::path FDir;
    TDamFileHostHeadless Host;
};

TEST_F(BoundedFile, HostileValuesOfEveryKindOfFieldAreRefusedNamingTheField)
{
    for (const TBoundedField& f : BoundedFields) {
        const std::string unit = std::string(f.Label).ends_with("Angle") ? "deg" : "m";
        struct THostile {
            double Value;
            std::string Text;
        };
        // Text is the part of the message from the value on. An empty Text marks the two values
        // one double outside the range, such as the smallest negative double for a field whose
        // lowest bound is 0.
        const THostile hostile[] = {
            {1e308, " = 1E308 " + unit}, {-1e308, " = -1E308 " + unit}, {NotANumber, " is not a number"},
            {Infinity, " is infinite"},       {-Infinity, " is infinite"},
            // Just beyond either bound.
            {std::nextafter(f.Highest, Infinity), ""}, {std::nextafter(f.Lowest, -Infinity), ""}};
        for (const THostile& h : hostile) {
            TParametres m = RichModel();
            f.Set(m, h.Value);
            const std::string what = std::string(f.Label) + " = " + std::to_string(h.Value);
            std::string message = std::string(FileOutOfBoundsMessage) + f.Label + h.Text;
            // A finite value is reported with its range, as in "Section geometry: L1 = 1E308 m is
            // not between 0 and 1000000 m.", while for NaN and the infinities the text is already
            // complete.
            if (std::isfinite(h.Value))
                message += " is not between " + FloatToStr(f.Lowest).ToUtf8() + " and " +
                           FloatToStr(f.Highest).ToUtf8() + " " + unit;
            message += ".";
            if (h.Text.empty()) {
                // The value written as the message writes it: only its start is pinned.
                EXPECT_FALSE(Read(m)) << what;
                ASSERT_EQ(Host.Warnings.size(), 1u) << what;
                EXPECT_TRUE(Host.Warnings[0].ToUtf8().starts_with(std::string(FileOutOfBoundsMessage) + f.Label + " = "))
                    << what << ": " << Host.Warnings[0].ToUtf8();
                continue;
            }
            ExpectRefused(m, message, what);
        }
    }
}

TEST_F(BoundedFile, ValuesAtTheirBoundsAreRead)
{
    for (const TBoundedField& f : BoundedFields)
        for (double v : {f.Lowest, f.Highest}) {
            TParametres m = RichModel();
            f.Set(m, v);
            // Without this, elev. A at 1e6 would stand above corner C at 110, and the file would
            // be refused for the shape of the section, not for the bound under test.
            RaiseFaces(m.Dim.Elev);
            ASSERT_TRUE(Read(m)) << f.Label << " = " << v;
            EXPECT_TRUE(Host.Warnings.empty()) << f.Label;
        }
}

TEST_F(BoundedFile, TheMessagesAsTheEngineerReadsThem)
{
    // The messages here are spelled out in full, whereas the table test builds its own from
    // FileOutOfBoundsMessage and FloatToStr, so a change in wording or number format shows up
    // here.
    TParametres m = RichModel();
    m.Reservoir.NormalUp = 1e308;
    ExpectRefused(m,
                  "The file is not opened. Reservoir operating level: Upstream elevation = 1E308 m is not between "
                  "-1000000 and 1000000 m.",
                  "the upstream reservoir at 1e308");
    // Elevations next to 0 over a foundation 9e15 below: the first elevation is named; with
    // elevations at 0 the foundation is.
    for (double elevation : {1e-307, 0.0}) {
        m = RichModel();
        // All seven corners are level, which is a valid section, so only the value itself can be
        // refused: 1e-307 is neither 0 nor 1E-30 m away from it, while an exact 0 passes and
        // leaves the foundation as the first fault.
        for (double* e : {&m.Dim.Elev.A, &m.Dim.Elev.B, &m.Dim.Elev.C, &m.Dim.Elev.D, &m.Dim.Elev.E, &m.Dim.Elev.F,
                          &m.Dim.Elev.G})
            *e = elevation;
        m.Dim.Elev.Fup = -9e15;
        ExpectRefused(m,
                      elevation != 0 ? "The file is not opened. Section geometry: elev. A = 1E-307 m is neither 0 nor "
                                       "at least 1E-30 m from 0."
                                     : "The file is not opened. Section geometry: Upstream foundation elev. (point H) "
                                       "= -9E15 m is not between -1000000 and 1000000 m.",
                      "the foundation far below");
    }
    // In an imperial model the bounds are the same lengths in feet.
    m = RichModel();
    m.unites = US;
    ConvertModelUnits(m);
    // Set after the conversion, so it is already in feet: 4e6 ft is 1219200 m, beyond the 1e6 m
    // bound, which is 3280839.895 ft.
    m.Masses.Elem[0].Elev = 4e6;
    ExpectRefused(m,
                  "The file is not opened. Added mass 1: Mass elevation = 4000000 ft is not between "
                  "-3280839.89501312 and 3280839.89501312 ft.",
                  "an imperial mass");
}

TEST_F(BoundedFile, TheBaseJointIsRebuiltSoItsStoredValuesAreNotBounded)
{
    TParametres m = RichModel();
    m.Joint.Elev[0] = 1e308;
    m.Joint.Angle[0] = -1e308;
    ASSERT_TRUE(Read(m));
    // 100 is the sample's elev. A, so the 1e308 stored in the file has not reached the model.
    EXPECT_EQ(Host.Model.Joint.Elev[0], 100);
}

TEST(ModelBounds, ConvertingAModelAtItsBoundsKeepsItWithinThem)
{
    // Every field at its highest, then at its lowest (the section's corners all at one
    // elevation), converted to feet and back.
    for (bool highest : {true, false}) {
        TParametres m = RichModel();
        for (const TBoundedField& f : BoundedFields) f.Set(m, highest ? f.Highest : f.Lowest);
        TElev& e = m.Dim.Elev;
        // The table sets only A and B among these corners; the others would keep their sample
        // heights and break the rise of the faces. At one common elevation the section stays valid
        // while every corner sits on its bound.
        for (double* corner : {&e.A, &e.B, &e.C, &e.D, &e.E, &e.F, &e.G}) *corner = highest ? 1e6 : -1e6;
        ASSERT_EQ(FirstInputOutOfBounds(m).ToUtf8(), "");
        m.unites = US;
        ConvertModelUnits(m);
        // A value exactly on its bound is where rounding in the conversion could carry it over the
        // converted bound, here and again on the way back to metres.
        EXPECT_EQ(FirstInputOutOfBounds(m).ToUtf8(), "") << "in feet";
        m.unites = SI;
        ConvertModelUnits(m);
        EXPECT_EQ(FirstInputOutOfBounds(m).ToUtf8(), "") << "back in metres";
    }
}

TEST(ModelBounds, EveryBoundedFieldIsAFieldOfTheFileVisitedOnce)
{
    const TParametres m = RichModel();
    std::set<std::string> stored;
    ListModelFields(m, [&](const std::string& path, const std::string&) { stored.insert(path); });
    std::set<std::string> bounded;
    std::set<std::string> labels;
    ForEachBoundedInput(m, [&](const TBoundedInput& input) {
        EXPECT_TRUE(stored.count(input.Path())) << input.Path();
        // The insertion reports false for a path already present, so an input visited twice fails
        // here; labels get the same check, since two fields sharing one could not be told apart in
        // a message.
        EXPECT_TRUE(bounded.insert(input.Path()).second) << input.Path();
        EXPECT_TRUE(labels.insert(input.Label().ToUtf8()).second) << input.Label().ToUtf8();
        // Lets the visit go on to the next input; the total below is reached only if none is
        // skipped.
        return true;
    });
    // The table above takes its fields from the visited ones.
    for (const TBoundedField& f : BoundedFields) EXPECT_TRUE(labels.count(f.Label)) << f.Label;
    // 13 of the section, 2 per mass and per force, 7 per lift joint and 20 others.
    EXPECT_EQ(bounded.size(), 13u + 2 * 2 + 2 * 2 + 7 * 2 + 20);
}

// The faces rise from the heel A and the toe B to the crest G: a corner below the one before it on
// its face is named with that one; level corners are a section.
TEST(ModelBounds, TheSectionsFacesRiseToTheCrest)
{
    const TFormatSettingsGuard english;
    const struct {
        void (*Change)(TElev&);
        // Empty when the section is accepted. The text has neither the opening sentence nor the
        // final full stop that a message from the file reader carries.
        const char* Message;
    } cases[] = {
        {[](TElev& e) { e.C = e.A; e.E = e.C; }, ""},
        {[](TElev& e) { e.A = e.B = e.C = e.D = e.E = e.F = e.G = 0; }, ""},
        {[](TElev& e) { e.C = 99.5; }, "Section geometry: elev. C = 99.5 m is below elev. A = 100 m"},
        {[](TElev& e) { e.D = 1e-307; }, "Section geometry: elev. D = 1E-307 m is below elev. B = 95 m"},
        {[](TElev& e) { e.E = 109; }, "Section geometry: elev. E = 109 m is below elev. C = 110 m"},
        {[](TElev& e) { e.F = -9e15; }, "Section geometry: elev. F = -9E15 m is below elev. D = 105 m"},
        {[](TElev& e) { e.G = 135; }, "Section geometry: elev. G = 135 m is below elev. F = 140 m"},
        {[](TElev& e) { e.E = 150, e.G = 149; }, "Section geometry: elev. G = 149 m is below elev. E = 150 m"},
        // The foundation is not held to the section.
        {[](TElev& e) { e.Fup = 50, e.Fdown = 170; }, ""},
    };
    // Each change is applied to a fresh section with A 100, B 95, C 110, D 105, E 130, F 140 and G
    // 160. D at 1E-307 and F at -9E15 break a limit on the value as well as the rise of the face,
    // and the expected message is the one about the face.
    for (const auto& c : cases) {
        TParametres m = RichModel();
        c.Change(m.Dim.Elev);
        EXPECT_EQ(FirstInputOutOfBounds(m).ToUtf8(), c.Message);
    }
}

TEST(ModelBounds, TheFirstFieldOutOfBoundsIsNamedWithItsPath)
{
    TParametres m = RichModel();
    std::string path;
    EXPECT_EQ(FirstInputOutOfBounds(m, &path).ToUtf8(), "");
    EXPECT_EQ(path, "");
    // The force is set first but the silt is reported first: the order of the visit decides, not
    // the order of assignment. Once the silt is back in range, the force is named.
    m.Force.Elem[1].PosX = -2e6;
    m.Reservoir.Sediment = 2e6;
    EXPECT_EQ(FirstInputOutOfBounds(m, &path).ToUtf8(),
              "Silt: Elevation = 2000000 m is not between -1000000 and 1000000 m");
    EXPECT_EQ(path, "Reservoir.Sediment");
    m.Reservoir.Sediment = 0;
    EXPECT_EQ(FirstInputOutOfBounds(m, &path).ToUtf8(),
              "Applied force 2: Position (X-axis) = -2000000 m is not between -1000000 and 1000000 m");
    // The path uses the array's own index, so the force labelled 2 is Elem[1].
    EXPECT_EQ(path, "Force.Elem[1].PosX");
}

}  // namespace
