// Every class the program's window descriptions are read with: a value written at its declared
// default reads back as written, not as the class's constructor makes it.
#include <gtest/gtest.h>

#include "app/tests/window/AppTestEnvironment.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/PublishedDefaults.h"

TEST(PublishedDefaults, EveryRegisteredClassIsMadeAtTheValuesItsDescriptionLeavesOut)
{
    RegisterEveryFormClass();
    for (const char* walked : {"TSplitter", "TDIzure", "TNumLab", "TExtendEdit", "TEcCalcEdit", "TGxComboBox",
                               "TSectionListBox", "TStySpinEdit"})
        ASSERT_NE(GetClass(walked), nullptr) << walked;
    for (const String& unlike : DefaultsUnlikeConstruction()) ADD_FAILURE() << unlike.ToUtf8();
}
