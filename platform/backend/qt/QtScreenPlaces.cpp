// Where a window is on the screen.  The toolkit keeps a top-level window's place as the window
// manager last told it, and finds the screen places of the window's controls and of its pop-ups
// from it.  A window manager that places or moves a window without telling (weston's, of the
// windows of its X server) leaves that place where the toolkit asked for the window, while the
// window system's pointer events say where the pointer is on the screen and in the window: a click
// would be sought off the control under the pointer, a pop-up shown away from its control.  The
// pointer coming onto a window, and a press on it, tell where the window is, and the toolkit takes
// that place; the press alone would be too late for the click it makes.  (Not the pointer's moves:
// while the program moves a window by its caption, a move may still be told of the window where it
// was.)  Never of a window maximised, minimised or full screen, which the window manager alone
// places: one shown maximised under the pointer is told of before the window manager's word of its
// new place has come, and asking for the place would restore it.
#include <cstdlib>

#include <QEnterEvent>

#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/backend/qt/QtWindowSystem.h"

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

class TScreenPlaceWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::Enter && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        auto* window = qobject_cast<QWindow*>(receiver);
        QWidget* top = window ? WidgetOf(window) : nullptr;
        if (!top || top->windowState() != Qt::WindowNoState) return false;
        const auto* pointer = static_cast<QSinglePointEvent*>(e);
        TakeScreenPlace(top, (pointer->globalPosition() - pointer->position()).toPoint());
        return false;
    }
};

}  // namespace

void FollowScreenPlaces() { qApp->installEventFilter(new TScreenPlaceWatch(qApp)); }

}  // namespace qtbackend
