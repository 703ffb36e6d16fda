// Icons of the desktop through Qt: the file icon provider for files and folders that exist, the
// icon theme's icon of the file type's MIME type otherwise (the provider's file icon when the
// theme has none).
#include <sys/stat.h>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>

#include <cstring>

#include "platform/backend/qt/QtSupport.h"
#include "platform/services/ShellIcons.h"

namespace qtbackend {

namespace {

class TQtShellIconProvider : public TShellIconProvider {
public:
    bool Icon(const String& name, bool large, TBitmap& into) override
    {
        // A name that is no UTF-8 is found by its bytes and typed by its extension as it is shown:
        // the toolkit names files by UTF-8 text only.
        const std::string bytes = name.ToUtf8();
        const bool spelt = IsValidUtf8(bytes);
        const QString path = spelt ? QS(name) : QShownName(name);
        QFileIconProvider provider;
        QIcon icon;
        struct stat st {};
        if (spelt && !path.isEmpty() && QFileInfo(path).exists()) {
            icon = provider.icon(QFileInfo(path));
        } else if (!spelt && ::stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            icon = provider.icon(QAbstractFileIconProvider::Folder);
        } else {
            const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
            icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
            if (icon.isNull()) icon = provider.icon(QAbstractFileIconProvider::File);
        }
        const int size = ShellIconSize(large);
        if (icon.isNull()) return false;
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return false;
        into.SetPixelFormat(TPixelFormat::pf32bit);
        into.SetSize(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(into.ScanLine(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
        into.SetAlphaFormat(TAlphaFormat::afPremultiplied);
        return true;
    }
};

}  // namespace

TShellIconProvider& QtShellIconProvider()
{
    static TQtShellIconProvider provider;
    return provider;
}

}  // namespace qtbackend
