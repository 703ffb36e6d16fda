#include <gtest/gtest.h>

#include <cmath>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/tests/EditControlsTestSupport.h"
#include "platform/rtl/Exceptions.h"

namespace {

const TFormatSettings English = TFormatSettings::English();   // "." decimals, "," thousands
const TFormatSettings French = TFormatSettings::French();     // "," decimals, " " thousands

// The edit reads the locale's grammar: thousands separators only in groups of three, its decimal
// separator, an exponent; an empty text is the 0 the edit writes so.
TEST(EcNumberRules, ReadingTakesTheLocalesGrammar)
{
    struct Case { const char* S; double English, French; };   // NaN: no number
    const Case cases[] = {
        {"  1,234.5  ", 1234.5, NAN},
        {"1 234,5", NAN, 1234.5},
        {"1\u00a0234,5", NAN, 1234.5},
        {"1\u202f234,5", NAN, 1234.5},
        {"1.5", 1.5, NAN},
        {"1,5", NAN, 1.5},
        {"-3,25", NAN, -3.25},
        {"+7", 7, 7},
        {"12 m", NAN, NAN},
        {"1,5E3", NAN, 1500},
        {"1.5E3", 1500, NAN},
        {"", 0, 0},
        {"   ", 0, 0},
        {"abc", NAN, NAN},
        {"-", NAN, NAN},
    };
    for (const Case& c : cases) {
        for (const auto& [settings, expected] : {std::pair{&English, c.English}, std::pair{&French, c.French}}) {
            const TNumberReading read = TEcNumberRules(*settings).Reading(c.S);
            EXPECT_EQ(read.Fit, std::isnan(expected) ? nfNoNumber : nfNumber) << c.S;
            if (!std::isnan(expected)) {
                EXPECT_EQ(read.Value, expected) << c.S;
            }
        }
    }
}

TEST(EcNumberRules, TextValueReadsTheEditsOwnTextsExponentAndAll)
{
    const TEcNumberRules french(French), english(English);
    // the double nearest the text
    EXPECT_EQ(french.TextValue("1 234,568"), 1234.568);
    EXPECT_EQ(french.TextValue(""), 0.0);
    EXPECT_EQ(english.TextValue("-1,234.5"), -1234.5);
    EXPECT_EQ(french.TextValue("1,5E25"), 1.5e25);
    EXPECT_EQ(english.TextValue("-1.5E25"), -1.5e25);
    for (const char* text : {"1E", "1-2", "E5"}) EXPECT_THROW(french.TextValue(text), EConvertError) << text;
}

// Beyond 18 digits the format writes an exponent; reading, leaving, regrouping and the calculator
// take the number as written, where dropping the letter would read 1E20 as 120.
TEST(EcNumberRules, AValueBeyondTheDigitsOfTheFormatReadsBackFromItsText)
{
    for (const TFormatSettings* settings : {&English, &French}) {
        TEcNumberRules rules(*settings);
        rules.MinValue = -1e100L;
        rules.MaxValue = 1e100L;
        rules.DecimalPlaces = 3;
        rules.DisplayFormat = ",0.###";
        for (const Extended value : {1e20L, -1.5e25L, 1e100L}) {
            const String text = rules.EditText(value);
            SCOPED_TRACE(text.ToUtf8());
            EXPECT_GT(Pos("E", text), 0);
            EXPECT_DOUBLE_EQ(static_cast<double>(rules.ReadValue(text)), static_cast<double>(value));
            EXPECT_DOUBLE_EQ(static_cast<double>(rules.ExitValue(text, true)), static_cast<double>(value));
            EXPECT_EQ(rules.RegroupedText(text, false), text);
        }
    }
}

TEST(EcNumberRules, LimitValueAppliesTheThreeRangeCases)
{
    struct Case { Extended Min, Max, X, Expected; };
    const Case cases[] = {
        // both bounds 0: no range, negatives included
        {0, 0, -7, -7}, {0, 0, 1e100L, 1e100L},
        // Min < Max: both bounds, each one inside
        {1, 10, 0.5L, 1}, {1, 10, 10.5L, 10}, {1, 10, 5, 5}, {1, 10, 1, 1}, {1, 10, 10, 10},
        {-0.0001L, 10, 12, 10}, {-0.0001L, 10, -5, -0.0001L}, {-89.999L, 89.999L, -90, -89.999L},
        // Min > Max with Max 0: the lower bound alone
        {5, 0, 3, 5}, {5, 0, 1000, 1000}, {0.001L, 0, -2, 0.001L},
        // Min > Max with Min 0: the upper bound alone
        {0, -5, -2, -5}, {0, -5, -10, -10},
        // Min > Max, neither 0: no range
        {3, -2, 7, 7}, {3, -2, -9, -9},
    };
    for (const Case& c : cases) {
        for (const TFormatSettings* settings : {&English, &French}) {
            TEcNumberRules rules(*settings);
            rules.MinValue = c.Min;
            rules.MaxValue = c.Max;
            const Extended expected = c.Expected == c.Min || c.Expected == c.Max ? static_cast<double>(c.Expected) : c.Expected;
            EXPECT_EQ(rules.LimitValue(c.X, false), expected) << c.Min << ".." << c.Max << ": " << c.X;
        }
    }
}

// A typed text is out of the range by the bounds LimitValue keeps, after rounding; the bounds are
// written as the program writes numbers, a missing one left empty.
TEST(EcNumberRules, AViolationIsATypedTextOutsideTheBoundsTheRangeKeeps)
{
    const TSettingsScope scope(TFormatSettings::French());
    struct Case { Extended Min, Max; const char* Text; const char* Lowest; const char* Highest; };
    const Case cases[] = {
        {1, 10, "12", "1", "10"}, {1, 10, "0,5", "1", "10"}, {-89.999L, 89.999L, "-90", "-89,999", "89,999"},
        {0.001L, 0, "-2", "0,001", ""},   // the lower bound alone
        {0, -5, "-2", "", "-5"},          // the upper bound alone
        {1, 10, "1-2", "1", "10"},        // no number
    };
    for (const Case& c : cases) {
        TEcNumberRules rules(FormatSettings);
        rules.MinValue = c.Min;
        rules.MaxValue = c.Max;
        const std::optional<TRangeViolation> v = rules.Violation(c.Text);
        ASSERT_TRUE(v) << c.Text;
        EXPECT_EQ(v->Typed, String(c.Text));
        EXPECT_EQ(v->Lowest, String(c.Lowest)) << c.Text;
        EXPECT_EQ(v->Highest, String(c.Highest)) << c.Text;
    }
    TEcNumberRules rules(FormatSettings);
    for (const char* within : {"1", "10", "1000", "-7"}) EXPECT_FALSE(rules.Violation(within)) << within;   // no range
    rules.MinValue = 1;
    rules.MaxValue = 10;
    EXPECT_FALSE(rules.Violation("10"));
    rules.DecimalPlaces = 1;
    rules.DecimalPlaceRound = true;
    EXPECT_FALSE(rules.Violation("10,0"));
    // a decimal the edit does not take is refused, never rounded away
    const std::optional<TRangeViolation> v = rules.Violation("10,04");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Decimals, 1);
}

// With or without a range, a text that is no number as it stands is refused, never read as the
// digits it holds; the edit's own texts, grouped, with an exponent or empty (its 0), are numbers.
TEST(EcNumberRules, ATextThatIsNoNumberAsItStandsIsAViolationWithOrWithoutARange)
{
    const TSettingsScope scope(TFormatSettings::French());
    for (const bool ranged : {false, true}) {
        TEcNumberRules rules(FormatSettings);
        rules.MinValue = ranged ? -10000 : 0;
        rules.MaxValue = ranged ? 10000 : 0;
        for (const char* text : {"abc", "1-2", "12-", "12 m", "1,5x"}) {
            const std::optional<TRangeViolation> v = rules.Violation(text);
            ASSERT_TRUE(v) << text;
            EXPECT_EQ(v->Typed, String(text));
            EXPECT_EQ(v->Lowest, String(ranged ? "-10000" : "")) << text;
        }
        for (const char* text : {"1 234,5", "-7", "1E2", ""}) EXPECT_FALSE(rules.Violation(text)) << text;
    }
}

// The one reading gives the value, the check on leaving and at OK: a number beyond the doubles the
// program keeps its numbers in is too large (too small) for the edit, never read as infinite, as
// 0 or as the least value; its text is no value and reads as none.
TEST(EcNumberRules, ANumberBeyondTheDoublesIsTooLargeForTheEdit)
{
    const TSettingsScope scope(TFormatSettings::French());
    const String nines = StringOfChar(u'9', 400);
    String groupedNines = "1 000 000 000";   // 409 digits in groups of three
    for (int i = 0; i < 133; ++i) groupedNines += " 999";
    struct Case {
        String Text;
        TNumberFit Fit;
        double Value;
    };
    const Case cases[] = {
        {nines, nfTooLarge, INFINITY},
        {"-" + nines, nfTooLarge, -INFINITY},
        {"1E400", nfTooLarge, INFINITY},
        {"1E999", nfTooLarge, INFINITY},
        {"-1e99999", nfTooLarge, -INFINITY},
        {groupedNines, nfTooLarge, INFINITY},
        {"1 000 000 000 " + nines, nfNoNumber, NAN},
        {"1E-400", nfTooSmall, 0},
        {StringOfChar(u'9', 308), nfNumber, 1e308},
        {"1,5E300", nfNumber, 1.5e300},
        {"1,5 m", nfNoNumber, NAN},
    };
    for (const bool ranged : {false, true}) {
        TEcNumberRules rules(FormatSettings);
        rules.MinValue = ranged ? -1e300L : 0;
        rules.MaxValue = ranged ? 1e300L : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << Copy(c.Text, 1, 20).ToUtf8() << " (" << c.Text.Length() << " characters)");
            const TNumberReading read = rules.Reading(c.Text);
            EXPECT_EQ(read.Fit, c.Fit);
            if (c.Fit != nfNoNumber) {
                EXPECT_EQ(read.Value, c.Value);
            }
            const std::optional<TRangeViolation> v = rules.Violation(c.Text);
            const bool outside = ranged && std::fabs(c.Value) > 1e300;
            EXPECT_EQ(v.has_value(), c.Fit != nfNumber || outside);
            if (v) {
                const bool beyond = c.Fit == nfTooSmall || (c.Fit == nfTooLarge && !ranged);
                EXPECT_EQ(v->Fit, beyond || c.Fit == nfNoNumber ? c.Fit : nfNumber);
            }
            if (c.Fit != nfNumber) {
                EXPECT_THROW(rules.TextValue(c.Text), EConvertError);
                EXPECT_EQ(rules.ReadValue(c.Text), rules.MinValue);
            }
        }
    }
}

TEST(EcNumberRules, DecimalPlaceRoundTakesHalvesAwayFromZeroWithItsBias)
{
    struct Case { Cardinal Places; Extended X, Expected; };
    const Case cases[] = {
        {2, 2.345L, 2.35L}, {2, -2.345L, -2.35L},
        {2, 2.34499999995L, 2.35L},   // within the 0.00000001 bias: up
        {2, 2.3449999995L, 2.34L},    // beyond it: down
        {2, 2.344L, 2.34L}, {2, 0, 0},
        {0, 2.5L, 3}, {0, -2.5L, -3}, {0, 2.4L, 2},
        {3, 1234.56789L, 1234.568L},
    };
    for (const Case& c : cases) {
        for (const TFormatSettings* settings : {&English, &French}) {
            TEcNumberRules rules(*settings);
            rules.DecimalPlaces = c.Places;
            EXPECT_EQ(rules.LimitValue(c.X, false), c.X);   // no rounding unless asked
            rules.DecimalPlaceRound = true;
            // exact within the precision of the power of ten
            EXPECT_NEAR(static_cast<double>(rules.LimitValue(c.X, false)), static_cast<double>(c.Expected), 1e-12)
                << c.X << " to " << c.Places << " decimals";
        }
    }
}

TEST(EcNumberRules, LimitValueRaisesTheRangeMessageWithTheDecimalPlaces)
{
    for (const auto& [settings, message] :
         {std::pair{English, "Value must be between 0.000 and 10.000"},
          std::pair{French, "Value must be between 0,000 and 10,000"}}) {
        TEcNumberRules rules(settings);
        rules.MaxValue = 10;
        rules.DecimalPlaces = 3;
        try {
            rules.LimitValue(12, true);
            ADD_FAILURE() << "no range error";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), String(message));
        }
        EXPECT_EQ(rules.LimitValue(10, true), 10.0L);
        rules.DecimalPlaceRound = true;   // rounding alone is no range error
        EXPECT_NEAR(static_cast<double>(rules.LimitValue(2.3456L, true)), 2.346, 1e-12);
    }
}

TEST(EcNumberRules, EditFormatShowsTheDecimalPlaces)
{
    struct Case { Cardinal Places; bool AlwaysShown; const char* Format; };
    const Case cases[] = {
        {0, false, "0"}, {0, true, "0"}, {2, false, ",0.##"}, {7, false, ",0.#######"}, {3, true, ",0.000"},
    };
    for (const Case& c : cases) {
        for (const TFormatSettings* settings : {&English, &French}) {   // format strings take "." and ","
            TEcNumberRules rules(*settings);
            rules.DecimalPlaces = c.Places;
            rules.DecimalPlacesAlwaysShown = c.AlwaysShown;
            EXPECT_EQ(rules.EditFormat(), String(c.Format)) << c.Places;
        }
    }
}

// The edit texts below are those of an edit grouping its digits while they are typed; one that
// does not writes them ungrouped.
TEST(EcNumberRules, EditAndDisplayTextsRoundAwayFromZeroAndShowZeroApart)
{
    struct Case {
        Cardinal Places; const char* DisplayFormat; bool ZeroEmpty; Extended Value;
        const char *EditEnglish, *DisplayEnglish, *EditFrench, *DisplayFrench;
    };
    const Case cases[] = {
        {3, ",0.###", true, 1234.56789L, "1,234.568", "1,234.568", "1 234,568", "1 234,568"},
        {2, ",0.##", true, 0.125L, "0.13", "0.13", "0,13", "0,13"},
        {0, "0", true, -2.5L, "-3", "-3", "-3", "-3"},
        {2, ",0.##", true, -1234567.5L, "-1,234,567.5", "-1,234,567.5", "-1 234 567,5", "-1 234 567,5"},
        {8, ",0.###", true, 0.123456789L, "0.12345679", "0.123", "0,12345679", "0,123"},
        // zero: an empty window text, while the unfocused edit shows "0"
        {2, ",0.##", true, 0, "", "0", "", "0"},
        {2, ",0.##", false, 0, "0", "0", "0", "0"},
        // no display format: general format with 15 digits
        {2, "", true, 1234.5L, "1,234.5", "1234.5", "1 234,5", "1234,5"},
    };
    for (const Case& c : cases) {
        for (bool french : {false, true}) {
            TEcNumberRules rules(french ? French : English);
            rules.DecimalPlaces = c.Places;
            rules.DisplayFormat = c.DisplayFormat;
            rules.ZeroEmpty = c.ZeroEmpty;
            const String edit = french ? c.EditFrench : c.EditEnglish;
            EXPECT_EQ(rules.EditText(c.Value), rules.Ungrouped(edit)) << c.Value;
            rules.FormatOnEditing = true;
            EXPECT_EQ(rules.EditText(c.Value), edit) << c.Value;
            EXPECT_EQ(rules.DisplayText(c.Value), String(french ? c.DisplayFrench : c.DisplayEnglish)) << c.Value;
        }
    }
}

TEST(EcNumberRules, ValueReadBackHasTheEditTextsDecimals)
{
    TEcNumberRules rules(French);
    rules.DecimalPlaces = 3;
    rules.DisplayFormat = ",0.###";
    EXPECT_EQ(rules.TextValue(rules.EditText(1234.56789L)), 1234.568);
    rules.MinValue = 1;
    rules.MaxValue = 10;
    EXPECT_EQ(rules.LimitValue(rules.TextValue(rules.EditText(0)), false), 1.0L);   // empty text reads 0
}

TEST(EcNumberRules, ReadingNeverRaisesWhileLeavingMayRaiseTheRange)
{
    TEcNumberRules rules(French);
    rules.MinValue = -0.0001L;
    rules.MaxValue = 10;
    rules.DecimalPlaces = 4;
    const Extended lowest = static_cast<double>(-0.0001L);   // the bound as the program keeps numbers
    EXPECT_EQ(rules.ReadValue("-5"), lowest);     // typed below the range, read at its bound
    EXPECT_EQ(rules.ReadValue("12"), 10.0L);
    EXPECT_EQ(rules.ReadValue("1-2"), -0.0001L);  // no number: the lower bound as it is given
    EXPECT_EQ(rules.ReadValue("1,5E3"), 10.0L);     // 1500 limited, never 1.53
    EXPECT_EQ(rules.ExitValue("12", false), 10.0L);
    EXPECT_EQ(rules.ExitValue("2,5", true), 2.5L);
    EXPECT_THROW(rules.ExitValue("12", true), ERangeError);
    EXPECT_THROW(rules.ExitValue("1-2", false), EConvertError);
}

TEST(EcNumberRules, KeysForTheOpenCalculator)
{
    const TEcNumberRules french(French), english(English);
    for (char16_t c : u"0123456789\b\r%*+-/=CQR_cqr.,") {
        if (c == 0) break;
        EXPECT_TRUE(french.IsCalculatorKey(c)) << char(c);
    }
    EXPECT_FALSE(english.IsCalculatorKey(u','));   // the English thousands separator stays in the edit
    EXPECT_TRUE(english.IsCalculatorKey(u'.'));
    for (char16_t c : {u'E', u'a', u' ', char16_t(27)}) EXPECT_FALSE(french.IsCalculatorKey(c)) << int(c);
}

TEST(EcNumberRules, GroupDigitsGroupsTheIntegerPartOnly)
{
    struct Case { const char* S; bool Grouping; const char *English, *French; };
    const Case cases[] = {
        {"1234567", true, "1,234,567", "1 234 567"},
        {"123456", true, "123,456", "123 456"},
        {"-123456", true, "-123,456", "-123 456"},
        {"+123", true, "+123", "+123"},
        {"12345E678", true, "12,345E678", "12 345E678"},
        {"1234567", false, "1234567", "1234567"},
        {"", true, "", ""},
        {"-", true, "-", "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEcNumberRules(English).GroupDigits(c.S, c.Grouping), String(c.English)) << c.S;
        EXPECT_EQ(TEcNumberRules(French).GroupDigits(c.S, c.Grouping), String(c.French)) << c.S;
    }
    EXPECT_EQ(TEcNumberRules(English).GroupDigits("-1234.5678", true), String("-1,234.5678"));
    EXPECT_EQ(TEcNumberRules(French).GroupDigits("-1234,5678", true), String("-1 234,5678"));
}

// Digits typed into a number the edit grouped are grouped again; a text whose separators the user
// typed is regrouped only when it is a number, and otherwise stays as typed.
TEST(EcNumberRules, TypingRegroupsTheDigitsWhenTheDisplayFormatGroups)
{
    TEcNumberRules french(French);
    french.DisplayFormat = ",0.###";
    String text;
    for (char16_t key : u"1234567") {
        if (key == 0) break;
        text = french.RegroupedText(text + key, true);
    }
    EXPECT_EQ(text, String("1 234 567"));
    EXPECT_EQ(french.RegroupedText("1 234 5678", true), String("12 345 678"));
    EXPECT_EQ(french.RegroupedText("1 234 5678", false), String("1 234 5678"));
    EXPECT_EQ(french.RegroupedText("1234 567", false), String("1234 567"));
    EXPECT_EQ(french.RegroupedText("1234567", false), String("1 234 567"));
    EXPECT_EQ(french.RegroupedText("12,", false), String("12,"));
    EXPECT_EQ(french.RegroupedText("-", true), String("-"));
    EXPECT_EQ(french.RegroupedText("", true), String(""));
    french.DisplayFormat = "0.###";
    EXPECT_EQ(french.RegroupedText("1 234 567", false), String("1234567"));
    TEcNumberRules english(English);
    EXPECT_EQ(english.RegroupedText("1,2345.5", true), String("12,345.5"));
    EXPECT_EQ(english.RegroupedText("1,5", false), String("1,5"));   // never 15
    EXPECT_EQ(english.RegroupedText("1,500", false), String("1,500"));
}

struct KeyCase { const char* Text; int SelStart, SelLength; char16_t Key; bool Accepted; };

void CheckKeys(const TEcNumberRules& rules, std::initializer_list<KeyCase> cases)
{
    for (const KeyCase& c : cases)
        EXPECT_EQ(rules.AcceptsChar(c.Text, c.SelStart, c.SelLength, c.Key), c.Accepted)
            << "\"" << c.Text << "\" [" << c.SelStart << "," << c.SelLength << "] + " << char(c.Key);
}

TEST(EcNumberRules, AcceptsCharKeepsTheTextANumberUnderEnglishSettings)
{
    TEcNumberRules rules(English);
    rules.DecimalPlaces = 3;
    CheckKeys(rules, {
        {"", 0, 0, u'5', true},
        {"12.34", 5, 0, u'5', true},
        {"12.345", 6, 0, u'6', false},   // a fourth decimal
        {"12.345", 0, 6, u'6', true},    // the selection is replaced
        {"12.345", 3, 3, u'9', true},
        {"12", 2, 0, u'.', true},
        {"12.5", 4, 0, u'.', false},
        {"", 0, 0, u'.', true},          // ".5" on its way
        {"2", 1, 0, u',', true},         // "2,400" on its way
        {"1,234", 5, 0, u'5', false},    // groups of three only
        {"1,234", 1, 0, u'5', true},     // "15,234"
        {"1234", 1, 0, u',', true},
        {"1234", 4, 0, u',', false},
        {"", 0, 0, u'-', true},
        {"-", 1, 0, u'3', true},
        {"12", 0, 0, u'+', true},
        {"12", 1, 0, u'-', false},
        {"12", 2, 0, u'a', false},
        {"12", 2, 0, u' ', true},        // blanks around
        {"1.5", 3, 0, u'E', true},       // the exponent the edit writes large values with
        {"1.5E", 4, 0, u'-', true},
        {"1.5E-", 5, 0, u'.', false},
    });
    // Digits typed into a number the edit grouped itself change its digits.
    EXPECT_TRUE(rules.AcceptsChar("1,234", 5, 0, u'5', true));
    EXPECT_TRUE(rules.AcceptsChar("1,234", 1, 1, u'5', true));
}

TEST(EcNumberRules, AcceptsCharKeepsTheTextANumberUnderFrenchSettings)
{
    TEcNumberRules rules(French);
    rules.DecimalPlaces = 3;
    CheckKeys(rules, {
        {"12,34", 5, 0, u'5', true},
        {"12,345", 6, 0, u'6', false},
        {"12", 2, 0, u',', true},
        {"12", 2, 0, u'.', false},       // the edit types the decimal separator for it
        {"12,5", 4, 0, u',', false},
        {"1 23", 4, 0, u'4', true},
        {"1 234", 5, 0, u'5', false},
        {"1 234,567", 9, 0, u'8', false},
        {"1\u00a023", 4, 0, u'4', true},   // a pasted no-break space groups as the blank does
        {"1\u202f234,5", 7, 0, u'6', true},
        {"1,5", 3, 0, u'E', true},
    });
    rules.DecimalPlaces = 0;
    CheckKeys(rules, {{"12", 2, 0, u',', true}, {"12,", 3, 0, u'5', false}});
}

TEST(EcNumberRules, AcceptsCharRefusesANegativeTextWhenTheRangeIsNot)
{
    TEcNumberRules rules(English);
    rules.MinValue = 1;
    rules.MaxValue = 10;
    // a lone "-" is on its way to a number; the digit after it makes one below 0
    CheckKeys(rules, {{"", 0, 0, u'-', true}, {"-", 1, 0, u'1', false}, {"5", 0, 0, u'-', false}});
    EXPECT_EQ(rules.KeyRefusal("-", 1, 0, u'1'), String(u"\u201C1\u201D is not taken here: the field takes no number below 0"));
    rules.MinValue = -0.0001L;
    CheckKeys(rules, {{"-", 1, 0, u'1', true}});
    rules.MinValue = 0;
    rules.MaxValue = 0;
    CheckKeys(rules, {{"-", 1, 0, u'1', true}});
}

}  // namespace
