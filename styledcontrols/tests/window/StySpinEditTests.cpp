// The spin edit on a shown form: the program's two spin edits (the number of simulations and the
// font size of the stability drawings), the order of the value setter's events, typed numbers kept
// as typed and refused out of the bounds on leaving, the arrows, Page keys and the wheel, clicks and
// held presses on the halves of the diagonal spin button, the middle click's paste, and form
// descriptions.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/forms/Dialogs.h"
#include "platform/graphics/Clipbrd.h"
#include "foundation/StyButton.h"
#include "platform/testing/CanvasRecording.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyCustomSimpleLabel.h"
#include "styledcontrols/StySpeedButton.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

// Writes down the spin edit's events with the text shown at the time.
struct TSpinLog : TObject {
    TStySpinEdit* Edit = nullptr;
    std::string Events;
    bool Veto = false;
    double Replace = -1;   // a value the changing handler puts in its place
    void Changing(TObject*, double& v, bool& canModify)
    {
        Events += "changing " + Text(v) + " [" + Edit->Text().ToUtf8() + "]; ";
        if (Veto) canModify = false;
        if (Replace >= 0) v = Replace;
    }
    void Changed(TObject*, double oldVal, double newVal)
    {
        Events += "changed " + Text(oldVal) + ">" + Text(newVal) + " [" + Edit->Text().ToUtf8() + "]; ";
    }
    void Change(TObject*) { Events += "change [" + Edit->Text().ToUtf8() + "]; "; }
    static std::string Text(double v) { return std::to_string(static_cast<long long>(v)); }
};

// Counts the clicks of a button.
struct TClicks : TObject {
    int Count = 0;
    void Click(TObject*) { ++Count; }
};

// A 121 x 21 spin edit in Tahoma 8 at (10, 10) of a form, and a second edit to take the focus.
struct StySpinEdits : ::testing::Test {
    TFormatSettings Saved = FormatSettings;
    TForm* Form = nullptr;
    TStySpinEdit* Edit = nullptr;
    TStySpinEdit* Other = nullptr;
    TSpinLog Log;
    std::unique_ptr<TTestClock> Clock;
    void SetUp() override
    {
        TestInitialize();
        FormatSettings = TFormatSettings::English();
        Clock = std::make_unique<TTestClock>();
        StyApplication()->SetEditMode({emInsert});
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 260, 120);
        Edit = new TStySpinEdit(Form);
        Edit->SetBounds(10, 10, 121, 21);
        Edit->Font().SetName("Tahoma");
        Edit->Font().SetSize(8);
        Edit->SetParent(Form);
        Other = new TStySpinEdit(Form);
        Other->SetBounds(10, 50, 121, 21);
        Other->SetParent(Form);
        Log.Edit = Edit;
        Form->Show();
        Edit->SetFocus();
        TestProcess();
    }
    void Listen()
    {
        Edit->OnValueChanging = TStyOnValueChangingEvent(&Log, &TSpinLog::Changing);
        Edit->OnValueChanged = TStyOnValueChangedEvent(&Log, &TSpinLog::Changed);
        Edit->OnChange = TNotifyEvent(&Log, &TSpinLog::Change);
    }
    void TearDown() override
    {
        TestSetDesktopSelection(std::nullopt);
        delete Form;
        TestProcess();
        Clock.reset();
        FormatSettings = Saved;
        StyApplication()->SetEditMode({emInsert});
    }
    // The statistics window's number of simulations.
    void Simulations()
    {
        Edit->SetMinValue(1000);
        Edit->SetMaxValue(10000000);
        Edit->SetValue(50000);
        Edit->SetLineSize(1000);
        Edit->SetPageSize(1000);
        Edit->SetStep(1000.0);
        Edit->SetInterval(10000);
        Edit->SetAlignment(taRightJustify);
        Edit->SetAutoSelect(true);
        Edit->SetAutoSize(false);
    }
    // The stability drawings' font size.
    void FontSize()
    {
        Edit->SetMinValue(8);
        Edit->SetMaxValue(14);
        Edit->SetValue(12);
        Edit->SetPageSize(1);
        Edit->SetInterval(1);
        Edit->SetAutoSelect(true);
    }
    void Key(Word vk) { TestPressKey(Edit, vk); }
    void Type(const String& text) { TestTypeText(Edit, text); }
    void Leave()
    {
        Other->SetFocus();
        TestProcess();
    }
    TStySpinButton* Button() { return Edit->SpinButton(); }
};

}  // namespace

TEST_F(StySpinEdits, TheValueSetterAsksThenClampsThenShowsThenReports)
{
    Edit->SetMinValue(1000);
    Edit->SetMaxValue(10000000);
    Listen();
    Edit->SetValue(500);   // below the lower bound: shows 1000
    EXPECT_EQ(Log.Events, "changing 500 [0]; change [1000]; changed 0>1000 [1000]; ");
    EXPECT_EQ(Edit->Value(), 1000);
    Log.Events.clear();
    Edit->SetValue(1000);   // the same value: nothing at all
    EXPECT_EQ(Log.Events, "");

    Log.Replace = 7;   // the handler puts 7 in place of 2000000; the lower bound takes it to 1000
    Edit->SetValue(2000000);
    EXPECT_EQ(Edit->Value(), 1000);
    Edit->SetMinValue(0);
    Edit->SetValue(2000000);
    EXPECT_EQ(Edit->Value(), 7);
}

TEST_F(StySpinEdits, AVetoedTypedValueGivesWayToTheOldOne)
{
    Edit->SetValue(42);
    Listen();
    Log.Veto = true;
    Edit->SelectAll();
    Type("3");
    EXPECT_EQ(Edit->Text(), "42");
    EXPECT_EQ(Log.Events.find("changed"), std::string::npos);
}

// The number of simulations typed over the selected text is the number typed, also on its way
// through numbers below the range; one left out of the range stays as typed and keeps the focus;
// the steps from a typed number keep within the range.
TEST_F(StySpinEdits, TheNumberOfSimulationsIsTheNumberTyped)
{
    Simulations();
    EXPECT_EQ(Edit->Text(), "50000");
    Edit->SelectAll();
    Type("20000");
    EXPECT_EQ(Edit->Text(), "20000");
    EXPECT_EQ(Edit->Value(), 20000);
    Leave();
    EXPECT_TRUE(Other->Focused());

    Edit->SetFocus();
    Edit->SelectAll();
    Type("5");
    EXPECT_EQ(Edit->Text(), "5");
    EXPECT_EQ(Edit->Value(), 5);
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "5 is not between 1000 and 10000000.");
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), "5");
    Key(VK_UP);   // a step from the typed number
    EXPECT_EQ(Edit->Text(), "1005");

    // Digits beyond the whole numbers of the form's property stay as typed, never turned into 0:
    // the number is out of the range.
    Edit->SelectAll();
    Type("99999999999");
    EXPECT_EQ(Edit->Text(), "99999999999");
    EXPECT_EQ(Edit->RangeViolation()->Typed, "99999999999");
    Edit->SetValue(1000);
    struct Case {
        Word key;
        const char* text;
    };
    const Case cases[] = {{VK_UP, "2000"},   {VK_PRIOR, "3000"}, {VK_NEXT, "2000"}, {VK_DOWN, "1000"},
                          {VK_DOWN, "1000"}, {VK_END, "1000"}};
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(Edit->Text(), c.text) << c.key;
    }
    TestMouseWheel(Edit, 20, 10, 1);   // one notch: one step of 1000
    EXPECT_EQ(Edit->Value(), 2000);
    TestMouseWheel(Edit, 20, 10, -1);
    EXPECT_EQ(Edit->Value(), 1000);
    Edit->SetValue(10000000);
    Key(VK_PRIOR);
    EXPECT_EQ(Edit->Value(), 10000000);
}

// An emptied field holds no number, whether 0 is within the bounds or not: its text stays empty
// and the form refuses it as empty.  A paste the field refuses leaves its text as it was.
TEST_F(StySpinEdits, AnEmptiedFieldStaysEmptyAndARefusedPasteLeavesTheText)
{
    struct Case {
        Integer min, max;
        const char* warning;
    };
    const Case cases[] = {{1000, 10000000, "The field is empty; it takes a number between 1000 and 10000000."},
                          {0, 100, "The field is empty; it takes a number between 0 and 100."}};
    for (const Case& c : cases) {
        Edit->SetMinValue(c.min);
        Edit->SetMaxValue(c.max);
        Edit->SetValue(c.min + 20);
        Edit->SetFocus();
        TestProcess();
        Edit->SelectAll();
        Key(VK_DELETE);
        EXPECT_EQ(Edit->Text(), "") << c.max;
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        Leave();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.max;
        EXPECT_EQ(TestMessageBoxes()[0].Text, c.warning);
        EXPECT_TRUE(Edit->Focused()) << c.max;
        EXPECT_EQ(Edit->Text(), "") << c.max;

        Type("20");
        Edit->SelectAll();
        Clipboard().SetAsText("1a");
        TestPressKey(Edit, 'V', {ssCtrl});
        EXPECT_EQ(Edit->Text(), "20") << c.max;
        EXPECT_EQ(Edit->Value(), 20) << c.max;
        TestDropUnusedAnswers();
    }
}

// A number copied with a line break or blanks around it is pasted without them.
TEST_F(StySpinEdits, WhiteSpaceAroundAPastedNumberIsLeftOut)
{
    Edit->SetMinValue(0);
    Edit->SetMaxValue(1000);
    for (const char* copied : {"120\n", "120\r\n", " 120", "120 ", "\t120\n"}) {
        Edit->SetValue(5);
        Edit->SetFocus();
        TestProcess();
        Edit->SelectAll();
        Clipboard().SetAsText(copied);
        TestPressKey(Edit, 'V', {ssCtrl});
        EXPECT_EQ(Edit->Text(), "120") << '"' << copied << '"';
        EXPECT_EQ(Edit->Value(), 120) << '"' << copied << '"';
    }
}

// A middle click pastes the desktop's selection at the character clicked, the way a paste goes: a
// number goes in without the white space around it, letters are refused and leave the text and
// the selection as they were; where the desktop keeps no selection it pastes nothing.  The click is
// right of the field's "20".
TEST_F(StySpinEdits, AMiddleClickPastesTheDesktopsSelectionAsAPasteDoes)
{
    Edit->SetMinValue(0);
    Edit->SetMaxValue(100000);
    struct Case {
        std::optional<String> selected;
        const char* after;
    };
    const Case cases[] = {{"1", "201"}, {" 3\n", "203"}, {"1a", "20"}, {std::nullopt, "20"}};
    for (const Case& c : cases) {
        const std::string what = c.selected ? c.selected->ToUtf8() : "no selection";
        Edit->SetValue(20);
        Edit->SetFocus();
        TestProcess();
        Edit->SelectAll();
        TestSetDesktopSelection(c.selected);
        TestClick(Edit, 90, 10, mbMiddle);
        EXPECT_EQ(Edit->Text(), c.after) << what;
        if (String(c.after) == "20") EXPECT_EQ(Edit->SelLength(), 2) << what;
        else EXPECT_EQ(Edit->Value(), std::stoi(c.after)) << what;
    }
}

// Ctrl+Shift+Insert pastes the desktop's selection, as it does into the native edits, where the
// desktop keeps one, else the clipboard; Shift+Insert and Ctrl+V paste the clipboard.
TEST_F(StySpinEdits, CtrlShiftInsertPastesTheDesktopsSelectionAsInTheNativeEdits)
{
    Edit->SetMinValue(0);
    Edit->SetMaxValue(100000);
    struct Case {
        std::optional<String> selected;
        Word key;
        TShiftState shift;
        const char* after;
    };
    const Case cases[] = {
        {"7", VK_INSERT, {ssCtrl, ssShift}, "7"},
        {std::nullopt, VK_INSERT, {ssCtrl, ssShift}, "4"},
        {"7", VK_INSERT, {ssShift}, "4"},
        {"7", 'V', {ssCtrl}, "4"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.selected ? c.selected->ToUtf8() : "no selection") + " " + std::to_string(c.key);
        Edit->SetValue(20);
        Edit->SetFocus();
        TestProcess();
        Edit->SelectAll();
        TestSetDesktopSelection(c.selected);
        Clipboard().SetAsText("4");
        TestPressKey(Edit, c.key, c.shift);
        EXPECT_EQ(Edit->Text(), c.after) << what;
    }
    TestSetDesktopSelection(std::nullopt);
}

// A touchpad or a fine wheel turns by parts of a notch: the value steps once a whole notch has
// added up, and a sideways swipe does not step it.
TEST_F(StySpinEdits, ATouchpadStepsTheValueOncePerWholeNotch)
{
    Simulations();
    struct Case {
        const char* Turn;
        TPoint Delta;
        int Times;
        double Value;
    };
    const Case cases[] = {
        {"seven eighths of a notch up", {0, 15}, 7, 50000},
        {"the last eighth", {0, 15}, 1, 51000},
        {"a short swipe down, forty turns of 3", {0, -3}, 40, 50000},
        {"half a notch down and a quarter up", {0, -60}, 1, 50000},
        {"", {0, 30}, 1, 50000},
        {"the three quarters down that make a notch", {0, -90}, 1, 49000},
        {"a sideways swipe, both ways", {-15, 0}, 16, 49000},
        {"", {15, 0}, 16, 49000},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.Times; ++i) TestWheelDelta(Edit, 20, 10, c.Delta);
        EXPECT_EQ(Edit->Value(), c.Value) << c.Turn << " " << c.Delta.X << "," << c.Delta.Y;
    }
}

TEST_F(StySpinEdits, TheFontSizeStepsByOneWithinEightToFourteen)
{
    FontSize();
    Listen();
    struct Case {
        Word key;
        const char* text;
    };
    const Case cases[] = {{VK_UP, "13"}, {VK_PRIOR, "14"}, {VK_UP, "14"}, {VK_NEXT, "13"}, {VK_DOWN, "12"}};
    for (const Case& c : cases) {
        Key(c.key);
        EXPECT_EQ(Edit->Text(), c.text) << c.key;
    }
    // The Up key at 14 changed nothing and said so to nobody.
    EXPECT_EQ(Log.Events.find("changed 14>14"), std::string::npos);
    EXPECT_EQ(Edit->Value(), 12);
    EXPECT_EQ(Edit->LineSize(), 1);
    EXPECT_EQ(Edit->PageSize(), 1);
}

// With CheckOnExitOnly the steps pass the bounds too; the form refuses the value when the edit
// is left, and the value stays as it is.
TEST_F(StySpinEdits, BoundsWaitForLeavingWhenAskedTo)
{
    FontSize();
    Edit->SetCheckOnExitOnly(true);
    Edit->SetValue(14);
    Listen();
    Key(VK_UP);
    EXPECT_EQ(Edit->Text(), "15");
    EXPECT_NE(Log.Events.find("changed 14>15"), std::string::npos) << Log.Events;
    Log.Events.clear();
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    Leave();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "15 is not between 8 and 14.");
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), "15");
    EXPECT_EQ(Log.Events, "");
}

TEST_F(StySpinEdits, ClicksOnEachHalfOfTheDiagonalButtonStepTheValue)
{
    FontSize();
    ASSERT_TRUE(Edit->SpinBtnDiag());
    const Integer w = Button()->Width(), h = Button()->Height();
    EXPECT_EQ(Button()->Left() + w, Edit->PaintRect().Right + w);
    struct Case {
        Integer x, y;
        const char* text;
    };
    // Above the diagonal from the lower left to the upper right corner: up; below it: down.
    const Case cases[] = {{2, 2, "13"}, {w / 2 - 2, h / 2 - 2, "14"}, {w - 3, h - 3, "13"}, {w / 2 + 2, h / 2 + 2, "12"}};
    for (const Case& c : cases) {
        TestClick(Button(), c.x, c.y);
        Clock->Advance(50);
        EXPECT_EQ(Edit->Text(), c.text) << c.x << "," << c.y;
    }
    EXPECT_TRUE(Edit->Focused());
}

// A spin edit 2^24 pixels tall, far taller than its form: its button, as wide as the edit is
// tall, reaches far to the edit's left.  It paints without an error (each answered and kept), on
// no picture taller than the form, nor wider than the eight images of its parts' states side by
// side, each no wider than the form, and shows the diagonal between its halves running down to
// the left from its upper right corner.
TEST_F(StySpinEdits, ASpinEditFarTallerThanItsFormPaintsThePartItShows)
{
    std::vector<String> errors;
    const auto answer = std::exchange(MessageBoxHook, [&](const TMessageBoxRequest& box) {
        errors.push_back(box.Text);
        return std::optional<Integer>(mrOk);
    });
    Edit->SetAutoSize(false);
    Edit->SetHeight(1 << 24);
    TestProcess();
    TBitmap shot;
    const TSize largest = LargestPicturesDrawnOn([&] {
        Edit->Invalidate();
        TestProcess();
        TestGrab(Form, shot);
    });
    MessageBoxHook = answer;
    EXPECT_EQ(errors, std::vector<String>{});
    EXPECT_LE(largest.cx, 8 * Form->ClientWidth());
    EXPECT_LE(largest.cy, Form->ClientHeight());
    TestScreenshot(Form, "styled-spin-edit-far-taller-than-its-form", shot);
    const TPoint form = Form->ClientToScreen(Point(0, 0));
    for (Integer k = 2; k < 30; ++k) {
        const TPoint p = Button()->ClientToScreen(Point(Button()->Width() - 1 - k, k));
        const TColor pixel = shot.Canvas().Pixel(p.X - form.X, p.Y - form.Y);
        EXPECT_TRUE(pixel == clSilver || pixel == clWhite) << k;
    }
}

// While the font size holds 20, out of 8..14, a press on a styled button, a styled speed button or
// another spin edit's button ends with the warning: no click, no step, the size keeps the focus.
TEST_F(StySpinEdits, StyledButtonsDoNothingWhileTheFieldRefusesItsNumber)
{
    TClicks clicks;
    auto* button = new TStyButton(Form);
    button->SetBounds(150, 10, 75, 25);
    button->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    button->SetParent(Form);
    auto* speed = new TStySpeedButton(Form);
    speed->SetBounds(150, 50, 23, 22);
    speed->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    speed->SetParent(Form);
    FontSize();
    Other->SetValue(5);
    const std::pair<const char*, TControl*> pressed[] = {
        {"styled button", button}, {"styled speed button", speed}, {"other spin button", Other->SpinButton()}};
    for (const auto& [what, control] : pressed) {
        Edit->SetFocus();
        TestProcess();
        Edit->SelectAll();
        Type("20");
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
        TestClick(control, 3, 3);
        Clock->Advance(50);
        TestProcess();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << what;
        EXPECT_EQ(TestMessageBoxes()[0].Text, "20 is not between 8 and 14.") << what;
        EXPECT_TRUE(Edit->Focused()) << what;
        EXPECT_EQ(Edit->Text(), "20") << what;
        EXPECT_EQ(Other->Value(), 5) << what;
        EXPECT_EQ(clicks.Count, 0) << what;
        EXPECT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u) << what;
    }
}

// While the font size holds 20, the wheel over the other spin edit steps nothing and says nothing;
// once the size is in its range, the wheel steps the other one.
TEST_F(StySpinEdits, TheWheelStepsNoOtherSpinEditWhileTheFieldRefusesItsNumber)
{
    FontSize();
    Other->SetValue(5);
    for (const char* size : {"20", "12"}) {
        Edit->SelectAll();
        Type(size);
        TestClearMessageBoxes();
        TestMouseWheel(Other, 20, 10, 1);
        EXPECT_TRUE(TestMessageBoxes().empty()) << size;
        EXPECT_TRUE(Edit->Focused()) << size;
        EXPECT_EQ(Edit->Text(), size);
    }
    EXPECT_EQ(Other->Value(), 6);   // the second turn only
}

// While the font size holds 20, the accelerator of its own label leads to it, which is no leaving:
// the size keeps the focus and its text without a word.  A styled speed button's accelerator ends
// with the warning, the button not clicked.
TEST_F(StySpinEdits, TheAcceleratorOfTheFieldsOwnLabelIsNoLeaving)
{
    TClicks clicks;
    auto* label = new TStyCustomSimpleLabel(Form);
    label->SetBounds(140, 14, 60, 13);
    label->SetCaption("&Font size:");
    label->SetFocusControl(Edit);
    label->SetParent(Form);
    auto* apply = new TStySpeedButton(Form);
    apply->SetBounds(150, 50, 60, 22);
    apply->SetCaption("&Apply");
    apply->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    apply->SetParent(Form);
    FontSize();
    Edit->SelectAll();
    Type("20");
    TestClearMessageBoxes();
    TestAnswerNextMessageBox(mrOk);
    TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
    TestPressKey(Edit, 'F', {ssAlt});
    TestProcess();
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Text(), "20");
    TestPressKey(Edit, 'A', {ssAlt});
    TestProcess();
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "20 is not between 8 and 14.");
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(clicks.Count, 0);
    EXPECT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u);
}

TEST_F(StySpinEdits, AHeldHalfRepeatsAfterTheIntervalPlus200Milliseconds)
{
    Edit->SetMaxValue(1000);
    Edit->SetInterval(100);
    TestMouseDown(Button(), 2, 2);
    EXPECT_EQ(Edit->Value(), 1);   // at once
    Clock->Advance(299);
    EXPECT_EQ(Edit->Value(), 1);
    Clock->Advance(1);   // Interval + 200
    EXPECT_EQ(Edit->Value(), 2);
    Clock->Advance(100);   // then every Interval
    EXPECT_EQ(Edit->Value(), 3);
    Clock->Advance(200);
    EXPECT_EQ(Edit->Value(), 5);
    const Integer w = Button()->Width(), h = Button()->Height();
    // Onto the lower half: the upper half lets go, then the lower one is pressed; no event fires.
    TestMouseMove(Button(), w - 3, h - 3, {ssLeft});
    TestMouseMove(Button(), w - 2, h - 2, {ssLeft});
    EXPECT_EQ(Button()->PartState(sbUp), bpsNormal);
    EXPECT_EQ(Button()->PartState(sbDown), bpsPressed);
    EXPECT_EQ(Edit->Value(), 5);
    Clock->Advance(100);
    EXPECT_EQ(Edit->Value(), 4);
    TestMouseUp(Button(), w - 2, h - 2);
    Clock->Advance(1000);
    EXPECT_EQ(Edit->Value(), 4);
    EXPECT_EQ(Button()->PartState(sbDown), bpsHot);
    Button()->MouseLeave();
    EXPECT_EQ(Button()->PartState(sbDown), bpsNormal);
}

TEST_F(StySpinEdits, AutoDisabledHalvesIgnoreClicksAtTheirBound)
{
    FontSize();
    Edit->SetAutoDisableButtons(true);
    Edit->SetValue(14);
    EXPECT_EQ(Button()->PartState(sbUp), bpsDisabled);
    EXPECT_EQ(Button()->PartState(sbDown), bpsNormal);
    TestClick(Button(), 2, 2);
    EXPECT_EQ(Edit->Value(), 14);
    Key(VK_DOWN);
    EXPECT_EQ(Button()->PartState(sbUp), bpsNormal);
}

TEST_F(StySpinEdits, StepsAndSuffixReadBackAsTheyShow)
{
    Edit->SetStep(2.7);
    EXPECT_EQ(Edit->LineSize(), 2);   // truncated toward zero
    Key(VK_UP);
    EXPECT_EQ(Edit->Value(), 3);   // a whole-number edit steps by the rounded step
    Edit->SetSuffix(" px");
    Edit->SetValue(12);
    EXPECT_EQ(Edit->Text(), "12 px");
    EXPECT_EQ(Edit->Value(), 12);
    Edit->SetCurrentChar(4);   // inside the suffix
    Type("5");
    EXPECT_EQ(Edit->Text(), "12 px");
    Edit->SetCurrentChar(3);
    Type("5");
    EXPECT_EQ(Edit->Text(), "125 px");   // typed, above the default upper bound 100
    EXPECT_EQ(Edit->RangeViolation()->Typed, "125");
}

// A spin edit stored with TabOnEnter loads, and Enter then moves the focus on as Tab does.
TEST_F(StySpinEdits, AStoredTabOnEnterLoadsAndEnterMovesTheFocusOn)
{
    RegisterClasses({TStySpinEdit::StaticClass()});
    TComponent* read = ReadComponentText("object Count: TStySpinEdit\n"
                                         "  TabOnEnter = True\n"
                                         "end\n");
    auto* spin = dynamic_cast<TStySpinEdit*>(read);
    ASSERT_TRUE(spin);
    Form->InsertComponent(spin);
    spin->SetBounds(10, 80, 121, 21);
    spin->SetParent(Form);   // after the other two in tab order
    spin->SetFocus();
    TestProcess();
    TestPressKey(spin, VK_RETURN);
    TestProcess();
    EXPECT_EQ(Form->ActiveControl(), Edit);
    Key(VK_RETURN);   // not set here: Enter keeps the focus
    TestProcess();
    EXPECT_EQ(Form->ActiveControl(), Edit);
}

TEST_F(StySpinEdits, TheButtonFollowsTheEditsThemeModeAndEnabling)
{
    for (TStyThemeMode mode : {ttmNative, ttmNone, ttmPlatform}) {
        Edit->SetThemeMode(mode);
        EXPECT_EQ(Button()->ThemeMode(), mode);
    }
    Edit->SetEnabled(false);
    EXPECT_FALSE(Button()->Enabled());
    EXPECT_EQ(Button()->PartState(sbUp), bpsDisabled);
    Edit->SetEnabled(true);
    EXPECT_TRUE(Button()->Enabled());
    EXPECT_EQ(Button()->PartState(sbDown), bpsNormal);
}

TEST(StySpinEditForms, PropertiesArriveInTheirStoredOrder)
{
    TestInitialize();
    RegisterClasses({TStySpinEdit::StaticClass()});
    const TStyBevelMode usual = TStySpinEdit(nullptr).Bevel()->Mode();
    struct Case {
        const char* body;
        Integer min, max, value;
        TStyBevelMode bevel;
    };
    const Case cases[] = {
        // The lower bound raises the default upper bound 100 before the stored one arrives.
        {"LineSize = 1000\n    PageSize = 1000\n    MinValue = 1000\n    MaxValue = 10000000\n    Value = 50000\n",
         1000, 10000000, 50000, usual},
        // Without an upper bound the value is clamped to the raised one.
        {"MinValue = 1000\n    Value = 50000\n", 1000, 1000, 1000, usual},
        {"MinValue = 8\n    MaxValue = 14\n    Value = 12\n    BorderStyle = bsSingle\n", 8, 14, 12, bmWindows},
        {"BorderStyle = bsNone\n", 0, 100, 0, bmStandard},
    };
    for (const Case& c : cases) {
        const String text = String("object Form1: TForm\n  object Spin: TStySpinEdit\n    ") + c.body + "  end\nend\n";
        std::unique_ptr<TComponent> root(ReadComponentText(text));
        auto* spin = dynamic_cast<TStySpinEdit*>(root->FindComponent("Spin"));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->MinValue(), c.min) << c.body;
        EXPECT_EQ(spin->MaxValue(), c.max) << c.body;
        EXPECT_EQ(spin->Value(), c.value) << c.body;
        EXPECT_EQ(spin->Bevel()->Mode(), c.bevel) << c.body;
        if (c.bevel == bmStandard && String(c.body).ToUtf8().find("BorderStyle") != std::string::npos) {
            EXPECT_EQ(spin->Bevel()->StandardStyle(), lsNone);
        }
    }
}

TEST(StySpinEditForms, TheEmbeddedButtonsAreStoredWithTheSpinEdit)
{
    TestInitialize();
    RegisterClasses({TStySpinEdit::StaticClass()});
    const String text = "object Form1: TForm\n"
                        "  object Spin: TStySpinEdit\n"
                        "    CustomButtons = <\n"
                        "      item\n"
                        "      end\n"
                        "      item\n"
                        "      end>\n"
                        "    CustomButtonsStyle = ubsFlat\n"
                        "    CustomButtonWidth = 20\n"
                        "    CustomButtonParentCtlXP = False\n"
                        "  end\n"
                        "end\n";
    std::unique_ptr<TComponent> root(ReadComponentText(text));
    auto* spin = dynamic_cast<TStySpinEdit*>(root->FindComponent("Spin"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->CustomButtons().Count(), 2);
    EXPECT_EQ(spin->CustomButtonsStyle(), ubsFlat);
    EXPECT_EQ(spin->CustomButtonWidth(), 20);
    EXPECT_FALSE(spin->CustomButtonParentCtlXP());

    const std::string written = WriteComponentText(root.get()).ToUtf8();
    for (const char* entry : {"CustomButtons = <", "CustomButtonsStyle = ubsFlat", "CustomButtonWidth = 20",
                              "CustomButtonParentCtlXP = False"})
        EXPECT_NE(written.find(entry), std::string::npos) << entry << " in\n" << written;

    // A spin edit without buttons writes none of their settings but whether the buttons follow
    // its theme, which it is made with as the desktop's theme says, and which is always written.
    TStySpinEdit plain(nullptr);
    const std::string alone = WriteComponentText(&plain).ToUtf8();
    for (const char* left : {"CustomButtons", "CustomButtonsStyle", "CustomButtonWidth"})
        EXPECT_EQ(alone.find(left), std::string::npos) << left << " in\n" << alone;
    EXPECT_NE(alone.find("CustomButtonParentCtlXP = False"), std::string::npos) << alone;
}
