// Numbers in the calculator edit, the range-limited edit and the spin edit under five locales:
// every text a field writes, focused or not, typed key by key or pasted, gives its number back; a
// text that is no number in the locale is refused with the reason under the field; every key goes
// in, the text judged whole.  The numbers expected are read by the C library (strtod) from
// the text with its thousands separators left out and a point for its decimal separator.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/TextEdit.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Spin.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/NumberLocales.h"

namespace {

// The field kinds of the input dialogs: calculator edits with 3 decimals shown as ",0.###" (most
// fields), with 18, and with 7 grouped while typed; the range-limited edit with 3 decimals (the load
// factors) and as a percentage with 1; the spin edit of whole numbers.
enum TKind { kCalc3, kCalc18, kCalcGrouped, kRange, kPercent, kSpin };
const char* const KindNames[] = {"calc3", "calc18", "calc grouped", "range", "percent", "spin"};

// The number a text shows: its thousands separators (any space where one is a space) and blanks
// left out, "%" too, a point for the decimal separator, read by strtod.
double Shown(const String& text, const TNumberLocale& locale)
{
    std::string c;
    for (const char16_t ch : text.u16()) {
        if (ch == locale.Decimal) c += '.';
        else if (ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E' || (ch >= u'0' && ch <= u'9')) c += static_cast<char>(ch);
    }
    return std::strtod(c.c_str(), nullptr);
}

// The calculator edits of the program's forms: the decimals they take and the display format they
// show unfocused.
struct TCalcKind {
    Cardinal Decimals;
    const char* DisplayFormat;
};
const TCalcKind FormCalcKinds[] = {{3, ",0.###"},     {4, ",0.###"},      {7, ",0.#######"},
                                   {7, ",0.######"},  {7, ",0.#####"},    {7, ",0.###"},
                                   {8, ",0.########"}, {8, ",0.####"},    {9, ",0.###"}};

// Whether two pictures of a field differ in any pixel.
bool Differ(TBitmap& a, TBitmap& b)
{
    for (Integer y = 0; y < a.Height(); ++y)
        for (Integer x = 0; x < a.Width(); ++x)
            if (a.Canvas().Pixel(x, y) != b.Canvas().Pixel(x, y)) return true;
    return false;
}

// A 200 x 21 field of one kind at (10, 10) of a form, and an edit below it to take the focus.
struct NumberEntry : ::testing::Test {
    TFormatSettings Saved = FormatSettings;
    TNumberLocale Locale = NumberLocales[0];
    TForm* Form = nullptr;
    TCustomEdit* Field = nullptr;
    TEdit* Other = nullptr;
    TKind Kind = kCalc3;

    void SetUp() override { TestInitialize(); }
    void TearDown() override
    {
        Application->CancelHint();
        delete Form;
        TestProcess();
        FormatSettings = Saved;
    }
    void Make(TKind kind, const TNumberLocale& locale)
    {
        Application->CancelHint();
        delete Form;
        Kind = kind;
        Locale = locale;
        FormatSettings = SettingsOf(locale);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 120);
        if (kind == kRange || kind == kPercent) {
            auto* edit = new TExtendEdit(Form);
            edit->SetEditStyle(kind == kRange ? esFloat : esPercentage);
            edit->SetDecimalPlaces(kind == kRange ? 3 : 1);
            Field = edit;
        } else if (kind == kSpin) {
            Field = new TSpinEdit(Form);
        } else {
            auto* edit = new TEcCalcEdit(Form);
            edit->SetDecimalPlaces(kind == kCalc18 ? 18 : kind == kCalc3 ? 3 : 7);
            edit->SetDisplayFormat(kind == kCalc18 ? ",0.##################" : kind == kCalc3 ? ",0.###" : ",0.#######");
            edit->SetFormatOnEditing(kind == kCalcGrouped);
            Field = edit;
        }
        Field->SetBounds(10, 10, 200, 21);
        Field->SetParent(Form);
        Other = new TEdit(Form);
        Other->SetBounds(10, 60, 200, 21);
        Other->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    // A field 64 pixels wide, as the load factors, without the focus; a calculator edit with the
    // decimals and the display format of a form's.
    void MakeNarrow(TKind kind, const TNumberLocale& locale, const TCalcKind& calc = FormCalcKinds[0])
    {
        Make(kind, locale);
        if (auto* edit = dynamic_cast<TEcCalcEdit*>(Field)) {
            edit->SetDecimalPlaces(calc.Decimals);
            edit->SetDisplayFormat(calc.DisplayFormat);
        }
        Field->SetWidth(64);
        Write(0);
        Leave();
    }
    void Write(double v)
    {
        if (auto* calc = dynamic_cast<TEcCalcEdit*>(Field)) calc->SetValue(v);
        else if (auto* range = dynamic_cast<TExtendEdit*>(Field)) range->SetValue(v);
        else static_cast<TSpinEdit*>(Field)->SetValue(static_cast<Integer>(v));
    }
    // The number the field holds, as the program reads it; a percentage's percent figure.
    double Held() const
    {
        if (auto* calc = dynamic_cast<TEcCalcEdit*>(Field)) return static_cast<double>(calc->Value());
        if (auto* range = dynamic_cast<TExtendEdit*>(Field)) return range->ValueFigure();
        return static_cast<TSpinEdit*>(Field)->Value();
    }
    // What the field shows while it does not have the focus.
    String Unfocused() const
    {
        if (auto* calc = dynamic_cast<TEcCalcEdit*>(Field)) return calc->DisplayText();
        return Field->Text();
    }
    void Enter()
    {
        Field->SetFocus();
        TestProcess();
        Field->SelectAll();
    }
    void Leave()
    {
        Other->SetFocus();
        TestProcess();
    }
    void Paste(const String& text)
    {
        Clipboard().SetAsText(text);
        TestPressKey(Field, 'V', {ssCtrl});
    }
    std::string Row(double v, const String& text) const
    {
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", v);
        return std::string(KindNames[Kind]) + " " + Locale.Name + " " + value + " \"" + text.ToUtf8() + "\"";
    }
};

std::vector<double> Values()
{
    std::vector<double> values = {0, -0.0, 0.5, 2400, 1234567.891, 1e-300, DBL_MAX, -DBL_MAX, 4.9406564584124654e-324,
                                  0.123456789012345678, -98765.123456789012345678, 1e20, INT_MAX, INT_MIN + 1.0};
    std::mt19937_64 random(9494);
    std::uniform_real_distribution<double> moderate(-1e9, 1e9), exponent(-30, 30);
    for (int i = 0; i < 3; ++i) values.push_back(moderate(random));
    for (int i = 0; i < 3; ++i) values.push_back(moderate(random) * std::pow(10.0, std::round(exponent(random))));
    return values;
}

}  // namespace

// What a field writes of any value it may hold reads as the number it shows and holds; that text,
// the focused one and the one shown unfocused, typed key by key over the selected text or pasted
// over it, gives the same number back.
TEST_F(NumberEntry, EveryTextAFieldWritesTypedOrPastedGivesItsNumberBack)
{
    const std::vector<double> values = Values();
    for (const TNumberLocale& locale : NumberLocales) {
        for (const TKind kind : {kCalc3, kCalc18, kCalcGrouped, kRange, kPercent, kSpin}) {
            Make(kind, locale);
            for (double v : values) {
                if (kind == kSpin && !(v >= INT_MIN && v <= INT_MAX)) continue;
                Write(v);
                Enter();
                const String focused = Field->Text();
                const double held = Held();
                EXPECT_EQ(held, Shown(focused, locale)) << Row(v, focused) << " written";
                Leave();
                const String unfocused = Unfocused();
                for (const String& written : {focused, unfocused}) {
                    const std::string row = Row(v, written);
                    Enter();
                    TestTypeText(Field, written);
                    EXPECT_EQ(Held(), held) << row << " typed";
                    EXPECT_FALSE(Field->RangeViolation()) << row << " typed";
                    Write(1);
                    Enter();
                    Paste(written);
                    EXPECT_EQ(Held(), held) << row << " pasted";
                    EXPECT_EQ(ShownHint(), nullptr) << row << " pasted";
                    Leave();
                    EXPECT_EQ(Held(), held) << row << " left";
                }
            }
        }
    }
}

// A text that holds no number in the locale, pasted over the selected text of any number field,
// leaves the field as it was and says why in a hint under the field.
TEST_F(NumberEntry, APasteThatIsNoNumberIsRefusedWithTheReasonUnderTheField)
{
    std::vector<TNoNumberText> cases(std::begin(NoNumberTexts), std::end(NoNumberTexts));
    cases.push_back({"en_US", "1,35"});
    cases.push_back({"en_US", "1e3x"});
    for (const TNoNumberText& c : cases) {
        for (const TKind kind : {kCalc3, kCalcGrouped, kRange, kPercent, kSpin}) {
            Make(kind, NumberLocaleNamed(c.Locale));
            Write(12);
            Enter();
            const String before = Field->Text();
            const std::string row = std::string(KindNames[kind]) + " " + c.Locale + " \"" + c.Text + "\"";
            Paste(c.Text);
            EXPECT_EQ(Field->Text(), before) << row;
            EXPECT_EQ(Held(), 12) << row;
            THintWindow* hint = ShownHint();
            ASSERT_NE(hint, nullptr) << row;
            const TNumberNotation notation{kind != kSpin, kind == kCalc3 || kind == kCalcGrouped};
            EXPECT_EQ(hint->Caption(), NoNumberHint(c.Text, FormatSettings, notation)) << row;
            EXPECT_EQ(hint->BoundsRect().TopLeft(), Field->ClientToScreen(TPoint{0, Field->Height()})) << row;
        }
    }
}

// Every key goes in: a "." or "," that groups no digits is the decimal separator, the keypad's
// decimal key always is, the thousands separator typed stays one, a decimal separator can come
// first.  What the keys leave is read, or refused when the field is left, with a word.
TEST_F(NumberEntry, EveryKeyGoesInAndTheTextIsReadOrRefusedWhole)
{
    struct Case {
        const char* locale;
        TKind kind;
        const char* keys;     // typed over the selected text; "#" the keypad's decimal key
        const char* text;     // what the field then shows
        double value;         // what it holds; NaN: none, and leaving says so
        const char* warning;  // what leaving says
    };
    const Case cases[] = {
        {"en_US", kCalc3, ".5", ".5", 0.5, ""},
        {"en_US", kCalc3, "-.5", "-.5", -0.5, ""},
        {"de_DE", kCalc3, ",5", ",5", 0.5, ""},
        {"de_DE", kCalc3, "#5", ",5", 0.5, ""},
        {"de_DE", kCalc3, "1#5", "1,5", 1.5, ""},
        {"en_US", kCalc3, "1#5", "1.5", 1.5, ""},
        {"fr_FR", kCalc3, "2.5", "2,5", 2.5, ""},
        {"de_CH", kCalc3, "2,5", "2.5", 2.5, ""},
        {"C", kCalc3, "2,5", "2.5", 2.5, ""},
        {"en_US", kCalc3, "2,400", "2,400", 2400, ""},
        {"de_DE", kCalc3, "2.400", "2.400", 2400, ""},
        {"de_DE", kCalc3, "1.000,5", "1.000,5", 1000.5, ""},
        {"en_US", kCalc3, "1,5", "1,5", NAN, "1,5 is no number."},
        {"de_DE", kCalc3, "1.5", "1.5", NAN, "1.5 is no number."},
        {"en_US", kCalc3, "1,35", "1,35", NAN, "1,35 is no number."},
        {"en_US", kCalc3, "1,23,4", "1,23,4", NAN, "1,23,4 is no number."},   // the second "," leads to no number
        {"en_US", kCalc3, "1.5e-3", "1.5e-3", NAN, "1.5e-3 has more decimals than the field takes (3)."},   // 0.0015
        {"en_US", kCalc3, "1.5e-2", "1.5e-2", 0.015, ""},
        {"en_US", kCalc3, "1.2345e3", "1.2345e3", 1234.5, ""},   // the exponent takes the fourth decimal back
        {"en_US", kCalcGrouped, "2400", "2,400", 2400, ""},
        {"en_US", kCalcGrouped, "1,5", "1,5", NAN, "1,5 is no number."},
        {"en_US", kCalcGrouped, "1,500", "1,500", 1500, ""},
        {"de_DE", kCalcGrouped, "1234567,5", "1.234.567,5", 1234567.5, ""},
        {"en_US", kRange, ".5", ".5", 0.5, ""},
        {"de_DE", kRange, "#5", ",5", 0.5, ""},
        {"en_US", kRange, "2,400", "2,400", 2400, ""},
        {"de_DE", kRange, "1.5", "1.5", NAN, "1.5 is no number."},
        {"fr_FR", kRange, "1.5", "1,5", 1.5, ""},
        {"en_US", kPercent, "12,5%", "12,5%", NAN, "12,5% is no number."},
        {"en_US", kSpin, "2,400", "2,400", 2400, ""},
        {"en_US", kSpin, "1,5", "1,5", NAN, "1,5 is no number."},
        {"de_DE", kSpin, "1,5", "1,5", NAN, "1,5 has decimals; the field takes whole numbers only."},
    };
    for (const Case& c : cases) {
        Make(c.kind, NumberLocaleNamed(c.locale));
        const std::string row = std::string(KindNames[c.kind]) + " " + c.locale + " " + c.keys;
        Enter();
        const String keys = c.keys;
        for (const char16_t key : keys.u16()) {
            if (key == u'#') TestPressKeypadDecimal(Field, c.locale == std::string("de_DE") ? u',' : u'.');
            else TestTypeText(Field, String::FromChar(key));
        }
        EXPECT_EQ(Field->Text(), String(c.text)) << row;
        if (!std::isnan(c.value)) {
            EXPECT_EQ(Held(), c.value) << row;
        }
        TestClearMessageBoxes();
        if (*c.warning) TestAnswerNextMessageBox(mrOk);
        Leave();
        if (*c.warning) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << row;
            EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.warning)) << row;
            EXPECT_TRUE(Field->Focused()) << row;
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty()) << row;
            EXPECT_TRUE(Other->Focused()) << row;
        }
        TestDropUnusedAnswers();
    }
}

// Unfocused, every field kind of the program's forms, as narrow as the load factors, shows a number
// it holds that is not 0 as a number that is not 0, never "0" or "-0", whatever decimals its
// display format shows (with the decimals it needs), and from its start: with the sign changed it
// shows another picture, though the text is wider than the field.  A text wider than the field is
// drawn by its start with "…" at the cut, never as another number, and is the field's hint
// under the mouse.  So whether the program wrote the number into it, or the user entered the field
// and left it.
TEST_F(NumberEntry, UnfocusedAFieldShowsANumberThatIsNot0AsSuchFromItsStart)
{
    const double values[] = {1.23e-05, 0.0004, -0.0004, 9.80665, 1234567.891, -1234567.891, DBL_MAX};
    const String mark = u"\u2026";
    int cut = 0;
    struct TFieldKind {
        TKind Kind;
        TCalcKind Calc;
    };
    std::vector<TFieldKind> kinds;
    for (const TCalcKind& calc : FormCalcKinds) kinds.push_back({kCalc3, calc});
    for (const TKind kind : {kRange, kPercent, kSpin}) kinds.push_back({kind, FormCalcKinds[0]});
    for (const TNumberLocale& locale : NumberLocales) {
        for (const TFieldKind& kind : kinds) {
            MakeNarrow(kind.Kind, locale, kind.Calc);
            for (const double v : values) {
                if (kind.Kind == kSpin && !(v >= INT_MIN && v <= INT_MAX)) continue;
                for (const bool left : {false, true}) {
                    const auto show = [&](double w) {
                        Write(w);
                        if (!left) return;
                        Enter();
                        Leave();
                    };
                    TBitmap pictures[2];
                    show(-v);
                    TestGrab(Field, pictures[1]);
                    show(v);
                    TestGrab(Field, pictures[0]);
                    const String shown = Unfocused();
                    const std::string row = Row(v, shown) + " " + std::to_string(kind.Calc.Decimals) + " " +
                                            kind.Calc.DisplayFormat + (left ? " left" : " written");
                    const String drawn = Field->DrawnText();
                    if (drawn != shown) {
                        ++cut;
                        const String start = Copy(drawn, 1, drawn.Length() - 1);
                        EXPECT_EQ(Copy(drawn, drawn.Length(), 1), mark) << row << " drawn " << drawn.ToUtf8();
                        EXPECT_EQ(Copy(shown, 1, start.Length()), start) << row << " drawn " << drawn.ToUtf8();
                        EXPECT_EQ(Field->HoverHint(), shown) << row;
                    }
                    if (Held() == 0) continue;
                    EXPECT_NE(Shown(shown, locale), 0) << row;
                    EXPECT_TRUE(Differ(pictures[0], pictures[1])) << row << ": its start is out of view";
                }
            }
        }
    }
    EXPECT_GT(cut, 0);
}

// The display format's rounding stays where it shows a number as one that is not 0; where it would
// show 0, the number is written with the decimals it needs, grouped and signed as the format does.
TEST_F(NumberEntry, ACalculatorEditShowsUnfocusedWithTheDecimalsItNeedsOnlyWhereItsFormatShows0)
{
    struct Case {
        const char* locale;
        TCalcKind calc;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"en_US", {7, ",0.###"}, 9.80665, "9.807"},
        {"en_US", {7, ",0.###"}, 1.23e-05, "0.0000123"},
        {"de_DE", {7, ",0.###"}, -0.0004, "-0,0004"},
        {"en_US", {8, ",0.####"}, 0.00001234, "0.00001234"},
        {"en_US", {7, ",0.###"}, 0.00000004, "0"},   // beyond the field's decimals: it holds 0
        {"de_CH", {7, ",0.###"}, 1234567.891, "1\u2019234\u2019567.891"},
    };
    for (const Case& c : cases) {
        MakeNarrow(kCalc3, NumberLocaleNamed(c.locale), c.calc);
        Write(c.value);
        EXPECT_EQ(Unfocused(), String(c.shown)) << c.locale << " " << c.value;
    }
}

// A key the field does not take goes in all the same: the field shows the text as typed and says
// under it, from that key on, why the text is no number it takes; leaving the field, and the check
// OK makes, refuse the text with a warning that names the field and the text, the field keeping it.
TEST_F(NumberEntry, AKeyTheFieldDoesNotTakeStaysAndTheTextIsRefusedWhole)
{
    struct Case {
        const char* locale;
        TKind kind;
        const char* keys;     // typed over the selected "12"
        int refused;          // the 0-based place of the first key the field does not take
        const char* hint;
        const char* warning;
    };
    const char* const comma =
        "\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three";
    const char* const point =
        "\u201C.\u201D is not taken here: decimals are written with \u201C,\u201D, thousands in groups of three";
    const Case cases[] = {
        {"en_US", kCalc3, ",5", 0, comma, "Dead load = ,5 is no number."},
        {"en_US", kRange, ",5", 0, comma, "Dead load = ,5 is no number."},
        {"de_DE", kCalc3, ".5", 0, point, "Dead load = .5 is no number."},
        {"de_DE", kRange, ".5", 0, point, "Dead load = .5 is no number."},
        {"de_DE", kCalcGrouped, ".5", 0, point, "Dead load = .5 is no number."},
        {"en_US", kSpin, "5000.5", 5, "\u201C.\u201D is not taken here: the field takes whole numbers only",
         "Dead load = 5000.5 has decimals; the field takes whole numbers only."},
        {"de_DE", kSpin, "1,5", 2, "\u201C,\u201D is not taken here: the field takes whole numbers only",
         "Dead load = 1,5 has decimals; the field takes whole numbers only."},
        {"en_US", kCalc3, "1.2345", 5, "\u201C5\u201D is not taken here: the field takes 3 decimals at most",
         "Dead load = 1.2345 has more decimals than the field takes (3)."},
        {"en_US", kRange, "1.2345", 5, "\u201C5\u201D is not taken here: the field takes 3 decimals at most",
         "Dead load = 1.2345 has more decimals than the field takes (3)."},
        {"en_US", kCalc3, "12a3", 2,
         "\u201Ca\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three",
         "Dead load = 12a3 is no number."},
        {"en_US", kSpin, "12a3", 2, "\u201Ca\u201D is not taken here: whole numbers only, thousands in groups of three",
         "Dead load = 12a3 is no number."},
    };
    for (const Case& c : cases) {
        Make(c.kind, NumberLocaleNamed(c.locale));
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        label->SetBounds(220, 14, 80, 13);
        label->SetCaption("Dead load =");
        label->SetFocusControl(Field);
        Write(12);
        Enter();
        const String keys = c.keys;
        const std::string row = std::string(KindNames[c.kind]) + " " + c.locale + " " + c.keys;
        for (int i = 0; i < keys.Length(); ++i) {
            TestTypeText(Field, String::FromChar(keys[i + 1]));
            EXPECT_EQ(Field->Text(), Copy(keys, 1, i + 1)) << row << " " << i;
            THintWindow* hint = ShownHint();
            if (i < c.refused) {
                EXPECT_EQ(hint, nullptr) << row << " " << i;
                continue;
            }
            ASSERT_NE(hint, nullptr) << row << " " << i;
            EXPECT_EQ(hint->Caption(), String(c.hint)) << row << " " << i;
            EXPECT_EQ(hint->BoundsRect().TopLeft(), Field->ClientToScreen(TPoint{0, Field->Height()})) << row;
        }
        Application->CancelHint();
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Leave();
        EXPECT_TRUE(Field->Focused()) << row;
        TestAnswerNextMessageBox(mrOk);
        EXPECT_FALSE(Form->AcceptFields()) << row;
        TestProcess();
        ASSERT_EQ(TestMessageBoxes().size(), 2u) << row;
        for (const TMessageBoxRequest& box : TestMessageBoxes()) EXPECT_EQ(box.Text, String(c.warning)) << row;
        EXPECT_EQ(Field->Text(), keys) << row;
    }
}

// One text is one number in every field kind: typed key by key over the selected text, it shows as
// typed; leaving the field takes the number, or refuses the text with the same reason in every
// kind of a field of 8 decimals (the calculator and range-limited edits) and of one of whole numbers
// from 1000 to 10000000 (those and the spin edit); a hint under the field says that reason, and no
// other, where it says one.
TEST_F(NumberEntry, OneTextIsOneNumberWithOneReasonInEveryFieldKind)
{
    struct TFieldKind {
        TKind Kind;
        bool Whole;
    };
    const TFieldKind kinds[] = {{kCalc3, false}, {kRange, false}, {kCalc3, true}, {kRange, true}, {kSpin, true}};
    for (const TTypedText& t : TypedTexts) {
        for (const TFieldKind& k : kinds) {
            Make(k.Kind, NumberLocaleNamed(t.Locale));
            auto* label = new TLabel(Form);
            label->SetParent(Form);
            label->SetBounds(220, 14, 80, 13);
            label->SetCaption("Field =");
            label->SetFocusControl(Field);
            if (auto* calc = dynamic_cast<TEcCalcEdit*>(Field)) {
                calc->SetDecimalPlaces(k.Whole ? 0 : 8);
                calc->SetDisplayFormat(k.Whole ? "0" : ",0.########");
                calc->SetMinValue(k.Whole ? 1000 : 0);
                calc->SetMaxValue(k.Whole ? 10000000 : 0);
            } else if (auto* range = dynamic_cast<TExtendEdit*>(Field)) {
                range->SetEditStyle(k.Whole ? esInteger : esFloat);
                range->SetDecimalPlaces(k.Whole ? 0 : 8);
                range->Range().SetEnforce(k.Whole);
                range->Range().SetMaxValue(10000000);   // first: a minimum above the maximum would be pulled down
                range->Range().SetMinValue(1000);
            } else {
                auto* spin = static_cast<TSpinEdit*>(Field);
                spin->SetMinValue(1000);
                spin->SetMaxValue(10000000);
            }
            Write(5000);
            const TVerdict verdict = k.Whole ? t.Whole : t.Decimals;
            const String text = t.Text;
            const String shown = t.Shown ? String(t.Shown) : text;
            const std::string row = std::string(KindNames[k.Kind]) + (k.Whole ? " whole " : " ") + t.Locale + " " + t.Text;
            Enter();
            for (const char16_t key : text.u16()) TestTypeText(Field, String::FromChar(key));
            EXPECT_EQ(Field->Text(), shown) << row;
            THintWindow* hint = ShownHint();
            EXPECT_TRUE(HintSaysTheVerdict(hint ? hint->Caption() : String(), verdict, k.Whole, t.Named))
                << row << ": " << (hint ? hint->Caption().ToUtf8() : "no hint");
            TestClearMessageBoxes();
            if (verdict != vTaken) TestAnswerNextMessageBox(mrOk);
            Leave();
            if (verdict == vTaken) {
                EXPECT_TRUE(TestMessageBoxes().empty()) << row;
                EXPECT_TRUE(Other->Focused()) << row;
                EXPECT_EQ(Held(), t.Value) << row;
            } else {
                ASSERT_EQ(TestMessageBoxes().size(), 1u) << row;
                EXPECT_EQ(TestMessageBoxes()[0].Text, VerdictWarning(shown, verdict, k.Whole)) << row;
                EXPECT_TRUE(Field->Focused()) << row;
                EXPECT_EQ(Field->Text(), shown) << row;
            }
            TestDropUnusedAnswers();
        }
    }
}
