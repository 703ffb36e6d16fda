// The numbers of the numeric edit: normalising, converting, rounding, limiting and formatting
// its text under the locale's separators.
#include "editcontrols/EcBaseEdits.h"

#include <cmath>
#include <limits>

#include "editcontrols/EcCalc.h"
#include "platform/rtl/Exceptions.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only the space character counts as a blank here. Strings are indexed from 1; for a text of two
// blanks first ends at 3 and last stays 2, so Copy is asked for 0 characters and the result is
// empty.
String TrimBlanks(const String& s)
{
    int first = 1;
    int last = s.Length();
    while (first <= last && s[first] == u' ') ++first;
    while (last >= first && s[last] == u' ') --last;
    return Copy(s, first, last - first + 1);
}

// Computed through logarithms, so a negative exponent works as well, but the result can be off in
// its last digits; RoundValue allows for that.
Extended PowerOfTen(Extended exponent)
{
    return std::exp(std::log(10.0L) * exponent);
}

int Sign(Extended x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

}  // namespace

// A blank text never reaches the parser: it reads as the number 0, whether or not ZeroEmpty is
// set.
TNumberReading TEcNumberRules::Reading(const String& text) const
{
    if (TrimBlanks(text).IsEmpty()) return {nfNumber, 0};
    return ReadDouble(text, Settings(), Notation);
}

// The number in the precision the edit keeps.
Extended TEcNumberRules::TextValue(const String& text) const
{
    const TNumberReading read = Reading(text);
    // Every reading other than nfNumber throws, so a text that is numeric but does not fit is
    // refused like one that holds no number.
    if (read.Fit != nfNumber) throw EConvertError("'" + text + "' is not a valid floating point value");
    return read.Value;
}

// Never throws for a text that does not convert: MinValue stands in for it. Other values are
// rounded and moved into the range silently.
Extended TEcNumberRules::ReadValue(const String& text) const
{
    try {
        return LimitValue(TextValue(text), false);
    } catch (const EConvertError&) {
        return MinValue;
    }
}

Extended TEcNumberRules::ExitValue(const String& text, bool checkRange) const
{
    const Extended value = TextValue(text);
    // Called only for the ERangeError it may throw; the value returned comes from the second call.
    if (checkRange) LimitValue(value, true);
    return LimitValue(value, false);
}

Extended TEcNumberRules::RoundValue(Extended x) const
{
    if (!DecimalPlaceRound) return x;
    const Extended places = static_cast<Extended>(DecimalPlaces);
    return std::trunc(x * PowerOfTen(places) + Sign(x) * 0.50000001L) * PowerOfTen(-places);
}

// The program keeps its numbers in doubles: a bound is the double nearest it, so that a number
// typed as the bound reads as it.
Extended TEcNumberRules::Lowest() const
{
    // The lower bound holds when MinValue is below MaxValue, or when MaxValue is 0 and MinValue
    // above it: 5 and 0 mean "at least 5" with no upper bound. Equal bounds, such as 0 and 0,
    // switch off both limits.
    const bool lower = MinValue < MaxValue || (MinValue > MaxValue && MaxValue == 0);
    return lower ? static_cast<double>(MinValue) : -std::numeric_limits<Extended>::infinity();
}

Extended TEcNumberRules::Highest() const
{
    // The mirror of Lowest: a MinValue of 0 with a MaxValue of -5 means "at most -5" with no lower
    // bound.
    const bool upper = MinValue < MaxValue || (MinValue > MaxValue && MinValue == 0);
    return upper ? static_cast<double>(MaxValue) : std::numeric_limits<Extended>::infinity();
}

Extended TEcNumberRules::LimitValue(Extended x, bool raiseError) const
{
    // Rounding comes before the comparison, so the range applies to the rounded number: with
    // rounding on, 0 places and a maximum of 10, 10.4 becomes 10 and raises no error. A bound is
    // returned as it stands and is not rounded again.
    x = RoundValue(x);
    Extended limited = x;
    if (limited < Lowest()) limited = Lowest();
    else if (limited > Highest()) limited = Highest();
    if (raiseError && limited != x) {
        const int places = static_cast<int>(DecimalPlaces);
        throw ERangeError(Format("Value must be between %.*f and %.*f",
                                 {places, MinValue, places, MaxValue}, Settings()));
    }
    return limited;
}

// With ZeroEmpty the empty text is how the edit writes 0: it stands for 0, in the range or not.
std::optional<TRangeViolation> TEcNumberRules::Violation(const String& text) const
{
    TNumberReading read = Reading(text);
    // Rounded and brought to double first, because the bounds it is compared with are doubles too.
    if (read.Fit == nfNumber) read.Value = static_cast<double>(RoundValue(read.Value));
    const bool zero = ZeroEmpty && TrimBlanks(text).IsEmpty();
    // An empty text passes at once only if 0 lies in the range; otherwise NumberViolationOf judges
    // it like any other text.
    if (zero && read.Value >= Lowest() && read.Value <= Highest()) return std::nullopt;
    return NumberViolationOf(text, read, WrittenDecimals(text, Settings()), static_cast<Integer>(DecimalPlaces),
                             static_cast<double>(Lowest()), static_cast<double>(Highest()));
}

// With 2 places this gives ",0.00" or ",0.##", with 0 places "0". Only the forms with decimals ask
// for grouping, and EditText relies on the comma being the first character.
String TEcNumberRules::EditFormat() const
{
    if (DecimalPlaces == 0) return "0";
    return ",0." + StringOfChar(DecimalPlacesAlwaysShown ? u'0' : u'#', static_cast<int>(DecimalPlaces));
}

String TEcNumberRules::WrittenText(const String& format, Extended value) const
{
    const String text = format.IsEmpty() ? FloatToStr(value, Settings()) : FormatFloat(format, value, Settings());
    const std::u16string_view t = text.u16();
    const size_t exponent = t.find_first_of(u"Ee"), point = t.find(Settings().DecimalSeparator);
    if (exponent == std::u16string_view::npos) return text;
    // Counts the decimals of the mantissa: in "1.25E20" the point is at 1 and the E at 4, which
    // gives 2. Without a separator point is npos, which is not below exponent, so the count is 0.
    const size_t decimals = point < exponent ? exponent - point - 1 : 0;
    // A text with an exponent is kept only if the edit would accept it back; otherwise the number
    // is written out in full digits, grouped if the format has a comma.
    if (decimals <= DecimalPlaces && Reading(text).Fit == nfNumber) return text;
    return DigitsInFull(static_cast<double>(value), 15, Pos(",", format) > 0, Settings());
}

// Writes the value as edit text and reads it back, giving the number the edit really holds. With 2
// places and no rounding, 3.14159 is written as "3.14" and so held as 3.14. If the text does not
// read back, the value itself is returned.
Extended TEcNumberRules::HeldValue(Extended value) const
{
    const TNumberReading read = Reading(EditText(value));
    return read.Fit == nfNumber ? read.Value : value;
}

String TEcNumberRules::EditText(Extended value) const
{
    if (value == 0 && ZeroEmpty) return String();
    // Without FormatOnEditing the leading comma is dropped, so ",0.##" becomes "0.##" and the text
    // carries no thousand separators.
    const String format = FormatOnEditing ? EditFormat() : Copy(EditFormat(), EditFormat()[1] == u',' ? 2 : 1);
    return WrittenText(format, value);
}

String TEcNumberRules::DisplayText(Extended value) const
{
    const Extended held = HeldValue(value);
    const String text = WrittenText(DisplayFormat, held);
    const TNumberReading shown = Reading(text);
    // The format's own text stands unless it turns a number other than 0 into 0. With
    // DisplayFormat "0.0" and 3 places, 0.004 would show as "0.0" and is written as "0.004" below.
    if (held == 0 || shown.Fit != nfNumber || shown.Value != 0) return text;
    // A number the format rounds to 0 is written with the decimals it holds, grouped as the format.
    const String decimals = StringOfChar(u'#', static_cast<int>(DecimalPlaces));
    return WrittenText(String(Pos(",", DisplayFormat) > 0 ? "," : "") + "0." + decimals, held);
}

// Expects a text without separators. It keeps the sign and everything from the decimal separator
// or exponent on, and rebuilds the integer digits from right to left: with groups of three and a
// comma, "-1234567.5" becomes "-1,234,567.5".
String TEcNumberRules::GroupDigits(const String& s, bool grouping) const
{
    const bool isSigned = s.Length() > 0 && (s[1] == u'+' || s[1] == u'-');
    const int first = isSigned ? 2 : 1;
    int last = s.Length();   // the last integer digit
    const int point = Pos(String::FromChar(Settings().DecimalSeparator), s);
    if (point > 0) last = point - 1;
    int exponent = Pos("E", UpperCase(s));
    // Needed for a number with an exponent but no decimal separator: in "1234E5" the last integer
    // digit is at 4.
    if (exponent > 0 && exponent - 1 < last) last = exponent - 1;

    String result = Copy(s, last + 1);
    for (int i = last; i >= first; --i) {
        result = String::FromChar(s[i]) + result;
        // The test i > first keeps a separator from being put in front of the leading digit.
        if (grouping && i > first && GroupSeparatorBefore(last - i + 1, Settings()))
            result = String::FromChar(Settings().ThousandSeparator) + result;
    }
    if (isSigned) result = String::FromChar(s[1]) + result;
    return result;
}

// True when the text carries separators that Ungrouped removes and still reads as some number,
// even one that does not fit.
bool TEcNumberRules::GroupedNumber(const String& text) const
{
    return Ungrouped(text) != text && Reading(text).Fit != nfNoNumber;
}

String TEcNumberRules::RegroupedText(const String& text, bool ownSeparators) const
{
    // After a digit is added or removed the old separators can stand in the wrong places, as in
    // "1,2345", so they are taken out before the text is judged. Separators the user typed stay
    // in, and count in that judgement.
    const String t = ownSeparators ? Ungrouped(text) : text;
    if (TrimBlanks(t).IsEmpty() || Reading(t).Fit == nfNoNumber) return t;
    // Whether to group follows the comma in DisplayFormat, not the one in EditFormat.
    return GroupDigits(Ungrouped(TrimBlanks(t)), Pos(",", DisplayFormat) > 0);
}

bool TEcNumberRules::IsCalculatorKey(char16_t c) const
{
    // Tested first because the thousand separator can be a comma or a point, and both are in the
    // list of calculator keys below.
    if (c == Settings().ThousandSeparator) return false;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return IsDigit(c) || c == Settings().DecimalSeparator || String("\b\r%*+,-./=CQR_").u16().find(c) != std::u16string::npos;
}

bool TEcNumberRules::NegativeRefused(const TNumberReading& read) const
{
    // A range from 0 to 0 refuses nothing here, since it sets no limits.
    return MinValue >= 0 && MaxValue > 0 && read.Fit != nfNoNumber && read.Value < 0;
}

// Below 0 where the range takes no such number, the digit that made the number so is named.
String TEcNumberRules::TypedRefusal(const String& text) const
{
    const String why = TypedTextRefusal(text, Settings(), static_cast<Integer>(DecimalPlaces));
    // The general reasons come first; the sign is looked at only when they find nothing to refuse.
    if (!why.IsEmpty() || !NegativeRefused(Reading(text))) return why;
    return TypedTextRefusal(text, [this](const String& before, char16_t key) {
        return NegativeRefused(Reading(before + String::FromChar(key)))
                   ? u"\u201C" + String::FromChar(key) + u"\u201D is not taken here: the field takes no number below 0"
                   : String();
    });
}

// Builds the text as it would be once the key has replaced the selection, and judges that.
// selStart counts from 0, while Copy counts from 1.
String TEcNumberRules::KeyRefusal(const String& text, int selStart, int selLength, char16_t c, bool ownSeparators) const
{
    String t = text;
    if (ownSeparators) {
        // The caret and selection are converted to positions in the ungrouped text. In "1,234,567"
        // a caret at 5 follows "1,234" and becomes 4. The length has to be converted first,
        // because it still needs the old selStart.
        selLength = Ungrouped(Copy(text, selStart + 1, selLength)).Length();
        selStart = Ungrouped(Copy(text, 1, selStart)).Length();
        t = Ungrouped(text);
    }
    return TypedRefusal(Copy(t, 1, selStart) + String::FromChar(c) + Copy(t, selStart + selLength + 1));
}

// Reports only the first reason found: no number, then too many decimals, then a value below 0.
// The other range limits are not checked here.
String TEcNumberRules::PasteRefusal(const String& text) const
{
    const TNumberReading read = Reading(text);
    if (read.Fit == nfNoNumber) return NoNumberHint(text, Settings(), Notation);
    if (WrittenDecimals(text, Settings()) > static_cast<Integer>(DecimalPlaces))
        return DecimalsHint(text, static_cast<int>(DecimalPlaces));
    if (NegativeRefused(read)) return u"\u201C" + ShortenedText(text) + u"\u201D is below 0, which the field does not take.";
    return String();
}

// ---------------------------------------------------------------- TEcCustomNumEdit
IMPLEMENT_CLASS(TEcCustomNumEdit, TEcCustomComboEdit, nullptr)

TEcCustomNumEdit::TEcCustomNumEdit(TComponent* AOwner) : TEcCustomComboEdit(AOwner)
{
    // With csSetCaption a control takes its name as its text, and a name is no number.
    FControlStyle.Exclude(csSetCaption);
    TEcCustomComboEdit::SetAlignment(taRightJustify);
    SetMarksCutText(true);
    RefreshText();
    SetImageKind(ikDefault);
    UpdateTextPainting();
}

// Writes the window text through the base class. The edit's own SetText converts, limits and then
// calls RefreshText, which comes back here, so RefreshText must not use it.
void TEcCustomNumEdit::SetWindowText(const String& text)
{
    TEcCustomComboEdit::SetText(text);
}

// Not a plain getter: outside the designer it reads the window text into FValue first. The result
// is rounded but not limited, so it can lie outside the range; a text that cannot be read gives
// MinValue.
Extended TEcCustomNumEdit::Value()
{
    if (!ComponentState().Contains(csDesigning)) {
        try {
            ReadEditValue();
        } catch (const Exception&) {   // a text that does not convert, or does not fit a mask
            FValue = FRules.MinValue;
        }
    }
    return FValue;
}

void TEcCustomNumEdit::SetValue(Extended value)
{
    // A description gives the value, the range and the rounding in any order: the value it gives is
    // kept as it stands until all are read, then rounded and limited once (Loaded).
    if (ComponentState().Contains(csLoading)) {
        FValue = value;
        return;
    }
    // A value outside the range is moved to the nearest bound without an error.
    FValue = FRules.LimitValue(value, false);
    RefreshText();
    Invalidate();
}

void TEcCustomNumEdit::SetMinValue(Extended value)
{
    if (value == FRules.MinValue) return;
    FRules.MinValue = value;
    // Applies the new bound to the stored value. SetValue then rewrites the window text from it,
    // so text typed but not yet read is replaced.
    SetValue(FValue);
}

void TEcCustomNumEdit::SetMaxValue(Extended value)
{
    if (value == FRules.MaxValue) return;
    FRules.MaxValue = value;
    SetValue(FValue);
}

void TEcCustomNumEdit::SetDecimalPlaces(Cardinal value)
{
    value = std::min(value, TEcNumberRules::MaxDecimalPlaces);
    if (value == FRules.DecimalPlaces) return;
    FRules.DecimalPlaces = value;
    // Replaces any DisplayFormat set earlier, so a format of one's own has to be set after the
    // number of places.
    FRules.DisplayFormat = FRules.EditFormat();
    SetValue(FValue);
}

void TEcCustomNumEdit::SetDecimalPlacesAlwaysShown(bool value)
{
    if (value == FRules.DecimalPlacesAlwaysShown) return;
    FRules.DecimalPlacesAlwaysShown = value;
    FRules.DisplayFormat = FRules.EditFormat();
    SetValue(FValue);
}

void TEcCustomNumEdit::SetDecimalPlaceRound(bool value)
{
    if (value == FRules.DecimalPlaceRound) return;
    FRules.DecimalPlaceRound = value;
    SetValue(FValue);
    // SetValue has rewritten the text in the edit format; regrouping brings it back to the
    // grouping DisplayFormat asks for.
    if (FFocused && FRules.FormatOnEditing) RegroupEditText();
}

void TEcCustomNumEdit::SetDisplayFormat(const String& value)
{
    if (value == FRules.DisplayFormat) return;
    FRules.DisplayFormat = value;
    Invalidate();
    RefreshText();
}

void TEcCustomNumEdit::SetFormatOnEditing(bool value)
{
    if (value == FRules.FormatOnEditing) return;
    FRules.FormatOnEditing = value;
    ApplyOptions();
    if (!FFocused) return RefreshText();
    if (value) {
        RegroupEditText();
    } else {
        // The typed text is read before RefreshText overwrites it. If it does not convert, FValue
        // keeps its last value and that is written instead.
        try {
            ReadEditValue();
        } catch (const EConvertError&) {
        }
        RefreshText();
    }
}

void TEcCustomNumEdit::SetZeroEmpty(bool value)
{
    if (value == FRules.ZeroEmpty) return;
    FRules.ZeroEmpty = value;
    RefreshText();
}

void TEcCustomNumEdit::SetAlignment(TAlignment value)
{
    TEcCustomComboEdit::SetAlignment(value);
}

Cardinal TEcCustomNumEdit::EditAlignmentStyle() const
{
    // The chosen alignment reaches the edit window only with FormatOnEditing; otherwise the text
    // being edited is left-aligned.
    return FRules.FormatOnEditing ? TEcCustomComboEdit::EditAlignmentStyle() : ES_LEFT;
}

void TEcCustomNumEdit::SetBeepOnError(bool value)
{
    if (value == BeepOnError()) return;
    TEcCustomComboEdit::SetBeepOnError(value);
    // The calculator keeps its own copy of this setting, so it has to be told as well.
    ApplyPopupSettings();
}

void TEcCustomNumEdit::SetText(const String& value)
{
    if (ComponentState().Contains(csLoading)) return SetWindowText(value);
    // A text that is no number throws here, before FValue or the window text has changed.
    FValue = FRules.LimitValue(FRules.TextValue(value), false);
    RefreshText();
    Invalidate();
}

String TEcCustomNumEdit::DisplayText() const
{
    // An open calculator takes precedence, then the text being edited; only an edit without focus
    // shows FValue in the display format.
    if (FPopup && FPopupVisible) return FPopup->GetPopupText();
    if (FFocused) return Text();
    return FRules.DisplayText(FValue);
}

void TEcCustomNumEdit::RefreshText()
{
    const bool modified = Modified();
    // The old flag is put back rather than cleared, because SetFocusedState calls this with
    // FFormatting already set. While it is set, Change ignores the new text; the modified flag is
    // restored because this is no edit by the user.
    const bool formatting = FFormatting;
    FFormatting = true;
    SetWindowText(FRules.EditText(FValue));
    FFormatting = formatting;
    SetModified(modified);
}

void TEcCustomNumEdit::Reset()
{
    RefreshText();
    SelectAll();
}

void TEcCustomNumEdit::ReadEditValue()
{
    // The mask check and the conversion may both throw, and FValue is assigned only after both
    // have passed. The value is rounded but not limited to the range.
    ValidateEdit();
    FValue = FRules.RoundValue(FRules.TextValue(Text()));
}

std::optional<TRangeViolation> TEcCustomNumEdit::RangeViolation()
{
    if (PopupVisible() || ComponentState().Contains(csDesigning)) return std::nullopt;
    return FRules.Violation(Text());
}

void TEcCustomNumEdit::RegroupEditText()
{
    FFormatting = true;
    const bool modified = Modified();
    const String before = Text();
    const Integer selStart = SelStart();
    // Takes the request to drop the edit's own separators and clears it, so it serves one change
    // only.
    const String after = FRules.RegroupedText(before, std::exchange(FRegroupDigits, false));
    SetWindowText(after);
    // Keeps the caret at the same distance from the end: turning "1234" into "1,234" moves a caret
    // at 2 to 3, still just before "34".
    if (Focused()) SetSelStart(std::max(0, selStart + after.Length() - before.Length()));
    SetModified(modified);
    FFormatting = false;
}

// Rewrites the text from FValue, so whoever leaves the focused state must read the typed text
// first, as DoExit does.
void TEcCustomNumEdit::SetFocusedState(bool focused)
{
    if (focused == FFocused) return;
    FFocused = focused;
    UpdateTextPainting();
    FFormatting = true;
    RefreshText();
    FFormatting = false;
}

void TEcCustomNumEdit::KeyPress(char16_t& Key)
{
    // With the calculator open its keys go there and are used up; other keys carry on to the edit.
    if (PopupVisible() && FRules.IsCalculatorKey(Key)) {
        FPopup->PopupKeyPress(Key);
        Key = 0;
        return;
    }
    Key = TypedNumberChar(Key, CharKey() == VK_DECIMAL, FRules.Settings());
    TEcCustomComboEdit::KeyPress(Key);
    if (Key == 0) return;
    // A key changing a number the edit grouped while it is typed changes its digits: the edit
    // groups them again.
    const bool ownSeparators = FRules.FormatOnEditing && FRules.GroupedNumber(Text()) && Key != FRules.Settings().ThousandSeparator;
    if (Key < 32) {
        if (Key == 27) {
            RefreshText();
            SelectAll();
            Key = 0;
        }
        // Backspace changes the digits, so the next Change must regroup them; other control
        // characters leave the separators alone.
        FRegroupDigits = ownSeparators && Key == u'\b';
        return;
    }
    // The key is only beeped at, not swallowed: it still enters the text, and Change then shows
    // the reason.
    if (!FRules.KeyRefusal(Text(), SelStart(), SelLength(), Key, ownSeparators).IsEmpty()) ErrorBeep();
    FRegroupDigits = ownSeparators;
}

void TEcCustomNumEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TEcCustomComboEdit::KeyDown(Key, Shift);
    // Delete arrives as a key code and not as a character, so KeyPress cannot set this request for
    // it.
    if (Key == VK_DELETE) FRegroupDigits = FRules.FormatOnEditing && FRules.GroupedNumber(Text());
}

String TEcCustomNumEdit::RefusalHint(const String& text)
{
    const String why = FRules.PasteRefusal(text);
    if (!why.IsEmpty()) ErrorBeep();
    return why;
}

void TEcCustomNumEdit::DoEnter()
{
    // The order matters: this rewrites the text, regrouping then changes it again, and the
    // selection comes last so that neither undoes it. After a mouse press the selection is left to
    // the click.
    SetFocusedState(true);
    if (FRules.FormatOnEditing) RegroupEditText();
    TEcCustomComboEdit::DoEnter();
    if (AutoSelect() && !ControlState().Contains(csLButtonDown)) SelectAll();
}

void TEcCustomNumEdit::DoExit()
{
    // The calculator's display in the window text is no value typed: leaving gives it up first.
    // A text that holds no number the edit can take is no value either: the form refuses it where
    // it checks its fields, and a window given up leaves the edit its value.
    if (PopupVisible()) ClosePopup(false);
    try {
        if (FRules.Reading(Text()).Fit == nfNumber) {
            // Checked before ReadEditValue, so a number out of range throws while FValue still has
            // its old value.
            if (!ComponentState().Contains(csDesigning) && FCheckOnExit)
                FRules.LimitValue(FRules.TextValue(Text()), true);
            ReadEditValue();
        }
    } catch (...) {
        // The text stays as typed and the focus returns to it. SetFocusedState(false) is not
        // reached, so the edit still counts as focused.
        SelectAll();
        if (CanFocus()) SetFocus();
        throw;
    }
    SetFocusedState(false);
    SetSelStart(0);
    TEcCustomComboEdit::DoExit();
}

// The text typed says under the edit why leaving would refuse it (the calculator's display is no
// text typed).
void TEcCustomNumEdit::Change()
{
    if (FFormatting) return;
    // Must run before the flag is cleared below, since it uses it. The text it sets causes no
    // second round, because FFormatting is on meanwhile.
    if (FRules.FormatOnEditing && FFocused && !PopupVisible()) RegroupEditText();
    FRegroupDigits = false;
    ShowRefusal(PopupVisible() ? String() : FRules.TypedRefusal(Text()));
    TEcCustomComboEdit::Change();
}

void TEcCustomNumEdit::WritePopupValue(const String& value)
{
    // A number is handed on without thousand separators; a text that is no number goes through
    // unchanged.
    TEcCustomComboEdit::WritePopupValue(FRules.Reading(value).Fit == nfNoNumber ? value : FRules.Ungrouped(value));
}

// The calculator's result goes into the edit as a typed value would: out of the range it stays, for
// the form to refuse.
void TEcCustomNumEdit::AcceptPopupValue(const String& value)
{
    TEcCustomComboEdit::AcceptPopupValue(value);
    Extended x = 0;
    if (!TextToFloat(value, x, FRules.Settings())) x = 0;
    // Rounded only, with no call to LimitValue; a result that does not convert counts as 0.
    FValue = FRules.RoundValue(x);
    RefreshText();
    Invalidate();
}

void TEcCustomNumEdit::RejectPopupValue()
{
    const bool modified = Modified();
    FFormatting = true;
    // Restores the text itself and not FValue, so a number typed but not yet read comes back too.
    SetWindowText(FTextBeforePopup);
    FFormatting = false;
    SetModified(modified);
    SelectAll();
}

void TEcCustomNumEdit::Loaded()
{
    TEcCustomComboEdit::Loaded();
    // Must follow the inherited call, which ends the loading state; while csLoading is set,
    // SetValue would only store the value again.
    SetValue(FValue);
}

// The program's values are doubles: a bound or a value beyond them is none it could take.
TComponent::TRefusedValues TEcCustomNumEdit::RefusedValues() const
{
    const std::pair<const char*, Extended> values[] = {{"MinValue", FRules.MinValue}, {"MaxValue", FRules.MaxValue},
                                                       {"Value", FValue}};
    // Only the first offending property is reported, in the order MinValue, MaxValue, Value.
    for (const auto& [name, value] : values)
        if (std::fabs(value) > std::numeric_limits<double>::max())
            return {{name}, "Value " + FloatToStr(value, FRules.Settings()) + " out of range"};
    return {};
}

// ---------------------------------------------------------------- TEcCustomCalcEdit
IMPLEMENT_CLASS(TEcCustomCalcEdit, TEcCustomNumEdit, nullptr)

TEcCustomCalcEdit::TEcCustomCalcEdit(TComponent* AOwner) : TEcCustomNumEdit(AOwner)
{
    FControlStyle.Exclude(csAcceptsControls);
    SetPopup(new TEcPopupCalculator(this));
    // Has to follow SetPopup: without a calculator in FPopup the call does nothing.
    ApplyPopupSettings();
    ApplyButtonGlyph();
}

TEcCustomCalcEdit::~TEcCustomCalcEdit()
{
    // Detaches the close-up event so that the popup cannot call back into an edit that is being
    // destroyed.
    if (FPopup) FPopup->OnCloseUp = TCloseUpEvent();
}

void TEcCustomCalcEdit::ApplyPopupSettings()
{
    if (auto* calculator = dynamic_cast<TEcPopupCalculator*>(FPopup)) calculator->SetPopupSettings(15, BeepOnError());
}

// While the calculator is open its display is the edit's window text.
void TEcCustomCalcEdit::PopupTextChanged()
{
    if (!FPopup) return;
    // With FEnablePopupChange off, the calculator's text is treated as the edit's own writing, and
    // Change ignores it.
    FFormatting = !FEnablePopupChange;
    SetWindowText(FPopup->GetPopupText());
    FFormatting = false;
    TEcCustomNumEdit::PopupTextChanged();
}

void TEcCustomCalcEdit::FireChange()
{
    TEcCustomNumEdit::FireChange();
    if (PopupVisible() && FEnablePopupChange) OnChange(this);
}

TCustomImageList* TEcCustomCalcEdit::DefaultImages() const
{
    // Loaded on the first call and then shared by all edits of this kind, so no single edit may
    // free it.
    static TCustomImageList* images = ResourceImageList("EcCustomNumEditBUTTONGLYPH");
    return images;
}

IMPLEMENT_CLASS(TEcCalcEdit, TEcCustomCalcEdit, NewComponent<TEcCalcEdit>)
