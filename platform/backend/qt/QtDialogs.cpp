// Dialogs on the toolkit: message boxes, the open and save file dialogs and the print dialog, shown
// as the program's own dialogs are.
#include "platform/backend/qt/QtWindowSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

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
        const QString shown = QShownName(rec.Name);
        struct stat st {};
        if (rec.Attr & faDirectory || IsValidUtf8(rec.Name.ToUtf8()) || (!patterns.isEmpty() && !QDir::match(patterns, shown)) ||
            ::stat(name.ToUtf8().c_str(), &st) != 0)
            continue;
        files.push_back({shown, name, rec.Size, QDateTime::fromSecsSinceEpoch(st.st_mtime)});
    }
    FindClose(rec);
    return files;
}

// The rows of a file dialog's folder, each name shown as it is (ShownName: a right-to-left
// override, a line break, a backslash escaped), with, after those the toolkit lists, a row for each
// file whose name is no UTF-8: name, size, type and date as the toolkit's rows show them.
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
    // A name shown otherwise than it is spelt is not renamed in place: what is typed there would be
    // taken as spelt.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (FileAt(index)) return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        const Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        return ShownApart(index) ? flags & ~Qt::ItemIsEditable : flags;
    }
    // A listed name is shown, in the views, the name field (from the row chosen) and the field's
    // completions (from the path, after the folder's).
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TByteNamedFile* file = FileAt(index);
        if (!file) {
            if (!ShownApart(index) || !(role == QFileSystemModel::FilePathRole || (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))))
                return QIdentityProxyModel::data(index, role);
            const auto* files = static_cast<QFileSystemModel*>(sourceModel());
            const QString shown = QShownName(VS(files->fileName(mapToSource(index))));
            return role == QFileSystemModel::FilePathRole ? files->filePath(mapToSource(index).parent()) + "/" + shown : shown;
        }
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
    // Whether a row the toolkit lists is named so that it is shown otherwise than it is spelt.
    bool ShownApart(const QModelIndex& index) const
    {
        const String name = VS(static_cast<QFileSystemModel*>(sourceModel())->fileName(mapToSource(index)));
        return ShownName(name) != name;
    }

    QPersistentModelIndex FFolder;
    std::vector<TByteNamedFile> FFiles;
};

// The toolkit's file dialog with every name shown as it is and the files whose names are no UTF-8
// listed too.  The name field holds names as shown: a text with a backslash in it is read back as
// the bytes it shows (NameOfShown), the file it names then opened or saved by those bytes; any other
// text the toolkit takes as it is.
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
        // the toolkit finds no file by a name as shown, and takes the button away as the name or choice changes
        if (NameEdit()) connect(NameEdit(), &QLineEdit::textChanged, this, [this] { OfferTyped(); });
    }
    // The folder's files named so listed, once the folder and the filter are set.
    void ShowFolder() { FRows->ShowFolder(directory().absolutePath(), Patterns()); }
    // A name put in the name field as the dialog shows it.
    void SelectShown(const QString& shown) { NameEdit()->setText(shown); }
    // The file a name as shown gave, by its bytes.
    const String& Chosen() const { return FChosen; }

    // A name as shown is answered by its bytes: a folder is gone into, a file that exists is
    // opened, or saved over once the user agrees as the toolkit asks; one that does not is saved.
    void accept() override
    {
        const std::optional<String> typed = Typed();
        if (!typed) return QFileDialog::accept();
        if (DirectoryExists(*typed) && IsValidUtf8(typed->ToUtf8())) {
            setDirectory(QS(*typed));
            NameEdit()->clear();
            return;
        }
        const bool exists = FileExists(*typed);
        const QString shown = QShownName(ExtractFileName(*typed));
        if (acceptMode() == AcceptOpen && !exists) {
            QMessageBox::warning(this, windowTitle(), tr("%1\nThere is no such file.").arg(shown));
            return;
        }
        if (acceptMode() == AcceptSave && exists && !testOption(DontConfirmOverwrite) &&
            QMessageBox::warning(this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(shown),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        FChosen = *typed;
        QDialog::accept();
    }

protected:
    // The button is the accept mode's, made as it is set.
    void showEvent(QShowEvent* e) override
    {
        TProgramDialog<QFileDialog>::showEvent(e);
        if (AcceptButton()) AcceptButton()->installEventFilter(this);
    }
    // A double click, or Enter, on a file whose name is no UTF-8 chooses it.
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
    // A file whose name is no UTF-8 chosen in the views shows its name in the name field (the
    // toolkit shows the others').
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
    // A name as shown may be saved, or opened where it names a file or a folder.
    void OfferTyped()
    {
        if (!AcceptButton() || AcceptButton()->isEnabled()) return;
        const std::optional<String> typed = Typed();
        if (typed && (acceptMode() == AcceptSave || FileExists(*typed) || DirectoryExists(*typed))) AcceptButton()->setEnabled(true);
    }
    // The file the name field gives where its text is a name as shown, with a backslash in it
    // (one name, not several in quotes): after the folder shown, unless it begins at the root.
    std::optional<String> Typed() const
    {
        const QString text = NameEdit() ? NameEdit()->text() : QString();
        if (!text.contains(u'\\') || text.contains(u'"')) return std::nullopt;
        const String name = NameOfShown(VS(text));
        return name[1] == PathDelim ? name : IncludeTrailingPathDelimiter(VS(directory().absolutePath())) + name;
    }

    TByteNamedRows* FRows = nullptr;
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
    if (ShownName(r.FileName) != r.FileName) {
        // A name shown otherwise than it is spelt, which the toolkit would take as spelt: its
        // folder, where the toolkit can show it, and the name as shown (the whole name where not).
        const String folder = ExtractFileDir(r.FileName);
        const bool folderShown = ShownName(folder) == folder;
        if (folderShown && r.FileName.u16().find(PathDelim) != std::u16string_view::npos) dlg.setDirectory(QS(folder));
        dlg.SelectShown(QShownName(folderShown ? ExtractFileName(r.FileName) : r.FileName));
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
