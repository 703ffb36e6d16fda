// The key preview the program's input dialogs have: Enter moves the focus on as Tab does, and the
// key goes no further.
#pragma once

#include "platform/forms/Forms.h"

class TEnterAsTab : public TObject {
public:
    // Installs itself as the form's key preview; it must live while the form uses it.
    explicit TEnterAsTab(TForm& form) : FForm(form)
    {
        form.SetKeyPreview(true);
        form.OnKeyDown = TKeyEvent(this, &TEnterAsTab::KeyDown);
    }
    void KeyDown(TObject*, Word& key, TShiftState)
    {
        if (key != VK_RETURN) return;
        FForm.SelectNext(FForm.ActiveControl(), true, true);
        key = 0;
    }

private:
    TForm& FForm;
};
