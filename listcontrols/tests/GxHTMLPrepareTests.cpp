// The preparation of a mini-HTML text before layout, and the highlight tags put in and taken out:
// each rewrite is one pass over the text, and gives what repeating its rule until nothing is left
// to rewrite gives.  Tables of awkward texts, then random texts of awkward pieces checked against
// the rules applied literally.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "listcontrols/GxHTML.h"

namespace markup_preparation {

String U(const char16_t* s) { return String(std::u16string(s)); }

struct Case {
    const char16_t* in;
    const char16_t* out;
};

TEST(MarkupPreparation, NamedReferences)
{
    const Case cases[] = {
        {u"", u""},
        {u"&&eacute;", u"&é"},
        {u"&eacute", u"&eacute"},
        {u"&eacute;eacute;", u"éeacute;"},
        {u"&ea&eacute;cute;", u"&eaécute;"},    // a replacement never completes another name
        {u"&Otilde;&Otilde", u"Õ;Õ"},
        {u"&unknown;&amp;&", u"&unknown;&amp;&"},
        {u"&laquo;&raquo;&laquo;", u"«»«"},
        {u"a&dollar;eacute;", u"a$eacute;"},
        {u"&frac14;&frac12;&frac34;x", u"¼½¾x"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeNamedEntities(U(c.in)), U(c.out)) << String(U(c.in));
}

TEST(MarkupPreparation, AmpersandReferences)
{
    const Case cases[] = {
        {u"", u""},
        {u"&amp;", u"&&"},
        {u"&amp;amp;", u"&&&"},
        {u"&amp;amp;amp;", u"&&&&"},
        {u"&AMP;&Amp;", u"&&&&"},
        {u"&&amp;", u"&&&"},
        {u"&am&amp;p;", u"&am&&p;"},
        {u"&amp", u"&amp"},
        {u"x&amp;", u"x&&"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmpToDoubleAmpersand(U(c.in)), U(c.out)) << String(U(c.in));
}

TEST(MarkupPreparation, NumericReferences)
{
    const Case cases[] = {
        {u"", u""},
        {u"&#", u"&#"},
        {u"&#x", u"&#x"},
        {u"&#65;&#66;", u"AB"},
        {u"x&#65", u"x&#65"},                 // digits up to the end: no reference
        {u"&#x41", u"&#x41"},
        {u"&#65&#66;", u"A#66;"},              // the ";" is too far: the "&" after the digits ends it
        {u"&#65;&&#66;&#67;", u"A&&#66;&#67;"},  // escaped after a reference
        {u"&#&&#65;", u"&#&&#65;"},
        {u"&#38;#65;", u"&#65;"},              // a decoded "&" starts nothing
        {u"&#1234567;", u"&#1234567;"},        // seven digits
        {u"&#123456;", u"\uE240"},             // six digits, the low 16 bits
        {u"&#x4g;&#x42;", u"&#x4g;B"},
        {u"&#X41;", u"A"},                     // read as a decimal integer: "X" starts hexadecimal
        {u"&# 65;", u"A"},
        {u"&#-1;", u"\uFFFF"},
        {u"&#65;x", u"Ax"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeNumericRefs(U(c.in)), U(c.out)) << String(U(c.in));
}

TEST(MarkupPreparation, HashTags)
{
    const Case cases[] = {
        {u"", u""},
        {u"<#", u"#"},
        {u"<<#a>>", u"#a"},
        {u"<#a<>#b>", u"#a#b"},     // the removed ">" joins "<" and "#"
        {u"<#a<#b>c>", u"#a#bc"},   // nested: the inner one takes the second ">"
        {u"<#<#>", u"##"},
        {u"a>b<#c", u"a>b#c"},
        {u"<#a<>>#b>", u"#a<>#b>"},  // one ">" per "<#"
        {u"<<<#>>", u"#"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnwrapHashTags(U(c.in)), U(c.out)) << String(U(c.in));
}

TEST(MarkupPreparation, HighlightTagsRemoved)
{
    struct TagCase {
        const char16_t* in;
        const char16_t* tag;
        const char16_t* out;
    } cases[] = {
        {u"", u"hi", u""},
        {u"<<hi>hi>", u"hi", u""},
        {u"<</hi>hi>", u"hi", u"<hi>"},   // the opening tags go first
        {u"</<hi>hi>", u"hi", u""},
        {u"<hi", u"hi", u"<hi"},
        {u"<Hi>a</HI></hi>b", u"hi", u"ab"},
        {u"<E>x</e><hi>", u"e", u"x<hi>"},
        {u"<É>x</é>", u"é", u"x"},
        {u"<>a</>", u"", u"a"},
    };
    for (const TagCase& c : cases) {
        String result;
        RemoveHighlightTags(U(c.in), U(c.tag), result);
        EXPECT_EQ(result, U(c.out)) << String(U(c.in));
    }
}

TEST(MarkupPreparation, VisibleText)
{
    const Case cases[] = {
        {u"", u""},
        {u"<", u"<"},
        {u"a<b", u"a<b"},                 // an unclosed "<" stays with the rest
        {u"a>b", u"a>b"},
        {u"x<>y", u"xy"},
        {u"<<a>b", u"b"},
        {u"<a<b>c>d", u"c>d"},            // a tag ends at the first ">" after its "<"
        {u"<a>b<c", u"b<c"},
        {u"a<b>c<d>e<f>g<h", u"aceg<h"},
        {u"A > b <i>c</i>", u"A > b c"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripTags(U(c.in)), U(c.out)) << String(U(c.in));
}

TEST(MarkupPreparation, HighlightTagsInserted)
{
    struct InsertCase {
        const char16_t* markup;
        const char16_t* search;
        const char16_t* tag;
        bool caseSensitive;
        const char16_t* result;
    } cases[] = {
        {u"<b>ab", u"a", u"hi", true, u"<hi><b>a</hi>b"},
        {u"ab<i>", u"b", u"hi", true, u"a<hi>b</hi><i>"},   // the closing tag right after the text
        {u"a<x>b", u"ab", u"hi", true, u"<hi>a<x>b</hi>"},
        {u"abab", u"ab", u"e", true, u"<e>ab</e>ab"},      // a hit right after a hit is left
        {u"ababab", u"ba", u"hi", true, u"a<hi>ba</hi>bab"},
        // a ">" outside a tag and the tail after an unclosed "<" are visible to the search but not
        // counted when the tags are placed: a tag placed after the counted text goes to the front
        {u"a>b", u"b", u"hi", true, u"</hi>a>b<hi>"},
        {u"<ab", u"b", u"hi", true, u"</hi><hi><ab"},
        {u"<aaaa", u"a", u"hi", true, u"</hi><hi></hi><hi><aaaa"},
        {u"xa>b>c", u"a", u"hi", true, u"x<hi>a</hi>>b>c"},
        {u"\u00C9cole \u00E9t\u00E9", u"\u00E9", u"hi", false,
         u"<hi>\u00C9</hi>cole <hi>\u00E9</hi>t<hi>\u00E9</hi>"},
        {u"\u00C9cole \u00E9t\u00E9", u"\u00E9", u"hi", true, u"\u00C9cole <hi>\u00E9</hi>t<hi>\u00E9</hi>"},
        {u"abc", u"b", u"<x", true, u"a<<x>b</<x>c"},
        // a tag name holding ">" would put the rest of the name among the visible text
        {u"abc", u"b", u"a>b", true, u"abc"},
        {u"abc", u"b", u">", true, u"abc"},
    };
    for (const InsertCase& c : cases) {
        String result;
        InsertHighlightTags(U(c.markup), U(c.search), U(c.tag), result, c.caseSensitive);
        EXPECT_EQ(result, U(c.result)) << String(U(c.markup)) << " / " << String(U(c.search));
    }
}

TEST(MarkupPreparation, WholeText)
{
    const Case cases[] = {
        {u"", u""},
        {u"&amp;eacute;", u"&&eacute;"},      // named references first
        {u"<#&#65;>\r\n&eacute;", u"#A<BR>é"},
        {u"&#38;amp;", u"&amp;"},             // "&amp;" is done before the numeric references
        {u"a\n", u"a"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrepareMiniHTML(U(c.in)), U(c.out)) << String(U(c.in));
}

// ---- the rules applied literally: each rewrite again from the start until nothing is left

String LiteralNamed(String text)
{
    for (const TNamedEntity& e : NamedEntities) {
        const String name(e.Name), ch(Cp1252ToUtf16(std::string(1, static_cast<char>(e.Cp1252))));
        for (Integer p = Pos(name, text); p > 0; p = Pos(name, text)) {
            Delete(text, p, name.Length());
            Insert(ch, text, p);
        }
    }
    return text;
}

String LiteralAmp(String text)
{
    while (ReplaceFirstNoCase("&amp;", "&&", text)) {
    }
    return text;
}

String LiteralHash(String text)
{
    for (Integer p = Pos("<#", text); p > 0; p = Pos("<#", text)) {
        Delete(text, p, 1);
        if (const Integer close = Pos(">", text, p)) Delete(text, close, 1);
    }
    return text;
}

String LiteralRemove(String text, const String& tag)
{
    const String name = AnsiUpperCase(tag);
    while (ReplaceFirstNoCase("<" + name + ">", "", text)) {
    }
    while (ReplaceFirstNoCase("</" + name + ">", "", text)) {
    }
    return text;
}

// Each time the text before the first "<" kept and the tag up to its ">" taken from the front.
String LiteralStrip(const String& markup)
{
    String result, rest = markup;
    for (Integer p = Pos("<", rest); p > 0; p = Pos("<", rest)) {
        result += Copy(rest, 1, p - 1);
        const Integer close = Pos(">", rest, p);
        if (close == 0) return result + Copy(rest, p);
        Delete(rest, 1, close);
    }
    return result + rest;
}

// Each occurrence searched in the visible text from after the last one, and its tags put in at
// the markup positions found by walking the markup from its start.
String LiteralInsert(const String& markup, const String& search, const String& tag, bool caseSensitive)
{
    String result = markup;
    const String visible = LiteralStrip(markup);
    Integer skip = 0, p = 0;
    while (!search.IsEmpty() && FindTextFrom(search, visible, skip, p, caseSensitive) >= 1) {
        Insert("<" + tag + ">", result, MarkupPosOfTextPos(result, p));
        Insert("</" + tag + ">", result, MarkupPosOfTextPos(result, p + search.Length()));
        skip = p + search.Length();
    }
    return result;
}

String Utf16(Integer value)
{
    if (value < 0x10000) return String(1, char16_t(value));
    value -= 0x10000;
    return String(std::u16string{char16_t(0xD800 + (value >> 10)), char16_t(0xDC00 + (value & 0x3FF))});
}

// For digits without blanks, signs, "$", "X" or "0x", which the integer reader also takes.
String LiteralNumeric(const String& text)
{
    String output, rest = text;
    for (;;) {
        const Integer p = Pos("&#", rest), escaped = Pos("&&#", rest);
        if (p == 0 || (escaped > 0 && escaped + 1 == p)) return output + rest;
        output += Copy(rest, 1, p - 1);
        Delete(rest, 1, p - 1);
        const bool hex = Copy(rest, 1, 3) == "&#x";
        Integer e = Pos(";", rest);
        if (e == 0 || e > 7) e = NumericRefEnd(rest);
        const Integer first = hex ? 4 : 3;
        const std::string digits = Copy(rest, first, e - first).ToUtf8();
        const bool valid = !digits.empty() && digits.size() <= 6 &&
                           digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
        if (!valid) {
            output += "&#";
            Delete(rest, 1, 2);
            continue;
        }
        const Integer value = std::stoi(digits, nullptr, hex ? 16 : 10);
        output += value >= 126980 ? "<J " + Utf16(value) + " >" : Utf16(value & 0xFFFF);
        Delete(rest, 1, e);
    }
}

// Random texts made of pieces that start, end, split and join references and tags.
String RandomText(std::mt19937& random, const std::vector<const char16_t*>& pieces)
{
    std::u16string s;
    for (auto n = random() % 24; n > 0; --n) s += pieces[random() % pieces.size()];
    return String(s);
}

TEST(MarkupPreparation, EachRewriteGivesWhatItsRuleGives)
{
    std::mt19937 random(54);
    const std::vector<const char16_t*> references = {
        u"&", u"#", u";", u"x", u"1", u"6", u"9", u"a", u"F", u"g", u"\r", u"\n", u"amp;", u"AmP;", u"&#",
        u"&#x", u"&&#", u"12", u"128512", u"eacute;", u"Otilde", u"laquo;", u"e", u"acute;", u"<", u">", u"<#"};
    const std::vector<const char16_t*> tags = {u"<", u">", u"/", u"h", u"I", u"hi>", u"/hi>", u"<hi>", u"</HI>",
                                               u"e>", u"<E>", u"x", u"<#", u"#"};
    const std::vector<const char16_t*> highlighted = {u"<", u">", u"a", u"b", u"A", u"ab", u"<b>", u"</b>",
                                                      u"<hi>", u"\u00E9", u"\u00C9", u" ", u"/"};
    const std::vector<const char16_t*> searches = {u"a", u"b", u"ab", u"A", u"aa", u"ba", u"\u00E9", u"<", u">", u"a b"};
    for (int i = 0; i < 20000; ++i) {
        const String text = RandomText(random, references);
        ASSERT_EQ(DecodeNamedEntities(text), LiteralNamed(text)) << text;
        ASSERT_EQ(AmpToDoubleAmpersand(text), LiteralAmp(text)) << text;
        ASSERT_EQ(DecodeNumericRefs(text), LiteralNumeric(text)) << text;
        ASSERT_EQ(UnwrapHashTags(text), LiteralHash(text)) << text;
        const String markup = RandomText(random, tags);
        for (const char* tag : {"hi", "e"}) {
            String result;
            RemoveHighlightTags(markup, tag, result);
            ASSERT_EQ(result, LiteralRemove(markup, tag)) << markup << " / " << tag;
        }
        ASSERT_EQ(UnwrapHashTags(markup), LiteralHash(markup)) << markup;
        const String marked = RandomText(random, highlighted);
        ASSERT_EQ(StripTags(marked), LiteralStrip(marked)) << marked;
        const String search = U(searches[random() % searches.size()]);
        for (const char* tag : {"hi", "e", "<x"}) {
            for (const bool caseSensitive : {false, true}) {
                String result;
                InsertHighlightTags(marked, search, tag, result, caseSensitive);
                ASSERT_EQ(result, LiteralInsert(marked, search, tag, caseSensitive))
                    << marked << " / " << search << " / " << tag;
            }
        }
    }
}

}  // namespace markup_preparation
