// Where a window is on the screen.  The toolkit keeps a top-level window's place as the window
// manager last told it, and finds the screen places of the window's controls and of its pop-ups
// from it.  A window manager that places or moves a window without telling (weston's, of the
// windows of its X server) leaves that place where the toolkit asked for the window, while the
// window system's pointer events say where the pointer is on the screen and in the window: a click
// would be sought off the control under the pointer, a pop-up shown away from its control.  The
// pointer coming onto a window, and a press on it, tell where the window is, and the toolkit takes
// that place: at once for a press on a window the window manager has told nothing of for a moment,
// else a moment later, unless it tells of the window's place or state meanwhile.  A window it is
// showing, maximising, restoring or moving is told of by the pointer before its word of the new
// place comes, and asking then for the place the pointer told would undo what it did.  (Not the
// pointer's moves: while the program moves a window by its caption, a move may still be told of
// the window where it was.)
#include <cstdlib>

#include <QEnterEvent>
#include <QPointer>
#include <QVariant>

#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/controls/WindowSystem.h"
#include "platform/rtl/Threads.h"

namespace qtbackend {
namespace {

// A request to move a window to where it is moves nothing: it makes the place the toolkit keeps
// the true one, and the window's form follows (its Move event).  A pixel apart is the rounding of
// a scaled screen.
void TakeScreenPlace(QWidget* window, QPoint screen)
{
    const QPoint apart = screen - window->mapToGlobal(QPoint(0, 0));
    if (std::abs(apart.x()) > 1 || std::abs(apart.y()) > 1) window->move(window->pos() + apart);
}

// The moment and the pause run on the layer's clock and timers, which a test's clock replaces.
class TScreenPlaceWatch : public QObject {
public:
    using QObject::QObject;
    ~TScreenPlaceWatch() override { StopLayerTimer(this); }
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange) {
            if (auto* widget = qobject_cast<QWidget*>(receiver); widget && widget->isWindow()) {
                widget->setProperty(ToldAt, GetTickCount());
                if (receiver == FWindow) StopLayerTimer(this);
            }
            return false;
        }
        if (type != QEvent::Enter && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        auto* window = qobject_cast<QWindow*>(receiver);
        QWidget* top = window ? WidgetOf(window) : nullptr;
        if (!top) return false;
        const auto* pointer = static_cast<QSinglePointEvent*>(e);
        const QPoint screen = (pointer->globalPosition() - pointer->position()).toPoint();
        const QVariant told = top->property(ToldAt);
        if (type != QEvent::Enter && (!told.isValid() || GetTickCount() - told.value<Cardinal>() >= ScreenPlacePause)) {
            StopLayerTimer(this);
            TakeScreenPlace(top, screen);
            return false;
        }
        FWindow = top;
        FScreen = screen;
        StartLayerTimer(this, ScreenPlacePause, [this] {
            StopLayerTimer(this);
            if (FWindow && FWindow->isVisible()) TakeScreenPlace(FWindow, FScreen);
        });
        return false;
    }

private:
    static constexpr const char* ToldAt = "dorvaneScreenPlaceToldAt";
    QPointer<QWidget> FWindow;
    QPoint FScreen;
};

}  // namespace

void FollowScreenPlaces() { qApp->installEventFilter(new TScreenPlaceWatch(qApp)); }

}  // namespace qtbackend
