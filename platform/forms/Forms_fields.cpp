// A form and its fields with a range: a number typed outside a field's range is refused when the
// field is left or the form confirmed, with a warning that names the field as the form's labels
// name it.
#include "platform/forms/Forms.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Dialogs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdCtrls.h"

namespace {

// A caption as part of a field's name: without its accelerator marks, its blanks run together and
// none inside parentheses, without the empty "()" left where a symbol is drawn over the caption,
// without the "*" of a factor before what it multiplies, and without "=" or ":" at its end.
String NameText(const String& caption)
{
    std::u16string text;
    const std::u16string_view c = caption.u16();
    for (size_t i = 0; i < c.size(); ++i) {
        char16_t ch = c[i];
        if (ch == u'&' && ++i == c.size()) break;   // "&&" is one "&"
        ch = c[i];
        if (ch == u'*' && text.empty()) continue;
        if (ch == u' ' && (text.empty() || text.back() == u' ' || text.back() == u'(')) continue;
        if (ch == u')' && !text.empty() && text.back() == u' ') text.pop_back();
        if (ch == u')' && !text.empty() && text.back() == u'(') {
            text.pop_back();
            continue;
        }
        text += ch;
    }
    while (!text.empty() && (text.back() == u' ' || text.back() == u'=' || text.back() == u':')) text.pop_back();
    return String(text);
}

bool IsSymbol(const TCustomLabel* label) { return label->Font().Charset() == SYMBOL_CHARSET; }

// Labels in reading order: a caption on two lines before the symbol beside it, so column by
// column from the left, each from the top.
void SortByPlace(std::vector<const TCustomLabel*>& labels)
{
    std::sort(labels.begin(), labels.end(), [](const TCustomLabel* a, const TCustomLabel* b) {
        return a->Left() != b->Left() ? a->Left() < b->Left() : a->Top() < b->Top();
    });
}

// Whether a label heads the field's column: as wide as the field, in line with it, above it.
bool HeadsColumn(const TCustomLabel* label, const TWinControl* field)
{
    return label->Left() == field->Left() && label->Width() == field->Width() && label->Top() + label->Height() <= field->Top();
}

// The field's row in the table whose column the label heads, counted from 1 below the heading;
// 0 for a column of one field.
Integer RowInColumn(const TWinControl* field, const TCustomLabel* heading)
{
    Integer row = 1, fields = 0;
    const TWinControl* parent = field->Parent();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        const auto* other = dynamic_cast<const TWinControl*>(parent->Controls(i));
        if (!other || !other->Visible() || other->Left() != field->Left() || other->Width() != field->Width() ||
            other->Top() < heading->Top() + heading->Height())
            continue;
        ++fields;
        if (other->Top() < field->Top()) ++row;
    }
    return fields > 1 ? row : 0;
}

// The labels that name the field: those whose focus control it is, else the nearest one above it
// that heads its column (as wide as the field and in line with it: the fields of a table take the
// name of their column, whatever stands before them on their row, a unit for one), else the
// nearest one left of it on its row, else the nearest one right of it on its row that names what
// the field, a factor, multiplies ("* Dead load"); a symbol drawn over another caption apart.
std::vector<const TCustomLabel*> FieldLabels(const TWinControl* field)
{
    std::vector<const TCustomLabel*> focusing;
    const TCustomLabel *header = nullptr, *left = nullptr, *multiplied = nullptr;
    const TWinControl* parent = field->Parent();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        const auto* label = dynamic_cast<const TCustomLabel*>(parent->Controls(i));
        if (!label || !label->Visible() || IsSymbol(label)) continue;
        if (label->FocusControl() == field) focusing.push_back(label);
        const bool onRow = label->Top() < field->Top() + field->Height() && label->Top() + label->Height() > field->Top();
        const Integer right = label->Left() + label->Width();
        if (HeadsColumn(label, field) && (!header || label->Top() > header->Top())) header = label;
        if (onRow && label->Left() < field->Left() && (!left || right > left->Left() + left->Width())) left = label;
        if (onRow && label->Left() >= field->Left() + field->Width() && Trim(label->Caption()).u16().starts_with(u"*") &&
            (!multiplied || label->Left() < multiplied->Left()))
            multiplied = label;
    }
    if (focusing.empty() && (header || left || multiplied)) focusing.push_back(header ? header : left ? left : multiplied);
    SortByPlace(focusing);
    return focusing;
}

// The nearest control of that class the field is in, below the form.
template <class T>
const T* Around(const TWinControl* field)
{
    for (const TWinControl* p = field->Parent(); p && !p->IsFormWindow(); p = p->Parent())
        if (const auto* around = dynamic_cast<const T*>(p)) return around;
    return nullptr;
}

// Whether the user can reach the control once the pages it is on are shown: it and the controls
// it is in are enabled, and visible but for the pages.
bool Reachable(const TWinControl* control)
{
    for (const TWinControl* c = control; c && !c->IsFormWindow(); c = c->Parent())
        if (!c->Enabled() || (!c->Visible() && !dynamic_cast<const TTabSheet*>(c))) return false;
    return true;
}

// "title: name", or the one of them that is not empty.
String Titled(const String& title, const String& name)
{
    if (title.IsEmpty() || name.IsEmpty()) return title + name;
    return title + ": " + name;
}

// "between 1 and 10", "at least 1", "at most 10"; empty without bounds.
String RangeText(const TRangeViolation& v)
{
    if (v.Lowest.IsEmpty() && v.Highest.IsEmpty()) return String();
    if (v.Lowest.IsEmpty()) return "at most " + v.Highest;
    if (v.Highest.IsEmpty()) return "at least " + v.Lowest;
    return "between " + v.Lowest + " and " + v.Highest;
}

}  // namespace

String FieldName(const TWinControl* field)
{
    if (!field->Parent()) return String();
    String name;
    const std::vector<const TCustomLabel*> labels = FieldLabels(field);
    for (const TCustomLabel* label : labels) {
        const String part = NameText(label->Caption());
        if (part.IsEmpty()) continue;
        name += (name.IsEmpty() ? "" : " ") + part;
    }
    // A field of a table is named by its column and its row.
    if (labels.size() == 1 && !name.IsEmpty() && HeadsColumn(labels[0], field) && labels[0]->FocusControl() != field)
        if (const Integer row = RowInColumn(field, labels[0])) name += " (row " + IntToStr(row) + ")";
    const auto* group = Around<TCustomGroupBox>(field);
    const String title = group ? NameText(group->Caption()) : String();
    name = Titled(title, name);
    // A page named as the group on it is named once.
    if (const auto* page = Around<TTabSheet>(field); page && NameText(page->Caption()) != title)
        name = Titled(NameText(page->Caption()), name);
    return name;
}

String RangeViolationText(const String& name, const TRangeViolation& v)
{
    const String range = RangeText(v);
    if (Trim(v.Typed).IsEmpty())
        return (name.IsEmpty() ? String("The field") : name) + " is empty; it takes a number" +
               (range.IsEmpty() ? String() : " " + range) + ".";
    const String subject = (name.IsEmpty() ? String() : name + " = ") + ShortenedText(v.Typed);
    if (v.Fit == nfTooLarge) return subject + " is too large.";
    if (v.Fit == nfTooSmall) return subject + " is too small.";
    if (v.Decimals >= 0) return subject + " " + MoreDecimalsWords(static_cast<int>(v.Decimals)) + ".";
    return subject + (v.Fit == nfNoNumber || range.IsEmpty() ? String(" is no number.") : " is not " + range + ".");
}

// The focus goes back at once, and a press in progress ends; the warning opens once the toolkit is
// done with the focus change, the key or the click at hand, so that the field is the window's
// focus by then and has it again when the warning closes.
bool TCustomForm::AcceptField(TWinControl* field)
{
    const std::optional<TRangeViolation> violation = field->RangeViolation();
    if (!violation) return true;
    CancelMode();
    for (TWinControl* p = field->Parent(); p && p != this; p = p->Parent())
        if (auto* page = dynamic_cast<TTabSheet*>(p); page && page->PageControl()) page->PageControl()->SetActivePage(page);
    if (field->CanFocus()) field->SetFocus();
    field->Perform(EM_SETSEL, 0, -1);
    if (FRefusal.IsEmpty()) {   // a warning on its way is not given twice
        FRefusal = RangeViolationText(FieldName(field), *violation);
        PostMessage(this, CM_FIELDREFUSED, 0, 0);
    }
    return false;
}

// The warning says what a hint at the field said: the hint goes, and covers none of its buttons.
void TCustomForm::CMFieldRefused(TMessage&)
{
    const String warning = std::exchange(FRefusal, String());
    if (warning.IsEmpty()) return;
    Application->CancelHint();
    MessageDlg(warning, mtWarning, {mbOK}, 0);
}

void TCustomForm::CMTextRefused(TMessage& message)
{
    const auto* control = reinterpret_cast<TControl*>(message.WParam);
    Application->ShowControlHint(const_cast<TControl*>(control), *reinterpret_cast<const String*>(message.LParam));
}

bool TCustomForm::AcceptFields()
{
    if (FFocusedControl && !AcceptField(FFocusedControl)) return false;
    std::vector<TWinControl*> fields;
    GetTabOrderList(fields);
    return std::all_of(fields.begin(), fields.end(), [this](TWinControl* f) {
        return f == FFocusedControl || !Reachable(f) || AcceptField(f);
    });
}

TWinControl* TCustomForm::FieldLeftFor(const TControl* target) const
{
    TWinControl* field = FFocusedControl;
    if (!field || ComponentState().Contains(csDestroying) || (target && field->ContainsControl(target)) ||
        CancelsForm(target))
        return nullptr;
    return field;
}

bool TCustomForm::MayLeaveFieldFor(const TControl* target)
{
    TWinControl* field = FieldLeftFor(target);
    return !field || AcceptField(field);
}

bool TCustomForm::FieldRefusesLeavingFor(const TControl* target)
{
    TWinControl* field = FieldLeftFor(target);
    return field && field->RangeViolation().has_value();
}

bool TCustomForm::CancelsForm(const TControl* control)
{
    const auto* button = dynamic_cast<const TButton*>(control);
    return button && (button->Cancel() || button->ModalResult() == mrCancel);
}
