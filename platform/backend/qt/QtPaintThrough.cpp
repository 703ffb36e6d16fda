// A window's client painted onto pixels of another depth through a 32-bit picture.
#include "platform/backend/qt/QtPaintThrough.h"

#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPainter>

namespace qtbackend {
namespace {

// The toolkit paints a widget that has an effect, with its children, by calling the effect's
// draw; the widget painted from within it paints itself.
class TThroughPicture : public QGraphicsEffect {
public:
    explicit TThroughPicture(QWidget* widget) : QGraphicsEffect(widget), FWidget(widget) {}

protected:
    void draw(QPainter* painter) override
    {
        if (painter->device()->depth() == 32) return drawSource(painter);
        const qreal ratio = painter->device()->devicePixelRatio();
        const QRect area = PaintedPart(FWidget->rect(), *painter);
        if (area.isEmpty()) return;
        QImage picture(area.size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        FWidget->render(&picture, QPoint(), QRegion(area));
        painter->drawImage(area.topLeft(), picture);
    }

private:
    QWidget* FWidget;
};

}  // namespace

void PaintThroughPicture(QWidget* widget) { widget->setGraphicsEffect(new TThroughPicture(widget)); }

QRect PaintedPart(const QRect& rect, QPainter& painter)
{
    const QRegion painted = painter.paintEngine()->systemClip();
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    if (painted.isEmpty() || !invertible) return rect;
    return rect & toLogical.mapRect(QRectF(painted.boundingRect())).toAlignedRect();
}

}  // namespace qtbackend
