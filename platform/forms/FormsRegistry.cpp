// Published properties and class registration of the forms and dialogs.
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Frames.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

// Describes enumerations by name and publishes the properties and events of forms, hint windows
// and dialogs, so that form descriptions can refer to them by text. Each TypeInfoOf overload is
// chosen by its parameter's type alone and hands out one shared table. RegisterFormClasses does
// the rest in a single pass: first the standard controls, then the property tables with their
// defaults, and last the list of classes. It has to run before a description that uses these
// classes is read.
const TEnumTypeInfo& TypeInfoOf(TFormStyle)
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The names stand in the order of the enumerators: fsMDIForm has the value 2 and its name is
    // at index 2. A new enumerator needs its name at the same place here.
    static const TEnumTypeInfo info("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TPosition)
{
    static const TEnumTypeInfo info("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                                  "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                                  "poOwnerFormCenter"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TWindowState)
{
    static const TEnumTypeInfo info("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TBorderIcon)
{
    // The last argument names the set type over this enumeration, Set<TBorderIcon>, which is the
    // type of the published BorderIcons property.
    static const TEnumTypeInfo info("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, "TBorderIcons");
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TCloseAction)
{
    static const TEnumTypeInfo info("TCloseAction", {"caNone", "caHide", "caFree", "caMinimize"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TFileEditStyle)
{
    static const TEnumTypeInfo info("TFileEditStyle", {"fsEdit", "fsComboBox"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TOpenOption)
{
    static const TEnumTypeInfo info(
        "TOpenOption",
        {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
         "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
         "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
         "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent",
         "ofForceShowHidden"},
        "TOpenOptions");
    return info;
}

void RegisterFormClasses()
{
    // Set before the work starts, so a second call returns at once, even one made while the first
    // is still registering.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterStdControlClasses();
    // The first four entries name no getter or setter; they only state a form's own defaults for
    // properties it inherits. The other defaults repeat the field initialisers of TCustomForm,
    // such as 96 for FPixelsPerInch and bsSizeable for FBorderStyle, so change both together.
    TPublished<TCustomForm>(TCustomForm::StaticClass())
        .Property("Color").Default(clBtnFace)
        .Property("ParentColor").Default(false)
        .Property("ParentFont").Default(false)
        .Property("Visible").Default(false)
        .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
            .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable)
        .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal)
        .Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch).Default(96)
        .Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true)
        .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false)
        .Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
        .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned)
        .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal)
        .Property("OnActivate", &TCustomForm::OnActivate)
        .Property("OnClose", &TCustomForm::OnClose)
        .Property("OnCloseQuery", &TCustomForm::OnCloseQuery)
        .Property("OnCreate", &TCustomForm::OnCreate)
        .Property("OnDeactivate", &TCustomForm::OnDeactivate)
        .Property("OnDestroy", &TCustomForm::OnDestroy)
        .Property("OnHide", &TCustomForm::OnHide)
        .Property("OnPaint", &TCustomForm::OnPaint)
        .Property("OnShow", &TCustomForm::OnShow);

    TPublished<THintWindow>(THintWindow::StaticClass())
        .Property("ParentColor").Default(false)
        .Property("ParentFont").Default(false)
        .Property("Visible").Default(false);

    // The text properties are read through lambdas, which return the string by value whatever the
    // getter's own return type is.
    TPublished<TOpenDialog>(TOpenDialog::StaticClass())
        .Property("DefaultExt", [](TOpenDialog* d) { return d->DefaultExt(); }, &TOpenDialog::SetDefaultExt)
        .Property("FileName", [](TOpenDialog* d) { return d->FileName(); }, &TOpenDialog::SetFileName)
        .Property("Filter", [](TOpenDialog* d) { return d->Filter(); }, &TOpenDialog::SetFilter)
        .Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1)
        .Property("InitialDir", [](TOpenDialog* d) { return d->InitialDir(); }, &TOpenDialog::SetInitialDir)
        .Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
            .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing})
        .Property("Title", [](TOpenDialog* d) { return d->Title(); }, &TOpenDialog::SetTitle)
        .Property("OnClose", &TOpenDialog::OnClose)
        .Property("OnShow", &TOpenDialog::OnShow);

    TPublished<TPrintDialog>(TPrintDialog::StaticClass())
        .Property("Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies).Default(1);

    // TForm and TFrame get no property table in this function, yet they must be listed here to be
    // registered as classes.
    RegisterClasses({TCustomForm::StaticClass(), TForm::StaticClass(), THintWindow::StaticClass(),
                     TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TPrintDialog::StaticClass(),
                     TFrame::StaticClass()});
}
