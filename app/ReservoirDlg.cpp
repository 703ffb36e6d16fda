// The reservoir dialog on its copy of the model: five pages of water, ice, debris, silt and
// overtopping inputs, the level fields bounded by the section, and the load flags set on OK.
#include "app/ReservoirDlg.h"

#include "app/Main.h"
#include "platform/classes/TypInfo.h"

// Built once, on the first call, and shared by all later ones; NewComponent is the factory that
// lets the class be created from its description.
TClass TReservoirDlg::StaticClass()
{
    static const TMetaClass meta("TReservoirDlg", TInputDialog::StaticClass(), NewComponent<TReservoirDlg>,
                                 [](TMetaClass& m) {
                                     using C = TReservoirDlg;
                                     // Handlers and controls are registered under their member
                                     // names. A control added to the class needs its own line here
                                     // if it is to be found by name through this description.
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("EditFieldExit", &C::EditFieldExit)
                                         .Method("PaintFormulasPaint", &C::PaintFormulasPaint)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("PageControl1", &C::PageControl1)
                                         .Field("TabLevels", &C::TabLevels)
                                         .Field("TabIce", &C::TabIce)
                                         .Field("TabDebris", &C::TabDebris)
                                         .Field("TabSilt", &C::TabSilt)
                                         .Field("TabOvertopping", &C::TabOvertopping)
                                         .Field("EditWaterWeight", &C::EditWaterWeight)
                                         .Field("LabelWaterWeightUnit", &C::LabelWaterWeightUnit)
                                         .Field("EditUOres", &C::EditUOres)
                                         .Field("LabelUOresUnit", &C::LabelUOresUnit)
                                         .Field("EditDOres", &C::EditDOres)
                                         .Field("LabelDOresUnit", &C::LabelDOresUnit)
                                         .Field("EditUFres", &C::EditUFres)
                                         .Field("LabelUFresUnit", &C::LabelUFresUnit)
                                         .Field("EditDFres", &C::EditDFres)
                                         .Field("LabelDFresUnit", &C::LabelDFresUnit)
                                         .Field("EditIce", &C::EditIce)
                                         .Field("LabelIceUnit", &C::LabelIceUnit)
                                         .Field("EditIceThickness", &C::EditIceThickness)
                                         .Field("LabelIceThicknessUnit", &C::LabelIceThicknessUnit)
                                         .Field("EditFDForce", &C::EditFDForce)
                                         .Field("LabelFDForceUnit", &C::LabelFDForceUnit)
                                         .Field("EditFDElevation", &C::EditFDElevation)
                                         .Field("LabelFDElevationUnit", &C::LabelFDElevationUnit)
                                         .Field("EditFDMaxElevation", &C::EditFDMaxElevation)
                                         .Field("LabelFDMaxElevationUnit", &C::LabelFDMaxElevationUnit)
                                         .Field("ImageDebris", &C::ImageDebris)
                                         .Field("EditSilt", &C::EditSilt)
                                         .Field("LabelSiltUnit", &C::LabelSiltUnit)
                                         .Field("EditSedWeight", &C::EditSedWeight)
                                         .Field("LabelSedWeightUnit", &C::LabelSedWeightUnit)
                                         .Field("LabelSiltAngle", &C::LabelSiltAngle)
                                         .Field("LabelSiltPhi", &C::LabelSiltPhi)
                                         .Field("EditSiltAngle", &C::EditSiltAngle)
                                         .Field("RadioFluid", &C::RadioFluid)
                                         .Field("RadioAtRest", &C::RadioAtRest)
                                         .Field("RadioActive", &C::RadioActive)
                                         .Field("RadioPassive", &C::RadioPassive)
                                         .Field("PaintFormulas", &C::PaintFormulas)
                                         .Field("EditUpPercentage", &C::EditUpPercentage)
                                         .Field("EditDownPercentage", &C::EditDownPercentage)
                                         .Field("ImageOvertopping", &C::ImageOvertopping)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

// The member is initialised from CurrentModel when the window is constructed, so the units and
// elevations that FormCreate reads are already in place.
TReservoirDlg::TReservoirDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

// Turns the stored silt model into its radio button. smAsFluid and any unknown value both give
// RadioFluid, the same fallback that OKButtonClick uses in the other direction.
TRadioButton* TReservoirDlg::SiltButton(TSiltModel model) const
{
    switch (model) {
    case smAtRest: return RadioAtRest;
    case smActive: return RadioActive;
    case smPassive: return RadioPassive;
    default: return RadioFluid;
    }
}

// Prepares the window in one pass: units and limits first, then the values, so that each field has
// its format and range by the time it receives a number.
void TReservoirDlg::FormCreate(TObject*)
{
    SetEnterAsTab();
    PageControl1->SetActivePage(TabLevels);
    ShowPicture(ImageOvertopping, "OverTopping.bmp");
    ShowPicture(ImageDebris, "Floating debris.bmp");
    const TUnites u = param.unites;
    // Pairs each unit label with the kind of quantity it stands beside, so that one call writes
    // them all for the model's unit system. A new field with a unit needs a pair here.
    ShowUnits(u, {{LabelWaterWeightUnit, uqUnitWeight},
                  {LabelUOresUnit, uqLength},
                  {LabelDOresUnit, uqLength},
                  {LabelUFresUnit, uqLength},
                  {LabelDFresUnit, uqLength},
                  {LabelIceUnit, uqForcePerLength},
                  {LabelIceThicknessUnit, uqLength},
                  {LabelFDForceUnit, uqForcePerLength},
                  {LabelFDElevationUnit, uqLength},
                  {LabelFDMaxElevationUnit, uqLength},
                  {LabelSiltUnit, uqLength},
                  {LabelSedWeightUnit, uqUnitWeight}});
    // Water weighs about 0.0624 kip/ft3: five decimals in feet, three in metres.
    EditWaterWeight->SetDisplayFormat(u == US ? ",0.#####" : ",0.###");
    // The level fields take no value below the upstream heel (A), the downstream toe (B) or, for
    // the silt, the upstream rock (H), nor one above the bounds of an elevation.
    const TElev& elev = param.Dim.Elev;
    // Normal and flood levels on the same side share one lower limit: with elev.A at 100, neither
    // upstream level may go below 100. The pairs hold pointers, so the loop acts on the controls
    // themselves.
    for (auto [edit, low] : {std::pair{EditUOres, elev.A}, std::pair{EditUFres, elev.A}, std::pair{EditDOres, elev.B},
                             std::pair{EditDFres, elev.B}, std::pair{EditSilt, elev.Fup}}) {
        edit->SetMinValue(low);
        // The bounds pass through InModelUnits because the fields hold numbers in the model's own
        // units; the raw constant would not fit both systems.
        edit->SetMaxValue(InModelUnits(CoordinateBounds, u).Highest);
    }
    // These three take both ends of their range from fixed bounds, unlike the level fields above,
    // whose lower end follows the section.
    LimitTo(EditIceThickness, InModelUnits(IceThicknessBounds, u));
    LimitTo(EditFDElevation, InModelUnits(CoordinateBounds, u));
    LimitTo(EditFDMaxElevation, InModelUnits(DebrisHeightBounds, u));
    // The rules object is a temporary that lasts only for this statement; the entries are kept as
    // a value and stay usable below.
    const TReservoirEntries e = TReservoirRules(param).Entries();
    EditWaterWeight->SetValue(e.WaterWeight);
    EditUOres->SetValue(e.NormalUp);
    EditDOres->SetValue(e.NormalDn);
    EditUFres->SetValue(e.FloodUp);
    EditDFres->SetValue(e.FloodDn);
    EditIce->SetValue(e.IceLoad);
    // Taken straight from param.Reservoir, since the ice thickness does not travel in the entries
    // used here.
    EditIceThickness->SetValue(param.Reservoir.IceThickness);
    EditFDForce->SetValue(e.DebrisForce);
    EditFDElevation->SetValue(e.DebrisElev);
    EditFDMaxElevation->SetValue(e.DebrisMaxElev);
    EditSilt->SetValue(e.Sediment);
    EditSedWeight->SetValue(e.SedWeight);
    EditSiltAngle->SetValue(e.SedAngle);
    // The entries hold a fraction and the box shows a percentage, so 0.5 appears as 50.
    EditUpPercentage->SetValue(e.PressureUp * 100);
    EditDownPercentage->SetValue(e.PressureDown * 100);
    // Checked through SiltButton so that the mapping from model to button is kept in one place.
    SiltButton(e.SedModel)->SetChecked(true);
    PlaceSymbol(LabelSiltAngle, LabelSiltPhi, "Internal friction angle (");
}

// One handler serves ten fields: it finds the Sender in a table and stores that field's value
// alone. A Sender that is not in the table, such as a debris or percentage field, changes nothing.
void TReservoirDlg::EditFieldExit(TObject* Sender)
{
    TReservoir& r = param.Reservoir;
    // The table is rebuilt on each call because it holds addresses inside this dialog's own param.
    // The ice thickness row matters in particular: OKButtonClick does not gather that field, so
    // this is where its edited value enters param.
    const std::pair<TEcCalcEdit*, double*> fields[] = {
        {EditUOres, &r.NormalUp},         {EditDOres, &r.NormalDn},   {EditUFres, &r.FloodUp},
        {EditDFres, &r.FloodDn},          {EditIce, &r.IceLoad},      {EditIceThickness, &r.IceThickness},
        {EditSilt, &r.Sediment},          {EditSedWeight, &r.SedWeight}, {EditSiltAngle, &r.SedAngle},
        {EditWaterWeight, &r.WaterWeight}};
    // The comparison is between pointers, and each control appears once in the table, so at most
    // one value is written.
    for (const auto& [edit, value] : fields)
        if (Sender == edit) *value = edit->Value();
}

namespace {
// Text with "@" drawn as phi in the symbol font.
void DrawWithPhi(TCanvas& c, Integer x, Integer y, const String& text)
{
    // A copy and not a reference, because the loop changes the canvas font and needs the original
    // to go back to.
    const TFont normal = c.Font();
    String rest = text;
    // Each turn draws the text before one "@", then the phi, and goes on with what follows. In "K0
    // = 1 - sin @" the mark is character 14, so 13 characters are drawn, then phi, and an empty
    // rest ends the loop.
    for (Integer at = Pos("@", rest); at > 0; at = Pos("@", rest)) {
        const String run = Copy(rest, 1, at - 1);
        c.TextOut(x, y, run);
        // Measured while the normal font is still selected; after the switch to Symbol the width
        // would be wrong and the phi misplaced.
        x += c.TextWidth(run);
        // The Symbol font draws the letter "f" as phi. The charset is set along with the name so
        // that a symbol font is selected and not a text font that would show a plain f.
        c.Font().SetName("Symbol");
        c.Font().SetCharset(SYMBOL_CHARSET);
        c.TextOut(x, y, "f");
        // The phi's width must be taken before the normal font returns, since "f" has a different
        // width there.
        x += c.TextWidth("f");
        c.Font().Assign(normal);
        // The count may exceed what is left, as Copy stops at the end of the string.
        rest = Copy(rest, at + 1, rest.Length());
    }
    // Draws what follows the last phi, or the whole text when it contains no "@".
    c.TextOut(x, y, rest);
}
}  // namespace

void TReservoirDlg::PaintFormulasPaint(TObject*)
{
    TCanvas& c = PaintFormulas->Canvas();
    // A clear brush lets the text be drawn without a filled box behind it.
    c.Brush().SetStyle(TBrushStyle::bsClear);
    // DrawWithPhi restores whatever font it finds on the canvas, so the form's font has to be set
    // before the first formula.
    c.Font().Assign(Font());
    // One formula beside each of the three last radio buttons (their tops are 24 pixels apart).
    DrawWithPhi(c, 0, 24, "K0 = 1 - sin @");
    // At 30 degrees the sine is 0.5, so K0 = 0.5, Ka = 0.5 / 1.5 = 0.333 and Kp = 1.5 / 0.5 = 3.
    // Ka and Kp are reciprocals of each other.
    DrawWithPhi(c, 0, 48, "Ka = (1 - sin @) / (1 + sin @)");
    DrawWithPhi(c, 0, 72, "Kp = (1 + sin @) / (1 - sin @)");
}

// Gathers the entries from the controls themselves, without relying on EditFieldExit having run
// for the field that was edited last.
void TReservoirDlg::OKButtonClick(TObject*)
{
    TReservoirEntries e;
    e.WaterWeight = EditWaterWeight->Value();
    e.NormalUp = EditUOres->Value();
    e.NormalDn = EditDOres->Value();
    e.FloodUp = EditUFres->Value();
    e.FloodDn = EditDFres->Value();
    e.IceLoad = EditIce->Value();
    e.DebrisForce = EditFDForce->Value();
    e.DebrisElev = EditFDElevation->Value();
    e.DebrisMaxElev = EditFDMaxElevation->Value();
    e.Sediment = EditSilt->Value();
    e.SedWeight = EditSedWeight->Value();
    e.SedAngle = EditSiltAngle->Value();
    e.PressureUp = EditUpPercentage->Value();
    e.PressureDown = EditDownPercentage->Value();
    // The buttons are tested in turn and the fluid model is what remains when none of the three is
    // checked, which matches SiltButton's default.
    e.SedModel = RadioAtRest->Checked()   ? smAtRest
                 : RadioActive->Checked()  ? smActive
                 : RadioPassive->Checked() ? smPassive
                                           : smAsFluid;
    // Comes last because it takes the entries as a complete set. The rules object is built on
    // param, so the result lands in the dialog's own model.
    TReservoirRules(param).ApplyOk(e);
}
