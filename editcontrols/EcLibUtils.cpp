/*
 * Drawing and reference helpers for the edit controls. The transparent draws meet in
 * StretchTransparentBitmap, which copies directly or goes through MaskedStretchBlt, while the
 * disabled looks reduce a picture to a one-bit mask and colour it with PaintShape. CopyParentImage
 * lets a parent and the siblings behind a control paint onto that control's canvas, and a shared
 * stack of controls stops it from recursing. The functions that return a new TBitmap leave its
 * deletion to the caller. The reference helpers swap a component or image list and move the
 * owner's notifications along with it.
 */
#include "editcontrols/EcLibUtils.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "editcontrols/EcCoreUtils.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/GdiApi.h"

void RegisterEcCursors()
{
    if (!Screen) return;
    // Three of the four numbers share the multi-drag shape, and only crEcDrag gets the single-drag
    // one.
    Screen->SetCursors(crEcMultiDrag, Screen->Cursors(crMultiDrag));
    Screen->SetCursors(crEcDrag, Screen->Cursors(crDrag));
    Screen->SetCursors(crEcMultiDragLink, Screen->Cursors(crMultiDrag));
    Screen->SetCursors(crEcMultiDragAlt, Screen->Cursors(crMultiDrag));
}

// Masking in three blits: the destination keeps its pixels where the mask is white (the mask
// colour), the image keeps its own where the mask is black, and the two are merged.
void MaskedStretchBlt(HDC DstDC, Integer DstX, Integer DstY, Integer DstW, Integer DstH, HDC SrcDC, Integer SrcX,
                      Integer SrcY, Integer SrcW, Integer SrcH, TColor MaskColor)
{
    // All merging happens in off-screen bitmaps, so the destination is written once, at the end,
    // and the source is only read.
    TBitmap image(SrcW, SrcH), mask(SrcW, SrcH, TPixelFormat::pf1bit), inverted(SrcW, SrcH, TPixelFormat::pf1bit),
        work(DstW, DstH);
    HDC imageDC = image.Canvas().Handle(), maskDC = mask.Canvas().Handle(), invertedDC = inverted.Canvas().Handle(),
        workDC = work.Canvas().Handle();
    CopyBits(imageDC, 0, 0, SrcW, SrcH, SrcDC, SrcX, SrcY, SRCCOPY);
    // A copy from colour to one bit turns pixels equal to the source context's background colour
    // white and the others black, so this colour must be set before the copy.
    SetBkColor(imageDC, MaskColor);
    CopyBits(maskDC, 0, 0, SrcW, SrcH, imageDC, 0, 0, SRCCOPY);
    CopyBits(invertedDC, 0, 0, SrcW, SrcH, maskDC, 0, 0, NOTSRCCOPY);
    CopyBits(workDC, 0, 0, DstW, DstH, DstDC, DstX, DstY, SRCCOPY);
    // From one bit to colour, 0 bits take the receiving context's text colour and 1 bits its
    // background colour. With black and white the AND either clears a pixel or leaves it whole.
    SetTextColor(workDC, clBlack);
    SetBkColor(workDC, clWhite);
    StretchBlt(workDC, 0, 0, DstW, DstH, maskDC, 0, 0, SrcW, SrcH, SRCAND);
    // The background colour is still MaskColor from the mask step; left so, the AND would distort
    // the image's pixels instead of keeping them.
    SetTextColor(imageDC, clBlack);
    SetBkColor(imageDC, clWhite);
    CopyBits(imageDC, 0, 0, SrcW, SrcH, invertedDC, 0, 0, SRCAND);
    // The image is black where the destination was kept, and the destination is black where the
    // image goes, so OR joins them without mixing colours.
    StretchBlt(workDC, 0, 0, DstW, DstH, imageDC, 0, 0, SrcW, SrcH, SRCPAINT);
    CopyBits(DstDC, DstX, DstY, DstW, DstH, workDC, 0, 0, SRCCOPY);
}

void StretchTransparentBitmap(TCanvas& Canvas, TBitmap& Bitmap, TColor TransparentColor, Integer DstX,
                              Integer DstY, Integer DstW, Integer DstH, Integer SrcX, Integer SrcY, Integer SrcW,
                              Integer SrcH)
{
    if (Bitmap.Empty()) return;
    // One unusable extent replaces both: 0 by 40 with a 16 by 16 bitmap draws 16 by 16, not 16 by
    // 40.
    if (DstW < 1 || DstH < 1) {
        DstW = Bitmap.Width();
        DstH = Bitmap.Height();
    }
    // An unusable source size also discards the given corner, and the whole bitmap is taken.
    if (SrcW < 1 || SrcH < 1) {
        SrcX = SrcY = 0;
        SrcW = Bitmap.Width();
        SrcH = Bitmap.Height();
    }
    // This mode drops surplus rows and columns when shrinking instead of combining their bits,
    // which would falsify colours.
    if (!Bitmap.Monochrome()) SetStretchBltMode(Canvas.Handle(), COLORONCOLOR);
    TCanvas& source = Bitmap.Canvas();
    // The lock covers reading the pixel as well as the blits, and is released on an exception too,
    // as a lock left behind would block other threads.
    source.Lock();
    try {
        if (TransparentColor == clNone) {
            StretchBlt(Canvas.Handle(), DstX, DstY, DstW, DstH, source.Handle(), SrcX, SrcY, SrcW, SrcH,
                       Canvas.CopyMode());
        } else {
            // clDefault means the bottom-left pixel of the whole bitmap, whichever part is drawn.
            // For a monochrome bitmap white is transparent whatever was asked; otherwise system
            // colours are resolved to RGB, since the mask compares real pixel values.
            TColor mask = TransparentColor == clDefault ? source.Pixel(0, Bitmap.Height() - 1) : TransparentColor;
            mask = Bitmap.Monochrome() ? clWhite : ColorToRGB(mask);
            MaskedStretchBlt(Canvas.Handle(), DstX, DstY, DstW, DstH, source.Handle(), SrcX, SrcY, SrcW, SrcH, mask);
        }
    } catch (...) {
        source.Unlock();
        throw;
    }
    source.Unlock();
}

void DrawTransparentBitmap(TCanvas& Canvas, Integer X, Integer Y, TBitmap& Bitmap, TColor TransparentColor)
{
    StretchTransparentBitmap(Canvas, Bitmap, TransparentColor, X, Y, Bitmap.Width(), Bitmap.Height(), 0, 0,
                             Bitmap.Width(), Bitmap.Height());
}

void DrawTransparentBitmapRect(TCanvas& Canvas, Integer X, Integer Y, const TRect& Rect, TBitmap& Bitmap,
                               TColor TransparentColor)
{
    // Equal source and target extents mean no scaling. A Rect with an extent below 1 draws the
    // whole bitmap at its own size.
    StretchTransparentBitmap(Canvas, Bitmap, TransparentColor, X, Y, RectExtentX(Rect), RectExtentY(Rect), Rect.Left,
                             Rect.Top, RectExtentX(Rect), RectExtentY(Rect));
}

namespace {
// Brush where the source is 1 (white), destination where it is 0: DSPDxax.
constexpr Cardinal BrushWhereSourceIsWhite = 0x00E20746;

// The mask's shape pixels in the colour, at (x, y): the text and background colours turn the
// mask's 0 and 1 bits to black or white (set after the brush, whose realising sets the background).
void PaintShape(TCanvas& c, TBitmap& mask, TColor color, Integer x, Integer y, TColor text, TColor back)
{
    c.Brush().SetColor(color);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    HDC dc = c.Handle();
    // White text on black makes the mask's 0 bits the shape; the two swapped make it the 1 bits.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    CopyBits(dc, x, y, mask.Width(), mask.Height(), mask.Canvas().Handle(), 0, 0, BrushWhereSourceIsWhite);
}

TBitmap* Filled(Integer w, Integer h, TColor color)
{
    auto* result = new TBitmap(w, h);
    result->Canvas().Brush().SetColor(color);
    result->Canvas().FillRect(Rect(0, 0, w, h));
    return result;
}
}  // namespace

TBitmap* CreateDisabledBitmapNewStyle(TBitmap& Bitmap, TColor TransparentColor)
{
    const Integer w = Bitmap.Width(), h = Bitmap.Height();
    std::unique_ptr<TBitmap> drawn(Filled(w, h, clWhite));
    // Transparent parts leave the white ground showing, so white pixels of the picture itself also
    // drop out of the shape.
    DrawTransparentBitmap(drawn->Canvas(), 0, 0, Bitmap, TransparentColor);
    TBitmap mask(w, h, TPixelFormat::pf1bit);   // white stays white, every other pixel is shape
    SetBkColor(drawn->Canvas().Handle(), clWhite);
    CopyBits(mask.Canvas().Handle(), 0, 0, w, h, drawn->Canvas().Handle(), 0, 0, SRCCOPY);
    TBitmap* result = Filled(w, h, TransparentColor);
    // The highlight goes first, one pixel right and down; the shadow then covers all but its lower
    // right edges, which gives the engraved look. The other order would put the highlight on top.
    PaintShape(result->Canvas(), mask, clBtnHighlight, 1, 1, clWhite, clBlack);
    PaintShape(result->Canvas(), mask, clBtnShadow, 0, 0, clWhite, clBlack);
    return result;
}

TBitmap* CreateDisabledBitmapEx(TBitmap& Bitmap, TColor OutlineColor, TColor BackColor, TColor HighlightColor,
                                TColor ShadowColor, bool DrawHighlight)
{
    const Integer w = Bitmap.Width(), h = Bitmap.Height();
    TBitmap glyph;
    // Work on a copy, because the pixel format may change below and the caller's bitmap must keep
    // its own. The change is needed because only a copy from a colour bitmap tests the background
    // colour.
    glyph.Assign(Bitmap);
    if (glyph.Monochrome()) {   // a monochrome glyph's shape is its white
        glyph.SetPixelFormat(TPixelFormat::pf32bit);
        OutlineColor = clWhite;
    }
    TBitmap mask(w, h, TPixelFormat::pf1bit);   // the outline colour's pixels white
    SetBkColor(glyph.Canvas().Handle(), OutlineColor);
    CopyBits(mask.Canvas().Handle(), 0, 0, w, h, glyph.Canvas().Handle(), 0, 0, SRCCOPY);
    TBitmap* result = Filled(w, h, BackColor);
    if (DrawHighlight) PaintShape(result->Canvas(), mask, HighlightColor, 1, 1, clBlack, clWhite);
    // Here the mask's white bits are the shape, so the two colours are passed the opposite way
    // from CreateDisabledBitmapNewStyle.
    PaintShape(result->Canvas(), mask, ShadowColor, 0, 0, clBlack, clWhite);
    return result;
}

TBitmap* CreateDisabledBitmap(TBitmap& Bitmap, TColor OutlineColor)
{
    return CreateDisabledBitmapEx(Bitmap, OutlineColor, clBtnFace, clBtnHighlight, clBtnShadow, true);
}

void ImageListDrawDisabled(const TCustomImageList& Images, TCanvas& Canvas, Integer X, Integer Y, Integer Index,
                           TColor HighlightColor, TColor GrayColor, bool DrawHighlight)
{
    const Integer w = Images.Width(), h = Images.Height();
    std::unique_ptr<TBitmap> drawn(Filled(w, h, clWhite));
    Images.DrawMask(drawn->Canvas(), 0, 0, Index);
    TBitmap mask(w, h, TPixelFormat::pf1bit);   // white stays white, the image's pixels are shape
    SetBkColor(drawn->Canvas().Handle(), clWhite);
    CopyBits(mask.Canvas().Handle(), 0, 0, w, h, drawn->Canvas().Handle(), 0, 0, SRCCOPY);
    // PaintShape sets the brush of the caller's canvas, so its colour is remembered here and put
    // back at the end.
    const TColor brush = Canvas.Brush().Color();
    if (DrawHighlight) PaintShape(Canvas, mask, HighlightColor, X + 1, Y + 1, clWhite, clBlack);
    PaintShape(Canvas, mask, GrayColor, X, Y, clWhite, clBlack);
    Canvas.Brush().SetColor(brush);
}

namespace {

// The controls painting a copy of their parent's picture.
std::vector<const TControl*> CopyingParents;

// The control paints (or erases) onto the canvas with its top-left corner at origin, clipped
// to its size, marked as painting a copy.
void PaintCopy(TControl* control, TCanvas& canvas, Cardinal msg, TPoint origin, TSize size)
{
    // Saving comes before the origin and clipping change, so one restore undoes both. The origin
    // moves before clipping because the clip rectangle is given in the shifted coordinates, where
    // (0, 0) is the control's corner.
    const int saved = canvas.SaveDC();
    canvas.SetViewportOrg(origin.X, origin.Y);
    canvas.IntersectClipRect(0, 0, size.cx, size.cy);
    control->SetControlState(control->ControlState() + TControlState{csPaintCopy});
    struct TRestore {
        TControl* Control;
        TCanvas& Canvas;
        int Saved;
        // Runs when Perform throws as well, so neither the copy mark nor the shifted canvas
        // outlives the call.
        ~TRestore()
        {
            Control->SetControlState(Control->ControlState() - TControlState{csPaintCopy});
            Canvas.RestoreDC(Saved);
        }
    } restore{control, canvas, saved};
    control->Perform(msg, reinterpret_cast<std::intptr_t>(canvas.Handle()));
}

}  // namespace

bool CopyingParentImage(const TControl* Control)
{
    return std::ranges::find(CopyingParents, Control) != CopyingParents.end();
}

void CopyParentImage(TControl* Control, TCanvas& Canvas)
{
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    // A control already on the stack is turned away: painting its parent may lead back here for
    // the same control, which would never end.
    if (!parent || CopyingParentImage(Control)) return;
    CopyingParents.push_back(Control);
    struct TDone {
        // Nested calls finish in reverse order, so the last entry is this call's own, even when
        // painting throws.
        ~TDone() { CopyingParents.pop_back(); }
    } done;
    const TPoint vp = Canvas.ViewportOrg();
    // The parent's origin is shifted back by the control's position: with a viewport at (0, 0) and
    // the control at (30, 12) it is (-30, -12), so the parent's point (30, 12) lands on the
    // canvas's (0, 0).
    const TPoint origin{vp.X - Control->Left(), vp.Y - Control->Top()};
    const TSize client{parent->ClientWidth(), parent->ClientHeight()};
    // The background must come before the parent's own painting, which it would otherwise wipe
    // out.
    PaintCopy(parent, Canvas, WM_ERASEBKGND, origin, client);
    PaintCopy(parent, Canvas, WM_PAINT, origin, client);
    const TRect mine = Control->BoundsRect();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* sibling = parent->Controls(i);
        // The list runs from back to front, so siblings from here on do not belong behind the
        // control.
        if (sibling == Control) break;
        TRect overlap;
        if (!sibling->Visible() || !IntersectRect(overlap, mine, sibling->BoundsRect())) continue;
        // Sibling positions count from the parent's corner: with that origin, a sibling at (50,
        // 20) is painted from (20, 8).
        PaintCopy(sibling, Canvas, WM_PAINT, {origin.X + sibling->Left(), origin.Y + sibling->Top()},
                  {sibling->Width(), sibling->Height()});
    }
}

void CopyBitmapCell(TGraphic* Source, TBitmap* Dest, Integer Cols, Integer Rows, Integer Index)
{
    if (!Source || !Dest) return;
    // Raising the counts to 1 avoids dividing by zero, and a negative index means the first cell.
    // There is no upper limit on Index.
    Cols = std::max(Cols, 1);
    Rows = std::max(Rows, 1);
    Index = std::max(Index, 0);
    const Integer w = Source->Width() / Cols, h = Source->Height() / Rows;
    Dest->SetSize(w, h);
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        // Cells count along the rows: in a 64 by 32 picture with 4 columns and 2 rows, index 5 is
        // column 1 of row 1, at (16, 16).
        const Integer x = Index % Cols * w, y = Index / Cols * h;
        Dest->Canvas().CopyRect(Rect(0, 0, w, h), bitmap->Canvas(), Rect(x, y, x + w, y + h));
        Dest->SetTransparentColor(bitmap->TransparentColor());
    } else {
        // Other graphics can only be drawn whole, so the picture is shifted left and up until the
        // wanted cell fills Dest. Silver shows wherever the graphic paints nothing.
        Dest->Canvas().Brush().SetColor(clSilver);
        Dest->Canvas().FillRect(Rect(0, 0, w, h));
        const Integer x = Index % Cols * w, y = Index / Cols * h;
        Dest->Canvas().Draw(-x, -y, *Source);
    }
    Dest->SetTransparent(Source->Transparent());
}

TBitmap* CreateCheckerPattern(TColor Color1, TColor Color2)
{
    auto* bitmap = new TBitmap(8, 8);
    // Equal parity of x and y gives Color2, so (0, 0) and (1, 1) get it and (1, 0) gets Color1.
    // The even size lets tiles join without a seam.
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) bitmap->Canvas().SetPixel(x, y, x % 2 == y % 2 ? Color2 : Color1);
    return bitmap;
}

void FollowHotTrackFont(TFont& HotTrackFont, const TFont& Font, TEcTrackFontOptions Options)
{
    // Without hoFollowFont the hot-track font stays entirely as it is; with it, each preserve
    // option holds back one attribute.
    if (!Options.Contains(hoFollowFont)) return;
    if (!Options.Contains(hoPreserveCharSet)) HotTrackFont.SetCharset(Font.Charset());
    if (!Options.Contains(hoPreserveColor)) HotTrackFont.SetColor(Font.Color());
    if (!Options.Contains(hoPreserveHeight)) HotTrackFont.SetHeight(Font.Height());
    if (!Options.Contains(hoPreserveName)) HotTrackFont.SetName(Font.Name());
    if (!Options.Contains(hoPreservePitch)) HotTrackFont.SetPitch(Font.Pitch());
    if (!Options.Contains(hoPreserveStyle)) HotTrackFont.SetStyle(Font.Style());
}

// A description that leaves the hot-track font out gives it a new font's attributes but those it
// takes from the font: it is stored where it holds others.
bool HotTrackFontDiffers(const TFont& HotTrackFont, const TFont&, TEcTrackFontOptions Options)
{
    const TFont defaults;
    const bool follow = Options.Contains(hoFollowFont);
    // An attribute counts as the font's own when nothing is followed or its preserve option is
    // set. Following with only hoPreserveColor, a different height is ignored but a different
    // colour is not.
    auto own = [&](TEcTrackFontOption o) { return !follow || Options.Contains(o); };
    // Orientation is compared whatever the options, because FollowHotTrackFont does not copy it.
    return (own(hoPreserveCharSet) && HotTrackFont.Charset() != defaults.Charset()) ||
           (own(hoPreserveColor) && HotTrackFont.Color() != defaults.Color()) ||
           (own(hoPreserveHeight) && HotTrackFont.Height() != defaults.Height()) ||
           (own(hoPreservePitch) && HotTrackFont.Pitch() != defaults.Pitch()) ||
           (own(hoPreserveStyle) && HotTrackFont.Style() != defaults.Style()) ||
           HotTrackFont.Orientation() != defaults.Orientation() ||
           (own(hoPreserveName) && HotTrackFont.Name() != defaults.Name());
}

bool IsForegroundApplication() { return Application->Active(); }

TRect MonitorWorkArea(const TMonitor* Monitor) { return Monitor ? Monitor->WorkareaRect() : TRect(); }

// Gives null when no monitor of Screen has the handle; MonitorWorkArea accepts that and returns a
// default rectangle.
TMonitor* FindMonitor(HMONITOR Handle)
{
    for (Integer i = 0; i < Screen->MonitorCount(); ++i)
        if (Screen->Monitors(i)->Handle() == Handle) return Screen->Monitors(i);
    return nullptr;
}

// True only when Ref has changed, so a caller can skip its update otherwise. A null NewRef clears
// the reference, and a null Owner changes nothing, as there would be nobody to notify.
bool ReplaceComponentRef(TComponent* Owner, TComponent* NewRef, TComponent*& Ref)
{
    if (NewRef == Ref || !Owner) return false;
    if (Ref) Ref->RemoveFreeNotification(Owner);
    Ref = NewRef;
    // Owner is told when the component is destroyed and can then drop the reference before it
    // dangles.
    if (Ref) Ref->FreeNotification(Owner);
    return true;
}

bool ReplaceImageListRef(TComponent* Owner, TCustomImageList* NewList, TCustomImageList*& ListRef,
                         TChangeLink* ChangeLink)
{
    if (NewList == ListRef || !Owner) return false;
    if (ListRef) {
        ListRef->RemoveFreeNotification(Owner);
        // The link leaves the old list before joining the new one, so changes in a list no longer
        // shown do not reach the owner. ChangeLink may be null; then only destruction is tracked.
        if (ChangeLink) ListRef->UnRegisterChanges(ChangeLink);
    }
    ListRef = NewList;
    if (ListRef) {
        ListRef->FreeNotification(Owner);
        if (ChangeLink) ListRef->RegisterChanges(ChangeLink);
    }
    return true;
}
