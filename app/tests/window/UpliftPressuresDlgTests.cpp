// The uplift-pressures dialog opened from the document window on the sample model (CDSA with
// drainage, cracking option "no drain effectiveness"): the guideline and its uplift load, the
// warning of the cracking options, no drainage, the gallery rule, the drain-effectiveness
// sub-dialog, Cancel and no close box.
#include <gtest/gtest.h>

#include "app/UpliftPressuresDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// Assigning the index is followed by a hand-made call of OnChange, so the dialog reacts as it does
// to a user's choice, and the messages are processed before the caller checks anything. The entry
// is the 0-based place in the list: 1 is "USACE 1995", 3 is "FERC 1991".
void ChooseGuideline(TCustomForm* form, Integer entry)
{
    auto* combo = DialogControl<TComboBox>(form, "ComboBoxGuideline");
    combo->SetItemIndex(entry);
    combo->OnChange(combo);
    TestProcess();
}

// Presses a radio button or check box 6 pixels from its left edge at half its height, so the place
// does not depend on how wide the caption is.
void Click(TCustomForm* form, const char* name)
{
    auto* control = DialogControl<TControl>(form, name);
    TestClick(control, 6, control->Height() / 2);
    TestProcess();
}
}  // namespace

TEST(UpliftPressuresDlg, TheGuidelineGivesTheUpliftLoadAndTheCrackingWarning)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Marked as analysed beforehand, so that the check after OK shows the dialog taking the mark
    // away.
    d->Param.Donnees.Include(daAnalysed);
    d->MakeCurrent();
    // Empties the record of message boxes, so the count of 1 at the end covers this dialog alone.
    TestClearMessageBoxes();
    // The answer is set up before the menu click: Click returns only once the modal dialog has
    // closed, so whatever is done inside it has to run from this callback.
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Uplift Pressures & Drainage System"));
        EXPECT_EQ(DialogControl<TComboBox>(form, "ComboBoxGuideline")->ItemIndex(), 0);
        EXPECT_TRUE(DialogControl<TGroupBox>(form, "GroupAlternatives")->Visible());
        EXPECT_FALSE(DialogControl<TGroupBox>(form, "GroupEffectiveness")->Visible());
        DialogScreenshot(form, "uplift-pressures");
        // The choice swaps the two groups: entry 0 shows the alternatives, FERC shows the
        // effectiveness edit in their place.
        ChooseGuideline(form, 3);   // "FERC 1991"
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelNote1")->Caption(),
                  String("Uplift pressures are considered as an internal load."));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelNote2")->Caption(),
                  String("Dorva will do calculations using total stresses."));
        EXPECT_FALSE(DialogControl<TGroupBox>(form, "GroupAlternatives")->Visible());
        EXPECT_TRUE(DialogControl<TGroupBox>(form, "GroupEffectiveness")->Visible());
        DialogScreenshot(form, "uplift-pressures-ferc");
        EnterText(DialogControl<TEcCalcEdit>(form, "EditEffectiveness"), "0.5");
        // Queued before OK is pressed, because the warning comes up during that click and waits
        // for its answer.
        TestAnswerNextMessageBox(mrOk);
        ClickButton(form, "OKButton");
    });
    d->Drainage1->Click();
    EXPECT_EQ(d->Param.UpliftCode, cFERC);
    EXPECT_EQ(d->Param.Drainage.Code, cFERC);
    EXPECT_EQ(d->Param.UpliftLoad, ulInternal);
    EXPECT_EQ(d->Param.Drainage.effectiveness, 0.5);
    EXPECT_EQ(d->Param.Drainage.CrackOver, cdNoDrain);   // the cracking options are not changed
    EXPECT_TRUE(d->Param.Donnees.Contains(daDrain));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    // Accepting a change makes the earlier results stale: the analysed mark goes, and the Results
    // menu is disabled with it.
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_FALSE(d->Results1->Enabled());
    // An ASSERT rather than an EXPECT: with no box recorded, the reads of element 0 below would go
    // out of range.
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Please check the drainage section in the cracking options\r"
                                                 "the FERC guideline for drain under cracking condition is not the selected one"));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
}

TEST(UpliftPressuresDlg, WithoutDrainageOnlyTheFlagAndTheCodeChange)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // A load set beforehand, to be found unchanged after OK although the uplift code moves to
    // USACE.
    d->Param.UpliftLoad = ulInternal;
    d->MakeCurrent();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        Click(form, "RadioNo");
        EXPECT_FALSE(DialogControl<TGroupBox>(form, "GroupPosition")->Enabled());
        EXPECT_FALSE(DialogControl<TGroupBox>(form, "GroupGallery")->Enabled());
        DialogScreenshot(form, "uplift-pressures-no-drain");
        ChooseGuideline(form, 1);   // "USACE 1995"
        ClickButton(form, "OKButton");
    });
    d->Drainage1->Click();
    EXPECT_FALSE(d->Param.Drain);
    EXPECT_FALSE(d->Param.Donnees.Contains(daDrain));
    EXPECT_EQ(d->Param.UpliftCode, cUSACE);
    EXPECT_EQ(d->Param.UpliftLoad, ulInternal);
    EXPECT_EQ(d->Param.Drainage.Xdrain, 6);
    // No answer was queued either: without drainage the new guideline brings up no warning about
    // the cracking options.
    EXPECT_TRUE(TestMessageBoxes().empty());
}

TEST(UpliftPressuresDlg, GalleryAndDrainEffectivenessSubDialog)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // The gallery starts at 95, below the drains' top of 100. Entering 105 puts it above, which
    // pulls the top up to 105 in the edit at once and in the model after OK.
    d->Param.Drainage.GalleryElev = 95;
    d->Param.Drainage.MaxElevation = 100;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        // The click on the close box has no effect, and the dialog stays open for the steps that
        // follow.
        EXPECT_FALSE(TestClickCloseBox(form));
        auto* drainOver = DialogControl<TEcCalcEdit>(form, "EditDrainOver");
        EXPECT_FALSE(drainOver->Enabled());
        Click(form, "CheckBoxDrain");
        EXPECT_TRUE(drainOver->Enabled());
        EnterText(DialogControl<TEcCalcEdit>(form, "EditGalleryElev"), "105");
        EXPECT_EQ(drainOver->Value(), 105);
        ChooseGuideline(form, 1);   // "USACE 1995": the effectiveness group
        auto* clickHere = DialogControl<TButton>(form, "Button2");
        EXPECT_FALSE(clickHere->Enabled());
        // This choice takes the effectiveness from the sub-dialog: its button becomes enabled and
        // the direct edit is disabled.
        Click(form, "RadioButton2");
        EXPECT_TRUE(clickHere->Enabled());
        EXPECT_FALSE(DialogControl<TEcCalcEdit>(form, "EditEffectiveness")->Enabled());
        // Cancelled: the drains as they were.
        TestAnswerNextModal([&](TCustomForm* drains) {
            // The 5 must be lost with Cancel; the second opening below finds the spacing at 3
            // again.
            EnterText(DialogControl<TEcCalcEdit>(drains, "EditSpacing"), "5");
            ClickButton(drains, "CancelButton");
        });
        // The sub-dialog runs inside the outer dialog's callback, so each opening needs its own
        // answer queued just before the click.
        ClickButton(form, "Button2");
        // Taken: a diameter of 0 is refused, the smallest is 0.001.
        TestAnswerNextModal([&](TCustomForm* drains) {
            EXPECT_EQ(drains->Caption(), String("Computation of Drain Effectiveness (E)"));
            EXPECT_EQ(DialogControl<TEcCalcEdit>(drains, "EditSpacing")->Value(), 3);
            EXPECT_EQ(DialogControl<TLabel>(drains, "LabelDiameterUnit")->Caption(), String("m"));
            DialogScreenshot(drains, "drain-effectiveness");
            auto* diameter = DialogControl<TEcCalcEdit>(drains, "EditDiameter");
            EXPECT_EQ(EnterRefusedText(diameter, "0"), String("Drain diameter (d) = 0 is not at least 0.001."));
            // Exactly the smallest value is accepted, so the limit is inclusive.
            EnterText(diameter, "0.001");
            TestPressKey(diameter, VK_ESCAPE);   // Escape does not cancel it
            TestProcess();
            // Still modal after Escape, unlike the outer dialog, which Escape cancels in the next
            // test.
            EXPECT_TRUE(drains->Modal());
            ClickButton(drains, "OKButton");
        });
        ClickButton(form, "Button2");
        TestAnswerNextMessageBox(mrOk);   // USACE expects another cracking option than the sample's
        ClickButton(form, "OKButton");
    });
    d->Drainage1->Click();
    EXPECT_TRUE(d->Param.Drainage.DrainOver);
    EXPECT_EQ(d->Param.Drainage.GalleryElev, 105);
    EXPECT_EQ(d->Param.Drainage.MaxElevation, 105);
    EXPECT_TRUE(d->Param.DrainEfficiency.Activated);
    EXPECT_DOUBLE_EQ(d->Param.DrainEfficiency.DrainDiameter, 0.001);
    // The cancelled 5 never reached the model, while the diameter from the accepted opening did.
    EXPECT_EQ(d->Param.DrainEfficiency.DrainSpacing, 3);
}

TEST(UpliftPressuresDlg, CancelAndAModelWithoutAGuidelineEntry)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // A code with no entry in the guideline list, so the combo box opens with nothing selected,
    // index -1.
    d->Param.Drainage.Code = cANCOLD;
    d->Param.UpliftCode = cANCOLD;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(DialogControl<TComboBox>(form, "ComboBoxGuideline")->ItemIndex(), -1);
        // An edit made only to be dropped: Escape leaves the drain position at 6 and the model not
        // marked as changed.
        EnterText(DialogControl<TEcCalcEdit>(form, "EditDrainPosition"), "8");
        TestPressKey(DialogControl<TEcCalcEdit>(form, "EditDrainPosition"), VK_ESCAPE);
    });
    d->Drainage1->Click();
    EXPECT_EQ(d->Param.Drainage.Xdrain, 6);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
    TestClearMessageBoxes();
    // The second opening is accepted untouched. With index -1 there is no entry to take a code
    // from, so both codes must stay cANCOLD, and no warning may appear.
    TestAnswerNextModal([&](TCustomForm* form) { ClickButton(form, "OKButton"); });
    d->Drainage1->Click();
    EXPECT_EQ(d->Param.Drainage.Code, cANCOLD);
    EXPECT_EQ(d->Param.UpliftCode, cANCOLD);
    EXPECT_TRUE(TestMessageBoxes().empty());
}
