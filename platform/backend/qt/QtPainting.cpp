#include "platform/backend/qt/QtPainting.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/MemoryStatus.h"

namespace qtbackend {

namespace {

// The pen as a solid one: the canvas draws a wide pen solid, and a thin pen's pattern is drawn
// apart (PatternAlong).  A wide pen's ends and joins are round; a thin pen takes whole units, its
// ends and corners square.
QPen ToQPen(TCanvas& canvas)
{
    TPen& pen = canvas.Pen();
    if (pen.Style() == TPenStyle::psClear || pen.Mode() == TPenMode::pmNop) return QPen(Qt::NoPen);
    QPen q(QC(pen.Color()));
    q.setWidth(canvas.DevicePenWidth());
    const bool thin = canvas.ThinPen();
    q.setCapStyle(thin ? Qt::SquareCap : Qt::RoundCap);
    q.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
    return q;
}

// The page's pixels: those of a picture played larger than the device's pixels, from its corner,
// else the device's own.  Pixel (column, row) covers the device units from column * SX + OX across
// and row * SY + OY down.
struct TPixelGrid {
    double SX = 1, SY = 1, OX = 0, OY = 0;
};

TPixelGrid PixelGridOf(TCanvas& canvas)
{
    const TCanvas::TPlacement place = canvas.Placement();
    TPixelGrid g{std::abs(place.ScaleX), std::abs(place.ScaleY), place.OffsetX, place.OffsetY};
    if (!(g.SX > 1)) {
        g.SX = 1;
        g.OX = 0;
    }
    if (!(g.SY > 1)) {
        g.SY = 1;
        g.OY = 0;
    }
    return g;
}

// The units the pen counts its width and pattern in, across and down, in device pixels.
QSizeF PenUnits(TCanvas& canvas)
{
    const TCanvas::TPenUnits units = canvas.PenUnits();
    return {units.X, units.Y};
}

// The pattern the pen draws as the canvas does: a thin pen its style's, a wider one none.
const std::vector<Integer>& PenPattern(TCanvas& canvas, bool thin)
{
    static const std::vector<Integer> none;
    const std::vector<Integer>& pattern = canvas.Pen().DashPattern();
    return thin && std::accumulate(pattern.begin(), pattern.end(), Int64{0}) > 0 ? pattern : none;
}

// The steps of units from a to b along the longer axis of the units.
Int64 UnitSteps(QPointF a, QPointF b, QSizeF units)
{
    return std::llround(std::max(std::abs(b.x() - a.x()) / units.width(), std::abs(b.y() - a.y()) / units.height()));
}

// A thin pen's pattern along paths through the middles of units (device units), drawn with the
// pen as the canvas draws it: each segment in steps of a unit along its longer axis, its last unit
// left to the next segment, the pattern running on from one segment to the next of a path; its
// gaps painted first in the background colour where `opaque`, all of them before the dashes, as a
// dash's pixel stands over a gap's where the paths cross.  A segment is stroked from the middle of
// its first unit to that of its last, where a viewer that puts thin lines on the middles of its
// pixels leaves the ends, and those two units are filled whole, those of each colour at once.
void PatternAlong(QPainter& painter, QPen pen, const std::vector<QPolygonF>& paths, bool closed,
                  const std::vector<Integer>& pattern, QSizeF units, const QColor& background, bool opaque)
{
    const Int64 total = std::accumulate(pattern.begin(), pattern.end(), Int64{0});
    pen.setCapStyle(Qt::FlatCap);
    QPen gaps = pen;
    gaps.setColor(background);
    const double width = pen.widthF();
    // whether a position along the pattern is in one of its dashes
    auto inDash = [&](Int64 at) {
        Int64 run = 0;
        for (size_t i = 0;; ++i)
            if (at % total < (run += pattern[i])) return i % 2 == 0;
    };
    // the gaps' strokes, the end units of each colour, and each segment's stroke with the pattern
    QPainterPath gapStrokes, gapUnits, dashUnits;
    gapUnits.setFillRule(Qt::WindingFill);
    dashUnits.setFillRule(Qt::WindingFill);
    struct TStroke {
        QLineF Line;
        double Length;   // a unit's, in widths of the pen
        Int64 Phase;
    };
    std::vector<TStroke> strokes;
    // the unit about a middle, across the pen's width
    auto unit = [&](QPointF middle, QPointF step, bool dash) {
        if (!dash && !opaque) return;
        const QPointF along = step / 2;
        const QPointF across = QPointF(-step.y(), step.x()) * (width / 2 / std::hypot(step.x(), step.y()));
        (dash ? dashUnits : gapUnits)
            .addPolygon(QPolygonF{middle - along - across, middle + along - across, middle + along + across,
                                  middle - along + across});
    };
    for (const QPolygonF& path : paths) {
        Int64 walked = 0;
        const qsizetype segments = closed ? path.size() : path.size() - 1;
        for (qsizetype i = 0; i < segments; ++i) {
            const QPointF a = path[i], b = path[(i + 1) % path.size()];
            const Int64 steps = UnitSteps(a, b, units);
            if (steps == 0) continue;
            const Int64 phase = walked % total;
            walked += steps;
            const QPointF step = (b - a) / double(steps), last = a + step * double(steps - 1);
            unit(a, step, inDash(phase));
            if (steps == 1) continue;
            unit(last, step, inDash(phase + steps - 1));
            if (opaque) {
                gapStrokes.moveTo(a);
                gapStrokes.lineTo(last);
            }
            strokes.push_back({QLineF(a, last), std::hypot(step.x(), step.y()) / width, phase});
        }
    }
    painter.strokePath(gapStrokes, gaps);
    painter.fillPath(gapUnits, background);
    painter.fillPath(dashUnits, pen.color());
    // the pattern as the toolkit takes it, in widths of the pen from the first unit's middle
    for (const TStroke& s : strokes) {
        QList<qreal> dashes;
        for (const Integer run : pattern) dashes << run * s.Length;
        // an odd count of lengths starts again with a dash, as on the screen: a gap of nothing ends it
        if (dashes.size() % 2) dashes << 0;
        pen.setDashPattern(dashes);
        pen.setDashOffset((double(s.Phase) + 0.5) * s.Length);
        painter.setPen(pen);
        painter.drawLine(s.Line);
    }
}

// A bitmap's pixels as the canvas paints them: a monochrome one's 0 bits (black) in the text
// colour and its 1 bits (white) in the background colour; std::bad_alloc where there is no
// memory for them.
QImage PaintedImage(TCanvas& canvas, const TBitmap& bitmap, bool premultiplied)
{
    QImage image = ToQImage(bitmap, premultiplied);
    if (image.isNull() && !bitmap.Empty()) throw std::bad_alloc();
    if (!bitmap.Monochrome()) return image;
    const QRgb text = QC(canvas.GetTextColor()).rgb(), background = QC(canvas.GetBkColor()).rgb();
    for (int row = 0; row < image.height(); ++row) {
        QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < image.width(); ++x) pixels[x] = pixels[x] & 0xFFFFFF ? background : text;
    }
    return image;
}

// The brush as the canvas paints it, of its pattern or hatch image `pattern`.  A hatch is the
// canvas's own, its lines in the brush's colour and its gaps in the background colour where asked
// for (fills, shapes in opaque mode), else left as they are; a hatch or a pattern bitmap lies over
// the page by the canvas's brush grid: 8 x 8 (the bitmap's size) of the page's pixels, or of the
// larger logical units of a picture played larger or a chart printed in its screen's pixels, as
// over a screen's.  A masked pattern's brush takes its image's colour, in which a viewer may paint
// the mask, the file's pattern having no colours of its own.
QBrush ToQBrush(TCanvas& canvas, const TPatternImages::TPattern& pattern)
{
    TBrush& brush = canvas.Brush();
    if (!pattern.Image)
        return brush.Style() == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(QC(brush.Color()));
    QBrush q(*pattern.Image);
    if (pattern.Ground) q.setColor(QColor::fromRgb(pattern.Image->color(1)));
    const TCanvas::TBrushGrid g = canvas.BrushGrid();
    q.setTransform(QTransform(g.SX, 0, 0, g.SY, g.OX + double(pattern.Column) * g.SX, g.OY + double(pattern.Row) * g.SY));
    return q;
}

// Whether the painter writes a PDF file, which takes a one-bit image with a transparent colour as
// its other colour over a mask of a bit a pixel: the colour's pixels, all alike, compress to next
// to nothing, where an image of a pattern's pixels in two colours takes three bytes a pixel and
// most of the time the file takes.
bool WritesPdf(QPainter& painter)
{
    return painter.paintEngine()->type() == QPaintEngine::Pdf;
}

// Figures the pen draws, their outlines or their courses.
bool Outlined(TCanvasOp::TKind kind)
{
    switch (kind) {
    case TCanvasOp::opFillRect:
    case TCanvasOp::opPixel:
    case TCanvasOp::opText:
    case TCanvasOp::opStretchBlt:
    case TCanvasOp::opAlphaBlend: return false;
    default: return true;
    }
}

// An open path of a thin pen without its last unit, as the canvas leaves out each segment's end
// pixel: the end one step of units back along the last segment that has a step; nothing left of
// a path of no step.
void LeaveOutLastUnit(QPolygonF& path, QSizeF units)
{
    while (path.size() > 1) {
        const QPointF a = path[path.size() - 2], b = path.back();
        if (const Int64 steps = UnitSteps(a, b, units); steps > 0) {
            path.back() = b - (b - a) / double(steps);
            return;
        }
        path.removeLast();
    }
    path.clear();
}

QPointF D(TCanvas& canvas, TPoint p)
{
    TPoint d = canvas.ToDevice(p);
    return QPointF(d.X, d.Y);
}

double AngleOf(const QRectF& box, QPointF p)
{
    return std::atan2(-(p.y() - box.center().y()), p.x() - box.center().x()) * 180.0 / M_PI;
}

// The part of the page the painter may paint, in its coordinates.
QRectF SeenArea(const QPainter& painter)
{
    QRectF seen = painter.worldTransform().inverted().mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    if (painter.hasClipping()) seen &= painter.clipBoundingRect();
    return seen;
}

// A text in `fontSpec` drawn whole on one line, its baseline starting at `at`, as the painter
// draws it; a long line read left to right is cut to the parts of it that may reach the page, as
// the font engine measures it: it costs what the page shows of it.
void DrawLine(QPainter& painter, const TFontSpec& fontSpec, const QString& text, QPointF at)
{
    const QRectF seen = SeenArea(painter);
    const Qt::LayoutDirection own = painter.layoutDirection();
    for (const TLinePart& part : SeenPartsOfLine(fontSpec, text, seen.left() - at.x(), seen.right() - at.x())) {
        painter.setLayoutDirection(part.Direction);
        painter.drawText(at + QPointF(part.X, 0), part.Text);
    }
    painter.setLayoutDirection(own);
}

void DrawText(QPainter& painter, TCanvas& canvas, const TCanvasOp& op)
{
    TFontSpec fontSpec = canvas.DeviceFont();
    QFont font = ToQFont(fontSpec);
    painter.setFont(font);
    const QString text = QS(op.Text);
    // a text given its advances (a metafile's) puts its letters where they say; a line drawn
    // whole is stretched along to reach as far as they reach
    const std::vector<Integer> given = canvas.GivenTextLayout(op);
    const bool whole = given.empty() || !TCanvas::DrawnLetterByLetter(op.Text);
    const Integer lineWidth = whole ? FontEngine().TextWidth(fontSpec, op.Text) : 0;
    const double stretch = whole && !given.empty()
                               ? TCanvas::GivenLineStretch(given, FontEngine().PartialWidths(fontSpec, op.Text), lineWidth)
                               : 1;
    // the text is measured as on a bitmap, by the font engine: its baseline lies at the font's
    // ascent below its top, which is not always the toolkit's ascent for the printer
    const TFontMetrics metrics = FontEngine().Metrics(fontSpec);
    const int ascent = metrics.Ascent, height = metrics.Height;
    const double width = whole ? stretch * lineWidth : given.back();
    const int align = canvas.GetTextAlign();
    double ox = (align & TA_CENTER) == TA_CENTER ? -width / 2.0 : (align & TA_RIGHT) ? -width : 0;
    double oy = (align & TA_BASELINE) == TA_BASELINE ? -ascent : (align & TA_BOTTOM) ? -height : 0;
    QPointF ref = D(canvas, op.Points[0]);
    if (op.Param1 & ETO_CLIPPED) painter.setClipRect(canvas.LPtoDP(op.Rect).Left, canvas.LPtoDP(op.Rect).Top,
                                                     canvas.LPtoDP(op.Rect).Width(), canvas.LPtoDP(op.Rect).Height(),
                                                     Qt::IntersectClip);
    if (op.Param1 & ETO_OPAQUE) painter.fillRect(QR(canvas.LPtoDP(op.Rect)), QC(canvas.GetBkColor()));
    painter.translate(ref);
    painter.rotate(-fontSpec.Orientation / 10.0);
    if (!(op.Param1 & ETO_OPAQUE) && canvas.GetBkMode() == OPAQUE)
        painter.fillRect(QRectF(ox, oy, width, height), QC(canvas.GetBkColor()));
    painter.setPen(QC(canvas.GetTextColor()));
    if (whole) {
        painter.scale(stretch, 1);
        DrawLine(painter, fontSpec, text, QPointF(ox / stretch, oy + ascent));
        return;
    }
    // letters whose places lie well off the page are left out: a long text costs what the page shows
    const QRectF seen = SeenArea(painter);
    const double reach = 2.0 * height + metrics.MaxCharWidth;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // a character of two code units is drawn whole at the first one's place
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const double x = ox + given[size_t(i)];
        if (x + reach >= seen.left() && x - reach <= seen.right())
            painter.drawText(QPointF(x, oy + ascent), text.mid(i, units));
        i += units - 1;
    }
}

// A blit's destination in device units, its corners in order.
QRectF DestinationOf(TCanvas& canvas, const TCanvasOp& op)
{
    return QRectF(D(canvas, op.Rect.TopLeft()), D(canvas, op.Rect.BottomRight())).normalized();
}

// A blit's source rectangle stretched over its destination, mirrored across where one of the two
// runs backwards along an axis and the other does not, as the canvas mirrors it on a bitmap.
void DrawStretched(QPainter& painter, TCanvas& canvas, const TCanvasOp& op, const QImage& image)
{
    const TPoint a = canvas.ToDevice(op.Rect.TopLeft()), b = canvas.ToDevice(op.Rect.BottomRight());
    const TRect& s = op.SourceRect;
    const bool flipX = (b.X < a.X) != (s.Right < s.Left), flipY = (b.Y < a.Y) != (s.Bottom < s.Top);
    const QRectF dest = DestinationOf(canvas, op);
    if (flipX || flipY) {
        painter.translate(dest.center());
        painter.scale(flipX ? -1 : 1, flipY ? -1 : 1);
        painter.translate(-dest.center());
    }
    const QRectF source = QRectF(QPointF(s.Left, s.Top), QPointF(s.Right, s.Bottom)).normalized();
    if (!WritesPdf(painter)) {
        painter.drawImage(dest, image, source);
        return;
    }
    // A PDF file's writer takes a part of an image by a copy it leaves the image out of, without a
    // word, where memory runs out: the part of the image the source reaches is cut here, and the
    // writer given it whole.
    const QRect part = source.toRect() & image.rect();
    if (part.isEmpty()) return;
    const QImage cut = part == image.rect() ? image : image.copy(part);
    if (cut.isNull()) throw std::bad_alloc();
    painter.drawImage(dest, cut, source.translated(-part.topLeft()));
}

// A large page of memory, which the system gives at one go, and the whole large pages that
// `bytes` take.
constexpr size_t LargePage = size_t(2) << 20;
size_t LargePagesOf(Int64 bytes)
{
    return (size_t(bytes) + LargePage - 1) / LargePage * LargePage;
}

}  // namespace

// Large memory is whole large pages from one, mapped for the image alone, all zeros; small memory
// the C library's.  The few large pages cost the system less to give than the many small ones of
// the toolkit's memory, and give their address space back with their memory.
struct TPixelMemory {
    explicit TPixelMemory(size_t bytes) : Length(LengthFor(bytes))
    {
        if (Length < LargePage) {
            Start = std::malloc(std::max<size_t>(Length, 1));
            return;
        }
        // mapped a large page longer, what lies before the first large page and after the last unmapped
        void* mapped = mmap(nullptr, Length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return;
        const uintptr_t from = uintptr_t(mapped), start = (from + LargePage - 1) / LargePage * LargePage;
        if (start > from) munmap(mapped, start - from);
        munmap(reinterpret_cast<void*>(start + Length), from + LargePage - start);
        madvise(reinterpret_cast<void*>(start), Length, MADV_HUGEPAGE);
        Start = reinterpret_cast<void*>(start);
    }
    ~TPixelMemory() { GiveBack(); }
    // The memory that `bytes` take: whole large pages where they are large.
    static size_t LengthFor(size_t bytes) { return bytes >= LargePage ? LargePagesOf(Int64(bytes)) : bytes; }
    TPixelMemory(const TPixelMemory&) = delete;
    TPixelMemory& operator=(const TPixelMemory&) = delete;
    void GiveBack()
    {
        if (!Start) return;
        if (Length >= LargePage) munmap(Start, Length);
        else std::free(Start);
        Start = nullptr;
    }
    const size_t Length;
    void* Start = nullptr;   // none once given back, or where the system had none to give
};

namespace {

// An image of `size` pixels in `format`, `rowBytes` a row, in memory of its own, which the image
// frees as it goes, all zeros where it is large: the image and its memory; std::bad_alloc where the
// system has none to give.
std::pair<QImage, TPixelMemory*> ImageOfItsOwn(QSize size, QImage::Format format, qsizetype rowBytes)
{
    auto own = std::make_unique<TPixelMemory>(size_t(rowBytes) * size_t(size.height()));
    if (!own->Start) throw std::bad_alloc();
    QImage image(static_cast<uchar*>(own->Start), size.width(), size.height(), rowBytes, format,
                 [](void* info) { delete static_cast<TPixelMemory*>(info); }, own.get());
    if (image.isNull()) throw std::bad_alloc();
    return {std::move(image), own.release()};
}

// An image of `size` pixels, all transparent, premultiplied; std::bad_alloc where the system has
// no memory for it.  Its memory is asked of the system in large pages where it is large: a page's
// image of some 12 million pixels is gone through once or a few times, and the 12 000 small pages
// it would otherwise take cost the system more to give than its pixels cost to paint (48 MB first
// touched in 190 ms, against 4 ms in large pages).
QImage TransparentImage(QSize size)
{
    const qsizetype rowBytes = qsizetype{size.width()} * 4;
    if (rowBytes * size.height() >= qsizetype{LargePage})
        return ImageOfItsOwn(size, QImage::Format_ARGB32_Premultiplied, rowBytes).first;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::bad_alloc();
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

// The toolkit takes the top byte of an opaque image's pixels as their alpha where it paints them
// into an image, which a bitmap leaves to chance: it is made 255.
QImage ToQImage(const TBitmap& bitmap, bool premultiplied)
{
    TPixelBuffer px;
    if (!bitmap.GetPixels(px)) return QImage();
    QImage image = QImage(reinterpret_cast<const uchar*>(px.Bits), px.Width, px.Height, px.Stride * 4,
                          premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
                       .copy();
    if (!premultiplied)
        for (int row = 0; row < image.height(); ++row) {
            QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < image.width(); ++x) pixels[x] |= 0xFF000000;
        }
    return image;
}

void RoomFor(UInt64 bytes)
{
    constexpr UInt64 Little = UInt64(1) << 20;
    if (bytes > Little && AvailableMemory() < bytes) throw std::bad_alloc();
}

void SetClip(QPainter& painter, const std::optional<TRegion>& clip)
{
    if (!clip) {
        painter.setClipping(false);
        return;
    }
    // the region's rectangles lie in bands, as the toolkit's do
    std::vector<QRect> rects;
    for (const TRect& r : clip->Rects()) rects.push_back(QR(r));
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    painter.setClipRegion(region);
}

// The box and the holes rectangles of a path filled by the alternate rule: the holes, apart and
// within the box, are left out of it.  Holes of one width that continue one another down the page
// (a region's rectangle cut by the bands of others) become one rectangle, so that no edge between
// them shows where the page is drawn smoothed.
void SetClipAround(QPainter& painter, const TRect& box, std::vector<TRect> holes)
{
    std::sort(holes.begin(), holes.end(), [](const TRect& a, const TRect& b) {
        return std::tie(a.Left, a.Right, a.Top) < std::tie(b.Left, b.Right, b.Top);
    });
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QR(box));
    for (size_t i = 0; i < holes.size();) {
        TRect hole = holes[i];
        for (++i; i < holes.size() && holes[i].Left == hole.Left && holes[i].Right == hole.Right && holes[i].Top == hole.Bottom; ++i)
            hole.Bottom = holes[i].Bottom;
        path.addRect(QR(hole));
    }
    painter.setClipPath(path);
}

std::optional<TRegion> PaintedArea(TCanvas& canvas, const TCanvasOp& op)
{
    if (op.Kind == TCanvasOp::opText) return std::nullopt;
    // the pen's half width and its round ends, or the units a thin pen's pattern runs through
    const QSizeF units = PenUnits(canvas);
    const double reach = std::max<double>(canvas.DevicePenWidth(), std::ceil(std::max(units.width(), units.height())));
    const int64_t pen = int64_t(reach) + 2;
    std::vector<TRect> boxes;
    auto box = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        auto at = [](int64_t v) { return Integer(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        boxes.push_back({at(std::min(x1, x2) - pen), at(std::min(y1, y2) - pen), at(std::max(x1, x2) + 1 + pen),
                         at(std::max(y1, y2) + 1 + pen)});
    };
    if (op.Kind == TCanvasOp::opLine || op.Kind == TCanvasOp::opPolyline) {
        // along the line's course, in pieces of about 64 pixels (as long as the pen is wide, when
        // wider; about 4 096 pieces at most for the whole line), so that a line is clipped by what
        // lies along it rather than by its whole box
        std::vector<TPoint> d;
        for (const TPoint& p : op.Points) d.push_back(canvas.ToDevice(p));
        auto length = [&](size_t i) { return std::max(std::abs(int64_t(d[i].X) - d[i - 1].X), std::abs(int64_t(d[i].Y) - d[i - 1].Y)); };
        int64_t total = 0;
        for (size_t i = 1; i < d.size(); ++i) total += length(i);
        const int64_t piece = std::max({int64_t(64), pen, total / 4096});
        if (d.size() == 1) box(d[0].X, d[0].Y, d[0].X, d[0].Y);
        for (size_t i = 1; i < d.size(); ++i) {
            const int64_t x0 = d[i - 1].X, y0 = d[i - 1].Y, dx = int64_t(d[i].X) - x0, dy = int64_t(d[i].Y) - y0;
            const int64_t pieces = length(i) / piece + 1;
            for (int64_t k = 0; k < pieces; ++k)
                box(x0 + dx * k / pieces, y0 + dy * k / pieces, x0 + dx * (k + 1) / pieces, y0 + dy * (k + 1) / pieces);
        }
    } else if (op.Kind == TCanvasOp::opPolygon || op.Kind == TCanvasOp::opPixel) {
        TRect area;
        for (const TPoint& p : op.Points) {
            const TPoint d = canvas.ToDevice(p);
            UnionRect(area, area, {d.X, d.Y, d.X + 1, d.Y + 1});
        }
        box(area.Left, area.Top, area.Right - 1, area.Bottom - 1);
    } else {
        const TRect area = canvas.LPtoDP(op.Rect);
        box(area.Left, area.Top, area.Right, area.Bottom);
    }
    return TRegion::Union(boxes);
}

namespace {

// A pattern's image, as the cells of the canvas's brush grid it holds: the first, and the pattern's
// pixel that lies on it.
struct TCells {
    Int64 Column = 0, Row = 0;
    QRect Pixels;
};

// The cells the device rectangle `r` (within the page) reaches, and one more either side, from the
// first: the whole pattern of `size` pixels from its first where they are as many as it has or
// more.
TCells CellsReached(TCanvas& canvas, const TRect& r, QSize size)
{
    const TCanvas::TBrushGrid g = canvas.BrushGrid();
    auto reached = [](Int64 first, Int64 last, Integer cells) {
        return last - first + 1 < cells ? std::pair(first, Integer(last - first + 1)) : std::pair(Int64{0}, cells);
    };
    const auto [column, columns] = reached(g.Column(r.Left) - 1, g.Column(r.Right - 1) + 1, size.width());
    const auto [row, rows] = reached(g.Row(r.Top) - 1, g.Row(r.Bottom - 1) + 1, size.height());
    auto within = [](Int64 cell, Integer cells) { return int((cell % cells + cells) % cells); };
    return {column, row, QRect(within(column, size.width()), within(row, size.height()), columns, rows)};
}

// The pattern's pixels `px` of `cells` written into `image`, those past the pattern's edge from its
// other edge.  A monochrome pattern's image holds a bit a pixel, whatever its colours: its colour 1
// is the background colour, at the pattern's 1 bits (white), its colour 0 the text colour, or a
// mask's transparent (of the background colour, which keeps the PDF file's record of the colours'
// pixels all alike).
void WritePattern(QImage& image, const QRect& cells, const TPixelBuffer& px, bool monochrome)
{
    for (int y = 0; y < cells.height(); ++y) {
        const Cardinal* from = px.Row((cells.top() + y) % px.Height);
        uchar* to = image.scanLine(y);
        if (monochrome) std::fill_n(to, image.bytesPerLine(), 0);
        // the row a run of the pattern's pixels at a time, up to its right edge
        for (int x = 0, run = 0; x < cells.width(); x += run) {
            const Cardinal* source = from + (cells.left() + x) % px.Width;
            run = std::min(cells.width() - x, int(px.Width - (source - from)));
            if (!monochrome) {
                std::transform(source, source + run, reinterpret_cast<QRgb*>(to) + x, [](Cardinal p) { return p | 0xFF000000; });
                continue;
            }
            for (int i = 0; i < run; ++i)
                if (source[i] & 0xFFFFFF) to[(x + i) >> 3] |= uchar(1 << ((x + i) & 7));
        }
    }
}

// The bytes of a row of a pattern's image of `columns` pixels.
qsizetype PatternRowBytes(int columns, bool monochrome)
{
    return monochrome ? (columns + 31) / 32 * 4 : qsizetype{columns} * 4;
}

// An image of a pattern's `cells` of its pixels `px`, in memory of its own, its colour table the
// colours of a monochrome one: the image and its memory.
std::pair<QImage, TPixelMemory*> PatternImage(const QRect& cells, const TPixelBuffer& px, bool monochrome, QRgb text,
                                              QRgb background)
{
    auto made = ImageOfItsOwn(cells.size(), monochrome ? QImage::Format_MonoLSB : QImage::Format_RGB32,
                              PatternRowBytes(cells.width(), monochrome));
    if (monochrome) made.first.setColorTable({text ? text : background & RGB_MASK, background});
    WritePattern(made.first, cells, px, monochrome);
    return made;
}

}  // namespace

// Beside its pixels an image keeps its entry, the toolkit's record of it (with the nodes that
// find it, 512 bytes at most) and the allocation of its bitmap, which the entry's weak reference
// holds on to after the bitmap is gone.
Int64 TPatternImages::RecordBytes()
{
    return Int64{sizeof(TImage) + sizeof(TBitmap)} + 512;
}

TPatternImages::TPattern TPatternImages::Of(TCanvas& canvas, const TCanvasOp& op, bool file)
{
    FCut = QImage();
    if (canvas.Brush().Bitmap())
        if (const TPattern pattern = PatternOf(canvas, op, file); pattern.Image) return pattern;
    const bool fill = op.Kind == TCanvasOp::opFillRect || op.Kind == TCanvasOp::opStretchBlt;
    return {HatchOf(canvas, fill || canvas.GetBkMode() == OPAQUE)};
}

TPatternImages::TPattern TPatternImages::PatternOf(TCanvas& canvas, const TCanvasOp& op, bool file)
{
    const TBrush& brush = canvas.Brush();
    const TBitmap& bitmap = *brush.Bitmap();
    TPixelBuffer px;
    if (!bitmap.GetPixels(px)) return {};
    const TSize page = canvas.Device()->DeviceSize();
    const TCells cells = CellsReached(canvas, Rect(0, 0, page.cx, page.cy), QSize(px.Width, px.Height));
    // A monochrome pattern is painted in the text and background colours, any other in its own.
    // Masked, its image holds the background colour, transparent where it shows the text colour,
    // which fills the figure beneath, so that a pattern filling in text colours in turn on one
    // background takes one image.
    const bool monochrome = bitmap.Monochrome(), masked = monochrome && file;
    const QRgb text = monochrome ? QC(canvas.GetTextColor()).rgb() : 0;
    const QRgb background = monochrome ? QC(canvas.GetBkColor()).rgb() : 0;
    const std::optional<QRgb> ground = masked ? std::optional(text) : std::nullopt;
    const TKey key{&bitmap, masked ? 0 : text, background, cells.Pixels};
    // A file takes the whole image, which the images held make room for; a page's image takes it
    // where it fits beside them.
    TImage* image = Find(key);
    const size_t pixelBytes = size_t(PatternRowBytes(key.Cells.width(), monochrome)) * size_t(key.Cells.height());
    if (!image && MakeRoom(Int64(TPixelMemory::LengthFor(pixelBytes)) + RecordBytes(), file))
        image = &Make(key, px, monochrome, brush.WeakBitmap());
    if (image && (file || !image->Emptied)) return {&image->Image, cells.Column, cells.Row, ground, image};
    // Else the page's image takes the cells its fill reaches alone (within the page), made for it.
    const std::optional<TRegion> area = PaintedArea(canvas, op);
    TRect reach = Rect(0, 0, page.cx, page.cy);
    if (area) IntersectRect(reach, reach, area->BoundingRect());
    const TCells cut = CellsReached(canvas, reach.IsEmpty() ? Rect(0, 0, 1, 1) : reach, QSize(px.Width, px.Height));
    FCut = PatternImage(cut.Pixels, px, monochrome, key.Text, key.Background).first;
    ++FMade;
    ++FMadeByAll;
    return {&FCut, cut.Column, cut.Row, ground};
}

void TPatternImages::Taken(const TPattern& pattern)
{
    if (pattern.Held) pattern.Held->Taken = true;
}

bool TPatternImages::IsTaken(const TPattern& pattern) { return pattern.Held && pattern.Held->Taken; }

TPatternImages::TImage* TPatternImages::Find(const TKey& key)
{
    const auto known = FByKey.find(key);
    if (known == FByKey.end()) return nullptr;
    const auto at = known->second;
    if (at->Bitmap.expired()) {
        Forget(at);
        return nullptr;
    }
    std::list<TImage>& list = at->Emptied ? FEmptied : FImages;
    list.splice(list.begin(), list, at);
    return &*at;
}

bool TPatternImages::MakeRoom(Int64 bytes, bool letGo)
{
    if (FBytes + bytes > FBound / 2 && FBytesMade >= FBound / 2) {
        for (auto at = FImages.begin(); at != FImages.end();)
            at = at->Bitmap.expired() ? Forget(at) : std::next(at);
        for (auto at = FEmptied.begin(); at != FEmptied.end();)
            at = at->Bitmap.expired() ? Forget(at) : std::next(at);
        FBytesMade = 0;
    }
    if (!letGo) return FBytes + bytes <= FBound;
    while (FBytes + bytes > FBound && !(FImages.empty() && FEmptied.empty()))
        FImages.empty() ? Forget(std::prev(FEmptied.end())) : LetGo(std::prev(FImages.end()));
    return true;
}

TPatternImages::TImage& TPatternImages::Make(const TKey& key, const TPixelBuffer& px, bool monochrome,
                                             std::weak_ptr<const TBitmap> bitmap)
{
    auto [image, memory] = PatternImage(key.Cells, px, monochrome, key.Text, key.Background);
    const Int64 bytes = Int64(memory->Length) + RecordBytes();
    FImages.push_front({key, std::move(bitmap), std::move(image), memory, bytes});
    FByKey.emplace(key, FImages.begin());
    ++FMade;
    ++FMadeByAll;
    FBytesMade += bytes;
    FBytes += bytes;
    return FImages.front();
}

size_t TPatternImages::TKeyHash::operator()(const TKey& key) const
{
    size_t hash = std::hash<const TBitmap*>()(key.Bitmap);
    const QRect& c = key.Cells;
    for (const int v : {int(key.Text), int(key.Background), c.left(), c.top(), c.width(), c.height()})
        hash = hash * 31 + std::hash<int>()(v);
    return hash;
}

// An image is emptied only while nothing but the job holds it: nothing reads its pixels once
// they are gone, the file knowing it by itself.
std::list<TPatternImages::TImage>::iterator TPatternImages::LetGo(std::list<TImage>::iterator at)
{
    if (!at->Taken || !at->Image.isDetached() || at->Bitmap.expired()) return Forget(at);
    const auto next = std::next(at);
    FBytes -= at->Bytes - RecordBytes();
    at->Bytes = RecordBytes();
    at->Memory->GiveBack();
    at->Emptied = true;
    FEmptied.splice(FEmptied.begin(), FImages, at);
    return next;
}

std::list<TPatternImages::TImage>::iterator TPatternImages::Forget(std::list<TImage>::iterator at)
{
    FBytes -= at->Bytes;
    FByKey.erase(at->Key);
    return (at->Emptied ? FEmptied : FImages).erase(at);
}

const QImage* TPatternImages::HatchOf(TCanvas& canvas, bool gaps)
{
    constexpr size_t MaxHatches = 256;
    const TBrushStyle style = canvas.Brush().Style();
    const Byte* hatch = raster::HatchPattern(style);
    if (!hatch) return nullptr;
    const QRgb line = QC(canvas.Brush().Color()).rgb(), gap = gaps ? QC(canvas.GetBkColor()).rgb() : qRgba(0, 0, 0, 0);
    const auto key = std::tuple(style, line, gap);
    if (const auto known = FHatches.find(key); known != FHatches.end()) return &known->second;
    if (FHatches.size() == MaxHatches) FHatches.clear();
    QImage& image = FHatches[key] = QImage(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, hatch[y] & (0x80 >> x) ? line : gap);
    return &image;
}

bool FillsWithPattern(TCanvas& canvas, const TCanvasOp& op)
{
    if (!canvas.Brush().Bitmap() && !raster::HatchPattern(canvas.Brush().Style())) return false;
    switch (op.Kind) {
    case TCanvasOp::opRectangle:
    case TCanvasOp::opRoundRect:
    case TCanvasOp::opEllipse:
    case TCanvasOp::opPie:
    case TCanvasOp::opChord: return true;
    case TCanvasOp::opPolygon: return !op.Param1;
    case TCanvasOp::opFillRect: return op.Color == clNone;
    case TCanvasOp::opStretchBlt: return !op.Source && static_cast<Cardinal>(op.Param1) == PATCOPY;
    default: return false;
    }
}

namespace {

// One operation, its figure filled with `brush` and, where `outlined`, outlined by the pen.
// Answers whether the painter's engine has been given the brush, as an engine that is given the
// painter's state before each drawing is (a PDF file's, which writes a pattern's image then):
// not where nothing was drawn.
bool PaintFigure(QPainter& painter, TCanvas& canvas, const TCanvasOp& op, QBrush brush, bool outlined)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // bitmaps and pattern brushes keep their pixels' colours on paper
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QPen pen = ToQPen(canvas), stroke = outlined ? pen : QPen(Qt::NoPen);
    painter.setPen(stroke);
    // A thin pen's pattern, which lines, polygons and rectangles draw all along and pies and
    // chords along their radii; their other outlines are drawn solid, as the canvas draws them.
    const QSizeF units = PenUnits(canvas);
    const bool thin = pen.style() != Qt::NoPen && canvas.ThinPen();
    const std::vector<Integer>& pattern = PenPattern(canvas, thin);
    const bool wholly = !pattern.empty() && (op.Kind == TCanvasOp::opLine || op.Kind == TCanvasOp::opPolyline ||
                                             op.Kind == TCanvasOp::opPolygon || op.Kind == TCanvasOp::opRectangle);
    // A pen's course runs through the middles of the units it takes, as on the screen: a thin
    // pen's through those of its units, a wider one's through those of the units its width takes
    // either side, which a picture drawn larger, or a mapping of larger units, makes as large; on
    // the page's vectors and in its image alike.  The fill within the outline goes with it, but for
    // a pattern's, which shows the fill in its gaps.  A figure's outline runs through its box's
    // outer ring of units.
    QPointF middle;
    if (pen.style() != Qt::NoPen && Outlined(op.Kind) && !wholly)
        middle = QPointF(canvas.PenMiddle(units.width()), canvas.PenMiddle(units.height()));
    if (!middle.isNull()) {
        painter.translate(middle);
        // the brush's pattern left on the page's pixels
        if (brush.style() == Qt::TexturePattern)
            brush.setTransform(brush.transform() * QTransform::fromTranslate(-middle.x(), -middle.y()));
    }
    painter.setBrush(brush);
    // courses of the pattern given by the corners of their units
    auto patterned = [&](std::vector<QPolygonF> courses, bool closed) {
        if (!outlined) return;
        for (QPolygonF& course : courses) course.translate(QPointF(units.width() / 2, units.height() / 2) - middle);
        PatternAlong(painter, pen, courses, closed, pattern, units, QC(canvas.GetBkColor()), canvas.GetBkMode() == OPAQUE);
    };
    QPolygonF poly;
    for (const TPoint& p : op.Points) poly << D(canvas, p);
    if (thin && !wholly && (op.Kind == TCanvasOp::opLine || op.Kind == TCanvasOp::opPolyline))
        LeaveOutLastUnit(poly, units);
    const TRect box = canvas.LPtoDP(op.Rect);
    const QRectF outline(box.Left, box.Top, box.Width() - units.width(), box.Height() - units.height());
    switch (op.Kind) {
    case TCanvasOp::opLine:
        if (wholly) patterned({poly}, false);
        else if (poly.size() == 2) painter.drawLine(poly[0], poly[1]);
        break;
    case TCanvasOp::opPolyline:
        if (wholly) patterned({poly}, false);
        else painter.drawPolyline(poly);
        break;
    case TCanvasOp::opPolygon: {
        // the polygons filled together by the canvas's fill mode, each outlined closed
        if (op.Param1) painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.setFillRule(canvas.GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        std::vector<QPolygonF> polygons;
        qsizetype first = 0;
        for (const Integer count : op.Counts.empty() ? std::vector<Integer>{Integer(poly.size())} : op.Counts) {
            polygons.push_back(poly.mid(first, count));
            path.addPolygon(polygons.back());
            path.closeSubpath();
            first += count;
        }
        if (!wholly) {
            painter.drawPath(path);
            break;
        }
        painter.fillPath(path, painter.brush());
        patterned(polygons, true);
        break;
    }
    case TCanvasOp::opRectangle: {
        if (box.IsEmpty()) break;
        if (wholly) {
            // the box filled, the pattern run around it from the top-left corner through its
            // ring of units
            painter.fillRect(QRectF(box.Left, box.Top, box.Width(), box.Height()), painter.brush());
            const double right = box.Right - units.width(), bottom = box.Bottom - units.height();
            patterned({QPolygonF({QPointF(box.Left, box.Top), QPointF(right, box.Top), QPointF(right, bottom),
                                  QPointF(box.Left, bottom)})},
                      true);
            break;
        }
        // the outline's corners square, as the box's ring of pixels
        QPen square = painter.pen();
        square.setJoinStyle(Qt::MiterJoin);
        painter.setPen(square);
        painter.drawRect(outline);
        break;
    }
    case TCanvasOp::opRoundRect:
        if (!box.IsEmpty()) {
            TPoint corner = canvas.ToDevice({op.Param1, op.Param2});
            TPoint origin = canvas.ToDevice({0, 0});
            painter.drawRoundedRect(outline, std::abs(corner.X - origin.X) / 2.0, std::abs(corner.Y - origin.Y) / 2.0);
        }
        break;
    case TCanvasOp::opEllipse:
        if (!box.IsEmpty()) painter.drawEllipse(outline);
        break;
    case TCanvasOp::opArc:
    case TCanvasOp::opPie:
    case TCanvasOp::opChord: {
        if (box.IsEmpty()) break;
        double start = AngleOf(outline, poly[0]), end = AngleOf(outline, poly[1]);
        double sweep = end - start;
        if (sweep <= 0) sweep += 360;
        int a = static_cast<int>(std::lround(start * 16)), s = static_cast<int>(std::lround(sweep * 16));
        if (!pattern.empty() && op.Kind != TCanvasOp::opArc) {
            // filled, its arc drawn solid and its radii with the pattern, from the end's radial
            // point (a pie's through the centre) to the start's
            painter.setPen(Qt::NoPen);
            if (op.Kind == TCanvasOp::opPie) painter.drawPie(outline, a, s);
            else painter.drawChord(outline, a, s);
            painter.setPen(stroke);
            painter.drawArc(outline, a, s);
            const TPoint from = raster::RadialPoint(box, canvas.ToDevice(op.Points[1])),
                         to = raster::RadialPoint(box, canvas.ToDevice(op.Points[0]));
            QPolygonF radii{QPointF(from.X, from.Y)};
            if (op.Kind == TCanvasOp::opPie)
                radii << QPointF((box.Left + box.Right - 1) / 2, (box.Top + box.Bottom - 1) / 2);
            radii << QPointF(to.X, to.Y);
            patterned({radii}, false);
        } else if (op.Kind == TCanvasOp::opArc) {
            painter.drawArc(outline, a, s);
        } else if (op.Kind == TCanvasOp::opPie) {
            painter.drawPie(outline, a, s);
        } else {
            painter.drawChord(outline, a, s);
        }
        break;
    }
    case TCanvasOp::opFillRect: {
        TPoint a = canvas.ToDevice(op.Rect.TopLeft()), b = canvas.ToDevice(op.Rect.BottomRight());
        if (b.X <= a.X || b.Y <= a.Y) break;
        QRect r(a.X, a.Y, b.X - a.X, b.Y - a.Y);
        painter.fillRect(r, op.Color != clNone ? QBrush(QC(op.Color)) : brush);
        break;
    }
    case TCanvasOp::opPixel: painter.fillRect(QRectF(poly[0], QSizeF(1, 1)), QC(op.Color)); break;
    case TCanvasOp::opText: DrawText(painter, canvas, op); break;
    case TCanvasOp::opStretchBlt: {
        const Cardinal rop = static_cast<Cardinal>(op.Param1);
        if (!op.Source) {
            const QRectF dest = DestinationOf(canvas, op);
            if (rop == BLACKNESS) painter.fillRect(dest, Qt::black);
            else if (rop == WHITENESS) painter.fillRect(dest, Qt::white);
            else if (rop == PATCOPY) painter.fillRect(dest, brush);
        } else if (rop != SRCAND) {
            // a printer has no destination to combine with: the source is drawn as the canvas paints it
            DrawStretched(painter, canvas, op, PaintedImage(canvas, *op.Source, false));
        }
        break;
    }
    case TCanvasOp::opAlphaBlend:
        painter.setOpacity((op.Param2 & 0xFF) / 255.0);
        DrawStretched(painter, canvas, op, PaintedImage(canvas, *op.Source, (op.Param2 >> 8) & AC_SRC_ALPHA));
        break;
    }
    const bool given = !painter.paintEngine()->testDirty(QPaintEngine::DirtyBrush);
    painter.restore();
    return given;
}

}  // namespace

// A pattern or hatch image is asked for only by the operations that fill with it.  A masked
// pattern goes over the figure filled in its ground first, without its outline.  A pattern's image
// given to a PDF file's engine is the file's from then on.
void PaintOp(QPainter& painter, TCanvas& canvas, const TCanvasOp& op, TPatternImages& patterns)
{
    const bool file = WritesPdf(painter);
    const TPatternImages::TPattern pattern = FillsWithPattern(canvas, op) ? patterns.Of(canvas, op, file) : TPatternImages::TPattern{};
    if (file && pattern.Image && !TPatternImages::IsTaken(pattern))
        RoomFor(ImageBytes(UInt64(pattern.Image->width()) * UInt64(pattern.Image->height())));
    if (pattern.Ground) PaintFigure(painter, canvas, op, QColor(*pattern.Ground), false);
    if (PaintFigure(painter, canvas, op, ToQBrush(canvas, pattern), true) && file) patterns.Taken(pattern);
}

void TPageImage::Start(TCanvas& canvas)
{
    constexpr double MaxPixels = 4000.0 * 3000.0;
    const TSize page = canvas.Device()->DeviceSize();
    const TPixelGrid pixels = PixelGridOf(canvas);
    TGrid& g = FGrid;
    g = {pixels.SX, pixels.SY, pixels.OX, pixels.OY, 0, 0};
    const double over = std::sqrt(double(page.cx) / g.SX * (double(page.cy) / g.SY) / MaxPixels);
    if (over > 1) {
        g.SX *= over;
        g.SY *= over;
    }
    g.Left = int(std::floor(-g.OX / g.SX));
    g.Top = int(std::floor(-g.OY / g.SY));
    FPage = QRect(0, 0, int(std::ceil((page.cx - g.OX) / g.SX)) - g.Left, int(std::ceil((page.cy - g.OY) / g.SY)) - g.Top);
}

QTransform TPageImage::DeviceToPage() const
{
    return QTransform(1 / FGrid.SX, 0, 0, 1 / FGrid.SY, -FGrid.OX / FGrid.SX - FGrid.Left, -FGrid.OY / FGrid.SY - FGrid.Top);
}

QRect TPageImage::PixelsOf(const TRect& r) const
{
    return DeviceToPage().mapRect(QRectF(r.Left, r.Top, r.Width(), r.Height())).toAlignedRect() & FPage;
}

int TPageImage::ColumnFrom(Integer x) const
{
    return std::clamp(int(std::ceil((x - FGrid.OX) / FGrid.SX - 0.5 - FGrid.Left)), 0, FPage.width());
}

// The first part painted is all the image holds; a part beyond it makes it the whole page's.
void TPageImage::Hold(const QRect& part)
{
    if (FHeld.contains(part)) return;
    QImage image = TransparentImage(FImage.isNull() ? part.size() : FPage.size());
    const QRect held = FImage.isNull() ? part : FPage;
    for (int row = 0; row < FHeld.height(); ++row)
        std::copy_n(reinterpret_cast<const QRgb*>(FImage.constScanLine(row)), FHeld.width(),
                    reinterpret_cast<QRgb*>(image.scanLine(FHeld.top() - held.top() + row)) + (FHeld.left() - held.left()));
    FImage = std::move(image);
    FHeld = held;
}

void TPageImage::Paint(TCanvas& canvas, const TCanvasOp& op, const TRegion& clip)
{
    const TRect box = clip.BoundingRect();
    if (box.IsEmpty()) return;
    if (FPage.isEmpty()) Start(canvas);
    const QRect part = PixelsOf(box);
    if (part.isEmpty()) return;
    // the column of the page's pixels from which they lie right of a device column of the box
    // (found once asked for), and the clip's spans on the page's row
    std::vector<int> columns(size_t(box.Width()) + 1, -1);
    auto column = [&](Integer x) {
        int& c = columns[size_t(x - box.Left)];
        if (c < 0) c = std::clamp(ColumnFrom(x), part.left(), part.right() + 1);
        return c;
    };
    auto spans = [&](int row) { return clip.Row(Integer(std::floor(FGrid.OY + (FGrid.Top + row + 0.5) * FGrid.SY))); };
    const bool first = FImage.isNull();
    Hold(part);
    FPainted |= part;
    if (first) {
        // the first straight into the image, its pixels outside the clip made transparent
        {
            QPainter image(&FImage);
            image.setTransform(DeviceToPage() * QTransform::fromTranslate(-part.left(), -part.top()));
            PaintOp(image, canvas, op, FPatterns);
        }
        for (int row = part.top(); row <= part.bottom(); ++row) {
            QRgb* pixels = reinterpret_cast<QRgb*>(FImage.scanLine(row - part.top()));
            int x = part.left();
            for (const auto& [left, right] : spans(row)) {
                std::fill(pixels + (x - part.left()), pixels + (std::max(x, column(left)) - part.left()), 0);
                x = std::max(x, column(right));
            }
            std::fill(pixels + (x - part.left()), pixels + part.width(), 0);
        }
        return;
    }
    // the others a band of rows at a time on a transparent scratch image, kept for the next
    // band and the next operation, their pixels whose centres lie in the clip put over the
    // image's: premultiplied, the source and what it leaves of the pixel beneath
    constexpr int ScratchPixels = 1 << 20;
    const int rows = std::clamp(ScratchPixels / part.width(), 1, part.height());
    if (FScratch.width() < part.width() || FScratch.height() < rows)
        FScratch = TransparentImage(QSize(std::max(FScratch.width(), part.width()), std::max(FScratch.height(), rows)));
    auto over = [](QRgb source, QRgb beneath) {
        const int left = 255 - qAlpha(source);
        return source + qRgba(qRed(beneath) * left / 255, qGreen(beneath) * left / 255, qBlue(beneath) * left / 255,
                              qAlpha(beneath) * left / 255);
    };
    for (int top = part.top(); top <= part.bottom(); top += rows) {
        const QRect band(part.left(), top, part.width(), std::min(rows, part.bottom() + 1 - top));
        for (int row = 0; row < band.height(); ++row) std::fill_n(reinterpret_cast<QRgb*>(FScratch.scanLine(row)), band.width(), 0);
        {
            QPainter scratch(&FScratch);
            scratch.setClipRect(QRect(QPoint(0, 0), band.size()));
            scratch.setTransform(DeviceToPage() * QTransform::fromTranslate(-band.left(), -band.top()));
            PaintOp(scratch, canvas, op, FPatterns);
        }
        for (int row = band.top(); row <= band.bottom(); ++row) {
            QRgb* to = reinterpret_cast<QRgb*>(FImage.scanLine(row - FHeld.top()));
            const QRgb* from = reinterpret_cast<const QRgb*>(FScratch.constScanLine(row - band.top()));
            for (const auto& [left, right] : spans(row))
                for (int x = column(left), end = column(right); x < end; ++x)
                    if (const QRgb source = from[x - band.left()]; qAlpha(source) == 255)
                        to[x - FHeld.left()] = source;
                    else if (qAlpha(source) > 0)
                        to[x - FHeld.left()] = over(source, to[x - FHeld.left()]);
        }
    }
}

void TPageImage::PaintedOver(TCanvas& canvas, const TCanvasOp& op, const std::optional<TRegion>& clip)
{
    if (FPainted.isEmpty()) return;
    if (const std::optional<TRegion> area = PaintedArea(canvas, op); area && !PixelsOf(area->BoundingRect()).intersects(FPainted))
        return;
    // the image's pixels the operation paints made transparent
    QPainter image(&FImage);
    image.setTransform(DeviceToPage() * QTransform::fromTranslate(-FHeld.left(), -FHeld.top()));
    SetClip(image, clip);
    image.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    PaintOp(image, canvas, op, FPatterns);
}

void TPageImage::PutOn(QPainter& page)
{
    FScratch = QImage();
    // the pixels painted made straight in place, those transparent white, as the paper, for a
    // viewer that blends neighbouring pixels; only the box of the others goes on the page, nothing
    // when there are none (operations painted over them all)
    QRect shown;
    for (int row = FPainted.top(); row <= FPainted.bottom(); ++row) {
        QRgb* pixels = reinterpret_cast<QRgb*>(FImage.scanLine(row - FHeld.top())) + (FPainted.left() - FHeld.left());
        int first = -1, last = -1;
        for (int x = 0; x < FPainted.width(); ++x) {
            if (const int alpha = qAlpha(pixels[x]); alpha == 0) {
                pixels[x] = 0x00FFFFFF;
                continue;
            } else if (alpha < 255) {
                pixels[x] = qUnpremultiply(pixels[x]);
            }
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) shown |= QRect(FPainted.left() + first, row, last - first + 1, 1);
    }
    if (!shown.isEmpty()) {
        // the box as an image of the image's own pixels
        const QImage image(FImage.constScanLine(shown.top() - FHeld.top()) + qsizetype(shown.left() - FHeld.left()) * 4,
                           shown.width(), shown.height(), FImage.bytesPerLine(), QImage::Format_ARGB32);
        const TGrid& g = FGrid;
        page.save();
        page.setClipping(false);
        page.setRenderHint(QPainter::LosslessImageRendering);
        page.drawImage(QRectF(g.OX + (g.Left + shown.left()) * g.SX, g.OY + (g.Top + shown.top()) * g.SY, shown.width() * g.SX,
                              shown.height() * g.SY),
                       image);
        page.restore();
    }
    FImage = QImage();
    FPainted = FHeld = FPage = QRect();
}

}  // namespace qtbackend
