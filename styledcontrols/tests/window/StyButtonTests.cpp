// The windowless graphic and speed buttons on a shown form, driven by the mouse through the test
// driver: the states they take, clicks, groups, the auto-repeat and hover timers on the test
// clock, the drop-down menu and its part, and the PNG picture.
#include <gtest/gtest.h>

#include "foundation/StyGraph.h"
#include "foundation/StySysInfo.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/ActnList.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/stdctrls/Menus.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StySpeedButton.h"

namespace {

const char* StateName(TStyButtonState s)
{
    static const char* const names[] = {"Up", "DisabledUp", "MouseOver", "OptionSet", "Down",
                                        "DragOver", "DropDownOpen", "DisabledDown", "DefaultEd"};
    return names[s];
}

// Counts the clicks and notes the button's state at each drop-down.
struct TButtonLog : TObject {
    Integer Clicks = 0;
    std::vector<String> DropDowns;
    void Click(TObject*) { ++Clicks; }
    void DropDown(TObject* Sender) { DropDowns.push_back(StateName(static_cast<TStyBaseGraphicButton*>(Sender)->State())); }
};

struct StyButtons : ::testing::Test {
    TForm* Form = nullptr;
    std::unique_ptr<TTestClock> Clock;
    TButtonLog Log;
    Integer& Clicks = Log.Clicks;
    void SetUp() override
    {
        TestInitialize();
        Clock = std::make_unique<TTestClock>();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 120);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
        Clock.reset();
    }
    template <typename T> T* Make(Integer left, Integer top = 10)
    {
        auto* b = new T(Form);
        b->SetLeft(left);
        b->SetTop(top);
        b->SetParent(Form);
        b->OnClick = TNotifyEvent(&Log, &TButtonLog::Click);
        return b;
    }
    // Client coordinates of the button on its form.
    void Down(TControl* b, Integer x, Integer y) { TestMouseDown(Form, b->Left() + x, b->Top() + y); }
    void Up(TControl* b, Integer x, Integer y) { TestMouseUp(Form, b->Left() + x, b->Top() + y); }
    void Move(TControl* b, Integer x, Integer y, TShiftState shift = {})
    {
        TestMouseMove(Form, b->Left() + x, b->Top() + y, shift);
    }
};

TEST_F(StyButtons, NewButtonsStartWithTheirDefaults)
{
    auto* g = Make<TStyBaseGraphicButton>(10);
    EXPECT_EQ(g->Width(), 25);
    EXPECT_EQ(g->Height(), 25);
    EXPECT_EQ(g->State(), bsUp);
    EXPECT_TRUE(g->AllowTransparency());
    EXPECT_FALSE(g->AllowMouseOver());
    EXPECT_EQ(g->DropDownComboWidth(), 12);
    EXPECT_EQ(g->RepeatingDelay(), 500);
    EXPECT_EQ(g->RepeatingInterval(), 100);
    EXPECT_EQ(g->EnterColor(), clCaptionText);
    EXPECT_TRUE(g->HideHint());
    EXPECT_TRUE(g->ControlStyle().Contains(csOpaque));

    auto* s = Make<TStySpeedButton>(50);
    EXPECT_EQ(s->Width(), 23);
    EXPECT_EQ(s->Height(), 22);
    EXPECT_EQ(s->ButtonStyle(), ubsWin40);
    EXPECT_EQ(s->ThemeMode(), ttmPlatform);
    EXPECT_TRUE(s->AllowMouseOver());
    EXPECT_FALSE(s->AllowTransparency());
    EXPECT_FALSE(s->UnColorMain());
    EXPECT_EQ(s->ControlStyle(), (TControlStyle{csCaptureMouse, csDoubleClicks, csReplicatable}));
}

// A new button stores nothing but what differs from its published defaults.
TEST_F(StyButtons, PublishedPropertiesOfTheSpeedButton)
{
    auto* b = Make<TStySpeedButton>(10);
    for (const char* name : {"ButtonStyle", "GroupIndex", "Pressed", "AllowAllUp", "GlyphKind", "NumGlyphs",
                             "RepeatedClick", "RepeatingDelay", "RepeatingInterval", "DropDownCombo",
                             "DropDownComboWidth", "ThemeMode", "HideHint", "UseGlobalTimer", "UsePngGlyph"}) {
        const TPropInfo* info = GetPropInfo(b, name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(IsDefaultPropValue(b, info)) << name;
    }
    EXPECT_EQ(GetOrdProp(b, "DropDownComboWidth"), 12);
    b->SetRepeatingDelay(300);
    EXPECT_FALSE(IsDefaultPropValue(b, GetPropInfo(b, "RepeatingDelay")));
    b->SetColor(clWindow);   // a colour of its own, the default one
    EXPECT_FALSE(b->ParentColor());
    EXPECT_TRUE(IsDefaultPropValue(b, GetPropInfo(b, "Color")));
    b->SetColor(clBtnFace);
    EXPECT_FALSE(IsDefaultPropValue(b, GetPropInfo(b, "Color")));
}

// What forms can set: the graphic button publishes its common part, the speed button the rest.
TEST_F(StyButtons, TheButtonsPublishWhatTheirFormsSet)
{
    RegisterControlClasses();
    const std::vector<const char*> base = {
        "About", "Caption", "Color", "Enabled", "HideHint", "ParentFont", "ParentShowHint", "ShowHint",
        "UseGlobalTimer", "AutoSize", "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseEnter",
        "OnMouseExit", "OnMouseMove", "OnMouseUp", "Action", "Anchors", "BiDiMode", "DragKind", "Constraints",
        "ParentBiDiMode", "OnEndDock", "OnStartDock", "OnContextPopup", "OnMouseActivate", "PngGlyph",
        "UsePngGlyph"};
    const std::vector<const char*> speed = {
        "ButtonLayout", "EnterColor", "EnterColorChange", "ImageList", "ImageIndex", "ListIndex", "NumGlyphs",
        "Glyph", "GlyphKind", "FontFX", "RepeatedClick", "RepeatingInterval", "RepeatingDelay",
        "UseCaption", "ThemeMode", "ThemeGlobalMode", "OnDropDown", "ButtonStyle", "AllowAllUp",
        "GroupIndex", "MultiLine", "Pressed", "DropDownCombo", "DropDownComboWidth", "DropDownMenu",
        "DropDownIndent", "DropDownRight"};
    for (const char* name : base) {
        EXPECT_NE(GetPropInfo(TStyBaseGraphicButton::StaticClass(), name), nullptr) << name;
        EXPECT_NE(GetPropInfo(TStySpeedButton::StaticClass(), name), nullptr) << name;
    }
    for (const char* name : speed) {
        EXPECT_EQ(GetPropInfo(TStyBaseGraphicButton::StaticClass(), name), nullptr) << name;
        EXPECT_NE(GetPropInfo(TStySpeedButton::StaticClass(), name), nullptr) << name;
    }
    for (const char* name : {"Font", "Align", "StyleElements"})   // every control has them
        EXPECT_NE(GetPropInfo(TStySpeedButton::StaticClass(), name), nullptr) << name;
    EXPECT_EQ(GetPropInfo(TStySpeedButton::StaticClass(), "Down"), nullptr);
    EXPECT_EQ(GetPropInfo(TStySpeedButton::StaticClass(), "Style"), nullptr);
}

// A plain graphic button always has a glyph of its own; a speed button only with the custom kind.
TEST_F(StyButtons, OnlyTheCustomGlyphKindCountsAsACustomGlyph)
{
    auto* g = Make<TStyBaseGraphicButton>(10);
    auto* s = Make<TStySpeedButton>(50);
    EXPECT_TRUE(g->HasCustomGlyph());
    EXPECT_TRUE(s->HasCustomGlyph());
    s->SetGlyphKind(gkFolder);
    EXPECT_FALSE(s->HasCustomGlyph());
}

// Each row: a mouse step on the button at (x, y), then the state and the clicks so far.
TEST_F(StyButtons, MouseStepsWalkTheStateTable)
{
    enum Step { move, down, up, dragMove };
    struct Row {
        Step step;
        Integer x, y;
        TStyButtonState speed;    // a speed button follows the mouse
        TStyButtonState graphic;  // the plain graphic button does not
        Integer clicks;
    };
    const Row rows[] = {
        {move, 5, 5, bsMouseOver, bsUp, 0},
        {down, 5, 5, bsDown, bsDown, 0},
        {dragMove, 40, 5, bsUp, bsUp, 0},    // off the button during the press
        {dragMove, 6, 6, bsDown, bsDown, 0}, // back on it
        {up, 6, 6, bsMouseOver, bsUp, 1},    // release inside clicks
        {down, 5, 5, bsDown, bsDown, 1},
        {dragMove, 40, 5, bsUp, bsUp, 1},
        {up, 40, 5, bsUp, bsUp, 1},          // release outside: no click
    };
    auto* speed = Make<TStySpeedButton>(10);
    auto* graphic = Make<TStyBaseGraphicButton>(120);
    for (TStyBaseGraphicButton* b : {static_cast<TStyBaseGraphicButton*>(speed), graphic}) {
        Clicks = 0;
        for (const Row& r : rows) {
            switch (r.step) {
            case move: Move(b, r.x, r.y); break;
            case down: Down(b, r.x, r.y); break;
            case up: Up(b, r.x, r.y); break;
            case dragMove: Move(b, r.x, r.y, {ssLeft}); break;
            }
            const TStyButtonState expected = b == speed ? r.speed : r.graphic;
            SCOPED_TRACE(testing::Message() << b->ClassName().ToUtf8() << " step to " << r.x << "," << r.y);
            EXPECT_STREQ(StateName(b->State()), StateName(expected));
            EXPECT_EQ(Clicks, r.clicks);
        }
    }
}

TEST_F(StyButtons, ReleaseEdgesAndDisabling)
{
    auto* b = Make<TStySpeedButton>(10);
    Down(b, 5, 5);
    Up(b, b->Width(), 5);
    EXPECT_EQ(Clicks, 0) << "the right edge counts as outside";
    Down(b, 5, 5);
    Up(b, 5, b->Height());
    EXPECT_EQ(Clicks, 1) << "the bottom edge counts as inside";

    b->SetEnabled(false);
    EXPECT_EQ(b->State(), bsDisabledUp);
    TestClick(Form, b->Left() + 5, b->Top() + 5);
    EXPECT_EQ(Clicks, 1);
    b->SetEnabled(true);
    EXPECT_EQ(b->State(), bsUp);
}

TEST_F(StyButtons, HeldRepeatingButtonClicksOnTheTestClock)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetRepeatedClick(true);
    Down(b, 5, 5);
    EXPECT_EQ(Clicks, 1) << "the first click comes with the press";
    ASSERT_NE(b->RepeatTimer(), nullptr);
    Clock->Advance(499);
    EXPECT_EQ(Clicks, 1);
    Clock->Advance(1);
    EXPECT_EQ(Clicks, 2);
    Clock->Advance(100);
    EXPECT_EQ(Clicks, 3);
    Move(b, 60, 5, {ssLeft});
    Clock->Advance(300);
    EXPECT_EQ(Clicks, 3) << "off the button the repeats pause";
    Move(b, 5, 5, {ssLeft});
    Clock->Advance(100);
    EXPECT_EQ(Clicks, 4);
    Up(b, 5, 5);
    EXPECT_EQ(Clicks, 4) << "the release adds no click";
    EXPECT_EQ(b->RepeatTimer(), nullptr);
    Clock->Advance(1000);
    EXPECT_EQ(Clicks, 4);
}

TEST_F(StyButtons, HoverTimerEndsTheHoverLookWhenTheCursorIsElsewhere)
{
    auto* b = Make<TStySpeedButton>(10);
    // The screen's cursor stays where it is; the form moves away from it when needed.
    TPoint cursor;
    GetCursorPos(&cursor);
    const auto cursorOnButton = [&] {
        const TPoint at = b->ClientToScreen(Point(0, 0));
        return cursor.X >= at.X && cursor.X <= at.X + b->Width() && cursor.Y >= at.Y && cursor.Y <= at.Y + b->Height();
    };
    if (cursorOnButton()) Form->SetLeft(Form->Left() + 100);
    TestProcess();
    ASSERT_FALSE(cursorOnButton());
    Move(b, 5, 5);
    EXPECT_EQ(b->State(), bsMouseOver);
    ASSERT_NE(b->HoverTimer(), nullptr);
    Clock->Advance(99);
    EXPECT_EQ(b->State(), bsMouseOver);
    Clock->Advance(1);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(b->HoverTimer(), nullptr) << "the hover timer lives only in the hover look";
}

TEST_F(StyButtons, GroupKeepsOneButtonPressed)
{
    TStySpeedButton* g[3];
    for (int i = 0; i < 3; ++i) {
        g[i] = Make<TStySpeedButton>(10 + 30 * i);
        g[i]->SetGroupIndex(1);
    }
    auto* lone = Make<TStySpeedButton>(200);
    lone->SetPressed(true);
    EXPECT_FALSE(lone->Pressed()) << "without a group a button cannot stay pressed";

    g[0]->SetPressed(true);
    EXPECT_EQ(g[0]->State(), bsOptionSet);
    TestClick(Form, g[1]->Left() + 5, 15);
    EXPECT_TRUE(g[1]->Pressed());
    EXPECT_FALSE(g[0]->Pressed());
    EXPECT_EQ(g[0]->State(), bsUp);
    EXPECT_EQ(Clicks, 1);
    TestClick(Form, g[1]->Left() + 5, 15);
    EXPECT_EQ(Clicks, 1) << "clicking the pressed button of the group does nothing";
    EXPECT_TRUE(g[1]->Pressed());
    g[1]->SetPressed(false);
    EXPECT_TRUE(g[1]->Pressed()) << "the group does not allow all buttons up";

    g[2]->SetAllowAllUp(true);
    EXPECT_TRUE(g[0]->AllowAllUp());
    EXPECT_TRUE(g[1]->AllowAllUp());
    g[1]->SetPressed(false);
    EXPECT_FALSE(g[1]->Pressed());
}

TEST_F(StyButtons, AcceleratorClicksOrTogglesAGroupedButton)
{
    auto* plain = Make<TStyBaseGraphicButton>(10);
    plain->SetCaption("&Open");
    EXPECT_EQ(plain->Perform(CM_DIALOGCHAR, 'O', 0), 1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(plain->Perform(CM_DIALOGCHAR, 'X', 0), 0);

    auto* grouped = Make<TStyBaseGraphicButton>(50);
    grouped->SetCaption("&Grid");
    grouped->SetGroupIndex(2);
    grouped->Perform(CM_DIALOGCHAR, 'G', 0);
    EXPECT_TRUE(grouped->Pressed());
    EXPECT_EQ(Clicks, 1) << "a grouped button that does not follow the mouse only toggles";
}

TEST_F(StyButtons, DropDownPartWidensTheButton)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetWidth(25);
    b->SetDropDownCombo(true);
    EXPECT_EQ(b->Width(), 37);
    b->SetDropDownComboWidth(20);
    EXPECT_EQ(b->Width(), 45);
    b->SetDropDownCombo(false);
    EXPECT_EQ(b->Width(), 25);

    // Read from a form, the width is the stored one.
    auto* read = Make<TStySpeedButton>(100);
    read->IncludeState(csLoading);
    read->SetWidth(45);
    read->SetDropDownCombo(true);
    read->SetDropDownComboWidth(20);
    EXPECT_EQ(read->Width(), 45);
}

TEST_F(StyButtons, DropDownMenuOpensFromTheButtonOrItsPart)
{
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Upstream face");
    menu->Items()->Add(item);
    auto* b = Make<TStySpeedButton>(10);
    b->SetWidth(40);
    b->SetDropDownMenu(menu);
    const std::vector<String>& seen = Log.DropDowns;
    b->OnDropDown = TNotifyEvent(&Log, &TButtonLog::DropDown);

    TestAnswerNextPopup("Upstream face");
    Move(b, 5, 5);
    Down(b, 5, 5);
    Up(b, 5, 5);
    EXPECT_EQ(seen, (std::vector<String>{"DropDownOpen"}));
    EXPECT_EQ(b->State(), bsMouseOver);
    EXPECT_EQ(Clicks, 0);
    const TPoint below = b->ClientToScreen(Point(0, b->Height()));
    EXPECT_EQ(TestLastPopupPoint(), below);

    b->SetDropDownCombo(true);
    EXPECT_TRUE(b->HasDropDownPart());
    const Integer w = b->Width();
    Down(b, w - 13, 5);
    Up(b, w - 13, 5);
    EXPECT_EQ(seen.size(), 1U) << "left of the part the button clicks";
    EXPECT_EQ(Clicks, 1);
    TestAnswerNextPopup("Upstream face");
    Down(b, w - 12, 5);
    Up(b, w - 12, 5);
    EXPECT_EQ(seen.size(), 2U);
    EXPECT_EQ(Clicks, 1);

    delete menu;
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    EXPECT_FALSE(b->HasDropDownPart());
}

TEST_F(StyButtons, StyleDecidesTransparencyAndGlyphLook)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetCtlXP(false);
    b->SetButtonStyle(ubsExplorer);
    EXPECT_TRUE(b->Transparent());
    EXPECT_FALSE(b->ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(b->UnColorMain());
    b->SetButtonStyle(ubsWin40);
    EXPECT_FALSE(b->Transparent());
    EXPECT_TRUE(b->ControlStyle().Contains(csOpaque));
    EXPECT_FALSE(b->UnColorMain());
    b->SetButtonStyle(ubsFlat);
    EXPECT_FALSE(b->Transparent()) << "from an opaque look to another the transparency stays";
}

TEST_F(StyButtons, PngPictureIsDrawnWherePictureGoes)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetBounds(10, 10, 40, 30);
    TPngImage png;
    png.Image().SetSize(12, 12);
    png.Image().Canvas().Brush().SetColor(TColor(0x0000C0));
    png.Image().Canvas().FillRect(Rect(0, 0, 12, 12));
    b->SetPngGlyph(&png);
    b->SetUsePngGlyph(true);
    TestProcess();
    b->Repaint();
    TestProcess();
    const TRect g = b->GlyphRect();
    EXPECT_EQ(g.Width(), 12);
    EXPECT_EQ(g.Height(), 12);
    EXPECT_EQ(TestPixel(b, g.Left + 6, g.Top + 6), TColor(0x0000C0));

    // Pressed, the picture moves one pixel right and down.
    b->SetGroupIndex(1);
    b->SetPressed(true);
    b->Repaint();
    TestProcess();
    EXPECT_EQ(b->GlyphRect().Left, g.Left + 1);
    EXPECT_EQ(b->GlyphRect().Top, g.Top + 1);
}

// A right-to-left button on a right-to-left system sets the lines of its left-aligned caption to
// the right; the short first line "A" above "WWWWWW" shows where they are set.
TEST_F(StyButtons, ARightToLeftCaptionIsSetToTheRight)
{
    struct Case {
        bool middleEast;
        TBiDiMode mode;
        bool right;
    };
    const Case cases[] = {{true, bdRightToLeft, true},
                          {true, bdLeftToRight, false},
                          {false, bdRightToLeft, false}};   // a Western system keeps left to right
    for (const Case& c : cases) {
        SysLocale.MiddleEast = c.middleEast;
        auto* b = Make<TStySpeedButton>(10);
        b->SetBounds(10, 10, 120, 50);
        b->SetMultiLine(true);
        b->ButtonLayout().SetAlignment(agCenterLeft);
        b->SetCaption("A\r\nWWWWWW");
        b->SetBiDiMode(c.mode);
        b->Repaint();
        TestProcess();
        const TRect t = b->TextRect();
        const TColor face = TestPixel(b, 2, 2);
        Integer first = t.Right, last = t.Left - 1;   // the ink of the first line
        for (Integer y = t.Top; y < t.Top + t.Height() / 2; ++y)
            for (Integer x = t.Left; x < t.Right; ++x)
                if (TestPixel(b, x, y) != face) first = std::min(first, x), last = std::max(last, x);
        ASSERT_LE(first, last) << c.middleEast << " " << static_cast<int>(c.mode);
        EXPECT_EQ((first + last) / 2 > (t.Left + t.Right) / 2, c.right) << c.middleEast << " " << static_cast<int>(c.mode);
        delete b;
    }
    SysLocale.MiddleEast = false;
}

TEST_F(StyButtons, FontFollowsTheParentUntilSetOnTheButton)
{
    auto* b = Make<TStySpeedButton>(10);
    Form->Font().SetSize(14);
    EXPECT_EQ(b->Font().Size(), 14);
    EXPECT_TRUE(b->ParentFont());
    b->Font().SetSize(9);
    EXPECT_FALSE(b->ParentFont());
    Form->Font().SetSize(11);
    EXPECT_EQ(b->Font().Size(), 9);
}

// A turned caption needs a font that can be turned: turning it under a bitmap font takes Arial,
// and a bitmap font chosen for a turned caption sets it upright again.
TEST_F(StyButtons, ATurnedCaptionAndABitmapFontDoNotMeet)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetCaption("Crest");
    b->Font().SetName("MS Sans Serif");
    ASSERT_FALSE(FontIsTrueType(b->Font()));
    b->FontFX().SetAngle(90);
    EXPECT_EQ(b->Font().Name(), "Arial");
    EXPECT_EQ(b->FontFX().Angle(), 90);
    b->Font().SetName("MS Sans Serif");
    EXPECT_EQ(b->FontFX().Angle(), 0);
    EXPECT_EQ(b->Font().Name(), "MS Sans Serif");
}

// A button of an MDI form does not follow the mouse while the application is in the background.
TEST_F(StyButtons, AButtonOfAnMDIFormRestsWhileTheApplicationIsInactive)
{
    TForm frame(nullptr);
    frame.SetFormStyle(fsMDIForm);
    auto* b = new TStySpeedButton(&frame);
    b->SetBounds(10, 10, 23, 22);
    b->SetParent(Form);
    TestProcess();
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        Form->Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
        ASSERT_EQ(Application->Active(), active);
        Move(b, 5, 5);
        EXPECT_EQ(b->State(), active ? bsMouseOver : bsUp);
        Move(b, 100, 60);
    }
}

TEST_F(StyButtons, AutoSizeTakesThePictureWidthAndTheSpacing)
{
    auto* b = Make<TStySpeedButton>(10);
    b->SetCtlXP(false);
    b->SetGlyphKind(gkEllipsis);   // the standard glyphs are 13 pixels wide
    b->SetAutoSize(true);
    b->Repaint();
    TestProcess();
    EXPECT_EQ(b->Width(), 13 + 2 * b->ButtonLayout().Spacing());
}

// The face of a 35-pixel button with a 12-pixel drop-down part, composed here from the drawing
// routines with the geometry the button must use, against what the form shows.
TEST_F(StyButtons, SplitFaceGeometryAndArrow)
{
    TPopupMenu menu(nullptr);
    auto* b = Make<TStySpeedButton>(10);
    b->SetCtlXP(false);
    b->SetDropDownMenu(&menu);
    b->SetDropDownCombo(true);
    b->SetBounds(10, 10, 35, 22);
    struct Row {
        const char* name;
        TStyButtonState state;
        TStyButtonState main, part;   // the state each face is drawn in
    };
    const Row rows[] = {
        {"up", bsUp, bsUp, bsUp},
        {"held", bsDown, bsDown, bsUp},
        {"menu open", bsDropDownOpen, bsUp, bsDropDownOpen},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        b->DoStateChange(r.state, true);
        TestProcess();
        TBitmap expected(35, 22);
        TCanvas& c = expected.Canvas();
        c.Brush().SetColor(b->Color());
        c.FillRect(Rect(0, 0, 35, 22));
        TRect main = Rect(0, 0, 24, 22), part = Rect(23, 0, 35, 22);
        DrawButtonFace(c, false, main, ubsWin40, r.main, 0x0005 | bfSplit, b->Color(), ttmNone);
        DrawButtonFace(c, false, part, ubsWin40, r.part, 0x0005 | bfSplit | bfSplitDropDown, b->Color(), ttmNone);
        DrawArrow(c, 27, 9, 3, clBlack, true, true);
        TBitmap shot;
        TestGrab(Form, shot);
        const Integer top = shot.Height() - Form->ClientHeight();
        Integer differing = 0;
        for (Integer y = 0; y < 22; ++y)
            for (Integer x = 0; x < 35; ++x)
                differing += shot.Canvas().Pixel(10 + x, top + 10 + y) != c.Pixel(x, y);
        EXPECT_EQ(differing, 0);
        // The arrow's top row runs from x 27 to 31, its tip at (29, 11).
        for (const TPoint p : {Point(27, 9), Point(31, 9), Point(29, 11)})
            EXPECT_EQ(shot.Canvas().Pixel(10 + p.X, top + 10 + p.Y), clBlack);
    }
}

// At design time a face is drawn in the hot look, whatever the button's state; the combo look
// draws only its arrow inside the face, caption or not.  Faces are composed here from the
// drawing routines.
TEST_F(StyButtons, DesignTimeFacesAreHotAndTheComboLookShowsOnlyItsArrow)
{
    const auto grab = [this](TControl* b) {
        TBitmap shot;
        TestGrab(Form, shot);
        const Integer top = shot.Height() - Form->ClientHeight();
        auto part = std::make_unique<TBitmap>(b->Width(), b->Height());
        part->Canvas().CopyRect(Rect(0, 0, b->Width(), b->Height()), shot.Canvas(),
                                Bounds(b->Left(), top + b->Top(), b->Width(), b->Height()));
        return part;
    };
    const auto face = [](TControl* b, TStyUserButtonStyle style, TStyButtonState state) {
        auto bmp = std::make_unique<TBitmap>(b->Width(), b->Height());
        TCanvas& c = bmp->Canvas();
        c.Brush().SetColor(b->Color());
        TRect r = Rect(0, 0, b->Width(), b->Height());
        c.FillRect(r);
        DrawButtonFace(c, false, r, style, state, 0x0005, b->Color(), ttmNone);
        return bmp;
    };
    const auto differing = [](TBitmap& a, TBitmap& b) {
        Integer n = 0;
        for (Integer y = 0; y < a.Height(); ++y)
            for (Integer x = 0; x < a.Width(); ++x) n += a.Canvas().Pixel(x, y) != b.Canvas().Pixel(x, y);
        return n;
    };

    auto* pressed = Make<TStySpeedButton>(10);   // a pressed button of a group
    pressed->SetCtlXP(false);
    pressed->SetBounds(10, 10, 30, 22);
    pressed->SetGroupIndex(1);
    pressed->SetPressed(true);
    TestProcess();
    auto set = face(pressed, ubsWin40, bsOptionSet), hot = face(pressed, ubsWin40, bsMouseOver);
    ASSERT_GT(differing(*set, *hot), 0);
    EXPECT_EQ(differing(*grab(pressed), *set), 0);
    pressed->IncludeState(csDesigning);
    pressed->Repaint();
    TestProcess();
    EXPECT_EQ(differing(*grab(pressed), *hot), 0);
    pressed->ExcludeState(csDesigning);

    TStySpeedButton* combos[2];
    for (int i = 0; i < 2; ++i) {
        combos[i] = Make<TStySpeedButton>(60 + 40 * i);
        combos[i]->SetCtlXP(false);
        combos[i]->SetButtonStyle(ubsCombo);
        combos[i]->SetBounds(60 + 40 * i, 10, 30, 22);
    }
    combos[1]->SetCaption("Dam");
    TestProcess();
    auto bare = face(combos[0], ubsCombo, bsUp);
    auto plain = grab(combos[0]), captioned = grab(combos[1]);
    EXPECT_EQ(differing(*plain, *captioned), 0);
    // an arrow of size 4: four rows of 7, 5, 3 and 1 pixels
    EXPECT_EQ(differing(*plain, *bare), 16);
}

// A speed button with an action takes the action list's images and the action's image, follows
// the action's index while it shares it, and leaves what the action gives out of the form.  Read
// from a form, a button that shows a picture of its own takes nothing from the action.
TEST_F(StyButtons, TheActionGivesListAndImageToAButtonWithoutAPicture)
{
    Form->SetName("Form1");
    auto* images = new TCustomImageList(Form);
    images->SetName("Images1");
    auto* list = new TActionList(Form);
    list->SetImages(images);
    auto* print = new TAction(Form);
    print->SetName("Print");
    print->SetActionList(list);
    print->SetImageIndex(3);
    auto* b = Make<TStySpeedButton>(10);
    b->SetName("Button1");
    b->SetAction(print);
    EXPECT_EQ(b->ImageList(), images);
    EXPECT_EQ(b->ImageIndex(), 3);
    print->SetImageIndex(4);
    EXPECT_EQ(b->ImageIndex(), 4);
    auto buttonPart = [this] {
        const std::string text = WriteComponentText(Form).ToUtf8();
        return text.substr(text.find("object Button1"));
    };
    std::string written = buttonPart();
    EXPECT_EQ(written.find("ImageList ="), std::string::npos) << written;
    EXPECT_EQ(written.find("ImageIndex"), std::string::npos) << written;
    b->SetImageIndex(1);   // an index of its own is kept, and the list then is no longer the action's alone
    print->SetImageIndex(2);
    EXPECT_EQ(b->ImageIndex(), 1);
    written = buttonPart();
    EXPECT_NE(written.find("ImageIndex = 1"), std::string::npos) << written;

    struct Row {
        const char* name;
        bool ownGlyph;
        TComponent* expectedList;
        Integer expectedIndex;
    };
    const Row rows[] = {
        {"no picture", false, images, 2},
        {"a glyph of its own", true, nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* read = Make<TStySpeedButton>(100);
        if (r.ownGlyph) {
            TBitmap glyph(8, 8);
            read->SetGlyph(&glyph);
        }
        read->IncludeState(csLoading);
        read->SetAction(print);
        read->ExcludeState(csLoading);
        EXPECT_EQ(read->ImageList(), r.expectedList);
        EXPECT_EQ(read->ImageIndex(), r.expectedIndex);
    }
}

} // namespace
