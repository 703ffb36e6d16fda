// The Qt back end's own translations: keys between virtual-key codes and the toolkit's, toolkit
// mouse events into client-coordinate messages past a window's frame, wheel turns into whole
// notches, the layer's cursors into the toolkit's shapes, the surface of an owner-drawn window
// shown pixel for pixel, a form's frame into the toolkit window's flags, the pointer entering and
// leaving tool buttons, the pictures of buttons and menu items at both sizes, and the lines of a
// message box.
#include <gtest/gtest.h>

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>
#include <QStyleOptionTitleBar>
#include <QTextBrowser>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

#include <fontconfig/fontconfig.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/backend/qt/QtWindows.h"
#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/rtl/FileSys.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/stdctrls/Menus.h"
#include "platform/stdctrls/ToolBar.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ScriptTexts.h"

using namespace qtbackend;

// A rectangle as left, top, right, bottom in a failure's message.
void PrintTo(const TRect& r, std::ostream* out) { *out << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom; }
void PrintTo(const TPoint& p, std::ostream* out) { *out << p.X << ", " << p.Y; }
void PrintTo(const QPoint& p, std::ostream* out) { *out << p.x() << ", " << p.y(); }
void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }

namespace {

// The toolkit's style hints follow the desktop; its flash time is a whole blink, lit and dark.
// Under the test driver the toolkit's carets do not blink, whatever the desktop's flash time.
TEST(QtBackend, TheDesktopsSettingsAreTheToolkitsStyleHints)
{
    TestInitialize();
    QStyleHints* hints = QGuiApplication::styleHints();
    EXPECT_EQ(hints->cursorFlashTime(), 0);
    hints->setCursorFlashTime(1060);   // a desktop's
    RegisterQtDesktopSettings();
    const TDesktopSettings settings = DesktopSettings();
    EXPECT_EQ(settings.DoubleClickTime, static_cast<Cardinal>(hints->mouseDoubleClickInterval()));
    EXPECT_EQ(settings.CaretBlinkTime, 530u);
    EXPECT_EQ(settings.KeyboardSpeed, KeyboardSpeedStep(hints->keyboardAutoRepeatRate()));
    EXPECT_EQ(settings.WheelScrollLines, hints->wheelScrollLines());
    EXPECT_EQ(settings.KeyboardDelay, TDesktopSettings().KeyboardDelay);
    EXPECT_EQ(settings.DoubleClickWidth, hints->mouseDoubleClickDistance());
    EXPECT_EQ(settings.DragWidth, hints->startDragDistance());
    // without an X server (offscreen) the screen saver and the bell are the classic desktop's
    EXPECT_EQ(settings.ScreenSaveTimeout, 0);
    EXPECT_FALSE(settings.ScreenSaveActive);
    EXPECT_TRUE(settings.WarningBeep);
    // without an X server no setting and no lock key is taken, and the lock keys are not told
    TDesktopSettings faster = settings;
    faster.KeyboardSpeed = 31;
    EXPECT_FALSE(WriteDesktopSettings(faster));
    bool on = false;
    for (TLockKey key : {TLockKey::CapsLock, TLockKey::NumLock, TLockKey::ScrollLock}) {
        EXPECT_FALSE(DesktopLockKey(key, on));
        EXPECT_FALSE(WriteDesktopLockKey(key, true));
    }
    RegisterDesktopSettings(nullptr);
    StopToolkitCaretBlink();
}

// Screen fonts are smoothed as fontconfig sets up a font asked for without qualities: a
// configuration that turns antialiasing off, and one that turns it on.
TEST(QtBackend, FontSmoothingIsFontconfigs)
{
    TestInitialize();
    RegisterQtDesktopSettings();
    FcConfig* saved = FcConfigReference(nullptr);
    for (bool smooth : {false, true}) {
        const std::string xml = std::string("<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\">"
                                             "<edit name=\"antialias\" mode=\"assign\"><bool>") +
                                (smooth ? "true" : "false") + "</bool></edit></match></fontconfig>";
        FcConfig* config = FcConfigCreate();
        ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue));
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);   // the current configuration keeps its own reference
        EXPECT_EQ(DesktopSettings().FontSmoothing, smooth);
    }
    FcConfigSetCurrent(saved);
    FcConfigDestroy(saved);
    RegisterDesktopSettings(nullptr);
    EXPECT_FALSE(DesktopSettings().FontSmoothing);   // the classic desktop draws plain text
}

TEST(QtBackend, KeysTranslateBothWays)
{
    struct Case {
        Word vk;
        int qt;
    } cases[] = {
        {'A', Qt::Key_A},          {'Z', Qt::Key_Z},           {'0', Qt::Key_0},         {'9', Qt::Key_9},
        {VK_RETURN, Qt::Key_Return}, {VK_ESCAPE, Qt::Key_Escape}, {VK_TAB, Qt::Key_Tab},  {VK_BACK, Qt::Key_Backspace},
        {VK_DELETE, Qt::Key_Delete}, {VK_INSERT, Qt::Key_Insert}, {VK_HOME, Qt::Key_Home}, {VK_END, Qt::Key_End},
        {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown}, {VK_LEFT, Qt::Key_Left}, {VK_RIGHT, Qt::Key_Right},
        {VK_UP, Qt::Key_Up},       {VK_DOWN, Qt::Key_Down},    {VK_F1, Qt::Key_F1},      {VK_F12, Qt::Key_F12},
        {VK_F13, Qt::Key_F13},     {VK_F18, Qt::Key_F18},      {VK_F24, Qt::Key_F24},    {VK_SPACE, Qt::Key_Space},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtFromVk(c.vk), c.qt) << c.vk;
        EXPECT_EQ(KeypadModifierOf(c.vk), Qt::NoModifier) << c.vk;
        EXPECT_EQ(VkFromQt(c.qt, Qt::NoModifier), c.vk) << c.vk;
    }
    // The keypad's decimal key, "." or "," as the keyboard's layout has it, is a key of its own;
    // the keypad's digits are the digits.
    const struct {
        int qt;
        Qt::KeyboardModifiers modifiers;
        Word vk;
    } keypad[] = {
        {Qt::Key_Period, Qt::KeypadModifier, VK_DECIMAL}, {Qt::Key_Comma, Qt::KeypadModifier, VK_DECIMAL},
        {Qt::Key_Period, Qt::NoModifier, VK_OEM_PERIOD},  {Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA},
        {Qt::Key_5, Qt::KeypadModifier, '5'},
    };
    for (const auto& k : keypad) EXPECT_EQ(VkFromQt(k.qt, k.modifiers), k.vk) << k.qt << " " << k.modifiers.toInt();
    EXPECT_EQ(QtFromVk(VK_DECIMAL), Qt::Key_Period);
    EXPECT_EQ(KeypadModifierOf(VK_DECIMAL), Qt::KeypadModifier);
}

// A window with a sunken frame of two pixels that notes its presses and wheel turns ("v" up
// and down, "h" sideways, with the turn's delta) and paints a pattern.
class TFramed : public TCustomControl {
public:
    explicit TFramed(TComponent* o) : TCustomControl(o) {}
    std::string Log, Wheel;

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_MOUSEWHEEL || message.Msg == WM_MOUSEHWHEEL)
            Wheel += (message.Msg == WM_MOUSEWHEEL ? "v" : "h") + std::to_string(HiSmall(message.WParam)) + ";";
        TCustomControl::WndProc(message);
    }
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void MouseDown(TMouseButton, TShiftState shift, Integer x, Integer y) override
    {
        Log += std::to_string(x) + "," + std::to_string(y) + (shift.Contains(ssShift) ? " shift;" : ";");
    }
    // a blue cell at (3, 2) on white
    void Paint() override
    {
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        Canvas().SetPixel(3, 2, clBlue);
    }
};

struct QtBackendForm : ::testing::Test {
    TForm* Form = nullptr;
    TFramed* Framed = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 120);
        Framed = new TFramed(Form);
        Framed->SetBounds(20, 20, 60, 40);
        Framed->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    QWidget* Widget(TWinControl* c) { return c->WindowHandle()->W; }
};

// The form shown at 0 ms of a test's clock.
struct QtBackendFormOnClock : QtBackendForm {
    TTestClock Clock;
    // The clock moves on, and what falls due meanwhile is handled.
    void After(Cardinal milliseconds)
    {
        Clock.Advance(milliseconds);
        TestProcess();
    }
};

// A control freed alone leaves its parent's window at once; a form freed with its windows takes
// them with its own: either way no toolkit widget is left behind.
TEST(QtBackend, FreedWindowsLeaveNoWidgetBehind)
{
    TestInitialize();
    TestProcess();
    const qsizetype before = QApplication::allWidgets().size();
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    std::vector<TEdit*> edits;
    for (Integer i = 0; i < 3; ++i) {
        edits.push_back(new TEdit(form));
        edits.back()->SetParent(panel);
    }
    form->Show();
    TestProcess();
    QWidget* panelWidget = panel->WindowHandle()->W;
    const qsizetype children = panelWidget->findChildren<QWidget*>().size();
    QPointer<QWidget> edit = edits[1]->WindowHandle()->W;
    delete edits[1];
    TestProcess();
    EXPECT_TRUE(edit.isNull());
    EXPECT_LT(panelWidget->findChildren<QWidget*>().size(), children);
    delete form;
    TestProcess();
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

// A text the program writes into an edit that is not being edited shows from its start (the toolkit
// scrolls its text to the caret), the caret before its first character, however much wider than the
// edit; the edit being edited has the caret after the text, as the toolkit puts it.
TEST_F(QtBackendForm, AnEditNotBeingEditedShowsATextWrittenIntoItFromItsStart)
{
    auto* edit = new TEdit(Form);
    edit->SetBounds(100, 20, 60, 21);
    edit->SetParent(Form);
    auto* other = new TEdit(Form);
    other->SetBounds(100, 60, 60, 21);
    other->SetParent(Form);
    TestProcess();
    other->SetFocus();
    TestProcess();
    auto* line = qobject_cast<QLineEdit*>(Widget(edit));
    ASSERT_NE(line, nullptr);
    edit->SetText("1234567890123456789012345");
    EXPECT_EQ(line->cursorPosition(), 0);
    edit->SetFocus();
    TestProcess();
    edit->SetText("98765432109876543210");
    EXPECT_EQ(line->cursorPosition(), 20);
}

// A hint at a field takes no press: the desktop gives a press on it to the window beneath, the
// field's or another's.  The form's window takes its own.
TEST_F(QtBackendForm, AHintTakesNoMouseInput)
{
    auto* edit = new TEdit(Form);
    edit->SetBounds(100, 20, 60, 21);
    edit->SetParent(Form);
    TestProcess();
    Application->ShowControlHint(edit, "\u201Ca\u201D is not taken here");
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Visible());
    EXPECT_TRUE(hint->WindowHandle()->W->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(Widget(edit)->window()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    Application->CancelHint();
}

// F4 and Alt+Down drop a date picker's calendar down, the date untouched; Down alone steps it.
TEST_F(QtBackendForm, TheCalendarKeysDropADatePickersCalendarDown)
{
    auto* picker = new TDateTimePicker(Form);
    picker->SetBounds(100, 20, 186, 21);
    picker->SetParent(Form);
    TestProcess();
    picker->SetFocus();
    TestProcess();
    struct Case {
        Word key;
        TShiftState shift;
        bool calendar;
    };
    const TDateTime day = 43956;   // 5 May 2020
    const Case cases[] = {{VK_DOWN, {ssAlt}, true}, {VK_F4, {}, true}, {VK_DOWN, {}, false}};
    for (const Case& c : cases) {
        picker->SetDate(day);
        TestPressKey(picker, c.key, c.shift);
        QWidget* calendar = QApplication::activePopupWidget();
        EXPECT_EQ(calendar != nullptr, c.calendar) << c.key;
        EXPECT_EQ(picker->Date() == day, c.calendar) << c.key;
        if (calendar) calendar->close();
        TestProcess();
    }
}

TEST_F(QtBackendForm, ToolkitMousePressesArriveInClientCoordinatesPastTheFrame)
{
    ASSERT_EQ(Framed->BorderWidthNC(), 2);
    QWidget* w = Widget(Framed);
    const QPoint local(7, 5);   // the frame is two pixels: client (5, 3)
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(Framed->Log, "5,3 shift;");
}

// A window manager that places a window without telling (weston's, of the windows of its X
// server) leaves the toolkit believing the window where the program asked for it, here 150 pixels
// left of and 90 above where it is.  A press, in the screen's own coordinates, tells where the
// window is and reaches the control under the pointer; the toolkit keeps that place, and the
// form's bounds, its controls' places on the screen and a hint under a control follow it.  The
// pointer coming onto the window tells it too, taken a moment later: not where the window manager
// tells of the window meanwhile, as it does of a window it maximises.
TEST_F(QtBackendFormOnClock, TheToolkitKeepsThePlaceOfAWindowThatThePointerTellsIt)
{
    QWidget* top = Widget(Framed)->window();
    QWindow* window = top->windowHandle();
    const auto afterThePause = [this] { After(ScreenPlacePause); };
    afterThePause();   // since the form was shown
    const QPoint believed = top->mapToGlobal(QPoint(0, 0));
    const TRect bounds = Form->BoundsRect();
    const TPoint client = Framed->ClientToScreen({0, 0});
    const QPointF at = QPointF(Widget(Framed)->mapTo(top, QPoint(7, 5)));   // client (5, 3) past the frame
    const QPointF screen = QPointF(believed + QPoint(150, 90)) + at;
    QMouseEvent press(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, screen, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    TestProcess();
    EXPECT_EQ(Framed->Log, "5,3;");
    EXPECT_EQ(top->mapToGlobal(QPoint(0, 0)), believed + QPoint(150, 90));
    EXPECT_EQ(Form->BoundsRect(), TRect(bounds.Left + 150, bounds.Top + 90, bounds.Right + 150, bounds.Bottom + 90));
    EXPECT_EQ(Framed->ClientToScreen({0, 0}), TPoint(client.X + 150, client.Y + 90));
    Application->ShowControlHint(Framed, "under the control");
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Visible());
    const QPoint shown = hint->WindowHandle()->Outer->pos();
    EXPECT_EQ(TPoint(shown.x(), shown.y()), Framed->ClientToScreen({0, Framed->Height()}));
    Application->CancelHint();
    const QPointF in(30, 30);
    const QPoint placed = top->mapToGlobal(QPoint(0, 0));
    QEnterEvent enter(in, in, QPointF(placed + QPoint(20, 10)) + in);
    QApplication::sendEvent(window, &enter);
    EXPECT_EQ(top->mapToGlobal(QPoint(0, 0)), placed);
    afterThePause();
    EXPECT_EQ(top->mapToGlobal(QPoint(0, 0)), placed + QPoint(20, 10));
    QEnterEvent enterBeforeMaximised(in, in, QPointF(placed + QPoint(60, 40)) + in);
    QApplication::sendEvent(window, &enterBeforeMaximised);
    top->setWindowState(Qt::WindowMaximized);
    TestProcess();
    const QPoint maximised = top->mapToGlobal(QPoint(0, 0));
    afterThePause();
    EXPECT_EQ(top->mapToGlobal(QPoint(0, 0)), maximised);
    EXPECT_EQ(top->windowState(), Qt::WindowMaximized);
}

// A press on a window the window manager told of a moment ago is told before the window
// manager's word of a new place, as on a window just shown, maximised or restored: the place it
// tells is not taken at once, and not at all once the window manager tells of the window
// meanwhile; without its word it is taken when the pause is over.  Here the form was shown at 0 ms.
TEST_F(QtBackendFormOnClock, APressSoonAfterTheWindowManagersWordTakesItsPlaceOnlyAfterAPause)
{
    QWidget* top = Widget(Framed)->window();
    QWindow* window = top->windowHandle();
    const QPoint believed = top->mapToGlobal(QPoint(0, 0));
    const QPointF at(30, 30);
    const auto press = [&](QPoint place) {
        QMouseEvent down(QEvent::MouseButtonPress, at, QPointF(place) + at, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, QPointF(place) + at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &up);
        TestProcess();
    };
    const auto placeNow = [&] { return top->mapToGlobal(QPoint(0, 0)); };

    After(100);
    press(believed + QPoint(150, 90));
    EXPECT_EQ(placeNow(), believed);
    After(100);
    top->move(top->pos() + QPoint(30, 20));   // the window manager's word
    TestProcess();
    After(ScreenPlacePause);
    EXPECT_EQ(placeNow(), believed + QPoint(30, 20));

    top->move(top->pos() + QPoint(5, 5));
    TestProcess();
    After(ScreenPlacePause - 1);
    press(believed + QPoint(45, 35));
    EXPECT_EQ(placeNow(), believed + QPoint(35, 25));
    After(ScreenPlacePause - 1);
    EXPECT_EQ(placeNow(), believed + QPoint(35, 25));
    After(1);
    EXPECT_EQ(placeNow(), believed + QPoint(45, 35));

    After(ScreenPlacePause);
    press(believed + QPoint(60, 50));
    EXPECT_EQ(placeNow(), believed + QPoint(60, 50));
}

// A memo wraps at word boundaries, and anywhere while its text holds a word of more than a
// thousand letters, which the toolkit would otherwise lay out in time growing with the square of
// the word: set, replaced, typed into and pasted into.  The form with a memo of words and one of
// a long word is in build/screenshots.
TEST_F(QtBackendForm, AMemoOfAWordLongerThanAThousandLettersWrapsAnywhere)
{
    auto* memo = new TMemo(Form);
    memo->SetParent(Form);
    memo->SetBounds(10, 10, 150, 80);
    TestProcess();
    auto* widget = qobject_cast<QTextEdit*>(Widget(memo));
    ASSERT_NE(widget, nullptr);
    const String word1000(std::string(1000, 'a')), word1001(std::string(1001, 'a'));
    struct Case {
        String Text;
        QTextOption::WrapMode Mode;
    } cases[] = {
        {"a dam of concrete", QTextOption::WrapAtWordBoundaryOrAnywhere},
        {word1000 + " " + word1000, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"first line\r\n" + word1001, QTextOption::WrapAnywhere},
        {String(std::string(250000, 'x')), QTextOption::WrapAnywhere},
        {"short again", QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    for (const Case& c : cases) {
        memo->SetText(c.Text);
        EXPECT_EQ(widget->wordWrapMode(), c.Mode) << c.Text.Length();
    }
    memo->SetText(word1000);
    memo->SetSelStart(1000);
    memo->SetSelText("b");
    EXPECT_EQ(widget->wordWrapMode(), QTextOption::WrapAnywhere);
    memo->SetText(word1000);
    memo->SetSelStart(1000);
    TestTypeText(memo, "b");
    EXPECT_EQ(memo->Text(), word1000 + "b");
    EXPECT_EQ(widget->wordWrapMode(), QTextOption::WrapAnywhere);

    memo->SetBounds(10, 10, 85, 80);
    auto* words = new TMemo(Form);
    words->SetParent(Form);
    words->SetBounds(100, 10, 85, 80);
    words->SetText("The crack opens along the lift joint under the flood load");
    TBitmap picture;
    TestScreenshot(Form, "platform-memos-of-words-and-of-a-long-word", picture);
}

// A touchpad or a fine wheel turns by parts of a notch (120): each window adds up what it is
// turned by, up and down apart from sideways, and hears of whole notches only.  The toolkit
// counts a sideways turn positive to the left, the window hears it positive to the right.
TEST_F(QtBackendForm, WheelTurnsAddUpPerWindowIntoWholeNotches)
{
    auto* other = new TFramed(Form);
    other->SetBounds(100, 20, 60, 40);
    other->SetParent(Form);
    TestProcess();
    struct Step {
        TFramed* Window;
        QPoint Angle;   // the toolkit's turn, sent Times times
        int Times;
        const char* Heard;
    };
    const Step steps[] = {
        {Framed, {0, 15}, 7, ""},   // 105
        {Framed, {0, 15}, 1, "v120;"},
        {Framed, {0, -3}, 40, "v-120;"},
        {Framed, {0, 100}, 1, ""},
        {Framed, {0, -30}, 1, ""},   // 70
        {Framed, {0, 50}, 1, "v120;"},
        {Framed, {0, 300}, 1, "v240;"},   // 60 left over
        {Framed, {0, 0}, 5, ""},
        {other, {0, 60}, 1, ""},           // the other window's own 60
        {Framed, {0, 60}, 1, "v120;"},
        {Framed, {15, 0}, 8, "h-120;"},    // to the left
        {Framed, {-60, 60}, 1, ""},
        {Framed, {-60, 60}, 1, "v120;h120;"},
        {other, {0, 60}, 1, "v120;"},
    };
    for (const Step& s : steps) {
        QWidget* w = Widget(s.Window);
        const QPoint local(10, 10);
        Framed->Wheel.clear();
        other->Wheel.clear();
        for (int i = 0; i < s.Times; ++i) {
            QWheelEvent turn(QPointF(local), QPointF(w->mapToGlobal(local)), QPoint(), s.Angle, Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &turn);
        }
        EXPECT_EQ(s.Window->Wheel, s.Heard) << "step " << (&s - steps);
        EXPECT_EQ((s.Window == Framed ? other : Framed)->Wheel, "") << "step " << (&s - steps);
    }
}

// A window manager moves and maximises a top-level window itself: the form follows, and keeps
// its normal placement for when it is restored.
TEST_F(QtBackendForm, AFormFollowsTheWindowManagersMovesAndKeepsItsNormalPlacement)
{
    QWidget* frame = Form->WindowHandle()->Outer;
    ASSERT_TRUE(frame->isWindow());
    Form->SetBounds(40, 30, 200, 120);
    EXPECT_EQ(frame->pos(), QPoint(40, 30));   // the frame's corner, as a window manager places it
    frame->move(70, 50);
    TestProcess();
    EXPECT_EQ(Form->BoundsRect(), TRect(70, 50, 270, 170));
    frame->setWindowState(Qt::WindowMaximized);
    TestProcess();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(Form->NormalBounds(), TRect(70, 50, 270, 170));
    frame->setWindowState(Qt::WindowNoState);
    TestProcess();
    EXPECT_EQ(Form->WindowState(), wsNormal);
    EXPECT_EQ(Form->BoundsRect(), TRect(70, 50, 270, 170));
    EXPECT_EQ(Form->NormalBounds(), Form->BoundsRect());
}

// The user moves a window to (5, 12) and the window manager maximises it, telling the window its
// new state before its new geometry or after: the window keeps that place and its size as its
// normal placement, a window that nearly fills the screen (4 pixels narrower, 24 lower) too.
TEST_F(QtBackendForm, AWindowMaximisedKeepsThePlaceTheUserMovedItToNearlyFillingTheScreenOrNot)
{
    QWidget* frame = Form->WindowHandle()->Outer;
    const QRect area = frame->screen()->availableGeometry(), outer = frame->frameGeometry(), inner = frame->geometry();
    // the window's geometry maximised: the area inside the frame that fills it
    const QRect maximised = area.marginsRemoved({inner.left() - outer.left(), inner.top() - outer.top(),
                                                 outer.right() - inner.right(), outer.bottom() - inner.bottom()});
    const struct {
        const char* What;
        QSize Size;
        bool GeometryFirst;
    } cases[] = {
        {"small, state first", {200, 120}, false},
        {"small, geometry first", {200, 120}, true},
        {"nearly filling, state first", area.size() - QSize(4, 24), false},
        {"nearly filling, geometry first", area.size() - QSize(4, 24), true},
    };
    for (const auto& c : cases) {
        Form->SetBounds(2, 0, c.Size.width(), c.Size.height());
        TestProcess();
        frame->move(5, 12);
        TestProcess();
        if (c.GeometryFirst) {
            frame->setGeometry(maximised);
            TestProcess();
        }
        frame->setWindowState(Qt::WindowMaximized);
        TestProcess();
        EXPECT_EQ(Form->NormalBounds(), Bounds(5, 12, c.Size.width(), c.Size.height())) << c.What;
        frame->setWindowState(Qt::WindowNoState);
        TestProcess();
    }
}

TEST_F(QtBackendForm, CursorsBecomeTheToolkitsShapes)
{
    QWidget* w = Widget(Framed);
    struct Case {
        TCursor cursor;
        Qt::CursorShape shape;
    } cases[] = {
        {crHandPoint, Qt::PointingHandCursor}, {crIBeam, Qt::IBeamCursor},  {crSizeWE, Qt::SizeHorCursor},
        {crSizeAll, Qt::SizeAllCursor},        {crHourGlass, Qt::WaitCursor}, {crCross, Qt::CrossCursor},
    };
    for (const Case& c : cases) {
        Framed->SetCursor(c.cursor);
        TestMouseMove(Framed, 10, 10);
        EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor)) << c.cursor;
        EXPECT_EQ(w->cursor().shape(), c.shape) << c.cursor;
    }
    // no cursor of its own: the toolkit's default
    Framed->SetCursor(crDefault);
    TestMouseMove(Framed, 10, 10);
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
}

TEST_F(QtBackendForm, TheSurfaceIsShownPixelForPixel)
{
    const QImage shown = Widget(Framed)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), 60);
    ASSERT_EQ(shown.height(), 40);
    // the blue cell at client (3, 2) sits past the two-pixel frame
    EXPECT_EQ(QColor(shown.pixel(5, 4)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(4, 4)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QC(clBtnShadow));   // the frame's outer dark line
}

// Asks for a message box, a file dialog and a print dialog as a window shows, and notes the
// window each belongs to and whether the window showing is on the screen, closing it at once.
struct TDialogsOnShow : TObject {
    QWidget* Showing = nullptr;
    std::vector<QWidget*> Owners;
    std::vector<bool> Shown;
    void OnShow(TObject*)
    {
        const auto noteAndClose = [this] {
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    Owners.push_back(dialog ? dialog->parentWidget() : nullptr);
                    Shown.push_back(Showing->isVisible());
                    if (dialog) dialog->reject();
                },
                Qt::QueuedConnection);
        };
        noteAndClose();
        WindowSystem().MessageBox("Dorvane", "Written", TMessageBoxIcon::Information, {1}, 1);
        noteAndClose();
        TFileDialogRequest request;
        request.Save = true;
        WindowSystem().FileDialog(request);
        noteAndClose();
        TWindowSystem::TPrintChoice choice;
        WindowSystem().PrintDialog(choice);
    }
};

// A main window on the screen and a window that stays on top, to be shown modally over it.
struct QtBackendModalOnTop : ::testing::Test {
    std::unique_ptr<TForm> Main, Modal;
    TDialogsOnShow Dialogs;
    void SetUp() override
    {
        TestInitialize();
        Main = std::make_unique<TForm>(nullptr);
        Main->Show();
        TestProcess();
        Modal = std::make_unique<TForm>(nullptr);
        Modal->SetFormStyle(fsStayOnTop);
    }
};

// What the program asks or tells as a modal window that stays on top shows (from its OnShow) is
// never under that window: a message box, a file dialog and a print dialog show before it.
TEST_F(QtBackendModalOnTop, DialogsAskedAsAModalWindowShowsAreNotUnderIt)
{
    Modal->HandleNeeded();
    Dialogs.Showing = Modal->WindowHandle()->Outer;
    Modal->OnShow = TNotifyEvent(&Dialogs, &TDialogsOnShow::OnShow);
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    Modal->ShowModal();
    EXPECT_EQ(Dialogs.Owners.size(), 3u);
    EXPECT_EQ(Dialogs.Shown, (std::vector<bool>{false, false, false}));
}

// A dialog asked while a modal window is on top but not active (the desktop gave the keyboard
// to another window) belongs to the modal window, which the window manager keeps it above.
TEST_F(QtBackendModalOnTop, DialogsBelongToTheModalWindowOnTop)
{
    TestAnswerNextModal([&](TCustomForm* form) {
        QWidget* window = form->WindowHandle()->Outer;
        Dialogs.Showing = window;
        Main->WindowHandle()->Outer->activateWindow();
        TestProcess();
        Dialogs.OnShow(nullptr);
        EXPECT_EQ(Dialogs.Owners, (std::vector<QWidget*>{window, window, window}));
        form->Close();
    });
    Modal->ShowModal();
}

// A window given a size beyond what its surface may hold (as a damaged form description gives
// one) is given the surface's bounds in the toolkit, which keeps all of a window's pixels to show
// and to grab it: a form of each kind, a window on it, and a grab of each stay small.  A form,
// whose pixels the toolkit keeps apart, holds no more than eight screens' pixels or 2^22, the more
// of the two (on the test's small screen, less than 2^25), a window in it no more than 2^25: the
// height is cut.
TEST(QtBackend, AWindowOfHugeBoundsIsNoLargerInTheToolkitThanItsSurface)
{
    TestInitialize();
    const TRect screen = WindowSystem().ScreenRect();
    const Int64 own = std::max(8 * Int64(screen.Width()) * screen.Height(), Int64(1) << 22);
    ASSERT_LT(own, Int64(1) << 25);
    const Integer ownHigh = static_cast<Integer>(own / 32768);
    struct Case {
        TFormBorderStyle Style;
        Integer Width, Height;
        QSize Toolkit, InForm;
    } cases[] = {
        {bsSizeable, 320999999, 30, {32768, 30}, {32768, 30}},
        {bsSizeable, 40, 999999240, {40, 32768}, {40, 32768}},
        {bsDialog, 40000, 20, {32768, 20}, {32768, 20}},
        {bsSizeable, 320999999, 999999240, {32768, ownHigh}, {32768, 1024}},
        {bsDialog, -5, 0, {1, 1}, {1, 1}},
        {bsSizeable, 200, 120, {200, 120}, {200, 120}},
    };
    const auto sides = [](QSize size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); };
    const auto grabbed = [](TWinControl* window) {
        TBitmap picture;
        TestGrab(window, picture);
        return QSize(picture.Width(), picture.Height());
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.Width) + " x " + std::to_string(c.Height);
        auto* form = new TForm(nullptr);
        form->SetBorderStyle(c.Style);
        form->SetBounds(0, 0, c.Width, c.Height);
        auto* framed = new TFramed(form);
        framed->SetBounds(0, 0, c.Width, c.Height);
        framed->SetParent(form);
        form->Show();
        TestProcess();
        EXPECT_EQ(sides(form->WindowHandle()->Outer->size()), sides(c.Toolkit)) << name;
        EXPECT_EQ(sides(framed->WindowHandle()->Outer->size()), sides(c.InForm)) << name;
        EXPECT_EQ(sides(grabbed(form)), sides(c.Toolkit)) << name;
        EXPECT_EQ(sides(grabbed(framed)), sides(c.InForm)) << name;
        delete form;
        TestProcess();
    }
}

// The pointer entering a tool button shows its long hint as the application's hint; leaving
// it, for another button or for nothing, takes the hint back.
TEST_F(QtBackendForm, ToolButtonHintsLastWhileThePointerIsOnTheButton)
{
    auto* bar = new TToolBar(Form);
    bar->SetParent(Form);
    for (const char* hint : {"Open|Opens a dam model", "Save|Saves the model"}) {
        auto* button = new TToolButton(Form);
        button->SetCaption(Copy(hint, 1, 4));
        button->SetHint(hint);
        button->SetToolBar(bar);
    }
    TestProcess();
    std::vector<QToolButton*> buttons;   // the bar's own extension button has no action
    for (QToolButton* b : Widget(bar)->findChildren<QToolButton*>())
        if (b->defaultAction()) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    const auto enter = [](QWidget* w) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))));
        QApplication::sendEvent(w, &e);
    };
    const auto leave = [](QWidget* w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    enter(buttons[0]);
    EXPECT_EQ(Application->Hint(), "Opens a dam model");
    leave(buttons[0]);
    EXPECT_EQ(Application->Hint(), "");
    enter(buttons[1]);
    EXPECT_EQ(Application->Hint(), "Saves the model");
    leave(buttons[1]);
    enter(buttons[0]);
    EXPECT_EQ(Application->Hint(), "Opens a dam model");
    leave(buttons[0]);
    EXPECT_EQ(Application->Hint(), "");
}

// The pictures of tool buttons and menu items reach the toolkit with their versions drawn at twice
// the size: a screen of two device pixels per pixel shows those pixels, not the small picture
// scaled up; one pixel per pixel shows the small picture as before.
TEST_F(QtBackendForm, ButtonAndMenuIconsCarryThePicturesDrawnAtTwiceTheSize)
{
    auto* images = new TImageList(Form);
    images->SetWidth(4);
    images->SetHeight(4);
    TBitmap strip(4, 4), strip2x(8, 8);
    strip.Canvas().FillRectColor(TRect{0, 0, 4, 4}, clFuchsia);
    strip.Canvas().FillRectColor(TRect{1, 1, 3, 3}, clNavy);
    strip2x.Canvas().FillRectColor(TRect{0, 0, 8, 8}, clFuchsia);
    strip2x.Canvas().FillRectColor(TRect{1, 1, 7, 7}, clYellow);
    for (Integer i = 1; i < 7; ++i) strip2x.Canvas().SetPixel(i, 7 - i, clNavy);
    images->AddMasked(&strip, &strip2x, clFuchsia);
    auto* bar = new TToolBar(Form);
    bar->SetParent(Form);
    bar->SetImages(images);
    auto* button = new TToolButton(Form);
    button->SetImageIndex(0);
    button->SetToolBar(bar);
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    item->SetImageIndex(0);
    menu->Items()->Add(item);
    menu->SetImages(images);
    TestProcess();
    QToolButton* shown = nullptr;
    for (QToolButton* b : Widget(bar)->findChildren<QToolButton*>())
        if (b->defaultAction()) shown = b;
    ASSERT_NE(shown, nullptr);

    // The image on the button face, enabled or in its disabled look, at either size.
    const auto expected = [&](Integer scale, bool enabled, TBitmap& b) {
        b.SetSize(4 * scale, 4 * scale);
        b.Canvas().FillRectColor(TRect{0, 0, b.Width(), b.Height()}, clBtnFace);
        if (scale == 2) images->DrawDoubleSize(b.Canvas(), 0, 0, 0, enabled);
        else images->Draw(b.Canvas(), 0, 0, 0, enabled);
    };
    const auto rgb = [](TColor color) {
        const Cardinal c = static_cast<Cardinal>(ColorToRGB(color));
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    struct TCase {
        const char* where;
        QIcon icon;
    };
    for (const TCase& c : {TCase{"tool button", shown->icon()}, TCase{"menu item", SyncItem(item)->icon()}})
        for (const Integer scale : {1, 2})
            for (const bool enabled : {true, false}) {
                const QImage got =
                    c.icon.pixmap(QSize(4, 4), scale, enabled ? QIcon::Normal : QIcon::Disabled).toImage();
                ASSERT_EQ(got.width(), 4 * scale) << c.where << " " << scale;
                ASSERT_EQ(got.height(), 4 * scale) << c.where << " " << scale;
                TBitmap want;
                expected(scale, enabled, want);
                for (int y = 0; y < got.height(); ++y)
                    for (int x = 0; x < got.width(); ++x)
                        EXPECT_EQ(got.pixel(x, y), rgb(want.Canvas().Pixel(x, y)))
                            << c.where << " scale " << scale << (enabled ? "" : " disabled") << " at " << x << "," << y;
            }
}

// A title shows its text on one line with each character seen, as a name is shown: a document
// named with a line break, a right-to-left override, a backslash and a blank at its end.
TEST(QtBackend, ATitleShowsItsTextAsANameIsShown)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetCaption(String(std::string("/dams/new\nline\xE2\x80\xAE\\x.dam ")));
    form.Show();
    TestProcess();
    EXPECT_EQ(form.WindowHandle()->Outer->windowTitle().toStdString(), "/dams/new\\x0Aline\\u202E\\\\x.dam\\x20");
    EXPECT_EQ(form.Caption().ToUtf8(), "/dams/new\nline\xE2\x80\xAE\\x.dam ");   // the text itself stays
}

// A form's border style, border icons and stay-on-top style become the flags of its toolkit window:
// the boxes need the system menu, dialogs and tool windows carry no minimize or maximize box and
// show the help box in their place.
TEST(QtBackend, BorderIconsAndStayOnTopReachTheToolkitWindow)
{
    TestInitialize();
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        TFormStyle FormStyle;
        Qt::WindowFlags Shown;      // each of these flags set
        Qt::WindowFlags NotShown;   // none of these
    };
    const Qt::WindowFlags close = Qt::WindowCloseButtonHint, min = Qt::WindowMinimizeButtonHint,
                          max = Qt::WindowMaximizeButtonHint, help = Qt::WindowContextHelpButtonHint,
                          top = Qt::WindowStaysOnTopHint;
    const Case cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, fsNormal, close | min | max, help | top},
        {bsSizeable, {biSystemMenu, biMinimize}, fsNormal, close | min, max | help | top},
        {bsSizeable, {biMinimize, biMaximize}, fsNormal, {}, close | min | max | help},
        {bsSingle, {biSystemMenu, biMaximize, biHelp}, fsNormal, close | max, min | help},
        {bsDialog, {biSystemMenu, biMinimize, biMaximize, biHelp}, fsNormal, close | help, min | max | top},
        {bsDialog, {}, fsStayOnTop, top, close | min | max | help},
        {bsToolWindow, {biSystemMenu}, fsStayOnTop, close | top, min | max},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(c.Style);
        form.SetBorderIcons(c.Icons);
        form.SetFormStyle(c.FormStyle);
        form.Show();
        TestProcess();
        const Qt::WindowFlags flags = form.WindowHandle()->Main->windowFlags();
        const auto row = static_cast<int>(&c - cases);
        EXPECT_EQ(flags & c.Shown, c.Shown) << "row " << row;
        EXPECT_EQ(flags & c.NotShown, Qt::WindowFlags()) << "row " << row;
    }
}

// A window of a fixed size keeps it fixed at the size the program gives it, shown or not; made
// sizeable, maximised by the program or given the maximise box, its size is free.
TEST(QtBackend, AWindowTheUserCannotSizeHasTheSizeTheProgramGivesIt)
{
    TestInitialize();
    auto* form = new TForm(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({biSystemMenu});
    form->SetBounds(30, 40, 200, 120);
    form->HandleNeeded();
    QWidget* window = form->WindowHandle()->Main;
    const auto limits = [window] { return std::pair{window->minimumSize(), window->maximumSize()}; };
    EXPECT_EQ(limits(), std::pair(QSize(200, 120), QSize(200, 120)));
    form->Show();
    TestProcess();
    form->SetBounds(30, 40, 260, 150);
    TestProcess();
    EXPECT_EQ(limits(), std::pair(QSize(260, 150), QSize(260, 150)));
    EXPECT_EQ(window->size(), QSize(260, 150));
    EXPECT_EQ(form->Width(), 260);
    EXPECT_EQ(form->Height(), 150);
    const QSize free(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form->SetBorderStyle(bsSizeable);
    TestProcess();
    EXPECT_EQ(window->maximumSize(), free);
    EXPECT_EQ(window->size(), QSize(260, 150));
    form->SetBounds(30, 40, 300, 200);
    TestProcess();
    EXPECT_EQ(window->size(), QSize(300, 200));
    form->SetBorderStyle(bsSingle);
    TestProcess();
    EXPECT_EQ(limits(), std::pair(QSize(300, 200), QSize(300, 200)));
    form->SetBorderIcons({biSystemMenu, biMaximize});
    TestProcess();
    EXPECT_EQ(window->maximumSize(), free);
    form->SetBorderIcons({biSystemMenu});
    TestProcess();
    EXPECT_EQ(limits(), std::pair(QSize(300, 200), QSize(300, 200)));
    form->SetWindowState(wsMaximized);
    TestProcess();
    EXPECT_EQ(window->maximumSize(), free);
    EXPECT_EQ(window->minimumSize(), QSize(0, 0));
    delete form;
    TestProcess();
}

// Window managers maximise only a window whose frame allows it, which the toolkit tells them by
// the maximise box: a form the program maximises gets the box and fills the screen's work area,
// whatever its border icons.
TEST(QtBackend, AFormMaximisedByTheProgramIsOneTheWindowManagerMaximises)
{
    TestInitialize();
    const struct {
        TFormBorderStyle Style;
        TBorderIcons Icons;
    } cases[] = {{bsSizeable, {biSystemMenu}}, {bsSingle, {biSystemMenu, biMinimize}},
                 {bsSizeable, {biSystemMenu, biMinimize, biMaximize}}};
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(c.Style);
        form.SetBorderIcons(c.Icons);
        form.SetBounds(10, 10, 300, 200);
        form.Show();
        TestProcess();
        form.SetWindowState(wsMaximized);
        TestProcess();
        const auto row = static_cast<int>(&c - cases);
        QMainWindow* frame = form.WindowHandle()->Main;
        EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint) << "row " << row;
        EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized) << "row " << row;
        EXPECT_TRUE(frame->isVisible()) << "row " << row;
        EXPECT_EQ(frame->frameGeometry(), frame->screen()->availableGeometry()) << "row " << row;
    }
}

// A form shown minimised (as the program starts minimised) stays minimised; restored, it is where
// it was placed.
TEST(QtBackend, AFormShownMinimisedStaysMinimisedAndComesBackWhereItWasPlaced)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(40, 30, 300, 200);
    form.SetWindowState(wsMinimized);
    form.Show();
    TestProcess();
    EXPECT_TRUE(form.WindowHandle()->Main->isMinimized());
    EXPECT_EQ(form.WindowState(), wsMinimized);
    EXPECT_EQ(form.NormalBounds(), TRect(40, 30, 340, 230));
    form.SetWindowState(wsNormal);
    TestProcess();
    EXPECT_EQ(form.BoundsRect(), TRect(40, 30, 340, 230));
}

// A main window and a dialog shown modally over it, until the answer closes the dialog.
void OverAMainWindow(const std::function<void(TForm& main, TCustomForm& dialog)>& answer)
{
    TForm main(nullptr), dialog(nullptr);
    main.SetBounds(10, 10, 500, 400);
    Application->SetMainForm(&main);
    main.Show();
    TestProcess();
    dialog.SetBorderStyle(bsDialog);
    dialog.SetBounds(100, 100, 200, 120);
    TestAnswerNextModal([&](TCustomForm* form) {
        answer(main, *form);
        form->SetModalResult(mrOk);
    });
    dialog.ShowModal();
    Application->SetMainForm(nullptr);
}

// The desktop activates the main window while a modal window is up over it, as a kiosk shell does
// at a click on the main window, putting it in front: the modal window comes back in front of it
// with the keyboard.
TEST(QtBackend, AModalWindowComesBackInFrontWhenTheDesktopActivatesTheWindowItBlocks)
{
    TestInitialize();
    OverAMainWindow([](TForm& main, TCustomForm& dialog) {
        ASSERT_EQ(QApplication::activeWindow(), dialog.WindowHandle()->Main);
        main.WindowHandle()->Main->activateWindow();
        TestProcess();
        EXPECT_EQ(QApplication::activeWindow(), dialog.WindowHandle()->Main);
    });
}

// A window shown in front of a modal window, as the help window and the manual are, closes holding
// the keyboard.  Where the desktop shows the main window full screen, as a kiosk shell does, it
// gives the keyboard to none of the program's windows (as the toolkit does offscreen): the modal
// window takes it back.  Other desktops give it where they will.
TEST(QtBackend, TheKeyboardGoesBackToTheModalWindowWhenAWindowShownOverItClosesUnderAKioskShell)
{
    TestInitialize();
    for (const bool kiosk : {true, false}) {
        OverAMainWindow([&](TForm& main, TCustomForm& dialog) {
            if (kiosk) main.WindowHandle()->Main->setWindowState(Qt::WindowFullScreen);
            QTextBrowser help;   // a window with widgets inside, as the help window is
            help.resize(200, 100);
            ShowInFront(&help);
            TestProcess();
            ASSERT_EQ(QApplication::activeWindow(), &help);
            help.hide();
            TestProcess();
            EXPECT_EQ(QApplication::activeWindow(), kiosk ? dialog.WindowHandle()->Main : nullptr) << "kiosk " << kiosk;
        });
    }
}

// Runs `answer` on the toolkit's modal dialog (a message box, a file dialog) once it shows and
// holds the keyboard.
void OnTheNextToolkitDialog(const std::function<void(QDialog*)>& answer)
{
    QMetaObject::invokeMethod(
        qApp,
        [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            for (int wait = 0; wait < 100 && !dialog->isActiveWindow(); ++wait) QCoreApplication::processEvents();
            answer(dialog);
        },
        Qt::QueuedConnection);
}

// A filter of a file dialog shows its patterns once, also when its description ends with them.
TEST(QtBackend, FileDialogFiltersShowTheirPatternsOnce)
{
    TestInitialize();
    TFileDialogRequest request;
    request.Filters = {{"PDF files (*.pdf)", "*.pdf"}, {"Dorvane files", "*.dam"}, {"Text files", "*.txt;*.lst"}};
    QStringList shown;
    OnTheNextToolkitDialog([&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) shown = files->nameFilters();
        dialog->reject();
    });
    WindowSystem().FileDialog(request);
    TestProcess();
    EXPECT_EQ(shown.join(" | ").toStdString(), "PDF files (*.pdf) | Dorvane files (*.dam) | Text files (*.txt *.lst)");
}

// The row of a file dialog's list that shows the name, once the folder's `rows` rows are read;
// `listed` takes the names its rows show.
QModelIndex RowShowing(QListView* list, const QString& name, int rows, QStringList& listed)
{
    QModelIndex found;
    // The toolkit lists a folder on a thread of its own: waited for, up to half a minute on a busy machine.
    for (const QDeadlineTimer deadline(30000); !deadline.hasExpired() && list->model()->rowCount(list->rootIndex()) < rows;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    listed.clear();
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        if (listed.back() == name) found = list->model()->index(row, 0, list->rootIndex());
    }
    return found;
}

// A file dialog's button pressed where it may be; a name typed into its name field, then its open
// or save button pressed.
void PressIfEnabled(QFileDialog* dialog, QDialogButtonBox::StandardButton which)
{
    if (QPushButton* button = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which); button->isEnabled()) button->click();
}
void TypeAndPress(QFileDialog* dialog, const QString& text)
{
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(text);
    PressIfEnabled(dialog, dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
}
QString NameField(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit")->text(); }
// The row chosen in the view the dialog shows, as the user's click does: the view takes the
// keyboard from the name field, whose text then follows the choice.
void ChooseInTheView(QFileDialog* dialog, const QModelIndex& row)
{
    for (const char* name : {"listView", "treeView"})
        if (auto* view = dialog->findChild<QAbstractItemView*>(name); view->isVisible()) view->setFocus();
    dialog->findChild<QListView*>("listView")->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A file whose name is no UTF-8 (Latin-1, from an old archive), which the toolkit's listing of a
// folder leaves out, is listed by the file dialog with those bytes written "\xC9", the filter
// taken, and answered by its bytes: chosen and opened, double-clicked, typed as it shows (after its
// folder's name too), or given as the name to save under.
TEST(QtBackend, FileDialogsListAndAnswerNamesThatAreNoUtf8ByTheirBytes)
{
    TestInitialize();
    const QTemporaryDir folder;
    const std::string latin1 = folder.path().toStdString() + "/Barrage_\xC9t\xE9.dam";
    const std::string files[] = {latin1, folder.path().toStdString() + "/plain.dam", folder.path().toStdString() + "/B\xE9ton.dam.txt"};
    for (const std::string& name : files) std::ofstream(name) << "model";
    const QString shown = "Barrage_\\xC9t\\xE9.dam";
    // the row showing that name once the folder is read, and the names the folder's rows show
    QStringList listed;
    const auto rowOf = [&](QListView* list, const QString& name) { return RowShowing(list, name, 2, listed); };
    const struct {
        const char* How;
        bool Save;
        QString Folder;   // where the dialog starts
        String FileName;
        std::function<void(QFileDialog*, QListView*)> Answer;
    } cases[] = {
        {"chosen and opened", false, folder.path(), String(), [&](QFileDialog* dialog, QListView* list) {
             list->selectionModel()->setCurrentIndex(rowOf(list, shown), QItemSelectionModel::ClearAndSelect);
             EXPECT_EQ(NameField(dialog), shown);
             PressIfEnabled(dialog, QDialogButtonBox::Open);
         }},
        {"double-clicked", false, folder.path(), String(), [&](QFileDialog*, QListView* list) {
             const QPoint at = list->visualRect(rowOf(list, shown)).center();
             QMouseEvent twice(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &twice);
         }},
        {"typed as shown", false, folder.path(), String(), [&](QFileDialog* dialog, QListView* list) {
             rowOf(list, shown);
             TypeAndPress(dialog, folder.path() + "/" + shown);
         }},
        {"its folder typed, then its name as shown", false, QDir::rootPath(), String(), [&](QFileDialog* dialog, QListView* list) {
             TypeAndPress(dialog, folder.path());
             rowOf(list, shown);
             TypeAndPress(dialog, shown);
         }},
        {"given to save under", true, folder.path(), String(latin1), [&](QFileDialog* dialog, QListView* list) {
             rowOf(list, shown);
             PressIfEnabled(dialog, QDialogButtonBox::Save);
         }},
    };
    for (const auto& c : cases) {
        TFileDialogRequest request;
        request.Save = c.Save;
        request.InitialDir = VS(c.Folder);
        request.FileName = c.FileName;
        request.Filters = {{"Dorvane files", "*.dam"}};
        listed.clear();
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            c.Answer(qobject_cast<QFileDialog*>(dialog), dialog->findChild<QListView*>("listView"));
            if (dialog->isVisible()) dialog->reject();
        });
        const TFileDialogAnswer answer = WindowSystem().FileDialog(request);
        TestProcess();
        EXPECT_EQ(listed.join(" | ").toStdString(), "plain.dam | Barrage_\\xC9t\\xE9.dam") << c.How;
        EXPECT_TRUE(answer.Accepted) << c.How;
        EXPECT_EQ(answer.Files, std::vector<String>{String(latin1)}) << c.How;
    }
    for (const std::string& name : files) ::unlink(name.c_str());   // the toolkit's removal sees no Latin-1 name
}

// Every name is listed as it is, no two alike: a Latin-1 one, one literally written with the escapes
// that show it, one with a right-to-left override.  A name in the name field is answered by the
// bytes it shows, whether chosen, kept as proposed with a letter typed before it, or typed with an
// escape of its own; a backslash that begins no escape stands for itself.
TEST(QtBackend, FileDialogsShowEveryNameAsItIsAndAnswerANameAsShownByItsBytes)
{
    TestInitialize();
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/";
    const std::string latin1 = path + "Barrage_\xC9t\xE9.dam", escapes = path + "Barrage_\\xC9t\\xE9.dam", override = path + "a\xE2\x80\xAElmth.dam";
    const std::string files[] = {latin1, escapes, override, path + "plain.dam"};
    for (const std::string& name : files) std::ofstream(name) << "model";
    QStringList listed;
    const struct {
        const char* How;
        bool Save;
        String FileName;   // proposed
        std::function<void(QFileDialog*, QListView*)> Answer;
        std::string Answered;
    } cases[] = {
        {"a Latin-1 model saved as with a letter typed", true, String(latin1), [](QFileDialog* dialog, QListView*) {
             EXPECT_EQ(NameField(dialog), "Barrage_\\xC9t\\xE9.dam");
             TypeAndPress(dialog, "Z" + NameField(dialog));
         }, path + "ZBarrage_\xC9t\xE9.dam"},
        {"the file named with escapes chosen", false, String(), [&](QFileDialog* dialog, QListView* list) {
             ChooseInTheView(dialog, RowShowing(list, "Barrage_\\\\xC9t\\\\xE9.dam", 4, listed));
             EXPECT_EQ(NameField(dialog), "Barrage_\\\\xC9t\\\\xE9.dam");
             PressIfEnabled(dialog, QDialogButtonBox::Open);
         }, escapes},
        {"the file with an override chosen", false, String(), [&](QFileDialog* dialog, QListView* list) {
             ChooseInTheView(dialog, RowShowing(list, "a\\u202Elmth.dam", 4, listed));
             EXPECT_EQ(NameField(dialog), "a\\u202Elmth.dam");
             PressIfEnabled(dialog, QDialogButtonBox::Open);
         }, override},
        {"a blank at the end typed as shown", true, String(), [](QFileDialog* dialog, QListView*) {
             TypeAndPress(dialog, "trail\\x20");
         }, path + "trail .dam"},
        {"a backslash of no escape typed", true, String(), [](QFileDialog* dialog, QListView*) {
             TypeAndPress(dialog, "C:\\dams.dam");
         }, path + "C:\\dams.dam"},
    };
    for (const auto& c : cases) {
        TFileDialogRequest request;
        request.Save = c.Save;
        request.InitialDir = folder.path().toStdString();
        request.FileName = c.FileName;
        request.Filters = {{"Dorvane files", "*.dam"}};
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            RowShowing(dialog->findChild<QListView*>("listView"), QString(), 4, listed);
            c.Answer(qobject_cast<QFileDialog*>(dialog), dialog->findChild<QListView*>("listView"));
            if (dialog->isVisible()) dialog->reject();
        });
        const TFileDialogAnswer answer = WindowSystem().FileDialog(request);
        TestProcess();
        listed.sort();
        EXPECT_EQ(listed.join(" | ").toStdString(), "Barrage_\\\\xC9t\\\\xE9.dam | Barrage_\\xC9t\\xE9.dam | a\\u202Elmth.dam | plain.dam") << c.How;
        EXPECT_TRUE(answer.Accepted) << c.How;
        EXPECT_EQ(answer.Files, std::vector<String>{String(c.Answered)}) << c.How;
    }
    for (const std::string& name : files) ::unlink(name.c_str());
    for (const char* name : {"ZBarrage_\xC9t\xE9.dam", "trail .dam", "C:\\dams.dam"}) EXPECT_FALSE(FileExists(String(path + name))) << name;   // the dialog only answers
}

// A name typed with an escape of a byte no name can hold, a NUL or a "/" (which separates folders
// only typed as itself, a folder "dams" there), is refused naming that escape, saved or opened as
// nothing; a doubled backslash before the escape makes it part of a name like any other.
TEST(QtBackend, FileDialogsRefuseATypedEscapeOfAByteNoNameCanHold)
{
    TestInitialize();
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/";
    std::filesystem::create_directory(path + "dams");
    const struct {
        bool Save;
        QString Typed;
        QString Refusal;   // none: the name is answered
    } cases[] = {
        {true, "nul\\x00.dam", "nul\\x00.dam\nNo file name can hold \\x00."},
        {true, "dams\\x2Fpdf.in", "dams\\x2Fpdf.in\nNo file name can hold \\x2F."},
        {true, "a\xE2\x80\xAE\\U00000000.dam", "a\\u202E\\U00000000.dam\nNo file name can hold \\U00000000."},
        {false, "nul\\u0000.dam", "nul\\u0000.dam\nNo file name can hold \\u0000."},
        {true, "nul\\\\x00.dam", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        TFileDialogRequest request;
        request.Save = c.Save;
        request.InitialDir = VS(folder.path());
        request.Filters = {{"Dorvane files", "*.dam"}};
        QString refusal;
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            OnTheNextToolkitDialog([&](QDialog* box) {
                refusal = qobject_cast<QMessageBox*>(box)->text();
                box->accept();
            });
            TypeAndPress(qobject_cast<QFileDialog*>(dialog), c.Typed);
            if (dialog->isVisible()) dialog->reject();
        });
        const TFileDialogAnswer answer = WindowSystem().FileDialog(request);
        TestProcess();
        EXPECT_EQ(refusal, c.Refusal);
        EXPECT_EQ(answer.Accepted, c.Refusal.isEmpty());
        if (answer.Accepted) {
            EXPECT_EQ(answer.Files, std::vector<String>{String(path + "nul\\x00.dam")});
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path), {}), 1);   // the folder "dams" alone
}

// A name typed to save under gets the format's extension before the dialog goes on, also where
// its last dot is its own (a version, a date): the dialog asks about replacing the file the save
// writes, naming it, and shows that name in its field; a folder's name typed goes into the folder.
TEST(QtBackend, ASaveDialogAddsTheFormatsExtensionBeforeAskingAboutReplacingAFile)
{
    TestInitialize();
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/";
    std::ofstream(path + "Zapora etap 1.5.dam") << "model";
    std::filesystem::create_directory(path + "etap 2.0");
    const QString replace = "Zapora etap 1.5.dam already exists.\nDo you want to replace it?";
    const struct {
        QString Typed;
        int Filter;
        QMessageBox::StandardButton Answer;   // to the question; none: no question
        std::string Answered;                 // none: the dialog stays open
        QString Field;                        // its name field after
    } cases[] = {
        {"Talsperre 17.12.2026", 1, QMessageBox::NoButton, path + "Talsperre 17.12.2026.dam", ""},
        {"Zapora etap 1.5", 1, QMessageBox::No, "", "Zapora etap 1.5.dam"},
        {"Zapora etap 1.5", 2, QMessageBox::Yes, path + "Zapora etap 1.5.dam", ""},
        {"Zapora etap 1.5.DAM", 1, QMessageBox::NoButton, path + "Zapora etap 1.5.DAM", ""},
        {"etap 2.0", 1, QMessageBox::NoButton, "", "etap 2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString() + " " + std::to_string(c.Filter));
        TFileDialogRequest request;
        request.Save = true;
        request.OverwritePrompt = true;
        request.InitialDir = VS(folder.path());
        request.DefaultExt = "dam";
        request.Filters = {{"Dorvane files", "*.dam"}, {"all files", "*.*"}};
        request.FilterIndex = c.Filter;
        QString question, field, shown;
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (c.Answer != QMessageBox::NoButton)
                OnTheNextToolkitDialog([&](QDialog* box) {
                    question = qobject_cast<QMessageBox*>(box)->text();
                    qobject_cast<QMessageBox*>(box)->button(c.Answer)->click();
                });
            TypeAndPress(files, c.Typed);
            if (!dialog->isVisible()) return;
            field = NameField(files);
            shown = files->directory().dirName();
            dialog->reject();
        });
        const TFileDialogAnswer answer = WindowSystem().FileDialog(request);
        TestProcess();
        EXPECT_EQ(question, c.Answer == QMessageBox::NoButton ? QString() : replace);
        EXPECT_EQ(answer.Accepted, !c.Answered.empty());
        if (answer.Accepted) {
            EXPECT_EQ(answer.Files, std::vector<String>{String(c.Answered)});
        }
        EXPECT_EQ(field, c.Field);
        if (c.Typed == "etap 2.0") {
            EXPECT_EQ(shown, "etap 2.0");
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path), {}), 2);   // the dialog only answers
}

// A PDF file named in the print dialog gets ".pdf" where it does not end with it, also after a date;
// where that names a file already there the user is asked, and a No shows the dialog again.
TEST(QtBackend, APdfFileNamedInThePrintDialogGetsItsExtension)
{
    TestInitialize();
    const QTemporaryDir folder;
    const QString path = folder.path() + "/";
    std::ofstream((path + "Plan 1.5.pdf").toStdString()) << "pdf";
    const struct {
        QString Typed;
        std::vector<QMessageBox::StandardButton> Answers;   // to the questions asked, in turn
        QString Printed;
    } cases[] = {
        {"Wydruk 17.12.2026", {}, "Wydruk 17.12.2026.pdf"},
        {"Wydruk.PDF", {}, "Wydruk.PDF"},
        {"Plan 1.5", {QMessageBox::No, QMessageBox::Yes}, "Plan 1.5.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        std::vector<QString> questions;
        std::function<void()> answerNext;
        // the dialog's printer set to a PDF file, its name typed, and OK; each question answered in turn
        const std::function<void(QDialog*)> print = [&](QDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* name = dialog->findChild<QLineEdit*>("filename");
            ASSERT_TRUE(printers && name);
            printers->setCurrentIndex(printers->count() - 1);
            name->setText(path + c.Typed);
            if (questions.size() < c.Answers.size()) answerNext();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
        answerNext = [&] {
            OnTheNextToolkitDialog([&](QDialog* box) {
                questions.push_back(qobject_cast<QMessageBox*>(box)->text());
                const QMessageBox::StandardButton answer = c.Answers[questions.size() - 1];
                if (answer == QMessageBox::No) OnTheNextToolkitDialog(print);
                qobject_cast<QMessageBox*>(box)->button(answer)->click();
            });
        };
        OnTheNextToolkitDialog(print);
        TWindowSystem::TPrintChoice choice;
        EXPECT_TRUE(WindowSystem().PrintDialog(choice));
        TestProcess();
        EXPECT_EQ(choice.OutputFileName, VS(path + c.Printed));
        EXPECT_EQ(questions, std::vector<QString>(c.Answers.size(), "Plan 1.5.pdf already exists.\nDo you want to replace it?"));
    }
}

// Writes what a toolkit window shows as <name>.png into the build's screenshots folder.
void SaveToolkitScreenshot(QWidget* window, const char* name)
{
    const char* folder = std::getenv("DORVANE_SCREENSHOTS");
    const QString dir = folder && *folder ? QString::fromUtf8(folder) : QDir::tempPath();
    QDir().mkpath(dir);
    window->grab().save(dir + "/" + name + ".png");
}

// The dialog's "Look in" list, and its texts.
QComboBox* LookIn(QFileDialog* dialog) { return dialog->findChild<QComboBox*>("lookInFolders"); }
QStringList LookInTexts(QFileDialog* dialog)
{
    QStringList texts;
    for (int i = 0; i < LookIn(dialog)->count(); ++i) texts << LookIn(dialog)->itemText(i);
    return texts;
}
// What the name field's completer offers for a text.
QStringList Completions(QFileDialog* dialog, const QString& text)
{
    QCompleter* completer = dialog->findChild<QLineEdit*>("fileNameEdit")->completer();
    completer->setCompletionPrefix(text);
    QStringList offered;
    for (int row = 0; completer->setCurrentRow(row); ++row) offered << completer->currentCompletion();
    return offered;
}

// A folder named with a Latin-1 byte, a line break and a blank at its end, which the toolkit can
// neither list nor name, is listed as it shows and gone into: double-clicked, typed as it shows,
// chosen from the recent places or completed; the "Look in" list then shows its path as it shows,
// the folders above it after it, and its files are listed and completed.  A file in it chosen or
// typed opens that file; Backspace goes back up to the folder it is in.
TEST(QtBackend, FileDialogsGoIntoAFolderNamedWithBytesThatShowEscapedAndOpenItsFiles)
{
    TestInitialize();
    const QTemporaryDir temp;
    const std::string above = temp.path().toStdString(), odd = above + "/Dos_\xC9t\xE9\nx ";
    std::filesystem::create_directory(odd);
    for (const char* name : {"/m.dam", "/R\xE9sultats.dam"}) std::ofstream(odd + name) << "model";
    const QString shown = "Dos_\\xC9t\\xE9\\x0Ax\\x20", path = temp.path() + "/" + shown;
    QStringList listed;
    const auto enter = [&](QFileDialog* dialog, QListView* list) {
        RowShowing(list, QString(), 2, listed);
        EXPECT_EQ(LookIn(dialog)->currentText(), path);
        EXPECT_EQ(LookInTexts(dialog).mid(0, 2).join(" | "), path + " | " + temp.path());
        EXPECT_EQ(listed.join(" | "), "m.dam | R\\xE9sultats.dam");
    };
    const struct {
        const char* How;
        String Start;
        std::vector<String> History;
        std::function<void(QFileDialog*, QListView*)> Answer;
        std::string Answered;
    } cases[] = {
        {"double-clicked, then a file chosen", String(above), {}, [&](QFileDialog* dialog, QListView* list) {
             const QPoint at = list->visualRect(RowShowing(list, shown, 1, listed)).center();
             QMouseEvent twice(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &twice);
             enter(dialog, list);
             ChooseInTheView(dialog, RowShowing(list, "m.dam", 2, listed));
             PressIfEnabled(dialog, QDialogButtonBox::Open);
         }, odd + "/m.dam"},
        {"typed as it shows, then a Latin-1 file typed", String(above), {}, [&](QFileDialog* dialog, QListView* list) {
             TypeAndPress(dialog, shown);
             enter(dialog, list);
             EXPECT_EQ(NameField(dialog), "");
             EXPECT_EQ(Completions(dialog, "r"), QStringList{"R\\xE9sultats.dam"});
             TypeAndPress(dialog, "R\\xE9sultats.dam");
         }, odd + "/R\xE9sultats.dam"},
        {"chosen from the recent places", String(above), {String(odd)}, [&](QFileDialog* dialog, QListView* list) {
             const QStringList texts = LookInTexts(dialog);
             EXPECT_EQ(texts.mid(texts.indexOf("Recent Places")), (QStringList{"Recent Places", temp.path(), path}));
             LookIn(dialog)->setCurrentIndex(texts.indexOf(path));
             emit LookIn(dialog)->activated(texts.indexOf(path));
             enter(dialog, list);
             SaveToolkitScreenshot(dialog, "file-dialog-folder-shown-escaped");
             TypeAndPress(dialog, "m.dam");
         }, odd + "/m.dam"},
        {"completed from the folder above", String(above), {}, [&](QFileDialog* dialog, QListView* list) {
             RowShowing(list, shown, 1, listed);
             EXPECT_EQ(Completions(dialog, "D"), QStringList{shown});
             EXPECT_EQ(Completions(dialog, temp.path() + "/Dos_\\xc9t\\xe9\\x0ax\\x20/"),
                       (QStringList{temp.path() + "/Dos_\\xc9t\\xe9\\x0ax\\x20/m.dam", temp.path() + "/Dos_\\xc9t\\xe9\\x0ax\\x20/R\\xE9sultats.dam"}));
             TypeAndPress(dialog, Completions(dialog, shown + "/m").front());
         }, odd + "/m.dam"},
        {"gone up with Backspace, then a file typed with its folder", String(odd), {}, [&](QFileDialog* dialog, QListView* list) {
             enter(dialog, list);
             QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
             QCoreApplication::sendEvent(list, &back);
             RowShowing(list, shown, 1, listed);
             EXPECT_EQ(LookIn(dialog)->currentText(), temp.path());
             EXPECT_EQ(listed, QStringList{shown});
             TypeAndPress(dialog, shown + "/R\\xE9sultats.dam");
         }, odd + "/R\xE9sultats.dam"},
        {"gone up with the Up button and with Ctrl+Up", String(odd + "/"), {}, [&](QFileDialog* dialog, QListView* list) {
             for (const std::function<void()>& up : std::vector<std::function<void()>>{
                      [&] { dialog->findChild<QToolButton*>("toParentButton")->click(); },
                      [&] { dialog->findChild<QAction*>("qt_goto_parent_action")->trigger(); }}) {
                 enter(dialog, list);
                 up();
                 RowShowing(list, shown, 1, listed);
                 EXPECT_EQ(LookIn(dialog)->currentText(), temp.path());
                 TypeAndPress(dialog, shown);
             }
             enter(dialog, list);
             TypeAndPress(dialog, "m.dam");
         }, odd + "/m.dam"},
    };
    for (const auto& c : cases) {
        TFileDialogRequest request;
        request.InitialDir = c.Start;
        request.History = c.History;
        request.Filters = {{"Dorvane files", "*.dam"}};
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            c.Answer(qobject_cast<QFileDialog*>(dialog), dialog->findChild<QListView*>("listView"));
            if (dialog->isVisible()) dialog->reject();
        });
        const TFileDialogAnswer answer = WindowSystem().FileDialog(request);
        TestProcess();
        EXPECT_TRUE(answer.Accepted) << c.How;
        EXPECT_EQ(answer.Files, std::vector<String>{String(c.Answered)}) << c.How;
    }
    std::filesystem::remove_all(odd);   // the toolkit's removal sees no Latin-1 name
}

// Deleting a file from a file dialog asks about it by its name as it shows, a right-to-left
// override escaped; Yes deletes that file and no other.
TEST(QtBackend, FileDialogsAskBeforeDeletingAFileByItsNameAsItShows)
{
    TestInitialize();
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString(), override = path + "/a\xE2\x80\xAElmth.dam", plain = path + "/plain.dam";
    for (const std::string& name : {override, plain}) std::ofstream(name) << "model";
    TFileDialogRequest request;
    request.InitialDir = VS(folder.path());
    request.Filters = {{"Dorvane files", "*.dam"}};
    QString asked;
    OnTheNextToolkitDialog([&](QDialog* dialog) {
        QStringList listed;
        ChooseInTheView(qobject_cast<QFileDialog*>(dialog), RowShowing(dialog->findChild<QListView*>("listView"), "a\\u202Elmth.dam", 2, listed));
        OnTheNextToolkitDialog([&](QDialog* box) {
            asked = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        emit dialog->findChild<QListView*>("listView")->findChild<QShortcut*>()->activated();   // the Delete key
        dialog->reject();
    });
    WindowSystem().FileDialog(request);
    TestProcess();
    EXPECT_EQ(asked, "Are you sure you want to delete 'a\\u202Elmth.dam'?");
    EXPECT_FALSE(std::filesystem::exists(override));
    EXPECT_TRUE(std::filesystem::exists(plain));
}

// A message box answered by Enter gives the keyboard back to the dialog it showed over, and the
// dialog closed gives it back to the main window, whose shortcuts then work without a click.
// Where the desktop shows the main window full screen, as a kiosk shell does, the desktop gives
// it to none of the program's windows (as the toolkit does offscreen): the windows take it back.
TEST(QtBackend, UnderAKioskShellAWindowClosingWithTheKeyboardGivesItBackToItsOwner)
{
    TestInitialize();
    for (const bool kiosk : {true, false}) {
        TForm main(nullptr), dialog(nullptr);
        main.SetBounds(10, 10, 500, 400);
        Application->SetMainForm(&main);
        main.Show();
        TestProcess();
        if (kiosk) main.WindowHandle()->Main->setWindowState(Qt::WindowFullScreen);
        dialog.SetBorderStyle(bsDialog);
        dialog.SetBounds(100, 100, 200, 120);
        TestAnswerNextModal([&](TCustomForm* form) {
            OnTheNextToolkitDialog([](QDialog* box) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &enter);
            });
            EXPECT_EQ(WindowSystem().MessageBox("Warning", "Refused", TMessageBoxIcon::Warning, {mrOk}, mrOk), mrOk);
            TestProcess();
            EXPECT_EQ(QApplication::activeWindow(), kiosk ? form->WindowHandle()->Main : nullptr) << "kiosk " << kiosk;
            form->SetModalResult(mrCancel);
        });
        dialog.ShowModal();
        TestProcess();
        if (kiosk) {
            EXPECT_EQ(QApplication::activeWindow(), main.WindowHandle()->Main);
        }
        Application->SetMainForm(nullptr);
    }
}

// The toolkit's dialogs show as the program's own do: centred on the window they belong to, the
// middle of their frame on the middle of its frame.
TEST(QtBackend, MessageBoxesAndFileDialogsShowCentredOnTheirOwner)
{
    TestInitialize();
    TForm main(nullptr);
    main.SetBounds(40, 30, 700, 520);
    main.Show();
    TestProcess();
    const QPoint middle = main.WindowHandle()->Main->frameGeometry().center();
    const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
        {"message box", [] { WindowSystem().MessageBox("Warning", "Refused", TMessageBoxIcon::Warning, {mrOk}, mrOk); }},
        {"open dialog", [] { WindowSystem().FileDialog(TFileDialogRequest{}); }},
        {"save dialog",
         [] {
             TFileDialogRequest save;
             save.Save = true;
             WindowSystem().FileDialog(save);
         }},
    };
    for (const auto& [name, show] : dialogs) {
        main.WindowHandle()->Main->activateWindow();
        TestProcess();
        QRect frame;
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            frame = dialog->frameGeometry();
            dialog->reject();
        });
        show();
        TestProcess();
        EXPECT_FALSE(frame.isEmpty()) << name;
        EXPECT_LE((frame.center() - middle).manhattanLength(), 1)
            << name << ": its middle " << frame.center().x() << ", " << frame.center().y() << ", the owner's "
            << middle.x() << ", " << middle.y();
    }
}

// The toolkit's dialogs show at their own size, as the program's windows do, so that a desktop
// that sizes the windows itself (a kiosk shell fills the screen with a window it may size) leaves
// them whole on the screen: as the desktop is asked to show one, its least and largest sizes are
// its size.  Shown, the Open dialog may be sized; a message box keeps its size.
TEST(QtBackend, ToolkitDialogsShowAtTheirOwnSize)
{
    TestInitialize();
    TForm main(nullptr);
    main.SetBounds(40, 30, 700, 520);
    main.Show();
    TestProcess();
    // The sizes a window of the toolkit asks the desktop for as it shows.
    class TShownSizes : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (auto* window = qobject_cast<QWindow*>(watched); window && e->type() == QEvent::Show)
                Least = window->minimumSize(), Largest = window->maximumSize(), Size = window->size();
            return false;
        }
        QSize Least, Largest, Size;
    } shown;
    qApp->installEventFilter(&shown);
    const struct {
        const char* Name;
        std::function<void()> Show;
        bool SizedOnceShown;
    } dialogs[] = {
        {"open dialog", [] { WindowSystem().FileDialog(TFileDialogRequest{}); }, true},
        {"message box", [] { WindowSystem().MessageBox("Warning", "Refused", TMessageBoxIcon::Warning, {mrOk}, mrOk); },
         false},
    };
    for (const auto& d : dialogs) {
        main.WindowHandle()->Main->activateWindow();
        TestProcess();
        shown.Least = shown.Largest = shown.Size = QSize();
        bool sizable = false;
        OnTheNextToolkitDialog([&](QDialog* dialog) {
            TestProcess();
            sizable = dialog->minimumSize() != dialog->maximumSize();
            dialog->reject();
        });
        d.Show();
        EXPECT_FALSE(shown.Size.isEmpty()) << d.Name;
        EXPECT_EQ(shown.Least, shown.Size) << d.Name;
        EXPECT_EQ(shown.Largest, shown.Size) << d.Name;
        EXPECT_EQ(sizable, d.SizedOnceShown) << d.Name;
    }
    qApp->removeEventFilter(&shown);
}

// A message box that shows just after another dialog closed, as "Wrong file format!" shows once
// the Open dialog has closed, before the desktop has made the main window active again (the
// toolkit offscreen makes none active), is centred on the window that was active before.
TEST(QtBackend, AMessageBoxShownAsAnotherDialogClosesIsCentredOnTheWindowActiveBefore)
{
    TestInitialize();
    TForm main(nullptr);
    main.SetBounds(40, 30, 700, 520);
    main.Show();
    TestProcess();
    main.WindowHandle()->Main->activateWindow();
    TestProcess();
    const QPoint middle = main.WindowHandle()->Main->frameGeometry().center();
    OnTheNextToolkitDialog([](QDialog* dialog) { dialog->reject(); });
    WindowSystem().FileDialog(TFileDialogRequest{});
    TestProcess();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QRect frame;
    OnTheNextToolkitDialog([&](QDialog* dialog) {
        frame = dialog->frameGeometry();
        dialog->reject();
    });
    WindowSystem().MessageBox("Warning", "Wrong file format!", TMessageBoxIcon::Warning, {mrOk}, mrOk);
    TestProcess();
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_LE((frame.center() - middle).manhattanLength(), 1)
        << "its middle " << frame.center().x() << ", " << frame.center().y() << ", the main window's " << middle.x()
        << ", " << middle.y();
}

// The program places a hidden window, as the main window is placed before it first shows or a
// dialog before it shows again: the desktop is told the new size with the new place, not the
// size the window had before, which it would give back to the window.
TEST(QtBackend, AHiddenWindowPlacedByTheProgramTellsTheDesktopItsSize)
{
    TestInitialize();
    for (const bool shownBefore : {false, true}) {
        TForm form(nullptr);
        form.SetBounds(40, 30, 300, 200);
        form.HandleNeeded();
        if (shownBefore) {
            form.Show();
            TestProcess();
            form.Hide();
            TestProcess();
        }
        form.SetBounds(60, 50, 870, 657);
        const QWindow* window = form.WindowHandle()->Main->windowHandle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->framePosition(), QPoint(60, 50)) << "shown before: " << shownBefore;
        EXPECT_EQ(window->size(), QSize(870, 657)) << "shown before: " << shownBefore;
    }
}

// The program's main form as an MDI frame, 500 x 400, showing a document window at (10, 10),
// 240 x 160; no longer the main form once the test is done.
struct TDocumentFrame {
    TForm Frame{nullptr};
    TForm* Document = nullptr;
    TDocumentFrame()
    {
        TestInitialize();
        Frame.SetFormStyle(fsMDIForm);
        Frame.SetBounds(0, 0, 500, 400);
        Application->SetMainForm(&Frame);
        Frame.Show();
        Document = new TForm(&Frame);
        Document->SetFormStyle(fsMDIChild);
        Document->SetBounds(10, 10, 240, 160);
        Document->Show();
    }
    ~TDocumentFrame() { Application->SetMainForm(nullptr); }
};

// A document window dragged by its title bar and let go there: the first click on one of its
// title bar's buttons after the drag works, as it does before any drag.
TEST(QtBackend, ADocumentWindowsTitleBarButtonsWorkRightAfterADrag)
{
    TDocumentFrame program;
    TForm* document = program.Document;
    TestProcess();
    QMdiSubWindow* sub = document->WindowHandle()->Sub;
    ASSERT_NE(sub, nullptr);
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    title.titleBarFlags = sub->windowFlags();
    title.titleBarState = sub->windowState();
    title.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub));
    const QRect minimize = sub->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarMinButton, sub);
    ASSERT_TRUE(minimize.isValid());
    // the pointer's positions on the screen; the window moves under it while it is dragged
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(sub->mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(sub, &e);
        TestProcess();
    };
    // held on the caption, dragged 30 pixels right and 21 down, let go
    const QPoint caption = sub->mapToGlobal(QPoint(40, title.rect.height() / 2));
    send(QEvent::MouseMove, caption, Qt::NoButton);
    send(QEvent::MouseButtonPress, caption, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step) send(QEvent::MouseMove, caption + QPoint(10, 7) * step, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, caption + QPoint(30, 21), Qt::NoButton);
    EXPECT_EQ(document->Left(), 40);
    EXPECT_EQ(document->Top(), 31);
    // the pointer goes on to the minimise button, which is clicked once
    const QPoint button = sub->mapToGlobal(minimize.center());
    send(QEvent::MouseMove, button, Qt::NoButton);
    send(QEvent::MouseButtonPress, button, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, button, Qt::NoButton);
    EXPECT_EQ(document->WindowState(), wsMinimized);
}

// A document window dragged partly out of the frame's client area gives the area scroll bars,
// which bring the hidden part into view and back; inside the area again, the bars go. Minimised
// documents stay along the bottom of the area.
TEST(QtBackend, ADocumentWindowPartlyOutOfTheAreaGivesItScrollBars)
{
    TDocumentFrame program;
    TForm& frame = program.Frame;
    TForm* document = program.Document;
    auto* icon = new TForm(&frame);
    icon->SetFormStyle(fsMDIChild);
    icon->Show();
    icon->SetWindowState(wsMinimized);
    TestProcess();
    QMdiArea* area = frame.WindowHandle()->Mdi;
    ASSERT_NE(area, nullptr);
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());

    const QSize whole = area->viewport()->size();
    const int left = whole.width() - 100, top = whole.height() - 60;
    document->SetBounds(left, top, 240, 160);
    TestProcess();
    ASSERT_TRUE(across->isVisible());
    ASSERT_TRUE(down->isVisible());
    const QSize shown = area->viewport()->size();
    EXPECT_EQ(icon->Top() + icon->Height(), shown.height());
    // scrolled to the end, the window's right and bottom edges are the area's
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    TestProcess();
    EXPECT_EQ(document->Left() + document->Width(), shown.width());
    EXPECT_EQ(document->Top() + document->Height(), shown.height());
    EXPECT_EQ(icon->Top() + icon->Height(), shown.height());
    // scrolled back, it is where it was put
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    TestProcess();
    EXPECT_EQ(document->Left(), left);
    EXPECT_EQ(document->Top(), top);

    document->SetBounds(10, 10, 240, 160);
    TestProcess();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_EQ(icon->Top() + icon->Height(), whole.height());
}

// A click on another program's window, which takes the activation, closes a dropped-down list;
// back in the program, the first click on the box's arrow drops the list down again.
TEST(QtBackend, AComboListClosesWhenAnotherProgramIsActivated)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(10, 10, 150, 21);
    combo->SetStyle(csDropDownList);
    for (const char* item : {"Usual", "Flood", "Seismic #1"}) combo->Items().Add(item);
    form.Show();
    QWidget* frame = form.WindowHandle()->Outer;
    frame->activateWindow();
    TestProcess();
    ASSERT_TRUE(frame->isActiveWindow());
    const TPoint arrow{combo->Width() - 8, combo->Height() / 2};
    TestClick(combo, arrow.X, arrow.Y);
    ASSERT_TRUE(combo->DroppedDown());

    QWidget other;
    other.setGeometry(400, 300, 200, 100);
    other.show();
    other.activateWindow();
    TestProcess();
    ASSERT_TRUE(other.isActiveWindow());
    EXPECT_FALSE(combo->DroppedDown());

    frame->activateWindow();
    TestProcess();
    TestClick(combo, arrow.X, arrow.Y);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
}

}  // namespace

namespace {

// An active 300 x 200 form at (40, 40) with two combo boxes of the given style, 150 x 21, at
// (10, 10) and (10, 140), each holding "Usual", "Flood" and "Seismic #1".
struct TComboForm {
    TForm Form{nullptr};
    TComboBox* First = nullptr;
    TComboBox* Second = nullptr;
    explicit TComboForm(TComboBoxStyle style)
    {
        TestInitialize();
        Form.SetBounds(40, 40, 300, 200);
        for (TComboBox** combo : {&First, &Second}) {
            *combo = new TComboBox(&Form);
            (*combo)->SetParent(&Form);
            (*combo)->SetBounds(10, combo == &First ? 10 : 140, 150, 21);
            (*combo)->SetStyle(style);
            for (const char* item : {"Usual", "Flood", "Seismic #1"}) (*combo)->Items().Add(item);
        }
        Form.Show();
        Form.WindowHandle()->Outer->activateWindow();
        TestProcess();
    }
    ~TComboForm()
    {
        First->SetDroppedDown(false);
        Second->SetDroppedDown(false);
    }
    static TPoint Arrow(const TComboBox* combo) { return {combo->Width() - 8, combo->Height() / 2}; }
    static QWidget* ListWidget(const TComboBox* combo) { return combo->ListWindow()->WindowHandle()->Outer; }
    // The box has the focus, in its text box where it has one.
    static bool Focused(TComboBox* combo) { return combo->EditHandle() ? combo->EditHandle()->Focused() : combo->Focused(); }
};

const TComboBoxStyle DroppingStyles[] = {csDropDownList, csDropDown, csOwnerDrawFixed};

}  // namespace

// The dropped-down list is the toolkit's pop-up, over the window of its combo box: it holds the
// pointer and the keyboard while it shows.
TEST(QtBackend, ADroppedDownListIsAPopUpOverItsWindow)
{
    for (TComboBoxStyle style : DroppingStyles) {
        SCOPED_TRACE(style);
        TComboForm program(style);
        TestClick(program.First, TComboForm::Arrow(program.First).X, TComboForm::Arrow(program.First).Y);
        ASSERT_TRUE(program.First->DroppedDown());
        QWidget* list = TComboForm::ListWidget(program.First);
        EXPECT_EQ(list->windowType(), Qt::Popup);
        EXPECT_EQ(QApplication::activePopupWidget(), list);
        ASSERT_NE(list->windowHandle(), nullptr);
        EXPECT_EQ(list->windowHandle()->transientParent(), program.Form.WindowHandle()->Outer->windowHandle());
        EXPECT_EQ(list->geometry().topLeft(), QPoint(program.First->ClientToScreen(TPoint{-2, 19}).X,
                                                     program.First->ClientToScreen(TPoint{-2, 19}).Y));
        // What a desktop that composes the windows gets of it is opaque, in the list's colours.
        QImage composed(list->size(), QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::transparent);
        list->render(&composed);
        TBitmap shot;
        TestGrab(program.First->ListWindow(), shot);
        int seeThrough = 0, otherColour = 0;
        for (int y = 0; y < composed.height(); ++y)
            for (int x = 0; x < composed.width(); ++x) {
                const QRgb pixel = composed.pixel(x, y);
                seeThrough += qAlpha(pixel) != 255;
                otherColour += static_cast<TColor>(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel))) != ColorToRGB(shot.Canvas().Pixel(x, y));
            }
        EXPECT_EQ(seeThrough, 0);
        EXPECT_EQ(otherColour, 0);
    }
}

// A click on the arrow of the dropped-down box closes the list and goes no further, so the list
// does not open again at once; the next click opens it.  The box has the release of each click it
// had the press of, the list having dropped down from it or not.
TEST(QtBackend, AClickOnTheArrowClosesTheListAndTheNextOpensIt)
{
    struct Releases : TObject {
        std::vector<TPoint> At;
        void MouseUp(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { At.push_back({X, Y}); }
    };
    for (TComboBoxStyle style : DroppingStyles) {
        SCOPED_TRACE(style);
        TComboForm program(style);
        TComboBox* combo = program.First;
        Releases releases;
        combo->OnMouseUp = TMouseEvent(&releases, &Releases::MouseUp);
        const TPoint arrow = TComboForm::Arrow(combo);
        TestClick(combo, arrow.X, arrow.Y);
        ASSERT_TRUE(combo->DroppedDown());
        TestClick(combo, arrow.X, arrow.Y);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        TestClick(combo, arrow.X, arrow.Y);
        EXPECT_TRUE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), -1) << "no choice made by the clicks";
        EXPECT_EQ(releases.At, std::vector<TPoint>(2, arrow));
        combo->OnMouseUp = nullptr;
    }
}

// A click outside the list closes it and then reaches what it was made on: the form, or the
// other box's arrow, whose list drops down.
TEST(QtBackend, AClickOutsideTheListClosesItAndReachesWhatItWasOn)
{
    for (TComboBoxStyle style : DroppingStyles) {
        SCOPED_TRACE(style);
        TComboForm program(style);
        std::vector<String> clicks;
        struct Log : TObject {
            std::vector<String>* Into;
            void Click(TObject*) { Into->push_back("form"); }
        } log;
        log.Into = &clicks;
        program.Form.OnClick = TNotifyEvent(&log, &Log::Click);
        const TPoint arrow = TComboForm::Arrow(program.First);
        TestClick(program.First, arrow.X, arrow.Y);
        ASSERT_TRUE(program.First->DroppedDown());
        TestClick(&program.Form, 250, 150);
        EXPECT_FALSE(program.First->DroppedDown());
        EXPECT_EQ(clicks, std::vector<String>{"form"});

        TestClick(program.First, arrow.X, arrow.Y);
        ASSERT_TRUE(program.First->DroppedDown());
        TestClick(program.Second, arrow.X, arrow.Y);
        EXPECT_FALSE(program.First->DroppedDown());
        EXPECT_TRUE(program.Second->DroppedDown());
        EXPECT_TRUE(TComboForm::Focused(program.Second));

        // a quick click, or a tap: its release is there before anything is done of its press
        QWidget* top = program.Form.WindowHandle()->Outer;
        const QPoint at = program.Form.WindowHandle()->W->mapTo(top, QPoint(250, 150));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), QPointF(top->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(top->windowHandle(), &e);
        }
        TestProcess();
        EXPECT_FALSE(program.Second->DroppedDown());
        EXPECT_EQ(clicks, (std::vector<String>{"form", "form"}));
        program.Form.OnClick = nullptr;
    }
}

// While the list shows, the keys reach the combo box through it: the arrow keys move the choice
// in the list, Enter takes it; a click on an item takes it too; the box keeps the focus.
TEST(QtBackend, KeysAndClicksOnTheDroppedDownListChoose)
{
    for (TComboBoxStyle style : DroppingStyles) {
        SCOPED_TRACE(style);
        TComboForm program(style);
        TComboBox* combo = program.First;
        const TPoint arrow = TComboForm::Arrow(combo);
        TestClick(combo, arrow.X, arrow.Y);
        ASSERT_TRUE(combo->DroppedDown());
        TWinControl* list = combo->ListWindow();
        TestPressKey(list, VK_DOWN);
        TestPressKey(list, VK_DOWN);
        EXPECT_TRUE(combo->DroppedDown());
        EXPECT_EQ(list->Perform(LB_GETCURSEL, 0, 0), 1);
        TestPressKey(list, VK_RETURN);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_TRUE(TComboForm::Focused(combo));

        TestClick(combo, arrow.X, arrow.Y);
        ASSERT_TRUE(combo->DroppedDown());
        const TRect third = static_cast<TCustomListBox*>(list)->ItemRect(2);
        TestClick(list, third.Left + 5, third.Top + 2);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_TRUE(TComboForm::Focused(combo));
        TestClick(combo, arrow.X, arrow.Y);
        TestPressKey(list, VK_ESCAPE);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 2);
    }
}

// The toolkit closing the pop-up by itself (the desktop dismissing it) closes the box's list as
// Escape does.
TEST(QtBackend, AListTheToolkitClosesIsClosedUp)
{
    TComboForm program(csDropDownList);
    TComboBox* combo = program.First;
    int closeUps = 0;
    struct Log : TObject {
        int* Count;
        void CloseUp(TObject*) { ++*Count; }
    } log;
    log.Count = &closeUps;
    combo->OnCloseUp = TNotifyEvent(&log, &Log::CloseUp);
    combo->SetDroppedDown(true);
    TestProcess();
    TComboForm::ListWidget(combo)->close();
    TestProcess();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(combo->ListWindow()->Visible());
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->OnCloseUp = nullptr;
}

// A message box ends the message's lines at its carriage returns, alone or before a line feed,
// and shows its text as written ("<= 0" is no markup), a byte of a name that is no UTF-8 as
// "\xC9" and a character that would turn or break the line as "\u202E". The box is written as
// message-box-lines.png.
TEST(QtBackend, AMessageBoxShowsEachLineOfItsMessage)
{
    TestInitialize();
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    int labelHeight = 0, lineHeight = 0;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            format = box->textFormat();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                labelHeight = label->sizeHint().height();
                lineHeight = label->fontMetrics().lineSpacing();
            }
            SaveToolkitScreenshot(box, "message-box-lines");
            box->button(QMessageBox::Ok)->click();
        },
        Qt::QueuedConnection);
    const int answer = WindowSystem().MessageBox("Warning", "Illegal values \rex: std. dev <= 0\r\nthird line\rfourth: " +
                                                                 String(std::string("/dams/Barrage_\xC9t\xE9\xE2\x80\xAEmad.\xE2\x80\xA8\xF0\x9F\x98\x80")),
                                                 TMessageBoxIcon::Warning, {mrOk}, mrOk);
    EXPECT_EQ(answer, mrOk);
    EXPECT_EQ(shown.toStdString(), "Illegal values \nex: std. dev <= 0\nthird line\nfourth: /dams/Barrage_\\xC9t\\xE9\\u202Emad.\\u2028\xF0\x9F\x98\x80");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_GE(labelHeight, 4 * lineHeight);
}

namespace {

// The pixels the layer renders of a text within an area around its reference point, a byte each,
// row by row: 1 where set.
std::vector<Byte> RenderedLetters(const TFontSpec& font, const char* text, const TRect& area)
{
    const TGlyphMask mask = FontEngine().Render(font, String(text), area);
    std::vector<Byte> layer(size_t(area.Width()) * area.Height());
    for (Integer y = 0; y < mask.Height; ++y)
        mask.ForEachRun(y, [&](Integer first, Integer end) {
            for (Integer x = first; x < end; ++x)
                layer[size_t(mask.OriginY + y - area.Top) * area.Width() + (mask.OriginX + x - area.Left)] = 1;
        });
    return layer;
}

// The toolkit's own drawing of the text within the area, from its top-left corner, turned as
// its font is.
QImage ToolkitLetters(const TFontSpec& font, const char* text, const TRect& area)
{
    QImage image(area.Width(), area.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(ToQFont(font));
    p.setPen(Qt::black);
    p.translate(-area.Left, -area.Top);
    p.rotate(-font.Orientation / 10.0);
    p.drawText(0, FontEngine().Metrics(font).Ascent, QString::fromUtf8(text));
    return image;
}

// How many pixels the toolkit sets drawing a text within an area, and how many of the area's
// pixels the layer renders otherwise.
struct TLetterInk {
    Integer Ink = 0, Differing = 0;
};
TLetterInk ComparedWithToolkit(const TFontSpec& font, const char* text, const TRect& area)
{
    const std::vector<Byte> layer = RenderedLetters(font, text, area);
    const QImage image = ToolkitLetters(font, text, area);
    TLetterInk counted;
    for (Integer y = 0; y < area.Height(); ++y)
        for (Integer x = 0; x < area.Width(); ++x) {
            const bool set = qAlpha(image.pixel(x, y)) >= 128;
            counted.Ink += set;
            counted.Differing += layer[size_t(y) * area.Width() + x] != set;
        }
    return counted;
}

}  // namespace

// A text of any script is drawn by the layer as the toolkit draws it, every pixel, and within the
// rows the font engine tells without laying it out: marks stacked on their letters above and
// below, letters of other scripts, right to left and joined, bidirectional and zero-width
// controls, tabs, controls drawn as boxes, letters outside the basic plane; in small, italic and
// underlined, and bold fonts, and in a bitmap font.
TEST(QtBackend, TextsOfEveryScriptAreTheToolkitsOwnWithinTheRowsTold)
{
    TestInitialize();
    const TFontSpec fonts[] = {{.Name = "Tahoma", .Height = -11, .Style = {}},
                               {.Name = "Times New Roman", .Height = -37, .Style = {TFontStyle::fsItalic, TFontStyle::fsUnderline}},
                               {.Name = "Arial", .Height = -20, .Style = {TFontStyle::fsBold, TFontStyle::fsStrikeOut}},
                               {.Name = "MS Sans Serif", .Height = -11, .Style = {}}};
    const char* const texts[] = {"Dam stability",
                                 "e\u0301\u0302\u0303 a\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030A\u030B\u030C",
                                 "g\u0323\u0324\u0325\u0326\u0327\u0328\u0329\u032A\u032B",
                                 "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD (1)",
                                 "\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645\u064B\u0651",
                                 "\u202Eabc\u202C \u2067x\u2069 \u202Bq\u202C",
                                 "a\tb\t\tc",
                                 "a\u200Bb\u200C\u200D\u2060\uFEFFc",
                                 "\u30C0\u30E0 \u0915\u094D\u0937\u093F \u0E01\u0E34\u0E48",
                                 "\x01\x1F\u0085\uFFFE \U0001D400\U0001F600\u0710\u0712"};
    const TRect area{-300, -300, 1500, 300};   // around the reference point
    for (const TFontSpec& font : fonts)
        for (const char* text : texts) {
            const std::string name = font.Name.ToUtf8() + ": " + text;
            const std::vector<Byte> layer = RenderedLetters(font, text, area);
            const QImage image = ToolkitLetters(font, text, area);
            const std::optional<std::pair<Integer, Integer>> rows = FontEngine().RowsReached(font, String(text));
            ASSERT_TRUE(rows) << name;
            Integer ink = 0, differing = 0, outside = 0;
            for (Integer y = 0; y < area.Height(); ++y)
                for (Integer x = 0; x < area.Width(); ++x) {
                    const bool set = qAlpha(image.pixel(x, y)) >= 128;
                    ink += set;
                    differing += layer[size_t(y) * area.Width() + x] != set;
                    outside += set && (y + area.Top < rows->first || y + area.Top >= rows->second);
                }
            EXPECT_GT(ink, 0) << name;
            EXPECT_EQ(differing, 0) << name;
            EXPECT_EQ(outside, 0) << name;
        }
}

// A long line of any kind of writing, emoji among them, is measured as the toolkit measures it and
// drawn as the toolkit draws it wherever it is seen: at its start, in its middle, at its end; in a
// small font, and in a large bold italic underlined one whose letters reach over their neighbours.
TEST(QtBackend, ALongLineIsTheToolkitsOwnWhereverItIsSeen)
{
    TestInitialize();
    const TFontSpec fonts[] = {
        {.Name = "Tahoma", .Height = -11, .Style = {}},
        {.Name = "Times New Roman", .Height = -20, .Style = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline}}};
    for (const TFontSpec& font : fonts)
        for (const TScriptText& kind : ScriptTexts()) {
            const std::string name = font.Name.ToUtf8() + ", " + kind.Name;
            const String text = ScriptText(kind, 3000);
            const std::string utf8 = text.ToUtf8();
            const Integer width = FontEngine().TextWidth(font, text);
            EXPECT_EQ(width, QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(utf8))) << name;
            for (const Integer left : {-100, width / 2, width - 500}) {
                const TRect area{left, -30, left + 600, 40};
                const TLetterInk drawn = ComparedWithToolkit(font, utf8.c_str(), area);
                EXPECT_GT(drawn.Ink, 0) << name << " from " << left;
                EXPECT_EQ(drawn.Differing, 0) << name << " from " << left;
            }
        }
}

// A text is measured as the toolkit measures it whole, whatever its words and kinds of writing,
// though the layer adds up the advances of its words: texts of random words of every kind.
TEST(QtBackend, ATextIsMeasuredAsTheToolkitMeasuresIt)
{
    TestInitialize();
    const TFontSpec fonts[] = {{.Name = "Tahoma", .Height = -11, .Style = {}},
                               {.Name = "Times New Roman", .Height = -37, .Style = {TFontStyle::fsItalic, TFontStyle::fsUnderline}},
                               {.Name = "Arial", .Height = -20, .Style = {TFontStyle::fsBold}},
                               {.Name = "MS Sans Serif", .Height = -11, .Style = {}}};
    std::mt19937 random(125);
    for (Integer i = 0; i < 200; ++i) {
        std::u16string text;
        for (Integer words = random() % 30; words >= 0; --words) {
            const std::u16string piece = ScriptTexts()[random() % ScriptTexts().size()].Piece;
            const size_t from = random() % piece.size();
            text += piece.substr(from, random() % (piece.size() - from + 1));
            if (random() % 3 == 0) text += u' ';
        }
        const TFontSpec& font = fonts[i % std::size(fonts)];
        const QString toolkit = QString::fromUtf16(text.data(), qsizetype(text.size()));
        EXPECT_EQ(FontEngine().TextWidth(font, String(text)), QFontMetrics(ToQFont(font)).horizontalAdvance(toolkit))
            << font.Name.ToUtf8() << ": " << String(text).ToUtf8();
    }
}

namespace {

// Where the toolkit puts the cursor after each character of a text laid out on one line, rounded.
std::vector<Integer> ToolkitCursors(const TFontSpec& font, const QString& text)
{
    QTextLayout layout(text, ToQFont(font));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<Integer> xs;
    for (int i = 1; i <= text.size(); ++i) xs.push_back(static_cast<Integer>(std::lround(line.cursorToX(i))));
    return xs;
}

std::u16string Repeated(const char16_t* piece, int times)
{
    std::u16string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

}  // namespace

// The place after each character of a text of long clusters is where the toolkit puts its cursor,
// within a cluster at the cluster's end: a letter under hundreds of marks, hundreds of zero-width
// joiners and non-joiners between letters and alone, marks with no letter under them, digits and
// blanks with no letter of either direction; read right to left, a Hebrew letter under a hundred
// points and Arabic letters joined across two hundred joiners; and after tabs, each at the stop
// its line puts it at, after words, tabs and marks, in a short line and a long one.
TEST(QtBackend, TheCharactersOfLongClustersTakeTheToolkitsPlaces)
{
    TestInitialize();
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    const std::u16string texts[] = {
        u"a" + Repeated(u"\u0301\u0323", 300) + u"b c",
        Repeated(u"\u200D\u200C", 400),
        u"x" + Repeated(u"\u200D", 500) + u"y " + Repeated(u"\u0302", 200),
        Repeated(u"12 ", 150) + Repeated(u"\u200C", 100),
        u"\u05E9" + Repeated(u"\u05B0", 120) + u"\u05DC\u05D5\u05DD",
        u"\u0628" + Repeated(u"\u200D", 200) + u"\u0628",
        u"a b\tc word word\t\tx\u0301\ty",
        Repeated(u"ab\tc d\u0301\t", 60),
    };
    for (const std::u16string& text : texts) {
        const std::vector<Integer> widths = FontEngine().PartialWidths(font, String(text));
        EXPECT_EQ(widths, ToolkitCursors(font, QString::fromUtf16(text.data(), qsizetype(text.size()))))
            << String(text.substr(0, 8)).ToUtf8() << "... of " << text.size();
    }
}

// A text measured and drawn letter by letter in one font, then in others and in the first again
// (as a picture played at several sizes is), takes each font's own places and letters: the words
// measured and the letters drawn in one font are not taken for another's.
TEST(QtBackend, WordsAndLettersMeasuredAgainAreEachFontsOwn)
{
    TestInitialize();
    const TFontSpec fonts[] = {{.Name = "Tahoma", .Height = -11, .Style = {}},
                               {.Name = "Tahoma", .Height = -20, .Style = {}},
                               {.Name = "Arial", .Height = -20, .Style = {TFontStyle::fsBold}},
                               {.Name = "Tahoma", .Height = -11, .Style = {}}};
    const std::u16string text = Repeated(u"Crest of the dam ", 20);
    const TRect area{-20, -30, 40, 40};   // around a letter's reference point
    for (const TFontSpec& font : fonts) {
        const std::string name = font.Name.ToUtf8() + " " + std::to_string(font.Height);
        EXPECT_EQ(FontEngine().PartialWidths(font, String(text)), ToolkitCursors(font, QString::fromUtf16(text.data(), qsizetype(text.size()))))
            << name;
        for (const char* letter : {"C", "W", "g", "m"}) {
            const TLetterInk drawn = ComparedWithToolkit(font, letter, area);
            EXPECT_GT(drawn.Ink, 0) << name << ": " << letter;
            EXPECT_EQ(drawn.Differing, 0) << name << ": " << letter;
        }
    }
}

// A long line of words of both directions among emoji is drawn as the toolkit draws it wherever
// it is seen, whichever direction it starts in: random lines of Hebrew and Arabic words and
// letters, Latin ones, numbers of both kinds with their signs, brackets, tabs, blanks, marks with
// no letter under them, zero-width characters and marks of direction, among emoji, keycaps, skin
// tones and flags, in a small font and in a large bold italic underlined one.
TEST(QtBackend, ALineOfBothDirectionsAmongEmojiIsTheToolkitsOwnWhereverItIsSeen)
{
    TestInitialize();
    const TFontSpec fonts[] = {
        {.Name = "Tahoma", .Height = -11, .Style = {}},
        {.Name = "Times New Roman", .Height = -20, .Style = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline}}};
    const char16_t* const words[] = {
        u"\u05E9\u05DC\u05D5\u05DD", u"\u05E2\u05D5\u05DC\u05DD", u"\u0633\u0644\u0627\u0645", u"\u0639\u0644\u064A\u0643\u0645",
        u"Crest", u"dam", u"12.75", u"+3%", u"\u0663\u0664", u"(", u")", u"[", u"]", u" ", u"  ", u"\t", u"\u200D", u"\u200C",
        u"-", u"'", u":", u"\U0001F30A", u"1\uFE0F\u20E3", u"\u0628\U0001F3FD", u"a\U0001F3FD", u"\u05E9\U0001F3FD",
        u"\U0001F468\u200D\U0001F527", u"\U0001F1EB\U0001F1F7", u"$", u"\u0661\u066C\u0662", u"{", u"}", u"\u0301",
        u"x", u"\u05D0", u"\u0628", u"\u200F", u"\u200E", u"\U0001F44D\U0001F3FD", u"3", u",", u"/"};
    // and a line whose numbers after tabs are Arabic ones for the Arabic letters before the tabs
    std::vector<std::u16string> texts{Repeated(u"t\U0001F3FD\u0645\t3%\u05E9 ", 40)};
    std::mt19937 random(131);
    while (texts.size() <= 40) {
        std::u16string text;
        while (text.size() < 400) text += words[random() % std::size(words)];
        texts.push_back(text);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const String line(texts[i]);
        const std::string utf8 = line.ToUtf8();
        for (const TFontSpec& font : fonts) {
            const Integer width = FontEngine().TextWidth(font, line);
            for (const Integer left : {-100, width / 2, width - 500}) {
                const TRect area{left, -30, left + 600, 40};
                const TLetterInk drawn = ComparedWithToolkit(font, utf8.c_str(), area);
                EXPECT_GT(drawn.Ink, 0) << i << ", " << font.Name.ToUtf8() << " from " << left;
                EXPECT_EQ(drawn.Differing, 0) << i << ", " << font.Name.ToUtf8() << " from " << left << ": " << utf8;
            }
        }
    }
}

// A flag is drawn from its two letters as one picture, after an emoji too (where the toolkit's
// clusters part its letters): flags after emoji of every kind, two and a letter over, and a line
// of them long enough to be measured in pieces, are measured as the toolkit measures them, each to
// its last character's place; the long line is drawn as the toolkit draws it in its middle.
TEST(QtBackend, FlagsAfterEmojiAreMeasuredAsTheToolkitMeasuresThem)
{
    TestInitialize();
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    const std::u16string texts[] = {
        u"\U0001F30A\U0001F1EB\U0001F1F7",
        u"\u2600\U0001F1EB\U0001F1F7",
        u"\U0001F468\u200D\U0001F527\U0001F1EB\U0001F1F7",
        u"\U0001F30A\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE",
        Repeated(u"\U0001F30A\U0001F1EB\U0001F1F7", 100),
    };
    for (const std::u16string& text : texts) {
        const String s(text);
        const Integer width = QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())));
        EXPECT_EQ(FontEngine().TextWidth(font, s), width) << text.size() << " units";
        EXPECT_EQ(FontEngine().PartialWidths(font, s).back(), width) << text.size() << " units";
    }
    const std::string line = String(texts[std::size(texts) - 1]).ToUtf8();
    const TRect area{1000, -20, 1600, 30};
    const TLetterInk drawn = ComparedWithToolkit(font, line.c_str(), area);
    EXPECT_GT(drawn.Ink, 0);
    EXPECT_EQ(drawn.Differing, 0);
}

// Keycaps and emoji beside letters are measured as the toolkit measures them: a keycap between
// words and letters, on a letter that makes a ligature with the one before it, on an Arabic
// letter joined to its neighbours and on the stroke that joins them, after an Arabic word, and a
// skin tone on letters, followed by a sign, a mark, a ligature, a digit or an emoji, and on
// Arabic letters followed by a joiner, a joining stroke, the letter a ligature would take and a
// mark; in fonts small and large, bold, italic and underlined, and a bitmap font.
TEST(QtBackend, KeycapsAndEmojiBesideLettersAreMeasuredAsTheToolkitMeasuresThem)
{
    TestInitialize();
    const TFontSpec fonts[] = {{.Name = "Tahoma", .Height = -11, .Style = {}},
                               {.Name = "Tahoma", .Height = -20, .Style = {}},
                               {.Name = "Times New Roman", .Height = -37, .Style = {TFontStyle::fsItalic, TFontStyle::fsUnderline}},
                               {.Name = "Arial", .Height = -20, .Style = {TFontStyle::fsBold}},
                               {.Name = "MS Sans Serif", .Height = -11, .Style = {}}};
    const char16_t* const texts[] = {
        u"Crest 1\uFE0F\u20E3 2\uFE0F\u20E3#\uFE0F\u20E3*\u20E3 x1\uFE0F\u20E3y",
        u"fi\u20E3 ffi\u20E3l",
        u"\u0628\u20E3\u0628 \u0628\u0640\u20E3\u0628",
        u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 1\uFE0F\u20E3\u0628",
        u"a\U0001F3FDb \u0628\U0001F3FD\u0628",
        u"a\U0001F3FD-a\U0001F3FD\u0301fi\U0001F3FDfi\U0001F3FD1\U0001F44D\U0001F3FDx",
        u"\u0628\U0001F3FD\u200D\u0628 \u0628\U0001F3FD\u0640\u0628 \u0644\U0001F3FD\u0627 \u0628\U0001F3FD\u064B\u0628",
    };
    for (const TFontSpec& font : fonts)
        for (const char16_t* text : texts)
            EXPECT_EQ(FontEngine().TextWidth(font, String(std::u16string(text))),
                      QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromUtf16(text)))
                << font.Name.ToUtf8() << " " << font.Height << ": " << String(std::u16string(text)).ToUtf8();
}

// Texts of the clusters that cost the most to measure (a cluster however long, keycaps and emoji
// sequences of every kind) and lines of emoji that the letters around them measure or order are
// measured as the toolkit measures them and drawn as it draws them wherever they are seen; read
// left to right, each character's place is where the toolkit puts the cursor after it at the end
// of a cluster, and within a cluster lies between the cluster's ends.
TEST(QtBackend, TextsOfTheCostliestClustersAreTheToolkitsOwn)
{
    TestInitialize();
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    std::vector<TScriptText> kinds = ClusterTexts();
    kinds.insert(kinds.end(), EmojiLineTexts().begin(), EmojiLineTexts().end());
    Integer ink = 0;
    for (const TScriptText& kind : kinds) {
        const String text = ScriptText(kind, 3000);
        const std::string utf8 = text.ToUtf8();
        const QString toolkit = QString::fromStdString(utf8);
        const Integer width = FontEngine().TextWidth(font, text);
        EXPECT_EQ(width, QFontMetrics(ToQFont(font)).horizontalAdvance(toolkit)) << kind.Name;
        QTextLayout layout(toolkit, ToQFont(font));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const std::vector<Integer> widths = FontEngine().PartialWidths(font, text);
        ASSERT_EQ(widths.size(), size_t(toolkit.size())) << kind.Name;
        // the pieces of a long line read right to left take the order of their own letters
        const bool leftToRight = std::none_of(toolkit.begin(), toolkit.end(), [](QChar c) {
            return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
        });
        Integer wrong = 0, first = -1;
        for (int at = 0; at < toolkit.size() && leftToRight;) {
            const int end = layout.nextCursorPosition(at);
            const Integer from = std::lround(line.cursorToX(at)), to = std::lround(line.cursorToX(end));
            for (int i = at + 1; i <= end; ++i) {
                const Integer x = widths[size_t(i - 1)];
                if (i == end ? x == to : x >= from && x <= to) continue;
                ++wrong;
                if (first < 0) first = i;
            }
            at = end;
        }
        EXPECT_EQ(wrong, 0) << kind.Name << ", first after " << first << " units";
        for (const Integer left : {-100, width / 2, width - 500}) {
            const TRect area{left, -20, left + 600, 30};
            const TLetterInk drawn = ComparedWithToolkit(font, utf8.c_str(), area);
            ink += drawn.Ink;
            EXPECT_EQ(drawn.Differing, 0) << kind.Name << " from " << left;
        }
    }
    EXPECT_GT(ink, 0);
}

// Letters of more than 256 pixels are filled as outlines by the layer: they are the toolkit's
// letters in the same font but for a few pixels along their edges (curves flattened otherwise),
// underlined and struck out alike, turned or not.
TEST(QtBackend, LargeLettersAreTheToolkitsButForPixelsOnTheirEdges)
{
    TestInitialize();
    const std::pair<TFontSpec, const char*> cases[] = {
        {{.Name = "Arial", .Height = -300, .Style = {TFontStyle::fsUnderline}}, "Dam Qg"},
        {{.Name = "Times New Roman", .Height = -280, .Style = {TFontStyle::fsStrikeOut, TFontStyle::fsItalic}}, "stab&"},
        {{.Name = "Arial", .Height = -260, .Style = {TFontStyle::fsBold}, .Orientation = 300}, "Wa"},
    };
    const TRect area{-400, -700, 1800, 700};   // around the reference point
    for (const auto& [font, text] : cases) {
        const std::vector<Byte> layer = RenderedLetters(font, text, area);
        const QImage image = ToolkitLetters(font, text, area);
        auto toolkit = [&](Integer x, Integer y) {
            return x >= 0 && y >= 0 && x < area.Width() && y < area.Height() && qAlpha(image.pixel(x, y)) >= 128;
        };
        // each pixel that differs has a neighbour of the other kind in the toolkit's drawing
        Integer ink = 0, differing = 0, inside = 0;
        for (Integer y = 0; y < area.Height(); ++y)
            for (Integer x = 0; x < area.Width(); ++x) {
                const bool set = toolkit(x, y);
                ink += set;
                if (layer[size_t(y) * area.Width() + x] == set) continue;
                ++differing;
                bool edge = false;
                for (Integer dy = -1; dy <= 1; ++dy)
                    for (Integer dx = -1; dx <= 1; ++dx) edge = edge || toolkit(x + dx, y + dy) != set;
                inside += !edge;
            }
        EXPECT_GT(ink, 20000) << text;
        EXPECT_LT(differing * 100, ink) << text;
        EXPECT_EQ(inside, 0) << text;
    }
}

// The toolkit gives the C library the environment's locale when it starts; the numbers the C
// library spells and reads for the libraries the program calls (a workbook's cells and row
// heights) keep their point under a decimal-comma locale too, and the rest stays the user's.
TEST(QtStart, TheCLibraryKeepsThePointInNumbersUnderEveryLocale)
{
    InitQtGraphics();
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");   // the environment's characters, not the C locale's ASCII
}
