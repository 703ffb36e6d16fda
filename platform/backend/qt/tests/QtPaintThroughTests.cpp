// A form of native controls on a screen of 16 bits a pixel (as remote desktops run): it shows what
// a screen of 32 bits shows, each pixel as 16 bits hold it; the toolkit draws the controls'
// unsmoothed letters straight onto 16-bit pixels with the rows of each letter apart.
#include <gtest/gtest.h>

#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"

namespace {

// A 240 x 150 form in the dialogs' font: an edit holding 2400 at (10, 10), a memo of two lines at
// (10, 40) and a Cancel button at (150, 110).
TEST(PaintThrough, NativeControlsShowOnAScreenOf16BitsWhatOneOf32Shows)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 240, 150);
    form.Font().SetName("Tahoma");
    form.Font().SetHeight(-11);
    auto* edit = new TEdit(&form);
    edit->SetBounds(10, 10, 100, 21);
    edit->SetParent(&form);
    edit->SetText("2400");
    auto* memo = new TMemo(&form);
    memo->SetBounds(10, 40, 120, 60);
    memo->SetParent(&form);
    memo->SetText("9.81 m/s\r\n100 m");
    auto* button = new TButton(&form);
    button->SetBounds(150, 110, 75, 25);
    button->SetParent(&form);
    button->SetCaption("Cancel");
    form.Show();
    TestProcess();
    TBitmap deep, shallow;
    TestScreenshot(&form, "native-controls-32-bits", deep, 32);
    TestScreenshot(&form, "native-controls-16-bits", shallow, 16);
    // the memo's letters are there to compare: black pixels inside its frame, below the form's
    // menu bar if any
    const Integer top = deep.Height() - form.ClientHeight();
    Integer black = 0;
    for (Integer y = 44; y < 96; ++y)
        for (Integer x = 14; x < 126; ++x) black += deep.Canvas().Pixel(x, top + y) == clBlack;
    EXPECT_GT(black, 40);
    const TPictureDifference difference = TestDifferenceAt16Bits(deep, shallow);
    EXPECT_EQ(difference.Pixels, 0) << difference.Box.Left << ", " << difference.Box.Top << " - "
                                    << difference.Box.Right << ", " << difference.Box.Bottom;
}

}  // namespace
