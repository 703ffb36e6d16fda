#include "platform/stdctrls/Mask.h"

#include <algorithm>
#include <vector>

TClass TCustomMaskEdit::StaticClass()
{
    static const TMetaClass meta("TCustomMaskEdit", TCustomEdit::StaticClass(), NewComponent<TCustomMaskEdit>,
                                 [](TMetaClass& m) { m.OnMessage(CM_EXIT, &TCustomMaskEdit::CMExit); });
    return &meta;
}

IMPLEMENT_CLASS(TMaskEdit, TCustomMaskEdit, NewComponent<TMaskEdit>)

namespace {

// One character position of an edit mask: a literal, or a kind of character that is required or
// may stay blank.
struct TMaskPosition {
    char16_t Kind;      // L letter, A letter or digit, C any, 0 digit, # digit or sign; 0 literal
    char16_t Literal;
    bool Required;
};

struct TParsedMask {
    std::vector<TMaskPosition> Positions;
    bool LeadingBlanks = false;
    char16_t Blank = u'_';
};

// Whether literals are saved with the text does not matter to the check: the edit's text always
// holds them, so the save field is only skipped.
TParsedMask ParseEditMask(const String& editMask)
{
    TParsedMask mask;
    const Integer n = editMask.Length();
    Integer i = 1;
    for (; i <= n && editMask[i] != u';'; ++i) {
        const char16_t ch = editMask[i];
        switch (ch) {
        case u'!': mask.LeadingBlanks = true; break;
        case u'>': break;
        case u'<':
            if (i < n && editMask[i + 1] == u'>') ++i;
            break;
        case u'\\':
            if (i < n) mask.Positions.push_back({0, editMask[++i], true});
            break;
        case u'L': case u'A': case u'C': case u'0': mask.Positions.push_back({ch, 0, true}); break;
        case u'l': case u'a': case u'c': mask.Positions.push_back({CharToUpper(ch), 0, false}); break;
        case u'9': mask.Positions.push_back({u'0', 0, false}); break;
        case u'#': mask.Positions.push_back({u'#', 0, false}); break;
        default: mask.Positions.push_back({0, ch, true});
        }
    }
    const Integer blankField = Pos(u";", Copy(editMask, i + 1));
    if (blankField > 0 && i + blankField < n) mask.Blank = editMask[i + blankField + 1];
    return mask;
}

bool IsDigitChar(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// A blank (the mask's blank character or a space) fills an optional position; a required one
// needs a character of its kind.
bool FitsPosition(const TMaskPosition& p, char16_t ch, char16_t blank)
{
    if (p.Kind == 0) return ch == p.Literal;
    if (!p.Required && (ch == blank || ch == u' ')) return true;
    switch (p.Kind) {
    case u'L': return IsCharAlpha(ch);
    case u'A': return IsCharAlphaNumeric(ch);
    case u'0': return IsDigitChar(ch);
    case u'#': return IsDigitChar(ch) || ch == u'+' || ch == u'-';
    default: return ch != blank;
    }
}

// The 0-based character position of text before which the first misfit lies; -1 when the text
// fits.  A text shorter than the mask is filled up with blanks, in front of it with "!".
Integer FirstMisfit(const String& editMask, const String& text)
{
    const TParsedMask mask = ParseEditMask(editMask);
    const Integer count = static_cast<Integer>(mask.Positions.size());
    const Integer length = text.Length();
    if (length > count) return count;   // characters past the mask's end never fit
    const Integer missing = count - length;
    const Integer lead = mask.LeadingBlanks ? missing : 0;
    for (Integer i = 0; i < count; ++i) {
        const Integer at = i - lead;   // 0-based position in text
        const char16_t ch = at >= 0 && at < length ? text[at + 1] : mask.Blank;
        if (!FitsPosition(mask.Positions[i], ch, mask.Blank)) return std::clamp(at, 0, length);
    }
    return -1;
}

}  // namespace

void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked()) return;
    const Integer misfit = FirstMisfit(FEditMask, EditText());
    if (misfit >= 0) ValidateError(misfit);
}

void TCustomMaskEdit::ValidateError(Integer misfit)
{
    if (!ComponentState().Contains(csDesigning) && CanFocus()) {
        const String oldValue = FOldValue;   // taking the focus back is no new entry: Reset keeps its text
        SetFocus();
        FOldValue = oldValue;
    }
    SetSelStart(misfit);
    throw EDBEditError("Invalid input value: the text does not fit the edit mask.");
}

void TCustomMaskEdit::CMExit(TMessage& message)
{
    // Only a text the user changed is checked: tabbing through an untouched field never traps the user.
    if (!ComponentState().Contains(csDesigning) && Modified()) ValidateEdit();
    InheritedMessage(StaticClass(), message);
}

void TCustomMaskEdit::SetText(const String& value)
{
    TCustomEdit::SetText(value);
    SetModified(false);
}

void TCustomMaskEdit::DoEnter()
{
    FOldValue = Text();
    TCustomEdit::DoEnter();
}

void TCustomMaskEdit::Reset()
{
    if (!Modified()) return;
    SetText(FOldValue);
}
