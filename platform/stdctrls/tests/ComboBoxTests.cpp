#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/stdctrls/tests/FakeWindowSystem.h"
#include "platform/stdctrls/tests/FieldPlacement.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/EnterAsTab.h"

namespace {

struct ComboEvents : TObject {
    std::vector<String> Log;
    TCustomComboBox* Combo = nullptr;
    void Click(TObject*) { Log.push_back("click " + IntToStr(Combo->ItemIndex())); }
    void Change(TObject*) { Log.push_back("change " + Combo->Text()); }
    void Select(TObject*) { Log.push_back("select " + Combo->Text()); }
    void DropDown(TObject*) { Log.push_back("dropdown"); }
    void CloseUp(TObject*) { Log.push_back("closeup"); }
    void Draw(TWinControl*, Integer index, TRect, TOwnerDrawState state)
    {
        Log.push_back("draw " + IntToStr(index) + (state.Contains(odComboBoxEdit) ? " edit" : ""));
    }
};

struct ComboTest : ::testing::Test {
    ComboTest()
    {
        InitQtGraphics();
        Host.SetBounds(0, 0, 300, 200);
        Combo = new TComboBox(&Host);
        Combo->SetParent(&Host);
        Combo->SetBounds(10, 10, 150, 21);
        Combo->SetStyle(csDropDownList);
        for (const char* s : {"Usual", "Flood", "Seismic #1"}) Combo->Items().Add(s);
        Events.Combo = Combo;
        Combo->OnClick = TNotifyEvent(&Events, &ComboEvents::Click);
        Combo->OnChange = TNotifyEvent(&Events, &ComboEvents::Change);
        Combo->OnDropDown = TNotifyEvent(&Events, &ComboEvents::DropDown);
        Combo->OnCloseUp = TNotifyEvent(&Events, &ComboEvents::CloseUp);
        Host.HandleNeeded();
    }
    void Key(Word vk, TShiftState shift = {}) { Combo->Perform(WM_KEYDOWN, vk, ShiftStateToKeyData(shift)); }
    FakeWindows Windows;
    ComboEvents Events;
    TCustomControl Host{nullptr};
    TComboBox* Combo = nullptr;
};

}  // namespace

TEST_F(ComboTest, UserChoicesTellProgramChoicesDoNot)
{
    Combo->SetItemIndex(1);
    EXPECT_EQ(Combo->Text(), String("Flood"));
    EXPECT_EQ(Combo->Perform(CB_SETCURSEL, 0), 0);
    EXPECT_TRUE(Events.Log.empty());

    Key(VK_DOWN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Events.Log, (std::vector<String>{"click 1", "change Flood"}));
    Events.Log.clear();
    Key(VK_DOWN);
    Key(VK_DOWN);   // already the last: nothing
    EXPECT_EQ(Events.Log, (std::vector<String>{"click 2", "change Seismic #1"}));

    Events.Log.clear();
    Combo->OnSelect = TNotifyEvent(&Events, &ComboEvents::Select);
    Key(VK_HOME);
    EXPECT_EQ(Events.Log, (std::vector<String>{"click 0", "select Usual"}));   // OnSelect instead of OnChange
}

TEST_F(ComboTest, DroppingDownAndChoosingInTheList)
{
    Combo->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(140, 8));
    Combo->Perform(WM_LBUTTONUP, 0, MakeLParam(140, 8));
    EXPECT_TRUE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Perform(CB_GETDROPPEDSTATE), 1);
    EXPECT_EQ(Events.Log, (std::vector<String>{"dropdown"}));

    Events.Log.clear();
    Key(VK_ESCAPE);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Events.Log, (std::vector<String>{"closeup"}));

    Events.Log.clear();
    Combo->SetDroppedDown(true);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Events.Log, (std::vector<String>{"dropdown", "click 1", "change Flood", "closeup"}));
}

TEST_F(ComboTest, OwnerDrawnThroughTheDelegate)
{
    Combo->SetStyle(csOwnerDrawFixed);
    Combo->OnDrawItem = TDrawItemEvent(&Events, &ComboEvents::Draw);
    Combo->SetItemIndex(2);
    Combo->Repaint();
    EXPECT_EQ(Events.Log, (std::vector<String>{"draw 2 edit"}));
    Events.Log.clear();
    Combo->SetDroppedDown(true);
    Events.Log.clear();
    TWinControl* list = nullptr;
    for (auto& w : Windows.System.Windows)
        if (w->Kind == TWindowKind::wkPopupList && w->Control) list = w->Control;
    ASSERT_NE(list, nullptr);
    list->Repaint();
    EXPECT_EQ(Events.Log, (std::vector<String>{"draw 0", "draw 1", "draw 2"}));
}

TEST_F(ComboTest, TheListWindowIsKnownOnceDroppedDown)
{
    EXPECT_EQ(Combo->ListWindow(), nullptr);
    Combo->SetDroppedDown(true);
    TWinControl* list = Combo->ListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible());
    Combo->SetDroppedDown(false);
    EXPECT_EQ(Combo->ListWindow(), list) << "the same window serves the next drop-down";
    EXPECT_FALSE(list->Visible());
}

namespace {

// A 300 x 200 form with a drop-down list combo box of `count` items at (10, 10), 150 x 21, on
// the screen of the tests.
struct DroppedListForm : ::testing::Test {
    DroppedListForm()
    {
        TestInitialize();
        Form.SetBounds(0, 0, 300, 200);
        Combo = new TComboBox(&Form);
        Combo->SetParent(&Form);
        Combo->SetBounds(10, 10, 150, 21);
        Combo->SetStyle(csDropDownList);
        Form.Show();
        TestProcess();
    }
    ~DroppedListForm() override { Combo->SetDroppedDown(false); }
    void Fill(Integer count)
    {
        Combo->Items().Clear();
        for (Integer i = 1; i <= count; ++i) Combo->Items().Add("Combination " + IntToStr(i));
    }
    TCustomListBox& List() const { return *static_cast<TCustomListBox*>(Combo->ListWindow()); }
    Integer TopIndex() const { return static_cast<Integer>(List().Perform(LB_GETTOPINDEX)); }
    TForm Form{nullptr};
    TComboBox* Combo = nullptr;
};

}  // namespace

// The list has a one-pixel frame in the window-frame colour whatever it holds, and a vertical
// scroll bar exactly when it holds more items than it shows (DropDownCount, 8).
TEST_F(DroppedListForm, TheListIsFramedAndHasAScrollBarExactlyWhenItemsAreHidden)
{
    for (Integer count : {1, 3, 8, 9, 12}) {
        SCOPED_TRACE(count);
        Fill(count);
        Combo->SetDroppedDown(true);
        TestProcess();
        TCustomListBox& list = List();
        const Integer rows = std::min<Integer>(count, 8), row = list.ItemRect(0).Height();
        const bool hidden = count > 8;
        EXPECT_EQ(list.BorderWidthNC(), 1);
        EXPECT_EQ(list.HasScrollBar(SB_VERT), hidden);
        EXPECT_FALSE(list.HasScrollBar(SB_HORZ));
        EXPECT_EQ(list.Height(), rows * row + 2);
        EXPECT_EQ(list.Width(), 150);
        EXPECT_EQ(list.ClientRect(), Rect(0, 0, 148 - (hidden ? ScrollBarSize : 0), rows * row));

        TBitmap shot;
        TestGrab(&list, shot);
        const Integer w = list.Width(), h = list.Height();
        const TColor frame = ColorToRGB(clWindowFrame);
        for (TPoint p : {TPoint{0, 0}, TPoint{w / 2, 0}, TPoint{w - 1, 0}, TPoint{0, h / 2}, TPoint{w - 1, h / 2},
                         TPoint{0, h - 1}, TPoint{w / 2, h - 1}, TPoint{w - 1, h - 1}})
            EXPECT_EQ(ColorToRGB(shot.Canvas().Pixel(p.X, p.Y)), frame) << p.X << "," << p.Y;
        // inside the frame: the rows' background (no item is chosen)
        EXPECT_EQ(ColorToRGB(shot.Canvas().Pixel(1, h - 2)), ColorToRGB(clWindow));
        Combo->SetDroppedDown(false);
    }
}

// The chosen item shows when the list drops down, and stays in view as the keys move the choice;
// the bar and the wheel scroll the list.
TEST_F(DroppedListForm, TheChosenItemStaysInViewAndTheListScrolls)
{
    Fill(12);
    Combo->SetItemIndex(11);
    Combo->SetDroppedDown(true);
    TestProcess();
    EXPECT_EQ(List().ItemIndex(), 11);
    EXPECT_EQ(TopIndex(), 4);   // the last 8 of 12
    EXPECT_EQ(List().Perform(WM_VSCROLL, SB_TOP), 0);
    EXPECT_EQ(TopIndex(), 0);
    for (int i = 0; i < 3; ++i) Combo->Perform(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(List().ItemIndex(), 11) << "the last stays chosen";
    EXPECT_EQ(TopIndex(), 4);
    for (int i = 0; i < 9; ++i) Combo->Perform(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(List().ItemIndex(), 2);
    EXPECT_EQ(TopIndex(), 2);
    List().Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(TopIndex(), 3);
    List().Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(TopIndex(), 4);
    TestMouseWheel(&List(), 20, 20, 1);   // a notch away from the user: three rows up
    EXPECT_EQ(TopIndex(), 1);
    TestMouseWheel(&List(), 20, 20, -1);
    EXPECT_EQ(TopIndex(), 4);
    EXPECT_TRUE(Combo->DroppedDown());
    Combo->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    Combo->SetItemIndex(10);
    Combo->SetDroppedDown(true);   // opened again: the chosen item shows
    EXPECT_EQ(List().ItemIndex(), 10);
    EXPECT_EQ(TopIndex(), 3);
}

// Enter and Escape on an open list close the list only, Enter taking the item chosen in it: the
// form's key preview (an Enter that moves on as Tab, as the program's dialogs have it) and its
// default and cancel buttons hear nothing of them.  Once the list is closed, they act.
TEST_F(DroppedListForm, EnterAndEscapeOnAnOpenListCloseTheListOnly)
{
    TEnterAsTab enterAsTab(Form);
    Fill(3);
    auto* ok = new TButton(&Form);
    ok->SetBounds(10, 150, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetParent(&Form);
    auto* cancel = new TButton(&Form);
    cancel->SetBounds(100, 150, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetParent(&Form);
    struct Case {
        TComboBoxStyle style;
        bool preview;
        Word key;
        Integer chosen;
    };
    const Case cases[] = {
        {csDropDownList, false, VK_ESCAPE, 0}, {csDropDownList, false, VK_RETURN, 1},
        {csDropDown, false, VK_ESCAPE, 0},     {csDropDown, false, VK_RETURN, 1},
        {csDropDownList, true, VK_ESCAPE, 0},  {csDropDownList, true, VK_RETURN, 1},
        {csDropDown, true, VK_ESCAPE, 0},      {csDropDown, true, VK_RETURN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.preview ? " preview" : "") + (c.key == VK_ESCAPE ? " Escape" : " Enter"));
        Form.SetKeyPreview(c.preview);
        Form.OnKeyDown = c.preview ? TKeyEvent(&enterAsTab, &TEnterAsTab::KeyDown) : TKeyEvent();
        Combo->SetStyle(c.style);
        Combo->SetItemIndex(0);
        Form.SetModalResult(mrNone);
        // the keys go to the box, or to its text box where it has one
        TWinControl* keys = Combo->EditHandle() ? static_cast<TWinControl*>(Combo->EditHandle()) : Combo;
        Combo->SetFocus();
        TestPressKey(keys, VK_F4);
        TestPressKey(keys, VK_DOWN);
        ASSERT_TRUE(Combo->DroppedDown());
        TestPressKey(keys, c.key);
        EXPECT_FALSE(Combo->DroppedDown());
        EXPECT_EQ(Combo->ItemIndex(), c.chosen);
        EXPECT_EQ(Form.ModalResult(), mrNone);
        EXPECT_EQ(Form.ActiveControl(), Combo);
        TestPressKey(keys, c.key);
        const bool movesOn = c.preview && c.key == VK_RETURN;
        EXPECT_EQ(Form.ModalResult(), movesOn ? mrNone : c.key == VK_ESCAPE ? mrCancel : mrOk);
        EXPECT_EQ(Form.ActiveControl() == Combo, !movesOn);
    }
}

// A drop-down list shows its chosen item highlighted while it has the focus, however its list was
// closed, and plain once the focus has gone: of two lists, only the focused one looks so.
TEST_F(DroppedListForm, OnlyTheFocusedListShowsItsChosenItemHighlighted)
{
    Fill(3);
    Combo->SetItemIndex(0);
    auto* next = new TComboBox(&Form);
    next->SetParent(&Form);
    next->SetBounds(10, 60, 150, 21);
    next->SetStyle(csDropDownList);
    next->Items().Assign(Combo->Items());
    next->SetItemIndex(1);
    const auto highlighted = [](TComboBox* box) {
        TBitmap shot;
        TestGrab(box, shot);
        const TColor beyondTheText = shot.Canvas().Pixel(box->ClientWidth() - 24, box->ClientHeight() / 2);
        return ColorToRGB(beyondTheText) == ColorToRGB(clHighlight);
    };
    const struct {
        const char* Way;
        std::vector<Word> Keys;
    } ways[] = {{"entered", {}},
                {"list closed by Escape", {VK_F4, VK_ESCAPE}},
                {"list closed by Enter", {VK_F4, VK_RETURN}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        Combo->SetFocus();
        for (Word key : way.Keys) TestPressKey(Combo, key);
        TestProcess();
        ASSERT_FALSE(Combo->DroppedDown());
        EXPECT_TRUE(highlighted(Combo));
        EXPECT_FALSE(highlighted(next));
        TestPressKey(Combo, VK_TAB);
        TestProcess();
        ASSERT_TRUE(next->Focused());
        EXPECT_FALSE(highlighted(Combo));
        EXPECT_TRUE(highlighted(next));
    }
}

// Under the field where the list fits on the screen's work area; over it where it would pass the
// bottom, its bottom edge on the field's top edge.
TEST_F(DroppedListForm, TheListOpensAboveAFieldNearTheBottomOfTheScreen)
{
    Fill(12);
    Combo->SetDroppedDown(true);
    const Integer height = List().Height();
    Combo->SetDroppedDown(false);
    const TRect work = WindowSystem().ScreenRect();
    struct Case {
        const char* Name;
        Integer FieldBottomAbove;   // pixels between the field's bottom and the work area's
        bool Right;                 // the form right of the work area, on a screen beside it
        bool Above;
    };
    for (Case c : {Case{"room below", 300, false, false}, Case{"just room below", height, false, false},
                   Case{"one pixel short", height - 1, false, true}, Case{"at the bottom", 0, false, true},
                   Case{"on another screen", 0, true, false}}) {
        SCOPED_TRACE(c.Name);
        Form.SetLeft(c.Right ? work.Right + 10 : 0);
        TestPutBottomAt(Form, *Combo, work.Bottom - c.FieldBottomAbove);
        const TPoint field = Combo->ClientToScreen(TPoint{-2, -2});
        ASSERT_EQ(field.Y + 21, work.Bottom - c.FieldBottomAbove);
        Combo->SetDroppedDown(true);
        TestProcess();
        EXPECT_EQ(List().Height(), height);
        EXPECT_EQ(List().Left(), field.X);
        EXPECT_EQ(List().Top(), c.Above ? field.Y - height : field.Y + 21);
        Combo->SetDroppedDown(false);
    }
}

// A list with hidden items, the chosen one in view, written as combo-list-scrolling.png.
TEST_F(DroppedListForm, ScreenshotOfAListWithHiddenItems)
{
    Fill(12);
    Combo->SetItemIndex(9);
    Combo->SetDroppedDown(true);
    TestProcess();
    TBitmap shot;
    TestScreenshot(&Form, {Combo->ListWindow()}, "combo-list-scrolling", shot);
    EXPECT_GT(shot.Height(), 0);
}

// A window system that goes unregisters itself: a timer stopped afterwards, as static objects do
// at the end of the program, reaches no window system.
TEST(WindowSystemRegistration, AWindowSystemThatGoesIsNoLongerRegistered)
{
    TWindowSystem* previous = WindowSystemRegistered() ? &WindowSystem() : nullptr;
    {
        TFakeWindowSystem system;
        RegisterWindowSystem(&system);
        EXPECT_TRUE(WindowSystemRegistered());
    }
    EXPECT_FALSE(WindowSystemRegistered());
    StopLayerTimer(&previous);
    RegisterWindowSystem(previous);
}
