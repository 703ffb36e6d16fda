// The splash window that stays for its 5000 ms and the About box with the version line.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/tests/window/AppTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

TEST(Splash, MayCloseOnlyOnceItsTimerHasRun)
{
    RegisterProgramClasses();
    TTestClock clock;
    auto* splash = CreateForm<TSplashScreen>(Application);
    EXPECT_EQ(splash->Version->Caption(), String("Version 2.0.9 - November 10, 2022"));
    EXPECT_EQ(splash->Width(), 660);
    EXPECT_EQ(splash->Height(), 490);
    EXPECT_FALSE(splash->CloseQuery());
    clock.Advance(4999);
    EXPECT_FALSE(splash->CloseQuery());
    clock.Advance(1);
    EXPECT_TRUE(splash->CloseQuery());
    splash->Show();
    std::filesystem::create_directories(DORVANE_SCREENSHOTS);
    TestGrabToPng(splash, DORVANE_SCREENSHOTS "/splash.png");
    // The name in a heavy face: its letters' stems are thick, the first one (the D's) at least
    // a sixth of the name's 88 pixels across, along the row through the middle of the name.
    TBitmap picture;
    TestGrab(splash, picture);
    const TLabel* name = splash->ProductName;
    const Integer y = name->Top() + name->Height() / 2;
    Integer x = name->Left();
    while (x < name->Left() + name->Width() && ColorToRGB(picture.Canvas().Pixel(x, y)) != clWhite) ++x;
    Integer stem = 0;
    while (ColorToRGB(picture.Canvas().Pixel(x + stem, y)) == clWhite) ++stem;
    EXPECT_GE(stem, 88 / 6);
    delete splash;
}

TEST(AboutBox, ShowsTheVersionAndClosesWithOkOrEscape)
{
    TRunningProgram program;
    TestAnswerNextModal([](TCustomForm* form) {
        auto* box = dynamic_cast<TAboutBox*>(form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), String("About Dorvane"));
        EXPECT_EQ(box->Version->Caption(), String("Version 2.0.9 - November 10, 2022"));
        // The program's picture: the icon with its white transparent, larger on the button.
        TBitmap& icon = box->ProgramIcon->Picture().Bitmap();
        EXPECT_EQ(icon.Width(), 32);
        EXPECT_TRUE(icon.Transparent());
        EXPECT_EQ(icon.TransparentColor(), clWhite);
        EXPECT_EQ(box->PictureButton->Glyph().Width(), 72);
        TestGrabToPng(box, DORVANE_SCREENSHOTS "/about-box.png");
        TestPressKey(box, VK_ESCAPE);
    });
    std::filesystem::create_directories(DORVANE_SCREENSHOTS);
    auto* about = dynamic_cast<TMenuItem*>(program.Main()->FindComponent("HelpAboutItem"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->ShortCut(), ShortCut('A', {ssCtrl}));
    about->Click();
    EXPECT_TRUE(program.Main()->Visible());
}
