// The wheel: a window's turns added up into whole notches, and turns delivered to a window as the
// toolkit's wheel events.
#include <QApplication>
#include <QPointer>
#include <QWheelEvent>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/controls/WheelInput.h"

namespace qtbackend {
namespace {

constexpr int Notch = 120;

// The toolkit counts a sideways turn positive to the left, the messages positive to the right.
class TQtWheelInput : public TWheelInput {
public:
    void SendWheel(TWindowHandle* h, TPoint p, TPoint delta, Cardinal shift) override
    {
        if (!h->W) return;
        // The point is counted from inside the control's border, the widget's own coordinates from
        // its outer corner; a handle without a control adds nothing.
        const Integer border = h->Control ? h->Control->BorderWidthNC() : 0;
        const QPoint local(p.X + border, p.Y + border);
        QWheelEvent ev(QPointF(local), QPointF(h->W->mapToGlobal(local)), QPoint(), QPoint(-delta.X, delta.Y),
                       Qt::NoButton, ShiftToModifiers(shift), Qt::NoScrollPhase, false);
        // Handled before the call returns, so the event can live on the stack.
        QApplication::sendEvent(h->W, &ev);
    }
};

}  // namespace

// The caller keeps `rest` between events; a turn short of a notch only adds to it and sends no
// message.
void DeliverWheel(QWidget* widget, QPoint& rest, const QWheelEvent& e, const std::function<void(QWheelEvent&)>& native)
{
    rest += e.angleDelta();
    // Integer division cuts towards zero, so the remainder keeps its direction: a rest of -150
    // gives -120 now and leaves -30.
    const QPoint whole(rest.x() / Notch * Notch, rest.y() / Notch * Notch);
    rest -= whole;
    const QPoint at = e.globalPosition().toPoint();
    const auto keys = static_cast<Integer>(MouseKeys(e.buttons(), e.modifiers()));
    const struct {
        Cardinal Msg;
        Integer Delta;
        QPoint Angle;
    } turns[] = {{WM_MOUSEWHEEL, whole.y(), {0, whole.y()}}, {WM_MOUSEHWHEEL, -whole.x(), {whole.x(), 0}}};
    // Handling the vertical turn may destroy the widget; the guarded pointer then turns null, and
    // the sideways turn is dropped.
    const QPointer<QWidget> self(widget);
    for (const auto& turn : turns) {
        TWindowHandle* h = self ? HandleOf(self) : nullptr;
        if (turn.Delta == 0 || !h || !h->Control) continue;
        TMessage m{turn.Msg, MakeWParam(keys, turn.Delta), MakeLParam(at.x(), at.y()), 0};
        Deliver(h->Control, m, [&](TMessage&) {
            // Carries this turn's axis alone, in whole notches and with the toolkit's sign, unlike
            // the message's negated sideways delta.
            QWheelEvent notches(e.position(), e.globalPosition(), QPoint(), turn.Angle, e.buttons(), e.modifiers(),
                                e.phase(), e.inverted(), e.source(), e.pointingDevice());
            native(notches);
        });
    }
}

void RegisterQtWheelInput()
{
    // Static, because its address is handed over for later use.
    static TQtWheelInput input;
    RegisterWheelInput(&input);
}

}  // namespace qtbackend
