#pragma once
// Form descriptions of what a damaged or hostile file may give a registered class: its published
// integers at the ends of their range, a size of 2^24 pixels, collections as full as a form holds
// them.  Each is read, shown, resized, grabbed and written back as a window is.
#include <vector>

#include "platform/classes/Object.h"
#include "platform/rtl/UString.h"

struct TExtremeForm {
    String Name;          // "TEcxSlider.MinValue = -2147483648"
    String Description;   // the form holding an instance of the class with those values
};

// The description of a 320 x 240 form holding an instance of the class, named Extreme, with these
// property lines; an instance of a form class is the form itself.
String FormHolding(TClass cls, const String& lines);
// The same for each order the lines may come in (each line a property's "Name = value").
std::vector<String> FormsHoldingInEveryOrder(TClass cls, std::vector<String> lines);
// The error the reader refuses the description with; empty when it reads it.
String ReaderError(const String& description);

// The forms for every registered component class that a description may hold (classes made from
// a description of their own, the program's forms, are not): per class, one with every integer of
// the class and of what it holds (fonts, constraints, its collections' items) at the lowest value
// of its type and one at the highest, each integer alone where that form is refused, and none the
// reader refuses alone; the class 2^24 pixels wide and 2^24 tall, enabled and disabled; each of its
// collections with as many items as a form holds.
std::vector<TExtremeForm> ExtremeForms();

// What went wrong using the form: empty when it read, showed and wrote back a description that
// reads back the same, or was refused by the reader with its error; else the exception escaped or
// the message shown while the window was used, the memory refused, what read back otherwise
// (ReadBackFault), or a picture drawn on larger than a window's surface holds or holding more
// pixels than eight times the form shows.  Outside the sanitizers the process may take no more
// than 1 GB beyond what it held before the form was read.
String UseExtremeForm(const TExtremeForm& form);
