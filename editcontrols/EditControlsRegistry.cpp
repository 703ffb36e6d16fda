/*
 * Fills the property tables of the combo, numeric, calculator and file-name edits, then registers
 * the concrete controls by class. RegisterEditControlClasses() is the one entry point and runs its
 * steps once per process. The three publishing functions attach properties to the base classes,
 * each giving a name, accessors, a default and, where needed, a rule for whether the value is
 * stored. That work comes before the controls are registered, so a class found by name already has
 * its properties.
 */
#include "editcontrols/EditControlsRegistry.h"

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EcLibUtils.h"
#include "editcontrols/EcSpeedButton.h"
#include "editcontrols/EcxSlider.h"
#include "editcontrols/Gpshape.h"
#include "editcontrols/TextEdit.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

namespace {

// The combo edit's published side, as its descendants publish it.
void PublishComboEdit()
{
    using E = TEcCustomComboEdit;
    // Flat has no field of its own: it is Ctl3D negated, so writing Flat = true calls
    // SetCtl3D(false). It is stored only while ParentCtl3D is false, because otherwise the value
    // comes from the parent. Glyph is stored only while ImageKind is ikCustom. Its getter hands
    // out the address of the control's own bitmap, and its setter takes a pointer, hence the two
    // lambdas.
    TPublished<E>(E::StaticClass())
        .Property("Alignment", &E::Alignment, &E::SetAlignment).Default(taLeftJustify)
        .Property("AlwaysEnableButton", &E::AlwaysEnableButton, &E::SetAlwaysEnableButton).Default(false)
        .Property("BeepOnError", &E::BeepOnError, &E::SetBeepOnError).Default(true)
        .Property("ButtonFlat", &E::ButtonFlat, &E::SetButtonFlat).Default(false)
        .Property("ButtonHint", &E::ButtonHint, &E::SetButtonHint)
        .Property("ButtonWidth", &E::ButtonWidth, &E::SetButtonWidth).Stored([](E* e) { return e->IsButtonWidthStored(); })
        .Property("ClickKey", &E::ClickKey, &E::SetClickKey).Type("TShortCut").Default(32808)
        .Property("ClipboardCommands", &E::ClipboardCommands, &E::SetClipboardCommands)
        .Default(TEcClipboardCommands{caCopy, caCut, caPaste, caClear, caUndo})
        .Property("DirectInput", &E::DirectInput, &E::SetDirectInput).Default(true)
        .Property("DisabledColor", &E::DisabledColor, &E::SetDisabledColor).Type("TColor").Default(clWindow)
        .Property("DisabledTextColor", &E::DisabledTextColor, &E::SetDisabledTextColor).Type("TColor").Default(clGrayText)
        .Property("DotNetHighlighting", &E::DotNetHighlighting, &E::SetDotNetHighlighting).Default(false)
        .Property("Flat", [](E* e) { return !e->Ctl3D(); }, [](E* e, bool v) { e->SetCtl3D(!v); })
            .Stored([](E* e) { return !e->ParentCtl3D(); })
        .Property("ParentFlat", &E::ParentCtl3D, &E::SetParentCtl3D).Default(true)
        // the flat look goes to the form as Flat and ParentFlat; older forms still give these
        .Property("Ctl3D").Stored(false)
        .Property("ParentCtl3D").Stored(false)
        .Property("Glyph", [](E* e) { return &e->Glyph(); }, [](E* e, TBitmap* v) { e->SetGlyph(v); })
        .Stored([](E* e) { return e->ImageKind() == ikCustom; })
        .Property("ImageKind", &E::ImageKind, &E::SetImageKind).Default(ikCustom)
        .Property("ImageIndex", &E::ImageIndex, &E::SetImageIndex).Default(-1)
        .Property("Images", &E::Images, &E::SetImages)
        .Property("NumGlyphs", &E::NumGlyphs, &E::SetNumGlyphs).Default(1)
        .Property("PopupAlign", &E::PopupAlign, &E::SetPopupAlign).Default(epaRight)
        .Property("ReadOnly", &E::ReadOnly, &E::SetReadOnly).Default(false)
        .Property("ShowButton", &E::ShowButton, &E::SetShowButton).Default(true)
        .Property("TextHint", [](E* e) { return e->TextHint(); }, &E::SetTextHint)
        .Property("OnButtonClick", &E::OnButtonClick)
        .Property("OnPopupShown", &E::OnPopupShown)
        .Property("OnPopupHidden", &E::OnPopupHidden);
}

// Publishes two classes, the numeric edit and the calculator edit; the second call adds just the
// one property that belongs to TEcCustomCalcEdit.
void PublishNumEdit()
{
    using E = TEcCustomNumEdit;
    // DisplayFormat has no constant default. Its Stored test asks BaseDisplayFormat() each time it
    // runs, so a format equal to the current base format is left out of the description. ImageKind
    // is given ikDefault as its default here, where PublishComboEdit gives ikCustom, so the same
    // property has a different default in the two classes.
    TPublished<E>(E::StaticClass())
        .Property("Alignment", &E::Alignment, &E::SetAlignment).Default(taRightJustify)
        .Property("CheckOnExit", &E::CheckOnExit, &E::SetCheckOnExit).Default(false)
        .Property("DecimalPlaceRound", &E::DecimalPlaceRound, &E::SetDecimalPlaceRound).Default(false)
        .Property("DecimalPlaces", &E::DecimalPlaces, &E::SetDecimalPlaces).Default(2)
        .Property("DecimalPlacesAlwaysShown", &E::DecimalPlacesAlwaysShown, &E::SetDecimalPlacesAlwaysShown).Default(false)
        .Property("DisplayFormat", [](E* e) { return e->DisplayFormat(); }, &E::SetDisplayFormat).NoDefault()
        .Stored([](E* e) { return e->DisplayFormat() != TEcNumberRules::BaseDisplayFormat(); })
        .Property("FormatOnEditing", &E::FormatOnEditing, &E::SetFormatOnEditing).Default(false)
        .Property("ImageKind", &E::ImageKind, &E::SetImageKind).Default(ikDefault)
        .Property("MaxValue", &E::MaxValue, &E::SetMaxValue)
        .Property("MinValue", &E::MinValue, &E::SetMinValue)
        .Property("ZeroEmpty", &E::ZeroEmpty, &E::SetZeroEmpty).Default(true)
        .Property("Value", &E::Value, &E::SetValue)
        // The text shows Value, which the description holds.
        .Property("Text", [](E* e) { return e->Text(); }, &E::SetText).Stored(false);
    // EnablePopupChange is attached to the calculator class rather than to TEcCustomNumEdit, so a
    // plain numeric edit does not publish it.
    TPublished<TEcCustomCalcEdit>(TEcCustomCalcEdit::StaticClass())
        .Property("EnablePopupChange", &TEcCustomCalcEdit::EnablePopupChange, &TEcCustomCalcEdit::SetEnablePopupChange)
        .Default(false);
}

// Works in two levels: what concerns completion, dialogs and dropped files goes on TEcFileDirEdit,
// and what concerns a single file name goes on TEcFilenameEdit.
void PublishFilenameEdit()
{
    using E = TEcFileDirEdit;
    // AlwaysEnableButton is named here without accessors, only to change its default to true.
    // PublishComboEdit gives that name its getter and setter, with false as the default, so the
    // name must stay spelled the same in both places.
    TPublished<E>(E::StaticClass())
        .Property("AutoCompleteOptions", &E::AutoCompleteOptions, &E::SetAutoCompleteOptions)
        .Default(TEcAutoCompleteOptions{acoAutoSuggest})
        .Property("AutoCompleteFileOptions", &E::AutoCompleteFileOptions, &E::SetAutoCompleteFileOptions)
        .Default(TEcAutoCompleteFileOptions{acfFileSystem})
        .Property("AlwaysEnableButton").Default(true)
        .Property("ImageKind", &E::ImageKind, &E::SetImageKind).Default(ikDefault)
        .Property("OnBeforeDialog", &E::OnBeforeDialog)
        .Property("OnAfterDialog", &E::OnAfterDialog)
        .Property("OnDropFiles", &E::OnDropFiles);
    using F = TEcFilenameEdit;
    // DialogTitle and Filter are stored by comparing them with the class's default texts, so
    // changing one of those texts also changes which forms write the property. FileName,
    // FileEditStyle and HistoryList are published but not stored, so they can be reached by name
    // without being saved with the form. HistoryList has a null setter, which leaves it readable
    // only.
    TPublished<F>(F::StaticClass())
        .Property("AddQuotes", &F::AddQuotes, &F::SetAddQuotes).Default(true)
        .Property("DefaultExt", &F::DefaultExt, &F::SetDefaultExt)
        .Property("DialogKind", &F::DialogKind, &F::SetDialogKind).Default(dkOpen)
        .Property("DialogOptions", &F::DialogOptions, &F::SetDialogOptions).Default(TOpenOptions{ofHideReadOnly})
        .Property("DialogTitle", &F::DialogTitle, &F::SetDialogTitle).NoDefault()
        .Stored([](F* f) { return f->DialogTitle() != TEcFilenameEdit::DefaultDialogTitle; })
        .Property("DisplayLocalizedName", &F::DisplayLocalizedName, &F::SetDisplayLocalizedName).Default(false)
        .Property("FileEditStyle", &F::FileEditStyle, &F::SetFileEditStyle).Stored(false)
        .Property("FileName", &F::FileName, &F::SetFileName).Stored(false)
        .Property("Filter", &F::Filter, &F::SetFilter).NoDefault()
        .Stored([](F* f) { return f->Filter() != TEcFilenameEdit::DefaultFilter; })
        .Property("FilterIndex", &F::FilterIndex, &F::SetFilterIndex).Default(1)
        .Property("GroupIndex", &F::GroupIndex, &F::SetGroupIndex).Default(-1)
        .Property("HistoryList", [](F* f) { return &f->HistoryList(); }, nullptr).Stored(false)
        .Property("InitialDir", &F::InitialDir, &F::SetInitialDir);
}

}  // namespace

// Call this before any form description that names one of these controls is loaded.
void RegisterEditControlClasses()
{
    static bool done = false;
    if (done) return;
    // The flag is set before the work starts, so a call made from within one of the steps below
    // returns at once instead of publishing everything twice.
    done = true;
    RegisterStdControlClasses();
    RegisterEcCursors();
    PublishComboEdit();
    PublishNumEdit();
    PublishFilenameEdit();
    // Only the concrete controls are listed. The custom base classes receive properties above but
    // cannot be created by name through this list. TManyShape needs no publishing function here,
    // because its StaticClass() fills its own table.
    RegisterClasses({TExtendEdit::StaticClass(), TManyShape::StaticClass(), TEcxSlider::StaticClass(),
                     TEcCalcEdit::StaticClass(), TEcFilenameEdit::StaticClass(), TEcSpeedButton::StaticClass(),
                     TEcImageSpeedButton::StaticClass()});
}
