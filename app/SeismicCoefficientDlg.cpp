// The pseudo-static seismic dialog on its copy of the model: accelerations, Westergaard's
// options and the hydrostatic pressure modification.
#include "app/SeismicCoefficientDlg.h"

#include "app/Main.h"
#include "platform/classes/TypInfo.h"

TClass TSeismicCoefficientDlg::StaticClass()
{
    // A function-local static, so the class description is built once, on the first call, and
    // later calls return the same address.
    static const TMetaClass meta(
        "TSeismicCoefficientDlg", TInputDialog::StaticClass(), NewComponent<TSeismicCoefficientDlg>, [](TMetaClass& m) {
            using C = TSeismicCoefficientDlg;
            // Each string is tied to a member by hand. The compiler does not compare the two, so a
            // mistyped name, or two swapped fields of the same type, would still build.
            TPublished<C>(&m)
                .Method("FormCreate", &C::FormCreate)
                .Method("FormShow", &C::FormShow)
                .Method("CheckBoxCompressibilityClick", &C::CheckBoxCompressibilityClick)
                .Method("RadioLimitClick", &C::RadioLimitClick)
                .Method("OKButtonClick", &C::OKButtonClick)
                .Field("PageControl1", &C::PageControl1)
                .Field("TabAccelerations", &C::TabAccelerations)
                .Field("TabWestergaard", &C::TabWestergaard)
                .Field("TabHydrostatic", &C::TabHydrostatic)
                .Field("EditReturnPeriod", &C::EditReturnPeriod)
                .Field("EditBaseAcc", &C::EditBaseAcc)
                .Field("EditVertAcc", &C::EditVertAcc)
                .Field("EditSustAcc", &C::EditSustAcc)
                .Field("EditVertSusAcc", &C::EditVertSusAcc)
                .Field("CheckBoxCompressibility", &C::CheckBoxCompressibility)
                .Field("LabelPeriod", &C::LabelPeriod)
                .Field("EditPeriod", &C::EditPeriod)
                .Field("LabelPeriodUnit", &C::LabelPeriodUnit)
                .Field("RadioGeneralized", &C::RadioGeneralized)
                .Field("RadioCos2", &C::RadioCos2)
                .Field("RadioCorns", &C::RadioCorns)
                .Field("RadioNoCorrection", &C::RadioNoCorrection)
                .Field("RadioLimit", &C::RadioLimit)
                .Field("EditLimit", &C::EditLimit)
                .Field("LabelLimitUnit", &C::LabelLimitUnit)
                .Field("RadioNoLimit", &C::RadioNoLimit)
                .Field("CheckVertAccOnReservoir", &C::CheckVertAccOnReservoir)
                .Field("OKButton", &C::OKButton)
                .Field("CancelButton", &C::CancelButton)
                .Field("HelpButton", &C::HelpButton);
        });
    return &meta;
}

// param is initialised from CurrentModel here, and the handlers below read and write param, not
// CurrentModel.
TSeismicCoefficientDlg::TSeismicCoefficientDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

// Fills the controls from param, then sets the enabled states and the Enter key order. It needs
// the control pointers to be filled in already.
void TSeismicCoefficientDlg::FormCreate(TObject*)
{
    ShowUnits(param.unites, {{LabelLimitUnit, uqLength}});
    EditReturnPeriod->SetValue(param.Acc.ReturnPeriod);
    EditBaseAcc->SetValue(param.Acc.Peak.horizontal);
    EditVertAcc->SetValue(param.Acc.Peak.vertical);
    EditSustAcc->SetValue(param.Acc.Sust.horizontal);
    EditVertSusAcc->SetValue(param.Acc.Sust.vertical);
    const TCoefficientSismique& c = param.CoeffSis;
    CheckBoxCompressibility->SetChecked(c.WaterCompressibility);
    EditPeriod->SetValue(c.te);
    // The bounds are converted to the model's units because the limit is displayed as stored, in
    // the length unit shown beside it.
    LimitTo(EditLimit, InModelUnits(DepthLimitBounds, param.unites));
    EditLimit->SetValue(c.Depth.Limit);
    RadioLimit->SetChecked(c.Depth.IsLimit);
    RadioNoLimit->SetChecked(!c.Depth.IsLimit);
    CheckVertAccOnReservoir->SetChecked(param.Reservoir.VertAccOnReservoir);
    // The array must keep the order of TSlopeCorrectionChoice, whose value is used as the index. A
    // stored scCorns gives sccCorns, which is 2, and so checks RadioCorns.
    TRadioButton* slope[] = {RadioGeneralized, RadioCos2, RadioCorns, RadioNoCorrection};
    slope[SlopeCorrectionChoice(c.SlopeCorr)]->SetChecked(true);
    // The enabled states are taken from the stored options here, so they are right on opening
    // without relying on the click handlers.
    EditPeriod->SetEnabled(c.WaterCompressibility);
    LabelPeriod->SetEnabled(c.WaterCompressibility);
    EditLimit->SetEnabled(c.Depth.IsLimit);
    // There are two chains, each ending at the OK button: this one for the accelerations, the next
    // for the period and the depth limit.
    SetEnterOrder({EditReturnPeriod, EditBaseAcc, EditVertAcc, EditSustAcc, EditVertSusAcc, OKButton});
    // The depth limit is passed over while it is off.
    AddEnterOrder({EditPeriod, EditLimit, OKButton});
}

void TSeismicCoefficientDlg::FormShow(TObject*) { PageControl1->SetActivePage(TabAccelerations); }

void TSeismicCoefficientDlg::CheckBoxCompressibilityClick(TObject*)
{
    const bool on = CheckBoxCompressibility->Checked();
    EditPeriod->SetEnabled(on);
    LabelPeriod->SetEnabled(on);
}

// Stores the choice in param at once, ahead of OK, and reads the button's state instead of
// assuming it is on, so the result is right whether the limit was switched on or off.
void TSeismicCoefficientDlg::RadioLimitClick(TObject*)
{
    param.CoeffSis.Depth.IsLimit = RadioLimit->Checked();
    EditLimit->SetEnabled(RadioLimit->Checked());
}

// Gathers the controls into one set of entries and leaves the storing to the rules. Only param is
// changed in this handler.
void TSeismicCoefficientDlg::OKButtonClick(TObject*)
{
    TSeismicCoefficientEntries e;
    e.ReturnPeriod = EditReturnPeriod->Value();
    e.PeakHorizontal = EditBaseAcc->Value();
    e.PeakVertical = EditVertAcc->Value();
    e.SustHorizontal = EditSustAcc->Value();
    e.SustVertical = EditVertSusAcc->Value();
    e.WaterCompressibility = CheckBoxCompressibility->Checked();
    // Read even while the field is disabled, so the period is kept when compressibility is off.
    // The depth limit below is treated the same way.
    e.Period = EditPeriod->Value();
    e.VertAccOnReservoir = CheckVertAccOnReservoir->Checked();
    e.IsLimit = RadioLimit->Checked();
    e.Limit = EditLimit->Value();
    // Generalized is the fallback: it is chosen when none of the other three buttons is checked.
    e.Slope = RadioCos2->Checked()            ? sccCos2
              : RadioCorns->Checked()         ? sccCorns
              : RadioNoCorrection->Checked()  ? sccNoCorrection
                                              : sccGeneralized;
    TSeismicCoefficientRules(param).ApplyOk(e);
}
