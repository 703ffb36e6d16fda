#pragma once
// Drawing the canvas's operations with a QPainter, on devices that have no pixels of their own
// (the printer).  Coordinates go through the canvas's mapping to device units; no antialiasing.
#include <QImage>
#include <QPainter>
#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas.h"

namespace qtbackend {

// Memory of an image's own for its pixels, which can be given back while the image lives on.
struct TPixelMemory;

// The toolkit does not fail cleanly where memory runs out as it paints on a printer: it leaves out
// an image it cannot make, or raises std::bad_alloc through code that frees nothing it took, or
// writes through the memory it did not get.  Work that asks it for more than a little (`bytes`) is
// given it only where the system has the room for it: std::bad_alloc where it has not.
void RoomFor(UInt64 bytes);
// What the toolkit takes to write an image of `pixels` into a PDF file: its copy in colours, its
// colours and its mask in the file, and those packed.
constexpr UInt64 ImageBytes(UInt64 pixels) { return pixels * 16; }

// The images of the pattern brushes and hatches a job paints, each made once for its bitmap or its
// hatch in the colours it paints in: a pattern's pixels are converted once for each pair of
// colours it paints in, a monochrome one's into a bit a pixel (for a page that is a file, once for
// each background colour, whatever its text colours), and a page that is a file carries them
// once, however often the pattern is selected and fills.  A pattern larger than the page reaches
// of it is cut to the cells the page reaches.  A pattern's image is known by its bitmap while the
// bitmap lives.  The patterns' images, with what each keeps beside its pixels, take at most the
// bytes the bound gives (one image larger alone): past it, the image used longest ago is let go
// first, one at a time; past half of it, those of bitmaps gone are let go together.  An image a
// page that is a file has taken keeps its place there when it is let go: the memory of its pixels
// goes back to the system and the image stays without them, for the file to know it by when its
// pattern fills again, so that patterns filling in turn cost their pixels once each and take one
// image each in the file, however many they are.  A page's image, which paints the pixels, takes
// a pattern's whole image where it is held or fits within the bound beside those held, else an
// image of the cells its fill reaches alone, made for that fill.  The hatches' are a few hundred
// at most: past them, those held are let go.
class TPatternImages {
    struct TImage;

public:
    // The pixels of two pictures as large as a picture may be, and a megabyte beside: a pattern
    // that large in two pairs of colours stays held, as do four patterns of 2 048 x 2 048.
    static constexpr Int64 Bound = 2 * MaxPicturePixels * 4 + (1 << 20);
    explicit TPatternImages(Int64 bound = Bound) : FBound(bound) {}
    // An image of a pattern, the cell of the canvas's brush grid its top-left pixel lies on, and
    // the colour a masked image goes over.
    struct TPattern {
        const QImage* Image = nullptr;
        Int64 Column = 0, Row = 0;
        std::optional<QRgb> Ground = {};
        TImage* Held = nullptr;   // the image's entry, where the job keeps it
    };
    // The canvas's brush as the operation `op` fills with it: its pattern bitmap, else its hatch,
    // its gaps in the background colour for fills and for figures in opaque mode, else
    // transparent; no image for a brush of neither.  Where `file` (a page that is a file), a
    // monochrome pattern's image is a mask of a bit a pixel in its background colour, transparent
    // where it shows its text colour, its ground, which goes beneath; and an image the file has
    // taken serves without its pixels.  Raises std::bad_alloc where an image cannot be made.
    TPattern Of(TCanvas& canvas, const TCanvasOp& op, bool file);
    // Notes that the page that is a file has taken the pattern's image, which it knows by the
    // image for the rest of the job.
    void Taken(const TPattern& pattern);
    static bool IsTaken(const TPattern& pattern);
    // The patterns' images held with their pixels, and those made since the start; those made by
    // all the jobs of the process.
    size_t Held() const { return FImages.size(); }
    size_t Made() const { return FMade; }
    static size_t MadeByAll() { return FMadeByAll; }

private:
    TPattern PatternOf(TCanvas& canvas, const TCanvasOp& op, bool file);
    const QImage* HatchOf(TCanvas& canvas, bool gaps);
    // A pattern's image is known by its bitmap, the colours it paints a monochrome one in (a text
    // colour of 0, transparent, for a masked image, which leaves it to the fill beneath) and the
    // bitmap's pixels it holds, from the first the page reaches.
    struct TKey {
        const TBitmap* Bitmap = nullptr;
        QRgb Text = 0, Background = 0;
        QRect Cells;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& key) const;
    };
    struct TImage {
        TKey Key;
        std::weak_ptr<const TBitmap> Bitmap;   // the bitmap the image was made of, while it lives
        QImage Image;
        TPixelMemory* Memory = nullptr;   // its pixels' memory of its own, which the image frees
        Int64 Bytes = 0;       // its pixels' and what it keeps beside them; once emptied, the latter
        bool Taken = false;    // by the page that is a file
        bool Emptied = false;  // let go, its pixels' memory given back
    };
    // What an image keeps beside its pixels, and keeps emptied.
    static Int64 RecordBytes();
    // The image held or emptied of `key`, made the one used last; none where there is none or its
    // bitmap is gone.
    TImage* Find(const TKey& key);
    // Lets images go until one of `bytes` fits within the bound beside those held, those of
    // bitmaps gone first (all together, where it would take those held past half the bound);
    // the others, the one used longest ago first, only where `letGo`.  Answers whether it fits.
    bool MakeRoom(Int64 bytes, bool letGo);
    // The image of `key` made of the pattern's pixels `px` and held, of `bitmap`.
    TImage& Make(const TKey& key, const TPixelBuffer& px, bool monochrome, std::weak_ptr<const TBitmap> bitmap);
    // Lets the held image at `at` go: one the page that is a file has taken is emptied, the memory
    // of its pixels given back to the system and the image kept without it, as the file's; any
    // other forgotten.  Answers the held one after it.
    std::list<TImage>::iterator LetGo(std::list<TImage>::iterator at);
    // Forgets the image at `at`, held or emptied; answers the one after it.
    std::list<TImage>::iterator Forget(std::list<TImage>::iterator at);
    Int64 FBound;
    std::list<TImage> FImages;    // held, the one used last first
    std::list<TImage> FEmptied;   // let go emptied, the one used last first
    std::unordered_map<TKey, std::list<TImage>::iterator, TKeyHash> FByKey;
    Int64 FBytes = 0;       // those the images held and emptied take
    Int64 FBytesMade = 0;   // those of the images made since those of bitmaps gone last went
    QImage FCut;            // the cells a fill of a page's image reaches, made for that fill alone
    size_t FMade = 0;
    inline static std::atomic<size_t> FMadeByAll = 0;
    // the hatches' images by their style, line colour and gap colour (transparent: none)
    std::map<std::tuple<TBrushStyle, QRgb, QRgb>, QImage> FHatches;
};

// The canvas's clip region (device units) as the painter's clip; none: no clipping.
void SetClip(QPainter& painter, const std::optional<TRegion>& clip);
// The box less the holes (rectangles within it, apart) as the painter's clip.
void SetClipAround(QPainter& painter, const TRect& box, std::vector<TRect> holes);
// The device area an operation may paint, with room for its pen (a line's along its course); none
// for a text, whose letters may turn and overhang.
std::optional<TRegion> PaintedArea(TCanvas& canvas, const TCanvasOp& op);
// Whether an operation fills with the brush's pattern bitmap or hatch, which a page that is a file
// carries as a pattern of its own for each fill.
bool FillsWithPattern(TCanvas& canvas, const TCanvasOp& op);
// One operation, within the painter's clip, its brush's pattern or hatch image taken from
// `patterns`; std::bad_alloc where an image cannot be made.
void PaintOp(QPainter& painter, TCanvas& canvas, const TCanvasOp& op, TPatternImages& patterns);
// The operations of a page whose clips take more pieces than a page should carry, and its fills of
// a pattern past as many as it should carry, painted into one image that goes onto the page as the
// page ends, over what the page carries as vectors.  An operation painted on the page after one of
// them clears the image's pixels it paints, so that the page shows at each pixel what was painted
// there last.  The image's pixels are those of the picture being played where it is drawn larger
// than the page's pixels, else the page's, at most 4000 x 3000 of them over the page.  Where an
// image cannot be made it raises std::bad_alloc, and paints nothing.
class TPageImage {
public:
    // The images of its brushes' patterns and hatches taken from `patterns`, the job's.
    explicit TPageImage(TPatternImages& patterns) : FPatterns(patterns) {}
    // One operation within `clip` (device units, the clip's pieces where the operation may paint):
    // its pixels whose centres lie in the clip painted into the image.
    void Paint(TCanvas& canvas, const TCanvasOp& op, const TRegion& clip);
    // One operation painted on the page, within `clip` (none: unclipped).
    void PaintedOver(TCanvas& canvas, const TCanvasOp& op, const std::optional<TRegion>& clip);
    // The pixels painted put on the page, transparent where nothing is, and the image emptied;
    // those painted over since are left out.
    void PutOn(QPainter& page);
    // The pixels PutOn puts on the page at most.
    UInt64 Pixels() const { return UInt64(FPainted.width()) * UInt64(FPainted.height()); }

private:
    // The page's pixel (column, row) covers the device units from (Left + column) * SX + OX
    // across and (Top + row) * SY + OY down.
    struct TGrid {
        double SX = 1, SY = 1, OX = 0, OY = 0;
        int Left = 0, Top = 0;
    };
    // The page's pixels for the canvas's device: those of the picture it plays.
    void Start(TCanvas& canvas);
    QTransform DeviceToPage() const;
    // The page's pixels a device rectangle reaches.
    QRect PixelsOf(const TRect& r) const;
    // The first of the page's pixels whose centres lie right of device column x.
    int ColumnFrom(Integer x) const;
    // The image made to hold `part`, painted first, or the whole page's pixels, those it held
    // kept, where `part` lies beyond them.
    void Hold(const QRect& part);
    TGrid FGrid;
    QRect FPage;               // the page's pixels; none until an operation is painted
    QImage FImage;             // the pixels painted, over FHeld of the page's
    QRect FHeld, FPainted;     // the page's pixels the image holds, and those painted
    QImage FScratch;           // an operation alone, a band of rows at a time
    TPatternImages& FPatterns;
};

}  // namespace qtbackend
