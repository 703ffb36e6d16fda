// The native text controls keep every character they are given, however it comes: set by the
// program, typed, committed by an input method, pasted or dropped.  Among them the invisible
// characters a memo stands its lone line breaks with, beside lone line breaks, and a text
// beginning with U+FEFF, which the toolkit would take for a byte order mark.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Backend.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"
#include "platform/testing/InputMethod.h"

namespace {

// A form with a 200 x 120 memo, a 120 x 21 edit and a combo box with an edit.
struct TextControlsForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 240);
        Memo = new TMemo(Form);
        Memo->SetBounds(10, 10, 200, 120);
        Memo->SetParent(Form);
        Edit = new TEdit(Form);
        Edit->SetBounds(220, 10, 120, 21);
        Edit->SetParent(Form);
        Combo = new TComboBox(Form);
        Combo->SetBounds(220, 50, 120, 21);
        Combo->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    TEdit* Edit = nullptr;
    TComboBox* Combo = nullptr;
};

// The ways a text reaches an edit at its caret, at the end of its text.
struct TWay {
    const char* Name;
    std::function<void(TCustomEdit*, const String&)> Put;
};
const TWay Ways[] = {
    {"typed", [](TCustomEdit* e, const String& t) { TestTypeText(e, t); }},
    {"committed", [](TCustomEdit* e, const String& t) { TestCommitInputMethodText(e, t); }},
    {"pasted by Ctrl+V",
     [](TCustomEdit* e, const String& t) {
         Clipboard().SetAsText(t);
         TestPressKey(e, 'V', {ssCtrl});
     }},
    {"pasted from the edit's menu",
     [](TCustomEdit* e, const String& t) {
         Clipboard().SetAsText(t);
         TestAnswerNextPopup("Paste");
         TestClick(e, 4, 4, mbRight);
     }},
    {"dropped", [](TCustomEdit* e, const String& t) { TestDropText(e, t, {e->Width() - 8, e->Height() - 6}); }},
};

const String StandInCharacters = u"\u206A\u206B\u206C\u206D\u206E";   // deprecated format controls

}  // namespace

// The invisible characters a memo stands its lone line breaks with, typed, committed, pasted or
// dropped into a memo right after a lone carriage return given by the program, are themselves, and
// the lone line breaks given beside them come back as given; in an edit and a combo box's edit
// too.  Copied by the memo's menu, another program gets the memo's text as it is; pasted back it
// goes in as the user's text, its lone line breaks the memo's CR LF, undone and done again at once.
TEST_F(TextControlsForm, TheCharactersStandingInForLoneLineBreaksAreThemselvesHoweverTheyComeIn)
{
    const String breaks = u"x\r\ny\n\u2029\uFDD0\uFDD1\r";   // a line break, and each lone one
    const struct {
        const char* Name;
        TCustomEdit* Edit;
        String Text;
    } edits[] = {{"memo", Memo, breaks}, {"edit", Edit, "x"}, {"combo box", Combo->EditHandle(), "x"}};
    for (const auto& edit : edits) {
        for (const TWay& way : Ways) {
            TCustomEdit* e = edit.Edit;
            e->SetText(edit.Text);
            e->SetFocus();
            TestProcess();
            e->SetSelStart(edit.Text.Length());
            way.Put(e, StandInCharacters);
            EXPECT_EQ(e->Text(), edit.Text + StandInCharacters) << edit.Name << ", " << way.Name;
            TestDropUnusedAnswers();
        }
    }
    const String whole = breaks + StandInCharacters;
    Memo->SetText(whole);
    Memo->SelectAll();
    TestAnswerNextPopup("Copy");
    TestClick(Memo, 4, 4, mbRight);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), qtbackend::QS(whole));
    Memo->SetSelStart(whole.Length());
    TestAnswerNextPopup("Paste");
    TestClick(Memo, 4, 4, mbRight);
    const String pasted = whole + u"x\r\ny\r\n\r\n\uFDD0\uFDD1\r\n" + StandInCharacters;
    EXPECT_EQ(Memo->Text(), pasted);
    Memo->Undo();
    EXPECT_EQ(Memo->Text(), whole);
    Memo->Perform(EM_REDO);
    EXPECT_EQ(Memo->Text(), pasted);
}

// A text beginning with U+FEFF (a zero-width no-break space), given to a memo, an edit and a combo
// box, or copied and pasted by the keys, comes back whole; measured, each of its units has its
// place, the first at the start.
TEST_F(TextControlsForm, ATextBeginningWithAZeroWidthNoBreakSpaceKeepsIt)
{
    const String text = u"\uFEFFJoint3";   // 7 units
    const struct {
        const char* Name;
        TWinControl* Control;
        TCustomEdit* Edit;
        std::function<String()> Text;
    } controls[] = {
        {"memo", Memo, Memo, [this] { return Memo->Text(); }},
        {"edit", Edit, Edit, [this] { return Edit->Text(); }},
        {"combo box", Combo, Combo->EditHandle(), [this] { return Combo->Text(); }},
    };
    for (const auto& c : controls) {
        c.Control->SetText(text);
        EXPECT_EQ(c.Text(), text) << c.Name;
        c.Edit->SetFocus();
        TestProcess();
        c.Edit->SelectAll();
        TestPressKey(c.Edit, 'C', {ssCtrl});
        c.Control->SetText("");
        TestPressKey(c.Edit, 'V', {ssCtrl});
        EXPECT_EQ(c.Text(), text) << c.Name << ", copied and pasted";
    }
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    const std::vector<Integer> widths = FontEngine().PartialWidths(font, text);
    ASSERT_EQ(widths.size(), size_t(text.Length()));
    EXPECT_EQ(widths[0], 0);
}
