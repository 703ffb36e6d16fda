// Style names, tones and default-style detection.  The user's Office and Windows settings are
// read from the per-user registry store; the Windows version is 10.0, so without Office keys
// detection ends at the Windows 10 answer.
#include "listcontrols/GxStyleIF.h"

#include <cmath>

#include "platform/forms/Forms.h"
#include "platform/rtl/Registry.h"
#include "platform/services/SysInfo.h"

// Names the visual styles, picks a default one and supplies the colours, font test and DPI factor
// that controls share. DetectDefaultStyle asks OfficeStyle first, which tries the Office registry
// keys from newest to oldest through the Read helpers, and turns to the XP colour scheme or the
// Windows version only when no Office key answers. The helpers open and close the key themselves,
// so one TRegistry serves several calls.
String GxStyleDisplayName(TGxStyle style)
{
    // The enum value is used directly as the index, so the order has to follow TGxStyle exactly:
    // tsOffice2007Luna is 4 and gives "Office 2007 Blue".
    static const char* const names[GxStyleCount] = {
        "Office 2003 Blue", "Office 2003 Silver", "Office 2003 Olive", "Office 2003 Classic", "Office 2007 Blue",
        "Office 2007 Black", "Windows XP", "", "Custom", "Office 2007 Silver", "Windows Vista", "Windows 7",
        "Terminal", "Office 2010 Blue", "Office 2010 Silver", "Office 2010 Black", "Windows 8",
        "Office 2013 White", "Office 2013 Light gray", "Office 2013 Gray", "Windows 10", "Office 2016 White",
        "Office 2016 Gray", "Office 2016 Black", "Office 2019 White", "Office 2019 Gray", "Office 2019 Black"};
    return names[style];
}

String VersionText(Cardinal VersionNr)
{
    // Each part is one byte, shifted down and masked: 0x01000003 splits into 1, 0, 0 and 3.
    return IntToStr((VersionNr >> 24) & 0xFF) + "." + IntToStr((VersionNr >> 16) & 0xFF) + "." +
           IntToStr((VersionNr >> 8) & 0xFF) + "." + IntToStr(VersionNr & 0xFF);
}

const TEnumTypeInfo& TypeInfoOf(TGxStyle)
{
    static const TEnumTypeInfo info(
        "TGxStyle", {"tsOffice2003Blue", "tsOffice2003Silver", "tsOffice2003Olive", "tsOffice2003Classic",
                     "tsOffice2007Luna", "tsOffice2007Obsidian", "tsWindowsXP", "tsWhidbey", "tsCustom",
                     "tsOffice2007Silver", "tsWindowsVista", "tsWindows7", "tsTerminal", "tsOffice2010Blue",
                     "tsOffice2010Silver", "tsOffice2010Black", "tsWindows8", "tsOffice2013White",
                     "tsOffice2013LightGray", "tsOffice2013Gray", "tsWindows10", "tsOffice2016White",
                     "tsOffice2016Gray", "tsOffice2016Black", "tsOffice2019White", "tsOffice2019Gray",
                     "tsOffice2019Black"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TMetroStyle)
{
    static const TEnumTypeInfo info("TMetroStyle", {"msLight", "msDark"});
    return info;
}

// The common controls library here is of the version 6 family.
bool IsComCtl6() { return true; }

bool IsWinXPOrLater()
{
    TOSVersionInfoEx info;
    GetVersionEx(info);
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0);
}

// The scheme is read from the active visual style; none is ever active here.
Integer GetXPColorScheme() { return 0; }

Integer GetOSVersionClass()
{
    TOSVersionInfoEx info;
    if (!GetVersionEx(info)) return 0;
    const Cardinal major = info.dwMajorVersion, minor = info.dwMinorVersion;
    if (major == 6 && minor == 1) return 1;
    if (major == 6 && (minor == 2 || minor == 3)) return 2;
    // Early previews of Windows 10 reported 6.4, so it counts with 10. Version 6.0 matches no test
    // and ends at 0.
    if ((major == 6 && minor == 4) || major == 10) return 3;
    return 0;
}

Integer ReadOfficeTheme(TRegistry& Registry, const String& Key)
{
    if (!Registry.KeyExists(Key)) return -1;
    Registry.OpenKeyReadOnly(Key);
    // A key without the value also answers -1, so OfficeStyle goes on to the next older Office.
    const Integer theme = Registry.ValueExists("Theme") ? Registry.ReadInteger("Theme") : -1;
    Registry.CloseKey();
    return theme;
}

Integer ReadOfficeUITheme(TRegistry& Registry, const String& Key)
{
    if (!Registry.KeyExists(Key)) return -1;
    Registry.OpenKeyReadOnly(Key);
    Integer theme = 0;
    // A failed conversion sets theme back to 0, so the result does not depend on what TryStrToInt
    // left there. OfficeStyle takes this 0 as a found Office.
    if (Registry.ValueExists("UI Theme") && !TryStrToInt(Registry.ReadString("UI Theme"), theme)) theme = 0;
    Registry.CloseKey();
    return theme;
}

Integer ReadAppsUseLightTheme(TRegistry& Registry, const String& Key)
{
    if (!Registry.KeyExists(Key)) return -1;
    Registry.OpenKeyReadOnly(Key);
    const Integer light = Registry.ValueExists("AppsUseLightTheme")
                              ? StrToIntDef(Registry.ReadString("AppsUseLightTheme"), 0)
                              : -1;
    Registry.CloseKey();
    return light;
}

TGxStyle GetWindows10Style()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // Only 0 selects the dark style. A missing key or value gives -1 and so tsWindows10, while
    // text that is no number counts as dark.
    return ReadAppsUseLightTheme(registry, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize") == 0
               ? tsOffice2019Black
               : tsWindows10;
}

namespace {
// The style of the newest Office whose settings the user has; tsCustom for a theme of no style,
// and false when no Office settings are found.
bool OfficeStyle(TGxStyle& style)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // Stays in place for a theme number the 15.0 and older branches do not know; they still return
    // true, which ends the detection with tsCustom.
    style = tsCustom;
    if (const Integer theme = ReadOfficeUITheme(registry, "Software\\Microsoft\\Office\\16.0\\Common"); theme != -1) {
        // Any theme but 3 and 4 becomes white, including the 0 of a missing value.
        style = theme == 3 ? tsOffice2019Gray : theme == 4 ? tsOffice2019Black : tsOffice2019White;
        return true;
    }
    if (const Integer theme = ReadOfficeUITheme(registry, "Software\\Microsoft\\Office\\15.0\\Common"); theme != -1) {
        static const TGxStyle styles[] = {tsOffice2013White, tsOffice2013LightGray, tsOffice2013Gray};
        if (theme >= 0 && theme <= 2) style = styles[theme];
        return true;
    }
    struct Older {
        const char* key;
        TGxStyle styles[3];   // themes 1, 2 and 3
    };
    static const Older older[] = {
        {"Software\\Microsoft\\Office\\14.0\\Common", {tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black}},
        {"Software\\Microsoft\\Office\\12.0\\Common", {tsOffice2007Luna, tsOffice2007Silver, tsOffice2007Obsidian}}};
    for (const Older& o : older) {
        const Integer theme = ReadOfficeTheme(registry, o.key);
        if (theme == -1) continue;
        // Themes start at 1 here, hence the shift: theme 2 under 14.0 reads styles[1],
        // tsOffice2010Silver.
        if (theme >= 1 && theme <= 3) style = o.styles[theme - 1];
        return true;
    }
    return false;
}
}  // namespace

TGxStyle DetectDefaultStyle(bool AllowXP)
{
    TGxStyle office = tsCustom;
    if (OfficeStyle(office)) return office;
    // Each case returns, so with AllowXP set the Windows version below is not asked.
    if (AllowXP) {
        switch (GetXPColorScheme()) {
        case 1: return tsOffice2003Blue;
        case 2: return tsOffice2003Olive;
        case 3: return tsOffice2003Silver;
        default: return tsOffice2003Classic;
        }
    }
    switch (GetOSVersionClass()) {
    case 2: return tsWindows8;
    case 3: return GetWindows10Style();
    default: return tsWindows7;
    }
}

TColor ShadeColor(TColor Color, Integer Percent)
{
    const Cardinal rgb = static_cast<Cardinal>(ColorToRGB(Color));
    Cardinal result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double channel = (rgb >> shift) & 0xFF;
        // A channel of 200 at 20 percent becomes 80 * 200 / 100 = 160. The cap at 255 matters for
        // a negative percent, which lightens: 200 at -50 would come to 300.
        const auto value = static_cast<Cardinal>(std::min(255.0, std::nearbyint((100 - Percent) * channel / 100.0)));
        result |= value << shift;
    }
    return static_cast<TColor>(result);
}

TColorTones CreateMetroTones(bool Light, TColor AccentColor, TColor /*TextColor*/)
{
    TColorTones t;
    // Each triple is brush, border, text. Light changes this tone alone; the other four are the
    // same either way.
    t.Background = {Light ? TColor(0xFFFFFF) : TColor(0x000000), AccentColor,
                    Light ? TColor(0x000000) : TColor(0xFFFFFF)};
    t.Foreground = {0xC0C0C0, 0xC0C0C0, 0x000000};
    t.Selected = {AccentColor, AccentColor, 0xFFFFFF};
    const TColor hover = ShadeColor(AccentColor, 20);
    t.Hover = {hover, hover, 0xFFFFFF};
    t.Disabled = {0xC0C0C0, 0x808080, 0x808080};
    return t;
}

TColorTones DefaultColorTones()
{
    TColorTones t;
    t.Background = {clWindow, clHighlight, clWindowText};
    t.Foreground = {0xC0C0C0, 0xC0C0C0, 0x000000};
    t.Selected = {clHighlight, clHighlight, clHighlightText};
    t.Hover = {0x808080, 0x808080, 0xFFFFFF};
    t.Disabled = {clWindow, 0xC0C0C0, 0xC0C0C0};
    return t;
}

bool SameFont(const TFont& a, const TFont& b)
{
    if (a.Name() != b.Name()) return false;
    // Colour is not compared, so fonts that differ in colour alone count as the same.
    return a.Size() == b.Size() && a.Style() == b.Style() && a.Charset() == b.Charset();
}

namespace {
float ScreenFactor() { return static_cast<float>(Screen ? Screen->PixelsPerInch() : 96) / 96.0f; }
}  // namespace

float GetControlDPIScale(TControl* AControl, TCanvas* ACanvas)
{
    float factor = 0;
    // A control on a form is judged by the form alone: one that does not scale, or has no monitor,
    // gives 1.0 without asking the canvas. A monitor at 144 gives 1.5.
    auto* form = dynamic_cast<TCustomForm*>(AControl ? AControl->FormWindow() : nullptr);
    if (form)   // the monitor the form is on, for a form that scales its controls
        factor = form->Scaled() && form->Monitor() ? static_cast<float>(form->Monitor()->PixelsPerInch()) / 96.0f : 1.0f;
    else if (ACanvas)
        factor = static_cast<float>(ACanvas->GetDeviceCaps(LOGPIXELSY)) / 96.0f;
    else
        factor = ScreenFactor();
    // A source that reports 0 dots per inch must not turn scaled sizes into 0.
    return factor == 0 ? 1.0f : factor;
}

bool IsCustomStyleActive(const TCustomStyleServices& Services, bool Designing)
{
    // At design time Enabled is not consulted; just these two names count as no custom look.
    if (Designing) return Services.Name() != "Windows10" && Services.Name() != "Mountain_Mist";
    return Services.Enabled() && Services.Name() != "Windows";
}
