// The printed pages of the stability drawing and of the result plots: printed into a PDF file,
// rendered into pixels and compared, text by text, with what the screen shows.  The rendered
// pages are written into the screenshots folder for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "analysis/GraphIncrement.h"
#include "analysis/GraphStatistic.h"
#include "analysis/Graphiques.h"
#include "analysis/ReportEpures.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "chart/VEZ_dizure.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/stdctrls/ExtCtrls.h"

namespace {

// ---------------------------------------------------------------- pages and texts

std::filesystem::path ScreenshotFolder()
{
    const char* folder = std::getenv("DORVANE_SCREENSHOTS");
    std::filesystem::path path = folder ? folder : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(path);
    return path;
}

// The first page of the PDF file rendered at `dpi` without smoothing, written as <name>.png
// into the screenshots folder.
std::unique_ptr<TBitmap> RenderedPage(const std::filesystem::path& pdf, double dpi, const std::string& name)
{
    const std::filesystem::path png = ScreenshotFolder() / name;
    const std::string command = "pdftoppm -f 1 -l 1 -r " + std::to_string(dpi) +
                                " -aa no -aaVector no -png -singlefile '" + pdf.string() + "' '" + png.string() + "'";
    if (std::system(command.c_str()) != 0) return nullptr;
    TPngImage page;
    page.LoadFromFile(String(png.string() + ".png"));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(&page);
    return bitmap;
}

// Where each text of a picture lies, in the picture's pixels: the box its drawing covers.
struct TTextBox {
    String Text;
    TRect Box;
};

// Receives the drawing of a picture and keeps its horizontal texts.
class TTextRecorder : public TPaintDevice {
public:
    explicit TTextRecorder(TSize size) : FSize(size) {}
    TSize DeviceSize() const override { return FSize; }
    void Execute(TCanvas& canvas, const TCanvasOp& op) override
    {
        if (op.Kind != TCanvasOp::opText || canvas.Font().Orientation() != 0 || Trim(op.Text).IsEmpty()) return;
        const TPoint at = canvas.ToDevice(op.Points[0]);
        const TSize extent = canvas.TextExtent(op.Text);
        const int align = canvas.GetTextAlign();
        const Integer left = (align & TA_CENTER) == TA_CENTER ? at.X - extent.cx / 2
                             : (align & TA_RIGHT)             ? at.X - extent.cx
                                                              : at.X;
        const Integer top = (align & TA_BASELINE) == TA_BASELINE ? at.Y - canvas.GetTextMetrics().tmAscent
                            : (align & TA_BOTTOM)                ? at.Y - extent.cy
                                                                 : at.Y;
        Texts.push_back({op.Text, Rect(left, top, left + extent.cx, top + extent.cy)});
    }
    std::vector<TTextBox> Texts;

private:
    TSize FSize;
};

std::vector<TTextBox> TextBoxes(TGraphic& picture)
{
    TTextRecorder recorder({picture.Width(), picture.Height()});
    TCanvas canvas(&recorder);
    canvas.Draw(0, 0, picture);
    return recorder.Texts;
}

// The box of the pixels of a bitmap within `area` whose red, green and blue are all below
// `below`: 128 takes the dark pixels (text, outlines), 255 all but white paper; empty when none.
TRect DarkInk(const TBitmap& bitmap, const TRect& area, Integer below = 128)
{
    TPixelBuffer px;
    bitmap.GetPixels(px);
    TRect ink;
    bool found = false;
    for (Integer y = std::max(area.Top, 0); y < std::min(area.Bottom, px.Height); ++y)
        for (Integer x = std::max(area.Left, 0); x < std::min(area.Right, px.Width); ++x) {
            const Cardinal c = px.Row(y)[x];
            if (Integer((c >> 16) & 0xFF) >= below || Integer((c >> 8) & 0xFF) >= below || Integer(c & 0xFF) >= below)
                continue;
            ink = found ? Rect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                               std::max(ink.Bottom, y + 1))
                        : Rect(x, y, x + 1, y + 1);
            found = true;
        }
    return ink;
}

std::string Describe(const TRect& r)
{
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + ")";
}

// Every text of the screen's picture is on the page, rendered at one page pixel per screen pixel
// with the picture's corner at `offset`, as high and wide and where the screen shows it: the
// dark pixels in each text's box (two pixels wider, a pixel less high so that the ticks and
// rules the box touches stay out) lie within two pixels of the screen's at the top and bottom
// and three at the sides.  The letters keep their places and sizes; their shapes, drawn for the
// page's resolution rather than hinted to the screen's pixels, and the widths a chart measures
// its labels by at that resolution, differ by a pixel or two.  Answers the texts that do not.
std::vector<std::string> MisplacedTexts(const std::vector<TTextBox>& texts, const TBitmap& screen, const TBitmap& page,
                                        TPoint offset)
{
    std::vector<std::string> faults;
    for (const TTextBox& t : texts) {
        TRect area = t.Box;
        InflateRect(area, 2, -1);
        const TRect onScreen = DarkInk(screen, area);
        OffsetRect(area, offset.X, offset.Y);
        TRect onPage = DarkInk(page, area);
        OffsetRect(onPage, -offset.X, -offset.Y);
        if (onScreen.IsEmpty() && onPage.IsEmpty()) continue;
        if (std::abs(onPage.Left - onScreen.Left) > 3 || std::abs(onPage.Top - onScreen.Top) > 2 ||
            std::abs(onPage.Right - onScreen.Right) > 3 || std::abs(onPage.Bottom - onScreen.Bottom) > 2)
            faults.push_back("\"" + t.Text.ToUtf8() + "\": screen " + Describe(onScreen) + ", page " +
                             Describe(onPage));
    }
    return faults;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// A word pdftotext reads from a page, with its box in points.
struct TPrintedWord {
    std::string Text;
    double Left, Top, Right, Bottom;
};

std::string Unescaped(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    return text;
}

// The words of the PDF file's first page, in the order pdftotext reads them.
std::vector<TPrintedWord> PrintedWords(const std::filesystem::path& pdf)
{
    std::vector<TPrintedWord> words;
    const std::string command = "pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return words;
    std::string all;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) all.append(buffer, n);
    pclose(out);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        TPrintedWord w;
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.Left, &w.Top,
                        &w.Right, &w.Bottom) != 4)
            continue;
        const size_t from = line.find('>') + 1, to = line.rfind("</word>");
        w.Text = Unescaped(line.substr(from, to - from));
        words.push_back(w);
    }
    return words;
}

std::string Describe(const TPrintedWord& w)
{
    std::ostringstream out;
    out << "\"" << w.Text << "\" " << w.Left << ", " << w.Top << " - " << w.Right << ", " << w.Bottom;
    return out.str();
}

// The words of the pictures' texts that the page does not read as words of their own: a word
// whose letters print apart reads as pieces.
std::vector<std::string> WordsNotReadWhole(const std::vector<TTextBox>& texts, const std::vector<TPrintedWord>& page)
{
    std::multiset<std::string> read;
    for (const TPrintedWord& w : page) read.insert(w.Text);
    std::vector<std::string> faults;
    for (const TTextBox& t : texts) {
        std::istringstream words(t.Text.ToUtf8());
        for (std::string word; words >> word;) {
            const auto found = read.find(word);
            if (found == read.end()) faults.push_back("\"" + word + "\" of \"" + t.Text.ToUtf8() + "\"");
            else read.erase(found);
        }
    }
    return faults;
}

// The words of two pages that differ in text, height or place; empty when the pages read alike.
std::vector<std::string> DifferentWords(const std::vector<TPrintedWord>& first, const std::vector<TPrintedWord>& again)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < std::max(first.size(), again.size()); ++i) {
        const std::string a = i < first.size() ? Describe(first[i]) : "nothing";
        const std::string b = i < again.size() ? Describe(again[i]) : "nothing";
        if (a != b) faults.push_back("first " + a + ", again " + b);
    }
    return faults;
}

struct TPrinterPage {
    Integer Dpi;           // printer pixels per inch
    TPoint Offset;         // printer pixels from the paper's corner to the printable area's
    TSize Printable;       // printer pixels
};

TPrinterPage PrinterPage()
{
    const HDC dc = Printer().Canvas().Handle();
    return {GetDeviceCaps(dc, LOGPIXELSX), {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)},
            {Printer().PageWidth(), Printer().PageHeight()}};
}

// ---------------------------------------------------------------- the stability drawing

// The drawing the window shows, printed by its Print button into the PDF file: it is the screen's
// drawing made as large as the landscape page holds it, every text as large as the lines around
// it, every word read whole.  The rendered page is written as <name>.png.
void ExpectPrintedDrawingShowsTheScreens(TReportEpures* window, const std::filesystem::path& pdf, const std::string& name)
{
    TGraphic& shown = *window->Image1->Picture().Graphic();
    TBitmap screen(shown.Width(), shown.Height());
    screen.Canvas().Draw(0, 0, shown);

    Printer().SetOutputFileName(String(pdf.string()));
    TestClick(dynamic_cast<TControl*>(window->FindComponent("ButtonPrint")), 5, 5);
    Printer().SetOutputFileName("");
    // the landscape paper the drawing prints on
    const TPrinterOrientation orientation = Printer().Orientation();
    Printer().SetOrientation(TPrinterOrientation::poLandscape);
    const TPrinterPage paper = PrinterPage();
    Printer().SetOrientation(orientation);

    // The picture fitted into the page from its pixel (1, 1), centred, its proportions kept.
    const TSize room{paper.Printable.cx - 1, paper.Printable.cy - 1};
    const double f = std::min(double(room.cx) / shown.Width(), double(room.cy) / shown.Height());
    const double left = 1 + (room.cx - shown.Width() * f) / 2, top = 1 + (room.cy - shown.Height() * f) / 2;
    // Rendered at one pixel per screen pixel.
    const double dpi = paper.Dpi / f;
    std::unique_ptr<TBitmap> page = RenderedPage(pdf, dpi, name);
    ASSERT_TRUE(page) << "pdftoppm could not render the page";
    EXPECT_GT(page->Width(), page->Height()) << "landscape";
    const TPoint offset{Integer(std::lround((paper.Offset.X + left) / f)),
                        Integer(std::lround((paper.Offset.Y + top) / f))};

    const std::vector<TTextBox> texts = TextBoxes(shown);
    ASSERT_GT(texts.size(), 40u);
    const std::vector<std::string> faults = MisplacedTexts(texts, screen, *page, offset);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << texts.size() << " texts:\n" << Join(faults);
    const std::vector<std::string> broken = WordsNotReadWhole(texts, PrintedWords(pdf));
    EXPECT_TRUE(broken.empty()) << broken.size() << " words not read whole:\n" << Join(broken);
}

// Shows the stability drawings window of the analysed sample, runs `shown` on it and closes it.
void WithStabilityDrawings(const std::function<void(TReportEpures*)>& shown)
{
    WithModalInputWindow<TReportEpures>(AnalysedWindowSample(), shown, nullptr);
}

// The window restored to the size given, at the text size given, in the view given of the seismic
// #2 case (a joint cracked through, resultants outside their joints).
void ShowDrawing(TReportEpures* window, TSize size, Integer fontSize, bool stressView)
{
    window->SetWindowState(wsNormal);
    window->SetBounds(0, 0, size.cx, size.cy);
    auto* spin = dynamic_cast<TWinControl*>(window->FindComponent("SpinEditFont"));
    while (window->FontSize() > fontSize) TestPressKey(spin, VK_DOWN);
    while (window->FontSize() < fontSize) TestPressKey(spin, VK_UP);
    const char* const* captions = stressView ? CombinationStressCaptions : CombinationStabilityCaptions;
    window->ComboBoxCombinaison->SelectItem(captions[4]);
    TestProcess();
}

// The drawing of the restored window and of a desktop's maximised window, at the smallest and the
// default text size, each in both views: printed, it is the screen's drawing made as large as the
// landscape page holds it.
TEST(PrintedPages, StabilityDrawingIsTheScreensDrawingAtThePagesResolution)
{
    const struct {
        Integer Width, Height, FontSize;
        bool StressView;
        const char* Name;
    } cases[] = {
        {1046, 747, 12, false, "stability-drawing-printed"},
        {1046, 747, 8, true, "stability-drawing-printed-restored-8pt-stress"},
        {1920, 1080, 12, true, "stability-drawing-printed-maximised-12pt-stress"},
        {1920, 1080, 8, false, "stability-drawing-printed-maximised-8pt-stability"},
    };
    TempFolder folder;
    WithStabilityDrawings([&](TReportEpures* window) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            ShowDrawing(window, {c.Width, c.Height}, c.FontSize, c.StressView);
            ExpectPrintedDrawingShowsTheScreens(window, folder / "drawing.pdf", c.Name);
        }
    });
}

// ---------------------------------------------------------------- the result plots

// The chart printed as a job of its own by `print` on paper of the given orientation, at the
// scale that fits it to the page (a screen pixel a 96th of an inch times the scale), half an inch
// down and centred across the paper: rendered at one page pixel per screen pixel, the page shows
// every text of the screen's chart, and the chart is as large as the page holds it.
void ExpectPrintedChartShowsTheScreens(TDIzure* chart, TPrinterOrientation orientation,
                                       const std::function<void()>& print, const std::string& name)
{
    SCOPED_TRACE(name);
    TBitmap screen;
    chart->CopyToBitmap(&screen, false);
    Clipboard().Clear();
    chart->CopyToClipboardWMF(false);
    TMetafile drawing;
    ASSERT_TRUE(Clipboard().GetPicture(&drawing));

    TempFolder folder;
    const std::filesystem::path pdf = folder / "chart.pdf";
    Printer().SetOutputFileName(String(pdf.string()));
    print();
    Printer().SetOutputFileName("");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const TPrinterOrientation kept = Printer().Orientation();
    Printer().SetOrientation(orientation);
    const double scale = PageFittingScale(*chart);
    const TPrinterPage paper = PrinterPage();
    const Integer paperWidth = GetDeviceCaps(Printer().Canvas().Handle(), PHYSICALWIDTH);
    Printer().SetOrientation(kept);
    const Integer left =
        std::max<Integer>(0, (paperWidth - Integer(std::lround(paper.Dpi * scale * chart->Width() / 96.0))) / 2);
    // the print maps 96 screen pixels onto a whole number of printer pixels
    const double dpi = 96.0 * paper.Dpi / std::lround(scale * paper.Dpi);
    std::unique_ptr<TBitmap> page = RenderedPage(pdf, dpi, name);
    ASSERT_TRUE(page) << "pdftoppm could not render the page";
    EXPECT_EQ(page->Width() > page->Height(), orientation == TPrinterOrientation::poLandscape) << "the paper";
    const TPoint offset{Integer(std::lround((paper.Offset.X + left) * dpi / paper.Dpi)),
                        Integer(std::lround((paper.Offset.Y + paper.Dpi / 2) * dpi / paper.Dpi))};
    const std::vector<TTextBox> texts = TextBoxes(drawing);
    ASSERT_GT(texts.size(), 8u);
    const std::vector<std::string> faults = MisplacedTexts(texts, screen, *page, offset);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << texts.size() << " texts:\n" << Join(faults);

    // The chart (its window's grey and all it draws), centred across the paper, reaches the
    // printable area's right edge or its bottom, within three of the page's pixels, and stays
    // inside it.
    auto pagePixels = [&](double printerPixels) { return Integer(std::lround(printerPixels * dpi / paper.Dpi)); };
    const TRect room =
        Rect(pagePixels(paper.Offset.X), pagePixels(paper.Offset.Y + paper.Dpi / 2),
             pagePixels(paper.Offset.X + paper.Printable.cx), pagePixels(paper.Offset.Y + paper.Printable.cy));
    const TRect printed = DarkInk(*page, Rect(0, 0, page->Width(), page->Height()), 255);
    const std::string where = "chart " + Describe(printed) + " on the page's room " + Describe(room);
    EXPECT_TRUE(std::abs(printed.Right - room.Right) <= 3 || std::abs(printed.Bottom - room.Bottom) <= 3) << where;
    EXPECT_TRUE(printed.Left >= room.Left && printed.Top >= room.Top - 1 && printed.Right <= room.Right + 1 &&
                printed.Bottom <= room.Bottom + 1)
        << where;
}

// The window restored at its designed size, and maximised on a desktop's screen.
const struct {
    TSize Size;   // none: as designed
    const char* Name;
} WindowSizes[] = {{{0, 0}, "restored"}, {{1920, 1080}, "maximised"}};

void SetWindowSize(TForm* window, TSize size)
{
    if (size.cx == 0) return;
    window->SetWindowState(wsNormal);
    window->SetBounds(0, 0, size.cx, size.cy);
    TestProcess();
}

// The joint and incremental plots have no print of their own: their charts print as the
// probabilistic plot's does.
TEST(PrintedPages, JointPlotsKeepTheirTextsOnPaper)
{
    Printer().SetOrientation(TPrinterOrientation::poPortrait);
    for (const auto& w : WindowSizes) {
        TGraphicsDlg* dlg = CreateForm<TGraphicsDlg>(Application);
        dlg->SetModel(AnalysedWindowSample());
        dlg->Show();
        SetWindowSize(dlg, w.Size);
        dlg->CombinationListChange(dlg, 0, 0);
        dlg->JointListChange(dlg, 0, 1);
        TestProcess();
        ExpectPrintedChartShowsTheScreens(dlg->DIzure, TPrinterOrientation::poPortrait,
                                          [&] { dlg->DIzure->PrintIt(PageFittingScale(*dlg->DIzure), false); },
                                          std::string("joint-plots-printed-") + w.Name);
        delete dlg;
        TestProcess();
    }
}

TEST(PrintedPages, IncrementalPlotsKeepTheirTextsOnPaper)
{
    Printer().SetOrientation(TPrinterOrientation::poPortrait);
    for (const auto& w : WindowSizes)
        WithIncrementalSlidingPlots([&](TGraphIncrementLoad* window) {
            SetWindowSize(window, w.Size);
            ExpectPrintedChartShowsTheScreens(window->DIzure, TPrinterOrientation::poPortrait,
                                              [&] { window->DIzure->PrintIt(PageFittingScale(*window->DIzure), false); },
                                              std::string("incremental-plots-printed-") + w.Name);
        });
}

// Shows the probabilistic plots of the studied sample at the window size given with the peak
// sliding safety factor chosen, runs `shown` on the window and closes it.
void WithProbabilisticSlidingPlot(TSize size, const std::function<void(TGraphStatistics*)>& shown)
{
    auto* window = CreateForm<TGraphStatistics>(Application);
    window->param = StudiedSample();
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        SetWindowSize(window, size);
        TStrings& outputs = window->SectionListBox->Sections()[1]->SubItems();
        for (Integer i = 0; i < outputs.Count(); ++i)
            if (outputs[i] == "Sliding SF (Peak)") ClickListEntry(window->SectionListBox, 1, i);
        EXPECT_FALSE(window->ChartEmpty);
        shown(window);
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
}

// The lowest of the words printed on the PDF file's first page, in points.
double LowestWord(const std::filesystem::path& pdf)
{
    double lowest = 1e9;
    for (const TPrintedWord& w : PrintedWords(pdf)) lowest = std::min(lowest, w.Bottom - w.Top);
    return lowest;
}

// Printed from its window, restored and maximised on a screen of 1280 x 1024 and of 1920 x 1080:
// the chart, wider than tall, prints on landscape paper whatever the printer's orientation, which
// the printer keeps for the next print.  Its smallest words print at least as high as given (on
// portrait paper they print 5.5 and 3.5 points high from the maximised windows).
TEST(PrintedPages, ProbabilisticPlotsKeepTheirTextsOnPaper)
{
    const struct {
        TSize Size;   // none: as designed
        const char* Name;
        double LowestWord;   // points
    } windows[] = {{{0, 0}, "restored", 10}, {{1280, 1000}, "maximised-1280", 6}, {{1920, 1080}, "maximised", 5}};
    for (const auto orientation : {TPrinterOrientation::poPortrait, TPrinterOrientation::poLandscape})
        for (const auto& w : windows) {
            Printer().SetOrientation(orientation);
            WithProbabilisticSlidingPlot(w.Size, [&](TGraphStatistics* window) {
                ASSERT_GT(window->DIzure->Width(), window->DIzure->Height());
                TempFolder folder;
                const std::filesystem::path pdf = folder / "plot.pdf";
                ExpectPrintedChartShowsTheScreens(
                    window->DIzure, TPrinterOrientation::poLandscape,
                    [&] {
                        const String into = Printer().OutputFileName();
                        TestClick(window->ButtonPrint, 5, 5);
                        std::filesystem::copy_file(into.ToUtf8(), pdf);
                    },
                    std::string("probabilistic-plots-printed-") + w.Name);
                EXPECT_EQ(Printer().Orientation(), orientation) << w.Name;
                EXPECT_GE(LowestWord(pdf), w.LowestWord) << w.Name;
            });
        }
    Printer().SetOrientation(TPrinterOrientation::poPortrait);
}

// ---------------------------------------------------------------- one session

// Every print of a session starts from the printer's own state: the probabilistic plot, then the
// stability drawing, then both again print the pages they printed first, and the drawing printed
// after the plot is the screen's drawing.
TEST(PrintedPages, EachPrintOfASessionPrintsThePageItPrintedFirst)
{
    Printer().SetOrientation(TPrinterOrientation::poPortrait);
    TempFolder folder;
    auto printPlot = [&](const std::filesystem::path& pdf) {
        WithProbabilisticSlidingPlot({0, 0}, [&](TGraphStatistics* window) {
            Printer().SetOutputFileName(String(pdf.string()));
            TestClick(window->ButtonPrint, 5, 5);
            Printer().SetOutputFileName("");
        });
        return PrintedWords(pdf);
    };
    auto printDrawing = [&](const std::filesystem::path& pdf, const std::string& name) {
        WithStabilityDrawings([&](TReportEpures* window) {
            ShowDrawing(window, {1046, 747}, 12, false);
            ExpectPrintedDrawingShowsTheScreens(window, pdf, name);
        });
        return PrintedWords(pdf);
    };
    const std::vector<TPrintedWord> plot = printPlot(folder / "plot.pdf");
    const std::vector<TPrintedWord> drawing = printDrawing(folder / "drawing.pdf", "session-drawing-after-plot");
    const std::vector<TPrintedWord> plotAgain = printPlot(folder / "plot-again.pdf");
    const std::vector<TPrintedWord> drawingAgain = printDrawing(folder / "drawing-again.pdf", "session-drawing-again");
    ASSERT_GT(plot.size(), 8u);
    ASSERT_GT(drawing.size(), 40u);
    const std::vector<std::string> plotFaults = DifferentWords(plot, plotAgain);
    EXPECT_TRUE(plotFaults.empty()) << "the plot again:\n" << Join(plotFaults);
    const std::vector<std::string> drawingFaults = DifferentWords(drawing, drawingAgain);
    EXPECT_TRUE(drawingFaults.empty()) << "the drawing again:\n" << Join(drawingFaults);
}

}  // namespace
