#include "platform/backend/qt/QtPainterPicture.h"

#include <QImage>
#include <QPainter>

namespace {
QColor ToQColor(TColor colour)
{
    const TColor rgb = ColorToRGB(colour);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
}  // namespace

// The image and the painter that draws on it from the start, in a black pen and no brush.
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

// The toolkit's rectangle, and its ellipse, reach a pixel further right and down than their size.
void TToolkitPicture::OutlineRectangle(const TRect& r) { F->Painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1); }

// Pen and brush as asked for while the ellipse is drawn, then the black pen and no brush again.
void TToolkitPicture::Ellipse(const TRect& box, bool outlined, TColor fill)
{
    QPainter& p = F->Painter;
    if (!outlined) p.setPen(Qt::NoPen);
    if (fill != clNone) p.setBrush(ToQColor(fill));
    p.drawEllipse(box.Left, box.Top, box.Width() - 1, box.Height() - 1);
    if (!outlined) p.setPen(QPen(Qt::black, 0));
    if (fill != clNone) p.setBrush(Qt::NoBrush);
}

void TToolkitPicture::FillRect(const TRect& r, TColor colour)
{
    F->Painter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(colour));
}

TColor TToolkitPicture::Pixel(Integer x, Integer y) const
{
    const QRgb p = F->Image.pixel(x, y);
    return static_cast<TColor>(RGB(Byte(qRed(p)), Byte(qGreen(p)), Byte(qBlue(p))));
}
