// The cracking options dialog opened from the document window on the sample model: cracking
// evaluated, initiation factors 3, 2, 1 and 3 (usual, flood, seismic, post-seismic), propagation
// factors 10, uplift states 2, 1 and 2, no drain effectiveness (option 1), medium accuracy.
#include <utility>

#include <gtest/gtest.h>

#include "app/CrackingDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// Changes the page by program instead of clicking its tab, so the field being edited is not left
// as it would be by a user's press. Pending events are then processed, so the new page is ready
// for a picture or a click.
void ShowPage(TCustomForm* form, const char* pages, const char* page)
{
    DialogControl<TPageControl>(form, pages)->SetActivePage(DialogControl<TTabSheet>(form, page));
    TestProcess();
}

// Sends a mouse click at point 6, 6 of the control, near its top left corner, so the control
// reacts as it does to a user and not to a value set by program.
void Click(TCustomForm* form, const char* name)
{
    auto* control = DialogControl<TControl>(form, name);
    TestClick(control, 6, 6);
    TestProcess();
}

TEcCalcEdit* Field(TCustomForm* form, const char* name) { return DialogControl<TEcCalcEdit>(form, name); }
}  // namespace

// Follows values from the sample model into the dialog and back. The function given to
// TestAnswerNextModal has to be in place before Cracking1 is clicked, because the click opens the
// modal dialog and the dialog is answered while that call is still running. The model is therefore
// checked only after the click returns.
TEST(CrackingDlg, ASeismicFactorReachesItsFourLoadCases)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Cracking options"));
        EXPECT_EQ(form->HelpContext(), 470);
        EXPECT_EQ(DialogControl<TPageControl>(form, "PageControl1")->ActivePage(), DialogControl<TTabSheet>(form, "TabTensile"));
        EXPECT_EQ(DialogControl<TRadioGroup>(form, "RadioYesNo")->ItemIndex(), 0);
        // Each page shows its first load case.
        const std::pair<const char*, double> initiation[] = {
            {"EditSFInitiation1", 3}, {"EditSFInitiation2", 2}, {"EditSFInitiation3", 1}, {"EditSFInitiation4", 3}};
        for (const auto& [name, value] : initiation) EXPECT_EQ(static_cast<double>(Field(form, name)->Value()), value) << name;
        EXPECT_EQ(static_cast<double>(Field(form, "EditSFPropagation3")->Value()), 10);
        DialogScreenshot(form, "cracking");
        const std::pair<const char*, const char*> pages[] = {
            {"TabFlood", "cracking-flood"}, {"TabSeismic", "cracking-seismic"}, {"TabPostSeismic", "cracking-post-seismic"}};
        for (const auto& [page, picture] : pages) {
            ShowPage(form, "PageControlTensile", page);
            DialogScreenshot(form, picture);
        }
        // The seismic page has one field for four load cases: 1.5 typed here must arrive in cases
        // 3 to 6, while cases 1, 2 and 7 keep 3, 2 and 3.
        EnterText(Field(form, "EditSFInitiation3"), "1.5");
        EnterText(Field(form, "EditftMagnification"), "1.2");
        ShowPage(form, "PageControl1", "TabUplift");
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "FullStaticUplift")->Checked());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "UnchangedDynamicUplift")->Checked());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "FullPostSeismicUplift")->Checked());
        EXPECT_TRUE(DialogControl<TCheckBox>(form, "CheckDSClosedCrack")->Checked());
        DialogScreenshot(form, "cracking-uplift");
        Click(form, "ZeroDynamicUplift");
        ShowPage(form, "PageControl1", "TabDrainage");
        DialogScreenshot(form, "cracking-drainage");
        ShowPage(form, "PageControl1", "TabNumerical");
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioMedium")->Checked());
        DialogScreenshot(form, "cracking-numerical");
        Click(form, "RadioFine");
        ClickButton(form, "OKButton");
    });
    d->Cracking1->Click();
    const TCracking& k = d->Param.Cracking;
    // Load cases count from 1, so entry 0 only fills the place and the loop skips it. Usual is
    // case 1, flood case 2, seismic cases 3 to 6 and post-seismic case 7.
    const double expected[] = {0, 3, 2, 1.5, 1.5, 1.5, 1.5, 3};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(k.InitiationSF[i], expected[i]) << i;
    // Only the dynamic choice was changed, from unchanged to zero uplift, so cases 3 to 6 go from
    // 1 to 0. The static cases 1 and 2 and the post-seismic case 7 stay at 2.
    const Byte uplift[] = {0, 2, 2, 0, 0, 0, 0, 2};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(k.UpliftState[i], uplift[i]) << i;
    EXPECT_EQ(k.DynamicMagn, 1.2);
    EXPECT_EQ(k.RootAccuracy, raFine);
    EXPECT_TRUE(k.Considered);
    // Accepting the dialog marks the cracking data as present and the model as changed, and the
    // model must not count as analysed with the new options.
    EXPECT_TRUE(d->Param.Donnees.Contains(daCracking));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    // Opened again, the seismic page shows case 3.
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(static_cast<double>(Field(form, "EditSFInitiation3")->Value()), 1.5);
        ClickButton(form, "CancelButton");
    });
    d->Cracking1->Click();
}

// k typed 0 on the Usual page: a click on the Flood tab leaves the Usual page shown.  With other
// pages shown by program (no press of the user's leaves the field), OK shows the field's pages
// again, gives it the focus, names its page in the warning and keeps the window open; Cancel
// leaves the model as it was.
TEST(CrackingDlg, AFactorRefusedOnAPageNotShownIsShownAndNamedWithItsPageAtOk)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const double before = d->Param.Cracking.InitiationSF[1];
    // The count of two boxes checked at the end is right only if the list starts empty.
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* pages = DialogControl<TPageControl>(form, "PageControlTensile");
        auto* usual = DialogControl<TTabSheet>(form, "TabUsual");
        auto* factor = Field(form, "EditSFInitiation1");
        factor->SetFocus();
        TestProcess();
        factor->SelectAll();
        TestTypeText(factor, "0");
        // The answer is queued before the click, since the refusal box opens while the click is
        // being handled and would otherwise have no reply.
        TestAnswerNextMessageBox(mrOk);
        // Tabs count from 0, so 1 is Flood. The click lands 5 pixels inside the tab's corner.
        const TRect flood = pages->TabRect(1);
        TestClick(pages, flood.Left + 5, flood.Top + 5);
        EXPECT_EQ(pages->ActivePage(), usual);
        ShowPage(form, "PageControlTensile", "TabFlood");
        ShowPage(form, "PageControl1", "TabUplift");
        // The first answer was used up by the tab click, so the box that OK raises needs its own.
        TestAnswerNextMessageBox(mrOk);
        ClickButton(form, "OKButton");
        // A modal result of mrNone means that OK did not end the dialog.
        EXPECT_EQ(form->ModalResult(), mrNone);
        EXPECT_EQ(DialogControl<TPageControl>(form, "PageControl1")->ActivePage(), DialogControl<TTabSheet>(form, "TabTensile"));
        EXPECT_EQ(pages->ActivePage(), usual);
        EXPECT_EQ(form->ActiveControl(), factor);
        EXPECT_EQ(factor->Text(), String("0"));
        // Cancel closes the dialog although the field still holds the refused 0. It must raise no
        // box of its own: the two counted below come from the tab click and from OK.
        ClickButton(form, "CancelButton");
    });
    d->Cracking1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    for (const TMessageBoxRequest& box : TestMessageBoxes())
        EXPECT_EQ(box.Text, String("Usual: Crack Initiation = 0 is not between 1 and 10000000."));
    EXPECT_EQ(d->Param.Cracking.InitiationSF[1], before);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// Goes through the choice between a typed initiation factor and zero tensile strength for the
// usual case. Choosing zero strength disables the field but does not discard its value: the 1
// entered before is still stored when OK is clicked.
TEST(CrackingDlg, TheZeroStrengthButtonDisablesTheFactorThatIsStillStored)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* factor = Field(form, "EditSFInitiation1");
        EXPECT_TRUE(factor->Enabled());
        // The range starts at 1, so 0.5 is refused with a message naming the page, the field and
        // the value, while 1 itself is accepted next.
        EXPECT_EQ(EnterRefusedText(factor, "0.5"), String("Usual: Crack Initiation = 0.5 is not between 1 and 10000000."));
        EnterText(factor, "1");   // the lower bound
        Click(form, "RadioftZeroIni1");
        EXPECT_FALSE(factor->Enabled());
        Click(form, "RadioSFI1");
        EXPECT_TRUE(factor->Enabled());
        // Going back to the factor also puts the focus in its field, ready for typing.
        EXPECT_EQ(form->FocusedControl(), factor);
        Click(form, "RadioftZeroIni1");
        // "No" still stores every option.
        auto* yesNo = DialogControl<TRadioGroup>(form, "RadioYesNo");
        // Index 0 is the sample's "cracking evaluated" state, so index 1 turns it off and
        // Considered becomes false below.
        yesNo->SetItemIndex(1);
        ClickButton(form, "OKButton");
    });
    d->Cracking1->Click();
    const TCracking& k = d->Param.Cracking;
    // The zero strength choice belongs to its own page: case 1 takes it and the flood case does
    // not.
    EXPECT_TRUE(k.NoTensionI[1]);
    EXPECT_FALSE(k.NoTensionI[2]);
    EXPECT_EQ(k.InitiationSF[1], 1);
    EXPECT_FALSE(k.Considered);
    EXPECT_TRUE(d->Param.Donnees.Contains(daCracking));
}

// Checks that the four drain options can be chosen by radio button, picture or surrounding panel,
// and that the raised panel follows the choice. The last click is on option 3, so that is the
// option the model must hold after OK.
TEST(CrackingDlg, APictureOrItsFrameSelectsTheDrainOption)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        ShowPage(form, "PageControl1", "TabDrainage");
        // Options are numbered from 1 and the array from 0, so option 3 reads panels[2],
        // "PanelOption3".
        auto raised = [&](int option) {
            const char* const panels[] = {"PanelOption1", "PanelOption2", "PanelOption3", "PanelOption4"};
            return DialogControl<TPanel>(form, panels[option - 1])->BevelOuter() == TPanelBevel::bvRaised;
        };
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioOption1")->Checked());
        EXPECT_TRUE(raised(1));
        // The frame around option 2's picture.
        TestClick(DialogControl<TPanel>(form, "PanelOption2"), 2, 2);
        TestProcess();
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioOption2")->Checked());
        EXPECT_TRUE(raised(2));
        // The earlier panel has to drop back, otherwise two options would look chosen at once.
        EXPECT_FALSE(raised(1));
        Click(form, "ImageOption4");
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioOption4")->Checked());
        Click(form, "RadioOption3");
        EXPECT_TRUE(raised(3));
        EXPECT_FALSE(raised(4));
        ClickButton(form, "OKButton");
    });
    d->Cracking1->Click();
    EXPECT_EQ(d->Param.Drainage.CrackOver, cdFullFull);
}

// The drain pictures are drawn at the size the dialog shows them, so that their words keep the
// size they were written in instead of shrinking to a few pixels.
TEST(CrackingDlg, DrainPicturesAreShownAtTheSizeTheyAreDrawn)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        for (const char* name : {"ImageOption1", "ImageOption2", "ImageOption3", "ImageOption4"}) {
            auto* image = DialogControl<TImage>(form, name);
            // Equal width and height mean that the picture needs no scaling to fill its control.
            EXPECT_EQ(image->Picture().Width(), image->Width()) << name;
            EXPECT_EQ(image->Picture().Height(), image->Height()) << name;
        }
        ClickButton(form, "CancelButton");
    });
    d->Cracking1->Click();
}

// Enter in a field moves the focus on and leaves the dialog open, while Escape ends it without
// storing anything. Both a typed factor and a clicked drain option are pending at that moment, so
// the test covers two separate parts of the model.
TEST(CrackingDlg, CancelLeavesTheModelAndEnterMovesOn)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* usual = Field(form, "EditSFInitiation1");
        EnterText(usual, "4");
        usual->SetFocus();
        TestPressKey(usual, VK_RETURN);
        TestProcess();
        EXPECT_NE(form->FocusedControl(), usual);
        EXPECT_TRUE(form->Modal());
        ShowPage(form, "PageControl1", "TabDrainage");
        Click(form, "RadioOption4");
        // No button is clicked after this: Escape alone has to close the dialog, even with the
        // focus on a radio button.
        TestPressKey(DialogControl<TRadioButton>(form, "RadioOption4"), VK_ESCAPE);
    });
    d->Cracking1->Click();
    // The sample's factor 3 remains, not the 4 that was typed, and the drain option is still the
    // first one, not the fourth.
    EXPECT_EQ(d->Param.Cracking.InitiationSF[1], 3);
    EXPECT_EQ(d->Param.Drainage.CrackOver, cdNoDrain);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// Runs two dialogs in turn on the same model: the drain option stored by the cracking dialog is
// what the uplift dialog finds when the USACE guideline is chosen there.
TEST(CrackingDlg, OptionTwoSatisfiesTheUsaceGuidelineOfTheUpliftDialog)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        ShowPage(form, "PageControl1", "TabDrainage");
        Click(form, "RadioOption2");
        ClickButton(form, "OKButton");
    });
    d->Cracking1->Click();
    EXPECT_EQ(d->Param.Drainage.CrackOver, cdNotEffective);
    // Boxes from the first dialog are dropped, so the empty list expected at the end speaks for
    // the uplift dialog alone.
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* guideline = DialogControl<TComboBox>(form, "ComboBoxGuideline");
        guideline->SetItemIndex(1);   // "USACE 1995"
        // The handler is called directly, so the test does not depend on whether setting the index
        // by program raises the event.
        guideline->OnChange(guideline);
        TestProcess();
        ClickButton(form, "OKButton");
    });
    d->Drainage1->Click();
    EXPECT_EQ(d->Param.Drainage.Code, cUSACE);
    // The guideline is stored and no message box appeared, so option 2 was accepted without a
    // warning.
    EXPECT_TRUE(TestMessageBoxes().empty());
}
