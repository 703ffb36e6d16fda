/*
 * Shows message balloons at a screen point or at the middle of a control and takes them away
 * again. ShowMessage creates a TStyMessageHintWindow, sets its title, colour, icon and group, and
 * activates it; ActivateHint may then take the mouse capture and a key hook. While these are held,
 * the hook and WndProc lead to Dismiss, which gives both back and releases the window handle but
 * keeps the window object. That object lives until HideMessage deletes it, which the component's
 * destructor does for the balloons still left.
 */
#include "styledcontrols/StyMessageHint.h"

#include "styledcontrols/StyCustomControl.h"

const TEnumTypeInfo& TypeInfoOf(TStyHintStyle)
{
    static const TEnumTypeInfo info("TStyHintStyle",
                                    {"hsRect", "hsRoundRect", "hsEllipse", "hsNoseRect", "hsNoseRoundRect", "hsNoseEllipse"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyHintPosition)
{
    static const TEnumTypeInfo info("TStyHintPosition", {"hpAboveLeft", "hpAboveRight", "hpBelowLeft", "hpBelowRight"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyHintOption)
{
    static const TEnumTypeInfo info("TStyHintOption",
                                    {"hoShowTitle", "hoShowCloseButton", "hoShowIcon", "hoRightAngledNose"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyHintCloseBtnType)
{
    static const TEnumTypeInfo info("TStyHintCloseBtnType", {"hcbCustom", "hcbToolTip", "hcbToolWindow"});
    return info;
}

// What a form description may set of a message hint.
TClass TStyMessageHint::StaticClass()
{
    static const TMetaClass meta("TStyMessageHint", TStyCustomShapeHint::StaticClass(), NewComponent<TStyMessageHint>,
                                 [](TMetaClass& m) {
        using C = TStyMessageHint;
        // Object properties such as Shadow and Gradient are set through Assign, so the component
        // keeps its own object and takes over only the settings of the one given.
        TPublished<C>(&m)
            .Property("AllowMultipleHints", &C::AllowMultipleHints, &C::SetAllowMultipleHints)
            .Property("CloseBtnType", &C::CloseBtnType, &C::SetCloseBtnType).Default(hcbToolTip)
            .Property("CloseBtnStyle", &C::CloseBtnStyle, &C::SetCloseBtnStyle).Default(ubsWin40)
            .Property("DefaultTitle", [](C* c) { return c->DefaultTitle(); }, &C::SetDefaultTitle)
            .Property("Distance", &C::Distance, &C::SetDistance).Default(1)
            .Property("Font3D", [](C* c) { return &c->Font3D(); }, [](C* c, TSty3DCaption* f) { c->Font3D().Assign(f); })
            .Property("Gradient", [](C* c) { return &c->Gradient(); }, [](C* c, TStyGradient* g) { c->Gradient().Assign(g); })
            .Property("HideAccelChar", &C::HideAccelChar, &C::SetHideAccelChar).Default(true)
            .Property("NoseAngleWidth", &C::NoseAngleWidth, &C::SetNoseAngleWidth).Default(25)
            .Property("NoseLength", &C::NoseLength, &C::SetNoseLength).Default(25)
            .Property("NoseWidth", &C::NoseWidth, &C::SetNoseWidth).Default(25)
            .Property("Options", &C::Options, &C::SetOptions).Default(TStyHintOptions{})
            .Property("Position", &C::Position, &C::SetPosition).Default(hpAboveRight)
            .Property("RoundRectWidth", &C::RoundRectWidth, &C::SetRoundRectWidth).Default(18)
            .Property("SetCapture", &C::SetCapture, &C::SetSetCapture).Default(true)
            .Property("Shadow", [](C* c) { return &c->Shadow(); }, [](C* c, TStyShadow* s) { c->Shadow().Assign(s); })
            .Property("Style", &C::Style, &C::SetStyle).Default(hsNoseRoundRect)
            .Property("ThemeGlobalMode", &C::ThemeGlobalMode, &C::SetThemeGlobalMode).Default(false)
            .Property("ThemeMode", &C::ThemeMode, &C::SetThemeMode).Default(ttmPlatform)
            .Property("TitleFont3D", [](C* c) { return &c->TitleFont3D(); },
                      [](C* c, TSty3DCaption* f) { c->TitleFont3D().Assign(f); })
            .Property("UseGradient", &C::UseGradient, &C::SetUseGradient).Default(false)
            .Property("UseSystemShadow", &C::UseSystemShadow, &C::SetUseSystemShadow).Default(false);
    });
    return &meta;
}
IMPLEMENT_CLASS(TStyMessageHintWindow, TStyShapeHintWindow, nullptr)

TStyMessageHint::TStyMessageHint(TComponent* AOwner) : TStyCustomShapeHint(AOwner, false) {}

// The windows point back to this component as their hint control, so they are removed while it is
// still whole.
TStyMessageHint::~TStyMessageHint() { HideMessages(-1); }

TClass TStyMessageHint::GetHintWindowClass() const { return TStyMessageHintWindow::StaticClass(); }

void TStyMessageHint::SetAllowMultipleHints(bool Value)
{
    FAllowMultipleHints = Value;
    // Windows gives the capture to one window at a time, so several balloons could not each hold
    // it. Passing false later does not switch the capture back on.
    if (Value) FSetCapture = false;
}

void TStyMessageHint::ShowMessage(const String& Msg, Integer x, Integer y, const String& aTitle, TColor aColor,
                                  TStyHintIconType aIcon, Integer aDisplayOrder)
{
    if (!FAllowMultipleHints) HideMessage();
    auto* window = new TStyMessageHintWindow(this, this);
    window->SetTitle(aTitle);
    // With clNone the window keeps the colour it has. A colour set here survives activation
    // because the window's ApplyHintColor does nothing.
    if (aColor != clNone) window->SetColor(aColor);
    window->SetIconType(aIcon);
    window->SetDisplayOrder(aDisplayOrder);
    if (FAllowMultipleHints) window->SetTag(static_cast<Integer>(FWindows.size()) - 1);
    window->ActivateHintExt({x, y, -1, -1}, Msg);
}

void TStyMessageHint::ShowControlMessage(const String& Msg, TControl* aControl, const String& aTitle, TColor aColor,
                                         TStyHintIconType aIcon, Integer aDisplayOrder)
{
    // Comes before the checks, so a call for a missing, hidden or parentless control still takes
    // the earlier balloon away.
    if (!FAllowMultipleHints) HideMessage();
    if (!aControl || !aControl->Visible() || !aControl->Parent()) return;
    // Left and Top count from the parent's client area, so the parent converts them. A 100 by 30
    // control at 40, 20 in a parent whose client area starts at 300, 200 gives p = 340, 220, and
    // the balloon points at 390, 235.
    TPoint p = aControl->Parent()->ClientToScreen({aControl->Left(), aControl->Top()});
    ShowMessage(Msg.IsEmpty() ? aControl->Hint() : Msg, p.X + aControl->Width() / 2, p.Y + aControl->Height() / 2,
                aTitle, aColor, aIcon, aDisplayOrder);
}

void TStyMessageHint::HideMessage(TStyMessageHintWindow* AWindow)
{
    if (!AWindow) return;
    AWindow->Dismiss();   // hides it (OnHide) unless a key or click did so already
    delete AWindow;
}

void TStyMessageHint::HideMessages(Integer aDisplayOrder)
{
    // Runs from the end because HideMessage deletes the window: one leaving the list does not
    // shift those still to be visited.
    for (Integer i = static_cast<Integer>(FWindows.size()) - 1; i >= 0; --i) {
        auto* window = static_cast<TStyMessageHintWindow*>(FWindows[static_cast<size_t>(i)]);
        // As -1 selects every balloon and is also a window's initial order, balloons without a
        // group cannot be hidden on their own.
        if (aDisplayOrder == -1 || window->DisplayOrder() == aDisplayOrder) HideMessage(window);
    }
}

void TStyMessageHint::DoHide(TStyBaseHintWindow* Window)
{
    TStyCustomShapeHint::DoHide(Window);
}

TStyMessageHintWindow::TStyMessageHintWindow(TComponent* AOwner, TStyBaseHint* AHintControl)
    : TStyShapeHintWindow(AOwner, AHintControl)
{
}

TStyMessageHintWindow::~TStyMessageHintWindow()
{
    // Covers a window deleted without Dismiss: the key hook holds this pointer and would otherwise
    // call into a destroyed object.
    if (FCapturing) {
        SetKeyPreviewHook(nullptr);
        if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    }
}

void TStyMessageHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    TStyShapeHintWindow::ActivateHint(Rect, AHint);
    auto* hint = static_cast<TStyMessageHint*>(FHintControl);
    // Without the capture FCapturing stays false, and WndProc then passes each message straight
    // on.
    if (!hint || !hint->SetCapture()) return;
    SetCaptureControl(this);
    FCapturing = true;
    // Keys go to the focused window, not to the one holding the mouse: watch them all.
    SetKeyPreviewHook([this](TWinControl*, Word) {
        Dismiss();
        return true;
    });
}

void TStyMessageHintWindow::Dismiss()
{
    if (FCapturing) {
        // Cleared first, because giving up the capture or the handle can send messages back into
        // WndProc, which would otherwise call Dismiss again.
        FCapturing = false;
        SetKeyPreviewHook(nullptr);
        // Another control may have taken the capture in the meantime; that one must keep it.
        if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    }
    if (HandleAllocated() || Visible()) ReleaseHandle();
}

void TStyMessageHintWindow::WndProc(TMessage& Message)
{
    if (FCapturing) {
        // Any key, any mouse button, the mouse off the client area, a change of the active window
        // or application, and a command take the balloon away.
        const Cardinal m = Message.Msg;
        const bool key = m >= WM_KEYFIRST && m <= WM_KEYLAST;
        // The range 0x201 to 0x209 covers press, release and double click of the left, right and
        // middle buttons. WM_MOUSEMOVE (0x200) and WM_MOUSEWHEEL (0x20A) lie just outside, so
        // moving over the balloon leaves it up.
        const bool button = m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK;
        if (key || button || m == WM_NCMOUSEMOVE || m == WM_ACTIVATE || m == WM_ACTIVATEAPP || m == WM_COMMAND ||
            m == CM_ACTIVATE || m == CM_DEACTIVATE || m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND) {
            Dismiss();
            // A left press still reaches the inherited handler after the balloon is gone; the
            // other messages that dismiss it end here.
            if (m != WM_LBUTTONDOWN) return;
        }
    }
    TStyShapeHintWindow::WndProc(Message);
}
