// The pseudo-dynamic seismic dialog opened from the document window on the sample model: a dam
// of 60 m (crest 160 m on rock at 100 m) of concrete at 27400 MPa, 201 divisions, 10 % of
// hysteretic damping in the rock.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "app/PseudoDynamicDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// Reads the caption as displayed, so the comparisons below cover rounding, decimals and unit text
// as well as the number.
String Shown(TCustomForm* form, const char* label) { return DialogControl<TLabel>(form, label)->Caption(); }
}  // namespace

TEST(PseudoDynamicDlg, AnAccelerationAndTheDivisionsReachTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Pseudo-dynamic method (Chopra 1988)"));
        EXPECT_EQ(form->HelpContext(), 550);
        // 0.38 x 60 / sqrt(27400) = 0.1377 s
        EXPECT_EQ(Shown(form, "LabelT1"), String("0.138 sec"));
        // The trailing space belongs to the caption: the damping has no unit after it, and the
        // comparison is exact.
        EXPECT_EQ(Shown(form, "LabelD1"), String("0.050 "));
        DialogScreenshot(form, "pseudo-dynamic");
        const std::pair<const char*, const char*> pages[] = {{"TabDam", "pseudo-dynamic-dam"},
                                                             {"TabReservoir", "pseudo-dynamic-reservoir"},
                                                             {"TabFoundation", "pseudo-dynamic-foundation"},
                                                             {"TabModal", "pseudo-dynamic-modal"}};
        for (const auto& [page, picture] : pages) {
            ShowPage(form, page);
            DialogScreenshot(form, picture);
        }
        // The loop above ends on TabModal, so the dam's page has to be shown again before its spin
        // edit can take the focus.
        ShowPage(form, "TabDam");
        auto* spin = DialogControl<TSpinEdit>(form, "SpinNumber");
        EXPECT_EQ(spin->Value(), 201);
        spin->SetFocus();
        // One press of the arrow steps by 10 divisions, not by 1: 201 becomes 211.
        TestPressKey(spin, VK_UP);
        EXPECT_EQ(spin->Value(), 211);
        ShowPage(form, "TabAccelerations");
        EnterText(DialogControl<TEcCalcEdit>(form, "EditHPGA"), "0.3");
        ClickButton(form, "OKButton");
    });
    d->PseudoDynamic1->Click();
    EXPECT_EQ(d->Param.Acc.Peak.horizontal, 0.3);
    // Only the peak horizontal acceleration was typed; the spectral one beside it must come
    // through OK unchanged.
    EXPECT_EQ(d->Param.Acc.Peak.spectral, 0.55);
    EXPECT_EQ(d->Param.ChopraC.tranches, 211);
    EXPECT_EQ(d->Param.ChopraCombination, ccSRSS);
    EXPECT_EQ(d->Param.ChopraC.SlopeCorr, scGeneralized);
    EXPECT_TRUE(d->Param.Charges.Seisme.PseudoDynamic);
    EXPECT_TRUE(d->Param.Donnees.Contains(daPseudoDynamic));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    // OK with changed input must leave the model not counted as analysed, since results would no
    // longer match it.
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
}

TEST(PseudoDynamicDlg, TheSliderAndTheFieldsComputeAtOnce)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        // Taken before the slider moves, as the reference for what the rock's damping may and may
        // not change.
        const String period = Shown(form, "LabelT1rf"), damping = Shown(form, "LabelD1rf");
        ShowPage(form, "TabFoundation");
        auto* slider = DialogControl<TEcxSlider>(form, "SliderNf");
        auto* number = DialogControl<TNumLab>(form, "NumLabNf");
        EXPECT_EQ(slider->Value(), 10);
        EXPECT_EQ(number->ValueText(), String("0.10"));
        slider->SetFocus();
        // One key press moves the slider by 5, and the label shows the percentage as a fraction:
        // 15 reads 0.15.
        TestPressKey(slider, VK_RIGHT);
        EXPECT_EQ(slider->Value(), 15);
        EXPECT_EQ(number->ValueText(), String("0.15"));
        EXPECT_EQ(Shown(form, "LabelT1rf"), period);   // the rock's damping does not lengthen the period
        EXPECT_NE(Shown(form, "LabelD1rf"), damping);
        // A concrete without stiffness: the periods divide by zero and show a dash.
        ShowPage(form, "TabDam");
        EnterText(DialogControl<TEcCalcEdit>(form, "EditEs"), "0");
        EXPECT_EQ(Shown(form, "LabelT1"), String("-"));
        EXPECT_EQ(Shown(form, "LabelT1rf"), String("-"));
        EnterText(DialogControl<TEcCalcEdit>(form, "EditEs"), "25000");
        // 0.38 x 60 / sqrt(25000) = 0.1442 s
        EXPECT_EQ(Shown(form, "LabelT1"), String("0.144 sec"));
        // The velocity of the pressure waves takes no part in the computation.
        ShowPage(form, "TabReservoir");
        // Read again here because the concrete's modulus is now 25000; the period kept at the
        // start belongs to 27400.
        const String lengthened = Shown(form, "LabelT1rf");
        EnterText(DialogControl<TEcCalcEdit>(form, "EditVelocity"), "1000");
        EXPECT_EQ(Shown(form, "LabelT1rf"), lengthened);
        // The reflection coefficient is refused beyond 0 to 1; it stays as typed till corrected.
        auto* alpha = DialogControl<TEcCalcEdit>(form, "EditResRef");
        EXPECT_EQ(EnterRefusedText(alpha, "2"), String("Reservoir: Wave reflection coefficient for reservoir bottom materials: "
                                                       "Wave reflection coefficient = 2 is not between 0 and 1."));
        // The refused 2 is still the field's value, so it has to be corrected before OK; 1, the
        // upper end of the range, is accepted.
        EXPECT_EQ(static_cast<double>(alpha->Value()), 2);
        EnterText(alpha, "1");
        ClickButton(form, "OKButton");
    });
    d->PseudoDynamic1->Click();
    // The model holds the slider's percentage, 15, and not the 0.15 shown beside it.
    EXPECT_EQ(d->Param.ChopraC.FoundHystDamping, 15);
    EXPECT_EQ(d->Param.Concrete.Ec, 25000);
    EXPECT_EQ(d->Param.Reservoir.WaveVelocity, 1000);
    EXPECT_EQ(d->Param.ChopraC.Alpha, 1);
    // The model keeps the unrounded period, about 0.1442, where the label shows three decimals;
    // hence a tolerance of 1e-12 and not a comparison with 0.144.
    EXPECT_NEAR(d->Param.ChopraC.TDam, 0.38 * 60 / std::sqrt(25000.0), 1e-12);
}

TEST(PseudoDynamicDlg, CancelLeavesTheModelAndAZeroAccelerationClearsTheInput)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // A full copy, since d->Param is the very model the dialog works for and could change under a
    // reference.
    const TParametres before = d->Param;
    TestAnswerNextModal([&](TCustomForm* form) {
        EnterText(DialogControl<TEcCalcEdit>(form, "EditHSSA"), "0");
        ShowPage(form, "TabFoundation");
        auto* slider = DialogControl<TEcxSlider>(form, "SliderNf");
        slider->SetFocus();
        TestPressKey(slider, VK_RIGHT);
        // Escape pressed in the slider must close the dialog as Cancel does; no button is clicked
        // here, so the Click below would not return otherwise.
        TestPressKey(slider, VK_ESCAPE);
    });
    d->PseudoDynamic1->Click();
    EXPECT_EQ(d->Param.Acc.Sust.spectral, before.Acc.Sust.spectral);
    // The slider had moved on from 10 before Escape, so this shows that its change was dropped.
    EXPECT_EQ(d->Param.ChopraC.FoundHystDamping, 10);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));

    TestAnswerNextModal([&](TCustomForm* form) {
        EnterText(DialogControl<TEcCalcEdit>(form, "EditHSSA"), "0");
        // The peak spectral acceleration, 0.55 in this sample, is not touched: the input is
        // cleared with these two fields at zero, without every acceleration being zero.
        EnterText(DialogControl<TEcCalcEdit>(form, "EditVPGA"), "0");
        ClickButton(form, "OKButton");
    });
    d->PseudoDynamic1->Click();
    EXPECT_FALSE(d->Param.Charges.Seisme.PseudoDynamic);
    EXPECT_FALSE(d->Param.Donnees.Contains(daPseudoDynamic));
}

TEST(PseudoDynamicDlg, EnterFollowsTheFieldOrdersToOK)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        // Gives the named control the focus, presses Enter in it and answers where the focus went.
        // Each call starts afresh, so the checks do not depend on one another, but the control's
        // page must be shown first.
        auto enterFrom = [&](const char* name) {
            auto* c = DialogControl<TWinControl>(form, name);
            c->SetFocus();
            TestPressKey(c, VK_RETURN);
            TestProcess();
            return form->FocusedControl();
        };
        EXPECT_EQ(enterFrom("EditReturnPeriod"), form->FindComponent("EditHPGA"));
        EXPECT_EQ(enterFrom("EditHPSA"), form->FindComponent("EditHSA"));
        // The last field of each page tried here leads to OK, not to a field of the next page.
        EXPECT_EQ(enterFrom("EditHSSA"), form->FindComponent("OKButton"));
        ShowPage(form, "TabDam");
        EXPECT_EQ(enterFrom("SpinNumber"), form->FindComponent("EditEs"));
        EXPECT_EQ(enterFrom("EditEs"), form->FindComponent("EditDamDamping"));
        EXPECT_EQ(enterFrom("EditDamDamping"), form->FindComponent("OKButton"));
        ShowPage(form, "TabReservoir");
        EXPECT_EQ(enterFrom("EditResRef"), form->FindComponent("EditVelocity"));
        EXPECT_EQ(enterFrom("EditVelocity"), form->FindComponent("OKButton"));
        ShowPage(form, "TabFoundation");
        EXPECT_EQ(enterFrom("EditEf"), form->FindComponent("OKButton"));
        // Enter has only moved the focus up to here: reaching OK must not have confirmed the
        // dialog.
        EXPECT_TRUE(form->Modal());
        ClickButton(form, "CancelButton");
    });
    d->PseudoDynamic1->Click();
}

TEST(PseudoDynamicDlg, AnImperialModelShowsPsiAndFeetPerSecond)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Only the unit system changes; the height of 60 and the modulus of 27400 stay as numbers,
    // which is why the period below is 84 / 165.53 = 0.507.
    d->Param.unites = US;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(Shown(form, "LabelEsUnit"), String("psi"));
        EXPECT_EQ(Shown(form, "LabelEfUnit"), String("psi"));
        EXPECT_EQ(Shown(form, "LabelVelocityUnit"), String("ft/s"));
        // 1.4 x 60 / sqrt(27400): the imperial formula on the same numbers.
        EXPECT_EQ(Shown(form, "LabelT1"), String("0.507 sec"));
        ClickButton(form, "CancelButton");
    });
    d->PseudoDynamic1->Click();
}

// The lengthened period and damping read T~1 and xi~: a tilde stands just above their letters,
// and none above the plain ones.
TEST(PseudoDynamicDlg, TheLengthenedPeriodAndDampingReadApartFromThePlainOnes)
{
    TRunningProgram program({"{sample}"});
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* group = DialogControl<TGroupBox>(form, "GroupPeriod");
        TBitmap picture;
        // The picture's origin is the group's corner, so the labels' Left and Top, which count
        // from their parent, serve directly as pixel positions.
        TestGrab(group, picture);
        // The dark pixels in the 5 rows above `top` between `left` and `right`.
        const auto inkAbove = [&](Integer left, Integer right, Integer top) {
            int ink = 0;
            for (Integer y = top - 5; y < top; ++y)
                for (Integer x = left; x < right; ++x) {
                    const TColor c = ColorToRGB(picture.Canvas().Pixel(x, y));
                    // Adds 1 for a pixel whose three channels sum to less than 384, an average
                    // below 128: a grey of 127 gives 381 and counts, one of 128 gives 384 and does
                    // not.
                    ink += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 384;
                }
            return ink;
        };
        // a period's T stands in the 8 pixels before its index
        const auto periodInk = [&](const char* index, const char* caption) {
            // The columns come from the index label, the rows from the caption that holds the T,
            // as the two labels may have different tops.
            const Integer x = DialogControl<TLabel>(form, index)->Left();
            return inkAbove(x - 8, x, DialogControl<TLabel>(form, caption)->Top());
        };
        // The damping's symbol is a label of its own, so its whole width is searched.
        const auto dampingInk = [&](const char* xi) {
            const TLabel* symbol = DialogControl<TLabel>(form, xi);
            return inkAbove(symbol->Left(), symbol->Left() + symbol->Width(), symbol->Top());
        };
        EXPECT_EQ(periodInk("LabelT1Index", "LabelT1Caption"), 0);
        // A minimum of 3 dark pixels asks for a visible mark without fixing the tilde's exact
        // shape; the plain symbols must have none at all.
        EXPECT_GE(periodInk("LabelT1rfIndex", "LabelT1rfCaption"), 3);
        EXPECT_EQ(dampingInk("LabelD1Xi"), 0);
        EXPECT_GE(dampingInk("LabelD1rfXi"), 3);
        ClickButton(form, "CancelButton");
    });
    program.Active()->PseudoDynamic1->Click();
}
