// The section list box and the user: selecting rows, opening and closing sections, check boxes
// and radio buttons, the sort indicator, URLs, dragging tab stops, the Insert and Delete keys,
// and editing a sub-item in place.  Events carry (section, sub-item) with -1 for a section row.
#include "listcontrols/slstbox.h"

#include "platform/graphics/GdiApi.h"
#include "platform/services/ShellApi.h"

namespace {

bool IsArrow(Word key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

}  // namespace

// ---------------------------------------------------------------- TSectionMemo
IMPLEMENT_CLASS(TSectionMemo, TMemo, NewComponent<TSectionMemo>)

TSectionMemo::TSectionMemo(TComponent* AOwner) : TMemo(AOwner) {}

// The owner is cast at run time, so the result is null when the memo belongs to something other
// than a section list; the callers test for that before they use it.
TSectionListBox* TSectionMemo::ListBox() const { return dynamic_cast<TSectionListBox*>(Owner()); }

void TSectionMemo::KeyDown(Word& Key, TShiftState Shift)
{
    // The inherited handler comes first and takes Key by reference, so the tests below work on
    // whatever value it leaves.
    TMemo::KeyDown(Key, Shift);
    // Up and Down leave the editor only while the text has at most one line; in a longer text they
    // stay with the memo to move the caret. Enter leaves it in either case, unless Ctrl is held.
    const bool leave = ((Key == VK_UP || Key == VK_DOWN) && Lines().Count() <= 1) ||
                       (Key == VK_RETURN && !Shift.Contains(ssCtrl));
    if (!leave) return;
    // The key has done its work here, and zero keeps it from being handled again as a memo key.
    Key = 0;
    // The focus goes back first, so that the editor's exit stores the text; then it hides.
    if (TSectionListBox* list = ListBox()) list->SetFocus();
    SetVisible(false);
}

// Losing the focus is what ends an edit: clicking elsewhere and the leave keys in KeyDown both
// arrive here, so the text is stored in one place.
void TSectionMemo::DoExit()
{
    TMemo::DoExit();
    if (TSectionListBox* list = ListBox()) list->EndEditing(*this);
}

// Leaving the editor always stores its text: there is no cancel key.
void TSectionListBox::EndEditing(TSectionMemo& memo)
{
    // StartEdit sets FListSection. While it is null there is no edit to store, and only the hiding
    // and the focus steps below are carried out.
    if (memo.FListSection) {
        String s = memo.Text();
        // Line breaks and tabs are cut from the end only, so "abc" followed by CR LF is stored as
        // "abc", while breaks inside the text stay. Strings count from 1, which makes
        // s[s.Length()] the last character, and the length test stops the loop on an empty text.
        while (s.Length() > 0 && (s[s.Length()] == u'\r' || s[s.Length()] == u'\n' || s[s.Length()] == u'\t'))
            s = Copy(s, 1, s.Length() - 1);
        // The event runs before the text is stored. SubItemIdx counts from 1 here and in
        // OnStartEdit, unlike the click events, which count sub-items from 0.
        OnEndEdit(this, memo.SectionIdx, memo.SubItemIdx, s);
        TSectionListStrings& items = memo.FListSection->SubItems();
        // The 1-based index is turned into a 0-based one and checked against the present count,
        // because the handler just called could have removed sub-items.
        if (memo.SubItemIdx - 1 >= 0 && memo.SubItemIdx - 1 < items.Count()) items.Put(memo.SubItemIdx - 1, s);
        // The new text may need a different row height from the old one.
        UpdateItemHeight();
    }
    memo.SetVisible(false);
    if (CanFocus()) SetFocus();
    // The edited row is selected again, provided the list still has that many rows.
    if (memo.ItemIdx < RowCount()) SetItemIndex(memo.ItemIdx);
}

// Places the shared memo over a row and fills it with the sub-item's text. The result is true only
// when the editor was opened; callers rely on false for section rows, read-only sections, sections
// with check boxes or radio buttons, and rows out of range.
bool TSectionListBox::StartEdit(Integer idx)
{
    if (idx < 0 || idx >= RowCount() || RowIsSection(idx)) return false;
    TListSection* section = GetItemSection(idx);
    if (!section || section->ReadOnly() || section->ControlType() != scText) return false;
    TRect r = RowRect(idx);
    TCanvas& canvas = Canvas();
    // The canvas must carry the list's font before TextHeight is asked, or the minimum height
    // would be measured with the font of the last painting. That minimum keeps a full line visible
    // in a very low row.
    canvas.Font().Assign(Font());
    FMemo->SetBounds(r.Left, r.Top, r.Width(), std::max(canvas.TextHeight("gh"), r.Height()));
    FMemo->SetColor(section->Color());
    FMemo->SetReadOnly(false);
    FMemo->SetEnabled(true);
    FMemo->ItemIdx = idx;
    FMemo->SectionIdx = GetItemSectionIndex(idx);
    // The distance from the section's own row gives a 1-based number: with the section on row 4,
    // row 6 yields 2, and the text is then read from sub-item index 1.
    FMemo->SubItemIdx = idx - GetSectionListIndex(FMemo->SectionIdx);
    FMemo->Lines().Clear();
    String s = section->SubItems()[FMemo->SubItemIdx - 1];
    // The handler is called before the text enters the memo, so what s holds afterwards is what
    // the user gets to edit.
    OnStartEdit(this, FMemo->SectionIdx, FMemo->SubItemIdx, s);
    FMemo->Lines().Add(s);
    FMemo->SetSelStart(0);
    // The selection stops two characters before the end, the length of a closing CR LF: "abc" with
    // its line break has length 5, so 3 characters are selected. The max keeps the length from
    // going negative for shorter texts.
    FMemo->SetSelLength(std::max(0, FMemo->Text().Length() - 2));
    // This has to be set before the editor can lose the focus, since EndEditing stores nothing
    // without it.
    FMemo->FListSection = section;
    // The memo is shown before it is focused, because a hidden window cannot take the focus.
    FMemo->SetVisible(true);
    FMemo->SetFocus();
    return true;
}

// Opens or closes the section that owns the row and reports it after the state has changed. It
// does not look at Fixed or at the expand and contract locks; MouseUp and KeyPress check those
// before they call it.
void TSectionListBox::ToggleSection(Integer row)
{
    TListSection* section = GetItemSection(row);
    if (!section) return;
    const Integer SectionIdx = section->Index();
    // With FOneExpanded set, an open section is not closed by a second toggle: it stays open and
    // OnExpandSection is raised again.
    if (section->State() == lssExpanded && !FOneExpanded) {
        section->SetState(lssContracted);
        OnContractSection(this, SectionIdx);
        return;
    }
    // Every other section is closed in the same pass, but only the opened one is reported; no
    // OnContractSection is raised for the rest.
    if (FOneExpanded)
        for (Integer i = 0; i < FSections->Count(); ++i)
            FSections->Items(i)->SetState(i == SectionIdx ? lssExpanded : lssContracted);
    else
        section->SetState(lssExpanded);
    OnExpandSection(this, SectionIdx);
}

// Handles a press in the control area of sub-item i, counted from 0. The caller has already ruled
// out read-only sections.
void TSectionListBox::CheckClick(TListSection* section, Integer SectionIdx, Integer i)
{
    section->SetSubItemCheckState(i, !section->GetSubItemCheckState(i));
    if (section->ControlType() == scCheckbox) {
        OnCheckBoxClick(this, SectionIdx, i);
    } else if (section->ControlType() == scRadiobutton) {
        // DrawItem marks the button whose index equals RadioIndex, so moving this index also
        // clears the button that was marked before.
        section->SetRadioIndex(i);
        OnRadioClick(this, SectionIdx, i);
    }
}

// ---------------------------------------------------------------- mouse
void TSectionListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // A negative row means that there is no row under the pointer.
    const Integer row = ItemAtPos(TPoint{X, Y}, true);
    Integer SectionIdx = 0, subitemidx = 0;
    if (Shift.Contains(ssDouble)) {
        // The inherited handler runs first so that the selection is up to date when
        // GetSelectedItem is asked. A right double click raises OnSubItemRDblClk on a section row
        // too, with -1 as the sub-item.
        TCustomListBox::MouseDown(Button, Shift, X, Y);
        if (!GetSelectedItem(SectionIdx, subitemidx)) return;
        if (Button == mbRight)
            OnSubItemRDblClk(this, SectionIdx, subitemidx);
        else if (Button == mbLeft && subitemidx < 0)
            OnSectionDblClk(this, SectionIdx);
        else if (Button == mbLeft)
            OnSubItemDblClk(this, SectionIdx, subitemidx);
        return;
    }
    if (Button == mbRight) {
        TCustomListBox::MouseDown(Button, Shift, X, Y);
        if (row < 0 || !RowRect(row).Contains(TPoint{X, Y})) return;
        GetListItemIndex(row, SectionIdx, subitemidx);
        if (subitemidx < 0)
            OnSectionRClick(this, SectionIdx);
        else
            OnSubItemRClick(this, SectionIdx, subitemidx);
        return;
    }
    if (Button != mbLeft) {
        TCustomListBox::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A left press beside or below the rows drops the selection and still counts as a click,
    // although the inherited handler is not called.
    if (row < 0 || !RowRect(row).Contains(TPoint{X, Y})) {
        if (MultiSelect()) ClearSelection(); else SetItemIndex(-1);
        Click();
        return;
    }
    // MouseMove has found a tab stop under the pointer, so this press starts dragging it; MouseUp
    // ends the drag.
    if (FTabSelect) FTabMove = true;
    const String text = RowText(row);
    // A row opened as a URL returns here, before the selection, the check boxes and the editor are
    // reached.
    if (FURLSettings.URLAware() && (Pos("://", text) > 0 || (Pos("mailto:", text) > 0 && Pos("</", text) == 0))) {
        ShellExecute(WindowHandle(), "open", text);
        return;
    }
    String anchor;
    // The search for "</" is a cheap test that spares rows without markup a rendering pass. A
    // target with a scheme goes to the shell, any other one to OnAnchorClick for the program to
    // interpret.
    if (Pos("</", text) > 0 && HitAnchor(row, FSubItemIndent, X, Y, anchor)) {
        if (Pos("://", anchor) > 0 || Pos("mailto:", anchor) > 0)
            ShellExecute(nullptr, "open", anchor);
        else
            OnAnchorClick(this, row, anchor);
        return;
    }
    GetListItemIndex(row, SectionIdx, subitemidx);
    TListSection* section = FSections->Items(SectionIdx);
    // The control area is the 14 pixels after the indent: with an indent of 20, X from 21 to 34
    // counts.
    const bool controlZone = X > FSubItemIndent && X < FSubItemIndent + 15;
    if (controlZone && subitemidx >= 0 && !section->ReadOnly()) CheckClick(section, SectionIdx, subitemidx);
    // Pressing a row that is already selected opens the editor. This must be asked before the
    // inherited handler moves the selection, or the first press on any row would start editing.
    // When StartEdit refuses, the press is handled as usual.
    if (row == ItemIndex() && subitemidx >= 0 && StartEdit(row)) return;

    TCustomListBox::MouseDown(Button, Shift, X, Y);
    // The inherited handler may have changed the selection, so the section and sub-item are worked
    // out again from the selected row.
    const Integer sel = ItemIndex();
    if (sel < 0) return;
    GetListItemIndex(sel, SectionIdx, subitemidx);
    section = FSections->Items(SectionIdx);
    TRect hit = RowRect(sel);
    if (subitemidx < 0) {
        OnSectionClick(this, SectionIdx);
        const Integer right = Width() - VertScrollBarWidth();
        // These ten pixels cover the place where DrawSortIndicator paints: with a width of 200 and
        // a scroll bar of 17, X from 163 to 172. A press there ends here even if the section shows
        // no indicator. Any direction other than ascending, sdNone included, becomes ascending.
        if (X >= right - 20 && X < right - 10) {
            if (section->SortShow()) {
                BeginUpdate();
                section->SetSortDirection(section->SortDirection() == sdAscending ? sdDescending : sdAscending);
                EndUpdate();
            }
            return;
        }
        if (FActiveSection == asNodeOnly)
            hit.Right = hit.Left + (FNodeType == lnGlyph ? FContractGlyph.Width() + 4 : 12);
    }
    if (hit.Contains(TPoint{X, Y}) && (subitemidx >= 0 || FTabSelect)) {
        if (section->ControlType() == scCheckbox && controlZone) SetItemIndex(row);
        // The subtraction turns the row into a 0-based sub-item index: section on row 4 and
        // selection on row 6 give 1, and the section's own row gives -1.
        OnSubItemClick(this, SectionIdx, sel - GetSectionListIndex(SectionIdx) - 1);
    }
}

void TSectionListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // FTabPos was chosen by MouseMove when the pointer came near the stop. FTabSelect is still set
    // after the drag, and the test below uses it to keep the release from toggling the section.
    if (FTabMove) {
        FTabMove = false;
        FTabPositions.Items(FTabPos)->SetTabPosition(X);
        Invalidate();
    }
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer sel = ItemIndex();
    if (sel < 0 || !IsSection(sel) || FTabSelect) return;
    TListSection* section = GetItemSection(sel);
    const bool expanded = section->State() == lssExpanded;
    // The contract lock concerns open sections only and the expand lock closed ones, while a fixed
    // section never toggles by mouse.
    if ((expanded && FContractDisable) || (!expanded && FExpandDisable) || section->Fixed()) return;
    ToggleSection(sel);
    // The state is read again because ToggleSection has just changed it. An empty section has no
    // row to edit and is passed over.
    if (section->State() == lssExpanded && section->AutoEdit() && section->SubItems().Count() > 0) StartEdit(sel + 1);
}

// The tab-stop splitter: an inverting line, so drawing it again at the same place takes it away.
void TSectionListBox::DrawTabSplitter(Integer x, Integer top, Integer bottom)
{
    TCanvas& canvas = Canvas();
    canvas.Pen().SetMode(TPenMode::pmNot);
    canvas.Pen().SetColor(clBlack);
    canvas.MoveTo(x, top);
    canvas.LineTo(x, bottom);
    // The canvas is shared with the row painting, which would invert instead of draw if the mode
    // were left as it is.
    canvas.Pen().SetMode(TPenMode::pmCopy);
}

void TSectionListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // The inherited handler is held back during a drag, so the movement serves the tab stop alone.
    if (!FTabMove) TCustomListBox::MouseMove(Shift, X, Y);
    const Integer row = ItemAtPos(TPoint{X, Y}, true);
    if (row < 0 || row >= RowCount()) {
        SetCursor(FOldCursor);
        return;
    }
    if (FTabMove) {
        Integer sectionRow = row;
        while (sectionRow > 0 && !RowIsSection(sectionRow)) --sectionRow;
        TListSection* section = GetItemSection(sectionRow);
        // The splitter runs down to the section's last visible row: an open section on row 3 with
        // 4 sub-items ends at row 7, a closed one at row 3 itself.
        const Integer last = sectionRow + (section->State() == lssExpanded ? section->SubItems().Count() : 0);
        const Integer top = RowRect(sectionRow).Top, bottom = RowRect(std::min(last, RowCount() - 1)).Bottom;
        if (Y <= bottom) {
            // The first call takes away the line at the old place and the second draws the new
            // one. FOldTabPos must always name the line now on screen, or stray lines stay behind.
            DrawTabSplitter(FOldTabPos, top, bottom);
            DrawTabSplitter(X, top, bottom);
            FOldTabPos = X;
        }
        return;
    }
    // Found anew on every move outside a drag; MouseDown and MouseUp act on the value of the
    // latest move.
    FTabSelect = false;
    const String text = RowText(row);
    if (RowIsSection(row)) {
        if (FTabPosMove)
            for (Integer k = 0; k < FTabPositions.Count(); ++k)
                if (std::abs(X - FTabPositions.Items(k)->TabPosition()) < 4) {
                    FTabSelect = true;
                    FTabPos = k;
                    SetCursor(crHSplit);
                    FOldTabPos = FTabPositions.Items(k)->TabPosition() - 2;
                    return;
                }
        if (Pos("</", text) == 0) SetCursor(FOldCursor);
    } else {
        SetCursor(FOldCursor);
        if ((Pos("://", text) > 0 || Pos("mailto:", text) > 0) && Pos("</", text) == 0) SetCursor(crHandPoint);
    }
    String anchor;
    const bool hit = Pos("</", text) > 0 &&
                     HitAnchor(row, RowIsSection(row) ? FSectionIndent : FSubItemIndent, X, Y, anchor);
    TrackAnchor(hit, anchor);
}

// Runs the same renderer that paints the row, but as a hit test for one point, so links are found
// where the layout puts them. The list's font is set first because the layout depends on it. The
// anchor is overwritten on a miss too, so callers should go by the result.
bool TSectionListBox::HitAnchor(Integer row, Integer indent, Integer X, Integer Y, String& anchor)
{
    TRect r = RowRect(row);
    r.Left += indent;
    THTMLRenderParams params = HTMLParams(false);
    params.HitTestPass = true;
    params.PointX = X;
    params.PointY = Y;
    THTMLRenderResult result;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    const bool hit = RenderMiniHTML(canvas, RowText(row), r, params, result);
    anchor = result.LinkHref;
    return hit;
}

// The hand over an anchor; enter and exit events as the pointer moves onto and off anchors.
void TSectionListBox::TrackAnchor(bool hit, const String& anchor)
{
    if (hit) {
        SetCursor(crHandPoint);
        // Staying on the same target raises nothing more. Going straight from one link to another
        // raises an enter event for the second without an exit event for the first.
        if (anchor != FOldAnchor) OnAnchorEnter(this, 1, anchor);
        FOldAnchor = anchor;
        return;
    }
    if (!FOldAnchor.IsEmpty()) {
        OnAnchorExit(this, 1, String());
        FOldAnchor = String();
    }
}

// ---------------------------------------------------------------- keys
// OnKeyDown first, then the sections' keys, then the list's own movement by the key.
void TSectionListBox::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Key goes in by value, so MoveByKey still receives it and moves on from whatever selection
    // SectionKeyDown has set.
    SectionKeyDown(Key);
    MoveByKey(Key, Shift);
}

void TSectionListBox::SectionKeyDown(Word Key)
{
    const Integer sel = ItemIndex();
    if (FSections->Count() == 0 || sel < 0) return;
    Integer S = 0, i = 0;
    GetListItemIndex(sel, S, i);
    TListSection* section = FSections->Items(S);
    const Integer count = section->SubItems().Count();
    if (IsArrow(Key) && i >= 0) {
        // The sub-item the arrow is about to reach is announced before the selection moves. With 3
        // sub-items, Down on index 1 announces 2, while Down on index 2 gives 3, which is out of
        // range and is not announced.
        const Integer p = (Key == VK_LEFT || Key == VK_UP) ? i - 1 : i + 1;
        if (OnSubItemClick && p >= 0 && p < count) OnSubItemClick(this, S, p);
    }
    // Down or Right from the last sub-item (or an empty section's row), Up or Left from a section's
    // row: the neighbouring section that way opens, or the section itself at either end of the list,
    // and the others close.  Up from the last sub-item stays in its section, so that the selection
    // lands on the sub-item just announced to OnSubItemClick.
    const bool back = Key == VK_LEFT || Key == VK_UP;
    if (IsArrow(Key) && ((i == count - 1 && !back) || (i == -1 && back))) {
        Integer T = S;
        if (back && S > 0) T = S - 1;
        if (!back && S < FSections->Count() - 1) T = S + 1;
        BeginUpdate();
        if (!FContractDisable)
            for (Integer k = 0; k < FSections->Count(); ++k)
                if (k != T) FSections->Items(k)->SetState(lssContracted);
        FSections->Items(T)->SetState(lssExpanded);
        EndUpdate();
        // With every other section closed, row S lies just before T's row (Down), just after it (Up)
        // or is T's own row, so that the list's own arrow movement lands next to it.
        if (!FContractDisable) SetItemIndex(S);
        OnSectionClick(this, T);
    }
    switch (Key) {
    case VK_SPACE:
        // Only text sections open an editor here; KeyPress answers the same key for check boxes,
        // radio buttons and section rows.
        if (i >= 0) StartEdit(sel);
        break;
    case VK_ESCAPE:
        if (MultiSelect()) ClearSelection(); else SetItemIndex(-1);
        break;
    case VK_INSERT:
        // On the row of a section that has sub-items, Insert adds a section; on a sub-item, or on
        // the row of an empty section, it asks for a sub-item. Without a handler nothing is added,
        // and an empty text from the handler cancels the insertion.
        if (i < 0 && count > 0) {
            if (OnInsertSection) OnInsertSection(this, S, FSections->Add());
        } else if (OnInsertSubItem) {
            String subitem;
            OnInsertSubItem(this, S, i, subitem);
            if (!subitem.IsEmpty()) {
                if (i >= 0) section->SubItems().Insert(i, subitem); else section->SubItems().Add(subitem);
                SetItemIndex(sel);
            }
        }
        break;
    case VK_DELETE: {
        // Deleting needs a handler that sets this to true. Afterwards the selection keeps its row
        // number or drops to the last row: with row 5 selected and 5 rows left it becomes 4, and
        // in an emptied list -1.
        bool allow = false;
        if (i < 0 && OnDeleteSection) {
            OnDeleteSection(this, S, allow);
            if (allow) {
                FSections->Delete(S);
                SetItemIndex(std::min(sel, RowCount() - 1));
            }
        } else if (i >= 0 && OnDeleteSubItem) {
            OnDeleteSubItem(this, S, i, allow);
            if (allow) {
                section->SubItems().Delete(i);
                SetItemIndex(std::min(sel, RowCount() - 1));
            }
        }
        break;
    }
    default: break;
    }
}

void TSectionListBox::KeyPress(char16_t& Key)
{
    TCustomListBox::KeyPress(Key);
    const Integer sel = ItemIndex();
    if (Key != u' ' || sel < 0 || FSections->Count() == 0) return;
    Integer S = 0, i = 0;
    GetListItemIndex(sel, S, i);
    TListSection* section = FSections->Items(S);
    if (i < 0) {
        const bool expanded = section->State() == lssExpanded;
        // The same locks as in MouseUp, so that the space bar cannot open or close what a click
        // could not.
        if (!((expanded && FContractDisable) || (!expanded && FExpandDisable) || section->Fixed())) ToggleSection(sel);
        return;
    }
    if (!section->ReadOnly() && section->ControlType() == scCheckbox) {
        section->SetSubItemCheckState(i, !section->GetSubItemCheckState(i));
        SetItemIndex(sel);
        OnCheckBoxClick(this, S, i);
    } else if (!section->ReadOnly() && section->ControlType() == scRadiobutton) {
        section->SetRadioIndex(i);
        OnRadioClick(this, S, i);
    }
    OnSubItemClick(this, S, i);
}
