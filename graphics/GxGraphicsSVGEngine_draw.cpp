// The SVG document drawn through the drawing object: the view box mapped onto the target
// rectangle, each element with its fill, stroke, opacity, clip and transform, the drawing
// options (grey scale, tint, custom colours, opacity, rotation), and pictures rendered from it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/GxGDIPlusClasses.h"
#include "graphics/GxGraphicsSVGEngine.h"
#include "graphics/GxUtils.h"
#include "platform/rtl/UString.h"

namespace {

// GenerateBitmap takes this value in the left or top edge of the view box, or its negative in the
// right or bottom edge, as a box that was not set. It is 2 to the power 31, which a float holds
// exactly, so the comparison needs no tolerance.
constexpr float EmptyMarker = 2147483648.0f;

// ElementMatrix climbs through parents of these types; a parent of another type ends the climb,
// and transforms above it are not applied.
bool IsTransformingAncestor(TGxGraphicsSVGElementType t)
{
    return t == etContainer || t == etText || t == etTextSpan || t == etTextPath;
}

// v = Round(0.3 red + 0.6 green + 0.1 blue), halves to even.
TColor Grey(TColor c)
{
    // Red 100, green 200 and blue 50 give 30 + 120 + 5 = 155.
    const double v = std::nearbyint(0.3 * TGxGraphics::GetColorRed(c) + 0.6 * TGxGraphics::GetColorGreen(c) +
                                    0.1 * TGxGraphics::GetColorBlue(c));
    const Integer g = static_cast<Integer>(v);
    // The same value fills the three colour bytes, so 155 becomes 0x9B9B9B.
    return g | g << 8 | g << 16;
}

// Each channel of c scaled by that of the tint: (c * t) div 255.
TColor Tint(TColor c, TColor t)
{
    // The product of two bytes reaches 65025 and the division brings it back to 0..255. A channel
    // of 200 under a tint of 100 gives 20000 div 255 = 78; a tint channel of 255 leaves the colour
    // as it is.
    auto channel = [](Byte a, Byte b) { return static_cast<Integer>(a) * b / 255; };
    return channel(TGxGraphics::GetColorRed(c), TGxGraphics::GetColorRed(t)) |
           channel(TGxGraphics::GetColorGreen(c), TGxGraphics::GetColorGreen(t)) << 8 |
           channel(TGxGraphics::GetColorBlue(c), TGxGraphics::GetColorBlue(t)) << 16;
}

// The element itself or the nearest enclosing element where the value is given.
template <typename Given>
TGxGraphicsSVGElement* Inherited(TGxGraphicsSVGElement* e, Given given)
{
    while (e->Parent() && !given(*e)) e = e->Parent();
    // If nothing in the chain gives the value, this is the topmost element and not null, so
    // callers test the result again before they use its value.
    return e;
}

// The geometry of a shape element in user units: what it draws, and what it clips to.
void ShapePath(TGxGraphicsSVGElement& e, TGxGraphicsPath& path)
{
    // Types not listed, and path kinds without paths, leave the path as the caller passed it.
    switch (e.Type()) {
    case etRect: path.AddRectangle({e.X(), e.Y(), e.X() + e.Width(), e.Y() + e.Height()}, e.Rx(), e.Ry()); break;
    // Width and Height of a line hold its second end point, not a size. SetFill reads the end
    // point of a linear gradient the same way.
    case etLine:
        path.MoveTo({e.X(), e.Y()});
        path.LineTo({e.Width(), e.Height()});
        break;
    case etCircle:
    case etEllipse: path.AddEllipse({e.X() - e.Rx(), e.Y() - e.Ry(), e.X() + e.Rx(), e.Y() + e.Ry()}); break;
    case etPath:
    case etPolyline:
    case etPolygon:
        if (e.HasPaths()) path.Assign(e.CombinedPath());
        break;
    default: break;
    }
}

// The canvas back end draws without a matrix: pictures and texts are placed on it by hand.  The
// rectangle covering the transformed corners of a rectangle, and how much a transform enlarges
// areas, as a length (the factor of a font's size).
TRectF Transformed(const TRectF& r, const TGxGraphicsMatrix& m)
{
    // All four corners are needed, because after a rotation any of them can be the outermost. A 10
    // by 20 rectangle turned by a quarter comes out as 20 by 10.
    const TPointF corners[] = {TPointF{r.Left, r.Top} * m, TPointF{r.Right, r.Top} * m, TPointF{r.Left, r.Bottom} * m,
                               TPointF{r.Right, r.Bottom} * m};
    TRectF out{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const TPointF& p : corners) {
        out.Left = std::min(out.Left, p.X);
        out.Top = std::min(out.Top, p.Y);
        out.Right = std::max(out.Right, p.X);
        out.Bottom = std::max(out.Bottom, p.Y);
    }
    return out;
}

// The square root of the determinant: scaling by 2 and 8 gives 4, a pure rotation gives 1. A
// mirroring transform has a negative determinant, so the absolute value is taken before the root.
float LengthScale(const TGxGraphicsMatrix& m) { return std::sqrt(std::abs(m.m11 * m.m22 - m.m12 * m.m21)); }

// The element's own transform, then those of its enclosing groups and texts, innermost first.
TGxGraphicsMatrix ElementMatrix(const TGxGraphicsSVGElement& e)
{
    // A matrix reported as empty counts as no transform, and the identity takes its place in the
    // product.
    TGxGraphicsMatrix m = IsMatrixEmpty(e.Matrix()) ? MatrixIdentity() : e.Matrix();
    // Points are row vectors, so the matrix multiplied last acts last: the element's own transform
    // first, then each parent's going outwards.
    for (const TGxGraphicsSVGElement* a = e.Parent(); a && IsTransformingAncestor(a->Type()); a = a->Parent())
        if (!IsMatrixEmpty(a->Matrix())) m = m * a->Matrix();
    return m;
}

}  // namespace

// ---------------------------------------------------------------- drawing

bool TGxGraphicsSVGImport::ViewTransform(const TRectF& ARect, float& sx, float& sy)
{
    const float vw = ViewRect.Width(), vh = ViewRect.Height();
    // Written as a negated comparison so that a NaN width or height is refused along with zero and
    // negative ones.
    if (!HasElements() || !(vw > 0) || !(vh > 0)) return false;
    sx = ARect.Width() / vw;
    sy = ARect.Height() / vh;
    // Both factors divide the target's corner below, so zero must not get through.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return false;
    // turn about the middle of user space, move the view box to the origin, snap the target's
    // corner to whole user units, then scale; the picture is stretched to the rectangle
    FMatrix = MatrixCreateTranslation(-vw / 2, -vh / 2) *
              MatrixCreateRotation(RotationAngle * std::numbers::pi_v<float> / 180) *
              MatrixCreateTranslation(vw / 2, vh / 2) * MatrixCreateTranslation(-ViewRect.Left, -ViewRect.Top) *
              MatrixCreateTranslation(std::floor(ARect.Left / sx), std::floor(ARect.Top / sy)) *
              MatrixCreateScaling(sx, sy);
    // FMatrix keeps this mapping until the next call, and DrawElement reads it, so elements are
    // drawn only after this has returned true. Unrotated, a view box from 0 to 24 on a target from
    // 11 to 59 gives sx = 2; floor(11 / 2) is 5, so the left edge lands at 10.
    return true;
}

void TGxGraphicsSVGImport::Draw(TCanvas& ACanvas, const TRectF& ARect, bool ANative)
{
    float sx = 1, sy = 1;
    if (!ViewTransform(ARect, sx, sy)) return;
    TGxGraphics g(&ACanvas, ANative);
    Render(g, ARect, sx, sy);
}

void TGxGraphicsSVGImport::Draw(TGxGraphics& AGraphics, const TRectF& ARect, bool ANative, bool ARecreateGraphics)
{
    float sx = 1, sy = 1;
    if (!ViewTransform(ARect, sx, sy)) return;
    // Here the elements go straight to the caller's drawing object: no scene is opened, no size is
    // set and ANative is not read, so the caller has to have its object ready for drawing.
    if (!ARecreateGraphics) {
        DrawElements(AGraphics, FElementList, sx, sy);
        return;
    }
    // the picture follows the transform already set on the caller's drawing object
    if (ANative) FMatrix = FMatrix * AGraphics.GetMatrix();
    TGxGraphics g(AGraphics.Canvas(), ANative);
    Render(g, ARect, sx, sy);
}

void TGxGraphicsSVGImport::Render(TGxGraphics& G, const TRectF& ARect, float sx, float sy)
{
    // The canvas back end draws at once. The native one needs its size and quality set before the
    // scene begins, and shows the result only after EndScene and the context's Render.
    if (!G.Native()) {
        DrawElements(G, FElementList, sx, sy);
        return;
    }
    G.Context()->SetSize(ARect.Width(), ARect.Height());
    G.Context()->SetAntiAliasing(true);
    // A null native canvas skips just the quality settings; the drawing goes on.
    if (auto* surface = static_cast<TGPGraphics*>(G.Context()->GetNativeCanvas())) {
        surface->SetPixelOffsetMode(4);        // half-pixel offset
        surface->SetCompositingQuality(2);     // high quality
    }
    G.BeginScene();
    // what was drawn is shown also when an element fails
    struct TFinish {
        TGxGraphics& G;
        ~TFinish()
        {
            G.EndScene();
            G.Context()->Render();
        }
    } finish{G};
    // The guard is declared after BeginScene, so EndScene does not run for a scene that failed to
    // begin.
    DrawElements(G, FElementList, sx, sy);
}

void TGxGraphicsSVGImport::DrawElements(TGxGraphics& G, const TGxGraphicsSVGElementList& AList, float sx, float sy)
{
    // List order is painting order: later elements cover earlier ones.
    for (const auto& e : AList) DrawElement(G, *e, sx, sy);
}

void TGxGraphicsSVGImport::DrawElement(TGxGraphics& G, TGxGraphicsSVGElement& E, float sx, float sy)
{
    // Saved before anything is changed and restored on every way out, the early return and
    // exceptions included, so one element's settings do not carry over to its siblings.
    TGxGraphicsSaveState* state = G.SaveState();
    struct TRestore {
        TGxGraphics& G;
        TGxGraphicsSaveState* State;
        ~TRestore() { G.RestoreState(State); }
    } restore{G, state};

    // Transforms in user space come first, the mapping to the target last. Shapes have their
    // points multiplied by this; pictures and texts on the native back end get it as drawing
    // matrix.
    const TGxGraphicsMatrix d = ElementMatrix(E) * FMatrix;
    // With a class reference, display, fill and stroke are read from the class's element, while
    // geometry, clip, text and the gradient reference still come from E.
    TGxGraphicsSVGElement& s = E.ClassRef() ? *E.ClassRef() : E;
    // Returning here for a container leaves out its children too.
    if (s.DisplayValue() == "none") return;

    SetFill(G, E, s, d);
    SetStroke(G, s, sx);
    if (E.ClipPathRef()) {
        TGxGraphicsPath clip;
        ShapePath(*E.ClipPathRef(), clip);
        // The clip shape is given in the coordinates of the element it clips, so it takes the same
        // matrix.
        clip.ApplyMatrix(d);
        G.Context()->ClipPath(&clip);
    }

    switch (E.Type()) {
    // The matrix is not handed down: each child finds this container's transform itself through
    // ElementMatrix, and passing it on would apply it twice.
    case etContainer: DrawElements(G, E.Elements(), sx, sy); break;
    case etRect:
    case etLine:
    case etCircle:
    case etEllipse:
    case etPolyline:
    case etPolygon:
    case etPath: {
        const bool pathKind = E.Type() == etPolyline || E.Type() == etPolygon || E.Type() == etPath;
        if (pathKind && !E.HasPaths()) break;
        TGxGraphicsPath path;
        ShapePath(E, path);
        path.ApplyMatrix(d);
        // The points are already in target units and no drawing matrix is set, which is why
        // SetStroke scales the line width itself.
        G.DrawPath(&path, pdmPath);
        break;
    }
    case etImage:
        if (E.HasBitmap() && !IsPictureEmpty(E.Bitmap())) {
            const TGxGraphicsMatrix saved = G.GetMatrix();
            if (G.Native()) G.SetMatrix(d);
            const TRectF target{E.X(), E.Y(), E.X() + E.Width(), E.Y() + E.Height()};
            TRectF r = target;
            if (E.PreserveAspectRatio() == parOther) {
                // kept in proportion, centred, never enlarged nor cropped
                const float w = static_cast<float>(E.Bitmap()->Width()), h = static_cast<float>(E.Bitmap()->Height());
                // A 200 by 100 picture in a 100 by 100 box gives min(1, 0.5, 1) = 0.5, so it is
                // drawn 100 by 50 in the middle of the box.
                const float ratio = std::min({1.0f, target.Width() / w, target.Height() / h});
                const float cx = (target.Left + target.Right) / 2, cy = (target.Top + target.Bottom) / 2;
                r = {cx - w * ratio / 2, cy - h * ratio / 2, cx + w * ratio / 2, cy + h * ratio / 2};
            }
            G.DrawBitmap(GetPictureGraphic(E.Bitmap()), G.Native() ? r : Transformed(r, d));
            G.SetMatrix(saved);
        }
        break;
    case etText:
    case etTextSpan:
    case etTextSpanChild:
    case etTextPath: {
        if (E.Type() == etText) {
            // Only the text element sets the font; spans and text paths inside it draw with what
            // it has set.
            TGxGraphicsFont* font = G.Font();
            font->BeginUpdate();
            font->SetName(E.FontFamily().IsEmpty() ? String("Arial") : E.FontFamily());
            // A size that is missing or zero becomes 12. On the native back end the drawing matrix
            // enlarges the glyphs; on the canvas the size itself has to carry the scale.
            TGxUtils::SetFontSize(font, E.FontSize() != 0 && E.HasFontSize() ? E.FontSize() : 12,
                                  G.Native() ? 1 : LengthScale(d * FTextMatrix));
            font->SetStyle(E.FontStyle());
            font->SetColor(E.FillColor());
            font->EndUpdate();
        }
        if (!E.Text().IsEmpty()) {
            const TGxGraphicsMatrix saved = G.GetMatrix();
            const TGxGraphicsMatrix m = d * FTextMatrix;
            const TGxGraphicsSVGElement& at =
                E.Type() == etTextSpanChild && E.Parent() && E.Parent()->Type() == etTextSpan ? *E.Parent() : E;
            if (G.Native()) G.SetMatrix(m);
            // the text stands on its point, its height above it
            const float h = G.CalculateTextHeight(E.Text());
            const TPointF p = G.Native() ? TPointF{at.X(), at.Y()} : TPointF{at.X(), at.Y()} * m;
            G.DrawText(TPointF{p.X, p.Y - h}, E.Text());
            G.SetMatrix(saved);
        }
        if (E.HasElements()) DrawElements(G, E.Elements(), sx, sy);
        break;
    }
    default: break;
    }
}

TColor TGxGraphicsSVGImport::OptionColor(TColor AColor, TColor ACustomColor) const
{
    // Grey scale wins over the tint, and the tint over the custom colour; -1 means that the option
    // is not set.
    if (GrayScale) return Grey(AColor);
    if (TintColor == -1) return ACustomColor != -1 ? ACustomColor : AColor;
    return Tint(AColor, TintColor);
}

void TGxGraphicsSVGImport::SetFill(TGxGraphics& G, TGxGraphicsSVGElement& E, TGxGraphicsSVGElement& S,
                                   const TGxGraphicsMatrix& D)
{
    TGxGraphicsFill* fill = G.Fill();
    TGxGraphicsSVGElement* r = Inherited(&S, [](const TGxGraphicsSVGElement& e) { return e.FillColorValue() != "default"; });
    TGxGraphicsSVGElement* o = Inherited(&S, [](const TGxGraphicsSVGElement& e) { return e.HasOpacity(); });
    // CustomOpacity comes first, then the nearest opacity given, then 1. HasOpacity is asked again
    // because Inherited may have ended at a topmost element without one.
    const float opacity = CustomOpacity != -1 ? CustomOpacity : o->HasOpacity() ? o->Opacity() : 1;

    fill->BeginUpdate();
    fill->SetOpacity(opacity);
    if (TGxGraphicsSVGElement* p = E.FPatternRef) {
        // the gradient a paint server links to decides its kind, geometry and stops
        const TGxGraphicsSVGElement& g = p->FHRefRef ? *p->FHRefRef : *p;
        fill->SetKind(gfkGradient);
        fill->SetGradientMode(gfgmCollection);
        // The fill object is used for one element after another, so stops of an earlier gradient
        // would otherwise stay in the list.
        fill->ClearGradientItems();
        if (g.Type() == etRadialGradient) {
            TGxGraphicsPath shape;
            ShapePath(E, shape);
            shape.ApplyMatrix(D);
            const TRectF b = shape.GetBounds();
            // The centre is a percentage of the transformed shape's bounds, the middle when not
            // given: bounds starting at 10 and 40 wide with cx = 25 give 10 + 40 * 25 / 100 = 20.
            const float cx = g.FHasCX ? g.CX() : 50, cy = g.FHasCY ? g.CY() : 50;
            fill->SetGradientType(gfgtRadial);
            fill->SetGradientCenterPoint({b.Left + b.Width() * cx / 100, b.Top + b.Height() * cy / 100});
        } else {
            // The direction from the first point to the second, brought into 0..360: straight down
            // gives 90, straight up gives -90 and so 270.
            double angle = std::atan2(g.Height() - g.Y(), g.Width() - g.X()) * 180 / std::numbers::pi;
            if (angle < 0) angle += 360;
            fill->SetGradientType(gfgtLinear);
            fill->SetOrientation(gfoCustom);
            fill->SetGradientAngle(static_cast<float>(angle));
        }
        if (g.HasElements())
            for (const auto& stop : const_cast<TGxGraphicsSVGElement&>(g).Elements())
                if (stop->Type() == etStop) fill->AddGradientItem(stop->StopColor(), stop->Offset(), stop->StopOpacity());
    } else if (r->HasFillColor()) {
        fill->SetKind(gfkSolid);
        fill->SetColor(OptionColor(r->FillColor(), CustomFillColor));
    } else if (r->FillColorValue() != "default") {
        // A fill is stated but holds no colour, so the inside stays unpainted.
        fill->SetKind(gfkNone);
    } else {
        // nothing gives a fill: black, as SVG has it
        fill->SetKind(gfkSolid);
        // The tint is used as it stands, because Tint would scale black to black whatever the tint
        // is.
        fill->SetColor(GrayScale ? 0x808080 : TintColor != -1 ? TintColor : CustomFillColor != -1 ? CustomFillColor : 0);
    }
    fill->EndUpdate();

    TGxGraphicsStroke* stroke = G.Stroke();
    stroke->BeginUpdate();
    // The stroke shares the opacity worked out here; SetStroke sets its kind, colour and width and
    // leaves the opacity alone.
    stroke->SetOpacity(opacity);
    stroke->EndUpdate();
}

void TGxGraphicsSVGImport::SetStroke(TGxGraphics& G, TGxGraphicsSVGElement& S, float sx)
{
    TGxGraphicsStroke* stroke = G.Stroke();
    TGxGraphicsSVGElement* r = Inherited(&S, [](const TGxGraphicsSVGElement& e) { return e.StrokeColorValue() != "default"; });
    TGxGraphicsSVGElement* w = Inherited(&S, [](const TGxGraphicsSVGElement& e) { return e.HasStrokeWidth(); });
    stroke->BeginUpdate();
    if (r->HasStrokeColor()) {
        stroke->SetKind(gskSolid);
        stroke->SetColor(OptionColor(r->StrokeColor(), CustomStrokeColor));
    } else {
        // Unlike the fill, a stroke that nothing gives is not drawn.
        stroke->SetKind(gskNone);
    }
    // A given width is in user units and takes the horizontal scale: 2 at sx = 1.5 is 3. The
    // fallback of 1 is already in target units, and negative widths become 0.
    stroke->SetWidth(w->HasStrokeWidth() ? std::max(0.0f, w->StrokeWidth() * sx) : 1);
    stroke->EndUpdate();
}

// ---------------------------------------------------------------- pictures

TGxBitmap* TGxGraphicsSVGImport::GenerateBitmap(float AWidth, float AHeight)
{
    if (!HasElements()) return nullptr;
    // The object belongs to this class and the next call replaces it, so callers must neither free
    // the pointer nor keep it beyond that call. Null is returned just when there are no elements;
    // a view box or size that is refused gives a bitmap without a graphic.
    FCachedBitmap = std::make_unique<TGxBitmap>();
    const TRectF v = ViewRect;
    if (v.Width() > 0 && v.Height() > 0 && v.Left != EmptyMarker && v.Top != EmptyMarker &&
        v.Right != -EmptyMarker && v.Bottom != -EmptyMarker) {
        // Passing -1 for either measure selects the view box at its own size.
        const TRectF target = AWidth > -1 && AHeight > -1 ? TRectF{0, 0, AWidth, AHeight} : v;
        // The right and bottom edges count from 0, so a view box that starts at 10 and ends at 34
        // gives a bitmap 34 wide with the offset kept as a margin.
        const Integer w = static_cast<Integer>(std::nearbyint(target.Right));
        const Integer h = static_cast<Integer>(std::nearbyint(target.Bottom));
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            std::unique_ptr<TGxGraphics> g = TGxGraphics::CreateBitmapCanvas(w, h, false, true);
            // Draw makes a second, non-native drawing object on this canvas, and Render opens no
            // scene for that kind, so the scene is opened and closed around it here.
            g->BeginScene();
            Draw(*g, target, false, true);
            FCachedBitmap->SetGraphic(g->Bitmap());
            g->EndScene();
        }
    }
    return FCachedBitmap.get();
}
