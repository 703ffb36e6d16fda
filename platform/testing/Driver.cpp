/*
 * Puts user input into an application's windows, answers its prompts and reads back what it shows.
 * An input call finds the window behind a control, sends the event through the window system and
 * then handles pending messages, so its effects are normally in place on return. Prompts are
 * answered ahead of time: a test queues an answer before the action that opens the prompt, and the
 * hooks set by TestInitialize take it from the front of the queue. Grabs measure in pixels of the
 * window's screen, so client coordinates are scaled by the window's pixel ratio. TTestClock stands
 * in for real timers and moves when told to.
 */
#include "platform/testing/Driver.h"
#include "platform/testing/InputMethod.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#include "platform/backend/qt/QtServices.h"
#include "platform/backend/qt/QtWindows.h"
#include "platform/controls/WheelInput.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/services/SysInfo.h"
#include "platform/graphics/Codecs.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/ServicesBackend.h"
#include "platform/controls/WindowSystem.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Menus.h"

namespace {

// Answers wait in one queue for each kind of prompt, first in, first out, and each serves once.
// One that is not taken stays for a later prompt, even another test's, until TestDropUnusedAnswers
// clears it.
std::deque<std::function<void(TCustomForm*)>> gModalAnswers;
std::deque<std::function<Integer(const TMessageBoxRequest&)>> gBoxAnswers;
// Grows with each request, answered or not, until TestClearMessageBoxes.
std::vector<TMessageBoxRequest> gBoxes;
std::deque<TFileDialogAnswer> gFileAnswers;
std::deque<String> gPopupAnswers;
// Set for a control's pop-up menu and for an edit's own menu alike, also when no answer is
// waiting.
TPoint gLastPopupPoint;
TFileDialogRequest gLastFileDialog;

// The windowed control that receives a control's mouse input, and the point in its client area.
TWinControl* InputWindow(TControl* control, TPoint& p)
{
    // A control without a window of its own adds its position and passes the point up: (3, 4) in a
    // label at (10, 20) becomes (13, 24) in its parent. A windowed control leaves the point as it
    // is.
    while (control && !dynamic_cast<TWinControl*>(control)) {
        p.X += control->Left();
        p.Y += control->Top();
        control = control->Parent();
    }
    // The loop ends on a windowed control or on null, so the static cast holds, and null stays
    // null for a control with no windowed ancestor.
    auto* w = static_cast<TWinControl*>(control);
    if (w) w->HandleNeeded();
    return w;
}

// Mouse-key flags, with the key data's Alt bit for Alt.
Cardinal Keys(TShiftState shift)
{
    return ShiftStateToKeys(shift) | (shift.Contains(ssAlt) ? 0x20000000u : 0u);
}

// Left is 0, and so is a button that is neither right nor middle.
int ButtonIndex(TMouseButton b) { return b == mbRight ? 1 : b == mbMiddle ? 2 : 0; }

void SendMouseInput(TControl* control, TWindowSystem::TMouseAction action, Integer x, Integer y, TMouseButton button,
           TShiftState shift)
{
    TPoint p{x, y};
    TWinControl* w = InputWindow(control, p);
    // A control with no window above it gets no input, and the caller is not told.
    if (!w) return;
    WindowSystem().SendMouse(w->WindowHandle(), action, ButtonIndex(button), p, Keys(shift));
    TestProcess();
}

void InstallHooks()
{
    Application->ModalHook = [](TCustomForm* form) {
        // Here and in the hooks below, an empty queue returns false or nothing, which tells the
        // caller that the prompt was not answered.
        if (gModalAnswers.empty()) return false;
        auto answer = gModalAnswers.front();
        // The answer leaves the queue before it runs, so a second modal form opened from inside it
        // takes the next answer and not this one again.
        gModalAnswers.pop_front();
        // Handles what showing the form left pending, so the answer meets a form that has settled.
        TestProcess();
        answer(form);
        return true;
    };
    MessageBoxHook = [](const TMessageBoxRequest& r) -> std::optional<Integer> {
        gBoxes.push_back(r);
        if (gBoxAnswers.empty()) return std::nullopt;
        auto answer = gBoxAnswers.front();
        gBoxAnswers.pop_front();
        return answer(r);
    };
    PopupMenuHook = [](TPopupMenu* menu, TPoint p) {
        gLastPopupPoint = p;
        if (gPopupAnswers.empty()) return false;
        String path = gPopupAnswers.front();
        gPopupAnswers.pop_front();
        // Walks down from the menu's root item. For "File|Open" the bar is at 5, so the first
        // round finds "File" and leaves "Open"; the second finds "Open" and leaves nothing, which
        // ends the loop. A part that is not found gives null and ends it too.
        TMenuItem* item = menu->Items();
        while (!path.IsEmpty() && item) {
            int bar = Pos("|", path);
            String part = bar ? Copy(path, 1, bar - 1) : path;
            path = bar ? Copy(path, bar + 1) : String();
            item = item->Find(part);
        }
        if (!item) throw EInvalidOperation("No such item in the pop-up menu");
        item->Click();
        return true;
    };
    // The menu a native edit shows by itself draws on the same queue as the pop-up menus, so
    // answers for both must be queued in the order the menus open. The caption is handed on whole,
    // not split at bars.
    SetEditMenuAnswer([](TPoint p) -> std::optional<String> {
        gLastPopupPoint = p;
        if (gPopupAnswers.empty()) return std::nullopt;
        const String caption = gPopupAnswers.front();
        gPopupAnswers.pop_front();
        return caption;
    });
    FileDialogHook = [](const TFileDialogRequest& r) -> std::optional<TFileDialogAnswer> {
        // Kept before the queue is looked at, so a dialog that finds no answer can still be
        // inspected.
        gLastFileDialog = r;
        if (gFileAnswers.empty()) return std::nullopt;
        TFileDialogAnswer a = gFileAnswers.front();
        gFileAnswers.pop_front();
        return a;
    };
}

// Searches depth first in child order and returns the first match, so a button inside a panel
// comes before a later sibling of that panel. Case and hotkey marks are ignored: "&ok" finds "OK".
// Null when nothing matches.
TButton* FindButton(TWinControl* parent, const String& caption)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c); b && SameText(StripHotkey(b->Caption()), StripHotkey(caption))) return b;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* b = FindButton(w, caption)) return b;
    }
    return nullptr;
}

}  // namespace

void TestInitialize()
{
    InitQtWindows();
    // tests see the classic desktop, whatever the machine's, and never end its session
    RegisterDesktopSettings(nullptr);
    // Set after InitQtWindows, so that null stands whatever the back end registered while
    // starting.
    RegisterSessionManager(nullptr);
    // no picture of a window depends on when it is taken: carets blink only on a test clock
    SetCaretsBlinkInRealTime(false);
    StopToolkitCaretBlink();
    // The modal hook is stored in Application, which must exist by this point.
    InstallHooks();
}

void TestProcess()
{
    // Handling a message can post another, so one round may leave follow-ups waiting. The number
    // of rounds is fixed: this is not a wait until the application is idle.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

void TestHighlightMenuItem(TMenuItem* item)
{
    WindowSystem().HighlightMenuItem(item);
    TestProcess();
}

bool TestClickCloseBox(TCustomForm* form)
{
    form->HandleNeeded();
    // The frame can be asked about its close box once the window exists, hence the handle first.
    if (!WindowSystem().HasCloseBox(form->WindowHandle())) return false;
    // The form is not touched after this, since closing may free it.
    form->Perform(WM_CLOSE, 0, 0);
    TestProcess();
    return true;
}

void TestRequestClose(TCustomForm* form)
{
    form->HandleNeeded();
    // Does not ask whether the frame has a close box, unlike TestClickCloseBox, so it also reaches
    // windows without one.
    SendCloseRequest(form->WindowHandle());
    TestProcess();
}

void TestDismissPopup(TWinControl* popup)
{
    // A pop-up without a window is not open, so there is nothing to dismiss and no window is made
    // for it.
    if (!popup->HandleAllocated()) return;
    SendPopupDismissal(popup->WindowHandle());
    TestProcess();
}

bool TestPopupOpen() { return PopupWindowOpen(); }

void TestDismissPopups()
{
    DismissPopupWindows();
    TestProcess();
}

void TestDropFiles(TWinControl* window, const std::vector<String>& files, TPoint point)
{
    // The Qt services start with the first drop, unless a back end is registered already; that one
    // is kept.
    if (!ServicesBackendRegistered()) InitQtServices();
    ServicesBackend().DropFiles(window->WindowHandle(), files, point);
    TestProcess();
}

void TestDropText(TWinControl* window, const String& text, TPoint point)
{
    window->HandleNeeded();
    SendTextDrop(window->WindowHandle(), text, point);
    TestProcess();
}

void TestSetDesktopSelection(std::optional<String> text) { SetDesktopSelection(std::move(text)); }

void TestSystemThemeChange()
{
    SendSystemThemeChange();
    TestProcess();
}

void TestMouseDown(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift)
{
    SendMouseInput(control, TWindowSystem::maPress, x, y, button, shift);
}

void TestMouseUp(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift)
{
    SendMouseInput(control, TWindowSystem::maRelease, x, y, button, shift);
}

void TestMouseMove(TControl* control, Integer x, Integer y, TShiftState shift)
{
    // A move has no button of its own, so mbLeft merely fills the parameter. Buttons held during
    // the move are given in shift, as TestDrag does.
    SendMouseInput(control, TWindowSystem::maMove, x, y, mbLeft, shift);
}

void TestClick(TControl* control, Integer x, Integer y, TMouseButton button, TShiftState shift)
{
    // Messages are handled between press and release, so the control must outlive whatever its
    // press sets off.
    TestMouseDown(control, x, y, button, shift);
    TestMouseUp(control, x, y, button, shift);
}

void TestDoubleClick(TControl* control, Integer x, Integer y)
{
    TestClick(control, x, y);
    // The double-click event takes the place of the second press, so the window gets press,
    // release, double click, release.
    SendMouseInput(control, TWindowSystem::maDoubleClick, x, y, mbLeft, {});
    TestMouseUp(control, x, y);
}

void TestDrag(TControl* control, TPoint from, TPoint to, Integer steps)
{
    TestMouseDown(control, from.X, from.Y);
    // At least one step, as the count is a divisor below; zero or a negative count gives a single
    // move straight to the end.
    steps = std::max<Integer>(steps, 1);
    // Multiplying before dividing spreads the rounding and lands the last move exactly on the end
    // point: from 0 to 10 in 4 steps gives 2, 5, 7 and 10.
    for (Integer i = 1; i <= steps; ++i)
        TestMouseMove(control, from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps, {ssLeft});
    TestMouseUp(control, to.X, to.Y);
}

void TestMouseWheel(TWinControl* control, Integer x, Integer y, Integer notches, TShiftState shift)
{
    TestWheelDelta(control, x, y, TPoint{0, notches * 120}, shift);
}

void TestWheelDelta(TWinControl* control, Integer x, Integer y, TPoint delta, TShiftState shift)
{
    control->HandleNeeded();
    // Without a registered wheel input nothing is sent, but pending messages are still handled.
    if (WheelInput()) WheelInput()->SendWheel(control->WindowHandle(), TPoint{x, y}, delta, Keys(shift));
    TestProcess();
}

namespace {

// The key pressed, typing the text, and let go.
void PressAndRelease(TWinControl* control, Word vk, const String& text, Cardinal keys)
{
    control->HandleNeeded();
    WindowSystem().SendKey(control->WindowHandle(), vk, text, keys, false);
    // The key press may have closed the window, as Enter does in a dialog, so the release is sent
    // if the handle still exists. The control object itself must survive the press. The release
    // carries no text, which was typed on the way down.
    if (control->HandleAllocated()) WindowSystem().SendKey(control->WindowHandle(), vk, String(), keys, true);
    TestProcess();
}

}  // namespace

void TestPressKey(TWinControl* control, Word vk, TShiftState shift)
{
    // The character that goes with the key. Letter keys have the codes of capitals, so without
    // Shift 32 is added: 65 for A becomes 97 for a. Digits type themselves with or without Shift,
    // and keys not listed, such as the arrows, type nothing.
    String text;
    if (vk == VK_RETURN) text = String::FromChar(u'\r');
    else if (vk == VK_TAB) text = String::FromChar(u'\t');
    else if (vk == VK_ESCAPE) text = String::FromChar(u'\x1b');
    else if (vk == VK_BACK) text = String::FromChar(u'\b');
    else if (vk == VK_SPACE) text = " ";
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        text = String::FromChar(shift.Contains(ssShift) || vk <= '9' ? vk : static_cast<char16_t>(vk + 32));
    // With Ctrl held the key goes out without a character, so Ctrl+A arrives as a shortcut and not
    // as a typed letter.
    if (shift.Contains(ssCtrl)) text = String();
    PressAndRelease(control, vk, text, Keys(shift));
}

void TestPressKeypadDecimal(TWinControl* control, char16_t typed)
{
    // The key code stays VK_DECIMAL whatever character is typed, so a handler can tell the
    // keypad's key from the period or comma key.
    PressAndRelease(control, VK_DECIMAL, String::FromChar(typed), 0);
}

void TestTypeText(TWinControl* control, const String& text)
{
    for (int i = 1; i <= text.Length(); ++i) {
        char16_t ch = text[i];
        // Stays 0 for a character with no key listed here, such as an accented letter; the text
        // alone then carries it.
        Word vk = 0;
        if (ch >= u'a' && ch <= u'z') vk = static_cast<Word>(ch - 32);
        else if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) vk = ch;
        else if (ch == u' ') vk = VK_SPACE;
        else if (ch == u'.') vk = VK_OEM_PERIOD;
        else if (ch == u',') vk = VK_OEM_COMMA;
        else if (ch == u'-') vk = VK_OEM_MINUS;
        // Capitals come with the Shift flag, but no press of the Shift key itself is sent.
        PressAndRelease(control, vk, String::FromChar(ch), (ch >= u'A' && ch <= u'Z') ? Cardinal{MK_SHIFT} : Cardinal{0});
    }
}

void TestCommitInputMethodText(TWinControl* control, const String& text)
{
    control->HandleNeeded();
    // The text arrives as one commit with no key events, unlike TestTypeText.
    SendInputMethodText(control->WindowHandle(), text);
    TestProcess();
}

void TestAnswerNextModal(std::function<void(TCustomForm*)> answer) { gModalAnswers.push_back(std::move(answer)); }

void TestAnswerNextModalWithButton(const String& caption)
{
    // The caption is captured by value because the answer runs later, when the form opens. The
    // button is looked up then, and a missing one raises an exception inside the modal loop.
    TestAnswerNextModal([caption](TCustomForm* form) {
        TButton* b = FindButton(form, caption);
        if (!b) throw EInvalidOperation("No button \"" + caption + "\" on " + form->Name());
        TestClick(b, 2, 2);
    });
}

void TestAnswerNextMessageBox(Integer result)
{
    gBoxAnswers.push_back([result](const TMessageBoxRequest&) { return result; });
}

void TestAnswerNextMessageBox(std::function<Integer(const TMessageBoxRequest&)> answer)
{
    gBoxAnswers.push_back(std::move(answer));
}

const std::vector<TMessageBoxRequest>& TestMessageBoxes() { return gBoxes; }
void TestClearMessageBoxes() { gBoxes.clear(); }

void TestAnswerNextFileDialog(std::vector<String> files, Integer filterIndex)
{
    TFileDialogAnswer a;
    // Must be read before the list is moved away on the next line.
    a.Accepted = !files.empty();
    a.Files = std::move(files);
    a.FilterIndex = filterIndex;
    gFileAnswers.push_back(a);
}

const TFileDialogRequest& TestLastFileDialog() { return gLastFileDialog; }

void TestAnswerNextPopup(const String& captionPath) { gPopupAnswers.push_back(captionPath); }

TPoint TestLastPopupPoint() { return gLastPopupPoint; }

TUnusedAnswers TestDropUnusedAnswers()
{
    // Counted before the queues are cleared, in the order of the struct's fields. Recorded message
    // boxes and the last requests are left alone.
    const TUnusedAnswers unused{gModalAnswers.size(), gBoxAnswers.size(), gFileAnswers.size(), gPopupAnswers.size()};
    gModalAnswers.clear();
    gBoxAnswers.clear();
    gFileAnswers.clear();
    gPopupAnswers.clear();
    return unused;
}

void TestGrab(TWinControl* window, TBitmap& into, Integer depth)
{
    window->HandleNeeded();
    // Pending paints and layout are handled first, so the picture shows the current state.
    TestProcess();
    WindowSystem().GrabWindow(window->WindowHandle(), into, depth);
}

void TestShowSizeAndGrab(TCustomForm* form)
{
    form->Show();
    TestProcess();
    TBitmap picture;
    TestGrab(form, picture);
    // Position is kept and the size alone changes, first to something cramped, then to something
    // roomy. The pictures are discarded: the point is that layout and painting get through it.
    form->SetBounds(form->Left(), form->Top(), 120, 90);
    TestProcess();
    form->SetBounds(form->Left(), form->Top(), 640, 480);
    TestProcess();
    TestGrab(form, picture);
}

void TestGrabToPng(TWinControl* window, const String& fileName)
{
    TPngImage png;
    TestGrab(window, png.Image());
    png.SaveToFile(fileName);
}

void TestGrabWithPopups(TWinControl* window, const std::vector<TWinControl*>& popups, TBitmap& into)
{
    TestGrab(window, into);
    // Grabs hold the pixels of the window's screen, `ratio` of them per window pixel; the grab of
    // a form holds its frame above the client area.
    const Integer ratio = WindowSystem().WindowPixelRatio(window->WindowHandle());
    // What the grab has beyond the client height is the frame on top: at ratio 2, a grab 440 high
    // with a client height of 200 gives 40.
    const Integer frameTop = dynamic_cast<TCustomForm*>(window) ? into.Height() - window->ClientHeight() * ratio : 0;
    const TPoint origin = window->ClientToScreen(TPoint{0, 0});
    // Drawn in list order, so a later pop-up covers an earlier one.
    for (TWinControl* popup : popups) {
        if (!popup->Visible()) continue;
        TBitmap picture;
        TestGrab(popup, picture);
        // Bounds are relative to the parent's client area when there is a parent, and are screen
        // coordinates otherwise.
        const TPoint at = popup->Parent() ? popup->Parent()->ClientToScreen(popup->BoundsRect().TopLeft())
                                          : popup->BoundsRect().TopLeft();
        // With the window's origin at (100, 200), a pop-up at (130, 250), ratio 2 and a frame of
        // 40, the picture goes to (60, 140).
        const Integer x = (at.X - origin.X) * ratio, y = (at.Y - origin.Y) * ratio + frameTop;
        // A shaped window shows only inside its region, as on the screen.
        TRegion shape;
        // ERROR means the pop-up has no region, so its whole rectangle is drawn.
        if (GetWindowRgn(popup, &shape) == ERROR) {
            into.Canvas().Draw(x, y, picture);
            continue;
        }
        // The region is in window pixels and the picture in screen pixels; unscaled, the
        // rectangles would cut out the wrong part at a ratio above 1.
        shape.Scale(ratio);
        for (const TRect& r : shape.Rects())
            into.Canvas().CopyRect({x + r.Left, y + r.Top, x + r.Right, y + r.Bottom}, picture.Canvas(), r);
    }
}

namespace {

// Writes the picture as <name>.png into the build's screenshots folder.
void SaveScreenshot(TBitmap& picture, const String& name)
{
    const char* folder = std::getenv("DORVANE_SCREENSHOTS");
    // An empty variable counts as unset. The file name is appended directly, so the folder needs
    // its trailing delimiter.
    const String dir = folder && *folder ? IncludeTrailingPathDelimiter(String(folder)) : GetTempDir();
    ForceDirectories(dir);
    TPngImage png;
    png.Image().Assign(picture);
    png.SaveToFile(dir + name + ".png");
}

}  // namespace

void TestScreenshot(TWinControl* window, const std::vector<TWinControl*>& popups, const String& name, TBitmap& into)
{
    TestGrabWithPopups(window, popups, into);
    SaveScreenshot(into, name);
}

void TestScreenshot(TWinControl* window, const String& name, TBitmap& into, Integer depth)
{
    TestGrab(window, into, depth);
    SaveScreenshot(into, name);
}

void TestScreenshotMenus(TCustomForm* form, const std::vector<TMenuItem*>& path, const String& name, TBitmap& into)
{
    TBitmap window;
    TestGrab(form, window);
    std::vector<std::unique_ptr<TBitmap>> menus;
    std::vector<TPoint> places;
    // menu entries are placed in window pixels, pictures grabbed in the pixels of the form's screen
    const Integer ratio = WindowSystem().WindowPixelRatio(form->WindowHandle());
    // The path must hold at least one item.
    const TRect entry = WindowSystem().MenuItemRect(form->WindowHandle(), path.front());
    TPoint at{entry.Left * ratio, entry.Bottom * ratio};
    Integer width = window.Width(), height = window.Height();
    for (size_t k = 0; k < path.size(); ++k) {
        menus.push_back(std::make_unique<TBitmap>());
        WindowSystem().GrabOpenMenu(path[k], *menus.back());
        places.push_back(at);
        // The picture grows to the right and downwards to take in menus that reach past the
        // window.
        width = std::max(width, at.X + menus.back()->Width());
        height = std::max(height, at.Y + menus.back()->Height());
        // The next menu starts at this one's right edge, level with the row that opens it: from
        // (10, 40), with a menu 150 wide and a row top of 44 at ratio 1, it goes to (160, 84).
        if (k + 1 < path.size())
            at = {at.X + menus.back()->Width(), at.Y + WindowSystem().MenuItemRect(nullptr, path[k + 1]).Top * ratio};
    }
    into.SetPixelFormat(TPixelFormat::pf32bit);
    into.SetSize(width, height);
    // White fills what neither the window nor a menu covers. The menus are drawn after the window,
    // outermost first.
    into.Canvas().Brush().SetColor(clWhite);
    into.Canvas().FillRect(Rect(0, 0, width, height));
    into.Canvas().Draw(0, 0, window);
    for (size_t k = 0; k < menus.size(); ++k) into.Canvas().Draw(places[k].X, places[k].Y, *menus[k]);
    SaveScreenshot(into, name);
}

TColor TestPixel(TControl* control, Integer x, Integer y)
{
    TPoint p{x, y};
    TWinControl* w = InputWindow(control, p);
    if (!w) return clNone;
    TBitmap b;
    TestGrab(w, b);
    // the grab holds the pixels of the window's screen: the top-left one of the window pixel
    const Integer ratio = WindowSystem().WindowPixelRatio(w->WindowHandle());
    if (dynamic_cast<TCustomForm*>(w)) {
        // A form's grab holds its frame (menu bar); the client area ends at the bottom.
        p = {p.X * ratio, p.Y * ratio + b.Height() - w->ClientHeight() * ratio};
    } else {
        // The grab of other windows includes their border on each side: client point (5, 5) with a
        // border of 2 at ratio 2 is pixel (14, 14).
        p = {(p.X + w->BorderWidthNC()) * ratio, (p.Y + w->BorderWidthNC()) * ratio};
    }
    // A point outside the picture gives clNone, the same answer as for a control without a window.
    if (p.X < 0 || p.Y < 0 || p.X >= b.Width() || p.Y >= b.Height()) return clNone;
    const Byte* row = b.ScanLine(p.Y);
    // A pixel is four bytes with blue first, then green and red, while RGB takes red first.
    return RGB(row[p.X * 4 + 2], row[p.X * 4 + 1], row[p.X * 4]);
}

TPictureDifference TestDifferenceAt16Bits(TBitmap& deep, TBitmap& shallow)
{
    const Integer width = deep.Width(), height = deep.Height();
    // Pictures of different sizes are not compared: 100 by 50 against 80 by 60 gives 5000 pixels
    // and a box of 100 by 60.
    if (shallow.Width() != width || shallow.Height() != height)
        return {std::max(width * height, shallow.Width() * shallow.Height()),
                Rect(0, 0, std::max(width, shallow.Width()), std::max(height, shallow.Height()))};
    // a channel of 8 bits kept in its top `bits`, read back with them repeated below
    const auto held = [](int channel, int bits) {
        // For 200 in 5 bits, top is 25; shifted back it is 200, and its upper bits, 25 >> 2 = 6,
        // fill the gap, giving 206. In 6 bits the result is 203. The repeated bits keep full white
        // at 255.
        const int top = channel >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    TPictureDifference difference;
    for (Integer y = 0; y < height; ++y) {
        const Byte* d = deep.ScanLine(y);
        const Byte* s = shallow.ScanLine(y);
        for (Integer x = 0; x < width; ++x, d += 4, s += 4) {
            // blue, green and red
            const bool same = s[0] == held(d[0], 5) && s[1] == held(d[1], 6) && s[2] == held(d[2], 5);
            if (same) continue;
            ++difference.Pixels;
            // The box starts empty and an empty rectangle adds nothing to a union, so the first
            // difference sets it and later ones widen it.
            UnionRect(difference.Box, difference.Box, Rect(x, y, x + 1, y + 1));
        }
    }
    return difference;
}

// ---------------------------------------------------------------- test clock
TTestClock::TTestClock() { SetTimerClock(this); }

// Clocks do not nest: freeing one leaves none installed, whichever was there before.
TTestClock::~TTestClock() { SetTimerClock(nullptr); }

void TTestClock::Start(const void* key, Cardinal interval, std::function<void()> fire)
{
    // Keeps one timer for each key; starting a key again replaces its handler and counts its
    // interval from now.
    Stop(key);
    // An interval of 0 becomes 1. Otherwise the timer would fall due again at the same instant and
    // Advance would never end.
    FTimers.push_back({key, std::max<Cardinal>(interval, 1), FNow + std::max<Cardinal>(interval, 1), std::move(fire)});
}

void TTestClock::Stop(const void* key)
{
    std::erase_if(FTimers, [key](const TTimerEntry& t) { return t.Key == key; });
}

// Steps from one due time to the next. A timer of 10 started at 0 fires at 10 and 20 during
// Advance(25), and the clock stops at 25. After Sleep(35) instead, Advance(0) fires it once at 35
// and sets it for 45.
void TTestClock::Advance(Cardinal milliseconds)
{
    const Cardinal end = FNow + milliseconds;
    for (;;) {
        // Searched afresh each round, since a handler may have changed the list. Of timers due at
        // the same time, the one earlier in the list fires first.
        auto next = std::min_element(FTimers.begin(), FTimers.end(),
                                     [](const TTimerEntry& a, const TTimerEntry& b) { return a.Due < b.Due; });
        if (next == FTimers.end() || next->Due > end) break;
        FNow = std::max(FNow, next->Due);   // a timer overdue after a sleep fires now, once
        // Set before the handler runs, because the handler may erase or move the entry, after
        // which the iterator must not be used.
        next->Due = FNow + next->Interval;
        std::function<void()> fire = next->Fire;   // the handler may stop or restart timers
        fire();
    }
    FNow = end;
}
