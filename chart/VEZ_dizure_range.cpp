// Ranges of the chart's layers: applying, joining, equalising and fitting them to the
// data, the zoom confinement and the standard layouts.
#include <cmath>

#include "chart/VEZ_dizure.h"

namespace {

// Sets the visible range of the 16 layers. Requests from SetRange and the fitting methods end in
// ApplyLayerRange, which checks an axis range, stores it in the layer's scale properties, syncs
// the scale and recomputes the transforms. ApplyRangeWithJoints wraps it so that layers joined to
// the changed one follow. Fitting first collects the extent of a layer's items, then widens flat
// results and adds margins before applying. SetStandardLayout is separate: it copies a table row
// of margins, caption and axis settings into the chart. Tiny is the smallest end a logarithmic
// axis accepts.
constexpr double Tiny = 1e-100;

}  // namespace

void TCustomDIzure::ApplyLayerRange(Integer layer, bool PushHistory, Extended xLo, Extended yLo, Extended xHi,
                                    Extended yHi, bool Confine)
{
    const auto& box = FZoomRange;   // xLo, yLo, xHi, yHi
    // A zoom box of four zeros means no confinement.
    if (Confine && (box[0] != 0 || box[1] != 0 || box[2] != 0 || box[3] != 0)) {
        const Extended dX = xHi - xLo, dY = yHi - yLo;
        const TMouseActMode m = RcMouseAction;
        // Panning must keep the width of the view, so the opposite end moves along with a clipped
        // one; in other modes the clipped end moves alone. With a box of 0 to 10 and a request of
        // -2 to 3, panning gives 0 to 5 and zooming 0 to 3.
        const bool keepX = m == maPan || m == maPanHoriz || m == maPanGrid;
        const bool keepY = m == maPan || m == maPanVert || m == maPanGrid;
        auto confine = [](Extended& lo, Extended& hi, Extended boxLo, Extended boxHi, Extended width, bool keep) {
            if (lo < boxLo) { lo = boxLo; if (keep) hi = lo + width; }
            if (lo > boxHi) { lo = boxHi; if (keep) hi = lo + width; }
            if (hi < boxLo) { hi = boxLo; if (keep) lo = hi - width; }
            if (hi > boxHi) { hi = boxHi; if (keep) lo = hi - width; }
        };
        confine(xLo, xHi, box[0], box[2], dX, keepX);
        confine(yLo, yHi, box[1], box[3], dY, keepY);
    }
    bool changed = false;
    // An axis keeps its range where the range asked for is narrower than its narrowest width, or has
    // an end beyond the doubles (a zoom or a margin carrying it there).
    auto apply = [&changed](TScaleProps& p, Extended lo, Extended hi) {
        // The factor 0.99 leaves room for rounding, so a width right at the minimum still passes:
        // with a minimum of 1, a width of 0.995 is taken and 0.98 refused. The absolute value lets
        // a reversed range through as well.
        if (0.99 * p.FMinRngDiff > std::fabs(static_cast<double>(lo - hi))) return;
        if (!std::isfinite(static_cast<double>(lo)) || !std::isfinite(static_cast<double>(hi))) return;
        if (p.FLogAx) {
            // On a logarithmic axis each end is taken by itself: zero, a negative or a value below
            // 1e-100 leaves the old end in place while the other may still change.
            if (lo >= Tiny) { p.FRangeLow = static_cast<double>(lo); changed = true; }
            if (hi >= Tiny) { p.FRangeHigh = static_cast<double>(hi); changed = true; }
        } else {
            p.FRangeHigh = static_cast<double>(hi);
            p.FRangeLow = static_cast<double>(lo);
            changed = true;
        }
    };
    apply(*FScalePropsX[layer], xLo, xHi);
    apply(*FScalePropsY[layer], yLo, yHi);
    SyncScaleWithProps(layer);
    // History grows only if an end was written. It is pushed once the new range is stored, whereas
    // the transforms are recomputed even when both axes refused the request.
    if (PushHistory && changed) PushZoomHistory();
    CalcLayerTransforms();
}

// Applies a range to one layer and then carries it to the layers whose x or y axis that layer
// controls. A layer that controls its own axis is reported as its own controller.
void TCustomDIzure::ApplyRangeWithJoints(Integer layer, bool PushHistory, Extended xLo, Extended yLo, Extended xHi,
                                         Extended yHi, bool Confine)
{
    const bool saved = FSuppressPaint;
    FSuppressPaint = true;
    const TJointLayers& j = *FJointLayers;
    // An axis controlled by another layer cannot be set from here, so the requested limits give
    // way to its present ones.
    if (j.XControlledBy(layer) != layer) {
        xLo = FScalePropsX[layer]->RangeLow();
        xHi = FScalePropsX[layer]->RangeHigh();
    }
    if (j.YControlledBy(layer) != layer) {
        yLo = FScalePropsY[layer]->RangeLow();
        yHi = FScalePropsY[layer]->RangeHigh();
    }
    ApplyLayerRange(layer, PushHistory, xLo, yLo, xHi, yHi, Confine);
    for (Integer i = 1; i <= 16; ++i) {
        if (i == layer || (j.XControlledBy(i) != layer && j.YControlledBy(i) != layer)) continue;
        // The controllers' ranges are read back after the call above, because it may have clipped
        // or refused the request. If layer 2 shares only x with layer 1, it gets x from layer 1
        // and y from its own y controller.
        const TScaleProps& mx = *FScalePropsX[j.XControlledBy(i)];
        const TScaleProps& my = *FScalePropsY[j.YControlledBy(i)];
        ApplyLayerRange(i, true, mx.RangeLow(), my.RangeLow(), mx.RangeHigh(), my.RangeHigh(), false);
    }
    // Restored through the setter, not by assigning the field as on entry.
    SetSuppressPaint(saved);
}

// Layer 0 sets all 16 layers; any other number outside 1 to 16 does nothing.
void TCustomDIzure::SetRange(Integer Layer, Extended xLo, Extended yLo, Extended xHi, Extended yHi)
{
    const Integer first = Layer == 0 ? 1 : Layer, last = Layer == 0 ? 16 : Layer;
    if (first < 1 || last > 16) return;
    for (Integer L = first; L <= last; ++L) {
        // Each layer starts again from the requested limits, since the widening below depends on
        // that layer's own scale.
        Extended x0 = xLo, x1 = xHi, y0 = yLo, y1 = yHi;
        const TScaleProps& px = *FScalePropsX[L];
        const TScaleProps& py = *FScalePropsY[L];
        // Equal ends would make an empty range. A linear axis with MinRange 2 turns 5 to 5 into 4
        // to 6; a logarithmic one turns 10 to 10 into about 9.09 to 11, spreading by a factor so
        // the ends stay positive.
        if (x0 == x1) {
            if (px.Logarithmic()) { x0 /= 1.1; x1 *= 1.1; }
            else { x0 -= px.MinRange() / 2; x1 += px.MinRange() / 2; }
        }
        if (y0 == y1) {
            if (py.Logarithmic()) { y0 /= 1.1; y1 *= 1.1; }
            else { y0 -= py.MinRange() / 2; y1 += py.MinRange() / 2; }
        }
        // The x range wins and y is recomputed around its requested midpoint. The inner yLo and
        // yHi hide the parameters, so the caller's limits stay intact for the next layer. If no y
        // range can be found, the layer is skipped and the others still get theirs.
        if (FIsometric) {
            double yLo, yHi;
            if (!IsometricYRange(static_cast<double>((y1 + y0) / 2), static_cast<double>(x0), static_cast<double>(x1), yLo,
                                 yHi))
                continue;
            y0 = yLo;
            y1 = yHi;
        }
        ApplyRangeWithJoints(L, true, x0, y0, x1, y1, false);
    }
    if (!Loading()) RepaintRule();
}

namespace {

// The union of the ranges of the given layers along one axis.
template <class Get>
void Union(const std::vector<Integer>& layers, Get get, double& lo, double& hi)
{
    // The flag makes the first layer overwrite whatever lo and hi held, so the callers' starting
    // zeros never enter the result. Ranges 5 to 8 and 3 to 6 give 3 to 8.
    bool first = true;
    for (Integer L : layers) {
        const TScaleProps& p = get(L);
        if (first || p.RangeLow() < lo) lo = p.RangeLow();
        if (first || p.RangeHigh() > hi) hi = p.RangeHigh();
        first = false;
    }
}

}  // namespace

// Gives the layers one common range that covers all of theirs. The numbers must lie in 1 to 16, as
// they index the scale properties before SetRange tests them.
void TCustomDIzure::SetEqualRange(const std::vector<Integer>& layers)
{
    if (layers.empty()) return;
    std::vector<Integer> sorted = layers;
    std::sort(sorted.begin(), sorted.end());
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    // Both unions must be complete before the first SetRange, which overwrites the ranges they are
    // built from.
    Union(sorted, [this](Integer L) -> const TScaleProps& { return *FScalePropsX[L]; }, xlo, xhi);
    Union(sorted, [this](Integer L) -> const TScaleProps& { return *FScalePropsY[L]; }, ylo, yhi);
    const bool saved = FAutoRedraw;
    FAutoRedraw = false;
    for (Integer L : sorted) SetRange(L, xlo, ylo, xhi, yhi);
    FAutoRedraw = saved;
}

// The y limits passed are each layer's present ones, so y stays put unless FIsometric makes
// SetRange derive it from the new x range.
void TCustomDIzure::SetEqualRangeXOnly(const std::vector<Integer>& layers)
{
    if (layers.empty()) return;
    std::vector<Integer> sorted = layers;
    std::sort(sorted.begin(), sorted.end());
    double xlo = 0, xhi = 0;
    Union(sorted, [this](Integer L) -> const TScaleProps& { return *FScalePropsX[L]; }, xlo, xhi);
    const bool saved = FAutoRedraw;
    FAutoRedraw = false;
    for (Integer L : sorted) SetRange(L, xlo, FScalePropsY[L]->RangeLow(), xhi, FScalePropsY[L]->RangeHigh());
    FAutoRedraw = saved;
}

void TCustomDIzure::SetEqualRangeYOnly(const std::vector<Integer>& layers)
{
    if (layers.empty()) return;
    std::vector<Integer> sorted = layers;
    std::sort(sorted.begin(), sorted.end());
    double ylo = 0, yhi = 0;
    Union(sorted, [this](Integer L) -> const TScaleProps& { return *FScalePropsY[L]; }, ylo, yhi);
    const bool saved = FAutoRedraw;
    FAutoRedraw = false;
    for (Integer L : sorted) SetRange(L, FScalePropsX[L]->RangeLow(), ylo, FScalePropsX[L]->RangeHigh(), yhi);
    FAutoRedraw = saved;
}

// Only stores the box; the current view is not clipped. It takes effect in later ApplyLayerRange
// calls that ask for confinement, and four zeros lift it.
void TCustomDIzure::ConfineZoomRange(double xLo, double yLo, double xHi, double yHi)
{
    FZoomRange = {xLo, yLo, xHi, yHi};
}

namespace {

void WidenBy(double& lo, double& hi, double lower, double upper)
{
    lo = std::min(lo, lower);
    hi = std::max(hi, upper);
}

// Margin is a percentage of the width added at both ends: 0 to 10 with 10 becomes -1 to 11. On a
// logarithmic axis it is a share of the ratio: 1 to 100 with 50 has ratio 100 and factor 10,
// giving 0.1 to 1000. A lo of 0 or less gives no usable ratio, so hi stands in for it.
void ApplyMargin(bool logarithmic, double Margin, double& lo, double& hi)
{
    if (logarithmic) {
        const double r = lo > 0 ? hi / lo : hi;
        const double f = std::pow(r, Margin / 100);
        lo /= f;
        hi *= f;
    } else {
        const double d = Margin / 100 * (hi - lo);
        lo -= d;
        hi += d;
    }
}

// MinRange is a percentage of the midpoint. For 99 to 101 and MinRange 10, t is 10 and the width 2
// is less, so the range becomes 89 to 111. A MinRange of 0 never widens, which AutoRange relies on
// when it asks for the bare extent.
void ApplyMinRange(double MinRange, double& lo, double& hi)
{
    const double t = MinRange * (hi + lo) / 2 / 100;
    if (std::fabs(hi - lo) < t) {
        lo -= t;
        hi += t;
    }
}

}  // namespace

// Returns four zeros if the layer has no usable points. Callers then see equal ends and widen them
// to -1 to 1.
void TCustomDIzure::FindLayerExtent(Integer layer, double Margin, double MinRange, double& minX, double& minY,
                                    double& maxX, double& maxY) const
{
    minX = minY = 1.7e308;
    maxX = maxY = -1.7e308;
    bool found = false;
    for (Integer i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[i];
        if (it.Layer != layer) continue;
        found = true;
        if (it.ItemKind == tkMoveRelPix || it.ItemKind == tkLineRelPix) continue;
        WidenBy(minX, maxX, it.x, it.x);
        WidenBy(minY, maxY, it.y, it.y);
        switch (it.ItemKind) {
            // The second point of these kinds is a position in its own right and widens the extent
            // like the first.
            case tkLine: case tkRect: case tkRectFrame: case tk3DBar: case tkArrow: case tkDoubleArrow:
            case tkLineOffs:
                WidenBy(minX, maxX, it.x2, it.x2);
                WidenBy(minY, maxY, it.y2, it.y2);
                break;
            // Here x2 and y2 are half-axes, so the extent is the box around the centre. For an arc
            // this is the box of the whole ellipse, whatever part is drawn.
            case tkEllipse: case tkArc:
                WidenBy(minX, maxX, it.x - it.x2, it.x + it.x2);
                WidenBy(minY, maxY, it.y - it.y2, it.y + it.y2);
                break;
            case tkMarkEBar:
                // Error bars reach |x2| towards the low side and |y2| towards the high side, along
                // x or y depending on Param1.
                if (it.Param1 == orHoriz) WidenBy(minX, maxX, it.x - std::fabs(it.x2), it.x + std::fabs(it.y2));
                else WidenBy(minY, maxY, it.y - std::fabs(it.x2), it.y + std::fabs(it.y2));
                break;
            default: break;
        }
    }
    // The second test catches a layer holding nothing but relative pixel items, which set found
    // but leave the limits at their inverted starting values.
    if (!found || minX > maxX) {
        minX = minY = maxX = maxY = 0;
        return;
    }
    ApplyMargin(FScalePropsX[layer]->Logarithmic(), Margin, minX, maxX);
    ApplyMargin(FScalePropsY[layer]->Logarithmic(), Margin, minY, maxY);
    ApplyMinRange(MinRange, minX, maxX);
    ApplyMinRange(MinRange, minY, maxY);
}

void TCustomDIzure::FitLayer(Integer L, double Margin, double MinRange, bool xAxis, bool yAxis)
{
    double minX, minY, maxX, maxY;
    FindLayerExtent(L, Margin, MinRange, minX, minY, maxX, maxY);
    // A single point has no width for a margin to act on, so it gets one unit on both sides.
    if (minX == maxX) { minX -= 1; maxX += 1; }
    if (minY == maxY) { minY -= 1; maxY += 1; }
    const TScaleProps& px = *FScalePropsX[L];
    const TScaleProps& py = *FScalePropsY[L];
    // An axis not being fitted goes back to its present range, overriding whatever the data gave.
    if (!xAxis) { minX = px.RangeLow(); maxX = px.RangeHigh(); }
    if (!yAxis) { minY = py.RangeLow(); maxY = py.RangeHigh(); }
    // The equal-scale rule is applied only when both axes are fitted. y is recomputed around the
    // middle of the data; if that fails the layer keeps its old range.
    if (FIsometric && xAxis && yAxis && !IsometricYRange((maxY + minY) / 2, minX, maxX, minY, maxY)) return;
    ApplyRangeWithJoints(L, true, minX, minY, maxX, maxY, false);
}

namespace {

struct TExtent {
    double MinX, MinY, MaxX, MaxY;
};

}  // namespace

// Layer 0 fits all layers, 1 to 16 fits one, and other numbers do nothing. A single layer goes
// through FitLayer, which records history and ignores the zoom box; fitting all records none and
// respects it.
void TCustomDIzure::AutoRange(Integer Layer, double Margin, double MinRange)
{
    if (Layer >= 1 && Layer <= 16) {
        FitLayer(Layer, Margin, MinRange, true, true);
        RepaintRule();
        return;
    }
    if (Layer != 0) return;
    // All extents are gathered before any is applied, because a joined layer takes that of its
    // controller, which may have a higher number. Element 0 is unused so that layer numbers index
    // directly.
    std::array<TExtent, 17> ext{};
    for (Integer L = 1; L <= 16; ++L) {
        TExtent& e = ext[L];
        // The bare extent is asked for so that flat ones can be widened before the margin is
        // added: data all at 5 becomes 4 to 6 and, with Margin 10, 3.8 to 6.2. A Margin of 0 skips
        // the minimum range as well.
        FindLayerExtent(L, 0, 0, e.MinX, e.MinY, e.MaxX, e.MaxY);
        if (e.MinX == e.MaxX) { e.MinX -= 1; e.MaxX += 1; }
        if (e.MinY == e.MaxY) { e.MinY -= 1; e.MaxY += 1; }
        if (Margin > 0) {
            ApplyMargin(FScalePropsX[L]->Logarithmic(), Margin, e.MinX, e.MaxX);
            ApplyMargin(FScalePropsY[L]->Logarithmic(), Margin, e.MinY, e.MaxY);
            ApplyMinRange(MinRange, e.MinX, e.MaxX);
            ApplyMinRange(MinRange, e.MinY, e.MaxY);
        }
    }
    const TJointLayers& j = *FJointLayers;
    for (Integer L = 1; L <= 16; ++L) {
        // A joined layer is fitted to its controller's items alone, not to its own, and x and y
        // may have different controllers.
        const TExtent& ex = ext[j.XControlledBy(L)];
        const TExtent& ey = ext[j.YControlledBy(L)];
        ApplyLayerRange(L, false, ex.MinX, ey.MinY, ex.MaxX, ey.MaxY, true);
    }
    RepaintRule();
}

// Fits x and hands back the present y limits. The branch for all layers switches FIsometric off
// only while it works, while the single-layer branch leaves it off.
void TCustomDIzure::AutoRangeXOnly(Integer Layer, double Margin, double MinRange)
{
    if (Layer >= 1 && Layer <= 16) {
        FIsometric = false;
        FitLayer(Layer, Margin, MinRange, true, false);
        RepaintRule();
        return;
    }
    if (Layer != 0) return;
    const bool iso = FIsometric;
    FIsometric = false;
    for (Integer L = 1; L <= 16; ++L) {
        double minX, minY, maxX, maxY;
        FindLayerExtent(FJointLayers->XControlledBy(L), 0, 0, minX, minY, maxX, maxY);
        if (minX == maxX) { minX -= 1; maxX += 1; }
        if (Margin > 0) {
            ApplyMargin(FScalePropsX[L]->Logarithmic(), Margin, minX, maxX);
            ApplyMinRange(MinRange, minX, maxX);
        }
        // Confinement applies to both axes, so y can still be clipped to the zoom box although it
        // is passed unchanged.
        ApplyLayerRange(L, false, minX, FScalePropsY[L]->RangeLow(), maxX, FScalePropsY[L]->RangeHigh(), true);
    }
    FIsometric = iso;
    RepaintRule();
}

// The counterpart of AutoRangeXOnly with the axes exchanged; the extent comes from the y
// controller, while the logarithmic setting is read from the layer itself.
void TCustomDIzure::AutoRangeYOnly(Integer Layer, double Margin, double MinRange)
{
    if (Layer >= 1 && Layer <= 16) {
        FIsometric = false;
        FitLayer(Layer, Margin, MinRange, false, true);
        RepaintRule();
        return;
    }
    if (Layer != 0) return;
    const bool iso = FIsometric;
    FIsometric = false;
    for (Integer L = 1; L <= 16; ++L) {
        double minX, minY, maxX, maxY;
        FindLayerExtent(FJointLayers->YControlledBy(L), 0, 0, minX, minY, maxX, maxY);
        if (minY == maxY) { minY -= 1; maxY += 1; }
        if (Margin > 0) {
            ApplyMargin(FScalePropsY[L]->Logarithmic(), Margin, minY, maxY);
            ApplyMinRange(MinRange, minY, maxY);
        }
        ApplyLayerRange(L, false, FScalePropsX[L]->RangeLow(), minY, FScalePropsX[L]->RangeHigh(), maxY, true);
    }
    FIsometric = iso;
    RepaintRule();
}

// ---------------------------------------------------------------- standard layouts

namespace {

struct TAxisLayout {
    bool Visible;
    // Held as int because x and y axes use different enums; SetStandardLayout casts it back, so an
    // X entry must hold a horizontal-scale location and a Y entry a vertical one.
    int Location;   // TScaleLocationHoriz or TScaleLocationVert
    Integer ScalePos, CaptionX, CaptionY;
    TAlignment Alignment;
    TScaleUnitAnchor Anchor;
};

struct TChartLayout {
    Integer Left, Right, Top, Bottom, CaptionX, CaptionY;
    TAlignment Alignment;
    TCaptionAnchorHoriz AnchorH;
    TCaptionAnchorVert AnchorV;
    // Entry n - 1 belongs to layer n, for layers 1 to 4.
    TAxisLayout X[4], Y[4];
};

constexpr TAxisLayout HiddenX{false, slBottom, 0, 10, 100, taCenter, uaSclCenter};
constexpr TAxisLayout HiddenY{false, slLeft, 0, 10, 100, taRightJustify, uaSclTopLft};
constexpr TAxisLayout X1{true, slBottom, 0, 0, 22, taCenter, uaSclCenter};
// Several y axes on the left are staggered by 50 through pos, and the left margin in the table
// grows in step: 100 for two axes, 150 for three, 200 for four.
constexpr TAxisLayout YLeft(Integer pos) { return {true, slLeft, pos, 0, -23, taRightJustify, uaSclTopLft}; }

// Rows are picked by the numeric value of TrcLayout, so their order must follow that enum; a new
// layout needs its row at the matching position.
const TChartLayout Layouts[] = {
    {50, 20, 20, 40, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {X1, HiddenX, HiddenX, HiddenX},
     {{true, slLeft, 0, 0, -16, taLeftJustify, uaSclTopLft}, HiddenY, HiddenY, HiddenY}},
    {100, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {X1, HiddenX, HiddenX, HiddenX}, {YLeft(0), YLeft(50), HiddenY, HiddenY}},
    {150, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {X1, HiddenX, HiddenX, HiddenX}, {YLeft(0), YLeft(50), YLeft(100), HiddenY}},
    {200, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {X1, HiddenX, HiddenX, HiddenX}, {YLeft(0), YLeft(50), YLeft(100), YLeft(150)}},
    {50, 50, 24, 40, 0, -20, taCenter, cahChartCenter, cavChartTop,
     {X1, HiddenX, HiddenX, HiddenX},
     {YLeft(0), {true, slRight, 0, 0, -23, taLeftJustify, uaSclTopLft}, HiddenY, HiddenY}},
    {100, 20, 24, 70, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {{true, slBottom, 0, -20, 7, taRightJustify, uaSclTopLft}, {true, slBottom, 30, -20, 7, taRightJustify, uaSclTopLft},
      HiddenX, HiddenX},
     {YLeft(0), YLeft(50), HiddenY, HiddenY}},
    {50, 50, 64, 40, 0, -60, taCenter, cahChartCenter, cavChartTop,
     {{true, slBottom, 0, 0, 20, taCenter, uaSclCenter}, {true, slTop, 0, 0, -40, taCenter, uaSclCenter}, HiddenX,
      HiddenX},
     {{true, slLeft, 0, 0, -40, taRightJustify, uaSclTopLft}, {true, slRight, 0, 0, -40, taLeftJustify, uaSclTopLft},
      {false, slLeft, 0, 0, -23, taRightJustify, uaSclTopLft}, {false, slLeft, 0, 0, -23, taRightJustify, uaSclTopLft}}},
};

// The scale location is not set here, since its setter takes a different type on x and y axes; the
// caller does that first.
void ApplyAxisLayout(TScaleProps& p, const TAxisLayout& a)
{
    p.SetCaptionPosX(a.CaptionX);
    p.SetCaptionPosY(a.CaptionY);
    p.SetCaptionAlignment(a.Alignment);
    p.SetCaptionAnchor(a.Anchor);
    p.SetScalePos(a.ScalePos);
    p.SetVisible(a.Visible);
}

}  // namespace

void TCustomDIzure::SetStandardLayout(TrcLayout value)
{
    const bool saved = FSuppressPaint;
    // Holds back painting while many properties change one after another; SetSuppressPaint
    // restores the earlier state at the end.
    FSuppressPaint = true;
    const TChartLayout& l = Layouts[value];
    SetMarginLeft(l.Left);
    SetMarginRight(l.Right);
    SetMarginTop(l.Top);
    SetMarginBottom(l.Bottom);
    FCaptionPosX = l.CaptionX;
    FCaptionPosY = l.CaptionY;
    FCaptionAlignment = l.Alignment;
    FCaptionAnchorHoriz = l.AnchorH;
    FCaptionAnchorVert = l.AnchorV;
    for (Integer n = 1; n <= 4; ++n) {
        FScalePropsX[n]->SetScaleLocation(static_cast<TScaleLocationHoriz>(l.X[n - 1].Location));
        ApplyAxisLayout(*FScalePropsX[n], l.X[n - 1]);
        FScalePropsY[n]->SetScaleLocation(static_cast<TScaleLocationVert>(l.Y[n - 1].Location));
        ApplyAxisLayout(*FScalePropsY[n], l.Y[n - 1]);
    }
    // The table covers four layers, so the axes of the others are hidden. Otherwise scales shown
    // before the switch would remain in the new layout.
    for (Integer n = 5; n <= 16; ++n) {
        FScalePropsX[n]->SetVisible(false);
        FScalePropsY[n]->SetVisible(false);
    }
    // Runs for all 16 layers after their properties are complete, so that each scale picks up its
    // final settings, including those just hidden.
    for (Integer n = 1; n <= 16; ++n) SyncScaleWithProps(n);
    FStdLayout = value;
    SetSuppressPaint(saved);
}
