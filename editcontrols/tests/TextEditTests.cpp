#include <gtest/gtest.h>

#include <cmath>

#include "editcontrols/TextEdit.h"
#include "editcontrols/tests/EditControlsTestSupport.h"

namespace {

// An edit without a window: its text is kept by the control.
struct ExtendEdit : ::testing::Test {
    TExtendEdit Edit{nullptr};
};

struct ParseCase {
    TEditType Style;
    const char* Text;
    double French, English;
};
const ParseCase ParseCases[] = {
    // the locale's decimal separator; the other locale's is dropped like any other character
    {esFloat, "12,5", 12.5, 125},
    {esFloat, "12.5", 125, 12.5},
    {esFloat, ",5", 0.5, 5},
    // thousands separators, blanks (also no-break and narrow no-break), signs and symbols go
    {esFloat, "1 234,5", 1234.5, 12345},
    {esFloat, "1\u00a0234,5", 1234.5, 12345},
    {esFloat, "1\u202f234,5", 1234.5, 12345},
    {esFloat, "1,234.5", 1.2345, 1234.5},
    {esCurrency, "1 234,50 €", 1234.5, 123450},
    {esCurrency, "$1,234.50", 1.2345, 1234.5},
    {esPercentage, "25,000%", 25, 25000},
    // a second separator ends the number; the integer style ends at the first
    {esFloat, "12,5,7", 12.5, 1257},
    {esFloat, "1.2.3", 123, 1.2},
    {esInteger, "12,75", 12, 1275},
    {esInteger, "12.75", 1275, 12},
    // "(" with ")", or a "-" anywhere, make the number negative
    {esFloat, "(12,5)", -12.5, -125},
    {esFloat, "(12.5)", -125, -12.5},
    {esFloat, "12-", -12, -12},
    {esFloat, "1-2", -12, -12},
    {esFloat, "(12", 12, 12},
    // nothing that converts reads as 0
    {esFloat, "", 0, 0},
    {esFloat, "-", 0, 0},
    {esFloat, "abc", 0, 0},
    {esFloat, "()", 0, 0},
};

TEST_F(ExtendEdit, ParseNumberKeepsDigitsAndOneDecimalSeparator)
{
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        for (const ParseCase& c : ParseCases) {
            Edit.SetEditStyle(c.Style);
            SCOPED_TRACE(testing::Message() << (french ? "French " : "English ") << c.Text << " style " << c.Style);
            EXPECT_DOUBLE_EQ(Edit.ParseNumber(c.Text), french ? c.French : c.English);
        }
    }
}

// Writing takes the percent figure, reading gives the fraction; the text shows the figure.
struct PercentCase {
    double Written;
    Integer Decimals;
    const char* French;
    const char* English;
    double Read;
};
const PercentCase PercentCases[] = {
    {25, 3, "25,000%", "25.000%", 0.25},
    {50, 1, "50,0%", "50.0%", 0.5},
    {12.5, 2, "12,50%", "12.50%", 0.125},
    {-3, 0, "-3%", "-3%", -0.03},
    {0.5, 1, "0,5%", "0.5%", 0.005},
};

TEST_F(ExtendEdit, PercentageWritesThePercentFigureAndReadsTheFraction)
{
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        Edit.SetEditStyle(esPercentage);
        for (const PercentCase& c : PercentCases) {
            SCOPED_TRACE(testing::Message() << (french ? "French " : "English ") << c.Written);
            Edit.SetDecimalPlaces(c.Decimals);
            Edit.SetValue(c.Written);
            EXPECT_EQ(Edit.Text(), String(french ? c.French : c.English));
            EXPECT_DOUBLE_EQ(Edit.Value(), c.Read);
        }
    }
}

struct DisplayCase {
    TEditType Style;
    Integer Decimals;
    double Written;
    const char* French;
    const char* English;
};
const DisplayCase DisplayCases[] = {
    {esFloat, 3, 3.14159, "3,142", "3.142"},
    {esFloat, 0, 2.5, "3", "3"},
    {esFloat, 3, 1234567.5, "1234567,500", "1234567.500"},   // no thousands separators
    {esInteger, 0, 12.75, "12", "12"},                        // truncated toward zero
    {esInteger, 0, -12.75, "-12", "-12"},
    {esCurrency, 2, 1234.5, "1 234,50 €", "$1,234.50"},
    {esCurrency, 1, -2, "-2,0 €", "($2.0)"},
};

TEST_F(ExtendEdit, UnfocusedTextFollowsTheStyleAndDecimalPlaces)
{
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        for (const DisplayCase& c : DisplayCases) {
            SCOPED_TRACE(testing::Message() << (french ? "French " : "English ") << c.Written << " style " << c.Style);
            Edit.SetEditStyle(c.Style);
            Edit.SetDecimalPlaces(c.Decimals);
            Edit.SetValue(c.Written);
            EXPECT_EQ(Edit.Text(), String(french ? c.French : c.English));
        }
    }
}

// What the edit writes of a number reads as a number, in every style and either locale; so does
// a number as typed, with its sign and the style's mark in their places, and nothing else ("," the
// locale's decimal separator, "$" the first character of its currency string).
TEST_F(ExtendEdit, ATextReadsAsANumberAsWrittenOrTypedAndNothingElseDoes)
{
    struct Case {
        TEditType Style;
        const char* Text;
        bool Number;
    };
    const Case cases[] = {
        {esFloat, "12,5", true}, {esFloat, "-12,5", true}, {esFloat, "(12,5)", true}, {esFloat, ",5", true},
        {esFloat, "5,", true}, {esFloat, "007", true},
        {esFloat, "", false}, {esFloat, "-", false}, {esFloat, ",", false}, {esFloat, "()", false},
        {esFloat, "12-", false}, {esFloat, "1-2", false}, {esFloat, "--1", false}, {esFloat, "(12", false},
        {esFloat, "12)", false}, {esFloat, "-(12)", false}, {esFloat, "12,5,7", false}, {esFloat, "abc", false},
        {esFloat, "1,5abc", false}, {esFloat, "12%", false}, {esFloat, " 12", false},
        {esInteger, "-12", true}, {esInteger, "12,5", false},
        {esPercentage, "25,5%", true}, {esPercentage, "-25%", true}, {esPercentage, "25", true},
        {esPercentage, "%", false}, {esPercentage, "25%5", false}, {esPercentage, "%25", false},
        {esCurrency, "$12,5", true}, {esCurrency, "12,5$", true}, {esCurrency, "-$12", true}, {esCurrency, "($12)", true},
        {esCurrency, "1$2", false}, {esCurrency, "$", false},
    };
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        for (const DisplayCase& c : DisplayCases) {
            Edit.SetEditStyle(c.Style);
            Edit.SetDecimalPlaces(c.Decimals);
            Edit.SetValue(c.Written);
            EXPECT_TRUE(Edit.ReadsAsNumber(Edit.Text())) << (french ? "French " : "English ") << Edit.Text().ToUtf8();
        }
        for (const Case& c : cases) {
            const String written(c.Text);
            String text;
            for (const char16_t ch : written.u16())
                text += ch == u',' ? String::FromChar(FormatSettings.DecimalSeparator)
                        : ch == u'$' ? Copy(FormatSettings.CurrencyString, 1, 1) : String::FromChar(ch);
            Edit.SetEditStyle(c.Style);
            EXPECT_EQ(Edit.ReadsAsNumber(text), c.Number) << (french ? "French " : "English ") << c.Text << " style " << c.Style;
        }
    }
}

// A value too small or too large for the fixed notation of 15 digits is still written in digits:
// an exponent's digits and sign would be read into the number ("1E-5" as -15).
TEST_F(ExtendEdit, TinyAndHugeValuesReadBackAsWritten)
{
    struct Case { TEditType Style; Integer Decimals; double Written, Read; const char *French, *English; };
    const Case cases[] = {
        {esFloat, 9, 0.00001, 0.00001, "0,000010000", "0.000010000"},
        {esFloat, 9, -0.00005, -0.00005, "-0,000050000", "-0.000050000"},
        {esFloat, 3, 0.00001, 0, "0,000", "0.000"},
        {esFloat, 3, 5.551115123125783e-17, 0, "0,000", "0.000"},
        {esFloat, 1, 1e20, 1e20, "100000000000000000000,0", "100000000000000000000.0"},
        {esFloat, 0, -2.5e16, -2.5e16, "-25000000000000000", "-25000000000000000"},
        {esInteger, 0, 1e20, 1e20, "100000000000000000000", "100000000000000000000"},
        {esPercentage, 5, 0.00005, 0.0000005, "0,00005%", "0.00005%"},
    };
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (french ? "French " : "English ") << c.Written << " style " << c.Style);
            Edit.SetEditStyle(c.Style);
            Edit.SetDecimalPlaces(c.Decimals);
            Edit.SetValue(c.Written);
            EXPECT_EQ(Edit.Text(), String(french ? c.French : c.English));
            EXPECT_DOUBLE_EQ(Edit.Value(), c.Read);
        }
    }
}

TEST_F(ExtendEdit, GeneralStyleKeepsItsTextAndReadsZero)
{
    Edit.SetText("12 apples");
    Edit.SetValue(5);
    EXPECT_EQ(Edit.Text(), String("12 apples"));
    EXPECT_EQ(Edit.Value(), 0);
    Edit.Range().SetMaxValue(-200);   // out of range, but the general style is never flagged by colour
    Edit.Alert().SetActive(true);
    Edit.Alert().SetColor(clRed);
    EXPECT_EQ(Edit.Color(), clWindow);
}

TEST_F(ExtendEdit, RangeFlagsColoursOrForcesTheNumber)
{
    TSettingsScope scope(TFormatSettings::French());
    Edit.SetEditStyle(esFloat);
    Edit.SetDecimalPlaces(3);
    Edit.Range().SetMinValue(1);
    Edit.Range().SetMaxValue(10);
    Edit.Range().SetColor(clYellow);
    Edit.SetValue(50);
    EXPECT_EQ(Edit.Text(), String("50,000"));
    EXPECT_TRUE(Edit.OORError());
    EXPECT_EQ(Edit.Color(), clYellow);   // the alert is off
    Edit.Alert().SetColor(clRed);
    Edit.Alert().SetActive(true);
    EXPECT_EQ(Edit.Color(), clRed);
    Edit.SetValue(5);
    EXPECT_FALSE(Edit.OORError());
    EXPECT_EQ(Edit.Color(), clYellow);

    Edit.Range().SetEnforce(true);
    Edit.SetValue(50);
    EXPECT_EQ(Edit.Text(), String("10,000"));
    EXPECT_DOUBLE_EQ(Edit.Value(), 10);
    EXPECT_FALSE(Edit.OORError());
    Edit.SetValue(-3);
    EXPECT_DOUBLE_EQ(Edit.Value(), 1);
    Edit.SetValue(std::nan(""));   // reads as 0, forced up to the minimum
    EXPECT_DOUBLE_EQ(Edit.Value(), 1);
}

// A forced percentage takes the bound as its fraction: the text shows its percent figure.
TEST_F(ExtendEdit, ForcedPercentageReadsTheBound)
{
    Edit.SetEditStyle(esPercentage);
    Edit.Range().SetMinValue(0);
    Edit.Range().SetMaxValue(1);
    Edit.Range().SetEnforce(true);
    Edit.SetValue(150);
    EXPECT_DOUBLE_EQ(Edit.Value(), 1);
    EXPECT_EQ(Edit.Text(), String("100%"));
    Edit.SetValue(-20);
    EXPECT_DOUBLE_EQ(Edit.Value(), 0);
    EXPECT_FALSE(Edit.OORError());
}

// A range the style has no text for: the bound is written once, shown as the style shows it, and
// the number is flagged out of the range.
TEST_F(ExtendEdit, AnEnforcedRangeNoTextOfTheStyleHoldsLeavesTheBoundFlagged)
{
    struct Case {
        TEditType Style;
        double Min, Max, Written;
        const char* Text;
    };
    const Case cases[] = {
        {esInteger, 0.5, 0.7, 3, "0"},     // 0.7 written, shown whole
        {esInteger, 0.5, 0.7, -3, "0"},    // 0.5
        {esFloat, 0.30000000000000004, 1, 0, "0"},   // 15 digits write 0.3, below the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Style << " " << c.Min << ".." << c.Max << " " << c.Written);
        TExtendEdit edit(nullptr);
        edit.SetEditStyle(c.Style);
        edit.Range().SetMaxValue(c.Max);
        edit.Range().SetMinValue(c.Min);
        edit.Range().SetEnforce(true);
        edit.SetValue(c.Written);
        EXPECT_EQ(edit.Text(), String(c.Text));
        EXPECT_TRUE(edit.OORError());
    }
}

TEST_F(ExtendEdit, MaximumBelowMinimumPullsTheMinimumDown)
{
    Edit.Range().SetMinValue(200);
    EXPECT_EQ(Edit.Range().MinValue(), 100);
    EXPECT_EQ(Edit.Range().MaxValue(), 100);
    Edit.Range().SetMaxValue(50);
    EXPECT_EQ(Edit.Range().MinValue(), 50);
    TRangeData copy;
    copy.Assign(&Edit.Range());
    EXPECT_EQ(copy.MinValue(), 50);
    EXPECT_EQ(copy.MaxValue(), 50);
}

}  // namespace
