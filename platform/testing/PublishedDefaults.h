#pragma once
// The registered classes walked property by property: the declared defaults that are not what
// the class's constructor sets (a form description leaves a property out at its default, declared
// or zero or empty, so such a value, written, reads back as the constructor's), and the values
// that a description, written and read back, does not give back.
#include <set>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Object.h"
#include "platform/rtl/UString.h"

// What a description holds of its own: components and the items of their collections.  Other
// persistent objects are written as the objects their holders make them, and are looked at there.
// A class made from a description of its own (a form of the program) holds what its description
// says, not what its constructor sets.
bool DescribedAlone(TClass cls);
// A persistent object a description writes as its own properties ("Font.Name = ..."), not a
// component it names nor a collection.
bool HeldObject(TObject* value);

// Every property of the registered classes (and of the persistent objects they hold, "Font.Name")
// that a fresh instance holds at another value than the one its description leaves out, where the
// property can hold that value: "TSplitter.Cursor: crDefault left out, crHSplit made".  Components
// and collection items are looked at, other persistent objects where a component holds them
// ("TDIzure.Scale1X.RangeHigh"); classes that cannot be created and those made from a description
// of their own (the program's forms) are not.
std::vector<String> DefaultsUnlikeConstruction();

// What goes wrong when the description of the root component is written, read back and written
// again: "not written: " or "refused: " and the error, or the first line written otherwise
// ("'Caption = ''AAAA''' written, 'Caption = ''AAAA''#13#10' read back"); empty when nothing does.
String ReadBackFault(TComponent* root);

// Every value given to a property of the registered classes (and of the persistent objects and
// collection items they hold, the first of each class, "Font.Name", "Panels.Text") whose
// description, written and read back, is refused or writes back otherwise:
// "TMemo (free).Text = 'AAAA': 'Caption = ''AAAA''' written, 'Caption = ''AAAA''#13#10' read back".
// The values: the ends of an integer's range and a few numbers inside, every value of an
// enumeration, no member, each member and all of a set, a few numbers and texts.  Each class is
// walked on a form, a control free and aligned to the whole form; classes and properties named
// in PassedOver ("TScale", "TDIzure.MarginTop") are not walked.
std::vector<String> ValuesReadBackOtherwise(const std::set<String>& PassedOver = {});
