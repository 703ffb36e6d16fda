// Reading direction: a control's BiDiMode, how it follows its parent's, and what right to left
// means for its text and scroll bar; and the touch settings every control carries.
#include "platform/controls/Controls.h"
#include "platform/rtl/LocaleInfo.h"

void TControl::SetBiDiMode(TBiDiMode value)
{
    FParentBiDiMode = false;
    if (value == FBiDiMode) return;
    FBiDiMode = value;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (value == FParentBiDiMode) return;
    FParentBiDiMode = value;
    if (value && FParent) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

// A description leaves out the default left-to-right mode, so a control being read takes its
// parent's only once read (Loaded), and only when it still follows.
void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (!FParentBiDiMode || !FParent || ComponentState().Contains(csReading)) return;
    SetBiDiMode(FParent->BiDiMode());
    FParentBiDiMode = true;
}

void TWinControl::CMBiDiModeChanged(TMessage& message)
{
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTBIDIMODECHANGED);
    TControl::CMBiDiModeChanged(message);
}

bool TControl::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && FBiDiMode == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return SysLocale.MiddleEast && FBiDiMode != bdLeftToRight; }

bool TControl::UseRightToLeftScrollBar() const
{
    return SysLocale.MiddleEast && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const
{
    if (UseRightToLeftAlignment()) {
        if (Flags & DT_RIGHT) Flags &= ~UINT{DT_RIGHT};
        else if (!(Flags & DT_CENTER)) Flags |= DT_RIGHT;
    }
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? UINT{DT_RTLREADING} : 0; }

IMPLEMENT_CLASS(TTouchManager, TPersistent, NewObject<TTouchManager>)

// Touch managers hold no setting, so one takes another's by doing nothing.
void TTouchManager::Assign(TPersistent* Source)
{
    if (!dynamic_cast<TTouchManager*>(Source)) TPersistent::Assign(Source);
}
