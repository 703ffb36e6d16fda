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
