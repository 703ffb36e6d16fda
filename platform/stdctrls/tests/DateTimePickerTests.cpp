/*
 * Checks a date picker that holds a day and a time of day in one value while its native window
 * shows only the day. Four tests share a fixture with a picker on a shown form; the last drives a
 * picker without a form through a fake window system, changing the fake window's date and sending
 * the notification itself. A counter on OnChange tells the user's changes from the program's.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/DateUtils.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/stdctrls/tests/FakeWindowSystem.h"
#include "platform/testing/Driver.h"

namespace {

struct Counter : TObject {
    int Changes = 0;
    void Changed(TObject*) { ++Changes; }
};

struct PickerForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        // FormatSettings is global and tests write to it, so it is put back in TearDown. The
        // English settings fix the day and month names the expected texts spell out.
        Saved = FormatSettings;
        FormatSettings = TFormatSettings::English();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 320, 200);
        Picker = new TDateTimePicker(Form);
        Picker->SetBounds(10, 10, 220, 24);
        Picker->SetParent(Form);
        Picker->OnChange = TNotifyEvent(&Events, &Counter::Changed);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
        FormatSettings = Saved;
    }
    // The text the native picker shows.
    String Shown() { return WindowSystem().GetText(Picker->WindowHandle()); }
    TFormatSettings Saved;
    TForm* Form = nullptr;
    TDateTimePicker* Picker = nullptr;
    Counter Events;
};

}  // namespace

TEST_F(PickerForm, ShowsTheLongDateAndKeepsTheTime)
{
    const TDateTime day = EncodeDate(2026, 12, 10);
    Picker->SetDateFormat(dfLong);
    Picker->SetDateTime(day + 0.75);
    EXPECT_EQ(Shown(), String("Thursday, December 10, 2026"));
    EXPECT_EQ(Shown(), FormatDateTime(FormatSettings.LongDateFormat, day));
    // The 0.2 is dropped and the 0.75 set before stays, giving January 5 at 18:00.
    Picker->SetDate(EncodeDate(2027, 1, 5) + 0.2);
    EXPECT_EQ(Picker->Date(), EncodeDate(2027, 1, 5));
    EXPECT_DOUBLE_EQ(Picker->DateTime(), EncodeDate(2027, 1, 5) + 0.75);
    EXPECT_EQ(Events.Changes, 0);   // the program's changes are not reported
}

TEST_F(PickerForm, ADayTooFarForItsTimeKeepsItsDay)
{
    // Beyond 2^52 days a day's number has no room for a time; near it, a late time would round
    // the day up.
    for (const TDateTime day : {1e15, -1e15, 1e16, 4503599627370495.0}) {
        // Gives the picker a late time first. At 1e15 doubles lie 0.125 apart, so day + 0.99 would
        // round to the next day.
        Picker->SetDateTime(0.99);
        Picker->SetDate(day);
        EXPECT_EQ(Picker->Date(), day) << day;
    }
}

TEST_F(PickerForm, ShortDateWithTheSettingsSeparator)
{
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    // A slash in the format stands for this separator, hence the dots in the text.
    FormatSettings.DateSeparator = u'.';
    Picker->SetDate(EncodeDate(2026, 3, 7));
    EXPECT_EQ(Shown(), String("07.03.2026"));
}

TEST_F(PickerForm, UserStepIsReportedWithTheTimeKept)
{
    Picker->SetDateFormat(dfLong);
    Picker->SetDateTime(EncodeDate(2026, 12, 10) + 0.5);
    Picker->SetFocus();
    TestProcess();
    TestPressKey(Picker, VK_UP);
    EXPECT_EQ(Events.Changes, 1);
    EXPECT_EQ(Picker->Date(), EncodeDate(2026, 12, 11));   // the day name steps by a day
    EXPECT_DOUBLE_EQ(Picker->DateTime() - Picker->Date(), 0.5);
}

TEST(PickerWindow, FormatAndNotificationThroughTheWindowSystem)
{
    RegisterStdControlClasses();
    // Declared before the picker, so it is destroyed after it.
    FakeWindows fake;
    std::unique_ptr<TDateTimePicker> picker(new TDateTimePicker(nullptr));
    SetEnumProp(picker.get(), "DateFormat", "dfLong");
    picker->SetDateTime(-10.25);   // 1899-12-20 06:00
    picker->HandleNeeded();
    TFakeWindow* w = TFakeWindowSystem::Of(picker->WindowHandle());
    EXPECT_EQ(w->DateFormat, FormatSettings.LongDateFormat);
    // The day is cut toward zero: -10.25 is day -10 at 06:00, not day -11.
    EXPECT_EQ(w->Date, -10.0);
    Counter events;
    picker->OnChange = TNotifyEvent(&events, &Counter::Changed);
    w->Date = -3;
    TNMHdr header{picker.get(), 0, DTN_DATETIMECHANGE};
    picker->Perform(CN_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&header));
    EXPECT_EQ(events.Changes, 1);
    // Before day zero the time is subtracted from the day; adding 0.25 would give -2.75, which is
    // day -2 at 18:00.
    EXPECT_DOUBLE_EQ(picker->DateTime(), -3.25);
    picker->SetDateFormat(dfShort);
    EXPECT_EQ(w->DateFormat, FormatSettings.ShortDateFormat);
}
