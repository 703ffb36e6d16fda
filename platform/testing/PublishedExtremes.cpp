// The registry walked class by class for the integers a description may give, and each form made
// of them used as a window is.
#include "platform/testing/PublishedExtremes.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "platform/classes/Collection.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/CanvasHook.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/tests/AddressSpaceLimit.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"

namespace {

// One integer property a description may set: "Font.Size", or "Panels" with an item's "Width".
struct TIntegerProperty {
    String Collection;   // the collection the item belongs to; empty for the instance's own
    String Path;
    Int64 Lowest = 0, Highest = 0;
};

void RangeOf(const TPropInfo* p, Int64& lowest, Int64& highest)
{
    if (p->Kind == tkInteger && (p->MinValue != 0 || p->MaxValue != 0)) {
        lowest = p->MinValue;
        highest = p->MaxValue;
    } else if (p->Kind == tkInteger) {
        lowest = std::numeric_limits<Integer>::min();
        highest = std::numeric_limits<Integer>::max();
    } else {
        lowest = std::numeric_limits<Int64>::min();
        highest = std::numeric_limits<Int64>::max();
    }
}

// The integer properties of the object, of the persistent objects it holds and, with
// `collections`, of an item of each of its collections.
void CollectIntegers(TObject* object, const String& prefix, const String& collection, bool collections,
                     std::vector<TIntegerProperty>& found, std::vector<String>* collectionNames)
{
    for (const TPropInfo* p : GetPropList(object->ClassType())) {
        if (p->Kind == tkClass) {
            TObject* held = p->GetObj(object);
            if (auto* items = dynamic_cast<TCollection*>(held); items && collections && !p->ReadOnly) {
                if (collectionNames) collectionNames->push_back(prefix + p->Name);
                CollectIntegers(items->Add(), String(), prefix + p->Name, false, found, nullptr);
            } else if (held && HeldObject(held)) {
                CollectIntegers(held, prefix + p->Name + ".", collection, collections, found, collectionNames);
            }
            continue;
        }
        if (p->ReadOnly || (p->Kind != tkInteger && p->Kind != tkInt64)) continue;
        TIntegerProperty property{collection, prefix + p->Name};
        RangeOf(p, property.Lowest, property.Highest);
        found.push_back(property);
    }
}

// The lines setting the properties, the values given by `value`.
template <class F>
String Assignments(const std::vector<TIntegerProperty>& properties, F value)
{
    String own, items;
    String collection;
    for (const TIntegerProperty& p : properties) {
        const String line = p.Path + " = " + IntToStr(value(p)) + "\n";
        if (p.Collection.IsEmpty()) {
            own += line;
            continue;
        }
        if (p.Collection != collection) {
            if (!collection.IsEmpty()) items += "end>\n";
            items += p.Collection + " = <\nitem\n";
            collection = p.Collection;
        }
        items += line;
    }
    if (!collection.IsEmpty()) items += "end>\n";
    return own + items;
}

bool Refused(const String& description) { return !ReaderError(description).IsEmpty(); }

// A control's place and size: at their ends the control lies beyond its form or takes no room,
// and shows none of the other values; its size is tried apart, at 2^24 pixels.
bool Placing(const TIntegerProperty& p)
{
    return p.Collection.IsEmpty() && (p.Path == "Left" || p.Path == "Top" || p.Path == "Width" || p.Path == "Height");
}

void AddFormsOf(TClass cls, std::vector<TExtremeForm>& forms)
{
    std::unique_ptr<TObject> probe(cls->Create(nullptr));
    std::vector<TIntegerProperty> properties;
    std::vector<String> collections;
    CollectIntegers(probe.get(), String(), String(), true, properties, &collections);
    const String name = cls->ClassName();
    for (bool lowest : {true, false}) {
        auto value = [lowest](const TIntegerProperty& p) { return lowest ? p.Lowest : p.Highest; };
        auto alone = [&](const TIntegerProperty& p) { return FormHolding(cls, Assignments({p}, value)); };
        // Together, the values the reader takes one by one; each alone where it refuses them together.
        std::vector<TIntegerProperty> taken;
        for (const TIntegerProperty& p : properties)
            if (!Placing(p) && !Refused(alone(p))) taken.push_back(p);
        const String together = FormHolding(cls, Assignments(taken, value));
        if (!Refused(together)) {
            forms.push_back({name + (lowest ? " at the lowest integers" : " at the highest integers"), together});
            continue;
        }
        for (const TIntegerProperty& p : taken)
            forms.push_back({name + "." + (p.Collection.IsEmpty() ? String() : p.Collection + "[0].") + p.Path + " = " +
                                 IntToStr(value(p)),
                             alone(p)});
    }
    if (cls->InheritsFrom(TControl::StaticClass()))
        for (const char* side : {"Width", "Height"})
            for (const bool disabled : {false, true})
                forms.push_back({name + "." + side + " = 16777216" + (disabled ? ", disabled" : ""),
                                 FormHolding(cls, String(side) + " = 16777216\n" + (disabled ? "Enabled = False\n" : ""))});
    for (const String& collection : collections) {
        // The form and the instance are two of the objects a form holds.
        String items;
        for (Integer i = 0; i < MaxFormObjects - 2; ++i) items += "item\nend\n";
        forms.push_back({name + "." + collection + " of " + IntToStr(MaxFormObjects - 2) + " items",
                         FormHolding(cls, collection + " = <\n" + items + ">\n")});
    }
}

// The form read, shown, resized, grabbed and written back: the error that escaped, the memory
// refused, or what reads back otherwise; empty when none, or when the reader refused the form with
// its error.  `shown`: the most pixels the form showed, at the size read or at the largest it is
// given (640 x 480).
String ReadShowAndWrite(const String& description, Int64& shown)
{
    try {
        TAddressSpaceLimit limit(Int64(1) << 30);
        std::unique_ptr<TComponent> read;
        try {
            read.reset(ReadComponentText(description));
        } catch (const Exception&) {
            return String();
        }
        auto* form = static_cast<TCustomForm*>(read.get());
        const TSize window = TWindowSurface::WindowSize(form->Width(), form->Height(), 1, true);
        shown = std::max<Int64>(Int64(window.cx) * window.cy, 640 * 480);
        TestShowSizeAndGrab(form);
        const String fault = ReadBackFault(form);
        form->Hide();
        TestProcess();
        if (!fault.IsEmpty()) return "read back otherwise: " + fault;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return "memory refused";
    }
    return String();
}

}  // namespace

String FormHolding(TClass cls, const String& lines)
{
    const String object = "object Extreme: " + cls->ClassName() + "\n" + lines + "end\n";
    if (cls->InheritsFrom(TCustomForm::StaticClass())) return object;
    return "object Shown: TForm\nWidth = 320\nHeight = 240\n" + object + "end\n";
}

std::vector<String> FormsHoldingInEveryOrder(TClass cls, std::vector<String> lines)
{
    std::vector<String> forms;
    std::sort(lines.begin(), lines.end());
    do {
        String text;
        for (const String& line : lines) text += line + "\n";
        forms.push_back(FormHolding(cls, text));
    } while (std::next_permutation(lines.begin(), lines.end()));
    return forms;
}

String ReaderError(const String& description)
{
    try {
        std::unique_ptr<TComponent> read(ReadComponentText(description));
        return String();
    } catch (const Exception& e) {
        return e.Message();
    }
}

std::vector<TExtremeForm> ExtremeForms()
{
    std::vector<TExtremeForm> forms;
    for (TClass cls : RegisteredClasses())
        if (DescribedAlone(cls) && cls->InheritsFrom(TComponent::StaticClass())) AddFormsOf(cls, forms);
    return forms;
}

String UseExtremeForm(const TExtremeForm& form)
{
    // A message the window shows (an error while it is used) is answered and kept.
    String shown;
    const auto messageBoxHook = std::exchange(MessageBoxHook, [&](const TMessageBoxRequest& box) {
        if (shown.IsEmpty()) shown = box.Text;
        return std::optional<Integer>(box.Buttons.empty() ? mrOk : box.Buttons.front());
    });
    // No picture drawn on may be larger than a window's surface holds, nor hold more pixels than
    // eight pictures of what the form shows (a control draws no picture of itself larger than the
    // part of it shown; a spin button keeps eight of them side by side).
    TSize largest{0, 0};
    const auto canvasHook = std::exchange(CanvasOperationHook, [&](TCanvas& canvas, const TCanvasOp&) {
        const TSize size = canvas.Device() ? canvas.Device()->DeviceSize() : TSize{0, 0};
        if (Int64(size.cx) * size.cy > Int64(largest.cx) * largest.cy) largest = size;
    });
    Int64 formPixels = 0;
    String fault = ReadShowAndWrite(form.Description, formPixels);
    MessageBoxHook = messageBoxHook;
    CanvasOperationHook = canvasHook;
    const TSize bounded = TWindowSurface::Bounded(largest.cx, largest.cy);
    if (fault.IsEmpty()) fault = shown;
    if (fault.IsEmpty() && (bounded.cx < largest.cx || bounded.cy < largest.cy ||
                            Int64(largest.cx) * largest.cy > 8 * formPixels))
        fault = "drew on a picture of " + IntToStr(largest.cx) + " x " + IntToStr(largest.cy) + " pixels";
    return fault;
}
