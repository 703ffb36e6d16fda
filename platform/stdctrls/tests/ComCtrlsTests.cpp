#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/classes/FormReader.h"
#include "platform/graphics/CanvasHook.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/stdctrls/ToolBar.h"
#include "platform/stdctrls/UpDown.h"
#include "platform/testing/Driver.h"

namespace {

struct PageEvents : TObject {
    std::vector<String> Log;
    bool Allow = true;
    TPageControl* Pages = nullptr;
    void Changing(TObject*, bool& allow)
    {
        Log.push_back("changing from " + Pages->ActivePage()->Caption());
        allow = Allow;
    }
    void Changed(TObject*) { Log.push_back("changed to " + Pages->ActivePage()->Caption()); }
};

struct ComCtrlsTest : ::testing::Test {
    ComCtrlsTest()
    {
        TestInitialize();
        Host.SetBounds(0, 0, 400, 300);
        Host.Show();
        TestProcess();
    }
    // Pixels the control shows inside its client rectangle r that are not `background`.
    static Integer Inked(TWinControl* c, const TRect& r, TColor background)
    {
        TBitmap shot;
        TestGrab(c, shot);
        Integer b = c->BorderWidthNC(), n = 0;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x) n += ColorToRGB(shot.Canvas().Pixel(x + b, y + b)) != ColorToRGB(background);
        return n;
    }
    TForm Host{nullptr};
};

}  // namespace

TEST_F(ComCtrlsTest, StatusBarPanelsShowTheirTexts)
{
    auto* bar = new TStatusBar(&Host);
    bar->SetParent(&Host);
    EXPECT_EQ(bar->Align(), alBottom);
    bar->SetSizeGrip(false);
    bar->Panels().Add()->SetWidth(100);
    bar->Panels().Add()->SetWidth(100);
    Host.HandleNeeded();
    EXPECT_EQ(bar->PanelRect(0), (TRect{0, 2, 100, 19}));
    EXPECT_EQ(bar->PanelRect(1), (TRect{102, 2, 400, 19}));   // the last panel takes the rest

    bar->Repaint();
    TRect inside0{4, 4, 96, 17}, inside1{106, 4, 198, 17};
    EXPECT_EQ(Inked(bar, inside0, clBtnFace), 0);
    bar->Panels()[0]->SetText("x = 12.50 m");
    EXPECT_EQ(bar->Panels()[0]->Text(), String("x = 12.50 m"));
    bar->Update();   // the change invalidated the bar
    EXPECT_GT(Inked(bar, inside0, clBtnFace), 10);
    EXPECT_EQ(Inked(bar, inside1, clBtnFace), 0);

    bar->SetSimpleText("Ready");
    bar->SetSimplePanel(true);
    bar->Update();
    EXPECT_GT(Inked(bar, inside0, clBtnFace), 5);
    EXPECT_EQ(bar->PanelRect(0), (TRect{0, 2, 400, 19}));
}

TEST_F(ComCtrlsTest, PageControlSwitchesTabs)
{
    auto* pages = new TPageControl(&Host);
    pages->SetParent(&Host);
    pages->SetBounds(0, 0, 300, 200);
    TTabSheet* sheet[3];
    for (Integer i = 0; i < 3; ++i) {
        sheet[i] = new TTabSheet(&Host);
        sheet[i]->SetCaption(i == 0 ? "General" : i == 1 ? "Loads" : "Results");
        sheet[i]->SetPageControl(pages);
    }
    PageEvents events;
    events.Pages = pages;
    pages->OnChanging = TTabChangingEvent(&events, &PageEvents::Changing);
    pages->OnChange = TNotifyEvent(&events, &PageEvents::Changed);
    Host.HandleNeeded();

    ASSERT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePage(), sheet[0]);
    EXPECT_TRUE(sheet[0]->Visible());
    EXPECT_FALSE(sheet[1]->Visible());
    EXPECT_EQ(sheet[0]->BoundsRect(), pages->DisplayRect());

    auto click = [&](Integer tab) {
        TRect r = pages->TabRect(tab);
        pages->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 4, r.Top + 4));
        pages->Perform(WM_LBUTTONUP, 0, MakeLParam(r.Left + 4, r.Top + 4));
    };
    click(2);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_TRUE(sheet[2]->Visible());
    EXPECT_FALSE(sheet[0]->Visible());
    EXPECT_EQ(events.Log, (std::vector<String>{"changing from General", "changed to Results"}));

    events.Log.clear();
    events.Allow = false;
    click(1);
    EXPECT_EQ(pages->ActivePage(), sheet[2]);
    EXPECT_EQ(events.Log, (std::vector<String>{"changing from Results"}));

    events.Log.clear();
    events.Allow = true;
    pages->SetActivePageIndex(0);   // by program: no events
    EXPECT_TRUE(events.Log.empty());
    Word key = VK_TAB;
    pages->Perform(WM_KEYDOWN, key, ShiftStateToKeyData(TShiftState{ssCtrl}));
    EXPECT_EQ(pages->ActivePage(), sheet[1]);

    sheet[1]->SetTabVisible(false);
    EXPECT_EQ(pages->ActivePage(), sheet[2]);
    EXPECT_EQ(pages->TabRect(1), TRect{});
    delete sheet[2];
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sheet[0]);
}

TEST_F(ComCtrlsTest, ProgressBarKeepsItsPositionInRange)
{
    auto* bar = new TProgressBar(&Host);
    bar->SetParent(&Host);
    bar->SetBounds(0, 0, 104, 20);
    Host.HandleNeeded();
    bar->SetStep(30);
    bar->StepIt();
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 60);
    bar->StepBy(100);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->Position(), 0);
    // One rule, whichever end moves: between Min and Max, at Min while Max is below it.
    bar->SetPosition(80);
    bar->SetMax(-10);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetPosition(-10);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetMin(-20);
    EXPECT_EQ(bar->Position(), -10);
    bar->SetMax(100);
    bar->SetPosition(70);
    bar->SetMin(90);
    EXPECT_EQ(bar->Position(), 90);
    bar->SetMin(0);
    bar->SetSmooth(true);
    bar->SetPosition(50);
    bar->Repaint();
    // Half of the 100 pixels inside the 1-pixel edge and 1-pixel margin is filled.
    EXPECT_EQ(Inked(bar, TRect{1, 1, 99, 17}, clBtnFace), 50 * 16);
}

TEST_F(ComCtrlsTest, UpDownStepsItsPositionIntoItsAssociate)
{
    auto* shown = new TCustomGroupBox(&Host);
    shown->SetParent(&Host);
    auto* updown = new TCustomUpDown(&Host);
    updown->SetParent(&Host);
    updown->SetBounds(100, 0, 17, 24);
    updown->SetMin(0);
    updown->SetMax(3);
    updown->SetAssociate(shown);
    EXPECT_EQ(shown->Caption(), String("0"));
    Host.HandleNeeded();
    auto press = [&](Integer y) {
        updown->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, y));
        updown->Perform(WM_LBUTTONUP, 0, MakeLParam(5, y));
    };
    press(3);
    press(3);
    EXPECT_EQ(updown->Position(), 2);
    EXPECT_EQ(shown->Caption(), String("2"));
    press(3);
    press(3);   // stops at Max
    EXPECT_EQ(updown->Position(), 3);
    updown->SetWrap(true);
    press(3);   // wraps to Min
    EXPECT_EQ(updown->Position(), 0);
    press(20);  // the lower button steps down and wraps to Max
    EXPECT_EQ(updown->Position(), 3);
}

TEST_F(ComCtrlsTest, UpDownHeldRepeatsOnTheTestClockUntilReleased)
{
    TTestClock clock;
    auto* updown = new TCustomUpDown(&Host);
    updown->SetParent(&Host);
    updown->SetBounds(100, 0, 17, 24);
    updown->SetMax(50);
    Host.HandleNeeded();
    updown->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 3));
    EXPECT_EQ(updown->Position(), 1);
    clock.Advance(399);
    EXPECT_EQ(updown->Position(), 1);
    clock.Advance(201);   // the first repeat at 400 ms, the next at 500 and 600
    EXPECT_EQ(updown->Position(), 4);
    updown->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 3));
    clock.Advance(1000);
    EXPECT_EQ(updown->Position(), 4);
}

TEST_F(ComCtrlsTest, ScrollBoxMovesItsChildrenWithItsBars)
{
    auto* box = new TScrollBox(&Host);
    box->SetParent(&Host);
    box->SetBounds(0, 0, 104, 104);
    auto* inner = new TPanel(&Host);
    inner->SetParent(box);
    inner->SetBounds(0, 0, 300, 400);
    Host.HandleNeeded();
    box->UpdateScrollBars();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(box, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 399);
    Integer page = static_cast<Integer>(info.nPage);
    box->Perform(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(box->VertPosition(), page);
    EXPECT_EQ(inner->Top(), -page);
    box->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(box->VertPosition(), 400 - page);
    box->Perform(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(inner->Left(), -8);
    box->ScrollTo(0, 0);
    EXPECT_EQ(inner->BoundsRect(), (TRect{0, 0, 300, 400}));
}

// A box of 200 x 150 (a client area of 196 x 146 inside its edge) holding a panel the program
// places: the box shows the bars the panel reaches past, the client area without bars or beside
// the other bar (179 wide, 129 high), and hides them as the panel shrinks, also where two bars
// would each leave the other too little room (190 x 140 fits without bars, not beside both).
TEST_F(ComCtrlsTest, ScrollBoxShowsTheBarsItsChildrenReachPast)
{
    auto* box = new TScrollBox(&Host);
    box->SetParent(&Host);
    box->SetBounds(0, 0, 200, 150);
    auto* panel = new TPanel(&Host);
    panel->SetParent(box);
    const struct {
        Integer Width, Height;
        bool Horizontal, Vertical;   // the bars shown
    } cases[] = {
        {100, 100, false, false}, {300, 100, true, false}, {100, 300, false, true}, {190, 140, false, false},
        {300, 300, true, true},   {190, 140, false, false}, {190, 300, true, true}, {300, 140, true, true},
        {300, 120, true, false},  {180, 140, false, false},
    };
    for (const auto& c : cases) {
        panel->SetBounds(0, 0, c.Width, c.Height);
        TestProcess();
        EXPECT_EQ(box->HasScrollBar(SB_HORZ), c.Horizontal) << c.Width << " x " << c.Height;
        EXPECT_EQ(box->HasScrollBar(SB_VERT), c.Vertical) << c.Width << " x " << c.Height;
        EXPECT_EQ(box->ClientWidth(), c.Vertical ? 179 : 196) << c.Width << " x " << c.Height;
        EXPECT_EQ(box->ClientHeight(), c.Horizontal ? 129 : 146) << c.Width << " x " << c.Height;
    }
}

// Controls aligned in a scroll box that fills its form fill the box's client area again after
// the form is made too small for them (the box's bars show) and large again (they hide): a tool
// bar across the top is as wide as the client area, a panel and a splitter down the left side
// reach from the bar to its bottom.
TEST_F(ComCtrlsTest, ControlsAlignedInAnAlignedScrollBoxFillItAgainAfterTheFormIsResized)
{
    auto* box = new TScrollBox(&Host);
    box->SetParent(&Host);
    box->SetAlign(alClient);
    auto* panel = new TPanel(&Host);
    panel->SetParent(box);
    panel->SetBounds(0, 0, 185, 41);
    panel->SetAlign(alLeft);
    auto* splitter = new TSplitter(&Host);
    splitter->SetParent(box);
    splitter->SetBounds(185, 0, 3, 41);
    splitter->SetAlign(alLeft);
    auto* bar = new TToolBar(&Host);
    bar->SetParent(box);
    bar->SetBounds(188, 0, 150, 29);
    bar->SetAlign(alTop);
    Host.SetBounds(0, 0, 480, 360);
    TestProcess();
    for (const TSize size : {TSize{120, 90}, TSize{480, 360}, TSize{120, 360}, TSize{480, 90}, TSize{480, 360}}) {
        Host.SetBounds(0, 0, size.cx, size.cy);
        TestProcess();
        EXPECT_EQ(box->BoundsRect(), Host.ClientRect()) << size.cx << " x " << size.cy;
        EXPECT_EQ(bar->Width(), box->ClientWidth()) << size.cx << " x " << size.cy;
        EXPECT_EQ(panel->BoundsRect(), Rect(0, bar->Height(), 185, box->ClientHeight())) << size.cx << " x " << size.cy;
        EXPECT_EQ(splitter->BoundsRect(), Rect(185, bar->Height(), 188, box->ClientHeight())) << size.cx << " x " << size.cy;
    }
}

TEST_F(ComCtrlsTest, TrackBarFollowsKeysClicksAndTheDraggedThumb)
{
    auto* track = new TTrackBar(&Host);
    track->SetParent(&Host);
    track->SetBounds(0, 0, 127, 45);   // channel of 100 pixels: one position per 10 pixels
    Integer changes = 0;
    struct Counter : TObject {
        Integer* N;
        void Changed(TObject*) { ++*N; }
    } counter;
    counter.N = &changes;
    track->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    Host.HandleNeeded();
    Word key = VK_RIGHT;
    track->Perform(WM_KEYDOWN, key);
    EXPECT_EQ(track->Position(), 1);
    track->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(100, 14));   // right of the thumb: a page
    track->Perform(WM_LBUTTONUP, 0, MakeLParam(100, 14));
    EXPECT_EQ(track->Position(), 3);
    TRect thumb = track->ThumbRect();
    EXPECT_EQ(thumb.Left, 8 + 30);
    track->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(thumb.Left + 5, 14));
    track->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(8 + 5 + 70, 14));
    track->Perform(WM_LBUTTONUP, 0, MakeLParam(8 + 5 + 70, 14));
    EXPECT_EQ(track->Position(), 7);
    key = VK_END;
    track->Perform(WM_KEYDOWN, key);
    EXPECT_EQ(track->Position(), 10);
    EXPECT_EQ(changes, 4);
}

namespace {

// A form of a damaged form description holding one control, read and shown as a window made of
// it is; the control is named Control.
struct ShownDescription {
    explicit ShownDescription(const String& control)
    {
        TestInitialize();
        RegisterStdControlClasses();
        Form.reset(ReadComponentText("object Form: TForm\n  Width = 320\n  Height = 240\n" + control + "end\n"));
        static_cast<TForm*>(Form.get())->Show();
        TestProcess();
    }
    template <class T>
    T* Control() const
    {
        return static_cast<T*>(Form->FindComponent("Control"));
    }
    std::unique_ptr<TComponent> Form;
};

}  // namespace

// A 200-pixel track bar over more positions than the integers hold: its channel is 173 pixels
// from x = 8, the first tick at x = 13.  Ticks every 2^30 - 1 positions from -2^31 up to 2^30
// lie at 0, 1/3, 2/3 and 1 - 2^-30 of the channel (pixels 0, 57, 115, 172); ticks every
// position over the whole range, one on each of its 174 pixels; the thumb at 0 is 2/3 or 1/2
// along.
TEST(ComCtrlsDescription, ATrackBarOverTheWholeIntegerRangeTicksAtMostOncePerPixel)
{
    struct Case {
        const char* Range;
        std::set<Integer> Ticks;
        Integer Thumb;
    } cases[] = {
        {"    Min = -2147483648\n    Max = 1073741824\n    Frequency = 1073741823\n", {13, 70, 128, 185}, 8 + 115},
        {"    Min = -2147483648\n    Max = 2147483647\n", {}, 8 + 86},
    };
    for (Integer x = 13; x <= 13 + 173; ++x) cases[1].Ticks.insert(x);
    for (const Case& c : cases) {
        const ShownDescription shown("  object Control: TTrackBar\n    Width = 200\n    Height = 45\n" + String(c.Range) +
                                     "  end\n");
        auto* track = shown.Control<TTrackBar>();
        EXPECT_EQ(track->ThumbRect().Left, c.Thumb) << c.Range;
        TBitmap shot;
        TestGrab(track, shot);
        const Integer b = track->BorderWidthNC();
        std::set<Integer> ticks;
        for (Integer x = 0; x < track->ClientWidth(); ++x)
            if (ColorToRGB(shot.Canvas().Pixel(x + b, 28 + b)) == ColorToRGB(clWindowText)) ticks.insert(x);
        EXPECT_EQ(ticks, c.Ticks) << c.Range;
    }
}

// A track bar of a tick on each of its 99 973 channel pixels, in a form of 320 pixels: a paint
// draws the ticks of the painted area only, one line each, the same ticks as everywhere (one on
// each pixel from x = 13), and a paint of a part of it only the ticks of that part.  The form's
// picture is in build/screenshots.
TEST(ComCtrlsDescription, ATrackBarDrawsTheTicksOfThePaintedAreaOnly)
{
    const ShownDescription shown("  object Control: TTrackBar\n    Width = 100000\n    Height = 45\n"
                                 "    Max = 1000000\n    Frequency = 1\n  end\n");
    auto* track = shown.Control<TTrackBar>();
    const auto ticksDrawn = [&](const TRect& area) {
        Integer lines = 0;
        const auto hook = CanvasOperationHook;
        CanvasOperationHook = [&](TCanvas&, const TCanvasOp& op) { lines += op.Kind == TCanvasOp::opLine; };
        track->InvalidateRect(area, true);
        track->Update();
        CanvasOperationHook = hook;
        return lines;
    };
    EXPECT_LE(ticksDrawn(track->ClientRect()), 320);
    EXPECT_EQ(ticksDrawn(Rect(100, 0, 110, 45)), 10);
    TBitmap form;
    TestScreenshot(static_cast<TForm*>(shown.Form.get()), "platform-track-bar-of-a-tick-a-pixel", form);
    TBitmap shot;
    TestGrab(track, shot);
    const Integer b = track->BorderWidthNC();
    for (Integer x = 0; x < 300; ++x)
        EXPECT_EQ(ColorToRGB(shot.Canvas().Pixel(x + b, 28 + b)) == ColorToRGB(clWindowText), x >= 13) << x;
}

// Keys and clicks step a track bar over the whole integer range by lines and pages of 2^31 - 1
// positions: from either end, a step further keeps it there.
TEST(ComCtrlsDescription, ATrackBarOverTheWholeIntegerRangeStepsWithinIt)
{
    const ShownDescription shown("  object Control: TTrackBar\n    Width = 200\n    Height = 45\n"
                                 "    Min = -2147483648\n    Max = 2147483647\n"
                                 "    LineSize = 2147483647\n    PageSize = 2147483647\n  end\n");
    auto* track = shown.Control<TTrackBar>();
    struct Case {
        Word Key;
        Integer Position;
    } steps[] = {{VK_END, 2147483647}, {VK_RIGHT, 2147483647}, {VK_NEXT, 2147483647}, {VK_LEFT, 0},
                 {VK_HOME, -2147483647 - 1}, {VK_UP, -2147483647 - 1}, {VK_PRIOR, -2147483647 - 1}};
    for (const Case& c : steps) {
        Word key = c.Key;
        track->Perform(WM_KEYDOWN, key);
        EXPECT_EQ(track->Position(), c.Position) << c.Key;
    }
    TestClick(track, 190, 14);   // right of the thumb at the start: a page on
    EXPECT_EQ(track->Position(), -1);
    TestClick(track, 2, 14);     // left of the thumb in the middle: a page back
    EXPECT_EQ(track->Position(), -2147483647 - 1);
}

// A progress bar over the whole integer range: the 100 pixels inside its edge and margin are
// filled as far as the position goes, none at -2^31, half at 0, all at 2^31 - 1.
TEST(ComCtrlsDescription, AProgressBarOverTheWholeIntegerRangeFillsAsFarAsItsPosition)
{
    struct Case {
        const char* Position;
        Integer Filled;
    } cases[] = {{"-2147483648", 0}, {"0", 50}, {"2147483647", 100}};
    for (const Case& c : cases) {
        const ShownDescription shown("  object Control: TProgressBar\n    Width = 104\n    Height = 20\n"
                                     "    Min = -2147483648\n    Max = 2147483647\n    Position = " +
                                     String(c.Position) + "\n    Smooth = True\n  end\n");
        auto* bar = shown.Control<TProgressBar>();
        TBitmap shot;
        TestGrab(bar, shot);
        const Integer b = bar->BorderWidthNC();
        Integer filled = 0;
        for (Integer x = 1; x < 101; ++x) filled += ColorToRGB(shot.Canvas().Pixel(x + b, 8 + b)) == ColorToRGB(clHighlight);
        EXPECT_EQ(filled, c.Filled) << c.Position;
    }
}

// Status panels wider than any screen: the first is cut to the longest a control may be (2^24
// pixels) and fills the bar; the others lie beyond it.
TEST(ComCtrlsDescription, StatusPanelsWiderThanAnyScreenLieBeyondTheBar)
{
    const ShownDescription shown("  object Control: TStatusBar\n    Panels = <\n"
                                 "      item\n        Width = 2147483647\n      end\n"
                                 "      item\n        Width = 2147483647\n      end\n"
                                 "      item\n        Width = 50\n      end>\n  end\n");
    auto* bar = shown.Control<TStatusBar>();
    EXPECT_EQ(bar->Panels()[0]->Width(), 1 << 24);
    EXPECT_EQ(bar->PanelRect(0), (TRect{0, 2, 1 << 24, bar->ClientHeight()}));
    for (Integer i : {1, 2}) EXPECT_GE(bar->PanelRect(i).Left, bar->ClientWidth()) << i;
    bar->Repaint();
}
