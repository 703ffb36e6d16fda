// Owned top-level windows: who owns a window, and the flags and transient parent that tell the
// toolkit and the window manager.
#include "platform/backend/qt/QtWindowOwners.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace qtbackend {

QWidget* ModalWindowOnTop(const QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window ? modal : nullptr;
}

QWidget* ModalWindowOwner(const QWidget* window, QWidget* named)
{
    if (QWidget* modal = ModalWindowOnTop(window)) return modal;
    return named && named != window && named->isVisible() ? named : nullptr;
}

namespace {
QPointer<QWidget> LastActive;
}  // namespace

void NoteActiveWindow(QWidget* window) { LastActive = window; }

QWidget* ActiveOrLastActiveWindow()
{
    if (QWidget* active = QApplication::activeWindow()) return active;
    return LastActive && LastActive->isVisible() ? LastActive.data() : nullptr;
}

Qt::WindowFlags OwnedWindowFlags(Qt::WindowFlags flags)
{
    if ((flags & Qt::WindowType_Mask) != Qt::Window) return flags;
    return (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
}

void SetFlagsAndOwner(QWidget* window, Qt::WindowFlags flags, QWidget* owner)
{
    QWindow* ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
    const bool sameOwner = window->windowHandle() && window->windowHandle()->transientParent() == ownerWindow;
    if (window->windowFlags() == flags && sameOwner) return;
    const bool shown = window->isVisible();
    if (window->windowFlags() != flags) window->setWindowFlags(flags);
    if (window->isVisible()) window->hide();
    window->winId();
    window->windowHandle()->setTransientParent(ownerWindow);
    if (shown) window->show();
}

// Moves a top-level window's frame to the point.  Until the window manager has framed the window
// (it does as the window first shows) the toolkit takes the frame for the window itself and would
// put the window's client area at the point, its title bar above it: the point is then passed on
// as the frame's, for the window manager to place the frame there.  The toolkit's window of a
// hidden window (or of one about to show) is given the window's size and the screen of its new
// place too: it keeps the ones it had, and the desktop would give that size back.
void MoveFrame(QWidget* window, QPoint frame)
{
    window->move(frame);
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isVisible()) return;
    if (QScreen* screen = QGuiApplication::screenAt(QRect(frame, window->size()).center())) handle->setScreen(screen);
    handle->resize(window->size());
    handle->setFramePosition(frame);
}

namespace {

// Holds a window about to show at its size, and gives it back the sizes it could take once the
// desktop has shown it.
class TSizedOnceShown : public QObject {
public:
    TSizedOnceShown(QWidget* window)
        : QObject(window), FWindow(window), FMinimum(window->minimumSize()), FMaximum(window->maximumSize())
    {
        window->setFixedSize(window->size());
        window->windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Free once the desktop has shown the window and given it the keyboard.
        if (e->type() == QEvent::FocusIn) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                FWindow->setMinimumSize(FMinimum);
                FWindow->setMaximumSize(FMaximum);
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* FWindow;
    QSize FMinimum, FMaximum;
};

}  // namespace

void ShowAtItsSize(QWidget* window) { new TSizedOnceShown(window); }

namespace {

// Fits a window about to show into the available area of the screen it shows on (the frame the
// desktop puts round its windows, as round the window it belongs to, included), and places it
// beside its owner: right of it where there is room, else left of it; where neither side has room
// but one has half the window's width, the window is made as narrow as that side; else it goes to
// the area's right edge.
void FitBeside(QWidget* window, QWidget* owner)
{
    const QWidget* framed = owner ? owner : QApplication::activeWindow();
    QScreen* screen = framed ? framed->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = framed ? framed->frameGeometry().size() - framed->size() : QSize(0, 0);
    QSize size = window->size().boundedTo(area.size() - frame);
    const QRect beside = owner ? owner->frameGeometry() : QRect();
    const int rightRoom = area.right() - beside.right(), leftRoom = beside.left() - area.left();
    const int room = std::max(rightRoom, leftRoom), width = size.width() + frame.width();
    if (owner && width > rightRoom && width > leftRoom && 2 * room >= width) size.setWidth(room - frame.width());
    window->resize(size);
    if (!owner) return;
    const QSize outer = size + frame;
    const int left = outer.width() <= rightRoom  ? beside.right() + 1
                     : outer.width() <= leftRoom ? beside.left() - outer.width()
                                                 : area.right() + 1 - outer.width();
    const int top = std::clamp(beside.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    MoveFrame(window, QPoint(left, top));
}

// Whether the modal window blocks the window: the window is neither the modal window's nor owned
// by it.
bool Blocks(const QWidget* modal, const QWidget* window)
{
    for (const QWindow* w = window->windowHandle(); w; w = w->transientParent())
        if (w == modal->windowHandle()) return false;
    return true;
}

// Whether the desktop shows the window full screen, which the program never asks for: a kiosk
// shell shows every window without owner so, with no title bar, places an owned one over its
// owner at its own size, and gives the keyboard to none of the program's windows when one closes.
bool ShownFullScreen(const QWindow* window) { return window && (window->windowStates() & Qt::WindowFullScreen); }

// Whether the desktop shows the window's first owner, the window without owner it belongs to,
// full screen.
bool UnderAKioskShell(const QWindow* window)
{
    while (window && window->transientParent()) window = window->transientParent();
    return ShownFullScreen(window);
}

// The program's window without owner that the desktop shows full screen, other than `window`;
// null when there is none.
QWidget* FullScreenWindow(const QWidget* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->windowHandle() && !w->windowHandle()->transientParent() &&
            ShownFullScreen(w->windowHandle()))
            return w;
    return nullptr;
}

// A window hidden (or closed) while it holds the keyboard gives it back to the window it belongs
// to where the desktop gives it to none of the program's windows, unless a window shown since has
// taken it or is modal over that window.
class TKeyboardBackToOwner : public QObject {
public:
    static constexpr const char* Name = "KeyboardBackToOwner";
    explicit TKeyboardBackToOwner(QWidget* window) : QObject(window), FWindow(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QWindow* handle = FWindow->windowHandle();
        if (e->type() != QEvent::Hide || !handle || QGuiApplication::focusWindow() != handle ||
            !UnderAKioskShell(handle))
            return false;
        if (QWidget* owner = WidgetOf(handle->transientParent()))
            QTimer::singleShot(0, owner, [owner] {
                const QWindow* focus = QGuiApplication::focusWindow();
                const QWidget* modal = QApplication::activeModalWidget();
                if (owner->isVisible() && !(focus && focus->isVisible()) && (!modal || modal == owner))
                    BringInFront(owner);
            });
        return false;
    }

private:
    QWidget* FWindow;
};

}  // namespace

void GiveKeyboardBackOnHiding(QWidget* window)
{
    if (!window->findChild<QObject*>(TKeyboardBackToOwner::Name, Qt::FindDirectChildrenOnly))
        new TKeyboardBackToOwner(window);
}

// The middle of the window's frame on the middle of its owner's frame, inside the available area
// of the owner's screen; the window's frame is taken to be as wide as its owner's.
void CentreOnOwner(QWidget* window, const QWidget* owner)
{
    if (!owner) return;
    const QSize frame = owner->frameGeometry().size() - owner->size();
    const QSize outer = window->size() + frame;
    QPoint place = owner->frameGeometry().center() - QPoint((outer.width() - 1) / 2, (outer.height() - 1) / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    }
    MoveFrame(window, place);
}

// Raised and activated; on Wayland, where a program can neither raise its windows nor give them
// the keyboard (without the desktop's activation protocol), shown anew: a desktop puts a window it
// maps in front and gives it the keyboard.
void BringInFront(QWidget* window)
{
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        window->hide();
        window->show();
    }
    window->raise();
    window->activateWindow();
}

// Once the activation is through, and only while it stands.
void KeepModalWindowInFront(QWidget* activated)
{
    QWidget* modal = ModalWindowOnTop(activated);
    if (!modal || !Blocks(modal, activated)) return;
    const QPointer<QWidget> blocked = activated;
    QTimer::singleShot(0, modal, [modal, blocked] {
        if (blocked && blocked->isActiveWindow() && modal == QApplication::activeModalWidget()) BringInFront(modal);
    });
}

// The window shows at its own size (ShowAtItsSize).  Under a kiosk shell the window belongs to the
// window the shell shows full screen, so that it shows over it, at its size and with its title bar,
// rather than in its place.
void ShowInFront(QWidget* window)
{
    constexpr Qt::WindowFlags boxes = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                      Qt::WindowCloseButtonHint;
    QWidget* modal = ModalWindowOnTop(window);
    QWidget* owner = modal ? modal : FullScreenWindow(window);
    SetFlagsAndOwner(window, owner ? OwnedWindowFlags(boxes) : boxes, owner);
    GiveKeyboardBackOnHiding(window);
    if (!window->isVisible()) {
        FitBeside(window, modal);   // a window shown full screen leaves no room beside it
        ShowAtItsSize(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* WidgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (window && w->windowHandle() == window) return w;
    return nullptr;
}

}  // namespace qtbackend
