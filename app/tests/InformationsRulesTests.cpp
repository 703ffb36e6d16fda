// The general-information dialog's rules: texts shown with their controls escaped and stored as
// the model keeps them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/InformationsRules.h"

using namespace std::string_literals;

// The fields show each byte a record holds, its controls by their escapes, and store it back as
// it was: the whole of Windows-1252, the five bytes it leaves undefined, NUL and backslashes that
// would begin an escape; the comments keep their line breaks and tabs.
TEST(InformationsRules, TextsAreShownWithTheirControlsEscapedAndStoredBackByteForByte)
{
    // the bytes 0x20 to 0xFF in three texts
    std::string bytes[3];
    for (int b = 0x20; b <= 0xFF; ++b) bytes[(b - 0x20) / 80] += static_cast<char>(b);
    TInformations i;
    i.Titre.AssignBytes(bytes[0]);
    i.Ingenieur.AssignBytes(bytes[1]);
    i.Createur.AssignBytes(bytes[2]);
    i.Barrage.AssignBytes("\x81\x8D\x8F\x90\x9D \\x0A \\\n \x00 \x7F"s);
    i.Compagnie.AssignBytes("C:\\Dams\\x41 \xC9t\xE9 \x80 \x96 \xB3"s);
    i.Adresse.AssignBytes(std::string(80, '\xFF'));
    i.Commentaires.AssignBytes("first line\r\nsecond\tline\r alone\n");
    i.date = 44000;
    const TInformationsFields f = ReadInformations(i);
    EXPECT_EQ(f.Barrage, String("\\u0081\\u008D\\u008F\\u0090\\u009D \\\\x0A \\\\\\x0A \\x00 \\x7F"));
    EXPECT_EQ(f.Compagnie, String(u"C:\\Dams\\x41 Été € – ³"));
    EXPECT_EQ(f.Commentaires, String("first line\r\nsecond\tline\\x0D alone\\x0A"));
    TInformations after;
    ApplyInformations(f, after);
    for (const auto& [text, back] : {std::pair{&i.Titre, &after.Titre}, {&i.Barrage, &after.Barrage},
                                     {&i.Compagnie, &after.Compagnie}, {&i.Adresse, &after.Adresse},
                                     {&i.Ingenieur, &after.Ingenieur}, {&i.Createur, &after.Createur}})
        EXPECT_EQ(back->Bytes(), text->Bytes());
    EXPECT_EQ(after.Commentaires.Bytes(), i.Commentaires.Bytes());
}

// A field's escapes are read and its decomposed letters composed as the record stores them.
TEST(InformationsRules, AFieldIsStoredAsTheModelKeepsIt)
{
    TInformationsFields f;
    f.Titre = String(u"Cafe\u0301 \\x0A");
    f.Commentaires = String(u"Zapora A\r\nZapora B");
    f.date = 45000.75;
    TInformations i;
    ApplyInformations(f, i);
    EXPECT_EQ(i.Titre.Bytes(), std::string("Caf\xE9 \x0A"));
    EXPECT_EQ(i.Commentaires.Bytes(), std::string("Zapora A\r\nZapora B"));
    EXPECT_EQ(i.date, 45000);   // the date part
}

TEST(InformationsRules, UnchangedFieldsGiveTheSameRecord)
{
    TInformations i;
    i.Titre = "Stability review";
    i.Createur = "J. Doe";
    i.date = 44000;
    i.Commentaires = "Usual, flood and seismic cases";
    TInformations after = i;
    ApplyInformations(ReadInformations(i), after);
    EXPECT_EQ(after.Titre, i.Titre);
    EXPECT_EQ(after.Createur, i.Createur);
    EXPECT_EQ(after.Commentaires, i.Commentaires);
    EXPECT_EQ(after.date, i.date);
}
