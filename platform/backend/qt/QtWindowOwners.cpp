// Owned top-level windows: who owns a window, and the flags and transient parent that tell the
// toolkit and the window manager.
#include "platform/backend/qt/QtWindowOwners.h"

#include <QApplication>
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

void ShowInFront(QWidget* window)
{
    constexpr Qt::WindowFlags boxes = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                      Qt::WindowCloseButtonHint;
    QWidget* owner = ModalWindowOnTop(window);
    SetFlagsAndOwner(window, owner ? OwnedWindowFlags(boxes) : boxes, owner);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace qtbackend
