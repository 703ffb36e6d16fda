#include "platform/graphics/Printers.h"

#include <exception>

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

TPrintToFileRequest& PrintToFileRequest()
{
    static TPrintToFileRequest request;
    return request;
}

TPrinter::TPrinter() : FInfo(std::make_unique<TInfoDevice>()), FCanvas(std::make_unique<TCanvas>()) {}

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

void TPrinter::BeginDoc()
{
    if (FJob) throw EPrinter("Printing in progress");
    FAborted = false;
    TPrintSettings settings = FSettings;
    if (settings.OutputFileName.IsEmpty() && Printers().empty() && PrintToFileRequest()) {
        std::optional<String> file = PrintToFileRequest()(settings.Title);
        if (!file) throw EAbort("Printing cancelled");
        settings.OutputFileName = *file;
    }
    FJob = PrinterBackend().Begin(settings);
    FPageNumber = 1;
    Restart();
}

void TPrinter::NewPage()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    FJob->NewPage();
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    std::exception_ptr failure;   // a file that cannot be written: raised once the job is over
    try {
        FJob->End();
    } catch (...) {
        failure = std::current_exception();
    }
    FJob.reset();
    FPageNumber = 0;
    Restart();
    if (failure) std::rethrow_exception(failure);
}

void TPrinter::Abort()
{
    if (!FJob) throw EPrinter("Printer is not currently printing");
    FJob->Abort();
    FJob.reset();
    FAborted = true;
    FPageNumber = 0;
    Restart();
}

Integer TPrinter::PageWidth() const { return (FJob ? FJob->DeviceSize() : PrinterBackend().Info(FSettings).PageSize).cx; }
Integer TPrinter::PageHeight() const { return (FJob ? FJob->DeviceSize() : PrinterBackend().Info(FSettings).PageSize).cy; }

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}
