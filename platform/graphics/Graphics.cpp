/*
 * Rectangle arithmetic, the conversion of colours to and from numbers and names, and the state of
 * the font, pen and brush objects. Colours stay symbolic until ColorToRGB resolves system colours
 * through a fixed table, while one name table serves both the printing and the parsing of names.
 * The three tools follow one pattern: a change stores its fields first and then calls OnChange, so
 * a handler sees the new state. Assigning copies the drawing state but leaves the target's own
 * OnChange in place, and SameAs compares that state without the handler.
 */
#include "platform/graphics/Graphics.h"

#include <algorithm>

#include "platform/graphics/Bitmaps.h"
#include "platform/rtl/RtlMath.h"

bool IntersectRect(TRect& dest, const TRect& a, const TRect& b)
{
    // The whole result is built before it is stored, so dest may be the same rectangle as a or b.
    dest = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Rectangles that only touch count as disjoint: 0..10 and 10..20 across give Left 10 and Right
    // 10, which is empty, and dest becomes all zeros.
    if (dest.IsEmpty()) {
        dest = {};
        return false;
    }
    return true;
}

bool UnionRect(TRect& dest, const TRect& a, const TRect& b)
{
    // An empty rectangle adds nothing, wherever it lies, so the other is taken unchanged. When
    // both are empty dest is b as it stands, not zeros, and the result is false.
    if (a.IsEmpty()) dest = b;
    else if (b.IsEmpty()) dest = a;
    else dest = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
    return !dest.IsEmpty();
}

void OffsetRect(TRect& r, Integer dx, Integer dy) { r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
// Each side moves by the given amount, so the width grows by twice dx. Negative amounts shrink,
// and may cross the edges: a width of 10 with dx -6 ends at -2, which IsEmpty reports as empty.
void InflateRect(TRect& r, Integer dx, Integer dy) { r = {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy}; }
bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

// ---------------------------------------------------------------- colours

Cardinal GetSysColor(int index)
{
    static const Cardinal scheme[31] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
        RGB(240, 240, 240)};
    // An index outside the table gives 0, which is black.
    return index >= 0 && index < 31 ? scheme[index] : 0;
}

TColor ColorToRGB(TColor color)
{
    // A system colour has all eight top bits set, and its low byte is the index. clBtnFace is
    // $FF00000F, so entry 15 gives $F0F0F0; clNone, with $1F on top, fails the test.
    if ((color & clSystemColor) == clSystemColor) return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;   // drawing uses the low 24 bits: clNone draws white, clDefault black
}

namespace {
struct ColorName {
    TColor Value;
    const char* Name;
};
// Searched from the top in both directions. clLtGray and clDkGray have the values of clSilver and
// clGray and are not listed, so they print under those names.
const ColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"}};
}  // namespace

String ColorToString(TColor color)
{
    for (const ColorName& c : ColorNames)
        if (c.Value == color) return c.Name;
    // The unsigned cast and eight digits keep the top byte, so a system index without a name
    // prints as $FF000019 for 25.
    return "$" + IntToHex(static_cast<Cardinal>(color), 8);
}

bool IdentToColor(const String& ident, TColor& color)
{
    // The comparison ignores case; color is left untouched when no name matches.
    for (const ColorName& c : ColorNames)
        if (SameText(ident, c.Name)) {
            color = c.Value;
            return true;
        }
    return false;
}

TColor StringToColor(const String& text)
{
    TColor color;
    if (IdentToColor(text, color)) return color;
    return static_cast<TColor>(StrToInt(text));
}

// ---------------------------------------------------------------- font

IMPLEMENT_CLASS(TFont, TPersistent, NewObject<TFont>)
IMPLEMENT_CLASS(TPen, TPersistent, NewObject<TPen>)
IMPLEMENT_CLASS(TBrush, TPersistent, NewObject<TBrush>)

TFont::TFont() = default;
// The resolution is taken over before Assign runs, so Assign finds both equal and copies the pixel
// height exactly instead of rounding it through points.
TFont::TFont(const TFont& other) : TPersistent(), FPixelsPerInch(other.FPixelsPerInch) { Assign(other); }

void TFont::Assign(TPersistent* source)
{
    if (auto* f = dynamic_cast<TFont*>(source)) Assign(*f);
    else inherited::Assign(source);
}

void TPen::Assign(TPersistent* source)
{
    if (auto* p = dynamic_cast<TPen*>(source)) Assign(*p);
    else inherited::Assign(source);
}

void TBrush::Assign(TPersistent* source)
{
    if (auto* b = dynamic_cast<TBrush*>(source)) Assign(*b);
    else inherited::Assign(source);
}
TFont& TFont::operator=(const TFont& other)
{
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& source)
{
    // Assigning a font to itself returns without calling OnChange; any other assignment calls it,
    // even when nothing differs.
    if (this == &source) return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    FPitch = source.FPitch;
    FOrientation = source.FOrientation;
    // a font taken over at another resolution keeps its point size
    if (FPixelsPerInch != source.FPixelsPerInch)
        FHeight = std::clamp(-MulDiv(source.Size(), FPixelsPerInch, 72), -MaxFontHeight, MaxFontHeight);
    Changed();
}

bool TFont::SameAs(const TFont& o) const
{
    // The resolution is left out: fonts with the same pixel height are the same here even if their
    // point sizes differ.
    return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPitch == o.FPitch && FOrientation == o.FOrientation;
}

void TFont::Changed() { if (OnChange) OnChange(); }

void TFont::SetName(const String& value)
{
    // An empty name is ignored, so the font keeps the one it has.
    if (value.IsEmpty() || FName == value) return;
    FName = value;
    Changed();
}

void TFont::SetHeight(Integer value)
{
    // Cut before the comparison, so that setting 5000 twice stores 4096 and notifies only the
    // first time.
    value = std::clamp(value, -MaxFontHeight, MaxFontHeight);
    if (FHeight == value) return;
    FHeight = value;
    Changed();
}

// The sign flips: a character height of -11 at 96 pixels per inch is 8.25, rounded to 8 points,
// while a positive cell height gives a negative size.
Integer TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(Integer points)
{
    // The points are bounded before scaling and SetHeight bounds the pixels after it. 8 points at
    // 96 per inch give 10.67, stored as -11.
    SetHeight(-MulDiv(std::clamp(points, -MaxFontHeight, MaxFontHeight), FPixelsPerInch, 72));
}

void TFont::SetStyle(const TFontStyles& value)
{
    if (FStyle == value) return;
    FStyle = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (FColor == value) return;
    FColor = value;
    Changed();
}

void TFont::SetCharset(TFontCharset value)
{
    if (FCharset == value) return;
    FCharset = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value)
{
    if (FPitch == value) return;
    FPitch = value;
    Changed();
}

void TFont::SetOrientation(Integer value)
{
    if (FOrientation == value) return;
    FOrientation = value;
    Changed();
}

// ---------------------------------------------------------------- pen, brush

void TPen::Assign(const TPen& s)
{
    FColor = s.FColor;
    FWidth = s.FWidth;
    FStyle = s.FStyle;
    FMode = s.FMode;
    FUserPattern = s.FUserPattern;
    Changed();
}

bool TPen::SameAs(const TPen& o) const
{
    return FColor == o.FColor && FWidth == o.FWidth && FStyle == o.FStyle && FMode == o.FMode &&
           FUserPattern == o.FUserPattern;
}

void TPen::SetUserPattern(const std::vector<Integer>& value)
{
    // Of 20 lengths the first 16 are kept. Unlike the simple setters this one notifies even when
    // the pattern is unchanged.
    FUserPattern.assign(value.begin(), value.begin() + std::min(value.size(), MaxUserPatternLengths));
    for (Integer& length : FUserPattern) length = std::max(length, 0);
    Changed();
}

// The result is a reference: the built-in patterns last as long as the program, but that of
// psUserStyle is the pen's own field and changes with it. Solid, clear and inside-frame pens get
// the empty list.
const std::vector<Integer>& TPen::DashPattern() const
{
    static const std::vector<Integer> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        alternate{1, 1}, none{};
    switch (FStyle) {
    case TPenStyle::psDash: return dash;
    case TPenStyle::psDot: return dot;
    case TPenStyle::psDashDot: return dashDot;
    case TPenStyle::psDashDotDot: return dashDotDot;
    case TPenStyle::psAlternate: return alternate;
    case TPenStyle::psUserStyle: return FUserPattern;
    default: return none;
    }
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::SetColor(TColor value)
{
    // The same colour still counts as a change on a clear brush, which must turn solid, and on one
    // with a bitmap, which must be dropped. A hatched style is kept.
    if (FColor == value && FStyle != TBrushStyle::bsClear && !FBitmap) return;
    FColor = value;
    FBitmap.reset();
    if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    // Setting the present style again still has work to do while a bitmap covers it.
    if (FStyle == value && !FBitmap) return;
    FStyle = value;
    FBitmap.reset();
    Changed();
}

void TBrush::SetBitmap(const TBitmap* value)
{
    FBitmap.reset();
    if (value) {
        // A new bitmap is made rather than the old one overwritten, because brushes assigned from
        // this one may still share the old. Null just removes the pattern, and the colour and
        // style beneath it apply again.
        FBitmap = std::make_shared<TBitmap>();
        FBitmap->Assign(*value);
    }
    Changed();
}

void TBrush::Assign(const TBrush& s)
{
    FColor = s.FColor;
    FStyle = s.FStyle;
    // The bitmap is shared, not copied; this also lets SameAs find the two brushes equal.
    FBitmap = s.FBitmap;
    Changed();
}

bool TBrush::SameAs(const TBrush& o) const
{
    // Bitmaps are compared by identity, not by pixels: two brushes given the same picture through
    // separate SetBitmap calls differ.
    return FColor == o.FColor && FStyle == o.FStyle && FBitmap == o.FBitmap;
}
