/*
 * Keeps the tree of menu items behind main and popup menus, and converts shortcuts between key
 * with modifiers, number and text. Each menu owns a root item, and the items the user adds hang
 * below it. The item setters and list operations end in Changed, which tells the window system
 * about the item and its parent and then informs the menu; a main menu passes this on to its
 * window. A key press travels through IsShortCut and FindItemByShortCut to Click. Parents delete
 * their children, and a dying child takes itself out of its parent's list through Remove.
 */
#include "platform/stdctrls/Menus.h"

#include <algorithm>

#include "platform/graphics/Bitmaps.h"
#include "platform/rtl/RtlConsts.h"

namespace {

struct TKeyName {
    Word Key;
    const char* Name;
};
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"}, {VK_HOME, "Home"}, {VK_LEFT, "Left"},
    {VK_UP, "Up"}, {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// An empty result means the key has no name. ShortCutToText and TextToShortCut both rely on that,
// so a key added here works in both directions.
String KeyName(Word key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String::FromChar(static_cast<char16_t>(key));
    // The function key codes are consecutive: VK_F5 - VK_F1 + 1 gives 5, hence "F5".
    if (key >= VK_F1 && key <= VK_F12) return "F" + IntToStr(key - VK_F1 + 1);
    for (const TKeyName& k : KeyNames)
        if (k.Key == key) return k.Name;
    return "";
}

void NotifyBackend(TMenuItem* item)
{
    // An item without backend data has nothing on the window system's side to bring up to date.
    if (item->BackendData() && WindowSystemRegistered()) WindowSystem().MenuItemChanged(item);
}

std::function<void(TMenuItem*)>& MenuSelectHook()
{
    // A local static is built on first use, so the hook can be set even while other globals are
    // still being initialised.
    static std::function<void(TMenuItem*)> hook;
    return hook;
}

}  // namespace

void SetMenuSelectHook(std::function<void(TMenuItem*)> hook) { MenuSelectHook() = std::move(hook); }

void MenuItemSelected(TMenuItem* item)
{
    if (MenuSelectHook()) MenuSelectHook()(item);
}

TShortCut ShortCut(Word Key, TShiftState Shift)
{
    // The low byte holds the key and the modifier flags are or-ed onto it, so a wider key code
    // would spill into the flags. The 0 returned here matches no item in FindItemByShortCut.
    if (Key & 0xFF00) return 0;
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift)
{
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut ShortCut)
{
    String name = KeyName(ShortCut & 0xFF);
    // A key without a name gives no text at all, rather than a bare "Ctrl+".
    if (name.IsEmpty()) return "";
    String prefix;
    if (ShortCut & scShift) prefix += "Shift+";
    if (ShortCut & scCtrl) prefix += "Ctrl+";
    if (ShortCut & scAlt) prefix += "Alt+";
    return prefix + name;
}

// Prefixes are taken off in any order and case: "ctrl+shift+f5" leaves "f5" with scCtrl and
// scShift set. The rest must then equal a whole key name, otherwise the result is 0 and the
// modifiers already read are dropped.
TShortCut TextToShortCut(const String& Text)
{
    String rest = Text;
    TShortCut mods = 0;
    for (;;) {
        if (SameText(Copy(rest, 1, 6), "Shift+")) { mods |= scShift; rest = Copy(rest, 7); }
        else if (SameText(Copy(rest, 1, 5), "Ctrl+")) { mods |= scCtrl; rest = Copy(rest, 6); }
        else if (SameText(Copy(rest, 1, 4), "Alt+")) { mods |= scAlt; rest = Copy(rest, 5); }
        else break;
    }
    for (Word key = 1; key < 256; ++key) {
        String name = KeyName(key);
        if (!name.IsEmpty() && SameText(name, rest)) return static_cast<TShortCut>(mods | key);
    }
    return 0;
}

// Keeps an ampersand from marking a hotkey: "R&D" becomes "R&&D", which StripHotkey turns back
// into "R&D".
String LiteralCaption(const String& text) { return StringReplace(text, "&", "&&", rfReplaceAll); }

String StripHotkey(const String& text)
{
    String r;
    for (int i = 1; i <= text.Length(); ++i) {
        if (text[i] == u'&') {
            // A doubled ampersand stands for one real character and both are consumed here: "Cut
            // && &Paste" gives "Cut & Paste". A single one is dropped, also at the end of the
            // text.
            if (i < text.Length() && text[i + 1] == u'&') { r += u'&'; ++i; }
            continue;
        }
        r += text[i];
    }
    return r;
}

// ---------------------------------------------------------------- TMenuItem
IMPLEMENT_CLASS(TMenuItem, TComponent, NewComponent<TMenuItem>)

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Comes before the children are deleted: each of them calls Remove on this item, which checks
    // csDestroying to skip Changed. That same Remove shrinks FItems, so the loop ends.
    Destroying();
    while (!FItems.empty()) delete FItems.back();
    if (FParent) FParent->Remove(this);
    if (FBackend && WindowSystemRegistered()) WindowSystem().MenuItemDestroyed(this);
}

TMenuItem* TMenuItem::Items(Integer index) const
{
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorMessage(index));
    return FItems[index];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(Integer Index, TMenuItem* Item)
{
    // Both checks come before the first write, so a refused insert leaves the item and this list
    // as they were. From here on this item deletes the inserted one in its destructor.
    if (Item->FParent) throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EListError(ListIndexErrorMessage(Index));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Item->FMenu = FMenu;
    Changed();
}

// Items checks the index, and the destructor of the deleted item removes it from FItems.
void TMenuItem::Delete(Integer Index) { delete Items(Index); }

// Only unlinks the item without freeing it; an item removed this way is no longer deleted with its
// former parent.
void TMenuItem::Remove(TMenuItem* Item)
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) throw EInvalidOperation("Sub-menu is not in menu");
    FItems.erase(it);
    Item->FParent = nullptr;
    if (!ComponentState().Contains(csDestroying)) Changed();
}

void TMenuItem::Clear()
{
    while (!FItems.empty()) delete FItems.back();
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Searches the direct children only, ignoring case and hotkey marks: "open" finds "&Open".
TMenuItem* TMenuItem::Find(const String& ACaption) const
{
    for (TMenuItem* i : FItems)
        if (SameText(StripHotkey(i->FCaption), StripHotkey(ACaption))) return i;
    return nullptr;
}

// Climbs to the root because Insert sets FMenu on the inserted item alone. A submenu filled before
// it was attached has children whose own FMenu was not updated.
TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* i = this;
    while (i->FParent) i = i->FParent;
    return i->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const
{
    // An item at the top level names the menu as its parent, not the root item. SetParentComponent
    // is the counterpart and puts an item given a menu below that menu's root.
    if (FParent && !FParent->FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    // The old parent must be left first, since Insert throws for an item that still has one. With
    // a Value that is neither menu nor item, null included, the item stays detached.
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // Runs over a copy, so the loop's iterators stay valid if Proc adds items or takes some out.
    for (TMenuItem* i : std::vector<TMenuItem*>(FItems))
        if (i->Owner() == Root) Proc(i);
}

void TMenuItem::Changed()
{
    NotifyBackend(this);
    if (FParent) NotifyBackend(FParent);
    if (TMenu* menu = GetParentMenu(); menu && !menu->ComponentState().Contains(csDestroying)) menu->MenuChanged(this);
}

// These setters compare first, so writing the same value again sends no notification; an OnChange
// handler that sets a fixed value therefore does not call itself without end.
void TMenuItem::SetCaption(const String& value) { if (value != FCaption) { FCaption = value; Changed(); } }
void TMenuItem::SetEnabled(bool value) { if (value != FEnabled) { FEnabled = value; Changed(); } }
void TMenuItem::SetVisible(bool value) { if (value != FVisible) { FVisible = value; Changed(); } }
// A menu has one default item: the item made default takes the mark from the others.
void TMenuItem::SetDefault(bool value)
{
    if (value == FDefault) return;
    if (value && FParent)
        for (TMenuItem* i : FParent->FItems)
            if (i != this && i->FDefault) {
                // Written directly and reported by the sibling itself; at that moment this item
                // does not carry the mark yet.
                i->FDefault = false;
                i->Changed();
            }
    FDefault = value;
    Changed();
}
void TMenuItem::SetRadioItem(bool value) { if (value != FRadioItem) { FRadioItem = value; Changed(); } }
void TMenuItem::SetGroupIndex(Byte value) { if (value != FGroupIndex) { FGroupIndex = value; Changed(); } }
void TMenuItem::SetShortCut(TShortCut value) { if (value != FShortCut) { FShortCut = value; Changed(); } }
void TMenuItem::SetImageIndex(Integer value) { if (value != FImageIndex) { FImageIndex = value; Changed(); } }
void TMenuItem::SetHint(const String& value) { if (value != FHint) { FHint = value; Changed(); } }

void TMenuItem::SetChecked(bool value)
{
    if (value == FChecked) return;
    FChecked = value;
    // A checked radio item unchecks the other radio items of its group.
    if (value && FRadioItem && FParent)
        for (TMenuItem* i : FParent->FItems)
            if (i != this && i->FRadioItem && i->FGroupIndex == FGroupIndex && i->FChecked) {
                // FChecked of this item is already set here, so whoever reacts to the sibling's
                // change sees the new choice.
                i->FChecked = false;
                i->Changed();
            }
    Changed();
}

// The item's own bitmap takes precedence over the menu's images. It serves scale 1 only, leaves
// disabled untouched, and at other scales the answer is false without trying the images. From the
// images both pictures must succeed, so picture may have been written although the result is
// false.
bool TMenuItem::Picture(TBitmap& picture, TBitmap& disabled, Integer scale)
{
    if (FBitmap && !FBitmap->Empty()) {
        if (scale != 1) return false;
        picture.Assign(*FBitmap);
        return true;
    }
    const TMenu* menu = GetParentMenu();
    TComponent* images = menu ? menu->Images() : nullptr;
    return images && FImageIndex >= 0 && FPictureSource && FPictureSource(images, FImageIndex, scale, true, picture) &&
           FPictureSource(images, FImageIndex, scale, false, disabled);
}

TBitmap* TMenuItem::Bitmap()
{
    // Created on first request; while it stays empty, Picture still goes to the menu's images.
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

namespace {

// The form the component belongs to, or null.
TWinControl* OwnerForm(const TComponent* component)
{
    for (TComponent* owner = component->Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TWinControl*>(owner); form && form->IsFormWindow()) return form;
    return nullptr;
}

}  // namespace

// A command of a form whose focused field refuses its number does not run.
void TMenuItem::Click()
{
    if (!FEnabled) return;
    if (TWinControl* form = OwnerForm(this); form && !form->MayLeaveFieldFor(nullptr)) return;
    // The mark changes before OnClick, so the handler reads the new state.
    if (FAutoCheck) SetChecked(!FChecked);
    OnClick(this);
}

// ---------------------------------------------------------------- TMenu
IMPLEMENT_CLASS(TMenu, TComponent, nullptr)

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr))
{
    FItems->SetParentMenu(this);
}

TMenu::~TMenu()
{
    Destroying();
    delete FItems;
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortCut) const
{
    std::function<TMenuItem*(TMenuItem*)> search = [&](TMenuItem* parent) -> TMenuItem* {
        for (Integer i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            // 0 means no shortcut; without this test a key that ShortCut turns into 0 would hit
            // the first item that has none.
            if (item->ShortCut() == shortCut && shortCut != 0) return item;
            if (TMenuItem* found = search(item)) return found;
        }
        return nullptr;
    };
    return search(FItems);
}

// True means the key is used up, even when Click stops because the form refuses to leave its
// field.
bool TMenu::IsShortCut(Word key, TShiftState shift)
{
    TMenuItem* item = FindItemByShortCut(ShortCut(key, shift));
    if (!item || !item->Enabled() || !item->Visible()) return false;
    item->Click();
    return true;
}

void TMenu::SetImages(TComponent* value)
{
    if (value == FImages) return;
    FImages = value;
    // The images belong to the menu, so items at every depth have to be reported to the backend.
    // This bypasses Changed, and OnChange does not fire.
    const std::function<void(TMenuItem*)> show = [&show](TMenuItem* item) {
        for (Integer i = 0; i < item->Count(); ++i) {
            NotifyBackend(item->Items(i));
            show(item->Items(i));
        }
    };
    show(FItems);
}

void TMenu::MenuChanged(TMenuItem*) { OnChange(this); }

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

// ---------------------------------------------------------------- TMainMenu
IMPLEMENT_CLASS(TMainMenu, TMenu, NewComponent<TMainMenu>)

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

// Groups of Menu replace the same groups of this bar, and new groups are sorted in. Own groups 0,
// 1, 1, 5 merged with 1, 1, 3 give 0, 1, 1, 3, 5, where both 1s and the 3 come from Menu. Only the
// returned list is merged; the items keep their parents.
std::vector<TMenuItem*> TMainMenu::MergedItems(const TMainMenu* Menu) const
{
    std::vector<TMenuItem*> bar;
    for (Integer i = 0; i < Items()->Count(); ++i) bar.push_back(Items()->Items(i));
    if (!Menu) return bar;
    std::vector<Byte> replaced;
    for (Integer i = 0; i < Menu->Items()->Count(); ++i) {
        TMenuItem* add = Menu->Items()->Items(i);
        const Byte group = add->GroupIndex();
        // The own items of a group are erased only when its first item arrives; later ones of that
        // group just join it.
        if (std::find(replaced.begin(), replaced.end(), group) == replaced.end()) {
            replaced.push_back(group);
            bar.erase(std::remove_if(bar.begin(), bar.end(),
                                     [&](TMenuItem* t) { return t->GroupIndex() == group && t->GetParentMenu() == this; }),
                      bar.end());
        }
        // Stopping at the first greater group puts an item behind those of its own group, which
        // keeps Menu's order.
        auto pos = std::find_if(bar.begin(), bar.end(), [&](TMenuItem* t) { return t->GroupIndex() > group; });
        bar.insert(pos, add);
    }
    return bar;
}

void TMainMenu::MenuChanged(TMenuItem* item)
{
    TMenu::MenuChanged(item);
    if (FWindow) FWindow->Perform(CM_MENUCHANGED, 0, reinterpret_cast<std::intptr_t>(this));
}

// ---------------------------------------------------------------- TPopupMenu
IMPLEMENT_CLASS(TPopupMenu, TMenu, NewComponent<TPopupMenu>)

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

// A hook that returns true has dealt with the popup, and the window system is not asked to show
// it.
std::function<bool(TPopupMenu*, TPoint)> PopupMenuHook;

void TPopupMenu::Popup(Integer X, Integer Y)
{
    // Runs before the items are handed over, so a handler can still fill or change the menu.
    OnPopup(this);
    // The menu takes the mouse: the control that held it gets no more of its messages.
    ReleaseCapture();
    if (PopupMenuHook && PopupMenuHook(this, {X, Y})) return;
    WindowSystem().PopupMenu(Items(), {X, Y});
}
