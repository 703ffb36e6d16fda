// Display lists of the chart and the drawing operations that append to them.
#include <cmath>
#include <numbers>

#include "chart/VEZ_dizure.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Only these two kinds use LWid as the number of a long text slot.
bool IsText(TrcItem kind) { return kind == tkText || kind == tkTextOfs; }

// Changes the counter of a kind; an item of no kind (a damaged record) has no counter.
void CountKind(std::array<Integer, NumItemKinds>& counters, TrcItem kind, Integer delta)
{
    // The kind indexes the array directly, so this test is what keeps a bad number from writing
    // outside it.
    if (kind < NumItemKinds) counters[kind] += delta;
}

}  // namespace

// ---------------------------------------------------------------- appending

TrcChartItem& TCustomDIzure::NewItem(TrcItem kind, TCoordMode mode)
{
    // Hands out the entry just behind the last item, in the annotation or the data list as
    // FAnnoMode says. The entry does not count until AppendDone, so each caller fills it and then
    // calls that. The reference must not be kept across another NewItem, as growing the list may
    // move the entries.
    TRcItemContainer& list = FAnnoMode ? FAnnoContainer : FDataContainer;
    Integer& count = FAnnoMode ? FNumAnnoItems : FNumChartItems;
    Integer& alloc = FAnnoMode ? FNumAllocAnno : FNumAllocData;
    // Grows by FAllocSize entries at a time, so most appends need no new memory. Clearing sets
    // alloc to 0, which makes the first append after it come through here.
    if (count >= alloc) {
        alloc += FAllocSize;
        list.SetLength(alloc);   // new entries are zero-filled
    }
    TrcChartItem& item = list[count];
    item.ItemKind = kind;
    item.Layer = FActiveLayer;
    item.ItemClass = RcClassDefault;
    item.Tag = FDataTag;
    item.Color = RcDataCol;
    item.PenStyle = static_cast<Byte>(RcPenStyle);
    // Only annotations keep the coordinate mode asked for; a data item is stored as world
    // coordinates whichever overload was called. Line(10, 10, 50, 50) with whole numbers therefore
    // means pixels in an annotation and world units in the data list.
    item.CoordMode = FAnnoMode ? mode : cmAllWorld;
    switch (kind) {
        case tkMoveTo: case tkMoveRelPix: case tkMarkAt: case tkMarkEBar:
            item.LWid = RcLineWid;
            break;
        case tkRect: case tkRectRelPix: case tkEllipse: case tkArc: case tkArrow: case tkDoubleArrow:
            item.FillColor = RcFillCol;
            item.LWid = RcLineWid;
            item.Transp = FTranspItems;
            break;
        case tkRectFrame:
            item.FillColor = RcFillCol;
            // A framed rectangle has a fixed line width of 1, whatever RcLineWid says.
            item.LWid = 1;
            break;
        case tkText: case tkTextOfs:
            // LWid is left alone here, since for texts it is a slot number; AppendText and
            // StoreText look after it.
            item.FillColor = RcFillCol;
            break;
        default:
            item.FillColor = RcFillCol;
            item.LWid = RcLineWid;
            break;
    }
    return item;
}

// Makes the entry from NewItem part of its list. It must be called once, after the fields are
// filled, because PropagateSharedData may use the new item at once. Annotations have neither kind
// counters nor shared data, so for them only the count moves on.
void TCustomDIzure::AppendDone(const TrcChartItem& item)
{
    if (FAnnoMode) {
        ++FNumAnnoItems;
        return;
    }
    ++FNumChartItems;
    CountKind(FItemCount, item.ItemKind, +1);
    PropagateSharedData();
}

// The record always gets the first 15 characters, and a longer text goes whole into one of 50
// slots, whose number is kept in LWid. A text of 15 characters needs no slot, one of 16 does. With
// all slots taken, a new long text is cut to its first 15 characters. Slots are handed out in
// rising order and not given back when a text is shortened.
void TCustomDIzure::StoreText(TrcChartItem& item, const String& txt, bool annotation)
{
    // Index 0 is left unused, so that LWid 0 can mean that there is no long text.
    std::array<String, 51>& texts = annotation ? FLongTextsAnno : FLongTextsData;
    Integer& taken = annotation ? FNumLongTextsAnno : FNumLongTextsData;
    item.Text = Copy(txt, 1, 15);
    if (txt.Length() <= 15) {
        item.LWid = 0;
        return;
    }
    // An item that already has a slot writes over it, so changing a long text again and again uses
    // up no further slots.
    if (item.LWid > 0 && item.LWid <= 50) {
        texts[item.LWid] = txt;
    } else if (taken < 50) {
        texts[++taken] = txt;
        item.LWid = taken;
    }
}

void TCustomDIzure::AppendText(TrcItem kind, TCoordMode mode, double x, double y, Integer size, const String& txt,
                               Integer dx, Integer dy, TAlignment alignment)
{
    TrcChartItem& item = NewItem(kind, mode);
    item.x = x;
    item.y = y;
    // The pixel offset shares the fields that hold a second point in other kinds.
    item.x2 = dx;
    item.y2 = dy;
    item.Param1 = size;
    item.Param2 = FTextBkStyle;
    item.Param3 = alignment;
    // Must precede StoreText: a reused entry may still hold a number from a removed item, which
    // would be taken for this text's own slot and overwrite another text.
    item.LWid = 0;
    StoreText(item, txt, FAnnoMode);
    AppendDone(item);
}

// What the second pair means depends on the kind: an end point for lines and rectangles, axis
// lengths for an ellipse, pixel distances for tkLineRelPixOrig, and zeros where there is none.
void TCustomDIzure::AppendTwoPoints(TrcItem kind, TCoordMode mode, double x1, double y1, double x2, double y2)
{
    TrcChartItem& item = NewItem(kind, mode);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    AppendDone(item);
}

void TCustomDIzure::AppendArrow(TrcItem kind, TCoordMode mode, double x1, double y1, double x2, double y2,
                                Integer head)
{
    TrcChartItem& item = NewItem(kind, mode);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    // The head size goes into Param1, so all four coordinates stay free for the two ends.
    item.Param1 = head;
    AppendDone(item);
}

void TCustomDIzure::AppendRectFrame(TCoordMode mode, double x1, double y1, double x2, double y2, TFrameStyle style,
                                    TColor shadow, TColor hilight)
{
    TrcChartItem& item = NewItem(tkRectFrame, mode);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.FrameStyle = style;
    item.ShadowColor = shadow;
    item.HiLightColor = hilight;
    AppendDone(item);
}

// ---------------------------------------------------------------- drawing operations

void TCustomDIzure::MoveTo(double x, double y) { AppendTwoPoints(tkMoveTo, cmAllWorld, x, y, 0, 0); }
// The argument types choose the coordinate mode: Integer means screen, double means world, for
// each axis on its own. In an annotation, MoveTo(10, 2.5) is thus pixel 10 across and world value
// 2.5 up; a literal 10 and a literal 10.0 are not the same.
void TCustomDIzure::MoveTo(Integer x, Integer y) { AppendTwoPoints(tkMoveTo, cmAllScreen, x, y, 0, 0); }
void TCustomDIzure::MoveTo(Integer x, double y) { AppendTwoPoints(tkMoveTo, cmXScreenYWorld, x, y, 0, 0); }
void TCustomDIzure::MoveTo(double x, Integer y) { AppendTwoPoints(tkMoveTo, cmXWorldYScreen, x, y, 0, 0); }
void TCustomDIzure::DrawTo(double x, double y) { AppendTwoPoints(tkLineto, cmAllWorld, x, y, 0, 0); }
void TCustomDIzure::DrawTo(Integer x, Integer y) { AppendTwoPoints(tkLineto, cmAllScreen, x, y, 0, 0); }
void TCustomDIzure::DrawTo(Integer x, double y) { AppendTwoPoints(tkLineto, cmXScreenYWorld, x, y, 0, 0); }
void TCustomDIzure::DrawTo(double x, Integer y) { AppendTwoPoints(tkLineto, cmXWorldYScreen, x, y, 0, 0); }
// x and y hold pixel distances here, not a position, although the mode says world.
void TCustomDIzure::MoveToRelPix(Integer dx, Integer dy) { AppendTwoPoints(tkMoveRelPix, cmAllWorld, dx, dy, 0, 0); }
void TCustomDIzure::DrawToRelPix(Integer dx, Integer dy) { AppendTwoPoints(tkLineRelPix, cmAllWorld, dx, dy, 0, 0); }

// The start is given in world coordinates and the distance to the end in pixels, so the line keeps
// its length on screen when the scale changes.
void TCustomDIzure::DrawToRelPix(double x, double y, Integer dx, Integer dy)
{
    AppendTwoPoints(tkLineRelPixOrig, cmAllWorld, x, y, dx, dy);
}

void TCustomDIzure::MarkAt(double x, double y, Byte mk)
{
    TrcChartItem& item = NewItem(tkMarkAt, cmAllWorld);
    item.x = x;
    item.y = y;
    item.Param3 = mk;
    AppendDone(item);
}

void TCustomDIzure::MarkAt(Integer x, Integer y, Byte mk)
{
    TrcChartItem& item = NewItem(tkMarkAt, cmAllScreen);
    item.x = x;
    item.y = y;
    item.Param3 = mk;
    AppendDone(item);
}

// The lower and upper errors take x2 and y2 for both directions; Param1 tells along which axis
// they run, so y2 is not necessarily a vertical value.
void TCustomDIzure::MarkErrorBar(double x, double y, double dlower, double dupper, TOrientation Dir, Byte mk)
{
    TrcChartItem& item = NewItem(tkMarkEBar, cmAllWorld);
    item.x = x;
    item.y = y;
    item.x2 = dlower;
    item.y2 = dupper;
    item.Param1 = Dir;
    item.Param3 = mk;
    AppendDone(item);
}

void TCustomDIzure::Text(double x, double y, Integer size, const String& txt)
{
    AppendText(tkText, cmAllWorld, x, y, size, txt, 0, 0, FTextAlignment);
}
void TCustomDIzure::Text(Integer x, Integer y, Integer size, const String& txt)
{
    AppendText(tkText, cmAllScreen, x, y, size, txt, 0, 0, FTextAlignment);
}
void TCustomDIzure::Text(Integer x, double y, Integer size, const String& txt)
{
    AppendText(tkText, cmXScreenYWorld, x, y, size, txt, 0, 0, FTextAlignment);
}
void TCustomDIzure::Text(double x, Integer y, Integer size, const String& txt)
{
    AppendText(tkText, cmXWorldYScreen, x, y, size, txt, 0, 0, FTextAlignment);
}
void TCustomDIzure::Text(double x, double y, Integer size, const String& txt, Integer dx, Integer dy,
                         TAlignment Alignment)
{
    // An offset of (0, 0) gives a plain tkText, while (0, 5) gives tkTextOfs. Alignment comes from
    // the argument here; the shorter overloads use FTextAlignment.
    AppendText(dx != 0 || dy != 0 ? tkTextOfs : tkText, cmAllWorld, x, y, size, txt, dx, dy, Alignment);
}

void TCustomDIzure::Line(double x1, double y1, double x2, double y2) { AppendTwoPoints(tkLine, cmAllWorld, x1, y1, x2, y2); }
void TCustomDIzure::Line(Integer x1, Integer y1, Integer x2, Integer y2) { AppendTwoPoints(tkLine, cmAllScreen, x1, y1, x2, y2); }
// In these mixed overloads the types differ by point, not by axis: the first point is in screen
// and the second in world coordinates, or the other way round in the next one.
void TCustomDIzure::Line(Integer x1, Integer y1, double x2, double y2) { AppendTwoPoints(tkLine, cmScreenMainWorldSec, x1, y1, x2, y2); }
void TCustomDIzure::Line(double x1, double y1, Integer x2, Integer y2) { AppendTwoPoints(tkLine, cmWorldMainScreenSec, x1, y1, x2, y2); }

// The ends are world coordinates; the pixel offset is kept apart in Param1 and Param2, so it does
// not depend on the scale.
void TCustomDIzure::LineOffset(double x1, double y1, double x2, double y2, Integer dx, Integer dy)
{
    TrcChartItem& item = NewItem(tkLineOffs, cmAllWorld);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.Param1 = dx;
    item.Param2 = dy;
    AppendDone(item);
}

void TCustomDIzure::Rectangle(double x1, double y1, double x2, double y2) { AppendTwoPoints(tkRect, cmAllWorld, x1, y1, x2, y2); }
void TCustomDIzure::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) { AppendTwoPoints(tkRect, cmAllScreen, x1, y1, x2, y2); }
void TCustomDIzure::Rectangle(Integer x1, Integer y1, double x2, double y2) { AppendTwoPoints(tkRect, cmScreenMainWorldSec, x1, y1, x2, y2); }
void TCustomDIzure::Rectangle(double x1, double y1, Integer x2, Integer y2) { AppendTwoPoints(tkRect, cmWorldMainScreenSec, x1, y1, x2, y2); }

// Centre in world coordinates, dx and dy in pixels. It uses Param1 and Param2, unlike DrawToRelPix
// with a start point, which puts its distances into x2 and y2.
void TCustomDIzure::RectangleRelPix(double centx, double centy, Integer dx, Integer dy)
{
    TrcChartItem& item = NewItem(tkRectRelPix, cmAllWorld);
    item.x = centx;
    item.y = centy;
    item.Param1 = dx;
    item.Param2 = dy;
    AppendDone(item);
}

void TCustomDIzure::RectFrame(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle, TColor ShadowColor,
                              TColor HiLightColor)
{
    AppendRectFrame(cmAllWorld, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TCustomDIzure::RectFrame(Integer x1, Integer y1, Integer x2, Integer y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor)
{
    AppendRectFrame(cmAllScreen, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TCustomDIzure::RectFrame(Integer x1, Integer y1, double x2, double y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor)
{
    AppendRectFrame(cmScreenMainWorldSec, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}
void TCustomDIzure::RectFrame(double x1, double y1, Integer x2, Integer y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor)
{
    AppendRectFrame(cmWorldMainScreenSec, x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor);
}

void TCustomDIzure::Bar3D(double llx, double lly, double urx, double ury, Integer Depth, Integer Angle)
{
    TrcChartItem& item = NewItem(tk3DBar, cmAllWorld);
    item.x = llx;
    item.y = lly;
    item.x2 = urx;
    item.y2 = ury;
    // The angle is held within 0 to 180: -20 becomes 0 and 200 becomes 180. The depth is stored as
    // given.
    item.Param1 = Angle < 0 ? 0 : Angle > 180 ? 180 : Angle;
    item.Param2 = Depth;
    AppendDone(item);
}

// The second pair holds the two axis lengths, not a corner.
void TCustomDIzure::Ellipse(double cx, double cy, double HorizAxLeng, double VertAxLeng)
{
    AppendTwoPoints(tkEllipse, cmAllWorld, cx, cy, HorizAxLeng, VertAxLeng);
}

void TCustomDIzure::Arc(double cx, double cy, double HorizAxLeng, double VertAxLeng, double Angle1, double Angle2)
{
    // Angles are radians, kept in an Integer as hundred-millionths: 1.5 becomes 150000000. The
    // limit of pi gives 314159265, which fits well. Larger angles are cut, not wrapped round, so
    // 4.0 becomes pi. NaN would pass both comparisons and has no whole number, so it is caught by
    // name and becomes pi too.
    auto angle = [](double a) {
        if (a > std::numbers::pi || std::isnan(a)) a = std::numbers::pi;
        if (a < -std::numbers::pi) a = -std::numbers::pi;
        return static_cast<Integer>(Round(a * 1e8));
    };
    TrcChartItem& item = NewItem(tkArc, cmAllWorld);
    item.x = cx;
    item.y = cy;
    item.x2 = HorizAxLeng;
    item.y2 = VertAxLeng;
    item.Param1 = angle(Angle1);
    item.Param2 = angle(Angle2);
    AppendDone(item);
}

void TCustomDIzure::Arrow(double x1, double y1, double x2, double y2, Integer HeadSize) { AppendArrow(tkArrow, cmAllWorld, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::Arrow(Integer x1, Integer y1, Integer x2, Integer y2, Integer HeadSize) { AppendArrow(tkArrow, cmAllScreen, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::Arrow(double x1, double y1, Integer x2, Integer y2, Integer HeadSize) { AppendArrow(tkArrow, cmWorldMainScreenSec, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::Arrow(Integer x1, Integer y1, double x2, double y2, Integer HeadSize) { AppendArrow(tkArrow, cmScreenMainWorldSec, x1, y1, x2, y2, HeadSize); }
// Besides the modes by point, arrows have overloads by axis: here both x values are pixels and
// both y values world units.
void TCustomDIzure::Arrow(Integer x1, double y1, Integer x2, double y2, Integer HeadSize) { AppendArrow(tkArrow, cmXScreenYWorld, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::Arrow(double x1, Integer y1, double x2, Integer y2, Integer HeadSize) { AppendArrow(tkArrow, cmXWorldYScreen, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(double x1, double y1, double x2, double y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmAllWorld, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(Integer x1, Integer y1, Integer x2, Integer y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmAllScreen, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(double x1, double y1, Integer x2, Integer y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmWorldMainScreenSec, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(Integer x1, Integer y1, double x2, double y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmScreenMainWorldSec, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(Integer x1, double y1, Integer x2, double y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmXScreenYWorld, x1, y1, x2, y2, HeadSize); }
void TCustomDIzure::DoubleArrow(double x1, Integer y1, double x2, Integer y2, Integer HeadSize) { AppendArrow(tkDoubleArrow, cmXWorldYScreen, x1, y1, x2, y2, HeadSize); }

// A cursor needs one coordinate; the other is stored as 0 and has no meaning.
void TCustomDIzure::CursorVert(double x) { AppendTwoPoints(tkCursorVert, cmAllWorld, x, 0, 0, 0); }
void TCustomDIzure::CursorVert(Integer x) { AppendTwoPoints(tkCursorVert, cmAllScreen, x, 0, 0, 0); }
void TCustomDIzure::CursorHoriz(double y) { AppendTwoPoints(tkCursorHoriz, cmAllWorld, 0, y, 0, 0); }
void TCustomDIzure::CursorHoriz(Integer y) { AppendTwoPoints(tkCursorHoriz, cmAllScreen, 0, y, 0, 0); }

// ---------------------------------------------------------------- list access

TrcChartItem TCustomDIzure::GetChartItem(Integer idx) const
{
    // An index outside the list gives a default record, not an error. The result is a copy, so
    // changes to it reach the chart only through SetChartItem or SetItemParams.
    if (idx < 0 || idx >= FNumChartItems) return TrcChartItem{};
    return FDataContainer[idx];
}

void TCustomDIzure::SetChartItem(Integer idx, const TrcChartItem& item)
{
    // Replaces the record and nothing else: no kind counter is adjusted and no shared data passed
    // on. To change the kind of an item, use SetItemParams, which does both.
    if (idx >= 0 && idx < FNumChartItems) FDataContainer[idx] = item;
}

TrcChartItem TCustomDIzure::GetAnnoItem(Integer idx) const
{
    if (idx < 0 || idx >= FNumAnnoItems) return TrcChartItem{};
    return FAnnoContainer[idx];
}

void TCustomDIzure::SetAnnoItem(Integer idx, const TrcChartItem& item)
{
    if (idx >= 0 && idx < FNumAnnoItems) FAnnoContainer[idx] = item;
}

String TCustomDIzure::GetDataLongText(Integer idx) const
{
    if (idx < 0 || idx >= FNumChartItems || !IsText(FDataContainer[idx].ItemKind)) return String();
    const TrcChartItem& item = FDataContainer[idx];
    // A slot number outside 1 to 50 falls back on the short text in the record, so the array is
    // never read out of range.
    return item.LWid > 0 && item.LWid <= 50 ? FLongTextsData[item.LWid] : item.Text.ToString();
}

String TCustomDIzure::GetAnnoLongText(Integer idx) const
{
    if (idx < 0 || idx >= FNumAnnoItems || !IsText(FAnnoContainer[idx].ItemKind)) return String();
    const TrcChartItem& item = FAnnoContainer[idx];
    return item.LWid > 0 && item.LWid <= 50 ? FLongTextsAnno[item.LWid] : item.Text.ToString();
}

void TCustomDIzure::SetDataLongText(Integer idx, const String& txt)
{
    if (idx < 0 || idx >= FNumChartItems || !IsText(FDataContainer[idx].ItemKind)) return;
    // Changes the stored text without asking for a repaint; that is left to the caller.
    StoreText(FDataContainer[idx], txt, false);
}

void TCustomDIzure::SetAnnoLongText(Integer idx, const String& txt)
{
    if (idx < 0 || idx >= FNumAnnoItems || !IsText(FAnnoContainer[idx].ItemKind)) return;
    StoreText(FAnnoContainer[idx], txt, true);
}

TrcItem TCustomDIzure::TypeOfFirstItem() const
{
    // An empty list answers tkNone, and entry 0 is not looked at.
    return FNumChartItems > 0 ? FDataContainer[0].ItemKind : tkNone;
}

TrcItem TCustomDIzure::TypeOfLastItem() const
{
    return FNumChartItems > 0 ? FDataContainer[FNumChartItems - 1].ItemKind : tkNone;
}

// ---------------------------------------------------------------- clearing and removing

void TCustomDIzure::EmptyDataList()
{
    // One cleared entry stays in the list, but the allocation counts as 0, so the next append sets
    // the length afresh. Long texts and the mouse trace are not touched: ClearGraf and LoadList
    // clear the texts themselves.
    FNumChartItems = 0;
    FDataContainer.SetLength(1);
    FDataContainer[0] = TrcChartItem{};
    FNumAllocData = 0;
    FLastElemOnShow = 0;
    FItemCount.fill(0);
}

// Clears the data, the long texts and the mouse trace, and leaves the annotations as they are. The
// background is painted over the old picture first, and the shared data is passed on once the
// lists are empty.
void TCustomDIzure::ClearGraf()
{
    ResizeGrafBmp();
    PaintChartBackground(FGrafBmp.Canvas(), -GrafOrigin().X, DataAreaSize().cy, DataAreaSize().cx, -GrafOrigin().Y);
    EmptyDataList();
    FNumMTrace = 0;
    FNumLongTextsData = 0;
    FLongTextsData.fill(String());
    PropagateSharedData();
}

// Unlike the data list, this also empties the long texts, so a caller has nothing left to reset.
void TCustomDIzure::ClearAnnotations()
{
    FNumAnnoItems = 0;
    FAnnoContainer.SetLength(1);
    FAnnoContainer[0] = TrcChartItem{};
    FNumAllocAnno = 0;
    FNumLongTextsAnno = 0;
    FLongTextsAnno.fill(String());
    RepaintRule();
}

// Later items move down by one: after removing item 2 of five, the former items 3 and 4 are 2 and
// 3. Someone removing several by index should therefore go from the highest down. A long text
// keeps its slot, as other items refer to theirs by number.
void TCustomDIzure::RemoveItem(Integer Index)
{
    if (Index < 0 || Index >= FNumChartItems) return;
    if (FNumChartItems == 1) {
        const Integer trace = FNumMTrace;
        FNumChartItems = 0;
        FDataContainer.SetLength(1);
        FNumAllocData = 0;
        FItemCount.fill(0);
        FNumMTrace = trace;
    } else {
        // The counter has to go down before the shifting overwrites the record that tells the
        // kind.
        CountKind(FItemCount, FDataContainer[Index].ItemKind, -1);
        for (Integer i = Index; i < FNumChartItems - 1; ++i) FDataContainer[i] = FDataContainer[i + 1];
        --FNumChartItems;
    }
    PropagateSharedData();
}

void TCustomDIzure::RemoveLastItem()
{
    if (FNumChartItems == 0) return;
    // Read while the item still counts; the next line lowers the count.
    CountKind(FItemCount, FDataContainer[FNumChartItems - 1].ItemKind, -1);
    if (--FNumChartItems == 0) {
        FDataContainer.SetLength(1);
        FNumAllocData = 0;
        FItemCount.fill(0);
    }
    PropagateSharedData();
}

void TCustomDIzure::RemoveAnnoItem(Integer Index)
{
    if (Index < 0 || Index >= FNumAnnoItems) return;
    // Removing the last annotation resets the allocation, but unlike ClearAnnotations it leaves
    // the long texts and asks for no repaint.
    if (FNumAnnoItems == 1) {
        FNumAnnoItems = 0;
        FAnnoContainer.SetLength(1);
        FNumAllocAnno = 0;
        return;
    }
    for (Integer i = Index; i < FNumAnnoItems - 1; ++i) FAnnoContainer[i] = FAnnoContainer[i + 1];
    --FNumAnnoItems;
}

namespace {

// Takes out all matching items in a single pass and keeps the order of the rest by moving each
// survivor down to the next free place. Of A, B, C, D with B and D matching, C moves to index 1,
// the count becomes 2 and 2 is returned. The list keeps its length, so the space serves later
// appends.
template <class Pred>
Integer RemoveWhere(TRcItemContainer& list, Integer& count, std::array<Integer, NumItemKinds>& counters, Pred pred)
{
    Integer kept = 0;
    for (Integer i = 0; i < count; ++i) {
        if (pred(list[i])) {
            CountKind(counters, list[i].ItemKind, -1);
            continue;
        }
        // Until the first match, an item is already in its place and need not be copied.
        if (kept != i) list[kept] = list[i];
        ++kept;
    }
    const Integer removed = count - kept;
    count = kept;
    return removed;
}

}  // namespace

// Returns how many items went, 0 if none matched. Only the data list is searched; annotations of
// the same class stay.
Integer TCustomDIzure::RemoveItemsByClass(Byte ClassNumber)
{
    const Integer n = RemoveWhere(FDataContainer, FNumChartItems, FItemCount,
                                  [&](const TrcChartItem& it) { return it.ItemClass == ClassNumber; });
    PropagateSharedData();
    return n;
}

Integer TCustomDIzure::RemoveItemsByLayer(Integer Layer)
{
    const Integer n = RemoveWhere(FDataContainer, FNumChartItems, FItemCount,
                                  [&](const TrcChartItem& it) { return it.Layer == Layer; });
    PropagateSharedData();
    return n;
}

void TCustomDIzure::SetItemParams(Integer Item, const TrcChartItem& ItParams)
{
    // A kind that no item can have is refused, so the list and its counters keep matching; the
    // call then changes nothing.
    if (Item < 0 || Item >= FNumChartItems || ItParams.ItemKind == tkNone || ItParams.ItemKind == tkEverything ||
        ItParams.ItemKind >= NumItemKinds)
        return;
    // The old kind is counted out before its record is overwritten, then the new one counted in:
    // turning a tkLine into a tkRect lowers one counter and raises the other. With the same kind
    // the two steps cancel out.
    CountKind(FItemCount, FDataContainer[Item].ItemKind, -1);
    FDataContainer[Item] = ItParams;
    CountKind(FItemCount, ItParams.ItemKind, +1);
    PropagateSharedData();
}

void TCustomDIzure::SetClassVisib(Byte cnum, bool value)
{
    // Setting the value it already has costs no repaint.
    if (FItClassVisib[cnum] == value) return;
    FItClassVisib[cnum] = value;
    RepaintRule();
}

void TCustomDIzure::SetAnnoClassVisib(Byte cnum, bool value)
{
    // Annotations have a table of their own, so hiding class 3 of the data leaves annotations of
    // class 3 showing.
    if (FAnnoClassVisib[cnum] == value) return;
    FAnnoClassVisib[cnum] = value;
    RepaintRule();
}

void TCustomDIzure::SetLayerVisib(Integer Layer, bool value)
{
    // The range is tested first, so FLayerVisib is read only for layers 1 to 16; other numbers are
    // ignored.
    if (Layer < 1 || Layer > 16 || FLayerVisib[Layer] == value) return;
    FLayerVisib[Layer] = value;
    RepaintRule();
}
