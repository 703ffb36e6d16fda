#include "editcontrols/TextEdit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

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
    RefreshShownText();
}

void TExtendEdit::SetDecimalPlaces(TDecWidth value)
{
    FDecPlaces = std::clamp(value, 0, 9);
    RefreshShownText();
}

namespace {

// v in fixed notation, 15 significant digits and `decimals` decimals, never with an exponent,
// which the edit does not read ("1E-5" holds no number for it).
// Beyond 15 integer digits, where the fixed notation turns to the exponent, the digits are
// followed by zeros.
String PositionalText(double v, int decimals)
{
    const String fixed = FloatToStrF(v, ffFixed, 15, decimals, FormatSettings);
    if (!std::isfinite(v) || Pos("E", fixed) == 0) return fixed;
    char scientific[32];   // d.dddddddddddddde+XXX
    std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(v));
    const int exponent = std::atoi(scientific + 17);
    std::string digits = scientific[0] + std::string(scientific + 2, 14) + std::string(static_cast<size_t>(exponent - 14), '0');
    if (v < 0) digits.insert(0, 1, '-');
    String text(digits);
    if (decimals > 0) text += String::FromChar(FormatSettings.DecimalSeparator) + StringOfChar(u'0', decimals);
    return text;
}

}  // namespace

namespace {

// A text in the style's notation, as typed: a "-" first or "(" ... ")" around, the style's mark
// (the currency sign before or after the digits, "%" after them), digits with one decimal
// separator at most (none in the integer style).  Begun: typing on can make a number of it
// ("", "-", "(12", "12,"); whole: it holds one.  Its number is written "-", digits and the
// locale's decimal separator.
struct TNotation {
    bool Begun = false, Whole = false;
    String Number;
    Integer Decimals = 0;
};

TNotation NotationOf(const String& text, TEditType style)
{
    TNotation n;
    std::u16string_view t = text.u16();
    const bool negative = !t.empty() && (t.front() == u'-' || t.front() == u'(');
    const bool opened = negative && t.front() == u'(';
    if (negative) t.remove_prefix(1);
    const bool closed = opened && !t.empty() && t.back() == u')';
    if (closed) t.remove_suffix(1);
    const String currency = FormatSettings.CurrencyString;
    const char16_t mark = style == esPercentage ? u'%' : style == esCurrency && !currency.IsEmpty() ? currency[1] : 0;
    const bool marked = mark && !t.empty() && t.back() == mark;
    if (marked) t.remove_suffix(1);
    else if (mark && style == esCurrency && !t.empty() && t.front() == mark) t.remove_prefix(1);
    const char16_t separator = FormatSettings.DecimalSeparator;
    size_t digits = 0;
    bool separated = false;
    n.Number = negative ? "-" : "";
    for (const char16_t c : t) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
            if (separated) ++n.Decimals;
        } else if (c == separator && style != esInteger && !separated) {
            separated = true;
        } else {
            return TNotation{};
        }
        n.Number += c;
    }
    n.Whole = digits > 0 && opened == closed;
    n.Begun = n.Whole || ((digits > 0 || !marked) && !closed);   // what closes a number follows digits
    return n;
}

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

// A text the edit writes (the currency format groups digits and places the sign and the currency
// as the locale does) reads as the number it was written of.
TNumberReading TExtendEdit::ReadNumber(const String& text) const
{
    if (FEditStyle == esGeneral) return {};
    const TNotation typed = NotationOf(text, FEditStyle);
    if (typed.Whole) return ReadDouble(typed.Number, FormatSettings);
    const TNumberReading written = ReadDouble(WrittenNumber(text, FEditStyle), FormatSettings);
    if (written.Fit == nfNumber && text == DisplayText(written.Value / TextScale(FEditStyle))) return written;
    return {};
}

double TExtendEdit::Value()
{
    return ValueFigure() / TextScale(FEditStyle);
}

double TExtendEdit::ValueFigure()
{
    if (FEditStyle == esGeneral) return 0;
    const TNumberReading read = ReadNumber(Text());
    return read.Fit == nfNumber ? read.Value : std::nan("");
}

// The number the general float text writes of x (15 significant digits) is shown as the style
// shows it; a value of which that text holds no number (an infinity, not a number) is written so.
void TExtendEdit::SetValue(double x)
{
    if (FEditStyle != esGeneral) {
        const String text = FloatToStr(x, FormatSettings);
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
    return RangeViolationOf(text, ReadNumber(text), ranged ? FRangeData.MinValue() * scale : -infinity,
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

void TExtendEdit::Change()
{
    TEdit::Change();
    ShowRangeState();
}

void TExtendEdit::DoEnter()
{
    ShowFocusedText();
    TEdit::DoEnter();
}

void TExtendEdit::DoExit()
{
    ShowRangeState();
    ShowDisplayText();
    TEdit::DoExit();
}

namespace {

// Whether the signs of a text stand where they leave a number: a "-" or "(" first, a ")" last
// closing that "(", and none elsewhere.
bool SignsInPlace(const String& text)
{
    const std::u16string_view t = text.u16();
    const bool opened = !t.empty() && (t.front() == u'-' || t.front() == u'(');
    const bool closed = opened && t.front() == u'(' && t.size() > 1 && t.back() == u')';
    const std::u16string_view inside = t.substr(opened ? 1 : 0, t.size() - (opened ? 1 : 0) - (closed ? 1 : 0));
    return inside.find_first_of(u"-()") == std::u16string_view::npos;
}

}  // namespace

// Whether a typed character may go into the text: the characters of the style, no more decimals
// than DecimalPlaces once the text has a decimal separator, and no key that puts a sign out of
// its place (SignsInPlace) in a text whose signs are in place.
bool TExtendEdit::KeyAccepted(const String& text, Integer selStart, Integer selLength, char16_t key) const
{
    const char16_t separator = FormatSettings.DecimalSeparator;
    String candidate = text;
    ::Delete(candidate, selStart + 1, selLength);
    Integer caret = selStart;
    if (key == u'\b') {
        if (selLength == 0 && caret > 0) ::Delete(candidate, caret--, 1);
    } else {
        ::Insert(String::FromChar(key), candidate, caret + 1);
    }

    String accepted = "0123456789-()";
    switch (FEditStyle) {
    case esFloat: accepted += separator; break;
    case esCurrency:
        accepted += separator;
        if (!FormatSettings.CurrencyString.IsEmpty()) accepted += FormatSettings.CurrencyString[1];
        break;
    case esPercentage: accepted += separator; accepted += u'%'; break;
    default: break;
    }
    bool ok = accepted.u16().find(key) != std::u16string::npos;
    if (text.u16().find(separator) != std::u16string::npos) {
        const auto at = candidate.u16().find(separator);
        const Integer decimals = at == std::u16string::npos
                                     ? 0 : std::min<Integer>(candidate.Length() - static_cast<Integer>(at) - 1, 99);
        ok = ok && decimals <= FDecPlaces && key != separator;
    }
    ok = ok && (SignsInPlace(candidate) || !SignsInPlace(text));
    return ok || key == u'\b';
}

bool TExtendEdit::TextAccepted(const String& text)
{
    if (FEditStyle == esGeneral) return true;
    const TNotation typed = NotationOf(text, FEditStyle);
    return (typed.Begun && typed.Decimals <= FDecPlaces) || (!typed.Whole && ReadNumber(text).Fit == nfNumber);
}

String TExtendEdit::PastedText(const String& text) { return FEditStyle == esGeneral ? text : Trim(text); }

char16_t TExtendEdit::DecimalKey(const String& text, Integer selStart, Integer selLength, char16_t key) const
{
    const char16_t separator = FormatSettings.DecimalSeparator;
    if ((key != u'.' && key != u',') || key == separator || FEditStyle == esGeneral || FEditStyle == esInteger) return key;
    String rest = text;
    ::Delete(rest, selStart + 1, selLength);
    return rest.u16().find(separator) == std::u16string::npos ? separator : key;
}

void TExtendEdit::KeyPress(char16_t& Key)
{
    if (FEditStyle != esGeneral) {
        const String text = Text();
        const Integer selStart = SelStart(), selLength = SelLength();
        Key = DecimalKey(text, selStart, selLength, Key);
        if (!KeyAccepted(text, selStart, selLength, Key)) Key = 0;
    }
    TEdit::KeyPress(Key);
}
