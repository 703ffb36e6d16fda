// The desktop's settings: the toolkit's style hints, which follow the desktop's own; font
// smoothing as fontconfig sets it up for screen fonts; the screen saver and the bell as the X
// server runs them, when the program shows on one.
#include <algorithm>
#include <cstdlib>

#include <QGuiApplication>
#include <QStyleHints>
#include <QtGui/qguiapplication_platform.h>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/graphics/DesktopSettings.h"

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

// The screen saver's time-out and the bell's volume from the X server; the classic desktop's
// when the program does not show on one.
void ReadXServerSettings(TDesktopSettings& settings)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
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
        // the toolkit does not tell the repeat delay: the classic desktop's stays
        return settings;
    }
};

}  // namespace

void RegisterQtDesktopSettings()
{
    static TQtDesktopSettings settings;
    RegisterDesktopSettings(&settings);
}

}  // namespace qtbackend
