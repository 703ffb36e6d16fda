// Numbers in the styled spin edit and the masked edit's number kinds under five locales: every text
// a field writes, typed key by key or pasted, gives its number back; a text that is no number in the
// locale is refused with the reason under the field; every key goes in, the text judged whole.  The expected numbers come from the C library (strtod, "%.1f"), not from the fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/NumberLocales.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

// The number kinds: the styled spin edit (a whole-number edit over a double value) and the masked
// edit's whole numbers, unsigned words, plain, fixed and grouped floats and currency amounts.
enum TKind { kSpin, kInteger, kWord, kFloat, kFixed, kGrouped, kCurrency };
const char* const KindNames[] = {"spin", "integer", "word", "float", "fixed", "grouped", "currency"};
const TStyMaskType MaskTypes[] = {meInteger, meInteger, meWord, meFloat, meFloatFixed, meFloatNumber, meCurrency};

TNumberNotation NotationOf(TKind kind)
{
    switch (kind) {
    case kFloat: return {true, true};
    case kFixed:
    case kGrouped:
    case kCurrency: return {true, false};
    default: return {false, true};   // whole numbers, "1e5" among them
    }
}

// The number a kind holds once the program wrote v: a whole number truncated (an unsigned word
// without its sign), a plain float as it is, the fixed and grouped ones rounded to their one decimal.
double Expected(TKind kind, double v)
{
    switch (kind) {
    case kWord: return std::fabs(std::trunc(v));
    case kFloat: return v;
    case kFixed:
    case kGrouped: {
        std::vector<char> text(400);
        std::snprintf(text.data(), text.size(), "%.1f", v);
        return std::strtod(text.data(), nullptr);
    }
    default: return std::trunc(v);
    }
}

// Whether a kind reads back the whole number a value truncates to: the masked edit's whole numbers
// up to the 32-bit integers, its words up to the unsigned ones.
bool ReadsBack(TKind kind, double v)
{
    if (kind == kInteger) return std::fabs(std::trunc(v)) <= 2147483647;
    if (kind == kWord) return std::fabs(std::trunc(v)) <= 4294967295.0;
    return true;
}

// Counts the conversions the fields report as failed.
struct TErrorLog : TObject {
    Integer Errors = 0;
    void Error(TObject*) { ++Errors; }
};

// A 300 x 21 field of one kind at (10, 10) of a form, and an edit of free text below it to take the
// focus.
struct StyNumberEntry : ::testing::Test {
    TFormatSettings Saved = FormatSettings;
    TFormatSettings Settings;
    TForm* Form = nullptr;
    TStyCustomMaskEdit* Edit = nullptr;
    TStyCustomMaskEdit* Other = nullptr;
    TKind Kind = kSpin;
    TErrorLog Log;
    std::unique_ptr<TTestClock> Clock;

    void SetUp() override
    {
        TestInitialize();
        Clock = std::make_unique<TTestClock>();
        StyApplication()->SetEditMode({emInsert});
    }
    void TearDown() override
    {
        Application->CancelHint();
        delete Form;
        TestProcess();
        Clock.reset();
        FormatSettings = Saved;
    }
    void Make(TKind kind, const TNumberLocale& locale)
    {
        Application->CancelHint();
        delete Form;
        Kind = kind;
        Settings = SettingsOf(locale);
        FormatSettings = Settings;
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 120);
        if (kind == kSpin) {
            auto* spin = new TStySpinEdit(Form);
            spin->TStyCustomMaskEdit::SetMinValue(-DBL_MAX);
            spin->TStyCustomMaskEdit::SetMaxValue(DBL_MAX);
            Edit = spin;
        } else {
            Edit = new TStyCustomMaskEdit(Form);
            Edit->SetMaskType(MaskTypes[kind]);
        }
        Edit->SetBounds(10, 10, 300, 21);
        Edit->SetParent(Form);
        Edit->OnValidationError = TNotifyEvent(&Log, &TErrorLog::Error);
        Other = new TStyCustomMaskEdit(Form);
        Other->SetMaskType(meNone);
        Other->SetBounds(10, 60, 300, 21);
        Other->SetParent(Form);
        Form->Show();
        Edit->SetFocus();
        TestProcess();
        Log.Errors = 0;
    }
    void Write(double v)
    {
        if (Kind == kSpin) static_cast<TStyCustomExtSpinEdit*>(Edit)->SetValueChecked(v);
        else Edit->SetValue(v);
    }
    void Paste(const String& text)
    {
        Clipboard().SetAsText(text);
        TestPressKey(Edit, 'V', {ssCtrl});
    }
    void SelectAndType(const String& text)
    {
        Edit->SetFocus();
        Edit->SelectAll();
        TestTypeText(Edit, text);
    }
    void SelectAndPaste(const String& text)
    {
        Edit->SetFocus();
        Edit->SelectAll();
        Paste(text);
    }
    // The field's text reads as the number e in its locale and notation, and the field's own reader
    // gives it where its type holds it.
    void ExpectHolds(double e, const std::string& row)
    {
        const TNumberReading read = ReadDouble(Edit->Text(), Settings, NotationOf(Kind));
        EXPECT_EQ(read.Fit, nfNumber) << row;
        EXPECT_EQ(read.Value, e) << row;
        switch (Kind) {
        case kSpin: EXPECT_EQ(static_cast<TStyCustomExtSpinEdit*>(Edit)->Value(), e) << row; break;
        case kInteger:
            if (std::fabs(e) < 9223372036854775808.0) {
                EXPECT_EQ(Edit->AsInt64(), static_cast<Int64>(e)) << row;
            }
            break;
        case kWord:
            if (e <= 4294967295.0) {
                EXPECT_EQ(Edit->AsCardinal(), static_cast<Cardinal>(e)) << row;
            }
            break;
        default: EXPECT_EQ(Edit->AsFloat(), e) << row;
        }
    }
    std::string Row(const TNumberLocale& locale, double v) const
    {
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", v);
        return std::string(KindNames[Kind]) + " " + locale.Name + " " + value;
    }
};

}  // namespace

// What a field writes for any value it may hold, the largest and the smallest doubles, 2^63, 18
// decimals and random ones included, reads back as the number it holds; typed key by key over the
// selected text, or pasted over it, it stands as written and holds the same number.
TEST_F(StyNumberEntry, EveryTextAFieldWritesTypedOrPastedGivesItsNumberBack)
{
    std::vector<double> values = {0, -0.0, 0.5, 2400, 1234567.891, 1e-300, DBL_MAX, 4.9406564584124654e-324,
                                  9223372036854775808.0, 0.123456789012345678, -98765.123456789012345678};
    // Random ones: all 53 bits of their significands, up to 10^30 either way.
    std::mt19937_64 random(9402);
    std::uniform_real_distribution<double> moderate(-1e9, 1e9), exponent(-30, 30);
    for (int i = 0; i < 2; ++i) values.push_back(moderate(random));
    for (int i = 0; i < 2; ++i) values.push_back(moderate(random) * std::pow(10.0, std::round(exponent(random))));
    for (const TNumberLocale& locale : NumberLocales) {
        for (const TKind kind : {kSpin, kInteger, kWord, kFloat, kFixed, kGrouped}) {
            Make(kind, locale);
            for (const double v : values) {
                if (!ReadsBack(kind, v)) continue;   // refused: see TheCurrencyAndWholeNumberKindsAtTheirEnds
                Write(v);
                const String written = Edit->Text();
                const double e = Expected(kind, v);
                const std::string row = Row(locale, v) + " \"" + written.ToUtf8() + "\"";
                ExpectHolds(e, row + " written");
                SelectAndType(written);
                EXPECT_EQ(Edit->Text(), written) << row << " typed";
                ExpectHolds(e, row + " typed");
                Write(1);
                SelectAndPaste(written);
                EXPECT_EQ(Edit->Text(), written) << row << " pasted";
                ExpectHolds(e, row + " pasted");
                EXPECT_EQ(ShownHint(), nullptr) << row;
            }
            EXPECT_EQ(Log.Errors, 0) << KindNames[kind] << " " << locale.Name;
        }
    }
}

// A currency amount written reads back as itself, and pasted over the selected text it stands as
// written.
TEST_F(StyNumberEntry, ACurrencyAmountPastedAsTheFieldWritesItKeepsItsAmount)
{
    for (const TNumberLocale& locale : NumberLocales) {
        Make(kCurrency, locale);
        for (const double v : {0.0, 0.5, 2400.0, 1234567.89, -1234567.89}) {
            Write(v);
            const String written = Edit->Text();
            const std::string row = Row(locale, v) + " \"" + written.ToUtf8() + "\"";
            EXPECT_EQ(Edit->AsCurrency(), v) << row;
            Write(1);
            SelectAndPaste(written);
            EXPECT_EQ(Edit->Text(), written) << row;
            EXPECT_EQ(Edit->AsCurrency(), v) << row;
            EXPECT_EQ(ShownHint(), nullptr) << row;
        }
    }
}

// A text that holds no number in the locale, pasted over the selected text of any number field,
// leaves the field as it was and says why in a hint under the field.
TEST_F(StyNumberEntry, APasteThatIsNoNumberIsRefusedWithTheReasonUnderTheField)
{
    for (const TNoNumberText& c : NoNumberTexts) {
        for (const TKind kind : {kSpin, kInteger, kWord, kFloat, kFixed, kGrouped, kCurrency}) {
            Make(kind, NumberLocaleNamed(c.Locale));
            Write(12);
            const String before = Edit->Text();
            const std::string row = std::string(KindNames[kind]) + " " + c.Locale + " \"" + c.Text + "\"";
            SelectAndPaste(c.Text);
            EXPECT_EQ(Edit->Text(), before) << row;
            if (kind == kSpin) {
                EXPECT_EQ(static_cast<TStyCustomExtSpinEdit*>(Edit)->Value(), 12) << row;
            }
            THintWindow* hint = ShownHint();
            ASSERT_NE(hint, nullptr) << row;
            EXPECT_EQ(hint->Caption(), NoNumberHint(c.Text, Settings, NotationOf(kind))) << row;
            EXPECT_EQ(hint->BoundsRect().TopLeft(), Edit->ClientToScreen(TPoint{0, Edit->Height()})) << row;
        }
    }
}

// Every key goes in: a "." or "," that is not the thousands separator is the decimal one, the
// thousands separator stays one, a decimal separator can come first.  What the keys leave is read,
// or refused when the field is left, with a word.
TEST_F(StyNumberEntry, EveryKeyGoesInAndTheTextIsReadOrRefusedWhole)
{
    struct Case {
        const char* locale;
        TKind kind;
        const char* keys;     // typed over the selected text
        const char* text;     // what the field then shows
        double value;         // what it holds; NaN: none, and leaving says
        const char* warning;  // what leaving says
    };
    const Case cases[] = {
        {"en_US", kFloat, ".5", ".5", 0.5, ""},
        {"en_US", kFloat, "-.5", "-.5", -0.5, ""},
        {"de_DE", kFloat, ",5", ",5", 0.5, ""},
        {"de_DE", kFloat, ".5", ".5", NAN, ".5 is no number."},   // "." groups thousands here
        {"fr_FR", kFloat, "2.5", "2,5", 2.5, ""},
        {"de_CH", kFloat, "2,5", "2.5", 2.5, ""},
        {"C", kFloat, "2,5", "2.5", 2.5, ""},
        {"en_US", kFloat, "2,400", "2,400", 2400, ""},
        {"de_DE", kFloat, "2.400", "2.400", 2400, ""},
        {"de_DE", kFloat, "1.000,5", "1.000,5", 1000.5, ""},
        {"en_US", kFloat, "1,5", "1,5", NAN, "1,5 is no number."},
        {"de_DE", kFloat, "1.5", "1.5", NAN, "1.5 is no number."},
        {"en_US", kFloat, "1,23,4", "1,23,4", NAN, "1,23,4 is no number."},   // the second "," leads to none
        {"en_US", kFloat, "1.5e-3", "1.5e-3", 0.0015, ""},   // the sign of the exponent, not of the number
        {"en_US", kFloat, "9223372036854775808", "9223372036854775808", 9223372036854775808.0, ""},
        {"en_US", kFixed, "2,400", "2400.0", 2400, ""},
        {"de_DE", kFixed, "2.400", "2400,0", 2400, ""},
        {"en_US", kGrouped, "2,400", "2,400.0", 2400, ""},
        {"en_US", kGrouped, "1234567", "1,234,567.0", 1234567, ""},
        {"en_US", kInteger, "2,400", "2,400", 2400, ""},   // a whole number shows as typed
        {"de_DE", kInteger, "2.400", "2.400", 2400, ""},
        {"en_US", kInteger, "1e5", "1e5", 100000, ""},
        {"en_US", kInteger, "1,5", "1,5", NAN, "1,5 is no number."},
        {"en_US", kInteger, "99999999999", "99999999999", NAN, "99999999999 is too large."},
        {"en_US", kSpin, "2,400", "2,400", 2400, ""},
        {"en_US", kSpin, "1e5", "1e5", 100000, ""},
        {"en_US", kSpin, "1-2", "1-2", NAN, "1-2 is no number."},
        {"en_US", kSpin, "1,5", "1,5", NAN, "1,5 is no number."},
    };
    for (const Case& c : cases) {
        Make(c.kind, NumberLocaleNamed(c.locale));
        if (c.kind == kSpin) Edit->TStyCustomMaskEdit::SetMinValue(0), Edit->TStyCustomMaskEdit::SetMaxValue(1e6);
        const std::string row = std::string(KindNames[c.kind]) + " " + c.locale + " " + c.keys;
        SelectAndType(c.keys);
        EXPECT_EQ(Edit->Text(), String(c.text)) << row;
        if (!std::isnan(c.value)) ExpectHolds(c.value, row);
        TestClearMessageBoxes();
        if (*c.warning) TestAnswerNextMessageBox(mrOk);
        Other->SetFocus();
        TestProcess();
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << row;
            EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.warning)) << row;
            EXPECT_TRUE(Edit->Focused()) << row;
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << row;
            EXPECT_TRUE(Other->Focused()) << row;
        }
        EXPECT_EQ(Edit->Text(), String(c.text)) << row;
        TestDropUnusedAnswers();
        EXPECT_EQ(Log.Errors, 0) << row;
    }
}

// A float field reads a number beyond the 64-bit integers as the double it is, never as 0; beyond
// the doubles it is too large, and leaving the field says so.
TEST_F(StyNumberEntry, AFloatBeyondTheIntegersIsTheDoubleItIsOrTooLarge)
{
    for (const TKind kind : {kFloat, kFixed, kGrouped}) {
        Make(kind, NumberLocaleNamed("en_US"));
        SelectAndType("9223372036854775808");
        EXPECT_EQ(Edit->AsFloat(), 9223372036854775808.0) << KindNames[kind];
        EXPECT_EQ(Log.Errors, 0) << KindNames[kind];
        const String huge = "1" + StringOfChar(u'0', 400);
        SelectAndPaste(huge);
        ASSERT_TRUE(Edit->RangeViolation()) << KindNames[kind];
        EXPECT_EQ(Edit->RangeViolation()->Fit, nfTooLarge) << KindNames[kind];
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Other->SetFocus();
        TestProcess();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << KindNames[kind];
        EXPECT_EQ(TestMessageBoxes()[0].Text, ShortenedText(Edit->Text()) + " is too large.") << KindNames[kind];
        EXPECT_TRUE(Edit->Focused()) << KindNames[kind];
    }
}

// The currency kind holds amounts in ten-thousandths of the 64-bit integers, up to
// ±922 337 203 685 477.5 read or written as a double, and rounds an amount to its two decimals; the
// whole-number kind reads the 32-bit integers.  A value beyond what the kind reads is refused with
// the range error that leaving the field gives, the text staying as it was; an amount pasted beyond
// them stays as it is, and leaving the field says it is too large, never 0.
TEST_F(StyNumberEntry, TheCurrencyAndWholeNumberKindsAtTheirEnds)
{
    struct Written {
        TKind kind;
        double value;
        const char* text;     // what the field shows; empty: refused
        const char* refusal;  // the range error
    };
    const Written written[] = {
        {kCurrency, 922337203685477.5, "$922,337,203,685,477.50", ""},
        {kCurrency, -922337203685477.5, "($922,337,203,685,477.50)", ""},
        {kCurrency, 123.456, "$123.46", ""},
        {kCurrency, 922337203685477.625, "", "922337203685478 is too large."},   // the next double
        {kCurrency, -1e20, "", "-1E20 is too large."},
        {kInteger, 2147483647, "2147483647", ""},
        {kInteger, -2147483647, "-2147483647", ""},
        {kInteger, 9007199254740992.0, "", "9007199254740992 is too large."},
        {kInteger, 1e21, "", "1000000000000000000000 is too large."},
    };
    for (const Written& w : written) {
        Make(w.kind, NumberLocaleNamed("en_US"));
        Write(7);
        const String before = Edit->Text();
        const std::string row = Row(NumberLocaleNamed("en_US"), w.value);
        if (*w.text) {
            Write(w.value);
            EXPECT_EQ(Edit->Text(), String(w.text)) << row;
            EXPECT_FALSE(Edit->RangeViolation()) << row;
            continue;
        }
        try {
            Write(w.value);
            ADD_FAILURE() << row << " written";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), String(w.refusal)) << row;
        }
        EXPECT_EQ(Edit->Text(), before) << row;
    }

    // An amount pasted reads as the double nearest it, which writing it gives back; where that double
    // lies beyond the amounts, the amount is too large, as writing the double is.
    struct Pasted {
        const char* text;
        double value;   // the double nearest the amount
        bool held;      // within the amounts
    };
    const Pasted pasted[] = {
        {"$922,337,203,685,477.50", 922337203685477.5, true},
        {"($922,337,203,685,477.50)", -922337203685477.5, true},
        {"$922,337,203,685,477.58", 922337203685477.58, false},   // 922337203685477.625
        {"($922,337,203,685,477.58)", -922337203685477.58, false},
    };
    for (const Pasted& p : pasted) {
        Make(kCurrency, NumberLocaleNamed("en_US"));
        SelectAndPaste(p.text);
        EXPECT_EQ(Edit->Text(), String(p.text)) << p.text;
        if (p.held) {
            EXPECT_FALSE(Edit->RangeViolation()) << p.text;
            EXPECT_EQ(Edit->AsCurrency(), p.value) << p.text;
            Write(1);
            Write(p.value);
            EXPECT_EQ(Edit->Text(), String(p.text)) << p.text << " written back";
            continue;
        }
        ASSERT_TRUE(Edit->RangeViolation()) << p.text;
        EXPECT_EQ(Edit->RangeViolation()->Fit, nfTooLarge) << p.text;
        try {
            Write(p.value);
            ADD_FAILURE() << p.text << " written";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), String(p.value < 0 ? "-922337203685478 is too large." : "922337203685478 is too large."));
        }
    }

    Make(kCurrency, NumberLocaleNamed("en_US"));
    SelectAndPaste("$922,337,203,685,477.59");
    EXPECT_EQ(Edit->Text(), String("$922,337,203,685,477.59"));
    ASSERT_TRUE(Edit->RangeViolation());
    EXPECT_EQ(Edit->RangeViolation()->Fit, nfTooLarge);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Other->SetFocus();
    TestProcess();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("$922,337,203,685,477.59 is too large."));
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), String("$922,337,203,685,477.59"));
}

// A key the field does not take goes in all the same: the field shows the text as typed and says
// under it, from that key on, why the text is no number it takes; leaving the field, and the check
// OK makes, refuse the text with a warning that names the field and the text, the field keeping it.
// The "Number of analyses" spin edit takes whole numbers only.
TEST_F(StyNumberEntry, AKeyTheFieldDoesNotTakeStaysAndTheTextIsRefusedWhole)
{
    struct Case {
        const char* locale;
        TKind kind;
        const char* keys;
        int refused;   // the 0-based place of the first key the field does not take
        const char* hint;
        const char* warning;
    };
    const Case cases[] = {
        {"en_US", kSpin, "5000.5", 5, "\u201C.\u201D is not taken here: the field takes whole numbers only",
         "Number of analyses = 5000.5 has decimals; the field takes whole numbers only."},
        {"de_DE", kSpin, "5000,5", 5, "\u201C,\u201D is not taken here: the field takes whole numbers only",
         "Number of analyses = 5000,5 has decimals; the field takes whole numbers only."},
        {"en_US", kInteger, "12a3", 2, "\u201Ca\u201D is not taken here: whole numbers only, thousands in groups of three",
         "Number of analyses = 12a3 is no number."},
        {"en_US", kFloat, ",5", 0,
         "\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three",
         "Number of analyses = ,5 is no number."},
        {"de_DE", kFloat, ".5", 0,
         "\u201C.\u201D is not taken here: decimals are written with \u201C,\u201D, thousands in groups of three",
         "Number of analyses = .5 is no number."},
    };
    for (const Case& c : cases) {
        Make(c.kind, NumberLocaleNamed(c.locale));
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        label->SetBounds(10, 40, 120, 13);
        label->SetCaption("Number of analyses =");
        label->SetFocusControl(Edit);
        Write(12);
        Edit->SelectAll();
        const String keys = c.keys;
        const std::string row = std::string(KindNames[c.kind]) + " " + c.locale + " " + c.keys;
        for (int i = 0; i < keys.Length(); ++i) {
            TestTypeText(Edit, String::FromChar(keys[i + 1]));
            EXPECT_EQ(Edit->Text(), Copy(keys, 1, i + 1)) << row << " " << i;
            THintWindow* hint = ShownHint();
            if (i < c.refused) {
                EXPECT_EQ(hint, nullptr) << row << " " << i;
                continue;
            }
            ASSERT_NE(hint, nullptr) << row << " " << i;
            EXPECT_EQ(hint->Caption(), String(c.hint)) << row << " " << i;
            EXPECT_EQ(hint->BoundsRect().TopLeft(), Edit->ClientToScreen(TPoint{0, Edit->Height()})) << row;
        }
        Application->CancelHint();
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Other->SetFocus();
        TestProcess();
        EXPECT_TRUE(Edit->Focused()) << row;
        TestAnswerNextMessageBox(mrOk);
        EXPECT_FALSE(Form->AcceptFields()) << row;
        TestProcess();
        ASSERT_EQ(TestMessageBoxes().size(), 2u) << row;
        for (const TMessageBoxRequest& box : TestMessageBoxes()) EXPECT_EQ(box.Text, String(c.warning)) << row;
        EXPECT_EQ(Edit->Text(), keys) << row;
    }
}

// One text is one number in every field kind: typed key by key over the selected text, it shows as
// typed; leaving the field takes the number, or refuses the text with the reason every number field
// kind gives (the calculator's, the range-limited edit's, the spin edit's): the styled spin edit and
// the whole numbers of the masked edit from 1000 to 10000000, and its plain float, which takes any
// decimals, without a range.  A hint under the field says that reason, and no other, where it says
// one.
TEST_F(StyNumberEntry, OneTextIsOneNumberWithOneReasonInEveryFieldKind)
{
    struct TFieldKind {
        TKind Kind;
        bool Whole;
    };
    const TFieldKind kinds[] = {{kSpin, true}, {kInteger, true}, {kFloat, false}};
    for (const TTypedText& t : TypedTexts) {
        for (const TFieldKind& k : kinds) {
            const TVerdict verdict = k.Whole ? t.Whole : t.Decimals;
            if (verdict == vDecimals && !k.Whole) continue;   // the plain float takes any decimals
            Make(k.Kind, NumberLocaleNamed(t.Locale));
            auto* label = new TLabel(Form);
            label->SetParent(Form);
            label->SetBounds(10, 40, 120, 13);
            label->SetCaption("Field =");
            label->SetFocusControl(Edit);
            if (k.Whole) {
                Edit->SetMaxValue(10000000);
                Edit->SetMinValue(1000);
                Edit->SetRangeCheck(true);
            }
            Write(5000);
            const String text = t.Text;
            const String shown = t.Shown ? String(t.Shown) : text;
            const std::string row = std::string(KindNames[k.Kind]) + " " + t.Locale + " " + t.Text;
            Edit->SetFocus();
            Edit->SelectAll();
            for (const char16_t key : text.u16()) TestTypeText(Edit, String::FromChar(key));
            EXPECT_EQ(Edit->Text(), shown) << row;
            THintWindow* hint = ShownHint();
            EXPECT_TRUE(HintSaysTheVerdict(hint ? hint->Caption() : String(), verdict, k.Whole, t.Named))
                << row << ": " << (hint ? hint->Caption().ToUtf8() : "no hint");
            TestClearMessageBoxes();
            if (verdict != vTaken) TestAnswerNextMessageBox(mrOk);
            Other->SetFocus();
            TestProcess();
            if (verdict == vTaken) {
                EXPECT_TRUE(TestMessageBoxes().empty()) << row;
                EXPECT_TRUE(Other->Focused()) << row;
                ExpectHolds(t.Value, row);
            } else {
                ASSERT_EQ(TestMessageBoxes().size(), 1u) << row;
                EXPECT_EQ(TestMessageBoxes()[0].Text, VerdictWarning(shown, verdict, k.Whole)) << row;
                EXPECT_TRUE(Edit->Focused()) << row;
                EXPECT_EQ(Edit->Text(), shown) << row;
            }
            TestDropUnusedAnswers();
            EXPECT_EQ(Log.Errors, 0) << row;
        }
    }
}
