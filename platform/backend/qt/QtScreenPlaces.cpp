// Where a window is on the screen.  The toolkit keeps a top-level window's place as the window
// manager last told it, and finds the screen places of the window's controls and of its pop-ups
// from it.  A window manager that places or moves a window without telling (weston's, of the
// windows of its X server) leaves that place where the toolkit asked for the window, while the
// window system's pointer events say where the pointer is on the screen and in the window: a click
// would be sought off the control under the pointer, a pop-up shown away from its control.  A
// press on a window tells where the window is, and the toolkit takes that place.  Not the pointer
// coming onto a window, nor its moves: a window just shown, maximised or moved by its caption may
// be told of before the window manager's word of its new place has come, and taking the old place
// would move it back (a maximised window would be restored).  Nor a window maximised, minimised or
// full screen, which the window manager alone places.
#include <cstdlib>

#include <QMouseEvent>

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
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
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
