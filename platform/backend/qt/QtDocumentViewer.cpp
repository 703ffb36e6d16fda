// The document window on the toolkit's PDF view: one window for the program's documents, all
// pages in a column, turned to the page asked for, below the window's Close button.
#include <fcntl.h>

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QResizeEvent>

#include "platform/backend/qt/QtFileNames.h"
#include "platform/backend/qt/QtOwnWindows.h"
#include "platform/backend/qt/QtServices.h"
#include "platform/backend/qt/QtSupport.h"
#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/DocumentViewer.h"

namespace qtbackend {
namespace {

// The view owns its documents, which it lets go before it goes: a document that closes tells
// its view.  Ctrl++ and Ctrl+- zoom in and out by steps of a quarter.
class TDocumentView : public QPdfView {
public:
    ~TDocumentView() override { setDocument(nullptr); }

protected:
    // The zoom follows the width: the page in view stays in view as the window is sized.
    void resizeEvent(QResizeEvent* e) override
    {
        const int page = pageNavigator()->currentPage();
        const QPointF at = pageNavigator()->currentLocation();
        QPdfView::resizeEvent(e);
        if (document() && document()->pageCount() > 0) pageNavigator()->jump(page, at, 0);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool in = e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal, out = e->key() == Qt::Key_Minus;
        if (!(e->modifiers() & Qt::ControlModifier) || !(in || out)) return QPdfView::keyPressEvent(e);
        Zoom(in ? 1 : -1);
        e->accept();
    }

private:
    void Zoom(int steps)
    {
        setZoomMode(QPdfView::ZoomMode::Custom);
        setZoomFactor(std::clamp(zoomFactor() * std::pow(1.25, steps), 0.25, 8.0));
    }
};

class QtDocumentViewer : public TDocumentViewer {
public:
    bool ShowDocument(const String& file, Integer page) override
    {
        auto* document = new QPdfDocument();
        const THeldFile held(file, O_RDONLY);   // a folder whose name is no UTF-8 too
        if (document->load(held.Path()) != QPdfDocument::Error::None || document->pageCount() < 1) {
            delete document;
            return false;
        }
        if (!FView) {
            FView = new TDocumentView();
            FView->setPageMode(QPdfView::PageMode::MultiPage);
            FView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            NewOwnWindow(FView, QSize(820, 900));
        }
        QPdfDocument* before = FView->document();
        document->setParent(FView);
        FView->setDocument(document);
        delete before;
        FView->window()->setWindowTitle(QShownName(ExtractFileName(file)));
        FFile = file;
        ShowInFront(FView->window());
        FView->pageNavigator()->jump(std::clamp<int>(page, 1, document->pageCount()) - 1, {}, 0);
        return true;
    }
    void CloseDocument() override
    {
        if (FView) delete FView->window();
    }
    String Document() override { return FView ? FFile : String(); }
    Integer DocumentPage() override { return FView ? FView->pageNavigator()->currentPage() + 1 : 0; }

private:
    QPointer<TDocumentView> FView;
    String FFile;
};

}  // namespace

TDocumentViewer& QtDocumentViewerWindow()
{
    static QtDocumentViewer viewer;
    return viewer;
}

}  // namespace qtbackend
