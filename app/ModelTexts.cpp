// A model's texts as its dialogs show and take them.
#include "app/ModelTexts.h"

#include <algorithm>
#include <utility>
#include <vector>

String ModelTextOfField(const String& field) { return ComposedCp1252Letters(TextOfField(field)); }

namespace {

// The names of the characters a user meets that show as nothing, or as a blank of their own.
constexpr std::pair<char32_t, const char*> InvisibleNames[] = {
    {0x061C, "an Arabic letter mark"},
    {0x2000, "an en quad"},
    {0x2001, "an em quad"},
    {0x2002, "an en space"},
    {0x2003, "an em space"},
    {0x2004, "a three-per-em space"},
    {0x2005, "a four-per-em space"},
    {0x2006, "a six-per-em space"},
    {0x2007, "a figure space"},
    {0x2008, "a punctuation space"},
    {0x2009, "a thin space"},
    {0x200A, "a hair space"},
    {0x200B, "a zero-width space"},
    {0x200C, "a zero-width non-joiner"},
    {0x200D, "a zero-width joiner"},
    {0x200E, "a left-to-right mark"},
    {0x200F, "a right-to-left mark"},
    {0x2028, "a line separator"},
    {0x2029, "a paragraph separator"},
    {0x202A, "a left-to-right embedding"},
    {0x202B, "a right-to-left embedding"},
    {0x202C, "a pop directional formatting"},
    {0x202D, "a left-to-right override"},
    {0x202E, "a right-to-left override"},
    {0x202F, "a narrow no-break space"},
    {0x205F, "a medium mathematical space"},
    {0x2060, "a word joiner"},
    {0x2066, "a left-to-right isolate"},
    {0x2067, "a right-to-left isolate"},
    {0x2068, "a first strong isolate"},
    {0x2069, "a pop directional isolate"},
    {0x3000, "an ideographic space"},
    {0xFEFF, "a byte-order mark"},
};

// How a refusal names a character the user cannot see apart: a control, a format character, a
// space other than the blank, or a combining mark with no letter to mark, by its escape and, for
// those a user meets, its name ("\u202F, a narrow no-break space"); empty for a character that
// shows as itself.
String InvisibleName(const String& alone, char32_t c)
{
    if (ShownName(alone) == alone && !IsCombiningMark(c)) return String();
    const auto named = std::find_if(std::begin(InvisibleNames), std::end(InvisibleNames), [c](const auto& n) { return n.first == c; });
    return CharacterEscape(c) + (named == std::end(InvisibleNames) ? String() : ", " + String(named->second));
}

// The characters of a text that Windows-1252 does not spell, each once, in the order they come, as
// a refusal names them: a letter with the combining marks that follow it ("ř", r + U+030C), a
// character the user cannot see apart by its escape and name.
std::vector<String> CharactersNotInCp1252(const String& text)
{
    std::vector<String> lacking;
    const std::u16string_view units = text.u16();
    const auto codeAt = [&](size_t i, size_t& size) {
        const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        size = pair ? 2 : 1;
        return pair ? 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00) : char32_t(units[i]);
    };
    for (size_t i = 0; i < units.size();) {
        size_t size = 0;
        const char32_t c = codeAt(i, size);
        size_t end = i + size;
        if (IsCharAlpha(units[i]))
            for (size_t mark = 0; end < units.size() && IsCombiningMark(codeAt(end, mark));) end += mark;
        const String character(units.substr(i, end - i));
        const bool alone = end == i + size;
        i = end;
        if (Cp1252ToUtf16(Utf16ToCp1252(character.u16())) == character.u16()) continue;
        const String invisible = alone ? InvisibleName(character, c) : String();
        const String shown = invisible.IsEmpty() ? character : invisible;
        if (std::find(lacking.begin(), lacking.end(), shown) == lacking.end()) lacking.push_back(shown);
    }
    return lacking;
}

// "a, b or c"; "a; b, its name; or c" where a name holds a comma.
String NamedInTurn(const std::vector<String>& names)
{
    const bool commas = std::any_of(names.begin(), names.end(), [](const String& n) { return Pos(", ", n) > 0; });
    String named = names.front();
    for (size_t k = 1; k < names.size(); ++k)
        named += String(k + 1 < names.size() ? (commas ? "; " : ", ") : (commas ? "; or " : " or ")) + names[k];
    return named;
}

}  // namespace

String ModelTextRefusal(const String& caption, const String& text, int length)
{
    const String refused = "The model cannot keep the text of " + caption + ": ";
    const std::vector<String> lacking = CharactersNotInCp1252(text);
    if (!lacking.empty())
        return refused + "a model spells its texts in Windows-1252 only, which has no " + NamedInTurn(lacking) + ". Change the text.";
    if (text.Length() > length)
        return refused + "a model keeps at most " + IntToStr(length) + " characters of it, and the text has " +
               IntToStr(text.Length()) + ". Shorten the text.";
    return String();
}
