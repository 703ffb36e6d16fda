// What the stability drawings window does with its styled controls: the spin edit of the text
// size and the four buttons.
#include "analysis/ReportEpures.h"

#include <algorithm>

#include "foundation/StyButton.h"
#include "platform/classes/TypInfo.h"
#include "styledcontrols/StySpinEdit.h"

void TReportEpures::PublishStyledControls(TMetaClass& m)
{
    using C = TReportEpures;
    TPublished<C>(&m)
        .Field("SpinEditFont", &C::SpinEditFont)
        .Field("ButtonPrint", &C::ButtonPrint)
        .Field("ButtonCopy", &C::ButtonCopy)
        .Field("ButtonSave", &C::ButtonSave)
        .Field("ButtonClose", &C::ButtonClose);
}

// A size typed out of the spin edit's range draws at the nearest bound until the form refuses it.
Integer TReportEpures::FontSize() const
{
    return std::clamp(SpinEditFont->Value(), SpinEditFont->MinValue(), SpinEditFont->MaxValue());
}

void TReportEpures::SetButtonCaptions()
{
    ButtonCopy->SetCaption("Copy image");
    ButtonSave->SetCaption("Save image");
    ButtonClose->SetCaption("Close");
    ButtonPrint->SetCaption("Print image");
}
