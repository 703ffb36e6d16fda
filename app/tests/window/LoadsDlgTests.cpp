// The load combinations dialog opened from the document window on the sample model: the five
// combinations with every load factor 1 (no ice with an earthquake), seismic #1 pseudo-static,
// seismic #2 pseudo-dynamic, the post-seismic case after seismic #1.
#include <cmath>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "app/LoadsDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"
#include "platform/graphics/Clipbrd.h"

namespace {
TCheckBox* Box(TCustomForm* form, const char* name) { return DialogControl<TCheckBox>(form, name); }
void Click(TCustomForm* form, const char* name)
{
    TestClick(DialogControl<TControl>(form, name), 6, 8);
    TestProcess();
}
bool PageShown(TCustomForm* form, const char* page) { return DialogControl<TTabSheet>(form, page)->TabVisible(); }
}  // namespace

TEST(LoadsDlg, ThePseudoStaticEarthquakeWritesItsFactorTable)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Donnees.Include(daAnalysed);
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Load Combinations"));
        EXPECT_EQ(form->HelpContext(), 560);
        for (const char* box : {"CheckBoxUsual", "CheckBoxFlood", "CheckBoxSeismic1", "CheckBoxSeismic2", "CheckBoxPostSeismic"}) {
            EXPECT_TRUE(Box(form, box)->Checked()) << box;
            EXPECT_TRUE(Box(form, box)->Enabled()) << box;
        }
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "sfLimitEquilibrium")->Checked());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioS1PS")->Checked());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioS2PD")->Checked());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioSeismic1")->Checked());
        // Each page shows its own required factors.
        EXPECT_EQ(DialogControl<TExtendEdit>(form, "EditUsPSF")->Text(), String("3.000"));
        EXPECT_EQ(DialogControl<TExtendEdit>(form, "EditFlPSF")->Text(), String("2.000"));
        EXPECT_EQ(DialogControl<TExtendEdit>(form, "EditS1TF")->Text(), String("0.909"));
        DialogScreenshot(form, "loads");
        const std::pair<const char*, const char*> pages[] = {{"TabFlood", "loads-flood"},
                                                             {"TabSeismic1", "loads-seismic1"},
                                                             {"TabSeismic2", "loads-seismic2"},
                                                             {"TabPostSeismic", "loads-post-seismic"}};
        for (const auto& [page, picture] : pages) {
            ShowPage(form, page);
            DialogScreenshot(form, picture);
        }
        ShowPage(form, "TabSeismic1");
        EnterText(DialogControl<TExtendEdit>(form, "EditS1Qv"), "0.5");
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    const TLoadCombination& f = d->Param.LoadCombination;
    EXPECT_EQ(d->Param.Combination.Seismic1.Qv, 0.5);
    // Case 3, the stress analysis: the peak components.
    for (double v : {f.QH[3], f.HDu[3], f.HDd[3], f.SDh[3]}) EXPECT_EQ(v, 1);
    for (double v : {f.QV[3], f.VDu[3], f.VDd[3], f.SDv[3]}) EXPECT_EQ(v, 0.5);
    for (double v : {f.EMc[3], f.EQv[3], f.QHp[3], f.QVp[3], f.HDdp[3], f.EMcp[3]}) EXPECT_EQ(v, 0);
    // Case 4, the stability analysis: the same in the sustained components.
    for (double v : {f.QHp[4], f.HDup[4], f.HDdp[4], f.SDhp[4]}) EXPECT_EQ(v, 1);
    for (double v : {f.QVp[4], f.VDup[4], f.VDdp[4], f.SDvp[4]}) EXPECT_EQ(v, 0.5);
    for (double v : {f.QH[4], f.QV[4], f.HDd[4], f.EMc[4], f.EMcp[4], f.EQvp[4]}) EXPECT_EQ(v, 0);
    // Seismic #2, pseudo-dynamic: the dynamic pressure of the water in EMc, none from the
    // pseudo-static inertia.
    EXPECT_EQ(f.QH[5], 0);
    EXPECT_EQ(f.HDd[5], 1);
    EXPECT_EQ(f.EMc[5], 1);
    // Factors the field rounds for display but the user did not touch keep their values.
    EXPECT_EQ(d->Param.SafetyFactors.Seismic1.Tension, 1 / 1.1);
    EXPECT_EQ(d->Param.SafetyFactors.Usual.Compression, 1.0 / 3.0);
    EXPECT_EQ(d->Param.Charges.PostSeismic, 1);
    EXPECT_TRUE(d->Param.Donnees.Contains(daCombination));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
}

// A required factor out of its range is refused as typed (never brought into the range at a
// keystroke), a load factor out of its range is taken.
TEST(LoadsDlg, RequiredFactorsAreHeldInTheirRangeAndLoadFactorsAreNot)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* peak = DialogControl<TExtendEdit>(form, "EditUsPSF");
        EXPECT_EQ(EnterRefusedText(peak, "0.5"),
                  String("Usual: Required Safety Factors: Peak Sliding Factor (PSF) = 0.5 is not between 1 and 1E200."));
        EXPECT_EQ(peak->Text(), String("0.5"));
        EnterText(peak, "1");
        EXPECT_EQ(peak->Text(), String("1.000"));
        EnterText(DialogControl<TExtendEdit>(form, "editUsD"), "20");
        auto* tension = DialogControl<TExtendEdit>(form, "EditUsTF");
        EXPECT_EQ(EnterRefusedText(tension, "3"), String("Usual: Allowable stress Factors: Tension = 3 is not between -100 and 2."));
        EnterText(tension, "2");
        // Seismic #1 by the pseudo-dynamic method.
        ShowPage(form, "TabSeismic1");
        Click(form, "RadioS1PD");
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    EXPECT_EQ(d->Param.SafetyFactors.Usual.Peak, 1);
    EXPECT_EQ(d->Param.SafetyFactors.Usual.Tension, 2);
    EXPECT_EQ(d->Param.Combination.Usual.D, 20);
    EXPECT_EQ(d->Param.LoadCombination.W[1], 20);
    EXPECT_EQ(d->Param.Charges.Seisme.Seismic1, seDynamic);
    EXPECT_EQ(d->Param.LoadCombination.QH[3], 0);
    EXPECT_EQ(d->Param.LoadCombination.EMc[3], 1);
}

// The Usual page's "Dead load" factor (1.000) takes every key typed into it, its text judged whole
// whichever way the user puts text in, so that the model gets the number the field shows at OK; a
// text that is no number, however it came there, is refused at OK, never read as 0 or as another
// number, and so is a number beyond what the field holds or with more decimals than it takes.  The field is 64 pixels
// wide, its text at its left.
TEST(LoadsDlg, TheDeadLoadFactorGetsTheNumberItShowsWhateverWayTextWentIn)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const auto menu = [](TExtendEdit* dead, const char* item) {
        TestAnswerNextPopup(item);
        TestClick(dead, 20, 10, mbRight);
    };
    const auto pasteLetters = [&](TExtendEdit* dead) {
        Clipboard().SetAsText("abc");
        menu(dead, "Paste");
    };
    const String nines = StringOfChar(u'9', 400);
    const auto paste = [](const String& text) {
        return [text](TExtendEdit* dead) {
            Clipboard().SetAsText(text);
            TestPressKey(dead, 'V', {ssCtrl});
        };
    };
    struct Case {
        const char* what;
        std::function<void(TExtendEdit* dead)> act;   // on the focused field, its text selected
        String shown;
        const char* warning;   // at OK; empty: none, the window closes
        double factor;         // the model's after the window closed
    };
    const Case cases[] = {
        {"menu Paste of letters", pasteLetters, "1.000", "", 1},
        {"menu Paste of letters, 2 typed over them, menu Undo",
         [&](TExtendEdit* dead) {
             pasteLetters(dead);
             dead->SelectAll();
             TestTypeText(dead, "2");
             menu(dead, "Undo");
         },
         "1.000", "", 1},
        {"letters dropped into the emptied field",
         [](TExtendEdit* dead) {
             TestPressKey(dead, VK_DELETE);
             TestDropText(dead, "abc", {2, 10});
         },
         "", "Usual: Usual Loads: Dead load is empty; it takes a number.", 1},
        {"a minus dropped after the digits", [](TExtendEdit* dead) { TestDropText(dead, "-", {60, 10}); }, "1.000", "", 1},
        {"12- put in by the program", [](TExtendEdit* dead) { dead->SetSelText("12-"); }, "12-",
         "Usual: Usual Loads: Dead load = 12- is no number.", 1},
        {"400 nines pasted", paste(nines), nines,
         "Usual: Usual Loads: Dead load = 9999999999999999\u20269999 is too large.", 1},
        {"1E400 put by the program", [](TExtendEdit* dead) { dead->SetSelText("1E400"); }, "1E400",
         "Usual: Usual Loads: Dead load = 1E400 is too large.", 1},
        {"1e1 typed", [](TExtendEdit* dead) { TestTypeText(dead, "1e1"); }, "1e1", "", 10},
        {"308 nines pasted", paste(StringOfChar(u'9', 308)), StringOfChar(u'9', 308), "", 1e308},
        // every valid number goes in by every way, judged by the whole text it gives
        {"1.25 pasted by the menu over 12.5 typed",
         [&](TExtendEdit* dead) {
             TestTypeText(dead, "12.5");
             dead->SelectAll();
             Clipboard().SetAsText("1.25");
             menu(dead, "Paste");
         },
         "1.25", "", 1.25},
        {"Ctrl+Z after 10.5 typed",
         [](TExtendEdit* dead) {
             TestTypeText(dead, "10.5");
             TestPressKey(dead, 'Z', {ssCtrl});
         },
         "1.000", "", 1},
        {"Ctrl+Y after it",
         [](TExtendEdit* dead) {
             TestTypeText(dead, "10.5");
             TestPressKey(dead, 'Z', {ssCtrl});
             TestPressKey(dead, 'Y', {ssCtrl});
         },
         "10.5", "", 10.5},
        {"120 and a line break pasted", paste("120\n"), "120", "", 120},
        {"3 typed, letters pasted by the menu, Ctrl+Z",
         [&](TExtendEdit* dead) {
             TestTypeText(dead, "3");
             pasteLetters(dead);
             TestPressKey(dead, 'Z', {ssCtrl});
         },
         "1.000", "", 1},
        {"3 typed, letters dropped, Ctrl+Z",
         [](TExtendEdit* dead) {
             TestTypeText(dead, "3");
             TestDropText(dead, "abc", {2, 10});
             TestPressKey(dead, 'Z', {ssCtrl});
         },
         "1.000", "", 1},
        // every key typed stays, the text refused whole at OK with the field's name
        {"1-2 typed", [](TExtendEdit* dead) { TestTypeText(dead, "1-2"); }, "1-2",
         "Usual: Usual Loads: Dead load = 1-2 is no number.", 1},
        {"12- typed", [](TExtendEdit* dead) { TestTypeText(dead, "12-"); }, "12-",
         "Usual: Usual Loads: Dead load = 12- is no number.", 1},
        {"12a3 typed", [](TExtendEdit* dead) { TestTypeText(dead, "12a3"); }, "12a3",
         "Usual: Usual Loads: Dead load = 12a3 is no number.", 1},
        {"1.2345 typed", [](TExtendEdit* dead) { TestTypeText(dead, "1.2345"); }, "1.2345",
         "Usual: Usual Loads: Dead load = 1.2345 has more decimals than the field takes (3).", 1},
        {"1.2345 typed, the last digit taken back", [](TExtendEdit* dead) {
             TestTypeText(dead, "1.2345");
             TestPressKey(dead, VK_BACK);
         }, "1.234", "", 1.234},
    };
    for (const Case& c : cases) {
        d->Param.Combination.Usual.D = 1;   // the field opens on 1.000
        d->MakeCurrent();
        TestClearMessageBoxes();
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* dead = DialogControl<TExtendEdit>(form, "editUsD");
            dead->SetFocus();
            TestProcess();
            c.act(dead);
            EXPECT_EQ(dead->Text(), c.shown) << c.what;
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            if (*c.warning) {
                ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.what;
                EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.warning)) << c.what;
                EXPECT_EQ(form->ActiveControl(), dead) << c.what;
                ClickButton(form, "CancelButton");
            }
        });
        d->LoadCombinations1->Click();
        EXPECT_EQ(d->Param.Combination.Usual.D, c.factor) << c.what;
        EXPECT_EQ(TestDropUnusedAnswers(), (TUnusedAnswers{0, *c.warning ? 0u : 1u, 0, 0})) << c.what;
    }
}

// A "." or "," typed into the Dead load factor that groups no digits is the locale's decimal
// separator ("1.5" under a French setting is 1,5); the thousands separator typed stays one, so
// "1,5" typed where "," groups digits, or "1.5" where "." does, is refused at OK as no number,
// never saved as 15 or 1.5.  Pasted, a text that is no number is refused at once with a hint.
TEST(LoadsDlg, ATypedThousandsSeparatorStaysOneAndADecimalKeyThatGroupsNothingIsTheSeparator)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TFormatSettings saved = FormatSettings;
    TFormatSettings german = TFormatSettings::French();
    german.ThousandSeparator = u'.';
    struct Case {
        const TFormatSettings* settings;
        const char* typed;
        const char* shown;
        double saved;   // NaN: refused at OK
        const char* pasted;   // refused
    };
    const TFormatSettings english = TFormatSettings::English(), french = TFormatSettings::French();
    const Case cases[] = {
        {&english, "1,5", "1,5", NAN, "1,5"},
        {&english, "1.5", "1.5", 1.5, "1,5,0,0"},
        {&french, "1.5", "1,5", 1.5, "1.500"},
        {&german, "1.5", "1.5", NAN, "1.5"},
        {&german, "1,5", "1,5", 1.5, "1,500.5"},
    };
    for (const Case& c : cases) {
        FormatSettings = *c.settings;
        d->Param.Combination.Usual.D = 1;
        d->MakeCurrent();
        TestClearMessageBoxes();
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* dead = DialogControl<TExtendEdit>(form, "editUsD");
            dead->SetFocus();
            TestProcess();
            const String before = dead->Text();
            Clipboard().SetAsText(c.pasted);
            TestPressKey(dead, 'V', {ssCtrl});
            EXPECT_EQ(dead->Text(), before) << c.pasted;
            ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Visible()) << c.pasted;
            EXPECT_EQ(Application->HintWindow()->Caption(), NoNumberHint(c.pasted, FormatSettings, {true, false}));
            Application->CancelHint();
            dead->SelectAll();
            TestTypeText(dead, c.typed);
            EXPECT_EQ(dead->Text(), String(c.shown)) << c.typed;
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            if (std::isnan(c.saved)) {
                ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.typed;
                EXPECT_EQ(TestMessageBoxes()[0].Text, "Usual: Usual Loads: Dead load = " + String(c.shown) + " is no number.");
                ClickButton(form, "CancelButton");
            }
        });
        d->LoadCombinations1->Click();
        EXPECT_EQ(d->Param.Combination.Usual.D, std::isnan(c.saved) ? 1 : c.saved) << c.typed;
        TestDropUnusedAnswers();
    }
    FormatSettings = saved;
}

TEST(LoadsDlg, TheCombinationBoxesFollowEachOther)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        // Clearing "Usual" clears and hides every other combination.
        Click(form, "CheckBoxUsual");
        for (const char* box : {"CheckBoxFlood", "CheckBoxSeismic1", "CheckBoxSeismic2", "CheckBoxPostSeismic"}) {
            EXPECT_FALSE(Box(form, box)->Checked()) << box;
            EXPECT_FALSE(Box(form, box)->Enabled()) << box;
        }
        for (const char* page : {"TabUsual", "TabFlood", "TabSeismic1", "TabSeismic2", "TabPostSeismic"})
            EXPECT_FALSE(PageShown(form, page)) << page;
        Click(form, "CheckBoxUsual");
        EXPECT_TRUE(PageShown(form, "TabUsual"));
        EXPECT_EQ(DialogControl<TPageControl>(form, "PageControl1")->ActivePage(), DialogControl<TTabSheet>(form, "TabUsual"));
        EXPECT_TRUE(Box(form, "CheckBoxFlood")->Enabled());
        // Only seismic #2 with the post-seismic case: it follows seismic #2.
        Click(form, "CheckBoxSeismic2");
        Click(form, "CheckBoxPostSeismic");
        EXPECT_TRUE(PageShown(form, "TabSeismic2"));
        EXPECT_FALSE(PageShown(form, "TabSeismic1"));
        EXPECT_FALSE(DialogControl<TRadioButton>(form, "RadioSeismic1")->Enabled());
        EXPECT_TRUE(DialogControl<TRadioButton>(form, "RadioSeismic2")->Checked());
        DialogScreenshot(form, "loads-seismic2-only");
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    EXPECT_TRUE(d->Param.Combination.Usual.Selected);
    EXPECT_FALSE(d->Param.Combination.Flood.Selected);
    EXPECT_FALSE(d->Param.Combination.Seismic1.Selected);
    EXPECT_TRUE(d->Param.Combination.Seismic2.Selected);
    EXPECT_EQ(d->Param.Charges.PostSeismic, 2);
    EXPECT_FALSE(d->Param.LoadCombination.Selected[3]);
    EXPECT_TRUE(d->Param.LoadCombination.Selected[6]);

    // Clearing both earthquakes clears the post-seismic case.
    TestAnswerNextModal([&](TCustomForm* form) {
        Click(form, "CheckBoxSeismic2");
        EXPECT_FALSE(Box(form, "CheckBoxPostSeismic")->Checked());
        EXPECT_FALSE(PageShown(form, "TabPostSeismic"));
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    EXPECT_FALSE(d->Param.Combination.PostSeismic.Selected);
}

TEST(LoadsDlg, WithoutFloodLevelsTheFloodCannotBeTicked)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Donnees.Exclude(daResFlood);
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_FALSE(Box(form, "CheckBoxFlood")->Enabled());
        ClickButton(form, "CancelButton");
    });
    d->LoadCombinations1->Click();
}

TEST(LoadsDlg, CancelLeavesTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TLoadCombination before = d->Param.LoadCombination;
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* dead = DialogControl<TExtendEdit>(form, "editUsD");
        EnterText(dead, "2");
        Click(form, "CheckBoxFlood");
        dead->SetFocus();
        TestPressKey(dead, VK_RETURN);   // Enter moves on like Tab
        TestProcess();
        EXPECT_EQ(form->FocusedControl(), form->FindComponent("EditUsHu"));
        TestPressKey(dead, VK_ESCAPE);
    });
    d->LoadCombinations1->Click();
    EXPECT_EQ(d->Param.Combination.Usual.D, 1);
    EXPECT_TRUE(d->Param.Combination.Flood.Selected);
    EXPECT_EQ(d->Param.LoadCombination.W[1], before.W[1]);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}
