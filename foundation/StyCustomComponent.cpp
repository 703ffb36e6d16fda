// Update counting and change notification of the library's components.
#include "foundation/StyCustomComponent.h"

// Counts nested updates and holds back OnChange while one is open. Suppressed changes are not
// remembered: the EndUpdate that reaches zero raises a single Change, and only if it is passed
// true.
IMPLEMENT_CLASS(TStyCustomComponent, TComponent, NewComponent<TStyCustomComponent>)

TStyCustomComponent::TStyCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

bool TStyCustomComponent::GetInterface(const TGUID& iid, void** obj)
{
    if (iid == IStyComponent::IID) return ProvideInterface<IStyComponent>(this, obj);
    return TComponent::GetInterface(iid, obj);
}

void TStyCustomComponent::BeginUpdate()
{
    ++FUpdateCount;
}

void TStyCustomComponent::EndUpdate(bool aValue)
{
    // An EndUpdate without a BeginUpdate leaves the count at 0 and can still raise Change.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && aValue) Change();
}

void TStyCustomComponent::GetChange(TObject*)
{
    Change();
}

void TStyCustomComponent::Change()
{
    if (OnChange && !IsUpdating()) OnChange(this);
}
