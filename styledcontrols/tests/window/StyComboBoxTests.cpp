// The styled combo box: choosing by keys and mouse, incremental search on the test clock, the
// most recently used block, the classic button, the flat frame, the bound label, the validator
// and the form description; build/screenshots/styled-combo.png.
#include <gtest/gtest.h>

#include "platform/classes/FormReader.h"
#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/rtl/RtlMath.h"
#include "platform/services/SysInfo.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyComboBox.h"

namespace {

// Drives a styled combo box with simulated keys, clicks and clock steps, then reads back its
// state, the events it told or the pixels it painted. The StyCombo fixture shows a form with one
// drop-down list and connects its change event to this log, which notes the box's text at the
// moment of the event, so a test can compare both order and content. Handlers, validators and
// watched windows are held by plain pointer, so several tests detach them before their locals go.
// The theme tests share one renderer for the whole run and switch it off again at their end.
struct TComboLog : TObject {
    std::vector<String> Log;
    TStyComboBox* Combo = nullptr;
    void Change(TObject*) { Log.push_back("change " + Combo->Text()); }
    void Select(TObject*) { Log.push_back("select " + Combo->Text()); }
};

struct StyCombo : ::testing::Test {
    TForm* Form = nullptr;
    TStyComboBox* Combo = nullptr;
    // A member of the fixture, so it is still alive when TearDown deletes the form and with it the
    // combo that points here.
    TComboLog Events;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 260, 200);
        Form->SetCaption("Statistics");
        Combo = new TStyComboBox(Form);
        Combo->SetBounds(20, 20, 160, 22);
        Combo->SetStyle(csDropDownList);   // the statistics dialog's lists
        Combo->SetParent(Form);
        // Set before the event is connected, because the handlers read the text through this
        // pointer.
        Events.Combo = Combo;
        Combo->OnChange = TNotifyEvent(&Events, &TComboLog::Change);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    // Asked for after dropping down and running the messages; the tests that use the result at
    // once assert first that it is not null.
    TWinControl* PopupList() { return Combo->ListWindow(); }
};

}  // namespace

TEST_F(StyCombo, ChoosingByKeysAndByMouseTellsTheChange)
{
    for (const char* s : {"Normal", "Lognormal", "Uniform", "Triangular"}) Combo->Items().Add(s);
    // Choosing by code tells no change: the log below starts with the entry of the first key.
    Combo->SetItemIndex(0);
    Combo->SetFocus();
    TestPressKey(Combo, VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    TestPressKey(Combo, VK_END);
    EXPECT_EQ(Combo->Text(), String("Triangular"));
    EXPECT_EQ(Events.Log, (std::vector<String>{"change Lognormal", "change Triangular"}));

    Events.Log.clear();
    Combo->SetDroppedDown(true);
    TestProcess();
    TWinControl* list = PopupList();
    ASSERT_NE(list, nullptr);
    // Rows count from 0, so two row heights plus 3 pixels lands just inside row 2, "Uniform". The
    // click both chooses and closes the list, yet tells one change.
    TestClick(list, 20, Combo->ItemHeight() * 2 + 3);   // the third row
    EXPECT_EQ(Combo->ItemIndex(), 2);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Events.Log, (std::vector<String>{"change Uniform"}));
}

TEST_F(StyCombo, IncrementalSearchWaitsForAPauseInTyping)
{
    TTestClock clock;
    Combo->SetStyle(csDropDown);
    // Set before the items are added, so they are put in order as they come: alpha, beta, better.
    // That is why "bet" finds index 1, the first of the two that match.
    Combo->SetSearch(true);
    for (const char* s : {"beta", "alpha", "better"}) Combo->Items().Add(s);
    EXPECT_EQ(Combo->Items()[0], String("alpha")) << "searching sorts the list";
    Combo->SetFocus();
    TestTypeText(Combo->EditHandle(), "bet");
    EXPECT_TRUE(Combo->SearchPending());
    // One millisecond short of the 1500 the search waits, so nothing may be chosen yet; the next
    // step of 1 completes the wait.
    clock.Advance(1499);
    EXPECT_EQ(Combo->ItemIndex(), -1);
    clock.Advance(1);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), String("beta"));
    // Three letters were typed and the text is now "beta", so the selection starts at 3 and covers
    // the one letter "a".
    EXPECT_EQ(Combo->SelStart(), 3);
    EXPECT_EQ(Combo->SelLength(), 1) << "the completion is selected after the typed letters";
    EXPECT_FALSE(Combo->SearchPending());

    TestPressKey(Combo->EditHandle(), VK_BACK);
    clock.Advance(1500);
    EXPECT_TRUE(Combo->SearchPending()) << "after Backspace the search waits 2.5 s";
    clock.Advance(1000);
    EXPECT_FALSE(Combo->SearchPending());
}

TEST_F(StyCombo, TheMostRecentlyUsedBlock)
{
    // The fixture made the box a csDropDownList; turning the block on changes the style itself.
    Combo->SetMRUList(true);
    EXPECT_EQ(Combo->Style(), csOwnerDrawFixed);
    Combo->SetMRUMax(2);
    for (const char* s : {"x", "y", "z"}) Combo->Items().Add(s);
    // Chooses an item through the open list as a user would. The search has no end check, so the
    // text must be one of the items.
    auto choose = [&](const char* text) {
        Combo->SetFocus();
        // The block's copies stand before the items, so starting after them finds the item's own
        // row. For "z" the list is y, x, x, y, z with a block of 2, and the search ends at 4.
        Integer i = Combo->MRUCount();
        while (Combo->Items()[i] != String(text)) ++i;
        Combo->SetDroppedDown(true);
        TestProcess();
        auto* list = static_cast<TCustomListBox*>(PopupList());
        EXPECT_EQ(list->ItemRect(0).Height(), Combo->ItemHeight() + 4) << "rows 4 pixels higher";
        TestClick(list, 10, list->ItemRect(i).Top + 3);
    };
    choose("x");
    choose("y");
    choose("z");
    // With room for two, the block goes from x to y, x and then to z, y: the newest stands first
    // and the oldest drops out. Two copies and three items make 5.
    ASSERT_EQ(Combo->MRUCount(), 2);
    EXPECT_EQ(Combo->Items()[0], String("z"));
    EXPECT_EQ(Combo->Items()[1], String("y"));
    EXPECT_EQ(Combo->Items().Count(), 5) << "x left the block, the three items stay";

    // A smaller maximum trims the block at once, leaving 1 + 3 rows; turning the block off removes
    // the last copy.
    Combo->SetMRUMax(1);
    EXPECT_EQ(Combo->Items().Count(), 4);
    Combo->SetMRUList(false);
    EXPECT_EQ(Combo->Items().Count(), 3);
    EXPECT_EQ(Combo->MRUCount(), 0);
}

// The drop-down button is the classic one (no theme here): raised, sunk while the mouse holds it.
TEST_F(StyCombo, TheClassicButtonIsPushedWhileTheMouseHoldsIt)
{
    EXPECT_FALSE(Combo->IsThemed());
    EXPECT_TRUE(Combo->CtlXP());
    // The middle of the button across, and the row on which its edge colours are read.
    const Integer x = Combo->ClientWidth() - Combo->ButtonWidth() / 2, top = 2;
    EXPECT_EQ(TestPixel(Combo, Combo->ClientWidth() - Combo->ButtonWidth() + 1, top), ColorToRGB(clBtnHighlight)) << "raised: light top-left";
    TestMouseDown(Combo, x, 8);
    EXPECT_TRUE(Combo->Pressed());
    EXPECT_EQ(TestPixel(Combo, Combo->ClientWidth() - Combo->ButtonWidth(), top), ColorToRGB(clBtnShadow)) << "pushed: dark top-left";
    TestMouseUp(Combo, x, 8);
    EXPECT_FALSE(Combo->Pressed());
    // Closes the list, should the click have opened it, before the mode changes.
    Combo->SetDroppedDown(false);
    TestProcess();
    // CtlXP and ThemeMode are tied together: turning the first off sets the second to ttmNone.
    Combo->SetCtlXP(false);
    EXPECT_EQ(Combo->ThemeMode(), ttmNone);
}

// Flat: two rings of the face colour around one of the window colour while the mouse is away and
// the box has no focus; the sunken frame otherwise.
TEST_F(StyCombo, TheFlatFrameShowsWhileTheBoxIsIdle)
{
    // Takes the focus away from the box under test, which would otherwise show its sunken frame.
    auto* other = new TStyComboBox(Form);
    other->SetBounds(20, 80, 160, 22);
    other->SetParent(Form);
    other->SetFocus();
    Combo->SetFlat(true);
    TestProcess();
    // The message prints the focus and mouse states, since either one ends the flat look.
    ASSERT_TRUE(Combo->FlatLookShown()) << Combo->Focused() << Combo->MouseAbove();
    TBitmap shot;
    TestScreenshot(Form, "styled-combo-flat", shot);
    // The box's corner is at (20, 20) in the form; 10 pixels along its top edge keeps clear of the
    // corner, and going down from there crosses one ring per row.
    const TPoint at = Combo->BoundsRect().TopLeft();
    EXPECT_EQ(shot.Canvas().Pixel(at.X + 10, at.Y), ColorToRGB(clBtnFace));
    EXPECT_EQ(shot.Canvas().Pixel(at.X + 10, at.Y + 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(shot.Canvas().Pixel(at.X + 10, at.Y + 2), ColorToRGB(clWindow));
    Combo->SetFocus();
    TestProcess();
    EXPECT_FALSE(Combo->FlatLookShown());
    TestGrab(Form, shot);
    EXPECT_EQ(shot.Canvas().Pixel(at.X + 10, at.Y), ColorToRGB(clBtnShadow)) << "sunken";
}

TEST_F(StyCombo, TheBoundLabelStandsBesideTheBox)
{
    Combo->SetupEditLabel();
    TStyBoundLabel* label = Combo->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), Form);
    EXPECT_EQ(label->FocusControl(), Combo);
    const Integer h = label->Height(), w = label->Width();
    // The box is 160 x 22 at (20, 20) and the gap is 3 on each side: below gives a top of 20 + 22
    // + 3 = 45, to the right a left of 20 + 160 + 3 = 183. Above and left also need the label's
    // own size.
    struct TCase {
        TLabelPosition position;
        TPoint at;
    } cases[] = {
        {lpAbove, {20, 20 - h - 3}},
        {lpBelow, {20, 20 + 22 + 3}},
        {lpLeft, {20 - w - 3, 20}},
        {lpRight, {20 + 160 + 3, 20}},
    };
    for (const auto& c : cases) {
        Combo->SetLabelPosition(c.position);
        EXPECT_EQ(label->Left(), c.at.X) << int(c.position);
        EXPECT_EQ(label->Top(), c.at.Y) << int(c.position);
    }
    // The label is still at the right from the last case, so the 203 expected here depends on
    // lpRight staying last in the table.
    Combo->SetLeft(40);
    EXPECT_EQ(label->Left(), 40 + 160 + 3) << "it follows the box";
    Combo->Hide();
    EXPECT_FALSE(label->Visible());
}

namespace {

// Refuses every text but "Normal" with level 2.
class TNormalOnly : public TStyValidationEntity {
public:
    using TStyValidationEntity::TStyValidationEntity;
    // Level 0 accepts the text, any other level is an error that the box shows and tells.
    Integer Validate(IStyValidatedControl* Sender, bool) override { return Sender->GetValidationText() == "Normal" ? 0 : 2; }
    String GetMessage(IStyValidatedControl*, Integer) override { return "Normal only"; }
};

// Keeps each level in the order told; the test looks at the last one and leaves open how many
// there are.
struct TErrorLog : TObject {
    std::vector<Integer> Levels;
    void Error(TObject*, Integer level) { Levels.push_back(level); }
};

}  // namespace

TEST_F(StyCombo, AChoiceIsValidatedAndAClickOnTheTextBoxTold)
{
    for (const char* s : {"Normal", "Uniform"}) Combo->Items().Add(s);
    TNormalOnly validator(Form);
    TErrorLog errors;
    Combo->SetValidator(&validator);
    Combo->OnValidationError = TStyValidationErrorEvent(&errors, &TErrorLog::Error);
    Combo->SetItemIndex(0);
    Combo->SetFocus();
    // Down moves from "Normal" to "Uniform", which is refused with level 2; Up goes back and
    // clears the indication.
    TestPressKey(Combo, VK_DOWN);
    EXPECT_TRUE(Combo->ErrorIndication());
    ASSERT_FALSE(errors.Levels.empty());
    EXPECT_EQ(errors.Levels.back(), 2);
    TestPressKey(Combo, VK_UP);
    EXPECT_FALSE(Combo->ErrorIndication());
    // From here the validator would be given the index as text, "0", in place of "Normal".
    Combo->SetValidatedValue(vlvIndex);
    EXPECT_EQ(Combo->GetValidationText(), "0");

    Integer clicks = 0;
    struct TClicks : TObject {
        Integer* Count;
        void Click(TObject*) { ++*Count; }
    } counter;
    counter.Count = &clicks;
    Combo->OnEditClick = TNotifyEvent(&counter, &TClicks::Click);
    // The click needs an edit window inside the box, and the assertion below makes sure that
    // csDropDown has one.
    Combo->SetStyle(csDropDown);
    ASSERT_NE(Combo->EditHandle(), nullptr);
    TestClick(Combo->EditHandle(), 5, 5);
    EXPECT_EQ(clicks, 1);
    // The validator is a local while the box lives until TearDown, so it is detached first.
    Combo->SetValidator(nullptr);
}

TEST_F(StyCombo, AFormDescriptionSetsThePublishedProperties)
{
    // The reader finds the class by the name in the text, so it must be registered before reading.
    RegisterClasses({TStyComboBox::StaticClass()});
    TComponent* read = ReadComponentText("object Method: TStyComboBox\n"
                                         "  DropDownWidth = 180\n"
                                         "  Flat = True\n"
                                         "  Interval = 900\n"
                                         "  MRUMax = 3\n"
                                         "  Search = True\n"
                                         "  ThemeMode = ttmNone\n"
                                         "  ValidatedValue = vlvIndex\n"
                                         "  CtlXP = False\n"
                                         "end\n");
    // The component read has no owner here, so the pointer deletes it. The cast gives null for
    // another class, and the assertion then stops the test before it is used.
    std::unique_ptr<TStyComboBox> combo(dynamic_cast<TStyComboBox*>(read));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->DropDownWidth(), 180);
    EXPECT_TRUE(combo->Flat());
    EXPECT_EQ(combo->Interval(), 900);
    EXPECT_EQ(combo->MRUMax(), 3);
    EXPECT_TRUE(combo->Search());
    EXPECT_EQ(combo->ThemeMode(), ttmNone);
    EXPECT_EQ(combo->ValidatedValue(), vlvIndex);
}

TEST_F(StyCombo, ADroppedDownListScreenshot)
{
    for (const char* s : {"Normal", "Lognormal", "Uniform", "Triangular", "Constant"}) Combo->Items().Add(s);
    Combo->SetItemIndex(1);
    // Wider than the box's 160, to show that the list takes its width from this property.
    Combo->SetDropDownWidth(200);
    Combo->SetDroppedDown(true);
    TestProcess();
    TWinControl* list = PopupList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Width(), 200);
    TBitmap shot;
    // The list is a window of its own, so it is passed along with the form to be in the picture.
    TestScreenshot(Form, {list}, "styled-combo", shot);
}

namespace {

// A combo box that keeps its items in a list of its own.
class TListedCombo : public TStyComboBox {
public:
    using TStyComboBox::TStyComboBox;
    TStringList Own;

protected:
    // Ignores the list it is offered. Items, the published property and SetItems then all work on
    // Own, as the test below checks for each.
    TStrings* GetCustomItems(TStrings*) override { return &Own; }
};

}  // namespace

TEST_F(StyCombo, ADescendantsOwnItemsAreTheItemsAndTheListHandleIsTheDropDown)
{
    TListedCombo listed(nullptr);
    listed.Items().Add("Concrete");
    TStringList given;
    given.Add("Rock");
    given.Add("Water");
    // Looks the property up by its name and adds to it, so "Concrete" stays in front.
    GetStringsProp(&listed, "Items")->AddStrings(given);   // what a form description fills
    EXPECT_EQ(listed.Own.CommaText(), "Concrete,Rock,Water");
    // Assigning replaces the contents, unlike the adding above.
    listed.SetItems(given);
    EXPECT_EQ(listed.Own.CommaText(), "Rock,Water");

    // Before the first drop-down there is no list window, hence no handle.
    EXPECT_EQ(Combo->ListHandle(), nullptr);
    Combo->Items().Add("Normal");
    Combo->SetDroppedDown(true);
    TestProcess();
    EXPECT_NE(Combo->ListHandle(), nullptr);
    EXPECT_EQ(Combo->ListHandle(), PopupList());
    Combo->SetDroppedDown(false);
}

namespace {

// A native theme whose combo box is 20 pixels of button wide and filled in aqua; it notes what it
// draws.
class TComboThemeRenderer : public TStyThemeRenderer {
public:
    // Off at first, so registering and selecting the renderer does not yet put a theme on any box.
    bool On = false;
    // In the order of drawing; a test clears it before the repaint it wants to look at.
    std::vector<std::pair<TThemedElementDetails, TRect>> Drawn;
    bool Enabled() const override { return On; }
    void SetEnabled(bool Value) override { On = Value; }
    String GetThemeRendererName() const override { return "Combo test renderer"; }
    bool ActivateDefaultTheme(const String&, bool) override { return true; }
    // Paints nothing and only notes the call, so a test compares elements and rectangles instead
    // of pixels.
    void DrawElement(HDC, const TThemedElementDetails& Details, const TRect& R, const TRect*) override
    {
        Drawn.push_back({Details, R});
    }
    // Only this one property of the combo box has a colour; anything else asked for gets clNone.
    Cardinal GetThemeColor(const TThemedElementDetails& Details, int PropId) override
    {
        return Details.Element == teComboBox && PropId == 3802 ? Cardinal(clAqua) : Cardinal(clNone);
    }
    int GetThemeSysSize(TThemedElement Detail, int SizeId) override { return Detail == teComboBox && SizeId == 2 ? 20 : 0; }
};

// The test theme, registered once (it lives as long as the theme services) and selected.
TComboThemeRenderer& TestTheme()
{
    static TComboThemeRenderer renderer;
    // The comma expression registers the renderer and then yields true. As the initialiser of a
    // local static it runs on the first call only, so later tests do not register it twice.
    static const bool registered = (StyThemeServices().RegisterThemeRenderer(&renderer), true);
    (void)registered;
    // Done on each call, and by the same name that GetThemeRendererName returns.
    StyThemeServices().SelectThemeRenderer("Combo test renderer");
    return renderer;
}

}  // namespace

// Themed, the box draws the theme's frame in its state over the client area and the theme's
// button of the theme's width at the right, and takes the theme's fill; the user's colour comes
// back without the theme.
TEST_F(StyCombo, AThemedBoxDrawsTheThemesFrameAndButton)
{
    TComboThemeRenderer& renderer = TestTheme();
    renderer.On = true;
    // Set before the theme comes on, so that the end of the test can tell the user's colour from
    // the theme's.
    Combo->SetColor(clYellow);
    Combo->SetThemeMode(ttmNative);
    EXPECT_EQ(Combo->ButtonWidth(), 20);
    const TRect client = Combo->ClientRect();
    TRect button = client;
    // The button lies one pixel inside the client area and 20 wide from its right edge. In an area
    // of 160 x 22 that is 139 to 159 across and 1 to 21 down.
    InflateRect(button, -1, -1);
    button.Left = button.Right - 20;
    struct TCase {
        bool Enabled;
        // The states expected of the frame (part 0) and the button (part 1): 1 for an enabled box
        // and 4 for a disabled one.
        int FrameState, ButtonState;
    } cases[] = {{true, 1, 1}, {false, 4, 4}};
    for (const auto& c : cases) {
        Combo->SetEnabled(c.Enabled);
        // Drops what earlier painting noted, so entry 0 is the frame of this repaint. The frame
        // has to come before the button, which lies within its rectangle.
        renderer.Drawn.clear();
        Combo->Repaint();
        ASSERT_GE(renderer.Drawn.size(), 2u) << c.Enabled;
        EXPECT_EQ(renderer.Drawn[0].first, (TThemedElementDetails{teComboBox, 0, c.FrameState})) << c.Enabled;
        EXPECT_EQ(renderer.Drawn[0].second, client);
        EXPECT_EQ(renderer.Drawn[1].first, (TThemedElementDetails{teComboBox, 1, c.ButtonState})) << c.Enabled;
        EXPECT_EQ(renderer.Drawn[1].second, button);
    }
    EXPECT_EQ(Combo->Color(), clAqua);
    Combo->SetThemeMode(ttmNone);
    EXPECT_EQ(Combo->Color(), clYellow);
    // Without the theme the width is the system's again and no longer the theme's 20.
    EXPECT_EQ(Combo->ButtonWidth(), GetSystemMetrics(SM_CXHTHUMB));
    // The renderer is shared by the whole run, so a theme left on would reach the tests after this
    // one.
    renderer.On = false;
}

namespace {
struct TNoDrawing : TObject {
    void DrawItem(TWinControl*, Integer, TRect, TOwnerDrawState) {}
};
}  // namespace

// Themed, the list's first painting after a theme change is on the box's colour: rows whose
// owner draws nothing show it.  Later paintings, and an unthemed box's, show the list's own.
TEST_F(StyCombo, AThemedListIsFirstPaintedOnTheBoxsColour)
{
    TComboThemeRenderer& renderer = TestTheme();
    TNoDrawing owner;
    // The handler is asked for the rows only in an owner-drawn style.
    Combo->SetStyle(csOwnerDrawFixed);
    Combo->OnDrawItem = TDrawItemEvent(&owner, &TNoDrawing::DrawItem);
    for (const char* s : {"Normal", "Lognormal"}) Combo->Items().Add(s);
    struct Case {
        bool themed;
        TColor first, again;
    };
    for (const Case c : {Case{true, clAqua, clWindow}, Case{false, clWindow, clWindow}}) {
        renderer.On = c.themed;
        Combo->SetThemeMode(c.themed ? ttmNative : ttmNone);
        // Sent in both rounds, so that the first opening after it counts as the first painting
        // after a theme change.
        Combo->Perform(WM_THEMECHANGED, 0, 0);
        // Each opening paints the list anew: with the theme the first shows aqua and the second
        // the window colour, without it both show the window colour.
        for (TColor expected : {c.first, c.again}) {
            Combo->SetDroppedDown(true);
            TestProcess();
            EXPECT_EQ(TestPixel(PopupList(), 10, 5), ColorToRGB(expected)) << c.themed;
            Combo->SetDroppedDown(false);
            TestProcess();
        }
    }
    renderer.On = false;
    Combo->SetThemeMode(ttmNone);
    // The handler's object is a local and the box outlives it, so the event is cleared.
    Combo->OnDrawItem = TDrawItemEvent();
}

namespace {
// The using declaration makes ChangeScale callable from the test.
struct TScaledCombo : TStyComboBox {
    using TStyComboBox::TStyComboBox;
    using TStyThemedComboBox::ChangeScale;
};
}  // namespace

TEST_F(StyCombo, TheButtonScalesWithTheBox)
{
    TScaledCombo combo(Form);
    const Integer width = combo.ButtonWidth();
    combo.ChangeScale(3, 2);
    // MulDiv rounds to the nearest whole number: a width of 17 scaled by 3/2 is 25.5 and becomes
    // 26.
    EXPECT_EQ(combo.ButtonWidth(), MulDiv(width, 3, 2));
}

namespace {
// Counts the focus-gained messages a window receives.
struct TFocusMessages : TObject {
    TWinControl* Window = nullptr;
    TWndMethod Old;
    Integer Count = 0;
    // Puts Proc in front of the window's own procedure. One object watches one window: a second
    // call would overwrite the saved procedure of the first.
    void Watch(TWinControl* w)
    {
        Window = w;
        Old = w->WindowProc;
        w->WindowProc = TWndMethod(this, &TFocusMessages::Proc);
    }
    // Counts and then hands each message on, so the window behaves as if it were not watched.
    void Proc(TMessage& m)
    {
        if (m.Msg == WM_SETFOCUS) ++Count;
        Old(m);
    }
    // Gives the window its procedure back, so the window must still exist when the watcher goes.
    ~TFocusMessages() override
    {
        if (Window) Window->WindowProc = Old;
    }
};
}  // namespace

// Enter or a choice moves the focus on to FocusControl; into another top-level window only
// focus messages go, posted, and that window is not brought forward.
TEST_F(StyCombo, TheFocusMovesOnDirectlyHereAndByPostedMessagesIntoAnotherWindow)
{
    for (const char* s : {"Normal", "Lognormal"}) Combo->Items().Add(s);
    auto* here = new TEdit(Form);
    here->SetBounds(20, 60, 100, 21);
    here->SetParent(Form);
    Combo->SetFocusControl(here);
    Combo->SetFocus();
    TestProcess();
    TestPressKey(Combo, VK_RETURN);
    EXPECT_TRUE(here->Focused());

    // Owns the panel and the edit, and lives to the end of the test, longer than the watchers in
    // the loop.
    std::unique_ptr<TForm> other(new TForm(nullptr));
    other->SetBounds(400, 100, 200, 120);
    auto* panel = new TPanel(other.get());
    panel->SetBounds(0, 0, 200, 100);
    panel->SetParent(other.get());
    auto* there = new TEdit(other.get());
    there->SetBounds(10, 10, 100, 21);
    // Placed on a panel and not on the form itself, so that messages to the control and to its
    // parent can be counted apart.
    there->SetParent(panel);
    other->Show();
    TestProcess();
    Combo->SetFocusControl(there);
    struct Case {
        bool enter;       // else a choice from the closed list
        Integer toPanel;  // focus messages the control's parent gets
    };
    // After Enter only the control gets a focus message; after a choice its parent gets one as
    // well.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        // Each round starts from the same place, with this form in front and the box focused;
        // otherwise a form still active afterwards would prove nothing.
        Form->BringToFront();
        Form->SetFocus();
        Combo->SetFocus();
        TestProcess();
        ASSERT_EQ(Screen->ActiveForm(), Form);
        TFocusMessages toControl, toParent;
        toControl.Watch(there);
        toParent.Watch(panel);
        if (c.enter) TestPressKey(Combo, VK_RETURN);
        else Combo->Perform(CN_COMMAND, MakeWParam(0, CBN_SELCHANGE), 0);
        // The messages are posted, so they are counted only once the queue has run.
        TestProcess();
        EXPECT_EQ(toControl.Count, 1) << c.enter;
        EXPECT_EQ(toParent.Count, c.toPanel) << c.enter;
        EXPECT_EQ(Screen->ActiveForm(), Form) << c.enter;
        // The control was told of a focus it does not have: the message went out, but the focus
        // did not move into the other window.
        EXPECT_FALSE(there->Focused()) << c.enter;
    }
    // The other form is deleted at the end of the test, before the box, which must not keep
    // pointing at its control.
    Combo->SetFocusControl(nullptr);
}
