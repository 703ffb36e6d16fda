// The fields of the input dialogs that take numbers within a range, each as its dialog names it in
// the warning of a number typed outside the range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Childwin.h"
#include "app/tests/window/DialogTestSupport.h"
#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/TextEdit.h"
#include "platform/stdctrls/Spin.h"

namespace {

// A numeric edit with a bound, a range-limited edit whose range is enforced, a spin edit with
// limits, a styled spin edit (whose header the document window's cannot be read with).
bool HasRange(TWinControl* c)
{
    if (auto* e = dynamic_cast<TEcCustomNumEdit*>(c))
        return std::isfinite(static_cast<double>(e->Rules().Lowest())) || std::isfinite(static_cast<double>(e->Rules().Highest()));
    if (auto* e = dynamic_cast<TExtendEdit*>(c)) return e->Range().Enforce() && e->EditStyle() != esGeneral;
    if (auto* e = dynamic_cast<TSpinEdit*>(c)) return e->MinValue() != e->MaxValue();
    return c->ClassNameIs("TStySpinEdit");
}

// The names of the fields with a range inside the control, depth first.
void CollectNames(TWinControl* parent, std::vector<std::string>& names)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w) continue;
        if (HasRange(w)) names.push_back(FieldName(w).ToUtf8());
        CollectNames(w, names);
    }
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names) text += "\n  " + n;
    return text;
}

}  // namespace

TEST(RangedFields, EveryFieldWithARangeIsNamedByItsDialog)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    struct Dialog {
        TMenuItem* command;
        std::vector<std::string> names;
    };
    // The required factors of each of the five combinations' pages.
    std::vector<std::string> factors;
    for (const char* page : {"Usual", "Flood", "Seismic #1", "Seismic #2", "Post-seismic"})
        for (const char* factor : {"Required Safety Factors: Peak Sliding Factor (PSF)",
                                   "Required Safety Factors: Residual Sliding Factor (RSF)",
                                   "Required Safety Factors: Overturning Factor (OF)",
                                   "Required Safety Factors: Uplifting Factor (UF)", "Allowable stress Factors: Tension",
                                   "Allowable stress Factors: Compression"})
            factors.push_back(std::string(page) + ": " + factor);
    // A field is named after its page; a group titled as its page is named once.
    const Dialog dialogs[] = {
        {d->Reservoir1,
         {"Reservoir levels: volumetric weight", "Reservoir levels: Reservoir operating level: Upstream elevation",
          "Reservoir levels: Reservoir operating level: Downstream elevation",
          "Reservoir levels: Reservoir flood level: Upstream elevation",
          "Reservoir levels: Reservoir flood level: Downstream elevation", "Ice load: Ice load / unit length",
          "Ice load: Ice thickness", "Floating debris: Floating debris applied force (FD)",
          "Floating debris: Point of application of force from reservoir surface (h1)",
          "Floating debris: Elevation above crest where debris are not applicable anymore (h2)", "Silt: Elevation",
          "Silt: Effective unit weight", "Silt: Internal friction angle"}},
        {d->PseudoStatic1,
         {"Accelerations: Earthquake return period",
          "Hydro-dynamic (Westergaard): Wertergaard correction for water compressibility: Earthquake accelerogram period",
          "Hydro-dynamic (Westergaard): Reservoir depth where Westergaard pressure remains constant"}},
        {d->PseudoDynamic1,
         {"Accelerations: Earthquake return period", "Dam: Structure discretisation: Number of dam divisions for analysis",
          "Reservoir: Wave reflection coefficient for reservoir bottom materials: Wave reflection coefficient",
          "Foundation: Foundation Young's modulus (dynamic modulus): Foundation (dynamic) Young's modulus (E)"}},
        // A factor k named by a formula: its group names it.
        {d->Cracking1,
         {"Usual: Crack Initiation", "Usual: Crack propagation", "Flood: Crack Initiation", "Flood: Crack propagation",
          "Seismic #1 & #2: Crack Initiation", "Seismic #1 & #2: Crack propagation",
          "Seismic #1 & #2: Dynamic magnification factor: Tensile strength dynamic magnification factor",
          "Post-seismic: Crack Initiation", "Post-seismic: Crack propagation"}},
        {d->Drainage1,
         {"Drain position: Position from heel of dam (x)", "Gallery: Highest drained elevation", "Drainage effectiveness",
          "Alternative for uplift pressure distribution: K1", "Alternative for uplift pressure distribution: K2"}},
        {d->LiftJointsMaterials1,
         {"Base Joint: Compressive strength (f'c)", "Base Joint: Tensile strength (ft)",
          "Peak Shear Strength: Cohesion (c)", "Peak Shear Strength: Friction angle (\u03c6)",
          "Peak Shear Strength: Normal compressive stress to mobilize cohesion (\u03c3n)",
          "Residual Shear Strength: Cohesion (c)", "Residual Shear Strength: Friction angle (\u03c6)",
          "Residual Shear Strength: Normal compressive stress to mobilize cohesion (\u03c3n)",
          "Rock Joint: Rock passive shear strength properties: Rock unit mass",
          "Rock Joint: Rock passive shear strength properties: Rock cohesion (c)",
          "Rock Joint: Rock passive shear strength properties: Rock friction angle (\u03c6)",
          "Rock Joint: Rock passive shear strength properties: Failure plane angle (\u03b1)",
          "Rock Joint: Rock passive shear strength properties: Strength reduction factor"}},
        {d->LiftJoints1,
         {"Multiple lift joints creation: Increment", "Multiple lift joints creation: Angle",
          "Single lift joint creation: Angle"}},
        {d->PostTension1, {"Post-tensioning from the downstream side: Inclination angle"}},
        {d->LoadCombinations1, factors},
        {d->MonteCarlo1, {"Number of analyses"}},
    };
    for (const Dialog& dialog : dialogs) {
        std::vector<std::string> names;
        TestAnswerNextModal([&](TCustomForm* form) {
            CollectNames(form, names);
            form->SetModalResult(mrCancel);
        });
        dialog.command->Click();
        EXPECT_EQ(names, dialog.names) << dialog.command->Caption().ToUtf8() << ":" << Joined(names);
    }
}
