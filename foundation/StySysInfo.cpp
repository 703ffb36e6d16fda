// System facts, the processor's identification and the small routines beside them.
#include "foundation/StySysInfo.h"
#include "foundation/StySysIn.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/rtl/Threads.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/services/SysInfo.h"

// Answers questions about the machine and publishes the answers as named properties. The two
// StaticClass functions build the property tables: one reads the processor record held by
// TStyCPUInfoObject, the other calls the getters of TStySysInfo. The processor is identified once,
// when TStySysInfo creates its TStyCPUInfoObject; the getters ask the system anew on each read.
// Many properties take a do-nothing setter, while the lock keys and the desktop settings compare a
// new value with the current one and write only a difference. Routines for fonts, message
// processing, line breaks and the clipboard stand at the end.
TClass TStyCPUInfoObject::StaticClass()
{
    // Built on the first call and kept for the life of the program, so each call returns the same
    // address. The null argument stands where TStySysInfo passes NewComponent: no creating
    // function is given for this class.
    static const TMetaClass meta("TStyCPUInfoObject", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        using C = TStyCPUInfoObject;
        // Turns a reader of the plain TStyCPUInfo record into a reader of the object by going
        // through Info(), so the flags need no getter method of their own.
        auto shown = [](auto get) { return [get](C* c) { return get(c->Info()); }; };
        // Takes a value of whatever type the property has and drops it. Assigning such a property
        // is accepted but changes nothing.
        auto none = [](C*, auto) {};
        // The published names are strings of their own and do not follow the field names:
        // "GlobalPaging" reads GlobalPagingExtension, for example. Renaming a field leaves them
        // alone; changing a string changes the name under which the property is found.
        TPublished<C>(&m)
            .Property("IDString", &C::IDString, none)
            .Property("CPUName", &C::CPUName, none)
            .Property("Stepping", &C::Stepping, none)
            .Property("Model", &C::Model, none)
            .Property("Family", &C::Family, none)
            .Property("FPU", shown([](const TStyCPUInfo& i) { return i.FPU; }), none)
            .Property("VirtualModeExtensions", shown([](const TStyCPUInfo& i) { return i.VirtualModeExtensions; }), none)
            .Property("DebuggingExtensions", shown([](const TStyCPUInfo& i) { return i.DebuggingExtensions; }), none)
            .Property("PageSizeExtensions", shown([](const TStyCPUInfo& i) { return i.PageSizeExtensions; }), none)
            .Property("TimeStampCoutner", shown([](const TStyCPUInfo& i) { return i.TimeStampCounter; }), none)
            .Property("K86_ModelSpecificRegisters",
                      shown([](const TStyCPUInfo& i) { return i.K86ModelSpecificRegisters; }), none)
            .Property("MachineCheckException", shown([](const TStyCPUInfo& i) { return i.MachineCheckException; }), none)
            .Property("CMP_XCHG_8B", shown([](const TStyCPUInfo& i) { return i.CMPXCHG8B; }), none)
            .Property("APIC", shown([](const TStyCPUInfo& i) { return i.APIC; }), none)
            .Property("MemoryTypeRangeRegisters",
                      shown([](const TStyCPUInfo& i) { return i.MemoryTypeRangeRegisters; }), none)
            .Property("GlobalPaging", shown([](const TStyCPUInfo& i) { return i.GlobalPagingExtension; }), none)
            .Property("Cond_MOVE_Instruct", shown([](const TStyCPUInfo& i) { return i.ConditionalMoveInstruction; }), none)
            .Property("MMX", shown([](const TStyCPUInfo& i) { return i.MMX; }), none)
            .Property("SysCallAndSysRet", shown([](const TStyCPUInfo& i) { return i.SYSCALLandSYSRET; }), none)
            .Property("FPCond_MOVE_Instruct",
                      shown([](const TStyCPUInfo& i) { return i.FPConditionalMoveInstruction; }), none)
            .Property("AMD3DNow", shown([](const TStyCPUInfo& i) { return i.AMD3DNow; }), none)
            .Property("ExistCPUInfo", &C::ExistCPUInfo, none);
    });
    return &meta;
}

// Describes the component for lookup by name. Unlike the processor class it passes a creating
// function, so an instance can be made from the description alone.
TClass TStySysInfo::StaticClass()
{
    static const TMetaClass meta(
        "TStySysInfo", TStyCustomComponent::StaticClass(), NewComponent<TStySysInfo>, [](TMetaClass& m) {
            using C = TStySysInfo;
            auto none = [](C*, auto) {};
            // Kept in a variable because the entries are added in three steps: the fixed list, the
            // loop over the locale names, and the properties that hand out objects.
            TPublished<C> p(&m);
            // The machine's facts and settings, shown: a description holds none of them, so that a
            // form writes the same description on any machine and at any time, and reading one
            // would change nothing.
            p.Property("About", &C::About, &C::SetAbout).Stored(false)
                .Property("CurrentUser", &C::CurrentUser, none).Stored(false)
                .Property("RegisteredCompany", &C::RegisteredCompany, none).Stored(false)
                .Property("RegisteredOwner", &C::RegisteredOwner, none).Stored(false)
                .Property("VersionWIN", &C::VersionWIN, none).Stored(false)
                .Property("WinPath", &C::WinPath, none).Stored(false)
                .Property("WinSysPath", &C::WinSysPath, none).Stored(false)
                .Property("TempPath", &C::TempPath, none).Stored(false)
                .Property("Computername", &C::Computername, none).Stored(false)
                .Property("ProcessorType", &C::ProcessorType, none).Stored(false)
                .Property("Platform", &C::Platform, none).Stored(false)
                .Property("TimeZone", &C::TimeZone, none).Stored(false)
                .Property("DefaultLanguageString", &C::DefaultLanguageString, none).Stored(false)
                .Property("FreeGdiRes", &C::FreeGdiRes, none).Stored(false)
                .Property("FreeUsrRes", &C::FreeUsrRes, none).Stored(false)
                .Property("FreeSysRes", &C::FreeSysRes, none).Stored(false)
                .Property("MemoryLoaded", &C::MemoryLoaded, none).Stored(false)
                .Property("BuildNumber", &C::BuildNumber, none).Stored(false)
                .Property("ScreenSaverDelay", &C::ScreenSaverDelay, none).Stored(false)
                .Property("DefaultLanguageID", &C::DefaultLanguageID, none).Stored(false)
                .Property("TimeZoneDiff", &C::TimeZoneDiff, none).Stored(false)
                .Property("ScreenWidth", &C::ScreenWidth, none).Stored(false)
                .Property("ScreenHeight", &C::ScreenHeight, none).Stored(false)
                .Property("ScreenPPi", &C::ScreenPPi, none).Stored(false)
                .Property("MemPhysTotal", &C::MemPhysTotal, none).Stored(false)
                .Property("MemPhysFree", &C::MemPhysFree, none).Stored(false)
                .Property("MemVirtTotal", &C::MemVirtTotal, none).Stored(false)
                .Property("MemVirtFree", &C::MemVirtFree, none).Stored(false)
                .Property("MemPageTotal", &C::MemPageTotal, none).Stored(false)
                .Property("MemPageFree", &C::MemPageFree, none).Stored(false)
                .Property("MemVirtExtended", &C::MemVirtExtended, none).Stored(false)
                .Property("ProcessorNumber", &C::ProcessorNumber, none).Stored(false)
                .Property("ColorDepth", &C::ColorDepth, none).Stored(false)
                .Property("PlusAvailable", &C::PlusAvailable, none).Stored(false)
                .Property("NumLockState", &C::NumLockState, &C::SetNumLockState).Stored(false)
                .Property("CapsLockState", &C::CapsLockState, &C::SetCapsLockState).Stored(false)
                .Property("ScrollLockState", &C::ScrollLockState, &C::SetScrollLockState).Stored(false)
                .Property("WindowAnimation", &C::WindowAnimation, &C::SetWindowAnimation).Stored(false)
                .Property("WarningBeep", &C::WarningBeep, &C::SetWarningBeep).Stored(false)
                .Property("ScreenSaveActive", &C::ScreenSaveActive, &C::SetScreenSaveActive).Stored(false)
                .Property("FontSmoothing", &C::FontSmoothing, &C::SetFontSmoothing).Stored(false)
                .Property("DragFullWindows", &C::DragFullWindows, &C::SetDragFullWindows).Stored(false)
                .Property("SnapToDefaultButton", &C::SnapToDefaultButton, &C::SetSnapToDefaultButton).Stored(false)
                .Property("KeyboardDelay", &C::KeyboardDelay, &C::SetKeyboardDelay).Stored(false)
                .Property("KeyboardSpeed", &C::KeyboardSpeed, &C::SetKeyboardSpeed).Stored(false);
            // The position in this table is the selector: entry i is read with TStyLocaleValue i,
            // so entry 14, "LocaleDateSeparator", reads value 14. The 28 names must stay in the
            // order of the enumeration and reach up to lvShortTimeFormat (27); a name added or
            // moved on one side only would publish the wrong value or read past the end of the
            // table.
            static const char* const locale[] = {
                "LocaleCalendarType", "LocaleCurrencyDigits", "LocaleICurrency", "LocaleDigits",
                "LocaleFirstDayOfWeek", "LocaleFirstWeekOfYear", "LocaleZero", "LocaleMeasureSystem",
                "LocaleNegativeCurrencyFormat", "LocaleNegativeNumberFormat", "LocaleTime", "LocaleMorningSymbol",
                "LocaleAfternoonSymbol", "LocaleCurrencySymbol", "LocaleDateSeparator", "LocaleDecimalSeparator",
                "LocaleNumericGrouping", "LocaleListSeparator", "LocaleLongDateFormat",
                "LocaleMonthDecimalSeparator", "LocaleCurrencyGrouping", "LocaleThousandSeparator",
                "LocaleNegativeSign", "LocalePositiveSign", "LocaleShortDateFormat", "LocaleThousand",
                "LocaleTimeSeparator", "LocaleShortTimeFormat"};
            // the locale is the user's: a program does not change it
            for (int i = 0; i <= lvShortTimeFormat; ++i)
                p.Property(locale[i], [i](C* c) { return c->LocaleValue(static_cast<TStyLocaleValue>(i)); }, none).Stored(false);
            // These getters return references to objects the component keeps, so the property
            // hands out their address and not a copy.
            p.Property("Environment", [](C* c) { return &c->Environment(); }, none).Stored(false)
                .Property("AllFonts", [](C* c) { return &c->AllFonts(); }, none).Stored(false)
                .Property("AllPrinters", [](C* c) { return &c->AllPrinters(); }, none).Stored(false)
                // Each read makes a file.
                .Property("TempFileName", &C::TempFileName, none).Stored(false)
                .Property("ProcessorInfo", [](C* c) { return &c->ProcessorInfo(); }, none).Stored(false);
        });
    return &meta;
}

// ---- processor

bool ReadCPUInfo(TStyCPUInfo& Info)
{
    // Cleared first, so that facts which are not read below, and all of them on failure, keep
    // their defaults and not the values of an earlier call.
    Info = TStyCPUInfo{};
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0 gives the vendor text. __get_cpuid returns 0 when the processor does not offer the
    // leaf, and the record then stays cleared.
    if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
    // Twelve characters and the closing zero. The registers hold the text in the order b, d, c:
    // "Auth", "enti", "cAMD" make "AuthenticAMD".
    char vendor[13] = {};
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    Info.IDString = vendor;
    // Leaf 1 overwrites all four registers: a now holds the signature, d the feature flags.
    __get_cpuid(1, &a, &b, &c, &d);
    // Three neighbouring fields of four bits, so each is 0 to 15. A signature ending in 0xF4A
    // gives stepping 10, model 4 and family 15.
    Info.Stepping = a & 0xF;
    Info.Model = (a >> 4) & 0xF;
    Info.Family = (a >> 8) & 0xF;
    // Captures d by reference and so tests whatever d holds at the moment of the call. All uses
    // must come before the next __get_cpuid, which loads d with the flags of another leaf.
    auto bit = [&](int n) { return ((d >> n) & 1) != 0; };
    Info.FPU = bit(0);
    Info.VirtualModeExtensions = bit(1);
    Info.DebuggingExtensions = bit(2);
    Info.PageSizeExtensions = bit(3);
    Info.TimeStampCounter = bit(4);
    Info.K86ModelSpecificRegisters = bit(5);
    Info.MachineCheckException = bit(7);
    Info.CMPXCHG8B = bit(8);
    Info.APIC = bit(9);
    Info.MemoryTypeRangeRegisters = bit(12);
    Info.GlobalPagingExtension = bit(13);
    Info.ConditionalMoveInstruction = bit(15);
    Info.MMX = bit(23);
    // The extended facts and the brand text are read for one vendor only.
    if (Info.IDString == "AuthenticAMD" && __get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000001) {
        // Leaf 0x80000000 returned the highest extended leaf in a. It is saved here because the
        // next call overwrites a, and the brand text below still depends on it.
        const unsigned highest = a;
        __get_cpuid(0x80000001, &a, &b, &c, &d);
        // In this leaf d has a different layout from leaf 1, so the bits are taken directly and
        // not through the numbers used above.
        Info.SYSCALLandSYSRET = (d >> 11) & 1;
        Info.FPConditionalMoveInstruction = (d >> 16) & 1;
        Info.AMD3DNow = (d >> 31) & 1;
        // The brand text takes the three leaves 0x80000002 to 0x80000004. If the highest leaf is
        // lower, CPUName stays empty.
        if (highest >= 0x80000004) {
            // Three leaves of 16 bytes make 48, and the extra byte keeps the text closed by a zero
            // even when all 48 are used.
            char brand[49] = {};
            // Each leaf supplies 16 characters in the order a, b, c, d. Leaf index 2 fills bytes
            // 32 to 47, which leaves the closing zero at 48 untouched.
            for (unsigned leaf = 0; leaf < 3; ++leaf) {
                __get_cpuid(0x80000002 + leaf, &a, &b, &c, &d);
                std::memcpy(brand + 16 * leaf, &a, 4);
                std::memcpy(brand + 16 * leaf + 4, &b, 4);
                std::memcpy(brand + 16 * leaf + 8, &c, 4);
                std::memcpy(brand + 16 * leaf + 12, &d, 4);
            }
            Info.CPUName = brand;
        }
    }
    return true;
#else
    // On other processors the vendor is taken from the text the kernel provides. Only IDString is
    // filled; the flags and numbers keep their defaults. If the file cannot be opened, the loop
    // never runs and the result is false.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        // Lines without a colon, such as the empty ones between processors, carry no key and are
        // skipped. Only the first colon divides, so a value may hold more of them.
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        // Removes the single space that follows the colon; the blanks and tabs before the colon
        // were taken off the key above.
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (key == "vendor_id" || key == "CPU implementer") {
            // Cut to 12 characters, the length of the vendor text in the other branch. With
            // several processors listed, the last matching line decides.
            Info.IDString = value.substr(0, 12);
            any = true;
        }
    }
    return any;
#endif
}

// The only place that fills FInfo. FExists keeps the result, so a reader can tell a record of
// defaults from one that was really read.
TStyCPUInfoObject::TStyCPUInfoObject(TPersistent* AOwner) : TStyObject(AOwner) { FExists = ReadCPUInfo(FInfo); }

// ---- the component

TStySysInfo::TStySysInfo(TComponent* AOwner)
    : TStyCustomComponent(AOwner), FCPUInfo(std::make_unique<TStyCPUInfoObject>(this))
{
}

TStySysInfo::~TStySysInfo() = default;

// Puts a space before the sign: 37 becomes "37 %".
String TStySysInfo::Percent(Integer Value) { return IntToStr(Value) + " %"; }

String TStySysInfo::CurrentUser() const { return UserName(); }
String TStySysInfo::RegisteredCompany() const { return RegisteredOrganization(); }
// The leading :: is needed here and in the other getters named like the function they call.
// Without it the name would find the member itself, which would call itself without end.
String TStySysInfo::RegisteredOwner() const { return ::RegisteredOwner(); }
String TStySysInfo::VersionWIN() const { return GetOSVersionText(); }
String TStySysInfo::WinPath() const { return WindowsFolder(); }
String TStySysInfo::WinSysPath() const { return SystemFolder(); }
// TempFolder gives the path without a trailing separator, so one is added: "/tmp" becomes "/tmp/"
// and a file name can be appended directly.
String TStySysInfo::TempPath() const { return TempFolder() + "/"; }
String TStySysInfo::Computername() const { return ComputerName(); }
String TStySysInfo::Platform() const { return GetOSName(); }
String TStySysInfo::TimeZone() const { return TimeZoneName(); }
// Empty when the locale names no language (the C locale).
String TStySysInfo::DefaultLanguageString() const { return GetLocaleStr(LOCALE_SYSTEM_DEFAULT, LOCALE_SLANGUAGE, ""); }
String TStySysInfo::MemoryLoaded() const { return Percent(static_cast<Integer>(MemoryLoad())); }
// Keeps the low 16 bits only: 0x0A002710 gives 0x2710, which is 10000.
Integer TStySysInfo::BuildNumber() const { return ::BuildNumber() & 0xFFFF; }

// Whole minutes only. The seconds are fetched because ScreenSaverTimeout returns both parts, and
// are then dropped, so a delay of 0 minutes and 45 seconds reads as 0.
Integer TStySysInfo::ScreenSaverDelay() const
{
    Integer minutes = 0, seconds = 0;
    ScreenSaverTimeout(minutes, seconds);
    return minutes;
}

Integer TStySysInfo::DefaultLanguageID() const { return static_cast<Integer>(SystemLanguageID()); }
Integer TStySysInfo::TimeZoneDiff() const { return TimeZoneBias(); }
Integer TStySysInfo::ProcessorNumber() const { return ProcessorCount(); }

String TStySysInfo::ProcessorType() const { return ProcessorName(static_cast<Integer>(::ProcessorType())); }

// Screen may be null, for instance when no forms are in use; width and height are then 0 and the
// resolution below is 96, so that a caller may still divide by it.
Integer TStySysInfo::ScreenWidth() const { return Screen ? Screen->Width() : 0; }
Integer TStySysInfo::ScreenHeight() const { return Screen ? Screen->Height() : 0; }
Integer TStySysInfo::ScreenPPi() const { return Screen ? Screen->PixelsPerInch() : 96; }
Integer TStySysInfo::ColorDepth() const { return ::ColorDepth(); }
// The memory getters from here to MemVirtExtended turn bytes into units of 1024 bytes and drop the
// remainder: 8589934592 bytes read as 8388608.
Int64 TStySysInfo::MemPhysTotal() const { return static_cast<Int64>(TotalPhysicalMemory() / 1024); }
Int64 TStySysInfo::MemPhysFree() const { return static_cast<Int64>(AvailPhysicalMemory() / 1024); }
Int64 TStySysInfo::MemVirtTotal() const { return static_cast<Int64>(TotalVirtualMemory() / 1024); }
Int64 TStySysInfo::MemVirtFree() const { return static_cast<Int64>(AvailVirtualMemory() / 1024); }
Int64 TStySysInfo::MemPageTotal() const { return static_cast<Int64>(TotalPageFile() / 1024); }
Int64 TStySysInfo::MemPageFree() const { return static_cast<Int64>(AvailPageFile() / 1024); }
Int64 TStySysInfo::MemVirtExtended() const { return static_cast<Int64>(AvailExtendedVirtual() / 1024); }
bool TStySysInfo::NumLockState() const { return NumLockOn(); }
bool TStySysInfo::CapsLockState() const { return CapsLockOn(); }
bool TStySysInfo::ScrollLockState() const { return ScrollLockOn(); }
void TStySysInfo::SetNumLockState(bool Value)
{
    // Reads the real state of the key first, so setting the state it already has writes nothing.
    // The other two lock keys follow the same pattern.
    if (Value != NumLockState()) WriteDesktopLockKey(TLockKey::NumLock, Value);
}
void TStySysInfo::SetCapsLockState(bool Value)
{
    if (Value != CapsLockState()) WriteDesktopLockKey(TLockKey::CapsLock, Value);
}
void TStySysInfo::SetScrollLockState(bool Value)
{
    if (Value != ScrollLockState()) WriteDesktopLockKey(TLockKey::ScrollLock, Value);
}

namespace {

Integer SystemParameter(Cardinal action)
{
    // Starts at 0, so if the call leaves the value untouched, a switch reads as off and a number
    // as 0.
    Integer value = 0;
    SystemParametersInfo(action, 0, &value);
    return value;
}

// Asks for the change to be kept in the user's profile and announced to running programs. The
// setters below and the wallpaper share it.
constexpr Cardinal UpdateProfileAndTell = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

// A new value of a setting goes to the system parameters; the current one calls nothing.
void WriteSystemParameter(Integer current, Cardinal action, Integer value)
{
    if (value != current) SystemParametersInfo(action, static_cast<Cardinal>(value), nullptr, UpdateProfileAndTell);
}

}  // namespace

bool TStySysInfo::WindowAnimation() const
{
    ANIMATIONINFO info;
    SystemParametersInfo(SPI_GETANIMATION, sizeof info, &info);
    return info.iMinAnimate != 0;
}

bool TStySysInfo::WarningBeep() const { return SystemParameter(SPI_GETBEEP) != 0; }
bool TStySysInfo::ScreenSaveActive() const { return SystemParameter(SPI_GETSCREENSAVEACTIVE) != 0; }
bool TStySysInfo::FontSmoothing() const { return FontSmoothingEnabled(); }
bool TStySysInfo::DragFullWindows() const { return SystemParameter(SPI_GETDRAGFULLWINDOWS) != 0; }
bool TStySysInfo::SnapToDefaultButton() const { return SystemParameter(SPI_GETSNAPTODEFBUTTON) != 0; }
Integer TStySysInfo::KeyboardDelay() const { return SystemParameter(SPI_GETKEYBOARDDELAY); }
Integer TStySysInfo::KeyboardSpeed() const { return SystemParameter(SPI_GETKEYBOARDSPEED); }

// Does its own comparison and does not use WriteSystemParameter, because this action takes a
// structure and its size where the others take the plain number.
void TStySysInfo::SetWindowAnimation(bool Value)
{
    if (Value == WindowAnimation()) return;
    ANIMATIONINFO info;
    info.iMinAnimate = Value;
    SystemParametersInfo(SPI_SETANIMATION, sizeof info, &info, UpdateProfileAndTell);
}

// Both sides of the comparison are bools widened to 0 or 1, so they match exactly when the setting
// already has the wanted state. The other switches written through WriteSystemParameter rely on
// the same.
void TStySysInfo::SetWarningBeep(bool Value) { WriteSystemParameter(WarningBeep(), SPI_SETBEEP, Value); }
void TStySysInfo::SetScreenSaveActive(bool Value)
{
    WriteSystemParameter(ScreenSaveActive(), SPI_SETSCREENSAVEACTIVE, Value);
}
void TStySysInfo::SetFontSmoothing(bool Value) { WriteSystemParameter(FontSmoothing(), SPI_SETFONTSMOOTHING, Value); }
void TStySysInfo::SetDragFullWindows(bool Value)
{
    WriteSystemParameter(DragFullWindows(), SPI_SETDRAGFULLWINDOWS, Value);
}
void TStySysInfo::SetSnapToDefaultButton(bool Value)
{
    WriteSystemParameter(SnapToDefaultButton(), SPI_SETSNAPTODEFBUTTON, Value);
}
void TStySysInfo::SetKeyboardDelay(Integer Value) { WriteSystemParameter(KeyboardDelay(), SPI_SETKEYBOARDDELAY, Value); }
void TStySysInfo::SetKeyboardSpeed(Integer Value) { WriteSystemParameter(KeyboardSpeed(), SPI_SETKEYBOARDSPEED, Value); }

bool TStySysInfo::SetDesktopWallpaper(const String& aBitmapPath)
{
    // A local copy, because the call takes a pointer to writable text. It must live until the call
    // returns.
    std::string path = aBitmapPath.ToUtf8();
    return SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, path.data(), UpdateProfileAndTell);
}

// The second argument is what the caller sees when the locale cannot give the value.
String TStySysInfo::LocaleValue(TStyLocaleValue Index) const { return GetLocaleValue(Index, "Hallo"); }

TRect TStySysInfo::GetWorkRect() const
{
    // Preset with the whole screen, so if the work area cannot be read and the rectangle stays
    // untouched, the caller still gets a usable one.
    TRect work = GetScreenRect();
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work);
    return work;
}

void TStySysInfo::GetDriveList(TStrings& aList) const { ::GetDriveList(aList); }

void TStySysInfo::GetDriveInfo(const String& aDrive, TStyDriveInfo& Info) const { ::GetDriveInfo(aDrive, Info); }

String TStySysInfo::GetDriveTypeString(Cardinal aType) const { return DriveTypeName(aType); }

// Rebuilds the list on every read, so newly installed fonts can appear. The returned list belongs
// to the component, and the next read clears it; a caller who wants to keep the names must copy
// them. Without a Screen it is empty.
TStrings& TStySysInfo::AllFonts()
{
    FFonts.Clear();
    if (Screen)
        for (const String& name : Screen->Fonts()) FFonts.Add(name);
    FFonts.SetSorted(true);
    return FFonts;
}

// Rebuilt on each read and owned by the component, in the same way as AllFonts.
TStrings& TStySysInfo::AllPrinters()
{
    FPrinters.Clear();
    for (const String& name : Printer().Printers()) FPrinters.Add(name);
    FPrinters.SetSorted(true);
    return FPrinters;
}

TStrings& TStySysInfo::Environment()
{
    GetEnvironmentList(FEnvironment);
    return FEnvironment;
}

String TStySysInfo::TempFileName() const { return ::TempFileName("tmp"); }

// Replaces each %NAME% whose variable is set and copies the rest. With HOME set to /home/u,
// "%HOME%/x" gives "/home/u/x". A plain "HOME" without percent signs is not looked up and gives an
// empty result.
String TStySysInfo::GetEnvironmentValue(const String& aEnvironmentString) const
{
    const std::string text = aEnvironmentString.ToUtf8();
    std::string out;
    bool expanded = false;
    for (size_t i = 0; i < text.size();) {
        // Searches for the closing sign only when this character opens a name. Without a closing
        // one, as in "100%", the sign is copied as ordinary text.
        const size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        // Requires at least one character between the signs, so "%%" is never looked up as an
        // empty name.
        if (end != std::string::npos && end > i + 1) {
            if (const char* value = std::getenv(text.substr(i + 1, end - i - 1).c_str())) {
                out += value;
                expanded = true;
                i = end + 1;
                continue;
            }
        }
        // Only one character is copied, even after a failed lookup, so the closing sign of an
        // unknown name can open the next one. With NOPE not set, "%NOPE%HOME%" becomes "%NOPE"
        // followed by the value of HOME.
        out += text[i++];
    }
    // An empty result means that no variable was replaced, even if the text itself was not empty.
    // A variable set to an empty text still counts as replaced.
    if (!expanded) return String();
    // The limit of 256 counts bytes of the UTF-8 text, after the replacements.
    return String(out.substr(0, 256));
}

bool TStySysInfo::SetEnvironmentValue(const String& aEnvironmentString, const String& aValue)
{
    // The 1 makes setenv replace an existing value. The change holds for this process and the
    // programs it starts later, and GetEnvironmentValue sees it at once. An empty name or one with
    // "=" in it is refused and gives false; an empty value sets the variable to an empty text and
    // does not remove it.
    return setenv(aEnvironmentString.ToUtf8().c_str(), aValue.ToUtf8().c_str(), 1) == 0;
}

// ---- small routines

bool IsTrueTypeFont(TCanvas& Canvas) { return (Canvas.GetTextMetrics().tmPitchAndFamily & 4) != 0; }

bool FontIsTrueType(TFont& Font)
{
    // Text metrics can only be asked of a canvas, so a bitmap of one pixel supplies one. The font
    // is assigned to that canvas, and the caller's font is only read.
    TBitmap screen(1, 1);
    screen.Canvas().Font().Assign(&Font);
    return IsTrueTypeFont(screen.Canvas());
}

void ProcessMessagesFor(Cardinal Milliseconds)
{
    // Zero means not a single pass, and without an Application there is nothing to process.
    if (Milliseconds == 0 || !Application) return;
    // The elapsed time is taken as an unsigned difference, which stays right when the tick counter
    // wraps: from 0xFFFFFFF0 to 0x10 is 32 milliseconds. The limit is tested only between passes,
    // so a long message handler can stretch the wait, and termination ends it early.
    const Cardinal start = GetTickCount();
    while (!Application->Terminated() && GetTickCount() - start <= Milliseconds) Application->ProcessMessages();
}

void NormalizeLineBreaks(const String& Text, String& Result)
{
    // Built apart from Result, which is assigned last, so Text and Result may be the same string.
    std::u16string out;
    const std::u16string_view s = Text.u16();
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // Supplies the missing first half of a pair: "a\nb" becomes "a\r\nb", while an existing
        // "\r\n" stays as it is. The test i > 0 also keeps s[i - 1] inside the text.
        if (i > 0 && c == u'\n' && s[i - 1] != u'\r') out += u'\r';
        out += c;
        // Supplies the missing second half, also when the "\r" is the last character: "a\r"
        // becomes "a\r\n". In "a\r\r\nb" only the first "\r" is completed, which makes two breaks.
        if (i > 0 && c == u'\r' && (i + 1 >= s.size() || s[i + 1] != u'\n')) out += u'\n';
    }
    Result = String(out);
}

void GetClipboardText(String& Text) { Text = Clipboard().AsText(); }

void SetClipboardText(const String& Text, bool Normalize)
{
    // Starts as a copy, so the text goes to the clipboard unchanged when Normalize is false.
    String text = Text;
    if (Normalize) NormalizeLineBreaks(Text, text);
    Clipboard().SetAsText(text);
}
