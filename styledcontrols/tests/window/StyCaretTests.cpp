// The editor's caret on a shown control: shapes, showing with the focus, moving, and a blink
// rate that stays the control's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testing/Driver.h"
#include "styledcontrols/StyCaret.h"

namespace {

// Draws carets on a shown editor and checks them from outside, by the size they report or by the
// colour of single pixels. SetUp gives each test a fresh form holding one white editor, so a pixel
// that is not white where a caret belongs is the caret. The carets are locals of the tests and are
// gone before TearDown deletes the form, which owns the editor. TestProcess lets pending window
// messages run, which showing the form and moving the focus rely on before pixels are read.
struct StyCarets : ::testing::Test {
    TForm* Form = nullptr;
    TStyCustomControl* Editor = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Editor = new TStyCustomControl(Form);
        Editor->SetBounds(10, 10, 120, 40);
        Editor->SetColor(clWhite);
        Editor->SetTabStop(true);
        Editor->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
};

}  // namespace

TEST_F(StyCarets, ShapesOfEachStyle)
{
    struct Case {
        TStyCaretStyles style;
        TSize size;
    };
    // All five carets get font height 14, width 6 and height 9. csDefault takes only the font
    // height and is 1 wide, the two block styles take width and height, and csUnder and csOver
    // keep the width but are 1 high.
    const Case cases[] = {{csDefault, {1, 14}}, {csBlock, {6, 9}}, {csUnder, {6, 1}}, {csOver, {6, 1}},
                          {csUnderBlock, {6, 9}}};
    for (const Case& c : cases) {
        TStyCaret caret(Editor);
        caret.SetFontHeight(14);
        caret.SetWidth(6);
        caret.SetHeight(9);
        caret.SetStyle(c.style);
        caret.BuildCaret();
        EXPECT_EQ(caret.CaretSize().cx, c.size.cx) << int(c.style);
        EXPECT_EQ(caret.CaretSize().cy, c.size.cy) << int(c.style);
    }
    // No width or height is set here, so the 5 can only come from the bitmap.
    TStyCaret picture(Editor);
    TBitmap bmp(5, 7);
    picture.SetBitmap(&bmp);
    picture.SetStyle(csBitmap);
    picture.BuildCaret();
    EXPECT_EQ(picture.CaretSize().cx, 5);
}

TEST_F(StyCarets, TheCaretShowsWithTheFocusAndKeepsItsBlinkRateToItself)
{
    // Read before there is a caret, to compare with the rate while one with its own setting is
    // enabled.
    const Cardinal systemRate = GetCaretBlinkTime();
    TStyCaret caret(Editor);
    caret.SetBlinkRate(530);   // as the forms store it
    caret.SetFontHeight(12);
    caret.SetCaretPos(20, 5);  // not focused: not moved (nor built)
    Editor->SetFocus();
    TestProcess();
    caret.Enable();
    caret.SetCaretPos(20, 5);
    EXPECT_TRUE(caret.Enabled());
    // At (20, 5) with font height 12 the caret covers rows 5 to 16, so row 10 lies inside it.
    EXPECT_NE(TestPixel(Editor, 20, 10), clWhite);   // the inverted caret
    EXPECT_EQ(GetCaretBlinkTime(), systemRate);
    caret.Disable();
    EXPECT_EQ(TestPixel(Editor, 20, 10), clWhite);
    EXPECT_EQ(caret.BlinkRate(), 530);

    // The editor still has the focus, so it is SetCanEnable(false) alone that makes Enable do
    // nothing.
    TStyCaret idle(Editor);
    idle.SetCanEnable(false);
    idle.Enable();
    EXPECT_FALSE(idle.Enabled());
}

TEST_F(StyCarets, TheCaretBlinksAtItsOwnRate)
{
    TTestClock clock;
    Editor->SetFocus();
    TestProcess();
    for (Word rate : {530, 300}) {
        TStyCaret caret(Editor);
        caret.SetBlinkRate(rate);
        caret.SetFontHeight(12);
        caret.Enable();
        caret.SetCaretPos(20, 5);
        auto lit = [&] { return TestPixel(Editor, 20, 10) != clWhite; };
        // lit for `rate` milliseconds, dark for as long, lit again
        const Cardinal start = clock.Now();
        // Both sides of each switch: for 530 the offsets are 0 and 529 (lit), 530 and 1059 (dark)
        // and 1060 (lit again).
        for (Cardinal at : {0u, rate - 1u, Cardinal{rate}, 2u * rate - 1u, 2u * rate}) {
            // Advance takes a step, not a time, so the offset is turned into what is left to go:
            // 0, 529, 1, 529 and 1 for 530.
            clock.Advance(start + at - clock.Now());
            EXPECT_EQ(lit(), at < rate || at >= 2u * rate) << rate << " at " << at;
        }
        caret.Disable();
        clock.Advance(3u * rate);
        EXPECT_FALSE(lit()) << rate;
    }
    EXPECT_EQ(GetCaretBlinkTime(), 530u);   // no other caret changed
}

TEST_F(StyCarets, AssignCopiesRateSizeAndStyleOnly)
{
    TStyCaret a(Editor), b(Editor);
    a.SetBlinkRate(300);
    a.SetWidth(4);
    a.SetHeight(8);
    a.SetStyle(csBlock);
    // The row and the bitmap are set on the source only to show that they stay behind: the target
    // keeps row 0 and an empty bitmap.
    a.SetRow(3);
    TBitmap bmp(2, 2);
    a.SetBitmap(&bmp);
    b.Assign(&a);
    EXPECT_EQ(b.BlinkRate(), 300);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 8);
    EXPECT_EQ(b.Style(), csBlock);
    EXPECT_EQ(b.Row(), 0);
    EXPECT_TRUE(b.Bitmap()->Empty());
}

// Picture carets over the white editor at (20, 5): the picture itself, a 2 x 2 checker tiled over
// 6 x 4, or a 2 x 1 picture (white, black) stretched over 6 x 4.  A white picture pixel shows
// black, a black one leaves the white.
TEST_F(StyCarets, APictureCaretShowsThePictureItselfTiledOrStretched)
{
    struct Case {
        TStyCaretBitmap mode;
        std::vector<const char*> picture;   // X white, . black
        std::vector<const char*> shown;     // X black, . white
    };
    // The expected pictures reach one row past the caret, and for cbBmpSize one column too, to
    // show where it ends. cbBmpSize ignores the 6 x 4 and stays 3 x 2; cbStretch turns each of the
    // two pixels into a block 3 wide and 4 high.
    const Case cases[] = {
        {cbBmpSize, {"X.X", "..X"}, {"X.X.", "..X.", "...."}},
        {cbTile, {"X.", ".X"}, {"X.X.X.", ".X.X.X", "X.X.X.", ".X.X.X", "......"}},
        {cbStretch, {"X."}, {"XXX...", "XXX...", "XXX...", "XXX...", "......"}},
    };
    Editor->SetFocus();
    TestProcess();
    for (const Case& c : cases) {
        // Declared before the caret, so the bitmap outlives it.
        TBitmap bmp(static_cast<Integer>(std::strlen(c.picture[0])), static_cast<Integer>(c.picture.size()));
        for (Integer y = 0; y < bmp.Height(); ++y)
            for (Integer x = 0; x < bmp.Width(); ++x)
                bmp.Canvas().SetPixel(x, y, c.picture[y][x] == 'X' ? clWhite : clBlack);
        TStyCaret caret(Editor);
        caret.SetBitmap(&bmp);
        caret.SetWidth(6);
        caret.SetHeight(4);
        caret.SetStyle(csBitmap);
        caret.SetCaretBmpMode(c.mode);
        caret.SetBlinkRate(0);
        caret.Enable();
        caret.SetCaretPos(20, 5);
        std::string shown;
        for (Integer y = 0; y < static_cast<Integer>(c.shown.size()); ++y) {
            // The first row gives the width for all, so the rows of one case must be equally long.
            for (Integer x = 0; x < static_cast<Integer>(std::strlen(c.shown[0])); ++x)
                shown += TestPixel(Editor, 20 + x, 5 + y) == clBlack ? 'X' : '.';
            shown += '/';
        }
        std::string expected;
        for (const char* row : c.shown) expected += std::string(row) + '/';
        EXPECT_EQ(shown, expected) << int(c.mode);
        caret.Disable();
        caret.DestroyCaret();
    }
}
