// The back end's own windows: the widget shown below a bar with a Close button.
#include "platform/backend/qt/QtOwnWindows.h"

#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace qtbackend {
namespace {

// Escape and Ctrl+W close the window; they reach it from the widget it shows, which leaves them.
class TOwnWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool escape = e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
        const bool closeKey = e->key() == Qt::Key_W && e->modifiers() == Qt::ControlModifier;
        if (!escape && !closeKey) return QWidget::keyPressEvent(e);
        e->accept();
        close();
    }
};

}  // namespace

QWidget* NewOwnWindow(QWidget* content, QSize size)
{
    auto* window = new TOwnWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new QToolBar(window);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* close = bar->addAction(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(content);
    window->setFocusProxy(content);
    window->resize(size);
    return window;
}

}  // namespace qtbackend
