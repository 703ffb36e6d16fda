/*
 * Draws ellipses and filled rectangles with QPainter on an in-memory image whose pixels can be
 * read back. The pen and brush set last stay in force for later ellipses; rectangle fills use
 * neither.
 */
#include "platform/backend/qt/QtPainterShapes.h"

#include <QImage>
#include <QPainter>

namespace {
QColor ToQColor(TColor colour)
{
    const TColor rgb = ColorToRGB(colour);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
}  // namespace

// The image and the painter that draws on it from the start.
struct TToolkitShapes::TPainted {
    QImage Image;
    // Declared after the image so that it is destroyed first: a painter must end before its device
    // goes.
    QPainter Painter;
    TPainted(Integer width, Integer height) : Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Painter.setPen(QPen(Qt::black, 0));
        Painter.setBrush(Qt::NoBrush);
    }
};

TToolkitShapes::TToolkitShapes(Integer width, Integer height) : F(std::make_unique<TPainted>(width, height)) {}

// Defined here, where TPainted is complete, as unique_ptr needs to delete it.
TToolkitShapes::~TToolkitShapes() = default;

void TToolkitShapes::SetPen(bool drawn) { F->Painter.setPen(drawn ? QPen(Qt::black, 0) : QPen(Qt::NoPen)); }

void TToolkitShapes::SetBrush(TColor colour)
{
    F->Painter.setBrush(colour == clNone ? QBrush(Qt::NoBrush) : QBrush(ToQColor(colour)));
}

// The toolkit's ellipse reaches a pixel further right and down than its size.
void TToolkitShapes::Ellipse(const TRect& box) { F->Painter.drawEllipse(box.Left, box.Top, box.Width() - 1, box.Height() - 1); }

void TToolkitShapes::FillRect(const TRect& r, TColor colour)
{
    // No pixel is taken off here: Left 2 and Right 5 give width 3, filling columns 2 to 4.
    F->Painter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(colour));
}

TColor TToolkitShapes::Pixel(Integer x, Integer y) const
{
    // The point must lie within the image.
    const QRgb p = F->Image.pixel(x, y);
    return static_cast<TColor>(RGB(Byte(qRed(p)), Byte(qGreen(p)), Byte(qBlue(p))));
}
