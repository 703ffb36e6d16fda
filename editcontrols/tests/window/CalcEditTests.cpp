// The numeric edit on a shown form, driven through the keyboard and the mouse as a user drives it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EcCalc.h"
#include "editcontrols/EditControlsRegistry.h"
#include "editcontrols/tests/EditControlsTestSupport.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"
#include "platform/testing/PublishedExtremes.h"
#include "platform/testing/support/EnterAsTab.h"

namespace {

// A form with a numeric edit and a second edit that takes the focus away from it.
struct CalcEditForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 220);
        Edit = new TEcCalcEdit(Form.get());
        Edit->SetBounds(10, 10, 140, 21);
        Edit->SetParent(Form.get());
        Other = new TEdit(Form.get());
        Other->SetBounds(10, 150, 120, 21);
        Other->SetParent(Form.get());
        Form->Show();
        TestProcess();
        Other->SetFocus();
        TestProcess();
    }
    void TearDown() override
    {
        Form.reset();
        TestProcess();
    }
    void Enter()
    {
        Edit->SetFocus();
        TestProcess();
    }
    void Leave()
    {
        Other->SetFocus();
        TestProcess();
    }
    TSettingsScope Scope{TFormatSettings::French()};
    std::unique_ptr<TForm> Form;
    TEcCalcEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

// Whether the columns [from, to) of the edit's text rows hold a dark (text) pixel.
bool ShowsText(TControl* edit, Integer from, Integer to)
{
    for (Integer x = from; x < to; ++x)
        for (Integer y = 5; y < 16; ++y)
            if (TestPixel(edit, x, y) == clBlack) return true;
    return false;
}

TEST_F(CalcEditForm, ZeroLeavesTheWindowTextEmptyAndShowsZeroUnfocused)
{
    Edit->SetValue(0);
    EXPECT_EQ(Edit->Text(), String(""));
    EXPECT_EQ(Edit->DisplayText(), String("0"));
    TestProcess();
    // the 140-pixel edit less its 21-pixel button: "0" drawn right-aligned before the button
    EXPECT_TRUE(ShowsText(Edit, 100, 116));
    EXPECT_FALSE(ShowsText(Edit, 3, 90));
    Enter();
    EXPECT_FALSE(ShowsText(Edit, 8, 116));   // focused: the empty window text (the caret at the left)
    Leave();
    Edit->SetMinValue(1);
    Edit->SetMaxValue(10);
    EXPECT_EQ(Edit->Value(), 1.0L);   // an empty text reads 0, limited to the range
}

TEST_F(CalcEditForm, TypingOverASelectionKeepsEveryKey)
{
    Edit->SetDecimalPlaces(3);
    Edit->SetValue(12.5L);
    Enter();
    EXPECT_EQ(Edit->Text(), String("12,5"));
    EXPECT_EQ(Edit->SelLength(), 4);   // entering selects all
    TestTypeText(Edit, "7.25");        // "." typed in a French setting is the decimal comma
    EXPECT_EQ(Edit->Text(), String("7,25"));
    TestTypeText(Edit, "1x9");         // the letter stays, and so does the fourth decimal
    EXPECT_EQ(Edit->Text(), String("7,251x9"));
    TestPressKey(Edit, VK_BACK);
    TestPressKey(Edit, VK_BACK);
    EXPECT_EQ(Edit->Text(), String("7,251"));
    Edit->SetSelStart(0);
    Edit->SetSelLength(1);
    TestTypeText(Edit, "4");
    EXPECT_EQ(Edit->Text(), String("4,251"));
    Leave();
    EXPECT_EQ(Edit->Value(), 4.251);
}

// The thousands separator typed stays one: "1,5" typed where "," groups digits is no number, and
// the field says so when it is left, never reading it as 15 or 1.5; "2,400" is 2400.  A "." or ","
// that groups nothing is the decimal separator.
TEST_F(CalcEditForm, ATypedThousandsSeparatorStaysOne)
{
    TSettingsScope english(TFormatSettings::English());
    Edit->SetDecimalPlaces(3);
    Edit->SetValue(4);
    Enter();
    TestTypeText(Edit, "1,5");
    EXPECT_EQ(Edit->Text(), String("1,5"));
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("1,5 is no number."));
    EXPECT_TRUE(Edit->Focused());
    Edit->SelectAll();
    TestTypeText(Edit, "2,400");
    Leave();
    EXPECT_EQ(Edit->Value(), 2400.0L);

    TSettingsScope french(TFormatSettings::French());
    Enter();
    TestTypeText(Edit, "1.5");
    EXPECT_EQ(Edit->Text(), String("1,5"));
    Leave();
    EXPECT_EQ(Edit->Value(), 1.5L);
}

// A paste, by the keyboard, by program or from the edit's own menu, replaces the selection when
// it gives a number of the locale's grammar, exponent included; a text that is no number there
// ("12 m" is no 12, "2.5" no number where "," is the decimal separator), or has more decimals than
// the field takes, is taken back whole, and a hint under the field says why.
TEST_F(CalcEditForm, APasteThatIsNoNumberIsTakenBack)
{
    struct Case { const char* Clip; const char* Text; Extended Value; const char* Hint; };
    const char* const noNumber = " is no number here: decimals are written with \u201C,\u201D, thousands in groups of three.";
    const Case cases[] = {
        {"1,5E3", "1,5E3", 1500, ""}, {"2e1", "2e1", 20, ""},
        {"1E", "4", 4, noNumber}, {"1-2", "4", 4, noNumber}, {"12-", "4", 4, noNumber},
        {"12 m", "4", 4, noNumber}, {"abc", "4", 4, noNumber}, {"2.5", "4", 4, noNumber},
        {"1,2345", "4", 4, " has more decimals than the field takes (3)."},
        {"1\u00a0234,5", "1\u00a0234,5", 1234.5L, ""},   // copied from a French text elsewhere
        {"1 234,568", "1 234,568", 1234.568, ""},
        {"-7", "-7", -7, ""},
    };
    Edit->SetDecimalPlaces(3);
    const char* const routes[] = {"Ctrl+V", "program", "menu"};
    for (const char* route : routes) {
        for (const Case& c : cases) {
            Edit->SetValue(4);
            Enter();
            ASSERT_EQ(Edit->SelLength(), 1);
            Application->CancelHint();
            Clipboard().SetAsText(c.Clip);
            if (route == routes[0]) {
                TestPressKey(Edit, 'V', {ssCtrl});
            } else if (route == routes[1]) {
                Edit->PasteFromClipboard();
            } else {
                TestAnswerNextPopup("Paste");
                TestClick(Edit, 20, 10, mbRight);
            }
            EXPECT_EQ(Edit->Text(), String(c.Text)) << c.Clip << " " << route;
            EXPECT_EQ(Edit->Value(), c.Value) << c.Clip << " " << route;
            THintWindow* hint = Application->HintWindow();
            const bool hinted = hint && hint->Visible();
            EXPECT_EQ(hinted, *c.Hint != 0) << c.Clip << " " << route;
            if (hinted) {
                EXPECT_EQ(hint->Caption(), u"\u201C" + String(c.Clip) + u"\u201D" + c.Hint) << c.Clip << " " << route;
            }
            Application->CancelHint();
            Leave();
            EXPECT_EQ(Edit->Value(), c.Value) << c.Clip << " " << route;
        }
    }
    EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{});
}

// A number copied with a line break or blanks around it goes in without them, by the keys' paste
// or the menu's, or dropped into the empty field.
TEST_F(CalcEditForm, WhiteSpaceAroundAPastedNumberIsLeftOut)
{
    Edit->SetDecimalPlaces(3);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+V", [this] { TestPressKey(Edit, 'V', {ssCtrl}); }},
        {"menu",
         [this] {
             TestAnswerNextPopup("Paste");
             TestClick(Edit, 20, 10, mbRight);
         }},
        {"drop",
         [this] {
             Edit->SetSelText("");
             TestDropText(Edit, Clipboard().AsText(), {2, 10});
         }},
    };
    for (const char* copied : {"120\n", "120\r\n", " 120", "120 ", "120,5\n"}) {
        for (const auto& [way, put] : ways) {
            Edit->SetValue(4);
            Enter();
            Clipboard().SetAsText(copied);
            put();
            const String shown = Pos(",", copied) > 0 ? "120,5" : "120";
            EXPECT_EQ(Edit->Text(), shown) << way << " of \"" << copied << "\"";
            Leave();
            EXPECT_EQ(Edit->Value(), Pos(",", copied) > 0 ? 120.5L : 120.0L) << way;
        }
    }
    EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{});
}

// A middle click pastes the desktop's selection where it is clicked, left of the field's "4",
// through the field's filter as any paste: a number goes in, without the white space around it,
// and is the field's value; letters are refused.
TEST_F(CalcEditForm, AMiddleClickPastesTheDesktopsSelectionThroughTheFieldsFilter)
{
    Edit->SetDecimalPlaces(3);
    struct Case {
        const char* selected;
        const char* text;
        long double value;
    };
    const Case cases[] = {{"1", "14", 14.0L}, {" 1\n", "14", 14.0L}, {"ab", "4", 4.0L}};
    for (const Case& c : cases) {
        Edit->SetValue(4);
        Enter();
        TestSetDesktopSelection(c.selected);
        TestClick(Edit, 2, 10, mbMiddle);
        EXPECT_EQ(Edit->Text(), String(c.text)) << c.selected;
        Leave();
        EXPECT_EQ(Edit->Value(), c.value) << c.selected;
    }
    TestSetDesktopSelection(std::nullopt);
}

// An undo and a redo, by the keys or the menu, are judged by the whole text they give back.
TEST_F(CalcEditForm, AnUndoOrARedoGivesBackTheWholeText)
{
    Edit->SetDecimalPlaces(3);
    Edit->SetValue(1.5L);
    Enter();
    TestTypeText(Edit, "10,25");
    TestPressKey(Edit, 'Z', {ssCtrl});
    EXPECT_EQ(Edit->Text(), String("1,5"));
    TestPressKey(Edit, 'Y', {ssCtrl});
    EXPECT_EQ(Edit->Text(), String("10,25"));
    TestAnswerNextPopup("Undo");
    TestClick(Edit, 20, 10, mbRight);
    EXPECT_EQ(Edit->Text(), String("1,5"));
    TestAnswerNextPopup("Redo");
    TestClick(Edit, 20, 10, mbRight);
    EXPECT_EQ(Edit->Text(), String("10,25"));
    Leave();
    EXPECT_EQ(Edit->Value(), 10.25L);
    EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{});
}

// Without a range, as with one, the field is not left with a text that is no number as it stands,
// whatever put it there; it is not read as the digits it holds.
TEST_F(CalcEditForm, AFieldWithoutARangeIsNotLeftWithATextThatIsNoNumber)
{
    Edit->SetDecimalPlaces(3);
    for (const char* text : {"abc", "1-2", "12-", "12 m"}) {
        Edit->SetValue(4);
        Enter();
        Edit->SetSelText(text);   // as the program may put it
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Leave();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << text;
        EXPECT_EQ(TestMessageBoxes()[0].Text, String(text) + " is no number.");
        EXPECT_TRUE(Edit->Focused()) << text;
        EXPECT_EQ(Edit->Text(), String(text));
        Edit->SetValue(4);
        Leave();
    }
    TestDropUnusedAnswers();
}

// An emptied field is refused as empty where its range leaves 0 out; with 0 in the range the
// empty text is the edit's 0 (ZeroEmpty), without ZeroEmpty no number.
TEST_F(CalcEditForm, AnEmptiedFieldIsZeroOnlyWhereTheEditWritesZeroEmpty)
{
    struct Case {
        Extended min, max;
        bool zeroEmpty;
        const char* warning;   // empty: the field is left
    };
    const Case cases[] = {
        {1, 10, true, "The field is empty; it takes a number between 1 and 10."},
        {0, 10, true, ""},
        {0, 10, false, "The field is empty; it takes a number between 0 and 10."},
    };
    for (const Case& c : cases) {
        Edit->SetMinValue(c.min);
        Edit->SetMaxValue(c.max);
        Edit->SetZeroEmpty(c.zeroEmpty);
        Edit->SetValue(5);
        Enter();
        Edit->SelectAll();
        TestPressKey(Edit, VK_DELETE);
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Leave();
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.warning;
            EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.warning));
            EXPECT_TRUE(Edit->Focused()) << c.warning;
            EXPECT_EQ(Edit->Text(), String(""));
            Edit->SetValue(5);
            Leave();
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty());
            EXPECT_EQ(Edit->Value(), 0);
        }
        TestDropUnusedAnswers();
    }
}

// A number typed, or computed in the calculator, out of the range is read as it stands and never
// limited; the form keeps the focus in the field until it is within the range, then it is
// formatted.
TEST_F(CalcEditForm, ANumberOutOfTheRangeStaysAsTypedAndTheFieldIsNotLeft)
{
    Edit->SetDecimalPlaces(3);
    Edit->SetDisplayFormat(",0.###");
    Edit->SetMaxValue(10000);
    Edit->SetClickKey(VK_F2);
    Enter();
    TestTypeText(Edit, "12345,6789");   // a fourth decimal, taken back
    TestPressKey(Edit, VK_BACK);
    EXPECT_EQ(Edit->Text(), String("12345,678"));
    EXPECT_EQ(Edit->Value(), 12345.678);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("12345,678 is not between 0 and 10000."));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), String("12345,678"));

    TestPressKey(Edit, VK_F2);
    TestTypeText(Edit, "2*6000=");
    EXPECT_EQ(Edit->Text(), String("12000"));   // the field groups no digits while it has the focus
    EXPECT_EQ(Edit->Value(), 12000.0L);
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("12000 is not between 0 and 10000."));

    Edit->SelectAll();
    TestTypeText(Edit, "9876,5");
    Leave();
    EXPECT_FALSE(Edit->Focused());
    EXPECT_EQ(Edit->Value(), 9876.5L);
    EXPECT_EQ(Edit->Text(), String("9876,5"));
    EXPECT_EQ(Edit->DisplayText(), String("9 876,5"));
}

// The form refuses the number before the field's own range check on leaving could: the focus stays
// with the form's warning, by the Tab key or a click elsewhere, CheckOnExit or not.
TEST_F(CalcEditForm, LeavingOutOfRangeKeepsTheFocusWithTheFormsWarning)
{
    Edit->SetDecimalPlaces(3);
    Edit->SetMaxValue(10);
    for (const bool checkOnExit : {true, false}) {
        Edit->SetCheckOnExit(checkOnExit);
        for (const bool byTab : {true, false}) {
            Enter();
            TestTypeText(Edit, "12");
            TestClearMessageBoxes();
            TestAnswerNextMessageBox(mrOk);
            if (byTab) TestPressKey(Edit, VK_TAB);   // the user leaves the field
            else TestClick(Other, 5, 5);
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << byTab;
            EXPECT_EQ(TestMessageBoxes()[0].Text, String("12 is not between 0 and 10."));
            EXPECT_TRUE(Edit->Focused());
            EXPECT_EQ(Edit->Text(), String("12"));
            EXPECT_EQ(Edit->SelLength(), 2);   // all selected for the correction
        }
        TestTypeText(Edit, "9");
        TestPressKey(Edit, VK_TAB);
        EXPECT_FALSE(Edit->Focused());
        EXPECT_EQ(Edit->Value(), 9.0L);
    }
}

TEST_F(CalcEditForm, FormatOnEditingGroupsTheDigitsWhileTyping)
{
    Edit->SetFormatOnEditing(true);
    Enter();
    TestTypeText(Edit, "1234567");
    EXPECT_EQ(Edit->Text(), String("1 234 567"));
    EXPECT_EQ(Edit->SelStart(), Edit->Text().Length());
    Edit->SetClickKey(VK_F2);
    TestPressKey(Edit, VK_F2);   // the calculator reads the grouped number
    EXPECT_EQ(Edit->DisplayText(), String("1234567"));
    TestPressKey(Edit, VK_RETURN);
    EXPECT_EQ(Edit->Text(), String("1 234 567"));
    Leave();
    EXPECT_EQ(Edit->Value(), 1234567.0L);
}

TEST_F(CalcEditForm, TheClickKeyOpensTheCalculatorAndAResultComesBack)
{
    Edit->SetClickKey(VK_F2);
    Edit->SetValue(4);
    Enter();
    TestPressKey(Edit, VK_F2);
    ASSERT_TRUE(Edit->PopupVisible());
    EXPECT_TRUE(Edit->Popup()->Visible());
    EXPECT_EQ(Screen->ActiveForm(), Form.get());   // the pop-up does not take the activation
    TestTypeText(Edit, "12*3");
    EXPECT_EQ(Edit->DisplayText(), String("3"));
    TestTypeText(Edit, "=");
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_EQ(Edit->Value(), 36.0L);
    EXPECT_EQ(Edit->Text(), String("36"));
    TestPressKey(Edit, VK_F2);   // the calculator starts from the edit's number
    TestTypeText(Edit, "*2");
    TestPressKey(Edit, VK_RETURN);
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_EQ(Edit->Value(), 72.0L);
}

TEST_F(CalcEditForm, TheButtonOpensTheCalculatorAndEscapeClosesItWithoutChange)
{
    Edit->SetValue(4);
    TestClick(Edit->Button(), 5, 5);
    ASSERT_TRUE(Edit->PopupVisible());
    EXPECT_TRUE(Edit->Focused());
    TestTypeText(Edit, "9");
    EXPECT_EQ(Edit->Text(), String("9"));   // the calculator's display in the edit
    TestPressKey(Edit, VK_ESCAPE);
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_EQ(Edit->Text(), String("4"));
    EXPECT_EQ(Edit->Value(), 4.0L);
}

// An empty field's calculator starts from 0, which the field shows while the calculator is open;
// closed with Escape, the field is empty again.
TEST_F(CalcEditForm, AnEmptyFieldsCalculatorShowsZeroOnlyWhileItIsOpen)
{
    Edit->SetValue(0);
    TestClick(Edit->Button(), 5, 5);
    ASSERT_TRUE(Edit->PopupVisible());
    EXPECT_EQ(Edit->DisplayText(), String("0"));
    TestPressKey(Edit, VK_ESCAPE);
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_EQ(Edit->Text(), String(""));
    EXPECT_EQ(Edit->Value(), 0.0L);
}

TEST_F(CalcEditForm, AClickOnTheButtonOfTheOpenCalculatorAcceptsItsValue)
{
    TestClick(Edit->Button(), 5, 5);
    ASSERT_TRUE(Edit->PopupVisible());
    TCalcBtnKind keys[] = {cbNum2, cbMul, cbNum3, cbAdd};
    auto* calculator = static_cast<TEcPopupCalculator*>(Edit->Popup());
    for (TCalcBtnKind kind : keys) TestClick(calculator->CalcPanel()->Button(kind), 5, 5);
    TestClick(Edit->Button(), 5, 5);
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_EQ(Edit->Value(), 6.0L);
}

TEST_F(CalcEditForm, APressOutsideOrInTheEditClosesTheCalculatorWithoutChange)
{
    auto* label = new TLabel(Form.get());
    label->SetBounds(200, 10, 60, 15);
    label->SetCaption("Angle");
    label->SetParent(Form.get());
    Edit->SetValue(4);
    for (const bool onLabel : {true, false}) {
        TestClick(Edit->Button(), 5, 5);
        ASSERT_TRUE(Edit->PopupVisible());
        TestTypeText(Edit, "7");
        if (onLabel) TestClick(label, 3, 3);
        else TestClick(Edit, 10, 10);
        EXPECT_FALSE(Edit->PopupVisible()) << onLabel;
        EXPECT_EQ(Edit->Value(), 4.0L) << onLabel;
    }
    TestClick(Edit->Button(), 5, 5);
    TestTypeText(Edit, "7");
    Leave();   // the focus goes elsewhere and stays there
    TestProcess();
    EXPECT_FALSE(Edit->PopupVisible());
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Edit->Value(), 4.0L);
}

TEST_F(CalcEditForm, EnterAndEscapeReachTheDialogsDefaultAndCancelButtons)
{
    auto* ok = new TButton(Form.get());
    ok->SetBounds(200, 150, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetParent(Form.get());
    auto* cancel = new TButton(Form.get());
    cancel->SetBounds(200, 180, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetParent(Form.get());
    Enter();
    TestTypeText(Edit, "5");
    TestPressKey(Edit, VK_RETURN);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Edit->Value(), 5.0L);
    Form->SetModalResult(mrNone);
    TestPressKey(Edit, VK_ESCAPE);
    EXPECT_EQ(Form->ModalResult(), mrCancel);
}

// The calculator is the innermost thing open: Enter puts its value into the field, also where the
// form moves on with Enter (its key preview) and has a default button; the field keeps the focus.
// Escape closes it and gives the field back the text typed before it opened, not the value the
// field held before that.  With the calculator closed, the form has Enter again.
TEST_F(CalcEditForm, EnterAndEscapeInTheCalculatorAreTheCalculatorsBeforeTheForms)
{
    TEnterAsTab enterAsTab(*Form);
    auto* ok = new TButton(Form.get());
    ok->SetBounds(200, 150, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetParent(Form.get());
    Edit->SetClickKey(VK_F2);
    Edit->SetValue(1500);
    struct Case {
        Word key;
        String text;   // the field's after the key
    };
    const Case cases[] = {{VK_RETURN, "105"}, {VK_ESCAPE, "100"}};
    for (const Case& c : cases) {
        Enter();
        Edit->SelectAll();
        TestTypeText(Edit, "100");
        TestPressKey(Edit, VK_F2);
        ASSERT_TRUE(Edit->PopupVisible());
        TestTypeText(Edit, "+5");
        TestPressKey(Edit, c.key);
        EXPECT_FALSE(Edit->PopupVisible()) << c.key;
        EXPECT_EQ(Edit->Text(), c.text) << c.key;
        EXPECT_TRUE(Edit->Focused()) << c.key;
        EXPECT_EQ(Form->ModalResult(), mrNone) << c.key;
        Edit->SetValue(1500);
    }
    Enter();
    TestPressKey(Edit, VK_RETURN);
    EXPECT_FALSE(Edit->Focused());
}

// An angle of friction between 0.001 and 89.999 degrees, as an input dialog describes it.
const char* const Description = R"(object Panel1: TPanel
  Left = 0
  Top = 0
  Width = 300
  Height = 100
  object Angle: TEcCalcEdit
    Left = 8
    Top = 8
    Width = 100
    Height = 21
    ClickKey = 113
    ButtonWidth = 26
    NumGlyphs = 2
    Alignment = taLeftJustify
    DecimalPlaces = 7
    DisplayFormat = ',0.###'
    FormatOnEditing = True
    MaxValue = 89.999
    MinValue = 0.001
    Value = 123.45678
  end
  object Locked: TEcCalcEdit
    Left = 8
    Top = 40
    ReadOnly = True
    TextHint = 'none'
  end
end)";

TEST(CalcEditDescription, AFormDescriptionCreatesTheEditWithItsSettings)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    RegisterEditControlClasses();
    std::unique_ptr<TComponent> root(ReadComponentText(Description));
    auto* angle = dynamic_cast<TEcCalcEdit*>(root->FindComponent("Angle"));
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->ClickKey(), 113);
    EXPECT_EQ(angle->ButtonWidth(), 26);
    EXPECT_EQ(angle->NumGlyphs(), 2);
    EXPECT_EQ(angle->Button()->NumGlyphs(), 1);   // the calculator picture stays whole
    EXPECT_EQ(angle->Alignment(), taLeftJustify);
    EXPECT_EQ(angle->DecimalPlaces(), 7u);
    EXPECT_EQ(angle->DisplayFormat(), String(",0.###"));
    EXPECT_TRUE(angle->FormatOnEditing());
    EXPECT_EQ(angle->MinValue(), 0.001L);
    EXPECT_EQ(angle->MaxValue(), 89.999L);
    EXPECT_EQ(angle->Value(), 89.999);   // limited to the range, as the program keeps numbers
    EXPECT_EQ(angle->DisplayText(), String("89.999"));
    EXPECT_EQ(FindClass("TEcCalcEdit"), TEcCalcEdit::StaticClass());
    auto* locked = dynamic_cast<TEcCalcEdit*>(root->FindComponent("Locked"));
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->ReadOnly());
    EXPECT_FALSE(locked->Button()->Enabled());   // the combo edit's read-only, not the plain edit's
    EXPECT_EQ(locked->TextHint(), String("none"));
}

// Decimals beyond what an Extended carries (a damaged description asks for 10^9) stop at 18: the
// edit formats its numbers with 18 decimals and writes that number back.
TEST(CalcEditDescription, DecimalPlacesStopAtTheDigitsOfItsNumbers)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    RegisterEditControlClasses();
    std::unique_ptr<TComponent> root(ReadComponentText(
        "object Form: TForm\n  object Many: TEcCalcEdit\n    DecimalPlaces = 1000000000\n    Value = 0.5\n  end\nend\n"));
    auto* many = dynamic_cast<TEcCalcEdit*>(root->FindComponent("Many"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->DecimalPlaces(), 18u);
    EXPECT_EQ(many->DisplayFormat(), ",0." + StringOfChar(u'#', 18));
    EXPECT_EQ(many->Rules().EditText(1.0L / 3), "0." + StringOfChar(u'3', 18));
    EXPECT_NE(WriteComponentText(root.get()).ToUtf8().find("DecimalPlaces = 18\n"), std::string::npos);
}

// The range, the rounding and the value a description gives are read the same in every order, and
// what is read, written back, reads back the same.
TEST(CalcEditDescription, TheRangeAndTheValueReadTheSameInEveryOrder)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    RegisterEditControlClasses();
    const struct {
        std::vector<String> Lines;
        double Value;
    } cases[] = {
        {{"MinValue = -1", "MaxValue = -1"}, 0},                      // equal bounds: no range
        {{"MinValue = 5", "MaxValue = -10"}, 0},                      // a minimum above a negative maximum
        {{"MinValue = 5", "MaxValue = -10", "Value = -20"}, -20},
        {{"MinValue = 1", "MaxValue = 10", "Value = 20"}, 10},
        {{"MinValue = 5", "Value = 3"}, 5},                           // a lower bound alone
        {{"MaxValue = -5", "Value = -2"}, -5},                        // an upper bound alone
        {{"DecimalPlaceRound = True", "Value = 1.249", "DecimalPlaces = 1"}, 1.2},
    };
    for (const auto& c : cases) {
        const std::vector<String> orders = FormsHoldingInEveryOrder(TEcCalcEdit::StaticClass(), c.Lines);
        const String first = WriteComponentText(std::unique_ptr<TComponent>(ReadComponentText(orders.front())).get());
        for (const String& order : orders) {
            std::unique_ptr<TComponent> root(ReadComponentText(order));
            auto* edit = static_cast<TEcCalcEdit*>(root->FindComponent("Extreme"));
            EXPECT_DOUBLE_EQ(static_cast<double>(edit->Value()), c.Value) << order.ToUtf8();
            EXPECT_EQ(WriteComponentText(root.get()), first) << order.ToUtf8();
            EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "") << order.ToUtf8();
        }
    }
}

// A number beyond those the program's values hold is refused at its line, as every other class's is.
TEST(CalcEditDescription, ANumberBeyondTheProgramsIsRefusedNamingItsLine)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    RegisterEditControlClasses();
    const String nines = StringOfChar(u'9', 400);
    const struct {
        String Lines;
        const char* Error;
    } cases[] = {
        {"Value = 1e999", "Line 5: Error reading Extreme.Value: Value 1E999 out of range"},
        {"MinValue = -1e999\nMaxValue = 5", "Line 5: Error reading Extreme.MinValue: Value -1E999 out of range"},
        {"MaxValue = " + nines + "\nValue = 2", "Line 5: Error reading Extreme.MaxValue: Value 1E400 out of range"},
        {"MinValue = 1e400\nMaxValue = -" + nines, "Line 5: Error reading Extreme.MinValue: Value 1E400 out of range"},
        {"MaxValue = 1.7e308\nValue = -1.7e308", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReaderError(FormHolding(TEcCalcEdit::StaticClass(), c.Lines + "\n")).ToUtf8(), c.Error)
            << c.Lines.ToUtf8();
}

}  // namespace
