// The library's push button: owner drawing of face, glyph and caption, drop-down menu, auto-repeat
// and mouse tracking on top of the platform button's roles and keyboard.
#include "foundation/StyCustomButton.h"

#include "platform/classes/TypInfo.h"
#include "foundation/StyCont.h"
#include "foundation/StySysInfo.h"
#include "platform/forms/Forms.h"
#include "platform/stdctrls/ImgList.h"

// Paints a push button that the platform still runs as a window and moves its picture, theme,
// repeat and menu state along with it. Property setters store a value and end in Invalidate, and
// the platform then sends CN_DRAWITEM, where DrawItem works out FState afresh and paints
// background, face and caption in that order. The picture has three sources, a glyph bitmap, an
// image list and a standard glyph, and choosing one clears the others. Mouse messages feed
// FMouseOver and the repeat timer, whose ticks go through Click, which also opens the menu. The
// action link at the end decides which image settings follow the action.
const TEnumTypeInfo& TypeInfoOf(TStyNormalButtonStyle)
{
    static const TEnumTypeInfo info("TStyNormalButtonStyle", {"nbsAutoDetect", "nbsWin31", "nbsWin40"});
    return info;
}

TClass TStyCustomButton::StaticClass()
{
    // The table is built once, on the first call. A message handler added to the class has no
    // effect until it is registered here.
    static const TMetaClass meta("TStyCustomButton", TButton::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CN_DRAWITEM, &TStyCustomButton::CNDrawItem);
        m.OnMessage(CN_MEASUREITEM, &TStyCustomButton::CNMeasureItem);
        m.OnMessage(CM_MOUSEENTER, &TStyCustomButton::CMMouseEnter);
        m.OnMessage(CM_MOUSELEAVE, &TStyCustomButton::CMMouseLeave);
        m.OnMessage(CM_FONTCHANGED, &TStyCustomButton::CMFontChanged);
        m.OnMessage(WM_ERASEBKGND, &TStyCustomButton::WMEraseBkgnd);
        m.OnMessage(WM_THEMECHANGED, &TStyCustomButton::WMThemeChanged);
        m.OnMessage(UM_THEMECHANGED, &TStyCustomButton::UMThemeChanged);
        m.OnMessage(CM_VISIBLECHANGED, &TStyCustomButton::CMVisibleChanged);
    });
    return &meta;
}

TStyCustomButton::TStyCustomButton(TComponent* AOwner)
    : TButton(AOwner),
      FButtonLayout(std::make_unique<TStyButtonLayout>(nullptr)),
      FFontFx(std::make_unique<TStyFxCaption>(nullptr)),
      FGlyph(std::make_unique<TStyGlyph>())
{
    FControlStyle.Include(csReplicatable);
    // The glyph, the layout and the caption effect report back to the button through these
    // callbacks, so the destructor has to take each of them off again.
    FGlyph->OnChange = TNotifyEvent(this, &TStyCustomButton::GlyphChanged);
    FGlyph->OnGetBitmap = [this](TObject* sender, TBitmap& b, bool& handled) { GetGlyphBitmap(sender, b, handled); };
    FButtonLayout->OnChange = TNotifyEvent(this, &TStyCustomButton::FontChanged);
    FFontFx->OnChange = TNotifyEvent(this, &TStyCustomButton::FontChanged);
    // Comes last because SetBounds can call BoundsChanged. From a constructor that call reaches
    // this class's empty version, not a descendant's override.
    SetBounds(Left(), Top(), 75, 25);
}

TStyCustomButton::~TStyCustomButton()
{
    // The timer and the callbacks point at this object, so they are cut off before the members are
    // destroyed. Otherwise a late tick or change could call into a half-destroyed button.
    StopRepeat();
    FGlyph->OnChange = TNotifyEvent();
    FGlyph->OnGetBitmap = nullptr;
    FButtonLayout->OnChange = TNotifyEvent();
    FFontFx->OnChange = TNotifyEvent();
    FChangeLink.Link(nullptr);
}

void TStyCustomButton::CreateParams(TCreateParams& Params)
{
    TButton::CreateParams(Params);
    // With this style Windows asks for the painting through WM_DRAWITEM, which the platform hands
    // back to the control as CN_DRAWITEM. It is added after the inherited call, which fills in
    // Params.
    Params.Style |= BS_OWNERDRAW;
}

// ---- properties

void TStyCustomButton::SetButtonStyle(TStyUserButtonStyle value)
{
    if (value == FExtStyle) return;
    FExtStyle = value;
    // Three looks use the explorer glyph style, the rest the standard one, so the glyph must be
    // switched together with the look.
    const bool explorer = value == ubsFlatUnColored || value == ubsNavigator || value == ubsExplorer;
    FGlyph->SetStyle(explorer ? gsExplorer : gsStandard);
    Invalidate();
}

void TStyCustomButton::SetStyle(TStyNormalButtonStyle value)
{
    FStyle = value;
    // nbsAutoDetect and nbsWin40 both give ubsWin40; only FStyle remembers which was asked for.
    // SetButtonStyle called directly leaves FStyle as it was.
    SetButtonStyle(value == nbsWin31 ? ubsWin31 : ubsWin40);
}

void TStyCustomButton::SetNumGlyphs(Integer value)
{
    // While the form loads, the count is only parked, and Loaded hands it to the glyph. The mask
    // keeps the low seven bits: 2 stays 2, while 130 would become 2.
    if (ComponentState().Contains(csLoading)) FloadingNumGlyphs = value & 0x7F;
    else FGlyph->SetNumGlyphs(value);
}

void TStyCustomButton::SetGlyphKind(TStyGlyphKind value)
{
    if (value != FGlyphKind) {
        FGlyphKind = value;
        if (value != gkCustom) {
            // The bitmap is emptied with both callbacks detached, so clearing it does not count as
            // a change of its own. It must be empty before the next notification, because
            // GlyphChanged would take a bitmap that still has content as the new picture and set
            // the kind back to gkCustom.
            auto handler = FGlyph->OnChange;
            FGlyph->OnChange = TNotifyEvent();
            FGlyph->Glyph().OnChange = nullptr;
            FGlyph->Glyph().SetSize(0, 0);
            FGlyph->Glyph().OnChange = [this] { FGlyph->Changed(true); };
            FGlyph->OnChange = handler;
            DropImageList();
        }
    }
    FGlyph->Changed(true);
}

void TStyCustomButton::SetMultiLine(bool value)
{
    if (value == FMultiLine) return;
    FMultiLine = value;
    FontChanged(nullptr);
}

void TStyCustomButton::SetUseCaption(bool value)
{
    if (value == FUseCaption) return;
    FUseCaption = value;
    FontChanged(nullptr);
}

void TStyCustomButton::SetThemeMode(TStyThemeMode value)
{
    if (value == FThemeMode) return;
    FThemeMode = value;
    // In global mode the new value is kept for later but triggers no repaint.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TStyCustomButton::SetParentThemeMode(bool value)
{
    if (value == FParentThemeMode) return;
    FParentThemeMode = value;
    ThemeChanged();
}

void TStyCustomButton::SetThemeGlobalMode(bool value)
{
    if (value == FThemeGlobalMode) return;
    FThemeGlobalMode = value;
    ThemeChanged();
}

void TStyCustomButton::SetDropDownMenu(TPopupMenu* value)
{
    if (value == FDropDown) return;
    // The menu belongs to someone else. The free notification lets Notification clear FDropDown
    // when the menu is destroyed first, so it has to move along with the pointer.
    if (FDropDown) FDropDown->RemoveFreeNotification(this);
    FDropDown = value;
    if (FDropDown) FDropDown->FreeNotification(this);
}

TStyThemeMode TStyCustomButton::EffectiveThemeMode() const
{
    return ResolveThemeMode(this, FParentThemeMode, FThemeGlobalMode, FThemeMode);
}

bool TStyCustomButton::isTransparentSet()
{
    return FExtStyle == ubsExplorer || FExtStyle == ubsExplorerColored || FExtStyle == ubsOfficeTransp || IsThemed();
}

bool TStyCustomButton::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyComponent::IID) return ProvideInterface<IStyComponent>(this, obj);
    if (iid == IStyBackground::IID) return ProvideInterface<IStyBackground>(this, obj);
    return TButton::GetInterface(iid, obj);
}

bool TStyCustomButton::BackDrawArea(TCanvas& Canvas, const TRect& Dest, TPoint Src, Word)
{
    TBitmap* back = BackBitmap();
    if (!back) return false;
    const TPoint at = BackMapPoint(Src);
    // The source rectangle starts at Src mapped to the parent's background and has the size of
    // Dest, so the copy is never stretched. Without a background bitmap the method returns false
    // and the caller must fill the area itself.
    Canvas.CopyRect(Dest, back->Canvas(), Bounds(at.X, at.Y, Dest.Width(), Dest.Height()));
    return true;
}

TPoint TStyCustomButton::BackMapPoint(TPoint P)
{
    TPoint result;
    MapPointToParentBack(this, P, result);
    return result;
}

void TStyCustomButton::DropImageList()
{
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FImageList = nullptr;
    FChangeLink.Link(nullptr);
}

void TStyCustomButton::SetImageList(TComponent* value)
{
    if (value != FImageList) {
        // The old list is let go before the new one is linked, so changes of only one list at a
        // time reach the button.
        DropImageList();
        FImageList = value;
        FChangeLink.Link(FImageList);
        if (FImageList) FImageList->FreeNotification(this);
        // A new list replaces both the bitmap and the standard glyph. Passing null only drops the
        // list and leaves those two alone.
        if (FImageList) {
            FGlyph->Glyph().OnChange = nullptr;
            FGlyph->Glyph().SetSize(0, 0);
            FGlyph->Glyph().OnChange = [this] { FGlyph->Changed(true); };
            FGlyphKind = gkCustom;
        }
    }
    FGlyph->Changed(true);
}

void TStyCustomButton::SetImageIndex(Integer value)
{
    if (value == FIndex) return;
    FIndex = value;
    // Without a list the index has no visible effect, so it is stored and nothing is refreshed.
    if (FImageList) FGlyph->Changed(false);
}

void TStyCustomButton::SetListIndex(Integer value)
{
    if (value == FListIndex) return;
    FListIndex = value;
    if (FImageList) FGlyph->Changed(false);
}

void TStyCustomButton::ThemeChanged()
{
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) Invalidate();
}

// A rotated caption needs an outline font: turning the caption picks Arial for a bitmap font,
// and choosing a bitmap font for a turned caption sets it straight again.
void TStyCustomButton::FontChanged(TObject* Sender)
{
    if (ComponentState().Contains(csLoading)) return;
    // The sender decides the correction: the button's font, the caption effect, or anything else
    // (the layout, or null from the setters), which just repaints.
    const bool font = Sender == &Font(), fx = Sender == FFontFx.get();
    // Editing the caption effect detaches the button from its parent's font.
    if (fx) SetParentFont(false);
    // Example: with a bitmap font, setting the angle to 90 changes the font to Arial; with the
    // angle already at 90, choosing a bitmap font sets the angle to 0. Either correction is itself
    // a change of font or effect, so the repaint is left to the notification it raises.
    if ((font || fx) && FFontFx->Angle() != 0 && !FontIsTrueType(Font())) {
        if (fx) Font().SetName("Arial");
        else FFontFx->SetAngle(0);
        return;
    }
    Invalidate();
}

void TStyCustomButton::GlyphChanged(TObject*)
{
    // A bitmap with content wins over the list and the standard glyph. An empty one changes
    // neither, so clearing the glyph does not lose them.
    if (!FGlyph->Glyph().Empty()) {
        DropImageList();
        FGlyphKind = gkCustom;
    }
    Invalidate();
}

// The picture when the glyph has none: the image list's image, else the standard glyph.
void TStyCustomButton::GetGlyphBitmap(TObject*, TBitmap& B, bool& AHandled)
{
    // AHandled is left untouched when the glyph has its own bitmap or when no source has a
    // picture. A list whose index is out of range also ends up here without one, since setting a
    // list resets the kind to gkCustom.
    if (!FGlyph->Glyph().Empty()) return;
    if (FImageList && ImageListValidItem(FImageList, FListIndex, FIndex)) {
        GetImageListBitmap(FImageList, FListIndex, FIndex, clNone, &B);
        AHandled = true;
    } else if (FGlyphKind != gkCustom) {
        LoadStandardGlyph(&B, FGlyphKind);
        AHandled = true;
    }
}

// ---- streaming

void TStyCustomButton::DefineProperties(TFiler* Filer)
{
    TButton::DefineProperties(Filer);
    // A list of the global container is written as its reference, not by name.
    Filer->DefineProperty(
        "Internal", [this](TReader* r) { SetImageList(dynamic_cast<TComponent*>(ReadGlobalListRef(*r))); },
        [this](TWriter* w) { WriteGlobalListRef(*w, FImageList); }, IsGlobalImageList(FImageList));
    // Properties of older forms, read and never written.
    Filer->DefineProperty(
        "Style",
        [this](TReader* r) {
            const String ident = r->ReadIdent();
            if (ident == String("nbsWin31")) SetButtonStyle(ubsWin31);
            else if (ident == String("nbsAutoDetect") || ident == String("nbsWin40")) SetButtonStyle(ubsWin40);
        },
        nullptr, false);
    Filer->DefineProperty(
        "ExtStyle",
        [this](TReader* r) {
            // Both values start from the current state, and the theme is set only if the old
            // identifier changed it. SetCtlXP knows just ttmPlatform and ttmNone, so an unneeded
            // call would overwrite any other theme mode with ttmNone.
            TStyUserButtonStyle style = FExtStyle;
            bool xp = CtlXP();
            ReadButtonStyleIdent(r->ReadIdent(), style, xp);
            SetButtonStyle(style);
            if (xp != CtlXP()) SetCtlXP(xp);
        },
        nullptr, false);
    Filer->DefineProperty("CtlXP", [this](TReader* r) { SetCtlXP(r->ReadBoolean()); }, nullptr, false);
    // The standard glyph is chosen by the program, not kept by the form; a form that holds one
    // still reads.
    Filer->DefineProperty(
        "GlyphKind",
        [this](TReader* r) {
            const int kind = TypeInfoOf(TStyGlyphKind{}).Value(r->ReadIdent());
            // An unknown name gives a negative value and is ignored.
            if (kind >= 0) SetGlyphKind(static_cast<TStyGlyphKind>(kind));
        },
        nullptr, false);
}

void TStyCustomButton::Loaded()
{
    TButton::Loaded();
    // Applies the count that SetNumGlyphs parked during loading, or the initial 1 if the form gave
    // none.
    FGlyph->SetNumGlyphs(FloadingNumGlyphs);
}

void TStyCustomButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDropDown) FDropDown = nullptr;
    // Goes through the setter so that the change link is cut and the glyph refreshed as well.
    if (AComponent == FImageList) SetImageList(nullptr);
}

// ---- drawing

bool TStyCustomButton::IsFocused()
{
    if (Focused()) return true;
    if (!Default()) return false;
    TCustomForm* form = GetParentForm(this);
    // The default button also counts as focused while, say, an edit field is active, but not while
    // another button is. A default button without a form counts as focused.
    return !form || !dynamic_cast<TButton*>(form->ActiveControl());
}

bool TStyCustomButton::UsesCustomStyle() const
{
    return TStyleManager::IsCustomStyleActive() && EffectiveThemeMode() == ttmPlatform;
}

// A custom style colours the text by the push button's state (an up button with the focus or
// the default role as the default button), clBtnText when the style has no colour for it.
TColor TStyCustomButton::GetTextColor()
{
    // The style's colour applies only if the button lets the style control its font through
    // seFont. FState must be current, which holds because DrawItem sets it before asking for the
    // colour.
    if (!UsesCustomStyle() || !StyleElements().Contains(seFont)) return Font().Color();
    const bool defaulted = FState == bsDefaultEd || (FState == bsUp && IsFocused());
    TThemedButton detail = tbPushButtonNormal;
    if (defaulted) detail = tbPushButtonDefaulted;
    else if (FState == bsDisabledUp || FState == bsDisabledDown) detail = tbPushButtonDisabled;
    else if (FState == bsMouseOver) detail = tbPushButtonHot;
    else if (FState == bsDown) detail = tbPushButtonPressed;
    TColor color = clBtnText;
    auto& services = StyleServices();
    return services.GetElementColor(services.GetElementDetails(detail), ecTextColor, color) ? color : clBtnText;
}

void TStyCustomButton::CNDrawItem(TMessage& message)
{
    DrawItem(*reinterpret_cast<const TDrawItemStruct*>(message.LParam));
    message.Result = 1;
}

void TStyCustomButton::CNMeasureItem(TMessage& message)
{
    auto* item = reinterpret_cast<TMeasureItemStruct*>(message.LParam);
    item->itemWidth = static_cast<Cardinal>(Width());
    item->itemHeight = static_cast<Cardinal>(Height());
    message.Result = 1;
}

void TStyCustomButton::DrawItem(const TDrawItemStruct& DrawItemStruct)
{
    TCanvas& canvas = *DrawItemStruct.hDC;
    TRect r = ClientRect();
    // The order is the priority: disabled beats pushed, and pushed beats hovered. A held button
    // under the mouse is therefore bsDown, not bsMouseOver.
    if (!Enabled()) FState = bsDisabledUp;
    else if (DrawItemStruct.itemState & ODS_SELECTED) FState = bsDown;
    else if (FMouseOver) FState = bsMouseOver;
    else FState = bsUp;

    Word flags = IsFocused() && Enabled() ? 3 : 1;
    if (DrawItemStruct.itemState & ODS_FOCUS) flags |= bfDefault;
    if (FMouseOver) flags |= bfHot;
    const TStyThemeMode mode = EffectiveThemeMode();
    if (mode != ttmNone) flags |= bfThemed;

    // WMEraseBkgnd leaves the background of a transparent button unpainted, so it has to be laid
    // down here before the face: by the custom style, else from the parent's bitmap, else as a
    // plain fill in the button's colour.
    if (isTransparentSet()) {
        if (UsesCustomStyle()) {
            StyleServices().DrawParentBackground(this, &canvas, nullptr, false);
        } else if (!(BackBitmapCheck() && BackDrawArea(canvas, r, Point(0, 0), 0))) {
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(Color());
            canvas.FillRect(ClientRect());
        }
    }
    DrawButtonFace(canvas, FMouseOver, r, FExtStyle, FState, flags, Color(), mode);

    if (FExtStyle != ubsCombo) {
        canvas.Font().Assign(&Font());
        canvas.Font().SetColor(GetTextColor());
        // Comes after the face, which would otherwise cover the glyph and text.
        DrawCaption(canvas, r, 0);
    } else if (mode == ttmNone) {
        // The combo look has no caption. Without a theme its arrow is drawn here through a
        // temporary layout; with one, nothing is added to the face.
        TStyButtonLayout layout(nullptr);
        layout.SetArrow(true);
        layout.SetArrowSize(4);
        layout.SetArrowIndent(-1);
        if (FState == bsMouseOver) layout.SetArrowColor(clHighlightText);
        TStyDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
        TStyGlyphTransparency none;
        DrawGlyphAndText(canvas, String(), nullptr, r, nullptr, &layout, false, false, none, styles, 0);
    }
}

void TStyCustomButton::DrawCaption(TCanvas& aCanvas, TRect R, Cardinal flags)
{
    TStyDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    // With UseCaption off the text is passed as empty, while the glyph is still drawn.
    FGlyph->DrawButtonGlyphAndText(aCanvas, FUseCaption ? Caption() : String(), FFontFx.get(), R, FState,
                                   FButtonLayout.get(), styles, FMultiLine, flags);
}

void TStyCustomButton::WMEraseBkgnd(TMessage& message)
{
    if (isTransparentSet()) {
        // Reports the background as erased although nothing was painted. DrawItem fills it, which
        // avoids a flash between the two steps.
        message.Result = 1;
        return;
    }
    InheritedMessage(StaticClass(), message);
}

void TStyCustomButton::WMThemeChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (ComponentState().Contains(csDesigning)) return;
    ThemeChanged();
    message.Result = 1;
}

void TStyCustomButton::UMThemeChanged(TMessage&) { ThemeChanged(); }

void TStyCustomButton::CMFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // Passing the font as sender lets FontChanged tell a font change from a change of the effect.
    FontChanged(&Font());
}

void TStyCustomButton::CMVisibleChanged(TMessage& message)
{
    // A button being hidden must not reappear as hovered or go on clicking unseen, so both states
    // end here instead of waiting for a mouse message.
    if (!message.WParam) {
        FMouseOver = false;
        StopRepeat();
    }
    InheritedMessage(StaticClass(), message);
}

void TStyCustomButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    const TRect before = BoundsRect();
    TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Compared with the bounds actually reached, not the requested ones, since the inherited call
    // may adjust them. A move from (0, 0) to (10, 0) at the same size reports bcPos alone.
    TStyBoundsChangeStates states;
    if (Left() != before.Left || Top() != before.Top) states.Include(bcPos);
    if (Width() != before.Width() || Height() != before.Height()) states.Include(bcSize);
    if (!states.IsEmpty() && !ComponentState().Contains(csLoading)) BoundsChanged(states);
}

// ---- mouse, repeat and drop-down

void TStyCustomButton::CMMouseEnter(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // A nonzero LParam means that the message was passed up from a child control, so the mouse did
    // not enter the button itself.
    if (message.LParam || ComponentState().Contains(csDesigning)) return;
    // Fires before FMouseOver is set, so a handler still reads MouseOver as false.
    if (FState == bsUp && OnMouseEnter) OnMouseEnter(this);
    if (FMouseOver) return;
    FMouseOver = true;
    RepaintHover();
}

void TStyCustomButton::RepaintHover()
{
    if (isTransparentSet()) Invalidate();
    else Repaint();
}

void TStyCustomButton::CMMouseLeave(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (message.LParam || ComponentState().Contains(csDesigning)) return;
    if (OnMouseExit) OnMouseExit(this);
    if (FMouseOver) {
        FMouseOver = false;
        // Set at once rather than at the next painting, so that a quick return of the mouse finds
        // the button up and fires OnMouseEnter again.
        FState = bsUp;
        RepaintHover();
    }
    if (FHideHint) Application->CancelHint();
}

void TStyCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TButton::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !FRepeatedClick || FTimerID) return;
    // The first wait is the longer delay; RepeatClick then switches to the interval. With the
    // defaults of 500 and 100 the repeats come about 500, 600 and 700 ms after the press.
    FTimerID = std::make_unique<TStyTimer>(FRepeatDelay, TNotifyEvent(this, &TStyCustomButton::RepeatTimerTick), true,
                                           FUseGlobalTimer);
}

void TStyCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TButton::MouseUp(Button, Shift, X, Y);
    if (FRepeatedClick) StopRepeat();
}

void TStyCustomButton::StopRepeat()
{
    if (!FTimerID) return;
    // The handler is removed first so that no tick can arrive during the shutdown. Calling this
    // without a timer does nothing, which lets the destructor, MouseUp and hiding all use it
    // freely.
    FTimerID->OnTimer = TNotifyEvent();
    FTimerID->SetEnabled(false);
    FTimerID.reset();
}

// The held button shows pushed only while the mouse is over it: off it, the repeats pause.
void TStyCustomButton::RepeatTimerTick(TObject*)
{
    if (Perform(BM_GETSTATE) & BST_PUSHED) RepeatClick();
}

void TStyCustomButton::RepeatClick()
{
    // Needs a live timer, so it may only run from a tick. The interval is set before Click because
    // a click handler that hides the button resets FTimerID.
    FTimerID->SetInterval(FRepeatInterval);
    Click();
}

void TStyCustomButton::Click()
{
    // With a menu attached, OnClick runs first and the menu opens after it; the inherited Click,
    // and with it the modal result, is skipped. While the menu is open a click takes the inherited
    // way.
    if (FDropDown && !FDropped) {
        if (OnClick) OnClick(this);
        DropDown();
        return;
    }
    TButton::Click();
}

void TStyCustomButton::DropDown()
{
    if (!FDropDown || FDropped) return;
    if (!IsFocused() && CanFocus()) SetFocus();
    Perform(BM_SETSTATE, 1);
    // Repaints at once, because Popup does not return until the menu closes and the button should
    // look pushed during that time.
    Repaint();
    FDropped = true;
    // Runs before the position is worked out and the menu shown, so a handler can still fill the
    // menu or change the indent.
    if (OnDropDown) OnDropDown(this);
    // For a button of 75 by 25 with indent 0, the menu opens at (0, 25), below the left edge, or
    // at (75, 0), beside the top right corner.
    const TPoint at = FDropDownRight ? ClientToScreen(Point(Width(), FDropDownIndent))
                                     : ClientToScreen(Point(FDropDownIndent, Height()));
    FDropDown->Popup(at.X, at.Y);
    // Makes a control that still holds the mouse capture after the menu give it up.
    if (GetCaptureControl()) GetCaptureControl()->Perform(WM_CANCELMODE);
    FDropped = false;
    FState = bsUp;
    Perform(BM_SETSTATE, 0);
}

// ---------------------------------------------------------------- actions
void TStyCustomButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults the action only fills gaps: its list is taken if the button has no
    // picture and no list, its index if the button's is 0. Without it, both are overwritten, and a
    // new list also removes the button's own bitmap.
    const bool noPicture = FGlyph->Glyph().Empty() && !ImageListValidItem(FImageList, FListIndex, FIndex) &&
                           FGlyphKind == gkCustom;
    if (!CheckDefaults || (noPicture && !FImageList))
        SetImageList(action->ActionList() ? action->ActionList()->Images() : nullptr);
    if (!CheckDefaults || FIndex == 0) SetImageIndex(action->ImageIndex());
}

TControl::TControlActionLinkClass TStyCustomButton::GetActionLinkClass() const
{
    // The stored checks below cast ActionLink to TButtonActionLink without testing it, so a
    // descendant that returns another link class must derive it from this one.
    return &TControlActionLink::Make<TButtonActionLink>;
}

bool TStyCustomButton::IsImageListStored() const
{
    auto* link = static_cast<TButtonActionLink*>(ActionLink());
    return OwnImageList() && !(link && link->IsImageListLinked());
}

bool TStyCustomButton::IsImageIndexStored() const
{
    auto* link = static_cast<TButtonActionLink*>(ActionLink());
    return OwnImageList() && !(link && link->IsImageIndexLinked());
}

IMPLEMENT_CLASS(TButtonImagesLink, TStyImageListLink, nullptr)

void TButtonImagesLink::Change()
{
    FButton->GlyphObject().Changed(false);
    TStyImageListLink::Change();
}

IMPLEMENT_CLASS(TButtonActionLink, TWinControlActionLink, nullptr)

TButtonActionLink::TButtonActionLink(TControl* AClient)
    : TWinControlActionLink(AClient), FClient(static_cast<TStyCustomButton*>(AClient))
{
}

TCustomImageList* TButtonActionLink::ActionImageList() const
{
    auto* action = dynamic_cast<TContainedAction*>(FAction);
    return action && action->ActionList() ? action->ActionList()->Images() : nullptr;
}

bool TButtonActionLink::IsImageIndexLinked() const
{
    // The inherited test comes first, so the action is asked for its index only when that passes.
    return TWinControlActionLink::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}

bool TButtonActionLink::IsImageListLinked() const
{
    // An index of the button's own unlinks the list too: with 3 in the action and 5 in the button,
    // neither is linked, and a list of the form's own is then stored with its index.
    return IsImageIndexLinked() && static_cast<TComponent*>(ActionImageList()) == FClient->ImageList();
}

void TButtonActionLink::SetImageIndex(Integer Value)
{
    // A button that was given a different index keeps it when the action's index changes.
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
