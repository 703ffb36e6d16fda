// The pseudo-dynamic seismic dialog on its copy of the model, with the live period and damping.
#include "app/PseudoDynamicDlg.h"

#include "app/Main.h"
#include "app/PseudoDynamicRules.h"
#include "app/SeismicCoefficientRules.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlMath.h"

// The description is a function-local static, built on the first call, so every later call returns
// the same address.
TClass TPseudoDynamicDlg::StaticClass()
{
    static const TMetaClass meta(
        "TPseudoDynamicDlg", TInputDialog::StaticClass(), NewComponent<TPseudoDynamicDlg>, [](TMetaClass& m) {
            using C = TPseudoDynamicDlg;
            // The strings are the names under which handlers and controls are known at run time,
            // so renaming a member means keeping its string in step with whatever uses that name.
            // Labels that are not listed here, such as LabelT1rfTilde, are reached by
            // FindComponent in FormCreate instead.
            TPublished<C>(&m)
                .Method("FormCreate", &C::FormCreate)
                .Method("FormShow", &C::FormShow)
                .Method("SliderNfChange", &C::SliderNfChange)
                .Method("ComputedFieldExit", &C::ComputedFieldExit)
                .Method("OKButtonClick", &C::OKButtonClick)
                .Field("PageControl1", &C::PageControl1)
                .Field("TabAccelerations", &C::TabAccelerations)
                .Field("TabDam", &C::TabDam)
                .Field("TabReservoir", &C::TabReservoir)
                .Field("TabFoundation", &C::TabFoundation)
                .Field("TabModal", &C::TabModal)
                .Field("EditReturnPeriod", &C::EditReturnPeriod)
                .Field("EditHPGA", &C::EditHPGA)
                .Field("EditVPGA", &C::EditVPGA)
                .Field("EditHPSA", &C::EditHPSA)
                .Field("EditHSA", &C::EditHSA)
                .Field("EditVSA", &C::EditVSA)
                .Field("EditHSSA", &C::EditHSSA)
                .Field("SpinNumber", &C::SpinNumber)
                .Field("EditDamDamping", &C::EditDamDamping)
                .Field("EditEs", &C::EditEs)
                .Field("EditResRef", &C::EditResRef)
                .Field("EditVelocity", &C::EditVelocity)
                .Field("CheckVertAccOnReservoir", &C::CheckVertAccOnReservoir)
                .Field("RadioGeneralized", &C::RadioGeneralized)
                .Field("RadioCos2", &C::RadioCos2)
                .Field("RadioCorns", &C::RadioCorns)
                .Field("RadioNoCorrection", &C::RadioNoCorrection)
                .Field("EditEf", &C::EditEf)
                .Field("SliderNf", &C::SliderNf)
                .Field("NumLabNf", &C::NumLabNf)
                .Field("RadioButton1st", &C::RadioButton1st)
                .Field("RadioButtonSup", &C::RadioButtonSup)
                .Field("RadioButtonSRSS", &C::RadioButtonSRSS)
                .Field("RadioButtonAbs", &C::RadioButtonAbs)
                .Field("LabelT1", &C::LabelT1)
                .Field("LabelT1rf", &C::LabelT1rf)
                .Field("LabelD1", &C::LabelD1)
                .Field("LabelD1rf", &C::LabelD1rf)
                .Field("OKButton", &C::OKButton)
                .Field("CancelButton", &C::CancelButton)
                .Field("HelpButton", &C::HelpButton);
        });
    return &meta;
}

// param is a TParametres held by value and filled from CurrentModel once, at construction. The
// handlers then change only this object, and showing the window again does not fetch the model
// anew.
TPseudoDynamicDlg::TPseudoDynamicDlg(TComponent* AOwner) : TInputDialog(AOwner), param(CurrentModel) {}

namespace {

// A tilde label centred over a letter that starts at `left` and is `width` wide, drawn by a label
// whose top is `top`, raised so that its glyph just clears the letter's top: 7 pixels over a
// capital of the captions, 8 over the taller Greek letter.
void PlaceTilde(TLabel* tilde, Integer left, Integer width, Integer top, Integer raise)
{
    // Half of the width difference goes on each side: a letter at 100 that is 9 wide and a tilde 5
    // wide give 100 + 4 / 2 = 102. A tilde wider than its letter gets a negative offset and starts
    // to the left of it.
    tilde->SetLeft(left + (width - tilde->Width()) / 2);
    tilde->SetTop(top - raise);
}

// The letter that ends `before` in a right-justified caption: its left edge and width.
std::pair<Integer, Integer> CaptionLetter(TLabel* caption, const String& before)
{
    // The widths below are measured with the canvas font, so the label's own font has to be
    // assigned first; otherwise the letter would be located for another typeface or size.
    TCanvas& c = caption->Canvas();
    c.Font().Assign(&caption->Font());
    // Right-justified text ends at the label's right edge, so its start is found backwards: Left
    // 10, Width 200 and a text 150 wide give 60.
    const Integer textLeft = caption->Left() + caption->Width() - c.TextWidth(caption->Caption());
    const String letter = Copy(before, before.Length(), 1);
    // Copy counts from 1, so the first part is everything in `before` except its last letter, and
    // its width is the distance from the text's start to that letter. An empty `before` has no
    // last letter to measure.
    return {textLeft + c.TextWidth(Copy(before, 1, before.Length() - 1)), c.TextWidth(letter)};
}

}  // namespace

void TPseudoDynamicDlg::FormCreate(TObject*)
{
    // The subscripts and Greek letters in the gaps their captions leave for them: the caption's
    // label or group, the symbol's label, and the caption's text before the gap.
    struct TSymbolPlace {
        const char *Caption, *Symbol, *Before;
    };
    // Each Before text has to match the start of the caption on the form, spaces included, because
    // the symbol's place depends on it. LabelHPSA and LabelHSSA appear twice since they take both
    // a subscript and a Greek letter; the second prefix runs on past the subscript's gap, hence
    // "(T ,".
    const TSymbolPlace places[] = {
        {"LabelHPSA", "LabelHPSAIndex", "Horizontal Spectral Acceleration (HSA (T"},
        {"LabelHPSA", "LabelHPSAXi", "Horizontal Spectral Acceleration (HSA (T ,"},
        {"LabelHSSA", "LabelHSSAIndex", "Horizontal Sustained Spectral Acceleration (HSSA(T"},
        {"LabelHSSA", "LabelHSSAXi", "Horizontal Sustained Spectral Acceleration (HSSA(T ,"},
        {"LabelEs", "LabelEsIndex", "Concrete (dynamic) Young's modulus (E"},
        {"LabelEf", "LabelEfIndex", "Foundation (dynamic) Young's modulus (E"},
        {"GroupResRef", "LabelResRefAlpha", "Wave reflection coefficient for reservoir bottom materials ("},
        {"GroupNf", "LabelNfEta", "Foundation hysteretic damping ("},
        {"LabelT1Caption", "LabelT1Index", "Period of the dam on rigid foundation without reservoir (T"},
        {"LabelT1rfCaption", "LabelT1rfIndex", "Period with reservoir and foundation interaction (T"},
        {"LabelD1Caption", "LabelD1Xi", "Damping of the dam on rigid foundation without reservoir ("},
        {"LabelD1rfCaption", "LabelD1rfXi", "Damping with reservoir and foundation interaction ("},
    };
    for (const TSymbolPlace& p : places) {
        // The lookup is by name and the cast is unchecked, so each Symbol must name an existing
        // TLabel on the form.
        auto* symbol = static_cast<TLabel*>(FindComponent(p.Symbol));
        TComponent* caption = FindComponent(p.Caption);
        // The cast chooses between the two forms of PlaceSymbol. A caption that is not a TGroupBox
        // is taken for a TLabel without a further check, so a new row may name only one of these
        // two kinds.
        if (auto* group = dynamic_cast<TGroupBox*>(caption))
            PlaceSymbol(group, symbol, p.Before);
        else
            PlaceSymbol(static_cast<TLabel*>(caption), symbol, p.Before);
    }
    // The lengthened period and damping read T~1 and xi~, apart from the plain ones.
    auto* periodCaption = static_cast<TLabel*>(FindComponent("LabelT1rfCaption"));
    // The T belongs to the caption's own text, so its position has to be measured; the xi further
    // down is a label and already has one.
    const auto [periodLeft, periodWidth] =
        CaptionLetter(periodCaption, "Period with reservoir and foundation interaction (T");
    PlaceTilde(static_cast<TLabel*>(FindComponent("LabelT1rfTilde")), periodLeft, periodWidth, periodCaption->Top(), 7);
    // This label gets its position in the loop above, so the tilde can be placed over it only
    // after that loop.
    auto* xi = static_cast<TLabel*>(FindComponent("LabelD1rfXi"));
    PlaceTilde(static_cast<TLabel*>(FindComponent("LabelD1rfTilde")), xi->Left(), xi->Width(), xi->Top(), 8);
    // The number box beside the slider is the box alone, as wide as the control.
    NumLabNf->SetLeftSpace(0);
    NumLabNf->SetLabelWidth(NumLabNf->Width());
    // There are four separate chains, each ending on OKButton, so Enter in the last field of a
    // chain leads to OK and not into the fields of another one.
    SetEnterOrder({EditReturnPeriod, EditHPGA, EditVPGA, EditHPSA, EditHSA, EditVSA, EditHSSA, OKButton});
    AddEnterOrder({SpinNumber, EditEs, EditDamDamping, OKButton});
    AddEnterOrder({EditResRef, EditVelocity, OKButton});
    AddEnterOrder({EditEf, OKButton});
}

// Fills the controls from param, then shows the computed values. Nothing is read back from the
// controls here.
void TPseudoDynamicDlg::FormShow(TObject*)
{
    ShowUnitLabels(param.unites);
    const TAccelerations& a = param.Acc;
    EditReturnPeriod->SetValue(a.ReturnPeriod);
    EditHPGA->SetValue(a.Peak.horizontal);
    EditVPGA->SetValue(a.Peak.vertical);
    EditHPSA->SetValue(a.Peak.spectral);
    EditHSA->SetValue(a.Sust.horizontal);
    EditVSA->SetValue(a.Sust.vertical);
    EditHSSA->SetValue(a.Sust.spectral);
    const TChopraCoeff& c = param.ChopraC;
    SpinNumber->SetValue(c.tranches);
    EditDamDamping->SetValue(c.e1);
    EditEs->SetValue(param.Concrete.Ec);
    EditResRef->SetValue(c.Alpha);
    EditVelocity->SetValue(param.Reservoir.WaveVelocity);
    CheckVertAccOnReservoir->SetChecked(param.Reservoir.VertAccOnReservoir);
    EditEf->SetValue(param.Foundation.Ef);
    // Placing the slider is not an edit.
    const TNotifyEvent change = SliderNf->OnChange;
    // With the handler attached, SetValue could call SliderNfChange, which writes param and
    // recomputes while the window is still being filled. The saved handler is put back right after
    // the value is set.
    SliderNf->OnChange = {};
    SliderNf->SetValue(c.FoundHystDamping);
    SliderNf->OnChange = change;
    // The handler was detached, so the number box has to be set here as well. The model keeps the
    // slider's number and the box shows a hundredth of it: 10 reads 0.1.
    NumLabNf->SetValue(c.FoundHystDamping / 100.0);
    // The button order has to match the indexes that SlopeCorrectionChoice returns.
    TRadioButton* slope[] = {RadioGeneralized, RadioCos2, RadioCorns, RadioNoCorrection};
    slope[SlopeCorrectionChoice(c.SlopeCorr)]->SetChecked(true);
    // The array is indexed by the enumeration value itself, so its order must follow the numbering
    // of ChopraCombination.
    TRadioButton* modes[] = {RadioButton1st, RadioButtonSup, RadioButtonSRSS, RadioButtonAbs};
    // The test keeps a value beyond ccAbs from indexing past the four buttons; such a value checks
    // none of them here.
    if (param.ChopraCombination <= ccAbs) modes[param.ChopraCombination]->SetChecked(true);
    PageControl1->SetActivePage(TabAccelerations);
    Compute();
}

// Reads just the inputs that ComputeChopraCoefficients takes from this window. The wave velocity
// and the number of divisions play no part in that computation and wait for OK.
void TPseudoDynamicDlg::ReadComputedFields()
{
    param.Concrete.Ec = ValueOf(EditEs);
    param.ChopraC.e1 = ValueOf(EditDamDamping);
    param.ChopraC.Alpha = ValueOf(EditResRef);
    param.Foundation.Ef = ValueOf(EditEf);
    param.ChopraC.FoundHystDamping = SliderNf->Value();
}

// Works from param and not from the controls, so callers must store new values first. It also
// writes the ratios, added dampings and periods into param.ChopraC, even if the dialog is later
// cancelled. In SI units, a height of 100 and a modulus of 40000 give T1 = 0.38 * 100 / 200, shown
// as "0.190 sec".
void TPseudoDynamicDlg::Compute()
{
    const TChopraValues v = ComputeChopraCoefficients(param);
    // A value that is not finite shows as "-". With a modulus of 0, both periods do so, while D1
    // still shows the damping that was entered.
    LabelT1->SetCaption(PeriodText(v.T1));
    LabelT1rf->SetCaption(PeriodText(v.T1rf));
    LabelD1->SetCaption(DampingText(v.D1));
    LabelD1rf->SetCaption(DampingText(v.D1rf));
}

void TPseudoDynamicDlg::SliderNfChange(TObject*)
{
    // Stored before Compute, which reads it from param. Only the slider is taken here; the edit
    // boxes are read when they are left, so a half-typed number does not enter the result.
    param.ChopraC.FoundHystDamping = SliderNf->Value();
    NumLabNf->SetValue(SliderNf->Value() / 100.0);
    Compute();
}

void TPseudoDynamicDlg::ComputedFieldExit(TObject*)
{
    // All the computed inputs are read whatever the Sender, so one handler can serve every such
    // field.
    ReadComputedFields();
    Compute();
}

void TPseudoDynamicDlg::OKButtonClick(TObject*)
{
    TAccelerations& a = param.Acc;
    // The model keeps whole years, so a typed 475.6 is stored as 476.
    a.ReturnPeriod = static_cast<Integer>(Round(EditReturnPeriod->Value()));
    // The braces fill the structure in its member order, so these three values must stay in the
    // order horizontal, vertical, spectral.
    a.Peak = {ValueOf(EditHPGA), ValueOf(EditVPGA), ValueOf(EditHPSA)};
    a.Sust = {ValueOf(EditHSA), ValueOf(EditVSA), ValueOf(EditHSSA)};
    param.ChopraC.tranches = SpinNumber->Value();
    // Read again because OK need not follow a field's exit event; the values last typed are then
    // in param all the same.
    ReadComputedFields();
    param.Reservoir.WaveVelocity = ValueOf(EditVelocity);
    param.Reservoir.VertAccOnReservoir = CheckVertAccOnReservoir->Checked();
    // With no other button checked the choice falls to the generalized correction, so
    // RadioGeneralized needs no test of its own.
    param.ChopraC.SlopeCorr = SlopeCorrectionOf(RadioCos2->Checked()            ? sccCos2
                                                : RadioCorns->Checked()         ? sccCorns
                                                : RadioNoCorrection->Checked()  ? sccNoCorrection
                                                                                : sccGeneralized);
    // SRSS is the fallback here: it is stored whenever none of the three tested buttons is
    // checked.
    param.ChopraCombination = RadioButton1st->Checked()   ? ccFirst
                              : RadioButtonSup->Checked() ? ccSup
                              : RadioButtonAbs->Checked() ? ccAbs
                                                          : ccSRSS;
    // Has to follow the assignments to Acc, which it tests. Peak values of 0.2 and 0.5 with
    // sustained values of 0.1 and 0 leave the pseudo-dynamic input off, because all four
    // horizontal values must be non-zero; the vertical ones do not count.
    ApplyPseudoDynamicFlags(param);
}
