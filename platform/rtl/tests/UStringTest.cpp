#include <algorithm>
#include <clocale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UString.h"

TEST(String, OneBasedRoutines)
{
    String s = "Barrage";
    EXPECT_EQ(Length(s), 7);
    EXPECT_EQ(Copy(s, 2, 3), "arr");
    EXPECT_EQ(Copy(s, 0, 2), "Ba");     // index below 1 starts at 1
    EXPECT_EQ(Copy(s, 6, 99), "ge");
    EXPECT_EQ(Copy(s, 8, 1), "");
    EXPECT_EQ(Pos("rr", s), 3);
    EXPECT_EQ(Pos("a", s, 3), 5);
    EXPECT_EQ(Pos("x", s), 0);
    EXPECT_EQ(Pos("", s), 0);
    String t = s;
    Delete(t, 2, 4);
    EXPECT_EQ(t, "Bge");
    Insert("arra", t, 2);
    EXPECT_EQ(t, "Barrage");
    Insert("!", t, 99);
    EXPECT_EQ(t, "Barrage!");
    EXPECT_EQ(s[1], u'B');
}

TEST(String, CaseTrimReplace)
{
    EXPECT_EQ(Trim("  a b \t"), "a b");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x "), "  x");
    EXPECT_EQ(UpperCase("élan"), "éLAN");
    EXPECT_EQ(AnsiUpperCase("élan"), "ÉLAN");
    EXPECT_TRUE(SameText("Window", "WINDOW"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(StringReplace("a.b.c", ".", ",", rfReplaceAll), "a,b,c");
    EXPECT_EQ(StringReplace("a.b.c", ".", ",", 0), "a,b.c");
    EXPECT_EQ(StringReplace("Aaa", "a", "x", rfReplaceAll | rfIgnoreCase), "xxx");
    EXPECT_EQ(StringOfChar(u'-', 3), "---");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(String, SameTextFoldsTheCaseOfAsciiLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Window", "WINDOW", true}, {"Chart12", "chart12", true}, {"", "", true},
        {"Chart1", "Chart12", false}, {"Chart12", "Chart1", false}, {"a", "", false},
        {"élan", "ÉLAN", false}, {"@", "`", false}, {"[", "{", false}, {"Chart1", "Chart2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// A name shows each of its characters apart from every other, and the text shown reads back as
// the name: a Latin-1 byte and a file literally named with its escape, a trailing blank and none,
// a no-break space and a blank, a C1 control and the Latin-1 byte of the same number.
TEST(String, ANameShowsEachCharacterApartAndReadsBackAsIt)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Barrage_\xC9t\xE9.dam", "Barrage_\\xC9t\\xE9.dam"},
        {"Barrage_\\xC9t\\xE9.dam", "Barrage_\\\\xC9t\\\\xE9.dam"},
        {"trail.dam ", "trail.dam\\x20"},
        {" lead.dam", "\\x20lead.dam"},
        {"in between.dam", "in between.dam"},
        {"no\xC2\xA0" "break.dam", "no\\u00A0break.dam"},
        {"new\nline\r.dam\t", "new\\x0Aline\\x0D.dam\\x09"},
        {"next\xC2\x85line", "next\\u0085line"},
        {"next\x85line", "next\\x85line"},
        {"a\xE2\x80\xAElmth.dam", "a\\u202Elmth.dam"},
        {"\\", "\\\\"},
        {" ", "\\x20"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80.dam", "caf\xC3\xA9 \xF0\x9F\x98\x80.dam"},
    };
    std::vector<String> shown;
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(String(c.name)).ToUtf8(), c.shown) << c.shown;
        EXPECT_EQ(NameOfShown(ShownName(String(c.name))).ToUtf8(), c.name) << c.shown;
        shown.push_back(ShownName(String(c.name)));
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    // a message keeps its line ends and its backslashes, the names in it shown already
    EXPECT_EQ(ShownText(String(std::string("one\rtwo \\ \xC9\xE2\x80\xAE")), false).ToUtf8(), "one\rtwo \\ \\xC9\\u202E");
}

// A name typed or kept in a field stands for the bytes its escapes write, in either case of
// letter digits; a backslash that begins no escape, nor one of a NUL, stands for itself.
TEST(String, ATypedNameStandsForTheBytesItsEscapesWrite)
{
    const struct {
        const char* typed;
        std::string name;
    } cases[] = {
        {"ZBarrage_\\xC9t\\xE9.dam", "ZBarrage_\xC9t\xE9.dam"},
        {"Sortie_\\xc9t\\xe9.out", "Sortie_\xC9t\xE9.out"},
        {"\\xC3\\xA9t\\xC3\\xA9.dam", "\xC3\xA9t\xC3\xA9.dam"},      // bytes that make UTF-8 are its letters
        {"a\\u202eb \\U0001F600", "a\xE2\x80\xAE" "b \xF0\x9F\x98\x80"},
        {"trail.dam\\x20", "trail.dam "},
        {"\\\\x41", "\\x41"},
        {"C:\\Dams\\pdf.in", "C:\\Dams\\pdf.in"},
        {"\\x4", "\\x4"},
        {"\\x00 \\u0000", "\\x00 \\u0000"},
        {"\\uD800 \\U00110000", "\\uD800 \\U00110000"},
        {"end\\", "end\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameOfShown(c.typed).ToUtf8(), c.name) << c.typed;
    EXPECT_EQ(NameOfShown("\\xC3\\xA9"), String("\xC3\xA9"));
}

// A typed name's first escape of a NUL or of a "/" is found as it is written; a doubled backslash
// before one makes it part of the name, and the bytes of a longer UTF-8 form of "/" are bytes.
TEST(String, ATypedNamesEscapeOfAByteNoNameHoldsIsFound)
{
    const struct {
        const char* typed;
        const char* escape;
    } cases[] = {
        {"nul\\x00.dam", "\\x00"},
        {"a\\u0000b \\x00", "\\u0000"},
        {"\\U00000000.dam", "\\U00000000"},
        {"dams\\x2Fpdf.in", "\\x2F"},
        {"dams\\x2fpdf.in \\x00", "\\x2f"},
        {"dams\\u002Fpdf.in", "\\u002F"},
        {"\\xC9t\\xE9\\x00", "\\x00"},
        {"nul\\\\x00.dam", ""},
        {"\\\\\\x00", "\\x00"},
        {"dams/pdf.in", ""},
        {"\\xC0\\xAF \\x0 \\x4 end\\", ""},
        {"C:\\Dams\\x20", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeNoNameHolds(c.typed).ToUtf8(), c.escape) << c.typed;
}

// A field shows what would not show as itself by the escape a message writes for it, and its
// backslashes as themselves but where they would begin such an escape.
TEST(String, AFieldShowsControlsAndFormatCharactersByTheirEscapes)
{
    const struct {
        std::u16string text;
        bool lines;
        const char* shown;
    } cases[] = {
        {u"C:\\Dams\\pdf.in", false, "C:\\Dams\\pdf.in"},
        {u"Zapora A\nZapora B", false, "Zapora A\\x0AZapora B"},
        {u"one\r\ntwo\tthree", false, "one\\x0D\\x0Atwo\\x09three"},
        {u"one\r\ntwo\tthree", true, "one\r\ntwo\tthree"},
        {u"\r\r\n\n", true, "\\x0D\r\n\\x0A"},                  // a lone CR or LF shows in a field of lines too
        {std::u16string(u"nul\0end", 7), false, "nul\\x00end"},
        {u"del\u007F c1\u0081\u008D\u009D", false, "del\\x7F c1\\u0081\\u008D\\u009D"},
        {u"soft\u00ADhyphen \u202Eright \u2028\u2029\u0085", true, "soft\\u00ADhyphen \\u202Eright \\u2028\\u2029\\u0085"},
        {u"tag\U000E0001", false, "tag\\U000E0001"},
        {u"é € — ³ \u00A0 Łódź γ≥1 \U0001F600", false, "é € — ³ \u00A0 Łódź γ≥1 \U0001F600"},
        // backslashes doubled only before an escape or what reads as one
        {u"\\x41 \\u0041 \\x0 \\x1 \\X0A \\u000A", false, "\\x41 \\u0041 \\x0 \\x1 \\X0A \\u000A"},
        {u"\\x0A \\x1f \\u0085", false, "\\\\x0A \\\\x1f \\\\u0085"},
        {u"\\\n", false, "\\\\\\x0A"},
        {u"\\\\x0A", false, "\\\\\\\\x0A"},
        {u"\\\\\r\n", true, "\\\\\r\n"},
        {u"\n\\", false, "\\x0A\\"},
        {u"end\\", false, "end\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldText(String(c.text), c.lines).ToUtf8(), c.shown) << c.shown;
        EXPECT_EQ(TextOfField(String(c.shown)), String(c.text)) << c.shown;
    }
}

// A character's escape, as messages write it: two hexadecimal digits below 0x80, four up to
// U+FFFF, eight beyond.
TEST(String, ACharactersEscapeHasTheDigitsOfItsCode)
{
    const std::pair<char32_t, const char*> cases[] = {
        {0x00, "\\x00"}, {0x0A, "\\x0A"}, {0x7F, "\\x7F"}, {0x80, "\\u0080"}, {0x030C, "\\u030C"},
        {0x202F, "\\u202F"}, {0xFEFF, "\\uFEFF"}, {0x10000, "\\U00010000"}, {0xE0001, "\\U000E0001"},
    };
    for (const auto& [c, escape] : cases) EXPECT_EQ(CharacterEscape(c).ToUtf8(), escape) << escape;
}

// A drawing shows a text's controls as a field shows them, and every other character as itself:
// the soft hyphen of a title is the font's, not an escape.
TEST(String, APrintedTextShowsItsControlsByTheirEscapesAndItsFormatCharactersAsThemselves)
{
    const struct {
        std::u16string text;
        const char* printed;
    } cases[] = {
        {u"Barrage\u00ADNord", "Barrage\u00ADNord"},
        {u"\u202Eright \u2028", "\u202Eright \u2028"},
        {std::u16string(u"Dam\u0081 A\0B\nC\t\u007F", 12), "Dam\\u0081 A\\x00B\\x0AC\\x09\\x7F"},
        {u"one\r\ntwo", "one\\x0D\\x0Atwo"},
        {u"C:\\Dams \\x0A \\u00AD \\", "C:\\Dams \\\\x0A \\\\u00AD \\"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintedText(String(c.text)).ToUtf8(), c.printed) << c.printed;
}

// What is typed into a field reads as its text: an escape a field writes, its digits in either
// case, stands for its character; any other backslash for itself.
TEST(String, AFieldsEscapesReadAsTheirCharacters)
{
    const struct {
        const char* typed;
        std::u16string text;
    } cases[] = {
        {"a\\x0ab\\x0D\\x0A", u"a\nb\r\n"},
        {"\\x00\\u0081\\u202e\\U000E0001", std::u16string(u"\0\u0081\u202E\U000E0001", 5)},
        {"\\X0A \\u000A \\x41 \\u0041 \\U0001F600 \\x0 \\u00 \\x", u"\\X0A \\u000A \\x41 \\u0041 \\U0001F600 \\x0 \\u00 \\x"},
        {"\\\\x0A \\\\\\x0A", u"\\x0A \\\n"},
        {"C:\\Dams\\\\x41", u"C:\\Dams\\\\x41"},
        {"\\\\ end\\", u"\\\\ end\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOfField(c.typed), String(c.text)) << c.typed;
}

// Every text a field shows reads back as it: each character alone, each byte of Windows-1252
// and all of them in one text, and every short text of backslashes, escapes' letters and line
// breaks.  A single-line field shows no control nor format character; a field of lines none but
// the CR LF of its line breaks and its tabs.
TEST(String, EveryTextAFieldShowsReadsBackAsIt)
{
    std::vector<std::u16string> texts;
    for (char32_t c = 0; c <= 0xFFFF; ++c) texts.emplace_back(1, static_cast<char16_t>(c));
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    texts.push_back(Cp1252ToUtf16(bytes));
    texts.push_back(u"\U000E0001\U0001F600\U000E007F");
    const std::u16string letters = u"\\xuU0A\r\n";
    std::vector<std::u16string> shorter{u""};
    for (int length = 1; length <= 6; ++length) {
        std::vector<std::u16string> longer;
        for (const std::u16string& t : shorter)
            for (char16_t c : letters) longer.push_back(t + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    const auto shows = [](const String& shown, bool lines) {
        const std::u16string_view u = shown.u16();
        for (size_t i = 0; i < u.size(); ++i) {
            const bool lineBreak = lines && ((u[i] == u'\r' && i + 1 < u.size() && u[i + 1] == u'\n') ||
                                             (u[i] == u'\n' && i > 0 && u[i - 1] == u'\r'));
            if ((u[i] < 0x20 || (u[i] >= 0x7F && u[i] <= 0x9F) || u[i] == 0x2028 || u[i] == 0xAD) &&
                !lineBreak && !(lines && u[i] == u'\t'))
                return false;
        }
        return true;
    };
    size_t failures = 0;
    for (const std::u16string& t : texts)
        for (bool lines : {false, true}) {
            const String shown = FieldText(String(t), lines);
            if (TextOfField(shown) == String(t) && shows(shown, lines)) continue;
            ADD_FAILURE() << String(t).ToUtf8() << " shown as " << shown.ToUtf8();
            if (++failures == 10) return;
        }
}

// A letter written as a base letter and a combining mark is written as the one letter of
// Windows-1252 it makes; a mark that makes none, or follows no letter, stays.
TEST(String, DecomposedLettersOfWindows1252AreComposed)
{
    const struct {
        std::u16string text, composed;
    } cases[] = {
        {u"Cafe\u0301", u"Café"},
        {u"A\u0300a\u0301E\u0302e\u0303N\u0303o\u0308Y\u0308y\u0308A\u030Ac\u0327S\u030Cz\u030C", u"ÀáÊe\u0303ÑöŸÿÅçŠž"},
        {u"e\u0341 \u212B \u212A \u037E", u"é Å K ;"},
        {u"e\u0301\u0301 \u0301e L\u0301 e\u0323\u0301", u"é\u0301 \u0301e L\u0301 e\u0323\u0301"},
        {u"Łódź γ≥1 é", u"Łódź γ≥1 é"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposedCp1252Letters(String(c.text)), String(c.composed)) << String(c.text).ToUtf8();
}

// Two characters make one letter where Windows-1252 has the letter a base letter and a mark make,
// either written as the canonical form writes it; a text's letters are its characters less one
// for each such pair, whatever comes before and after them.
TEST(String, TwoCharactersMakingOneLetterOfWindows1252)
{
    const struct {
        char16_t first, second;
        bool one;
    } pairs[] = {
        {u'e', 0x0301, true},   {u'e', 0x0341, true},   {u'A', 0x030A, true},  {u'z', 0x030C, true},
        {u'L', 0x0301, false},  {u'e', 0x0323, false},  {0x0301, 0x0301, false}, {u'\u00E9', 0x0301, false},
        {0x212A, 0x0301, false}, {0x212B, 0x0301, false}, {0x0301, u'e', false}, {u'e', u'e', false},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(MakeOneCp1252Letter(p.first, p.second), p.one) << int(p.first) << " " << int(p.second);
    const std::u16string alphabet = u"aeLSK\u212A\u212B\u00E9\u0301\u0341\u030C\u0323";
    for (const char16_t a : alphabet)
        for (const char16_t b : alphabet)
            for (const char16_t c : alphabet) {
                const std::u16string text{a, b, c};
                const Integer letters = 3 - MakeOneCp1252Letter(a, b) - MakeOneCp1252Letter(b, c);
                EXPECT_EQ(ComposedCp1252Letters(String(text)).Length(), letters) << String(text).ToUtf8();
            }
}

TEST(String, IntegerConversions)
{
    struct Case { const char* text; bool ok; int value; };
    const Case cases[] = {
        {"12", true, 12}, {" -7", true, -7}, {"+3", true, 3}, {"$FF", true, 255}, {"0x10", true, 16},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"12 ", false, 0}, {"", false, 0},
        {"1.5", false, 0}, {"abc", false, 0}, {"-", false, 0},
    };
    for (const Case& c : cases) {
        Integer v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(StrToIntDef("x", 42), 42);
    try {
        StrToInt("garbage");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'garbage' is not a valid integer value");
    }
    EXPECT_EQ(IntToStr(-15), "-15");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
}

TEST(String, Utf8DecodingKeepsEachByteOfABrokenSequenceAndWritesItBack)
{
    // A byte that starts no valid sequence becomes U+DC00 plus the byte; the text written as UTF-8
    // again is the bytes read, a name in another code page too.
    struct Case {
        std::string utf8;
        std::u16string text;
    };
    std::string euros;
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    const Case cases[] = {
        {"", u""},
        {"A", u"A"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},            // beyond 16 bits: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},            // the last code point
        {"\xC3", u"\xDCC3"},                              // cut short at the end
        {"\xE2\x82" "A", u"\xDCE2\xDC82" "A"},            // cut short by a character
        {"\xF0\x9F\x98", u"\xDCF0\xDC9F\xDC98"},          // as many units as bytes
        {"\x80", u"\xDC80"},                              // a lone continuation byte
        {"\xFF", u"\xDCFF"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                    // an overlong "/"
        {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},          // an overlong "/" in three bytes
        {"\xED\xB3\x89", u"\xDCED\xDCB3\xDC89"},          // U+DCC9 itself is no character
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
        {"Barrage_\xC9t\xE9.dam", u"Barrage_\xDCC9t\xDCE9.dam"},  // Latin-1
        {euros, std::u16string(40, u'\u20AC')},            // 120 bytes, 40 units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.utf8), String(c.text)) << c.utf8;
        EXPECT_EQ(String(c.utf8.c_str()).Length(), static_cast<int>(c.text.size())) << c.utf8;
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.text) << c.utf8;
        EXPECT_EQ(String(c.utf8).ToUtf8(), c.utf8) << c.utf8;
        EXPECT_EQ(IsValidUtf8(c.utf8), std::none_of(c.text.begin(), c.text.end(), IsEscapedByte)) << c.utf8;
    }
    // Windows-1252: the five unassigned bytes stand for the control of the same value.
    EXPECT_EQ(AnsiString::FromBytes("\x80\x81\x9F\xFF").ToString(), String(u"\u20AC\u0081\u0178\u00FF"));
    EXPECT_EQ(Cp1252ToUtf16("\x80\x81\x9F\xFF"), u"\u20AC\u0081\u0178\u00FF");
}

TEST(String, EveryUtf16UnitToWindows1252AndBack)
{
    // A unit maps to the byte that reads back as it, or to '?' when no byte does; in a text,
    // each unit becomes exactly one byte, in place.
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        all += static_cast<char16_t>(c);
    const std::string bytes = Utf16ToCp1252(all);
    ASSERT_EQ(bytes.size(), all.size());
    int mapped = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::u16string back = Cp1252ToUtf16(bytes.substr(i, 1));
        if (back[0] == all[i])
            ++mapped;
        else
            EXPECT_EQ(bytes[i], '?') << static_cast<int>(all[i]);
    }
    EXPECT_EQ(mapped, 255);
}

TEST(String, CodePages)
{
    String euro = "€ café";
    AnsiString a = euro;
    EXPECT_EQ(a.Bytes(), std::string("\x80 caf\xE9"));
    EXPECT_EQ(a.ToString(), euro);
    EXPECT_EQ(AnsiString(String(u"\u4E2D")).Bytes(), "?");  // not in 1252
    ShortString<4> s = "Barrage";
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.ToString(), "Barr");
    ShortString<3> e = "é€x!";
    EXPECT_EQ(e.Bytes(), std::string("\xE9\x80x"));
    EXPECT_EQ(String("𝄞").Length(), 2);  // surrogate pair
    EXPECT_EQ(String("𝄞").ToUtf8(), "𝄞");
}

TEST(UStringTest, CharacterClassesFollowTheUnicodeTables)
{
    struct Case {
        char16_t ch;
        bool alpha, alphaNumeric, upper, lower;
    };
    const Case cases[] = {
        {u'A', true, true, true, false},
        {u'z', true, true, false, true},
        {u'5', false, true, false, false},
        {u' ', false, false, false, false},
        {u'_', false, false, false, false},
        {u'\u00C9', true, true, true, false},   // E acute
        {u'\u00DF', true, true, false, true},   // sharp s
        {u'\u03A9', true, true, true, false},   // Greek capital omega
        {u'\u0436', true, true, false, true},   // Cyrillic small zhe
        {u'\u4E2D', true, true, false, false},  // a CJK ideograph has no case
        {u'\u00D7', false, false, false, false},  // multiplication sign
        {char16_t(0xD800), false, false, false, false},  // surrogate half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCharAlpha(c.ch), c.alpha) << int(c.ch);
        EXPECT_EQ(IsCharAlphaNumeric(c.ch), c.alphaNumeric) << int(c.ch);
        EXPECT_EQ(IsCharUpper(c.ch), c.upper) << int(c.ch);
        EXPECT_EQ(IsCharLower(c.ch), c.lower) << int(c.ch);
    }
}

// The marks of Unicode's categories Mn, Mc and Me; a spacing accent, a format character or a
// space is none.
TEST(UStringTest, CombiningMarksAreTheMarksOfTheUnicodeTables)
{
    const struct {
        char32_t c;
        bool mark;
    } cases[] = {
        {0x0301, true},    // combining acute accent
        {0x030C, true},    // combining caron
        {0x0306, true},    // combining breve, of the Cyrillic short i
        {0x093F, true},    // Devanagari vowel sign i, a spacing mark
        {0x20DD, true},    // combining enclosing circle
        {0x1D165, true},   // musical symbol combining stem, beyond U+FFFF
        {u'e', false},
        {0x00B4, false},   // acute accent, a spacing one
        {0x02C7, false},   // caron, a modifier letter
        {0x00AD, false},   // soft hyphen
        {0x200D, false},   // zero-width joiner
        {0x202F, false},   // narrow no-break space
        {0xDC00, false},   // a surrogate half
    };
    for (const auto& c : cases) EXPECT_EQ(IsCombiningMark(c.c), c.mark) << std::hex << unsigned(c.c);
}

namespace {

TEST(UnicodeCase, CharactersOfEveryScriptMapWhateverTheProcessLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");   // the C library's plain case mapping knows ASCII only here
    struct Case {
        char16_t ch, lower, upper;
    };
    const Case cases[] = {
        {u'A', u'a', u'A'},
        {u'\u00C9', u'\u00E9', u'\u00C9'},   // E acute
        {u'\u03C9', u'\u03C9', u'\u03A9'},   // Greek omega
        {u'\u0416', u'\u0436', u'\u0416'},   // Cyrillic zhe
        {u'\u00DF', u'\u00DF', u'\u00DF'},   // sharp s: its capital is two letters
        {u'7', u'7', u'7'},
        {char16_t(0xD800), char16_t(0xD800), char16_t(0xD800)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharToLower(c.ch), c.lower) << int(c.ch);
        EXPECT_EQ(CharToUpper(c.ch), c.upper) << int(c.ch);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace

// The storage of String: up to 31 units inside the object, longer texts in a heap block. Each
// operation runs on texts of 0, 1, 31, 32 and 100 units, and its result is checked against a
// std::u16string doing the same.
namespace {

const int kLengths[] = {0, 1, 31, 32, 100};

// The units of the sample texts cycle through ASCII, Latin-1 and a character beyond it, written
// here in UTF-16 and in UTF-8 by hand.
struct SampleUnit {
    char16_t unit;
    const char* utf8;
};
const SampleUnit kSampleUnits[] = {{u'B', "B"}, {u'\u00E9', "\xC3\xA9"}, {u'7', "7"}, {u'\u20AC', "\xE2\x82\xAC"}, {u' ', " "}};

std::u16string Sample(int length, int shift = 0)
{
    std::u16string text;
    for (int i = 0; i < length; ++i) text += kSampleUnits[(i + shift) % 5].unit;
    return text;
}

std::string SampleUtf8(int length)
{
    std::string text;
    for (int i = 0; i < length; ++i) text += kSampleUnits[i % 5].utf8;
    return text;
}

// The text, its length and the 0 that follows it in c_str().
void ExpectText(const String& s, const std::u16string& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(s.Length(), static_cast<int>(expected.size()));
    EXPECT_EQ(s.IsEmpty(), expected.empty());
    EXPECT_EQ(std::u16string(s.u16()), expected);
    EXPECT_EQ(std::u16string_view(s.c_str(), expected.size() + 1), std::u16string_view(expected.c_str(), expected.size() + 1));
}

std::string Name(const char* operation, int a, int b = -1)
{
    return std::string(operation) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : "");
}

}  // namespace

TEST(StringStorage, ConstructionFromUtf8Utf16AndRepeatedCharacters)
{
    for (int n : kLengths) {
        const std::u16string model = Sample(n);
        const std::string utf8 = SampleUtf8(n);
        ExpectText(String(utf8.c_str()), model, Name("UTF-8 characters", n));
        ExpectText(String(utf8), model, Name("UTF-8 string", n));
        ExpectText(String(std::string_view(utf8)), model, Name("UTF-8 view", n));
        ExpectText(String(model.c_str()), model, Name("UTF-16 characters", n));
        ExpectText(String(model), model, Name("UTF-16 string", n));
        ExpectText(String(std::u16string_view(model)), model, Name("UTF-16 view", n));
        ExpectText(String(n, u'\u00E9'), std::u16string(static_cast<size_t>(n), u'\u00E9'), Name("count and character", n));
        std::ostringstream streamed;
        streamed << String(model);
        EXPECT_EQ(streamed.str(), utf8) << n;
    }
    ExpectText(String(-3, u'x'), u"", "negative count");
    ExpectText(String(static_cast<const char*>(nullptr)), u"", "no UTF-8 characters");
    ExpectText(String(static_cast<const char16_t*>(nullptr)), u"", "no UTF-16 characters");
}

TEST(StringStorage, CopyAndMoveConstruction)
{
    for (int n : kLengths) {
        const std::u16string model = Sample(n);
        String source(model);
        const String copy = source;
        ExpectText(copy, model, Name("copy", n));
        ExpectText(source, model, Name("copied source", n));
        String moved = std::move(source);
        ExpectText(moved, model, Name("moved", n));
        // Left empty, as a moved-from std::u16string is, and usable again.
        ExpectText(source, u"", Name("moved source", n));   // NOLINT: use after move on purpose
        source += u'x';
        ExpectText(source, u"x", Name("moved source reused", n));
    }
}

TEST(StringStorage, AssignmentBetweenShortAndLongTexts)
{
    for (int to : kLengths) {
        for (int from : kLengths) {
            const std::u16string modelFrom = Sample(from, 1), modelTo = Sample(to, 2);
            String target(modelTo);
            String source(modelFrom);
            target = source;
            ExpectText(target, modelFrom, Name("copy assigned", from, to));
            ExpectText(source, modelFrom, Name("copy assigned source", from, to));
            if (from > 0) {
                target[from] = u'#';   // the copy has units of its own
                ExpectText(source, modelFrom, Name("source after the copy changed", from, to));
            }

            String movedTo(modelTo);
            movedTo = std::move(source);
            ExpectText(movedTo, modelFrom, Name("move assigned", from, to));
            ExpectText(source, u"", Name("move assigned source", from, to));   // NOLINT: use after move on purpose
            source = movedTo;
            ExpectText(source, modelFrom, Name("moved-from source assigned again", from, to));
        }
        String self(Sample(to));
        String& same = self;
        self = same;
        ExpectText(self, Sample(to), Name("copy assigned to itself", to));
        self = std::move(same);
        ExpectText(self, Sample(to), Name("move assigned to itself", to));
    }
}

TEST(StringStorage, AppendingGrowsAcrossTheInsideBuffer)
{
    String s;
    std::u16string model;
    for (int i = 0; i < 70; ++i) {
        const char16_t unit = Sample(i + 1)[static_cast<size_t>(i)];
        s += unit;
        model += unit;
        ExpectText(s, model, Name("append character", i));
    }
    for (int to : kLengths) {
        for (int from : kLengths) {
            String target(Sample(to));
            target += String(Sample(from, 3));
            ExpectText(target, Sample(to) + Sample(from, 3), Name("append", from, to));
            ExpectText(String(Sample(to)) + String(Sample(from, 3)), Sample(to) + Sample(from, 3), Name("plus", from, to));
        }
        String doubled(Sample(to));
        doubled += doubled;
        ExpectText(doubled, Sample(to) + Sample(to), Name("append to itself", to));
    }
}

TEST(StringStorage, SetLengthShrinksAndGrowsAcrossTheInsideBuffer)
{
    for (int from : kLengths) {
        for (int to : kLengths) {
            String s(Sample(from));
            std::u16string model = Sample(from);
            SetLength(s, to);
            model.resize(static_cast<size_t>(to));   // new units are 0
            ExpectText(s, model, Name("set length", from, to));
        }
        String s(Sample(from));
        SetLength(s, -1);
        ExpectText(s, u"", Name("negative length", from));
    }
}

TEST(StringStorage, InsertAndDeleteAcrossTheInsideBuffer)
{
    for (int to : kLengths) {
        for (int from : kLengths) {
            for (int index : {0, 1, to / 2 + 1, to + 1, to + 50}) {
                String dest(Sample(to));
                Insert(String(Sample(from, 4)), dest, index);
                std::u16string model = Sample(to);
                model.insert(static_cast<size_t>(std::clamp(index, 1, to + 1) - 1), Sample(from, 4));
                ExpectText(dest, model, Name("insert", from, to) + " at " + std::to_string(index));
            }
        }
        String self(Sample(to));
        Insert(self, self, to / 2 + 1);
        std::u16string model = Sample(to);
        model.insert(static_cast<size_t>(to / 2), Sample(to));
        ExpectText(self, model, Name("insert into itself", to));
    }
    struct Case {
        int length, index, count;
    };
    const Case cases[] = {
        {100, 1, 68}, {100, 1, 69}, {100, 1, 100}, {100, 33, 500}, {100, 50, 1}, {32, 1, 1}, {32, 32, 1},
        {32, 2, 31}, {31, 31, 1}, {31, 1, 31}, {1, 1, 1}, {1, 2, 1}, {0, 1, 1}, {100, 0, 5}, {100, 5, 0}, {100, 101, 1},
    };
    for (const Case& c : cases) {
        String s(Sample(c.length));
        Delete(s, c.index, c.count);
        std::u16string model = Sample(c.length);
        if (c.index >= 1 && c.index <= c.length && c.count > 0)
            model.erase(static_cast<size_t>(c.index - 1), static_cast<size_t>(c.count));
        ExpectText(s, model, Name("delete", c.length, c.index) + " count " + std::to_string(c.count));
    }
}

TEST(StringStorage, ComparisonAndOrderingAreOrdinalUtf16)
{
    std::vector<std::u16string> texts;
    for (int n : kLengths) {
        texts.push_back(Sample(n));
        texts.push_back(Sample(n) + u'\u00E9');
        if (n > 0) texts.push_back(Sample(n - 1) + u'z');   // differs in the last unit only
    }
    texts.push_back(std::u16string(1, char16_t(0xD800)));   // a surrogate sorts below U+FFFD by units
    texts.push_back(u"\uFFFD");
    for (const std::u16string& a : texts) {
        for (const std::u16string& b : texts) {
            const String sa(a), sb(b);
            const std::string what = std::to_string(a.size()) + " " + std::to_string(b.size());
            EXPECT_EQ(sa == sb, a == b) << what;
            EXPECT_EQ(sa <=> sb, a <=> b) << what;
            EXPECT_EQ(CompareStr(sa, sb), (a > b) - (a < b)) << what;
        }
    }
}
