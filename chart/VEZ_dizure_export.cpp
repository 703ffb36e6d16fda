// Chart exports: the clipboard (bitmap and enhanced metafile), caller's bitmaps, bitmap and
// metafile files, and printing as a job of its own or into the caller's open job.  Every
// export may draw black on white; none draws the mouse trace.
#include <functional>

#include "chart/VEZ_dizure.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Printers.h"
#include "platform/graphics/Regions.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Painting is held off for the export (the field itself, so nothing repaints meanwhile), and the
// chart's bitmap is drawn at one pixel per pixel: an export is the picture of the control's size
// (`exporting`: not only of the part a window shows) on a dense screen too, drawn for that size
// rather than shrunk.  The chart's bitmap gets back the picture it held, at its own pixels, so
// that crosshairs moved afterwards show the chart as it was.
class TExportFrame {
public:
    // Everything but the flag is held by reference, so the chart must outlive the frame; each
    // export creates it first, as a local, and drawing happens while it lives. Frames must not
    // nest: an inner one would clear FExporting while the outer still draws, and would save the
    // black and white colours as if they were the chart's own.
    TExportFrame(bool& suppress, bool& exporting, TBitmap& chart, std::function<void(bool)> blackWhite, bool BlkWhite)
        : FSuppress(suppress), FSaved(suppress), FExporting(exporting), FChart(chart), FBlackWhite(std::move(blackWhite)),
          FOn(BlkWhite)
    {
        // The copy has to be taken before the pixel ratio changes, as the ratio belongs to what is
        // put back later.
        FShown.Assign(chart);
        FSuppress = FExporting = true;
        FChart.SetPixelRatio(1);
        if (FOn) FBlackWhite(true);
    }
    // Runs on an exception as well, so a failed export also gives back colours and picture.
    // Suppression is lifted last: whatever the returning colours set off still finds painting
    // held.
    ~TExportFrame()
    {
        if (FOn) FBlackWhite(false);
        FChart.Assign(FShown);
        FExporting = false;
        FSuppress = FSaved;
    }

private:
    bool& FSuppress;
    // The value found on entry, since the caller may already have held painting off; it is put
    // back instead of a plain false.
    bool FSaved;
    bool& FExporting;
    TBitmap& FChart;
    TBitmap FShown;
    std::function<void(bool)> FBlackWhite;
    bool FOn;
};

// FName whole, with the extension added where it does not end in it (in any letter case): a name
// chosen keeps its dots ("Joint 3 v1.2" gives "Joint 3 v1.2.bmp").
String ExportFileName(const String& FName, const String& ext)
{
    // The test looks at the last extension only: "plot.BMP" stays as it is for ".bmp", while
    // "plot.emf" asked for as ".wmf" becomes "plot.emf.wmf".
    return SameText(ExtractFileExt(FName), ext) ? FName : FName + ext;
}

void NewBitmap(TBitmap& bmp, Integer width, Integer height)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetPixelRatio(1);
    bmp.SetSize(width, height);
}

}  // namespace

// Points the 32 axis controls, X and Y of 16 layers, at a canvas. They keep that canvas until told
// otherwise, so whoever sends them to a metafile or printer must send them back to the canvas of
// FChartBmp afterwards.
void TCustomDIzure::AxesDrawOn(TCanvas& canvas)
{
    for (Integer L = 1; L <= 16; ++L) {
        AxisControl(L, true).UseForeignCanvas(&canvas, 0, 0);
        AxisControl(L, false).UseForeignCanvas(&canvas, 0, 0);
    }
}

// Works as a pair: `true` saves the present colours in ColBak and then overrides them, `false`
// writes the saved ones back. A second `true` in between would save black and white and lose the
// real colours. Item colours are not touched here; the renderers get their own BlkWhite flag for
// those.
void TCustomDIzure::SetBlackAndWhite(bool on)
{
    if (on) {
        ColBak.Window = FWindColor;
        ColBak.Frame = FChartFrameColor;
        ColBak.Chart = FChartColor;
        ColBak.Font = Font().Color();
        ColBak.Shadow = FShadowColor;
        ColBak.ShadowBgnd = RcShadowBakCol;
        for (Integer L = 1; L <= 16; ++L) {
            ColBak.ScalesX[L] = FScalePropsX[L]->FColorScale;
            ColBak.ScalesY[L] = FScalePropsY[L]->FColorScale;
            ColBak.SclFontX[L] = FScalePropsX[L]->FFont->Color();
            ColBak.SclFontY[L] = FScalePropsY[L]->FFont->Color();
        }
    }
    FWindColor = on ? clWhite : ColBak.Window;
    FChartColor = on ? clWhite : ColBak.Chart;
    FChartFrameColor = on ? clBlack : ColBak.Frame;
    Font().SetColor(on ? clBlack : ColBak.Font);
    // The shadow is the one colour that becomes neither black nor white.
    FShadowColor = on ? TColor(12632256) : ColBak.Shadow;
    RcShadowBakCol = on ? clWhite : ColBak.ShadowBgnd;
    for (Integer L = 1; L <= 16; ++L) {
        TScaleProps& px = *FScalePropsX[L];
        TScaleProps& py = *FScalePropsY[L];
        // The change handlers are taken off while both fonts change colour, so they do not fire in
        // the middle of the switch; SyncScaleWithProps then runs once for the layer, with the
        // scale and font colours already set.
        const auto fx = px.FFont->OnChange, fy = py.FFont->OnChange;
        px.FFont->OnChange = nullptr;
        py.FFont->OnChange = nullptr;
        px.FColorScale = on ? clBlack : ColBak.ScalesX[L];
        py.FColorScale = on ? clBlack : ColBak.ScalesY[L];
        px.FFont->SetColor(on ? clBlack : ColBak.SclFontX[L]);
        py.FFont->SetColor(on ? clBlack : ColBak.SclFontY[L]);
        px.FFont->OnChange = fx;
        py.FFont->OnChange = fy;
        SyncScaleWithProps(L);
    }
}

// Draws the data area into bmp, which is given a new format and size here. Drawing is shifted by
// the negated origin, so point o of the data area lands on pixel (0, 0): with o = (5, 3), what
// lies at (25, 13) appears at (20, 10).
void TCustomDIzure::RenderDataAreaOnly(TBitmap& bmp, bool BlkWhite, bool IncludeCrossHairs)
{
    // Must come first, as the size of bmp is read from FGrafBmp.
    ResizeGrafBmp();
    NewBitmap(bmp, FGrafBmp.Width(), FGrafBmp.Height());
    const TPoint o = GrafOrigin();
    PaintChartBackground(bmp.Canvas(), -o.X, o.Y + bmp.Height(), o.X + bmp.Width(), -o.Y);
    RenderItemsToBitmap(bmp, -o.X, 0, BlkWhite, -o.Y);
    // The crosshairs are given the place of this bitmap within the whole control, the same one at
    // which RenderWholeControl pastes it.
    if (IncludeCrossHairs) DrawCrossHairs(RcLRim + o.X, RcTRim + o.Y, bmp);
}

// Leaves the picture in FChartBmp: first the frame, then the data area pasted over it. Callers
// must take it from there before their TExportFrame ends, because that puts the former picture
// back.
void TCustomDIzure::RenderWholeControl(bool BlkWhite, bool IncludeCrossHairs)
{
    DrawChartFrame(FChartBmp.Canvas());
    TBitmap area;
    RenderDataAreaOnly(area, BlkWhite, IncludeCrossHairs);
    FChartBmp.Canvas().Draw(RcLRim + GrafOrigin().X, RcTRim + GrafOrigin().Y, area);
}

void TCustomDIzure::CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    RenderWholeControl(BlkWhite, IncludeCrossHairs);
    Clipboard().Assign(&FChartBmp);
}

void TCustomDIzure::CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    TBitmap area;
    RenderDataAreaOnly(area, BlkWhite, IncludeCrossHairs);
    Clipboard().Assign(&area);
}

// A null bitmap is ignored before anything is changed. Otherwise the caller's bitmap is sized anew
// and its former contents are lost.
void TCustomDIzure::CopyToBitmap(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs)
{
    if (!ABitmap) return;
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    RenderWholeControl(BlkWhite, IncludeCrossHairs);
    NewBitmap(*ABitmap, FChartBmp.Width(), FChartBmp.Height());
    ABitmap->Canvas().Draw(0, 0, FChartBmp);
}

void TCustomDIzure::CopyToBitmapDAOnly(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs)
{
    if (!ABitmap) return;
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    RenderDataAreaOnly(*ABitmap, BlkWhite, IncludeCrossHairs);
}

void TCustomDIzure::CopyToBMP(const String& FName, bool BlkWhite)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    RenderWholeControl(BlkWhite, false);
    FChartBmp.SaveToFile(ExportFileName(FName, ".bmp"));
}

// The whole chart recorded into an enhanced metafile, one logical unit per screen pixel.
void TCustomDIzure::RenderMetafile(TMetafile& mf, bool BlkWhite, bool forClipboard)
{
    {
        // The inner block matters: the recording reaches mf only when the metafile canvas is
        // destroyed, which must happen before a caller saves or copies mf.
        TMetafileCanvas cv(mf);
        const HDC dc = cv.Handle();
        const Integer X = GetDeviceCaps(dc, LOGPIXELSX), Y = GetDeviceCaps(dc, LOGPIXELSY);
        const Integer P = 96;
        SetMapMode(dc, MM_ISOTROPIC);
        // 96 logical units are mapped to one inch of the device, so at 120 dpi one chart pixel
        // covers 1.25 device pixels. In isotropic mode the window extent has to be set before the
        // viewport extent.
        SetWindowExtEx(dc, P, P, nullptr);
        SetViewportExtEx(dc, X, Y, nullptr);
        AxesDrawOn(cv);
        DrawChartFrame(cv);
        PaintChartBackground(cv, RcLRim, DataAreaSize().cy, DataAreaSize().cx, RcTRim);
        cv.Pen().SetColor(clBlack);
        cv.MoveTo(FWidth, FHeight);
        cv.LineTo(FWidth, FHeight);
        // A file is clipped one pixel tighter at the right and bottom than a clipboard picture.
        const Integer extra = forClipboard ? 0 : 1;
        const Integer right = FWidth - RcRRim - F3DRim - extra, bottom = FHeight - RcBRim - F3DRim - extra;
        // Clip regions are measured in device units and ignore the mapping above, so the rims are
        // converted by hand: a left rim of 40 at 120 dpi gives 40 * 120 / 96 = 50.
        const HRGN rgn = CreateRectRgn(Round(double(X) * RcLRim / P), Round(double(Y) * RcTRim / P),
                                       Round(double(X) * right / P), Round(double(Y) * bottom / P));
        SelectClipRgn(dc, rgn);
        RenderItems(cv, RcLRim, 0, BlkWhite, RcTRim);
        SelectClipRgn(dc, nullptr);
        // SelectClipRgn works with a copy of the region, so the handle is still ours to delete.
        DeleteObject(rgn);
    }
    // The metafile canvas is gone by now; the axes must not keep pointing at it.
    AxesDrawOn(FChartBmp.Canvas());
}

void TCustomDIzure::CopyToWMF(const String& FName, bool BlkWhite)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    TMetafile mf;
    RenderMetafile(mf, BlkWhite, false);
    mf.SaveToFile(ExportFileName(FName, ".wmf"));
}

void TCustomDIzure::CopyToClipboardWMF(bool BlkWhite)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    TMetafile mf;
    RenderMetafile(mf, BlkWhite, true);
    Clipboard().Assign(&mf);
}

// The chart on a printer canvas at (originX, originY), one screen pixel = ScaleF / 96 inch.
void TCustomDIzure::PrintOnCanvas(TCanvas& canvas, Integer originX, Integer originY, double ScaleF, bool BlkWhite)
{
    // Leaves the mapping and the axes set for this canvas; both callers return the axes to
    // FChartBmp themselves.
    const HDC dc = canvas.Handle();
    const Integer X = GetDeviceCaps(dc, LOGPIXELSX), Y = GetDeviceCaps(dc, LOGPIXELSY);
    const Integer P = 96;
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, P, P, nullptr);
    // The scale goes into the mapping alone, so the drawing below uses plain chart pixels. At 600
    // dpi and ScaleF 2, 96 units span 1200 dots, or 12.5 dots a pixel.
    SetViewportExtEx(dc, Round(ScaleF * X), Round(ScaleF * Y), nullptr);
    SetViewportOrgEx(dc, originX, originY, nullptr);
    AxesDrawOn(canvas);
    DrawChartFrame(canvas);
    PaintChartBackground(canvas, RcLRim, DataAreaSize().cy, DataAreaSize().cx, RcTRim);
    // Again in device units, so scale and origin are applied by hand: originX 300, a rim of 40,
    // 600 dpi and ScaleF 1 give 300 + 250 = 550.
    const HRGN rgn = CreateRectRgn(originX + Round(ScaleF * X * RcLRim / P), originY + Round(ScaleF * Y * RcTRim / P),
                                   originX + Round(ScaleF * X * (FWidth - RcRRim - F3DRim - 1) / P),
                                   originY + Round(ScaleF * Y * (FHeight - RcBRim - F3DRim - 1) / P));
    SelectClipRgn(dc, rgn);
    RenderItems(canvas, RcLRim, 0, BlkWhite, RcTRim);
    SelectClipRgn(dc, nullptr);
    DeleteObject(rgn);
}

void TCustomDIzure::PrintIt(double ScaleF, bool BlkWhite)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    TPrinter& prn = Printer();
    prn.SetTitle(FCaption.IsEmpty() ? Name() : FCaption);
    prn.BeginDoc();
    TCanvas& canvas = prn.Canvas();
    const HDC dc = canvas.Handle();
    const Integer X = GetDeviceCaps(dc, LOGPIXELSX), Y = GetDeviceCaps(dc, LOGPIXELSY);
    const Integer W = GetDeviceCaps(dc, PHYSICALWIDTH);
    // Centres the chart across the paper width: 4960 dots of paper and a chart of 400 pixels at
    // 600 dpi (2500 dots) leave a margin of 1230. A chart wider than the paper starts at 0. Its
    // top is half an inch down, Y / 2.
    const Integer m = Max(0, (W - static_cast<Integer>(Round(X * ScaleF * FWidth / 96))) / 2);
    try {
        PrintOnCanvas(canvas, m, Y / 2, ScaleF, BlkWhite);
    } catch (...) {
        // a job whose memory ran out has gone already
        if (prn.Printing()) prn.Abort();
        // The axes go back to the chart's bitmap on the failing path too, before the caller sees
        // the exception.
        AxesDrawOn(FChartBmp.Canvas());
        throw;
    }
    prn.EndDoc();
    AxesDrawOn(FChartBmp.Canvas());
}

// The caller must have begun the job. x and y come in as device dots and go out advanced by the
// printed size, so charts can be set side by side: 480 pixels wide at 600 dpi and ScaleF 1 adds
// 3000 to x.
void TCustomDIzure::CopyToOpenPrinter(Integer& x, Integer& y, double ScaleF, bool BlkWhite)
{
    TExportFrame frame(FSuppressPaint, FExporting, FChartBmp, [this](bool on) { SetBlackAndWhite(on); }, BlkWhite);
    TCanvas& canvas = Printer().Canvas();
    const HDC dc = canvas.Handle();
    const TColor brush = canvas.Brush().Color(), pen = canvas.Pen().Color();
    TFont font;
    // A copy is needed, as drawing changes the canvas's font object in place.
    font.Assign(&canvas.Font());
    TPoint origin;
    GetViewportOrgEx(dc, &origin);
    PrintOnCanvas(canvas, x, y, ScaleF, BlkWhite);
    const Integer X = GetDeviceCaps(dc, LOGPIXELSX), Y = GetDeviceCaps(dc, LOGPIXELSY);
    // Equal extents make one unit one printer dot again for the caller's own drawing.
    SetWindowExtEx(dc, 96, 96, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
    SetViewportOrgEx(dc, origin.X, origin.Y, nullptr);
    canvas.Font().Assign(&font);
    canvas.Brush().SetColor(brush);
    canvas.Pen().SetColor(pen);
    AxesDrawOn(FChartBmp.Canvas());
    x += static_cast<Integer>(Round(X * ScaleF * FWidth / 96));
    y += static_cast<Integer>(Round(Y * ScaleF * FHeight / 96));
}
