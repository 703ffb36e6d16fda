// Painting of the chart: frame, caption and axes, the data-area background, the grid,
// the rendering of the display lists, text labels, crosshairs and the mouse trace.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart/VEZ_dizure.h"
#include "platform/rtl/RtlMath.h"

namespace {

// In black and white rendering this one tone replaces the fill color of every item, while pens
// become black.
constexpr TColor BlkWhiteFill = 12632256;

// The chart and its data area are drawn at the pixels of the canvas they are shown on (two
// along each side of a pixel on a dense screen), so that the control receives them one for one.
void MatchRatio(TBitmap& chart, TBitmap& dataArea, const TCanvas& shownOn)
{
    // Both bitmaps take the ratio of the same target canvas, since one is drawn into the other
    // before the result is copied to the control.
    chart.SetPixelRatio(shownOn.PixelRatio());
    dataArea.SetPixelRatio(shownOn.PixelRatio());
}

// Splits at line feeds only and returns at least one line. An empty text gives one empty line, and
// "a", two line feeds and "b" give three. Callers can therefore use the number of lines as a
// height without a check for zero.
std::vector<String> SplitLines(const String& text)
{
    std::vector<String> lines(1);
    for (int i = 1; i <= text.Length(); ++i) {
        if (text[i] == u'\n') lines.emplace_back();
        else lines.back() += text[i];
    }
    return lines;
}

// Pixel sums of far world points are formed wide, then kept within the drawable range.
TPoint Clamped(Int64 x, Int64 y)
{
    // ClampCoord works on Integer values, so the wide sum is first limited to that range. A plain
    // cast would wrap, and a point at 3000000000 would appear on the opposite side with a negative
    // coordinate.
    auto narrow = [](Int64 v) { return static_cast<Integer>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX)); };
    Integer cx = narrow(x), cy = narrow(y);
    ClampCoord(cx, cy);
    return {cx, cy};
}

}  // namespace

// ---------------------------------------------------------------- item renderer

// One rendering pass of the display lists onto a canvas whose data-area origin is at
// (offX, offY); keeps the pen and brush last set and the pending polyline.
class TItemRenderer {
public:
    // Brings the canvas into a known state and notes the same values in the members. SetPen and
    // SetBrush skip a change when the noted value is equal, so the two must agree from the
    // beginning.
    TItemRenderer(TCustomDIzure& chart, TCanvas& cv, Integer offX, Integer offY, bool blkWhite)
        : C(chart), Cv(cv), OffX(offX), OffY(offY), BlkWhite(blkWhite)
    {
        LineWidth = C.RcLineWid;
        Cv.Pen().SetWidth(LineWidth);
        Cv.MoveTo(offX, offY);
        LastMoveTo = {offX, offY};
        PenColor = BrushColor = C.FChartColor;
        Cv.Pen().SetColor(PenColor);
        Cv.Brush().SetColor(BrushColor);
        Cv.Font().SetColor(C.FChartColor);
        PenStyle = TPenStyle::psSolid;
        Cv.Pen().SetStyle(PenStyle);
        Cv.SetTextAlign(TA_LEFT | TA_TOP);
        if (C.FAvoidDupMarks) {
            const Integer d = C.FMinDupMarkDist;
            // The map is wider than the chart by d on each side, so that the square around a mark
            // near the left or top edge still has valid indices. It holds one entry per pixel,
            // with -1 meaning that no mark has claimed it.
            MapW = C.FWidth + 2 * d;
            MapH = C.FHeight + 2 * d;
            DupMap.assign(static_cast<size_t>(MapW) * MapH, -1);
        }
    }

    // Draws the first count items of a list in stored order, skipping hidden classes and layers. A
    // textFilter of 0 takes all items, 1 leaves out the texts and 2 takes only the texts, so two
    // calls can put the texts on top.
    void Render(const TRcItemContainer& list, Integer count, bool annotation, int textFilter)
    {
        const std::array<bool, 256>& classVisib = annotation ? C.FAnnoClassVisib : C.FItClassVisib;
        for (Integer i = 0; i < count; ++i) {
            const TrcChartItem& stored = list[i];
            const bool text = stored.ItemKind == tkText || stored.ItemKind == tkTextOfs;
            if ((textFilter == 1 && text) || (textFilter == 2 && !text)) continue;
            if (!classVisib[stored.ItemClass]) continue;
            if (stored.Layer < 1 || stored.Layer > 16 || !C.FLayerVisib[stored.Layer]) continue;
            // The handler works on a copy, so it can alter how an item looks in this pass without
            // changing the stored list.
            TrcChartItem item = stored;
            C.OnBeforeRendedIzureItem(&C, item, i, annotation);
            RenderItem(item, i, annotation);
        }
        // Line points are only collected while rendering, so the last polyline would be missing
        // without this call.
        Flush();
    }

    // Draws the collected polyline and empties it. Fewer than two points make no line.
    void Flush()
    {
        if (Batch.size() >= 2) {
            Cv.Polyline(Batch);
            // Polyline does not move the canvas's pen position, so it is set here by hand. A
            // tkMoveRelPix item that follows counts from it, and LastMoveTo lets the next line
            // begin where this one ended.
            Cv.MoveTo(Batch.back().X, Batch.back().Y);
            LastMoveTo = Batch.back();
        }
        Batch.clear();
    }

private:
    // ---- coordinates
    TPoint World(const TrcChartItem& it, double x, double y) const
    {
        Integer px, py;
        C.R2M(it.Layer, x, y, px, py);
        // R2M gives pixels of the whole control. Taking off the margins and adding the offset
        // turns them into pixels of the target canvas: with px = 140, RcLRim = 40 and OffX = -10,
        // the result is 90.
        return Clamped(Int64{px} + OffX - C.RcLRim, Int64{py} + OffY - C.RcTRim);
    }
    Integer WorldX(const TrcChartItem& it, double x) const { return World(it, x, 0).X; }
    Integer WorldY(const TrcChartItem& it, double y) const
    {
        Integer px, py;
        C.R2M(it.Layer, 0, y, px, py);
        return Clamped(0, Int64{py} + OffY - C.RcTRim).Y;
    }
    // Screen coordinates of an item count from the corner of the data area, so the margins are not
    // subtracted as they are in World.
    TPoint Screen(double x, double y) const
    {
        return Clamped(static_cast<Integer>(Round(x)) + OffX, static_cast<Integer>(Round(y)) + OffY);
    }
    // Resolves the coordinate mode for one end of an item. Mixed modes are mixed either by point,
    // with one end in the world and the other on the screen, or by axis, where X and Y are taken
    // from different systems.
    TPoint Point(const TrcChartItem& it, bool second) const
    {
        const double x = second ? it.x2 : it.x, y = second ? it.y2 : it.y;
        switch (it.CoordMode) {
            case cmAllScreen: return Screen(x, y);
            case cmWorldMainScreenSec: return second ? Screen(x, y) : World(it, x, y);
            case cmScreenMainWorldSec: return second ? World(it, x, y) : Screen(x, y);
            case cmXScreenYWorld: return Clamped(Screen(x, 0).X, WorldY(it, y));
            case cmXWorldYScreen: return Clamped(WorldX(it, x), Screen(0, y).Y);
            default: return World(it, x, y);
        }
    }

    // ---- device state
    TColor ItemPen(const TrcChartItem& it) const { return BlkWhite ? clBlack : it.Color; }
    TColor ItemFill(const TrcChartItem& it) const { return BlkWhite ? BlkWhiteFill : it.FillColor; }

    // Only real changes reach the canvas. Code that sets the pen color or style directly has to
    // update PenColor or PenStyle too, or a later item could be drawn with the wrong pen.
    void SetPen(TColor color, TPenStyle style)
    {
        if (color != PenColor) Cv.Pen().SetColor(PenColor = color);
        if (style != PenStyle) Cv.Pen().SetStyle(PenStyle = style);
    }
    void SetBrush(TColor color, bool clear)
    {
        if (color != BrushColor) Cv.Brush().SetColor(BrushColor = color);
        // The style is set on each call because it is not noted in a member, and marks and texts
        // change it in between.
        Cv.Brush().SetStyle(clear ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
    }
    void PenFromItem(const TrcChartItem& it) { SetPen(ItemPen(it), static_cast<TPenStyle>(it.PenStyle)); }

    void Pixel(TPoint p, TColor color) { Cv.SetPixel(p.X, p.Y, color); }
    void LineOrPixel(TPoint a, TPoint b, const TrcChartItem& it)
    {
        // LineTo leaves out the end pixel, so a line between equal points would draw nothing. One
        // pixel is set, which keeps very short items visible.
        if (a == b) {
            Pixel(a, ItemPen(it));
            return;
        }
        Cv.MoveTo(a.X, a.Y);
        Cv.LineTo(b.X, b.Y);
    }
    // Rectangle between two corners, the larger x and y extended by one pixel.
    void Box(TPoint a, TPoint b, const TrcChartItem& it)
    {
        if (a == b) {
            Pixel(a, ItemPen(it));
            return;
        }
        Cv.Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1);
    }

    void AddLinePoint(TPoint p, const TrcChartItem& it)
    {
        const TColor pen = ItemPen(it), fill = ItemFill(it);
        const auto style = static_cast<TPenStyle>(it.PenStyle);
        // A polyline has one pen and one fill color, so the points collected so far are drawn
        // before either changes. Flush moves LastMoveTo to the end of the old part, and the new
        // color therefore joins on without a gap.
        if (pen != PenColor || style != PenStyle || fill != BrushColor) {
            Flush();
            SetPen(pen, style);
            Cv.Brush().SetColor(BrushColor = fill);
        }
        // A new batch begins with the point where the pen was left, which makes the first tkLineto
        // after a tkMoveTo a complete segment.
        if (Batch.empty()) Batch.push_back(LastMoveTo);
        Batch.push_back(p);
        // Limits the length of a single Polyline call. The next batch starts again from the last
        // point, so a long curve is drawn in pieces that meet.
        if (Batch.size() >= 200) {
            const TPoint last = Batch.back();
            Flush();
            LastMoveTo = last;
        }
    }

    // Tests whether a box of world values touches the layer's ranges, with the edges included. The
    // ends are sorted first, because a reversed axis has its low end above its high end.
    bool InsideRanges(const TrcChartItem& it, double xlo, double xhi, double ylo, double yhi) const
    {
        // The layer was checked in Render, but the handler may have changed the copied item since
        // then, so the index is limited again.
        const TScaleProps& px = *C.FScalePropsX[std::clamp(it.Layer, 1, 16)];
        const TScaleProps& py = *C.FScalePropsY[std::clamp(it.Layer, 1, 16)];
        const double x0 = std::min(px.RangeLow(), px.RangeHigh()), x1 = std::max(px.RangeLow(), px.RangeHigh());
        const double y0 = std::min(py.RangeLow(), py.RangeHigh()), y1 = std::max(py.RangeLow(), py.RangeHigh());
        return xhi >= x0 && xlo <= x1 && yhi >= y0 && ylo <= y1;
    }

    void Mark(const TrcChartItem& it, TPoint p)
    {
        if (!DupMap.empty()) {
            const Integer d = C.FMinDupMarkDist;
            auto at = [&](Integer x, Integer y) -> int* {
                if (x < 0 || y < 0 || x >= MapW || y >= MapH) return nullptr;
                return &DupMap[static_cast<size_t>(y) * MapW + x];
            };
            // A mark is skipped when its center lies in the square of an earlier mark of the same
            // kind. With d = 2, a mark at (10, 10) claims map columns 10 to 14. One at (12, 10)
            // looks up column 14 and is dropped, and one at (13, 10) looks up 15 and is drawn.
            if (int* e = at(p.X + d, p.Y + d); e && *e == it.Param3) return;
            // The map is shifted by d, so the range from p to p + 2d stands for the pixels from p
            // - d to p + d. A mark of another kind overwrites the claim.
            for (Integer y = p.Y; y <= p.Y + 2 * d; ++y)
                for (Integer x = p.X; x <= p.X + 2 * d; ++x)
                    if (int* e = at(x, y)) *e = it.Param3;
        }
        Cv.Brush().SetStyle(TBrushStyle::bsSolid);
        // On paper a character mark has the item's size, or a new font's when it gives none.
        if (it.Param3 > 51 && IsPrinterCanvas(Cv)) SetCanvasFontSize(Cv, it.Param1 > 0 ? it.Param1 : TFont().Size());
        DrawMark(Cv, static_cast<Byte>(it.Param3), p.X, p.Y);
        // DrawMark may leave another brush color on the canvas, so the noted color is read back.
        BrushColor = Cv.Brush().Color();
    }

    // The angle runs clockwise from straight up, and each barb lies length pixels behind the tip,
    // turned by the spread to one side. For a downward arrow the angle is pi, cos gives -1, and
    // the barbs end above the tip. With atEnd false the sign turns the head around for the start
    // of a double arrow.
    void ArrowHead(TPoint tip, double a, Integer length, bool atEnd, const TrcChartItem& it)
    {
        const double sign = atEnd ? 1 : -1;
        auto barb = [&](double angle) {
            return TPoint{tip.X + static_cast<Integer>(Round(-sign * std::sin(angle) * length)),
                          tip.Y + static_cast<Integer>(Round(sign * std::cos(angle) * length))};
        };
        const double spread = 0.3490658503988659;
        const TPoint b1 = barb(a + spread), b2 = barb(a - spread);
        // A transparent item gets an open head of two strokes, any other a filled triangle.
        if (it.Transp) {
            Cv.MoveTo(b1.X, b1.Y);
            Cv.LineTo(tip.X, tip.Y);
            Cv.LineTo(b2.X, b2.Y);
        } else {
            SetBrush(ItemFill(it), false);
            Cv.Polygon({b1, tip, b2});
        }
    }

    void TextItem(const TrcChartItem& it, Integer index, bool annotation)
    {
        // For texts, LWid is not a line width: values from 1 to 50 select an entry of the long
        // text table, and any other value means that the text is stored in the item itself.
        String text = it.LWid > 0 && it.LWid <= 50
                          ? (annotation ? C.FLongTextsAnno : C.FLongTextsData)[it.LWid]
                          : it.Text.ToString();
        C.OnBeforeRenderText(&C, text, index, annotation);
        Cv.Font().SetName(C.FTextFont.Name());
        Cv.Font().SetStyle(C.FTextFont.Style());
        SetCanvasFontSize(Cv, it.Param1);
        Cv.Font().SetColor(ItemPen(it));
        const TColor bg = BlkWhite ? clWhite : it.FillColor;
        const bool solid = it.Param2 == tbSolid;
        SetBrush(bg, !solid);
        TPoint p;
        if (it.ItemKind == tkTextOfs) {
            // The anchor is a world point, and x2 and y2 are an offset in pixels, so the text
            // keeps its distance from the data point at any zoom.
            p = World(it, it.x, it.y);
            p = Clamped(p.X + static_cast<Integer>(Round(it.x2)), p.Y + static_cast<Integer>(Round(it.y2)));
        } else {
            p = Point(it, false);
        }
        const std::vector<String> lines = SplitLines(text);
        Integer blockW = 0;
        for (const String& line : lines) blockW = std::max(blockW, Cv.TextWidth(line));
        if (blockW == 0) blockW = Cv.TextWidth(text);
        const Integer lineH = Cv.TextHeight(text) + 1;
        const Integer blockH = static_cast<Integer>(lines.size()) * lineH;
        // The given point is the vertical middle of the first line, also for a block of several
        // lines. With a line height of 17 the text starts 8 pixels higher.
        Integer x = p.X, y = p.Y - lineH / 2;
        if (it.Param3 == taRightJustify) x -= blockW;
        else if (it.Param3 == taCenter) x -= blockW / 2;
        if (lines.size() == 1) {
            Cv.TextOut(x, y, text);
            return;
        }
        // TextOut would fill only behind each line by itself, and lines of different length would
        // leave a ragged background. A block of several lines therefore gets one rectangle with a
        // small border first.
        if (solid) {
            Cv.Pen().SetColor(PenColor = bg);
            Cv.Rectangle(x - 4, y - 2, x + blockW + 4, y + blockH + 2);
        }
        for (size_t k = 0; k < lines.size(); ++k) {
            const Integer w = Cv.TextWidth(lines[k]);
            const Integer dx = it.Param3 == taRightJustify ? blockW - w : it.Param3 == taCenter ? (blockW - w) / 2 : 0;
            Cv.TextOut(x + dx, y + static_cast<Integer>(k) * lineH, lines[k]);
        }
    }

    void RenderItem(const TrcChartItem& it, Integer index, bool annotation)
    {
        const bool text = it.ItemKind == tkText || it.ItemKind == tkTextOfs;
        // A pending polyline still belongs to the old width, so it is drawn before the width
        // changes. Texts are left out because their LWid has another meaning.
        if (!text && it.LWid != LineWidth) {
            Flush();
            Cv.Pen().SetWidth(LineWidth = it.LWid);
        }
        // Only these two kinds extend the pending polyline. Before any other kind it is drawn,
        // which keeps the items in their stored order where they overlap.
        if (it.ItemKind != tkLineto && it.ItemKind != tkLineRelPix) Flush();
        switch (it.ItemKind) {
            case tkMarkAt: {
                bool inside;
                TPoint p;
                // A mark whose center is outside the data area is left out as a whole. World
                // positions are compared with the axis ranges, and the other coordinate modes are
                // compared with the size of the data area in pixels.
                if (it.CoordMode == cmAllWorld) {
                    inside = InsideRanges(it, it.x, it.x, it.y, it.y);
                    p = World(it, it.x, it.y);
                } else {
                    inside = it.x >= 0 && it.x <= C.FWidth - C.RcRRim - C.RcLRim && it.y >= 0 &&
                             it.y <= C.FHeight - C.RcBRim - C.RcTRim;
                    p = Screen(it.x, it.y);
                }
                if (!inside) break;
                PenFromItem(it);
                Mark(it, p);
                break;
            }
            case tkLine:
                PenFromItem(it);
                LineOrPixel(Point(it, false), Point(it, true), it);
                break;
            case tkLineto:
                AddLinePoint(Point(it, false), it);
                break;
            case tkLineRelPix: {
                const TPoint pos = Cv.PenPos();
                AddLinePoint(Clamped(pos.X + static_cast<Integer>(Round(it.x)), pos.Y + static_cast<Integer>(Round(it.y))),
                             it);
                break;
            }
            case tkMoveTo: {
                const TPoint p = Point(it, false);
                Cv.MoveTo(p.X, p.Y);
                // Both the canvas position and LastMoveTo are set, because relative moves read the
                // first and AddLinePoint starts from the second.
                LastMoveTo = p;
                break;
            }
            case tkMoveRelPix: {
                const TPoint pos = Cv.PenPos();
                const TPoint p = Clamped(pos.X + static_cast<Integer>(Round(it.x)), pos.Y + static_cast<Integer>(Round(it.y)));
                Cv.MoveTo(p.X, p.Y);
                LastMoveTo = p;
                break;
            }
            case tkRect:
                PenFromItem(it);
                SetBrush(ItemFill(it), it.Transp);
                Box(Point(it, false), Point(it, true), it);
                break;
            case tkRectFrame: RectFrame(it); break;
            case tk3DBar: Bar(it); break;
            case tkText: case tkTextOfs: TextItem(it, index, annotation); break;
            case tkEllipse: {
                PenFromItem(it);
                SetBrush(ItemFill(it), it.Transp);
                Box(World(it, it.x - it.x2, it.y + it.y2), World(it, it.x + it.x2, it.y - it.y2), it);
                break;
            }
            case tkArrow: case tkDoubleArrow: Arrow(it); break;
            // The center is a world point, but the half sizes Param1 and Param2 are pixels, so the
            // box keeps its size when zooming. With Param1 = 5 it covers 11 pixels across.
            case tkRectRelPix: {
                const TPoint c = World(it, it.x, it.y);
                PenFromItem(it);
                SetBrush(ItemFill(it), it.Transp);
                Box(Clamped(c.X - it.Param1, c.Y - it.Param2), Clamped(c.X + it.Param1, c.Y + it.Param2), it);
                break;
            }
            case tkMarkEBar: ErrorBar(it); break;
            case tkLineOffs: {
                PenFromItem(it);
                const TPoint a = World(it, it.x, it.y), b = World(it, it.x2, it.y2);
                // Both ends move by the same number of pixels, which gives a parallel line at a
                // distance that does not depend on the zoom.
                LineOrPixel(Clamped(a.X + it.Param1, a.Y + it.Param2), Clamped(b.X + it.Param1, b.Y + it.Param2), it);
                break;
            }
            case tkArc: {
                PenFromItem(it);
                const TPoint c = World(it, it.x, it.y);
                const TPoint a = World(it, it.x - it.x2, it.y - it.y2), b = World(it, it.x + it.x2, it.y + it.y2);
                auto radial = [&](Integer param) {
                    // The angles are stored as integers in units of 1e-8 radian, so 157079633 is a
                    // quarter turn and points straight up. The ray is made 1e8 pixels long, so
                    // that rounding its end to whole pixels hardly turns it.
                    const double ang = param * 1e-8;
                    return TPoint{c.X + static_cast<Integer>(Round(std::cos(ang) * 1e8)),
                                  c.Y - static_cast<Integer>(Round(std::sin(ang) * 1e8))};
                };
                const TPoint s = radial(it.Param1), e = radial(it.Param2);
                Cv.Arc(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y), s.X, s.Y, e.X, e.Y);
                break;
            }
            case tkLineRelPixOrig: {
                PenFromItem(it);
                const TPoint a = World(it, it.x, it.y);
                const TPoint b = Clamped(a.X + static_cast<Integer>(Round(it.x2)), a.Y + static_cast<Integer>(Round(it.y2)));
                if (a == b) {
                    Pixel(a, ItemPen(it));
                } else {
                    // The flush at the top of RenderItem has emptied the batch, so the line starts
                    // at this point. A tkLineto that follows continues from its end.
                    LastMoveTo = a;
                    AddLinePoint(b, it);
                }
                break;
            }
            case tkCursorVert: {
                PenFromItem(it);
                // Only the coordinate across the line is taken from the item. The line itself
                // spans the data area from one side to the other.
                const Integer x = it.CoordMode == cmAllWorld ? WorldX(it, it.x) : Screen(it.x, 0).X;
                Cv.MoveTo(x, OffY);
                Cv.LineTo(x, OffY + C.FHeight - C.RcBRim - C.RcTRim);
                break;
            }
            case tkCursorHoriz: {
                PenFromItem(it);
                const Integer y = it.CoordMode == cmAllWorld ? WorldY(it, it.y) : Screen(0, it.y).Y;
                Cv.MoveTo(OffX, y);
                Cv.LineTo(OffX + C.FWidth - C.RcLRim - C.RcRRim, y);
                break;
            }
            default: break;
        }
    }

    void RectFrame(const TrcChartItem& it)
    {
        const TPoint a = Point(it, false), b = Point(it, true);
        const Integer l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.X, b.X), btm = std::max(a.Y, b.Y);
        const TColor fill = ItemFill(it);
        // The pen has the fill color, so the area gets no outline of its own, and the edges drawn
        // afterwards are the only frame.
        SetPen(fill, TPenStyle::psSolid);
        SetBrush(fill, false);
        Cv.Rectangle(l, t, r + 1, btm + 1);
        const TColor shadow = BlkWhite ? clBlack : it.ShadowColor, light = BlkWhite ? clBlack : it.HiLightColor;
        // Draws one ring, inset pixels inside the box, in two strokes: left and top, then right
        // and bottom. The ends go one pixel further because LineTo leaves out its last pixel.
        auto edges = [&](Integer inset, TColor topLeft, TColor bottomRight) {
            SetPen(topLeft, TPenStyle::psSolid);
            Cv.MoveTo(l + inset, btm - inset);
            Cv.LineTo(l + inset, t + inset);
            Cv.LineTo(r - inset + 1, t + inset);
            SetPen(bottomRight, TPenStyle::psSolid);
            Cv.MoveTo(r - inset, t + inset + 1);
            Cv.LineTo(r - inset, btm - inset);
            Cv.LineTo(l + inset - 1, btm - inset);
        };
        switch (it.FrameStyle) {
            case fsLowered: edges(0, shadow, light); break;
            case fsRaised: edges(0, light, shadow); break;
            // These two styles use two rings one pixel apart in opposite tones, which looks like a
            // ridge or a groove. The lowered and raised styles use one ring with a different tone
            // on each half.
            case fsEmbossed: edges(1, shadow, shadow); edges(0, light, light); break;
            case fsEngraved: edges(1, light, light); edges(0, shadow, shadow); break;
            default: break;
        }
    }

    void Bar(const TrcChartItem& it)
    {
        const TPoint a = World(it, it.x, it.y), b = World(it, it.x2, it.y2);
        const Integer x1 = std::min(a.X, b.X), y1 = std::min(a.Y, b.Y), x2 = std::max(a.X, b.X), y2 = std::max(a.Y, b.Y);
        // Param1 is the angle of the depth in degrees and Param2 its length in pixels. With 45 and
        // 10, dx is 7 and dy is -7, so the depth goes up and to the right.
        const double ang = it.Param1 * std::numbers::pi / 180;
        const Integer dx = static_cast<Integer>(Round(std::cos(ang) * it.Param2));
        const Integer dy = -static_cast<Integer>(Round(std::sin(ang) * it.Param2));
        PenFromItem(it);
        SetBrush(ItemFill(it), false);
        Cv.Polygon({{x1, y1}, {x1 + dx, y1 + dy}, {x2 + dx, y1 + dy}, {x2, y1}});
        Cv.Polygon({{x2 + dx, y1 + dy}, {x2, y1}, {x2, y2}, {x2 + dx, y2 + dy}});
        // The front is drawn after the top and side faces, so its outline covers the edges they
        // share.
        Cv.Rectangle(x1, y1, x2 + 1, y2 + 1);
    }

    void Arrow(const TrcChartItem& it)
    {
        PenFromItem(it);
        const TPoint a = Point(it, false), b = Point(it, true);
        LineOrPixel(a, b, it);
        // Without a head length, or with both ends on the same pixel, no head is drawn, since the
        // second case has no direction.
        if (it.Param1 < 1 || a == b) return;
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        double ang;
        // Gives the clockwise angle from straight up that ArrowHead expects. A line with dx = 10
        // and dy = 10 gives pi/2 + pi/4, which points down and to the right. The vertical case is
        // separate because dy / dx would divide by zero.
        if (dx == 0) ang = dy > 0 ? std::numbers::pi : 2 * std::numbers::pi;
        else ang = (dx >= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2) + std::atan(dy / dx);
        ArrowHead(b, ang, it.Param1, true, it);
        if (it.ItemKind == tkDoubleArrow) ArrowHead(a, ang, it.Param1, false, it);
    }

    void ErrorBar(const TrcChartItem& it)
    {
        // The signs of both lengths are ignored: x2 is the part below or left of the point and y2
        // the part above or right of it.
        const double lower = std::fabs(it.x2), upper = std::fabs(it.y2);
        const bool vertical = it.Param1 == orVert;
        // The whole length of the bar is tested, so a bar that reaches into the ranges is still
        // drawn when its center lies outside.
        const bool visible = vertical ? InsideRanges(it, it.x, it.x, it.y - lower, it.y + upper)
                                      : InsideRanges(it, it.x - lower, it.x + upper, it.y, it.y);
        if (!visible) return;
        PenFromItem(it);
        const TPoint p = World(it, it.x, it.y);
        const TPoint lo = vertical ? World(it, it.x, it.y - lower) : World(it, it.x - lower, it.y);
        const TPoint hi = vertical ? World(it, it.x, it.y + upper) : World(it, it.x + upper, it.y);
        for (const TPoint& end : {lo, hi}) {
            Cv.MoveTo(p.X, p.Y);
            Cv.LineTo(end.X, end.Y);
            if (vertical) {
                // The end strokes cover 7 pixels, from -3 to +3, as LineTo does not draw the pixel
                // at +4.
                Cv.MoveTo(end.X - 3, end.Y);
                Cv.LineTo(end.X + 4, end.Y);
            } else {
                Cv.MoveTo(end.X, end.Y - 3);
                Cv.LineTo(end.X, end.Y + 4);
            }
        }
        // The mark comes last so that it covers the bar. If Mark drops it as a duplicate, the bar
        // itself stays.
        Mark(it, p);
    }

    TCustomDIzure& C;
    TCanvas& Cv;
    // The canvas pixel at which the corner of the data area lies. It is negative when the canvas
    // shows a part further to the right or further down.
    const Integer OffX, OffY;
    const bool BlkWhite;
    // Copies of what is set on the canvas, used to skip needless changes.
    TColor PenColor = 0, BrushColor = 0;
    TPenStyle PenStyle = TPenStyle::psSolid;
    Integer LineWidth = 1;
    // The point from which the next batch of line points starts.
    TPoint LastMoveTo;
    std::vector<TPoint> Batch;
    // Kind of mark that last claimed each pixel. It stays empty when duplicate marks are not
    // avoided, which is how Mark knows to skip the test.
    std::vector<int> DupMap;
    Integer MapW = 0, MapH = 0;
};

// ---------------------------------------------------------------- paint pipeline

void TCustomDIzure::Paint()
{
    // An invisible chart is still painted in the designer. FSuppressPaint lets a caller change
    // several things and then paint once.
    if (FSuppressPaint || Loading() || (!FVisible && !Designing())) return;
    MatchRatio(FChartBmp, FGrafBmp, ControlCanvas());
    // Has to come before the data area, because it also calls CalcLayerTransforms, on which the
    // conversions of the later steps depend.
    DrawChartFrame(FChartBmp.Canvas());
    ResizeGrafBmp();
    // The data-area bitmap may begin at a point within the data area. The negative origin shifts
    // background, items and trace alike, so that they stay aligned with each other.
    const TPoint o = GrafOrigin();
    PaintChartBackground(FGrafBmp.Canvas(), -o.X, DataAreaSize().cy, DataAreaSize().cx, -o.Y);
    RenderItemsToBitmap(FGrafBmp, -o.X, 0, false, -o.Y);
    DrawMouseTrace(FGrafBmp.Canvas(), -o.X, -o.Y);
    ShowWithCrossHairs(Rect(0, 0, FWidth, FHeight));
}

void TCustomDIzure::ShowOnControl(const TRect& area)
{
    ControlCanvas().CopyRect(area, FChartBmp.Canvas(), area);
}

// Crosshairs are drawn on the composed chart and not into FGrafBmp. Moving one therefore needs
// only a fresh copy of the data area over the old lines, without rendering the items again.
void TCustomDIzure::ShowWithCrossHairs(const TRect& area)
{
    const TPoint origin = GrafOrigin();
    FChartBmp.Canvas().Draw(RcLRim + origin.X, RcTRim + origin.Y, FGrafBmp);
    DrawCrossHairs(0, 0, FChartBmp);
    ShowOnControl(area);
}

void TCustomDIzure::DrawChartFrame(TCanvas& canvas)
{
    const TSize picture = PictureSize();
    FChartBmp.SetSize(picture.cx, picture.cy);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(FWindColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FWindColor);
    canvas.Rectangle(0, 0, FWidth, FHeight);
    const Integer s = F3DRim;
    if (s > 0) {
        // The strips to the right and at the bottom are filled with the background behind the
        // shadow first, since the shadow polygons do not cover them completely.
        canvas.Pen().SetColor(RcShadowBakCol);
        canvas.Brush().SetColor(RcShadowBakCol);
        canvas.Rectangle(FWidth - s, 0, FWidth, FHeight);
        canvas.Rectangle(0, FHeight - s, FWidth, FHeight);
        // A flying shadow starts s - 1 pixels in from the corner and has an outline in its own
        // color. The other style starts at the corner and has a black outline.
        const Integer start = RcShadowStyle == ssFlying ? s - 1 : 0;
        canvas.Pen().SetColor(RcShadowStyle == ssFlying ? FShadowColor : clBlack);
        canvas.Brush().SetColor(FShadowColor);
        const Integer H = FHeight, W = FWidth;
        canvas.Polygon({{start, H - s}, {s - 1, H - 1}, {W - 1, H - 1}, {W - s, H - s}});
        canvas.Polygon({{W - s, H - s}, {W - 1, H - 1}, {W - 1, s - 1}, {W - s, start}});
        canvas.Pen().SetColor(clBlack);
        canvas.MoveTo(0, 0);
        canvas.LineTo(W - s, 0);
        canvas.LineTo(W - s, H - s);
        canvas.LineTo(0, H - s);
        canvas.LineTo(0, 0);
    }
    if (!FCaption.IsEmpty()) {
        AssignCanvasFont(canvas, Font());
        String caption = FCaption;
        // FCaptionTrim is a percentage of the chart width between the margins, and 0 turns
        // trimming off.
        const double allowed = FCaptionTrim / 100.0 * (FChartBmp.Width() - s - RcLRim - RcRRim);
        const Integer width = canvas.TextWidth(caption);
        if (FCaptionTrim > 0 && width > allowed) {
            // The length is estimated from the average character width, less 2 for the dots. A
            // caption of 40 characters and 300 pixels with 150 allowed keeps 20 - 2 = 18
            // characters before "...".
            const Integer keep = static_cast<Integer>(Round(caption.Length() * allowed / width)) - 2;
            caption = Copy(caption, 1, std::max(0, keep)) + "...";
        }
        const Integer W = FWidth - RcLRim - RcRRim - s, H = FHeight - RcTRim - RcBRim - s;
        // Indexed by the anchor settings, so the order of the entries has to match their values:
        // control edge, data-area edge, middle, far data-area edge and far control edge.
        const Integer ax[] = {0, RcLRim, RcLRim + W / 2, FWidth - RcRRim - s, FWidth};
        const Integer ay[] = {0, RcTRim, RcTRim + H / 2, FHeight - RcBRim, FHeight};
        Integer x = FCaptionPosX + ax[FCaptionAnchorHoriz];
        const Integer y = FCaptionPosY + ay[FCaptionAnchorVert];
        // Measured again, because trimming may have changed the width that the alignment needs.
        const Integer w = canvas.TextWidth(caption);
        if (FCaptionAlignment == taRightJustify) x -= w;
        else if (FCaptionAlignment == taCenter) x -= w / 2;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.TextOut(x, y, caption);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    }
    // The axes below are drawn for the present ranges, so the transforms are brought up to date
    // first, and each scale takes over its properties just before it is painted.
    CalcLayerTransforms();
    for (bool xAxis : {true, false})
        for (Integer L = 1; L <= 16; ++L) {
            SyncScaleWithProps(L);
            AxisControl(L, xAxis).ForcePaint();
        }
    OnScalesRendered(this, &canvas, 0, 0);
}

// Fills the data area with an image or with the chart color. The colored region of the area mode
// is painted only when no image is shown, as the image branch returns early.
void TCustomDIzure::PaintChartBackground(TCanvas& canvas, Integer offX, Integer height, Integer width, Integer offY)
{
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FChartColor);
    canvas.Pen().SetColor(FChartFrameColor);
    if (!FBakGndFile->Name().IsEmpty()) {
        bool loaded = true;
        try {
            AuxBmp.LoadFromFile(FBakGndFile->Name());
        } catch (const Exception&) {
            loaded = false;
        }
        if (loaded && !AuxBmp.Empty()) {
            switch (FBakGndFile->FillMode()) {
                case bfSimple:
                    // The image is drawn at its own size and may be smaller than the area, so the
                    // plain background goes beneath it.
                    canvas.Rectangle(0, 0, width, height);
                    canvas.Draw(0, 0, AuxBmp);
                    break;
                case bfStretch: canvas.StretchDraw(Rect(0, 0, width, height), AuxBmp); break;
                case bfTile: {
                    // the tiles of the area the canvas shows only (a chart may be far larger)
                    const TRect shown = canvas.ClipRect();
                    const Integer w = AuxBmp.Width(), h = AuxBmp.Height();
                    // Starts at the last tile border at or before the visible part. With a visible
                    // top of 250 and tiles 100 high, the first row is at 250 / 100 * 100 = 200,
                    // which keeps the pattern in place whichever part is shown.
                    for (Integer y = std::max(0, shown.Top) / h * h; y < std::min(height, shown.Bottom); y += h)
                        for (Integer x = std::max(0, shown.Left) / w * w; x < std::min(width, shown.Right); x += w)
                            canvas.Draw(x, y, AuxBmp);
                    break;
                }
            }
            // The image is loaded again for each painting, so the large bitmap is not kept between
            // them.
            AuxBmp.SetSize(10, 10);
            return;
        }
        AuxBmp.SetSize(10, 10);
        // An image that cannot be used has its name cleared, so that later paintings do not try it
        // again. The change event is detached meanwhile, because it would report a change in the
        // middle of painting.
        const TNotifyEvent binding = FBakGndFile->OnChange;
        FBakGndFile->OnChange = nullptr;
        FBakGndFile->SetName("");
        FBakGndFile->OnChange = binding;
    }
    canvas.Rectangle(offX, offY, offX + width, offY + height);
    const TBGAreaMode mode = FBakGndFile->AreaMode();
    if (mode == bamNone) return;
    Integer l, t, r, b;
    R2M(FActiveLayer, FBakGndFile->AreaLeft(), FBakGndFile->AreaTop(), l, t);
    R2M(FActiveLayer, FBakGndFile->AreaRight(), FBakGndFile->AreaBottom(), r, b);
    // R2M gives control pixels, so the margins come off and the offset is added. The values are
    // then limited, since the region may lie far outside the visible ranges.
    l += offX - RcLRim;
    r += offX - RcLRim;
    t += offY - RcTRim;
    b += offY - RcTRim;
    ClampCoord(l, t);
    ClampCoord(r, b);
    const Integer L0 = offX, T0 = offY, R0 = offX + width, B0 = offY + height;
    canvas.Pen().SetColor(FBakGndFile->AreaColor());
    canvas.Brush().SetColor(FBakGndFile->AreaColor());
    auto area = [&](Integer x1, Integer y1, Integer x2, Integer y2) { canvas.Rectangle(x1, y1, x2, y2); };
    switch (mode) {
        case bamLeft: area(L0, T0, l, B0); break;
        case bamRight: area(r, T0, R0, B0); break;
        case bamTop: area(L0, T0, R0, t); break;
        case bamBottom: area(L0, b, R0, B0); break;
        case bamVStripe: area(l, T0, r, B0); break;
        case bamHStripe: area(L0, t, R0, b); break;
        case bamRect: area(l, t, r, b); break;
        case bamRectInv:
            // The surroundings of the rectangle are painted as four pieces: full-width bands above
            // and below, and between them the parts to the left and right.
            area(L0, T0, R0, t);
            area(L0, b, R0, B0);
            area(L0, t, l, b);
            area(r, t, R0, b);
            break;
        case bamVStripeInv: area(L0, T0, l, B0); area(r, T0, R0, B0); break;
        case bamHStripeInv: area(L0, T0, R0, t); area(L0, b, R0, B0); break;
        default: break;
    }
}

void TCustomDIzure::RenderItemsToBitmap(TBitmap& bitmap, Integer offX, Integer skipGrid, bool BlkWhite, Integer offY)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    RenderItems(bitmap.Canvas(), offX, skipGrid, BlkWhite, offY);
}

// Draws in a fixed order, each step over the earlier ones: grid, data items and annotations in the
// chosen order, text labels, and the frame. The canvas may be any target, with offX and offY
// giving the place of the data area on it.
void TCustomDIzure::RenderItems(TCanvas& canvas, Integer offX, Integer skipGrid, bool BlkWhite, Integer offY)
{
    // The handler gets the canvas and may change its colors, so the two that were set before are
    // put back afterwards.
    const TColor brush = canvas.Brush().Color(), pen = canvas.Pen().Color();
    OnBeforeRenderData(this, &canvas, RcTRim - offY, RcLRim - offX);
    canvas.Brush().SetColor(brush);
    canvas.Pen().SetColor(pen);
    if (RcGridStyle != gsNone && skipGrid == 0) DrawGrid(canvas, offX, offY);
    {
        // One renderer serves all passes. Its noted pen state, its last position and its map of
        // marks carry over from one list to the next, so a mark in one list can suppress an equal
        // mark in the other.
        TItemRenderer r(*this, canvas, offX, offY, BlkWhite);
        if (!FAnnoBelowChart) r.Render(FDataContainer, FNumChartItems, false, 0);
        if (FAnnosVisible) {
            if (FAnnoTextOnTop) {
                // Two passes over the same list: first everything but texts, then only the texts,
                // so that no other annotation covers them.
                r.Render(FAnnoContainer, FNumAnnoItems, true, 1);
                r.Render(FAnnoContainer, FNumAnnoItems, true, 2);
            } else {
                r.Render(FAnnoContainer, FNumAnnoItems, true, 0);
            }
        }
        if (FAnnoBelowChart) r.Render(FDataContainer, FNumChartItems, false, 0);
    }
    canvas.Pen().SetWidth(1);
    DrawTextLabels(canvas, offX, offY);
    OnDataRendered(this, &canvas, RcTRim - offY, RcLRim - offX);
    const Integer W = FWidth - RcLRim - RcRRim - F3DRim, H = FHeight - RcTRim - RcBRim - F3DRim;
    // The frame is drawn last, so that items reaching the border do not cut into it.
    canvas.Pen().SetColor(FChartFrameColor);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.MoveTo(offX, offY);
    canvas.LineTo(offX + W, offY);
    canvas.LineTo(offX + W, offY + H);
    canvas.LineTo(offX, offY + H);
    canvas.LineTo(offX, offY);
}

// Draws the grid for the active layer only. The step of each axis also selects how the positions
// are found: a positive value is a distance, a negative one on a logarithmic axis chooses a
// pattern, and 0 follows the ticks of the scale.
void TCustomDIzure::DrawGrid(TCanvas& canvas, Integer offX, Integer offY)
{
    const Integer L = FActiveLayer;
    // Grid positions along one axis, from its low end while below its high end.
    auto positions = [](const TScaleProps& p, const TScale& s, double step) {
        std::vector<double> out;
        const double lo = std::min(p.RangeLow(), p.RangeHigh()), hi = std::max(p.RangeLow(), p.RangeHigh());
        if (step > 0 || (!p.Logarithmic() && step != 0)) {
            const double st = std::fabs(step);
            // Begins at the first multiple of the step that is not below the low end. A range from
            // 3 to 20 with step 5 gives 5, 10 and 15. The limit of 1000 keeps a tiny step from
            // running almost without end.
            for (double v = std::ceil(lo / st) * st; v < hi && out.size() < 1000; v += st) out.push_back(v);
        } else if (p.Logarithmic() && step < 0) {
            double v;
            const double e = std::floor(std::log10(lo)), mant = lo / std::pow(10.0, e);
            // With a step of -1 the lines stand at powers of ten, with -2 at 1, 2 and 5 in each
            // decade, and with other negative values at every whole leading digit. From 3 to 100,
            // -1 gives only 10, and -2 gives 5, 10, 20 and 50.
            if (step == -1) v = std::pow(10.0, std::ceil(std::log10(lo)));
            else if (step == -2) v = (mant <= 2 ? 2 : mant <= 5 ? 5 : 10) * std::pow(10.0, e);
            else v = std::nearbyint(mant) * std::pow(10.0, e);
            while (v < hi && out.size() < 1000) {
                out.push_back(v);
                double le = std::log10(v);
                // log10 of a power of ten may come out just below the whole number. floor would
                // then take the decade beneath it and the next position would be wrong, so nearly
                // whole values are rounded first.
                if (std::fabs(le - std::nearbyint(le)) < 1e-14) le = std::nearbyint(le);
                const double pe = std::pow(10.0, std::floor(le)), m = std::nearbyint(v / pe);
                if (step == -1) v *= 10;
                else if (step == -2) v = (m < 2 ? 2 : m < 5 ? 5 : 10) * pe;
                else v = (m + 1) * pe;
            }
        } else {
            // A step of 0 uses the tick positions of the scale control, so the lines meet its
            // ticks. Ticks are numbered from 1, and the loop ends at the first one that reaches
            // the high end.
            for (Integer i = 1; i <= s.NumTicks() && out.size() < 1000; ++i) {
                const double v = s.GetTickPos(i);
                if (v >= hi) break;
                out.push_back(v);
            }
        }
        return out;
    };
    const TScaleProps& px = *FScalePropsX[L];
    const TScaleProps& py = *FScalePropsY[L];
    const std::vector<double> xs = positions(px, AxisControl(L, true), RcGridDx);
    const std::vector<double> ys = positions(py, AxisControl(L, false), RcGridDy);
    auto pt = [&](double x, double y) {
        Integer a, b;
        R2M(L, x, y, a, b);
        return Clamped(a + offX - RcLRim, b + offY - RcTRim);
    };
    canvas.Pen().SetColor(FGridColor);
    canvas.Brush().SetColor(FChartColor);
    const bool dotted = RcGridStyle == gsHorizDotLines || RcGridStyle == gsVertDotLines || RcGridStyle == gsDotLines;
    canvas.Pen().SetStyle(dotted ? TPenStyle::psDot : TPenStyle::psSolid);
    if (RcGridStyle == gsPoints) {
        int n = 0;
        for (double x : xs)
            for (double y : ys)
                if (n++ < 1000) {
                    const TPoint p = pt(x, y);
                    canvas.SetPixel(p.X, p.Y, FGridColor);
                }
        return;
    }
    const bool vert = RcGridStyle == gsVertLines || RcGridStyle == gsLines || RcGridStyle == gsVertDotLines ||
                      RcGridStyle == gsDotLines;
    const bool horiz = RcGridStyle == gsHorizLines || RcGridStyle == gsLines || RcGridStyle == gsHorizDotLines ||
                       RcGridStyle == gsDotLines;
    if (vert)
        for (double x : xs) {
            // Each line runs between the two range ends of the other axis and thus crosses the
            // full data area.
            const TPoint a = pt(x, py.RangeLow()), b = pt(x, py.RangeHigh());
            canvas.MoveTo(a.X, a.Y);
            canvas.LineTo(b.X, b.Y);
        }
    if (horiz)
        for (double y : ys) {
            const TPoint a = pt(px.RangeLow(), y), b = pt(px.RangeHigh(), y);
            canvas.MoveTo(a.X, a.Y);
            canvas.LineTo(b.X, b.Y);
        }
    canvas.Pen().SetStyle(TPenStyle::psSolid);
}

void TCustomDIzure::DrawTextLabels(TCanvas& canvas, Integer offX, Integer offY)
{
    // Counts down, so that a label with a lower number is drawn later and lies on top where labels
    // overlap.
    for (Integer n = 30; n >= 1; --n) {
        TTextLabel& tl = TextLabel(n);
        if (tl.Mode() == tlOff || !tl.Visible() || !FLayerVisib[tl.Layer()]) continue;
        Integer wx, wy;
        R2M(tl.Layer(), tl.PosX(), tl.PosY(), wx, wy);
        const Integer px = static_cast<Integer>(Round(tl.PosX())), py = static_cast<Integer>(Round(tl.PosY()));
        const TTxtLblAttachMode att = tl.AttachToData();
        // An attached coordinate is a world value, and a free one is already a control pixel. The
        // shift below suits both, as R2M gives control pixels too.
        Integer x = (att == tlamBoth || att == tlamXOnly) ? wx : px;
        Integer y = (att == tlamBoth || att == tlamYOnly) ? wy : py;
        x += offX - RcLRim;
        y += offY - RcTRim;
        ClampCoord(x, y);
        AssignCanvasFont(canvas, tl.Font());
        canvas.Pen().SetColor(tl.ColorBorder());
        canvas.Brush().SetColor(tl.ColorBkg());
        canvas.Brush().SetStyle(tl.Transparent() ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
        const std::vector<String> lines = SplitLines(tl.Caption());
        Integer blockW = 0;
        for (const String& line : lines) blockW = std::max(blockW, canvas.TextWidth(line));
        const Integer lineH = canvas.TextHeight(tl.Caption().IsEmpty() ? String("0") : tl.Caption());
        const Integer blockH = static_cast<Integer>(lines.size()) * lineH;
        // y is the bottom, the top or the middle of the block. With a block height of 30 and y =
        // 100, the text starts at 70, 100 or 85.
        Integer top = tl.VerticalAlignment() == vaBottom ? y - blockH : tl.VerticalAlignment() == vaTop ? y : y - blockH / 2;
        if (tl.Alignment() == taRightJustify) x -= blockW;
        else if (tl.Alignment() == taCenter) x -= blockW / 2;
        const TRect box = Rect(x - 4, top - 2, x + blockW + 4, top + blockH + 2);
        auto fillBox = [&](const TRect& r, TColor pen, TColor brush, bool clear) {
            canvas.Pen().SetColor(pen);
            canvas.Brush().SetColor(brush);
            canvas.Brush().SetStyle(clear ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
            canvas.Rectangle(r);
        };
        switch (tl.Mode()) {
            case tlsimple:
                if (!tl.Transparent()) fillBox(box, tl.ColorBkg(), tl.ColorBkg(), false);
                break;
            case tlBox: fillBox(box, tl.ColorBorder(), tl.ColorBkg(), tl.Transparent()); break;
            case tlUnderline:
                if (!tl.Transparent()) fillBox(box, tl.ColorBkg(), tl.ColorBkg(), false);
                canvas.Pen().SetColor(tl.ColorBorder());
                canvas.MoveTo(box.Left, box.Bottom - 1);
                canvas.LineTo(box.Right, box.Bottom - 1);
                break;
            case tlShadow: {
                // The shadow is a copy of the box moved by the label's offsets. It is filled
                // first, so that the box covers the part they share, and it is filled even when
                // the label is transparent.
                TRect shadow = box;
                OffsetRect(shadow, tl.ShadowDx(), tl.ShadowDy());
                fillBox(shadow, tl.ColorShadow(), tl.ColorShadow(), false);
                fillBox(box, tl.ColorBorder(), tl.ColorBkg(), tl.Transparent());
                break;
            }
            default: break;
        }
        // The box already holds the background. A solid brush would make TextOut fill behind each
        // line again and show a patch in the last brush color.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        for (size_t k = 0; k < lines.size(); ++k) {
            const Integer w = canvas.TextWidth(lines[k]);
            const Integer dx = tl.Alignment() == taRightJustify ? blockW - w : tl.Alignment() == taCenter ? (blockW - w) / 2 : 0;
            canvas.TextOut(x + dx, top + static_cast<Integer>(k) * lineH, lines[k]);
        }
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    }
}

void TCustomDIzure::DrawCrossHairs(Integer offX, Integer offY, TBitmap& bitmap)
{
    TCanvas& cv = bitmap.Canvas();
    // The canvas is the chart bitmap that other drawing uses as well, so the pen and the brush
    // style are put back at the end.
    const TColor penColor = cv.Pen().Color();
    const Integer penWidth = cv.Pen().Width();
    const TPenStyle penStyle = cv.Pen().Style();
    const TBrushStyle brushStyle = cv.Brush().Style();
    const Integer right = FWidth - RcRRim - F3DRim, bottom = FHeight - RcBRim - F3DRim;
    // Counts down, so that crosshair 1 is drawn last and lies on top.
    for (Integer n = 4; n >= 1; --n) {
        const TCrossHair& ch = *FCrossHair[n];
        if (ch.Mode() == chOff) continue;
        cv.Pen().SetColor(ch.Color());
        cv.Pen().SetWidth(ch.LineWid());
        cv.Pen().SetStyle(ch.LineType());
        cv.Brush().SetColor(FChartColor);
        Integer x, y;
        R2M(ch.Layer(), ch.PosX(), ch.PosY(), x, y);
        x -= offX;
        y -= offY;
        // Half the line width is kept free at each edge, so a thick line does not run over the
        // frame. With a width of 5, a line closer than 3 pixels to the edge is not drawn.
        const Integer w = ch.LineWid() / 2;
        const bool inY = y > RcTRim + w && y < bottom - w, inX = x > RcLRim + w && x < right - w;
        const TCrossHMode m = ch.Mode();
        if ((m == chHoriz || m == chBoth) && inY) {
            cv.MoveTo(RcLRim + w + 1 - offX, y);
            cv.LineTo(right - w - offX, y);
        }
        if ((m == chVert || m == chBoth) && inX) {
            cv.MoveTo(x, RcTRim + w + 1 - offY);
            cv.LineTo(x, bottom - w - offY);
        }
        if (m == chCrossBox && inX && inY) {
            cv.MoveTo(x - 13, y);
            cv.LineTo(x + 14, y);
            cv.MoveTo(x, y - 13);
            cv.LineTo(x, y + 14);
            cv.Brush().SetStyle(TBrushStyle::bsClear);
            cv.Pen().SetStyle(TPenStyle::psSolid);
            // A white square with a black one directly inside it stays visible on light and dark
            // backgrounds alike, whatever color the crosshair has.
            cv.Pen().SetColor(clWhite);
            cv.Rectangle(x - 3, y - 3, x + 4, y + 4);
            cv.Pen().SetColor(clBlack);
            cv.Rectangle(x - 2, y - 2, x + 3, y + 3);
        }
        if (m == chBox && inX && inY) {
            cv.Brush().SetStyle(TBrushStyle::bsClear);
            cv.Rectangle(x - 4, y - 4, x + 5, y + 5);
        }
        cv.Brush().SetStyle(TBrushStyle::bsSolid);
    }
    cv.Pen().SetColor(penColor);
    cv.Pen().SetWidth(penWidth);
    cv.Pen().SetStyle(penStyle);
    cv.Brush().SetStyle(brushStyle);
}

void TCustomDIzure::DrawMouseTrace(TCanvas& canvas, Integer offX, Integer offY)
{
    if (FNumMTrace < 2) return;
    const TColor penColor = canvas.Pen().Color();
    const TPenMode penMode = canvas.Pen().Mode();
    for (Integer i = 1; i < FNumMTrace; ++i) {
        const TColoredPoint& prev = FMTrace[i - 1];
        const TColoredPoint& p = FMTrace[i];
        // The previous point ended a stroke, so no line leads from it to the first point of the
        // next one.
        if (prev.Flag & 1) continue;
        Integer x1, y1, x2, y2;
        R2M(FActiveLayer, prev.X, prev.Y, x1, y1);
        R2M(FActiveLayer, p.X, p.Y, x2, y2);
        // The color and mode come from the end point of the segment, as in AddTracePoint, so that
        // the repainted trace matches the one drawn during the drag.
        canvas.Pen().SetColor(p.Color);
        canvas.Pen().SetMode(p.Flag & 2 ? TPenMode::pmXor : TPenMode::pmCopy);
        canvas.MoveTo(x1 + offX - RcLRim, y1 + offY - RcTRim);
        canvas.LineTo(x2 + offX - RcLRim, y2 + offY - RcTRim);
    }
    canvas.Pen().SetMode(penMode);
    canvas.Pen().SetColor(penColor);
}

void TCustomDIzure::ClearMouseTrace()
{
    // Only the count is reset. The storage stays, and the next trace writes over the old points
    // from the start.
    FNumMTrace = 0;
    Paint();
}

// Points are numbered from 1. An index outside the trace returns a point with Flag 0xFFFF, which a
// caller has to test before it uses the coordinates.
TColoredPoint TCustomDIzure::GetMTracePoint(Integer idx) const
{
    if (idx < 1 || idx > FNumMTrace) {
        TColoredPoint none;
        none.Flag = 0xFFFF;
        return none;
    }
    return FMTrace[idx - 1];
}

// ---------------------------------------------------------------- showing

TRect TCustomDIzure::DataAreaRect() const
{
    // The rectangle on the control that FGrafBmp covers, so that only this part has to be copied
    // after a change of the data.
    return Bounds(RcLRim + GrafOrigin().X, RcTRim + GrafOrigin().Y, FGrafBmp.Width(), FGrafBmp.Height());
}

// Renders the data area without the frame and the axes. The layer transforms must already be up to
// date, which is why ShowGraf calculates them just before.
void TCustomDIzure::RenderDataArea()
{
    MatchRatio(FChartBmp, FGrafBmp, ControlCanvas());
    ResizeGrafBmp();
    const TPoint o = GrafOrigin();
    PaintChartBackground(FGrafBmp.Canvas(), -o.X, DataAreaSize().cy, DataAreaSize().cx, -o.Y);
    RenderItemsToBitmap(FGrafBmp, -o.X, 0, false, -o.Y);
}

void TCustomDIzure::ShowGraf()
{
    if (!FVisible) return;
    // Remembered for ShowGrafNewOnly, which uses it to decide whether the grid is drawn again.
    FLastElemOnShow = FNumChartItems - 1;
    PropagateSharedData();
    // With FAutoRedraw, only the data area is rendered and copied, so the axes and the caption
    // stay as last painted. Otherwise Paint renews the whole chart.
    if (FAutoRedraw) {
        CalcLayerTransforms();
        RenderDataArea();
        ShowWithCrossHairs(DataAreaRect());
    } else {
        Paint();
    }
    // Charts can share the data of one owner. The owner and its other users are told to repaint,
    // while this chart is left out because it has just been drawn.
    TCustomDIzure* owner = FUseDataOf ? FUseDataOf : this;
    if (owner != this) owner->RepaintRule();
    for (Integer i = 0; i < owner->FDataUsersNum; ++i)
        if (owner->FDataUsers[i] != this) owner->FDataUsers[i]->RepaintRule();
}

// Renders onto FGrafBmp as it stands, without painting the background first, so what was drawn
// earlier stays beneath the items.
void TCustomDIzure::ShowGrafNewOnly()
{
    if (!FVisible) return;
    RenderItemsToBitmap(FGrafBmp, -GrafOrigin().X, FLastElemOnShow != 0 ? 1 : 0, false, -GrafOrigin().Y);
    ShowWithCrossHairs(DataAreaRect());
    FLastElemOnShow = FNumChartItems - 1;
    PropagateSharedData();
}

// ---------------------------------------------------------------- crosshairs and labels

void TCustomDIzure::CrossHairSetPos(Integer chnum, double x, double y)
{
    if (chnum < 1 || chnum > 4) return;
    TCrossHair& ch = *FCrossHair[chnum];
    // The change event is detached during SetPos, so this call decides alone what is shown.
    // Composing the chart again is enough, as the items have not changed.
    const TNotifyEvent binding = ch.OnChange;
    ch.OnChange = nullptr;
    ch.SetPos(x, y);
    ch.OnChange = binding;
    // The position of a switched-off crosshair is stored for later, but there is nothing new to
    // show.
    if (ch.Mode() == chOff) return;
    ShowWithCrossHairs(Rect(0, 0, FWidth, FHeight));
}

void TCustomDIzure::CrossHairSetup(Integer ch, TColor chColor, TCrossHMode Mode, TPenStyle LineType, Integer LineWidth)
{
    if (ch < 1 || ch > 4) return;
    TCrossHair& c = *FCrossHair[ch];
    const TNotifyEvent binding = c.OnChange;
    c.OnChange = nullptr;
    c.SetColor(chColor);
    c.SetMode(Mode);
    c.SetLineType(LineType);
    c.SetLineWid(LineWidth);
    c.OnChange = binding;
    // Shown whatever the new mode is, because switching a crosshair off must also remove the lines
    // it had before.
    ShowWithCrossHairs(Rect(0, 0, FWidth, FHeight));
}

double TCustomDIzure::GetCHPosX(Integer chnum) const { return chnum >= 1 && chnum <= 4 ? FCrossHair[chnum]->PosX() : 0; }
double TCustomDIzure::GetCHPosY(Integer chnum) const { return chnum >= 1 && chnum <= 4 ? FCrossHair[chnum]->PosY() : 0; }

// Goes through CrossHairSetPos with the other coordinate unchanged, so it has the same effect on
// the display.
void TCustomDIzure::SetCHPosX(Integer chnum, double value)
{
    if (chnum >= 1 && chnum <= 4) CrossHairSetPos(chnum, value, FCrossHair[chnum]->PosY());
}

void TCustomDIzure::SetCHPosY(Integer chnum, double value)
{
    if (chnum >= 1 && chnum <= 4) CrossHairSetPos(chnum, FCrossHair[chnum]->PosX(), value);
}

// Fills label Idx and makes it visible on the active layer. The look comes from label
// PropertyTemplate when that is from 1 to 30, and otherwise from fixed defaults. A wrong Idx is
// ignored.
void TCustomDIzure::SetTextLabel(Integer Idx, double PosX, double PosY, TColor TxtColor, const String& Txt,
                                 Integer PropertyTemplate)
{
    if (Idx < 1 || Idx > 30) return;
    TTextLabel& tl = TextLabel(Idx);
    const TNotifyEvent binding = tl.OnChange;
    // More than ten properties change below. With the event detached they lead to the single
    // RepaintRule call at the end and not to one reaction for each.
    tl.OnChange = nullptr;
    tl.SetPosX(PosX);
    tl.SetPosY(PosY);
    tl.SetLayer(FActiveLayer);
    tl.SetCaption(Txt);
    tl.Font().SetColor(TxtColor);
    tl.SetVisible(true);
    if (PropertyTemplate >= 1 && PropertyTemplate <= 30) {
        // The font and the vertical alignment are not taken over, so the label keeps its own apart
        // from the text color set above.
        const TTextLabel& t = TextLabel(PropertyTemplate);
        tl.SetAttachToData(t.AttachToData());
        tl.SetAlignment(t.Alignment());
        tl.SetShadowDx(t.ShadowDx());
        tl.SetShadowDy(t.ShadowDy());
        tl.SetColorShadow(t.ColorShadow());
        tl.SetColorBkg(t.ColorBkg());
        tl.SetColorBorder(t.ColorBorder());
        tl.SetTransparent(t.Transparent());
        // A template that is switched off would make the new label invisible and leave its place
        // looking free to AddTextLabel, so the simple mode is used.
        tl.SetMode(t.Mode() == tlOff ? tlsimple : t.Mode());
    } else {
        tl.SetAttachToData(tlamBoth);
        tl.SetAlignment(taCenter);
        tl.SetShadowDx(0);
        tl.SetShadowDy(0);
        tl.SetColorShadow(clGray);
        tl.SetColorBkg(FChartColor);
        tl.SetColorBorder(FChartFrameColor);
        tl.SetTransparent(false);
        tl.SetMode(tlsimple);
    }
    tl.OnChange = binding;
    RepaintRule();
}

// Takes the lowest label whose mode is tlOff and returns its number, or 0 when all 30 are in use.
// A label that is merely hidden still counts as used.
Integer TCustomDIzure::AddTextLabel(double PosX, double PosY, TColor TxtColor, const String& Txt,
                                    Integer PropertyTemplate)
{
    for (Integer n = 1; n <= 30; ++n)
        if (TextLabel(n).Mode() == tlOff) {
            SetTextLabel(n, PosX, PosY, TxtColor, Txt, PropertyTemplate);
            return n;
        }
    return 0;
}

// Keeps the modes, so hidden labels hold their places and can be shown again.
void TCustomDIzure::HideAllTextLabels()
{
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    for (Integer n = 1; n <= 30; ++n) TextLabel(n).SetVisible(false);
    FSuppressPaint = saved;
    // Paints once at the end, but not when the caller had already suppressed painting, since the
    // caller then paints later.
    if (!saved) Paint();
}

// Switching the mode off, unlike hiding, frees the places for AddTextLabel.
void TCustomDIzure::ClearAllTextLabels()
{
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    for (Integer n = 1; n <= 30; ++n) TextLabel(n).SetMode(tlOff);
    FSuppressPaint = saved;
    if (!saved) Paint();
}
