// The masked edit's check of its text against the edit mask, and leaving the edit with a text
// that does not fit.
#include <gtest/gtest.h>

#include <memory>

#include "platform/stdctrls/Mask.h"
#include "platform/testing/Driver.h"

namespace {

struct MaskCase {
    const char* Mask;
    const char* Text;
    Integer Misfit;   // caret position of the first misfit; -1: the text fits
};
const MaskCase MaskCases[] = {
    {"", "anything", -1},
    // required digits: blank, missing, wrong kind, past the end
    {"000", "123", -1}, {"000", "12_", 2}, {"000", "12", 2}, {"000", "1a3", 1}, {"000", "1234", 3},
    {"999", "", -1}, {"999", "1 3", -1}, {"999", "x", 0},
    {"LL", "ab", -1}, {"LL", "a1", 1}, {"ll", "", -1}, {"ll", "é", -1},
    {"AAA", "a1B", -1}, {"AAA", "a-B", 1}, {"aa", " _", -1},
    {"CC", "- ", -1}, {"CC", "-_", 1}, {"c", "_", -1},
    {"##", "+1", -1}, {"##", "- ", -1}, {"##", "-x", 1},
    // literals stay in place, whether or not they are saved
    {"00/00;1;_", "12/34", -1}, {"00/00;1;_", "12-34", 2}, {"00/00;1;_", "12/3_", 4}, {"00/00;1;_", "12", 2},
    {"00/00;0;_", "12/34", -1}, {"\\L0", "L5", -1}, {"\\L0", "A5", 0},
    // case directives take no position
    {">LL<ll<>LL", "ABcdEf", -1}, {">LL<ll<>LL", "ABcdE", 5},
    // "!": a short text's blanks go in front
    {"!990", "12", -1}, {"990", "12", 2}, {"!000", "12", 0},
    // the blank character of the mask
    {"000;1; ", "1 3", 1}, {"CCC;1;*", "a_b", -1}, {"CCC;1;*", "a*b", 1}, {"ccc;1;*", "a*b", -1},
};

TEST(MaskEdit, ValidateEditChecksTheTextAgainstTheMask)
{
    TestInitialize();
    TMaskEdit edit(nullptr);
    for (const MaskCase& c : MaskCases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.Mask << "\" \"" << c.Text << "\"");
        edit.SetEditMask(c.Mask);
        edit.SetText(c.Text);
        edit.SetSelStart(0);
        edit.SelectAll();
        if (c.Misfit < 0) {
            EXPECT_NO_THROW(edit.ValidateEdit());
            continue;
        }
        try {
            edit.ValidateEdit();
            ADD_FAILURE() << "no error";
        } catch (const EDBEditError& e) {
            EXPECT_EQ(e.Message(), String("Invalid input value: the text does not fit the edit mask."));
        }
        EXPECT_EQ(edit.SelStart(), c.Misfit);
        EXPECT_EQ(edit.SelLength(), 0);
    }
}

struct MaskEditForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 120);
        Edit = new TMaskEdit(Form.get());
        Edit->SetBounds(10, 10, 120, 21);
        Edit->SetParent(Form.get());
        Other = new TEdit(Form.get());
        Other->SetBounds(10, 50, 120, 21);
        Other->SetParent(Form.get());
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        Form.reset();
        TestProcess();
    }
    std::unique_ptr<TForm> Form;
    TMaskEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

// A date "dd/mm" edit: leaving it half filled shows the error and keeps the focus with the caret
// at the gap; Reset still goes back to the text the edit had before.
TEST_F(MaskEditForm, LeavingWithATextThatDoesNotFitKeepsTheFocusAtTheFirstMisfit)
{
    Edit->SetEditMask("00/00;1;_");
    Edit->SetText("01/02");
    Other->SetFocus();
    Edit->SetFocus();
    TestProcess();
    Edit->SelectAll();
    TestTypeText(Edit, "12/3");
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestPressKey(Edit, VK_TAB);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Invalid input value: the text does not fit the edit mask."));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelStart(), 4);
    Edit->Reset();
    EXPECT_EQ(Edit->Text(), String("01/02"));
    Edit->SelectAll();
    TestTypeText(Edit, "12/31");
    TestPressKey(Edit, VK_TAB);
    EXPECT_TRUE(Other->Focused());
}

// Tabbing through a field the user did not change lets the focus go, even when its text (here
// empty) does not fit: only a changed text is checked on leaving.
TEST_F(MaskEditForm, AnUntouchedFieldIsLeftWithoutACheck)
{
    Edit->SetEditMask("00/00;1;_");
    Edit->SetFocus();
    TestProcess();
    TestClearMessageBoxes();
    TestPressKey(Edit, VK_TAB);
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_TRUE(Other->Focused());
    EXPECT_THROW(Edit->ValidateEdit(), EDBEditError);   // asked from code, the check still runs
}

}  // namespace
