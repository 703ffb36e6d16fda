// The combo box's painting: the frame in border, focus-border or flat colours, the drop-down
// button in custom colours, themed or classic, and the placeholder text of an empty edit.  With
// every colour clNone, not flat and enabled, the platform draws the whole box.  The box's 3-D
// frame is the window's border here, so the button zone is the right end of the client area:
// client coordinates on the paint canvas, moved by the border's width on the window's.
#include "listcontrols/GxCombo.h"

#include <cmath>

#include "listcontrols/ACXPVS.h"
#include "platform/forms/Forms.h"

namespace {
// Draws the box's own look over the platform's by two routes. Paint works on the client canvas and
// draws the button before the borders; WMNCPaint and the focus and mouse handlers call DrawBorders
// directly, which takes a device context of the whole window for the frame and the button's rim.
// The state flags set by the input handlers and the colour properties decide which frame and which
// button appear. The placeholder is separate and goes onto the edit child after the edit has
// painted itself.
bool AnyMouseButtonDown() { return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0; }
Integer RoundToInt(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// FrameRect draws a one-pixel outline with the brush, not the pen, so the brush is made solid
// first.
void Frame(TCanvas& DC, const TRect& R, TColor Color)
{
    DC.Brush().SetStyle(TBrushStyle::bsSolid);
    DC.Brush().SetColor(Color);
    DC.FrameRect(R);
}
}  // namespace

bool TGxCustomCombo::DoVisualStyles() const
{
    const ACXPVS::TIsThemeActive isThemeActive = ACXPVS::IsThemeActive();
    // The order matters: the function pointer is tested before it is called, and a box not marked
    // as themed never gets that far.
    return FIsThemed && ACXPVS::UxThemeLoaded() && isThemeActive && isThemeActive() != 0;
}

bool TGxCustomCombo::ShowFocusBorder() const
{
    return !ComponentState().Contains(csDesigning) && (FMouseInControl || FHasFocus) && FFocusBorder;
}

bool TGxCustomCombo::IsActive() const
{
    // The designer has no hover or focus to go by, so an enabled box is shown there in its active
    // look.
    if (ComponentState().Contains(csDesigning)) return Enabled();
    return FMouseInControl || FHasFocus;
}

void TGxCustomCombo::Paint()
{
    TCustomComboBox::Paint();
    // The last case is a disabled box under visual styles whose DisabledBorder is off: it needs
    // its own frame even when no colour is set.
    const bool own = FFlat || ButtonColor != clNone || FBorderColor != clNone ||
                     (FFocusBorderColor != clNone && FHasFocus) || (!Enabled() && DoVisualStyles() && !FDisabledBorder);
    if (!own) return;
    if (Style() != csSimple) DrawButton(Canvas());
    DrawBorders();
}

void TGxCustomCombo::WMNCPaint(TMessage& message)
{
    // The inherited handler draws the standard frame, so it must come first or it would cover the
    // one drawn here.
    InheritedMessage(StaticClass(), message);
    if (FFlat || (!Enabled() && DoVisualStyles() && !FDisabledBorder)) DrawBorders();
    if ((FFocusBorderColor != clNone && FHasFocus) || FBorderColor != clNone) DrawBorders();
}

void TGxCustomCombo::DrawBorders()
{
    // Leaves the platform's frame alone when nothing asks for another; a disabled box goes on
    // whatever its colours are.
    if (Enabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    HDC dc = GetWindowDC(this);
    if (!dc) return;
    DrawControlBorder(*dc);
    // Under visual styles the themed button brings its own edge, and csSimple has no button at
    // all.
    if (Style() != csSimple && !(FIsWinXP && DoVisualStyles())) DrawButtonBorder(*dc);
    ReleaseDC(this, dc);
}

// With a border of 2, a client width of 116 and a button of 19, the zone starts at 2 + 116 - 19 =
// 99.
Integer TGxCustomCombo::ButtonZoneLeft() const { return BorderWidthNC() + ClientWidth() - FButtonWidth; }

void TGxCustomCombo::DrawControlBorder(TCanvas& DC)
{
    TRect R{0, 0, Width(), Height()};
    if (!Enabled() && FIsThemed && !FDisabledBorder) {
        Frame(DC, R, TColor(0xB99D7F));
        return;
    }
    // The border colour gives way only to a focus colour on a focused box: with red and blue set,
    // the frame is red without focus and blue with it; with red alone it stays red.
    if (FBorderColor != clNone && (!FHasFocus || FFocusBorderColor == clNone)) {
        Frame(DC, R, FBorderColor);
        return;
    }
    // Once a focus border colour is set, the flat look below is not reached, even while the box
    // has no focus.
    if (FFocusBorderColor != clNone) {
        if (FHasFocus) Frame(DC, R, FFocusBorderColor);
        return;
    }
    // The flat look: an outer frame in the face or the parent's colour, an inner one in the box's.
    const TColor outer = ShowFocusBorder() ? TColor(clBtnFace) : ParentBrushColor();
    const TColor inner = Color();
    if (ShowFocusBorder()) {
        // BF_ADJUST shrinks R by the edge just drawn, so the next frame falls inside it instead of
        // over it.
        DrawEdge(DC.Handle(), &R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        Frame(DC, R, outer);
        InflateRect(R, -1, -1);
        Frame(DC, R, inner);
    } else {
        Frame(DC, R, outer);
        InflateRect(R, -1, -1);
        Frame(DC, TRect{R.Left, R.Top, ButtonZoneLeft() - 1, R.Bottom}, outer);
        InflateRect(R, -1, -1);
        Frame(DC, R, inner);
    }
    if (FFlat && FFlatLineColor != clNone) {
        DC.Pen().SetColor(FFlatLineColor);
        DC.Pen().SetWidth(1);
        // Both branches leave R two pixels in, so R.Left - 2 is the window's left edge. LineTo
        // omits its end point: with the button zone at 99, the line covers pixels 0 to 95.
        DC.MoveTo(R.Left - 2, Height() - 1);
        DC.LineTo(ButtonZoneLeft() - 3, Height() - 1);
    }
}

void TGxCustomCombo::DrawButtonBorder(TCanvas& DC)
{
    const Integer b = BorderWidthNC();
    TRect B{ButtonZoneLeft(), b, b + ClientWidth(), b + ClientHeight()};
    // Cuts the button's inside out of the clip region, so the edge or fill below touches only a
    // rim, four pixels wide on the left and two on the other sides.
    ExcludeClipRect(DC.Handle(), B.Left + 4, B.Top + 2, B.Right - 2, B.Bottom - 2);
    if (IsActive()) {
        DrawEdge(DC.Handle(), &B, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (DroppedDown() ? BF_FLAT : 0u));
    } else {
        B = TRect{B.Left, B.Top + 1, B.Right - 1, B.Bottom - 1};
        DC.Brush().SetStyle(TBrushStyle::bsSolid);
        DC.Brush().SetColor(clBtnFace);
        DC.FillRect(B);
    }
    ExcludeClipRect(DC.Handle(), B.Left, B.Top, B.Right, B.Bottom);
}

void TGxCustomCombo::DrawButton(TCanvas& DC)
{
    const Integer cw = ClientWidth(), ch = ClientHeight();
    TRect B{cw - FButtonWidth, 0, cw, ch};
    if (ButtonColor != clNone) {
        // The down colour needs the pointer over the button as well as a pressed mouse button, so
        // a press elsewhere in the box does not show it.
        const bool down = FButtonHover && AnyMouseButtonDown();
        const TColor fill = down ? ButtonColorDown : FButtonHover ? ButtonColorHot : ButtonColor;
        B = TRect{B.Left - 1, B.Top + 1, B.Right - 1, B.Bottom - 1};
        DC.Brush().SetStyle(TBrushStyle::bsSolid);
        DC.Brush().SetColor(fill);
        DC.FillRect(B);
        DC.Pen().SetWidth(1);
        DC.Pen().SetColor(ButtonBorderColor);
        DC.MoveTo(B.Left, B.Top);
        DC.LineTo(B.Left, B.Bottom);
        // The chevron, its size following the resolution.
        DC.Pen().SetColor(AnyMouseButtonDown() ? ButtonTextColorDown : ButtonTextColor);
        DC.Pen().SetWidth(static_cast<Integer>(FDPIScale));
        const Integer cx = B.Left + (B.Right - B.Left) / 2, cy = B.Top + (B.Bottom - B.Top) / 2;
        auto r = [this](Integer k) { return RoundToInt(k * FDPIScale); };
        // The shape depends on whether the rounded scale is odd. Scale 1 gives strokes of 3 by 3
        // pixels; scale 1.5 rounds to 2 and gives 6 by 6. The extra pixel at the last point makes
        // up for the end point LineTo leaves out.
        if (RoundToInt(FDPIScale) % 2 == 1) {
            DC.MoveTo(cx - r(3), cy - r(1));
            DC.LineTo(cx, cy + r(2));
            DC.LineTo(cx + r(3) + 1, cy - r(1) - 1);
        } else {
            DC.MoveTo(cx - r(4), cy - r(2));
            DC.LineTo(cx, cy + r(1) + 1);
            DC.LineTo(cx + r(4) + 1, cy - r(2) - 1);
        }
    } else if (DoVisualStyles()) {
        HTHEME theme = ACXPVS::OpenThemeData()(this, u"combobox");
        int state = 1;
        if (!Enabled()) state = 4;
        else if (AnyMouseButtonDown()) state = DroppedDown() ? 3 : 1;
        else if (FButtonHover && !DroppedDown()) state = 2;
        ACXPVS::DrawThemeBackground()(theme, DC.Handle(), 1, state, &B, nullptr);
        ACXPVS::CloseThemeData()(theme);
    } else {
        DrawFrameControl(DC.Handle(), &B, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (Enabled() ? UINT(DFCS_FLAT) : UINT(DFCS_INACTIVE)));
    }
    // Keeps later drawing on this canvas off the button and a small margin around it.
    ExcludeClipRect(DC.Handle(), cw - FButtonWidth - 4, 0, cw + 2, ch);
}

// The placeholder on the edit child's own device context: grey, at (3, 1), in the box's font.
void TGxCustomCombo::PaintEmptyText()
{
    TCustomEdit* edit = EditHandle();
    // Without an edit child there is nowhere to draw, and the method ends at the test below.
    HDC dc = edit ? GetWindowDC(edit) : nullptr;
    if (!dc) return;
    // Assign copies the whole font, so the colour and style must be set after it.
    dc->Font().Assign(Font());
    dc->Font().SetColor(TColor(0x808080));
    dc->Font().SetStyle(FEmptyTextStyle);
    // A clear brush draws just the letters and leaves the edit's background visible between them.
    dc->Brush().SetStyle(TBrushStyle::bsClear);
    dc->TextOut(3, 1, FEmptyText);
    ReleaseDC(edit, dc);
}
