/*
 * Paints labels, group boxes, check boxes, radio buttons and scroll bars on a canvas and turns
 * mouse, keys and window messages into changes of their state. Label setters either repaint or,
 * where the size may change, drop the kept measurement and size the label again. The check box and
 * the radio button share one base: input goes to Toggle, then to SetState, which stores, repaints
 * and raises Click. Scroll bar input passes through DoScroll, where a handler may alter the
 * position, to SetParams, which limits and stores it.
 */
#include "platform/stdctrls/StdCtrls.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/Bitmaps.h"
#include "platform/stdctrls/ScrollBars.h"

namespace {
// The bitmap is shared by the callers and its font replaced at each call, so measure with the
// returned canvas at once and do not keep it for later.
TCanvas& MeasureCanvas(const TFont& font)
{
    static TBitmap measure;
    if (measure.Empty()) measure.SetSize(1, 1);
    measure.Canvas().Font().Assign(font);
    return measure.Canvas();
}
}  // namespace

Integer FontTextHeight(const TFont& font) { return MeasureCanvas(font).TextHeight("0"); }

Integer FontTextWidth(const TFont& font, const String& text) { return MeasureCanvas(font).TextWidth(text); }

// ---------------------------------------------------------------- TCustomLabel
TClass TCustomLabel::StaticClass()
{
    // No creator is given here, while TLabel below registers one.
    static const TMetaClass meta("TCustomLabel", TGraphicControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CM_TEXTCHANGED, &TCustomLabel::CMTextChanged);
        m.OnMessage(CM_FONTCHANGED, &TCustomLabel::CMFontChanged);
    });
    return &meta;
}
IMPLEMENT_CLASS(TLabel, TCustomLabel, NewComponent<TLabel>)

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle.Include(csReplicatable);
    // csOpaque goes with the initial FTransparent of false; SetTransparent keeps the two in step.
    FControlStyle.Include(csOpaque);
    FWidth = 65;
    FHeight = 17;
    FAutoSize = true;
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags)
{
    String text = GetText();
    // Measured as it is, an empty caption, or a lone "&" taken as a prefix, would have no extent;
    // the added blank gives it the height of a line.
    if ((flags & DT_CALCRECT) && (text.IsEmpty() || (FShowAccelChar && text == "&"))) text = text + " ";
    // With DT_NOPREFIX "A&B" shows its "&"; without it the "&" is dropped and the B underlined.
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    // The lines are broken once, before the shift below, and serve both passes of a disabled
    // caption; the shift does not change the width they were broken to.
    const std::vector<TTextLine>& lines = FLines.Lines(canvas.Handle(), text, rect.Width(), flags);
    if (!Enabled()) {
        // The platform's disabled text: white shifted by one pixel, then grey.
        rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
        canvas.Font().SetColor(clBtnHighlight);
        DrawTextLines(canvas.Handle(), lines, &rect, flags);
        // The rect goes back by the same pixel, so the grey text lies where enabled text would.
        rect = TRect{rect.Left - 1, rect.Top - 1, rect.Right - 1, rect.Bottom - 1};
        canvas.Font().SetColor(clBtnShadow);
    }
    DrawTextLines(canvas.Handle(), lines, &rect, flags);
}

void TCustomLabel::Paint()
{
    // Indexed by the alignment's value, so the order here has to follow that of TAlignment.
    static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    if (!FTransparent) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.FillRect(rect);
    }
    // A clear brush lets the text go over the background without filling a box behind it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The order follows TEllipsisPosition, whose value is the index.
    static const UINT ellipses[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
    UINT flags = DT_EXPANDTABS | (FWordWrap ? UINT(DT_WORDBREAK) : 0u) | alignments[FAlignment];
    // A label that sizes itself takes the size of its caption, so the ellipsis flags are left to
    // labels of a fixed size.
    if (!AutoSize()) flags |= ellipses[FEllipsisPosition];
    if (FLayout != tlTop) {
        // The measuring works on a copy, with the flags of the later drawing so that the lines
        // break alike. In a label 40 high with text 13 high dy is 27: the text starts at 27 for
        // tlBottom and at 13 for tlCenter.
        TRect calc = rect;
        DoDrawText(calc, flags | DT_CALCRECT);
        Integer dy = rect.Height() - calc.Height();
        rect.Top += FLayout == tlBottom ? dy : dy / 2;
    }
    DoDrawText(rect, flags);
}

// A word-wrapped caption is wrapped to the width the label is given (by its alignment, its
// anchors, a description or a call), its size then that of its lines: given the width of its widest
// line again, as a description read back gives it, it keeps its lines and its size.  A word wider
// than the width given takes a line of its own and widens the label, whose lines are then those
// of its own width, as it shows them: the caption is wrapped again to that width (where lines
// the narrower width kept apart may go on one) until no line is wider than it was wrapped to.
bool TCustomLabel::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    if (!Parent()) return false;
    // Without word wrap the width given does not matter; 0 as the key keeps the measurement valid
    // when the label's width changes.
    const Integer wrapWidth = FWordWrap ? NewWidth : 0;
    // The key holds the width and the font but not the text or the format, so a change of those
    // has to go through TextFormatChanged, which drops the measurement.
    if (!FCaptionSize || FCaptionSize->WrapWidth != wrapWidth || !FCaptionSize->Font.SameAs(Font())) {
        const UINT flags = DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? UINT(DT_WORDBREAK) : 0u);
        TRect rect{0, 0, wrapWidth, 0};
        DoDrawText(rect, flags);
        // With a width of 50 and a word 80 wide, the first measurement gives 80 and the caption is
        // wrapped again to 80; the loop ends once the result is no wider than that. The wrapping
        // width grows with each round.
        for (Integer wrapped = wrapWidth; FWordWrap && rect.Width() > wrapped;) {
            wrapped = rect.Width();
            rect = {0, 0, wrapped, 0};
            DoDrawText(rect, flags);
        }
        // The width kept is the one asked for (50), not the one the loop ended with (80), so the
        // same request is answered from here.
        FCaptionSize = {Font(), wrapWidth, {rect.Width(), rect.Height()}};
    }
    NewWidth = FCaptionSize->Size.cx;
    NewHeight = FCaptionSize->Size.cy;
    return true;
}

void TCustomLabel::TextFormatChanged()
{
    // The measurement has to go before AdjustSize, or CanAutoSize would answer with the size of
    // the old text or format.
    FCaptionSize.reset();
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value)
{
    TGraphicControl::SetAutoSize(value);
    TextFormatChanged();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    // The alignment moves the text within the label without changing its measured size, so a
    // repaint is enough.
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value)
{
    if (FTransparent == value) return;
    FTransparent = value;
    // A transparent label does not fill its rectangle, so it must not claim to be opaque, or what
    // lies behind would be left unpainted.
    if (value) FControlStyle.Exclude(csOpaque); else FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (FWordWrap == value) return;
    FWordWrap = value;
    TextFormatChanged();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    TextFormatChanged();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition value)
{
    if (FEllipsisPosition == value) return;
    FEllipsisPosition = value;
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* value)
{
    FFocusControl = value;
    // Asks for the notice that Notification uses to clear the pointer when the control is freed;
    // without it FFocusControl would dangle.
    if (value) value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&) { TextFormatChanged(); }

// The caption is measured again only in another font (CanAutoSize): a parent's font taken over
// again may be the same.
void TCustomLabel::CMFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    AdjustSize();
    Invalidate();
}

// ---------------------------------------------------------------- TCustomGroupBox
TClass TCustomGroupBox::StaticClass()
{
    static const TMetaClass meta("TCustomGroupBox", TCustomControl::StaticClass(), NewComponent<TCustomGroupBox>,
                                 [](TMetaClass& m) { m.OnMessage(CM_TEXTCHANGED, &TCustomGroupBox::CMTextChanged); });
    return &meta;
}
IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox, NewComponent<TGroupBox>)

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csParentBackground};
    FWidth = 185;
    FHeight = 105;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Keeps the children below the caption and inside the frame: with text 13 high, a rect of 0,
    // 0, 185, 105 becomes 2, 15, 183, 103.
    Rect.Top += FontTextHeight(Font());
    Rect = TRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
}

void TCustomGroupBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
    Integer h = canvas.TextHeight("0");
    // The top edge runs near the middle of the caption's height: text 13 high puts it at 5.
    TRect frame{0, h / 2 - 1, Width(), Height()};
    DrawEdge(canvas.Handle(), &frame, EDGE_ETCHED, BF_RECT);
    String text = GetText();
    if (text.IsEmpty()) return;
    // The caption interrupts the frame: its box is filled first.
    TRect r{8, 0, 0, h};
    DrawText(canvas.Handle(), text, text.Length(), &r, DT_CALCRECT | DT_SINGLELINE);
    // The measured box gets two more pixels, which DT_CENTER shares out on both sides of the text.
    // The fill needs the solid brush set above, so the brush is cleared after it.
    r.Right += 2;
    canvas.FillRect(r);
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawText(canvas.Handle(), text, text.Length(), &r, DT_SINGLELINE | DT_CENTER);
}

void TCustomGroupBox::CMTextChanged(TMessage&)
{
    Invalidate();
    Realign();
}

// ---------------------------------------------------------------- TButtonControl
TClass TButtonControl::StaticClass()
{
    // The class has no creator because IsRadio and Toggle are left to its descendants.
    static const TMetaClass meta("TButtonControl", TCustomControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CM_TEXTCHANGED, &TButtonControl::CMTextChanged);
        m.OnMessage(BM_GETCHECK, &TButtonControl::BMGetCheck);
        m.OnMessage(BM_SETCHECK, &TButtonControl::BMSetCheck);
        m.OnMessage(BM_CLICK, &TButtonControl::BMClick);
        m.OnMessage(WM_SETFOCUS, &TButtonControl::WMFocusChanged);
        m.OnMessage(WM_KILLFOCUS, &TButtonControl::WMFocusChanged);
    });
    return &meta;
}
IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl, NewComponent<TCustomCheckBox>)
IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox, NewComponent<TCheckBox>)
IMPLEMENT_CLASS(TRadioButton, TButtonControl, NewComponent<TRadioButton>)

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Clicks come from the state changes, not from mouse-up.
    FControlStyle = {csSetCaption, csDoubleClicks, csParentBackground};
    FTabStop = true;
    FWidth = 97;
    FHeight = 17;
}

// Click comes last, so a handler reads the new state. It also follows changes made by code or by
// BM_SETCHECK, while setting the same state again raises nothing.
void TButtonControl::SetState(TCheckBoxState value)
{
    if (FState == value) return;
    FState = value;
    Invalidate();
    Click();
}

void TButtonControl::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TButtonControl::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
    const Integer box = 13;
    // At a height of 17 the box starts at row 2. With the caption on the right it takes columns 0
    // to 13, and the text begins at 17, after a gap of 4.
    Integer top = (Height() - box) / 2;
    bool right = FAlignment == taRightJustify;
    TRect boxRect{right ? 0 : Width() - box, top, right ? box : Width(), top + box};
    // A grayed box carries the checked flag too, as it is the three-state style together with the
    // flag that shows the gray mark.
    UINT state = (IsRadio() ? DFCS_BUTTONRADIO : (FState == cbGrayed ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK)) |
                 (FState != cbUnchecked ? UINT(DFCS_CHECKED) : 0u) | (Enabled() ? 0u : UINT(DFCS_INACTIVE));
    DrawFrameControl(canvas.Handle(), &boxRect, DFC_BUTTON, state);
    String text = GetText();
    TRect textRect{right ? box + 4 : 0, 0, right ? Width() : Width() - box - 4, Height()};
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawText(canvas.Handle(), text, text.Length(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!Focused()) return;
    TRect focus = textRect;
    if (text.IsEmpty()) {
        // Without a caption the rectangle goes round the box, a pixel off it where there is room.
        focus = TRect{boxRect.Left - 2, boxRect.Top - 2, boxRect.Right + 2, boxRect.Bottom + 2};
        // A box at column 0 would put the rectangle at -2, outside the control, so it is cut to
        // the client area.
        IntersectRect(focus, focus, ClientRect());
    } else {
        // DT_CALCRECT gives the size of the text, and the rectangle is then centred by hand to
        // match DT_VCENTER: text 13 high in a height of 17 gives rows 1 to 16.
        DrawText(canvas.Handle(), text, text.Length(), &focus, DT_SINGLELINE | DT_CALCRECT);
        const Integer dy = (Height() - focus.Height()) / 2;
        focus = TRect{focus.Left - 1, dy - 1, focus.Right + 1, dy + focus.Height() + 1};
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.DrawFocusRect(focus);
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        // The focus is taken before Toggle, whose Click may run a handler.
        if (CanFocus()) SetFocus();
        Toggle();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::KeyPress(char16_t& Key)
{
    // The base class goes first, so a Key it changes no longer toggles. The Space used here is
    // then set to 0.
    TCustomControl::KeyPress(Key);
    if (Key == u' ') {
        Toggle();
        Key = 0;
    }
}

void TButtonControl::CMTextChanged(TMessage&) { Invalidate(); }

// The focus rectangle comes and goes with the focus, however it came (Tab, a click).
void TButtonControl::WMFocusChanged(TMessage& message)
{
    Invalidate();
    InheritedMessage(StaticClass(), message);
}

// The states 0, 1 and 2 equal the platform's BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE, so
// no translation is needed.
void TButtonControl::BMGetCheck(TMessage& message) { message.Result = FState; }

void TButtonControl::BMSetCheck(TMessage& message)
{
    // A value out of range is brought to the nearest state, so 5 becomes cbGrayed, which a radio
    // button then takes as checked.
    SetState(static_cast<TCheckBoxState>(std::clamp<std::intptr_t>(message.WParam, cbUnchecked, cbGrayed)));
}

void TButtonControl::BMClick(TMessage&) { Toggle(); }

void TCustomCheckBox::Toggle()
{
    // With FAllowGrayed the round is unchecked, grayed, checked, unchecked. A box grayed from code
    // leaves that state for checked even without it.
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

// A radio button has no grayed state and takes it as checked. Its own Click runs before the others
// in the parent are unchecked, so a handler may still find the former one checked. Unchecking them
// does not come back here in a loop, as a value other than cbChecked returns before the search.
void TRadioButton::SetState(TCheckBoxState value)
{
    if (value == cbGrayed) value = cbChecked;
    if (FState == value) return;
    TButtonControl::SetState(value);
    if (value != cbChecked || !Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
            other->SetChecked(false);
}

// ---------------------------------------------------------------- TScrollBar
IMPLEMENT_CLASS(TScrollBar, TCustomControl, NewComponent<TScrollBar>)

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque};
    FTabStop = true;
    // Without this the parent's colour would take the place of the one set next.
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 121;
    FHeight = ScrollBarSize;
}

void TScrollBar::SetKind(TScrollBarKind value)
{
    if (FKind == value) return;
    FKind = value;
    // A description gives the size for the orientation it gives.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax)
{
    // Thrown before anything is stored, so a refused call leaves the scroll bar as it was.
    if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
    // The highest position leaves room for the last page: 0 to 100 with a page of 10 stops at 91,
    // with a page of 0 at 100. A page longer than the range leaves AMin. Int64 keeps the
    // subtraction from overflowing.
    APosition = static_cast<Integer>(std::clamp<Int64>(APosition, AMin, std::max<Int64>(AMin, Int64(AMax) - std::max(FPageSize - 1, 0))));
    bool changed = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    Invalidate();
    // Raised after the new values are stored, so a handler reads them; a change of the limits
    // alone raises nothing.
    if (changed) OnChange(this);
}

void TScrollBar::SetPageSize(Integer value)
{
    if (FPageSize == value) return;
    FPageSize = std::max(0, value);
    // A larger page may lower the highest position, so the position is limited again: 95 with a
    // page of 10 becomes 91.
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

void TScrollBar::DoScroll(TScrollCode code, Int64 pos)
{
    // OnScroll gets the position before it is limited: a step of 1 from 100 offers 101, and
    // SetPosition then brings back 100 if that is the highest.
    Integer at = static_cast<Integer>(std::clamp<Int64>(pos, INT32_MIN, INT32_MAX));
    Scroll(code, at);
    SetPosition(at);
}

void TScrollBar::Paint()
{
    bool vertical = FKind == sbVertical;
    ::PaintScrollBar(Canvas(), ClientRect(), vertical, Int64(FPosition) - FMin, std::max(1, FPageSize), Int64(FMax) - FMin + 1);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) SetFocus();
    // The hit test gets the same offset, page and length as Paint, so a click meets the parts as
    // drawn. The length counts both ends: 0 to 100 is 101.
    switch (ScrollBarHit(ClientRect(), FKind == sbVertical, TPoint{X, Y}, Int64(FPosition) - FMin, std::max(1, FPageSize),
                         Int64(FMax) - FMin + 1)) {
    case shLineBack: DoScroll(scLineUp, Int64(FPosition) - FSmallChange); break;
    case shLineForward: DoScroll(scLineDown, Int64(FPosition) + FSmallChange); break;
    case shPageBack: DoScroll(scPageUp, Int64(FPosition) - FLargeChange); break;
    case shPageForward: DoScroll(scPageDown, Int64(FPosition) + FLargeChange); break;
    default: break;
    }
}

void TScrollBar::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_UP: case VK_LEFT: DoScroll(scLineUp, Int64(FPosition) - FSmallChange); break;
    case VK_DOWN: case VK_RIGHT: DoScroll(scLineDown, Int64(FPosition) + FSmallChange); break;
    case VK_PRIOR: DoScroll(scPageUp, Int64(FPosition) - FLargeChange); break;
    case VK_NEXT: DoScroll(scPageDown, Int64(FPosition) + FLargeChange); break;
    case VK_HOME: DoScroll(scTop, FMin); break;
    // FMax is what OnScroll is offered; SetParams then lowers it by the page, to 91 for a page of
    // 10 and a Max of 100.
    case VK_END: DoScroll(scBottom, FMax); break;
    default: break;
    }
}
