// System facts, the processor's identification and the small text routines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/StySysIn.h"
#include "foundation/StySysInfo.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/SystemFacts.h"

TEST(StySysInfoTests, LineBreaksAreMadePairs)
{
    struct Case {
        const char16_t* text;
        const char16_t* normalised;
    };
    const Case cases[] = {
        {u"a\nb", u"a\r\nb"},         {u"a\r\nb", u"a\r\nb"}, {u"a\rb", u"a\r\nb"},
        {u"\nfirst", u"\nfirst"},     {u"x\n\n", u"x\r\n\r\n"}, {u"", u""},
    };
    for (const Case& c : cases) {
        String result;
        NormalizeLineBreaks(String(std::u16string(c.text)), result);
        EXPECT_EQ(result, String(std::u16string(c.normalised))) << String(std::u16string(c.text)).ToUtf8();
    }
}

TEST(StySysInfoTests, ClipboardTextWithAndWithoutPairedLineBreaks)
{
    String text;
    SetClipboardText("crest\nheel", true);
    GetClipboardText(text);
    EXPECT_EQ(text, String("crest\r\nheel"));
    SetClipboardText("crest\nheel", false);
    GetClipboardText(text);
    EXPECT_EQ(text, String("crest\nheel"));
}

TEST(StySysInfoTests, EnvironmentReferencesAreExpanded)
{
    TStySysInfo info(nullptr);
    EXPECT_TRUE(info.SetEnvironmentValue("DORVANE_TEST_VALUE", "dam"));
    EXPECT_EQ(info.GetEnvironmentValue("the %DORVANE_TEST_VALUE% site"), String("the dam site"));
    EXPECT_EQ(info.GetEnvironmentValue("no references"), String(""));
    EXPECT_EQ(info.GetEnvironmentValue("%DORVANE_NOT_SET_ANYWHERE%"), String(""));
    bool listed = false;
    TStrings& env = info.Environment();
    for (Integer i = 0; i < env.Count(); ++i) listed = listed || env[i] == String("DORVANE_TEST_VALUE=dam");
    EXPECT_TRUE(listed);
}

TEST(StySysInfoTests, ProcessorFactsComeFromTheProcessor)
{
    TStySysInfo info(nullptr);
    const TStyCPUInfoObject& cpu = info.ProcessorInfo();
#if defined(__x86_64__)
    ASSERT_TRUE(cpu.ExistCPUInfo());
    EXPECT_EQ(cpu.IDString().Length(), 12);
    EXPECT_TRUE(cpu.FPU());   // every x86-64 processor has one
    if (cpu.IDString() != String("AuthenticAMD")) { EXPECT_EQ(cpu.CPUName(), String("")); }
#endif
#if defined(__x86_64__)
    EXPECT_EQ(info.ProcessorType(), String("8664"));   // a type without a name of its own
#endif
    EXPECT_GE(info.ProcessorNumber(), 1);
    EXPECT_GT(info.MemPhysTotal(), 0);
}

// The facts read from their sources: the locale of the program, the screen, the work area.
TEST(StySysInfoTests, FactsComeFromTheirSources)
{
    TStySysInfo info(nullptr);
    EXPECT_EQ(info.LocaleValue(lvDecimalSeparator), GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ""));
    EXPECT_EQ(info.LocaleValue(lvShortTimeFormat), GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, ""));
    EXPECT_EQ(info.KeyboardDelay(), 2);
    EXPECT_EQ(info.FreeGdiRes(), String("0 %"));
    EXPECT_FALSE(info.SetDesktopWallpaper("/tmp/picture.bmp"));
    EXPECT_EQ(info.GetDriveTypeString(DRIVE_FIXED), DriveTypeName(DRIVE_FIXED));
    TStringList drives;
    info.GetDriveList(drives);
    ASSERT_GT(drives.Count(), 0);
    TStyDriveInfo drive;
    info.GetDriveInfo(drives[0], drive);
    EXPECT_EQ(drive.ditype, DRIVE_FIXED);
    ProcessMessagesFor(0);   // returns at once
}

// An empty locale value reads empty, not as a made-up text: the French settings have no morning
// or afternoon symbol, and the C locale the tests run in names no language.
TEST(StySysInfoTests, EmptyLocaleValuesStayEmpty)
{
    const TFormatSettings saved = FormatSettings;
    struct Case {
        TFormatSettings settings;
        const char* name;
        const char* morning;
        const char* afternoon;
    };
    const Case cases[] = {{TFormatSettings::French(), "French", "", ""},
                          {TFormatSettings::English(), "English", "AM", "PM"}};
    TStySysInfo info(nullptr);
    for (const Case& c : cases) {
        FormatSettings = c.settings;
        EXPECT_EQ(info.LocaleValue(lvMorningSymbol), String(c.morning)) << c.name;
        EXPECT_EQ(info.LocaleValue(lvAfternoonSymbol), String(c.afternoon)) << c.name;
        EXPECT_EQ(info.LocaleValue(lvDecimalSeparator), String::FromChar(c.settings.DecimalSeparator)) << c.name;
    }
    FormatSettings = saved;
    // a locale without a language name gives none, not a made-up one
    EXPECT_EQ(info.DefaultLanguageString(), String(""));
}

namespace {
// A desktop whose keys repeat after a quarter second, 20 characters a second.
struct TQuickKeys : TDesktopSettingsSource {
    TDesktopSettings Read() override
    {
        TDesktopSettings settings;
        settings.KeyboardDelay = KeyboardDelayStep(250);
        settings.KeyboardSpeed = KeyboardSpeedStep(20);
        return settings;
    }
};
}  // namespace

TEST(StySysInfoTests, KeyboardRepeatIsTheDesktopsOwn)
{
    TQuickKeys quick;
    RegisterDesktopSettings(&quick);
    TStySysInfo info(nullptr);
    EXPECT_EQ(info.KeyboardDelay(), 0);
    EXPECT_EQ(info.KeyboardSpeed(), 20);   // 2.5 + 20 x 27.5 / 31 = 20.2 characters a second
    RegisterDesktopSettings(nullptr);
    EXPECT_EQ(info.KeyboardSpeed(), 26);
}

namespace {
// A desktop with smooth fonts and a five-minute screen saver that takes what a program writes
// and counts the writes.
struct TWillingDesktop : TDesktopSettingsSource {
    TDesktopSettings Settings;
    int Writes = 0;
    TWillingDesktop()
    {
        Settings.FontSmoothing = true;
        Settings.ScreenSaveActive = true;
        Settings.ScreenSaveTimeout = 330;
    }
    TDesktopSettings Read() override { return Settings; }
    bool Write(const TDesktopSettings& settings) override
    {
        ++Writes;
        Settings = settings;
        return true;
    }
};
}  // namespace

TEST(StySysInfoTests, DesktopSettingsAreReadAndWrittenThroughTheDesktop)
{
    TWillingDesktop desktop;
    RegisterDesktopSettings(&desktop);
    TStySysInfo info(nullptr);
    EXPECT_TRUE(info.FontSmoothing());
    EXPECT_TRUE(info.ScreenSaveActive());
    EXPECT_EQ(info.ScreenSaverDelay(), 5);   // 330 s: whole minutes
    EXPECT_TRUE(info.WarningBeep());
    // the current value calls nothing
    info.SetKeyboardSpeed(26);
    info.SetFontSmoothing(true);
    info.SetWarningBeep(true);
    EXPECT_EQ(desktop.Writes, 0);
    info.SetKeyboardSpeed(31);
    info.SetKeyboardDelay(0);
    info.SetFontSmoothing(false);
    info.SetWarningBeep(false);
    info.SetScreenSaveActive(false);
    EXPECT_EQ(desktop.Writes, 5);
    EXPECT_EQ(info.KeyboardSpeed(), 31);
    EXPECT_EQ(info.KeyboardDelay(), 0);
    EXPECT_FALSE(info.FontSmoothing());
    EXPECT_FALSE(info.WarningBeep());
    EXPECT_FALSE(info.ScreenSaveActive());
    // settings without a source on this desktop, and the wallpaper, stay as they are
    info.SetDragFullWindows(false);
    info.SetSnapToDefaultButton(true);
    info.SetWindowAnimation(true);
    EXPECT_FALSE(info.SetDesktopWallpaper("/tmp/picture.bmp"));
    EXPECT_TRUE(info.DragFullWindows());
    EXPECT_FALSE(info.SnapToDefaultButton());
    EXPECT_FALSE(info.WindowAnimation());
    EXPECT_EQ(desktop.Writes, 5);
    RegisterDesktopSettings(nullptr);
}

namespace {
// A keyboard whose Caps Lock is on and whose map gives the Scroll Lock no modifier: it tells and
// takes the Caps and Num Lock, and counts what it takes.
struct TLockKeyboard : TDesktopSettingsSource {
    bool Caps = true, Num = false;
    int Writes = 0;
    TDesktopSettings Read() override { return {}; }
    bool ReadLockKey(TLockKey key, bool& on) override
    {
        if (key == TLockKey::ScrollLock) return false;
        on = key == TLockKey::CapsLock ? Caps : Num;
        return true;
    }
    bool WriteLockKey(TLockKey key, bool on) override
    {
        if (key == TLockKey::ScrollLock) return false;
        ++Writes;
        (key == TLockKey::CapsLock ? Caps : Num) = on;
        return true;
    }
};
}  // namespace

TEST(StySysInfoTests, LockKeysAreTheDesktopKeyboardsAndWrittenThere)
{
    TLockKeyboard keyboard;
    RegisterDesktopSettings(&keyboard);
    TStySysInfo info(nullptr);
    EXPECT_TRUE(info.CapsLockState());
    EXPECT_FALSE(info.NumLockState());
    EXPECT_FALSE(info.ScrollLockState());   // not told: as the program saw the key, never pressed
    info.SetCapsLockState(true);   // the current state calls nothing
    info.SetNumLockState(false);
    EXPECT_EQ(keyboard.Writes, 0);
    info.SetCapsLockState(false);
    info.SetNumLockState(true);
    EXPECT_EQ(keyboard.Writes, 2);
    EXPECT_FALSE(info.CapsLockState());
    EXPECT_TRUE(info.NumLockState());
    info.SetScrollLockState(true);   // refused: stays off
    EXPECT_FALSE(info.ScrollLockState());
    RegisterDesktopSettings(nullptr);
}
