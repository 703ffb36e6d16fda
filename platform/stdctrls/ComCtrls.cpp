/*
 * Implements a status bar with panels, a page control with its tab sheets, a progress bar and a
 * track bar, all painted here from their fields, and a date picker that wraps a native window.
 * Setters store a value and ask for a repaint or pass it to the native window. A page control and
 * its sheets point at each other, and InsertPage and RemovePage keep both sides paired. In the
 * page control, user input goes through ChangeActivePage, which fires the events, while
 * SetActivePage switches silently; the track bar's SetPosition fires OnChange for program and user
 * alike.
 */
#include "platform/stdctrls/ComCtrls.h"

#include "platform/stdctrls/StdCtrls.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"

// ---------------------------------------------------------------- TStatusPanel
IMPLEMENT_CLASS(TStatusPanel, TCollectionItem, NewCollectionItem<TStatusPanel>)

void TStatusPanel::SetText(const String& value)
{
    if (FText == value) return;
    FText = value;
    Changed(false);
}

void TStatusPanel::SetWidth(Integer value)
{
    // Bounded before the comparison, so that the value compared is the one that would be stored.
    value = BoundedLength(value);
    if (FWidth == value) return;
    FWidth = value;
    // A new width moves the panels to the right of this one, so the change is reported for all
    // items; the other setters report this item alone.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel value)
{
    if (FBevel == value) return;
    FBevel = value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    Changed(false);
}

// Copies the fields directly instead of through the setters, so the whole copy causes one change
// notice. A source of another class is left to the base class.
void TStatusPanel::Assign(TPersistent* Source)
{
    if (auto* panel = dynamic_cast<TStatusPanel*>(Source)) {
        FText = panel->FText;
        FWidth = panel->FWidth;
        FAlignment = panel->FAlignment;
        FBevel = panel->FBevel;
        FStyle = panel->FStyle;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

String TStatusPanel::GetDisplayName() { return FText.IsEmpty() ? TCollectionItem::GetDisplayName() : FText; }

// ---------------------------------------------------------------- TStatusPanels
IMPLEMENT_CLASS(TStatusPanels, TCollection, nullptr)

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TCollection(TStatusPanel::StaticClass()), FStatusBar(StatusBar)
{
    SetPropName("Panels");
}

TPersistent* TStatusPanels::GetOwner() { return FStatusBar; }

// The item is ignored: whatever changed, the whole bar is repainted.
void TStatusPanels::Update(TCollectionItem*) { FStatusBar->Invalidate(); }

// ---------------------------------------------------------------- TStatusBar
IMPLEMENT_CLASS(TStatusBar, TCustomControl, NewComponent<TStatusBar>)

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(new TStatusPanels(this))
{
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FParentColor = false;
    FColor = clBtnFace;
    FHeight = 19;
    SetAlign(alBottom);
}

// The bar owns the collection, which points back at it, so the collection is deleted while the
// bar's base parts still exist.
TStatusBar::~TStatusBar() { delete FPanels; }

void TStatusBar::SetSimplePanel(bool value)
{
    if (FSimplePanel == value) return;
    FSimplePanel = value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const String& value)
{
    if (FSimpleText == value) return;
    FSimpleText = value;
    // The simple text shows only in simple mode; SetSimplePanel repaints when that mode is
    // switched on later.
    if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool value)
{
    if (FSizeGrip == value) return;
    FSizeGrip = value;
    Invalidate();
}

// Panels start 2 pixels below the top; each is Width wide with 2 pixels between them.
TRect TStatusBar::PanelRect(Integer index) const
{
    // With widths 50 and 80 the first panel spans 0 to 50 and the second starts at 52. The last
    // panel stretches to the right edge if its own width ends before it. In simple mode index is
    // ignored; otherwise it must name an existing panel.
    TRect client = ClientRect();
    if (FSimplePanel) return TRect{0, 2, client.Right, client.Bottom};
    // Summed in 64 bits and stopped once past the coordinate limit, so many wide panels cannot
    // overflow the left edge.
    Int64 widths = 0;
    for (Integer i = 0; i < index && widths < MaxControlCoordinate; ++i) widths += FPanels->Items(i)->Width() + 2;
    const Integer left = BoundedLength(widths);
    bool last = index == FPanels->Count() - 1;
    Integer right = last ? std::max(left + FPanels->Items(index)->Width(), client.Right)
                         : left + FPanels->Items(index)->Width();
    return TRect{left, 2, right, client.Bottom};
}

void TStatusBar::DrawPanelText(const String& text, TRect rect, TAlignment alignment)
{
    // Indexed by TAlignment, so the order must follow that enumeration: left, right, centre.
    static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TCanvas& canvas = Canvas();
    rect = TRect{rect.Left + 2, rect.Top + 1, rect.Right - 2, rect.Bottom - 1};
    // A clear brush keeps the text from painting its own background over the panel.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawText(canvas.Handle(), text, text.Length(), &rect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignments[alignment]);
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) { OnDrawPanel(this, Panel, Rect); }

void TStatusBar::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    auto frame = [&](TRect r, TStatusPanelBevel bevel) {
        if (bevel != pbNone) DrawEdge(canvas.Handle(), &r, bevel == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    };
    if (FSimplePanel) {
        TRect r = PanelRect(0);
        frame(r, pbLowered);
        DrawPanelText(FSimpleText, r, taLeftJustify);
    } else {
        for (Integer i = 0; i < FPanels->Count(); ++i) {
            TStatusPanel* panel = FPanels->Items(i);
            TRect r = PanelRect(i);
            frame(r, panel->Bevel());
            // DrawPanelText leaves the brush clear, so it is made solid again for each panel;
            // otherwise an owner-drawn panel after a text panel would start with a clear brush.
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            if (panel->Style() == psOwnerDraw)
                DrawPanel(panel, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
            else
                DrawPanelText(panel->Text(), r, panel->Alignment());
        }
    }
    // Drawn last, because the grip lies over the bottom right corner that the last panel also
    // covers.
    if (FSizeGrip) {
        TRect grip{Width() - ScrollBarSize, Height() - ScrollBarSize, Width(), Height()};
        DrawFrameControl(canvas.Handle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

// ---------------------------------------------------------------- TTabSheet
TClass TTabSheet::StaticClass()
{
    // The caption is drawn by the page control and not by the sheet, so a text change is caught
    // here to have the tabs repainted.
    static const TMetaClass meta("TTabSheet", TCustomControl::StaticClass(), NewComponent<TTabSheet>,
                                 [](TMetaClass& m) { m.OnMessage(CM_TEXTCHANGED, &TTabSheet::CMTextChanged); });
    return &meta;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csAcceptsControls, csSetCaption, csParentBackground, csOpaque};
    FParentColor = false;
    FColor = clBtnFace;
    // A sheet starts hidden; SetActivePage shows it when its turn comes.
    FVisible = false;
    SetAlign(alClient);
}

TTabSheet::~TTabSheet()
{
    // FPageControl is null here if the page control was destroyed first, since its destructor
    // clears the link.
    if (FPageControl) FPageControl->RemovePage(this);
}

// The sheet leaves its old page control first, then changes parent, and joins the new one last,
// because InsertPage may activate it at once and needs the parent in place. A null parent or one
// that is not a page control just takes it off the list; the same page control again changes
// nothing in the list.
void TTabSheet::SetParent(TWinControl* AParent)
{
    auto* pages = dynamic_cast<TPageControl*>(AParent);
    if (FPageControl && FPageControl != pages) FPageControl->RemovePage(this);
    TCustomControl::SetParent(AParent);
    if (pages && FPageControl != pages) pages->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) { SetParent(value); }

Integer TTabSheet::PageIndex() const
{
    // A sheet without a page control has index -1. With one it is in FPages, so the search finds
    // it.
    if (!FPageControl) return -1;
    auto& pages = FPageControl->FPages;
    return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool value)
{
    if (FTabVisible == value) return;
    FTabVisible = value;
    if (!FPageControl) return;
    // FTabVisible is already false at this point, so the search cannot return this page; with no
    // other visible tab it gives null and no page is active. Making a tab visible again does not
    // activate it.
    if (!value && FPageControl->ActivePage() == this) FPageControl->SetActivePage(FPageControl->FindNextPage(this, true));
    FPageControl->Invalidate();
}

void TTabSheet::Paint()
{
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

void TTabSheet::CMTextChanged(TMessage&)
{
    if (FPageControl) FPageControl->Invalidate();
}

// ---------------------------------------------------------------- TPageControl
IMPLEMENT_CLASS(TPageControl, TCustomControl, NewComponent<TPageControl>)

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csDoubleClicks, csOpaque};
    FTabStop = true;
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 289;
    FHeight = 193;
}

TPageControl::~TPageControl()
{
    // Sheets may outlive the control, and with the link cleared their destructors do not call back
    // into it.
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    page->FPageControl = this;
    // The first page with a visible tab becomes active. The link above must be set first, since
    // SetActivePage ignores a page of another control.
    if (!FActivePage && page->TabVisible()) SetActivePage(page);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // The successor is looked up before the erase, while the page still has a place to search
    // from. With A, B and C, removing an active B activates C, and removing an active C wraps
    // round to A.
    TTabSheet* next = FActivePage == page ? FindNextPage(page, true) : FActivePage;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    page->FPageControl = nullptr;
    // The search comes back to the page itself when it has the only visible tab; then nothing is
    // left to activate.
    if (next == page) next = nullptr;
    if (FActivePage == page) {
        // Cleared before SetActivePage, which would otherwise call SetVisible on the sheet being
        // removed, possibly from that sheet's destructor.
        FActivePage = nullptr;
        SetActivePage(next);
    }
    Invalidate();
}

Integer TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(Integer value)
{
    // An index out of range means no active page, not an error.
    SetActivePage(value >= 0 && value < PageCount() ? FPages[value] : nullptr);
}

// Null is allowed and leaves no page showing. OnChanging and OnChange are not fired here;
// ChangeActivePage adds them for changes made by the user.
void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->FPageControl != this) return;
    if (page == FActivePage) return;
    if (page) {
        // The new page is brought up before the old one is hidden, so the page area is not left
        // empty in between.
        page->BringToFront();
        page->SetVisible(true);
    }
    if (FActivePage) FActivePage->SetVisible(false);
    FActivePage = page;
    Invalidate();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward) const
{
    Integer n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    // For a page not in the list, or null, the start is chosen so that the first step lands on the
    // first page going forward and on the last going back.
    Integer start = it == FPages.end() ? (GoForward ? n - 1 : 0) : static_cast<Integer>(it - FPages.begin());
    for (Integer step = 1; step <= n; ++step) {
        // The second modulo brings a negative index back into range: with three pages, one step
        // back from 0 gives -1, then 2. Step n reaches CurPage again, so it is returned when no
        // other tab is visible.
        Integer i = ((start + (GoForward ? step : -step)) % n + n) % n;
        if (FPages[i]->TabVisible()) return FPages[i];
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    TTabSheet* next = FindNextPage(FActivePage, GoForward);
    if (next && next != FActivePage) ChangeActivePage(next);
}

bool TPageControl::CanChange()
{
    bool allow = true;
    // A handler refuses the change by setting allow to false.
    OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() { OnChange(this); }

void TPageControl::ChangeActivePage(TTabSheet* page)
{
    // The handler is asked only about a real change, and Change follows the switch, so OnChange
    // sees the new active page.
    if (page == FActivePage || !CanChange()) return;
    SetActivePage(page);
    Change();
}

Integer TPageControl::TabHeight() const { return FontTextHeight(Font()) + 6; }

TRect TPageControl::TabRect(Integer index) const
{
    // A hidden or missing tab gives an empty rectangle, and hidden tabs take no room. Each tab is
    // its caption plus 12 pixels wide, starting at 2: captions of 30 and 40 pixels give tabs from
    // 2 to 44 and from 44 to 96.
    if (index < 0 || index >= PageCount() || !FPages[index]->TabVisible()) return TRect{};
    Integer left = 2;
    for (Integer i = 0; i < index; ++i)
        if (FPages[i]->TabVisible()) left += FontTextWidth(Font(), FPages[i]->Caption()) + 12;
    return TRect{left, 2, left + FontTextWidth(Font(), FPages[index]->Caption()) + 12, 2 + TabHeight()};
}

Integer TPageControl::IndexOfTabAt(Integer X, Integer Y) const
{
    for (Integer i = 0; i < PageCount(); ++i)
        if (TabRect(i).Contains(TPoint{X, Y})) return i;
    return -1;
}

TRect TPageControl::DisplayRect() const
{
    TRect r = ClientRect();
    // The area for the sheets, which AdjustClientRect hands to alignment. A text height of 13
    // makes the tabs 19 high, so the area starts 23 pixels down, with 4 pixels free at the other
    // sides.
    return TRect{r.Left + 4, r.Top + 2 + TabHeight() + 2, r.Right - 4, r.Bottom - 4};
}

void TPageControl::AdjustClientRect(TRect& Rect) { Rect = DisplayRect(); }

void TPageControl::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    TRect body = ClientRect();
    body.Top = 2 + TabHeight();
    DrawEdge(canvas.Handle(), &body, EDGE_RAISED, BF_RECT | BF_SOFT);
    canvas.Font().Assign(Font());
    for (Integer i = 0; i < PageCount(); ++i) {
        TRect tab = TabRect(i);
        // Zero width marks a hidden tab.
        if (tab.Width() == 0) continue;
        bool active = FPages[i] == FActivePage;
        // The active tab grows by 2 pixels to the sides and the top, and by 1 downwards to cover
        // the body's upper edge, so that tab and page look joined.
        if (active) tab = TRect{tab.Left - 2, tab.Top - 2, tab.Right + 2, tab.Bottom + 1};
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.FillRect(tab);
        TRect edge = tab;
        DrawEdge(canvas.Handle(), &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        String text = FPages[i]->Caption();
        TRect textRect = tab;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        DrawText(canvas.Handle(), text, text.Length(), &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (active && Focused()) {
            TRect focus{tab.Left + 3, tab.Top + 3, tab.Right - 3, tab.Bottom - 2};
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.DrawFocusRect(focus);
        }
    }
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        Integer index = IndexOfTabAt(X, Y);
        if (index >= 0) {
            // The focus moves even if OnChanging then refuses the page. The base class is called
            // last, so its mouse handling finds the new page active.
            if (CanFocus() && !Focused()) SetFocus();
            ChangeActivePage(FPages[index]);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift)
{
    // The base class goes first, so a key it changes is judged by its new value.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_TAB && Shift.Contains(ssCtrl)) SelectNextPage(!Shift.Contains(ssShift));
    else if (Key == VK_RIGHT) SelectNextPage(true);
    else if (Key == VK_LEFT) SelectNextPage(false);
}

// ---------------------------------------------------------------- TProgressBar
IMPLEMENT_CLASS(TProgressBar, TCustomControl, NewComponent<TProgressBar>)

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque};
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 150;
    FHeight = 16;
}

void TProgressBar::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The window's own edge style supplies the frame, so Paint fills only what lies inside it.
    Params.ExStyle |= WS_EX_STATICEDGE;
}

// The one rule of the range: the position lies from Min to Max, and at Min where Max is below it.
Integer TProgressBar::InRange(Integer value) const { return std::clamp(value, FMin, std::max(FMin, FMax)); }

void TProgressBar::SetMin(Integer value)
{
    if (FMin == value) return;
    FMin = value;
    // The position is moved into the new range: at 5, a Min of 10 with Max 100 makes it 10.
    // Restoring Min later does not bring the 5 back.
    FPosition = InRange(FPosition);
    Invalidate();
}

void TProgressBar::SetMax(Integer value)
{
    if (FMax == value) return;
    FMax = value;
    FPosition = InRange(FPosition);
    Invalidate();
}

void TProgressBar::SetPosition(Integer value)
{
    // Limited before the comparison, so repeated values beyond the end cause no repaint.
    value = InRange(value);
    if (FPosition == value) return;
    FPosition = value;
    Invalidate();
}

void TProgressBar::SetSmooth(bool value)
{
    if (FSmooth == value) return;
    FSmooth = value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (FOrientation == value) return;
    FOrientation = value;
    Invalidate();
}

// The filled part grows from the left (from the bottom when vertical), in blocks two thirds of
// the bar's thickness wide with a 2-pixel gap, or as one bar when Smooth.
void TProgressBar::Paint()
{
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    canvas.FillRectColor(client, Color());
    bool vertical = FOrientation == pbVertical;
    Integer length = vertical ? client.Height() - 2 : client.Width() - 2;
    Integer thickness = vertical ? client.Width() - 2 : client.Height() - 2;
    // Taken in 64 bits, since Max minus Min can exceed an Integer, and at least 1, so the division
    // below cannot be by zero.
    const Int64 range = std::max<Int64>(1, Int64(FMax) - FMin);
    // With a length of 150, a range of 0 to 100 and position 50, 75 pixels are filled. A bar too
    // small for its one-pixel margins has a negative length, which is filled as 0.
    const Integer filled = static_cast<Integer>(std::clamp<Int64>(length * (Int64(FPosition) - FMin) / range, 0, std::max(length, 0)));
    auto fill = [&](Integer from, Integer to) {
        // Vertical offsets count up from the bottom edge, so both orientations share the same from
        // and to.
        TRect r = vertical ? TRect{1, client.Bottom - 1 - to, 1 + thickness, client.Bottom - 1 - from}
                           : TRect{1 + from, 1, 1 + to, 1 + thickness};
        canvas.FillRectColor(r, clHighlight);
    };
    if (FSmooth) {
        fill(0, filled);
        return;
    }
    // A thickness of 14 gives blocks of 9 that start every 11 pixels. A block that starts below
    // filled is drawn whole, so at 70 filled pixels the block from 66 runs to 75; only the bar's
    // end cuts one short.
    Integer block = std::max(2, thickness * 2 / 3);
    for (Integer at = 0; at < filled; at += block + 2) fill(at, std::min(at + block, length));
}

// ---------------------------------------------------------------- TTrackBar
namespace {
// ThumbLength runs along the track and ThumbThickness across it; ChannelMargin is the space left
// at both ends.
constexpr Integer ThumbLength = 11, ThumbThickness = 21, ChannelMargin = 8;
}

TClass TTrackBar::StaticClass()
{
    static const TMetaClass meta("TTrackBar", TCustomControl::StaticClass(), NewComponent<TTrackBar>,
                                 [](TMetaClass& m) { m.OnMessage(WM_GETDLGCODE, &TTrackBar::WMGetDlgCode); });
    return &meta;
}

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque};
    FTabStop = true;
    FParentColor = false;
    FColor = clBtnFace;
    FWidth = 150;
    FHeight = 45;
}

void TTrackBar::SetMin(Integer value)
{
    // Min pushes Max up with it, and SetMax pulls Min down, so the limits never cross here;
    // std::clamp in SetPosition needs that order. With 0 to 10, a Min of 20 makes Max and the
    // position 20 as well, and OnChange fires because the position moved.
    FMin = value;
    FMax = std::max(FMax, value);
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetMax(Integer value)
{
    FMax = value;
    FMin = std::min(FMin, value);
    SetPosition(FPosition);
    Invalidate();
}

void TTrackBar::SetPosition(Integer value)
{
    value = std::clamp(value, FMin, FMax);
    if (FPosition == value) return;
    FPosition = value;
    // The value is stored before OnChange, so a handler reads the new position. Setting the same
    // position again fires nothing, which also ends a handler that sets it back to the current
    // value.
    Invalidate();
    OnChange(this);
}

// Added in 64 bits, so a step near the Integer limits stops at Min or Max instead of wrapping.
void TTrackBar::Step(Int64 delta) { SetPosition(static_cast<Integer>(std::clamp<Int64>(FPosition + delta, FMin, FMax))); }

void TTrackBar::SetFrequency(Integer value)
{
    if (FFrequency == value) return;
    FFrequency = value;
    Invalidate();
}

// Turning the bar swaps its sides, so 150 by 45 becomes 45 by 150.
void TTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (FOrientation == value) return;
    FOrientation = value;
    // A description gives the size for the orientation it gives.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

Integer TTrackBar::ChannelLength() const
{
    // The distance the thumb's leading edge can travel: 150 - 16 - 11 = 123 for a width of 150. It
    // goes negative in a very small control, which PositionAt and Paint allow for.
    return (FOrientation == trHorizontal ? Width() : Height()) - 2 * ChannelMargin - ThumbLength;
}

Int64 TTrackBar::Range() const { return std::max<Int64>(1, Int64(FMax) - FMin); }

TRect TTrackBar::ThumbRect() const
{
    // With a range of 0 to 10, position 5 and a travel of 123, the thumb starts at 8 + 61 = 69.
    Integer at = ChannelMargin + static_cast<Integer>(ChannelLength() * (Int64(FPosition) - FMin) / Range());
    return FOrientation == trHorizontal ? TRect{at, 4, at + ThumbLength, 4 + ThumbThickness}
                                        : TRect{4, at, 4 + ThumbThickness, at + ThumbLength};
}

Integer TTrackBar::PositionAt(Integer along) const
{
    Integer length = std::max(1, ChannelLength());
    // The reverse of ThumbRect, measured from the thumb's middle: 74 gives an offset of 61, and 61
    // * 10 / 123 rounds to position 5.
    Integer offset = along - ChannelMargin - ThumbLength / 2;
    Int64 scaled = offset * (Int64(FMax) - FMin);
    // Half the length is added with the sign of scaled, so the division rounds to the nearest
    // position on both sides of zero; the clamp then handles points beyond the ends.
    return static_cast<Integer>(std::clamp<Int64>(FMin + (scaled + (scaled >= 0 ? length / 2 : -length / 2)) / length, FMin, FMax));
}

void TTrackBar::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.FillRectColor(ClientRect(), Color());
    bool horizontal = FOrientation == trHorizontal;
    // The thumb's middle at Min, so that the ticks line up with the middle of the thumb.
    Integer start = ChannelMargin + ThumbLength / 2, length = ChannelLength();
    TRect channel = horizontal ? TRect{ChannelMargin, 12, ChannelMargin + length + ThumbLength, 16}
                               : TRect{12, ChannelMargin, 16, ChannelMargin + length + ThumbLength};
    DrawEdge(canvas.Handle(), &channel, EDGE_SUNKEN, BF_RECT);
    canvas.Pen().SetColor(clWindowText);
    // A tick every Frequency positions from Min, at most one on each pixel of the channel: ticks
    // nearer than a pixel fall on the pixels of the ones before them.  Only the pixels of the
    // painted area get theirs, from the first tick on or after its first pixel.
    const Int64 span = Int64(FMax) - FMin, range = Range(), pixels = std::abs(Int64(length));
    const TRect clip = canvas.ClipRect();
    const Int64 low = horizontal ? clip.Left : clip.Top, high = (horizontal ? clip.Right : clip.Bottom) - 1;
    // Pixel offsets from start of the first and last painted pixels, counted in the direction the
    // ticks run, which is reversed for a negative length. A first of pixels + 1 means that no tick
    // falls in the painted area.
    const Int64 first = std::clamp<Int64>(length < 0 ? start - high : low - start, 0, pixels + 1);
    const Int64 last = std::min<Int64>(pixels, length < 0 ? start - low : high - start);
    // The lowest offset from Min that lands on or after pixel first, rounded up: with 123 pixels,
    // a range of 10 and first at 60 it is 5, which falls on pixel 61. The next line raises it to a
    // multiple of Frequency, so 5 becomes 6 for a Frequency of 2.
    Int64 v = pixels > 0 ? (first * range + pixels - 1) / pixels : 0;
    if (FFrequency > 0) v = (v + FFrequency - 1) / FFrequency * FFrequency;
    while (FFrequency > 0 && v <= span) {
        const Int64 along = pixels * v / range;
        if (along < first || along > last) break;
        const Integer at = start + static_cast<Integer>(length < 0 ? -along : along);
        if (horizontal) {
            canvas.MoveTo(at, 4 + ThumbThickness + 2);
            canvas.LineTo(at, 4 + ThumbThickness + 5);
        } else {
            canvas.MoveTo(4 + ThumbThickness + 2, at);
            canvas.LineTo(4 + ThumbThickness + 5, at);
        }
        // All ticks share one spot here, and the division below would be by zero.
        if (pixels == 0) break;
        const Int64 nextPixel = ((along + 1) * range + pixels - 1) / pixels;   // the first position on the next pixel
        // Takes the next tick or, if that is still on this pixel, the first one on the next pixel.
        // With a range of 1000000 on 100 pixels and a Frequency of 1, v goes from 0 straight to
        // 10000, so the loop is bounded by the pixels and not by the range.
        v = std::max(v + FFrequency, (nextPixel + FFrequency - 1) / FFrequency * FFrequency);
    }
    TRect thumb = ThumbRect();
    DrawEdge(canvas.Handle(), &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    if (Focused()) {
        TRect focus = ClientRect();
        canvas.DrawFocusRect(focus);
    }
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) SetFocus();
    TRect thumb = ThumbRect();
    if (thumb.Contains(TPoint{X, Y})) {
        // A press on the thumb starts a drag; a press beside it moves one page towards the
        // pointer.
        FDragging = true;
        return;
    }
    Integer along = FOrientation == trHorizontal ? X : Y;
    Integer thumbStart = FOrientation == trHorizontal ? thumb.Left : thumb.Top;
    // Widened before the minus sign, because the lowest Integer has no positive counterpart.
    Step(along < thumbStart ? -Int64(FPageSize) : FPageSize);
}

void TTrackBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // The thumb's middle follows the pointer, wherever on the thumb it was gripped.
    if (FDragging) SetPosition(PositionAt(FOrientation == trHorizontal ? X : Y));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The release of any button ends the drag.
    FDragging = false;
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT: case VK_UP: Step(-Int64(FLineSize)); break;
    case VK_RIGHT: case VK_DOWN: Step(FLineSize); break;
    case VK_PRIOR: Step(-Int64(FPageSize)); break;
    case VK_NEXT: Step(FPageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: break;
    }
}

// Asks for the arrow keys, which dialog navigation would otherwise use to move the focus, so that
// KeyDown gets them.
void TTrackBar::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

// ---------------------------------------------------------------- TDateTimePicker
TClass TDateTimePicker::StaticClass()
{
    static const TMetaClass meta("TDateTimePicker", TWinControl::StaticClass(), NewComponent<TDateTimePicker>,
                                 [](TMetaClass& m) { m.OnMessage(CN_NOTIFY, &TDateTimePicker::CNNotify); });
    return &meta;
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner)
{
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    FWidth = 186;
    FHeight = 21;
    FDateTime = Now();
}

void TDateTimePicker::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.Kind = TWindowKind::wkDatePicker;
}

void TDateTimePicker::InitializeWindow()
{
    TWinControl::InitializeWindow();
    // A date set before the window existed is stored but not yet shown, so it is passed on now.
    ShowDate();
}

void TDateTimePicker::ShowDate()
{
    if (FHandle)
        WindowSystem().SetPickerDate(FHandle, std::trunc(FDateTime),
                                     FDateFormat == dfLong ? FormatSettings.LongDateFormat : FormatSettings.ShortDateFormat);
}

void TDateTimePicker::SetDateTime(TDateTime value)
{
    FDateTime = value;
    ShowDate();
}

// Truncation towards zero is right before the epoch too: -1.25 is day -1 at 6:00, where rounding
// down would give -2.
TDateTime TDateTimePicker::Date() const { return std::trunc(FDateTime); }

// The day's whole part with the time of DateTime (a fraction's magnitude is the time on either
// side of the epoch).  A day so far from the epoch that its number cannot hold the time keeps
// the day alone, rather than a time that would round it to the next day.
TDateTime TDateTimePicker::WithTime(TDateTime day) const
{
    const TDateTime time = std::fabs(FDateTime - std::trunc(FDateTime));
    day = std::trunc(day);
    // The time is added away from zero: at 18:00, day 45100 becomes 45100.75 and day -3 becomes
    // -3.75, which still truncates to -3.
    const TDateTime withTime = day < 0 ? day - time : day + time;
    return std::trunc(withTime) == day ? withTime : day;
}

void TDateTimePicker::SetDate(TDateTime value) { SetDateTime(WithTime(value)); }

void TDateTimePicker::SetDateFormat(TDTDateFormat value)
{
    FDateFormat = value;
    ShowDate();
}

void TDateTimePicker::Change() { OnChange(this); }

void TDateTimePicker::CNNotify(TMessage& message)
{
    const auto* header = reinterpret_cast<const TNMHdr*>(message.LParam);
    // Other notifications, and those that arrive without a window, are ignored.
    if (!header || header->code != DTN_DATETIMECHANGE || !FHandle) return;
    // The picker supplies the day and the old value keeps its time. FDateTime is set directly,
    // because SetDateTime would write the date back into the picker that has just reported it.
    FDateTime = WithTime(WindowSystem().PickerDate(FHandle));
    Change();
}
