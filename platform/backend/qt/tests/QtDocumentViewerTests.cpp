// The document window: a PDF document opened at the page the program names, within the
// document, under its stored name; a file it cannot read leaves the window as it was.  The help
// window and the document window opened while modal windows are up belong to the modal window on
// top: above it for the window manager, and taking the clicks and keys (scrolling, zooming) that
// the modal windows hold back from every other window, and closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QScrollBar>
#include <QThread>
#include <QTextBrowser>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QWidget>

#include "platform/backend/qt/QtServices.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/services/DocumentViewer.h"
#include "platform/services/ServicesBackend.h"
#include "platform/testing/Driver.h"

namespace {

// A document of `pages` pages, each showing its number.
void WritePdf(const std::string& file, int pages)
{
    QPdfWriter writer(QString::fromStdString(file));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.drawText(100, 100, QString::number(page));
    }
}

QWidget* TopLevel(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

TEST(DocumentViewer, OpensADocumentAtThePageNamed)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    std::filesystem::create_directory(folder / "Doc");
    const std::string manual = folder / "Doc/User Manual.pdf";
    WritePdf(manual, 5);
    std::ofstream(folder / "Doc/Notes.pdf") << "not a document";
    const struct {
        std::string Name;
        Integer Page;
        bool Shown;
        Integer PageOnView;
    } cases[] = {
        {manual, 4, true, 4},
        {manual, 1, true, 1},
        {manual, 62, true, 5},   // past the end: the last page
        {manual, 0, true, 1},
        {folder / "doc\\user manual.pdf", 3, true, 3},   // a stored name
        {folder / "Doc/Notes.pdf", 2, false, 3},         // the window keeps the manual at 3
        {folder / "Doc/Missing.pdf", 2, false, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowDocumentPage(String(c.Name), c.Page), c.Shown) << c.Name << " " << c.Page;
        TestProcess();
        EXPECT_EQ(DocumentViewer().Document(), String(manual)) << c.Name << " " << c.Page;
        EXPECT_EQ(DocumentViewer().DocumentPage(), c.PageOnView) << c.Name << " " << c.Page;
    }
    // The window as the user sees it, for people to look at.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "User Manual.pdf")
            if (const char* folder = std::getenv("DORVANE_SCREENSHOTS")) {
                std::filesystem::create_directories(folder);
                w->grab().save(QString::fromUtf8(folder) + "/document-viewer.png");
            }
    // titled with its name as it is shown
    const std::string odd = folder / "Doc/Manual\n\xE2\x80\xAE|.pdf ";
    WritePdf(odd, 1);
    ASSERT_TRUE(ShowDocumentPage(String(odd), 1));
    TestProcess();
    EXPECT_NE(TopLevel("Manual\\x0A\\u202E|.pdf\\x20"), nullptr);
    DocumentViewer().CloseDocument();
    TestProcess();
    EXPECT_EQ(DocumentViewer().Document(), String());
    EXPECT_EQ(DocumentViewer().DocumentPage(), 0);
}

// The folder of a program whose folder's name is no UTF-8 (a Latin-1 "É", from an old archive).
std::string ProgramFolderNamedInLatin1(const TempFolder& folder)
{
    return folder.Folder("Barrages \xC9t\xE9");
}

// Such a program shows its help pages, their pictures and the pages their links lead to, under
// the contents' title: every name reaches the toolkit by its bytes.
TEST(DocumentViewer, TheHelpOfAFolderWhoseNameIsNoUtf8Shows)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string help = ProgramFolderNamedInLatin1(folder) + "/help/dorvane/";
    std::filesystem::create_directories(help);
    std::ofstream(help + "index.html") << "<html><head><title>Dorvane Help</title></head>"
                                          "<body><p>Contents</p><img src=\"dam.png\"></body></html>";
    std::ofstream(help + "10.html") << "<html><body>Main window</body></html>";
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(QString::fromStdString(folder / "dam.png"));
    std::filesystem::copy_file(folder / "dam.png", help + "dam.png");

    ServicesBackend().ShowHelpPage(String(help + "index.html"));
    TestProcess();
    QWidget* window = TopLevel("Dorvane Help");
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().startsWith("Contents")) << browser->toPlainText().toStdString();
    const QVariant shown = browser->document()->resource(QTextDocument::ImageResource, QUrl("dam.png"));
    EXPECT_EQ(shown.value<QImage>().size(), QSize(12, 7));
    EXPECT_EQ(ServicesBackend().HelpPage(), String(help + "index.html"));
    emit browser->anchorClicked(QUrl("10.html"));
    TestProcess();
    EXPECT_EQ(browser->toPlainText(), "Main window");
    EXPECT_EQ(ServicesBackend().HelpPage(), String(help + "10.html"));
    ServicesBackend().CloseHelp();
    TestProcess();
}

// Such a program opens its manual at the page named.
TEST(DocumentViewer, TheManualOfAFolderWhoseNameIsNoUtf8Opens)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string manual = ProgramFolderNamedInLatin1(folder) + "/Doc/User Manual.pdf";
    std::filesystem::create_directories(std::filesystem::path(manual).parent_path());
    WritePdf(folder / "manual.pdf", 3);
    std::filesystem::copy_file(folder / "manual.pdf", manual);
    ASSERT_TRUE(ShowDocumentPage(String(manual), 2));
    TestProcess();
    EXPECT_EQ(DocumentViewer().Document(), String(manual));
    EXPECT_EQ(DocumentViewer().DocumentPage(), 2);
    DocumentViewer().CloseDocument();
    TestProcess();
}

// A document of `pages` pages, each filled with a colour that tells its number: red = the number.
void WriteColouredPdf(const std::string& file, int pages)
{
    QPdfWriter writer(QString::fromStdString(file));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), QColor(page, 0, 200));
    }
}

// The number of the page at the middle of the top of the view (below the view's margin), from its colour, once the view has
// drawn its pages (it draws them on a thread of its own, white until then); 0 for no page.
int PageAtTheTop(QAbstractScrollArea* view)
{
    QColor colour;
    for (int wait = 0; wait < 200; ++wait) {
        const QImage shown = view->viewport()->grab().toImage();
        colour = shown.pixelColor(shown.width() / 2, 12 * int(shown.devicePixelRatio()));
        if (colour != Qt::white) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return colour.blue() == 200 ? colour.red() : 0;
}

// The manual's window keeps the page in view as it is sized, as its zoom follows its width:
// maximised, made narrow, or sized by a desktop that sizes windows itself.
TEST(DocumentViewer, KeepsThePageInViewWhenSized)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string manual = folder / "Manual.pdf";
    WriteColouredPdf(manual, 80);
    ASSERT_TRUE(ShowDocumentPage(String(manual), 62));
    TestProcess();
    QWidget* window = TopLevel("Manual.pdf");
    ASSERT_NE(window, nullptr);
    auto* view = window->findChild<QPdfView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(PageAtTheTop(view), 62);
    for (const QSize size : {QSize(1600, 1000), QSize(500, 700), QSize(820, 900)}) {
        window->resize(size);
        TestProcess();
        EXPECT_EQ(PageAtTheTop(view), 62) << size.width() << " x " << size.height();
        EXPECT_EQ(DocumentViewer().DocumentPage(), 62) << size.width() << " x " << size.height();
    }
    DocumentViewer().CloseDocument();
    TestProcess();
}

// A page longer than the help window.
void WriteLongPage(const std::string& file)
{
    std::ofstream out(file);
    out << "<html><head><title>Long page</title></head><body>";
    for (int i = 1; i <= 200; ++i) out << "<p>Line " << i << "</p>";
    out << "</body></html>";
}

// Input as the screen delivers it: through the toolkit window, where modal windows hold back the
// clicks and keys of the windows they block.
void ClickAt(QWidget* window, QWidget* under, QPoint at)
{
    const QPoint inWindow = under->mapTo(window, at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(inWindow), QPointF(window->mapToGlobal(inWindow)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &click);
    }
    TestProcess();
}

// A click on the down arrow of the vertical scroll bar of the view in the window.
void ClickScrollDown(QWidget* window, QAbstractScrollArea* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    ClickAt(window, bar, QPoint(bar->width() / 2, bar->height() - 3));
}

void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent press(type, key, modifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &press);
    }
    TestProcess();
}

// Acts while two modal forms are up, the second opened from the first.
void WithModalForms(const std::function<void(TCustomForm* inner)>& act)
{
    TForm outer(nullptr), inner(nullptr);
    outer.SetName("Outer");
    inner.SetName("Inner");
    TestAnswerNextModal([&](TCustomForm*) {
        TestAnswerNextModal([&](TCustomForm* form) {
            act(form);
            form->SetModalResult(mrCancel);
        });
        inner.ShowModal();
        outer.SetModalResult(mrCancel);
    });
    outer.ShowModal();
    TestProcess();
}

QWindow* OwnerOf(QWidget* window) { return window->windowHandle()->transientParent(); }

TEST(OwnedWindows, TheDocumentWindowOpenedFromAModalWindowIsUsable)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string manual = folder / "Manual.pdf";
    WritePdf(manual, 80);
    WithModalForms([&](TCustomForm*) {
        ASSERT_TRUE(ShowDocumentPage(String(manual), 62));
        TestProcess();
        QWidget* window = TopLevel("Manual.pdf");
        ASSERT_NE(window, nullptr);
        auto* view = window->findChild<QPdfView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(OwnerOf(window), QApplication::activeModalWidget()->windowHandle());
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        const int top = view->verticalScrollBar()->value();
        ClickScrollDown(window, view);
        EXPECT_GT(view->verticalScrollBar()->value(), top);
        const qreal zoom = view->zoomFactor();
        PressKey(window, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), zoom * 1.25);
        PressKey(window, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view->zoomFactor(), zoom);
        EXPECT_TRUE(window->windowHandle()->close());
        TestProcess();
        EXPECT_EQ(DocumentViewer().Document(), String());
    });
    // Opened with no modal window up, the window belongs to none.
    ASSERT_TRUE(ShowDocumentPage(String(manual), 2));
    TestProcess();
    QWidget* view = TopLevel("Manual.pdf");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OwnerOf(view), nullptr);
    EXPECT_EQ(view->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    DocumentViewer().CloseDocument();
    TestProcess();
}

TEST(OwnedWindows, TheHelpWindowOpenedFromAModalWindowIsUsable)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string page = folder / "long.html";
    WriteLongPage(page);
    WithModalForms([&](TCustomForm*) {
        ServicesBackend().ShowHelpPage(String(page));
        TestProcess();
        QWidget* window = TopLevel("Help");
        ASSERT_NE(window, nullptr);
        auto* help = window->findChild<QTextBrowser*>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(OwnerOf(window), QApplication::activeModalWidget()->windowHandle());
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        const int top = help->verticalScrollBar()->value();
        ClickScrollDown(window, help);
        EXPECT_GT(help->verticalScrollBar()->value(), top);
        EXPECT_TRUE(window->windowHandle()->close());
        TestProcess();
        EXPECT_EQ(ServicesBackend().HelpPage(), String());
    });
}

// The help window opened from a dialog shows beside it, with the title of the help's contents
// rather than the dialog's, and Escape closes it; the document window is fitted into the screen's
// available area (the offscreen screen: 800 x 600).  Both may be sized once shown.
TEST(OwnedWindows, TheHelpWindowShowsBesideTheDialogAndTheWindowsFitTheScreen)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const std::string page = folder / "long.html";
    WriteLongPage(page);
    std::ofstream(folder / "index.html") << "<html><head><title>Dam &amp; Help</title></head><body>Contents</body></html>";
    const std::string manual = folder / "Manual.pdf";
    WritePdf(manual, 3);
    const QSize free(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    WithModalForms([&](TCustomForm* dialog) {
        dialog->SetBounds(0, 0, 150, 100);
        TestProcess();
        ServicesBackend().ShowHelpPage(String(page));
        TestProcess();
        QWidget* help = TopLevel("Dam & Help");
        ASSERT_NE(help, nullptr);
        const QRect area = help->screen()->availableGeometry();
        const QRect owner = QApplication::activeModalWidget()->frameGeometry();
        EXPECT_FALSE(help->frameGeometry().intersects(owner));
        EXPECT_TRUE(area.contains(help->frameGeometry()));
        EXPECT_EQ(help->maximumSize(), free);
        PressKey(help, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_EQ(ServicesBackend().HelpPage(), String());

        ASSERT_TRUE(ShowDocumentPage(String(manual), 1));
        TestProcess();
        QWidget* view = TopLevel("Manual.pdf");
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(area.contains(view->frameGeometry()));
        EXPECT_EQ(view->maximumSize(), free);
        DocumentViewer().CloseDocument();
        TestProcess();
    });
}

// The help window, or the document window, as a test shows it: its title, how it shows, whether
// it is open.
struct TOwnWindow {
    const char* Title;
    std::function<void()> Show;
    std::function<bool()> Open;
};

// The help window at a long page, the document window at page 2 of a manual of 3 pages.
std::vector<TOwnWindow> OwnWindows(const TempFolder& folder)
{
    const std::string page = folder / "long.html", manual = folder / "Manual.pdf";
    WriteLongPage(page);
    WritePdf(manual, 3);
    return {{"Help", [page] { ServicesBackend().ShowHelpPage(String(page)); },
             [] { return !ServicesBackend().HelpPage().IsEmpty(); }},
            {"Manual.pdf", [manual] { ShowDocumentPage(String(manual), 2); },
             [] { return !DocumentViewer().Document().IsEmpty(); }}};
}

QAbstractButton* CloseButton(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text().remove('&') == "Close") return button;
    return nullptr;
}

// The help window and the document window close from the keyboard, by Escape and by Ctrl+W, and
// by a Close button of their own, a way back that stays where the desktop draws them no title bar
// (a kiosk shell shows a window of no owner full screen, without one).
TEST(OwnedWindows, TheHelpAndDocumentWindowsCloseByKeysAndByTheirCloseButton)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    } ways[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}, {"Close", 0, {}}};
    for (const TOwnWindow& w : OwnWindows(folder))
        for (const auto& way : ways) {
            w.Show();
            TestProcess();
            QWidget* window = TopLevel(w.Title);
            ASSERT_NE(window, nullptr) << w.Title;
            if (way.Key) {
                PressKey(window, way.Key, way.Modifiers);
            } else {
                QAbstractButton* close = CloseButton(window);
                ASSERT_NE(close, nullptr) << w.Title;
                EXPECT_TRUE(close->isVisible()) << w.Title;
                ClickAt(window, close, close->rect().center());
            }
            EXPECT_EQ(TopLevel(w.Title), nullptr) << w.Title << " after " << way.Name;
            EXPECT_FALSE(w.Open()) << w.Title << " after " << way.Name;
            ServicesBackend().CloseHelp();
            DocumentViewer().CloseDocument();
            TestProcess();
        }
}

// Under a kiosk shell, which shows a window of no owner full screen with no title bar, the help
// window and the document window opened from the main window belong to it: the shell shows them
// over it at their own size, with their title bar.  Closed, they give the main window the
// keyboard back, which the shell gives to none of the program's windows.
TEST(OwnedWindows, UnderAKioskShellTheHelpAndDocumentWindowsBelongToTheMainWindow)
{
    TestInitialize();
    InitQtServices();
    TempFolder folder;
    TForm main(nullptr);
    main.SetBounds(0, 0, 500, 400);
    main.Show();
    TestProcess();
    QWidget* mainWindow = main.WindowHandle()->Main;
    mainWindow->setWindowState(Qt::WindowFullScreen);
    TestProcess();
    for (const TOwnWindow& w : OwnWindows(folder)) {
        w.Show();
        TestProcess();
        QWidget* window = TopLevel(w.Title);
        ASSERT_NE(window, nullptr) << w.Title;
        EXPECT_EQ(OwnerOf(window), mainWindow->windowHandle()) << w.Title;
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Dialog) << w.Title;
        EXPECT_EQ(QApplication::activeWindow(), window) << w.Title;
        window->close();
        TestProcess();
        EXPECT_FALSE(w.Open()) << w.Title;
        EXPECT_EQ(QApplication::activeWindow(), mainWindow) << w.Title;
    }
}

}  // namespace
