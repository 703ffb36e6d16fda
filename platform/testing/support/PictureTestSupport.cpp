/*
 * Turns bitmaps into text that a test can compare and fills bitmaps with a colour, while a static
 * registration has Qt graphics set up before the first test runs.
 */
#include "platform/testing/support/PictureTestSupport.h"

#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitQtGraphics(); }
};
// GoogleTest takes ownership of the environment, so nothing here may delete it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace

std::string Picture(TBitmap& bmp, const TLegend& legend)
{
    std::string out;
    for (Integer y = 0; y < bmp.Height(); ++y) {
        // The separator precedes each row but the first, so a 2 x 2 bitmap gives five characters,
        // such as WW/SS.
        if (y) out += '/';
        for (Integer x = 0; x < bmp.Width(); ++x) {
            const TColor c = ColorToRGB(bmp.Canvas().Pixel(x, y)) & 0xFFFFFF;
            char letter = '?';
            // The first match wins, so the legend's order settles which letter stands for colours
            // that resolve alike.
            for (const auto& [ch, color] : legend)
                if ((ColorToRGB(color) & 0xFFFFFF) == c) {
                    letter = ch;
                    break;
                }
            out += letter;
        }
    }
    return out;
}

const TLegend& FaceLegend()
{
    // Where clBtnHighlight resolves to white, white pixels read W, not w, because W comes earlier.
    static const TLegend legend = {{'W', clBtnHighlight}, {'L', cl3DLight}, {'F', clBtnFace}, {'S', clBtnShadow},
                                   {'D', cl3DDkShadow},   {'K', clBlack},   {'w', clWhite},
                                   {'G', 0x808080},       {'X', clWindowFrame}, {'.', clFuchsia}};
    return legend;
}

void FilledBitmap(TBitmap& bmp, Integer width, Integer height, TColor color)
{
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(width, height);
    bmp.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    bmp.Canvas().Brush().SetColor(color);
    bmp.Canvas().FillRect(Rect(0, 0, width, height));
}
