/*
 * Turns a component tree into the text of a form description, appended line by line to one string.
 * A component writes its object line, its published properties, whatever its DefineProperties adds
 * through callbacks, then its children by recursion. Values pass through a small layout layer:
 * BeginProperty only stores the name, and the next WriteValue or Open puts it before its text and
 * clears it. The root has to be set before any component is written, because references, event
 * handlers and children are judged against it. The stream functions build the whole text first, so
 * an exception while components are written leaves the stream untouched.
 */
#include "platform/classes/FormWriter.h"

#include <charconv>
#include <string>

#include "platform/rtl/Streams.h"

IMPLEMENT_CLASS(TFormWriter, TWriter, nullptr)

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// High half of the byte first, two digits a byte: 10 and 27 give "0A1B".
String HexLine(const Byte* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    String line;
    for (size_t i = 0; i < count; ++i) {
        line += static_cast<char16_t>(digits[bytes[i] >> 4]);
        line += static_cast<char16_t>(digits[bytes[i] & 15]);
    }
    return line;
}

}  // namespace

// Quotes are toggled as the text switches between printable characters and codes, so It's followed
// by CR and LF becomes 'It''s'#13#10.
String FormString(const String& Value)
{
    const std::u16string_view text = Value.u16();
    String result;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Surrogates stay literal only as a complete pair; a lone one such as 0xD83D is written as
        // #55357, since it has no valid UTF-8 form.
        bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        bool literal = c >= u' ' && c != 0x7F && (pair || (!IsHighSurrogate(c) && !IsLowSurrogate(c)));
        if (literal != quoted) {
            result += u'\'';
            quoted = literal;
        }
        if (!literal) {
            char digits[8];
            const char* end = std::to_chars(digits, digits + sizeof digits, unsigned(c)).ptr;
            result += u'#';
            for (const char* d = digits; d != end; ++d) result += char16_t(*d);
            continue;
        }
        result += c;
        if (c == u'\'') result += u'\'';
        // Takes the low half along with the high one; left to the next round it would look like a
        // lone surrogate.
        if (pair) result += text[++i];
    }
    // Closes a quote still open at the end. An empty value never opened one and gets '' so that
    // the property still has a value.
    if (quoted || result.IsEmpty()) result += quoted ? u"'" : u"''";
    return result;
}

String FormFloat(Extended Value, TFloatType Type)
{
    char buffer[64];
    char* end = buffer + sizeof buffer;
    std::to_chars_result r;
    // Narrowing first keeps the digits of the wider type out: a single 0.1 gives "0.1", where the
    // same value printed as a double gives "0.10000000149011612".
    if (Type == ftSingle)
        r = std::to_chars(buffer, end, static_cast<float>(Value));
    else if (Type == ftDouble || static_cast<Extended>(static_cast<double>(Value)) == Value)
        r = std::to_chars(buffer, end, static_cast<double>(Value));
    else
        r = std::to_chars(buffer, end, Value);
    std::string text(buffer, r.ptr);
    // The "n" catches "inf" and "nan", which must not get ".0"; "1e+20" is left alone for its "e",
    // while "2" becomes "2.0".
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return String(text);
}

// ---------------------------------------------------------------- components

void TFormWriter::WriteRootComponent(TComponent* Root)
{
    SetRoot(Root);
    WriteComponent(Root);
}

void TFormWriter::WriteSubComponent(TComponent* Instance, TComponent* LookupRoot)
{
    // References and handlers are named against LookupRoot, not Instance, and GetChildren is
    // passed LookupRoot as the root too.
    SetRoot(LookupRoot);
    WriteComponent(Instance);
}

void TFormWriter::WriteComponent(TComponent* component)
{
    // Tested only before a component is begun: those already open still write their remaining
    // properties and their "end", so the text stays balanced but may run past FLimit.
    if (FText.Length() > FLimit) return;
    component->IncludeState(csWriting);
    try {
        const String& name = component->Name();
        Line("object " + (name.IsEmpty() ? String() : name + ": ") + component->ClassName());
        ++FIndent;
        WritePropertiesOf(component, String());
        component->GetChildren([this](TComponent* child) { WriteComponent(child); }, Root());
        --FIndent;
        Line("end");
    } catch (...) {
        // csWriting has to go on this path too, or the component would go on looking as if it were
        // being written after a failed write.
        component->ExcludeState(csWriting);
        throw;
    }
    component->ExcludeState(csWriting);
}

// ---------------------------------------------------------------- properties

void TFormWriter::WriteProperties(TPersistent* Instance)
{
    WritePropertiesOf(Instance, String());
}

// The prefix is the path down to the instance, final dot included: "Font." turns Name into
// "Font.Name". It is empty for a component or a collection item.
void TFormWriter::WritePropertiesOf(TPersistent* instance, const String& prefix)
{
    for (const TPropInfo* prop : GetPropList(instance->ClassType())) WriteProp(instance, prop, prefix);
    // A WriteData callback may call WriteProperties, which comes back here with an empty prefix;
    // restoring the old one keeps later defined properties under their own path.
    String savedPrefix = FPrefix;
    FPrefix = prefix;
    instance->DefineProperties(this);
    FPrefix = savedPrefix;
}

void TFormWriter::WriteProp(TPersistent* instance, const TPropInfo* prop, const String& prefix)
{
    if (!IsStoredProp(instance, prop)) return;
    // Objects branch off before the read-only test below, because WriteObjectProp has its own rule
    // for read-only properties.
    if (prop->Kind == tkClass) {
        WriteObjectProp(instance, prop, prefix);
        return;
    }
    // A string list the object holds is written as its lines, read-only property or not, as the
    // reader fills it.
    if ((prop->ReadOnly && prop->Kind != tkStrings) || IsDefaultPropValue(instance, prop)) return;
    String text;
    switch (prop->Kind) {
    case tkEnumeration: text = prop->EnumType->ValueName(prop->GetOrd(instance)); break;
    case tkSet: text = StringReplace(SetToString(*prop->EnumType, prop->GetOrd(instance)), ",", ", ", rfReplaceAll); break;
    case tkChar: text = FormString(AnsiString::FromBytes(std::string(1, static_cast<char>(prop->GetOrd(instance))))); break;
    case tkWChar: text = FormString(String::FromChar(static_cast<char16_t>(prop->GetOrd(instance)))); break;
    case tkFloat: text = FormFloat(prop->GetFloat(instance), prop->FloatType); break;
    case tkString: text = FormString(prop->GetStr(instance)); break;
    case tkMethod:
        text = MethodText(prop->GetMethod(instance));
        // Leaving before BeginProperty means that no name is left pending for a handler that
        // cannot be named.
        if (text.IsEmpty()) return;
        break;
    case tkStrings: {
        // The name goes in front of the opening bracket only; the strings then follow one to a
        // line. Returns here because the shared ending below would write a second value.
        BeginProperty(prefix + prop->Name);
        WriteListBegin();
        TStrings* strings = prop->GetStrings(instance);
        for (Integer i = 0; i < strings->Count(); ++i) WriteString(strings->Strings(i));
        WriteListEnd();
        return;
    }
    default: {
        Int64 value = prop->GetOrd(instance);
        // A value with no identifier registered for its type is written as a plain number.
        if (!IntToIdent(prop->TypeName, value, text)) text = IntToStr(value);
        break;
    }
    }
    BeginProperty(prefix + prop->Name);
    WriteValue(text);
}

// A persistent sub-object or sub-component as its own properties, a collection,
// or a component by name.  What the object holds is written through a read-only property too, as
// the reader fills it; a reference needs a property the reader can set.
void TFormWriter::WriteObjectProp(TPersistent* instance, const TPropInfo* prop, const String& prefix)
{
    TObject* value = prop->GetObj(instance);
    auto* component = dynamic_cast<TComponent*>(value);
    bool subComponent = component && component->ComponentStyle().Contains(csSubComponent);
    if (!value || (prop->ReadOnly && component && !subComponent)) return;
    if (component && !subComponent) {
        String name = ReferenceName(component);
        // A component without a name cannot be referred to, so the property is left out.
        if (name.IsEmpty()) return;
        BeginProperty(prefix + prop->Name);
        WriteValue(name);
    } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
        BeginProperty(prefix + prop->Name);
        WriteCollection(collection);
    } else if (auto* persistent = dynamic_cast<TPersistent*>(value)) {
        // No line is written for the sub-object itself: its properties carry the whole path, and
        // one with nothing to store leaves no trace.
        WritePropertiesOf(persistent, prefix + prop->Name + ".");
    }
}

void TFormWriter::WriteCollection(TCollection* collection)
{
    Open("<");
    for (int i = 0; i < collection->Count(); ++i) {
        Line("item");
        ++FIndent;
        // Items start with an empty prefix, since the item block already tells whose properties
        // they are.
        WritePropertiesOf(collection->Items(i), String());
        --FIndent;
        Line("end");
    }
    Close(">");
}

String TFormWriter::ReferenceName(TComponent* component) const
{
    // The root, the components it owns and those without an owner go by their bare name. Others
    // are qualified by their owner: Source1 owned by Data1 gives "Data1.Source1".
    if (component == Root() || component->Owner() == Root() || !component->Owner()) return component->Name();
    if (component->Name().IsEmpty()) return String();
    return component->Owner()->Name() + "." + component->Name();
}

String TFormWriter::MethodText(const TMethod& method) const
{
    // A method can be named only if it is bound to the root object itself; the name is then looked
    // up by code address in the root's class.
    if (method.IsEmpty() || method.Data != Root()) return String();
    return MethodName(Root()->ClassType(), method.Code);
}

// ---------------------------------------------------------------- TFiler and TWriter

void TFormWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData)
{
    if (!HasData || !WriteData) return;
    BeginProperty(FPrefix + Name);
    // The name precedes only the first value WriteData writes, so several values need
    // WriteListBegin and WriteListEnd around them.
    WriteData(this);
}

void TFormWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData)
{
    if (!HasData || !WriteData) return;
    TMemoryStream data;
    WriteData(&data);
    BeginProperty(FPrefix + Name);
    Open("{");
    const size_t perLine = 32;
    const auto size = static_cast<size_t>(data.Size());
    // 70 bytes make lines of 32, 32 and 6 bytes; no bytes at all leave "{}".
    for (size_t i = 0; i < size; i += perLine) Line(HexLine(data.Memory() + i, std::min(perLine, size - i)));
    Close("}");
}

void TFormWriter::WriteBoolean(bool Value)
{
    WriteValue(Value ? "True" : "False");
}

void TFormWriter::WriteInteger(Integer Value)
{
    WriteValue(IntToStr(Value));
}

void TFormWriter::WriteInt64(Int64 Value)
{
    WriteValue(IntToStr(Value));
}

void TFormWriter::WriteFloat(Extended Value)
{
    WriteValue(FormFloat(Value, ftExtended));
}

void TFormWriter::WriteString(const String& Value)
{
    WriteValue(FormString(Value));
}

void TFormWriter::WriteIdent(const String& Value)
{
    WriteValue(Value);
}

void TFormWriter::WriteListBegin()
{
    Open("(");
}

void TFormWriter::WriteListEnd()
{
    Close(")");
}

// ---------------------------------------------------------------- layout

void TFormWriter::BeginProperty(const String& name)
{
    FPending = name + " = ";
}

void TFormWriter::WriteValue(const String& text)
{
    Line(FPending + text);
    // Cleared so that the next elements of a list stand without a name.
    FPending = String();
}

void TFormWriter::Open(const char* opener)
{
    WriteValue(opener);
    // Has to follow WriteValue, whose call to Line resets the flag.
    FJustOpened = true;
    ++FIndent;
}

// An empty list, collection or binary value closes on its opening line: "()".
void TFormWriter::Close(const char* closer)
{
    --FIndent;
    if (FJustOpened) {
        // Drops the line feed after the opener so that the closer joins it: "Lines = (" becomes
        // "Lines = ()".
        SetLength(FText, FText.Length() - 1);
        FText += String(closer) + "\n";
        FJustOpened = false;
        return;
    }
    Line(closer);
}

void TFormWriter::Line(const String& text)
{
    FText += String(2 * FIndent, u' ') + text + "\n";
    FJustOpened = false;
}

// ---------------------------------------------------------------- entry points

String WriteComponentText(TComponent* Root)
{
    TFormWriter writer;
    writer.WriteRootComponent(Root);
    return writer.Text();
}

namespace {

void WriteText(TStream& Stream, const String& Text)
{
    std::string bytes = Text.ToUtf8();
    Stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

}  // namespace

void WriteComponent(TStream& Stream, TComponent* Root)
{
    WriteText(Stream, WriteComponentText(Root));
}

void WriteSubComponent(TStream& Stream, TComponent* Instance, TComponent* LookupRoot)
{
    TFormWriter writer;
    writer.WriteSubComponent(Instance, LookupRoot);
    WriteText(Stream, writer.Text());
}
