#pragma once
// TEcExCustomMaskEdit: the masked edit under the combo edits, with the extension layer of the edit
// controls (hint colour and hint-window class, mouse enter and leave, dialog codes, the class
// library's notifications as operations, the "DotNet" frame), the clipboard commands it lets
// through and the beep of rejected input.
#include "editcontrols/EcExControls.h"
#include "editcontrols/EcTypes.h"
#include "platform/stdctrls/Mask.h"

class TEcExCustomMaskEdit : public TEcExWinControl<TCustomMaskEdit> {
    DECLARE_CLASS(TEcExCustomMaskEdit, TCustomMaskEdit)
public:
    explicit TEcExCustomMaskEdit(TComponent* AOwner) : TEcExWinControl(AOwner) {}

    // Undo, cut, copy, paste and clear messages reach the edit only for the commands in the set;
    // the others answer 1 and do nothing.
    TEcClipboardCommands ClipboardCommands() const { return FClipboardCommands; }
    virtual void SetClipboardCommands(TEcClipboardCommands value) { FClipboardCommands = value; }
    bool BeepOnError() const { return FBeepOnError; }
    virtual void SetBeepOnError(bool value) { FBeepOnError = value; }

    // The grey text an enabled, writable, unfocused and empty edit shows in place of its text.
    // From Windows XP on with visual styles the native edit shows it (EM_SETCUEBANNER), else the
    // edit paints it itself.
    const String& TextHint() const { return FTextHint; }
    virtual void SetTextHint(const String& value);
    static bool NativeTextHint();

    void WndProc(TMessage& message) override;

protected:
    void CreateWnd() override;
    // The warning sound of a refused key or paste, when BeepOnError.
    void ErrorBeep() const;
    // A text that does not fit the mask raises its error only with FRaiseException; without it
    // nothing happens, and the focus is free to leave.
    void ValidateError(Integer misfit) override;

    bool FRaiseException = true;

private:
    // Hands the hint to the native edit when that shows it.
    void ApplyNativeTextHint();

    TEcClipboardCommands FClipboardCommands{caCopy, caCut, caPaste, caClear, caUndo};
    bool FBeepOnError = true;
    String FTextHint;
};
