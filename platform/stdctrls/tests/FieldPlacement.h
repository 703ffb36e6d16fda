#pragma once
// Putting a field of a shown form where a test needs it on the screen.
#include "platform/forms/Forms.h"
#include "platform/testing/Driver.h"

// Moves the form so that the field's bottom edge is at `y` on the screen (the toolkit may have put
// the form elsewhere than asked when it first showed it: a second move corrects that).
inline void TestPutBottomAt(TForm& form, const TWinControl& field, Integer y)
{
    for (int move = 0; move < 2; ++move) {
        const Integer bottom = field.ClientToScreen(TPoint{0, 0}).Y - field.BorderWidthNC() + field.Height();
        form.SetTop(form.Top() + y - bottom);
        TestProcess();
    }
}
