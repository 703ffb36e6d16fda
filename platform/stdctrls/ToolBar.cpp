/*
 * Keeps a native tool bar in step with a list of menu items. FItems and FDropdowns run in
 * parallel, one entry per native button, while FToolButtons holds the component buttons, whose
 * items also stand in FItems. InitializeWindow replays these lists into a new window, so the bar
 * can be filled before it has a handle. A TToolButton tells its bar when its item, menu or picture
 * changes, and free notifications keep dying items, menus and image lists from being used.
 */
#include "platform/stdctrls/ToolBar.h"

#include <algorithm>

#include "platform/graphics/Bitmaps.h"

TClass TToolBar::StaticClass()
{
    static const TMetaClass meta("TToolBar", TWinControl::StaticClass(), NewComponent<TToolBar>,
                                 [](TMetaClass& m) { m.OnMessage(CN_NOTIFY, &TToolBar::CNNotify); });
    return &meta;
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner)
{
    FHeight = 29;
    SetAlign(alTop);
    FImageChangeLink.OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
    FDisabledImageChangeLink.OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
}

TToolBar::~TToolBar()
{
    // Buttons may outlive the bar; without a null FToolBar their destructors would call
    // RemoveToolButton on a bar that is gone.
    for (TToolButton* button : FToolButtons) button->FToolBar = nullptr;
    for (TComponent* list : {FImages, FDisabledImages})
        if (list) list->RemoveFreeNotification(this);
    for (TMenuItem* item : FItems) item->RemoveFreeNotification(this);
    for (TPopupMenu* menu : FDropdowns)
        if (menu) menu->RemoveFreeNotification(this);
}

void TToolBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.Kind = TWindowKind::wkToolBar;
}

void TToolBar::InitializeWindow()
{
    TWinControl::InitializeWindow();
    for (size_t i = 0; i < FItems.size(); ++i) {
        WindowSystem().AddToolButton(FHandle, FItems[i]);
        if (FDropdowns[i]) WindowSystem().SetToolButtonDropDown(FHandle, FItems[i], true);
    }
    // Pictures come last because UpdatePicture needs the handle and names the native button by its
    // item, which must have been added.
    for (TToolButton* button : FToolButtons) UpdatePicture(button);
}

void TToolBar::AddButton(TMenuItem* item)
{
    FItems.push_back(item);
    // The null entry keeps FDropdowns the same length as FItems, so an index is valid in both or
    // in neither.
    FDropdowns.push_back(nullptr);
    item->FreeNotification(this);
    if (FHandle) WindowSystem().AddToolButton(FHandle, item);
}

TRect TToolBar::ButtonRect(Integer index)
{
    HandleNeeded();
    return WindowSystem().ToolButtonRect(FHandle, FItems.at(index));
}

bool TToolBar::ButtonEnabled(Integer index)
{
    HandleNeeded();
    return WindowSystem().ToolButtonEnabled(FHandle, FItems.at(index));
}

void TToolBar::SetButtonDropdown(Integer index, TPopupMenu* menu)
{
    TPopupMenu*& dropdown = FDropdowns.at(index);
    if (dropdown) dropdown->RemoveFreeNotification(this);
    dropdown = menu;
    if (menu) menu->FreeNotification(this);
    if (FHandle) WindowSystem().SetToolButtonDropDown(FHandle, FItems[index], menu != nullptr);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
    for (size_t i = 0; i < FItems.size();) {
        // A tool button whose item goes away falls back to its own item itself.
        const bool ofToolButton = std::any_of(FToolButtons.begin(), FToolButtons.end(),
                                              [&](TToolButton* b) { return b->MenuItem() == AComponent; });
        if (FItems[i] == AComponent && !ofToolButton) {
            // Both lists lose the entry together, and i stays put because the next entry has moved
            // into its place.
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            FDropdowns.erase(FDropdowns.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (FDropdowns[i] == AComponent) SetButtonDropdown(static_cast<Integer>(i), nullptr);
        ++i;
    }
}

// The arrow of a drop-down button: its menu shows under the button.
void TToolBar::CNNotify(TMessage& message)
{
    const auto* info = reinterpret_cast<const TNMToolBar*>(message.LParam);
    if (!info || info->hdr.code != TBN_DROPDOWN) return;
    const auto it = std::find(FItems.begin(), FItems.end(), info->Item);
    if (it == FItems.end()) return;
    const auto index = static_cast<Integer>(it - FItems.begin());
    TPopupMenu* menu = FDropdowns[index];
    if (!menu) return;
    const TRect button = ButtonRect(index);
    const TPoint at = WindowSystem().ClientToScreen(FHandle, {button.Left, button.Bottom});
    menu->SetPopupComponent(this);
    menu->Popup(at.X, at.Y);
}

void TToolBar::SetImages(TComponent* value) { SetImageList(FImages, FImageChangeLink, value); }

void TToolBar::SetDisabledImages(TComponent* value)
{
    SetImageList(FDisabledImages, FDisabledImageChangeLink, value);
}

// One of the bar's two lists takes another value; the bar still hears of the end of a list that
// it keeps in the other.
void TToolBar::SetImageList(TComponent*& list, TChangeLink& link, TComponent* value)
{
    if (list == value) return;
    // The address tells which of the two fields was passed. Example: with list A in both, setting
    // Images to B finds A still in FDisabledImages and keeps the free notification, so the end of
    // A is still heard.
    const TComponent* other = &list == &FImages ? FDisabledImages : FImages;
    if (list && list != other) list->RemoveFreeNotification(this);
    if (TCustomImageList* former = link.Sender()) former->UnRegisterChanges(&link);
    list = value;
    if (list) list->FreeNotification(this);
    if (auto* images = dynamic_cast<TCustomImageList*>(list)) images->RegisterChanges(&link);
    ImageListChange(list);
}

void TToolBar::ImageListChange(TObject*)
{
    for (TToolButton* button : FToolButtons) UpdatePicture(button);
}

void TToolBar::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    TWinControl::GetChildren(Proc, Root);
    for (TToolButton* button : FToolButtons)
        if (button->Owner() == Root) Proc(button);
}

Integer TToolBar::IndexOfItem(const TMenuItem* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// An item may show on several buttons; the bar hears of its end while any of them is left.
void TToolBar::ForgetItem(TMenuItem* item)
{
    // Works only after the caller has taken its entry out of FItems or replaced it; before that
    // IndexOfItem would still find the item and the notification would stay.
    if (IndexOfItem(item) < 0) item->RemoveFreeNotification(this);
}

void TToolBar::InsertToolButton(TToolButton* button)
{
    FToolButtons.push_back(button);
    AddButton(button->Item());
    // The new entry is the last one, ButtonCount() - 1; IndexOfItem could find an earlier button
    // that shows the same item.
    if (button->Style() == tbsDropDown && button->DropdownMenu()) SetButtonDropdown(ButtonCount() - 1, button->DropdownMenu());
    UpdatePicture(button);
}

void TToolBar::RemoveToolButton(TToolButton* button)
{
    // The button must be in the list, as erasing the end iterator is undefined. SetToolBar calls
    // here only while FToolBar still names this bar.
    FToolButtons.erase(std::find(FToolButtons.begin(), FToolButtons.end(), button));
    const Integer index = IndexOfItem(button->Item());
    if (index < 0) return;
    SetButtonDropdown(index, nullptr);
    FItems.erase(FItems.begin() + index);
    FDropdowns.erase(FDropdowns.begin() + index);
    ForgetItem(button->Item());
    if (FHandle) RecreateWnd();
}

// The native bar keeps its buttons by item, so a button showing another item is rebuilt.
void TToolBar::ToolButtonItemChanged(TMenuItem* oldItem, TMenuItem* newItem)
{
    const Integer index = IndexOfItem(oldItem);
    if (index < 0 || oldItem == newItem) return;
    // The entry is replaced in place, so the button keeps its position and its FDropdowns entry.
    FItems[index] = newItem;
    newItem->FreeNotification(this);
    ForgetItem(oldItem);
    if (FHandle) RecreateWnd();
}

void TToolBar::UpdatePicture(TToolButton* button)
{
    if (!FHandle || IndexOfItem(button->Item()) < 0) return;
    // The picture at the list's size and, when the list has it, its version at twice the size.
    TBitmap pictures[2][2];   // [scale - 1][disabled]
    const Integer index = button->ImageIndex();
    // Fills one row of pictures and tells whether it is complete. The normal look comes first; the
    // disabled one is taken from FDisabledImages and, if that fails, from FImages with enabled
    // false. No image list, no source or a separator gives false before anything is fetched.
    auto take = [&](Integer scale) {
        TBitmap* p = pictures[scale - 1];
        return FImages && FPictureSource && button->Style() != tbsSeparator &&
               FPictureSource(FImages, index, scale, true, p[0]) &&
               ((FDisabledImages && FPictureSource(FDisabledImages, index, scale, true, p[1])) ||
                FPictureSource(FImages, index, scale, false, p[1]));
    };
    // The double size counts only if the normal size was found, so a lone large picture is not
    // used. Null pointers stand for a missing scale.
    const bool has = take(1), has2x = has && take(2);
    WindowSystem().SetToolButtonPicture(FHandle, button->Item(), has ? &pictures[0][0] : nullptr,
                                        has ? &pictures[0][1] : nullptr, has2x ? &pictures[1][0] : nullptr,
                                        has2x ? &pictures[1][1] : nullptr);
}

// ---------------------------------------------------------------- tool buttons

TClass TToolButton::StaticClass()
{
    static const TMetaClass meta("TToolButton", TComponent::StaticClass(), NewComponent<TToolButton>);
    return &meta;
}

// The own item exists from the start, so Item() has something to return without a MenuItem; it has
// no owner and the unique_ptr frees it.
TToolButton::TToolButton(TComponent* AOwner) : TComponent(AOwner), FOwnItem(std::make_unique<TMenuItem>(nullptr))
{
    FOwnItem->OnClick = TNotifyEvent(this, &TToolButton::OwnItemClick);
}

TToolButton::~TToolButton()
{
    // Leaves the bar while FOwnItem still lives, because RemoveToolButton asks for Item(); the
    // members are destroyed only after this body.
    SetToolBar(nullptr);
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
    if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
}

TMenuItem* TToolButton::Item() const
{
    return FMenuItem && FStyle != tbsSeparator ? FMenuItem : FOwnItem.get();
}

void TToolButton::SetToolBar(TToolBar* value)
{
    if (FToolBar == value) return;
    if (FToolBar) FToolBar->RemoveToolButton(this);
    FToolBar = value;
    if (FToolBar) FToolBar->InsertToolButton(this);
}

TComponent* TToolButton::GetParentComponent() const
{
    return FToolBar;
}

void TToolButton::SetParentComponent(TComponent* Value)
{
    SetToolBar(dynamic_cast<TToolBar*>(Value));
}

void TToolButton::ShowItem(TMenuItem* oldItem)
{
    if (!FToolBar) return;
    FToolBar->ToolButtonItemChanged(oldItem, Item());
    FToolBar->UpdatePicture(this);
}

void TToolButton::SetMenuItem(TMenuItem* value)
{
    if (FMenuItem == value) return;
    // Item() depends on FMenuItem, so the shown item is noted before the change; the bar finds its
    // entry by the old item.
    TMenuItem* old = Item();
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
    FMenuItem = value;
    if (FMenuItem) FMenuItem->FreeNotification(this);
    ShowItem(old);
}

void TToolButton::SetStyle(TToolButtonStyle value)
{
    if (FStyle == value) return;
    TMenuItem* old = Item();
    // The caption "-" marks a separator, and leaving that style clears it. A change between the
    // other styles leaves the caption alone.
    if (FStyle == tbsSeparator || value == tbsSeparator) FOwnItem->SetCaption(value == tbsSeparator ? "-" : "");
    FStyle = value;
    FOwnItem->SetAutoCheck(value == tbsCheck);
    ShowItem(old);
    // The same menu goes in again: the first half of SetDropdownMenu is skipped and the second
    // gives or takes the arrow for the new style.
    SetDropdownMenu(FDropdownMenu);
}

void TToolButton::SetDropdownMenu(TPopupMenu* value)
{
    if (FDropdownMenu != value) {
        if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
        FDropdownMenu = value;
        if (FDropdownMenu) FDropdownMenu->FreeNotification(this);
    }
    if (!FToolBar) return;
    const Integer index = FToolBar->IndexOfItem(Item());
    if (index >= 0) FToolBar->SetButtonDropdown(index, FStyle == tbsDropDown ? FDropdownMenu : nullptr);
}

void TToolButton::SetImageIndex(Integer value)
{
    FImageIndex = value;
    if (FToolBar) FToolBar->UpdatePicture(this);
}

void TToolButton::SetCaption(const String& value)
{
    if (FStyle != tbsSeparator) Item()->SetCaption(value);
}

void TToolButton::SetEnabled(bool value)
{
    Item()->SetEnabled(value);
}

void TToolButton::SetDown(bool value)
{
    Item()->SetChecked(value);
}

// A grouped check button that goes down lets the grouped check buttons beside it go up.
void TToolButton::OwnItemClick(TObject* Sender)
{
    (void)Sender;
    if (FStyle == tbsCheck && FGrouped && FToolBar) {
        // Clicking the button that is already down leaves it down, whatever the click did to its
        // checked state.
        SetDown(true);
        const auto& buttons = FToolBar->FToolButtons;
        const auto self = std::find(buttons.begin(), buttons.end(), this);
        const auto inGroup = [](const TToolButton* b) { return b->FStyle == tbsCheck && b->FGrouped; };
        // Each walk stops at the first neighbour that is not a grouped check button. Example: with
        // A, B, separator, C, a click on A lifts B and leaves C as it is.
        for (auto it = self + 1; it != buttons.end() && inGroup(*it); ++it) (*it)->SetDown(false);
        for (auto it = self; it != buttons.begin() && inGroup(*(it - 1)); --it) (*(it - 1))->SetDown(false);
    }
    if (OnClick) OnClick(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Falls back to the own item: SetMenuItem swaps it into the bar's entry, which
    // TToolBar::Notification left in place for this.
    if (AComponent == FMenuItem) SetMenuItem(nullptr);
    if (AComponent == FDropdownMenu) SetDropdownMenu(nullptr);
}
