/*
 * Implements a combo box as three cooperating controls: the field, which paints itself and its
 * arrow button, an optional text box child for the editable styles, and a list in a popup window
 * of its own. Opening, filling and placing the list happens in the CB_SHOWDROPDOWN branch of
 * CBMessage, and ClosePopup undoes it. What the user does is sent by the box to itself as
 * CN_COMMAND notifications, which CNCommand turns into events; SetItemIndex and SetText send none.
 * FItemIndex, FText and the text box's own text must agree, so each path that changes one updates
 * the others. Two helpers place a drop-down list on the screen and recognise mouse presses outside
 * a window.
 */
#include "platform/stdctrls/ComboBox.h"

#include <algorithm>

#include "platform/stdctrls/ScrollBars.h"

// ---------------------------------------------------------------- TComboPopupList
IMPLEMENT_CLASS(TComboPopupList, TCustomListBox, nullptr)

TComboPopupList::TComboPopupList(TCustomComboBox* combo) : TCustomListBox(nullptr), FCombo(combo)
{
    // The list starts hidden, and its visibility is the only record of the drop-down state:
    // DroppedDown reads it.
    FVisible = false;
    FTabStop = false;
    SetBorderStyle(bsNone);
}

void TComboPopupList::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    // The style is assigned, not added to, so nothing of the base list box's style survives; this
    // must come after the inherited call.
    Params.Style = WS_POPUP | WS_BORDER | WS_VSCROLL;   // the bar shows while items are hidden
    Params.Kind = TWindowKind::wkPopupList;
}

// While the list is open it also sees mouse messages meant for other places, so this sorts them
// before the list box gets its turn: a cancel or an outside press closes the list without
// choosing.
void TComboPopupList::WndProc(TMessage& message)
{
    if (message.Msg == WM_CANCELMODE) FCombo->ClosePopup(false);
    // The message carries coordinates relative to the list, so they go through the screen to
    // become the combo box's own. This makes sense for mouse messages only.
    const auto onCombo = [&] {
        return FCombo->ScreenToClient(ClientToScreen(TPoint{LoSmall(message.LParam), HiSmall(message.LParam)}));
    };
    if (PressOutsideWindow(*this, message)) {
        const TPoint at = onCombo();
        // The part of the box that toggles the list is its whole client area, or just the button
        // when there is a text box. A press there only closes the list and is not passed on; a
        // press in the text of an editable box still reaches its target.
        const bool onArrow = FCombo->ClientRect().Contains(at) &&
                             (!FCombo->Editable() || FCombo->ButtonRect().Contains(at));
        if (!onArrow) DefaultHandler(message);   // on to where it was made
        FCombo->ClosePopup(false);
        return;
    }
    // The release of the click that dropped the list down is the box's.
    if (message.Msg == WM_LBUTTONUP) {
        // The box gets the release in its own coordinates; the list box handles the same message
        // afterwards as well.
        if (const TPoint at = onCombo(); FCombo->ClientRect().Contains(at))
            FCombo->Perform(WM_LBUTTONUP, message.WParam, MakeLParam(at.X, at.Y));
    }
    TCustomListBox::WndProc(message);
}

void TComboPopupList::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State)
{
    if (FCombo->FStyle == csOwnerDrawFixed || FCombo->FStyle == csOwnerDrawVariable) {
        // The combo box's DrawItem and the user's handler draw on the box's Canvas(), so the
        // list's canvas is lent to the box for this one call and taken back at once. Left in
        // place, it would still be set when the field paints itself.
        FCombo->FDrawCanvas = &Canvas();
        FCombo->DrawItem(Index, Rect, State);
        FCombo->FDrawCanvas = nullptr;
    } else
        TCustomListBox::DrawItem(Index, Rect, State);
}

void TComboPopupList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    // ClosePopup(true) takes the list's ItemIndex, not the item under the mouse, so the inherited
    // MouseUp runs first. A release that hits no item leaves the list open.
    if (Button == mbLeft && ItemAtPos(TPoint{X, Y}, true) >= 0) FCombo->ClosePopup(true);
}

// ---------------------------------------------------------------- TCustomComboBox
TClass TCustomComboBox::StaticClass()
{
    // The message table is built once, on the first call. The CB_ messages share one handler, so
    // programs using messages and the class's own methods go through the same code.
    static const TMetaClass meta("TCustomComboBox", TCustomControl::StaticClass(), NewComponent<TCustomComboBox>,
                                 [](TMetaClass& m) {
                                     for (Cardinal msg : std::initializer_list<Cardinal>{
                                              CB_ADDSTRING, CB_DELETESTRING, CB_GETCOUNT, CB_GETCURSEL, CB_GETLBTEXT,
                                              CB_GETLBTEXTLEN, CB_INSERTSTRING, CB_RESETCONTENT, CB_FINDSTRING,
                                              CB_SELECTSTRING, CB_SETCURSEL, CB_SHOWDROPDOWN, CB_GETITEMDATA,
                                              CB_SETITEMDATA, CB_SETITEMHEIGHT, CB_GETITEMHEIGHT, CB_GETDROPPEDSTATE,
                                              CB_FINDSTRINGEXACT, CB_GETDROPPEDWIDTH, CB_SETDROPPEDWIDTH})
                                         m.OnMessage(msg, &TCustomComboBox::CBMessage);
                                     m.OnMessage(CN_COMMAND, &TCustomComboBox::CNCommand);
                                     m.OnMessage(WM_GETDLGCODE, &TCustomComboBox::WMGetDlgCode);
                                     m.OnMessage(WM_KILLFOCUS, &TCustomComboBox::WMKillFocus);
                                     m.OnMessage(WM_SETFOCUS, &TCustomComboBox::WMSetFocus);
                                     m.OnMessage(CM_COLORCHANGED, &TCustomComboBox::CMColorChanged);
                                     m.OnMessage(CM_FONTCHANGED, &TCustomComboBox::CMFontChanged);
                                     for (Cardinal msg : {CB_GETEDITSEL, CB_SETEDITSEL, CB_LIMITTEXT})
                                         m.OnMessage(msg, &TCustomComboBox::CBMessage);
                                 });
    return &meta;
}
IMPLEMENT_CLASS(TComboBox, TCustomComboBox, NewComponent<TComboBox>)

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csCaptureMouse, csDoubleClicks, csFixedHeight, csOpaque};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FWidth = 145;
    FHeight = 21;
    // Comes last because the text box is laid out from the size and takes the colour set above.
    UpdateEdit();
}

TCustomComboBox::~TCustomComboBox()
{
    // Both are created with a null owner, so the box has to free them itself. Either may be null:
    // the list until the first drop-down, the text box in a style that is not editable.
    delete FPopup;
    delete FEdit;
}

// ---------------------------------------------------------------- the text box
IMPLEMENT_CLASS(TComboEdit, TCustomEdit, nullptr)

TComboEdit::TComboEdit(TCustomComboBox* combo) : TCustomEdit(nullptr), FCombo(combo)
{
    // The combo box is the tab stop, so its inner text box must not be a second one. Automatic
    // selection is off because FocusTextBox selects the text itself.
    FTabStop = false;
    FParentColor = false;
    FOptions.Border = false;
    SetAutoSelect(false);
}

// Answers with the combo box, so that the inner text box is not taken for a control of its own.
TWinControl* TComboEdit::ActiveControlOf() { return FCombo; }

void TComboEdit::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // The combo box already has the sunken edge; with its own the text box would show a second
    // frame inside it.
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TComboEdit::Change()
{
    TCustomEdit::Change();
    // Only typing counts as an edit. Text put in by ShowTextInEdit is already in FText and must
    // not be reported back.
    if (!FCombo->FShowingText) FCombo->EditChanged();
}

bool TComboEdit::PopupOpen() const { return FCombo->DroppedDown(); }

void TComboEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // The combo box sees the key first and sets it to 0 when it has used it up. Keys that work the
    // list are then dropped here too, so the text box does not also move its caret for them.
    FCombo->KeyDown(Key, Shift);
    if (Key == 0) return;
    const bool listKey = Key == VK_UP || Key == VK_DOWN || Key == VK_F4 || (FCombo->DroppedDown() &&
                                                                            (Key == VK_RETURN || Key == VK_ESCAPE));
    if (listKey) Key = 0;   // worked by the combo box
    else TCustomEdit::KeyDown(Key, Shift);
}

void TComboEdit::KeyPress(char16_t& Key)
{
    FCombo->KeyPress(Key);
    if (Key) TCustomEdit::KeyPress(Key);
}

void TCustomComboBox::UpdateEdit()
{
    // Brings the text box into line with the style: removes it, or creates it when missing, then
    // refreshes font, colour and place. Safe to repeat, as an existing text box is kept with its
    // text.
    if (!Editable()) {
        delete FEdit;
        FEdit = nullptr;
        return;
    }
    if (!FEdit) {
        FEdit = new TComboEdit(this);
        FEdit->SetParent(this);
        FEdit->SetMaxLength(FMaxLength);
        ShowTextInEdit();
    }
    FEdit->Font().Assign(Font());
    FEdit->SetColor(Color());
    const TRect client = ClientRect();
    // Leaves 2 pixels at the left and 1 on the other sides. With the client area starting at 0 and
    // the button at 124, the text box is 121 wide and covers 2 to 123. In a very small box the
    // size stops at 0 instead of going negative.
    FEdit->SetBounds(client.Left + 2, client.Top + 1, std::max<Integer>(ButtonRect().Left - client.Left - 3, 0),
                     std::max<Integer>(client.Height() - 2, 0));
}

void TCustomComboBox::SetMaxLength(Integer value)
{
    // The limit is kept even without a text box, since UpdateEdit hands it to one created later.
    // Negative values count as 0.
    FMaxLength = std::max<Integer>(value, 0);
    if (FEdit) FEdit->SetMaxLength(FMaxLength);
}

void TCustomComboBox::ShowTextInEdit()
{
    // Equal text is not set again, which leaves the caret and selection alone.
    if (!FEdit || FEdit->Text() == FText) return;
    // Without this flag the text box's Change would call EditChanged, which looks the index up
    // again by text. With two equal items, choosing the second would jump back to the first, and a
    // change by program would fire OnChange.
    FShowingText = true;
    FEdit->SetText(FText);
    FShowingText = false;
}

void TCustomComboBox::EditChanged()
{
    // Here the text box leads and the index follows, -1 when no item matches. FItemIndex is
    // written directly because SetItemIndex would replace the typed text, emptying it when a match
    // is lost.
    FText = FEdit->Text();
    FItemIndex = FItems.IndexOf(FText);
    Perform(CN_COMMAND, MakeWParam(0, CBN_EDITCHANGE), 0);
}

void TCustomComboBox::Resize()
{
    TCustomControl::Resize();
    if (FEdit) UpdateEdit();
}

// The text box takes the keys of an editable combo box, with its text selected.
void TCustomComboBox::FocusTextBox()
{
    if (!FEdit || !FEdit->CanFocus()) return;
    FEdit->SetFocus();
    FEdit->SelectAll();
}

void TCustomComboBox::SetFocus()
{
    TCustomControl::SetFocus();
    // In a window not active yet the toolkit tells the box nothing until the window is.
    if (FEdit && !FEdit->Focused()) FocusTextBox();
}

// The chosen item shows highlighted while the box has the focus, and plain again once it has left.
void TCustomComboBox::WMSetFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    Invalidate();
    FocusTextBox();
}

void TCustomComboBox::CMColorChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FEdit) FEdit->SetColor(Color());
}

void TCustomComboBox::CMFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FEdit) FEdit->Font().Assign(Font());
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::TComboItems::Changed()
{
    TStringList::Changed();
    // Inside a batch of updates the box is not told. A refill passes through a count of 0, at
    // which ItemsChanged would drop the chosen index.
    if (UpdateCount() == 0) FCombo->ItemsChanged();
}

void TCustomComboBox::ItemsChanged()
{
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    Invalidate();
}

void TCustomComboBox::SetItemIndex(Integer value)
{
    // An index out of range means no choice rather than an error. Since an unchanged index returns
    // early, setting -1 when nothing is chosen keeps text that was typed in.
    if (value < -1 || value >= FItems.Count()) value = -1;
    if (FItemIndex == value) return;
    FItemIndex = value;
    FText = value >= 0 ? FItems[value] : String();
    ShowTextInEdit();
    Invalidate();
}

void TCustomComboBox::SetText(const String& value)
{
    FText = value;
    Integer i = FItems.IndexOf(value);
    FItemIndex = i;
    // A plain drop-down list can show only its items, so unknown text becomes empty. Other styles
    // keep the text, with the index at -1.
    if (FStyle == csDropDownList && i < 0) FText = String();
    ShowTextInEdit();
    Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    UpdateEdit();
    Invalidate();
}

void TCustomComboBox::SetItemHeight(Integer value)
{
    if (value <= 0 || FItemHeight == value) return;
    FItemHeight = value;
    Invalidate();
}

bool TCustomComboBox::DroppedDown() const { return FPopup && FPopup->Visible(); }

// Goes through the message so that there is one way to open and close the list.
void TCustomComboBox::SetDroppedDown(bool value) { Perform(CB_SHOWDROPDOWN, value, 0); }

TRect TCustomComboBox::ButtonRect() const
{
    TRect c = ClientRect();
    return TRect{c.Right - ScrollBarSize, c.Top, c.Right, c.Bottom};
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) { OnMeasureItem(this, Index, Height); }

void TCustomComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State)
{
    TCanvas& canvas = Canvas();
    // A handler replaces the default drawing completely, background included. Index can be -1 when
    // the field is painted with nothing chosen; the default then fills the background only.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas.FillRect(Rect);
    if (Index >= 0 && Index < FItems.Count()) canvas.TextOut(Rect.Left + 2, Rect.Top, FItems[Index]);
}

void TCustomComboBox::Paint()
{
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    TRect button = ButtonRect();
    TRect text{client.Left, client.Top, button.Left, client.Bottom};
    canvas.FillRectColor(text, Color());
    TRect item{text.Left + 1, text.Top + 1, text.Right - 1, text.Bottom - 1};
    TOwnerDrawState state{odComboBoxEdit};
    // While the list is open it shows the highlight, so the field is painted plain.
    bool focused = Focused() && !DroppedDown();
    if (focused) {
        state.Include(odSelected);
        state.Include(odFocused);
    }
    if (!Enabled()) state.Include(odDisabled);
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(focused ? clHighlight : Color());
    if (focused) canvas.Font().SetColor(clHighlightText);
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) {
        DrawItem(FItemIndex, item, state);
    } else {
        canvas.FillRect(item);
        TRect t = item;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        DrawText(canvas.Handle(), FText, FText.Length(), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        t.Left += 1;
    }
    if (focused) canvas.DrawFocusRect(item);
    DrawFrameControl(canvas.Handle(), &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (DroppedDown() ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) |
                         (Enabled() ? 0u : UINT(DFCS_INACTIVE)));
}

void TCustomComboBox::Change() { OnChange(this); }

void TCustomComboBox::Select()
{
    // OnSelect takes the place of OnChange for a choice from the list: with both assigned, only
    // OnSelect fires.
    if (OnSelect) OnSelect(this); else Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }

TWinControl* TCustomComboBox::ListWindow() const { return FPopup; }

void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::ChooseByUser(Integer index)
{
    // Choosing the current item again is no change and tells nobody. This is what separates a
    // choice by the user from SetItemIndex, which never notifies.
    if (index < 0 || index >= FItems.Count() || index == FItemIndex) return;
    SetItemIndex(index);
    Perform(CN_COMMAND, MakeWParam(0, CBN_SELCHANGE), 0);
}

void TCustomComboBox::ClosePopup(bool accept)
{
    if (!DroppedDown()) return;
    // The order matters: the choice is read while the list is still open, and the list is hidden
    // before any handler runs, so handlers see DroppedDown() as false and a nested call returns at
    // once. The selection is reported before the closing.
    Integer chosen = FPopup->ItemIndex();
    FPopup->Hide();
    Invalidate();
    if (accept) ChooseByUser(chosen);
    Perform(CN_COMMAND, MakeWParam(0, CBN_CLOSEUP), 0);
}

void TCustomComboBox::CNCommand(TMessage& message)
{
    // The notifications come from the box's own Perform calls, which fill in only the code in the
    // high word.
    switch (HiWord(message.WParam)) {
    case CBN_SELCHANGE:
        Click();
        Select();
        break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    }
}

void TCustomComboBox::CBMessage(TMessage& message)
{
    const Integer index = static_cast<Integer>(message.WParam);
    const bool valid = index >= 0 && index < FItems.Count();
    std::intptr_t& result = message.Result;
    // Text passes as a pointer to a String, not to a character buffer; CB_GETLBTEXT likewise
    // writes into a String of the caller's.
    auto text = [&]() -> const String& { return *reinterpret_cast<const String*>(message.LParam); };
    auto find = [&](bool exact) -> Integer {
        for (Integer n = 1; n <= FItems.Count(); ++n) {
            // The search begins after the given item, wraps around and tries that item last. With
            // 4 items, index 2 gives the order 3, 0, 1, 2, and -1 gives 0, 1, 2, 3. Case is
            // ignored, and the inexact form compares only the beginning of each item.
            Integer i = ((index < 0 ? -1 : index) + n) % FItems.Count();
            bool match = exact ? AnsiSameText(FItems[i], text())
                               : AnsiSameText(Copy(FItems[i], 1, text().Length()), text());
            if (match) return i;
        }
        return -1;
    };
    switch (message.Msg) {
    case CB_ADDSTRING: result = FItems.Add(text()); break;
    case CB_INSERTSTRING:
        // Index -1 appends, as does an index equal to the count; anything beyond these fails with
        // -1.
        if (index < -1 || index > FItems.Count()) { result = -1; break; }
        FItems.Insert(index < 0 ? FItems.Count() : index, text());
        result = index < 0 ? FItems.Count() - 1 : index;
        break;
    case CB_DELETESTRING:
        if (!valid) { result = -1; break; }
        FItems.Delete(index);
        if (FItemIndex == index) SetItemIndex(-1); else if (FItemIndex > index) --FItemIndex;
        result = FItems.Count();
        break;
    case CB_RESETCONTENT:
        FItems.Clear();
        SetItemIndex(-1);
        break;
    case CB_GETEDITSEL: {
        // The end is the position after the last selected character: a start of 3 and a length of
        // 4 give 3 and 7. Both pointers may be null, as the result carries the pair too.
        const Integer start = SelStart(), end = start + SelLength();
        if (message.WParam) *reinterpret_cast<Integer*>(message.WParam) = start;
        if (message.LParam) *reinterpret_cast<Integer*>(message.LParam) = end;
        result = MakeLParam(start, end);
        break;
    }
    case CB_SETEDITSEL:
        if (!FEdit) { result = -1; break; }
        FEdit->Perform(EM_SETSEL, LoSmall(message.LParam), HiSmall(message.LParam));
        result = 1;
        break;
    case CB_LIMITTEXT:
        SetMaxLength(index);
        result = 1;
        break;
    case CB_GETCOUNT: result = FItems.Count(); break;
    case CB_GETCURSEL: result = FItemIndex; break;
    case CB_SETCURSEL:
        // An invalid index clears the choice and returns -1. No event fires.
        SetItemIndex(valid ? index : -1);
        result = valid ? index : -1;
        break;
    case CB_GETLBTEXT:
        if (!valid) { result = -1; break; }
        *reinterpret_cast<String*>(message.LParam) = FItems[index];
        result = FItems[index].Length();
        break;
    case CB_GETLBTEXTLEN: result = valid ? FItems[index].Length() : -1; break;
    case CB_FINDSTRING: result = FItems.Count() ? find(false) : -1; break;
    case CB_FINDSTRINGEXACT: result = FItems.Count() ? find(true) : -1; break;
    case CB_SELECTSTRING:
        result = FItems.Count() ? find(false) : -1;
        if (result >= 0) SetItemIndex(static_cast<Integer>(result));
        break;
    case CB_GETITEMDATA: result = valid ? reinterpret_cast<std::intptr_t>(FItems.Objects(index)) : -1; break;
    case CB_SETITEMDATA:
        if (!valid) { result = -1; break; }
        FItems.PutObject(index, reinterpret_cast<TObject*>(message.LParam));
        break;
    // Index -1 asks for the field itself; any other index gets the one height shared by the items.
    // Setting the height for -1 is ignored below.
    case CB_GETITEMHEIGHT: result = index == -1 ? Height() - 4 : FItemHeight; break;
    case CB_SETITEMHEIGHT:
        if (index != -1) SetItemHeight(static_cast<Integer>(message.LParam));
        break;
    case CB_GETDROPPEDSTATE: result = DroppedDown(); break;
    case CB_GETDROPPEDWIDTH: result = FDroppedWidth > 0 ? FDroppedWidth : Width(); break;
    case CB_SETDROPPEDWIDTH:
        // Zero or less returns to the width of the box: in a box 145 wide, -5 is stored as 0 and
        // the result is 145, while 200 gives 200.
        FDroppedWidth = std::max(index, 0);
        result = FDroppedWidth > 0 ? FDroppedWidth : Width();
        break;
    case CB_SHOWDROPDOWN:
        if (message.WParam == 0) {
            ClosePopup(false);
            break;
        }
        if (DroppedDown()) break;
        // OnDropDown runs before the items are copied, so a handler can still fill or change them
        // for this opening.
        Perform(CN_COMMAND, MakeWParam(0, CBN_DROPDOWN), 0);
        if (!FPopup) FPopup = new TComboPopupList(this);
        // The list is kept between openings, so style, heights, font and items are brought up to
        // date each time. They must be in place before ItemRect is used for the height below.
        FPopup->SetStyle(FStyle == csOwnerDrawVariable ? lbOwnerDrawVariable
                         : FStyle == csOwnerDrawFixed  ? lbOwnerDrawFixed
                                                       : lbStandard);
        FPopup->SetItemHeight(FItemHeight);
        FPopup->OnMeasureItem = TMeasureItemEvent(this, &TCustomComboBox::PopupMeasure);
        FPopup->Font().Assign(Font());
        FPopup->Items().Assign(FItems);
        {
            // At least one row shows, even with no items, and at most FDropDownCount. With 20
            // items, a count of 8 and rows of 16 pixels the height is 128, plus the border on both
            // sides. Rows are summed one by one because owner-drawn items may differ in height.
            Integer rows = std::clamp(FItems.Count(), 1, std::max(1, FDropDownCount));
            Integer height = 0;
            for (Integer i = 0; i < rows; ++i) height += FItems.Count() ? FPopup->ItemRect(i).Height() : FItemHeight;
            height += 2 * FPopup->BorderWidthNC();
            const TPoint at = DropDownListOrigin(*this, height);
            FPopup->SetBounds(at.X, at.Y, FDroppedWidth > 0 ? FDroppedWidth : Width(), height);
        }
        ChooseInList(FItemIndex);   // now that the list has its size
        FPopup->Show();
        FPopup->HandleNeeded();
        Invalidate();
        break;
    }
}

// The item chosen in the list, scrolled into view even when it was chosen already.
void TCustomComboBox::ChooseInList(Integer index) { FPopup->Perform(LB_SETCURSEL, index, 0); }

void TCustomComboBox::PopupMeasure(TWinControl*, Integer Index, Integer& Height) { MeasureItem(Index, Height); }

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        // Focus comes before opening, because WMKillFocus closes the list, and in an editable box
        // the focus moves on from the box to its text box.
        if (CanFocus() && !Focused()) SetFocus();
        SetDroppedDown(!DroppedDown());
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    // The inherited call comes first, so a key it sets to 0 matches nothing below.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt))) {
        SetDroppedDown(!DroppedDown());
        return;
    }
    // With the list open, the arrows move only the list's own selection. FItemIndex stays as it
    // was until Enter accepts, so Escape has nothing to restore.
    if (DroppedDown()) {
        // Enter and Escape close the list only: they do not go on to the form's buttons.
        switch (Key) {
        case VK_RETURN:
        case VK_ESCAPE:
            ClosePopup(Key == VK_RETURN);
            Key = 0;
            return;
        case VK_UP: ChooseInList(std::max(0, FPopup->ItemIndex() - 1)); return;
        // With no items the limit is -1, which selects nothing.
        case VK_DOWN: ChooseInList(std::min(FItems.Count() - 1, FPopup->ItemIndex() + 1)); return;
        default: return;
        }
    }
    if (FItems.Count() == 0) return;
    switch (Key) {
    case VK_UP: case VK_LEFT: ChooseByUser(std::max(0, FItemIndex - 1)); break;
    // From no choice (-1) both directions land on item 0. At either end the index stays the same,
    // and ChooseByUser then does nothing.
    case VK_DOWN: case VK_RIGHT: ChooseByUser(std::min(FItems.Count() - 1, FItemIndex + 1)); break;
    case VK_HOME: ChooseByUser(0); break;
    case VK_END: ChooseByUser(FItems.Count() - 1); break;
    default: break;
    }
}

// Asks a dialog to leave arrows and characters to the box instead of using them to move between
// controls.
void TCustomComboBox::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomComboBox::WMKillFocus(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    Invalidate();
    ClosePopup(false);
}

// Gives the top left corner of the list in screen coordinates. The client origin less the border
// is the field's outer corner, so the list lines up with the frame.
TPoint DropDownListOrigin(const TWinControl& field, Integer height)
{
    const Integer border = field.BorderWidthNC();
    const TPoint above = field.ClientToScreen(TPoint{-border, -border});
    const TPoint below{above.X, above.Y + field.Height()};
    const TRect work = WindowSystem().ScreenRect();
    // A field outside the work area is on another screen: its list goes below it.
    if (!work.Contains(above) || below.Y > work.Bottom) return below;
    const bool fitsBelow = below.Y + height <= work.Bottom;
    const bool moreRoomAbove = above.Y - work.Top > work.Bottom - below.Y;
    // The list goes above only when it does not fit below and there is more room above. With the
    // screen ending at 1080, a field at 1050 of height 21 and a list of 130, below would reach
    // 1201, so the list starts at 920.
    return fitsBelow || !moreRoomAbove ? below : TPoint{above.X, above.Y - height};
}

bool PressOutsideWindow(const TWinControl& window, const TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: break;
    default: return false;
    }
    const Integer border = window.BorderWidthNC();
    // Mouse coordinates count from the client area, so the whole window begins at minus the
    // border; a press on the frame is still inside. Other messages never count as a press.
    const TRect whole{-border, -border, window.Width() - border, window.Height() - border};
    return !whole.Contains(TPoint{LoSmall(message.LParam), HiSmall(message.LParam)});
}

bool GetComboBoxInfo(HWND combo, COMBOBOXINFO* info)
{
    // A window handle here is a pointer to a control, so the cast rejects null and controls of
    // other classes.
    auto* box = dynamic_cast<TCustomComboBox*>(combo);
    if (!box || !info) return false;
    info->hwndCombo = box;
    // Null for a box without a text box; the list is null until it has first been dropped down.
    // The item rectangle below falls back to the area left of the button.
    info->hwndItem = box->FEdit;
    info->hwndList = box->FPopup;
    info->rcButton = box->ButtonRect();
    const TRect client = box->ClientRect();
    info->rcItem = box->FEdit ? box->FEdit->BoundsRect() : TRect{client.Left + 1, client.Top + 1, info->rcButton.Left - 1,
                                                                 client.Bottom - 1};
    info->stateButton = box->DroppedDown() ? 0x8 : 0;   // STATE_SYSTEM_PRESSED while the list shows
    return true;
}
