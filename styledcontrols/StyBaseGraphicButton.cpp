// The windowless button: its states under the mouse, the group it may stay pressed in, the
// auto-repeat and hover timers, the drop-down menu and the drawing of picture and caption.
#include "styledcontrols/StyBaseGraphicButton.h"

#include "foundation/StySysInfo.h"
#include "platform/controls/ActnList.h"
#include "platform/forms/Forms.h"

// The class description is a local static, so it is built at the first call and the same address
// is returned from then on. The message handlers pass StaticClass() to InheritedMessage to name
// the class whose base handling should follow. A new message handler or published property has to
// be entered in this list to take effect.
TClass TStyBaseGraphicButton::StaticClass()
{
    static const TMetaClass meta("TStyBaseGraphicButton", TStyBaseGraphicControl::StaticClass(), nullptr,
                                 [](TMetaClass& m) {
        m.OnMessage(CM_BUTTONPRESSED, &TStyBaseGraphicButton::CMButtonPressed);
        m.OnMessage(CM_DIALOGCHAR, &TStyBaseGraphicButton::CMDialogChar);
        m.OnMessage(CM_ENABLEDCHANGED, &TStyBaseGraphicButton::CMEnabledChanged);
        m.OnMessage(CM_FONTCHANGED, &TStyBaseGraphicButton::CMFontChanged);
        m.OnMessage(CM_TEXTCHANGED, &TStyBaseGraphicButton::CMTextChanged);
        m.OnMessage(WM_LBUTTONDBLCLK, &TStyBaseGraphicButton::WMLButtonDblClk);
        TPublished<TStyBaseGraphicButton>(&m)
            .Property("HideHint", &TStyBaseGraphicButton::HideHint, &TStyBaseGraphicButton::SetHideHint)
            .Default(true)
            .Property("UseGlobalTimer", &TStyBaseGraphicButton::UseGlobalTimer,
                      &TStyBaseGraphicButton::SetUseGlobalTimer)
            .Default(false)
            .Property("AutoSize", &TStyBaseGraphicButton::AutoSize, &TStyBaseGraphicButton::SetAutoSize)
            .Default(false)
            .Property("PngGlyph", [](TStyBaseGraphicButton* b) { return &b->PngGlyph(); },
                      [](TStyBaseGraphicButton* b, TPngImage* v) { b->SetPngGlyph(v); })
            .Property("UsePngGlyph", &TStyBaseGraphicButton::UsePngGlyph, &TStyBaseGraphicButton::SetUsePngGlyph)
            .Default(false)
            .Property("OnContextPopup", &TStyBaseGraphicButton::OnContextPopup)
            .Property("Color").Default(clWindow);
    });
    return &meta;
}

TStyBaseGraphicButton::TStyBaseGraphicButton(TComponent* AOwner)
    : TStyBaseGraphicControl(AOwner),
      FButtonLayout(std::make_unique<TStyButtonLayout>(nullptr)),
      FFontFx(std::make_unique<TStyFxCaption>(nullptr)),
      FGlyph(std::make_unique<TStyGlyph>()),
      FPngGlyph(std::make_unique<TPngImage>())
{
    // The button clicks from its own release handling, so the control's click on release is off.
    FControlStyle.Exclude(csSetCaption);
    FControlStyle.Exclude(csClickEvents);
    // With the mouse captured, moves and the release still arrive after the cursor has left the
    // button. MouseMove and MouseUp need this to show the button as up outside and to end the
    // press.
    FControlStyle.Include(csCaptureMouse);
    FControlStyle.Include(csOpaque);
    FControlStyle.Include(csDoubleClicks);
    // The parts report their changes back to the button, which then lays out or paints itself
    // anew. The destructor cuts these links again.
    FButtonLayout->OnChange = TNotifyEvent(this, &TStyBaseGraphicButton::ObjectChanged);
    FFontFx->OnChange = TNotifyEvent(this, &TStyBaseGraphicButton::FontChanged);
    FGlyph->OnChange = TNotifyEvent(this, &TStyBaseGraphicButton::GlyphChanged);
    FGlyph->OnGetBitmap = [this](TObject* sender, TBitmap& b, bool& handled) { GetGlyphBitmap(sender, b, handled); };
    SetBounds(Left(), Top(), 25, 25);
}

TStyBaseGraphicButton::~TStyBaseGraphicButton()
{
    // The timers and parts call back into this object, so they are stopped and unhooked before the
    // members are destroyed.
    StopTimer(0);
    StopTimer(1);
    FButtonLayout->OnChange = TNotifyEvent();
    FGlyph->OnChange = TNotifyEvent();
    FGlyph->OnGetBitmap = nullptr;
    FFontFx->OnChange = TNotifyEvent();
}

// ---------------------------------------------------------------- properties

void TStyBaseGraphicButton::SetDropDownMenu(TPopupMenu* Value)
{
    if (Value == FDropDown) return;
    FDropDown = Value;
    // Notification clears FDropDown when the menu is destroyed before the button.
    if (FDropDown) FDropDown->FreeNotification(this);
    UpdateUsed();
    if (FDropDownCombo) ObjectChanged(nullptr);
}

void TStyBaseGraphicButton::SetDropDownComboWidth(Integer Value)
{
    if (Value == FDropdownComboWidth) return;
    // The button grows or shrinks by the difference, so the old value must still be in the field:
    // at width 100, going from 10 to 16 gives 106. During loading the width comes from the
    // description and is not adjusted.
    if (!ComponentState().Contains(csLoading) && FDropDownCombo) SetWidth(Width() + Value - FDropdownComboWidth);
    FDropdownComboWidth = Value;
    UpdateUsed();
    ObjectChanged(nullptr);
}

void TStyBaseGraphicButton::SetDropDownCombo(bool Value)
{
    if (Value == FDropDownCombo) return;
    FDropDownCombo = Value;
    // The drop-down part is added to the button's width, or taken off it, so the space for the
    // caption and picture stays the same.
    if (!ComponentState().Contains(csLoading))
        SetWidth(Width() + (Value ? FDropdownComboWidth : -FDropdownComboWidth));
    UpdateUsed();
    ObjectChanged(nullptr);
}

void TStyBaseGraphicButton::SetGroupIndex(Integer Value)
{
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // The broadcast makes the buttons of the new group compare themselves with this one: if both
    // are pressed, the other is released, and it takes over this button's AllowAllUp.
    NotifyGroup();
}

void TStyBaseGraphicButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    NotifyGroup();
}

// Only a button of a group can be pressed; a pressed one is released through the property only
// when the group allows all buttons up.
void TStyBaseGraphicButton::SetPressed(bool Value)
{
    const bool value = FGroupIndex != 0 && Value;
    // A pressed button of a group that must keep one down is refused here. It comes up when
    // another button is pressed, because CMButtonPressed writes FPressed directly and goes around
    // this test.
    if (value == FPressed || (FPressed && !FAllowAllUp)) return;
    FPressed = value;
    FState = value ? bsOptionSet : bsUp;
    Invalidate();
    if (value) NotifyGroup();
}

void TStyBaseGraphicButton::SetAutoSize(bool Value)
{
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // A repaint is enough, since DrawContent measures the drawn content and corrects the width.
    if (Value) Invalidate();
}

void TStyBaseGraphicButton::SetTransparent(bool Value)
{
    if (Value == FButtonTransparent) return;
    FButtonTransparent = Value;
    // An opaque control promises to cover its whole area; a transparent one must not, or the
    // parent would leave out the background behind it.
    if (Value) FControlStyle.Exclude(csOpaque);
    else FControlStyle.Include(csOpaque);
    Invalidate();
}

// The glyph strip emptied without the glyph hearing of it.
void TStyBaseGraphicButton::DropGlyphQuietly()
{
    // Both the glyph and its bitmap have a change handler, so both are set aside while the strip
    // is emptied and then put back. Callers report the change themselves, once, when their other
    // fields are in order.
    auto handler = FGlyph->OnChange;
    FGlyph->OnChange = TNotifyEvent();
    auto bitmapHandler = FGlyph->Glyph().OnChange;
    FGlyph->Glyph().OnChange = nullptr;
    FGlyph->Glyph().SetSize(0, 0);
    FGlyph->Glyph().OnChange = bitmapHandler;
    FGlyph->OnChange = handler;
}

void TStyBaseGraphicButton::SetGlyphKind(TStyGlyphKind Value)
{
    if (Value == FGlyphKind) return;
    FGlyphKind = Value;
    // A standard glyph excludes the other picture sources, so the strip and the image list are
    // given up. Choosing gkCustom leaves them as they are.
    if (Value != gkCustom) {
        DropGlyphQuietly();
        FChangeLink.Link(nullptr);
        if (FImageList) FImageList->RemoveFreeNotification(this);
        FImageList = nullptr;
    }
    FGlyph->Changed(true);
}

void TStyBaseGraphicButton::SetNumGlyphs(Integer Value)
{
    // While loading, the value is just kept, reduced to its low seven bits (130 would become 2),
    // and Loaded hands it to the glyph.
    if (ComponentState().Contains(csLoading)) FloadingNumGlyphs = Value & 0x7F;
    else FGlyph->SetNumGlyphs(Value);
}

void TStyBaseGraphicButton::SetImageList(TComponent* Value)
{
    if (Value != FImageList) {
        TStyBaseGraphicControl::SetImageList(Value);
        if (Value) {
            // An image list takes the place of strip and standard glyph, the mirror image of what
            // GlyphChanged does when a strip arrives. A null list leaves both as they are.
            DropGlyphQuietly();
            FGlyphKind = gkCustom;
        }
    }
    FGlyph->Changed(true);
}

void TStyBaseGraphicButton::SetPngGlyph(TPngImage* Value)
{
    FPngGlyph->Assign(Value);
    Invalidate();
}

void TStyBaseGraphicButton::SetUsePngGlyph(bool Value)
{
    FUsePngGlyph = Value;
    Invalidate();
}

void TStyBaseGraphicButton::GlyphChanged(TObject*)
{
    // A strip that holds a picture wins over the image list and the standard glyph. An empty one
    // changes nothing here, so clearing the strip does not cost the button its image list.
    if (!FGlyph->Glyph().Empty()) {
        FChangeLink.Link(nullptr);
        if (FImageList) FImageList->RemoveFreeNotification(this);
        FImageList = nullptr;
        FGlyphKind = gkCustom;
    }
    Invalidate();
}

// The picture when the strip is empty: the image list's item, else the standard glyph of the kind.
void TStyBaseGraphicButton::GetGlyphBitmap(TObject*, TBitmap& B, bool& AHandled)
{
    if (!FGlyph->Glyph().Empty()) {
        // The strip has its own picture, so no substitute is supplied.
        AHandled = false;
        return;
    }
    if (FImageList && ImageListValidItem(FImageList, FListIndex, FIndex)) {
        GetImageListBitmap(FImageList, FListIndex, FIndex, clNone, &B);
        AHandled = true;
    } else if (FGlyphKind != gkCustom) {
        LoadStandardGlyph(&B, FGlyphKind);
        AHandled = true;
    }
}

// A font that cannot be turned keeps the caption upright; a turned caption needs a font that can.
// (A change of the button's own font already ends ParentFont; one that comes from the parent
// keeps it.)
void TStyBaseGraphicButton::FontChanged(TObject* Sender)
{
    if (ComponentState().Contains(csLoading)) return;
    // IsTrueTypeFont examines the canvas, so the new font has to be on it before the test.
    Canvas().Font().Assign(&Font());
    if (FFontFx->Angle() != 0 && !IsTrueTypeFont(Canvas())) {
        // The sender tells which side changed last, and the other side gives way. CMFontChanged
        // passes the button's font, and then the angle is reset; a change of the caption effect
        // keeps the angle and changes the font.
        if (Sender == &Font()) FFontFx->SetAngle(0);
        else Font().SetName("Arial");
    }
    ObjectChanged(Sender);
}

void TStyBaseGraphicButton::Loaded()
{
    TStyBaseGraphicControl::Loaded();
    UpdateUsed();
    // The count that SetNumGlyphs held back during loading is applied now.
    FGlyph->SetNumGlyphs(FloadingNumGlyphs);
}

void TStyBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyBaseGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDown) {
        FDropDown = nullptr;
        UpdateUsed();
    }
}

TRect TStyBaseGraphicButton::GetNeededSizeRect()
{
    TRect r = ClientRect();
    // Runs the same layout that drawing uses, with the current state, caption and effects, but
    // just calculates the rectangle.
    return FGlyph->CalcGlyphAndTextRect(Canvas(), GetCaptionText(), FFontFx.get(), r, FState, FButtonLayout.get(),
                                        {dtEnabled, dt3DDisabled, dtRectGlyphText}, FMultiLine, 0);
}

// ---------------------------------------------------------------- actions

// An action gives its list and image to a button that shows no picture of its own yet.
void TStyBaseGraphicButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TStyBaseGraphicControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    const bool noPicture = FGlyph->Glyph().Empty() && !ImageListValidItem(FImageList, FListIndex, FIndex) &&
                           FGlyphKind == gkCustom;
    // With CheckDefaults set, a picture the button already has is respected; without it, the
    // action's image index is taken over in any case.
    if (CheckDefaults && !noPicture) return;
    if (!FImageList) SetImageList(action->ActionList() ? action->ActionList()->Images() : nullptr);
    // Under CheckDefaults an index of 0 counts as not chosen yet, so the action may set it;
    // another index stays.
    if (!CheckDefaults || FIndex == 0) SetImageIndex(action->ImageIndex());
}

TControl::TControlActionLinkClass TStyBaseGraphicButton::GetActionLinkClass() const
{
    // IsGlyphStored and its neighbours cast the action link to this class without a check, so the
    // class made here must be TGraphicButtonActionLink or derive from it.
    return &TControlActionLink::Make<TGraphicButtonActionLink>;
}

bool TStyBaseGraphicButton::IsGlyphStored() const
{
    auto* link = static_cast<TGraphicButtonActionLink*>(ActionLink());
    // The strip is worth storing just when it is the source of the picture, not an image list, a
    // standard glyph or a linked action.
    return !FImageList && FGlyphKind == gkCustom && !(link && link->IsImageIndexLinked());
}

bool TStyBaseGraphicButton::IsImageListStored() const
{
    auto* link = static_cast<TGraphicButtonActionLink*>(ActionLink());
    return TStyBaseGraphicControl::IsImageListStored() && !(link && link->IsImageListLinked());
}

bool TStyBaseGraphicButton::IsImageIndexStored() const
{
    auto* link = static_cast<TGraphicButtonActionLink*>(ActionLink());
    return TStyBaseGraphicControl::IsImageIndexStored() && !(link && link->IsImageIndexLinked());
}

IMPLEMENT_CLASS(TGraphicButtonActionLink, TControlActionLink, nullptr)

TGraphicButtonActionLink::TGraphicButtonActionLink(TControl* AClient)
    : TControlActionLink(AClient), FClient(static_cast<TStyBaseGraphicButton*>(AClient))
{
}

TCustomImageList* TGraphicButtonActionLink::ActionImageList() const
{
    auto* action = dynamic_cast<TContainedAction*>(FAction);
    return action && action->ActionList() ? action->ActionList()->Images() : nullptr;
}

bool TGraphicButtonActionLink::IsImageIndexLinked() const
{
    // The link holds while the button still shows the action's index. Once the button has been
    // given another one, changes of the action's image no longer overwrite it.
    return TControlActionLink::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}

// The list is linked while the action gives it (its image index need not be the action's).
bool TGraphicButtonActionLink::IsImageListLinked() const
{
    return TControlActionLink::IsImageIndexLinked() &&
           static_cast<TComponent*>(ActionImageList()) == FClient->ImageList();
}

void TGraphicButtonActionLink::SetImageIndex(Integer Value)
{
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}

// ---------------------------------------------------------------- states and timers

void TStyBaseGraphicButton::StartTimer(Integer Index, Word Interval, void (TStyBaseGraphicButton::*Event)(TObject*))
{
    // Slot 0 holds the hover check and slot 1 the auto-repeat. Assigning to a slot destroys the
    // timer that was in it.
    FTimerID[Index] = std::make_unique<TStyTimer>(Interval, TNotifyEvent(this, Event), true, FUseGlobalTimer);
}

void TStyBaseGraphicButton::StopTimer(Integer Index)
{
    auto& timer = FTimerID[Index];
    if (!timer) return;
    // The timer is switched off and its handler removed before it is destroyed, so no further tick
    // can reach the button.
    timer->SetEnabled(false);
    timer->OnTimer = TNotifyEvent();
    timer.reset();
}

bool TStyBaseGraphicButton::InactiveMDIApplication() const
{
    auto* form = dynamic_cast<TForm*>(Owner());
    // Counts just for a button owned by an MDI parent or child form, while the application is not
    // the active one.
    return form && (form->FormStyle() == fsMDIChild || form->FormStyle() == fsMDIForm) && !Application->Active();
}

void TStyBaseGraphicButton::DoStateChange(TStyButtonState NewState, bool ForceUpdate)
{
    // An inactive MDI application gets no state changes, with one exception: the hover state that
    // MouseUp asks for with FInternal set is let through as bsUp, so the button does not stay down
    // after its click.
    if (InactiveMDIApplication()) {
        if (FInternal != 1 || NewState != bsMouseOver) return;
        NewState = bsUp;
    }
    if (NewState == FState && !ForceUpdate) return;
    const auto between = [&](TStyButtonState a, TStyButtonState b) {
        return (FState == a && NewState == b) || (FState == b && NewState == a);
    };
    // The state is recorded in any case; what is saved is the painting when both states look
    // alike. Between up and hover that needs a glyph without a third picture and no hover effect
    // on face, content or text colour.
    bool repaint = true;
    if (FGlyph->Style() != gsExplorer && !HoverChangesFace() && NumGlyphs() <= 2 &&
        !(FAllowMouseOver && FEnterColorChange) && !HoverChangesContent() && between(bsUp, bsMouseOver))
        repaint = false;
    if (NumGlyphs() < 3 && between(bsMouseOver, bsOptionSet)) repaint = false;
    // FOldState is what DoMouseExit goes back to. Entering hover from bsDown stores bsUp, so the
    // button does not fall back into the down look; entering it from bsOptionSet stores that, so a
    // pressed button shows as pressed again.
    FOldState = NewState == bsMouseOver && FState != bsOptionSet ? bsUp : FState;
    FState = NewState;
    if (repaint && Visible()) {
        // A transparent button shows what lies behind it, so it is invalidated to let the parent
        // paint first, unless BackBitmapCheck says otherwise.
        if (FButtonTransparent && !BackBitmapCheck()) Invalidate();
        else Repaint();
    }
    if (!FAllowMouseOver) return;
    // The hover check lives as long as the hover state. It is not started twice, and a pressed
    // button needs none, since CheckMouseOver ignores it.
    if (FState != bsMouseOver) StopTimer(0);
    else if (!FPressed && !FTimerID[0]) StartTimer(0, 100, &TStyBaseGraphicButton::CheckMouseOver);
}

void TStyBaseGraphicButton::NotifyGroup()
{
    if (FGroupIndex == 0 || !Parent()) return;
    // The message carries the group number and the sender's address. The parent hands it to its
    // controls, the sender included, and CMButtonPressed sorts out those it does not concern.
    TMessage m{CM_BUTTONPRESSED, static_cast<std::intptr_t>(FGroupIndex), reinterpret_cast<std::intptr_t>(this), 0};
    Parent()->Broadcast(m);
}

void TStyBaseGraphicButton::CMButtonPressed(TMessage& message)
{
    auto* sender = reinterpret_cast<TStyBaseGraphicButton*>(message.LParam);
    if (message.WParam != static_cast<std::intptr_t>(FGroupIndex) || !sender || sender == this) return;
    // Two buttons of a group are down at once, so this one gives way. A notice from a sender that
    // is not pressed, such as after a change of AllowAllUp, releases nothing.
    if (sender->Pressed() && FPressed) {
        FPressed = false;
        if (FState == bsMouseOver && HoverChangesGlyph()) FState = bsMouseOver;
        else FState = Enabled() ? bsUp : bsDisabledUp;
        Invalidate();
    }
    // Written to the field and not through SetAllowAllUp, which would broadcast again and set the
    // group answering itself.
    FAllowAllUp = sender->AllowAllUp();
}

void TStyBaseGraphicButton::CMEnabledChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // FPressed outlives disabling, so a pressed button returns to bsOptionSet when it is enabled
    // again.
    if (Enabled()) FState = FPressed ? bsOptionSet : bsUp;
    else FState = FPressed ? bsDisabledDown : bsDisabledUp;
    Invalidate();
}

void TStyBaseGraphicButton::CMFontChanged(TMessage&) { FontChanged(&Font()); }

void TStyBaseGraphicButton::CMTextChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    const bool shown = Visible() || (ComponentState().Contains(csDesigning) &&
                                     !ControlStyle().Contains(csNoDesignVisible));
    // The immediate repaint needs a parent whose window exists; otherwise the button is just
    // marked for the next painting. In the designer a hidden button still counts as shown unless
    // its style forbids it.
    if (FButtonTransparent || !BackBitmapCheck()) Invalidate();
    else if (shown && Parent() && Parent()->HandleAllocated()) Repaint();
}

void TStyBaseGraphicButton::WMLButtonDblClk(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FPressed) DblClick();
}

// Alt plus the caption's accelerator: the menu, the group toggle or the click, unless the form's
// focused field may not be left for the button.
void TStyBaseGraphicButton::CMDialogChar(TMessage& message)
{
    if (!IsAccel(static_cast<Word>(message.WParam), Caption()) || !Enabled() || !Visible() || !Parent() ||
        !Parent()->Enabled() || !Parent()->Showing())
        return;
    if (!InputMayActOn(this)) {
        // The key is reported as handled although nothing happens, so that it is not offered to
        // other controls.
        message.Result = 1;
        return;
    }
    if (FDropDown) {
        if (FState == bsDropDownOpen) DoStateChange(bsMouseOver, false);
        else DropDown();
    } else if (FGroupIndex != 0) {
        // The last pressed button of such a group cannot be released, and the key stays unhandled.
        if (!FAllowAllUp && FState == bsOptionSet) return;
        SetPressed(!FPressed);
        if (FAllowMouseOver) {
            if (FPressed) {
                DoStateChange(bsOptionSet, false);
                Click();
            } else {
                DoStateChange(bsUp, false);
            }
        }
    } else {
        Click();
    }
    message.Result = 1;
}

// ---------------------------------------------------------------- mouse

bool TStyBaseGraphicButton::ButtonHitTest(Integer X, Integer Y)
{
    return X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
}

bool TStyBaseGraphicButton::CursorInside()
{
    TPoint p;
    GetCursorPos(&p);
    // The cursor is given in screen coordinates. With the button's corner at 300, 200 and the
    // cursor at 310, 205 the point tested is 10, 5.
    const TPoint origin = ClientToScreen(Point(0, 0));
    p = Point(p.X - origin.X, p.Y - origin.Y);
    if (FAllowTransparency) return ButtonHitTest(p.X, p.Y);
    return p.X >= 0 && p.X < ClientWidth() && p.Y >= 0 && p.Y <= ClientHeight();
}

void TStyBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TStyBaseGraphicControl::MouseDown(Button, Shift, X, Y);
    if (FAllowTransparency && !ButtonHitTest(X, Y)) return;
    // The branches below just choose s, and the state is changed once at the end. An exception
    // from a click or menu handler also passes through that change before it goes on.
    TStyButtonState s = FState;
    if (!Enabled() || Button != mbLeft) return;
    try {
        // The drop-down part is the strip at the right edge: with a client width of 60 and a part
        // of 12, X from 48 to 59 opens the menu. When FUsed is false, the whole button opens it.
        const bool inPart = X >= ClientWidth() - FDropdownComboWidth && X < ClientWidth() && Y >= 0 &&
                            Y < ClientHeight();
        if (FDropDown && FState == bsDropDownOpen) {
            s = bsMouseOver;
        } else if (FDropDown && (!FUsed || inPart)) {
            DropDown();
        } else {
            // Marks a press that MouseUp has to finish. A press that opened the menu does not set
            // it, so its release does nothing.
            FPrepareDrag = true;
            // A pressed group button under the cursor shows the hover look; the press brings its
            // option-set look back, which MouseUp then examines.
            if (FOldState == bsOptionSet && FState == bsMouseOver && FGroupIndex != 0) {
                s = bsOptionSet;
            } else if (!FPressed) {
                s = bsDown;
                if (FRepeatedClick) {
                    // The first click comes at once, before the timer exists, so RepeatClick has
                    // no interval to change. The timer then waits FRepeatingDelay, and its first
                    // tick switches it to FRepeatingInterval for the repeats that follow.
                    RepeatClick();
                    StartTimer(1, FRepeatingDelay, &TStyBaseGraphicButton::RepeatTimerTick);
                }
            }
        }
    } catch (...) {
        DoStateChange(s, false);
        throw;
    }
    DoStateChange(s, false);
}

void TStyBaseGraphicButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (FState == bsDropDownOpen) return;
    TStyBaseGraphicControl::MouseMove(Shift, X, Y);
    if (!Enabled()) return;
    TStyButtonState s = FState;
    bool inside;
    if (FAllowTransparency) {
        inside = ButtonHitTest(X, Y);
        // A button with a shadow is drawn shifted while it is down, so the point is tried again
        // with that shift: a depth of 4 adds 3 to both coordinates.
        if (!inside && FAllowShadow && FState == bsDown)
            inside = ButtonHitTest(X + FShadowDepth - 1, Y + FShadowDepth - 1);
        if (inside && FAllowMouseOver && (FGroupIndex == 0 || FState != bsOptionSet)) s = bsMouseOver;
        else if (FState == bsMouseOver) s = FOldState;
    } else {
        inside = X >= 0 && X <= ClientWidth() && Y >= 0 && Y <= ClientHeight();
    }
    if (FPrepareDrag) {
        // While the button is held, its look follows the cursor: down over it and up off it.
        // RepeatTimerTick goes by the same state, so moving off also pauses the repeats.
        if (inside) s = FPressed ? bsOptionSet : bsDown;
        else if (FGroupIndex == 0 || FState == bsDown) s = bsUp;
    }
    DoStateChange(s, false);
    if (inside && FState != bsMouseOver) {
        // Every move over the button that finds it out of the hover look tells of an entry.
        OnMouseEnter(this);
        if (FState == bsUp && FAllowMouseOver) DoStateChange(bsMouseOver, false);
    }
}

bool TStyBaseGraphicButton::InsideForRelease(Integer X, Integer Y)
{
    if (FAllowShadow && FState == bsDown && !(FAllowTransparency && ButtonHitTest(X, Y)))
        return ButtonHitTest(X + FShadowDepth - 1, Y + FShadowDepth - 1);
    return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TStyBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (FState == bsDropDownOpen) return;
    TStyBaseGraphicControl::MouseUp(Button, Shift, X, Y);
    // Without a press begun in MouseDown there is nothing to finish.
    if (!FPrepareDrag) return;
    bool flag = false;
    // Cleared before Click, so mouse messages handled inside the click find the press already
    // ended.
    FPrepareDrag = false;
    if (FRepeatedClick) StopTimer(1);
    const bool inside = InsideForRelease(X, Y);
    TStyButtonState t = FState == bsDisabledUp || FState == bsDisabledDown ? FState : bsUp;
    const bool disabledState = FState == bsDisabledUp || FState == bsDisabledDown;
    if (FGroupIndex != 0) {
        if (inside) {
            // The group needs one button down and this is it, so it stays pressed and no click is
            // sent.
            if (FState == bsOptionSet && !FAllowAllUp) return;
            SetPressed(!FPressed);
            if (FAllowMouseOver) t = FPressed ? bsOptionSet : bsUp;
            else flag = true;
        } else if (FPressed) {
            t = bsOptionSet;
        }
    } else if (inside && FAllowMouseOver && !disabledState) {
        t = bsMouseOver;
    }
    if (!inside) {
        if (!flag) DoStateChange(t, false);
        return;
    }
    // Glyphs without pictures of their own for the later states come up before the click, so the
    // button does not look held while a long handler runs.
    if (NumGlyphs() < 3 && FGlyph->Style() != gsExplorer && !flag) DoStateChange(t, false);
    const TStyButtonState s0 = FState;
    const bool p0 = FPressed;
    // An auto-repeating button has already clicked at the press and on the timer, so the release
    // adds none.
    if (!FRepeatedClick) Click();
    // If the click handler changed the state or released the button from its group, its result
    // stands.
    if (FState != s0 || FPressed != p0) return;
    // After the click: the state the cursor finds, for pictures and looks that follow the hover.
    // A grouped button that does not follow the mouse already shows its new pressed state.
    if (flag || (NumGlyphs() <= 2 && !HoverChangesGlyph()) || FState == bsDisabledUp || FState == bsDisabledDown)
        return;
    if (CursorInside()) {
        // Lets this one change through DoStateChange even if the click left an MDI application
        // inactive.
        FInternal = 1;
        DoStateChange(t == bsUp ? bsMouseOver : t, false);
        FInternal = 0;
    } else {
        DoStateChange(t, false);
    }
}

void TStyBaseGraphicButton::CheckMouseOver(TObject*)
{
    // Called from the hover timer, so the hover look also ends when the cursor leaves without the
    // button being told.
    if (Enabled() && !FPressed && !CursorInside()) DoStateChange(bsUp, false);
}

void TStyBaseGraphicButton::DoMouseEnter()
{
    TStyBaseGraphicControl::DoMouseEnter();
    // With FAllowTransparency the hover look depends on ButtonHitTest, so MouseMove decides it and
    // not the entry into the rectangle.
    if (FAllowTransparency || ComponentState().Contains(csDesigning) || !FAllowMouseOver || !Enabled()) return;
    // The state stays the same and just its hot look changes, so the update has to be forced.
    if (FState == bsOptionSet && IsHotOptionSet()) DoStateChange(bsOptionSet, true);
    else if (FState == bsUp) DoStateChange(bsMouseOver, false);
}

void TStyBaseGraphicButton::DoMouseExit()
{
    TStyBaseGraphicControl::DoMouseExit();
    if (ComponentState().Contains(csDesigning)) return;
    if (FState == bsMouseOver) DoStateChange(FOldState, false);
    else if (FState == bsOptionSet && IsHotOptionSet()) DoStateChange(bsOptionSet, true);
    if (FHideHint) Application->CancelHint();
}

// ---------------------------------------------------------------- clicks, repeat, drop-down

void TStyBaseGraphicButton::RepeatClick()
{
    if (FTimerID[1]) FTimerID[1]->SetInterval(FRepeatingInterval);
    Click();
}

// Repeats pause while the mouse is off the held button.
void TStyBaseGraphicButton::RepeatTimerTick(TObject*)
{
    if (FState == bsDown) RepeatClick();
}

void TStyBaseGraphicButton::EndRepeatedClick()
{
    if (FRepeatedClick) StopTimer(1);
}

void TStyBaseGraphicButton::DropDown()
{
    if (!FDropDown || FState == bsDropDownOpen) return;
    // Set before the menu opens, because MouseMove and MouseUp return at once in this state, and a
    // second call of DropDown does too.
    DoStateChange(bsDropDownOpen, false);
    // Called before the menu is shown, so a handler can still fill or change its items.
    if (OnDropDown) OnDropDown(this);
    // With a width of 80, a height of 25 and an indent of 2, the menu opens at 80, 2 beside the
    // button or at 2, 25 below it, both in client coordinates before conversion.
    const TPoint at = FDropDownRight ? ClientToScreen(Point(Width(), FDropDownIndent))
                                     : ClientToScreen(Point(FDropDownIndent, Height()));
    FDropDown->Popup(at.X, at.Y);
    // The clicks that closed the menu are not for the button (mouse messages up to the
    // sideways wheel's).
    TMsg pending;
    while (PeekMessage(&pending, nullptr, WM_MOUSEFIRST, WM_MOUSEHWHEEL, PM_REMOVE)) {
    }
    // The release belonging to the press may have been thrown away with the messages above, so
    // whichever control still holds the mouse is told to let go.
    if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE);
    DoStateChange(bsMouseOver, false);
}

// ---------------------------------------------------------------- drawing

void TStyBaseGraphicButton::DrawContent(TCanvas& Canvas, TRect R)
{
    Canvas.Font().Assign(&Font());
    Canvas.Font().SetColor(GetTextColor());
    // The range test relies on the order of the state values: those from bsMouseOver to
    // bsDropDownOpen get the enter colour, and it replaces the text colour set just before.
    if (FAllowMouseOver && FEnterColorChange && FState >= bsMouseOver && FState <= bsDropDownOpen)
        Canvas.Font().SetColor(FEnterColor);
    // A disabled button is drawn as enabled when FDisabledGrayed is off.
    TStyDrawTextStyles styles{Enabled() || !FDisabledGrayed ? dtEnabled : dtDisabled};
    styles.Include(dt3DDisabled);
    styles.Include(dtRectGlyphText);
    if (FUsePngGlyph && !FPngGlyph->Empty()) {
        // The layout is made for a blank picture of the PNG's size; the PNG goes into its place.
        TStyGlyph placeholder;
        placeholder.Glyph().SetSize(FPngGlyph->Width(), FPngGlyph->Height());
        placeholder.DrawButtonGlyphAndText(Canvas, GetCaptionText(), FFontFx.get(), R, FState, FButtonLayout.get(),
                                           styles, FMultiLine, DrawTextBiDiModeFlags(0));
        FGlyphRect = placeholder.GlyphRect();
        FTextRect = placeholder.TextRect();
        Canvas.Draw(FGlyphRect.Left, FGlyphRect.Top, *FPngGlyph);
    } else {
        FGlyph->DrawButtonGlyphAndText(Canvas, GetCaptionText(), FFontFx.get(), R, FState, FButtonLayout.get(), styles,
                                       FMultiLine, DrawTextBiDiModeFlags(0));
        FGlyphRect = FGlyph->GlyphRect();
        FTextRect = FGlyph->TextRect();
    }
    if (FAutoSize) {
        // The content's width plus the spacing on both sides: 60 drawn and a spacing of 4 give 68.
        // Setting the width leads to another painting, which ends here because the width then
        // matches; an empty result never shrinks the button to nothing.
        const Integer w = FGlyph->DrawnRect().Width() + 2 * FButtonLayout->Spacing();
        if (w > 0 && w != Width()) SetWidth(w);
    }
}
