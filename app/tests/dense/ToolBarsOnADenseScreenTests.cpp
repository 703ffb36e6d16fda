// The main window on a screen of two device pixels per pixel (the toolkit's scale factor 2, set
// before the toolkit starts): the tool bars show their pictures drawn at twice the size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/ToolImages.h"
#include "app/tests/window/AppTestEnvironment.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/stdctrls/ToolBar.h"

namespace {

// Set while static objects are made, before the first test starts the toolkit.
const bool DenseScreen = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

// Whether the picture is shown somewhere inside the area of the grabbed picture.
bool Shows(TBitmap& shot, const TRect& area, TBitmap& picture)
{
    const Integer w = picture.Width(), h = picture.Height();
    for (Integer top = area.Top; top + h <= area.Bottom; ++top)
        for (Integer left = area.Left; left + w <= area.Right; ++left) {
            bool same = true;
            for (Integer y = 0; y < h && same; ++y)
                for (Integer x = 0; x < w && same; ++x)
                    same = shot.Canvas().Pixel(left + x, top + y) == picture.Canvas().Pixel(x, y);
            if (same) return true;
        }
    return false;
}

}  // namespace

TEST(DenseScreen, ToolBarsShowTheirPicturesDrawnAtTwiceTheSize)
{
    ASSERT_TRUE(DenseScreen);
    TRunningProgram program({"{sample}"});
    TMainForm* m = program.Main();
    TestProcess();
    ASSERT_EQ(program.Documents(), 1);
    Integer checked = 0;
    for (TToolBar* bar : {m->ToolBarFile, m->ToolBarInput, m->ToolBarAnalysis, m->ToolBarParametric}) {
        ASSERT_TRUE(bar->Visible()) << bar->Name().ToUtf8();
        TBitmap shot;
        TestGrab(bar, shot);
        ASSERT_EQ(shot.Width(), 2 * bar->Width()) << bar->Name().ToUtf8();
        for (Integer k = 0; k < bar->ToolButtonCount(); ++k) {
            TToolButton* button = bar->ToolButtons(k);
            if (button->Style() == tbsSeparator || button->ImageIndex() < 0) continue;
            Integer index = 0;
            while (bar->ButtonItem(index) != button->Item()) ++index;
            const bool enabled = bar->ButtonEnabled(index);
            const auto* images = dynamic_cast<const TCustomImageList*>(
                !enabled && bar->DisabledImages() ? bar->DisabledImages() : bar->Images());
            ASSERT_NE(images, nullptr);
            ASSERT_TRUE(images->HasDoubleSize(button->ImageIndex())) << button->Name().ToUtf8();
            TBitmap picture(2 * images->Width(), 2 * images->Height());
            picture.SetPixelFormat(TPixelFormat::pf32bit);
            picture.Canvas().FillRectColor(TRect{0, 0, picture.Width(), picture.Height()}, clBtnFace);
            images->DrawDoubleSize(picture.Canvas(), 0, 0, button->ImageIndex(), enabled || bar->DisabledImages());
            const TRect r = bar->ButtonRect(index);
            EXPECT_TRUE(Shows(shot, TRect{2 * r.Left, 2 * r.Top, 2 * r.Right, 2 * r.Bottom}, picture))
                << bar->Name().ToUtf8() << " " << button->Name().ToUtf8();
            ++checked;
        }
        TestScreenshot(bar, "dense-screen-" + bar->Name(), shot);
    }
    EXPECT_GE(checked, 20);
    TBitmap window;
    TestScreenshot(m, "dense-screen-main-window", window);
    EXPECT_EQ(window.Width(), 2 * m->Width());
}

// Every picture of the tool bars and menus is drawn at twice the size from its shapes: in the
// colours of its small picture, and not that picture with each pixel doubled.
TEST(DenseScreen, EveryToolPictureIsDrawnAtTwiceTheSizeFromItsShapes)
{
    struct TList {
        const char* name;
        void (*add)(TCustomImageList& list);
        Integer count;
    };
    const TList lists[] = {
        {"file", [](TCustomImageList& l) { AddFileToolImages(l); }, 4},
        {"file, grey", [](TCustomImageList& l) { AddFileToolImages(l, tlGrey); }, 4},
        {"document", [](TCustomImageList& l) { AddDocumentToolImages(l); }, 21},
    };
    for (const TList& l : lists) {
        TImageList list(nullptr);
        l.add(list);
        ASSERT_EQ(list.Count(), l.count) << l.name;
        for (Integer i = 0; i < list.Count(); ++i) {
            ASSERT_TRUE(list.HasDoubleSize(i)) << l.name << " " << i;
            TBitmap one(16, 16), two(32, 32);
            one.Canvas().FillRectColor(TRect{0, 0, 16, 16}, clFuchsia);
            two.Canvas().FillRectColor(TRect{0, 0, 32, 32}, clFuchsia);
            list.Draw(one.Canvas(), 0, 0, i);
            list.DrawDoubleSize(two.Canvas(), 0, 0, i);
            Integer doubled = 0;
            std::set<TColor> small, large;
            for (Integer y = 0; y < 32; ++y)
                for (Integer x = 0; x < 32; ++x) {
                    const TColor a = one.Canvas().Pixel(x / 2, y / 2), b = two.Canvas().Pixel(x, y);
                    doubled += a == b;
                    small.insert(a);
                    large.insert(b);
                }
            EXPECT_EQ(small, large) << l.name << " " << i;
            EXPECT_LT(doubled, 32 * 32) << l.name << " " << i;
        }
    }
}
