#pragma once
// The interface of the library's components, and asking a component for an interface, first
// through its IInterface and then through its own interface table.
#include "foundation/StyTypes.h"
#include "platform/classes/Component.h"

// Every component of the library tells which of its packages it belongs to.
struct IStyComponent : public virtual IInterface {
    static constexpr TGUID IID = TGUID::Parse("{5B0E3C71-2D4A-4F86-9A1E-7C3D20B8E414}");
    virtual TStyPackageID getStyPackage() const = 0;
};

// A nil component gives false.  On success Obj holds the interface (no reference added).
bool StySupports(TComponent* Component, const TGUID& IID, void** Obj);
