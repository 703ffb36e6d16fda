// Dialogs on the toolkit: message boxes, the open and save file dialogs and the print dialog, shown
// as the program's own dialogs are.
#include "platform/backend/qt/QtWindowSystem.h"

#include <sys/stat.h>

#include <algorithm>

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QListView>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTreeView>

#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/rtl/FileSys.h"

namespace qtbackend {
namespace {

// The window a dialog belongs to, which the window manager keeps it above (one that stays on top
// too): the modal window on top, also while it shows and is not active yet, else the active window
// or, just after another dialog closed, the window that was active before it.
QWidget* DialogOwner() { return ModalWindowOwner(nullptr, ActiveOrLastActiveWindow()); }

// A dialog of the toolkit shown as the program's own dialogs are: centred on the window it belongs
// to, at its own size where the desktop sizes the windows itself, offering no minimise or maximise
// box, and giving that window the keyboard back as it goes.  It is placed as it shows, once it has
// its size (a message box takes its size then).
template <class Dialog>
class TProgramDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent* e) override
    {
        Dialog::showEvent(e);
        if (e->spontaneous()) return;   // the desktop shows it again (restored)
        CentreOnOwner(this, this->parentWidget() ? this->parentWidget()->window() : nullptr);
        ShowAtItsSize(this);
        OfferNoSizeBoxes(this);
        GiveKeyboardBackOnHiding(this);
    }
};

// A file whose name is no UTF-8 (Latin-1, from an old archive), which the toolkit's listing of a
// folder leaves out and cannot name: shown with those bytes written "\xC9".
struct TByteNamedFile {
    QString Shown;
    String Name;   // in full, by its bytes
    qint64 Size = 0;
    QDateTime Modified;
};

// The files of the folder named so, those the patterns take ("*.dam"; all where there are none).
std::vector<TByteNamedFile> ByteNamedFiles(const QString& folder, const QStringList& patterns)
{
    std::vector<TByteNamedFile> files;
    TSearchRec rec;
    for (Integer found = FindFirst(VS(folder) + "/*", faAnyFile, rec); found == 0; found = FindNext(rec)) {
        const String name = VS(folder) + "/" + rec.Name;
        struct stat st {};
        if (rec.Attr & faDirectory || IsValidUtf8(rec.Name.ToUtf8()) || (!patterns.isEmpty() && !QDir::match(patterns, QShown(rec.Name))) ||
            ::stat(name.ToUtf8().c_str(), &st) != 0)
            continue;
        files.push_back({QShown(rec.Name), name, rec.Size, QDateTime::fromSecsSinceEpoch(st.st_mtime)});
    }
    FindClose(rec);
    return files;
}

// The one of the files the dialog shows by that name.
const TByteNamedFile* FileShownAs(const std::vector<TByteNamedFile>& files, const QString& shown)
{
    const auto found = std::find_if(files.begin(), files.end(), [&](const TByteNamedFile& file) { return file.Shown == shown; });
    return found == files.end() ? nullptr : &*found;
}

// The rows of a file dialog's folder with, after those the toolkit lists, a row for each file
// whose name is no UTF-8: name, size, type and date as the toolkit's rows show them.
class TByteNamedRows : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void ShowFolder(const QString& folder, const QStringList& patterns)
    {
        auto* files = static_cast<QFileSystemModel*>(sourceModel());
        if (!FFiles.empty()) {
            const int first = Listed(FFolder);
            beginRemoveRows(FFolder, first, first + Extra(FFolder) - 1);
            FFiles.clear();
            endRemoveRows();
        }
        FFolder = mapFromSource(files->index(folder));
        std::vector<TByteNamedFile> found = ByteNamedFiles(folder, patterns);
        if (found.empty()) return;
        const int first = Listed(FFolder);
        beginInsertRows(FFolder, first, first + static_cast<int>(found.size()) - 1);
        FFiles = std::move(found);
        endInsertRows();
    }
    // The file of a row, where it is one of those.
    const TByteNamedFile* FileAt(const QModelIndex& index) const
    {
        return index.isValid() && index.internalPointer() == this ? &FFiles[static_cast<size_t>(index.row() - Listed(index.parent()))] : nullptr;
    }
    const std::vector<TByteNamedFile>& Files() const { return FFiles; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent != FFolder || row < Listed(parent)) return QIdentityProxyModel::index(row, column, parent);
        return row < rowCount(parent) && column >= 0 && column < columnCount(parent) ? createIndex(row, column, this) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.internalPointer() == this ? QModelIndex(FFolder) : QIdentityProxyModel::parent(child);
    }
    QModelIndex sibling(int row, int column, const QModelIndex& at) const override { return index(row, column, parent(at)); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return Listed(parent) + Extra(parent); }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override
    {
        return !FileAt(parent) && (Extra(parent) > 0 || QIdentityProxyModel::hasChildren(parent));
    }
    bool canFetchMore(const QModelIndex& parent) const override { return !FileAt(parent) && QIdentityProxyModel::canFetchMore(parent); }
    QModelIndex mapToSource(const QModelIndex& index) const override { return FileAt(index) ? QModelIndex() : QIdentityProxyModel::mapToSource(index); }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return FileAt(index) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : QIdentityProxyModel::flags(index);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TByteNamedFile* file = FileAt(index);
        if (!file) return QIdentityProxyModel::data(index, role);
        const QString folder = static_cast<QFileSystemModel*>(sourceModel())->filePath(mapToSource(FFolder));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
            case 0: return file->Shown;
            case 1: return QLocale().formattedDataSize(file->Size);
            case 2: return QMimeDatabase().mimeTypeForFile(file->Shown, QMimeDatabase::MatchExtension).comment();
            default: return QLocale().toString(file->Modified, QLocale::ShortFormat);
            }
        case Qt::DecorationRole: return index.column() == 0 ? QVariant(QFileIconProvider().icon(QAbstractFileIconProvider::File)) : QVariant();
        case QFileSystemModel::FilePathRole: return folder + "/" + file->Shown;
        case QFileSystemModel::FileNameRole: return file->Shown;
        default: return QVariant();
        }
    }

private:
    int Listed(const QModelIndex& parent) const { return QIdentityProxyModel::rowCount(parent); }
    int Extra(const QModelIndex& parent) const { return parent == FFolder && !FileAt(parent) ? static_cast<int>(FFiles.size()) : 0; }

    QPersistentModelIndex FFolder;
    std::vector<TByteNamedFile> FFiles;
};

// The toolkit's file dialog with the files whose names are no UTF-8 listed too: such a file
// chosen, or its name typed as shown, is answered by its bytes.
class TProgramFileDialog : public TProgramDialog<QFileDialog> {
public:
    TProgramFileDialog(QWidget* owner, const QString& title, const QString& folder) : TProgramDialog<QFileDialog>(owner, title, folder)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setProxyModel(FRows = new TByteNamedRows(this));
        // the folder shown changes as the user goes there, or types its name
        connect(static_cast<QFileSystemModel*>(FRows->sourceModel()), &QFileSystemModel::rootPathChanged, this, [this] { ShowFolder(); });
        connect(this, &QFileDialog::filterSelected, this, [this] { ShowFolder(); });
        for (QAbstractItemView* view : Views()) {
            view->viewport()->installEventFilter(this);
            view->installEventFilter(this);
        }
        // the views share one selection
        if (!Views().empty())
            connect(Views().front()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowChosen(); });
        // the toolkit finds no such file, and takes the button away as the name or choice changes
        if (NameEdit()) connect(NameEdit(), &QLineEdit::textChanged, this, [this] { OfferTyped(); });
    }
    // The folder's files named so listed, once the folder and the filter are set.
    void ShowFolder()
    {
        FRows->ShowFolder(directory().absolutePath(), Patterns());
        FOtherFolder.clear();
    }
    // A name put in the name field as the dialog shows it.
    void SelectShown(const QString& shown) { NameEdit()->setText(shown); }
    // What was chosen, where it is a file whose name is no UTF-8.
    const String& Chosen() const { return FChosen; }

    // Such a file, which exists, is saved over once the user agrees, as the toolkit asks.
    void accept() override
    {
        const TByteNamedFile* file = Typed();
        if (!file) return QFileDialog::accept();
        if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) &&
            QMessageBox::warning(this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(file->Shown),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        FChosen = file->Name;
        QDialog::accept();
    }

protected:
    // The button is the accept mode's, made as it is set.
    void showEvent(QShowEvent* e) override
    {
        TProgramDialog<QFileDialog>::showEvent(e);
        if (AcceptButton()) AcceptButton()->installEventFilter(this);
    }
    // A double click, or Enter, on such a file chooses it.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == AcceptButton() && e->type() == QEvent::EnabledChange) OfferTyped();
        auto* view = qobject_cast<QAbstractItemView*>(watched) ? static_cast<QAbstractItemView*>(watched)
                                                                  : qobject_cast<QAbstractItemView*>(watched->parent());
        const bool doubleClick = e->type() == QEvent::MouseButtonDblClick && watched != view;
        const bool enter = e->type() == QEvent::KeyPress && watched == view &&
                           (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (view && (doubleClick || enter)) {
            const QModelIndex at = doubleClick ? view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()) : view->currentIndex();
            if (FRows->FileAt(at)) {
                SelectShown(FRows->FileAt(at)->Shown);
                accept();
                return true;
            }
        }
        return TProgramDialog<QFileDialog>::eventFilter(watched, e);
    }

private:
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>("fileNameEdit"); }
    std::vector<QAbstractItemView*> Views() const
    {
        std::vector<QAbstractItemView*> views;
        if (auto* list = findChild<QListView*>("listView")) views.push_back(list);
        if (auto* details = findChild<QTreeView*>("treeView")) views.push_back(details);
        return views;
    }
    // The patterns of the filter chosen, between its last brackets: "Models (*.dam *.bak)".
    QStringList Patterns() const
    {
        const QRegularExpressionMatch bracketed = QRegularExpression(R"(\(([^()]*)\)\s*$)").match(selectedNameFilter());
        return bracketed.hasMatch() ? bracketed.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList();
    }
    // A file chosen in the views shows its name in the name field.
    void ShowChosen()
    {
        const QItemSelectionModel* selection = Views().front()->selectionModel();
        const TByteNamedFile* file = FRows->FileAt(selection->currentIndex());
        if (file && selection->isSelected(selection->currentIndex())) SelectShown(file->Shown);
    }
    QPushButton* AcceptButton() const
    {
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        return buttons ? buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save) : nullptr;
    }
    // Such a file named in the name field may be opened or saved.
    void OfferTyped()
    {
        if (AcceptButton() && !AcceptButton()->isEnabled() && Typed()) AcceptButton()->setEnabled(true);
    }
    // The file whose name is no UTF-8 that the name field gives, as it is shown: in the folder
    // shown (listed or not, whatever the filter), or in another named before it; none where a file
    // has that name as typed.
    const TByteNamedFile* Typed()
    {
        const QString text = NameEdit() ? NameEdit()->text() : QString();
        if (text.isEmpty() || QFileInfo(directory(), text).exists()) return nullptr;
        const QFileInfo typed(directory(), text);
        if (typed.absolutePath() == directory().absolutePath())
            if (const TByteNamedFile* listed = FileShownAs(FRows->Files(), typed.fileName())) return listed;
        if (typed.absolutePath() != FOtherFolder) {   // a folder is listed once, not at each key typed
            FOtherFolder = typed.absolutePath();
            FOther = ByteNamedFiles(FOtherFolder, {});
        }
        return FileShownAs(FOther, typed.fileName());
    }

    TByteNamedRows* FRows = nullptr;
    std::vector<TByteNamedFile> FOther;   // the files of FOtherFolder
    QString FOtherFolder;
    String FChosen;
};

// The lines of a message end with a carriage return, a line feed or both.
QString MessageLines(const String& text)
{
    QString lines = QShown(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

}  // namespace

// The message is plain text: "std. dev <= 0" is no markup.
int TQtWindowSystem::MessageBox(const String& caption, const String& text, TMessageBoxIcon icon, const std::vector<int>& buttons, int defaultButton)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    TProgramDialog<QMessageBox> box(icons[static_cast<int>(icon)], QS(caption), MessageLines(text),
                                    QMessageBox::NoButton, DialogOwner());
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, int> results;
    for (int result : buttons) {
        QAbstractButton* b = box.addButton(StandardButton(result));
        results[b] = result;
        if (result == defaultButton) box.setDefaultButton(static_cast<QPushButton*>(b));
    }
    box.exec();
    auto it = results.find(box.clickedButton());
    return it == results.end() ? 2 : it->second;
}

TFileDialogAnswer TQtWindowSystem::FileDialog(const TFileDialogRequest& r)
{
    // The layer names the folder unless the file name is a full one, which selectFile opens.
    TProgramFileDialog dlg(DialogOwner(), QS(r.Title), QS(r.InitialDir));
    dlg.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.Save ? QFileDialog::AnyFile
                           : r.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!r.OverwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const auto& [desc, patterns] : r.Filters) {
        // The toolkit reads the patterns between the name's last brackets; a description that
        // ends with them already ("PDF files (*.pdf)") shows them once.
        const QString bracketed = "(" + QS(patterns).replace(';', ' ') + ")";
        filters << (QS(desc).endsWith(bracketed) ? QS(desc) : QS(desc) + " " + bracketed);
    }
    dlg.setNameFilters(filters);
    if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[r.FilterIndex - 1]);
    if (!IsValidUtf8(r.FileName.ToUtf8())) {
        // A name the toolkit cannot go to: its folder, and the name as shown.
        if (r.FileName.u16().find(PathDelim) != std::u16string_view::npos) dlg.setDirectory(QS(ExtractFileDir(r.FileName)));
        dlg.SelectShown(QShown(ExtractFileName(r.FileName)));
    } else if (!r.FileName.IsEmpty()) {
        dlg.selectFile(QS(r.FileName));
    }
    dlg.ShowFolder();
    QStringList history;
    for (const String& name : r.History) history << QS(name);
    if (!history.isEmpty()) dlg.setHistory(history);
    TFileDialogAnswer a;
    if (dlg.exec() != QDialog::Accepted) return a;
    a.Accepted = true;
    if (!dlg.Chosen().IsEmpty()) a.Files.push_back(dlg.Chosen());
    else
        for (const QString& f : dlg.selectedFiles()) a.Files.push_back(VS(f));
    a.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return a;
}

bool TQtWindowSystem::PrintDialog(TPrintChoice& choice)
{
    QPrinter printer;
    printer.setCopyCount(choice.Copies);
    if (!choice.OutputFileName.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QS(choice.OutputFileName));
    } else if (!choice.PrinterName.IsEmpty()) {
        printer.setPrinterName(QS(choice.PrinterName));
    }
    TProgramDialog<QPrintDialog> dlg(&printer, DialogOwner());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dlg.exec() != QDialog::Accepted) return false;
    choice.Copies = printer.copyCount();
    choice.OutputFileName = printer.outputFileName().isEmpty() ? String() : VS(printer.outputFileName());
    choice.PrinterName = choice.OutputFileName.IsEmpty() ? VS(printer.printerName()) : String();
    return true;
}

QMessageBox::StandardButton TQtWindowSystem::StandardButton(int result)
{
    switch (result) {
    case 1: return QMessageBox::Ok;
    case 2: return QMessageBox::Cancel;
    case 3: return QMessageBox::Abort;
    case 4: return QMessageBox::Retry;
    case 5: return QMessageBox::Ignore;
    case 6: return QMessageBox::Yes;
    case 7: return QMessageBox::No;
    case 8: return QMessageBox::YesToAll;
    case 9: return QMessageBox::NoToAll;
    case 10: return QMessageBox::YesToAll;
    default: return QMessageBox::Close;
    }
}

}  // namespace qtbackend
