#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/stdctrls/tests/FakeWindowSystem.h"
#include "platform/testing/Driver.h"

namespace {

struct MemoForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 320, 240);
        Memo = new TMemo(Form);
        Memo->SetBounds(10, 10, 200, 120);
        Memo->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
};

// Lines edited one after the other, with the memo's text after each step.
void CheckLines(TMemo* memo)
{
    TStrings& lines = memo->Lines();
    EXPECT_EQ(lines.Count(), 0);
    lines.Add("one");
    EXPECT_EQ(memo->Text(), String("one\r\n"));
    lines.Add("two");
    EXPECT_EQ(memo->Text(), String("one\r\ntwo\r\n"));
    EXPECT_EQ(lines.Count(), 2);
    lines.Insert(1, "between");
    EXPECT_EQ(memo->Text(), String("one\r\nbetween\r\ntwo\r\n"));
    lines.Put(0, "first");
    lines.Delete(2);
    EXPECT_EQ(memo->Text(), String("first\r\nbetween\r\n"));
    lines.SetText("a\r\nb");
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], String("b"));
    lines.Add("c");   // after a last line without a line break
    EXPECT_EQ(memo->Text(), String("a\r\nb\r\nc"));
    lines.Delete(2);
    EXPECT_EQ(memo->Text(), String("a\r\nb\r\n"));
    EXPECT_THROW(lines.Get(2), EStringListError);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

}  // namespace

TEST_F(MemoForm, LinesOfTheNativeMemo) { CheckLines(Memo); }

TEST(MemoWithoutWindow, LinesOfTheKeptText)
{
    std::unique_ptr<TMemo> memo(new TMemo(nullptr));
    CheckLines(memo.get());
}

TEST_F(MemoForm, SelectionCountsALineBreakAsTwoCharacters)
{
    Memo->SetText("ab\r\ncd\r\nef");
    EXPECT_FALSE(Memo->Modified());
    Memo->Perform(EM_SETSEL, 4, 9);
    EXPECT_EQ(Memo->SelText(), String("cd\r\ne"));
    Memo->SetSelText("X\r\nY");
    EXPECT_EQ(Memo->Text(), String("ab\r\nX\r\nYf"));
    EXPECT_EQ(Memo->SelStart(), 8);
    EXPECT_TRUE(Memo->Modified());
}

// A memo keeps the text it is given: only CR LF breaks its lines, and a carriage return or a line
// feed alone, a paragraph or line separator, is a character of its line, which comes back as it
// was given, set whole or put in at the selection, selected and typed after.  Its lines given as
// one text take each of those line breaks as CR LF.
TEST_F(MemoForm, CharactersOfLineBreaksAloneComeBackAsGiven)
{
    struct Case {
        String Text;
        Integer Lines;
    };
    const Case cases[] = {
        {"a\rb", 1},           {"a\nb", 1},   {"\r\r\r", 1},          {"a\r\n\nb\r", 2},
        {"\r\r\n\n\r", 2},   {"\n", 1},     {u"x\u2029y\u2028z", 1}, {u"\uFFFC\u00A0\uFDD0\uFDD1", 1},
        {"ab\r\ncd", 2},
    };
    for (const Case& c : cases) {
        const std::string name = c.Text.ToUtf8();
        Memo->SetText(c.Text);
        EXPECT_EQ(Memo->Text(), c.Text) << name;
        EXPECT_EQ(Memo->Lines().Count(), c.Lines) << name;
        EXPECT_FALSE(Memo->Modified()) << name;
        for (Integer at = 0; at < c.Text.Length(); ++at) {
            if (Copy(c.Text, at + 1, 2) == "\r\n" || (at > 0 && Copy(c.Text, at, 2) == "\r\n")) continue;   // of a CR LF
            Memo->Perform(EM_SETSEL, at, at + 1);
            EXPECT_EQ(Memo->SelText(), Copy(c.Text, at + 1, 1)) << name << " at " << at;
        }
    }
    // lines given as one text (a file read into them) break at each of them, as a list's do
    Memo->Lines().SetText("a\nb\rc\r\nd\n\r");
    EXPECT_EQ(Memo->Text(), String("a\r\nb\r\nc\r\nd\r\n\r\n"));
    EXPECT_EQ(Memo->Lines().Count(), 5);
    Memo->SetText("ab\r\ncd");
    Memo->Perform(EM_SETSEL, 1, 5);
    Memo->SetSelText("\r\r\nx\n");
    EXPECT_EQ(Memo->Text(), String("a\r\r\nx\nd"));
    EXPECT_EQ(Memo->SelStart(), 6);
    Memo->Undo();   // the text put in at once
    EXPECT_EQ(Memo->Text(), String("ab\r\ncd"));
    Memo->Perform(EM_SETSEL, 1, 5);
    Memo->SetSelText("\r\r\nx\n");
    Memo->SetFocus();
    TestProcess();
    Memo->Perform(EM_SETSEL, 2, 2);   // after the carriage return alone
    TestTypeText(Memo, "yz");
    EXPECT_EQ(Memo->Text(), String("a\ryz\r\nx\nd"));
    EXPECT_TRUE(Memo->Modified());
}

// A memo of a line of 160 000 carriage returns, in a description: shown, it writes back the
// description it was read from.
TEST_F(MemoForm, ALineOfManyCarriageReturnsReadsBackAsWritten)
{
    RegisterStdControlClasses();
    const String returns = String(std::string(160000, '\r'));
    Memo->SetName("Memo1");
    Memo->SetText(returns);
    EXPECT_EQ(Memo->Lines().Count(), 1);
    Form->SetName("ReturnsForm");
    const String written = WriteComponentText(Form);
    std::unique_ptr<TComponent> read(ReadComponentText(written));
    static_cast<TForm*>(read.get())->Show();
    TestProcess();
    EXPECT_EQ(static_cast<TMemo*>(read->FindComponent("Memo1"))->Text(), returns);
    EXPECT_EQ(WriteComponentText(read.get()).ToUtf8(), written.ToUtf8());
}

// Invisible format characters, which show nothing as lone line breaks do, come back as given
// beside lone line breaks: set whole, put in at the selection, and with a line break or a letter
// put in right after them.
TEST_F(MemoForm, InvisibleFormatCharactersComeBackAsGivenBesideLoneLineBreaks)
{
    const String texts[] = {
        u"a\u206Ab\u206B\u206C\u206D\u206Ec",   // the deprecated format controls
        u"\u206A\r\u206E\n\u206B\u2029\u206C\uFDD0\u206D\uFDD1",
        u"x\u200By\rz\u2060\n\uFEFF",   // zero-width space, word joiner, zero-width no-break space
    };
    for (const String& text : texts) {
        Memo->SetText(text);
        EXPECT_EQ(Memo->Text(), text) << text.ToUtf8();
        EXPECT_EQ(Memo->Lines().Count(), 1) << text.ToUtf8();
    }
    Memo->SetText(u"a\u206A");
    Memo->Perform(EM_SETSEL, 2, 2);
    Memo->SetSelText(u"\r\u206B\n");
    EXPECT_EQ(Memo->Text(), String(u"a\u206A\r\u206B\n"));
    Memo->Perform(EM_SETSEL, 3, 3);
    Memo->SetSelText("\n");
    EXPECT_EQ(Memo->Text(), String(u"a\u206A\r\n\u206B\n"));
    EXPECT_EQ(Memo->Lines().Count(), 2);
    Memo->SetFocus();
    TestProcess();
    Memo->Perform(EM_SETSEL, 2, 2);
    TestTypeText(Memo, "b");
    EXPECT_EQ(Memo->Text(), String(u"a\u206Ab\r\n\u206B\n"));
}

// Memos of many line breaks of each kind, in a description: shown, each holds the text and the
// lines it was given and writes back the description it was read from.  Only CR LF ends a line,
// and a text ending with one has no empty last line.
TEST_F(MemoForm, ManyLineBreaksOfEachKindReadBackAsWritten)
{
    RegisterStdControlClasses();
    Memo->SetName("Memo1");
    Form->SetName("BreaksForm");
    struct Case {
        const char* Unit;   // the text holds it 5000 times
        Integer Lines;
        const char* First;   // line, and the last one
        const char* Last;
    };
    const Case cases[] = {
        {"\n", 1, nullptr, nullptr},   // nullptr: the whole text
        {"\r", 1, nullptr, nullptr},
        {"x\n", 1, nullptr, nullptr},
        {"\r\n", 5000, "", ""},
        {"\n\r", 5000, "\n", "\r"},
        {"x\ny\rz\r\n", 5000, "x\ny\rz", "x\ny\rz"},
        {"Joint carries the lift\r\n\r\n", 10000, "Joint carries the lift", ""},
    };
    for (const Case& c : cases) {
        std::string units;
        for (int i = 0; i < 5000; ++i) units += c.Unit;
        const String text(units);
        const String name = QuotedStr(c.Unit);
        Memo->SetText(text);
        const String written = WriteComponentText(Form);
        std::unique_ptr<TComponent> read(ReadComponentText(written));
        static_cast<TForm*>(read.get())->Show();
        TestProcess();
        auto* memo = static_cast<TMemo*>(read->FindComponent("Memo1"));
        EXPECT_EQ(memo->Text(), text) << name;
        ASSERT_EQ(memo->Lines().Count(), c.Lines) << name;
        EXPECT_EQ(memo->Lines()[0], c.First ? String(c.First) : text) << name;
        EXPECT_EQ(memo->Lines()[c.Lines - 1], c.Last ? String(c.Last) : text) << name;
        EXPECT_EQ(WriteComponentText(read.get()).ToUtf8(), written.ToUtf8()) << name;
    }
}

TEST(MemoLines, LineMessagesCountTheEmptyLastLine)
{
    std::unique_ptr<TMemo> memo(new TMemo(nullptr));
    memo->SetText("ab\r\ncde\r\n");
    EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), 3);
    EXPECT_EQ(memo->Lines().Count(), 2);
    struct Case { Cardinal Msg; std::intptr_t WParam; std::intptr_t Result; };
    const Case cases[] = {
        {EM_LINEINDEX, 0, 0}, {EM_LINEINDEX, 1, 4}, {EM_LINEINDEX, 2, 9}, {EM_LINEINDEX, 3, -1},
        {EM_LINEFROMCHAR, 3, 0}, {EM_LINEFROMCHAR, 4, 1}, {EM_LINEFROMCHAR, 9, 2},
        {EM_LINELENGTH, 0, 2}, {EM_LINELENGTH, 5, 3}, {EM_LINELENGTH, 9, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(memo->Perform(c.Msg, c.WParam), c.Result) << c.Msg << " " << c.WParam;
    memo->Perform(EM_SETSEL, 6, 6);   // the caret's line
    EXPECT_EQ(memo->Perform(EM_LINEINDEX, -1), 4);
    EXPECT_EQ(memo->Perform(EM_LINELENGTH, -1), 3);
}

TEST_F(MemoForm, EnterStartsANewLineAndReadOnlyStopsTyping)
{
    Memo->SetFocus();
    TestProcess();
    TestTypeText(Memo, "ab");
    TestPressKey(Memo, VK_RETURN);
    TestTypeText(Memo, "c");
    EXPECT_EQ(Memo->Text(), String("ab\r\nc"));
    EXPECT_EQ(Memo->Lines().Count(), 2);
    Memo->SetReadOnly(true);
    TestTypeText(Memo, "d");
    EXPECT_EQ(Memo->Text(), String("ab\r\nc"));
}

namespace {
struct TClickCounter : TObject {
    int Clicks = 0;
    void Click(TObject*) { ++Clicks; }
};
}  // namespace

TEST_F(MemoForm, WithoutWantReturnsEnterGoesToTheDefaultButton)
{
    auto* ok = new TButton(Form);
    ok->SetBounds(220, 10, 75, 25);
    ok->SetDefault(true);
    ok->SetParent(Form);
    TClickCounter counter;
    ok->OnClick = TNotifyEvent(&counter, &TClickCounter::Click);
    const int& clicks = counter.Clicks;
    Memo->SetFocus();
    TestProcess();
    TestTypeText(Memo, "ab");
    TestPressKey(Memo, VK_RETURN);   // a new line, the button untouched
    EXPECT_EQ(clicks, 0);
    Memo->SetWantReturns(false);
    TestPressKey(Memo, VK_RETURN);
    TestTypeText(Memo, "c");
    EXPECT_EQ(Memo->Text(), String("ab\r\nc"));
    EXPECT_EQ(clicks, 1);
}

TEST(MemoOptions, WordWrapAndScrollBarsReachTheWindow)
{
    RegisterStdControlClasses();
    FakeWindows fake;
    std::unique_ptr<TMemo> memo(new TMemo(nullptr));
    EXPECT_TRUE(memo->WordWrap());
    SetEnumProp(memo.get(), "ScrollBars", "ssBoth");
    SetOrdProp(memo.get(), "WordWrap", 0);
    memo->HandleNeeded();
    const TEditOptions& o = TFakeWindowSystem::Of(memo->WindowHandle())->Options;
    EXPECT_FALSE(o.WordWrap);
    EXPECT_EQ(o.ScrollBars, ssBoth);
    memo->SetScrollBars(ssVertical);
    EXPECT_EQ(o.ScrollBars, ssVertical);
    EXPECT_EQ(TFakeWindowSystem::Of(memo->WindowHandle())->Kind, TWindowKind::wkMemo);
}

namespace {

// Windows whose texts count the characters read from them and written to them.
struct TCountingTexts : TFakeWindowSystem {
    String GetText(TWindowHandle* window) override
    {
        Read += Of(window)->Text.Length();
        return TFakeWindowSystem::GetText(window);
    }
    void SetText(TWindowHandle* window, const String& text) override
    {
        Written += text.Length();
        TFakeWindowSystem::SetText(window, text);
    }
    Integer Read = 0, Written = 0;
};

}  // namespace

// A memo's lines are read from its text once for each change of it: every line of a long memo
// read one after the other, as a description is written, reads its window's text once.  Lines
// added one by one while the lines update reach the window once, at the end, and read meanwhile
// as they will be; lines changed outside an update reach it at once.
TEST(MemoLines, LinesAreReadAndAddedInTheTimeTheirTextTakes)
{
    TCountingTexts system;
    TWindowSystem* previous = &WindowSystem();
    RegisterWindowSystem(&system);
    {
        std::unique_ptr<TMemo> memo(new TMemo(nullptr));
        memo->HandleNeeded();
        TStrings& lines = memo->Lines();
        lines.Add("first");
        lines.BeginUpdate();
        for (Integer i = 0; i < 2000; ++i) lines.Add("Joint " + IntToStr(i) + " carries the lift above it");
        EXPECT_EQ(lines.Count(), 2001);
        EXPECT_EQ(lines[2000], String("Joint 1999 carries the lift above it"));
        EXPECT_EQ(memo->Text(), String("first\r\n"));
        lines.EndUpdate();
        const String text = memo->Text();
        EXPECT_EQ(Copy(text, text.Length() - 37, 38), String("Joint 1999 carries the lift above it\r\n"));
        EXPECT_LT(system.Written, 2 * text.Length());
        system.Read = 0;
        Integer read = 0;
        for (Integer i = 0; i < lines.Count(); ++i) read += lines[i].Length();
        EXPECT_EQ(read + 2 * lines.Count(), text.Length());
        EXPECT_LE(system.Read, text.Length());
        lines.Put(0, "First");
        EXPECT_EQ(Copy(memo->Text(), 1, 7), String("First\r\n"));
    }
    RegisterWindowSystem(previous);
}

// Lines of capitals and descenders one under the other: each line's ink stands apart from the
// next line's by at least one empty row of pixels.
TEST_F(MemoForm, LinesDoNotTouchEachOther)
{
    const int lineCount = 4;
    for (int i = 0; i < lineCount; ++i) Memo->Lines().Add("\xC3\x89gjpqy\xC3\x85Ttdlb|");
    TestProcess();
    TBitmap shot;
    TestScreenshot(Memo, "platform-memo-lines", shot);
    auto inkedRow = [&](Integer y) {
        const Byte* row = shot.ScanLine(y);
        for (Integer x = 4; x < shot.Width() - 4; ++x)
            if (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] < 3 * 128) return true;
        return false;
    };
    int bands = 0;
    bool inInk = false;
    for (Integer y = 3; y < shot.Height() - 3; ++y) {
        const bool ink = inkedRow(y);
        bands += ink && !inInk;
        inInk = ink;
    }
    EXPECT_EQ(bands, lineCount);
}
