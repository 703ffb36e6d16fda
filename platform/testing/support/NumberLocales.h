// The locales the number fields are tried in, by their separators, and the texts that hold no
// number in them, for the tests of every number field kind.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/rtl/SysFormat.h"

// The separators of a locale: decimal, thousands (0: none).
struct TNumberLocale {
    const char* Name;
    char16_t Decimal, Thousands;
};

inline const TNumberLocale NumberLocales[] = {
    {"C", u'.', 0}, {"en_US", u'.', u','}, {"de_DE", u',', u'.'}, {"fr_FR", u',', u'\u202F'}, {"de_CH", u'.', u'\u2019'},
};

inline const TNumberLocale& NumberLocaleNamed(const std::string& name)
{
    for (const TNumberLocale& l : NumberLocales)
        if (name == l.Name) return l;
    throw std::out_of_range(name);
}

// The English settings with the locale's separators.
inline TFormatSettings SettingsOf(const TNumberLocale& locale)
{
    TFormatSettings settings = TFormatSettings::English();
    settings.DecimalSeparator = locale.Decimal;
    settings.ThousandSeparator = locale.Thousands;
    return settings;
}

// Texts that hold no number in their locale, in any number field.
struct TNoNumberText {
    const char* Locale;
    const char* Text;
};
inline const TNoNumberText NoNumberTexts[] = {
    {"en_US", "1,5"},   {"en_US", "12,34,567"}, {"en_US", "1.000,5"}, {"en_US", "1 000"},   {"en_US", "1,5,0,0"},
    {"en_US", ",5"},    {"de_DE", "1.5"},       {"de_DE", ".5"},      {"de_DE", "1,000.5"}, {"fr_FR", "1.5"},
    {"fr_FR", "12 34"}, {"de_CH", "1'234.5"},   {"de_CH", "2,400"},   {"C", "2,400"},       {"C", "2 400"},
    {"en_US", "12ab"},  {"en_US", "--5"},
};

// The hint the application shows, when it shows one.
inline THintWindow* ShownHint()
{
    THintWindow* w = Application->HintWindow();
    return w && w->Visible() ? w : nullptr;
}
