// Currency settings: the locale's monetary values, the sign signature that tells a negative text,
// and the formatting and parsing of amounts.
#include "styledcontrols/StyCurrencySettings.h"

#include <algorithm>
#include <cmath>

#include "foundation/StySysIn.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

const TEnumTypeInfo& TypeInfoOf(TStyCurrencyMode)
{
    static const TEnumTypeInfo info("TStyCurrencyMode", {"cmSystem", "cmUser"});
    return info;
}

// Settings that follow the locale are taken from it again when a form is loaded, so only
// settings made by hand are stored.
TClass TStyCurrencySettings::StaticClass()
{
    static const TMetaClass meta("TStyCurrencySettings", TStyObject::StaticClass(), nullptr, [](TMetaClass& m) {
        auto byHand = [](TStyCurrencySettings* c) { return c->SystemDefaults() == cmUser; };
        TPublished<TStyCurrencySettings>(&m)
            .Property("SystemDefaults", &TStyCurrencySettings::SystemDefaults, &TStyCurrencySettings::SetSystemDefaults)
            .Stored(byHand)
            .Property("PositiveFormatStr", &TStyCurrencySettings::PositiveFormatStr,
                      &TStyCurrencySettings::SetPositiveFormatStr)
            .Stored(byHand)
            .Property("NegativeFormatStr", &TStyCurrencySettings::NegativeFormatStr,
                      &TStyCurrencySettings::SetNegativeFormatStr)
            .Stored(byHand)
            .Property("Symbol", &TStyCurrencySettings::Symbol, &TStyCurrencySettings::SetSymbol)
            .Stored(byHand);
    });
    return &meta;
}

namespace {

constexpr char16_t CurrencySign = u'\u00A4';

// Indexes of GetLocaleValue.
enum : Integer {
    lvCurrDigits = 1, lvCurrency = 2, lvNegCurr = 8, lvSymbol = 13, lvMonDecimalSep = 19, lvMonGrouping = 20,
    lvMonThousandSep = 21
};

const char* const NegativePatterns[16] = {"(\u00A41,1)", "-\u00A41,1", "\u00A4-1,1", "\u00A41,1-", "(1,1\u00A4)",
                                          "-1,1\u00A4", "1,1-\u00A4", "1,1\u00A4-", "-1,1 \u00A4", "-\u00A4 1,1",
                                          "1,1 \u00A4-", "\u00A4 1,1-", "\u00A4 -1,1", "1,1- \u00A4", "(\u00A4 1,1)",
                                          "(1,1 \u00A4)"};
const char* const PositivePatterns[4] = {"\u00A41,1", "1,1\u00A4", "\u00A4 1,1", "1,1 \u00A4"};

Integer LocaleNumber(Integer selector, Integer fallback) { return StrToIntDef(GetLocaleValue(selector), fallback); }

char16_t FirstChar(const String& s) { return s.IsEmpty() ? char16_t(0) : s[1]; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TStyCurrencySettings::TStyCurrencySettings(TPersistent*) : TStyObject(nullptr) { LoadDefaults(); }

void TStyCurrencySettings::LoadDefaults()
{
    FSymbol = GetLocaleValue(lvSymbol);
    const Integer neg = LocaleNumber(lvNegCurr, 0), pos = LocaleNumber(lvCurrency, 0);
    if (neg >= 0 && neg < 16) FNegFormatStr = NegativePatterns[neg];
    if (pos >= 0 && pos < 4) FPosFormatStr = PositivePatterns[pos];
    // "3;0", India's "3;2;0": the digits of the units group, then of each group before it (0: as many).
    const String grouping = GetLocaleValue(lvMonGrouping);
    const Integer semicolon = Pos(";", grouping);
    const String rest = semicolon > 0 ? Copy(grouping, semicolon + 1) : String();
    FGroup = static_cast<Byte>(semicolon > 0 ? StrToIntDef(Copy(grouping, 1, semicolon - 1), 3) : 3);
    const Integer higher = StrToIntDef(Copy(rest, 1, Pos(";", rest + ";") - 1), 0);
    FHigherGroups = higher > 0 ? static_cast<Byte>(higher) : FGroup;
    FDigits = static_cast<Byte>(LocaleNumber(lvCurrDigits, 2));
    FFractionDelim = FirstChar(GetLocaleValue(lvMonDecimalSep));
    FCurrencyGroup = FirstChar(GetLocaleValue(lvMonThousandSep));
    UpdateSignature();
}

void TStyCurrencySettings::SetSystemDefaults(TStyCurrencyMode Value)
{
    if (Value == FSystem) return;
    FSystem = Value;
    if (FSystem == cmSystem) LoadDefaults();
}

void TStyCurrencySettings::SetPositiveFormatStr(const String& Value)
{
    if (Value == FPosFormatStr) return;
    FPosFormatStr = Value;
    Change();
}

void TStyCurrencySettings::SetNegativeFormatStr(const String& Value)
{
    if (Value == FNegFormatStr) return;
    FNegFormatStr = Value;
    UpdateSignature();
    Change();
}

void TStyCurrencySettings::SetSymbol(const String& Value)
{
    if (Value == FSymbol) return;
    FSymbol = Value;
    UpdateSignature();
    Change();
}

void TStyCurrencySettings::SetGroupDelim(char16_t Value)
{
    if (Value == FCurrencyGroup) return;
    FCurrencyGroup = Value;
    UpdateSignature();
    Change();
}

void TStyCurrencySettings::SetFractionDelim(char16_t Value)
{
    if (Value == FFractionDelim) return;
    FFractionDelim = Value;
    UpdateSignature();
    Change();
}

void TStyCurrencySettings::Assign(TPersistent* Source)
{
    auto* s = dynamic_cast<TStyCurrencySettings*>(Source);
    if (!s) {
        TStyObject::Assign(Source);
        return;
    }
    SetSystemDefaults(s->FSystem);
    if (FSystem != cmUser) return;
    FSymbol = s->FSymbol;
    FDigits = s->FDigits;
    FFractionDelim = s->FFractionDelim;
    FCurrencyGroup = s->FCurrencyGroup;
    FPosFormatStr = s->FPosFormatStr;
    FNegFormatStr = s->FNegFormatStr;
    UpdateSignature();
}

// What a negative text shows besides its number: the negative pattern without digits and delimiters.
void TStyCurrencySettings::UpdateSignature()
{
    FNegFormatSignature = String();
    for (int i = 1; i <= FNegFormatStr.Length(); ++i) {
        const char16_t c = FNegFormatStr[i];
        if (c == CurrencySign || (FSymbol.Length() == 1 && c == FSymbol[1])) FNegFormatSignature += FSymbol;
        else if (c == u'1') i += 2;   // "1,1" stands for the number, whatever the delimiters
        else if (c != FCurrencyGroup && c != FFractionDelim) FNegFormatSignature += c;
    }
    FNegFormatContainsMinus = Pos("-", FNegFormatSignature) > 0;
}

bool TStyCurrencySettings::IsNegative(const String& text) const
{
    const bool patternHasMinus = Pos("-", FNegFormatStr) > 0;
    String collected;
    for (int i = 1; i <= text.Length(); ++i) {
        const char16_t c = text[i];
        if (c == FCurrencyGroup || c == FFractionDelim || IsDigit(c) || (!patternHasMinus && c == u'-')) continue;
        collected += c;
    }
    return collected == FNegFormatSignature;
}

// The amount's number: rounded to Digits fraction digits (halves away from 0), padded with zeros,
// grouped; its digits worked out in whole numbers, so that every amount keeps all of them.
String TStyCurrencySettings::FormatNumber(Int64 value) const
{
    const int kept = std::min<int>(FDigits, 4);   // the amount holds 4 fraction digits
    uint64_t scale = 1;
    for (int i = 0; i < kept; ++i) scale *= 10;
    const uint64_t unit = 10000 / scale;   // the amount's ten-thousandths in the last digit kept
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const uint64_t rounded = (magnitude + unit / 2) / unit;
    String s = IntToStr(static_cast<Int64>(rounded / scale));
    // grouped as the number grammar reads amounts; without a group delimiter not at all
    const TFormatSettings amounts = AmountSettings();
    const Integer digits = s.Length();
    for (Integer at = digits; FGroup > 0 && at > 1; --at)
        if (GroupSeparatorBefore(digits - at + 1, amounts)) Insert(String::FromChar(FCurrencyGroup), s, at);
    if (FDigits > 0) {
        const String fraction = IntToStr(static_cast<Int64>(rounded % scale + scale));   // "1" and its digits
        s += String::FromChar(FFractionDelim) + Copy(fraction, 2, kept) + StringOfChar(u'0', FDigits - kept);
    }
    return value < 0 && rounded != 0 ? "-" + s : s;
}

String TStyCurrencySettings::toStr(bool minus, Int64 value) const
{
    // An amount that rounds to 0 is no negative one.
    String number = FormatNumber(value);
    const Integer dash = Pos("-", number);
    if (dash > 0) Delete(number, dash, 1);
    const String& pattern = dash > 0 || (value == 0 && minus) ? FNegFormatStr : FPosFormatStr;
    String result;
    for (int i = 1; i <= pattern.Length(); ++i) {
        const char16_t c = pattern[i];
        if (c == CurrencySign) result += FSymbol;
        else if (c == u'1') {
            result += number;
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

bool TStyCurrencySettings::HoldsValue(Extended value) { return std::fabs(value) * 10000 < MaxAmount; }

Extended TStyCurrencySettings::SignedAmount(const String& text) const
{
    if (text.IsEmpty()) return 0;
    const Extended factor = !FNegFormatContainsMinus && IsNegative(text) ? -1 : 1;
    String s = text;
    const Integer symbol = FSymbol.IsEmpty() ? 0 : Pos(FSymbol, s);
    if (symbol > 0) Delete(s, symbol, FSymbol.Length());
    Integer minusCount = 0;
    String number;
    for (int i = 1; i <= s.Length(); ++i) {
        const char16_t c = s[i];
        if (c == u'-') ++minusCount;
        else if (IsDigit(c)) number += c;
        else if (c == FFractionDelim) number += FormatSettings.DecimalSeparator;
    }
    Extended f = 0;
    if (number.IsEmpty() || !TryStrToFloat(number, f)) return 0;
    return minusCount % 2 == 1 ? -f * factor : f * factor;
}

Int64 TStyCurrencySettings::toCur(const String& text) const
{
    const Extended amount = SignedAmount(text);
    // An amount beyond the 64-bit range is no amount, as text that is no number.
    if (!HoldsValue(amount)) return 0;
    return Round(amount * 10000);
}

// The amount is read as the double nearest it, which the field writes back: beyond the amounts
// that double is too large, as writing it would be ("922,337,203,685,477.58" is 922337203685477.625).
TNumberReading TStyCurrencySettings::AmountReading(const String& text) const
{
    const Extended amount = SignedAmount(text);
    const double value = HoldsValue(amount) ? static_cast<double>(Round(amount * 10000)) / 10000 : static_cast<double>(amount);
    if (!HoldsValue(value)) return {nfTooLarge, value < 0 ? -HUGE_VAL : HUGE_VAL};
    return {nfNumber, value};
}

TFormatSettings TStyCurrencySettings::AmountSettings() const
{
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = FFractionDelim;
    settings.ThousandSeparator = FCurrencyGroup;
    settings.UnitsGroup = FGroup;
    settings.HigherGroups = FHigherGroups;
    return settings;
}

// The number of an amount is what its text holds but the symbol, the parentheses around it and
// one minus sign before or after it, blanks apart.
bool TStyCurrencySettings::HoldsAmount(const String& text) const
{
    String s = text;
    if (const Integer symbol = FSymbol.IsEmpty() ? 0 : Pos(FSymbol, s); symbol > 0) Delete(s, symbol, FSymbol.Length());
    s = Trim(s);
    if (s.Length() >= 2 && s[1] == u'(' && s[s.Length()] == u')') s = Trim(Copy(s, 2, s.Length() - 2));
    if (!s.IsEmpty() && s[1] == u'-') s = Trim(Copy(s, 2, s.Length() - 1));
    else if (!s.IsEmpty() && s[s.Length()] == u'-') s = Trim(Copy(s, 1, s.Length() - 1));
    const bool sign = !s.IsEmpty() && (s[1] == u'-' || s[1] == u'+');
    return !sign && ReadDouble(s, AmountSettings(), AmountNotation()).Fit != nfNoNumber;
}

String TStyCurrencySettings::NoAmountHint(const String& text) const
{
    return NoNumberHint(text, AmountSettings(), AmountNotation());
}

Integer TStyCurrencySettings::firstDigitPos(Int64 value) const
{
    return Pos("1", value >= 0 ? FPosFormatStr : FNegFormatStr);
}
