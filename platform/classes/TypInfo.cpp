/*
 * Keeps a process-wide registry of the properties, methods and fields that classes publish, of
 * named integer constants and of classes to be found by name, and reads and writes properties
 * through it. Publishing fills one record per class; lookups start at the class asked for and
 * climb to its ancestors, so a descendant's entry hides an inherited one of the same name. One
 * recursive lock guards the registry, while the property getters and setters are called outside
 * it, after checks of kind and, for setters, writability.
 */
#include "platform/classes/TypInfo.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct TClassInfo {
    // Held by pointer, so a TPropInfo handed out keeps its address while the vector grows. It ends
    // when the same class publishes that name again.
    std::vector<std::unique_ptr<TPropInfo>> Props;
    std::vector<std::pair<String, TMethodCode>> Methods;
    std::vector<TFieldInfo> Fields;
};

struct TIntegerConsts {
    TIdentToInt IdentToInt;
    TIntToIdent IntToIdent;
};

struct TRegistry {
    // Recursive because OwnInfo calls ClassOf under the lock, and that call may publish the other
    // class's properties, which locks again on the same thread.
    std::recursive_mutex Lock;
    std::map<TClass, TClassInfo> Classes;
    // The lists GetPropList made, kept until a property is published: a form written asks for its
    // class's list at each of its components.
    std::map<TClass, std::vector<const TPropInfo*>> PropLists;
    std::vector<TClass> Registered;
    std::map<String, TIntegerConsts> IntegerConsts;  // keys in upper case
};

TRegistry& Registry()
{
    // Built on first use, so classes that publish during static initialisation find it ready
    // whatever the order of the source files.
    static TRegistry registry;
    return registry;
}

// TComponent's own published properties: its name (written in the object's
// heading, so not stored) and its tag.
void PublishComponent()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TPublished<TComponent>(TComponent::StaticClass())
            .Property("Name", &TComponent::Name, &TComponent::SetName)
            .Stored(false)
            .Property("Tag", &TComponent::Tag, &TComponent::SetTag);
    });
}

// The reflection data the class itself publishes, with the class references of
// its class properties and fields filled in; null when none.
TClassInfo* OwnInfo(TClass cls)
{
    TRegistry& registry = Registry();
    auto it = registry.Classes.find(cls);
    if (it == registry.Classes.end()) return nullptr;
    // ClassOf is called at the first query, not at publication, so a property can refer to a class
    // whose reference is not built yet when the property is published. Entries already resolved
    // are skipped.
    for (auto& prop : it->second.Props) {
        if (!prop->ClassOf || prop->PropClass) continue;
        prop->PropClass = prop->ClassOf();
        // A type name given at publication is kept; only an empty one is taken from the class.
        if (prop->TypeName.IsEmpty()) prop->TypeName = prop->PropClass->ClassName();
    }
    for (TFieldInfo& field : it->second.Fields)
        if (!field.FieldClass) field.FieldClass = field.ClassOf();
    return &it->second;
}

template <class F>
auto Locked(F f)
{
    // Must come before the guard. Publishing takes the lock inside call_once, so a thread that
    // held the lock while waiting for call_once could deadlock with the thread doing the
    // publishing.
    PublishComponent();
    std::lock_guard guard(Registry().Lock);
    // Plain auto returns by value, so a list or string is copied out before the guard releases the
    // lock.
    return f();
}

[[noreturn]] void InvalidType(const TPropInfo* info)
{
    throw EPropertyError("Invalid property type: " + info->TypeName);
}

void CheckKind(const TPropInfo* info, bool ok)
{
    if (!ok) InvalidType(info);
}

template <class F>
void CheckWritable(const TPropInfo* info, const F& setter)
{
    // An empty setter function is what marks a property as read-only.
    if (!setter) throw EPropertyError("Property " + info->Name + " is read-only");
}

}  // namespace

// ---------------------------------------------------------------- enumerations

TEnumTypeInfo::TEnumTypeInfo(const char* Name, std::initializer_list<const char*> ValueNames, const char* SetName)
    : FName(Name), FSetName(SetName ? String(SetName) : "set of " + String(Name))
{
    // The position in the list becomes the ordinal, so the names must follow the enumeration's
    // values in order from 0.
    for (const char* valueName : ValueNames) FValueNames.emplace_back(valueName);
}

String TEnumTypeInfo::ValueName(Int64 Ordinal) const
{
    // An ordinal outside the list gives an empty name, not an error: with False and True, 2 and -1
    // both give an empty string.
    if (Ordinal < 0 || Ordinal >= Count()) return String();
    return FValueNames[static_cast<size_t>(Ordinal)];
}

int TEnumTypeInfo::Value(const String& ValueName) const
{
    // Letter case is ignored, and the index found is the ordinal, the inverse of ValueName.
    for (int i = 0; i < Count(); ++i)
        if (SameText(FValueNames[static_cast<size_t>(i)], ValueName)) return i;
    return -1;
}

const TEnumTypeInfo& TypeInfoOf(bool)
{
    // The bool parameter only selects this overload; its value is not looked at.
    static const TEnumTypeInfo info("Boolean", {"False", "True"});
    return info;
}

String SetToString(const TEnumTypeInfo& Info, Int64 Bits, bool Brackets)
{
    String result;
    // The image has 64 bits, so members from ordinal 64 on are not written. With names A, B, C and
    // Bits 5 (binary 101) the result is "[A,C]", or "A,C" without brackets; Bits 0 gives "[]" or
    // an empty string.
    for (int i = 0; i < Info.Count() && i < 64; ++i) {
        if (!(static_cast<std::uint64_t>(Bits) & (std::uint64_t{1} << i))) continue;
        if (!result.IsEmpty()) result += u',';
        result += Info.ValueName(i);
    }
    return Brackets ? "[" + result + "]" : result;
}

Int64 StringToSet(const TEnumTypeInfo& Info, const String& Text)
{
    String inner = Trim(Text);
    // Strings are indexed from 1, so the length test must come first to keep inner[1] off an empty
    // text. Brackets are optional: "[A,C]" has length 5, and Copy takes 3 characters from position
    // 2, leaving "A,C".
    if (inner.Length() >= 2 && inner[1] == u'[' && inner[inner.Length()] == u']')
        inner = Copy(inner, 2, inner.Length() - 2);
    std::uint64_t bits = 0;
    // Each pass cuts off the name before the first comma; without a comma, inner becomes empty and
    // the loop ends. "A,C" with ordinals 0 and 2 sets 1, then 4, giving 5. A trailing comma is
    // accepted because only blank text is left, and a repeated name just sets its bit again.
    while (!Trim(inner).IsEmpty()) {
        int comma = Pos(",", inner);
        String name = Trim(comma ? Copy(inner, 1, comma - 1) : inner);
        inner = comma ? Copy(inner, comma + 1) : String();
        int value = Info.Value(name);
        // Ordinals from 64 on are refused as well, since the shift below is defined only for 0 to
        // 63.
        if (value < 0 || value >= 64) throw EPropertyError("Invalid enumeration name: " + name);
        bits |= std::uint64_t{1} << value;
    }
    return static_cast<Int64>(bits);
}

// ---------------------------------------------------------------- publishing

TPropInfo* typinfo_detail::PublishProperty(TClass Class, std::unique_ptr<TPropInfo> Info)
{
    std::lock_guard guard(Registry().Lock);
    // A new property can change the list of its class and of every descendant, and the cached
    // lists hold plain pointers to descriptors that may be replaced below, so the whole cache is
    // dropped.
    Registry().PropLists.clear();
    auto& props = Registry().Classes[Class].Props;
    for (auto& prop : props) {
        // Publishing a name again in the same class replaces the descriptor in its old position.
        // An ancestor's property of that name stays untouched and is only hidden in lookups.
        if (SameText(prop->Name, Info->Name)) {
            prop = std::move(Info);
            return prop.get();
        }
    }
    props.push_back(std::move(Info));
    return props.back().get();
}

void typinfo_detail::PublishMethod(TClass Class, const String& Name, const TMethodCode& Code)
{
    std::lock_guard guard(Registry().Lock);
    // Appended without a check for duplicates; MethodAddress returns the first entry of a name
    // within a class.
    Registry().Classes[Class].Methods.emplace_back(Name, Code);
}

void typinfo_detail::PublishField(TClass Class, TFieldInfo Info)
{
    std::lock_guard guard(Registry().Lock);
    // Fields are stored by value, so a pointer from FindFieldInfo holds only until the class
    // publishes another field.
    Registry().Classes[Class].Fields.push_back(std::move(Info));
}

// ---------------------------------------------------------------- queries

const TPropInfo* GetPropInfo(TClass Class, const String& PropName)
{
    // The climb stops at the nearest class that publishes the name; a null Class gives null. The
    // return type is spelled out because the two returns, a pointer and nullptr, would otherwise
    // deduce different types.
    return Locked([&]() -> const TPropInfo* {
        for (TClass cls = Class; cls; cls = cls->ClassParent())
            if (const TClassInfo* info = OwnInfo(cls))
                for (const auto& prop : info->Props)
                    if (SameText(prop->Name, PropName)) return prop.get();
        return nullptr;
    });
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName)
{
    // ClassType is virtual, so the search starts at the object's actual class, whatever the type
    // of the pointer. Instance must not be null.
    return GetPropInfo(Instance->ClassType(), PropName);
}

std::vector<const TPropInfo*> GetPropList(TClass Class)
{
    return Locked([&] {
        // The caller gets its own copy of the vector, which a later clearing of the cache does not
        // touch.
        if (auto made = Registry().PropLists.find(Class); made != Registry().PropLists.end()) return made->second;
        std::vector<const TPropInfo*> list;
        std::vector<TClass> chain;
        // Inserting at the front puts the root class first, so inherited properties come before
        // those a class adds.
        for (TClass cls = Class; cls; cls = cls->ClassParent()) chain.insert(chain.begin(), cls);
        for (TClass cls : chain) {
            const TClassInfo* info = OwnInfo(cls);
            if (!info) continue;
            for (const auto& prop : info->Props) {
                // A property published again by a descendant takes the inherited one's place. If
                // the parent publishes A and B and the class publishes B and C, the list is A, the
                // class's B, then C.
                auto same = std::find_if(list.begin(), list.end(),
                                         [&](const TPropInfo* p) { return SameText(p->Name, prop->Name); });
                if (same != list.end())
                    *same = prop.get();
                else
                    list.push_back(prop.get());
            }
        }
        // Made after the classes of its class properties have published theirs (OwnInfo).
        Registry().PropLists[Class] = list;
        return list;
    });
}

bool IsPublishedProp(const TObject* Instance, const String& PropName)
{
    return GetPropInfo(Instance, PropName) != nullptr;
}

bool IsStoredProp(TObject* Instance, const TPropInfo* PropInfo)
{
    // A property without a Stored function counts as stored.
    return !PropInfo->Stored || PropInfo->Stored(Instance);
}

bool IsDefaultPropValue(TObject* Instance, const TPropInfo* PropInfo)
{
    // A declared default decides before anything else and is compared as an ordinal. NoDefault
    // then makes every value count as different from the default; the zero or empty value of the
    // kind is used only when neither is set.
    if (PropInfo->HasDefault) return PropInfo->GetOrd(Instance) == PropInfo->Default;
    if (PropInfo->NoDefault) return false;
    switch (PropInfo->Kind) {
    case tkInt64: return PropInfo->GetOrd(Instance) == 0;
    case tkFloat: return PropInfo->GetFloat(Instance) == 0;
    case tkString: return PropInfo->GetStr(Instance).IsEmpty();
    case tkMethod: return PropInfo->GetMethod(Instance).IsEmpty();
    case tkClass: return PropInfo->GetObj(Instance) == nullptr;
    case tkStrings: {
        // A missing list counts as empty, so strings is tested before Count is called.
        TStrings* strings = PropInfo->GetStrings(Instance);
        return !strings || strings->Count() == 0;
    }
    // Kinds not listed, among them enumerations and sets, have no implicit default, so without a
    // declared one they are reported as non-default.
    default: return false;
    }
}

Int64 GetOrdProp(TObject* Instance, const TPropInfo* PropInfo)
{
    // Enumerations and sets also pass through this check when they are written by name, since
    // SetEnumProp and SetSetProp end in SetOrdProp.
    CheckKind(PropInfo, PropInfo->IsOrdinal());
    return PropInfo->GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, const TPropInfo* PropInfo, Int64 Value)
{
    CheckKind(PropInfo, PropInfo->IsOrdinal());
    CheckWritable(PropInfo, PropInfo->SetOrd);
    // an enumeration holds only its own values
    if (PropInfo->Kind == tkEnumeration && (Value < PropInfo->MinValue || Value > PropInfo->MaxValue))
        throw EPropertyError("Value " + IntToStr(Value) + " out of range " + IntToStr(PropInfo->MinValue) + ".." +
                             IntToStr(PropInfo->MaxValue));
    // Other ordinal kinds reach the setter with Value as given, so any limit on them is up to the
    // setter.
    PropInfo->SetOrd(Instance, Value);
}

String GetEnumProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkEnumeration);
    // An ordinal without a name comes back as an empty string, as in ValueName.
    return PropInfo->EnumType->ValueName(PropInfo->GetOrd(Instance));
}

void SetEnumProp(TObject* Instance, const TPropInfo* PropInfo, const String& Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkEnumeration);
    int ordinal = PropInfo->EnumType->Value(Value);
    // Tested here so that the error shows the text given; SetOrdProp would only see the ordinal
    // -1.
    if (ordinal < 0) throw EPropertyError("Invalid enumeration name: " + Value);
    SetOrdProp(Instance, PropInfo, ordinal);
}

String GetSetProp(TObject* Instance, const TPropInfo* PropInfo, bool Brackets)
{
    CheckKind(PropInfo, PropInfo->Kind == tkSet);
    return SetToString(*PropInfo->EnumType, PropInfo->GetOrd(Instance), Brackets);
}

void SetSetProp(TObject* Instance, const TPropInfo* PropInfo, const String& Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkSet);
    // The whole text is parsed before the setter runs, so an unknown name raises and leaves the
    // property as it was. The new value replaces the set; it is not merged with it.
    SetOrdProp(Instance, PropInfo, StringToSet(*PropInfo->EnumType, Value));
}

Extended GetFloatProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkFloat);
    return PropInfo->GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, const TPropInfo* PropInfo, Extended Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkFloat);
    CheckWritable(PropInfo, PropInfo->SetFloat);
    PropInfo->SetFloat(Instance, Value);
}

String GetStrProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkString);
    return PropInfo->GetStr(Instance);
}

void SetStrProp(TObject* Instance, const TPropInfo* PropInfo, const String& Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkString);
    CheckWritable(PropInfo, PropInfo->SetStr);
    PropInfo->SetStr(Instance, Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkClass);
    return PropInfo->GetObj(Instance);
}

void SetObjectProp(TObject* Instance, const TPropInfo* PropInfo, TObject* Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkClass);
    CheckWritable(PropInfo, PropInfo->SetObj);
    // Null skips the class test, so a reference can be cleared. PropClass is filled in by OwnInfo,
    // so PropInfo should come from a lookup such as GetPropInfo or GetPropList.
    if (Value && !Value->InheritsFrom(PropInfo->PropClass))
        throw EPropertyError("Invalid property value: " + Value->ClassName() + " is not a " + PropInfo->TypeName);
    PropInfo->SetObj(Instance, Value);
}

TMethod GetMethodProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkMethod);
    return PropInfo->GetMethod(Instance);
}

void SetMethodProp(TObject* Instance, const TPropInfo* PropInfo, const TMethod& Value)
{
    CheckKind(PropInfo, PropInfo->Kind == tkMethod);
    CheckWritable(PropInfo, PropInfo->SetMethod);
    PropInfo->SetMethod(Instance, Value);
}

TStrings* GetStringsProp(TObject* Instance, const TPropInfo* PropInfo)
{
    CheckKind(PropInfo, PropInfo->Kind == tkStrings);
    // The result may be null, a case IsDefaultPropValue allows for.
    return PropInfo->GetStrings(Instance);
}

const TPropInfo* FindPropInfo(const TObject* Instance, const String& PropName)
{
    const TPropInfo* info = GetPropInfo(Instance, PropName);
    // Turns the null of GetPropInfo into an exception, so the overloads below can pass the result
    // on without testing it.
    if (!info) throw EPropertyError("Property " + PropName + " does not exist");
    return info;
}

Int64 GetOrdProp(TObject* Instance, const String& PropName)
{
    // Like the other overloads by name, this searches the class chain under the lock at each call.
    // Code that visits many objects of one class can look up the TPropInfo once and use the
    // overload taking it.
    return GetOrdProp(Instance, FindPropInfo(Instance, PropName));
}
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value)
{
    SetOrdProp(Instance, FindPropInfo(Instance, PropName), Value);
}
String GetEnumProp(TObject* Instance, const String& PropName)
{
    return GetEnumProp(Instance, FindPropInfo(Instance, PropName));
}
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value)
{
    SetEnumProp(Instance, FindPropInfo(Instance, PropName), Value);
}
String GetSetProp(TObject* Instance, const String& PropName, bool Brackets)
{
    return GetSetProp(Instance, FindPropInfo(Instance, PropName), Brackets);
}
void SetSetProp(TObject* Instance, const String& PropName, const String& Value)
{
    SetSetProp(Instance, FindPropInfo(Instance, PropName), Value);
}
Extended GetFloatProp(TObject* Instance, const String& PropName)
{
    return GetFloatProp(Instance, FindPropInfo(Instance, PropName));
}
void SetFloatProp(TObject* Instance, const String& PropName, Extended Value)
{
    SetFloatProp(Instance, FindPropInfo(Instance, PropName), Value);
}
String GetStrProp(TObject* Instance, const String& PropName)
{
    return GetStrProp(Instance, FindPropInfo(Instance, PropName));
}
void SetStrProp(TObject* Instance, const String& PropName, const String& Value)
{
    SetStrProp(Instance, FindPropInfo(Instance, PropName), Value);
}
TObject* GetObjectProp(TObject* Instance, const String& PropName)
{
    return GetObjectProp(Instance, FindPropInfo(Instance, PropName));
}
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value)
{
    SetObjectProp(Instance, FindPropInfo(Instance, PropName), Value);
}
TMethod GetMethodProp(TObject* Instance, const String& PropName)
{
    return GetMethodProp(Instance, FindPropInfo(Instance, PropName));
}
void SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value)
{
    SetMethodProp(Instance, FindPropInfo(Instance, PropName), Value);
}
TStrings* GetStringsProp(TObject* Instance, const String& PropName)
{
    return GetStringsProp(Instance, FindPropInfo(Instance, PropName));
}

// ---------------------------------------------------------------- methods and fields

TMethodCode MethodAddress(TClass Class, const String& Name)
{
    // The nearest class that publishes the name wins, and an empty TMethodCode means that none
    // does.
    return Locked([&] {
        for (TClass cls = Class; cls; cls = cls->ClassParent())
            if (const TClassInfo* info = OwnInfo(cls))
                for (const auto& [name, code] : info->Methods)
                    if (SameText(name, Name)) return code;
        return TMethodCode();
    });
}

String MethodName(TClass Class, const TMethodCode& Code)
{
    // The reverse of MethodAddress, searching by equal code. When one method is published under
    // two names, the first found is returned, starting at Class itself.
    return Locked([&] {
        // An empty code has no name, even if an entry was published with an empty code.
        if (Code.IsEmpty()) return String();
        for (TClass cls = Class; cls; cls = cls->ClassParent())
            if (const TClassInfo* info = OwnInfo(cls))
                for (const auto& [name, code] : info->Methods)
                    if (code == Code) return name;
        return String();
    });
}

const TFieldInfo* FindFieldInfo(TClass Class, const String& Name)
{
    // Climbs like GetPropInfo, so a field of the class hides an ancestor's field of the same name.
    return Locked([&]() -> const TFieldInfo* {
        for (TClass cls = Class; cls; cls = cls->ClassParent())
            if (const TClassInfo* info = OwnInfo(cls))
                for (const TFieldInfo& field : info->Fields)
                    if (SameText(field.Name, Name)) return &field;
        return nullptr;
    });
}

// ---------------------------------------------------------------- integer names

void RegisterIntegerConsts(const String& TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent)
{
    std::lock_guard guard(Registry().Lock);
    // The upper-case key makes lookups ignore letter case, so "TColor" and "TCOLOR" share one
    // entry. Registering a type again replaces both converters.
    Registry().IntegerConsts[UpperCase(TypeName)] = {std::move(IdentToInt), std::move(IntToIdent)};
}

bool IdentToInt(const String& TypeName, const String& Ident, Int64& Value)
{
    // Only a copy of the converter is taken under the lock. It is called after the release, so a
    // slow converter, or one waiting for another thread, does not hold up the registry.
    TIdentToInt convert = Locked([&] {
        auto it = Registry().IntegerConsts.find(UpperCase(TypeName));
        return it == Registry().IntegerConsts.end() ? TIdentToInt() : it->second.IdentToInt;
    });
    // For an unregistered type the function is empty, and the result is false with Value left
    // alone.
    return convert && convert(Ident, Value);
}

bool IntToIdent(const String& TypeName, Int64 Value, String& Ident)
{
    // Copied out under the lock and called outside it, as in IdentToInt.
    TIntToIdent convert = Locked([&] {
        auto it = Registry().IntegerConsts.find(UpperCase(TypeName));
        return it == Registry().IntegerConsts.end() ? TIntToIdent() : it->second.IntToIdent;
    });
    return convert && convert(Value, Ident);
}

// ---------------------------------------------------------------- class registry

void RegisterClass(TClass Class)
{
    std::lock_guard guard(Registry().Lock);
    for (TClass registered : Registry().Registered) {
        // The identity test must precede the name test, because a class matches its own name.
        // Registering a class twice is thus harmless, while a different class of the same name,
        // letter case aside, raises an error and keeps names unique for GetClass.
        if (registered == Class) return;
        if (registered->ClassNameIs(Class->ClassName()))
            throw EFilerError("A class named " + Class->ClassName() + " already exists");
    }
    Registry().Registered.push_back(Class);
}

void RegisterClasses(std::initializer_list<TClass> Classes)
{
    // When one class raises, those before it in the list stay registered.
    for (TClass cls : Classes) RegisterClass(cls);
}

void UnRegisterClass(TClass Class)
{
    std::lock_guard guard(Registry().Lock);
    // Does nothing when the class is not registered. What the class has published stays in the
    // registry.
    std::erase(Registry().Registered, Class);
}

TClass GetClass(const String& ClassName)
{
    std::lock_guard guard(Registry().Lock);
    // RegisterClass admits each name once, so the first match is the only one.
    for (TClass registered : Registry().Registered)
        if (registered->ClassNameIs(ClassName)) return registered;
    return nullptr;
}

TClass FindClass(const String& ClassName)
{
    TClass cls = GetClass(ClassName);
    // Raises where GetClass returns null, so callers of FindClass need no test.
    if (!cls) throw EClassNotFound("Class " + ClassName + " not found");
    return cls;
}

std::vector<TClass> RegisteredClasses()
{
    std::lock_guard guard(Registry().Lock);
    // The copy is made under the lock and lists the classes in order of registration.
    return Registry().Registered;
}
