#pragma once
// The numeric edit of the input dialogs and the numbers behind it: how its text is normalised,
// converted, rounded, limited to the range, formatted for editing and for display, grouped while
// typing, and which keystrokes keep it a number.  TEcNumberRules takes the locale settings it
// works under, so the rules are checked without a window; TEcCalcEdit is the control.
#include <optional>

#include "editcontrols/EcToolEdit.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/UString.h"

class TEcNumberRules {
public:
    explicit TEcNumberRules(const TFormatSettings& settings = FormatSettings) : FSettings(&settings) {}

    // The range (both 0: no range), the decimals that can be typed and that the edit format
    // shows, and the display format of the unfocused edit.
    Extended MinValue = 0;
    Extended MaxValue = 0;
    Cardinal DecimalPlaces = 2;
    bool DecimalPlacesAlwaysShown = false;
    bool DecimalPlaceRound = false;
    bool ZeroEmpty = true;
    // The edit groups the digits of its text while it is typed; an edit that does not writes
    // them ungrouped while it has the focus, so that no separator of its own meets the digits
    // typed.
    bool FormatOnEditing = false;
    String DisplayFormat = BaseDisplayFormat();

    static String BaseDisplayFormat() { return ",0.##"; }
    // The most decimals an edit shows and takes typed, as many as an Extended carries digits (a
    // damaged form description may ask for any number).
    static constexpr Cardinal MaxDecimalPlaces = 18;
    // The edit reads decimals and an exponent: it writes a value beyond the digits of its
    // format with one ("1E20").
    static constexpr TNumberNotation Notation{true, true};
    const TFormatSettings& Settings() const { return *FSettings; }

    // The number an edit text holds, the one reading of the edit's texts: the number of the
    // locale's grammar (ReadDouble), an empty text 0; beyond the doubles the program keeps its
    // numbers in it is too large (or too small) for the edit, and any other text holds no number.
    TNumberReading Reading(const String& text) const;
    // The number of an edit text (Reading); EConvertError when it holds none the edit can take.
    Extended TextValue(const String& text) const;
    // The value the program reads from an edit text: converted and limited without error; a
    // text that does not convert reads as MinValue.  Never raises.
    Extended ReadValue(const String& text) const;
    // The value kept when the field is left: converted and limited; with checkRange a text out
    // of range raises the range message instead of being clamped.
    Extended ExitValue(const String& text, bool checkRange) const;

    // Rounds to DecimalPlaces when DecimalPlaceRound (halves away from zero).
    Extended RoundValue(Extended x) const;
    // The bounds the range keeps a value within: Min = Max none; Min < Max both bounds; Min > Max
    // the lower bound alone when Max = 0, the upper bound alone when Min = 0.  An infinity stands
    // for a side without a bound; a bound is the double nearest it, as the numbers read are.
    Extended Lowest() const;
    Extended Highest() const;
    // RoundValue, then the value kept within the bounds.  With raiseError a value the range
    // changes raises ERangeError "Value must be between %.*f and %.*f".
    Extended LimitValue(Extended x, bool raiseError) const;
    // A typed text whose number (Reading) has more decimals than DecimalPlaces, or, rounded, lies
    // outside the bounds, or that holds no number the edit can take; an empty one but where
    // ZeroEmpty makes it the 0 the range takes.
    std::optional<TRangeViolation> Violation(const String& text) const;

    // "0" without decimals, else ",0." and DecimalPlaces times "0" (always shown) or "#".
    String EditFormat() const;
    // The window text of a value: its edit format, grouped only when FormatOnEditing, empty for
    // zero when ZeroEmpty.  A value the format would write with an exponent whose decimals could
    // not be typed back (18 integer digits or more) is written in full (WrittenText).
    String EditText(Extended value) const;
    // The number the edit holds once it wrote a value: its window text's, at most DecimalPlaces
    // decimals.
    Extended HeldValue(Extended value) const;
    // What the unfocused edit shows: the number it holds in DisplayFormat (general format when
    // empty), zero included, so that it shows no digit the program does not get; a number that is
    // not 0 but that the format would show as 0 with the decimals it holds ("0.0000123").
    String DisplayText(Extended value) const;

    // The integer digits of a number text grouped as the locale groups them with the thousands
    // separator (when grouping), the sign, decimal part and exponent kept.
    String GroupDigits(const String& s, bool grouping) const;
    // The text regrouped while typing: a number's integer digits grouped again when the display
    // format groups; with ownSeparators the thousands separators in the text are the edit's own
    // grouping and are taken out first.  Any other text stays as typed ("1,5" in an edit whose
    // thousands separator is "," is never made 15).
    String RegroupedText(const String& text, bool ownSeparators) const;
    // The text without its thousands separators (where they are a space, without any space).
    String Ungrouped(const String& text) const { return ::Ungrouped(text, Settings()); }

    // Whether a key typed into the edit while its calculator is open belongs to the calculator:
    // digits, operators, Enter, backspace, "C", "Q", "R", "_", "." and "," (unless it groups).
    bool IsCalculatorKey(char16_t c) const;
    // Why leaving the edit would refuse a text typed into it, where typing on can no longer take the
    // reason away (TypedTextRefusal with DecimalPlaces: a character after which typing on can make
    // no number, a digit beyond the decimals of the number written, "1.5E3" having none), or the
    // digit that makes a number below 0 where the range takes none; empty otherwise.
    String TypedRefusal(const String& text) const;
    // Why the text c typed over the selection (0-based start, length) gives is none the edit
    // takes (TypedRefusal); whether it takes it.  With ownSeparators the text's thousands
    // separators are the edit's own grouping, taken out before the key is typed.
    String KeyRefusal(const String& text, int selStart, int selLength, char16_t c, bool ownSeparators = false) const;
    bool AcceptsChar(const String& text, int selStart, int selLength, char16_t c, bool ownSeparators = false) const
    {
        return KeyRefusal(text, selStart, selLength, c, ownSeparators).IsEmpty();
    }
    // Why a text pasted or dropped is refused: it holds no number, more decimals than
    // DecimalPlaces, or a number below 0 where the range takes none; empty when it goes in.
    String PasteRefusal(const String& text) const;
    // Whether the text is a number the edit grouped itself: grouped, and a number.
    bool GroupedNumber(const String& text) const;

private:
    // The format's text of a value (the general one's for an empty format), or, where it has an
    // exponent whose decimals could not be typed back or lies beyond the doubles (a value of 18
    // integer digits or more), the value's 15 digits in full.
    String WrittenText(const String& format, Extended value) const;
    bool NegativeRefused(const TNumberReading& read) const;
    const TFormatSettings* FSettings;
};

// The numeric logic of the edit: a value the program writes kept in the range, a typed one (or the
// calculator's) kept as typed for the form to refuse when out of it, shown in DisplayFormat while
// the edit does not have the focus and in the edit format while it has it; every key typed goes
// in, a text typing on can make no number the edit takes said so under the edit.
class TEcCustomNumEdit : public TEcCustomComboEdit {
    DECLARE_CLASS(TEcCustomNumEdit, TEcCustomComboEdit)
public:
    explicit TEcCustomNumEdit(TComponent* AOwner);

    // Reading re-reads the edit text (so the value has at most DecimalPlaces decimals), a typed
    // value as typed even out of the range; a text that does not convert reads MinValue.  Writing
    // limits the value silently and rewrites the text.
    Extended Value();
    void SetValue(Extended value);
    Integer AsInteger() { return static_cast<Integer>(Value()); }
    void SetAsInteger(Integer value) { SetValue(value); }
    Extended MinValue() const { return FRules.MinValue; }
    void SetMinValue(Extended value);
    Extended MaxValue() const { return FRules.MaxValue; }
    void SetMaxValue(Extended value);
    Cardinal DecimalPlaces() const { return FRules.DecimalPlaces; }
    // No more than TEcNumberRules::MaxDecimalPlaces.
    void SetDecimalPlaces(Cardinal value);
    bool DecimalPlacesAlwaysShown() const { return FRules.DecimalPlacesAlwaysShown; }
    void SetDecimalPlacesAlwaysShown(bool value);
    bool DecimalPlaceRound() const { return FRules.DecimalPlaceRound; }
    void SetDecimalPlaceRound(bool value);
    const String& DisplayFormat() const { return FRules.DisplayFormat; }
    void SetDisplayFormat(const String& value);
    String EditFormat() const { return FRules.EditFormat(); }
    bool FormatOnEditing() const { return FRules.FormatOnEditing; }
    void SetFormatOnEditing(bool value);
    bool ZeroEmpty() const { return FRules.ZeroEmpty; }
    void SetZeroEmpty(bool value);
    // Leaving the edit with a value out of the range raises the range message instead of
    // limiting the value silently.
    bool CheckOnExit() const { return FCheckOnExit; }
    void SetCheckOnExit(bool value) { FCheckOnExit = value; }
    void SetAlignment(TAlignment value) override;
    void SetBeepOnError(bool value) override;
    const TEcNumberRules& Rules() const { return FRules; }

    // Writing the text by program converts it (EConvertError when it is no number), limits the
    // value and rewrites the text in the edit format.
    void SetText(const String& value) override;
    // What the edit shows while it does not have the focus, or the calculator's text while it is
    // open.
    String DisplayText() const;
    // The window text made again from the value.
    virtual void RefreshText();
    void Clear() { SetText(String()); }
    void Reset() override;
    // The edit text's value out of the range (none while the calculator is open: its display is
    // no value typed).
    std::optional<TRangeViolation> RangeViolation() override;

protected:
    void KeyPress(char16_t& Key) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void AcceptPopupValue(const String& value) override;
    // The calculator closed without its value gives the edit back the text typed before it opened.
    void BeforePopup() override { FTextBeforePopup = Text(); }
    void RejectPopupValue() override;
    // The calculator starts from the edit's number, grouping and all ("1 234,5" is 1234.5).
    void WritePopupValue(const String& value) override;
    void Loaded() override;
    TRefusedValues RefusedValues() const override;
    // Hands the calculator its precision and beep setting.
    virtual void ApplyPopupSettings() {}
    // Unfocused, or with the calculator open, the edit draws DisplayText itself (left-aligned
    // while the calculator is open); focused, the native edit shows the window text, aligned by
    // Alignment with FormatOnEditing, else left.
    bool OwnTextPainted() const override { return !FFocused || PopupVisible() || !Enabled(); }
    String PaintedText() const override { return DisplayText(); }
    TAlignment PaintedAlignment() const override { return PopupVisible() ? taLeftJustify : Alignment(); }
    Cardinal EditAlignmentStyle() const override;
    // A paste or a drop goes in when it gives a number the edit takes (a refused one beeps and
    // says why); white space around a text pasted or dropped is left out.  An undo or a redo gives
    // back a text the edit held.
    String RefusalHint(const String& text) override;
    String PastedText(const String& text) override { return Trim(text); }
    void KeyDown(Word& Key, TShiftState Shift) override;

    // The mask check (the edit has no mask: it passes), then the value taken from the edit text,
    // rounded but not limited: a typed value out of the range is the form's to refuse;
    // EConvertError when the text is no number.
    void ReadEditValue();
    void RegroupEditText();
    void SetFocusedState(bool focused);
    void SetWindowText(const String& text);

    TEcNumberRules FRules;
    Extended FValue = 0;
    bool FFocused = false;
    bool FFormatting = false;
    // The key at hand changes a number the edit grouped itself: the change is regrouped from its
    // digits.
    bool FRegroupDigits = false;

private:
    bool FCheckOnExit = false;   // the range check on leaving (the combo edit's is the mask check)
    String FTextBeforePopup;
};

// The numeric edit with its calculator, dropped down by the button or the click key.
class TEcCustomCalcEdit : public TEcCustomNumEdit {
    DECLARE_CLASS(TEcCustomCalcEdit, TEcCustomNumEdit)
public:
    explicit TEcCustomCalcEdit(TComponent* AOwner);
    ~TEcCustomCalcEdit() override;
    // Changes made in the calculator fire OnChange too.
    bool EnablePopupChange() const { return FEnablePopupChange; }
    void SetEnablePopupChange(bool value) { FEnablePopupChange = value; }
    // The calculator picture.
    TCustomImageList* DefaultImages() const override;
    Integer DefaultImageIndex() const override { return 0; }

protected:
    void ApplyPopupSettings() override;
    void PopupTextChanged() override;
    void FireChange() override;

private:
    bool FEnablePopupChange = false;
};

// The numeric edit of the input dialogs, as their form descriptions name it.
class TEcCalcEdit : public TEcCustomCalcEdit {
    DECLARE_CLASS(TEcCalcEdit, TEcCustomCalcEdit)
public:
    explicit TEcCalcEdit(TComponent* AOwner) : TEcCustomCalcEdit(AOwner) {}
};
