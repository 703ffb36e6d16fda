#pragma once
// Texts of the kinds of writing a user's file may hold, for the benchmarks and the reader
// campaign's seeds: Latin words, marks stacked on their letters, bidirectional controls, words
// right to left (Hebrew, and Arabic, joined), tabs, zero-width characters, Chinese words, emoji
// (of two units, joined and varied) and words of both directions mixed; each a piece said over and
// over.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/UString.h"

struct TScriptText {
    const char* Name;
    const char16_t* Piece;
};

inline const std::vector<TScriptText>& ScriptTexts()
{
    static const std::vector<TScriptText> texts = {
        {"latin", u"Uplift under the heel of the dam "},
        {"marks", u"e\u0301\u0302\u0303 "},
        {"bidi", u"\u202Eabc\u202C \u2067x\u2069 "},
        {"hebrew", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "},
        {"arabic", u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 "},
        {"tabs", u"a\tb\t"},
        {"zero-width", u"a\u200Bb\u200C\u200D "},
        {"cjk", u"\u5927\u575D\u7A33\u5B9A\u5206\u6790 \u8377\u8F7D "},
        {"emoji", u"\U0001F30A\U0001F3D7\uFE0F \U0001F468\u200D\U0001F527 "},
        {"mixed", u"Crest 12 m \u05E9\u05DC\u05D5\u05DD \u0633\u0644\u0627\u0645 e\u0301 \u5927\u575D "},
    };
    return texts;
}

inline const TScriptText& ScriptTextNamed(std::string_view name)
{
    for (const TScriptText& kind : ScriptTexts())
        if (kind.Name == name) return kind;
    return ScriptTexts().front();
}

// Texts whose clusters cost the most to measure: a cluster however long (zero-width joiners and
// non-joiners, marks with no letter under them), and emoji of every kind the colour font draws:
// keycaps (a digit or sign, the emoji selector, the keycap), and skin tones, flags of two letters
// and of tags, and families joined.
inline const std::vector<TScriptText>& ClusterTexts()
{
    static const std::vector<TScriptText> texts = {
        {"joiners", u"\u200D\u200C"},
        {"stacked-marks", u"\u0301\u0323\u0302"},
        {"keycaps", u"1\uFE0F\u20E32\uFE0F\u20E3#\uFE0F\u20E3*\u20E3"},
        {"emoji-sequences",
         u"\U0001F44D\U0001F3FD\U0001F1EB\U0001F1F7\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"
         u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F\U0001F9D1\U0001F3FF\u200D\U0001F692"},
    };
    return texts;
}

// Lines of emoji whose measuring or order the letters around them decide: a skin tone on a Latin
// and on an Arabic letter (each measured with the letters before it), keycaps after tabs (whose
// stops the line's start places) and Hebrew words between keycaps (read right to left).
inline const std::vector<TScriptText>& EmojiLineTexts()
{
    static const std::vector<TScriptText> texts = {
        {"skin-tones-on-letters", u"a\U0001F3FD"},
        {"skin-tones-on-arabic", u"\u0628\U0001F3FD"},
        {"tabbed-keycaps", u"\t1\uFE0F\u20E3"},
        {"hebrew-keycaps", u"\u05E9\u05DC\u05D5\u05DD 1\uFE0F\u20E3 "},
    };
    return texts;
}

// The piece of a kind said over and over to `units` UTF-16 units.
inline String ScriptText(const TScriptText& kind, Integer units)
{
    std::u16string text;
    while (Integer(text.size()) < units) text += kind.Piece;
    text.resize(size_t(units));
    return String(text);
}
