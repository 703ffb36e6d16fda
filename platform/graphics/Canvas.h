#pragma once
// TCanvas: drawing with pen, brush and font on a paint device, with the device context's state
// (mapping, clipping, background and text settings).  The pixel rules live here and nowhere else:
// right and bottom edges are exclusive, LineTo leaves out its end pixel, polygons fill by the
// alternate rule or the winding one, empty rectangles draw nothing, the raster operations combine
// with the destination exactly, and nothing is antialiased.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "platform/graphics/Backend.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PaintDevice.h"
#include "platform/graphics/Regions.h"

class TGraphic;
class TCanvas;
class TLogicalPalette;
using HDC = TCanvas*;

// Mapping modes, background modes, text alignment.
enum { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
       MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
// The window units per inch of a mapping mode of fixed units (MM_LOMETRIC to MM_TWIPS); 0 for
// the others.
Integer FixedUnitsPerInch(int mapMode);
enum { TRANSPARENT = 1, OPAQUE = 2 };
enum { ALTERNATE = 1, WINDING = 2 };
enum { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8,
       TA_BASELINE = 24 };
// ExtTextOut options.
enum { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
// Ternary raster operations.
constexpr Cardinal SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                   SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                   MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
                   PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                   WHITENESS = 0x00FF0062;
using TCopyMode = Cardinal;
constexpr TCopyMode cmSrcCopy = SRCCOPY, cmSrcPaint = SRCPAINT, cmSrcAnd = SRCAND, cmSrcInvert = SRCINVERT,
                    cmSrcErase = SRCERASE, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmMergeCopy = MERGECOPY, cmMergePaint = MERGEPAINT, cmPatCopy = PATCOPY,
                    cmPatPaint = PATPAINT, cmPatInvert = PATINVERT, cmDstInvert = DSTINVERT,
                    cmBlackness = BLACKNESS, cmWhiteness = WHITENESS;
// Device capabilities.
enum { HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, ASPECTX = 40, ASPECTY = 42,
       ASPECTXY = 44, LOGPIXELSX = 88, LOGPIXELSY = 90,
       PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113 };
// AlphaBlend function: constant alpha in bits 16..23, AC_SRC_ALPHA in bits 24..31.
constexpr Byte AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;
struct BLENDFUNCTION {
    Byte BlendOp = AC_SRC_OVER, BlendFlags = 0, SourceConstantAlpha = 255, AlphaFormat = 0;
};

// tmPitchAndFamily bits: TMPF_TRUETYPE marks an outline font.
enum : Byte { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08 };

struct TTextMetric {
    Integer tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    Integer tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 400, tmOverhang = 0;
    Byte tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(TPaintDevice* device);
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The device drawn on (not owned); none: drawing does nothing.
    TPaintDevice* Device() const { return FDevice; }
    void SetDevice(TPaintDevice* device);
    bool HandleAllocated() const { return FDevice != nullptr; }
    // The device context; realises pen, brush and font into its state as the drawing calls do.
    HDC Handle();
    // Forgets what was realised: the next drawing call sets the background from the brush again.
    void Refresh() { FBrushRealized = FFontRealized = false; }
    // Back to the state of a new canvas on a new device context: mapping, origins, clipping, text
    // and background settings as at first, no saved states, no path, and a new canvas's pen, brush,
    // font (at the font's resolution), pen position and copy mode.
    void Reset();

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { FPenPos = p; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

    // ---- drawing (logical coordinates)
    void MoveTo(Integer x, Integer y);
    void LineTo(Integer x, Integer y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    // Several polygons, `counts` vertices each (two at least), one after another in the points,
    // filled together as one figure by the fill mode and each outlined closed.
    void PolyPolygon(const std::vector<TPoint>& points, const std::vector<Integer>& counts);
    void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
    void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4);
    void Pie(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4);
    void Chord(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4);
    TColor Pixel(Integer x, Integer y);   // clNone outside the device or on a non-raster device
    void SetPixel(Integer x, Integer y, TColor color);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void TextOut(Integer x, Integer y, const String& text);
    void TextRect(const TRect& r, Integer x, Integer y, const String& text);
    TSize TextExtent(const String& text);
    // What the width of a text depends on besides the text: canvases of equal measures give every
    // text the same width.
    struct TTextMeasures {
        TFontSpec Font;   // the font at the device's size
        double Scale;     // device units a logical unit along the text
        int CharExtra;
        bool operator==(const TTextMeasures&) const = default;
    };
    TTextMeasures TextMeasures();
    Integer TextWidth(const String& text);   // TextExtent's cx, the font's height not asked for
    Integer TextHeight(const String& text) { return TextExtent(text).cy; }
    // The width of each leading part of the text: element i is the extent of characters 1..i+1.
    std::vector<Integer> PartialExtents(const String& text);
    void Draw(Integer x, Integer y, TGraphic& graphic);
    void StretchDraw(const TRect& r, TGraphic& graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    TRect ClipRect();   // logical

    // Serialises drawing from several threads.
    void Lock() { FLock.lock(); ++FLockCount; }
    void Unlock() { --FLockCount; FLock.unlock(); }
    bool TryLock();
    Integer LockCount() const { return FLockCount; }

    // ---- device-context state
    int SetMapMode(int mode);
    int GetMapMode() const { return FState.MapMode; }
    TSize SetWindowExt(Integer cx, Integer cy);
    TSize SetViewportExt(Integer cx, Integer cy);
    TPoint SetWindowOrg(Integer x, Integer y);
    TPoint SetViewportOrg(Integer x, Integer y);
    TSize WindowExt() const { return FState.WindowExt; }
    TSize ViewportExt() const { return FState.ViewportExt; }
    TPoint WindowOrg() const { return FState.WindowOrg; }
    TPoint ViewportOrg() const { return FState.ViewportOrg; }
    TPoint LPtoDP(TPoint p) const;
    TPoint DPtoLP(TPoint p) const;
    TRect LPtoDP(const TRect& r) const;   // normalised
    int SetBkMode(int mode);
    int GetBkMode() const { return FState.BkMode; }
    TColor SetBkColor(TColor color);
    TColor GetBkColor() const { return FState.BkColor; }
    TColor SetTextColor(TColor color);
    TColor GetTextColor() const { return FState.TextColor; }
    int SetTextAlign(int align);
    int GetTextAlign() const { return FState.TextAlign; }
    int SetROP2(int r2);   // the pen's mode
    int GetROP2() const;
    // Clipping, in device units as the platform has it.  None: the whole device.  A combining
    // mode that does not exist is refused (ERROR), the clip kept.
    int SelectClipRgn(const TRegion* region);
    int ExtSelectClipRgn(const TRegion* region, int mode);
    int IntersectClipRect(Integer left, Integer top, Integer right, Integer bottom);   // logical
    int ExcludeClipRect(Integer left, Integer top, Integer right, Integer bottom);     // logical
    const std::optional<TRegion>& ClipRegion() const { return FState.Clip; }
    // The device area the canvas may reach at all (a window being painted: its update region),
    // device units; none: the whole device.  It holds whatever the clip region is, SaveDC does
    // not keep it, and selecting no clip region leaves it in place.
    void SetVisibleRegion(const TRegion* region);
    int SetTextCharacterExtra(int extra);   // pixels added after every character
    int GetTextCharacterExtra() const { return FState.CharExtra; }
    int SetStretchBltMode(int mode);        // stretching always takes the nearest pixel
    int GetStretchBltMode() const { return FState.StretchMode; }
    // The rule polygons are filled by: ALTERNATE or WINDING.
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return FState.PolyFillMode; }
    // The logical palette selected (none: the default palette); answers the one selected before.
    TLogicalPalette* SelectPalette(TLogicalPalette* palette);
    TLogicalPalette* SelectedPalette() const { return FState.Palette; }
    // Paths: between BeginPath and EndPath lines, polylines, polygons, rectangles, rounded rectangles
    // and ellipses build figures instead of drawing; StrokePath and FillPath draw them (each figure
    // filled by itself).
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    // Replaces the closed path by the area its stroke with the current pen would cover.
    bool WidenPath();
    // The closed path's inside as a region in device units, by the polygon fill rule; the path is
    // used up.  None while no closed path exists.
    std::optional<TRegion> PathToRegion();
    int SaveDC();
    bool RestoreDC(int saved);   // negative: relative to the latest
    Integer GetDeviceCaps(int index) const;
    TTextMetric GetTextMetrics();

    // ---- handle-level drawing (used by the platform calls in GdiApi.h)
    void ExtTextOut(Integer x, Integer y, int options, const TRect* r, const String& text);
    void FillRectColor(const TRect& r, TColor color);   // no pen, no raster operation
    void PatBlt(const TRect& r, Cardinal rop);
    void InvertRect(const TRect& r) { PatBlt(r, DSTINVERT); }
    // A monochrome source takes the text colour for black and the background colour for white;
    // a monochrome destination turns source pixels of sourceBackground white and others black.
    void StretchBlt(const TRect& dest, const class TBitmap& source, const TRect& sourceRect, Cardinal rop,
                    TColor sourceBackground = clWhite);
    // The bitmap's part stretched into dest, its pixels of `color` replaced by the brush.
    void BrushCopy(const TRect& dest, const class TBitmap& bitmap, const TRect& source, TColor color);
    void AlphaBlend(const TRect& dest, const class TBitmap& source, const TRect& sourceRect, BLENDFUNCTION blend);
    // Pixels of the canvas's raster device in device units (copying from a canvas).
    bool GetPixels(TPixelBuffer& buffer) const { return FDevice && FDevice->GetPixels(buffer); }
    // The device's pixels per device unit along each side (a window surface on a dense screen: 2).
    Integer PixelRatio() const { return FDevice ? FDevice->PixelRatio() : 1; }
    // The buffer pixels of a rectangle in device units.
    TRect ToPixels(const TRect& deviceRect) const;

    // Extra scaling and offset applied after the mapping: a metafile being played places its picture
    // with it, a windowless control painted on its parent's surface its origin.  Saved with SaveDC.
    void SetPlacement(double scaleX, double scaleY, double offsetX, double offsetY);
    struct TPlacement {
        double ScaleX, ScaleY, OffsetX, OffsetY;
    };
    TPlacement Placement() const { return {FState.PlaceSX, FState.PlaceSY, FState.PlaceDX, FState.PlaceDY}; }
    // Runs an operation as the canvas's own calls do (a metafile being played, a device).
    void Execute(const TCanvasOp& op);
    TFontSpec DeviceFont();   // the font scaled to device pixels
    // For a text whose operation gives its advances: where each letter starts, in device units from
    // the reference point along the text (a dense surface's pixels while an operation is drawn on
    // it), then the text's width; empty for a text laid out by its font.  Drawn at another size
    // than the advances were taken at, the letters are the font's, spread to the text's width; a
    // line drawn whole keeps the places its advances give.
    std::vector<Integer> GivenTextLayout(const TCanvasOp& op) const;
    // Whether a text's letters may be drawn one at a time, each as it is drawn alone: those of the
    // scripts below Hebrew (Latin, Greek, Cyrillic, Armenian) but their combining marks.  Letters of
    // the scripts above may take their shapes and places from the letters around them (joined, read
    // right to left, stacked) or stand in two units: their line is drawn whole.
    static bool DrawnLetterByLetter(const String& text);
    // How many times as long as its line in its font a line drawn whole is drawn where its advances
    // are given: the furthest place its `layout` puts a letter against the furthest its font's own
    // places (`own`, its partial widths) put one; 1 where either puts none.  Never so long that
    // its line, `width` pixels long in its font, would reach past the device coordinates.
    static double GivenLineStretch(const std::vector<Integer>& layout, const std::vector<Integer>& own, Integer width);
    Integer DevicePenWidth() const;
    // The units a pen counts its width and its pattern in, in pixels across and down: a picture's
    // pixels where it is played larger than the device's units, else the logical units where the
    // mapping makes them larger (a chart printed in its screen's pixels), else the device's units.
    struct TPenUnits {
        double X = 1, Y = 1;
    };
    TPenUnits PenUnits() const;
    // Whether the pen is no wider than a unit: it is drawn a unit wide, with its pattern.
    bool ThinPen() const;
    // Where the pen lies across its course through a unit `unit` pixels wide, as it lies at one
    // pixel a unit: how far its middle lies from the unit's corner, in pixels.  A thin pen's
    // middle is the unit's (a pen of width zero, narrower, takes the unit's first pixels); a wider
    // one, w units, takes (w - 1) / 2 units before that unit and w / 2 after it.  The screen, its
    // dense forms and the page all lay a pen by this.
    double PenMiddle(double unit) const;
    // Device units per logical unit of the mapping, before the placement.
    double ScaleX() const;
    double ScaleY() const;
    // Device points of logical points, after mapping and placement.
    TPoint ToDevice(TPoint p) const;
    // Where the brush's hatch or pattern bitmap lies over the pixels: each of its cells (a bit of a
    // hatch, a pixel of a bitmap) covers a device unit, from the device's origin, or, along a side
    // the mapping and placement make a logical unit larger (a picture played larger), a logical
    // unit, from the viewport's origin.
    struct TBrushGrid {
        double SX = 1, SY = 1, OX = 0, OY = 0;
        // The cell's column of a pixel's column, and its row of a pixel's row, from the first (a
        // grid placed far beyond the device by a damaged picture counts from as far as it can).
        Int64 Column(Integer x) const { return Cell((x + 0.5 - OX) / SX); }
        Int64 Row(Integer y) const { return Cell((y + 0.5 - OY) / SY); }
        static Int64 Cell(double at) { return static_cast<Int64>(std::clamp(std::floor(at), -0x1p62, 0x1p62)); }
        // Whether a hatch draws its line at a pixel.
        bool Hatched(const Byte* hatch, Integer x, Integer y) const { return hatch[Row(y) & 7] & (0x80 >> (Column(x) & 7)); }
        // The pixels along a row after which `cells` cells repeat; 0 where they take no whole number.
        Integer Period(Integer cells) const;
    };
    TBrushGrid BrushGrid() const;

    class TCoverage;   // the pixels one drawing operation covers (Canvas_internal.h)

    std::function<void()> OnChange;     // after drawing
    std::function<void()> OnChanging;   // before drawing

protected:
    virtual void Changing() { if (OnChanging) OnChanging(); }
    virtual void Changed() { if (OnChange) OnChange(); }
    // A canvas that keeps its state as records (a metafile canvas) learns of each clip region
    // taken as it is taken, in device units (none by RGN_COPY: no clip), and of each state saved
    // and of states restored, `back` of them from the latest.
    virtual void ClipTaken(const TRegion* region, int mode) { (void)region; (void)mode; }
    virtual void StateSaved() {}
    virtual void StatesRestored(int back) { (void)back; }
    // Memory ran out in a call of the canvas, which has given up all it was doing: std::bad_alloc
    // goes on to the caller after this, unless it raises an exception of its own (a printer's
    // canvas fails the job it draws for).
    virtual void MemoryRanOut() {}

private:
    // Runs a call of the canvas (`call`): where memory runs out in it, MemoryRanOut is told once
    // the outermost call has given up, nothing of the calls within it left running.
    template <class TCall>
    decltype(auto) Guarded(const TCall& call)
    {
        if (FCalling) return call();
        FCalling = true;
        struct TLeave {
            bool& Calling;
            ~TLeave() { Calling = false; }
        } leave{FCalling};
        try {
            return call();
        } catch (const std::bad_alloc&) {
            MemoryRanOut();
            throw;
        }
    }
    bool FCalling = false;   // within a call of the canvas
    struct TState {
        int MapMode = MM_TEXT;
        TPoint WindowOrg, ViewportOrg;
        TSize WindowExt{1, 1}, ViewportExt{1, 1};
        int BkMode = OPAQUE;
        TColor BkColor = clWhite;
        TColor TextColor = clBlack;
        int TextAlign = 0;
        int CharExtra = 0;
        int StretchMode = 3;
        int PolyFillMode = ALTERNATE;
        TLogicalPalette* Palette = nullptr;
        std::optional<TRegion> Clip;
        double PlaceSX = 1, PlaceSY = 1, PlaceDX = 0, PlaceDY = 0;
    };
    struct TSaved {
        TState State;   // its clip tells only whether there was one: ClipChange keeps it
        TPen Pen;
        TBrush Brush;
        TFont Font;
        // For a state with a clip, the pixels where its clip differs from that of the state
        // saved after it, or from the canvas's own for the latest, no clip counting as no pixels:
        // a clip changed a little after each of many saves keeps a little for each.  They are
        // kept as the changes that made them, taken together by exclusive or once these hold
        // more rectangles than those taken together before: each change costs what it changed.
        TRegion JoinedClipChanges;
        std::vector<TRegion> ClipChanges;
        size_t ChangedRects = 0, JoinedRects = 0;
        void NoteClipChange(TRegion changed);
    };
    void Realize();
    // The clip replaced, or combined with a region (RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF), the
    // change noted in the latest saved state.
    void ReplaceClip(std::optional<TRegion> clip);
    void CombineClip(const TRegion& region, int mode);
    // Whether the latest saved state had a clip, to be given back from the changes made since.
    bool KeepsClipChanges() const;
    void Run(const TCanvasOp& op);
    void Rasterize(const TCanvasOp& op, const TPixelBuffer& buf);
    void RasterizeAtRatio(const TCanvasOp& op, const TPixelBuffer& buf, Integer ratio);
    void DrawOutline(TCoverage& cov, const TCanvasOp& op, const TRect& box);
    void RectangleByRows(const TRect& box, const TRect& area, const TPixelBuffer& buf);
    void RoundShapeByRows(const TCanvasOp& op, const TRect& box, const TRect& area, const TPixelBuffer& buf);
    // The box a pen's outline of a shape in `box` takes: a wide pen's grows it by half the pen,
    // unless it draws inside the frame.
    TRect OutlineBox(const TRect& box) const;
    // The first of the pixels the pen takes across its course through the unit from `corner`.
    Integer PenStart(double corner, double unit) const;
    void StrokePath(TCoverage& cov, const std::vector<TPoint>& dev, bool closed);
    class TPainter;   // paints runs of pixels with the pen or the brush (Canvas_internal.h)
    // The covered pixels, within the clip and the visible region, painted by the painter.
    void Apply(TCoverage& cov, TPainter& painter);
    void RenderText(const TCanvasOp& op, const TPixelBuffer& buf);
    std::optional<std::pair<Int64, Int64>> TextRows(const String& text, const TFontSpec& font, Int64 refY, Integer ratio,
                                                    const TFontSpec& unitFont, Int64 unitRefY) const;
    bool PaintsRows(const std::pair<Int64, Int64>& rows, const TRect& clipTo, const TPixelBuffer& buf) const;
    void Blit(const TCanvasOp& op, const TPixelBuffer& buf);
    bool BlitRows(const TCanvasOp& op, const TPixelBuffer& buf);
    void BlitByPixel(const TCanvasOp& op, const TPixelBuffer& buf);
    friend struct TCanvasBlitProbe;   // the tests compare the two blit paths
    TRect ClipBounds(const TPixelBuffer& buf) const;
    // The FRatio x FRatio pixels of device point d in the colour, within the clipping.
    void PutPixel(const TPixelBuffer& buf, TPoint d, TColor color);
    bool AddToPath(const TCanvasOp& op);
    struct TFigure {
        std::vector<TPoint> Points;
        bool Closed = false;
    };
    std::vector<TFigure> FPath;
    bool FPathOpen = false;
    void ScaleExtents();

    bool Reaches(Integer x, Integer y) const;   // inside the clip and the visible region
    // The parts of row y from `left` to `right` that the clip and the visible region leave the
    // canvas to paint, into `spans` (`scratch` is room to work in).
    void ReachedSpans(Integer y, Integer left, Integer right, std::vector<std::pair<Integer, Integer>>& spans,
                      std::vector<std::pair<Integer, Integer>>& scratch) const;
    Cardinal PatternPixel(const TPixelBuffer& pattern, const TBrushGrid& grid, Integer x, Integer y) const;
    TFontSpec ScaledFont(double scale) const;   // the font at `scale` device pixels per logical unit
    TPaintDevice* FDevice = nullptr;
    std::optional<TRegion> FVisible;
    // Buffer pixels per device unit while an operation is rasterised: a thin pen is this wide,
    // and hatches and patterns keep the size they have on a device of one pixel per unit.
    Integer FRatio = 1;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TBrush FRealizedBrush;
    bool FBrushRealized = false;
    TFont FRealizedFont;   // a text colour set on the handle stays until the font changes
    bool FFontRealized = false;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    TState FState;
    std::vector<TSaved> FSaved;
    std::recursive_mutex FLock;
    Integer FLockCount = 0;
};
