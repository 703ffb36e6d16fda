// System-information routines over the platform's facts.
#include "foundation/StySysIn.h"
#include "platform/rtl/RtlConsts.h"

#include <sys/stat.h>

#include "foundation/StyProcs.h"
#include "foundation/StyStrings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Messages.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DesktopSettings.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/services/SysInfo.h"

namespace {


// Answers questions about the system: version, memory, lock keys, drives, environment, registry
// entries, locale and file sizes. Most functions query the platform anew on each call and keep
// nothing, so two calls may reflect different moments; the version flags are the exception, being
// computed once at program start. VersionInfo feeds the version tests, which set those flags and
// let OSNameIndex choose an entry of this table by position. Where a fact cannot be read, several
// functions return a substitute such as SUnknownValue, -1 or 0.
const char* const OSNames[18] = {
    "Windows 95", "Windows 98", "Windows ME", "Windows NT", "Windows 2000", "Windows XP", "Windows 2003 Server",
    "Windows Vista", "Windows 2008 Server", "Windows 7", "Windows 2008R2 Server", "Windows 8", "Windows 2012 Server",
    "Windows 8.1", "Windows Server 2012 R2", "Windows 10", "Windows Server 2016", "Windows Server 2019"};

TOSVersionInfoEx VersionInfo()
{
    TOSVersionInfoEx info;
    GetVersionEx(info);
    return info;
}

bool IsVersion(Cardinal major, Cardinal minor)
{
    TOSVersionInfoEx info = VersionInfo();
    return info.dwMajorVersion == major && info.dwMinorVersion == minor;
}

// Accepts a range instead of one pair, so 11.0 passes as well as 10.0.
bool IsVersion10()
{
    TOSVersionInfoEx info = VersionInfo();
    return info.dwMajorVersion >= 10 && info.dwMajorVersion <= 100 && info.dwMinorVersion <= 100;
}

// The minor number matters only when the major numbers are equal: 10.0 is at least 6.2 although 0
// is below 2.
bool AtLeast(Cardinal major, Cardinal minor)
{
    TOSVersionInfoEx info = VersionInfo();
    return info.dwMajorVersion > major || (info.dwMajorVersion == major && info.dwMinorVersion >= minor);
}

// The results are positions in OSNames, so inserting or moving a name there means renumbering
// here. A workstation and a server can share a version number, and the product type separates
// them: 6.1 gives 9, "Windows 7", or 10, "Windows 2008R2 Server". Servers from 10 on are split by
// build: 14393 gives 16 and 17763 gives 17.
int OSNameIndex()
{
    TOSVersionInfoEx info = VersionInfo();
    const bool workstation = info.wProductType == VER_NT_WORKSTATION;
    if (IsVersion(6, 1)) return workstation ? 9 : 10;
    if (IsVersion(6, 2)) return workstation ? 11 : 12;
    if (IsVersion(6, 3)) return workstation ? 13 : 14;
    if (IsVersion10()) return workstation ? 15 : info.dwBuildNumber < 17763 ? 16 : 17;
    return 0;
}

TMemoryStatusEx MemoryStatus()
{
    TMemoryStatusEx status;
    GlobalMemoryStatusEx(status);
    return status;
}

bool KeyToggled(int vk)
{
    // Bit 0 of the key state holds the toggle. LockOn calls this only after ruling out a key that
    // is held down.
    return (GetKeyState(vk) & 0xFF) == 1;
}

}  // namespace

const bool IsWinNT = true;
// Set during static initialisation, whose order across source files is not fixed; an initialiser
// in another file may still read false. The version alone is compared, so the flag is also true on
// a server with version 6.1.
const bool IsWin7 = IsVersion(6, 1);
const bool IsWin8 = IsVersion(6, 2);
const bool IsWin81 = IsVersion(6, 3);
const bool IsWin10 = IsVersion10();
const bool Win7OrLater = AtLeast(6, 1);
const bool Win8OrLater = AtLeast(6, 2);
const bool Win10OrLater = AtLeast(10, 0);

bool FontSmoothingEnabled()
{
    Integer value = 0;
    // A failed query counts as smoothing being off.
    return SystemParametersInfo(SPI_GETFONTSMOOTHING, 0, &value) && value != 0;
}

Byte ColorDepth()
{
    TCanvas display;
    return static_cast<Byte>(display.GetDeviceCaps(BITSPIXEL));   // one plane
}

void ScreenSaverTimeout(Integer& Minutes, Integer& Seconds)
{
    // Starts at 0, so a query that writes nothing yields 0 minutes and 0 seconds. A timeout of 630
    // is split into 10 and 30.
    Integer seconds = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &seconds);
    Minutes = seconds / 60;
    Seconds = seconds % 60;
}

namespace {

// Off while the key is held down; else on as the desktop keeps the lock, or, where it does not
// tell, as the program saw the key pressed.
bool LockOn(TLockKey key, int vk)
{
    // A negative state means the high bit is set, which marks the key as held down.
    if (GetKeyState(vk) < 0) return false;
    bool on = false;
    return DesktopLockKey(key, on) ? on : KeyToggled(vk);
}

}  // namespace

bool NumLockOn() { return LockOn(TLockKey::NumLock, VK_NUMLOCK); }
bool CapsLockOn() { return LockOn(TLockKey::CapsLock, VK_CAPITAL); }
bool ScrollLockOn() { return LockOn(TLockKey::ScrollLock, VK_SCROLL); }

// A result of 0 is ambiguous: it is returned for a failed query and an unknown selector, but may
// also be a real value, such as the minor version of 10.0.
Cardinal GetOSVersionValue(Integer Selector)
{
    TOSVersionInfoEx info;
    if (!GetVersionEx(info)) return 0;
    switch (Selector) {
    case 0: return info.dwMajorVersion;
    case 1: return info.dwMinorVersion;
    case 2: return info.dwPlatformId;
    case 3: return info.dwBuildNumber;
    case 4: return info.wServicePackMajor;
    case 5: return info.wServicePackMinor;
    case 6: return info.wSuiteMask;
    case 7: return info.wProductType;
    default: return 0;
    }
}

String GetOSName() { return OSNames[OSNameIndex()]; }

String GetOSVersionText()
{
    return IntToStr(GetOSVersionValue(0)) + "." + IntToStr(GetOSVersionValue(1));
}

Cardinal BuildNumber() { return GetOSVersionValue(3); }

// A percentage of physical memory in use, whereas the functions below return byte counts.
Cardinal MemoryLoad() { return MemoryStatus().dwMemoryLoad; }
UInt64 TotalPhysicalMemory() { return MemoryStatus().ullTotalPhys; }
UInt64 AvailPhysicalMemory() { return MemoryStatus().ullAvailPhys; }
UInt64 TotalPageFile() { return MemoryStatus().ullTotalPageFile; }
UInt64 AvailPageFile() { return MemoryStatus().ullAvailPageFile; }
UInt64 TotalVirtualMemory() { return MemoryStatus().ullTotalVirtual; }
UInt64 AvailVirtualMemory() { return MemoryStatus().ullAvailVirtual; }
UInt64 AvailExtendedVirtual() { return MemoryStatus().ullAvailExtendedVirtual; }

Byte ProcessorCount()
{
    Cardinal count = NumberOfProcessors();
    // Limited to 255 because the cast would otherwise wrap, turning 256 processors into 0.
    return static_cast<Byte>(count > 255 ? 255 : count);
}

String ProcessorName(Integer ProcessorType)
{
    switch (ProcessorType) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 2000:
    case 3000:
    case 4000: return "Mips R" + IntToStr(ProcessorType);
    case 21064: return "Alpha 21064";
    default: return IntToStr(ProcessorType);
    }
}

Integer FreeSystemResources(Integer) { return 100; }

void GetDriveInfo(const String& Root, TStyDriveInfo& Info)
{
    // The reset clears what an earlier call left in Info, so a return at the drive type check
    // leaves just the type filled in.
    Info = TStyDriveInfo();
    Info.ditype = GetDriveType(Root);
    if (Info.ditype <= DRIVE_NO_ROOT_DIR) return;
    Int64 freeToCaller = 0, totalFree = 0;
    if (!GetDiskFreeSpaceEx(Root, freeToCaller, Info.diTotalSpace, totalFree)) {
        // -1 marks sizes that could not be read, which keeps them apart from a full drive with 0
        // bytes free. The cluster query below is still made.
        Info.diTotalSpace = -1;
        Info.diFreeSpace = -1;
    } else {
        // Takes the space available to the caller, which quotas can make smaller than the total
        // free space.
        Info.diFreeSpace = freeToCaller;
    }
    GetDiskFreeSpace(Root, Info.diSectorsPerCluster, Info.diBytesPerSector);
}

void GetDriveList(TStrings& List)
{
    // The update bracket lets a list attached to a control refresh once instead of after each
    // added root. Earlier contents of List are lost.
    List.BeginUpdate();
    List.Clear();
    for (const String& root : LogicalDriveRoots()) List.Add(root);
    List.EndUpdate();
}

String DriveTypeName(Cardinal DriveType)
{
    switch (DriveType) {
    case DRIVE_NO_ROOT_DIR: return "no root directory";
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_FIXED: return "fixed drive";
    case DRIVE_REMOTE: return "remote (network) drive";
    case DRIVE_CDROM: return "CD-ROM";
    case DRIVE_RAMDISK: return "ramdisk";
    default: return SUnknownValue;
    }
}

String LongPathName(const String& Path)
{
    return NativePath(Path);
}

String TempFolder()
{
    // The folder comes back without a trailing delimiter, so a caller must add one before
    // appending a file name.
    return ExcludeTrailingPathDelimiter(GetTempDir());
}

void GetEnvironmentList(TStrings& List)
{
    List.BeginUpdate();
    List.Clear();
    for (const String& variable : EnvironmentStrings()) List.Add(variable);
    List.EndUpdate();
}

String WindowsFolder() { return PathForPrefix(ppWindows, false); }
String SystemFolder() { return PathForPrefix(ppSystem, false); }

String TempFileName(const String& Prefix)
{
    return GetTempFileName(Prefix);
}

namespace {

String CurrentVersionValue(const String& Name)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    String key = String("\\SOFTWARE\\Microsoft\\") + (IsWinNT ? "Windows NT" : "Windows") + "\\CurrentVersion";
    // SUnknownValue covers only a key that does not open. For a value missing from an opened key,
    // the caller gets whatever ReadString returns. Read-only access is enough, since nothing is
    // written.
    if (!registry.OpenKeyReadOnly(key)) return SUnknownValue;
    return registry.ReadString(Name);
}

}  // namespace

String RegisteredOrganization() { return CurrentVersionValue("RegisteredOrganization"); }
String RegisteredOwner() { return CurrentVersionValue("RegisteredOwner"); }

String ComputerName()
{
    String name = GetComputerName();
    // An empty name is replaced so that callers have something to display.
    return name.IsEmpty() ? String(SUnknownValue) : name;
}

String UserName()
{
    String name = GetUserName();
    return name.IsEmpty() ? String(SUnknownValue) : name;
}

Cardinal SystemLanguageID()
{
    // The low 16 bits of a locale identifier are the language; the bits above hold the sort order.
    // 0x00010407 thus gives 0x0407.
    return GetSystemDefaultLCID() & 0xFFFF;
}

String TimeZoneName() { return LocalTimeZoneName(); }
Integer TimeZoneBias() { return LocalTimeZoneBias(); }

String GetLocaleValue(Integer Selector, const String& Unreadable)
{
    // Selector is an index into this table, so the order is part of the interface: 0 is the
    // calendar type, 15 the decimal separator and 27 the time format. A new entry belongs at the
    // end, with the size and the range check adjusted.
    static const LCTYPE selectors[28] = {
        LOCALE_ICALENDARTYPE, LOCALE_ICURRDIGITS, LOCALE_ICURRENCY, LOCALE_IDIGITS, LOCALE_IFIRSTDAYOFWEEK,
        LOCALE_IFIRSTWEEKOFYEAR, LOCALE_ILZERO, LOCALE_IMEASURE, LOCALE_INEGCURR, LOCALE_INEGNUMBER,
        LOCALE_ITIME, LOCALE_S1159, LOCALE_S2359, LOCALE_SCURRENCY, LOCALE_SDATE, LOCALE_SDECIMAL,
        LOCALE_SGROUPING, LOCALE_SLIST, LOCALE_SLONGDATE, LOCALE_SMONDECIMALSEP, LOCALE_SMONGROUPING,
        LOCALE_SMONTHOUSANDSEP, LOCALE_SNEGATIVESIGN, LOCALE_SPOSITIVESIGN, LOCALE_SSHORTDATE, LOCALE_STHOUSAND,
        LOCALE_STIME, LOCALE_STIMEFORMAT};
    // An index outside the table gives the empty text, not Unreadable, which is passed on for the
    // locale lookup itself.
    if (Selector < 0 || Selector > 27) return String();
    return GetLocaleStr(GetThreadLocale(), selectors[Selector], Unreadable);
}

Int64 FileSizeOf(const String& FileName)
{
    struct stat info{};
    // Directories and paths that stat cannot read give -1, so 0 means an existing empty file. stat
    // follows symbolic links, so the size is that of the target.
    if (::stat(FileName.ToUtf8().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<Int64>(info.st_size);
}
