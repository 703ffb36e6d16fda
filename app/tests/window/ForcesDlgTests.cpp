// The applied-forces dialogs opened from the document window on the sample model: a force added
// on the upstream face, the zero force refused, an edit cancelled, every force removed.
#include <gtest/gtest.h>

#include "app/ForcesDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// The sample's upstream face: vertical from A = 100 to C = 100, then straight to (L2, E) = (3, 130).
void ChooseLocation(TCustomForm* editor, Integer index)
{
    TRadioGroup* group = DialogControl<TRadioGroup>(editor, "RadioGroup1");
    TRadioButton* button = group->Buttons(index);
    // The click lands 6 pixels in from the button's left edge and halfway down, so the choice goes
    // through the mouse path as a user's would, and the editor's own reaction to it is tested too.
    TestClick(button, 6, button->Height() / 2);
    TestProcess();
}

// A model with two forces, made the document's and the current model.
void TwoForces(TMDIChild* d)
{
    // Each row is PosX, Elev, HorForce, VertForce: the second force stands at x = 20, elevation
    // 120, with no horizontal part and -50 vertically.
    d->Param.Force.Elem = DynArray<TForce>{{10, 110, 100, 0}, {20, 120, 0, -50}};
    // The number of forces is held twice, in Force.count and in NForces, and the two must agree.
    d->Param.Force.count = d->Param.NForces = 2;
    d->Param.Donnees.Include(daForces);
    // Comes last, so that CurrentModel gets the forces and the flag set above.
    d->MakeCurrent();
}
}  // namespace

TEST(ForcesDlg, AForceAddedOnTheUpstreamFaceReachesTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Set beforehand so that the check at the end means something: without it, daAnalysed would be
    // absent even if OK never cleared it.
    d->Param.Donnees.Include(daAnalysed);
    d->MakeCurrent();
    // Answers are queued before the click that opens their dialog, because that click returns only
    // once the dialog has ended. The editor's answer is therefore queued inside the list's, just
    // before ButtonAdd.
    TestAnswerNextModal([&](TCustomForm* list) {
        TestAnswerNextModal([&](TCustomForm* editor) {
            EXPECT_EQ(editor->Caption(), String("Force data"));
            DialogScreenshot(editor, "force-edition");
            ChooseLocation(editor, flUpstreamFace);
            EXPECT_EQ(DialogControl<TRadioGroup>(editor, "RadioGroup1")->Caption(), String("Force on the upstream face"));
            EXPECT_FALSE(DialogControl<TEcCalcEdit>(editor, "EditPositionX")->Enabled());
            EnterText(DialogControl<TEcCalcEdit>(editor, "EditElevation"), "120");
            EnterText(DialogControl<TEcCalcEdit>(editor, "EditHorForce"), "500");
            ClickButton(editor, "OKButton");
        });
        ClickButton(list, "ButtonAdd");
        TListBox* lines = DialogControl<TListBox>(list, "ListBox");
        ASSERT_EQ(lines->Count(), 1);
        // The x of 2.000 was never typed: the editor worked it out from the elevation, its
        // position field being disabled on a face.
        EXPECT_EQ(lines->Items()[0], String("(x:   2.000, el: 120.000) (H:   500.0, V:     0.0)"));
        DialogScreenshot(list, "forces");
        ClickButton(list, "OKButton");
    });
    d->AppliedForces1->Click();
    ASSERT_EQ(d->Param.NForces, 1);
    EXPECT_EQ(d->Param.Force.count, 1);
    EXPECT_DOUBLE_EQ(d->Param.Force.Elem[0].PosX, 2);   // on the face at 120: 3 x (120 - 100) / 30
    EXPECT_EQ(d->Param.Force.Elem[0].Elev, 120);
    EXPECT_EQ(d->Param.Force.Elem[0].HorForce, 500);
    EXPECT_TRUE(d->Param.Donnees.Contains(daForces));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_EQ(CurrentModel.NForces, 1);
}

TEST(ForcesDlg, AZeroForceKeepsTheEditorOpen)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* list) {
        TestAnswerNextModal([&](TCustomForm* editor) {
            ChooseLocation(editor, flCrest);   // the elevation becomes the crest's
            auto* position = DialogControl<TEcCalcEdit>(editor, "EditPositionX");
            EXPECT_FALSE(DialogControl<TEcCalcEdit>(editor, "EditElevation")->Enabled());
            EXPECT_FALSE(DialogControl<TLabel>(editor, "LabelElevation")->Enabled());
            EXPECT_EQ(editor->FocusedControl(), position);
            // beyond the crest's downstream end, L2 + L4
            EXPECT_EQ(EnterRefusedText(position, "50"), String("Forces data: Position (X-axis) = 50 is not between 3 and 11."));
            // 11 is the upper end of the allowed range and is itself accepted, so the position is
            // valid and only the force, left at zero, can stop OK.
            EnterText(position, "11");
            // Forgets the boxes recorded so far, so that the single box counted at the end is the
            // one OK raises.
            TestClearMessageBoxes();
            TestAnswerNextMessageBox(mrOk);
            ClickButton(editor, "OKButton");
            EXPECT_TRUE(editor->Modal());
            EXPECT_EQ(editor->ModalResult(), mrNone);
            EXPECT_EQ(DialogControl<TEcCalcEdit>(editor, "EditElevation")->Value(), 160);
            // The refused OK left the editor open, so it has to be ended here for the ButtonAdd
            // click below to return.
            ClickButton(editor, "CancelButton");
        });
        ClickButton(list, "ButtonAdd");
        EXPECT_EQ(DialogControl<TListBox>(list, "ListBox")->Count(), 0);
        // The list is closed with OK, not Cancel, so the missing daForces flag comes from the
        // empty list and not from a dropped edit.
        ClickButton(list, "OKButton");
    });
    d->AppliedForces1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Force is zero!"));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(d->Param.NForces, 0);
    EXPECT_FALSE(d->Param.Donnees.Contains(daForces));
}

TEST(ForcesDlg, CancelAfterAnEditLeavesTheDocumentsForces)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TwoForces(d);
    // Taken after TwoForces, so the comparison at the end expects daForces still set and no flag
    // added by the cancelled edit.
    const TDataSet flags = d->Param.Donnees;
    TestAnswerNextModal([&](TCustomForm* list) {
        TListBox* lines = DialogControl<TListBox>(list, "ListBox");
        ASSERT_EQ(lines->Count(), 2);
        // Rows count from 0, so this picks the second force, 4 pixels below the top of its row.
        TestClick(lines, 20, lines->ItemRect(1).Top + 4);
        TestProcess();
        EXPECT_TRUE(DialogControl<TButton>(list, "ButtonChange")->Enabled());
        TestAnswerNextModal([&](TCustomForm* editor) {
            EXPECT_EQ(DialogControl<TEcCalcEdit>(editor, "EditPositionX")->Value(), 20);
            EnterText(DialogControl<TEcCalcEdit>(editor, "EditVertForce"), "-75");
            ClickButton(editor, "OKButton");
        });
        ClickButton(list, "ButtonChange");
        // The list already shows -75 while the document must keep -50: the edit lives in the
        // dialog until its OK, and Cancel on the list drops it even though the editor was
        // accepted.
        EXPECT_EQ(lines->Items()[1], String("(x:  20.000, el: 120.000) (H:     0.0, V:   -75.0)"));
        ClickButton(list, "CancelButton");
    });
    d->AppliedForces1->Click();
    EXPECT_EQ(d->Param.Force.Elem[1].VertForce, -50);
    EXPECT_EQ(CurrentModel.Force.Elem[1].VertForce, -50);
    EXPECT_EQ(d->Param.Donnees, flags);
}

TEST(ForcesDlg, RemovingEveryForceClearsTheFlag)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TwoForces(d);
    TestAnswerNextModal([&](TCustomForm* list) {
        TListBox* lines = DialogControl<TListBox>(list, "ListBox");
        lines->SelectAll();
        // The handler is called by hand after the selection made in code, so that the buttons are
        // brought in line with it.
        lines->OnClick(lines);
        // Two lines are selected, and Change works on one force at a time.
        EXPECT_FALSE(DialogControl<TButton>(list, "ButtonChange")->Enabled());
        ClickButton(list, "ButtonRemove");
        EXPECT_EQ(lines->Count(), 0);
        EXPECT_FALSE(DialogControl<TButton>(list, "ButtonRemove")->Enabled());
        ClickButton(list, "OKButton");
    });
    d->AppliedForces1->Click();
    EXPECT_EQ(d->Param.NForces, 0);
    EXPECT_EQ(d->Param.Force.count, 0);
    EXPECT_FALSE(d->Param.Donnees.Contains(daForces));
}
