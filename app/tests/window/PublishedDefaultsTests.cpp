// Every class the program's window descriptions are read with: a value written at its declared
// default reads back as written, not as the class's constructor makes it, and so does every value
// given across each property's range.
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

TEST(PublishedValues, EveryRegisteredClassReadsBackEveryValueAsWritten)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "tens of thousands of descriptions written and read, an hour unoptimised: the optimised build walks them";
#endif
    RegisterEveryFormClass();
    for (const String& otherwise : ValuesReadBackOtherwise()) ADD_FAILURE() << otherwise.ToUtf8();
}
