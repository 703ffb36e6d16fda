/*
 * Edits the strengths of one joint material, either a new one or one picked from a list. Init
 * chooses the mode from the position and fills the fields from param1, which it first sets from
 * the caller's model. Material reads the fields back into a record; OKButtonClick checks that
 * record and, for a new material only, adds it to param1. The OK handler relies on FCreating and
 * the listed names that Init stores, so Init must come first.
 */
#include "app/AddMaterialDlg2.h"

#include "app/JointMaterialRules.h"
#include "app/ModelTexts.h"
#include "platform/classes/TypInfo.h"

TClass TAddMaterialDlg2::StaticClass()
{
    static const TMetaClass meta("TAddMaterialDlg2", TInputDialog::StaticClass(), NewComponent<TAddMaterialDlg2>,
                                 [](TMetaClass& m) {
                                     using C = TAddMaterialDlg2;
                                     TPublished<C>(&m)
                                         .Method("RadioModelClick", &C::RadioModelClick)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("EditName", &C::EditName)
                                         .Field("EditJointfc", &C::EditJointfc)
                                         .Field("editJointft", &C::editJointft)
                                         .Field("PageControlStrength", &C::PageControlStrength)
                                         .Field("EditJointcPeak", &C::EditJointcPeak)
                                         .Field("EditjointAngle", &C::EditjointAngle)
                                         .Field("EditJointPeakMinStress", &C::EditJointPeakMinStress)
                                         .Field("RadioPeak2", &C::RadioPeak2)
                                         .Field("ImageRadioPeak2", &C::ImageRadioPeak2)
                                         .Field("EditJointcRes", &C::EditJointcRes)
                                         .Field("EditJointResidual", &C::EditJointResidual)
                                         .Field("EditJointResidualMinStress", &C::EditJointResidualMinStress)
                                         .Field("RadioResidual2", &C::RadioResidual2)
                                         .Field("ImageRadioResidual2", &C::ImageRadioResidual2)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

// Item 1 stands for scContinue and item 0 for any other curve. ShearModelOf goes the other way,
// and a group with nothing selected (-1) reads as scNonContinue.
Integer ShearModelItem(TShearCurve curve) { return curve == scContinue ? 1 : 0; }
TShearCurve ShearModelOf(const TRadioGroup* radio) { return radio->ItemIndex() == 1 ? scContinue : scNonContinue; }

void ShowShearModel(const TRadioGroup* radio, TImage* image)
{
    TInputDialog::ShowPicture(image, radio->ItemIndex() == 1 ? "Shear model 2.bmp" : "Shear model 1.bmp");
}

void TAddMaterialDlg2::RadioModelClick(TObject*)
{
    ShowShearModel(RadioPeak2, ImageRadioPeak2);
    ShowShearModel(RadioResidual2, ImageRadioResidual2);
}

void TAddMaterialDlg2::Init(const TParametres& materials, const std::vector<String>& listedNames, Integer position)
{
    param1 = materials;
    FListedNames = listedNames;
    FCreating = position < 0;
    ShowUnitLabels(param1.unites);
    // Entry 0 supplies the starting values of a new material, so list positions are shifted by
    // one: position 0 edits JointMaterials[1], position 2 edits JointMaterials[3].
    const TProprietes& m = param1.JointMaterials[FCreating ? 0 : position + 1];
    if (FCreating) {
        // The name stored in entry 0 is not shown; only its numbers and curves serve as defaults.
        EditName->SetText("");
    } else {
        SetCaption("Change material properties");
        EditName->SetText(FieldText(m.nom, false));
        EditName->SetReadOnly(true);
    }
    EditJointfc->SetValue(m.fc);
    editJointft->SetValue(m.ft);
    EditJointcPeak->SetValue(m.peak.c);
    EditjointAngle->SetValue(m.peak.angle);
    EditJointPeakMinStress->SetValue(m.peak.MinStress);
    RadioPeak2->SetItemIndex(ShearModelItem(m.peak.ShearCurve));
    EditJointcRes->SetValue(m.residual.c);
    EditJointResidual->SetValue(m.residual.angle);
    EditJointResidualMinStress->SetValue(m.residual.MinStress);
    RadioResidual2->SetItemIndex(ShearModelItem(m.residual.ShearCurve));
    // The pictures are chosen from the selected items, so this comes after both radio groups are
    // set.
    RadioModelClick(this);
    SetEnterAsTab();
}

TProprietes TAddMaterialDlg2::Material() const
{
    TProprietes m;
    m.nom = ModelTextOfField(EditName->Text());
    m.fc = ValueOf(EditJointfc);
    m.ft = ValueOf(editJointft);
    // The braces fill the members by order: angle, c, MinStress, curve. The first three are all
    // numbers, so swapping angle and c would still compile.
    m.peak = {ValueOf(EditjointAngle), ValueOf(EditJointcPeak), ValueOf(EditJointPeakMinStress), ShearModelOf(RadioPeak2)};
    m.residual = {ValueOf(EditJointResidual), ValueOf(EditJointcRes), ValueOf(EditJointResidualMinStress),
                  ShearModelOf(RadioResidual2)};
    return m;
}

void TAddMaterialDlg2::OKButtonClick(TObject*)
{
    // Only a new name needs this check, since Init makes the name of an existing material
    // read-only.
    if (FCreating && !TextKept(EditName, MaterialNameLength)) return;
    const TProprietes m = Material();
    const String message = CheckMaterial(FListedNames, m.nom, m.peak.angle, m.residual.angle, FCreating);
    if (!message.IsEmpty()) {
        Refuse(message);
        if (message == DuplicateMaterialMessage) EditName->SetFocus();
        return;
    }
    // When an existing material is changed, its entry in param1 stays as it was; the edited values
    // are available from Material().
    if (FCreating) AddMaterialToCopy(param1, m);
}
