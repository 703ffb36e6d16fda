// The toolkit's painter drawing text for the benchmarks, on a white picture of 32 bits a pixel.
#include "platform/backend/qt/QtTextYardstick.h"

#include <QImage>
#include <QPainter>

#include "platform/backend/qt/QtSupport.h"

struct TToolkitTextPicture::TImpl {
    QImage Picture;
    // A painter as the canvas draws text: black, unsmoothed, in the font.
    template <class Draw>
    void Paint(const TFontSpec& font, Draw draw)
    {
        QPainter p(&Picture);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(qtbackend::ToQFont(font));
        p.setPen(Qt::black);
        draw(p);
    }
};

TToolkitTextPicture::TToolkitTextPicture(Integer width, Integer height)
    : FImpl(new TImpl{QImage(width, height, QImage::Format_RGB32)})
{
    FImpl->Picture.fill(Qt::white);
}

TToolkitTextPicture::~TToolkitTextPicture() = default;

void TToolkitTextPicture::TextOut(const TFontSpec& font, Integer x, Integer y, const String& text)
{
    FImpl->Paint(font, [&](QPainter& p) { p.drawText(x, y + FontEngine().Metrics(font).Ascent, qtbackend::QS(text)); });
}

void TToolkitTextPicture::BoxedText(const TFontSpec& font, const TRect& box, const String& text, bool wrapped)
{
    const int flags = Qt::TextExpandTabs | (wrapped ? Qt::TextWordWrap : Qt::TextSingleLine);
    FImpl->Paint(font, [&](QPainter& p) { p.drawText(qtbackend::QR(box), flags, qtbackend::QS(text)); });
}

bool TToolkitTextPicture::Inked(Integer x, Integer y) const { return FImpl->Picture.pixel(x, y) != qRgb(255, 255, 255); }
