/*
 * Draws a control as one of thirteen figures, with an optional shadow, a choice of surfaces and an
 * outline. The setters check their values and invalidate the control; Paint then settles the shape
 * and size, splits the box between figure and shadow, and paints shadow, surface and outline in
 * that order. Pattern surfaces are drawn with the canvas's own figure calls, while image, gradient
 * and hatched surfaces are painted as boxes through a clip region of the same figure. DrawFigure
 * and FigureRegion must therefore agree on the geometry, and each clip has to be removed before
 * the next unclipped step.
 */
#include "editcontrols/Gpshape.h"

#include <cmath>
#include <numbers>

#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/RtlMath.h"

// The unnamed argument only selects the overload. The names are listed without numbers, so their
// order has to follow the enum's declaration; a new shape must be added at the same place in both.
const TEnumTypeInfo& TypeInfoOf(TGPShapeType)
{
    static const TEnumTypeInfo info("TGPShapeType",
                                    {"gstRectangle", "gstSquare", "gstRoundRect", "gstRoundSquare", "gstEllipse",
                                     "gstCircle", "gstDiamond", "gstStar", "gstPolyGon", "gstTriangleLeft",
                                     "gstTriangleRight", "gstTriangleUp", "gstTriangleDown"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TSurfaceType)
{
    static const TEnumTypeInfo info("TSurfaceType", {"stBrushTransparent", "stBrushOpaque", "stBrushImage",
                                                     "stGradientFill", "stBrush50PercentOpaque",
                                                     "stBrush25PercentOpaque"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFillDirection)
{
    static const TEnumTypeInfo info("TFillDirection", {"gdUp", "gdDown", "gdLeft", "gdRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TShadowOrient)
{
    static const TEnumTypeInfo info("TShadowOrient",
                                    {"soNone", "soLowerRight", "soUpperRight", "soUpperLeft", "soLowerLeft"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TShadowFill)
{
    static const TEnumTypeInfo info("TShadowFill", {"sfSolid", "sf25Percent", "sf50Percent"});
    return info;
}

// The metaclass is built on the first call and shared afterwards. Its initialiser publishes the
// properties at that moment, so no separate registration step is needed for them.
TClass TManyShape::StaticClass()
{
    static const TMetaClass meta("TManyShape", TGraphicControl::StaticClass(), NewComponent<TManyShape>,
                                 [](TMetaClass& m) {
        using S = TManyShape;
        // Shape stands before StartingAngle and Vectors. SetShape turns a star to 90 degrees and
        // raises its vertex count to at least 10, so a saved angle of 45 survives loading only if
        // it is applied after Shape. Keep that in mind before reordering the table.
        TPublished<S>(&m)
            .Property("BackColor", &S::BackColor, &S::SetBackColor).Type("TColor").Default(clWhite)
            .Property("FillDirection", &S::FillDirection, &S::SetFillDirection).Default(gdUp)
            .Property("ForeColor", &S::ForeColor, &S::SetForeColor).Type("TColor").Default(clBlack)
            .Property("GradientToColor", &S::GradientToColor, &S::SetGradientToColor).Type("TColor").Default(clBlack)
            .Property("Image", [](S* s) { return &s->Image(); }, [](S* s, TBitmap* v) { s->SetImage(v); })
            .Property("InVectorPercent", &S::InVectorPercent, &S::SetInVectorPercent).Default(50)
            .Property("OutlineColor", &S::OutlineColor, &S::SetOutlineColor).Type("TColor").Default(clBlack)
            .Property("OutlineStyle", &S::OutlineStyle, &S::SetOutlineStyle).Default(TPenStyle::psSolid)
            .Property("OutlineWidth", &S::OutlineWidth, &S::SetOutlineWidth).Default(1)
            .Property("Pattern", &S::Pattern, &S::SetPattern).Default(TBrushStyle::bsClear)
            .Property("Reserved", &S::Reserved, &S::SetReserved).Default(0)
            .Property("RoundPerc", &S::RoundPerc, &S::SetRoundPerc).Default(25)
            .Property("ShadowColor", &S::ShadowColor, &S::SetShadowColor).Type("TColor").Default(clBlack)
            .Property("ShadowDepth", &S::ShadowDepth, &S::SetShadowDepth).Default(5)
            .Property("ShadowOrient", &S::ShadowOrient, &S::SetShadowOrient).Default(soNone)
            .Property("Shape", &S::Shape, &S::SetShape).Default(gstRectangle)
            .Property("StartingAngle", &S::StartingAngle, &S::SetStartingAngle).Default(90)
            .Property("SurfaceType", &S::SurfaceType, &S::SetSurfaceType).Default(stBrushOpaque)
            .Property("Vectors", &S::Vectors, &S::SetVectors).Default(10)
            .Property("ShadowFill", &S::ShadowFill, &S::SetShadowFill).Default(sfSolid);
    });
    return &meta;
}

namespace {
// The groups overlap on purpose: gstRoundSquare is both square and round, gstCircle both square
// and elliptic, gstSquare both square and rectangular. A shape outside the rectangle, round and
// ellipse groups is drawn from FigurePoints.
bool IsSquareKind(TGPShapeType shape) { return shape == gstSquare || shape == gstRoundSquare || shape == gstCircle; }
bool IsEllipseKind(TGPShapeType shape) { return shape == gstEllipse || shape == gstCircle; }
bool IsRoundKind(TGPShapeType shape) { return shape == gstRoundRect || shape == gstRoundSquare; }
bool IsRectKind(TGPShapeType shape) { return shape == gstRectangle || shape == gstSquare; }
}  // namespace

TManyShape::TManyShape(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FWidth = 25;
    FHeight = 25;
    // SetImage asks for no repaint itself and relies on this hook, which also serves changes made
    // directly to the bitmap that Image() hands out.
    FImage.OnChange = [this] { Repaint(); };
}

// ---------------------------------------------------------------- properties
void TManyShape::SetImage(const TBitmap* value)
{
    // A null pointer empties the picture, after which TileImage draws nothing.
    if (value) FImage.Assign(*value);
    else FImage.SetSize(0, 0);
}

void TManyShape::SetInVectorPercent(Integer value)
{
    // Values outside 0 to 100 are ignored and the old one stays. At 0 the odd vertices lie on the
    // full radius; at 100 they fall into the centre.
    if (value >= 0 && value <= 100) SetAndInvalidate(FInVectorPercent, value);
}

void TManyShape::SetRoundPerc(Integer value) { SetAndInvalidate(FRoundPerc, value); }

void TManyShape::SetShadowDepth(Integer value)
{
    // A depth above half of either side is refused, measured against the size at the time of the
    // call: a 25 x 25 control takes at most 12.
    if (value <= Width() / 2 && value <= Height() / 2) SetAndInvalidate(FShadowDepth, BoundedCoordinate(value));
}

void TManyShape::SetShadowOrient(TShadowOrient value)
{
    if (value >= soNone && value <= soLowerLeft) SetAndInvalidate(FShadowOrient, value);
}

void TManyShape::SetStartingAngle(Integer value)
{
    // A full turn is not wrapped: 360 is refused, so callers must reduce the angle first.
    if (value >= 0 && value <= 359) SetAndInvalidate(FStartingAngle, value);
}

void TManyShape::SetVectors(Integer value)
{
    // Three vertices are the least that enclose an area.
    if (value >= 3 && value <= 100) SetAndInvalidate(FVectors, value);
}

void TManyShape::SetShape(TGPShapeType value)
{
    // Setting the same shape again must not reach the star branch, which would throw away a
    // starting angle chosen since.
    if (value == FShape) return;
    FShape = value;
    // Alignment would dictate both sides, so choosing a square kind gives up the alignment. When
    // the alignment is set afterwards, PreparePaint decides the other way and changes the shape.
    if (IsSquareKind(value) && Align() != alNone) SetAlign(alNone);
    // A star needs inner vertices to look like one, so a zero InVectorPercent becomes 50 and fewer
    // than 10 vertices become 10, which makes five spikes. The angle of 90 points the first spike
    // upwards. The fields are written directly, leaving the single Invalidate below to cover them
    // all.
    if (value == gstStar) {
        if (FInVectorPercent == 0) FInVectorPercent = 50;
        if (FVectors < 10) FVectors = 10;
        FStartingAngle = 90;
    }
    Invalidate();
}

// ---------------------------------------------------------------- geometry
std::vector<TPoint> TManyShape::FigurePoints(Integer L, Integer T, Integer W, Integer H) const
{
    // Vertices lie on pixels inside the box, hence the - 1 on the far sides. A diamond with L = 0,
    // T = 0 and W = H = 11 gets (5, 0), (10, 5), (5, 10) and (0, 5).
    switch (FShape) {
    case gstDiamond: return {{L + W / 2, T}, {L + W - 1, T + H / 2}, {L + W / 2, T + H - 1}, {L, T + H / 2}};
    case gstTriangleLeft: return {{L + W - 1, T}, {L + W - 1, T + H - 1}, {L, T + H / 2}};
    case gstTriangleRight: return {{L, T}, {L + W - 1, T + H / 2}, {L, T + H - 1}};
    case gstTriangleUp: return {{L + W / 2, T}, {L, T + H - 1}, {L + W - 1, T + H - 1}};
    case gstTriangleDown: return {{L, T}, {L + W / 2, T + H - 1}, {L + W - 1, T}};
    case gstStar:
    case gstPolyGon: {
        // Vertex i at (360 / N x i - StartingAngle) degrees, y downwards: even vertices on the
        // radius r, odd ones on (100 - InVectorPercent) % of it.
        std::vector<TPoint> points;
        // The radius stays 4 pixels short of half the smaller side. A 25 x 25 star with 10
        // vertices, 50 % and 90 degrees has r = 8: vertex 0 is at -90 degrees, giving (12, 4), and
        // vertex 1 is at -54 degrees with d = 4, giving (14, 9).
        const double r = std::min(W / 2, H / 2) - 4;
        for (Integer i = 0; i < FVectors; ++i) {
            const double theta = (360.0 / FVectors * i - FStartingAngle) * std::numbers::pi / 180;
            // gstPolyGon comes through here too, so it has equal radii only when InVectorPercent
            // is 0. With an odd vertex count the last and the first vertex are both outer ones.
            const double d = i % 2 == 0 ? r : r * (100 - FInVectorPercent) / 100;
            points.push_back({L + W / 2 + static_cast<Integer>(Round(std::cos(theta) * d)),
                              T + H / 2 + static_cast<Integer>(Round(std::sin(theta) * d))});
        }
        return points;
    }
    default: return {};
    }
}

// Uses whatever pen and brush the canvas holds, so callers set both first.
void TManyShape::DrawFigure(Integer L, Integer T, Integer W, Integer H)
{
    TCanvas& canvas = Canvas();
    if (IsRectKind(FShape)) {
        canvas.Rectangle(L, T, L + W, T + H);
    } else if (IsRoundKind(FShape)) {
        // The corner size comes from the control's longer side, not from W and H: 25 % of a 200 x
        // 100 control gives 50. FigureRegion repeats this formula, and the two must change
        // together or the clipped surface would no longer fit the outline.
        const Integer c = static_cast<Integer>(Trunc(FRoundPerc / 100.0 * std::max(Width(), Height())));
        canvas.RoundRect(L, T, L + W, T + H, c, c);
    } else if (IsEllipseKind(FShape)) {
        canvas.Ellipse(L, T, L + W, T + H);
    } else {
        canvas.Polygon(FigurePoints(L, T, W, H));
    }
}

// In the parent's device coordinates: the figure's plus the control's position; made within
// `within` only.
TRegion TManyShape::FigureRegion(Integer L, Integer T, Integer W, Integer H, const TRect& within) const
{
    // The control paints on its parent's surface, so its position is added before the region is
    // built. The polygon case passes the shifted x and y to FigurePoints and needs no further
    // offset.
    const Integer x = L + Left(), y = T + Top();
    if (IsRectKind(FShape)) return TRegion(Rect(x, y, x + W, y + H));
    if (IsRoundKind(FShape)) {
        const Integer c = static_cast<Integer>(Trunc(FRoundPerc / 100.0 * std::max(Width(), Height())));
        return TRegion::RoundRect(Rect(x, y, x + W, y + H), c, c, &within);
    }
    if (IsEllipseKind(FShape)) return TRegion::Ellipse(Rect(x, y, x + W, y + H), &within);
    return TRegion::Polygon(FigurePoints(x, y, W, H), FShape == gstStar || FShape == gstPolyGon, &within);
}

// The figure's region is made for the area the canvas paints only: a shape may be far larger than
// any window, and the region of a curved or slanted figure holds a band per row.
void TManyShape::ClipToFigure(Integer L, Integer T, Integer W, Integer H)
{
    TRect painted = Canvas().ClipRect();
    // The canvas reports its clip box relative to the control, while FigureRegion works in the
    // parent's coordinates, so the box is shifted to match. The clip stays in force until the
    // caller selects a null region.
    OffsetRect(painted, Left(), Top());
    TRegion region = FigureRegion(L, T, W, H, painted);
    SelectClipRgn(Canvas().Handle(), &region);
}

// ---------------------------------------------------------------- surfaces
// The box darkened through an 8 x 8 one-bit pattern: rows 0xAA / 0x55 (50 %) or 0xAA / 0x00
// (25 %); pixels under 1 bits are ANDed with the colour, the others stay (0xA000C9: D AND P).
void TManyShape::Hatch(const TRect& box, TColor color, bool quarter)
{
    TCanvas& canvas = Canvas();
    TBitmap pattern(8, 8, TPixelFormat::pf1bit);
    // Even rows set every second pixel. Odd rows set the pixels between them for the 50 % pattern,
    // 32 of 64 in all, or none for the 25 % pattern, 16 of 64.
    for (Integer y = 0; y < 8; ++y) pattern.ScanLine(y)[0] = y % 2 == 0 ? 0xAA : quarter ? 0x00 : 0x55;
    // The brush is about to point at a local bitmap, so its earlier state is kept and put back
    // before that bitmap goes out of scope.
    const TBrush saved(canvas.Brush());
    HDC dc = canvas.Handle();
    // In a one-bit pattern brush, 0 bits take the text colour and 1 bits the background colour.
    // White under AND leaves the destination as it was, so only the 1 bits tint it.
    const TColor oldText = SetTextColor(dc, clWhite);
    const TColor oldBack = SetBkColor(dc, color);
    canvas.Brush().SetBitmap(&pattern);
    PatBlt(canvas.Handle(), box.Left, box.Top, box.Width(), box.Height(), 0x00A000C9);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    canvas.Brush().Assign(saved);
}

// 256 bands across the fill direction over the whole control, from the start colour to the end.
void TManyShape::PaintGradient()
{
    TCanvas& canvas = Canvas();
    const bool vertical = FFillDirection == gdUp || FFillDirection == gdDown;
    // gdUp and gdLeft begin with BackColor at the top or left edge; gdDown and gdRight begin with
    // GradientToColor there.
    const bool backFirst = FFillDirection == gdUp || FFillDirection == gdLeft;
    const TColor start = ColorToRGB(backFirst ? FBackColor : FGradientToColor);
    const TColor end = ColorToRGB(backFirst ? FGradientToColor : FBackColor);
    const Integer size = vertical ? Height() : Width();
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // Blends one colour byte and shifts it back into place. Dividing by 255 makes band 0 exactly
    // the start and band 255 exactly the end; from 0 to 100, band 51 gives 20.
    auto channel = [](TColor from, TColor to, int shift, Integer i) {
        const Integer a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        return static_cast<TColor>(a + MulDiv(i, b - a, 255)) << shift;
    };
    for (Integer i = 0; i < 256; ++i) {
        // Each band ends where the next begins, so rounding leaves no gaps. At size 100, band 0
        // runs from 0 to 0 and is empty, while band 1 covers 0 to 1.
        const Integer a = MulDiv(i, size, 256), b = MulDiv(i + 1, size, 256);
        const TColor color = channel(start, end, 0, i) | channel(start, end, 8, i) | channel(start, end, 16, i);
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.FillRect(vertical ? Rect(0, a, Width(), b) : Rect(a, 0, b, Height()));
    }
}

// The tile repeats from the control's corner; only the tiles meeting the area the canvas paints
// are drawn (a shape may be far larger than any window).
void TManyShape::TileImage()
{
    // Also keeps the divisions by the tile's width and height below away from zero.
    if (FImage.Empty()) return;
    TCanvas& canvas = Canvas();
    canvas.SetCopyMode(cmSrcCopy);
    TRect area;
    if (!IntersectRect(area, canvas.ClipRect(), Rect(0, 0, Width(), Height()))) return;
    const Integer w = FImage.Width(), h = FImage.Height();
    // Dividing and multiplying rounds down to a tile border: with Top = 70 and h = 32 the first
    // row starts at 64. The area was cut to the control, so Top and Left are not negative and the
    // division does round down.
    for (Integer y = area.Top / h * h; y < area.Bottom; y += h)
        for (Integer x = area.Left / w * w; x < area.Right; x += w) canvas.Draw(x, y, FImage);
}

// ---------------------------------------------------------------- painting
// An aligned control cannot keep a square figure, so it takes the free kind; a free square kind
// is narrowed to its height.
void TManyShape::PreparePaint()
{
    // The field is written directly, since SetShape would invalidate the control in the middle of
    // painting. The replacement is lasting: removing the alignment later does not bring the square
    // kind back.
    if (Align() != alNone) {
        if (FShape == gstSquare) FShape = gstRectangle;
        else if (FShape == gstRoundSquare) FShape = gstRoundRect;
        else if (FShape == gstCircle) FShape = gstEllipse;
    } else if (IsSquareKind(FShape) && Width() > Height()) {
        SetWidth(Height());
    }
}

void TManyShape::Paint()
{
    // Must come first, because it may change both FShape and the width that the boxes below are
    // computed from.
    PreparePaint();
    TCanvas& canvas = Canvas();
    // The outline's pen reaches half its width outside the box.
    const Integer h0 = FOutlineWidth / 2, R = FOutlineWidth - 1, D = FShadowDepth;
    const Integer right = Width() - R, bottom = Height() - R;
    // With a width of 100 and an outline of 5, the box runs from 2 to 96, which leaves room for
    // the pen on both sides.
    TRect S = Rect(h0, h0, right, bottom), shadow = S;
    if (FShape == gstDiamond) {   // the diamond's shadow only moves sideways
        if (FShadowOrient == soLowerRight || FShadowOrient == soUpperRight) {
            shadow = Rect(h0 + D, h0, right, bottom);
            S = Rect(h0, h0, right - D, bottom);
        } else if (FShadowOrient != soNone) {
            S = Rect(h0 + D, h0, right, bottom);
            shadow = Rect(h0, h0, right - D, bottom);
        }
    } else {
        // Figure and shadow get boxes of equal size, moved apart by the depth. With width 100,
        // outline 1 and depth 5, soLowerRight puts the figure at 0 to 95 and the shadow at 5 to
        // 100. That is why W and H, taken from the figure's box, serve the shadow as well.
        switch (FShadowOrient) {
        case soNone: break;
        case soLowerRight:
            shadow = Rect(h0 + D, h0 + D, right, bottom);
            S = Rect(h0, h0, right - D, bottom - D);
            break;
        case soUpperRight:
            shadow = Rect(h0 + D, h0, right, bottom - D);
            S = Rect(h0, h0 + D, right - D, bottom);
            break;
        case soUpperLeft:
            shadow = Rect(h0, h0, right - D, bottom - D);
            S = Rect(h0 + D, h0 + D, right, bottom);
            break;
        case soLowerLeft:
            shadow = Rect(h0, h0 + D, right - D, bottom);
            S = Rect(h0 + D, h0, right, bottom - D);
            break;
        }
    }
    const Integer W = S.Width(), H = S.Height();
    // The shadow and the gradient leave their own pen settings on the canvas, so the outline's pen
    // is set up again whenever it is needed.
    auto outlinePen = [&] {
        canvas.Pen().SetColor(FOutlineColor);
        canvas.Pen().SetWidth(FOutlineWidth);
        canvas.Pen().SetStyle(FOutlineStyle);
        canvas.Pen().SetMode(TPenMode::pmCopy);
    };

    // The shadow is painted first so that the figure covers the part they share. A solid shadow
    // gets a one-pixel black edge; a hatched one has no edge.
    if (FShadowOrient != soNone) {
        canvas.Brush().SetColor(FShadowColor);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(clBlack);
        if (FShadowFill == sfSolid) {
            DrawFigure(shadow.Left, shadow.Top, W, H);
        } else {
            ClipToFigure(shadow.Left, shadow.Top, W, H);
            Hatch(shadow, FShadowColor, FShadowFill == sf25Percent);
            // Without this the surface and outline would be cut to the shadow's figure.
            SelectClipRgn(canvas.Handle(), nullptr);
        }
    }

    switch (FSurfaceType) {
    case stBrushTransparent:
        canvas.Brush().SetColor(FForeColor);
        canvas.Brush().SetStyle(FPattern);
        outlinePen();
        // The ellipse's pattern is filled through a clip, without an edge; its outline comes from
        // the last step. The other shapes draw pattern and outline together here.
        if (IsEllipseKind(FShape)) {
            ClipToFigure(S.Left, S.Top, W, H);
            canvas.FillRect(Rect(0, 0, Width(), Height()));
        } else {
            if (IsRoundKind(FShape)) SetBkMode(canvas.Handle(), TRANSPARENT);
            DrawFigure(S.Left, S.Top, W, H);
        }
        break;
    // Two passes: the first lays down a solid BackColor, the second puts the ForeColor pattern
    // over it. With bsClear as the pattern, the second adds nothing inside the figure.
    case stBrushOpaque:
        canvas.Brush().SetColor(FBackColor);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        outlinePen();
        DrawFigure(S.Left, S.Top, W, H);
        canvas.Brush().SetColor(FForeColor);
        canvas.Brush().SetStyle(FPattern);
        DrawFigure(S.Left, S.Top, W, H);
        break;
    case stBrushImage:
        ClipToFigure(S.Left, S.Top, W, H);
        TileImage();
        break;
    case stGradientFill:
        ClipToFigure(S.Left, S.Top, W, H);
        PaintGradient();
        break;
    case stBrush50PercentOpaque:
    case stBrush25PercentOpaque:
        ClipToFigure(S.Left, S.Top, W, H);
        Hatch(S, FBackColor, FSurfaceType == stBrush25PercentOpaque);
        break;
    }
    // The clip has to go before the outline is drawn, because the pen reaches beyond the figure's
    // edge and its outer half would be cut off.
    SelectClipRgn(canvas.Handle(), nullptr);

    // A clear brush keeps this last pass from painting over the surface, so just the outline is
    // added.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    outlinePen();
    DrawFigure(S.Left, S.Top, W, H);
}
