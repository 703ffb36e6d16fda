#pragma once
// How a masked edit shows and reads money amounts: the currency symbol, the fraction digits, the
// group and fraction delimiters, the group size and one pattern for positive and one for negative
// amounts, taken from the locale or set by hand.  Amounts are 64-bit integers holding the amount
// times 10000.
#include "foundation/StyObject.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysFormat.h"

enum TStyCurrencyMode { cmSystem, cmUser };
const TEnumTypeInfo& TypeInfoOf(TStyCurrencyMode);

class TStyCurrencySettings : public TStyObject {
    DECLARE_CLASS(TStyCurrencySettings, TStyObject)
public:
    explicit TStyCurrencySettings(TPersistent* Owner);

    // The locale's monetary values; no change notification.
    void LoadDefaults();
    void Assign(TPersistent* Source) override;

    TStyCurrencyMode SystemDefaults() const { return FSystem; }
    void SetSystemDefaults(TStyCurrencyMode Value);
    // In the patterns ¤ stands for the symbol and 1,1 for the number.
    const String& PositiveFormatStr() const { return FPosFormatStr; }
    void SetPositiveFormatStr(const String& Value);
    const String& NegativeFormatStr() const { return FNegFormatStr; }
    void SetNegativeFormatStr(const String& Value);
    const String& Symbol() const { return FSymbol; }
    void SetSymbol(const String& Value);
    Byte Digits() const { return FDigits; }
    void SetDigits(Byte Value) { FDigits = Value; }
    char16_t GroupDelim() const { return FCurrencyGroup; }
    void SetGroupDelim(char16_t Value);
    char16_t FractionDelim() const { return FFractionDelim; }
    void SetFractionDelim(char16_t Value);

    // An amount (times 10000) as the patterns write it, rounded to Digits fraction digits.
    String toStr(bool minus, Int64 value) const;
    String toStr(Int64 value) const { return toStr(false, value); }
    // The amount of a text: its digits and fraction delimiter, whatever stands between them; 0 for
    // one beyond the amounts.
    Int64 toCur(const String& text) const;
    // The same as a number, the double nearest it: one beyond the amounts (±922 337 203 685 477.5807)
    // too large, so that every amount read is one written (±922 337 203 685 477.5 the largest).
    TNumberReading AmountReading(const String& text) const;
    // Whether a value lies within the amounts; a NaN does not.
    static bool HoldsValue(Extended value);
    // Whether a text holds an amount as the number grammar reads one with the currency's
    // delimiters (the locale's monetary groups, Digits decimals at most), the symbol, a minus sign and
    // parentheses around it; and what a field says of a text that holds none.
    bool HoldsAmount(const String& text) const;
    String NoAmountHint(const String& text) const;
    bool IsNegative(const String& text) const;
    // The 1-based position of the number in the pattern of a value of this sign, 0 for none.
    Integer firstDigitPos(Int64 value) const;

private:
    void UpdateSignature();
    TFormatSettings AmountSettings() const;
    TNumberNotation AmountNotation() const { return {FDigits > 0, false}; }
    String FormatNumber(Int64 value) const;
    // The amount a text holds, its sign included, in currency units (not rounded).
    Extended SignedAmount(const String& text) const;
    // The amounts times 10000 lie below it either way: the 64-bit integers, rounded.
    static constexpr Extended MaxAmount = 9223372036854775807.5L;

    TStyCurrencyMode FSystem = cmSystem;
    String FPosFormatStr;
    String FNegFormatStr;
    String FSymbol;
    Byte FGroup = 3, FHigherGroups = 3;   // the digits of the units group, and of those before it
    Byte FDigits = 2;
    char16_t FCurrencyGroup = u',';
    char16_t FFractionDelim = u'.';
    String FNegFormatSignature;
    bool FNegFormatContainsMinus = true;
};
