// The spin edit on the real back end: limits, stepping by buttons and keys, typing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/stdctrls/Spin.h"
#include "platform/testing/Driver.h"

namespace {

// A 60 x 21 spin edit at (10, 10) for a number of simulations, 25 to 250 by 5, and an edit to
// move the focus to; its buttons are 15 pixels wide at its right, the upper one 0 .. 8 high.
struct SpinForm : ::testing::Test {
    TForm* Form = nullptr;
    TSpinEdit* Spin = nullptr;
    TEdit* Other = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Spin = new TSpinEdit(Form);
        Spin->SetBounds(10, 10, 60, 21);
        Spin->SetParent(Form);
        Spin->SetMinValue(25);
        Spin->SetMaxValue(250);
        Spin->SetIncrement(5);
        Spin->SetValue(50);
        Other = new TEdit(Form);
        Other->SetBounds(10, 40, 60, 21);
        Other->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
};

TEST_F(SpinForm, ButtonsAndArrowKeysStepWithinTheLimits)
{
    EXPECT_EQ(Spin->Text(), "50");
    TSpinButton* button = Spin->Button();
    ASSERT_EQ(button->Parent(), Spin);
    TestClick(button, 7, 3);
    EXPECT_EQ(Spin->Value(), 55);
    TestClick(button, 7, button->Height() - 3);
    TestClick(button, 7, button->Height() - 3);
    EXPECT_EQ(Spin->Value(), 45);
    Spin->SetFocus();
    TestPressKey(Spin, VK_UP);
    EXPECT_EQ(Spin->Value(), 50);
    TestPressKey(Spin, VK_DOWN);
    EXPECT_EQ(Spin->Value(), 45);

    struct Case { Integer Set, Kept; };
    for (Case c : {Case{1000, 250}, Case{-3, 25}, Case{120, 120}}) {
        Spin->SetValue(c.Set);
        EXPECT_EQ(Spin->Value(), c.Kept) << c.Set;
    }
    Spin->SetValue(250);
    TestClick(button, 7, 3);
    EXPECT_EQ(Spin->Value(), 250);
    TBitmap shot;
    TestScreenshot(Form, "platform-spinedit", shot);

    // equal limits: none
    Spin->SetMinValue(0);
    Spin->SetMaxValue(0);
    Spin->SetValue(-7);
    EXPECT_EQ(Spin->Value(), -7);
}

TEST_F(SpinForm, AHeldButtonRepeatsItsStepWhileThePointerStaysOnIt)
{
    TTestClock clock;
    TSpinButton* button = Spin->Button();
    struct Step {
        const char* what;
        std::function<void()> act;
        Integer value;
    } steps[] = {
        {"press: one step at once", [&] { TestMouseDown(button, 7, 3); }, 55},
        {"held 399 ms", [&] { clock.Advance(399); }, 55},
        {"held 400 ms: the first repeat", [&] { clock.Advance(1); }, 60},
        {"then one every 100 ms", [&] { clock.Advance(300); }, 75},
        {"pointer off the button", [&] { TestMouseMove(button, 30, 3, {ssLeft}); }, 75},
        {"no steps while off", [&] { clock.Advance(500); }, 75},
        {"pointer back", [&] { TestMouseMove(button, 7, 3, {ssLeft}); }, 75},
        {"steps again", [&] { clock.Advance(100); }, 80},
        {"release", [&] { TestMouseUp(button, 7, 3); }, 80},
        {"nothing after the release", [&] { clock.Advance(1000); }, 80},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Spin->Value(), s.value) << s.what;
    }
}

// A number typed outside the limits, or a text that is no whole number, stays as typed: the form
// refuses to let the field be left; within the limits the number is written as the field writes
// numbers.
TEST_F(SpinForm, TypedNumbersStayAsTypedAndTheFormRefusesThemOutsideTheLimits)
{
    const TFormatSettings saved = FormatSettings;
    FormatSettings = TFormatSettings::English();   // "," groups thousands
    struct Case {
        const char* typed;
        const char* shown;   // after leaving
        const char* warning;   // empty: none, the field is left
    };
    const Case cases[] = {
        {"3x0-0", "3x0-0", "3x0-0 is no number."},   // a letter and a sign out of its place stay
        {"30.5", "30.5", "30.5 has decimals; the field takes whole numbers only."},
        {"2.50e1", "2.50e1", "2.50e1 has decimals; the field takes whole numbers only."},
        {"1,000", "1,000", "1,000 is not between 25 and 250."},
        {"1,50", "1,50", "1,50 is no number."},
        {"1e2", "100", ""},     // a whole number written with an exponent
        {"2.5e1", "25", ""},
        {"400", "400", "400 is not between 25 and 250."},
        {"-30", "-30", "-30 is not between 25 and 250."},
        {"", "", "The field is empty; it takes a number between 25 and 250."},
        {"0250", "250", ""},
        {"25", "25", ""},
    };
    for (const Case& c : cases) {
        Spin->SetFocus();
        TestProcess();
        Spin->SelectAll();
        TestTypeText(Spin, c.typed);
        if (!*c.typed) TestPressKey(Spin, VK_DELETE);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Other->SetFocus();
        TestProcess();
        EXPECT_EQ(Spin->Text(), c.shown) << c.typed;
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.typed;
            EXPECT_EQ(TestMessageBoxes()[0].Text, c.warning);
            EXPECT_EQ(Form->ActiveControl(), Spin) << c.typed;
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << c.typed;
            EXPECT_EQ(Form->ActiveControl(), Other) << c.typed;
        }
    }
    FormatSettings = saved;
    TestDropUnusedAnswers();
    EXPECT_EQ(Spin->Value(), 25);

    Spin->SetEditorEnabled(false);
    Spin->SetFocus();
    Spin->SelectAll();
    TestTypeText(Spin, "7");
    EXPECT_EQ(Spin->Text(), "25");
}

// The field says under itself why leaving it would refuse its text, from the key that made it so,
// and says nothing once its text is taken again, however it changed.
TEST_F(SpinForm, TheHintUnderTheFieldFollowsItsText)
{
    const auto hint = [] {
        THintWindow* w = Application->HintWindow();
        return w && w->Visible() ? w->Caption() : String();
    };
    Spin->SetFocus();
    TestProcess();
    Spin->SelectAll();
    TestTypeText(Spin, "30.");
    EXPECT_EQ(hint(), String());   // 30 with a point, which leaving takes
    TestTypeText(Spin, "5");   // the point is what the field does not take
    EXPECT_EQ(hint(), String(u"\u201C.\u201D is not taken here: the field takes whole numbers only"));
    TestPressKey(Spin, VK_BACK);
    EXPECT_EQ(hint(), String());
    TestTypeText(Spin, "a");
    EXPECT_EQ(hint(), String(u"\u201Ca\u201D is not taken here: whole numbers only, thousands in groups of three"));
    TestPressKey(Spin, 'Z', {ssCtrl});
    EXPECT_EQ(hint(), String());
    Application->CancelHint();
}

// Without limits, as with them, the field is not left with a text that is no whole number, nor
// with a number beyond the whole numbers it holds: it is never read as MinValue.
TEST_F(SpinForm, WithoutLimitsTheFieldIsNotLeftWithATextThatIsNoNumber)
{
    Spin->SetMinValue(0);
    Spin->SetMaxValue(0);
    struct Case {
        String text;
        const char* warning;   // empty: none, the field is left
    };
    const String nines = StringOfChar(u'9', 400);
    const Case cases[] = {
        {"1-2", "1-2 is no number."}, {"12-", "12- is no number."}, {"abc", "abc is no number."},
        {"", "The field is empty; it takes a number."}, {"-300", ""},
        {nines, "9999999999999999\u20269999 is too large."}, {"-" + nines, "-999999999999999\u20269999 is too large."},
        {"2147483648", "2147483648 is too large."}, {"-2147483647", ""},
        {"1E400", "1E400 is too large."}, {"0x10", "0x10 is no number."}, {"+", "+ is no number."},
    };
    for (const Case& c : cases) {
        Spin->SetFocus();
        TestProcess();
        Spin->SelectAll();
        Spin->SetSelText(c.text);   // as the program may put it
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Other->SetFocus();
        TestProcess();
        const std::string what = c.text.ToUtf8();
        EXPECT_EQ(Spin->Text(), c.text);
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << what;
            EXPECT_EQ(TestMessageBoxes()[0].Text, c.warning);
            EXPECT_EQ(Form->ActiveControl(), Spin) << what;
            EXPECT_EQ(Spin->Value(), Spin->MinValue()) << what;
            Spin->SetValue(5);
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << what;
            EXPECT_EQ(Form->ActiveControl(), Other) << what;
        }
    }
    TestDropUnusedAnswers();
}

}  // namespace
