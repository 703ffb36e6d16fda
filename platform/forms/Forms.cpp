/*
 * Runs the application's message loop and the forms, hints and monitor list that live on it. Each
 * form enters itself in Screen's list when constructed and leaves it when destroyed, and code that
 * may hold a pointer to a dead form checks that list first. Messages reach TCustomForm through its
 * class table; showing, closing, activation and menu changes are all worked out in those handlers
 * and passed to WindowSystem(). TApplication pumps events, then posted messages, then idle work,
 * and ShowModal runs the same pump in a nested loop. Focus moves pass through SetFocusedControl,
 * which also tells Application so that a hint tied to a field can go.
 */
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "platform/classes/FormReader.h"
#include "platform/forms/Dialogs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/Streams.h"
#include "platform/stdctrls/Buttons.h"

// Both globals are made during static initialisation, in this order, and are used below without a
// null check. Screen must exist before the first form is constructed, since the form's constructor
// registers there.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {

// Compares addresses and never dereferences the argument, so it may be asked about a form that has
// already been deleted.
bool IsLive(const TCustomForm* form)
{
    for (Integer i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i) == form) return true;
    return false;
}

}  // namespace

// Gives null for a null control, and also when the control's window is not a TCustomForm.
TCustomForm* GetParentForm(const TControl* Control)
{
    if (!Control) return nullptr;
    return dynamic_cast<TCustomForm*>(Control->FormWindow());
}

// ---------------------------------------------------------------- TCustomForm
TClass TCustomForm::StaticClass()
{
    // The table is built once, on the first call, with TWinControl's class as its base. A handler
    // added to the class needs a line here to be reached by its message number.
    static const TMetaClass meta("TCustomForm", TWinControl::StaticClass(), NewComponent<TCustomForm>, [](TMetaClass& m) {
        m.OnMessage(CM_DIALOGKEY, &TCustomForm::CMDialogKey);
        m.OnMessage(CM_DIALOGCHAR, &TCustomForm::CMDialogChar);
        m.OnMessage(CM_VISIBLECHANGED, &TCustomForm::CMVisibleChanged);
        m.OnMessage(CM_SHOWINGCHANGED, &TCustomForm::CMShowingChanged);
        m.OnMessage(CM_RELEASE, &TCustomForm::CMRelease);
        m.OnMessage(CM_MENUCHANGED, &TCustomForm::CMMenuChanged);
        m.OnMessage(CM_TEXTCHANGED, &TCustomForm::CMTextChanged);
        m.OnMessage(WM_CLOSE, &TCustomForm::WMClose);
        m.OnMessage(WM_ACTIVATE, &TCustomForm::WMActivate);
        m.OnMessage(WM_MDIACTIVATE, &TCustomForm::WMMDIActivate);
        m.OnMessage(WM_HELP, &TCustomForm::WMHelp);
        m.OnMessage(WM_NEXTDLGCTL, &TCustomForm::WMNextDlgCtl);
        m.OnMessage(CM_FIELDREFUSED, &TCustomForm::CMFieldRefused);
        m.OnMessage(CM_TEXTREFUSED, &TCustomForm::CMTextRefused);
    });
    return &meta;
}

IMPLEMENT_CLASS(TForm, TCustomForm, NewComponent<TForm>)

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // A form starts hidden, unlike what a plain control may do, so nothing appears until
    // SetVisible or the loaded description asks for it. Its colour and font are its own, not taken
    // from a parent.
    FVisible = false;
    FParentColor = false;
    FParentFont = false;
    FColor = clBtnFace;
    FBrush.SetColor(FColor);
    FWidth = 320;
    FHeight = 240;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // From here on IsLive answers true for this form, and the order of these calls is the creation
    // order that UpdateWindowMenu relies on.
    Screen->AddForm(this);
}

// The order matters. OnDestroy runs while the controls, the window and the Screen entry still
// exist; then the form is taken off the lists, its children and controls are deleted, and the
// window goes last.
TCustomForm::~TCustomForm()
{
    CallProtected(this, [this] { OnDestroy(this); });
    Destroying();
    if (FModal) FModalResult = mrCancel;
    // After this IsLive answers false, so the modal guard and the window menu items leave the form
    // alone.
    Screen->RemoveForm(this);
    // Clearing the main form also ends TApplication::Run, whose loop needs one.
    if (Application->MainForm() == this) Application->SetMainForm(nullptr);
    // The MDI children of a frame go before the frame's window does.
    if (FFormStyle == fsMDIForm && FHandle)
        for (TWinControl* c : WindowSystem().MDIChildren(FHandle)) delete c;
    // The controls go while this is still a form, so that their going reaches ControlGone here.
    while (!FControls.empty()) delete FControls.back();
    DestroyHandle();
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // Assigned, not added: style bits set by the base class are dropped here.
    Params.Style = WS_CLIPCHILDREN;
    switch (FFormStyle) {
    case fsMDIForm: Params.Kind = TWindowKind::wkMDIForm; break;
    case fsMDIChild: Params.Kind = TWindowKind::wkMDIChild; break;
    default: Params.Kind = TWindowKind::wkForm; break;
    }
}

void TCustomForm::InitializeWindow()
{
    // A document window can be made only while the main form is an MDI frame. The frame's own
    // window is created first if need be, because the child is put inside it before the rest of
    // the set-up runs.
    TWindowSystem& ws = WindowSystem();
    if (FFormStyle == fsMDIChild) {
        TCustomForm* frame = Application->MainForm();
        if (!frame || frame == this || frame->FormStyle() != fsMDIForm)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        frame->HandleNeeded();
        ws.SetParent(FHandle, frame->WindowHandle());
    }
    // SetBorderStyle and SetBorderIcons do nothing to the window while there is no handle, so the
    // stored frame settings are applied here, once one exists.
    ApplyFrame();
    TWinControl::InitializeWindow();
    UpdateMenuBar();
    Realign();
}

TRect TCustomForm::ClientRect() const
{
    // With a window the system's client size counts; before that the stored size stands in, 320 by
    // 240 for a new form.
    if (FHandle) {
        TSize s = WindowSystem().ClientSize(FHandle);
        return Rect(0, 0, s.cx, s.cy);
    }
    return Rect(0, 0, FWidth, FHeight);
}

TSize TCustomForm::SurfaceSize() const
{
    TRect r = ClientRect();
    return {r.Width(), r.Height()};
}

TCanvas& TCustomForm::Canvas()
{
    // A canvas set for a paint copy takes precedence over the window's. Otherwise the window is
    // created on demand, except during painting.
    if (FPaintCopyCanvas) return *FPaintCopyCanvas;
    if (!FInPaint) HandleNeeded();
    return WindowCanvas();
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect)
{
    TWinControl::AlignControls(AControl, Rect);
    // The base call alters Rect as it places aligned controls; what remains is the area handed to
    // the document windows.
    if (FFormStyle == fsMDIForm && FHandle) WindowSystem().SetMDIClientRect(FHandle, Rect);
}

void TCustomForm::PaintWindow(TCanvas&) { Paint(); }
void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // Both steps do nothing while csLoading is set, so they are repeated here, after the base
    // class has finished loading. Without this a form described as visible would stay off the
    // screen.
    if (FMenu) UpdateMenuBar();
    if (FVisible) Perform(CM_SHOWINGCHANGED);
}

void TCustomForm::InitializeForm()
{
    // The description is read down from the actual class to TForm. OnCreate follows, so its
    // handler can use what the description set up.
    InitInheritedComponent(this, TForm::StaticClass());
    OnCreate(this);
}

// ---- showing
void TCustomForm::Show()
{
    // SetVisible leads to the showing code when the form was hidden; BringToFront covers a form
    // that was already visible but behind others.
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

// The window a form centred on its owner opens over: its owner when that is a form, else the
// window it opens from (for a document window, the main window), else the main window.
TCustomForm* TCustomForm::CentringOwner() const
{
    // A candidate counts only if it exists, is not this form and is visible. Otherwise it becomes
    // null and the next choice is tried.
    const auto shown = [this](TCustomForm* form) { return form && form != this && form->Visible() ? form : nullptr; };
    TCustomForm* main = shown(Application->MainForm());
    if (FPosition == poMainFormCenter) return main;
    if (TCustomForm* owner = shown(dynamic_cast<TCustomForm*>(Owner()))) return owner;
    TCustomForm* active = shown(Screen->ActiveForm());
    return active && active->FFormStyle != fsMDIChild ? active : main;
}

// A centred form is centred on the screen or on the window it opens over, and kept inside the
// work area of the monitor it lands on, title bar first.
void TCustomForm::PlaceOnScreen()
{
    // Runs on the first showing only, from CMShowingChanged. Positions other than the four centred
    // ones keep the bounds the form already has.
    if (FFormStyle == fsMDIChild) return;
    if (FPosition != poScreenCenter && FPosition != poDesktopCenter && FPosition != poMainFormCenter &&
        FPosition != poOwnerFormCenter)
        return;
    TCustomForm* owner = FPosition == poMainFormCenter || FPosition == poOwnerFormCenter ? CentringOwner() : nullptr;
    // Without a usable owner the form is centred on the screen. A 320 by 240 form on a 1920 by
    // 1080 screen gets left (1920 - 320) / 2 = 800 and top (1080 - 240) / 2 = 420.
    const TRect around = owner ? owner->BoundsRect() : WindowSystem().ScreenRect();
    Integer left = around.Left + (around.Width() - FWidth) / 2, top = around.Top + (around.Height() - FHeight) / 2;
    if (TMonitor* monitor = Screen->MonitorFromRect(Bounds(left, top, FWidth, FHeight))) {
        const TRect area = monitor->WorkareaRect();
        // The minimum is taken first and the maximum last, so a form larger than the work area
        // lines up with its left and top edges and overflows to the right and below.
        left = std::max(area.Left, std::min(left, area.Right - FWidth));
        top = std::max(area.Top, std::min(top, area.Bottom - FHeight));
    }
    SetBounds(left, top, FWidth, FHeight);
}

// Where the toolkit draws the title bar itself, a window narrower than its title would show the
// title cut: the window is made as wide as the title needs.
void TCustomForm::FitTitle()
{
    if (FFormStyle == fsMDIChild || FBorderStyle == bsNone) return;
    const Integer needed = WindowSystem().TitleBarWidth(Caption());
    if (FWidth < needed) SetWidth(needed);
}

// A form's window shows once the form is placed and told of its showing, and hides once told.
void TCustomForm::CMVisibleChanged(TMessage&) { Perform(CM_SHOWINGCHANGED); }

// Showing happens in a fixed order: create the window, size and place it the first time, call
// OnShow, show the window, apply its state, activate it, then set the focus. Hiding calls OnHide
// before the window disappears.
void TCustomForm::CMShowingChanged(TMessage&)
{
    if (ComponentState().Contains(csLoading)) return;   // shown once the description is read
    if (FVisible) {
        HandleNeeded();
        // Title fitting and placement happen once in the form's life, so a form the user has moved
        // reappears where it was. FitTitle goes first because it may change the width that
        // centring uses.
        if (!FShown) {
            FShown = true;
            FitTitle();
            PlaceOnScreen();
        }
        DoShow();
        // OnShow may have hidden the form again; going on would put up a window that FVisible says
        // is hidden.
        if (!FVisible) return;
        WindowSystem().SetVisible(FHandle, true);
        // SetWindowState only stores the value while the form is hidden, so a maximised or
        // minimised state reaches the window here.
        if (FWindowState != wsNormal) WindowSystem().SetWindowState(FHandle, FWindowState);
        if (StaysMinimised() || ShowingWithoutActivation(this)) return;   // a pop-up leaves the active window active
        WindowSystem().Activate(FHandle);
        // The window's first focus: the active control, else the first control in tab order.
        TWinControl* target = FActiveControl && FActiveControl->CanFocus() ? FActiveControl
                                                                           : FindNextControl(nullptr, true, true, false);
        if (target) target->SetFocus();
        if (FFormStyle == fsMDIChild) {
            if (TCustomForm* frame = Application->MainForm()) frame->UpdateWindowMenu();
        }
    } else {
        DoHide();
        if (FHandle) WindowSystem().SetVisible(FHandle, false);
    }
}

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }

TRect TCustomForm::NormalBounds() const
{
    // The window is asked for its normal bounds, except for a document window or a form without a
    // handle, which report their current ones.
    return FHandle && FFormStyle != fsMDIChild ? WindowSystem().NormalBounds(FHandle) : BoundsRect();
}

void TCustomForm::MakeFullyVisible(TMonitor* AMonitor)
{
    // Shrinks the form to the work area if it is too large, then moves it just far enough to fit.
    // With a work area from 0 to 1024, a form 320 wide at left 900 moves to 1024 - 320 = 704.
    TMonitor* monitor = AMonitor ? AMonitor : Monitor();
    if (!monitor) return;
    const TRect area = monitor->WorkareaRect();
    const Integer width = std::min(FWidth, area.Width()), height = std::min(FHeight, area.Height());
    const Integer left = std::max(area.Left, std::min(FLeft, area.Right - width));
    const Integer top = std::max(area.Top, std::min(FTop, area.Bottom - height));
    SetBounds(left, top, width, height);
}

TMonitor* TCustomForm::Monitor() const
{
    TRect r = BoundsRect();
    // Bounds are relative to the parent, so for a form inside another window they are shifted to
    // screen coordinates before the monitors are compared.
    if (Parent()) {
        const TPoint origin = Parent()->ClientOrigin();
        OffsetRect(r, origin.X, origin.Y);
    }
    return Screen->MonitorFromRect(r);
}

void TCustomForm::BringToFront()
{
    if (FHandle && FVisible && !StaysMinimised()) WindowSystem().Activate(FHandle);
}

// A minimised top-level window is not activated: the window manager would bring it back.
bool TCustomForm::StaysMinimised() const { return FWindowState == wsMinimized && FFormStyle != fsMDIChild; }

void TCustomForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle) return;
    FFormStyle = value;
    // The style selects the window kind in CreateParams, which is read when a window is created,
    // so an existing window cannot simply be adjusted.
    RecreateWnd();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value)
{
    FBorderStyle = value;
    ApplyFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons value)
{
    FBorderIcons = value;
    ApplyFrame();
}

void TCustomForm::ApplyFrame()
{
    // Needs an existing window; document windows are left out, as their frame is not set through
    // SetBorder. The full set of options is sent each time, so a changed property cannot leave an
    // old one behind.
    if (!FHandle || FFormStyle == fsMDIChild) return;
    TWindowFrame frame;
    frame.BorderStyle = FBorderStyle;
    frame.SystemMenu = FBorderIcons.Contains(biSystemMenu);
    frame.Minimize = FBorderIcons.Contains(biMinimize);
    frame.Maximize = FBorderIcons.Contains(biMaximize);
    frame.Help = FBorderIcons.Contains(biHelp);
    frame.StayOnTop = FFormStyle == fsStayOnTop;
    WindowSystem().SetBorder(FHandle, frame);
}

void TCustomForm::SetWindowState(TWindowState value)
{
    // Remembered even while hidden, for CMShowingChanged to apply when the form is shown.
    FWindowState = value;
    if (FHandle && FVisible) WindowSystem().SetWindowState(FHandle, value);
}

// ---- modal
TModalResult TCustomForm::ShowModal()
{
    // Refuses a form that is visible, disabled, already modal or a document window. The tests come
    // before any state is changed, so a refused call leaves the form as it was.
    if (FVisible || !FEnabled || FModal || FFormStyle == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    // Ends a press or drag in progress, so that no control keeps hold of the mouse while the modal
    // form is up.
    CancelMode();
    ReleaseCapture();
    FModal = true;
    FModalResult = mrNone;
    HandleNeeded();
    TCustomForm* previous = Screen->ActiveForm();
    // A document window is not a window to return to by itself, so its frame, the main form,
    // stands in for it.
    if (previous && previous->FFormStyle == fsMDIChild) previous = Application->MainForm();
    // The window belongs to the window active before, else to the main window.
    TCustomForm* owner = previous && previous != this ? previous : Application->MainForm();
    // The modal link is set up before Show, so the window already has its owner when it appears.
    // An owner without a handle is passed as null.
    WindowSystem().SetModal(FHandle, true, owner && owner != this && owner->FHandle ? owner->FHandle : nullptr);
    // The window that was active before (for a document window, its frame) becomes active again
    // when the modal form has gone, so that it has the keyboard (and its menu's shortcuts) back.
    struct TModalGuard {
        TCustomForm* Form;
        TCustomForm* Previous;
        ~TModalGuard()
        {
            // Either form may have been deleted during the modal loop, so both are looked up in
            // Screen's list before they are touched.
            if (IsLive(Form)) {
                Form->FModal = false;
                if (Form->FHandle) WindowSystem().SetModal(Form->FHandle, false, nullptr);
            }
            if (Previous && Previous != Form && IsLive(Previous) && Previous->Visible() && Previous->HandleAllocated())
                WindowSystem().Activate(Previous->WindowHandle());
        }
    };
    // Works through its destructor, so modal state is undone on a normal return, an early return
    // and an exception alike. It exists before Show because OnShow can throw.
    TModalGuard guard{this, previous};
    try {
        Show();
    } catch (...) {
        // An error in OnShow leaves ShowModal; the form does not stay up.
        if (IsLive(this)) Hide();
        throw;
    }
    if (Application->ModalHook) {
        // The hook is copied so that it can replace or clear ModalHook while it is running.
        auto hook = Application->ModalHook;
        CallProtected(this, [&] { hook(this); });
    }
    // The inner loop pumps messages until there is a result. The outer one goes round again when
    // CloseModal sets the result back to mrNone, which is how a refused close keeps the form open.
    do {
        while (FModalResult == mrNone && IsLive(this) && !Application->Terminated()) Application->HandleMessage();
        if (!IsLive(this)) return mrCancel;
        if (Application->Terminated()) FModalResult = mrCancel;
        else CloseModal();
    } while (FModalResult == mrNone);
    // Saved before Hide, because an OnHide handler may assign another result.
    TModalResult result = FModalResult;
    Hide();
    return result;
}

void TCustomForm::SetModalResult(TModalResult value)
{
    // On a modal form mrOk is dropped while AcceptFields refuses, and the earlier result stays.
    // Other results, mrCancel among them, are taken without that check.
    if (value == mrOk && FModal && !AcceptFields()) return;
    FModalResult = value;
    // The modal loop may be waiting for an event inside HandleMessage; waking it lets it notice
    // the result at once.
    if (FModal && value != mrNone && WindowSystemRegistered()) WindowSystem().WakeUp();
}

bool TCustomForm::TakeModalResult(Integer result)
{
    // Reports whether the value was kept: false when SetModalResult turned mrOk down.
    SetModalResult(result);
    return FModalResult == result;
}

void TCustomForm::CloseModal()
{
    // Starts from caNone, so a refusal by CloseQuery and an OnClose that picks caNone end the same
    // way, with the result cleared and the modal loop running on. With caFree the deletion is only
    // posted, and ShowModal can still hide the form and return.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    else if (action == caFree) Release();
}

// ---- closing
bool TCustomForm::CloseQuery()
{
    // A frame asks its document windows first and stops at the first refusal, before its own
    // OnCloseQuery is called. Without a handler the answer is yes.
    if (FFormStyle == fsMDIForm && FHandle)
        for (TWinControl* c : WindowSystem().MDIChildren(FHandle))
            if (auto* f = dynamic_cast<TCustomForm*>(c); f && !f->CloseQuery()) return false;
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }

void TCustomForm::Close()
{
    // A modal form is not closed here. The result makes ShowModal's loop call CloseModal, which
    // asks CloseQuery and OnClose itself; doing so here as well would ask twice.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    // The action offered to OnClose depends on the form: a document window is minimised if it has
    // the minimise icon and otherwise stays, while other forms hide. The handler may change it.
    TCloseAction action = FFormStyle == fsMDIChild ? (FBorderIcons.Contains(biMinimize) ? caMinimize : caNone) : caHide;
    DoClose(action);
    switch (action) {
    case caNone: break;
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    }
    // Closing the main form ends the application, unless it stayed open or was only minimised. The
    // form still exists here even after caFree, since Release only posts.
    if (Application->MainForm() == this && action != caNone && action != caMinimize) Application->Terminate();
}

// Deletion is put off until the posted message is delivered, so a form can be released from one of
// its own event handlers without being destroyed under it.
void TCustomForm::Release() { PostMessage(this, CM_RELEASE, 0, 0); }

void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::WMClose(TMessage&) { Close(); }

// ---- focus
void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl) return;
    // The control must lie inside this form; the form itself is refused. Null is allowed and
    // clears the property.
    if (control && (!ContainsControl(control) || control == this))
        throw EInvalidOperation("Invalid ActiveControl value");
    // On a visible form the focus is really moved, and FActiveControl follows in
    // SetFocusedControl. Otherwise the choice is stored, and CMShowingChanged gives it the focus
    // when the form is shown.
    if (FVisible && FHandle && control && control->CanFocus()) {
        control->SetFocus();
        return;
    }
    FActiveControl = control;
}

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    // Each call takes a new number. A handler that moves the focus calls back into this method and
    // raises the counter, so comparing it after each notification tells the outer call that it has
    // been overtaken and must stop.
    const unsigned change = ++FFocusChanges;
    FActiveControl = control ? control->ActiveControlOf() : nullptr;
    if (control == FFocusedControl) return;
    TWinControl* old = FFocusedControl;
    // Exit from the old control up to the first container shared with the new one, then enter
    // from below that container down to the new control.  The old control keeps the focus while
    // it is told: an OnExit that takes the focus back leaves everything as it was, and the control
    // the focus was going to hears nothing.  One that sends the focus elsewhere goes on from the
    // controls already told.  A field with a number out of its range keeps the focus, unless it
    // goes to a button that cancels the form.
    auto contains = [](TWinControl* a, TControl* b) { return a && b && a->ContainsControl(b); };
    // Set when this call was made from inside another one's exit loop. The walk then starts above
    // the control being told, so that none hears CM_EXIT twice, and the field check is left to the
    // outermost call.
    TWinControl* const outer = FExiting;
    const bool checkFields = !outer && control && !CancelsForm(control) && !ComponentState().Contains(csDestroying);
    try {
        // Stops at the first container that also holds the new control, as the focus is not
        // leaving that one. Moving from an edit in panel A to one in panel B tells the edit, then
        // A, but not a panel around both.
        for (TWinControl* c = FExiting ? FExiting->Parent() : old; c && c != this && !contains(c, control);
             c = c->Parent()) {
            FExiting = c;
            // The field is checked before CM_EXIT, so a refused field does not hear that it was
            // left.
            if (checkFields && c->CanFocus() && !AcceptField(c)) break;
            c->Perform(CM_EXIT);
            if (FFocusChanges != change) break;
        }
    } catch (...) {
        FExiting = outer;
        if (FFocusChanges == change) FFocusedControl = control;   // the window has the focus now
        throw;
    }
    FExiting = outer;
    // If a handler gave the focus back to the old control, the nested call found FFocusedControl
    // unchanged and returned early. Leaving here keeps that state.
    if (FFocusChanges != change) return;   // an OnExit moved the focus
    FFocusedControl = control;
    Application->FocusMoved(control);
    // Collected from the inside out and told in reverse, so a container hears CM_ENTER before the
    // control within it.
    std::vector<TWinControl*> enter;
    for (TWinControl* c = control; c && c != this && !contains(c, old); c = c->Parent()) enter.push_back(c);
    for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
        (*it)->Perform(CM_ENTER);
        if (FFocusChanges != change) return;   // an OnEnter moved the focus
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(control));   // every control on the form hears
}

void TCustomForm::SendCancelMode(TControl* Sender)
{
    if (FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<std::intptr_t>(Sender));
}

void TCustomForm::ControlGone(TControl* control)
{
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w) return;
    // Cleared for the control itself and for anything inside it, since deleting a container takes
    // its contents along. Otherwise the next focus change would use a dead control.
    if (FFocusedControl && w->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
    if (FExiting && w->ContainsControl(FExiting)) FExiting = nullptr;
    if (FActiveControl && w->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

bool TCustomForm::OfferToControls(TWinControl* parent, TMessage& message, bool windowless)
{
    // Goes depth first, in control order, and stops at the first nonzero Result. A hidden or
    // disabled container is skipped together with its contents, so accelerators on a hidden page
    // do not act.
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if ((!w && !windowless) || !c->Visible() || !c->Enabled()) continue;
        // Each control gets its own copy, so changes it makes to the message do not reach the next
        // one.
        TMessage m = message;
        c->WindowProc(m);
        if (m.Result != 0) {
            message.Result = m.Result;
            return true;
        }
        if (w && OfferToControls(w, message, windowless)) return true;
    }
    return false;
}

// An accelerator acts where it leads: the control that takes it asks whether the focused field may
// be left for it, and a label gives its focus control the focus, which is no leaving when that is
// the field itself.
void TCustomForm::CMDialogChar(TMessage& message) { OfferToControls(this, message, true); }

// Tab and Enter leave the focused control; Escape gives the form up.
// Escape takes a hint shown at a field away before it cancels the form.
void TCustomForm::CMDialogKey(TMessage& message)
{
    const Word key = static_cast<Word>(message.WParam);
    if (key == VK_ESCAPE && Application->ControlHintShown()) {
        Application->CancelHint();
        message.Result = 1;
        return;
    }
    // A key other than Escape is swallowed when the focused field may not be left. Escape passes,
    // so a form can be cancelled with a bad value in it.
    if (key != VK_ESCAPE && !MayLeaveFieldFor(nullptr)) {
        message.Result = 1;
        return;
    }
    TShiftState shift = KeyDataToShiftState(static_cast<Integer>(message.LParam));
    // Shift reverses the direction. Tab with Ctrl or Alt is left unanswered, with Result
    // untouched.
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        SelectNext(FFocusedControl, !shift.Contains(ssShift), true);
        message.Result = 1;
        return;
    }
    // Only windowed controls are offered Enter and Escape; the first that answers, such as a
    // default or cancel button, ends the search.
    if (key == VK_RETURN || key == VK_ESCAPE) OfferToControls(this, message, false);
}

// The next control in tab order (WParam 0) or the one before takes the focus; with LParam set,
// the control that WParam names.
void TCustomForm::WMNextDlgCtl(TMessage& message)
{
    if (message.LParam != 0) {
        auto* control = reinterpret_cast<TWinControl*>(message.WParam);
        if (control && control->CanFocus()) control->SetFocus();
        return;
    }
    SelectNext(FFocusedControl, message.WParam == 0, true);
}

void TCustomForm::WMActivate(TMessage& message)
{
    const bool active = LoWord(message.WParam) != WA_INACTIVE;
    // Repeated messages are ignored, so OnActivate and OnDeactivate alternate.
    if (active == FActive) return;
    FActive = active;
    if (active) {
        // Deactivation does not clear Screen's active form. It stays the last one activated, which
        // ShowModal and CentringOwner use when the application is in the background.
        Screen->SetActiveForm(this);
        Activate();
    } else {
        Deactivate();
    }
}

void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }

// ---- menus and MDI
void TCustomForm::SetMenu(TMainMenu* value)
{
    // The old menu is released completely before the new one is linked, so assigning the same menu
    // again also works. The free notification lets Notification clear FMenu if the menu is deleted
    // first.
    if (FMenu) {
        FMenu->SetWindowOwner(nullptr);
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = value;
    if (FMenu) {
        FMenu->SetWindowOwner(this);
        FMenu->FreeNotification(this);
    }
    UpdateMenuBar();
    // A document window has no bar of its own: its menu is merged into the frame's, which must be
    // rebuilt.
    if (FFormStyle == fsMDIChild)
        if (TCustomForm* frame = Application->MainForm(); frame && frame != this) frame->UpdateMenuBar();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMenu) {
        FMenu = nullptr;
        // During the form's own destruction the bar is not rebuilt.
        if (!ComponentState().Contains(csDestroying)) UpdateMenuBar();
    }
    if (AComponent == FWindowMenu) {
        FWindowMenu = nullptr;
        FWindowItems.clear();
    }
    // An entry deleted elsewhere leaves the list here, so that SetWindowMenu and UpdateWindowMenu
    // do not delete it a second time.
    FWindowItems.erase(std::remove(FWindowItems.begin(), FWindowItems.end(), AComponent), FWindowItems.end());
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
    if (AComponent == FLastActiveChild) FLastActiveChild = nullptr;
}

void TCustomForm::CMMenuChanged(TMessage&)
{
    if (FFormStyle == fsMDIChild) {
        if (TCustomForm* frame = Application->MainForm(); frame && frame != this) frame->UpdateMenuBar();
        return;
    }
    UpdateMenuBar();
}

// The frame's window menu lists a document window under its caption.
void TCustomForm::CMTextChanged(TMessage& message)
{
    TWinControl::CMTextChanged(message);
    if (FFormStyle != fsMDIChild) return;
    if (TCustomForm* frame = Application->MainForm(); frame && frame != this) frame->UpdateWindowMenu();
}

// The bar shows the form's menu; an MDI frame merges the active child's menu into it.
void TCustomForm::UpdateMenuBar()
{
    // Early calls are harmless to skip: Loaded and InitializeWindow call again once the form is
    // read and the window exists.
    if (!FHandle || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    if (FFormStyle == fsMDIChild) return;
    std::vector<TMenuItem*> items;
    if (FMenu) {
        TCustomForm* child = FFormStyle == fsMDIForm ? ActiveMDIChild() : nullptr;
        // Only a frame has an active child to merge. A form without a menu sends an empty list,
        // which clears the bar.
        items = FMenu->MergedItems(child ? child->Menu() : nullptr);
    }
    WindowSystem().SetMenuBar(FHandle, items);
}

Integer TCustomForm::MDIChildCount() const
{
    return FHandle && FFormStyle == fsMDIForm ? static_cast<Integer>(WindowSystem().MDIChildren(FHandle).size()) : 0;
}

TCustomForm* TCustomForm::MDIChildren(Integer index) const
{
    // Any index on a form that is not a frame with a window is out of range, matching
    // MDIChildCount's 0.
    if (!FHandle || FFormStyle != fsMDIForm) throw EListError(ListIndexErrorMessage(index));
    auto list = WindowSystem().MDIChildren(FHandle);
    if (index < 0 || index >= static_cast<Integer>(list.size()))
        throw EListError(ListIndexErrorMessage(index));
    return dynamic_cast<TCustomForm*>(list[index]);
}

TCustomForm* TCustomForm::ActiveMDIChild() const
{
    if (!FHandle || FFormStyle != fsMDIForm) return nullptr;
    return dynamic_cast<TCustomForm*>(WindowSystem().ActiveMDIChild(FHandle));
}

// The second argument picks the arrangement: 0 cascades, 1 tiles for tbHorizontal, 2 tiles for
// another FTileMode, and 3 arranges icons.
void TCustomForm::Cascade() { if (FHandle) WindowSystem().ArrangeMDI(FHandle, 0); }
void TCustomForm::Tile() { if (FHandle) WindowSystem().ArrangeMDI(FHandle, FTileMode == tbHorizontal ? 1 : 2); }
void TCustomForm::ArrangeIcons() { if (FHandle) WindowSystem().ArrangeMDI(FHandle, 3); }

void TCustomForm::Next()
{
    Integer n = MDIChildCount();
    // Next takes the last entry of the window system's list and Previous the second; with three
    // children these are indexes 2 and 1. With fewer than two there is nowhere to go.
    if (n > 1) WindowSystem().ActivateMDIChild(MDIChildren(n - 1)->WindowHandle());
}

void TCustomForm::Previous()
{
    if (MDIChildCount() > 1) WindowSystem().ActivateMDIChild(MDIChildren(1)->WindowHandle());
}

void TCustomForm::SetWindowMenu(TMenuItem* value)
{
    std::vector<TMenuItem*> old;
    // The list is emptied before the items are deleted. Each item is owned by this form, and its
    // going comes back through Notification, which erases from FWindowItems and would upset a loop
    // over it.
    old.swap(FWindowItems);
    for (TMenuItem* i : old) delete i;
    if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
    FWindowMenu = value;
    if (value) value->FreeNotification(this);
    UpdateWindowMenu();
}

namespace {
// Entry of an MDI child in the frame's window menu.
class TWindowMenuItem : public TMenuItem {
public:
    TWindowMenuItem(TComponent* owner, TCustomForm* child) : TMenuItem(owner), Child(child)
    {
        OnClick = TNotifyEvent(this, &TWindowMenuItem::Activate);
    }
    void Activate(TObject*)
    {
        // The child may have been closed since the menu was built, so it is looked up before its
        // handle is read.
        if (IsLive(Child) && Child->WindowHandle()) WindowSystem().ActivateMDIChild(Child->WindowHandle());
    }
    TCustomForm* Child;
};
}  // namespace

// The children are listed under the window menu as "&1 Caption", ... in creation order, the
// active one checked; each caption as its title shows it.
void TCustomForm::UpdateWindowMenu()
{
    // The entries are rebuilt from scratch each time, after the old ones are deleted, rather than
    // updated in place.
    if (!FWindowMenu || ComponentState().Contains(csDestroying)) return;
    std::vector<TMenuItem*> old;
    old.swap(FWindowItems);
    for (TMenuItem* i : old) delete i;
    if (!FHandle) return;
    std::vector<TWinControl*> children = WindowSystem().MDIChildren(FHandle);
    std::vector<TCustomForm*> ordered;
    // The window system's own order is not relied on. Walking Screen's list puts the children in
    // creation order, so their numbers do not jump about as windows are activated.
    for (Integer i = 0; i < Screen->FormCount(); ++i)
        if (std::find(children.begin(), children.end(), Screen->Forms(i)) != children.end())
            ordered.push_back(Screen->Forms(i));
    TCustomForm* active = ActiveMDIChild();
    if (!ordered.empty()) {
        auto* line = new TMenuItem(this);
        line->SetCaption("-");
        FWindowMenu->Add(line);
        FWindowItems.push_back(line);
    }
    Integer n = 0;
    for (TCustomForm* child : ordered) {
        // Hidden children take no number: with A shown, B hidden and C shown, the entries are "&1
        // A" and "&2 C".
        if (!child->Visible()) continue;
        auto* item = new TWindowMenuItem(this, child);
        item->SetCaption("&" + IntToStr(++n) + " " + LiteralCaption(ShownName(child->Caption())));
        item->SetRadioItem(true);
        item->SetChecked(child == active);
        FWindowMenu->Add(item);
        FWindowItems.push_back(item);
    }
}

// Sent to the frame when the active document window changes (LParam: the new one).
void TCustomForm::WMMDIActivate(TMessage& message)
{
    if (FFormStyle != fsMDIForm) return;
    auto* child = reinterpret_cast<TCustomForm*>(message.LParam);
    TCustomForm* old = FLastActiveChild;
    if (old == child) return;
    // Stored before any event runs, so a repeated message for the same child returns at once. The
    // free notification clears the pointer if the child is deleted.
    FLastActiveChild = child;
    if (old) old->RemoveFreeNotification(this);
    if (child) child->FreeNotification(this);
    UpdateMenuBar();
    UpdateWindowMenu();
    // The old child is told before the new one. FActive is set directly here, so a later
    // WM_ACTIVATE with the same state does not raise the event again.
    if (old && IsLive(old)) {
        old->FActive = false;
        old->Deactivate();
    }
    if (child) {
        child->FActive = true;
        Screen->SetActiveForm(child);
        child->Activate();
    }
}

// F1: the help context of the control (or of its nearest parent that has one, else the form's).
void TCustomForm::WMHelp(TMessage& message)
{
    Integer context = 0;
    // The walk stops at the first nonzero context. If none is found the message stays unanswered,
    // with Result as it was.
    for (TControl* c = reinterpret_cast<TControl*>(message.LParam); c && !context; c = c->Parent()) context = c->HelpContext();
    if (!context) context = HelpContext();
    if (context == 0) return;
    Application->HelpContext(context);
    message.Result = 1;
}

// ---------------------------------------------------------------- THintWindow
IMPLEMENT_CLASS(THintWindow, TCustomControl, NewComponent<THintWindow>)

THintWindowClass HintWindowClass = THintWindow::StaticClass();

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    FVisible = false;
    FParentColor = false;
    FColor = clInfoBk;
    FFont.SetColor(clInfoText);
}

// A hint takes no click: a press on it reaches the control beneath it.
void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TRANSPARENT;
    Params.Kind = TWindowKind::wkHint;
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint)
{
    // Measures without drawing: the text is wrapped at MaxWidth and r comes back at the size
    // needed. The margin added matches Paint's inset: text of 100 by 15 gives a window of 106 by
    // 17, and Paint takes 3 off each side and 1 off top and bottom, leaving 100 by 15 again.
    TRect r = Rect(0, 0, MaxWidth, 0);
    TCanvas& c = Canvas();
    c.Font().Assign(FFont);
    DrawText(c.Handle(), AHint, -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    // Rect is in screen coordinates. The text and bounds are set before the window is shown, so it
    // does not appear with the previous hint.
    SetCaption(AHint);
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    SetVisible(true);
    HandleNeeded();
    WindowSystem().SetVisible(FHandle, true);
    Invalidate();
}

void THintWindow::ReleaseHandle()
{
    // The window itself is destroyed, not just hidden; ActivateHint makes another when needed.
    SetVisible(false);
    DestroyHandle();
}

void THintWindow::Paint()
{
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    c.Brush().SetColor(FColor);
    c.FillRect(r);
    c.Pen().SetColor(clBlack);
    // The clear brush keeps the border from painting over the background, and the solid style is
    // put back for later drawing.
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(r);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Font().Assign(FFont);
    // The flags and inset must agree with CalcHintRect, or the text would wrap differently from
    // how it was measured.
    InflateRect(r, -3, -1);
    c.SetBkMode(TRANSPARENT);
    DrawText(c.Handle(), Caption(), -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

// ---------------------------------------------------------------- TApplication
IMPLEMENT_CLASS(TApplication, TComponent, NewComponent<TApplication>)

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    // These hooks route errors, pointer movement and menu selection from the lower layers to this
    // object. A menu item's long hint becomes the application's hint, and no item clears it.
    SetExceptionHandler([this](TObject* sender) { HandleException(sender); });
    SetMouseOverHook([this](TControl* control) { HintMouseMessage(control); });
    SetMenuSelectHook([this](TMenuItem* item) { SetHint(item ? GetLongHint(item->Hint()) : String()); });
    FIcon.OnChange = [this] {
        // The icon may change before a window system is registered, in which case nothing is sent.
        if (WindowSystemRegistered()) WindowSystem().SetApplicationIcon(FIcon.Empty() ? nullptr : &FIcon.Image());
    };
    RegisterFormClasses();
    PrintToFileRequest() = AskPrintFileName;
}

TApplication::~TApplication()
{
    Destroying();
    if (Application == this) {
        SetExceptionHandler(nullptr);
        SetMouseOverHook(nullptr);
        SetMenuSelectHook(nullptr);
    }
}

// Ends on Terminate, or when the main form is destroyed, since its destructor clears FMainForm.
void TApplication::Run()
{
    while (!FTerminated && FMainForm) HandleMessage();
}

void TApplication::ProcessMessages()
{
    // Handles what is pending without waiting and without raising OnIdle, for use inside long
    // work.
    WindowSystem().ProcessEvents(false);
    DeliverPostedMessages();
}

void TApplication::HandleMessage()
{
    // Passes true, where ProcessMessages passes false, so it can wait for an event. Posted
    // messages come next, and CM_RELEASE deletes its form there, outside the handler that asked
    // for it.
    WindowSystem().ProcessEvents(true);
    DeliverPostedMessages();
    Idle();
}

void TApplication::Idle()
{
    bool done = true;
    CallProtected(this, [&] { OnIdle(this, done); });
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Lets a loop waiting in HandleMessage come round and see the flag.
    if (WindowSystemRegistered()) WindowSystem().WakeUp();
}

void TApplication::HandleException(TObject* Sender)
{
    // Works only while an exception is being handled; outside a catch block there is none and the
    // call does nothing. It is thrown again so that the catch clauses can sort it by type.
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (EAbort&) {
    } catch (Exception& e) {
        // EAbort is caught first and ends silently. Errors of other kinds are wrapped in an
        // Exception, so OnException handlers deal with a single type.
        if (OnException.Assigned()) OnException(Sender, e);
        else ShowException(e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        if (OnException.Assigned()) OnException(Sender, wrapped);
        else ShowException(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        if (OnException.Assigned()) OnException(Sender, wrapped);
        else ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& E)
{
    String text = E.Message();
    // A full stop is added when the last character's code is above that of '.', as letters and
    // digits are: "File not found" becomes "File not found.", while "Done!" stays as it is. The
    // index is 1-based, so the last character is at Length().
    if (!text.IsEmpty() && text[text.Length()] > u'.') text += u'.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, Cardinal Flags)
{
    return ::MessageBox(nullptr, Text, Caption.IsEmpty() ? FTitle : Caption, Flags);
}

bool TApplication::HelpCommand(Word Command, std::intptr_t Data)
{
    // OnHelp is asked first and stops the viewer by setting callHelp to false, which counts as
    // handled. Without a viewer the answer is false.
    bool callHelp = true;
    if (OnHelp.Assigned()) {
        OnHelp(Command, Data, callHelp);
        if (!callHelp) return true;
    }
    return FHelpViewer ? FHelpViewer(Data) : false;
}

bool TApplication::HelpContext(std::intptr_t Context) { return HelpCommand(1, Context); }

void TApplication::SetHint(const String& value)
{
    if (value == FHint) return;
    FHint = value;
    OnHint(this);
}

void TApplication::HintMouseMessage(TControl* Control)
{
    // Movement within one control changes nothing, so the pause timer is not restarted by each
    // mouse move.
    if (Control == FHintControl) return;
    // Must precede the assignment below, because CancelHint clears FHintControl. It also stops a
    // timer still running for the previous control.
    CancelHint();
    FHintControl = Control;
    if (Control) Control->FreeNotification(this);   // a control freed under the pointer is forgotten
    SetHint(Control ? GetLongHint(Control->Hint()) : String());
    // The long hint is set at once, while the pop-up waits for FHintPause. The timer is stopped in
    // its own callback, so it fires once.
    if (FShowHint && Control && !Control->HoverHint().IsEmpty())
        StartLayerTimer(this, static_cast<Cardinal>(FHintPause), [this] {
            StopLayerTimer(this);
            CallProtected(this, [this] { ShowHintNow(); });
        });
}

// The control hears of the hint first (CM_HINTSHOW) and may change it or refuse it.
void TApplication::ShowHintNow()
{
    if (!FHintControl) return;
    const TPoint p = Mouse->CursorPos();
    THintInfo info;
    info.HintControl = FHintControl;
    info.HintWindowClass = HintWindowClass;
    // The hint opens 20 below the pointer: with the pointer at (500, 300) its top left corner is
    // (500, 320).
    info.HintPos = TPoint{p.X, p.Y + 20};
    info.HintMaxWidth = 300;
    info.HintColor = FHintColor;
    info.CursorPos = FHintControl->ScreenToClient(p);
    info.HintStr = GetShortHint(FHintControl->HoverHint());
    // The control receives the address of info and may edit it, which is why the class, colour,
    // width, position and text are read back from it below. A nonzero answer or an empty text
    // means no hint.
    if (FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<std::intptr_t>(&info)) != 0 || info.HintStr.IsEmpty())
        return;
    UseHintWindowClass(info.HintWindowClass);
    FHintWindow->SetColor(info.HintColor);
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    FHintWindow->ActivateHint(r, info.HintStr);
    // The same timer now counts down to hiding. Pause and display share it, so one StopLayerTimer
    // in CancelHint covers both.
    StartLayerTimer(this, static_cast<Cardinal>(FHintHidePause), [this] {
        StopLayerTimer(this);
        CancelHint();
    });
}

void TApplication::ShowControlHint(TControl* Control, const String& Text)
{
    // An empty text withdraws the hint, but only if it belongs to this control, so one field
    // cannot take away another's.
    if (Text.IsEmpty()) {
        if (Control && Control == FHintControl) CancelHint();
        return;
    }
    CancelHint();
    if (!Control) return;
    FHintControl = Control;
    Control->FreeNotification(this);
    UseHintWindowClass(THintWindow::StaticClass());
    FHintWindow->SetColor(FHintColor);
    TRect r = FHintWindow->CalcHintRect(300, Text);
    // Placed under the control's bottom left corner, not at the pointer, and shown at once without
    // CM_HINTSHOW or the usual pause.
    const TPoint at = Control->ClientToScreen(TPoint{0, Control->Height()});
    OffsetRect(r, at.X, at.Y);
    FHintWindow->ActivateHint(r, Text);
    // Set last, as CancelHint above clears it. The flag lets Escape and FocusMoved tell this hint
    // from one raised by the pointer.
    FControlHint = true;
    StartLayerTimer(this, ControlHintPause, [this] {
        StopLayerTimer(this);
        CancelHint();
    });
}

bool TApplication::ControlHintShown() const { return FControlHint && FHintWindow && FHintWindow->Visible(); }

void TApplication::FocusMoved(const TWinControl* focused)
{
    // The hint stays while the focus is on its control or on a container of it, and goes when the
    // focus moves elsewhere or is lost.
    if (FControlHint && !(focused && focused->ContainsControl(FHintControl))) CancelHint();
}

// The hint window is made again when a hint asks for another class; a class that is no hint
// window gives the plain one.
void TApplication::UseHintWindowClass(THintWindowClass cls)
{
    // These tests also make the cast below valid: whatever is created descends from THintWindow.
    if (!cls || !cls->InheritsFrom(THintWindow::StaticClass()) || !cls->CanCreate()) cls = THintWindow::StaticClass();
    if (FHintWindow && FHintWindow->ClassType() == cls) return;
    delete FHintWindow;
    FHintWindow = static_cast<THintWindow*>(cls->Create(this));
}

void TApplication::CancelHint()
{
    // Works in any state, with or without a timer, a window or a hint control, so callers need not
    // check first.
    StopLayerTimer(this);
    if (FHintWindow && FHintWindow->Visible()) FHintWindow->ReleaseHandle();
    FHintControl = nullptr;
    FControlHint = false;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMainForm) FMainForm = nullptr;
    if (AComponent == FHintWindow) FHintWindow = nullptr;
    // Cancelling also stops the pause timer, which would otherwise go on to show a hint for a
    // control that is gone.
    if (AComponent == FHintControl) CancelHint();   // a hint goes with its control
}

String TApplication::ExeName() const
{
    if (!FExeName.IsEmpty()) return FExeName;
    char buf[4096];
    // readlink does not end the text with a zero, so the length it returns is used. On failure the
    // name is empty. A name set in FExeName comes first.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? String(std::string(buf, static_cast<size_t>(n))) : String();
}

bool TApplication::Active() const
{
    for (Integer i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Active()) return true;
    return false;
}

void TApplication::BringToFront()
{
    if (FMainForm) FMainForm->BringToFront();
}

void TApplication::Minimize()
{
    if (FMainForm) FMainForm->SetWindowState(wsMinimized);
}

void TApplication::Restore()
{
    if (FMainForm) FMainForm->SetWindowState(wsNormal);
}

// ---------------------------------------------------------------- TScreen
IMPLEMENT_CLASS(TScreen, TComponent, NewComponent<TScreen>)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

Integer TScreen::Width() const { return WindowSystem().ScreenRect().Right; }
Integer TScreen::Height() const { return WindowSystem().ScreenRect().Bottom; }
TRect TScreen::WorkAreaRect() const { return WindowSystem().ScreenRect(); }

void TScreen::SetCursor(TCursor value)
{
    FCursor = value;
    // crDefault is passed on as it is; any other index is turned into its cursor handle first.
    WindowSystem().SetScreenCursor(value == crDefault ? crDefault : Cursors(value));
}

TCursor TScreen::Cursors(Integer index) const { return CursorHandle(index); }

void TScreen::SetCursors(Integer index, TCursor handle) { SetCursorHandle(index, handle); }

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

std::vector<String> TScreen::Fonts() const { return FontEngine().Families(); }

const std::vector<std::unique_ptr<TMonitor>>& TScreen::MonitorList() const
{
    // The list is filled when first asked for. Each monitor keeps its handle and its number,
    // counted from 0 by the size of the list so far.
    if (FMonitors.empty())
        for (const TMonitorFacts& facts : MonitorsBackend().Monitors())
            FMonitors.push_back(std::make_unique<TMonitor>(facts.Handle, static_cast<Integer>(FMonitors.size())));
    return FMonitors;
}

TMonitor* TScreen::MonitorFromRect(const TRect& ARect) const
{
    // Picks the monitor with the largest overlap; the first is the fallback when nothing overlaps,
    // and null comes back only when there are none. A window 300 by 200 with 120 of its width on
    // the first monitor and 180 on the second gives 24000 against 36000, so the second wins. Equal
    // areas keep the earlier one.
    TMonitor* best = MonitorList().empty() ? nullptr : MonitorList().front().get();
    Int64 bestArea = 0;
    for (const auto& monitor : MonitorList()) {
        TRect overlap;
        if (!IntersectRect(overlap, ARect, monitor->BoundsRect())) continue;
        const Int64 area = Int64(overlap.Width()) * overlap.Height();
        if (area > bestArea) {
            best = monitor.get();
            bestArea = area;
        }
    }
    return best;
}

TMonitorFacts TMonitor::Facts() const
{
    // Looked up afresh by handle on each call, so changed bounds are seen. A monitor no longer
    // reported gives default facts.
    for (const TMonitorFacts& facts : MonitorsBackend().Monitors())
        if (facts.Handle == FHandle) return facts;
    return {};
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    // The form is already off the list when OnActiveFormChange runs, so a handler does not find it
    // among the forms.
    if (FActiveForm == form) SetActiveForm(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    if (FActiveForm == form) return;
    // Assigned before the event, so the handler reads the new form; setting the same form again
    // raises nothing.
    FActiveForm = form;
    OnActiveFormChange(this);
}

TCursor LoadCursorFromResource(const String& name)
{
    // A resource of type CURSOR is preferred and RCDATA tried next; the first that exists is used,
    // and EResNotFound is thrown when neither does.
    const char* types[] = {"CURSOR", "RCDATA"};
    for (const char* type : types) {
        if (!ResourceExists(name, type)) continue;
        TResourceStream stream(name, type);
        std::vector<Byte> bytes(static_cast<size_t>(stream.Size()));
        if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        return WindowSystem().RegisterCursor(bytes);
    }
    throw EResNotFound("Resource " + name + " not found");
}
