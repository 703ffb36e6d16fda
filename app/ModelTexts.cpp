// A model's texts as its dialogs show and take them.
#include "app/ModelTexts.h"

#include <algorithm>
#include <vector>

String ModelTextOfField(const String& field) { return ComposedCp1252Letters(TextOfField(field)); }

namespace {

// The characters of a text that Windows-1252 does not spell, each once, in the order they come.
std::vector<String> CharactersNotInCp1252(const String& text)
{
    std::vector<String> lacking;
    const std::u16string_view units = text.u16();
    for (size_t i = 0; i < units.size(); ++i) {
        const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        const String c(units.substr(i, pair ? 2 : 1));
        i += pair;
        if (Cp1252ToUtf16(Utf16ToCp1252(c.u16())) == c.u16()) continue;
        const String shown = FieldText(c, false);
        if (std::find(lacking.begin(), lacking.end(), shown) == lacking.end()) lacking.push_back(shown);
    }
    return lacking;
}

}  // namespace

String ModelTextRefusal(const String& caption, const String& text, int length)
{
    const String refused = "The model cannot keep the text of " + caption + ": ";
    const std::vector<String> lacking = CharactersNotInCp1252(text);
    if (!lacking.empty()) {
        String named = lacking.front();
        for (size_t k = 1; k < lacking.size(); ++k) named += (k + 1 < lacking.size() ? ", " : " or ") + lacking[k];
        return refused + "a model spells its texts in Windows-1252 only, which has no " + named + ". Change the text.";
    }
    if (text.Length() > length)
        return refused + "a model keeps at most " + IntToStr(length) + " characters of it, and the text has " +
               IntToStr(text.Length()) + ". Shorten the text.";
    return String();
}
