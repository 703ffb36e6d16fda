/*
 * Checks the frame of a chart: margins and data area, the way from world values to pixels and
 * back, axis ranges and their limits, zoom history, layers, settings objects, and the sharing and
 * copying of charts. Expected pixels are worked out from the margins, so a change of the default
 * layout reaches many tests. A bad value may be clamped, ignored or answered with an
 * EVEZDIzureError, and the tests tell these apart. The last ones make a change to two charts, of
 * which one has built its parts beforehand, and compare what both draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "ChartTestSupport.h"
#include "chart/VEZ_dizure.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"

namespace {

class Chart : public ::testing::Test {
protected:
    Chart() : D(nullptr) { D.SetSuppressPaint(false); }
    // Leaves 280 - 50 - 10 = 220 by 200 - 16 - 32 = 152 pixels between the margins of a new chart.
    // The tests that call this take their expected pixels from these numbers.
    void DeclaredMargins()
    {
        D.SetMarginLeft(50);
        D.SetMarginRight(10);
        D.SetMarginTop(16);
        D.SetMarginBottom(32);
    }
    TPoint Px(double x, double y, Integer layer = 1)
    {
        TPoint p;
        D.R2M(layer, x, y, p.X, p.Y);
        return p;
    }
    TDIzure D;
};

TEST_F(Chart, NewChartHasTheStandardLayout)
{
    EXPECT_EQ(D.Width(), 280);
    EXPECT_EQ(D.Height(), 200);
    EXPECT_EQ(D.MarginLeft(), 50);
    EXPECT_EQ(D.MarginRight(), 20);
    EXPECT_EQ(D.MarginTop(), 20);
    EXPECT_EQ(D.MarginBottom(), 40);
    // 280 - 50 - 20 is 210 and 200 - 20 - 40 is 140; the data bitmap has one pixel more each way,
    // because it includes both edges.
    EXPECT_EQ(D.GrafBmp().Width(), 211);
    EXPECT_EQ(D.GrafBmp().Height(), 141);
    EXPECT_EQ(D.StandardLayout(), rcl_X1Bottom_Y1Left);
    EXPECT_TRUE(D.Scale1X().Visible());
    EXPECT_TRUE(D.Scale1Y().Visible());
    EXPECT_FALSE(D.GetScalePropsX(2).Visible());
    EXPECT_EQ(D.Scale1X().ScaleType(), sctXT);
    EXPECT_EQ(D.Scale1Y().ScaleType(), sctYR);
    EXPECT_EQ(D.ScaleControlX(1).Name().ToUtf8(), "RC_FScale_X_1");
    EXPECT_EQ(D.GetScalePropsY(2).ColorScale(), clMaroon);
    EXPECT_EQ(D.FillColor(), 12632256);
    EXPECT_EQ(D.CrossHair(3).Layer(), 3);
    EXPECT_EQ(D.CrossHair(3).LineType(), TPenStyle::psDashDotDot);
}

TEST_F(Chart, DataAreaAndWorldToPixelWithTheDeclaredMargins)
{
    DeclaredMargins();
    EXPECT_EQ(D.GrafBmp().Width(), 221);
    EXPECT_EQ(D.GrafBmp().Height(), 153);
    D.SetRange(1, 0, 0, 10, 1);
    // World y grows upwards and pixels downwards: y = 0 lies at 200 - 32 = 168 and y = 1 at the
    // top margin, 16.
    EXPECT_EQ(Px(0, 0), (TPoint{50, 168}));
    EXPECT_EQ(Px(10, 1), (TPoint{270, 16}));
    EXPECT_EQ(Px(5, 0.5), (TPoint{160, 92}));
    double x, y;
    D.M2R(1, 270, 16, x, y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 1);
    // Pixels round half to even and far points clamp before rounding.
    D.SetRange(1, 0, 0, 220, 152);
    // One unit is one pixel here, so 0.5 falls on 50.5 and 1.5 on 51.5. Both go to the even
    // neighbour, 50 and 52; rounding halves up would give 51 for the first.
    EXPECT_EQ(Px(0.5, 0).X, 50);
    EXPECT_EQ(Px(1.5, 0).X, 52);
    EXPECT_EQ(Px(1e300, 0).X, 2147483647);
    EXPECT_EQ(Px(0, 0, 0), Px(0, 0, 1));   // the layer is clamped to 1..16
}

TEST_F(Chart, LogarithmicAxes)
{
    DeclaredMargins();
    D.Scale1X().SetRangeLow(1);
    D.Scale1X().SetRangeHigh(100);
    D.Scale1X().SetLogarithmic(true);
    EXPECT_TRUE(D.Scale1X().Logarithmic());
    // Over the two decades 1 to 100 the value 10 is the middle: 50 + 220 / 2 = 160. Zero has no
    // logarithm and is put at pixel 0.
    EXPECT_EQ(Px(10, 0).X, 160);
    EXPECT_EQ(Px(0, 0).X, 0);
    // Before loading the flag is taken whatever the range; the transforms then refuse it.
    try {
        D.GetScalePropsX(3).SetLogarithmic(true);
        ADD_FAILURE() << "no error";
    } catch (const EVEZDIzureError& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Logarithmic axis must not be negative.");
    }
    // Takes the flag back, so that the chart is not left with an axis its transforms refuse.
    D.GetScalePropsX(3).SetLogarithmic(false);
}

TEST_F(Chart, MinimumSize)
{
    DeclaredMargins();
    D.SetBounds(0, 0, 50, 10);
    // The size asked for is raised until 80 by 20 pixels remain between the margins: 50 + 10 + 80
    // = 140 and 16 + 32 + 20 = 68.
    EXPECT_EQ(D.Width(), 140);
    EXPECT_EQ(D.Height(), 68);
}

TEST_F(Chart, IsometricOnASquareDataArea)
{
    D.SetBounds(0, 0, 270, 200);   // data area 200 x 140 ... made square below
    // The bottom margin becomes 200 - 20 - 200 = -20, which makes the data area 200 pixels high,
    // equal to its width of 270 - 50 - 20.
    D.SetMarginBottom(D.Height() - D.MarginTop() - 200);
    ASSERT_EQ(D.GrafBmp().Width(), D.GrafBmp().Height());
    D.SetRange(1, 0, 10, 40, 20);
    D.SetIsometric(true);
    // x spans 40 and y only 10. On a square area an equal scale needs 40 both ways, so y is
    // widened about its centre 15, to -5..35.
    EXPECT_DOUBLE_EQ(D.Scale1Y().RangeHigh() - D.Scale1Y().RangeLow(), 40);
    EXPECT_DOUBLE_EQ(D.Scale1Y().Center(), 15);
}

// A range set, fitted or recentred whose ends would lie beyond the doubles leaves the layer its
// range; an isometric layer keeps both of its ranges.  The chart is 100 x 400, its data area
// 31 x 341: an x range of 0 to the largest double would need a y range eleven times as wide.
TEST_F(Chart, RangesBeyondTheDoublesLeaveTheLayerItsRange)
{
    // The width of a range from -Max to Max overflows to infinity, which is how the first case and
    // those fitted with a margin leave the doubles.
    constexpr double Max = std::numeric_limits<double>::max();
    struct Case {
        const char* Name;
        bool Isometric;
        std::function<void(TDIzure&)> Do;
        double XHigh;   // the x range's high end afterwards; its low end stays 0
    };
    const Case cases[] = {
        {"x range wider than the doubles", true, [](TDIzure& d) { d.SetRange(1, -Max, 0, Max, 1); }, 1},
        {"y range the height carries beyond", true, [](TDIzure& d) { d.SetRange(1, 0, 0, Max, 1); }, 1},
        {"fitted to the data", true, [](TDIzure& d) { d.MoveTo(0.0, 0.0); d.MoveTo(Max, 1.0); d.AutoRange(1, 0); }, 1},
        {"recentred for a new size", true,
         [](TDIzure& d) {
             // The axis takes this end, as the expected XHigh shows. It is the new height that
             // then asks for a y range no double can hold, and that fit must be dropped.
             d.Scale1X().SetRangeHigh(Max);
             d.SetBounds(0, 0, 100, 401);
         },
         Max},
        {"fitted with a margin", false, [](TDIzure& d) { d.MoveTo(-Max, -Max); d.MoveTo(Max, Max); d.AutoRange(1, 10); }, 1},
        {"every layer fitted with a margin", false,
         [](TDIzure& d) {
             d.MoveTo(-Max, -Max);
             d.MoveTo(Max, Max);
             d.AutoRange(0, 10);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDIzure d(nullptr);
        d.SetBounds(0, 0, 100, 400);
        d.SetIsometric(c.Isometric);
        // Read after SetIsometric, which may itself change the y range; from here on the range
        // must stay.
        const double yLow = d.Scale1Y().RangeLow(), yHigh = d.Scale1Y().RangeHigh();
        c.Do(d);
        EXPECT_EQ(d.Scale1X().RangeLow(), 0);
        EXPECT_EQ(d.Scale1X().RangeHigh(), c.XHigh);
        EXPECT_EQ(d.Scale1Y().RangeLow(), yLow);
        EXPECT_EQ(d.Scale1Y().RangeHigh(), yHigh);
    }
}

TEST_F(Chart, ZoomHistoryRing)
{
    D.ClearZoomHistory();
    for (int i = 1; i <= 17; ++i) D.SetRange(1, 0, 0, i, 1);   // 17 more pushes: the ring wraps
    TRectDouble e;
    // Entry 0 is the newest and -15 the oldest of the sixteen the ring keeps. The range ending at
    // 1 has been overwritten, so the oldest ends at 2.
    ASSERT_TRUE(D.GetZoomStackEntry(1, 0, e));
    EXPECT_EQ(e.Right, 17);
    ASSERT_TRUE(D.GetZoomStackEntry(1, -15, e));
    EXPECT_EQ(e.Right, 2);
    EXPECT_FALSE(D.GetZoomStackEntry(1, 1, e));
    D.ZoomHistory(-15);
    EXPECT_EQ(D.Scale1X().RangeHigh(), 2);
    // Going back adds no entry: after the step to 2, entry 0 is still the range ending at 17.
    D.ZoomHistory(0);
    EXPECT_EQ(D.Scale1X().RangeHigh(), 17);
    D.ZoomHistory(-16);   // outside: nothing
    EXPECT_EQ(D.Scale1X().RangeHigh(), 17);
}

TEST_F(Chart, NeverWrittenHistorySlotsLeaveTheRange)
{
    D.ClearZoomHistory();
    D.SetRange(1, 0, 0, 5, 5);
    // One range has been set since the clearing, so the entry five steps back was never written
    // and must not be applied.
    D.ZoomHistory(-5);
    EXPECT_EQ(D.Scale1X().RangeHigh(), 5);
}

TEST_F(Chart, TicksOfTheActiveLayerCountFromTheLowEnd)
{
    D.SetRange(1, 0, 0, 10, 1);
    D.Scale1X().SetShortTicks(false);
    D.Paint();
    ASSERT_GT(D.TickNumX(), 2);
    EXPECT_EQ(D.GetTickPosX(1), 0);
    EXPECT_EQ(D.GetTickPosX(D.TickNumX()), 10);
    // Ticks are numbered from 1 to TickNumX(), and a number outside reads as 0. The check above
    // the last tick is the telling one, since that tick lies at 10 while the first lies at 0
    // anyway.
    EXPECT_EQ(D.GetTickPosX(0), 0);
    EXPECT_EQ(D.GetTickPosX(D.TickNumX() + 1), 0);
}

// Collects the chart's information messages.
std::vector<std::string> Messages;

TEST(ChartSharing, UseDataOfSharesTheListAndRefusesItsLimits)
{
    Messages.clear();
    // Answers each message box in place of a user and records its text, so the test does not wait
    // for a click. It also checks that OK is the one button offered.
    MessageBoxHook = [](const TMessageBoxRequest& r) -> std::optional<Integer> {
        EXPECT_EQ(r.Buttons, std::vector<Integer>{mrOk});
        Messages.push_back(r.Text.ToUtf8());
        return mrOk;
    };
    TDIzure a(nullptr), b(nullptr);
    b.SetUseDataOf(&b);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "DIzure: Cannot share data with myself");
    b.SetUseDataOf(&a);
    EXPECT_EQ(b.UseDataOf(), &a);
    // b draws into the list of a, so a counts the items, and b sees what a adds.
    b.MoveTo(1.0, 2.0);
    b.DrawTo(3.0, 4.0);
    EXPECT_EQ(a.NumItems(), 2);
    EXPECT_EQ(a.GetItemCount(tkLineto), 1);
    EXPECT_EQ(a.GetChartItem(1).x, 3);
    a.MarkAt(5.0, 5.0, 3);
    EXPECT_EQ(b.NumItems(), 3);
    a.SetUseDataOf(&b);   // a has users of its own
    EXPECT_EQ(Messages.back(), "DIzure: Cannot use foreign data. Other DIzures are using my own data.");
    TDIzure c(nullptr), d(nullptr), e(nullptr), f(nullptr);
    // With b these make four users, the most one list takes. f names b, which leads to a, and
    // would be the fifth.
    for (TDIzure* u : {&c, &d, &e}) u->SetUseDataOf(&a);
    f.SetUseDataOf(&b);   // b uses a: a is the owner, which has four users already
    EXPECT_EQ(Messages.back(), "DIzure: Max. number of data shares exceeded");
    EXPECT_EQ(f.UseDataOf(), nullptr);
    b.ClearGraf();
    EXPECT_EQ(a.NumItems(), 0);
    a.MoveTo(0.0, 0.0);   // the owner appends after a user cleared the shared list
    a.DrawTo(1.0, 1.0);
    EXPECT_EQ(e.NumItems(), 2);
    for (TDIzure* u : {&b, &c, &d, &e}) u->SetUseDataOf(nullptr);
    // The hook is global; left in place it would go on answering the boxes of later tests.
    MessageBoxHook = nullptr;
}

// ---------------------------------------------------------------- axis properties

TEST(ScaleProps, DefaultsAndRangeRules)
{
    TScalePropsHoriz p;
    EXPECT_EQ(p.RangeLow(), 0);
    EXPECT_EQ(p.RangeHigh(), 1);
    EXPECT_EQ(p.MinRange(), 1e-10);
    EXPECT_EQ(p.DecPlaces(), -2);
    EXPECT_EQ(p.MinTicks(), 3);
    EXPECT_FALSE(p.Visible());
    EXPECT_TRUE(p.ShortTicks());
    EXPECT_EQ(p.ScaleType(), sctXT);
    // The end being set stays and the other gives way. With a least width of 0.5 a high end of 0.3
    // pushes the low end to -0.2, and for q a low end of 0.8 pushes the high end to 1.3.
    p.SetMinRange(0.5);
    p.SetRangeHigh(0.3);
    EXPECT_DOUBLE_EQ(p.RangeLow(), -0.2);
    EXPECT_DOUBLE_EQ(p.RangeHigh(), 0.3);
    TScalePropsHoriz q;
    q.SetMinRange(0.5);
    q.SetRangeLow(0.8);
    EXPECT_DOUBLE_EQ(q.RangeLow(), 0.8);
    EXPECT_DOUBLE_EQ(q.RangeHigh(), 1.3);
    TScalePropsVert r;
    // Raising the least width moves both ends about the middle: 0..1 has its middle at 0.5, so a
    // width of 10 gives -4.5..5.5. A width of 0 is refused and 10 stays.
    r.SetMinRange(10);
    EXPECT_DOUBLE_EQ(r.RangeLow(), -4.5);
    EXPECT_DOUBLE_EQ(r.RangeHigh(), 5.5);
    r.SetMinRange(0);
    EXPECT_EQ(r.MinRange(), 10);
    for (auto [in, out] : {std::pair{-4, -3}, {13, 12}, {5, 5}}) {
        r.SetDecPlaces(in);
        EXPECT_EQ(r.DecPlaces(), out);
    }
}

class TChangeCounter : public TObject {
public:
    void Changed(TObject*) { ++Count; }
    int Count = 0;
};

TEST(ScaleProps, LogarithmicRefusalsStillNotify)
{
    TScalePropsHoriz p;
    TChangeCounter n;
    p.OnChange = TNotifyEvent(&n, &TChangeCounter::Changed);
    // Before loading has ended the flag is taken whatever the range, as the test of the
    // logarithmic axes shows; from here on the range decides.
    p.SetNotYetLoaded(false);
    p.SetLogarithmic(true);   // range 0..1: refused
    EXPECT_FALSE(p.Logarithmic());
    p.SetRangeHigh(100);
    p.SetRangeLow(1);
    p.SetLogarithmic(true);
    EXPECT_TRUE(p.Logarithmic());
    n.Count = 0;
    // Zero cannot be an end of a logarithmic axis, so 1 stays, but the receiver is still told
    // once.
    p.SetRangeLow(0);
    EXPECT_EQ(p.RangeLow(), 1);
    EXPECT_EQ(n.Count, 1);
}

// Every double is an end an axis takes, the largest and the smallest among them; an end beyond the
// doubles, given or reached by keeping the narrowest width, is refused and the range stays.
TEST(ScaleProps, EndsBeyondTheDoublesAreRefused)
{
    constexpr double Max = std::numeric_limits<double>::max();
    constexpr double Least = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        std::function<void(TScaleProps&)> Set;
        double Low, High, MinRange;
    };
    // The low end may lie above the high one, as the third case shows; the width is a distance.
    // With a least width of Max on -Max / 2 .. Max / 2, a low end of Max is only Max / 2 from the
    // high end, which would have to move to twice Max, so the call is refused.
    const Case cases[] = {
        {"largest high end", [](TScaleProps& p) { p.SetRangeHigh(Max); }, 0, Max, 1e-10},
        {"lowest low end", [](TScaleProps& p) { p.SetRangeLow(-Max); }, -Max, 1, 1e-10},
        {"largest low end", [](TScaleProps& p) { p.SetRangeLow(Max); }, Max, 1, 1e-10},
        {"smallest low end", [](TScaleProps& p) { p.SetRangeLow(Least); }, Least, 1, 1e-10},
        {"smallest high end", [](TScaleProps& p) { p.SetRangeLow(-1); p.SetRangeHigh(-Least); }, -1, -Least, 1e-10},
        {"infinite high end", [&](TScaleProps& p) { p.SetRangeHigh(inf); }, 0, 1, 1e-10},
        {"low end of no number", [&](TScaleProps& p) { p.SetRangeLow(nan); }, 0, 1, 1e-10},
        // widened about its middle 0.5, which the half width swamps
        {"largest narrowest width", [](TScaleProps& p) { p.SetMinRange(Max); }, -Max / 2, Max / 2, Max},
        {"low end its narrowest width puts beyond",
         [](TScaleProps& p) { p.SetMinRange(Max); p.SetRangeLow(Max); }, -Max / 2, Max / 2, Max},
        {"high end its narrowest width puts beyond",
         [](TScaleProps& p) { p.SetMinRange(Max); p.SetRangeHigh(-Max); }, -Max / 2, Max / 2, Max},
        // the middle of Max / 2 .. Max lies beyond the doubles
        {"narrowest width widening beyond",
         [](TScaleProps& p) { p.SetRangeHigh(Max); p.SetRangeLow(Max / 2); p.SetMinRange(Max); }, Max / 2, Max, 1e-10},
        {"infinite narrowest width", [&](TScaleProps& p) { p.SetMinRange(inf); }, 0, 1, 1e-10},
        {"narrowest width of no number", [&](TScaleProps& p) { p.SetMinRange(nan); }, 0, 1, 1e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScalePropsVert p;
        c.Set(p);
        EXPECT_EQ(p.RangeLow(), c.Low);
        EXPECT_EQ(p.RangeHigh(), c.High);
        EXPECT_EQ(p.MinRange(), c.MinRange);
    }
}

TEST(ScaleProps, LocationsGiveScaleTypes)
{
    TScalePropsHoriz x;
    TScalePropsVert y;
    // The type ends in the letter opposite to the location: a scale at the top is sctXB, one at
    // the right sctYL. AxisState below places sctXB by its bottom margin accordingly.
    x.SetScaleLocation(slTop);
    EXPECT_EQ(x.ScaleType(), sctXB);
    y.SetScaleLocation(slRight);
    EXPECT_EQ(y.ScaleType(), sctYL);
    y.SetScalePos(50);
    EXPECT_EQ(y.ScalePos(), 50);
}

TEST(ScaleProps, DateFormatIsCopiedNotShared)
{
    TScalePropsHoriz p;
    TDTLabel other;
    other.SetDateSeparator(u'/');
    p.SetDateFormat(other);
    other.SetDateSeparator(u'.');
    EXPECT_EQ(p.DateFormat().DateSeparator(), u'/');
    EXPECT_NE(&p.DateFormat(), &other);
}

// ---------------------------------------------------------------- joints and background

TEST_F(Chart, JointLayersShareRangesAndRefuseChains)
{
    TJointLayers& j = D.JointLayers();
    // A layer controlled by itself is free, so a new chart has no joints. Giving a joined layer
    // its own number, as at the end of this test, releases it.
    for (Integer n = 1; n <= 16; ++n) {
        EXPECT_EQ(j.XControlledBy(n), n);
        EXPECT_EQ(j.YControlledBy(n), n);
    }
    D.SetRange(1, 3, 0, 7, 1);
    j.SetXControlledBy(2, 1);
    EXPECT_EQ(D.GetScalePropsX(2).RangeLow(), 3);
    EXPECT_EQ(D.GetScalePropsX(2).RangeHigh(), 7);
    // Turns the outcome of a call into text, so a call that raises nothing fails the comparison by
    // giving "no error".
    auto message = [&](auto call) {
        try {
            call();
        } catch (const EVEZDIzureError& e) {
            return e.Message().ToUtf8();
        }
        return std::string("no error");
    };
    // Joints are one level deep. Layer 1 leads layer 2 and so may not follow another; layer 2
    // follows and so may not lead.
    EXPECT_EQ(message([&] { j.SetXControlledBy(1, 3); }), "Layer 1 is joined by other layers (2)");
    EXPECT_EQ(message([&] { j.SetXControlledBy(3, 2); }), "Destination layer 2 is already joined");
    EXPECT_EQ(message([&] { j.SetXControlledBy(2, 17); }), "Destination layer 17 is out of range");
    j.SetXControlledBy(5, 1);
    // Accepted although layers 2 and 5 follow layer 1, because those joints are in x. Each
    // direction is checked for itself.
    j.SetYControlledBy(1, 3);
    EXPECT_EQ(message([&] { j.SetXControlledBy(1, 4); }), "Layer 1 is joined by other layers (2, 5)");
    // A joined layer's x range follows its master and cannot be set directly.
    D.SetRange(2, 100, 0, 200, 50);
    // Of the call above only the y range reached layer 2.
    EXPECT_EQ(D.GetScalePropsX(2).RangeLow(), 3);
    EXPECT_EQ(D.GetScalePropsY(2).RangeHigh(), 50);
    D.SetRange(1, 10, 0, 20, 1);
    EXPECT_EQ(D.GetScalePropsX(2).RangeHigh(), 20);
    j.SetXControlledBy(2, 2);
    EXPECT_EQ(j.XControlledBy(2), 2);
}

TEST(BackgroundImage, NameKeepsOnlyTheFileNameWithoutPath)
{
    TBakGndImg b;
    b.SetName("/data/pics/dam.bmp");
    EXPECT_EQ(b.Name().ToUtf8(), "dam.bmp");
    // The path was dropped when the name was set without it, so turning the setting on later
    // cannot bring it back. Turning it off below cuts a kept path again, at a backslash as well as
    // at a slash.
    b.SetIncludePath(true);
    EXPECT_EQ(b.Name().ToUtf8(), "dam.bmp");
    b.SetName("C:\\pics\\x.bmp");
    EXPECT_EQ(b.Name().ToUtf8(), "C:\\pics\\x.bmp");
    b.SetIncludePath(false);
    EXPECT_EQ(b.Name().ToUtf8(), "x.bmp");
    EXPECT_EQ(b.FillMode(), bfStretch);
    EXPECT_EQ(b.AreaColor(), 14540253);
}

TEST(ChartHelpers, ClampAndGridRounding)
{
    Integer x = 40000, y = -5;
    EXPECT_TRUE(ClampCoord(x, y));
    EXPECT_EQ(x, 30000);
    EXPECT_EQ(y, -5);
    x = 10;
    y = 20;
    EXPECT_FALSE(ClampCoord(x, y));
    // Rounding goes to the next whole number above or below, not towards zero or away from it:
    // -2.5 gives -2 and -3.
    EXPECT_EQ(GridCeil(2.5), 3);
    EXPECT_EQ(GridCeil(-2.5), -2);
    EXPECT_EQ(GridFloor(2.5), 2);
    EXPECT_EQ(GridFloor(-2.5), -3);
    EXPECT_EQ(GridMax(1, 2), 2);
    EXPECT_EQ(GridMin(1, 2), 1);
}

// ---------------------------------------------------------------- settings objects

TEST(SettingsObjects, CrosshairLayersAndNotifications)
{
    TCrossHair ch;
    TChangeCounter n;
    ch.OnChange = TNotifyEvent(&n, &TChangeCounter::Changed);
    // Numbers outside 1..16 go to the nearest layer; a text label, tested further down, ignores
    // them and keeps its layer.
    for (auto [in, out] : {std::pair{0, 1}, {17, 16}, {-5, 1}, {7, 7}}) {
        ch.SetLayer(in);
        EXPECT_EQ(ch.Layer(), out);
    }
    n.Count = 0;
    // SetPos notifies only when the position differs, whereas SetColor notifies even for the
    // colour already set.
    ch.SetPos(0, 0);
    EXPECT_EQ(n.Count, 0);
    ch.SetPos(0, 1);
    EXPECT_EQ(n.Count, 1);
    ch.SetColor(ch.Color());
    EXPECT_EQ(n.Count, 2);
    TCrossHair copy;
    copy.Assign(&ch);
    copy.SetMode(chBoth);
    EXPECT_EQ(n.Count, 3);   // the copy notifies the same receiver
}

TEST(SettingsObjects, DateLabelNotifiesOnChangesOnlyExceptOrderAndFormat)
{
    TDTLabel f;
    TChangeCounter n;
    f.OnChange = TNotifyEvent(&n, &TChangeCounter::Changed);
    f.SetDateSeparator(f.DateSeparator());
    EXPECT_EQ(n.Count, 0);
    f.SetDateOrder(f.DateOrder());
    EXPECT_EQ(n.Count, 1);
    f.SetTimeFormat(f.TimeFormat());
    EXPECT_EQ(n.Count, 2);
}

TEST(SettingsObjects, TextLabelLayerAndCaption)
{
    TTextLabel t;
    TChangeCounter n;
    t.OnChange = TNotifyEvent(&n, &TChangeCounter::Changed);
    t.SetLayer(17);
    EXPECT_EQ(t.Layer(), 1);
    EXPECT_EQ(n.Count, 0);
    // A tab becomes a space while the line break stays, so a caption can have several lines.
    t.SetCaption(String(u"A\tB\nC"));
    EXPECT_EQ(t.Caption().ToUtf8(), "A B\nC");
    EXPECT_EQ(t.PosX(), 100);
    EXPECT_EQ(t.ColorBkg(), clSilver);
    EXPECT_EQ(t.VerticalAlignment(), vaBottom);
    TTextLabel other;
    // A font is no text label, and Assign raises instead of ignoring the wrong type.
    EXPECT_THROW(t.Assign(&other.Font()), EConvertError);
}

}  // namespace

namespace {

TEST(ChartCopy, AssignCopiesListsRangesAndLayersIntoOwnArrays)
{
    TDIzure a(nullptr), b(nullptr);
    a.SetRange(1, 0, 0, 20, 5);
    a.SetMarginLeft(70);
    a.SetDataColor(clRed);
    a.MoveTo(1.0, 1.0);
    a.DrawTo(2.0, 2.0);
    a.Text(1.0, 1.0, 8, "a text longer than fifteen");
    a.JointLayers().SetXControlledBy(2, 1);
    b.Assign(&a);
    EXPECT_EQ(b.NumItems(), 3);
    EXPECT_EQ(b.NumAllocData(), 1000);
    EXPECT_EQ(b.GetItemCount(tkLineto), 1);
    EXPECT_EQ(b.GetDataLongText(2).ToUtf8(), "a text longer than fifteen");
    EXPECT_EQ(b.Scale1X().RangeHigh(), 20);
    EXPECT_EQ(b.MarginLeft(), 70);
    EXPECT_EQ(b.JointLayers().XControlledBy(2), 1);
    TPoint pa, pb;
    a.R2M(1, 10, 2.5, pa.X, pa.Y);
    b.R2M(1, 10, 2.5, pb.X, pb.Y);
    EXPECT_EQ(pa, pb);
    // If the copy shared its arrays with the source, this line would show up in a or overwrite its
    // third item, the text.
    b.DrawTo(3.0, 3.0);
    EXPECT_EQ(a.NumItems(), 3);
    EXPECT_EQ(a.GetChartItem(2).ItemKind, tkText);
    // Property changes of the copy reach the copy, not the source.
    b.Scale1X().SetRangeHigh(40);
    EXPECT_EQ(a.Scale1X().RangeHigh(), 20);
}

// Receives every event of a chart.
class TEventSink : public TObject {
public:
    void Notify(TObject*) {}
    void MoveInChart(TObject*, bool, TShiftState, double, double) {}
    void Rect(TObject*, Integer, double, double, double, double) {}
    void BeforeCrossHair(TObject*, TCrossHair*, Integer, Integer, bool&) {}
    void CrossHair(TObject*, TCrossHair*) {}
    void Label(TObject*, TTextLabel*) {}
    void Text(TObject*, String&, Integer, bool) {}
};

TEST(ChartCopy, AssignTakesTheMouseSettingsAndEveryHandlerButTheTextOne)
{
    TDIzure a(nullptr), b(nullptr);
    TEventSink sink;
    a.OnMouseMoveInChart = TMouseMoveInChartEvent(&sink, &TEventSink::MoveInChart);
    a.OnZoomPan = TZoomPanEvent(&sink, &TEventSink::Notify);
    a.OnRubberBand = TSelectRectEvent(&sink, &TEventSink::Rect);
    a.OnSelectRect = TSelectRectEvent(&sink, &TEventSink::Rect);
    a.OnBeforeCrossHairMove = TBeforeCrossHairMoveEvent(&sink, &TEventSink::BeforeCrossHair);
    a.OnCrossHairMove = TCrossHairMoveEvent(&sink, &TEventSink::CrossHair);
    a.OnTextLabelMove = TTextLabelMoveEvent(&sink, &TEventSink::Label);
    a.OnMouseEnter = TNotifyEvent(&sink, &TEventSink::Notify);
    a.OnMouseLeave = TNotifyEvent(&sink, &TEventSink::Notify);
    // Set on the source so that the check below proves this handler is left out, not merely empty
    // on both sides.
    a.OnBeforeRenderText = TBeforeRenderTextEvent(&sink, &TEventSink::Text);
    a.SetMouseCursorFixed(false);
    // Four different values, so that a mix-up of x and y or of step and offset in the copy would
    // show.
    a.SetPanGridDx(2);
    a.SetPanGridDy(3);
    a.SetPanGridOffsX(0.5);
    a.SetPanGridOffsY(0.25);
    a.SetMouseTraceColor(clRed);
    a.SetMouseTraceInvert(false);
    b.Assign(&a);
    const bool handlers[] = {b.OnMouseMoveInChart == a.OnMouseMoveInChart, b.OnZoomPan == a.OnZoomPan,
                             b.OnRubberBand == a.OnRubberBand, b.OnSelectRect == a.OnSelectRect,
                             b.OnBeforeCrossHairMove == a.OnBeforeCrossHairMove,
                             b.OnCrossHairMove == a.OnCrossHairMove, b.OnTextLabelMove == a.OnTextLabelMove,
                             b.OnMouseEnter == a.OnMouseEnter, b.OnMouseLeave == a.OnMouseLeave};
    for (size_t i = 0; i < std::size(handlers); ++i) EXPECT_TRUE(handlers[i]) << i;
    EXPECT_FALSE(b.OnBeforeRenderText.Assigned());
    EXPECT_FALSE(b.MouseCursorFixed());
    const double pan[] = {b.PanGridDx(), b.PanGridDy(), b.PanGridOffsX(), b.PanGridOffsY()};
    EXPECT_EQ(std::vector<double>(std::begin(pan), std::end(pan)), (std::vector<double>{2, 3, 0.5, 0.25}));
    EXPECT_EQ(b.MouseTraceColor(), clRed);
    EXPECT_FALSE(b.MouseTraceInvert());
}

// Layer numbers outside 1..16: the axis settings and controls answer with layer 1, the
// transforms clamp the number to 1..16, everything else reads as nothing and writes nothing.
// Layer L shows x 0..L and y 0..10 L on a data area 210 pixels wide.
TEST_F(Chart, LayerNumbersOutsideTheLayersAnswerWithoutHarm)
{
    // The range of each layer holds its number, so a value read back tells which layer answered.
    for (Integer L = 1; L <= 16; ++L) D.SetRange(L, 0, 0, L, 10 * L);
    TDIzure other(nullptr);
    other.Scale1X().SetRangeHigh(500);
    other.Scale1Y().SetRangeHigh(500);
    struct Case { Integer n; Integer fallback; Integer clamped; bool valid; };
    // The two middle columns differ for 17: the settings fall back to layer 1, whereas the
    // transforms use layer 16. For 0 and -1 both lead to layer 1.
    const Case cases[] = {{0, 1, 1, false}, {1, 1, 1, true}, {16, 16, 16, true}, {17, 1, 16, false}, {-1, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(D.GetScalePropsX(c.n).RangeHigh(), c.fallback);
        EXPECT_EQ(D.GetScalePropsY(c.n).RangeHigh(), 10 * c.fallback);
        EXPECT_EQ(D.ScaleControlX(c.n).RangeHigh(), c.fallback);
        EXPECT_EQ(D.ScaleControlY(c.n).RangeHigh(), 10 * c.fallback);
        double kx, dx, ky, dy, x, y;
        D.GetTransformParams(c.n, kx, dx, ky, dy);
        EXPECT_DOUBLE_EQ(kx, 210.0 / c.clamped);
        // Pixel 260 is the right edge, 50 + 210, where x equals the number of the layer used.
        D.M2R(c.n, 260, 0, x, y);
        EXPECT_DOUBLE_EQ(x, c.clamped);
        EXPECT_EQ(Px(c.clamped, 0, c.n).X, 260);
        EXPECT_EQ(D.GetLayerVisib(c.n), c.valid);
        EXPECT_EQ(D.GetMAffLayer(c.n), c.n == 1);
        EXPECT_EQ(D.JointLayers().XControlledBy(c.n), c.valid ? c.n : 0);
        TRectDouble entry{};
        EXPECT_EQ(D.GetZoomStackEntry(c.n, 0, entry), c.valid);

        D.SetScalePropsX(c.n, &other.Scale1X());
        D.SetScalePropsY(c.n, &other.Scale1Y());
        D.SetLayerVisib(c.n, false);
        D.JointLayers().SetXControlledBy(c.n, c.n);
        // 0 matches none of the layers in the loop, so after calls with an invalid number each
        // layer must still have its own range and be visible.
        const Integer changed = c.valid ? c.n : 0;
        for (Integer L = 1; L <= 16; ++L) {
            EXPECT_EQ(D.GetScalePropsX(L).RangeHigh(), L == changed ? 500 : L) << L;
            EXPECT_EQ(D.GetLayerVisib(L), L != changed) << L;
        }
        // Undoes the changes to a valid layer, because the next case expects the starting ranges
        // and visibility again.
        D.SetLayerVisib(c.n, true);
        if (c.valid) D.SetRange(c.n, 0, 0, c.n, 10 * c.n);
    }
    // The copied settings keep this chart's notification: its axis controls follow them.
    D.Scale1X().SetRangeHigh(7);
    EXPECT_EQ(D.ScaleControlX(1).RangeHigh(), 7);
    EXPECT_EQ(other.ScaleControlX(1).RangeHigh(), 500);
}

// Crosshairs 1..4, text labels 1..30 and items 0..count-1: other numbers read as crosshair
// 1, as nothing or raise the text-label error, and write nothing.
TEST_F(Chart, CrossHairLabelAndItemNumbersOutsideTheirRanges)
{
    D.SetName("Plot");
    for (Integer n = 1; n <= 4; ++n) D.CrossHairSetPos(n, n, n);
    // PosY is left at 0, so a crosshair that took this one reads 99 and 0, and the 50 written just
    // before the copy is gone.
    TCrossHair moved;
    moved.SetPosX(99);
    struct Case { Integer n; bool valid; };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{4, true}, Case{5, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(&D.CrossHair(c.n), &D.CrossHair(c.valid ? c.n : 1));
        EXPECT_EQ(D.GetCHPosX(c.n), c.valid ? c.n : 0);
        D.SetCHPosY(c.n, 50);
        D.SetCrossHair(c.n, &moved);
        for (Integer n = 1; n <= 4; ++n) {
            EXPECT_EQ(D.CrossHair(n).PosX(), n == c.n ? 99 : n) << n;
            EXPECT_EQ(D.CrossHair(n).PosY(), n == c.n ? 0 : n) << n;
        }
        if (c.valid) D.CrossHairSetPos(c.n, c.n, c.n);
    }

    TTextLabel label;
    label.SetCaption("copied");
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{30, true}, Case{31, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.n);
        // An invalid number is passed over in silence here, while the two calls tested below raise
        // an error for it.
        D.SetTextLabel(c.n, 1, 1, clBlack, "set", 0);
        if (c.valid) {
            EXPECT_EQ(D.GetFTextLabel(c.n).Caption(), String("set"));
            D.SetFTextLabel(c.n, &label);
            EXPECT_EQ(D.GetFTextLabel(c.n).Caption(), String("copied"));
            continue;
        }
        // The plus turns both lambdas into function pointers of one type, which the braced list
        // needs.
        for (auto access : {+[](TDIzure& d, Integer n, TTextLabel*) { d.GetFTextLabel(n); },
                            +[](TDIzure& d, Integer n, TTextLabel* l) { d.SetFTextLabel(n, l); }}) {
            try {
                access(D, c.n, &label);
                ADD_FAILURE() << "no error";
            } catch (const EVEZDIzureError& e) {
                EXPECT_EQ(e.Message(), String("Component \"Plot\": invalid index into TextLabel array"));
            }
        }
    }
    // The valid cases wrote labels 1 and 30, so the ones between them must still be off.
    for (Integer n = 2; n <= 29; ++n) EXPECT_EQ(D.GetFTextLabel(n).Mode(), tlOff) << n;

    D.MoveTo(1.0, 1.0);
    D.MarkAt(2.0, 2.0, 3);
    TrcChartItem line{};
    line.ItemKind = tkLine;
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(D.GetItemParams(c.n).ItemKind, c.valid ? D.GetChartItem(c.n).ItemKind : tkNone);
        EXPECT_EQ(D.GetItemParams(c.n).ItemKind == tkNone, !c.valid);
        D.ScaleItem(c.n, 1, 1, 1, 1);
        D.SetItemParams(c.n, line);
    }
    EXPECT_EQ(D.NumItems(), 2);
    // SetItemParams moves the counters along with the kind: both items are lines now, and the
    // calls for -1 and 2 neither added nor counted anything.
    EXPECT_EQ(D.GetItemCount(tkLine), 2);
    EXPECT_EQ(D.GetItemCount(tkMoveTo) + D.GetItemCount(tkMarkAt), 0);
}

}  // namespace

namespace {

// What an axis control draws and how it places values; of the margins, those its kind of axis
// draws by (a horizontal axis spans the left and right ones, its line is at the bottom or top).
std::string AxisState(TScale& s)
{
    const TScaleType type = s.ScaleType();
    const bool vertical = type == sctYL || type == sctYR;
    // Picks the one margin that places the line of this kind of axis, so that a difference in a
    // margin without effect does not fail the comparison.
    const Integer across = type == sctXB ? s.MarginBottom() : type == sctXT ? s.MarginTop()
                                     : type == sctYL ? s.MarginLeft() : s.MarginRight();
    std::ostringstream out;
    out << s.Name().ToUtf8() << " " << s.Width() << "x" << s.Height() << " type " << type << " along "
        << (vertical ? s.MarginTop() : s.MarginLeft()) << ", " << (vertical ? s.MarginBottom() : s.MarginRight())
        << " across " << across << " range " << s.RangeLow() << ".." << s.RangeHigh() << " log " << s.Logarithmic()
        << " decimals " << s.DecPlaces() << " ticks " << s.MinTicks() << " caption " << s.Caption().ToUtf8()
        << " colour " << s.ColorScale() << " visible " << s.Visible() << " font " << s.Font().Name().ToUtf8()
        << s.Font().Height() << " pixels";
    // Both ends and the middle: the middle tells a logarithmic scale from a linear one with the
    // same ends.
    for (double v : {s.RangeLow(), (s.RangeLow() + s.RangeHigh()) / 2, s.RangeHigh()})
        out << " " << s.ConvertToPixelCoords(v);
    return out.str();
}

std::string LabelState(TTextLabel& l)
{
    std::ostringstream out;
    out << l.PosX() << "," << l.PosY() << " layer " << l.Layer() << " attach " << l.AttachToData() << " align "
        << l.Alignment() << l.VerticalAlignment() << " colours " << l.ColorBkg() << "," << l.ColorBorder() << ","
        << l.ColorShadow() << " shadow " << l.ShadowDx() << "," << l.ShadowDy() << " transparent "
        << l.Transparent() << " caption " << l.Caption().ToUtf8() << " mode " << l.Mode() << " visible "
        << l.Visible() << " font " << l.Font().Name().ToUtf8() << l.Font().Height() << "," << l.Font().Color();
    return out.str();
}

// A change made to two charts alike.
struct TChartChange {
    const char* change;
    // A plain function pointer, so the lambdas below capture nothing and do the same to both
    // charts.
    void (*apply)(TDIzure&);
};

// The chart painted as the screen shows it, with layer 3 active.
std::vector<Cardinal> Painted(TDIzure& d)
{
    d.SetActiveLayer(3);
    d.SetSuppressPaint(false);
    return PixelsOf(d.ChartBmp());
}

// Layer 3's axis controls, asked for after the chart changed, are those of a chart that made
// them before it changed: placed, ranged and drawn alike.
TEST(ChartLayers, AxesFirstAskedForAfterTheChartChangedAreThoseMadeBefore)
{
    const TChartChange cases[] = {
        {"resized, other margins, a shadow",
         [](TDIzure& d) {
             d.SetBounds(0, 0, 420, 310);
             d.SetMarginLeft(70);
             d.SetMarginBottom(48);
             d.SetShadowWidth(4);
         }},
        {"layer 3's own settings",
         [](TDIzure& d) {
             TScalePropsHoriz& x = d.GetScalePropsX(3);
             x.SetVisible(true);
             x.SetScaleLocation(slTop);
             x.SetScalePos(12);
             x.SetCaption("m");
             x.SetDecPlaces(2);
             x.Font().SetHeight(-14);
             TScalePropsVert& y = d.GetScalePropsY(3);
             y.SetVisible(true);
             y.SetRangeLow(1);
             y.SetRangeHigh(1000);
             y.SetLogarithmic(true);
         }},
        {"zoomed", [](TDIzure& d) { d.SetRange(3, -5, 0, 5, 100); }},
        {"another layout", [](TDIzure& d) { d.SetStandardLayout(rcl_X2Both_Y2Both); }},
        {"isometric", [](TDIzure& d) { d.SetIsometric(true); }},
        {"copied from another chart",
         [](TDIzure& d) {
             // This chart is gone when the lambda returns, so d must hold copies and not refer to
             // it.
             TDIzure other(nullptr);
             other.SetRange(3, 0, 0, 50, 5);
             other.GetScalePropsX(3).SetVisible(true);
             d.Assign(&other);
         }},
    };
    for (const TChartChange& c : cases) {
        SCOPED_TRACE(c.change);
        TDIzure before(nullptr), after(nullptr);
        // This call is the difference between the two charts: before has its layer 3 axis when the
        // change comes, while after is first asked for one in the comparison below.
        before.ScaleControlX(3);
        c.apply(before);
        c.apply(after);
        EXPECT_EQ(AxisState(after.ScaleControlX(3)), AxisState(before.ScaleControlX(3)));
        EXPECT_EQ(AxisState(after.ScaleControlY(3)), AxisState(before.ScaleControlY(3)));
        // Painting makes layer 3 the active one, so the tick checks that follow speak of its axes.
        EXPECT_EQ(Painted(after), Painted(before));
        EXPECT_EQ(after.TickNumX(), before.TickNumX());
        EXPECT_EQ(after.GetTickPosY(2), before.GetTickPosY(2));
    }
}

// A text label asked for after the chart changed starts as one made before: with the chart's
// font at its last reset.
TEST(ChartLayers, TextLabelsFirstAskedForAfterTheChartChangedAreThoseMadeBefore)
{
    const TChartChange cases[] = {
        {"another font",
         [](TDIzure& d) {
             // No reset follows in this case, so a label made afterwards must still start with the
             // earlier font.
             d.Font().SetName("Courier New");
             d.Font().SetHeight(-16);
         }},
        {"another font, then reset",
         [](TDIzure& d) {
             d.Font().SetName("Courier New");
             d.ResetComp();
         }},
        {"copied from another chart",
         [](TDIzure& d) {
             TDIzure other(nullptr);
             other.Font().SetColor(clBlue);
             other.ResetComp();
             other.SetTextLabel(2, 40, 30, clRed, "two", 0);
             d.Assign(&other);
         }},
    };
    for (const TChartChange& c : cases) {
        SCOPED_TRACE(c.change);
        TDIzure before(nullptr), after(nullptr);
        before.GetFTextLabel(5);
        before.GetFTextLabel(2);
        c.apply(before);
        c.apply(after);
        for (Integer n : {2, 5}) EXPECT_EQ(LabelState(after.GetFTextLabel(n)), LabelState(before.GetFTextLabel(n)));
        // New labels are off, so label 5 is filled in on both charts; otherwise the first two
        // cases would compare pictures that show no label.
        for (TDIzure* d : {&before, &after}) d->SetTextLabel(5, 0.5, 0.5, clGreen, "five", 0);
        EXPECT_EQ(Painted(after), Painted(before));
    }
}

}  // namespace
