// What the window manager learns of the forms' windows, offscreen: the window each belongs to,
// whether it is a dialog, the boxes of its title bar; and how a form takes the window manager's
// close request.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtWindows.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/testing/Driver.h"

namespace {

struct TWindowManagerEnvironment : ::testing::Environment {
    void SetUp() override { TestInitialize(); }
};
const auto* const WindowManagerEnvironment = ::testing::AddGlobalTestEnvironment(new TWindowManagerEnvironment);

TWindowManagerHints Hints(TCustomForm* form) { return WindowManagerHints(form->WindowHandle()); }

std::string Describe(const TWindowManagerHints& h)
{
    std::string s = h.Owner ? "owner " + static_cast<TComponent*>(h.Owner)->Name().ToUtf8() : "no owner";
    for (const auto& [on, name] : {std::pair{h.Dialog, " dialog"}, {h.Modal, " modal"}, {h.Minimize, " min"},
                                   {h.Maximize, " max"}, {h.Close, " close"}})
        if (on) s += name;
    return s;
}

struct TFormFrame {
    TFormBorderStyle Style;
    TBorderIcons Icons;
};

TForm* NewForm(const char* name, const TFormFrame& frame)
{
    auto* form = new TForm(nullptr);
    form->SetName(name);
    form->SetBorderStyle(frame.Style);
    form->SetBorderIcons(frame.Icons);
    return form;
}

const TFormFrame Sizeable{bsSizeable, {biSystemMenu, biMinimize, biMaximize}};
const TFormFrame Dialog{bsDialog, {biSystemMenu}};

// Every kind of window as the program opens it: the main window alone; a modal window belongs
// to the window active when it opens (here, with none active offscreen, the main window), is a
// dialog and offers no minimise box; a window opened while a modal window is up belongs to that
// window.
TEST(WindowManagerHints, EveryKindOfWindowBelongsToTheWindowItOpensFrom)
{
    struct TCase {
        const char* What;
        TFormFrame Frame;
        bool Modal, FromModal;
        std::string Expected;
    } cases[] = {
        {"window", Sizeable, false, false, "no owner min max close"},
        {"dialog", Dialog, true, false, "owner Main dialog modal close"},
        {"sizeable modal", Sizeable, true, false, "owner Main dialog modal max close"},
        {"modal without boxes", {bsDialog, {}}, true, false, "owner Main dialog modal"},
        {"modal tool window", {bsToolWindow, {biSystemMenu}}, true, false, "owner Main modal close"},
        {"window from a dialog", Sizeable, false, true, "owner Outer dialog min max close"},
        {"dialog from a dialog", Dialog, true, true, "owner Outer dialog modal close"},
    };
    TForm* main = NewForm("Main", Sizeable);
    Application->SetMainForm(main);
    main->Show();
    TestProcess();
    EXPECT_EQ(Describe(Hints(main)), "no owner min max close");
    for (const TCase& c : cases) {
        TForm* window = NewForm("Window", c.Frame);
        TForm* outer = NewForm("Outer", Dialog);
        std::string seen;
        const auto open = [&] {
            if (c.Modal) {
                TestAnswerNextModal([&](TCustomForm* form) {
                    seen = Describe(Hints(form));
                    form->SetModalResult(mrOk);
                });
                window->ShowModal();
            } else {
                window->Show();
                TestProcess();
                seen = Describe(Hints(window));
                window->Hide();
            }
        };
        if (c.FromModal) {
            TestAnswerNextModal([&](TCustomForm*) {
                open();
                outer->SetModalResult(mrOk);
            });
            outer->ShowModal();
        } else {
            open();
        }
        EXPECT_EQ(seen, c.Expected) << c.What;
        delete window;
        delete outer;
        TestProcess();
    }
    // Closed, a modal window is again a window of its frame's kind.
    TForm* dialog = NewForm("Dialog", Sizeable);
    TestAnswerNextModal([](TCustomForm* form) { form->SetModalResult(mrOk); });
    dialog->ShowModal();
    dialog->Show();
    TestProcess();
    EXPECT_EQ(Describe(Hints(dialog)), "no owner min max close");
    delete dialog;
    delete main;
    TestProcess();
}

class TCloseLog : public TObject {
public:
    TCustomForm* Form = nullptr;
    std::string Log;
    bool AllowClose = true;
    // Refused once, the window stays up; the user then closes it again.
    void CloseQuery(TObject*, bool& canClose)
    {
        Log += "query;";
        canClose = AllowClose;
        if (!AllowClose) {
            AllowClose = true;
            PostMessage(Form, WM_CLOSE, 0, 0);
        }
    }
    void Close(TObject*, TCloseAction&) { Log += "close;"; }
};

// The window manager's close request cancels a modal window, with a close box or without one
// (the window manager may draw one anyway); the form's close query may still keep it up.  A
// window that is not modal and offers no close box stays.
TEST(CloseRequest, CancelsAModalWindowOfAnyFrame)
{
    const TFormFrame frames[] = {Dialog, {bsDialog, {}}, Sizeable, {bsSizeable, {}}, {bsSingle, {biMinimize}},
                                 {bsToolWindow, {}}, {bsNone, {}}};
    for (const TFormFrame& frame : frames) {
        for (const bool allow : {true, false}) {
            TForm* form = NewForm("Dialog", frame);
            TCloseLog log;
            log.Form = form;
            log.AllowClose = allow;
            form->OnCloseQuery = TCloseQueryEvent(&log, &TCloseLog::CloseQuery);
            form->OnClose = TCloseEvent(&log, &TCloseLog::Close);
            TestAnswerNextModal([&](TCustomForm* f) {
                TestRequestClose(f);
                if (f->ModalResult() != mrCancel) {
                    ADD_FAILURE() << "the request left the window up " << int(frame.Style);
                    f->SetModalResult(mrOk);
                }
            });
            EXPECT_EQ(form->ShowModal(), mrCancel) << int(frame.Style);
            EXPECT_EQ(log.Log, allow ? "query;close;" : "query;query;close;") << int(frame.Style);
            delete form;
            TestProcess();
        }
    }
    TForm* window = NewForm("Window", {bsDialog, {}});
    window->Show();
    TestProcess();
    TestRequestClose(window);
    EXPECT_TRUE(window->Visible());
    window->SetBorderIcons({biSystemMenu});
    TestRequestClose(window);
    EXPECT_FALSE(window->Visible());
    delete window;
    TestProcess();
}

}  // namespace
