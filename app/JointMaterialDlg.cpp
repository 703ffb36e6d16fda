/*
 * Runs the joint-material form on param, a copy of the current model that TJointMaterialRules
 * edits through a reference. FormCreate sets up the rules and loads the base joint and rock
 * fields, so it must come before the other handlers. List changes go into the copy at once: an
 * added or changed material comes back from a modal TAddMaterialDlg2, a removal goes straight to
 * the rules. The base joint and rock values stay in their fields until OK gathers them and passes
 * them to ApplyOk.
 */
#include "app/JointMaterialDlg.h"

#include <memory>

#include "app/Main.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"

TClass TJointMaterialDlg::StaticClass()
{
    // Built on the first call and kept. The quoted names tie the form's controls and events to
    // these members, so both sides have to change together.
    static const TMetaClass meta("TJointMaterialDlg", TInputDialog::StaticClass(), NewComponent<TJointMaterialDlg>,
                                 [](TMetaClass& m) {
                                     using C = TJointMaterialDlg;
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("FormShow", &C::FormShow)
                                         .Method("ListBoxClick", &C::ListBoxClick)
                                         .Method("ButtonAddClick", &C::ButtonAddClick)
                                         .Method("ButtonChangeClick", &C::ButtonChangeClick)
                                         .Method("ButtonRemoveClick", &C::ButtonRemoveClick)
                                         .Method("CheckBoxPassiveStrengthClick", &C::CheckBoxPassiveStrengthClick)
                                         .Method("RadioModelClick", &C::RadioModelClick)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("PageControl1", &C::PageControl1)
                                         .Field("TabLiftJoints", &C::TabLiftJoints)
                                         .Field("ListBox", &C::ListBox)
                                         .Field("ButtonAdd", &C::ButtonAdd)
                                         .Field("ButtonChange", &C::ButtonChange)
                                         .Field("ButtonRemove", &C::ButtonRemove)
                                         .Field("Edit1", &C::Edit1)
                                         .Field("EditRockfc", &C::EditRockfc)
                                         .Field("EditRockft", &C::EditRockft)
                                         .Field("EditRockc", &C::EditRockc)
                                         .Field("EditRockAngle", &C::EditRockAngle)
                                         .Field("EditPeakMinStress", &C::EditPeakMinStress)
                                         .Field("RadioPeak", &C::RadioPeak)
                                         .Field("ImageRadioPeak", &C::ImageRadioPeak)
                                         .Field("EditRockcRes", &C::EditRockcRes)
                                         .Field("EditRockResidual", &C::EditRockResidual)
                                         .Field("EditResidualMinStress", &C::EditResidualMinStress)
                                         .Field("RadioResidual", &C::RadioResidual)
                                         .Field("ImageRadioResidual", &C::ImageRadioResidual)
                                         .Field("CheckBoxPassiveStrength", &C::CheckBoxPassiveStrength)
                                         .Field("GroupBoxRock", &C::GroupBoxRock)
                                         .Field("EditRocMass", &C::EditRocMass)
                                         .Field("EditRocCohesion", &C::EditRocCohesion)
                                         .Field("EditRocAngle", &C::EditRocAngle)
                                         .Field("EditRocFailureAngle", &C::EditRocFailureAngle)
                                         .Field("EditStrengthFactor", &C::EditStrengthFactor)
                                         .Field("ImageRock", &C::ImageRock)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

TJointMaterialDlg::TJointMaterialDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

void TJointMaterialDlg::FormCreate(TObject*)
{
    // Creating the rules also fills the program-wide MaterialIdMap from this copy, which Change
    // and Remove later use to turn list positions into ids.
    FRules.emplace(param);
    ShowUnitLabels(param.unites);
    FillList();
    // Entry 0 is the base joint's material and the listed materials start at 1. A model without
    // any materials gets a default entry 0 here, so that the reference taken on the next line is
    // valid.
    if (param.JointMaterials.IsEmpty()) param.JointMaterials.SetLength(1);
    // This refers into the array itself, so the array must not be resized while the fields are
    // being loaded from it.
    const TProprietes& base = param.JointMaterials[0];
    Edit1->SetText("Base joint");
    EditRockfc->SetValue(base.fc);
    EditRockft->SetValue(base.ft);
    EditRockc->SetValue(base.peak.c);
    EditRockAngle->SetValue(base.peak.angle);
    EditPeakMinStress->SetValue(base.peak.MinStress);
    RadioPeak->SetItemIndex(ShearModelItem(base.peak.ShearCurve));
    EditRockcRes->SetValue(base.residual.c);
    EditRockResidual->SetValue(base.residual.angle);
    EditResidualMinStress->SetValue(base.residual.MinStress);
    RadioResidual->SetItemIndex(ShearModelItem(base.residual.ShearCurve));
    // Called directly to draw the pictures for the two shear models just loaded; the handler makes
    // no use of its sender.
    RadioModelClick(this);
    const TFoundation& rock = param.Foundation;
    CheckBoxPassiveStrength->SetChecked(rock.ShearStrength);
    EditRocMass->SetValue(rock.UnitMass);
    EditRocCohesion->SetValue(rock.cohesion);
    EditRocAngle->SetValue(rock.Angle);
    EditRocFailureAngle->SetValue(rock.FailureAngle);
    EditStrengthFactor->SetValue(rock.StrengthFactor);
    // Brings the rock fields in line with the check box value loaded above.
    EnableRock();
    ShowPicture(ImageRock, "Roc passive strength.wmf");
    SetEnterAsTab();
}

void TJointMaterialDlg::FormShow(TObject*) { PageControl1->SetActivePage(TabLiftJoints); }

void TJointMaterialDlg::FillList()
{
    ListBox->Items().Clear();
    for (const String& name : FRules->Names()) ListBox->Items().Add(FieldText(name, false));
    // Refilling changes the selection, so the buttons that depend on it are set again here.
    UpdateButtons();
}

void TJointMaterialDlg::UpdateButtons()
{
    // Change works on a single material while Remove accepts several: with three lines selected,
    // Change is disabled and Remove stays enabled.
    ButtonChange->SetEnabled(ListBox->SelCount() == 1);
    ButtonRemove->SetEnabled(ListBox->SelCount() >= 1);
}

void TJointMaterialDlg::ListBoxClick(TObject*) { UpdateButtons(); }

void TJointMaterialDlg::EnableRock()
{
    const bool on = CheckBoxPassiveStrength->Checked();
    GroupBoxRock->SetEnabled(on);
    // The edits are switched one by one as well as their group box. Their values are kept while
    // disabled, and OK still reads them.
    for (TEcCalcEdit* e : {EditRocMass, EditRocCohesion, EditRocAngle, EditRocFailureAngle, EditStrengthFactor})
        e->SetEnabled(on);
}

void TJointMaterialDlg::CheckBoxPassiveStrengthClick(TObject*) { EnableRock(); }

void TJointMaterialDlg::RadioModelClick(TObject*)
{
    // One handler serves both radio groups, so both pictures are redrawn whichever group was
    // clicked.
    ShowShearModel(RadioPeak, ImageRadioPeak);
    ShowShearModel(RadioResidual, ImageRadioResidual);
}

void TJointMaterialDlg::ButtonAddClick(TObject*)
{
    // The editor is owned by this pointer and is therefore destroyed on every way out, including a
    // cancel.
    std::unique_ptr<TAddMaterialDlg2> editor(new TAddMaterialDlg2(this));
    editor->InitializeForm();
    // The editor works on a separate copy with a spare entry at the end, so a cancel leaves param
    // untouched. The -1 stands where a list position would be, since no listed material is being
    // edited.
    editor->Init(FRules->CopyForCreation(), FRules->Names(), -1);
    if (editor->ShowModal() != mrOk) return;
    // Names and count have changed after this, so the list is filled anew.
    FRules->TakeCreated(editor->param1);
    FillList();
}

void TJointMaterialDlg::ButtonChangeClick(TObject*)
{
    // ItemIndex is only used as the position when exactly one line is selected.
    if (ListBox->SelCount() != 1) return;
    const Integer position = ListBox->ItemIndex();
    std::unique_ptr<TAddMaterialDlg2> editor(new TAddMaterialDlg2(this));
    editor->InitializeForm();
    editor->Init(param, FRules->Names(), position);
    if (editor->ShowModal() != mrOk) return;
    // Change keeps the material's name, so the list text is still right and is not refilled.
    FRules->Change(position, editor->Material());
}

void TJointMaterialDlg::ButtonRemoveClick(TObject*)
{
    std::vector<bool> selected;
    // The flags follow list positions counted from 0; the rules translate them to material ids.
    for (Integer i = 0; i < ListBox->Items().Count(); ++i) selected.push_back(ListBox->Selected(i));
    // Remove has finished its work before the first message appears. Each name returned is a
    // selected material that was kept because a joint uses it, and each gets its own message.
    for (const String& name : FRules->Remove(selected)) MessageDlg(MaterialInUseMessage(name), mtInformation, {mbOK}, 0);
    FillList();
    ButtonChange->SetEnabled(false);
    ButtonRemove->SetEnabled(false);
}

void TJointMaterialDlg::OKButtonClick(TObject*)
{
    // Only a carrier for the strengths and the two shear records: ApplyOk copies those four
    // members and sets the name itself.
    TProprietes base;
    base.fc = ValueOf(EditRockfc);
    base.ft = ValueOf(EditRockft);
    // The values follow the member order of the shear record: angle, then c, then minimum stress,
    // then model. The first three are all numbers, so a swapped pair would still compile and store
    // the angle as c.
    base.peak = {ValueOf(EditRockAngle), ValueOf(EditRockc), ValueOf(EditPeakMinStress),
                 ShearModelOf(RadioPeak)};
    base.residual = {ValueOf(EditRockResidual), ValueOf(EditRockcRes), ValueOf(EditResidualMinStress),
                     ShearModelOf(RadioResidual)};
    // Starts from the model's foundation, so members without a field on this form keep their
    // present values in the record.
    TFoundation rock = param.Foundation;
    rock.ShearStrength = CheckBoxPassiveStrength->Checked();
    rock.UnitMass = ValueOf(EditRocMass);
    rock.cohesion = ValueOf(EditRocCohesion);
    rock.Angle = ValueOf(EditRocAngle);
    rock.FailureAngle = ValueOf(EditRocFailureAngle);
    rock.StrengthFactor = ValueOf(EditStrengthFactor);
    // The one place where the base joint and rock fields reach the model copy.
    FRules->ApplyOk(base, rock);
}
