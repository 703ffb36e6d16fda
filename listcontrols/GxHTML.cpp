// Text routines of the mini-HTML engine: character references, "<#" and line-break rewrites,
// colour names and values, number readers, and the highlight and mark tags placed around the
// occurrences of a search text in the visible text of a markup.
#include "listcontrols/GxHTML.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

const TNamedEntity NamedEntities[77] = {
    {"&eacute;", 0xE9}, {"&egrave;", 0xE8}, {"&euml;", 0xEB},   {"&ecirc;", 0xEA},  {"&oacute;", 0xF3},
    {"&ograve;", 0xF2}, {"&ouml;", 0xF6},   {"&ocirc;", 0xF4},  {"&iacute;", 0xED}, {"&igrave;", 0xEC},
    {"&iuml;", 0xEF},   {"&icirc;", 0xEE},  {"&uacute;", 0xFA}, {"&ugrave;", 0xF9}, {"&uuml;", 0xFC},
    {"&ucirc;", 0xFB},  {"&aacute;", 0xE1}, {"&agrave;", 0xE0}, {"&auml;", 0xE4},   {"&acirc;", 0xE2},
    {"&Eacute;", 0xC9}, {"&Egrave;", 0xC8}, {"&Euml;", 0xCB},   {"&Ecirc;", 0xCA},  {"&Oacute;", 0xD3},
    {"&Ograve;", 0xD2}, {"&Ouml;", 0xD6},   {"&Ocirc;", 0xD4},  {"&Iacute;", 0xCD}, {"&Igrave;", 0xCC},
    {"&Iuml;", 0xCF},   {"&Icirc;", 0xCE},  {"&Uacute;", 0xDA}, {"&Ugrave;", 0xD9}, {"&Uuml;", 0xDC},
    {"&Ucirc;", 0xDB},  {"&Aacute;", 0xC1}, {"&Agrave;", 0xC0}, {"&Auml;", 0xC4},   {"&Acirc;", 0xC2},
    {"&ccedil;", 0xE7}, {"&Ccedil;", 0xC7}, {"&oslash;", 0xF8}, {"&Oslash;", 0xD8}, {"&aring;", 0xE5},
    {"&Aring;", 0xC5},  {"&copy;", 0xA9},   {"&reg;", 0xAE},    {"&euro;", 0x80},   {"&laquo;", 0xAB},
    {"&raquo;", 0xBB},  {"&atilde;", 0xE3}, {"&Atilde;", 0xC3}, {"&otilde;", 0xF5}, {"&Otilde", 0xD5},
    {"&szlig;", 0xDF},  {"&trade;", 0x99},  {"&pound;", 0xA3},  {"&dollar;", 0x24}, {"&sect;", 0xA7},
    {"&permil;", 0x89}, {"&para;", 0xB6},   {"&quot;", 0x22},   {"&apos;", 0x27},   {"&yen;", 0xA5},
    {"&curren;", 0xA4}, {"&cent;", 0xA2},   {"&plusmn;", 0xB1}, {"&iexcl;", 0xA1},  {"&laquo;", 0xAB},
    {"&raquo;", 0xBB},  {"&deg;", 0xB0},    {"&ntilde;", 0xF1}, {"&Ntilde;", 0xD1}, {"&frac14;", 0xBC},
    {"&frac12;", 0xBD}, {"&frac34;", 0xBE}};

namespace {

struct TColorName {
    const char* Name;
    Cardinal Value;
};
const TColorName ColorNames[40] = {
    {"clred", 0x0000FF},        {"clblack", 0x000000},         {"clblue", 0xFF0000},
    {"clgreen", 0x008000},      {"claqua", 0xFFFF00},          {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},    {"clwhite", 0xFFFFFF},         {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},     {"clgray", 0x808080},          {"clolive", 0x008080},
    {"clnavy", 0x800000},       {"clpurple", 0x800080},        {"clteal", 0x808000},
    {"clmaroon", 0x000080},     {"clbackground", 0xFF000001},  {"clactivecaption", 0xFF000002},
    {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004}, {"clwindow", 0xFF000005},
    {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007}, {"clwindowtext", 0xFF000008},
    {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
    {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D}, {"clhighlighttext", 0xFF00000E},
    {"clbtnface", 0xFF00000F},  {"clbtnshadow", 0xFF000010},   {"clgraytext", 0xFF000011},
    {"clbtntext", 0xFF000012},  {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
    {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},   {"clinfotext", 0xFF000017},
    {"clinfobk", 0xFF000018}};

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c)
{
    return IsDecimalDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
Integer HexDigitValue(char16_t c)
{
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return c >= u'A' ? c - 55 : c - 48;
}

// Reads an integer from the start of the text (blanks, sign, "$"/"x"/"0x" for hexadecimal) and
// tells how many characters it read; reading stops before a value that would leave 32 bits.
Integer ReadInteger(const String& text, Integer& consumed)
{
    Integer i = 1;
    const Integer n = text.Length();
    while (i <= n && text[i] == u' ') ++i;
    bool negative = false;
    if (i <= n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    bool hex = false;
    if (i <= n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    const Integer start = i;
    Int64 value = 0;
    for (; i <= n && (hex ? IsHexDigit(text[i]) : IsDecimalDigit(text[i])); ++i) {
        Int64 next = value * (hex ? 16 : 10) + (hex ? HexDigitValue(text[i]) : text[i] - u'0');
        if (next > (hex ? Int64(0xFFFFFFFF) : Int64(0x7FFFFFFF))) break;
        value = next;
    }
    consumed = i > start ? i - 1 : 0;
    return static_cast<Integer>(negative ? -value : value);
}

// The length of the entity's name when the text holds it at `at`, else 0.
size_t NameLengthAt(std::u16string_view text, size_t at, const char* name)
{
    size_t k = 0;
    for (; name[k]; ++k)
        if (at + k >= text.size() || text[at + k] != static_cast<char16_t>(name[k])) return 0;
    return k;
}

// The 1-based position of the first character after the digits of the reference that starts the
// text; the position of the first digit when the digits run to the end of the text.
Integer ReferenceDigitsEnd(std::u16string_view text)
{
    const bool hex = text.starts_with(u"&#x");
    const size_t first = hex ? 3 : 2;
    size_t i = first;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : IsDecimalDigit(text[i]))) ++i;
    return static_cast<Integer>(i < text.size() ? i : first) + 1;
}

String Utf16Of(char32_t value)
{
    std::u16string s;
    if (value >= 0x10000) {
        value -= 0x10000;
        s.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        s.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
        s.push_back(static_cast<char16_t>(value));
    }
    return String(s);
}

}  // namespace

// One pass: every name starts with its only "&", no name begins another, and no character put in
// place of a name is part of any name, so replacing them table entry by table entry comes to the same.
String DecodeNamedEntities(const String& text)
{
    const std::u16string_view in = text.u16();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        size_t length = 0;
        if (in[i] == u'&') {
            for (const TNamedEntity& entity : NamedEntities) {
                length = NameLengthAt(in, i, entity.Name);
                if (length > 0) {
                    out += Cp1252ToUtf16(std::string(1, static_cast<char>(entity.Cp1252)));
                    break;
                }
            }
        }
        if (length == 0) out.push_back(in[i]);
        i += length > 0 ? length : 1;
    }
    return String(out);
}

Integer NumericRefEnd(const String& text) { return ReferenceDigitsEnd(text.u16()); }

// Numeric references become their character; values from 126980 on become the emoji tag.  The
// whole value counts, hexadecimal ones included.  The text still to decode always runs to the end
// of the text, so it is kept as the index of its first character; a reference is escaped when an
// "&" of that rest stands right before it.
String DecodeNumericRefs(const String& text)
{
    const std::u16string_view in = text.u16();
    std::u16string output;
    output.reserve(in.size());
    size_t rest = 0;
    for (;;) {
        const size_t p = in.find(u"&#", rest);
        if (p == std::u16string_view::npos || (p > rest && in[p - 1] == u'&')) {
            output += in.substr(rest);
            return String(output);
        }
        output += in.substr(rest, p - rest);
        rest = p;
        const std::u16string_view ref = in.substr(rest);
        const bool hex = ref.starts_with(u"&#x");
        // a ";" among the first seven characters ends the reference, else the end of its digits
        const size_t semicolon = ref.substr(0, 7).find(u';');
        const Integer e = semicolon != std::u16string_view::npos ? static_cast<Integer>(semicolon) + 1
                                                                  : ReferenceDigitsEnd(ref);
        const Integer first = hex ? 4 : 3;
        const String digits(ref.substr(first - 1, std::max(0, e - first)));
        bool valid = digits.Length() >= 1 && digits.Length() <= 6;
        Integer value = 0;
        if (valid && hex) {
            for (Integer k = 1; k <= digits.Length(); ++k) valid = valid && IsHexDigit(digits[k]);
            for (Integer k = 1; valid && k <= digits.Length(); ++k) value = value * 16 + HexDigitValue(digits[k]);
        } else if (valid) {
            Integer consumed = 0;
            value = ReadInteger(digits, consumed);
            valid = consumed == digits.Length();
        }
        if (!valid) {
            output += u"&#";
            rest += 2;
            continue;
        }
        if (value >= 126980) output += u"<J ";
        output += Utf16Of(static_cast<char32_t>(value >= 126980 ? value : value & 0xFFFF)).u16();
        if (value >= 126980) output += u" >";
        rest += static_cast<size_t>(e);
    }
}

// One pass.  Each "<#" owes the removal of the first ">" after its "#"; the ">"s that come while
// removals are owed are the ones taken, whichever "<#" owes them.  Taking a "<" can put another
// "<" before the "#" ("<<#"); taking a ">" can put a "<" before the next "#" ("<>#"): the "<"s
// are taken off the output when the "#" comes.
String UnwrapHashTags(const String& text)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(text.Length()));
    size_t owed = 0;
    for (const char16_t c : text.u16()) {
        if (c == u'>' && owed > 0) {
            --owed;
            continue;
        }
        if (c == u'#') {
            for (; !out.empty() && out.back() == u'<'; out.pop_back()) ++owed;
        }
        out.push_back(c);
    }
    return String(out);
}

// One pass: the output never holds "&amp;", so the first one of the whole text ends at the
// character just added; its "&&" can start another one with the characters that follow.
String AmpToDoubleAmpersand(const String& text)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(text.Length()));
    for (const char16_t c : text.u16()) {
        out.push_back(c);
        const size_t n = out.size();
        if (c == u';' && n >= 5 && out[n - 5] == u'&' && (out[n - 4] | 0x20) == u'a' &&
            (out[n - 3] | 0x20) == u'm' && (out[n - 2] | 0x20) == u'p') {
            out.erase(n - 5);
            out += u"&&";
        }
    }
    return String(out);
}

String PrepareMiniHTML(const String& markup)
{
    String text = markup;
    if (Pos("&", text) > 0) text = AmpToDoubleAmpersand(DecodeNamedEntities(text));
    text = UnwrapHashTags(text);
    text = DecodeNumericRefs(text);
    return LineBreaksToBR(text, true);
}

String LineBreaksToBR(const String& text, bool toBR)
{
    std::u16string out;
    for (char16_t c : text.u16()) {
        if (c == u'\r') {
            if (toBR) out += u"<BR>";
        } else if (c != u'\n') {
            out.push_back(c);
        }
    }
    return String(out);
}

Integer TextPosNoCase(const String& search, const String& text) { return Pos(AnsiUpperCase(search), AnsiUpperCase(text)); }

bool ReplaceFirstNoCase(const String& search, const String& replacement, String& text)
{
    const Integer p = TextPosNoCase(search, text);
    if (p == 0) return false;
    Delete(text, p, search.Length());
    Insert(replacement, text, p);
    return true;
}

Integer FindTextPos(const String& search, const String& text, Integer& position)
{
    position = Pos(search, text);
    return position;
}

TColor ColorFromName(const String& name)
{
    for (const TColorName& c : ColorNames)
        if (name == String(c.Name)) return static_cast<TColor>(c.Value);
    return 0;
}

Integer HexPairValue(const String& text)
{
    if (text.Length() < 2) return 0;
    return HexDigitValue(text[1]) * 16 + HexDigitValue(text[2]);
}

TColor ColorFromHex(const String& text)
{
    const Integer red = HexPairValue(Copy(text, 2, 2));
    const Integer green = HexPairValue(Copy(text, 4, 2));
    const Integer blue = HexPairValue(Copy(text, 6, 2));
    // characters that are no digits give large pair values: the sum wraps at 32 bits
    return static_cast<TColor>(Cardinal(red) + Cardinal(green) * 256u + Cardinal(blue) * 65536u);
}

// The sign is kept whatever follows the number.
Integer LeadingInteger(const String& text)
{
    Integer consumed = 0;
    return ReadInteger(text, consumed);
}

// The number the text starts with, read in one pass: its longest start written as a number (blanks,
// a sign, digits with a point or a comma for the point, an exponent) converted once, by a
// conversion no locale changes.  A number beyond the doubles is none: 0.
double LeadingFloat(const String& text)
{
    const std::u16string_view s = text.u16();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    std::string number;
    const auto digits = [&] {
        const size_t first = i;
        for (; i < s.size() && IsDecimalDigit(s[i]); ++i) number += static_cast<char>(s[i]);
        return i > first;
    };
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-') number += '-';
        ++i;
    }
    bool mantissa = digits();
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        number += '.';
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return 0;
    const size_t withoutExponent = number.size();
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) number += static_cast<char>(s[i++]);
        if (!digits()) number.resize(withoutExponent);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() ? value : 0;
}

// ---------------------------------------------------------------- highlight and mark tags
// One pass: each tag is looked for from its "<" on, and the text is taken up to the next "<".
String StripTags(const String& markup)
{
    const std::u16string_view in = markup.u16();
    std::u16string out;
    out.reserve(in.size());
    size_t rest = 0;
    for (size_t open = in.find(u'<'); open != std::u16string_view::npos; open = in.find(u'<', rest)) {
        out += in.substr(rest, open - rest);
        const size_t close = in.find(u'>', open);
        if (close == std::u16string_view::npos) {
            rest = open;
            break;
        }
        rest = close + 1;
    }
    out += in.substr(rest);
    return String(out);
}

namespace {

// One step of the walk through a markup from its start: "<" opens a tag, ">" closes one (or none),
// and any other character outside a tag is a visible one, which the step tells.
bool VisibleStep(char16_t c, bool& inTag)
{
    if (c == u'<')
        inTag = true;
    else if (c == u'>')
        inTag = false;
    else
        return !inTag;
    return false;
}

}  // namespace

Integer MarkupPosOfTextPos(const String& markup, Integer n)
{
    Integer count = 1;
    bool inTag = false;
    for (Integer i = 1; i <= markup.Length(); ++i) {
        if (count == n) return i;
        count += VisibleStep(markup[i], inTag);
    }
    return count == n ? markup.Length() + 1 : 0;
}

Integer FindTextFrom(const String& search, const String& text, Integer skip, Integer& position, bool caseSensitive)
{
    const String rest = Copy(text, skip + 1);
    const Integer p = caseSensitive ? Pos(search, rest) : TextPosNoCase(search, rest);
    position = p > 0 ? skip + p : 0;
    return position;
}

// One pass over the markup.  An inserted tag is walked from outside a tag to outside a tag and holds
// no visible character (its name holds no ">"), so the markup position of the n-th visible
// character is the same in the markup with tags inserted: right after the (n-1)-th visible
// character of the markup, or its start for the first.  The hits come in order, so each tag goes
// where the pass has got to, or, when the markup has fewer visible characters than the visible
// text (a ">" outside a tag, the tail after an unclosed "<"), to the front, before those put there
// earlier.
void InsertHighlightTags(const String& markup, const String& search, const String& tag, String& result,
                         bool caseSensitive)
{
    result = markup;
    // a name holding ">" would put the rest of the name among the visible text
    if (search.IsEmpty() || Pos(">", tag) > 0) return;
    const String visible = StripTags(markup);
    const String text = caseSensitive ? visible : AnsiUpperCase(visible);
    const String sought = caseSensitive ? search : AnsiUpperCase(search);
    const std::u16string_view in = markup.u16(), hay = text.u16(), needle = sought.u16();
    const String opening = "<" + tag + ">", closing = "</" + tag + ">";
    std::u16string out;
    std::vector<std::u16string_view> front;
    size_t at = 0;
    size_t counted = 0;
    bool inTag = false;
    // the tag before the visible character that has `before` visible characters before it
    const auto place = [&](size_t before, const String& tagText) {
        for (; counted < before && at < in.size(); ++at) {
            counted += VisibleStep(in[at], inTag);
            out.push_back(in[at]);
        }
        if (counted < before)
            front.push_back(tagText.u16());
        else
            out += tagText.u16();
    };
    for (size_t p = hay.find(needle); p != std::u16string_view::npos; p = hay.find(needle, p + needle.size() + 1)) {
        place(p, opening);
        place(p + needle.size(), closing);
    }
    std::u16string whole;
    whole.reserve(front.size() * closing.u16().size() + out.size() + in.size() - at);
    for (auto t = front.rbegin(); t != front.rend(); ++t) whole += *t;
    result = String(whole.append(out).append(in.substr(at)));
}

namespace {

// The text without any occurrence of the upper-case tag, in any letter case, and without the
// occurrences that taking one out forms: the first one of the whole text always ends at the
// character just added to the output, which holds none.
String RemoveEveryTag(const String& text, const String& upperTag)
{
    const String upperText = AnsiUpperCase(text);
    const std::u16string_view in = text.u16(), upperIn = upperText.u16(), tag = upperTag.u16();
    std::u16string out, upperOut;
    out.reserve(in.size());
    upperOut.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out.push_back(in[i]);
        upperOut.push_back(upperIn[i]);
        if (upperOut.ends_with(tag)) {
            out.erase(out.size() - tag.size());
            upperOut.erase(out.size());
        }
    }
    return String(out);
}

}  // namespace

void RemoveHighlightTags(const String& markup, const String& tag, String& result)
{
    const String name = AnsiUpperCase(tag);
    const String opened = RemoveEveryTag(markup, AnsiUpperCase("<" + name + ">"));
    result = RemoveEveryTag(opened, AnsiUpperCase("</" + name + ">"));
}
