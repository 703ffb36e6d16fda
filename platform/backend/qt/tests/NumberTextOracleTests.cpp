// The program's grammar of number texts beside the toolkit's own reading of numbers in a locale
// (QLocale::toDouble), which draws the same line between a number and a text that is none.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <QLocale>
#include <QString>

#include "platform/rtl/SysFormat.h"

namespace {

TFormatSettings SettingsOf(const QLocale& locale)
{
    TFormatSettings s = TFormatSettings::English();
    s.DecimalSeparator = locale.decimalPoint().at(0).unicode();
    s.ThousandSeparator = locale.groupSeparator().at(0).unicode();
    return s;
}

// Texts of the characters a number text is made of, in the locale and in the other convention.
QString RandomText(std::mt19937& random, const QString& alphabet)
{
    std::uniform_int_distribution<int> length(1, 14), pick(0, static_cast<int>(alphabet.size()) - 1);
    QString text;
    for (int n = length(random); n > 0; --n) text += alphabet.at(pick(random));
    return text;
}

}  // namespace

TEST(NumberTextOracle, TheGrammarDrawsTheToolkitsLineInEveryLocale)
{
    std::mt19937 random(94);
    for (const char* name : {"en_US", "de_DE", "fr_FR", "de_CH"}) {
        const QLocale locale(QString::fromLatin1(name));
        const TFormatSettings settings = SettingsOf(locale);
        // digits weigh most, so that many texts are numbers
        const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789") + locale.decimalPoint() +
                                 locale.groupSeparator() + locale.groupSeparator() + QStringLiteral(".,- +e");
        int numbers = 0;
        for (int i = 0; i < 200000; ++i) {
            const QString text = RandomText(random, alphabet);
            bool ok = false;
            const double expected = locale.toDouble(text, &ok);
            const TNumberReading read = ReadDouble(String(text.toStdU16String()), settings);
            SCOPED_TRACE(std::string(name) + " \"" + text.toStdString() + '"');
            ASSERT_EQ(read.Fit == nfNumber, ok);
            if (ok) {
                ++numbers;
                ASSERT_EQ(read.Value, expected);
            }
        }
        EXPECT_GT(numbers, 10000) << name;
    }
}
