// The text that enters a native edit other than by typing, on the real back end: every way the
// toolkit puts text in (the keys' paste, its menu's Paste, Undo and Redo, the undo keys, a drop)
// goes through the edit's filter as a typed key does.
#include <gtest/gtest.h>

#include <functional>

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
        delete Form;
        TestProcess();
    }
    void Menu(const char* item)
    {
        TestAnswerNextPopup(item);
        TestClick(Spin, 20, 10, mbRight);
    }
};

// Each way starts from "25", all of it selected, with "12ab" on the clipboard; what the filter
// refuses leaves the text as it was.  An undo or a redo that would bring back letters the program
// put in is refused as well.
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
        {"menu Undo back to letters",
         [this] {
             Spin->SetSelText("ab");
             Spin->SelectAll();
             TestTypeText(Spin, "7");
             Menu("Undo");
         },
         "7"},
        {"Ctrl+Z back to letters",
         [this] {
             Spin->SetSelText("ab");
             Spin->SelectAll();
             TestTypeText(Spin, "7");
             TestPressKey(Spin, 'Z', {ssCtrl});
         },
         "7"},
        {"menu Redo of letters",
         [this] {
             Spin->SetSelText("ab");
             Menu("Undo");
             Menu("Redo");
         },
         "25"},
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

// A change the filter refuses is no change: the edit hears of none, and its text is selected.
TEST_F(FilteredEditForm, ARefusedChangeIsNoChange)
{
    struct TChanges : TObject {
        int Heard = 0;
        void Changed(TObject*) { ++Heard; }
    } changes;
    Spin->SetText("25");
    Spin->OnChange = TNotifyEvent(&changes, &TChanges::Changed);
    Spin->SetSelStart(2);
    Clipboard().SetAsText("x");
    Menu("Paste");
    EXPECT_EQ(Spin->Text(), "25");
    EXPECT_EQ(changes.Heard, 0);
    EXPECT_EQ(Spin->SelText(), "25");
    Spin->SetSelStart(2);
    Clipboard().SetAsText("0");
    Menu("Paste");
    EXPECT_EQ(Spin->Text(), "250");
    EXPECT_EQ(changes.Heard, 1);
}

}  // namespace
