// The wave object with its RIFF check and stream forms, and the wave and string lists.
#include "foundation/StyCont.h"
#include "foundation/StyClass.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlConsts.h"

#include <cstring>

#include "platform/stdctrls/ImgList.h"

// Keeps sounds and string lists in memory, streams them as list items, and gathers the bitmap,
// image, wave and string lists in one container. Every load of a TStyWave ends in LoadBytes, which
// has GetWaveInfo check the RIFF header before the old sound is replaced. List items announce
// their content through header flags, and ReadData relies on those flags to choose how to read.
// Changes in a TStyContainer's lists arrive at ListChanged, which at design time copies them to
// GlobalContainer. The remaining functions and TStyImageListLink let controls use library and
// platform image lists alike.
IMPLEMENT_CLASS(TStyWave, TStyObject, nullptr)
IMPLEMENT_CLASS(TStyWaveList, TStyCustomContainer, NewComponent<TStyWaveList>)

TClass TStyWaveListItem::StaticClass()
{
    static const TMetaClass meta(
        "TStyWaveListItem", TStyListItem::StaticClass(), NewComponent<TStyWaveListItem>, [](TMetaClass& m) {
            using C = TStyWaveListItem;
            // The getter hands out the item's own wave, while the setter copies the content of the
            // given one, so the caller keeps its object.
            TPublished<C>(&m)
                .Property("Wave", [](C* c) { return &c->Wave(); }, [](C* c, TStyWave* v) { c->SetWave(*v); })
                .Property("Description", &C::Description, &C::SetDescription)
                .Property("Ident", &C::Ident, &C::SetIdent).Default(0);
        });
    return &meta;
}

TClass TStyStringListItem::StaticClass()
{
    static const TMetaClass meta(
        "TStyStringListItem", TStyListItem::StaticClass(), NewComponent<TStyStringListItem>, [](TMetaClass& m) {
            using C = TStyStringListItem;
            TPublished<C>(&m)
                .Property("Items", [](C* c) { return &c->Items(); }, [](C* c, TStringList* v) { c->SetItems(*v); })
                .Property("Description", &C::Description, &C::SetDescription)
                .Property("Ident", &C::Ident, &C::SetIdent).Default(0);
        });
    return &meta;
}
IMPLEMENT_CLASS(TStyStringList, TStyCustomContainer, NewComponent<TStyStringList>)
IMPLEMENT_CLASS(TStyContainer, TStyBaseController, NewComponent<TStyContainer>)

namespace {
}

// ---- RIFF check

bool GetWaveInfo(TMemoryStream* Data, TStyWaveInfo& Info)
{
    // Cleared first, so the caller never sees values of an earlier call, even when this one
    // throws.
    Info = TStyWaveInfo{};
    if (!Data || Data->Size() == 0) return false;
    Data->SetPosition(0);
    auto read = [&](void* buffer, Integer count) {
        // A short read is an error rather than a false result: data of 2 bytes throws at the first
        // tag. The position is put back to 0 before the throw.
        if (Data->Read(buffer, count) != count) {
            Data->SetPosition(0);
            throw EStyErrorCheckingWave(String("GetWaveData: ") + SFOpenError);
        }
    };
    // Each call consumes four bytes, so the tags must be tested in the order in which they stand
    // in the data.
    auto tag = [&](const char* expected) {
        char t[4];
        read(t, 4);
        return std::memcmp(t, expected, 4) == 0;
    };
    bool ok = false;
    if (tag("RIFF")) {
        Byte b[4];
        read(b, 4);
        // The bytes are little-endian: 24 08 00 00 in hex gives 36 + 2048 = 2084. The top byte is
        // widened first because shifting it as a signed int could overflow.
        const Cardinal size = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<Cardinal>(b[3]) << 24);
        // The format chunk must follow "WAVE" directly; a file with another chunk in between
        // yields false.
        if (tag("WAVE") && tag("fmt ")) {
            Byte chunk[4], fmt[12], align[2];
            // The chunk's own length is read only to move past it. With the tags in place, 34
            // bytes are needed in all: 20 up to here, then 12 and 2.
            read(chunk, 4);
            read(fmt, 12);
            read(align, 2);
            Info.Size = size;
            Info.Format = (fmt[0] | (fmt[1] << 8)) == 1 ? wfPCM : wfUnknown;
            // Bytes 2 and 3 hold the channel count and 4 to 7 the sample rate. Bytes 8 to 11, the
            // byte rate, are read but not used.
            const Word channels = fmt[2] | (fmt[3] << 8);
            Info.Channels = channels == 1 ? cmMono : channels == 2 ? cmStereo : cmUnknown;
            Info.SampleRate = fmt[4] | (fmt[5] << 8) | (fmt[6] << 16) | (static_cast<Cardinal>(fmt[7]) << 24);
            // For 16-bit stereo PCM this is 4, the bytes of one sample frame, not 16.
            Info.BitsCount = static_cast<Word>(align[0] | (align[1] << 8));
            ok = true;
        }
    }
    if (!ok) Info = TStyWaveInfo{};
    Data->SetPosition(0);
    return ok;
}

// ---- wave object

TStyWave::TStyWave(TPersistent* Owner) : TStyObject(Owner) {}
TStyWave::~TStyWave() = default;

// The header is parsed anew on each call, and so on each use of SampleRate, ChannelMode, Format or
// Bits; nothing is cached. Although const, it moves the position of the stored stream to 0.
TStyWaveInfo TStyWave::Info() const
{
    TStyWaveInfo info;
    if (!Empty()) GetWaveInfo(FMemoryWave.get(), info);
    return info;
}

void TStyWave::Assign(TPersistent* Source)
{
    if (!Source) {
        FreeWave();
        return;
    }
    auto* source = dynamic_cast<TStyWave*>(Source);
    if (!source) return TStyObject::Assign(Source);
    // Has to come before the next step, which would discard the very data to be copied.
    if (source == this) return;
    // A source without a sound leaves an empty stream here instead of null; Empty treats both the
    // same.
    FMemoryWave = std::make_unique<TMemoryStream>();
    if (source->FMemoryWave) {
        source->FMemoryWave->SetPosition(0);
        FMemoryWave->CopyFrom(*source->FMemoryWave, 0);
        FMemoryWave->SetPosition(0);
    }
    Change();
}

void TStyWave::FreeWave()
{
    Stop();
    FMemoryWave.reset();
    Change();
}

// Reads Count bytes from the current position into a new stream and takes it over only after the
// header check. If anything throws before that, the present sound stays as it was and no change is
// reported.
void TStyWave::LoadBytes(TStream& Source, Int64 Count)
{
    // This tests the whole source, not what is left of it. A Count of 0 from a source that has
    // data goes on to the header check and raises EStyInvalidWave.
    if (Source.Size() == 0) {
        FreeWave();
        return;
    }
    // Tested before memory is reserved, so a damaged length field cannot ask for more than the
    // source holds. With size 100 and position 4, a count of 97 fails because 96 bytes are left.
    if (Count < 0 || Count > Source.Size() - Source.Position()) throw EReadError("Stream read error");
    auto data = std::make_unique<TMemoryStream>();
    data->SetSize(Count);
    if (Count) Source.ReadBuffer(data->Memory(), static_cast<Integer>(Count));
    TStyWaveInfo info;
    if (!GetWaveInfo(data.get(), info)) throw EStyInvalidWave(ClassName() + ": " + SFOpenError);
    Stop();
    FMemoryWave = std::move(data);
    Change();
}

void TStyWave::LoadFromFile(const String& Filename)
{
    TFileStream file(Filename, fmOpenRead | fmShareDenyRead);
    LoadBytes(file, file.Size());
}

void TStyWave::LoadFromStream(TStream& Stream) { LoadBytes(Stream, Stream.Size() - Stream.Position()); }

void TStyWave::LoadFromStreamEx(TStream& Stream)
{
    // The length stands ahead of the sound, as SaveToStreamEx writes it, so other data may follow
    // in the same stream.
    const Integer count = ReadLength(Stream);
    LoadBytes(Stream, count);
}

void TStyWave::LoadCompressedFromStream(TStream& Stream)
{
    TMemoryStream plain;
    DecompressStreamBlocks(Stream, plain, 0);
    // Decompressing leaves the position at the end, and LoadFromStream takes only what lies after
    // the position.
    plain.SetPosition(0);
    LoadFromStream(plain);
}

void TStyWave::SaveToStream(TStream& Stream)
{
    // An empty wave writes nothing at all, so SaveToFile then leaves an empty file, which
    // LoadFromFile reads back as no sound.
    if (Empty()) return;
    Stream.WriteBuffer(FMemoryWave->Memory(), static_cast<Integer>(FMemoryWave->Size()));
}

void TStyWave::SaveToStreamEx(TStream& Stream)
{
    // The length is written for an empty wave too, as 0. LoadFromStreamEx does not accept that as
    // a sound, so callers here leave empty waves out.
    WriteInt32(Stream, Size());
    SaveToStream(Stream);
}

void TStyWave::SaveCompressedToStream(TStream& Stream)
{
    TMemoryStream plain;
    SaveToStream(plain);
    plain.SetPosition(0);
    CompressStreamBlocks(plain, Stream, static_cast<Integer>(plain.Size()), 0);
}

void TStyWave::SaveToFile(const String& Filename)
{
    TFileStream file(Filename, fmCreate);
    SaveToStream(file);
}

// Only a wave that holds a sound writes "Data": a count of 0 would read back as no RIFF data.
void TStyWave::DefineProperties(TFiler* Filer)
{
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { LoadFromStreamEx(*s); }, [this](TStream* s) { SaveToStreamEx(*s); }, !Empty());
}

bool TStyWave::Play() { return PlaySoundExt(sdAsync); }

bool TStyWave::PlaySoundExt(TStySndPlayMode) { return false; }

// ---- wave list

TStyWaveListItem::TStyWaveListItem(TComponent* AOwner) : TStyListItem(AOwner) {}

void TStyWaveListItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyWaveListItem*>(Source);
    if (!source) return TStyListItem::Assign(Source);
    AssignHeader(*source);
    FWave.Assign(&source->FWave);
}

Byte TStyWaveListItem::GetHeaderFlags() const
{
    // hfData tells ReadData whether a sound follows, so it must be set in exactly the cases in
    // which WriteData writes one.
    return TStyListItem::GetHeaderFlags() | (FWave.Empty() ? 0 : hfData);
}

void TStyWaveListItem::ReadData(TStream& Stream, Byte Flags)
{
    // Without the flag no bytes belong to this item, and the old sound is dropped so that it does
    // not outlive the load.
    if (!(Flags & hfData)) FWave.FreeWave();
    else if (Flags & hfCompressed) FWave.LoadCompressedFromStream(Stream);
    else FWave.LoadFromStreamEx(Stream);
}

void TStyWaveListItem::WriteData(TStream& Stream)
{
    if (FWave.Empty()) return;
    // The branches must match those of ReadData: the compressed form carries no length of its own
    // from SaveToStreamEx, so the two forms cannot be swapped.
    if (Compressed()) FWave.SaveCompressedToStream(Stream);
    else FWave.SaveToStreamEx(Stream);
}

TStyWaveList::TStyWaveList(TComponent* AOwner)
    : TStyCustomContainer(AOwner, icWave, [](TComponent* owner) { return new TStyWaveListItem(owner); })
{
    // Registered by name so that the streaming system can create the items when it reads a form.
    RegisterClass(TStyWaveListItem::StaticClass());
}

// ---- string list

TStyStringListItem::TStyStringListItem(TComponent* AOwner) : TStyListItem(AOwner) {}

void TStyStringListItem::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyStringListItem*>(Source);
    if (!source) return TStyListItem::Assign(Source);
    AssignHeader(*source);
    FStrList.Assign(source->FStrList);
}

Byte TStyStringListItem::GetHeaderFlags() const
{
    // Same agreement as for waves: the flag is set only if there are strings, and WriteData writes
    // under the same condition.
    return TStyListItem::GetHeaderFlags() | (FStrList.Count() ? hfData : 0);
}

void TStyStringListItem::ReadData(TStream& Stream, Byte Flags)
{
    // The compression flag from the stream decides, not the item's present setting, so data is
    // read in the form in which it was saved.
    if (Flags & hfData) ReadStringListData(Stream, FStrList, Flags & hfCompressed);
    else FStrList.Clear();
}

void TStyStringListItem::WriteData(TStream& Stream)
{
    if (FStrList.Count()) WriteStringListData(Stream, FStrList, Compressed());
}

TStyStringList::TStyStringList(TComponent* AOwner)
    : TStyCustomContainer(AOwner, icStringList, [](TComponent* owner) { return new TStyStringListItem(owner); })
{
    RegisterClass(TStyStringListItem::StaticClass());
}

// ---- the global container

TStyContainer::TStyContainer(TComponent* AOwner)
    : TStyBaseController(AOwner),
      FBitmapList(std::make_unique<TStyBitmapList>(nullptr)),
      FImageList(std::make_unique<TStyImageList>(nullptr)),
      FWaveList(std::make_unique<TStyWaveList>(nullptr)),
      FStringList(std::make_unique<TStyStringList>(nullptr))
{
    // One handler serves all four lists; ListChanged tells them apart by the sender.
    const TNotifyEvent changed(this, &TStyContainer::ListChanged);
    FBitmapList->OnChange = changed;
    FImageList->OnChange = changed;
    FWaveList->OnChange = changed;
    FStringList->OnChange = changed;
}

TStyContainer::~TStyContainer()
{
    // Detached before the lists are destroyed, so that a change reported during their destruction
    // does not reach a container that is itself being taken down.
    FBitmapList->OnChange = TNotifyEvent();
    FImageList->OnChange = TNotifyEvent();
    FWaveList->OnChange = TNotifyEvent();
    FStringList->OnChange = TNotifyEvent();
}

void TStyContainer::ListChanged(TObject* Sender)
{
    // The test against the global container ends the chain: copying into a global list fires that
    // container's own ListChanged, which then goes straight to Change.
    if (ComponentState().Contains(csDesigning) && this != &GlobalContainer()) {
        TStyContainer& global = GlobalContainer();
        if (Sender == FBitmapList.get()) global.SetBitmapList(FBitmapList.get());
        else if (Sender == FImageList.get()) global.SetImageList(FImageList.get());
        else if (Sender == FWaveList.get()) global.SetWaveList(FWaveList.get());
        else if (Sender == FStringList.get()) global.SetStringList(FStringList.get());
    }
    Change();
}

// Started after the application object, so that the end of the program frees it first.
TStyContainer& GlobalContainer()
{
    static const std::unique_ptr<TStyContainer> container =
        (StyApplication(), std::make_unique<TStyContainer>(nullptr));
    return *container;
}

void WriteGlobalListRef(TWriter& Writer, const TObject* List)
{
    // Writes nothing for a list that is neither of the two. The texts must stay the same as in
    // ReadGlobalListRef, or saved forms lose their reference.
    if (List == &GlobalContainer().BitmapList()) Writer.WriteString("STYBML30");
    else if (List == &GlobalContainer().ImageList()) Writer.WriteString("STYIML30");
}

TObject* ReadGlobalListRef(TReader& Reader)
{
    // The string is consumed even if it is unknown, in which case the result is null.
    const String ref = Reader.ReadString();
    if (ref == String("STYBML30")) return &GlobalContainer().BitmapList();
    if (ref == String("STYIML30")) return &GlobalContainer().ImageList();
    return nullptr;
}

bool IsGlobalImageList(const TObject* List)
{
    return List && (List == &GlobalContainer().BitmapList() || List == &GlobalContainer().ImageList());
}

bool ImageListValidItem(TObject* List, Integer ListIndex, Integer Index)
{
    // ListIndex matters only to library lists; a platform list is checked by Index alone. A null
    // or foreign object fails both casts and gives false.
    if (auto* library = dynamic_cast<TStyCustomImageList*>(List)) return library->IsValidItem(ListIndex, Index);
    if (auto* platform = dynamic_cast<TCustomImageList*>(List)) return Index >= 0 && Index < platform->Count();
    return false;
}

void GetImageListBitmap(TObject* List, Integer ListIndex, Integer Index, TColor TransColor, TBitmap* Bitmap)
{
    if (!List || !Bitmap) return;
    // A library list fills the bitmap itself, so TransColor has no effect on it.
    if (auto* library = dynamic_cast<TStyCustomImageList*>(List)) {
        library->GetBitmapItem(ListIndex, Index, Bitmap);
        return;
    }
    auto* platform = dynamic_cast<TCustomImageList*>(List);
    if (!platform) return;
    // A 32-bit list without a background keeps its alpha over black; any other list's image lies
    // on the transparent colour ($FF01FF unless one is given).
    if (platform->ColorDepth() == cd32Bit && (platform->BkColor() == clNone || platform->DrawingStyle() == dsTransparent)) {
        Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
        Bitmap->SetAlphaFormat(TAlphaFormat::afDefined);
        Bitmap->SetTransparentMode(TTransparentMode::tmAuto);
        Bitmap->Canvas().Brush().SetColor(clBlack);
    } else {
        const TColor colour = TransColor == clNone ? 0xFF01FF : TransColor;
        Bitmap->SetPixelFormat(TPixelFormat::pfDevice);
        Bitmap->SetAlphaFormat(TAlphaFormat::afIgnored);
        Bitmap->SetTransparentColor(colour);
        Bitmap->Canvas().Brush().SetColor(colour);
    }
    Bitmap->SetSize(platform->Width(), platform->Height());
    // The whole area is painted with the brush chosen above before drawing, so the background
    // shows wherever the image leaves pixels uncovered.
    Bitmap->Canvas().FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
    platform->Draw(Bitmap->Canvas(), 0, 0, Index);
}

TClass LinkedImageListClass = nullptr;

bool IsLinkedImageListClass(const TObject* List)
{
    // Tests the class and its descendants; while no class is set, no list qualifies.
    return List && LinkedImageListClass && List->InheritsFrom(LinkedImageListClass);
}

IMPLEMENT_CLASS(TStyImageListLink, TObject, nullptr)

TStyImageListLink::TStyImageListLink()
{
    // Both links lead to the same handler, so it makes no difference to the control which kind of
    // list has changed.
    FPlatformLink.OnChange = TNotifyEvent(this, &TStyImageListLink::ListChanged);
    FLibraryLink.OnChange = TNotifyEvent(this, &TStyImageListLink::ListChanged);
}

// Unsubscribes, so that no list keeps a pointer to the links of a destroyed object.
TStyImageListLink::~TStyImageListLink() { Link(nullptr); }

void TStyImageListLink::Link(TObject* List)
{
    // A link with a sender is still subscribed and must leave it before the new list is joined;
    // thus at most one of the two links is in use.
    if (FPlatformLink.Sender()) FPlatformLink.Sender()->UnRegisterChanges(&FPlatformLink);
    if (FLibraryLink.Sender()) FLibraryLink.Sender()->UnRegisterChanges(&FLibraryLink);
    FList = List;
    // An object of neither kind is still remembered in FList but brings no notifications.
    if (auto* library = dynamic_cast<TStyBaseController*>(List)) library->RegisterChanges(&FLibraryLink);
    else if (auto* platform = dynamic_cast<TCustomImageList*>(List)) platform->RegisterChanges(&FPlatformLink);
}

void TStyImageListLink::ListChanged(TObject*) { Change(); }

void TStyImageListLink::Change()
{
    // Passes the linked list itself as sender, whatever sender the notification came with.
    if (OnChange) OnChange(FList);
}
