// The text that enters a native edit other than by typing, on the real back end: every way the
// toolkit puts text in (the keys' paste, its menu's Paste, Undo and Redo, the undo and redo keys, a
// drop, a middle click pasting the desktop's selection) goes through the edit's filter, which
// judges the whole text it would give.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Spin.h"
#include "platform/testing/Driver.h"

namespace {

// A 120 x 21 spin edit at (10, 10), without limits, whose filter takes digits and signs; its text
// shows at its left.
struct FilteredEditForm : ::testing::Test {
    TForm* Form = nullptr;
    TSpinEdit* Spin = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Spin = new TSpinEdit(Form);
        Spin->SetBounds(10, 10, 120, 21);
        Spin->SetParent(Form);
        Form->Show();
        TestProcess();
        Spin->SetFocus();
        TestProcess();
    }
    void TearDown() override
    {
        TestSetDesktopSelection(std::nullopt);
        delete Form;
        TestProcess();
    }
    void Menu(const char* item)
    {
        TestAnswerNextPopup(item);
        TestClick(Spin, 20, 10, mbRight);
    }
    // The text selected in another program, pasted by a middle click before the edit's text.
    void MiddleClick(const String& selected)
    {
        TestSetDesktopSelection(selected);
        TestClick(Spin, 2, 10, mbMiddle);
    }
};

// Each way starts from "25", all of it selected, with "12ab" on the clipboard; what the filter
// refuses leaves the text as it was.  An undo or a redo gives back a text the field held, letters
// included, for leaving the field to judge whole.
TEST_F(FilteredEditForm, EveryWayTheToolkitPutsTextInGoesThroughTheEditsFilter)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* after;
    };
    const Case cases[] = {
        {"Ctrl+V", [this] { TestPressKey(Spin, 'V', {ssCtrl}); }, "25"},
        {"Shift+Insert", [this] { TestPressKey(Spin, VK_INSERT, {ssShift}); }, "25"},
        {"menu Paste", [this] { Menu("Paste"); }, "25"},
        {"drop", [this] { TestDropText(Spin, "12ab", {2, 10}); }, "25"},
        {"drop of digits", [this] { TestDropText(Spin, "3", {2, 10}); }, "325"},
        {"middle click", [this] { MiddleClick("12ab"); }, "25"},
        {"middle click of digits", [this] { MiddleClick("3"); }, "325"},
        {"menu Undo back to letters",
         [this] {
             Spin->SetSelText("ab");
             Spin->SelectAll();
             TestTypeText(Spin, "7");
             Menu("Undo");
         },
         "ab"},
        {"Ctrl+Z back to letters",
         [this] {
             Spin->SetSelText("ab");
             Spin->SelectAll();
             TestTypeText(Spin, "7");
             TestPressKey(Spin, 'Z', {ssCtrl});
         },
         "ab"},
        {"menu Redo of letters",
         [this] {
             Spin->SetSelText("ab");
             Menu("Undo");
             Menu("Redo");
         },
         "ab"},
        {"menu Undo and Redo of digits",
         [this] {
             Spin->SetSelText("40");
             Menu("Undo");
             Menu("Redo");
         },
         "40"},
    };
    for (const Case& c : cases) {
        Spin->SetText("25");
        Spin->SelectAll();
        Clipboard().SetAsText("12ab");
        c.act();
        EXPECT_EQ(Spin->Text(), c.after) << c.what;
        EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << c.what;
    }
}

// A change the filter refuses is no change: the edit hears of none, its text, its caret and its
// selection stay as they were, and so does its undo history: an undo then takes back the change
// last made.
TEST_F(FilteredEditForm, ARefusedChangeIsNoChange)
{
    struct TChanges : TObject {
        int Heard = 0;
        void Changed(TObject*) { ++Heard; }
    } changes;
    Spin->SetText("25");
    Spin->OnChange = TNotifyEvent(&changes, &TChanges::Changed);
    Spin->SetSelStart(2);
    TestTypeText(Spin, "0");
    ASSERT_EQ(Spin->Text(), "250");
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"menu Paste",
         [this] {
             Clipboard().SetAsText("x");
             Menu("Paste");
         }},
        {"Ctrl+V",
         [this] {
             Clipboard().SetAsText("x");
             TestPressKey(Spin, 'V', {ssCtrl});
         }},
        {"drop", [this] { TestDropText(Spin, "x", {2, 10}); }},
        {"middle click", [this] { MiddleClick("x"); }},
        {"menu Paste of a sign after a digit",
         [this] {
             Clipboard().SetAsText("-");
             Menu("Paste");
         }},
    };
    for (const auto& [way, refuse] : refusals) {
        changes.Heard = 0;
        Spin->SetSelStart(1);
        Spin->SetSelLength(1);
        refuse();
        EXPECT_EQ(Spin->Text(), "250") << way;
        EXPECT_EQ(changes.Heard, 0) << way;
        EXPECT_EQ(Spin->SelStart(), 1) << way;
        EXPECT_EQ(Spin->SelText(), "5") << way;
        TestPressKey(Spin, 'Z', {ssCtrl});
        EXPECT_EQ(Spin->Text(), "25") << way << ": undone";
        TestPressKey(Spin, 'Y', {ssCtrl});
        EXPECT_EQ(Spin->Text(), "250") << way << ": redone";
        EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << way;
    }
    changes.Heard = 0;
    Spin->SetSelStart(3);
    Clipboard().SetAsText("0");
    Menu("Paste");
    EXPECT_EQ(Spin->Text(), "2500");
    EXPECT_EQ(changes.Heard, 1);
}

// A change other than typing is judged by the whole text it would give, never by the characters
// that differ from the text before, typed where they stand: the undo and redo keys and the menu's,
// a paste over part of the text or all of it, a drop.  Each step starts where the one before left.
TEST_F(FilteredEditForm, AChangeOtherThanTypingIsJudgedByTheWholeTextItGives)
{
    const auto key = [this](Word vk, TShiftState shift) { return [this, vk, shift] { TestPressKey(Spin, vk, shift); }; };
    const auto paste = [this](const char* text, Integer start, Integer length) {
        return [this, text, start, length] {
            Spin->SetSelStart(start);
            Spin->SetSelLength(length);
            Clipboard().SetAsText(text);
            Menu("Paste");
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
    };
    const Step steps[] = {
        {"105 typed over 1000",
         [this] {
             Spin->SelectAll();
             TestTypeText(Spin, "105");
         },
         "105"},
        {"Ctrl+Z", key('Z', {ssCtrl}), "1000"},
        {"Ctrl+Y", key('Y', {ssCtrl}), "105"},
        {"Alt+Backspace", key(VK_BACK, {ssAlt}), "1000"},
        {"Ctrl+Shift+Z", key('Z', {ssCtrl, ssShift}), "105"},
        {"menu Undo", [this] { Menu("Undo"); }, "1000"},
        {"Alt+Shift+Backspace", key(VK_BACK, {ssAlt, ssShift}), "105"},
        {"menu Undo again", [this] { Menu("Undo"); }, "1000"},
        {"menu Redo", [this] { Menu("Redo"); }, "105"},
        {"menu Paste of 12 over 05", paste("12", 1, 2), "112"},
        {"menu Paste of -3 over all", paste("-3", 0, 3), "-3"},
        {"menu Paste of 7 after the sign", paste("7", 1, 0), "-73"},
        {"menu Paste of - after the digits", paste("-", 3, 0), "-73"},
        {"4 dropped before the sign", [this] { TestDropText(Spin, "4", {2, 10}); }, "-73"},
        {"menu Paste of + over the sign", paste("+", 0, 1), "+73"},
    };
    Spin->SetText("1000");
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Spin->Text(), s.text) << s.what;
        EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << s.what;
    }
}

// A number copied with a line break, or with blanks around it, goes in without them, whichever
// way it is pasted or dropped.
TEST_F(FilteredEditForm, WhiteSpaceAroundAPastedNumberIsLeftOut)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+V", [this] { TestPressKey(Spin, 'V', {ssCtrl}); }},
        {"Shift+Insert", [this] { TestPressKey(Spin, VK_INSERT, {ssShift}); }},
        {"menu Paste", [this] { Menu("Paste"); }},
        {"drop", [this] { TestDropText(Spin, Clipboard().AsText(), {2, 10}); }},
        {"middle click", [this] { MiddleClick(Clipboard().AsText()); }},
    };
    for (const char* copied : {"120\n", "120\r\n", " 120", "120 ", "\t120\r\n"}) {
        for (const auto& [way, put] : ways) {
            Spin->SetText("");
            Clipboard().SetAsText(copied);
            put();
            EXPECT_EQ(Spin->Text(), "120") << way << " of \"" << copied << "\"";
            EXPECT_EQ(Spin->Value(), 120) << way;
            EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << way;
        }
    }
}

// An edit whose filter refuses a text ending in a blank.
class TNoTrailingBlankEdit : public TEdit {
public:
    using TEdit::TEdit;
    int Changes = 0;

protected:
    bool TextAccepted(const String& text) override { return text.IsEmpty() || text[text.Length()] != u' '; }
    void Change() override { ++Changes; }
};

// A key the toolkit's line edit changes the text with of its own accord (Ctrl+Backspace and
// Ctrl+Delete delete a word) is judged by the whole text it gives: refused, the text, the caret
// and the undo history stay as they were, and the edit hears of no change.  The text is "dam 25",
// " 25" typed after the program's "dam".
TEST(LineEditKeys, AKeyDeletingAWordIsJudgedByTheWholeTextItGives)
{
    TestInitialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    auto* edit = new TNoTrailingBlankEdit(form);
    edit->SetBounds(10, 10, 120, 21);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    TestProcess();
    struct Case {
        Integer caret;
        Word key;
        const char* after;   // as it was: refused
    } cases[] = {
        {6, VK_BACK, "dam 25"},
        {3, VK_BACK, " 25"},
        {0, VK_DELETE, "25"},
        {4, VK_DELETE, "dam 25"},
    };
    for (const Case& c : cases) {
        edit->SetText("dam");
        edit->SetSelStart(3);
        TestTypeText(edit, " 25");
        edit->SetSelStart(c.caret);
        edit->Changes = 0;
        TestPressKey(edit, c.key, {ssCtrl});
        EXPECT_EQ(edit->Text(), c.after) << c.caret << " " << c.key;
        if (String(c.after) != "dam 25") continue;
        EXPECT_EQ(edit->Changes, 0) << c.caret << " " << c.key;
        EXPECT_EQ(edit->SelStart(), c.caret) << c.key;
        EXPECT_EQ(edit->SelLength(), 0) << c.key;
        TestPressKey(edit, 'Z', {ssCtrl});
        EXPECT_EQ(edit->Text(), "dam") << c.caret << " " << c.key << ": the typing undone";
    }
    delete form;
    TestProcess();
}

}  // namespace
