// A library image list linked where a platform image list is taken: a speed button's images.
#include <gtest/gtest.h>

#include <memory>

#include "editcontrols/EcSpeedButton.h"
#include "foundation/StyImageList.h"
#include "platform/testing/Driver.h"

namespace {

// A form with an item of two 8 x 8 images, red then blue, the list's current item, and a 30 x 24
// button whose centre (15, 12) lies inside the image drawn at (11, 8).
struct TButtonOnList {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEcImageSpeedButton* button = nullptr;

    TButtonOnList()
    {
        TestInitialize();
        form->SetBounds(0, 0, 100, 60);
        auto* images = new TStyImageList(form.get());
        images->GetArrayItem(images->Add())->SetWidth(4);   // another item first: not the current one
        TStyImageListItem* item = images->GetArrayItem(images->Add());
        item->SetWidth(8);
        item->SetHeight(8);
        for (TColor color : {clRed, clBlue}) {
            TBitmap picture(8, 8, TPixelFormat::pf24bit);
            picture.Canvas().Brush().SetColor(color);
            picture.Canvas().FillRect(Rect(0, 0, 8, 8));
            item->Add(&picture);
        }
        images->SetIndex(1);
        button = new TEcImageSpeedButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(10, 10, 30, 24);
        button->SetImages(images);
        button->SetImageIndex(1);
    }
    ~TButtonOnList()
    {
        form.reset();
        TestProcess();
    }
};

}  // namespace

TEST(StyImageListSpeedButton, ASpeedButtonDrawsTheImageOfTheListsCurrentItem)
{
    TButtonOnList f;
    f.form->Show();
    TestProcess();
    EXPECT_EQ(ColorToRGB(TestPixel(f.button, 15, 12)), ColorToRGB(clBlue));
    f.button->SetImageIndex(0);
    TestProcess();
    EXPECT_EQ(ColorToRGB(TestPixel(f.button, 15, 12)), ColorToRGB(clRed));
}

// Disabled, the button shows the image's shape embossed, in either grey style: the shadow colour
// over the image's 8 x 8 square at (11, 8), the highlight one pixel below and right of it, the
// button face around.
TEST(StyImageListSpeedButton, ADisabledSpeedButtonDrawsTheListsImageEmbossedInEitherStyle)
{
    for (bool grayNewStyle : {true, false}) {
        SCOPED_TRACE(grayNewStyle ? "GrayNewStyle" : "classic");
        TButtonOnList f;
        f.button->SetGrayNewStyle(grayNewStyle);
        f.button->SetEnabled(false);
        f.form->Show();
        TestProcess();
        for (TPoint p : {TPoint{11, 8}, TPoint{15, 12}, TPoint{18, 15}})
            EXPECT_EQ(ColorToRGB(TestPixel(f.button, p.X, p.Y)), ColorToRGB(clBtnShadow)) << p.X << "," << p.Y;
        for (TPoint p : {TPoint{19, 9}, TPoint{19, 16}, TPoint{12, 16}})
            EXPECT_EQ(ColorToRGB(TestPixel(f.button, p.X, p.Y)), ColorToRGB(clBtnHighlight)) << p.X << "," << p.Y;
        for (TPoint p : {TPoint{10, 8}, TPoint{11, 7}, TPoint{20, 12}})
            EXPECT_EQ(ColorToRGB(TestPixel(f.button, p.X, p.Y)), ColorToRGB(clBtnFace)) << p.X << "," << p.Y;
    }
}
