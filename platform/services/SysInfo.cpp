/*
 * Answers system queries from three sources: fixed values, the back end's screen rectangles and
 * the desktop settings. Version queries all read the defaults of TOSVersionInfoEx, so they agree
 * with each other. Setting changes go through WriteSetting, and ending the session goes to a
 * registered manager. Screen and work-area queries throw when no back end is registered.
 */
#include "platform/services/SysInfo.h"

#include "platform/graphics/DesktopSettings.h"
#include "platform/graphics/GdiApi.h"
#include "platform/services/ServicesBackend.h"

bool GetVersionEx(TOSVersionInfoEx& info)
{
    // Replaces whatever the caller had put in the structure.
    info = TOSVersionInfoEx();
    return true;
}

Integer Win32Platform() { return Integer(TOSVersionInfoEx().dwPlatformId); }
Integer Win32MajorVersion() { return Integer(TOSVersionInfoEx().dwMajorVersion); }
Integer Win32MinorVersion() { return Integer(TOSVersionInfoEx().dwMinorVersion); }
Integer Win32BuildNumber() { return Integer(TOSVersionInfoEx().dwBuildNumber); }

bool CheckWin32Version(Integer major, Integer minor)
{
    // The minor number counts only when the majors are equal: version 6.0 satisfies a request for
    // 5.1 but not one for 6.1.
    return Win32MajorVersion() > major || (Win32MajorVersion() == major && Win32MinorVersion() >= minor);
}

bool IsThemeActive() { return false; }
bool IsAppThemed() { return false; }
bool ThemeServicesAvailable() { return false; }

Integer GetSystemMetrics(Integer index)
{
    switch (index) {
    // The virtual screen and a maximized window are given the primary screen's size.
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: case SM_CXMAXIMIZED:
        return ServicesBackend().ScreenRect().Width();
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: case SM_CYMAXIMIZED:
        return ServicesBackend().ScreenRect().Height();
    case SM_CXFULLSCREEN:
        return ServicesBackend().WorkArea().Width();
    case SM_CYFULLSCREEN:
        // The work area less one caption: a height of 1040 gives 1021.
        return ServicesBackend().WorkArea().Height() - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB:
    case SM_CYVSCROLL: case SM_CXHSCROLL:
        return ScrollBarSize;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER:
    case SM_MOUSEWHEELPRESENT: case SM_CMONITORS:
        return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: case SM_CYMENUSIZE: case SM_CXMENUSIZE: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 12;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    // The width setting serves both directions, as does the drag width below.
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return DesktopSettings().DoubleClickWidth;
    case SM_CXDRAG: case SM_CYDRAG: return DesktopSettings().DragWidth;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    // An unknown index also gives 0, so callers cannot tell it from a real zero.
    default:   // SM_SWAPBUTTON, SM_SERVERR2, SM_REMOTESESSION, virtual-screen origin, unknown
        return 0;
    }
}

namespace {

// Hands the desktop its settings with one of them changed.
template <class T>
bool WriteSetting(T TDesktopSettings::*setting, T value)
{
    // Starts from a copy of the current settings, so the other fields are written back as they
    // were read.
    TDesktopSettings settings = DesktopSettings();
    settings.*setting = value;
    return WriteDesktopSettings(settings);
}

}  // namespace

// The action decides what `value` must point to: a TRect for the work area, an ANIMATIONINFO for
// the animation, an Integer for the other queries. It is written without a null test. The set
// actions take their new value from `param` and ignore `value`.
bool SystemParametersInfo(Cardinal action, Cardinal param, void* value, Cardinal)
{
    const TDesktopSettings desktop = DesktopSettings();
    // Switches pass through Integer too, so the caller reads 0 or 1 and must provide a full
    // Integer.
    auto answer = [value](Integer v) {
        *static_cast<Integer*>(value) = v;
        return true;
    };
    switch (action) {
    case SPI_GETWORKAREA: *static_cast<TRect*>(value) = ServicesBackend().WorkArea(); return true;
    case SPI_GETSCREENSAVETIMEOUT: return answer(desktop.ScreenSaveTimeout);
    case SPI_GETSCREENSAVEACTIVE: return answer(desktop.ScreenSaveActive);
    case SPI_GETFONTSMOOTHING: return answer(desktop.FontSmoothing);
    case SPI_GETBEEP: return answer(desktop.WarningBeep);
    case SPI_GETKEYBOARDDELAY: return answer(desktop.KeyboardDelay);
    case SPI_GETKEYBOARDSPEED: return answer(desktop.KeyboardSpeed);
    case SPI_GETWHEELSCROLLLINES: return answer(desktop.WheelScrollLines);
    case SPI_GETSNAPTODEFBUTTON: return answer(0);
    case SPI_GETDRAGFULLWINDOWS: return answer(1);
    // Only this field is written; the rest of the caller's structure stays as it was.
    case SPI_GETANIMATION: static_cast<ANIMATIONINFO*>(value)->iMinAnimate = 0; return true;
    case SPI_SETSCREENSAVEACTIVE: return WriteSetting(&TDesktopSettings::ScreenSaveActive, param != 0);
    case SPI_SETFONTSMOOTHING: return WriteSetting(&TDesktopSettings::FontSmoothing, param != 0);
    case SPI_SETBEEP: return WriteSetting(&TDesktopSettings::WarningBeep, param != 0);
    case SPI_SETKEYBOARDDELAY: return WriteSetting(&TDesktopSettings::KeyboardDelay, static_cast<Integer>(param));
    case SPI_SETKEYBOARDSPEED: return WriteSetting(&TDesktopSettings::KeyboardSpeed, static_cast<Integer>(param));
    // An unknown action leaves `value` unwritten, so callers must check the result before reading
    // it.
    default: return false;
    }
}

Cardinal GetDoubleClickTime() { return DesktopSettings().DoubleClickTime; }

namespace {
TSessionManager* gSessionManager = nullptr;
}

void RegisterSessionManager(TSessionManager* manager) { gSessionManager = manager; }

// Without a manager the answer is false and nothing is ended; otherwise the manager's own answer
// is passed on.
bool EndDesktopSession(TSessionEnd how) { return gSessionManager && gSessionManager->End(how); }
