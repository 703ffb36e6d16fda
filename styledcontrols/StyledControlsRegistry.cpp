/*
 * Adds the styled control classes to the class registry behind a static flag.
 */
#include "styledcontrols/StyledControlsRegistry.h"

#include "foundation/FoundationRegistry.h"
#include "platform/classes/TypInfo.h"
#include "styledcontrols/StyComboBox.h"
#include "styledcontrols/StyCustomEdit.h"
#include "styledcontrols/StySpinEdit.h"

void RegisterStyledControlClasses()
{
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call from inside the registration returns at once.
    done = true;
    RegisterFoundationClasses();
    RegisterClasses({TStyCustomEdit::StaticClass(), TStyEditAutoComplete::StaticClass(), TStyStringList::StaticClass(),
                     TStySpinEdit::StaticClass(), TStyComboBox::StaticClass()});
}
