// Hints: before a control's hint shows, the control receives the hint's record (CM_HINTSHOW) and
// may change its text, colour, place and window class, or refuse it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/stdctrls/Buttons.h"
#include "platform/testing/Driver.h"

namespace {

// A panel that answers the hint message with Answer, after keeping the record it was offered.
class THintedPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::function<std::intptr_t(THintInfo&)> Answer;
    THintInfo Offered;

    void WndProc(TMessage& m) override
    {
        if (m.Msg == CM_HINTSHOW) {
            auto& info = *reinterpret_cast<THintInfo*>(m.LParam);
            Offered = info;
            m.Result = Answer ? Answer(info) : 0;
            return;
        }
        TCustomControl::WndProc(m);
    }
};

// A hint window of another class, as a control may ask for.
class TFramedHintWindow : public THintWindow {
    DECLARE_CLASS(TFramedHintWindow, THintWindow)
public:
    using THintWindow::THintWindow;
};
IMPLEMENT_CLASS(TFramedHintWindow, THintWindow, NewComponent<TFramedHintWindow>)

// A form with a 100 x 60 panel at (20, 20) carrying the hint "Joint 3|Third joint from the base".
struct HintForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Panel = new THintedPanel(Form.get());
        Panel->SetBounds(20, 20, 100, 60);
        Panel->SetParent(Form.get());
        Panel->SetHint("Joint 3|Third joint from the base");
        Panel->SetShowHint(true);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        TestMouseMove(Form.get(), 250, 150);   // off the panel: the hint is cancelled
        Form.reset();
        TestProcess();
    }
    // Rests the mouse on the panel until the hint is due; the hint window shown, or null.
    THintWindow* RestOnPanel()
    {
        TTestClock clock;
        TestMouseMove(Panel, 7, 9);
        clock.Advance(Application->HintPause());
        THintWindow* w = Application->HintWindow();
        return w && w->Visible() ? w : nullptr;
    }
    std::unique_ptr<TForm> Form;
    THintedPanel* Panel = nullptr;
};

TEST_F(HintForm, TheControlIsOfferedTheHintThatWouldShow)
{
    THintWindow* w = RestOnPanel();
    ASSERT_NE(w, nullptr);
    const THintInfo& o = Panel->Offered;
    EXPECT_EQ(o.HintControl, Panel);
    EXPECT_EQ(o.HintWindowClass, THintWindow::StaticClass());
    EXPECT_EQ(o.HintStr, "Joint 3");   // the short part
    EXPECT_EQ(o.HintColor, Application->HintColor());
    EXPECT_EQ(o.HintMaxWidth, 300);
    const TPoint mouse = Mouse->CursorPos();   // where the system has the pointer
    EXPECT_EQ(o.CursorPos, Panel->ScreenToClient(mouse));
    EXPECT_EQ(o.HintPos, (TPoint{mouse.X, mouse.Y + 20}));   // under the pointer
    EXPECT_EQ(w->Caption(), "Joint 3");
    EXPECT_EQ(w->BoundsRect().TopLeft(), o.HintPos);
}

TEST_F(HintForm, TheControlChangesTextColourPlaceAndWindowClass)
{
    Panel->Answer = [](THintInfo& info) {
        info.HintStr = "Joint 3: open";
        info.HintColor = clYellow;
        info.HintPos = TPoint{140, 90};
        info.HintWindowClass = TFramedHintWindow::StaticClass();
        return 0;
    };
    THintWindow* w = RestOnPanel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ClassType(), TFramedHintWindow::StaticClass());
    EXPECT_EQ(w->Caption(), "Joint 3: open");
    EXPECT_EQ(w->Color(), clYellow);
    EXPECT_EQ(w->BoundsRect().TopLeft(), (TPoint{140, 90}));
    EXPECT_EQ(TestPixel(w, w->Width() / 2, w->Height() - 2), clYellow);   // below the text

    // The next hint of a control that asks for nothing special comes in the plain window again.
    TestMouseMove(Form.get(), 250, 150);
    Panel->Answer = nullptr;
    w = RestOnPanel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ClassType(), THintWindow::StaticClass());
    EXPECT_EQ(w->Color(), Application->HintColor());
}

TEST_F(HintForm, TheApplicationsHintWindowClassIsWhatControlsAreOffered)
{
    HintWindowClass = TFramedHintWindow::StaticClass();
    THintWindow* w = RestOnPanel();
    HintWindowClass = THintWindow::StaticClass();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Panel->Offered.HintWindowClass, TFramedHintWindow::StaticClass());
    EXPECT_EQ(w->ClassType(), TFramedHintWindow::StaticClass());

    TestMouseMove(Form.get(), 250, 150);
    w = RestOnPanel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ClassType(), THintWindow::StaticClass()) << "the plain window once the class is put back";
}

TEST_F(HintForm, AControlFreedWhileItsHintIsDueShowsNoHintAndIsForgotten)
{
    TTestClock clock;
    TestMouseMove(Panel, 7, 9);
    delete Panel;
    clock.Advance(Application->HintPause());
    EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->Visible());

    // A new control in the freed one's memory is a new control: resting on it shows its hint.
    Panel = new THintedPanel(Form.get());
    Panel->SetBounds(20, 20, 100, 60);
    Panel->SetParent(Form.get());
    Panel->SetHint("Joint 4");
    Panel->SetShowHint(true);
    TestProcess();
    THintWindow* w = RestOnPanel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Joint 4");
}

TEST_F(HintForm, ANonZeroAnswerOrAnEmptyTextShowsNoHint)
{
    const std::function<std::intptr_t(THintInfo&)> answers[] = {
        [](THintInfo&) -> std::intptr_t { return 1; },
        [](THintInfo& info) -> std::intptr_t { info.HintStr = String(); return 0; },
    };
    for (const auto& answer : answers) {
        Panel->Answer = answer;
        EXPECT_EQ(RestOnPanel(), nullptr);
        TestMouseMove(Form.get(), 250, 150);
    }
}

// An edit that takes digits only, and says so of any other text pasted into it.
class TDigitsEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    bool TextAccepted(const String& text) override { return text.u16().find_first_not_of(u"0123456789") == std::u16string::npos; }
    String RefusalHint(const String& text) override
    {
        return TextAccepted(text) ? String() : "\u201C" + text + "\u201D holds more than digits.";
    }
};

// A text refused says why at once, under the field, without the mouse resting there; the hint goes
// by itself, or when the mouse goes to another control.
TEST_F(HintForm, ATextPutIntoAFieldThatRefusesItSaysWhyUnderTheField)
{
    auto* edit = new TDigitsEdit(Form.get());
    edit->SetBounds(20, 100, 100, 24);
    edit->SetParent(Form.get());
    TestProcess();
    TTestClock clock;
    EXPECT_TRUE(edit->PutText("12", 0, 0));
    EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->Visible());
    EXPECT_FALSE(edit->PutText("3x", 2, 2));
    EXPECT_EQ(edit->Text(), "12");
    THintWindow* w = Application->HintWindow();
    ASSERT_TRUE(w && w->Visible());
    EXPECT_EQ(w->Caption(), "\u201C123x\u201D holds more than digits.");
    EXPECT_EQ(w->BoundsRect().TopLeft(), edit->ClientToScreen(TPoint{0, 24}));
    TestMouseMove(edit, 5, 5);   // over the field it stays
    clock.Advance(TApplication::ControlHintPause - 1);
    EXPECT_TRUE(w->Visible());
    clock.Advance(1);
    EXPECT_FALSE(w->Visible());

    EXPECT_FALSE(edit->PutText("y", 0, 2));
    ASSERT_TRUE(Application->HintWindow()->Visible());
    TestMouseMove(Panel, 5, 5);
    EXPECT_FALSE(Application->HintWindow()->Visible());
}

// A hint at a field is the field's: it goes when the focus leaves the field (Tab, a click on
// another field), and Escape takes it away before it cancels the form, whose next Escape does.
TEST(Hints, AFieldsHintGoesWithTheFocusAndBeforeTheFormOnEscape)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TDigitsEdit* edits[2];
    for (int i = 0; i < 2; ++i) {
        edits[i] = new TDigitsEdit(&form);
        edits[i]->SetBounds(20, 20 + 30 * i, 100, 24);
        edits[i]->SetParent(&form);
    }
    auto* cancel = new TButton(&form);
    cancel->SetBounds(150, 20, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetParent(&form);
    auto shown = [] { return Application->HintWindow() && Application->HintWindow()->Visible(); };
    TModalResult afterFirstEscape = mrNone;
    TestAnswerNextModal([&](TCustomForm*) {
        edits[0]->SetFocus();
        TestProcess();
        EXPECT_FALSE(edits[0]->PutText("abc", 0, 0));
        EXPECT_TRUE(shown());
        TestPressKey(edits[0], VK_TAB);
        EXPECT_EQ(form.ActiveControl(), edits[1]);
        EXPECT_FALSE(shown()) << "Tab";
        EXPECT_FALSE(edits[1]->PutText("abc", 0, 0));
        EXPECT_TRUE(shown());
        TestClick(edits[0], 5, 5);
        EXPECT_EQ(form.ActiveControl(), edits[0]);
        EXPECT_FALSE(shown()) << "a click on another field";
        EXPECT_FALSE(edits[0]->PutText("abc", 0, 0));
        EXPECT_TRUE(shown());
        TestPressKey(edits[0], VK_ESCAPE);
        EXPECT_FALSE(shown()) << "Escape";
        afterFirstEscape = form.ModalResult();
        TestPressKey(edits[0], VK_ESCAPE);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(afterFirstEscape, mrNone);
}

}  // namespace

// A shown hint window takes the mouse, moves included, as the windows of styled hints with links
// need.
TEST_F(HintForm, AShownHintWindowTakesTheMouseMoves)
{
    struct TMovesHint : THintWindow {
        using THintWindow::THintWindow;
        std::vector<TPoint> Moves;
        void WndProc(TMessage& m) override
        {
            if (m.Msg == WM_MOUSEMOVE) Moves.push_back({LoSmall(m.LParam), HiSmall(m.LParam)});
            THintWindow::WndProc(m);
        }
    };
    TMovesHint hint(nullptr);
    hint.ActivateHint({200, 200, 260, 220}, "Crest");
    TestProcess();
    TestMouseMove(&hint, 5, 5);
    TestMouseMove(&hint, 8, 6);
    EXPECT_EQ(hint.Moves, (std::vector<TPoint>{{5, 5}, {8, 6}}));
    hint.ReleaseHandle();
}
