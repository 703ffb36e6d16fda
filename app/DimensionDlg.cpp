/*
 * Edits a dam section in the dialog's own model copy, param4, with the checks and side effects
 * left to a TDimensionRules object that refers to that copy. Showing the dialog fills the fields
 * first and creates the rules last, and handlers that need the rules do nothing until then.
 * Leaving a field stores its value in the copy and may move other elevations, which are then shown
 * again. OK reads the fields afresh, refuses impossible or out-of-bounds values, asks before
 * resetting an existing section, and only then applies the result.
 */
#include "app/DimensionDlg.h"

#include "app/Main.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"

TClass TDimensionDlg::StaticClass()
{
    static const TMetaClass meta("TDimensionDlg", TInputDialog::StaticClass(), NewComponent<TDimensionDlg>,
                                 [](TMetaClass& m) {
                                     using C = TDimensionDlg;
                                     TPublished<C>(&m)
                                         .Method("FormShow", &C::FormShow)
                                         .Method("SectionChange", &C::SectionChange)
                                         .Method("LengthExit", &C::LengthExit)
                                         .Method("ElevationExit", &C::ElevationExit)
                                         .Method("FoundationExit", &C::FoundationExit)
                                         .Method("GravityExit", &C::GravityExit)
                                         .Method("WeightExit", &C::WeightExit)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("EditL1", &C::EditL1)
                                         .Field("EditL2", &C::EditL2)
                                         .Field("EditL3", &C::EditL3)
                                         .Field("EditL4", &C::EditL4)
                                         .Field("EditElevA", &C::EditElevA)
                                         .Field("EditElevB", &C::EditElevB)
                                         .Field("EditElevC", &C::EditElevC)
                                         .Field("EditElevD", &C::EditElevD)
                                         .Field("EditElevE", &C::EditElevE)
                                         .Field("EditElevF", &C::EditElevF)
                                         .Field("EditElevG", &C::EditElevG)
                                         .Field("EditElevRockUp", &C::EditElevRockUp)
                                         .Field("EditElevRockDown", &C::EditElevRockDown)
                                         .Field("EditGravity", &C::EditGravity)
                                         .Field("EditWeight", &C::EditWeight)
                                         .Field("Image1", &C::Image1)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

// The enum value is the index, so the array must keep the order of TElevationField. It is built at
// each call and so picks up the pointers as they are now, not the nulls they start with.
TEcCalcEdit* TDimensionDlg::ElevationEdit(TElevationField f) const
{
    TEcCalcEdit* const edits[] = {EditElevA, EditElevB, EditElevC, EditElevD, EditElevE,
                                  EditElevF, EditElevG, EditElevRockUp, EditElevRockDown};
    return edits[f];
}

TDimension TDimensionDlg::Fields()
{
    TDimension d;
    d.L1 = ValueOf(EditL1);
    d.L2 = ValueOf(EditL2);
    d.L3 = ValueOf(EditL3);
    d.L4 = ValueOf(EditL4);
    // The values go in by position, so their order must be that of the members of TElev: A to G,
    // then Fup and Fdown.
    d.Elev = {ValueOf(EditElevA), ValueOf(EditElevB), ValueOf(EditElevC),     ValueOf(EditElevD),
              ValueOf(EditElevE), ValueOf(EditElevF), ValueOf(EditElevG),     ValueOf(EditElevRockUp),
              ValueOf(EditElevRockDown)};
    return d;
}

void TDimensionDlg::ShowSection()
{
    const TDimension& d = param4.Dim;
    EditL1->SetValue(d.L1);
    EditL2->SetValue(d.L2);
    EditL3->SetValue(d.L3);
    EditL4->SetValue(d.L4);
    const TElev& e = d.Elev;
    const double elevations[] = {e.A, e.B, e.C, e.D, e.E, e.F, e.G, e.Fup, e.Fdown};
    // The elevations array follows the same order as the enum, from efA at 0 to efI at 8.
    for (int f = efA; f <= efI; ++f) ElevationEdit(static_cast<TElevationField>(f))->SetValue(elevations[f]);
}

void TDimensionDlg::ShowSectionPicture()
{
    ShowPicture(Image1, SectionPicture(param4.Dim.Elev.A, param4.Dim.Elev.B));
}

// The model is handed in after creation: the fields are filled when the dialog shows, and only
// then are changes of the section watched.
void TDimensionDlg::FormShow(TObject*)
{
    // The rules are dropped before the fields are filled. A SectionChange raised while only some
    // fields hold the model's values then does nothing; otherwise it could mark the section as
    // changed, and that mark is not taken back.
    FRules.reset();
    ShowSectionPicture();
    ShowUnitLabels(param4.unites);
    ShowSection();
    EditGravity->SetValue(param4.gravity);
    EditWeight->SetValue(param4.Concrete.mass);
    // The rules keep a reference to param4 but their own copy of the current section, so later
    // edits are compared with the section as it was when the dialog was shown.
    FRules.emplace(param4, CurrentModel.Dim);
    SetEnterAsTab();
}

void TDimensionDlg::SectionChange(TObject*)
{
    // The fields are compared as they stand, before the field being typed in has been left and
    // stored.
    if (FRules) FRules->SectionTextChanged(Fields());
}

void TDimensionDlg::LengthExit(TObject* Sender)
{
    if (!FRules) return;
    TEcCalcEdit* const lengths[] = {EditL1, EditL2, EditL3, EditL4};
    // The array counts from 0 and LeaveLength from 1, so EditL3, at position 2, is passed as index
    // 3.
    for (int i = 0; i < 4; ++i)
        if (Sender == lengths[i]) lengths[i]->SetValue(FRules->LeaveLength(i + 1, ValueOf(lengths[i])));
}

void TDimensionDlg::ElevationExit(TObject* Sender)
{
    if (!FRules) return;
    for (int f = efA; f <= efG; ++f) {
        TEcCalcEdit* edit = ElevationEdit(static_cast<TElevationField>(f));
        if (Sender != edit) continue;
        FRules->LeaveElevation(static_cast<TElevationField>(f), ValueOf(edit));
        // One entry can move several elevations, so the whole section is shown again and not just
        // the field that was left.
        ShowSection();
        if (f == efA || f == efB) ShowSectionPicture();
    }
}

void TDimensionDlg::FoundationExit(TObject* Sender)
{
    if (!FRules) return;
    // Any sender other than EditElevRockUp is treated as the downstream field.
    const TElevationField f = Sender == EditElevRockUp ? efH : efI;
    TEcCalcEdit* edit = ElevationEdit(f);
    const String message = FRules->LeaveFoundation(f, ValueOf(edit));
    if (message.IsEmpty()) return;
    Warn(message);
    // After a refusal the copy already holds the base elevation, A or B, and the field is brought
    // in line with it.
    edit->SetValue(f == efH ? param4.Dim.Elev.Fup : param4.Dim.Elev.Fdown);
}

// Gravity and mass are stored as soon as their field is left; ApplyOk stores them again from the
// fields, after any reset.
void TDimensionDlg::GravityExit(TObject*) { param4.gravity = ValueOf(EditGravity); }
void TDimensionDlg::WeightExit(TObject*) { param4.Concrete.mass = ValueOf(EditWeight); }

void TDimensionDlg::OKButtonClick(TObject*)
{
    if (!FRules) return;
    String message;
    // dfNone is 0, so the condition holds only when a field was refused.
    if (const TDimensionField field = ImpossibleDimension(Fields(), message)) {
        Refuse(message);
        // The null entry stands for dfNone and lets the enum index the array directly: dfL1 is 1
        // and finds EditL1.
        TEcCalcEdit* const edits[] = {nullptr, EditL1, EditL2, EditL3, EditL4, EditElevG};
        edits[field]->SetFocus();
        return;
    }
    if (const int field = SectionOutOfBounds(Fields(), param4.unites, message); field >= 0) {
        Refuse(message);
        // The order must match the field numbers of SectionOutOfBounds: 0 to 3 for the lengths,
        // then 4 to 12 for the elevations, so a result of 10 puts the focus on G.
        TEcCalcEdit* const edits[] = {EditL1, EditL2, EditL3, EditL4, ElevationEdit(efA), ElevationEdit(efB),
                                      ElevationEdit(efC), ElevationEdit(efD), ElevationEdit(efE), ElevationEdit(efF),
                                      ElevationEdit(efG), ElevationEdit(efH), ElevationEdit(efI)};
        edits[field]->SetFocus();
        return;
    }
    if (FRules->NeedsResetQuestion()) {
        if (MessageDlg(EraseAllDataQuestion, mtWarning, {mbYes, mbAbort}, 0) != mrYes) {
            // mrNone keeps the dialog open. Nothing has been reset yet, so the copy and the typed
            // fields are as they were before OK.
            SetModalResult(mrNone);
            return;
        }
        // The reset must come before ApplyOk, or it would wipe what ApplyOk stores. The typed
        // values survive it because they are read from the controls, not from the copy.
        FRules->ResetModel();
    }
    FRules->ApplyOk(Fields(), ValueOf(EditGravity), ValueOf(EditWeight));
}
