// Dialogs on the toolkit: message boxes, the open and save file dialogs and the print dialog, shown
// as the program's own dialogs are.
#include "platform/backend/qt/QtWindowSystem.h"

#include <QShowEvent>

#include "platform/backend/qt/QtWindowOwners.h"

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

// The lines of a message end with a carriage return, a line feed or both.
QString MessageLines(const String& text)
{
    QString lines = QS(text);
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
    TProgramDialog<QFileDialog> dlg(DialogOwner(), QS(r.Title), QS(r.InitialDir));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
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
    if (!r.FileName.IsEmpty()) dlg.selectFile(QS(r.FileName));
    QStringList history;
    for (const String& name : r.History) history << QS(name);
    if (!history.isEmpty()) dlg.setHistory(history);
    TFileDialogAnswer a;
    if (dlg.exec() != QDialog::Accepted) return a;
    a.Accepted = true;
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
