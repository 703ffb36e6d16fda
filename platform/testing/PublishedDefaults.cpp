// The registry walked class by class: a fresh instance beside the value its description leaves
// out, and values given across each property's range, written and read back.
#include "platform/testing/PublishedDefaults.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysFormat.h"

// Tells whether a class can be made and checked by itself: it must be creatable and a component or
// collection item.
bool DescribedAlone(TClass cls)
{
    if (!cls->CanCreate() ||
        !(cls->InheritsFrom(TComponent::StaticClass()) || cls->InheritsFrom(TCollectionItem::StaticClass())))
        return false;
    // A resource named after the class or one of its ancestors rules it out, since such a class
    // has a description of its own.
    for (; cls; cls = cls->ClassParent())
        if (ResourceExists(cls->ClassName(), RT_RCDATA)) return false;
    return true;
}

// Tells an object that is part of its holder from a mere reference to another component: a
// component counts if it is marked as a subcomponent. Collections are excluded and handled
// separately, and null gives false.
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
    // A null anywhere on the way carries through to the result, so callers check once at the end.
    for (const TPropInfo* p : path) instance = instance ? p->GetObj(instance) : nullptr;
    return instance;
}

// The property given the value a description leaves out; false when it has none.
bool SetToLeftOutValue(TObject* o, const TPropInfo* p)
{
    // A declared default comes first, then an explicit lack of one, and last the empty value of
    // the kind. Ordinals, sets and enumerations with no declared default have no left-out value
    // here.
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
        // Shows a named constant of the type where one is registered for the value, else the
        // number.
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
            // Null and references to other components are passed over; entering a reference would
            // report another object's properties as this one's.
            if (!held || !HeldObject(held)) continue;
            path.push_back(p);
            // The path is relative to an instance of cls, so the same steps can be repeated on a
            // probe. It is popped afterwards to suit the next property.
            Walk(cls, held, path, prefix + p->Name + ".", found);
            path.pop_back();
            continue;
        }
        // A read-only list still counts, since its lines can change without the property being
        // assigned. A property already at its left-out value has nothing to lose.
        if ((p->ReadOnly && p->Kind != tkStrings) || IsDefaultPropValue(fresh, p)) continue;
        // A new probe for each property keeps one setter's side effects out of the next check, and
        // leaves the fresh instance as constructed.
        std::unique_ptr<TObject> probe(cls->Create(nullptr));
        TObject* target = Follow(probe.get(), path);
        try {
            // What remains is a value that a description omits but a new instance does not start
            // with. If the default is 0 and the constructor sets 5, a 0 given by the user is left
            // out and comes back as 5.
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
        // Made without an owner, so the unique_ptr is the one to free it.
        std::unique_ptr<TObject> fresh(cls->Create(nullptr));
        TPropPath path;
        Walk(cls, fresh.get(), path, cls->ClassName() + ".", found);
    }
    return found;
}

// ---------------------------------------------------------------- values written and read back

namespace {

// A value given to a property, with its text for a finding.
struct TTrial {
    String Text;
    std::function<void(TObject*)> Set;
};

// Picks values at the edges of the property's range and some in between. The setters capture by
// value, as they run after this function has returned.
std::vector<TTrial> Trials(const TPropInfo* p)
{
    std::vector<TTrial> trials;
    std::set<Int64> given;
    auto ordinal = [&](Int64 v) {
        // Listed values can coincide with the ends of the range; each is tried once.
        if (!given.insert(v).second) return;
        const String text = p->Kind == tkEnumeration ? p->EnumType->ValueName(v)
                            : p->Kind == tkSet       ? SetToString(*p->EnumType, v)
                                                     : IntToStr(v);
        trials.push_back({text, [p, v](TObject* o) { p->SetOrd(o, v); }});
    };
    switch (p->Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
        // Values outside the range are dropped: for 0 to 255 this leaves 0, 1, 100 and 255.
        for (Int64 v : {p->MinValue, Int64{-1}, Int64{0}, Int64{1}, Int64{100}, p->MaxValue})
            if (v >= p->MinValue && v <= p->MaxValue) ordinal(v);
        break;
    case tkEnumeration:
        for (Int64 v = 0; v <= p->MaxValue; ++v) ordinal(v);
        break;
    case tkSet: {
        // Limited to 63 members so that the shifts below stay within a positive Int64. Three
        // members give 0, 1, 2, 4 and 7: none, each alone, and all together.
        const int members = std::min(p->EnumType->Count(), 63);
        ordinal(0);
        for (int m = 0; m < members; ++m) ordinal(Int64{1} << m);
        ordinal((Int64{1} << members) - 1);
        break;
    }
    case tkFloat:
        // A fraction, a negative, a small value with no exact binary form and a large one try the
        // number format in different ways.
        for (double v : {0.0, 0.5, -2.25, 1e-3, 1e15})
            trials.push_back({FloatToStr(v), [p, v](TObject* o) { p->SetFloat(o, v); }});
        break;
    case tkString:
        // Apostrophes, line breaks and characters outside ASCII are where quoting in the text form
        // can go wrong.
        for (const char* v : {"", "AAAA", "It's\r\nnext", "Ünïcødé €"})
            trials.push_back({FormString(v), [p, v](TObject* o) { p->SetStr(o, v); }});
        break;
    case tkStrings:
        for (const std::vector<const char*>& lines :
             std::vector<std::vector<const char*>>{{}, {"AAAA"}, {"first", "", "It's"}}) {
            String text;
            for (const char* line : lines) text += FormString(line) + " ";
            trials.push_back({"(" + Trim(text) + ")", [p, lines](TObject* o) {
                                  TStrings* strings = p->GetStrings(o);
                                  // Cleared first, because the trials of one property share an
                                  // object and lines would otherwise pile up.
                                  strings->Clear();
                                  for (const char* line : lines) strings->Add(line);
                              }});
        }
        break;
    default: break;
    }
    return trials;
}

// The objects a walk goes through to the property it sets: held persistent objects, and the
// first item of a collection, made when there is none.
TObject* FollowMaking(TObject* instance, const TPropPath& path)
{
    for (const TPropInfo* p : path) {
        if (!instance) return nullptr;
        // The path names the collection alone; the step to its first item is implied.
        // CollectValues and WalkValues both come through here, so a recorded path leads to the
        // same place in another instance.
        instance = p->GetObj(instance);
        if (auto* collection = dynamic_cast<TCollection*>(instance))
            instance = collection->Count() > 0 ? collection->Items(0) : collection->Add();
    }
    return instance;
}

// A property found on a sample, kept apart from it: the path leads to the object that has the
// property and does not include the property itself.
struct TWalked {
    TPropPath Path;
    const TPropInfo* Prop;
    String Name;   // "Font.Name"
};

// The properties a description writes of the object, and of the objects it holds: the first held
// object of each class (the four axes of a chart are one class's).
void CollectValues(TObject* instance, TPropPath& path, const String& prefix, std::set<TClass>& heldClasses,
                   std::vector<TWalked>& into)
{
    for (const TPropInfo* p : GetPropList(instance->ClassType())) {
        if (p->Kind == tkMethod) continue;
        if (p->Kind == tkClass) {
            TObject* held = p->GetObj(instance);
            auto* collection = dynamic_cast<TCollection*>(held);
            // A class is marked as seen once it has passed the other tests. Besides avoiding
            // repeats, this ends the recursion when objects hold others of their own class.
            if (!held || (!collection && !HeldObject(held)) || !heldClasses.insert(held->ClassType()).second) continue;
            path.push_back(p);
            // One step from the current object, while the path keeps the full way from the start.
            // An empty collection gains an item here.
            if (TObject* inner = FollowMaking(instance, {p}))
                CollectValues(inner, path, prefix + p->Name + ".", heldClasses, into);
            path.pop_back();
            continue;
        }
        if (p->ReadOnly && p->Kind != tkStrings) continue;
        into.push_back({path, p, prefix + p->Name});
    }
}

// A form holding one instance of the class (the form itself when the class is one), a control
// placed free or aligned to the whole form.
struct THost {
    // Owns the form, and through it the walked component.
    std::unique_ptr<TComponent> Root;
    // Not owned: it points to the root itself or to a component the root frees.
    TComponent* Walked = nullptr;
};

THost MakeHost(TClass cls, bool aligned)
{
    THost host;
    // A form class is its own root and is not put inside another form.
    if (cls->InheritsFrom(TCustomForm::StaticClass())) {
        host.Root.reset(static_cast<TComponent*>(cls->Create(nullptr)));
        host.Walked = host.Root.get();
    } else {
        host.Root = std::make_unique<TForm>(nullptr);
        host.Walked = static_cast<TComponent*>(cls->Create(host.Root.get()));
    }
    host.Root->SetName("WalkForm");
    // A known size, given before the component is placed, so that an aligned control has a
    // definite area to fill.
    if (auto* form = dynamic_cast<TControl*>(host.Root.get())) form->SetBounds(0, 0, 320, 240);
    if (host.Walked != host.Root.get()) {
        host.Walked->SetName("Walked");
        host.Walked->SetParentComponent(host.Root->GetChildParent());
    }
    // Aligned after it has its parent. A form is never aligned, nor is a component that is not a
    // control.
    if (auto* control = dynamic_cast<TControl*>(host.Walked); control && aligned && control != host.Root.get())
        control->SetAlign(alClient);
    return host;
}

// The first line where two descriptions differ, each in quotes.
String FirstDifference(const String& written, const String& again)
{
    TStringList a, b;
    a.SetText(written);
    b.SetText(again);
    for (Integer i = 0; i < std::max(a.Count(), b.Count()); ++i) {
        // Indentation is ignored, and a line missing from the shorter text counts as empty, so
        // trailing blank lines are no difference.
        const String left = i < a.Count() ? Trim(a[i]) : String(), right = i < b.Count() ? Trim(b[i]) : String();
        if (left != right) return QuotedStr(left) + " written, " + QuotedStr(right) + " read back";
    }
    return String();
}

}  // namespace

// Writes the component, reads it into a new one, writes that and compares the two texts; an empty
// result means they agree. A value omitted at first but constructed differently on reading shows
// up as an extra line in the second text.
String ReadBackFault(TComponent* root)
{
    String written;
    try {
        written = WriteComponentText(root);
    } catch (const Exception& e) {
        return "not written: " + e.Message();
    }
    std::unique_ptr<TComponent> back;
    try {
        back.reset(ReadComponentText(written));
    } catch (const Exception& e) {
        return "refused: " + e.Message();
    }
    return FirstDifference(written, WriteComponentText(back.get()));
}

namespace {

void WalkValues(TClass cls, bool aligned, const std::set<String>& passedOver, std::vector<String>& found)
{
    const String name = cls->ClassName() + (aligned ? " (aligned)" : " (free)");
    std::vector<TWalked> values;
    {
        // The sample is needed just to list the properties. The list keeps property descriptors
        // and names, no pointers into the sample, so it can be freed before the trials.
        THost sample = MakeHost(cls, aligned);
        TPropPath path;
        std::set<TClass> heldClasses;
        CollectValues(sample.Walked, path, String(), heldClasses, values);
    }
    for (const TWalked& walked : values) {
        // Entries carry the class name and the full path, as in "TLabel.Font.Name".
        if (passedOver.contains(cls->ClassName() + "." + walked.Name)) continue;
        // A new host for each property, but its trials run one after another on it, each starting
        // from what the last one left.
        THost host = MakeHost(cls, aligned);
        TObject* target = FollowMaking(host.Walked, walked.Path);
        for (const TTrial& trial : Trials(walked.Prop)) {
            try {
                trial.Set(target);
            } catch (const Exception&) {
                continue;   // a value the property refuses
            }
            // The whole form is compared, so a value that upsets another property is found too and
            // reported under the property that was set.
            const String fault = ReadBackFault(host.Root.get());
            if (!fault.IsEmpty()) found.push_back(name + "." + walked.Name + " = " + trial.Text + ": " + fault);
        }
    }
}

}  // namespace

std::vector<String> ValuesReadBackOtherwise(const std::set<String>& PassedOver)
{
    std::vector<String> found;
    for (TClass cls : RegisteredClasses()) {
        // Collection items are left out because the host takes components. A bare class name in
        // the set skips the whole class, while "Class.Property" skips one property.
        if (!DescribedAlone(cls) || !cls->InheritsFrom(TComponent::StaticClass()) || PassedOver.contains(cls->ClassName()))
            continue;
        // Controls other than forms are walked a second time filling their parent, since alignment
        // can change what is written for their bounds.
        WalkValues(cls, false, PassedOver, found);
        if (cls->InheritsFrom(TControl::StaticClass()) && !cls->InheritsFrom(TCustomForm::StaticClass()))
            WalkValues(cls, true, PassedOver, found);
    }
    return found;
}
