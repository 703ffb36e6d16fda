// Dialogs on the toolkit: message boxes, the open and save file dialogs and the print dialog, shown
// as the program's own dialogs are.
#include "platform/backend/qt/QtWindowSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStylePainter>
#include <QTreeView>

#include "platform/backend/qt/QtWindowOwners.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/FileCompletion.h"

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

// A folder's path without a separator at its end, the root's but "/".
String FolderPath(const String& folder) { return folder.Length() > 1 ? ExcludeTrailingPathDelimiter(folder) : folder; }

// The toolkit names files by UTF-8 text only.  A folder whose path is no UTF-8 (a Latin-1 byte in
// a folder's name) is given to it as /proc/self/fd/N, a descriptor of that folder held open while
// the dialog is up, and a path of the toolkit is read back as the bytes of what it names.
class TFolderAliases {
public:
    TFolderAliases() = default;
    TFolderAliases(const TFolderAliases&) = delete;
    TFolderAliases& operator=(const TFolderAliases&) = delete;
    ~TFolderAliases()
    {
        for (const auto& [fd, folder] : FFolders) ::close(fd);
    }

    // The toolkit's path of a folder; empty where the folder cannot be opened.
    QString PathOf(const String& name)
    {
        const String folder = FolderPath(name);
        if (IsValidUtf8(folder.ToUtf8())) return QS(folder);
        for (const auto& [fd, held] : FFolders)
            if (held == folder) return Alias(fd);
        const int fd = ::open(folder.ToUtf8().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return QString();
        FFolders.emplace(fd, folder);
        return Alias(fd);
    }
    // The file or folder a path of the toolkit names.
    String NameOf(const QString& path) const
    {
        for (const auto& [fd, folder] : FFolders)
            if (const QString alias = Alias(fd); path == alias || path.startsWith(alias + '/')) return folder + VS(path.mid(alias.size()));
        return VS(path);
    }
    bool IsAlias(const QString& path) const { return NameOf(path) != VS(path); }

private:
    static QString Alias(int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); }

    std::map<int, String> FFolders;   // by descriptor
};

// A file or folder whose name is no UTF-8 (Latin-1, from an old archive), which the toolkit's
// listing of a folder leaves out and cannot name: shown with those bytes written "\xC9".
struct TByteNamedEntry {
    QString Shown;
    String Name;   // in full, by its bytes
    bool Folder = false;
    qint64 Size = 0;
    QDateTime Modified;
};

// The entries of the folder named so: its folders, then the files the patterns take ("*.dam"; all
// where there are none), each group in the order of their names; hidden ones (a leading ".") not.
std::vector<TByteNamedEntry> ByteNamedEntries(const String& folder, const QStringList& patterns)
{
    std::vector<TByteNamedEntry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.ToUtf8()), error)) {
        const std::string spelt = entry.path().filename().string();
        const String name = IncludeTrailingPathDelimiter(folder) + String(spelt);
        const QString shown = QShownName(String(spelt));
        const bool isFolder = entry.is_directory(error);
        struct stat st {};
        if (spelt[0] == '.' || IsValidUtf8(spelt) || (!isFolder && !patterns.isEmpty() && !QDir::match(patterns, shown)) ||
            ::stat(name.ToUtf8().c_str(), &st) != 0)
            continue;
        entries.push_back({shown, name, isFolder, isFolder ? 0 : qint64(st.st_size), QDateTime::fromSecsSinceEpoch(st.st_mtime)});
    }
    std::sort(entries.begin(), entries.end(), [](const TByteNamedEntry& a, const TByteNamedEntry& b) {
        return a.Folder != b.Folder ? a.Folder : a.Name < b.Name;
    });
    return entries;
}

// The rows of a file dialog's folder, each name shown as it is (ShownName: a right-to-left
// override, a line break, a backslash escaped), with, after those the toolkit lists, a row for each
// file or folder whose name is no UTF-8: name, size, type and date as the toolkit's rows show them.
class TByteNamedRows : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The rows of the folder, given by the toolkit's path and by its bytes.
    void ShowFolder(const QString& path, const String& folder, const QStringList& patterns)
    {
        auto* files = static_cast<QFileSystemModel*>(sourceModel());
        if (!FEntries.empty()) {
            const int first = Listed(FFolder);
            beginRemoveRows(FFolder, first, first + Extra(FFolder) - 1);
            FEntries.clear();
            endRemoveRows();
        }
        FFolder = mapFromSource(files->index(path));
        std::vector<TByteNamedEntry> found = folder.IsEmpty() ? std::vector<TByteNamedEntry>() : ByteNamedEntries(folder, patterns);
        if (found.empty()) return;
        const int first = Listed(FFolder);
        beginInsertRows(FFolder, first, first + static_cast<int>(found.size()) - 1);
        FEntries = std::move(found);
        endInsertRows();
    }
    // The entry of a row, where it is one of those.
    const TByteNamedEntry* EntryAt(const QModelIndex& index) const
    {
        return index.isValid() && index.internalPointer() == this ? &FEntries[static_cast<size_t>(index.row() - Listed(index.parent()))] : nullptr;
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
        return !EntryAt(parent) && (Extra(parent) > 0 || QIdentityProxyModel::hasChildren(parent));
    }
    bool canFetchMore(const QModelIndex& parent) const override { return !EntryAt(parent) && QIdentityProxyModel::canFetchMore(parent); }
    QModelIndex mapToSource(const QModelIndex& index) const override { return EntryAt(index) ? QModelIndex() : QIdentityProxyModel::mapToSource(index); }
    // A name shown otherwise than it is spelt is not renamed in place: what is typed there would be
    // taken as spelt.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (EntryAt(index)) return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        const Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        return ShownApart(index) ? flags & ~Qt::ItemIsEditable : flags;
    }
    // A listed name is shown, in the views and the name field (from the row chosen).
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TByteNamedEntry* entry = EntryAt(index);
        if (!entry) {
            if (!ShownApart(index) || index.column() != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
                return QIdentityProxyModel::data(index, role);
            return QShownName(VS(static_cast<QFileSystemModel*>(sourceModel())->fileName(mapToSource(index))));
        }
        const QString folder = static_cast<QFileSystemModel*>(sourceModel())->filePath(mapToSource(FFolder));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
            case 0: return entry->Shown;
            case 1: return entry->Folder ? QString() : QLocale().formattedDataSize(entry->Size);
            case 2: return entry->Folder ? QAbstractFileIconProvider().type(QFileInfo(folder))   // the toolkit's word for a folder
                                         : QMimeDatabase().mimeTypeForFile(entry->Shown, QMimeDatabase::MatchExtension).comment();
            default: return QLocale().toString(entry->Modified, QLocale::ShortFormat);
            }
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(QFileIconProvider().icon(entry->Folder ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File))
                                       : QVariant();
        case QFileSystemModel::FilePathRole: return folder + "/" + entry->Shown;
        case QFileSystemModel::FileNameRole: return entry->Shown;
        default: return QVariant();
        }
    }

private:
    int Listed(const QModelIndex& parent) const { return QIdentityProxyModel::rowCount(parent); }
    int Extra(const QModelIndex& parent) const { return parent == FFolder && !EntryAt(parent) ? static_cast<int>(FEntries.size()) : 0; }
    // Whether a row the toolkit lists is named so that it is shown otherwise than it is spelt.
    bool ShownApart(const QModelIndex& index) const
    {
        const String name = VS(static_cast<QFileSystemModel*>(sourceModel())->fileName(mapToSource(index)));
        return ShownName(name) != name;
    }

    QPersistentModelIndex FFolder;
    std::vector<TByteNamedEntry> FEntries;
};

// Completes the name field as names are shown: the files and folders whose shown names begin with
// what is typed, in the folder the text names, after the folder shown where it is relative.
class TShownNameCompleter : public QCompleter {
public:
    TShownNameCompleter(std::function<String()> folder, QObject* owner) : QCompleter(owner), FFolder(std::move(folder))
    {
        setModel(FNames = new QStringListModel(this));
        setCaseSensitivity(Qt::CaseInsensitive);
    }
    // The names are those of the text being completed.
    QStringList splitPath(const QString& path) const override
    {
        QStringList names;
        for (const String& name : CompleteShownFileName(VS(path), FFolder(), TCompletionKind::ckFilesAndFolders)) names << QS(name);
        if (names != FNames->stringList()) FNames->setStringList(names);
        return QCompleter::splitPath(path);
    }

private:
    std::function<String()> FFolder;
    QStringListModel* FNames = nullptr;
};

// The "Look in" list: the folder shown and each folder above it, then the recent places, each path
// as a name is shown; the folder's path is elided in its middle where the box is too narrow.
class TLookInBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The list for the folder shown (empty for the computer's drives, named so).
    void ShowFolders(const String& folder, const QString& computer, const std::vector<String>& recent)
    {
        clear();
        FFolders.clear();
        const QIcon icon = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
        if (folder.IsEmpty()) Add(icon, computer, folder);
        for (String at = folder; !at.IsEmpty(); at = at == "/" ? String() : ExtractFileDir(at)) Add(icon, QShownName(at), at);
        if (!recent.empty()) {
            Add(QIcon(), QFileDialog::tr("Recent Places"), String());
            static_cast<QStandardItemModel*>(model())->item(count() - 1)->setEnabled(false);
            for (const String& place : recent) Add(icon, QShownName(place), place);
        }
        setCurrentIndex(0);
        setToolTip(itemText(0));
    }
    const String& FolderAt(int index) const { return FFolders[static_cast<size_t>(index)]; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, field.width() - option.iconSize.width() - 4);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    void Add(const QIcon& icon, const QString& shown, const String& folder)
    {
        addItem(icon, shown);
        FFolders.push_back(folder);
    }

    std::vector<String> FFolders;
};

// The toolkit's file dialog with every name and every folder's path shown as it is, and the files
// and folders whose names are no UTF-8 listed too.  The "Look in" list is the dialog's own, and it
// goes up a folder itself (the toolkit would take a folder given by its descriptor for a folder of
// descriptors) and asks before deleting a file by its name as shown.  The name field holds names
// as shown: a text with a backslash in it is read back as the bytes it shows (NameOfShown), the
// file it names then opened or saved by those bytes, and refused where it holds an escape of a
// byte no name can hold (EscapeNoNameHolds); any other text the toolkit takes as it is.
class TProgramFileDialog : public TProgramDialog<QFileDialog> {
public:
    TProgramFileDialog(QWidget* owner, const TFileDialogRequest& request, TFolderAliases& aliases, const String& folder)
        : TProgramDialog<QFileDialog>(owner, QS(request.Title), aliases.PathOf(folder)), FRequest(request), FAliases(aliases)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setProxyModel(FRows = new TByteNamedRows(this));
        for (const String& place : request.History)
            if (DirectoryExists(place)) FHistory.push_back(FolderPath(place));
        PutLookInBox();
        Redirect(findChild<QToolButton*>("toParentButton"), &QAbstractButton::clicked, [this] { GoUp(); });
        Redirect(findChild<QAction*>("qt_goto_parent_action"), &QAction::triggered, [this] { GoUp(); });
        Redirect(findChild<QAction*>("qt_delete_action"), &QAction::triggered, [this] { DeleteChosen(); });
        for (QShortcut* del : findChildren<QShortcut*>())
            if (del->key() == QKeySequence::Delete) Redirect(del, &QShortcut::activated, [this] { DeleteChosen(); });
        if (NameEdit()) NameEdit()->setCompleter(new TShownNameCompleter([this] { return Folder(); }, this));
        // the folder shown changes as the user goes there, or types its name
        connect(Files(), &QFileSystemModel::rootPathChanged, this, [this] { ShowFolder(); });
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
    // The toolkit keeps the folder it showed last, and those it showed, for its next dialogs: none
    // by its descriptor, which is closed then.
    ~TProgramFileDialog() override
    {
        if (FAliases.IsAlias(Files()->rootPath())) {
            String folder = Folder();
            while (!IsValidUtf8(folder.ToUtf8())) folder = ExtractFileDir(folder);
            setDirectory(QS(folder));
        }
        QStringList places = history();
        places.removeIf([this](const QString& place) { return FAliases.IsAlias(place); });
        setHistory(places);
    }

    // The folder shown, by its bytes: empty for the computer's drives.
    String Folder() const { return FAliases.NameOf(Files()->rootPath()); }
    // Goes to a folder, by its bytes (empty for the computer's drives).
    void GoTo(const String& folder)
    {
        const QString path = FAliases.PathOf(folder);
        if (path.isEmpty() && !folder.IsEmpty()) {
            QMessageBox::warning(this, windowTitle(), tr("%1\nThis folder cannot be opened.").arg(QShownName(folder)));
            return;
        }
        setDirectory(path);
    }
    // The rows of the folder shown, and the "Look in" list, once the folder and the filter are set.
    void ShowFolder()
    {
        const String folder = Folder();
        FRows->ShowFolder(Files()->rootPath(), folder, Patterns());
        if (!folder.IsEmpty()) {
            std::erase(FVisited, folder);
            FVisited.insert(FVisited.begin(), folder);
        }
        std::vector<String> recent = FVisited;
        for (const String& place : FHistory)
            if (std::find(recent.begin(), recent.end(), place) == recent.end()) recent.push_back(place);
        FLookIn->ShowFolders(folder, Files()->myComputer().toString(), recent);
        if (auto* up = findChild<QToolButton*>("toParentButton")) up->setEnabled(!folder.IsEmpty() && folder != "/");
    }
    // A name put in the name field as the dialog shows it.
    void SelectShown(const QString& shown) { NameEdit()->setText(shown); }
    // The files chosen, by their bytes.
    std::vector<String> ChosenFiles() const
    {
        if (!FChosen.IsEmpty()) return {FChosen};
        std::vector<String> files;
        for (const QString& file : selectedFiles()) files.push_back(FAliases.NameOf(file));
        return files;
    }

    // A name as shown is answered by its bytes: a folder is gone into, a file that exists is
    // opened, or saved over once the user agrees as the toolkit asks; one that does not is saved.
    // One with an escape of a byte no name can hold names it and is neither opened nor saved.
    void accept() override
    {
        if (const String escape = UnheldEscape(); !escape.IsEmpty()) {
            QMessageBox::warning(this, windowTitle(), tr("%1\nNo file name can hold %2.").arg(QShown(*TypedShown()), QS(escape)));
            return;
        }
        if (acceptMode() == AcceptSave) AddFormatExtension();
        const std::optional<String> typed = Typed();
        if (!typed) return QFileDialog::accept();
        if (DirectoryExists(*typed)) {
            GoTo(*typed);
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
    // A double click, or Enter, on a file whose name is no UTF-8 chooses it, on such a folder goes
    // into it; Backspace in the views goes up a folder.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == AcceptButton() && e->type() == QEvent::EnabledChange) OfferTyped();
        auto* view = qobject_cast<QAbstractItemView*>(watched) ? static_cast<QAbstractItemView*>(watched)
                                                                  : qobject_cast<QAbstractItemView*>(watched->parent());
        const auto* key = e->type() == QEvent::KeyPress && watched == view ? static_cast<QKeyEvent*>(e) : nullptr;
        if (key && key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            GoUp();
            return true;
        }
        const bool doubleClick = e->type() == QEvent::MouseButtonDblClick && watched != view;
        const bool enter = key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (view && (doubleClick || enter)) {
            const QModelIndex at = doubleClick ? view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()) : view->currentIndex();
            if (const TByteNamedEntry* entry = FRows->EntryAt(at)) {
                if (entry->Folder) {
                    GoTo(entry->Name);
                } else {
                    SelectShown(entry->Shown);
                    accept();
                }
                return true;
            }
        }
        return TProgramDialog<QFileDialog>::eventFilter(watched, e);
    }

private:
    QFileSystemModel* Files() const { return static_cast<QFileSystemModel*>(FRows->sourceModel()); }
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>("fileNameEdit"); }
    std::vector<QAbstractItemView*> Views() const
    {
        std::vector<QAbstractItemView*> views;
        if (auto* list = findChild<QListView*>("listView")) views.push_back(list);
        if (auto* details = findChild<QTreeView*>("treeView")) views.push_back(details);
        return views;
    }
    // The dialog's "Look in" list in the place of the toolkit's, which shows a folder by the path
    // the toolkit has of it.
    void PutLookInBox()
    {
        auto* theirs = findChild<QComboBox*>("lookInCombo");
        FLookIn = new TLookInBox(theirs ? theirs->parentWidget() : this);
        FLookIn->setObjectName("lookInFolders");
        connect(FLookIn, &QComboBox::activated, this, [this](int index) {
            GoTo(FLookIn->FolderAt(index));
            ShowFolder();
        });
        if (!theirs) return;
        FLookIn->setSizePolicy(theirs->sizePolicy());
        FLookIn->setMinimumSize(theirs->minimumSize());
        if (QLayout* layout = theirs->parentWidget()->layout()) delete layout->replaceWidget(theirs, FLookIn);
        setTabOrder(theirs, FLookIn);
        theirs->hide();
        if (auto* label = findChild<QLabel*>("lookInLabel")) label->setBuddy(FLookIn);
    }
    // A control of the toolkit's dialog whose signal goes to a routine of ours in the place of the
    // dialog's own, by whatever form of the signal it was tied to.
    template <class Sender, class Signal>
    void Redirect(Sender* sender, Signal signal, const std::function<void()>& routine)
    {
        if (!sender) return;
        disconnect(sender, nullptr, this, nullptr);
        connect(sender, signal, this, routine);
    }
    // Up to the folder the one shown is in.
    void GoUp()
    {
        const String folder = Folder();
        if (!folder.IsEmpty() && folder != "/") GoTo(ExtractFileDir(folder));
    }
    // Deletes the files and folders chosen the toolkit lists, each once the user agrees to it named
    // as it is shown (the toolkit's own question names it as spelt).
    void DeleteChosen()
    {
        if (Files()->isReadOnly()) return;
        const QModelIndexList rows = Views().front()->selectionModel()->selectedRows();
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            const QPersistentModelIndex index = FRows->mapToSource(row->sibling(row->row(), 0));
            if (!index.isValid()) continue;
            const QString shown = QShownName(VS(Files()->fileName(index)));
            const bool writable = QFile::Permissions(index.parent().data(QFileSystemModel::FilePermissions).toInt()) & QFile::WriteUser;
            const auto agreed = [this](const QString& question) {
                return QMessageBox::warning(this, QFileDialog::tr("Delete"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                       QMessageBox::Yes;
            };
            if ((!writable && !agreed(QFileDialog::tr("'%1' is write protected.\nDo you want to delete it anyway?").arg(shown))) ||
                !agreed(QFileDialog::tr("Are you sure you want to delete '%1'?").arg(shown)) || !index.isValid())
                return;
            if (!Files()->remove(index) && Files()->isDir(index))
                QMessageBox::warning(this, windowTitle(), QFileDialog::tr("Could not delete directory."));
        }
    }
    // The patterns of the filter chosen, between its last brackets: "Models (*.dam *.bak)".
    QStringList Patterns() const
    {
        const QRegularExpressionMatch bracketed = QRegularExpression(R"(\(([^()]*)\)\s*$)").match(selectedNameFilter());
        return bracketed.hasMatch() ? bracketed.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList();
    }
    // A file whose name is no UTF-8 chosen in the views shows its name in the name field (the
    // toolkit shows the others'); a folder, as the toolkit's, does not.
    void ShowChosen()
    {
        const QItemSelectionModel* selection = Views().front()->selectionModel();
        const TByteNamedEntry* entry = FRows->EntryAt(selection->currentIndex());
        if (entry && !entry->Folder && selection->isSelected(selection->currentIndex())) SelectShown(entry->Shown);
    }
    QPushButton* AcceptButton() const
    {
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        return buttons ? buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save) : nullptr;
    }
    // A name as shown may be saved, or opened where it names a file or a folder; one with an
    // escape of a byte no name holds is refused with a word.
    void OfferTyped()
    {
        if (!AcceptButton() || AcceptButton()->isEnabled()) return;
        const std::optional<String> typed = Typed();
        if (typed && (acceptMode() == AcceptSave || FileExists(*typed) || DirectoryExists(*typed) || !UnheldEscape().IsEmpty()))
            AcceptButton()->setEnabled(true);
    }
    // The text of the name field where it is a name as shown, with a backslash in it (one name,
    // not several in quotes).
    std::optional<String> TypedShown() const
    {
        const QString text = NameEdit() ? NameEdit()->text() : QString();
        if (!text.contains(u'\\') || text.contains(u'"')) return std::nullopt;
        return VS(text);
    }
    // The file the name field gives where its text is a name as shown: after the folder shown,
    // unless it begins at the root.
    std::optional<String> Typed() const
    {
        const std::optional<String> shown = TypedShown();
        if (!shown) return std::nullopt;
        const String name = NameOfShown(*shown);
        return name[1] == PathDelim ? name : IncludeTrailingPathDelimiter(Folder()) + name;
    }
    // The escape of a NUL or of a "/" in a name typed as shown, which no name can hold; empty
    // where there is none.
    String UnheldEscape() const
    {
        const std::optional<String> shown = TypedShown();
        return shown ? EscapeNoNameHolds(*shown) : String();
    }
    // The name field's name to save under, with the chosen format's extension added where the
    // save would add it, so that the dialog asks about replacing the file the save writes, and
    // shows its name; a folder's name is left to go into.
    void AddFormatExtension()
    {
        const QString text = NameEdit() ? NameEdit()->text() : QString();
        if (text.isEmpty() || text.contains(u'"')) return;
        const std::optional<String> typed = Typed();
        const QStringList files = typed ? QStringList() : selectedFiles();
        const String file = typed ? *typed : files.isEmpty() ? String() : FAliases.NameOf(files.front());
        if (file.IsEmpty() || DirectoryExists(file)) return;
        const String saved = FRequest.SavedName(file, static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1);
        if (saved != file) NameEdit()->setText(text + QS(Copy(saved, file.Length() + 1)));   // after the name as shown
    }

    const TFileDialogRequest& FRequest;
    TFolderAliases& FAliases;
    TByteNamedRows* FRows = nullptr;
    TLookInBox* FLookIn = nullptr;
    std::vector<String> FHistory, FVisited;   // folders named before, and shown, the last first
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
    // A full file name names the folder shown; its name shows in the name field as it is.
    const bool full = !r.FileName.IsEmpty() && r.FileName[1] == PathDelim;
    TFolderAliases aliases;   // outlives the dialog
    TProgramFileDialog dlg(DialogOwner(), r, aliases, full ? ExtractFileDir(r.FileName) : r.InitialDir);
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
    if (!r.FileName.IsEmpty()) dlg.SelectShown(QShownName(full ? ExtractFileName(r.FileName) : r.FileName));
    dlg.ShowFolder();
    TFileDialogAnswer a;
    if (dlg.exec() != QDialog::Accepted) return a;
    a.Accepted = true;
    a.Files = dlg.ChosenFiles();
    a.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return a;
}

namespace {

// A PDF file the print dialog names gets ".pdf" where it does not end with it, as a save dialog's
// name gets its format's extension; a file already there under the name that gives is replaced
// once the user agrees (a No: false, the dialog to be shown again).
bool PdfNamed(QPrintDialog& dialog, QPrinter& printer)
{
    const String named = printer.outputFileName().isEmpty() ? String() : VS(printer.outputFileName());
    TFileDialogRequest pdf;
    pdf.Save = true;
    pdf.DefaultExt = "pdf";
    const String saved = named.IsEmpty() ? named : pdf.SavedName(named, 0);
    if (saved == named) return true;
    printer.setOutputFileName(QS(saved));
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QShownName(ExtractFileName(saved)));
    return !FileExists(saved) ||
           QMessageBox::warning(&dialog, dialog.windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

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
    do {
        if (dlg.exec() != QDialog::Accepted) return false;
    } while (!PdfNamed(dlg, printer));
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
