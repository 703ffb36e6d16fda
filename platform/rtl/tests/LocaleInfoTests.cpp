/*
 * Checks that locale queries are answered from the global FormatSettings, in the string form and
 * in the buffer form. Tests that depend on particular settings assign them first, and the fixture
 * restores the saved ones afterwards, so no test sees another's changes. The measure, week and
 * language answers are instead compared with what the process locale implies.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/rtl/LocaleInfo.h"

namespace {

// The locale facts follow the program's settings; each test sets them and puts them back.
class LocaleInfo : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings = Saved; }
    // Copied when the fixture is built, before the test body changes the global; TearDown runs
    // even when an assertion has ended the body early.
    TFormatSettings Saved = FormatSettings;
};

// One selector with the answer expected under the French and under the English settings.
struct Case {
    LCTYPE Type;
    const char* French;
    const char* English;
};

TEST_F(LocaleInfo, FactsComeFromTheSettings)
{
    // Names are numbered from their first selector: SMONTHNAME1 + 1 is the second month, SDAYNAME1
    // + 6 the seventh day. Numeric facts come back as text too.
    const Case cases[] = {
        {LOCALE_SDECIMAL, ",", "."},
        {LOCALE_STHOUSAND, " ", ","},
        {LOCALE_SMONDECIMALSEP, ",", "."},
        {LOCALE_SGROUPING, "3;0", "3;0"},
        {LOCALE_SLIST, ";", ","},
        {LOCALE_SCURRENCY, "€", "$"},
        {LOCALE_ICURRDIGITS, "2", "2"},
        {LOCALE_ICURRENCY, "3", "0"},
        {LOCALE_INEGCURR, "8", "0"},
        {LOCALE_SDATE, "/", "/"},
        {LOCALE_STIME, ":", ":"},
        {LOCALE_SSHORTDATE, "dd/MM/yyyy", "M/d/yyyy"},
        {LOCALE_SLONGDATE, "dddd d MMMM yyyy", "dddd, MMMM d, yyyy"},
        {LOCALE_STIMEFORMAT, "HH:mm:ss", "h:mm:ss tt"},
        {LOCALE_IDATE, "1", "0"},
        {LOCALE_ITIME, "1", "0"},
        {LOCALE_S1159, "", "AM"},
        {LOCALE_S2359, "", "PM"},
        {LOCALE_SMONTHNAME1 + 1, "février", "February"},
        {LOCALE_SABBREVMONTHNAME1 + 11, "déc.", "Dec"},
        {LOCALE_SDAYNAME1, "lundi", "Monday"},          // the platform's weeks start on Monday
        {LOCALE_SDAYNAME1 + 6, "dimanche", "Sunday"},
        {LOCALE_SABBREVDAYNAME1 + 2, "mer.", "Wed"},
        {LOCALE_SNEGATIVESIGN, "-", "-"},
        {LOCALE_ICALENDARTYPE, "1", "1"},
        {LOCALE_INEGNUMBER, "1", "1"},
        {LOCALE_IDIGITS, "2", "2"},
        {LOCALE_ILZERO, "1", "1"},
        {LOCALE_IDEFAULTANSICODEPAGE, "1252", "1252"},
    };
    // English comes last, so those settings are still in force for the grouping check after the
    // loop.
    for (bool french : {true, false}) {
        FormatSettings = french ? TFormatSettings::French() : TFormatSettings::English();
        for (const Case& c : cases)
            EXPECT_EQ(GetLocaleStr(GetThreadLocale(), c.Type, "?"), String(french ? c.French : c.English))
                << std::hex << c.Type << (french ? " French" : " English");
    }
    // India groups the units by three and the digits above them by two: 12,34,567.
    FormatSettings.HigherGroups = 2;
    // Without higher groups the same query gave "3;0"; the extra size goes between the first group
    // and the closing zero.
    EXPECT_EQ(GetLocaleStr(GetThreadLocale(), LOCALE_SGROUPING, "?"), String("3;2;0"));
}

TEST_F(LocaleInfo, PatternsTakeTheSeparatorsAndTheClock)
{
    FormatSettings = TFormatSettings::English();
    // In a pattern "/" and ":" stand for the separators set here, so "dd/mm/yyyy" becomes
    // "dd.MM.yyyy".
    FormatSettings.DateSeparator = u'.';
    FormatSettings.TimeSeparator = u'h';
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    // Here "nn" is the minutes and turns into "mm", the hours become "HH" because the pattern has
    // no AM/PM mark, and each colon becomes the letter h: "HH", h, "mm", h, "ss".
    FormatSettings.LongTimeFormat = "hh:nn:ss";
    // Literal text changes its quotes from double to single.
    FormatSettings.LongDateFormat = "d \"de\" mmmm yyyy";
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, ""), "dd.MM.yyyy");
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, ""), "HHhmmhss");
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, ""), "d 'de' MMMM yyyy");
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_ITIME, ""), "1");
    FormatSettings.ShortDateFormat = "yyyy/mm/dd";
    // The date order is read off the short pattern: 2 for year first, where the table above has 1
    // for day first and 0 for month first.
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_IDATE, ""), "2");
}

TEST_F(LocaleInfo, MeasuresAndWeeksComeFromTheProcessLocale)
{
    // the tests run in the C locale (metric, weeks from Sunday, no language named) and in de_DE
    // (weeks from Monday)
    const bool german = std::string(std::setlocale(LC_TIME, nullptr)).starts_with("de_DE");
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, ""), "0");
    // Days count from Monday as 0, which makes Sunday 6.
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, ""), german ? "0" : "6");
    const String week = GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_IFIRSTWEEKOFYEAR, "");
    // The week rule depends on the locale data, so any of the three defined values will do.
    EXPECT_TRUE(week == "0" || week == "1" || week == "2") << week.ToUtf8();
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE, "none"), String(german ? "German (Germany)" : "none"));
}

TEST_F(LocaleInfo, BufferFormCountsTheTerminatingZero)
{
    FormatSettings = TFormatSettings::French();
    // A size of 0 asks for the length needed: "dd/MM/yyyy" has ten characters, and the zero makes
    // eleven.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);
    char16_t small[10];
    // Ten places hold the characters but not the zero, so the call fails with 0 instead of cutting
    // the text short.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, 10), 0);
    char16_t buffer[11];
    // The flag is combined with the selector and must not keep the fact from being found.
    ASSERT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE | LOCALE_NOUSEROVERRIDE, buffer, 11), 11);
    EXPECT_EQ(std::u16string(buffer), u"dd/MM/yyyy");
    // a selector without a fact
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buffer, 11), 0);
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, 0x7777, "none"), "none");
}

}  // namespace
