#include "platform/rtl/SysFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace {

constexpr int MaxDigits = 18;  // significant digits of an extended value

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits of a group the thousands separator makes, 1 to 9: as many as the grammar follows.
int GroupSize(Byte size) { return std::clamp<int>(size, 1, 9); }

// Whether two texts hold the same characters, compared as memory: the formats that studies
// print through are compared with the last one read at every number.
bool SameUnits(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

const char* SpecialText(const TFloatRec& rec)
{
    if (rec.Nan) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

// A float's text built in place, without allocations on the way; every text the general
// and exponent forms write fits.
class TShortText {
public:
    void Add(char16_t c) { FText[FLength++] = c; }
    void Add(const char* ascii)
    {
        while (*ascii) FText[FLength++] = static_cast<char16_t>(*ascii++);
    }
    // The digits from..to - 1, '0' past the last one, for from <= 18 and to - from <= 18:
    // eighteen characters are copied whatever the count, which takes no branches, and the
    // text then grows by the count.
    void Add(const TDigits& digits, size_t from, size_t to)
    {
        char run[MaxDigits];  // a copy of its own, which the writes below cannot touch
        std::memcpy(run, digits.data() + from, sizeof run);
        char16_t* out = FText + FLength;
        for (size_t i = 0; i < MaxDigits; ++i) out[i] = static_cast<char16_t>(run[i]);
        FLength += static_cast<int>(to - from);
    }
    // Optional sign, then at least `minDigits` digits.
    void AddExponent(int exponent, int minDigits, bool plusSign)
    {
        if (exponent < 0) Add(u'-');
        else if (plusSign) Add(u'+');
        char digits[16];
        int count = 0;
        unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
        do { digits[count++] = static_cast<char>('0' + magnitude % 10); magnitude /= 10; } while (magnitude != 0);
        for (int i = count; i < minDigits; ++i) Add(u'0');
        while (count > 0) Add(static_cast<char16_t>(digits[--count]));
    }
    String Text() const { return String(std::u16string_view(FText, static_cast<size_t>(FLength))); }
    char16_t* CopyTo(char16_t* to) const { return std::copy(FText, FText + FLength, to); }
    const char16_t* Data() const { return FText; }
    size_t Length() const { return static_cast<size_t>(FLength); }

private:
    char16_t FText[96];  // the longest text, 44 characters, and a run copied whole past it
    int FLength = 0;
};

// A text written piece by piece: in place while it is short, on the heap past that.
class TTextBuilder {
public:
    TTextBuilder() = default;
    TTextBuilder(const TTextBuilder&) = delete;
    TTextBuilder& operator=(const TTextBuilder&) = delete;

    void Add(const char16_t* text, size_t length) { std::copy(text, text + length, Room(length)); FLength += length; }
    void Add(char16_t c, size_t count) { std::fill_n(Room(count), count, c); FLength += count; }
    // The text, filled with blanks to `width` on the right (left-aligned) or the left.
    void AddPadded(const char16_t* text, size_t length, int width, bool left)
    {
        const size_t pad = width > static_cast<int>(length) ? static_cast<size_t>(width) - length : 0;
        if (!left) Add(u' ', pad);
        Add(text, length);
        if (left) Add(u' ', pad);
    }
    String Text() const { return String(View()); }
    std::u16string_view View() const { return std::u16string_view(FText, FLength); }

    // Where the next `count` characters go; Commit then takes what was written up to `end`.
    char16_t* Room(size_t count)
    {
        if (FLength + count > FCapacity) {
            FCapacity = std::max(2 * FCapacity, FLength + count);
            std::vector<char16_t> larger(FCapacity);
            std::copy(FText, FText + FLength, larger.data());
            FHeap.swap(larger);
            FText = FHeap.data();
        }
        return FText + FLength;
    }
    void Commit(const char16_t* end) { FLength = static_cast<size_t>(end - FText); }

private:
    char16_t FInPlace[128];
    std::vector<char16_t> FHeap;
    char16_t* FText = FInPlace;
    size_t FLength = 0, FCapacity = std::size(FInPlace);
};

// The digit at position i of the record (0-based), '0' past the end.
char DigitAt(const TFloatRec& rec, int i)
{
    return i >= 0 && i < static_cast<int>(rec.Digits.size()) ? rec.Digits[static_cast<size_t>(i)] : '0';
}

// Integer and fractional digit strings of a fixed-point record with
// `decimals` digits after the point (integer part empty for |value| < 1).
// The `count` digits of the record from position `from` on (none for a count below 1).
void DigitsOf(const TFloatRec& rec, int from, int count, std::string& digits)
{
    digits.assign(static_cast<size_t>(std::max(count, 0)), '0');
    const int first = std::max(0, -from), past = std::min(count, static_cast<int>(rec.Digits.size()) - from);
    if (first < past)
        std::memcpy(&digits[static_cast<size_t>(first)], rec.Digits.data() + from + first, static_cast<size_t>(past - first));
}

void SplitFixed(const TFloatRec& rec, int decimals, std::string& integer, std::string& fraction)
{
    DigitsOf(rec, 0, rec.Exponent, integer);
    DigitsOf(rec, rec.Exponent, decimals, fraction);
}

void GeneralText(TShortText& s, const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& settings)
{
    if (rec.Digits.empty()) { s.Add(u'0'); return; }
    if (rec.Negative) s.Add(u'-');
    const int n = static_cast<int>(rec.Digits.size());
    if (rec.Exponent > precision || rec.Exponent < -3) {
        s.Add(static_cast<char16_t>(rec.Digits[0]));
        if (n > 1) {
            s.Add(settings.DecimalSeparator);
            s.Add(rec.Digits, 1, rec.Digits.size());
        }
        s.Add(u'E');
        s.AddExponent(rec.Exponent - 1, expDigits, false);
    } else if (rec.Exponent <= 0) {
        s.Add(u'0');
        s.Add(settings.DecimalSeparator);
        for (int i = rec.Exponent; i < 0; ++i) s.Add(u'0');
        s.Add(rec.Digits, 0, rec.Digits.size());
    } else {
        s.Add(rec.Digits, 0, static_cast<size_t>(rec.Exponent));
        if (n > rec.Exponent) {
            s.Add(settings.DecimalSeparator);
            s.Add(rec.Digits, static_cast<size_t>(rec.Exponent), rec.Digits.size());
        }
    }
}

void ExponentFormText(TShortText& s, const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& settings)
{
    if (rec.Negative && !rec.Digits.empty()) s.Add(u'-');
    s.Add(static_cast<char16_t>(DigitAt(rec, 0)));
    if (precision > 1) {
        s.Add(settings.DecimalSeparator);
        s.Add(rec.Digits, 1, static_cast<size_t>(precision));
    }
    s.Add(u'E');
    s.AddExponent(rec.Digits.empty() ? 0 : rec.Exponent - 1, expDigits, true);
}

// The currency patterns: '$' stands for the currency string, '1' for the number.
const char* const PositiveCurrency[] = {"$1", "1$", "$ 1", "1 $"};
const char* const NegativeCurrency[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                        "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

String CurrencyText(const String& number, bool negative, const TFormatSettings& settings)
{
    const char* pattern = negative ? NegativeCurrency[Clamp(settings.NegCurrFormat, 0, 15)]
                                   : PositiveCurrency[Clamp(settings.CurrencyFormat, 0, 3)];
    std::u16string s;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$') s += settings.CurrencyString.u16();
        else if (*p == '1') s += number.u16();
        else s += static_cast<char16_t>(*p);
    }
    return s;
}

// ffFixed / ffNumber / ffCurrency into s, for ffCurrency without the sign, which `negative`
// then tells. A value with more than `precision` integer digits is written in the general
// format, exponent of at least three digits, and NAN and INF as such: false then.
bool FixedText(TShortText& s, const Extended& value, TFloatFormat format, int precision, int decimals,
               const TFormatSettings& settings, bool& negative)
{
    decimals = Clamp(decimals, 0, MaxDigits);
    const TFloatRec rec = FloatToDecimal(value, precision, decimals);
    if (rec.Nan || rec.Infinite) {
        s.Add(SpecialText(rec));
        return false;
    }
    if (rec.Exponent > precision) {
        GeneralText(s, FloatToDecimal(value, precision, INT_MAX / 2), precision, 3, settings);
        return false;
    }
    negative = rec.Negative && !rec.Digits.empty();
    if (negative && format != ffCurrency) s.Add(u'-');
    if (rec.Exponent <= 0) s.Add(u'0');
    if (format == ffFixed || settings.ThousandSeparator == 0) {
        if (rec.Exponent > 0) s.Add(rec.Digits, 0, static_cast<size_t>(rec.Exponent));
    } else {
        for (int i = 0; i < rec.Exponent; ++i) {
            s.Add(static_cast<char16_t>(DigitAt(rec, i)));
            if (GroupSeparatorBefore(rec.Exponent - 1 - i, settings)) s.Add(settings.ThousandSeparator);
        }
    }
    if (decimals > 0) {
        // The decimals: zeros down to the first digit, then the digits from there.
        s.Add(settings.DecimalSeparator);
        const int zeros = std::min(decimals, std::max(0, -rec.Exponent));
        for (int i = 0; i < zeros; ++i) s.Add(u'0');
        if (decimals > zeros)
            s.Add(rec.Digits, static_cast<size_t>(std::max(0, rec.Exponent)), static_cast<size_t>(rec.Exponent + decimals));
    }
    return true;
}

// The text of every format but ffCurrency into s.
void FloatText(TShortText& s, const Extended& value, TFloatFormat format, int precision, int digits,
               const TFormatSettings& settings)
{
    if (format != ffGeneral && format != ffExponent) {
        bool negative = false;
        FixedText(s, value, format, Clamp(precision, 2, MaxDigits), digits, settings, negative);
        return;
    }
    precision = Clamp(precision, 2, MaxDigits);
    const TFloatRec rec = FloatToDecimal(value, precision, INT_MAX / 2);
    if (rec.Nan || rec.Infinite) s.Add(SpecialText(rec));
    else if (format == ffGeneral) GeneralText(s, rec, precision, Clamp(digits, 0, 4), settings);
    else ExponentFormText(s, rec, precision, Clamp(digits, 0, 4), settings);
}

} // namespace

// ---- Settings -----------------------------------------------------------

namespace {

const char* const EnglishMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                     "August", "September", "October", "November", "December"};
const char* const EnglishDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const FrenchMonths[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                                    "août", "septembre", "octobre", "novembre", "décembre"};
const char* const FrenchShortMonths[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.",
                                         "août", "sept.", "oct.", "nov.", "déc."};
const char* const FrenchDays[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
const char* const FrenchShortDays[] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};

// A C time format ("%d/%m/%Y") as a date/time pattern ("dd/mm/yyyy").
// `separator` (the locale's date or time separator) becomes "/" or ":" so
// that the pattern follows the settings' separator.
String PatternFromStrftime(const std::string& c, locale_t loc, char separator, char16_t placeholder)
{
    std::u16string s;
    for (size_t i = 0; i < c.size(); ++i) {
        const char ch = c[i];
        if (ch != '%' || i + 1 >= c.size()) {
            if (ch == separator) s += placeholder;
            else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) { s += u'"'; s += static_cast<char16_t>(ch); s += u'"'; }
            else s += Utf8ToUtf16(std::string(1, ch));
            continue;
        }
        char f = c[++i];
        while ((f == '-' || f == '_' || f == '0' || f == 'E' || f == 'O') && i + 1 < c.size()) f = c[++i];
        switch (f) {
        case 'd': s += u"dd"; break;
        case 'e': s += u"d"; break;
        case 'm': s += u"mm"; break;
        case 'b': case 'h': s += u"mmm"; break;
        case 'B': s += u"mmmm"; break;
        case 'a': s += u"ddd"; break;
        case 'A': s += u"dddd"; break;
        case 'y': s += u"yy"; break;
        case 'Y': s += u"yyyy"; break;
        case 'H': case 'k': case 'I': case 'l': s += u"hh"; break;
        case 'M': s += u"nn"; break;
        case 'S': s += u"ss"; break;
        case 'p': case 'P': s += u"ampm"; break;
        case 'T': s += u"hh:nn:ss"; break;
        case 'R': s += u"hh:nn"; break;
        case 'D': s += u"mm/dd/yy"; break;
        case 'F': s += u"yyyy-mm-dd"; break;
        case 'r': s += PatternFromStrftime(nl_langinfo_l(T_FMT_AMPM, loc), loc, separator, placeholder).u16(); break;
        default: break;  // time zone, week numbers ...: not shown
        }
    }
    return s;
}

// The first character between the fields of a C time format.
char StrftimeSeparator(const std::string& c, char fallback)
{
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] == '%') { ++i; continue; }
        return c[i];
    }
    return fallback;
}

char16_t FirstChar(const char* utf8, char16_t fallback)
{
    const std::u16string s = Utf8ToUtf16(utf8 ? utf8 : "");
    return s.empty() ? fallback : s[0];
}

int LocaleNumber(locale_t loc, nl_item item, int fallback)
{
    const char* v = nl_langinfo_l(item, loc);
    const int n = v ? static_cast<unsigned char>(v[0]) : CHAR_MAX;
    return n == CHAR_MAX ? fallback : n;
}

} // namespace

TFormatSettings TFormatSettings::English()
{
    TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.CurrencyString = "$";
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = "M/d/yyyy";
    s.LongDateFormat = "dddd, MMMM d, yyyy";
    s.ShortTimeFormat = "h:mm AMPM";
    s.LongTimeFormat = "h:mm:ss AMPM";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    for (int m = 1; m <= 12; ++m) {
        s.LongMonthNames[m] = EnglishMonths[m - 1];
        s.ShortMonthNames[m] = Copy(s.LongMonthNames[m], 1, 3);
    }
    for (int d = 1; d <= 7; ++d) {
        s.LongDayNames[d] = EnglishDays[d - 1];
        s.ShortDayNames[d] = Copy(s.LongDayNames[d], 1, 3);
    }
    return s;
}

TFormatSettings TFormatSettings::French()
{
    TFormatSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u' ';
    s.CurrencyString = "€";
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = "dd/MM/yyyy";
    s.LongDateFormat = "dddd d MMMM yyyy";
    s.ShortTimeFormat = "HH:mm";
    s.LongTimeFormat = "HH:mm:ss";
    s.TimeAMString = "";
    s.TimePMString = "";
    for (int m = 1; m <= 12; ++m) {
        s.LongMonthNames[m] = FrenchMonths[m - 1];
        s.ShortMonthNames[m] = FrenchShortMonths[m - 1];
    }
    for (int d = 1; d <= 7; ++d) {
        s.LongDayNames[d] = FrenchDays[d - 1];
        s.ShortDayNames[d] = FrenchShortDays[d - 1];
    }
    return s;
}

TFormatSettings TFormatSettings::FromLocale(const char* localeName)
{
    TFormatSettings s = English();
    locale_t loc = newlocale(LC_ALL_MASK, localeName, static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return s;

    s.DecimalSeparator = FirstChar(nl_langinfo_l(RADIXCHAR, loc), u'.');
    s.ThousandSeparator = FirstChar(nl_langinfo_l(THOUSEP, loc), 0);
    if (s.ThousandSeparator == u'\u00A0' || s.ThousandSeparator == u'\u202F') s.ThousandSeparator = u' ';
    // The sizes of the groups from the units up, the last one repeated (0 or none: as the one before).
    const char* grouping = nl_langinfo_l(GROUPING, loc);
    const auto size = [](char g) { return g > 0 && g < CHAR_MAX ? static_cast<Byte>(g) : Byte{0}; };
    if (grouping && size(grouping[0])) {
        s.UnitsGroup = size(grouping[0]);
        s.HigherGroups = size(grouping[1]) ? size(grouping[1]) : s.UnitsGroup;
    }

    // Currency: CRNCYSTR is the symbol preceded by "-" (before the number),
    // "+" (after it) or "." (in place of the decimal point).
    const std::string currency = nl_langinfo_l(CRNCYSTR, loc);
    s.CurrencyString = currency.size() > 1 ? String(currency.substr(1)) : String();
    const int digits = LocaleNumber(loc, FRAC_DIGITS, 2);
    s.CurrencyDecimals = static_cast<Byte>(digits > 18 ? 2 : digits);
    const bool before = LocaleNumber(loc, P_CS_PRECEDES, 1) == 1;
    const bool spaced = LocaleNumber(loc, P_SEP_BY_SPACE, 0) == 1;
    s.CurrencyFormat = static_cast<Byte>((before ? 0 : 1) + (spaced ? 2 : 0));
    const bool negBefore = LocaleNumber(loc, N_CS_PRECEDES, before ? 1 : 0) == 1;
    const bool negSpaced = LocaleNumber(loc, N_SEP_BY_SPACE, spaced ? 1 : 0) == 1;
    const int signPos = LocaleNumber(loc, N_SIGN_POSN, 1);
    if (signPos == 0) s.NegCurrFormat = negBefore ? (negSpaced ? 14 : 0) : (negSpaced ? 15 : 4);
    else if (negBefore) s.NegCurrFormat = negSpaced ? (signPos == 2 ? 11 : signPos == 4 ? 12 : 9) : (signPos == 2 ? 3 : signPos == 4 ? 2 : 1);
    else s.NegCurrFormat = negSpaced ? (signPos == 2 || signPos == 4 ? 10 : signPos == 3 ? 13 : 8) : (signPos == 2 || signPos == 4 ? 7 : signPos == 3 ? 6 : 5);

    const std::string dateFormat = nl_langinfo_l(D_FMT, loc);
    const std::string timeFormat = nl_langinfo_l(T_FMT, loc);
    const char dateSep = StrftimeSeparator(dateFormat, '/');
    const char timeSep = StrftimeSeparator(timeFormat, ':');
    s.DateSeparator = static_cast<char16_t>(static_cast<unsigned char>(dateSep));
    s.TimeSeparator = static_cast<char16_t>(static_cast<unsigned char>(timeSep));
    s.ShortDateFormat = PatternFromStrftime(dateFormat, loc, dateSep, u'/');
    s.LongTimeFormat = PatternFromStrftime(timeFormat, loc, timeSep, u':');
    // The short time is the long one without its seconds.
    std::u16string shortTime(s.LongTimeFormat.u16());
    const size_t secs = shortTime.find(u":ss");
    if (secs != std::u16string::npos) shortTime.erase(secs, 3);
    s.ShortTimeFormat = String(shortTime);
    // No long date format in the C locale data: ordered as the short one.
    const std::u16string_view shortDate = s.ShortDateFormat.u16();
    const size_t dPos = shortDate.find(u'd'), mPos = shortDate.find(u'm'), yPos = shortDate.find(u'y');
    if (yPos < mPos && yPos < dPos) s.LongDateFormat = "yyyy mmmm d, dddd";
    else if (dPos < mPos) s.LongDateFormat = "dddd d mmmm yyyy";
    else s.LongDateFormat = "dddd, mmmm d, yyyy";
    s.TimeAMString = nl_langinfo_l(AM_STR, loc);
    s.TimePMString = nl_langinfo_l(PM_STR, loc);

    for (int m = 1; m <= 12; ++m) {
        s.ShortMonthNames[m] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + m - 1), loc);
        s.LongMonthNames[m] = nl_langinfo_l(static_cast<nl_item>(MON_1 + m - 1), loc);
    }
    for (int d = 1; d <= 7; ++d) {
        s.ShortDayNames[d] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + d - 1), loc);
        s.LongDayNames[d] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + d - 1), loc);
    }
    freelocale(loc);
    return s;
}

TFormatSettings FormatSettings = TFormatSettings::FromLocale();

// ---- Float to text ------------------------------------------------------

namespace {

using UInt128 = unsigned __int128;

// 10^0 .. 10^38.
constexpr std::array<UInt128, 39> Powers10 = [] {
    std::array<UInt128, 39> p{};
    p[0] = 1;
    for (size_t n = 1; n < p.size(); ++n) p[n] = p[n - 1] * 10;
    return p;
}();

// 5^0 .. 5^32: a mantissa of 53 bits times any of them fits 128 bits.
constexpr std::array<UInt128, 33> Powers5 = [] {
    std::array<UInt128, 33> p{};
    p[0] = 1;
    for (size_t n = 1; n < p.size(); ++n) p[n] = p[n - 1] * 5;
    return p;
}();

// 10^-20 .. 10^38 as doubles, near enough to guess a first digit's power.
constexpr int LowestPower10Double = -20;
constexpr std::array<double, 59> Powers10Double = [] {
    std::array<double, 59> p{};
    double up = 1;
    for (int n = 0; n <= 38; ++n, up *= 10) p[static_cast<size_t>(n - LowestPower10Double)] = up;
    for (int n = 1; n <= -LowestPower10Double; ++n)
        p[static_cast<size_t>(-LowestPower10Double - n)] = 1 / p[static_cast<size_t>(-LowestPower10Double + n)];
    return p;
}();

// The range of 18-digit integers.
constexpr UInt64 LowestOf18 = static_cast<UInt64>(Powers10[17]), PastOf18 = static_cast<UInt64>(Powers10[18]);

// The 18 significant digits of a normal double d > 0 rounded to even on its exact binary
// value, as an integer 10^17 <= digits < 10^18, and the power of ten of its first digit, by
// integer arithmetic on d = m 2^e: d 10^k = m 5^k 2^(e + k), exact wherever m 5^k or m 2^e
// fits 128 bits (from about 1E-15 to 1E38). False outside.
bool EighteenDigitsOfDouble(double d, UInt64& digits, int& power)
{
    UInt64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    const int field = static_cast<int>(bits >> 52) & 0x7FF;
    if (field == 0) return false;  // subnormal: far below the range
    const UInt64 m = (bits & ((UInt64{1} << 52) - 1)) | (UInt64{1} << 52);
    const int e = field - 1075;
    // floor((e + 52) log10 2) is the first digit's power or one below; one comparison with
    // the next power of ten, rounded as a double, mostly settles it. The loop checks.
    int p = ((e + 52) * 78913) >> 18;
    if (p > LowestPower10Double && p < 38 && d >= Powers10Double[static_cast<size_t>(p + 1 - LowestPower10Double)]) ++p;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 17 - p;  // digits = d 10^k
        UInt128 q;
        bool up = false;  // rounded up: more than half a unit dropped, or half of one after an odd q
        if (k >= 0) {
            if (k >= static_cast<int>(Powers5.size())) return false;
            const UInt128 a = static_cast<UInt128>(m) * Powers5[static_cast<size_t>(k)];
            const int shift = -(e + k);
            if (shift <= 0) {
                // A whole number: a is below 2^60 for the first digits' powers that lead here.
                if (k > 3 || shift < -60) return false;
                q = a << -shift;
            } else {
                if (shift > 127) return false;
                q = a >> shift;
                // The bits dropped, as a fraction of one unit in 128 bits: half a unit is 2^127.
                const UInt128 dropped = a << (128 - shift), half = static_cast<UInt128>(1) << 127;
                up = dropped > half || (dropped == half && (q & 1) != 0);
            }
        } else {
            if (k < -38 || e < 0 || e > 74) return false;
            const UInt128 a = static_cast<UInt128>(m) << e;
            const UInt128 b = Powers10[static_cast<size_t>(-k)];
            q = a / b;
            const UInt128 r = a - q * b, half = b / 2;  // b is even
            up = r > half || (r == half && (q & 1) != 0);
        }
        if (q >= PastOf18) { ++p; continue; }
        if (q < LowestOf18) { --p; continue; }
        if (up) ++q;
        if (q == PastOf18) { q = LowestOf18; ++p; }
        digits = static_cast<UInt64>(q);
        power = p;
        return true;
    }
    return false;
}

// The 18 digits of |a| by the library's exact printing, for the values the integer arithmetic
// does not reach.
UInt64 EighteenDigitsByText(Extended a, bool isDouble, int& power)
{
    const double d = static_cast<double>(a);
    UInt64 n = 0;
    char buffer[64];
    const auto result = isDouble ? std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, MaxDigits - 1)
                                 : std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, MaxDigits - 1);
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p != '.') n = n * 10 + static_cast<UInt64>(*p - '0');
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, power);
    return n;
}

// The 18 significant digits of |value| > 0 rounded to even on its exact binary value, as
// an integer 10^17 <= digits < 10^18, and the power of ten of the first digit.
UInt64 EighteenDigits(Extended value, int& power)
{
    const Extended a = std::fabs(value);
    const double d = static_cast<double>(a);
    const bool isDouble = a <= static_cast<Extended>(__DBL_MAX__) && static_cast<Extended>(d) == a;
    UInt64 n = 0;
    if (isDouble && EighteenDigitsOfDouble(d, n, power)) return n;
    return EighteenDigitsByText(a, isDouble, power);
}

// Whether the extended value is a normal double, which d then is. Read from its bits: a
// 64-bit significand with its leading 1 written, of which a double holds 53, and a power of
// two of 15 bits, of which a double's normal range is -1022..1023 (no zero, no infinity or
// NaN, whose powers lie outside).
bool ExactNormalDouble(const Extended& value, double& d)
{
    static_assert(std::numeric_limits<Extended>::digits == 64 && sizeof(Extended) >= 10);
    UInt64 significand = 0;
    std::uint16_t signAndPower = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndPower, reinterpret_cast<const char*>(&value) + sizeof significand, sizeof signAndPower);
    const int power = (signAndPower & 0x7FFF) - 16383;
    if (power < -1022 || power > 1023 || (significand >> 63) == 0 || (significand & 0x7FF) != 0) return false;
    const UInt64 bits = UInt64{signAndPower} >> 15 << 63 | static_cast<UInt64>(power + 1023) << 52 |
                        (significand >> 11 & ((UInt64{1} << 52) - 1));
    std::memcpy(&d, &bits, sizeof d);
    return true;
}

// The digits of an 18-digit integer n, at least its first `keep`, into text: n in three
// independent parts of 2, 8 and 8 digits, each written two at a time, a part only when it
// holds digits kept.
// The two digits of 0..99, at 2 x the number.
constexpr std::array<char, 200> Pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

[[gnu::always_inline]] inline void PairAt(char* to, std::uint32_t pair) { std::memcpy(to, &Pairs[2 * pair], 2); }

// The eight digits of 0..99999999, leading zeros written.
[[gnu::always_inline]] inline void EightDigitsAt(char* to, std::uint32_t eight)
{
    const std::uint32_t high = eight / 10000, low = eight % 10000;
    PairAt(to, high / 100);
    PairAt(to + 2, high % 100);
    PairAt(to + 4, low / 100);
    PairAt(to + 6, low % 100);
}

[[gnu::always_inline]] inline void WriteLeadingDigits(UInt64 n, int keep, char* text)
{
    const UInt64 upper = n / 100000000;
    const auto top = static_cast<std::uint32_t>(upper / 100000000);
    PairAt(text, top);
    if (keep > 2) EightDigitsAt(text + 2, static_cast<std::uint32_t>(upper - UInt64{top} * 100000000));
    if (keep > 10) EightDigitsAt(text + 10, static_cast<std::uint32_t>(n - upper * 100000000));
}

} // namespace

TFloatRec FloatToDecimal(const Extended& value, int precision, int decimals)
{
    TFloatRec rec;
    int exponent = 0;
    UInt64 n = 0;
    // Most values are finite doubles other than zero: their tests on the double.
    double d = 0;
    if (ExactNormalDouble(value, d)) {
        rec.Negative = std::signbit(d);
        if (!EighteenDigitsOfDouble(std::fabs(d), n, exponent)) n = EighteenDigitsByText(std::fabs(value), true, exponent);
    } else {
        rec.Negative = std::signbit(value);
        if (std::isnan(value)) { rec.Nan = true; rec.Negative = false; return rec; }
        if (std::isinf(value)) { rec.Infinite = true; return rec; }
        if (value == 0) return rec;
        n = EighteenDigits(value, exponent);
    }
    exponent += 1;  // 0.ddd form

    // Decimal rounding of the 18 digits to `keep`, ties away from zero: up when the first
    // digit dropped is 5 or more, that is when half a unit of the last digit kept, added to
    // n, carries into it. Nine and more 9s rounded up become 1 in the next power.
    const int keep = std::min(Clamp(precision, 1, MaxDigits), exponent + decimals);
    if (keep < 0) return rec;  // rounds to zero
    if (keep < MaxDigits) n += static_cast<UInt64>(Powers10[static_cast<size_t>(MaxDigits - keep)]) / 2;
    if (n >= PastOf18) {
        n = LowestOf18;
        ++exponent;
    } else if (keep == 0) {
        return rec;  // below half of the first place: zero
    }

    // Past the `keep` digits kept are the ones dropped, overwritten with zeros; the digits end
    // at the last one kept that is not a zero.
    static constexpr char Zeros[MaxDigits] = {'0', '0', '0', '0', '0', '0', '0', '0', '0',
                                              '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    char* text = rec.Digits.resize(MaxDigits);
    WriteLeadingDigits(n, keep, text);
    auto count = static_cast<size_t>(std::max(keep, 1));
    std::memcpy(text + count, Zeros, sizeof Zeros);
    while (text[count - 1] == '0') --count;
    rec.Digits.resize(count);
    rec.Exponent = exponent;
    return rec;
}

String FloatToStrF(const Extended& value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    TShortText s;
    if (format == ffCurrency) {
        bool negative = false;
        if (FixedText(s, value, format, Clamp(precision, 2, MaxDigits), digits, settings, negative))
            return CurrencyText(s.Text(), negative, settings);
        return s.Text();
    }
    FloatText(s, value, format, precision, digits, settings);
    return s.Text();
}

String FloatToStrF(const Extended& value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

String FloatToStr(const Extended& value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

String FloatToStr(const Extended& value) { return FloatToStr(value, FormatSettings); }

// ---- FormatFloat --------------------------------------------------------

namespace {

// The sections of a format string, split at ";" outside quotes.
std::vector<std::u16string> SplitSections(const std::u16string& format)
{
    std::vector<std::u16string> sections(1);
    char16_t quote = 0;
    for (char16_t c : format) {
        if (quote) { if (c == quote) quote = 0; }
        else if (c == u'\'' || c == u'"') quote = c;
        else if (c == u';' && sections.size() < 3) { sections.emplace_back(); continue; }
        sections.back() += c;
    }
    return sections;
}

// What one section asks for.
struct TSectionLayout {
    int IntCount = 0;      // digit placeholders before the decimal point
    int MinInt = 0;        // integer digits always written ("0" from the first one on)
    int FracCount = 0;     // digit placeholders after the decimal point
    int MinFrac = 0;       // decimals always written (up to the last "0")
    bool Thousands = false;
    bool Scientific = false;
};

TSectionLayout AnalyseSection(const std::u16string& section)
{
    TSectionLayout l;
    bool afterPoint = false;
    int firstZero = -1;
    char16_t quote = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char16_t c = section[i];
        if (quote) { if (c == quote) quote = 0; continue; }
        switch (c) {
        case u'\'': case u'"': quote = c; break;
        case u'0': case u'#':
            if (afterPoint) {
                ++l.FracCount;
                if (c == u'0') l.MinFrac = l.FracCount;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = l.IntCount;
                ++l.IntCount;
            }
            break;
        case u'.': afterPoint = true; break;
        case u',': if (!afterPoint) l.Thousands = true; break;
        case u'E': case u'e':
            if (i + 1 < section.size() && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
                l.Scientific = true;
                i = section.size();  // the rest is the exponent and literals
            }
            break;
        default: break;
        }
    }
    if (firstZero >= 0) l.MinInt = l.IntCount - firstZero;
    return l;
}

// One step of writing a section, found once per format: literal text, integer digits
// (all from the highest down to position Pos, or the one at Pos, counted from the right),
// the decimal point, Count fraction digits from Pos on, or the exponent with at least Pos
// digits.
struct TSectionStep {
    enum TKind { skText, skIntegerFrom, skIntegerAt, skPoint, skFraction, skExponent };
    TKind Kind = skText;
    int Pos = 0, Count = 0;
    std::u16string Text;  // the literal text; the exponent's letter
    bool Plus = false;    // the exponent's sign is always written
};

std::vector<TSectionStep> SectionSteps(const std::u16string& section, const TSectionLayout& l)
{
    std::vector<TSectionStep> steps;
    int intIndex = 0, fracIndex = 0;
    bool integerDone = false, afterPoint = false;
    auto text = [&](char16_t c) {
        if (steps.empty() || steps.back().Kind != TSectionStep::skText) steps.push_back({});
        steps.back().Text += c;
    };
    auto step = [&](TSectionStep::TKind kind, int pos) { steps.push_back({kind, pos, 0, {}, false}); };
    // The integer digits not placed yet, all before the point or the exponent.
    auto finishInteger = [&]() {
        if (!integerDone) { step(TSectionStep::skIntegerFrom, 0); integerDone = true; }
    };
    for (size_t i = 0; i < section.size(); ++i) {
        const char16_t c = section[i];
        if (c == u'\'' || c == u'"') {
            const size_t end = std::min(section.find(c, i + 1), section.size());
            for (size_t k = i + 1; k < end; ++k) text(section[k]);
            i = end;
            continue;
        }
        if ((c == u'0' || c == u'#') && !afterPoint) {
            // Digits beyond the placeholders come first.
            step(intIndex == 0 ? TSectionStep::skIntegerFrom : TSectionStep::skIntegerAt, l.IntCount - 1 - intIndex);
            if (++intIndex == l.IntCount) integerDone = true;
            continue;
        }
        if ((c == u'0' || c == u'#') && afterPoint) {
            if (steps.empty() || steps.back().Kind != TSectionStep::skFraction) step(TSectionStep::skFraction, fracIndex);
            ++steps.back().Count;
            ++fracIndex;
            continue;
        }
        if (c == u'.' && !afterPoint) {
            finishInteger();
            afterPoint = true;
            step(TSectionStep::skPoint, 0);
            continue;
        }
        if (c == u',') continue;
        if ((c == u'E' || c == u'e') && l.Scientific && i + 1 < section.size() && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            finishInteger();
            int zeros = 0;
            size_t j = i + 2;
            for (; j < section.size() && section[j] == u'0'; ++j) ++zeros;
            steps.push_back({TSectionStep::skExponent, Clamp(zeros, 0, 4), 0, std::u16string(1, c), section[i + 1] == u'+'});
            i = j - 1;
            afterPoint = true;  // no more digit placeholders
            continue;
        }
        text(c);
    }
    finishInteger();
    return steps;
}

// The digits a section writes, read from the decimal record: the integer digits, led by
// zeros where the section asks for more than the value has, and the fraction's digits.
struct TSectionDigits {
    const TFloatRec* Rec = nullptr;
    int IntLength = 0;   // integer digits written
    int IntFrom = 0;     // the record's position of the first one, below 0 for leading zeros
    int FracFrom = 0;    // the record's position of the first fraction digit
    int FracLength = 0;  // fraction digits written
    char Integer(int j) const { return DigitAt(*Rec, IntFrom + j); }
    char Fraction(int j) const { return DigitAt(*Rec, FracFrom + j); }
};

// Adds the section's steps with the given digits to `out`, after a minus sign when
// `negative`; `exponent` is used by a scientific section.
void RenderSection(TTextBuilder& out, const std::u16string& section, const std::vector<TSectionStep>& steps,
                   const TSectionLayout& l, const TSectionDigits& digits, int exponent, bool negative,
                   const TFormatSettings& settings)
{
    const int n = digits.IntLength;
    // The literal text is part of the section; each placeholder writes at most one
    // character, except the first integer one (all leading digits and their separators) and
    // the exponent.
    char16_t* w = out.Room(section.size() + static_cast<size_t>(2 * n + digits.FracLength) + 16);
    if (negative) *w++ = u'-';
    // All integer digits from position `from` (counted from the right) down to `to`.
    auto emitInteger = [&](int from, int to) {
        for (int pos = from; pos >= to; --pos) {
            if (pos >= n) continue;
            *w++ = static_cast<char16_t>(digits.Integer(n - 1 - pos));
            if (l.Thousands && GroupSeparatorBefore(pos, settings)) *w++ = settings.ThousandSeparator;
        }
    };
    for (const TSectionStep& step : steps) {
        switch (step.Kind) {
        case TSectionStep::skText: w = std::copy(step.Text.begin(), step.Text.end(), w); break;
        case TSectionStep::skIntegerFrom: emitInteger(n - 1, step.Pos); break;
        case TSectionStep::skIntegerAt: emitInteger(step.Pos, step.Pos); break;
        case TSectionStep::skPoint:
            if (digits.FracLength > 0) *w++ = settings.DecimalSeparator;
            break;
        case TSectionStep::skFraction:
            for (int i = step.Pos; i < std::min(step.Pos + step.Count, digits.FracLength); ++i)
                *w++ = static_cast<char16_t>(digits.Fraction(i));
            break;
        case TSectionStep::skExponent: {
            *w++ = step.Text[0];
            TShortText e;
            e.AddExponent(exponent, step.Pos, step.Plus);
            w = e.CopyTo(w);
            break;
        }
        }
    }
    out.Commit(w);
}

// A format string split into its sections, each with its layout and steps.
struct TParsedFormat {
    std::u16string Format;
    std::vector<std::u16string> Sections;
    std::vector<TSectionLayout> Layouts;
    std::vector<std::vector<TSectionStep>> Steps;

    explicit TParsedFormat(std::u16string_view format = {}) : Format(format), Sections(SplitSections(Format))
    {
        for (const std::u16string& section : Sections) {
            Layouts.push_back(AnalyseSection(section));
            Steps.push_back(SectionSteps(section, Layouts.back()));
        }
    }
};

// Studies print thousands of numbers through one format, so the last one parsed is kept.
const TParsedFormat& ParsedFormat(std::u16string_view format)
{
    thread_local TParsedFormat last;
    if (last.Layouts.empty() || !SameUnits(last.Format, format))
        last = TParsedFormat(format);
    return last;
}

// The text FormatFloat gives for the value with a format that is not empty, added to `out`.
void AddFormatted(TTextBuilder& out, const TParsedFormat& parsed, const Extended& value, const TFormatSettings& settings)
{
    auto addText = [&](const String& text) { out.Add(text.u16().data(), text.u16().size()); };
    if (std::isnan(value) || std::isinf(value)) return addText(FloatToStr(value, settings));
    const std::vector<std::u16string>& sections = parsed.Sections;

    size_t index = 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) index = 1;
    if (value == 0 && sections.size() >= 3 && !sections[2].empty()) index = 2;
    bool sign = value < 0 && index == 0;

    for (;;) {
        const std::u16string& section = sections[index];
        const TSectionLayout& l = parsed.Layouts[index];
        TSectionDigits digits;
        int exponent = 0;
        // Initialised from the call, so that its digits are written once, where they stay.
        const TFloatRec rec = l.Scientific
                                  ? FloatToDecimal(value, Clamp(l.IntCount + l.FracCount, 1, MaxDigits), INT_MAX / 2)
                                  : FloatToDecimal(value, MaxDigits, l.FracCount);
        if (l.Scientific) {
            digits.IntLength = l.IntCount;
            digits.FracFrom = l.IntCount;
            exponent = rec.Digits.empty() ? 0 : rec.Exponent - l.IntCount;
        } else {
            // The integer digits are those before the point, none when the value is below 1
            // (the first digit of a record is never a zero).
            if (rec.Exponent > MaxDigits) return addText(FloatToStr(value, settings));
            const int length = std::max(rec.Exponent, 0);
            digits.IntLength = std::max(length, l.MinInt);
            digits.IntFrom = length - digits.IntLength;
            digits.FracFrom = rec.Exponent;
        }
        digits.Rec = &rec;
        digits.FracLength = l.FracCount;
        while (digits.FracLength > l.MinFrac && digits.Fraction(digits.FracLength - 1) == '0') --digits.FracLength;

        // A value that rounds to zero is written by the zero section.
        if (rec.Digits.empty() && index != 2 && sections.size() >= 3 && !sections[2].empty()) {
            index = 2;
            sign = false;
            continue;
        }
        return RenderSection(out, section, parsed.Steps[index], l, digits, exponent, sign && !rec.Digits.empty(),
                             settings);
    }
}

} // namespace

String FormatFloat(const String& format, const Extended& value, const TFormatSettings& settings)
{
    if (format.IsEmpty() || std::isnan(value) || std::isinf(value)) return FloatToStr(value, settings);
    TTextBuilder out;
    AddFormatted(out, ParsedFormat(format.u16()), value, settings);
    return out.Text();
}

String FormatFloat(const String& format, const Extended& value) { return FormatFloat(format, value, FormatSettings); }

namespace {

// Up to this many digits a double's rounded digits come from one floating-point product.
constexpr int ShortDigits = 9;

// The first `count` (1..ShortDigits) significant digits of a normal double a > 0, rounded as
// RoundedDigits rounds them, by one product with an exact power of ten; false where that is not
// sure to give them, for the exact integer arithmetic to settle.
//
// Why it is exact. The exact path takes p, the power of a's first digit, the 18 digits
// N = RNE(a 10^(17-p)), and rounds Y = N 10^(count-18) half up: digits floor(Y + 1/2), and
// 10^count carries to 10^(count-1) and p + 1. With k = count - 1 - p, X = a 10^k and x = RN(X)
// (10^|k| <= 10^22 is exact, so one rounding): |x - X| <= ulp(x)/2 <= 2^-24 for x < 10^9 < 2^30,
// and |Y - X| <= 10^(count-18)/2 <= 5E-10, so |x - Y| < 1E-7, far inside the margin of 1E-4.
// Hence when frac(x) (exact) is more than the margin away from 1/2, floor(Y + 1/2) is floor(x),
// plus one if frac(x) > 1/2. The power: rounding is monotone and 10^(count-1) and 10^count are
// doubles, so 10^(count-1) <= x < 10^count gives X < 10^count and either X >= 10^(count-1) (p
// is a's power) or x = 10^(count-1) > X: then a's power is p - 1, for which 10 X lies less than
// 1E-6 below 10^count, and the exact path rounds it to 10^count and carries: the same digits
// 10^(count-1) and power p.
bool ShortRoundedDigits(double a, int count, UInt64& digits, int& power)
{
    constexpr double Margin = 1e-4;
    // 10^0 .. 10^22 are exact doubles.
    auto exactPower10 = [](int n) { return Powers10Double[static_cast<size_t>(n - LowestPower10Double)]; };
    UInt64 bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = static_cast<int>(bits >> 52) - 1023;  // 2^binary <= a < 2^(binary + 1)
    // floor(binary log10 2) is a's power or one below it.
    int p = (binary * 78913) >> 18;
    const double low = exactPower10(count - 1), past = exactPower10(count);
    for (int attempt = 0; attempt < 2; ++attempt, ++p) {
        const int k = count - 1 - p;
        if (k > 22 || k < -22) return false;
        const double x = k >= 0 ? a * exactPower10(k) : a / exactPower10(-k);
        if (x >= past) continue;
        if (x < low) return false;
        const auto whole = static_cast<std::uint32_t>(x);
        const double fraction = x - whole;
        if (std::fabs(fraction - 0.5) <= Margin) return false;
        digits = whole + (fraction > 0.5 ? 1 : 0);
        power = p;
        if (digits == static_cast<UInt64>(past)) {
            digits = static_cast<UInt64>(low);
            ++power;
        }
        return true;
    }
    return false;
}

// The first `count` (1..18) significant digits of a normal double d rounded as FloatToDecimal
// rounds them (the 18 digits of its exact value rounded to even, then those rounded half up to
// `count`), as an integer 10^(count-1) <= digits < 10^count, and the power of ten of the first
// one; false for a double neither the short path nor the exact integer arithmetic reaches.
bool RoundedDigits(double d, int count, UInt64& digits, int& power)
{
    if (!std::isnormal(d)) return false;
    const double a = std::fabs(d);
    if (count <= ShortDigits && ShortRoundedDigits(a, count, digits, power)) return true;
    UInt64 n = 0;
    if (!EighteenDigitsOfDouble(a, n, power)) return false;
    if (count < MaxDigits) {
        n += static_cast<UInt64>(Powers10[static_cast<size_t>(MaxDigits - count)]) / 2;
        if (n >= PastOf18) {
            n = LowestOf18;
            ++power;
        }
    }
    digits = n / static_cast<UInt64>(Powers10[static_cast<size_t>(MaxDigits - count)]);
    return true;
}

std::string Cp1252Of(std::u16string_view text) { return Utf16ToCp1252(text); }

// A section of the plain scientific shape: literal text, one integer digit, the decimal point,
// decimals that are all written, the exponent and literal text again, the literal texts of a
// few characters. A mask writes its numbers straight from their rounded digits, into room for
// the longest such text and the digits written past those kept.
constexpr size_t ScientificLiterals = 32;
constexpr size_t ScientificRoom = ScientificLiterals + MaxDigits + 24;
struct TScientificShape {
    bool Plain = false;
    std::string Lead, Tail;  // the literal texts, in the code page
    int Decimals = 0;
    char Point = '.', Letter = 'E';
    bool Plus = false;
    int ExponentDigits = 0;
};

TScientificShape ScientificShape(const TSectionLayout& l, const std::vector<TSectionStep>& steps,
                                 const TFormatSettings& settings)
{
    TScientificShape shape;
    if (!l.Scientific || l.IntCount != 1 || l.FracCount < 1 || l.MinFrac != l.FracCount || l.Thousands) return shape;
    size_t i = 0;
    auto next = [&](TSectionStep::TKind kind) {
        return i < steps.size() && steps[i].Kind == kind ? &steps[i++] : nullptr;
    };
    if (const TSectionStep* lead = next(TSectionStep::skText)) shape.Lead = Cp1252Of(lead->Text);
    const TSectionStep* integer = next(TSectionStep::skIntegerFrom);
    const TSectionStep* point = next(TSectionStep::skPoint);
    const TSectionStep* fraction = next(TSectionStep::skFraction);
    const TSectionStep* exponent = next(TSectionStep::skExponent);
    if (const TSectionStep* tail = next(TSectionStep::skText)) shape.Tail = Cp1252Of(tail->Text);
    if (!integer || integer->Pos != 0 || !point || !fraction || fraction->Pos != 0 || fraction->Count != l.FracCount ||
        !exponent || i != steps.size() || shape.Lead.size() + shape.Tail.size() > ScientificLiterals)
        return shape;
    shape.Plain = true;
    shape.Decimals = l.FracCount;
    shape.Point = Cp1252Of(std::u16string_view(&settings.DecimalSeparator, 1))[0];
    shape.Letter = Cp1252Of(exponent->Text)[0];
    shape.Plus = exponent->Plus;
    shape.ExponentDigits = exponent->Pos;
    return shape;
}

// Writes the number of the Decimals + 1 digits and the power of ten of the first one in the
// section's shape, after a minus sign when `minus`, from w; returns the end.
char* WriteScientific(char* w, const TScientificShape& shape, bool minus, UInt64 digits, int power)
{
    if (minus) *w++ = '-';
    w = std::copy(shape.Lead.begin(), shape.Lead.end(), w);
    // The digits from w + 1 on, the first of them then put before the point. A short number is
    // written as nine digits (1 + 8), a longer one as 18, those past the last kept overwritten.
    const int count = shape.Decimals + 1;
    if (count <= ShortDigits) {
        const auto nine = static_cast<std::uint32_t>(digits) *
                          static_cast<std::uint32_t>(Powers10[static_cast<size_t>(ShortDigits - count)]);
        w[1] = static_cast<char>('0' + nine / 100000000);
        EightDigitsAt(w + 2, nine % 100000000);
    } else {
        WriteLeadingDigits(digits * static_cast<UInt64>(Powers10[static_cast<size_t>(MaxDigits - count)]), count, w + 1);
    }
    w[0] = w[1];
    w[1] = shape.Point;
    w += 2 + shape.Decimals;
    *w++ = shape.Letter;
    if (power < 0) *w++ = '-';
    else if (shape.Plus) *w++ = '+';
    const auto magnitude = static_cast<unsigned>(power < 0 ? -power : power);
    const int figures = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    for (int k = figures; k < shape.ExponentDigits; ++k) *w++ = '0';
    if (figures == 3) *w++ = static_cast<char>('0' + magnitude / 100);
    if (figures >= 2) {
        PairAt(w, magnitude % 100);
        w += 2;
    } else {
        *w++ = static_cast<char>('0' + magnitude);
    }
    return std::copy(shape.Tail.begin(), shape.Tail.end(), w);
}

// FormatFloat's text of the value by the general path, in the code page, from w; returns the end.
[[gnu::noinline]] char* WriteFormatted(char* w, const TParsedFormat& format, double value,
                                       const TFormatSettings& settings)
{
    if (format.Format.empty())
        return WriteCp1252(w, FloatToStr(value, settings).u16());
    TTextBuilder out;
    AddFormatted(out, format, value, settings);
    return WriteCp1252(w, out.View());
}

} // namespace

struct TFloatMask::TPlan {
    TParsedFormat Format;
    TFormatSettings Settings;
    std::string Zero;  // the text of 0
    std::vector<TScientificShape> Shapes;
    size_t Room = 0;
    // The sections of positive and negative values; a negative value of the first one takes a
    // minus sign before it.
    size_t Negative = 0;
};

TFloatMask::TFloatMask(const String& format, const TFormatSettings& settings)
{
    auto plan = std::make_unique<TPlan>(TPlan{TParsedFormat(format.u16()), settings, {}, {}, 0});
    plan->Zero = Cp1252Of(FormatFloat(format, 0.0, settings).u16());
    // The longest text: a scientific one, that of 0, or one of the general path, which writes a
    // section's text with at most 18 digits and their separators in its digit places, or the
    // text of FloatToStr (at most 32 characters).
    size_t longest = 0;
    for (size_t i = 0; i < plan->Format.Sections.size(); ++i) {
        plan->Shapes.push_back(ScientificShape(plan->Format.Layouts[i], plan->Format.Steps[i], settings));
        longest = std::max(longest, plan->Format.Sections[i].size());
    }
    plan->Room = std::max({ScientificRoom, plan->Zero.size(), 2 * longest + 64});
    const std::vector<std::u16string>& sections = plan->Format.Sections;
    plan->Negative = sections.size() >= 2 && !sections[1].empty() ? 1 : 0;
    FPlan = std::move(plan);
}

TFloatMask::~TFloatMask() = default;

size_t TFloatMask::Room() const { return FPlan->Room; }

char* TFloatMask::Write(char* out, double value) const
{
    const TPlan& plan = *FPlan;
    if (value == 0 && !plan.Format.Format.empty())
        return std::copy(plan.Zero.begin(), plan.Zero.end(), out);
    const size_t index = value < 0 ? plan.Negative : 0;
    const TScientificShape& shape = plan.Shapes[index];
    UInt64 n = 0;
    int power = 0;
    if (shape.Plain && shape.Decimals < MaxDigits && RoundedDigits(value, shape.Decimals + 1, n, power))
        return WriteScientific(out, shape, value < 0 && index == 0, n, power);
    return WriteFormatted(out, plan.Format, value, plan.Settings);
}

String DigitsInFull(double value, int precision, bool grouped, const TFormatSettings& settings)
{
    const auto write = [&](int digitsKept) {
        const TFloatRec rec = FloatToDecimal(std::trunc(value), digitsKept, 0);
        if (rec.Nan || rec.Infinite) return String(SpecialText(rec));
        std::string digits = rec.Digits.empty() ? std::string("0") : rec.Digits.str();
        if (rec.Exponent > static_cast<int>(digits.size())) digits.append(static_cast<size_t>(rec.Exponent) - digits.size(), '0');
        std::u16string text;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (grouped && i > 0 && GroupSeparatorBefore(static_cast<int>(digits.size() - i), settings))
                text += settings.ThousandSeparator;
            text += static_cast<char16_t>(digits[i]);
        }
        if (rec.Negative && digits != "0") text.insert(0, 1, u'-');
        return String(text);
    };
    const String text = write(precision);
    return ReadDouble(text, settings).Fit == nfTooLarge ? write(17) : text;
}

// ---- Text to float ------------------------------------------------------

namespace {

// Scans a number at `pos` (0-based): sign, digits, decimal separator, digits,
// exponent.  Returns the position after it; `ok` is false when no valid
// number was found there.  `ascii` receives the number in C syntax.
size_t ScanFloat(std::u16string_view s, size_t pos, char16_t decimal, std::string& ascii, bool& ok)
{
    ascii.clear();
    ok = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) ascii += static_cast<char>(s[pos++]);
    bool digits = false;
    while (pos < s.size() && IsDigit(s[pos])) { ascii += static_cast<char>(s[pos++]); digits = true; }
    if (pos < s.size() && s[pos] == decimal) {
        ascii += '.';
        ++pos;
        while (pos < s.size() && IsDigit(s[pos])) { ascii += static_cast<char>(s[pos++]); digits = true; }
    }
    if (!digits) return pos;
    if (pos < s.size() && (s[pos] == u'E' || s[pos] == u'e')) {
        ascii += 'e';
        ++pos;
        if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) ascii += static_cast<char>(s[pos++]);
        bool expDigits = false;
        while (pos < s.size() && IsDigit(s[pos])) { ascii += static_cast<char>(s[pos++]); expDigits = true; }
        if (!expDigits) return pos;
    }
    ok = true;
    return pos;
}

bool AsciiToFloat(const std::string& ascii, Extended& value)
{
    const char* first = ascii.data();
    if (*first == '+') ++first;
    Extended v = 0;
    const auto r = std::from_chars(first, ascii.data() + ascii.size(), v);
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return false;
    value = v;
    return true;
}

// Whether a number in C syntax, too far from 0 for the long doubles, is too large for them
// rather than too small: its decimal exponent, counted from its first digit that is not 0, is
// positive.
bool BeyondTheLargest(const std::string& ascii)
{
    const size_t e = std::min(ascii.find('e'), ascii.size());
    long long exponent = 0;
    for (size_t i = e + 1; i < ascii.size(); ++i)
        if (ascii[i] >= '0' && ascii[i] <= '9') exponent = std::min(exponent * 10 + (ascii[i] - '0'), 1LL << 40);
    if (e + 1 < ascii.size() && ascii[e + 1] == '-') exponent = -exponent;
    const std::string_view mantissa(ascii.data(), e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    const long long place = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    return exponent + place > 0;
}

// Whether the whole text, blanks around apart, is a number (ScanFloat); `ascii` receives it.
bool ScanWholeFloat(const String& text, char16_t decimal, std::string& ascii)
{
    const std::u16string_view s = text.u16();
    size_t pos = 0;
    while (pos < s.size() && s[pos] == u' ') ++pos;
    bool ok = false;
    pos = ScanFloat(s, pos, decimal, ascii, ok);
    while (pos < s.size() && s[pos] == u' ') ++pos;
    return ok && pos == s.size();
}

// The grammar of a number text, followed as the set of states the text may be in after each
// character: a blank may be a thousands separator inside the digits and a blank after them, a
// group of digits after a thousands separator a higher group or the units group.  The integer
// digits are a lead of one digit up to a higher group's, which a thousands separator may follow,
// or more, which none may; after each separator comes a higher group, another separator after
// it, or the units group, the last.
using TNumberStates = UInt64;
enum TNumberChar : unsigned { ncBlank, ncSign, ncDigit, ncThousands, ncDecimal, ncExponent, ncKinds };

class TNumberGrammar {
public:
    TNumberGrammar(const TFormatSettings& settings, const TNumberNotation& notation)
        : FUnits(static_cast<unsigned>(GroupSize(settings.UnitsGroup))),
          FHigher(static_cast<unsigned>(GroupSize(settings.HigherGroups))),
          FNotation(notation)
    {
    }
    static TNumberStates Start() { return Bit(nsLead); }
    bool Accepts(TNumberStates states) const { return states & Accepting(); }
    // The states one of `kinds` of character leads the states to.
    TNumberStates Step(TNumberStates states, unsigned kinds) const
    {
        TNumberStates next = 0;
        for (TNumberStates rest = states; rest != 0; rest &= rest - 1)
            for (unsigned k = 0; k < ncKinds; ++k)
                if (kinds & (1u << k)) next |= Next(static_cast<unsigned>(std::countr_zero(rest)), static_cast<TNumberChar>(k));
        return next;
    }
    // The states, and every state more characters lead them to.
    TNumberStates AndAllAfter(TNumberStates states) const
    {
        constexpr unsigned everyKind = (1u << ncKinds) - 1;
        for (TNumberStates before = 0; before != states;) {
            before = states;
            states |= Step(states, everyKind);
        }
        return states;
    }

private:
    enum : unsigned {
        nsLead, nsSign,                  // blanks before, the sign
        nsIntMore,                       // more integer digits than a group, none grouped
        nsPointFirst, nsPoint,           // the decimal separator before any digit, after integer digits
        nsDecimals, nsExponent, nsExponentSign, nsExponentDigits, nsTrail,
        nsGrouped                        // the states of the grouped digits, below
    };
    // Groups of up to 9 digits (GroupSize) keep the states within the 64 bits of a set.
    static TNumberStates Bit(unsigned state) { return TNumberStates(1) << state; }
    // The lead's k digits (1 .. FHigher), k digits of a higher group and of the units group (0 ..).
    unsigned Lead(unsigned k) const { return nsGrouped + k - 1; }
    unsigned Higher(unsigned k) const { return nsGrouped + FHigher + k; }
    unsigned Units(unsigned k) const { return nsGrouped + 2 * FHigher + 1 + k; }
    // The states of an integer part that may end there.
    bool Integer(unsigned s) const { return s == nsIntMore || (s >= Lead(1) && s <= Lead(FHigher)) || s == Units(FUnits); }
    TNumberStates Accepting() const
    {
        return Bit(nsIntMore) | ((Bit(FHigher) - 1) << Lead(1)) | Bit(Units(FUnits)) | Bit(nsPoint) | Bit(nsDecimals) |
               Bit(nsExponentDigits) | Bit(nsTrail);
    }
    // Where a state goes on a kind of character (none: the text is no number any more).
    TNumberStates Next(unsigned s, TNumberChar c) const
    {
        switch (c) {
        case ncBlank:
            if (s == nsLead) return Bit(nsLead);
            return Accepting() & Bit(s) ? Bit(nsTrail) : 0;
        case ncSign:
            if (s == nsLead) return Bit(nsSign);
            return s == nsExponent ? Bit(nsExponentSign) : 0;
        case ncDigit:
            if (s == nsLead || s == nsSign) return Bit(Lead(1));
            if (s >= Lead(1) && s < Lead(FHigher)) return Bit(s + 1);
            if (s == Lead(FHigher) || s == nsIntMore) return Bit(nsIntMore);
            if ((s >= Higher(0) && s < Higher(FHigher)) || (s >= Units(0) && s < Units(FUnits))) return Bit(s + 1);
            if (s == nsPointFirst || s == nsPoint || s == nsDecimals) return Bit(nsDecimals);
            if (s == nsExponent || s == nsExponentSign || s == nsExponentDigits) return Bit(nsExponentDigits);
            return 0;
        case ncThousands:
            if ((s >= Lead(1) && s <= Lead(FHigher)) || s == Higher(FHigher)) return Bit(Higher(0)) | Bit(Units(0));
            return 0;
        case ncDecimal:
            if (!FNotation.Decimals) return 0;
            if (s == nsLead || s == nsSign) return Bit(nsPointFirst);
            return Integer(s) ? Bit(nsPoint) : 0;
        case ncExponent:
            return FNotation.Exponent && (Integer(s) || s == nsPoint || s == nsDecimals) ? Bit(nsExponent) : 0;
        case ncKinds: break;
        }
        return 0;
    }

    unsigned FUnits, FHigher;
    TNumberNotation FNotation;
};

bool IsSpaceSeparator(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F'; }

// The kinds a character is of, one bit each: the space and the no-break and narrow no-break
// spaces other programs write are blanks, and where the thousands separator is a space they may
// be one.
unsigned CharKinds(char16_t c, const TFormatSettings& settings)
{
    const char16_t dec = settings.DecimalSeparator;
    const char16_t thou = settings.ThousandSeparator == dec ? 0 : settings.ThousandSeparator;
    unsigned kinds = 0;
    if (IsSpaceSeparator(c)) kinds |= 1u << ncBlank;
    if (c == u'+' || c == u'-') kinds |= 1u << ncSign;
    if (IsDigit(c)) kinds |= 1u << ncDigit;
    if (c == dec) kinds |= 1u << ncDecimal;
    else if (thou != 0 && (c == thou || (IsSpaceSeparator(thou) && IsSpaceSeparator(c)))) kinds |= 1u << ncThousands;
    if (c == u'e' || c == u'E') kinds |= 1u << ncExponent;
    return kinds;
}

TNumberStates Run(const TNumberGrammar& grammar, TNumberStates states, std::u16string_view text,
                  const TFormatSettings& settings)
{
    for (size_t i = 0; i < text.size() && states; ++i) states = grammar.Step(states, CharKinds(text[i], settings));
    return states;
}

// A number the grammar takes, in C syntax: signs and digits kept, the decimal separator a point,
// the exponent letter "e", blanks and thousands separators left out.
std::string AsciiNumber(std::u16string_view text, const TFormatSettings& settings)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text) {
        const unsigned kinds = CharKinds(c, settings);
        if (kinds & ((1u << ncSign) | (1u << ncDigit))) ascii += static_cast<char>(c);
        else if (kinds & (1u << ncDecimal)) ascii += '.';
        else if (kinds & (1u << ncExponent)) ascii += 'e';
    }
    return ascii;
}

// The double nearest a number in C syntax (from_chars rounds correctly, as strtod does), or what
// it is beyond the doubles.
TNumberReading NearestDouble(const std::string& ascii)
{
    const bool negative = !ascii.empty() && ascii[0] == '-';
    const double infinity = negative ? -HUGE_VAL : HUGE_VAL, zero = negative ? -0.0 : 0.0;
    const char* first = ascii.data() + (!ascii.empty() && (ascii[0] == '+' || ascii[0] == '-') ? 1 : 0);
    double v = 0;
    const auto r = std::from_chars(first, ascii.data() + ascii.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return BeyondTheLargest(ascii) ? TNumberReading{nfTooLarge, infinity} : TNumberReading{nfTooSmall, zero};
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return {};
    return {nfNumber, negative ? -v : v};
}

} // namespace

bool GroupSeparatorBefore(int digits, const TFormatSettings& settings)
{
    const int units = GroupSize(settings.UnitsGroup), higher = GroupSize(settings.HigherGroups);
    if (settings.ThousandSeparator == 0 || digits < units) return false;
    return (digits - units) % higher == 0;
}

TNumberReading ReadDouble(const String& text, const TFormatSettings& settings, const TNumberNotation& notation)
{
    const TNumberGrammar grammar(settings, notation);
    if (!grammar.Accepts(Run(grammar, grammar.Start(), text.u16(), settings))) return {};
    return NearestDouble(AsciiNumber(text.u16(), settings));
}

bool MayBecomeNumber(const String& before, const String& after, const TFormatSettings& settings,
                     const TNumberNotation& notation)
{
    const TNumberGrammar grammar(settings, notation);
    const TNumberStates typed = Run(grammar, grammar.Start(), before.u16(), settings);
    return typed && grammar.Accepts(Run(grammar, grammar.AndAllAfter(typed), after.u16(), settings));
}

char16_t TypedNumberChar(char16_t key, bool decimalKey, const TFormatSettings& settings)
{
    if (decimalKey || ((key == u'.' || key == u',') && key != settings.ThousandSeparator)) return settings.DecimalSeparator;
    return key;
}

String Ungrouped(const String& text, const TFormatSettings& settings)
{
    const char16_t thou = settings.ThousandSeparator;
    if (thou == 0 || thou == settings.DecimalSeparator) return text;
    String result;
    for (const char16_t c : text.u16())
        if (c != thou && !(IsSpaceSeparator(thou) && IsSpaceSeparator(c))) result += c;
    return result;
}

String ShortenedText(const String& text)
{
    constexpr Integer Longest = 24, Start = 16, End = 4;
    if (text.Length() <= Longest) return text;
    return Copy(text, 1, Start) + u'\u2026' + Copy(text, text.Length() - End + 1, End);
}

namespace {

String DecimalsWords(const TFormatSettings& settings)
{
    return u"decimals are written with \u201C" + String::FromChar(settings.DecimalSeparator) + u"\u201D";
}

// The locale's groups of digits in words: "thousands in groups of three" (India: "… of three, then
// of two").
String GroupingWords(const TFormatSettings& settings)
{
    static const char* const counts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    const int units = GroupSize(settings.UnitsGroup), higher = GroupSize(settings.HigherGroups);
    return String("thousands in groups of ") + counts[units - 1] + (higher == units ? "" : String(", then of ") + counts[higher - 1]);
}

// The number grammar in words: "decimals are written with “.”, thousands in groups of three".
String GrammarWords(const TFormatSettings& settings, const TNumberNotation& notation)
{
    if (!notation.Decimals) return "whole numbers only, " + GroupingWords(settings);
    return DecimalsWords(settings) + ", " + GroupingWords(settings);
}

String KeyNotTaken(char16_t key) { return u"\u201C" + String::FromChar(key) + u"\u201D is not taken here: "; }

}  // namespace

String NoNumberHint(const String& text, const TFormatSettings& settings, const TNumberNotation& notation)
{
    return u"\u201C" + ShortenedText(text) + u"\u201D is no number here: " + GrammarWords(settings, notation) + ".";
}

String MoreDecimalsWords(int places)
{
    if (places == 0) return "has decimals; the field takes whole numbers only";
    return "has more decimals than the field takes (" + IntToStr(places) + ")";
}

String DecimalsHint(const String& text, int places)
{
    return u"\u201C" + ShortenedText(text) + u"\u201D " + MoreDecimalsWords(places) + ".";
}

String KeyRefusalHint(char16_t key, const TFormatSettings& settings, const TNumberNotation& notation)
{
    const bool foreign = (key == u'.' || key == u',') && key != settings.DecimalSeparator && key != settings.ThousandSeparator;
    if (notation.Decimals && foreign) return KeyNotTaken(key) + DecimalsWords(settings);
    return KeyNotTaken(key) + GrammarWords(settings, notation);
}

String DecimalsKeyHint(char16_t key, int places)
{
    if (places == 0) return KeyNotTaken(key) + "the field takes whole numbers only";
    return KeyNotTaken(key) + "the field takes " + IntToStr(places) + " decimals at most";
}

// The starts are judged from the longest: a later character may make a number of a start the field
// does not take ("1.2345E2" of "1.2345").
String TypedTextRefusal(const String& text, const std::function<String(const String& before, char16_t key)>& keyRefusal)
{
    Integer taken = text.Length();   // the longest start taken
    while (taken > 0 && !keyRefusal(Copy(text, 1, taken - 1), text[taken]).IsEmpty()) --taken;
    return taken == text.Length() ? String() : keyRefusal(Copy(text, 1, taken), text[taken + 1]);
}

// The grammar decides what the text is; a whole-number field speaks of whole numbers.  A blank a
// number may end with, but not go on after, is the character not taken where the text goes on
// after it ("1 2"); a whole-number field names the decimal separator before the decimals it does
// not take.
String TypedTextRefusal(const String& text, const TFormatSettings& settings, Integer places)
{
    const TNumberReading read = ReadDouble(text, settings);
    if (read.Fit == nfNoNumber)
        return TypedTextRefusal(text, [&](const String& before, char16_t key) {
            const String typed = before + String::FromChar(key);
            const std::u16string_view rest = text.u16().substr(static_cast<size_t>(typed.Length()));
            const bool endsNumber = IsSpaceSeparator(key) && !MayBecomeNumber(typed + "0", String(), settings) &&
                                    std::any_of(rest.begin(), rest.end(), [](char16_t c) { return !IsSpaceSeparator(c); });
            return MayBecomeNumber(typed, String(), settings) && !endsNumber ? String()
                                                                            : KeyRefusalHint(key, settings, {places > 0, true});
        });
    if (read.Fit != nfNumber || WrittenDecimals(text, settings) <= places) return String();
    return TypedTextRefusal(text, [&](const String& before, char16_t key) {
        if (WrittenDecimals(before + String::FromChar(key), settings) <= places) return String();
        const bool point = Pos(String::FromChar(settings.DecimalSeparator), before) > 0;
        return DecimalsKeyHint(places == 0 && point ? settings.DecimalSeparator : key, static_cast<int>(places));
    });
}

Integer WrittenDecimals(const String& text, const TFormatSettings& settings)
{
    const std::u16string_view t = text.u16();
    const size_t exponent = std::min(t.find_first_of(u"Ee"), t.size());
    const size_t point = t.substr(0, exponent).find(settings.DecimalSeparator);
    const std::u16string_view decimals = point == std::u16string_view::npos ? std::u16string_view() : t.substr(point + 1, exponent - point - 1);
    const long long written = std::count_if(decimals.begin(), decimals.end(), IsDigit);
    long long power = 0;
    for (const char16_t c : t.substr(std::min(exponent + 1, t.size())))
        if (IsDigit(c)) power = std::min(power * 10 + (c - u'0'), 100000LL);
    if (exponent + 1 < t.size() && t[exponent + 1] == u'-') power = -power;
    return static_cast<Integer>(std::clamp(written - power, 0LL, 100000LL));
}

bool TextToFloat(const String& text, Extended& value, const TFormatSettings& settings)
{
    std::string ascii;
    return ScanWholeFloat(text, settings.DecimalSeparator, ascii) && AsciiToFloat(ascii, value);
}

bool TryStrToFloat(const String& text, Extended& value, const TFormatSettings& settings)
{
    return TextToFloat(text, value, settings);
}

bool TryStrToFloat(const String& text, Extended& value) { return TextToFloat(text, value, FormatSettings); }

bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings)
{
    Extended v = 0;
    if (!TextToFloat(text, v, settings) || std::fabs(v) > static_cast<Extended>(__DBL_MAX__)) return false;
    value = static_cast<double>(v);
    return true;
}

bool TryStrToFloat(const String& text, double& value) { return TryStrToFloat(text, value, FormatSettings); }

Extended StrToFloat(const String& text, const TFormatSettings& settings)
{
    Extended value = 0;
    if (!TextToFloat(text, value, settings))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

Extended StrToFloat(const String& text) { return StrToFloat(text, FormatSettings); }

Extended StrToFloatDef(const String& text, Extended defaultValue, const TFormatSettings& settings)
{
    Extended value = 0;
    return TextToFloat(text, value, settings) ? value : defaultValue;
}

Extended StrToFloatDef(const String& text, Extended defaultValue)
{
    return StrToFloatDef(text, defaultValue, FormatSettings);
}

// ---- Str and Val --------------------------------------------------------

namespace {

String RightAligned(std::u16string s, int width)
{
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), u' ');
    return s;
}

// Str always writes "." as the decimal point.
const TFormatSettings& PointSettings()
{
    static const TFormatSettings settings = TFormatSettings::English();
    return settings;
}

} // namespace

String Str(Extended value, int width)
{
    const int precision = Clamp(width - 8, 2, MaxDigits);  // one digit and w - 9 decimals
    const TFloatRec rec = FloatToDecimal(value, precision, INT_MAX / 2);
    if (rec.Nan || rec.Infinite) return RightAligned(std::u16string(String(SpecialText(rec)).u16()), width);
    TShortText text;
    ExponentFormText(text, rec, precision, 4, PointSettings());
    std::u16string s(text.Text().u16());
    if (s[0] != u'-') s.insert(0, 1, u' ');
    return RightAligned(s, width);
}

String Str(Extended value, int width, int decimals)
{
    if (decimals < 0) return Str(value, width);
    if (std::isnan(value) || std::isinf(value)) return RightAligned(std::u16string(String(SpecialText(FloatToDecimal(value, 1, 0))).u16()), width);
    const TFloatRec rec = FloatToDecimal(value, MaxDigits, decimals);
    std::string integer, fraction;
    SplitFixed(rec, decimals, integer, fraction);
    std::u16string s = Ascii(integer.empty() ? "0" : integer);
    if (decimals > 0) s += u'.' + Ascii(fraction);
    if (rec.Negative && !rec.Digits.empty()) s.insert(0, 1, u'-');
    return RightAligned(s, width);
}

void Val(const String& text, Extended& value, int& code)
{
    const std::u16string_view s = text.u16();
    size_t pos = 0;
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t')) ++pos;
    std::string ascii;
    bool ok = false;
    pos = ScanFloat(s, pos, u'.', ascii, ok);
    value = 0;
    if (ok && pos == s.size() && AsciiToFloat(ascii, value)) { code = 0; return; }
    value = 0;
    code = static_cast<int>(pos) + 1;
}

void Val(const String& text, double& value, int& code)
{
    Extended v = 0;
    Val(text, v, code);
    if (code == 0 && std::fabs(v) > static_cast<Extended>(__DBL_MAX__)) code = text.Length();
    value = code == 0 ? static_cast<double>(v) : 0.0;
}

void Val(const String& text, Integer& value, int& code)
{
    const std::u16string_view s = text.u16();
    size_t pos = 0;
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t')) ++pos;
    const bool negative = pos < s.size() && s[pos] == u'-';
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) ++pos;
    Int64 v = 0;
    const size_t start = pos;
    for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
        v = v * 10 + (s[pos] - u'0');
        if (v > static_cast<Int64>(INT32_MAX) + (negative ? 1 : 0)) break;
    }
    value = 0;
    if (pos == start || pos != s.size()) { code = static_cast<int>(pos) + 1; return; }
    value = static_cast<Integer>(negative ? -v : v);
    code = 0;
}

// ---- Format -------------------------------------------------------------

namespace {

[[noreturn]] void BadFormat(const String& format)
{
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

String HexText(UInt64 v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::u16string s;
    do { s.insert(0, 1, static_cast<char16_t>(digits[v & 15])); v >>= 4; } while (v);
    return s;
}


// One piece of a format: a literal text (a run of the format, or the "%" of "%%"), a
// specifier, or a "%" that ends the format.
//   "%" [index ":"] ["-"] [width] ["." precision] type
// A number is absent, "*" (taken from the arguments when the specifier is written) or
// written. The width is read only when the first number is absent, an index, or a "*" that
// turns out negative: a "*" followed by another number is ambiguous until then.
struct TFormatPiece {
    enum TKind { fpText, fpSpecifier, fpLoneEnd };
    static constexpr int Absent = -1, Star = -2;
    TKind Kind = fpText;
    size_t TextFrom = 0, TextLength = 0;
    int First = Absent, Width = Absent, Precision = Absent;
    bool Indexed = false, Left = false, HasPrecision = false;
    bool Ambiguous = false;  // a "*" first, then another number
    bool EndsEarly = false;  // the format ends before the type
    char16_t Type = 0;       // lower case
};

// The pieces of a format, read once. Studies write thousands of lines through one format,
// so the last one read is kept (what Format calls while it writes never formats).
const std::vector<TFormatPiece>& FormatPieces(std::u16string_view f)
{
    thread_local std::u16string lastFormat;
    thread_local std::vector<TFormatPiece> pieces;
    thread_local bool read = false;
    if (read && SameUnits(f, lastFormat)) return pieces;
    lastFormat = f;
    pieces.clear();
    read = true;
    auto number = [&](size_t& i) -> int {
        if (i < f.size() && f[i] == u'*') { ++i; return TFormatPiece::Star; }
        if (i >= f.size() || !IsDigit(f[i])) return TFormatPiece::Absent;
        int n = 0;
        while (i < f.size() && IsDigit(f[i])) n = std::min(n * 10 + (f[i++] - u'0'), 1 << 20);
        return n;
    };
    for (size_t i = 0; i < f.size(); ++i) {
        TFormatPiece p;
        if (f[i] != u'%') {  // the text up to the next specifier
            const size_t end = std::min(f.find(u'%', i), f.size());
            p.TextFrom = i;
            p.TextLength = end - i;
            pieces.push_back(p);
            i = end - 1;
            continue;
        }
        if (++i >= f.size()) { p.Kind = TFormatPiece::fpLoneEnd; pieces.push_back(p); break; }
        if (f[i] == u'%') { p.TextFrom = i; p.TextLength = 1; pieces.push_back(p); continue; }
        p.Kind = TFormatPiece::fpSpecifier;
        p.First = number(i);
        if (i < f.size() && f[i] == u':') { p.Indexed = true; ++i; }
        if (i < f.size() && f[i] == u'-') { p.Left = true; ++i; }
        if (p.First == TFormatPiece::Absent || p.Indexed) {
            p.Width = number(i);
        } else if (p.First == TFormatPiece::Star && i < f.size() && (f[i] == u'*' || IsDigit(f[i]))) {
            p.Ambiguous = true;
            p.Width = number(i);
        }
        if (i < f.size() && f[i] == u'.') { ++i; p.HasPrecision = true; p.Precision = number(i); }
        if (i >= f.size()) { p.EndsEarly = true; pieces.push_back(p); break; }
        p.Type = static_cast<char16_t>(f[i] >= u'A' && f[i] <= u'Z' ? f[i] + 32 : f[i]);
        pieces.push_back(p);
    }
    return pieces;
}

} // namespace

String Format(const String& format, std::initializer_list<TVarRec> args, const TFormatSettings& settings)
{
    const std::u16string_view f = format.u16();
    const TVarRec* const argv = args.begin();
    const int argc = static_cast<int>(args.size());
    int next = 0;
    auto takeArg = [&]() -> const TVarRec& {
        if (next >= argc) throw EConvertError("No argument for format '" + format + "'");
        return argv[next++];
    };
    // A number of the specifier, "*" taking an integer argument; -1 when absent.
    auto numberOf = [&](int n) -> int {
        if (n != TFormatPiece::Star) return n;
        const TVarRec& a = takeArg();
        if (a.Kind() != TVarRec::vtInteger && a.Kind() != TVarRec::vtInt64) BadFormat(format);
        return static_cast<int>(a.AsInt64());
    };

    TTextBuilder out;
    for (const TFormatPiece& p : FormatPieces(f)) {
        if (p.Kind == TFormatPiece::fpText) { out.Add(f.data() + p.TextFrom, p.TextLength); continue; }
        if (p.Kind == TFormatPiece::fpLoneEnd) BadFormat(format);

        int width = numberOf(p.First);
        if (p.Indexed) {
            if (width < 0) width = 0;
            next = width;
            width = -1;
        }
        if (p.Ambiguous && width >= 0) {
            // The number after the "*" is then read as the type.
            takeArg();
            BadFormat(format);
        }
        if (width < 0) width = numberOf(p.Width);
        int precision = -1;
        if (p.HasPrecision) { precision = numberOf(p.Precision); if (precision < 0) precision = 0; }
        if (p.EndsEarly) BadFormat(format);

        const char16_t type = p.Type;
        const TVarRec& a = takeArg();
        const bool isInteger = a.Kind() == TVarRec::vtInteger || a.Kind() == TVarRec::vtInt64;
        std::u16string text;
        switch (type) {
        case u'd': case u'u': case u'x': {
            if (!isInteger) BadFormat(format);
            Int64 v = a.AsInt64();
            const bool narrow = a.Kind() == TVarRec::vtInteger;
            bool negative = false;
            if (type == u'd') {
                negative = v < 0;
                text = Ascii(std::to_string(negative ? -static_cast<UInt64>(v) : static_cast<UInt64>(v)));
            } else {
                const UInt64 bits = narrow ? static_cast<UInt64>(static_cast<std::uint32_t>(v)) : static_cast<UInt64>(v);
                text = type == u'u' ? Ascii(std::to_string(bits)) : std::u16string(HexText(bits).u16());
            }
            if (precision > 0 && static_cast<int>(text.size()) < precision)
                text.insert(0, static_cast<size_t>(precision) - text.size(), u'0');
            if (negative) text.insert(0, 1, u'-');
            break;
        }
        case u'e': case u'f': case u'g': case u'n': case u'm': {
            if (a.Kind() != TVarRec::vtExtended) BadFormat(format);
            const Extended& v = a.AsExtended();
            if (type == u'm') {
                const int decimals = precision >= 0 ? precision : settings.CurrencyDecimals;
                text = FloatToStrF(v, ffCurrency, MaxDigits, decimals, settings).u16();
                break;
            }
            TShortText number;
            if (type == u'e' || type == u'g')
                FloatText(number, v, type == u'e' ? ffExponent : ffGeneral, precision < 0 ? 15 : precision, 3, settings);
            else
                FloatText(number, v, type == u'f' ? ffFixed : ffNumber, MaxDigits, precision >= 0 ? precision : 2, settings);
            out.AddPadded(number.Data(), number.Length(), width, p.Left);
            continue;
        }
        case u's':
            if (a.Kind() != TVarRec::vtString) BadFormat(format);
            text = a.AsString().u16();
            if (precision >= 0 && static_cast<int>(text.size()) > precision) text.resize(static_cast<size_t>(precision));
            break;
        case u'p': {
            if (a.Kind() != TVarRec::vtPointer) BadFormat(format);
            text = HexText(reinterpret_cast<std::uintptr_t>(a.AsPointer())).u16();
            text.insert(0, sizeof(void*) * 2 - text.size(), u'0');
            break;
        }
        default:
            BadFormat(format);
        }
        out.AddPadded(text.data(), text.size(), width, p.Left);
    }
    return out.Text();
}

String Format(const String& format, std::initializer_list<TVarRec> args)
{
    return Format(format, args, FormatSettings);
}
