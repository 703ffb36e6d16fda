// Hint components: the application's hint window class while one is enabled, one component at a
// time, so that a control's tooltip shows as a balloon; a hint shown by the component at a
// control's centre; the plain framed hint window;
// build/screenshots/styled-hint.png.
#include <gtest/gtest.h>

#include "platform/classes/TypInfo.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyCustomShapeHint.h"

namespace {

// A plain hint window that keeps what it was asked to show.
class TKeptHintWindow : public TStyCustomHintWindow {
    DECLARE_CLASS(TKeptHintWindow, TStyCustomHintWindow)
public:
    using TStyCustomHintWindow::TStyCustomHintWindow;
    // Static because the component creates and frees the window inside ShowControlHint, so the
    // test can only read these afterwards. They outlive each test as well, so a value stays until
    // the next activation or an explicit reset.
    static inline TRect Shown;
    static inline String Text;
    static inline TStyBaseHint* Owner = nullptr;
    void ActivateHint(const TRect& Rect, const String& AHint) override
    {
        Shown = Rect;
        Text = AHint;
        // Read while the window is still alive and before the inherited call, so the record stands
        // whatever that call goes on to do.
        Owner = HintControl();
        TStyCustomHintWindow::ActivateHint(Rect, AHint);
    }
};
IMPLEMENT_CLASS(TKeptHintWindow, TStyCustomHintWindow, NewComponent<TKeptHintWindow>)

class TKeptHint : public TStyCustomHint {
public:
    using TStyCustomHint::TStyCustomHint;
    // ShowControlHint builds its window from the class returned here, which is how the recording
    // window takes the place of the plain one.
    TClass GetHintWindowClass() const override { return TKeptHintWindow::StaticClass(); }
};

struct StyHint : ::testing::Test {
    TForm* Form = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 300, 160);
        Form->Show();
        TestProcess();
    }
    // Hints declared as locals in a test body are destroyed before this runs, so the form deletes
    // just the components still registered with it, such as those made with new.
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
};

}  // namespace

TEST_F(StyHint, OneEnabledComponentAtATimeGivesTheHintWindowClass)
{
    // HintWindowClass is global. An assertion rather than an expectation, because a class left
    // behind by another test would make the comparisons below meaningless.
    ASSERT_EQ(HintWindowClass, THintWindow::StaticClass());
    // Nothing calls SetEnabled here: a new component starts enabled and takes over the hint window
    // class at once. That is why the tests below that make their own window disable their hint
    // first.
    auto* first = new TStyCustomHint(Form);
    EXPECT_EQ(HintWindowClass, TStyCustomHintWindow::StaticClass());
    EXPECT_EQ(TStyBaseHint::HookInForce(), first);
    auto* second = new TStyCustomHTMLHint(Form);
    EXPECT_EQ(HintWindowClass, TStyCustomHTMLHintWindow::StaticClass());
    EXPECT_FALSE(first->Enabled()) << "the second disabled the first";
    // Disabling does not hand the hook back to the first component, which stays disabled; with
    // none enabled, HookInForce is null.
    second->SetEnabled(false);
    EXPECT_EQ(HintWindowClass, THintWindow::StaticClass()) << "the platform's own, not the first component's";
    EXPECT_EQ(TStyBaseHint::HookInForce(), nullptr);
    // Enabled again so that the destructor has a hook to give up; deleting it while disabled would
    // prove nothing.
    second->SetEnabled(true);
    delete second;
    EXPECT_EQ(HintWindowClass, THintWindow::StaticClass()) << "destroying disables";
    delete first;
}

TEST_F(StyHint, AControlHintShowsAtItsCentre)
{
    auto* panel = new TEdit(Form);
    panel->SetBounds(40, 30, 100, 50);
    panel->SetHint("Joint 3");
    panel->SetParent(Form);
    TKeptHint hint(Form);
    // ShowControlHint works on a disabled component too, so the test leaves the application's
    // tooltips alone.
    hint.SetEnabled(false);
    Application->Terminate();   // no waiting: the message pump ends at once
    hint.ShowControlHint("", panel, 500);
    // The flag sits on the shared Application, so it is cleared before TearDown or a later test
    // pumps messages.
    Application->ResetTerminated();
    // The edit is 100 x 50 at (40, 30), so its centre is (90, 55) in the form's client area. The
    // hint window's top left corner goes there, not its own centre.
    const TPoint centre = Form->ClientToScreen({40 + 50, 30 + 25});
    EXPECT_EQ(TKeptHintWindow::Shown.TopLeft(), centre);
    EXPECT_EQ(TKeptHintWindow::Text, "Joint 3");
    EXPECT_EQ(TKeptHintWindow::Owner, &hint) << "the window belongs to the component";
    EXPECT_TRUE(hint.Windows().empty()) << "and is freed afterwards";

    // The first call left "Joint 3" in the static. Once cleared, it would be filled again by any
    // further activation, so an unchanged value shows that no window was activated.
    TKeptHintWindow::Text = String();
    panel->Hide();
    hint.ShowControlHint("", panel, 500);
    EXPECT_EQ(TKeptHintWindow::Text, String()) << "a hidden control shows nothing";
}

// The plain window: the component's colour and font inside a lowered bevel.
TEST_F(StyHint, ThePlainWindowIsAFramedText)
{
    TStyCustomHint hint(Form);
    hint.SetEnabled(false);
    hint.SetColor(clYellow);
    EXPECT_EQ(hint.Bevel().StyleOuter(), bvLowered);
    // The cast is unchecked and relies on GetHintWindowClass naming this window class or a
    // descendant.
    auto* window = static_cast<TStyCustomHintWindow*>(TStyBaseHintWindow::CreateCustom(hint.GetHintWindowClass(), &hint, &hint));
    // With -1 for right and bottom the rectangle carries no usable size, so the window has to
    // measure the text itself; the width check below depends on that.
    window->ActivateHint({150, 150, -1, -1}, "Crack length: 2.35 m");
    TestProcess();
    EXPECT_EQ(window->Color(), clYellow);
    TCanvas& c = window->Canvas();
    // TextWidth measures with the canvas's current font, so the hint's font must be set before the
    // comparison.
    c.Font().Assign(hint.GetHintFont());
    EXPECT_GT(window->Width(), c.TextWidth("Crack length: 2.35 m") + 6);
    EXPECT_EQ(TestPixel(window, 0, 0), ColorToRGB(clBtnShadow)) << "the lowered bevel's dark edge";
    EXPECT_EQ(TestPixel(window, window->Width() - 2, window->Height() / 2), ColorToRGB(clYellow));
    TBitmap shot;
    TestScreenshot(Form, {window}, "styled-hint", shot);
    delete window;
    EXPECT_TRUE(hint.Windows().empty());
}

// An HTML hint window tells its component when it shows and when it hides, once each.
TEST_F(StyHint, TheHTMLWindowTellsShowingAndHiding)
{
    // Declared before the hint and so destroyed after it: the handlers bound to it stay valid for
    // the component's whole life.
    struct TLog : TObject {
        std::vector<String> Events;
        void Show(TObject*) { Events.push_back("show"); }
        void Hide(TObject*) { Events.push_back("hide"); }
    } log;
    TStyCustomHTMLHint hint(Form);
    hint.SetEnabled(false);
    hint.OnShow = TNotifyEvent(&log, &TLog::Show);
    hint.OnHide = TNotifyEvent(&log, &TLog::Hide);
    auto* window = static_cast<TStyCustomHTMLHintWindow*>(
        TStyBaseHintWindow::CreateCustom(hint.GetHintWindowClass(), &hint, &hint));
    // Measuring already takes in the text, as IsHTML is true before any activation. Only the size
    // of the result is used; the next call moves it to (150, 150).
    const TRect r = window->CalcHintRect(300, "<html><b>Sliding</b> at joint 3");
    EXPECT_TRUE(window->IsHTML());
    window->ActivateHint({150, 150, 150 + r.Width(), 150 + r.Height()}, "<html><b>Sliding</b> at joint 3");
    // The window is already showing, so this adds no second "show"; likewise the second
    // ReleaseHandle finds nothing to hide.
    window->ActivateHint({150, 150, 150 + r.Width(), 150 + r.Height()}, "<html><b>Sliding</b> at joint 3");
    window->ReleaseHandle();
    window->ReleaseHandle();
    EXPECT_EQ(log.Events, (std::vector<String>{"show", "hide"}));
    delete window;
}

// With a shape hint enabled, a control's tooltip shows as a balloon pointing at the mouse.
TEST_F(StyHint, AControlsTooltipShowsInTheEnabledComponentsWindow)
{
    auto* edit = new TEdit(Form);
    edit->SetBounds(20, 20, 120, 22);
    edit->SetHint("Crest level");
    edit->SetShowHint(true);
    edit->SetParent(Form);
    TStyCustomShapeHint balloons(Form);
    // The test clock lets the hint pause pass without real waiting.
    TTestClock clock;
    TestMouseMove(edit, 10, 10);
    clock.Advance(Application->HintPause());
    auto* w = dynamic_cast<TStyShapeHintWindow*>(Application->HintWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->HintControl(), &balloons);
    EXPECT_FALSE(w->IsCustom());
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Crest level");
    TRegion shape;
    // GetWindowRgn returns 0 when a window has no region, so any other result means that a shape
    // was set.
    EXPECT_NE(GetWindowRgn(w, &shape), 0) << "a shaped window";
    EXPECT_EQ(w->Origin(), Mouse->CursorPos());
    // The edit ends at (140, 42), so this point is off it, and the mouse has left before the local
    // component is destroyed.
    TestMouseMove(Form, 250, 120);
}

// A press on a link of a balloon's marked-up text tells the component which link it was.
TEST_F(StyHint, APressOnALinkTellsItsHref)
{
    struct TLog : TObject {
        std::vector<String> Links;
        TObject* Sender = nullptr;
        void Link(TObject* sender, const String& href)
        {
            Sender = sender;
            Links.push_back(href);
        }
    } log;
    TStyCustomShapeHint hint(Form);
    hint.SetEnabled(false);
    hint.OnLinkClick = TEvent<TObject*, const String&>(&log, &TLog::Link);
    auto* window = static_cast<TStyCustomHTMLHintWindow*>(
        TStyBaseHintWindow::CreateCustom(hint.GetHintWindowClass(), &hint, &hint));
    const String text = "<html><a href=\"joint3\">Joint 3</a> slides";
    const TRect r = window->CalcHintRect(300, text);
    window->ActivateHint({150, 150, 150 + r.Width(), 150 + r.Height()}, text);
    TestProcess();
    const TRect t = window->TextRect();
    // Plain text comes first: the log must still be empty here, so that the single entry below can
    // only come from the link.
    TestClick(window, t.Right - 2, t.Top + 3);   // on " slides"
    EXPECT_TRUE(log.Links.empty());
    TestClick(window, t.Left + 3, t.Top + 3);
    EXPECT_EQ(log.Links, std::vector<String>{"joint3"});
    // The event belongs to the component, yet its sender is the window that was pressed.
    EXPECT_EQ(log.Sender, window);
    delete window;
}

// The mouse over a link of a balloon shows the hand, elsewhere the cursor it found; the window
// answers every point as its client area, so that it gets the mouse.
TEST_F(StyHint, TheMouseOverALinkShowsTheHand)
{
    TStyCustomShapeHint hint(Form);
    hint.SetEnabled(false);
    auto* window = static_cast<TStyCustomHTMLHintWindow*>(
        TStyBaseHintWindow::CreateCustom(hint.GetHintWindowClass(), &hint, &hint));
    const String text = "<html><a href=\"joint3\">Joint 3</a> slides";
    const TRect r = window->CalcHintRect(300, text);
    // The window puts back the cursor it found, so a known one is set before the mouse enters.
    Screen->SetCursor(crDefault);
    window->ActivateHint({150, 150, 150 + r.Width(), 150 + r.Height()}, text);
    TestProcess();
    EXPECT_EQ(window->Perform(WM_NCHITTEST, 0, MakeLParam(155, 155)), HTCLIENT);
    const TRect t = window->TextRect();
    TestMouseMove(window, t.Left + 3, t.Top + 3);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    TestMouseMove(window, t.Right - 2, t.Top + 3);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    delete window;
}

// A new text, or another wrap, sizes the window to the text again.
TEST_F(StyHint, TheHTMLWindowFitsANewTextAndAnotherWrap)
{
    TStyCustomHTMLHint hint(Form);
    hint.SetEnabled(false);
    auto* window = static_cast<TStyCustomHTMLHintWindow*>(
        TStyBaseHintWindow::CreateCustom(hint.GetHintWindowClass(), &hint, &hint));
    const String text = "<html>Sliding at joint 3 under the flood load";
    const TRect wide = window->CalcHintRect(1000, text);
    // Measured last on purpose: the window remembers 80 as its width limit, and SetCaption below
    // wraps to it. Swapping the two measurements would break the size checks.
    const TRect narrow = window->CalcHintRect(80, text);
    ASSERT_GT(narrow.Height(), wide.Height());
    // A different text in between makes the next SetCaption a real change.
    window->SetCaption("x");
    window->SetCaption(text);   // measured within the last width asked for
    EXPECT_EQ(window->BoundsRect().Width(), narrow.Width());
    EXPECT_EQ(window->BoundsRect().Height(), narrow.Height());
    window->SetWordWrap(false);   // one line however narrow
    EXPECT_EQ(window->BoundsRect().Height(), wide.Height());
    EXPECT_EQ(window->BoundsRect().Width(), wide.Width());
    delete window;
}

// GetPropInfo returns null for a name that the class does not publish, so the lookups check both
// what is present and what must stay out of a base class.
TEST_F(StyHint, TheHintBasesPublishTheirLooksAndEvents)
{
    for (const char* name : {"MaxWidth", "Font", "UseScreenHintFont"})
        EXPECT_NE(GetPropInfo(TStyCustomHint::StaticClass(), name), nullptr) << name;
    for (const char* name : {"EnableHtml", "LinkColor", "LinkStyle", "OnShow", "OnHide", "OnImageNeeded",
                             "OnImageNeededEx", "OnVariableNeeded", "OnTagFound", "OnLinkClick"})
        EXPECT_NE(GetPropInfo(TStyCustomHTMLHint::StaticClass(), name), nullptr) << name;
    for (const char* name : {"About", "BorderColor", "Color", "Enabled", "OnCloseHintWindow", "TitleFont"})
        EXPECT_NE(GetPropInfo(TStyCustomShapeHint::StaticClass(), name), nullptr) << name;
    EXPECT_EQ(GetPropInfo(TStyCustomShapeHint::StaticClass(), "Color")->Default, clInfoBk);
    EXPECT_EQ(GetPropInfo(TStyCustomHint::StaticClass(), "EnableHtml"), nullptr);
    EXPECT_EQ(GetPropInfo(TStyCustomShapeHint::StaticClass(), "Style"), nullptr) << "the message hint's";
    TStyCustomHint hint(Form);
    hint.SetEnabled(false);
    const TPropInfo* font = GetPropInfo(TStyCustomHint::StaticClass(), "Font");
    // Whether the font is stored depends on the instance, not just the class: it is left out while
    // UseScreenHintFont is on, as it is from the start, and stored once that is turned off.
    EXPECT_FALSE(IsStoredProp(&hint, font)) << "the screen's hint font is not stored";
    hint.SetUseScreenHintFont(false);
    EXPECT_TRUE(IsStoredProp(&hint, font));
    EXPECT_EQ(GetPropInfo(TStyCustomHint::StaticClass(), "MaxWidth")->Default, -4);
}
