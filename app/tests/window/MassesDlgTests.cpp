// The concentrated-masses dialog and its mass editor opened from the document window on the
// sample model (one hoist of 20 000 kg at x = 5 m, el. 161 m).
#include <gtest/gtest.h>

#include "app/AddMassDlg.h"
#include "app/MassesDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// The mass editor, answered with these four values, or with its unit texts checked only.
void AnswerMassEditor(const char* x, const char* elevation, const char* horizontal, const char* vertical,
                      const char* screenshot = nullptr)
{
    // The lambda runs later, when the editor opens, so this must be called before the click that
    // opens it. It copies the pointers, not the texts, so callers pass literals, which outlive
    // this call.
    TestAnswerNextModal([=](TCustomForm* editor) {
        if (screenshot) DialogScreenshot(editor, screenshot);
        EnterText(DialogControl<TCustomEdit>(editor, "EditPosX"), x);
        EnterText(DialogControl<TCustomEdit>(editor, "EditElev"), elevation);
        EnterText(DialogControl<TCustomEdit>(editor, "EditHorMass"), horizontal);
        EnterText(DialogControl<TCustomEdit>(editor, "EditVertMass"), vertical);
        ClickButton(editor, "OKButton");
    });
}
}  // namespace

// The answer for each window is queued before the click that opens it, because that click returns
// only once the window has closed. The list is therefore checked inside the handler, and the model
// after the menu click.
TEST(MassesDlg, AMassAddedInTheEditorReachesTheModelOnOk)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Set by hand so that its absence at the end shows that OK removed it.
    d->Param.Donnees.Include(daAnalysed);
    d->MakeCurrent();
    const Integer before = d->Param.NMasses;
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Added Mass(es)"));
        auto* list = DialogControl<TListBox>(form, "ListBox");
        EXPECT_EQ(list->Items().Count(), before);
        DialogScreenshot(form, "masses");
        TestAnswerNextModal([](TCustomForm* editor) {
            EXPECT_EQ(editor->Caption(), String("Add a mass"));
            EXPECT_EQ(editor->HelpContext(), 620);
            DialogScreenshot(editor, "addmass");
            EnterText(DialogControl<TCustomEdit>(editor, "EditPosX"), "12.5");
            EnterText(DialogControl<TCustomEdit>(editor, "EditElev"), "158");
            EnterText(DialogControl<TCustomEdit>(editor, "EditHorMass"), "1500");
            // The vertical mass is left untouched and is listed as 0.0: one mass other than zero
            // is enough for an addition.
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonAdd");
        // A new mass goes to the end, so the old count is its index: with one mass before, row 1
        // is the new one. The assertion stops the handler before it reads a row that isn't there.
        ASSERT_EQ(list->Items().Count(), before + 1);
        EXPECT_EQ(list->Items()[before], String("(x:  12.500, el: 158.000) (H:  1500.0, V:     0.0)"));
        ClickButton(form, "OKButton");
    });
    d->Masses1->Click();
    ASSERT_EQ(d->Param.NMasses, before + 1);
    EXPECT_EQ(d->Param.Masses.Elem[before].PosX, 12.5);
    EXPECT_EQ(d->Param.Masses.Elem[before].HorMass, 1500);
    // The count is held twice, in NMasses and in the array's own count, and the two must agree.
    EXPECT_EQ(d->Param.Masses.count, before + 1);
    EXPECT_TRUE(d->Param.Donnees.Contains(daMasses));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
}

// A mass placed beyond the bounds of every model (the calculator or the digits typed give any
// number): OK names it and keeps the dialog open (the modal loop asks the window whether it may
// close before it closes); put back within them, OK takes it.
TEST(MassesDlg, AMassOutOfBoundsIsRefusedAtOkNamingIt)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Emptied so that the count of one below covers this test's messages alone.
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        // The editor takes an elevation twice the limit of 1000000 without a message; the range is
        // checked when the list dialog is about to close.
        AnswerMassEditor("3", "2000000", "1500", "0");
        ClickButton(form, "ButtonAdd");
        ClickButton(form, "OKButton");
        // The click only sets the result. The handler still runs inside the open dialog, so it
        // puts the closing question itself.
        EXPECT_EQ(form->ModalResult(), mrOk);
        TestAnswerNextMessageBox(mrOk);
        EXPECT_FALSE(form->CloseQuery());
        // Clears the refused result, so that the mrOk that ends the dialog comes from the second
        // OK.
        form->SetModalResult(mrNone);
        // A click at height 20 selects the second row, the added mass; the other tests use height
        // 5 for the first.
        TestClick(list, 5, 20);
        AnswerMassEditor("3", "158", "1500", "0");
        ClickButton(form, "ButtonChange");
        ClickButton(form, "OKButton");
    });
    d->Masses1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    // The message counts masses from 1, so "Added mass 2" is Elem[1].
    EXPECT_EQ(TestMessageBoxes()[0].Text,
              String("Added mass 2: Mass elevation = 2000000 m is not between -1000000 and 1000000 m."));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    ASSERT_EQ(d->Param.NMasses, 2);
    EXPECT_EQ(d->Param.Masses.Elem[1].Elev, 158);
}

// Two masses of zero are refused for a new entry but accepted when an existing one is edited.
TEST(MassesDlg, AMassWithoutMassesIsNotAddedAndCancelKeepsTheDocumentsMasses)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // A copy, so the comparison at the end is with the values from before the dialog.
    const TMasses first = d->Param.Masses.Elem[0];
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        AnswerMassEditor("1", "150", "0", "0");
        ClickButton(form, "ButtonAdd");
        EXPECT_EQ(list->Items().Count(), 1);
        // The sample's mass edited (both masses 0 are accepted), then everything removed.
        TestClick(list, 5, 5);
        EXPECT_TRUE(DialogControl<TButton>(form, "ButtonChange")->Enabled());
        AnswerMassEditor("7", "161", "0", "0");
        ClickButton(form, "ButtonChange");
        EXPECT_EQ(list->Items()[0], String("(x:   7.000, el: 161.000) (H:     0.0, V:     0.0)"));
        // Selected again, so that the removal does not rely on the edit having kept the selection.
        TestClick(list, 5, 5);
        ClickButton(form, "ButtonRemove");
        EXPECT_EQ(list->Items().Count(), 0);
        TestPressKey(list, VK_ESCAPE);   // no cancel key: still open
        // Pending events are handled first, so a close caused by the key would show in the next
        // check.
        TestProcess();
        EXPECT_TRUE(form->Modal());
        ClickButton(form, "CancelButton");
    });
    d->Masses1->Click();
    // The dialog's list was empty when cancelled, yet the document still has its mass: edits reach
    // the model through OK only.
    EXPECT_EQ(d->Param.NMasses, 1);
    EXPECT_EQ(d->Param.Masses.Elem[0].PosX, first.PosX);
    EXPECT_EQ(d->Param.Masses.Elem[0].HorMass, first.HorMass);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

TEST(MassesDlg, RemovingEveryMassClearsTheFlagAndFeetShowInTheEditor)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.unites = US;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        TestClick(list, 5, 5);
        // Cancelled after its labels are read, so the double-click, which opens the same editor as
        // the change button, leaves the mass as it was.
        TestAnswerNextModal([](TCustomForm* editor) {
            EXPECT_EQ(editor->Caption(), String("Edit mass properties"));
            EXPECT_EQ(DialogControl<TLabel>(editor, "LabelPosXUnit")->Caption(), String("ft"));
            EXPECT_EQ(DialogControl<TLabel>(editor, "LabelVertMassUnit")->Caption(), String("lb"));
            ClickButton(editor, "CancelButton");
        });
        TestDoubleClick(list, 5, 5);
        TestClick(list, 5, 5);
        ClickButton(form, "ButtonRemove");
        ClickButton(form, "OKButton");
    });
    d->Masses1->Click();
    EXPECT_EQ(d->Param.NMasses, 0);
    // The flag follows the count: it is present after a mass is added and gone once the last one
    // is removed.
    EXPECT_FALSE(d->Param.Donnees.Contains(daMasses));
}
