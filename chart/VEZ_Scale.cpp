/*
 * Draws a horizontal or vertical chart axis with ticks and labels for numbers, powers of ten, user
 * text, seconds or dates, and lets a mouse drag pan or zoom its range. A change of range, size,
 * margin, orientation or logarithmic mode runs CalcTransform, which stores the value-to-pixel
 * mapping in FTransf_k and FTransf_d, and must do so before the next painting. RepaintRule then
 * leads to Paint, Paint picks a canvas and calls DrawAxis, and DrawAxis hands the ticks to a
 * short-lived TAxisPainter. The painter places ticks through that mapping and records their values
 * in the control, where GetTickPos reads them until the next painting. MouseMove goes the other
 * way: it feeds the drag to PanZoomRange and sets the resulting range.
 */
#include "chart/VEZ_Scale.h"

#include <cmath>

#include "numerics/VEZ_math1.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RtlMath.h"

IMPLEMENT_CLASS(TScale, TCustomControl, NewComponent<TScale>)

namespace {

// Slightly below 1: multiplying or dividing a limit by it shifts the limit by a billionth of
// itself, so that a tick lying on an end of the range is not lost to rounding.
constexpr double TolFactor = 0.999999999;
// In days, so about 0.86 milliseconds: a date tick that rounding puts this little beyond the high
// end is still drawn.
constexpr double DayTol = 1e-8;

bool IsVertical(TScaleType t) { return t == sctYL || t == sctYR; }

// Time steps in seconds with their minor divisions; index 0 and 28 mean "no step fits".
constexpr double TimeSteps[29] = {0,    0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,  0.2,   0.5,
                                  1,    2,     5,     10,    20,   30,   60,   120,  180,   300,
                                  600,  1200,  1800,  3600,  7200, 14400, 21600, 43200, 86400};
// Each entry is the number of parts its step is divided into, not a length: the step of 30 seconds
// at index 15 has 6, which gives a minor tick every 5 seconds. Both tables must keep the same
// order.
constexpr int TimeMinor[29] = {1, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4,
                               6, 6, 6, 6, 5, 5, 6, 6, 6, 4, 4, 6, 6, 1};

// Step sizes with the minor distance at the same index, both in the row's own unit: in MinSecRow a
// step of 10 has a minor tick every 2. Steps must ascend, because SubDayTicks keeps the last one
// that fits.
struct TStepRow {
    int Steps[6];
    int Minor[6];
};
constexpr TStepRow HourRow{{1, 2, 3, 6, 8, 12}, {1, 1, 1, 2, 2, 3}};
constexpr TStepRow MinSecRow{{1, 2, 5, 10, 20, 30}, {1, 1, 1, 2, 5, 10}};
constexpr TStepRow HundredthRow{{1, 2, 5, 10, 20, 50}, {1, 1, 1, 5, 10, 10}};

// The locale's decimal separator, as the axis writes it in its labels.
String DecimalPoint() { return String::FromChar(FormatSettings.DecimalSeparator); }

// A tick's number with `decimals` decimals (-1: scientific), written as the user's locale writes
// numbers.
String NumberText(double v, Integer decimals)
{
    String text = FormatFixed(1, decimals == -1 ? -2 : decimals, v);
    if (const Integer point = Pos(".", text); point > 0) text[point] = FormatSettings.DecimalSeparator;
    return text;
}

// The quotes make FormatDateTime copy the character as it is; a bare slash or colon in a pattern
// would be replaced by the locale's own separator.
String Quoted(char16_t c)
{
    return String("'") + String::FromChar(c) + "'";
}

}  // namespace

// ---------------------------------------------------------------- label helpers

Integer AutoDecPlaces(Integer DecPlaces, double High, double Low)
{
    // Only -2 and -3 ask for automatic places; other settings pass through, -1 among them, which
    // NumberText writes in scientific form.
    if (DecPlaces != -2 && DecPlaces != -3) return DecPlaces;
    const double d = std::fabs(High - Low);
    if (d >= 1e6 || d <= 1e-4) return -1;
    if (d >= 100) return 0;
    // The number of decimals falls as the range grows: a range of 1 gives 2 - 0 = 2 decimals, a
    // range of 10 gives 2 - Round(0.92) = 1, and a range of 0.001 gives 2 - Round(-2.76) = 5.
    return 2 - static_cast<Integer>(Round(std::log(d) / 2.5));
}

Integer AutoLogDecPlaces(Integer DecPlaces, double High, double Low)
{
    // Unlike in AutoDecPlaces, -3 passes through here, because LogTicks uses it to label powers of
    // ten by their exponent.
    if (DecPlaces != -2) return DecPlaces;
    const double lo = std::min(High, Low), hi = std::max(High, Low);
    if (hi - lo >= 1e6 || hi - lo <= 1e-4) return -1;
    if (lo >= 1) return 0;
    // Enough decimals for the smallest label: a low end of 0.01 gives 1 - (-2) = 3, so the tick
    // reads 0.010 until LogTicks strips the last zero. The low end must be above zero for the
    // logarithm.
    return 1 - static_cast<Integer>(Round(std::log10(std::fabs(lo))));
}

// Fields are counted from 1 and separated by a bar: for "low|mid|high", n = 2 returns "mid" at the
// second bar, while n = 5 runs to the end of the text and returns "high".
String UserTickField(const String& text, Integer n)
{
    String field;
    Integer index = 1;
    for (int i = 1; i <= text.Length(); ++i) {
        if (text[i] == u'|') {
            if (index == n) return field;
            ++index;
            field = String();
        } else {
            field += text[i];
        }
    }
    return field;   // the n-th field, or the last one when there are fewer
}

String ApplyInscript(const String& number, const String& inscript)
{
    // A label left blank on purpose stays blank instead of showing the inscript alone.
    if (number.IsEmpty()) return number;
    // The first ampersand marks where the number goes: "& km" turns 5 into "5 km". Without one the
    // inscript is a prefix, so "No. " gives "No. 5".
    const int amp = Pos("&", inscript);
    if (amp == 0) return inscript + number;
    return Copy(inscript, 1, amp - 1) + number + Copy(inscript, amp + 1);
}

// Hours are not wrapped at 24, and a value that is not negative gets a space in place of the minus
// sign. For -3725.5 with milliseconds, ms is 3725500 and secs 3725, which gives "-01:02:05.500".
String FormatSeconds(double v, bool withMilliseconds)
{
    // Whole milliseconds first, so that a tick a rounding error below a full second
    // shows that second.
    const Int64 ms = Round(std::fabs(v) * 1000);
    const Int64 secs = ms / 1000;
    auto two = [](Int64 n) { return n < 10 ? "0" + IntToStr(n) : IntToStr(n); };
    String text = String::FromChar(v >= 0 ? u' ' : u'-') + two(secs / 3600) + ":" + two(secs / 60 % 60) + ":" +
                  two(secs % 60);
    if (withMilliseconds) {
        String frac = IntToStr(ms % 1000);
        while (frac.Length() < 3) frac = "0" + frac;
        text += "." + frac;
    }
    return text;
}

// ---------------------------------------------------------------- pan and zoom

bool PanZoomRange(const TPanZoomInput& in, double& newLow, double& newHigh)
{
    const bool horiz = !IsVertical(in.ScaleType);
    const double W = in.Width - in.MarginLeft - in.MarginRight;
    const double H = in.Height - in.MarginTop - in.MarginBottom;
    const double AL = in.AnchorLow, AH = in.AnchorHigh, lo = in.Low, hi = in.High;
    const double x = in.X, y = in.Y, ax = in.AnchorX, ay = in.AnchorY;
    // The geometric mean is the middle of the anchor range on a logarithmic axis. Only the
    // logarithmic branches below read it; for a range that is not positive it has no meaning.
    const double g = std::sqrt(AL * AH);
    switch (in.Action) {
        case maPan:
            if (horiz) {
                if (in.Logarithmic) {
                    // Panning on a logarithmic axis multiplies both ends by the same factor, so
                    // their ratio stays as it was. A drag to the left over the full width W
                    // multiplies them by hi / lo, which is one whole range.
                    const double f = std::exp(std::log(hi / lo) * (ax - x) / W);
                    newLow = AL * f; newHigh = AH * f;
                } else {
                    // The shift is applied to the range at the start of the drag, so rounding does
                    // not add up from move to move. With a range of 0 to 100 and W = 400, a drag
                    // 40 pixels to the right gives s = 10 and a new range of -10 to 90.
                    const double s = (x - ax) * (hi - lo) / W;
                    newLow = AL - s; newHigh = AH - s;
                }
            } else if (in.Logarithmic) {
                const double f = std::exp(std::log(hi / lo) * (y - ay) / H);
                newLow = AL * f; newHigh = AH * f;
            } else {
                // Pixels grow downwards while the axis values grow upwards, so the shift is added
                // here where the horizontal case subtracts it.
                const double s = (y - ay) * (hi - lo) / H;
                newLow = AL + s; newHigh = AH + s;
            }
            return true;
        case maZoom:
            newLow = AL;
            newHigh = AH;
            if (horiz) {
                // The half in which the drag began decides which end moves; the other end stays.
                // On a linear axis the grabbed value stays under the mouse: on 0 to 100 with W =
                // 400, dragging from 300 to 200 pixels past the left margin gives a high end of
                // 100 * 300 / 200 = 150, and 75 is under the mouse before and after. The divisor
                // needs x strictly inside the margins, which MouseMove ensures.
                if (ax >= W / 2 + in.MarginLeft) {
                    // Here the distance of the end from g is scaled in logarithms: no movement
                    // gives AH back, and as a drag inside the margins is shorter than W, the
                    // factor stays above 0 and the high end above g.
                    newHigh = in.Logarithmic ? g * std::exp(std::log(AH / g) * ((ax - x) / W + 1))
                                             : AL + (AH - AL) * (ax - in.MarginLeft) / (x - in.MarginLeft);
                } else {
                    newLow = in.Logarithmic ? g / std::exp(std::log(AH / g) * ((x - ax) / W + 1))
                                            : AH - (AH - AL) * (in.Width - ax - in.MarginRight) /
                                                       (in.Width - x - in.MarginRight);
                }
            } else if (ay > H / 2 + in.MarginTop) {
                newLow = in.Logarithmic ? g / std::exp(std::log(AH / g) * ((ay - y) / H + 1))
                                        : AH - (AH - AL) * (ay - in.MarginTop) / (y - in.MarginTop);
            } else {
                newHigh = in.Logarithmic ? g * std::exp(std::log(AH / g) * ((y - ay) / H + 1))
                                         : AL + (AH - AL) * (in.Height - ay - in.MarginBottom) /
                                                   (in.Height - y - in.MarginBottom);
            }
            return true;
        // Both ends move about the middle, by a factor that depends on the whole control size
        // rather than on the part between the margins. On a linear axis of 0 to 100 in a width of
        // 400, a drag of 100 pixels to the right gives f = 0.75 and a range of 12.5 to 87.5.
        case maZoomDrag: {
            if (in.Logarithmic) {
                const double f = horiz ? (ax - x) / in.Width + 1 : (y - ay) / in.Height + 1;
                const double e = std::exp(std::log(AH / g) * f);
                newLow = g / e; newHigh = g * e;
            } else {
                const double m = (AL + AH) / 2;
                const double f = horiz ? 1 - (x - ax) / in.Width : (y - ay) / in.Height + 1;
                newLow = m - (AH - AL) * f / 2; newHigh = m + (AH - AL) * f / 2;
            }
            return true;
        }
        // newLow and newHigh are left unset here, so a caller must not read them after false.
        default:
            return false;
    }
}

// ---------------------------------------------------------------- tick painter

// Draws the ticks and labels of one painting of an axis on a canvas.
class TAxisPainter {
public:
    TAxisPainter(TScale& s, TCanvas& cv, Integer base)
        : S(s), Cv(cv), B(base), Vertical(IsVertical(s.FScaleType)),
          Dir(s.FScaleType == sctYL || s.FScaleType == sctXT ? 1 : -1)
    {
    }

    void Draw()
    {
        if (S.FLabelType == ftDateTime) {
            DateTimeTicks();
            return;
        }
        // TimeTicks returns false before it has drawn anything, so the axis can still be given
        // plain numbers by the code below.
        if (S.FLabelType == ftTime && TimeTicks()) return;
        if (S.FAxLog) LogTicks();
        else LinearTicks();
    }

private:
    enum class TKind { Minor, Major };

    // A tick's pixel no further out than a canvas draws, so that its line and label are placed from
    // it without passing the integers.
    Integer Pix(double v) const { return std::clamp(S.ConvertToPixelCoords(v), -MaxDeviceCoordinate, MaxDeviceCoordinate); }
    Integer MajorLen() const { return Vertical ? 6 : 7; }
    // A minimum of 0 is a permitted setting; 2 stands in for it so that the time and date steps
    // are not computed by dividing by zero.
    Integer MinTicks() const { return S.FNumTicks > 0 ? S.FNumTicks : 2; }

    void Record(double v)
    {
        // Ticks past the 250th are still drawn but not recorded; DrawAxis gives the array exactly
        // this length.
        if (S.FTickCount < 250) S.FScaleTickPos[S.FTickCount++] = v;
    }

    void TickLine(Integer p, Integer len)
    {
        if (Vertical) {
            Cv.MoveTo(B, p);
            Cv.LineTo(B + Dir * len, p);
        } else {
            Cv.MoveTo(p, B);
            Cv.LineTo(p, B + Dir * len);
        }
    }

    void TickEvent(double v, Integer p)
    {
        // The last two arguments are the x and y of the tick on the base line, so B and p change
        // places with the orientation.
        if (Vertical) S.OnScaleTickDrawn(&S, &Cv, S.FScaleType, v, B, p);
        else S.OnScaleTickDrawn(&S, &Cv, S.FScaleType, v, p, B);
    }

    // Writes a tick label beside (vertical) or across (horizontal) the tick at pixel p;
    // shift moves it further from the base line by that many label heights.
    void WriteLabel(String text, double v, Integer p, bool ownHeight, Integer shift = 0)
    {
        // The handler may replace the text, so it runs before the text is measured and placed. The
        // text parameter is a copy, which leaves the caller's string as it was.
        S.OnBeforeTickLabel(&S, S.FScaleType, v, text);
        const TSize size = Cv.TextExtent(text);
        const Integer h = ownHeight ? size.cy : Cv.TextHeight("0");
        const Integer w = size.cx;
        if (Vertical) {
            const Integer x = S.FScaleType == sctYL ? B + 8 : B - w - 8;
            Cv.TextOut(x, p - h / 2 - shift * 3 * (h / 2), text);
        } else {
            const Integer top = (S.FScaleType == sctXT ? B + 7 : B - h - 7) + Dir * shift * h;
            Cv.TextOut(LabelLeft(p, w), top, text);
        }
    }

    Integer LabelLeft(Integer x, Integer w) const
    {
        // Centres the label on x but keeps it 2 pixels inside either edge. With w = 40 and FWidth
        // = 400, x = 100 gives 80, x = 10 gives 10 - 8 = 2, and x = 395 gives 400 - 40 - 2 = 358.
        if (x + w / 2 < S.FWidth - 2) return x - std::min(x - 2, w / 2);
        return S.FWidth - 2 * (w / 2) - 2;
    }

    // One tick: line, record, and for a labelled tick the label with the event in the
    // orientation's order.
    void Tick(double v, TKind kind, bool record, const String* label = nullptr, bool ownHeight = false,
              Integer len = 0)
    {
        const Integer p = Pix(v);
        if (record) Record(v);
        // A len of 0 means the usual length for the kind; LogTicks passes its own.
        TickLine(p, len ? len : kind == TKind::Major ? MajorLen() : 4);
        if (label && !Vertical) WriteLabel(*label, v, p, ownHeight);
        TickEvent(v, p);
        if (label && Vertical) WriteLabel(*label, v, p, ownHeight);
    }

    // ---- linear numbers
    void LinearTicks()
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        Extended F = 0, St = 0;
        Word n = 1;
        NiceTickStep(S.FNumTicks, lo, hi, F, St, n);
        const double first = static_cast<double>(F), step = static_cast<double>(St);
        const double m = step / (n ? n : 1);
        // On an axis that runs from high to low, dir is -1 and turns the comparisons round, so the
        // loops serve both directions.
        const double dir = lo < hi ? 1 : -1;
        // Ticks closer together than a pixel (many steps of 1 with MinTicks 0) are drawn once at
        // each pixel, as the first of them: those after would draw the same line again and their
        // labels over its label.  They are recorded all the same.
        Integer drawnAt = 0;
        bool drawn = false;
        auto onNewPixel = [&](double v) {
            const Integer at = Pix(v);
            const bool fresh = !drawn || at != drawnAt;
            drawn = true;
            drawnAt = at;
            return fresh;
        };
        if (S.FShortTicks) {
            // Starts one major step before the first major tick, to fill the gap between the low
            // end and that tick. If the first tick is 10 and the step 10 with five parts, a low
            // end of 3 drops 0 and 2 and draws from 4 on. Each position is computed from i, not by
            // repeated adding, so rounding errors do not build up.
            for (int i = 0;; ++i) {
                const double v = first - step + i * m;
                if (!(dir * v < dir * lo)) {
                    if (onNewPixel(v)) Tick(v, TKind::Minor, true);
                    else Record(v);
                }
                const double next = first - step + (i + 1) * m;
                // The tolerance of a thousandth of a minor step admits the tick at the high end
                // despite rounding. The negated comparison also ends the loop if a value is not a
                // number.
                if (!((next - hi) * dir <= 0.001 * std::fabs(m)) || i > 100000) break;
            }
        }
        const Integer p = AutoDecPlaces(S.FDecPlaces, hi, lo);
        // The minor pass above runs through the major positions too, so a horizontal axis does not
        // record them a second time. A vertical axis does, and its list then holds the minor pass
        // followed by the major one.
        const bool recordMajor = Vertical || !S.FShortTicks;
        // Forgets the last minor pixel; otherwise a first major tick on that same pixel would lose
        // its longer line and its label.
        drawn = false;
        for (int j = 0;; ++j) {
            const double v = first + j * step;
            if (!onNewPixel(v)) {
                if (recordMajor) Record(v);
            } else if (S.FLabelType == ftNoFigs) {
                Tick(v, TKind::Major, recordMajor);
            } else {
                // The index counts ticks that were not drawn as well, so a field of the user text
                // stays tied to the tick's number and not to the number of labels shown.
                const String text = LinearLabel(v, p, j + 1);
                Tick(v, TKind::Major, recordMajor, &text);
            }
            const double next = first + (j + 1) * step;
            if (!((next - hi) * dir <= 0.001 * std::fabs(step)) || j > 100000) break;
        }
    }

    String LinearLabel(double v, Integer p, Integer index) const
    {
        const double width = S.FRangeHigh - S.FRangeLow;
        String text;
        // A value this small against the range is a rounding residue of zero and is written as
        // zero. The division relies on the two ends differing, which the range setters ensure.
        if (std::fabs(v / width) < 1e-14)
            text = std::fabs(width) <= 100000 ? NumberText(0, p) : p == 0 ? String("0") : "0" + DecimalPoint() + "0";
        else
            text = NumberText(v, p);
        text = Copy(text, 1, 14);
        // With no decimals asked for, a tick between whole numbers gets no number, since rounding
        // would show a wrong one: steps of 0.5 label 0 and 1 and leave 0.5 blank.
        if (S.FDecPlaces == 0 && std::fabs(v - std::nearbyint(v)) > 1e-6) text = String();
        if (S.FLabelType == ftUserText) return UserTickField(S.FUserTicktext, index);
        return ApplyInscript(text, S.FScaleInscript);
    }

    // ---- logarithmic numbers
    void LogTicks()
    {
        // Within less than one decade there may be no power of ten at all, so linear steps are
        // used; the ticks still land in logarithmic positions, because the pixel conversion takes
        // the logarithm.
        const double decades = std::fabs(std::log10(S.FRangeHigh / S.FRangeLow));
        if (decades < 1) {
            LinearTicks();
            return;
        }
        // The values 2 and 5 of a decade are labelled too when the powers of ten alone would be
        // too few. From 1 to 1000 there are 3 decades: a minimum of 4 exceeds 3.5 and adds them, a
        // minimum of 3 does not.
        const bool intermediate = S.FNumTicks > decades + 0.5;
        const double lo = std::min(S.FRangeLow, S.FRangeHigh), hi = std::max(S.FRangeLow, S.FRangeHigh);
        const Integer p = AutoLogDecPlaces(S.FDecPlaces, hi, lo);
        // A low end exactly on a power of ten, such as 100, starts one decade lower at 10. The
        // range test in the loop drops the extra ticks, and no rounding of the logarithm can lose
        // the first real one.
        const double base = std::pow(10.0, std::floor(std::log10(lo * TolFactor)));
        Integer labelCount = 0;
        for (double M = 1; hi >= TolFactor * base * M; M *= 10) {
            for (int k = 1; k <= 9; ++k) {
                const bool labelled = k == 1 || (intermediate && (k == 2 || k == 5));
                if (!labelled && !(intermediate && S.FShortTicks)) continue;
                const double v = k * base * M;
                if (!(lo < v / TolFactor && hi > TolFactor * v)) continue;
                const Integer len = labelled || Vertical ? MajorLen() : 4;
                if (!labelled || S.FLabelType == ftNoFigs) {
                    Tick(v, TKind::Major, true, nullptr, false, len);
                    continue;
                }
                ++labelCount;
                String text;
                // Shows the exponent alone, so the tick at 1000 reads 3. The ticks at 2 and 5
                // times a power have no whole exponent and get an empty number, but still count
                // for the user text.
                if (p == -3) {
                    if (k == 1) text = NumberText(static_cast<double>(Round(std::log10(base * M))), 0);
                } else {
                    text = Copy(NumberText(v, p), 1, 14);
                    const bool exponent = Pos("e", text) > 0 || Pos("E", text) > 0;
                    // Trailing zeros go only after a decimal separator, so 0.010 becomes 0.01 and
                    // 1.0 becomes 1, while 100 stays whole. Numbers with an exponent are left
                    // alone, because their last zeros may belong to the exponent.
                    if (S.FDecPlaces == -2 && Pos(DecimalPoint(), text) > 0 && !exponent) {
                        while (text.Length() > 0 && text[text.Length()] == u'0') text = Copy(text, 1, text.Length() - 1);
                        if (text.Length() > 0 && text[text.Length()] == FormatSettings.DecimalSeparator)
                            text = Copy(text, 1, text.Length() - 1);
                    }
                }
                text = S.FLabelType == ftUserText ? UserTickField(S.FUserTicktext, labelCount)
                                                  : ApplyInscript(text, S.FScaleInscript);
                Tick(v, TKind::Major, true, &text, false, len);
            }
        }
    }

    // ---- time in seconds; false when no step fits
    bool TimeTicks()
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        const double a = std::fabs(hi - lo) / MinTicks();
        int k = 28;
        while (k > 0 && TimeSteps[k] > a) --k;
        // Index 0 means less than a millisecond per interval and index 28 a day or more; in both
        // cases the caller writes ordinary numbers.
        if (k == 0 || k == 28) return false;
        const double dir = lo < hi ? 1 : -1;
        const double step = dir * TimeSteps[k];
        const double m = step / TimeMinor[k];
        const Int64 count = Trunc((hi - lo) / m) + 5;
        // The start is a whole multiple of the step, so that ticks fall on round times. A low end
        // of 125 with a step of 60 starts at 120, which the inside test then drops.
        const double first = static_cast<double>(Int(lo / step / TolFactor)) * step;
        const double loT = lo >= 0 ? lo * TolFactor : lo / TolFactor;
        const double hiT = hi > 0 ? hi / TolFactor : hi * TolFactor;
        auto inside = [&](double v) { return dir * v >= dir * loT && dir * v <= dir * hiT; };
        if (S.FShortTicks)
            for (Int64 i = 0; i <= count; ++i) {
                const double v = first + i * m;
                if (inside(v)) Tick(v, TKind::Minor, true);
            }
        const bool recordMajor = Vertical || !S.FShortTicks;
        for (Int64 i = 0; i <= count; ++i) {
            const double v = first + i * m;
            // A position is major when it is within a hundredth of a whole number of steps. Minor
            // ticks are at least a sixth of a step away, so rounding cannot confuse the two.
            const double q = v / step;
            if (!(std::fabs(q - static_cast<double>(Int(q + (q >= 0 ? 0.5 : -0.5)))) < 0.01) || !inside(v)) continue;
            // Indices up to 9 are steps of half a second or less, which need the milliseconds to
            // tell neighbouring labels apart.
            const String text = FormatSeconds(v, k <= 9);
            Tick(v, TKind::Major, recordMajor, &text);
        }
        return true;
    }

    // ---- dates and times
    void Message(std::initializer_list<const char*> lines)
    {
        // Puts the message at the middle of the range: as one line joined by spaces on a
        // horizontal axis, or as stacked lines beside a vertical one, where width is short.
        const Integer p = Pix((S.FRangeLow + S.FRangeHigh) / 2);
        if (!Vertical) {
            String text;
            for (const char* line : lines) text = text.IsEmpty() ? String(line) : text + " " + line;
            const Integer w = Cv.TextWidth(text);
            Cv.TextOut(p - w / 2, B + 7, text);
            return;
        }
        const Integer h = Cv.TextHeight("T");
        Integer y = p - h;
        for (const char* line : lines) {
            const Integer w = Cv.TextWidth(line);
            Cv.TextOut(S.FScaleType == sctYR ? B - 2 - w : B + 2, y, line);
            y += h;
        }
    }

    static String DateTimeLabel(const String& pattern, double v)
    {
        // Done before the sign test, so a tiny negative residue of zero is not treated as a time
        // on the day before.
        if (std::fabs(v) < 1e-8) v = 0;
        // The axis counts days evenly, but FormatDateTime reads a negative date as a whole day
        // plus a time counted forwards from its fraction. The axis value -1.25 is 18:00 on day -2:
        // f is -0.25, and -2 + 0.25 - 1 gives -2.75, which is that day and time in this form.
        if (v < 0) {
            const double f = v - std::trunc(v);   // keeps the sign of v
            v = f <= -1e-8 ? std::floor(v) - f - 1 : std::floor(v) - f;
        }
        return FormatDateTime(pattern, v);
    }

    String MonthPart() const { return S.FDTFormat->MonthName() ? "mmm" : "mm"; }
    String YearPart() const
    {
        switch (S.FDTFormat->YearLength()) {
            case ylYY: return "yy";
            case ylYYYY: return "yyyy";
            default: return String();
        }
    }

    String DateLabel(double v) const
    {
        const TDTLabel& f = *S.FDTFormat;
        const String M = MonthPart(), Y = YearPart(), Sep = Quoted(f.DateSeparator());
        String pattern;
        // An empty year part takes its separator with it, so no date begins or ends with a stray
        // separator.
        switch (f.DateOrder()) {
            case doMMDDYY: pattern = Y.IsEmpty() ? M + Sep + "dd" : M + Sep + "dd" + Sep + Y; break;
            case doDDMMYY: pattern = Y.IsEmpty() ? "dd" + Sep + M : "dd" + Sep + M + Sep + Y; break;
            case doYYMMDD: pattern = Y.IsEmpty() ? M + Sep + "dd" : Y + Sep + M + Sep + "dd"; break;
        }
        return DateTimeLabel(pattern, v);
    }

    void DateTimeTicks()
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        if (lo > hi || lo < -693593 || hi > 3000000) {
            if (Vertical) Message({"invalid", "DateTime", "scale"});
            else Message({"invalid DateTime scale"});
            return;
        }
        // Days per interval; the tests below compare it with the length of a second, minute, hour,
        // day, month and year to choose the unit of the ticks.
        const double a = (hi - lo) / MinTicks();
        if (Vertical ? a <= 1.0 / 8640000 : a <= 1.1574e-5) {
            if (Vertical) Message({"DateTime", "range is", "below 1", "second"});
            else Message({"DateTime range is below 1 second"});
            return;
        }
        // Only a vertical axis goes down to hundredths of a second; a horizontal one stops at
        // seconds. The second argument is the number of units in a day, which converts between
        // days and the steps of the row.
        if (Vertical && a <= 1.0 / 86400) SubDayTicks(a, 8640000, HundredthRow, 3);
        else if (a <= (Vertical ? 1.0 / 1440 : 6.9444e-4)) SubDayTicks(a, 86400, MinSecRow, 2);
        else if (a <= 0.041667) SubDayTicks(a, 1440, MinSecRow, 1);
        else if (a <= 1) SubDayTicks(a, 24, HourRow, 0);
        else if (a <= 30) DayTicks(a);
        else if (a <= 366) MonthTicks();
        else YearTicks();
    }

    // unitKind: 0 hours, 1 minutes, 2 seconds, 3 hundredths.
    String TimePattern(int unitKind) const
    {
        // In these patterns nn stands for minutes, since mm is the month, and letters meant
        // literally, such as the h after the hour, are quoted.
        const String Sep = Quoted(S.FDTFormat->TimeSeparator());
        switch (S.FDTFormat->TimeFormat()) {
            case tfHHMMSS: {
                const String parts[] = {"hh" + Sep + "nn", "hh" + Sep + "nn", "hh" + Sep + "nn" + Sep + "ss",
                                        "hh" + Sep + "nn" + Sep + "ss'.'zz"};
                return parts[unitKind];
            }
            case tfHHhMM: {
                const String parts[] = {"h'h'", "h'h'nn", "h'h'nn" + Sep + "ss", "h'h'nn" + Sep + "ss'.'zz"};
                return parts[unitKind];
            }
            default: {
                const String parts[] = {"ham/pm", "h" + Sep + "nnam/pm", "h" + Sep + "nn'.'ssam/pm",
                                        "h" + Sep + "nn'.'ss'.'zzam/pm"};
                return parts[unitKind];
            }
        }
    }

    // Picks the largest step that does not exceed a, or the smallest if none fits, and turns it
    // into days. With u = 24 and a = 0.3 there are 7.2 hours per interval, so the step is 6 hours
    // with minor ticks every 2.
    void SubDayTicks(double a, double u, const TStepRow& row, int unitKind)
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        int idx = 0;
        for (int i = 0; i < 6; ++i)
            if (row.Steps[i] <= a * u) idx = i;
        const double T = row.Steps[idx] / u, t = row.Minor[idx] / u;
        // Counting from midnight puts ticks on round clock times. For a low end of 10:20 and a
        // step of 6 hours, units is 11 and the start is 12:00. The small subtraction keeps a low
        // end that is exactly on a unit from moving up to the next one.
        const double day = std::floor(lo);
        const double units = std::ceil((lo - day) * u - 1e-9);
        double start = day + std::ceil(units / row.Steps[idx]) * row.Steps[idx] / u;
        // Goes back by minor steps to the low end or just before it, so that the minor ticks ahead
        // of the first major one are drawn; a position below the low end is skipped in the loop.
        if (S.FShortTicks)
            while (start > lo + 1e-12) start -= t;
        const double advance = S.FShortTicks ? t : T;
        const String pattern = TimePattern(unitKind);
        Integer lastDay = -1;
        bool dated = false;
        for (Int64 i = 0; i < 100000; ++i) {
            const double v = start + i * advance;
            if (!(v - hi < DayTol)) break;
            if (v < lo - 1e-12) continue;
            // Every step in the rows divides a day evenly, so v / T is whole at the major ticks
            // whatever the day. The nearest minor tick is a fifth of a step away, well beyond the
            // 0.1 allowed for rounding.
            const bool major = !S.FShortTicks || std::fabs(v / T - std::nearbyint(v / T)) <= 0.1;
            if (!major) {
                Tick(v, TKind::Minor, true);
                continue;
            }
            const String text = DateTimeLabel(pattern, v);
            Tick(v, TKind::Major, true, &text, false);
            Word yy, mm, dd;
            DecodeDate(DateTimeLabelValue(v), yy, mm, dd);
            bool withDate = false;
            // dtOnePedIzure dates the first labelled tick, and dtOnePerDay each tick whose day of
            // the month differs from the last dated one. The starting value of -1 equals no day,
            // so the first tick gets its date there too.
            switch (S.FDTFormat->DateForTime()) {
                case dtNone: break;
                case dtOnePedIzure: withDate = !dated; break;
                case dtOnePerDay: withDate = dd != lastDay; break;
                case dtAllTicks: withDate = true; break;
            }
            if (withDate) {
                dated = true;
                lastDay = dd;
                WriteDateLine(DateLabel(v), v, Pix(v));
            }
        }
    }

    static double DateTimeLabelValue(double v) { return std::fabs(v) < 1e-8 ? 0 : v; }

    // The date line of a time tick: above the time label (vertical) or one label height
    // further from the base line (horizontal).
    void WriteDateLine(String text, double v, Integer p)
    {
        const TSize size = Cv.TextExtent(text);
        // The time label has raised this event already, so a dated tick raises it twice with the
        // same v, first with the time and then with the date.
        S.OnBeforeTickLabel(&S, S.FScaleType, v, text);
        if (Vertical) {
            const Integer x = S.FScaleType == sctYL ? B + 8 : B - size.cx - 8;
            Cv.TextOut(x, p - 3 * (size.cy / 2), text);
        } else {
            const Integer top = (S.FScaleType == sctXT ? B + 7 : B - size.cy - 7) + Dir * size.cy;
            Cv.TextOut(LabelLeft(p, size.cx), top, text);
        }
    }

    void DayTicks(double a)
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        int c = 1;
        for (int step : {1, 2, 3, 7, 14, 28})
            if (step <= a) c = step;
        const int minor = c <= 7 ? 1 : 7;
        Word yy, mm, dd;
        DecodeDate(lo, yy, mm, dd);
        const double jan1 = EncodeDate(yy, 1, 1);
        // Days are counted in steps of c from 1 January of the year of the low end. For a low end
        // of 10 January and c = 7, this gives 8 January, which is skipped as too low, and the next
        // major tick is 15 January. The count is not restarted at a new year.
        const double first = jan1 + c * (static_cast<Int64>(std::trunc(lo - jan1)) / c);
        const Int64 r = Round(first) % c;
        const double advance = S.FShortTicks ? minor : c;
        const String Sep = Quoted(S.FDTFormat->DateSeparator());
        const String M = MonthPart(), Y = YearPart();
        String pattern;
        switch (S.FDTFormat->DateOrder()) {
            case doMMDDYY: pattern = M + Sep + "dd" + Sep + Y; break;
            case doDDMMYY: pattern = "dd" + Sep + M + Sep + Y; break;
            case doYYMMDD: pattern = Y + Sep + M + Sep + "dd"; break;
        }
        for (Int64 i = 0; i < 100000; ++i) {
            const double v = first + i * advance;
            if (!(v - hi < DayTol)) break;
            if (v < lo) continue;
            // A day is major when its number leaves the same remainder by c as the first one. The
            // minor step divides c, so the loop does reach those days.
            if (S.FShortTicks && Round(v) % c != r) {
                Tick(v, TKind::Minor, true);
                continue;
            }
            const String text = DateTimeLabel(pattern, v);
            Tick(v, TKind::Major, true, &text, true);
        }
    }

    void MonthTicks()
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        // Months per interval, with 30.4375 days as the mean month. The steps offered all divide
        // 12, so the major ticks fall in the same months each year; a step of 3 gives January,
        // April, July and October.
        const double q = (hi - lo) / 30.4375 / MinTicks();
        int s = 1;
        for (int step : {1, 2, 3, 4, 6})
            if (step <= q) s = step;
        Word yy, mm, dd;
        DecodeDate(lo, yy, mm, dd);
        int year = yy, month = mm;
        auto advance = [&](int by) {
            month += by;
            while (month > 12) { month -= 12; ++year; }
        };
        if (s > 1 && !S.FShortTicks) {
            do advance(1);
            while (month % s != 1);
        }
        const String Sep = Quoted(S.FDTFormat->DateSeparator());
        const String pattern = S.FDTFormat->DateOrder() == doYYMMDD ? YearPart() + Sep + MonthPart()
                                                                    : MonthPart() + Sep + YearPart();
        for (int guard = 0; guard < 100000 && year <= 9999; ++guard) {
            const double v = EncodeDate(static_cast<Word>(year), static_cast<Word>(month), 1);
            if (!(v - hi < DayTol)) break;
            if (v >= lo) {
                // A step of 1 needs its own test, because month % 1 is 0 and would make every tick
                // a minor one.
                if (S.FShortTicks && s != 1 && month % s != 1) {
                    Tick(v, TKind::Minor, true);
                } else {
                    const String text = DateTimeLabel(pattern, v);
                    Tick(v, TKind::Major, true, &text, true);
                }
            }
            advance(S.FShortTicks ? 1 : s);
        }
    }

    void YearTicks()
    {
        const double lo = S.FRangeLow, hi = S.FRangeHigh;
        const double y = std::max(1.0, (hi - lo) / 365.25 / MinTicks());
        const double e = std::log10(y);
        const double mant = std::pow(10.0, e - std::trunc(e));
        // Rounds the interval down to 1, 2 or 5 times a power of ten. For 30 years the mantissa is
        // 3, so g is 2 and L is 20.
        const int g = mant < 2 ? 1 : mant < 5 ? 2 : 5;
        const Int64 L = Round(g * std::trunc(std::pow(10.0, std::trunc(e))));
        Int64 s = L;
        // Minor ticks split a step that starts with 5 into five parts and other steps into two: 50
        // years has one every 10 years, and 20 years also every 10.
        if (S.FShortTicks && L > 1) s = g == 5 ? Round(L / 5.0) : Round(L / 2.0);
        if (s < 1) s = 1;
        Word yy, mm, dd;
        DecodeDate(lo, yy, mm, dd);
        // Rounds up to a multiple of s, then moves on once more if 1 January of that year is
        // before the low end. With s = 10, a low end in mid-1987 starts at 1990 and one in
        // mid-1990 at 2000.
        Int64 year = (yy + s - 1) / s * s;
        if (year <= 9999 && EncodeDate(static_cast<Word>(std::max<Int64>(year, 1)), 1, 1) < lo) year += s;
        const TYearLength yl = S.FDTFormat->YearLength();
        for (int guard = 0; guard < 100000; ++guard) {
            // EncodeDate takes years up to 9999, so an axis reaching further ends with one tick on
            // the last day of that year.
            const bool last = year > 9999;
            const double v = last ? EncodeDate(9999, 12, 31) : EncodeDate(static_cast<Word>(std::max<Int64>(year, 1)), 1, 1);
            if (!(v - hi < DayTol)) break;
            if (S.FShortTicks && year % L != 0) {
                Tick(v, TKind::Minor, true);
            } else {
                // Stays empty when the format shows no year; the tick is then drawn and its events
                // are raised without a visible label.
                String text;
                if (yl == ylYY) text = DateTimeLabel("yy", v);
                else if (yl == ylYYYY) {
                    text = DateTimeLabel("yyyy", v);
                    while (text.Length() > 1 && text[1] == u'0') text = Copy(text, 2);
                }
                Tick(v, TKind::Major, true, &text, true);
            }
            if (last) break;
            year += s;
        }
    }

    TScale& S;
    TCanvas& Cv;
    // Pixel of the base line: an x on a vertical axis and a y on a horizontal one.
    const Integer B;
    const bool Vertical;
    const Integer Dir;
};

// ---------------------------------------------------------------- TScale

TScale::TScale(TComponent* AOwner) : TCustomControl(AOwner), FDTFormat(std::make_unique<TDTLabel>())
{
    // Painting stays off until CreateWnd. SetBounds is called on the base class because this
    // class's own version would compute the transform and repaint before ResetComp has set the
    // fields they use.
    FSuppressPaint = true;
    TCustomControl::SetBounds(FLeft, FTop, 400, 400);
    ResetComp();
}

TScale::~TScale() = default;

bool TScale::FormLoading() const
{
    // The owner counts too: while its form is still being read, the size and range may be
    // incomplete, so neither the transform nor a painting is worth doing.
    const TComponent* owner = Owner();
    return ComponentState().Contains(csLoading) || (owner && owner->ComponentState().Contains(csLoading));
}

void TScale::ResetComp()
{
    FFrameStyle = fsLowered;
    FColorFG = clBlack;
    FColorBG = clBtnFace;
    FColBlackLine = clBlack;
    FColGrayLine = clGray;
    FColWhiteLine = clWhite;
    FColorScheme = csBWG;
    FAxLog = false;
    // Identity mapping, which stays in force if CalcTransform below returns early because the form
    // is loading.
    FTransf_k = 1;
    FTransf_d = 0;
    FRangeHigh = 100;
    FRangeLow = 0;
    FShortTicks = true;
    FTickCount = 0;
    FNumTicks = 3;
    FDecPlaces = -2;
    FDrawBaseLine = true;
    FTransparent = false;
    FLabelType = ftNum;
    FMarginTop = FMarginBottom = FMarginRight = FMarginLeft = 20;
    FIsHelper = false;
    FLblPosX = FLblPosY = 4;
    FLblAlign = taCenter;
    FLblAnchor = uaSclTopLft;
    FMouseAction = maNone;
    FMAnchorX = FMAnchorY = 0;
    FMAnchorWorldLow = FMAnchorWorldHigh = 0;
    FLButtonWasDown = false;
    FUserTicktext = String();
    FUnitLabel = String();
    FForCvPosX = FForCvPosY = 0;
    FScaleType = sctXB;
    TDTLabel& f = *FDTFormat;
    f.SetTimeFormat(tfHHMMSS);
    f.SetDateSeparator(u'-');
    f.SetTimeSeparator(u':');
    f.SetYearLength(ylYYYY);
    f.SetMonthName(true);
    f.SetDateForTime(dtOnePerDay);
    f.SetDateOrder(doDDMMYY);
    // Bound after the format is filled, so that when the constructor calls this the setters above
    // do not ask for a repaint.
    f.OnChange = TNotifyEvent(this, &TScale::Changed);
    CalcTransform();
}

void TScale::CreateWnd()
{
    inherited::CreateWnd();
    FSuppressPaint = false;
}

void TScale::Loaded()
{
    // Must come first: it ends the csLoading state, and until then CalcTransform returns without
    // doing anything.
    inherited::Loaded();
    CalcTransform();
    FNotYetLoaded = false;
    RepaintRule();
}

void TScale::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TScale*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    // Fields are copied directly instead of through their setters, which would repaint after each
    // one. The mouse state and the foreign canvas are not taken over.
    FFrameStyle = src->FFrameStyle;
    FColorFG = src->FColorFG;
    FColorBG = src->FColorBG;
    FColBlackLine = src->FColBlackLine;
    FColGrayLine = src->FColGrayLine;
    FColWhiteLine = src->FColWhiteLine;
    FColorScheme = src->FColorScheme;
    OnScaleTickDrawn = src->OnScaleTickDrawn;
    OnBeforeTickLabel = src->OnBeforeTickLabel;
    FAxLog = src->FAxLog;
    FTransf_k = src->FTransf_k;
    FTransf_d = src->FTransf_d;
    FRangeHigh = src->FRangeHigh;
    FRangeLow = src->FRangeLow;
    FShortTicks = src->FShortTicks;
    FTickCount = src->FTickCount;
    FNumTicks = src->FNumTicks;
    FDecPlaces = src->FDecPlaces;
    FDrawBaseLine = src->FDrawBaseLine;
    FTransparent = src->FTransparent;
    FLabelType = src->FLabelType;
    FDTFormat->Assign(src->FDTFormat.get());
    FMarginTop = src->FMarginTop;
    FMarginBottom = src->FMarginBottom;
    FMarginRight = src->FMarginRight;
    FMarginLeft = src->FMarginLeft;
    FLblPosX = src->FLblPosX;
    FLblPosY = src->FLblPosY;
    FUserTicktext = src->FUserTicktext;
    FScaleInscript = src->FScaleInscript;
    FScaleTickPos = src->FScaleTickPos;
    FScaleTickPos.SetLength(FScaleTickPos.Length());
    FUnitLabel = src->FUnitLabel;
    FLblAnchor = src->FLblAnchor;
    FLblAlign = src->FLblAlign;
    FForCvPosX = src->FForCvPosX;
    FForCvPosY = src->FForCvPosY;
    FScaleType = src->FScaleType;
    FIsHelper = src->FIsHelper;
    OnBeforeScaleRendered = src->OnBeforeScaleRendered;
    OnAfterScaleRendered = src->OnAfterScaleRendered;
    // Copied just before the repaint, so the source's suppression already governs it.
    FSuppressPaint = src->FSuppressPaint;
    RepaintRule();
}

void TScale::RepaintRule()
{
    // An opaque axis covers its whole area and can be painted at once. A transparent one is
    // invalidated, so that what lies behind it is redrawn before the new ticks; otherwise the old
    // ones would remain.
    if (!FTransparent || FIsHelper) Paint();
    else Invalidate();
}

void TScale::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcTransform();
    RepaintRule();
}

void TScale::SetFrameStyle(TFrameStyle value) { if (FFrameStyle != value) { FFrameStyle = value; RepaintRule(); } }
void TScale::SetColorScale(TColor value) { if (FColorFG != value) { FColorFG = value; RepaintRule(); } }
void TScale::SetColorBackGnd(TColor value) { if (FColorBG != value) { FColorBG = value; RepaintRule(); } }
void TScale::SetShortTicks(bool value) { if (FShortTicks != value) { FShortTicks = value; RepaintRule(); } }
void TScale::SetIsHelperComponent(bool value) { if (FIsHelper != value) { FIsHelper = value; RepaintRule(); } }

void TScale::SetColorScheme(TColorScheme value)
{
    if (FColorScheme == value) return;
    FColorScheme = value;
    FColGrayLine = value == csSystem ? clBtnShadow : clGray;
    FColWhiteLine = value == csSystem ? clBtnHighlight : clWhite;
    RepaintRule();
}

void TScale::SetLogarithmic(bool value)
{
    // Switching off is accepted in every case. Switching on needs both ends above zero and no date
    // labels; otherwise the request is ignored and FAxLog keeps its value. Before loading has
    // finished it is accepted unchecked, since the range may be read later than this property.
    if (!value || FNotYetLoaded || (FRangeLow >= 1e-100 && FRangeHigh >= 1e-100 && FLabelType != ftDateTime))
        FAxLog = value;
    CalcTransform();
    RepaintRule();
}

void TScale::SetRangeLow(double value)
{
    FRangeLow = value;
    // The ends must differ, or CalcTransform would keep the old mapping. Setting the low end to
    // 100 on a range of 0 to 100 gives 100 to 101.
    if (FRangeHigh == value) FRangeHigh = value + 1;
    CalcTransform();
    RepaintRule();
}

void TScale::SetRangeHigh(double value)
{
    FRangeHigh = value;
    if (FRangeLow == value) FRangeLow = value + 1;
    CalcTransform();
    RepaintRule();
}

// Changes both ends with one repaint and no intermediate range. LowVal may exceed HighVal, which
// makes the axis run the other way.
void TScale::SetRange(double LowVal, double HighVal)
{
    FRangeLow = LowVal;
    FRangeHigh = HighVal == LowVal ? LowVal + 1 : HighVal;
    CalcTransform();
    RepaintRule();
}

void TScale::SetMinTicks(Integer value)
{
    // Zero is kept as a special setting that the painter handles itself; 1 and negative values
    // become 2, and larger values stop at 10.
    FNumTicks = value == 0 ? 0 : value < 2 ? 2 : value > 10 ? 10 : value;
    RepaintRule();
}

void TScale::SetDecPlaces(Integer value)
{
    // Zero to 12 are real decimals and the negative values are modes: -1 is scientific, -2
    // automatic, and -3 automatic on a linear axis but exponents on a logarithmic one.
    FDecPlaces = value < -3 ? -3 : value > 12 ? 12 : value;
    CalcTransform();
    RepaintRule();
}

void TScale::SetLabelType(TFigType value)
{
    FLabelType = value;
    if (value == ftDateTime) FAxLog = false;
    // The time labels do not use this setting; it takes effect when no time step fits and
    // TimeTicks leaves the axis to the plain number labels.
    if (value == ftTime) FDecPlaces = 4;
    RepaintRule();
}

void TScale::SetScaleType(TScaleType value)
{
    if (FScaleType == value) return;
    FScaleType = value;
    CalcTransform();
    RepaintRule();
}

void TScale::SetMarginTop(Integer value) { FMarginTop = BoundedLength(value); CalcTransform(); RepaintRule(); }
void TScale::SetMarginBottom(Integer value) { FMarginBottom = BoundedLength(value); CalcTransform(); RepaintRule(); }
void TScale::SetMarginLeft(Integer value) { FMarginLeft = BoundedLength(value); CalcTransform(); RepaintRule(); }
void TScale::SetMarginRight(Integer value) { FMarginRight = BoundedLength(value); CalcTransform(); RepaintRule(); }

void TScale::SetDateFormat(TDTLabel& value)
{
    // Kept across Assign, so that later changes to this axis's own format still reach its Changed
    // method, whatever Assign does with the event.
    const TNotifyEvent binding = FDTFormat->OnChange;
    FDTFormat->Assign(&value);
    FDTFormat->OnChange = binding;
    RepaintRule();
}

void TScale::SetCaption(const String& value) { FUnitLabel = value; RepaintRule(); }
void TScale::SetUserTickText(const String& value) { FUserTicktext = value; RepaintRule(); }
void TScale::SetScaleInscript(const String& value) { FScaleInscript = value; RepaintRule(); }
void TScale::SetShowBaseLine(bool value) { FDrawBaseLine = value; RepaintRule(); }
void TScale::SetTransparent(bool value) { FTransparent = value; RepaintRule(); }
void TScale::SetCaptionPosX(Integer value) { FLblPosX = BoundedCoordinate(value); RepaintRule(); }
void TScale::SetCaptionPosY(Integer value) { FLblPosY = BoundedCoordinate(value); RepaintRule(); }
void TScale::SetCaptionAlignment(TAlignment value) { FLblAlign = value; RepaintRule(); }
void TScale::SetCaptionAnchor(TScaleUnitAnchor value) { FLblAnchor = value; RepaintRule(); }
void TScale::SetForeignCanvasPosX(Integer value) { FForCvPosX = BoundedCoordinate(value); RepaintRule(); }
void TScale::SetForeignCanvasPosY(Integer value) { FForCvPosY = BoundedCoordinate(value); RepaintRule(); }

void TScale::SetSuppressPaint(bool value)
{
    if (FSuppressPaint == value) return;
    FSuppressPaint = value;
    // Paints directly instead of through RepaintRule, so a transparent axis is drawn at once as
    // well; MouseMove makes use of this.
    if (!value) Paint();
}

void TScale::Changed(TObject*)
{
    RepaintRule();
}

void TScale::CalcTransform()
{
    if (FormLoading() || FRangeLow == FRangeHigh) return;
    const bool vertical = IsVertical(FScaleType);
    // The pixel is FTransf_k * value + FTransf_d, and c is the pixel distance between the two
    // ends. A width of 400 with margins of 20 gives c = 359; for 0 to 100, k is 3.59 and d is 20,
    // so 0 lies at 20 and 100 at 379.
    const double c = vertical ? FHeight - FMarginTop - FMarginBottom - 1 : FWidth - FMarginLeft - FMarginRight - 1;
    // Without room between the margins a zero factor puts every value in the middle of the
    // control, instead of running the axis backwards.
    if (c <= 0) {
        FTransf_k = 0;
        FTransf_d = (vertical ? FHeight : FWidth) / 2;
        return;
    }
    double lo = FRangeLow, hi = FRangeHigh;
    if (FAxLog) {
        // A range without a logarithm leaves the previous mapping in place.
        if (lo <= 0 || hi <= 0) return;
        lo = std::log(lo);
        hi = std::log(hi);
    }
    if (vertical) {
        // The factor is negative for an ascending range, because pixels grow downwards: with c =
        // 359 and a top margin of 20, 0 to 100 puts 100 at 20 and 0 at 379.
        FTransf_k = c / (lo - hi);
        FTransf_d = FMarginTop - hi * FTransf_k;
    } else {
        FTransf_k = c / (hi - lo);
        FTransf_d = FMarginLeft - lo * FTransf_k;
    }
}

Integer TScale::ConvertToPixelCoords(double Value) const
{
    double p;
    if (FAxLog) {
        // Zero and negative values have no logarithm and are sent to an edge of the control.
        if (Value > 1e-100) p = FTransf_k * std::log(Value) + FTransf_d;
        else p = FRangeLow <= FRangeHigh ? 0 : FWidth;
    } else {
        p = FTransf_k * Value + FTransf_d;
    }
    // Limited before the conversion, because converting a double outside the integer range has no
    // defined result.
    p = std::clamp(p, -2147483647.0, 2147483647.0);
    return static_cast<Integer>(Round(p));
}

double TScale::ConvertPixelToScale(Integer PixelCoord) const
{
    const double v = (PixelCoord - FTransf_d) / FTransf_k;
    return FAxLog ? std::exp(v) : v;
}

double TScale::GetTickPos(Integer ix) const
{
    // ix counts from 1. The 0 returned for an index out of range can also be a real tick's value,
    // so callers need the tick count to tell them apart.
    if (ix < 1 || ix > FTickCount) return 0;
    return FScaleTickPos[ix - 1];
}

void TScale::UseForeignCanvas(TCanvas* ForeignCv, Integer x, Integer y)
{
    // The pointer is kept and used by each later painting, so the canvas must outlive that use. A
    // null pointer sends the axis back to its own window. Nothing is repainted here.
    FForeignCv = ForeignCv;
    FForCvPosX = x;
    FForCvPosY = y;
}

void TScale::ForcePaint()
{
    const bool saved = FSuppressPaint;
    FSuppressPaint = false;
    Paint();
    FSuppressPaint = saved;
}

void TScale::Paint()
{
    // A hidden axis is still drawn while its form is being designed. ForcePaint lifts the
    // suppression, but not the other two conditions.
    if ((!FVisible && !ComponentState().Contains(csDesigning)) || FormLoading() || FSuppressPaint) return;
    TCanvas* target;
    Integer ox = 0, oy = 0;
    if (FForeignCv) {
        target = FForeignCv;
        ox = FForCvPosX;
        oy = FForCvPosY;
    } else if (HandleAllocated()) {
        // With a window the axis draws straight to it; without one it draws into FSurface, so that
        // painting works before a handle exists.
        target = &Canvas();
    } else {
        const TSize shown = ShownSize();
        FSurface.SetPixelFormat(TPixelFormat::pf32bit);
        FSurface.SetSize(shown.cx, shown.cy);
        target = &FSurface.Canvas();
    }
    target->Font().Assign(Font());
    OnBeforeScaleRendered(this, target);
    // A transparent axis is drawn directly on the target with no background or frame, so whatever
    // is already there shows through.
    if (FTransparent) {
        target->Pen().SetColor(FColorFG);
        DrawAxis(*target, ox, oy);
        OnAfterScaleRendered(this, FForeignCv ? &FSurface.Canvas() : target);
        return;
    }
    // The axis is drawn off-screen for the part of it the target shows only: an axis of a damaged
    // form description may be far longer than any window.
    TRect area;
    if (!IntersectRect(area, target->ClipRect(), Bounds(ox, oy, FWidth, FHeight))) return;
    TBitmap bmp(area.Width(), area.Height());
    TCanvas& cv = bmp.Canvas();
    // Moves the origin so that drawing code can use the axis's own coordinates although the bitmap
    // holds just a part. With ox = 10 and area.Left = 50, the axis pixel 40 lands in column 0 of
    // the bitmap.
    cv.SetWindowOrg(area.Left - ox, area.Top - oy);
    cv.Font().Assign(Font());
    cv.Pen().SetColor(FColorBG);
    cv.Brush().SetColor(FColorBG);
    cv.Rectangle(0, 0, FWidth, FHeight);
    cv.Pen().SetColor(FColorFG);
    DrawAxis(cv, 0, 0);
    OnAfterScaleRendered(this, &cv);
    // Drawn after the ticks and the event handler, so that the frame covers whatever they put on
    // the edge.
    Draw3DFrame(cv, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, FColWhiteLine, clSilver, FColGrayLine, FColBlackLine,
                FColBlackLine);
    target->Draw(area.Left, area.Top, bmp);
}

void TScale::DrawAxis(TCanvas& cv, Integer ox, Integer oy)
{
    if (IsPrinterCanvas(cv)) SetCanvasFontSize(cv, Font().Size());
    cv.Brush().SetStyle(FTransparent ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
    FTickCount = 0;
    // The same 250 as the limit in Record; a shorter array would let Record write past its end.
    FScaleTickPos.SetLength(250);
    const bool vertical = IsVertical(FScaleType);
    if (!vertical && FNumTicks != 0 && (FNumTicks < 2 || FNumTicks > 20)) FNumTicks = std::clamp(FNumTicks, 2, 20);
    Integer base = 0;
    // The base line sits at the margin of its own side, and ticks and labels extend from it
    // towards the opposite side. For sctXB with a height of 400 and a margin of 20 it is at 379,
    // with the ticks going up.
    switch (FScaleType) {
        case sctXB: base = oy + FHeight - FMarginBottom - 1; break;
        case sctXT: base = oy + FMarginTop; break;
        case sctYL: base = ox + FMarginLeft; break;
        case sctYR: base = ox + FWidth - FMarginRight - 1; break;
    }
    TAxisPainter(*this, cv, base).Draw();
    if (FDrawBaseLine) {
        if (vertical) {
            cv.MoveTo(base, FMarginTop);
            cv.LineTo(base, FHeight - FMarginBottom);
        } else {
            cv.MoveTo(FMarginLeft, base);
            cv.LineTo(FWidth - FMarginRight, base);
        }
    }
    if (FUnitLabel.IsEmpty()) return;
    Integer x, y;
    if (!vertical) {
        // Indexed by the anchor, so the enumeration must keep the order start, middle, end.
        const Integer along[] = {FMarginLeft, FMarginLeft + (FWidth - FMarginLeft - FMarginRight) / 2,
                                 FWidth - FMarginRight};
        x = FLblPosX + along[FLblAnchor];
        y = FLblPosY + base;
    } else {
        const Integer along[] = {FMarginTop, FMarginTop + (FHeight - FMarginTop - FMarginBottom) / 2,
                                 FHeight - FMarginBottom};
        y = FLblPosY + along[FLblAnchor];
        x = FLblPosX + base;
    }
    const Integer w = cv.TextWidth(FUnitLabel);
    // By default the text starts at x; right alignment makes it end there, and centring puts its
    // middle there.
    if (FLblAlign == taRightJustify) x -= w;
    else if (FLblAlign == taCenter) x -= w / 2;
    cv.TextOut(x, y, FUnitLabel);
}

// ---------------------------------------------------------------- mouse

void TScale::DblClick()
{
    inherited::DblClick();
    // Switches between panning and zooming; the other mouse modes are left as they are.
    if (FMouseAction == maPan) FMouseAction = maZoom;
    else if (FMouseAction == maZoom) FMouseAction = maPan;
}

void TScale::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft)) return;
    // The pointer must be strictly between the margins along the axis, which also keeps the
    // divisors in PanZoomRange above zero.
    const bool over = IsVertical(FScaleType)
                          ? X > 0 && X < FWidth && Y > FMarginTop && Y < FHeight - FMarginBottom
                          : X > FMarginLeft && X < FWidth - FMarginRight && Y > 0 && Y < FHeight;
    if (!over) return;
    // The first move with the button down just stores the position and range. Later moves are
    // computed from this anchor, so bringing the mouse back to the start restores the range.
    if (!FLButtonWasDown) {
        FLButtonWasDown = true;
        FMAnchorX = X;
        FMAnchorY = Y;
        FMAnchorWorldLow = FRangeLow;
        FMAnchorWorldHigh = FRangeHigh;
        return;
    }
    TPanZoomInput in;
    in.X = X; in.Y = Y; in.AnchorX = FMAnchorX; in.AnchorY = FMAnchorY;
    in.Low = FRangeLow; in.High = FRangeHigh; in.AnchorLow = FMAnchorWorldLow; in.AnchorHigh = FMAnchorWorldHigh;
    in.Logarithmic = FAxLog; in.ScaleType = FScaleType; in.Action = FMouseAction;
    in.MarginLeft = FMarginLeft; in.MarginRight = FMarginRight; in.MarginTop = FMarginTop;
    in.MarginBottom = FMarginBottom; in.Width = FWidth; in.Height = FHeight;
    double lo, hi;
    if (!PanZoomRange(in, lo, hi)) return;
    // SetRange changes the range with painting held back, and SetSuppressPaint then paints at once
    // if painting was allowed before. If it was already suppressed, the value is unchanged and
    // nothing is painted. OnZoomPan follows, when the new range is in place.
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    SetRange(lo, hi);
    SetSuppressPaint(saved);
    OnZoomPan(this);
}

void TScale::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    // Ends the drag, so the next move with the left button down sets a new anchor.
    FLButtonWasDown = false;
}
