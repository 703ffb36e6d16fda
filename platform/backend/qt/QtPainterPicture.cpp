#include "platform/backend/qt/QtPainterPicture.h"

#include <QImage>
#include <QPainter>

// The image and the painter that draws on it from the start.
struct TToolkitPicture::TPainted {
    QImage Image;
    QPainter Painter;
    TPainted(Integer width, Integer height) : Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Painter.setPen(QPen(Qt::black, 0));
        Painter.setBrush(Qt::NoBrush);
    }
};

TToolkitPicture::TToolkitPicture(Integer width, Integer height) : F(std::make_unique<TPainted>(width, height)) {}

TToolkitPicture::~TToolkitPicture() = default;

// The toolkit's rectangle reaches a pixel further right and down than its size.
void TToolkitPicture::OutlineRectangle(const TRect& r) { F->Painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1); }

TColor TToolkitPicture::Pixel(Integer x, Integer y) const
{
    const QRgb p = F->Image.pixel(x, y);
    return static_cast<TColor>(RGB(Byte(qRed(p)), Byte(qGreen(p)), Byte(qBlue(p))));
}
