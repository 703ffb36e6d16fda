// The spin button alone on a form: the hit regions of the stacked and the diagonal halves, and a
// half disabled by the enabled-changed message.
#include <gtest/gtest.h>

#include "foundation/StyThemes.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StySpinButton.h"

namespace {

// Keeps one letter per event in the order fired, so a single string comparison checks which half
// fired, how often and in what order.
struct TClickLog : TObject {
    std::string Parts;
    bool Raise = false;
    void Top(TObject*)
    {
        // Recorded before the throw, so a call that raises is counted too.
        Parts += "u";
        if (Raise) throw Exception("The drawing is not ready");
    }
    void Bottom(TObject*) { Parts += "d"; }
};

// A 17 x 21 button with up and down halves at (10, 10) of a form.
struct StySpinButtons : ::testing::Test {
    TForm* Form = nullptr;
    // Owned by the form, which deletes it.
    TStySpinButton* Button = nullptr;
    TClickLog Log;
    std::unique_ptr<TTestClock> Clock;
    void SetUp() override
    {
        TestInitialize();
        // Made before the form and released after it, so the test clock is in place for the
        // button's whole life.
        Clock = std::make_unique<TTestClock>();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Button = new TStySpinButton(Form);
        Button->SetSpinButtons({sbUp, sbDown});
        Button->SetBounds(10, 10, 17, 21);
        Button->SetParent(Form);
        Button->OnTopClick = TNotifyEvent(&Log, &TClickLog::Top);
        Button->OnBottomClick = TNotifyEvent(&Log, &TClickLog::Bottom);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
        Clock.reset();
    }
};

}  // namespace

TEST_F(StySpinButtons, StackedHalvesLeaveTheMiddleRowToNeither)
{
    Button->SetOldStyle(false);
    // ceil(21 / 2) = 11: the upper half covers rows 0..9, the lower rows 11..20.
    struct Case {
        Integer x, y;
        const char* parts;
    };
    // The corners (0, 0), (16, 9) and (16, 20) are the outermost pixels of the halves, so a region
    // short by one row or column fails.
    const Case cases[] = {{0, 0, "u"}, {16, 9, "u"}, {8, 10, ""}, {8, 11, "d"}, {16, 20, "d"}};
    for (const Case& c : cases) {
        Log.Parts.clear();
        TestClick(Button, c.x, c.y);
        EXPECT_EQ(Log.Parts, c.parts) << c.x << "," << c.y;
    }
}

TEST_F(StySpinButtons, TheDiagonalSplitsTheButtonFromLowerLeftToUpperRight)
{
    struct Case {
        Integer x, y;
        const char* parts;
    };
    // A point is above the diagonal when x / 17 + y / 21 is below 1: (14, 2) gives about 0.92 and
    // goes up, (16, 4) gives about 1.13 and goes down.
    const Case cases[] = {{1, 1, "u"}, {14, 2, "u"}, {2, 16, "u"}, {15, 19, "d"}, {16, 4, "d"}, {9, 14, "d"}};
    for (const Case& c : cases) {
        Log.Parts.clear();
        TestClick(Button, c.x, c.y);
        EXPECT_EQ(Log.Parts, c.parts) << c.x << "," << c.y;
    }
}

TEST_F(StySpinButtons, ADisabledHalfNeitherFiresNorRepeats)
{
    Button->Perform(CM_ENABLEDCHANGED, 2, bpsDisabled);   // the up half
    TestMouseDown(Button, 1, 1);
    // Long enough for repeats, as an enabled half first repeats after 300 ms in the test below.
    Clock->Advance(1000);
    TestMouseUp(Button, 1, 1);
    EXPECT_EQ(Log.Parts, "");
    EXPECT_EQ(Button->PartState(sbUp), bpsDisabled);
    TestClick(Button, 15, 19);
    EXPECT_EQ(Log.Parts, "d");
    Button->Perform(CM_ENABLEDCHANGED, 2, bpsNormal);
    TestClick(Button, 1, 1);
    // The log is not cleared in between, so the d of the earlier click comes first.
    EXPECT_EQ(Log.Parts, "du");
}

TEST_F(StySpinButtons, AHandlerThatRaisesDuringTheRepeatEndsIt)
{
    TestMouseDown(Button, 1, 1);
    // Set after the press, whose own click must succeed: it logs the first u, and the repetition
    // at 300 ms logs the second before raising. A repeat that went on would add more during the
    // next 1000 ms.
    Log.Raise = true;
    TestAnswerNextMessageBox(mrOk);   // the program reports the error
    // The exception may or may not come out of Advance; the test accepts both and judges by the
    // log.
    try {
        Clock->Advance(300);   // the first repetition raises
    } catch (const Exception&) {
    }
    Clock->Advance(1000);
    TestMouseUp(Button, 1, 1);
    EXPECT_EQ(Log.Parts, "uu");
}

TEST(StySpinButtonGlyphs, TheArrowOfEachPartTakesTheStylesTextColourOnce)
{
    TestInitialize();
    // 7 x 7 arrows: the up arrow's tip is at (3, 2), the right arrow's at (4, 3).
    struct Case {
        TStySingleSpinButton part;
        TPoint tip, clear;
    };
    // Each clear point lies one pixel beyond the tip in the arrow's direction, so an arrow drawn
    // too long or shifted is noticed.
    const Case cases[] = {{sbUp, {3, 2}, {3, 1}}, {sbDown, {3, 4}, {3, 5}}, {sbLeft, {2, 3}, {1, 3}},
                          {sbRight, {4, 3}, {5, 3}}};
    for (const Case& c : cases) {
        TBitmap& glyph = SpinButtonGlyph(c.part, clRed);
        EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(c.tip.X, c.tip.Y)), ColorToRGB(clRed)) << c.part;
        EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(c.clear.X, c.clear.Y)), ColorToRGB(clFuchsia)) << c.part;
        // A green corner marks this drawing. It survives a second request for red and is gone
        // after the request for blue, while the same reference shows the new arrow, so the bitmap
        // is redrawn in place.
        glyph.Canvas().SetPixel(0, 0, clGreen);   // kept while the colour stays
        EXPECT_EQ(&SpinButtonGlyph(c.part, clRed), &glyph);
        EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(0, 0)), ColorToRGB(clGreen)) << c.part;
        SpinButtonGlyph(c.part, clBlue);           // made again for another colour
        EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(c.tip.X, c.tip.Y)), ColorToRGB(clBlue)) << c.part;
        EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(0, 0)), ColorToRGB(clFuchsia)) << c.part;
    }
}

TEST(StySpinButtonGlyphs, EachPartAndStateHasItsThemedElement)
{
    struct Case {
        TStySingleSpinButton part;
        TStyButtonPartState state;
        TStyExtSpinBtnStyle style;
        TThemedElement element;
        int ordinal;
    };
    // The ordinals fit blocks of four states in the order normal, hot, pressed, disabled. For
    // teSpin the right block starts at 10 and the left at 14, so left disabled is 14 + 3 = 17; for
    // teScrollBar left and right change places.
    const Case cases[] = {
        {sbUp, bpsNormal, seSpinEdit, teSpin, 2},          {sbDown, bpsPressed, seSpinEdit, teSpin, 8},
        {sbRight, bpsNormal, seSpinEdit, teSpin, 10},      {sbLeft, bpsDisabled, seSpinEdit, teSpin, 17},
        {sbUp, bpsHot, seSpinScrollBar, teScrollBar, 3},   {sbLeft, bpsNormal, seSpinScrollBar, teScrollBar, 10},
        {sbRight, bpsDisabled, seSpinScrollBar, teScrollBar, 17},
    };
    for (const Case& c : cases) {
        const TThemedElementDetails d = SpinButtonElement(c.part, c.state, c.style);
        EXPECT_EQ(d.Element, c.element) << c.part << c.state;
        EXPECT_EQ(GetDetailOrd(d), c.ordinal) << c.part << c.state;
    }
}

// Four images per shown part side by side, each as large as the control, or as half of it for
// the stacked halves; a change of looks blanks them until the next paint.
TEST_F(StySpinButtons, TheStateImagesOfEachShownPartLieSideBySide)
{
    struct Case {
        TStySpinButtons Parts;
        bool OldStyle;
        Integer Width, Height;
    };
    // Two parts of four states at 17 pixels make 136 columns, and all four parts make 272. The
    // height of 11 is half of 21 rounded up.
    const Case cases[] = {{{sbUp, sbDown}, false, 4 * 2 * 17, 11},
                          {{sbUp, sbDown}, true, 4 * 2 * 17, 21},
                          {{sbUp}, true, 4 * 17, 21},
                          {{sbLeft, sbRight}, true, 4 * 2 * 17, 21},
                          {{sbUp, sbDown, sbLeft, sbRight}, false, 4 * 4 * 17, 11}};
    for (const Case& c : cases) {
        Button->SetSpinButtons(c.Parts);
        Button->SetOldStyle(c.OldStyle);
        // The images are made while painting, so their size is read only after this.
        Button->Repaint();
        EXPECT_EQ(Button->Cache().Width(), c.Width) << c.Parts.ToBits();
        EXPECT_EQ(Button->Cache().Height(), c.Height) << c.Parts.ToBits();
    }
    // The last case left the old style off, so the images are 11 rows high and row 8 lies inside
    // them.
    Button->SetSpinButtons({sbUp, sbDown});
    Button->Repaint();
    TBitmap& cache = const_cast<TBitmap&>(Button->Cache());
    // Column 37 is 3 pixels into the third image of the first part.
    EXPECT_EQ(ColorToRGB(cache.Canvas().Pixel(17 * 2 + 3, 8)), ColorToRGB(clBtnFace)) << "the pressed up half";
    Button->BackFX()->SetGrayScale(true);   // a change of looks
    // Columns 0, 37 and 135 lie in the first, third and last of the eight images. No repaint comes
    // before this check, because it would fill them again.
    for (Integer x : {0, 17 * 2 + 3, 17 * 7 + 16})
        EXPECT_EQ(ColorToRGB(cache.Canvas().Pixel(x, 8)), 0xFFFFFF) << x;
}
