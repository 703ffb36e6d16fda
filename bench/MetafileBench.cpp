// Metafiles that ask much of whoever plays them, read from their bytes and used as the program
// uses a picture: shown at its size and stretched on a screen of one and of two pixels a unit and
// written back, or printed.  A pen 10^9 units wide along 1 000 points took 69 s, a clip of 3 000
// rectangles 35 s and 1 000 texts 7 to 16 s, then 1.8 s (waiting some 4 000 times for the threads
// the toolkit shared the fills of their letters out to; 0.45 s without); a pen 30 wide along a
// path of 20 000 segments 4 s, along one of 20 000 short steps 0.27 s (a second and more on a busy
// machine), 20 000 triangles 8 s, 20 000 triangles of a pen 20 wide 7.3 s (each row's ends
// searched for among the disc's rows, then covered and painted), and 3 000 rectangles out of the
// clip with a line after each printed in 1.1 s into a PDF of 2.1 MB.  Shown at 400 x 300, 10 000 saved states each taking a
// pixel out of a clip cut by strips took 15 s and 2 GB (a whole clip kept by each state), a clip
// region of 20 000 strips crossing each other 21 s and 2 GB, over the picture or far from it, two
// pattern brushes of 64 x 64 selected in turn 20 000 times 7.3 s and 660 MB (each selection's
// pattern recorded again; read and recorded onto a canvas, 13 s and 980 MB for a recording of
// 320 MB) and, so recorded once, printed in 9.5 s into a PDF of 250 MB (each fill's pattern made
// an image and put into the file again), and a pattern brush of a Bitmap16 of 32 752 x 2 048 (an
// 8 MB file, its pixels uncapped) 5.5 s and 570 MB.  The six hatches in two colours selected in
// turn 20 000 times printed in 0.9 s into 14 MB (an image and a pattern for each fill), and so did
// those two patterns into 6.6 MB (a pattern for each fill); a pattern brush of a monochrome DIB of
// 4 096 x 2 048 was read, shown four times and written back in 1.0 s from an enhanced metafile and
// in 3.5 s from a Windows one (its pixels cleared, made, then copied into the brush each time, and
// recorded 32 bits a pixel into 32 MB).  Two pattern brushes of the same 512 x 512 bits selected in
// turn 4 000 times were read and recorded in 2.0 s, of the same 1 024 x 1 024 bits 20 000 times in
// 56 s (a pattern known by one bitmap alone, each selection's pixels converted and hashed again),
// where the second pattern's bits inverted took 32 ms.  A job of 40 pages each filled by a pattern
// of its own of 2 048 x 2 048 colours at 12 printer pixels a unit took 640 MB (each page's pattern
// kept whole by the job's image of the cells it reached).  A pattern of 2 048 x 2 048 bits filling
// 200 times in navy and in red in turn printed in 3.8 s into a PDF of 5 MB, and on the page's
// pixels 100 times in 68 s into 90 MB (its image made and put into the file again at each other
// colour); three patterns of 2 048 x 2 048 bits in turn over a picture the page reached all of
// printed in 17 s into 28 MB, three of as many colours in 2.8 s into 16 MB and nine of 1 024 x
// 1 024 colours in 7.2 s into 41 MB (the images held emptied whole when full); 400 000 small
// patterns of their own took 290 MB (half a kilobyte kept of each bitmap gone).  Made once for
// each pair of colours, a pattern of 2 048 x 2 048 bits filling 100 times on the page's pixels
// printed in 0.57 s in one colour into 0.9 MB, 1.3 s in navy and in red in turn and 1.2 s on
// yellow and on red in turn, and three such patterns over a picture the page reached all of in
// 1.9 s into 2.7 MB (an image of the pattern's pixels in its two colours for each pair, three
// bytes a pixel to compress).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <uwmf.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/ClipPictures.h"
#include "platform/testing/support/EnhancedMetafiles.h"
#include "platform/testing/support/FigurePictures.h"
#include "platform/testing/support/LargePictures.h"
#include "platform/testing/support/WindowsMetafiles.h"

namespace {

// A path of short steps, as a curve plotted point by point goes: each step at most `step` along
// each axis, the path kept within the picture and a little beyond.
std::vector<TPoint> Walk(Integer count, Integer step)
{
    std::mt19937 random(78);
    std::uniform_int_distribution<Integer> by(-step, step);
    std::vector<TPoint> points{{100, 75}};
    while (Integer(points.size()) < count) {
        const TPoint p = points.back();
        points.push_back({std::clamp(p.X + by(random), -20, 220), std::clamp(p.Y + by(random), -20, 170)});
    }
    return points;
}

std::string Recorded(const std::function<void(TCanvas&)>& draw)
{
    TMetafile picture;
    picture.SetSize(200, 150);
    {
        TMetafileCanvas canvas(picture);
        draw(canvas);
    }
    return picture.Data();
}

// A plain Windows metafile of the records (each freed), its window 200 x 150 units.
std::string InAWindow(std::vector<char*> records, uint16_t objects)
{
    records.insert(records.begin(), {U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{200, 150})});
    return WindowsMetafile(std::move(records), objects);
}

const std::vector<std::pair<const char*, std::string>>& Inputs()
{
    static const std::vector<std::pair<const char*, std::string>> inputs = [] {
        std::vector<std::pair<const char*, std::string>> all;
        all.emplace_back("enhanced, a pen 10^9 wide along 1 000 points", Recorded([](TCanvas& c) {
                             c.Pen().SetWidth(1000000000);
                             c.Polyline(ScatteredPoints(1000, -3000, 3000));
                         }));
        all.emplace_back("enhanced, a clip of 3 000 rectangles", Recorded([](TCanvas& c) {
                             std::vector<TRect> rects;
                             for (const TPoint& p : ScatteredPoints(3000, -1000, 3000))
                                 rects.push_back(Rect(p.X, p.Y, p.X + 3, p.Y + 2));
                             const TRegion clip = TRegion::Union(rects);
                             c.SelectClipRgn(&clip);
                             c.Brush().SetColor(clRed);
                             for (Integer i = 0; i < 100; ++i) c.Ellipse(-10 + i, -10, 210, 160 - i);
                         }));
        all.emplace_back("enhanced, a pen 30 wide along a path of 20 000 segments, stroked and filled",
                         WidePenPathPicture(ScatteredPoints(20001, -20, 220)));
        all.emplace_back("enhanced, a pen 30 wide along a path of 20 000 short segments, stroked and filled",
                         WidePenPathPicture(Walk(20001, 3)));
        all.emplace_back("enhanced, 20 000 triangles", Recorded([](TCanvas& c) {
                             const std::vector<TPoint> corners = ScatteredPoints(60000, 0, 200);
                             c.Brush().SetColor(clYellow);
                             for (size_t i = 0; i < corners.size(); i += 3)
                                 c.Polygon({corners[i], corners[i + 1], corners[i + 2]});
                         }));
        all.emplace_back("enhanced, 2 000 clip regions of 16 rectangles, a polygon after each", Recorded([](TCanvas& c) {
                             const std::vector<TPoint> places = ScatteredPoints(2000 * 22, -20, 220);
                             c.Brush().SetColor(clFuchsia);
                             for (size_t i = 0; i < places.size(); i += 22) {
                                 std::vector<TRect> rects;
                                 for (size_t k = i; k < i + 16; ++k)
                                     rects.push_back(Rect(places[k].X, places[k].Y, places[k].X + 30, places[k].Y + 20));
                                 const TRegion clip = TRegion::Union(rects);
                                 c.SelectClipRgn(&clip);
                                 c.Polygon(std::vector<TPoint>(places.begin() + i + 16, places.begin() + i + 22));
                             }
                         }));
        all.emplace_back("enhanced, 8 000 lines under changing ROP2", Recorded([](TCanvas& c) {
                             const std::vector<TPoint> ends = ScatteredPoints(16000, -20, 220);
                             for (size_t i = 0; i < ends.size(); i += 2) {
                                 c.SetROP2(Integer(i / 2 % 16) + 1);
                                 c.Pen().SetColor(TColor(i * 7919 % 0xFFFFFF));
                                 c.MoveTo(ends[i].X, ends[i].Y);
                                 c.LineTo(ends[i + 1].X, ends[i + 1].Y);
                             }
                         }));
        all.emplace_back("enhanced, 2 000 bitmaps stretched under raster operations", Recorded([](TCanvas& c) {
                             TBitmap tile(8, 8);
                             for (Integer y = 0; y < 8; ++y)
                                 for (Integer x = 0; x < 8; ++x) tile.Canvas().SetPixel(x, y, TColor((x * 37 + y * 91) * 2654435761u % 0xFFFFFF));
                             const Cardinal rops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE,
                                                      MERGECOPY, MERGEPAINT, PATPAINT, 0x00B8074A};
                             const std::vector<TPoint> corners = ScatteredPoints(4000, -20, 220);
                             c.Brush().SetStyle(TBrushStyle::bsDiagCross);
                             c.Brush().SetColor(clNavy);
                             for (size_t i = 0; i < corners.size(); i += 2)
                                 c.StretchBlt(Rect(corners[i].X, corners[i].Y, corners[i + 1].X, corners[i + 1].Y), tile,
                                              Rect(0, 0, 8, 8), rops[i / 2 % std::size(rops)]);
                         }));
        all.emplace_back("enhanced, 1 000 texts", Recorded([](TCanvas& c) {
                             const std::vector<TPoint> places = ScatteredPoints(1000, -100, 300);
                             for (size_t i = 0; i < places.size(); ++i) {
                                 c.Font().SetHeight(-Integer(8 + i * 37 % 100));
                                 c.Font().SetOrientation(Integer(i % 8) * 450);
                                 c.TextOut(places[i].X, places[i].Y, "Stability of the dam " + IntToStr(Integer(i)));
                             }
                         }));
        std::vector<U_POINT16> line;
        for (const TPoint& p : ScatteredPoints(1000, -30000, 30000)) line.push_back({int16_t(p.X), int16_t(p.Y)});
        all.emplace_back("Windows, a pen 32 767 wide in a window of 200 along 1 000 points",
                         InAWindow({U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 32767, colorref_set(0, 0, 128))),
                                          U_WMRSELECTOBJECT_set(0), U_WMRPOLYLINE_set(uint16_t(line.size()), line.data())},
                                         1));
        std::vector<char*> holes;
        for (const TPoint& p : ScatteredPoints(3000, -50, 250)) {
            holes.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{int16_t(p.X), int16_t(p.Y), int16_t(p.X + 2), int16_t(p.Y + 1)}));
            holes.push_back(U_WMRLINETO_set(U_POINT16{int16_t(p.Y), int16_t(p.X)}));
        }
        all.emplace_back("Windows, 3 000 rectangles out of the clip, a line after each", InAWindow(holes, 0));
        all.emplace_back("enhanced, 3 000 rectangles out of the clip, a line after each", Recorded([](TCanvas& c) {
                             for (const TPoint& p : ScatteredPoints(3000, -50, 250)) {
                                 c.ExcludeClipRect(p.X, p.Y, p.X + 2, p.Y + 1);
                                 c.LineTo(p.Y, p.X);
                             }
                         }));
        char face[] = "Arial";
        U_FONT* font = U_FONT_set(-60, 0, 300, 300, 700, 1, 0, 0, 0, 0, 0, 0, 0, face);
        std::vector<char*> texts = {U_WMRCREATEFONTINDIRECT_set(font), U_WMRSELECTOBJECT_set(0)};
        std::free(font);
        char words[] = "Stability of the dam";
        std::vector<int16_t> advances(sizeof words - 1, 9);
        for (const TPoint& p : ScatteredPoints(1000, -100, 300))
            texts.push_back(U_WMREXTTEXTOUT_set(U_POINT16{int16_t(p.X), int16_t(p.Y)}, int16_t(sizeof words - 1), 0, words,
                                                advances.data(), U_RECT16{0, 0, 0, 0}));
        all.emplace_back("Windows, 1 000 turned texts given their advances", InAWindow(texts, 1));
        // clips cut into grids of strips, and saved states by the thousand after them
        std::vector<char*> grid{U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC), U_WMRSETWINDOWEXT_set(U_POINT16{30000, 30000})};
        std::vector<char*> strips;
        for (int16_t i = 0; i < 1500; ++i) {
            grid.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{int16_t(i * 20), 0, int16_t(i * 20 + 10), 30000}));
            grid.push_back(U_WMREXCLUDECLIPRECT_set(U_RECT16{0, int16_t(i * 20), 30000, int16_t(i * 20 + 10)}));
            strips.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{i % 100 * 2, 0, i % 100 * 2 + 1, 150}));
            strips.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{0, i % 75 * 2, 200, i % 75 * 2 + 1}));
        }
        grid.push_back(U_WMRRECTANGLE_set(U_RECT16{0, 0, 30000, 30000}));
        strips.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 200, 150}));
        std::vector<char*> gridSaved;
        for (char* r : grid) {
            const size_t size = U_wmr_size(reinterpret_cast<U_METARECORD*>(r));
            gridSaved.push_back(static_cast<char*>(std::memcpy(std::malloc(size), r, size)));
        }
        for (int i = 0; i < 10000; ++i) gridSaved.push_back(U_WMRSAVEDC_set());
        std::vector<char*> saves;
        for (int i = 0; i < 130000; ++i) saves.push_back(U_EMRSAVEDC_set());
        all.emplace_back("Windows, 1 500 strips each way out of the clip of a window 30 000 wide", WindowsMetafile(grid, 0));
        all.emplace_back("Windows, the same strips, then 10 000 saved states", WindowsMetafile(gridSaved, 0));
        all.emplace_back("enhanced, 3 000 strips a pixel apart out of the clip", EnhancedMetafile(strips, 200, 150));
        all.emplace_back("enhanced, 130 000 saved states", EnhancedMetafile(saves, 200, 150));
        // a megabyte of clip records: strips a pixel apart each way, then the pieces they leave
        // taken out one by one, over and over; and 9 000 pixels put back into a clip of 7 500
        // holes, one at a time, each taken out again
        std::vector<char*> pieces, back;
        for (int32_t x = 0; x < 200; x += 2) pieces.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x, 0, x + 1, 150}));
        for (int32_t y = 0; y < 150; y += 2) pieces.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{0, y, 200, y + 1}));
        for (int32_t x = 0; x < 200; x += 2)
            for (int32_t y = 0; y < 150; y += 2) back.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x, y, x + 1, y + 1}));
        for (size_t i = 0; pieces.size() < 43000; ++i) {
            const int32_t x = int32_t(i * 2 % 200) + 1, y = int32_t(i * 2 / 200 % 150) + 1;
            pieces.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x, y, x + 1, y + 1}));
            if (back.size() < 7500 + 2 * 9000) {
                U_RECTL pixel{x - 1, y - 1, x, y};
                PU_RGNDATA region = rgndata_set(rgndataheader_set(1, pixel), &pixel);
                back.push_back(U_EMREXTSELECTCLIPRGN_set(U_RGN_OR, region));
                back.push_back(U_EMREXCLUDECLIPRECT_set(U_RECTL{x - 1, y - 1, x, y}));
                std::free(region);
            }
        }
        pieces.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 200, 150}));
        back.push_back(U_EMRRECTANGLE_set(U_RECTL{0, 0, 200, 150}));
        all.emplace_back("enhanced, a megabyte of rectangles out of the clip", EnhancedMetafile(pieces, 200, 150));
        all.emplace_back("enhanced, pixels put back one at a time into a clip of 7 500 holes and taken out again", EnhancedMetafile(back, 200, 150));
        const auto [enhancedSaved, windowsSaved] = SavedClipPictures(10000);
        all.emplace_back("enhanced, 400 x 300, 10 000 saved states each taking a pixel out of a clip cut by strips", enhancedSaved);
        all.emplace_back("Windows, 400 x 300, 10 000 saved states each taking a pixel out of a clip cut by strips", windowsSaved);
        all.emplace_back("enhanced, 400 x 300, a clip region of 20 000 crossing strips over the picture", CrossingStripsPicture(0));
        all.emplace_back("enhanced, 400 x 300, a clip region of 20 000 crossing strips far from the picture",
                         CrossingStripsPicture(1000000));
        // clips intersected with rectangles, pictures at their own size
        all.emplace_back("enhanced, 1920 x 1080, a grid of holes intersected 539 times, a pixel less each time",
                         GridClipPicture(1920, 1080, 2, 539, 0));
        all.emplace_back("enhanced, 4000 x 3000, a grid of holes intersected 1 499 times, a pixel less each time",
                         GridClipPicture(4000, 3000, 2, 1499, 0));
        all.emplace_back("enhanced, 400 x 300, a grid of holes intersected 40 000 times with the whole picture",
                         GridClipPicture(400, 300, 2, 0, 40000));
        all.emplace_back("Windows, 400 x 300, 11 000 times the clip intersected with the picture and a strip down or across taken out",
                         IntersectAndExcludePicture(11000));
        all.emplace_back("enhanced, 4000 x 3000, a clip region of 3 500 crossing strips", GridClipPicture(4000, 3000, 2, 0, 0));
        // figures that cost the pixels they cover, each beside a picture of nothing of its size
        all.emplace_back("enhanced, 400 x 300, nothing", EnhancedMetafile({}, 400, 300));
        all.emplace_back("enhanced, 400 x 300, 2 000 rectangles filled red", FilledRectanglesPicture(2000));
        all.emplace_back("Windows, 400 x 300, 3 000 lines of a dashed pen 32 767 wide", WideDashedLinesPicture(3000));
        all.emplace_back("enhanced, 4000 x 3000, nothing", EnhancedMetafile({}, 4000, 3000));
        all.emplace_back("enhanced, 4000 x 3000, 40 rectangles outlined, the first the picture's size", OutlinedRectanglesPicture(40));
        all.emplace_back("enhanced, 4000 x 3000, 50 rounded rectangles, the first the picture's size", RoundedRectanglesPicture(50));
        all.emplace_back("enhanced, 4000 x 3000, 8 saved states each taking 3 500 crossing strips into the clip by exclusive or",
                         ExclusiveOrSavedClipsPicture(8));
        all.emplace_back("enhanced, 4000 x 3000, 10 bitmaps stretched over the picture through 3 500 crossing strips",
                         StripClippedBitmapsPicture(10));
        all.emplace_back("enhanced, 20 000 triangles of a pen 20 wide", WidePenTrianglesPicture(20000));
        // pattern brushes: two of 64 x 64 selected in turn, and one larger than any picture
        all.emplace_back("Windows, 400 x 300, two pattern brushes of 64 x 64 selected in turn 20 000 times",
                         AlternatingPatternsPicture(20000));
        all.emplace_back("Windows, 400 x 300, a pattern brush of a Bitmap16 of 32 752 x 2 048",
                         Bitmap16PatternPicture(32752, 2048));
        // hatches selected in turn, and a monochrome DIB pattern as large as a picture may be
        all.emplace_back("Windows, 400 x 300, six hatches in two colours selected in turn 20 000 times, opaque and transparent",
                         AlternatingHatchesPicture(20000));
        const auto [enhancedMonochrome, windowsMonochrome] = MonochromeDibPatternPictures(4096, 2048);
        all.emplace_back("enhanced, 400 x 300, a pattern brush of a monochrome DIB of 4 096 x 2 048", enhancedMonochrome);
        all.emplace_back("Windows, 400 x 300, a pattern brush of a monochrome DIB of 4 096 x 2 048", windowsMonochrome);
        // two pattern brushes of monochrome DIBs of the same pixels selected in turn, and of others
        all.emplace_back("Windows, 400 x 300, two pattern brushes of the same 512 x 512 bits selected in turn 4 000 times",
                         AlternatingOneBitPatternsPicture(512, 4000, false));
        all.emplace_back("Windows, 400 x 300, two pattern brushes of 512 x 512 bits, the second's inverted, selected in turn 4 000 times",
                         AlternatingOneBitPatternsPicture(512, 4000, true));
        all.emplace_back("Windows, 400 x 300, two pattern brushes of the same 1 024 x 1 024 bits selected in turn 20 000 times",
                         AlternatingOneBitPatternsPicture(1024, 20000, false));
        // a pattern of 2 048 x 2 048 bits in two colours in turn, and three such patterns in turn
        // over a picture a page reaches every cell of
        all.emplace_back("Windows, 400 x 300, a pattern brush of 2 048 x 2 048 bits filling 200 times in navy and red in turn",
                         OneBitPatternInTwoColoursPicture(2048, 200, false));
        all.emplace_back("Windows, 400 x 300, a pattern brush of 2 048 x 2 048 bits filling 200 times on navy and red in turn",
                         OneBitPatternInTwoColoursPicture(2048, 200, true));
        all.emplace_back("Windows, 2 048 x 2 048, three pattern brushes of 2 048 x 2 048 bits selected in turn 30 times",
                         OneBitPatternsInTurnPicture(2048, 3, 30, 2048));
        return all;
    }();
    return inputs;
}

void Read(TMetafile& picture, const std::string& bytes)
{
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    in.SetPosition(0);
    picture.LoadFromStream(in);
}

// The times this thread has waited for another (its voluntary context switches).
long Waits()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Read, shown at its size and stretched on a screen of `size` of one and of two pixels a unit,
// written back.
void ReadShowAndWriteBack(const std::string& bytes, TSize size)
{
    TMetafile picture;
    Read(picture, bytes);
    for (const Integer ratio : {1, 2}) {
        TBitmap screen(size.cx, size.cy);
        screen.SetPixelRatio(ratio);
        screen.Canvas().Draw(0, 0, picture);
        screen.Canvas().StretchDraw(Rect(0, 0, size.cx, size.cy), picture);
    }
    TMemoryStream out;
    picture.SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
}

// Read, shown at its size and stretched on a screen of one and of two pixels a unit, written back;
// with the times it waited for other threads.
void ReadShowAndWriteBackAMetafile(benchmark::State& state)
{
    TestInitialize();
    const auto& [name, bytes] = Inputs()[size_t(state.range(0))];
    state.SetLabel(name);
    const long waited = Waits();
    for (auto _ : state) ReadShowAndWriteBack(bytes, {200, 150});
    state.counters["waits"] = benchmark::Counter(double(Waits() - waited), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReadShowAndWriteBackAMetafile)->DenseRange(0, 22)->Arg(36)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status, in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// The most memory the process held while `run` ran, in MB, beyond what it held before.
double PeakMegabytes(const std::function<void()>& run)
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from what is held now
    const long before = StatusKb("VmRSS:");
    run();
    return double(StatusKb("VmHWM:") - before) / 1024;
}

// `run` on the bytes of the state's picture, named by its label, each time; with the most memory a
// run took.
void RunWithItsPeak(benchmark::State& state, const std::function<void(const std::string&)>& run)
{
    TestInitialize();
    const auto& [name, bytes] = Inputs()[size_t(state.range(0))];
    state.SetLabel(name);
    double peak = 0;
    for (auto _ : state) peak = std::max(peak, PeakMegabytes([&] { run(bytes); }));
    state.counters["peak MB"] = peak;
}

// The 400 x 300 pictures read, shown at their size and stretched on a 400 x 300 screen of one and
// of two pixels a unit, and written back; with the most memory that took.
void ReadShowAt400x300AndWriteBackAMetafile(benchmark::State& state)
{
    RunWithItsPeak(state, [](const std::string& bytes) { ReadShowAndWriteBack(bytes, {400, 300}); });
}
BENCHMARK(ReadShowAt400x300AndWriteBackAMetafile)->DenseRange(19, 22)->DenseRange(37, 44)->Unit(benchmark::kMillisecond);

// Read, shown at its own size on a screen of one pixel a unit, written back; with the most memory
// that took.
void ReadShowAtItsSizeAndWriteBackAMetafile(benchmark::State& state)
{
    RunWithItsPeak(state, [](const std::string& bytes) {
        TMetafile picture;
        Read(picture, bytes);
        TBitmap screen(picture.Width(), picture.Height());
        screen.Canvas().Draw(0, 0, picture);
        TMemoryStream out;
        picture.SaveToStream(out);
        benchmark::DoNotOptimize(out.Size());
    });
}
BENCHMARK(ReadShowAtItsSizeAndWriteBackAMetafile)->DenseRange(23, 35)->Unit(benchmark::kMillisecond);

// Read and recorded at its size onto a metafile canvas, the recording written out; with the most
// memory that took and the recording's size.
void ReadAndRecordAMetafile(benchmark::State& state)
{
    size_t recorded = 0;
    RunWithItsPeak(state, [&](const std::string& bytes) {
        TMetafile picture, recording;
        Read(picture, bytes);
        recording.SetSize(picture.Width(), picture.Height());
        {
            TMetafileCanvas canvas(recording);
            canvas.Draw(0, 0, picture);
        }
        TMemoryStream out;
        recording.SaveToStream(out);
        recorded = size_t(out.Size());
    });
    state.counters["recorded KB"] = double(recorded) / 1024;
}
BENCHMARK(ReadAndRecordAMetafile)
    ->Arg(21)
    ->DenseRange(23, 27)
    ->Arg(31)
    ->DenseRange(34, 35)
    ->DenseRange(37, 44)
    ->Unit(benchmark::kMillisecond);

// Read and printed on a page (into a PDF file of a folder of its own, so that runs at once keep
// apart); with the most memory that took.
void ReadAndPrintAMetafile(benchmark::State& state)
{
    const TempFolder folder;
    const String file = String(folder / "printed.pdf");
    TPrinter printer;
    printer.SetOutputFileName(file);
    RunWithItsPeak(state, [&](const std::string& bytes) {
        TMetafile picture;
        Read(picture, bytes);
        printer.BeginDoc();
        printer.Canvas().StretchDraw(Rect(0, 0, printer.PageWidth(), printer.PageHeight()), picture);
        printer.EndDoc();
    });
    state.counters["PDF KB"] = double(std::filesystem::file_size(file.ToUtf8())) / 1024;
}
BENCHMARK(ReadAndPrintAMetafile)->DenseRange(0, 35)->DenseRange(37, 47)->Unit(benchmark::kMillisecond);

// A job of 40 pages printed into a PDF file, each page filled by a pattern brush of its own of
// 2 048 x 2 048 colours at 12 printer pixels a unit, the pattern made for the page and let go after
// it, as a program prints a picture a page; with the most memory the job took and the file's size.
void PrintPagesOfTheirOwnLargePatterns(benchmark::State& state)
{
    TestInitialize();
    constexpr Integer Pages = 40, Size = 2048, Scale = 12;
    const TempFolder folder;
    const String file = String(folder / "patterns.pdf");
    TPrinter printer;
    printer.SetOutputFileName(file);
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMegabytes([&] {
                            printer.BeginDoc();
                            TCanvas& c = printer.Canvas();
                            for (Integer page = 0; page < Pages; ++page) {
                                if (page > 0) printer.NewPage();
                                TBitmap pattern(Size, Size);
                                for (Integer y = 0; y < Size; ++y) {
                                    Cardinal* row = reinterpret_cast<Cardinal*>(pattern.ScanLine(y));
                                    for (Integer x = 0; x < Size; ++x)
                                        row[x] = (Cardinal(x * 7 + y * 13 + page * 101) * 2654435761u) >> 8;
                                }
                                c.SetPlacement(Scale, Scale, 0, 0);
                                c.Pen().SetStyle(TPenStyle::psClear);
                                c.Brush().SetBitmap(&pattern);
                                c.Rectangle(0, 0, printer.PageWidth() / Scale + 2, printer.PageHeight() / Scale + 2);
                            }
                            printer.EndDoc();
                        }));
    state.counters["peak MB"] = peak;
    state.counters["PDF MB"] = double(std::filesystem::file_size(file.ToUtf8())) / (1 << 20);
}
BENCHMARK(PrintPagesOfTheirOwnLargePatterns)->Unit(benchmark::kMillisecond);

// A bitmap of size x size pixels of random colours from `seed`, or of random bits, which a pattern
// brush paints in the text and background colours.
void PatternBitmap(TBitmap& pattern, Integer size, Cardinal seed, bool monochrome)
{
    pattern.SetPixelFormat(monochrome ? TPixelFormat::pf1bit : TPixelFormat::pf32bit);
    pattern.SetSize(size, size);
    const Integer bytes = monochrome ? (size + 7) / 8 : size * 4;
    for (Integer y = 0; y < size; ++y) {
        Byte* row = pattern.ScanLine(y);
        for (Integer i = 0; i < bytes; ++i) row[i] = Byte((Cardinal(y * bytes + i) + seed) * 2654435761u >> 24);
    }
}

// A job printed into a PDF file at the printer's pixels, its page filled `fills` times in turn by
// squares of a tenth of it along its diagonal with the brushes in turn, `colour` setting the
// canvas's colours before each fill; with the most memory the job took, the address space it
// mapped at its end beyond what the process mapped before, and the file's size.  Past 512 fills a
// page's fills go to its image.
void PrintSquaresInTurn(benchmark::State& state, const std::vector<TBrush>& brushes, Integer fills,
                        const std::function<void(TCanvas&, Integer)>& colour)
{
    TestInitialize();
    const TempFolder folder;
    const String file = String(folder / "patterns.pdf");
    TPrinter printer;
    printer.SetOutputFileName(file);
    double peak = 0, mapped = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMegabytes([&] {
                            const long before = StatusKb("VmSize:");
                            printer.BeginDoc();
                            TCanvas& c = printer.Canvas();
                            c.Pen().SetStyle(TPenStyle::psClear);
                            c.SetTextColor(clNavy);
                            c.SetBkColor(clWhite);
                            const Integer side = printer.PageWidth() / 10;
                            for (Integer i = 0; i < fills; ++i) {
                                c.Brush().Assign(brushes[size_t(i) % brushes.size()]);
                                colour(c, i);
                                const Integer at = i % 10 * side;
                                c.Rectangle(at, at, at + side, at + side);
                            }
                            mapped = std::max(mapped, double(StatusKb("VmSize:") - before) / 1024);
                            printer.EndDoc();
                        }));
    state.counters["peak MB"] = peak;
    state.counters["mapped MB"] = mapped;
    state.counters["PDF MB"] = double(std::filesystem::file_size(file.ToUtf8())) / (1 << 20);
}

// Pattern brushes of size x size pixels, each made once and selected in turn: `patterns` of
// colours of their own (way 0), or one of random bits, painted in navy on white (way 1), in navy
// and in red in turn on white (2), in navy on yellow and on red in turn (3), in five colours in
// turn on white (4).
void PrintPatternFillsInTurn(benchmark::State& state)
{
    const Integer patterns = Integer(state.range(0)), size = Integer(state.range(1)), fills = Integer(state.range(2));
    const int64_t way = state.range(3);
    std::vector<TBrush> brushes(static_cast<size_t>(patterns));
    for (Integer i = 0; i < patterns; ++i) {
        TBitmap pattern;
        PatternBitmap(pattern, size, Cardinal(i) * 101, way > 0);
        brushes[size_t(i)].SetBitmap(&pattern);
    }
    PrintSquaresInTurn(state, brushes, fills, [way](TCanvas& c, Integer i) {
        if (way == 2) c.SetTextColor(i % 2 ? clRed : clNavy);
        if (way == 4) c.SetTextColor(std::array{clNavy, clRed, clGreen, clMaroon, clPurple}[size_t(i % 5)]);
        if (way == 3) c.SetBkColor(i % 2 ? clRed : clYellow);
    });
}
BENCHMARK(PrintPatternFillsInTurn)
    ->Args({1, 2048, 100, 1})
    ->Args({1, 2048, 100, 2})
    ->Args({1, 2048, 100, 3})
    ->Args({2, 2048, 30, 0})
    ->Args({3, 2048, 30, 0})
    ->Args({4, 2048, 30, 0})
    ->Args({5, 2048, 30, 0})
    ->Args({9, 1024, 300, 0})
    ->Args({16, 1024, 300, 0})
    ->Args({17, 1024, 300, 0})
    ->Args({1, 2048, 1000, 1})
    ->Args({1, 2048, 1000, 4})
    // as many large patterns as the job holds, one more, and many more, on the page's vectors and
    // past them in its image
    ->Args({4, 2048, 40, 0})
    ->Args({5, 2048, 40, 0})
    ->Args({4, 2048, 1000, 0})
    ->Args({5, 2048, 1000, 0})
    ->Args({26, 2048, 1000, 0})
    ->Args({28, 2048, 56, 0})
    ->Args({67, 2048, 200, 0})
    ->Args({68, 2048, 200, 0})
    ->Args({79, 1024, 300, 0})
    ->Args({80, 1024, 300, 0})
    ->Unit(benchmark::kMillisecond);

// A pattern of size x size random bits painted in navy on `backgrounds` colours in turn.
void PrintOneBitPatternOnBackgroundsInTurn(benchmark::State& state)
{
    const Integer backgrounds = Integer(state.range(0)), size = Integer(state.range(1)), fills = Integer(state.range(2));
    std::vector<TBrush> brushes(1);
    TBitmap pattern;
    PatternBitmap(pattern, size, 0, true);
    brushes[0].SetBitmap(&pattern);
    PrintSquaresInTurn(state, brushes, fills,
                       [backgrounds](TCanvas& c, Integer i) { c.SetBkColor(TColor(0x404040 + 0x010203 * Cardinal(i % backgrounds))); });
}
BENCHMARK(PrintOneBitPatternOnBackgroundsInTurn)
    ->Args({2, 4096, 1000})
    ->Args({32, 4096, 1000})
    ->Args({33, 4096, 1000})
    ->Unit(benchmark::kMillisecond);

// A job printed into a PDF file whose page is filled `fills` times by pattern brushes of 2 x 2
// colours each of its own, a square of 8 x 8 printer pixels each, as a program prints a picture
// of many small patterns; with the most memory the job took.
void PrintSmallPatternsOfTheirOwn(benchmark::State& state)
{
    TestInitialize();
    const Integer fills = Integer(state.range(0));
    const TempFolder folder;
    TPrinter printer;
    printer.SetOutputFileName(String(folder / "patterns.pdf"));
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMegabytes([&] {
                            printer.BeginDoc();
                            TCanvas& c = printer.Canvas();
                            c.Pen().SetStyle(TPenStyle::psClear);
                            const Integer across = printer.PageWidth() / 8;
                            for (Integer i = 0; i < fills; ++i) {
                                TBitmap pattern(2, 2);
                                for (Integer p = 0; p < 4; ++p) pattern.Canvas().SetPixel(p % 2, p / 2, TColor((i * 4 + p) & 0xFFFFFF));
                                c.Brush().SetBitmap(&pattern);
                                const Integer x = i % across * 8, y = i / across % (printer.PageHeight() / 8) * 8;
                                c.FillRect(Rect(x, y, x + 8, y + 8));
                            }
                            printer.EndDoc();
                        }));
    state.counters["peak MB"] = peak;
}
BENCHMARK(PrintSmallPatternsOfTheirOwn)->Arg(400000)->Unit(benchmark::kMillisecond);

// Pictures of 4000 x 3000 pixels, each record asking for far more than the pixels it covers,
// read and drawn at their size.
const std::vector<std::pair<const char*, std::string>>& LargeInputs()
{
    static const std::vector<std::pair<const char*, std::string>> inputs = {
        {"Windows, a table of 65 535 objects, 100 000 palettes made", AnnouncedObjectsPicture(100000)},
        {"enhanced, a pie the picture's size", WholePictureCurve(U_EMR_PIE)},
        {"enhanced, a chord the picture's size", WholePictureCurve(U_EMR_CHORD)},
        {"Windows, a pie the picture's size", WholePicturePie()},
        {"enhanced, a pie the picture's size, a pen 1 000 wide", WholePictureCurve(U_EMR_PIE, 1000)},
        {"enhanced, an ellipse the picture's size", WholePictureCurve(U_EMR_ELLIPSE)},
        {"enhanced, 100 texts in a font 10^6 high", HugeTextsPicture(100, 1000000, {4000, 3000})},
        {"enhanced, 100 texts in a font -10^4 high", HugeTextsPicture(100, -10000, {4000, 3000})},
    };
    return inputs;
}

// Read and drawn at its size, 4000 x 3000; with the most memory that took.
void ReadAndDrawAt4000x3000AMetafile(benchmark::State& state)
{
    TestInitialize();
    const auto& [name, bytes] = LargeInputs()[size_t(state.range(0))];
    state.SetLabel(name);
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMegabytes([&] {
                            TMetafile picture;
                            Read(picture, bytes);
                            TBitmap screen(4000, 3000);
                            screen.Canvas().Draw(0, 0, picture);
                        }));
    state.counters["peak MB"] = peak;
}
BENCHMARK(ReadAndDrawAt4000x3000AMetafile)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
