#include <gtest/gtest.h>

#include <functional>

#include "editcontrols/TextEdit.h"
#include "editcontrols/tests/EditControlsTestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/testing/Driver.h"

namespace {

// A form with two range-limited edits; the second one takes the focus away from the first.
struct ExtendEditForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 120);
        Edit = new TExtendEdit(Form);
        Edit->SetBounds(10, 10, 120, 24);
        Edit->SetParent(Form);
        Other = new TExtendEdit(Form);
        Other->SetBounds(10, 50, 120, 24);
        Other->SetParent(Form);
        Form->Show();
        TestProcess();
        Other->SetFocus();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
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
    TForm* Form = nullptr;
    TExtendEdit* Edit = nullptr;
    TExtendEdit* Other = nullptr;
};

// What one typed character does to the text of a focused edit with 3 decimal places, in a French
// and an English setting: every key goes in; one after which the text can make no number of the
// style, or has more decimals than the style takes, says why under the edit, as leaving would.
struct KeyCase {
    TEditType Style;
    const char* Text;   // "|" marks the caret, "[...]" the selection
    const char* Key;    // "d" stands for the locale's decimal separator, "o" for the other convention's
    const char *French, *English;   // the text afterwards
    const char* Hint;   // where the edit says why: "b" both settings, "f" the French one, "" neither
};
// In texts "," is the locale's decimal separator and "T" its thousands separator.
const KeyCase KeyCases[] = {
    {esFloat, "12|", "5", "125", "125", ""},
    {esFloat, "12|", "d", "12,", "12,", ""},
    {esFloat, "12|", "o", "12,", "12T", ""},            // "." groups nothing in French: the decimal key
    {esFloat, "12,5|", "o", "12,5,", "12,5T", "b"},     // no second separator, no thousands among decimals
    {esFloat, "12[,5]00", "d", "12,00", "12,00", ""},   // the separator typed over the selected one
    {esFloat, "1|", "o", "1,", "1T", ""},
    {esFloat, "1T23|", "4", "1T234", "1T234", ""},
    {esFloat, "1T234|", "5", "1T2345", "1T2345", "b"},  // thousands in groups of three only
    {esFloat, "1|234", "T", "1T234", "1T234", ""},
    {esFloat, "12|", "a", "12a", "12a", "b"},
    {esFloat, "|12", "-", "-12", "-12", ""},            // a sign only where it leaves a number
    {esFloat, "12|", "-", "12-", "12-", "b"},
    {esFloat, "1|2", "-", "1-2", "1-2", "b"},
    {esFloat, "-|12", "-", "--12", "--12", "b"},
    {esFloat, "[12]", "-", "-", "-", ""},
    {esFloat, "|-12", "5", "5-12", "5-12", "b"},        // nor a digit before the sign
    {esFloat, "|12", "(", "(12", "(12", ""},
    {esFloat, "(|12", "-", "(-12", "(-12", ""},         // nor a sign inside the parentheses, said on leaving
    {esFloat, "(12|", ")", "(12)", "(12)", ""},
    {esFloat, "12|", ")", "12)", "12)", "b"},
    {esFloat, "(12)|", "5", "(12)5", "(12)5", "b"},
    {esFloat, "12,5|", "d", "12,5,", "12,5,", "b"},     // a second separator
    {esFloat, "12,500|", "1", "12,5001", "12,5001", "b"},   // a fourth decimal
    {esFloat, "12,50|", "1", "12,501", "12,501", ""},
    {esFloat, "1|2,500", "9", "192,500", "192,500", ""},   // digits before the separator do not count
    {esFloat, "12,[500]", "7", "12,7", "12,7", ""},     // typing over selected decimals
    {esFloat, "12,500|", "\b", "12,50", "12,50", ""},   // backspace
    {esInteger, "12|", "d", "12,", "12,", ""},          // 12 and a separator: a whole number
    {esInteger, "12|", "o", "12,", "12T", ""},
    {esInteger, "12,|", "5", "12,5", "12,5", "b"},      // a decimal
    {esPercentage, "12|", "o", "12,", "12T", ""},
    {esInteger, "12|", "3", "123", "123", ""},
    {esCurrency, "12|", "$", "12$", "12$", ""},         // the first character of the currency symbol
    {esCurrency, "12|", "%", "12%", "12%", "b"},
    {esPercentage, "12|", "%", "12%", "12%", ""},
    {esPercentage, "12|", "$", "12$", "12$", "b"},
    {esGeneral, "12,5|", "x", "12,5x", "12,5x", ""},    // a text edit
};

// The text with "," standing for the locale's decimal separator and "T" for its thousands
// separator.
String InLocale(const String& text)
{
    String written = text;
    for (Integer i = 1; i <= written.Length(); ++i) {
        if (written[i] == u',') written[i] = FormatSettings.DecimalSeparator;
        else if (written[i] == u'T') written[i] = FormatSettings.ThousandSeparator;
    }
    return written;
}

// Puts text, caret and selection from the case's notation into the edit.
void Prepare(TExtendEdit* edit, const String& marked)
{
    String text;
    Integer start = -1, end = -1;
    for (Integer i = 1; i <= marked.Length(); ++i) {
        const char16_t c = marked[i];
        if (c == u'|' || c == u'[') start = text.Length();
        if (c == u'|' || c == u']') end = text.Length();
        if (c != u'|' && c != u'[' && c != u']') text += c;
    }
    edit->SetText(InLocale(text));
    edit->Perform(EM_SETSEL, start, end);
}

TEST_F(ExtendEditForm, KeystrokeFilterUnderBothLocales)
{
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        const char16_t other = french ? u'.' : u',';
        for (const KeyCase& c : KeyCases) {
            Edit->SetEditStyle(c.Style);
            Edit->SetDecimalPlaces(3);
            Enter();
            Prepare(Edit, c.Text);
            String key = c.Key;
            if (key == "d") key = String::FromChar(FormatSettings.DecimalSeparator);
            else if (key == "o") key = String::FromChar(other);
            else if (key == "T") key = String::FromChar(FormatSettings.ThousandSeparator);
            else if (key == "$") key = Copy(FormatSettings.CurrencyString, 1, 1);
            if (key == "\b") TestPressKey(Edit, VK_BACK);
            else TestTypeText(Edit, key);
            String after = InLocale(french ? c.French : c.English);
            if (String(c.Key) == "$") after = "12" + key;
            const std::string row = std::string(french ? "French " : "English ") + c.Text + " + " + c.Key;
            EXPECT_EQ(Edit->Text(), after) << row;
            const bool hint = *c.Hint == 'b' || (*c.Hint == 'f' && french);
            EXPECT_EQ(Application->HintWindow() && Application->HintWindow()->Visible(), hint) << row;
            Application->CancelHint();
            Edit->SetText("0");   // a text such as "(12" is no number yet: the field would not be left
            Leave();
        }
    }
}

TEST_F(ExtendEditForm, FocusShowsTheBareNumberAndLeavingTheFormattedOne)
{
    TSettingsScope scope(TFormatSettings::French());
    Edit->SetEditStyle(esPercentage);
    Edit->SetDecimalPlaces(1);
    Edit->SetValue(25);
    EXPECT_EQ(Edit->Text(), String("25,0%"));
    Enter();
    EXPECT_EQ(Edit->Text(), String("25,0"));
    EXPECT_EQ(Edit->SelLength(), 4);   // selected on entering
    TestTypeText(Edit, "7,5");
    EXPECT_DOUBLE_EQ(Edit->Value(), 0.075);
    Leave();
    EXPECT_EQ(Edit->Text(), String("7,5%"));

    Edit->SetActiveFocus(false);
    Enter();
    EXPECT_EQ(Edit->Text(), String("7,5%"));
}

// An enforced range leaves what is typed as typed, also on its way through numbers out of the
// range; the form refuses to let the edit be left with one, then formats the number.
TEST_F(ExtendEditForm, AnEnforcedRangeLeavesTheTypedNumberForTheFormToRefuse)
{
    TSettingsScope scope(TFormatSettings::French());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    Edit->Range().SetMinValue(1);
    Edit->Range().SetMaxValue(10);
    Edit->Range().SetEnforce(true);
    Enter();
    Edit->SetText("");
    TestTypeText(Edit, "0");
    EXPECT_EQ(Edit->Text(), String("0"));
    Edit->SelectAll();
    TestTypeText(Edit, "50");
    EXPECT_EQ(Edit->Text(), String("50"));
    EXPECT_TRUE(Edit->OORError());
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("50 is not between 1 and 10."));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), String("50"));
    TestTypeText(Edit, "7,5");
    Leave();
    EXPECT_EQ(Edit->Text(), String("7,500"));
    EXPECT_FALSE(Edit->OORError());

    // A percentage's range is in fractions, its text and the warning in percent figures.
    Edit->SetEditStyle(esPercentage);
    Edit->Range().SetMinValue(0);
    Edit->Range().SetMaxValue(1);
    Enter();
    TestTypeText(Edit, "150");
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("150 is not between 0 and 100."));
}

// Text put in other than by typing, by any way the user has, goes in when the whole text it gives
// is a number, wherever the characters that differ stand; refused, the text stays as it was, and so
// does the undo history.  An undo or a redo gives back a text the edit held, a letter the program
// put in included, for leaving the field to judge whole.  White space around a pasted number is left out.  The edit is
// 120 pixels wide, its text at its left.
TEST_F(ExtendEditForm, TextPutInOtherThanByTypingGoesInWhenTheWholeTextCouldBeTyped)
{
    TSettingsScope scope(TFormatSettings::English());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    const auto menu = [this](const char* item) {
        TestAnswerNextPopup(item);
        TestClick(Edit, 20, 10, mbRight);
    };
    const auto paste = [&](const char* text, bool byMenu) {
        Clipboard().SetAsText(text);
        if (byMenu) menu("Paste");
        else TestPressKey(Edit, 'V', {ssCtrl});
    };
    const auto typedOver = [this](const char* programs) {
        Edit->SetSelText(programs);
        Edit->SelectAll();
        TestTypeText(Edit, "2");
    };
    struct Case {
        const char* what;
        const char* text;   // "|" the caret, "[...]" the selection
        std::function<void()> act;
        const char* after;
    };
    const Case cases[] = {
        {"Ctrl+V of letters", "[1,000]", [&] { paste("abc", false); }, "1,000"},
        {"menu Paste of letters", "[1,000]", [&] { paste("abc", true); }, "1,000"},
        {"menu Paste of a minus after the digits", "1,000|", [&] { paste("-", true); }, "1,000"},
        {"menu Paste of a fourth decimal", "1,000|", [&] { paste("5", true); }, "1,000"},
        {"menu Paste of a number", "[1,000]", [&] { paste("2.5", true); }, "2,5"},
        {"drop of letters", "1,000|", [this] { TestDropText(Edit, "abc", {118, 10}); }, "1,000"},
        {"drop of a minus after the digits", "1,000|", [this] { TestDropText(Edit, "-", {118, 10}); }, "1,000"},
        {"drop of a minus before them", "1,000|", [this] { TestDropText(Edit, "-", {2, 10}); }, "-1,000"},
        {"menu Undo back to a letter", "[1,000]", [&] { typedOver("x"); menu("Undo"); }, "x"},
        {"Ctrl+Z back to a letter", "[1,000]", [&] { typedOver("x"); TestPressKey(Edit, 'Z', {ssCtrl}); }, "x"},
        {"menu Undo back to a number", "[1,000]", [&] { typedOver("7"); menu("Undo"); }, "7"},
        {"menu Redo of a letter", "1,000|", [&] { Edit->SetSelText("x"); menu("Undo"); menu("Redo"); }, "1,000x"},
        // the decimal separator moves: never judged as a second one typed
        {"menu Paste of 1.25 over 12.500", "[12,500]", [&] { paste("1.25", true); }, "1,25"},
        {"menu Paste of 1.05 over 10.5", "[10,5]", [&] { paste("1.05", true); }, "1,05"},
        {"menu Paste of 1.5 over 10.000", "[10,000]", [&] { paste("1.5", true); }, "1,5"},
        {"menu Paste of 2.5 over 25.000", "[25,000]", [&] { paste("2.5", true); }, "2,5"},
        {"Ctrl+V of 1.25 over 12.500", "[12,500]", [&] { paste("1.25", false); }, "1,25"},
        {"Ctrl+Z after 10.5 typed over 1.000", "[1,000]",
         [&] {
             TestTypeText(Edit, "10.5");
             TestPressKey(Edit, 'Z', {ssCtrl});
         },
         "1,000"},
        {"Ctrl+Y after it", "[1,000]",
         [&] {
             TestTypeText(Edit, "10.5");
             TestPressKey(Edit, 'Z', {ssCtrl});
             TestPressKey(Edit, 'Y', {ssCtrl});
         },
         "10,5"},
        {"menu Undo and Redo of 10.5", "[1,000]",
         [&] {
             TestTypeText(Edit, "10.5");
             menu("Undo");
             menu("Redo");
         },
         "10,5"},
        // a refused change leaves the history: the undo then takes back the last change made
        {"3 typed, menu Paste of letters, Ctrl+Z", "[12,500]",
         [&] {
             TestTypeText(Edit, "3");
             paste("abc", true);
             TestPressKey(Edit, 'Z', {ssCtrl});
         },
         "12,500"},
        {"3 typed, letters dropped, Ctrl+Z", "[12,500]",
         [&] {
             TestTypeText(Edit, "3");
             TestDropText(Edit, "abc", {2, 10});
             TestPressKey(Edit, 'Z', {ssCtrl});
         },
         "12,500"},
        {"menu Paste of 120 and a line break", "[1,000]", [&] { paste("120\n", true); }, "120"},
        {"Ctrl+V of 120, CR and LF", "[1,000]", [&] { paste("120\r\n", false); }, "120"},
        {"Ctrl+V of blanks and 120", "[1,000]", [&] { paste(" 120 ", false); }, "120"},
        {"120 and a line break dropped", "|", [this] { TestDropText(Edit, "120\n", {2, 10}); }, "120"},
    };
    for (const Case& c : cases) {
        Enter();
        Prepare(Edit, c.text);
        c.act();
        EXPECT_EQ(Edit->Text(), InLocale(c.after)) << c.what;
        EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << c.what;
        Edit->SetText("0");   // a text given back with a letter is no number: the field would not be left
        Leave();
    }
}

// A middle click pastes the desktop's selection where it is clicked, through the field's filter as
// any paste: a digit before the digits goes in, so does a number with white space around it, left
// out; letters and a minus after the digits are refused.  The edit is 120 pixels wide, its text
// at its left.
TEST_F(ExtendEditForm, AMiddleClickPastesTheDesktopsSelectionThroughTheFieldsFilter)
{
    TSettingsScope scope(TFormatSettings::English());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    struct Case {
        const char* selected;
        Integer x;
        const char* after;
    };
    const Case cases[] = {
        {"2", 2, "21,000"}, {" 2\n", 2, "21,000"}, {"abc", 2, "1,000"}, {"-", 118, "1,000"}, {"-", 2, "-1,000"},
    };
    for (const Case& c : cases) {
        Enter();
        Prepare(Edit, "1,000|");
        TestSetDesktopSelection(c.selected);
        TestClick(Edit, c.x, 10, mbMiddle);
        EXPECT_EQ(Edit->Text(), InLocale(c.after)) << c.selected << " at " << c.x;
        Leave();
    }
    TestSetDesktopSelection(std::nullopt);
}

// Without a range, as with one, the field is not left with a text that does not read as a number
// as it stands, whatever put it there: it is never read as 0 or as the digits it holds.
TEST_F(ExtendEditForm, AFieldWithoutARangeIsNotLeftWithATextThatIsNoNumber)
{
    TSettingsScope scope(TFormatSettings::English());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    struct Case {
        const char* text;
        const char* warning;   // empty: the field is left, its text formatted
        const char* shown;
    };
    const Case cases[] = {
        {"abc", "abc is no number.", "abc"},
        {"1-2", "1-2 is no number.", "1-2"},
        {"12-", "12- is no number.", "12-"},
        {"1.5abc", "1.5abc is no number.", "1.5abc"},
        {"", "The field is empty; it takes a number.", ""},
        {"-1.5", "", "-1.500"},
        {"(1.5)", "", "-1.500"},
    };
    for (const Case& c : cases) {
        Enter();
        Edit->SelectAll();
        Edit->SetSelText(c.text);   // as the program may put it
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Leave();
        EXPECT_EQ(Edit->Text(), String(c.shown)) << c.text;
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.text;
            EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.warning));
            EXPECT_TRUE(Edit->Focused()) << c.text;
            Edit->SetText("1");
            Leave();
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << c.text;
        }
        TestDropUnusedAnswers();
    }
}

// An emptied field holds no number, even with 0 in its range: the form refuses it as empty and
// its text stays empty.  A paste the style would not take as typed leaves the text as it was.
TEST_F(ExtendEditForm, AnEmptiedFieldIsRefusedAsEmptyAndARefusedPasteLeavesTheText)
{
    TSettingsScope scope(TFormatSettings::English());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    Edit->Range().SetMinValue(0);
    Edit->Range().SetMaxValue(100);
    Edit->Range().SetEnforce(true);
    Enter();
    struct Case {
        const char* pasted;
        const char* text;
    };
    const Case cases[] = {{"abc", "25.5"}, {"1.2.3", "25.5"}, {"1.2345", "25.5"}, {"7.25", "7.25"}};
    for (const Case& c : cases) {
        Edit->SetText("25.5");
        Edit->SelectAll();
        Clipboard().SetAsText(c.pasted);
        TestPressKey(Edit, 'V', {ssCtrl});
        EXPECT_EQ(Edit->Text(), String(c.text)) << c.pasted;
    }
    Edit->SelectAll();
    TestPressKey(Edit, VK_DELETE);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("The field is empty; it takes a number between 0 and 100."));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), String(""));
}

TEST_F(ExtendEditForm, LeavingWithANumberOutOfRangeColoursTheEdit)
{
    TSettingsScope scope(TFormatSettings::English());
    Edit->SetEditStyle(esFloat);
    Edit->SetDecimalPlaces(3);
    Edit->Range().SetMinValue(1);
    Edit->Range().SetMaxValue(10);
    Edit->Alert().SetColor(clRed);
    Edit->Alert().SetActive(true);
    Enter();
    Edit->SelectAll();
    TestTypeText(Edit, "50");
    Leave();
    EXPECT_EQ(Edit->Text(), String("50.000"));
    EXPECT_TRUE(Edit->OORError());
    EXPECT_EQ(Edit->Color(), clRed);
}

}  // namespace
