/*
 * Checks how an axis control places ticks, writes labels and converts between values and pixels. A
 * typical test sets properties on the fixture's axis, paints it, then compares two records of that
 * pass: the ticks the axis keeps itself, and the label values and texts its label event handed to
 * a log. Painting has to come between setting and reading, since both records are taken from the
 * last pass. Some tests skip painting and check property rules or the free functions for
 * formatting, decimals and dragging directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChartTestSupport.h"
#include "chart/VEZ_Scale.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/tests/FormatSettingsGuard.h"

namespace {

// Collects the labels an axis writes.
class TLabelLog : public TObject {
public:
    // Called through OnBeforeTickLabel with the text about to be written, which it leaves as it
    // is. Ticks whose label is blank arrive here too, so Texts may hold empty strings.
    void Label(TObject*, TScaleType, double v, String& text)
    {
        Values.push_back(v);
        Texts.push_back(text.ToUtf8());
    }
    std::vector<double> Values;
    std::vector<std::string> Texts;
};

class Axis : public ::testing::Test {
protected:
    Axis() : S(nullptr)
    {
        S.SetSuppressPaint(false);
        S.SetBounds(0, 0, 400, 400);
        S.OnBeforeTickLabel = TBeforeTickLabelEvent(&Log, &TLabelLog::Label);
    }
    void Paint()
    {
        // Several tests paint more than once; without clearing, the labels of earlier passes would
        // stay in front of the new ones.
        Log.Values.clear();
        Log.Texts.clear();
        S.Paint();
    }
    std::vector<double> Ticks() const
    {
        std::vector<double> t;
        // Tick indices start at 1. The ticks keep the order they were recorded in, which need not
        // be ascending.
        for (Integer i = 1; i <= S.NumTicks(); ++i) t.push_back(S.GetTickPos(i));
        return t;
    }
    static std::vector<double> Range(double from, double step, int count)
    {
        std::vector<double> v;
        for (int i = 0; i < count; ++i) v.push_back(from + i * step);
        return v;
    }
    static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
    {
        // The fatal check leaves this function when the sizes differ, so the loop cannot index
        // past the end of want.
        ASSERT_EQ(got.size(), want.size());
        // The tolerance grows with the value: about 1e-7 at 100, and about 4.4e-5 days, or four
        // seconds, at a date in 2021.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << i;
    }
    TFormatSettingsGuard English;   // labels in the English settings, whatever the locale
    // Declared before S and so destroyed after it, as the handler of S points to this log.
    TLabelLog Log;
    TScale S;
};

TEST_F(Axis, NewControlDefaultsAndTransform)
{
    EXPECT_EQ(S.RangeLow(), 0);
    EXPECT_EQ(S.RangeHigh(), 100);
    EXPECT_EQ(S.DecPlaces(), -2);
    EXPECT_EQ(S.MinTicks(), 3);
    EXPECT_EQ(S.ScaleType(), sctXB);
    EXPECT_EQ(S.MarginLeft(), 20);
    // k = 359 / 100, d = 20
    EXPECT_EQ(S.ConvertToPixelCoords(0), 20);
    EXPECT_EQ(S.ConvertToPixelCoords(100), 379);
    EXPECT_EQ(S.ConvertToPixelCoords(50), 200);   // 199.5 rounds to even
    EXPECT_DOUBLE_EQ(S.ConvertPixelToScale(379), 100);
}

TEST_F(Axis, PropertyRules)
{
    S.SetRangeLow(5);
    // An end set equal to the other is kept and the other moves to one above it, so the range
    // never has zero width. Here the low end becomes 6, leaving the range reversed.
    S.SetRangeHigh(5);
    EXPECT_EQ(S.RangeLow(), 6);
    EXPECT_EQ(S.RangeHigh(), 5);
    S.SetRange(7, 9);
    S.SetRangeLow(9);
    EXPECT_EQ(S.RangeHigh(), 10);
    // Decimal places are held to -3..12. Tick counts are held to 2..10, except that 0 stays 0.
    struct { Integer In, Dec, Ticks; } cases[] = {{20, 12, 10}, {-7, -3, 2}, {1, 1, 2}, {15, 12, 10}, {0, 0, 0}};
    for (auto c : cases) {
        S.SetDecPlaces(c.In);
        S.SetMinTicks(c.In);
        EXPECT_EQ(S.DecPlaces(), c.Dec) << c.In;
        EXPECT_EQ(S.MinTicks(), c.Ticks) << c.In;
    }
}

TEST_F(Axis, LogarithmicNeedsAPositiveRangeAfterLoading)
{
    S.Loaded();
    S.SetRange(0, 1000);
    // A range that reaches 0 has no logarithm at its low end: the setter leaves the flag off, so
    // the range must be made positive first.
    S.SetLogarithmic(true);
    EXPECT_FALSE(S.Logarithmic());
    S.SetRange(1, 1000);
    S.SetLogarithmic(true);
    EXPECT_TRUE(S.Logarithmic());
    // 10 lies a third of the span (359 px) from the left margin.
    EXPECT_EQ(S.ConvertToPixelCoords(10), 20 + static_cast<int>(std::nearbyint(359.0 / 3)));
    // Zero lies on no logarithmic axis; it converts to pixel 0, outside the left margin of 20.
    EXPECT_EQ(S.ConvertToPixelCoords(0), 0);
}

TEST_F(Axis, LinearTicksOnAVerticalAxis)
{
    S.SetScaleType(sctYL);
    S.SetRange(0, 100);
    S.SetMinTicks(5);
    Paint();
    // The major step is 10 and the minor one 2. The 51 minor ticks are recorded first, then the 11
    // major ones again, 62 in all.
    std::vector<double> want = Range(0, 2, 51);
    const std::vector<double> majors = Range(0, 10, 11);
    want.insert(want.end(), majors.begin(), majors.end());
    ExpectNear(Ticks(), want);
    EXPECT_EQ(Log.Texts, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
}

TEST_F(Axis, HorizontalAxisRecordsMajorTicksOnlyWithoutShortTicks)
{
    S.SetRange(0, 1);
    S.SetMinTicks(4);
    S.SetShortTicks(false);
    Paint();
    ExpectNear(Ticks(), Range(0, 0.2, 6));
    EXPECT_EQ(Log.Texts, (std::vector<std::string>{"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}));
}

// With MinTicks 0 the step is 1 whatever the range: ticks closer together than a pixel are drawn,
// and labelled, once at each pixel the ticks fall on, the first of them there, however many more
// of them the range holds.  A 400-pixel axis spans 359 pixels.
TEST_F(Axis, StepsOfOneCloserThanAPixelAreDrawnOnceAtEachPixel)
{
    S.SetScaleType(sctYL);
    S.SetMinTicks(0);
    S.SetShortTicks(false);
    for (const double high : {20.0, 1000.0, 1e300}) {
        S.SetRange(0, high);
        Paint();
        std::vector<double> firstAtEachPixel;
        // The cap of 100001 keeps this loop short for 1e300, where all values up to it share the
        // first pixel.
        for (double v = 0; v <= std::min(high, 100001.0); ++v)
            if (firstAtEachPixel.empty() || S.ConvertToPixelCoords(v) != S.ConvertToPixelCoords(firstAtEachPixel.back()))
                firstAtEachPixel.push_back(v);
        EXPECT_EQ(Log.Values, firstAtEachPixel) << high;
        // At 20 the ticks are about 18 pixels apart and all 21 are labelled; at 1000 they crowd
        // onto the 360 pixels from end to end of the axis.
        EXPECT_EQ(Log.Values.size(), high == 20 ? 21u : high == 1000 ? 360u : 1u) << high;
        // Ticks not drawn are still recorded, but the list stops at 250: a range of 1000 would
        // need 1001.
        EXPECT_EQ(S.NumTicks(), Integer(std::min(high + 1, 250.0))) << high;   // recorded all the same
    }
}

TEST_F(Axis, ZeroDecimalsLabelOnlyWholeNumbers)
{
    S.SetRange(0, 2);
    S.SetMinTicks(10);
    S.SetDecPlaces(0);
    S.SetShortTicks(false);
    Paint();
    // More than three labels means that some ticks fall between whole numbers; those reach the log
    // with empty text.
    ASSERT_GT(Log.Texts.size(), 3u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < Log.Texts.size(); ++i)
        if (!Log.Texts[i].empty()) shown.push_back(Log.Texts[i]);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(Axis, UserTextsAndInscripts)
{
    S.SetRange(0, 100);
    S.SetMinTicks(5);
    S.SetLabelType(ftUserText);
    S.SetUserTickText("a|b|c");
    Paint();
    ASSERT_EQ(Log.Texts.size(), 11u);
    EXPECT_EQ(Log.Texts[0], "a");
    EXPECT_EQ(Log.Texts[1], "b");
    EXPECT_EQ(Log.Texts[2], "c");
    // Ticks beyond the last field repeat it, so the eleventh still reads "c".
    EXPECT_EQ(Log.Texts[10], "c");
    // The number replaces "&"; without one, the inscript goes in front. An empty label stays
    // empty.
    EXPECT_EQ(ApplyInscript("25", "& kN").ToUtf8(), "25 kN");
    EXPECT_EQ(ApplyInscript("1.5", "x=").ToUtf8(), "x=1.5");
    EXPECT_EQ(ApplyInscript("", "x=").ToUtf8(), "");
    EXPECT_EQ(UserTickField("", 2).ToUtf8(), "");
}

TEST_F(Axis, LogarithmicTicksAndLabels)
{
    struct Case {
        double Lo, Hi;
        Integer MinTicks, Dec;
        std::vector<std::string> Labels;
    };
    // Three ticks label only the decades, five add the 2 and 5 of each. With -3 decimals the
    // exponent is written, so 10000 reads "4".
    const Case cases[] = {
        {1, 1000, 3, -2, {"1", "10", "100", "1000"}},
        {1, 1000, 5, -2, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
        {0.01, 10, 3, -2, {"0.01", "0.1", "1", "10"}},
        {1, 10000, 3, -3, {"0", "1", "2", "3", "4"}},
    };
    S.SetScaleType(sctYL);
    S.SetShortTicks(false);
    for (const Case& c : cases) {
        S.SetRange(c.Lo, c.Hi);
        S.SetLogarithmic(true);
        S.SetMinTicks(c.MinTicks);
        S.SetDecPlaces(c.Dec);
        Paint();
        EXPECT_EQ(Log.Texts, c.Labels) << c.Lo << ".." << c.Hi << " " << c.MinTicks;
        EXPECT_EQ(static_cast<size_t>(S.NumTicks()), c.Labels.size());
    }
}

// Labels write numbers as the user's locale does, with its decimal separator: fixed, scientific
// and logarithmic ones alike (no label groups thousands).
TEST_F(Axis, LabelsWriteTheLocalesDecimalSeparator)
{
    struct Case {
        char16_t Decimal, Thousands;
        std::vector<std::string> Fixed, Scientific, Logarithmic;
    };
    // The zero of a scientific axis is written "0.0", the others with a blank for their sign.
    const Case cases[] = {
        {u'.', 0,
         {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"},
         {"0.0", " 1.0E+06", " 2.0E+06", " 3.0E+06", " 4.0E+06"},
         {"0.01", "0.1", "1", "10"}},
        {u'.', u',',
         {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"},
         {"0.0", " 1.0E+06", " 2.0E+06", " 3.0E+06", " 4.0E+06"},
         {"0.01", "0.1", "1", "10"}},
        {u',', u'.',
         {"0,00", "0,20", "0,40", "0,60", "0,80", "1,00"},
         {"0,0", " 1,0E+06", " 2,0E+06", " 3,0E+06", " 4,0E+06"},
         {"0,01", "0,1", "1", "10"}},
        {u',', u'\u202F',
         {"0,00", "0,20", "0,40", "0,60", "0,80", "1,00"},
         {"0,0", " 1,0E+06", " 2,0E+06", " 3,0E+06", " 4,0E+06"},
         {"0,01", "0,1", "1", "10"}},
        {u'.', u'\u2019',
         {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"},
         {"0.0", " 1.0E+06", " 2.0E+06", " 3.0E+06", " 4.0E+06"},
         {"0.01", "0.1", "1", "10"}},
    };
    // The separators are global. The checks in the loop are all non-fatal, so the restore at the
    // end is reached even when one fails.
    const TFormatSettings saved = FormatSettings;
    S.SetScaleType(sctYL);
    S.SetShortTicks(false);
    for (const Case& c : cases) {
        FormatSettings.DecimalSeparator = c.Decimal;
        FormatSettings.ThousandSeparator = c.Thousands;
        // The previous case left the axis logarithmic, which the range from 0 set next does not
        // allow.
        S.SetLogarithmic(false);
        S.SetRange(0, 1);
        S.SetMinTicks(4);
        Paint();
        EXPECT_EQ(Log.Texts, c.Fixed) << static_cast<char>(c.Decimal);
        // The tick count stays at 4, giving steps of 1e6, and the automatic decimals now choose
        // scientific notation.
        S.SetRange(0, 4e6);
        Paint();
        EXPECT_EQ(Log.Texts, c.Scientific) << static_cast<char>(c.Decimal);
        S.SetRange(0.01, 10);
        S.SetLogarithmic(true);
        S.SetMinTicks(3);
        Paint();
        EXPECT_EQ(Log.Texts, c.Logarithmic) << static_cast<char>(c.Decimal);
    }
    FormatSettings = saved;
}

TEST_F(Axis, TimeTicksInSeconds)
{
    S.SetScaleType(sctYL);
    S.SetLabelType(ftTime);
    S.SetRange(0, 3600);
    S.SetMinTicks(4);
    Paint();
    EXPECT_EQ(Log.Texts, (std::vector<std::string>{" 00:00:00", " 00:10:00", " 00:20:00", " 00:30:00", " 00:40:00",
                                                   " 00:50:00", " 01:00:00"}));
    // 31 minor ticks every 120 s, then the 7 major ones recorded again.
    EXPECT_EQ(S.NumTicks(), 31 + 7);
    EXPECT_DOUBLE_EQ(S.GetTickPos(2), 120);
    EXPECT_EQ(FormatSeconds(-3725.5, true).ToUtf8(), "-01:02:05.500");
    // The value is rounded before it is split into fields, so it carries over to ten minutes
    // instead of reading 00:09:59.
    EXPECT_EQ(FormatSeconds(599.9999999, false).ToUtf8(), " 00:10:00");
}

TEST_F(Axis, TimeAxisFallsBackToNumbersWhenNoStepFits)
{
    S.SetLabelType(ftTime);
    EXPECT_EQ(S.DecPlaces(), 4);
    S.SetRange(0, 1000000);
    S.SetShortTicks(false);
    Paint();
    ASSERT_FALSE(Log.Texts.empty());
    // A time label would begin with a blank or a minus sign, so a leading "0" shows a plain
    // number.
    EXPECT_EQ(Log.Texts[0].substr(0, 1), "0");
}

TEST_F(Axis, MonthTicksOfOneYear)
{
    S.SetLabelType(ftDateTime);
    S.SetRange(EncodeDate(2021, 1, 1), EncodeDate(2022, 1, 1));
    S.SetMinTicks(3);
    S.SetShortTicks(false);
    Paint();
    // The step is three months, and the start of the range, 1 January 2021, gets no tick.
    ExpectNear(Ticks(), {EncodeDate(2021, 4, 1), EncodeDate(2021, 7, 1), EncodeDate(2021, 10, 1),
                         EncodeDate(2022, 1, 1)});
    ASSERT_EQ(Log.Texts.size(), 4u);
    EXPECT_EQ(Log.Texts[0], "Apr-2021");
    EXPECT_EQ(Log.Texts[3], "Jan-2022");
}

TEST_F(Axis, HourTicksWithTheirDateLines)
{
    S.SetLabelType(ftDateTime);
    const double day = EncodeDate(2021, 3, 14);
    S.SetRange(day, day + 1);
    S.SetMinTicks(4);
    S.SetShortTicks(false);
    Paint();
    // Step 6 hours; after each time label the date when the day changes.
    EXPECT_EQ(Log.Texts, (std::vector<std::string>{"00:00", "14-Mar-2021", "06:00", "12:00", "18:00", "00:00",
                                                   "15-Mar-2021"}));
    S.SetShortTicks(true);
    Paint();
    // 24 / 2 + 1 ticks; the five major ones are not recorded a second time here.
    EXPECT_EQ(S.NumTicks(), 13);   // every 2 hours
}

TEST_F(Axis, DayTicks)
{
    S.SetLabelType(ftDateTime);
    S.SetRange(EncodeDate(2021, 1, 1), EncodeDate(2021, 1, 29));
    S.SetMinTicks(4);   // 7 days per tick
    S.SetShortTicks(false);
    Paint();
    EXPECT_EQ(Log.Texts, (std::vector<std::string>{"01-Jan-2021", "08-Jan-2021", "15-Jan-2021", "22-Jan-2021",
                                                   "29-Jan-2021"}));
}

TEST_F(Axis, InvalidAndTooShortDateRangesShowMessages)
{
    S.SetLabelType(ftDateTime);
    S.SetRange(10, 5);
    Paint();
    EXPECT_EQ(S.NumTicks(), 0);
    EXPECT_TRUE(Log.Texts.empty());
    S.SetScaleType(sctYL);
    S.SetRange(1000, 1000 + 0.001 / 86400);
    Paint();
    EXPECT_EQ(S.NumTicks(), 0);
}

TEST_F(Axis, AutomaticDecimals)
{
    // From 1 to 10 to 100 the decimals fall from 2 to 1 to 0, while 1e6 and 1e-4 give -1. A count
    // of 0 or more is passed through.
    EXPECT_EQ(AutoDecPlaces(-2, 100, 0), 0);
    EXPECT_EQ(AutoDecPlaces(-2, 1, 0), 2);
    EXPECT_EQ(AutoDecPlaces(-2, 10, 0), 1);
    EXPECT_EQ(AutoDecPlaces(-3, 1e6, 0), -1);
    EXPECT_EQ(AutoDecPlaces(-2, 1e-4, 0), -1);
    EXPECT_EQ(AutoDecPlaces(3, 1, 0), 3);
    EXPECT_EQ(AutoLogDecPlaces(-2, 10, 0.01), 3);
    EXPECT_EQ(AutoLogDecPlaces(-2, 1000, 1), 0);
    EXPECT_EQ(AutoLogDecPlaces(-3, 1000, 1), -3);
}

TEST_F(Axis, TransparentHelperDrawsItsBaseLineAtTheOffset)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 400, 400);
    S.SetScaleType(sctXT);
    S.SetIsHelperComponent(true);
    S.SetTransparent(true);
    S.SetShortTicks(false);
    S.SetCaption("");
    S.UseForeignCanvas(&bmp.Canvas(), 0, 150);
    S.SetMarginTop(5);
    S.Paint();
    // The base line lies at the canvas offset plus the top margin, 150 + 5. The row above stays
    // white because the axis is transparent.
    EXPECT_EQ(bmp.Canvas().Pixel(200, 155), clBlack);
    EXPECT_EQ(bmp.Canvas().Pixel(200, 154), clWhite);
}

TEST_F(Axis, PanAndZoomByDragging)
{
    TPanZoomInput in;
    in.Width = 340; in.Height = 60; in.MarginLeft = 20; in.MarginRight = 20;
    in.Low = 0; in.High = 100; in.AnchorLow = 0; in.AnchorHigh = 100;
    in.AnchorX = 100; in.X = 130; in.Action = maPan;
    double lo, hi;
    ASSERT_TRUE(PanZoomRange(in, lo, hi));
    // Between the margins lie 300 pixels for 100 units, so dragging 30 pixels to the right moves
    // the range down by 10.
    EXPECT_DOUBLE_EQ(lo, -10);
    EXPECT_DOUBLE_EQ(hi, 90);
    in.Action = maNone;
    EXPECT_FALSE(PanZoomRange(in, lo, hi));
    S.SetMouseAction(maPan);
    // A double click swaps panning and zooming; another action, such as maZoomDrag below, is left
    // alone.
    S.DblClick();
    EXPECT_EQ(S.MouseAction(), maZoom);
    S.DblClick();
    EXPECT_EQ(S.MouseAction(), maPan);
    S.SetMouseAction(maZoomDrag);
    S.DblClick();
    EXPECT_EQ(S.MouseAction(), maZoomDrag);
}

}  // namespace
