// The pseudo-static seismic dialog opened from the document window on the sample model: an
// acceleration changed, the accelerations all 0, the period of 0, Cancel, the enabling of the
// period and depth-limit fields and the Enter orders.
#include <gtest/gtest.h>

#include "app/SeismicCoefficientDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

// The answer is registered before the menu item is clicked, because the click opens the modal
// dialog and the handler has to be ready to work it. The handler must end by closing the form; the
// checks after the click then read the model as the dialog left it. The other tests here keep the
// same order, with one registration for each opening.
TEST(SeismicCoefficientDlg, AnAccelerationReachesTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Pseudo-static method (seismic coefficient)"));
        EXPECT_EQ(DialogControl<TPageControl>(form, "PageControl1")->ActivePage(),
                  DialogControl<TTabSheet>(form, "TabAccelerations"));
        DialogScreenshot(form, "seismic-coefficient");
        ShowPage(form, "TabWestergaard");
        DialogScreenshot(form, "seismic-coefficient-westergaard");
        ShowPage(form, "TabHydrostatic");
        TestClick(DialogControl<TCheckBox>(form, "CheckVertAccOnReservoir"), 6, 8);
        DialogScreenshot(form, "seismic-coefficient-hydrostatic");
        // The hydrostatic page is in front by now, so the accelerations page is brought back
        // before its field is typed into.
        ShowPage(form, "TabAccelerations");
        EnterText(DialogControl<TEcCalcEdit>(form, "EditBaseAcc"), "0.3");
        ClickButton(form, "OKButton");
    });
    d->PseudoStatic1->Click();
    // The comparison is exact: the typed 0.3 has to arrive as the same double as the literal, so a
    // conversion or rounding that altered it on the way would fail here.
    EXPECT_EQ(d->Param.Acc.Peak.horizontal, 0.3);
    // The vertical acceleration and the return period were not edited, so these two checks show
    // that OK writes untouched fields back unchanged.
    EXPECT_EQ(d->Param.Acc.Peak.vertical, 0.17);
    EXPECT_EQ(d->Param.Acc.ReturnPeriod, 2500);
    EXPECT_TRUE(d->Param.Reservoir.VertAccOnReservoir);
    EXPECT_EQ(d->Param.CoeffSis.SlopeCorr, scGeneralized);
    EXPECT_TRUE(d->Param.Charges.Seisme.PseudoStatic);
    EXPECT_TRUE(d->Param.Donnees.Contains(daPseudoStatic));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
}

TEST(SeismicCoefficientDlg, NoAccelerationAndAPeriodOfZero)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        // All four accelerations go to 0 here, where the test above left the vertical one at 0.17.
        // With nothing but zeros, OK is expected to turn off both the pseudo-static load case and
        // the daPseudoStatic flag.
        for (const char* name : {"EditBaseAcc", "EditVertAcc", "EditSustAcc", "EditVertSusAcc"})
            EnterText(DialogControl<TEcCalcEdit>(form, name), "0");
        auto* returnPeriod = DialogControl<TExtendEdit>(form, "EditReturnPeriod");
        EXPECT_EQ(EnterRefusedText(returnPeriod, "0"),   // the enforced range
                  String("Accelerations: Earthquake return period = 0 is not between 1 and 10000000."));
        // 1 is the lower bound itself and has to be accepted. It replaces the refused 0 and is the
        // value expected in the model after OK.
        EnterText(returnPeriod, "1");
        // A period of 0 typed, then compressibility left out again: 0.01 is stored all the same.
        ShowPage(form, "TabWestergaard");
        auto* compressibility = DialogControl<TCheckBox>(form, "CheckBoxCompressibility");
        // The sample has compressibility off, which leaves the period field disabled, so this
        // click enables it for typing. The second click below turns compressibility off again.
        TestClick(compressibility, 6, 8);
        EnterText(DialogControl<TEcCalcEdit>(form, "EditPeriod"), "0");
        TestClick(compressibility, 6, 8);
        ClickButton(form, "OKButton");
    });
    d->PseudoStatic1->Click();
    EXPECT_FALSE(d->Param.Charges.Seisme.PseudoStatic);
    EXPECT_FALSE(d->Param.Donnees.Contains(daPseudoStatic));
    EXPECT_EQ(d->Param.Acc.ReturnPeriod, 1);
    EXPECT_FALSE(d->Param.CoeffSis.WaterCompressibility);
    EXPECT_EQ(d->Param.CoeffSis.te, 0.01);
    // The next opening shows the stored period.
    TestAnswerNextModal([&](TCustomForm* form) {
        // The dialog has to show the 0.01 that was stored, not the 0 that was typed, even though
        // compressibility is off.
        EXPECT_DOUBLE_EQ(static_cast<double>(DialogControl<TEcCalcEdit>(form, "EditPeriod")->Value()), 0.01);
        ClickButton(form, "CancelButton");
    });
    d->PseudoStatic1->Click();
}

TEST(SeismicCoefficientDlg, CancelLeavesTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        EnterText(DialogControl<TEcCalcEdit>(form, "EditBaseAcc"), "0.5");
        ShowPage(form, "TabWestergaard");
        // A radio button on a second page is changed as well as a typed number, so both kinds of
        // edit have to be dropped.
        TestClick(DialogControl<TRadioButton>(form, "RadioLimit"), 6, 8);
        // No button is clicked in this handler: Escape pressed in the radio button has to close
        // the dialog as Cancel does, or it would stay open.
        TestPressKey(DialogControl<TRadioButton>(form, "RadioLimit"), VK_ESCAPE);
    });
    d->PseudoStatic1->Click();
    EXPECT_EQ(d->Param.Acc.Peak.horizontal, 0.25);
    EXPECT_FALSE(d->Param.CoeffSis.Depth.IsLimit);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// One opening is taken through several states in turn: compressibility on, then the depth limit
// on, then the limit off again. Each step relies on the choices left by the one before, so the
// order of the clicks matters.
TEST(SeismicCoefficientDlg, WestergaardFieldsFollowTheirChoicesAndEnterOrder)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        ShowPage(form, "TabWestergaard");
        auto* period = DialogControl<TEcCalcEdit>(form, "EditPeriod");
        auto* limit = DialogControl<TEcCalcEdit>(form, "EditLimit");
        auto* compressibility = DialogControl<TCheckBox>(form, "CheckBoxCompressibility");
        // The sample: no compressibility, no depth limit.
        EXPECT_FALSE(period->Enabled());
        EXPECT_FALSE(limit->Enabled());
        TestClick(compressibility, 6, 8);
        TestProcess();
        EXPECT_TRUE(period->Enabled());
        // Ticking the box enables the period field but must not move the focus into it.
        EXPECT_EQ(form->FocusedControl(), compressibility);
        // Without a depth limit Enter goes from the period to OK.
        period->SetFocus();
        TestPressKey(period, VK_RETURN);
        TestProcess();
        EXPECT_EQ(form->FocusedControl(), form->FindComponent("OKButton"));
        TestClick(DialogControl<TRadioButton>(form, "RadioLimit"), 6, 8);
        EXPECT_TRUE(limit->Enabled());
        period->SetFocus();
        TestPressKey(period, VK_RETURN);
        TestProcess();
        // Enter is pressed in the same field as before, but now leads to the limit, because
        // choosing a limit has enabled that field. While it was disabled, Enter passed it over and
        // went to OK.
        EXPECT_EQ(form->FocusedControl(), limit);
        TestClick(DialogControl<TRadioButton>(form, "RadioNoLimit"), 6, 8);
        EXPECT_FALSE(limit->Enabled());
        EnterText(DialogControl<TEcCalcEdit>(form, "EditBaseAcc"), "0.2");
        ShowPage(form, "TabAccelerations");
        auto* base = DialogControl<TEcCalcEdit>(form, "EditBaseAcc");
        base->SetFocus();
        TestPressKey(base, VK_RETURN);
        TestProcess();
        EXPECT_EQ(form->FocusedControl(), form->FindComponent("EditVertAcc"));
        ClickButton(form, "OKButton");
    });
    d->PseudoStatic1->Click();
    // The model takes the choices as they stood at OK: compressibility was left ticked, while the
    // limit was chosen and then withdrawn.
    EXPECT_TRUE(d->Param.CoeffSis.WaterCompressibility);
    EXPECT_FALSE(d->Param.CoeffSis.Depth.IsLimit);
    EXPECT_EQ(d->Param.CoeffSis.Depth.Limit, 60);   // no limit keeps the field's value
}

// The accelerogram period keeps within 0 to 1000 s and the depth limit within 0 to 1e10 (model
// units): no digit can follow a minus sign (a lone one reads as 0, a period of 0 stored as the
// shortest period), and a value past the top is refused with the warning, after which the top is
// typed.
TEST(SeismicCoefficientDlg, PeriodAndDepthLimitKeepWithinTheirRanges)
{
    // Each case holds the texts typed, the numbers the two fields then report and the numbers the
    // model holds after OK. Shown and stored values are kept apart because a period of 0 differs
    // between them.
    struct Case {
        const char *period, *limit;
        double shownPeriod, shownLimit, storedPeriod, storedLimit;
    };
    // The rows take both fields at their lower bounds, at their upper bounds and in between. In
    // the first, the period reads 0 in the dialog but is stored as 0.01, while a depth limit of 0
    // is stored as 0.
    const Case cases[] = {
        {"0", "0", 0, 0, 0.01, 0},
        {"1000", "10000000000", 1000, 1e10, 1000, 1e10},
        {"2.5", "40", 2.5, 40, 2.5, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // A new program for each case starts again from the sample, with compressibility off. If
        // the model carried over from the case before, the click on the check box would untick it
        // and disable the period field.
        TRunningProgram program({"{sample}"});
        TMDIChild* d = program.Active();
        TestAnswerNextModal([&](TCustomForm* form) {
            ShowPage(form, "TabWestergaard");
            TestClick(DialogControl<TCheckBox>(form, "CheckBoxCompressibility"), 6, 8);
            TestClick(DialogControl<TRadioButton>(form, "RadioLimit"), 6, 8);
            auto* period = DialogControl<TEcCalcEdit>(form, "EditPeriod");
            auto* limit = DialogControl<TEcCalcEdit>(form, "EditLimit");
            EXPECT_EQ(EnterRefusedText(period, "5000"), String("Hydro-dynamic (Westergaard): Wertergaard correction for water compressibility: "
                                                               "Earthquake accelerogram period = 5000 is not between 0 and 1000."));
            // "-5" typed where no number below 0 is taken: the digit stays, and the number is refused
            EXPECT_EQ(EnterRefusedText(period, "-5"), String("Hydro-dynamic (Westergaard): Wertergaard correction for water "
                                                             "compressibility: Earthquake accelerogram period = -5 is not between 0 and 1000."));
            // The accepted text replaces the refused one before the test moves on to the limit
            // field.
            EnterText(period, c.period);
            EXPECT_EQ(EnterRefusedText(limit, "20000000000"),
                      String("Hydro-dynamic (Westergaard): Reservoir depth where Westergaard pressure remains constant = "
                             "20000000000 is not "
                             "between 0 and 10000000000."));
            EnterText(limit, c.limit);
            // The fields are read before OK, since the change from 0 to 0.01 is expected in the
            // stored period and not in the field.
            EXPECT_EQ(static_cast<double>(period->Value()), c.shownPeriod);
            EXPECT_EQ(static_cast<double>(limit->Value()), c.shownLimit);
            ClickButton(form, "OKButton");
        });
        d->PseudoStatic1->Click();
        EXPECT_EQ(d->Param.CoeffSis.te, c.storedPeriod);
        EXPECT_EQ(d->Param.CoeffSis.Depth.Limit, c.storedLimit);
        // The limit stays on in the first case too: a depth of 0 is a limit in its own right and
        // does not mean that there is none.
        EXPECT_TRUE(d->Param.CoeffSis.Depth.IsLimit);
    }
}
