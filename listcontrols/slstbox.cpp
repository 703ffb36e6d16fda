// The section model (sections, their sub-item lists, tab stops, URL settings) and the list box's
// rows: the conversions between rows and (section, sub-item), row heights, the selection-change
// event, the update bracket and the lifecycle.
#include "listcontrols/slstbox.h"

#include <cmath>

#include "listcontrols/GxStyleIF.h"
#include "platform/forms/Forms.h"
#include "platform/services/SysInfo.h"

namespace {

// A sub-item's object slot holds a packed number, not an object: the low 16 bits are the image
// index plus one, and the bits above them the check state. A checked sub-item with image 4 is
// 0x10005, and a null slot means unchecked and without an image.
constexpr std::intptr_t CheckedBit = 0x10000;
// Reading takes any of these four bits as checked; writing sets only CheckedBit.
constexpr std::intptr_t CheckMask = 0xF0000;

std::intptr_t ObjectValue(const TStrings& list, Integer i) { return reinterpret_cast<std::intptr_t>(list.GetObject(i)); }
TObject* AsObject(std::intptr_t value) { return reinterpret_cast<TObject*>(value); }

// Pos counts from 1, so the mark has to be the very first thing in the text; a leading blank makes
// it plain text.
bool IsRichText(const String& text) { return Pos("{\\", text) == 1; }

}  // namespace

// ---------------------------------------------------------------- TSectionListStrings
bool TSectionListStrings::SectionExpanded() const { return FListSection && FListSection->State() == lssExpanded; }

Integer TSectionListStrings::Add(const String& S) { return AddObject(S, nullptr); }

// The row goes in before the string is stored, because AddSubItemRow takes the current Count() as
// the place of the new row. After the insertion that count would be one too high. It also means
// that the change event finds rows and strings already equal.
Integer TSectionListStrings::AddObject(const String& S, TObject* AObject)
{
    if (SectionExpanded()) FListSection->ListBox()->Sections().AddSubItemRow(FListSection, S);
    Integer index = Count();
    TStringList::InsertObject(index, S, AObject);
    return index;
}

void TSectionListStrings::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TSectionListStrings::InsertObject(Integer Index, const String& S, TObject* AObject)
{
    // An index equal to Count() appends. The check comes before the row is touched, so a bad index
    // leaves rows and strings in step.
    if (Index < 0 || Index > Count()) RaiseIndexError(Index);
    if (SectionExpanded()) FListSection->ListBox()->Sections().InsertSubItemRow(FListSection, Index, S);
    TStringList::InsertObject(Index, S, AObject);
}

void TSectionListStrings::Delete(Integer Index)
{
    if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
    // The row is looked up while the string still counts, since GetListIndex relies on rows and
    // sub-items agreeing.
    if (SectionExpanded()) FListSection->ListBox()->Sections().DeleteSubItemRow(FListSection, Index);
    TStringList::Delete(Index);
}

void TSectionListStrings::Clear()
{
    // ClearSubItemRows deletes as many rows as there are sub-items, so it has to run before the
    // strings are dropped.
    if (SectionExpanded() && Count() > 0) FListSection->ListBox()->Sections().ClearSubItemRows(FListSection);
    TStringList::Clear();
}

// ---------------------------------------------------------------- TListSection
IMPLEMENT_CLASS(TListSection, TCollectionItem, NewCollectionItem<TListSection>)

TListSection::TListSection(TCollection* ACollection) : TCollectionItem(ACollection)
{
    // Through this pointer the string list finds its section, and so the rows it has to keep in
    // step.
    FSubItems.FListSection = this;
    FSubItems.OnChange = [this](TStrings&) { SubItemsChanged(); };
    FFont.OnChange = [this] { RepaintList(); };
    // Being created in the collection is enough to get a row: InsertSection appends it at the end
    // of the list, and TListSectionCollection::Insert moves it when the section belongs elsewhere.
    // Colour and sub-item height start from the box's current values.
    if (auto* sections = dynamic_cast<TListSectionCollection*>(ACollection)) {
        sections->InsertSection(this);
        FColor = sections->ListBox()->Color();
        FItemHeight = sections->ListBox()->SubItemHeight();
    }
}

TListSection::~TListSection()
{
    // With the back pointer and the handlers gone, tearing down the strings and the font no longer
    // reaches the list. The rows are removed in this destructor because once the base destructor
    // runs, a dynamic_cast of the item to TListSection fails, and Notify depends on that cast.
    FSubItems.FListSection = nullptr;
    FSubItems.OnChange = nullptr;
    FFont.OnChange = nullptr;
    // Freed directly: the rows go now, while the section still knows its place.
    if (auto* sections = dynamic_cast<TListSectionCollection*>(Collection())) sections->RemoveSectionRows(this);
}

// Gives null for a section outside a TListSectionCollection.
TSectionListBox* TListSection::ListBox() const
{
    auto* sections = dynamic_cast<TListSectionCollection*>(Collection());
    return sections ? sections->ListBox() : nullptr;
}

void TListSection::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TListSection*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(source->FCaption);
    // Contracted, the section has no sub-item rows that would have to follow the replacement of
    // its strings.
    SetState(lssContracted);
    FSubItems.Assign(source->FSubItems);
    SetAlignment(source->FAlignment);
    SetColor(source->FColor);
    SetControlType(source->FControlType);
    SetEndEllipsis(source->FEndEllipsis);
    SetFixed(source->FFixed);
    SetRadioIndex(source->FRadioIndex);
    SetFontUsage(source->FFontUsage);
    FFont.Assign(source->FFont);
    SetImageIndex(source->FImageIndex);
    SetLines(source->FLines);
    // The state comes last because expanding inserts and measures the rows, and their heights
    // depend on the strings, the font usage and the font set above.
    SetState(source->FState);
}

void TListSection::RepaintList()
{
    if (TSectionListBox* list = ListBox()) list->RepaintUnlessUpdating();
}

void TListSection::SetCaption(const String& value)
{
    FCaption = value;
    // A section without a collection only stores the caption; otherwise its header row is
    // rewritten at once.
    if (auto* sections = dynamic_cast<TListSectionCollection*>(Collection())) sections->UpdateSectionRow(this);
}

void TListSection::SetState(TListSectionState value)
{
    if (FState == value) return;
    auto* sections = dynamic_cast<TListSectionCollection*>(Collection());
    // Without a collection there are no rows, so the state is only recorded.
    if (!sections) {
        FState = value;
        return;
    }
    TSectionListBox* list = sections->ListBox();
    // This bracket encloses the one that the row methods open themselves, so the repaint and the
    // new horizontal extent wait until FState agrees with the rows.
    list->BeginUpdate();
    if (value == lssContracted)
        sections->ContractSectionRows(this);
    else
        sections->ExpandSectionRows(this);
    // Set only after the rows have changed. ExpandSectionRows and ContractSectionRows return at
    // once if the section already has the wanted state, and GetListIndex needs the old state to
    // match the old rows.
    FState = value;
    list->EndUpdate();
}

void TListSection::SetSubItems(const TStrings& value)
{
    TListSectionState state = FState;
    // The strings are exchanged while no rows show them, and the saved state then brings the rows
    // back. For a section that was contracted already, both SetState calls do nothing.
    SetState(lssContracted);
    FSubItems.Assign(value);
    SetState(state);
}

void TListSection::SetItemHeight(Integer value)
{
    FItemHeight = value;
    // A row gets its height when it is inserted, so an expanded section is closed and opened again
    // to have its rows measured with the new value. A contracted one picks the value up at its
    // next expansion.
    if (FState != lssExpanded) return;
    SetState(lssContracted);
    SetState(lssExpanded);
}

void TListSection::SetSortDirection(TSortDirection value)
{
    FSortDirection = value;
    // Sorts once, at the moment the direction is set; AddObject still appends at the end
    // afterwards. With sdNone the present order stays.
    if (value != sdNone && FSubItems.Count() > 0) SortSubItems();
}

void TListSection::Focus()
{
    TSectionListBox* list = ListBox();
    // Asks for the section's header as the top row; the selection is not changed.
    if (list) list->SetTopIndex(list->GetSectionListIndex(Index()));
}

// Rewrites the rows whose text no longer matches their sub-item (an assignment by index, an
// exchange, a sort); heights stay as they were.
void TListSection::SubItemsChanged()
{
    TSectionListBox* list = ListBox();
    // Contracted sections have no rows to rewrite, and inside an update bracket the event is
    // ignored.
    if (!list || list->FUpdateCount > 0 || FState != lssExpanded) return;
    if (list->ComponentState().Contains(csLoading) || list->ComponentState().Contains(csDesigning)) return;
    SyncRows();
}

void TListSection::SyncRows()
{
    TSectionListBox* list = ListBox();
    if (!list || FState != lssExpanded) return;
    // Sub-item i is shown in row + 1 + i: with the header in row 5, sub-item 2 is in row 8. The
    // loop also stops at the last row of the list, and rows whose text already matches are not
    // written.
    Integer row = list->GetSectionListIndex(Index());
    for (Integer i = 0; i < FSubItems.Count() && row + 1 + i < list->RowCount(); ++i)
        if (list->RowText(row + 1 + i) != FSubItems[i]) list->SetRowText(row + 1 + i, FSubItems[i]);
}

bool TListSection::GetSubItemCheckState(Integer i) const
{
    // Reading a sub-item that does not exist gives false, whereas the setter throws.
    if (i < 0 || i >= FSubItems.Count()) return false;
    return (ObjectValue(FSubItems, i) & CheckMask) != 0;
}

void TListSection::SetSubItemCheckState(Integer i, bool Value)
{
    if (i < 0 || i >= FSubItems.Count()) throw ESectionListBoxError("Access of imageindex of non-existing subitem");
    // Keeps the image in the low word and replaces everything above it: 5 becomes 0x10005 when
    // checked, and 0x10005 becomes 5 when unchecked.
    SetSubItemObject(i, (ObjectValue(FSubItems, i) & 0xFFFF) + (Value ? CheckedBit : 0));
}

SmallInt TListSection::GetSubItemImageIdx(Integer i) const
{
    if (i < 0 || i >= FSubItems.Count()) return -1;
    // Undoes the plus one and cuts to 16 bits. A low word of 0 becomes 0xFFFF, which is -1 for no
    // image, also when the check bit is set: 0x10000 - 1 ends in 0xFFFF.
    return static_cast<SmallInt>(static_cast<uint16_t>(ObjectValue(FSubItems, i) - 1));
}

void TListSection::SetSubItemImageIdx(Integer i, SmallInt Value)
{
    if (i < 0 || i >= FSubItems.Count()) throw ESectionListBoxError("Access of imageindex of non-existing subitem");
    // The check bits stay as they are. An index of -1 stores 0, the value of a slot that never had
    // an image.
    SetSubItemObject(i, (ObjectValue(FSubItems, i) & ~std::intptr_t(0xFFFF)) | ((Value + 1) & 0xFFFF));
}

void TListSection::SetSubItemObject(Integer i, std::intptr_t value)
{
    // The handler is set aside so that a changed number does not make SubItemsChanged compare the
    // text of every row in the section. Only the one row is repainted instead.
    auto handler = std::move(FSubItems.OnChange);
    FSubItems.OnChange = nullptr;
    FSubItems.PutObject(i, AsObject(value));
    FSubItems.OnChange = std::move(handler);
    InvalidateSubItemRow(i);
}

void TListSection::InvalidateSubItemRow(Integer i)
{
    TSectionListBox* list = ListBox();
    // Without a window there is no row rectangle to ask for, and a contracted section does not
    // show the sub-item.
    if (!list || FState != lssExpanded || !list->HandleAllocated()) return;
    list->InvalidateRect(list->RowRect(list->GetSectionListIndex(Index()) + 1 + i), false);
}

// ---------------------------------------------------------------- TListSectionCollection
IMPLEMENT_CLASS(TListSectionCollection, TOwnedCollection, nullptr)

TListSectionCollection::TListSectionCollection(TSectionListBox* AOwner)
    : TOwnedCollection(AOwner, TListSection::StaticClass()), FOwner(AOwner)
{
}

TListSection* TListSectionCollection::Add() { return static_cast<TListSection*>(TCollection::Add()); }

TListSection* TListSectionCollection::Insert(Integer index)
{
    // The base call creates the section, and its constructor appends a row at the end of the list.
    auto* section = static_cast<TListSection*>(TCollection::Insert(index));
    // The new section appended its row at the end; that row moves to the section's place.
    FOwner->FExpandContractBusy = true;
    // With three contracted sections and index 1, the constructor has made row 3. A row inserted
    // at 1 gives five rows, and deleting the last, row 4, removes the appended one. GetListIndex
    // gives the right place even though the rows are not yet in order, because it counts only the
    // sections in front.
    FOwner->InsertRow(GetListIndex(section), section->Caption(), true, FOwner->Scaled(FOwner->SectionHeight()));
    FOwner->DeleteRow(FOwner->RowCount() - 1);
    FOwner->FExpandContractBusy = false;
    return section;
}

Integer TListSectionCollection::InsertSection(TListSection* ASection)
{
    FOwner->FExpandContractBusy = true;
    // Appends whatever the section's index is. SectionHeight is a size at 96 dots per inch, so it
    // is scaled before it becomes a row height.
    Integer row = FOwner->InsertRow(FOwner->RowCount(), ASection->Caption(), true,
                                    FOwner->Scaled(FOwner->SectionHeight()));
    FOwner->FExpandContractBusy = false;
    return row;
}

// Exchanges contents, not objects: a pointer to the section at idx1 stays at idx1 and afterwards
// shows what the other one held. Only what TListSection::Assign copies changes places.
void TListSectionCollection::SwapSections(Integer idx1, Integer idx2)
{
    TListSection* first = Items(idx1);
    TListSection* second = Items(idx2);
    // The helper is a real section at the end of the collection with a row of its own; deleting it
    // removes its rows through the destructor.
    TListSection* temp = Add();
    temp->Assign(first);
    first->Assign(second);
    second->Assign(temp);
    delete temp;
}

Integer TListSectionCollection::IndexOf(const String& SectionText) const
{
    // The first match wins when several sections share a caption.
    for (Integer i = 0; i < Count(); ++i)
        if (Items(i)->Caption() == SectionText) return i;
    return -1;
}

// The rows are in step with the sections whenever this is asked, so the last section's row is
// counted from the end: a list filled section by section takes no walk over the sections before.
Integer TListSectionCollection::GetListIndex(const TListSection* section) const
{
    if (Count() > 0 && Items(Count() - 1) == section) {
        // With 10 rows and a last section that takes 4 of them, its header is row 10 - 4 = 6.
        const Integer row = FOwner->RowCount() - RowsOf(section);
        // If the counted row is not a header, rows and sections are not in step at the end, and
        // the walk below decides.
        if (row >= 0 && FOwner->RowIsSection(row)) return row;
    }
    Integer row = 0;
    for (Integer i = 0; i < Count(); ++i) {
        const TListSection* s = Items(i);
        if (s == section) return row;
        row += RowsOf(s);
    }
    // A section that is not in the collection also gives 0, so this result alone does not tell it
    // from the first section.
    return 0;
}

void TListSectionCollection::Update(TCollectionItem* Item)
{
    TOwnedCollection::Update(Item);
    // A changed item can alter the widest row, so the horizontal extent is worked out again.
    FOwner->UpdateHorzExtent();
}

void TListSectionCollection::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TOwnedCollection::Notify(Item, Action);
    // Deleted or cleared: the rows go while the section is still in its place.
    if (Action == cnExtracting)
        if (auto* section = dynamic_cast<TListSection*>(Item)) RemoveSectionRows(section);
}

void TListSectionCollection::UpdateSectionRow(TListSection* section)
{
    Integer row = GetListIndex(section);
    // Covers a list that has no row for the section, for example an empty one, where row 0 is
    // already past the end.
    if (row >= FOwner->RowCount()) return;
    FOwner->SetRowText(row, section->Caption());
    FOwner->SetRowHeight(row, FOwner->Scaled(FOwner->SectionHeight()));
}

void TListSectionCollection::RemoveSectionRows(TListSection* section)
{
    // While the box is being destroyed its rows are left alone, and a section with a negative
    // index has no place from which its rows could be found.
    if (FOwner->FDestroying || section->Index() < 0 || FOwner->RowCount() == 0) return;
    Integer row = GetListIndex(section);
    // Counted before the first deletion, while the rows still match the section's state and
    // strings.
    Integer rows = RowsOf(section);
    FOwner->FExpandContractBusy = true;
    // The row number stays the same because each deletion moves the following row up into it.
    for (Integer n = 0; n < rows && row < FOwner->RowCount(); ++n) FOwner->DeleteRow(row);
    FOwner->FExpandContractBusy = false;
}

void TListSectionCollection::AddSubItemRow(TListSection* section, const String& s)
{
    // Callers have to store the string afterwards, since the count is used as the index of the new
    // row.
    InsertSubItemRow(section, section->SubItems().Count(), s);
}

void TListSectionCollection::InsertSubItemRow(TListSection* section, Integer index, const String& s)
{
    // The header takes the first row of the section, hence the extra one: with the header in row
    // 4, sub-item 2 goes to row 7.
    Integer row = GetListIndex(section) + index + 1;
    FOwner->InsertRow(row, s, false, FOwner->SubItemRowHeight(section, s));
    FOwner->UpdateHorzExtent();
}

void TListSectionCollection::DeleteSubItemRow(TListSection* section, Integer index)
{
    FOwner->DeleteRow(GetListIndex(section) + index + 1);
    FOwner->UpdateHorzExtent();
}

void TListSectionCollection::ClearSubItemRows(TListSection* section)
{
    // The first sub-item row is deleted again and again as the rest move up. The count must still
    // be the old one, so the strings are cleared later by the caller.
    Integer row = GetListIndex(section) + 1;
    FOwner->FExpandContractBusy = true;
    for (Integer n = 0; n < section->SubItems().Count(); ++n) FOwner->DeleteRow(row);
    FOwner->FExpandContractBusy = false;
    FOwner->UpdateHorzExtent();
}

void TListSectionCollection::ExpandSectionRows(TListSection* section)
{
    if (section->State() == lssExpanded) return;
    // Looked up once, before any row is inserted; during the loop the list has more rows than the
    // contracted state accounts for, and a new lookup could go wrong.
    Integer row = GetListIndex(section);
    FOwner->BeginUpdate();
    FOwner->FExpandContractBusy = true;
    const TSectionListStrings& items = section->SubItems();
    // Each row is measured as it goes in, with the section's present font usage and item height.
    for (Integer i = 0; i < items.Count(); ++i)
        FOwner->InsertRow(row + 1 + i, items[i], false, FOwner->SubItemRowHeight(section, items[i]));
    FOwner->FExpandContractBusy = false;
    FOwner->EndUpdate();
}

void TListSectionCollection::ContractSectionRows(TListSection* section)
{
    if (section->State() == lssContracted) return;
    Integer row = GetListIndex(section);
    FOwner->BeginUpdate();
    FOwner->FExpandContractBusy = true;
    // The second condition keeps the header in place and ends the loop if the list has fewer rows
    // than the section has sub-items.
    for (Integer n = 0; n < section->SubItems().Count() && row + 1 < FOwner->RowCount(); ++n)
        FOwner->DeleteRow(row + 1);
    FOwner->FExpandContractBusy = false;
    FOwner->EndUpdate();
}

// Remembers where the last question ended, so a pass over the list adds up each section's rows
// just once. Rows must therefore be asked in ascending order; an earlier row would get the later
// section. With sections of 3 and 2 rows, row 2 gives section 0, while row 3 reaches FEnd, moves
// on to section 1 and sets FEnd to 5. Rows past the end give the last section.
Integer TRowSections::IndexOf(Integer row)
{
    if (FSections.Count() == 0) return -1;
    while (row >= FEnd && FIndex + 1 < FSections.Count()) FEnd += TListSectionCollection::RowsOf(FSections.Items(++FIndex));
    return std::max<Integer>(FIndex, 0);
}

// ---------------------------------------------------------------- tab stops and URL settings
IMPLEMENT_CLASS(TTabPositionItem, TCollectionItem, NewCollectionItem<TTabPositionItem>)
IMPLEMENT_CLASS(TTabPositionCollection, TCollection, nullptr)
IMPLEMENT_CLASS(TURLSettings, TPersistent, nullptr)

void TTabPositionItem::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TTabPositionItem*>(Source)) {
        // The fields are copied directly and not through the setters, so the list is repainted and
        // measured once instead of twice.
        FTabPosition = source->FTabPosition;
        FTabType = source->FTabType;
        TabChanged();
        return;
    }
    TCollectionItem::Assign(Source);
}

void TTabPositionItem::SetTabPosition(Integer value)
{
    FTabPosition = value;
    TabChanged();
}

void TTabPositionItem::SetTabType(TTabType value)
{
    FTabType = value;
    TabChanged();
}

void TTabPositionItem::TabChanged()
{
    auto* tabs = dynamic_cast<TTabPositionCollection*>(Collection());
    // An item without a collection, or in one without a box, just keeps its values.
    if (!tabs || !tabs->ListBox()) return;
    tabs->ListBox()->Invalidate();
    // A moved tab stop shifts the text behind it and can change how wide a row is.
    tabs->ListBox()->UpdateHorzExtent();
}

TTabPositionCollection::TTabPositionCollection(TSectionListBox* AOwner)
    : TCollection(TTabPositionItem::StaticClass()), FOwner(AOwner)
{
}

TPersistent* TTabPositionCollection::GetOwner() { return FOwner; }

void TURLSettings::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TURLSettings*>(Source)) {
        // Going through the setters raises OnChange once per setting, even where the value is the
        // same.
        SetURLAware(source->FURLAware);
        SetURLColor(source->FURLColor);
        SetURLFull(source->FURLFull);
        return;
    }
    TPersistent::Assign(Source);
}

void TURLSettings::SetURLAware(bool value)
{
    FURLAware = value;
    OnChange(this);
}

void TURLSettings::SetURLColor(TColor value)
{
    FURLColor = value;
    OnChange(this);
}

void TURLSettings::SetURLFull(bool value)
{
    FURLFull = value;
    OnChange(this);
}

// ---------------------------------------------------------------- TSectionListBox
TClass TSectionListBox::StaticClass()
{
    // Built on the first call and shared from then on. The lambda enters the three message
    // handlers that take precedence over the inherited ones.
    static const TMetaClass meta("TSectionListBox", TCustomListBox::StaticClass(), NewComponent<TSectionListBox>,
                                 [](TMetaClass& m) {
                                     m.OnMessage(CN_COMMAND, &TSectionListBox::CNCommand);
                                     m.OnMessage(WM_VSCROLL, &TSectionListBox::WMVScroll);
                                     m.OnMessage(WM_HSCROLL, &TSectionListBox::WMHScroll);
                                 });
    return &meta;
}

TSectionListBox::TSectionListBox(TComponent* AOwner) : TCustomListBox(AOwner)
{
    // Only the variable owner-draw style lets the platform list keep a separate height for each
    // row, which SetRowHeight depends on.
    SetStyle(lbOwnerDrawVariable);
    SetStyleElements({seFont, seClient, seBorder});
    FSections = std::make_unique<TListSectionCollection>(this);
    FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    FSectionFont.OnChange = [this] { RepaintUnlessUpdating(); };
    FURLSettings.OnChange = TNotifyEvent(this, &TSectionListBox::URLSettingsChanged);
    // Both editors have the box as their owner, which frees them. They get a parent only in
    // CreateWnd.
    FMemo = new TSectionMemo(this);
    FRichEdit = new TRichEdit(this);
}

TSectionListBox::~TSectionListBox()
{
    // Raised before the sections go: their destructors call RemoveSectionRows, which then returns
    // without touching rows. The collection is released here, while the other members it uses
    // still exist.
    FDestroying = true;
    FSections.reset();
}

void TSectionListBox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    auto* form = dynamic_cast<TCustomForm*>(FormWindow());
    FFormScaled = !form || form->Scaled();
    // Taken before anything below is measured, because row heights pass through Scaled.
    FDPIScale = GetControlDPIScale(this, &Canvas());
    FDestroyed = false;
    // The window can be created more than once, so the editors are attached only if they are not
    // children already. They are hidden first and have no size until they are needed.
    if (FMemo->Parent() != this) {
        FMemo->SetVisible(false);
        FMemo->SetParent(this);
        FMemo->SetBounds(0, 0, 0, 0);
    }
    if (FRichEdit->Parent() != this) {
        FRichEdit->SetVisible(false);
        FRichEdit->SetParent(this);
        FRichEdit->SetBounds(0, 0, 0, 0);
    }
    // During loading this is left to Loaded, which measures after all properties have been read.
    if (!ComponentState().Contains(csLoading) && FSections->Count() > 0) UpdateHorzExtent();
    // Sets the value it already has, for the sake of the UpdateItemHeight call inside: rows sized
    // without a window can now be measured with the real canvas.
    SetSectionHeight(FSectionHeight);
    UpdateWallpaperBrush();
}

// After streaming: the rows measured, the wallpaper brush set, and the height stepped one pixel
// and back to the height read, so that the platform lays the rows out anew.
void TSectionListBox::Loaded()
{
    TCustomListBox::Loaded();
    FOldCursor = Cursor();
    UpdateHorzExtent();
    UpdateItemHeight();
    UpdateWallpaperBrush();
    RestyleScrollBars();
    const Integer height = Height();
    SetHeight(height + 1);
    SetHeight(height);
}

void TSectionListBox::ChangeScale(Integer M, Integer D)
{
    TCustomListBox::ChangeScale(M, D);
    // The new factor must be known before the extent and the row heights are worked out below.
    FDPIScale = GetControlDPIScale(this, &Canvas());
    UpdateHorzExtent();
    UpdateItemHeight();
    UpdateWallpaperBrush();
    SyncHorzScrollBar();
    SyncVertScrollBar();
}

void TSectionListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
}

void TSectionListBox::Resize()
{
    TCustomListBox::Resize();
    // Only wrapped text changes its number of lines with the width, so other lists skip the
    // measuring.
    if (FWordWrap && HandleAllocated()) UpdateItemHeight();
}

void TSectionListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The image lists and the container belong to others. Dropping the pointer when one of them is
    // freed keeps later painting from using a dead object; the setters ask for this message with
    // FreeNotification.
    if (AComponent == FSectionImages) FSectionImages = nullptr;
    if (AComponent == FSubItemImages) FSubItemImages = nullptr;
    if (AComponent == FContainer) FContainer = nullptr;
}

Integer TSectionListBox::Scaled(Integer size) const
{
    // nearbyint rounds halves to the even number in the default mode: at a scale of 1.5, 15 gives
    // 22.5 and then 22, while 17 gives 25.5 and then 26.
    return static_cast<Integer>(std::nearbyint(static_cast<double>(size) * FDPIScale));
}

String TSectionListBox::Version() const { return VersionText(GetVersionNr()); }

Integer TSectionListBox::VertScrollBarWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

void TSectionListBox::URLSettingsChanged(TObject*) { RepaintUnlessUpdating(); }

void TSectionListBox::RepaintUnlessUpdating()
{
    // Inside an update bracket nothing is lost, since the outermost EndUpdate invalidates the
    // whole list.
    if (FUpdateCount == 0) Invalidate();
}

// ---- rows of the platform list
Integer TSectionListBox::InsertRow(Integer row, const String& text, bool section, Integer height)
{
    Items().Insert(row, text);
    // The item data is what tells a header (1) from a sub-item (0); RowIsSection reads it back.
    Perform(LB_SETITEMDATA, row, section ? 1 : 0);
    SetRowHeight(row, height);
    return row;
}

void TSectionListBox::DeleteRow(Integer row) { Items().Delete(row); }

void TSectionListBox::SetRowText(Integer row, const String& text)
{
    // Read before the text is replaced and written back after it, so that the row keeps a measured
    // height. The section mark is not written again here, which leaves it to Put to preserve it.
    Integer height = static_cast<Integer>(Perform(LB_GETITEMHEIGHT, row, 0));
    Items().Put(row, text);
    SetRowHeight(row, height);
}

void TSectionListBox::SetRowHeight(Integer row, Integer height)
{
    // A list box row can be at most 255 pixels high, and 0 would make it vanish: 20 lines of 16
    // pixels ask for 320 and get 255.
    Perform(LB_SETITEMHEIGHT, row, MakeLParam(static_cast<Word>(std::clamp(height, 1, 255)), 0));
}

String TSectionListBox::RowText(Integer row) { return Items()[row]; }

// For a row that does not exist the message returns LB_ERR, which is not 1, so the answer is
// false.
bool TSectionListBox::RowIsSection(Integer row) { return Perform(LB_GETITEMDATA, row, 0) == 1; }

TRect TSectionListBox::RowRect(Integer row)
{
    TRect r;
    Perform(LB_GETITEMRECT, row, reinterpret_cast<std::intptr_t>(&r));
    return r;
}

// ---- row conversions
bool TSectionListBox::IsSection(Integer idx) { return idx >= 0 && idx < RowCount() && RowIsSection(idx); }

Integer TSectionListBox::GetSectionListIndex(Integer idx) const
{
    Integer row = 0;
    // An index past the last section gives the total number of rows, and a negative one gives 0.
    for (Integer i = 0; i < idx && i < FSections->Count(); ++i) row += TListSectionCollection::RowsOf(FSections->Items(i));
    return row;
}

// Adds up the rows until the sum passes idx: with sections of 3 and 2 rows, row 3 is not below 3
// but is below 5, so it belongs to section 1. A negative row gives the first section, a row past
// the end the last one, and -1 is returned only when there are no sections.
Integer TSectionListBox::GetItemSectionIndex(Integer idx) const
{
    if (FSections->Count() == 0) return -1;
    if (idx < 0) return 0;
    Integer row = 0;
    for (Integer i = 0; i < FSections->Count(); ++i) {
        TListSection* s = FSections->Items(i);
        row += TListSectionCollection::RowsOf(s);
        if (idx < row) return i;
    }
    return FSections->Count() - 1;
}

TListSection* TSectionListBox::GetItemSection(Integer idx) const
{
    Integer i = GetItemSectionIndex(idx);
    return i >= 0 && i < FSections->Count() ? FSections->Items(i) : nullptr;
}

TListSection* TSectionListBox::GetActiveSection()
{
    // Nothing selected has to be caught here, because GetItemSection would answer a negative row
    // with the first section.
    return ItemIndex() >= 0 ? GetItemSection(ItemIndex()) : nullptr;
}

bool TSectionListBox::GetListItemIndex(Integer listindex, Integer& SectionIdx, Integer& subitemidx) const
{
    // On false both results are left as the caller set them.
    if (listindex < 0) return false;
    SectionIdx = GetItemSectionIndex(listindex);
    // A header row gives -1, which callers take as the section itself. With the header in row 3,
    // list row 5 is sub-item 5 - 3 - 1 = 1.
    subitemidx = listindex - GetSectionListIndex(SectionIdx) - 1;
    return true;
}

bool TSectionListBox::GetSelectedItem(Integer& SectionIdx, Integer& subitemidx)
{
    return GetListItemIndex(ItemIndex(), SectionIdx, subitemidx);
}

bool TSectionListBox::GetItemAtXY(Integer x, Integer y, Integer& SectionIdx, Integer& subitemidx)
{
    auto row = static_cast<Integer>(Perform(LB_ITEMFROMPOINT, 0, MakeLParam(static_cast<Word>(x), static_cast<Word>(y))));
    return GetListItemIndex(row, SectionIdx, subitemidx);
}

bool TSectionListBox::GetSelection(Integer& SectionIdx, Integer& subitemidx, String& selstring)
{
    if (ItemIndex() < 0) return false;
    selstring = RowText(ItemIndex());
    return GetListItemIndex(ItemIndex(), SectionIdx, subitemidx);
}

bool TSectionListBox::SetSelection(Integer SectionIdx, Integer subitemidx)
{
    if (SectionIdx >= FSections->Count()) return false;
    TListSection* section = FSections->Items(SectionIdx);
    if (subitemidx >= section->SubItems().Count()) return false;
    // A sub-item of a contracted section has no row to select, so the section is opened first. A
    // negative subitemidx selects the header and leaves the state alone.
    if (section->State() == lssContracted && subitemidx >= 0) section->SetState(lssExpanded);
    Integer row = GetSectionListIndex(SectionIdx);
    // With the header in row 4, sub-item 2 is selected in row 7.
    SetItemIndex(subitemidx < 0 ? row : row + subitemidx + 1);
    return true;
}

String TSectionListBox::GetSectionSubItem(Integer SectionIdx, Integer subitemidx) const
{
    return PlainRowText(GetRichSectionSubItem(SectionIdx, subitemidx));
}

// Converts rich text by loading it into the hidden FRichEdit and reading its text back, which
// overwrites whatever that control held. Text without the rich mark comes back unchanged.
String TSectionListBox::PlainRowText(const String& text) const
{
    if (!IsRichText(text)) return text;
    std::u16string rtf(text.u16());
    if (const auto found = FPlainTexts.find(rtf); found != FPlainTexts.end()) return found->second;
    const_cast<TSectionListBox*>(this)->StringToRich(text, *FRichEdit);
    const String plain = FRichEdit->Text();
    // Results are kept only within an update bracket, where the same texts are measured
    // repeatedly; EndUpdate empties the store. The key is moved from here, so rtf must not be used
    // afterwards.
    if (FUpdateCount > 0) FPlainTexts.emplace(std::move(rtf), plain);
    return plain;
}

void TSectionListBox::StringToRich(const String& s, TRichEdit& richeditor)
{
    if (s.IsEmpty()) {
        richeditor.Clear();
        return;
    }
    TMemoryStream stream;
    for (char16_t ch : s.u16()) {
        // One byte is written per character. Anything above 0xFF loses its upper half, so such
        // characters have to be escaped within the rich text.
        const Byte b = static_cast<Byte>(ch & 0xFF);
        stream.WriteBuffer(&b, 1);
    }
    // Writing left the position at the end, where loading would find nothing.
    stream.SetPosition(0);
    richeditor.LoadFromStream(stream);
}

String TSectionListBox::RichToString(TRichEdit& richeditor)
{
    TMemoryStream stream;
    richeditor.SaveToStream(stream);
    std::u16string s;
    // The counterpart of StringToRich: each byte becomes one character of the same value.
    for (Int64 k = 0; k < stream.Size(); ++k) s += static_cast<char16_t>(stream.Memory()[k]);
    return String(s);
}

String TSectionListBox::GetRichSectionSubItem(Integer SectionIdx, Integer subitemidx) const
{
    const TSectionListStrings& items = FSections->Items(SectionIdx)->SubItems();
    // The section index must be valid, but a sub-item index out of range, such as the -1 of a
    // header, gives an empty string.
    return subitemidx >= 0 && subitemidx < items.Count() ? items[subitemidx] : String();
}

bool TSectionListBox::HasScrollBar()
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!HandleAllocated() || !GetScrollInfo(this, SB_VERT, &info)) return false;
    // A range of 0 to 0 is how the platform describes a bar with nothing to scroll.
    return info.nMin != 0 || info.nMax != 0;
}

// Index is a row of the list, not a position within the section.
String TSectionListBox::GetItemString(TListSection*, Integer Index) { return RowText(Index); }

Integer TSectionListBox::GetSectionRowHeight(Integer SectionIndex)
{
    Integer height = SectionHeight();
    // The handler gets the common height and may change it for this section. The result is
    // unscaled; UpdateItemHeight scales it.
    OnSectionHeight(this, SectionIndex, height);
    return height;
}

// ---- row heights
void TSectionListBox::UseSectionFont(TCanvas& canvas, TListSection* section)
{
    canvas.Font().Assign(section->Font());
    // Only the canvas copy is scaled, so the section's own font keeps its size and is not enlarged
    // again on the next call.
    canvas.Font().SetHeight(Scaled(section->Font().Height()));
}

// The height of a sub-item row at 96 dots per inch: one ItemHeight per line of its text.  A rich
// text is measured by its plain text, taken once: a text that only looks rich ("{\x}") is its own
// plain text.
Integer TSectionListBox::MeasureSubItem(const String& source, bool AutoSize, Integer ItemHeight)
{
    // Without AutoSize, or without a window to measure in, a row is one line high.
    if (!AutoSize || FDestroying || (!HandleAllocated() && !Parent())) return ItemHeight;
    TCanvas& canvas = Canvas();
    const String text = PlainRowText(source);
    // A closing tag marks the text as HTML. Its height comes from a measuring run of the renderer
    // and is not rounded to whole lines.
    if (Pos("</", text) > 0) {
        TRect r = RowRect(0);
        r.Left += FSubItemIndent;
        THTMLRenderParams params = HTMLParams(false);
        params.MeasureOnly = true;
        THTMLRenderResult result;
        RenderMiniHTML(canvas, text, r, params, result);
        return result.TotalHeight + 2;
    }
    TRect r{FSubItemIndent, 0, Width() - VertScrollBarWidth(), ItemHeight};
    // DT_CALCRECT only computes the size. FDtStyle adds word breaking when WordWrap is on; without
    // it, only line breaks in the text make further lines.
    Integer height = DrawText(canvas.Handle(), text, -1, &r, DT_CALCRECT | DT_NOPREFIX | static_cast<Cardinal>(FDtStyle));
    Integer gh = canvas.TextHeight("gh");
    Integer lines = gh > 0 ? height / gh : 1;
    // The line count is taken from the canvas font and then multiplied by the row unit: a text 45
    // pixels high with a 15-pixel font is 3 lines, or 48 with an ItemHeight of 16. An empty text
    // still gets one line.
    return ItemHeight * std::max(1, lines);
}

Integer TSectionListBox::SubItemRowHeight(TListSection* section, const String& text)
{
    if (FDestroying || (!HandleAllocated() && !Parent())) return Scaled(section->ItemHeight());
    TCanvas& canvas = Canvas();
    // MeasureSubItem measures with whatever font the canvas has, so the font is chosen first.
    // Starting from the box's font each time keeps the font of the section measured before from
    // carrying over.
    canvas.Font().Assign(Font());
    if (section->FontUsage() == fuSubItems || section->FontUsage() == fuBoth) UseSectionFont(canvas, section);
    return Scaled(MeasureSubItem(text, section->AutoSize(), section->ItemHeight()));
}

void TSectionListBox::UpdateItemHeight()
{
    // The helper needs ascending rows, which the loop below provides.
    TRowSections sections(*FSections);
    for (Integer row = 0; row < RowCount(); ++row) {
        const Integer sectionIdx = sections.IndexOf(row);
        // Rows without any section have nothing to be measured by.
        if (sectionIdx < 0) break;
        TListSection* section = FSections->Items(sectionIdx);
        if (RowIsSection(row))
            SetRowHeight(row, Scaled(GetSectionRowHeight(sectionIdx)));
        else
            SetRowHeight(row, SubItemRowHeight(section, GetItemString(section, row)));
    }
    Invalidate();
}

void TSectionListBox::MeasureItem(Integer Index, Integer& Height)
{
    auto reported = static_cast<Integer>(Perform(LB_GETITEMHEIGHT, Index, 0));
    // The platform may ask before the row has a height of its own, so both an error and 0 are
    // replaced with a usable value.
    Height = reported == LB_ERR ? SectionHeight() : reported;
    if (Height == 0) Height = 14;
}

// Dragging the thumb scrolls only with ScrollTrack; otherwise the list moves when it is released.
// A wallpaper that is not one row high does not tile with the rows, so it is painted anew.
namespace {
bool IsThumbCode(Word code) { return code == SB_THUMBTRACK || code == SB_THUMBPOSITION; }
}  // namespace

// The list scrolls; a dragged thumb's position goes to the flat bar (line and page steps leave
// the position the list scrolled to).
void TSectionListBox::WMVScroll(TMessage& message)
{
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    if (code == SB_THUMBTRACK && !FScrollTrack) {
        message.Result = 0;
        return;
    }
    InheritedMessage(StaticClass(), message);
    if (!FWallpaper.Empty() && FWallpaper.Height() != FSubItemHeight && FUpdateCount == 0) Invalidate();
    // The high word holds a position only for the two thumb codes, hence the test.
    if (IsThumbCode(code)) FlatSB_SetScrollPos(this, SB_VERT, HiWord(static_cast<Cardinal>(message.WParam)), true);
    SyncVertScrollBar();
}

void TSectionListBox::WMHScroll(TMessage& message)
{
    // Unlike the vertical bar, this one follows the thumb whatever FScrollTrack says.
    InheritedMessage(StaticClass(), message);
    const Word code = LoWord(static_cast<Cardinal>(message.WParam));
    if (IsThumbCode(code)) FlatSB_SetScrollPos(this, SB_HORZ, HiWord(static_cast<Cardinal>(message.WParam)), true);
}

// Rows added, inserted or deleted, the top row asked for or the content reset: the flat bars
// follow, and an emptied list hides its vertical one.
void TSectionListBox::WndProc(TMessage& message)
{
    // The list handles the message first, so the scroll data read below already reflects the
    // change.
    TCustomListBox::WndProc(message);
    switch (message.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_GETTOPINDEX:
    case LB_RESETCONTENT:
        // Skipping the bars within an update bracket spares a measuring of the horizontal extent
        // for every row added or deleted.
        if (FUpdateCount > 0 || FDestroying) return;
        SyncHorzScrollBar();
        SyncVertScrollBar();
        if (message.Msg == LB_RESETCONTENT) FlatSB_ShowScrollBar(this, SB_VERT, false);
        break;
    default: break;
    }
}

// ---- flat scroll bars
void TSectionListBox::SetScrollStyle(TSListScrollStyle value)
{
    // Both tests compare with the old style, so the flat bars are set up on leaving slsNormal and
    // released on returning to it. A change between two flat styles does neither.
    if (value != slsNormal && FScrollStyle == slsNormal) InitializeFlatSB(this);
    if (value == slsNormal && FScrollStyle != slsNormal) UninitializeFlatSB(this);
    FScrollStyle = value;
    ApplyScrollStyle();
}

void TSectionListBox::SetScrollColor(TColor value)
{
    FScrollColor = value;
    ApplyScrollColors();
}

// A bar's width is a length no longer than a control may be.
void TSectionListBox::SetScrollWidth(Integer value)
{
    FScrollWidth = BoundedLength(value);
    ApplyScrollWidth();
}

void TSectionListBox::ApplyScrollStyle()
{
    // Indexed by TSListScrollStyle, so a new style needs an entry at the matching place.
    static const int modes[] = {FSB_REGULAR_MODE, FSB_FLAT_MODE, FSB_ENCARTA_MODE};
    FlatSB_SetScrollProp(this, WSB_PROP_VSTYLE, modes[FScrollStyle], true);
    FlatSB_SetScrollProp(this, WSB_PROP_HSTYLE, modes[FScrollStyle], true);
}

void TSectionListBox::ApplyScrollColors()
{
    FlatSB_SetScrollProp(this, WSB_PROP_VBKGCOLOR, FScrollColor, true);
    FlatSB_SetScrollProp(this, WSB_PROP_HBKGCOLOR, FScrollColor, true);
}

void TSectionListBox::ApplyScrollWidth()
{
    // One value serves as the width of the vertical bar and the height of the horizontal one.
    FlatSB_SetScrollProp(this, WSB_PROP_CXVSCROLL, FScrollWidth, true);
    FlatSB_SetScrollProp(this, WSB_PROP_CYHSCROLL, FScrollWidth, true);
}

void TSectionListBox::SyncVertScrollBar()
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    // The flat bar takes over range, page and position of the platform's own bar; if those cannot
    // be read, it stays as it is.
    if (GetScrollInfo(this, SB_VERT, &info)) FlatSB_SetScrollInfo(this, SB_VERT, &info, true);
}

// The horizontal range goes to the flat bar only when it changed.
void TSectionListBox::SyncHorzScrollBar()
{
    UpdateHorzExtent();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    // An extent of 0 means that no row is wider than the list, so there is nothing to pass on.
    if (Perform(LB_GETHORIZONTALEXTENT, 0, 0) <= 0 || !GetScrollInfo(this, SB_HORZ, &info)) return;
    if (info.nMax != FOldScrollPos) FlatSB_SetScrollInfo(this, SB_HORZ, &info, true);
    // Despite the name, this keeps the upper end of the last range, not a position.
    FOldScrollPos = info.nMax;
}

void TSectionListBox::RestyleScrollBars()
{
    SyncHorzScrollBar();
    SyncVertScrollBar();
    ApplyScrollStyle();
    ApplyScrollColors();
    ApplyScrollWidth();
}

// ---- selection, update bracket, content
void TSectionListBox::CNCommand(TMessage& message)
{
    if (HiWord(message.WParam) == LBN_SELCHANGE) FireSelectionChange();
    InheritedMessage(StaticClass(), message);
}

void TSectionListBox::FireSelectionChange()
{
    Integer SectionIdx = 0, subitemidx = 0;
    // Within an update bracket or with nothing selected the event stays silent. A selected header
    // is reported with a subitemidx of -1.
    if (FUpdateCount == 0 && GetSelectedItem(SectionIdx, subitemidx)) OnChange(this, SectionIdx, subitemidx);
    RestyleScrollBars();
}

void TSectionListBox::BeginUpdate()
{
    // Only the outermost call switches drawing off; nested ones just count. Each call needs its
    // own EndUpdate.
    if (++FUpdateCount == 1) Perform(WM_SETREDRAW, 0, 0);
}

void TSectionListBox::EndUpdate()
{
    // A surplus call is ignored and does not take the count below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    // Drawing has to be on again before the list is invalidated, or the changes would not be
    // shown.
    Perform(WM_SETREDRAW, 1, 0);
    Invalidate();
    UpdateHorzExtent();
    FPlainTexts.clear();
}

void TSectionListBox::Clear()
{
    BeginUpdate();
    // Each section's rows are removed through Notify as it leaves the collection; the bracket
    // turns that into a single repaint.
    FSections->Clear();
    EndUpdate();
}

void TSectionListBox::DeleteSelected()
{
    // Goes from the bottom up, so that a deletion shifts only rows already visited and the
    // remaining row numbers stay valid.
    for (Integer row = RowCount() - 1; row >= 0; --row) {
        if (!Selected(row) || RowIsSection(row)) continue;
        Integer SectionIdx = 0, subitemidx = 0;
        GetListItemIndex(row, SectionIdx, subitemidx);
        // Deleting the string also deletes its row. Selected headers are passed over above, so no
        // section is removed.
        FSections->Items(SectionIdx)->SubItems().Delete(subitemidx);
    }
}

void TSectionListBox::ExpandAll()
{
    BeginUpdate();
    Integer SectionIdx = 0, subitemidx = 0;
    // The selection is remembered as section and sub-item because row numbers change: the header
    // of the second of two contracted sections is row 1, and row 4 once the first shows 3
    // sub-items.
    bool selected = GetSelectedItem(SectionIdx, subitemidx);
    for (Integer i = 0; i < FSections->Count(); ++i) FSections->Items(i)->SetState(lssExpanded);
    EndUpdate();
    if (selected) {
        Integer row = GetSectionListIndex(SectionIdx);
        SetItemIndex(subitemidx >= 0 ? row + subitemidx + 1 : row);
    }
}

void TSectionListBox::ContractAll()
{
    BeginUpdate();
    // The first row is the header of the first section and survives the contraction, while a
    // selected sub-item row would disappear.
    SetItemIndex(0);
    for (Integer i = 0; i < FSections->Count(); ++i) FSections->Items(i)->SetState(lssContracted);
    EndUpdate();
}

// ---- property setters
void TSectionListBox::SetTabPosMove(bool value)
{
    if (FTabPosMove == value) return;
    FTabPosMove = value;
    Invalidate();
}

void TSectionListBox::SetWordWrap(bool value)
{
    if (FWordWrap == value) return;
    FWordWrap = value;
    // MeasureSubItem passes these flags to DrawText, so they are set before the rows are measured
    // again.
    FDtStyle = value ? Integer(DT_WORDBREAK) : 0;
    UpdateItemHeight();
    Invalidate();
}

void TSectionListBox::SetWallpaper(const TBitmap& value)
{
    FWallpaper.Assign(const_cast<TBitmap*>(&value));
    UpdateWallpaperBrush();
}

void TSectionListBox::SetOneExpanded(bool value)
{
    FOneExpanded = value;
    // Switching the option off leaves the sections as they are; switching it on opens the first
    // one and closes the others.
    if (!value) return;
    for (Integer i = 0; i < FSections->Count(); ++i)
        FSections->Items(i)->SetState(i == 0 ? lssExpanded : lssContracted);
}

void TSectionListBox::SetFullFocus(bool value)
{
    if (FFullFocus == value) return;
    FFullFocus = value;
    Invalidate();
}

void TSectionListBox::SetImageSpacing(SmallInt value)
{
    if (FImageSpacing == value) return;
    FImageSpacing = value;
    Invalidate();
}

void TSectionListBox::SetSubItemHeight(Integer value)
{
    if (FSubItemHeight == value) return;
    // At design time the new height goes to every section. At run time existing sections keep
    // their own ItemHeight, and only sections created later start with the new one.
    if (ComponentState().Contains(csDesigning))
        for (Integer i = 0; i < FSections->Count(); ++i) FSections->Items(i)->SetItemHeight(value);
    FSubItemHeight = value;
    UpdateItemHeight();
    Invalidate();
}

void TSectionListBox::SetFlat(bool value)
{
    if (FFlat == value) return;
    FFlat = value;
    Invalidate();
}

void TSectionListBox::SetSectionHeight(Integer value)
{
    // There is no test for an equal value on purpose: CreateWnd passes the current height to have
    // all rows measured.
    FSectionHeight = value;
    UpdateItemHeight();
}

void TSectionListBox::SetSectionIndent(Integer value)
{
    FSectionIndent = BoundedCoordinate(value);
    Invalidate();
}

void TSectionListBox::SetSubItemIndent(Integer value)
{
    FSubItemIndent = BoundedCoordinate(value);
    Invalidate();
}

void TSectionListBox::SetPictureContainer(TPictureContainer* value)
{
    FContainer = value;
    // Asks to be told when the container is freed, so that Notification can clear the pointer.
    if (value) value->FreeNotification(this);
    UpdateItemHeight();
}

void TSectionListBox::SetSectionImages(TCustomImageList* value)
{
    FSectionImages = value;
    // Registers for the same message, which lets Notification drop the list when it is destroyed.
    if (value) value->FreeNotification(this);
}

void TSectionListBox::SetSubItemImages(TCustomImageList* value)
{
    FSubItemImages = value;
    if (value) value->FreeNotification(this);
}

void TSectionListBox::SetExpandGlyph(const TBitmap& value)
{
    FExpandGlyph.Assign(const_cast<TBitmap*>(&value));
    Invalidate();
}

void TSectionListBox::SetContractGlyph(const TBitmap& value)
{
    FContractGlyph.Assign(const_cast<TBitmap*>(&value));
    Invalidate();
}

void TSectionListBox::SetSectionColor(TColor value)
{
    FSectionColor = value;
    // Within an update bracket the repaint is left to EndUpdate.
    RepaintUnlessUpdating();
}

void TSectionListBox::SetNodeType(TListNodeType value)
{
    FNodeType = value;
    Invalidate();
}
