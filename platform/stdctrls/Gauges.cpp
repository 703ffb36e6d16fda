/*
 * Draws a progress value as a bar, pie, needle or bare percentage. The setters change one field
 * and ask for a repaint only when the value really differs, and the range setters also pull the
 * progress back inside the new bounds. Painting reads the same fields again: Paint draws the
 * frame, hands the inside to PaintFace, then writes the percentage over it. PercentDone is the
 * shared measure, used both for the drawn shapes and for deciding whether a progress step is worth
 * a repaint.
 */
#include "platform/stdctrls/Gauges.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"

IMPLEMENT_CLASS(TGauge, TGraphicControl, NewComponent<TGauge>)

TGauge::TGauge(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // Paint covers the whole client area itself, frame and face together, so nothing behind it
    // needs to be erased first.
    FControlStyle.Include(csOpaque);
    FWidth = 100;
    FHeight = 100;
}

void TGauge::SetKind(TGaugeKind value)
{
    if (FKind == value) return;
    FKind = value;
    Invalidate();
}

void TGauge::SetShowText(bool value)
{
    if (FShowText == value) return;
    FShowText = value;
    Invalidate();
}

void TGauge::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    Invalidate();
}

void TGauge::SetForeColor(TColor value)
{
    if (FForeColor == value) return;
    FForeColor = value;
    Invalidate();
}

void TGauge::SetBackColor(TColor value)
{
    if (FBackColor == value) return;
    FBackColor = value;
    Invalidate();
}

void TGauge::SetMinValue(Int64 value)
{
    if (value == FMinValue) return;
    // Stops one below the maximum: with a range of 0..100, asking for 150 gives 99. The progress
    // is then raised to 99 too, so PercentDone never sees a progress below the minimum.
    FMinValue = std::min(value, FMaxValue - 1);
    FProgress = std::max(FProgress, FMinValue);
    Invalidate();
}

void TGauge::SetMaxValue(Int64 value)
{
    if (value == FMaxValue) return;
    // The mirror of SetMinValue: the maximum stays at least one above the minimum, and a progress
    // beyond it is cut back.
    FMaxValue = std::max(value, FMinValue + 1);
    FProgress = std::min(FProgress, FMaxValue);
    Invalidate();
}

void TGauge::SetProgress(Int64 value)
{
    // Clamping comes before the comparison, so repeated calls past the end of the range cost no
    // repaint.
    value = std::clamp(value, FMinValue, FMaxValue);
    if (value == FProgress) return;
    const Integer before = PercentDone();
    FProgress = value;
    // A bar or text looks the same while the whole percent is unchanged: in a range of 0..1000,
    // going from 500 to 505 stays at 50 and paints nothing. Pie and needle repaint on each change
    // of the progress.
    if (PercentDone() != before || FKind == gkNeedle || FKind == gkPie) Invalidate();
}

// In 128 bits: the ends of the 64-bit range lie further apart than an Int64 holds.
Integer TGauge::PercentDone() const
{
    using Int128 = __int128;
    const Int128 range = Int128(FMaxValue) - FMinValue;
    // Multiplies before dividing, which keeps the fraction until the end and then cuts it off: 2
    // of 3 gives 66.
    return range <= 0 ? 0 : static_cast<Integer>((Int128(FProgress) - FMinValue) * 100 / range);
}

// The face of the gauge in the rectangle: the covered part in `face`, the rest in `back`.
void TGauge::PaintFace(TCanvas& canvas, const TRect& r, TColor face, TColor back)
{
    const Integer percent = PercentDone();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(back);
    canvas.FillRect(r);
    canvas.Brush().SetColor(face);
    switch (FKind) {
    case gkText: break;
    case gkHorizontalBar: canvas.FillRect(TRect{r.Left, r.Top, r.Left + r.Width() * percent / 100, r.Bottom}); break;
    // Grows from the bottom edge upwards: 200 pixels high at 25 percent fills the lowest 50.
    case gkVerticalBar: canvas.FillRect(TRect{r.Left, r.Bottom - r.Height() * percent / 100, r.Right, r.Bottom}); break;
    case gkPie:
    case gkNeedle: {
        // from twelve o'clock, clockwise
        const double angle = std::acos(-1.0) * (0.5 - 2.0 * percent / 100.0);
        const Integer cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        // The point lies a full width and height from the centre, twice as far as the edge of the
        // ellipse. At 25 percent the angle is 0, so it lies straight to the right, at three
        // o'clock.
        const Integer x = cx + static_cast<Integer>(std::lround(std::cos(angle) * r.Width())),
                      y = cy - static_cast<Integer>(std::lround(std::sin(angle) * r.Height()));
        canvas.Pen().SetColor(face);
        if (FKind == gkNeedle) {
            canvas.Brush().SetColor(back);
            canvas.Ellipse(r);
            canvas.MoveTo(cx, cy);
            // Halving the way back to the centre puts the needle's tip on the edge of the ellipse.
            canvas.LineTo((cx + x) / 2, (cy + y) / 2);
        } else if (percent >= 100) {
            // At 100 percent both radials would point to twelve o'clock, as they do at 0, so the
            // full disc is drawn as an ellipse and 0 draws no slice.
            canvas.Ellipse(r);
        } else if (percent > 0) {
            // Pie runs counterclockwise from its first radial to its second, so starting at the
            // progress point and ending at twelve o'clock fills the part already covered.
            canvas.Pie(r.Left, r.Top, r.Right, r.Bottom, x, y, cx, r.Top - r.Height());
        }
        break;
    }
    }
}

void TGauge::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    if (FBorderStyle == bsSingle) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(r);
        InflateRect(r, -1, -1);
    }
    if (r.IsEmpty()) return;
    PaintFace(canvas, r, FForeColor, FBackColor);
    if (!FShowText) return;
    // the percentage in the middle: in the back colour where it lies on the covered part, in the
    // fore colour elsewhere
    const String text = IntToStr(PercentDone()) + "%";
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TSize size = canvas.TextExtent(text);
    const Integer x = (r.Left + r.Right - size.cx) / 2, y = (r.Top + r.Bottom - size.cy) / 2;
    TRect covered = r;
    // Must use the same arithmetic as PaintFace, or the text would change colour beside the bar's
    // edge instead of on it.
    if (FKind == gkHorizontalBar) covered.Right = r.Left + r.Width() * PercentDone() / 100;
    else if (FKind == gkVerticalBar) covered.Top = r.Bottom - r.Height() * PercentDone() / 100;
    else covered = TRect{};
    HDC dc = canvas.Handle();
    const int saved = SaveDC(dc);
    // The text is drawn twice at the same place with opposite clips. An empty covered rectangle
    // excludes nothing, so the other kinds get the whole text in this one pass.
    ExcludeClipRect(dc, covered.Left, covered.Top, covered.Right, covered.Bottom);
    canvas.Font().SetColor(FForeColor);
    canvas.TextOut(x, y, text);
    RestoreDC(dc, saved);
    if (!covered.IsEmpty()) {
        const int inside = SaveDC(dc);
        IntersectClipRect(dc, covered.Left, covered.Top, covered.Right, covered.Bottom);
        canvas.Font().SetColor(FBackColor);
        canvas.TextOut(x, y, text);
        RestoreDC(dc, inside);
    }
}

const TEnumTypeInfo& TypeInfoOf(TGaugeKind)
{
    // The names stand in the order of the enum's values, so a new kind has to be added at the same
    // place in both.
    static const TEnumTypeInfo info("TGaugeKind", {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});
    return info;
}

void PublishGauge()
{
    // The defaults repeat the field initializers in the header and must be changed together with
    // them.
    TPublished<TGauge>(TGauge::StaticClass())
        .Property("BackColor", &TGauge::BackColor, &TGauge::SetBackColor).Type("TColor").Default(clWhite)
        .Property("BorderStyle", &TGauge::BorderStyle, &TGauge::SetBorderStyle).Default(bsSingle)
        .Property("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor).Type("TColor").Default(clBlack)
        .Property("Kind", &TGauge::Kind, &TGauge::SetKind).Default(gkHorizontalBar)
        .Property("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue).Default(100)
        .Property("MinValue", &TGauge::MinValue, &TGauge::SetMinValue).Default(0)
        .Property("Progress", &TGauge::Progress, &TGauge::SetProgress).Default(0)
        .Property("ShowText", &TGauge::ShowText, &TGauge::SetShowText).Default(true);
}
