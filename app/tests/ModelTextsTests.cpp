// The texts a model keeps as its dialogs take them: read from their fields, and refused with a
// word where the model's file cannot keep them as they are.
#include <gtest/gtest.h>

#include <string>

#include "app/ModelTexts.h"

using namespace std::string_literals;

// Each character Windows-1252 lacks is named once, in the order it comes, as the user can find
// it: a letter with the combining marks that follow it, a control, a format character, a space
// other than the blank or a mark with no letter by its escape, and those a user meets by their
// names too; a text within the length that Windows-1252 spells is kept.
TEST(ModelTexts, ARefusalNamesTheFieldAndTheCharactersTheModelCannotKeep)
{
    const struct {
        const char* caption;
        String text;
        int length;
        String message;
    } cases[] = {
        {"Project", u"Łódź γ≥1", 80,
         u"The model cannot keep the text of Project: a model spells its texts in Windows-1252 only, which has no Ł, ź, γ or ≥. Change the text."},
        {"Material name", u"γ", 10,
         u"The model cannot keep the text of Material name: a model spells its texts in Windows-1252 only, which has no γ. Change the text."},
        {"Dam", u"Бетон Бетон", 80,
         u"The model cannot keep the text of Dam: a model spells its texts in Windows-1252 only, which has no Б, е, т, о or н. Change the text."},
        {"Comments", u"σ=2 \u202E\u0080 \U0001F600 σ", 255,
         u"The model cannot keep the text of Comments: a model spells its texts in Windows-1252 only, which has no σ; \\u202E, a right-to-left override; \\u0080; or \U0001F600. Change the text."},
        // a letter pasted as a base letter and a combining mark that Windows-1252 does not make one
        {"Project", u"Zapora Hr\u030Cebec", 80,
         u"The model cannot keep the text of Project: a model spells its texts in Windows-1252 only, which has no r\u030C. Change the text."},
        {"Project", u"Dam e\u0323\u0301 Z\u0161", 80,
         u"The model cannot keep the text of Project: a model spells its texts in Windows-1252 only, which has no e\u0323\u0301. Change the text."},
        // the narrow no-break space of French typing and of the thousands in pl, fr and ru
        {"Project", u"Barrage\u202F: 12\u202F500 m\u00B3", 80,
         u"The model cannot keep the text of Project: a model spells its texts in Windows-1252 only, which has no \\u202F, a narrow no-break space. Change the text."},
        {"Dam", u"1\u2009000 \u0141 \u200B\uFEFF\u2007", 80,
         u"The model cannot keep the text of Dam: a model spells its texts in Windows-1252 only, which has no \\u2009, a thin space; \u0141; \\u200B, a zero-width space; \\uFEFF, a byte-order mark; or \\u2007, a figure space. Change the text."},
        // a mark with no letter before it, and a space no name is given
        {"Dam", u"\u0301x \u030C \u205F\u1680", 80,
         u"The model cannot keep the text of Dam: a model spells its texts in Windows-1252 only, which has no \\u0301; \\u030C; \\u205F, a medium mathematical space; or \\u1680. Change the text."},
        {"Owner or company", u"Ł" + String(std::u16string(90, u'x')), 80,
         u"The model cannot keep the text of Owner or company: a model spells its texts in Windows-1252 only, which has no Ł. Change the text."},
        {"Comments", String(std::u16string(256, u'c')), 255,
         "The model cannot keep the text of Comments: a model keeps at most 255 characters of it, and the text has 256. Shorten the text."},
        {"Project", String(std::u16string(80, u'x')), 80, ""},
        {"Project", String(u"é € — ³ \u0081\u008D\u008F\u0090\u009D \0 \r\n \u00A0 ?"s), 80, ""},
        {"Material name", "", 10, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ModelTextRefusal(c.caption, c.text, c.length), c.message) << c.text.ToUtf8();
}

// A field's escapes are read and its letters written with combining marks composed.
TEST(ModelTexts, AFieldIsReadAsTheModelKeepsIt)
{
    EXPECT_EQ(ModelTextOfField(u"Cafe\u0301 C:\\Dams \\x0A \\\\x0A \\u0081"), String(u"Café C:\\Dams \n \\x0A \u0081"));
    // composed only where Windows-1252 has the letter
    EXPECT_EQ(ModelTextOfField(u"\u0141o\u0301dz\u0301"), String(u"Łódz\u0301"));
}
