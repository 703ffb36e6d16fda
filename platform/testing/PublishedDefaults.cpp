// The registry walked class by class: a fresh instance beside the value its description leaves out.
#include "platform/testing/PublishedDefaults.h"

#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysFormat.h"

bool DescribedAlone(TClass cls)
{
    if (!cls->CanCreate() ||
        !(cls->InheritsFrom(TComponent::StaticClass()) || cls->InheritsFrom(TCollectionItem::StaticClass())))
        return false;
    for (; cls; cls = cls->ClassParent())
        if (ResourceExists(cls->ClassName(), RT_RCDATA)) return false;
    return true;
}

bool HeldObject(TObject* value)
{
    auto* component = dynamic_cast<TComponent*>(value);
    return dynamic_cast<TPersistent*>(value) && !dynamic_cast<TCollection*>(value) &&
           (!component || component->ComponentStyle().Contains(csSubComponent));
}

namespace {

using TPropPath = std::vector<const TPropInfo*>;

TObject* Follow(TObject* instance, const TPropPath& path)
{
    for (const TPropInfo* p : path) instance = instance ? p->GetObj(instance) : nullptr;
    return instance;
}

// The property given the value a description leaves out; false when it has none.
bool SetToLeftOutValue(TObject* o, const TPropInfo* p)
{
    if (p->HasDefault) {
        p->SetOrd(o, p->Default);
        return true;
    }
    if (p->NoDefault) return false;
    switch (p->Kind) {
    case tkInt64: p->SetOrd(o, 0); return true;
    case tkFloat: p->SetFloat(o, 0); return true;
    case tkString: p->SetStr(o, String()); return true;
    case tkStrings:
        if (TStrings* lines = p->GetStrings(o)) lines->Clear();
        return true;
    default: return false;
    }
}

String ValueText(TObject* o, const TPropInfo* p)
{
    switch (p->Kind) {
    case tkFloat: return FloatToStr(p->GetFloat(o));
    case tkString: return QuotedStr(p->GetStr(o));
    case tkStrings: return IntToStr(p->GetStrings(o) ? p->GetStrings(o)->Count() : 0) + " lines";
    case tkEnumeration: return p->EnumType->ValueName(p->GetOrd(o));
    case tkSet: return SetToString(*p->EnumType, p->GetOrd(o));
    default: {
        String name;
        const Int64 value = p->GetOrd(o);
        return IntToIdent(p->TypeName, value, name) ? name : IntToStr(value);
    }
    }
}

// The properties of the object the path leads to in a fresh instance of cls; each one not at its
// left-out value is given it on another fresh instance, and counts when it holds it there and
// is written at it.
void Walk(TClass cls, TObject* fresh, TPropPath& path, const String& prefix, std::vector<String>& found)
{
    for (const TPropInfo* p : GetPropList(fresh->ClassType())) {
        if (p->Kind == tkMethod) continue;
        if (p->Kind == tkClass) {
            TObject* held = p->GetObj(fresh);
            if (!held || !HeldObject(held)) continue;
            path.push_back(p);
            Walk(cls, held, path, prefix + p->Name + ".", found);
            path.pop_back();
            continue;
        }
        if ((p->ReadOnly && p->Kind != tkStrings) || IsDefaultPropValue(fresh, p)) continue;
        std::unique_ptr<TObject> probe(cls->Create(nullptr));
        TObject* target = Follow(probe.get(), path);
        try {
            if (!target || !SetToLeftOutValue(target, p) || !IsDefaultPropValue(target, p) ||
                !IsStoredProp(target, p))
                continue;
        } catch (const Exception&) {
            continue;   // a value the property refuses
        }
        found.push_back(prefix + p->Name + ": " + ValueText(target, p) + " left out, " + ValueText(fresh, p) + " made");
    }
}

}  // namespace

std::vector<String> DefaultsUnlikeConstruction()
{
    std::vector<String> found;
    for (TClass cls : RegisteredClasses()) {
        if (!DescribedAlone(cls)) continue;
        std::unique_ptr<TObject> fresh(cls->Create(nullptr));
        TPropPath path;
        Walk(cls, fresh.get(), path, cls->ClassName() + ".", found);
    }
    return found;
}
