/*
 * Feeds key sequences to the calculator engine and checks the text it shows, its status, its
 * memory, its events and its bells. A sequence goes through Type, one character at a time, into
 * the engine's key handler; memory, loading and pasting are called directly, between sequences
 * where a test needs it. The bell is a service of the whole process, so a test that counts rings,
 * or whose keys may fail, puts a TBellScope in place before it types. State carries over from one
 * sequence to the next on the same engine, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include "editcontrols/EcCalc.h"
#include "platform/services/ServicesBackend.h"

namespace {

const TFormatSettings CalcEnglish = TFormatSettings::English();
const TFormatSettings CalcFrench = TFormatSettings::French();

// Counts the desktop's bells for the test's lifetime.
class TBellScope : public TServicesBackend {
public:
    int Rings = 0;
    // ServicesBackend() is asked for only when a backend is registered; otherwise null is kept,
    // and the destructor registers that null again. Because each scope puts back what it found,
    // scopes have to end in the reverse order of their creation.
    TBellScope() : FSaved(ServicesBackendRegistered() ? &ServicesBackend() : nullptr) { RegisterServicesBackend(this); }
    ~TBellScope() override { RegisterServicesBackend(FSaved); }
    void ShowHelpPage(const String&) override {}
    void CloseHelp() override {}
    String HelpPage() override { return String(); }
    TRect ScreenRect() override { return {}; }
    TRect WorkArea() override { return {}; }
    void Beep() override { ++Rings; }
    void AcceptDroppedFiles(TWindowHandle*, bool) override {}
    void DropFiles(TWindowHandle*, const std::vector<String>&, TPoint) override {}

private:
    TServicesBackend* FSaved;
};

void Type(TEcCalcEngine& calc, const std::u16string& keys)
{
    // Control characters in the string are keys like the others: \r is Enter, \b backspace, \x1b
    // Esc.
    for (char16_t key : keys) calc.CalcKeyPress(key);
}

TEST(EcCalcEngine, KeysComputeWhatACalculatorShows)
{
    // The same keys run under both settings; the expected texts differ only in the decimal
    // separator.
    struct Case { const char16_t* Keys; const char *English, *French; };
    // With an operation pending, "%" completes it. After + or - the percentage is taken of the
    // first operand: 50+10% is 50 + 5 = 55. After * or / the second operand is divided by 100:
    // 50/10% is 50 / 0.1 = 500. The Esc case is written as two adjacent literals because "\x1b2"
    // would be read as one longer hex escape.
    const Case cases[] = {
        {u"2+3=", "5", "5"},
        {u"12*3=", "36", "36"},
        {u"12*3\r", "36", "36"},              // Enter completes as "=" does
        {u"50+10%", "55", "55"},              // 10 % of 50 added
        {u"50-10%", "45", "45"},
        {u"50*10%", "5", "5"},
        {u"50/10%", "500", "500"},
        {u"7%", "7", "7"},                    // nothing pending: the display stays
        {u"2+3*4=", "20", "20"},              // each operator completes the one before
        {u"2+=", "2", "2"},
        {u"2+3=4", "4", "4"},                 // a digit after a result starts a new number
        {u"1/3=", "0.333333333333333", "0,333333333333333"},
        {u"0.1+0.2=", "0.3", "0,3"},
        {u"1,5+1=", "2.5", "2,5"},            // "," is the decimal key under both settings
        {u"1.5.2", "1.52", "1,52"},           // a second decimal separator is ignored
        {u".5", "0.5", "0,5"},
        {u"7_", "-7", "-7"},
        {u"5_\b", "0", "0"},                  // backspace on -5
        {u"12_\b", "-1", "-1"},
        {u"123\b", "12", "12"},
        {u"\b", "0", "0"},
        {u"9q", "3", "3"},
        {u"4R", "0.25", "0,25"},
        {u"2*3=C", "0", "0"},
        {u"5+C2=", "2", "2"},                 // a clear forgets the pending operation
        {u"5+\x1b" u"2=", "2", "2"},          // Esc clears as "C" does
        {u"1/0=", "Error", "Error"},
        {u"1/0=5+", "Error", "Error"},        // every key but "C" is dropped
        {u"1/0=C", "0", "0"},
        {u"1/0=\x1b" u"4", "4", "4"},
        {u"2_Q", "Error", "Error"},
        {u"0R", "Error", "Error"},
    };
    for (const Case& c : cases) {
        for (bool french : {false, true}) {
            TBellScope bell;
            // A new engine for each case, since an error left by one would swallow the keys of the
            // next.
            TEcCalcEngine calc(french ? CalcFrench : CalcEnglish);
            Type(calc, c.Keys);
            EXPECT_EQ(calc.Text(), String(french ? c.French : c.English)) << String(c.Keys);
        }
    }
}

TEST(EcCalcEngine, ErrorsShowTheErrorTextWithABellAndTheEvent)
{
    TBellScope bell;
    TEcCalcEngine calc(CalcEnglish);
    int errors = 0;
    calc.OnError = [&] { ++errors; };
    Type(calc, u"1/0=");
    EXPECT_EQ(calc.Status(), csError);
    EXPECT_EQ(calc.DisplayValue(), 0.0L);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bell.Rings, 1);
    Type(calc, u"C");
    EXPECT_EQ(calc.Status(), csFirst);
    // Turning the bell off silences only the bell: the second error still fires OnError, so errors
    // reaches 2 while Rings stays at 1.
    calc.SetBeepOnError(false);
    Type(calc, u"0R");
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(bell.Rings, 1);
}

TEST(EcCalcEngine, AResultBeyondTheRangeOfANumberIsAnError)
{
    TBellScope bell;
    TEcCalcEngine calc(CalcEnglish);
    // The display and the memory both supply 1E300, so the product is 1E600, past the largest
    // double of about 1.8E308.
    calc.LoadValue("1E300");
    calc.MemoryStore();
    Type(calc, u"*");
    calc.MemoryRecall();
    Type(calc, u"=");
    EXPECT_EQ(calc.Text(), String("Error"));
    EXPECT_EQ(bell.Rings, 1);
}

TEST(EcCalcEngine, TheDisplayHoldsPrecisionDigitsAndOneMoreForTheSign)
{
    TBellScope bell;
    TEcCalcEngine calc(CalcEnglish);
    Type(calc, u"1234567890123456");
    EXPECT_EQ(calc.Text(), String("123456789012345"));
    EXPECT_EQ(bell.Rings, 1);                   // the sixteenth character is refused
    // Fourteen digits, the sign, then a fifteenth digit: sixteen characters fit because the sign
    // has a place of its own. The 6 typed next would be a sixteenth digit and is refused.
    Type(calc, u"C12345678901234_5");
    EXPECT_EQ(calc.Text(), String("-123456789012345"));
    Type(calc, u"6");
    EXPECT_EQ(calc.Text(), String("-123456789012345"));
    EXPECT_EQ(bell.Rings, 2);
    Type(calc, u"C0.1234567890123456");
    EXPECT_EQ(calc.Text(), String("0.1234567890123"));   // the separator takes a place
    calc.SetPrecision(0);                                 // at least two digits
    Type(calc, u"C123");
    EXPECT_EQ(calc.Text(), String("12"));
    calc.SetBeepOnError(false);
    // Refusals since the last check may have rung too, so the count is taken afresh and only its
    // standing still is checked.
    const int rings = bell.Rings;
    Type(calc, u"4");
    EXPECT_EQ(bell.Rings, rings);
}

TEST(EcCalcEngine, ResultsAndDisplayChangesFireTheirEvents)
{
    TEcCalcEngine calc(CalcEnglish);
    int results = 0, shown = 0, texts = 0;
    calc.OnResult = [&] { ++results; };
    calc.OnDisplayChange = [&] { ++shown; };
    calc.OnTextChange = [&] { ++texts; };
    Type(calc, u"12");           // "0" -> "" -> "1" -> "12"
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(shown, 0);
    Type(calc, u"*3=");
    EXPECT_EQ(results, 1);
    EXPECT_EQ(shown, 1);
    // Both "%" and Enter count as results, which takes the count from 1 to 3. The "+-" below only
    // changes the pending operator, with no second operand to compute with.
    Type(calc, u"+1%\r");
    EXPECT_EQ(results, 3);
    Type(calc, u"+-");
    EXPECT_EQ(results, 3);
}

TEST(EcCalcEngine, OnCalcKeyMayChangeOrDropAKey)
{
    TEcCalcEngine calc(CalcEnglish);
    calc.OnCalcKey = [](char16_t& key) {
        if (key == u'+') key = u'-';
        if (key == u'9') key = 0;
    };
    // The 9 is dropped and "+" becomes "-", so the engine computes 5-3.
    Type(calc, u"59+3=");
    EXPECT_EQ(calc.Text(), String("2"));
}

TEST(EcCalcEngine, MemoryKeysAddStoreRecallAndClear)
{
    TBellScope bell;
    TEcCalcEngine calc(CalcEnglish);
    Type(calc, u"5");
    calc.MemoryStore();
    Type(calc, u"3");                      // a new number after MS
    EXPECT_EQ(calc.Text(), String("3"));
    // Adds the displayed 3 to the stored 5; the "C" that follows clears the display but leaves the
    // 8 in memory.
    calc.MemoryPlus();
    EXPECT_EQ(calc.Memory(), 8.0);
    Type(calc, u"C");
    calc.MemoryRecall();
    EXPECT_EQ(calc.Text(), String("8"));
    Type(calc, u"1");                      // recall starts a number of its own
    EXPECT_EQ(calc.Text(), String("81"));
    Type(calc, u"/0=");
    calc.MemoryStore();                    // nothing while the error shows
    calc.MemoryRecall();
    EXPECT_EQ(calc.Memory(), 8.0);
    EXPECT_EQ(calc.Text(), String("Error"));
    // Unlike store and recall, clearing the memory works while the error shows.
    calc.MemoryClear();
    EXPECT_EQ(calc.Memory(), 0.0);
}

TEST(EcCalcEngine, LoadedAndPastedValuesBecomeTheDisplay)
{
    TBellScope bell;
    TEcCalcEngine calc(CalcFrench);
    Type(calc, u"1/0=");
    calc.LoadValue("12,5");
    EXPECT_EQ(calc.Text(), String("12,5"));
    EXPECT_EQ(calc.Status(), csFirst);
    // "=" as the pending operator means that nothing is pending; with csFirst, the next digit
    // replaces the loaded value instead of extending it.
    EXPECT_EQ(calc.PendingOperator(), u'=');
    Type(calc, u"3");
    EXPECT_EQ(calc.Text(), String("3"));
    // Loading does not take a grouped number, even with the separators of its own settings, and
    // falls back to 0. Pasting is more lenient and drops blanks and a currency sign around the
    // number.
    for (const char* bad : {"", "abc", "1 234,5"}) {
        calc.LoadValue(bad);
        EXPECT_EQ(calc.Text(), String("0")) << bad;
    }
    calc.PasteText(" 12,5 € ");
    EXPECT_EQ(calc.Text(), String("12,5"));
    calc.PasteText("douze");
    EXPECT_EQ(calc.Text(), String("0"));
    TEcCalcEngine english(CalcEnglish);
    english.PasteText("$7.25");
    EXPECT_EQ(english.Text(), String("7.25"));
}

TEST(EcCalcEngine, CtrlCAndCtrlVGoToTheClipboard)
{
    TEcCalcEngine calc(CalcEnglish);
    int copies = 0, pastes = 0;
    calc.OnCopy = [&] { ++copies; };
    // The engine only announces the keys; the handler fetches the text and hands it back through
    // PasteText, which replaces the 7.
    calc.OnPaste = [&] { ++pastes; calc.PasteText("42"); };
    Type(calc, u"7\x03\x16");
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(calc.Text(), String("42"));
}

TEST(EcCalcEngine, TypedKeysSelectTheButtonsByTag)
{
    struct Case { char16_t Key; int Tag; };
    // Both "." and "," select the decimal button. Ctrl+C (3) and Ctrl+V (22) give -1: the engine
    // acts on them, but they have no button.
    const Case cases[] = {
        {u'0', 0}, {u'9', 9}, {u'_', 10}, {u'.', 11}, {u',', 11}, {u'/', 12}, {u'*', 13}, {u'-', 14},
        {u'+', 15}, {u'q', 16}, {u'Q', 16}, {u'%', 17}, {u'r', 18}, {u'=', 19}, {13, 19}, {8, 20},
        {u'c', 21}, {27, 21}, {u'x', -1}, {3, -1}, {22, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CalcKeyTag(c.Key, u','), c.Tag) << int(c.Key);
    // a button's Tag is its kind - 1, and a click types the key of that Tag
    EXPECT_EQ(CalcButtonChar(cbSgn, u','), u'_');
    EXPECT_EQ(CalcButtonChar(cbDcm, u','), u',');
    EXPECT_EQ(CalcButtonChar(cbBck, u','), u'\b');
    EXPECT_EQ(CalcButtonChar(cbClr, u','), u'C');
    EXPECT_EQ(CalcButtonChar(cbNum7, u','), u'7');
    // A memory button has no key to type, which is reported as 0.
    EXPECT_EQ(CalcButtonChar(cbMP, u','), 0);
}

}  // namespace
