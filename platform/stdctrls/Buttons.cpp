/*
 * Implements a windowed push button, a variant of it with a picture, and a windowless button that
 * paints itself. TButton leaves drawing and clicks to the toolkit's widget unless its style is
 * owner-drawn; then its own mouse and space key handling tracks FPushed and calls Click. FActive
 * says which button takes Enter and follows CM_FOCUSCHANGED. TBitBtn composes its pictures and
 * hands them to the widget whenever its kind, glyph or picture count changes, which works only
 * once a handle exists. TSpeedButton keeps FDown and FState in step and looks through its parent's
 * controls so that one button of a group is down at a time.
 */
#include "platform/stdctrls/Buttons.h"

#include "platform/graphics/GdiApi.h"
#include "platform/stdctrls/ImgList.h"

namespace {

// The pictures of the button kinds, 18 pixels square on an olive background (transparent).
void DrawKindGlyph(TBitBtnKind kind, TBitmap& glyph)
{
    glyph.SetPixelFormat(TPixelFormat::pf32bit);
    glyph.SetSize(18, 18);
    TCanvas& c = glyph.Canvas();
    // The bottom left pixel has to stay olive in every picture, because UpdateGlyph takes the
    // colour found there as the transparent one.
    c.FillRectColor(TRect{0, 0, 18, 18}, clOlive);
    c.Pen().SetWidth(3);
    // Sets the colour only; the pen keeps the width of 3 set above, and the kinds with a thin
    // outline change it to 1 themselves.
    const auto line = [&c](TColor colour, std::vector<TPoint> points) {
        c.Pen().SetColor(colour);
        c.Polyline(points);
    };
    const auto cross = [&](TColor colour) {
        line(colour, {{4, 4}, {13, 13}});
        line(colour, {{13, 4}, {4, 13}});
    };
    switch (kind) {
    case bkOK:
    case bkYes: line(clGreen, {{3, 9}, {7, 13}, {14, 4}}); break;
    case bkAll:
        line(clGreen, {{1, 8}, {4, 11}, {9, 4}});
        line(clGreen, {{7, 11}, {10, 14}, {16, 6}});
        break;
    case bkCancel:
    case bkNo: cross(clRed); break;
    case bkAbort:
        c.Pen().SetWidth(1);
        c.Pen().SetColor(clMaroon);
        c.Brush().SetColor(clRed);
        c.Ellipse(1, 1, 17, 17);
        c.FillRectColor(TRect{5, 8, 13, 10}, clWhite);
        break;
    case bkIgnore: line(clNavy, {{3, 14}, {14, 3}}); break;
    case bkRetry:
        line(clGreen, {{13, 5}, {9, 3}, {5, 4}, {3, 8}, {4, 12}, {8, 14}, {12, 13}});
        line(clGreen, {{10, 5}, {14, 5}, {14, 1}});
        break;
    case bkClose:
        c.Pen().SetWidth(1);
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clTeal);
        c.Rectangle(4, 1, 14, 17);
        c.FillRectColor(TRect{10, 8, 12, 10}, clYellow);
        break;
    case bkHelp:
        line(clNavy, {{5, 6}, {6, 3}, {9, 2}, {12, 3}, {13, 6}, {9, 9}, {9, 12}});
        c.FillRectColor(TRect{8, 14, 11, 17}, clNavy);
        break;
    default: break;
    }
}
}  // namespace

// ---------------------------------------------------------------- TButton
TClass TButton::StaticClass()
{
    static const TMetaClass meta("TButton", TWinControl::StaticClass(), NewComponent<TButton>, [](TMetaClass& m) {
        m.OnMessage(CM_DIALOGKEY, &TButton::CMDialogKey);
        m.OnMessage(CM_DIALOGCHAR, &TButton::CMDialogChar);
        m.OnMessage(CM_FOCUSCHANGED, &TButton::CMFocusChanged);
        m.OnMessage(WM_GETDLGCODE, &TButton::WMGetDlgCode);
        m.OnMessage(BM_SETSTATE, &TButton::BMSetState);
        m.OnMessage(BM_GETSTATE, &TButton::BMGetState);
        m.OnMessage(WM_SETFOCUS, &TButton::WMFocusChanged);
        m.OnMessage(WM_KILLFOCUS, &TButton::WMFocusChanged);
        m.OnMessage(CM_ENABLEDCHANGED, &TButton::CMEnabledChanged);
    });
    return &meta;
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    // Clicks come from the toolkit's button: no csClickEvents, so mouse-up does not click again.
    FControlStyle = {csSetCaption, csDoubleClicks};
    FTabStop = true;
    FWidth = 75;
    FHeight = 25;
}

void TButton::CreateParams(TCreateParams& Params)
{
    // The base fills in the parameters first, so that it cannot overwrite the kind set here.
    TWinControl::CreateParams(Params);
    Params.Kind = TWindowKind::wkButton;
}

void TButton::InitializeWindow()
{
    TWinControl::InitializeWindow();
    // SetDefault sends nothing while there is no handle, so a button made default earlier gets its
    // frame here.
    FActive = FDefault;
    if (FActive) Perform(BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
}

void TButton::SetDefault(bool value)
{
    if (value == FDefault) return;
    FDefault = value;
    if (!HandleAllocated()) return;
    const TWinControl* focused = GetFocus();
    // A focused control on another form counts as no focus here, which leaves the decision to
    // FDefault.
    if (focused && focused->FormWindow() != FormWindow()) focused = nullptr;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(focused));
}

// A button with the focus takes Enter and shows the default frame; with none focused the
// default button does.
void TButton::CMFocusChanged(TMessage& message)
{
    const auto* focused = reinterpret_cast<const TControl*>(message.LParam);
    // Example: with an edit field focused, the default OK button is active. When the focus moves
    // to a Cancel button, Cancel becomes active and OK loses its frame; back in the edit field, OK
    // has it again. A null LParam also ends in FDefault, as the cast of null gives null.
    const bool active = dynamic_cast<const TButton*>(focused) ? focused == this : FDefault;
    if (active != FActive) {
        FActive = active;
        if (HandleAllocated()) Perform(BM_SETSTYLE, active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
    }
    InheritedMessage(StaticClass(), message);
}

void TButton::DefaultHandler(TMessage& message)
{
    if (message.Msg == BM_SETSTYLE && HandleAllocated()) {
        // Only the type bits of the style decide; other flags in WParam are masked off.
        WindowSystem().SetButtonDefault(FHandle, (message.WParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return;
    }
    TWinControl::DefaultHandler(message);
}

// A form that refuses the result (OK while a field is out of its range) hears no click either.
void TButton::Click()
{
    // A modal result of 0 means the button does not end a dialog, so the form is not asked.
    // Otherwise the form must accept the result before the inherited Click runs.
    if (FModalResult != 0)
        if (TWinControl* form = FormWindow(); form && !form->TakeModalResult(FModalResult)) return;
    TWinControl::Click();
}

void TButton::CMDialogKey(TMessage& message)
{
    const Word key = static_cast<Word>(message.WParam);
    // Enter goes by FActive and not FDefault, so a focused Cancel button gets it ahead of the
    // default OK. Escape goes by FCancel, wherever the focus is.
    if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) && CanFocus()) {
        Click();
        message.Result = 1;
        return;
    }
    InheritedMessage(StaticClass(), message);
}

// The caption's accelerator clicks the button, unless the form's focused field may not be left
// for it.
void TButton::CMDialogChar(TMessage& message)
{
    if (IsAccel(static_cast<Word>(message.WParam), Caption()) && CanFocus()) {
        // The key counts as handled even when InputMayActOn refuses the click.
        if (InputMayActOn(this)) Click();
        message.Result = 1;
    }
}

void TButton::WMGetDlgCode(TMessage& message) { message.Result = DLGC_BUTTON; }

// ---- owner-drawn buttons

bool TButton::IsOwnerDrawnButton()
{
    // The style is asked from CreateParams each time and not stored, so a derived class turns on
    // the painting and input code below by adding BS_OWNERDRAW there. No window is needed for the
    // answer.
    TCreateParams params;
    CreateParams(params);
    return (params.Style & BS_TYPEMASK) == BS_OWNERDRAW;
}

void TButton::SetPushed(bool value)
{
    if (value == FPushed) return;
    FPushed = value;
    Invalidate();
}

void TButton::BMSetState(TMessage& message)
{
    SetPushed(message.WParam != 0);
    message.Result = 0;
}

void TButton::BMGetState(TMessage& message)
{
    message.Result = (FPushed ? UINT(BST_PUSHED) : 0u) | (Focused() ? UINT(BST_FOCUS) : 0u);
}

void TButton::WMFocusChanged(TMessage& message)
{
    if (message.Msg == WM_KILLFOCUS) {
        // Forgetting the space key keeps its later release from clicking. While the mouse button
        // is held, the pushed look is left to MouseMove and MouseUp.
        FSpaceDown = false;
        if (!FMouseDown) SetPushed(false);
    }
    if (IsOwnerDrawnButton()) Invalidate();
    InheritedMessage(StaticClass(), message);
}

void TButton::CMEnabledChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (IsOwnerDrawnButton()) Invalidate();
}

void TButton::PaintWindow(TCanvas& canvas)
{
    if (!IsOwnerDrawnButton()) return;
    // The structure lives on the stack, so whoever handles CN_DRAWITEM may use the pointer only
    // during the call. The state bits combine: pressed, focused and enabled gives ODS_SELECTED
    // with ODS_FOCUS.
    TDrawItemStruct item;
    item.itemState = (FPushed ? Cardinal(ODS_SELECTED) : 0u) | (Focused() ? Cardinal(ODS_FOCUS) : 0u) | (Enabled() ? 0u : Cardinal(ODS_DISABLED));
    item.hwndItem = this;
    item.hDC = &canvas;
    item.rcItem = ClientRect();
    Perform(CN_DRAWITEM, 0, reinterpret_cast<std::intptr_t>(&item));
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Other buttons skip this because the toolkit reports their clicks; tracking the mouse here as
    // well would click twice.
    if (Button == mbLeft && IsOwnerDrawnButton() && Enabled()) {
        if (CanFocus() && !Focused()) SetFocus();
        FMouseDown = true;
        // With the capture, moves and the release still arrive when the pointer has left the
        // button.
        SetCaptureControl(this);
        SetPushed(true);
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // Sliding off the button raises it and sliding back presses it again, so FPushed tells MouseUp
    // whether the release counts.
    if (FMouseDown) SetPushed(PtInRect(ClientRect(), Point(X, Y)));
    TWinControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Worked out before SetPushed(false) clears FPushed. Click itself comes last, so its handlers
    // see a released button without the capture.
    const bool click = Button == mbLeft && FMouseDown && FPushed;
    if (Button == mbLeft && FMouseDown) {
        FMouseDown = false;
        SetCaptureControl(nullptr);
        SetPushed(false);
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
    if (click) Click();
}

void TButton::KeyDown(Word& Key, TShiftState Shift)
{
    // A held key repeats; FSpaceDown lets only the first press through.
    if (Key == VK_SPACE && IsOwnerDrawnButton() && !FSpaceDown) {
        FSpaceDown = true;
        SetPushed(true);
    }
    TWinControl::KeyDown(Key, Shift);
}

void TButton::KeyUp(Word& Key, TShiftState Shift)
{
    // The release clicks only if this button also saw the press, so a space pressed elsewhere and
    // let go here does nothing.
    const bool click = Key == VK_SPACE && FSpaceDown;
    if (click) {
        FSpaceDown = false;
        SetPushed(false);
    }
    TWinControl::KeyUp(Key, Shift);
    if (click) Click();
}

// ---------------------------------------------------------------- TBitBtn
IMPLEMENT_CLASS(TBitBtn, TButton, NewComponent<TBitBtn>)

void TBitBtn::SetKind(TBitBtnKind value)
{
    struct TKind { const char* Caption; Integer ModalResult; bool Default, Cancel; };
    // Indexed by the kind's value, so the rows must keep the order of TBitBtnKind. For example,
    // bkOK gives the caption "OK", modal result 1 and the default role. The first row only keeps
    // the places aligned, as bkCustom is never looked up.
    static const TKind kinds[] = {
        {"", 0, false, false},          {"OK", 1, true, false},       {"Cancel", 2, false, true},
        {"&Help", 0, false, false},     {"&Yes", 6, true, false},     {"&No", 7, false, true},
        {"&Close", 11, false, false},   {"Abort", 3, false, true},    {"&Retry", 4, false, false},
        {"&Ignore", 5, false, false},   {"&All", 8, false, false}};
    FKind = value;
    // Choosing a kind overwrites caption, modal result and both roles; going back to bkCustom
    // keeps whatever they are then.
    if (value != bkCustom) {
        const TKind& k = kinds[value];
        SetCaption(k.Caption);
        SetModalResult(k.ModalResult);
        SetDefault(k.Default);
        SetCancel(k.Cancel);
    }
    UpdateGlyph();
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner)
{
    // Editing the bitmap in place also refreshes the widget. The callback may hold this, since the
    // glyph is a member and does not outlive the button.
    FGlyph.OnChange = [this] { UpdateGlyph(); };
}

void TBitBtn::SetNumGlyphs(Integer value)
{
    // At least 1, because UpdateGlyph divides by it: 0 becomes 1 and 9 becomes 4.
    FNumGlyphs = std::clamp<Integer>(value, 1, 4);
    UpdateGlyph();
}

void TBitBtn::InitializeWindow()
{
    TButton::InitializeWindow();
    UpdateGlyph();
}

void TBitBtn::UpdateGlyph()
{
    if (!FHandle) return;
    TBitmap kindGlyph;
    TBitmap* source = &FGlyph;
    Integer count = FNumGlyphs;
    // A glyph of the button's own wins over the picture of its kind. The kind's picture is a
    // single one, so FNumGlyphs must not split it.
    if (FGlyph.Empty() && FKind != bkCustom) {
        DrawKindGlyph(FKind, kindGlyph);
        source = &kindGlyph;
        count = 1;
    }
    // The pictures lie side by side: a glyph 36 wide with a count of 2 gives two of 18. A custom
    // button without a glyph ends up with width 0, and the widget's picture is removed.
    const Integer width = source->Width() / count, height = source->Height();
    if (width <= 0 || height <= 0) {
        WindowSystem().SetButtonGlyph(FHandle, nullptr, nullptr);
        return;
    }
    TImageList list(nullptr);
    list.SetWidth(width);
    list.SetHeight(height);
    list.AddMasked(source, source->Canvas().Pixel(0, height - 1));
    TBitmap picture, disabled;
    for (TBitmap* b : {&picture, &disabled}) {
        b->SetPixelFormat(TPixelFormat::pf32bit);
        b->SetSize(width, height);
        // The pictures are drawn over the button's face colour, which then shows wherever the
        // glyph is transparent.
        b->Canvas().FillRectColor(TRect{0, 0, width, height}, clBtnFace);
    }
    list.Draw(picture.Canvas(), 0, 0, 0);
    // With two or more pictures the second one is the disabled look; otherwise it is made from the
    // first.
    if (count >= 2) list.Draw(disabled.Canvas(), 0, 0, 1);
    else list.Draw(disabled.Canvas(), 0, 0, 0, false);
    WindowSystem().SetButtonGlyph(FHandle, &picture, &disabled);
}

// ---------------------------------------------------------------- TSpeedButton
TClass TSpeedButton::StaticClass()
{
    static const TMetaClass meta("TSpeedButton", TGraphicControl::StaticClass(), NewComponent<TSpeedButton>,
                                 [](TMetaClass& m) {
                                     m.OnMessage(CM_TEXTCHANGED, &TSpeedButton::CMTextChanged);
                                     m.OnMessage(CM_MOUSEENTER, &TSpeedButton::CMMouseEnter);
                                     m.OnMessage(CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave);
                                 });
    return &meta;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // Clicks come from the button's own mouse handling.
    FControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque};
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 23;
    FHeight = 22;
}

void TSpeedButton::SetDown(bool value)
{
    // A button outside any group cannot stay down.
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    if (FDown && !FAllowAllUp) {
        // The only down button of its group stays down unless all may be up.
        bool other = false;
        if (Parent())
            for (Integer i = 0; i < Parent()->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex)
                    other = other || b->FDown;
        if (!other) return;
    }
    FDown = value;
    FState = value ? bsExclusive : bsUp;
    Invalidate();
    // The siblings' fields are set directly, which avoids another group search for each. Example:
    // with A down, setting B down leaves B down and raises A.
    if (value && Parent())
        for (Integer i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)); b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
                b->FDown = false;
                b->FState = bsUp;
                b->Invalidate();
            }
}

void TSpeedButton::SetFlat(bool value)
{
    if (FFlat == value) return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // A button already down keeps its bsExclusive look, but dragging starts in both cases so that
    // the release can toggle it.
    if (!FDown) {
        FState = bsPressed;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // Outside the button the look falls back to the lasting state: raised, or sunken if it is
    // down.
    TButtonState state = FDown ? bsExclusive : bsUp;
    if (ClientRect().Contains(TPoint{X, Y}) && !FDown) state = bsPressed;
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    FDragging = false;
    bool inside = ClientRect().Contains(TPoint{X, Y});
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (inside) {
        SetDown(!FDown);
        // SetDown may refuse to raise the only down button of a group, so the look is taken from
        // FDown afterwards and not from the value asked for.
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Click follows the change of state, so a handler reads the new FDown. A release outside does
    // not click.
    if (inside) Click();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMMouseEnter(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    FMouseInControl = true;
    // Only the flat look depends on the mouse, so other buttons need no repaint.
    if (FFlat) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    FMouseInControl = false;
    if (FFlat) Invalidate();
}

// Raised face, sunken when pressed or down; flat buttons show an edge only under the mouse or
// when down.  The glyph and caption move one pixel down and right while pressed.
void TSpeedButton::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    canvas.FillRectColor(r, Color());
    bool pressed = FState == bsPressed || FState == bsExclusive;
    if (!FFlat) {
        TRect edge = r;
        DrawEdge(canvas.Handle(), &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (pressed || (FMouseInControl && Enabled())) {
        TRect edge = r;
        DrawEdge(canvas.Handle(), &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    Integer shift = pressed ? 1 : 0;
    String text = GetText();
    Integer gw = FGlyph.Empty() ? 0 : FGlyph.Width(), gh = FGlyph.Empty() ? 0 : FGlyph.Height();
    // The font goes in before the text is measured, as the size depends on it. Greying changes the
    // canvas font and leaves the control's own Font alone.
    canvas.Font().Assign(Font());
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    TRect textRect{0, 0, 0, 0};
    // DT_CALCRECT only measures the caption into textRect and draws nothing.
    if (!text.IsEmpty()) DrawText(canvas.Handle(), text, text.Length(), &textRect, DT_CALCRECT | DT_SINGLELINE);
    Integer tw = textRect.Width(), th = textRect.Height();
    Integer spacing = gw > 0 && tw > 0 ? 4 : 0;
    bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    Integer total = horizontal ? gw + spacing + tw : gh + spacing + th;
    // Glyph, gap and caption are centred as one block. Example: a width of 80, a glyph of 16 and a
    // caption of 40 give a total of 16 + 4 + 40 = 60 and a start of 10, or 11 while pressed.
    Integer start = ((horizontal ? Width() : Height()) - total) / 2 + shift;
    TPoint glyphAt, textAt;
    if (horizontal) {
        // In that example blGlyphLeft puts the glyph at 10 and the caption at 30; blGlyphRight
        // puts the caption at 10 and the glyph at 54.
        Integer glyphX = FLayout == blGlyphLeft ? start : start + tw + spacing;
        Integer textX = FLayout == blGlyphLeft ? start + gw + spacing : start;
        glyphAt = {glyphX, (Height() - gh) / 2 + shift};
        textAt = {textX, (Height() - th) / 2 + shift};
    } else {
        Integer glyphY = FLayout == blGlyphTop ? start : start + th + spacing;
        Integer textY = FLayout == blGlyphTop ? start + gh + spacing : start;
        glyphAt = {(Width() - gw) / 2 + shift, glyphY};
        textAt = {(Width() - tw) / 2 + shift, textY};
    }
    if (gw > 0) canvas.Draw(glyphAt.X, glyphAt.Y, FGlyph);
    if (!text.IsEmpty()) {
        TRect t{textAt.X, textAt.Y, textAt.X + tw, textAt.Y + th};
        // A clear brush keeps the caption from painting a background box over the face.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        DrawText(canvas.Handle(), text, text.Length(), &t, DT_SINGLELINE);
    }
}
