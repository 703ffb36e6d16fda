/*
 * Connects the lift-joint form to TJointRules, which does the actual work on param, the dialog's
 * own copy of the model. FormCreate must run first, because it creates the rules object that the
 * other handlers use. Generate, Create and Remove each read the fields or the selection, call the
 * rules, then refill the list from the changed copy and hand the default role back to OK. OK lets
 * the rules finish the copy; the handlers here do not write to CurrentModel.
 */
#include "app/JointDlg.h"

#include "app/Main.h"
#include "platform/classes/TypInfo.h"

TClass TJointDlg::StaticClass()
{
    // Built once, on the first call. The quoted names are the keys under which a form description
    // finds handlers and controls, so renaming a member here means changing the form as well.
    static const TMetaClass meta("TJointDlg", TInputDialog::StaticClass(), NewComponent<TJointDlg>,
                                 [](TMetaClass& m) {
                                     using C = TJointDlg;
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("ComboBoxMaterial1Enter", &C::ComboBoxMaterial1Enter)
                                         .Method("ComboBoxMaterial2Enter", &C::ComboBoxMaterial2Enter)
                                         .Method("ListBoxEnter", &C::ListBoxEnter)
                                         .Method("ListBoxClick", &C::ListBoxClick)
                                         .Method("ButtonMultipleClick", &C::ButtonMultipleClick)
                                         .Method("ButtonSingleClick", &C::ButtonSingleClick)
                                         .Method("ButtonRemoveClick", &C::ButtonRemoveClick)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("EditFirst", &C::EditFirst)
                                         .Field("EditLast", &C::EditLast)
                                         .Field("EditInc", &C::EditInc)
                                         .Field("EditAng1", &C::EditAng1)
                                         .Field("ComboBoxMaterial1", &C::ComboBoxMaterial1)
                                         .Field("ButtonMultiple", &C::ButtonMultiple)
                                         .Field("EditSingle", &C::EditSingle)
                                         .Field("EditAng2", &C::EditAng2)
                                         .Field("ComboBoxMaterial2", &C::ComboBoxMaterial2)
                                         .Field("ButtonSingle", &C::ButtonSingle)
                                         .Field("LabelElevationColumn", &C::LabelElevationColumn)
                                         .Field("ListBox", &C::ListBox)
                                         .Field("ButtonRemove", &C::ButtonRemove)
                                         .Field("Image1", &C::Image1)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

TJointDlg::TJointDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

void TJointDlg::FormCreate(TObject*)
{
    ShowPicture(Image1, "Joint angle sign.bmp");
    // The rules keep a reference to param, not a copy, so their changes show up directly in
    // WorkingModel. They must exist before the material names and the list are asked for below.
    FRules.emplace(param);
    ShowUnitLabels(param.unites);
    for (TEcCalcEdit* angle : {EditAng1, EditAng2}) LimitTo(angle, JointAngleBounds);
    LabelElevationColumn->SetCaption("U/S elev. (" + UnitText(param.unites, uqLength) + ")");
    for (TComboBox* combo : {ComboBoxMaterial1, ComboBoxMaterial2}) {
        // Both lists are filled in the same order, and the rules turn an item's position back into
        // a material id. Sorting or filtering the items here would assign the wrong material.
        for (const String& name : FRules->MaterialNames()) combo->Items().Add(name);
        combo->SetItemIndex(0);
    }
    // The fields open with the last range generated in this run of the program.
    EditFirst->SetValue(LastGenerationRange.Start);
    // The range is program-wide, so it outlives the dialog and is still there when the dialog is
    // opened again.
    EditLast->SetValue(LastGenerationRange.End);
    EditInc->SetValue(LastGenerationRange.Increment);
    FillList();
    SetEnterOrder({EditFirst, EditLast, EditInc, EditAng1, ComboBoxMaterial1});
    AddEnterOrder({EditSingle, EditAng2, ComboBoxMaterial2});
}

void TJointDlg::FillList()
{
    ListBox->Items().Clear();
    // Item i of the list is joint i + 1 of the model. ButtonRemoveClick depends on this when it
    // passes on the selection by position.
    for (const String& line : FRules->Lines()) ListBox->Items().Add(line);
    ButtonRemove->SetEnabled(ListBox->SelCount() > 0);
}

void TJointDlg::MakeDefault(TButton* button)
{
    // The role is taken from all four buttons before one receives it, so two of them cannot be
    // default at once.
    for (TButton* b : {OKButton, ButtonMultiple, ButtonSingle, ButtonRemove}) b->SetDefault(false);
    (button ? button : OKButton)->SetDefault(true);
}

// Enter in a field of a group takes the default role from Generate and Create.
void TJointDlg::KeyDown(Word& Key, TShiftState Shift)
{
    // The switch to OK happens before the base class handles the key. A material combo box is not
    // a TEcCalcEdit, so Enter there still reaches Generate or Create.
    if (Key == VK_RETURN && dynamic_cast<TEcCalcEdit*>(FocusedControl())) MakeDefault(nullptr);
    TInputDialog::KeyDown(Key, Shift);
}

void TJointDlg::ComboBoxMaterial1Enter(TObject*) { MakeDefault(ButtonMultiple); }
void TJointDlg::ComboBoxMaterial2Enter(TObject*) { MakeDefault(ButtonSingle); }
void TJointDlg::ListBoxEnter(TObject*) { MakeDefault(ButtonRemove); }

void TJointDlg::ListBoxClick(TObject*) { ButtonRemove->SetEnabled(ListBox->SelCount() > 0); }

void TJointDlg::ButtonMultipleClick(TObject*)
{
    // Stored before the range is checked, so refused values are also offered when the dialog is
    // next opened.
    LastGenerationRange = {ValueOf(EditFirst), ValueOf(EditLast), ValueOf(EditInc)};
    // A refused range leaves the joints as they were, and the refill below then shows the same
    // lines again.
    switch (FRules->Generate(LastGenerationRange, ValueOf(EditAng1), ComboBoxMaterial1->ItemIndex())) {
    case jgStartNotBelowEnd: Warn(StartNotBelowEndMessage); break;
    case jgIncrementNotAboveZero: Warn(IncrementNotAboveZeroMessage); break;
    case jgIncrementAboveSpan: Warn(IncrementAboveSpanMessage); break;
    case jgTooMany: Warn(TooManyJointsMessage); break;
    case jgGenerated: break;
    }
    FillList();
    MakeDefault(nullptr);
    EditFirst->SetFocus();
}

void TJointDlg::ButtonSingleClick(TObject*)
{
    const TJointCreation result =
        FRules->Create(ValueOf(EditSingle), ValueOf(EditAng2), ComboBoxMaterial2->ItemIndex());
    // Only an elevation outside the dam brings a message; jcDuplicate passes silently and the list
    // stays the same.
    if (result == jcOutsideDam) Warn(JointNotWithinDamMessage);
    FillList();
    MakeDefault(nullptr);
    EditSingle->SetFocus();
}

void TJointDlg::ButtonRemoveClick(TObject*)
{
    std::vector<bool> selected;
    // One flag per line, in list order: with three lines and the second selected, the rules
    // receive false, true, false and drop joint 2.
    for (Integer i = 0; i < ListBox->Items().Count(); ++i) selected.push_back(ListBox->Selected(i));
    FRules->Remove(selected);
    FillList();
    MakeDefault(nullptr);
    // The refill may have disabled the Remove button, so the focus moves to a button that stays
    // usable.
    OKButton->SetFocus();
}

void TJointDlg::OKButtonClick(TObject*) { FRules->ApplyOk(); }
