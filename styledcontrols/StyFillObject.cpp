// Painting a fill: brushes, patterns, bitmaps placed, centred, stretched or tiled, gradients and
// PNG pictures, optionally blended at a constant opacity.
#include "styledcontrols/StyFillObject.h"

#include <memory>

// The argument only selects the overload; its value is not used.
const TEnumTypeInfo& TypeInfoOf(TStyFillOption)
{
    static const TEnumTypeInfo info("TStyFillOption", {"foFillInner", "foQuickDraw", "foGrUseBitmap"},
                                    "TStyFillOptions");
    return info;
}

TClass TStyFillObject::StaticClass()
{
    static const TMetaClass meta("TStyFillObject", TStyShapeFill::StaticClass(), NewObject<TStyFillObject>,
                                 [](TMetaClass& m) {
        // A property equal to its default is left out of the stream, so these defaults must agree
        // with the values a new object starts with. Style is listed again to give the inherited
        // property the default sfNone, which the constructor sets.
        TPublished<TStyFillObject>(&m)
            .Property("Alignment", &TStyFillObject::Alignment, &TStyFillObject::SetAlignment).Default(agTopLeft)
            .Property("OffsetX", &TStyFillObject::OffsetX, &TStyFillObject::SetOffsetX).Default(0)
            .Property("OffsetY", &TStyFillObject::OffsetY, &TStyFillObject::SetOffsetY).Default(0)
            .Property("Brush", &TStyFillObject::Brush, &TStyFillObject::SetBrush)
            .Property("Options", &TStyFillObject::Options, &TStyFillObject::SetOptions)
            .Default(TStyFillOptions{foFillInner, foGrUseBitmap})
            .Property("AlphaLevel", &TStyFillObject::AlphaLevel, &TStyFillObject::SetAlphaLevel).Default(255)
            .Property("Style").Default(sfNone);
    });
    return &meta;
}

TStyFillObject::TStyFillObject(TPersistent* AOwner) : TStyShapeFill(AOwner)
{
    // Written to the field directly, so construction reports no change.
    FFillStyle = sfNone;
    FBrush.OnChange = [this] { GetChange(&FBrush); };
}

// The handler captures this; it is taken off so that the brush cannot call into an object that is
// being destroyed.
TStyFillObject::~TStyFillObject() { FBrush.OnChange = nullptr; }

void TStyFillObject::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyFillObject*>(Source);
    if (!s) {
        TStyShapeFill::Assign(Source);
        return;
    }
    // The parts are copied one after another, so the whole copy is bracketed as one update that
    // EndUpdate closes.
    BeginUpdate();
    FBrush.Assign(&s->FBrush);
    FOptions = s->FOptions;
    FBitmap.Assign(&s->FBitmap);
    FListBitmap.Assign(&s->FListBitmap);
    FGradient.Assign(&s->FGradient);
    SetStyle(s->FFillStyle);
    SetTileMode(s->FTileMode);
    EndUpdate(true);
}

void TStyFillObject::SetAlignment(TStyAlignment Value)
{
    if (FAlignment == Value) return;
    FAlignment = Value;
    // The value is stored in any case, but a change is reported only when the placement has a
    // visible effect at present.
    if (PlacementShows()) Change();
}

void TStyFillObject::SetOffset(Integer Index, Integer Value)
{
    // Index 0 is the horizontal offset; any other index is the vertical one.
    Integer& field = Index == 0 ? FOffsetX : FOffsetY;
    if (field == Value) return;
    field = Value;
    if (PlacementShows()) Change();
}

void TStyFillObject::SetOptions(TStyFillOptions Value)
{
    if (FOptions == Value) return;
    FOptions = Value;
    Change();
}

void TStyFillObject::SetAlphaLevel(Byte Value)
{
    if (FAlphaLevel == Value) return;
    FAlphaLevel = Value;
    Change();
}

// Judges by the style, the tile mode and foFillInner. A centred bitmap may leave a margin, so it
// counts as transparent; with foFillInner the margin is first filled with orgC and it does not.
// Stretched and tiled bitmaps cover the area and count as opaque.
bool TStyFillObject::Transparent() const
{
    const bool inner = FOptions.Contains(foFillInner);
    switch (FFillStyle) {
    case sfNone: return true;
    case sfBrush: return FBrush.Style() != TBrushStyle::bsSolid && !inner;
    case sfBitmap:
    case sfBitmapList: return (FTileMode == tmNone || FTileMode == tmCenter) && !inner;
    default: return false;
    }
}

void TStyFillObject::FillInner(TCanvas& canvas, const TRect& W, TColor orgC)
{
    if (FOptions.Contains(foFillInner)) canvas.FillRectColor(W, orgC);
}

bool TStyFillObject::FillCanvas(TCanvas& aCanvas, const TRect& aRect, TColor orgC)
{
    // An area without width or height also takes the direct way, since the off-screen bitmap needs
    // at least one pixel each way.
    const bool direct = FAlphaLevel == 255 || aRect.Width() < 1 || aRect.Height() < 1;
    if (direct) return PaintFill(aCanvas, aRect, orgC);
    // Painted off screen, then blended onto the canvas at the constant opacity.
    TBitmap offscreen(aRect.Width(), aRect.Height());
    // The fill is painted at the origin of the bitmap and moved back by the blend: an area of
    // (10,20,110,70) is painted as (0,0,100,50).
    const bool painted = PaintFill(offscreen.Canvas(), Rect(0, 0, aRect.Width(), aRect.Height()), orgC);
    if (painted)
        AlphaBlendRect(aCanvas.Handle(), aRect, offscreen.Canvas().Handle(), Rect(0, 0, aRect.Width(), aRect.Height()),
                       FAlphaLevel, true);
    return painted;
}

bool TStyFillObject::PaintFill(TCanvas& canvas, const TRect& W, TColor orgC)
{
    switch (FFillStyle) {
    case sfNone: return false;
    case sfBrushBitmap:
        // a pattern brush of the bitmap itself; an empty bitmap fills with the brush as it stands
        if (!FBitmap.Empty()) canvas.Brush().SetBitmap(&FBitmap);
        canvas.FillRect(W);
        // Detaches the bitmap again, so the canvas brush keeps no pointer to FBitmap after the
        // fill.
        canvas.Brush().SetBitmap(nullptr);
        return true;
    case sfBrush:
        canvas.Brush().Assign(&FBrush);
        canvas.Pen().SetColor(orgC);
        if (FBrush.Style() != TBrushStyle::bsSolid) {
            // GDI paints the gaps of a hatched brush in the background colour when the mode is
            // opaque, so the gaps take orgC.
            SetBkColor(canvas.Handle(), orgC);
            SetBkMode(canvas.Handle(), OPAQUE);
        }
        canvas.FillRect(W);
        return true;
    case sfBitmap:
    case sfBitmapList: {
        TBitmap& picture = FFillStyle == sfBitmap ? FBitmap : FListBitmap;
        // Without a picture there is only the inner fill to draw, and that only with foFillInner.
        if (picture.Empty()) {
            FillInner(canvas, W, orgC);
            return false;
        }
        PaintBitmap(canvas, W, picture, orgC);
        return true;
    }
    case sfGradient: {
        // The two flags are independent and may both be set: buffering follows the option, the
        // palette follows the gradient.
        Word flags = 0;
        if (FOptions.Contains(foGrUseBitmap)) flags |= dbBuffered;
        if (FGradient.PaletteRealize()) flags |= dbPalette;
        FillGradient(canvas, W, FGradient.Style(), &FGradient.ColorList(), FGradient.Palette(), flags, 0);
        return true;
    }
    case sfPng:
        // With tmNone a PNG is scaled to the area too, whereas a bitmap keeps its size; alignment
        // and offsets play no part here.
        if ((FTileMode == tmNone || FTileMode == tmStretch) && !FPng.Empty()) canvas.StretchDraw(W, FPng);
        return true;
    }
    return false;
}

void TStyFillObject::PaintBitmap(TCanvas& canvas, const TRect& W, TBitmap& picture, TColor orgC)
{
    // foQuickDraw leaves out the palette flag for each of the tile modes below.
    const Word palette = FOptions.Contains(foQuickDraw) ? 0 : dbPalette;
    TRect drawn;
    switch (FTileMode) {
    case tmNone: {
        FillInner(canvas, W, orgC);
        TRect placed;
        AlignRect(FAlignment, Rect(0, 0, picture.Width(), picture.Height()), W, placed);
        // The offsets move the picture after it has been aligned: one placed at (10,10,26,26) with
        // offsets 5 and 3 is drawn at (15,13,31,29). The other tile modes do not use them.
        OffsetRect(placed, FOffsetX, FOffsetY);
        DrawBitmapInRect(canvas, placed, picture, palette, clNone, drawn);
        break;
    }
    case tmCenter:
        // Must precede the picture, which would otherwise be painted over.
        FillInner(canvas, W, orgC);
        DrawBitmapInRect(canvas, W, picture, palette | dbCenter, clNone, drawn);
        break;
    case tmStretch: DrawBitmapInRect(canvas, W, picture, palette | dbStretch, clNone, drawn); break;
    case tmTile: DrawBitmapInRect(canvas, W, picture, palette | dbTile, clNone, drawn); break;
    case tmVerticalTile:
    case tmHorizontalTile: {
        // the picture stretched to one strip across (or down) the area, the strip tiled over it
        const bool vertical = FTileMode == tmVerticalTile;
        // For an area 200 wide and 100 high and a picture of 16 by 16, the vertical strip is 200
        // by 16 and is repeated downwards; the horizontal one is 16 by 100 and is repeated across.
        TBitmap strip(vertical ? W.Width() : picture.Width(), vertical ? picture.Height() : W.Height());
        DrawBitmapInRect(strip.Canvas(), Rect(0, 0, strip.Width(), strip.Height()), picture, dbStretch, clNone, drawn);
        DrawBitmapInRect(canvas, W, strip, palette | dbTile, clNone, drawn);
        break;
    }
    }
}

// Paints the fill for aRect but lets it show only inside a clip rectangle that pos moves. The fill
// itself stays where it is, so a moved clip shows just the part where the two overlap.
bool TStyFillObject::ClipFill(TCanvas& aCanvas, const TRect& aRect, TColor orgC, Integer pos)
{
    // This way does no clipping, so pos has no effect on it.
    if (FFillStyle == sfGradient && FOptions.Contains(foGrUseBitmap)) return FillCanvas(aCanvas, aRect, orgC);
    TRect clip = aRect;
    if (pos != 0) {
        const Cardinal p = static_cast<Cardinal>(pos);
        // The low 16 bits are the shift to the right and the high 16 bits the shift down, both
        // unsigned. With pos 0x0014000A a clip of (0,0,50,50) moves by 10 and 20 to (10,20,60,70).
        OffsetRect(clip, static_cast<Integer>(p & 0xFFFF), static_cast<Integer>(p >> 16));
    }
    // Saved before the clip is narrowed, because intersecting can only shrink it; restoring is
    // what brings the caller's clip back. The catch block does the same when painting throws.
    const int saved = aCanvas.SaveDC();
    aCanvas.IntersectClipRect(clip.Left, clip.Top, clip.Right, clip.Bottom);
    bool painted = false;
    try {
        painted = FillCanvas(aCanvas, aRect, orgC);
    } catch (...) {
        aCanvas.RestoreDC(saved);
        throw;
    }
    aCanvas.RestoreDC(saved);
    return painted;
}
