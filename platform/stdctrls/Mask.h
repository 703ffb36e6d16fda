#pragma once
// The masked edit: the native edit of Edits.h with an edit mask its text is checked against when
// the focus leaves it (ValidateEdit), and the reset to the text the edit had when it was
// entered.  Typing is not filtered by the mask.
#include "platform/rtl/Exceptions.h"
#include "platform/stdctrls/Edits.h"

// The text of a masked edit does not fit its mask.
DORVANE_EXCEPTION(EDBEditError, Exception);

// An edit mask is "mask;save;blank".  Its characters: L letter, A letter or digit, C any character,
// 0 digit (required); l, a, c, 9 the same optional, # optional digit or sign; \ takes the next
// character as a literal; > upper case and < lower case from there on, <> no conversion; ! puts the
// blanks of a short text before it instead of after it; any other character is a literal.  The
// save field ("0": literals not saved) and the blank character (default "_") follow.
class TCustomMaskEdit : public TCustomEdit {
    DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    explicit TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& value) { FEditMask = value; }
    bool IsMasked() const { return !FEditMask.IsEmpty(); }
    String EditText() const { return Text(); }
    void SetEditText(const String& value) { SetText(value); }
    // Checks the text against the mask: a required position blank or missing, a character of
    // the wrong kind, a literal out of place or a character past the mask's end is an error
    // (ValidateError).  An edit without a mask always passes.
    virtual void ValidateEdit();
    // Back to the text held when the edit was entered, when it was modified.
    virtual void Reset();
    // Writing the text by program clears the modified flag, also when the text stays the same.
    void SetText(const String& value) override;

protected:
    // A text that does not fit: the edit takes the focus back with the caret before the first
    // misfit (0-based), and EDBEditError is raised.
    virtual void ValidateError(Integer misfit);
    void DoEnter() override;
    // The focus leaves only a text that fits the mask (ValidateEdit first).
    void CMExit(TMessage& message);

private:
    String FEditMask;
    String FOldValue;
};

class TMaskEdit : public TCustomMaskEdit {
    DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
