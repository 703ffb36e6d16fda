/*
 * Drives dialogs with simulated clicks and keys, so that their own handlers run as they would for
 * a user. Pending messages are processed after each input, so a test can check the outcome on
 * return. A button or field that is null is passed over, DialogControl having already failed the
 * test.
 */
#include "app/tests/window/DialogTestSupport.h"

#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"

void ShowPage(TCustomForm* form, const char* page)
{
    DialogControl<TPageControl>(form, "PageControl1")->SetActivePage(DialogControl<TTabSheet>(form, page));
    TestProcess();
}

void ClickButton(TCustomForm* form, const char* name)
{
    TButton* button = DialogControl<TButton>(form, name);
    if (!button) return;
    TestClick(button, button->Width() / 2, button->Height() / 2);
    TestProcess();
}

void EnterText(TCustomEdit* edit, const String& text)
{
    if (!edit) return;
    edit->SetFocus();
    edit->SelectAll();
    TestPressKey(edit, VK_DELETE);
    TestTypeText(edit, text);
    TestPressKey(edit, VK_TAB);
    TestProcess();
}

String EnterRefusedText(TCustomEdit* edit, const String& text)
{
    const size_t boxes = TestMessageBoxes().size();
    // Queued before typing, because the warning comes up while Tab is leaving the field.
    TestAnswerNextMessageBox(mrOk);
    EnterText(edit, text);
    EXPECT_TRUE(edit->Focused()) << text.ToUtf8();
    if (TestMessageBoxes().size() != boxes + 1) {
        ADD_FAILURE() << "no warning for " << text.ToUtf8();
        // An answer left in the queue would be given to some later, unrelated message box.
        TestDropUnusedAnswers();
        return String();
    }
    return TestMessageBoxes().back().Text;
}

void DialogScreenshot(TCustomForm* form, const char* name)
{
    TestProcess();
    TBitmap picture;
    TestScreenshot(form, String("dialog-") + name, picture);
}
