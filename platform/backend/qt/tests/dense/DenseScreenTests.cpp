// Owner-drawn windows on a screen of two device pixels per pixel (the toolkit's scale factor 2,
// set before the toolkit starts): their surfaces hold the screen's pixels, so lines and text are
// drawn at them while every coordinate stays in the window's pixels; reads, copies, scrolling,
// XOR drawing and the caret work on those pixels; pictures drawn offscreen keep their size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include <QImage>
#include <QWidget>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/GdiApi.h"
#include "platform/stdctrls/Menus.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/MatchedInk.h"

using namespace qtbackend;

namespace {

// Set while static objects are made, before the first test starts the toolkit.
const bool DenseScreen = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

// A window that paints what it is given on white.
class TDrawn : public TCustomControl {
public:
    explicit TDrawn(TComponent* o) : TCustomControl(o) {}
    std::function<void(TCanvas&)> Drawing;
    Integer Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        if (Drawing) Drawing(Canvas());
    }
};

struct DenseScreenWindow : ::testing::Test {
    TForm* Form = nullptr;
    TDrawn* Drawn = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(DenseScreen);
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 240, 160);
        Drawn = new TDrawn(Form);
        Drawn->SetBounds(10, 10, 100, 60);
        Drawn->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    void Show(std::function<void(TCanvas&)> drawing)
    {
        Drawn->Drawing = std::move(drawing);
        Drawn->Invalidate();
        TestProcess();
    }
    // What the window shows, in the screen's pixels.
    QImage Shown() { return Drawn->WindowHandle()->W->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static bool Ink(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) == QColor(Qt::black); }
};

}  // namespace

TEST_F(DenseScreenWindow, TheSurfaceHoldsTheScreensPixelsAndIsShownPixelForPixel)
{
    EXPECT_EQ(WindowSystem().PixelRatio(), 2);
    ASSERT_NE(Drawn->Surface(), nullptr);
    EXPECT_EQ(Drawn->Surface()->PixelRatio(), 2);
    EXPECT_EQ(Drawn->Surface()->Width(), 100);
    EXPECT_EQ(Drawn->Canvas().ClipRect(), Rect(0, 0, 100, 60));
    Show([](TCanvas& c) { c.SetPixel(3, 2, clBlue); });
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(200, 120));
    for (int y = 3; y <= 6; ++y)
        for (int x = 5; x <= 8; ++x)
            EXPECT_EQ(QColor(shown.pixel(x, y)), (x >= 6 && x <= 7 && y >= 4 && y <= 5) ? QColor(Qt::blue) : QColor(Qt::white))
                << x << "," << y;
    const QImage surface = SurfaceImage(*Drawn->Surface());
    EXPECT_EQ(surface.size(), QSize(200, 120));
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);
    EXPECT_EQ(surface.convertToFormat(QImage::Format_RGB32), shown);
}

// A window too large for a surface is given the surface's bounds in the toolkit, in the screen's
// pixels: no side longer than 32768 of them, no more than 2^25 of them in all.
TEST_F(DenseScreenWindow, AWindowOfHugeBoundsIsBoundedInTheScreensPixels)
{
    struct Case {
        Integer Width, Height;
        QSize Toolkit;
    } cases[] = {{40000, 20, {16384, 20}}, {20, 999999240, {20, 16384}}, {20000, 4000, {16384, 512}}};
    for (const Case& c : cases) {
        Drawn->SetBounds(0, 0, c.Width, c.Height);
        TestProcess();
        const QSize size = Drawn->WindowHandle()->Outer->size();
        EXPECT_EQ(size.width(), c.Toolkit.width()) << c.Width << " x " << c.Height;
        EXPECT_EQ(size.height(), c.Toolkit.height()) << c.Width << " x " << c.Height;
        EXPECT_EQ(Shown().size(), 2 * c.Toolkit) << c.Width << " x " << c.Height;
    }
}

// A line one pixel wide going down at 45 degrees: two device pixels on every row, each row one
// device pixel further right.  Pixel-doubled it would be blocks of 2 x 2, each row pair the same.
TEST_F(DenseScreenWindow, ALineIsDrawnAtTheScreensPixels)
{
    Show([](TCanvas& c) {
        c.Pen().SetColor(clBlack);
        c.MoveTo(10, 5);
        c.LineTo(40, 35);
    });
    const QImage shown = Shown();
    for (int y = 12; y < 68; ++y) {
        std::set<int> ink;
        for (int x = 0; x < shown.width(); ++x)
            if (Ink(shown, x, y)) ink.insert(x);
        EXPECT_EQ(ink, (std::set<int>{y + 9, y + 10})) << "row " << y;
    }
}

// Rectangles outlined by pens 1 to 4 pixels wide, filled yellow, take the screen's pixels their
// drawing at one device pixel a pixel takes, doubled: a pen of w pixels takes (w - 1) / 2 of them
// outside the rectangle's edge and w / 2 inside.  Four rectangles of 16 x 20 from (4, 6), 24 apart.
TEST_F(DenseScreenWindow, WidePensTakeTheirPixelsAtOnePixelAPixelDoubled)
{
    auto draw = [](TCanvas& c) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clYellow);
        for (Integer width = 1; width <= 4; ++width) {
            const Integer x = 4 + (width - 1) * 24;
            c.Pen().SetWidth(width);
            c.Rectangle(x, 6, x + 16, 26);
        }
    };
    Show(draw);
    TBitmap single;
    single.SetSize(100, 60);
    single.Canvas().Brush().SetColor(clWhite);
    single.Canvas().FillRect(Rect(0, 0, 100, 60));
    draw(single.Canvas());
    const QImage shown = Shown();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const TColor c = single.Canvas().Pixel(x / 2, y / 2);
            differing += QColor(shown.pixel(x, y)) != QColor(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    EXPECT_EQ(differing, 0);
}

// Text drawn at the screen's pixels has edges at odd device pixels, which a doubled text never has.
TEST_F(DenseScreenWindow, TextIsDrawnAtTheScreensPixels)
{
    Show([](TCanvas& c) {
        c.Font().SetName("Tahoma");
        c.Font().SetSize(8);
        c.Font().SetColor(clBlack);
        c.TextOut(4, 4, "Sliding 1.52");
    });
    const QImage shown = Shown();
    int oddLeft = 0, oddTop = 0;
    for (int y = 1; y < shown.height(); ++y)
        for (int x = 1; x < shown.width(); ++x) {
            if (!Ink(shown, x, y)) continue;
            if (x % 2 == 1 && !Ink(shown, x - 1, y)) ++oddLeft;
            if (y % 2 == 1 && !Ink(shown, x, y - 1)) ++oddTop;
        }
    EXPECT_GT(oddLeft, 10);
    EXPECT_GT(oddTop, 10);
}

// A caption read right to left shows the letters it shows on a screen of one pixel per pixel, in
// the same order: each pixel of either within a pixel of the other's ink.
TEST_F(DenseScreenWindow, ARightToLeftCaptionShowsTheLettersOfOnePixelPerPixel)
{
    const String caption = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD abc";
    Drawn->SetBounds(10, 10, 120, 30);
    auto* label = new TLabel(Form);
    label->SetParent(Drawn);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 120, 30);
    label->Font().SetName("DejaVu Sans");
    label->Font().SetHeight(-14);
    label->Font().SetColor(clBlack);
    label->SetCaption(caption);
    TestProcess();
    const QImage shown = Shown();
    TBitmap single;
    single.SetPixelFormat(TPixelFormat::pf32bit);
    single.SetSize(120, 30);
    TCanvas& c = single.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 120, 30));
    c.Font().Assign(label->Font());
    TRect r{0, 0, 120, 30};
    DrawText(c.Handle(), caption, -1, &r, DT_EXPANDTABS | DT_LEFT);
    const double unmatched = UnmatchedInk(
        120, 30, 2, [&](Integer x, Integer y) { return c.Pixel(x, y) == clBlack; },
        [&](Integer x, Integer y) { return Ink(shown, x, y); });
    EXPECT_LT(unmatched, 0.01);
}

// The window's pixels read through its canvas and copied to a bitmap go by the window's pixels:
// a picture of the window is of the window's size, as it is on a screen of one pixel per pixel.
TEST_F(DenseScreenWindow, PixelsReadAndCopiedFromTheWindowKeepItsSize)
{
    Show([](TCanvas& c) {
        c.Brush().SetColor(clRed);
        c.FillRect(Rect(20, 10, 50, 30));
    });
    TCanvas& canvas = Drawn->Canvas();
    EXPECT_EQ(canvas.Pixel(20, 10), clRed);
    EXPECT_EQ(canvas.Pixel(49, 29), clRed);
    EXPECT_EQ(canvas.Pixel(50, 29), clWhite);
    TBitmap picture(Drawn->ClientWidth(), Drawn->ClientHeight());
    picture.Canvas().CopyRect(Drawn->ClientRect(), canvas, Drawn->ClientRect());
    EXPECT_EQ(picture.Width(), 100);
    EXPECT_EQ(picture.Canvas().Pixel(20, 10), clRed);
    EXPECT_EQ(picture.Canvas().Pixel(19, 10), clWhite);
    EXPECT_EQ(picture.Canvas().Pixel(49, 29), clRed);
    EXPECT_EQ(picture.Canvas().Pixel(50, 30), clWhite);

    // a part saved through the window's device context and put back after drawing over it
    HDC dc = GetWindowDC(Drawn);   // no frame: the client area's coordinates
    TBitmap saved(40, 30);
    BitBlt(saved.Canvas().Handle(), 0, 0, 40, 30, dc, 15, 5, SRCCOPY);
    const QImage before = Shown();
    dc->Brush().SetColor(clBlue);
    dc->FillRect(Rect(15, 5, 55, 35));
    TestProcess();
    EXPECT_NE(Shown(), before);
    BitBlt(dc, 15, 5, 40, 30, saved.Canvas().Handle(), 0, 0, SRCCOPY);
    ReleaseDC(Drawn, dc);
    TestProcess();
    EXPECT_EQ(Shown(), before);
}

// Scrolling moves the window's pixels by whole window pixels: what stays in view is what was
// shown there, and what comes in is painted.
TEST_F(DenseScreenWindow, ScrollingMovesTheScreensPixels)
{
    Integer offset = 0;
    Show([&offset](TCanvas& c) {
        c.Font().SetName("Tahoma");
        c.Font().SetColor(clBlack);
        c.TextOut(10 - offset, 20 - offset, "Crest");
        c.MoveTo(-offset, 50 - offset);
        c.LineTo(100 - offset, 40 - offset);
    });
    const QImage before = Shown();
    offset = 7;
    Drawn->ScrollWindow(-7, -7);
    TestProcess();
    const QImage after = Shown();
    EXPECT_EQ(after.copy(0, 0, 186, 106), before.copy(14, 14, 186, 106));
    // painted again from scratch, the window shows the same
    Drawn->Invalidate();
    TestProcess();
    EXPECT_EQ(Shown(), after);
}

// XOR drawing straight onto the window (a drag rectangle, a focus rectangle) shows at once and
// takes itself away when drawn again; the caret inverts the window's pixels at the screen's pixels.
TEST_F(DenseScreenWindow, XorDrawingAndTheCaretWorkOnTheScreensPixels)
{
    Show([](TCanvas& c) {
        c.Font().SetName("Tahoma");
        c.Font().SetColor(clBlack);
        c.TextOut(5, 5, "Uplift");
    });
    const QImage before = Shown();
    TCanvas& canvas = Drawn->Canvas();
    auto drag = [&] {
        canvas.Pen().SetMode(TPenMode::pmNot);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Rectangle(8, 6, 70, 40);
        canvas.Pen().SetMode(TPenMode::pmCopy);
        canvas.DrawFocusRect(Rect(2, 2, 90, 50));
    };
    drag();
    TestProcess();
    const QImage dragged = Shown();
    // the rectangle's left edge is two device pixels wide, inverted white to black
    EXPECT_TRUE(Ink(dragged, 16, 40) && Ink(dragged, 17, 40));
    EXPECT_FALSE(Ink(dragged, 15, 40) || Ink(dragged, 18, 40));
    drag();
    TestProcess();
    EXPECT_EQ(Shown(), before);

    ASSERT_TRUE(CreateCaret(Drawn, 1, 10));
    SetCaretPos(30, 20);
    ShowCaret(Drawn);
    TestProcess();
    const QImage caret = Shown();
    for (int y = 38; y <= 61; ++y)
        for (int x = 58; x <= 63; ++x)
            EXPECT_EQ(Ink(caret, x, y), x >= 60 && x < 62 && y >= 40 && y < 60) << x << "," << y;
    HideCaret(Drawn);
    DestroyCaret();
    TestProcess();
    EXPECT_EQ(Shown(), before);
}

// A bitmap drawn onto the window is drawn at its size in window pixels, each of its pixels a
// block of the screen's pixels, not blurred.
TEST_F(DenseScreenWindow, BitmapsAreDrawnAtTheirSizeWithoutSmoothing)
{
    TBitmap glyph(4, 3);
    glyph.Canvas().Brush().SetColor(clWhite);
    glyph.Canvas().FillRect(Rect(0, 0, 4, 3));
    glyph.Canvas().SetPixel(1, 1, clBlack);
    glyph.Canvas().SetPixel(3, 0, clRed);
    Show([&glyph](TCanvas& c) { c.Draw(6, 8, glyph); });
    const QImage shown = Shown();
    for (int y = 16; y < 22; ++y)
        for (int x = 12; x < 20; ++x) {
            const TColor want = glyph.Canvas().Pixel(x / 2 - 6, y / 2 - 8);
            EXPECT_EQ(QColor(shown.pixel(x, y)), QC(want)) << x << "," << y;
        }
}

// Pictures the program draws offscreen and saves or copies keep their size on a dense screen.
TEST_F(DenseScreenWindow, PicturesDrawnOffscreenKeepTheirSize)
{
    auto drawing = [](TCanvas& c) {
        c.Pen().SetColor(clBlack);
        c.MoveTo(0, 0);
        c.LineTo(60, 40);
        c.Font().SetName("Tahoma");
        c.TextOut(5, 20, "Base");
    };
    TBitmap picture(80, 50);
    drawing(picture.Canvas());
    EXPECT_EQ(picture.Width(), 80);
    EXPECT_EQ(picture.Height(), 50);
    EXPECT_EQ(picture.Canvas().PixelRatio(), 1);
    EXPECT_EQ(picture.Canvas().Pixel(30, 20), clBlack);
}

// The menus of a menu screenshot sit under their entries, one beside the other, in the picture
// of the window, all in the screen's pixels.
TEST(DenseScreenMenus, AMenuScreenshotPlacesTheMenusUnderTheirEntries)
{
    ASSERT_TRUE(DenseScreen);
    TestInitialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* menu = new TMainMenu(form);
    auto add = [&](TMenuItem* parent, const char* caption) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    };
    TMenuItem* file = add(menu->Items(), "&File");
    add(file, "&Open");
    TMenuItem* recent = add(file, "&Recent");
    for (const char* name : {"first.dam", "second.dam"}) add(recent, name);
    form->SetMenu(menu);
    form->Show();
    TestProcess();
    TBitmap window, fileMenu, recentMenu, shot;
    TestGrab(form, window);
    WindowSystem().GrabOpenMenu(file, fileMenu);
    WindowSystem().GrabOpenMenu(recent, recentMenu);
    TestScreenshotMenus(form, {file, recent}, "dense-screen-menus-2x", shot);
    const TRect entry = WindowSystem().MenuItemRect(form->WindowHandle(), file);
    const TRect row = WindowSystem().MenuItemRect(nullptr, recent);
    ASSERT_GT(entry.Bottom, 0);
    EXPECT_EQ(window.Width(), 2 * form->Width());
    EXPECT_EQ(shot.Width(), std::max(window.Width(), 2 * entry.Left + fileMenu.Width() + recentMenu.Width()));
    EXPECT_EQ(shot.Height(), std::max({window.Height(), 2 * (entry.Bottom + row.Top) + recentMenu.Height(),
                                       2 * entry.Bottom + fileMenu.Height()}));
    auto same = [&](TBitmap& part, TPoint at) {
        for (Integer y = 0; y < part.Height(); y += 3)
            for (Integer x = 0; x < part.Width(); x += 3)
                if (shot.Canvas().Pixel(at.X + x, at.Y + y) != part.Canvas().Pixel(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(fileMenu, {2 * entry.Left, 2 * entry.Bottom}));
    EXPECT_TRUE(same(recentMenu, {2 * entry.Left + fileMenu.Width(), 2 * (entry.Bottom + row.Top)}));
    delete form;
    TestProcess();
}
