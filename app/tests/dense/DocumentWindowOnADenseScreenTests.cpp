// A document window on a screen of two device pixels per pixel: its drawing of the dam, the
// reservoir and the foundation and its texts are drawn at the screen's pixels.
#include <gtest/gtest.h>

#include "app/tests/window/AppTestEnvironment.h"

// The twin of the document window's picture on a screen of one pixel per pixel.
TEST(DenseScreen, TheDocumentWindowDrawsAtTheScreensPixels)
{
    TRunningProgram program({"{sample}"});
    TestProcess();
    TMDIChild* d = program.Active();
    ASSERT_NE(d, nullptr);
    TBitmap shot;
    TestScreenshot(d, "document-drawing-2x", shot);
    EXPECT_EQ(shot.Width(), 2 * d->Width());
    // edges at odd device pixels: the shapes and texts are not a doubled picture
    const Integer top = shot.Height() - 2 * d->ClientHeight();
    Integer odd = 0;
    for (Integer y = top; y < shot.Height(); y += 5)
        for (Integer x = 1; x < 2 * d->ClientWidth(); x += 2)
            if (shot.Canvas().Pixel(x, y) != shot.Canvas().Pixel(x - 1, y)) ++odd;
    EXPECT_GT(odd, 50);
}

// The dam's picture holds the screen's pixels and the window shows them one for one: its
// slanted outline steps by one device pixel, black where the picture is black.
TEST(DenseScreen, TheDamIsDrawnAtTheScreensPixels)
{
    TRunningProgram program({"{sample}"});
    TestProcess();
    TMDIChild* d = program.Active();
    ASSERT_NE(d, nullptr);
    TBitmap& dam = d->DamImage->Picture().Bitmap();
    ASSERT_EQ(dam.PixelRatio(), 2);
    TPixelBuffer px;
    ASSERT_TRUE(dam.GetPixels(px));
    ASSERT_EQ(px.Width, 2 * dam.Width());
    const Cardinal black = 0;
    auto isBlack = [&](Integer x, Integer y) { return (px.Row(y)[x] & 0xFFFFFF) == black; };
    // units whose four pixels are not all black or all not: a doubled picture has none
    Integer split = 0;
    for (Integer y = 0; y + 1 < px.Height; y += 2)
        for (Integer x = 0; x + 1 < px.Width; x += 2) {
            const int n = isBlack(x, y) + isBlack(x + 1, y) + isBlack(x, y + 1) + isBlack(x + 1, y + 1);
            if (n > 0 && n < 4) ++split;
        }
    EXPECT_GT(split, 100);

    TBitmap shot;
    TestScreenshot(d, "document-dam-2x", shot);
    const TPoint client = d->ClientToScreen(TPoint{0, 0});
    const TPoint image = d->DamImage->ClientToScreen(TPoint{0, 0});
    // the frame as wide at the bottom as at the sides
    const Integer border = (shot.Width() - 2 * d->ClientWidth()) / 2;
    const Integer left = border + 2 * (image.X - client.X);
    const Integer top = shot.Height() - border - 2 * d->ClientHeight() + 2 * (image.Y - client.Y);
    TPixelBuffer screen;
    ASSERT_TRUE(shot.GetPixels(screen));
    // black on the screen where the picture is black, and not beside it on the concrete: the
    // water in front of the upstream face hides that face
    const Cardinal lime = 0x00FF00;
    Integer shown = 0, outline = 0, beside = 0;
    for (Integer y = 0; y < px.Height && top + y < screen.Height; ++y)
        for (Integer x = 0; x < px.Width && left + x < screen.Width; ++x) {
            const bool onScreen = (screen.Row(top + y)[left + x] & 0xFFFFFF) == black;
            if (isBlack(x, y)) {
                ++outline;
                shown += onScreen;
            } else if ((px.Row(y)[x] & 0xFFFFFF) != lime) {
                beside += onScreen;
            }
        }
    ASSERT_GT(outline, 1000);
    EXPECT_GT(shown, outline * 8 / 10);
    EXPECT_LT(beside, outline / 50);
}

// Told that its pixels changed (moved from a plain screen to this one), the window draws the dam
// again at the screen's pixels instead of showing the picture it made for the other screen.
TEST(DenseScreen, TheDamIsDrawnAgainForANewDensity)
{
    TRunningProgram program({"{sample}"});
    TestProcess();
    TMDIChild* d = program.Active();
    ASSERT_NE(d, nullptr);
    d->DamImage->Picture().Bitmap().SetPixelRatio(1);
    d->Perform(WM_DPICHANGED, 192, 0);
    EXPECT_EQ(d->DamImage->Picture().Bitmap().PixelRatio(), 2);
}
