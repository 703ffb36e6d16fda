#include "platform/rtl/UString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <locale.h>

#include "platform/rtl/Exceptions.h"

namespace {

// Windows-1252 code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes,
// which map to the C1 control of the same value.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Upper/lower case of the Latin-1 and Latin Extended-A letters used in Western texts.
char16_t LetterUpper(char16_t c)
{
    if (c < 0x80) return AsciiUpper(c);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool evenUpper = (c < 0x138) || (c > 0x148 && c < 0x178);
        if (evenUpper ? (c % 2 == 1) : (c % 2 == 0)) return static_cast<char16_t>(c - 1);
    }
    return c;
}

char16_t LetterLower(char16_t c)
{
    if (c < 0x80) return AsciiLower(c);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool evenUpper = (c < 0x138) || (c > 0x148 && c < 0x178);
        if (evenUpper ? (c % 2 == 0) : (c % 2 == 1)) return static_cast<char16_t>(c + 1);
    }
    return c;
}

String MapChars(const String& s, char16_t (*f)(char16_t))
{
    String r = s;
    for (int i = 1; i <= r.Length(); ++i) r[i] = f(r[i]);
    return r;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// The length of the UTF-8 sequence at the start of `bytes`, 0 where it starts none: cut short,
// an overlong form, a surrogate or beyond U+10FFFF.
size_t Utf8SequenceLength(std::string_view bytes)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    // The sequence's length and the range of its second byte, narrowed where the shortest form,
    // the surrogates or the last code point bound it.
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0) return 0;
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    return length;
}

// Decodes UTF-8 into `out`, which has room for one unit per byte: no character takes more
// units than bytes. A byte that starts no valid sequence becomes its escape unit (EscapedByte),
// which Utf16ToUtf8 writes back as the byte. Returns the units written.
size_t DecodeUtf8(std::string_view utf8, char16_t* out)
{
    char16_t* const first = out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = Utf8SequenceLength(utf8.substr(i));
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (length == 0) {
            *out++ = EscapedByte(c);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
    }
    return static_cast<size_t>(out - first);
}

// Decodes Windows-1252 bytes into `out`, one unit per byte.
size_t DecodeCp1252(std::string_view bytes, char16_t* out)
{
    for (char b : bytes) {
        unsigned char u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            *out++ = kCp1252High[u - 0x80] ? kCp1252High[u - 0x80] : static_cast<char16_t>(u);
        else
            *out++ = static_cast<char16_t>(u);
    }
    return bytes.size();
}

// Bytes decoded straight into a String's storage, without a text in between.
String DecodedString(std::string_view bytes, size_t (*decode)(std::string_view, char16_t*))
{
    String s;
    if (bytes.empty()) return s;
    SetLength(s, static_cast<int>(bytes.size()));
    SetLength(s, static_cast<int>(decode(bytes, &s[1])));
    return s;
}

std::u16string DecodedText(std::string_view bytes, size_t (*decode)(std::string_view, char16_t*))
{
    std::u16string text(bytes.size(), u'\0');
    text.resize(decode(bytes, text.data()));
    return text;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) { return DecodedText(utf8, DecodeUtf8); }

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0, length; i < bytes.size(); i += length)
        if ((length = Utf8SequenceLength(bytes.substr(i))) == 0) return false;
    return true;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (IsEscapedByte(cp)) {
            out += static_cast<char>(cp - EscapedByte(0));
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// The Windows-1252 byte of a character outside ASCII and Latin-1's letters; '?' when it has none.
[[gnu::noinline]] char Cp1252HighByte(char16_t c)
{
    for (int k = 0; k < 32; ++k) {
        char16_t target = kCp1252High[k] ? kCp1252High[k] : static_cast<char16_t>(0x80 + k);
        if (target == c) return static_cast<char>(0x80 + k);
    }
    return '?';
}

} // namespace

char* WriteCp1252(char* out, std::u16string_view utf16)
{
    // One byte per UTF-16 unit.
    for (const char16_t c : utf16)
        *out++ = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? static_cast<char>(c) : Cp1252HighByte(c);
    return out;
}

std::string Utf16ToCp1252(std::u16string_view utf16)
{
    std::string out(utf16.size(), '?');
    WriteCp1252(out.data(), utf16);
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view bytes) { return DecodedText(bytes, DecodeCp1252); }

String::String(const char* utf8) : String(utf8 ? std::string_view(utf8) : std::string_view()) {}
String::String(const std::string& utf8) : String(std::string_view(utf8)) {}
String::String(std::string_view utf8) : String(DecodedString(utf8, DecodeUtf8)) {}
String::String(const char16_t* text) : String(std::u16string_view(text ? text : u"")) {}
String::String(const std::u16string& text) : String(std::u16string_view(text)) {}
String::String(std::u16string_view text) : String() { Assign(text.data(), static_cast<int>(text.size())); }

String::String(int count, char16_t ch) : String()
{
    Resize(count > 0 ? count : 0);
    std::fill_n(FUnits, FLength, ch);
}

String::String(const String& other) : String() { Assign(other.FUnits, other.FLength); }
String::String(String&& other) noexcept : String() { Take(other); }

String& String::operator=(const String& other)
{
    if (this != &other) Assign(other.FUnits, other.FLength);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (this != &other) Take(other);
    return *this;
}

std::string String::ToUtf8() const { return Utf16ToUtf8(u16()); }

void String::ReleaseBlock()
{
    if (OnHeap()) delete[] FUnits;
}

// Moves the text into a heap block of at least `capacity` units, and at least twice the
// present storage, appending `count` units on the way. Those may lie in the text itself, so
// the old storage is freed only after they are copied.
void String::Grow(int capacity, const char16_t* units, int count)
{
    const int grown = std::max(capacity, 2 * FCapacity);
    char16_t* block = new char16_t[static_cast<size_t>(grown) + 1];
    std::copy_n(FUnits, FLength, block);
    std::copy_n(units, count, block + FLength);
    ReleaseBlock();
    FUnits = block;
    FCapacity = grown;
    FLength += count;
    FUnits[FLength] = 0;
}

void String::Reserve(int capacity)
{
    if (capacity > FCapacity) Grow(capacity, nullptr, 0);
}

void String::Assign(const char16_t* units, int count)
{
    FLength = 0;
    Append(units, count);
    FUnits[FLength] = 0;
}

void String::Append(const char16_t* units, int count)
{
    if (count <= 0) return;
    if (FLength + count > FCapacity) {
        Grow(FLength + count, units, count);
        return;
    }
    std::copy_n(units, count, FUnits + FLength);
    FLength += count;
    FUnits[FLength] = 0;
}

// A longer text is filled with 0 units.
void String::Resize(int length)
{
    Reserve(length);
    if (length > FLength) std::fill_n(FUnits + FLength, length - FLength, u'\0');
    FLength = length;
    FUnits[FLength] = 0;
}

// Takes the other text's units, its heap block when it has one, and leaves it empty.
void String::Take(String& other)
{
    if (other.OnHeap()) {
        ReleaseBlock();
        FUnits = other.FUnits;
        FCapacity = other.FCapacity;
        FLength = other.FLength;
        other.FUnits = other.FInPlace;
        other.FCapacity = InPlace;
    } else {
        Assign(other.FUnits, other.FLength);
    }
    other.FLength = 0;
    other.FInPlace[0] = 0;
}

AnsiString::AnsiString(const String& text) : FBytes(Utf16ToCp1252(text.u16())) {}
String AnsiString::ToString() const { return DecodedString(FBytes, DecodeCp1252); }

int Length(const String& s) { return s.Length(); }

String Copy(const String& s, int index, int count)
{
    if (index < 1) index = 1;
    int len = s.Length();
    if (index > len || count <= 0) return String();
    if (count > len - index + 1) count = len - index + 1;
    return String(s.u16().substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

String Copy(const String& s, int index) { return Copy(s, index, INT_MAX); }

int Pos(const String& sub, const String& s, int offset)
{
    if (sub.IsEmpty() || offset < 1 || offset > s.Length()) return 0;
    size_t p = s.u16().find(sub.u16(), static_cast<size_t>(offset - 1));
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

void Delete(String& s, int index, int count)
{
    int len = s.Length();
    if (index < 1 || index > len || count <= 0) return;
    if (count > len - index + 1) count = len - index + 1;
    std::copy(s.FUnits + index - 1 + count, s.FUnits + len + 1, s.FUnits + index - 1);
    s.FLength = len - count;
}

// The source goes to the end and turns into place; it may be the destination itself.
void Insert(const String& source, String& dest, int index)
{
    if (index < 1) index = 1;
    if (index > dest.Length() + 1) index = dest.Length() + 1;
    const int count = source.Length();
    dest.Append(source.FUnits, count);
    std::rotate(dest.FUnits + index - 1, dest.FUnits + dest.FLength - count, dest.FUnits + dest.FLength);
}

void SetLength(String& s, int length) { s.Resize(length < 0 ? 0 : length); }

String TrimLeft(const String& s)
{
    int i = 1;
    while (i <= s.Length() && s[i] <= u' ') ++i;
    return Copy(s, i);
}

String TrimRight(const String& s)
{
    int n = s.Length();
    while (n > 0 && s[n] <= u' ') --n;
    return Copy(s, 1, n);
}

String Trim(const String& s) { return TrimLeft(TrimRight(s)); }
String UpperCase(const String& s) { return MapChars(s, AsciiUpper); }
String LowerCase(const String& s) { return MapChars(s, AsciiLower); }
String AnsiUpperCase(const String& s) { return MapChars(s, LetterUpper); }
String AnsiLowerCase(const String& s) { return MapChars(s, LetterLower); }

int CompareStr(const String& a, const String& b) { return Sign(a.u16().compare(b.u16())); }
int CompareText(const String& a, const String& b) { return CompareStr(UpperCase(a), UpperCase(b)); }
// Unit by unit, with no upper-case copies: each component named is compared with all the others
// of its owner.
bool SameText(const String& a, const String& b)
{
    return std::ranges::equal(a.u16(), b.u16(), {}, AsciiUpper, AsciiUpper);
}
int AnsiCompareText(const String& a, const String& b) { return CompareStr(AnsiUpperCase(a), AnsiUpperCase(b)); }
bool AnsiSameText(const String& a, const String& b) { return AnsiCompareText(a, b) == 0; }

String StringOfChar(char16_t ch, int count) { return String(count, ch); }

String QuotedStr(const String& s)
{
    return u"'" + StringReplace(s, "'", "''", rfReplaceAll) + u"'";
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags)
{
    if (oldPattern.IsEmpty()) return s;
    const String searchIn = (flags & rfIgnoreCase) ? AnsiUpperCase(s) : s;
    const String pattern = (flags & rfIgnoreCase) ? AnsiUpperCase(oldPattern) : oldPattern;
    std::u16string out;
    size_t from = 0;
    while (true) {
        size_t p = searchIn.u16().find(pattern.u16(), from);
        if (p == std::u16string::npos) break;
        out.append(s.u16(), from, p - from);
        out += newPattern.u16();
        from = p + pattern.u16().size();
        if (!(flags & rfReplaceAll)) break;
    }
    out.append(s.u16(), from, std::u16string::npos);
    return String(std::move(out));
}

String IntToStr(Int64 value) { return String(std::to_string(value)); }

String IntToHex(Int64 value, int digits)
{
    static const char* hex = "0123456789ABCDEF";
    UInt64 v = static_cast<UInt64>(value);
    std::string out;
    do {
        out.insert(out.begin(), hex[v & 15]);
        v >>= 4;
    } while (v != 0);
    while (static_cast<int>(out.size()) < digits) out.insert(out.begin(), '0');
    return String(out);
}

bool TryStrToInt64(const String& s, Int64& value)
{
    const std::u16string_view t = s.u16();
    size_t i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    int base = 10;
    if (i < t.size() && t[i] == u'$') { base = 16; ++i; }
    else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) { base = 16; i += 2; }
    if (i >= t.size()) return false;
    UInt64 acc = 0;
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return false;
        if (acc > (UINT64_MAX - static_cast<UInt64>(d)) / static_cast<UInt64>(base)) return false;
        acc = acc * static_cast<UInt64>(base) + static_cast<UInt64>(d);
    }
    if (base == 10) {
        if (!negative && acc > static_cast<UInt64>(INT64_MAX)) return false;
        if (negative && acc > static_cast<UInt64>(INT64_MAX) + 1) return false;
        value = negative ? static_cast<Int64>(0 - acc) : static_cast<Int64>(acc);
    } else {
        value = static_cast<Int64>(acc);
        if (negative) value = -value;
    }
    return true;
}

bool TryStrToInt(const String& s, Integer& value)
{
    Int64 v;
    if (!TryStrToInt64(s, v)) return false;
    bool hex = Pos("$", s) > 0 || Pos("x", s) > 0 || Pos("X", s) > 0;
    if (hex && v >= 0 && v <= static_cast<Int64>(UINT32_MAX)) v = static_cast<Integer>(static_cast<Cardinal>(v));
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<Integer>(v);
    return true;
}

Integer StrToInt(const String& s)
{
    Integer v;
    if (!TryStrToInt(s, v)) throw EConvertError(u"'" + s + u"' is not a valid integer value");
    return v;
}

Integer StrToIntDef(const String& s, Integer def)
{
    Integer v;
    return TryStrToInt(s, v) ? v : def;
}

Int64 StrToInt64(const String& s)
{
    Int64 v;
    if (!TryStrToInt64(s, v)) throw EConvertError(u"'" + s + u"' is not a valid integer value");
    return v;
}

namespace {

// The classes come from the C library's UTF-8 locale, whatever locale the process runs in.
locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool Classify(char16_t ch, int (*test)(wint_t, locale_t))
{
    if (ch >= 0xD800 && ch <= 0xDFFF) return false;
    locale_t locale = UnicodeLocale();
    return locale && test(static_cast<wint_t>(ch), locale) != 0;
}

}  // namespace

bool IsCharAlpha(char16_t ch) { return Classify(ch, iswalpha_l); }
bool IsCharAlphaNumeric(char16_t ch) { return Classify(ch, iswalnum_l); }
bool IsCharUpper(char16_t ch) { return Classify(ch, iswupper_l); }
bool IsCharLower(char16_t ch) { return Classify(ch, iswlower_l); }

bool IsCombiningMark(char32_t c)
{
    locale_t locale = UnicodeLocale();
    static const wctype_t combining = locale ? wctype_l("combining", locale) : 0;
    return combining && (c < 0xD800 || c > 0xDFFF) && iswctype_l(static_cast<wint_t>(c), combining, locale) != 0;
}

namespace {
char16_t MapCase(char16_t ch, wint_t (*map)(wint_t, locale_t))
{
    if (ch >= 0xD800 && ch <= 0xDFFF) return ch;
    locale_t locale = UnicodeLocale();
    if (!locale) return ch;
    const wint_t mapped = map(static_cast<wint_t>(ch), locale);
    return mapped <= 0xFFFF && (mapped < 0xD800 || mapped > 0xDFFF) ? static_cast<char16_t>(mapped) : ch;
}
}  // namespace

char16_t CharToLower(char16_t ch) { return MapCase(ch, towlower_l); }
char16_t CharToUpper(char16_t ch) { return MapCase(ch, towupper_l); }

namespace {

// The characters that change how a text shows without showing themselves: the format characters
// (bidirectional controls, joiners, the soft hyphen …) and the line and paragraph separators.
bool IsFormatCharacter(char32_t c)
{
    static constexpr std::pair<char32_t, char32_t> Ranges[] = {
        {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F},   {0x0890, 0x0891},
        {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};
    return std::any_of(std::begin(Ranges), std::end(Ranges), [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The spaces other than the blank, which show as one: the no-break spaces, the spaces of set widths
// and the ideographic space.
bool IsOtherSpace(char32_t c)
{
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code of `digits` hexadecimal digits at `at`, or none where there are fewer.
std::optional<char32_t> HexCode(std::u16string_view units, size_t at, size_t digits)
{
    if (at + digits > units.size()) return std::nullopt;
    char32_t code = 0;
    for (size_t k = at; k < at + digits; ++k) {
        const char16_t d = units[k];
        const int value = d >= u'0' && d <= u'9' ? d - u'0' : d >= u'A' && d <= u'F' ? d - u'A' + 10 : d >= u'a' && d <= u'f' ? d - u'a' + 10 : -1;
        if (value < 0) return std::nullopt;
        code = code * 16 + static_cast<char32_t>(value);
    }
    return code;
}

// The UTF-8 bytes of a character.
std::string Utf8Of(char32_t c)
{
    std::u16string units;
    if (c >= 0x10000) {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(c);
    }
    return Utf16ToUtf8(units);
}

// An escape of a name shown, from its backslash: how many units it takes and the byte ("\xC9") or
// the character ("\u202E", "\\") it stands for.
struct TShownEscape {
    size_t Length;
    char32_t Code;
    bool Byte;
};

// The escape the backslash at `at` begins; none where it begins none.
std::optional<TShownEscape> EscapeAt(std::u16string_view units, size_t at)
{
    if (at + 1 == units.size()) return std::nullopt;
    const char16_t kind = units[at + 1];
    if (kind == u'\\') return TShownEscape{2, u'\\', false};
    const size_t digits = kind == u'x' ? 2 : kind == u'u' ? 4 : kind == u'U' ? 8 : 0;
    const std::optional<char32_t> code = HexCode(units, at + 2, digits);
    if (digits == 0 || !code || (kind != u'x' && (*code > 0x10FFFF || (*code >= 0xD800 && *code < 0xE000))))
        return std::nullopt;
    return TShownEscape{2 + digits, *code, kind == u'x'};
}

}  // namespace

String ShownText(const String& text, bool name)
{
    std::u16string shown;
    const auto escaped = [&](const char* format, char32_t code) {
        char digits[16];
        std::snprintf(digits, sizeof digits, format, static_cast<unsigned>(code));
        shown += Utf8ToUtf16(digits);
    };
    const std::u16string_view units = text.u16();
    for (size_t i = 0; i < units.size(); ++i) {
        const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        const char32_t c = pair ? 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00) : units[i];
        const bool end = i == 0 || i + 1 == units.size();
        if (IsEscapedByte(c))
            escaped("\\x%02X", c - EscapedByte(0));
        else if (name && (c < 0x20 || c == 0x7F || (c == u' ' && end)))
            escaped("\\x%02X", c);
        else if (name && c == u'\\')
            shown += u"\\\\";
        else if (IsFormatCharacter(c) || (name && ((c >= 0x80 && c <= 0x9F) || IsOtherSpace(c))))
            escaped(c > 0xFFFF ? "\\U%08X" : "\\u%04X", c);
        else
            shown += units.substr(i, pair ? 2 : 1);
        i += pair;
    }
    return String(shown);
}

String ShownName(const String& name) { return ShownText(name, true); }

// The bytes the text stands for, gathered as its escapes are read: the units between them as
// their UTF-8, an escape as its byte or the UTF-8 of its character.
String NameOfShown(const String& shown)
{
    const std::u16string_view units = shown.u16();
    std::string bytes;
    size_t plain = 0;   // the first unit not gathered yet
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] != u'\\') continue;
        const std::optional<TShownEscape> escape = EscapeAt(units, i);
        if (!escape || escape->Code == 0) continue;   // no escape: the backslash stands for itself
        const std::string written = escape->Byte ? std::string(1, static_cast<char>(escape->Code)) : Utf8Of(escape->Code);
        bytes += Utf16ToUtf8(units.substr(plain, i - plain)) + written;
        i += escape->Length - 1;
        plain = i + 1;
    }
    bytes += Utf16ToUtf8(units.substr(plain));
    return String(bytes);
}

String EscapeNoNameHolds(const String& shown)
{
    const std::u16string_view units = shown.u16();
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] != u'\\') continue;
        const std::optional<TShownEscape> escape = EscapeAt(units, i);
        if (!escape) continue;
        if (escape->Code == 0 || escape->Code == u'/') return String(units.substr(i, escape->Length));
        i += escape->Length - 1;
    }
    return String();
}

namespace {

// Whether a field shows the character by its escape: a control or a format character (but where
// `formats` is false), but in a field of lines a tab and the CR and LF of a line break
// (`lineBreak`: one of CR LF).
bool FieldEscapes(char32_t c, bool lines, bool lineBreak, bool formats = true)
{
    if (lines && (c == u'\t' || lineBreak)) return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (formats && IsFormatCharacter(c));
}

// The escape a field writes whose letter is at `at`, right after its backslash: how many units it
// takes from that letter, and its character; none where the units there are no such escape.
std::optional<TShownEscape> FieldEscapeAt(std::u16string_view units, size_t at)
{
    if (at >= units.size()) return std::nullopt;
    const char16_t kind = units[at];
    const size_t digits = kind == u'x' ? 2 : kind == u'u' ? 4 : kind == u'U' ? 8 : 0;
    const std::optional<char32_t> code = digits ? HexCode(units, at + 1, digits) : std::nullopt;
    if (!code || !FieldEscapes(*code, false, false) || CharacterEscape(*code)[2] != kind) return std::nullopt;
    return TShownEscape{1 + digits, *code, false};
}

bool SurrogatePairAt(std::u16string_view units, size_t i)
{
    return units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
}

// The text with the characters FieldEscapes names written as their escapes, and its backslashes
// doubled where a field doubles them.
String EscapedText(const String& text, bool lines, bool formats)
{
    const std::u16string_view units = text.u16();
    std::u16string shown;
    size_t backslashes = 0;   // met and not written yet
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\\') {
            ++backslashes;
            continue;
        }
        const bool pair = SurrogatePairAt(units, i);
        const char32_t c = pair ? 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00) : units[i];
        const bool lineBreak = (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ||
                               (c == u'\n' && i > 0 && units[i - 1] == u'\r');
        const bool escaped = FieldEscapes(c, lines, lineBreak, formats);
        shown.append(backslashes * (escaped || FieldEscapeAt(units, i) ? 2 : 1), u'\\');
        backslashes = 0;
        if (escaped) shown += CharacterEscape(c).u16();
        else shown += units.substr(i, pair ? 2 : 1);
        i += pair;
    }
    shown.append(backslashes, u'\\');
    return String(shown);
}

}  // namespace

String CharacterEscape(char32_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, c < 0x80 ? "\\x%02X" : c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c));
    return String(digits);
}

String FieldText(const String& text, bool lines) { return EscapedText(text, lines, true); }

String PrintedText(const String& text) { return EscapedText(text, false, false); }

// A run of 2n backslashes before an escape stands for n backslashes and the escape's letters as
// they are; a run of 2n + 1 for n backslashes and the escape's character.
String TextOfField(const String& field)
{
    const std::u16string_view units = field.u16();
    std::u16string text;
    for (size_t i = 0; i < units.size();) {
        if (units[i] != u'\\') {
            text += units[i++];
            continue;
        }
        size_t backslashes = 0;
        for (; i < units.size() && units[i] == u'\\'; ++i) ++backslashes;
        const std::optional<TShownEscape> escape = FieldEscapeAt(units, i);
        text.append(escape ? backslashes / 2 : backslashes, u'\\');
        if (!escape || backslashes % 2 == 0) continue;
        if (escape->Code > 0xFFFF) {
            text += static_cast<char16_t>(0xD800 + ((escape->Code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((escape->Code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(escape->Code);
        }
        i += escape->Length;
    }
    return String(text);
}

namespace {

// The letters of Windows-1252 made of a base letter and a combining mark: for each mark, the base
// letters it goes with and the letters they make, in turn.
struct TComposition {
    char16_t Mark;
    std::u16string_view Bases, Letters;
};
constexpr TComposition Cp1252Compositions[] = {
    {0x0300, u"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},           // grave
    {0x0301, u"AEIOUYaeiouy", u"ÁÉÍÓÚÝáéíóúý"},       // acute
    {0x0302, u"AEIOUaeiou", u"ÂÊÎÔÛâêîôû"},           // circumflex
    {0x0303, u"ANOano", u"ÃÑÕãñõ"},                   // tilde
    {0x0308, u"AEIOUYaeiouy", u"ÄËÏÖÜŸäëïöüÿ"},       // diaeresis
    {0x030A, u"Aa", u"Åå"},                           // ring above
    {0x030C, u"SZsz", u"ŠŽšž"},                       // caron
    {0x0327, u"Cc", u"Çç"},                           // cedilla
};

// The characters the canonical form writes as another one, a character of Windows-1252 or a mark
// that makes one of its letters: the combining grave and acute tone marks, the Greek question mark
// and ano teleia, varia and oxia, the Kelvin and Ångström signs.
constexpr std::pair<char16_t, char16_t> Cp1252Singletons[] = {
    {0x0340, 0x0300}, {0x0341, 0x0301}, {0x037E, u';'}, {0x0387, 0x00B7},
    {0x1FEF, u'`'},   {0x1FFD, 0x00B4}, {0x212A, u'K'}, {0x212B, 0x00C5},
};

// The character the canonical form writes for one (itself where it writes no other).
char16_t Canonical(char16_t c)
{
    for (const auto& [from, to] : Cp1252Singletons)
        if (c == from) return to;
    return c;
}

// The letter of Windows-1252 a letter and a combining mark make, 0 where they make none.
char16_t Cp1252Letter(char16_t letter, char16_t mark)
{
    for (const TComposition& m : Cp1252Compositions) {
        const size_t base = m.Mark == mark ? m.Bases.find(letter) : std::u16string_view::npos;
        if (base != std::u16string_view::npos) return m.Letters[base];
    }
    return 0;
}

}  // namespace

String ComposedCp1252Letters(const String& text)
{
    std::u16string composed;
    composed.reserve(static_cast<size_t>(text.Length()));
    for (const char16_t c : text.u16()) {
        const char16_t canonical = Canonical(c);
        const char16_t letter = composed.empty() ? 0 : Cp1252Letter(composed.back(), canonical);
        if (letter) composed.back() = letter;
        else composed += canonical;
    }
    return String(composed);
}

// No letter a mark makes is a base letter: a mark that makes one with the letter before it makes
// none with the character after it, and whether two characters make one depends on them alone.
bool MakeOneCp1252Letter(char16_t first, char16_t second)
{
    return Cp1252Letter(Canonical(first), Canonical(second)) != 0;
}
