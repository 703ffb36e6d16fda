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
    for (int page = 0; page < 5; ++page)
        factors.insert(factors.end(), {"Required Safety Factors: Peak Sliding Factor (PSF)",
                                       "Required Safety Factors: Residual Sliding Factor (RSF)",
                                       "Required Safety Factors: Overturning Factor (OF)",
                                       "Required Safety Factors: Uplifting Factor (UF)", "Allowable stress Factors: Tension",
                                       "Allowable stress Factors: Compression"});
    const Dialog dialogs[] = {
        {d->Reservoir1,
         {"volumetric weight", "Reservoir operating level: Upstream elevation",
          "Reservoir operating level: Downstream elevation", "Reservoir flood level: Upstream elevation",
          "Reservoir flood level: Downstream elevation", "Ice load / unit length", "Ice thickness",
          "Floating debris applied force (FD)", "Point of application of force from reservoir surface (h1)",
          "Elevation above crest where debris are not applicable anymore (h2)", "Silt: Elevation",
          "Silt: Effective unit weight", "Silt: Internal friction angle"}},
        {d->PseudoStatic1,
         {"Earthquake return period", "Wertergaard correction for water compressibility: Earthquake accelerogram period",
          "Reservoir depth where Westergaard pressure remains constant"}},
        {d->PseudoDynamic1,
         {"Earthquake return period", "Structure discretisation: Number of dam divisions for analysis",
          "Wave reflection coefficient for reservoir bottom materials: Wave reflection coefficient",
          "Foundation Young's modulus (dynamic modulus): Foundation (dynamic) Young's modulus (E)"}},
        // A factor k named by a formula: its group names it.
        {d->Cracking1,
         {"Crack Initiation", "Crack propagation", "Crack Initiation", "Crack propagation", "Crack Initiation",
          "Crack propagation", "Dynamic magnification factor: Tensile strength dynamic magnification factor",
          "Crack Initiation", "Crack propagation"}},
        {d->Drainage1,
         {"Drain position: Position from heel of dam (x)", "Gallery: Highest drained elevation", "Drainage effectiveness",
          "Alternative for uplift pressure distribution: K1", "Alternative for uplift pressure distribution: K2"}},
        {d->LiftJointsMaterials1,
         {"Compressive strength (f'c)", "Tensile strength (ft)", "Cohesion (c)", "Friction angle (\u03c6)",
          "Normal compressive stress to mobilize cohesion (\u03c3n)", "Cohesion (c)", "Friction angle (\u03c6)",
          "Normal compressive stress to mobilize cohesion (\u03c3n)", "Rock passive shear strength properties: Rock unit mass",
          "Rock passive shear strength properties: Rock cohesion (c)",
          "Rock passive shear strength properties: Rock friction angle (\u03c6)",
          "Rock passive shear strength properties: Failure plane angle (\u03b1)",
          "Rock passive shear strength properties: Strength reduction factor"}},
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
