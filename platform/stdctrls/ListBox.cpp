/*
 * Runs a list box whose rows, with their text, data, selection flag and height, live in FList and
 * are painted and scrolled by the control's own code. The strings object and many of the public
 * methods send LB_ messages through Perform, and LBMessage carries them out on FList, the caret,
 * the anchor and the scroll position. Mouse and keyboard input comes together in SelectRow, which
 * changes the selection and reports it by a CN_COMMAND that ends in Click. Code that alters the
 * rows or their layout first brings the indexes into line and then calls Changed, which refits the
 * scroll bars and repaints.
 */
#include "platform/stdctrls/ListBox.h"

#include <algorithm>

#include "platform/rtl/RtlConsts.h"
#include "platform/stdctrls/ScrollBars.h"
#include "platform/stdctrls/StdCtrls.h"

// ---------------------------------------------------------------- TListBoxStrings
namespace {
// The message carries the address of the string, which LBMessage casts back to a String pointer.
// The string must therefore outlive the Perform call; for LB_GETTEXT it is also where the answer
// is written.
std::intptr_t StringParam(const String& s) { return reinterpret_cast<std::intptr_t>(&s); }
}

Integer TListBoxStrings::Count() const { return FListBox->Count(); }

String TListBoxStrings::Get(Integer index) const
{
    String text;
    if (FListBox->Perform(LB_GETTEXT, index, StringParam(text)) == LB_ERR) RaiseIndexError(index);
    return text;
}

// LB_ERR is -1, which is also a value a row may hold as its data. The answer counts as an error
// just when the index itself is outside the list.
TObject* TListBoxStrings::GetObject(Integer index) const
{
    std::intptr_t data = FListBox->Perform(LB_GETITEMDATA, index, 0);
    if (data == LB_ERR && (index < 0 || index >= Count())) RaiseIndexError(index);
    return reinterpret_cast<TObject*>(data);
}

void TListBoxStrings::PutObject(Integer index, TObject* object)
{
    if (FListBox->Perform(LB_SETITEMDATA, index, reinterpret_cast<std::intptr_t>(object)) == LB_ERR)
        RaiseIndexError(index);
}

// Replaces the text by deleting the row and inserting a new one, so the object is read beforehand
// and handed to the new row. Deleting the current row sets the caret to -1, hence the index saved
// first and set again at the end. With row 5 current and row 2 replaced, the caret goes 5, 4, 5
// and the last call finds nothing to do.
void TListBoxStrings::Put(Integer index, const String& s)
{
    Integer selected = FListBox->ItemIndex();
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
    FListBox->SetItemIndex(selected);
}

// An index of -1 is accepted and appends the row; below -1 or above Count the message answers
// LB_ERR, which is negative, and the error is raised.
void TListBoxStrings::Insert(Integer index, const String& s)
{
    if (FListBox->Perform(LB_INSERTSTRING, index, StringParam(s)) < 0) RaiseIndexError(index);
}

// Answers where the row landed, which in a sorted list is its sorted place and not necessarily the
// end.
Integer TListBoxStrings::Add(const String& s)
{
    return static_cast<Integer>(FListBox->Perform(LB_ADDSTRING, 0, StringParam(s)));
}

void TListBoxStrings::Delete(Integer index)
{
    if (FListBox->Perform(LB_DELETESTRING, index, 0) == LB_ERR) RaiseIndexError(index);
}

void TListBoxStrings::Clear() { FListBox->Perform(LB_RESETCONTENT, 0, 0); }

// The flag is inverted because the message asks whether to redraw: an update in progress sends 0,
// and Changed then returns at once for each row added.
void TListBoxStrings::SetUpdateState(bool updating) { FListBox->Perform(WM_SETREDRAW, !updating, 0); }

// ---------------------------------------------------------------- TCustomListBox
TClass TCustomListBox::StaticClass()
{
    // The table is built on the first call and shared afterwards. The LB_ messages listed here
    // share one handler, which tells them apart by number, so a new one needs both an entry in
    // this list and a case in LBMessage.
    static const TMetaClass meta("TCustomListBox", TCustomControl::StaticClass(), NewComponent<TCustomListBox>,
                                 [](TMetaClass& m) {
                                     for (Cardinal msg : std::initializer_list<Cardinal>{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
                                                          LB_RESETCONTENT, LB_SETSEL, LB_SETCURSEL, LB_GETSEL,
                                                          LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT,
                                                          LB_GETTOPINDEX, LB_FINDSTRING, LB_GETSELCOUNT,
                                                          LB_GETHORIZONTALEXTENT, LB_SETHORIZONTALEXTENT,
                                                          LB_SETTOPINDEX, LB_GETITEMRECT, LB_GETITEMDATA,
                                                          LB_SETITEMDATA, LB_SETITEMHEIGHT, LB_GETITEMHEIGHT,
                                                          LB_FINDSTRINGEXACT, LB_ITEMFROMPOINT, LB_SETCARETINDEX,
                                                          LB_GETCARETINDEX, LB_SELITEMRANGE})
                                         m.OnMessage(msg, &TCustomListBox::LBMessage);
                                     m.OnMessage(CN_COMMAND, &TCustomListBox::CNCommand);
                                     m.OnMessage(WM_SETREDRAW, &TCustomListBox::WMSetRedraw);
                                     m.OnMessage(WM_GETDLGCODE, &TCustomListBox::WMGetDlgCode);
                                     m.OnMessage(CM_FONTCHANGED, &TCustomListBox::CMFontChanged);
                                     m.OnMessage(WM_VSCROLL, &TCustomListBox::WMVScroll);
                                     m.OnMessage(WM_HSCROLL, &TCustomListBox::WMHScroll);
                                     m.OnMessage(WM_SIZE, &TCustomListBox::WMSize);
                                     m.OnMessage(WM_SETFOCUS, &TCustomListBox::WMFocusChanged);
                                     m.OnMessage(WM_KILLFOCUS, &TCustomListBox::WMFocusChanged);
                                 });
    return &meta;
}
IMPLEMENT_CLASS(TListBox, TCustomListBox, NewComponent<TListBox>)

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csSetCaption, csDoubleClicks, csCaptureMouse};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FWidth = 121;
    FHeight = 97;
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The border style is turned into a window style here, while the window is being created,
    // which is why SetBorderStyle recreates a window that already exists.
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= WS_VSCROLL | WS_HSCROLL;
}

Integer TCustomListBox::StandardHeight() const { return FontTextHeight(Font()); }

// In the standard style the height follows the font and FItemHeight is ignored; the other styles
// use FItemHeight.
Integer TCustomListBox::ItemHeight() const { return FStyle == lbStandard ? StandardHeight() : FItemHeight; }

// Zero and negative heights are ignored. In the variable style existing rows keep the height they
// were measured with, and the new value is the starting height for rows inserted later.
void TCustomListBox::SetItemHeight(Integer value)
{
    if (value <= 0 || FItemHeight == value) return;
    FItemHeight = value;
    Changed();
}

// In the variable style the index must be that of an existing row, since FList is read without a
// check; the other styles don't look at it.
Integer TCustomListBox::RowHeight(Integer index) const
{
    return FStyle == lbOwnerDrawVariable ? FList[index].Height : ItemHeight();
}

void TCustomListBox::SetStyle(TListBoxStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    // Rows carry heights of their own in the variable style alone, so entering it measures the
    // rows already present. Each starts from FItemHeight, which the measuring code may change
    // through the reference.
    if (value == lbOwnerDrawVariable)
        for (Integer i = 0; i < Count(); ++i) {
            Integer h = FItemHeight;
            MeasureItem(i, h);
            FList[i].Height = h;
        }
    Changed();
}

// The caret means the selected row in one mode and the focused row in the other, so a switch
// either way drops the flags and the caret.
void TCustomListBox::SetMultiSelect(bool value)
{
    if (FMultiSelect == value) return;
    FMultiSelect = value;
    for (TRow& row : FList) row.Selected = false;
    FCaret = -1;
    Changed();
}

void TCustomListBox::SetSorted(bool value)
{
    if (FSorted == value) return;
    FSorted = value;
    if (!value) return;
    // Rows of equal text keep their order. The comparison must stay the same as the one in
    // InsertRow, whose binary search relies on this ordering. Turning sorting off leaves the rows
    // where they are.
    std::stable_sort(FList.begin(), FList.end(),
                     [](const TRow& a, const TRow& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
    Changed();
}

void TCustomListBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomListBox::SetScrollWidth(Integer value) { Perform(LB_SETHORIZONTALEXTENT, value, 0); }

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) { OnMeasureItem(this, Index, Height); }

// Adds a row and answers its final index; an index outside 0..Count appends. A sorted list ignores
// the index asked for and places the row after those of equal text: "b" put into a, b, b, c lands
// at 3.
Integer TCustomListBox::InsertRow(Integer index, const String& text)
{
    if (index < 0 || index > Count()) index = Count();
    if (FSorted)
        index = static_cast<Integer>(std::upper_bound(FList.begin(), FList.end(), text,
                                                      [](const String& t, const TRow& row) {
                                                          return AnsiCompareText(t, row.Text) < 0;
                                                      }) - FList.begin());
    FList.insert(FList.begin() + index, TRow{text, 0, false, FItemHeight});
    // The caret and the anchor stay on their rows: with the caret on row 2, a row inserted at 2
    // moves it to 3. A value of -1 is below any index here and stays.
    if (FCaret >= index) ++FCaret;
    if (FAnchor >= index) ++FAnchor;
    // Measuring comes after the insertion, so that the measuring code can look the new row up by
    // its index.
    if (FStyle == lbOwnerDrawVariable) {
        Integer h = FItemHeight;
        MeasureItem(index, h);
        FList[index].Height = h;
    }
    Changed();
    return index;
}

// With multiple selection this is the caret, whether or not its row is selected. Otherwise the
// caret counts just when its row is selected, because LB_SETCARETINDEX can move it without
// selecting.
Integer TCustomListBox::ItemIndex() const
{
    if (FMultiSelect) return FCaret;
    return FCaret >= 0 && FList[FCaret].Selected ? FCaret : -1;
}

// With multiple selection this moves the caret and leaves the selection flags alone; otherwise it
// selects the row, and -1 clears the selection. Neither path calls Click.
void TCustomListBox::SetItemIndex(Integer value)
{
    if (ItemIndex() == value) return;
    Perform(FMultiSelect ? Cardinal(LB_SETCARETINDEX) : Cardinal(LB_SETCURSEL), value, 0);
}

bool TCustomListBox::Selected(Integer index) const
{
    std::intptr_t r = const_cast<TCustomListBox*>(this)->Perform(LB_GETSEL, index, 0);
    // LB_ERR is not zero, so it has to be tested before the answer is read as a flag.
    if (r == LB_ERR) throw EListError(ListIndexErrorMessage(index));
    return r != 0;
}

void TCustomListBox::SetSelected(Integer index, bool value)
{
    if (FMultiSelect) {
        // LB_SETSEL takes the state first and the row second, the reverse of the messages that
        // carry the row in WParam.
        if (Perform(LB_SETSEL, value, index) == LB_ERR)
            throw EListError(ListIndexErrorMessage(index));
    } else if (value) {
        SetItemIndex(index);
    } else if (ItemIndex() == index) {
        SetItemIndex(-1);
    }
}

// Answers LB_ERR, that is -1, when the list is not multiple-selection.
Integer TCustomListBox::SelCount() const
{
    return static_cast<Integer>(const_cast<TCustomListBox*>(this)->Perform(LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::ClearSelection()
{
    // A row of -1 stands for the whole list in LB_SETSEL; the caret stays where it is.
    if (FMultiSelect) Perform(LB_SETSEL, 0, -1); else SetItemIndex(-1);
}

void TCustomListBox::SelectAll()
{
    if (FMultiSelect) Perform(LB_SETSEL, 1, -1);
}

void TCustomListBox::SetTopIndex(Integer value)
{
    if (FTopIndex != value) Perform(LB_SETTOPINDEX, value, 0);
}

TRect TCustomListBox::ListRect() const { return ClientRect(); }

// Sums row heights from the top row, downwards or upwards, so rows scrolled out of view get a
// place too. With rows of 16 pixels, top row 3 and the list starting at 0, row 5 starts at 32 and
// row 1 at -32. An index of Count gives the place just below the last row, of the default height.
TRect TCustomListBox::ItemRect(Integer Index) const
{
    TRect list = ListRect();
    Integer top = list.Top;
    if (Index >= FTopIndex)
        for (Integer i = FTopIndex; i < Index && i < Count(); ++i) top += RowHeight(i);
    else
        for (Integer i = Index; i < FTopIndex; ++i) top -= RowHeight(i);
    Integer height = Index < Count() ? RowHeight(Index) : ItemHeight();
    // A row is at least as wide as the list, so that its background fills it, and is shifted left
    // by the horizontal position.
    Integer width = std::max(list.Width(), FHorzExtent);
    return TRect{list.Left - FHorzPos, top, list.Left - FHorzPos + width, top + height};
}

// A point outside the client area gives -1 whatever Existing says; Existing matters for a point
// inside it but below the last row, where false gives Count.
Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const
{
    if (!ClientRect().Contains(Pos)) return -1;
    TRect list = ListRect();
    Integer top = list.Top;
    for (Integer i = FTopIndex; i < Count() && top < list.Bottom; ++i) {
        Integer bottom = top + RowHeight(i);
        if (Pos.Y >= top && Pos.Y < bottom && list.Contains(Pos)) return i;
        top = bottom;
    }
    return Existing ? -1 : Count();
}

// The smallest top index at which the last row still fits, found by adding heights from the end.
// Ten rows of 16 pixels in a height of 100 leave room for six, so the answer is 4.
Integer TCustomListBox::LastTopIndex() const
{
    Integer height = ListRect().Height();
    Integer total = 0;
    Integer i = Count();
    while (i > 0 && total + RowHeight(i - 1) <= height) total += RowHeight(--i);
    // A last row taller than the list would leave i at Count; the limit makes that row the top
    // one. An empty list gives 0.
    return std::min(i, std::max(0, Count() - 1));
}

// How many whole rows fit when the given one is on top. It is at least 1, so paging still moves
// when a single row is taller than the list.
Integer TCustomListBox::PageRows(Integer from) const
{
    Integer height = ListRect().Height();
    Integer n = 0;
    for (Integer total = 0; from + n < Count() && total + RowHeight(from + n) <= height; ++n) total += RowHeight(from + n);
    return std::max(1, n);
}

// Scrolls as little as needed to show the row. It just sets FTopIndex, so callers follow it with
// Changed.
void TCustomListBox::MakeVisible(Integer index)
{
    if (index < 0 || index >= Count()) return;
    if (index < FTopIndex) {
        FTopIndex = index;
    } else {
        Integer height = ListRect().Height();
        Integer total = 0;
        // Rows are dropped from the top until the rest fits. With 16-pixel rows, height 100, top 0
        // and row 8 wanted, the total falls from 144 to 96 and the top becomes 3. The loop ends at
        // the wanted row itself, even if it is taller than the list.
        for (Integer i = FTopIndex; i <= index; ++i) total += RowHeight(i);
        while (total > height && FTopIndex < index) total -= RowHeight(FTopIndex++);
    }
}

void TCustomListBox::Changed()
{
    if (!FRedraw) return;
    UpdateScrollRanges();
    Invalidate();
}

// The vertical bar counts rows from the top one: its page is the rows the last page shows, so that
// its positions are the top indexes the list can take.  The horizontal bar counts pixels of the
// horizontal extent.  A bar shown or hidden changes the other's room, hence the second round.
void TCustomListBox::UpdateScrollRanges()
{
    // WMSize calls this method as well, so a size message arriving while SetScrollInfo shows or
    // hides a bar would start a nested run without this guard.
    if (FUpdatingScrollRanges) return;
    FUpdatingScrollRanges = true;
    for (int round = 0; round < 2; ++round) {
        FTopIndex = std::min(FTopIndex, LastTopIndex());
        SCROLLINFO v;
        v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        v.nMin = 0;
        v.nMax = std::max(0, Count() - 1);
        // The furthest position of a bar is nMax - nPage + 1. Ten rows with six on the last page
        // give 9 - 6 + 1 = 4, which equals LastTopIndex.
        v.nPage = static_cast<Cardinal>(Count() > 0 ? PageRows(LastTopIndex()) : 0);
        v.nPos = FTopIndex;
        SetScrollInfo(this, SB_VERT, &v, true);
        SCROLLINFO h;
        h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        h.nMin = 0;
        h.nMax = std::max(0, FHorzExtent - 1);
        h.nPage = static_cast<Cardinal>(std::max(0, ListRect().Width()));
        // An extent of 300 in a list 120 wide allows positions 0 to 180; a shrunken extent or a
        // widened list pulls the position back.
        FHorzPos = std::clamp(FHorzPos, 0, std::max(0, FHorzExtent - ListRect().Width()));
        h.nPos = FHorzPos;
        SetScrollInfo(this, SB_HORZ, &h, true);
    }
    FUpdatingScrollRanges = false;
}

void TCustomListBox::WMVScroll(TMessage& message)
{
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    if (code == SB_ENDSCROLL) return;
    const Integer top = ScrollTarget(this, SB_VERT, code, 1, PageRows(FTopIndex));
    // Limited here because LB_SETTOPINDEX answers LB_ERR to a negative index instead of going to
    // the first row.
    SetTopIndex(std::clamp(top, 0, LastTopIndex()));
}

void TCustomListBox::WMHScroll(TMessage& message)
{
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    if (code == SB_ENDSCROLL) return;
    const Integer width = ListRect().Width();
    const Integer pos = std::clamp(ScrollTarget(this, SB_HORZ, code, 8, width), 0, std::max(0, FHorzExtent - width));
    if (pos == FHorzPos) return;
    FHorzPos = pos;
    Changed();
}

void TCustomListBox::WMSize(TMessage& message)
{
    // A new height changes which top indexes are possible: ten 16-pixel rows scrolled to 4 go back
    // to 0 once the list is 160 high.
    UpdateScrollRanges();
    TCustomControl::WMSize(message);
}

// The focused row shows the focus only while the list has it: its rows are drawn again.
void TCustomListBox::WMFocusChanged(TMessage& message)
{
    Invalidate();
    InheritedMessage(StaticClass(), message);
}

// Sent by SelectRow alone, so a selection set through the messages or properties does not raise
// Click.
void TCustomListBox::NotifySelChange() { Perform(CN_COMMAND, MakeWParam(0, LBN_SELCHANGE), 0); }

// Carries out the LB_ messages. Perform's caller reads the outcome from Result, with LB_ERR for a
// bad index or a message that doesn't suit the selection mode. WParam is read as a row index up
// front, but LB_SETSEL and LB_SELITEMRANGE carry the new state there, so index and valid mean
// nothing in those cases.
void TCustomListBox::LBMessage(TMessage& message)
{
    const Integer index = static_cast<Integer>(message.WParam);
    const bool valid = index >= 0 && index < Count();
    std::intptr_t& result = message.Result;
    switch (message.Msg) {
    case LB_ADDSTRING:
        result = InsertRow(FSorted ? 0 : Count(), *reinterpret_cast<const String*>(message.LParam));
        break;
    case LB_INSERTSTRING:
        // -1 is let through and becomes an append in InsertRow.
        if (index < -1 || index > Count()) { result = LB_ERR; break; }
        result = InsertRow(index, *reinterpret_cast<const String*>(message.LParam));
        break;
    case LB_DELETESTRING:
        if (!valid) { result = LB_ERR; break; }
        FList.erase(FList.begin() + index);
        // Deleting the caret's or the anchor's own row leaves none; deleting a row before it moves
        // it up by one, so a caret on 5 becomes 4 when row 2 goes.
        if (FCaret == index) FCaret = -1; else if (FCaret > index) --FCaret;
        if (FAnchor >= index) FAnchor = FAnchor == index ? -1 : FAnchor - 1;
        // Done here and not left to Changed, which does nothing while redrawing is off; the top
        // index must not stay beyond the remaining rows.
        FTopIndex = std::min(FTopIndex, std::max(0, Count() - 1));
        result = Count();
        Changed();
        break;
    case LB_RESETCONTENT:
        FList.clear();
        FCaret = FAnchor = -1;
        FTopIndex = FHorzPos = 0;
        Changed();
        break;
    case LB_GETCOUNT: result = Count(); break;
    case LB_GETTEXT:
        if (!valid) { result = LB_ERR; break; }
        *reinterpret_cast<String*>(message.LParam) = FList[index].Text;
        result = FList[index].Text.Length();
        break;
    case LB_GETTEXTLEN: result = valid ? FList[index].Text.Length() : LB_ERR; break;
    case LB_GETITEMDATA: result = valid ? FList[index].Data : std::intptr_t(LB_ERR); break;
    case LB_SETITEMDATA:
        if (!valid) { result = LB_ERR; break; }
        FList[index].Data = message.LParam;
        break;
    case LB_SETCURSEL:
        // -1 is valid and clears the selection. The answer is then -1 as well, the same value as
        // LB_ERR.
        if (FMultiSelect || index < -1 || index >= Count()) { result = LB_ERR; break; }
        if (FCaret >= 0) FList[FCaret].Selected = false;
        FCaret = index;
        if (index >= 0) {
            FList[index].Selected = true;
            MakeVisible(index);
        }
        result = index;
        Changed();
        break;
    case LB_GETCURSEL: result = FMultiSelect ? FCaret : ItemIndex(); break;
    case LB_SETCARETINDEX:
        // Moves the caret without touching the selection flags; -1 removes it, and MakeVisible
        // ignores that value.
        if (index < -1 || index >= Count()) { result = LB_ERR; break; }
        FCaret = index;
        MakeVisible(index);
        Changed();
        break;
    case LB_GETCARETINDEX: result = FCaret; break;
    case LB_SETSEL: {
        if (!FMultiSelect) { result = LB_ERR; break; }
        Integer row = static_cast<Integer>(message.LParam);
        if (row == -1) {
            for (TRow& r : FList) r.Selected = message.WParam != 0;
        } else if (row >= 0 && row < Count()) {
            FList[row].Selected = message.WParam != 0;
        } else {
            result = LB_ERR;
            break;
        }
        Changed();
        break;
    }
    case LB_SELITEMRANGE: {
        if (!FMultiSelect) { result = LB_ERR; break; }
        // Both ends are packed into one parameter as 16-bit words. They may come in either order,
        // and an end beyond the last row is cut off: 7 to 3 in a list of five rows covers rows 3
        // and 4.
        Integer first = LoWord(message.LParam), last = HiWord(message.LParam);
        if (first > last) std::swap(first, last);
        for (Integer i = first; i <= last && i < Count(); ++i) FList[i].Selected = message.WParam != 0;
        Changed();
        break;
    }
    case LB_GETSEL: result = valid ? std::intptr_t(FList[index].Selected) : std::intptr_t(LB_ERR); break;
    case LB_GETSELCOUNT:
        result = FMultiSelect ? std::count_if(FList.begin(), FList.end(), [](const TRow& r) { return r.Selected; })
                              : std::intptr_t(LB_ERR);
        break;
    case LB_GETTOPINDEX: result = FTopIndex; break;
    case LB_SETTOPINDEX:
        if (index < 0 || (index >= Count() && index > 0)) { result = LB_ERR; break; }
        // An index beyond the last full page is accepted but reduced, so the top row may end up
        // lower in number than the one asked for.
        FTopIndex = std::min(index, LastTopIndex());
        Changed();
        break;
    case LB_GETHORIZONTALEXTENT: result = FHorzExtent; break;
    case LB_SETHORIZONTALEXTENT:
        FHorzExtent = std::max(0, index);
        Changed();
        break;
    case LB_GETITEMRECT:
        // Row 0 of an empty list is answered too, with a rectangle of the default height where the
        // first row would be.
        if (!valid && !(index == 0 && Count() == 0)) { result = LB_ERR; break; }
        *reinterpret_cast<TRect*>(message.LParam) = ItemRect(index);
        result = 1;
        break;
    case LB_GETITEMHEIGHT:
        result = FStyle == lbOwnerDrawVariable ? (valid ? FList[index].Height : LB_ERR) : ItemHeight();
        break;
    case LB_SETITEMHEIGHT: {
        Integer h = LoWord(message.LParam);
        // A height must be 1 to 255. In the variable style it belongs to the given row, which must
        // exist; otherwise it becomes the common height.
        if (h <= 0 || h > 255) { result = LB_ERR; break; }
        if (FStyle == lbOwnerDrawVariable) {
            if (!valid) { result = LB_ERR; break; }
            FList[index].Height = h;
        } else {
            FItemHeight = h;
        }
        Changed();
        break;
    }
    case LB_ITEMFROMPOINT: {
        // The coordinates are read as signed words, since a point may lie left of or above the
        // list. The low word of the answer is the nearest row and the high word is 1 when the
        // point is on no row. With 16-pixel rows and top row 3, a Y of 40 gives row 5.
        TPoint p{LoSmall(message.LParam), HiSmall(message.LParam)};
        TRect list = ListRect();
        Integer top = list.Top, row = FTopIndex;
        for (; row < Count() && top + RowHeight(row) <= p.Y; ++row) top += RowHeight(row);
        bool outside = !list.Contains(p) || row >= Count();
        row = std::min(row, std::max(0, Count() - 1));
        result = MakeLong(row, outside ? 1 : 0);
        break;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const String& text = *reinterpret_cast<const String*>(message.LParam);
        result = LB_ERR;
        // The search starts after the given row and wraps, testing that row last: from 3 in a list
        // of five the order is 4, 0, 1, 2, 3. An index outside the list starts at row 0. An empty
        // list skips the loop, and with it the division by Count.
        Integer start = index < 0 || index >= Count() ? -1 : index;
        for (Integer n = 1; n <= Count(); ++n) {
            Integer i = (start + n) % Count();
            const String& item = FList[i].Text;
            bool match = message.Msg == LB_FINDSTRINGEXACT
                             ? AnsiSameText(item, text)
                             : AnsiSameText(Copy(item, 1, text.Length()), text);
            if (match) { result = i; break; }
        }
        break;
    }
    }
}

void TCustomListBox::CNCommand(TMessage& message)
{
    switch (HiWord(message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    }
}

void TCustomListBox::WMSetRedraw(TMessage& message)
{
    FRedraw = message.WParam != 0;
    if (FRedraw) Invalidate();
}

// Asks for the arrow keys and characters, which a dialog would otherwise use for moving between
// controls, so that they reach KeyDown.
void TCustomListBox::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListBox::CMFontChanged(TMessage& message)
{
    // The ancestor handles the new font first; the standard row height is then taken from it when
    // the scroll ranges are refitted.
    InheritedMessage(StaticClass(), message);
    Changed();
}

// Expects Paint to have set the font and brush for the row's state. A handler in a style other
// than standard takes over the whole row, background and focus rectangle included.
void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State)
{
    if (OnDrawItem && FStyle != lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas& canvas = Canvas();
    canvas.FillRect(Rect);
    if (Index < Count()) canvas.TextOut(Rect.Left + 2, Rect.Top, FList[Index].Text);
    if (State.Contains(odFocused)) canvas.DrawFocusRect(Rect);
}

void TCustomListBox::Paint()
{
    TCanvas& canvas = Canvas();
    TRect list = ListRect();
    Integer top = list.Top;
    for (Integer i = FTopIndex; i < Count() && top < list.Bottom; ++i) {
        TRect rect = ItemRect(i);
        TOwnerDrawState state;
        if (FList[i].Selected) state.Include(odSelected);
        if (i == FCaret && Focused()) state.Include(odFocused);
        if (!Enabled()) {
            state.Include(odDisabled);
            state.Include(odGrayed);
        }
        // Set afresh for each row, because the highlight colours of the row before, or changes
        // made by a handler, would otherwise carry over.
        canvas.Font().Assign(Font());
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        if (state.Contains(odSelected)) {
            canvas.Brush().SetColor(clHighlight);
            canvas.Font().SetColor(clHighlightText);
        }
        // Comes after the highlight so that grey text wins on a selected row of a disabled list.
        if (!Enabled()) canvas.Font().SetColor(clGrayText);
        DrawItem(i, rect, state);
        top = rect.Bottom;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetBitmap(Brush().Bitmap());   // a wallpaper shows below the rows too
    // Fills what the rows left free; in an empty list top is still the list's top, so the whole
    // area is filled.
    if (top < list.Bottom) canvas.FillRect(TRect{list.Left, top, list.Right, list.Bottom});
    // Takes the bitmap off again so that the rows of the next painting start with a plain colour
    // brush.
    canvas.Brush().SetBitmap(nullptr);
}

// Selects a row as the user would and reports it. In a single-selection list the report goes out
// just when the row differs from the current one.
void TCustomListBox::SelectRow(Integer index, TShiftState shift, bool byMouse)
{
    if (index < 0 || index >= Count()) return;
    if (!FMultiSelect) {
        bool changed = ItemIndex() != index;
        Perform(LB_SETCURSEL, index, 0);
        if (changed) NotifySelChange();
        return;
    }
    // Shift selects from the anchor to the row and leaves the anchor in place, so a later Shift
    // selection spans from the same row: with anchor 2, row 5 gives 2 to 5 and then row 1 gives 1
    // to 2. Ctrl held as well keeps the rows selected before.
    if (FExtendedSelect && shift.Contains(ssShift) && FAnchor >= 0) {
        if (!shift.Contains(ssCtrl))
            for (TRow& r : FList) r.Selected = false;
        for (Integer i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i) FList[i].Selected = true;
    } else if (!FExtendedSelect || shift.Contains(ssCtrl)) {
        // In extended mode Ctrl with a movement key moves the caret and anchor without changing
        // the selection, whereas Ctrl with the mouse toggles the row.
        if (byMouse || !FExtendedSelect) FList[index].Selected = !FList[index].Selected;
        FAnchor = index;
    } else {
        for (TRow& r : FList) r.Selected = false;
        FList[index].Selected = true;
        FAnchor = index;
    }
    FCaret = index;
    MakeVisible(index);
    Changed();
    NotifySelChange();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        Integer index = ItemAtPos(TPoint{X, Y}, true);
        // The second press of a double click reports LBN_DBLCLK and does not select again, so it
        // cannot undo a toggle made by the first.
        if (Shift.Contains(ssDouble)) {
            if (index >= 0) Perform(CN_COMMAND, MakeWParam(0, LBN_DBLCLK), 0);
        } else if (index >= 0) {
            SelectRow(index, Shift, true);
            // Dragging moves the selection in single-selection lists; with multiple selection it
            // would toggle or reselect rows at each move.
            FTracking = !FMultiSelect;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (FTracking) {
        Integer index = ItemAtPos(TPoint{X, Y}, true);
        // Outside the rows the index is -1 and the last row reached stays selected. Moves within
        // one row raise no further Click.
        if (index >= 0) SelectRow(index, {}, true);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    FTracking = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift)
{
    // The ancestor goes first and receives Key by reference, so a key it sets to 0 matches no case
    // in MoveByKey and moves nothing.
    TCustomControl::KeyDown(Key, Shift);
    MoveByKey(Key, Shift);
}

void TCustomListBox::MoveByKey(Word Key, TShiftState Shift)
{
    if (Count() == 0) return;
    // Without a caret, paging counts from row 0, and the arrow keys go to row 0 itself.
    Integer from = std::max(FCaret, 0);
    Integer to = -1;
    switch (Key) {
    // A list of one column moves with Left and Right as with Up and Down.
    case VK_UP:
    case VK_LEFT: to = FCaret < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = FCaret < 0 ? 0 : from + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    case VK_PRIOR: to = from - PageRows(std::max(0, from - PageRows(from))) ; break;
    // Goes to the last row that fits with the current one on top: from row 2 with six rows to a
    // page, to row 7. If one row fills the page, it goes to the next.
    case VK_NEXT: to = from + PageRows(from) - 1 > from ? from + PageRows(from) - 1 : from + 1; break;
    case VK_SPACE:
        // Ctrl is passed with the mouse flag so that the caret's row is toggled and the other rows
        // keep their state in extended mode too.
        if (FMultiSelect && FCaret >= 0) SelectRow(FCaret, TShiftState{ssCtrl}, true);
        return;
    default: return;
    }
    to = std::clamp(to, 0, Count() - 1);
    SelectRow(to, FMultiSelect ? Shift : TShiftState{}, false);
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // Three rows for each wheel step of 120, upwards for a positive delta: 240 gives -6. This
    // moves the view and leaves the selection and caret alone.
    Integer rows = -WheelDelta / 120 * 3;
    SetTopIndex(std::clamp(FTopIndex + rows, 0, LastTopIndex()));
    return true;
}
