/*
 * Draws and drives a set of simple controls: a bevelled panel, lines and frames, shapes, a paint
 * box, a picture, a group of radio buttons, a splitter and a scrolling container. Property setters
 * store a changed value and then repaint, realign or recreate the window, depending on what the
 * value affects, while the Paint methods work from the stored fields. The panel and the bevel
 * share Frame3D, which also shrinks the caller's rectangle. The radio group and the scroll box
 * guard themselves with a flag, because their own changes to buttons or bars can call back into
 * them.
 */
#include "platform/stdctrls/ExtCtrls.h"

#include <algorithm>

#include "platform/graphics/GdiApi.h"

// Draws `width` nested one-step rings and leaves `rect` as the area inside them, so successive
// calls build a border from the outside in.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width)
{
    // Ring i draws on the columns left + i and right - 1 - i and the rows top + i and bottom - 1 - i,
    // as wide as the pen.  Each side lies in the painted area for one stretch of rings; the rings
    // outside all four stretches draw nothing and are passed over.
    const TRect clip = canvas.ClipRect();
    // A side is as thick as the pen, so each stretch below is widened by the pen's width at both
    // ends. The sums are 64-bit so that far-off coordinates do not overflow.
    const Int64 pen = canvas.Pen().Width();
    const Int64 left = rect.Left, top = rect.Top, right = rect.Right, bottom = rect.Bottom;
    // Ring numbers from the first up to, not including, the second that may touch the painted
    // area, for the left, top, right and bottom sides. With a pen of 1, a left edge at 0 and a
    // clip from 90 to 100, the left side gives 89 to 101.
    const std::pair<Int64, Int64> shown[] = {{clip.Left - left - pen, clip.Right - left + pen},
                                             {clip.Top - top - pen, clip.Bottom - top + pen},
                                             {right - clip.Right - pen, right - clip.Left + pen},
                                             {bottom - clip.Bottom - pen, bottom - clip.Top + pen}};
    const TRect inner{rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width};
    // The step is inside the loop: a painted ring advances by one, an unpainted one jumps to the
    // start of the next stretch, or to `width` when none follows, which ends the loop. For a 200
    // by 200 rectangle at 0,0, width 60 and a clip of columns 90 to 100 and rows 0 to 10, rings 0
    // to 10 are drawn for the top side and ring 11 jumps to 60.
    for (Int64 i = 0; i < width;) {
        Int64 next = width;   // the first ring after i a side of which is painted
        bool painted = false;
        for (const auto& [from, to] : shown) {
            if (i >= from && i < to) painted = true;
            else if (from > i) next = std::min(next, from);
        }
        if (!painted) {
            i = next;
            continue;
        }
        const Integer l = static_cast<Integer>(left + i), t = static_cast<Integer>(top + i);
        const Integer r = static_cast<Integer>(right - 1 - i), b = static_cast<Integer>(bottom - 1 - i);
        canvas.Pen().SetColor(topColor);
        canvas.Polyline({{l, b}, {l, t}, {r, t}});
        canvas.Pen().SetColor(bottomColor);
        // A GDI line leaves out its end point, so the line runs to l - 1 to reach column l. Drawn
        // second, it gives the top right and bottom left corners the bottom colour.
        canvas.Polyline({{r, t}, {r, b}, {l - 1, b}});
        ++i;
    }
    // The rectangle shrinks by the full width even when the clip let no ring be drawn, as layout
    // must not depend on what is being repainted. A width of zero or less leaves it alone.
    if (width > 0) rect = inner;
}

// ---------------------------------------------------------------- TCustomPanel
TClass TCustomPanel::StaticClass()
{
    // Built once, on the first call. The message table entry is what brings CM_TEXTCHANGED to the
    // handler, so a new handler needs an entry here too.
    static const TMetaClass meta("TCustomPanel", TCustomControl::StaticClass(), NewComponent<TCustomPanel>,
                                 [](TMetaClass& m) { m.OnMessage(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged); });
    return &meta;
}
IMPLEMENT_CLASS(TPanel, TCustomPanel, NewComponent<TPanel>)

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Assigns the whole set, replacing the styles the base constructor chose rather than adding to
    // them.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                     csReplicatable, csParentBackground};
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 185;
    FHeight = 41;
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The sunken edge belongs to the window's style, not to Paint, so AdjustClientRect does not
    // count it.
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// For values that alter the inset of AdjustClientRect: the aligned children have to be placed
// again before the new border is painted.
void TCustomPanel::Changed()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    // The caption's alignment does not touch the inset, so a repaint is enough and the children
    // stay put.
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    if (FBevelInner == value) return;
    FBevelInner = value;
    Changed();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    if (FBevelOuter == value) return;
    FBevelOuter = value;
    Changed();
}

void TCustomPanel::SetBevelWidth(Integer value)
{
    // Limited before the comparison, so that a value which limits to the present one changes
    // nothing.
    value = BoundedLength(value);
    if (FBevelWidth == value) return;
    FBevelWidth = value;
    Changed();
}

void TCustomPanel::SetBorderWidth(Integer value)
{
    value = BoundedLength(value);
    if (FBorderWidth == value) return;
    FBorderWidth = value;
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The style is read in CreateParams, so an existing window has to be made again. Without a
    // window the stored value is enough until one is created.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Must agree with what Paint takes off the rectangle, or children would cover the border. With
    // a border of 2, a bevel width of 1, an outer bevel and no inner one, the inset is 3; bvSpace
    // counts like a drawn bevel.
    Integer inset = FBorderWidth + (FBevelOuter != TPanelBevel::bvNone ? FBevelWidth : 0) + (FBevelInner != TPanelBevel::bvNone ? FBevelWidth : 0);
    Rect = TRect{Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset};
}

void TCustomPanel::Paint()
{
    // Indexed by FAlignment, so the order has to follow the values of TAlignment: 0 left, 1 right,
    // 2 centre.
    static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    // Each call draws inside what the previous one left, as `rect` is captured by reference.
    // bvSpace takes its room without drawing; a lowered bevel has the shadow at the top and left,
    // other bevels the highlight.
    auto bevel = [&](TPanelBevel b) {
        if (b == TPanelBevel::bvNone) return;
        if (b == TPanelBevel::bvSpace) {
            rect = TRect{rect.Left + FBevelWidth, rect.Top + FBevelWidth, rect.Right - FBevelWidth, rect.Bottom - FBevelWidth};
            return;
        }
        Frame3D(canvas, rect, b == TPanelBevel::bvLowered ? clBtnShadow : clBtnHighlight, b == TPanelBevel::bvLowered ? clBtnHighlight : clBtnShadow,
                FBevelWidth);
    };
    bevel(FBevelOuter);
    // The border between the two bevels is painted in the panel's own colour, since the fill below
    // covers just the rectangle left over.
    Frame3D(canvas, rect, Color(), Color(), FBorderWidth);
    bevel(FBevelInner);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    String text = GetText();
    if (text.IsEmpty()) return;
    canvas.Font().Assign(Font());
    // The brush was made solid for the fill; cleared, it keeps the text from painting a background
    // of its own.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawText(canvas.Handle(), text, text.Length(), &rect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | alignments[FAlignment]);
}

void TCustomPanel::CMTextChanged(TMessage&) { Invalidate(); }

// ---------------------------------------------------------------- TBevel
IMPLEMENT_CLASS(TBevel, TGraphicControl, NewComponent<TBevel>)

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle.Include(csReplicatable);
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(TBevelShape value)
{
    if (FShape == value) return;
    FShape = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas& canvas = Canvas();
    // Lowered puts the shadow first, at the top or left, and the highlight second; otherwise the
    // two are swapped.
    TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const Integer w = Width(), h = Height();
    auto line = [&](TColor color, Integer x1, Integer y1, Integer x2, Integer y2) {
        canvas.Pen().SetColor(color);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox: {
        // A local copy, because Frame3D shrinks the rectangle it is given.
        TRect r = ClientRect();
        Frame3D(canvas, r, first, second, 1);
        break;
    }
    case bsFrame: {
        // Two one-colour frames shifted by a pixel make a groove or a ridge. At a width of 50 the
        // outer one stands on columns 0 and 48, the inner one on 1 and 49.
        TRect outer{0, 0, w - 1, h - 1}, inner{1, 1, w, h};
        Frame3D(canvas, outer, first, first, 1);
        Frame3D(canvas, inner, second, second, 1);
        break;
    }
    // The end point is not drawn, so a line to `w` covers the columns up to w - 1. The bottom and
    // right shapes start at h - 2 and w - 2 to keep both lines inside the control.
    case bsTopLine: line(first, 0, 0, w, 0); line(second, 0, 1, w, 1); break;
    case bsBottomLine: line(first, 0, h - 2, w, h - 2); line(second, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(first, 0, 0, 0, h); line(second, 1, 0, 1, h); break;
    case bsRightLine: line(first, w - 2, 0, w - 2, h); line(second, w - 1, 0, w - 1, h); break;
    // Draws nothing: the bevel merely takes up room.
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------- TShape
IMPLEMENT_CLASS(TShape, TGraphicControl, NewComponent<TShape>)

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle.Include(csReplicatable);
    FWidth = 65;
    FHeight = 65;
    // Changing a property of the shape's pen or brush goes past the shape's setters, so these
    // callbacks are what repaints it.
    FPen.OnChange = [this] { Invalidate(); };
    FBrush.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType value)
{
    if (FShape == value) return;
    FShape = value;
    Invalidate();
}

// The outline lies inside the control: the pen's width is taken off the rectangle.
void TShape::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Pen().Assign(FPen);
    canvas.Brush().Assign(FBrush);
    Integer pw = canvas.Pen().Width();
    Integer half = pw / 2;
    Integer x = half, y = half;
    // The outline is centred on the rectangle's edge, whose right and bottom are exclusive. For a
    // pen of 3 and a width of 65, x is 1 and w is 63: the right line is centred on column 63 and
    // covers 62 to 64, the last one.
    Integer w = Width() - pw + 1, h = Height() - pw + 1;
    // A pen of width 0 still draws a line one pixel thick, so the size is brought back to that of
    // a pen of 1.
    if (pw == 0) {
        w -= 1;
        h -= 1;
    }
    // The equal-sided shapes take the shorter side and are centred along the longer one. With a
    // pen of 1, a square in a 65 by 41 control is 41 wide and starts at x = 12.
    if (w < h && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        y += (h - w) / 2;
        h = w;
    } else if (h < w && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        x += (w - h) / 2;
        w = h;
    }
    switch (FShape) {
    case stRectangle: case stSquare: canvas.Rectangle(x, y, x + w, y + h); break;
    // The corner ellipses measure a quarter of the shorter side.
    case stRoundRect: case stRoundSquare: canvas.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
    case stEllipse: case stCircle: canvas.Ellipse(x, y, x + w, y + h); break;
    }
}

// ---------------------------------------------------------------- TPaintBox
IMPLEMENT_CLASS(TPaintBox, TGraphicControl, NewComponent<TPaintBox>)

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
}

void TPaintBox::Paint()
{
    TCanvas& canvas = Canvas();
    // Set on every paint, so that the handler starts with the control's font and colour whatever
    // it left on the canvas last time.
    canvas.Font().Assign(Font());
    canvas.Brush().SetColor(Color());
    OnPaint(this);
}

// ---------------------------------------------------------------- TImage
IMPLEMENT_CLASS(TImage, TGraphicControl, NewComponent<TImage>)

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture)
{
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
    // Loading or drawing into the picture reports here, which is how the control resizes and
    // repaints without being told.
    FPicture->OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() { delete FPicture; }

// The canvas of the picture's bitmap, not of the screen: what is drawn here stays in the picture
// and Paint shows it later.
TCanvas& TImage::Canvas()
{
    // Without a graphic, a bitmap of the control's present size is made to draw on. Once there is
    // one, this leaves its size alone, even after the control is resized.
    if (!FPicture->Graphic()) FPicture->Bitmap().SetSize(Width(), Height());
    return FPicture->Bitmap().Canvas();
}

void TImage::PictureChanged()
{
    // The flag is kept in the control and handed to the graphic at each change, so that a newly
    // assigned picture follows it too.
    if (FPicture->Graphic()) FPicture->Graphic()->SetTransparent(FTransparent);
    AdjustSize();
    Invalidate();
}

// Takes the field by reference, so the four options share one path: compare, store, then refresh
// as if the picture had changed.
void TImage::SetOption(bool& field, bool value)
{
    if (field == value) return;
    field = value;
    PictureChanged();
}

void TImage::SetStretch(bool value) { SetOption(FStretch, value); }
void TImage::SetCenter(bool value) { SetOption(FCenter, value); }
void TImage::SetProportional(bool value) { SetOption(FProportional, value); }
void TImage::SetTransparent(bool value) { SetOption(FTransparent, value); }

TRect TImage::DestRect() const
{
    Integer w = FPicture->Width(), h = FPicture->Height();
    const Integer cw = Width(), ch = Height();
    // Proportional alone merely shrinks a picture that is too large; together with Stretch it
    // enlarges a small one as well.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            // Compares the shapes by cross products, 64-bit to avoid overflow, and fits the side
            // that is tighter. A 210 by 100 picture in a 105 by 105 control gives 10500 against
            // 22050, so the width becomes 105 and the height 105 * 100 / 210 = 50.
            if (static_cast<Int64>(cw) * h > static_cast<Int64>(ch) * w) {
                w = static_cast<Integer>(static_cast<Int64>(ch) * w / h);
                h = ch;
            } else {
                h = static_cast<Integer>(static_cast<Int64>(cw) * h / w);
                w = cw;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r{0, 0, w, h};
    // A picture larger than the control gets a negative origin, so its middle is shown: 205 wide
    // in 105 starts at -50.
    if (FCenter) r = TRect{(cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h};
    return r;
}

void TImage::Paint()
{
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty()) return;
    // Named in full because TImage::Canvas hides it and would give the picture's bitmap instead of
    // the control's surface.
    TCanvas& canvas = TGraphicControl::Canvas();
    canvas.StretchDraw(DestRect(), *graphic);
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    // A picture without a size gives no size to take, and the proposed one is left untouched.
    if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
    return true;
}

// ---------------------------------------------------------------- TCustomRadioGroup
IMPLEMENT_CLASS(TCustomRadioGroup, TCustomGroupBox, NewComponent<TCustomRadioGroup>)
IMPLEMENT_CLASS(TRadioGroup, TCustomRadioGroup, NewComponent<TRadioGroup>)

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner)
{
    FControlStyle = {csSetCaption, csDoubleClicks, csParentBackground};
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // The buttons are created without an owner, so the group has to delete them itself.
    for (TRadioButton* b : FButtons) delete b;
}

void TCustomRadioGroup::TGroupItems::Changed()
{
    TStringList::Changed();
    // While an update is open the buttons are left as they are, which spares rebuilding them for
    // each item added.
    if (UpdateCount() == 0) FGroup->UpdateButtons();
}

// Brings the buttons in line with the items: surplus ones go from the end, missing ones are added,
// and those that remain are reused with a new caption.
void TCustomRadioGroup::UpdateButtons()
{
    while (static_cast<Integer>(FButtons.size()) > FItems.Count()) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (static_cast<Integer>(FButtons.size()) < FItems.Count()) {
        auto* b = new TRadioButton(nullptr);
        b->OnClick = TNotifyEvent(this, &TCustomRadioGroup::ButtonClick);
        b->SetParent(this);
        FButtons.push_back(b);
    }
    // Checking a button from code may raise its click; the flag makes ButtonClick ignore it, so
    // the program sees no click the user did not make.
    FUpdating = true;
    for (Integer i = 0; i < FItems.Count(); ++i) {
        FButtons[i]->SetCaption(FItems[i]);
        FButtons[i]->SetChecked(i == FItemIndex);
    }
    FUpdating = false;
    // An index past the items has checked no button above and now becomes -1, as when index 2 is
    // left with two items. While loading it is kept, since its item may still be to come.
    if (!ComponentState().Contains(csLoading) && (FItemIndex < -1 || FItemIndex >= FItems.Count())) FItemIndex = -1;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons()
{
    // Also keeps `rows` from being 0, by which the height is divided below.
    if (FButtons.empty()) return;
    TRect area = ClientRect();
    AdjustClientRect(area);
    // Rounded up, and filled column by column: five buttons in two columns give three rows, with
    // buttons 0 to 2 in the first column and 3 and 4 in the second.
    Integer rows = (static_cast<Integer>(FButtons.size()) + FColumns - 1) / FColumns;
    Integer columnWidth = area.Width() / FColumns;
    Integer rowHeight = std::max(1, area.Height() / rows);
    for (Integer i = 0; i < static_cast<Integer>(FButtons.size()); ++i) {
        Integer col = i / rows, row = i % rows;
        FButtons[i]->SetBounds(area.Left + 6 + col * columnWidth, area.Top + row * rowHeight + (rowHeight - 17) / 2,
                               columnWidth - 8, 17);
    }
}

void TCustomRadioGroup::Resize()
{
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    // Applies an index that was read before its items.
    UpdateButtons();
}

void TCustomRadioGroup::SetItemIndex(Integer value)
{
    // A description gives the index before the items: it is taken once they are read.
    if (ComponentState().Contains(csLoading)) {
        FItemIndex = value;
        return;
    }
    // -1 means no button. With three items, 7 becomes 2; with none, every value becomes -1.
    value = std::clamp(value, -1, FItems.Count() - 1);
    if (FItemIndex == value) return;
    // A selection made by the program does not call Click, unlike one made through ButtonClick.
    FUpdating = true;
    if (FItemIndex >= 0) FButtons[FItemIndex]->SetChecked(false);
    FItemIndex = value;
    if (value >= 0) FButtons[value]->SetChecked(true);
    FUpdating = false;
}

void TCustomRadioGroup::SetColumns(Integer value)
{
    // At least 1, as ArrangeButtons divides by it.
    value = std::clamp(value, 1, 16);
    if (FColumns == value) return;
    FColumns = value;
    ArrangeButtons();
}

void TCustomRadioGroup::ButtonClick(TObject* Sender)
{
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Sender);
    // A button that has just lost its check is passed over, so moving the selection counts once,
    // for the button gaining it.
    if (it == FButtons.end() || !(*it)->Checked()) return;
    // Stored before Click, so that the handler reads the new index.
    FItemIndex = static_cast<Integer>(it - FButtons.begin());
    Click();
}

// ---------------------------------------------------------------- TSplitter
IMPLEMENT_CLASS(TSplitter, TGraphicControl, NewComponent<TSplitter>)

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetAlign(alLeft);
    FWidth = 3;
    FHeight = 100;
    FCursor = crHSplit;
}

void TSplitter::Paint()
{
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

// The control aligned to the same side whose edge touches the splitter.
TControl* TSplitter::FindControl() const
{
    if (!Parent()) return nullptr;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        bool touches = false;
        switch (Align()) {
        // The edges must meet exactly: a control at 0 with a width of 100 touches a left-aligned
        // splitter at 100. The first match in the parent's order is taken.
        case alLeft: touches = c->Left() + c->Width() == Left(); break;
        case alRight: touches = c->Left() == Left() + Width(); break;
        case alTop: touches = c->Top() + c->Height() == Top(); break;
        case alBottom: touches = c->Top() == Top() + Height(); break;
        default: break;
        }
        if (touches) return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = FindControl();
    // Kept in the parent's coordinates, because the splitter itself moves as its neighbour is
    // resized and its own coordinates would shift under the mouse.
    FDownPos = ClientToParent(TPoint{X, Y});
    if (FControl) FStartSize = (Align() == alLeft || Align() == alRight) ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FControl) return;
    TPoint p = ClientToParent(TPoint{X, Y});
    Integer delta = 0;
    switch (Align()) {
    case alLeft: delta = p.X - FDownPos.X; break;
    // On the right and bottom sides the neighbour grows as the mouse moves towards the start.
    // Pressed at 500 and now at 480, a control 200 wide becomes 220.
    case alRight: delta = FDownPos.X - p.X; break;
    case alTop: delta = p.Y - FDownPos.Y; break;
    case alBottom: delta = FDownPos.Y - p.Y; break;
    default: return;
    }
    // Reckoned from the size at the press rather than the current one, so movement held back by
    // the minimum does not add up to an offset.
    Integer size = std::max(FMinSize, FStartSize + delta);
    if (Align() == alLeft || Align() == alRight) FControl->SetWidth(size); else FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Reported after a press that found a control to resize, even if its size did not change.
    // Clearing FControl then ends the drag.
    if (FControl) OnMoved(this);
    FControl = nullptr;
}

// ---------------------------------------------------------------- TScrollBox
TClass TScrollBox::StaticClass()
{
    static const TMetaClass meta("TScrollBox", TCustomControl::StaticClass(), NewComponent<TScrollBox>,
                                 [](TMetaClass& m) {
                                     m.OnMessage(WM_HSCROLL, &TScrollBox::WMHScroll);
                                     m.OnMessage(WM_VSCROLL, &TScrollBox::WMVScroll);
                                 });
    return &meta;
}

TScrollBox::TScrollBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 185;
    FHeight = 41;
}

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_HSCROLL | WS_VSCROLL;
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    if (HandleAllocated()) RecreateWnd();
}

void TScrollBox::Paint() { Canvas().FillRectColor(ClientRect(), Color()); }

void TScrollBox::Resize()
{
    TCustomControl::Resize();
    UpdateScrollBars();
}

void TScrollBox::Loaded()
{
    TCustomControl::Loaded();
    UpdateScrollBars();
}

// Placing the children may change how far they reach, so the bars are measured again afterwards.
void TScrollBox::AlignControls(TControl* AControl, TRect& Rect)
{
    TCustomControl::AlignControls(AControl, Rect);
    UpdateScrollBars();
}

void TScrollBox::ChildPlacementChanged(TControl*) { Realign(); }

void TScrollBox::UpdateScrollBars()
{
    // Showing or hiding a bar changes the client area, which can lead back here through Resize or
    // AlignControls; the outer call's passes take care of that.
    if (FUpdatingBars) return;
    FUpdatingBars = true;
    // A bar shows where the children reach past the client area without bars, or beside the other
    // bar where that one shows, whatever bars showed before (two could otherwise keep each other).
    // A bar shown or hidden moves the aligned children: a few passes until the client area stays.
    // By bar (SB_HORZ, SB_VERT): its thickness, the client area's length without bars and beside
    // the other bar, the children's extent.
    const Integer thickness[2] = {ScrollBarState(SB_HORZ).Look.Size, ScrollBarState(SB_VERT).Look.Size};
    // Taken from the outer size, so it does not depend on the bars now shown. With a width of 185,
    // a frame of 2 and bars 16 thick, the length is 181 bare and 165 beside the other bar.
    const Integer bare[2] = {std::max(Width() - 2 * BorderWidthNC(), 0), std::max(Height() - 2 * BorderWidthNC(), 0)};
    const Integer beside[2] = {std::max(bare[SB_HORZ] - thickness[SB_VERT], 0), std::max(bare[SB_VERT] - thickness[SB_HORZ], 0)};
    auto other = [](int bar) { return bar == SB_HORZ ? SB_VERT : SB_HORZ; };
    for (int pass = 0; pass < 4; ++pass) {
        const TRect before = ClientRect();
        Integer extent[2] = {0, 0};
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible()) continue;
            // Children stand at scrolled positions; adding the scroll position gives their place
            // in the whole content. One at -30, 200 wide, with a position of 30, reaches 200.
            extent[SB_HORZ] = std::max(extent[SB_HORZ], c->Left() + c->Width() + FPos[SB_HORZ]);
            extent[SB_VERT] = std::max(extent[SB_VERT], c->Top() + c->Height() + FPos[SB_VERT]);
        }
        bool shown[2] = {extent[SB_HORZ] > bare[SB_HORZ], extent[SB_VERT] > bare[SB_VERT]};
        // One bar narrows the room for the other direction, which may then need its own. With 37
        // rows bare and 21 beside a bar, content 30 high needs a vertical bar once the horizontal
        // one shows.
        if (shown[SB_HORZ] != shown[SB_VERT])
            for (int bar : {SB_HORZ, SB_VERT}) shown[bar] = shown[bar] || extent[bar] > beside[bar];
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info;
            info.fMask = SIF_ALL;
            info.nMin = 0;
            // The range is inclusive, hence the 1 less. An extent of 300 with a page of 165 leaves
            // 135 as the furthest position, as Scrolled works out.
            info.nMax = extent[bar] - 1;
            info.nPage = static_cast<Cardinal>(shown[other(bar)] ? beside[bar] : bare[bar]);
            info.nPos = FPos[bar];
            SetScrollInfo(this, bar, &info, true);
        }
        if (ClientRect() == before) break;
    }
    FUpdatingBars = false;
}

void TScrollBox::ScrollTo(Integer x, Integer y)
{
    // Limits the position at the start; the far end is limited by Scrolled. Indexes 0 and 1 are
    // SB_HORZ and SB_VERT.
    Integer want[2] = {std::max(0, x), std::max(0, y)};
    Integer dx = FPos[0] - want[0], dy = FPos[1] - want[1];
    if (dx == 0 && dy == 0) return;
    // Stored before the children move, since UpdateScrollBars adds it to their positions and the
    // two have to agree when it runs.
    FPos[0] = want[0];
    FPos[1] = want[1];
    // the range follows once all the children have moved
    DisableAlign();
    ScrollBy(dx, dy);
    EnableAlign();
}

void TScrollBox::Scrolled(int bar, TMessage& message)
{
    TWMScroll scroll{message};
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), bar, &info);
    Integer page = static_cast<Integer>(info.nPage);
    Integer pos = FPos[bar];
    switch (scroll.ScrollCode()) {
    // The horizontal codes have the same values as these, so one switch serves both bars.
    case SB_LINEUP: pos -= 8; break;
    case SB_LINEDOWN: pos += 8; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Past the furthest position on purpose; the limit below brings it back by a page.
    case SB_BOTTOM: pos = info.nMax; break;
    // Other codes, such as the end of scrolling, move nothing.
    default: return;
    }
    // When the page is larger than the content the upper limit is 0, so the position goes back to
    // the start.
    pos = std::clamp(pos, 0, std::max(0, info.nMax + 1 - page));
    if (bar == SB_HORZ) ScrollTo(pos, FPos[1]); else ScrollTo(FPos[0], pos);
}

void TScrollBox::WMHScroll(TMessage& message) { Scrolled(SB_HORZ, message); }
void TScrollBox::WMVScroll(TMessage& message) { Scrolled(SB_VERT, message); }
