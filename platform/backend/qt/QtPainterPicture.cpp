#include "platform/backend/qt/QtPainterPicture.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "platform/backend/qt/QtSupport.h"

namespace {
QColor ToQColor(TColor colour)
{
    const TColor rgb = ColorToRGB(colour);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
}  // namespace

// The image and the painter that draws on it from the start, in a black pen and no brush, its
// text unsmoothed as the canvas draws it.
struct TToolkitPicture::TPainted {
    QImage Image;
    QPainter Painter;
    TPainted(Integer width, Integer height) : Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Painter.setPen(QPen(Qt::black, 0));
        Painter.setBrush(Qt::NoBrush);
        Painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
};

TToolkitPicture::TToolkitPicture(Integer width, Integer height) : F(std::make_unique<TPainted>(width, height)) {}

TToolkitPicture::~TToolkitPicture() = default;

// The toolkit's rectangle, and its ellipse, reach a pixel further right and down than their size.
void TToolkitPicture::OutlineRectangle(const TRect& r) { F->Painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1); }

// Pen and brush as asked for while the shape is drawn in the box less its right and bottom edges,
// then the black pen and no brush again.
template <class Draw>
void TToolkitPicture::Shape(const TRect& box, bool outlined, TColor fill, Draw draw)
{
    QPainter& p = F->Painter;
    if (!outlined) p.setPen(Qt::NoPen);
    if (fill != clNone) p.setBrush(ToQColor(fill));
    draw(p, QRect(box.Left, box.Top, box.Width() - 1, box.Height() - 1));
    if (!outlined) p.setPen(QPen(Qt::black, 0));
    if (fill != clNone) p.setBrush(Qt::NoBrush);
}

void TToolkitPicture::Ellipse(const TRect& box, bool outlined, TColor fill)
{
    Shape(box, outlined, fill, [](QPainter& p, const QRect& r) { p.drawEllipse(r); });
}

// The painter takes angles in sixteenths of a degree, counter-clockwise from east, on the ellipse
// stretched to a circle.
void TToolkitPicture::Curve(TCurve kind, const TRect& box, TPoint start, TPoint end, bool outlined, TColor fill)
{
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    auto sixteenths = [&](TPoint p) {
        const double degrees = std::atan2((cy - p.Y) / box.Height(), (p.X - cx) / box.Width()) * 180 / M_PI;
        return int(std::lround(degrees * 16));
    };
    const int from = sixteenths(start);
    int span = sixteenths(end) - from;
    if (span <= 0) span += 360 * 16;
    Shape(box, outlined, kind == TCurve::Arc ? clNone : fill, [&](QPainter& p, const QRect& r) {
        if (kind == TCurve::Arc) p.drawArc(r, from, span);
        else if (kind == TCurve::Pie) p.drawPie(r, from, span);
        else p.drawChord(r, from, span);
    });
}

void TToolkitPicture::FillRect(const TRect& r, TColor colour)
{
    F->Painter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(colour));
}

// The painter places a line of text by its baseline.
void TToolkitPicture::TextOut(const TFontSpec& font, Integer x, Integer y, const String& text)
{
    F->Painter.setFont(qtbackend::ToQFont(font));
    F->Painter.drawText(x, y + FontEngine().Metrics(font).Ascent, qtbackend::QS(text));
}

void TToolkitPicture::BoxedText(const TFontSpec& font, const TRect& box, const String& text, bool wrapped)
{
    const int flags = Qt::TextExpandTabs | (wrapped ? Qt::TextWordWrap : Qt::TextSingleLine);
    F->Painter.setFont(qtbackend::ToQFont(font));
    F->Painter.drawText(qtbackend::QR(box), flags, qtbackend::QS(text));
}

TColor TToolkitPicture::Pixel(Integer x, Integer y) const
{
    const QRgb p = F->Image.pixel(x, y);
    return static_cast<TColor>(RGB(Byte(qRed(p)), Byte(qGreen(p)), Byte(qBlue(p))));
}
