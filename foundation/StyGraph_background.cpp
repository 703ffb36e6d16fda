// Parent backgrounds: a transparent control finds the background bitmap of its parent (or of the
// form's background provider) through IStyBackground and maps its points into it.
#include "foundation/StyGraph.h"
#include "foundation/intfStyBase.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Forms.h"

namespace {

// Gives a control access to the background behind it by asking its parent for an IStyBackground. A
// parent that is a form is not asked itself; FormProvider searches its components instead. The
// source is looked up afresh on each call and nothing is stored here. ParentBackBitmapCheck tells
// whether a background can be used, GetParentBackBitmap delivers it and MapPointToParentBack finds
// the place in it, while UpdateBackControls passes changes the other way, to the controls that use
// this one.
IStyBackground* Background(TComponent* component)
{
    void* obj = nullptr;
    return StySupports(component, IStyBackground::IID, &obj) ? static_cast<IStyBackground*>(obj) : nullptr;
}

bool IsForm(const TWinControl* control) { return dynamic_cast<const TCustomForm*>(control) != nullptr; }

// The first component owned by the form that is not a control and offers a background.
IStyBackground* FormProvider(TWinControl* form)
{
    for (Integer i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (dynamic_cast<TControl*>(c)) continue;
        if (IStyBackground* b = Background(c)) return b;
    }
    return nullptr;
}

}  // namespace

TBitmap* GetParentBackBitmap(TControl* Control)
{
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    if (!parent) return nullptr;
    if (IsForm(parent)) {
        IStyBackground* provider = FormProvider(parent);
        return provider ? provider->BackBitmap() : nullptr;
    }
    IStyBackground* b = Background(parent);
    return b ? b->BackBitmap() : nullptr;
}

// The control needs an IStyBackground of its own even on a form, but isTransparentSet is asked
// just when the parent is not a form.
bool ParentBackBitmapCheck(TControl* Control)
{
    IStyBackground* own = Background(Control);
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    if (!own || !parent) return false;
    if (IsForm(parent)) {
        IStyBackground* provider = FormProvider(parent);
        return provider && provider->BackBitmapCheck();
    }
    IStyBackground* b = Background(parent);
    return b && own->isTransparentSet() && b->BackBitmapCheck();
}

// Without a parent or a background source the point comes back unchanged. On a form, a control at
// (10, 20) turns (3, 4) into (13, 24).
void MapPointToParentBack(TControl* Control, TPoint Point, TPoint& Result)
{
    Result = Point;
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    if (!parent) return;
    if (IsForm(parent)) {
        if (FormProvider(parent)) Result = {Control->Left() + Point.X, Control->Top() + Point.Y};
        return;
    }
    if (IStyBackground* b = Background(parent)) {
        const TPoint at = b->BackMapPoint({Control->Left(), Control->Top()});
        Result = {Point.X + at.X, Point.Y + at.Y};
    }
}

HPALETTE GetParentBackPalette(TControl* Control)
{
    if (!ParentBackBitmapCheck(Control)) return nullptr;
    const TBitmap* back = GetParentBackBitmap(Control);
    return back ? back->PaletteHandle() : nullptr;
}

void UpdateBackControls(TControl* Control)
{
    IStyBackground* own = Background(Control);
    if (!own) return;
    for (Integer i = 0; i < own->BackControlCount(); ++i) {
        TControl* user = own->BackControl(i);
        // A control listed among its own users is not told to update itself.
        if (user == Control) continue;
        if (IStyBackground* b = Background(user)) b->BackUpdate();
    }
}
