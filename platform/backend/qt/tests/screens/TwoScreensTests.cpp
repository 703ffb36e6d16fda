// Windows on a desktop of two screens, one of a pixel per device pixel (left) and one of two
// (right, 400 x 300 window pixels from x 800): a window's surface holds the pixels of the screen
// the window is on, whatever the other screen, and follows the window to the other screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <QWidget>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/testing/Driver.h"

using namespace qtbackend;

namespace {

// Set while static objects are made, before the first test starts the toolkit.
const std::string ScreensFile = (std::filesystem::path(__FILE__).parent_path() / "two-screens.json").string();
const bool TwoScreenDesktop = setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ScreensFile).c_str(), 1) == 0;

constexpr Integer OnPlain = 40, OnDense = 850;

// A window that paints what it is given on white, and notes the densities it is told of.
class TDrawn : public TCustomControl {
public:
    explicit TDrawn(TComponent* o) : TCustomControl(o) {}
    std::function<void(TCanvas&)> Drawing;
    std::vector<std::intptr_t> Densities;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        if (Drawing) Drawing(Canvas());
    }
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_DPICHANGED) Densities.push_back(message.WParam);
        TCustomControl::WndProc(message);
    }
};

// A line one pixel wide going down at 45 degrees from (10, 5), and a text under it.
void Diagonal(TCanvas& c)
{
    c.Pen().SetColor(clBlack);
    c.MoveTo(10, 5);
    c.LineTo(40, 35);
    c.Font().SetName("Tahoma");
    c.Font().SetColor(clNavy);
    c.TextOut(30, 40, "Sliding 1.52");
}

struct TwoScreens : ::testing::Test {
    std::vector<TForm*> Forms;
    void SetUp() override
    {
        ASSERT_TRUE(TwoScreenDesktop);
        TestInitialize();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }
    void TearDown() override
    {
        for (TForm* form : Forms) delete form;
        TestProcess();
    }
    TForm* NewForm(Integer left)
    {
        auto* form = new TForm(nullptr);
        Forms.push_back(form);
        form->SetBounds(left, 40, 240, 160);
        return form;
    }
    TDrawn* NewDrawn(TForm* form, std::function<void(TCanvas&)> drawing = Diagonal)
    {
        auto* drawn = new TDrawn(form);
        drawn->Drawing = std::move(drawing);
        drawn->SetBounds(10, 10, 100, 60);
        drawn->SetParent(form);
        return drawn;
    }
    static void Move(TForm* form, Integer left)
    {
        form->SetLeft(left);
        TestProcess();
    }
    // What the window shows, in the screen's pixels.
    static QImage Shown(TWinControl* w) { return w->WindowHandle()->W->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The device pixels of each row the diagonal crosses: one pixel on a plain screen; on the
    // dense one two, each row one pixel further right (not blocks of 2 x 2, as doubled).
    static void ExpectDiagonal(const QImage& shown, Integer ratio)
    {
        ASSERT_EQ(shown.size(), QSize(100 * ratio, 60 * ratio));
        for (int y = 6 * ratio; y < 34 * ratio; ++y) {
            std::set<int> ink;
            for (int x = 0; x < shown.width(); ++x)
                if (QColor(shown.pixel(x, y)) == QColor(Qt::black)) ink.insert(x);
            const std::set<int> want = ratio == 1 ? std::set<int>{y + 5} : std::set<int>{y + 9, y + 10};
            EXPECT_EQ(ink, want) << "row " << y;
        }
    }
};

}  // namespace

// The program's ratio is the denser screen's; a window on the plain screen is drawn at its pixels.
TEST_F(TwoScreens, AWindowOnThePlainScreenIsDrawnAtOnePixelPerPixel)
{
    TForm* form = NewForm(OnPlain);
    TDrawn* drawn = NewDrawn(form);
    form->Show();
    TestProcess();
    EXPECT_EQ(WindowSystem().PixelRatio(), 2);
    EXPECT_EQ(form->Surface()->PixelRatio(), 1);
    EXPECT_EQ(drawn->Surface()->PixelRatio(), 1);
    EXPECT_EQ(drawn->Surface()->Width(), 100);
    ExpectDiagonal(Shown(drawn), 1);
}

// Moved to the dense screen the window and its child windows paint at that screen's pixels;
// moved back, they show what they showed there before, pixel for pixel.
TEST_F(TwoScreens, AWindowMovedToTheOtherScreenPaintsAtItsPixels)
{
    TForm* form = NewForm(OnPlain);
    TDrawn* drawn = NewDrawn(form);
    form->Show();
    TestProcess();
    const QImage plain = Shown(drawn), plainForm = Shown(form);
    Move(form, OnDense);
    EXPECT_EQ(form->Surface()->PixelRatio(), 2);
    EXPECT_EQ(drawn->Surface()->PixelRatio(), 2);
    EXPECT_EQ(drawn->Surface()->Width(), 100);
    ExpectDiagonal(Shown(drawn), 2);
    TBitmap shot;
    TestScreenshot(form, "two-screens-form-on-dense-screen", shot);
    EXPECT_EQ(shot.Width(), 2 * form->Width());
    Move(form, OnPlain);
    EXPECT_EQ(form->Surface()->PixelRatio(), 1);
    EXPECT_EQ(drawn->Surface()->PixelRatio(), 1);
    EXPECT_EQ(Shown(drawn), plain);
    EXPECT_EQ(Shown(form), plainForm);
    TestScreenshot(form, "two-screens-form-on-plain-screen", shot);
    EXPECT_EQ(shot.Width(), form->Width());
}

// A window is told when its pixels change, with the new density, so that what it draws for its
// pixels can be drawn again; a move on the same screen tells it nothing.
TEST_F(TwoScreens, AWindowIsToldOfItsNewDensity)
{
    TForm* form = NewForm(OnPlain);
    TDrawn* drawn = NewDrawn(form);
    form->Show();
    TestProcess();
    Move(form, OnPlain + 100);
    EXPECT_TRUE(drawn->Densities.empty());
    Move(form, OnDense);
    EXPECT_EQ(drawn->Densities, (std::vector<std::intptr_t>{192}));
    Move(form, OnPlain);
    EXPECT_EQ(drawn->Densities, (std::vector<std::intptr_t>{192, 96}));
}

// A window takes the ratio of the screen it is shown on: made on one screen and placed on the
// other before it shows, or made there.
TEST_F(TwoScreens, AWindowTakesTheRatioOfTheScreenItIsShownOn)
{
    struct Case {
        Integer MadeAt, ShownAt, Ratio;
    };
    for (const Case& c : {Case{OnPlain, OnDense, 2}, Case{OnDense, OnPlain, 1}, Case{OnDense, OnDense, 2}}) {
        TForm* form = NewForm(c.MadeAt);
        TDrawn* drawn = NewDrawn(form);
        form->HandleNeeded();
        drawn->HandleNeeded();
        form->SetLeft(c.ShownAt);
        form->Show();
        TestProcess();
        EXPECT_EQ(form->Surface()->PixelRatio(), c.Ratio) << c.MadeAt << " " << c.ShownAt;
        EXPECT_EQ(drawn->Surface()->PixelRatio(), c.Ratio) << c.MadeAt << " " << c.ShownAt;
        ExpectDiagonal(Shown(drawn), c.Ratio);
    }
}

// A window put into a form on the other screen, its own child windows with it, takes that
// screen's ratio.
TEST_F(TwoScreens, AWindowPutIntoAFormOnTheOtherScreenTakesItsRatio)
{
    TForm* plain = NewForm(OnPlain);
    TForm* dense = NewForm(OnDense);
    TDrawn* drawn = NewDrawn(plain);
    auto* inner = new TDrawn(drawn);
    inner->SetBounds(50, 5, 40, 40);
    inner->SetParent(drawn);
    plain->Show();
    dense->Show();
    TestProcess();
    ASSERT_EQ(inner->Surface()->PixelRatio(), 1);
    for (auto [form, ratio] : {std::pair{dense, 2}, std::pair{plain, 1}}) {
        drawn->SetParent(form);
        TestProcess();
        EXPECT_EQ(drawn->Surface()->PixelRatio(), ratio);
        EXPECT_EQ(inner->Surface()->PixelRatio(), ratio);
        ExpectDiagonal(Shown(drawn), ratio);
    }
}

// The test driver reads a window's pixel at the pixels of its own screen.
TEST_F(TwoScreens, TheDriverReadsEachWindowAtItsScreensPixels)
{
    for (Integer left : {OnPlain, OnDense}) {
        TForm* form = NewForm(left);
        TDrawn* drawn = NewDrawn(form, [](TCanvas& c) { c.SetPixel(3, 2, clRed); });
        form->Show();
        TestProcess();
        EXPECT_EQ(TestPixel(drawn, 3, 2), clRed) << left;
        EXPECT_EQ(TestPixel(drawn, 4, 2), clWhite) << left;
        EXPECT_EQ(TestPixel(drawn, 3, 3), clWhite) << left;
        EXPECT_EQ(TestPixel(form, 13, 12), clRed) << left;
    }
}

// A tool tip takes the ratio of the screen where it shows, each time it shows.
TEST_F(TwoScreens, AToolTipTakesTheRatioOfTheScreenWhereItShows)
{
    THintWindow hint(nullptr);
    for (auto [left, ratio] : {std::pair{OnDense, 2}, std::pair{OnPlain, 1}, std::pair{OnDense, 2}}) {
        hint.ActivateHint({left, 100, left + 60, 120}, "Crest");
        TestProcess();
        EXPECT_EQ(hint.Surface()->PixelRatio(), ratio) << left;
        EXPECT_EQ(Shown(&hint).size(), QSize(hint.Width() * ratio, hint.Height() * ratio)) << left;
    }
    hint.ReleaseHandle();
}

// An image with a version at twice the size shows that version, pixel for pixel, in a window on
// the dense screen, and its own pixels in a window on the plain one.
TEST_F(TwoScreens, ImagesShowTheVersionOfTheirWindowsScreen)
{
    TBitmap image(4, 4), image2x(8, 8);
    image.Canvas().FillRectColor(TRect{0, 0, 4, 4}, clYellow);
    image.Canvas().FillRectColor(TRect{1, 1, 3, 3}, clBlack);
    image2x.Canvas().FillRectColor(TRect{0, 0, 8, 8}, clSilver);
    for (Integer i = 0; i < 8; ++i) image2x.Canvas().SetPixel(i, i, clBlack);
    TImageList images(nullptr);
    images.SetWidth(4);
    images.SetHeight(4);
    images.AddMasked(&image, &image2x, clFuchsia);
    TForm* form = NewForm(OnPlain);
    TDrawn* drawn = NewDrawn(form, [&images](TCanvas& c) { images.Draw(c, 2, 3, 0); });
    form->Show();
    TestProcess();
    for (auto [left, ratio] : {std::pair{OnPlain, 1}, std::pair{OnDense, 2}, std::pair{OnPlain, 1}}) {
        Move(form, left);
        TBitmap& picture = ratio == 1 ? image : image2x;
        const QImage shown = Shown(drawn);
        for (int y = 0; y < 4 * ratio; ++y)
            for (int x = 0; x < 4 * ratio; ++x)
                EXPECT_EQ(QColor(shown.pixel(2 * ratio + x, 3 * ratio + y)), QC(picture.Canvas().Pixel(x, y)))
                    << left << ": " << x << "," << y;
    }
}

// Document windows and the windows in them go with their frame to the other screen.
TEST_F(TwoScreens, DocumentWindowsFollowTheirFrame)
{
    TForm* frame = NewForm(OnPlain);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(OnPlain, 40, 300, 220);
    Application->SetMainForm(frame);
    frame->Show();
    auto* document = new TForm(frame);
    document->SetFormStyle(fsMDIChild);
    document->SetBounds(0, 0, 160, 100);
    TDrawn* drawn = NewDrawn(document);
    document->Show();
    TestProcess();
    for (auto [left, ratio] : {std::pair{OnDense, 2}, std::pair{OnPlain, 1}}) {
        Move(frame, left);
        EXPECT_EQ(document->Surface()->PixelRatio(), ratio) << left;
        EXPECT_EQ(drawn->Surface()->PixelRatio(), ratio) << left;
        ExpectDiagonal(Shown(drawn), ratio);
    }
    Application->SetMainForm(nullptr);
}

// A screen whose scale is set anew (its dots per inch, or its size in window pixels, change) is
// followed by the windows on it.  The window is moved there unheard, as a screen changing its
// scale under it leaves it, and the screen then tells of its change.
TEST_F(TwoScreens, TheWindowsOnAScreenFollowItsNewScale)
{
    QScreen* dense = QGuiApplication::screens().at(1);
    const std::function<void()> changes[] = {
        [dense] { emit dense->logicalDotsPerInchChanged(dense->logicalDotsPerInch()); },
        [dense] { emit dense->geometryChanged(dense->geometry()); },
    };
    for (const auto& change : changes) {
        TForm* form = NewForm(OnPlain);
        TDrawn* drawn = NewDrawn(form);
        form->Show();
        TestProcess();
        {
            const QSignalBlocker unheard(form->WindowHandle()->Outer->windowHandle());
            Move(form, OnDense);
        }
        ASSERT_EQ(drawn->Surface()->PixelRatio(), 1);
        change();
        TestProcess();
        EXPECT_EQ(form->Surface()->PixelRatio(), 2);
        EXPECT_EQ(drawn->Surface()->PixelRatio(), 2);
        ExpectDiagonal(Shown(drawn), 2);
    }
}
