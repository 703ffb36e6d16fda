/*
 * Supplies the persistents, components and forms that exercise streaming. Their StaticClass
 * functions describe properties, methods and fields to the reader and writer, and DefineProperties
 * adds data that has no published property. Setters, Loaded overrides and one read handler append
 * to a single shared log, which shows the order in which loading did its work. RegisterTestClasses
 * makes the component classes and colour names known, so it has to run before they are looked up
 * by name.
 */
#include "TestComponents.h"

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Streams.h"

namespace testcomponents {

std::vector<std::string>& Log()
{
    // Built on first use and shared by all callers. Nothing here empties it, so entries pile up
    // until a caller clears it.
    static std::vector<std::string> log;
    return log;
}

// The parameter has no name because its type alone matters: it picks the overload for the enum.
const TEnumTypeInfo& TypeInfoOf(TShape3)
{
    static const TEnumTypeInfo info("TShape3", {"shRect", "shCircle", "shTriangle"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TAnchor3)
{
    // The last argument names the set type, which the Anchors property uses.
    static const TEnumTypeInfo info("TAnchor3", {"akLeft", "akTop", "akRight", "akBottom"}, "TAnchors3");
    return info;
}

void RegisterColorNames()
{
    // Registers both directions, name to value and value to name. Each function returns false for
    // what it does not know and leaves its output untouched: 255 gives "clRed", 7 gives false. The
    // two must be kept in step, or a colour written by name could not be read back.
    RegisterIntegerConsts(
        "TColor3",
        [](const String& ident, Int64& value) {
            if (SameText(ident, "clBlack")) value = 0;
            else if (SameText(ident, "clRed")) value = 255;
            else return false;
            return true;
        },
        [](Int64 value, String& ident) {
            if (value == 0) ident = "clBlack";
            else if (value == 255) ident = "clRed";
            else return false;
            return true;
        });
}

// ---------------------------------------------------------------- TPen3

TClass TPen3::StaticClass()
{
    // The type name "TColor3" ties Color to the names set up by RegisterColorNames. A property
    // equal to its default is left out on writing, so the defaults must match what a new pen
    // holds, or the value would change on reading.
    static const TMetaClass meta("TPen3", TPersistent::StaticClass(), NewObject<TPen3>, [](TMetaClass& m) {
        TPublished<TPen3>(&m)
            .Property("Color", &TPen3::Color, &TPen3::SetColor).Type("TColor3").Default(0)
            .Property("Width", &TPen3::Width, &TPen3::SetWidth).Default(1);
    });
    return &meta;
}

void TPen3::Assign(TPersistent* Source)
{
    // Copies the fields directly, without the setters. A null or foreign Source fails the cast and
    // goes to the inherited Assign.
    if (auto* pen = dynamic_cast<TPen3*>(Source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
    } else {
        inherited::Assign(Source);
    }
}

// ---------------------------------------------------------------- TItem3

TClass TItem3::StaticClass()
{
    static const TMetaClass meta("TItem3", TCollectionItem::StaticClass(), NewCollectionItem<TItem3>,
                                 [](TMetaClass& m) {
                                     TPublished<TItem3>(&m)
                                         .Property("Caption", &TItem3::Caption)
                                         .Property("Weight", &TItem3::Weight)
                                         .Property("Key", &TItem3::Key).Default('A');
                                 });
    return &meta;
}

// ---------------------------------------------------------------- TGadget

TClass TGadget::StaticClass()
{
    // Count is written only when IsCountStored agrees, and Secret is kept out of the output by
    // Stored(false). Area has a getter but no setter.
    static const TMetaClass meta("TGadget", TComponent::StaticClass(), NewComponent<TGadget>, [](TMetaClass& m) {
        TPublished<TGadget>(&m)
            .Property("Left", &TGadget::Left, &TGadget::SetLeft)
            .Property("Caption", &TGadget::Caption, &TGadget::SetCaption)
            .Property("Visible", &TGadget::Visible, &TGadget::SetVisible).Default(true)
            .Property("Shape", &TGadget::Shape, &TGadget::SetShape).Default(shRect)
            .Property("Anchors", &TGadget::Anchors, &TGadget::SetAnchors).Default(TAnchors3{TAnchor3::akLeft, TAnchor3::akTop})
            .Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio)
            .Property("Big", &TGadget::Big, &TGadget::SetBig)
            .Property("Pen", &TGadget::Pen, &TGadget::SetPen)
            .Property("Items", &TGadget::Items, &TGadget::SetItems)
            .Property("Lines", &TGadget::Lines, &TGadget::SetLines)
            .Property("Buddy", &TGadget::Buddy, &TGadget::SetBuddy)
            .Property("Count", &TGadget::Count, &TGadget::SetCount).Stored(&TGadget::IsCountStored)
            .Property("Secret", &TGadget::Secret).Stored(false)
            .Property("Area", &TGadget::Area, nullptr)
            .Property("OnClick", &TGadget::OnClick);
    });
    return &meta;
}

// The pen, the collection and the string list belong to the gadget and exist from construction on,
// so code such as RefusedValues can use them without a null check. The destructor deletes all
// three.
TGadget::TGadget(TComponent* AOwner)
    : TComponent(AOwner), FPen(new TPen3), FItems(new TCollection(TItem3::StaticClass())), FLines(new TStringList)
{
}

TGadget::~TGadget()
{
    delete FLines;
    delete FItems;
    delete FPen;
}

// The suffix tells a value set during loading from one set by ordinary code.
void TGadget::SetCaption(const String& Value)
{
    FCaption = Value;
    Log().push_back("Caption of " + Name().ToUtf8() + (ComponentState().Contains(csLoading) ? " while loading" : ""));
}

// The position is logged to show whether the buddy's Left was already set when the reference
// arrived. A buddy whose Left is 0 looks the same as one not yet loaded.
void TGadget::SetBuddy(TGadget* Value)
{
    FBuddy = Value;
    Log().push_back("Buddy of " + Name().ToUtf8() + " is " + (Value ? Value->Name().ToUtf8() : "nil") +
                    (Value && Value->Left() ? " at " + std::to_string(Value->Left()) : ""));
}

// Throws before the field is touched, so a refused value leaves the old count in place.
void TGadget::SetCount(Integer Value)
{
    if (Value < 0) throw EConvertError("Count must not be negative");
    FCount = Value;
}

// "Data": the bytes; "Extra": a list of integers.
void TGadget::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* stream) {
            // The vector must have its full size before the read, which fills it in place; the
            // stream's whole size is taken as the data.
            Data.resize(static_cast<size_t>(stream->Size()));
            stream->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
        },
        [this](TStream* stream) { stream->WriteBuffer(Data.data(), static_cast<Integer>(Data.size())); },
        !Data.empty());
    // The last argument is false for an empty list, so nothing is written then. The read handler
    // is not called for absent data, and a gadget that already has values keeps them.
    Filer->DefineProperty(
        "Extra",
        [this](TReader* reader) {
            // Without this, reading into a gadget that already has values would append to them.
            Extra.clear();
            reader->ReadListBegin();
            while (!reader->EndOfList()) Extra.push_back(reader->ReadInteger());
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            for (Integer value : Extra) writer->WriteInteger(value);
            writer->WriteListEnd();
        },
        !Extra.empty());
}

void TGadget::Loaded()
{
    inherited::Loaded();
    Log().push_back("Loaded " + Name().ToUtf8());
}

TComponent::TRefusedValues TGadget::RefusedValues() const
{
    // Refuses a pair of values, not one alone: a ratio of -1 with a pen 3 wide names both "Ratio"
    // and "Pen.Width", with a message ending in "3 wide". A ratio of 0, or a pen of width 1, gives
    // an empty result.
    if (FRatio >= 0 || FPen->Width() <= 1) return {};
    return {{"Ratio", "Pen.Width"}, "A negative ratio takes no pen " + IntToStr(FPen->Width()) + " wide"};
}

void TGadget::SetParentComponent(TComponent* Value)
{
    // A parent that is not a TGadget ends up as no parent, the same as nullptr.
    FParent = dynamic_cast<TGadget*>(Value);
}

void TGadget::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    inherited::GetChildren(Proc, Root);
    // Gadgets keep no list of children, so they are found by scanning the components of Root for
    // those whose parent is this one. A child owned by some other component is not reported, and
    // Root must not be null.
    for (int i = 0; i < Root->ComponentCount(); ++i)
        if (auto* gadget = dynamic_cast<TGadget*>(Root->Components(i)); gadget && gadget->FParent == this)
            Proc(gadget);
}

TClass TQuietGadget::StaticClass()
{
    // Names the inherited property again to change nothing but its default. A quiet gadget is
    // therefore written with Visible when it is true, a plain gadget when it is false.
    static const TMetaClass meta("TQuietGadget", TGadget::StaticClass(), NewComponent<TQuietGadget>,
                                 [](TMetaClass& m) { TPublished<TQuietGadget>(&m).Property("Visible").Default(false); });
    return &meta;
}

// ---------------------------------------------------------------- holders

TClass TLabelled::StaticClass()
{
    static const TMetaClass meta("TLabelled", TComponent::StaticClass(), NewComponent<TLabelled>, [](TMetaClass& m) {
        // There is no setter: the label is made in the constructor, so its values are read into
        // the existing object.
        TPublished<TLabelled>(&m).Property("EditLabel", &TLabelled::EditLabel, nullptr);
    });
    return &meta;
}

TLabelled::TLabelled(TComponent* AOwner) : TComponent(AOwner), FLabel(new TGadget(this))
{
    FLabel->SetName("SubLabel");
    FLabel->SetSubComponent(true);
}

IMPLEMENT_CLASS(TBinaryLabelled, TComponent, NewComponent<TBinaryLabelled>)

TBinaryLabelled::TBinaryLabelled(TComponent* AOwner) : TComponent(AOwner) {}

// Makes the label on the first call and returns the same one later. Reading goes through here,
// while writing tests FLabel itself and so does not create a label.
TGadget* TBinaryLabelled::MakeLabel()
{
    if (!FLabel) {
        FLabel = new TGadget(this);
        FLabel->SetName("SubLabel");
        FLabel->SetSubComponent(true);
    }
    return FLabel;
}

void TBinaryLabelled::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    // Fetched now and captured by value, because the handlers receive just a stream and have no
    // filer to ask for the root.
    TComponent* lookupRoot = Filer->Root();
    Filer->DefineBinaryProperty(
        "SubLabel", [this, lookupRoot](TStream* s) { ReadSubComponent(*s, MakeLabel(), lookupRoot); },
        [this, lookupRoot](TStream* s) { WriteSubComponent(*s, FLabel, lookupRoot); }, FLabel != nullptr);
}

IMPLEMENT_CLASS(TBag, TComponent, NewComponent<TBag>)

void TBag::DefineProperties(TFiler* Filer)
{
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        "Pens",
        [this](TReader* reader) {
            Pens.clear();
            reader->ReadListBegin();
            // The data is a list of lists, one inner list of properties for each pen. Two pens
            // read as begin, begin, properties, end, begin, properties, end, end. The inner end
            // must be consumed before the outer loop tests EndOfList again, or the loop would stop
            // after the first pen.
            while (!reader->EndOfList()) {
                Pens.push_back(std::make_unique<TPen3>());
                reader->ReadListBegin();
                while (!reader->EndOfList()) reader->ReadProperty(Pens.back().get());
                reader->ReadListEnd();
            }
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            // Must produce the same nesting the read handler expects; a pen with nothing to write
            // still gets its own empty list, so the number of pens survives.
            for (const auto& pen : Pens) {
                writer->WriteListBegin();
                writer->WriteProperties(pen.get());
                writer->WriteListEnd();
            }
            writer->WriteListEnd();
        },
        !Pens.empty());
    // Read but not written: there is no write handler and the last argument is false. Reading
    // leaves the bag unchanged and just logs the number.
    Filer->DefineProperty(
        "Tag", [](TReader* reader) { Log().push_back("defined Tag " + std::to_string(reader->ReadInteger())); },
        nullptr, false);
}

// ---------------------------------------------------------------- forms

TClass TTestForm::StaticClass()
{
    // Method and Field publish members by name, so a stream can refer to a handler such as
    // "GadgetClick" and loaded gadgets can be matched to Gadget1 and Gadget2.
    static const TMetaClass meta("TTestForm", TComponent::StaticClass(), NewComponent<TTestForm>, [](TMetaClass& m) {
        TPublished<TTestForm>(&m)
            .Property("Title", &TTestForm::Title)
            .Method("GadgetClick", &TTestForm::GadgetClick)
            .Method("WrongKind", &TTestForm::WrongKind)
            .Field("Gadget1", &TTestForm::Gadget1)
            .Field("Gadget2", &TTestForm::Gadget2);
    });
    return &meta;
}

void TTestForm::Loaded()
{
    inherited::Loaded();
    Log().push_back("Loaded " + Name().ToUtf8());
}

IMPLEMENT_CLASS(TResForm, TTestForm, NewComponent<TResForm>)
IMPLEMENT_CLASS(TResFormChild, TResForm, NewComponent<TResFormChild>)

void RegisterTestClasses()
{
    // TPen3 and TItem3 need no entry, since the gadget makes its pen itself and its collection is
    // given the item class.
    RegisterClasses({TGadget::StaticClass(), TQuietGadget::StaticClass(), TTestForm::StaticClass(),
                     TResForm::StaticClass(), TLabelled::StaticClass(), TBinaryLabelled::StaticClass(), TBag::StaticClass()});
    RegisterColorNames();
}

}  // namespace testcomponents
