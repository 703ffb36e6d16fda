#include "platform/graphics/Printers.h"

#include <charconv>
#include <exception>
#include <new>
#include <string>

// Answers the device queries of the printer outside a job.
class TPrinter::TInfoDevice : public TPaintDevice {
public:
    TPrinterInfo Info;
    TSize DeviceSize() const override { return Info.PageSize; }
    Integer LogPixelsX() const override { return Info.DpiX; }
    Integer LogPixelsY() const override { return Info.DpiY; }
    TSize PhysicalSize() const override { return Info.PhysicalSize; }
    TPoint PhysicalOffset() const override { return Info.PhysicalOffset; }
    bool IsPrinter() const override { return true; }
};

// The printer's canvas: memory that runs out in a call of it fails the job it draws for.
class TPrinter::TJobCanvas : public TCanvas {
public:
    explicit TJobCanvas(TPrinter& printer) : FPrinter(printer) {}

protected:
    void MemoryRanOut() override { FPrinter.Fail(); }

private:
    TPrinter& FPrinter;
};

namespace {
constexpr const char* OutOfMemory = "Not enough memory to print";
}  // namespace

TPrintToFileRequest& PrintToFileRequest()
{
    static TPrintToFileRequest request;
    return request;
}

TPrinter::TPrinter() : FInfo(std::make_unique<TInfoDevice>()), FCanvas(std::make_unique<TJobCanvas>(*this)) {}

TPrinter::~TPrinter()
{
    if (FJob) FJob->Abort();
}

// The canvas measures in the printer's resolution; fonts keep their point sizes at it.
void TPrinter::Refresh()
{
    FInfo->Info = PrinterBackend().Info(FSettings);
    FCanvas->SetDevice(FJob ? static_cast<TPaintDevice*>(FJob.get()) : FInfo.get());
    FCanvas->Font().SetPixelsPerInch(FInfo->Info.DpiY);
}

// Every job begins and ends on the canvas of a printer just set up: nothing a print set on it
// (mapping, origin, clipping, font, pen, brush) reaches the next print or what is measured between.
void TPrinter::Restart()
{
    Refresh();
    FCanvas->Reset();
}

TCanvas& TPrinter::Canvas()
{
    if (!FCanvas->Device()) Restart();
    return *FCanvas;
}

void TPrinter::SetOutputFileName(const String& value)
{
    if (FJob) throw EPrinter("Printing in progress");
    FSettings.OutputFileName = value;
    SettingsChanged();
}

// A canvas already made answers for the printer as it is set now.
void TPrinter::SettingsChanged()
{
    if (FCanvas->Device()) Refresh();
}

TPrinterOrientation TPrinter::Orientation() const
{
    return FSettings.Landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    if (FJob) throw EPrinter("Printing in progress");
    FSettings.Landscape = value == TPrinterOrientation::poLandscape;
    SettingsChanged();
}

std::vector<String> TPrinter::Printers() const { return PrinterBackend().PrinterNames(); }

void TPrinter::SetPrinterIndex(Integer value)
{
    if (FJob) throw EPrinter("Printing in progress");
    std::vector<String> names = Printers();
    if (value < -1 || value >= static_cast<Integer>(names.size())) throw EPrinter("Printer selected is not valid");
    FPrinterIndex = value;
    FSettings.PrinterName = value < 0 ? String() : names[size_t(value)];
    SettingsChanged();
}

template <class TStep>
void TPrinter::Step(const TStep& step)
{
    try {
        step();
    } catch (const std::bad_alloc&) {
        Fail();
    }
}

// The job goes, with all it held, before the failure is told.
void TPrinter::Fail()
{
    if (FJob) Finish();
    throw EPrinter(OutOfMemory);
}

void TPrinter::BeginDoc()
{
    if (FJob) throw EPrinter("Printing in progress");
    FAborted = false;
    Step([&] {
        TPrintSettings settings = FSettings;
        if (settings.OutputFileName.IsEmpty() && Printers().empty() && PrintToFileRequest()) {
            std::optional<String> file = PrintToFileRequest()(settings.Title);
            if (!file) throw EAbort("Printing cancelled");
            settings.OutputFileName = *file;
        }
        FJob = PrinterBackend().Begin(settings);
        FPageNumber = 1;
        Restart();
    });
}

void TPrinter::NewPage()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    Step([&] { FJob->NewPage(); });
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    std::exception_ptr failure;   // a file that cannot be written: raised once the job is over
    bool outOfMemory = false;
    try {
        FJob->End();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
        failure = std::current_exception();
    }
    Finish();
    if (outOfMemory) throw EPrinter(OutOfMemory);
    if (failure) std::rethrow_exception(failure);
}

void TPrinter::Abort()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    FJob->Abort();
    FAborted = true;
    Finish();
}

// The canvas leaves the job before it goes.  Where the printer cannot be asked for its settings
// now (memory running out), the canvas stays without a device and is set up when next asked for.
void TPrinter::Finish()
{
    FCanvas->SetDevice(nullptr);
    FJob.reset();
    FPageNumber = 0;
    try {
        Restart();
    } catch (const std::bad_alloc&) {
        FCanvas->SetDevice(nullptr);
    }
}

Integer TPrinter::PageWidth() const { return (FJob ? FJob->DeviceSize() : PrinterBackend().Info(FSettings).PageSize).cx; }
Integer TPrinter::PageHeight() const { return (FJob ? FJob->DeviceSize() : PrinterBackend().Info(FSettings).PageSize).cy; }

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

namespace {

// Where the text goes on after the blanks and ends of lines at `at`.
size_t AfterBlanks(std::string_view text, size_t at)
{
    const size_t next = text.find_first_not_of(" \r\n", at);
    return next == std::string_view::npos ? text.size() : next;
}

// The number written at `at` after blanks, `at` moved past it; none where there is no number.
std::optional<size_t> NumberAt(std::string_view text, size_t& at)
{
    at = AfterBlanks(text, at);
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    return value;
}

}  // namespace

// The file ends with "startxref", the table's offset and "%%EOF". The table holds sections of
// entries numbered from their first, each entry 20 bytes: the object's offset in 10 digits, its
// generation in 5, "n" for an object in use.
bool PdfFileIsWhole(std::string_view pdf)
{
    const size_t end = pdf.find_last_not_of(" \r\n");
    if (pdf.substr(0, 5) != "%PDF-" || end == std::string_view::npos || end < 4 || pdf.substr(end - 4, 5) != "%%EOF")
        return false;
    const size_t tail = pdf.rfind("startxref", end);
    if (tail == std::string_view::npos) return false;
    size_t at = tail + 9;
    const std::optional<size_t> table = NumberAt(pdf, at);
    if (!table || *table >= tail || pdf.substr(*table, 4) != "xref") return false;
    at = *table + 4;
    while (true) {
        at = AfterBlanks(pdf, at);
        if (pdf.substr(at, 7) == "trailer") return at < tail;
        const std::optional<size_t> first = NumberAt(pdf, at), count = NumberAt(pdf, at);
        at = pdf.find('\n', at);   // the entries begin on the next line
        if (!first || !count || at >= tail) return false;
        ++at;
        for (size_t object = *first; object < *first + *count; ++object, at += 20) {
            if (at + 20 > tail) return false;
            const std::string_view entry = pdf.substr(at, 20);
            if (entry[17] != 'n') continue;
            size_t digits = 0;
            const std::optional<size_t> offset = NumberAt(entry, digits), generation = NumberAt(entry, digits);
            const std::string header = std::to_string(object) + " " + std::to_string(generation.value_or(0)) + " obj";
            if (!offset || !generation || *offset >= tail || pdf.substr(*offset, header.size()) != header) return false;
        }
    }
}

// A stream runs from "stream" and the end of its line to the end of a line and "endstream"; its
// dictionary, after the object's number, names its filter.
bool PdfStreamsHoldTheirBytes(std::string_view pdf)
{
    constexpr std::string_view empty = "stream\n\nendstream";
    for (size_t at = pdf.find(empty); at != std::string_view::npos; at = pdf.find(empty, at + empty.size())) {
        const size_t object = pdf.rfind(" obj", at);
        if (object != std::string_view::npos && pdf.substr(object, at - object).find("/FlateDecode") != std::string_view::npos)
            return false;
    }
    return true;
}
