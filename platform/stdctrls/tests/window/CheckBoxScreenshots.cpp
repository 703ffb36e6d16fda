// Check boxes and radio buttons, normal and focused: the focus reached by Tab shows at once as a
// dotted rectangle round the caption, or round the box of a check box without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/testing/Driver.h"

namespace {

// The pixels where two pictures of one size differ, and their box.
struct TChanged {
    std::vector<TPoint> Pixels;
    TRect Box;
};

TChanged Changed(TBitmap& a, TBitmap& b)
{
    TChanged c;
    for (Integer y = 0; y < a.Height(); ++y)
        for (Integer x = 0; x < a.Width(); ++x)
            if (a.Canvas().Pixel(x, y) != b.Canvas().Pixel(x, y)) {
                c.Pixels.push_back({x, y});
                c.Box = c.Pixels.size() == 1 ? Rect(x, y, x + 1, y + 1) : Rect(std::min(c.Box.Left, x), std::min(c.Box.Top, y),
                                                                               std::max(c.Box.Right, x + 1), std::max(c.Box.Bottom, y + 1));
            }
    return c;
}

bool OnOutline(TPoint p, const TRect& r)
{
    return p.X == r.Left || p.X == r.Right - 1 || p.Y == r.Top || p.Y == r.Bottom - 1;
}

}  // namespace

// An edit, then a check box "Flood" (97 x 17), a check box without caption (17 x 17: its box from
// (0, 2) to (13, 15)) and a radio button "Usual", one under the other in tab order.  Each reached
// by Tab changes only the pixels of a dotted outline: round its caption, right of the 13-pixel box,
// or round the box, a pixel off it but on the left, where the control ends.
TEST(CheckBoxScreenshots, AControlReachedByTabShowsItHasTheFocus)
{
    TestInitialize();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 200, 150);
    form->Font().SetName("Tahoma");
    form->Font().SetHeight(-11);
    auto* edit = new TEdit(form.get());
    edit->SetBounds(8, 8, 100, 21);
    edit->SetParent(form.get());
    auto* flood = new TCheckBox(form.get());
    flood->SetBounds(8, 40, 97, 17);
    flood->SetCaption("Flood");
    flood->SetParent(form.get());
    auto* bare = new TCheckBox(form.get());
    bare->SetBounds(8, 64, 17, 17);
    bare->SetChecked(true);
    bare->SetParent(form.get());
    auto* usual = new TRadioButton(form.get());
    usual->SetBounds(8, 88, 97, 17);
    usual->SetCaption("Usual");
    usual->SetParent(form.get());
    form->Show();
    edit->SetFocus();
    TestProcess();

    struct Case {
        TButtonControl* control;
        const char* picture;
        bool caption;
    };
    const Case cases[] = {{flood, "platform-check-box-focused", true},
                          {bare, "platform-check-box-without-caption-focused", false},
                          {usual, "platform-radio-button-focused", true}};
    TWinControl* focused = edit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TBitmap normal, shown, whole;
        TestGrab(c.control, normal);
        TestPressKey(focused, VK_TAB);
        ASSERT_TRUE(c.control->Focused());
        TestGrab(c.control, shown);
        TestScreenshot(form.get(), c.picture, whole);
        const TChanged changed = Changed(normal, shown);
        ASSERT_FALSE(changed.Pixels.empty()) << "no focus shown";
        for (TPoint p : changed.Pixels) EXPECT_TRUE(OnOutline(p, changed.Box)) << p.X << "," << p.Y;
        if (c.caption) EXPECT_GE(changed.Box.Left, 13);
        else EXPECT_EQ(changed.Box, Rect(0, 0, 15, 17));
        focused = c.control;
    }
}
