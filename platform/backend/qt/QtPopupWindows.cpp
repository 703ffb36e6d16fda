// Shaped windows, windows shown without activation and windows that take no mouse input: a widget
// mask from the layer's region, showing with the toolkit's "without activating" attribute, and the
// toolkit's window flag of windows transparent for input.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/graphics/Regions.h"

namespace qtbackend {
namespace {

// A window that takes no mouse input is told so again each time it has shown: on X11 a tool tip
// told before it shows still takes presses.
class TMouseInputPasser : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShowToParent) return false;
        if (QWindow* window = static_cast<QWidget*>(watched)->windowHandle()) {
            window->setFlag(Qt::WindowTransparentForInput, false);
            window->setFlag(Qt::WindowTransparentForInput);
        }
        return false;
    }
};

class TQtPopupWindows : public TPopupWindows {
public:
    void SetShape(TWindowHandle* h, const TRegion* region) override
    {
        QWidget* w = h->Outer ? h->Outer.data() : h->W.data();
        if (!w) return;
        if (!region) {
            w->clearMask();
            return;
        }
        QRegion mask;
        for (const TRect& r : region->Rects()) mask += QRect(r.Left, r.Top, r.Width(), r.Height());
        w->setMask(mask);
    }
    void ShowInactive(TWindowHandle* h) override
    {
        QWidget* w = h->Outer ? h->Outer.data() : h->W.data();
        if (!w) return;
        const bool before = w->testAttribute(Qt::WA_ShowWithoutActivating);
        QPointer<QWidget> active = QApplication::activeWindow();
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        w->raise();
        w->setAttribute(Qt::WA_ShowWithoutActivating, before);
        // a platform that activates every window shown anyway gives the activation back
        if (active && active != w->window()) active->activateWindow();
    }
    void PassMouseInput(TWindowHandle* h) override
    {
        QWidget* w = h->Outer ? h->Outer.data() : h->W.data();
        if (!w) return;
        w->winId();
        w->windowHandle()->setFlag(Qt::WindowTransparentForInput);
        w->installEventFilter(&FPasser);
    }

private:
    TMouseInputPasser FPasser;
};

}  // namespace

void RegisterQtPopupWindows()
{
    static TQtPopupWindows popups;
    RegisterPopupWindows(&popups);
}

}  // namespace qtbackend
