/*
 * Drives the calculator keypad in its pop-up, dialog and drop-down forms and compares what it
 * shows with fixed expectations. Input enters by two routes, mouse clicks on the keys and
 * characters handed to CalcKeyPress, and results are read back as the engine's text. That text is
 * written with the decimal separator of the settings in force, so a settings scope is set up
 * before a panel whose separator matters is built. The tests chain their steps on one panel, so a
 * later expectation can depend on what earlier keys left in the display or the memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editcontrols/EcCalc.h"
#include "editcontrols/tests/EditControlsTestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/testing/Driver.h"

namespace {

// The pop-up keypad on a form, under French settings.
struct CalculatorForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        // The form is the panel's owner as well as its parent, so resetting Form in TearDown also
        // frees the panel and Panel must not be used after that.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 200, 180);
        Panel = new TEcCalculatorPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(10, 10, 131, 124);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        Form.reset();
        TestProcess();
    }
    // The key must exist in the layout, as Button gives null for one that does not. The point 5, 5
    // is counted from the key's own corner.
    void Click(TCalcBtnKind kind) { TestClick(Panel->Button(kind), 5, 5); }
    // As a member it is in force before SetUp builds the panel, and being declared before Form it
    // is destroyed after it. The decimal key's "," caption and results such as "2,5" depend on it.
    TSettingsScope Scope{TFormatSettings::French()};
    std::unique_ptr<TForm> Form;
    TEcCalculatorPanel* Panel = nullptr;
};

TEST_F(CalculatorForm, ClickedKeysCompute)
{
    for (TCalcBtnKind kind : {cbNum1, cbNum2, cbMul, cbNum3, cbEql}) Click(kind);
    EXPECT_EQ(Panel->Engine().Text(), String("36"));
    // C drops the 36 first. The sign key then acts on the number just typed, so 1,5 becomes -1,5
    // and adding 4 gives 2,5.
    for (TCalcBtnKind kind : {cbClr, cbNum1, cbDcm, cbNum5, cbSgn, cbAdd, cbNum4, cbEql}) Click(kind);
    EXPECT_EQ(Panel->Engine().Text(), String("2,5"));
    // A digit after "=" starts a new number: 9 replaces 2,5 instead of extending it, and its
    // square root is 3.
    for (TCalcBtnKind kind : {cbNum9, cbSqr}) Click(kind);
    EXPECT_EQ(Panel->Engine().Text(), String("3"));
}

TEST_F(CalculatorForm, KeysCarryTheirTagsCaptionsAndPlaces)
{
    // Bounds are relative to the panel, not the form. A plain key is 21 pixels square with gaps of
    // 2, so columns start at 6, 29, 52, 75 and 98; a double key spans 21 + 2 + 21 = 44, as "+"
    // does in height (75 to 119) and "<-" in width (29 to 73).
    struct Case { TCalcBtnKind Kind; std::intptr_t Tag; const char* Caption; TRect Bounds; };
    const Case cases[] = {
        {cbNum7, 7, "7", Rect(6, 6, 27, 27)},       {cbNum0, 0, "0", Rect(6, 75, 27, 96)},
        {cbDcm, 11, ",", Rect(29, 75, 50, 96)},     {cbSgn, 10, "\u00B1", Rect(52, 75, 73, 96)},
        {cbAdd, 15, "+", Rect(75, 75, 96, 119)},    {cbEql, 19, "=", Rect(98, 75, 129, 119)},
        {cbBck, 20, "<-", Rect(29, 98, 73, 119)},   {cbClr, 21, "C", Rect(6, 98, 27, 119)},
    };
    for (const Case& c : cases) {
        TEcCalcButton* button = Panel->Button(c.Kind);
        // An assertion that ends the test, because the lines below dereference the key.
        ASSERT_NE(button, nullptr) << c.Kind;
        EXPECT_EQ(button->Tag(), c.Tag) << c.Kind;
        EXPECT_EQ(button->Caption(), String(c.Caption)) << c.Kind;
        EXPECT_EQ(button->BoundsRect(), c.Bounds) << c.Kind;
    }
    EXPECT_EQ(Panel->Button(cbMP), nullptr);   // no memory keys in the pop-up layout
}

TEST_F(CalculatorForm, TypedKeysComputeAsClicksDo)
{
    // The loop also visits the literal's closing zero character, which the condition keeps from
    // the panel. The percent key takes 10% of the pending 50, which is 5, and completes the sum
    // without "=": 50 + 5 = 55.
    for (char16_t key : u"50+10%") if (key) Panel->CalcKeyPress(key);
    EXPECT_EQ(Panel->Engine().Text(), String("55"));
    // 27 is the Escape character, which clears the display to 0.
    Panel->CalcKeyPress(27);
    EXPECT_EQ(Panel->Engine().Text(), String("0"));
}

TEST_F(CalculatorForm, CtrlCAndCtrlVCopyAndPasteTheDisplay)
{
    // Ctrl+C arrives as character 3, the last one in the literal, so the copy happens after 12,5
    // is complete.
    for (char16_t key : u"12,5\x03") if (key) Panel->CalcKeyPress(key);
    EXPECT_EQ(Clipboard().AsText(), String("12,5"));
    // Pasting drops the blanks and the euro sign around the number and reads the comma as the
    // French separator.
    Clipboard().SetAsText(" 7,25 \u20AC");
    Panel->CalcKeyPress(22);
    EXPECT_EQ(Panel->Engine().Text(), String("7,25"));
    // A text that is no number sets the display to 0; the 7,25 pasted before does not stay.
    Clipboard().SetAsText("sept");
    Panel->CalcKeyPress(22);
    EXPECT_EQ(Panel->Engine().Text(), String("0"));
}

struct Counter : TObject {
    int Ok = 0, Cancel = 0;
    void Oked(TObject*) { ++Ok; }
    void Cancelled(TObject*) { ++Cancel; }
};

// The dialog layout on a form: memory keys with their indicator, OK and Cancel with their
// pictures; written to build/screenshots/editcontrols-calculator-dialog.png.
TEST(CalculatorDialog, MemoryKeysTheIndicatorOkAndCancel)
{
    TestInitialize();
    // Declared before the form so that it outlives the form and the panel the form owns.
    TSettingsScope scope(TFormatSettings::English());
    TForm form(nullptr);
    form.SetBounds(0, 0, 260, 150);
    auto* panel = new TEcCalculatorPanel(&form, clDialog);
    panel->SetParent(&form);
    Counter counter;
    panel->OnOk = TNotifyEvent(&counter, &Counter::Oked);
    panel->OnCancel = TNotifyEvent(&counter, &Counter::Cancelled);
    form.Show();
    TestProcess();
    // No bounds were given to the panel: the dialog layout sizes itself.
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 240, 129));
    struct Place { TCalcBtnKind Kind; TRect Bounds; const char* Caption; };
    const Place places[] = {
        {cbNum7, Rect(47, 32, 83, 54), "7"}, {cbClr, Rect(191, 6, 235, 28), "C"}, {cbBck, Rect(145, 6, 189, 28), "<-"},
        {cbMC, Rect(5, 32, 41, 54), "MC"},   {cbOk, Rect(47, 6, 83, 28), ""},     {cbAdd, Rect(161, 104, 197, 126), ""},
    };
    for (const Place& p : places) {
        TEcCalcButton* button = panel->Button(p.Kind);
        ASSERT_NE(button, nullptr) << p.Kind;
        EXPECT_EQ(button->BoundsRect(), p.Bounds) << p.Kind;
        EXPECT_EQ(button->Caption(), String(p.Caption)) << p.Kind;
    }
    EXPECT_FALSE(panel->Button(cbAdd)->Glyph().Empty());   // "+" shows its picture

    auto click = [&](TCalcBtnKind kind) { TestClick(panel->Button(kind), 5, 5); };
    // MS stores 12 and lights the indicator. The 3 typed next is a new number, so M+ makes the
    // memory 12 + 3 = 15; C clears the display but not the memory, and MR brings back 15.
    for (TCalcBtnKind kind : {cbNum1, cbNum2, cbMS}) click(kind);
    EXPECT_EQ(panel->MemoryLabel()->Caption(), String("M"));
    for (TCalcBtnKind kind : {cbNum3, cbMP, cbClr, cbMR}) click(kind);
    EXPECT_EQ(panel->Engine().Text(), String("15"));
    click(cbMC);
    EXPECT_EQ(panel->MemoryLabel()->Caption(), String(""));
    for (TCalcBtnKind kind : {cbNum1, cbDiv, cbNum0, cbEql, cbOk}) click(kind);   // no OK in the error state
    EXPECT_EQ(counter.Ok, 0);
    // C ends the error left by 1 / 0, after which OK works again. A count of exactly 1 also shows
    // that the refused press was not kept for later.
    for (TCalcBtnKind kind : {cbClr, cbNum4, cbOk, cbCancel}) click(kind);
    EXPECT_EQ(counter.Ok, 1);
    EXPECT_EQ(counter.Cancel, 1);

    TBitmap picture;
    TestScreenshot(&form, "editcontrols-calculator-dialog", picture);
}

// The keypad, written to build/screenshots/editcontrols-calculator.png.
TEST_F(CalculatorForm, Screenshot)
{
    // Creates missing directories and accepts ones that already exist, so the picture has a place
    // to be written.
    std::filesystem::create_directories(DORVANE_SCREENSHOTS);
    const String file = String(DORVANE_SCREENSHOTS) + "/editcontrols-calculator.png";
    TestGrabToPng(Form.get(), file);
    EXPECT_TRUE(std::filesystem::exists(file.ToUtf8()));
}

}  // namespace

// The keypad of the drop-down: never focused itself, in the keypad's bold font, with each key in
// its colour, and flat or raised as the window it lies on.
TEST(LocCalculator, ItsStyleFontAndKeysFollowTheWindowItLiesOn)
{
    TestInitialize();
    TForm form(nullptr);
    auto* pad = new TEcLocCalculator(&form);
    EXPECT_EQ(pad->Width(), 131);
    EXPECT_EQ(pad->Height(), 124);
    // The parentheses around the expected set keep the commas inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(pad->ControlStyle(), (TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable}));
    EXPECT_FALSE(pad->TabStop());
    EXPECT_EQ(pad->Font().Name(), String("MS Sans Serif"));
    EXPECT_EQ(pad->Font().Size(), 8);
    EXPECT_EQ(pad->Font().Style(), TFontStyles{TFontStyle::fsBold});
    EXPECT_FALSE(pad->ParentFont());
    EXPECT_TRUE(pad->ParentCtl3D());
    struct Case { TCalcBtnKind Kind; TColor Color; } cases[] = {{cbNum7, clBtnText}, {cbMul, clPurple},
                                                                 {cbSqr, clNavy}, {cbEql, clPurple}};
    for (const Case& c : cases) {
        TEcCalcButton* key = pad->Button(c.Kind);
        EXPECT_EQ(key->Font().Color(), c.Color) << c.Kind;
        EXPECT_TRUE(key->Font().Style().Contains(TFontStyle::fsBold)) << c.Kind;
        EXPECT_EQ(key->Style(), bsNew) << c.Kind;
    }
    // Made flat before the pad joins it, so the pad picks up the look on being given its parent.
    // The change back to 3D below comes while it is already a child, which tests the other path,
    // where the change is passed down to the pad and its keys.
    form.SetCtl3D(false);
    pad->SetParent(&form);   // a flat window: flat keys
    EXPECT_FALSE(pad->Ctl3D());
    EXPECT_EQ(pad->Button(cbNum7)->Style(), bsWin31);
    form.SetCtl3D(true);
    EXPECT_EQ(pad->Button(cbNum7)->Style(), bsNew);
    // disabled as a control, so it never takes the focus, while its window takes the mouse
    EXPECT_FALSE(pad->Enabled());
    form.Show();
    TestProcess();
    EXPECT_TRUE(IsWindowEnabled(pad));
    EXPECT_FALSE(pad->CanFocus());
    // The click still computes although Enabled is false, because mouse input depends on the
    // window's enabled state, not the control's.
    TestClick(pad->Button(cbNum7), 5, 5);
    EXPECT_EQ(pad->Engine().Text(), String("7"));
    // Disables the window behind the control's back, so that the check below can only pass if the
    // change of visibility enabled it again.
    EnableWindow(pad, false);
    pad->SetVisible(false);   // shown or hidden at run time, its window is enabled again
    EXPECT_TRUE(IsWindowEnabled(pad));
}
