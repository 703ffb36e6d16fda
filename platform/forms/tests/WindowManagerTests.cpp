// What the window manager learns of the forms' windows, offscreen: the window each belongs to,
// whether it is a dialog, the boxes of its title bar; and how a form takes the window manager's
// close request.
#include <gtest/gtest.h>

#include "platform/backend/qt/QtWindowSystem.h"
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
                                   {h.Maximize, " max"}, {h.Close, " close"}, {h.FixedSize, " fixed"}})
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
// window.  A window whose frame neither sizes nor maximises has a fixed size.
TEST(WindowManagerHints, EveryKindOfWindowBelongsToTheWindowItOpensFrom)
{
    struct TCase {
        const char* What;
        TFormFrame Frame;
        bool Modal, FromModal;
        std::string Expected;
    } cases[] = {
        {"window", Sizeable, false, false, "no owner min max close"},
        {"dialog", Dialog, true, false, "owner Main dialog modal close fixed"},
        {"sizeable modal", Sizeable, true, false, "owner Main dialog modal max close"},
        {"modal without boxes", {bsDialog, {}}, true, false, "owner Main dialog modal fixed"},
        {"modal tool window", {bsToolWindow, {biSystemMenu}}, true, false, "owner Main modal close fixed"},
        {"window from a dialog", Sizeable, false, true, "owner Outer dialog min max close"},
        {"dialog from a dialog", Dialog, true, true, "owner Outer dialog modal close fixed"},
        {"single frame", {bsSingle, {biSystemMenu, biMinimize}}, false, false, "no owner min close fixed"},
        {"single frame with maximise", {bsSingle, {biSystemMenu, biMaximize}}, false, false, "no owner max close"},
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

// Notes where the form's window is as the toolkit shows it.
class TShownPlaces : public QObject {
public:
    std::vector<QPoint> Places;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) Places.push_back(static_cast<QWidget*>(watched)->pos());
        return false;
    }
};

// Notes whether the form's window showed before the form heard of its showing.
class TOnShowLog : public TObject {
public:
    QWidget* Window = nullptr;
    bool ShownBefore = false;
    void OnShow(TObject*) { ShownBefore = Window->isVisible(); }
};

// A dialog centred on the main window, at (100, 80), 600 x 400, and whose window exists before it
// shows, as a modal window's does: it is told of its showing, then its window shows where it is
// centred, (300, 230) for 200 x 100, never first where its description put it (a desktop places a
// window moved once shown by its client area, its title bar above the place).
TEST(Showing, AFormsWindowShowsWhereTheFormIsPlaced)
{
    TForm* main = NewForm("Main", Sizeable);
    main->SetBounds(100, 80, 600, 400);
    Application->SetMainForm(main);
    main->Show();
    TestProcess();
    TForm* dialog = NewForm("Dialog", Dialog);
    dialog->SetBounds(0, 0, 200, 100);
    dialog->SetPosition(poMainFormCenter);
    dialog->HandleNeeded();
    TShownPlaces shown;
    dialog->WindowHandle()->Main->installEventFilter(&shown);
    TOnShowLog told;
    told.Window = dialog->WindowHandle()->Main;
    dialog->OnShow = TNotifyEvent(&told, &TOnShowLog::OnShow);
    TestAnswerNextModal([](TCustomForm* form) { form->SetModalResult(mrOk); });
    dialog->ShowModal();
    EXPECT_EQ(shown.Places, std::vector<QPoint>{QPoint(300, 230)});
    EXPECT_FALSE(told.ShownBefore);
    delete dialog;
    Application->SetMainForm(nullptr);
    delete main;
    TestProcess();
}

// The window system of a desktop whose toolkit draws the title bars, as Wayland's does, where
// every title needs a window 320 pixels wide.
struct TToolkitTitleBars : qtbackend::TQtWindowSystem {
    Integer TitleBarWidth(const String&) override { return 320; }
};

// Where the toolkit draws the title bars, a window narrower than its title is made as wide as the
// title needs as it first shows; where the window manager draws them, as it does here offscreen,
// every window keeps its width.  A window without a title bar, or a document window, keeps it too.
TEST(TitleBar, AWindowNarrowerThanItsTitleIsWidenedWhereTheToolkitDrawsTheBar)
{
    struct Case {
        TFormBorderStyle Style;
        Integer Width;
        Integer ToolkitWidth;   // the window manager's is the width
    };
    const Case cases[] = {{bsDialog, 200, 320}, {bsDialog, 320, 320}, {bsDialog, 400, 400}, {bsSingle, 150, 320},
                          {bsSizeable, 319, 320}, {bsToolWindow, 100, 320}, {bsNone, 200, 200}};
    TWindowSystem& windowManager = WindowSystem();
    TToolkitTitleBars toolkit;
    for (const bool toolkitBars : {false, true}) {
        RegisterWindowSystem(toolkitBars ? static_cast<TWindowSystem*>(&toolkit) : &windowManager);
        for (const Case& c : cases) {
            TForm* form = NewForm("Narrow", {c.Style, {biSystemMenu}});
            form->SetCaption("General Informations");
            form->SetBounds(30, 40, c.Width, 120);
            form->Show();
            TestProcess();
            const Integer expected = toolkitBars ? c.ToolkitWidth : c.Width;
            EXPECT_EQ(form->Width(), expected) << int(c.Style) << " " << c.Width << " toolkit " << toolkitBars;
            EXPECT_EQ(form->WindowHandle()->Outer->width(), expected);
            EXPECT_EQ(form->Left(), 30);
            EXPECT_EQ(form->Height(), 120);
            delete form;
            TestProcess();
        }
    }
    RegisterWindowSystem(&windowManager);
}

// The title bar the toolkit draws needs the title's width at 14 pixels and 158 more for its boxes;
// offscreen the window manager's bars take any title.
TEST(TitleBar, TheToolkitsBarNeedsTheTitleAndRoomForItsBoxes)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    for (const char* title : {"", "Dam", "General Informations", "Incremental Load Analysis - Output Options"}) {
        EXPECT_EQ(qtbackend::ToolkitTitleBarWidth(QString::fromUtf8(title)),
                  QFontMetrics(font).horizontalAdvance(QString::fromUtf8(title)) + 158)
            << title;
        EXPECT_EQ(WindowSystem().TitleBarWidth(title), 0) << title;
    }
}

}  // namespace
