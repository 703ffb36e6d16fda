// The system-information component on a form: what it stores and what reading a description does.
#include <gtest/gtest.h>

#include "foundation/StySysInfo.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/Driver.h"

// A form holding the component writes none of the machine's facts and settings: its description
// is the same on any machine and at any time.  Reading a description that gives them changes
// nothing: not the keyboard, not the desktop, not the locale.
TEST(StySysInfoTests, AFormStoresNoFactAndReadingOneChangesNothing)
{
    TestInitialize();
    RegisterClass(TStySysInfo::StaticClass());
    TComponent form(nullptr);
    form.SetName("Form1");
    auto* info = new TStySysInfo(&form);
    info->SetName("SysInfo1");
    const String written = WriteComponentText(&form);
    EXPECT_EQ(written.ToUtf8(), "object Form1: TComponent\n  object SysInfo1: TStySysInfo\n  end\nend\n");

    const std::string capsLock = info->CapsLockState() ? "False" : "True";
    const String other = String("object Form1: TComponent\n"
                                "  object SysInfo1: TStySysInfo\n"
                                "    MemPhysFree = 12\n"
                                "    CapsLockState = ") +
                         String(capsLock.c_str()) +
                         "\n"
                         "    WarningBeep = False\n"
                         "    KeyboardSpeed = 3\n"
                         "    LocaleDecimalSeparator = ';'\n"
                         "    ProcessorInfo.Family = 99\n"
                         "  end\n"
                         "end\n";
    TComponent changed(nullptr);
    ReadComponentText(other, &changed);
    auto* read = dynamic_cast<TStySysInfo*>(changed.FindComponent("SysInfo1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->KeyboardSpeed(), info->KeyboardSpeed());
    EXPECT_EQ(read->CapsLockState(), info->CapsLockState());
    EXPECT_TRUE(read->WarningBeep());
    EXPECT_EQ(read->LocaleValue(lvDecimalSeparator), info->LocaleValue(lvDecimalSeparator));
    EXPECT_EQ(read->ProcessorInfo().Family(), info->ProcessorInfo().Family());
    EXPECT_EQ(WriteComponentText(&changed), written);
}
