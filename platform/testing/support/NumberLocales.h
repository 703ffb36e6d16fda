// The locales the number fields are tried in, by their separators, and the texts that hold no
// number in them, for the tests of every number field kind.
#pragma once

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/rtl/SysFormat.h"

// The separators of a locale: decimal, thousands (0: none), and the digits of the groups above the
// units group of three (India's 12,34,567: two).
struct TNumberLocale {
    const char* Name;
    char16_t Decimal, Thousands;
    Byte HigherGroups = 3;
};

inline const TNumberLocale NumberLocales[] = {
    {"C", u'.', 0},
    {"en_US", u'.', u','},
    {"de_DE", u',', u'.'},
    {"fr_FR", u',', u'\u202F'},
    {"de_CH", u'.', u'\u2019'},
    {"en_IN", u'.', u',', 2},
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
    settings.HigherGroups = locale.HigherGroups;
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

// What leaving a number field does with a text typed into it: takes it, or refuses it as no number
// (said under the field once typing on can make none; not where it could still make one, "1,5" on
// its way to "1,500"), as having more decimals than the field takes, as outside the field's range,
// or as too large.
enum TVerdict : char {
    vTaken = 'T', vNoNumber = 'N', vNoNumberYet = 'n', vDecimals = 'D', vOutside = 'O', vTooLarge = 'L'
};

// One table of texts typed into every number field kind, with what leaving each kind of field does:
// one that takes 8 decimals without a range (as Mean (row 1)), and one of whole numbers from 1000 to
// 10000000 (as Number of analyses).  Value is the number a field takes.  Every field shows the text
// as typed, but where a key typed gives another character (the "." typed where "," is the decimal
// separator), as Shown says; where a hint says why, it names the character Named.
struct TTypedText {
    const char* Locale;
    const char* Text;
    TVerdict Decimals, Whole;
    double Value;
    const char* Shown = nullptr;
    const char* Named = nullptr;
};
inline const TTypedText TypedTexts[] = {
    {"en_US", "1e5", vTaken, vTaken, 1e5},
    {"en_US", ",5", vNoNumber, vNoNumber, NAN},
    {"en_US", "5000,5", vNoNumber, vNoNumber, NAN},
    {"de_DE", "5000,5", vTaken, vDecimals, 5000.5},
    {"en_US", "5000.5", vTaken, vDecimals, 5000.5},
    {"de_DE", ",5", vTaken, vDecimals, 0.5},
    {"en_US", "12a3", vNoNumber, vNoNumber, NAN},
    {"en_US", "1-2", vNoNumber, vNoNumber, NAN},
    {"en_US", "1.7976931348623157e308", vTaken, vOutside, DBL_MAX},
    {"en_US", "1e400", vTooLarge, vOutside, NAN},
    {"en_IN", "12,34,567.891", vTaken, vDecimals, 1234567.891},
    {"en_IN", "12,34,567", vTaken, vTaken, 1234567},
    {"en_IN", "1,234,567.891", vNoNumber, vNoNumber, NAN},
    {"en_US", "1,234,567.891", vTaken, vDecimals, 1234567.891},
    {"en_US", "2,400", vTaken, vTaken, 2400},
    {"en_US", "1,5", vNoNumberYet, vNoNumberYet, NAN},
    {"de_DE", "1.5", vNoNumberYet, vNoNumberYet, NAN},
    {"de_DE", "2.400", vTaken, vTaken, 2400},
    {"fr_FR", "2 400", vTaken, vTaken, 2400},
    {"en_US", "1.123456789", vDecimals, vDecimals, NAN},
    {"en_US", "1.2345e3", vTaken, vDecimals, 1234.5},
    {"en_US", "500", vTaken, vOutside, 500},
    // leading zeros stay as typed
    {"en_US", "01500", vTaken, vTaken, 1500},
    {"en_US", "0x10", vNoNumber, vNoNumber, NAN, nullptr, "x"},
    // the key typed for decimals is the locale's decimal separator in every field
    {"fr_FR", "5000.5", vTaken, vDecimals, 5000.5, "5000,5", ","},
    {"fr_FR", "1.5", vTaken, vDecimals, 1.5, "1,5", ","},
    {"de_CH", "2.400", vTaken, vDecimals, 2.4, nullptr, "."},
    {"fr_FR", "2.400", vTaken, vDecimals, 2.4, "2,400", ","},
    // the character named is the one not taken: the blank, the decimal separator of a whole number
    {"en_US", "1 234,5", vNoNumber, vNoNumber, NAN, nullptr, " "},
    {"en_US", "1234.5", vTaken, vDecimals, 1234.5, nullptr, "."},
};

// The warning leaving a field named "Field" gives of a text, by the verdict: none where it takes
// the text.
inline String VerdictWarning(const String& text, TVerdict verdict, bool whole)
{
    const String subject = "Field = " + text;
    switch (verdict) {
    case vNoNumber:
    case vNoNumberYet: return subject + " is no number.";
    case vDecimals:
        return subject + (whole ? " has decimals; the field takes whole numbers only." : " has more decimals than the field takes (8).");
    case vOutside: return subject + " is not between 1000 and 10000000.";
    case vTooLarge: return subject + " is too large.";
    case vTaken: break;
    }
    return String();
}

// Whether a hint under a field says the verdict's reason: none for a text taken or on its way to a
// number, none for a number outside the range; the grammar's words for a text no typing mends, the
// field's decimals for one with more, naming the character `named` where it is given.
inline bool HintSaysTheVerdict(const String& hint, TVerdict verdict, bool whole, const char* named = nullptr)
{
    if ((verdict == vNoNumber || verdict == vDecimals) && named &&
        !hint.u16().starts_with((u"\u201C" + String(named) + u"\u201D is not taken here").u16()))
        return false;
    switch (verdict) {
    case vNoNumber: return Pos("thousands in groups of", hint) > 0;
    case vDecimals: return Pos(whole ? "the field takes whole numbers only" : "the field takes 8 decimals at most", hint) > 0;
    default: return hint.IsEmpty();
    }
}

// The hint the application shows, when it shows one.
inline THintWindow* ShownHint()
{
    THintWindow* w = Application->HintWindow();
    return w && w->Visible() ? w : nullptr;
}
