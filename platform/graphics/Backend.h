#pragma once
// The services the graphics layer needs from the toolkit back end: font rendering, print jobs,
// the clipboard and the picture formats read through the toolkit's image readers.  The back end registers them at start-up (platform/backend/qt).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/PaintDevice.h"

// A font as the device sees it: the height in device pixels (negative: character height,
// positive: cell height), orientation in tenths of a degree.
struct TFontSpec {
    String Name;
    Integer Height = -11;
    TFontStyles Style;
    Integer Orientation = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontCharset Charset = DEFAULT_CHARSET;
    bool operator==(const TFontSpec&) const = default;
};

struct TFontMetrics {
    Integer Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0;
    Integer AveCharWidth = 0, MaxCharWidth = 0, Weight = 400;
    bool FixedPitch = false;
    bool TrueType = false;   // an outline (scalable) font, not a bitmap font
    // Bold asked for, but the letters at this size are drawn no bolder than the regular ones (a
    // face of bold bitmaps for its small sizes only).
    bool ThinBold = false;
};

// Coverage of rendered text: one byte per pixel (0 or 1, text is never antialiased), row after
// row; or, for letters so large that most of their box is bare, the runs of set pixels instead:
// row y's are Runs[RowRuns[y]] up to Runs[RowRuns[y + 1]], each the columns [first, end).
// Pixel (0, 0) of the mask lies at OriginX, OriginY relative to the text's reference point
// (its top-left corner before rotation).
struct TGlyphMask {
    Integer Width = 0, Height = 0, OriginX = 0, OriginY = 0;
    std::vector<Byte> Bits;
    std::vector<std::pair<Integer, Integer>> Runs;
    std::vector<size_t> RowRuns;   // Height + 1 of them where the mask is runs, else none

    // Each run of set pixels of row y (0 <= y < Height), left to right: fn(first, end).
    template <class Fn>
    void ForEachRun(Integer y, Fn fn) const
    {
        if (!RowRuns.empty()) {
            for (size_t i = RowRuns[size_t(y)]; i < RowRuns[size_t(y) + 1]; ++i) fn(Runs[i].first, Runs[i].second);
            return;
        }
        const Byte* row = Bits.data() + size_t(y) * Width;
        for (Integer x = 0; x < Width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            Integer end = x + 1;
            while (end < Width && row[end]) ++end;
            fn(x, end);
            x = end;
        }
    }
};

class TFontEngine {
public:
    virtual ~TFontEngine() = default;
    virtual TFontMetrics Metrics(const TFontSpec& font) = 0;
    virtual Integer TextWidth(const TFontSpec& font, const String& text) = 0;
    // The width of each leading part of the text (1, 2, ... characters), as TextWidth measures it.
    virtual std::vector<Integer> PartialWidths(const TFontSpec& font, const String& text);
    // Only the pixels inside `visible` (relative to the reference point) are rendered.
    virtual TGlyphMask Render(const TFontSpec& font, const String& text, const TRect& visible) = 0;
    // Rows [first, second) relative to the reference point outside which Render sets no pixel of
    // the text, whatever the area asked for, found without laying the text out or measuring it;
    // none where the engine cannot tell that cheaply.  A canvas leaves out a text drawn where none
    // of these rows is painted, so that a long text drawn line by line costs the lines seen.
    virtual std::optional<std::pair<Integer, Integer>> RowsReached(const TFontSpec& font, const String& text);
    virtual std::vector<String> Families() = 0;
};

struct TPrintSettings {
    String Title;
    String PrinterName;         // empty: the default printer
    String OutputFileName;      // non-empty: print into this PDF file
    bool Landscape = false;
    Integer Copies = 1;
};

class TPrintJob : public TPaintDevice {
public:
    virtual void NewPage() = 0;
    virtual void End() = 0;
    virtual void Abort() = 0;
};

struct TPrinterInfo {
    Integer DpiX = 600, DpiY = 600;
    TSize PageSize;          // printable area in device pixels
    TSize PhysicalSize;      // paper in device pixels
    TPoint PhysicalOffset;   // printable area's offset on the paper
};

class TPrinterBackend {
public:
    virtual ~TPrinterBackend() = default;
    virtual std::vector<String> PrinterNames() = 0;
    virtual TPrinterInfo Info(const TPrintSettings& settings) = 0;
    virtual std::unique_ptr<TPrintJob> Begin(const TPrintSettings& settings) = 0;
};

// Clipboard contents by MIME type.
class TClipboardBackend {
public:
    virtual ~TClipboardBackend() = default;
    virtual void SetData(const std::vector<std::pair<std::string, std::string>>& formats) = 0;   // replaces all
    virtual std::vector<std::string> Formats() = 0;
    virtual std::string GetData(const std::string& mime) = 0;
    // The desktop's selection as text (X11's primary selection); nothing where it keeps none.
    virtual std::optional<std::string> SelectionText() = 0;
};

// A picture as the image readers and writers exchange it: rows of 0xAARRGGBB pixels, straight
// alpha in the top byte when HasAlpha.
struct TDecodedImage {
    Integer Width = 0, Height = 0;
    std::vector<Cardinal> Pixels;
    bool HasAlpha = false;
};

class TImageCodecBackend {
public:
    virtual ~TImageCodecBackend() = default;
    // Format is the file extension ("tiff"); false when the bytes are no picture of it.
    virtual bool Decode(const std::string& format, const std::vector<Byte>& data, TDecodedImage& image) = 0;
    // Empty when the picture cannot be written in the format.
    virtual std::vector<Byte> Encode(const std::string& format, const TDecodedImage& image) = 0;
};

struct TGraphicsBackend {
    TFontEngine* Fonts = nullptr;
    TPrinterBackend* Printers = nullptr;
    TClipboardBackend* Clipboard = nullptr;
    TImageCodecBackend* ImageCodecs = nullptr;
};
void RegisterGraphicsBackend(const TGraphicsBackend& backend);
// Raises EInvalidOperation naming the missing service when nothing is registered.
TFontEngine& FontEngine();
TPrinterBackend& PrinterBackend();
TClipboardBackend& ClipboardBackend();
TImageCodecBackend& ImageCodecBackend();
