/*
 * Shows the descriptive record of the model as text fields and a date, and stores them again on
 * OK. The dialog works on its own copy of the current model: FormCreate fills the fields through
 * ReadInformations, and OKButtonClick writes them back to the copy through ApplyInformations. All
 * texts are checked before the first is stored, so a refusal leaves the record as it was. The copy
 * is also what the base class checks, through WorkingModel, when the dialog closes with OK.
 */
#include "app/InformationsDlg.h"

#include <utility>

#include "app/InformationsRules.h"
#include "app/Main.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/Buttons.h"

TClass TInformationsDlg::StaticClass()
{
    static const TMetaClass meta("TInformationsDlg", TInputDialog::StaticClass(), NewComponent<TInformationsDlg>,
                                 [](TMetaClass& m) {
                                     using C = TInformationsDlg;
                                     TPublished<C>(&m)
                                         .Method("FormCreate", &C::FormCreate)
                                         .Method("OKButtonClick", &C::OKButtonClick)
                                         .Field("EditTitle", &C::EditTitle)
                                         .Field("EditDam", &C::EditDam)
                                         .Field("EditCompany", &C::EditCompany)
                                         .Field("EditLocation", &C::EditLocation)
                                         .Field("EditEngineer", &C::EditEngineer)
                                         .Field("EditCreator", &C::EditCreator)
                                         .Field("DateTimePicker", &C::DateTimePicker)
                                         .Field("MemoComments", &C::MemoComments)
                                         .Field("OKButton", &C::OKButton)
                                         .Field("CancelButton", &C::CancelButton)
                                         .Field("HelpButton", &C::HelpButton);
                                 });
    return &meta;
}

TInformationsDlg::TInformationsDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

void TInformationsDlg::FormCreate(TObject*)
{
    const TInformationsFields f = ReadInformations(param.Infos);
    EditTitle->SetText(f.Titre);
    EditDam->SetText(f.Barrage);
    EditCompany->SetText(f.Compagnie);
    EditLocation->SetText(f.Adresse);
    EditEngineer->SetText(f.Ingenieur);
    EditCreator->SetText(f.Createur);
    DateTimePicker->SetDateTime(f.date);
    MemoComments->SetText(f.Commentaires);
    // The date picker is not in the order, so Enter there is not redirected, and Enter in the
    // engineer's and creator's fields goes past it. Enter in the comments leads to the OK button.
    SetEnterOrder({EditTitle, EditDam, EditCompany, EditLocation, EditEngineer, EditCreator, MemoComments, OKButton});
}

// A text the model cannot keep as its field shows it keeps the dialog open.
void TInformationsDlg::OKButtonClick(TObject*)
{
    // The limits come from the string types themselves, so they follow if a type's capacity
    // changes.
    const std::pair<TCustomEdit*, int> texts[] = {
        {EditTitle, TString80::MaxLength()},    {EditDam, TString80::MaxLength()},
        {EditCompany, TString80::MaxLength()},  {EditLocation, TString80::MaxLength()},
        {EditEngineer, TString80::MaxLength()}, {EditCreator, TString80::MaxLength()},
        {MemoComments, TString255::MaxLength()}};
    // Stops at the first text refused, so the user gets one warning at a time and the focus stays
    // on that field.
    for (const auto& [field, length] : texts)
        if (!TextKept(field, length)) return;
    // The values fill TInformationsFields by position. Seven of the eight are strings, so two of
    // them swapped would compile and end up in each other's place.
    ApplyInformations({EditTitle->Text(), EditDam->Text(), EditCompany->Text(), EditLocation->Text(),
                       EditEngineer->Text(), EditCreator->Text(), DateTimePicker->Date(), MemoComments->Text()},
                      param.Infos);
}
