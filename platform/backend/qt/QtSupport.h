#pragma once
// Conversions between the layer's types and Qt's, for the back end's own files.
//
// A window surface for the canvas is a TPaintDevice whose GetPixels lends the rows of a
// QImage::Format_RGB32 image (0x00RRGGBB pixels, the top byte left alone by drawing) and whose
// Changed shows the touched area; the canvas then draws on it with its own pixel rules.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QUrl>
#include <vector>

#include "platform/graphics/ColorGlyphs.h"
#include "platform/graphics/Backend.h"

namespace qtbackend {

// A text as the toolkit's and back, unit for unit: a leading U+FEFF is a character of the text,
// not a byte order mark.
inline QString QS(const String& s) { return QStringView(s.u16()).toString(); }
inline String VS(const QString& s) { return String(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()))); }
// A text as the user is shown it (ShownText); its line ends stay, for the lines of a message.
inline QString QShown(const String& s) { return QS(ShownText(s, false)); }
// A name as the user is shown it (ShownName): one line, each character seen.
inline QString QShownName(const String& s) { return QS(ShownName(s)); }
// A local file's URL and back, by the name's bytes: a name that is no UTF-8 is kept as it is.
inline QUrl FileUrl(const String& name)
{
    const std::string bytes = name.ToUtf8();
    return QUrl::fromEncoded("file://" + QByteArray(bytes.data(), qsizetype(bytes.size())).toPercentEncoding("/"));
}
inline String FileOfUrl(const QUrl& url)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return String(std::string_view(bytes.constData(), size_t(bytes.size())));
}
inline QColor QC(TColor c)
{
    c = ColorToRGB(c);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline QRect QR(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The Qt font of a device font: never antialiased, hinted, no kerning.
QFont ToQFont(const TFontSpec& fontSpec);
// The parts of a text's line in a device font that may reach the columns from `left` to `right`
// of the line (from where it starts), each with how far along the line it starts and the
// direction it is drawn in (where its first letter of either direction says, unless told), as
// the font engine measures the line: a long line unturned is cut to the pieces that reach there,
// a part between each two tabs and, where the toolkit would decode its picture letters again and
// again, for each run it reads one way; another is whole.
struct TLinePart {
    QString Text;
    qreal X = 0;
    Qt::LayoutDirection Direction = Qt::LayoutDirectionAuto;
};
std::vector<TLinePart> SeenPartsOfLine(const TFontSpec& fontSpec, const QString& text, qreal left, qreal right);
// A copy of a bitmap's pixels: opaque, or premultiplied (the top byte is alpha the colours are
// multiplied by).
QImage ToQImage(const class TBitmap& bitmap, bool premultiplied);

// Services registered by InitQtGraphics.
TFontEngine& QtFontEngine();
TPrinterBackend& QtPrinterBackend();
TClipboardBackend& QtClipboardBackend();
TImageCodecBackend& QtImageCodecs();
TColorGlyphEngine& QtColorGlyphEngine();

}  // namespace qtbackend
