/*
 * Checks the Windows-style system queries, sound calls, keyboard scales, lock keys and session
 * end. Some tests expect the fixed classic answers; others register a small fake desktop, back end
 * or session manager and expect its values to come through the same calls. The registrations are
 * shared by the whole program and point to local objects, so a test has to withdraw its own before
 * it returns. Registering nullptr as the settings source brings the classic values back, which the
 * tests of those values depend on.
 */
#include <gtest/gtest.h>

#include "platform/backend/qt/QtServices.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/services/ServicesBackend.h"
#include "platform/services/Sound.h"
#include "platform/services/SysInfo.h"

TEST(SysInfo, AWindows10WorkstationWithoutThemes)
{
    TOSVersionInfoEx info;
    // Cleared first, so that the 10 below can only come from the call.
    info.dwMajorVersion = 0;
    ASSERT_TRUE(GetVersionEx(info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, Cardinal(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);
    EXPECT_EQ(Win32Platform(), 2);
    struct Case { Integer major, minor; bool atLeast; };
    // The major number decides before the minor one: 6.2 passes against 10.0 although 2 is greater
    // than 0, while 10.1 fails on the minor number.
    for (Case c : {Case{5, 1, true}, Case{6, 2, true}, Case{10, 0, true}, Case{10, 1, false}, Case{11, 0, false}})
        EXPECT_EQ(CheckWin32Version(c.major, c.minor), c.atLeast) << c.major << "." << c.minor;
    EXPECT_FALSE(IsThemeActive());
    EXPECT_FALSE(IsAppThemed());
    EXPECT_FALSE(ThemeServicesAvailable());
}

TEST(SysInfo, ClassicMetrics)
{
    struct Case { Integer index, value; };
    // The last case, 9999, is an index without a metric and must answer 0.
    for (Case c : {Case{SM_CXVSCROLL, 17}, Case{SM_CYHSCROLL, 17}, Case{SM_CXHSCROLL, 17}, Case{SM_CYVSCROLL, 17},
                   Case{SM_CXBORDER, 1}, Case{SM_CXEDGE, 2}, Case{SM_CXDOUBLECLK, 4}, Case{SM_CYDOUBLECLK, 4},
                   Case{SM_CXDRAG, 4}, Case{SM_CXSMICON, 16}, Case{SM_CXICON, 32}, Case{SM_SWAPBUTTON, 0},
                   Case{SM_REMOTESESSION, 0}, Case{SM_CMONITORS, 1}, Case{9999, 0}})
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    struct Parameter { Cardinal action; Integer value; };
    for (Parameter p : {Parameter{SPI_GETFONTSMOOTHING, 0}, Parameter{SPI_GETSCREENSAVETIMEOUT, 0},
                        Parameter{SPI_GETSCREENSAVEACTIVE, 0}, Parameter{SPI_GETSNAPTODEFBUTTON, 0},
                        Parameter{SPI_GETBEEP, 1}, Parameter{SPI_GETDRAGFULLWINDOWS, 1},
                        Parameter{SPI_GETKEYBOARDDELAY, 2}, Parameter{SPI_GETKEYBOARDSPEED, 26}}) {
        // None of the expected values is -1, so a call that reports success without writing is
        // noticed.
        Integer value = -1;
        EXPECT_TRUE(SystemParametersInfo(p.action, 0, &value)) << p.action;
        EXPECT_EQ(value, p.value) << p.action;
    }
    ANIMATIONINFO animation;
    // Set to the opposite of the expected answer, so the 0 must have been written by the call.
    animation.iMinAnimate = 1;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETANIMATION, sizeof animation, &animation));
    EXPECT_EQ(animation.iMinAnimate, 0);
    // A refused action must leave the caller's variable alone, hence a value that no answer would
    // give by chance.
    Integer untouched = 7;
    EXPECT_FALSE(SystemParametersInfo(0x0017, 0, &untouched));   // the keyboard delay's writer
    EXPECT_EQ(untouched, 7);
}

TEST(SysInfo, ScreenFactsComeFromTheToolkit)
{
    // Must come first: the screen and the work area are asked of the services back end in the next
    // lines.
    InitQtServices();
    TRect screen = ServicesBackend().ScreenRect();
    // Stops here on an empty screen, where the comparisons below could succeed with zeros on both
    // sides.
    ASSERT_GT(screen.Width(), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.Width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.Height());
    TRect work;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work));
    EXPECT_EQ(work, ServicesBackend().WorkArea());
}

TEST(Sound, NoDeviceAndNothingPlays)
{
    static const Byte wave[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_FALSE(sndPlaySound(wave, SND_MEMORY | SND_NODEFAULT | SND_ASYNC));
    // A null sound asks for playing to stop, which succeeds even without a device, unlike the
    // request to play above.
    EXPECT_TRUE(sndPlaySound(nullptr, SND_MEMORY));
}

namespace {
// A back end that only counts the bells.
class TBell : public TServicesBackend {
public:
    int Rings = 0;
    void ShowHelpPage(const String&) override {}
    void CloseHelp() override {}
    String HelpPage() override { return String(); }
    TRect ScreenRect() override { return {}; }
    TRect WorkArea() override { return {}; }
    void Beep() override { ++Rings; }
    void AcceptDroppedFiles(TWindowHandle*, bool) override {}
    void DropFiles(TWindowHandle*, const std::vector<String>&, TPoint) override {}
};
}  // namespace

TEST(Sound, MessageBeepRingsTheDesktopsBell)
{
    // The back end is asked for only if one is registered. It is kept so that tests running later
    // find the same one, whatever the order of the tests.
    TServicesBackend* saved = ServicesBackendRegistered() ? &ServicesBackend() : nullptr;
    TBell bell;
    RegisterServicesBackend(&bell);
    // The kind of beep makes no difference to the back end: both calls reach the same Beep, giving
    // two rings.
    EXPECT_TRUE(MessageBeep(0x30));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_EQ(bell.Rings, 2);
    RegisterServicesBackend(nullptr);
    EXPECT_TRUE(MessageBeep(0));   // no back end: silent
    RegisterServicesBackend(saved);
}

namespace {
// A desktop of a user who likes it fast.
struct TFastDesktop : TDesktopSettingsSource {
    // The values go by position: double-click time, caret blink time, keyboard delay, keyboard
    // speed and wheel lines. A change in the order of the settings' fields would mix them up here.
    TDesktopSettings Read() override { return {250, 200, 0, 31, 7}; }
};
}  // namespace

TEST(SysInfo, MouseCaretKeyboardAndWheelFollowTheDesktopsSettings)
{
    TFastDesktop fast;
    RegisterDesktopSettings(&fast);
    EXPECT_EQ(GetDoubleClickTime(), 250u);
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    struct Parameter { Cardinal action; Integer value; };
    for (Parameter p : {Parameter{SPI_GETKEYBOARDDELAY, 0}, Parameter{SPI_GETKEYBOARDSPEED, 31},
                        Parameter{SPI_GETWHEELSCROLLLINES, 7}}) {
        Integer value = -1;
        EXPECT_TRUE(SystemParametersInfo(p.action, 0, &value)) << p.action;
        EXPECT_EQ(value, p.value) << p.action;
    }
    RegisterDesktopSettings(nullptr);   // the classic desktop again
    // The classic times return at once, so the answers taken from the fast desktop have not been
    // kept.
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
}

namespace {
// A desktop with smooth fonts, a ten-minute screen saver, no bell and wide mouse distances, that
// notes what a program asks it to take and takes it when it is willing.
struct TOwnDesktop : TDesktopSettingsSource {
    // Fields that the constructor leaves alone keep their defaults; the keyboard speed of 26 read
    // in the writing test is one of them.
    TDesktopSettings Settings;
    bool Willing = false;
    int Writes = 0;
    TOwnDesktop()
    {
        Settings.FontSmoothing = true;
        Settings.ScreenSaveActive = true;
        Settings.ScreenSaveTimeout = 600;
        Settings.WarningBeep = false;
        Settings.DoubleClickWidth = 6;
        Settings.DragWidth = 10;
    }
    TDesktopSettings Read() override { return Settings; }
    // Gets the complete settings, not just the changed one. Refused writes are counted too, so a
    // test can tell a refusal by the desktop from a call that never reached it.
    bool Write(const TDesktopSettings& settings) override
    {
        ++Writes;
        if (Willing) Settings = settings;
        return Willing;
    }
};

// Reads one integer setting through the public call. A failed call is reported without ending the
// test, and -1 comes back if nothing was written.
Integer Parameter(Cardinal action)
{
    Integer value = -1;
    EXPECT_TRUE(SystemParametersInfo(action, 0, &value)) << action;
    return value;
}
}  // namespace

TEST(SysInfo, ScreenFontsScreenSaverBellAndMouseDistancesAreTheDesktops)
{
    TOwnDesktop desktop;
    RegisterDesktopSettings(&desktop);
    EXPECT_EQ(Parameter(SPI_GETFONTSMOOTHING), 1);
    EXPECT_EQ(Parameter(SPI_GETSCREENSAVEACTIVE), 1);
    EXPECT_EQ(Parameter(SPI_GETSCREENSAVETIMEOUT), 600);
    EXPECT_EQ(Parameter(SPI_GETBEEP), 0);
    // The desktop has one distance for each purpose, and it answers for both directions: 6 across
    // and down for the double click, 10 for the drag.
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 6);
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 6);
    EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 10);
    EXPECT_EQ(GetSystemMetrics(SM_CYDRAG), 10);
    RegisterDesktopSettings(nullptr);
}

TEST(SysInfo, WritingActionsHandTheDesktopItsSettingsWithOneChanged)
{
    TOwnDesktop desktop;
    RegisterDesktopSettings(&desktop);
    const Cardinal update = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
    // The request reaches the desktop, which counts it and says no; the caller gets that refusal,
    // and the speed still reads 26.
    EXPECT_FALSE(SystemParametersInfo(SPI_SETKEYBOARDSPEED, 31, nullptr, update));   // an unwilling desktop
    EXPECT_EQ(desktop.Writes, 1);
    EXPECT_EQ(Parameter(SPI_GETKEYBOARDSPEED), 26);
    desktop.Willing = true;
    struct Case { Cardinal set, get; Cardinal value; };
    // The bell goes from off to on, font smoothing and the screen saver from on to off, so these
    // writes cannot pass by leaving the setting as it was.
    for (Case c : {Case{SPI_SETKEYBOARDSPEED, SPI_GETKEYBOARDSPEED, 31}, Case{SPI_SETKEYBOARDDELAY, SPI_GETKEYBOARDDELAY, 0},
                   Case{SPI_SETBEEP, SPI_GETBEEP, 1}, Case{SPI_SETFONTSMOOTHING, SPI_GETFONTSMOOTHING, 0},
                   Case{SPI_SETSCREENSAVEACTIVE, SPI_GETSCREENSAVEACTIVE, 0}}) {
        EXPECT_TRUE(SystemParametersInfo(c.set, c.value, nullptr, update)) << c.set;
        EXPECT_EQ(Parameter(c.get), Integer(c.value)) << c.set;
    }
    EXPECT_EQ(desktop.Settings.ScreenSaveTimeout, 600);   // one setting changes at a time
    // settings without a source on this desktop, and the wallpaper, are written by nobody
    const int writes = desktop.Writes;
    ANIMATIONINFO animation;
    animation.iMinAnimate = 1;
    EXPECT_FALSE(SystemParametersInfo(SPI_SETANIMATION, sizeof animation, &animation, update));
    for (Cardinal set : {SPI_SETDRAGFULLWINDOWS, SPI_SETSNAPTODEFBUTTON})
        EXPECT_FALSE(SystemParametersInfo(set, 0, nullptr, update)) << set;
    EXPECT_FALSE(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, const_cast<char*>("/tmp/dam.bmp"), update));
    EXPECT_EQ(desktop.Writes, writes);
    RegisterDesktopSettings(nullptr);
    EXPECT_FALSE(SystemParametersInfo(SPI_SETBEEP, 0, nullptr, update));   // the classic desktop takes nothing
    EXPECT_EQ(Parameter(SPI_GETBEEP), 1);
}

TEST(SysInfo, KeyboardRepeatGoesOntoTheSettingsScales)
{
    // delay: 250 ms a step from 250 ms; speed: 31 steps from 2.5 to 30 characters a second
    struct Case { Integer ms, delay; double rate; Integer speed; };
    // A delay of 660 ms lies (660 - 250) / 250 = 1.64 steps up and goes to step 2. A rate of 16.25
    // gives (16.25 - 2.5) * 31 / 27.5 = 15.5 and goes to 16; 25.0 gives about 25.4 and goes to 25.
    // Values beyond either end, such as 0 or 5000 ms, take the end step.
    for (Case c : {Case{0, 0, 0.0, 0}, Case{250, 0, 2.5, 0}, Case{500, 1, 16.25, 16}, Case{660, 2, 25.0, 25},
                   Case{1000, 3, 30.0, 31}, Case{5000, 3, 99.0, 31}}) {
        EXPECT_EQ(KeyboardDelayStep(c.ms), c.delay) << c.ms;
        EXPECT_EQ(KeyboardSpeedStep(c.rate), c.speed) << c.rate;
    }
}

// Back from the scales: each step's delay and repeat interval fall on that step again.
TEST(SysInfo, KeyboardRepeatComesBackFromTheSettingsScales)
{
    for (Integer step = 0; step <= 3; ++step) EXPECT_EQ(KeyboardDelayStep(KeyboardDelayMilliseconds(step)), step);
    // The interval is in whole milliseconds, so the rate computed back is slightly off: step 31
    // gives 33 ms, or 30.3 a second, just above the top rate. It must still land on its own step.
    // The 1000.0 keeps the division from being cut to an integer.
    for (Integer step = 0; step <= 31; ++step)
        EXPECT_EQ(KeyboardSpeedStep(1000.0 / KeyboardRepeatInterval(step)), step) << step;
    // steps outside the scales at their ends; 16 repeats 16.7 characters a second
    struct Case { Integer step, milliseconds; };
    // Step 3 is 250 + 3 * 250 = 1000 ms; -1 counts as step 0 and 9 as step 3.
    for (Case c : {Case{-1, 250}, Case{0, 250}, Case{3, 1000}, Case{9, 1000}})
        EXPECT_EQ(KeyboardDelayMilliseconds(c.step), c.milliseconds) << c.step;
    // Step 0 is 1000 / 2.5 = 400 ms, and step 31 is 1000 / 30, rounded to 33 ms. Steps -1 and 40
    // are taken as 0 and 31.
    for (Case c : {Case{-1, 400}, Case{0, 400}, Case{16, 60}, Case{31, 33}, Case{40, 33}})
        EXPECT_EQ(KeyboardRepeatInterval(c.step), c.milliseconds) << c.step;
}

namespace {
// A keyboard whose Num Lock is on, taking what it is given.
struct TNumLockKeyboard : TDesktopSettingsSource {
    bool Num = true;
    TDesktopSettings Read() override { return {}; }
    // The result says whether the key is known, and the state goes into the reference. It is
    // filled in for other keys too, so a caller must look at the result first.
    bool ReadLockKey(TLockKey key, bool& on) override
    {
        on = Num;
        return key == TLockKey::NumLock;
    }
    // Refuses other keys before anything changes, so a failed write leaves Num Lock as it was.
    bool WriteLockKey(TLockKey key, bool on) override
    {
        if (key != TLockKey::NumLock) return false;
        Num = on;
        return true;
    }
};

struct TWillingSession : TSessionManager {
    std::vector<TSessionEnd> Asked;
    // Agrees to every request and keeps its kind, so the test can see what was passed on without
    // ending a session.
    bool End(TSessionEnd how) override
    {
        Asked.push_back(how);
        return true;
    }
};
}  // namespace

TEST(SysInfo, LockKeysAndTheSessionGoToWhatTheBackEndRegistered)
{
    bool on = false;
    // Starts without a source, where reading and writing a lock key must both fail.
    RegisterDesktopSettings(nullptr);
    EXPECT_FALSE(DesktopLockKey(TLockKey::NumLock, on));
    EXPECT_FALSE(WriteDesktopLockKey(TLockKey::NumLock, true));
    TNumLockKeyboard keyboard;
    RegisterDesktopSettings(&keyboard);
    EXPECT_TRUE(DesktopLockKey(TLockKey::NumLock, on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(WriteDesktopLockKey(TLockKey::NumLock, false));
    // Read again after the write: the change has to show through the registered keyboard, not
    // merely be reported as done.
    EXPECT_TRUE(DesktopLockKey(TLockKey::NumLock, on));
    EXPECT_FALSE(on);
    EXPECT_FALSE(WriteDesktopLockKey(TLockKey::CapsLock, true));
    RegisterDesktopSettings(nullptr);

    RegisterSessionManager(nullptr);
    EXPECT_FALSE(EndDesktopSession(TSessionEnd::LogOff));
    TWillingSession session;
    RegisterSessionManager(&session);
    EXPECT_TRUE(EndDesktopSession(TSessionEnd::Restart));
    // Only the restart is listed; the log-off asked for while no manager was registered is not
    // delivered later.
    EXPECT_EQ(session.Asked, std::vector<TSessionEnd>{TSessionEnd::Restart});
    RegisterSessionManager(nullptr);
}
