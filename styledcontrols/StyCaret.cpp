// The editor's caret: its shapes and when it shows.
#include "styledcontrols/StyCaret.h"

#include "foundation/StyGraph.h"

// The names follow the order of the enumeration's values, so a new style needs the same place in
// both: csUnder is 2 and has the third name.
const TEnumTypeInfo& TypeInfoOf(TStyCaretStyles)
{
    static const TEnumTypeInfo info("TStyCaretStyles", {"csDefault", "csBlock", "csUnder", "csOver", "csBitmap",
                                                        "csUnderBlock"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyCaretBitmap)
{
    static const TEnumTypeInfo info("TStyCaretBitmap", {"cbBmpSize", "cbTile", "cbStretch"});
    return info;
}

TClass TStyCaret::StaticClass()
{
    // BlinkRate has no default because the constructor takes it from the system. The other
    // defaults repeat the field initialisers, such as Width 2 and Height 10, since a form leaves
    // out a value that equals its default.
    static const TMetaClass meta("TStyCaret", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TStyCaret>(&m)
            .Property("BlinkRate", &TStyCaret::BlinkRate, &TStyCaret::SetBlinkRate)
            .NoDefault()
            .Property("Style", &TStyCaret::Style, &TStyCaret::SetStyle)
            .Default(csDefault)
            .Property("Width", &TStyCaret::Width, &TStyCaret::SetWidth)
            .Default(2)
            .Property("Height", &TStyCaret::Height, &TStyCaret::SetHeight)
            .Default(10)
            .Property("ImageList", &TStyCaret::ImageList, &TStyCaret::SetImageList)
            .Property("ImageIndex", &TStyCaret::ImageIndex, &TStyCaret::SetImageIndex)
            .Default(0)
            .Property("ListIndex", &TStyCaret::ListIndex, &TStyCaret::SetListIndex)
            .Default(0)
            .Property("CaretBmpMode", &TStyCaret::CaretBmpMode, &TStyCaret::SetCaretBmpMode)
            .Default(cbBmpSize)
            .Property("Bitmap", &TStyCaret::Bitmap, &TStyCaret::SetBitmap)
            .Property("CanEnable", &TStyCaret::CanEnable, &TStyCaret::SetCanEnable)
            .Default(true);
    });
    return &meta;
}

TStyCaret::TStyCaret(TStyCustomControl* Owner)
    : TStyObject(nullptr), FBitmap(std::make_unique<TBitmap>()),
      FBlinkRate(static_cast<Word>(GetCaretBlinkTime())), FOwner(Owner)
{
    FLink.OnChange = TNotifyEvent(this, &TStyCaret::GetIMLChange);
}

TStyCaret::~TStyCaret()
{
    DestroyCaret();
    FLink.Link(nullptr);
}

// A null source or one of another class changes nothing. The copied shape shows on the window at
// the next BuildCaret.
void TStyCaret::Assign(TPersistent* Source)
{
    auto* s = dynamic_cast<TStyCaret*>(Source);
    if (!s || s == this) return;
    FBlinkRate = s->FBlinkRate;
    FWidth = s->FWidth;
    FHeight = s->FHeight;
    FStyle = s->FStyle;
}

void TStyCaret::SetBitmap(TBitmap* Value)
{
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    if (Value) FBitmap->Assign(Value);
}

void TStyCaret::SetImageList(TComponent* Value)
{
    // Set before linking, so that a change reported through the link finds the new list here.
    FImageList = Value;
    FLink.Link(Value);
}

// Overwrites the picture SetBitmap gave, using the two indexes as they stand at the time of the
// change.
void TStyCaret::GetIMLChange(TObject*)
{
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    GetImageListBitmap(FImageList, FListIndex, FImageIndex, clNone, FBitmap.get());
}

namespace {
bool OwnerDesigning(const TStyCustomControl* owner) { return owner && owner->ComponentState().Contains(csDesigning); }
}  // namespace

void TStyCaret::Enable()
{
    if (!FOwner || OwnerDesigning(FOwner) || !FCanEnable) return;
    FEnabled = true;
    // Built on the first call only; a shape changed later needs its own BuildCaret, while the
    // blink rate is applied at each Enable.
    if (!FCreated) {
        FCreated = true;
        BuildCaret();
    }
    SetCaretBlinkRate(FOwner, FBlinkRate);
    ShowCaret(FOwner);
}

// Hides the caret without destroying it, so the next Enable can show the same one.
void TStyCaret::Disable()
{
    FEnabled = false;
    if (FOwner) HideCaret(FOwner);
}

void TStyCaret::SetCaretPos(Integer X, Integer Y)
{
    // The system call names no window and moves whatever caret the thread has, so without the
    // focus it could move another control's.
    if (FOwner && FOwner->Focused()) ::SetCaretPos(X, Y);
}

void TStyCaret::BuildCaret()
{
    if (!FOwner) return;
    // The size for csBlock and csUnderBlock, which have no case of their own: 2 x 10 with the
    // initial values.
    TSize size{FWidth, FHeight};
    const TBitmap* picture = nullptr;
    switch (FStyle) {
    case csDefault: size = {1, FFontHeight}; break;
    case csUnder:
    case csOver: size = {FWidth, 1}; break;
    case csBitmap:
        if (FCaretBmp == cbBmpSize) {
            picture = FBitmap.get();
        } else {
            // the picture tiled or stretched over a caret of Width x Height
            ::DestroyCaret();
            // Kept in a field so that the bitmap outlives this call; the caret is destroyed first
            // because it may still use the bitmap freed here.
            FHBmp = std::make_unique<TBitmap>(FWidth, FHeight);
            TRect drawn;
            DrawBitmapInRect(FHBmp->Canvas(), Rect(0, 0, FWidth, FHeight), *FBitmap,
                             FCaretBmp == cbTile ? dbTile : dbStretch, 0, drawn);
            picture = FHBmp.get();
        }
        break;
    default: break;
    }
    // a picture caret is XORed over the text; the other shapes invert it
    if (picture) size = {picture->Width(), picture->Height()};
    // An empty picture gets a plain caret of the picture's own size instead.
    if (picture && !picture->Empty()) CreateCaret(FOwner, *picture);
    else CreateCaret(FOwner, size.cx, size.cy);
    SetCaretBlinkRate(FOwner, FBlinkRate);
    FCaretSize = size;
}

void TStyCaret::DestroyCaret()
{
    // Without an allocated handle there is no window that could hold a caret.
    if (FCreated && FOwner && FOwner->HandleAllocated()) ::DestroyCaret();
}
