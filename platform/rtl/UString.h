#pragma once
// String types: String (UTF-16), AnsiString (Windows-1252 bytes) and ShortString<N>
// (at most N bytes of Windows-1252).  Character positions are 1-based as in the
// routines Copy, Pos, Delete and Insert.
#include <compare>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/rtl/Types.h"

class AnsiString;

// Up to InPlace UTF-16 units are held inside the object, a longer text in one heap block.
// The units are always followed by a 0, so c_str() costs nothing.
class String {
public:
    String() noexcept { FInPlace[0] = 0; }
    String(const char* utf8);                 // NOLINT: implicit from UTF-8 literals
    String(const std::string& utf8);          // NOLINT
    String(std::string_view utf8);            // NOLINT
    String(const char16_t* text);             // NOLINT
    String(const std::u16string& text);       // NOLINT
    explicit String(std::u16string_view text);
    String(int count, char16_t ch);
    static String FromChar(char16_t ch) { return String(1, ch); }

    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String() { ReleaseBlock(); }

    std::string ToUtf8() const;
    std::u16string_view u16() const { return {FUnits, static_cast<size_t>(FLength)}; }
    const char16_t* c_str() const { return FUnits; }

    int Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }

    // 1-based character access.
    char16_t operator[](int index) const { return FUnits[index - 1]; }
    char16_t& operator[](int index) { return FUnits[index - 1]; }

    String& operator+=(const String& other) { Append(other.FUnits, other.FLength); return *this; }
    String& operator+=(char16_t ch) { Append(&ch, 1); return *this; }
    friend String operator+(String a, const String& b) { a += b; return a; }
    friend String operator+(String a, char16_t ch) { a += ch; return a; }
    friend String operator+(const char* a, const String& b) { return String(a) + b; }

    friend bool operator==(const String& a, const String& b) { return a.u16() == b.u16(); }
    friend std::strong_ordering operator<=>(const String& a, const String& b) { return a.u16() <=> b.u16(); }
    friend bool operator==(const String& a, const char* b) { return a == String(b); }

    friend std::ostream& operator<<(std::ostream& os, const String& s) { return os << s.ToUtf8(); }

    friend void Delete(String& s, int index, int count);
    friend void Insert(const String& source, String& dest, int index);
    friend void SetLength(String& s, int length);

private:
    static constexpr int InPlace = 31;

    bool OnHeap() const { return FUnits != FInPlace; }
    void ReleaseBlock();
    void Grow(int capacity, const char16_t* units, int count);
    void Reserve(int capacity);
    void Assign(const char16_t* units, int count);
    void Append(const char16_t* units, int count);
    void Resize(int length);
    void Take(String& other);

    int FLength = 0;
    int FCapacity = InPlace;       // units the storage holds before its terminating 0
    char16_t* FUnits = FInPlace;    // FInPlace or a heap block of FCapacity + 1 units
    char16_t FInPlace[InPlace + 1];
};

// Single-byte string in code page Windows-1252.
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const String& text);                         // NOLINT: encodes to 1252
    AnsiString(const char* utf8) : AnsiString(String(utf8)) {}  // NOLINT
    static AnsiString FromBytes(std::string bytes) { AnsiString a; a.FBytes = std::move(bytes); return a; }

    String ToString() const;                               // decodes from 1252
    operator String() const { return ToString(); }         // NOLINT
    const std::string& Bytes() const { return FBytes; }
    std::string& Bytes() { return FBytes; }
    int Length() const { return static_cast<int>(FBytes.size()); }
    bool IsEmpty() const { return FBytes.empty(); }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.FBytes == b.FBytes; }

private:
    std::string FBytes;
};

// Pascal short string: a length byte and at most N bytes in Windows-1252.
// A longer text is cut to N bytes when stored.
template <int N>
struct ShortString {
    static_assert(N >= 1 && N <= 255, "short strings hold 1 to 255 bytes");
    Byte Len = 0;
    char Chars[N] = {};

    ShortString() = default;
    ShortString(const String& text) { Assign(text); }  // NOLINT
    ShortString(const char* utf8) { Assign(String(utf8)); }  // NOLINT
    ShortString& operator=(const String& text) { Assign(text); return *this; }
    ShortString& operator=(const char* utf8) { Assign(String(utf8)); return *this; }

    void Assign(const String& text) { AssignBytes(AnsiString(text).Bytes()); }
    void AssignBytes(const std::string& bytes)
    {
        Len = static_cast<Byte>(bytes.size() > static_cast<size_t>(N) ? N : bytes.size());
        std::memset(Chars, 0, sizeof Chars);
        std::memcpy(Chars, bytes.data(), Len);
    }
    std::string Bytes() const { return std::string(Chars, Len); }
    String ToString() const { return AnsiString::FromBytes(Bytes()).ToString(); }
    operator String() const { return ToString(); }  // NOLINT
    int Length() const { return Len; }
    static constexpr int MaxLength() { return N; }
    friend bool operator==(const ShortString& a, const ShortString& b) { return a.Bytes() == b.Bytes(); }
};

// Code-page conversions. UTF-8 is decoded without loss: a byte that starts no valid sequence (a
// file name in another code page) becomes a unit of its own, the lone low surrogate U+DC00 plus the
// byte, which encoding writes back as the byte; so bytes made a String and back are the bytes.
constexpr char16_t EscapedByte(unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); }
constexpr bool IsEscapedByte(char32_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
bool IsValidUtf8(std::string_view bytes);   // no byte is escaped
std::string Utf16ToCp1252(std::u16string_view utf16);   // unmappable characters become '?'
char* WriteCp1252(char* out, std::u16string_view utf16);  // the same from out, one byte a unit; the end
std::u16string Cp1252ToUtf16(std::string_view bytes);
// A text as the user is shown it: a byte that is no UTF-8 written as "\xC9", a character that
// would change how the text around it shows (a format character such as a right-to-left override,
// a line or paragraph separator) as "\u202E". A name shows each of its characters apart from every
// other: its control characters too ("\x0A", beyond ASCII "\u0085"), a space other than the blank
// ("\u00A0"), a blank at its start or end ("\x20") and a backslash, doubled ("\\"); so no two
// names look the same, and NameOfShown reads each back.
String ShownText(const String& text, bool name);
String ShownName(const String& name);
// The name a text shown as a name stands for, as typed or kept in a field: each escape ShownName
// writes stands for its byte or character ("\xC9", "\u202E", "\U000E0001", the hexadecimal
// digits in either case) and "\\" for one backslash; a backslash that begins no escape (nor one of
// a NUL) stands for itself.
String NameOfShown(const String& shown);
// The first escape of a text shown as a name, as it is written there, that stands for a byte no
// name can hold: a NUL, which ends a name, or a "/", which separates folders where it is typed as
// itself; empty where there is none.  A name typed with one is refused, naming it.
String EscapeNoNameHolds(const String& shown);
// The escape messages and fields write for a character: "\x0A" below 0x80, "\u0081" up to
// U+FFFF, "\U000E0001" beyond.
String CharacterEscape(char32_t c);
// A text as a field shows it, for the user to read and change: each control as its escape, as
// messages write it ("\x0A", "\x00", beyond ASCII "\u0081"), and each format character too
// ("\u00AD", "\u2028"); a field of several lines (`lines`) keeps a line break (CR LF) and a tab as
// they are.  A backslash shows as itself ("C:\Dams"), doubled only where it would begin what
// reads as such an escape, or stands before a backslash doubled so: TextOfField(FieldText(t))
// is t for every text.
String FieldText(const String& text, bool lines);
// A text as a drawing or a printed page shows it in a line: each control by its escape, as a field
// shows it ("\x0A", "\u0081"), so that none reaches a printer; every other character, a format
// character too (a soft hyphen), as itself.  Backslashes are doubled where a field doubles them.
String PrintedText(const String& text);
// The text a field shown by FieldText holds, as typed or kept there: each escape FieldText writes
// stands for its character (its hexadecimal digits in either case), and a run of backslashes
// before one, or before what reads as one, for half as many backslashes; every other backslash
// stands for itself.
String TextOfField(const String& field);
// A text whose letters written as a base letter and a combining mark (e + U+0301) are written as
// one letter wherever Windows-1252 has that letter (é; À to ÿ, Š, š, Ž, ž, Ÿ), as a text composed
// to its canonical form has them; so are the few characters that form writes as one of
// Windows-1252's (the Kelvin sign as K, the Ångström sign as Å).  Other characters are left as
// they are.
String ComposedCp1252Letters(const String& text);
// Whether a character and the one after it are one letter in ComposedCp1252Letters (e and U+0301):
// a text's letters there are its characters less one for each that makes one with the one before.
bool MakeOneCp1252Letter(char16_t first, char16_t second);

// 1-based string routines.
int Length(const String& s);
String Copy(const String& s, int index, int count);
String Copy(const String& s, int index);  // to the end
int Pos(const String& sub, const String& s, int offset = 1);  // 0 when absent
void Delete(String& s, int index, int count);
void Insert(const String& source, String& dest, int index);
void SetLength(String& s, int length);

String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String UpperCase(const String& s);   // ASCII letters only
String LowerCase(const String& s);   // ASCII letters only
String AnsiUpperCase(const String& s);  // every letter
String AnsiLowerCase(const String& s);  // every letter
int CompareStr(const String& a, const String& b);   // ordinal
int CompareText(const String& a, const String& b);  // ASCII case-insensitive
bool SameText(const String& a, const String& b);
int AnsiCompareText(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);
String StringOfChar(char16_t ch, int count);
String QuotedStr(const String& s);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = int;
String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags);

String IntToStr(Int64 value);
String IntToHex(Int64 value, int digits);
Integer StrToInt(const String& s);            // EConvertError "'%s' is not a valid integer value"
Integer StrToIntDef(const String& s, Integer def);
bool TryStrToInt(const String& s, Integer& value);
Int64 StrToInt64(const String& s);
bool TryStrToInt64(const String& s, Int64& value);

// Character classes of one UTF-16 character as the system's Unicode tables give them (letters
// of every script, decimal digits); a surrogate half is none of them.
bool IsCharAlpha(char16_t ch);
bool IsCharAlphaNumeric(char16_t ch);
bool IsCharUpper(char16_t ch);
bool IsCharLower(char16_t ch);
// A combining mark (an accent written after its letter, e + U+0301; a vowel sign), which shows
// on or beside the character before it, by the same tables.
bool IsCombiningMark(char32_t c);
// The lower- and upper-case form of one UTF-16 character by the same tables; the character
// itself when it has no other case (a surrogate half has none).
char16_t CharToLower(char16_t ch);
char16_t CharToUpper(char16_t ch);
