#pragma once
// Owned top-level windows.  A window the program opens while a modal window is up (a form, the
// help window, a document window) belongs to that modal window, and a modal window belongs to
// the window that was active when it opened.  An owned window is transient for its owner: the
// window manager keeps it above its owner, and the toolkit's modality lets the user's input
// through to a window owned by the modal window on top.  To the window manager an owned window
// is a dialog: under X11 the toolkit names the owner only of dialogs.
#include <QWidget>

namespace qtbackend {

// The top-level widget of a toolkit window; null for none.
QWidget* WidgetOf(const QWindow* window);
// The modal window on top, other than `window`; null when none is up.
QWidget* ModalWindowOnTop(const QWidget* window);
// The window a modal window opening now belongs to: the modal window on top, else the window
// named (when shown); null when there is neither.
QWidget* ModalWindowOwner(const QWidget* window, QWidget* named);
// The desktop has made one of the program's windows active.
void NoteActiveWindow(QWidget* window);
// The active window; while none is (a dialog has just closed and the desktop has not given the
// keyboard back yet), the program's window that was active last, when it still shows.
QWidget* ActiveOrLastActiveWindow();
// The flags with the window type an owned window has: a plain window becomes a dialog.
Qt::WindowFlags OwnedWindowFlags(Qt::WindowFlags flags);
// Gives the top-level window its flags, then its owner (none for null): changing the flags takes
// the owner away.  The toolkit hides a window whose flags change and tells the window manager the
// owner only when the window maps, so a shown window that changes either is shown again.
void SetFlagsAndOwner(QWidget* window, Qt::WindowFlags flags, QWidget* owner);
// Tells the window manager, before the window maps, that the window's title bar offers neither a
// minimise nor a maximise box, where the toolkit's hints do not tell it (QtWindowManagerTypes.cpp).
void OfferNoSizeBoxes(QWidget* window);
// Moves a top-level window's frame to the point, before its first showing too (also from the
// window's show event, before the desktop shows it).
void MoveFrame(QWidget* window, QPoint frame);
// Moves the window's frame so that its middle is on the middle of its owner's frame, inside the
// screen's available area, as the program centres its dialogs; nothing without an owner.
void CentreOnOwner(QWidget* window, const QWidget* owner);
// A window about to show keeps its own size until the desktop has shown it, and may be sized after:
// a desktop that sizes the windows itself (a kiosk shell fills the screen with every window it may
// size, and places an owned one from its first size) would push its title bar and its buttons off
// the screen.
void ShowAtItsSize(QWidget* window);
// The window, going or hidden while it holds the keyboard, gives it back to the window it belongs
// to where the desktop gives it to none of the program's windows, as a kiosk shell does (it shows
// the program's window without owner full screen).  Calling it again does nothing.
void GiveKeyboardBackOnHiding(QWidget* window);
// Shows one of the back end's own windows (the help window, the document window) in front and
// active, with all the boxes of a title bar, belonging to the modal window on top when one is up,
// else to the window a kiosk shell shows full screen.  Shown anew, it is fitted into the screen's
// available area, and placed beside the modal window it belongs to rather than over it.  It gives
// the keyboard back as it goes (GiveKeyboardBackOnHiding).
void ShowInFront(QWidget* window);
// Brings the window in front of the program's other windows, with the keyboard.
void BringInFront(QWidget* window);
// The desktop has activated a window that the modal window on top blocks (a kiosk shell puts a
// window clicked in front of the windows it owns): the modal window comes back in front of it.
void KeepModalWindowInFront(QWidget* activated);

}  // namespace qtbackend
