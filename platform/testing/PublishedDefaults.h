#pragma once
// The published properties whose declared default is not what their class's constructor sets.
// A form description leaves a property out at its default (declared, or zero or empty), so such
// a value, written, reads back as the constructor's.
#include <vector>

#include "platform/rtl/UString.h"

// Every property of the registered classes (and of the persistent objects they hold, "Font.Name")
// that a fresh instance holds at another value than the one its description leaves out, where the
// property can hold that value: "TSplitter.Cursor: crDefault left out, crHSplit made".  Components
// and collection items are looked at, other persistent objects where a component holds them
// ("TDIzure.Scale1X.RangeHigh"); classes that cannot be created and those made from a description
// of their own (the program's forms) are not.
std::vector<String> DefaultsUnlikeConstruction();
