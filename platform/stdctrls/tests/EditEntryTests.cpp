// What the native edit and memo take of a text the user puts in, on the real back end, however it
// comes (typed, pasted, dropped, a middle click, an input method's commit): no more than their
// MaxLength leaves room for, while a text the program sets is kept whole; a single-line edit
// takes a line break and a tab as the blank it shows, a memo a line break as its CR LF.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/tests/EditsForm.h"
#include "platform/testing/Driver.h"
#include "platform/testing/InputMethod.h"

namespace {

// The edits' form; the desktop's selection a test sets is cleared after it.
struct EntryForm : EditsForm {
    void TearDown() override
    {
        TestSetDesktopSelection(std::nullopt);
        EditsForm::TearDown();
    }

    // The ways a user puts a text in at the caret, in place of the selection, or after the text (a
    // drop, a middle click: AtThePointer).
    struct TWay {
        const char* What;
        std::function<void(TCustomEdit*, const String&)> Put;
        bool EditOnly = false;
        bool AtThePointer = false;
    };
    static std::vector<TWay> Ways()
    {
        return {
            {"typed", [](TCustomEdit* e, const String& t) { TestTypeText(e, t); }},
            {"Ctrl+V",
             [](TCustomEdit* e, const String& t) {
                 Clipboard().SetAsText(t);
                 TestPressKey(e, 'V', {ssCtrl});
             }},
            {"menu Paste",
             [](TCustomEdit* e, const String& t) {
                 Clipboard().SetAsText(t);
                 TestAnswerNextPopup("Paste");
                 TestClick(e, 20, 10, mbRight);
             }},
            {"drop", [](TCustomEdit* e, const String& t) { TestDropText(e, t, {190, 10}); }, false, true},
            {"input method", [](TCustomEdit* e, const String& t) { TestCommitInputMethodText(e, t); }},
            {"middle click",
             [](TCustomEdit* e, const String& t) {
                 TestSetDesktopSelection(t);
                 TestClick(e, 190, 10, mbMiddle);
             },
             true, true},
        };
    }
};

}  // namespace

// Eight characters in a field of ten: two of "abcd" go in.
TEST_F(EntryForm, EveryWayTheUserPutsTextInStopsAtTheLimit)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetMaxLength(10);
        e->SetFocus();
        for (const TWay& way : Ways()) {
            if (way.EditOnly && e == Memo) continue;
            e->SetText("12345678");
            e->SetSelStart(8);
            way.Put(e, "abcd");
            EXPECT_EQ(e->Text(), String("12345678ab")) << e->ClassName() << " " << way.What;
            EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << way.What;
        }
    }
}

// A field at its limit takes in place of a selection as much as the selection leaves room for,
// however it comes: "abc" over "23" of "12345" in a field of five gives "1ab45".
TEST_F(EntryForm, ASelectionInAFullFieldIsReplaced)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetMaxLength(5);
        e->SetFocus();
        const auto select = [e] {
            e->SetText("12345");
            e->SetSelStart(1);
            e->SetSelLength(2);
        };
        for (const TWay& way : Ways()) {
            if (way.AtThePointer) continue;
            select();
            way.Put(e, "abc");
            EXPECT_EQ(e->Text(), String("1ab45")) << e->ClassName() << " " << way.What;
        }
        select();
        e->SetSelText("abc");
        EXPECT_EQ(e->Text(), String("1ab45")) << e->ClassName() << " set by the program";
    }
}

// A memo's line break takes two characters of its limit, and is never cut in two: one the user
// puts in, CR LF or a carriage return or a line feed alone, is the memo's CR LF.
TEST_F(EntryForm, AMemosLineBreakTakesTwoCharactersAndIsNotCutInTwo)
{
    Memo->SetMaxLength(10);
    Memo->SetFocus();
    for (const TWay& way : Ways()) {
        if (way.EditOnly || String(way.What) == "typed") continue;
        for (const char* given : {"9\r\n0", "9\n0", "9\r0"}) {
            Memo->SetText("12345678");
            Memo->SetSelStart(8);
            way.Put(Memo, given);
            EXPECT_EQ(Memo->Text(), String("123456789")) << way.What << " " << given;
        }
    }
    Memo->SetText("1234567");
    Memo->SetSelStart(7);
    TestPressKey(Memo, VK_RETURN);
    EXPECT_EQ(Memo->Text(), String("1234567\r\n"));
    TestPressKey(Memo, VK_RETURN);
    TestTypeText(Memo, "89");
    EXPECT_EQ(Memo->Text(), String("1234567\r\n8"));
}

// A field's length counts a letter as Windows-1252 keeps it: a base letter and a combining mark
// it writes as one letter count one, however they come, so "Beton arme" and an acute accent fill a
// field of ten; a mark it has no letter for counts one, and is never cut from its letter.
TEST_F(EntryForm, ALetterAndTheMarkWindows1252MakesOneOfCountAsOneCharacter)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetMaxLength(10);
        e->SetFocus();
        for (const TWay& way : Ways()) {
            if (way.EditOnly && e == Memo) continue;
            e->SetText("");
            way.Put(e, u"Beton arme\u0301");
            EXPECT_EQ(e->Text(), String(u"Beton arme\u0301")) << e->ClassName() << " " << way.What;
            e->SetText("");
            way.Put(e, u"Beton armr\u030C");   // typed, the r went in before its mark came
            EXPECT_EQ(e->Text(), String(String(way.What) == "typed" ? u"Beton armr" : u"Beton arm")) << e->ClassName() << " " << way.What;
        }
        // the mark typed after its letter in a full field
        e->SetText("Beton arme");
        e->SetSelStart(10);
        TestTypeText(e, u"\u0301x");
        EXPECT_EQ(e->Text(), String(u"Beton arme\u0301")) << e->ClassName();
    }
}

// A text the program sets is not cut to the limit: the user can then put nothing more in, and
// as much as the limit leaves room for in place of a selection; the program's own replacement of
// the selection stops at the limit.
TEST_F(EntryForm, AProgramsTextIsKeptWholePastTheLimit)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetMaxLength(5);
        e->SetFocus();
        e->SetText("0123456789");
        EXPECT_EQ(e->Text(), String("0123456789")) << e->ClassName();
        for (const TWay& way : Ways()) {
            if (way.EditOnly && e == Memo) continue;
            e->SetSelStart(10);
            way.Put(e, "x");
            EXPECT_EQ(e->Text(), String("0123456789")) << e->ClassName() << " " << way.What;
        }
        e->SetSelStart(0);
        e->SetSelLength(7);
        TestTypeText(e, "abcd");
        EXPECT_EQ(e->Text(), String("ab789")) << e->ClassName();
        e->SetText("012");
        e->SetSelStart(3);
        e->SetSelText("3456789");
        EXPECT_EQ(e->Text(), String("01234")) << e->ClassName();
    }
}

// A single-line edit shows a line break and a tab as a blank: one the user puts in is that blank,
// CR LF as one, so the edit holds what it shows; a memo's is its own line break, CR LF, whichever
// it was (a desktop whose programs end their lines with LF alone, Shift+Enter); a text the program
// sets or puts in keeps its own.
TEST_F(EntryForm, ALineBreakOrATabPutInIsWhatTheFieldShowsForIt)
{
    Edit->SetFocus();
    for (const TWay& way : Ways()) {
        Edit->SetText("");
        way.Put(Edit, String(way.What) == "typed" ? u"Zapora A\u2028Zapora B" : u"Zapora A\nZapora B\t1");
        EXPECT_EQ(Edit->Text(), String(String(way.What) == "typed" ? "Zapora A Zapora B" : "Zapora A Zapora B 1")) << way.What;
    }
    Edit->SetText("");
    TestCommitInputMethodText(Edit, u"a\r\nb\rc\nd\u2028e\u2029f\u0085g\th");
    EXPECT_EQ(Edit->Text(), String("a b c d e f g h"));
    Edit->SetText("a\nb\t");
    Edit->SetSelStart(4);
    Edit->SetSelText("\r\nc");
    EXPECT_EQ(Edit->Text(), String("a\nb\t\r\nc"));
    Memo->SetFocus();
    for (const TWay& way : Ways()) {
        if (way.EditOnly || String(way.What) == "typed") continue;
        Memo->SetText("");
        way.Put(Memo, u"Uwagi:\nlinia druga\rtrzecia\r\nczwarta\u2028pi\u0105ta\tx");
        EXPECT_EQ(Memo->Text(), String(u"Uwagi:\r\nlinia druga\r\ntrzecia\r\nczwarta\r\npi\u0105ta\tx")) << way.What;
        EXPECT_EQ(Memo->Lines().Count(), 5) << way.What;
    }
    Memo->SetText("one");
    Memo->SetSelStart(3);
    TestPressKey(Memo, VK_RETURN, {ssShift});
    TestTypeText(Memo, "two");
    EXPECT_EQ(Memo->Text(), String("one\r\ntwo"));
    Memo->SetText("a\nb");
    Memo->SetSelStart(3);
    Memo->SetSelText("\rc");
    EXPECT_EQ(Memo->Text(), String("a\nb\rc"));
}
