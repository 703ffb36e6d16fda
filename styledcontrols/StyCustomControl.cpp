// The windowed bases: theme mode, transparency and opaque style, backgrounds, borders on the
// window's frame, focus follow-ups, the face controller link and moving and sizing.
#include "styledcontrols/StyCustomControl.h"

#include "foundation/StyClass.h"
#include "foundation/StyGraph.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "foundation/intfStyBase.h"

Integer BorderHitTest(TPoint P, TRect R, Integer Width)
{
    // Shrinks R by the band width; a point outside the inner rectangle gets the code of its side
    // or corner, one inside gets 0. For a 100 by 40 rectangle and Width 3 the inner one is 3, 3,
    // 97, 37: point (98, 39) gives HTBOTTOMRIGHT, (50, 1) HTTOP and (50, 20) 0. Points on the
    // inner edge count as inside.
    R = Rect(R.Left + Width, R.Top + Width, R.Right - Width, R.Bottom - Width);
    if (P.Y > R.Bottom) return P.X > R.Right ? HTBOTTOMRIGHT : P.X < R.Left ? HTBOTTOMLEFT : HTBOTTOM;
    if (P.Y < R.Top) return P.X > R.Right ? HTTOPRIGHT : P.X < R.Left ? HTTOPLEFT : HTTOP;
    return P.X > R.Right ? HTRIGHT : P.X < R.Left ? HTLEFT : 0;
}

// ---------------------------------------------------------------- TStyBaseCustomControl

TClass TStyBaseCustomControl::StaticClass()
{
    static const TMetaClass meta("TStyBaseCustomControl", TCustomControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CM_MOUSEENTER, &TStyBaseCustomControl::CMMouseEnter);
        m.OnMessage(CM_MOUSELEAVE, &TStyBaseCustomControl::CMMouseLeave);
        TPublished<TStyBaseCustomControl>(&m)
            .Property("About", &TStyBaseCustomControl::About, &TStyBaseCustomControl::SetAbout)
            .Stored(false)
            .Property("OnMouseEnter", &TStyBaseCustomControl::OnMouseEnter)
            .Property("OnMouseExit", &TStyBaseCustomControl::OnMouseExit);
    });
    return &meta;
}

TStyBaseCustomControl::TStyBaseCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {}

bool TStyBaseCustomControl::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyComponent::IID) return ProvideInterface<IStyComponent>(this, obj);
    return TCustomControl::GetInterface(iid, obj);
}

void TStyBaseCustomControl::EndUpdate(bool Repaint)
{
    // The counter never drops below zero. From 2, the first call leaves 1 and stays silent, the
    // second reaches 0 and reports the change if Repaint is set. A call made at 0 reports as well.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && Repaint) ObjectChanged(nullptr);
}

void TStyBaseCustomControl::ObjectChanged(TObject*)
{
    // Change reports from EndUpdate, the image change link and BackFX end here. Controls that need
    // no repaint on a change keep FNeedInvalidate false.
    if (FNeedInvalidate) Invalidate();
}

// Only the control's own enter and leave; those of its children pass through it.
void TStyBaseCustomControl::CMMouseEnter(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!message.LParam) DoMouseEnter();
}

void TStyBaseCustomControl::CMMouseLeave(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!message.LParam) DoMouseExit();
}

// ---------------------------------------------------------------- TStyCustomControl

TClass TStyCustomControl::StaticClass()
{
    static const TMetaClass meta("TStyCustomControl", TStyBaseCustomControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_ERASEBKGND, &TStyCustomControl::WMEraseBkgnd);
        m.OnMessage(WM_SETFOCUS, &TStyCustomControl::WMSetFocus);
        m.OnMessage(WM_KILLFOCUS, &TStyCustomControl::WMKillFocus);
        m.OnMessage(WM_NCHITTEST, &TStyCustomControl::WMNCHitTest);
        m.OnMessage(WM_MOVE, &TStyCustomControl::WMMove);
        m.OnMessage(WM_SIZE, &TStyCustomControl::WMSize);
        m.OnMessage(UM_THEMECHANGED, &TStyCustomControl::UMThemeChanged);
        m.OnMessage(WM_THEMECHANGED, &TStyCustomControl::WMThemeChanged);
        m.OnMessage(UM_OPAQUECHANGED, &TStyCustomControl::UMOpaqueChanged);
        m.OnMessage(UM_BACKCHANGED, &TStyCustomControl::UMBackChanged);
        m.OnMessage(UM_AFTERENTER, &TStyCustomControl::UMAfterEnter);
        m.OnMessage(UM_AFTEREXIT, &TStyCustomControl::UMAfterExit);
        m.OnMessage(CM_ENABLEDCHANGED, &TStyCustomControl::CMEnabledChanged);
        m.OnMessage(CM_STYLECHANGED, &TStyCustomControl::CMStyleChanged);
        m.OnMessage(CM_SYSCOLORCHANGE, &TStyCustomControl::CMSysColorChange);
        // The declared defaults have to agree with what a new control holds, as with Color and the
        // SetColor call in the constructor. A global image list is kept out of the ImageList
        // property because DefineProperties writes it under "Internal" instead.
        TPublished<TStyCustomControl>(&m)
            .Property("ThemeMode", &TStyCustomControl::ThemeMode, &TStyCustomControl::SetThemeMode)
            .Default(ttmPlatform)
            .Property("ThemeGlobalMode", &TStyCustomControl::ThemeGlobalMode, &TStyCustomControl::SetThemeGlobalMode)
            .Default(false)
            .Property("ParentThemeMode", &TStyCustomControl::ParentThemeMode, &TStyCustomControl::SetParentThemeMode)
            .Default(true)
            .Property("Flat", &TStyCustomControl::Flat, &TStyCustomControl::SetFlat).Default(false)
            .Property("Transparent", &TStyCustomControl::Transparent, &TStyCustomControl::SetTransparent)
            .Default(false)
            .Property("ImageIndex", &TStyCustomControl::ImageIndex, &TStyCustomControl::SetImageIndex).Default(0)
            .Property("ListIndex", &TStyCustomControl::ListIndex, &TStyCustomControl::SetListIndex).Default(0)
            .Property("ImageList", &TStyCustomControl::ImageList, &TStyCustomControl::SetImageList)
            .Stored([](const TStyCustomControl* c) { return !IsGlobalImageList(c->ImageList()); })
            .Property("FaceController", &TStyCustomControl::FaceController, &TStyCustomControl::SetFaceController)
            .Property("BackFX", &TStyCustomControl::BackFX, &TStyCustomControl::SetBackFX)
            .Property("OnAfterEnter", &TStyCustomControl::OnAfterEnter)
            .Property("OnAfterExit", &TStyCustomControl::OnAfterExit)
            .Property("Color").Default(clBtnFace);
    });
    return &meta;
}

const TEnumTypeInfo& TypeInfoOf(TStyThemeMode)
{
    static const TEnumTypeInfo info("TStyThemeMode", {"ttmNone", "ttmPlatform", "ttmNative"});
    return info;
}

TStyCustomControl::TStyCustomControl(TComponent* AOwner)
    : TStyBaseCustomControl(AOwner), FBackFX(std::make_unique<TStyBitmapEffectObject>())
{
    // The setters run inside an update block closed without a repaint, and the change events are
    // connected only afterwards, so construction reports no changes through them.
    BeginUpdate();
    SetColor(clBtnFace);
    SetBounds(Left(), Top(), 100, 40);
    SetTabStop(false);
    EndUpdate(false);
    FChangeLink.OnChange = TNotifyEvent(this, &TStyCustomControl::ObjectChanged);
    FBackFX->OnChange = TNotifyEvent(this, &TStyCustomControl::ObjectChanged);
    // Both flags are put in place before UpdateOpaque, which works out csOpaque from transparency,
    // theme and parent background.
    FControlStyle.Exclude(csOpaque);
    FControlStyle.Include(csParentBackground);
    UpdateOpaque();   // an opaque control paints all its pixels
}

TStyCustomControl::~TStyCustomControl()
{
    // Marks the control as being destroyed first, so that SetFaceController(nullptr) unregisters
    // it without asking for a repaint. The effect object and the image link are then cut off,
    // since their change events point to this control.
    Destroying();
    SetFaceController(nullptr);
    FBackFX->OnChange = TNotifyEvent();
    FChangeLink.Link(nullptr);
}

bool TStyCustomControl::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyFaceController::IID) return ProvideInterface<IStyFaceController>(this, obj);
    if (iid == IStyBackground::IID) return ProvideInterface<IStyBackground>(this, obj);
    return TStyBaseCustomControl::GetInterface(iid, obj);
}

// ---- theme

TStyThemeMode TStyCustomControl::EffectiveThemeMode()
{
    return ResolveThemeMode(this, FParentThemeMode, FThemeGlobalMode, FThemeMode);
}

void TStyCustomControl::SetThemeMode(TStyThemeMode Value)
{
    if (FThemeMode == Value) return;
    FThemeMode = Value;
    // In global mode the new value is only stored. SetThemeGlobalMode calls ThemeChanged itself
    // when that mode is switched off, and the stored value can count again then.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TStyCustomControl::SetThemeGlobalMode(bool Value)
{
    if (FThemeGlobalMode == Value) return;
    FThemeGlobalMode = Value;
    ThemeChanged();
}

void TStyCustomControl::SetParentThemeMode(bool Value)
{
    if (FParentThemeMode == Value) return;
    FParentThemeMode = Value;
    ThemeChanged();
}

void TStyCustomControl::SetCtlXP(bool Value)
{
    // Turns the old Boolean into a mode. The comparison leaves the mode untouched when it already
    // gives the requested answer.
    if (CtlXP() != Value) SetThemeMode(Value ? ttmPlatform : ttmNone);
}

void TStyCustomControl::ThemeChanged()
{
    if (ComponentState().Contains(csDesigning)) return;
    // The opaque flag is brought up to date before the repaint, because background erasing depends
    // on it. Child controls get UM_THEMECHANGED; those of this class answer it with ThemeChanged,
    // so the change travels down the tree.
    UpdateOpaque();
    Invalidate();
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Perform(UM_THEMECHANGED);
}

// ---- look

bool TStyCustomControl::UpdateOpaque()
{
    // The control is opaque unless it is transparent or a theme shows the parent's background
    // through it. The result tells whether csOpaque changed, which the property setters use to
    // decide on sending UM_OPAQUECHANGED. A themed, non-transparent control with a parent
    // background, for instance, is not opaque.
    const bool opaque = !(FTransparent || (IsThemed() && ParentBackground()));
    if (opaque == FControlStyle.Contains(csOpaque)) return false;
    if (opaque) FControlStyle.Include(csOpaque);
    else FControlStyle.Exclude(csOpaque);
    return true;
}

void TStyCustomControl::SetTransparent(bool Value)
{
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (UpdateOpaque()) Perform(UM_OPAQUECHANGED);
}

void TStyCustomControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value) return;
    // The inherited setter comes first because UpdateOpaque reads the new ParentBackground().
    TStyBaseCustomControl::SetParentBackground(Value);
    if (UpdateOpaque() && !IsUpdating()) Perform(UM_OPAQUECHANGED);
}

void TStyCustomControl::SetFlat(bool Value)
{
    if (FFlat == Value) return;
    FFlat = Value;
    FlatChanged();
    // The border is drawn at once instead of waiting for Paint. DrawFlatBorder still draws nothing
    // while the control has the focus or the mouse is above it.
    if (FFlat) DrawFlatBorder();
    else DrawNormalBorder();
}

void TStyCustomControl::SetShowGrip(bool Value)
{
    if (FShowGrip == Value) return;
    FShowGrip = Value;
    Invalidate();
}

void TStyCustomControl::SetFaceController(TStyFaceController* Value)
{
    if (FFaceController == Value) return;
    if (FFaceController) {
        // The old controller is released completely before the field changes, and the new one is
        // registered only after it, so FFaceController already names the controller when
        // RegisterControl runs.
        FFaceController->UnregisterControl(this);
        FFaceController->RemoveFreeNotification(this);
    }
    FFaceController = Value;
    if (FFaceController) {
        FFaceController->FreeNotification(this);
        FFaceController->RegisterControl(this);
    }
    const TComponentState state = ComponentState();
    // While loading, reading or being destroyed there is no point in repainting; the destructor
    // depends on the last test.
    if (!state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDestroying)) Invalidate();
}

void TStyCustomControl::TellFaceController()
{
    if (FFaceController) FFaceController->StateChanged(this);
}

// ---- image list

void TStyCustomControl::SetImageList(TComponent* Value)
{
    if (FImageList == Value) return;
    // Free notification and change link both move to the new list. The first clears the pointer
    // when the list is destroyed, the second reports changes in its contents.
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FImageList = Value;
    FChangeLink.Link(Value);
    if (FImageList) FImageList->FreeNotification(this);
    ImageListChanged();
}

void TStyCustomControl::SetIndex(Integer Index, Integer Value)
{
    // Index selects the field: 0 means FIndex, any other value FListIndex. A negative Value is
    // ignored and the old index stays. Without an image list the value is stored but nothing is
    // repainted.
    Integer& field = Index == 0 ? FIndex : FListIndex;
    if (Value < 0 || field == Value) return;
    field = Value;
    if (FImageList) ImageListChanged();
}

// Also true when a list is set but the pair FListIndex and FIndex names no valid image in it.
bool TStyCustomControl::IMLEmpty() { return !FImageList || !ImageListValidItem(FImageList, FListIndex, FIndex); }

void TStyCustomControl::ImageListChanged() { ObjectChanged(nullptr); }

void TStyCustomControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyBaseCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The setter is used here because it also detaches the change link and reports the change.
    if (AComponent == FImageList) SetImageList(nullptr);
    // Only the pointer is cleared; going through SetFaceController would call UnregisterControl on
    // a controller that is already being destroyed.
    if (AComponent == FFaceController) FFaceController = nullptr;
    if (AComponent == FBackFX->AlphaBlend()->ImageList() && !ComponentState().Contains(csDestroying))
        FBackFX->AlphaBlend()->SetImageList(nullptr);
}

void TStyCustomControl::Loaded()
{
    TStyBaseCustomControl::Loaded();
    if (IsGlobalImageList(FImageList) || IsLinkedImageListClass(FImageList)) ImageListChanged();
}

void TStyCustomControl::DefineProperties(TFiler* Filer)
{
    TStyBaseCustomControl::DefineProperties(Filer);
    // A global image list is saved as a reference, and only when the current list is one. If the
    // reference read back does not resolve to a component, the cast gives null and SetImageList
    // clears the list.
    Filer->DefineProperty(
        "Internal", [this](TReader* r) { SetImageList(dynamic_cast<TComponent*>(ReadGlobalListRef(*r))); },
        [this](TWriter* w) { WriteGlobalListRef(*w, FImageList); }, IsGlobalImageList(FImageList));
    // older forms stored the platform look as a Boolean
    Filer->DefineProperty("CtlXP", [this](TReader* r) { SetCtlXP(r->ReadBoolean()); }, nullptr, false);
}

// ---- effective appearance

TFont& TStyCustomControl::EffectiveFont()
{
    // A controller may return no font, and then the control's own is used.
    if (FFaceController)
        if (TFont* f = FFaceController->GetFont(this)) return *f;
    return Font();
}

TSty3DCaption* TStyCustomControl::EffectiveFont3D() { return FFaceController ? FFaceController->GetFont3D(this) : nullptr; }

bool TStyCustomControl::EffectiveTransparent()
{
    // A controller's answer replaces FTransparent completely; the two are not combined.
    return FFaceController ? FFaceController->GetTransparent(this) : FTransparent;
}

bool TStyCustomControl::EffectiveBorderCtlXP()
{
    return FFaceController ? FFaceController->GetBorderCtlXP(this) : CtlXP();
}

TColor TStyCustomControl::EffectiveBackColor()
{
    return FFaceController ? FFaceController->GetBackColor(this) : Color();
}

TStyFillObject* TStyCustomControl::EffectiveFillObject()
{
    // Null when no controller is set, as with EffectiveFont3D and EffectiveBevel, so callers have
    // to test the result.
    return FFaceController ? FFaceController->GetFillObject(this) : nullptr;
}

TStyBitmapEffectObject* TStyCustomControl::EffectiveBackFX()
{
    // Falls back to the control's own effect object, so the result is never null. BackUpdate,
    // WMMove and WMSize use it without a test.
    if (FFaceController)
        if (TStyBitmapEffectObject* fx = FFaceController->GetBackFX(this)) return fx;
    return FBackFX.get();
}

bool TStyCustomControl::EffectiveBorderCtl3D()
{
    return FFaceController ? FFaceController->GetBorderCtl3D(this) : Ctl3D();
}

TStyBevel* TStyCustomControl::EffectiveBevel() { return FFaceController ? FFaceController->GetBevel(this) : nullptr; }

// Decides in erasing, painting, moving and sizing whether the parent's picture shows through.
// Transparency alone is not enough; a parent background must be available too.
bool TStyCustomControl::UsesParentBack() { return EffectiveTransparent() && BackBitmapCheck(); }

// ---- background

TBitmap* TStyCustomControl::BackBitmap() { return BackBitmapCheck() ? GetParentBackBitmap(this) : nullptr; }

bool TStyCustomControl::BackBitmapCheck() { return ParentBackBitmapCheck(this); }

// False means nothing was drawn, so PaintBackground and FillBackRect go on to fill with a plain
// colour.
bool TStyCustomControl::BackDrawArea(TCanvas&, const TRect&, TPoint, Word) { return false; }

void TStyCustomControl::BackUpdate()
{
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
    // The buffer is dropped before the repaint, so that an outdated picture is not reused.
    // Children that support IStyBackground are updated as well, because their background may come
    // from this control.
    EffectiveBackFX()->DestroyBuffer();
    Invalidate();
    for (Integer i = 0; i < ControlCount(); ++i) {
        void* obj = nullptr;
        if (StySupports(Controls(i), IStyBackground::IID, &obj)) static_cast<IStyBackground*>(obj)->BackUpdate();
    }
}

void TStyCustomControl::CreateParams(TCreateParams& Params)
{
    TStyBaseCustomControl::CreateParams(Params);
    // Clipping keeps this control from painting over its child windows. Without the two redraw
    // styles Windows no longer invalidates the whole window on a size change, so WMSize has to do
    // it.
    Params.Style |= WS_CLIPCHILDREN;
    Params.WindowClassStyle &= ~(CS_VREDRAW | CS_HREDRAW);
}

void TStyCustomControl::WMEraseBkgnd(TMessage& message)
{
    if (IsThemed() && !FControlStyle.Contains(csOpaque)) {
        // WParam holds a canvas pointer here, not a device context handle. Result 1 tells Windows
        // that the background is done, which prevents the default erase.
        auto* canvas = reinterpret_cast<TCanvas*>(message.WParam);
        if (canvas) StyThemeServices().DrawThemeParentBackground(EffectiveThemeMode(), this, canvas, nullptr);
        message.Result = 1;
        return;
    }
    if (UsesParentBack()) {
        message.Result = 1;   // Paint draws the background
        return;
    }
    InheritedMessage(StaticClass(), message);
}

void TStyCustomControl::Paint()
{
    if (ComponentState().Contains(csLoading)) return;
    // The background goes first, since a themed border is drawn on the client area and would be
    // covered by a later fill.
    PaintBackground();
    if (!ComponentState().Contains(csDesigning)) {
        DrawFlatBorder();
    } else if (ShowDesignFrame()) {
        TCanvas& c = Canvas();
        c.Pen().SetColor(clBtnShadow);
        c.Pen().SetStyle(TPenStyle::psDash);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Rectangle(Rect(0, 0, Width(), Height()));
    }
}

void TStyCustomControl::PaintBackground()
{
    // In this case WMEraseBkgnd has already drawn the parent's background, and a fill would hide
    // it.
    if (IsThemed() && ParentBackground()) return;
    if (UsesParentBack() && BackDrawArea(Canvas(), ClientRect(), Point(0, 0), 0)) return;
    Canvas().FillRectColor(ClientRect(), EffectiveBackColor());
}

void TStyCustomControl::FillBackRect(const TRect& R)
{
    if (IsThemed()) return;
    if (UsesParentBack() && BackDrawArea(Canvas(), R, R.TopLeft(), 0)) return;
    Canvas().FillRectColor(R, Color());
}

// ---- borders on the window's frame

void TStyCustomControl::DrawThemedBorder(TStyThemeMode Theme, TCanvas& Canvas, const TRect& R)
{
    // The first matching state wins: disabled, read-only, mouse above, then focused. A focused
    // control under the mouse is therefore drawn as hot.
    TThemedEdit detail = teEditTextNormal;
    if (!Enabled()) detail = teEditTextDisabled;
    else if (IsReadOnlyState()) detail = teEditTextReadOnly;
    else if (FMouseAbove) detail = teEditTextHot;
    else if (Focused()) detail = teEditTextFocused;
    StyThemeServices().DrawElement(Theme, &Canvas, CurrentStyleServices().GetElementDetails(detail), R, nullptr);
}

void TStyCustomControl::DrawNormalBorder()
{
    if (IsThemed()) {
        // A themed border goes on the canvas within the client area; the classic one below needs a
        // window device context because it lies on the window's frame.
        DrawThemedBorder(EffectiveThemeMode(), Canvas(), ClientRect());
        return;
    }
    HDC dc = GetWindowDC(this);
    if (!dc) return;
    TRect R = Rect(0, 0, Width(), Height());
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME), face = GetSysColorBrush(COLOR_BTNFACE);
    if (Ctl3D()) {
        // The rectangles overlap on purpose. At 100 by 40, r1 is 1, 1, 100, 40 and r2 is 0, 0, 99,
        // 39; DrawEdge then covers the outermost pixels. The frame colour stays visible at x = 1
        // and y = 1, the face colour at x = 98 and y = 38.
        TRect r1 = Rect(R.Left + 1, R.Top + 1, R.Right, R.Bottom);
        FrameRect(dc, &r1, frame);
        TRect r2 = Rect(R.Left, R.Top, R.Right - 1, R.Bottom - 1);
        FrameRect(dc, &r2, face);
        DrawEdge(dc, &R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else {
        FrameRect(dc, &R, frame);
    }
    ReleaseDC(this, dc);
}

void TStyCustomControl::DrawFlatBorder()
{
    // The flat border belongs to the idle state only. Callers can therefore call this freely, but
    // DoMouseExit must clear FMouseAbove first.
    if (Focused() || !FFlat || FMouseAbove) return;
    if (IsThemed()) {
        DrawThemedBorder(EffectiveThemeMode(), Canvas(), ClientRect());
        return;
    }
    HDC dc = GetWindowDC(this);
    if (!dc) return;
    TRect R = Rect(0, 0, Width(), Height());
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    if (EffectiveBorderCtl3D()) {
        FrameRect(dc, &R, face);
        // With a three-dimensional border the frame is two pixels deep, so a second ring follows.
        // At 100 by 40 it is 1, 1, 99, 39; otherwise the one ring at the edge is enough.
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
    FrameRect(dc, &R, face);
    ReleaseDC(this, dc);
}

// ---- focus and mouse

void TStyCustomControl::WMSetFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // Posted rather than sent, so OnAfterEnter runs from the message queue after the focus change
    // has been handled. WMKillFocus does the same for OnAfterExit.
    PostMessage(this, UM_AFTERENTER, 0, 0);
    if (FFaceController) {
        TellFaceController();
        ObjectChanged(nullptr);
    }
}

void TStyCustomControl::WMKillFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    PostMessage(this, UM_AFTEREXIT, 0, 0);
    if (FFaceController) {
        TellFaceController();
        ObjectChanged(nullptr);
    }
}

void TStyCustomControl::DoEnter()
{
    TStyBaseCustomControl::DoEnter();
    // Set before the controller is told, so that it can take the entered state into account.
    // DoMouseExit also reads the flag to leave the border alone while the control is entered.
    FEntered = true;
    TellFaceController();
    if (FFlat || FFaceController) DrawNormalBorder();
}

void TStyCustomControl::DoExit()
{
    // Cleared before the controller is told, mirroring DoEnter. The inherited call, by contrast,
    // comes last here.
    FEntered = false;
    TellFaceController();
    DrawFlatBorder();
    TStyBaseCustomControl::DoExit();
}

void TStyCustomControl::DoMouseEnter()
{
    // FInternalMouseAbove makes this block run once per visit. It stays set until DoMouseExit
    // finds the pointer outside the client area, so moving onto a child and back does not realign
    // and repaint again.
    if (FFaceController && !FInternalMouseAbove) {
        FMouseAbove = true;   // the controller asks for it
        TellFaceController();
        FInternalMouseAbove = true;
        Realign();
        ObjectChanged(nullptr);
        BackUpdate();
    }
    FMouseAbove = true;
}

void TStyCustomControl::DoMouseExit()
{
    // Has to come first, because DrawFlatBorder returns at once while this flag is set.
    FMouseAbove = false;
    if (!FEntered && FFlat && !FInternalMouseAbove) DrawFlatBorder();
    if (FFaceController) {
        TPoint p;
        GetCursorPos(&p);
        // The actual pointer position decides. A leave message with the pointer still inside the
        // client area, as when it moves onto a child, keeps the controller's mouse state.
        if (!ClientRect().Contains(ScreenToClient(p))) {
            TellFaceController();
            FInternalMouseAbove = false;
            Realign();
            ObjectChanged(nullptr);
            BackUpdate();
        }
    }
    TStyBaseCustomControl::DoMouseExit();
}

void TStyCustomControl::UMAfterEnter(TMessage&) { OnAfterEnter(this); }
void TStyCustomControl::UMAfterExit(TMessage&) { OnAfterExit(this); }

// ---- messages

void TStyCustomControl::UMThemeChanged(TMessage&) { ThemeChanged(); }

void TStyCustomControl::WMThemeChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!ComponentState().Contains(csDesigning)) ThemeChanged();
}

void TStyCustomControl::UMOpaqueChanged(TMessage&)
{
    // The new opaque state takes effect through a rebuilt window. A control that is hidden or has
    // no handle is left as it is.
    if (Visible() && HandleAllocated()) RecreateWnd();
}

void TStyCustomControl::UMBackChanged(TMessage&)
{
    // Children are told only if this control shows its parent's picture, as otherwise the change
    // does not reach what they see.
    if (!UsesParentBack()) return;
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->Perform(UM_PARENTBACKCHANGED);
}

void TStyCustomControl::CMEnabledChanged(TMessage& message)
{
    TellFaceController();
    InheritedMessage(StaticClass(), message);
}

// Deliberately empty in effect: being registered without an inherited call, it stops the default
// handling of this message.
void TStyCustomControl::CMStyleChanged(TMessage&) {}

void TStyCustomControl::CMSysColorChange(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!FTransparent) Invalidate();
}

void TStyCustomControl::DoMove() { OnMove(this); }

// Moving and sizing at run time: the frame band (or the grip) sizes, the move area moves.
void TStyCustomControl::WMNCHitTest(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FLocked || ComponentState().Contains(csDesigning)) return;
    // LParam packs screen coordinates as two signed 16-bit halves. They can be negative on a
    // monitor left of or above the primary one, so they must be extracted with their sign.
    const TPoint P = ScreenToClient(Point(LoSmall(message.LParam), HiSmall(message.LParam)));
    if (FAllowSize && message.Result == HTCLIENT) {
        Integer hit = 0;
        if (FShowGrip) {
            TRect grip;
            GetGripRect(grip);
            // Testing left and top is enough, because the grip reaches to the bottom right corner
            // and the point is already known to be in the client area.
            if (P.X >= grip.Left && P.Y >= grip.Top) hit = HTBOTTOMRIGHT;
        } else {
            hit = BorderHitTest(P, ClientRect(), FBorderSense);
        }
        if (hit) {
            // Returning a border code makes Windows run its own sizing loop. A hit also ends the
            // method, so sizing takes precedence over moving where the areas overlap.
            message.Result = hit;
            if (FAutoBring) BringToFront();
            return;
        }
    }
    // An aligned control gets its position from its parent and cannot be dragged, though the
    // sizing above still applies to it.
    if (Align() != alNone) return;
    TRect move;
    GetMoveRect(move);
    if (FAllowMove && move.Contains(P) && message.Result == HTCLIENT && (!FWindowed || !ControlAtPos(P, false, true))) {
        // Read by WMMove, which reports the move and clears the flag again.
        FMoving = true;
        // With HTCAPTION as the result Windows sends non-client mouse messages, so the control
        // would get no ordinary mouse move; it is passed on by hand.
        MouseMove(TShiftState(), P.X, P.Y);
        message.Result = HTCAPTION;
        if (FAutoBring) BringToFront();
    }
}

void TStyCustomControl::WMMove(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (UsesParentBack()) {
        // The parent's picture behind the control differs at the new position, so the buffered one
        // is no longer valid.
        EffectiveBackFX()->DestroyBuffer();
        Invalidate();
    }
    if (FMoving) {
        // Cleared before DoMove, so that a position change made by an OnMove handler does not
        // raise the event again.
        FMoving = false;
        DoMove();
    }
}

void TStyCustomControl::WMSize(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    EffectiveBackFX()->DestroyBuffer();
    // BackUpdate repaints this control and also updates children that show its background. Without
    // a parent picture, repainting this control alone is enough.
    if (UsesParentBack()) BackUpdate();
    else Invalidate();
}
