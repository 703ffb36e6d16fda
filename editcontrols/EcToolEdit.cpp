// The combo edit: its button and holder, the keys and clicks that open and close its pop-up,
// where the pop-up opens, and how its value comes back into the edit.
#include "editcontrols/EcToolEdit.h"

#include <algorithm>

#include "editcontrols/EcThemes.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/services/SysInfo.h"
#include "platform/services/Themes.h"

// The name table is a function-local static: built on the first call, then shared by later ones.
// The functions below work the same way.
const TEnumTypeInfo& TypeInfoOf(TPopupAlign)
{
    static const TEnumTypeInfo info("TPopupAlign", {"epaRight", "epaLeft"});
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TEcAutoCompleteOption)
{
    static const TEnumTypeInfo info("TEcAutoCompleteOption", {"acoAutoSuggest", "acoAutoAppend", "acoSearch",
                                                               "acoFilterPrefixes", "acoUseTab", "acoUpDownKeyDropsList",
                                                               "acoRTLReading"},
                                    "TEcAutoCompleteOptions");
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TEcClipboardCommand)
{
    static const TEnumTypeInfo info("TEcClipboardCommand", {"caCopy", "caCut", "caPaste", "caClear", "caUndo"},
                                    "TEcClipboardCommands");
    return info;
}
const TEnumTypeInfo& TypeInfoOf(TEcImageKind)
{
    static const TEnumTypeInfo info("TEcImageKind", {"ikCustom", "ikDefault", "ikDropDown", "ikEllipsis", "ikDatePicker"});
    return info;
}

// ---------------------------------------------------------------- TEcPopupWindow
IMPLEMENT_CLASS(TEcPopupWindow, TEcExCustomControl, nullptr)

TEcPopupWindow::TEcPopupWindow(TComponent* AOwner)
    : TEcExCustomControl(AOwner), FEditor(dynamic_cast<TWinControl*>(AOwner))
{
    // The window starts hidden and out of the tab order; Show makes it visible, and the focus
    // stays with the edit while it is open.
    FVisible = false;
    FTabStop = false;
    SetCtl3D(false);
    FControlStyle.Include(csNoDesignVisible);
    FControlStyle.Include(csReplicatable);
    // Child controls are accepted at run time only; in the designer the flag is left out.
    if (!ComponentState().Contains(csDesigning)) FControlStyle.Include(csAcceptsControls);
}

// Style and ExStyle are assigned, not or-ed, so whatever the base class chose for a child window
// is dropped and the result is a bordered top-level pop-up. Only the window class style keeps the
// base's bits.
void TEcPopupWindow::CreateParams(TCreateParams& Params)
{
    TEcExCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClassStyle |= CS_SAVEBITS;
    Params.Kind = TWindowKind::wkPopupList;
}

// Deals with a press outside the window before normal dispatch. On the edit's visible button it
// closes the pop-up with the button's Standard() as the accept flag; anywhere else the press is
// passed on first and the pop-up then closes without accepting. WM_CANCELMODE also closes without
// accepting, but still goes on to the base class.
void TEcPopupWindow::WndProc(TMessage& message)
{
    if (message.Msg == WM_CANCELMODE) CloseUp(false);
    if (PressOutsideWindow(*this, message)) {
        auto* combo = dynamic_cast<TEcCustomComboEdit*>(FEditor);
        TEcEditButton* button = combo && combo->ShowButton() ? combo->Button() : nullptr;
        // The coordinates are relative to this window and can be negative for a press above or to
        // the left of it, hence the signed halves. They pass through screen coordinates to be
        // compared with the button's own client area.
        const TPoint at = ClientToScreen(TPoint{LoSmall(message.LParam), HiSmall(message.LParam)});
        if (button && button->ClientRect().Contains(button->ScreenToClient(at))) {
            // The press ends here. Passed on, it would reach the button as an ordinary press on a
            // closed pop-up, and the click that follows would open it again.
            CloseUp(button->Standard());
            return;
        }
        DefaultHandler(message);   // on to where it was made
        CloseUp(false);
        return;
    }
    TEcExCustomControl::WndProc(message);
}

// SWP_NOACTIVATE leaves the activation where it is, so the edit keeps the keyboard while the list
// is open. The two zero sizes are ignored because of SWP_NOSIZE.
void TEcPopupWindow::Show(TPoint origin)
{
    SetWindowPos(this, HWND_TOP, origin.X, origin.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetVisible(true);
}

void TEcPopupWindow::Hide()
{
    ShowWindow(this, 0);
    SetVisible(false);
}

// Releasing the left button inside the client area accepts, outside it cancels. PtInRect leaves
// out the right and bottom edges: with a client area 100 wide, X = 99 accepts and X = 100 cancels.
void TEcPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TEcExCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) CloseUp(PtInRect(ClientRect(), Point(X, Y)));
}

// Only raises the event. The hiding, the focus and the value are handled by the edit, whose
// PopupCloseUp is attached in SetPopup and runs ClosePopup.
void TEcPopupWindow::CloseUp(bool accept)
{
    OnCloseUp(this, accept);
}

// Repaints the edit at once, without erasing, and leaves out the strip of a visible button holder
// so that the button is not redrawn with the text. Without a window handle there is nothing to
// repaint, and none is created for it.
void TEcPopupWindow::InvalidateEditor()
{
    if (!FEditor || !FEditor->HandleAllocated()) return;
    TRect r = FEditor->ClientRect();
    if (auto* combo = dynamic_cast<TEcCustomComboEdit*>(FEditor)) {
        if (combo->ButtonHolder()->Visible()) r.Right -= combo->ButtonHolder()->Width();
        r.Bottom += 1;
    }
    FEditor->InvalidateRect(r, false);
    FEditor->Update();
}

// The combo edit answers by invalidating the pop-up window; the edit itself is then repainted
// here, so both show the new text.
void TEcPopupWindow::PopupTextChanged()
{
    if (auto* combo = dynamic_cast<TEcCustomComboEdit*>(FEditor)) combo->PopupTextChanged();
    InvalidateEditor();
}

// ---------------------------------------------------------------- TEcEditButton
TClass TEcEditButton::StaticClass()
{
    static const TMetaClass meta("TEcEditButton", TEcImageSpeedButton::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_CONTEXTMENU, &TEcEditButton::WMContextMenu);
    });
    return &meta;
}

TEcEditButton::TEcEditButton(TComponent* AOwner) : TEcImageSpeedButton(AOwner)
{
    FControlStyle.Include(csReplicatable);
    SetParentShowHint(true);
}

// Limited here from above only; the edit's own SetNumGlyphs has already brought the number into
// 1..5 when it comes from there.
void TEcEditButton::SetNumGlyphs(Integer value)
{
    ButtonGlyph().SetNumGlyphs(std::min(value, 5));
    Invalidate();
}

TEcCustomComboEdit* TEcEditButton::Edit() const { return dynamic_cast<TEcCustomComboEdit*>(Owner()); }

// OpenPopup and ClosePopup set this to mirror the pop-up's state. Painting reads it to draw the
// button pressed for as long as the pop-up is open, even after the mouse has been released.
void TEcEditButton::SetPopupVisible(bool value)
{
    if (value == FPopupVisible) return;
    FPopupVisible = value;
    Invalidate();
}

// A press while the pop-up is open closes it at once and sets FNoAction, so that the click which
// ends the same press is swallowed; otherwise that click would open the pop-up again. With the
// pop-up closed, the focus goes to the edit before the base class handles the press.
void TEcEditButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TEcCustomComboEdit* edit = Edit();
    if (Button == mbLeft && edit) {
        if (edit->PopupVisible()) {
            edit->ClosePopup(FStandard);
            FNoAction = true;
        } else if (edit->TabStop() && edit->CanFocus() && !edit->Focused()) {
            edit->SetFocus();
        }
    }
    TEcImageSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TEcEditButton::Click()
{
    // The flag covers one click and is cleared as it is used, so the next press works normally.
    if (FNoAction) {
        FNoAction = false;
        return;
    }
    TEcImageSpeedButton::Click();
}

void TEcEditButton::SetDrawThemed(bool dropDown, bool datePicker)
{
    if (dropDown == FDrawThemedDropDownBtn && datePicker == FDrawThemedDatePickerBtn) return;
    FDrawThemedDropDownBtn = dropDown;
    FDrawThemedDatePickerBtn = datePicker;
    Invalidate();
}

// The themed look needs visual styles and a button that is not flat; otherwise Paint takes the
// classic route even when one of the flags is set.
bool TEcEditButton::DrawsThemedPart() const
{
    return (FDrawThemedDropDownBtn || FDrawThemedDatePickerBtn) && StylesEnabled() && !Flat();
}

// Normal, hot, pressed and disabled follow each other in the drop-down button's states as in the
// calendar button's.
void TEcEditButton::PaintThemedPart()
{
    const bool pressed = FPopupVisible || State() == rbsDown;
    // The checks run in order of precedence: disabled beats pressed, pressed beats hot. An enabled
    // button under the mouse with its pop-up open therefore gives 2, the pressed state, and not 1.
    // The number is added to the first state of either theme part.
    const int state = !Enabled() ? 3 : pressed ? 2 : Hovered() ? 1 : 0;
    HDC dc = Canvas().Handle();
    const TRect r = ClientRect();
    if (FDrawThemedDropDownBtn) {
        TCustomStyleServices& styles = StyleServices();
        styles.DrawElement(dc, styles.GetElementDetails(static_cast<TThemedComboBox>(tcDropDownButtonNormal + state)), r);
        return;
    }
    HTHEME theme = OpenThemeData(Edit(), "DATEPICKER");
    DrawThemeBackground(theme, dc, DP_SHOWCALENDARBUTTONRIGHT, DPSCBR_NORMAL + state, &r, nullptr);
    CloseThemeData(theme);
}

// Drawn pressed while the pop-up is open.
void TEcEditButton::Paint()
{
    if (DrawsThemedPart()) return PaintThemedPart();
    if (!FPopupVisible) return TEcImageSpeedButton::Paint();
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(r);
    // The frame is drawn down because of the open pop-up, whatever State() says: the mouse button
    // may long have been released.
    r = DrawSpeedButtonFrame(canvas, r, true, Flat(), Style(), clBtnFace);
    DrawContent(canvas, r, TPoint{1, 1}, rbsDown, false, false);
}

// ---------------------------------------------------------------- TEcCustomComboEditDataConnector
IMPLEMENT_CLASS(TEcCustomComboEditDataConnector, TEcFieldDataConnector, nullptr)

void TEcCustomComboEditDataConnector::RecordChanged()
{
    // An attached field decides both the text and whether the edit can be changed. Without a valid
    // field the edit is emptied and locked, so nothing can be typed that has nowhere to go. The
    // text is set through the mask edit's own SetText, not through the combo edit's.
    if (FField.IsValid()) {
        FEdit->SetReadOnly(!FField.CanModify());
        FEdit->TCustomMaskEdit::SetText(FField.AsString());
    } else {
        FEdit->TCustomMaskEdit::SetText(String());
        FEdit->SetReadOnly(true);
    }
}

void TEcCustomComboEditDataConnector::WriteRecord()
{
    FField.SetAsString(FEdit->Text());
    // Read back after writing, so the edit shows the text as the field returns it, which may
    // differ from what was typed.
    FEdit->TCustomMaskEdit::SetText(FField.AsString());
}

// ---------------------------------------------------------------- TEcComboEditActionLink
IMPLEMENT_CLASS(TEcComboEditActionLink, TControlActionLink, nullptr)

TEcComboEditActionLink::TEcComboEditActionLink(TControl* AClient)
    : TControlActionLink(AClient), FEdit(static_cast<TEcCustomComboEdit*>(AClient))
{
}

// Counts as linked only while the edit's button hint still equals the action's. Once the edit is
// given another hint, the comparison fails and SetHint leaves it alone when the action changes.
// The image index and the shortcut below follow the same rule.
bool TEcComboEditActionLink::IsHintLinked() const
{
    return TActionLink::IsHintLinked() && FEdit->ButtonHint() == CustomAction()->Hint();
}

bool TEcComboEditActionLink::IsImageIndexLinked() const
{
    return TActionLink::IsImageIndexLinked() && FEdit->ImageIndex() == CustomAction()->ImageIndex();
}

bool TEcComboEditActionLink::IsShortCutLinked() const
{
    return TActionLink::IsShortCutLinked() && FEdit->ClickKey() == CustomAction()->ShortCut();
}

// Compares with OnButtonClick, the event an action drives in this edit, and does not ask the base
// class. Without an action nothing is linked.
bool TEcComboEditActionLink::IsOnExecuteLinked() const
{
    return FAction && FEdit->OnButtonClick == FAction->OnExecute();
}

void TEcComboEditActionLink::SetHint(const String& Value)
{
    if (IsHintLinked()) FEdit->SetButtonHint(Value);
}

void TEcComboEditActionLink::SetImageIndex(Integer Value)
{
    if (IsImageIndexLinked()) FEdit->SetImageIndex(Value);
}

void TEcComboEditActionLink::SetShortCut(TShortCut Value)
{
    if (IsShortCutLinked()) FEdit->SetClickKey(Value);
}

void TEcComboEditActionLink::SetOnExecute(const TNotifyEvent& Value)
{
    if (IsOnExecuteLinked()) FEdit->OnButtonClick = Value;
}

// ---------------------------------------------------------------- TEcBtnWinControl
TClass TEcBtnWinControl::StaticClass()
{
    static const TMetaClass meta("TEcBtnWinControl", TWinControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_ERASEBKGND, &TEcBtnWinControl::WMEraseBkgnd);
    });
    return &meta;
}

TEcBtnWinControl::TEcBtnWinControl(TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle.Include(csAcceptsControls);
    FTabStop = false;
}

// When the theme draws the button, which fills the holder, erasing first would only cause flicker;
// a result of 1 reports the background as done. The other cases take the normal erase.
void TEcBtnWinControl::WMEraseBkgnd(TMessage& message)
{
    auto* edit = dynamic_cast<TEcCustomComboEdit*>(Owner());
    const bool themedPart = edit && (edit->ImageKind() == ikDropDown || edit->ImageKind() == ikDatePicker) &&
                            StylesEnabled() && !edit->ButtonFlat();
    if (themedPart) message.Result = 1;
    else InheritedMessage(StaticClass(), message);
}

// ---------------------------------------------------------------- TEcCustomComboEdit
TClass TEcCustomComboEdit::StaticClass()
{
    static const TMetaClass meta("TEcCustomComboEdit", TEcExCustomMaskEdit::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(CM_ECCLOSEPOPUP, &TEcCustomComboEdit::WMClosePopup);
        m.OnMessage(CM_ENABLEDCHANGED, &TEcCustomComboEdit::CMEnabledChanged);
        m.OnMessage(CM_CANCELMODE, &TEcCustomComboEdit::CMCancelMode);
        m.OnMessage(WM_CUT, &TEcCustomComboEdit::WMCut);
        m.OnMessage(WM_PASTE, &TEcCustomComboEdit::WMPaste);
        m.OnMessage(WM_CLEAR, &TEcCustomComboEdit::WMClear);
        m.OnMessage(WM_KILLFOCUS, &TEcCustomComboEdit::WMKillFocus);
        m.OnMessage(CM_CTL3DCHANGED, &TEcCustomComboEdit::CMCtl3DChanged);
        m.OnMessage(WM_NCHITTEST, &TEcCustomComboEdit::WMNCHitTest);
        m.OnMessage(WM_NCPAINT, &TEcCustomComboEdit::WMNCPaint);
        m.OnMessage(WM_SETTEXT, &TEcCustomComboEdit::WMSetText);
        m.OnMessage(CM_ENTER, &TEcCustomComboEdit::CMEnter);
        m.OnMessage(CM_EXIT, &TEcCustomComboEdit::CMExit);
        m.OnMessage(CM_ECSETCARET, &TEcCustomComboEdit::CMSetCaret);
    });
    return &meta;
}

// Builds the nesting the layout relies on: the edit holds FBtnControl, and the button fills that
// holder through alClient. The holder's width is thus the button's width, and the rest of the
// class sizes, shows and hides only the holder. alCustom leaves its position to AlignControls.
TEcCustomComboEdit::TEcCustomComboEdit(TComponent* AOwner) : TEcExCustomMaskEdit(AOwner)
{
    FHeight = 21;
    FControlStyle.Include(csCaptureMouse);
    FBtnControl = new TEcBtnWinControl(this);
    FBtnControl->SetBounds(0, 0, 21, 17);
    FBtnControl->SetAlign(alCustom);
    FBtnControl->SetParent(this);
    FButton = new TEcEditButton(this);
    FButton->SetBounds(0, 0, 21, 17);
    FButton->SetAlign(alClient);
    FButton->SetParent(FBtnControl);
    FButton->OnClick = TNotifyEvent(this, &TEcCustomComboEdit::ButtonClicked);
}

TEcCustomComboEdit::~TEcCustomComboEdit()
{
    // Both events point back at this object, so they are detached before it goes; a later close
    // request or click must not reach a destroyed edit.
    if (FPopup) FPopup->OnCloseUp = TCloseUpEvent();
    FButton->OnClick = TNotifyEvent();
    DetachAutoComplete();
}

// While the pop-up is open, its active control is offered the keyboard messages first, though the
// focus stays in the edit. A result of 0 means it dealt with the message; any other result lets
// the edit handle it too. A context menu message is redirected only if its point lies inside that
// control.
void TEcCustomComboEdit::WndProc(TMessage& message)
{
    TWinControl* target = PopupVisible() ? FPopup->ActiveControl() : nullptr;
    const bool key = message.Msg >= WM_KEYFIRST && message.Msg <= WM_KEYLAST;
    const bool menu = message.Msg == WM_CONTEXTMENU && target &&
                      PtInRect(target->ClientRect(), target->ScreenToClient(Point(LoSmall(message.LParam), HiSmall(message.LParam))));
    if (target && (key || menu)) {
        message.Result = target->Perform(message.Msg, message.WParam, message.LParam);
        if (message.Result == 0) return;
    }
    TEcExCustomMaskEdit::WndProc(message);
}

void TEcCustomComboEdit::CreateParams(TCreateParams& Params)
{
    TEcExCustomMaskEdit::CreateParams(Params);
    // The multi-line style is needed because EM_SETRECTNP, used in UpdateEditRect to keep text off
    // the button, works only on multi-line edits. WS_CLIPCHILDREN keeps the edit's painting off
    // the button holder.
    Params.Style |= Cardinal(ES_MULTILINE) | WS_CLIPCHILDREN | EditAlignmentStyle();
}

Cardinal TEcCustomComboEdit::EditAlignmentStyle() const
{
    switch (FAlignment) {
    case taRightJustify: return ES_RIGHT;
    case taCenter: return ES_CENTER;
    default: return ES_LEFT;
    }
}

void TEcCustomComboEdit::DefineProperties(TFiler* Filer)
{
    TEcExCustomMaskEdit::DefineProperties(Filer);
    // Read from a form but never written. The position of a name is cast to the image kind, so the
    // array must keep the order of TEcImageKind: gkEllipsis at 3 becomes ikEllipsis. A name not in
    // the array changes nothing.
    Filer->DefineProperty(
        "GlyphKind",
        [this](TReader* r) {
            const String kind = r->ReadIdent();
            const char* const names[] = {"gkCustom", "gkDefault", "gkDropDown", "gkEllipsis"};
            for (int i = 0; i < 4; ++i)
                if (SameText(kind, names[i])) SetImageKind(static_cast<TEcImageKind>(i));
        },
        nullptr, false);
}

// The text rectangle and the completion source both need a window handle, so they are set up again
// each time the window is created.
void TEcCustomComboEdit::CreateWnd()
{
    TEcExCustomMaskEdit::CreateWnd();
    UpdateEditRect();
    AttachAutoComplete();
}

void TEcCustomComboEdit::DestroyWnd()
{
    // Done before the base class destroys the window, while the edit still has its handle;
    // CreateWnd attaches a new source later.
    DetachAutoComplete();
    TEcExCustomMaskEdit::DestroyWnd();
}

// ---- completion of typed text
Integer TAutoCompleteSource::Next(Integer count, std::vector<String>& names)
{
    TStrings& items = FEdit->AutoCompleteItems();
    Integer given = 0;
    for (; given < count && FIndex < items.Count(); ++given) names.push_back(items[FIndex++]);
    return given < count ? 1 : 0;
}

// Stops at the end of the list. Reaching the end exactly also returns 1, which differs from Next:
// with five items, skipping 2 from position 3 returns 1.
Integer TAutoCompleteSource::Skip(Integer count)
{
    FIndex = std::min(FIndex + count, FEdit->AutoCompleteItems().Count());
    return FIndex == FEdit->AutoCompleteItems().Count() ? 1 : 0;
}

// The typed text is ignored here and the whole list is returned from the start; CompleteTypedText
// picks out the names that begin with it.
std::vector<String> TAutoCompleteSource::Candidates(const String&)
{
    std::vector<String> names;
    Reset();
    Next(FEdit->AutoCompleteItems().Count(), names);
    return names;
}

void TEcCustomComboEdit::SetAutoCompleteOptions(TEcAutoCompleteOptions value)
{
    if (value == FAutoCompleteOptions) return;
    FAutoCompleteOptions = value;
    // Before the window exists this does nothing, and CreateWnd tries again. A source that is
    // already attached is kept, even when the new options are empty.
    if (!FAutoCompleteIntf) AttachAutoComplete();
    ApplyAutoCompleteOptions();
}

void TEcCustomComboEdit::AttachAutoComplete()
{
    // These conditions make the call harmless to repeat: it acts once per window, at run time, and
    // only when some option is set.
    if (FAutoCompleteIntf || !HandleAllocated() || ComponentState().Contains(csDesigning) || FAutoCompleteOptions.IsEmpty())
        return;
    FAutoCompleteIntf = NewAutoCompleteSource();
    ApplyAutoCompleteOptions();
}

void TEcCustomComboEdit::DetachAutoComplete()
{
    // The list of proposals is only closed and stays for later use; the source itself is freed.
    if (FSuggestions) FSuggestions->CloseUp();
    FAutoCompleteIntf.reset();
}

// Options without the proposals take an open list of proposed names away.
void TEcCustomComboEdit::ApplyAutoCompleteOptions()
{
    if (FSuggestions && !FAutoCompleteOptions.Contains(acoAutoSuggest)) FSuggestions->CloseUp();
}

std::unique_ptr<TAutoCompleteSource> TEcCustomComboEdit::NewAutoCompleteSource()
{
    return std::make_unique<TAutoCompleteSource>(this);
}

// The text before the caret completed in place (acoAutoAppend, not after a backspace) and the
// names it may become proposed in a list under the edit (acoAutoSuggest).
void TEcCustomComboEdit::CompleteTypedText(bool typedBackspace)
{
    if (!FAutoCompleteIntf) return;
    // Only the part before the caret counts as typed: with the caret after the third letter of
    // "London", names starting with "Lon" are looked up.
    const String typed = Copy(Text(), 1, SelStart());
    const std::vector<String> names = NamesStartingWith(FAutoCompleteIntf->Candidates(typed), typed);
    // After a backspace, completing in place would put back the letters the user has just removed.
    // The list is still refreshed.
    if (!typedBackspace && FAutoCompleteOptions.Contains(acoAutoAppend)) CompleteEditText(*this, names);
    if (FAutoCompleteOptions.Contains(acoAutoSuggest)) {
        if (!FSuggestions) FSuggestions = new TEditSuggestions(this);
        FSuggestions->Suggest(names);
    }
}

void TEcCustomComboEdit::WMKillFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FSuggestions) FSuggestions->CloseUp();
}

// The holder sits at the right edge inside the edit's frame, the button's width wide; the text
// ends a pixel before it.
void TEcCustomComboEdit::AlignControls(TControl* AControl, TRect& Rect)
{
    if (FBtnControl && FBtnControl->Visible()) {
        const Integer width = FBtnControl->Width();
        const Integer frame = EditFrameWidth();
        const TRect client = ClientRect();
        // With a client area of 120 x 21, a frame of 2 and a 21 wide holder, the left edge is 120
        // - 2 - 21 = 97, the top 2 and the height 17. A client area lower than twice the frame
        // gives a height of 0 instead of a negative one.
        FBtnControl->SetBounds(client.Right - frame - width, frame, width, std::max(client.Height() - 2 * frame, 0));
    }
    TEcExCustomMaskEdit::AlignControls(AControl, Rect);
    // Comes last, since the text area depends on the holder's width and visibility.
    UpdateEditRect();
}

Integer TEcCustomComboEdit::ReserveButtonSpace() const
{
    return FBtnControl && FBtnControl->Visible() ? FBtnControl->Width() : 0;
}

// The least height for the current font; an edit without a frame has none. With text 13 high and a
// border of 1, the bounds need 13 + 4 + 1 = 18, while the text rectangle needs 13 + 8 = 21 with
// the 3-D frame and 13 + 6 = 19 without it.
Integer TEcCustomComboEdit::MinimumHeight(bool forEditRect) const
{
    if (EditFrameWidth() == 0) return 0;
    // The font is measured on a scratch bitmap, so the height can be worked out before the edit
    // has a window.
    TBitmap measure;
    measure.Canvas().Font().Assign(Font());
    const Integer text = measure.Canvas().GetTextMetrics().tmHeight;
    const Integer border = GetSystemMetrics(SM_CYBORDER);
    if (!forEditRect) return text + 4 * border + 1;
    return text + border * (Ctl3D() ? 8 : 6);
}

// Gives the native edit the rectangle it may use for text, after raising the height if the font
// needs more. For an edit 121 wide with a 21 wide button the right limit is 121 - 21 - 3 = 97. It
// must run again whenever the font, the frame, the size or the button's width changes, because the
// window does not work this out itself.
void TEcCustomComboEdit::UpdateEditRect()
{
    if (!HandleAllocated()) return;
    const Integer least = MinimumHeight(true);
    if (Height() < least) SetHeight(least);
    const Integer top = EditFrameWidth() > 0 && Ctl3D() ? 2 : 0;
    TRect r = Rect(0, top, Width() - ReserveButtonSpace() - 3, ClientHeight() - 1);
    Perform(EM_SETRECTNP, 0, reinterpret_cast<std::intptr_t>(&r));
    EditRectChanged();
}

void TEcCustomComboEdit::FrameChanged() { UpdateEditRect(); }

void TEcCustomComboEdit::FontChanged()
{
    TEcExCustomMaskEdit::FontChanged();
    FrameChanged();
}

void TEcCustomComboEdit::CMCtl3DChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    FrameChanged();
}

// Unlike UpdateEditRect this also holds before a window exists. If SetHeight leads back here, the
// height is no longer below the least, so the correction ends after one round.
void TEcCustomComboEdit::BoundsChanged()
{
    TEcExCustomMaskEdit::BoundsChanged();
    const Integer least = MinimumHeight(false);
    if (Height() < least) SetHeight(least);
}

void TEcCustomComboEdit::ConstraintsChanged()
{
    TEcExCustomMaskEdit::ConstraintsChanged();
    BoundsChanged();
}

// Points from the holder's left edge rightwards are reported as border, so the native edit does
// not treat the button's area as text. The base class is asked first, and only its HTCLIENT answer
// is changed; in the designer nothing is.
void TEcCustomComboEdit::WMNCHitTest(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (message.Result != HTCLIENT || ComponentState().Contains(csDesigning) || !FBtnControl->Visible()) return;
    const TPoint p = ScreenToClient(Point(LoSmall(message.LParam), HiSmall(message.LParam)));
    if (p.X >= FBtnControl->Left()) message.Result = HTBORDER;
}

std::unique_ptr<TEcFieldDataConnector> TEcCustomComboEdit::MakeDataConnector()
{
    return std::make_unique<TEcCustomComboEditDataConnector>(this);
}

// The connector is made on first request and kept. Other methods test FDataConnector directly
// instead of calling this, so that an edit without a field does not gain a connector by being
// typed in or left.
TEcFieldDataConnector& TEcCustomComboEdit::DataConnector() const
{
    if (!FDataConnector) FDataConnector = const_cast<TEcCustomComboEdit*>(this)->MakeDataConnector();
    return *FDataConnector;
}

// The edit draws the hint itself only where the platform does not, and only while it is empty,
// unfocused, enabled and not read-only.
bool TEcCustomComboEdit::ShowsTextHint() const
{
    return !NativeTextHint() && Enabled() && !FReadOnly && !Focused() && !TextHint().IsEmpty() && Text().IsEmpty();
}

void TEcCustomComboEdit::SetTextHint(const String& value)
{
    TEcExCustomMaskEdit::SetTextHint(value);
    UpdateTextPainting();
}

// Decides whether PaintWindow or the native edit shows the text. The choice is stored in a state
// flag and not worked out at paint time, so this has to be called after each change it may depend
// on: enabling, read-only, hint, focus, text, and the pop-up opening or closing.
void TEcCustomComboEdit::UpdateTextPainting()
{
    if (OwnTextPainted()) FControlState.Include(csCustomPaint);
    else FControlState.Exclude(csCustomPaint);
    Invalidate();
}

// The same one-pixel side margins as in PaintWindow, less the room kept for what is drawn beside
// the text.
TRect TEcCustomComboEdit::ShownTextRect()
{
    TRect r = CustomTextRect();
    InflateRect(r, -1, 0);
    r.Right -= ExtraTextWidth();
    return r;
}

// The text drawn by the edit: on the edit's colour in the font's, or on DisabledColor in
// DisabledTextColor while disabled, aligned in the text area; a text wider than the area shows its
// start, a number cut with its mark.
void TEcCustomComboEdit::PaintWindow(TCanvas& canvas)
{
    if (ComponentState().Contains(csDestroying)) return;
    const TRect area = CustomTextRect();
    canvas.Font().Assign(Font());
    canvas.Brush().SetColor(Enabled() ? Color() : FDisabledColor);
    canvas.FillRect(area);
    if (!Enabled()) canvas.Font().SetColor(FDisabledTextColor);
    else if (ShowsTextHint()) canvas.Font().SetColor(clGrayText);
    canvas.SetBkMode(TRANSPARENT);
    TRect r = area;
    InflateRect(r, -1, 0);
    const String text = DrawnText();
    const Integer width = canvas.TextWidth(text) + ExtraTextWidth();
    switch (PaintedAlignment()) {
    // With an area from 1 to 99 and text 40 wide, right alignment starts at 99 - 40 = 59 and
    // centring at (1 + 99 - 40) / 2 = 30. Text 150 wide would start at a negative position, so max
    // holds it at 1 and its beginning stays visible.
    case taRightJustify: r.Left = std::max(r.Left, r.Right - width); break;
    case taCenter: r.Left = std::max(r.Left, (r.Left + r.Right - width) / 2); break;
    default: break;
    }
    DrawText(canvas.Handle(), text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// For a disabled edit with a frame, fills the band between the frame and the text in the disabled
// colour. The base class draws the frame first, and without the 3-D look the flat frame is drawn
// again after the fill.
void TEcCustomComboEdit::WMNCPaint(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (Enabled() || !HandleAllocated() || EditFrameWidth() == 0) return;
    HDC dc = GetWindowDC(this);
    if (!dc) return;
    const Integer frame = EditFrameWidth();
    const TRect text = CustomTextRect();
    // The text area is cut out of the clip so that the fill cannot cover the text drawn by
    // PaintWindow.
    dc->ExcludeClipRect(text.Left, text.Top, text.Right, text.Bottom);
    dc->FillRectColor(Rect(frame, frame, Width() - frame, Height() - frame), FDisabledColor);
    if (!Ctl3D()) {
        dc->Brush().SetColor(clWindowFrame);
        dc->FrameRect(ClientRect());
    }
    ReleaseDC(this, dc);
}

// Entering by keyboard selects the text if AutoSelect is on. Entering by mouse places the caret
// where the click was, which is posted and not done at once, so that it happens after the focus
// change has finished.
void TEcCustomComboEdit::CMEnter(TMessage& message)
{
    const bool click = FControlState.Contains(csLButtonDown);
    if (AutoSelect() && !click) {
        SelectAll();
    } else if (click) {
        // Run on a scratch structure only to learn whether the window style is multi-line,
        // including what derived classes add.
        TCreateParams params;
        CreateParams(params);
        TPoint p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        if (params.Style & ES_MULTILINE) PostMessage(this, CM_ECSETCARET, 0, MakeLParam(p.X, p.Y));
    }
    // the plain edit's selecting on entering is replaced by the above
    InheritedMessage(TCustomEdit::StaticClass(), message);
}

// Copies the action's settings into the edit. With CheckDefaults, only properties still at their
// default are replaced: an image index of -1 takes the action's, one of 4 is kept. Without it all
// are overwritten. Hint, image, shortcut and handler go to the button, not to the edit as a whole.
void TEcCustomComboEdit::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (action->ActionList() && (!CheckDefaults || !FImages)) SetImages(action->ActionList()->Images());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || HelpContext() == 0) SetHelpContext(action->HelpContext());
    if (!CheckDefaults || ButtonHint().IsEmpty()) SetButtonHint(action->Hint());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || FClickKey == DefaultClickKey) SetClickKey(action->ShortCut());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
    if (!CheckDefaults || !OnButtonClick) OnButtonClick = action->OnExecute();
}

TControl::TControlActionLinkClass TEcCustomComboEdit::GetActionLinkClass() const
{
    return &TControlActionLink::Make<TEcComboEditActionLink>;
}

// LParam carries the client point packed by CMEnter. The low word of the EM_CHARFROMPOS result is
// the character index; the high word is the line and is dropped.
void TEcCustomComboEdit::CMSetCaret(TMessage& message)
{
    SetSelStart(LoWord(Perform(EM_CHARFROMPOS, 0, message.LParam)));
}

void TEcCustomComboEdit::WMSetText(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    Perform(CM_TEXTCHANGED);
}

void TEcCustomComboEdit::CMEnabledChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // The button follows the enabled state through this call, and the text painting is switched
    // before the event runs, so a handler finds the edit already in its new state.
    ApplyReadOnly();
    UpdateTextPainting();
    OnEnabledChanged(this);
}

// A hidden button reports the width it will have when shown again.
Integer TEcCustomComboEdit::ButtonWidth() const
{
    return FBtnControl->Visible() ? FBtnControl->Width() : FSavedButtonWidth;
}

// While a form loads, the width is only recorded, and Loaded applies it. For a hidden button it is
// remembered for the next showing. A width below 2 hides the button and remembers the old width;
// one that would fill the whole edit is ignored.
void TEcCustomComboEdit::ApplyButtonWidth(Integer value, bool fixed)
{
    if (ComponentState().Contains(csLoading)) {
        FStreamedButtonWidth = value;
        FStreamedFixedWidth = fixed;
        return;
    }
    MarkFixedWidth(fixed);
    if (!FBtnControl->Visible()) {
        FSavedButtonWidth = value;
        return;
    }
    if (value == FBtnControl->Width()) return;
    if (value < 2) {
        FSavedButtonWidth = FBtnControl->Width();
        FBtnControl->SetVisible(false);
    } else if (value < (Parent() ? ClientWidth() : Width())) {
        FBtnControl->SetWidth(value);
    }
    Realign();
    UpdateEditRect();
    // The dots are spaced by the button's width, so their glyph is drawn again. This cannot loop:
    // the ellipsis branch of ApplyButtonGlyph sets no width.
    if (FImageKind == ikEllipsis) ApplyButtonGlyph();
}

// A width is stored only if it differs from what the image kind gives by itself. For the default
// image 14 wide that is max(14 + 6, 21) = 21. A date picker's width is not stored at all.
bool TEcCustomComboEdit::IsButtonWidthStored() const
{
    switch (FImageKind) {
    case ikDatePicker: return false;
    case ikDropDown: return ButtonWidth() != GetSystemMetrics(SM_CXVSCROLL);
    case ikDefault: return ButtonWidth() != std::max(DefaultImages()->Width() + 6, 21);
    default: return ButtonWidth() != 21;
    }
}

void TEcCustomComboEdit::Loaded()
{
    // The base class has to end the loading state first; under csLoading, ApplyButtonWidth would
    // just record the width again.
    TEcExCustomMaskEdit::Loaded();
    if (FStreamedButtonWidth) {
        const Integer width = *FStreamedButtonWidth;
        FStreamedButtonWidth.reset();
        ApplyButtonWidth(width, FStreamedFixedWidth);
    }
    UpdateEditRect();
}

void TEcCustomComboEdit::SetShowButton(bool value)
{
    if (value == FBtnControl->Visible()) return;
    if (value) {
        // At least 2, the smallest width that ApplyButtonWidth treats as a visible button.
        FBtnControl->SetWidth(std::max(FSavedButtonWidth, 2));
        FBtnControl->SetVisible(true);
    } else {
        FSavedButtonWidth = FBtnControl->Width();
        FBtnControl->SetVisible(false);
    }
    Realign();
    UpdateEditRect();
}

void TEcCustomComboEdit::SetGlyph(TBitmap* value)
{
    FImageKind = ikCustom;
    FButton->SetGlyph(value);
    FButton->SetNumGlyphs(FNumGlyphs);
}

void TEcCustomComboEdit::SetImages(TCustomImageList* value)
{
    if (value == FImages) return;
    // The list is not owned. The free notification lets Notification set FImages to null when the
    // list is destroyed first, so both calls must stay paired with the assignment.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages) FImages->FreeNotification(this);
    if (FImageKind == ikCustom) FButton->SetImages(FImages);
}

void TEcCustomComboEdit::SetImageIndex(Integer value)
{
    if (value == FImageIndex) return;
    FImageIndex = value;
    // Under the other kinds the index is only remembered; ApplyButtonGlyph hands it to the button
    // when the kind becomes ikCustom.
    if (FImageKind == ikCustom) FButton->SetImageIndex(FImageIndex);
}

// The list's image size is that of the whole bitmap, so it holds a single picture, with fuchsia as
// the transparent colour. It is allocated here and returned to the caller, who has to keep or free
// it.
TCustomImageList* ResourceImageList(const char* name)
{
    TBitmap picture;
    picture.LoadFromResourceName(HInstance, name);
    auto* images = new TCustomImageList(picture.Width(), picture.Height());
    images->AddMasked(&picture, clFuchsia);
    return images;
}

TCustomImageList* TEcCustomComboEdit::DefaultImages() const
{
    // One empty list shared by all edits. Its size still matters, because the default button width
    // is worked out from it.
    static TCustomImageList none(14, 12);
    return &none;
}

void TEcCustomComboEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TEcExCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TEcCustomComboEdit::SetNumGlyphs(Integer value)
{
    // Out-of-range values are brought to the nearest limit: 0 becomes 1 and 9 becomes 5. Under
    // other image kinds the number waits until ikCustom is chosen.
    FNumGlyphs = std::clamp(value, 1, 5);
    if (FImageKind == ikCustom) FButton->SetNumGlyphs(FNumGlyphs);
}

void TEcCustomComboEdit::SetImageKind(TEcImageKind value)
{
    if (value == FImageKind) return;
    FImageKind = value;
    ApplyButtonGlyph();
}

namespace {

// A glyph of that size on the transparent fuchsia.
TBitmap* BlankGlyph(Integer width, Integer height)
{
    auto* glyph = new TBitmap(width, height);
    glyph->Canvas().Brush().SetColor(clFuchsia);
    glyph->Canvas().FillRect(Rect(0, 0, width, height));
    glyph->SetTransparentColor(clFuchsia);
    return glyph;
}

// The ellipsis of a button that wide: three 2 x 2 dots at y = 1, the gap between them
// (width - 6) / 2 within 1..3, the row centred.
TBitmap* EllipsisGlyph(Integer buttonWidth)
{
    const Integer width = std::max(1, buttonWidth - 6);
    TBitmap* glyph = BlankGlyph(width, 4);
    // A 21 wide button gives a glyph 15 wide. The gap (15 - 6) / 2 = 4 is cut to 3, the row is 6 +
    // 2 * 3 = 12 wide and starts at (15 - 12) / 2 = 1, so the dots lie at x = 1, 6 and 11.
    const Integer gap = std::clamp((width - 6) / 2, 1, 3);
    glyph->Canvas().Brush().SetColor(clBlack);
    for (Integer i = 0, x = (width - 6 - 2 * gap) / 2; i < 3; ++i, x += 2 + gap)
        glyph->Canvas().FillRect(Rect(x, 1, x + 2, 3));
    return glyph;
}

// Under visual styles, whether the theme has a date picker's calendar button for the window.
bool ThemedDatePickerAvailable(TWinControl* window)
{
    if (!StylesEnabled()) return false;
    HTHEME theme = OpenThemeData(window, "DATEPICKER");
    const bool available = theme && IsThemePartDefined(theme, DP_SHOWCALENDARBUTTONRIGHT, 0);
    CloseThemeData(theme);
    return available;
}

// The arrow of a drop-down button: a downward triangle 7 pixels wide and 4 high.
TBitmap* ComboArrowGlyph()
{
    TBitmap* glyph = BlankGlyph(7, 4);
    glyph->Canvas().Brush().SetColor(clBlack);
    // Each row loses one pixel on both sides: the rows are 7, 5, 3 and 1 wide.
    for (Integer y = 0; y < 4; ++y) glyph->Canvas().FillRect(Rect(y, y, 7 - y, y + 1));
    return glyph;
}

}  // namespace

// The button's picture for the image kind: the custom glyph or image of a list, the class's
// default image (the button at least its width + 6), the ellipsis, the drop-down arrow (the button
// a scroll bar wide, fixed).  Under visual styles a drop-down button is the theme's, and so is a
// date picker's when the theme has its calendar button, 34 pixels wide.
void TEcCustomComboEdit::ApplyButtonGlyph()
{
    const bool themedCalendar = FImageKind == ikDatePicker && ThemedDatePickerAvailable(this);
    FButton->SetDrawThemed(FImageKind == ikDropDown && StylesEnabled(), themedCalendar);
    // The kinds with a free width drop the mark here; the drop-down and the date picker set it
    // again below with their width.
    if (FImageKind != ikDropDown && FImageKind != ikDatePicker) MarkFixedWidth(false);
    std::unique_ptr<TBitmap> glyph;
    switch (FImageKind) {
    case ikCustom:
        FButton->SetImages(FImages);
        FButton->SetImageIndex(FImageIndex);
        FButton->SetNumGlyphs(FNumGlyphs);
        return;
    case ikDefault: {
        TCustomImageList* images = DefaultImages();
        FButton->SetImages(images);
        FButton->SetImageIndex(DefaultImageIndex());
        // Only ever widens the button: a larger width already in place is kept.
        if (ButtonWidth() < images->Width() + 6) SetKindButtonWidth(images->Width() + 6, false);
        return;
    }
    case ikEllipsis: glyph.reset(EllipsisGlyph(ButtonWidth())); break;
    case ikDropDown:
    case ikDatePicker:
        glyph.reset(ComboArrowGlyph());
        // Without the theme's calendar button, a date picker looks like a drop-down button and
        // takes the same width.
        SetKindButtonWidth(themedCalendar ? 34 : GetSystemMetrics(SM_CXVSCROLL), true);
        break;
    }
    // Clears a list left over from the custom or default kind, so that the button shows the glyph
    // built here.
    FButton->SetImages(nullptr);
    FButton->SetGlyph(glyph.get());
    FButton->SetNumGlyphs(1);
}

void TEcCustomComboEdit::MarkFixedWidth(bool fixed)
{
    TControlStyle style = FButton->ControlStyle();
    if (fixed) style.Include(csFixedWidth);
    else style.Exclude(csFixedWidth);
    FButton->SetControlStyle(style);
}

// A width a form gives holds over the image kind's, whichever the form names first.
void TEcCustomComboEdit::SetKindButtonWidth(Integer value, bool fixed)
{
    if (!ComponentState().Contains(csLoading) || !FStreamedButtonWidth) ApplyButtonWidth(value, fixed);
}

void TEcCustomComboEdit::SetDirectInput(bool value)
{
    FDirectInput = value;
    ApplyReadOnly();
}

void TEcCustomComboEdit::SetReadOnly(bool value)
{
    if (value == FReadOnly) return;
    FReadOnly = value;
    ApplyReadOnly();
    UpdateTextPainting();
}

void TEcCustomComboEdit::SetAlwaysEnableButton(bool value)
{
    FAlwaysEnableButton = value;
    ApplyReadOnly();
}

// Derives two states from the edit's own flags. The button works if the edit is enabled and either
// not read-only or marked always enabled. The native edit is locked if read-only or without direct
// input, so with FDirectInput off a value can still be picked from the pop-up. FReadOnly itself is
// left alone, which is why ClosePopup can call this to undo the lock OpenPopup sets.
void TEcCustomComboEdit::ApplyReadOnly()
{
    FButton->SetEnabled(Enabled() && (!FReadOnly || FAlwaysEnableButton));
    TEcExCustomMaskEdit::SetReadOnly(FReadOnly || !FDirectInput);
}

void TEcCustomComboEdit::SetDisabledColor(TColor value)
{
    if (value == FDisabledColor) return;
    FDisabledColor = value;
    // An enabled edit does not use this colour, so it needs no repaint.
    if (!Enabled()) Invalidate();
}

void TEcCustomComboEdit::SetDisabledTextColor(TColor value)
{
    if (value == FDisabledTextColor) return;
    FDisabledTextColor = value;
    if (!Enabled()) Invalidate();
}

void TEcCustomComboEdit::SetAlignment(TAlignment value)
{
    if (value == FAlignment) return;
    FAlignment = value;
    ApplyOptions();
    Invalidate();
}

void TEcCustomComboEdit::SelectAll()
{
    // Where typing is off, the text is not shown as selected either.
    if (FDirectInput) TEcExCustomMaskEdit::SelectAll();
}

void TEcCustomComboEdit::ButtonClicked(TObject*)
{
    if (FReadOnly && !FAlwaysEnableButton) return;
    DoClick();
}

void TEcCustomComboEdit::DoClick()
{
    // The handler runs before the pop-up is toggled, and PopupVisible is read after it returns, so
    // the handler's effect on the pop-up counts.
    OnButtonClick(this);
    if (PopupVisible()) ClosePopup(true);
    else OpenPopup(true);
}

void TEcCustomComboEdit::SetClipboardCommands(TEcClipboardCommands value)
{
    // The product of two sets is their intersection: a read-only edit asked for copy and paste
    // keeps only copy, and asked for paste alone it keeps nothing.
    if (FReadOnly) value = value * TEcClipboardCommands{caCopy};
    TEcExCustomMaskEdit::SetClipboardCommands(value);
}

void TEcCustomComboEdit::SetGroupIndex(Integer value)
{
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    ClearGroup();
}

// The other combo edits of the owner in the same group are emptied.
void TEcCustomComboEdit::ClearGroup()
{
    // -1 stands for no group. Without an owner there are no siblings to look through.
    if (FGroupIndex == -1 || !Owner()) return;
    for (Integer i = 0; i < Owner()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TEcCustomComboEdit*>(Owner()->Components(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex && other->Name() != Name())
            other->TEcExCustomMaskEdit::SetText(String());
    }
}

void TEcCustomComboEdit::WMCut(TMessage& message)
{
    if (FDirectInput && !FReadOnly) InheritedMessage(StaticClass(), message);
}

void TEcCustomComboEdit::WMClear(TMessage&)
{
    // Unlike cutting and pasting, clearing does not need direct input: a value picked from the
    // pop-up can be removed even where typing is off. Only the read-only state stops it.
    if (!FReadOnly) SetText(String());
}

void TEcCustomComboEdit::WMPaste(TMessage& message)
{
    ClearGroup();
    if (FDirectInput && !FReadOnly) InheritedMessage(StaticClass(), message);
}

void TEcCustomComboEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // While the list of proposed names is down, the arrows, Enter and Escape work it.
    if (FSuggestions && FSuggestions->EditKeyDown(Key)) {
        Key = 0;
        return;
    }
    ClearGroup();
    // Ctrl+Tab and Ctrl+Enter are the form's
    if ((Key == VK_TAB || Key == VK_RETURN) && Shift.Contains(ssCtrl)) {
        if (TCustomForm* form = GetParentForm(this)) form->OnKeyDown(form, Key, Shift);
        // Cleared after the form's handler has seen it, so the edit does not act on the same key
        // as well.
        Key = 0;
    }
    TEcExCustomMaskEdit::KeyDown(Key, Shift);
    // Only Shift, Ctrl and Alt are kept, as a shortcut knows no others; a mouse button held down
    // would otherwise spoil the comparison.
    TShiftState keyShift;
    for (TShiftStateFlag flag : {ssShift, ssCtrl, ssAlt})
        if (Shift.Contains(flag)) keyShift.Include(flag);
    // Key is tested again because the form's handler or the base class may have used it up. A
    // hidden button also disables its key.
    if (Key != 0 && FClickKey != scNone && ShortCut(Key, keyShift) == FClickKey && FBtnControl->Visible()) {
        DoClick();
        Key = 0;
    }
}

// Enter, Esc and Ctrl+Enter (10) close an open pop-up, accepting but for Esc.  With the pop-up
// closed, the edit never takes Enter, Tab or Ctrl+Enter, and Esc reloads an attached field.  (The
// form had Enter and Esc as dialog keys when they went down: offered again here, one keystroke
// could run the form's default button twice.)
void TEcCustomComboEdit::KeyPress(char16_t& Key)
{
    if (PopupVisible() && (Key == u'\r' || Key == 27 || Key == 10)) {
        ClosePopup(Key != 27);
        Key = 0;
        return;
    }
    TEcExCustomMaskEdit::KeyPress(Key);
    if (Key == 27 && FDataConnector) FDataConnector->Reset();
    // The native edit is multi-line, so a line break or tab let through could end up in the text.
    if (Key == u'\r' || Key == u'\t' || Key == 10) Key = 0;
    // A typed character, or a backspace, is completed once it is in the text.
    FTypedKey = Key >= 32 || Key == u'\b' ? Key : 0;
}

// While the pop-up is open the edit claims Tab, so the key comes here and can be passed to the
// pop-up's active control instead of moving the focus to the next control.
void TEcCustomComboEdit::GetDlgCode(TDialogCodes& Codes)
{
    if (!PopupVisible()) return;
    Codes.Include(dcWantTab);
    Codes.Exclude(dcNative);
}

void TEcCustomComboEdit::DoEnter()
{
    TEcExCustomMaskEdit::DoEnter();
    if (!TextHint().IsEmpty()) UpdateTextPainting();
}

void TEcCustomComboEdit::CMExit(TMessage& message)
{
    // Marks that the focus is on its way out. ValidateEdit and ClosePopup read the counter, so it
    // has to come down again even when the exit is stopped by an exception, hence the catch and
    // rethrow.
    ++FInCMExit;
    try {
        InheritedMessage(StaticClass(), message);
    } catch (...) {
        --FInCMExit;
        throw;
    }
    --FInCMExit;
}

void TEcCustomComboEdit::ValidateEdit()
{
    // During an exit the text is checked only if FCheckOnExit is set; a call from anywhere else
    // always checks it.
    if (FCheckOnExit || FInCMExit == 0) TEcExCustomMaskEdit::ValidateEdit();
}

void TEcCustomComboEdit::DoExit()
{
    // Posted, so that the closing takes place after the current focus change and not in the middle
    // of it.
    if (PopupVisible()) PostClosePopup(false);
    // The record is updated before the base class's exit handling runs.
    if (FDataConnector) FDataConnector->UpdateRecord();
    TEcExCustomMaskEdit::DoExit();
    if (!TextHint().IsEmpty()) UpdateTextPainting();
}

void TEcCustomComboEdit::Change()
{
    if (const char16_t typed = FTypedKey) {
        // Cleared before completing, since completing changes the text and can lead back into this
        // method. A change made by code finds no typed key and is not completed at all.
        FTypedKey = 0;
        CompleteTypedText(typed == u'\b');
    }
    if (FDataConnector) FDataConnector->Modify();
    if (!TextHint().IsEmpty()) UpdateTextPainting();
    FireChange();
}

// While the pop-up is open, changes go to OnPopupChange alone, and OnChange stays silent.
void TEcCustomComboEdit::FireChange()
{
    if (PopupVisible()) OnPopupChange(this);
    else OnChange(this);
}

// ---- the pop-up
void TEcCustomComboEdit::SetPopup(TEcPopupWindow* popup)
{
    FPopup = popup;
    // Routes the window's close requests to ClosePopup; without this, clicks in or outside the
    // window would not close it.
    if (FPopup) FPopup->OnCloseUp = TCloseUpEvent(this, &TEcCustomComboEdit::PopupCloseUp);
}

void TEcCustomComboEdit::PopupCloseUp(TObject*, bool accept)
{
    ClosePopup(accept);
}

namespace {

// The work area of the monitor showing a screen point; the primary one's when none does.
TRect WorkAreaAt(TPoint p)
{
    for (Integer i = 0; i < Screen->MonitorCount(); ++i) {
        const TRect bounds = Screen->Monitors(i)->BoundsRect();
        if (PtInRect(bounds, p)) return Screen->Monitors(i)->WorkareaRect();
    }
    return Screen->WorkAreaRect();
}

}  // namespace

// Opens below the edit, or above it if the work area is too short: a 180 high pop-up under an edit
// from 569 to 590, in a work area ending at 600, goes to 569 - 180 = 389. Sideways it lines up
// with the edge given by align and switches to the other edge if it would stick out.
TPoint PopupPlacement(const TRect& editBounds, TSize popupSize, const TRect& workArea, TPopupAlign align)
{
    TPoint p;
    p.Y = editBounds.Bottom;
    if (p.Y + popupSize.cy > workArea.Bottom) p.Y = editBounds.Top - popupSize.cy;
    if (align == epaRight) {
        p.X = editBounds.Right - popupSize.cx;
        if (p.X < workArea.Left) p.X = editBounds.Left;
    } else {
        p.X = editBounds.Left;
        if (p.X + popupSize.cx > workArea.Right) p.X = editBounds.Right - popupSize.cx;
    }
    // Last correction if neither edge fits. The right limit is applied second and wins, so a
    // pop-up wider than the work area ends flush with its right side.
    if (p.X < workArea.Left) p.X = workArea.Left;
    if (p.X + popupSize.cx > workArea.Right) p.X = workArea.Right - popupSize.cx;
    return p;
}

TPoint TEcCustomComboEdit::PopupOrigin(TSize popupSize) const
{
    const TPoint corner = ClientToScreen(TPoint{0, 0});
    return PopupPlacement(Bounds(corner.X, corner.Y, Width(), Height()), popupSize, WorkAreaAt(corner), FPopupAlign);
}

// Does nothing if the pop-up is already open, or if the edit is read-only and FAlwaysShowPopup is
// off. The value is handed over before the window appears, so it never shows an old one.
// FPopupVisible is set only after the window is up; if showing it throws, the edit still counts as
// closed.
void TEcCustomComboEdit::OpenPopup(bool disableTyping)
{
    if (FPopupVisible || (FReadOnly && !FAlwaysShowPopup)) return;
    BeforePopup();
    // Tested after BeforePopup and not before, so that a window supplied during that call is still
    // used.
    if (!FPopup) return;
    const TPoint origin = PopupOrigin(TSize{FPopup->Width(), FPopup->Height()});
    WritePopupValue(Text());
    // The edit needs the focus because its WndProc is what passes keys to the pop-up.
    if (CanFocus()) SetFocus();
    ShowPopupWindow(origin);
    FButton->SetPopupVisible(true);
    FPopupVisible = true;
    if (disableTyping) TEcExCustomMaskEdit::SetReadOnly(true);
    UpdateTextPainting();
}

void TEcCustomComboEdit::ShowPopupWindow(TPoint origin)
{
    FPopup->Show(origin);
    OnPopupShown(this);
}

void TEcCustomComboEdit::HidePopupWindow()
{
    FPopup->Hide();
    OnPopupHidden(this);
}

// The one place where every way of closing ends up: button, keys, clicks, lost focus and posted
// messages. Calls on a closed pop-up return at once, so callers need not check first. With accept
// the value goes into the text, otherwise RejectPopupValue is called.
void TEcCustomComboEdit::ClosePopup(bool accept)
{
    if (!FPopup || !FPopupVisible) return;
    if (GetCaptureControl()) CancelMode();
    String value;
    try {
        // Read before the window is hidden, while its state is still that of the user's choice.
        value = ReadPopupValue();
        FButton->SetPopupVisible(false);
        HidePopupWindow();
    } catch (...) {
        // Even after a failure the edit must not go on counting the pop-up as open, or it would
        // keep sending keys there and refuse to open it again.
        FPopupVisible = false;
        throw;
    }
    FPopupVisible = false;
    UpdateTextPainting();
    TCustomForm* form = GetParentForm(this);
    // The focus is left alone while the edit is being exited; taking it back then would hold the
    // user in the control.
    if (FInCMExit == 0 && CanFocus() && form && form->Visible()) SetFocus();
    // Lifts the typing lock that OpenPopup may have set.
    ApplyReadOnly();
    Invalidate();
    // The read-only test still matters here: FAlwaysShowPopup lets a read-only edit open its
    // pop-up for viewing, but nothing may be taken from it.
    if (accept && CanAcceptPopupValue() && !FReadOnly) {
        try {
            AcceptPopupValue(value);
        } catch (...) {
            // A value whose acceptance fails is treated as refused, and the error still reaches
            // the caller.
            RejectPopupValue();
            throw;
        }
        if (Focused()) SelectAll();
    } else {
        RejectPopupValue();
    }
}

void TEcCustomComboEdit::AcceptPopupValue(const String& value)
{
    // Picking the value already shown leaves the text and the modified mark untouched, but the
    // event below is raised all the same.
    if (value != Text()) {
        TEcExCustomMaskEdit::SetText(value);
        SetModified(true);
    }
    OnPopupValueAccepted(this);
}

void TEcCustomComboEdit::PopupTextChanged()
{
    if (FPopup) FPopup->Invalidate();
}

void TEcCustomComboEdit::PostClosePopup(bool accept)
{
    if (ComponentState().Contains(csDestroying)) return;
    // WParam carries the accept flag to WMClosePopup. An edit being destroyed posts nothing, as
    // the message would find no one to handle it.
    PostMessage(this, CM_ECCLOSEPOPUP, accept ? 1 : 0, 0);
}

void TEcCustomComboEdit::CMCancelMode(TMessage& message)
{
    auto* sender = reinterpret_cast<TControl*>(message.LParam);
    // The edit, its button and holder, and the pop-up with its children do not count as outside.
    // The button has to be excluded because its own MouseDown closes the pop-up with a different
    // accept flag.
    const bool ours = sender == this || sender == FButton || sender == FBtnControl ||
                      (FPopup && (sender == FPopup || FPopup->ContainsControl(sender)));
    if (!ours) ClosePopup(false);
}

// A left click in the text closes an open pop-up without accepting, then goes on as a normal
// click. With the pop-up closed, ClosePopup has no effect.
void TEcCustomComboEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && FPopup) {
        if (CanFocus() && !Focused()) SetFocus();
        ClosePopup(false);
    }
    TEcExCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TEcCustomComboEdit::WMClosePopup(TMessage& message)
{
    ClosePopup(message.WParam != 0);
}
