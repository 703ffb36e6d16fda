#include <gtest/gtest.h>

#include "platform/backend/qt/QtGraphics.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/Raster.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/stdctrls/Menus.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

TEST(ImageList, MaskedCellsDrawnNormallyAndDisabled)
{
    InitQtGraphics();
    TImageList images(nullptr);
    images.SetWidth(4);
    images.SetHeight(4);
    TBitmap strip(8, 4);
    strip.Canvas().FillRectColor(TRect{0, 0, 8, 4}, clFuchsia);
    strip.Canvas().FillRectColor(TRect{1, 1, 3, 3}, clBlack);   // cell 0: a dark square
    strip.Canvas().FillRectColor(TRect{4, 0, 8, 4}, clYellow);  // cell 1: all light
    EXPECT_EQ(images.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(images.Count(), 2);

    TBitmap target(10, 10);
    target.Canvas().FillRectColor(TRect{0, 0, 10, 10}, clWhite);
    images.Draw(target.Canvas(), 2, 2, 0, true);
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(2, 2)), ColorToRGB(clWhite));   // masked: untouched
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(3, 3)), ColorToRGB(clBlack));

    target.Canvas().FillRectColor(TRect{0, 0, 10, 10}, clBlue);
    images.Draw(target.Canvas(), 2, 2, 0, false);
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(3, 3)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(5, 5)), ColorToRGB(clBtnHighlight));   // the embossed copy
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(2, 2)), ColorToRGB(clBlue));

    // The mask: black under the image's pixels, whatever their colour, white where it is clear.
    target.Canvas().FillRectColor(TRect{0, 0, 10, 10}, clBlue);
    images.DrawMask(target.Canvas(), 2, 2, 0);
    images.DrawMask(target.Canvas(), 6, 2, 1);
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(2, 2)), ColorToRGB(clWhite));
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(3, 3)), ColorToRGB(clBlack));
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(6, 2)), ColorToRGB(clBlack));   // the yellow cell
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(1, 1)), ColorToRGB(clBlue));
    images.DrawMask(target.Canvas(), 0, 0, 2);   // no such image: nothing
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(1, 1)), ColorToRGB(clBlue));

    TBitmap one;
    images.GetBitmap(1, one, clRed);
    EXPECT_EQ(one.Width(), 4);
    EXPECT_EQ(ColorToRGB(one.Canvas().Pixel(0, 0)), ColorToRGB(clYellow));
    images.Delete(0);
    EXPECT_EQ(images.Count(), 1);
    EXPECT_THROW(images.Delete(5), EInvalidOperation);
}

// A menu item shows its own bitmap, else the image of its index in its menu's list, with the
// list's disabled look; without either it shows none.
TEST(ImageList, MenuItemsShowTheImagesOfTheirMenusList)
{
    InitQtGraphics();
    RegisterStdControlClasses();
    TComponent owner(nullptr);
    auto* images = new TImageList(&owner);
    images->SetWidth(4);
    images->SetHeight(4);
    TBitmap strip(8, 4);
    strip.Canvas().FillRectColor(TRect{0, 0, 8, 4}, clRed);
    strip.Canvas().FillRectColor(TRect{4, 0, 8, 4}, clBlack);
    images->Add(&strip, nullptr);
    auto* menu = new TPopupMenu(&owner);
    auto* item = new TMenuItem(&owner);
    menu->Items()->Add(item);
    TBitmap picture, disabled;
    EXPECT_FALSE(item->Picture(picture, disabled));   // no list, no own bitmap
    menu->SetImages(images);
    EXPECT_FALSE(item->Picture(picture, disabled));   // no index
    item->SetImageIndex(1);
    ASSERT_TRUE(item->Picture(picture, disabled));
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(ColorToRGB(picture.Canvas().Pixel(2, 2)), ColorToRGB(clBlack));
    EXPECT_EQ(ColorToRGB(disabled.Canvas().Pixel(2, 2)), ColorToRGB(clBtnShadow));
    item->Bitmap()->SetSize(6, 6);
    item->Bitmap()->Canvas().FillRectColor(TRect{0, 0, 6, 6}, clLime);
    TBitmap own, noDisabled;
    ASSERT_TRUE(item->Picture(own, noDisabled));
    EXPECT_EQ(own.Width(), 6);
    EXPECT_EQ(ColorToRGB(own.Canvas().Pixel(2, 2)), ColorToRGB(clLime));
    EXPECT_TRUE(noDisabled.Empty());
}

namespace {

// A 4 x 4 picture: a black 2 x 2 square on fuchsia, fuchsia transparent.
void AddSquare(TCustomImageList& images)
{
    images.SetWidth(4);
    images.SetHeight(4);
    TBitmap square(4, 4);
    square.Canvas().FillRectColor(TRect{0, 0, 4, 4}, clFuchsia);
    square.Canvas().FillRectColor(TRect{1, 1, 3, 3}, clBlack);
    images.AddMasked(&square, clFuchsia);
}

std::string Pixels(TBitmap& bmp)
{
    std::string text;
    for (Integer y = 0; y < bmp.Height(); ++y) {
        if (y) text += '/';
        for (Integer x = 0; x < bmp.Width(); ++x) {
            const TColor c = ColorToRGB(bmp.Canvas().Pixel(x, y));
            text += c == clWhite ? 'w' : c == clBlack ? 'K' : c == clRed ? 'R' : c == clBlue ? 'B' : '?';
        }
    }
    return text;
}

// Answers its images itself: three, each a blue cell.
class TOwnImages : public TCustomImageList {
public:
    TOwnImages() : TCustomImageList(nullptr) {}
    Integer Width() const override { return 2; }
    Integer Height() const override { return 1; }

protected:
    Integer GetCount() const override { return 3; }
    void DoDraw(Integer, TCanvas& Canvas, Integer X, Integer Y, bool) const override
    {
        Canvas.FillRectColor(TRect{X, Y, X + 2, Y + 1}, clBlue);
    }
};

// Two 4 x 4 images on fuchsia, the first with its version at twice the size only: a diagonal
// one pixel wide over a light square, which no image doubled in size looks like.
struct TStrips {
    TBitmap Strip{8, 4}, Strip2x{8, 8};
    TStrips()
    {
        Strip.Canvas().FillRectColor(TRect{0, 0, 8, 4}, clFuchsia);
        Strip.Canvas().FillRectColor(TRect{1, 1, 3, 3}, clBlack);
        Strip.Canvas().FillRectColor(TRect{4, 0, 8, 4}, clYellow);
        Strip2x.Canvas().FillRectColor(TRect{0, 0, 8, 8}, clFuchsia);
        Strip2x.Canvas().FillRectColor(TRect{1, 1, 7, 7}, clSilver);
        for (Integer i = 1; i < 7; ++i) Strip2x.Canvas().SetPixel(i, i, clBlack);
    }
    // The index of the first image added to a list of 4 x 4 images.
    Integer AddTo(TImageList& images)
    {
        images.SetWidth(4);
        images.SetHeight(4);
        return images.AddMasked(&Strip, &Strip2x, clFuchsia);
    }
};

}  // namespace

// The square drawn on white in each style with background red and blend colour blue.
TEST(ImageList, EachDrawingStyleOverItsBackground)
{
    InitQtGraphics();
    const struct {
        TDrawingStyle style;
        TColor background;
        const char* picture;
    } cases[] = {
        {dsTransparent, clRed, "wwww/wKKw/wKKw/wwww"}, {dsNormal, clNone, "wwww/wKKw/wKKw/wwww"},
        {dsNormal, clRed, "RRRR/RKKR/RKKR/RRRR"},      {dsSelected, clRed, "RBRB/BKBR/RBKB/BRBR"},
        {dsFocus, clRed, "BBBB/BKBR/BBBB/BRBR"},       {dsFocus, clNone, "wwww/wKKw/wKKw/wwww"},
    };
    for (const auto& c : cases) {
        TImageList images(nullptr);
        AddSquare(images);
        images.SetDrawingStyle(c.style);
        images.SetBkColor(c.background);
        images.SetBlendColor(clBlue);
        TBitmap target(4, 4);
        target.Canvas().FillRectColor(TRect{0, 0, 4, 4}, clWhite);
        images.Draw(target.Canvas(), 0, 0, 0);
        EXPECT_EQ(Pixels(target), c.picture) << c.style << " " << c.background;
    }
}

TEST(ImageList, ADescendantAnswersItsOwnImages)
{
    InitQtGraphics();
    TOwnImages images;
    EXPECT_EQ(images.Count(), 3);
    TBitmap target(3, 1);
    target.Canvas().FillRectColor(TRect{0, 0, 3, 1}, clWhite);
    const TCustomImageList& list = images;
    list.Draw(target.Canvas(), 1, 0, 2);
    list.Draw(target.Canvas(), 0, 0, 3);   // past the count: nothing
    EXPECT_EQ(Pixels(target), "wBB");
    TBitmap one;
    list.GetBitmap(0, one, clWhite);
    EXPECT_EQ(Pixels(one), "BB");
}

// A list that keeps its pictures its own way: one 3 x 3 image, a dark cross on a clear ground.
// Drawn disabled and as a mask, the list shows its own pixels, not the platform store's (empty).
class TCrossImageList : public TCustomImageList {
public:
    TCrossImageList() : TCustomImageList(nullptr) {}
    Integer Width() const override { return 3; }
    Integer Height() const override { return 3; }

protected:
    Integer GetCount() const override { return 1; }
    TImage ImagePixels(Integer) const override
    {
        TImage image;
        for (Integer i = 0; i < 9; ++i) {
            const bool cross = i % 3 == 1 || i / 3 == 1;
            image.Pixels.push_back(cross ? 0x000080u : 0xFFFFFFu);
            image.Transparent.push_back(!cross);
        }
        return image;
    }
};

TEST(ImageList, ADescendantsOwnPixelsGiveItsMaskAndDisabledLook)
{
    InitQtGraphics();
    const TCrossImageList images;
    TBitmap target(6, 6);
    const auto picture = [&] {
        std::string rows;
        for (Integer y = 0; y < 6; ++y) {
            for (Integer x = 0; x < 6; ++x) {
                const TColor c = ColorToRGB(target.Canvas().Pixel(x, y));
                rows += c == ColorToRGB(clBlack)         ? 'X'
                        : c == ColorToRGB(clBtnShadow)   ? 's'
                        : c == ColorToRGB(clWhite)       ? 'o'
                                                         : '.';
            }
            rows += '/';
        }
        return rows;
    };
    target.Canvas().FillRectColor(TRect{0, 0, 6, 6}, clBlue);
    images.DrawMask(target.Canvas(), 1, 1, 0);
    EXPECT_EQ(picture(), "....../.oXo../.XXX../.oXo../....../....../");
    target.Canvas().FillRectColor(TRect{0, 0, 6, 6}, clBlue);
    images.Draw(target.Canvas(), 1, 1, 0, false);
    ASSERT_EQ(ColorToRGB(clBtnHighlight), ColorToRGB(clWhite));   // the embossed copy shows as 'o'
    EXPECT_EQ(picture(), "....../..s.../.sss../..soo./...o../....../");
}

// Images added with their versions at twice the size keep them, each in step with its image:
// drawn pixel for pixel from the larger drawing (not from the image), in the disabled look with
// the highlight copy two pixels down and right, handed to menu items at scale 2, dropped with
// their images and by a replacement that brings none.
TEST(ImageList, ImagesAtTwiceTheSizeAreDrawnFromTheirOwnPixels)
{
    InitQtGraphics();
    RegisterStdControlClasses();
    TImageList images(nullptr);
    TStrips strips;
    TBitmap& strip = strips.Strip;
    TBitmap& strip2x = strips.Strip2x;
    EXPECT_EQ(strips.AddTo(images), 0);
    ASSERT_EQ(images.Count(), 2);
    EXPECT_TRUE(images.HasDoubleSize(0));
    for (Integer index : {-1, 1, 2}) EXPECT_FALSE(images.HasDoubleSize(index)) << index;

    TBitmap target(12, 12);
    target.Canvas().FillRectColor(TRect{0, 0, 12, 12}, clWhite);
    images.DrawDoubleSize(target.Canvas(), 2, 2, 0);
    for (Integer y = 0; y < 12; ++y)
        for (Integer x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
            const TColor source = inside ? strip2x.Canvas().Pixel(x - 2, y - 2) : clFuchsia;
            EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(x, y)), ColorToRGB(source == clFuchsia ? clWhite : source))
                << x << "," << y;
        }

    target.Canvas().FillRectColor(TRect{0, 0, 12, 12}, clBlue);
    images.DrawDoubleSize(target.Canvas(), 2, 2, 0, false);
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(4, 4)), ColorToRGB(clBtnShadow));        // (2, 2) of the diagonal
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(10, 10)), ColorToRGB(clBtnHighlight));   // the end (6, 6), two down and right
    EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(5, 4)), ColorToRGB(clBlue));              // light: nothing

    target.Canvas().FillRectColor(TRect{0, 0, 12, 12}, clBlue);
    images.DrawDoubleSize(target.Canvas(), 2, 2, 1);   // no larger version: nothing
    images.DrawDoubleSize(target.Canvas(), 2, 2, 5);
    for (Integer y = 0; y < 12; ++y)
        for (Integer x = 0; x < 12; ++x) EXPECT_EQ(ColorToRGB(target.Canvas().Pixel(x, y)), ColorToRGB(clBlue));

    TComponent owner(nullptr);
    auto* menu = new TPopupMenu(&owner);
    auto* item = new TMenuItem(&owner);
    menu->Items()->Add(item);
    menu->SetImages(&images);
    TBitmap picture, disabled;
    item->SetImageIndex(1);
    EXPECT_FALSE(item->Picture(picture, disabled, 2));
    item->SetImageIndex(0);
    ASSERT_TRUE(item->Picture(picture, disabled, 2));
    ASSERT_EQ(picture.Width(), 8);
    ASSERT_EQ(picture.Height(), 8);
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) {
            const TColor source = strip2x.Canvas().Pixel(x, y);
            EXPECT_EQ(ColorToRGB(picture.Canvas().Pixel(x, y)), ColorToRGB(source == clFuchsia ? clBtnFace : source));
        }
    EXPECT_EQ(disabled.Width(), 8);
    EXPECT_EQ(ColorToRGB(disabled.Canvas().Pixel(3, 3)), ColorToRGB(clBtnShadow));
    ASSERT_TRUE(item->Picture(picture, disabled, 1));
    EXPECT_EQ(picture.Width(), 4);
    item->Bitmap()->SetSize(4, 4);   // an item's own picture has no larger version
    EXPECT_FALSE(item->Picture(picture, disabled, 2));
    EXPECT_TRUE(item->Picture(picture, disabled));
    menu->SetImages(nullptr);

    images.AddMasked(&strip, &strip2x, clFuchsia);
    images.Delete(0);   // the larger versions stay with their images
    EXPECT_FALSE(images.HasDoubleSize(0));
    EXPECT_TRUE(images.HasDoubleSize(1));
    images.ReplaceMasked(1, &strip, clFuchsia);
    EXPECT_FALSE(images.HasDoubleSize(1));
    images.AddMasked(&strip, clFuchsia);   // added without larger versions
    EXPECT_FALSE(images.HasDoubleSize(2));
    EXPECT_FALSE(images.HasDoubleSize(3));
    images.Clear();
    EXPECT_FALSE(images.HasDoubleSize(0));
}

// On a canvas of two pixels per unit (a window on a dense screen) an image shows its version at
// twice the size pixel for pixel, over the canvas's own pixels; an image without one is doubled.
TEST(ImageList, ACanvasOfTwoPixelsPerUnitShowsTheImagesAtTwiceTheSize)
{
    InitQtGraphics();
    struct TDense : TPaintDevice {
        std::vector<Cardinal> Pixels = std::vector<Cardinal>(20 * 20, 0x0000FF);
        bool GetPixels(TPixelBuffer& b) override
        {
            b = {Pixels.data(), 20, 20, 20};
            return true;
        }
        TSize DeviceSize() const override { return {10, 10}; }
        Integer PixelRatio() const override { return 2; }
    } dense;
    TImageList images(nullptr);
    TStrips strips;
    TBitmap& strip2x = strips.Strip2x;
    strips.AddTo(images);
    TCanvas canvas(&dense);
    images.Draw(canvas, 1, 1, 0);
    images.Draw(canvas, 5, 5, 1);
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 20; ++x) {
            TColor want = clBlue;   // the canvas's own pixels
            if (x >= 2 && x < 10 && y >= 2 && y < 10 && strip2x.Canvas().Pixel(x - 2, y - 2) != clFuchsia)
                want = strip2x.Canvas().Pixel(x - 2, y - 2);
            if (x >= 10 && x < 18 && y >= 10 && y < 18) want = clYellow;
            EXPECT_EQ(ColorToRGB(raster::FromPixel(dense.Pixels[size_t(y) * 20 + x])), ColorToRGB(want)) << x << "," << y;
        }
}

// A tool bar's description names the image list its buttons show, which the description holds.
TEST(ImageList, ADescriptionHoldsAnImageListItsToolBarNames)
{
    InitQtGraphics();
    RegisterStdControlClasses();
    TComponent owner(nullptr);
    ReadComponentText("object Owner: TComponent\n"
                      "  object ImageList1: TImageList\n"
                      "  end\n"
                      "  object ToolBar1: TToolBar\n"
                      "    Images = ImageList1\n"
                      "  end\n"
                      "end\n",
                      &owner);
    auto* images = dynamic_cast<TImageList*>(owner.FindComponent("ImageList1"));
    auto* bar = dynamic_cast<TToolBar*>(owner.FindComponent("ToolBar1"));
    ASSERT_NE(images, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Images(), images);
}
