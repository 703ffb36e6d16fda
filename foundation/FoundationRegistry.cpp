/*
 * A static flag, set before any registration starts, lets only the first call fill the class
 * registry with these components.
 */
#include "foundation/FoundationRegistry.h"

#include "foundation/StyButton.h"
#include "foundation/StyIniCtrl.h"
#include "foundation/StySysInfo.h"
#include "platform/forms/Forms.h"

void RegisterFoundationClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFormClasses();
    RegisterClasses({TStyButton::StaticClass(), TStySysInfo::StaticClass(), TStyIniCtrl::StaticClass()});
}
