// The program's composition of decomposed letters beside the toolkit's canonical composition
// (QString::normalized, form C), which writes a base letter and a combining mark as one letter.
#include <gtest/gtest.h>

#include <vector>

#include <QString>

#include "platform/backend/qt/QtSupport.h"

namespace {

// Whether Windows-1252 spells every character of the text.
bool InCp1252(const String& text)
{
    return Cp1252ToUtf16(Utf16ToCp1252(text.u16())) == text.u16();
}

}  // namespace

// Every character alone, and every Latin letter or sign followed by every combining mark of the
// first block: where either composition gives a text of Windows-1252 alone, both give the same
// one; so a letter of Windows-1252 written decomposed is kept as the letter itself, and no other.
TEST(CompositionOracle, LettersComposeAsTheCanonicalFormWhereWindows1252HasThem)
{
    std::vector<std::u16string> texts;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) texts.emplace_back(1, static_cast<char16_t>(c));
    for (char16_t base = 0x20; base <= 0x24F; ++base)
        for (char16_t mark = 0x300; mark <= 0x36F; ++mark) texts.push_back({base, mark});
    int composed = 0;
    for (const std::u16string& t : texts) {
        const String ours = ComposedCp1252Letters(String(t));
        const QString given(reinterpret_cast<const QChar*>(t.data()), qsizetype(t.size()));
        const String canonical = qtbackend::VS(given.normalized(QString::NormalizationForm_C));
        if (!InCp1252(ours) && !InCp1252(canonical)) continue;
        EXPECT_EQ(ours, canonical) << String(t).ToUtf8();
        if (ours != String(t)) ++composed;
    }
    // the 58 letters of Windows-1252 made of a letter and a mark, the 22 of them with a grave or an
    // acute accent made with the grave or acute tone mark too, and the 6 characters written as one
    // of Windows-1252
    EXPECT_EQ(composed, 58 + 22 + 6);
}
