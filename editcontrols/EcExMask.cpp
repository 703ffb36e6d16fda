// The masked edit of the combo edits: clipboard messages filtered by the edit's command set.
#include "editcontrols/EcExMask.h"

#include "editcontrols/EcThemes.h"
#include "platform/services/Sound.h"
#include "platform/services/SysInfo.h"

IMPLEMENT_CLASS(TEcExCustomMaskEdit, TCustomMaskEdit, nullptr)

namespace {

// The command a clipboard or undo message stands for; false for any other message.
bool ClipboardCommandOf(Cardinal msg, TEcClipboardCommand& command)
{
    switch (msg) {
    case WM_COPY: command = caCopy; return true;
    case WM_CUT: command = caCut; return true;
    case WM_PASTE: command = caPaste; return true;
    case WM_CLEAR: command = caClear; return true;
    // An edit can be undone through either message, so both map to one command; filtering one
    // alone would leave undo open.
    case WM_UNDO:
    case EM_UNDO: command = caUndo; return true;
    default: return false;
    }
}

}  // namespace

void TEcExCustomMaskEdit::WndProc(TMessage& message)
{
    TEcClipboardCommand command;
    // The mapping runs first because command holds a value only when it returns true; the short
    // circuit keeps an unset one from being read.
    if (ClipboardCommandOf(message.Msg, command) && !FClipboardCommands.Contains(command)) {
        message.Result = 1;
        return;
    }
    TEcExWinControl::WndProc(message);
}

bool TEcExCustomMaskEdit::NativeTextHint() { return CheckWin32Version(5, 1) && StylesEnabled(); }

void TEcExCustomMaskEdit::SetTextHint(const String& value)
{
    FTextHint = value;
    ApplyNativeTextHint();
}

// The native hint belongs to the window, so each newly created window has to be given it again.
void TEcExCustomMaskEdit::CreateWnd()
{
    TEcExWinControl::CreateWnd();
    ApplyNativeTextHint();
}

void TEcExCustomMaskEdit::ApplyNativeTextHint()
{
    // Without a window the text just stays in FTextHint until CreateWnd sends it. The 0 makes the
    // native hint disappear as soon as the edit has the focus.
    if (NativeTextHint() && HandleAllocated())
        Perform(EM_SETCUEBANNER, 0, reinterpret_cast<std::intptr_t>(FTextHint.c_str()));
}

void TEcExCustomMaskEdit::ErrorBeep() const
{
    if (FBeepOnError) MessageBeep(0);
}

void TEcExCustomMaskEdit::ValidateError(Integer misfit)
{
    if (FRaiseException) TCustomMaskEdit::ValidateError(misfit);
}
