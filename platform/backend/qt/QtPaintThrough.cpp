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
        // the part painted: the toolkit's clip of the painting, in device pixels
        const QRegion clip = painter->paintEngine()->systemClip();
        QRect area = FWidget->rect();
        if (!clip.isEmpty()) {
            const QRectF pixels = clip.boundingRect();
            const QRectF logical(pixels.topLeft() / ratio, pixels.size() / ratio);
            area &= painter->transform().inverted().mapRect(logical).toAlignedRect();
        }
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

}  // namespace qtbackend
