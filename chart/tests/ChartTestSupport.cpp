/*
 * Starts the Qt graphics back end for the test program and turns bitmaps into text, pixel lists
 * and counts that tests can compare. Colour counts are taken from the text form, so both follow
 * the same rule for matching a colour.
 */
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/graphics/Raster.h"

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitQtGraphics(); }
};
// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership and deletes the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

void WhiteBitmap(TBitmap& bmp, Integer width, Integer height)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(width, height);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(Rect(0, 0, width, height));
}

std::string Picture(TBitmap& bmp, TColor ink)
{
    std::string out;
    TPixelBuffer px;
    bmp.GetPixels(px);
    const Cardinal pixel = raster::ToPixel(ink);
    for (Integer y = 0; y < px.Height; ++y) {
        if (y) out += '/';
        // The top byte is no part of the colour and is masked off. A 2 x 2 diagonal gives "X./.X".
        for (Integer x = 0; x < px.Width; ++x) out += (px.Row(y)[x] & 0xFFFFFF) == pixel ? 'X' : '.';
    }
    return out;
}

std::vector<Cardinal> PixelsOf(const TBitmap& bmp)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    std::vector<Cardinal> out;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x) out.push_back(px.Row(y)[x] & 0xFFFFFF);
    return out;
}

int CountColor(TBitmap& bmp, TColor color)
{
    const std::string pic = Picture(bmp, color);
    int n = 0;
    for (char c : pic) n += c == 'X';
    return n;
}

std::string DataDir()
{
    const char* dir = std::getenv("DORVANE_TEST_DATA");
    return std::string(dir ? dir : ".") + "/tests/data/";
}
