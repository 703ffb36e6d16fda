// The chart and the mouse: panning, zoom windows, drag zoom, rubber bands, the mouse box,
// crosshair and text-label dragging, axis dragging, the mouse trace and the cursors.
// Rubber bands are drawn in XOR mode straight onto the control, outside painting, so
// drawing the same figure again takes it away.
#include <cmath>
#include <cstdlib>

#include "chart/VEZ_dizure.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Drags in these modes start in MouseMove, go through PanLayers and end with one PushZoomHistory
// call in MouseUp.
bool IsPanMode(TMouseActMode m) { return m == maPan || m == maPanHoriz || m == maPanVert || m == maPanGrid; }
// These modes share the FZoomState == zsDrawWin phase: MouseDown fixes the anchor, MouseMove
// stretches the figure and FinishWindow decides what the finished window means. A new window mode
// has to be added here as well as in the switch of FinishWindow.
bool IsWindowMode(TMouseActMode m)
{
    return m == maRubberBand || m == maZoomWind || m == maZoomWindPos || m == maSelectRect;
}

}  // namespace

// Takes a 1-based index: 1 is the panning hand, 2 the zoom window, 3 the drag zoom and 4 the
// positive zoom window. Any other index gives crDefault.
TCursor TCustomDIzure::ChartCursor(Integer index)
{
    static const char* const names[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    static TCursor cursors[4] = {};
    static bool loaded = false;
    if (!loaded) {
        // Set before the loop, so loading is tried once per program run. A resource that fails
        // keeps its fallback and is not asked for again on later mouse moves.
        loaded = true;
        for (int i = 0; i < 4; ++i) {
            try {
                cursors[i] = LoadCursorFromResource(names[i]);
            } catch (const Exception&) {
                cursors[i] = i == 0 ? crHandPoint : crCross;   // a program without its cursor resources
            }
        }
    }
    return index >= 1 && index <= 4 ? cursors[index - 1] : crDefault;
}

// Without a window handle, drawing goes to FSurface, which is kept at the shown size, so XorFigure
// and Paint can run the same way with or without a window. The size is compared first, so that an
// unchanged surface is not set up again on each call.
TCanvas& TCustomDIzure::ControlCanvas()
{
    if (HandleAllocated()) return Canvas();
    const TSize shown = ShownSize();
    if (FSurface.Width() != shown.cx || FSurface.Height() != shown.cy) {
        FSurface.SetPixelFormat(TPixelFormat::pf32bit);
        FSurface.SetSize(shown.cx, shown.cy);
    }
    return FSurface.Canvas();
}

// Both edges count as inside. With FWidth 400, RcLRim 40, RcRRim 20 and no 3D rim, X from 40 to
// 380 is accepted, which is the same interval that ClampToDataArea limits to.
bool TCustomDIzure::InDataArea(Integer X, Integer Y) const
{
    return X >= RcLRim && X <= FWidth - RcRRim - F3DRim && Y >= RcTRim && Y <= FHeight - RcBRim - F3DRim;
}

// The upper limit is applied first and the lower one last, so if the margins leave no room the
// result is RcLRim or RcTRim. With a data area from 40 to 380, X = 395 becomes 380 and X = 10
// becomes 40.
void TCustomDIzure::ClampToDataArea(Integer& X, Integer& Y) const
{
    X = Max(RcLRim, Min(X, FWidth - RcRRim - F3DRim));
    Y = Max(RcTRim, Min(Y, FHeight - RcBRim - F3DRim));
}

// Freezes the pointer position and the ranges of all 16 layers at the start of a drag. The drag
// code computes each new range from these anchors and not from the previous step, so rounding does
// not add up and moving back to the start restores the original range.
void TCustomDIzure::StoreAnchors(Integer X, Integer Y)
{
    FMAnchorScrX = X;
    FMAnchorScrY = Y;
    for (Integer L = 1; L <= 16; ++L) {
        FMAnchorRcLoX[L] = FScalePropsX[L]->RangeLow();
        FMAnchorRcHiX[L] = FScalePropsX[L]->RangeHigh();
        FMAnchorRcLoY[L] = FScalePropsY[L]->RangeLow();
        FMAnchorRcHiY[L] = FScalePropsY[L]->RangeHigh();
    }
}

// A line or a rectangle in XOR mode with a white pen on the control.
void TCustomDIzure::XorFigure(bool line, Integer x1, Integer y1, Integer x2, Integer y2)
{
    TCanvas& cv = ControlCanvas();
    cv.Pen().SetMode(TPenMode::pmXor);
    cv.Pen().SetColor(clWhite);
    cv.Pen().SetStyle(TPenStyle::psSolid);
    cv.Pen().SetWidth(1);
    cv.Brush().SetStyle(TBrushStyle::bsClear);
    if (line) {
        cv.MoveTo(x1, y1);
        cv.LineTo(x2, y2);
    } else {
        // The corners are sorted because a drag may run in any direction, and 1 is added because
        // Rectangle leaves out its right and bottom edge. The same two corners thus give the same
        // pixels in either order, which the erasing by a second XOR relies on.
        cv.Rectangle(Min(x1, x2), Min(y1, y2), Max(x1, x2) + 1, Max(y1, y2) + 1);
    }
    // Back to copy mode and a solid brush, because the canvas is shared with other drawing that
    // would otherwise come out inverted or unfilled.
    cv.Pen().SetMode(TPenMode::pmCopy);
    cv.Brush().SetStyle(TBrushStyle::bsSolid);
}

void TCustomDIzure::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // DblClick sets this flag. The next MouseDown or MouseUp clears it and does nothing else, so a
    // double click starts neither a window nor a mouse box.
    if (FWasDblClk) {
        FWasDblClk = false;
        return;
    }
    inherited::MouseDown(Button, Shift, X, Y);
    // MouseBox waits in its message loop while this state runs. The right button sets msNormal,
    // which ends the wait without a result, and another button fixes the first corner and starts
    // the drawing phase.
    if (MouseBoxState == msFirstCorner) {
        if (Button == mbRight) {
            MouseBoxState = msNormal;
        } else {
            MouseBoxX1 = MouseBoxX2 = X;
            MouseBoxY1 = MouseBoxY2 = Y;
            MouseBoxState = msRectDraw;
        }
    }
    // A window starts only with the left button inside the data area. The old corner equals the
    // anchor at first, and FinishWindow ignores a window that still has no width or no height.
    if (IsWindowMode(RcMouseAction) && Button == mbLeft && FZoomState == zsNormal && InDataArea(X, Y)) {
        FZoomState = zsDrawWin;
        WindAnchorX = WindOldCornerX = X;
        WindAnchorY = WindOldCornerY = Y;
    }
}

// Serves independent activities in a fixed order: the mouse box, axis dragging, the action chosen
// by RcMouseAction, the window figure, and last the position report. Several of them can act on
// the same move.
void TCustomDIzure::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // Handlers called below may pump messages and bring in another move. The flag drops such
    // nested moves, which would otherwise change the anchors and corners halfway through a step.
    if (MouseMoveActive) return;
    MouseMoveActive = true;
    // Kept for DblClick, which receives no coordinates of its own.
    LastMouseX = X;
    LastMouseY = Y;
    inherited::MouseMove(Shift, X, Y);
    const bool left = Shift.Contains(ssLeft);

    if (MouseBoxState == msRectDraw) {
        Integer cx = X, cy = Y;
        ClampToDataArea(cx, cy);
        // MouseBoxX2 and MouseBoxY2 must hold the corner last drawn, since repeating exactly that
        // figure is what removes it. They are therefore updated only after both calls.
        XorFigure(false, MouseBoxX1, MouseBoxY1, MouseBoxX2, MouseBoxY2);
        XorFigure(false, MouseBoxX1, MouseBoxY1, cx, cy);
        MouseBoxX2 = cx;
        MouseBoxY2 = cy;
    }

    // Releasing the button may happen outside the control, so the drag flags are also cleared on a
    // move without the left button and not only in MouseUp.
    if (!left) {
        LButtonWasDown = false;
        FDragStarted = false;
    } else if (LButtonWasDown) {
        // The first move over an axis only stores the anchors, and the following ones drag. The
        // !FDragStarted test below keeps a pan that began in the chart from turning into an axis
        // drag when the pointer crosses a scale.
        if (DragAxes(X, Y) && OnZoomPan) OnZoomPan(this);
    } else if (!FDragStarted && DetectScale(X, Y) != 0) {
        StoreAnchors(X, Y);
        LButtonWasDown = true;
    }

    if (left) {
        if (IsPanMode(RcMouseAction) || RcMouseAction == maZoomDrag) {
            // The first move of a drag only records the start. Moves outside the data area are
            // skipped, so the ranges stay as they were at the last point inside.
            if (!FDragStarted) {
                StoreAnchors(X, Y);
                FDragStarted = true;
            } else if (InDataArea(X, Y)) {
                // Each layer's range change could ask for a repaint of its own. Painting is held
                // back until all layers are set, and the earlier value is restored so that an
                // outer suppression stays in force.
                const bool saved = FSuppressPaint;
                FSuppressPaint = true;
                if (RcMouseAction == maZoomDrag)
                    DragZoomLayers(X, Y);
                else
                    PanLayers(X, Y);
                FSuppressPaint = saved;
                Repaint();
                if (OnZoomPan) OnZoomPan(this);
            }
        } else if (RcMouseAction == maDragCrossH) {
            DragCrossHair(X, Y);
        } else if (RcMouseAction == maDragLabel) {
            DragTextLabel(X, Y);
        } else if (RcMouseAction == maDrawMTrace && FZoomState == zsNormal) {
            AddTracePoint(X, Y);
        }
    }

    if (FZoomState == zsDrawWin && IsWindowMode(RcMouseAction)) {
        Integer cx = X, cy = Y;
        ClampToDataArea(cx, cy);
        const bool line = RcMouseAction == maRubberBand;
        // With an isometric chart the height follows the width, and only the direction is taken
        // from the pointer. From an anchor at (100, 100), a pointer at (160, 90) gives side 60 and
        // the corner (160, 40).
        if (!line && FIsometric && (RcMouseAction == maZoomWind || RcMouseAction == maZoomWindPos)) {
            const Integer side = std::abs(cx - WindAnchorX);
            cy = WindAnchorY + (cy < WindAnchorY ? -side : side);
            ClampToDataArea(cx, cy);
        }
        XorFigure(line, WindAnchorX, WindAnchorY, WindOldCornerX, WindOldCornerY);
        XorFigure(line, WindAnchorX, WindAnchorY, cx, cy);
        WindOldCornerX = cx;
        WindOldCornerY = cy;
    }

    double wx = 0, wy = 0;
    // The conversion uses the raw pointer position, so the event gets world coordinates outside
    // the data area too, with inChart telling the two cases apart. FMousePosX and FMousePosY keep
    // the last position inside.
    M2R(FActiveLayer, X, Y, wx, wy);
    const bool inChart = InDataArea(X, Y);
    if (inChart) {
        FMousePosX = wx;
        FMousePosY = wy;
    }
    UpdateMouseCursor(X, Y);
    // Released before the event is raised, so a handler that processes messages can let further
    // moves through.
    MouseMoveActive = false;
    if (OnMouseMoveInChart) OnMouseMoveInChart(this, inChart, Shift, wx, wy);
}

// Dragging an axis: every layer whose axis has a mouse action and lies under the pointer.
bool TCustomDIzure::DragAxes(Integer X, Integer Y)
{
    if (FZoomState == zsDrawWin) return false;
    bool changed = false;
    const Integer right = FWidth - RcRRim, bottom = FHeight - RcBRim;
    // No axis is singled out: axes of several layers that share a band under the pointer move
    // together, unlike in DetectScale, which returns the first hit.
    for (Integer L = 1; L <= 16; ++L) {
        for (bool xAxis : {true, false}) {
            TScaleProps& p = xAxis ? static_cast<TScaleProps&>(*FScalePropsX[L]) : *FScalePropsY[L];
            if (p.MouseAction() == maNone) continue;
            const Integer pos = p.ScalePos();
            bool inBand;
            TScaleType type;
            if (xAxis) {
                const bool below = FScalePropsX[L]->ScaleLocation() == slBottom;
                // b is the pixel of the axis line, with ScalePos shifting the axis away from the
                // data area. With FHeight 300, RcBRim 40 and ScalePos 10, b is 270 and the band
                // reaches from 271 to 319. The top, left and right axes mirror this rule.
                const Integer b = below ? FHeight + pos - RcBRim : RcTRim - pos;
                inBand = below ? (Y > b && Y < b + 50) : (Y > b - 50 && Y < b);
                inBand = inBand && X > RcLRim && X < right;
                type = below ? sctXB : sctXT;
            } else {
                const bool rightSide = FScalePropsY[L]->ScaleLocation() == slRight;
                const Integer b = rightSide ? FWidth + pos - RcRRim : RcLRim - pos;
                inBand = rightSide ? (X > b && X < b + 50) : (X > b - 50 && X < b);
                inBand = inBand && Y > RcTRim && Y < bottom;
                type = rightSide ? sctYR : sctYL;
            }
            if (!inBand) continue;
            TPanZoomInput in;
            in.X = X;
            in.Y = Y;
            in.AnchorX = FMAnchorScrX;
            in.AnchorY = FMAnchorScrY;
            in.Low = p.RangeLow();
            in.High = p.RangeHigh();
            // The start range comes from StoreAnchors and the present range from the axis.
            // MouseMove has to call StoreAnchors before the first DragAxes of a drag, or the range
            // would be computed from an older one.
            in.AnchorLow = xAxis ? FMAnchorRcLoX[L] : FMAnchorRcLoY[L];
            in.AnchorHigh = xAxis ? FMAnchorRcHiX[L] : FMAnchorRcHiY[L];
            in.Logarithmic = p.Logarithmic();
            in.ScaleType = type;
            in.Action = p.MouseAction();
            in.MarginLeft = RcLRim;
            in.MarginRight = RcRRim + F3DRim;
            in.MarginTop = RcTRim;
            in.MarginBottom = RcBRim + F3DRim;
            in.Width = FWidth;
            in.Height = FHeight;
            double lo = 0, hi = 0;
            if (!PanZoomRange(in, lo, hi)) continue;
            TScaleProps& px = *FScalePropsX[L];
            TScaleProps& py = *FScalePropsY[L];
            // The axis that is not dragged is passed with its present range, because
            // ApplyRangeWithJoints takes the ranges of both directions at once.
            if (xAxis)
                ApplyRangeWithJoints(L, false, lo, py.RangeLow(), hi, py.RangeHigh(), true);
            else
                ApplyRangeWithJoints(L, false, px.RangeLow(), lo, px.RangeHigh(), hi, true);
            changed = true;
        }
    }
    return changed;
}

// Moves each layer that follows the mouse by the pointer's distance from the anchor. An axis that
// this mode does not move keeps its present range in the common call at the end of the loop.
void TCustomDIzure::PanLayers(Integer X, Integer Y)
{
    const double W = FWidth - RcLRim - RcRRim - F3DRim;
    const double H = FHeight - RcTRim - RcBRim - F3DRim;
    if (W <= 0 || H <= 0) return;   // no data area to measure the drag against
    const bool moveX = RcMouseAction != maPanVert, moveY = RcMouseAction != maPanHoriz;
    const bool grid = RcMouseAction == maPanGrid;
    for (Integer L = 1; L <= 16; ++L) {
        if (!FMouseAffLayer[L]) continue;
        const TScaleProps& px = *FScalePropsX[L];
        const TScaleProps& py = *FScalePropsY[L];
        double xLo = px.RangeLow(), xHi = px.RangeHigh(), yLo = py.RangeLow(), yHi = py.RangeHigh();
        // In grid mode a logarithmic axis is left alone, since snapping works with equal steps.
        if (moveX && !(grid && px.Logarithmic())) {
            if (px.Logarithmic()) {
                // On a logarithmic axis a shift is a factor. For a range from 1 to 100 and W =
                // 400, dragging 200 pixels to the right gives f = exp(ln(100) * -0.5) = 0.1, so
                // the axis then runs from 0.1 to 10.
                const double f = std::exp(std::log(xHi / xLo) * (FMAnchorScrX - X) / W);
                xLo = FMAnchorRcLoX[L] * f;
                xHi = FMAnchorRcHiX[L] * f;
            } else {
                // For a range from 0 to 100 and W = 400, dragging 40 pixels to the right gives a
                // shift of 10, and the axis then runs from -10 to 90, so the data follows the
                // pointer.
                const double shift = (X - FMAnchorScrX) * (xHi - xLo) / W;
                xLo = FMAnchorRcLoX[L] - shift;
                xHi = FMAnchorRcHiX[L] - shift;
                if (grid && FPanGridDx > 0) {
                    // Int cuts toward zero. With xLo = 7.3, a grid of 2 and an offset of 0.5, the
                    // low end becomes 3 * 2 + 0.5 = 6.5, and the high end moves by the same -0.8,
                    // so the width of the range is kept.
                    const double snapped = Int(xLo / FPanGridDx) * FPanGridDx + FPanGridOffsX;
                    xHi += snapped - xLo;
                    xLo = snapped;
                }
            }
        }
        if (moveY && !(grid && py.Logarithmic())) {
            if (py.Logarithmic()) {
                // The sign is opposite to that of the X axis because screen Y grows downward while
                // the range grows upward.
                const double f = std::exp(std::log(yHi / yLo) * (Y - FMAnchorScrY) / H);
                yLo = FMAnchorRcLoY[L] * f;
                yHi = FMAnchorRcHiY[L] * f;
            } else {
                const double shift = (Y - FMAnchorScrY) * (yHi - yLo) / H;
                yLo = FMAnchorRcLoY[L] + shift;
                yHi = FMAnchorRcHiY[L] + shift;
                if (grid && FPanGridDy > 0) {
                    const double snapped = Int(yLo / FPanGridDy) * FPanGridDy + FPanGridOffsY;
                    yHi += snapped - yLo;
                    yLo = snapped;
                }
            }
        }
        ApplyRangeWithJoints(L, false, xLo, yLo, xHi, yHi, true);
    }
}

// The factors scale the anchored range about its middle. With a control 400 pixels wide, dragging
// 100 to the right gives fx = 0.75, and a range from 0 to 100 becomes 12.5 to 87.5. Dragging
// upward narrows the Y range in the same way, and an isometric chart uses fx for both.
void TCustomDIzure::DragZoomLayers(Integer X, Integer Y)
{
    const double fx = 1 - static_cast<double>(X - FMAnchorScrX) / FWidth;
    const double fy = FIsometric ? fx : 1 + static_cast<double>(Y - FMAnchorScrY) / FHeight;
    for (Integer L = 1; L <= 16; ++L) {
        if (!FMouseAffLayer[L]) continue;
        const double cx = (FMAnchorRcLoX[L] + FMAnchorRcHiX[L]) / 2, sx = FMAnchorRcHiX[L] - FMAnchorRcLoX[L];
        const double cy = (FMAnchorRcLoY[L] + FMAnchorRcHiY[L]) / 2, sy = FMAnchorRcHiY[L] - FMAnchorRcLoY[L];
        ApplyRangeWithJoints(L, false, cx - sx * fx / 2, cy - sy * fy / 2, cx + sx * fx / 2, cy + sy * fy / 2, true);
    }
}

// The first move of a drag chooses the crosshair and asks for permission. Later moves put that
// crosshair at the pointer.
void TCustomDIzure::DragCrossHair(Integer X, Integer Y)
{
    if (!InDataArea(X, Y)) return;
    if (!FDragStarted) {
        double best = 1.7e308;
        CHNext = 1;
        for (Integer n = 1; n <= 4; ++n) {
            const TCrossHair& ch = *FCrossHair[n];
            if (ch.Mode() == chOff) continue;
            Integer cx = 0, cy = 0;
            R2M(ch.Layer(), ch.PosX(), ch.PosY(), cx, cy);
            // A crosshair with a single line is measured only across that line. With a vertical
            // line at x = 100 and a horizontal one at y = 50, a pointer at (103, 60) gives 9
            // against 100 and takes the vertical one. On a tie the lower number wins.
            const bool hasX = ch.Mode() != chHoriz, hasY = ch.Mode() != chVert;
            const double dx = double(X - cx) * (X - cx), dy = double(Y - cy) * (Y - cy);
            if (hasX && dx < best) {
                best = dx;
                CHNext = n;
            }
            if (hasY && dy < best) {
                best = dy;
                CHNext = n;
            }
        }
        TCrossHair& ch = *FCrossHair[CHNext];
        Integer cx = 0, cy = 0;
        R2M(ch.Layer(), ch.PosX(), ch.PosY(), cx, cy);
        bool allow = true;
        // The handler can refuse the move through allow. FDragStarted then stays false, so the
        // choice and the question are repeated on the next move with the button down.
        if (OnBeforeCrossHairMove) OnBeforeCrossHairMove(this, &ch, X - cx, Y - cy, allow);
        if (allow) {
            StoreAnchors(X, Y);
            FDragStarted = true;
        }
        return;
    }
    TCrossHair& ch = *FCrossHair[CHNext];
    double wx = 0, wy = 0;
    M2R(ch.Layer(), X, Y, wx, wy);
    ch.SetPos(wx, wy);
    Repaint();
    if (OnCrossHairMove) OnCrossHairMove(this, &ch);
}

void TCustomDIzure::DragTextLabel(Integer X, Integer Y)
{
    // Gives the label's place in control pixels. An attached coordinate is a world value and is
    // converted, and a free one is already a pixel, so each direction is chosen on its own.
    auto anchorOf = [this](TTextLabel& lab, Integer& ax, Integer& ay) {
        Integer wx = 0, wy = 0;
        R2M(lab.Layer(), lab.PosX(), lab.PosY(), wx, wy);
        const TTxtLblAttachMode m = lab.AttachToData();
        ax = (m == tlamXOnly || m == tlamBoth) ? wx : Round(lab.PosX());
        ay = (m == tlamYOnly || m == tlamBoth) ? wy : Round(lab.PosY());
    };
    if (!FDragStarted) {
        StoreAnchors(X, Y);
        double best = 1.7e308;
        TLNext = 1;
        for (Integer n = 1; n <= 30; ++n) {
            TTextLabel& lab = TextLabel(n);
            if (lab.Mode() == tlOff || !lab.Visible()) continue;
            Integer ax = 0, ay = 0;
            anchorOf(lab, ax, ay);
            const double d = double(X - ax) * (X - ax) + double(Y - ay) * (Y - ay);
            if (d < best) {
                best = d;
                TLNext = n;
            }
        }
        FDragStarted = true;
        return;
    }
    TTextLabel& lab = TextLabel(TLNext);
    double wx = 0, wy = 0;
    M2R(lab.Layer(), X, Y, wx, wy);
    const TTxtLblAttachMode m = lab.AttachToData();
    // Stores each coordinate in the unit the label is attached in, the reverse of anchorOf. Mixing
    // the two would make the label jump at the next paint.
    lab.SetPosX((m == tlamXOnly || m == tlamBoth) ? wx : X);
    lab.SetPosY((m == tlamYOnly || m == tlamBoth) ? wy : Y);
    Repaint();
    if (OnTextLabelMove) OnTextLabelMove(this, &lab);
}

// Stores the point in world coordinates, so that the trace follows later zooming, and draws only
// the newest segment at once. DrawMouseTrace repeats the whole trace at the next paint.
void TCustomDIzure::AddTracePoint(Integer X, Integer Y)
{
    ClampToDataArea(X, Y);
    // The trace holds at most 5000 points, and further ones are dropped. The storage is brought to
    // its full length with the first point, so it does not grow during a drag.
    if (FNumMTrace >= 5000) return;
    if (FMTrace.Length() < 5000) FMTrace.SetLength(5000);
    TColoredPoint p;
    M2R(FActiveLayer, X, Y, p.X, p.Y);
    p.Color = FColorMTrace;
    // Bit 2 marks a segment drawn in XOR mode, and bit 1, set by MouseUp, marks the last point of
    // a stroke. No segment is drawn from a point that carries bit 1, so separate strokes stay
    // apart.
    p.Flag = FMTraceInvert ? 2 : 0;
    FMTrace[FNumMTrace] = p;
    ++FNumMTrace;
    if (FNumMTrace == 1 || (FMTrace[FNumMTrace - 2].Flag & 1)) return;
    const TColoredPoint& prev = FMTrace[FNumMTrace - 2];
    Integer px = 0, py = 0;
    R2M(FActiveLayer, prev.X, prev.Y, px, py);
    TCanvas& cv = ControlCanvas();
    cv.Pen().SetMode(FMTraceInvert ? TPenMode::pmXor : TPenMode::pmCopy);
    cv.Pen().SetColor(FColorMTrace);
    cv.Pen().SetStyle(TPenStyle::psSolid);
    cv.MoveTo(px, py);
    cv.LineTo(X, Y);
    cv.Pen().SetMode(TPenMode::pmCopy);
}

void TCustomDIzure::UpdateMouseCursor(Integer X, Integer Y)
{
    if (!InDataArea(X, Y) || FMCurFixed) {
        SetCursor(crDefault);
        return;
    }
    switch (RcMouseAction) {
    case maNone: SetCursor(crCross); break;
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maPanGrid: SetCursor(ChartCursor(1)); break;
    case maZoomWind: SetCursor(ChartCursor(2)); break;
    case maZoomWindPos: SetCursor(ChartCursor(4)); break;
    case maZoomDrag: SetCursor(ChartCursor(3)); break;
    case maRubberBand:
    case maDragCrossH:
    case maDragLabel:
    case maSelectRect: SetCursor(crDefault); break;
    // Modes not listed, such as maDrawMTrace, leave the cursor as it is.
    default: break;
    }
}

void TCustomDIzure::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (FWasDblClk) {
        FWasDblClk = false;
        return;
    }
    LButtonWasDown = false;
    // Read before the flag is cleared, because the history entry below depends on whether a drag
    // really took place.
    const bool wasDragging = FDragStarted;
    FDragStarted = false;
    if (MouseBoxState == msRectDraw) {
        XorFigure(false, MouseBoxX1, MouseBoxY1, MouseBoxX2, MouseBoxY2);
        if (Button == mbRight) {
            MouseBoxState = msNormal;
        } else {
            // Finishing sets the second corner to the clamped release point before the state
            // changes, since the state is what lets the waiting MouseBox go on and read the
            // corners.
            ClampToDataArea(X, Y);
            MouseBoxX2 = X;
            MouseBoxY2 = Y;
            MouseBoxState = msFinished;
        }
    }
    if (RcMouseAction == maDrawMTrace && FNumMTrace > 0) FMTrace[FNumMTrace - 1].Flag |= 1;
    if (IsWindowMode(RcMouseAction) && FZoomState == zsDrawWin) FinishWindow(Button);
    // One history entry for the whole drag and not one for each move. A click without a drag adds
    // none.
    if ((IsPanMode(RcMouseAction) || RcMouseAction == maZoomDrag) && wasDragging) PushZoomHistory();
    inherited::MouseUp(Button, Shift, X, Y);
}

void TCustomDIzure::FinishWindow(TMouseButton Button)
{
    // The window phase ends first, so that handlers and repaints started below no longer see a
    // window being drawn.
    FZoomState = zsNormal;
    const bool line = RcMouseAction == maRubberBand;
    if (Button == mbRight) {
        XorFigure(line, WindAnchorX, WindAnchorY, WindOldCornerX, WindOldCornerY);
        return;
    }
    if (Button != mbLeft || WindOldCornerX == WindAnchorX || WindOldCornerY == WindAnchorY) return;
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    for (Integer L = 1; L <= 16; ++L) {
        if (!FMouseAffLayer[L]) continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Each layer has its own ranges, so the same two screen corners are converted again for
        // every layer that follows the mouse.
        M2R(L, WindAnchorX, WindAnchorY, x1, y1);
        M2R(L, WindOldCornerX, WindOldCornerY, x2, y2);
        if (RcMouseAction == maZoomWindPos || RcMouseAction == maSelectRect) {
            const TScaleProps& px = *FScalePropsX[L];
            const TScaleProps& py = *FScalePropsY[L];
            // Makes the window run in the same direction as the axis, whichever way it was drawn.
            // On an axis from 0 to 10, a drag from 8 to 3 becomes 3 to 8, and on an axis from 10
            // to 0, a drag from 3 to 8 becomes 8 to 3. The other window modes keep the order of
            // the drag.
            if ((x1 > x2) == (px.RangeLow() < px.RangeHigh())) std::swap(x1, x2);
            if ((y1 > y2) == (py.RangeLow() < py.RangeHigh())) std::swap(y1, y2);
        }
        switch (RcMouseAction) {
        case maRubberBand:
            if (OnRubberBand) OnRubberBand(this, L, x1, y1, x2, y2);
            break;
        case maSelectRect:
            if (OnSelectRect) OnSelectRect(this, L, x1, y1, x2, y2);
            break;
        default: ApplyRangeWithJoints(L, true, x1, y1, x2, y2, false); break;
        }
    }
    if (OnZoomPan) OnZoomPan(this);
    FSuppressPaint = saved;
    Repaint();
}

// A double click on a scale switches its mouse action between panning and zooming, and other
// actions are left unchanged. The flag set here makes the next mouse button event return early.
void TCustomDIzure::DblClick()
{
    FWasDblClk = true;
    const Integer hit = DetectScale(LastMouseX, LastMouseY);
    if (hit != 0) {
        TScaleProps& p = hit > 0 ? static_cast<TScaleProps&>(*FScalePropsY[hit]) : *FScalePropsX[-hit];
        if (p.MouseAction() == maPan)
            p.SetMouseAction(maZoom);
        else if (p.MouseAction() == maZoom)
            p.SetMouseAction(maPan);
    }
    inherited::DblClick();
}

// Returns L for the Y axis of layer L, -L for its X axis and 0 for none. Y axes are tested first
// and lower layers before higher ones, and hidden axes are passed over. The band beside the axis
// is 50 pixels for Y and 40 for X, without its edges.
Integer TCustomDIzure::DetectScale(Integer CoordX, Integer CoordY) const
{
    for (Integer L = 1; L <= 16; ++L) {
        const TScalePropsVert& p = *FScalePropsY[L];
        if (!p.Visible() || CoordY <= RcTRim || CoordY >= FHeight - RcBRim) continue;
        const Integer pos = p.ScalePos();
        if (p.ScaleLocation() == slRight) {
            const Integer b = FWidth + pos - RcRRim;
            if (CoordX > b && CoordX < b + 50) return L;
        } else {
            const Integer b = RcLRim - pos;
            if (CoordX > b - 50 && CoordX < b) return L;
        }
    }
    for (Integer L = 1; L <= 16; ++L) {
        const TScalePropsHoriz& p = *FScalePropsX[L];
        if (!p.Visible() || CoordX <= RcLRim || CoordX >= FWidth - RcRRim) continue;
        const Integer pos = p.ScalePos();
        if (p.ScaleLocation() == slBottom) {
            const Integer b = FHeight + pos - RcBRim;
            if (CoordY > b && CoordY < b + 40) return -L;
        } else {
            const Integer b = RcTRim - pos;
            if (CoordY > b - 40 && CoordY < b) return -L;
        }
    }
    return 0;
}

bool TCustomDIzure::MouseBox(double& xLo, double& yLo, double& xHi, double& yHi)
{
    // Waits until MouseDown, MouseMove and MouseUp have taken the state to msFinished or msNormal.
    // Other events of the program run during this wait, so the caller has to expect its own
    // handlers to be entered.
    MouseBoxState = msFirstCorner;
    while (MouseBoxState != msFinished && MouseBoxState != msNormal) Application->ProcessMessages();
    const bool finished = MouseBoxState == msFinished;
    MouseBoxState = msNormal;
    // When the box was cancelled, the four results are left as the caller passed them.
    if (!finished) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    M2R(FActiveLayer, MouseBoxX1, MouseBoxY1, x1, y1);
    M2R(FActiveLayer, MouseBoxX2, MouseBoxY2, x2, y2);
    // The results are sorted by value and not by axis direction, so xLo <= xHi holds on a reversed
    // axis as well.
    xLo = Min(x1, x2);
    xHi = Max(x1, x2);
    yLo = Min(y1, y2);
    yHi = Max(y1, y2);
    return true;
}

// Also takes away the rubber bands still on the control, so that no stray XOR figure stays.
void TCustomDIzure::MouseBoxAbort()
{
    if (MouseBoxState == msRectDraw) XorFigure(false, MouseBoxX1, MouseBoxY1, MouseBoxX2, MouseBoxY2);
    if (FZoomState == zsDrawWin)
        XorFigure(RcMouseAction == maRubberBand, WindAnchorX, WindAnchorY, WindOldCornerX, WindOldCornerY);
    // This also ends a waiting MouseBox loop, which then returns false. The figures are drawn
    // again before the states are reset, because the states tell which of them are on the control.
    MouseBoxState = msNormal;
    FZoomState = zsNormal;
}
