#include "editcontrols/TextEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

const TEnumTypeInfo& TypeInfoOf(TEditType)
{
    static const TEnumTypeInfo info("TEditType", {"esGeneral", "esInteger", "esFloat", "esCurrency", "esPercentage"});
    return info;
}

TClass TAlertData::StaticClass()
{
    static const TMetaClass meta("TAlertData", TPersistent::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TAlertData>(&m)
            .Property("Active", &TAlertData::Active, &TAlertData::SetActive).Default(false)
            .Property("Color", &TAlertData::Color, &TAlertData::SetColor).Type("TColor").Default(clWindow);
    });
    return &meta;
}

TClass TRangeData::StaticClass()
{
    static const TMetaClass meta("TRangeData", TPersistent::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TRangeData>(&m)
            .Property("Enforce", &TRangeData::Enforce, &TRangeData::SetEnforce).Default(false)
            .Property("MinValue", &TRangeData::MinValue, &TRangeData::SetMinValue).NoDefault()
            .Property("MaxValue", &TRangeData::MaxValue, &TRangeData::SetMaxValue).NoDefault()
            .Property("Color", &TRangeData::Color, &TRangeData::SetColor).Type("TColor").Default(clWindow);
    });
    return &meta;
}

TClass TExtendEdit::StaticClass()
{
    static const TMetaClass meta("TExtendEdit", TEdit::StaticClass(), NewComponent<TExtendEdit>, [](TMetaClass& m) {
        using E = TExtendEdit;
        // The colour and the out-of-range flag follow the number's place in the range at every
        // check: a description holds the range and the alert, not them.  Value is stored as the
        // program writes it, the percent figure of a percentage.
        TPublished<E>(&m)
            .Property("Color").Stored(false)
            .Property("ParentColor").Stored(false)
            .Property("EditStyle", &E::EditStyle, &E::SetEditStyle).Default(esGeneral)
            .Property("ActiveFocus", &E::ActiveFocus, &E::SetActiveFocus).Default(true)
            .Property("DecimalPlaces", &E::DecimalPlaces, &E::SetDecimalPlaces).Default(0)
            .Property("OORError", &E::OORError, &E::SetOORError).Default(false).Stored(false)
            .Property("Alert", [](E* e) { return &e->Alert(); }, [](E* e, TAlertData* v) { if (v) e->Alert().Assign(v); })
            .Property("Range", [](E* e) { return &e->Range(); }, [](E* e, TRangeData* v) { if (v) e->Range().Assign(v); })
            .Property("Value", &E::ValueFigure, &E::SetValue)
            .Stored([](E* e) { return !std::isnan(e->ValueFigure()); });   // a text that holds no number is kept as text
    });
    return &meta;
}

// ---------------------------------------------------------------- the owned settings
void TAlertData::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TAlertData*>(Source);
    if (!source) return TPersistent::Assign(Source);
    SetActive(source->FActive);
    SetColor(source->FColor);
}

void TAlertData::SetActive(bool value)
{
    if (value == FActive) return;
    FActive = value;
    if (FControl) FControl->RangeCheck();
}

void TAlertData::SetColor(TColor value)
{
    if (value == FColor) return;
    FColor = value;
    if (FControl) FControl->RangeCheck();
}

void TRangeData::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TRangeData*>(Source);
    if (!source) return TPersistent::Assign(Source);
    SetColor(source->FColor);
    SetEnforce(source->FEnforce);
    SetMinValue(source->FMinValue);
    SetMaxValue(source->FMaxValue);
}

void TRangeData::SetEnforce(bool value)
{
    if (value == FEnforce) return;
    FEnforce = value;
    if (FControl) FControl->RangeCheck();
}

void TRangeData::SetColor(TColor value)
{
    if (value == FColor) return;
    FColor = value;
    if (FControl) FControl->RangeCheck();
}

void TRangeData::SetValue(Integer index, double value)
{
    (index == 1 ? FMinValue : FMaxValue) = value;
    // A description gives the minimum before the maximum: the edit orders them once it is read.
    if (FControl && FControl->ComponentState().Contains(csLoading)) return;
    if (FMaxValue < FMinValue) FMinValue = FMaxValue;
    if (FControl) FControl->RangeCheck();
}

// ---------------------------------------------------------------- the edit
TExtendEdit::TExtendEdit(TComponent* AOwner) : TEdit(AOwner) {}

void TExtendEdit::Loaded()
{
    TEdit::Loaded();
    FRangeData.SetMaxValue(FRangeData.MaxValue());
}

void TExtendEdit::SetEditStyle(TEditType value)
{
    FEditStyle = value;
    SetMarksCutText(value != esGeneral);
    RefreshShownText();
}

void TExtendEdit::SetDecimalPlaces(TDecWidth value)
{
    FDecPlaces = std::clamp(value, 0, 9);
    RefreshShownText();
}

namespace {

// v in fixed notation, 15 significant digits and `decimals` decimals, never with an exponent:
// beyond 15 integer digits, where the fixed notation turns to the exponent, the digits are written
// in full (DigitsInFull), with the decimals the style shows.
String PositionalText(double v, int decimals)
{
    const String fixed = FloatToStrF(v, ffFixed, 15, decimals, FormatSettings);
    if (!std::isfinite(v) || Pos("E", fixed) == 0) return fixed;
    String text = DigitsInFull(v, 15, false, FormatSettings);
    if (decimals > 0) text += String::FromChar(FormatSettings.DecimalSeparator) + StringOfChar(u'0', decimals);
    return text;
}

// The general float text of x (15 significant digits), or its 17 digits where the 15 lie beyond
// the doubles.
String GeneralText(double x)
{
    const String text = FloatToStr(x, FormatSettings);
    if (ReadDouble(text, FormatSettings).Fit != nfTooLarge) return text;
    return FloatToStrF(x, ffGeneral, 17, 0, FormatSettings);
}

}  // namespace

namespace {

// A text in the style's notation: a number of the locale's grammar (an exponent too: "1e5"),
// negative with a "-" or inside "(" and ")", with the style's mark: "%" after it, or the currency
// sign before or after it (after the sign, if any).  Its core is the number without the marks.
struct TMarked {
    String Core;
    bool Parenthesised = false, Closed = false;
};

TMarked Unmarked(const String& text, TEditType style)
{
    TMarked m;
    std::vector<Integer> removed;   // the places of the marks in the text (0-based)
    const std::u16string_view t = text.u16();
    Integer first = 0, end = static_cast<Integer>(t.size());   // the text inside the parentheses
    m.Parenthesised = end > 0 && t[0] == u'(';
    if (m.Parenthesised) removed.push_back(first++);
    m.Closed = m.Parenthesised && end > first && t[end - 1] == u')';
    if (m.Closed) removed.push_back(--end);
    const String currency = FormatSettings.CurrencyString;
    const char16_t mark = style == esPercentage ? u'%' : style == esCurrency && !currency.IsEmpty() ? currency[1] : 0;
    const Integer afterSign = end > first && (t[first] == u'-' || t[first] == u'+') ? first + 1 : first;
    if (mark && end > first && t[end - 1] == mark) removed.push_back(end - 1);
    else if (mark && style == esCurrency && end > afterSign && t[afterSign] == mark) removed.push_back(afterSign);
    std::u16string core;
    for (Integer i = 0; i < static_cast<Integer>(t.size()); ++i)
        if (std::find(removed.begin(), removed.end(), i) == removed.end()) core += t[i];
    m.Core = String(core);
    return m;
}

// The decimals a style takes: none in the integer style.
Integer PlacesOf(TEditType style, TDecWidth decimalPlaces) { return style == esInteger ? 0 : decimalPlaces; }

// Whether the core holds a sign where parentheses already say the number is negative.
bool TwiceSigned(const TMarked& m)
{
    const String core = Trim(m.Core);
    return m.Parenthesised && !core.IsEmpty() && (core[1] == u'-' || core[1] == u'+');
}

// The number of a text in the notation, which an opening parenthesis must close.
TNumberReading ReadMarked(const TMarked& m)
{
    if (TwiceSigned(m) || m.Parenthesised != m.Closed) return {};
    TNumberReading read = ReadDouble(m.Core, FormatSettings);
    if (m.Parenthesised) read.Value = -read.Value;
    return read;
}

// The decimals of the number a text of the style writes.
Integer DecimalsOf(const String& text, TEditType style) { return WrittenDecimals(Unmarked(text, style).Core, FormatSettings); }

// The number of a text as the edit writes it: its digits and its first decimal separator (none
// in the integer style), negative with "(" and ")" or a "-"; thousands separators, blanks, the
// currency sign and "%" are left out.
String WrittenNumber(const String& text, TEditType style)
{
    const bool negative = (Pos("(", text) > 0 && Pos(")", text) > 0) || Pos("-", text) > 0;
    const char16_t separator = FormatSettings.DecimalSeparator;
    bool separated = style == esInteger;
    String number = negative ? "-" : "";
    for (const char16_t c : text.u16()) {
        if (c == separator && separated) break;
        if (c == separator) separated = true;
        if ((c >= u'0' && c <= u'9') || c == separator) number += c;
    }
    return number;
}

// The text holds the percent figure of a percentage, so a bound is written as one.
double TextScale(TEditType style) { return style == esPercentage ? 100 : 1; }

}  // namespace

// A text the edit writes (the currency format places the sign and the currency as the locale
// does) reads as the number it was written of.
TNumberReading TExtendEdit::ReadNumber(const String& text) const
{
    if (FEditStyle == esGeneral) return {};
    const TNumberReading read = ReadMarked(Unmarked(text, FEditStyle));
    if (read.Fit != nfNoNumber) return read;
    const TNumberReading written = ReadDouble(WrittenNumber(text, FEditStyle), FormatSettings);
    if (written.Fit == nfNumber && text == DisplayText(written.Value / TextScale(FEditStyle))) return written;
    return {};
}

double TExtendEdit::Value()
{
    return ValueFigure() / TextScale(FEditStyle);
}

// A number with decimals is no whole number of the integer style.
double TExtendEdit::ValueFigure()
{
    if (FEditStyle == esGeneral) return 0;
    const String text = Text();
    const TNumberReading read = ReadNumber(text);
    const bool whole = FEditStyle != esInteger || DecimalsOf(text, FEditStyle) == 0;
    return read.Fit == nfNumber && whole ? read.Value : std::nan("");
}

// The number the general float text writes of x (15 significant digits) is shown as the style
// shows it; a value of which that text holds no number (an infinity, not a number) is written so.
void TExtendEdit::SetValue(double x)
{
    if (FEditStyle != esGeneral) {
        const String text = GeneralText(x);
        const TNumberReading written = ReadDouble(text, FormatSettings);
        const double v = written.Value / TextScale(FEditStyle);
        SetText(written.Fit != nfNumber ? text : FActiveFocus && Focused() ? FocusedText(v) : DisplayText(v));
    }
    RefreshShownText();
}

// The bound is written once: the check its writing runs only colours the edit.  So a range no
// text of the style holds (0.5 to 0.7 in whole numbers, a minimum above the maximum while the
// edit is read) leaves the bound as the style shows it, flagged out of the range.
void TExtendEdit::RangeCheck()
{
    const double minValue = FRangeData.MinValue(), maxValue = FRangeData.MaxValue();
    if (FRangeData.Enforce() && FEditStyle != esGeneral && !FEnforcing) {
        const double v = Value();
        FEnforcing = true;
        if (v < minValue) SetValue(minValue * TextScale(FEditStyle));
        else if (v > maxValue) SetValue(maxValue * TextScale(FEditStyle));
        FEnforcing = false;
    }
    ShowRangeState();
}

void TExtendEdit::ShowRangeState()
{
    const double v = Value();
    FOORError = !(v >= FRangeData.MinValue() && v <= FRangeData.MaxValue());   // NaN is out of range
    SetColor(FOORError && FAlertData.Active() && FEditStyle != esGeneral ? FAlertData.Color() : FRangeData.Color());
}

std::optional<TRangeViolation> TExtendEdit::RangeViolation()
{
    if (FEditStyle == esGeneral) return std::nullopt;
    const String text = Text();
    const bool ranged = FRangeData.Enforce();
    const double scale = TextScale(FEditStyle), infinity = std::numeric_limits<double>::infinity();
    return NumberViolationOf(text, ReadNumber(text), DecimalsOf(text, FEditStyle), PlacesOf(FEditStyle, FDecPlaces),
                             ranged ? FRangeData.MinValue() * scale : -infinity,
                             ranged ? FRangeData.MaxValue() * scale : infinity);
}

String TExtendEdit::FixedText(double v) const { return PositionalText(v, FDecPlaces); }

// A whole number as the integer style shows it; one beyond 64 bits keeps its digits.
static String TruncatedText(double v)
{
    if (std::fabs(v) < 9.2e18) return IntToStr(Trunc(v));
    return PositionalText(v, 0);
}

void TExtendEdit::RefreshShownText()
{
    RangeCheck();
    if (FActiveFocus && Focused()) ShowFocusedText();
    else ShowDisplayText();
}

// A text that holds no number stays as it is: it is never written as a number it does not hold.
void TExtendEdit::ShowFocusedText()
{
    if (!(FActiveFocus && Focused())) return ShowDisplayText();
    const double v = Value();
    if (!std::isnan(v) && FEditStyle != esGeneral) SetText(FocusedText(v));
    if (AutoSelect() && Focused()) SelectAll();
}

String TExtendEdit::FocusedText(double v) const
{
    switch (FEditStyle) {
    case esInteger: return TruncatedText(v);
    case esPercentage: return FixedText(v * 100);
    case esFloat:
    case esCurrency: return FixedText(v);
    case esGeneral: break;
    }
    return String();   // the general style writes no numbers
}

void TExtendEdit::ShowDisplayText()
{
    const double v = Value();
    if (FEditStyle != esGeneral && !std::isnan(v)) SetText(DisplayText(v));
}

String TExtendEdit::DisplayText(double v) const
{
    switch (FEditStyle) {
    case esInteger: return TruncatedText(v);
    case esFloat: return FixedText(v);
    case esCurrency: return FloatToStrF(v, ffCurrency, 15, FDecPlaces, FormatSettings);
    case esPercentage: return FixedText(v * 100) + "%";
    case esGeneral: break;
    }
    return String();   // the general style writes no numbers
}

// The number typed says under the edit why leaving would refuse it.
void TExtendEdit::Change()
{
    if (FEditStyle != esGeneral)
        ShowRefusal(TypedTextRefusal(Unmarked(Text(), FEditStyle).Core, FormatSettings, PlacesOf(FEditStyle, FDecPlaces)));
    TEdit::Change();
    ShowRangeState();
}

void TExtendEdit::DoEnter()
{
    ShowFocusedText();
    TEdit::DoEnter();
}

// The edit left shows its text from the start, a number from its first digit.
void TExtendEdit::DoExit()
{
    ShowRangeState();
    ShowDisplayText();
    SetSelStart(0);
    TEdit::DoExit();
}

String TExtendEdit::RefusalHint(const String& text)
{
    if (FEditStyle == esGeneral) return String();
    const Integer places = PlacesOf(FEditStyle, FDecPlaces);
    if (ReadNumber(text).Fit == nfNoNumber) return NoNumberHint(text, FormatSettings, {places > 0, true});
    if (DecimalsOf(text, FEditStyle) > places) return DecimalsHint(text, places);
    return String();
}

String TExtendEdit::PastedText(const String& text) { return FEditStyle == esGeneral ? text : Trim(text); }

// Every key goes in, a "." or "," as the decimal separator unless it groups (a control character
// is no key typed into the number).
void TExtendEdit::KeyPress(char16_t& Key)
{
    if (FEditStyle != esGeneral && Key >= 32) Key = TypedNumberChar(Key, CharKey() == VK_DECIMAL, FormatSettings);
    TEdit::KeyPress(Key);
}
