#pragma once
// The printer: print jobs with a title, pages and a canvas in the printer's resolution.
// Outside a job the canvas answers the device queries (resolution, page size) of the printer.
// Every job begins and ends with the canvas as new: nothing one print sets on it reaches the next.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/graphics/Backend.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

DORVANE_EXCEPTION(EPrinter, Exception);
// A PDF file that a job could not write; the message names the file and the system's reason
// ("Unable to write the file /dams/page.pdf: No space left on device").
DORVANE_EXCEPTION(EPrintFileError, EPrinter);

enum class TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    String Title() const { return FSettings.Title; }
    void SetTitle(const String& value) { FSettings.Title = value; }
    // Prints into this PDF file instead of on a printer (empty: the printer).
    String OutputFileName() const { return FSettings.OutputFileName; }
    void SetOutputFileName(const String& value);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation value);   // EPrinter while printing
    Integer Copies() const { return FSettings.Copies; }
    void SetCopies(Integer value) { FSettings.Copies = value < 1 ? 1 : value; }
    std::vector<String> Printers() const;
    Integer PrinterIndex() const { return FPrinterIndex; }   // -1: the default printer
    void SetPrinterIndex(Integer value);

    // EPrinter "Printing in progress" when a job is open.  On a machine with no printer a job
    // meant for the printer goes into a PDF file the user names (see PrintToFileRequest); EAbort
    // when the user names none.  A job whose memory runs out, at its start, in a call of the
    // canvas, at a new page or at its end, fails: that call raises EPrinter "Not enough memory to
    // print", the job goes with all it held, its file is not written, and the printer no longer
    // prints.
    void BeginDoc();
    // EPrinter "Printer is not currently printing" outside a job.
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return FJob != nullptr; }
    bool Aborted() const { return FAborted; }
    Integer PageNumber() const { return FPageNumber; }

    TCanvas& Canvas();
    Integer PageWidth() const;    // device pixels of the printable area
    Integer PageHeight() const;

private:
    class TInfoDevice;
    class TJobCanvas;
    // Runs a step of the job; memory running out in it fails the job.
    template <class TStep>
    void Step(const TStep& step);
    [[noreturn]] void Fail();
    void Refresh();
    void Restart();
    void Finish();
    void SettingsChanged();
    TPrintSettings FSettings;
    Integer FPrinterIndex = -1;
    std::unique_ptr<TPrintJob> FJob;
    std::unique_ptr<TInfoDevice> FInfo;
    std::unique_ptr<TJobCanvas> FCanvas;
    bool FAborted = false;
    Integer FPageNumber = 0;
};

// Asks the user for the PDF file a job titled so is printed into when the machine has no printer;
// nothing when the user declines.  Set by the forms layer; unset, such a job fails as the printer
// fails.
using TPrintToFileRequest = std::function<std::optional<String>(const String& title)>;
TPrintToFileRequest& PrintToFileRequest();

// The process-wide printer.
TPrinter& Printer();

// Whether the bytes are a PDF file read back whole: every object its cross-reference table lists
// begins where the table puts it, and the file ends with the table's trailer. A file cut short,
// or with bytes missing, as a writer that does not check its writes leaves it on a full disk, is
// not.
bool PdfFileIsWhole(std::string_view pdf);

// Whether every stream of a PDF file that its writer compressed holds bytes: a page's content, a
// font and an image always have some, and a writer that could not compress a stream, or make the
// image it holds, as memory ran out, leaves it empty without a word.
bool PdfStreamsHoldTheirBytes(std::string_view pdf);
