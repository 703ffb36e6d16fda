// Bitmap lists and image lists with their item records.
#include "foundation/StyImageList.h"
#include "foundation/StyIniCtrl.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysFormat.h"

// The bitmap as the item holds it (a form is written without loading it from the list's source),
// how it is saved, and the record's header.
TClass TStyBitmapListItem::StaticClass()
{
    // The function-local static is built on the first call and shared afterwards, so the returned
    // pointer stays the same for the whole run and can serve as the identity of the class.
    static const TMetaClass meta(
        "TStyBitmapListItem", TStyListItem::StaticClass(), NewComponent<TStyBitmapListItem>, [](TMetaClass& m) {
            using C = TStyBitmapListItem;
            // The first getter hands out the address of FBitmap itself instead of calling
            // Bitmap(), because Bitmap() may start a load from the list's source. The setter goes
            // through SetBitmap with the pointed-to bitmap. As in VCL streaming, a Default only
            // describes the initial value and does not set it, so the two must be kept equal.
            TPublished<C>(&m)
                .Property("Bitmap", [](C* c) { return &c->FBitmap; }, [](C* c, TBitmap* v) { c->SetBitmap(*v); })
                .Property("PixelFormat", &C::PixelFormat, &C::SetPixelFormat).Default(spfDefault)
                .Property("Compressed", &C::Compressed, &C::SetCompressed).Default(false)
                .Property("Ident", &C::Ident, &C::SetIdent).Default(0)
                .Property("Description", &C::Description, &C::SetDescription);
        });
    return &meta;
}

// The strip's cell size, growth step and mask; its images travel in the item record.
TClass TStyImageListItem::StaticClass()
{
    static const TMetaClass meta("TStyImageListItem", TStyListItem::StaticClass(), NewComponent<TStyImageListItem>,
                                 [](TMetaClass& m) {
                                     using C = TStyImageListItem;
                                     TPublished<C>(&m)
                                         .Property("AllocBy", &C::AllocBy, &C::SetAllocBy).Default(4)
                                         .Property("Width", &C::Width, &C::SetWidth).Default(16)
                                         .Property("Height", &C::Height, &C::SetHeight).Default(16)
                                         .Property("Masked", &C::Masked, &C::SetMasked).Default(false);
                                 });
    return &meta;
}

namespace {

// What both lists publish: how new items are saved and where their pictures come from.
template <class C>
void PublishImageList(TMetaClass& m)
{
    // The accessors are taken through C, not through the common base, so each list class gets its
    // own instantiation and registers the same five properties for itself.
    TPublished<C>(&m)
        .Property("DefaultCompressed", &C::DefaultCompressed, &C::SetDefaultCompressed).Default(false)
        .Property("DefaultPixelFormat", &C::DefaultPixelFormat, &C::SetDefaultPixelFormat).Default(spfDefault)
        .Property("Source", &C::Source, &C::SetSource).Default(sdComponent)
        .Property("FilePrefix", &C::FilePrefix, &C::SetFilePrefix).Default(ppProgram)
        .Property("FileName", &C::FileName, &C::SetFileName);
}

}  // namespace

TClass TStyBitmapList::StaticClass()
{
    static const TMetaClass meta("TStyBitmapList", TStyCustomImageList::StaticClass(), NewComponent<TStyBitmapList>,
                                 PublishImageList<TStyBitmapList>);
    return &meta;
}

TClass TStyImageList::StaticClass()
{
    static const TMetaClass meta("TStyImageList", TStyCustomImageList::StaticClass(), NewComponent<TStyImageList>,
                                 PublishImageList<TStyImageList>);
    return &meta;
}

namespace {

// Cell offsets are stored as SmallInt. A cell is at least one pixel wide, so in a strip of 32768
// pixels the last cell starts at 32767 at most, which still fits. Raising this limit would need a
// wider Offset type.
constexpr Integer MaxStripWidth = 32768;

// Count images of width x height in the strips that follow (and the mask strip when masked),
// checked before anything is kept: strips that cannot hold them raise EReadError.
void ReadStrips(TStream& Stream, Integer Count, Integer Width, Integer Height, bool Masked, bool Compressed,
                TBitmap& Image, TBitmap& Mask)
{
    // The product is formed in 64 bits because the count comes from the stream: 65536 images of
    // width 65536 would wrap to 0 in 32 bits and pass the test.
    if (Count < 0 || static_cast<Int64>(Count) * Width > MaxStripWidth) throw EReadError("Stream read error");
    // An empty list has no strips in the stream, since WriteData stops after the count. Reading on
    // here would consume bytes that belong to whatever follows.
    if (Count == 0) return;
    ReadBitmapData(Stream, Image, Compressed);
    if (Masked) ReadBitmapData(Stream, Mask, Compressed);
    // The height must match exactly, but a strip may be wider than its images because spare cells
    // are saved with it: three images of width 16 need 48 pixels, and a strip of 64 is accepted.
    if (Image.Height() != Height || Image.Width() < Count * Width ||
        (Masked && (Mask.Height() != Height || Mask.Width() < Count * Width)))
        throw EReadError("Stream read error");
}

// A format without a case of its own is stored as no flag at all and therefore comes back from
// PixelFormatOfFlags as spfDefault.
Byte PixelFlag(TStySavePixelFormat format)
{
    switch (format) {
    case spfMono: return hfMono;
    case spf4bit: return hf4bit;
    case spf8bit: return hf8bit;
    case spf16bit: return hf16bit;
    default: return 0;
    }
}

// The flags are tested in a fixed order, so if several format bits are set the first match
// decides. The other header bits, such as hfData, are ignored.
TStySavePixelFormat PixelFormatOfFlags(Byte flags)
{
    if (flags & hfMono) return spfMono;
    if (flags & hf4bit) return spf4bit;
    if (flags & hf8bit) return spf8bit;
    if (flags & hf16bit) return spf16bit;
    return spfDefault;
}

[[noreturn]] void InvalidSize() { throw EInvalidGraphicOperation(SInvalidImageSize); }

}  // namespace

// ---- bitmap list

TStyBitmapListItem::TStyBitmapListItem(TComponent* AOwner) : TStyListItem(AOwner) {}

// Loads the picture on first use. That happens only when the owner is a container, no bitmap is
// held, no attempt was made before, and the item is neither being designed nor read from a form;
// otherwise the bitmap comes back as it is, possibly empty.
TBitmap& TStyBitmapListItem::Bitmap()
{
    auto* list = dynamic_cast<TStyCustomContainer*>(Owner());
    if (list && FBitmap.Empty() && !FSourceRead &&
        (ComponentState() * TComponentState{csDesigning, csLoading}).IsEmpty()) {
        // Set before the load, so a source that fails or yields nothing is tried once and not
        // again at every paint. FreeData resets it.
        FSourceRead = true;
        BeginUpdate();
        try {
            LoadFromSource(*list);
        } catch (...) {
            // The update has to be closed on the failing path too, or the item would stay in its
            // updating state after the exception has passed through.
            EndUpdate(false);
            throw;
        }
        EndUpdate(false);
    }
    return FBitmap;
}

// sdFile: the item at the position Ident of the list's container file; sdPath: the bitmap file
// named by the first three letters of the list's file name and Ident ("btn.bmp", 5: "btn5.bmp");
// sdAppResource: the program's bitmap resource numbered Ident.
void TStyBitmapListItem::LoadFromSource(const TStyCustomContainer& List)
{
    // With ppFixed the file name is taken as it stands, so nothing is put in front of it.
    const String prefix = List.FilePrefix() == ppFixed ? String() : PathForPrefix(List.FilePrefix(), true);
    switch (List.Source()) {
    case sdFile: {
        // The record is read into a temporary item without an owner, so only its bitmap is taken
        // over and this item's own Ident and description survive. If the load reports false,
        // FBitmap stays empty.
        TStyBitmapListItem item(nullptr);
        if (LoadItemFromFile(prefix + List.FileName(), icBitmap, nullptr, item, Ident())) FBitmap.Assign(item.FBitmap);
        break;
    }
    case sdPath: {
        // A fixed prefix has no folder to offer, so the folder is cut from the list's file name;
        // any other prefix supplies the folder and the name gives just its first three letters.
        const String folder = List.FilePrefix() == ppFixed ? ExtractFilePath(List.FileName()) : prefix;
        FBitmap.LoadFromFile(folder + Copy(ExtractFileName(List.FileName()), 1, 3) + IntToStr(Ident()) + ".bmp");
        break;
    }
    case sdAppResource: FBitmap.LoadFromResourceName(HInstance, ResourceIDName(Ident())); break;
    // sdComponent: the bitmap travels in the form.  sdLibResource: resources here are the program's
    // own, looked up by name alone, so no library has bitmaps of its own to give.
    default: break;
    }
}

// Drops the pixels and also the mark of an earlier attempt, so the next call of Bitmap() reads the
// source again.
void TStyBitmapListItem::FreeData()
{
    FBitmap.SetSize(0, 0);
    FSourceRead = false;
}

void TStyBitmapListItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyBitmapListItem*>(Source);
    if (!source) return TStyListItem::Assign(Source);
    AssignHeader(*source);
    // The source is asked through Bitmap(), which loads a picture not yet fetched; copying its
    // FBitmap directly could copy an empty one.
    FBitmap.Assign(source->Bitmap());
    FPixelFormat = source->FPixelFormat;
}

Byte TStyBitmapListItem::GetHeaderFlags() const
{
    // Looks at FBitmap directly, so asking for the flags never starts a load. The data and format
    // flags are set only when there are pixels, in step with WriteData, which writes nothing for
    // an empty bitmap.
    return TStyListItem::GetHeaderFlags() | (FBitmap.Empty() ? 0 : hfData | PixelFlag(FPixelFormat));
}

void TStyBitmapListItem::ReadData(TStream& Stream, Byte Flags)
{
    FPixelFormat = PixelFormatOfFlags(Flags);
    // Without hfData no bitmap bytes follow, so the stream must not be read further; the old
    // picture is emptied so that it does not survive the reload.
    if (Flags & hfData) ReadBitmapData(Stream, FBitmap, Flags & hfCompressed);
    else FBitmap.SetSize(0, 0);
}

void TStyBitmapListItem::WriteData(TStream& Stream)
{
    if (!FBitmap.Empty()) WriteBitmapData(Stream, FBitmap, Compressed(), PixelFormatCode(FPixelFormat));
}

TStyBitmapList::TStyBitmapList(TComponent* AOwner)
    : TStyCustomImageList(AOwner, icBitmap, [](TComponent* owner) { return new TStyBitmapListItem(owner); })
{
    // Form streaming creates components by class name, so the item class must be registered before
    // a form holding such items is read.
    RegisterClass(TStyBitmapListItem::StaticClass());
}

// The common gate of this list's queries and drawing: an index out of range and an empty picture
// both give null, and callers fall back to a neutral answer. It goes through Bitmap(), so even a
// const query can load from the source and pass on an exception from there.
TBitmap* TStyBitmapList::ValidBitmap(Integer index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    TBitmap& bmp = GetArrayItem(index)->Bitmap();
    return bmp.Empty() ? nullptr : &bmp;
}

TCanvas* TStyBitmapList::BmpCanvas(Integer index) const
{
    TBitmap* bmp = ValidBitmap(index);
    return bmp ? &bmp->Canvas() : nullptr;
}

TRect TStyBitmapList::ItemRect(Integer index, Integer) const
{
    // A bitmap item is a single picture, so its rectangle starts at the origin. For an invalid
    // index both dimensions are 0 and the rectangle is empty.
    return Rect(0, 0, Dimensions(index, 0), Dimensions(index, 1));
}

Integer TStyBitmapList::Dimensions(Integer index, Integer tp) const
{
    const TBitmap* bmp = ValidBitmap(index);
    if (!bmp) return 0;
    // tp selects the measure: 0 gives the width, 1 the height, and anything else 0.
    return tp == 0 ? bmp->Width() : tp == 1 ? bmp->Height() : 0;
}

Integer TStyBitmapList::ItemCount(Integer index) const { return ValidBitmap(index) ? 1 : 0; }

bool TStyBitmapList::IsValidItem(Integer index, Integer) const { return ValidBitmap(index) != nullptr; }

void TStyBitmapList::GetBitmapItem(Integer index, Integer, TBitmap* tb) const
{
    // The target is left as it was when there is no picture to copy.
    if (TBitmap* bmp = ValidBitmap(index); bmp && tb) tb->Assign(*bmp);
}

HPALETTE TStyBitmapList::Palette(Integer index) const
{
    const TBitmap* bmp = ValidBitmap(index);
    return bmp ? bmp->PaletteHandle() : nullptr;
}

TColor TStyBitmapList::TransparentColor(Integer index, Integer) const
{
    const TBitmap* bmp = ValidBitmap(index);
    return bmp ? bmp->TransparentColor() : clWhite;
}

TColor TStyBitmapList::GetColorAtPoint(TPoint aPoint, Integer index, Integer) const
{
    TBitmap* bmp = ValidBitmap(index);
    return bmp ? bmp->Canvas().Pixel(aPoint.X, aPoint.Y) : clWhite;
}

void TStyBitmapList::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ListIndex, Integer) const
{
    // The bitmap is drawn at its own size without flags, and the rectangle reported back is
    // discarded. Callers who need scaling, flags or the drawn area use DrawExt.
    TBitmap* bmp = ValidBitmap(ListIndex);
    if (!bmp) return;
    TRect drawn;
    DrawBitmapInRect(Canvas, Bounds(X, Y, bmp->Width(), bmp->Height()), *bmp, 0, clNone, drawn);
}

void TStyBitmapList::DrawExt(TCanvas& Canvas, const TRect& target, TRect& DrawnRect, Word flags, Integer ListIndex,
                             Integer) const
{
    // When there is no picture DrawnRect is not written, so a caller must give it a meaningful
    // value beforehand.
    if (TBitmap* bmp = ValidBitmap(ListIndex))
        DrawBitmapInRect(Canvas, target, *bmp, flags, bmp->TransparentColor(), DrawnRect);
}

void TStyBitmapList::ClipDraw(TCanvas& Canvas, const TRect& target, Word flags, Cardinal pos, TColor transColor,
                              Integer ListIndex, Integer) const
{
    if (TBitmap* bmp = ValidBitmap(ListIndex)) DrawBitmapClipped(Canvas, target, *bmp, flags, transColor, pos);
}

// ---- image list items

TStyImageListItem::TStyImageListItem(TComponent* AOwner) : TStyListItem(AOwner) { Clear(); }

TStyImageListItem::TStyImageListItem(Integer AWidth, Integer AHeight) : TStyListItem(nullptr)
{
    // The sizes are checked before Clear, which builds the strip from FHeight; CheckImageSize
    // later divides by FWidth, so neither may be zero.
    if (AWidth < 1 || AHeight < 1) InvalidSize();
    FWidth = AWidth;
    FHeight = AHeight;
    Clear();
}

void TStyImageListItem::SetDimension(Integer Which, Integer value)
{
    Integer& dimension = Which == 0 ? FWidth : FHeight;
    // An unchanged value returns early because a real change goes through Clear and discards the
    // images: a strip cut into cells of 16 cannot be read as cells of 24.
    if (value <= 0 || value == dimension) return;
    dimension = value;
    Clear();
    Change();
}

// A mask strip without masks of its own is black: every pixel opaque.
void TStyImageListItem::SetMasked(bool value)
{
    if (value == FMasked) return;
    FMasked = value;
    FMask.SetSize(0, 0);
    if (value) {
        FMask.SetPixelFormat(TPixelFormat::pf1bit);
        // The mask strip takes the full width of the image strip, spare cells included, because
        // both are addressed with the same cell rectangles.
        FMask.SetSize(FImage.Width(), FHeight);
        FMask.Canvas().FillRectColor(Rect(0, 0, FMask.Width(), FHeight), clBlack);
    }
    for (TImageInfo& info : FInfo) info.HasMask = value;
    Change();
}

// Empties the strips but keeps the cell size and the Masked setting. Callers that change FWidth,
// FHeight or FMasked must do so first, since the new strips are built from them. No change is
// reported here; that is left to the caller.
void TStyImageListItem::Clear()
{
    FImage.SetPixelFormat(TPixelFormat::pf24bit);
    FImage.SetSize(0, FHeight);
    FMask.SetSize(0, 0);
    if (FMasked) {
        FMask.SetPixelFormat(TPixelFormat::pf1bit);
        FMask.SetSize(0, FHeight);
    }
    FUsed = 0;
    FInfo.clear();
}

void TStyImageListItem::CheckImageSize(const TBitmap* Image) const
{
    // Zero width needs its own test because 0 is a multiple of every cell width. Several cells
    // side by side are accepted, but Replace copies only the leftmost: of a 48 by 16 image in a
    // list of 16 by 16 cells, columns 0 to 15 are used.
    if (Image->Height() != FHeight || Image->Width() % FWidth != 0 || Image->Width() == 0) InvalidSize();
}

void TStyImageListItem::Widen(Integer Width)
{
    // The limit is tested before either strip is touched, so a refused growth leaves both as they
    // were.
    if (Width > MaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
    const Integer old = FImage.Width();
    FImage.SetSize(Width, FHeight);
    if (!FMasked) return;
    FMask.SetSize(Width, FHeight);
    // Only the added columns are blackened, so new cells start opaque and the masks of existing
    // images are kept.
    FMask.Canvas().FillRectColor(Rect(old, 0, Width, FHeight), clBlack);
}

Integer TStyImageListItem::AllocateSlot()
{
    // The strip grows by AllocBy cells at a time: with 4 and a width of 16, an empty strip goes to
    // 64 pixels and the next three images need no growth. This comes before FUsed and FInfo
    // change, so an exception leaves the records in step with the strip.
    if (FImage.Width() < FUsed + FWidth) Widen(FImage.Width() + FAllocBy * FWidth);
    FUsed += FWidth;
    FInfo.push_back({static_cast<SmallInt>(Count() * FWidth), 0, 0});
    return Count() - 1;
}

void TStyImageListItem::ShiftCells(Integer Offset, Integer Direction)
{
    // Moves the cells behind a gap by one cell, and FUsed must still count, or already count, the
    // cell concerned. With cells of 16 and FUsed at 64, inserting at offset 16 copies columns 16
    // to 47 to 32; deleting there copies columns 32 to 63 to 16.
    const Integer from = Direction > 0 ? Offset : Offset + FWidth, length = FUsed - FWidth - Offset;
    if (length <= 0) return;
    for (TBitmap* strip : {&FImage, &FMask}) {
        if (strip == &FMask && !FMasked) continue;
        TBitmap part;
        // Source and target overlap within the strip, so the copy is taken from a duplicate;
        // otherwise pixels could be overwritten before they are read.
        part.Assign(*strip);
        strip->Canvas().CopyRect(Bounds(from + Direction * FWidth, 0, length, FHeight), part.Canvas(),
                                 Bounds(from, 0, length, FHeight));
    }
}

// The image's cell, and when masked the mask's; the image's pixels under white mask pixels are
// black, as the masked drawing needs them.
void TStyImageListItem::Replace(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    if (Index < 0 || Index >= Count() || !Image) return;
    CheckImageSize(Image);
    if (FMasked && Mask) CheckImageSize(Mask);
    const TRect cell = GetImageRect(Index), source = Rect(0, 0, FWidth, FHeight);
    FImage.Canvas().CopyRect(cell, Image->Canvas(), source);
    if (FMasked) {
        // HasMask records whether a mask was supplied. Without one the cell is still blackened
        // below, so that the mask of an earlier image does not show through.
        FInfo[Index].HasMask = Mask != nullptr;
        if (Mask) {
            FMask.Canvas().CopyRect(cell, Mask->Canvas(), source);
            // Runs over this one cell only, in strip coordinates for x. The mask must already be
            // in place, since its white pixels decide which image pixels turn black.
            for (Integer y = 0; y < FHeight; ++y)
                for (Integer x = cell.Left; x < cell.Right; ++x)
                    if (ColorToRGB(FMask.Canvas().Pixel(x, y)) == clWhite) FImage.Canvas().SetPixel(x, y, clBlack);
        } else {
            FMask.Canvas().FillRectColor(cell, clBlack);
        }
    }
    Change();
}

Integer TStyImageListItem::Add(TBitmap* Image, TBitmap* Mask)
{
    // With neither image nor mask a cell is reserved and its index returned, without a change
    // being reported; a mask alone is refused with -1.
    if (!Image && !Mask) return AllocateSlot();
    if (!Image) return -1;
    // Both sizes are checked before the slot is taken, because Replace would raise only afterwards
    // and leave an unfilled cell at the end.
    CheckImageSize(Image);
    if (FMasked && Mask) CheckImageSize(Mask);
    const Integer index = AllocateSlot();
    Replace(index, Image, FMasked ? Mask : nullptr);
    return index;
}

void TStyImageListItem::Insert(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    if (Index >= Count()) {
        Add(Image, Mask);
        return;
    }
    if (!Image) return;
    CheckImageSize(Image);
    if (FMasked && Mask) CheckImageSize(Mask);
    // A negative index means the front, while an index at or past the end was turned into an
    // append above.
    Index = std::max<Integer>(Index, 0);
    AllocateSlot();
    // AllocateSlot is used for its strip space and the larger FUsed, but it appends its record at
    // the end. That record is dropped and a new one put at Index, after which the offsets from
    // there on are numbered again. Inserting at 1 among three images of width 16 gives offsets 0,
    // 16, 32, 48.
    FInfo.pop_back();
    ShiftCells(Index * FWidth, +1);
    FInfo.insert(FInfo.begin() + Index, TImageInfo{});
    for (Integer i = Index; i < Count(); ++i) FInfo[i].Offset = static_cast<SmallInt>(i * FWidth);
    Replace(Index, Image, FMasked ? Mask : nullptr);
}

// A masked item takes the image with MaskColor blacked out and its mask; an unmasked one the image.
void TStyImageListItem::WithMaskOf(TBitmap* Image, TColor MaskColor,
                                   const std::function<void(TBitmap*, TBitmap*)>& Use)
{
    if (!FMasked || !Image) {
        Use(Image, nullptr);
        return;
    }
    TBitmap image, mask;
    // The two bitmaps live only until Use returns, so the callbacks must copy what they need, as
    // Add, Insert and Replace do.
    CreateBitmapMask(*Image, mask, image, MaskColor);
    Use(&image, &mask);
}

Integer TStyImageListItem::AddMasked(TBitmap* Image, TColor MaskColor)
{
    // Stays -1 if Add refuses. A null image arrives at Add together with a null mask, so it
    // reserves a cell as a direct call would.
    Integer index = -1;
    WithMaskOf(Image, MaskColor, [&](TBitmap* image, TBitmap* mask) { index = Add(image, mask); });
    return index;
}

void TStyImageListItem::InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor)
{
    WithMaskOf(Image, MaskColor, [&](TBitmap* image, TBitmap* mask) { Insert(Index, image, mask); });
}

void TStyImageListItem::ReplaceMasked(Integer Index, TBitmap* Image, TColor MaskColor)
{
    WithMaskOf(Image, MaskColor, [&](TBitmap* image, TBitmap* mask) { Replace(Index, image, mask); });
}

void TStyImageListItem::Delete(Integer Index)
{
    if (Index < 0 || Index >= Count()) return;
    // A full strip first grows by AllocBy cells, as far as a strip may be wide.
    if (FImage.Width() <= FUsed) Widen(std::min(FImage.Width() + FAllocBy * FWidth, MaxStripWidth / FWidth * FWidth));
    // The cells are shifted while FUsed still includes the deleted one, because ShiftCells works
    // out the length to move from it.
    ShiftCells(Offset(Index), -1);
    FUsed -= FWidth;
    FInfo.erase(FInfo.begin() + Index);
    // The records behind the gap follow their pixels one cell to the left, so an offset of 32
    // becomes 16 at a width of 16.
    for (Integer i = Index; i < Count(); ++i) FInfo[i].Offset = static_cast<SmallInt>(FInfo[i].Offset - FWidth);
    Change();
}

void TStyImageListItem::Move(Integer Index, Integer NewIndex)
{
    if (Index == NewIndex || Index < 0 || Index >= Count()) return;
    TBitmap image, mask;
    // Image and mask are copied out first, since Delete overwrites the cell with its neighbours.
    // Only an image that had its own mask hands one on, which keeps HasMask false for the others.
    GetBitmap(Index, image);
    const bool hasMask = FMasked && FInfo[Index].HasMask;
    if (hasMask) GetMaskBitmap(Index, mask);
    BeginUpdate();
    Delete(Index);
    // NewIndex counts after the removal and is thus the final position: moving 1 to 3 among A B C
    // D E gives A C D B E. Past the end the image is appended.
    Insert(NewIndex, &image, hasMask ? &mask : nullptr);
    EndUpdate(true);
}

void TStyImageListItem::AddImages(TStyImageListItem* aValue)
{
    if (!aValue) return;
    if (aValue->FWidth != FWidth || aValue->FHeight != FHeight) InvalidSize();
    if (aValue->GetEmpty()) return;
    BeginUpdate();
    // Grows to exactly the width needed, not in steps of AllocBy: 32 pixels used plus 48 coming
    // widen a strip of 64 to 80.
    if (FImage.Width() < FUsed + aValue->FUsed) Widen(FUsed + aValue->FUsed);
    const TRect from = Rect(0, 0, aValue->FUsed, FHeight), to = Bounds(FUsed, 0, aValue->FUsed, FHeight);
    FImage.Canvas().CopyRect(to, aValue->FImage.Canvas(), from);
    if (FMasked && aValue->FMasked) FMask.Canvas().CopyRect(to, aValue->FMask.Canvas(), from);
    // Count() rises with every record added, so each offset continues from the one before. HasMask
    // is kept only if both items are masked.
    for (const TImageInfo& info : aValue->FInfo)
        FInfo.push_back({static_cast<SmallInt>(Count() * FWidth), static_cast<Byte>(FMasked && info.HasMask),
                         info.Reserved});
    FUsed += aValue->FUsed;
    EndUpdate(true);
}

void TStyImageListItem::InsertImages(Integer Index, TStyImageListItem* aValue)
{
    if (!aValue) return;
    if (aValue->FWidth != FWidth || aValue->FHeight != FHeight) InvalidSize();
    BeginUpdate();
    // Goes backwards because each image is inserted at the same index and pushes the earlier ones
    // right: C, then B, then A at index 2 end up as A, B, C at 2, 3 and 4.
    for (Integer i = aValue->Count() - 1; i >= 0; --i) {
        TBitmap image, mask;
        aValue->GetBitmap(i, image);
        if (FMasked && aValue->FMasked) {
            aValue->GetMaskBitmap(i, mask);
            Insert(Index, &image, &mask);
        } else if (FMasked) {
            // The source has no masks to give, so one is made from the colour of each image's
            // bottom-left pixel.
            InsertMasked(Index, &image, aValue->TransparentColor(i));
        } else {
            Insert(Index, &image);
        }
    }
    EndUpdate(true);
}

bool TStyImageListItem::LoadFromBitmap(const String& FileName, Integer Count, bool Masked)
{
    TBitmap bmp;
    bmp.LoadFromFile(FileName);
    // Count is tested before it is used as a divisor, and the width must divide evenly: 80 pixels
    // for 5 images give cells of 16, while 6 images raise the exception. The old images are still
    // untouched at this point.
    if (bmp.Empty() || Count < 1 || bmp.Width() % Count != 0)
        throw Exception(String(SFOpenError) + ": " + ShownName(FileName));
    BeginUpdate();
    // The fields are set directly and followed by a single Clear; the setters would clear and
    // report a change each time.
    FHeight = bmp.Height();
    FWidth = bmp.Width() / Count;
    FMasked = Masked;
    Clear();
    TBitmap image, mask;
    // The mask is made once for the whole picture, so all cells share one transparent colour
    // instead of each taking its own.
    if (Masked) CreateBitmapMask(bmp, mask, image, bmp.TransparentColor());
    else image.Assign(bmp);
    for (Integer i = 0; i < Count; ++i) {
        TBitmap cell(FWidth, FHeight, TPixelFormat::pf24bit), cellMask(FWidth, FHeight, TPixelFormat::pf1bit);
        cell.Canvas().CopyRect(Rect(0, 0, FWidth, FHeight), image.Canvas(), Bounds(i * FWidth, 0, FWidth, FHeight));
        if (Masked) cellMask.Canvas().CopyRect(Rect(0, 0, FWidth, FHeight), mask.Canvas(), Bounds(i * FWidth, 0, FWidth, FHeight));
        Add(&cell, Masked ? &cellMask : nullptr);
    }
    SetDescription(ExtractFileName(FileName));
    EndUpdate(true);
    return true;
}

void TStyImageListItem::SaveToFile(const String& Filename)
{
    TMemoryStream image;
    // The file is composed in memory and the target created only afterwards, because fmCreate
    // empties an existing file and an error while saving the item would then have cost its
    // contents.
    image.WriteBuffer(ContainerSignature(icImageList).data(), 9);
    WriteInt32(image, 1);
    // The signature's 9 bytes and two integers of 4 bytes make 17, which is where the item data
    // begins and where LoadFromFile goes to.
    WriteInt32(image, 17);
    SaveItemData(image);
    TFileStream file(Filename, fmCreate);
    file.WriteBuffer(image.Memory(), static_cast<Integer>(image.Size()));
}

void TStyImageListItem::LoadFromFile(const String& Filename)
{
    TFileStream file(Filename, fmOpenRead | fmShareDenyWrite);
    TStySignature head{};
    // A file shorter than the signature is refused in the same way as one with a different
    // signature, before this item is changed.
    if (file.Read(head.data(), 9) != 9 || head != ContainerSignature(icImageList))
        throw Exception(String(SFOpenError) + ": " + ClassName());
    file.SetPosition(17);
    LoadItemData(file);
}

// Index is not checked here, so callers must pass a valid one, as the list does through
// IsValidItem. The bitmap is resized to one cell, and its pixel format is left alone.
void TStyImageListItem::GetBitmap(Integer Index, TBitmap& Image) const
{
    Image.SetSize(FWidth, FHeight);
    Image.Canvas().CopyRect(Rect(0, 0, FWidth, FHeight), FImage.Canvas(), GetImageRect(Index));
}

void TStyImageListItem::GetMaskBitmap(Integer Index, TBitmap& MaskBmp) const
{
    // For an unmasked item the bitmap is left as it came in, so callers ask for the mask only
    // after looking at Masked or HasMask.
    if (!FMasked) return;
    MaskBmp.SetPixelFormat(TPixelFormat::pf1bit);
    MaskBmp.SetSize(FWidth, FHeight);
    MaskBmp.Canvas().CopyRect(Rect(0, 0, FWidth, FHeight), FMask.Canvas(), GetImageRect(Index));
}

TColor TStyImageListItem::TransparentColor(Integer Index) const
{
    // The bottom-left pixel of the cell counts as transparent: for image 2 of 16 by 16 cells that
    // is column 32, row 15 of the strip.
    return FImage.Canvas().Pixel(Offset(Index), FHeight - 1);
}

TColor TStyImageListItem::GetColorAtPoint(TPoint aPoint, Integer Index) const
{
    // The point is relative to the image's own corner, so (3, 5) in image 2 with a width of 16 is
    // read at (35, 5) in the strip.
    return FImage.Canvas().Pixel(Offset(Index) + aPoint.X, aPoint.Y);
}

void TStyImageListItem::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Index) const
{
    if (Index < 0 || Index >= Count()) return;
    const TRect cell = GetImageRect(Index), target = Bounds(X, Y, FWidth, FHeight);
    // Without a mask, or when the mask itself is asked for, the cell is copied as it is, and
    // drawing style and colours have no effect.
    if (!FMasked || FImageType == itMask) {
        Canvas.CopyRect(target, (FMasked ? FMask : FImage).Canvas(), cell);
        return;
    }
    TRect drawn;
    const TStySrcObject mask{nullptr, &FMask.Canvas()};
    // Without a background colour to put behind the image it is drawn straight onto the target,
    // where the masked pixels let the existing picture show. The blend colour is not applied on
    // this path.
    if (FDrawingStyle == dsTransparent || FBKColor == clNone) {
        DrawBitmapExt(Canvas, target, &FImage.Canvas(), cell, dbMasked, clNone, nullptr, mask, drawn);
        return;
    }
    // Image and dithering are combined in a buffer the size of one cell and then copied to the
    // target in one step, so the dithering does not work on pixels already on the canvas.
    TBitmap buffer;
    PrepareBitmap(buffer, target, FBKColor);
    const TRect all = Rect(0, 0, FWidth, FHeight);
    DrawBitmapExt(buffer.Canvas(), all, &FImage.Canvas(), cell, dbMasked, clNone, nullptr, mask, drawn);
    if ((FDrawingStyle == dsFocus || FDrawingStyle == dsSelected) && FBlendColor != clNone)
        DitherImage(buffer.Canvas(), all, FBlendColor, FDrawingStyle);
    Canvas.CopyRect(target, buffer.Canvas(), all);
}

void TStyImageListItem::DrawExt(TCanvas& Canvas, const TRect& target, TRect& DrawnRect, Word flags,
                                Integer Index) const
{
    if (Index < 0 || Index >= Count()) return;
    // Unmasked images offer their bottom-left pixel, palette-relative, to a caller asking for
    // dbTransparentColor.
    if (FMasked)
        DrawBitmapExt(Canvas, target, &FImage.Canvas(), GetImageRect(Index), flags | dbMasked, clNone, nullptr,
                      {nullptr, &FMask.Canvas()}, DrawnRect);
    else
        DrawBitmapExt(Canvas, target, &FImage.Canvas(), GetImageRect(Index), flags,
                      TransparentColor(Index) | 0x02000000, nullptr, {}, DrawnRect);
}

void TStyImageListItem::ClipDraw(TCanvas& Canvas, const TRect& target, Word flags, Cardinal pos, TColor transColor,
                                 Integer Index) const
{
    if (Index < 0 || Index >= Count()) return;
    // The mask alone decides what is transparent in a masked item, so the caller's transColor is
    // used only for an unmasked one.
    if (FMasked)
        DrawCanvasClipped(Canvas, target, &FImage.Canvas(), GetImageRect(Index), flags | dbMasked, 0, pos,
                          {nullptr, &FMask.Canvas()});
    else
        DrawCanvasClipped(Canvas, target, &FImage.Canvas(), GetImageRect(Index), flags, transColor, pos, {});
}

void TStyImageListItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyImageListItem*>(Source);
    if (!source) return TStyListItem::Assign(Source);
    AssignHeader(*source);
    FPixelFormat = source->FPixelFormat;
    FAllocBy = source->FAllocBy;
    FBKColor = source->FBKColor;
    FBlendColor = source->FBlendColor;
    FDrawingStyle = source->FDrawingStyle;
    // Cell size and Masked must be taken over before Clear and AddImages: the first builds the
    // strips from them, and the second raises if the sizes differ.
    FHeight = source->FHeight;
    FImageType = source->FImageType;
    FMasked = source->FMasked;
    FShareImages = source->FShareImages;
    FWidth = source->FWidth;
    Clear();
    AddImages(source);
}

void TStyImageListItem::WriteData(TStream& Stream)
{
    // ReadData expects this exact order: height, width, growth step, a byte for masked, and the
    // count. An item without images ends there. Otherwise the whole strip follows, spare cells
    // included, with the mask in one-bit format whatever the image's format is.
    WriteInt32(Stream, FHeight);
    WriteInt32(Stream, FWidth);
    WriteInt32(Stream, FAllocBy);
    WriteByte(Stream, FMasked ? 1 : 0);
    WriteInt32(Stream, Count());
    if (Count() == 0) return;
    WriteBitmapData(Stream, FImage, Compressed(), PixelFormatCode(FPixelFormat));
    if (FMasked) WriteBitmapData(Stream, FMask, Compressed(), PixelFormatCode(spfMono));
}

void TStyImageListItem::ReadData(TStream& Stream, Byte Flags)
{
    FPixelFormat = PixelFormatOfFlags(Flags);
    // The declarators are evaluated from left to right, so the three reads follow the order in
    // which WriteData wrote them; rearranging them would swap the values.
    const Integer height = ReadInt32(Stream), width = ReadInt32(Stream), allocBy = ReadInt32(Stream);
    const Byte masked = ReadByte(Stream);
    const Integer count = ReadInt32(Stream);
    // The sizes must describe a strip this item could have written.
    if (height <= 0 || width <= 0 || height > MaxStripWidth || width > MaxStripWidth || allocBy <= 0 || masked > 1)
        throw EReadError("Stream read error");
    // The strips are read into local bitmaps, and sizes and images are taken over only once
    // everything has been checked, so an EReadError leaves the present images and their cell size
    // in place.
    TBitmap image, mask;
    ReadStrips(Stream, count, width, height, masked, Flags & hfCompressed, image, mask);
    FHeight = height;
    FWidth = width;
    FAllocBy = allocBy;
    FMasked = masked;
    TakeStrips(count, image, mask);
}

void TStyImageListItem::TakeStrips(Integer Count, const TBitmap& Image, const TBitmap& Mask)
{
    Clear();
    if (Count == 0) return;
    FImage.Assign(Image);
    if (FMasked) FMask.Assign(Mask);
    // FUsed follows from the count, not from the strip's width, so spare cells stay available: a
    // strip of 64 with three images of 16 gives 48, and the next Add fits without growth.
    FUsed = Count * FWidth;
    // The strips carry no flags for single images, so after loading every image of a masked item
    // counts as having a mask.
    for (Integer i = 0; i < Count; ++i) FInfo.push_back({static_cast<SmallInt>(i * FWidth), FMasked, 0});
}

void TStyImageListItem::DefineProperties(TFiler* Filer)
{
    TStyListItem::DefineProperties(Filer);
    // Only a reader is given, so this property is accepted from a form but not written. It relies
    // on Width, Height, Masked and Compressed having been read before it, as they decide how the
    // strips are checked and unpacked.
    Filer->DefineBinaryProperty(
        "Bitmap",
        [this](TStream* s) {
            const Integer count = ReadInt32(*s);
            TBitmap image, mask;
            ReadStrips(*s, count, FWidth, FHeight, FMasked, Compressed(), image, mask);
            TakeStrips(count, image, mask);
        },
        nullptr, false);
}

TStyImageList::TStyImageList(TComponent* AOwner)
    : TStyCustomImageList(AOwner, icImageList, [](TComponent* owner) { return new TStyImageListItem(owner); })
{
    RegisterClass(TStyImageListItem::StaticClass());
}

void TStyImageList::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyImageList*>(Source);
    if (!source) return TStyCustomImageList::Assign(Source);
    // Brackets the base class's copying and the pixel format that follows it, so both belong to
    // one update.
    BeginUpdate();
    TStyCustomImageList::Assign(Source);
    SetDefaultPixelFormat(source->DefaultPixelFormat());
    EndUpdate(true);
}

TStyImageListItem* TStyImageList::ValidItem(Integer index) const
{
    return index >= 0 && index < Count() ? GetArrayItem(index) : nullptr;
}

TCanvas* TStyImageList::BmpCanvas(Integer index) const
{
    TStyImageListItem* item = ValidItem(index);
    // The canvas is that of the whole strip, not of a single image; ItemRect gives the cell to use
    // on it.
    return item ? &item->GetImageBitmap().Canvas() : nullptr;
}

TRect TStyImageList::ItemRect(Integer index, Integer item) const
{
    return IsValidItem(index, item) ? GetArrayItem(index)->GetImageRect(item) : TRect{};
}

Integer TStyImageList::Dimensions(Integer index, Integer tp) const
{
    const TStyImageListItem* item = ValidItem(index);
    if (!item) return 0;
    return tp == 0 ? item->Width() : tp == 1 ? item->Height() : 0;
}

Integer TStyImageList::ItemCount(Integer index) const
{
    const TStyImageListItem* item = ValidItem(index);
    // An invalid list index gives -1, not 0, so a caller can tell it from an item that holds no
    // images.
    return item ? item->Count() : -1;
}

bool TStyImageList::IsValidItem(Integer index, Integer item) const
{
    // Covers both indexes in one test: for a bad list index the count is -1, which no item from 0
    // upwards is below. The methods that use it can therefore call GetArrayItem without a check of
    // their own.
    return item >= 0 && item < ItemCount(index);
}

void TStyImageList::GetBitmapItem(Integer index, Integer item, TBitmap* tb) const
{
    if (tb && IsValidItem(index, item)) GetArrayItem(index)->GetBitmap(item, *tb);
}

bool TStyImageList::Masked(Integer index) const
{
    const TStyImageListItem* item = ValidItem(index);
    return item && item->Masked();
}

HPALETTE TStyImageList::Palette(Integer index) const
{
    TStyImageListItem* item = ValidItem(index);
    return item ? item->GetImageBitmap().PaletteHandle() : nullptr;
}

TColor TStyImageList::TransparentColor(Integer index, Integer item) const
{
    return IsValidItem(index, item) ? GetArrayItem(index)->TransparentColor(item) : clWhite;
}

TColor TStyImageList::GetColorAtPoint(TPoint aPoint, Integer index, Integer item) const
{
    return IsValidItem(index, item) ? GetArrayItem(index)->GetColorAtPoint(aPoint, item) : clWhite;
}

void TStyImageList::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ListIndex, Integer Index) const
{
    if (IsValidItem(ListIndex, Index)) GetArrayItem(ListIndex)->Draw(Canvas, X, Y, Index);
}

void TStyImageList::DrawExt(TCanvas& Canvas, const TRect& target, TRect& DrawnRect, Word flags, Integer ListIndex,
                            Integer Index) const
{
    // As with the bitmap list, DrawnRect is not written when either index is invalid.
    if (IsValidItem(ListIndex, Index)) GetArrayItem(ListIndex)->DrawExt(Canvas, target, DrawnRect, flags, Index);
}

void TStyImageList::ClipDraw(TCanvas& Canvas, const TRect& target, Word flags, Cardinal pos, TColor transColor,
                             Integer ListIndex, Integer Index) const
{
    if (IsValidItem(ListIndex, Index))
        GetArrayItem(ListIndex)->ClipDraw(Canvas, target, flags, pos, transColor, Index);
}
