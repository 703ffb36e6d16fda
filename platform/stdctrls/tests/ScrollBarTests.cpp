#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/CanvasHook.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/stdctrls/tests/FakeWindowSystem.h"

namespace {

struct ScrollEvents : TObject {
    std::vector<String> Log;
    TScrollBar* Bar = nullptr;
    bool Hold = false;
    void Scroll(TObject*, TScrollCode code, Integer& pos)
    {
        Log.push_back("scroll " + IntToStr(code) + " to " + IntToStr(pos));
        if (Hold) pos = Bar->Position();
    }
    void Change(TObject*) { Log.push_back("change " + IntToStr(Bar->Position())); }
};

}  // namespace

TEST(ScrollBar, ArrowsAndTrackStepThePosition)
{
    InitQtGraphics();
    FakeWindows windows;
    TCustomControl host(nullptr);
    host.SetBounds(0, 0, 200, 50);
    auto* bar = new TScrollBar(&host);
    bar->SetParent(&host);
    bar->SetBounds(0, 0, 121, 17);
    bar->SetLargeChange(10);
    ScrollEvents events;
    events.Bar = bar;
    bar->OnScroll = TScrollEvent(&events, &ScrollEvents::Scroll);
    bar->OnChange = TNotifyEvent(&events, &ScrollEvents::Change);
    host.HandleNeeded();
    auto press = [&](Integer x) {
        bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, 8));
        bar->Perform(WM_LBUTTONUP, 0, MakeLParam(x, 8));
    };
    press(115);   // right arrow
    press(100);   // track right of the thumb
    EXPECT_EQ(bar->Position(), 11);
    EXPECT_EQ(events.Log, (std::vector<String>{"scroll 1 to 1", "change 1", "scroll 3 to 11", "change 11"}));
    events.Log.clear();
    press(3);     // left arrow, held by OnScroll
    events.Hold = true;
    press(3);
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(events.Log, (std::vector<String>{"scroll 0 to 10", "change 10", "scroll 0 to 9"}));
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

// A scroll bar over more positions than the integers hold, as a damaged form description gives
// one.  200 pixels wide, its track is 166 pixels between the 17-pixel arrows and its thumb the
// shortest, 8 pixels: at position 0, the middle of the range, it starts 17 + 158 / 2 = 96.  A
// click beside the thumb moves a page of 2^31 - 1 either way; at either end a step further keeps
// the position there.
TEST(ScrollBar, AScrollBarOverTheWholeIntegerRangeStepsWithinIt)
{
    InitQtGraphics();
    RegisterStdControlClasses();
    FakeWindows windows;
    TCustomControl host(nullptr);
    host.SetBounds(0, 0, 240, 50);
    std::unique_ptr<TComponent> read(ReadComponentText("object Bar: TScrollBar\n  Width = 200\n"
                                                       "  Max = 2147483647\n  Min = -2147483648\n"
                                                       "  LargeChange = 2147483647\n  SmallChange = 2147483647\nend\n"));
    auto* bar = static_cast<TScrollBar*>(read.get());
    bar->SetParent(&host);
    host.HandleNeeded();
    auto press = [&](Integer x) {
        bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, 8));
        bar->Perform(WM_LBUTTONUP, 0, MakeLParam(x, 8));
    };
    auto key = [&](Word vk) { bar->Perform(WM_KEYDOWN, vk); };
    press(100);   // the thumb
    EXPECT_EQ(bar->Position(), 0);
    press(95);
    EXPECT_EQ(bar->Position(), -2147483647);
    press(104);   // the thumb is at the start: a page on
    EXPECT_EQ(bar->Position(), 0);
    struct Case {
        Word Key;
        Integer Position;
    } steps[] = {{VK_END, 2147483647}, {VK_RIGHT, 2147483647}, {VK_NEXT, 2147483647},
                 {VK_HOME, -2147483647 - 1}, {VK_LEFT, -2147483647 - 1}, {VK_PRIOR, -2147483647 - 1}};
    for (const Case& c : steps) {
        key(c.Key);
        EXPECT_EQ(bar->Position(), c.Position) << c.Key;
    }
    press(15);   // the left arrow at the start
    EXPECT_EQ(bar->Position(), -2147483647 - 1);

    // a page longer than the range keeps the position at the start
    std::unique_ptr<TComponent> paged(ReadComponentText("object Bar: TScrollBar\n  Min = -2147483648\n  Max = -2147483000\n"
                                                        "  PageSize = 2147483647\n  Position = 5\nend\n"));
    EXPECT_EQ(static_cast<TScrollBar*>(paged.get())->Position(), -2147483647 - 1);
}

// A scroll bar of a damaged form description far taller than a surface may be, in a window as
// tall (its surface 32768 pixels tall): its track's checker is set on the surface's pixels only,
// one pixel operation each, the highlight where x + y is odd.  Its thumb, of a millionth of the
// range, is at the top.
TEST(ScrollBar, ATrackTallerThanItsSurfaceIsCheckeredOnTheSurfaceOnly)
{
    InitQtGraphics();
    RegisterStdControlClasses();
    FakeWindows windows;
    TCustomControl host(nullptr);
    host.SetBounds(0, 0, 240, 40000);
    for (const char* height : {"40000", "999999240"}) {
        std::unique_ptr<TComponent> read(ReadComponentText(String("object Bar: TScrollBar\n  Kind = sbVertical\n"
                                                                  "  Max = 1000000\n  Width = 2\n  Height = ") +
                                                           height + "\nend\n"));
        auto* bar = static_cast<TScrollBar*>(read.get());
        bar->SetParent(&host);
        host.HandleNeeded();
        Int64 pixels = 0;
        const auto hook = CanvasOperationHook;
        CanvasOperationHook = [&](TCanvas&, const TCanvasOp& op) { pixels += op.Kind == TCanvasOp::opPixel; };
        bar->Repaint();
        CanvasOperationHook = hook;
        ASSERT_LE(pixels, 32768) << height;
        TCanvas surface(bar->Surface());
        for (Integer y : {100, 101, 30001})
            for (Integer x : {0, 1})
                EXPECT_EQ(ColorToRGB(surface.Pixel(x, y)), ColorToRGB((x + y) % 2 ? clBtnHighlight : clBtnFace))
                    << height << ": " << x << "," << y;
    }
}
