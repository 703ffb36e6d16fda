// The windowless bases: update counter, theme mode, transparency, parent backgrounds, image
// lists, bounds-change events and the owned bevel.
#include "styledcontrols/StyGraphicControl.h"

#include "foundation/StyGraph.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "styledcontrols/StyCustomControl.h"

// ---------------------------------------------------------------- TStyBaseControl

TClass TStyBaseControl::StaticClass()
{
    // The class record is built once, on the first call. The lambda fills in its message handlers
    // and published properties; About is marked as not stored, so it stays out of the form stream.
    static const TMetaClass meta("TStyBaseControl", TGraphicControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CM_MOUSEENTER, &TStyBaseControl::CMMouseEnter);
        m.OnMessage(CM_MOUSELEAVE, &TStyBaseControl::CMMouseLeave);
        TPublished<TStyBaseControl>(&m)
            .Property("About", &TStyBaseControl::About, &TStyBaseControl::SetAbout)
            .Stored(false)
            .Property("OnMouseEnter", &TStyBaseControl::OnMouseEnter)
            .Property("OnMouseExit", &TStyBaseControl::OnMouseExit);
    });
    return &meta;
}

void TStyBaseControl::CMMouseEnter(TMessage& message)
{
    // The inherited handler runs for every such message. DoMouseEnter follows only outside design
    // time and when LParam is zero; CMMouseLeave keeps the same rule for DoMouseExit.
    InheritedMessage(StaticClass(), message);
    if (!message.LParam && !ComponentState().Contains(csDesigning)) DoMouseEnter();
}

void TStyBaseControl::CMMouseLeave(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (!message.LParam && !ComponentState().Contains(csDesigning)) DoMouseExit();
}

void TStyBaseControl::Paint()
{
    if (ComponentState().Contains(csDesigning)) DrawDesignFrame();
}

void TStyBaseControl::DrawDesignFrame()
{
    TCanvas& c = Canvas();
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psDash);
    c.Pen().SetMode(TPenMode::pmCopy);
    // With a clear brush Rectangle draws just the outline, so what lies behind the control stays
    // visible inside the frame.
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(Rect(0, 0, Width(), Height()));
}

void TStyBaseControl::FillClientRect() { Canvas().FillRectColor(ClientRect(), Color()); }

bool TStyBaseControl::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyComponent::IID) return ProvideInterface<IStyComponent>(this, obj);
    return TGraphicControl::GetInterface(iid, obj);
}

// ---------------------------------------------------------------- TStyBaseGraphicControl

TClass TStyBaseGraphicControl::StaticClass()
{
    static const TMetaClass meta("TStyBaseGraphicControl", TStyBaseControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(UM_THEMECHANGED, &TStyBaseGraphicControl::UMThemeChanged);
        m.OnMessage(WM_THEMECHANGED, &TStyBaseGraphicControl::WMThemeChanged);
        m.OnMessage(UM_OPAQUECHANGED, &TStyBaseGraphicControl::UMOpaqueChanged);
    });
    return &meta;
}

TStyBaseGraphicControl::TStyBaseGraphicControl(TComponent* AOwner)
    : TStyBaseControl(AOwner), FBackFX(std::make_unique<TStyBitmapEffectObject>())
{
    // FTransparent starts as true, so csOpaque has to be off from the start; SetTransparent later
    // changes the two together.
    FControlStyle.Exclude(csOpaque);
    FControlStyle.Include(csReplicatable);
    // The image list link and the effect both report here, so their changes pass through the same
    // update and loading checks.
    FChangeLink.OnChange = TNotifyEvent(this, &TStyBaseGraphicControl::ObjectChanged);
    FBackFX->OnChange = TNotifyEvent(this, &TStyBaseGraphicControl::ObjectChanged);
    SetBounds(Left(), Top(), 30, 30);
}

TStyBaseGraphicControl::~TStyBaseGraphicControl()
{
    // Both sources are detached before the members go, so neither can call ObjectChanged on a
    // control that is being torn down.
    FBackFX->OnChange = TNotifyEvent();
    FChangeLink.Link(nullptr);
}

bool TStyBaseGraphicControl::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyBackground::IID) return ProvideInterface<IStyBackground>(this, obj);
    return TStyBaseControl::GetInterface(iid, obj);
}

void TStyBaseGraphicControl::EndUpdate(bool repaint)
{
    // Calls nest and must pair with BeginUpdate. With two blocks open, the first EndUpdate takes
    // the count from 2 to 1 and stays silent; the second reaches 0 and may run ObjectChanged.
    --FUpdateCount;
    if (FUpdateCount == 0 && repaint) ObjectChanged(nullptr);
}

TStyThemeMode TStyBaseGraphicControl::EffectiveThemeMode()
{
    // Resolved afresh on each call; no resolved mode is kept that a change of the flags could
    // leave stale.
    return ResolveThemeMode(this, FParentThemeMode, FThemeGlobalMode, FThemeMode);
}

void TStyBaseGraphicControl::SetThemeMode(TStyThemeMode Value)
{
    if (FThemeMode == Value) return;
    FThemeMode = Value;
    // While the global mode is on, the control's own mode is stored without a repaint.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TStyBaseGraphicControl::SetThemeGlobalMode(bool Value)
{
    if (FThemeGlobalMode == Value) return;
    FThemeGlobalMode = Value;
    ThemeChanged();
}

void TStyBaseGraphicControl::SetCtlXP(bool Value)
{
    // CtlXP is a yes/no view of the theme mode. A mode other than ttmPlatform reads as false, so
    // setting false then changes nothing and that mode survives.
    if (CtlXP() != Value) SetThemeMode(Value ? ttmPlatform : ttmNone);
}

void TStyBaseGraphicControl::ThemeChanged()
{
    if (FThemeMode != ttmNone) Invalidate();
}

void TStyBaseGraphicControl::SetTransparent(bool Value)
{
    if (FTransparent == Value) return;
    if (Value) FControlStyle.Exclude(csOpaque);
    else FControlStyle.Include(csOpaque);
    // Set before the message goes out, because UMOpaqueChanged ends in RepaintControl, which reads
    // this flag to choose between Invalidate and Repaint.
    FTransparent = Value;
    Perform(UM_OPAQUECHANGED);
}

void TStyBaseGraphicControl::SetImageList(TComponent* Value)
{
    if (FImageList == Value) return;
    // The old list is released before the pointer is overwritten. The new one is asked for a free
    // notification, so that Notification can clear FImageList when the list is destroyed.
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FChangeLink.Link(Value);
    FImageList = Value;
    if (FImageList) FImageList->FreeNotification(this);
    ImageListChanged();
}

void TStyBaseGraphicControl::SetIndex(Integer Index, Integer Value)
{
    Integer& field = Index == 0 ? FIndex : FListIndex;
    // Values below the floor are ignored, not clamped: SetIndex(0, -1) is accepted, SetIndex(1,
    // -1) leaves ListIndex as it was.
    if (Value < (Index == 0 ? -1 : 0) || field == Value) return;
    field = Value;
    if (FImageList) ImageListChanged();
}

bool TStyBaseGraphicControl::IMLEmpty() { return !FImageList || !ImageListValidItem(FImageList, FListIndex, FIndex); }

bool TStyBaseGraphicControl::UsesParentBack() { return FTransparent && ParentBackBitmapCheck(this); }

void TStyBaseGraphicControl::ObjectChanged(TObject*)
{
    // Changes that arrive in these states are dropped, not queued. After an update block,
    // EndUpdate with repaint makes up for them.
    const TComponentState state = ComponentState();
    if (FUpdateCount > 0 || state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csDestroying))
        return;
    RepaintControl();
}

void TStyBaseGraphicControl::RepaintControl()
{
    if (IsUpdating() || !Parent() || !Parent()->HandleAllocated()) return;
    if (FTransparent) Invalidate();
    else Repaint();
}

void TStyBaseGraphicControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The old bounds are read before the inherited call and compared with what it really set, so
    // an adjusted size is reported correctly. Moving from (10, 10) to (20, 10) at the same size
    // gives bcPos alone.
    const TRect old = BoundsRect();
    TStyBaseControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    TStyBoundsChangeStates states;
    if (Left() != old.Left || Top() != old.Top) states.Include(bcPos);
    if (Width() != old.Width() || Height() != old.Height()) states.Include(bcSize);
    if (!states.IsEmpty() && !ComponentState().Contains(csLoading)) DoBoundsChange(states);
}

TRect TStyBaseGraphicControl::ClientRectToScreen(const TRect& R) const
{
    const TPoint a = ClientToScreen(R.TopLeft()), b = ClientToScreen(R.BottomRight());
    return Rect(a.X, a.Y, b.X, b.Y);
}

TPoint TStyBaseGraphicControl::BackMapPoint(TPoint P)
{
    if (!BackBitmapCheck()) return P;
    TPoint result;
    MapPointToParentBack(this, P, result);
    return result;
}

bool TStyBaseGraphicControl::BackDrawArea(TCanvas& Canvas, const TRect& Dest, TPoint Src, Word)
{
    TBitmap* back = BackBitmap();
    // Without a background there is nothing to copy, yet the result is still true, so callers
    // can't tell from it whether anything was drawn.
    if (!back) return true;
    const TPoint at = BackMapPoint(Src);
    // The source area takes its size from Dest, so the background is copied without stretching.
    Canvas.CopyRect(Dest, back->Canvas(), Bounds(at.X, at.Y, Dest.Width(), Dest.Height()));
    return true;
}

void TStyBaseGraphicControl::BackUpdate()
{
    if (!Visible()) return;
    // A transparent control is merely invalidated by ObjectChanged here, so the buffer is gone by
    // the time the control paints again and draws the effect from the new background.
    if (!ComponentState().Contains(csLoading) && UsesParentBack()) ObjectChanged(nullptr);
    FBackFX->DestroyBuffer();
}

void TStyBaseGraphicControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyBaseControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Going through SetImageList also unhooks the change link. The effect's alpha blend holds a
    // list reference of its own, which is checked separately.
    if (AComponent == FImageList) SetImageList(nullptr);
    if (AComponent == FBackFX->AlphaBlend()->ImageList() && !ComponentState().Contains(csDestroying))
        FBackFX->AlphaBlend()->SetImageList(nullptr);
}

void TStyBaseGraphicControl::Loaded()
{
    TStyBaseControl::Loaded();
    // ObjectChanged drops changes during loading, so these lists announce themselves again after
    // the inherited call has ended the loading state.
    if (IsGlobalImageList(FImageList) || IsLinkedImageListClass(FImageList)) ImageListChanged();
}

void TStyBaseGraphicControl::DefineProperties(TFiler* Filer)
{
    TStyBaseControl::DefineProperties(Filer);
    // Written just for a list of the global container, the case that IsImageListStored excludes,
    // so a list is stored in one way or the other.
    Filer->DefineProperty(
        "Internal", [this](TReader* r) { SetImageList(dynamic_cast<TComponent*>(ReadGlobalListRef(*r))); },
        [this](TWriter* w) { WriteGlobalListRef(*w, FImageList); }, IsGlobalImageList(FImageList));
    // Read but not written: a stored CtlXP value is turned into a theme mode by SetCtlXP.
    Filer->DefineProperty("CtlXP", [this](TReader* r) { SetCtlXP(r->ReadBoolean()); }, nullptr, false);
}

void TStyBaseGraphicControl::UMThemeChanged(TMessage&) { ThemeChanged(); }

void TStyBaseGraphicControl::WMThemeChanged(TMessage& message)
{
    if (ComponentState().Contains(csDesigning)) return;
    ThemeChanged();
    message.Result = 1;
}

void TStyBaseGraphicControl::UMOpaqueChanged(TMessage&)
{
    if (Visible()) RepaintControl();
}

// ---------------------------------------------------------------- TStyGraphicControl

IMPLEMENT_CLASS(TStyGraphicControl, TStyBaseGraphicControl, nullptr)

TStyGraphicControl::TStyGraphicControl(TComponent* AOwner)
    : TStyBaseGraphicControl(AOwner), FBevel(std::make_unique<TStyBevel>())
{
    FBevel->OnChange = TNotifyEvent(this, &TStyGraphicControl::ObjectChanged);
}

TStyGraphicControl::~TStyGraphicControl() { FBevel->OnChange = TNotifyEvent(); }

void TStyGraphicControl::SetBevel(TStyBevel* Value)
{
    FBevel->Assign(Value);
    Perform(UM_BEVELCHANGED);
}

void TStyGraphicControl::Paint()
{
    if (ComponentState().Contains(csLoading)) return;
    // The base class paints only when a design frame is allowed and the bevel takes up no room.
    // Outside design time it then draws nothing, so a control without a bevel stays blank.
    if (!ShowDesignFrame() || FBevel->BevelExtend() != 0) FBevel->PaintBevel(Canvas(), ClientRect(), FTransparent);
    else TStyBaseControl::Paint();
}
