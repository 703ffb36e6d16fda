// The desktop's settings: the toolkit's style hints, which follow the desktop's own; font
// smoothing as fontconfig sets it up for screen fonts; the screen saver, the bell, the keyboard's
// repeat and its lock keys as the X server runs them, when the program shows on one.  Of these
// the X server lets a program change the screen saver, the bell, the repeat and the Caps and Num
// Lock (and the Scroll Lock where the keyboard map gives it a modifier); the others are the
// desktop's or the toolkit's own and no program changes them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QGuiApplication>
#include <QStyleHints>
#include <QtGui/qguiapplication_platform.h>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/backend/qt/QtWindows.h"
#include "platform/graphics/DesktopSettings.h"

// Last: the X headers define names (Status, None, Bool) that the others use otherwise.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace qtbackend {
namespace {

// Whether fontconfig draws a font asked for without qualities antialiased.
bool FontconfigSmoothsFonts()
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcBool antialias = FcFalse;
    FcPatternGetBool(pattern, FC_ANTIALIAS, 0, &antialias);
    FcPatternDestroy(pattern);
    return antialias == FcTrue;
}

// The X server the program shows on; none offscreen.
const QNativeInterface::QX11Application* X11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

Display* XDisplay()
{
    const auto* x11 = X11();
    return x11 ? x11->display() : nullptr;
}

// The screen saver's time-out, the bell's volume and the keyboard's repeat from the X server;
// the classic desktop's when the program does not show on one.
void ReadXServerSettings(TDesktopSettings& settings)
{
    const auto* x11 = X11();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    if (auto* saver = xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr)) {
        settings.ScreenSaveTimeout = saver->timeout;
        settings.ScreenSaveActive = saver->timeout != 0;   // a time-out of 0 turns the saver off
        std::free(saver);
    }
    if (auto* keyboard = xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr)) {
        settings.WarningBeep = keyboard->bell_percent != 0;
        std::free(keyboard);
    }
    unsigned delay = 0, interval = 0;
    if (XDisplay() && XkbGetAutoRepeatRate(XDisplay(), XkbUseCoreKbd, &delay, &interval)) {
        settings.KeyboardDelay = KeyboardDelayStep(static_cast<Integer>(delay));
        if (interval > 0) settings.KeyboardSpeed = KeyboardSpeedStep(1000.0 / interval);
    }
}

// The settings no program changes here: the toolkit's and the desktop's own.
bool OnlyXServerSettingsDiffer(const TDesktopSettings& a, const TDesktopSettings& b)
{
    return a.DoubleClickTime == b.DoubleClickTime && a.CaretBlinkTime == b.CaretBlinkTime &&
           a.WheelScrollLines == b.WheelScrollLines && a.DoubleClickWidth == b.DoubleClickWidth &&
           a.DragWidth == b.DragWidth && a.FontSmoothing == b.FontSmoothing;
}

// The modifier a lock key locks in the keyboard map; 0 when the map gives it none.
unsigned LockModifier(Display* display, TLockKey key)
{
    switch (key) {
    case TLockKey::CapsLock: return LockMask;
    case TLockKey::NumLock: return XkbKeysymToModifiers(display, XK_Num_Lock);
    case TLockKey::ScrollLock: return XkbKeysymToModifiers(display, XK_Scroll_Lock);
    }
    return 0;
}

class TQtDesktopSettings : public TDesktopSettingsSource {
public:
    TDesktopSettings Read() override
    {
        const QStyleHints* hints = QGuiApplication::styleHints();
        TDesktopSettings settings;
        settings.DoubleClickTime = static_cast<Cardinal>(hints->mouseDoubleClickInterval());
        // the toolkit's flash time is a whole blink, lit and dark
        settings.CaretBlinkTime = static_cast<Cardinal>(std::max(0, hints->cursorFlashTime()) / 2);
        settings.KeyboardSpeed = KeyboardSpeedStep(hints->keyboardAutoRepeatRate());
        settings.WheelScrollLines = hints->wheelScrollLines();
        settings.DoubleClickWidth = hints->mouseDoubleClickDistance();
        settings.DragWidth = hints->startDragDistance();
        settings.FontSmoothing = FontconfigSmoothsFonts();
        ReadXServerSettings(settings);
        return settings;
    }

    // The screen saver (its time-out, or the server's own when it is turned on without one), the
    // bell (the server's own volume, or none) and the keyboard's repeat go to the X server.
    bool Write(const TDesktopSettings& wanted) override
    {
        Display* display = XDisplay();
        const TDesktopSettings now = Read();
        if (!display || !OnlyXServerSettingsDiffer(wanted, now)) return false;
        if (wanted.ScreenSaveActive != now.ScreenSaveActive || wanted.ScreenSaveTimeout != now.ScreenSaveTimeout) {
            int timeout = 0, interval = 0, blanking = 0, exposures = 0;
            XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
            timeout = !wanted.ScreenSaveActive ? 0 : wanted.ScreenSaveTimeout > 0 ? wanted.ScreenSaveTimeout : -1;
            XSetScreenSaver(display, timeout, interval, blanking, exposures);
        }
        if (wanted.WarningBeep != now.WarningBeep) {
            XKeyboardControl control{};
            control.bell_percent = wanted.WarningBeep ? -1 : 0;
            XChangeKeyboardControl(display, KBBellPercent, &control);
        }
        if (wanted.KeyboardDelay != now.KeyboardDelay || wanted.KeyboardSpeed != now.KeyboardSpeed) {
            // the one not changed keeps its exact value, not its step's
            unsigned delay = 0, interval = 0;
            XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval);
            if (wanted.KeyboardDelay != now.KeyboardDelay)
                delay = static_cast<unsigned>(KeyboardDelayMilliseconds(wanted.KeyboardDelay));
            if (wanted.KeyboardSpeed != now.KeyboardSpeed)
                interval = static_cast<unsigned>(KeyboardRepeatInterval(wanted.KeyboardSpeed));
            XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delay, interval);
        }
        XSync(display, False);
        return true;
    }

    bool ReadLockKey(TLockKey key, bool& on) override
    {
        Display* display = XDisplay();
        const unsigned modifier = display ? LockModifier(display, key) : 0;
        XkbStateRec state{};
        if (!modifier || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
        on = (state.locked_mods & modifier) != 0;
        return true;
    }

    bool WriteLockKey(TLockKey key, bool on) override
    {
        Display* display = XDisplay();
        const unsigned modifier = display ? LockModifier(display, key) : 0;
        if (!modifier || !XkbLockModifiers(display, XkbUseCoreKbd, modifier, on ? modifier : 0)) return false;
        XSync(display, False);
        return true;
    }
};

}  // namespace

void RegisterQtDesktopSettings()
{
    static TQtDesktopSettings settings;
    RegisterDesktopSettings(&settings);
}

}  // namespace qtbackend

// A flash time of 0 leaves the toolkit's carets lit.
void StopToolkitCaretBlink() { QGuiApplication::styleHints()->setCursorFlashTime(0); }
