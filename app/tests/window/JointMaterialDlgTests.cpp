// The joint-materials dialog and its material editor opened from the document window on the
// sample model: one lift-joint material, "Lift joint", used by the five lift joints.
#include <gtest/gtest.h>

#include "app/AddMaterialDlg2.h"
#include "app/JointMaterialDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"
#include "platform/graphics/Clipbrd.h"

namespace {
// Reads the number the field holds, not its text, so that it can be compared with a value of the
// model. `name` has to belong to a TEcCalcEdit.
double FieldValue(TCustomForm* form, const char* name)
{
    return static_cast<double>(DialogControl<TEcCalcEdit>(form, name)->Value());
}
}  // namespace

TEST(JointMaterialDlg, ACreatedMaterialStartsFromTheBaseJointAndReachesTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Index 0 holds the base joint, and the lift-joint materials start at 1. The base is copied
    // before the dialog opens, so the comparisons below do not depend on what OK does to the
    // array.
    const TProprietes base = d->Param.JointMaterials[0];
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Material Properties"));
        auto* list = DialogControl<TListBox>(form, "ListBox");
        // The base joint is not listed: the one line is the sample's lift-joint material.
        EXPECT_EQ(list->Items().Count(), 1);
        DialogScreenshot(form, "jointmaterials");
        // The editor's handler is registered inside the handler of the outer dialog, just before
        // ButtonAdd opens the editor on top of it.
        TestAnswerNextModal([&](TCustomForm* editor) {
            EXPECT_EQ(editor->Caption(), String("Material Properties"));
            EXPECT_EQ(editor->HelpContext(), 450);
            // A new material takes its starting values from the base joint, not from the
            // lift-joint material in the list.
            EXPECT_EQ(FieldValue(editor, "EditJointfc"), base.fc);
            EXPECT_EQ(FieldValue(editor, "EditjointAngle"), base.peak.angle);
            DialogScreenshot(editor, "addmaterial");
            EnterText(DialogControl<TCustomEdit>(editor, "EditName"), "Grout joints");   // stored cut to 10
            EnterText(DialogControl<TCustomEdit>(editor, "EditJointcPeak"), "450");
            EXPECT_EQ(DialogControl<TRadioGroup>(editor, "RadioPeak2")->ItemIndex(), 1);   // the base's Option 2
            // Only the peak curve is switched. The residual one is left alone, so the model must
            // show the two apart: scNonContinue for the peak and scContinue for the residual.
            DialogControl<TRadioGroup>(editor, "RadioPeak2")->SetItemIndex(0);
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonAdd");
        EXPECT_EQ(list->Items().Count(), 2);
        ClickButton(form, "OKButton");
    });
    d->LiftJointsMaterials1->Click();
    // Asserted because the next line reads index 2, the place after the base joint at 0 and "Lift
    // joint" at 1.
    ASSERT_EQ(d->Param.NJointMaterials, 2);
    const TProprietes& grout = d->Param.JointMaterials[2];
    EXPECT_EQ(grout.nom.ToString(), String("Grout join"));
    EXPECT_EQ(grout.id, 2);
    EXPECT_EQ(grout.peak.c, 450);
    // This field was not touched in the editor, so it still has the base joint's value.
    EXPECT_EQ(grout.residual.angle, base.residual.angle);
    EXPECT_EQ(grout.peak.ShearCurve, scNonContinue);     // "Option 1"
    EXPECT_EQ(grout.residual.ShearCurve, scContinue);    // "Option 2", as the base joint's
    EXPECT_TRUE(d->Param.Donnees.Contains(daMaterials));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
}

TEST(JointMaterialDlg, TheEditorRefusesADuplicateNameAndAPeakAngleBelowTheResidual)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        TestAnswerNextModal([&](TCustomForm* editor) {
            // This is the name of the material already in the list.
            EnterText(DialogControl<TCustomEdit>(editor, "EditName"), "Lift joint");
            TestAnswerNextMessageBox(mrOk);
            ClickButton(editor, "OKButton");
            EXPECT_TRUE(editor->Modal());
            // A name of its own gets past the duplicate check, so the next OK is refused for the
            // angles alone.
            EnterText(DialogControl<TCustomEdit>(editor, "EditName"), "Other");
            // A peak angle of 30 under a residual angle of 35 is the refused order.
            EnterText(DialogControl<TCustomEdit>(editor, "EditjointAngle"), "30");
            EnterText(DialogControl<TCustomEdit>(editor, "EditJointResidual"), "35");
            TestAnswerNextMessageBox(mrOk);
            ClickButton(editor, "OKButton");
            EXPECT_TRUE(editor->Modal());
            // Escape abandons the editor, so ButtonAdd adds no line and the list still has one.
            TestPressKey(DialogControl<TWinControl>(editor, "EditName"), VK_ESCAPE);
        });
        ClickButton(form, "ButtonAdd");
        EXPECT_EQ(DialogControl<TListBox>(form, "ListBox")->Items().Count(), 1);
        ClickButton(form, "CancelButton");
    });
    d->LiftJointsMaterials1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Duplicate material name!"));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("Peak friction angle lower than Residual friction angle!"));
    EXPECT_EQ(d->Param.NJointMaterials, 1);
    // Two refused attempts and two cancelled dialogs leave no mark of change on the model.
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// The material editor keeps a name as its field shows it, or refuses it: a name of letters
// Windows-1252 lacks is refused naming them, with the focus on the name; its signs and accented
// letters are kept, a letter typed as a letter and a combining mark as the letter, which then is
// the listed name exactly; of fifteen characters pasted, the field takes the ten the name holds.
TEST(JointMaterialDlg, TheEditorKeepsANameAsItsFieldShowsItOrRefusesIt)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        TestAnswerNextModal([&](TCustomForm* editor) {
            auto* name = DialogControl<TCustomEdit>(editor, "EditName");
            // None of these five letters exists in Windows-1252. The message further down names
            // each of them once, in the order of the word.
            EnterText(name, u"Бетон");
            TestAnswerNextMessageBox(mrOk);
            ClickButton(editor, "OKButton");
            EXPECT_TRUE(editor->Modal());
            EXPECT_EQ(editor->FocusedControl(), name);
            // The e and the combining mark U+0301 are two units here but are stored as the single
            // letter é, as the bytes at the end of the test show.
            EnterText(name, u"Be\u0301ton €—³");
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonAdd");
        TestAnswerNextModal([&](TCustomForm* editor) {
            auto* name = DialogControl<TCustomEdit>(editor, "EditName");
            // The same name, now with é as one character. It counts as a duplicate only because
            // the first name was put into this form before it was listed.
            EnterText(name, u"Béton €—³");
            TestAnswerNextMessageBox(mrOk);
            ClickButton(editor, "OKButton");
            EXPECT_TRUE(editor->Modal());
            name->SetFocus();
            // Everything is selected so that the paste replaces the refused name instead of being
            // added to it.
            name->SelectAll();
            Clipboard().SetAsText(u"Béton armé 2024");
            TestPressKey(name, 'V', {ssCtrl});
            // "Béton armé" is 5 + 1 + 4 = 10 characters, so the field drops the rest of the pasted
            // text, " 2024".
            EXPECT_EQ(name->Text(), String(u"Béton armé"));
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonAdd");
        // The sample's material and the two accepted names; the refused attempts added no line.
        EXPECT_EQ(DialogControl<TListBox>(form, "ListBox")->Items().Count(), 3);
        ClickButton(form, "OKButton");
    });
    d->LiftJointsMaterials1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[0].Text,
              String(u"The model cannot keep the text of Material name: a model spells its texts in Windows-1252 only, "
                     u"which has no Б, е, т, о or н. Change the text."));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("Duplicate material name!"));
    ASSERT_EQ(d->Param.NJointMaterials, 3);
    // The stored bytes are compared directly: in Windows-1252 é is E9, the euro sign 80, the long
    // dash 97 and the raised three B3, one byte for each character.
    EXPECT_EQ(d->Param.JointMaterials[2].nom.Bytes(), std::string("B\xE9ton \x80\x97\xB3"));
    EXPECT_EQ(d->Param.JointMaterials[3].nom.Bytes(), std::string("B\xE9ton arm\xE9"));
}

// A letter pasted as a base letter and a combining mark (e + U+0301), which the model keeps as the
// one letter é, counts as one of the ten characters of a name: "Beton arme" and the mark, eleven
// units, are the ten letters "Beton armé", not "Beton arme" cut without a word.
TEST(JointMaterialDlg, ADecomposedLetterCountsAsOneCharacterOfTheName)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Kept outside the handlers so that the field's text can still be checked after the editor has
    // closed.
    String shown;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        TestAnswerNextModal([&](TCustomForm* editor) {
            auto* name = DialogControl<TCustomEdit>(editor, "EditName");
            name->SetFocus();
            Clipboard().SetAsText(u"Beton arme\u0301");
            TestPressKey(name, 'V', {ssCtrl});
            shown = name->Text();
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonAdd");
        ClickButton(form, "OKButton");
    });
    d->LiftJointsMaterials1->Click();
    EXPECT_TRUE(TestMessageBoxes().empty());
    // The field shows the text just as it was pasted, all eleven units of it. The joined letter
    // appears in the stored name, whose ten bytes end in E9.
    EXPECT_EQ(shown, String(u"Beton arme\u0301"));
    ASSERT_EQ(d->Param.NJointMaterials, 2);
    EXPECT_EQ(d->Param.JointMaterials[2].nom.Bytes(), std::string("Beton arm\xE9"));
}

TEST(JointMaterialDlg, AMaterialInUseStaysAndEditsAreLostOnCancel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Taken before the dialog opens, to be compared with the model after Cancel.
    const double peakC = d->Param.JointMaterials[1].peak.c;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* list = DialogControl<TListBox>(form, "ListBox");
        // The click selects the first line, the material that ButtonChange then opens.
        TestClick(list, 5, 5);
        TestAnswerNextModal([&](TCustomForm* editor) {
            EXPECT_EQ(editor->Caption(), String("Change material properties"));
            // The editor's OK hands this value to the outer dialog only; the outer Cancel then
            // discards it, and the model keeps `peakC`.
            EnterText(DialogControl<TCustomEdit>(editor, "EditJointcPeak"), "1");
            ClickButton(editor, "OKButton");
        });
        ClickButton(form, "ButtonChange");
        // The line is clicked again so that Remove has a selected material, whatever the change
        // did to the selection.
        TestClick(list, 5, 5);
        TestAnswerNextMessageBox(mrOk);
        ClickButton(form, "ButtonRemove");
        EXPECT_EQ(list->Items().Count(), 1);
        // The rock's fields follow the check box.
        auto* check = DialogControl<TCheckBox>(form, "CheckBoxPassiveStrength");
        // The check box is clicked with the mouse, so its page has to be in front first.
        DialogControl<TPageControl>(form, "PageControl1")->SetActivePageIndex(2);
        TestClick(check, 6, 8);
        EXPECT_TRUE(check->Checked());
        EXPECT_TRUE(DialogControl<TWinControl>(form, "EditRocMass")->Enabled());
        DialogScreenshot(form, "jointmaterials-rock");
        // The second click clears the box again, which shows that the field follows it in both
        // directions.
        TestClick(check, 6, 8);
        EXPECT_FALSE(DialogControl<TWinControl>(form, "EditRocMass")->Enabled());
        DialogControl<TPageControl>(form, "PageControl1")->SetActivePageIndex(1);
        DialogScreenshot(form, "jointmaterials-base");
        ClickButton(form, "CancelButton");
    });
    d->LiftJointsMaterials1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text,
              String("Material Lift joint is used by at least one joint.\rRemove all related joints before deleting this material"));
    // This refusal comes as information, whereas the editor's refusals of a name are warnings.
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Information);
    EXPECT_EQ(d->Param.JointMaterials[1].peak.c, peakC);
}

TEST(JointMaterialDlg, AnImperialModelShowsImperialUnits)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    // Set before the dialog opens, so that both it and the editor opened from it show imperial
    // units.
    d->Param.unites = US;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelEditRockfcUnit")->Caption(), String("ksf"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelEditPeakMinStressUnit")->Caption(), String("ksf"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelEditRocMassUnit")->Caption(), String(u"lb/ft³"));
        // The editor is a dialog of its own with its own labels, so its units are checked
        // separately.
        TestAnswerNextModal([](TCustomForm* editor) {
            EXPECT_EQ(DialogControl<TLabel>(editor, "LabelEditJointfcUnit")->Caption(), String("ksf"));
            ClickButton(editor, "CancelButton");
        });
        ClickButton(form, "ButtonAdd");
        ClickButton(form, "CancelButton");
    });
    d->LiftJointsMaterials1->Click();
}

TEST(JointMaterialDlg, EnterMovesToTheNextFieldInBothDialogs)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        // On the base joint's page the hidden "Create a material" does not take the Enter.
        DialogControl<TPageControl>(form, "PageControl1")->SetActivePageIndex(1);
        auto* fc = DialogControl<TWinControl>(form, "EditRockfc");
        fc->SetFocus();
        TestPressKey(fc, VK_RETURN);
        TestProcess();
        EXPECT_EQ(form->FocusedControl(), DialogControl<TWinControl>(form, "EditRockft"));
        // A dialog still modal shows that the Enter only moved the focus and did not press OK.
        EXPECT_TRUE(form->Modal());
        // In the material editor Enter walks the fields and leaves the editor open.
        DialogControl<TPageControl>(form, "PageControl1")->SetActivePageIndex(0);
        TestAnswerNextModal([&](TCustomForm* editor) {
            auto* name = DialogControl<TWinControl>(editor, "EditName");
            name->SetFocus();
            // The name is typed by keys, so the Enter comes from a field the user has just edited.
            TestTypeText(name, "Grout");
            TestPressKey(name, VK_RETURN);
            TestProcess();
            EXPECT_EQ(editor->FocusedControl(), DialogControl<TWinControl>(editor, "EditJointfc"));
            EXPECT_TRUE(editor->Modal());
            ClickButton(editor, "CancelButton");
        });
        ClickButton(form, "ButtonAdd");
        ClickButton(form, "CancelButton");
    });
    d->LiftJointsMaterials1->Click();
    // The editor was cancelled, so the name typed there did not become a material.
    EXPECT_EQ(d->Param.NJointMaterials, 1);
}
