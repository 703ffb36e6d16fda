/*
 * Extends the themed combo box with delayed prefix search, a most recently used block at the top
 * of Items, a hand-painted flat frame, onward focus after a choice, and validation. WndProc is the
 * hub: it keeps the inner text box hooked, repaints the frame after inherited handling and resizes
 * the dropped list. Keys arrive in KeyDown, which restarts the timer that later runs SearchTimer;
 * choices arrive in Select, which validates, updates the block and may pass the focus on.
 * FFocused, set from the hooked text box, and FRepaint steer the frame look, while FMRUCount must
 * match the number of block entries in Items.
 */
#include "styledcontrols/StyCustomComboBox.h"

#include "platform/graphics/GdiApi.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/ListBox.h"

IMPLEMENT_CLASS(TStyCustomComboBox, TStyThemedComboBox, NewComponent<TStyCustomComboBox>)

TStyCustomComboBox::TStyCustomComboBox(TComponent* AOwner) : TStyThemedComboBox(AOwner)
{
    TControlStyle style = ControlStyle();
    style.Include(csReplicatable);
    SetControlStyle(style);
}

TStyCustomComboBox::~TStyCustomComboBox()
{
    // The text box gets its own procedure back, because EditWndProc is bound to this object. The
    // comparison with EditHandle() leaves a text box that is no longer the current one alone.
    if (FHookedEdit && FHookedEdit == EditHandle()) FHookedEdit->WindowProc = FEditProc;
}

void TStyCustomComboBox::Loaded()
{
    TStyThemedComboBox::Loaded();
    // Sends the stored width again once loading is done. Windows treats it as a minimum, so 0
    // leaves the list as wide as the box.
    Perform(CB_SETDROPPEDWIDTH, FWidth, 0);
}

void TStyCustomComboBox::SetFlat(bool Value)
{
    if (Value == FFlat) return;
    FFlat = Value;
    Invalidate();
}

// ---------------------------------------------------------------- validator

void TStyCustomComboBox::SetValidator(TStyValidationEntity* Value)
{
    if (Value == FValidator) return;
    FValidator = Value;
    if (FValidator) FValidator->FreeNotification(this);
}

void TStyCustomComboBox::RespondToError(Integer ErrorLevel)
{
    // The flag is set before the event, so a handler already sees it. Level 0 or below clears the
    // flag without raising the event.
    FErrorIndication = ErrorLevel > 0;
    if (FErrorIndication) OnValidationError(this, ErrorLevel);
}

void TStyCustomComboBox::Validate()
{
    if (FValidator) RespondToError(FValidator->Validate(this));
}

void TStyCustomComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyThemedComboBox::Notification(AComponent, Operation);
    // Counterpart of FreeNotification in SetValidator: a destroyed validator must not be called by
    // the next Validate.
    if (Operation == opRemove && AComponent == FValidator) FValidator = nullptr;
}

void TStyCustomComboBox::Change()
{
    // The validator runs before the inherited Change, so whatever that triggers finds
    // ErrorIndication up to date. DoSelect uses the opposite order.
    Validate();
    TStyThemedComboBox::Change();
}

void TStyCustomComboBox::DoSelect()
{
    TStyThemedComboBox::Select();
    Validate();
}

// ---------------------------------------------------------------- flat frame

bool TStyCustomComboBox::FlatLookShown() const
{
    const bool designing = ComponentState().Contains(csDesigning);
    // FRepaint overrides the design, mouse and focus tests, but not FFlat. ExitHandling relies on
    // this when the focus state may not have settled yet.
    return FFlat && ((!designing && !FMouseAbove && !Focused() && !FFocused) || FRepaint);
}

// On the whole window, frame included: flat, two rings of the face colour around one of the
// window colour; else the sunken three-dimensional frame.
void TStyCustomComboBox::PaintFlatFrame()
{
    if (IsThemed() || !HandleAllocated()) return;
    HDC dc = GetWindowDC(this);
    if (!dc) return;
    TRect r{0, 0, Width(), Height()};
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    if (FlatLookShown()) {
        FrameRect(dc, &r, face);
        InflateRect(r, -1, -1);
        FrameRect(dc, &r, face);
        InflateRect(r, -1, -1);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    } else {
        TRect inner{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The order matters, as later rings cover earlier ones. After DrawEdge takes the outermost
        // pixels, the window frame colour remains on the inner left and top, the face colour on
        // the inner right and bottom.
        inner = {r.Left, r.Top, r.Right - 1, r.Bottom - 1};
        FrameRect(dc, &inner, face);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    ReleaseDC(this, dc);
}

void TStyCustomComboBox::MouseEntered()
{
    TStyThemedComboBox::MouseEntered();
    if (FFlat && !Focused() && !FFocused) PaintFlatFrame();
}

void TStyCustomComboBox::MouseLeft()
{
    TStyThemedComboBox::MouseLeft();
    // An open list keeps the raised look even when the pointer leaves the box to reach it.
    if (FFlat && !Focused() && !FFocused && !DroppedDown()) PaintFlatFrame();
}

void TStyCustomComboBox::ExitHandling()
{
    if (!FMouseAbove && !FFocused) {
        // FRepaint is set just for this one call, forcing the flat frame. The timer is freed
        // afterwards in either case, so a pending search is dropped on exit.
        FRepaint = true;
        PaintFlatFrame();
        FRepaint = false;
    }
    FreeTimer();
}

void TStyCustomComboBox::SetDropDownWidth(Integer Value)
{
    if (Value == FWidth) return;
    FWidth = Value;
    Perform(CB_SETDROPPEDWIDTH, Value, 0);
}

void TStyCustomComboBox::SetSearch(bool Value)
{
    if (Value == FSearch) return;
    FSearch = Value;
    // SearchTimer does nothing unless Items is a sorted TStringList.
    if (auto* items = dynamic_cast<TStringList*>(&Items()); items && !items->Sorted()) items->SetSorted(true);
}

void TStyCustomComboBox::SetMRUList(bool Value)
{
    if (Value == FMRUList) return;
    FMRUList = Value;
    if (!Value) {
        // The block sits at the top, so deleting index 0 FMRUCount times removes it and leaves the
        // entries below it.
        for (; FMRUCount > 0; --FMRUCount) Items().Delete(0);
    } else {
        // The separator under the block is drawn in DrawItem, which needs an owner-drawn style.
        SetStyle(csOwnerDrawFixed);
    }
}

void TStyCustomComboBox::SetMRUMax(Integer Value)
{
    if (Value == FMRUMax) return;
    FMRUMax = Value;
    while (FMRUMax < FMRUCount) {
        // Trims from the bottom of the block, where the oldest entries are. With 5 entries and a
        // new maximum of 3, indexes 4 and 3 go.
        Items().Delete(FMRUCount - 1);
        --FMRUCount;
    }
}

String TStyCustomComboBox::ValidationText() const
{
    return FValidatedValue == vlvIndex ? IntToStr(ItemIndex()) : Text();
}

void TStyCustomComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_RETURN && FFocusCtrl && FFocusCtrl->CanFocus()) {
        MoveFocusToFocusControl(false);
        ExitHandling();
    }
    TStyThemedComboBox::KeyDown(Key, Shift);
    if (FSearch) {
        // Stopping the timer on each key makes the pause count from the last one. The global timer
        // choice is read when the timer is created, so a change waits until the timer has been
        // freed.
        if (FTimer) FTimer->SetEnabled(false);
        else FTimer = std::make_unique<TStyTimer>(static_cast<Word>(FTimerInterval), TNotifyEvent(this, &TStyCustomComboBox::SearchTimer), false, FUseGlobalTimer);
        // Deleting keys wait 1000 longer, 2500 with the default interval. VK_DELETE is above 31,
        // so it has to be tested before the general case; keys up to 31 such as Return leave the
        // timer stopped.
        if (Key == VK_BACK || Key == VK_DELETE) {
            FTimer->SetInterval(static_cast<Word>(FTimerInterval + 1000));
            FTimer->SetEnabled(true);
        } else if (Key > 31) {
            FTimer->SetInterval(static_cast<Word>(FTimerInterval));
            FTimer->SetEnabled(true);
        }
    }
    // Remembers list navigation by keyboard, so that Select does not send the focus away while the
    // user is still moving through the entries.
    FKeyed = Key == VK_PRIOR || Key == VK_NEXT || (Key >= VK_LEFT && Key <= VK_DOWN);
}

void TStyCustomComboBox::SearchTimer(TObject*)
{
    const String typed = Text();
    auto* items = dynamic_cast<TStringList*>(&Items());
    if (items && items->Sorted() && !typed.IsEmpty()) {
        for (Integer i = 0; i < Items().Count(); ++i) {
            if (Copy(Items()[i], 1, typed.Length()) != typed) continue;
            // The caret is saved because choosing the item replaces the text. Typing "Be" with
            // "Berlin" in the list gives start 2 and a selection of 6 - 2 = 4 characters, so the
            // next key overwrites the completed part.
            Integer start = SelStart();
            SetItemIndex(i);
            SetSelStart(start);
            SetSelLength(Text().Length() - start);
            break;
        }
    }
    // The search is over; the timer waits, stopped, for the next key (it cannot free itself
    // from inside its own tick).
    FTimer->SetEnabled(false);
}

void TStyCustomComboBox::Select()
{
    // Runs before UpdateMRU, which can change ItemIndex; the validator therefore sees the index
    // the user chose.
    DoSelect();
    if (FMRUList) UpdateMRU();
    if (!DroppedDown() && !FKeyed && FFocusCtrl && FFocusCtrl->CanFocus()) {
        MoveFocusToFocusControl(true);
        ExitHandling();
    }
}

namespace {
const TControl* TopLevelWindow(const TControl* c)
{
    while (c->Parent()) c = c->Parent();
    return c;
}
}  // namespace

void TStyCustomComboBox::MoveFocusToFocusControl(bool AlsoToParent)
{
    if (TopLevelWindow(FFocusCtrl) == TopLevelWindow(this)) {
        FFocusCtrl->SetFocus();
        return;
    }
    // Cleared by hand so that the callers' ExitHandling can paint the flat frame.
    FFocused = false;
    if (AlsoToParent && FFocusCtrl->Parent()) PostMessage(FFocusCtrl->Parent(), WM_SETFOCUS, 0, 0);
    PostMessage(FFocusCtrl, WM_SETFOCUS, 0, 0);
}

void TStyCustomComboBox::UpdateMRU()
{
    const Integer index = ItemIndex();
    if (index < 0) return;
    // Text and object are read first, since the deletion and insertion below shift the indexes.
    const String text = Items()[index];
    TObject* object = Items().Objects(index);
    // An entry already in the block is selected where it stands, neither duplicated nor moved to
    // the top.
    for (Integer i = 0; i < FMRUCount; ++i)
        if (Items()[i] == text) {
            SetItemIndex(i);
            return;
        }
    // A full block loses its last entry and keeps its count; otherwise it grows by one. Choosing
    // index 3 with an empty block makes FMRUCount 1 and puts a copy at index 0.
    if (FMRUCount == FMRUMax) Items().Delete(FMRUMax - 1);
    else ++FMRUCount;
    Items().InsertObject(0, text, object);
    SetItemIndex(0);
}

void TStyCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TStyThemedComboBox::MouseDown(Button, Shift, X, Y);
    FKeyed = false;
}

void TStyCustomComboBox::HeightenListRows()
{
    auto* list = dynamic_cast<TCustomListBox*>(ListWindow());
    if (!list) return;
    const Integer row = ItemHeight() + 4;
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires. With ItemHeight
    // 16, 3 items and DropDownCount 8, row is 20 and the list 62 high.
    const Integer rows = std::clamp(Items().Count(), 1, std::max(1, DropDownCount()));
    list->SetItemHeight(row);
    list->SetBounds(list->Left(), list->Top(), list->Width(), rows * row + 2);
}

void TStyCustomComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State)
{
    TStyThemedComboBox::DrawItem(Index, Rect, State);
    // Only the block's last row in the open list gets the double line that separates it from the
    // ordinary entries.
    if (!FMRUList || !DroppedDown() || Index != FMRUCount - 1) return;
    TCanvas& c = Canvas();
    c.Pen().SetColor(clBlack);
    c.Pen().SetStyle(TPenStyle::psSolid);
    for (Integer y : {Rect.Bottom - 3, Rect.Bottom - 1}) {
        c.MoveTo(Rect.Left, y);
        c.LineTo(Rect.Right, y);
    }
}

// The text box of an editable combo box: its focus is the combo box's, a click on it OnEditClick.
void TStyCustomComboBox::EditWndProc(TMessage& Message)
{
    if (Message.Msg == WM_SETFOCUS) FFocused = true;
    if (Message.Msg == WM_KILLFOCUS) {
        FFocused = false;
        // A search must not complete the text after the focus has left.
        FreeTimer();
    }
    if (Message.Msg == WM_LBUTTONDOWN) OnEditClick(this);
    FEditProc(Message);
}

void TStyCustomComboBox::HookEdit()
{
    FHookedEdit = EditHandle();
    if (!FHookedEdit) return;
    // The old procedure is saved before it is replaced, because EditWndProc ends by calling it.
    FEditProc = FHookedEdit->WindowProc;
    FHookedEdit->WindowProc = TWndMethod(this, &TStyCustomComboBox::EditWndProc);
}

void TStyCustomComboBox::WndProc(TMessage& Message)
{
    // Checked on every message, so a newly created text box is hooked soon after it appears.
    // Hooking the same one twice would make FEditProc point to EditWndProc, which would then call
    // itself without end.
    if (EditHandle() != FHookedEdit) HookEdit();
    switch (Message.Msg) {
    case CM_EXIT:
        TStyThemedComboBox::WndProc(Message);
        ExitHandling();
        return;
    case WM_KILLFOCUS:
        FreeTimer();
        break;
    case CM_ENTER:
        TStyThemedComboBox::WndProc(Message);
        PaintFlatFrame();
        return;
    case WM_NCPAINT:
        // The inherited handler paints its own frame first; ours has to go on top of it.
        TStyThemedComboBox::WndProc(Message);
        PaintFlatFrame();
        return;
    case CB_SHOWDROPDOWN:
        TStyThemedComboBox::WndProc(Message);
        // Done after the inherited call, which opens the list whose window is resized here.
        if (Message.WParam && FMRUList) HeightenListRows();
        return;
    }
    TStyThemedComboBox::WndProc(Message);
}
