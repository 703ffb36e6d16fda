#pragma once
// Start-up of the Qt back end of the controls and forms (this header is Qt-free).
//
// InitQtWindows starts the graphics back end (InitQtGraphics), gives the native widgets the
// classic "Windows" style and registers the window system with the controls layer.  Calling it
// again does nothing.
#include <functional>
#include <optional>

#include "platform/graphics/Graphics.h"

void InitQtWindows();

struct TWindowHandle;
class TWinControl;
// For the test driver: the input method commits a finished text to the window.
void SendInputMethodText(TWindowHandle* window, const String& text);
// For the test driver: the desktop's theme changes; the toolkit tells each of its windows, as it
// does when the user picks another theme.
void SendSystemThemeChange();

// For the test driver: the menu the toolkit shows of its own over an edit asks the answer first:
// the caption of the item to choose ("&" and the shortcut ignored; none there: nothing chosen), or
// nothing, and the menu shows at the screen point.
void SetEditMenuAnswer(std::function<std::optional<String>(TPoint screen)> answer);
// For the test driver: the desktop keeps a selection holding the text, as an X11 desktop does (the
// offscreen toolkit keeps none); nothing: the toolkit's own again.
void SetDesktopSelection(std::optional<String> text);
// For the test driver: another program's text dropped at a client point of the window.
void SendTextDrop(TWindowHandle* window, const String& text, TPoint point);

// For the test driver: the toolkit's own edits show their caret lit, without blinking, so that no
// picture of one depends on when it is taken.
void StopToolkitCaretBlink();

// For the test driver: the window manager asks the window to close (Alt+F4, the close box of its
// title bar, which it may draw on a frame that offers none).
void SendCloseRequest(TWindowHandle* window);
// For the test driver: the desktop ends the pop-up list (a press on another program's window, a
// compositor dismissing it): the toolkit closes it.
void SendPopupDismissal(TWindowHandle* window);
// For the test driver: whether a pop-up window is open (a drop-down list, a menu, the menu a
// native edit shows of its own), and the desktop ending every one open.
bool PopupWindowOpen();
void DismissPopupWindows();

// What the window manager is told of a form's top-level window: the form it belongs to (null:
// none), whether it is a dialog and modal, the boxes its title bar offers, and whether its size is
// fixed (its least and largest sizes are its size).
struct TWindowManagerHints {
    TWinControl* Owner = nullptr;
    bool Dialog = false, Modal = false, Minimize = false, Maximize = false, Close = false, FixedSize = false;
    bool operator==(const TWindowManagerHints&) const = default;
};
TWindowManagerHints WindowManagerHints(TWindowHandle* window);
