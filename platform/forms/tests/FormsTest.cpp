// Forms on the Qt back end, offscreen: key preview, modal loops, MDI with merged menus and tool
// buttons, closing, exceptions in handlers, message boxes and file dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/graphics/Printers.h"
#include "platform/rtl/Streams.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/ToolBar.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/EnterAsTab.h"

namespace {

// Drives forms, controls and dialogs through simulated clicks, keys and dialog answers, then
// checks focus, modal results, window places and what the event handlers logged. Small handler
// objects are bound to events and collect a log whose order is part of the expected result. Modal
// calls return only when the dialog ends, so a test queues its answer before making the call.
// TestProcess handles pending messages, and is called wherever a later step depends on them.
// Application and Screen are shared by the tests, so the main form and the application-wide hooks
// set by one test are reset before it ends.
struct TFormsEnvironment : ::testing::Environment {
    void SetUp() override { TestInitialize(); }
};
// Initialising this constant registers the environment before the tests run. GoogleTest deletes it
// afterwards.
const auto* const FormsEnvironment = ::testing::AddGlobalTestEnvironment(new TFormsEnvironment);

class THandlers : public TObject {
public:
    // EnterAsTab and CloseQuery use this pointer unchecked, so it must be set before either is
    // bound.
    TCustomForm* Form = nullptr;
    std::string Log;
    int Ticks = 0;
    TButton* Ok = nullptr;
    bool AllowClose = true;
    // The answer Close gives. The default caHide suits forms that live on the stack, and caFree is
    // for a form created with new.
    TCloseAction Action = caHide;

    // Enter moves on as Tab does (form-level key preview).
    void EnterAsTab(TObject*, char16_t& key)
    {
        if (key == u'\r') {
            Form->SelectNext(Form->ActiveControl(), true, true);
            // A zero key stops the character here, so the edit's text gains nothing from the
            // Enter.
            key = 0;
        }
    }
    void Tick(TObject*)
    {
        // The test for exactly 3 gives a single click, however many more ticks arrive before the
        // timer stops.
        if (++Ticks == 3) TestClick(Ok, 3, 3);
    }
    void Pump(TObject*)
    {
        Log += "pump;";
        // Handles pending messages from inside an event handler, which makes the message loop run
        // nested.
        Application->ProcessMessages();
    }
    void Fail(TObject*) { throw EConvertError("'abc' is not a valid floating point value"); }
    void Count(TObject* s) { Log += static_cast<TComponent*>(s)->Name().ToUtf8() + ";"; }
    // An exit handler that sends the focus to SendTo.
    TWinControl* SendTo = nullptr;
    void SendFocus(TObject* s)
    {
        // The sender is logged before the focus moves, so its entry comes ahead of those the move
        // itself causes.
        Count(s);
        SendTo->SetFocus();
    }
    void OnException(TObject* sender, Exception& e)
    {
        // The sender is the component whose handler raised, so the log shows which control the
        // error came from.
        Log += static_cast<TComponent*>(sender)->Name().ToUtf8() + ":" + e.Message().ToUtf8() + ";";
    }
    void CloseQuery(TObject*, bool& canClose)
    {
        Log += "query;";
        canClose = AllowClose;
        if (!AllowClose) {
            // Refused once; the user then closes the window.
            AllowClose = true;
            // The message is posted rather than sent, so this refusal is complete before the
            // second close request is handled. AllowClose is already true by then, and that
            // request succeeds.
            PostMessage(Form, WM_CLOSE, 0, 0);
        }
    }
    void Close(TObject*, TCloseAction& action)
    {
        Log += "close;";
        action = Action;
    }
    void Destroyed(TObject*) { Log += "destroyed;"; }
    // An exit handler that refuses to let the focus go: it takes it back and raises.
    void RefuseExit(TObject* s)
    {
        Log += "exit;";
        // The focus is taken back before the throw, as nothing after the throw would run.
        static_cast<TWinControl*>(s)->SetFocus();
        throw EConvertError("Value must be between 0 and 10");
    }
};

TEST(KeyPreview, EnterMovesToTheNextFieldLikeTab)
{
    TForm form(nullptr);
    THandlers h;
    h.Form = &form;
    auto* e1 = new TEdit(&form);
    e1->SetParent(&form);
    auto* e2 = new TEdit(&form);
    e2->SetTop(30);
    e2->SetParent(&form);
    // Key preview lets the form's OnKeyPress see a character before the focused edit does.
    form.SetKeyPreview(true);
    form.OnKeyPress = TKeyPressEvent(&h, &THandlers::EnterAsTab);
    form.Show();
    TestProcess();
    // Showing the form puts the focus on the first control in tab order, with no SetFocus call.
    EXPECT_EQ(form.ActiveControl(), e1);
    TestTypeText(e1, "12");
    TestPressKey(e1, VK_RETURN);
    EXPECT_EQ(form.ActiveControl(), e2);
    EXPECT_EQ(e1->Text(), "12");   // the Enter never reached the edit
    TestTypeText(e2, "3");
    EXPECT_EQ(e2->Text(), "3");
}

TEST(DialogKeys, TheNextControlMessageMovesTheFocusInTabOrder)
{
    TForm form(nullptr);
    TEdit* edits[3];
    for (Integer i = 0; i < 3; ++i) {
        edits[i] = new TEdit(&form);
        edits[i]->SetTop(30 * i);
        edits[i]->SetParent(&form);
    }
    form.Show();
    TestProcess();
    struct Case {
        // With lParam 0, wParam gives the direction: 0 for the next control and nonzero for the
        // previous one. With lParam 1, wParam is the control to focus.
        std::intptr_t wParam, lParam;
        TEdit* focused;
    };
    // The rows depend on each other. Focus starts on edits[0] and goes 1, 2, then round to 0.
    // Going back from 0 wraps to 2, and the last row names edits[1] directly.
    const Case cases[] = {{0, 0, edits[1]}, {0, 0, edits[2]}, {0, 0, edits[0]},   // round the tab order
                          {1, 0, edits[2]},                                       // back
                          {reinterpret_cast<std::intptr_t>(edits[1]), 1, edits[1]}};
    for (const Case& c : cases) {
        form.Perform(WM_NEXTDLGCTL, c.wParam, c.lParam);
        TestProcess();
        EXPECT_EQ(form.ActiveControl(), c.focused) << c.wParam << "," << c.lParam;
    }
}

TEST(DialogKeys, EnterIsTheFocusedButtonsElseTheDefaultButtons)
{
    TForm dlg(nullptr);
    auto* edit = new TEdit(&dlg);
    edit->SetParent(&dlg);
    // Each button is owned by the dialog, which frees it, so the callers only keep plain pointers.
    auto button = [&](const char* caption, TModalResult result, Integer left) {
        auto* b = new TButton(&dlg);
        b->SetCaption(caption);
        b->SetModalResult(result);
        b->SetBounds(left, 40, 75, 25);
        b->SetParent(&dlg);
        return b;
    };
    TButton* ok = button("OK", mrOk, 0);
    ok->SetDefault(true);
    TButton* cancel = button("Cancel", mrCancel, 80);
    TButton* retry = button("Retry", mrRetry, 160);
    struct Step {
        TWinControl* focus;
        TModalResult result;
    };
    // A focused Cancel takes Enter for itself although OK is the default. Once the edit has the
    // focus again, Enter goes back to OK.
    const Step steps[] = {{edit, mrOk}, {cancel, mrCancel}, {edit, mrOk}, {ok, mrOk}};
    for (const Step& s : steps) {
        // The callback runs inside ShowModal's loop. Capturing s by reference is sound because
        // ShowModal returns before the loop moves on to the next step.
        TestAnswerNextModal([&](TCustomForm*) {
            s.focus->SetFocus();
            TestProcess();
            TestPressKey(s.focus, VK_RETURN);
        });
        EXPECT_EQ(dlg.ShowModal(), s.result) << s.focus->Caption().ToUtf8();
    }
    // Made the default while the edit has the focus, another button takes Enter at once.
    TestAnswerNextModal([&](TCustomForm*) {
        edit->SetFocus();
        TestProcess();
        // The default changes while the focus stays on the edit, so Enter must go by the current
        // setting, not by one noted when the edit was entered.
        ok->SetDefault(false);
        retry->SetDefault(true);
        TestPressKey(edit, VK_RETURN);
    });
    EXPECT_EQ(dlg.ShowModal(), mrRetry);
}

// An edit that drops a pop-up of its own down: Enter and Escape, as keys and characters, close it.
class TPopupEdit : public TEdit {
public:
    explicit TPopupEdit(TComponent* AOwner) : TEdit(AOwner) {}
    // The test opens the pop-up by setting this, and KeyPress closes it.
    bool Open = false;
    // Records which stages of Enter and Escape reached the field, as "down;" and "char;".
    std::string Seen;
    // This answer is all that differs between the open and closed cases, and it decides whether
    // the field gets the key ahead of the form.
    bool PopupOpen() const override { return Open; }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override
    {
        // The key is only noted and still goes to the base class, since the pop-up closes on the
        // character that follows.
        if (Key == VK_RETURN || Key == VK_ESCAPE) Seen += "down;";
        TEdit::KeyDown(Key, Shift);
    }
    void KeyPress(char16_t& Key) override
    {
        // 27 is the Escape character. With the pop-up closed the character goes on to the base
        // class untouched.
        if (Open && (Key == u'\r' || Key == 27)) {
            Seen += "char;";
            Open = false;
            // Clearing the key spends it on the pop-up, so the same press cannot also work a
            // button.
            Key = 0;
        }
        TEdit::KeyPress(Key);
    }
};

// The innermost thing open takes Enter and Escape: a field's pop-up before the form's key preview
// (an Enter that moves on as Tab) and before its default and cancel buttons; with the pop-up closed
// the form has them.
TEST(DialogKeys, EnterAndEscapeCloseAnOpenPopupBeforeTheFormSeesThem)
{
    TForm dlg(nullptr);
    // Adds the form-level handling that turns Enter into a move to the next field.
    TEnterAsTab enterAsTab(dlg);
    auto* field = new TPopupEdit(&dlg);
    field->SetParent(&dlg);
    auto* next = new TEdit(&dlg);
    next->SetTop(30);
    next->SetParent(&dlg);
    auto* ok = new TButton(&dlg);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    ok->SetBounds(0, 60, 75, 25);
    ok->SetParent(&dlg);
    auto* cancel = new TButton(&dlg);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetBounds(80, 60, 75, 25);
    cancel->SetParent(&dlg);
    struct Case {
        Word key;
        bool open;
        const char* seen;         // what the field saw of the key
        TWinControl* focused;     // the focus afterwards
        TModalResult result;      // the dialog's
    };
    // A closed pop-up with Enter logs nothing, because the key preview takes the key before the
    // field does. A closed one with Escape logs "down;", and the cancel button then ends the
    // dialog.
    const Case cases[] = {
        {VK_RETURN, true, "down;char;", field, mrNone},
        {VK_ESCAPE, true, "down;char;", field, mrNone},
        {VK_RETURN, false, "", next, mrNone},   // the key preview moves on
        {VK_ESCAPE, false, "down;", field, mrCancel},
    };
    for (const Case& c : cases) {
        // Holds the result as it stood right after the key. The value left when ShowModal returns
        // may be the mrIgnore set further down.
        TModalResult during = mrNone;
        TestAnswerNextModal([&](TCustomForm*) {
            field->SetFocus();
            TestProcess();
            field->Open = c.open;
            field->Seen.clear();
            TestPressKey(field, c.key);
            TestProcess();
            during = dlg.ModalResult();
            EXPECT_EQ(field->Seen, c.seen) << c.key << " " << c.open;
            EXPECT_FALSE(field->Open) << c.key << " " << c.open;
            EXPECT_EQ(dlg.ActiveControl(), c.focused) << c.key << " " << c.open;
            // Where the key did not end the dialog, it would stay open for good. mrIgnore ends it
            // and differs from the results being checked.
            if (dlg.ModalResult() == mrNone) dlg.SetModalResult(mrIgnore);
        });
        dlg.ShowModal();
        EXPECT_EQ(during, c.result) << c.key << " " << c.open;
    }
}

TEST(Modal, ShowModalReturnsTheClickedButtonsResultWhileATimerFires)
{
    TForm dlg(nullptr);
    THandlers h;
    h.Ok = new TButton(&dlg);
    h.Ok->SetCaption("OK");
    h.Ok->SetModalResult(mrOk);
    h.Ok->SetParent(&dlg);
    auto* cancel = new TButton(&dlg);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetLeft(80);
    cancel->SetParent(&dlg);
    TTimer timer(nullptr);
    timer.SetInterval(5);
    timer.SetOnTimer(TNotifyEvent(&h, &THandlers::Tick));
    // Nothing is queued to answer this dialog. It closes only because the timer keeps firing
    // inside the modal loop and the third tick clicks OK.
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_GE(h.Ticks, 3);
    EXPECT_FALSE(dlg.Visible());
    // Stops the ticks before the next showing, which has to end through its own queued answer.
    timer.SetEnabled(false);
    // The button's caption is "Cancel" without an ampersand, and the request finds it all the
    // same.
    TestAnswerNextModalWithButton("&Cancel");
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    dlg.Show();
    // A form that is already visible cannot be shown modally, so ShowModal raises instead of
    // entering its loop.
    EXPECT_THROW(dlg.ShowModal(), EInvalidOperation);
}

TEST(Modal, AnErrorInOnShowLeavesShowModal)
{
    TForm dlg(nullptr);
    dlg.SetName("Export");
    THandlers h;
    dlg.OnShow = TNotifyEvent(&h, &THandlers::Fail);
    // The handler's exception leaves ShowModal and reaches the caller. It is not reported through
    // the application.
    EXPECT_THROW(dlg.ShowModal(), EConvertError);
    EXPECT_FALSE(dlg.Visible());
    EXPECT_FALSE(dlg.Modal());
    dlg.OnShow = nullptr;
    // A second showing that works proves the failed one left no modal state behind.
    TestAnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrAbort); });
    EXPECT_EQ(dlg.ShowModal(), mrAbort);
}

TEST(Modal, CloseQueryCanKeepAModalFormOpen)
{
    TForm dlg(nullptr);
    THandlers h;
    h.Form = &dlg;
    dlg.OnCloseQuery = TCloseQueryEvent(&h, &THandlers::CloseQuery);
    dlg.OnClose = TCloseEvent(&h, &THandlers::Close);
    h.AllowClose = false;
    // Setting mrOk starts a close that the first query refuses, and that result is dropped. The
    // WM_CLOSE posted by the handler then passes the second query and ends the dialog with
    // mrCancel.
    TestAnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrOk); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_EQ(h.Log, "query;query;close;");
}

// A dialog freed right after its modal showing, and the next one shown at once with nothing
// handled in between; the next one handles what is pending as soon as it is active, as a
// window that starts its work on activation does.
TEST(Modal, TheNextModalFormShowsRightAfterTheLastOneIsFreed)
{
    TForm owner(nullptr);
    owner.SetBounds(0, 0, 300, 200);
    owner.Show();
    TestProcess();
    THandlers h;
    // Two rounds, so that the second starts straight after a modal form from the first has ended.
    for (TModalResult result : {mrOk, mrCancel}) {
        auto* first = new TForm(nullptr);
        auto* button = new TButton(first);
        button->SetModalResult(result);
        button->SetParent(first);
        // The button pointer is captured by value. The callback runs during ShowModal, while the
        // form that owns the button still exists.
        TestAnswerNextModal([button](TCustomForm*) {
            button->SetFocus();
            TestClick(button, 4, 4);
        });
        EXPECT_EQ(first->ShowModal(), result);
        // There is deliberately no TestProcess between this delete and the next ShowModal, as that
        // would handle the very messages meant to be still pending.
        delete first;
        TForm next(nullptr);
        next.OnActivate = TNotifyEvent(&h, &THandlers::Pump);
        TestAnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrOk); });
        EXPECT_EQ(next.ShowModal(), mrOk);
    }
    // One "pump;" for each round, so each second form was activated exactly once.
    EXPECT_EQ(h.Log, "pump;pump;");
}

// The window that was active before a modal form is active again once the form has gone.
TEST(Modal, TheWindowActiveBeforeIsActiveAgainAfterwards)
{
    TForm owner(nullptr);
    owner.SetBounds(0, 0, 300, 200);
    owner.Show();
    TestProcess();
    // Stops the test here if the owner never became active, since the later checks would then mean
    // nothing.
    ASSERT_EQ(Screen->ActiveForm(), &owner);
    TForm dlg(nullptr);
    // Closing a modal form without choosing a result makes ShowModal return mrCancel.
    TestAnswerNextModal([](TCustomForm* f) { f->Close(); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    TestProcess();
    EXPECT_EQ(Screen->ActiveForm(), &owner);
    // The library's own record and the window system's must agree, so both are asked.
    EXPECT_TRUE(WindowSystem().IsActive(owner.WindowHandle()));

    // From a document window: the frame is active again, with the document active in it.
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 400, 300);
    Application->SetMainForm(frame);
    frame->Show();
    TForm* document = nullptr;
    // With two documents, the one shown last is active, and the dialog must bring back that one
    // rather than the first.
    for (int i = 0; i < 2; ++i) {
        document = new TForm(frame);
        document->SetFormStyle(fsMDIChild);
        document->Show();
        TestProcess();
    }
    ASSERT_EQ(Screen->ActiveForm(), document);
    TestAnswerNextModal([](TCustomForm* f) { f->Close(); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    TestProcess();
    EXPECT_TRUE(WindowSystem().IsActive(frame->WindowHandle()));
    EXPECT_EQ(frame->ActiveMDIChild(), document);
    // The main form is cleared before the frame is deleted, so the application does not keep
    // pointing at it.
    Application->SetMainForm(nullptr);
    delete frame;
    TestProcess();
}

// A 200 x 100 dialog centred on the screen, on the main window, or on the window it opens over (its
// owner form, else the active window); kept inside the work area, its top-left corner first.  The
// main window is at (100, 80), 600 x 400; the window the dialog opens over at (500, 300), 300 x 200.
TEST(Placement, ACentredFormIsCentredOnTheScreenOrOnTheWindowItOpensOverAndStaysInTheWorkArea)
{
    const TRect area = Screen->Monitors(0)->WorkareaRect(), screen = WindowSystem().ScreenRect();
    TForm main(nullptr), over(nullptr);
    main.SetBounds(100, 80, 600, 400);
    Application->SetMainForm(&main);
    main.Show();
    over.SetBounds(500, 300, 300, 200);
    over.Show();
    TestProcess();
    ASSERT_EQ(Screen->ActiveForm(), &over);
    // A corner is the window's origin plus half the difference in size. For the main window that
    // is 100 + (600 - 200) / 2 = 300 and 80 + (400 - 100) / 2 = 230. For the other window it is
    // 500 + 50 = 550 and 300 + 50 = 350.
    struct Case {
        const char* Name;
        TPosition Position;
        bool OwnedByOver;
        TPoint Corner;   // the dialog's top-left corner
    } cases[] = {
        {"screen", poScreenCenter, false, {screen.Left + (screen.Width() - 200) / 2, screen.Top + (screen.Height() - 100) / 2}},
        {"main window", poMainFormCenter, true, {300, 230}},
        {"owner form", poOwnerFormCenter, true, {550, 350}},
        {"active window", poOwnerFormCenter, false, {550, 350}},
    };
    for (const Case& c : cases) {
        // With no owner, poOwnerFormCenter has to fall back on the active window, which is the
        // same window as in the owned case.
        TForm dialog(c.OwnedByOver ? static_cast<TComponent*>(&over) : nullptr);
        dialog.SetBounds(0, 0, 200, 100);
        dialog.SetPosition(c.Position);
        TestAnswerNextModal([](TCustomForm* f) { f->Close(); });
        dialog.ShowModal();
        TestProcess();
        EXPECT_EQ(dialog.BoundsRect(), Bounds(c.Corner.X, c.Corner.Y, 200, 100)) << c.Name;
    }
    // Opened over a window at the work area's bottom-right corner, it stays inside the area.
    over.SetBounds(area.Right - 100, area.Bottom - 50, 300, 200);
    TForm dialog(&over);
    dialog.SetBounds(0, 0, 200, 100);
    dialog.SetPosition(poOwnerFormCenter);
    TestAnswerNextModal([](TCustomForm* f) { f->Close(); });
    dialog.ShowModal();
    EXPECT_EQ(dialog.BoundsRect(), Bounds(area.Right - 200, area.Bottom - 100, 200, 100));
    Application->SetMainForm(nullptr);
    TestProcess();
}

TEST(Close, CloseActionsHideOrFreeTheForm)
{
    THandlers h;
    // Created with new and never deleted here, because the second close frees it.
    auto* form = new TForm(nullptr);
    form->SetName("Doc");
    form->OnClose = TCloseEvent(&h, &THandlers::Close);
    form->OnDestroy = TNotifyEvent(&h, &THandlers::Destroyed);
    form->Show();
    form->Close();
    EXPECT_FALSE(form->Visible());
    h.Action = caFree;
    form->Show();
    form->Close();
    EXPECT_EQ(Screen->FormCount() > 0, true);
    // Taken after the close but before messages are handled. The form still counts at this point,
    // which shows that freeing is put off.
    const Integer before = Screen->FormCount();
    EXPECT_EQ(h.Log, "close;close;");
    TestProcess();   // Release: freed by the loop
    EXPECT_EQ(Screen->FormCount(), before - 1);
    EXPECT_EQ(h.Log, "close;close;destroyed;");
}

TEST(Exceptions, AnExceptionInOnClickReachesHandleExceptionAndTheProgramGoesOn)
{
    TForm form(nullptr);
    THandlers h;
    auto* b = new TButton(&form);
    b->SetName("Compute");
    b->SetParent(&form);
    b->OnClick = TNotifyEvent(&h, &THandlers::Fail);
    form.Show();
    TestProcess();
    // With this hook set, the handler gets the error in place of the standard box.
    Application->OnException = TExceptionEvent(&h, &THandlers::OnException);
    TestClick(b, 5, 5);
    EXPECT_EQ(h.Log, "Compute:'abc' is not a valid floating point value;");
    Application->OnException = nullptr;
    // Without a handler: the standard error box, with a full stop added.
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestClick(b, 5, 5);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Error);
    // A different handler on the same button shows that clicks still work after two exceptions.
    b->OnClick = TNotifyEvent(&h, &THandlers::Count);
    h.Log.clear();
    TestClick(b, 5, 5);
    EXPECT_EQ(h.Log, "Compute;");
}

TEST(Exceptions, AnExitHandlerThatRaisesKeepsTheFocusAndIsAskedOnce)
{
    TForm form(nullptr);
    THandlers h;
    auto* first = new TEdit(&form);
    first->SetParent(&form);
    auto* second = new TEdit(&form);
    second->SetTop(30);
    second->SetParent(&form);
    form.Show();
    TestProcess();
    first->SetFocus();
    TestProcess();
    // Attached once the edit has the focus, so that nothing during the set-up can trigger it.
    first->OnExit = TNotifyEvent(&h, &THandlers::RefuseExit);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestPressKey(first, VK_TAB);
    // The handler's own SetFocus moves the focus during the exit, yet the exit must not be asked
    // for a second time.
    EXPECT_EQ(h.Log, "exit;");
    EXPECT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(form.ActiveControl(), first);
    EXPECT_TRUE(first->Focused());
    // With the refusing handler gone, the same Tab goes through, so the failed exit left the focus
    // handling in order.
    first->OnExit = nullptr;
    TestPressKey(first, VK_TAB);
    EXPECT_EQ(form.ActiveControl(), second);
}

// The control the focus was going to hears nothing when an exit handler takes the focus back, and
// only the control an exit handler sends the focus to is entered.
TEST(Exceptions, AnExitHandlerThatMovesTheFocusLeavesTheBypassedControlUntold)
{
    TForm form(nullptr);
    THandlers h;
    TEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new TEdit(&form);
        edits[i]->SetName(String("Edit") + IntToStr(i + 1));
        edits[i]->SetTop(30 * i);
        edits[i]->SetParent(&form);
    }
    form.Show();
    TestProcess();
    edits[0]->SetFocus();
    TestProcess();
    // The handlers go on only after the first focus is settled, which keeps the set-up out of the
    // log.
    for (TEdit* e : edits) {
        e->OnEnter = TNotifyEvent(&h, &THandlers::Count);
        e->OnExit = TNotifyEvent(&h, &THandlers::Count);
    }
    struct Case {
        TEdit* sentTo;
        const char* log;
    };
    // Tab would go from Edit1 to Edit2, and Edit2 must not appear in either log. Sent back to
    // itself, Edit1 logs its exit and no entry. Sent on to Edit3, the log has Edit1's exit and
    // then Edit3's entry.
    const Case cases[] = {{edits[0], "Edit1;"}, {edits[2], "Edit1;Edit3;"}};
    for (const Case& c : cases) {
        edits[0]->SetFocus();
        TestProcess();
        // Cleared after the focus is back on the first edit, so that the move leaves no entries.
        h.Log.clear();
        h.SendTo = c.sentTo;
        edits[0]->OnExit = TNotifyEvent(&h, &THandlers::SendFocus);
        TestPressKey(edits[0], VK_TAB);
        EXPECT_EQ(h.Log, c.log);
        EXPECT_EQ(form.ActiveControl(), c.sentTo);
        EXPECT_TRUE(c.sentTo->Focused());
        // Removed so that the next round's set-up does not send the focus away.
        edits[0]->OnExit = nullptr;
    }
}

// An edit that notes who pressed the mouse elsewhere on its form while it was the active control.
struct CancelModeEdit : TEdit {
    explicit CancelModeEdit(TComponent* owner) : TEdit(owner) {}
    std::vector<TControl*> Senders;
    void WndProc(TMessage& message) override
    {
        // LParam carries the pressed control as a pointer. It is noted before the base class
        // handles the message as usual.
        if (message.Msg == CM_CANCELMODE) Senders.push_back(reinterpret_cast<TControl*>(message.LParam));
        TEdit::WndProc(message);
    }
};

TEST(CancelMode, ALeftPressTellsTheActiveControlWhichControlWasPressed)
{
    TForm form(nullptr);
    auto* edit = new CancelModeEdit(&form);
    edit->SetParent(&form);
    auto* panel = new TPanel(&form);
    panel->SetBounds(0, 40, 100, 40);
    panel->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetBounds(5, 5, 40, 15);
    label->SetCaption("Label");
    // The label sits on the panel, so a press on it must name the label and not the panel beneath.
    label->SetParent(panel);
    form.Show();
    TestProcess();
    edit->SetFocus();
    TestProcess();
    // The point (60, 20) lies to the right of the label, which spans 5 to 45 across, so the press
    // lands on the panel itself.
    TestClick(panel, 60, 20);
    TestClick(label, 3, 3);
    TestClick(panel, 60, 20, mbRight);   // only the left button
    ASSERT_EQ(edit->Senders.size(), 2u);
    EXPECT_EQ(edit->Senders[0], panel);
    EXPECT_EQ(edit->Senders[1], label);
}

TEST(MessageBoxes, CaptionsButtonsAndAnswers)
{
    struct TCase {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Caption;
        std::vector<Integer> Shown;
        Integer Default;
    };
    const TCase cases[] = {
        {mtWarning, {mbOK}, "Warning", {mrOk}, mrOk},
        {mtError, {mbOK}, "Error", {mrOk}, mrOk},
        {mtInformation, {mbOK}, "Information", {mrOk}, mrOk},
        {mtConfirmation, mbYesNoCancel, "Confirm", {mrYes, mrNo, mrCancel}, mrYes},
        {mtConfirmation, mbOKCancel, "Confirm", {mrOk, mrCancel}, mrOk},
    };
    for (const TCase& c : cases) {
        TestClearMessageBoxes();
        // Answering with the last button tells the answer apart from the default where there are
        // several: Yes/No/Cancel defaults to mrYes but returns mrCancel.
        TestAnswerNextMessageBox(c.Shown.back());
        EXPECT_EQ(MessageDlg("Save changes?", c.Type, c.Buttons, 0), c.Shown.back());
        ASSERT_EQ(TestMessageBoxes().size(), 1u);
        EXPECT_EQ(TestMessageBoxes()[0].Caption, c.Caption);
        EXPECT_EQ(TestMessageBoxes()[0].Buttons, c.Shown);
        EXPECT_EQ(TestMessageBoxes()[0].DefaultButton, c.Default);
    }
    TestClearMessageBoxes();
    // The second button of a Yes/No box is No, so the call returns IDNO.
    TestAnswerNextMessageBox([](const TMessageBoxRequest& r) { return r.Buttons[1]; });
    EXPECT_EQ(Application->MessageBox("Overwrite?", "", MB_YESNO | MB_ICONQUESTION), IDNO);
    // An empty caption is replaced by the application's title.
    EXPECT_EQ(TestMessageBoxes()[0].Caption, Application->Title());
    TestAnswerNextMessageBox(mrOk);
    ShowMessage("Done");
    // The list was not cleared after the previous box, so this one is at index 1.
    EXPECT_EQ(TestMessageBoxes()[1].Buttons, std::vector<Integer>{mrOk});
}

TEST(FileDialogs, FiltersAndOneBasedFilterIndex)
{
    TOpenDialog open(nullptr);
    open.SetFilter("Dam files (*.dam)|*.dam|Text files|*.txt;*.lst|All files (*.*)|*.*");
    // The index counts from 1, so 2 selects "Text files", which is Filters[1] in the request.
    open.SetFilterIndex(2);
    // The answer gives the chosen file and the filter the user switched to. The request still
    // shows 2, while the dialog itself reports 3 afterwards.
    TestAnswerNextFileDialog({"/tmp/a.lst"}, 3);
    ASSERT_TRUE(open.Execute());
    const TFileDialogRequest& r = TestLastFileDialog();
    ASSERT_EQ(r.Filters.size(), 3u);
    EXPECT_EQ(r.Filters[1].first, "Text files");
    EXPECT_EQ(r.Filters[1].second, "*.txt;*.lst");
    EXPECT_EQ(r.FilterIndex, 2);
    EXPECT_EQ(open.FileName(), "/tmp/a.lst");
    EXPECT_EQ(open.FilterIndex(), 3);
    TSaveDialog save(nullptr);
    save.SetDefaultExt("dam");
    TestAnswerNextFileDialog({"/tmp/model"}, 1);
    ASSERT_TRUE(save.Execute());
    EXPECT_TRUE(TestLastFileDialog().Save);
    EXPECT_EQ(save.FileName(), "/tmp/model.dam");
    // An empty list stands for a cancelled dialog. Execute returns false and the earlier file name
    // stays.
    TestAnswerNextFileDialog({});
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/model.dam");
}

// A name to save under gets the extension of the format chosen unless it ends with it, in any
// letter case: the last dot of a version or a date is no extension.  The format is the chosen
// filter's, or the default one where the filter names none or several without it; a dialog with
// neither keeps the name.  A name chosen to open is the file chosen.
TEST(FileDialogs, ANameToSaveUnderGetsTheFormatsExtensionUnlessItEndsWithIt)
{
    const char* const models = "Dorvane files|*.dam|all files|*.*";
    // In "1.5" the text after the dot is not the format, so .dam is added, while Plan.DAM already
    // matches. Metafiles as filter 2 gives .wmf although the default is bmp. For *.txt;*.lst a
    // default of lst is used, and with no default the first pattern gives .txt. The pattern *.xl?
    // names no definite extension, so the name stays. A default of ".dam" counts the same as
    // "dam".
    const struct {
        const char* Filter;
        const char* DefaultExt;
        Integer FilterIndex;
        const char* Chosen;
        const char* Saved;
    } cases[] = {
        {models, "dam", 1, "/m/Zapora etap 1.5", "/m/Zapora etap 1.5.dam"},
        {models, "dam", 1, "/m/Talsperre 17.12.2026", "/m/Talsperre 17.12.2026.dam"},
        {models, "dam", 1, "/m/Plan.DAM", "/m/Plan.DAM"},
        {models, "dam", 1, "/m/Plan.dam.dam", "/m/Plan.dam.dam"},
        {models, "dam", 1, "/m/Plan.damp", "/m/Plan.damp.dam"},
        // all files listed: a model written all the same, which opens again
        {models, "dam", 2, "/m/Zapora etap 1.5", "/m/Zapora etap 1.5.dam"},
        {models, "dam", 2, "/m/notes.txt", "/m/notes.txt.dam"},
        {"Excel workbooks (*.xlsx)|*.xlsx", "xlsx", 1, "/w/Obciążenia 17.12.2026", "/w/Obciążenia 17.12.2026.xlsx"},
        {"PDF files (*.pdf)|*.pdf", "pdf", 1, "/p/Wydruk 17.12.2026", "/p/Wydruk 17.12.2026.pdf"},
        {"Bitmap|*.bmp", "bmp", 1, "/p/Joint 3 v1.2.Bmp", "/p/Joint 3 v1.2.Bmp"},
        {"Pictures|*.bmp|Metafiles|*.wmf", "bmp", 2, "/p/Plot 2", "/p/Plot 2.wmf"},
        {"Test files|*.txt", "", 1, "/r/Values 1.5", "/r/Values 1.5.txt"},
        {"Text files|*.txt;*.lst", "txt", 1, "/r/runs.LST", "/r/runs.LST"},
        {"Text files|*.txt;*.lst", "lst", 1, "/r/runs", "/r/runs.lst"},
        {"Text files|*.txt;*.lst", "", 1, "/r/runs", "/r/runs.txt"},
        {"Workbooks|*.xl?", "", 1, "/r/runs", "/r/runs"},
        {"All files|*.*", "", 1, "/r/runs.1", "/r/runs.1"},
        {"", ".dam", 1, "/r/runs", "/r/runs.dam"},
    };
    for (const auto& c : cases) {
        // A new dialog for each row keeps a name or filter from an earlier row out of the result.
        TSaveDialog save(nullptr);
        save.SetFilter(c.Filter);
        save.SetDefaultExt(c.DefaultExt);
        TestAnswerNextFileDialog({c.Chosen}, c.FilterIndex);
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName(), String(c.Saved)) << c.Chosen << " " << c.FilterIndex;
    }
    TOpenDialog open(nullptr);
    open.SetFilter(models);
    open.SetDefaultExt("dam");
    // The default extension is set here too, but names picked for opening stay as they are, also
    // when several are picked at once.
    TestAnswerNextFileDialog({"/m/Zapora etap 1.5", "/m/notes.txt"}, 2);
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files(), (std::vector<String>{"/m/Zapora etap 1.5", "/m/notes.txt"}));
}

TEST(FileDialogs, TheHistoryIsOfferedInTheComboBoxStyleOnly)
{
    TOpenDialog open(nullptr);
    TStringList used;
    used.Add("/data/in.dam");
    used.Add("/data/out.dam");
    open.SetHistoryList(&used);
    for (TFileEditStyle style : {fsEdit, fsComboBox}) {
        open.SetFileEditStyle(style);
        // A cancelled answer is enough, as only the request made to the dialog is checked.
        TestAnswerNextFileDialog({});
        open.Execute();
        const std::vector<String> offered = style == fsComboBox ? std::vector<String>{"/data/in.dam", "/data/out.dam"}
                                                                : std::vector<String>{};
        EXPECT_EQ(TestLastFileDialog().History, offered) << style;
    }
}

// A dialog that names no folder of its own opens in the application's folder of the document worked
// on, or in the user's home folder when there is none; one that names a folder, by its InitialDir or
// by a full file name, keeps it.
TEST(FileDialogs, ADialogNamingNoFolderOpensInTheDocumentsFolderOrTheHomeFolder)
{
    const char* home = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned. An empty
    // optional records that HOME was not set at all.
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    setenv("HOME", "/home/engineer", 1);
    String document;
    // The query captures the local string by reference, so each row changes the folder just by
    // assigning to it.
    DocumentFolderQuery() = [&] { return document; };
    // A relative name such as runs/mc.out does not count as naming a folder, so the document's
    // folder is used. A full path does, and the dialog is then given no starting folder, since the
    // name carries its own.
    const struct {
        const char* Document;
        const char* InitialDir;
        const char* FileName;
        const char* OpensIn;
    } cases[] = {
        {"/data/dams/", "", "", "/data/dams/"},
        {"/data/dams/", "", "Input.xlsx", "/data/dams/"},
        {"/data/dams/", "", "runs/mc.out", "/data/dams/"},
        {"", "", "Image Dorvane.pdf", "/home/engineer/"},
        {"/data/dams/", "/reports/", "Input.xlsx", "/reports/"},
        {"/data/dams/", "", "/srv/models/dam.dam", ""},
    };
    for (const auto& c : cases) {
        document = c.Document;
        // Opening and saving must choose the folder by the same rule.
        for (bool save : {false, true}) {
            std::unique_ptr<TOpenDialog> dialog(save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
            dialog->SetInitialDir(c.InitialDir);
            dialog->SetFileName(c.FileName);
            TestAnswerNextFileDialog({});
            dialog->Execute();
            EXPECT_EQ(TestLastFileDialog().InitialDir, c.OpensIn)
                << c.Document << " " << c.InitialDir << " " << c.FileName;
            EXPECT_EQ(dialog->InitialDir(), c.InitialDir);   // the dialog's own setting stays as it was
        }
    }
    // Removed before the local string it refers to goes out of scope. With no query set, the home
    // folder is the fallback.
    DocumentFolderQuery() = nullptr;
    TestAnswerNextFileDialog({});
    TOpenDialog(nullptr).Execute();
    EXPECT_EQ(TestLastFileDialog().InitialDir, "/home/engineer/");
    // A variable that was not set before is removed again rather than left with an empty value.
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
    else unsetenv("HOME");
}

// On a machine with no printer the application has a print job named by its title go into a PDF
// file the user names, or be dropped when the user names none.
TEST(FileDialogs, ThePrinterAsksTheApplicationForAPdfFileWhenThereIsNoPrinter)
{
    // The request is a callable that the application installs. The test stops here if there is
    // none, since the lines below call it.
    ASSERT_TRUE(PrintToFileRequest());
    TestAnswerNextFileDialog({"/tmp/drawing"}, 1);
    EXPECT_EQ(PrintToFileRequest()("Image Dorvane"), std::optional<String>("/tmp/drawing.pdf"));
    // The ".2026" at the end is not the PDF format, so .pdf is still added after it.
    TestAnswerNextFileDialog({"/tmp/Wydruk 17.12.2026"}, 1);
    EXPECT_EQ(PrintToFileRequest()("Image Dorvane"), std::optional<String>("/tmp/Wydruk 17.12.2026.pdf"));
    // Describes the second dialog, the last one answered. Its suggested name comes from the job's
    // title, not from the file chosen.
    const TFileDialogRequest& r = TestLastFileDialog();
    EXPECT_TRUE(r.Save);
    EXPECT_TRUE(r.OverwritePrompt);
    EXPECT_EQ(r.Title, "Print to a PDF file");
    EXPECT_EQ(r.FileName, "Image Dorvane.pdf");
    ASSERT_EQ(r.Filters.size(), 1u);
    EXPECT_EQ(r.Filters[0].second, "*.pdf");
    TestAnswerNextFileDialog({});
    // No file named gives an empty result, which means the job is dropped. The slash in the title
    // would read as a folder, so the suggested name has a hyphen in its place.
    EXPECT_EQ(PrintToFileRequest()("a/b"), std::nullopt);
    EXPECT_EQ(TestLastFileDialog().FileName, "a-b.pdf");
}

// ---------------------------------------------------------------- MDI
class TDocCommands : public TObject {
public:
    // Each document gets its own counter object, so a click shows which document's command ran.
    int Runs = 0;
    void Run(TObject*) { ++Runs; }
};

// Adds one top-level item holding one sub-item and returns the sub-item. The caller reaches the
// top item through Parent(). Both belong to the menu's owner and go when it does. The group index
// decides where the item lands when menus are merged.
TMenuItem* AddTop(TMainMenu* menu, const char* caption, Byte group, const char* sub)
{
    auto* top = new TMenuItem(menu->Owner());
    top->SetCaption(caption);
    top->SetGroupIndex(group);
    auto* item = new TMenuItem(menu->Owner());
    item->SetCaption(sub);
    top->Add(item);
    menu->Items()->Add(top);
    return item;
}

std::vector<String> BarCaptions(TCustomForm* frame)
{
    std::vector<String> r;
    auto* child = frame->ActiveMDIChild();
    // The bar is the frame's menu merged with the active document's, or the frame's alone when no
    // document is active.
    for (TMenuItem* i : frame->Menu()->MergedItems(child ? child->Menu() : nullptr)) r.push_back(i->Caption());
    return r;
}

TEST(Mdi, TwoChildrenMergeMenusByGroupIndexAndAToolButtonFollowsItsItem)
{
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    Application->SetMainForm(frame);
    auto* menu = new TMainMenu(frame);
    AddTop(menu, "&File", 0, "&Open");
    TMenuItem* tile = AddTop(menu, "&Window", 9, "&Tile");
    frame->SetMenu(menu);
    frame->SetWindowMenu(tile->Parent());
    auto* bar = new TToolBar(frame);
    bar->SetParent(frame);
    frame->Show();

    TDocCommands cmds[2];
    TMenuItem* start[2];
    TForm* kids[2];
    for (int i = 0; i < 2; ++i) {
        kids[i] = new TForm(frame);
        kids[i]->SetCaption(i ? "Doc B" : "Doc A");
        kids[i]->SetFormStyle(fsMDIChild);
        auto* m = new TMainMenu(kids[i]);
        // Group 5 lies between the frame's 0 and 9, so the Analysis menu is inserted between them
        // and replaces nothing.
        start[i] = AddTop(m, i ? "&Analysis B" : "&Analysis A", 5, "&Start analyses");
        AddTop(m, "&Edit", 0, "&Copy");   // replaces the frame's File menu (group 0)
        start[i]->OnClick = TNotifyEvent(&cmds[i], &TDocCommands::Run);
        kids[i]->SetMenu(m);
        kids[i]->Show();
        TestProcess();
    }
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(frame->ActiveMDIChild(), kids[1]);
    // The frame lists its documents with the most recently active first, so the last one shown has
    // index 0.
    EXPECT_EQ(frame->MDIChildren(0), kids[1]);
    EXPECT_EQ(BarCaptions(frame), (std::vector<String>{"&Edit", "&Analysis B", "&Window"}));
    kids[0]->Show();   // brings it to the front
    TestProcess();
    EXPECT_EQ(frame->ActiveMDIChild(), kids[0]);
    EXPECT_EQ(BarCaptions(frame), (std::vector<String>{"&Edit", "&Analysis A", "&Window"}));
    // The window menu lists the children, the active one checked.
    TMenuItem* window = tile->Parent();
    // The four entries are Tile, one entry after it, and the two documents from index 2 on.
    ASSERT_EQ(window->Count(), 4);
    EXPECT_EQ(window->Items(2)->Caption(), "&1 Doc A");
    EXPECT_TRUE(window->Items(2)->Checked());
    EXPECT_EQ(window->Items(3)->Caption(), "&2 Doc B");
    // A child captioned anew is listed under its new caption.
    kids[1]->SetCaption("/dams/Doc B.dam");
    ASSERT_EQ(window->Count(), 4);
    EXPECT_EQ(window->Items(3)->Caption(), "&2 /dams/Doc B.dam");
    // a caption is listed as its title shows it, each character and each "&" as itself
    kids[1]->SetCaption("/dams/R&D new\nline.dam ");
    // StripHotkey removes the marker before the number, while the "&" belonging to the caption
    // survives. The line break and the trailing space appear as \x0A and \x20.
    EXPECT_EQ(StripHotkey(window->Items(3)->Caption()), "2 /dams/R&D new\\x0Aline.dam\\x20");

    // The button is tied to an item of document B while document A is active, so it must follow
    // the item itself and not the merged bar.
    bar->AddButton(start[1]);
    TestProcess();
    EXPECT_TRUE(bar->ButtonEnabled(0));
    start[1]->SetEnabled(false);
    EXPECT_FALSE(bar->ButtonEnabled(0));
    start[1]->SetEnabled(true);
    // The middle of the button's rectangle is clicked, so the test does not depend on button
    // sizes.
    TRect r = bar->ButtonRect(0);
    TestClick(bar, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(cmds[1].Runs, 1);
    EXPECT_EQ(cmds[0].Runs, 0);

    frame->Tile();
    frame->Cascade();
    // Deleting the document deletes its menu and items as well, and the tool bar must drop the
    // button tied to one of them.
    delete kids[1];
    TestProcess();
    EXPECT_EQ(frame->MDIChildCount(), 1);
    EXPECT_EQ(bar->ButtonCount(), 0);   // the button went with its item
    Application->SetMainForm(nullptr);
    delete frame;
    TestProcess();
}

// Where the WM_MOVE messages of a window said its client area went.
class TMoveLog : public TObject {
public:
    // The window's previous procedure, which must be stored here before Proc is installed in its
    // place.
    TWndMethod Old;
    std::vector<TPoint> Places;
    void Proc(TMessage& m)
    {
        // The position is packed into LParam, x in the low half and y in the high half. Both are
        // read as signed, so places left of or above the origin come out right.
        if (m.Msg == WM_MOVE) Places.push_back({LoSmall(m.LParam), HiSmall(m.LParam)});
        // Each message is passed on, or the window would stop working while it is watched.
        Old(m);
    }
};

// The frame's windows in its own order, the most recently active first.
std::vector<TCustomForm*> DocumentWindows(TCustomForm* frame)
{
    std::vector<TCustomForm*> list;
    for (Integer i = 0; i < frame->MDIChildCount(); ++i) list.push_back(frame->MDIChildren(i));
    return list;
}

TEST(Mdi, ArrangingPlacesTheDocumentWindowsAndTellsEachItsPlaceAndState)
{
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    TCustomForm* mainBefore = Application->MainForm();
    Application->SetMainForm(frame);
    frame->Show();
    // The windows keep pointers to these objects, so they sit in a plain array whose elements
    // never move.
    TMoveLog logs[3];
    std::vector<TForm*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(new TForm(frame));
        kids[i]->SetFormStyle(fsMDIChild);
        kids[i]->SetBounds(20 * i, 20 * i, 200, 150);
        kids[i]->Show();
        // Installed after Show, so the moves made while the window first appears are not logged.
        logs[i].Old = kids[i]->WindowProc;
        kids[i]->WindowProc = TWndMethod(&logs[i], &TMoveLog::Proc);
    }
    // Tiling has to bring this window back to normal before it can place it, and the wsNormal
    // check below covers that.
    kids[0]->SetWindowState(wsMaximized);
    TestProcess();
    const Integer areaWidth = frame->ClientWidth(), areaHeight = frame->ClientHeight();
    // True when the last place a window was told of equals its real client corner, the outer
    // corner plus the border. A window that got no message must still be where it started: for
    // window 1 that is 20 + b, 20 + b.
    const auto placeHeard = [&](TCustomForm* w) {
        // Position in kids is also the index in logs, since both were filled in the same loop.
        const auto i = std::find(kids.begin(), kids.end(), w) - kids.begin();
        const Integer b = w->BorderWidthNC();
        const TPoint place{w->Left() + b, w->Top() + b};
        return logs[i].Places.empty() ? place == TPoint{20 * Integer(i) + b, 20 * Integer(i) + b}
                                      : logs[i].Places.back() == place;
    };

    // tbHorizontal: one above the other at full width; tbVertical: side by side at full height
    for (TTileMode mode : {tbHorizontal, tbVertical}) {
        frame->SetTileMode(mode);
        frame->Tile();
        TestProcess();
        const bool stacked = mode == tbHorizontal;
        // The edge where the next window must begin. Adding each size in turn proves that there
        // are no gaps or overlaps, and at the end that the whole area is filled.
        Integer next = 0;
        for (TCustomForm* w : DocumentWindows(frame)) {
            EXPECT_EQ(w->WindowState(), wsNormal) << stacked;
            EXPECT_EQ(stacked ? w->Left() : w->Top(), 0) << stacked;
            EXPECT_EQ(stacked ? w->Width() : w->Height(), stacked ? areaWidth : areaHeight) << stacked;
            EXPECT_EQ(stacked ? w->Top() : w->Left(), next) << stacked;
            // The area may not divide evenly by three, so a share may be a pixel off.
            EXPECT_NEAR(stacked ? w->Height() : w->Width(), (stacked ? areaHeight : areaWidth) / 3, 1) << stacked;
            EXPECT_TRUE(placeHeard(w)) << stacked;
            next += stacked ? w->Height() : w->Width();
        }
        EXPECT_EQ(next, stacked ? areaHeight : areaWidth) << stacked;
    }

    // cascaded: one size, each window down and to the right of the one before
    frame->Cascade();
    TestProcess();
    std::vector<TCustomForm*> cascaded{kids.begin(), kids.end()};
    // Sorted by top edge, so the check does not depend on which window the cascade places first.
    std::sort(cascaded.begin(), cascaded.end(), [](auto* a, auto* b) { return a->Top() < b->Top(); });
    for (size_t i = 1; i < cascaded.size(); ++i) {
        EXPECT_GT(cascaded[i]->Left(), cascaded[i - 1]->Left());
        EXPECT_GT(cascaded[i]->Top(), cascaded[i - 1]->Top());
        EXPECT_EQ(cascaded[i]->Width(), cascaded[0]->Width());
        EXPECT_EQ(cascaded[i]->Height(), cascaded[0]->Height());
        EXPECT_TRUE(placeHeard(cascaded[i]));
    }

    // minimising each window, last to first, keeps the frame's order and minimises them all
    const std::vector<TCustomForm*> before = DocumentWindows(frame);
    for (Integer i = frame->MDIChildCount() - 1; i >= 0; --i) {
        frame->MDIChildren(i)->SetWindowState(wsMinimized);
        TestProcess();
        EXPECT_EQ(DocumentWindows(frame), before) << i;
    }
    for (TForm* w : kids) EXPECT_EQ(w->WindowState(), wsMinimized);

    // arranged icons: a row along the bottom, left to right in the frame's order
    kids[1]->SetBounds(100, 50, kids[1]->Width(), kids[1]->Height());
    frame->ArrangeIcons();
    TestProcess();
    // The left edge expected next. Each window must start where the one before it ends.
    Integer left = 0;
    for (TCustomForm* w : DocumentWindows(frame)) {
        EXPECT_EQ(w->Left(), left);
        EXPECT_EQ(w->Top() + w->Height(), areaHeight);
        EXPECT_TRUE(placeHeard(w));
        left += w->Width();
    }
    // The earlier main form is put back before the frame is deleted.
    Application->SetMainForm(mainBefore);
    delete frame;
    TestProcess();
}

}  // namespace

namespace {

class THelpLog : public TObject {
public:
    std::vector<std::intptr_t> Contexts;
    void Help(Word, std::intptr_t data, bool& callHelp)
    {
        Contexts.push_back(data);
        // Reports the request as dealt with, so no help viewer is opened during the test.
        callHelp = false;
    }
};

TEST(Help, F1AsksForTheHelpContextOfTheControlOrItsForm)
{
    TForm form(nullptr);
    form.SetHelpContext(100);
    auto* e1 = new TEdit(&form);
    e1->SetHelpContext(120);
    e1->SetParent(&form);
    auto* e2 = new TEdit(&form);
    e2->SetTop(30);
    e2->SetParent(&form);
    THelpLog log;
    Application->OnHelp = THelpEvent(&log, &THelpLog::Help);
    form.Show();
    TestPressKey(e1, VK_F1);
    // The second edit has no help context of its own, so the form's 100 is used, while the first
    // edit's 120 comes before the form's.
    TestPressKey(e2, VK_F1);
    Application->OnHelp = nullptr;
    EXPECT_EQ(log.Contexts, (std::vector<std::intptr_t>{120, 100}));
}

TEST(Cursors, NamedCursorFromResourcesGoesIntoTheScreensTable)
{
    EXPECT_THROW(LoadCursorFromResource("CURNOWHERE"), EResNotFound);
    // A 1x1 cursor file: header, one entry (hot spot 0, 0), a 32-bit image with its masks.
    std::vector<Byte> cur = {0, 0, 2, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0, 22, 0, 0, 0};
    const Byte header[] = {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0};
    cur.insert(cur.end(), std::begin(header), std::end(header));
    // Fills up with zeros to 70 bytes, the 22 at the front plus the 48 of the image.
    cur.resize(22 + 48, 0);
    RegisterResource("CURHAND", "CURSOR", cur);
    const TCursor handle = LoadCursorFromResource("CURHAND");
    EXPECT_GT(handle, 0);
    // The program chooses number 1 for its own cursor. The built-in crHandPoint must keep its
    // value beside it.
    Screen->SetCursors(1, handle);
    EXPECT_EQ(Screen->Cursors(1), handle);
    EXPECT_EQ(Screen->Cursors(crHandPoint), crHandPoint);
    TForm form(nullptr);
    form.SetCursor(1);
    form.Show();
    TestProcess();
    // The control holds the number in the screen's table and not the handle stored under it.
    EXPECT_EQ(form.Cursor(), 1);
}

}  // namespace

namespace {

class TRunLog : public TObject {
public:
    int Runs = 0;
    void Run(TObject*) { ++Runs; }
};

TEST(Accelerators, AltAndTheUnderlinedLetterClickTheButton)
{
    EXPECT_TRUE(IsAccel('R', "&Run"));
    EXPECT_TRUE(IsAccel('r', "Start &run"));
    // A doubled ampersand is a literal "&" and marks no letter, so S is not an accelerator here.
    EXPECT_FALSE(IsAccel('S', "&&Save"));
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* run = new TButton(&form);
    run->SetCaption("&Run");
    run->SetTop(40);
    run->SetParent(&form);
    TRunLog log;
    run->OnClick = TNotifyEvent(&log, &TRunLog::Run);
    form.Show();
    TestProcess();
    TestTypeText(edit, "r");          // an edit takes plain characters
    EXPECT_EQ(log.Runs, 0);
    // The key goes to the focused edit, yet the button on the same form is clicked. The edit's
    // text must not gain a second "r".
    TestPressKey(edit, 'R', {ssAlt});
    EXPECT_EQ(log.Runs, 1);
    EXPECT_EQ(edit->Text(), "r");
}

}  // namespace

namespace {
class TActiveLog : public TObject {
public:
    std::string Log;
    void Changed(TObject* sender)
    {
        // The event's sender is the screen itself, so the active form is read from it at the
        // moment of the change.
        auto* screen = static_cast<TScreen*>(sender);
        Log += (screen->ActiveForm() ? screen->ActiveForm()->Name().ToUtf8() : std::string("none")) + ";";
    }
};
}  // namespace

TEST(ActiveForm, TheScreenTellsWhenAnotherFormBecomesActive)
{
    TActiveLog log;
    Screen->OnActiveFormChange = TNotifyEvent(&log, &TActiveLog::Changed);
    {
        // The inner block destroys both forms while the handler is still attached, so the log also
        // records the active form going away.
        TForm first(nullptr), second(nullptr);
        first.SetName("First");
        second.SetName("Second");
        first.Show();
        TestProcess();
        second.Show();
        TestProcess();
        // Activated through the window system, not by Show, so the screen has to learn of the
        // change from the window.
        WindowSystem().Activate(first.WindowHandle());
        TestProcess();
        WindowSystem().Activate(first.WindowHandle());   // already active: no news
        TestProcess();
        EXPECT_EQ(Screen->ActiveForm(), &first);
    }
    Screen->OnActiveFormChange = nullptr;
    // The forms go in reverse order. Second is not active when destroyed and adds nothing, then
    // First goes and leaves "none;".
    EXPECT_EQ(log.Log, "First;Second;First;none;");   // the active form's going leaves none
}

// A panel that wants its window before its form has one gets a single window, and the windowed
// controls on it show in the form (plain or MDI frame).
TEST(Forms, WindowedChildOfAPanelShowsWhenThePanelWantsItsWindowFirst)
{
    // The frame and the plain form lay out their client areas differently, so both are tried.
    for (TFormStyle style : {fsNormal, fsMDIForm}) {
        auto* frame = new TForm(nullptr);
        frame->SetFormStyle(style);
        frame->SetBounds(0, 0, 400, 300);
        auto* strip = new TPanel(frame);
        strip->SetParent(frame);
        strip->SetAlign(alBottom);
        strip->SetHeight(30);
        strip->SetBevelOuter(TPanelBevel::bvNone);
        auto* inner = new TPanel(frame);
        inner->SetParent(strip);
        inner->SetBevelOuter(TPanelBevel::bvNone);
        inner->SetColor(clRed);
        inner->SetBounds(10, 5, 50, 20);
        strip->HandleNeeded();   // the strip wants its window before the frame has one
        frame->Show();
        TestProcess();
        TBitmap shot;
        TestGrab(frame, shot);
        // the grab holds the frame's menu bar above the client area
        const Byte* row = shot.ScanLine(shot.Height() - frame->ClientHeight() + strip->Top() + 15);
        // A pixel takes four bytes, stored blue, green, red, so the three are read in reverse
        // order for RGB.
        EXPECT_EQ(RGB(row[30 * 4 + 2], row[30 * 4 + 1], row[30 * 4]), clRed) << "form style " << int(style);
        delete frame;
    }
}

TEST(Close, OnlyAFrameWithASystemMenuOffersTheCloseBox)
{
    struct TCase {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        bool CloseBox;
    };
    const TCase cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, true},
        {bsDialog, {biSystemMenu}, true},
        {bsDialog, {}, false},
        {bsSingle, {biMinimize, biMaximize}, false},   // no system menu, no boxes at all
        {bsToolWindow, {biSystemMenu}, true},
        {bsNone, {biSystemMenu}, false},
    };
    for (const TCase& c : cases) {
        TForm form(nullptr);
        THandlers h;
        form.OnClose = TCloseEvent(&h, &THandlers::Close);
        form.SetBorderStyle(c.Style);
        form.SetBorderIcons(c.Icons);
        form.Show();
        TestProcess();
        // The driver returns whether there was a close box to click. Without one, the form must
        // stay visible and the log stay empty.
        EXPECT_EQ(TestClickCloseBox(&form), c.CloseBox) << int(c.Style);
        EXPECT_EQ(form.Visible(), !c.CloseBox) << int(c.Style);
        EXPECT_EQ(h.Log, c.CloseBox ? "close;" : "") << int(c.Style);
    }
}

TEST(Close, BorderIconsChangedWhileHiddenReachTheWindow)
{
    TForm form(nullptr);
    form.SetFormStyle(fsStayOnTop);
    form.SetBorderIcons({});
    form.Show();
    TestProcess();
    EXPECT_FALSE(TestClickCloseBox(&form));
    form.Hide();
    form.SetBorderIcons({biSystemMenu});
    // Asked of the hidden form without showing it again, so the new icons must already have
    // reached its window.
    EXPECT_TRUE(TestClickCloseBox(&form));
}

TEST(Close, BorderIconsChangedWhileShownReachTheShownWindow)
{
    TForm form(nullptr);
    THandlers h;
    form.OnClose = TCloseEvent(&h, &THandlers::Close);
    form.SetBorderIcons({});
    form.Show();
    TestProcess();
    form.SetBorderIcons({biSystemMenu});
    TestProcess();
    // Changing the icons of a shown window must neither hide it nor look like a request to close
    // it.
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(h.Log, "");
    EXPECT_TRUE(TestClickCloseBox(&form));
    EXPECT_EQ(h.Log, "close;");
    // The close box hid the form, so it is shown again before the opposite change is tried.
    form.Show();
    TestProcess();
    form.SetBorderIcons({});
    TestProcess();
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(TestClickCloseBox(&form));
}

class THintLog : public TObject {
public:
    std::vector<String> Hints;
    // The hint is read during the event, as the next highlighted item replaces it.
    void Hint(TObject*) { Hints.push_back(Application->Hint()); }
};

TEST(Hints, TheHighlightedItemsLongHintReachesTheApplication)
{
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    TMenuItem* open = AddTop(menu, "&File", 0, "&Open");
    // The part before the bar is the short hint and the part after it the long one. Highlighting
    // the item passes on the long part.
    open->SetHint("Open|Opens a model file");
    TMenuItem* save = new TMenuItem(&form);
    save->SetCaption("&Save");
    save->SetHint("Saves the model");
    open->Parent()->Add(save);
    form.SetMenu(menu);
    form.Show();
    TestProcess();

    THintLog log;
    TNotifyEvent before = Application->OnHint;
    Application->OnHint = TNotifyEvent(&log, &THintLog::Hint);
    TestHighlightMenuItem(open);
    TestHighlightMenuItem(save);   // a hint without bar is its own long hint
    // A null item means that nothing is highlighted any more, which clears the hint. That is the
    // empty third entry.
    MenuItemSelected(nullptr);     // the menus close
    Application->OnHint = before;
    EXPECT_EQ(log.Hints, (std::vector<String>{"Opens a model file", "Saves the model", ""}));
    EXPECT_EQ(GetShortHint("Open|Opens a model file"), "Open");
    EXPECT_EQ(GetShortHint("Saves the model"), "Saves the model");
}

TEST(Icon, TheApplicationsIconReachesItsWindows)
{
    TIcon icon;
    icon.SetSize(32, 32);
    icon.Image().Canvas().FillRectColor(TRect{0, 0, 32, 32}, clNavy);
    Application->Icon().Assign(&icon);
    EXPECT_EQ(WindowSystem().ApplicationIconSize(), (TSize{32, 32}));
    // A size of zero takes the icon away, which also leaves none behind for later tests.
    Application->Icon().SetSize(0, 0);
    EXPECT_EQ(WindowSystem().ApplicationIconSize(), (TSize{0, 0}));
}

// Document windows inside a frame show the program's icon in their title bars, the ones open when
// the icon changes included.
TEST(Icon, DocumentWindowsShowTheApplicationsIcon)
{
    // Builds a plain square in one colour, so the icon can be found in a grab of the frame by
    // counting pixels.
    auto setIcon = [](TColor color) {
        TIcon icon;
        icon.SetSize(32, 32);
        icon.Image().Canvas().FillRectColor(TRect{0, 0, 32, 32}, color);
        for (Integer y = 0; y < 32; ++y)   // opaque: straight alpha 255
            for (Integer x = 0; x < 32; ++x) icon.Image().ScanLine(y)[x * 4 + 3] = 0xFF;
        Application->Icon().Assign(&icon);
    };
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 400, 300);
    TCustomForm* mainBefore = Application->MainForm();
    Application->SetMainForm(frame);
    frame->Show();
    // Counts the pixels that match the colour exactly. Pending messages are handled first, so
    // repainting is done before the grab.
    auto pixelsOf = [frame](TColor color) {
        TestProcess();
        TBitmap shot;
        TestGrab(frame, shot);
        int count = 0;
        for (Integer y = 0; y < shot.Height(); ++y) {
            const Byte* row = shot.ScanLine(y);
            for (Integer x = 0; x < shot.Width(); ++x)
                count += static_cast<TColor>(RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4])) == color;
        }
        return count;
    };
    setIcon(clFuchsia);
    auto* child = new TForm(frame);
    child->SetCaption("Doc");
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 200, 150);
    child->Show();
    EXPECT_GE(pixelsOf(clFuchsia), 100);   // a title-bar icon of at least 10 x 10 pixels
    // The document is already open, so its title bar has to be redrawn: the old colour must be
    // gone altogether and the new one present.
    setIcon(clLime);
    EXPECT_EQ(pixelsOf(clFuchsia), 0);
    EXPECT_GE(pixelsOf(clLime), 100);
    Application->SetMainForm(mainBefore);
    delete frame;
    Application->Icon().SetSize(0, 0);
}
