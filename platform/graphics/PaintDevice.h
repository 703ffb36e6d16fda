#pragma once
// What a canvas draws on.  Raster devices (bitmaps, window surfaces) lend the canvas their 32-bit
// pixels and the canvas applies its own pixel rules to them; other devices (a print job, a metafile
// being recorded) receive each drawing operation in logical units and render or record it.
#include <vector>

#include "platform/graphics/Graphics.h"

// 32-bit pixels 0x00RRGGBB (top-down rows); Stride counts pixels.
struct TPixelBuffer {
    Cardinal* Bits = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Stride = 0;
    Cardinal* Row(Integer y) const { return Bits + static_cast<ptrdiff_t>(y) * Stride; }
};

// One drawing operation in the canvas's logical units; the canvas's state (pen, brush, font,
// colours, mapping and clipping) applies as the canvas holds it when the operation is executed.
struct TCanvasOp {
    enum TKind { opLine, opPolyline, opPolygon, opRectangle, opRoundRect, opEllipse, opArc, opPie, opChord,
                 opFillRect, opPixel, opText, opStretchBlt, opAlphaBlend };
    TKind Kind = opLine;
    std::vector<TPoint> Points{};   // line ends; polygon vertices; arc start and end; text reference point
    // opPolygon: the number of vertices of each polygon the points hold, one after another, all
    // filled together as one figure by the fill mode; empty: the points make one polygon
    std::vector<Integer> Counts{};
    TRect Rect{};                 // box of the shape; destination of blits; clip/opaque box of text
    TColor Color = clNone;        // opFillRect: fill colour (clNone: the brush); opPixel: the colour;
                                  // blits: the source's background colour
    Integer Param1 = 0;           // round-rect corner width; text options; blit raster operation
    Integer Param2 = 0;           // round-rect corner height; alpha-blend constant alpha and format
    String Text{};
    const class TBitmap* Source = nullptr;
    TRect SourceRect{};           // blits: in the source's pixels
    // opText: from each character's start to the next one's, in logical units, as a metafile keeps
    // them beside its texts; empty: as the font at the device's size lays the text out
    std::vector<Integer> Advances{};
};

class TCanvas;

class TPaintDevice {
public:
    virtual ~TPaintDevice() = default;
    // Raster devices fill `buffer` and answer true.
    virtual bool GetPixels(TPixelBuffer& buffer) { (void)buffer; return false; }
    // Other devices execute the operation themselves.
    virtual void Execute(TCanvas& canvas, const TCanvasOp& op) { (void)canvas; (void)op; }
    virtual TSize DeviceSize() const = 0;   // device pixels
    // What a clip region starts from when one is combined with the clip while none is chosen, in
    // device units: the device.  A recording has no edges: its clip reaches as far as its picture.
    virtual TRect ClipArea() const { return Rect(0, 0, DeviceSize().cx, DeviceSize().cy); }
    // Pixels of the buffer per device pixel along each side: a window surface on a dense screen
    // holds 2 x 2 pixels for each of its device pixels, and the canvas draws into them at that
    // resolution while its device units stay those of DeviceSize.
    virtual Integer PixelRatio() const { return 1; }
    virtual Integer LogPixelsX() const { return 96; }
    virtual Integer LogPixelsY() const { return 96; }
    virtual TSize PhysicalSize() const { return DeviceSize(); }
    virtual TPoint PhysicalOffset() const { return {}; }
    virtual bool IsPrinter() const { return false; }
    // A metafile being recorded, whose clip reaches as far as its picture: it has no edges.
    virtual bool IsRecording() const { return false; }
    // Monochrome raster devices (1-bit bitmaps) take colour blits by the source's background colour.
    virtual bool Monochrome() const { return false; }
    // A raster device learns which device pixels a drawing touched (a window shows them).
    virtual void Changed(const TRect& deviceArea) { (void)deviceArea; }
};
