/*
 * Shows hints as shaped balloons with an optional nose, shadow, title, icon and close button. The
 * component holds the settings, and its Metrics method condenses them for the free functions that
 * compute sizes, places and outlines. The window takes the text in ActivateHint and hands over to
 * PaintShape, which measures, places the balloon, builds its regions and shows it. Paint and
 * WndProc then work from the rectangles and regions stored there, so these must be computed first.
 * The side chosen by PlaceBalloon is kept in FPlacedAt, because the shape depends on it.
 */
#include "styledcontrols/StyCustomShapeHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/StyClass.h"
#include "foundation/StyGraph.h"
#include "platform/rtl/Streams.h"
#include "platform/services/SysInfo.h"

// The class data is built once, on the first call. TitleFont is published through two lambdas:
// reading gives the address of the component's own font, writing copies into it, so the font
// object never changes hands.
TClass TStyCustomShapeHint::StaticClass()
{
    static const TMetaClass meta("TStyCustomShapeHint", TStyCustomHTMLHint::StaticClass(),
                                 NewComponent<TStyCustomShapeHint>, [](TMetaClass& m) {
        using C = TStyCustomShapeHint;
        TPublished<C>(&m)
            .Property("About", &C::About, &C::SetAbout).Stored(false)
            .Property("BorderColor", &C::BorderColor, &C::SetBorderColor).Type("TColor").Default(clBlack)
            .Property("Color", &C::Color, &C::SetColor).Type("TColor").Default(clInfoBk)
            .Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true)
            .Property("OnCloseHintWindow", &C::OnCloseHintWindow)
            .Property("TitleFont", [](C* c) { return &c->TitleFont(); }, [](C* c, TFont* f) { c->TitleFont().Assign(f); });
    });
    return &meta;
}
IMPLEMENT_CLASS(TStyShapeHintWindow, TStyCustomHTMLHintWindow, NewComponent<TStyShapeHintWindow>)

TRect AddShapeMargins(const TStyBalloonMetrics& M, TRect R)
{
    // Turns the size of the contents into that of the window; R is expected to start at 0,0, as
    // its right and bottom edges serve as width and height. An ellipse needs more room around the
    // same text: 100 by 30 with a shadow of 5 becomes 138 by 45.
    const Integer d = M.Shadow;
    switch (M.Style) {
    case hsRect: R.Right += d + 4; R.Bottom += d; break;
    case hsRoundRect: R.Right += d + M.RoundRect / 2; R.Bottom += d + 4; break;
    case hsEllipse: R.Right += d + R.Right / 3; R.Bottom += d + R.Bottom / 3; break;
    case hsNoseRect: case hsNoseRoundRect:
        // The body must be wide enough for the nose's base and the rounding, however short the
        // text is.
        R.Right = std::max(R.Right, M.NoseWidth + M.RoundRect);
        R.Right += M.NoseLength + d + M.RoundRect / 2;
        R.Bottom += M.NoseLength + d + 9;
        break;
    case hsNoseEllipse:
        R.Right += d + R.Right / 2 + M.NoseLength;
        R.Bottom += d + R.Bottom / 2 + M.NoseLength;
        break;
    }
    return R;
}

// Tries the requested side, then the following ones in the enum's order, wrapping round, and
// returns the side really used. With Origin (100,100), size 80 by 40 and Distance 10, above-left
// starts at (10,50), but below-left would start at x -10 and is passed over.
TStyHintPosition PlaceBalloon(const TStyBalloonMetrics& M, TStyHintPosition Requested, TPoint Origin, TSize Size,
                              Integer Distance, const TRect& Desktop, TRect& Bounds)
{
    const Integer x = Origin.X, y = Origin.Y, w = Size.cx, h = Size.cy, D = Distance;
    auto candidate = [&](TStyHintPosition p) -> TPoint {
        switch (p) {
        case hpAboveLeft: return {x - D - w, y - D - h};
        case hpAboveRight: return {x + D, y - D - h};
        case hpBelowLeft: return {x - 3 * D - w, y + D};
        default: return {x + 6 * D, y + D};
        }
    };
    // Right and bottom are tested like points inside, so a balloon that ends exactly on the
    // desktop's edge counts as not fitting.
    auto inside = [&](TPoint p) { return p.X >= Desktop.Left && p.X < Desktop.Right && p.Y >= Desktop.Top && p.Y < Desktop.Bottom; };
    TStyHintPosition p = Requested;
    for (int tries = 0; tries < 4; ++tries) {
        TPoint topLeft = candidate(p);
        Bounds = {topLeft.X, topLeft.Y, topLeft.X + w, topLeft.Y + h};
        if (inside(topLeft) && inside({Bounds.Right, Bounds.Bottom})) break;
        // Not advanced after the last try, so that p still matches Bounds when no side fits.
        if (tries < 3) p = static_cast<TStyHintPosition>((p + 1) % 4);
    }
    // A right-angled nose has its tip level with its base instead of in the window's corner. The
    // window moves sideways to make up for it: above-right with a nose length of 20, the tip goes
    // from x 0 to 40 and the window 40 to the left, so the tip stays where it was on the screen.
    if (M.RightAngledNose && (M.Style == hsNoseRect || M.Style == hsNoseRoundRect)) {
        Integer shift = M.NoseLength + 20;
        OffsetRect(Bounds, p == hpAboveLeft || p == hpBelowLeft ? shift : -shift, 0);
    }
    return p;
}

// Gives the body and the nose's triangle in window coordinates. The body leaves the nose length
// free on the sides towards the tip, and the shadow's depth at the right and bottom. Above-right
// with W 150, H 80, shadow 5, nose 20 long and 10 wide: body (20,0,145,55), base from (40,55) to
// (50,55), tip (0,75).
TStyBalloonShape BalloonShape(const TStyBalloonMetrics& M, TStyHintPosition Position, Integer W, Integer H)
{
    const Integer d = M.Shadow, NL = M.NoseLength, NW = M.NoseWidth;
    TStyBalloonShape s;
    switch (Position) {
    case hpAboveLeft:
        s = {{1, 0, W - d - NL, H - d - NL}, {W - NL - d - NW - 20, H - d - NL}, {W - NL - d - 20, H - d - NL}, {W - d, H - d}};
        if (M.RightAngledNose) s.Tip.X = W - NL - d - 19;
        break;
    case hpAboveRight:
        s = {{NL, 0, W - d, H - d - NL}, {NL + 20, H - NL - d}, {NL + 20 + NW, H - NL - d}, {0, H - d}};
        if (M.RightAngledNose) s.Tip.X = NL + 20;
        break;
    case hpBelowLeft:
        s = {{1, NL, W - d - NL, H - d}, {W - NL - d - NW - 20, NL + 1}, {W - NL - d - 20, NL + 1}, {W, 1}};
        if (M.RightAngledNose) s.Tip.X = W - NL - d - 20;
        break;
    case hpBelowRight:
        // The base lies one pixel below the body's top edge, so the triangle and the body overlap
        // and join without a gap.
        s = {{NL, NL, W - d, H - d}, {NL + 20, NL + 1}, {NL + 20 + NW, NL + 1}, {0, 0}};
        if (M.RightAngledNose) s.Tip.X = NL + 20;
        break;
    }
    return s;
}

// Angles run counter-clockwise from the right, as the sine is subtracted from a y that grows
// downwards. In a box of (0,0,100,60), 0 degrees gives (100,30) and 90 gives (50,0). Truncation
// pulls the point towards the centre, not out of the ellipse.
TPoint EllipsePoint(const TRect& Box, Integer Degrees)
{
    const double a = Degrees * std::numbers::pi / 180;
    const Integer cx = (Box.Left + Box.Right) / 2, cy = (Box.Top + Box.Bottom) / 2;
    const Integer rx = (Box.Right - Box.Left) / 2, ry = (Box.Bottom - Box.Top) / 2;
    return {cx + static_cast<Integer>(std::trunc(std::cos(a) * rx)), cy - static_cast<Integer>(std::trunc(std::sin(a) * ry))};
}

// Each angle points to the quarter of the ellipse that faces the tip: 305 is at the lower right
// for a balloon above-left of the origin. The base spans NoseAngle degrees from there, so 20 would
// make it run from 305 to 325.
TStyBalloonShape NoseEllipseShape(const TStyBalloonMetrics& M, TStyHintPosition Position, Integer W, Integer H)
{
    const Integer d = M.Shadow, NL = M.NoseLength;
    TStyBalloonShape s;
    Integer angle = 0;
    switch (Position) {
    case hpAboveLeft: s.Body = {0, 0, W - d - NL, H - d - NL}; s.Tip = {W - d, H - d}; angle = 305; break;
    case hpAboveRight: s.Body = {NL, 0, W - d, H - d - NL}; s.Tip = {0, H - d}; angle = 225; break;
    case hpBelowLeft: s.Body = {0, NL, W - d - NL, H - d - 1}; s.Tip = {W, 0}; angle = 45; break;
    case hpBelowRight: s.Body = {NL, NL, W - d, H - d - 1}; s.Tip = {0, 0}; angle = 125; break;
    }
    s.BaseTo = EllipsePoint(s.Body, angle);
    s.BaseFrom = EllipsePoint(s.Body, angle + M.NoseAngle);
    return s;
}

// ---------------------------------------------------------------- component

TStyCustomShapeHint::TStyCustomShapeHint(TComponent* AOwner, bool Hookable) : TStyCustomHTMLHint(AOwner, Hookable)
{
    FTitleFont.SetName("Arial");
    FTitleFont.SetSize(10);
    FTitleFont.SetColor(clInfoText);
    // Done last, with the fonts set; virtual calls made from here reach this class, which they
    // would not from the base constructor.
    if (Hookable) ApplyEnabledAgain();
}

TStyCustomShapeHint::~TStyCustomShapeHint() = default;

TClass TStyCustomShapeHint::GetHintWindowClass() const { return TStyShapeHintWindow::StaticClass(); }

// A source of another class gives only what the base class can take from it. Of the metrics just
// the style is copied; the nose's size and the rounding stay as they are here.
void TStyCustomShapeHint::Assign(TPersistent* Source)
{
    TStyCustomHTMLHint::Assign(Source);
    auto* source = dynamic_cast<TStyCustomShapeHint*>(Source);
    if (!source) return;
    FBorderColor = source->FBorderColor;
    FOptions = source->FOptions;
    FPosition = source->FPosition;
    FShadow.Assign(&source->FShadow);
    FMetrics.Style = source->FMetrics.Style;
    FUseSystemShadow = source->FUseSystemShadow;
    FTitleFont.Assign(source->FTitleFont);
    FTitleFont3D.Assign(&source->FTitleFont3D);
}

namespace {
// The desktop's setting of drop shadows under windows.
constexpr Cardinal SPI_GETDROPSHADOW = 0x1024;
}  // namespace

TStyThemeMode TStyCustomShapeHint::EffectiveThemeMode() const
{
    return UseTheme(FThemeGlobalMode ? StyApplication()->ThemeGlobalMode() : FThemeMode);
}

// Asks the system each time, so a changed desktop setting counts from the next hint on. A failed
// query means no system shadow.
bool TStyCustomShapeHint::UseSystemShadowNow() const
{
    if (!FUseSystemShadow) return false;
    Integer on = 0;
    return SystemParametersInfo(SPI_GETDROPSHADOW, 0, &on) && on != 0;
}

// Returns a copy with the values that depend on the moment filled in. The shadow is 0 when there
// is none or when the system draws it, which keeps a balloon from getting two; sizes, shape and
// region all follow from that 0.
TStyBalloonMetrics TStyCustomShapeHint::Metrics() const
{
    TStyBalloonMetrics m = FMetrics;
    m.Shadow = FShadow.Style() != hssNone && !UseSystemShadowNow() ? FShadow.Depth() : 0;
    m.RightAngledNose = FOptions.Contains(hoRightAngledNose);
    return m;
}

// ---------------------------------------------------------------- window

namespace {

// The library's own close button.
constexpr TSize CustomCloseButtonSize{16, 16};

// Indexed by the icon type, so the order must follow that enum. The null entry has no resource,
// and LoadHintIcon raises an exception for it.
const char* const IconResources[] = {nullptr, "HINTICONERROR", "HINTICONINFO", "HINTICONQUESTION", "HINTICONWARNING"};

// Flags of the balloon's texts: no prefix character when the component hides accelerators.
Cardinal PrefixFlags(const TStyCustomShapeHint& Hint) { return Hint.HideAccelChar() ? UINT{DT_NOPREFIX} : 0; }

}  // namespace

TStyShapeHintWindow::TStyShapeHintWindow(TComponent* AOwner, TStyBaseHint* AHintControl)
    : TStyCustomHTMLHintWindow(AOwner, AHintControl)
{
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
}

// A custom window keeps the colour it was given; others take the component's just before their
// handle is made.
void TStyShapeHintWindow::ApplyHintColor()
{
    if (TStyCustomShapeHint* hint = ShapeHint(); hint && !FIsCustom) SetColor(hint->Color());
}

void TStyShapeHintWindow::CreateHandle()
{
    ApplyHintColor();
    TStyCustomHTMLHintWindow::CreateHandle();
}

TStyShapeHintWindow::TStyShapeHintWindow(TComponent* AOwner) : TStyShapeHintWindow(AOwner, nullptr) {}

TStyShapeHintWindow::~TStyShapeHintWindow() = default;

void TStyShapeHintWindow::CreateParams(TCreateParams& Params)
{
    TStyCustomHTMLHintWindow::CreateParams(Params);
    // Assigned, not added, so all styles of the base class go, borders included; the outline is
    // painted instead. The class style is cleared in the other case because the base class may
    // have set it.
    Params.Style = WS_POPUP;
    TStyCustomShapeHint* hint = ShapeHint();
    if (hint && hint->UseSystemShadowNow()) Params.WindowClassStyle |= CS_DROPSHADOW;
    else Params.WindowClassStyle &= ~CS_DROPSHADOW;
}

void TStyShapeHintWindow::ActivateHintExt(const TRect& Rect, const String& AHint)
{
    CalcHintRect(FMaxWidth, AHint);
    ActivateHint(Rect, AHint);
}

void TStyShapeHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    // A right and bottom of -1 mark Rect's left and top as the point to show at; with other values
    // the mouse position is used.
    if (Rect.Right == -1 && Rect.Bottom == -1) {
        FOrigin = {Rect.Left, Rect.Top};
        if (!ShapeHint() && !FIsCustom) return;
    } else {
        GetCursorPos(&FOrigin);
    }
    if (!ShapeHint() && !FIsCustom) {
        TStyCustomHTMLHintWindow::ActivateHint(Rect, AHint);
        return;
    }
    FActivating = true;
    SetHintText(AHint);
    FActivating = false;
    PaintShape();
}

void TStyShapeHintWindow::ReleaseHandle()
{
    // Read before the base call, which gives up the handle. The event thus comes only when there
    // really was a window to close.
    const bool shown = HandleAllocated();
    TStyCustomHTMLHintWindow::ReleaseHandle();
    if (TStyCustomShapeHint* hint = ShapeHint(); hint && shown) hint->OnCloseHintWindow(hint);
}

// Makes room beside the centred text: a 16-pixel icon alone moves it 8 to the right, a 16-pixel
// button alone 8 to the left. With both, the two shifts cancel out and nothing moves.
void TStyShapeHintWindow::ShiftTextRect(TRect& Rect, bool HasIcon, bool HasClose)
{
    if (HasIcon && !HasClose && FIcon) OffsetRect(Rect, FIcon->Width() / 2, 0);
    if (HasClose && !HasIcon) OffsetRect(Rect, -FCloseBtnSize.cx / 2, 0);
}

// An icon already there is kept, whatever FIconType says by then. The new one goes into FIcon only
// after loading, so a failure leaves FIcon empty.
void TStyShapeHintWindow::LoadHintIcon()
{
    if (FIcon) return;
    TStyHintIconType type = FIconType;
    if (type == hitCustom) type = ShapeHint()->DefaultIcon();
    auto icon = std::make_unique<TPngImage>();
    const char* name = IconResources[type];
    if (!name) throw EResNotFound("Resource hitCustom not found");
    TResourceStream stream(name, RT_RCDATA);
    icon->LoadFromStream(stream);
    FIcon = std::move(icon);
}

// Lays out and shows the balloon at FOrigin, which must be set before. The order matters: contents
// are measured first, then come the window's size, its place, the shape for the side chosen there,
// and last the rectangles inside the body.
void TStyShapeHintWindow::PaintShape()
{
    TStyCustomShapeHint* hint = ShapeHint();
    if (!hint) return;
    const TStyBalloonMetrics m = hint->Metrics();
    const TStyHintOptions options = hint->Options();
    const bool hasIcon = options.Contains(hoShowIcon), hasClose = options.Contains(hoShowCloseButton);
    if (hasIcon) LoadHintIcon();
    FCloseBtnSize = hasClose ? MeasureCloseButton(hint->CloseBtnType()) : TSize{0, 0};
    const TSize close = FCloseBtnSize;
    const TSize icon = hasIcon && FIcon ? TSize{FIcon->Width(), FIcon->Height()} : TSize{0, 0};

    // The title above the text.
    String title;
    Integer tw = 0, th = 0, g = 0;
    if (options.Contains(hoShowTitle)) {
        title = FTitle.IsEmpty() ? hint->DefaultTitle() : FTitle;
        TRect r{0, 0, hint->RealMaxWidth(), 0};
        MeasureCaption(title, &hint->TitleFont3D(), r, hint->TitleFont(), true, !hint->HideAccelChar(), 0, PrefixFlags(*hint));
        tw = r.Width();
        th = r.Height();
        g = 1;
    }
    TRect text{0, 0, hint->RealMaxWidth(), 0};
    FMaxWidth = hint->RealMaxWidth();
    MeasureText(Caption(), text);
    // From here on this rectangle covers title and text together: a text of 120 by 30 under a
    // title of 150 by 16 makes 150 by 47, one pixel being the gap.
    text.Bottom += th + g;
    text.Right = std::max(text.Right, text.Left + tw);

    TRect window = AddShapeMargins(m, text);
    // Button and icon stand beside the text, so they add to the width but raise the height only
    // when they are taller than the rest.
    if (hasClose) {
        window.Right += close.cx + 4;
        window.Bottom = std::max(window.Bottom, close.cy + 2);
    }
    if (hasIcon) {
        window.Right += icon.cx + 2;
        window.Bottom = std::max(window.Bottom, icon.cy + 2);
    }
    TRect bounds;
    FPlacedAt = PlaceBalloon(m, hint->Position(), FOrigin, {window.Width(), window.Height()}, hint->Distance(),
                             {0, 0, Screen->Width(), Screen->Height()}, bounds);
    const Integer W = bounds.Width(), H = bounds.Height();
    TRect body;
    BuildShape(m, W, H, body);

    // The text, centred in the body, 3 pixels below the exact centre.
    FText = {0, 0, text.Width(), text.Height()};
    OffsetRect(FText, body.Left + (body.Width() - FText.Width()) / 2, body.Top + (body.Height() - FText.Height()) / 2 + 3);
    // The block was centred with its title; now the text moves down below it. With its top at 10
    // and a title 16 high, the text starts at 27 and the title takes 10 to 26. Button and icon are
    // placed from the moved text, so they must follow it.
    OffsetRect(FText, 2, th + g);
    ShiftTextRect(FText, hasIcon, hasClose);
    FTitleRect = title.IsEmpty() ? TRect{} : TRect{FText.Left, FText.Top - g - th, FText.Left + tw, FText.Top - g};
    FCloseBtnRect = hasClose ? TRect{FText.Right - 1, FText.Top, FText.Right - 1 + close.cx, FText.Top + close.cy} : TRect{};
    FIconRect = hasIcon ? TRect{FText.Left - icon.cx - 1, FText.Top - th, FText.Left - 1, FText.Top - th + icon.cy} : TRect{};

    SetBounds(bounds.Left, bounds.Top, W, H);
    // The region can only be set on an existing window handle.
    HandleNeeded();
    // A separate region, because the system takes over the one given to SetWindowRgn while
    // FBalloon is still needed for painting. The shadow is joined in, or it would be clipped away.
    auto* region = new TRegion(FBalloon);
    region->Combine(FShadow, RGN_OR);
    SetWindowRgn(this, region, true);
    // Shown and put on top without activation, so the focus stays with the control being used. A
    // balloon already visible only gets its new bounds, region and picture.
    if (!Visible()) {
        SetVisible(true);
        ShowWindow(this, SW_SHOWNOACTIVATE);
        SetWindowPos(this, HWND_TOPMOST, bounds.Left, bounds.Top, W, H, SWP_NOACTIVATE);
    }
    if (!FShownTold) DoShowHint();
    Invalidate();
}

// The balloon's region (body and nose) and the visible part of its shadow: the body's shape moved
// by the shadow's depth, with the nose except below-right.
void TStyShapeHintWindow::BuildShape(const TStyBalloonMetrics& M, Integer W, Integer H, TRect& Body)
{
    const Integer d = M.Shadow;
    auto bodyRegion = [&](const TRect& r) {
        switch (M.Style) {
        case hsRect: case hsNoseRect: return TRegion(r);
        case hsEllipse: case hsNoseEllipse: return TRegion::Ellipse(r);
        default: return TRegion::RoundRect(r, M.RoundRect, M.RoundRect);
        }
    };
    TStyBalloonShape s;
    switch (M.Style) {
    case hsRect: case hsRoundRect: s.Body = {1, 0, W - d, H - d}; break;
    case hsEllipse: s.Body = {0, 0, W - d, H - d}; break;
    case hsNoseEllipse: s = NoseEllipseShape(M, FPlacedAt, W, H); break;
    default: s = BalloonShape(M, FPlacedAt, W, H); break;
    }
    Body = s.Body;
    // Relies on the enum's order: styles with a nose come from hsNoseRect on.
    const bool nosed = M.Style >= hsNoseRect;
    FBalloon = bodyRegion(s.Body);
    if (nosed) FBalloon.Combine(TRegion::Polygon({s.BaseFrom, s.BaseTo, s.Tip}, true), RGN_OR);
    FShadow = TRegion();
    if (d == 0) return;
    FShadow = bodyRegion(s.Body);
    if (nosed && FPlacedAt != hpBelowRight) FShadow.Combine(TRegion::Polygon({s.BaseFrom, s.BaseTo, s.Tip}, true), RGN_OR);
    FShadow.Offset(d, d);
    // Only the part not under the balloon is left. For hsRect with W 105, H 45 and depth 5, the
    // body (1,0,100,40) gives a shadow of (6,5,105,45), of which an L along the right and bottom
    // remains.
    FShadow.Combine(FBalloon, RGN_DIFF);
}

void TStyShapeHintWindow::PaintBalloonBackground(TCanvas& Canvas, const TRect& Rect)
{
    if (ShapeHint()->UseGradient()) ShapeHint()->Gradient().PaintGradient(Canvas, Rect);
}

// The shadow: solid, or a checkerboard of its colour and white for hssTracing.
void TStyShapeHintWindow::PaintShadow(TCanvas& Canvas)
{
    const TStyShadow& shadow = ShapeHint()->Shadow();
    if (shadow.Style() != hssTracing) {
        for (const TRect& r : FShadow.Rects()) Canvas.FillRectColor(r, shadow.Color());
        return;
    }
    // The pattern is read by window coordinates modulo 8, so it runs on unbroken from one
    // rectangle of the region to the next.
    TBitmap* pattern = StyApplication()->GetBrushBitmap(shadow.Color());
    for (const TRect& r : FShadow.Rects())
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x) Canvas.SetPixel(x, y, pattern->Canvas().Pixel(x % 8, y % 8));
}

// The border: every balloon pixel beside one outside the balloon, so the whole line lies inside.
void TStyShapeHintWindow::PaintOutline(TCanvas& Canvas)
{
    const TColor border = ShapeHint()->BorderColor();
    const TRect box = FBalloon.BoundingRect();
    // Pixels at the box's edge have a neighbour outside the region and so belong to the border.
    for (Integer y = box.Top; y < box.Bottom; ++y)
        for (Integer x = box.Left; x < box.Right; ++x)
            if (FBalloon.Contains(x, y) && (!FBalloon.Contains(x - 1, y) || !FBalloon.Contains(x + 1, y) ||
                                            !FBalloon.Contains(x, y - 1) || !FBalloon.Contains(x, y + 1)))
                Canvas.SetPixel(x, y, border);
}

// PaintShape needs a usable size in any case, so a theme that gives none, or an empty one, falls
// back to the library's size.
TSize TStyShapeHintWindow::MeasureCloseButton(TStyHintCloseBtnType Type)
{
    if (Type == hcbCustom) return CustomCloseButtonSize;
    const TThemedElementDetails part = Type == hcbToolTip ? TThemedElementDetails{teToolTip, 5, 1}
                                                           : TThemedElementDetails{teWindow, 19, 1};
    TSize size{0, 0};
    if (StyThemeServices().GetThemePartSize(ttmPlatform, Canvas().Handle(), part, size) && size.cx > 0 && size.cy > 0)
        return size;
    return CustomCloseButtonSize;
}

// The theme's close button (the tooltip's or a small window's) in the component's theme, or in
// the platform's when the application uses visual styles; the library's own without a theme.
void TStyShapeHintWindow::PaintCloseButton(const TRect& Rect, Integer State)
{
    TStyCustomShapeHint* hint = ShapeHint();
    TStyHintCloseBtnType type = hint->CloseBtnType();
    TStyThemeMode mode = hint->EffectiveThemeMode();
    // The fallbacks go in this order: the component's theme, the platform's if visual styles are
    // on, and, with still no theme, the library's own button.
    if (mode == ttmNone && type != hcbCustom) mode = StyApplication()->UseXPThemes() ? UseTheme(ttmPlatform) : ttmNone;
    if (mode == ttmNone) type = hcbCustom;
    if (type != hcbCustom) {
        // State is 4 for pressed, 2 for hot, anything else for normal. The offset counts on the
        // theme enums listing normal, hot and pressed in a row: 4 gives the normal element plus 2.
        const Integer k = State == 4 ? 2 : State == 2 ? 1 : 0;
        const TThemedElementDetails details =
            type == hcbToolTip ? StyleServices().GetElementDetails(static_cast<TThemedToolTip>(tttCloseNormal + k))
                               : StyleServices().GetElementDetails(static_cast<TThemedWindow>(twSmallCloseButtonNormal + k));
        StyThemeServices().DrawElement(mode, Canvas().Handle(), details, Rect);
        return;
    }
    TCanvas& c = Canvas();
    TRect face = Rect;
    const TStyButtonState state = State == 4 ? bsDown : State == 2 ? bsMouseOver : bsUp;
    DrawButtonFace(c, State == 2, face, hint->CloseBtnStyle(), state, 0, Color(), ttmNone);
    // The cross: two lines 2 pixels wide between the corners of the face, 1 pixel in.
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetColor(clBtnText);
    c.Pen().SetWidth(2);
    const TRect x{face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1};
    c.MoveTo(x.Left, x.Top);
    c.LineTo(x.Right, x.Bottom);
    c.MoveTo(x.Right - 1, x.Top);
    c.LineTo(x.Left - 1, x.Bottom);
    // The canvas keeps its pen between calls, so the width is put back for later drawing.
    c.Pen().SetWidth(1);
}

void TStyShapeHintWindow::DrawHintTitle(TCanvas& Canvas, const String& Text, const TRect& Rect)
{
    TStyCustomShapeHint* hint = ShapeHint();
    Canvas.Font().Assign(hint->TitleFont());
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TStyDrawTextStyles styles;
    styles.Include(dtEnabled);
    // The prefix flags must be those PaintShape measured with, or the title might not fit its
    // rectangle.
    DrawCaptionText(Canvas, Text, &hint->TitleFont3D(), Rect, DT_WORDBREAK | PrefixFlags(*hint), styles, nullptr);
}

// Paints from back to front. The gradient fills the whole bounding box, so the shadow has to
// follow it; the outline comes after the fill, which would cover it, and text, title, button and
// icon go on top.
void TStyShapeHintWindow::Paint()
{
    TStyCustomShapeHint* hint = ShapeHint();
    if (!hint) {
        TStyCustomHTMLHintWindow::Paint();
        return;
    }
    TCanvas& c = Canvas();
    PaintBalloonBackground(c, FBalloon.BoundingRect());
    PaintShadow(c);
    if (!hint->UseGradient() && !hint->IsThemed())
        for (const TRect& r : FBalloon.Rects()) c.FillRectColor(r, hint->Color());
    PaintOutline(c);
    PaintHintText(FText);
    if (!FTitleRect.IsEmpty()) DrawHintTitle(c, FTitle.IsEmpty() ? hint->DefaultTitle() : FTitle, FTitleRect);
    if (!FCloseBtnRect.IsEmpty()) PaintCloseButton(FCloseBtnRect, FCloseBtnPressed ? 4 : 0);
    if (FIcon && !FIconRect.IsEmpty()) c.Draw(FIconRect.Left, FIconRect.Top, *FIcon);
}

// The balloon paints all of itself, so the background is never erased first.  The close button of
// a custom window: hot under the mouse, pressed by the left button; letting go of it over the
// button hides the balloon.
void TStyShapeHintWindow::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    if (FIsCustom && !FCloseBtnRect.IsEmpty()) {
        // The halves are read as signed numbers, since a position left of or above the window is
        // negative: 0xFFFF is -1, not 65535. For CM_MOUSELEAVE the point is not used.
        const TPoint p{static_cast<SmallInt>(Message.LParam & 0xFFFF), static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF)};
        const bool over = PtInRect(FCloseBtnRect, p);
        switch (Message.Msg) {
        case WM_MOUSEMOVE:
            PaintCloseButton(FCloseBtnRect, FCloseBtnPressed ? 4 : over ? 2 : 0);
            break;
        case WM_LBUTTONDOWN:
            // A press on the button ends here and does not reach the base class. FCloseBtnPressed
            // makes Paint and mouse moves keep the pressed look.
            if (over) {
                FCloseBtnPressed = true;
                PaintCloseButton(FCloseBtnRect, 4);
                Message.Result = 0;
                return;
            }
            break;
        case WM_LBUTTONUP:
            if (FCloseBtnPressed) {
                // Cleared before the window goes, so a balloon shown again starts with the button
                // up. The message is not passed on, as its window no longer exists.
                FCloseBtnPressed = false;
                ReleaseHandle();
                Message.Result = 0;
                return;
            }
            break;
        case CM_MOUSELEAVE:
            PaintCloseButton(FCloseBtnRect, 0);
            break;
        }
    }
    TStyCustomHTMLHintWindow::WndProc(Message);
}
