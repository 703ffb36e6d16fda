/*
 * Draws a one-line numeric display: a framed box with the formatted value, between an optional
 * text on its left and one on its right. A changed value or colour goes through PaintNow to Paint,
 * which has PaintTo draw the damaged area into a bitmap and then puts that on the screen. PaintTo
 * asks ValueText for the text, lets OnBeforeDisplay see it and replaces it by FOverFlowIndi when
 * it is too wide. FLeftSpace and FLabWidth divide the width into three zones, which painting and
 * MouseMove share.
 */
#include "chart/VEZ_NumLab.h"

#include <cmath>
#include <cstdint>

#include "numerics/VEZ_math1.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

IMPLEMENT_CLASS(TNumLab, TGraphicControl, NewComponent<TNumLab>)

namespace {

const String DegreeSign = String::FromChar(u'\u00B0');

// Rounds to the given decimals, halves away from zero.
double RoundAway(double v, Integer decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Pulls a value within 3e-12 of a whole number onto it, so that a later trunc does not lose a
// unit: 41.999999999999 becomes 42, not 41 with a remainder of nearly 60.
double Snap(double v)
{
    const double r = std::nearbyint(v);
    return std::fabs(v - r) < 3e-12 ? r : v;
}

// Whole degrees with their sign. The minutes are computed from the absolute value, so the sign
// shows here alone: -0.5 truncates to zero and needs the explicit "-0".
String DegreesText(double d)
{
    const double whole = std::trunc(d);
    const String deg = whole == 0 && d < 0 ? String("-0") : IntToStr(static_cast<Int64>(whole));
    return deg + DegreeSign + " ";
}

// The last k digits in the given base of Round(v) taken as an unsigned 32-bit number.
String Digits(double v, unsigned base, Integer k, Integer maxDigits)
{
    // The cast through Int64 wraps a negative number into 32 bits, so -1 becomes 4294967295. The
    // loop then takes digits from the lowest up: 5 in base 2 with k = 4 gives "0101".
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<Int64>(Round(v)));
    const Integer count = std::min(std::max(k, 1), maxDigits);
    String text;
    for (Integer i = 0; i < count; ++i) {
        text = String::FromChar(static_cast<char16_t>(u'0' + n % base)) + text;
        n /= base;
    }
    // Takes effect for k below 1: the loop made one digit all the same, and k = 0 cuts it off,
    // leaving an empty text.
    return k < text.Length() ? Copy(text, text.Length() - k + 1) : text;
}

}  // namespace

TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(FLeft, FTop, 160, 28);
}

// Draws at once instead of waiting for a paint message. A label without a parent has no window to
// draw on, so its setters just keep the new state.
void TNumLab::PaintNow()
{
    if (Parent()) Paint();
}

void TNumLab::SetLeftSpace(Integer value)
{
    // A negative value is ignored, while one beyond the current width is capped: 200 on a label
    // 160 wide is stored as 160.
    if (value < 0) return;
    Store(FLeftSpace, std::min(value, Width()));
}

void TNumLab::SetPrecision(Integer value)
{
    if (value < 0) return;
    Store(FDecP, std::min(value, 15));
}

void TNumLab::SetValue(double value)
{
    if (value == FLabValue) return;   // a value that is not a number always counts as a change
    FLabValue = value;
    PaintNow();
}

void TNumLab::SetTransparent(bool value)
{
    if (FTransParent == value) return;
    FTransParent = value;
    // The transparent paint blends with what is already on the screen, so the old opaque picture
    // has to be erased first by a full repaint. The opaque paint covers everything and can run
    // directly.
    if (value) Invalidate();
    else PaintNow();
}

void TNumLab::SetColorScheme(TColorScheme value)
{
    if (FColorScheme == value) return;
    FColorScheme = value;
    FColGrayLine = value == csSystem ? clBtnShadow : clGray;
    FColWhiteLine = value == csSystem ? clBtnHighlight : clWhite;
    PaintNow();
}

void TNumLab::SetLabEnabled(bool value)
{
    SetEnabled(value);
    Refresh();
}

void TNumLab::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TNumLab*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    // The fields are copied directly, not through the setters, so the label repaints once at the
    // end with all of them in place.
    FLeftSpace = src->FLeftSpace;
    FEmpty = src->FEmpty;
    FLabWidth = src->FLabWidth;
    FDecP = src->FDecP;
    FLeftText = src->FLeftText;
    FRightText = src->FRightText;
    FFrameStyle = src->FFrameStyle;
    FAlignment = src->FAlignment;
    FRTAlignment = src->FRTAlignment;
    FLTAlignment = src->FLTAlignment;
    FOverFlowIndi = src->FOverFlowIndi;
    FLabValue = src->FLabValue;
    FStateText = src->FStateText;
    FTransParent = src->FTransParent;
    FColorLabBakG = src->FColorLabBakG;
    FColorLabText = src->FColorLabText;
    FColorOutBakG = src->FColorOutBakG;
    FColorOutText = src->FColorOutText;
    FColBlackLine = src->FColBlackLine;
    FColGrayLine = src->FColGrayLine;
    FColWhiteLine = src->FColWhiteLine;
    FColorScheme = src->FColorScheme;
    FDisplayType = src->FDisplayType;
    PaintNow();
}

void TNumLab::AssignTo(TPersistent* Dest)
{
    // Assign accepts a TNumLab source itself, so this call does not come back here.
    if (auto* dst = dynamic_cast<TNumLab*>(Dest)) dst->Assign(this);
    else inherited::AssignTo(Dest);
}

void TNumLab::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // Zone under the mouse: with FLeftSpace 40 and FLabWidth 60, X up to 40 gives 0, 41 to 100
    // gives 1 and from 101 gives 2. It is set before the inherited call, so whatever that triggers
    // sees the current zone.
    FMouseAreaCode = 0;
    if (X > FLeftSpace) FMouseAreaCode = 1;
    if (X > FLeftSpace + FLabWidth) FMouseAreaCode = 2;
    inherited::MouseMove(Shift, X, Y);
}

// Cases that return directly skip the separator and plus sign handling at the end; those that
// break go through it.
String TNumLab::ValueText() const
{
    const double v = FLabValue;
    const Integer p = FDecP;
    // The accepted range joins the signed and the unsigned 32-bit ranges, since negative numbers
    // are shown as their two's complement.
    const bool outOfUnsigned = v < -2147483648.0 || v > 4294967295.0;
    String text;
    switch (FDisplayType) {
        case dtFloat: text = Format("%*.*g", {1, p, v}); break;
        case dtFixP: text = Format("%*.*f", {1, p, v}); break;
        case dtExp: text = Format("%*.*e", {1, p, v}); break;
        case dtHex: {
            if (outOfUnsigned) return FOverFlowIndi;
            const Integer k = std::min(p, 8);
            const auto n = static_cast<unsigned>(static_cast<std::uint32_t>(static_cast<Int64>(Round(v))));
            text = Format("%*.*x", {1, k, n});
            // The precision pads with zeros but does not shorten, so extra leading digits are cut
            // here: hexadecimal 1234 shows as "34" with k = 2 and as "001234" with k = 6.
            if (text.Length() > k) text = Copy(text, text.Length() - k + 1);
            return text;
        }
        case dtZeroInt:
            if (v < -2147483648.0 || v > 2147483647.0) return FOverFlowIndi;
            text = Format("%*.*d", {1, p, static_cast<int>(Round(v))});
            break;
        case dtInt: text = Format("%*.*d", {1, 0, static_cast<long long>(Round(v))}); break;
        case dtDateTime: return FormatDateTime(FDtFormat, v);
        case dtState: return FStateText;
        case dtBin:
            if (outOfUnsigned) return FOverFlowIndi;
            return Digits(v, 2, std::min(p, 32), 32);
        case dtOct:
            if (outOfUnsigned) return FOverFlowIndi;
            // Eleven octal digits hold 32 bits, hence the limit.
            text = Digits(v, 8, std::min(p, 12), 11);
            break;
        case dtDeg: {
            const Integer q = std::clamp(p, 0, 8);
            text = Format("%.*f", {q, v}) + DegreeSign;
            break;
        }
        case dtDegMin: {
            const Integer q = std::clamp(p, 0, 8);
            // Rounding to the shown precision comes before the split, so the minutes cannot round
            // up to 60: 1.99999 with q = 2 is 119.9994 minutes, rounded to 120.00, and shows 2
            // degrees 0.00 instead of 1 degree 60.00.
            const double d = Snap(RoundAway(v * 60, q) / 60);
            const double minutes = (std::fabs(d) - std::trunc(std::fabs(d))) * 60;
            text = DegreesText(d) + Format("%*.*f", {q + 3, q, minutes}) + "'";
            break;
        }
        case dtDegMinSec: {
            const Integer q = std::clamp(p, 0, 8);
            // As above, but rounded in seconds: 10.2625 with q = 0 is 36945 seconds, which splits
            // into 10 degrees, m = 15.75 and 45 seconds.
            const double d = Snap(RoundAway(v * 3600, q) / 3600);
            const double m = Snap((std::fabs(d) - std::trunc(std::fabs(d))) * 60);
            const double seconds = (m - std::trunc(m)) * 60;
            text = DegreesText(d) + Format("%2d", {static_cast<int>(std::trunc(m))}) + "' " +
                   Format("%*.*f", {q + 3, q, seconds}) + "\"";
            break;
        }
        case dtEEng: text = FormatEngineering(p, v); break;
        case dtEEngNoDP: text = FormatEngineering(-p, v); break;
    }
    if (text.IsEmpty() && (FDisplayType == dtDeg || FDisplayType == dtDegMin || FDisplayType == dtDegMinSec ||
                           FDisplayType == dtEEng || FDisplayType == dtEEngNoDP))
        return FOverFlowIndi;
    // Forces one decimal separator, whichever one the formatting produced.
    text = FComma ? StringReplace(text, ".", ",", rfReplaceAll) : StringReplace(text, ",", ".", rfReplaceAll);
    if (FPlusSign && (v > 0 || std::isnan(v))) text = "+" + text;
    return text;
}

// The label is drawn off-screen for the painted area only: a label of a damaged form description
// may be far wider than any window.
void TNumLab::Paint()
{
    if (!Visible() && !ComponentState().Contains(csDesigning)) return;
    TCanvas& cv = Canvas();
    TRect area;
    if (!IntersectRect(area, cv.ClipRect(), Rect(0, 0, Width(), Height()))) return;
    TBitmap bmp;
    PaintTo(bmp, area);
    if (FTransParent) {
        cv.Brush().SetStyle(TBrushStyle::bsSolid);
        // The bitmap is combined by AND below, so this fill must not alter its colours: white
        // leaves them as they are, and FColorLabBakG combined with itself stays the same.
        cv.Brush().SetColor(FColorLabText == clBlack ? FColorLabBakG : clWhite);
        cv.FillRect(Rect(FLeftSpace + 2, 2, FLeftSpace + FLabWidth, Height() - 2));
        const TCopyMode mode = cv.CopyMode();
        cv.SetCopyMode(cmSrcAnd);
        // White pixels of the bitmap leave the screen unchanged, which makes the surroundings of
        // the box transparent. The source rectangle is also area, because PaintTo shifted the
        // bitmap's origin to label coordinates.
        cv.CopyRect(area, bmp.Canvas(), area);
        cv.SetCopyMode(mode);
    } else {
        cv.Draw(area.Left, area.Top, bmp);
    }
}

void TNumLab::PaintTo(TBitmap& bmp)
{
    const TSize size = TWindowSurface::Bounded(Width(), Height());
    PaintTo(bmp, Rect(0, 0, size.cx, size.cy));
}

void TNumLab::PaintTo(TBitmap& bmp, const TRect& area)
{
    ++FPaintCount;
    const Integer W = Width(), H = Height();
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(area.Width(), area.Height());
    TCanvas& cv = bmp.Canvas();
    // Lets everything below draw in label coordinates although the bitmap holds just the area:
    // with area.Left = 50, label column 50 lands in bitmap column 0.
    cv.SetWindowOrg(area.Left, area.Top);
    cv.Font().Assign(Font());
    const TColor out = FTransParent ? clWhite : FColorOutBakG;
    cv.Pen().SetColor(out);
    cv.Brush().SetColor(out);
    cv.Brush().SetStyle(TBrushStyle::bsSolid);
    cv.Rectangle(0, 0, W, H);
    // A fixed sample with tall and deep characters gives the height, so all three texts share one
    // vertical position whatever they contain.
    const Integer th = cv.TextHeight(String(u"(8g]}\u00DC\u00C4\u00A7"));
    const Integer ty = (H - th) / 2;
    // The side texts; disabled: white one pixel right and down, then grey in place.
    auto sideText = [&](const String& text, Integer x) {
        if (Enabled()) {
            cv.Font().SetColor(FColorOutText);
            cv.TextOut(x, ty, text);
            return;
        }
        // With a filled background the grey text would wipe out the white one drawn just before
        // it.
        cv.Brush().SetStyle(TBrushStyle::bsClear);
        cv.Font().SetColor(clWhite);
        cv.TextOut(x + 1, ty + 1, text);
        cv.Font().SetColor(clGray);
        cv.TextOut(x, ty, text);
        cv.Brush().SetStyle(TBrushStyle::bsSolid);
    };
    if (!FLeftText.IsEmpty()) {
        const Integer tw = cv.TextWidth(FLeftText);
        const Integer x = FLTAlignment == taLeftJustify ? 7 : FLTAlignment == taRightJustify ? FLeftSpace - tw - 5
                                                                                             : (FLeftSpace - tw) / 2;
        sideText(FLeftText, x);
    }
    if (!FRightText.IsEmpty()) {
        const Integer tw = cv.TextWidth(FRightText), L = FLeftSpace + FLabWidth;
        const Integer x = FRTAlignment == taLeftJustify ? L + 7 : FRTAlignment == taRightJustify ? W - tw - 6
                                                                                                : L + 1 + (W - L - tw) / 2;
        sideText(FRightText, x);
    }
    Draw3DFrame(cv, FFrameStyle, FLeftSpace + 1, 0, FLeftSpace + FLabWidth, H - 2, FColWhiteLine, clSilver,
                FColGrayLine, FColBlackLine, FColBlackLine);
    cv.Brush().SetStyle(TBrushStyle::bsSolid);
    cv.Brush().SetColor(FColorLabBakG);
    const TRect box = Rect(FLeftSpace + 3, 2, FLeftSpace + FLabWidth - 1, H - 3);
    String text;
    if (!FEmpty) {
        text = ValueText();
        OnBeforeDisplay(this, text);
        // The test follows the event, so it measures the text as the event left it. With FLabWidth
        // 60, a text wider than 54 is replaced; a state text is kept and clipped to the box
        // instead.
        if (cv.TextWidth(text) > FLabWidth - 6 && FDisplayType != dtState) text = FOverFlowIndi;
    }
    cv.Font().SetColor(Enabled() ? FColorLabText : clBtnShadow);
    const Integer tw = cv.TextWidth(text);
    const Integer x = FAlignment == taLeftJustify ? FLeftSpace + 4
                      : FAlignment == taRightJustify ? FLeftSpace + FLabWidth - tw - 2
                                                     : FLeftSpace + (FLabWidth - tw) / 2 + 2;
    // The box is cleared even when FEmpty leaves no text. The text then goes over it with a clear
    // brush, clipped to the box so that it cannot run over the frame.
    cv.FillRect(box);
    cv.Brush().SetStyle(TBrushStyle::bsClear);
    cv.TextRect(box, x, ty, text);
    cv.Brush().SetStyle(TBrushStyle::bsSolid);
}
