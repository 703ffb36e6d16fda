/*
 * Checks the run-time type information of the classes in TestComponents.h: lists of published
 * properties, access to values by name, the messages of refused calls, defaults and stored rules,
 * method lookup, the class registry and the text form of sets. Property lists and the registry
 * belong to classes, not to objects, so what one test publishes or registers can be seen by
 * another. For that reason the first test works on two classes of its own, and the registry test
 * takes its extra class out again. The cases of wrong use compare whole messages, so rewording an
 * error in the library shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestComponents.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"

using namespace testcomponents;

namespace {

// Keeps the order of the list, so a comparison with the result checks the place of each property
// as well as its presence.
std::vector<std::string> Names(const std::vector<const TPropInfo*>& list)
{
    std::vector<std::string> names;
    for (const TPropInfo* prop : list) names.push_back(prop->Name.ToUtf8());
    return names;
}

// Gives the message of an E or of a class derived from it. Any other exception passes through and
// fails the test. The fixed text for no exception makes a comparison with an expected message fail
// readably.
template <class E>
String Raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "nothing raised";
}

// Another class under the name of a registered one.
class TGadgetTwin : public TComponent {
    DECLARE_CLASS(TGadgetTwin, TComponent)
public:
    using TComponent::TComponent;
};

// Written by hand where the other classes use IMPLEMENT_CLASS, because the metaclass has to carry
// the name "TGadget" and still be a different object from TGadget's own. Being static, it has one
// address for every call, and the registry can tell the two apart by it.
TClass TGadgetTwin::StaticClass()
{
    static const TMetaClass meta("TGadget", TComponent::StaticClass(), NewComponent<TGadgetTwin>);
    return &meta;
}

// A class and its descendant whose property is published only once asked for (as a library
// publishes more of a class when it is registered).
class TLate : public TComponent {
    DECLARE_CLASS(TLate, TComponent)
public:
    using TComponent::TComponent;
    Integer Count() const { return FCount; }
    void SetCount(Integer value) { FCount = value; }

private:
    Integer FCount = 0;
};
IMPLEMENT_CLASS(TLate, TComponent, NewComponent<TLate>)

class TLater : public TLate {
    DECLARE_CLASS(TLater, TLate)
public:
    using TLate::TLate;
};
IMPLEMENT_CLASS(TLater, TLate, NewComponent<TLater>)

}  // namespace

TEST(PublishedProperties, APropertyPublishedLaterJoinsTheListsAskedForBefore)
{
    // Both lists must be asked for before Count is published. Otherwise the test would not show
    // that a list already handed out once is brought up to date.
    EXPECT_EQ(Names(GetPropList(TLate::StaticClass())), (std::vector<std::string>{"Name", "Tag"}));
    EXPECT_EQ(Names(GetPropList(TLater::StaticClass())), (std::vector<std::string>{"Name", "Tag"}));
    // Publishes on TLate only. TLater has to gain the property through its ancestor, although its
    // own list was asked for earlier.
    TPublished<TLate>(TLate::StaticClass()).Property("Count", &TLate::Count, &TLate::SetCount);
    EXPECT_EQ(Names(GetPropList(TLate::StaticClass())), (std::vector<std::string>{"Name", "Tag", "Count"}));
    EXPECT_EQ(Names(GetPropList(TLater::StaticClass())), (std::vector<std::string>{"Name", "Tag", "Count"}));
}

TEST(PublishedProperties, AncestorsComeFirstAndARepublishedPropertyKeepsItsPlace)
{
    // Name and Tag come from TComponent and lead the list, followed by the properties TGadget
    // adds.
    std::vector<std::string> gadget = {"Name",  "Tag",   "Left",  "Caption", "Visible", "Shape",  "Anchors",
                                       "Ratio", "Big",   "Pen",   "Items",   "Lines",   "Buddy",  "Count",
                                       "Secret", "Area", "OnClick"};
    EXPECT_EQ(Names(GetPropList(TGadget::StaticClass())), gadget);
    // TQuietGadget publishes Visible again with another default, yet the name appears once and in
    // its old place.
    EXPECT_EQ(Names(GetPropList(TQuietGadget::StaticClass())), gadget);

    // The lower-case name is deliberate: lookup ignores case.
    const TPropInfo* own = GetPropInfo(TQuietGadget::StaticClass(), "visible");
    const TPropInfo* inherited = GetPropInfo(TGadget::StaticClass(), "Visible");
    ASSERT_NE(own, inherited);
    // Defaults are kept as ordinals, so false is 0 and true is 1. The descendant's 0 must leave
    // the ancestor's 1 untouched.
    EXPECT_EQ(own->Default, 0);
    EXPECT_EQ(inherited->Default, 1);
    EXPECT_EQ(GetPropInfo(TGadget::StaticClass(), "Nothing"), nullptr);
}

TEST(PublishedProperties, KindAndTypeNameFollowTheCxxTypeUnlessGiven)
{
    // One row for each property looked at. Lines is published as TStrings although its getter
    // returns a TStringList, and Color has a type name of its own although its C++ type is
    // Integer.
    struct Case {
        TClass cls;
        const char* name;
        TTypeKind kind;
        const char* typeName;
    } cases[] = {
        {TGadget::StaticClass(), "Left", tkInteger, "Integer"},
        {TGadget::StaticClass(), "Caption", tkString, "string"},
        {TGadget::StaticClass(), "Visible", tkEnumeration, "Boolean"},
        {TGadget::StaticClass(), "Shape", tkEnumeration, "TShape3"},
        {TGadget::StaticClass(), "Anchors", tkSet, "TAnchors3"},
        {TGadget::StaticClass(), "Ratio", tkFloat, "Double"},
        {TGadget::StaticClass(), "Big", tkInt64, "Int64"},
        {TGadget::StaticClass(), "Tag", tkInt64, "Int64"},
        {TGadget::StaticClass(), "Pen", tkClass, "TPen3"},
        {TGadget::StaticClass(), "Items", tkClass, "TCollection"},
        {TGadget::StaticClass(), "Lines", tkStrings, "TStrings"},
        {TGadget::StaticClass(), "Buddy", tkClass, "TGadget"},
        {TGadget::StaticClass(), "OnClick", tkMethod, "TNotifyEvent"},
        {TPen3::StaticClass(), "Color", tkInteger, "TColor3"},
        {TItem3::StaticClass(), "Weight", tkFloat, "Double"},
    };
    for (const Case& c : cases) {
        const TPropInfo* prop = GetPropInfo(c.cls, c.name);
        // Stops the test before a null result is dereferenced below; the streamed name tells which
        // row failed.
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_EQ(prop->Kind, c.kind) << c.name;
        EXPECT_EQ(prop->TypeName, c.typeName) << c.name;
    }
    // Area has a getter and no setter.
    EXPECT_TRUE(GetPropInfo(TGadget::StaticClass(), "Area")->ReadOnly);
}

TEST(PublishedProperties, ValuesAreReadAndWrittenByNameThroughTheSetters)
{
    TGadget gadget(nullptr);
    SetOrdProp(&gadget, "Left", 12);
    EXPECT_EQ(gadget.Left(), 12);
    // Area is computed as Left * 2, so 24 also shows that the 12 written above reached the field.
    EXPECT_EQ(GetOrdProp(&gadget, "Area"), 24);

    // Names of enumeration values are matched without regard to case, and reading gives back the
    // declared spelling.
    SetEnumProp(&gadget, "Shape", "SHTRIANGLE");
    EXPECT_EQ(gadget.Shape(), shTriangle);
    EXPECT_EQ(GetEnumProp(&gadget, "Shape"), "shTriangle");
    EXPECT_EQ(GetEnumProp(&gadget, "Visible"), "True");

    // A new gadget starts with akLeft and akTop. The third argument, false, leaves out the
    // brackets.
    EXPECT_EQ(GetSetProp(&gadget, "Anchors"), "[akLeft,akTop]");
    EXPECT_EQ(GetSetProp(&gadget, "Anchors", false), "akLeft,akTop");
    // A space after the comma is accepted, and the new set replaces the old one instead of being
    // added to it.
    SetSetProp(&gadget, "Anchors", "[akRight, akBottom]");
    EXPECT_EQ(gadget.Anchors(), (TAnchors3{TAnchor3::akRight, TAnchor3::akBottom}));
    SetSetProp(&gadget, "Anchors", "[]");
    EXPECT_TRUE(gadget.Anchors().IsEmpty());

    SetFloatProp(&gadget, "Ratio", 0.25);
    EXPECT_EQ(GetFloatProp(&gadget, "Ratio"), 0.25);
    SetStrProp(&gadget, "Caption", "dam");
    EXPECT_EQ(GetStrProp(&gadget, "Caption"), "dam");
    // 5000000000 does not fit in 32 bits, so a narrowing anywhere on the way would change it.
    SetOrdProp(&gadget, "Big", 5000000000);
    EXPECT_EQ(gadget.Big(), 5000000000);

    TGadget other(nullptr);
    SetObjectProp(&gadget, "Buddy", &other);
    EXPECT_EQ(gadget.Buddy(), &other);
    EXPECT_EQ(GetObjectProp(&gadget, "Pen"), gadget.Pen());
    EXPECT_EQ(GetStringsProp(&gadget, "Lines"), gadget.Lines());

    TTestForm form(nullptr);
    // A method value pairs an object with a code. Calling OnClick must run GadgetClick on the
    // form, with the gadget passed as Sender.
    SetMethodProp(&gadget, "OnClick", {&form, MethodAddress(TTestForm::StaticClass(), "GadgetClick")});
    gadget.OnClick(&gadget);
    ASSERT_EQ(form.Clicks.size(), 1u);
    EXPECT_EQ(form.Clicks[0], &gadget);
    EXPECT_EQ(GetMethodProp(&gadget, "OnClick").Data, &form);
}

TEST(PublishedProperties, MisusesRaisePropertyErrors)
{
    TGadget gadget(nullptr);
    TPen3 pen;
    // The actions hold references to the gadget and the pen, so both must outlive the table.
    // TShape3 has three values with ordinals 0 to 2, hence the range in the messages; 3 and -1 lie
    // just outside it.
    struct Case {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { GetOrdProp(&gadget, "Nothing"); }, "Property Nothing does not exist"},
        {[&] { SetStrProp(&gadget, "Left", "1"); }, "Invalid property type: Integer"},
        {[&] { GetFloatProp(&gadget, "Caption"); }, "Invalid property type: string"},
        {[&] { SetOrdProp(&gadget, "Area", 1); }, "Property Area is read-only"},
        {[&] { SetEnumProp(&gadget, "Shape", "shOval"); }, "Invalid enumeration name: shOval"},
        {[&] { SetOrdProp(&gadget, "Shape", 3); }, "Value 3 out of range 0..2"},
        {[&] { SetOrdProp(&gadget, "Shape", -1); }, "Value -1 out of range 0..2"},
        {[&] { SetOrdProp(&gadget, "Shape", 2147483647); }, "Value 2147483647 out of range 0..2"},
        {[&] { SetSetProp(&gadget, "Anchors", "[akLeft,akMiddle]"); }, "Invalid enumeration name: akMiddle"},
        {[&] { SetObjectProp(&gadget, "Buddy", &pen); }, "Invalid property value: TPen3 is not a TGadget"},
    };
    for (const Case& c : cases) EXPECT_EQ(Raised<EPropertyError>(c.action), c.message);
}

TEST(PublishedProperties, DefaultsAndStoredRules)
{
    TGadget gadget(nullptr);
    // Looks the property up through the object, so the rules tested are those of the object's own
    // class.
    auto isDefault = [&](const char* name) { return IsDefaultPropValue(&gadget, GetPropInfo(&gadget, name)); };
    auto isStored = [&](const char* name) { return IsStoredProp(&gadget, GetPropInfo(&gadget, name)); };

    EXPECT_FALSE(isDefault("Left"));  // no declared default: always written
    EXPECT_TRUE(isDefault("Visible"));
    EXPECT_TRUE(isDefault("Anchors"));
    EXPECT_TRUE(isDefault("Ratio"));
    EXPECT_TRUE(isDefault("Caption"));
    EXPECT_TRUE(isDefault("OnClick"));
    gadget.SetVisible(false);
    gadget.SetRatio(0.5);
    EXPECT_FALSE(isDefault("Visible"));
    EXPECT_FALSE(isDefault("Ratio"));

    EXPECT_FALSE(isStored("Name"));
    EXPECT_FALSE(isStored("Secret"));
    EXPECT_FALSE(isStored("Count"));
    // IsCountStored answers true only for shCircle. The gadget starts as shRect, which is why
    // Count was not stored a moment ago.
    gadget.SetShape(shCircle);
    EXPECT_TRUE(isStored("Count"));

    // Naming a property without accessors republishes an inherited one. Ratio is a float and
    // refuses a declared default; Nope fails earlier, as no ancestor has it.
    EXPECT_EQ(Raised<EPropertyError>(
                  [] { TPublished<TQuietGadget>(TQuietGadget::StaticClass()).Property("Ratio").Default(1); }),
              "Property Ratio cannot have a default");
    EXPECT_EQ(Raised<EPropertyError>([] { TPublished<TQuietGadget>(TQuietGadget::StaticClass()).Property("Nope"); }),
              "Property Nope does not exist");
}

TEST(PublishedMethods, NameAndCodeFindEachOther)
{
    TClass form = TTestForm::StaticClass();
    TMethodCode code = MethodAddress(form, "gadgetclick");
    ASSERT_FALSE(code.IsEmpty());
    // The code found by name must equal the one made from the member pointer, since the way back
    // from code to name depends on that comparison.
    EXPECT_EQ(code, TNotifyEvent::MakeCode(&TTestForm::GadgetClick));
    EXPECT_EQ(MethodName(form, code), "GadgetClick");
    EXPECT_EQ(MethodName(TResFormChild::StaticClass(), code), "GadgetClick");  // inherited
    EXPECT_TRUE(MethodAddress(form, "Missing").IsEmpty());
    // TGadget does not descend from TTestForm, so the code has no name there. An empty code gives
    // an empty name as well.
    EXPECT_EQ(MethodName(TGadget::StaticClass(), code), "");
    EXPECT_EQ(MethodName(form, TMethodCode()), "");
}

TEST(ClassRegistry, FindsRegisteredClassesByNameAndRefusesASecondClassOfOneName)
{
    RegisterTestClasses();
    RegisterClass(TGadget::StaticClass());  // again: nothing happens
    EXPECT_EQ(GetClass("tgadget"), TGadget::StaticClass());
    EXPECT_EQ(FindClass("TTestForm"), TTestForm::StaticClass());
    // TPen3 has published properties but is not registered. GetClass answers null for such a name,
    // while FindClass raises.
    EXPECT_EQ(GetClass("TPen3"), nullptr);
    EXPECT_EQ(Raised<EClassNotFound>([] { FindClass("TPen3"); }), "Class TPen3 not found");
    // Registering the same metaclass again is accepted above; a different metaclass under a taken
    // name is refused.
    EXPECT_EQ(Raised<EFilerError>([] { RegisterClass(TGadgetTwin::StaticClass()); }),
              "A class named TGadget already exists");

    // Made without an owner, so the test has to delete it.
    TObject* made = FindClass("TGadget")->Create(nullptr);
    EXPECT_NE(dynamic_cast<TGadget*>(made), nullptr);
    delete made;

    RegisterClass(TItem3::StaticClass());
    // A copy, so its size still counts TItem3 after the class is unregistered below.
    const std::vector<TClass> listed = RegisteredClasses();
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), TGadget::StaticClass()), 1);   // registered twice, listed once
    // The class registered last stands last.
    EXPECT_EQ(listed.back(), TItem3::StaticClass());
    UnRegisterClass(TItem3::StaticClass());
    EXPECT_EQ(GetClass("TItem3"), nullptr);
    EXPECT_EQ(RegisteredClasses().size(), listed.size() - 1);
}

TEST(SetText, MembersInOrderOfTheEnumeration)
{
    // The argument only selects the overload; its value does not matter.
    const TEnumTypeInfo& info = TypeInfoOf(TAnchor3{});
    // Bit n stands for the value with ordinal n: 0b1010 has bits 1 and 3, which are akTop and
    // akBottom.
    EXPECT_EQ(SetToString(info, 0b1010), "[akTop,akBottom]");
    EXPECT_EQ(SetToString(info, 0), "[]");
    // Brackets, order and surrounding spaces do not matter: akBottom gives 8 and akLeft gives 1,
    // together 0b1001.
    EXPECT_EQ(StringToSet(info, " akBottom , akLeft "), 0b1001);
    EXPECT_EQ(StringToSet(info, "[]"), 0);
    // Ordinals run from 0 to 3, so 4 has no name. In the other direction, an unknown name gives
    // -1.
    EXPECT_EQ(info.ValueName(4), "");
    EXPECT_EQ(info.Value("AKTOP"), 1);
    EXPECT_EQ(info.Value("akNone"), -1);
}
