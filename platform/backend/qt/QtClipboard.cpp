// The clipboard on Qt's: formats by MIME type; the desktop's selection where the toolkit keeps it.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/backend/qt/QtSupport.h"
#include "platform/backend/qt/QtWindows.h"

namespace qtbackend {

namespace {

std::optional<String> gSelectionStandIn;   // the test driver's

// A text goes through the clipboard unit for unit, a leading U+FEFF too (which the toolkit's
// reading of UTF-8 would take for a byte order mark).
class TQtClipboard : public TClipboardBackend {
public:
    void SetData(const std::vector<std::pair<std::string, std::string>>& formats) override
    {
        auto* data = new QMimeData;
        for (const auto& [mime, bytes] : formats) {
            if (mime == "text/plain") data->setText(QS(String(std::string_view(bytes))));
            else data->setData(QString::fromStdString(mime), QByteArray(bytes.data(), qsizetype(bytes.size())));
        }
        QGuiApplication::clipboard()->setMimeData(data);
    }

    std::vector<std::string> Formats() override
    {
        std::vector<std::string> out;
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
            for (const QString& f : data->formats()) out.push_back(f.toStdString());
        return out;
    }

    std::string GetData(const std::string& mime) override
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data) return {};
        if (mime == "text/plain") return VS(data->text()).ToUtf8();
        QByteArray bytes = data->data(QString::fromStdString(mime));
        return std::string(bytes.constData(), size_t(bytes.size()));
    }

    std::optional<std::string> SelectionText() override
    {
        if (gSelectionStandIn) return gSelectionStandIn->ToUtf8();
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection()) return std::nullopt;
        return VS(clipboard->text(QClipboard::Selection)).ToUtf8();
    }
};

}  // namespace

TClipboardBackend& QtClipboardBackend()
{
    static TQtClipboard clipboard;
    return clipboard;
}

}  // namespace qtbackend

void SetDesktopSelection(std::optional<String> text) { qtbackend::gSelectionStandIn = std::move(text); }
