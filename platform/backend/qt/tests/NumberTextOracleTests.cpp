// The program's grammar of number texts beside the toolkit's own reading of numbers in a locale
// (QLocale::toDouble), which draws the same line between a number and a text that is none.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/rtl/SysFormat.h"

namespace {

// The locale's separators, and its groups of digits as it writes a number of twelve digits: the
// units group, and the group before it.
TFormatSettings SettingsOf(const QLocale& locale)
{
    TFormatSettings s = TFormatSettings::English();
    s.DecimalSeparator = locale.decimalPoint().at(0).unicode();
    s.ThousandSeparator = locale.groupSeparator().at(0).unicode();
    const QStringList groups = locale.toString(123456789012.0, 'f', 0).split(locale.groupSeparator());
    s.UnitsGroup = static_cast<Byte>(groups.last().size());
    s.HigherGroups = static_cast<Byte>(groups.at(groups.size() - 2).size());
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
    for (const char* name : {"en_US", "de_DE", "fr_FR", "de_CH", "en_IN"}) {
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

// India's groups (three digits of units, two above them) as the toolkit's locale reads them: a
// number written grouped so, or not grouped, and texts grouped otherwise that are none.
TEST(NumberTextOracle, IndiasGroupsOfDigitsAreReadAsTheToolkitReadsThem)
{
    const QLocale locale(QStringLiteral("en_IN"));
    const TFormatSettings settings = SettingsOf(locale);
    EXPECT_EQ(settings.UnitsGroup, 3);
    EXPECT_EQ(settings.HigherGroups, 2);
    const char* const texts[] = {"12,34,567.891", "1,234,567.891", "1234567.891", "1,23,45,678", "12,345", "1,234",
                                 "1,00,000", "01,23,456", "-1,23,456", "100,000", "123,45,678", "1,23,456,789",
                                 "1,00", "12,34", "1,2,345", "1,23,45,6789", "1e5", ",5", "5000,5", "12a3", "1-2"};
    for (const char* text : texts) {
        bool ok = false;
        const double expected = locale.toDouble(QString::fromLatin1(text), &ok);
        const TNumberReading read = ReadDouble(String(text), settings);
        EXPECT_EQ(read.Fit == nfNumber, ok) << text;
        if (ok) {
            EXPECT_EQ(read.Value, expected) << text;
        }
    }
    EXPECT_EQ(String(locale.toString(1234567.891, 'f', 3).toStdU16String()), FormatFloat(",0.000", 1234567.891, settings));
}
