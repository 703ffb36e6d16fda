#include <gtest/gtest.h>

#include <cmath>

#include "editcontrols/TextEdit.h"
#include "editcontrols/tests/EditControlsTestSupport.h"

namespace {

// An edit without a window: its text is kept by the control.
struct ExtendEdit : ::testing::Test {
    TExtendEdit Edit{nullptr};
};

constexpr double None = NAN;   // the text holds no number

struct ReadCase {
    TEditType Style;
    const char* Text;
    double French, English;
};
const ReadCase ReadCases[] = {
    // the locale's decimal separator; the other locale's belongs to no number
    {esFloat, "12,5", 12.5, None},
    {esFloat, "12.5", None, 12.5},
    {esFloat, ",5", 0.5, None},
    {esFloat, "5,", 5, None},
    // thousands separators in groups of three, the spaces that group them where the separator is one
    {esFloat, "1 234,5", 1234.5, None},
    {esFloat, "1\u00a0234,5", 1234.5, None},
    {esFloat, "1\u202f234,5", 1234.5, None},
    {esFloat, "1,234.5", None, 1234.5},
    {esFloat, "12 34,5", None, None},
    {esFloat, "1,5", 1.5, None},
    {esFloat, "12,34,567", None, None},
    // but the texts the edit writes of its numbers read as them (two decimals)
    {esCurrency, "1 234,50 \u20ac", 1234.5, None},
    {esCurrency, "-2,00 \u20ac", -2, None},
    {esCurrency, "$1,234.50", None, 1234.5},
    {esCurrency, "($2.00)", None, -2},
    {esPercentage, "25,00%", 25, None},
    {esPercentage, "2,500.00%", None, 2500},
    // a second separator, a sign out of its place
    {esFloat, "12,5,7", None, None},
    {esFloat, "1.2.3", None, None},
    {esFloat, "(12,5)", -12.5, None},
    {esFloat, "(12.5)", None, -12.5},
    {esFloat, "12-", None, None},
    {esFloat, "1-2", None, None},
    {esFloat, "(12", None, None},
    // nothing that is a number is never read as 0; an exponent is read
    {esFloat, "", None, None},
    {esFloat, "-", None, None},
    {esFloat, "abc", None, None},
    {esFloat, "()", None, None},
    {esFloat, "1E5", 100000, 100000},
    {esInteger, "1e5", 100000, 100000},
    {esFloat, "1,5e-1", 0.15, None},
    {esFloat, "1.5e-1", None, 0.15},
};

// The one reading of the edit's texts gives the value, the check on leaving and at OK, and what
// the text shows while focused or not.
TEST_F(ExtendEdit, ReadNumberTakesTheLocalesNotationAndTheTextsTheEditWrites)
{
    for (const bool french : {true, false}) {
        TSettingsScope scope(french ? TFormatSettings::French() : TFormatSettings::English());
        Edit.SetDecimalPlaces(2);
        for (const ReadCase& c : ReadCases) {
            Edit.SetEditStyle(c.Style);
            SCOPED_TRACE(testing::Message() << (french ? "French " : "English ") << c.Text << " style " << c.Style);
            const double expected = french ? c.French : c.English;
            const TNumberReading read = Edit.ReadNumber(c.Text);
            EXPECT_EQ(read.Fit, std::isnan(expected) ? nfNoNumber : nfNumber);
            if (!std::isnan(expected)) {
                EXPECT_DOUBLE_EQ(read.Value, expected);
            }
            Edit.SetText(c.Text);
            EXPECT_EQ(std::isnan(Edit.Value()), std::isnan(expected));
            EXPECT_EQ(Edit.RangeViolation().has_value(), std::isnan(expected));
        }
        // The integer style reads a number written with decimals as the number it is, which it
        // does not hold: no value, and the decimals refused.
        Edit.SetEditStyle(esInteger);
        Edit.SetText(french ? "12,75" : "12.75");
        EXPECT_EQ(Edit.ReadNumber(Edit.Text()).Value, 12.75);
        EXPECT_TRUE(std::isnan(Edit.Value()));
        ASSERT_TRUE(Edit.RangeViolation());
        EXPECT_EQ(Edit.RangeViolation()->Decimals, 0);
    }
}

// A number beyond the doubles is too large (or too small) for the edit: refused on leaving and at
// OK as such, never read as 0 or as infinite, and left as typed.
TEST_F(ExtendEdit, ANumberBeyondTheDoublesIsTooLargeForTheEdit)
{
    const TSettingsScope scope(TFormatSettings::French());
    const String nines = StringOfChar(u'9', 400);
    struct Case {
        TEditType Style;
        String Text;
        TNumberFit Fit;
        double Value;
    };
    const Case cases[] = {
        {esFloat, nines, nfTooLarge, INFINITY},
        {esFloat, "-" + nines, nfTooLarge, -INFINITY},
        {esFloat, "(" + nines + ")", nfTooLarge, -INFINITY},
        {esFloat, nines + "," + nines, nfTooLarge, INFINITY},
        {esInteger, nines, nfTooLarge, INFINITY},
        {esPercentage, nines + "%", nfTooLarge, INFINITY},
        {esFloat, StringOfChar(u'9', 309), nfTooLarge, INFINITY},
        {esFloat, StringOfChar(u'9', 308), nfNumber, 1e308},
        {esFloat, "0," + StringOfChar(u'0', 400) + "1", nfTooSmall, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text.Length() << " characters, style " << c.Style);
        Edit.SetEditStyle(c.Style);
        const TNumberReading read = Edit.ReadNumber(c.Text);
        EXPECT_EQ(read.Fit, c.Fit);
        EXPECT_EQ(read.Value, c.Value);
        Edit.SetText(c.Text);
        Edit.RangeCheck();
        EXPECT_EQ(Edit.Text(), c.Text);
        const std::optional<TRangeViolation> v = Edit.RangeViolation();
        EXPECT_EQ(v.has_value(), c.Fit != nfNumber);
        if (v) {
            EXPECT_EQ(v->Fit, c.Fit);
            EXPECT_TRUE(std::isnan(Edit.Value()));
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
        {esFloat, "1,5abc", false}, {esFloat, "12%", false}, {esFloat, " 12 ", true}, {esFloat, "1e5", true},
        {esFloat, "1e5,5", false}, {esInteger, "-12", true}, {esInteger, "12,5", true},   // a number with decimals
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
            EXPECT_EQ(Edit.ReadNumber(Edit.Text()).Fit, nfNumber) << (french ? "French " : "English ") << Edit.Text().ToUtf8();
        }
        for (const Case& c : cases) {
            const String written(c.Text);
            String text;
            for (const char16_t ch : written.u16())
                text += ch == u',' ? String::FromChar(FormatSettings.DecimalSeparator)
                        : ch == u'$' ? Copy(FormatSettings.CurrencyString, 1, 1) : String::FromChar(ch);
            Edit.SetEditStyle(c.Style);
            EXPECT_EQ(Edit.ReadNumber(text).Fit == nfNumber, c.Number) << (french ? "French " : "English ") << c.Text << " style " << c.Style;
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
    Edit.SetValue(std::nan(""));   // a text that holds no number: never read as 0 or forced to a bound
    EXPECT_TRUE(std::isnan(Edit.Value()));
    EXPECT_TRUE(Edit.OORError());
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
