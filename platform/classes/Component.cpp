/*
 * Keeps the ownership tree of components: who owns whom, which names are taken, and who hears of a
 * component coming or going. Owner and list entry change together in Insert and Remove, while
 * InsertComponent and RemoveComponent add the checks and the news around them. Notification
 * carries that news to the owner's other components, and the links in FFreeNotifies carry it
 * across owners. Both end in the destructor, which relies on a fixed order of steps.
 */
#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/rtl/Lists.h"

IMPLEMENT_CLASS(TComponent, TPersistent, NewComponent<TComponent>)

namespace {

String ListIndexMessage(int index)
{
    return StringReplace(SListIndexError, "%d", IntToStr(index), 0);
}

bool IsIdentStart(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

}  // namespace

bool IsValidIdent(const String& Ident)
{
    // String indices start at 1. Only ASCII letters count, so "_a1" passes while "1a" fails on its
    // first character.
    if (Ident.IsEmpty() || !IsIdentStart(Ident[1])) return false;
    for (int i = 2; i <= Ident.Length(); ++i)
        if (!IsIdentStart(Ident[i]) && !(Ident[i] >= u'0' && Ident[i] <= u'9')) return false;
    return true;
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The whole subtree is marked first, then linked components are told while the owned ones
    // still exist, and the owner is left last. When the owner is doing the freeing, FOwner is
    // already null and that last step is skipped.
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

TPersistent* TComponent::GetOwner()
{
    return FOwner;
}

void TComponent::SetName(const String& NewName)
{
    if (FName == NewName) return;
    if (!NewName.IsEmpty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // The owner does the check because names are unique within its list. Without an owner the null
    // component makes the base check return at once, though an override still sees the rename.
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    ChangeName(NewName);
}

String TComponent::GetNamePath()
{
    return FName;
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount()) throw EListError(ListIndexMessage(Index));
    return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    if (AName.IsEmpty()) return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, AName)) return component;
    return nullptr;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName)
{
    // A change of letter case only, such as "edit1" to "Edit1", is no clash and passes here.
    if (!AComponent || SameText(CurName, NewName)) return;
    TComponent* holder = FindComponent(NewName);
    if (holder && holder != AComponent) throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // The name is checked before anything moves, so a refused component stays
    // where it was.
    ValidateRename(AComponent, "", AComponent->FName);
    // The former owner lets go first, since its Remove clears FOwner, which Insert then sets.
    // Notification has to follow Insert, because it passes news on only for a component whose
    // FOwner is this one.
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // The news goes out before the unlinking: once Remove has cleared FOwner, Notification would
    // stop at its owner test and the other components would hear nothing.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it == FComponents.end()) return;
    FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // Only a component others asked to hear about is announced; the rest
        // leave quietly.
        bool designedInline = FComponentState.Contains(csDesigning) && FComponentState.Contains(csInline);
        if (instance->FComponentState.Contains(csFreeNotification) || designedInline)
            RemoveComponent(instance);
        else
            Remove(instance);
        // The instance is off the list with FOwner null, so its destructor does not call
        // RemoveComponent again. The loop reads the last entry afresh each turn, as freeing one
        // component may take others away.
        delete instance;
    }
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value)
        IncludeState(csDesigning);
    else
        ExcludeState(csDesigning);
    // The nested call uses the default SetChildren, so the change reaches the whole subtree, not
    // just the first level.
    if (SetChildren)
        for (TComponent* component : FComponents) component->SetDesigning(Value);
}

void TComponent::Updating()
{
    IncludeState(csUpdating);
}

void TComponent::Updated()
{
    ExcludeState(csUpdating);
}

void TComponent::Destroying()
{
    // An already marked component ends the walk, so the call each owned component makes from its
    // own destructor does not go through its subtree again.
    if (FComponentState.Contains(csDestroying)) return;
    IncludeState(csDestroying);
    for (TComponent* component : FComponents) component->Destroying();
}

void TComponent::SetSubComponent(bool IsSubComponent)
{
    if (IsSubComponent)
        FComponentStyle.Include(csSubComponent);
    else
        FComponentStyle.Exclude(csSubComponent);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // This comes before the owner test so that links to components of other owners are dropped as
    // well.
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // The news of one of its own components goes on to its others; one further down that holds
    // a component of another owner asked to hear of it with FreeNotification.  So a form of a
    // thousand controls, each owning a few, tells a thousand of each one added or freed.
    if (AComponent && AComponent->FOwner != this) return;
    // Last first; a notified component may remove others from the list.
    int i = ComponentCount() - 1;
    while (i >= 0) {
        FComponents[static_cast<size_t>(i)]->Notification(AComponent, Operation);
        --i;
        // If the component at 4 of five removes two, the count is 3 and i, now 3, is pulled back
        // to 2, the last valid index.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent) return;
    if (!FOwner || AComponent->FOwner != FOwner) {
        // The link is made on both sides, so either one's end clears the other. The search also
        // ends the mutual calls: A adds B, B adds A, and the call back to A finds B and stops.
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            AComponent->FreeNotification(this);
        }
    }
    // Set even when both have the same owner and no link is stored: DestroyComponents looks at
    // this flag to decide whether to announce the component.
    IncludeState(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    // Both lists lose their entry, but csFreeNotification stays set on both components.
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::RemoveFreeNotifications()
{
    while (!FFreeNotifies.empty()) {
        // The entry is popped before the other side is told, and the list is read afresh each
        // turn, because that Notification may remove further links from it.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        // The link is dropped on the other side too, even when its Notification
        // does not call the inherited one, so it never keeps a freed component.
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::Loaded()
{
    ExcludeState(csLoading);
}

HResult TComponent::QueryInterface(const TGUID& iid, void** obj)
{
    return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TComponent::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IInterface::IID) return ProvideInterface<IInterface>(this, obj);
    return TPersistent::GetInterface(iid, obj);
}
