// The dam drawing of the document window: the scenic picture (water, silt, ice and foundation
// shapes over a sky, the dam's concrete cut out of a textured bitmap, with joints, cracks, the
// drain and gallery, forces, masses, cables and the seismic symbol) and the technical drawing
// (the outline and the joints in the chart).  An item whose position cannot be computed (a zero
// divisor from the model) is left out rather than drawn at an infinite pixel.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Childwin.h"
#include "app/Main.h"
#include "platform/rtl/SysFormat.h"

namespace {

// v to the nearest integer, halves to the even neighbour.
Integer N(long double v) { return static_cast<Integer>(std::nearbyint(v)); }

// NaN and infinities fail the first test. The 1e9 bound also rejects finite values far outside a
// window, and it stays below the limit of a 32-bit integer, so a value that passes can go through
// N.
bool Finite(long double v) { return std::isfinite(v) && std::fabs(v) < 1e9; }

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red and 0x000080 a
// dark red. Lime is the key colour of the dam bitmap: what is painted with it turns transparent.
constexpr TColor Lime = 0x00FF00;
constexpr TColor Red = 0x0000FF;
constexpr TColor Maroon = 0x000080;

void SetPen(TCanvas& canvas, TColor color, Integer width)
{
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(width);
}

void Line(TCanvas& canvas, TPoint from, TPoint to)
{
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

// Pixels per pixel of the window surface the control is painted on (2 on a dense screen).
Integer SurfaceRatio(const TControl* control)
{
    // The walk starts at the parent, not at the control itself, and stops at the nearest ancestor
    // that has a surface.
    for (const TWinControl* w = control->Parent(); w; w = w->Parent())
        if (w->Surface()) return w->Surface()->PixelRatio();
    // With no surface among the ancestors, the window system's own ratio is used.
    return WindowSystem().PixelRatio();
}

}  // namespace

// The section sits in the middle 70 % of the window: 15 % of margin, then the centring offset xc,
// then the scaled distance from x0. With W = 1000, xc = 0, x0 = 0 and dpl = 10, x = 5 gives 150 +
// 0 + 50 = 200. DrawScenic must have set W, x0, dpl and xc first.
Integer TMDIChild::PixelX(double x) const { return N(0.15L * W) + xc + N((x - x0) * dpl); }

// Rows grow downwards while elevations grow upwards, so the scaled height is subtracted from the
// 85 % line. With H = 1000, yc = 0 and dpl = 10, a point 10 above Elev0 lands on row 850 - 100 =
// 750.
Integer TMDIChild::PixelY(double elevation) const { return N(0.85L * H) - N((elevation - Elev0) * dpl) - yc; }

void TMDIChild::DrawonImage()
{
    // The scenic branch runs without geometry too, because DrawScenic then has controls to hide.
    // The technical branch needs the geometry and is skipped without it.
    if (Param.DrawMode == dmLandScape)
        DrawScenic();
    else if (Param.Donnees.Contains(daGeometry))
        DrawTechnical();
    // The drawing writes joint ends into Param: the current model follows while this is active.
    if (MainForm && MainForm->ActiveDocument() == this) MakeCurrent();
}

// Works in a fixed order: hide the old shapes, compute the frame, place the shape controls, paint
// the dam bitmap, then show what applies. The shapes show through the transparent parts of the
// bitmap, so both must use the same PixelX and PixelY frame.
void TMDIChild::DrawScenic()
{
    const TDataSet& d = Param.Donnees;
    const TDimension& dim = Param.Dim;
    const TReservoir& r = Param.Reservoir;
    CADDraw->SetVisible(false);
    CADDraw->SetEnabled(false);
    // The water, silt and ice shapes start hidden, so one that no longer applies does not survive
    // from the previous drawing. The end of the method shows those that do.
    for (TManyShape* s : {ShapeReservoirUpNormal, ShapeReservoirUpFlood, ShapeReservoirDownNormal,
                          ShapeReservoirDownFlood, ShapeSediments, ShapeIce})
        s->SetVisible(false);
    if (!d.Contains(daGeometry)) {
        for (TControl* c : std::initializer_list<TControl*>{ImageSky, ShapeFoundation1, ShapeFoundation2,
                                                           ShapeFoundation3, DamImage})
            c->SetVisible(false);
        for (TLabel* l : {LabelNormalUp, LabelFloodUp, LabelNormalDown, LabelFloodDown}) l->SetVisible(false);
        return;
    }

    W = ClientWidth();
    H = ClientHeight();
    ImageSky->SetStretch(true);
    ImageSky->SetBounds(DamImage->Left(), DamImage->Top(), W, ImageSky->Height());

    // The dam is drawn at the pixels of the screen; on a dense screen each pixel of the concrete
    // texture, a picture of one pixel per pixel, covers 2 x 2 of them.
    TBitmap dam;
    dam.SetPixelRatio(SurfaceRatio(DamImage));
    dam.SetSize(W, H);
    // Fixed mode makes the colour given here the transparent one, instead of a colour picked from
    // the bitmap's own pixels. It must match the lime of the polygons that cut out the dam.
    dam.SetTransparentColor(Lime);
    dam.SetTransparentMode(TTransparentMode::tmFixed);
    dam.SetTransparent(true);
    TBitmap texture;
    texture.LoadFromFile(TMainForm::ProgramDir + "images/Concrete.bmp");
    TCanvas& c = dam.Canvas();
    // A texture without width or height would leave the loop steps at zero and the tiling would
    // never end.
    if (texture.Width() > 0 && texture.Height() > 0)
        for (Integer y = 0; y < H; y += texture.Height())
            for (Integer x = 0; x < W; x += texture.Width()) c.Draw(x, y, texture);

    // Frame and scale.
    Elev0 = std::min(dim.Elev.A, dim.Elev.B);
    // The heel is at x = 0. A negative L2 puts the crest's upstream edge left of it, and the frame
    // then starts there.
    x0 = std::min(dim.L2, 0.0);
    // DimMax grows to the highest item above Elev0, so that water and masses above the crest still
    // fit. With a base at 0, a crest at 100, flood water at 103 and a mass at 110, it goes from
    // 100 to 103 to 110.
    DimMax = dim.Elev.G - Elev0;
    if (r.NormalUp > dim.Elev.G) DimMax = r.NormalUp - Elev0;
    if (d.Contains(daResFlood) && r.FloodUp > DimMax + Elev0) DimMax = r.FloodUp - Elev0;
    for (Integer i = 0; i < Param.Masses.count && i < Param.Masses.Elem.Length(); ++i)
        if (Param.Masses.Elem[i].Elev > DimMax + Elev0) DimMax = Param.Masses.Elem[i].Elev - Elev0;
    // dpl is the pixels per model unit, one scale for both directions so the section keeps its
    // proportions; the smaller candidate wins. With W = 1000, H = 500, a height of 50 and a width
    // of 140, the candidates are 350 / 50 = 7 and 700 / 140 = 5, so dpl is 5.
    dpl = static_cast<double>(0.7L * H / DimMax);
    const double widthScale = static_cast<double>(0.7L * W / (dim.L1 - x0));
    if (widthScale < dpl) dpl = widthScale;
    // When just one extent is zero, its infinite scale loses to the finite one above. What stops
    // here is a dpl that is infinite, NaN, zero or negative, before any coordinate is computed
    // from it.
    if (!Finite(dpl) || dpl <= 0) {
        // No extent to scale: the section has no height or no width.
        DamImage->SetVisible(false);
        return;
    }
    // Half of what the scaled section leaves free in the 70 % box goes to either side. In the
    // example of dpl = 5, the width fills its 700 pixels and xc is 0, while the height takes 250
    // of 350 and yc is 50.
    xc = N(0.7L * W - (dim.L1 - x0) * dpl) / 2;
    yc = N(0.7L * H - dpl * DimMax) / 2;
    auto P = [&](double x, double e) { return TPoint{PixelX(x), PixelY(e)}; };
    // The corners run from the heel P1 along the base to the toe P2, up the downstream face to the
    // crest at P5, across to P6 and down the upstream face to P8. Upstream is on the left. The
    // cut-out polygons and the outline rely on this order.
    const TPoint P1 = P(0, dim.Elev.A), P2 = P(dim.L1, dim.Elev.B), P3 = P(dim.L1, dim.Elev.D),
                 P4 = P(dim.L2 + dim.L3, dim.Elev.F), P5 = P(dim.L2 + dim.L4, dim.Elev.G), P6 = P(dim.L2, dim.Elev.G),
                 P7 = P(dim.L2, dim.Elev.E), P8 = P(0, dim.Elev.C);
    const Integer yU = PixelY(dim.Elev.Fup), yD = PixelY(dim.Elev.Fdown);

    // Foundation.
    const Integer foundationTop = PixelY(std::min(dim.Elev.Fup, dim.Elev.Fdown));
    ShapeFoundation1->SetBounds(0, foundationTop, W, H - foundationTop + 1);
    // The first shape fills the full width below the lower ground level. This one adds the block
    // on the higher side: upstream up to the dam's face, or downstream from P4 to the window's
    // edge.
    if (dim.Elev.Fdown <= dim.Elev.Fup)
        ShapeFoundation3->SetBounds(0, yU, std::max(P1.X, P7.X) + 1, H - yU + 1);
    else
        ShapeFoundation3->SetBounds(P4.X, yD, W - P4.X + 1, H - yD + 1);
    // The +1 cancels the one in the foundation's height, so the sky ends where the foundation
    // starts. With both heights at 500 and foundationTop at 375, the foundation is 126 high and
    // the sky 500 - 126 + 1 = 375.
    ImageSky->SetHeight(DamImage->Height() - ShapeFoundation1->Height() + 1);

    // Sloping base.
    if (dim.Elev.B > dim.Elev.A || std::isnan(dim.Elev.A) || std::isnan(dim.Elev.B)) {
        ShapeFoundation2->SetShape(gstTriangleLeft);
        // The doubled height puts the middle of the box at about P1's row. With P1.Y = 380 and
        // P2.Y = 370 the box starts at 370 and is 22 high, so its middle is at 381.
        ShapeFoundation2->SetBounds(P1.X, P2.Y, P2.X - P1.X + 1, 2 * (P1.Y - P2.Y + 1));
    } else if (dim.Elev.B < dim.Elev.A) {
        ShapeFoundation2->SetShape(gstTriangleRight);
        ShapeFoundation2->SetBounds(P1.X, P1.Y, P2.X - P1.X + 1, 2 * (P2.Y - P1.Y + 1));
    } else {
        // The closing block shows these two shapes only when the base elevations differ, so a
        // level base has to settle their visibility here.
        ShapeFoundation1->SetVisible(true);
        ShapeFoundation3->SetVisible(true);
        ShapeFoundation2->SetVisible(false);
    }

    // Water and silt.
    if (d.Contains(daResFlood)) {
        const Integer top = PixelY(r.FloodUp);
        // Both choices come out at P7's column: a negative L2 puts P7 left of P1, otherwise it is
        // level with P1 or to its right.
        const Integer right = x0 < 0 ? std::min(P1.X, P7.X) : std::max(P1.X, P7.X);
        ShapeReservoirUpFlood->SetBounds(0, top, right + 1, yU - top + 1);
        ShapeReservoirUpFlood->SetVisible(true);
        LabelFloodUp->SetLeft(2);
        LabelFloodUp->SetTop(top);
        LabelFloodUp->SetVisible(true);
    } else {
        LabelFloodUp->SetVisible(false);
    }
    if (d.Contains(daResNormal)) {
        const Integer top = PixelY(r.NormalUp);
        // The water reaches the farther of the two columns. Any surplus lies within the dam's
        // outline, where the concrete is opaque.
        ShapeReservoirUpNormal->SetBounds(0, top, std::max(P1.X, P7.X) + 1, yU - top + 1);
        LabelNormalUp->SetLeft(2);
        LabelNormalUp->SetTop(top);
        LabelNormalUp->SetVisible(true);
    } else {
        LabelNormalUp->SetVisible(false);
    }
    auto downstream = [&](bool shown, double level, TManyShape* shape, TLabel* label) {
        if (!shown) {
            label->SetVisible(false);
            return;
        }
        const Integer top = PixelY(level);
        // The shape must be placed before the label, whose position is read back from it. With a
        // shape from 700 that is 301 wide and a label of 60, the label starts at 700 + 301 - 2 -
        // 60 = 939.
        shape->SetBounds(P5.X, top, W - P5.X + 1, yD - top + 1);
        label->SetTop(top);
        label->SetLeft(shape->Left() + shape->Width() - 2 - label->Width());
        label->SetVisible(true);
    };
    downstream(d.Contains(daResFlood) && r.FloodDn > dim.Elev.Fdown, r.FloodDn, ShapeReservoirDownFlood,
               LabelFloodDown);
    downstream(d.Contains(daResNormal) && r.NormalDn > dim.Elev.Fdown, r.NormalDn, ShapeReservoirDownNormal,
               LabelNormalDown);
    if (d.Contains(daSediments)) {
        const Integer top = PixelY(r.Sediment);
        ShapeSediments->SetBounds(0, top, std::max(P1.X, P6.X) + 1, yU - top + 1);
    }
    if (d.Contains(daIce) && d.Contains(daResNormal)) {
        // The drawing changes the model here, not just the screen. The ice hangs down from the
        // normal water level by its thickness at the drawing's scale.
        Param.Charges.Glace = true;
        ShapeIce->SetBounds(0, PixelY(r.NormalUp), std::max(P1.X, P6.X) + 1, N(r.IceThickness * dpl));
    }

    // The dam's body: everything around the outline becomes transparent.
    c.Pen().SetColor(Lime);
    c.Pen().SetWidth(1);
    c.Brush().SetColor(Lime);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    // Four lime polygons clear the areas below the base, upstream, above the crest and downstream.
    // They must come before the joints, outline, forces and cables, or they would wipe out what
    // those draw outside the dam. The lime pen clears the polygon edges too.
    c.Polygon({{0, P1.Y}, P1, P2, {W, P2.Y}, {W, H}, {0, H}});
    c.Polygon({{0, P1.Y}, P1, P8, P7, P6, {0, P6.Y}});
    c.Polygon({{0, P6.Y}, {W, P6.Y}, {W, 0}, {0, 0}});
    c.Polygon({P2, P3, P4, P5, {W, P5.Y}, {W, P2.Y}});

    // Lift joints and their cracks, one pixel inside each face.
    const TJoint& joint = Param.Joint;
    auto inside = [&](double x, double e, Integer shift) {
        return TPoint{N(0.15L * W) + xc + N((x - x0) * dpl + shift), PixelY(e)};
    };
    // A crack is a fraction of the joint's length, measured from its upstream end. For a joint
    // from x = 0 to 80 and from elevation 10 to 14, a value of 0.25 ends the crack at x = 20,
    // elevation 11. Zero draws nothing.
    auto crackUp = [&](Integer j) {
        const double up = Param.Cracks.Up[j];
        if (up == 0) return;
        const double x = joint.x1[j] + (joint.x2[j] - joint.x1[j]) * up;
        const double e = joint.y1[j] + (joint.y2[j] - joint.y1[j]) * up;
        Line(c, inside(joint.x1[j], joint.y1[j], 1), inside(x, e, -1));
    };
    // Index 0 is the base joint and 1 to NJoints are the lift joints, so both arrays need NJoints
    // + 1 entries before they may be read.
    const bool cracksKnown = Param.Cracks.Up.Length() > Param.NJoints && Param.Cracks.Down.Length() > Param.NJoints;
    if (d.Contains(daLiftjoints)) {
        // The ends must be refreshed before the lines below read them; joint refers to the same
        // data in Param and sees the new values.
        ComputeJointEnds(Param);
        SetPen(c, clBlack, 1);
        for (Integer j = 1; j <= Param.NJoints; ++j)
            Line(c, inside(joint.x1[j], joint.y1[j], 1), inside(joint.x2[j], joint.y2[j], -1));
        SetPen(c, Red, 1);
        for (Integer j = 1; cracksKnown && j <= Param.NJoints; ++j) {
            crackUp(j);
            // Only the size of the value sets the length, its sign does not. For a joint from x =
            // 0 to 80, a value of -0.1 gives a crack from 80 back to 72.
            const double down = std::fabs(Param.Cracks.Down[j]);
            if (Param.Cracks.Down[j] == 0) continue;
            const double x = joint.x2[j] - (joint.x2[j] - joint.x1[j]) * down;
            const double e = joint.y2[j] - (joint.y2[j] - joint.y1[j]) * down;
            Line(c, inside(joint.x2[j], joint.y2[j], -1), inside(x, e, -1));
        }
    }

    // Outline, then the base joint's upstream crack.
    SetPen(c, clBlack, 1);
    c.MoveTo(P1.X, P1.Y);
    for (const TPoint& p : {P2, P3, P4, P5, P6, P7, P8, P1}) c.LineTo(p.X, p.Y);
    SetPen(c, Red, 1);
    // Drawn after the outline, since the black base line would otherwise cover it.
    if (cracksKnown && joint.x1.Length() > 0) crackUp(0);

    // Drain and gallery.
    if (d.Contains(daDrain)) {
        const TDrainage& drain = Param.Drainage;
        SetPen(c, clBlack, 1);
        c.Brush().SetColor(clWhite);
        const Integer xd = PixelX(drain.Xdrain);
        // With DrainOver the drain starts at its own top elevation, otherwise at the gallery
        // floor. It runs down to the bottom of the window, and the gallery is painted over it.
        const Integer top = PixelY(drain.DrainOver ? drain.MaxElevation : drain.GalleryElev);
        c.Rectangle(xd - 1, top, xd + 1, H);
        const Integer yg = PixelY(drain.GalleryElev);
        // The gallery is 2 wide by 2.5 high in SI units and 6 by 8 in the others, standing on
        // GalleryElev. At dpl = 5 in SI it spans 5 pixels to either side and N(12.5) = 12 upwards,
        // as halves round to even.
        const double halfWidth = Param.unites == SI ? 1 : 3, height = Param.unites == SI ? 2.5 : 8;
        c.Rectangle(xd - N(halfWidth * dpl), yg, xd + N(halfWidth * dpl), yg - N(height * dpl));
    }

    // Applied forces: stems scaled on the largest component, arrow heads and values.
    c.Font().SetStyle({});
    if (d.Contains(daForces)) {
        double F = 0;
        for (Integer i = 0; i < Param.Force.count && i < Param.Force.Elem.Length(); ++i)
            F = std::max({F, std::fabs(Param.Force.Elem[i].HorForce), std::fabs(Param.Force.Elem[i].VertForce)});
        const Integer m = std::min(W, H);
        // The test on F skips the loop when there is no force or all are zero, which would
        // otherwise divide by zero. The largest component gets 15 % of the window's shorter side:
        // for a side of 500 and F = 200, a force of 100 is drawn N(37.5) = 38 pixels long.
        for (Integer i = 0; F > 0 && i < Param.Force.count && i < Param.Force.Elem.Length(); ++i) {
            const TForce& f = Param.Force.Elem[i];
            SetPen(c, clBlack, 2);
            c.Brush().SetColor(clBlack);
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            const Integer xf = PixelX(f.PosX), yf = PixelY(f.Elev);
            const Integer xe = xf + N(0.15L * m * std::fabs(f.HorForce) / F);
            const Integer ye = yf - N(0.15L * m * std::fabs(f.VertForce) / F);
            Line(c, {xf, yf}, {xf, ye});
            Line(c, {xf, yf}, {xe, yf});
            // Stems run to the right and upwards whatever the sign; the sign picks the end that
            // carries the head. A negative force has its head at the point of application,
            // pointing left or down, and a positive one at the far end.
            if (f.HorForce < 0) c.Polygon({{xf, yf}, {xf + 8, yf - 3}, {xf + 8, yf + 3}});
            if (f.HorForce > 0) c.Polygon({{xe, yf}, {xe - 8, yf - 3}, {xe - 8, yf + 3}});
            if (f.VertForce < 0) c.Polygon({{xf, yf}, {xf + 3, yf - 8}, {xf - 3, yf - 8}});
            if (f.VertForce > 0) c.Polygon({{xf, ye}, {xf + 3, ye + 8}, {xf - 3, ye + 8}});
            // A clear brush keeps the text from painting a box behind it. The next pass sets the
            // solid brush again for its heads.
            c.Brush().SetStyle(TBrushStyle::bsClear);
            if (f.HorForce != 0) c.TextOut(xe, yf, Format("%8.2f", {f.HorForce}));
            if (f.VertForce != 0) c.TextOut(xf, ye, Format("%8.2f", {f.VertForce}));
        }
    }

    // Concentrated masses: ellipses whose half-axes grow with the square root of the mass.
    if (Param.Masses.count > 0 && Param.Concrete.mass != 0) {
        SetPen(c, clBlack, 1);
        c.Brush().SetColor(clBlack);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        // The square root of the mass ratio is the side of an equivalent square, and half of it is
        // the half-axis. A ratio of 16 at dpl = 5 gives 4 * 5 / 2 = 10 pixels. Results below 3
        // become 4 so that a small mass stays visible.
        auto halfAxis = [&](double mass) {
            const Integer a = N(std::sqrt(std::fabs(mass / Param.Concrete.mass)) * dpl / 2);
            return a < 3 ? 4 : a;
        };
        for (Integer i = 0; i < Param.Masses.count && i < Param.Masses.Elem.Length(); ++i) {
            const TMasses& mass = Param.Masses.Elem[i];
            const Integer xm = PixelX(mass.PosX), ym = PixelY(mass.Elev) + 1;
            const Integer rx = halfAxis(mass.HorMass), ry = halfAxis(mass.VertMass);
            c.Ellipse(xm - rx, ym - ry, xm + rx, ym + ry);
        }
    }

    // Post-tensioning cables.
    if (d.Contains(daPostTension)) {
        TPostTension& cable = Param.PostTension;
        SetPen(c, Maroon, 2);
        if (cable.Tension > 0) {
            // The position counts from the crest's upstream edge, hence the added L2. The cable
            // drops vertically from just under the crest to the bottom of the window.
            const Integer x = PixelX(cable.Position + dim.L2);
            Line(c, {x, PixelY(dim.Elev.G) + 1}, {x, H});
        }
        if (cable.Tension2 > 0) {
            // The anchor on the downstream face at the cable's elevation (x read along the face).
            double anchor;
            // The tests climb the downstream face: the vertical part below D, the slope from D to
            // F, then the slope from F to G. The middle one is reached only when D <= Elev < F, so
            // its two elevations differ.
            if (dim.Elev.D > cable.Elev)
                anchor = dim.L1;
            else if (dim.Elev.F > cable.Elev)
                anchor = InterpolateLine(cable.Elev, dim.Elev.D, dim.L1, dim.Elev.F, dim.L2 + dim.L3);
            else
                anchor = InterpolateLine(cable.Elev, dim.Elev.F, dim.L2 + dim.L3, dim.Elev.G, dim.L2 + dim.L4);
            // The computed anchor is stored in the model, so drawing replaces whatever Position2
            // held before.
            cable.Position2 = anchor;
            const Integer xs = PixelX(anchor), ys = PixelY(cable.Elev) + 1;
            // The angle is taken from the horizontal: 90 gives a vertical cable, smaller angles
            // lean upstream. From xs = 700, ys = 300 with H = 500, an angle of 45 ends at 700 -
            // 200 = 500. Near 0 the tangent grows beyond bounds and Finite drops the line.
            const long double end =
                xs - std::tan((90 - cable.Angle) * (std::numbers::pi_v<long double> / 180)) * (H - ys);
            if (Finite(end)) Line(c, {xs, ys}, {N(end), H});
        }
    }

    // The seismic symbol in the lower-left corner.
    if (d.Contains(daPseudoStatic) || d.Contains(daPseudoDynamic)) {
        const Integer xs = 1, ys = H - 2;
        // One step is 2.4 % of the shorter side, for example 12 pixels for a window of 1000 by
        // 500. The diagonal is then about 85 pixels long and crosses all six arcs, the largest of
        // which has a radius of 72.
        const Integer s = std::min(N(0.12L * W / 5), N(0.12L * H / 5));
        SetPen(c, clWhite, 2);
        Line(c, {xs, ys}, {xs + 5 * s, ys - 5 * s});
        c.Brush().SetColor(clWhite);
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Polygon({{xs + 5 * s, ys - 5 * s}, {xs + 5 * s - 8, ys - 5 * s}, {xs + 5 * s, ys - 5 * s + 8}});
        for (Integer k = 1; k <= 6; ++k)
            c.Arc(xs - k * s, ys - k * s, xs + k * s, ys + k * s, xs + k * s, ys, xs, ys - k * s);
    }

    DamImage->Picture().SetGraphic(&dam);
    ImageSky->SetVisible(true);
    DamImage->SetVisible(true);
    ShapeFoundation1->SetVisible(true);
    if (dim.Elev.A != dim.Elev.B) {
        ShapeFoundation2->SetVisible(true);
        ShapeFoundation3->SetVisible(true);
    }
    // A water level at or below the ground has no body to show: its top row would be on or under
    // the ground row, and the shape's height would shrink to one pixel or go negative.
    ShapeReservoirUpNormal->SetVisible(d.Contains(daResNormal) && r.NormalUp > dim.Elev.Fup);
    ShapeReservoirDownNormal->SetVisible(d.Contains(daResNormal) && r.NormalDn > dim.Elev.Fdown);
    ShapeReservoirUpFlood->SetVisible(d.Contains(daResFlood) && r.FloodUp > dim.Elev.Fup);
    ShapeReservoirDownFlood->SetVisible(d.Contains(daResFlood) && r.FloodDn > dim.Elev.Fdown);
    ShapeSediments->SetVisible(d.Contains(daSediments));
    ShapeIce->SetVisible(d.Contains(daIce));
}

// Draws in model coordinates and leaves the scaling to the chart, so none of the pixel frame of
// DrawScenic is used here.
void TMDIChild::DrawTechnical()
{
    const TDimension& dim = Param.Dim;
    CADDraw->SetEnabled(true);
    CADDraw->SetAlign(alClient);
    CADDraw->SetVisible(true);
    for (TControl* c : std::initializer_list<TControl*>{ImageSky, ShapeFoundation1, ShapeFoundation2, ShapeFoundation3,
                                                       ShapeReservoirUpNormal, ShapeReservoirUpFlood,
                                                       ShapeReservoirDownNormal, ShapeReservoirDownFlood,
                                                       ShapeSediments, DamImage})
        c->SetVisible(false);

    // Ranges: the section centred with 30 % to spare across, its height centred in the chart.
    const double sy = CADDraw->Scale1Y().RangeHigh() - CADDraw->Scale1Y().RangeLow();
    const double sx = CADDraw->Scale1X().RangeHigh() - CADDraw->Scale1X().RangeLow();
    const double base = std::min(dim.Elev.A, dim.Elev.B);
    const double left = std::min(dim.L2, 0.0);
    const double h = dim.Elev.G - base, w = dim.L1 - left;
    // A chart without a span would divide by zero in the ratios below. The chart then keeps its
    // earlier content.
    if (sx == 0 || sy == 0) return;
    // The direction that fills more of its current span decides. With sx = 100, sy = 50, w = 80
    // and h = 60 the ratios are 0.8 and 1.2, so the height governs and S = 1.3 * 100 * 60 / 50 =
    // 156. The X range then runs from left - 38 to left + 118.
    const double S = w / sx >= h / sy ? 1.3 * w : 1.3 * sx * h / sy;
    CADDraw->Scale1X().SetRangeLow(left - (S - w) / 2);
    CADDraw->Scale1X().SetRangeHigh(left - (S - w) / 2 + S);
    // The vertical span is read again after the X range is set, so the centring uses the span the
    // chart has by then. With a span of 78 and a height of 60, the range starts 9 below the base.
    const double sy2 = CADDraw->Scale1Y().RangeHigh() - CADDraw->Scale1Y().RangeLow();
    CADDraw->Scale1Y().SetRangeLow(base - (sy2 - h) / 2);
    auto decimals = [](double span) { return span <= 2 ? 2 : span <= 20 ? 1 : 0; };
    CADDraw->Scale1X().SetDecPlaces(decimals(S));
    CADDraw->Scale1Y().SetDecPlaces(decimals(sy2));

    CADDraw->ClearGraf();
    CADDraw->SetDataColor(clBlack);
    CADDraw->SetLineWidth(1);
    // The same corners as in the scenic drawing, with the first repeated to close the outline. The
    // loop bound of 9 must follow the number of rows.
    const double outline[][2] = {{0, dim.Elev.A},          {dim.L1, dim.Elev.B},          {dim.L1, dim.Elev.D},
                                 {dim.L2 + dim.L3, dim.Elev.F}, {dim.L2 + dim.L4, dim.Elev.G}, {dim.L2, dim.Elev.G},
                                 {dim.L2, dim.Elev.E},     {0, dim.Elev.C},               {0, dim.Elev.A}};
    CADDraw->MoveTo(outline[0][0], outline[0][1]);
    CADDraw->MarkAt(outline[0][0], outline[0][1], 14);
    for (int i = 1; i < 9; ++i) {
        CADDraw->DrawTo(outline[i][0], outline[i][1]);
        CADDraw->MarkAt(outline[i][0], outline[i][1], 14);
    }
    const TJoint& joint = Param.Joint;
    // Starts at 1 because the base joint, index 0, belongs to the outline. The ends are drawn as
    // stored in Param; they are not recomputed here.
    for (Integer j = 1; j <= Param.NJoints && j < joint.x1.Length(); ++j) {
        CADDraw->MoveTo(joint.x1[j], joint.y1[j]);
        CADDraw->MarkAt(joint.x1[j], joint.y1[j], 14);
        CADDraw->DrawTo(joint.x2[j], joint.y2[j]);
        CADDraw->MarkAt(joint.x2[j], joint.y2[j], 14);
    }
    CADDraw->ShowGraf();
}
