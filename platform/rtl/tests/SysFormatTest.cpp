#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysFormat.h"

namespace {

const TFormatSettings English = TFormatSettings::English();
const TFormatSettings French = TFormatSettings::French();
const Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
const Extended Inf = std::numeric_limits<Extended>::infinity();

} // namespace

TEST(SysFormat, SettingsRecords)
{
    EXPECT_EQ(French.DecimalSeparator, u',');
    EXPECT_EQ(French.ThousandSeparator, u' ');
    EXPECT_EQ(French.LongMonthNames[2], "février");
    EXPECT_EQ(English.ShortMonthNames[12], "Dec");
    EXPECT_EQ(English.LongDayNames[1], "Sunday");

    // The C locale gives "." and English names; an unknown locale falls back to it.
    for (const char* name : {"C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        const TFormatSettings c = TFormatSettings::FromLocale(name);
        EXPECT_EQ(c.DecimalSeparator, u'.') << name;
        EXPECT_EQ(c.LongMonthNames[1], "January") << name;
        EXPECT_EQ(c.ShortDayNames[7], "Sat") << name;
        EXPECT_EQ(c.TimeAMString, "AM") << name;
        EXPECT_EQ(c.ShortDateFormat, "mm/dd/yy") << name;
        EXPECT_EQ(c.LongTimeFormat, "hh:nn:ss") << name;
        EXPECT_EQ(c.ShortTimeFormat, "hh:nn") << name;
    }
}

TEST(SysFormat, FloatToStrF)
{
    struct Case { Extended value; TFloatFormat format; int precision, digits; const char* english; const char* french; };
    const Case cases[] = {
        // General: exponent from 0.0001 down and beyond `precision` integer digits.
        {987, ffGeneral, 2, 3, "9.9E002", "9,9E002"},
        {0.00005L, ffGeneral, 2, 3, "5E-005", "5E-005"},
        {0.0001L, ffGeneral, 2, 3, "0.0001", "0,0001"},
        {3.14159L, ffGeneral, 0, 3, "3.1", "3,1"},
        {-1234.5, ffGeneral, 15, 0, "-1234.5", "-1234,5"},
        {99.96L, ffGeneral, 3, 0, "100", "100"},
        {99.96L, ffGeneral, 2, 0, "1E2", "1E2"},
        // Exponent: precision significant digits, signed exponent.
        {1234, ffExponent, 3, 3, "1.23E+003", "1,23E+003"},
        {0, ffExponent, 3, 3, "0.00E+000", "0,00E+000"},
        {0.5, ffExponent, 7, 3, "5.000000E-001", "5,000000E-001"},
        {-0.000125L, ffExponent, 2, 1, "-1.3E-4", "-1,3E-4"},
        // Fixed, number and currency; decimal ties away from zero.
        {1234567.891L, ffFixed, 15, 2, "1234567.89", "1234567,89"},
        {0.125, ffFixed, 15, 2, "0.13", "0,13"},
        {-0.125, ffFixed, 15, 2, "-0.13", "-0,13"},
        {-0.001L, ffFixed, 15, 2, "0.00", "0,00"},
        {2.5, ffFixed, 15, 0, "3", "3"},
        {1e20L, ffFixed, 15, 2, "1E020", "1E020"},
        {1234567.891L, ffNumber, 15, 2, "1,234,567.89", "1 234 567,89"},
        {-999.999L, ffNumber, 15, 2, "-1,000.00", "-1 000,00"},
        {1234.5, ffCurrency, 15, 2, "$1,234.50", "1 234,50 €"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)", "-1 234,50 €"},
        {NaN, ffFixed, 15, 2, "NAN", "NAN"},
        {-Inf, ffGeneral, 15, 0, "-INF", "-INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, English), c.english) << c.english;
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, French), c.french) << c.french;
    }
}

TEST(SysFormat, FloatToStr)
{
    struct Case { Extended value; const char* english; const char* french; };
    const Case cases[] = {
        {1, "1", "1"},
        {1.5, "1.5", "1,5"},
        {-2.5, "-2.5", "-2,5"},
        {0, "0", "0"},
        {0.1 + 0.2, "0.3", "0,3"},
        {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3, "0.666666666666667", "0,666666666666667"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {1.5e-7, "1.5E-7", "1,5E-7"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-5", "1E-5"},
        {1.7976931348623157e308, "1.79769313486232E308", "1,79769313486232E308"},
        {Inf, "INF", "INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStr(c.value, English), c.english) << c.english;
        EXPECT_EQ(FloatToStr(c.value, French), c.french) << c.french;
    }
}

// The digits of the exact binary value are first rounded to 18 digits, ties to even, and
// that text is then rounded to the digits asked for, ties away from zero. Pinned here on
// exact ties at the 19th digit, values just below a power of ten, the smallest and
// largest doubles and extended values beyond them, in every routine that prints floats.
TEST(SysFormat, FloatTextOfHardTiesAndExtremeExponents)
{
    struct Case {
        Extended value;
        const char* floatToStr;
        const char* studyNumber;
        const char* grouped;
        const char* exponent18;
        const char* formatted;
        const char* str28;
    };
    const Case cases[] = {
        {0.0, "0", "0.0            ", "0.00", "0.00000000000000000E+0000", "     0.000|0|0.0000000000000000E+000", "   0.00000000000000000E+0000"},
        {-0.0, "0", "0.0            ", "0.00", "0.00000000000000000E+0000", "     0.000|0|0.0000000000000000E+000", "   0.00000000000000000E+0000"},
        {1.0, "1", "1.00000000E+00 ", "1.00", "1.00000000000000000E+0000", "     1.000|1|1.0000000000000000E+000", "   1.00000000000000000E+0000"},
        {-2.5, "-2.5", "-2.5000000E+00 ", "-2.50", "-2.50000000000000000E+0000", "    -2.500|-2.5|-2.5000000000000000E+000", "  -2.50000000000000000E+0000"},
        {0.5, "0.5", "5.00000000E-01 ", "0.50", "5.00000000000000000E-0001", "     0.500|0.5|5.0000000000000000E-001", "   5.00000000000000000E-0001"},
        {0.125, "0.125", "1.25000000E-01 ", "0.125", "1.25000000000000000E-0001", "     0.125|0.125|1.2500000000000000E-001", "   1.25000000000000000E-0001"},
        {976562500.0009765625, "976562500.000977", "9.76562500E+08 ", "976,562,500.001", "9.76562500000976562E+0008", "976562500.001|976562500.000977|9.7656250000097656E+008", "   9.76562500000976562E+0008"},
        {-976562500.0029296875, "-976562500.00293", "-9.7656250E+08 ", "-976,562,500.0029", "-9.76562500002929688E+0008", "-976562500.003|-976562500.00293|-9.7656250000292969E+008", "  -9.76562500002929688E+0008"},
        {0.1, "0.1", "1.00000000E-01 ", "0.10", "1.00000000000000006E-0001", "     0.100|0.1|1.0000000000000001E-001", "   1.00000000000000006E-0001"},
        {1.0 / 3, "0.333333333333333", "3.33333333E-01 ", "0.3333", "3.33333333333333315E-0001", "     0.333|0.333333333333333|3.3333333333333332E-001", "   3.33333333333333315E-0001"},
        {2.0 / 3, "0.666666666666667", "6.66666667E-01 ", "0.6667", "6.66666666666666630E-0001", "     0.667|0.666666666666667|6.6666666666666663E-001", "   6.66666666666666630E-0001"},
        {0.3, "0.3", "3.00000000E-01 ", "0.30", "2.99999999999999989E-0001", "     0.300|0.3|2.9999999999999999E-001", "   2.99999999999999989E-0001"},
        {99999.99999999999, "100000", "1.00000000E+05 ", "100,000.00", "9.99999999999999854E+0004", "100000.000|100000|9.9999999999999985E+004", "   9.99999999999999854E+0004"},
        {9.9999999999999995e-5, "0.0001", "1.00000000E-04 ", "0.0001", "9.99999999999999912E-0005", "     0.000|0.0001|9.9999999999999991E-005", "   9.99999999999999912E-0005"},
        {0.0001, "0.0001", "1.00000000E-04 ", "0.0001", "1.00000000000000005E-0004", "     0.000|0.0001|1.0000000000000001E-004", "   1.00000000000000005E-0004"},
        {0.00012345, "0.00012345", "1.23450000E-04 ", "0.0001", "1.23449999999999992E-0004", "     0.000|0.00012345|1.2344999999999999E-004", "   1.23449999999999992E-0004"},
        {1234.5, "1234.5", "1.23450000E+03 ", "1,234.50", "1.23450000000000000E+0003", "  1234.500|1234.5|1.2345000000000000E+003", "   1.23450000000000000E+0003"},
        {1e15, "1E15", "1.00000000E+15 ", "1,000,000,000,000,000.00", "1.00000000000000000E+0015", "1000000000000000.000|1E015|1.0000000000000000E+015", "   1.00000000000000000E+0015"},
        {999999999999999.9, "1E15", "1.00000000E+15 ", "999,999,999,999,999.875", "9.99999999999999875E+0014", "999999999999999.875|1E015|9.9999999999999988E+014", "   9.99999999999999875E+0014"},
        {1e16, "1E16", "1.00000000E+16 ", "10,000,000,000,000,000.00", "1.00000000000000000E+0016", "10000000000000000.000|1E016|1.0000000000000000E+016", "   1.00000000000000000E+0016"},
        {123456789012345678.0, "1.23456789012346E17", "1.23456789E+17 ", "123,456,789,012,345,680.00", "1.23456789012345680E+0017", "123456789012345680.000|1.23456789012346E017|1.2345678901234568E+017", "   1.23456789012345680E+0017"},
        {1e18, "1E18", "1.00000000E+18 ", "1E18", "1.00000000000000000E+0018", "     1E018|1E018|1.0000000000000000E+018", "   1.00000000000000000E+0018"},
        {9.999999999999999e22, "1E23", "1.00000000E+23 ", "1E23", "9.99999999999999916E+0022", "9.99999999999999916E022|1E023|9.9999999999999992E+022", "   9.99999999999999916E+0022"},
        {1e100, "1E100", "1.00000000E+100 ", "1E100", "1.00000000000000002E+0100", "1.00000000000000002E100|1E100|1.0000000000000000E+100", "   1.00000000000000002E+0100"},
        {-1e-300, "-1E-300", "-1.0000000E-300 ", "0.00", "-1.00000000000000003E-0300", "     0.000|-1E-300|-1.0000000000000000E-300", "  -1.00000000000000003E-0300"},
        {5e-324, "4.94065645841247E-324", "4.94065646E-324 ", "0.00", "4.94065645841246544E-0324", "     0.000|4.94065645841247E-324|4.9406564584124654E-324", "   4.94065645841246544E-0324"},
        {1.7976931348623157e308, "1.79769313486232E308", "1.79769313E+308 ", "1.79769313486232E308", "1.79769313486231571E+0308", "1.79769313486231571E308|1.79769313486232E308|1.7976931348623157E+308", "   1.79769313486231571E+0308"},
        {1.2345678912345e-6, "1.2345678912345E-6", "1.23456789E-06 ", "0.00", "1.23456789123449990E-0006", "     0.000|1.2345678912345E-006|1.2345678912344999E-006", "   1.23456789123449990E-0006"},
        {-0.00049999999999999999, "-0.0005", "-5.0000000E-04 ", "-0.0005", "-5.00000000000000010E-0004", "    -0.001|-0.0005|-5.0000000000000001E-004", "  -5.00000000000000010E-0004"},
        {0.0005, "0.0005", "5.00000000E-04 ", "0.0005", "5.00000000000000010E-0004", "     0.001|0.0005|5.0000000000000001E-004", "   5.00000000000000010E-0004"},
        {2.675, "2.675", "2.67500000E+00 ", "2.675", "2.67499999999999982E+0000", "     2.675|2.675|2.6749999999999998E+000", "   2.67499999999999982E+0000"},
        {1.0L / 3, "0.333333333333333", "3.33333333E-01 ", "0.3333", "3.33333333333333333E-0001", "     0.333|0.333333333333333|3.3333333333333333E-001", "   3.33333333333333333E-0001"},
        {1e4000L, "1E4000", "1.00000000E+4000 ", "1E4000", "1.00000000000000000E+4000", "    1E4000|1E4000|1.0000000000000000E+4000", "   1.00000000000000000E+4000"},
        {-3.6e-4000L, "-3.6E-4000", "-3.6000000E-4000 ", "0.00", "-3.60000000000000000E-4000", "     0.000|-3.6E-4000|-3.6000000000000000E-4000", "  -3.60000000000000000E-4000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStr(c.value, English), c.floatToStr) << c.floatToStr;
        EXPECT_EQ(FormatFloat("0.00000000E+00 ;-0.0000000E+00 ;0.0            ", c.value, English), c.studyNumber)
            << c.floatToStr;
        EXPECT_EQ(FormatFloat("#,##0.00##", c.value, English), c.grouped) << c.floatToStr;
        EXPECT_EQ(FloatToStrF(c.value, ffExponent, 18, 4, English), c.exponent18) << c.floatToStr;
        EXPECT_EQ(Format("%10.3f|%g|%.17e", {c.value, c.value, c.value}, English), c.formatted) << c.floatToStr;
        EXPECT_EQ(Str(c.value, 28), c.str28) << c.floatToStr;
    }
}

// The digits of FloatToDecimal against the library's exact printing of the value to 18
// digits (ties to even), rounded here as text to the digits asked for (ties away from zero),
// over every precision and a range of decimals, on random bit patterns, random extended
// values, powers of ten and of two, and decimal ties.
namespace {

// The 18 digits of |value|, ties to even, and the power of ten of the first one.
struct TExactDigits {
    std::string Digits;
    int Power = 0;
};

TExactDigits ExactDigits(Extended value)
{
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 17);
    TExactDigits exact;
    const char* p = text;
    for (; p < printed.ptr && *p != 'e'; ++p)
        if (*p != '.') exact.Digits += *p;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), printed.ptr, exact.Power);
    return exact;
}

// The digits and exponent (0.ddd form) FloatToDecimal gives, from the exact digits.
std::pair<std::string, int> ExpectedDecimal(const TExactDigits& exact, int precision, int decimals)
{
    int exponent = exact.Power + 1;
    const int keep = std::min(std::clamp(precision, 1, 18), exponent + decimals);
    if (keep < 0) return {};
    std::string kept = "0" + exact.Digits.substr(0, static_cast<size_t>(keep));
    if (keep < 18 && exact.Digits[static_cast<size_t>(keep)] >= '5') {
        size_t i = kept.size() - 1;
        while (kept[i] == '9') kept[i--] = '0';
        ++kept[i];
    }
    if (kept[0] == '1') ++exponent;
    else kept.erase(0, 1);
    kept.erase(kept.find_last_not_of('0') + 1);
    if (kept.empty()) return {};
    return {kept, exponent};
}

std::vector<Extended> DecimalTestValues()
{
    std::vector<Extended> values = {1, 0.5, 0.125, 2.5, 0.0005, 99.96L, 999999999999999.5, 1e17, 1e18, 1e38, 1e39,
                                    0.99999999999999999L, 9.9999999999999999L, DBL_MIN, DBL_MAX, DBL_TRUE_MIN,
                                    LDBL_MIN, LDBL_MAX, LDBL_TRUE_MIN};
    for (int n = -330; n <= 330; ++n) {
        values.push_back(std::pow(10.0, n));
        values.push_back(std::pow(10.0L, static_cast<Extended>(n)));
    }
    // m 2^n with few significant bits: exact decimal ties at the 19th digit and beyond.
    for (int n = -130; n <= 130; ++n)
        for (const double m : {1.0, 3.0, 5.0, 12345.0, 4503599627370497.0, 9007199254740991.0})
            values.push_back(std::ldexp(m, n));
    for (int i = -1000; i <= 1000; ++i) {
        values.push_back(i + 0.5);
        values.push_back(i * 0.0005L);
    }
    std::mt19937_64 random(20261211);
    for (int i = 0; i < 1000; ++i) {
        const UInt64 bits = random();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
        values.push_back(std::pow(10.0, std::uniform_real_distribution<double>(-30, 30)(random)));
        values.push_back(std::ldexp(static_cast<Extended>(random() | (UInt64{1} << 63)),
                                    static_cast<int>(random() % 32000) - 16000 - 63));
    }
    std::erase_if(values, [](Extended v) { return !std::isfinite(v); });  // powers beyond a double's range
    return values;
}

} // namespace

TEST(SysFormat, FloatToDecimalAgreesWithTheExactExpansion)
{
    for (const Extended magnitude : DecimalTestValues()) {
        const TExactDigits exact = ExactDigits(magnitude);
        for (const Extended value : {magnitude, -magnitude})
            for (int precision = 0; precision <= 19; ++precision)
                for (const int decimals : {-3, 0, 1, 2, 3, 6, 9, 18, INT_MAX / 2}) {
                    const TFloatRec rec = FloatToDecimal(value, precision, decimals);
                    const auto [digits, exponent] = ExpectedDecimal(exact, precision, decimals);
                    ASSERT_EQ(rec.Digits.str(), digits) << static_cast<double>(value) << " " << precision << " " << decimals;
                    ASSERT_EQ(rec.Exponent, exponent) << static_cast<double>(value) << " " << precision << " " << decimals;
                    ASSERT_EQ(rec.Negative, std::signbit(value));
                }
    }
}

TEST(SysFormat, FormatFloat)
{
    const char* incremental = "0.000000E+00 ;-0.00000E+00 ;0.0          ";
    const char* statistic = "0.00000000E+00 ;-0.0000000E+00 ;0.0            ";
    struct Case { const char* format; Extended value; const char* english; const char* french; };
    const Case cases[] = {
        {",0.###", 1234.56789L, "1,234.568", "1 234,568"},
        {",0.##", 0.5, "0.5", "0,5"},
        {",0.##", 5, "5", "5"},
        {",0.##", -1234567.125L, "-1,234,567.13", "-1 234 567,13"},
        {",0.#######", 0.1, "0.1", "0,1"},
        {"#,##0", 1234567, "1,234,567", "1 234 567"},
        {"#,##0.00", 999.995L, "1,000.00", "1 000,00"},
        {"0.00", 0.125, "0.13", "0,13"},
        {"0.00", 2.345, "2.35", "2,35"},
        {"0.00", -0.001L, "0.00", "0,00"},
        {"0", 2.5, "3", "3"},
        {"0", -2.5, "-3", "-3"},
        {"000", 7, "007", "007"},
        {"#.##", 0.5, ".5", ",5"},
        {"#", 0, "", ""},
        {"0.0#", 12, "12.0", "12,0"},
        {"", 1.5, "1.5", "1,5"},
        {"'Value: '0.0\" m\"", 3.14, "Value: 3.1 m", "Value: 3,1 m"},
        {"$#,##0.00", -1500, "-$1,500.00", "-$1 500,00"},
        {"0.00;(0.00);zero", -1.5, "(1.50)", "(1,50)"},
        {"0.00;(0.00);zero", 0, "zero", "zero"},
        {"0.00;(0.00);zero", 0.001L, "zero", "zero"},
        {"0.00;;zero", -1.5, "-1.50", "-1,50"},
        {"0.00E-00", 0.00123L, "1.23E-03", "1,23E-03"},
        {"0.00E-00", 123, "1.23E02", "1,23E02"},
        {"0.0e+0", 1234, "1.2e+3", "1,2e+3"},
        {"00.00E+00", 1234, "12.34E+02", "12,34E+02"},
        {incremental, 2.5, "2.500000E+00 ", "2,500000E+00 "},
        {incremental, -2.5, "-2.50000E+00 ", "-2,50000E+00 "},
        {incremental, 0, "0.0          ", "0,0          "},
        {statistic, -2.5, "-2.5000000E+00 ", "-2,5000000E+00 "},
        {statistic, 12345.678L, "1.23456780E+04 ", "1,23456780E+04 "},
        {statistic, 0, "0.0            ", "0,0            "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.format, c.value, English), c.english) << c.format << " " << c.english;
        EXPECT_EQ(FormatFloat(c.format, c.value, French), c.french) << c.format << " " << c.french;
    }
}

// A mask read once writes FormatFloat's text in the file code page into the room it asks for:
// every format of every section kind, values over all magnitudes and the special ones, and
// decimal separators in and out of the code page.
TEST(SysFormat, FloatMaskWritesFormatFloatsTextInTheFileCodePage)
{
    const char* formats[] = {",0.###", "#,##0.00", "0.00", "0", "000", "#.##", "#", "0.0#", "",
                             "'Value: '0.0\" m\"", "$#,##0.00", "0.00;(0.00);zero", "0.00;;zero", "0.00E-00",
                             "0.0e+0", "00.00E+00", "'A long literal text before a scientific number '0.00E+00",
                             "#,##0.000000000000000000", "0.000000E+00 ;-0.00000E+00 ;0.0          ",
                             "0.00000000E+00 ;-0.0000000E+00 ;0.0            "};
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0, -0.0, 0.5, -2.5, 999.995, 1e-320, 5e-7, 1e-15, 1e18, 1e19, 1e38, 1e39, -1e300,
                                  9.9999999995, -9.99999995e-10, 1234567895, -1234567895, 1234567.5, -1234567.5,
                                  std::numeric_limits<double>::quiet_NaN(), inf, -inf};
    std::mt19937_64 random(7);
    for (int i = 0; i < 300; ++i) {
        const double magnitude = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                            std::uniform_int_distribution<int>(-70, 70)(random));
        values.push_back(i % 2 ? magnitude : -magnitude);
    }
    auto withSeparator = [](char16_t separator) {
        TFormatSettings settings = English;
        settings.DecimalSeparator = separator;
        return settings;
    };
    const TFormatSettings arabic = withSeparator(u'\u066B');    // not in the code page: '?'
    const TFormatSettings middleDot = withSeparator(u'\u00B7');  // byte B7
    for (const TFormatSettings* settings : {&English, &French, &arabic, &middleDot})
        for (const char* format : formats) {
            const TFloatMask mask(format, *settings);
            for (const double value : values) {
                std::string room(mask.Room(), '#');
                const std::string bytes(room.data(), mask.Write(room.data(), value));
                ASSERT_EQ(bytes, Utf16ToCp1252(FormatFloat(format, value, *settings).u16()))
                    << format << " " << static_cast<double>(value);
            }
        }
}

// A scientific mask of 2..9 digits takes its digits from one floating-point product where that
// is sure to give the exact ones, which are the 18 digits of the exact value rounded to even,
// then rounded half up: a double rounding. Against FormatFloat, masks of every count of digits
// on random doubles over the whole range and, for each count, on decimal ties and their
// neighbours (some of whose 18 digits end in a 5 the exact value lies below), on the values
// around powers of ten, and on both sides of the powers a single exact power of ten reaches.
namespace {

// Whether the 18 digits of |value| (ties to even) end in a 5 and zeros after its first `count`
// while the exact value lies below that tie: rounded half up, it then goes up where the exact
// value, rounded directly, goes down.
bool RoundsTwiceUp(double value, int count)
{
    if (count >= 18) return false;
    char text[128];
    const auto n18 = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 17);
    std::string digits(text, n18.ptr);
    digits.erase(1, 1);  // the point
    digits.resize(18);
    if (digits[static_cast<size_t>(count)] != '5' || digits.find_first_not_of('0', static_cast<size_t>(count) + 1) != std::string::npos)
        return false;
    std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 100);
    return text[count + 1] == '4';  // the exact digit after the first `count`, past the point
}

} // namespace

TEST(SysFormat, FloatMaskRoundsAsFormatFloatOnHardValues)
{
    std::mt19937_64 random(20261212);
    auto digitsText = [&](int count) {
        std::string text(static_cast<size_t>(count), '0');
        for (char& c : text) c = static_cast<char>('0' + random() % 10);
        if (text[0] == '0') text[0] = '1';
        return text;
    };
    auto parsed = [](const std::string& text) {
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    };
    // The value and its neighbours up to three steps each way.
    auto withNeighbours = [](std::vector<double>& values, double d) {
        double down = d, up = d;
        values.push_back(d);
        for (int i = 0; i < 3; ++i) {
            down = std::nextafter(down, 0.0);
            up = std::nextafter(up, HUGE_VAL);
            values.push_back(down);
            values.push_back(up);
        }
    };
    // Random doubles over the whole normal range and over the powers of ten a mask's digits
    // take from one product.
    std::vector<double> randoms;
    for (int i = 0; i < 3000; ++i) {
        randoms.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                     std::uniform_int_distribution<int>(-1022, 1023)(random)));
        randoms.push_back(std::pow(10.0, std::uniform_real_distribution<double>(-25, 33)(random)));
    }
    int twiceUp = 0;
    for (int count = 1; count <= 18; ++count) {
        std::string format = "0";
        if (count > 1) format += "." + std::string(static_cast<size_t>(count - 1), '0');
        format += "E+00";
        std::vector<double> values = randoms;
        // Decimal ties "d.dd…d5" of `count` digits before the 5, at every power within and
        // somewhat past the reach of a single exact power of ten.
        for (int i = 0; i < 1500; ++i) {
            const int power = std::uniform_int_distribution<int>(count - 26, count + 24)(random);
            const std::string digits = digitsText(count) + "5";
            withNeighbours(values, parsed(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(power)));
        }
        // Just below and at powers of ten, in the digits kept and past them: 9.99…95, 9.99…9
        // and 1.00…0 with `count` digits, and the power of ten.
        for (int power = count - 26; power <= count + 24; ++power) {
            const std::string exponent = "e" + std::to_string(power), nines(static_cast<size_t>(count - 1), '9');
            for (const std::string& mantissa : {"9." + nines + "5", "9." + nines, "1." + std::string(static_cast<size_t>(count), '0') + "1", std::string("1")})
                withNeighbours(values, parsed(mantissa + exponent));
        }
        for (const double value : values)
            if (RoundsTwiceUp(value, count)) ++twiceUp;
        // The study masks: 7 and 9 digits for a positive value, 6 and 8 for a negative one.
        std::vector<std::string> formats = {format};
        if (count == 7) formats.push_back("0.000000E+00 ;-0.00000E+00 ;0.0          ");
        if (count == 9) formats.push_back("0.00000000E+00 ;-0.0000000E+00 ;0.0            ");
        for (const std::string& f : formats) {
            const TFloatMask mask(f.c_str(), English);
            std::string room(mask.Room(), '#');
            for (const double magnitude : values)
                for (const double value : {magnitude, -magnitude}) {
                    const std::string bytes(room.data(), mask.Write(room.data(), value));
                    ASSERT_EQ(bytes, Utf16ToCp1252(FormatFloat(f.c_str(), value, English).u16())) << f << " " << value;
                }
        }
    }
    EXPECT_GT(twiceUp, 500);
}

TEST(SysFormat, Format)
{
    int marker = 0;
    struct Case { const char* format; std::initializer_list<TVarRec> args; const char* english; const char* french; };
    const Case cases[] = {
        {"%8.2f", {1.125}, "    1.13", "    1,13"},
        {"%8.2f", {-1.125}, "   -1.13", "   -1,13"},
        {"%10.3f %7.5f %7.5f", {1.5, 0.25, 1.0}, "     1.500 0.25000 1.00000", "     1,500 0,25000 1,00000"},
        {"%f", {2.0 / 3}, "0.67", "0,67"},
        {"%.0f", {0.5}, "1", "1"},
        {"%f", {1e20}, "1E020", "1E020"},
        {"%.7e", {0.5}, "5.000000E-001", "5,000000E-001"},
        {"%12.7e", {1234.5}, "1.234500E+003", "1,234500E+003"},
        {"%e", {1.0}, "1.00000000000000E+000", "1,00000000000000E+000"},
        {"%*.*e", {1, 3, 1234.0}, "1.23E+003", "1,23E+003"},
        {"%*.*e", {1, 3, 0.0}, "0.00E+000", "0,00E+000"},
        {"%*.*g", {1, 2, 987.0}, "9.9E002", "9,9E002"},
        {"%*.*g", {1, 2, 0.00005}, "5E-005", "5E-005"},
        {"%*.*g", {1, 0, 3.14159}, "3.1", "3,1"},
        {"%g", {0.1}, "0.1", "0,1"},
        {"%g", {1e20}, "1E020", "1E020"},
        {"%*.*f", {1, 2, 0.05}, "0.05", "0,05"},
        {"%n", {1234567.891}, "1,234,567.89", "1 234 567,89"},
        {"%.0n", {-1234.5}, "-1,235", "-1 235"},
        {"%m", {-1234.5}, "($1,234.50)", "-1 234,50 €"},
        {"Value must be between %.*f and %.*f", {3, 0.0, 3, 10.0},
         "Value must be between 0.000 and 10.000", "Value must be between 0,000 and 10,000"},
        {"%*.*d", {1, 4, 42}, "0042", "0042"},
        {"%.5d", {-42}, "-00042", "-00042"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |", "   42|42   |"},
        {"%d %%", {50}, "50 %", "50 %"},
        {"%u", {-1}, "4294967295", "4294967295"},
        {"%*.*x", {1, 4, 255}, "00FF", "00FF"},
        {"%x", {-1}, "FFFFFFFF", "FFFFFFFF"},
        {"%x", {Int64(-1)}, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
        {"$%.8x", {0x80000002u}, "$80000002", "$80000002"},
        {"%s (%s, ligne %d)", {"a", "b", 3}, "a (b, ligne 3)", "a (b, ligne 3)"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b", "b a b"},
        {"%.3s|%-6s|%6s", {"abcdef", "ab", String("é")}, "abc|ab    |     é", "abc|ab    |     é"},
        {"%p", {reinterpret_cast<const void*>(0x1234)}, "0000000000001234", "0000000000001234"},
        {"Time left = %d sec", {Int64(42)}, "Time left = 42 sec", "Time left = 42 sec"},
        // values that are no numbers keep their words and fill their field like any other
        {"%15.8E|%-15.8E|", {Inf, NaN}, "            INF|NAN            |", "            INF|NAN            |"},
        {"%10.3f %8.6f %7.5f", {-Inf, NaN, Inf}, "      -INF      NAN     INF", "      -INF      NAN     INF"},
        {"%12g|%6n|%5m", {NaN, -Inf, Inf}, "         NAN|  -INF|  INF", "         NAN|  -INF|  INF"},
        {"%2.1e", {-Inf}, "-INF", "-INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.format, c.args, English), c.english) << c.format;
        EXPECT_EQ(Format(c.format, c.args, French), c.french) << c.format;
    }
    EXPECT_EQ(Format("%p", {&marker}).Length(), 16);
}

// Texts longer than the few hundred characters a number line has: literal text, a wide field
// and a long literal section, each compared with the same text put together piece by piece.
TEST(SysFormat, LongTextsAreWrittenWhole)
{
    const std::string words(250, 'w');
    struct Case { String actual; std::string expected; };
    const Case cases[] = {
        {Format(String(words + " %d " + words), {7}, English), words + " 7 " + words},
        {Format("%300.2f|%-300s|", {1.5, "a"}, English), std::string(296, ' ') + "1.50|a" + std::string(299, ' ') + "|"},
        {FormatFloat(String("'" + words + "'0.00;'" + words + "'-0.0"), -2.25, English), words + "-2.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual.ToUtf8(), c.expected);
}

TEST(SysFormat, FormatRejectsBadFormatsAndArguments)
{
    struct Case { const char* format; std::initializer_list<TVarRec> args; const char* message; };
    const Case cases[] = {
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"50%", {}, "Format '50%' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%2:d", {1, 2}, "No argument for format '%2:d'"},
    };
    for (const Case& c : cases) {
        try {
            Format(c.format, c.args, English);
            ADD_FAILURE() << c.format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(SysFormat, StrToFloat)
{
    struct Case { const char* text; bool englishOk; Extended english; bool frenchOk; Extended french; };
    const Case cases[] = {
        {"1.5", true, 1.5, false, 0},
        {"1,5", false, 0, true, 1.5},
        {" -25E1 ", true, -250, true, -250},
        {"+7", true, 7, true, 7},
        {"2e-3", true, 0.002L, true, 0.002L},
        {"1E400", true, 1e400L, true, 1e400L},
        {".5", true, 0.5, false, 0},
        {"5.", true, 5, false, 0},
        {"1,234.5", false, 0, false, 0},
        {"1 234,5", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"1.5x", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"nan", false, 0, false, 0},
        {"1e99999", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        Extended value = -99;
        EXPECT_EQ(TryStrToFloat(c.text, value, English), c.englishOk) << c.text;
        if (c.englishOk) { EXPECT_EQ(value, c.english) << c.text; }
        EXPECT_EQ(TryStrToFloat(c.text, value, French), c.frenchOk) << c.text;
        if (c.frenchOk) { EXPECT_EQ(value, c.french) << c.text; }
        EXPECT_EQ(StrToFloatDef(c.text, -1, English), c.englishOk ? c.english : -1) << c.text;
    }
    double d = 0;
    EXPECT_FALSE(TryStrToFloat("1E400", d, English));  // beyond Double
    EXPECT_TRUE(TryStrToFloat("0.1", d, English));
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(StrToFloat("1,25", French), 1.25L);
}

// A number beyond the doubles is told from a text that holds none, and which way it lies: too
// large either way from 0, or too small to be told from 0; it is never read as 0 or infinite.
TEST(SysFormat, ReadDoubleSaysWhenANumberIsBeyondTheDoubles)
{
    const std::string nines(400, '9'), tiny = "0." + std::string(400, '0') + "1";
    struct Case { std::string text; TNumberFit fit; double value; };
    const Case cases[] = {
        {"1.5", nfNumber, 1.5},
        {" -25E1 ", nfNumber, -250},
        {std::string(308, '9'), nfNumber, 1e308},
        {"0e99999", nfNumber, 0},
        {"4.9e-324", nfNumber, 4.9e-324},
        {nines, nfTooLarge, HUGE_VAL},
        {"-" + nines, nfTooLarge, -HUGE_VAL},
        {std::string(309, '9'), nfTooLarge, HUGE_VAL},
        {"1e400", nfTooLarge, HUGE_VAL},
        {"-1E99999", nfTooLarge, -HUGE_VAL},
        {"0.001e99999", nfTooLarge, HUGE_VAL},
        {"1e-400", nfTooSmall, 0},
        {"-1e-99999", nfTooSmall, -0.0},
        {"1000e-99999", nfTooSmall, 0},
        {tiny, nfTooSmall, 0},
        {"", nfNoNumber, NAN},
        {"-", nfNoNumber, NAN},
        {"1,5", nfNoNumber, NAN},
        {nines + "x", nfNoNumber, NAN},
        {"inf", nfNoNumber, NAN},
        {"nan", nfNoNumber, NAN},
    };
    for (const Case& c : cases) {
        const TNumberReading read = ReadDouble(String(c.text.c_str()), English);
        EXPECT_EQ(read.Fit, c.fit) << c.text;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(read.Value)) << c.text;
        } else {
            EXPECT_EQ(read.Value, c.value) << c.text;
            EXPECT_EQ(std::signbit(read.Value), std::signbit(c.value)) << c.text;
        }
    }
    EXPECT_EQ(ReadDouble("-1,5", French).Value, -1.5);
}

namespace {

// The separators of the locales a number is tried in: decimal, thousands, and the digits of the
// groups above the units group (India's 12,34,567).
struct TLocaleSeparators { const char* name; char16_t decimal, thousands; Byte higherGroups = 3; };
const TLocaleSeparators Locales[] = {
    {"C", u'.', 0}, {"en_US", u'.', u','}, {"de_DE", u',', u'.'}, {"fr_FR", u',', u'\u202F'}, {"de_CH", u'.', u'\u2019'},
    {"en_IN", u'.', u',', 2},
};

TFormatSettings SettingsOf(const TLocaleSeparators& locale)
{
    TFormatSettings s = TFormatSettings::English();
    s.DecimalSeparator = locale.decimal;
    s.ThousandSeparator = locale.thousands;
    s.HigherGroups = locale.higherGroups;
    return s;
}

const TFormatSettings& SettingsNamed(const char* name)
{
    static std::vector<std::pair<std::string, TFormatSettings>> settings;
    if (settings.empty())
        for (const TLocaleSeparators& l : Locales) settings.emplace_back(l.name, SettingsOf(l));
    for (const auto& [n, s] : settings)
        if (n == name) return s;
    throw std::out_of_range(name);
}

} // namespace

// One grammar under each locale: its decimal separator, thousands only in the locale's groups (of
// three after a first group of one to three digits; in India of two above the units group of
// three); "1,5" and "12,34,567" are no number where "," groups by three, nor "1.5" where "." does.
TEST(SysFormat, ANumberTextHasOneGrammarPerLocale)
{
    struct Case { const char* locale; const char* text; double value; };   // NaN: no number
    const Case cases[] = {
        {"en_US", "2,400", 2400}, {"en_US", "2.400", 2.4}, {"en_US", "1,5", NAN}, {"en_US", "1,5,0,0", NAN},
        {"en_US", "1,35", NAN}, {"en_US", "12,34,567", NAN}, {"en_US", "1,234,567.891", 1234567.891},
        {"en_US", "1.000,5", NAN}, {"en_US", "1234,567", NAN}, {"en_US", ",123", NAN}, {"en_US", "1,234,", NAN},
        {"en_US", "1,234.5,6", NAN}, {"en_US", "1.5e3", 1500}, {"en_US", "1,500e-3", 1.5}, {"en_US", "1e3,000", NAN},
        {"en_US", ".5", 0.5}, {"en_US", "-.5", -0.5}, {"en_US", "5.", 5}, {"en_US", "+5", 5}, {"en_US", " -5 ", -5},
        {"en_US", "00,001", 1}, {"en_US", "-", NAN}, {"en_US", ".", NAN}, {"en_US", "", NAN}, {"en_US", "1 000", NAN},
        {"en_US", "5-", NAN}, {"en_US", "--5", NAN}, {"en_US", "1e", NAN}, {"en_US", "1e+", NAN}, {"en_US", "e5", NAN},
        {"de_DE", "2.400", 2400}, {"de_DE", "2,400", 2.4}, {"de_DE", "1.5", NAN}, {"de_DE", "1.000,5", 1000.5},
        {"de_DE", ",5", 0.5}, {"de_DE", ".5", NAN}, {"de_DE", "1.234.567,891", 1234567.891}, {"de_DE", "1,5e3", 1500},
        {"fr_FR", "2 400", 2400}, {"fr_FR", "2\u00A0400", 2400}, {"fr_FR", "2\u202F400", 2400}, {"fr_FR", "1 000 000,5", 1000000.5},
        {"fr_FR", "1.5", NAN}, {"fr_FR", "12 34", NAN}, {"fr_FR", " 12 ", 12}, {"fr_FR", "12  ", 12}, {"fr_FR", "1 2", NAN},
        {"de_CH", "1\u2019234.5", 1234.5}, {"de_CH", "1'234.5", NAN}, {"de_CH", "2,400", NAN},
        {"C", "2400.5", 2400.5}, {"C", "2,400", NAN}, {"C", "2 400", NAN},
        // India groups the units by three and the digits above them by two, as the toolkit's locale
        // reads them: the first group of one or two digits, a group of three only at the units.
        {"en_IN", "12,34,567.891", 1234567.891}, {"en_IN", "1,234,567.891", NAN}, {"en_IN", "1234567.891", 1234567.891},
        {"en_IN", "1,23,45,678", 12345678}, {"en_IN", "12,345", 12345}, {"en_IN", "1,234", 1234},
        {"en_IN", "1,00,000", 100000}, {"en_IN", "01,23,456", 123456}, {"en_IN", "-1,23,456", -123456},
        {"en_IN", "100,000", NAN}, {"en_IN", "123,45,678", NAN}, {"en_IN", "1,23,456,789", NAN}, {"en_IN", "1,00", NAN},
        {"en_IN", "12,34", NAN}, {"en_IN", "1,2,345", NAN}, {"en_IN", "1,23,45,6789", NAN}, {"en_IN", "1e5", 100000},
    };
    for (const Case& c : cases) {
        const TNumberReading read = ReadDouble(String(c.text), SettingsNamed(c.locale));
        EXPECT_EQ(read.Fit, std::isnan(c.value) ? nfNoNumber : nfNumber) << c.locale << " \"" << c.text << '"';
        if (!std::isnan(c.value)) {
            EXPECT_EQ(read.Value, c.value) << c.locale << " \"" << c.text << '"';
        }
    }
    // A field without decimals or without an exponent takes neither.
    EXPECT_EQ(ReadDouble("1.5", English, {false, false}).Fit, nfNoNumber);
    EXPECT_EQ(ReadDouble("1,500", English, {false, false}).Value, 1500);
    EXPECT_EQ(ReadDouble("1e3", English, {true, false}).Fit, nfNoNumber);
}

// Every writer of grouped numbers groups as the locale does, and what it writes reads back; the
// locale's groups come from the C library's locale (India: "3;2").
TEST(SysFormat, ANumberIsWrittenGroupedAsTheLocaleGroupsIt)
{
    const TFormatSettings& india = SettingsNamed("en_IN");
    struct Case { int digits; bool us, in; };   // a separator before the last `digits` integer digits
    const Case places[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, true, true}, {4, false, false},
                           {5, false, true}, {6, true, false}, {7, false, true}, {9, true, true}};
    for (const Case& c : places) {
        EXPECT_EQ(GroupSeparatorBefore(c.digits, English), c.us) << c.digits;
        EXPECT_EQ(GroupSeparatorBefore(c.digits, india), c.in) << c.digits;
    }
    EXPECT_FALSE(GroupSeparatorBefore(3, SettingsNamed("C")));
    // written under India's settings, and read back under them
    struct Written { String text; const char* expected; double value; };
    const Written written[] = {
        {FormatFloat(",0.###", 1234567.891, india), "12,34,567.891", 1234567.891},
        {FormatFloat("#,##0", -123456789012.0, india), "-1,23,45,67,89,012", -123456789012.0},
        {FloatToStrF(1234567.891, ffNumber, 15, 2, india), "12,34,567.89", 1234567.89},
        {DigitsInFull(1e20, 15, true, india), "10,00,00,00,00,00,00,00,00,000", 1e20},
    };
    for (const Written& w : written) {
        EXPECT_EQ(w.text, String(w.expected));
        EXPECT_EQ(ReadDouble(w.text, india).Value, w.value) << w.expected;
    }
    const TFormatSettings installed = TFormatSettings::FromLocale("en_IN.UTF-8");
    if (installed.ThousandSeparator != u',') GTEST_SKIP() << "the en_IN.UTF-8 locale is not installed";
    EXPECT_EQ(installed.UnitsGroup, 3);
    EXPECT_EQ(installed.HigherGroups, 2);
    EXPECT_EQ(TFormatSettings::FromLocale("en_US.UTF-8").HigherGroups, 3);
}

// The number is the double nearest the text, as strtod reads it in C, never rounded twice.
TEST(SysFormat, ANumberTextReadsAsTheNearestDouble)
{
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x)) continue;
        for (int digits : {15, 17, 25}) {
            char c[64];
            std::snprintf(c, sizeof c, "%.*e", digits - 1, x);
            const TNumberReading read = ReadDouble(String(c), English);
            const double expected = std::strtod(c, nullptr);
            const TNumberFit fit = expected == 0 && x != 0 ? nfTooSmall : std::isinf(expected) ? nfTooLarge : nfNumber;
            EXPECT_EQ(read.Fit, fit) << c;
            if (fit == nfNumber) {
                EXPECT_EQ(read.Value, expected) << c;
            }
        }
    }
    EXPECT_EQ(ReadDouble("9007199254740993.0000000000000000001", English).Value, 9007199254740994.0);
    EXPECT_EQ(ReadDouble("9,007,199,254,740,993.0000000000000000001", English).Value, 9007199254740994.0);
    EXPECT_EQ(ReadDouble("2.4703282292062328e-324", English).Value, 4.9406564584124654e-324);
    EXPECT_EQ(ReadDouble("2.4703282292062327e-324", English).Fit, nfTooSmall);
    EXPECT_EQ(ReadDouble("1.7976931348623158e308", English).Value, DBL_MAX);
    EXPECT_EQ(ReadDouble("1.79769313486232E308", English).Fit, nfTooLarge);
    EXPECT_EQ(ReadDouble("-0", English).Value, 0.0);
    EXPECT_TRUE(std::signbit(ReadDouble("-0", English).Value));
}

// A key goes in when typing on where it was typed can still make a number.
TEST(SysFormat, ATextMayBecomeANumberWhileItIsTyped)
{
    struct Case { const char* locale; const char* before; const char* after; bool may; };
    const Case cases[] = {
        {"en_US", "", "", true}, {"en_US", "-", "", true}, {"en_US", ".", "", true}, {"en_US", "-.", "", true},
        {"en_US", "2,", "", true}, {"en_US", "2,4", "", true}, {"en_US", "2,40", "", true}, {"en_US", "2,4000", "", false},
        {"en_US", "1234,", "", false}, {"en_US", "1,", "234", true}, {"en_US", "1,23", "4,567", true},
        {"en_US", "12,34,", "", false}, {"en_US", "1.5,", "", false}, {"en_US", "1.5.", "", false},
        {"en_US", "1e", "", true}, {"en_US", "1e-", "", true}, {"en_US", "1e-3.", "", false}, {"en_US", "x", "", false},
        {"en_US", ".", "5", true}, {"en_US", "-", ".5", true}, {"en_US", "5", "-", false}, {"en_US", "1", ",5", false}, {"en_US", "1", ",500", true},
        {"en_US", "12,3", "", true}, {"en_US", "1.", "000,5", false},
        {"de_DE", "1.", "", true}, {"de_DE", "1.5", "", true}, {"de_DE", "1.500,", "", true}, {"de_DE", ",", "", true},
        {"fr_FR", "2 ", "", true}, {"fr_FR", "2 4", "", true}, {"fr_FR", "2 4 ", "", false},
        {"en_IN", "12,34,", "", true}, {"en_IN", "12,34,5", "", true}, {"en_IN", "123,", "", false},
        {"en_IN", "1,234,", "", false}, {"en_IN", "1,23", "", true}, {"en_IN", "1,2345", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayBecomeNumber(String(c.before), String(c.after), SettingsNamed(c.locale)), c.may)
            << c.locale << " \"" << c.before << "|" << c.after << '"';
    EXPECT_FALSE(MayBecomeNumber("1.", "", English, {false, false}));
    EXPECT_FALSE(MayBecomeNumber("1e", "", English, {true, false}));
}

// A "." or "," typed is the decimal separator unless it groups digits; the keypad's decimal key
// is the decimal separator always.
TEST(SysFormat, APointOrACommaTypedIsTheDecimalSeparatorUnlessItGroups)
{
    struct Case { const char* locale; char16_t key; bool keypad; char16_t typed; };
    const Case cases[] = {
        {"en_US", u'.', false, u'.'}, {"en_US", u',', false, u','}, {"en_US", u',', true, u'.'},
        {"de_DE", u',', false, u','}, {"de_DE", u'.', false, u'.'}, {"de_DE", u'.', true, u','},
        {"fr_FR", u'.', false, u','}, {"fr_FR", u',', false, u','}, {"de_CH", u',', false, u'.'},
        {"C", u',', false, u'.'}, {"en_US", u'7', false, u'7'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedNumberChar(c.key, c.keypad, SettingsNamed(c.locale)), c.typed)
            << c.locale << " " << char(c.key) << (c.keypad ? " (keypad)" : "");
}

TEST(SysFormat, ATextThatIsNoNumberIsExplainedInTheLocalesTerms)
{
    EXPECT_EQ(NoNumberHint("1,5", English), u"\u201C1,5\u201D is no number here: decimals are written with \u201C.\u201D, "
                                            u"thousands in groups of three.");
    EXPECT_EQ(NoNumberHint("1.5", SettingsNamed("de_DE")),
              u"\u201C1.5\u201D is no number here: decimals are written with \u201C,\u201D, thousands in groups of three.");
    EXPECT_EQ(NoNumberHint("1.5", English, {false, false}),
              u"\u201C1.5\u201D is no number here: whole numbers only, thousands in groups of three.");
    EXPECT_EQ(NoNumberHint("1,234,567", SettingsNamed("en_IN")),
              u"\u201C1,234,567\u201D is no number here: decimals are written with \u201C.\u201D, thousands in groups "
              u"of three, then of two.");
    const String long400 = String(std::string(400, '9').c_str()) + "x";
    EXPECT_EQ(Copy(NoNumberHint(long400, English), 1, 23), u"\u201C9999999999999999\u2026999x\u201D");
}

// A key a field does not take is explained by what the key is: a separator the locale does not
// use, a digit beyond the decimals, or any other, the thousands separator too.
TEST(SysFormat, AKeyThatIsNotTakenIsExplainedInTheLocalesTerms)
{
    struct Case {
        const char* locale;
        char16_t key;
        TNumberNotation notation;
        const char16_t* hint;
    };
    const Case cases[] = {
        {"fr_FR", u'.', {}, u"\u201C.\u201D is not taken here: decimals are written with \u201C,\u201D"},
        {"de_CH", u',', {}, u"\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D"},
        {"en_US", u',', {},
         u"\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
        {"en_IN", u',', {},
         u"\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three, then of two"},
        {"de_DE", u'.', {},
         u"\u201C.\u201D is not taken here: decimals are written with \u201C,\u201D, thousands in groups of three"},
        {"en_US", u'.', {false, false}, u"\u201C.\u201D is not taken here: whole numbers only, thousands in groups of three"},
        {"en_US", u'.', {},
         u"\u201C.\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
        {"en_US", u'a', {false, false}, u"\u201Ca\u201D is not taken here: whole numbers only, thousands in groups of three"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyRefusalHint(c.key, SettingsNamed(c.locale), c.notation), String(c.hint)) << c.locale << " " << char(c.key);
    EXPECT_EQ(DecimalsKeyHint(u'5', 3), u"\u201C5\u201D is not taken here: the field takes 3 decimals at most");
    EXPECT_EQ(DecimalsKeyHint(u'5', 0), u"\u201C5\u201D is not taken here: the field takes whole numbers only");
}

// A text typed into a field is judged whole: the character after the longest start the field takes
// typed on is named, a later one that makes a number of a start the field did not take considered.
TEST(SysFormat, ATypedTextNamesTheFirstCharacterAfterWhichItCanBeNoNumber)
{
    const TFormatSettings english = SettingsNamed("en_US");
    const auto threeDecimals = [&](const String& before, char16_t key) {
        const String text = before + String::FromChar(key);
        if (!MayBecomeNumber(text, String(), english, {true, true})) return KeyRefusalHint(key, english, {true, true});
        const Integer point = Pos(".", text), exponent = Pos("E", text);
        const bool fourth = point > 0 && exponent == 0 && text.Length() - point > 3;
        return fourth ? DecimalsKeyHint(key, 3) : String();
    };
    struct Case {
        const char* text;
        const char16_t* why;
    };
    const Case cases[] = {
        {"1,234.5", u""},
        {"", u""},
        {"12a3", u"\u201Ca\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
        {"5000.5.5", u"\u201C.\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
        {"1.2345", u"\u201C5\u201D is not taken here: the field takes 3 decimals at most"},
        {"1.2345E2", u""},
        {"1.2345E2x", u"\u201Cx\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
        {",5", u"\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedTextRefusal(c.text, threeDecimals), String(c.why)) << c.text;
    EXPECT_EQ(MoreDecimalsWords(3), "has more decimals than the field takes (3)");
    EXPECT_EQ(MoreDecimalsWords(0), "has decimals; the field takes whole numbers only");
}

// What a number field says under itself of a text typed into it is the reason leaving it would
// give, where typing on can no longer take it away: a key after which no number can follow, or the
// first digit beyond the decimals the field takes; a number it takes, and a text on its way to one,
// nothing.  The decimals of a number are those it writes, less its exponent.
TEST(SysFormat, ATypedTextIsExplainedByTheReasonLeavingTheFieldWouldGive)
{
    const char16_t* const grammar = u"decimals are written with \u201C.\u201D, thousands in groups of three";
    const char16_t* const whole = u"whole numbers only, thousands in groups of three";
    struct Case {
        const char* locale;
        const char* text;
        Integer places;
        const char16_t* key;    // the key named; empty: no hint
        const char16_t* words;
    };
    const Case cases[] = {
        {"en_US", "1.2345", 3, u"5", u"the field takes 3 decimals at most"},
        {"en_US", "1.2345e2", 3, u"", u""},
        {"en_US", "1.2345e", 3, u"", u""},            // on its way to a number: leaving says it is none
        {"en_US", "1.23456e1", 3, u"5", u"the field takes 3 decimals at most"},
        {"en_US", "1.7976931348623157e308", 8, u"", u""},
        {"en_US", "12a3", 3, u"a", grammar},
        {"en_US", "1-2", 3, u"-", grammar},
        {"en_US", ",5", 3, u",", grammar},
        {"en_US", "1,5", 3, u"", u""},                // on its way to 1,500
        {"en_US", "5000", 0, u"", u""},
        {"en_US", "5000.", 0, u"", u""},
        {"en_US", "1e5", 0, u"", u""},
        {"en_US", "5000.5", 0, u".", u"the field takes whole numbers only"},
        {"en_US", "1234.5", 0, u".", u"the field takes whole numbers only"},
        {"en_US", "1.25e1", 0, u".", u"the field takes whole numbers only"},
        {"en_US", "1e-1", 0, u"1", u"the field takes whole numbers only"},
        {"en_US", "12a3", 0, u"a", whole},
        {"de_DE", "5000,5", 0, u",", u"the field takes whole numbers only"},
        // a blank a number may end with, which the text goes on after
        {"en_US", "1 234,5", 3, u" ", grammar},
        {"en_US", "1\u00A0234,5", 3, u"\u00A0", grammar},
        {"en_US", "1\u202F234", 0, u"\u202F", whole},
        {"de_DE", "1 234,5", 3, u" ", u"decimals are written with \u201C,\u201D, thousands in groups of three"},
        {"en_US", "1 ", 3, u"", u""},
        {"en_US", "1 a", 3, u" ", grammar},
        {"fr_FR", "1 a", 3, u"a", u"decimals are written with \u201C,\u201D, thousands in groups of three"},
        {"de_DE", ".5", 3, u".", u"decimals are written with \u201C,\u201D, thousands in groups of three"},
        {"en_IN", "12,34,567.891", 3, u"", u""},
        {"en_IN", "1,234,567.891", 3, u",",
         u"decimals are written with \u201C.\u201D, thousands in groups of three, then of two"},
    };
    for (const Case& c : cases) {
        const String key = c.key;
        const String expected = key.IsEmpty() ? String() : u"\u201C" + key + u"\u201D is not taken here: " + String(c.words);
        EXPECT_EQ(TypedTextRefusal(c.text, SettingsNamed(c.locale), c.places), expected) << c.locale << " " << c.text;
    }
    struct Decimals { const char* text; Integer decimals; };
    const Decimals decimals[] = {{"5000", 0}, {"5000.", 0}, {"1.25", 2}, {"1.5E3", 0}, {"1.5e-3", 4}, {"1.50e1", 1},
                                 {"1,234.5 ", 1}, {"1e-400", 400}};
    for (const Decimals& d : decimals) EXPECT_EQ(WrittenDecimals(d.text, English), d.decimals) << d.text;
}

TEST(SysFormat, StrToFloatOfGarbageRaisesConvertError)
{
    try {
        StrToFloat("garbage", English);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'garbage' is not a valid floating point value");
    }
    EXPECT_THROW(StrToFloat("1.5", French), EConvertError);
}

TEST(SysFormat, Str)
{
    struct Case { Extended value; int width, decimals; const char* text; };
    const Case cases[] = {
        {1, 23, -1, " 1.00000000000000E+0000"},
        {-2.5, 23, -1, "-2.50000000000000E+0000"},
        {1234.5, 12, -1, " 1.235E+0003"},
        {0.00042L, 1, -1, " 4.2E-0004"},
        {0, 10, -1, " 0.0E+0000"},
        {1e300, 14, -1, " 1.00000E+0300"},
        {12.5, 7, 2, "  12.50"},
        {-0.125, 0, 2, "-0.13"},
        {3, 1, 0, "3"},
        {-0.001L, 6, 2, "  0.00"},
        {1234567.5, 3, 1, "1234567.5"},
    };
    for (const Case& c : cases) {
        const String s = c.decimals < 0 ? Str(c.value, c.width) : Str(c.value, c.width, c.decimals);
        EXPECT_EQ(s, c.text) << c.text;
    }
}

TEST(SysFormat, Val)
{
    struct Case { const char* text; Extended value; int code; };
    const Case cases[] = {
        {"12.5", 12.5, 0},
        {"  3", 3, 0},
        {"-2.5E2", -250, 0},
        {"1E400", 1e400L, 0},
        {"3.5x", 0, 4},
        {"3,5", 0, 2},
        {"abc", 0, 1},
        {"", 0, 1},
        {"12 ", 0, 3},
    };
    for (const Case& c : cases) {
        Extended value = -99;
        int code = -1;
        Val(c.text, value, code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    struct IntCase { const char* text; Integer value; int code; };
    const IntCase intCases[] = {{"42", 42, 0}, {" -7", -7, 0}, {"4x", 0, 2}, {"", 0, 1}, {"-2147483648", INT32_MIN, 0}};
    for (const IntCase& c : intCases) {
        Integer value = -99;
        int code = -1;
        Val(c.text, value, code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    Integer value = 0;
    int code = 0;
    Val("99999999999", value, code);
    EXPECT_NE(code, 0);
}
