/*
 * Replaces the application's global hint window class while a hint component is enabled, and draws
 * the hints either as plain captions or as HTML. The component holds the settings, and a window
 * finds its component when it is constructed and reads fonts, colours and limits from it. Such a
 * window is made by the application through HintWindowClass, or by CreateCustom for a hint shown
 * from code. Two file-level pointers carry the state between them: the component whose class is in
 * force and the one a window is being made for. Sizing, activation and painting then run in the
 * window, and the HTML one also handles links.
 */
#include "styledcontrols/StyCustomHint.h"

#include <algorithm>

#include "foundation/StySysInfo.h"

const TEnumTypeInfo& TypeInfoOf(TStyHintHtml)
{
    static const TEnumTypeInfo info("TStyHintHtml", {"hhAuto", "hhYes"});
    return info;
}

IMPLEMENT_CLASS(TStyBaseHint, TStyCustomComponent, nullptr)
IMPLEMENT_CLASS(TStyBaseHintWindow, THintWindow, nullptr)
IMPLEMENT_CLASS(TStyHintBevel, TStyBevel, nullptr)
IMPLEMENT_CLASS(TStyCustomHintWindow, TStyBaseHintWindow, NewComponent<TStyCustomHintWindow>)
IMPLEMENT_CLASS(TStyCustomHTMLHintWindow, TStyBaseHintWindow, NewComponent<TStyCustomHTMLHintWindow>)

TClass TStyCustomHint::StaticClass()
{
    static const TMetaClass meta("TStyCustomHint", TStyBaseHint::StaticClass(), NewComponent<TStyCustomHint>,
                                 [](TMetaClass& m) {
        using C = TStyCustomHint;
        // The default MaxWidth of -4 stands for a quarter of the work area's width, see
        // RealMaxWidth. The font is stored only while UseScreenHintFont is off.
        TPublished<C>(&m)
            .Property("MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(-4)
            .Property("Font", [](C* c) { return &c->Font(); }, [](C* c, TFont* f) { c->Font().Assign(f); })
            .Stored([](C* c) { return !c->UseScreenHintFont(); })
            .Property("UseScreenHintFont", &C::UseScreenHintFont, &C::SetUseScreenHintFont).Default(true);
    });
    return &meta;
}

TClass TStyCustomHTMLHint::StaticClass()
{
    static const TMetaClass meta("TStyCustomHTMLHint", TStyCustomHint::StaticClass(), NewComponent<TStyCustomHTMLHint>,
                                 [](TMetaClass& m) {
        using C = TStyCustomHTMLHint;
        // A TColor keeps blue in the highest of its three colour bytes, so the default link colour
        // 0xFF0000 is blue, not red.
        TPublished<C>(&m)
            .Property("EnableHtml", &C::EnableHtml, &C::SetEnableHtml).Default(hhAuto)
            .Property("LinkColor", &C::LinkColor, &C::SetLinkColor).Type("TColor").Default(TColor(0xFF0000))
            .Property("LinkStyle", &C::LinkStyle, &C::SetLinkStyle).Default(TFontStyles{TFontStyle::fsUnderline})
            .Property("OnShow", &C::OnShow)
            .Property("OnHide", &C::OnHide)
            .Property("OnImageNeeded", &C::OnImageNeeded)
            .Property("OnImageNeededEx", &C::OnImageNeededEx)
            .Property("OnVariableNeeded", &C::OnVariableNeeded)
            .Property("OnTagFound", &C::OnTagFound)
            .Property("OnLinkClick", &C::OnLinkClick);
    });
    return &meta;
}

namespace {
TStyBaseHint* gHookInForce = nullptr;    // the component whose window class the hints use
TStyBaseHint* gCreatingWith = nullptr;   // the component a window being made belongs to
}

// ---------------------------------------------------------------- base hint

TStyBaseHint::TStyBaseHint(TComponent* AOwner) : TStyCustomComponent(AOwner) {}

// The component owns the windows tied to it. Each window's destructor erases it from FWindows,
// which is what makes the loop end; the list must not be walked with an iterator here.
TStyBaseHint::~TStyBaseHint()
{
    FEnabled = false;
    ApplyEnabled();
    while (!FWindows.empty()) delete FWindows.back();
}

TStyBaseHint* TStyBaseHint::HookInForce() { return gHookInForce; }

// The inherited call comes first because it ends the csLoading state, during which ApplyEnabled
// refuses to install the class.
void TStyBaseHint::Loaded()
{
    TStyCustomComponent::Loaded();
    ApplyEnabled();
}

void TStyBaseHint::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    ApplyEnabled();
}

// The application's hint window class follows the enabled component: enabling one disables the
// one in force; disabling puts back the class that was replaced.  The application makes its hint
// window again for the next hint.
void TStyBaseHint::ApplyEnabled()
{
    // FHookEnabled tells what has been carried out, FEnabled what is wanted; when they agree there
    // is nothing to do.
    if (FEnabled == FHookEnabled || !CanHook() || !Application) return;
    Application->CancelHint();
    if (FEnabled) {
        // Leaves FHookEnabled false, so the call from Loaded finds the difference again and
        // installs the class then.
        if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
        // Must precede the saving of the old class: the other component puts back the class it had
        // replaced, and that one is saved below. Saved earlier, FOldHintClass would name the
        // window class of a component that is no longer enabled.
        if (gHookInForce && gHookInForce != this) gHookInForce->SetEnabled(false);
        gHookInForce = this;
        FOldHintClass = HintWindowClass;
        HintWindowClass = GetHintWindowClass();
    } else {
        if (gHookInForce == this) gHookInForce = nullptr;
        if (FOldHintClass) HintWindowClass = FOldHintClass;
        FOldHintClass = nullptr;
    }
    // ShowHint goes off and back to its former value, so an application that shows no hints still
    // shows none afterwards.
    const bool show = Application->ShowHint();
    Application->SetShowHint(false);
    Application->SetShowHint(show);
    FHookEnabled = FEnabled;
}

// ApplyEnabled does nothing while the hook matches FEnabled, so a changed GetHintWindowClass would
// go unnoticed. Pretending to be disabled for one call takes the old class out; the second call
// installs the present one if the component is enabled.
void TStyBaseHint::ApplyEnabledAgain()
{
    if (FHookEnabled) {
        const bool enabled = FEnabled;
        FEnabled = false;
        ApplyEnabled();
        FEnabled = enabled;
    }
    ApplyEnabled();
}

// A negative FMaxWidth is a divisor of the work area's width: -4 on an area 1920 wide gives 480.
// Zero and above are pixels, so the division never meets zero.
Integer TStyBaseHint::RealMaxWidth() const
{
    if (FMaxWidth >= 0) return FMaxWidth;
    return Screen->WorkAreaRect().Width() / -FMaxWidth;
}

TStyBaseHintWindow::TStyBaseHintWindow(TComponent* AOwner, TStyBaseHint* AHintControl)
    : THintWindow(AOwner)
{
    // A window made through its class gets no component as an argument. It takes the one
    // CreateCustom has announced, or else the one in force, and FHintControl stays null when there
    // is neither. FIsCustom is true only for a window made for a given component.
    if (!AHintControl) AHintControl = gCreatingWith;
    FIsCustom = AHintControl != nullptr;
    FHintControl = AHintControl ? AHintControl : TStyBaseHint::HookInForce();
    if (FHintControl) FHintControl->FWindows.push_back(this);
}

// Create on a class takes just the owner, so the component travels in gCreatingWith. It is cleared
// on both ways out; left set, it would claim the next window the application makes.
TStyBaseHintWindow* TStyBaseHintWindow::CreateCustom(TClass WindowClass, TComponent* AOwner, TStyBaseHint* AHintControl)
{
    gCreatingWith = AHintControl;
    TObject* window = nullptr;
    try {
        window = WindowClass->Create(AOwner);
    } catch (...) {
        gCreatingWith = nullptr;
        throw;
    }
    gCreatingWith = nullptr;
    return static_cast<TStyBaseHintWindow*>(window);
}

TStyBaseHintWindow::~TStyBaseHintWindow()
{
    if (FHintControl) std::erase(FHintControl->FWindows, this);
    FHintControl = nullptr;
}

// ---------------------------------------------------------------- plain hint

TStyHintBevel::TStyHintBevel(TPersistent* AOwner) : TStyBevel(AOwner) { SetStyleOuter(bvLowered); }

TStyCustomHint::TStyCustomHint(TComponent* AOwner, bool Hookable) : TStyBaseHint(AOwner)
{
    FFont.SetName("MS Sans Serif");
    FFont.SetSize(8);
    FFont.SetColor(clInfoText);
    // In a constructor a virtual call reaches no further than the class under construction, so for
    // a descendant this still installs the plain window class. A descendant with another class has
    // to apply again in its own constructor.
    if (Hookable) ApplyEnabledAgain();
}

TStyCustomHint::~TStyCustomHint() = default;

TClass TStyCustomHint::GetHintWindowClass() const { return TStyCustomHintWindow::StaticClass(); }

// The screen's hint font is the system's: Tahoma of 8 points, whose bold face is a true one.
const TFont& TStyCustomHint::GetHintFont() const
{
    // Built once, on first use. The negative height is that of the characters without leading: 8
    // points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11.
    static const TFont screenHintFont = [] {
        TFont f;
        f.SetName("Tahoma");
        f.SetHeight(-11);
        f.SetColor(clInfoText);
        return f;
    }();
    return FUseFont ? screenHintFont : FFont;
}

// Copies the looks only. FEnabled is left alone, so assigning never changes which component is in
// force.
void TStyCustomHint::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TStyCustomHint*>(Source);
    if (!source) {
        TStyBaseHint::Assign(Source);
        return;
    }
    FBevel.Assign(&source->FBevel);
    FColor = source->FColor;
    FFont3D.Assign(&source->FFont3D);
    FMaxWidth = source->FMaxWidth;
    FFont.Assign(source->FFont);
    FUseFont = source->FUseFont;
}

// Returns only after ms has passed, with messages handled meanwhile. The plain window takes just
// Left and Top from the rectangle and works out its own size.
void TStyCustomHint::ShowHint(const String& Msg, Integer x, Integer y, Word ms)
{
    TStyBaseHintWindow* window = TStyBaseHintWindow::CreateCustom(GetHintWindowClass(), this, this);
    window->ActivateHint({x, y, -1, -1}, Msg);
    ProcessMessagesFor(ms);
    delete window;
}

// The hint's corner goes to the control's centre. BoundsRect is in the parent's coordinates, so
// the parent converts it: Left 10 and Width 80 give x = 50 there. An empty Msg falls back on the
// control's own hint.
void TStyCustomHint::ShowControlHint(const String& Msg, TControl* aControl, Word ms)
{
    if (!aControl || !aControl->Visible() || !aControl->Parent()) return;
    const TRect b = aControl->BoundsRect();
    const TPoint p = aControl->Parent()->ClientToScreen({b.Left + b.Width() / 2, b.Top + b.Height() / 2});
    ShowHint(Msg.IsEmpty() ? aControl->Hint() : Msg, p.X, p.Y, ms);
}

TStyCustomHintWindow::TStyCustomHintWindow(TComponent* AOwner, TStyBaseHint* AHintControl)
    : TStyBaseHintWindow(AOwner, AHintControl)
{
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
}

void TStyCustomHintWindow::CreateParams(TCreateParams& Params)
{
    TStyBaseHintWindow::CreateParams(Params);
    // Assigned, not added, so the inherited style bits are dropped. WS_DISABLED keeps mouse and
    // keyboard input away from the window.
    Params.Style = WS_POPUP | WS_DISABLED;
    Params.WindowClassStyle |= CS_DROPSHADOW;
}

// Needs a component; ActivateHint checks for one before calling. The 100 by 100 rectangle is
// arbitrary and serves only to read how far the bevel insets the left side, which is passed on as
// the margin.
void TStyCustomHintWindow::CalcTextRect(const String& Text, TRect& Rect)
{
    TStyCustomHint* hint = Hint();
    TFont font;
    font.Assign(hint->GetHintFont());
    const TRect inner = hint->Bevel().ClientRect({0, 0, 100, 100});
    MeasureCaption(Text, &hint->Font3D(), Rect, font, true, !hint->HideAccelChar(), inner.Left,
                   hint->HideAccelChar() ? UINT{DT_NOPREFIX} : 0);
}

void TStyCustomHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    TStyCustomHint* hint = Hint();
    if (!hint) {
        TStyBaseHintWindow::ActivateHint(Rect, AHint);
        return;
    }
    SetColor(hint->Color());
    // Measuring starts from the greatest width and no height. A text measured as 120 by 16 for a
    // hint at (300, 200) ends as the rectangle 300, 200, 426, 218 once the 6 and 2 extra pixels
    // are added.
    TRect r{0, 0, hint->RealMaxWidth(), 0};
    CalcTextRect(AHint, r);
    OffsetRect(r, Rect.Left, Rect.Top);
    r.Right += 6;
    r.Bottom += 2;
    TStyBaseHintWindow::ActivateHint(r, AHint);
}

void TStyCustomHintWindow::Paint()
{
    TStyCustomHint* hint = Hint();
    if (!hint) {
        TStyBaseHintWindow::Paint();
        return;
    }
    TCanvas& c = Canvas();
    // The constructor and DrawHintText leave the brush clear, so it has to be made solid again
    // before the background is filled.
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(hint->Color());
    c.FillRect(ClientRect());
    TRect r = hint->Bevel().PaintBevel(c, ClientRect(), true);
    OffsetRect(r, 2, 2);
    c.Font().Assign(hint->GetHintFont());
    DrawHintText(c, Caption(), r);
}

void TStyCustomHintWindow::DrawHintText(TCanvas& Canvas, const String& Text, const TRect& Rect)
{
    TStyCustomHint* hint = Hint();
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TStyDrawTextStyles styles;
    styles.Include(Enabled() ? dtEnabled : dtDisabled);
    // DT_NOPREFIX depends on the same setting as in CalcTextRect; if the two differed, the drawn
    // text could be of another size than the measured one.
    DrawCaptionText(Canvas, Text, &hint->Font3D(), Rect, DT_WORDBREAK | (hint->HideAccelChar() ? UINT{DT_NOPREFIX} : 0),
                    styles, nullptr);
}

// ---------------------------------------------------------------- HTML hint

TStyCustomHTMLHint::TStyCustomHTMLHint(TComponent* AOwner, bool Hookable) : TStyCustomHint(AOwner, Hookable)
{
    // The base constructor could only install the plain window class; from here on
    // GetHintWindowClass gives the HTML one, so the hook is made anew.
    if (Hookable) ApplyEnabledAgain();
}

TStyCustomHTMLHint::~TStyCustomHTMLHint() = default;

TClass TStyCustomHTMLHint::GetHintWindowClass() const { return TStyCustomHTMLHintWindow::StaticClass(); }

TStyCustomHTMLHintWindow::TStyCustomHTMLHintWindow(TComponent* AOwner, TStyBaseHint* AHintControl)
    : TStyBaseHintWindow(AOwner, AHintControl)
{
    SetCaption(String());
    FMaxWidth = Screen->Width();
    // The renderer gets its handlers here, whereas OnLinkClick is read from the component at the
    // moment of the click.
    if (TStyCustomHTMLHint* hint = HTMLHint()) {
        FRender.OnVariableNeeded = hint->OnVariableNeeded;
        FRender.OnImageNeeded = hint->OnImageNeeded;
        FRender.OnImageNeededEx = hint->OnImageNeededEx;
        FRender.OnTagFound = hint->OnTagFound;
        FHintFont.Assign(hint->GetHintFont());
    }
    FRender.SetDoubleBuffered(false);
}

// Without hhYes the text itself decides by its first six characters in any letter case, so
// "<HTML>Hi" counts as HTML. Setting the caption can bring CM_TEXTCHANGED and with it FitToText,
// so callers set FActivating first.
void TStyCustomHTMLHintWindow::SetHintText(const String& Text)
{
    SetCaption(Text);
    TStyCustomHTMLHint* hint = HTMLHint();
    FIsHTML = (hint && hint->EnableHtml() == hhYes) || SameText(Copy(Text, 1, 6), "<html>");
}

void TStyCustomHTMLHintWindow::PrepareRender()
{
    TStyHTMLData& d = *FRender.Data();
    d.FDefaultColor = FHintFont.Color();
    d.FDefaultBgColor = clNone;
    d.FDefaultStyle = FHintFont.Style();
    d.FDefaultHeight = FHintFont.Height();
    d.FDefaultFont = FHintFont.Name();
    if (TStyCustomHTMLHint* hint = HTMLHint()) {
        d.FLinkColor = hint->LinkColor();
        d.FLinkStyle = hint->LinkStyle();
    }
}

TRect TStyCustomHTMLHintWindow::CalcHintRect(Integer MaxWidth, const String& AHint)
{
    if (TStyCustomHTMLHint* hint = HTMLHint()) FHintFont.Assign(hint->GetHintFont());
    // Saved and restored instead of simply cleared, since FitToText calls this with the flag
    // already set. Without the flag, the caption change would lead through FitToText back into
    // this method.
    const bool activating = FActivating;
    FActivating = true;
    SetHintText(AHint);
    FActivating = activating;
    // An empty hint gives an empty rectangle and leaves FMaxWidth as it was.
    if (AHint.IsEmpty()) return {};
    FMaxWidth = MaxWidth;
    TRect r;
    if (FIsHTML) {
        PrepareRender();
        FRender.PrepareText(AHint, MaxWidth, FWordWrap);
        // An HTML text of 100 by 20 gives 100 by 22 here and 104 by 26 after AdjustHintRect.
        r = {0, 0, FRender.Data()->TextSize().cx, FRender.Data()->TextSize().cy + 2};
    } else {
        r = {0, 0, MaxWidth, 0};
        TCanvas& c = FRender.Canvas();
        c.Font().Assign(FHintFont);
        ::DrawText(c.Handle(), AHint, -1, &r, DT_CALCRECT | DT_NOPREFIX | (FWordWrap ? UINT{DT_WORDBREAK} : 0));
    }
    AdjustHintRect(r);
    return r;
}

void TStyCustomHTMLHintWindow::AdjustHintRect(TRect& Rect)
{
    Rect.Right += 4;
    Rect.Bottom += 4;
}

void TStyCustomHTMLHintWindow::LinkClick(const String& Href)
{
    if (TStyCustomHTMLHint* hint = HTMLHint()) hint->OnLinkClick(this, Href);
}

// Uses the width of the last CalcHintRect, or the screen's width before there was one.
void TStyCustomHTMLHintWindow::MeasureText(const String& Text, TRect& Rect)
{
    Rect = CalcHintRect(FMaxWidth, Text);
}

void TStyCustomHTMLHintWindow::SetWordWrap(bool Value)
{
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    FitToText();
}

// Resizes the window in place after a change of caption or wrapping. It does nothing during
// activation or measuring, where the caller settles the size.
void TStyCustomHTMLHintWindow::FitToText()
{
    if (FActivating) return;
    FActivating = true;
    const TRect r = CalcHintRect(FMaxWidth, Caption());
    FActivating = false;
    SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TStyCustomHTMLHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    if (Caption().IsEmpty() && AHint.IsEmpty()) return;
    FActivating = true;
    SetHintText(AHint);
    FActivating = false;
    TRect r = Rect;
    r.Bottom += 4;
    const TRect desk = Screen->WorkAreaRect();
    // Right and bottom are corrected before left and top, so a hint larger than the work area
    // keeps its beginning visible. On an area from 0 to 1920, a hint from 1900 to 2000 moves to
    // 1820 to 1920.
    if (r.Bottom > desk.Bottom) OffsetRect(r, 0, desk.Bottom - r.Bottom);
    if (r.Right > desk.Right) OffsetRect(r, desk.Right - r.Right, 0);
    if (r.Left < desk.Left) OffsetRect(r, desk.Left - r.Left, 0);
    if (r.Top < desk.Top) OffsetRect(r, 0, desk.Top - r.Top);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    HandleNeeded();
    // SWP_NOACTIVATE leaves the focus with the window the user is working in.
    SetWindowPos(this, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // A window activated again while still shown does not report a second time; ReleaseHandle ends
    // the showing.
    if (!FShownTold) DoShowHint();
    Invalidate();
}

void TStyCustomHTMLHintWindow::ReleaseHandle()
{
    if (FShownTold) DoHideHint();
    TStyBaseHintWindow::ReleaseHandle();
}

void TStyCustomHTMLHintWindow::PaintHintText(const TRect& Rect)
{
    // Kept for WndProc, which tests the mouse against links relative to where the text was last
    // painted.
    FTextRect = Rect;
    TCanvas& c = Canvas();
    c.Font().Assign(FHintFont);
    if (FIsHTML) {
        PrepareRender();
        FRender.PrepareText(Caption(), FMaxWidth - 4, true);
        FRender.DrawText(c, {0, 0}, Rect, clNone);
    } else {
        TRect r = Rect;
        c.Brush().SetStyle(TBrushStyle::bsClear);
        ::DrawText(c.Handle(), Caption(), -1, &r, DT_NOPREFIX | (FWordWrap ? UINT{DT_WORDBREAK} : 0));
    }
}

void TStyCustomHTMLHintWindow::DoShowHint()
{
    // The cursor in use before the hint is what WndProc shows off the links and what DoHideHint
    // puts back. The flag is set before the handler runs, so activating the window from within it
    // does not report again.
    FCursor = Screen->Cursor();
    FShownTold = true;
    if (TStyCustomHTMLHint* hint = HTMLHint()) hint->DoShow(this);
}

void TStyCustomHTMLHintWindow::DoHideHint()
{
    // FCursor holds a saved cursor only after DoShowHint, hence the test.
    if (FShownTold) Screen->SetCursor(FCursor);
    FShownTold = false;
    if (TStyCustomHTMLHint* hint = HTMLHint()) hint->DoHide(this);
}

void TStyCustomHTMLHintWindow::CreateParams(TCreateParams& Params)
{
    TStyBaseHintWindow::CreateParams(Params);
    Params.ExStyle &= ~Cardinal(WS_EX_TRANSPARENT);
}

// The window takes the mouse: a press on a link tells its href, the mouse over one shows the hand.
void TStyCustomHTMLHintWindow::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // A hint window normally answers that it is transparent to the mouse, and the messages
        // below would then go to the window underneath.
        Message.Result = HTCLIENT;
        return;
    case WM_LBUTTONDOWN: case WM_MOUSEMOVE: {
        if (!FIsHTML) break;
        String href;
        // The coordinates are signed 16-bit halves of LParam, and the casts keep negative ones:
        // 0xFFF6 is -10, not 65526.
        const TPoint p{static_cast<SmallInt>(Message.LParam & 0xFFFF),
                       static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF)};
        const bool overLink =
            FRender.IsCursorOverLink({p.X - FTextRect.Left, p.Y - FTextRect.Top}, {0, 0}, FTextRect, href);
        if (Message.Msg == WM_MOUSEMOVE) {
            Screen->SetCursor(overLink ? crHandPoint : FCursor);
        } else if (overLink) {
            // A press on a link ends here, while a press elsewhere and every mouse move go on to
            // the inherited handling.
            LinkClick(href);
            return;
        }
        break;
    }
    case CM_TEXTCHANGED:
        // The inherited handling comes first, then the window is fitted to the new caption, unless
        // FActivating holds that back.
        TStyBaseHintWindow::WndProc(Message);
        FitToText();
        return;
    }
    TStyBaseHintWindow::WndProc(Message);
}
