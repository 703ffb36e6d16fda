// The alpha blend of a fill over a bitmap, with the fill's bitmap taken from an image list.
#include "styledcontrols/StyAlphaObject.h"

#include <cmath>

#include "foundation/StyBmp.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/SysFormat.h"

namespace {
// Mixes a fill into a bitmap in place and keeps the fill's picture in step with an image list. The
// setters for the list and its two indices meet in RefreshListBitmap, which hands the chosen image
// to the fill object and then reports a change. AlphaBlend paints the fill into a temporary bitmap
// of the target's size and blends the two, and ControlBlend applies it to a cut-out of a
// background. An image list is streamed by one of two routes, depending on whether it belongs to
// the global container.
bool IsDefaultStrength(const TStyAlphaObject& o) { return std::lround(o.Strength() * 1e6) == 600000; }
}  // namespace

TClass TStyAlphaObject::StaticClass()
{
    static const TMetaClass meta("TStyAlphaObject", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        // Strength is left out of the stream when it rounds to 0.600000. The float 0.6 widens to
        // about 0.60000002, so an exact comparison with 0.6 would fail.
        TPublished<TStyAlphaObject>(&m)
            .Property("ImageList", &TStyAlphaObject::ImageList, &TStyAlphaObject::SetImageList)
            .Stored([](TObject* o) {
                // True only for a list outside the global container; a global one is written by
                // DefineProperties instead, so the two conditions must stay opposites.
                auto* self = static_cast<TStyAlphaObject*>(o);
                return self->ImageList() && !IsGlobalImageList(self->ImageList());
            })
            .Property("Strength", &TStyAlphaObject::Strength, &TStyAlphaObject::SetStrength)
            .NoDefault()
            .Stored([](TObject* o) { return !IsDefaultStrength(*static_cast<TStyAlphaObject*>(o)); })
            .Property("ImageIndex", &TStyAlphaObject::ImageIndex, &TStyAlphaObject::SetImageIndex).Default(0)
            .Property("ListIndex", &TStyAlphaObject::ListIndex, &TStyAlphaObject::SetListIndex).Default(0)
            .Property("FillObject", &TStyAlphaObject::FillObject, &TStyAlphaObject::SetFillObject);
    });
    return &meta;
}

TStyAlphaObject::TStyAlphaObject(TPersistent* AOwner) : TStyObject(AOwner)
{
    FFillObject.OnChange = TNotifyEvent(this, &TStyAlphaObject::GetChange);
    FChangeLink.OnChange = TNotifyEvent(this, &TStyAlphaObject::RefreshListBitmap);
}

TStyAlphaObject::~TStyAlphaObject()
{
    // Both callbacks point into this object, so they are detached before its members are
    // destroyed.
    FChangeLink.Link(nullptr);
    FFillObject.OnChange = TNotifyEvent();
}

void TStyAlphaObject::Assign(TPersistent* Source)
{
    if (Source == this) return;
    auto* s = dynamic_cast<TStyAlphaObject*>(Source);
    if (!s) {
        TStyObject::Assign(Source);
        return;
    }
    FFillObject.Assign(&s->FFillObject);
    FTransparent = s->FTransparent;
    FStrength = s->FStrength;
    FImageIndex = s->FImageIndex;
    FListIndex = s->FListIndex;
    FImageList = s->FImageList;   // the reference only: the link stays with the list it had
    Change();
}

String TStyAlphaObject::GetSetStr() const
{
    const TStyFillStyle style = FFillObject.Style();
    if (style == sfNone) return "(Disabled)";
    String kind;
    if (style == sfBrush) kind = "Brush";
    else if (style == sfBitmap || style == sfBitmapList) kind = "Bmp";
    else if (style == sfGradient) kind = "Grad";
    return "(" + kind + ", Strength: " + FloatToStrF(FStrength, ffFixed, 5, 3) + ")";
}

// At strength 1 the blend gives back the target's own pixels, so it counts as disabled even with a
// fill set.
bool TStyAlphaObject::Enabled() const { return FFillObject.Style() != sfNone && FStrength != 1.0f; }

void TStyAlphaObject::SetImageList(TComponent* Value)
{
    FImageList = Value;
    FChangeLink.Link(Value);
    RefreshListBitmap();
}

void TStyAlphaObject::SetStrength(float Value)
{
    if (FStrength == Value) return;
    FStrength = Value;
    Change();
}

void TStyAlphaObject::SetIndex(Integer Index, Integer Value)
{
    (Index == 0 ? FImageIndex : FListIndex) = Value;
    RefreshListBitmap();
}

void TStyAlphaObject::RefreshListBitmap(TObject*)
{
    // A missing list or an index pair it does not hold yields an empty bitmap, so the previous
    // image does not linger in the fill.
    if (!FImageList || !ImageListValidItem(FImageList, FListIndex, FImageIndex)) {
        TBitmap empty;
        FFillObject.SetListBitmap(&empty);
    } else {
        TBitmap image;
        GetImageListBitmap(FImageList, FListIndex, FImageIndex, clNone, &image);
        FFillObject.SetListBitmap(&image);
    }
    GetChange(&FFillObject);
}

void TStyAlphaObject::AlphaBlend(TBitmap& Target)
{
    if (FFillObject.Style() == sfNone) return;
    TBitmap fill(Target.Width(), Target.Height());
    FFillObject.FillCanvas(fill.Canvas(), fill.Canvas().ClipRect(), clWhite);
    fill.SetTransparentColor(FFillObject.Bitmap()->TransparentColor());
    // Both bitmaps enter the blend in the same pixel layout. The caller's Target stays 24-bit
    // afterwards, whatever format it had.
    Target.SetPixelFormat(TPixelFormat::pf24bit);
    fill.SetPixelFormat(TPixelFormat::pf24bit);
    const TRect all = Rect(0, 0, Target.Width(), Target.Height());
    // Target is source and destination at once. With strength 0.6, a channel of 200 under a fill
    // of 100 becomes 100 + 100 x 0.6 = 160.
    BitmapBlendCopy(Target, fill, all, Point(0, 0), Target, FStrength, Point(0, 0));
}

void TStyAlphaObject::ControlBlend(TBitmap& OriginalBack, const TRect& ControlsRect, const TRect& DestinationRect,
                                   TCanvas& Target, const TRect& Src)
{
    // The blend works on this copy, so OriginalBack keeps its pixels. Src is therefore measured
    // from the corner of ControlsRect.
    TBitmap part(ControlsRect.Width(), ControlsRect.Height());
    part.Canvas().CopyRect(Rect(0, 0, part.Width(), part.Height()), OriginalBack.Canvas(), ControlsRect);
    AlphaBlend(part);
    Target.CopyRect(DestinationRect, part.Canvas(), Src);
}

void TStyAlphaObject::DefineProperties(TFiler* Filer)
{
    TStyObject::DefineProperties(Filer);
    // A list of the global container is stored as its reference in that container.
    Filer->DefineProperty(
        "Internal", [this](TReader* r) { SetImageList(dynamic_cast<TComponent*>(ReadGlobalListRef(*r))); },
        [this](TWriter* w) { WriteGlobalListRef(*w, FImageList); }, IsGlobalImageList(FImageList));
}
