// A press reaches the program through its top-level window, where the toolkit gives the focus to
// the widget under the pointer, then the press, and on a right press the widget's context menu.
// The layer's rule about presses (MouseInputEnded) is asked there, before the toolkit acts: a
// press that ends, and its release, never reach the toolkit, which so changes nothing of the
// control pressed (its focus, caret, selection, pressed look and menu stay as they were).
#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/backend/qt/QtWindowSystem.h"

namespace qtbackend {
namespace {

// As the toolkit judges it: an application-modal window blocks the input of the windows it does
// not own, which goes nowhere.
bool BlockedByModalWindow(const QWindow* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal != window && !modal->isAncestorOf(window, QWindow::IncludeTransients);
}

// The control whose own widget holds the widget (the parts of a native control included), with
// that widget; none for the frames round the controls (a form's menu bar, the title bar of a
// document window).
TWinControl* ControlHolding(QWidget* w, QWidget*& own)
{
    for (; w; w = w->parentWidget())
        if (TWindowHandle* h = HandleOf(w); h && h->W == w && h->Control) {
            own = w;
            return h->Control;
        }
    return nullptr;
}

class TPressGate : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        // An open pop-up takes every press: one outside it closes it and comes to the window again.
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window || QApplication::activePopupWidget() || BlockedByModalWindow(window)) return false;
        QWidget* top = WidgetOf(window);
        if (!top) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        QWidget* under = top->childAt(me->position().toPoint());
        QWidget* own = nullptr;
        TWinControl* control = ControlHolding(under ? under : top, own);
        if (!control) return false;
        const QPoint global = me->globalPosition().toPoint();
        QPoint local = own->mapFromGlobal(global);
        if (TWinControl* capture = CaptureTakingInput(control)) {
            local = capture->WindowHandle()->W->mapFromGlobal(global);
            control = capture;
        }
        const Integer border = control->BorderWidthNC();
        const TMessage m{MouseMessage(*me), static_cast<std::intptr_t>(MouseKeys(me->buttons(), me->modifiers())),
                         MakeLParam(local.x() - border, local.y() - border), 0};
        bool ended = false;
        CallProtected(control, [&] { ended = MouseInputEnded(control, m); });
        return ended;
    }
};

}  // namespace

void GatePresses() { qApp->installEventFilter(new TPressGate(qApp)); }

}  // namespace qtbackend
