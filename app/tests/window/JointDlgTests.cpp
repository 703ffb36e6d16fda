// The lift-joints dialog opened from the document window on the sample model: A = B = 100,
// crest G = 160, lift joints at 110 to 150 m of the material "Lift joint".
#include <gtest/gtest.h>

#include "app/JointDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

TEST(JointDlg, GeneratedJointsReachTheModelWithTheirEnds)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // The handler is registered first because the Click further down runs the whole dialog before
    // it returns; the model is checked only after that.
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Lift joints"));
        auto* list = DialogControl<TListBox>(form, "ListBox");
        EXPECT_EQ(list->Items().Count(), 5);
        DialogScreenshot(form, "joints");
        // 105 to 125 in steps of 5 gives five elevations. Two of them are already listed and are
        // not doubled, so the list grows from 5 to 8.
        EnterText(DialogControl<TCustomEdit>(form, "EditFirst"), "105");
        EnterText(DialogControl<TCustomEdit>(form, "EditLast"), "125");
        EnterText(DialogControl<TCustomEdit>(form, "EditInc"), "5");
        ClickButton(form, "ButtonMultiple");
        // 105, 115 and 125 are new; 110 and 120 exist.
        ASSERT_EQ(list->Items().Count(), 8);
        // The list runs from the highest joint down, so the new lowest one, 105, comes last.
        EXPECT_EQ(list->Items()[0], String("  150.000   Lift joint"));
        EXPECT_EQ(list->Items()[7], String("  105.000   Lift joint"));
        ClickButton(form, "OKButton");
    });
    d->LiftJoints1->Click();
    ASSERT_EQ(d->Param.NJoints, 8);
    EXPECT_EQ(d->Param.Joint.Elev[1], 150);
    EXPECT_EQ(d->Param.Joint.Elev[8], 105);
    EXPECT_GT(d->Param.Joint.x2[8], 0);   // the ends computed from the section
    // Nine entries serve eight joints because index 0 is counted too; the drain efficiencies have
    // to grow along with the joints.
    EXPECT_EQ(d->Param.DrainEfficiency.Joint.Length(), 9);
    EXPECT_TRUE(d->Param.Donnees.Contains(daLiftjoints));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    // Accepting new joints leaves the model marked as changed and not as analysed.
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    // The next opening shows the last range.
    TestAnswerNextModal([&](TCustomForm* form) {
        // The dialog of the first opening is gone by now, so the 125 must have been kept outside
        // it.
        EXPECT_EQ(static_cast<double>(DialogControl<TEcCalcEdit>(form, "EditLast")->Value()), 125);
        ClickButton(form, "CancelButton");
    });
    d->LiftJoints1->Click();
}

TEST(JointDlg, AJointAtTheCrestIsRefusedAndCancelKeepsTheJoints)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        TestAnswerNextMessageBox(mrOk);
        // The crest is at 160, and a joint exactly there is refused: the upper limit itself does
        // not count as within the dam. 155 is accepted.
        EnterText(DialogControl<TCustomEdit>(form, "EditSingle"), "160");
        ClickButton(form, "ButtonSingle");
        EXPECT_EQ(list->Items().Count(), 5);
        EnterText(DialogControl<TCustomEdit>(form, "EditSingle"), "155");
        ClickButton(form, "ButtonSingle");
        EXPECT_EQ(list->Items().Count(), 6);
        // Lines 2 and 3 (155 and 150): a click and a click with Ctrl.
        const Integer h = list->ItemHeight();
        // Half a line height is added to hit the middle of a line: h + h / 2 falls on index 1 and
        // 2 * h + h / 2 on index 2.
        TestClick(list, 5, h + h / 2);
        // Ctrl adds this line to the selection instead of replacing it, so Remove takes out two
        // lines at once, from 6 to 4.
        TestClick(list, 5, 2 * h + h / 2, mbLeft, {ssCtrl});
        EXPECT_EQ(list->SelCount(), 2);
        ClickButton(form, "ButtonRemove");
        EXPECT_EQ(list->Items().Count(), 4);
        // Escape leaves the dialog by way of Cancel. The joint added and the two removed exist
        // only in the dialog's list, so the model still has its five joints and is not marked as
        // changed.
        TestPressKey(list, VK_ESCAPE);
    });
    d->LiftJoints1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Lift joint is not within dam!"));
    EXPECT_EQ(d->Param.NJoints, 5);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// Generate with the starting elevation above the ending one, or at it, says why it made no joint.
TEST(JointDlg, GenerateFromAStartNotBelowTheEndSaysWhyNothingWasGenerated)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        // 130 lies above the end and 125 equals it, so the second pass checks the boundary itself.
        for (const char* start : {"130", "125"}) {
            // Each pass opens one box of its own and needs its own answer, registered before the
            // click.
            TestAnswerNextMessageBox(mrOk);
            EnterText(DialogControl<TCustomEdit>(form, "EditFirst"), start);
            EnterText(DialogControl<TCustomEdit>(form, "EditLast"), "125");
            EnterText(DialogControl<TCustomEdit>(form, "EditInc"), "5");
            ClickButton(form, "ButtonMultiple");
            // 125 is not among the sample's elevations, so a joint made there by mistake would
            // raise the count.
            EXPECT_EQ(list->Items().Count(), 5) << start;
        }
        ClickButton(form, "CancelButton");
    });
    d->LiftJoints1->Click();
    // Two boxes, one for each start; the loop below then expects the same text and icon in both.
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    for (const TMessageBoxRequest& box : TestMessageBoxes()) {
        EXPECT_EQ(box.Text, String("Starting elevation is not below ending elevation!"));
        EXPECT_EQ(box.Icon, TMessageBoxIcon::Warning);
    }
}

// An increment that gives no joint, 0 or more than the span from the start to the end, makes no
// joint and says why; the sample's five joints stay.
TEST(JointDlg, GenerateWithAnIncrementThatGivesNoJointSaysWhy)
{
    // Each case pairs an increment with its message. The range in the loop spans 126 - 121 = 5, so
    // 10 is too large for it, while 0 would never get past the start.
    const struct {
        const char* Increment;
        const char* Message;
    } cases[] = {{"0", "Increment is not above zero!"},
                 {"10", "Increment is larger than ending minus starting elevation!"}};
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        for (const auto& c : cases) {
            TestAnswerNextMessageBox(mrOk);
            // The range lies between the existing joints at 120 and 130. A joint generated by
            // mistake would therefore be a new one and show in the count, not vanish as a
            // duplicate.
            EnterText(DialogControl<TCustomEdit>(form, "EditFirst"), "121");
            EnterText(DialogControl<TCustomEdit>(form, "EditLast"), "126");
            EnterText(DialogControl<TCustomEdit>(form, "EditInc"), c.Increment);
            ClickButton(form, "ButtonMultiple");
            EXPECT_EQ(list->Items().Count(), 5) << c.Increment;
        }
        ClickButton(form, "CancelButton");
    });
    d->LiftJoints1->Click();
    // The sizes are asserted before the loop indexes both lists together; the boxes come in the
    // order of the cases.
    ASSERT_EQ(TestMessageBoxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TestMessageBoxes()[i].Text, String(cases[i].Message));
        EXPECT_EQ(TestMessageBoxes()[i].Icon, TMessageBoxIcon::Warning);
    }
}

TEST(JointDlg, EnterWalksTheGroupAndRunsItsCommandInTheMaterialList)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* single = DialogControl<TCustomEdit>(form, "EditSingle");
        auto* combo = DialogControl<TWinControl>(form, "ComboBoxMaterial2");
        // 157 lies below the crest and above the highest joint, 150, so it ends up as Elev[1].
        EnterText(single, "157");
        single->SetFocus();
        TestPressKey(single, VK_RETURN);
        // Enter in the last edit of the group leads to its material list. That list makes
        // ButtonSingle the default button, which is why the next Enter creates the joint instead
        // of pressing OK.
        TestPressKey(DialogControl<TWinControl>(form, "EditAng2"), VK_RETURN);
        TestProcess();
        EXPECT_TRUE(DialogControl<TButton>(form, "ButtonSingle")->Default());
        TestPressKey(combo, VK_RETURN);   // Create
        TestProcess();
        EXPECT_EQ(DialogControl<TListBox>(form, "ListBox")->Items().Count(), 6);
        // Create gave the default role back to OK; the material list of the other group takes it.
        EXPECT_FALSE(DialogControl<TButton>(form, "ButtonSingle")->Default());
        EXPECT_TRUE(DialogControl<TButton>(form, "OKButton")->Default());
        // Moving the focus is enough to hand over the default role; no key is pressed in this
        // list.
        DialogControl<TWinControl>(form, "ComboBoxMaterial1")->SetFocus();
        TestProcess();
        EXPECT_TRUE(DialogControl<TButton>(form, "ButtonMultiple")->Default());
        // Enter in a field takes it from Generate and moves on.
        auto* first = DialogControl<TWinControl>(form, "EditFirst");
        first->SetFocus();
        TestPressKey(first, VK_RETURN);
        TestProcess();
        EXPECT_FALSE(DialogControl<TButton>(form, "ButtonMultiple")->Default());
        EXPECT_EQ(form->FocusedControl(), DialogControl<TWinControl>(form, "EditLast"));
        // The Enter in EditFirst moved the focus to EditLast and did not go on to OK, which would
        // have closed the dialog.
        EXPECT_TRUE(form->Modal());
        ClickButton(form, "OKButton");
    });
    d->LiftJoints1->Click();
    // Five joints and the one created: Generate was the default button for a while but did not
    // run.
    EXPECT_EQ(d->Param.NJoints, 6);
    EXPECT_EQ(d->Param.Joint.Elev[1], 157);
}

TEST(JointDlg, AnImperialModelShowsFeet)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // The unit system is set before the menu command, because the labels are read as soon as the
    // dialog opens.
    d->Param.unites = US;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelFirstUnit")->Caption(), String("ft"));
        // The angle is in degrees in an imperial model too; only the length labels change to feet.
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelAng1Unit")->Caption(), String("deg"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelElevationColumn")->Caption(), String("U/S elev. (ft)"));
        ClickButton(form, "CancelButton");
    });
    d->LiftJoints1->Click();
}
