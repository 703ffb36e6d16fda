// The image-list base: the items in a container of their own whose changes are the list's, the
// current item, and the list seen as a platform list of the current item's images.
#include "foundation/StyCustomImageList.h"
#include "platform/rtl/RtlConsts.h"

// Presents a list of picture items as a platform image list showing the images of one item, the
// one at FIndex. The items live in a private container whose changes are passed to this component,
// where Change drops them during updates and destruction. Drawing and pixel requests go to Draw
// with the current item and an image number. Form streaming hands out the container's items as
// this component's children and stores the designer position itself.
IMPLEMENT_CLASS(TStyCustomImageList, TCustomImageList, nullptr)

// The items' container: its changes, its refusal message and its loading state are the list's.
class TStyCustomImageList::TItems : public TStyCustomContainer {
public:
    // The container has no owner component; the image list alone holds it and frees it. FList here
    // is that image list, not the vector of items in the base class.
    TItems(TStyCustomImageList& List, TStyListItemClassType ListType, TStyListItemFactory ListClass)
        : TStyCustomContainer(nullptr, ListType, std::move(ListClass)), FList(List)
    {
    }
    void Change() override
    {
        // Two counters apply: the container's is tested here, the image list's in its own Change.
        if (!TStyCustomContainer::IsUpdating()) FList.Change();
    }

protected:
    // An item's change counts as a change of the whole list, so the sender is dropped.
    void ItemChanged(TStyListItem*) override { Change(); }
    String ListClassName() const override { return FList.ClassName(); }
    bool Loading() const override { return FList.ComponentState().Contains(csLoading); }

private:
    TStyCustomImageList& FList;
};

TStyCustomImageList::TStyCustomImageList(TComponent* AOwner, TStyListItemClassType ListType,
                                         TStyListItemFactory ListClass)
    : TCustomImageList(AOwner), FItems(std::make_unique<TItems>(*this, ListType, std::move(ListClass)))
{
}

// Frees the items while this object is still whole, because the container refers back to it.
TStyCustomImageList::~TStyCustomImageList() { FItems.reset(); }

bool TStyCustomImageList::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyComponent::IID) return ProvideInterface<IStyComponent>(this, obj);
    return TCustomImageList::GetInterface(iid, obj);
}

void TStyCustomImageList::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyCustomImageList*>(Source);
    if (!source || !Source->InheritsFrom(ClassType())) {
        TCustomImageList::Assign(Source);
        return;
    }
    BeginUpdate();
    FItems->Assign(source->FItems.get());
    // Set directly, since the old index may lie beyond the new items.
    FIndex = 0;
    EndUpdate(true);
}

void TStyCustomImageList::EndUpdate(bool aValue)
{
    // Stops at 0, so a surplus call still notifies. After two BeginUpdate calls, the first
    // EndUpdate takes 2 to 1 silently and the second reaches 0 and notifies.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && aValue) Change();
}

void TStyCustomImageList::Change()
{
    if (IsUpdating() || !FItems || ComponentState().Contains(csDestroying)) return;
    TCustomImageList::Change();
}

void TStyCustomImageList::SetIndex(Integer value)
{
    // This test precedes the range check, so setting 0 again on an empty list passes. With three
    // items, 3 is refused.
    if (value == FIndex) return;
    // The message's placeholder stays as it is.
    if (value >= Count()) throw EInvalidGraphicOperation(SListIndexError);
    FIndex = value;
}

void TStyCustomImageList::DefineProperties(TFiler* Filer)
{
    TCustomImageList::DefineProperties(Filer);
    const auto* ancestor = dynamic_cast<const TComponent*>(Filer->Ancestor());
    const Cardinal inherited = ancestor ? ancestor->DesignInfo() : 0;
    // DesignInfo packs two 16-bit words, Left low and Top high: 0x00200010 is Left 16, Top 32.
    const auto word = [](Cardinal info, int which) { return static_cast<Integer>((info >> (16 * which)) & 0xFFFF); };
    const auto define = [&](const char* name, int which) {
        Filer->DefineProperty(
            name,
            [this, which](TReader* r) {
                const Cardinal mask = 0xFFFFu << (16 * which);
                const Cardinal value = (static_cast<Cardinal>(r->ReadInteger()) & 0xFFFF) << (16 * which);
                // Only the named half is replaced: reading Left 5 into 0x00200010 gives
                // 0x00200005.
                SetDesignInfo(static_cast<Integer>((static_cast<Cardinal>(DesignInfo()) & ~mask) | value));
            },
            [this, which, word](TWriter* w) { w->WriteInteger(word(DesignInfo(), which)); },
            word(DesignInfo(), which) != word(inherited, which));
    };
    define("Left", 0);
    define("Top", 1);
}

void TStyCustomImageList::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // The items belong to the inner container, so they have to be passed on from there.
    FItems->GetChildren(Proc, Root);
}

void TStyCustomImageList::DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, bool Enabled) const
{
    // Index picks an image within the current item, not an item of the list.
    if (Enabled) Draw(Canvas, X, Y, FIndex, Index);
    else TCustomImageList::DoDraw(Index, Canvas, X, Y, false);
}

TCustomImageList::TImage TStyCustomImageList::ImagePixels(Integer Index) const
{
    const Integer w = Width(), h = Height();
    // One background is not enough: an opaque white pixel looks like bare background on white, but
    // on black it shows as white.
    TBitmap overWhite(w, h), overBlack(w, h);
    overWhite.Canvas().FillRectColor(TRect{0, 0, w, h}, clWhite);
    overBlack.Canvas().FillRectColor(TRect{0, 0, w, h}, clBlack);
    Draw(overWhite.Canvas(), 0, 0, FIndex, Index);
    Draw(overBlack.Canvas(), 0, 0, FIndex, Index);
    TImage image;
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) {
            const TColor white = ColorToRGB(overWhite.Canvas().Pixel(x, y));
            image.Pixels.push_back(static_cast<Cardinal>(white));
            // Transparent only if both backgrounds show through unchanged. A half-transparent
            // pixel counts as opaque and keeps its blend with white. Entries run row by row, pixel
            // (x, y) at y * w + x.
            image.Transparent.push_back(white == ColorToRGB(clWhite) &&
                                        ColorToRGB(overBlack.Canvas().Pixel(x, y)) == ColorToRGB(clBlack));
        }
    return image;
}
