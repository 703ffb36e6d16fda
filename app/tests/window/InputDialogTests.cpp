// What every input dialog does the same way: the three kinds of Enter handling, Escape through
// the Cancel button, and the refused OK that keeps the dialog open with a warning box.
#include <gtest/gtest.h>

#include "app/InputDialog.h"
#include "app/tests/window/DialogTestSupport.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
// Three edits one above the other, then OK (the default button) and Cancel (the cancel button).
class TSmallDialog : public TInputDialog {
public:
    // The dialog has no owner because each test holds it on its own stack.
    TSmallDialog() : TInputDialog(nullptr)
    {
        // The rows are 30 apart and 21 high: the tops lie at 10, 40 and 70, so the last edit ends
        // at 91, clear of the buttons at 110.
        for (int i = 0; i < 3; ++i) {
            Edit[i] = new TEdit(this);
            Edit[i]->SetBounds(10, 10 + 30 * i, 100, 21);
            Edit[i]->SetParent(this);
        }
        OK = Button("OK", mrOk, 0);
        OK->SetDefault(true);
        OK->OnClick = TNotifyEvent(this, &TSmallDialog::OKClick);
        Cancel = Button("Cancel", mrCancel, 80);
        Cancel->SetCancel(true);
        SetBounds(0, 0, 200, 180);
    }
    // The click is counted before the check, so a refused OK counts too. Only an empty Edit[0] is
    // refused, so a test that expects mrOk has to put text there first.
    void OKClick(TObject*)
    {
        ++OkClicks;
        if (Edit[0]->Text().IsEmpty()) Refuse("Material name is missing!");
    }
    TEdit* Edit[3] = {};
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    int OkClicks = 0;

private:
    // `left` is an offset from 10: 0 puts OK at 10 to 85 and 80 puts Cancel at 90 to 165, both
    // inside the dialog's width of 200.
    TButton* Button(const char* caption, TModalResult result, Integer left)
    {
        auto* b = new TButton(this);
        b->SetCaption(caption);
        b->SetModalResult(result);
        b->SetBounds(10 + left, 110, 75, 25);
        b->SetParent(this);
        return b;
    }
};

// Runs the dialog modally; `inside` acts in it once it is shown.  The dialog's modal result.
TModalResult RunModal(TSmallDialog& dialog, std::function<void()> inside)
{
    // The action is registered before ShowModal, which does not return until the dialog has
    // closed.
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        inside();
        TestProcess();
        // A dialog that `inside` left open is ended here with mrIgnore, which no button carries. A
        // test that gets mrIgnore therefore knows that none of its keys closed the dialog, and a
        // result already set is not overwritten.
        if (dialog.Modal() && dialog.ModalResult() == mrNone) dialog.SetModalResult(mrIgnore);
    });
    return dialog.ShowModal();
}
}  // namespace

TEST(InputDialog, EnterAsTabMovesToTheNextFieldAndGoesOnToTheDefaultButton)
{
    TSmallDialog dialog;
    dialog.SetEnterAsTab();
    // Without a default button Enter can only move the focus; with one, the first Enter would
    // press OK as well, as the second half of the test shows.
    dialog.OK->SetDefault(false);
    TModalResult result = RunModal(dialog, [&] {
        dialog.Edit[0]->SetFocus();
        TestPressKey(dialog.Edit[0], VK_RETURN);
        TestProcess();
        EXPECT_EQ(dialog.FocusedControl(), dialog.Edit[1]);
        TestPressKey(dialog.Edit[1], VK_RETURN);
        TestProcess();
        EXPECT_EQ(dialog.FocusedControl(), dialog.Edit[2]);
    });
    EXPECT_EQ(result, mrIgnore);

    // With a default button the Enter, passed on, also presses it.
    TSmallDialog withDefault;
    withDefault.SetEnterAsTab();
    result = RunModal(withDefault, [&] {
        withDefault.Edit[0]->SetFocus();
        // OKClick refuses an empty Edit[0], so it needs text for the Enter to end in mrOk.
        TestTypeText(withDefault.Edit[0], "Rock");
        TestPressKey(withDefault.Edit[0], VK_RETURN);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(withDefault.OkClicks, 1);
}

TEST(InputDialog, EnterFollowsTheFieldOrderThenTheDefaultButtonTakesIt)
{
    TSmallDialog dialog;
    // The order runs from Edit[2] back to Edit[0] and leaves out Edit[1], so plain tab movement
    // could not pass for it.
    dialog.SetEnterOrder({dialog.Edit[2], dialog.Edit[0]});
    TModalResult result = RunModal(dialog, [&] {
        dialog.Edit[2]->SetFocus();
        TestPressKey(dialog.Edit[2], VK_RETURN);
        TestProcess();
        EXPECT_EQ(dialog.FocusedControl(), dialog.Edit[0]);   // against the tab order
        EXPECT_EQ(dialog.OkClicks, 0);
        // The next Enter reaches OKClick, which would refuse an empty Edit[0] and keep the dialog
        // open.
        TestTypeText(dialog.Edit[0], "Concrete");
        TestPressKey(dialog.Edit[0], VK_RETURN);             // the last field of the order
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.OkClicks, 1);
}

TEST(InputDialog, TwoFieldOrdersStayApart)
{
    TSmallDialog dialog;
    dialog.OK->SetDefault(false);
    dialog.SetEnterOrder({dialog.Edit[0], dialog.Edit[1]});
    // A button may stand in an order. Enter moves the focus to Cancel without pressing it, since
    // the result below is mrIgnore and not mrCancel.
    dialog.AddEnterOrder({dialog.Edit[2], dialog.Cancel});
    const TModalResult result = RunModal(dialog, [&] {
        dialog.Edit[2]->SetFocus();
        TestPressKey(dialog.Edit[2], VK_RETURN);
        EXPECT_EQ(dialog.FocusedControl(), dialog.Cancel);
        // The focus jumps into the other order; the next Enter has to follow the order that
        // Edit[0] belongs to, not the one used last.
        dialog.Edit[0]->SetFocus();
        TestPressKey(dialog.Edit[0], VK_RETURN);
        EXPECT_EQ(dialog.FocusedControl(), dialog.Edit[1]);
        TestPressKey(dialog.Edit[1], VK_RETURN);   // the end of its order: nothing takes Enter
        TestProcess();
        EXPECT_EQ(dialog.FocusedControl(), dialog.Edit[1]);
    });
    EXPECT_EQ(result, mrIgnore);
}

TEST(InputDialog, WithoutEnterHandlingTheDefaultButtonTakesEnter)
{
    TSmallDialog dialog;
    dialog.Edit[1]->SetText("x");
    // Of the two texts, this is the one OKClick checks.
    dialog.Edit[0]->SetText("x");
    const TModalResult result = RunModal(dialog, [&] {
        dialog.Edit[1]->SetFocus();
        TestPressKey(dialog.Edit[1], VK_RETURN);
    });
    EXPECT_EQ(result, mrOk);
}

TEST(InputDialog, EscapePressesTheCancelButton)
{
    TSmallDialog dialog;
    dialog.SetEnterAsTab();
    const TModalResult result = RunModal(dialog, [&] {
        dialog.Edit[0]->SetFocus();
        // Edit[0] is empty, yet no warning comes: Escape goes through Cancel and does not reach
        // OKClick.
        TestPressKey(dialog.Edit[0], VK_ESCAPE);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dialog.OkClicks, 0);
}

TEST(InputDialog, ARefusedOkShowsAWarningAndKeepsTheDialogOpen)
{
    TestClearMessageBoxes();
    TSmallDialog dialog;
    TModalResult result = RunModal(dialog, [&] {
        // The answer has to be waiting before the click, because the warning box opens while the
        // click is being handled.
        TestAnswerNextMessageBox(mrOk);
        TestClick(dialog.OK, 30, 12);
        TestProcess();
        EXPECT_TRUE(dialog.Modal());
        // OK carries mrOk, so mrNone here shows that the refusal took the button's result back.
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        dialog.Edit[0]->SetText("Concrete");
        TestClick(dialog.OK, 30, 12);
    });
    EXPECT_EQ(result, mrOk);
    // One click was refused and one accepted, and only the first left a message box.
    EXPECT_EQ(dialog.OkClicks, 2);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Material name is missing!"));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(TestMessageBoxes()[0].Buttons, std::vector<Integer>{mrOk});
}

TEST(InputDialog, UnitLabelsFollowTheirTagInEitherSystem)
{
    TSmallDialog dialog;
    // A tag is 1 plus the quantity, which keeps 0 free for a label without a unit, such as
    // `plain`, whose caption stays as it was.
    auto label = [&](std::intptr_t tag) {
        auto* l = new TLabel(&dialog);
        l->SetParent(&dialog);
        l->SetCaption("m");
        l->SetTag(tag);
        return l;
    };
    TLabel* length = label(1 + uqLength);
    TLabel* stress = label(1 + uqStress);
    TLabel* cable = label(1 + uqCableForce);
    TLabel* plain = label(0);
    dialog.ShowUnitLabels(US);
    EXPECT_EQ(length->Caption(), String("ft"));
    EXPECT_EQ(stress->Caption(), String("ksf"));
    EXPECT_EQ(cable->Caption(), String("kips"));
    EXPECT_EQ(plain->Caption(), String("m"));
    dialog.ShowUnitLabels(SI);
    EXPECT_EQ(cable->Caption(), String("kN"));
}
