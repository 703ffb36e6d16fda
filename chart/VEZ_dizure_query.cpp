// Queries over the display lists and bulk edits: searches by tag, class and kind, counts,
// extents, nearest items, marking, rescaling, recolouring and copying annotations.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/VEZ_dizure.h"
#include "numerics/VEZ_math1.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Works on two item lists, chart data and annotations, by walking them in index order and testing
// entries with a shared filter on tag, class and kind. The nearest-item lookups start from
// NoDistance and accept only a strictly smaller distance, so the first of equal candidates wins
// and -1 means none was found. For annotations each candidate goes to AnnoMeasure, which gets its
// pixel positions from AnnoPoint. The bulk edits change the data list in place and make no repaint
// call themselves, while CopyAnnoFrom renumbers the long texts it brings over and ends with a
// repaint.
constexpr double NoDistance = 1.7e308;

// tkNotMoveTo shuts out tkMoveTo alone, so relative moves still pass; FindNearestAnnoElem drops
// those itself.
bool KindMatches(TrcItem filter, TrcItem kind)
{
    return filter == kind || filter == tkEverything || (filter == tkNotMoveTo && kind != tkMoveTo);
}

// A TagMask of 0 switches the tag test off and class 255 accepts every class. Otherwise only the
// masked bits count: with Tag 0x12 and TagMask 0xF0, an item tagged 0x15 matches because both give
// 0x10.
bool ItemMatches(const TrcChartItem& it, Integer Tag, Integer TagMask, Byte ItemClass, TrcItem ItemKind)
{
    return (TagMask == 0 || (it.Tag & TagMask) == (Tag & TagMask)) && (ItemClass == 255 || it.ItemClass == ItemClass) &&
           KindMatches(ItemKind, it.ItemKind);
}

// StartIx is itself examined, so a caller resumes after a hit by passing that hit plus one. The
// walk ends at count, not at the container's length, because the container can hold more entries
// than are in use. A start at or beyond count gives -1.
Integer Search(const TRcItemContainer& list, Integer count, Integer StartIx, Integer Tag, Integer TagMask,
               Byte ItemClass, TrcItem ItemKind)
{
    if (StartIx < 0) return -1;
    for (Integer i = StartIx; i < count; ++i)
        if (ItemMatches(list[i], Tag, TagMask, ItemClass, ItemKind)) return i;
    return -1;
}

// These kinds keep a second position in x2 and y2. Ellipses and arcs are left out because their x2
// and y2 are half-axes around the centre, as FindLayerExtent treats them.
bool HasSecondPoint(TrcItem k)
{
    return k == tkLine || k == tkRect || k == tkRectFrame || k == tk3DBar || k == tkArrow || k == tkDoubleArrow ||
           k == tkLineOffs;
}

}  // namespace

Integer TCustomDIzure::SearchDataItem(Integer StartIx, Integer Tag, Integer TagMask, Byte ItemClass,
                                      TrcItem ItemKind) const
{
    return Search(FDataContainer, FNumChartItems, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

Integer TCustomDIzure::SearchAnnoItem(Integer StartIx, Integer Tag, Integer TagMask, Byte ItemClass,
                                      TrcItem ItemKind) const
{
    return Search(FAnnoContainer, FNumAnnoItems, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

Integer TCustomDIzure::CountAnnos(Integer Tag, Integer TagMask, Byte ItemClass, TrcItem ItemKind) const
{
    Integer n = 0;
    for (Integer i = 0; i < FNumAnnoItems; ++i) n += ItemMatches(FAnnoContainer[i], Tag, TagMask, ItemClass, ItemKind);
    return n;
}

// Classes are compared literally, so 255 is no wildcard here, and a class listed twice has its
// items counted twice.
Integer TCustomDIzure::CountAnnoByClass(const std::vector<Byte>& ClList) const
{
    Integer n = 0;
    for (Byte cls : ClList)
        for (Integer i = 0; i < FNumAnnoItems; ++i) n += FAnnoContainer[i].ItemClass == cls;
    return n;
}

// Layer 0 takes in all layers. Where no point qualifies, the minima stay at 1.7e308 and the maxima
// at -1.7e308, so a caller can recognise an empty result by MinX > MaxX.
void TCustomDIzure::FindMinMax(Integer Layer, double RangeLoX, double RangeLoY, double RangeHiX, double RangeHiY,
                               double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = MinY = NoDistance;
    MaxX = MaxY = -NoDistance;
    auto take = [&](double x, double y) {
        // The window is open: a point exactly on its border is left out. The negated form also
        // rejects NaN coordinates, which would fail every comparison. Each end of an item is
        // judged alone, so a line with one end inside contributes just that end.
        if (!(RangeLoX < x && x < RangeHiX && RangeLoY < y && y < RangeHiY)) return;
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
    };
    for (Integer i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[i];
        if ((Layer != 0 && it.Layer != Layer) || it.ItemKind == tkMoveRelPix || it.ItemKind == tkLineRelPix) continue;
        take(it.x, it.y);
        if (HasSecondPoint(it.ItemKind)) take(it.x2, it.y2);
    }
}

// Layer L sets bit L and bit 0 stays clear: items on layers 1 and 3 give 2 + 8 = 10. The range
// test keeps the shift within 1 to 16 whatever layer an item carries.
Cardinal TCustomDIzure::FindUsedLayers() const
{
    Cardinal bits = 0;
    for (Integer i = 0; i < FNumChartItems; ++i) {
        const Integer L = FDataContainer[i].Layer;
        if (L >= 1 && L <= 16) bits |= 1u << L;
    }
    return bits;
}

// Measures in world units to the first point of each item, with x and y weighted alike. Squares
// are compared and the root is taken once at the end, so with nothing found Dist is the root of
// NoDistance, about 1.3e154, and the result -1 is the thing to test.
Integer TCustomDIzure::FindNearestItemReal(double mx, double my, TrcItem ItemID, Byte ClassNumber,
                                           bool VisLayersOnly, double& Dist) const
{
    double best = NoDistance;
    Integer found = -1;
    if (ItemID != tkNone)
        for (Integer i = 0; i < FNumChartItems; ++i) {
            const TrcChartItem& it = FDataContainer[i];
            if (!ItemMatches(it, 0, 0, ClassNumber, ItemID) || (VisLayersOnly && !GetLayerVisib(it.Layer))) continue;
            const double d = (it.x - mx) * (it.x - mx) + (it.y - my) * (it.y - my);
            if (d < best) {
                best = d;
                found = i;
            }
        }
    Dist = std::sqrt(best);
    return found;
}

// Like FindNearestItemReal, but measured in pixels, so the axis scaling counts. The given point
// and the items all go through the active layer's transform; an item's own layer matters only for
// the visibility test.
Integer TCustomDIzure::FindNearestItemScreen(double mx, double my, TrcItem ItemID, Byte ClassNumber,
                                             bool VisLayersOnly, double& Dist) const
{
    double best = NoDistance;
    Integer found = -1;
    Integer px = 0, py = 0;
    R2M(FActiveLayer, mx, my, px, py);
    if (ItemID != tkNone)
        for (Integer i = 0; i < FNumChartItems; ++i) {
            const TrcChartItem& it = FDataContainer[i];
            if (!ItemMatches(it, 0, 0, ClassNumber, ItemID) || (VisLayersOnly && !GetLayerVisib(it.Layer))) continue;
            Integer ix = 0, iy = 0;
            R2M(FActiveLayer, it.x, it.y, ix, iy);
            // Far-out points lie at the ends of the pixel range: their differences are taken in
            // doubles.
            const double dx = double(ix) - px, dy = double(iy) - py;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                found = i;
            }
        }
    Dist = std::sqrt(best);
    return found;
}

Integer TCustomDIzure::FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID, Byte ClassNumber,
                                                bool VisLayersOnly, double& dist) const
{
    double best = NoDistance;
    Integer found = -1;
    // dist is set before the early return, so the caller gets a defined value for the Z axis or
    // tkNone too.
    dist = best;
    if (Axis == atZAxis || ItemID == tkNone) return -1;
    Integer px = 0, py = 0;
    // pos is passed for both coordinates because only the one belonging to Axis is used
    // afterwards.
    R2M(FActiveLayer, pos, pos, px, py);
    const Integer target = Axis == atXAxis ? px : py;
    for (Integer i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[i];
        if (!ItemMatches(it, 0, 0, ClassNumber, ItemID) || (VisLayersOnly && !GetLayerVisib(it.Layer))) continue;
        Integer ix = 0, iy = 0;
        R2M(FActiveLayer, it.x, it.y, ix, iy);
        // One axis gives a plain difference, so nothing is squared and no root is taken. With
        // nothing found dist stays 1.7e308, unlike the root the two-dimensional searches return.
        const double d = std::abs(double(Axis == atXAxis ? ix : iy) - target);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    dist = best;
    return found;
}

void TCustomDIzure::MarkAllItems(TrcItem ItemID, Byte ClassNumber)
{
    // 255 means any class in the searches, so it is refused as a class to assign.
    if (ClassNumber == 255 || ItemID == tkNone) return;
    for (Integer i = 0; i < FNumChartItems; ++i)
        if (KindMatches(ItemID, FDataContainer[i].ItemKind)) FDataContainer[i].ItemClass = ClassNumber;
}

// Returns the number of items marked. The limits may come in either order and are inclusive; only
// an item's first point is tested, so a line that merely ends inside the window is not marked.
Integer TCustomDIzure::MarkItemsInWindow(double xLo, double YLo, double XHi, double YHi, TrcItem ItemID,
                                         Byte ClassNumber)
{
    if (ClassNumber == 255 || ItemID == tkNone) return 0;
    if (xLo > XHi) std::swap(xLo, XHi);
    if (YLo > YHi) std::swap(YLo, YHi);
    Integer n = 0;
    for (Integer i = 0; i < FNumChartItems; ++i) {
        TrcChartItem& it = FDataContainer[i];
        if (!KindMatches(ItemID, it.ItemKind) || it.x < xLo || it.x > XHi || it.y < YLo || it.y > YHi) continue;
        it.ItemClass = ClassNumber;
        ++n;
    }
    return n;
}

// Each coordinate becomes factor times old value plus offset: kx 2 and dx 1 turn x 3 into 7. An
// index outside the used part of the list is ignored.
void TCustomDIzure::ScaleItem(Integer Item, double kx, double dx, double ky, double dy)
{
    if (Item < 0 || Item >= FNumChartItems) return;
    TrcChartItem& it = FDataContainer[Item];
    it.x = kx * it.x + dx;
    it.y = ky * it.y + dy;
    if (HasSecondPoint(it.ItemKind) || it.ItemKind == tkEllipse || it.ItemKind == tkArc) {
        it.x2 = kx * it.x2 + dx;
        it.y2 = ky * it.y2 + dy;
    }
}

void TCustomDIzure::ScaleAllItems(double kx, double dx, double ky, double dy)
{
    for (Integer i = 0; i < FNumChartItems; ++i) ScaleItem(i, kx, dx, ky, dy);
}

// The class is compared as given, so 255 does not select everything here as it does in
// NewColorOfClassItems.
void TCustomDIzure::ScaleSelectedItems(double kx, double dx, double ky, double dy, Byte ClassNumber)
{
    for (Integer i = 0; i < FNumChartItems; ++i)
        if (FDataContainer[i].ItemClass == ClassNumber) ScaleItem(i, kx, dx, ky, dy);
}

void TCustomDIzure::NewColorOfClassItems(TColor Newcol, Byte ClassNumber)
{
    for (Integer i = 0; i < FNumChartItems; ++i)
        if (ClassNumber == 255 || FDataContainer[i].ItemClass == ClassNumber) FDataContainer[i].Color = Newcol;
}

// An empty ClassFilter copies all classes. Without AppendIt the present annotations and their long
// texts are dropped first; a null source leaves everything as it was.
void TCustomDIzure::CopyAnnoFrom(TCustomDIzure* SrcChart, const std::vector<Byte>& ClassFilter, bool AppendIt)
{
    if (!SrcChart) return;
    auto wanted = [&](const TrcChartItem& it) {
        if (ClassFilter.empty()) return true;
        for (Byte c : ClassFilter)
            if (c == it.ItemClass) return true;
        return false;
    };
    // Read the source first: it may be this chart.
    std::vector<TrcChartItem> items;
    std::vector<String> texts;
    for (Integer i = 0; i < SrcChart->FNumAnnoItems; ++i) {
        const TrcChartItem& it = SrcChart->FAnnoContainer[i];
        if (!wanted(it)) continue;
        items.push_back(it);
        // LWid is a slot number in the long-text table, valid from 1 to 50. The string is fetched
        // now because clearing below would wipe it when source and target are the same chart.
        // Other items push an empty string to keep both vectors in step.
        texts.push_back(it.LWid >= 1 && it.LWid <= 50 && (it.ItemKind == tkText || it.ItemKind == tkTextOfs)
                            ? SrcChart->FLongTextsAnno[it.LWid]
                            : String());
    }
    if (!AppendIt) {
        FNumAnnoItems = 0;
        FAnnoContainer.SetLength(1);
        FAnnoContainer[0] = TrcChartItem{};
        FNumAllocAnno = 0;
        FNumLongTextsAnno = 0;
        FLongTextsAnno.fill(String());
    }
    // The container keeps at least one element even when nothing is copied.
    FAnnoContainer.SetLength(std::max<Integer>(1, FNumAnnoItems + static_cast<Integer>(items.size())));
    FNumAllocAnno = FAnnoContainer.Length();
    for (size_t k = 0; k < items.size(); ++k) {
        TrcChartItem it = items[k];
        if (it.ItemKind == tkText || it.ItemKind == tkTextOfs) {
            // Slot numbers belong to the source chart, so a copied text takes the next free slot
            // here: with 3 in use it becomes slot 4. Once all 50 are taken LWid becomes 0, and
            // AnnoMeasure then reads the item's own Text.
            if (it.LWid != 0 && FNumLongTextsAnno < 50) {
                it.LWid = ++FNumLongTextsAnno;
                FLongTextsAnno[it.LWid] = texts[k];
            } else {
                it.LWid = 0;
            }
        }
        FAnnoContainer[FNumAnnoItems++] = it;
    }
    RepaintRule();
}

// A point of an annotation item in control pixels, by its coordinate mode (pixel coordinates
// count from the top-left corner of the data area).  Kept in doubles: the coordinates and pixel
// offsets of a loaded item may lie anywhere.
TPointDouble TCustomDIzure::AnnoPoint(const TrcChartItem& it, bool second) const
{
    const double x = second ? it.x2 : it.x, y = second ? it.y2 : it.y;
    Integer wx = 0, wy = 0;
    // A layer number outside 1 to 16 falls back on layer 1, which keeps the transform lookup in
    // range.
    R2M(it.Layer >= 1 && it.Layer <= 16 ? it.Layer : 1, x, y, wx, wy);
    const double sx = std::nearbyint(x) + RcLRim, sy = std::nearbyint(y) + RcTRim;
    switch (it.CoordMode) {
    case cmAllScreen: return {sx, sy};
    // Only the two mixed modes depend on which point is asked for: one of its points is in world
    // units and the other in pixels.
    case cmWorldMainScreenSec: return second ? TPointDouble{sx, sy} : TPointDouble{double(wx), double(wy)};
    case cmScreenMainWorldSec: return second ? TPointDouble{double(wx), double(wy)} : TPointDouble{sx, sy};
    case cmXScreenYWorld: return {sx, double(wy)};
    case cmXWorldYScreen: return {double(wx), sy};
    default: return {double(wx), double(wy)};
    }
}

namespace {

// The distance in whole pixels from (x, y) to a rectangle: along the axis when the point lies
// beside an edge, else to the nearest corner, rounded.
double DistanceToPixelRect(double x, double y, double left, double top, double right, double bottom)
{
    if (left < x && x < right) return y < top ? top - y : y > bottom ? y - bottom : 0;
    if (top < y && y < bottom) return x <= left ? left - x : x - right;
    // For a rectangle from (10, 10) to (20, 20) and the point (23, 24) the gaps are 3 and 4, which
    // gives 5.
    const double dx = std::min(std::abs(x - left), std::abs(x - right));
    const double dy = std::min(std::abs(y - top), std::abs(y - bottom));
    return std::nearbyint(std::hypot(dx, dy));
}

}  // namespace

// The squared pixel distance from m to the drawn shape of an annotation item (for ellipses
// the world-unit measure); negative when the item cannot be hit.
double TCustomDIzure::AnnoMeasure(const TrcChartItem& it, Integer index, double mx, double my, TPointDouble m)
{
    using P = TPointDouble;
    auto sq = [](double d) { return d * d; };
    auto toPoint = [&](P p) { return sq(p.X - m.X) + sq(p.Y - m.Y); };
    auto toSegment = [&](P a, P b) { return sq(DistanceToSegment(m.X, m.Y, a.X, a.Y, b.X, b.Y)); };
    auto toRect = [&](double x1, double y1, double x2, double y2) {
        return sq(DistanceToPixelRect(m.X, m.Y, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                      std::max(y1, y2)));
    };
    const P a = AnnoPoint(it, false);
    switch (it.ItemKind) {
    case tkMarkAt:
    case tkLineto: return toPoint(a);
    case tkLine:
    case tkArrow:
    case tkDoubleArrow: return toSegment(a, AnnoPoint(it, true));
    case tkRect:
    case tkRectFrame: {
        const P b = AnnoPoint(it, true);
        return toRect(a.X, a.Y, b.X, b.Y);
    }
    case tk3DBar: {
        const P b = AnnoPoint(it, true);
        // Param1 is the angle in degrees and Param2 the depth in pixels. The back face is the
        // front one shifted: 30 degrees and depth 10 give dx 9 and dy -5, negative because pixel
        // rows count downwards. The nearer face decides.
        const double ang = it.Param1 * std::numbers::pi / 180;
        const double dx = std::nearbyint(std::cos(ang) * it.Param2);
        const double dy = -std::nearbyint(std::sin(ang) * it.Param2);
        return std::min(toRect(a.X, a.Y, b.X, b.Y), toRect(a.X + dx, a.Y + dy, b.X + dx, b.Y + dy));
    }
    case tkEllipse: {
        const double big = std::max(std::abs(it.x2), std::abs(it.y2));
        const double small = std::min(std::abs(it.x2), std::abs(it.y2));
        // On the outline the distances to the two foci add up to twice the longer half-axis, and
        // inside they add up to less, which is cut to 0. With half-axes 5 and 3 the foci lie 4
        // from the centre; a point 7 out along x gives 3 + 11 - 10 = 4.
        const double f = std::sqrt(big * big - small * small);
        const bool alongX = std::abs(it.x2) >= std::abs(it.y2);
        const double f1x = it.x + (alongX ? f : 0), f1y = it.y + (alongX ? 0 : f);
        const double f2x = it.x - (alongX ? f : 0), f2y = it.y - (alongX ? 0 : f);
        const double d = std::hypot(mx - f1x, my - f1y) + std::hypot(mx - f2x, my - f2y) - 2 * big;
        return std::max(0.0, d);
    }
    case tkText:
    case tkTextOfs: {
        String text = it.LWid > 0 && it.LWid <= 50 ? FLongTextsAnno[it.LWid] : it.Text.ToString();
        OnBeforeRenderText(this, text, index, true);
        TCanvas& cv = FGrafBmp.Canvas();
        // The font has to be set before TextWidth and TextHeight, which measure with the canvas's
        // current one. This changes the font on the canvas of FGrafBmp.
        cv.Font().SetName(FTextFont.Name());
        cv.Font().SetStyle(FTextFont.Style());
        cv.Font().SetSize(it.Param1);
        P p = a;
        if (it.ItemKind == tkTextOfs) {
            Integer wx = 0, wy = 0;
            R2M(it.Layer, it.x, it.y, wx, wy);
            // Here x2 and y2 are pixel offsets from the world anchor, so this position replaces
            // the one from AnnoPoint.
            p = {wx + std::nearbyint(it.x2), wy + std::nearbyint(it.y2)};
        }
        const double w = cv.TextWidth(text), lineH = cv.TextHeight(text) + 1;
        double x = p.X;
        // The text box is centred vertically on the anchor: a text height of 14 gives lineH 15 and
        // a top 7 pixels above it.
        const double y = p.Y - std::floor(lineH / 2);
        if (it.Param3 == taRightJustify) x -= w;
        else if (it.Param3 == taCenter) x -= std::floor(w / 2);
        return toRect(x, y, x + w, y + lineH);
    }
    case tkRectRelPix:
        // Param1 and Param2 are half the width and half the height in pixels, around the item's
        // point.
        return toRect(a.X - double(it.Param1), a.Y - double(it.Param2), a.X + double(it.Param1), a.Y + double(it.Param2));
    case tkMarkEBar: {
        const bool horiz = it.Param1 == 1;
        // The bar ends are worked out on copies, in world units, before conversion, so logarithmic
        // axes place them properly. x2 is the reach downwards and y2 the reach upwards: y 10 with
        // 2 and 3 runs from 8 to 13.
        TrcChartItem lo = it, hi = it;
        (horiz ? lo.x : lo.y) -= std::abs(it.x2);
        (horiz ? hi.x : hi.y) += std::abs(it.y2);
        return toSegment(AnnoPoint(lo, false), AnnoPoint(hi, false));
    }
    case tkLineOffs: {
        const P b = AnnoPoint(it, true);
        const double ox = it.Param1, oy = it.Param2;
        return toSegment({a.X + ox, a.Y + oy}, {b.X + ox, b.Y + oy});
    }
    case tkArc: {
        // Param1 and Param2 hold the arc's limits in radians times 1e8, so a quarter turn is about
        // 157079633. A direction outside them, or exactly on one, cannot hit the arc.
        const double angle = std::atan2(my - it.y, mx - it.x) * 1e8;
        if (!(angle > it.Param1 && angle < it.Param2)) return -1;
        double nx = 0, ny = 0;
        return sq(DistanceToEllipse(m.X, m.Y, a.X, a.Y, it.x2, it.y2, nx, ny));
    }
    case tkLineRelPixOrig: return toSegment(a, {a.X + std::nearbyint(it.x2), a.Y + std::nearbyint(it.y2)});
    // A cursor line has no ends here, so only the distance across it counts.
    case tkCursorVert: return sq(m.X - a.X);
    case tkCursorHoriz: return sq(m.Y - a.Y);
    default: return -1;   // moves are never hit
    }
}

Integer TCustomDIzure::FindNearestAnnoElem(double mx, double my, TrcItem ItemID, Byte ClassNumber, bool VisLayersOnly,
                                           double& Dist)
{
    double best = NoDistance;
    Integer found = -1;
    Integer px = 0, py = 0;
    R2M(FActiveLayer, mx, my, px, py);
    const TPointDouble m{double(px), double(py)};
    if (ItemID != tkNone)
        for (Integer i = 0; i < FNumAnnoItems; ++i) {
            const TrcChartItem& it = FAnnoContainer[i];
            // KindMatches would let this relative move through the tkNotMoveTo filter.
            if (ItemID == tkNotMoveTo && it.ItemKind == tkMoveRelPix) continue;
            if (!ItemMatches(it, 0, 0, ClassNumber, ItemID)) continue;
            if (VisLayersOnly && !GetLayerVisib(it.Layer)) continue;
            const double d = AnnoMeasure(it, i, mx, my, m);
            // A negative measure marks an item that cannot be hit; without the first test it would
            // beat every real distance.
            if (d >= 0 && d < best) {
                best = d;
                found = i;
            }
        }
    Dist = std::sqrt(best);
    return found;
}
