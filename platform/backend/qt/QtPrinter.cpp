// Print jobs on Qt's printer: the system's printers, or a PDF file, which the toolkit's PDF writer
// writes to a staged file so that the file is written whole once the job ends.
#include <fcntl.h>

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <optional>

#include "platform/backend/qt/QtFileNames.h"
#include "platform/backend/qt/QtPainting.h"
#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/MemoryStatus.h"

namespace qtbackend {

namespace {

constexpr int PrinterDpi = 600;

// The printer set up for the settings.
void Configure(QPrinter& printer, const TPrintSettings& s)
{
    printer.setResolution(PrinterDpi);
    printer.setFullPage(false);
    if (!s.OutputFileName.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QS(s.OutputFileName));
    } else if (!s.PrinterName.IsEmpty()) {
        printer.setPrinterName(QS(s.PrinterName));
    }
    printer.setPageOrientation(s.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, s.Copies));
    printer.setDocName(QS(s.Title));
}

TPrinterInfo InfoOf(QPrinter& printer)
{
    TPrinterInfo info;
    info.DpiX = info.DpiY = printer.resolution();
    QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    info.PageSize = {paint.width(), paint.height()};
    info.PhysicalSize = {full.width(), full.height()};
    info.PhysicalOffset = {paint.left() - full.left(), paint.top() - full.top()};
    return info;
}

// The toolkit's device a job paints on and the painter on it: the system's printer, or a PDF
// writer writing into the staged file through a file of the job's own, which it closes itself
// whatever became of the writer.  Let go with its painter unended (Unpainted), a device frees all
// its engine holds (the page's content, what it knows of the images and fonts it wrote) and
// writes nothing more.
template <class TDevice>
struct TReleasable : TDevice {
    using TDevice::TDevice;
    void Unpainted() { this->painters = 0; }
};
struct TToolkit {
    std::optional<TReleasable<QPrinter>> Printer;
    QFile Output;
    std::optional<TReleasable<QPdfWriter>> Writer;
    QPainter Painter;
    QPagedPaintDevice& Device()
    {
        if (Writer) return *Writer;
        return *Printer;
    }
};

// A job raises std::bad_alloc where its memory runs out, and goes without a file: its toolkit is
// let go with its engine unended (Release), which writes nothing more and frees once what the
// engine holds.  An engine whose end failed is never ended again, which would free the fonts it had
// written twice; a page is written only where the system has the room for it (PutPageOn), so that
// an end that fails does so before its engine writes the fonts.  Nor is the toolkit given a large
// figure or image without the room for it, which it would not fail cleanly at.
class TQtPrintJob : public TPrintJob {
public:
    explicit TQtPrintJob(const TPrintSettings& settings) : FOutputFile(settings.OutputFileName)
    {
        if (!FOutputFile.IsEmpty() && FStaged.emplace().Name().empty())
            throw EPrintFileError(UnwritableFile(TempFolderErrorText(FStaged->Error())));
        try {
            Start(settings);
        } catch (...) {
            Release();
            throw;
        }
    }
    ~TQtPrintJob() override { Release(); }
    void Execute(TCanvas& canvas, const TCanvasOp& op) override { Paint(canvas, op); }
    TSize DeviceSize() const override { return FInfo.PageSize; }
    Integer LogPixelsX() const override { return FInfo.DpiX; }
    Integer LogPixelsY() const override { return FInfo.DpiY; }
    TSize PhysicalSize() const override { return FInfo.PhysicalSize; }
    TPoint PhysicalOffset() const override { return FInfo.PhysicalOffset; }
    bool IsPrinter() const override { return true; }
    void NewPage() override
    {
        PutPageOn();
        FToolkit->Device().newPage();
        FPainterSet = false;
        FParts.reset();
        FPatternFills = 0;
    }
    // A PDF file raises once the job is over when it cannot be written, the file there left as it
    // was. The toolkit reports no failed write: what it wrote is read back whole first.  Nor does
    // its writer report a stream it could not compress or an image it could not make as memory ran
    // out: it leaves them empty, and the file is not written.
    void End() override
    {
        PutPageOn();
        Painter().end();
        FToolkit.reset();
        if (!FStaged) return;
        std::string pdf;
        if (const int error = ReadWholeFile(String(FStaged->Name()), pdf))
            throw EPrintFileError(UnwritableFile(TempFolderErrorText(error)));
        if (!PdfFileIsWhole(pdf))
            throw EPrintFileError(UnwritableFile(TempFolderErrorText(UnreportedWriteError(static_cast<Int64>(pdf.size())))));
        if (!PdfStreamsHoldTheirBytes(pdf)) throw std::bad_alloc();
        if (const TSaveFailure failure = WriteWholeFile(FOutputFile, pdf); failure.Error)
            throw EPrintFileError(UnwritableFile(SaveFailureText(failure)));
    }
    void Abort() override { Release(); }

private:
    // The toolkit set up for the settings, its painter begun; a PDF file is written through the
    // staged file.
    void Start(const TPrintSettings& settings)
    {
        FToolkit = std::make_unique<TToolkit>();
        QPrinter& printer = FToolkit->Printer.emplace(QPrinter::HighResolution);
        Configure(printer, settings);
        FInfo = InfoOf(printer);
        if (settings.OutputFileName.IsEmpty() && !printer.isValid()) throw EPrinter("No printer is available");
        if (FStaged) {
            // held until the job has opened it: a temp folder whose name is no UTF-8 too
            const THeldFile staged(String(FStaged->Name()), O_RDWR);
            FToolkit->Output.setFileName(staged.Path());
            if (!FToolkit->Output.open(QIODevice::WriteOnly)) throw EPrinter("The print job could not be started");
            QPdfWriter& writer = FToolkit->Writer.emplace(&FToolkit->Output);
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
        }
        if (!Painter().begin(&FToolkit->Device())) throw EPrinter("The print job could not be started");
    }
    QPainter& Painter() { return FToolkit->Painter; }
    // Lets the toolkit go with its engine unended: nothing more is written.  The reserve goes
    // first, so that what the toolkit takes as it goes (its warnings) is there however memory ran
    // out; a toolkit that cannot go even so is left as it is rather than end the process.
    void Release() noexcept
    {
        FReserve.reset();
        if (!FToolkit) return;
        try {
            if (Painter().isActive()) {
                FToolkit->Device().paintEngine()->setActive(false);
                Painter().end();
                if (FToolkit->Writer) FToolkit->Writer->Unpainted();
                else FToolkit->Printer->Unpainted();
            }
            FToolkit.reset();
        } catch (...) {
            (void)FToolkit.release();
        }
    }
    // What the toolkit takes to paint an operation on the page: some 100 bytes for each corner or
    // letter of a figure (its path, copies of it, its text in the page's content), and what an
    // image drawn takes.
    static UInt64 ToolkitBytes(const TCanvasOp& op)
    {
        const UInt64 parts = UInt64(op.Points.size()) + UInt64(op.Text.Length());
        return parts * 128 + (op.Source ? ImageBytes(UInt64(op.Source->Width()) * UInt64(op.Source->Height())) : 0);
    }
    // The page's image put on the page and the page written into the file: the writer packs the
    // page in two blocks of 16 MB, and embeds the fonts the job's texts took.
    void PutPageOn()
    {
        constexpr UInt64 PageBytes = UInt64(40) << 20;
        RoomFor(PageBytes + ImageBytes(FImage.Pixels()));
        FImage.PutOn(Painter());
    }
    // An operation drawn on the page, or into the page's image.  The clip goes to the page around
    // the operation it clips, and only where it takes something from what the operation may
    // paint: an operation wholly inside the clip goes unclipped.  The clip sent is made for the
    // area the operation may paint, and serves the operations after it under the same clip that
    // stay within that area; a text, which may turn and overhang, takes the whole clip.  A clip
    // that stays is sent in parts only while they take fewer rectangles than the whole clip on the
    // page: then the whole clip goes, and serves every operation under it after.  The operations
    // whose clip there would take more rectangles than a page should carry go to the page's
    // image, clipped, and so do all those under a clip whose parts came to be more than the page
    // should carry as a whole.  A page carries a pattern of its own for each fill of a pattern
    // bitmap or a hatch: the fills past as many as it should carry go to its image, within their
    // clip or the area they paint.
    void Paint(TCanvas& canvas, const TCanvasOp& op)
    {
        const std::optional<TRegion>& clip = canvas.ClipRegion();
        std::optional<TRegion> area = clip ? PaintedArea(canvas, op) : std::nullopt;
        const bool patterned = FillsWithPattern(canvas, op);
        const bool patternsSpent = patterned && FPatternFills == MaxPatternFills;
        // the clip within the area's box, the whole clip for no area
        TRegion within;
        const TRect box = area ? area->BoundingRect() : clip ? clip->BoundingRect() : TRect{};
        if (clip) {
            if (!FParts || !(FParts->Clip == *clip)) FParts.emplace(*clip);
            within = clip->Within(box);
            if (FParts->InImage || TooFine(within) || patternsSpent) {
                FImage.Paint(canvas, op, within);
                return;
            }
        } else if (patternsSpent) {
            FImage.Paint(canvas, op, *PaintedArea(canvas, op));
            return;
        }
        // the parts of the clip's holes within the area's box that meet the area
        std::vector<TRect> holes;
        if (area) {
            TRegion outside(box);
            outside.Combine(*clip, RGN_DIFF);
            for (const TRect& r : outside.Rects())
                if (area->Intersects(r)) holes.push_back(r);
        }
        if (!clip || (area && holes.empty())) {
            if (!FPainterSet || (FClip && !SentServes(clip, area))) {
                SetClip(Painter(), std::nullopt);
                Sent(std::nullopt, std::nullopt);
            }
        } else if (!FPainterSet || !SentServes(clip, area)) {
            // Within the area the clip; around it, where nothing is drawn, whichever takes fewer
            // rectangles: the clip (a line leaving it) or the area's box less those holes (a line
            // among the holes of a clip).  The whole clip where that would cost more.
            if (area && FParts->Take(std::min(within.RectCount(), holes.size()), Page())) {
                if (within.RectCount() <= holes.size()) SetClip(Painter(), within);
                else SetClipAround(Painter(), box, std::move(holes));
            } else if (const TRegion& whole = FParts->Whole(Page()); !TooFine(whole)) {
                SetClip(Painter(), whole);
                area.reset();
            } else {
                FParts->InImage = true;
                FImage.Paint(canvas, op, within);
                return;
            }
            Sent(clip, area);
        }
        if (patterned) ++FPatternFills;
        RoomFor(ToolkitBytes(op));
        PaintOp(Painter(), canvas, op, FPatterns);
        FImage.PaintedOver(canvas, op, clip ? std::optional(within) : std::nullopt);
    }
    // More rectangles than a page should carry as a clip: the holes of a band are at least its
    // rectangles less one.
    static bool TooFine(const TRegion& clip)
    {
        constexpr size_t MaxClipRects = 8192;
        return clip.RectCount() > MaxClipRects + clip.BandCount();
    }
    // The fills of a pattern a page should carry as vectors: their patterns take some 330 bytes
    // each in a file, a hatch's image as much again where its colours are new to the job.
    static constexpr int MaxPatternFills = 512;
    // What is sent of a clip of the canvas while it stays: the rectangles of its parts sent so far.
    // The parts may take as many rectangles as the whole clip on the page takes, no more.
    class TClipParts {
    public:
        explicit TClipParts(const TRegion& clip) : Clip(clip) {}
        // Whether a part of `rects` rectangles may go: the first always does.
        bool Take(size_t rects, const TRect& page)
        {
            if (FSent > 0 && FSent + rects > Whole(page).RectCount()) return false;
            FSent += rects;
            return true;
        }
        // The clip within the page.
        const TRegion& Whole(const TRect& page)
        {
            if (!FWhole) FWhole = Clip.Within(page);
            return *FWhole;
        }
        const TRegion Clip;
        // The whole clip found too fine for the page: the operations under it go to the page's image.
        bool InImage = false;

    private:
        size_t FSent = 0;
        std::optional<TRegion> FWhole;
    };
    TRect Page() const { return Rect(0, 0, FInfo.PageSize.cx, FInfo.PageSize.cy); }
    // Whether the painter's clip is the canvas's clip `clip` (none: no clip) over all that may be
    // painted in `area` (none: anywhere).
    bool SentServes(const std::optional<TRegion>& clip, const std::optional<TRegion>& area) const
    {
        if (!FClip || !clip || !(*FClip == *clip)) return false;
        if (!FSentArea) return true;
        if (!area) return false;
        TRegion beyond = *area;
        beyond.Combine(*FSentArea, RGN_DIFF);
        return beyond.IsEmpty();
    }
    // The PDF file named with the reason it cannot be written.
    String UnwritableFile(const String& reason) const { return "Unable to write the file " + ShownName(FOutputFile) + ": " + reason; }
    // Notes the painter's clip as sent for the canvas's clip `clip` (none: no clipping) within
    // `area` (none: everywhere).
    void Sent(const std::optional<TRegion>& clip, const std::optional<TRegion>& area)
    {
        FClip = clip;
        FSentArea = area;
        FPainterSet = true;
    }

    // what is given back to the system before the toolkit is let go
    static constexpr size_t ReserveBytes = size_t(1) << 20;
    std::unique_ptr<char[]> FReserve{new char[ReserveBytes]};
    String FOutputFile;
    std::optional<TStagedFile> FStaged;   // where a PDF file is written first
    std::unique_ptr<TToolkit> FToolkit;
    TPrinterInfo FInfo;
    TPatternImages FPatterns;   // the page's vectors' and its image's
    TPageImage FImage{FPatterns};   // the operations clipped too finely or patterned too often to go to the page as vectors
    int FPatternFills = 0;   // the fills of a pattern the page carries as vectors
    bool FPainterSet = false;        // the painter's clip known: the page's own until then
    std::optional<TRegion> FClip;    // the canvas's clip the painter's was made of; none: not clipped
    std::optional<TRegion> FSentArea;   // where the painter's clip is the canvas's; none: everywhere
    std::optional<TClipParts> FParts;     // what is sent of the canvas's clip while it stays
};

class TQtPrinterBackend : public TPrinterBackend {
public:
    std::vector<String> PrinterNames() override
    {
        std::vector<String> names;
        for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(VS(n));
        return names;
    }
    TPrinterInfo Info(const TPrintSettings& settings) override
    {
        QPrinter printer(QPrinter::HighResolution);
        Configure(printer, settings);   // nothing is written
        return InfoOf(printer);
    }
    std::unique_ptr<TPrintJob> Begin(const TPrintSettings& settings) override
    {
        return std::make_unique<TQtPrintJob>(settings);
    }
};

}  // namespace

TPrinterBackend& QtPrinterBackend()
{
    static TQtPrinterBackend backend;
    return backend;
}

}  // namespace qtbackend
