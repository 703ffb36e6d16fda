// The panel's frame on the real back end: bevels and borders of any width.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/CanvasRecording.h"
#include "platform/testing/Driver.h"

namespace {

// The frame as the platform draws it, each of its rings in turn: navy above and left, maroon
// below and right.
void DrawRingByRing(TCanvas& c, const TRect& r, Integer width)
{
    for (Integer i = 0; i < width; ++i) {
        const Integer left = r.Left + i, top = r.Top + i, right = r.Right - 1 - i, bottom = r.Bottom - 1 - i;
        c.Pen().SetColor(clNavy);
        c.Polyline({{left, bottom}, {left, top}, {right, top}});
        c.Pen().SetColor(clMaroon);
        c.Polyline({{right, top}, {right, bottom}, {left - 1, bottom}});
    }
}

void ExpectSamePixels(TBitmap& a, TBitmap& b)
{
    for (Integer y = 0; y < a.Height(); ++y)
        for (Integer x = 0; x < a.Width(); ++x) EXPECT_EQ(a.Canvas().Pixel(x, y), b.Canvas().Pixel(x, y)) << x << "," << y;
}

// A frame far wider than its rectangle: its rings beyond the rectangle's size cross it and leave
// it, as the platform draws them one by one.  The frame of 300 rings on a 60 x 30 bitmap is
// the one the rings drawn each in turn give; the rectangle shrinks by all of them.
TEST(Frame3D, AFrameWiderThanItsRectangleDrawsWhatItsRingsDraw)
{
    TestInitialize();
    TBitmap framed(60, 30), ringByRing(60, 30);
    for (TBitmap* b : {&framed, &ringByRing}) b->Canvas().FillRectColor(Rect(0, 0, 60, 30), clWhite);
    TRect rect = Rect(0, 0, 60, 30);
    Frame3D(framed.Canvas(), rect, clNavy, clMaroon, 300);
    EXPECT_EQ(rect, (TRect{300, 300, -240, -270}));
    DrawRingByRing(ringByRing.Canvas(), Rect(0, 0, 60, 30), 300);
    ExpectSamePixels(framed, ringByRing);
}

// A frame round a rectangle far larger than the bitmap it is drawn on, which its rings cross only
// some 5000 rings in: the pixels are those of every ring drawn in turn, and no more rings are
// drawn than cross the bitmap.
TEST(Frame3D, OnlyTheRingsThatCrossThePaintedAreaAreDrawn)
{
    TestInitialize();
    TBitmap framed(60, 30), ringByRing(60, 30);
    for (TBitmap* b : {&framed, &ringByRing}) b->Canvas().FillRectColor(Rect(0, 0, 60, 30), clWhite);
    TRect rect = Rect(-5000, -5000, 5060, 5030);
    size_t lines = 0;
    {
        TCanvasRecording recording;
        Frame3D(framed.Canvas(), rect, clNavy, clMaroon, 6000);
        lines = recording.Drawings().size();
    }
    EXPECT_EQ(rect, (TRect{1000, 1000, -940, -970}));
    EXPECT_LE(lines, 2u * (60 + 30));
    DrawRingByRing(ringByRing.Canvas(), Rect(-5000, -5000, 5060, 5030), 6000);
    ExpectSamePixels(framed, ringByRing);
}

// A panel of a damaged form description, its border and bevels 10^9 pixels wide: they are cut
// to the longest a control may be (2^24 pixels), and painting it draws no more rings than reach
// its 200 x 45 pixels, each ring two lines, in the outer bevel, the border and the inner bevel:
// the picture of a panel whose frame is 1000 pixels wide.
TEST(PanelDescription, APanelOfFramesWiderThanAnyScreenDrawsTheRingsThatReachIt)
{
    TestInitialize();
    RegisterStdControlClasses();
    auto shown = [](const char* width, TBitmap& picture, size_t& lines) {
        const String description = String("object Form: TForm\n  Width = 320\n  Height = 240\n"
                                          "  object Control: TPanel\n    Width = 200\n    Height = 45\n"
                                          "    BevelInner = bvRaised\n    BorderWidth = ") +
                                   width + "\n    BevelWidth = " + width + "\n  end\nend\n";
        std::unique_ptr<TComponent> form(ReadComponentText(description));
        auto* panel = static_cast<TPanel*>(form->FindComponent("Control"));
        TCanvasRecording recording;
        static_cast<TForm*>(form.get())->Show();
        TestProcess();
        TestGrab(panel, picture);
        lines = static_cast<size_t>(std::count_if(recording.Drawings().begin(), recording.Drawings().end(),
                                                  [](const TRecordedDrawing& d) { return d.Op.Kind == TCanvasOp::opPolyline; }));
        return panel->BorderWidth();
    };
    TBitmap huge, wide;
    size_t hugeLines = 0, wideLines = 0;
    EXPECT_EQ(shown("1000", wide, wideLines), 1000);
    ASSERT_LE(wideLines, 3u * 2 * (200 + 1));
    EXPECT_EQ(shown("1000000000", huge, hugeLines), 1 << 24);
    EXPECT_EQ(hugeLines, wideLines);
    ASSERT_EQ(huge.Width(), wide.Width());
    ASSERT_EQ(huge.Height(), wide.Height());
    ExpectSamePixels(huge, wide);
}

}  // namespace
