// The readers of files a user may be handed, run on hostile input one file at a time.
//
//   dorvane_fuzz seeds DIR            writes seed files for every reader, made by the program's own
//                                     writers, into DIR/<reader>/; the forms among them hold every
//                                     control class in aligned panels with constraints and anchors,
//                                     disabled, with glyphs, two or three of its range-like values
//                                     at their ends at once, and labels, memos and charts by the
//                                     hundred thousand characters or the thousand; pictures of
//                                     every kind of writing and of figures by the ten thousand
//   dorvane_fuzz run READER FILE...   reads the files in child processes, each file limited to 10 s
//                                     (40 s in the unoptimised sanitizer build, several times
//                                     slower) and (outside the sanitizers) the child to 2 GB, and prints one
//                                     line a file: "<status> <peak kB> <ms> <file>", the status
//                                     accepted, refused, crash, hang, report (a sanitizer's),
//                                     blowup (memory refused), roundtrip (what was read, written
//                                     back, does not read back the same) or costly (a use of a
//                                     picture or a form beyond its bound in the optimised build: a
//                                     second and 256 MB for a file of up to a megabyte)
//
// A reader accepts a file or refuses it with its own error; anything else is a fault, and so is
// memory refused to it (an allocation the toolkit gave up, with a warning, counts).  Whatever a
// reader accepts is then used as the program or a caller would: pictures drawn at one and at two
// pixels a unit, at 400 x 300 and at their own size up to 4000 x 3000, printed, recorded onto a
// metafile canvas and (metafiles) written back, each use within its bound; charts searched, edited, saved and read again; hint markup drawn, tabbed through
// and clicked; list markup drawn, hit and highlighted; section lists opened all at once and one by
// one, their sub-items selected; image lists drawn enabled and disabled; forms (of every class the
// program's windows hold) read, shown, resized, grabbed and written back, the description written
// reading again the same, each use within its bound; models analysed, studied (a short Monte-Carlo and incremental-load
// study, on several threads), saved and read again.  What was read, saved or written back and
// then refused or read otherwise is a fault of its own, "roundtrip"; another use that goes wrong
// aborts, a fault like a crash.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gif_lib.h>
#include <uwmf.h>

#include "analysis/AnalysisRun.h"
#include "analysis/ParametricRun.h"
#include "analysis/Statistic.h"
#include "app/Main.h"
#include "chart/VEZ_NumLab.h"
#include "chart/VEZ_Scale.h"
#include "chart/VEZ_dizure.h"
#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EcSpeedButton.h"
#include "editcontrols/EcxSlider.h"
#include "editcontrols/TextEdit.h"
#include "engine/Fichier.h"
#include "foundation/StyCont.h"
#include "foundation/StyImageList.h"
#include "foundation/StyIniCtrl.h"
#include "graphics/GxGraphics.h"
#include "graphics/GxGraphicsHTMLEngine.h"
#include "graphics/GxGraphicsSVGEngine.h"
#include "graphics/GxGraphicsTypes.h"
#include "graphics/GxJSONReader.h"
#include "graphics/GxPersistence.h"
#include "listcontrols/GxCombo.h"
#include "listcontrols/GxHTML.h"
#include "listcontrols/slstbox.h"
#include "numerics/VEZ_matrix.h"
#include "numerics/VEZ_vector.h"
#include "platform/backend/qt/QtServices.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/IniFiles.h"
#include "platform/stdctrls/RichEdit.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/Grids.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/stdctrls/ToolBar.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"
#include "platform/testing/support/ClipPictures.h"
#include "platform/testing/support/CutMetafileRecords.h"
#include "platform/testing/support/DibPictures.h"
#include "platform/testing/support/FigurePictures.h"
#include "platform/testing/support/FillRulePictures.h"
#include "platform/testing/support/LargePictures.h"
#include "platform/testing/support/ScriptTexts.h"
#include "platform/testing/support/WindowsMetafiles.h"
#include "platform/testing/support/WrappedLabels.h"
#include "styledcontrols/StyHTMLUnit.h"
#include "tools/SampleModel.h"

namespace {

namespace fs = std::filesystem;

// Exit codes of a child: the reader accepted or refused the file; memory was refused; what was
// read, written back, does not read back the same; a use of what was read cost more than its bound.
constexpr int Accepted = 0, Refused = 10, BlowUp = 11, RoundTrip = 12, Costly = 13;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
// Seconds a file may take: a hang of the optimised program; the sanitizer build, unoptimised
// and instrumented, runs the same work several times slower.
constexpr unsigned TimeLimit = Sanitized ? 40 : 10;
constexpr rlim_t MemoryLimit = rlim_t(2) << 30;   // bytes, outside the sanitizers
// What one use of a picture or a form of up to a megabyte may cost in the optimised build (a larger one's
// proportionally more; the sanitizer build, many times slower and holding memory of its own, is
// not held to it): a second of the processor's time and 256 MB beyond what the process held
// before it; a PDF it prints into, a few times its size beyond the megabyte a page with its fonts
// may take.
constexpr double UseSeconds = 1, UseMegabytes = 256;
constexpr double PrintedBytes = 1 << 20, PrintedTimesItsSize = 4;

long Milliseconds(const timeval& from)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return (now.tv_sec - from.tv_sec) * 1000 + (now.tv_usec - from.tv_usec) / 1000;
}

std::string ReadBytes(const String& file)
{
    std::ifstream in(file.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TMemoryStream StreamOf(const String& file)
{
    TMemoryStream m;
    m.LoadFromFile(file);
    m.SetPosition(0);
    return m;
}

String TextOf(const String& file) { return String(ReadBytes(file).c_str()); }

// A picture to draw on, 200 x 150 unless said, at `ratio` pixels a unit (2: a dense screen's).
struct TSheet {
    explicit TSheet(Integer ratio = 1, TSize size = {200, 150}) : Bitmap(size.cx, size.cy) { Bitmap.SetPixelRatio(ratio); }
    TBitmap Bitmap;
    TCanvas& Canvas() { return Bitmap.Canvas(); }
};

// The pixels a unit that pictures are drawn at: the usual screen's and a dense one's.
constexpr Integer Ratios[] = {1, 2};

void Accept(bool accepted)
{
    if (!accepted) throw Exception("refused");
}

// A use of what was read that went wrong: a fault, reported like a crash.
void Expect(bool holds, const char* what)
{
    if (holds) return;
    std::cerr << "fault: " << what << '\n';
    std::abort();
}

// What was read, saved or written back that its reader refuses or reads otherwise.
struct TRoundTripFault {
    const char* What;
};

void ExpectReadBack(bool holds, const char* what)
{
    if (!holds) throw TRoundTripFault{what};
}

// A file beside the input for what the use writes, removed afterwards.
struct TOutFile {
    explicit TOutFile(const String& input, const char* suffix) : Name(input + suffix) {}
    ~TOutFile() { fs::remove(Name.ToUtf8()); }
    String Name;
};

bool Overspent = false;   // a use of the file being read cost more than its bound

// A figure of /proc/self/status, in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

double ProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One use of a picture or a form read from a file of `bytes`, held to its bound: beyond it the file is a
// fault, "costly", and the use with what it took is said on the error output.
// A use refused on the way is held to the bound all the same.
void Bounded(const std::string& use, size_t bytes, const std::function<void()>& run)
{
    struct TMeasure {
        const std::string& Use;
        double Scale;
        long HeldKb;
        double Began = ProcessorSeconds();
        ~TMeasure()
        {
            const double seconds = ProcessorSeconds() - Began, megabytes = double(StatusKb("VmHWM:") - HeldKb) / 1024;
            if (Sanitized || (seconds <= UseSeconds * Scale && megabytes <= UseMegabytes * Scale)) return;
            std::cerr << "costly: " << Use << ": " << seconds << " s, " << megabytes << " MB\n";
            Overspent = true;
        }
    };
    std::cerr << "use: " << use << '\n';   // a use that hangs is the last one said
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from what is held now
    const TMeasure measure{use, std::max(1.0, double(bytes) / (1 << 20)), StatusKb("VmRSS:")};
    run();
}

// Drawn stretched over a 200 x 150 sheet and at its size, at one and two pixels a unit, and at its
// size on a sheet of 400 x 300, which holds a picture of that size whole: there the pieces of a
// clip of single pixels stay, which the smaller sheet merges.  Each drawing is held to its bound.
void DrawPicture(TGraphic& picture, size_t bytes)
{
    for (Integer ratio : Ratios) {
        TSheet sheet(ratio);
        const std::string at = std::string(" on 200 x 150, ") + (ratio == 1 ? "one pixel a unit" : "two pixels a unit");
        Bounded("stretched" + at, bytes, [&] { sheet.Canvas().StretchDraw(Rect(0, 0, 200, 150), picture); });
        Bounded("drawn" + at, bytes, [&] { sheet.Canvas().Draw(3, 4, picture); });
    }
    TSheet large(1, {400, 300});
    Bounded("drawn on 400 x 300", bytes, [&] { large.Canvas().Draw(0, 0, picture); });
}

// A picture as the program uses one, each use held to its bound: read; drawn small and at 400 x
// 300; drawn at its own size on a screen of as many pixels, up to 4000 x 3000; printed on a page
// (into a PDF a few times its size at most); recorded onto a metafile canvas; a metafile written
// back, and what was written read again.
template <class TPictureClass>
void ReadPicture(const String& file)
{
    const size_t bytes = size_t(fs::file_size(file.ToUtf8()));
    TPictureClass picture;
    Bounded("read", bytes, [&] {
        TMemoryStream m = StreamOf(file);
        picture.LoadFromStream(m);
    });
    DrawPicture(picture, bytes);
    const TSize own{std::clamp<Integer>(picture.Width(), 1, 4000), std::clamp<Integer>(picture.Height(), 1, 3000)};
    Bounded("drawn at its size", bytes, [&] {
        TSheet screen(1, own);
        screen.Canvas().StretchDraw(Rect(0, 0, own.cx, own.cy), picture);
    });
    Bounded("printed", bytes, [&] {
        const TOutFile pdf(file, ".pdf");
        TPrinter printer;
        printer.SetOutputFileName(pdf.Name);
        printer.BeginDoc();
        printer.Canvas().StretchDraw(Rect(0, 0, printer.PageWidth(), printer.PageHeight()), picture);
        printer.EndDoc();
        const double printed = double(fs::file_size(pdf.Name.ToUtf8()));
        if (Sanitized || printed <= PrintedBytes + PrintedTimesItsSize * double(bytes)) return;
        std::cerr << "costly: printed into a PDF of " << printed << " bytes\n";
        Overspent = true;
    });
    Bounded("recorded", bytes, [&] {
        TMetafile recording;
        recording.SetSize(own.cx, own.cy);
        {
            TMetafileCanvas canvas(recording);
            canvas.StretchDraw(Rect(0, 0, own.cx, own.cy), picture);
        }
        TMemoryStream out;
        recording.SaveToStream(out);
    });
    if constexpr (std::is_same_v<TPictureClass, TMetafile>)
        Bounded("written back", bytes, [&] {
            TMemoryStream out;
            picture.SaveToStream(out);
            out.SetPosition(0);
            TMetafile again;
            try {
                again.LoadFromStream(out);
            } catch (const Exception&) {
                throw TRoundTripFault{"metafile written back is refused"};
            }
        });
}

void ReadJson(const String& file)
{
    TMemoryStream m = StreamOf(file);
    TGxJSONReader reader(&m);
    reader.SkipValue();
}

void ReadPersistence(const String& file)
{
    TGxGraphicsFill fill(gfkSolid, clWhite, -1, -1, -1);
    TGxPersistence::LoadSettingsFromFile(&fill, file);
    for (Integer ratio : Ratios) {
        TSheet sheet(ratio);
        TGxGraphics g(&sheet.Canvas());
        g.SetFill(&fill);
        g.DrawRoundRectangle(TRectF{10, 10, 190, 140}, 8);
    }
}

void ReadSvg(const String& file)
{
    TGxGraphicsSVGImport svg;
    svg.LoadFromFile(file);
    for (Integer ratio : Ratios) {
        TSheet sheet(ratio);
        svg.Draw(sheet.Canvas(), TRectF{0, 0, 200, 150}, false);
    }
}

void ReadGraphicsHtml(const String& file)
{
    const String markup = TextOf(file);
    for (Integer ratio : Ratios) {
        TSheet sheet(ratio);
        TGxGraphics g(&sheet.Canvas());
        TGxHTMLResult result;
        DrawGraphicsHTML(g, markup, TRectF{0, 0, 200, 150}, TGxHTMLOptions{}, result);
    }
}

// List markup as a list draws it: measured, drawn (on a dense screen's pixels too), hit-tested
// under the mouse, drawn with its links focused and hot and selected, and with a search
// highlighted in it.
void ReadListHtml(const String& file)
{
    TSheet sheet;
    const String markup = TextOf(file);
    const TRect area = Rect(0, 0, 200, 150);
    THTMLRenderParams params;
    THTMLRenderResult result;
    params.MeasureOnly = true;
    RenderMiniHTML(sheet.Canvas(), markup, area, params, result);
    params.MeasureOnly = false;
    TSheet dense(2);
    RenderMiniHTML(dense.Canvas(), markup, area, params, result);
    RenderMiniHTML(sheet.Canvas(), markup, area, params, result);
    const Integer links = result.LinkCount;
    params.HitTestPass = true;
    for (Integer y = 2; y < 150; y += 15)
        for (Integer x = 3; x < 200; x += 20) {
            params.PointX = x;
            params.PointY = y;
            RenderMiniHTML(sheet.Canvas(), markup, area, params, result);
        }
    params.HitTestPass = false;
    params.IsSelected = true;
    params.HotLinkOnly = false;
    for (Integer link = 0; link <= std::min<Integer>(links, 8); ++link) {
        params.FocusedLink = params.HotLink = link;
        RenderMiniHTML(sheet.Canvas(), markup, area, params, result);
    }
    String highlighted, plain;
    InsertHighlightTags(markup, "e", "hi", highlighted, false);
    RenderMiniHTML(sheet.Canvas(), highlighted, area, params, result);
    RemoveHighlightTags(highlighted, "hi", plain);
    RenderMiniHTML(sheet.Canvas(), plain, area, params, result);
}

// Hint markup on a shown window, as a hint shows it: drawn, its links and controls tabbed through
// both ways, the mouse moved and clicked over it, keys pressed, drawn again.
void ReadHintHtml(const String& file)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 220, 170);
    form.Show();
    TSheet sheet;
    const TRect area = Rect(0, 0, 200, 150);
    TStyHTMLRender render;
    render.SetControl(&form);
    render.PrepareText(TextOf(file), 200, true);
    render.DrawText(sheet.Canvas(), Point(0, 0), area, clBlack);
    const Integer steps = static_cast<Integer>(render.Data()->Items().size()) + 2;
    for (Integer i = 0; i < steps; ++i) render.SelectNextSuitableItem();
    for (Integer i = 0; i < steps; ++i) render.SelectPrevSuitableItem();
    for (Integer i = 0; i < steps; ++i) render.SelectNextLink();
    render.SelectPrevLink();
    String href;
    for (Integer y = 2; y < 150; y += 12)
        for (Integer x = 3; x < 200; x += 16) {
            render.MouseMoveTransfer(TShiftState(), x, y, area);
            render.IsCursorOverLink(Point(x, y), Point(0, 0), area, href);
            render.ItemAtPos(Point(x, y), Point(0, 0), area);
            render.SelectLinkAt(Point(x, y), Point(0, 0), area);
            render.ClickTransfer(x, y, area);
        }
    for (Word key : {Word(VK_TAB), Word(VK_RETURN), Word(VK_SPACE), Word(VK_DOWN)}) render.KeyDownTransfer(key, TShiftState());
    render.DrawText(sheet.Canvas(), Point(0, 0), area, clBlack);
    TestProcess();
    render.SetControl(nullptr);
}

void ReadRtf(const String& file)
{
    TMemoryStream m = StreamOf(file);
    TRichEdit edit(nullptr);
    edit.LoadFromStream(m);
}

// A section list as a window shows one: drawn as stored, every section opened at once, then the
// first sections each closed and its first rows selected one by one, which opens it again, and
// read back; a search marked in every caption and sub-item, as a user would look for a joint.
void ReadSections(const String& file)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 400);
    auto* list = new TSectionListBox(&form);
    list->SetParent(&form);
    list->SetBounds(10, 10, 200, 300);
    list->LoadFromFile(file);
    TBitmap picture;
    TestGrab(list, picture);
    list->ExpandAll();
    TestGrab(list, picture);
    const Integer sections = std::min<Integer>(list->Sections().Count(), 10);
    for (Integer s = 0; s < sections; ++s) {
        TListSection* section = list->Sections()[s];
        section->SetState(lssContracted);
        const Integer items = std::min<Integer>(section->SubItems().Count(), 5);
        for (Integer i = items - 1; i >= -1; --i) {
            list->SetSelection(s, i);
            list->GetSectionSubItem(s, i);
        }
        section->SetState(lssExpanded);
    }
    TestGrab(list, picture);
    list->HilightInList("a", false);
    list->MarkInList("e", true);
    TestGrab(list, picture);
    list->UnHilightInList();
    list->UnMarkInList();
    list->ContractAll();
}

void ReadIni(const String& file)
{
    TMemIniFile ini(file);
    TStringList sections, keys;
    ini.ReadSections(sections);
    for (Integer i = 0; i < sections.Count(); ++i) {
        ini.ReadSection(sections[i], keys);
        for (Integer k = 0; k < keys.Count(); ++k) ini.ReadInteger(sections[i], keys[k], 0);
    }
}

void ReadSettings(const String& file)
{
    TStyIniCtrl settings(nullptr);
    settings.SetTarget(itXml);
    settings.SetXmlFile(file);
    TStringList keys;
    settings.ReadSection("Options", keys);
    for (Integer k = 0; k < keys.Count(); ++k) settings.ReadString("Options", keys[k], "");
}

template <class TContainer>
void ReadContainer(const String& file)
{
    TMemoryStream m = StreamOf(file);
    TContainer container(nullptr);
    container.LoadFromFileStream(m);
}

void ReadBlockStream(const String& file)
{
    TMemoryStream m = StreamOf(file);
    TStyStringList container(nullptr);
    container.LoadFromStream(m);
}

bool SameItem(const TrcChartItem& a, const TrcChartItem& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The chart's searches, with only visible layers and with all, around a point of its range.
void SearchChart(TDIzure& chart)
{
    double d = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (bool visibleOnly : {false, true})
        for (TrcItem kind : {tkEverything, tkNotMoveTo, tkMarkAt, tkText}) {
            chart.FindNearestItemReal(1.0, 2.0, kind, 255, visibleOnly, d);
            chart.FindNearestItemScreen(1.0, 2.0, kind, 255, visibleOnly, d);
            chart.FindNearestItemAlongAxis(1.0, atXAxis, kind, 255, visibleOnly, d);
            chart.FindNearestItemAlongAxis(2.0, atYAxis, kind, 0, visibleOnly, d);
            chart.FindNearestAnnoElem(1.0, 2.0, kind, 255, visibleOnly, d);
        }
    chart.FindMinMax(0, -1e300, -1e300, 1e300, 1e300, x0, y0, x1, y1);
    chart.FindUsedLayers();
    chart.SearchDataItem(0, 0, 0, 255, tkText);
    chart.CountAnnos(0, 0, 255, tkEverything);
}

// A chart file as the program uses one: drawn, searched, its range fitted to it, every item
// written back through the item calls, saved and read again whole (the same items), listed,
// items removed one way after another, drawn again.
void ReadChart(const String& file, bool annotations)
{
    TDIzure chart(nullptr);
    chart.SetBounds(0, 0, 200, 150);
    const Integer n = annotations ? chart.LoadAnno(file, false) : chart.LoadData(file, false);
    Accept(n >= 0);
    TBitmap bitmap;
    chart.CopyToBitmap(&bitmap, false);
    SearchChart(chart);
    chart.SetLayerVisib(1, false);
    SearchChart(chart);
    chart.SetLayerVisib(1, true);
    chart.AutoRange(1, 0.1);
    for (Integer i = 0; i < chart.NumItems(); ++i) chart.SetItemParams(i, chart.GetItemParams(i));
    for (Integer i = 0; i < chart.NumAnnos(); ++i) chart.SetAnnoItem(i, chart.GetAnnoItem(i));

    const TOutFile saved(file, ".saved");
    TDIzure again(nullptr);
    again.SetBounds(0, 0, 200, 150);
    if (annotations) {
        chart.SaveAnno(saved.Name);
        ExpectReadBack(again.LoadAnno(saved.Name, false) == n && again.NumAnnos() == n, "annotations saved differ");
        for (Integer i = 0; i < n; ++i)
            ExpectReadBack(SameItem(chart.GetAnnoItem(i), again.GetAnnoItem(i)) &&
                               chart.GetAnnoLongText(i) == again.GetAnnoLongText(i),
                           "annotation read back differs");
    } else {
        chart.SaveData(saved.Name);
        ExpectReadBack(again.LoadData(saved.Name, false) == n && again.NumItems() == n, "data saved differ");
        for (Integer i = 0; i < n; ++i)
            ExpectReadBack(SameItem(chart.GetChartItem(i), again.GetChartItem(i)) &&
                               chart.GetDataLongText(i) == again.GetDataLongText(i),
                           "item read back differs");
        for (Integer k = 0; k < NumItemKinds; ++k)
            ExpectReadBack(chart.GetItemCount(TrcItem(k)) == again.GetItemCount(TrcItem(k)), "kind counts differ");
        chart.SaveDataASC(saved.Name);
    }
    chart.ScaleAllItems(2, 1, 0.5, -1);
    chart.RemoveItem(chart.NumItems() / 2);
    chart.RemoveFirstItem();
    chart.RemoveLastItem();
    chart.RemoveItemsByClass(0);
    chart.RemoveItemsByLayer(1);
    chart.RemoveAnnoItem(chart.NumAnnos() / 2);
    for (Integer k = 0; k < NumItemKinds; ++k) Expect(chart.GetItemCount(TrcItem(k)) >= 0, "kind count below 0");
    for (Integer c = 0; c < 256; ++c) Expect(chart.GetClassVisib(Byte(c)), "class hidden by a removal");
    chart.CopyToBitmap(&bitmap, false);
    again.ClearGraf();
    again.ClearAnnotations();
}

void ReadVector(const String& file)
{
    TVector v(nullptr);
    Accept(v.LoadFromFile(file, true, true));
}

void ReadMatrix(const String& file)
{
    TMatrix m(nullptr);
    Accept(m.LoadFromFile(file, true, true));
}

// A form description as a window is made of it, each use held to its bound: read; shown, resized
// smaller and larger, grabbed; written back, the description written reading again and writing
// back the same.
void ReadForm(const String& file)
{
    const size_t bytes = size_t(fs::file_size(file.ToUtf8()));
    std::unique_ptr<TComponent> root;
    Bounded("read", bytes, [&] {
        TFormReader reader(TextOf(file));
        root.reset(reader.ReadRootComponent(nullptr));
    });
    auto* form = dynamic_cast<TForm*>(root.get());
    if (!form) return;
    Bounded("shown", bytes, [&] { TestShowSizeAndGrab(form); });
    String fault;
    Bounded("written back", bytes, [&] { fault = ReadBackFault(form); });
    if (!fault.IsEmpty()) std::cerr << fault.ToUtf8() << '\n';
    ExpectReadBack(fault.IsEmpty(), "form written back is refused or writes back otherwise");
    form->Hide();
}

void ReadDensity(const String& file)
{
    Integer number = 0;
    DynArray<double> values;
    Accept(ReadUserDensityFile(file, number, values, FormatSettings).IsEmpty());
}

// The studies of a model on several threads, stopped as the stop button stops them after a few
// reports of progress or a fifth of a second, so that each stays short whatever the model asks for.
class TShortStudyHost : public TSilentLongRunHost {
public:
    TShortStudyHost() { Threads = 3; }
    void StartLongRun() override
    {
        Reports = 0;
        gettimeofday(&Started, nullptr);
    }
    void ProcessPendingEvents() override
    {
        if (++Reports >= 20 || Milliseconds(Started) >= 200) Proceed = false;
    }

private:
    int Reports = 0;
    timeval Started{};
};

// The folder the studies write their files in, the current one while it lives: a file is named
// by the model, relative to the current folder.
struct TStudyFolder {
    explicit TStudyFolder(const String& input) : Path(input.ToUtf8() + ".run"), Before(fs::current_path())
    {
        fs::create_directories(Path);
        fs::current_path(Path);
    }
    ~TStudyFolder()
    {
        fs::current_path(Before);
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    fs::path Path, Before;
};

// Only names without a folder stay asked for, so that the study files stay in their folder.
void KeepStudyFilesHere(TParametres& model)
{
    const auto here = [](const TString255& name) { return name.Bytes().find_first_of("/\\") == std::string::npos; };
    TStatistiques& s = model.Statistiques;
    s.SauverParametres = s.SauverParametres && here(s.FichierInput);
    s.SauverResultats = s.SauverResultats && here(s.FichierOutput);
    s.SauverInputCDF = s.SauverInputCDF && here(s.FichierInCDF);
    s.SauverOutPutCDF = s.SauverOutPutCDF && here(s.FichierOutCDF);
    model.IncrementLoad.SauverResultats = model.IncrementLoad.SauverResultats && here(model.IncrementLoad.FichierOutput);
}

// A model as the program uses one: analysed with the studies it asks for (an engine error ends
// the analysis as it ends it in the program), saved, and the saved file read again.
void ReadDam(const String& file)
{
    TDamFileHostHeadless host;
    LectureFichier1_0(host, file);
    Accept(host.ProceedFlag());
    KeepStudyFilesHere(host.Model);
    try {
        const TStudyFolder folder(file);
        TSilentAnalysisHost analysis;
        TShortStudyHost studies;
        RunAnalysis(host.Model, analysis, ParametricRuns(studies));
    } catch (const Exception&) {
    }
    const TOutFile saved(file, ".saved");
    if (!SaveModelFile(saved.Name, host.Model)) return;   // a value its file cannot keep: refused
    TDamFileHostHeadless again;
    LectureFichier1_0(again, saved.Name);
    ExpectReadBack(again.ProceedFlag(), "saved model does not read");
}

// An image list as buttons and menus draw it: every image of every strip drawn by the list and
// through the image list interface, enabled and disabled, in each drawing style.
void ReadImageList(const String& file)
{
    TMemoryStream m = StreamOf(file);
    TStyImageList list(nullptr);
    list.LoadFromFileStream(m);
    TSheet sheet, dense(2);
    for (Integer strip = 0; strip < list.Count(); ++strip) {
        list.SetIndex(strip);
        for (Integer image = 0; image < std::min<Integer>(list.ItemCount(strip), 64); ++image) {
            list.Draw(sheet.Canvas(), 2, 3, strip, image);
            list.Draw(dense.Canvas(), 2, 3, strip, image);
            TRect drawn;
            list.DrawExt(sheet.Canvas(), Rect(0, 0, 40, 30), drawn, 0, strip, image);
            for (TDrawingStyle style : {dsNormal, dsSelected, dsFocus, dsTransparent}) {
                list.SetDrawingStyle(style);
                for (bool enabled : {true, false}) static_cast<TCustomImageList&>(list).Draw(sheet.Canvas(), 5, 5, image, enabled);
            }
        }
    }
}

struct TFuzzReader {
    const char* Name;
    std::function<void(const String&)> Read;
};

const std::vector<TFuzzReader>& Readers()
{
    static const std::vector<TFuzzReader> readers = {
        {"json", ReadJson},
        {"persistence", ReadPersistence},
        {"svg", ReadSvg},
        {"html-graphics", ReadGraphicsHtml},
        {"html-list", ReadListHtml},
        {"html-hint", ReadHintHtml},
        {"rtf", ReadRtf},
        {"sections", ReadSections},
        {"ini", ReadIni},
        {"settings", ReadSettings},
        {"container-strings", ReadContainer<TStyStringList>},
        {"container-waves", ReadContainer<TStyWaveList>},
        {"image-list", ReadImageList},
        {"block-stream", ReadBlockStream},
        {"chart-data", [](const String& f) { ReadChart(f, false); }},
        {"chart-anno", [](const String& f) { ReadChart(f, true); }},
        {"vector", ReadVector},
        {"matrix", ReadMatrix},
        {"bmp", ReadPicture<TBitmap>},
        {"png", ReadPicture<TPngImage>},
        {"jpeg", ReadPicture<TJPEGImage>},
        {"gif", ReadPicture<TGIFImage>},
        {"wmf", ReadPicture<TMetafile>},
        {"emf", ReadPicture<TMetafile>},
        {"form", ReadForm},
        {"density", ReadDensity},
        {"dam", ReadDam},
    };
    return readers;
}

const TFuzzReader* FindReader(const std::string& name)
{
    for (const TFuzzReader& r : Readers())
        if (name == r.Name) return &r;
    return nullptr;
}

// ---------------------------------------------------------------- one file in a child

[[noreturn]] void MemoryRefused() { _exit(BlowUp); }

// Memory refused without the reader dying: the toolkit gives up an image it cannot allocate
// with a warning and goes on without it.
bool MemoryRefusedIn(std::string errors)
{
    std::transform(errors.begin(), errors.end(), errors.begin(), [](unsigned char c) { return std::tolower(c); });
    return errors.find("out of memory") != std::string::npos;
}

// One file, with its own error output, its own time limit and its verdict code.
int ReadOne(const TFuzzReader& reader, const char* file)
{
    const std::string log = std::string(file) + ".log";
    std::freopen(log.c_str(), "w", stderr);
    alarm(TimeLimit);
    Overspent = false;
    int code = Accepted;
    try {
        reader.Read(String(file));
    } catch (const Exception&) {
        code = Refused;
    } catch (const TRoundTripFault& fault) {
        std::cerr << "round trip: " << fault.What << '\n';
        code = RoundTrip;
    }
    if (Overspent && (code == Accepted || code == Refused)) code = Costly;
    std::fflush(stderr);
    return MemoryRefusedIn(ReadBytes(String(log.c_str()))) ? BlowUp : code;
}

// What went wrong, from the exit of the child and what it wrote on its error output.
const char* Verdict(int status, const std::string& errors)
{
    auto said = [&](const char* text) { return errors.find(text) != std::string::npos; };
    if (MemoryRefusedIn(errors) || said("exceeds maximum supported size") || said("RSS limit") ||
        (WIFEXITED(status) && WEXITSTATUS(status) == BlowUp))
        return "blowup";
    if (said("Sanitizer") || said("runtime error:")) return "report";
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hang" : "crash";
    return "crash";
}

// A child reads the files one after the other and tells the parent the verdict of each through a
// pipe; a child that dies does so on the file it had not answered, and the next child goes on
// after it.  The peak memory given is that of the child up to the file.  The error output of a
// file that went wrong is kept beside it, as FILE.log.
void RunFiles(const TFuzzReader& reader, char** files, int count)
{
    if (!Sanitized) {
        const rlimit limit{MemoryLimit, MemoryLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    std::set_new_handler(MemoryRefused);
    for (int next = 0; next < count;) {
        int answers[2];
        if (pipe(answers) != 0) return;
        timeval start{};
        gettimeofday(&start, nullptr);
        std::cout.flush();
        const pid_t child = fork();
        if (child == 0) {
            close(answers[0]);
            for (int i = next; i < count; ++i) {
                timeval began{};
                gettimeofday(&began, nullptr);
                const int code = ReadOne(reader, files[i]);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const char* verdict = code == Accepted    ? "accepted"
                                      : code == Refused   ? "refused"
                                      : code == RoundTrip ? "roundtrip"
                                      : code == Costly    ? "costly"
                                                          : "blowup";
                const std::string line = std::string(verdict) + ' ' +
                                         std::to_string(usage.ru_maxrss) + ' ' + std::to_string(Milliseconds(began)) + '\n';
                if (write(answers[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
            }
            _exit(0);
        }
        close(answers[1]);
        FILE* in = fdopen(answers[0], "r");
        char verdict[16];
        long kb = 0, ms = 0;
        while (next < count && std::fscanf(in, "%15s %ld %ld", verdict, &kb, &ms) == 3) {
            if (std::strcmp(verdict, "accepted") == 0 || std::strcmp(verdict, "refused") == 0)
                fs::remove(std::string(files[next]) + ".log");
            std::cout << verdict << ' ' << kb << ' ' << ms << ' ' << files[next++] << '\n';
            gettimeofday(&start, nullptr);
        }
        std::fclose(in);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (next == count) break;
        const std::string log = std::string(files[next]) + ".log";
        std::cout << Verdict(status, ReadBytes(String(log.c_str()))) << ' ' << usage.ru_maxrss << ' '
                  << Milliseconds(start) << ' ' << files[next++] << '\n';
    }
}

// ---------------------------------------------------------------- seeds

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void SaveStream(const fs::path& file, TStream& stream)
{
    fs::create_directories(file.parent_path());
    TMemoryStream copy;
    stream.SetPosition(0);
    copy.CopyFrom(stream, stream.Size());
    copy.SaveToFile(String(file.c_str()));
}

void SampleBitmap(TBitmap& bmp)
{
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    bmp.SetSize(16, 12);
    bmp.Canvas().Brush().SetColor(clYellow);
    bmp.Canvas().FillRect(Rect(0, 0, 16, 12));
    bmp.Canvas().Pen().SetColor(clNavy);
    bmp.Canvas().Ellipse(2, 2, 14, 10);
}

void SeedPictures(const fs::path& dir)
{
    TBitmap bmp;
    SampleBitmap(bmp);
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap b;
        b.Assign(&bmp);
        b.SetPixelFormat(format);
        TMemoryStream m;
        b.SaveToStream(m);
        SaveStream(dir / "bmp" / ("sample" + std::to_string(int(format)) + ".bmp"), m);
    }
    auto save = [&](TGraphic& g, const char* reader, const char* name) {
        g.Assign(&bmp);
        TMemoryStream m;
        g.SaveToStream(m);
        SaveStream(dir / reader / name, m);
    };
    TPngImage png;
    save(png, "png", "sample.png");
    TJPEGImage jpeg;
    save(jpeg, "jpeg", "sample.jpg");
    jpeg.SetGrayscale(true);
    save(jpeg, "jpeg", "gray.jpg");
    // GIF files are only read here: the library's encoder writes the seed.
    const fs::path gifFile = dir / "gif" / "sample.gif";
    fs::create_directories(gifFile.parent_path());
    int error = 0;
    GifFileType* gif = EGifOpenFileName(gifFile.c_str(), false, &error);
    GifColorType colors[4] = {{255, 0, 0}, {0, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifPutScreenDesc(gif, 4, 3, 2, 0, map);
    GraphicsControlBlock gcb{0, false, 0, 1};
    GifByteType ext[4];
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&gcb, ext)), ext);
    EGifPutImageDesc(gif, 0, 0, 4, 3, true, nullptr);
    for (int y = 0; y < 3; ++y) {
        GifPixelType line[4] = {0, 1, 2, 3};
        EGifPutLine(gif, line, 4);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}

void SaveMetafile(TMetafile& picture, const fs::path& file)
{
    TMemoryStream m;
    picture.SaveToStream(m);
    SaveStream(file, m);
}

// Every fill rule and clip record, each picture recorded by the program's canvas and written with
// the library's records as an enhanced and as a Windows metafile, with the picture it must give:
// a seed that reads or draws otherwise than the canvas draws it directly stops the seeding.
void SeedFillRulesAndClips(const fs::path& dir)
{
    // the picture drawn on a white bitmap of `size`, row after row: 'X' for a blue pixel, '.' for
    // another; the pixels are read in the bitmap's own units, whatever mapping the drawing chose
    auto drawn = [](TSize size, const std::function<void(TCanvas&)>& draw) {
        TBitmap bmp(size.cx, size.cy);
        bmp.Canvas().Brush().SetColor(clWhite);
        bmp.Canvas().FillRect(Rect(0, 0, size.cx, size.cy));
        const int saved = bmp.Canvas().SaveDC();
        draw(bmp.Canvas());
        bmp.Canvas().RestoreDC(saved);
        std::string blue;
        for (Integer y = 0; y < size.cy; ++y)
            for (Integer x = 0; x < size.cx; ++x) blue += bmp.Canvas().Pixel(x, y) == clBlue ? 'X' : '.';
        return blue;
    };
    for (const TFillRulePicture& picture : FillRulePictures()) {
        TMetafile recorded;
        recorded.SetSize(64, 48);
        {
            TMetafileCanvas c(recorded);
            picture.Paint(c);
        }
        const std::string name = picture.Name;
        std::vector<fs::path> files{dir / "emf" / (name + ".emf"), dir / "emf" / (name + "-records.emf")};
        SaveMetafile(recorded, files[0]);
        WriteBytes(files[1], picture.Enhanced);
        if (!picture.Windows.empty()) {
            files.push_back(dir / "wmf" / (name + ".wmf"));
            WriteBytes(files.back(), picture.Windows);
        }
        // at its size, stretched to three times it and shrunk to half of it: the drawing made
        // directly, mapped to that size, is the picture each file must give
        for (const TSize size : {TSize{64, 48}, TSize{192, 144}, TSize{32, 24}}) {
            const std::string direct = drawn(size, [&](TCanvas& c) {
                c.SetMapMode(MM_ANISOTROPIC);
                c.SetWindowExt(64, 48);
                c.SetViewportExt(size.cx, size.cy);
                picture.Paint(c);
            });
            if (size.cx == 64)
                Expect((direct[size_t(picture.Probe.Y) * 64 + size_t(picture.Probe.X)] == 'X') == picture.Filled,
                       "a picture of the fill rules is drawn against its rule");
            for (const fs::path& file : files) {
                TMemoryStream m = StreamOf(String(file.c_str()));
                TMetafile read;
                read.LoadFromStream(m);
                if (drawn(size, [&](TCanvas& c) { c.StretchDraw(Rect(0, 0, size.cx, size.cy), read); }) == direct) continue;
                std::cerr << file << " at " << size.cx << " x " << size.cy << '\n';
                Expect(false, "the seed draws otherwise than the picture of its fill rule or clip");
            }
        }
    }
}

// A drawing of `size` recorded by the program's canvas into `file`: the picture read back must draw
// as the canvas draws it directly, or the seeding stops, saying `what` draws otherwise.
void SeedRecordedDrawing(const fs::path& file, TSize size, const std::function<void(TCanvas&)>& draw, const char* what)
{
    TMetafile recorded;
    recorded.SetSize(size.cx, size.cy);
    {
        TMetafileCanvas c(recorded);
        draw(c);
    }
    SaveMetafile(recorded, file);
    TMemoryStream m = StreamOf(String(file.c_str()));
    TMetafile read;
    read.LoadFromStream(m);
    TBitmap direct(size.cx, size.cy), played(size.cx, size.cy);
    draw(direct.Canvas());
    played.Canvas().Draw(0, 0, read);
    bool same = true;
    for (Integer y = 0; y < size.cy; ++y)
        for (Integer x = 0; x < size.cx; ++x) same = same && direct.Canvas().Pixel(x, y) == played.Canvas().Pixel(x, y);
    if (!same) std::cerr << what << '\n';
    Expect(same, "a seed draws otherwise than the canvas draws it directly");
}

// Pattern brushes of a monochrome and of a colour bitmap, a monochrome bitmap stretched in the
// text and background colours, fills of rectangles given right to left and bottom to top, and a
// dotted line's opaque gaps after a path: recorded by the program's canvas, the picture read back
// must draw as the canvas draws it directly, or the seeding stops.
void SeedPatternBrushes(const fs::path& dir)
{
    TBitmap pattern(8, 8, TPixelFormat::pf1bit), colours(5, 3), mono(6, 4, TPixelFormat::pf1bit);
    for (Integer y = 0; y < 8; ++y) pattern.ScanLine(y)[0] = Byte(0xFF ^ (0x81 >> (y % 4)));
    for (Integer y = 0; y < 4; ++y) mono.ScanLine(y)[0] = Byte(0x3C >> y);
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 5; ++x) colours.Canvas().SetPixel(x, y, TColor(RGB(Byte(x * 60), Byte(y * 120), 200)));
    auto draw = [&](TCanvas& c) {
        c.Font().SetColor(clRed);
        c.Brush().SetBitmap(&pattern);
        c.Handle();
        c.SetBkColor(clLime);
        c.FillRect(Rect(0, 0, 24, 16));
        c.Rectangle(24, 0, 48, 16);
        c.Brush().SetBitmap(&colours);
        c.Ellipse(0, 16, 24, 32);
        c.Brush().SetColor(clAqua);
        c.StretchDraw(Rect(24, 16, 36, 24), mono);
        c.FillRect(Rect(47, 31, 36, 16));
        c.BeginPath();
        c.Rectangle(26, 25, 46, 31);
        c.EndPath();
        c.StrokePath();
        c.Font().SetColor(clNavy);
        c.Pen().SetStyle(TPenStyle::psDot);
        c.MoveTo(0, 30);
        c.LineTo(48, 30);
    };
    SeedRecordedDrawing(dir / "emf" / "brushes.emf", {48, 32}, draw, "the pattern brushes");
}

// User-styled pens of an even and of an odd count of lengths, a unit wide and three wide: across,
// around a rectangle, and along a polyline with its gaps in lime; then pens of every other pixel,
// a unit wide across and two wide down.
void SeedUserStyledPens(const fs::path& dir)
{
    SeedRecordedDrawing(dir / "emf" / "user-styled-pens.emf", {48, 32}, [](TCanvas& c) {
        c.Pen().SetColor(clNavy);
        c.Pen().SetStyle(TPenStyle::psUserStyle);
        c.Pen().SetUserPattern({3, 2, 1, 3});
        c.MoveTo(1, 2);
        c.LineTo(47, 2);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Rectangle(2, 5, 46, 30);
        c.Pen().SetUserPattern({4, 2, 1});
        c.SetBkMode(OPAQUE);
        c.SetBkColor(clLime);
        c.Polyline({{5, 27}, {9, 8}, {40, 8}, {40, 27}});
        c.Pen().SetWidth(3);
        c.MoveTo(6, 20);
        c.LineTo(38, 24);
        c.Pen().SetStyle(TPenStyle::psAlternate);
        c.Pen().SetWidth(1);
        c.MoveTo(2, 31);
        c.LineTo(46, 31);
        c.Pen().SetWidth(2);
        c.MoveTo(44, 4);
        c.LineTo(44, 28);
    }, "the user-styled pens");
}

// Every record kind cut short at every length, the last record before the shortest end of file;
// clips cut into grids of strips, by records and by one region, and saved states piled up by the
// thousand after them, each owning a clip or not; restores of states the picture never saved;
// bitmaps of every header size, bit count and compression in every record that carries one, and
// in files of their own.
void SeedMetafileBounds(const fs::path& dir)
{
    for (const auto& [reader, kinds, head, step, file] :
         {std::tuple{"emf", EnhancedRecordKinds(), size_t(8), size_t(4), &EnhancedFileWithRecordCut},
          std::tuple{"wmf", WindowsRecordKinds(), size_t(6), size_t(2), &WindowsFileWithRecordCut}})
        for (const TMetafileRecordKind& kind : kinds)
            for (size_t length = head; length < kind.Record.size(); length += step)
                WriteBytes(dir / reader / ("cut-" + std::string(kind.Name) + "-" + std::to_string(length) + "." + reader),
                           file(kind, length));
    // 1 500 strips each way across a window 30 000 units wide, a rectangle under them, then 10 000
    // saved states
    std::vector<char*> grid{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{30000, 30000})};
    std::vector<char*> enhancedGrid;
    std::vector<U_RECTL> pieces;
    for (int16_t i = 0; i < 1500; ++i) {
        const int16_t at = int16_t(i * 20);
        grid.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{at, 0, int16_t(at + 10), 30000}));
        grid.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{0, at, 30000, int16_t(at + 10)}));
        // in a 200 x 150 picture, a strip every other pixel
        enhancedGrid.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{i % 200 * 2 % 200, 0, i % 200 * 2 % 200 + 1, 150}));
        enhancedGrid.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{0, i % 150 * 2 % 150, 200, i % 150 * 2 % 150 + 1}));
    }
    for (int32_t x = 0; x < 200; x += 2)
        for (int32_t y = 0; y < 150; y += 2) pieces.push_back(U_RECTL{x, y, x + 1, y + 1});
    PU_RGNDATA region = rgndata_set(rgndataheader_set(U_NUM_RECTL(pieces.size()), U_RECTL{0, 0, 200, 150}), pieces.data());
    grid.push_back(U_WMRRECTANGLE_set(U_RECT16{0, 0, 30000, 30000}));
    enhancedGrid.push_back(U_EMREXTSELECTCLIPRGN_set(U_RGN_OR, region));
    enhancedGrid.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 200, 150}));
    std::free(region);
    auto copies = [](const std::vector<char*>& records, auto copy) {
        std::vector<char*> out;
        for (char* r : records) out.push_back(copy(r));
        return out;
    };
    auto copyWindows = [](char* r) {
        const size_t size = U_wmr_size(reinterpret_cast<U_METARECORD*>(r));
        return static_cast<char*>(std::memcpy(std::malloc(size), r, size));
    };
    auto copyEnhanced = [](char* r) {
        const size_t size = reinterpret_cast<U_EMR*>(r)->nSize;
        return static_cast<char*>(std::memcpy(std::malloc(size), r, size));
    };
    std::vector<char*> gridSaved = copies(grid, copyWindows), enhancedSaved = copies(enhancedGrid, copyEnhanced);
    for (int i = 0; i < 10000; ++i) {
        gridSaved.push_back(U_WMRSAVEDC_set());
        enhancedSaved.push_back(U_EMRSAVEDC_set());
    }
    WriteBytes(dir / "wmf" / "clipgrid.wmf", WindowsMetafile(grid, 0));
    WriteBytes(dir / "wmf" / "clipgrid-saved.wmf", WindowsMetafile(gridSaved, 0));
    WriteBytes(dir / "emf" / "clipgrid.emf", EnhancedMetafile(enhancedGrid, 200, 150));
    WriteBytes(dir / "emf" / "clipgrid-saved.emf", EnhancedMetafile(enhancedSaved, 200, 150));
    // as many saved states as a megabyte holds
    std::vector<char*> saves, windowsSaves{U_WMRSETWINDOWEXT_set(U_POINT16{200, 150})};
    for (int i = 0; i < 130000; ++i) saves.push_back(U_EMRSAVEDC_set());
    for (int i = 0; i < 170000; ++i) windowsSaves.push_back(U_WMRSAVEDC_set());
    WriteBytes(dir / "emf" / "saves.emf", EnhancedMetafile(saves, 200, 150));
    WriteBytes(dir / "wmf" / "saves.wmf", WindowsMetafile(windowsSaves, 0));
    // 400 x 300: 6 000 saved states each owning a clip of its own (seconds and a gigabyte where
    // each keeps a copy of it, a few seconds in the sanitizer build where none does), clip regions
    // of strips crossing each other over the picture and far from it
    const auto [enhancedSavedClips, windowsSavedClips] = SavedClipPictures(6000);
    WriteBytes(dir / "emf" / "saved-clips.emf", enhancedSavedClips);
    WriteBytes(dir / "wmf" / "saved-clips.wmf", windowsSavedClips);
    WriteBytes(dir / "emf" / "crossing-strips.emf", CrossingStripsPicture(0));
    WriteBytes(dir / "emf" / "crossing-strips-far.emf", CrossingStripsPicture(1000000));
    // bitmaps of every header size, bit count and compression in every record that carries one,
    // a picture for each header size
    std::map<uint32_t, std::vector<TDibPicture>> bySize;
    for (TDibPicture& dib : DibPictures()) bySize[dib.HeaderSize].push_back(std::move(dib));
    for (const auto& [size, dibs] : bySize) {
        WriteBytes(dir / "emf" / ("bitmaps-" + std::to_string(size) + ".emf"), EnhancedFileWithDibs(dibs));
        WriteBytes(dir / "wmf" / ("bitmaps-" + std::to_string(size) + ".wmf"), WindowsFileWithDibs(dibs));
    }
    // and as files of their own, those of the usual header sizes and one between them: the file
    // header, then the bitmap
    for (const uint32_t size : {12u, 40u, 44u, 52u, 56u, 108u, 124u})
        for (size_t i = 0; i < bySize[size].size(); ++i) {
            const TDibPicture& dib = bySize[size][i];
            std::string file = "BM" + std::string(12, '\0') + dib.Info + dib.Rows;
            const uint32_t fields[3] = {uint32_t(file.size()), 0, uint32_t(14 + dib.Info.size())};
            std::memcpy(file.data() + 2, fields, sizeof fields);
            WriteBytes(dir / "bmp" / ("header" + std::to_string(size) + "-" + std::to_string(i) + ".bmp"), file);
        }
    // a blue rectangle after restores of states never saved: the latest, five back, the first
    for (const int32_t which : {-1, -5, 1}) {
        const std::string name = "restore" + std::to_string(which);
        WriteBytes(dir / "emf" / (name + ".emf"),
                   EnhancedMetafile({U_EMRRESTOREDC_set(which), U_EMRSELECTOBJECT_set(U_BLACK_BRUSH),
                                     U_EMRRECTANGLE_set(U_RECTL{0, 0, 64, 48})},
                                    64, 48));
        WriteBytes(dir / "wmf" / (name + ".wmf"),
                   WindowsMetafile({U_WMRSETWINDOWEXT_set(U_POINT16{64, 48}), U_WMRRESTOREDC_set(int16_t(which)),
                                    U_WMRRECTANGLE_set(U_RECT16{0, 0, 64, 48})},
                                   0));
    }
}

// Pictures whose uses must cost what their pixels cost, however much their records ask: a table of
// 65 535 objects made full over a megabyte; pies, a chord and an arc the size of a picture of
// 4000 x 3000, thin and 1 000 wide; texts in fonts a million pixels high, drawn and outlined;
// clips: a region of crossing strips a pixel wide, then intersections each a pixel smaller, at
// 1920 x 1080 and 4000 x 3000; 40 000 intersections that change nothing; 11 000 intersections with
// the whole picture each followed by a strip taken out, down and across in turn, in a Windows
// metafile; 3 500 crossing strips at 4000 x 3000, taken by exclusive or in each of eight saved
// states, and ten bitmaps stretched through them; 3 000 rectangles under a clip of 9 000 holes of a
// pixel, a line across the picture after each; and figures: 2 000 rectangles at 400 x 300,
// 40 outlined and 50 rounded rectangles at 4000 x 3000, 300 lines of a dashed pen 32 767 wide,
// 20 000 triangles of a pen 20 wide and a path of 20 000 segments of a pen 30 wide; a text of
// 100 000 characters of each kind of writing, of joined and mixed writing bold, italic and
// underlined, of 150 000 zero-width characters, and of 150 000 units of each kind of the costliest
// clusters to measure, of each kind of the emoji lines that the letters around them measure or
// order, and of Latin words (played stretched, letter by letter); two pattern brushes of 64 x 64
// and the six hatches in two colours selected in turn 20 000 times, two pattern brushes of the same
// 512 x 512 bits selected in turn 4 000 times, a pattern brush of a Bitmap16 of 32 752 x 2 048,
// more pixels than a picture may hold, one of 2 048 x 2 048 bits filling 200 times in navy and in
// red in turn, and on them in turn, and one of a monochrome DIB of 4 096 x 2 048, as many as a
// picture may hold.
void SeedCostlyPictures(const fs::path& dir)
{
    WriteBytes(dir / "wmf" / "objects.wmf", AnnouncedObjectsPicture(170000));
    WriteBytes(dir / "wmf" / "objects-few.wmf", AnnouncedObjectsPicture(70000));
    for (const auto& [type, name] : {std::pair{U_EMR_PIE, "pie"}, std::pair{U_EMR_CHORD, "chord"}, std::pair{U_EMR_ARC, "arc"}}) {
        WriteBytes(dir / "emf" / (std::string(name) + ".emf"), WholePictureCurve(type));
        WriteBytes(dir / "emf" / (std::string(name) + "-wide.emf"), WholePictureCurve(type, 1000));
    }
    WriteBytes(dir / "wmf" / "pie.wmf", WholePicturePie());
    WriteBytes(dir / "emf" / "huge-texts.emf", HugeTextsPicture(100, 1000000, {4000, 3000}));
    WriteBytes(dir / "emf" / "huge-texts-1000.emf", HugeTextsPicture(1000, -10000, {1920, 1080}));
    WriteBytes(dir / "emf" / "huge-texts-outlined.emf", HugeTextsPicture(100, 1000000, {4000, 3000}, true));
    // strips every fourth pixel, then intersections each a pixel smaller, down to the middle
    WriteBytes(dir / "emf" / "shrinking-clip.emf", GridClipPicture(1920, 1080, 4, 539, 0));
    WriteBytes(dir / "emf" / "shrinking-clip-large.emf", GridClipPicture(4000, 3000, 4, 1499, 0));
    WriteBytes(dir / "emf" / "unchanging-clip.emf", GridClipPicture(400, 300, 2, 0, 40000));
    WriteBytes(dir / "wmf" / "clip-pairs.wmf", IntersectAndExcludePicture(11000));
    WriteBytes(dir / "emf" / "crossing-strips-large.emf", GridClipPicture(4000, 3000, 2, 0, 0));
    WriteBytes(dir / "emf" / "exclusive-or-saved-clips.emf", ExclusiveOrSavedClipsPicture(8));
    WriteBytes(dir / "emf" / "strip-clipped-bitmaps.emf", StripClippedBitmapsPicture(10));
    WriteBytes(dir / "emf" / "fine-clipped-rectangles.emf", FineClippedRectanglesPicture(3000));
    WriteBytes(dir / "emf" / "rectangles.emf", FilledRectanglesPicture(2000));
    WriteBytes(dir / "emf" / "outlined-rectangles.emf", OutlinedRectanglesPicture(40));
    WriteBytes(dir / "emf" / "rounded-rectangles.emf", RoundedRectanglesPicture(50));
    // (the benchmarks' 3 000 take minutes in the sanitizer build)
    WriteBytes(dir / "wmf" / "dashed-wide-lines.wmf", WideDashedLinesPicture(300));
    WriteBytes(dir / "emf" / "wide-pen-triangles.emf", WidePenTrianglesPicture(20000));
    WriteBytes(dir / "emf" / "wide-pen-path.emf", WidePenPathPicture(ScatteredPoints(20001, -20, 220)));
    for (const TScriptText& kind : ScriptTexts())
        WriteBytes(dir / "emf" / ("text-" + std::string(kind.Name) + ".emf"), LongTextPicture(ScriptText(kind, 100000)));
    // joined and mixed writing in a bold italic underlined font, which its page prints, and 150 000
    // zero-width units
    const TFontStyles styled{TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline};
    for (const char* name : {"arabic", "mixed"})
        WriteBytes(dir / "emf" / ("text-" + std::string(name) + "-styled.emf"),
                   LongTextPicture(ScriptText(ScriptTextNamed(name), 100000), styled));
    WriteBytes(dir / "emf" / "text-zero-width-150000.emf", LongTextPicture(ScriptText(ScriptTextNamed("zero-width"), 150000)));
    // texts of the clusters that cost the most to measure, 150 000 units each
    for (const TScriptText& kind : ClusterTexts())
        WriteBytes(dir / "emf" / ("text-" + std::string(kind.Name) + "-150000.emf"), LongTextPicture(ScriptText(kind, 150000)));
    for (const TScriptText& kind : EmojiLineTexts())
        WriteBytes(dir / "emf" / ("text-" + std::string(kind.Name) + "-150000.emf"), LongTextPicture(ScriptText(kind, 150000)));
    WriteBytes(dir / "emf" / "text-latin-150000.emf", LongTextPicture(ScriptText(ScriptTexts().front(), 150000)));
    WriteBytes(dir / "wmf" / "alternating-patterns.wmf", AlternatingPatternsPicture(20000));
    WriteBytes(dir / "wmf" / "alternating-hatches.wmf", AlternatingHatchesPicture(20000));
    WriteBytes(dir / "wmf" / "alternating-equal-patterns.wmf", AlternatingOneBitPatternsPicture(512, 4000, false));
    WriteBytes(dir / "wmf" / "pattern-bitmap16-large.wmf", Bitmap16PatternPicture(32752, 2048));
    WriteBytes(dir / "wmf" / "pattern-in-two-colours.wmf", OneBitPatternInTwoColoursPicture(2048, 200, false));
    WriteBytes(dir / "wmf" / "pattern-on-two-colours.wmf", OneBitPatternInTwoColoursPicture(2048, 200, true));
    const auto [enhancedMonochrome, windowsMonochrome] = MonochromeDibPatternPictures(4096, 2048);
    WriteBytes(dir / "emf" / "pattern-monochrome-dib-large.emf", enhancedMonochrome);
    WriteBytes(dir / "wmf" / "pattern-monochrome-dib-large.wmf", windowsMonochrome);
}

void SeedMetafiles(const fs::path& dir)
{
    TMetafile emf;
    {
        TMetafileCanvas c(emf);
        c.Pen().SetWidth(3);
        c.Brush().SetColor(clAqua);
        c.Rectangle(2, 2, 60, 40);
        c.Ellipse(10, 10, 90, 70);
        c.Arc(0, 0, 50, 50, 50, 0, 0, 50);
        c.Font().SetHeight(-14);
        c.TextOut(5, 5, "Dam");
        TBitmap bmp;
        SampleBitmap(bmp);
        c.StretchDraw(Rect(20, 20, 52, 44), bmp);
        c.Polyline({{0, 0}, {30, 10}, {60, 0}});
    }
    SaveMetafile(emf, dir / "emf" / "scene.emf");
    // Texts placed far out, each aligned otherwise on its point, in a picture of a fixed size.
    TMetafile far;
    far.SetSize(60, 40);
    {
        TMetafileCanvas c(far);
        c.Font().SetHeight(-14);
        const std::pair<TPoint, int> texts[] = {{{2147483000, 12}, TA_CENTER}, {{-2147483000, 30}, TA_RIGHT},
                                                {{20, 2147483000}, TA_BOTTOM}, {{5, 5}, TA_LEFT | TA_BASELINE}};
        for (const auto& [at, align] : texts) {
            c.SetTextAlign(align);
            c.TextOut(at.X, at.Y, "Dam stability");
        }
    }
    SaveMetafile(far, dir / "emf" / "far.emf");
    // Pictures that ask much of whoever draws them: a pen wider than any device along a long
    // polyline, a clip of thousands of rectangles, a thousand texts (large, turned, aligned
    // otherwise, drawn with the advances kept beside them).
    std::mt19937 random(78);
    auto scattered = [&](Integer count, Integer low, Integer high) {
        std::vector<TPoint> points;
        std::uniform_int_distribution<Integer> at(low, high);
        for (Integer i = 0; i < count; ++i) points.push_back({at(random), at(random)});
        return points;
    };
    TMetafile wide;
    wide.SetSize(60, 40);
    {
        TMetafileCanvas c(wide);
        c.Pen().SetWidth(1000000000);
        c.Polyline(scattered(1000, -3000, 3000));
    }
    SaveMetafile(wide, dir / "emf" / "widepen.emf");
    TMetafile clipped;
    clipped.SetSize(200, 150);
    {
        TMetafileCanvas c(clipped);
        std::vector<TRect> rects;
        for (const TPoint& p : scattered(3000, -1000, 3000)) rects.push_back(Rect(p.X, p.Y, p.X + 3, p.Y + 2));
        const TRegion region = TRegion::Union(rects);
        c.SelectClipRgn(&region);
        c.Brush().SetColor(clRed);
        c.Ellipse(-10, -10, 210, 160);
        c.TextOut(5, 5, "Dam stability");
    }
    SaveMetafile(clipped, dir / "emf" / "clip.emf");
    TMetafile texts;
    texts.SetSize(200, 150);
    {
        TMetafileCanvas c(texts);
        const std::vector<TPoint> places = scattered(1000, -100, 300);
        for (size_t i = 0; i < places.size(); ++i) {
            c.Font().SetHeight(-Integer(8 + i * 37 % 100));
            c.Font().SetOrientation(Integer(i % 8) * 450);
            c.SetTextAlign(i % 3 == 0 ? TA_CENTER | TA_BASELINE : i % 3 == 1 ? TA_RIGHT | TA_BOTTOM : TA_LEFT);
            c.TextOut(places[i].X, places[i].Y, "Stability of the dam " + IntToStr(Integer(i)));
        }
    }
    SaveMetafile(texts, dir / "emf" / "texts.emf");

    // Windows metafiles are only read here: the library's record writers make the seeds.
    std::vector<char*> records = {
        U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWORG_set(U_POINT16{0, 0}),
        U_WMRSETWINDOWEXT_set(U_POINT16{100, 80}),
        U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 3, colorref_set(0, 0, 0))),
        U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref_set(0, 128, 0), 0)),
        U_WMRSELECTOBJECT_set(0), U_WMRSELECTOBJECT_set(1),
        U_WMRRECTANGLE_set(U_RECT16{5, 5, 60, 40}), U_WMRELLIPSE_set(U_RECT16{10, 10, 90, 70}),
        U_WMRARC_set(U_POINT16{50, 0}, U_POINT16{0, 50}, U_RECT16{0, 0, 50, 50}),
    };
    char face[] = "Arial";
    U_FONT* font = U_FONT_set(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
    records.push_back(U_WMRCREATEFONTINDIRECT_set(font));
    std::free(font);
    records.push_back(U_WMRSELECTOBJECT_set(2));
    records.push_back(U_WMRTEXTOUT_set(U_POINT16{4, 50}, const_cast<char*>("Dam")));
    const U_POINT16 line[] = {{0, 0}, {30, 10}, {60, 0}};
    records.push_back(U_WMRPOLYLINE_set(3, line));
    WriteBytes(dir / "wmf" / "scene.wmf", WindowsMetafile(records, 3));
    // Pattern brushes: a monochrome 8 x 8 one of text and background colours, and a DIB of 2 x 2
    // colours, each filling a rectangle.
    const char strokes[16] = {0x7F, 0, 0x7E, 0, 0x7D, 0, 0x7B, 0, 0x77, 0, 0x6F, 0, 0x5F, 0, 0, 0};
    U_BITMAP16* strokesPattern = U_BITMAP16_set(0, 8, 8, 2, 1, strokes);
    U_BITMAPINFO colourInfo{};
    colourInfo.bmiHeader = bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, 0, 0, 0, 0, 0);
    uint32_t colourRows[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00};
    WriteBytes(dir / "wmf" / "patterns.wmf",
               WindowsMetafile({U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{100, 80}),
                                U_WMRSETTEXTCOLOR_set(colorref_set(128, 0, 0)), U_WMRSETBKCOLOR_set(colorref_set(0, 255, 0)),
                                U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_PATTERN, U_DIB_RGB_COLORS, nullptr, 0, nullptr, strokesPattern),
                                U_WMRSELECTOBJECT_set(0), U_WMRRECTANGLE_set(U_RECT16{5, 5, 60, 40}),
                                U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS, &colourInfo,
                                                               sizeof colourRows, reinterpret_cast<char*>(colourRows), nullptr),
                                U_WMRSELECTOBJECT_set(1), U_WMRRECTANGLE_set(U_RECT16{40, 30, 95, 75})},
                               2));
    std::free(strokesPattern);

    // The widest pen a record holds, in a window of a hundredth of its size, along 1 000 points.
    std::vector<U_POINT16> reach;
    for (const TPoint& p : scattered(1000, -30000, 30000)) reach.push_back({int16_t(p.X), int16_t(p.Y)});
    WriteBytes(dir / "wmf" / "widepen.wmf",
               WindowsMetafile({U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{100, 80}),
                                U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 32767, colorref_set(0, 0, 128))),
                                U_WMRSELECTOBJECT_set(0), U_WMRPOLYLINE_set(uint16_t(reach.size()), reach.data())},
                               1));
    // Thousands of rectangles taken out of the clip, with a line drawn after every hundredth.
    records = {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{200, 150})};
    const std::vector<TPoint> holes = scattered(3000, -50, 250);
    for (size_t i = 0; i < holes.size(); ++i) {
        const TPoint& p = holes[i];
        records.push_back(U_WMREXCLUDECLIPRECT_set(
            U_RECT16{int16_t(p.X), int16_t(p.Y), int16_t(p.X + 1 + i % 5), int16_t(p.Y + 1 + i % 3)}));
        if (i % 100 == 99) records.push_back(U_WMRLINETO_set(U_POINT16{int16_t(p.Y), int16_t(p.X)}));
    }
    records.push_back(U_WMRRECTANGLE_set(U_RECT16{0, 0, 200, 150}));
    WriteBytes(dir / "wmf" / "clips.wmf", WindowsMetafile(records, 0));
    // A thousand texts in a turned font, each with the advances of its letters.
    font = U_FONT_set(-60, 0, 300, 300, 700, 1, 0, 0, 0, 0, 0, 0, 0, face);
    records = {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{200, 150}),
               U_WMRCREATEFONTINDIRECT_set(font), U_WMRSELECTOBJECT_set(0)};
    std::free(font);
    const std::vector<TPoint> spots = scattered(1000, -100, 300);
    char words[] = "Stability of the dam";
    std::vector<int16_t> advances(sizeof words - 1, 9);
    for (const TPoint& p : spots)
        records.push_back(U_WMREXTTEXTOUT_set(U_POINT16{int16_t(p.X), int16_t(p.Y)}, int16_t(sizeof words - 1), 0,
                                              words, advances.data(), U_RECT16{0, 0, 0, 0}));
    WriteBytes(dir / "wmf" / "texts.wmf", WindowsMetafile(records, 1));

    // Shapes whose drawing must cost what they show: a wide pen along a long path stroked and
    // filled, many triangles, a clip region chosen before each polygon, lines under changing raster
    // operations, bitmaps stretched under raster operations; in a Windows metafile, a line after
    // each rectangle taken out of the clip, and lines under changing raster operations; and a path
    // of 20 000 segments and 20 000 triangles.
    auto recorded = [&](const char* name, const std::function<void(TCanvas&)>& draw) {
        TMetafile picture;
        picture.SetSize(200, 150);
        {
            TMetafileCanvas c(picture);
            draw(c);
        }
        SaveMetafile(picture, dir / "emf" / name);
    };
    // a pen 30 wide along a path of `segments` points, stroked and filled; `count` triangles
    auto path = [&](int segments) {
        return [&, segments](TCanvas& c) {
            c.Pen().SetWidth(30);
            c.Brush().SetColor(clTeal);
            c.BeginPath();
            for (const TPoint& p : scattered(segments, -20, 220)) c.LineTo(p.X, p.Y);
            c.EndPath();
            c.StrokeAndFillPath();
        };
    };
    auto triangles = [&](int count) {
        return [&, count](TCanvas& c) {
            const std::vector<TPoint> corners = scattered(3 * count, 0, 200);
            for (size_t i = 0; i < corners.size(); i += 3) c.Polygon({corners[i], corners[i + 1], corners[i + 2]});
        };
    };
    recorded("path.emf", path(500));
    recorded("triangles.emf", triangles(300));
    recorded("clippedpolygons.emf", [&](TCanvas& c) {
        for (int i = 0; i < 100; ++i) {
            std::vector<TRect> rects;
            for (const TPoint& p : scattered(8, -20, 220)) rects.push_back(Rect(p.X, p.Y, p.X + 30, p.Y + 20));
            const TRegion clip = TRegion::Union(rects);
            c.SelectClipRgn(&clip);
            c.Polygon(scattered(6, -20, 220));
        }
    });
    recorded("rop2.emf", [&](TCanvas& c) {
        const std::vector<TPoint> ends = scattered(600, -20, 220);
        for (size_t i = 0; i < ends.size(); i += 2) {
            c.SetROP2(Integer(i / 2 % 16) + 1);
            c.MoveTo(ends[i].X, ends[i].Y);
            c.LineTo(ends[i + 1].X, ends[i + 1].Y);
        }
    });
    recorded("blits.emf", [&](TCanvas& c) {
        TBitmap tile;
        SampleBitmap(tile);
        const Cardinal rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCERASE, MERGECOPY, PATINVERT, 0x00B8074A};
        const std::vector<TPoint> corners = scattered(60, -20, 220);
        c.Brush().SetStyle(TBrushStyle::bsDiagCross);
        for (size_t i = 0; i < corners.size(); i += 2)
            c.StretchBlt(Rect(corners[i].X, corners[i].Y, corners[i + 1].X, corners[i + 1].Y), tile,
                         Rect(0, 0, tile.Width(), tile.Height()), rops[i / 2 % std::size(rops)]);
    });
    records = {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{200, 150})};
    for (const TPoint& p : scattered(300, -50, 250)) {
        records.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{int16_t(p.X), int16_t(p.Y), int16_t(p.X + 2), int16_t(p.Y + 1)}));
        records.push_back(U_WMRLINETO_set(U_POINT16{int16_t(p.Y), int16_t(p.X)}));
    }
    WriteBytes(dir / "wmf" / "exclusions.wmf", WindowsMetafile(records, 0));
    records = {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{200, 150})};
    const std::vector<TPoint> ends = scattered(600, -20, 220);
    for (size_t i = 0; i < ends.size(); i += 2) {
        records.push_back(U_WMRSETROP2_set(uint16_t(i / 2 % 16 + 1)));
        records.push_back(U_WMRMOVETO_set(U_POINT16{int16_t(ends[i].Y), int16_t(ends[i].X)}));
        records.push_back(U_WMRLINETO_set(U_POINT16{int16_t(ends[i + 1].Y), int16_t(ends[i + 1].X)}));
    }
    WriteBytes(dir / "wmf" / "rop2.wmf", WindowsMetafile(records, 0));
    recorded("path-long.emf", path(20000));
    recorded("triangles-many.emf", triangles(20000));
    SeedFillRulesAndClips(dir);
    SeedPatternBrushes(dir);
    SeedUserStyledPens(dir);
    SeedMetafileBounds(dir);
    SeedCostlyPictures(dir);
}

void SeedSettings(const fs::path& dir)
{
    TGxGraphicsFill fill(gfkGradient, 0x336699, 0xFFFFFF, -1, -1);
    const fs::path file = dir / "persistence" / "fill.json";
    fs::create_directories(file.parent_path());
    TGxPersistence::SaveSettingsToFile(&fill, String(file.c_str()));
    fs::create_directories(dir / "json");
    fs::copy_file(file, dir / "json" / "fill.json", fs::copy_options::overwrite_existing);
    WriteBytes(dir / "json" / "values.json", "{\"a\":[1,-2.5e3,true,false,null,\"x\\u00e9\\n\"],\"b\":{\"c\":{}}}");

    const fs::path ini = dir / "ini" / "settings.ini";
    fs::create_directories(ini.parent_path());
    {
        TMemIniFile f(String(ini.c_str()));
        f.WriteString("Units", "System", "SI");
        f.WriteInteger("Window", "Left", 120);
        f.WriteString("Recent", "File1", "/home/engineer/dam.dam");
        f.UpdateFile();
    }
    const fs::path xml = dir / "settings" / "settings.xml";
    fs::create_directories(xml.parent_path());
    {
        TStyIniCtrl settings(nullptr);
        settings.SetTarget(itXml);
        settings.SetXmlFile(String(xml.c_str()));
        settings.WriteString("Options", "Units", "SI");
        settings.WriteInteger("Options", "Decimals", 3);
        settings.Save();
    }
}

void SeedMarkup(const fs::path& dir)
{
    const char* html[] = {
        "<b>Joint</b> 3: <font color=\"#FF0000\" size=\"4\">unstable</font><br><ul><li>sliding<li>overturning</ul>",
        "<p align=center>F<sub>s</sub> = 1.5</p><font style=\"font-size:12pt\" face=\"Arial\">x</font><hr>&amp;&lt;&#955;",
        "<ol><li><a href=\"x\">link</a><li><i>i</i><u>u</u></ol><img src=\"1\" width=10 height=10><font bgcolor=\"#00FF00\">g</font>",
    };
    int n = 0;
    for (const char* reader : {"html-graphics", "html-list", "html-hint"})
        for (const char* text : html) WriteBytes(dir / reader / ("sample" + std::to_string(++n) + ".html"), text);
    WriteBytes(dir / "svg" / "shapes.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"150\" viewBox=\"0 0 200 150\">"
               "<rect x=\"10\" y=\"10\" width=\"80\" height=\"40\" rx=\"5\" ry=\"5\" fill=\"#369\" stroke=\"black\"/>"
               "<circle cx=\"120\" cy=\"60\" r=\"30\" fill=\"none\" stroke=\"red\" stroke-width=\"3\"/>"
               "<ellipse cx=\"50\" cy=\"100\" rx=\"40\" ry=\"20\"/>"
               "<path d=\"M10 140 C 40 100, 80 100, 110 140 S 170 180 190 140 Q 150 120 130 130 Z\"/>"
               "<polyline points=\"0,0 20,20 40,0\"/><line x1=\"0\" y1=\"150\" x2=\"200\" y2=\"0\"/>"
               "<g transform=\"translate(10,10) scale(2)\"><text x=\"5\" y=\"20\" font-size=\"12\">Dam</text></g></svg>");
    TMemoryStream plain;
    const std::string text = "Joint 1\r\nSliding factor 1.52\r\n";
    plain.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
    plain.SetPosition(0);
    TRichEdit edit(nullptr);
    edit.LoadFromStream(plain);
    TMemoryStream rtf;
    edit.SaveToStream(rtf);
    SaveStream(dir / "rtf" / "plain.rtf", rtf);
    WriteBytes(dir / "rtf" / "styled.rtf",
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
               "\\f0\\fs20 plain \\b bold\\b0 \\i italic\\i0 \\cf1 red\\cf0 \\f1\\fs32 big\\par \\u955? \\'e9\\par}");
}

void SeedLists(const fs::path& dir)
{
    TForm form(nullptr);
    auto* list = new TSectionListBox(&form);
    list->SetParent(&form);
    TListSection* joints = list->Sections().Add();
    joints->SetCaption("Joints");
    joints->SetControlType(scCheckbox);
    for (const char* item : {"<b>Joint 1</b>", "Joint 2", "Joint 3"}) joints->SubItems().Add(item);
    joints->SetSubItemCheckState(1, true);
    TListSection* loads = list->Sections().Add();
    loads->SetCaption("<font size=\"3\">Loads</font>");
    loads->SetControlType(scRadiobutton);
    for (const char* item : {"Uplift", "Ice"}) loads->SubItems().Add(item);
    const fs::path file = dir / "sections" / "list.ini";
    fs::create_directories(file.parent_path());
    list->SaveToFile(String(file.c_str()));
    // Many sections, open and closed, and a caption far wider than the list.
    list->BeginUpdate();
    String wide = "<b>";
    for (Integer i = 0; i < 300; ++i) wide += "Lnt size=\"3\">";
    loads->SetCaption(wide + "</b>");
    for (Integer s = 0; s < 200; ++s) {
        TListSection* section = list->Sections().Add();
        section->SetCaption("Section " + IntToStr(s));
        for (const char* item : {"Joint", "<i>Heel</i>", "Toe\tcrest"}) section->SubItems().Add(item);
        if (s % 3 != 0) section->SetState(lssExpanded);
    }
    list->EndUpdate();
    list->SaveToFile(String((dir / "sections" / "many.ini").c_str()));
    // Rich texts and texts that only look rich, in an open section and in a closed one, written
    // by a list on no window, which measures no row.
    TSectionListBox unshown(nullptr);
    for (bool open : {true, false}) {
        TListSection* rich = unshown.Sections().Add();
        rich->SetCaption(open ? "Open" : "Closed");
        for (const char* item : {"{\\x}", "{\\rtf1\\ansi plain \\b bold\\b0\\par \\{\\\\x\\}}", "{\\", "Toe"})
            rich->SubItems().Add(item);
        if (open) rich->SetState(lssExpanded);
    }
    unshown.SaveToFile(String((dir / "sections" / "rich.ini").c_str()));

    TStyStringList strings(nullptr);
    for (const char* text : {"first", "second item", "third"}) {
        TStyStringListItem* item = strings.GetArrayItem(strings.Add());
        item->Items().Add(text);
    }
    TMemoryStream file1, inStream;
    strings.SaveToFileStream(file1);
    SaveStream(dir / "container-strings" / "strings.sty", file1);
    strings.SetDefaultCompressed(true);
    TMemoryStream file2;
    strings.SaveToFileStream(file2);
    SaveStream(dir / "container-strings" / "compressed.sty", file2);
    strings.SaveToStream(inStream);
    SaveStream(dir / "block-stream" / "strings.blk", inStream);
    TStyImageList images(nullptr);
    TStyImageListItem* strip = images.GetArrayItem(images.Add());
    strip->SetWidth(8);
    strip->SetHeight(6);
    strip->SetMasked(true);
    TBitmap cells;
    cells.SetSize(16, 6);
    cells.Canvas().Brush().SetColor(clLime);
    cells.Canvas().FillRect(Rect(0, 0, 16, 6));
    cells.Canvas().Pen().SetColor(clNavy);
    cells.Canvas().Ellipse(1, 1, 12, 5);
    strip->Add(&cells);
    images.Add();
    TMemoryStream file4;
    images.SaveToFileStream(file4);
    SaveStream(dir / "image-list" / "images.sty", file4);
    TStyWaveList waves(nullptr);
    waves.Add();
    TMemoryStream file3;
    waves.SaveToFileStream(file3);
    SaveStream(dir / "container-waves" / "waves.sty", file3);
}

void SeedNumbers(const fs::path& dir)
{
    fs::create_directories(dir / "vector");
    fs::create_directories(dir / "matrix");
    TVector v(nullptr);
    v.SetNrOfElem(5);
    for (Integer i = 1; i <= 5; ++i) v.SetVal(i, i * 1.5 - 3);
    {
        TFileStream out(String((dir / "vector" / "v.vec").c_str()), fmCreate);
        v.SaveToStream(&out, 0, 0);
    }
    v.StoreOnFile(1, 5, 3, String((dir / "vector" / "v.txt").c_str()));
    TMatrix m(nullptr);
    m.Resize(3, 2);
    for (Integer c = 1; c <= 3; ++c)
        for (Integer r = 1; r <= 2; ++r) m.SetElem(c, r, c * 10 + r);
    {
        TFileStream out(String((dir / "matrix" / "m.mat").c_str()), fmCreate);
        m.SaveToStream(&out, 0, 0, 0, 0);
    }
    m.StoreOnFile(0, 0, 0, 0, String((dir / "matrix" / "m.txt").c_str()));

    TDIzure chart(nullptr);
    chart.MoveTo(1.0, 2.0);
    chart.DrawTo(3.0, 4.0);
    chart.Text(1.0, 1.0, 10, "short");
    chart.Text(2.0, 2.0, 12, "a text of twenty chr");
    chart.Arc(0.0, 0.0, 2.0, 1.0, 0.5, 2.5);
    chart.MarkAt(5, 5, 3);
    fs::create_directories(dir / "chart-data");
    fs::create_directories(dir / "chart-anno");
    chart.SaveData(String((dir / "chart-data" / "data.bin").c_str()));
    chart.SetAnnoMode(true);
    chart.Rectangle(2.0, 2.0, 4.0, 4.0);
    chart.Text(3.0, 3.0, 9, "annotation");
    chart.SaveAnno(String((dir / "chart-anno" / "anno.bin").c_str()));

    std::string density = "12\n";
    for (int v : {0, 1, 2, 4, 6, 7, 7, 6, 4, 2, 1, 0}) density += std::to_string(v) + "\n";
    WriteBytes(dir / "density" / "density.txt", density);

    TParametres model = SampleModel();
    fs::create_directories(dir / "dam");
    SaveModelFile(String((dir / "dam" / "sample.dam").c_str()), model);
    // The sample with its lift joints lowest first, as an older tool kept them.
    TParametres lowestFirst = SampleModel();
    for (Integer j = 1; j <= lowestFirst.NJoints; ++j) lowestFirst.Joint.Elev[j] = 100 + 10.0 * j;
    ComputeJointEnds(lowestFirst);
    SaveModelFile(String((dir / "dam" / "lowest-first.dam").c_str()), lowestFirst);
    // The same model with every file of its studies asked for.
    TStatistiques& study = model.Statistiques;
    study.SauverParametres = study.SauverResultats = study.SauverInputCDF = study.SauverOutPutCDF = true;
    study.FichierInput = "input.txt";
    study.FichierOutput = "output.txt";
    study.FichierInCDF = "input-cdf.txt";
    study.FichierOutCDF = "output-cdf.txt";
    for (Integer r = 1; r <= 10; ++r) study.Resultats[r] = model.IncrementLoad.Resultats[r] = true;
    model.IncrementLoad.SauverResultats = true;
    model.IncrementLoad.FichierOutput = "increments.txt";
    SaveModelFile(String((dir / "dam" / "files.dam").c_str()), model);
}

// `control` named `name` on `parent`, at `bounds`.
template <class TControlClass>
TControlClass* Place(TControlClass* control, TWinControl& parent, const String& name, const TRect& bounds)
{
    control->SetName(name);
    control->SetParent(&parent);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return control;
}

void SeedForms(const fs::path& dir)
{
    TForm form(nullptr);
    form.SetName("MainForm");
    form.SetCaption("Dam stability");
    form.SetBounds(0, 0, 320, 240);
    auto* button = new TButton(&form);
    button->SetName("Button1");
    button->SetParent(&form);
    button->SetCaption("Analyse");
    Place(new TEdit(&form), form, "Edit1", Bounds(10, 40, 100, 21));
    auto* list = new TListBox(&form);
    list->SetName("ListBox1");
    list->SetParent(&form);
    list->Items().Add("Joint 1");
    WriteBytes(dir / "form" / "main.txt", WriteComponentText(&form).ToUtf8());

    // The controls whose counts, sizes and ranges a form gives: grids, a track bar, a panel, a
    // progress bar and a scroll bar, in a form of constrained size.
    TForm controls(nullptr);
    controls.SetName("ControlsForm");
    controls.SetBounds(0, 0, 400, 300);
    controls.Constraints().SetMinWidth(300);
    controls.Constraints().SetMaxHeight(600);
    auto* strings = new TStringGrid(&controls);
    Place(strings, controls, "StringGrid1", Bounds(0, 0, 200, 100));
    strings->SetColCount(6);
    strings->SetRowCount(12);
    strings->SetDefaultColWidth(50);
    strings->SetDefaultRowHeight(18);
    strings->SetGridLineWidth(2);
    auto* drawn = new TDrawGrid(&controls);
    Place(drawn, controls, "DrawGrid1", Bounds(200, 0, 150, 80));
    drawn->SetFixedCols(0);
    auto* track = new TTrackBar(&controls);
    Place(track, controls, "TrackBar1", Bounds(0, 100, 200, 45));
    track->SetMax(1000);
    track->SetMin(-1000);
    track->SetPosition(250);
    track->SetFrequency(100);
    track->SetPageSize(50);
    auto* panel = new TPanel(&controls);
    Place(panel, controls, "Panel1", Bounds(200, 100, 150, 60));
    panel->SetCaption("Joint 3");
    panel->SetBevelInner(TPanelBevel::bvLowered);
    panel->SetBevelWidth(3);
    panel->SetBorderWidth(4);
    auto* progress = new TProgressBar(&controls);
    Place(progress, controls, "ProgressBar1", Bounds(0, 150, 200, 16));
    progress->SetMin(-50);
    progress->SetMax(5000);
    progress->SetPosition(1200);
    auto* scroll = new TScrollBar(&controls);
    Place(scroll, controls, "ScrollBar1", Bounds(0, 170, 200, 17));
    scroll->SetParams(300, -100, 10000);
    scroll->SetPageSize(40);
    scroll->SetLargeChange(40);
    WriteBytes(dir / "form" / "controls.txt", WriteComponentText(&controls).ToUtf8());
    // A status bar's panels, which its description holds and the writer leaves out.
    WriteBytes(dir / "form" / "status.txt", "object StatusForm: TForm\n  Width = 400\n  Height = 120\n"
                                            "  object StatusBar1: TStatusBar\n    Panels = <\n"
                                            "      item\n        Text = 'x = 12.50 m'\n        Width = 120\n      end\n"
                                            "      item\n        Bevel = pbRaised\n        Width = 80\n      end\n"
                                            "      item\n        Alignment = taCenter\n        Width = 60\n      end>\n"
                                            "  end\nend\n");

    // Windows in windows: panels side by side, each holding another.
    TForm windows(nullptr);
    windows.SetName("WindowsForm");
    windows.SetBounds(0, 0, 480, 320);
    for (Integer i = 0; i < 10; ++i) {
        auto* outer = new TPanel(&windows);
        outer->SetName("Panel" + IntToStr(2 * i + 1));
        outer->SetParent(&windows);
        outer->SetBounds(i * 48, 0, 48, 320);
        auto* inner = new TPanel(&windows);
        inner->SetName("Panel" + IntToStr(2 * i + 2));
        inner->SetParent(outer);
        inner->SetAlign(alClient);
    }
    WriteBytes(dir / "form" / "windows.txt", WriteComponentText(&windows).ToUtf8());

    // The combo boxes, whose text box takes the focus when the form shows.
    TForm combos(nullptr);
    combos.SetName("CombosForm");
    combos.SetBounds(0, 0, 320, 120);
    auto* combo = Place(new TComboBox(&combos), combos, "ComboBox1", Bounds(8, 8, 145, 21));
    for (const char* item : {"Usual", "Flood", "Post-seismic"}) combo->Items().Add(item);
    combo->SetItemIndex(1);
    auto* gxCombo = Place(new TGxComboBox(&combos), combos, "GxComboBox1", Bounds(8, 40, 200, 21));
    gxCombo->Items().Add("Seismic #1 - stress");
    WriteBytes(dir / "form" / "combos.txt", WriteComponentText(&combos).ToUtf8());

    // Values at the defaults the classes declare, which they are not all made with.
    TForm defaults(nullptr);
    defaults.SetName("DefaultsForm");
    defaults.SetBounds(0, 0, 480, 320);
    auto* splitter = new TSplitter(&defaults);
    splitter->SetName("Splitter1");
    splitter->SetParent(&defaults);
    splitter->SetCursor(crDefault);
    auto* picker = Place(new TDateTimePicker(&defaults), defaults, "DateTimePicker1", Bounds(8, 8, 186, 21));
    picker->SetDate(0);
    auto* parentColoured = Place(new TPanel(&defaults), defaults, "Panel1", Bounds(8, 40, 185, 41));
    parentColoured->SetParentColor(true);
    auto* scrollBox = Place(new TScrollBox(&defaults), defaults, "ScrollBox1", Bounds(8, 88, 185, 41));
    scrollBox->SetParentColor(true);
    auto* chart = Place(new TDIzure(&defaults), defaults, "Chart1", Bounds(200, 8, 260, 200));
    chart->SetMarginRight(10);
    chart->SetMarginTop(16);
    chart->SetMarginBottom(32);
    chart->SetPanGridDx(0);
    chart->SetPanGridDy(0);
    chart->Scale1X().SetRangeHigh(0);
    TBakGndImg& area = chart->BackGroundImg();
    area.SetAreaLeft(0);
    area.SetAreaRight(0);
    area.SetAreaTop(0);
    area.SetAreaBottom(0);
    WriteBytes(dir / "form" / "defaults.txt", WriteComponentText(&defaults).ToUtf8());

    // Vertical bars, whose orientation comes after their size, and a progress bar whose Max is
    // below its Min.
    TForm bars(nullptr);
    bars.SetName("BarsForm");
    bars.SetBounds(0, 0, 320, 240);
    auto* verticalTrack = new TTrackBar(&bars);
    verticalTrack->SetName("TrackBar1");
    verticalTrack->SetParent(&bars);
    verticalTrack->SetOrientation(trVertical);
    verticalTrack->SetBounds(8, 8, 45, 150);
    auto* verticalScroll = new TScrollBar(&bars);
    verticalScroll->SetName("ScrollBar1");
    verticalScroll->SetParent(&bars);
    verticalScroll->SetKind(sbVertical);
    verticalScroll->SetBounds(64, 8, 17, 150);
    auto* backwards = Place(new TProgressBar(&bars), bars, "ProgressBar1", Bounds(100, 8, 150, 16));
    backwards->SetPosition(80);
    backwards->SetMax(-10);
    backwards->SetMin(50);
    WriteBytes(dir / "form" / "bars.txt", WriteComponentText(&bars).ToUtf8());

    // A chart, a number label and an axis, whose pictures a form sizes.
    TForm charts(nullptr);
    charts.SetName("ChartForm");
    charts.SetBounds(0, 0, 480, 360);
    auto* plot = Place(new TDIzure(&charts), charts, "Chart1", Bounds(0, 0, 400, 250));
    plot->SetCaption("Stresses along the joint");
    plot->SetChartColor(clYellow);
    plot->Scale1X().SetRangeHigh(40);
    auto* number = Place(new TNumLab(&charts), charts, "NumLab1", Bounds(0, 260, 300, 25));
    number->SetLeftText("Crack");
    number->SetRightText("m");
    number->SetValue(12.5);
    auto* axis = Place(new TScale(&charts), charts, "Scale1", Bounds(0, 300, 400, 40));
    axis->SetRange(-5, 25);
    axis->SetCaption("Elevation");
    WriteBytes(dir / "form" / "chart.txt", WriteComponentText(&charts).ToUtf8());

    // Panels nested deep, each over the whole of the one it lies in, and a form of many children.
    TForm nested(nullptr);
    nested.SetName("NestedForm");
    nested.SetBounds(0, 0, 320, 240);
    TWinControl* in = &nested;
    for (Integer i = 1; i <= 24; ++i) {
        auto* panel = new TPanel(&nested);
        panel->SetName("Panel" + IntToStr(i));
        panel->SetParent(in);
        panel->SetAlign(alClient);
        panel->SetBorderWidth(1);
        in = panel;
    }
    WriteBytes(dir / "form" / "nested.txt", WriteComponentText(&nested).ToUtf8());
    TForm children(nullptr);
    children.SetName("ChildrenForm");
    children.SetBounds(0, 0, 640, 480);
    for (Integer i = 0; i < 300; ++i) {
        TControl* child = i % 3 == 0 ? static_cast<TControl*>(new TButton(&children))
                          : i % 3 == 1 ? static_cast<TControl*>(new TLabel(&children))
                                       : static_cast<TControl*>(new TPanel(&children));
        child->SetName("Child" + IntToStr(i));
        child->SetParent(&children);
        child->SetBounds(i % 20 * 32, i / 20 * 30, 30, 28);
    }
    WriteBytes(dir / "form" / "children.txt", WriteComponentText(&children).ToUtf8());

    // Long texts: a memo of a long line and of many, a caption and a list's items.
    TForm texts(nullptr);
    texts.SetName("TextsForm");
    texts.SetBounds(0, 0, 400, 300);
    auto* memo = Place(new TMemo(&texts), texts, "Memo1", Bounds(0, 0, 200, 150));
    memo->Lines().Add(String(std::string(5000, 'a')));
    for (Integer i = 0; i < 100; ++i) memo->Lines().Add("Joint " + IntToStr(i) + " carries the load of the lift above it");
    auto* caption = Place(new TLabel(&texts), texts, "Label1", Bounds(0, 160, 400, 40));
    caption->SetWordWrap(true);
    caption->SetCaption(String(std::string(3000, 'b')) + " " + String(std::string(300, 'c')));
    auto* items = Place(new TListBox(&texts), texts, "ListBox2", Bounds(210, 0, 180, 150));
    for (Integer i = 0; i < 200; ++i) items->Items().Add(String(std::string(size_t(i) * 10 % 700, 'd')));
    WriteBytes(dir / "form" / "texts.txt", WriteComponentText(&texts).ToUtf8());
    // Word-wrapped labels of long captions: one of 900 KB, and 999 of 800 characters aligned.
    WriteBytes(dir / "form" / "label-long-caption.txt", LongCaptionForm().ToUtf8());
    WriteBytes(dir / "form" / "labels-aligned.txt", AlignedLabelsForm().ToUtf8());
    // A label of 100 000 characters of each kind of writing, on one line and wrapped to 300 pixels.
    for (const TScriptText& kind : ScriptTexts())
        for (const bool wrapped : {false, true}) {
            TForm form(nullptr);
            form.SetName("WritingForm");
            form.SetBounds(0, 0, 400, 300);
            auto* label = Place(new TLabel(&form), form, "Label1", Bounds(8, 8, 300, 13));
            label->SetWordWrap(wrapped);
            label->SetCaption(ScriptText(kind, 100000));
            WriteBytes(dir / "form" / ("label-" + std::string(wrapped ? "wrapped-" : "") + kind.Name + ".txt"),
                       WriteComponentText(&form).ToUtf8());
        }
    // 999 word-wrapped labels of 800 units aligned one under another, of marks, of bidirectional
    // text, of emoji and of mixed writing.
    for (const char* name : {"marks", "bidi", "emoji", "mixed"}) {
        TForm form(nullptr);
        form.SetName("AlignedForm");
        form.SetBounds(0, 0, 400, 300);
        for (Integer i = 0; i < 999; ++i) {
            auto* label = Place(new TLabel(&form), form, "Label" + IntToStr(i), Bounds(0, 0, 400, 13));
            label->SetAlign(alTop);
            label->SetWordWrap(true);
            label->SetCaption(ScriptText(ScriptTextNamed(name), 800));
        }
        WriteBytes(dir / "form" / ("labels-aligned-" + std::string(name) + ".txt"), WriteComponentText(&form).ToUtf8());
    }
    // Word-wrapped labels sized to captions of accelerator marks before narrow words.
    TForm marks(nullptr);
    marks.SetName("MarksForm");
    marks.SetBounds(0, 0, 400, 300);
    const char* const marked[] = {"Q & .", "A & I", "Load & j", "W & i", "Uplift & l", "Dam & ! & .", "Joint &1 && & j"};
    for (size_t i = 0; i < std::size(marked); ++i) {
        auto* label = Place(new TLabel(&marks), marks, "Label" + IntToStr(Integer(i) + 1), Bounds(8, 8 + 30 * Integer(i), 300, 13));
        label->SetWordWrap(true);
        label->SetCaption(marked[i]);
    }
    WriteBytes(dir / "form" / "labels-marks.txt", WriteComponentText(&marks).ToUtf8());
    // Word-wrapped labels sized to everyday captions, accelerator marks among them, given a width
    // of one pixel, in their own font.
    String narrow = "object NarrowForm: TForm\n  Width = 400\n  Height = 300\n";
    const char* const everyday[] = {"Heel & toe", "Joint & lift", "Uplift & drains", "Save &as", "Crest elevation", "Load && case 1"};
    for (size_t i = 0; i < std::size(everyday); ++i)
        narrow += "  object Label" + IntToStr(Integer(i) + 1) + ": TLabel\n    Left = 8\n    Top = " + IntToStr(8 + 60 * Integer(i)) +
                  "\n    Width = 1\n    Font.Height = -13\n    ParentFont = False\n    WordWrap = True\n    Caption = '" +
                  everyday[i] + "'\n  end\n";
    WriteBytes(dir / "form" / "labels-width-1.txt", (narrow + "end\n").ToUtf8());
    // A memo of 400 KB of lines.
    TForm memoForm(nullptr);
    memoForm.SetName("MemoForm");
    memoForm.SetBounds(0, 0, 400, 300);
    auto* lines = Place(new TMemo(&memoForm), memoForm, "Memo1", Bounds(0, 0, 300, 200));
    String text;
    for (Integer i = 0; text.Length() < 400 * 1024; ++i) text += "Joint " + IntToStr(i) + " carries the load of the lift above it\r\n";
    lines->Lines().SetText(text);
    WriteBytes(dir / "form" / "memo-400k.txt", WriteComponentText(&memoForm).ToUtf8());
    // A memo of one line of 160 000 carriage returns.
    lines->SetText(String(std::string(160000, '\r')));
    WriteBytes(dir / "form" / "memo-carriage-returns.txt", WriteComponentText(&memoForm).ToUtf8());
    // Memos of 160 000 line feeds, alone and each after a letter, of 160 000 carriage returns
    // each after a letter, of 100 000 LF CR pairs, and of a line feed, a carriage return and a
    // CR LF in turn between letters 40 000 times.
    const struct {
        const char* Name;
        std::string Unit;
        size_t Count;
    } breaks[] = {
        {"line-feeds", "\n", 160000},
        {"lines-of-line-feeds", "x\n", 160000},
        {"lines-of-carriage-returns", "x\r", 160000},
        {"lf-cr", "\n\r", 100000},
        {"mixed-breaks", "x\ny\rz\r\n", 40000},
    };
    for (const auto& b : breaks) {
        std::string text;
        for (size_t i = 0; i < b.Count; ++i) text += b.Unit;
        lines->SetText(String(text));
        WriteBytes(dir / "form" / ("memo-" + std::string(b.Name) + ".txt"), WriteComponentText(&memoForm).ToUtf8());
    }
    // 999 charts aligned one under another, whose settings written back take more than a
    // description may hold.
    String chartsForm = "object ChartsForm: TForm\n  Width = 640\n  Height = 480\n";
    for (Integer i = 1; i <= 999; ++i) chartsForm += "  object Chart" + IntToStr(i) + ": TDIzure\n    Align = alTop\n  end\n";
    WriteBytes(dir / "form" / "charts-999.txt", (chartsForm + "end\n").ToUtf8());
    // An isometric chart aligned in a panel, one of its x ranges narrower than its narrowest
    // width; a chart of an axis of steps of 1 over 0 to 1e300.
    WriteBytes(dir / "form" / "chart-isometric.txt",
               "object IsometricForm: TForm\n  Width = 640\n  Height = 480\n  object Holder: TPanel\n    Width = 237\n"
               "    Height = 330\n    object Chart1: TDIzure\n      Align = alClient\n      Isometric = True\n"
               "      Scale1X.RangeHigh = 42.0\n      Scale1Y.RangeLow = -21.0\n      Scale1Y.RangeHigh = -3.955\n"
               "      Scale4X.MinRange = 610.3866848212023\n      Scale4Y.RangeLow = 9.83203125\n"
               "      Scale4Y.RangeHigh = -2.27734375\n      Scale4Y.Visible = True\n    end\n  end\nend\n");
    // Isometric charts sized with their form, an end or the narrowest width of an axis at the
    // largest or the smallest double.
    const std::pair<const char*, const char*> farAxes[] = {
        {"largest-low", "Scale1X.RangeLow = -1.7976931348623157e308"},
        {"largest-high", "Scale1X.RangeHigh = 1.7976931348623157e308"},
        {"largest-width", "Scale1X.MinRange = 1.7976931348623157e308"},
        {"largest-y", "Scale1Y.RangeLow = 1.7976931348623157e308\n      Scale1Y.MinRange = 1.7976931348623157e308"},
        {"smallest", "Scale1X.RangeLow = -4.9406564584124654e-324\n      Scale1X.RangeHigh = 4.9406564584124654e-324"},
    };
    for (const auto& [name, axis] : farAxes)
        WriteBytes(dir / "form" / ("chart-isometric-" + std::string(name) + ".txt"),
                   "object IsometricForm: TForm\n  Width = 640\n  Height = 480\n  object Holder: TPanel\n    Align = alClient\n"
                   "    object Chart1: TDIzure\n      Align = alClient\n      Isometric = True\n      " + std::string(axis) +
                   "\n    end\n  end\nend\n");
    WriteBytes(dir / "form" / "chart-ticks.txt",
               "object TicksForm: TForm\n  Width = 480\n  Height = 360\n  object Chart1: TDIzure\n    Width = 400\n"
               "    Height = 300\n    Scale4Y.MinTicks = 0\n    Scale4Y.RangeHigh = 1e300\n    Scale4Y.Visible = True\n"
               "  end\nend\n");

    // Controls aligned in scroll boxes that are aligned themselves, one inside another: a panel,
    // a splitter and a tool bar, each of them written back after the form is made small and large
    // again.
    const std::pair<const char*, TAlign> inner[] = {{"left", alLeft}, {"top", alTop}, {"client", alClient}};
    for (const auto& [name, align] : inner) {
        TForm nested(nullptr);
        nested.SetName("NestedForm");
        nested.SetBounds(0, 0, 480, 360);
        auto* outer = Place(new TScrollBox(&nested), nested, "ScrollBox1", Bounds(0, 0, 300, 200));
        outer->SetAlign(alClient);
        auto* panel = Place(new TPanel(&nested), *outer, "Panel1", Bounds(0, 0, 185, 41));
        panel->SetAlign(alLeft);
        Place(new TSplitter(&nested), *outer, "Splitter1", Bounds(185, 0, 3, 41))->SetAlign(alLeft);
        Place(new TToolBar(&nested), *outer, "ToolBar1", Bounds(188, 0, 150, 29))->SetAlign(alTop);
        auto* box = Place(new TScrollBox(&nested), *outer, "ScrollBox2", Bounds(190, 40, 200, 120));
        box->SetAlign(align);
        Place(new TPanel(&nested), *box, "Panel2", Bounds(0, 0, 120, 60))->SetAlign(alBottom);
        WriteBytes(dir / "form" / ("scrollbox-" + std::string(name) + ".txt"), WriteComponentText(&nested).ToUtf8());
    }
    // A control held larger than the scroll box aligned to its form that it is aligned in: a
    // panel by its smallest width, a tool bar by its smallest height, a panel beside a splitter
    // 2^24 long.
    for (const char* name : {"panel", "toolbar", "splitter"}) {
        TForm held(nullptr);
        held.SetName("HeldForm");
        held.SetBounds(0, 0, 640, 480);
        auto* box = Place(new TScrollBox(&held), held, "ScrollBox1", Bounds(0, 0, 300, 200));
        box->SetAlign(alClient);
        TControl* child = std::string(name) == "toolbar" ? static_cast<TControl*>(new TToolBar(&held)) : new TPanel(&held);
        Place(child, *box, "Held1", Bounds(0, 0, 185, 41))->SetAlign(alClient);
        if (std::string(name) == "panel") child->Constraints().SetMinWidth(840);
        if (std::string(name) == "toolbar") child->Constraints().SetMinHeight(600);
        if (std::string(name) == "splitter") Place(new TSplitter(&held), *box, "Splitter1", Bounds(0, 0, 1 << 24, 3));
        WriteBytes(dir / "form" / ("scrollbox-held-" + std::string(name) + ".txt"), WriteComponentText(&held).ToUtf8());
    }
    // A free panel held wider than the scroll box it lies in, beside the panel aligned there, the
    // box keeping its place on the form; a scroll box held 2^24 wide holding a scroll box aligned
    // in it, with a splitter 2^24 long.
    TForm free(nullptr);
    free.SetName("FreeForm");
    free.SetBounds(0, 0, 320, 240);
    auto* placedBox = Place(new TScrollBox(&free), free, "ScrollBox1", Bounds(8, 8, 200, 150));
    Place(new TPanel(&free), *placedBox, "Panel1", Bounds(8, 16, 80, 40))->Constraints().SetMinWidth(840);
    Place(new TPanel(&free), *placedBox, "Panel2", Bounds(0, 0, 185, 41))->SetAlign(alClient);
    WriteBytes(dir / "form" / "scrollbox-free-held.txt", WriteComponentText(&free).ToUtf8());
    TForm wide(nullptr);
    wide.SetName("WideForm");
    wide.SetBounds(0, 0, 640, 480);
    auto* wideBox = Place(new TScrollBox(&wide), wide, "ScrollBox1", Bounds(0, 0, 185, 41));
    wideBox->Constraints().SetMinWidth(1 << 24);
    auto* alignedBox = Place(new TScrollBox(&wide), *wideBox, "ScrollBox2", Bounds(0, 0, 185, 41));
    alignedBox->SetAlign(alClient);
    Place(new TSplitter(&wide), *alignedBox, "Splitter1", Bounds(0, 0, 1 << 24, 3));
    WriteBytes(dir / "form" / "scrollbox-held-wide.txt", WriteComponentText(&wide).ToUtf8());
}

// The classes made only inside another: the class of their holder.
const std::map<std::string, std::string> Holders = {
    {"TMenuItem", "TMainMenu"}, {"TToolButton", "TToolBar"}, {"TTabSheet", "TPageControl"}, {"TAction", "TActionList"}};

// One of every class the program's windows hold, as made, on a form: the controls side by side,
// menu items, tool buttons, tab sheets and actions in a menu, a tool bar, a page control and an
// action list.
void SeedEveryClass(const fs::path& dir)
{
    TForm form(nullptr);
    form.SetName("EveryForm");
    form.SetBounds(0, 0, 960, 720);
    std::map<std::string, TComponent*> made;
    Integer cell = 0;
    for (bool held : {false, true})
        for (TClass cls : RegisteredClasses()) {
            const std::string name = cls->ClassName().ToUtf8();
            if (!cls->CanCreate() || !cls->InheritsFrom(TComponent::StaticClass()) ||
                cls->InheritsFrom(TCustomForm::StaticClass()) || Holders.contains(name) != held)
                continue;
            auto* component = static_cast<TComponent*>(cls->Create(&form));
            component->SetName(String(name.substr(1) + "1"));
            made[name] = component;
            component->SetParentComponent(held ? made.at(Holders.at(name))->GetChildParent() : form.GetChildParent());
            auto* control = dynamic_cast<TControl*>(component);
            if (control && !held) control->SetBounds(cell % 8 * 120, cell / 8 * 40, 110, 32);
            cell += control ? 1 : 0;
        }
    WriteBytes(dir / "form" / "every.txt", WriteComponentText(&form).ToUtf8());
}

// The program's own edits, slider, buttons and lists with values of their own: a percentage and
// a numeric edit with their ranges, a slider, speed buttons, a section list with its sections,
// the styled spin edit and combo box.
void SeedProgramControls(const fs::path& dir)
{
    TForm form(nullptr);
    form.SetName("ProgramControlsForm");
    form.SetBounds(0, 0, 640, 480);
    auto* uplift = Place(new TExtendEdit(&form), form, "Uplift", Bounds(8, 8, 90, 21));
    uplift->SetEditStyle(esPercentage);
    uplift->SetDecimalPlaces(1);
    uplift->Range().SetMinValue(0);
    uplift->Range().SetEnforce(true);
    uplift->SetValue(50);
    auto* factor = Place(new TEcCalcEdit(&form), form, "Factor", Bounds(8, 40, 120, 21));
    factor->SetDecimalPlaces(7);
    factor->SetDisplayFormat(",0.###");
    factor->SetMinValue(0.001);
    factor->SetMaxValue(89.999);
    factor->SetValue(12.5);
    auto* slider = Place(new TEcxSlider(&form), form, "Slider", Bounds(8, 72, 200, 40));
    slider->SetMinValue(-10);
    slider->SetMaxValue(90);
    slider->SetValue(30);
    Place(new TEcSpeedButton(&form), form, "Speed", Bounds(216, 8, 25, 25))->SetCaption("...");
    Place(new TEcImageSpeedButton(&form), form, "ImageSpeed", Bounds(248, 8, 25, 25));
    auto* sections = Place(new TSectionListBox(&form), form, "Sections", Bounds(8, 120, 300, 200));
    for (Integer i = 1; i <= 3; ++i) {
        TListSection* section = sections->Sections().Add();
        section->SetCaption("Joint " + IntToStr(i));
        section->SubItems().Add("Normal stress");
        section->SubItems().Add("Shear stress");
    }
    // The styled controls by their published names: their headers and the edit controls' are
    // not read together.
    auto* spin = Place(static_cast<TControl*>(FindClass("TStySpinEdit")->Create(&form)), form, "Spin",
                       Bounds(320, 8, 121, 21));
    SetOrdProp(spin, "MinValue", 1000);
    SetOrdProp(spin, "MaxValue", 10000000);
    SetOrdProp(spin, "Value", 50000);
    SetFloatProp(spin, "Step", 1000.0);
    auto* combo = Place(static_cast<TControl*>(FindClass("TStyComboBox")->Create(&form)), form, "Combo",
                        Bounds(320, 40, 145, 21));
    for (const char* item : {"Uniform", "Normal", "Log-normal"}) GetStringsProp(combo, "Items")->Add(item);
    WriteBytes(dir / "form" / "program-controls.txt", WriteComponentText(&form).ToUtf8());
}

// A value of a control that bounds, places or steps another, by the path a description gives it
// ("MaxValue", "Range.MinValue", "Scale1X.RangeLow", "Constraints.MinHeight"), with the values at
// the ends of what it may hold.
struct TEndValue {
    String Path;
    TTypeKind Kind;
    std::vector<std::string> Ends;
};

bool RangeLike(const String& name)
{
    for (const char* stem : {"Min", "Max", "Low", "High", "Value", "Position", "Increment", "Step", "Margin", "PageSize",
                             "LineSize", "Frequency", "Count", "Decimal", "Logarithmic"})
        if (Pos(stem, name) > 0) return true;
    return false;
}

std::vector<std::string> EndsOf(const TPropInfo* p)
{
    if (p->Kind == tkFloat) return {"0", "-1", "1", "5", "-5", "1e-300", "1e308", "-1e308", "1e15"};
    if (p->Kind == tkEnumeration) return {"True", "False"};
    const bool ranged = p->Kind == tkInteger && (p->MinValue != 0 || p->MaxValue != 0);
    const Int64 low = ranged ? p->MinValue : p->Kind == tkInteger ? INT32_MIN : INT64_MIN;
    const Int64 high = ranged ? p->MaxValue : p->Kind == tkInteger ? INT32_MAX : INT64_MAX;
    return {std::to_string(low), std::to_string(high), "0", "-1", "1", "10", "100", "16777216"};
}

// The range-like numbers and flags of the object and of the persistent objects it holds.
void CollectEndValues(TObject* object, const String& prefix, std::vector<TEndValue>& into)
{
    for (const TPropInfo* p : GetPropList(object->ClassType())) {
        if (p->Kind == tkClass) {
            TObject* held = p->GetObj(object);
            if (prefix.IsEmpty() && held && HeldObject(held)) CollectEndValues(held, p->Name + ".", into);
            continue;
        }
        const bool number = p->Kind == tkInteger || p->Kind == tkInt64 || p->Kind == tkFloat;
        const bool flag = p->Kind == tkEnumeration && p->EnumType == &TypeInfoOf(false);
        if (!p->ReadOnly && (number || flag) && RangeLike(p->Name)) into.push_back({prefix + p->Name, p->Kind, EndsOf(p)});
    }
}

// Two or three of the values, of one object where it has as many, each at one of its ends, the
// second now and then at the first's, as "Path = value" lines.
std::vector<std::string> ValuesAtTheirEnds(const std::vector<TEndValue>& values, std::mt19937& random)
{
    auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    auto objectOf = [](const TEndValue& v) {
        const std::string path = v.Path.ToUtf8();
        return path.substr(0, path.rfind('.') + 1);
    };
    const TEndValue& first = values[pick(values.size())];
    std::vector<const TEndValue*> others;
    for (const TEndValue& v : values)
        if (&v != &first && objectOf(v) == objectOf(first)) others.push_back(&v);
    if (others.empty())
        for (const TEndValue& v : values)
            if (&v != &first) others.push_back(&v);
    std::shuffle(others.begin(), others.end(), random);
    others.resize(std::min<size_t>(others.size(), 1 + pick(2)));
    const std::string firstEnd = first.Ends[pick(first.Ends.size())];
    std::vector<std::string> lines = {first.Path.ToUtf8() + " = " + firstEnd};
    for (const TEndValue* v : others) {
        const bool same = v->Kind == first.Kind && pick(3) == 0;
        lines.push_back(v->Path.ToUtf8() + " = " + (same ? firstEnd : v->Ends[pick(v->Ends.size())]));
    }
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

// What a parent may make of a control: its alignment, anchors, constraints beyond its form or
// holding it to a few pixels, and whether it is enabled.
void PlaceAtRandom(TControl* control, std::mt19937& random)
{
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const TAlign aligns[] = {alNone, alTop, alBottom, alLeft, alRight, alClient};
    control->SetBounds(8 * pick(4), 8 * pick(4), 40 + 40 * pick(4), 20 + 20 * pick(4));
    control->SetAlign(aligns[pick(6)]);
    TAnchors anchors;
    for (TAnchorKind side : {akLeft, akTop, akRight, akBottom})
        if (pick(2)) anchors.Include(side);
    control->SetAnchors(anchors);
    TSizeConstraints& c = control->Constraints();
    switch (pick(6)) {
    case 0: c.SetMinHeight(840); break;
    case 1: c.SetMaxHeight(5); break;
    case 2: c.SetMinWidth(700); break;
    case 3: c.SetMaxWidth(5); break;
    default: break;
    }
    control->SetEnabled(pick(3) != 0);
}

// Every control class the program's windows hold, in panels nested up to three deep, each placed
// at random, the control given a glyph of an odd size where it takes one and two or three of its
// range-like values at their ends at once, in any order: three forms a class.
void SeedValuesAtTheirEnds(const fs::path& dir)
{
    std::mt19937 random(4242);
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    for (TClass cls : RegisteredClasses()) {
        const std::string name = cls->ClassName().ToUtf8();
        if (!DescribedAlone(cls) || !cls->InheritsFrom(TControl::StaticClass()) ||
            cls->InheritsFrom(TCustomForm::StaticClass()) || Holders.contains(name))
            continue;
        for (int n = 1; n <= 3; ++n) {
            TForm form(nullptr);
            form.SetName("EndsForm");
            form.SetBounds(0, 0, 320, 240);
            TWinControl* in = &form;
            for (int depth = pick(4), i = 1; i <= depth; ++i) {
                auto* panel = new TPanel(&form);
                panel->SetName("Panel" + IntToStr(i));
                panel->SetParent(in);
                PlaceAtRandom(panel, random);
                in = panel;
            }
            auto* control = static_cast<TControl*>(cls->Create(&form));
            control->SetName("Extreme");
            control->SetParentComponent(in->GetChildParent());
            PlaceAtRandom(control, random);
            for (const TPropInfo* p : GetPropList(cls))
                if (p->Kind == tkClass && !p->ReadOnly && p->PropClass->InheritsFrom(TBitmap::StaticClass())) {
                    const TSize sizes[] = {{1, 1}, {97, 13}, {16, 64}, {32, 16}};
                    const TSize size = sizes[pick(4)];
                    TBitmap glyph(size.cx, size.cy);
                    glyph.Canvas().FillRectColor(Rect(0, 0, size.cx, size.cy), clRed);
                    glyph.Canvas().FillRectColor(Rect(0, 0, size.cx / 2, size.cy), clNavy);
                    try {
                        p->SetObj(control, &glyph);
                    } catch (const Exception&) {
                        // a picture the class refuses: the form goes without it
                    }
                }
            std::vector<TEndValue> values;
            CollectEndValues(control, String(), values);
            std::string text = WriteComponentText(&form).ToUtf8();
            if (!values.empty()) {
                const std::string header = "object Extreme: " + name + "\n";
                const size_t at = text.find(header);
                const size_t indent = at - text.rfind('\n', at) - 1;
                const size_t end = text.find("\n" + std::string(indent, ' ') + "end\n", at) + 1;
                std::string lines;
                for (const std::string& line : ValuesAtTheirEnds(values, random))
                    lines += std::string(indent + 2, ' ') + line + "\n";
                text.insert(end, lines);
            }
            WriteBytes(dir / "form" / ("ends-" + name + "-" + std::to_string(n) + ".txt"), text);
        }
    }
}

void WriteSeeds(const fs::path& dir)
{
    SeedPictures(dir);
    SeedMetafiles(dir);
    SeedSettings(dir);
    SeedMarkup(dir);
    SeedLists(dir);
    SeedNumbers(dir);
    SeedForms(dir);
    SeedEveryClass(dir);
    SeedProgramControls(dir);
    SeedValuesAtTheirEnds(dir);
}

int Usage()
{
    std::cerr << "usage: dorvane_fuzz seeds DIR\n       dorvane_fuzz run READER FILE...\nreaders:";
    for (const TFuzzReader& r : Readers()) std::cerr << ' ' << r.Name;
    std::cerr << '\n';
    return 2;
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Memory refused to anyone in the child (the toolkit and the libraries too, which may go on
// without it) is a blow-up, as the sanitizers report an allocation over their limit: no allocation
// here answers with null.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept
{
    void* block = __libc_malloc(size);
    if (!block && size != 0) MemoryRefused();
    return block;
}

void* calloc(size_t count, size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    if (!block && count != 0 && size != 0) MemoryRefused();
    return block;
}

void* realloc(void* block, size_t size) noexcept
{
    void* moved = __libc_realloc(block, size);
    if (!moved && size != 0) MemoryRefused();
    return moved;
}
}
#endif

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    TestInitialize();
    InitQtServices();   // the shell's services, as the program has them: dropped files, icons
    // Forms may hold whatever the program's windows hold.
    RegisterProgramComponentClasses();
    const std::string command = argv[1];
    if (command == "seeds") {
        WriteSeeds(argv[2]);
        return 0;
    }
    const TFuzzReader* reader = FindReader(argv[2]);
    if (command != "run" || !reader) return Usage();
    RunFiles(*reader, argv + 3, argc - 3);
    return 0;
}
