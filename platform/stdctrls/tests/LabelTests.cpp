// The label on the real back end: a caption too long for a label of fixed width, cut with "...";
// a word-wrapped caption laid out once for each change of its text, font or width, and painted
// in the lines its window shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/CountingFonts.h"

namespace {

struct LabelTest : ::testing::Test {
    LabelTest()
    {
        TestInitialize();
        Host.SetBounds(0, 0, 400, 120);
        Host.Show();
        TestProcess();
    }
    // A label of fixed width at (10, y) as wide as `shown` in the host's font.
    TLabel* FixedLabel(Integer y, const String& caption, const String& shown, TEllipsisPosition ellipsis)
    {
        auto* label = new TLabel(&Host);
        label->SetParent(&Host);
        label->SetAutoSize(false);
        label->SetBounds(10, y, FontTextWidth(Host.Font(), shown), 13);
        label->SetEllipsisPosition(ellipsis);
        label->SetCaption(caption);
        return label;
    }
    // The rows of pixels a label shows, each pixel 'X' where it differs from the host's face.
    std::vector<std::string> Picture(TLabel* label)
    {
        TestProcess();
        TBitmap shot;
        TestGrab(&Host, shot);
        const Integer border = Host.BorderWidthNC();
        std::vector<std::string> rows;
        for (Integer y = label->Top(); y < label->Top() + label->Height(); ++y) {
            std::string row;
            for (Integer x = label->Left(); x < label->Left() + label->Width(); ++x)
                row += ColorToRGB(shot.Canvas().Pixel(x + border, y + border)) == ColorToRGB(clBtnFace) ? '.' : 'X';
            rows.push_back(row);
        }
        return rows;
    }
    TForm Host{nullptr};
};

}  // namespace

// The label is exactly as wide as the text the ellipsis leaves, so that text is known: a path
// keeps its file name and the start of its folders, an end ellipsis the start of the text, a word
// ellipsis the words that fit.
TEST_F(LabelTest, ACaptionTooLongForTheLabelIsCutWhereItsEllipsisSays)
{
    const struct Case {
        TEllipsisPosition Ellipsis;
        const char* Caption;
        const char* Shown;
    } cases[] = {
        {epPathEllipsis, "/home/engineer/reviews/Statistic.out", "/ho.../Statistic.out"},
        {epEndEllipsis, "/home/engineer/reviews/Statistic.out", "/home/eng..."},
        {epWordEllipsis, "Dam stability review", "Dam stability ..."},
    };
    for (const Case& c : cases) {
        TLabel* cut = FixedLabel(10, c.Caption, c.Shown, c.Ellipsis);
        TLabel* expected = FixedLabel(40, c.Shown, c.Shown, epNone);
        TLabel* clipped = FixedLabel(70, c.Caption, c.Shown, epNone);
        EXPECT_EQ(Picture(cut), Picture(expected)) << c.Caption;
        EXPECT_NE(Picture(clipped), Picture(expected)) << c.Caption;
        // A label that sizes itself to its caption shows it whole.
        cut->SetAutoSize(true);
        EXPECT_EQ(cut->Width(), FontTextWidth(Host.Font(), c.Caption)) << c.Caption;
        delete cut;
        delete expected;
        delete clipped;
    }
}

TEST(Label, EllipsisPositionReadsFromAFormDescriptionByName)
{
    RegisterStdControlClasses();
    std::unique_ptr<TComponent> label(ReadComponentText(R"(object Path: TLabel
  EllipsisPosition = epPathEllipsis
end)"));
    auto* l = dynamic_cast<TLabel*>(label.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EllipsisPosition(), epPathEllipsis);
}

namespace {

// A form of `count` word-wrapped labels aligned to its top, one under another, each of a caption
// of three lines in their width (the form's client area holds them all).
String AlignedLabels(Integer count)
{
    String text = "object Labels: TForm\n  Width = 300\n  Height = 900\n";
    for (Integer i = 0; i < count; ++i)
        text += "object Label" + IntToStr(i) + ": TLabel\n  Align = alTop\n  WordWrap = True\n  Caption = '" +
                "Each lift joint is checked for sliding, overturning and uplift under the seven load cases of "
                "the dam, joint by joint'\nend\n";
    return text + "end\n";
}

// The characters measured to read a form of `count` aligned labels and show it.
Integer MeasuredToReadAndShow(Integer count)
{
    TCountingFonts fonts;
    std::unique_ptr<TComponent> form(ReadComponentText(AlignedLabels(count)));
    static_cast<TForm*>(form.get())->Show();
    TestProcess();
    return fonts.Measured;
}

}  // namespace

// Each label is laid out as its form is read, whatever the other labels aligned beside it do: a
// form of twenty measures what twenty forms of one do.
TEST(Label, AlignedWordWrappedLabelsAreLaidOutOnceEach)
{
    TestInitialize();
    RegisterStdControlClasses();
    const Integer one = MeasuredToReadAndShow(1);
    EXPECT_GT(one, 0);
    EXPECT_LE(MeasuredToReadAndShow(20), 20 * one);
}

// Painted again, a word-wrapped label draws the lines it was laid out in, however it is placed: it
// measures no more than the canvas does to draw them, each of its drawings (a disabled label's two)
// measuring a line once or twice; laid out again, it would measure each line at several of its words.
TEST_F(LabelTest, AWordWrappedLabelPaintedAgainIsNotLaidOutAgain)
{
    const String caption = "Each lift joint is checked for sliding, overturning and uplift under the seven load "
                           "cases of the dam, joint by joint, from the base up to the crest";
    const struct Case {
        TAlignment Alignment;
        TTextLayout Layout;
        bool Enabled;
    } cases[] = {{taLeftJustify, tlTop, true}, {taCenter, tlCenter, true}, {taRightJustify, tlBottom, false}};
    for (const Case& c : cases) {
        auto* label = new TLabel(&Host);
        label->SetParent(&Host);
        label->SetWordWrap(true);
        label->SetBounds(10, 10, 150, 13);
        label->SetAlignment(c.Alignment);
        label->SetLayout(c.Layout);
        label->SetEnabled(c.Enabled);
        label->SetCaption(caption);
        TestProcess();
        TCountingFonts fonts;
        label->Invalidate();
        TestProcess();
        EXPECT_LE(fonts.Measured, 2 * (c.Enabled ? 1 : 2) * caption.Length()) << c.Alignment;
        delete label;
    }
}

// A label whose caption, font, width or format changes shows what a label made so from the start
// shows, at the size it takes.
TEST_F(LabelTest, AChangedLabelShowsWhatOneMadeSoShows)
{
    struct State {
        String Caption = "Uplift under the heel of the dam && its drains";
        Integer FontSize = 8;
        TFontStyles FontStyle;
        bool WordWrap = true;
        bool ShowAccelChar = true;
        TAlignment Alignment = taLeftJustify;
        bool AutoSize = true;
        Integer Width = 160;   // wrapped to
    };
    // Labels 60 pixels high where not sized to their caption.
    const auto setWidth = [](TLabel& label, const State& s) {
        label.SetBounds(10, label.Top(), s.Width, s.AutoSize ? 13 : 60);
    };
    // made so from the start: laid out first in the state
    const auto made = [&](Integer top, const State& s) {
        auto* label = new TLabel(&Host);
        label->SetParent(&Host);
        label->SetAutoSize(false);
        label->SetBounds(10, top, s.Width, 13);
        setWidth(*label, s);
        label->Font().SetSize(s.FontSize);
        label->Font().SetStyle(s.FontStyle);
        label->SetWordWrap(s.WordWrap);
        label->SetShowAccelChar(s.ShowAccelChar);
        label->SetAlignment(s.Alignment);
        label->SetCaption(s.Caption);
        label->SetAutoSize(s.AutoSize);
        return label;
    };
    // brought to the state from the first: what differs set
    const auto changed = [&](TLabel& label, const State& s) {
        const State first;
        if (s.Caption != first.Caption) label.SetCaption(s.Caption);
        if (s.FontSize != first.FontSize) label.Font().SetSize(s.FontSize);
        if (s.FontStyle != first.FontStyle) label.Font().SetStyle(s.FontStyle);
        if (s.WordWrap != first.WordWrap) label.SetWordWrap(s.WordWrap);
        if (s.ShowAccelChar != first.ShowAccelChar) label.SetShowAccelChar(s.ShowAccelChar);
        if (s.Alignment != first.Alignment) label.SetAlignment(s.Alignment);
        if (s.AutoSize != first.AutoSize) label.SetAutoSize(s.AutoSize);
        if (s.Width != label.Width()) setWidth(label, s);
    };
    const auto with = [](const std::function<void(State&)>& change) {
        State s;
        change(s);
        return s;
    };
    const struct Case {
        const char* Name;
        State Final;
    } cases[] = {
        {"caption", with([](State& s) { s.Caption = "Normal &stress along the joint at the toe"; })},
        {"font", with([](State& s) { s.FontSize = 11; })},
        {"font style", with([](State& s) { s.FontStyle = {TFontStyle::fsBold}; })},
        {"wrapping", with([](State& s) { s.WordWrap = false; })},
        {"accelerators", with([](State& s) { s.ShowAccelChar = false; })},
        {"alignment", with([](State& s) { s.Alignment = taRightJustify; })},
        {"width of a label not sized to its caption", with([](State& s) {
             s.AutoSize = false;
             s.Width = 90;
         })},
    };
    Host.SetBounds(0, 0, 400, 300);
    for (const Case& c : cases) {
        TLabel* label = made(4, State{});
        Picture(label);   // shown, and so laid out, before the change
        // a label sized to its caption wraps it to the width it has
        State final = c.Final;
        if (final.AutoSize) final.Width = label->Width();
        changed(*label, final);
        TLabel* fresh = made(140, final);
        EXPECT_EQ(label->Width(), fresh->Width()) << c.Name;
        EXPECT_EQ(label->Height(), fresh->Height()) << c.Name;
        EXPECT_EQ(Picture(label), Picture(fresh)) << c.Name;
        delete label;
        delete fresh;
    }
}

// A word-wrapped label far taller than its window shows there what it shows drawn whole, whichever
// of its lines the window's edges cut, letters reaching above and below their lines among them
// (italic, accented capitals, commas below, marks stacked on their letters, letters of other
// scripts, right to left and joined); painting it measures and draws the lines seen, not all of
// them, whatever their script.
TEST_F(LabelTest, ALabelTallerThanItsWindowShowsItsLinesSeenAsDrawnWhole)
{
    const char* const pieces[] = {
        "Uplift \u00C0\u00C8 under the heel of the dam, \u0136\u0146 fj ",
        "e\u0301\u0302\u0303 a\u0323\u0324\u0325 \u00C5\u0301\u0302 dam ",
        "\u05E9\u05DC\u05D5\u05DD \u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 (1) ",
        "\u202Eabc\u202C \u2067x\u2069 a\tb \u200Bc\u200D ",
    };
    for (const char* piece : pieces) {
        String caption;
        while (caption.Length() < 18000) caption += piece;
        auto* label = new TLabel(&Host);
        label->SetParent(&Host);
        label->Font().SetName("Times New Roman");
        label->Font().SetHeight(-16);
        label->Font().SetStyle({TFontStyle::fsItalic});
        label->SetAutoSize(false);
        label->SetCaption(caption);
        label->SetWordWrap(true);
        label->SetBounds(10, 0, 150, 13);
        label->SetAutoSize(true);   // wrapped to 150 pixels
        TestProcess();
        ASSERT_GT(label->Width(), 100) << piece;
        ASSERT_GT(label->Height(), 50 * Host.ClientHeight()) << piece;
        TBitmap whole;
        whole.SetSize(label->Width(), label->Height());
        whole.Canvas().Brush().SetColor(label->Color());
        whole.Canvas().FillRect(Rect(0, 0, whole.Width(), whole.Height()));
        whole.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        whole.Canvas().Font().Assign(label->Font());
        TRect r = Rect(0, 0, whole.Width(), whole.Height());
        DrawText(whole.Canvas().Handle(), caption, -1, &r, DT_EXPANDTABS | DT_WORDBREAK);
        const Integer border = Host.BorderWidthNC();
        // the window's top and bottom edges between two lines, and cutting lines
        const Integer line = whole.Canvas().GetTextMetrics().tmHeight;
        std::vector<Integer> tops{-7, -1003, Host.ClientHeight() - label->Height() + 5};
        for (Integer k = 10; k < 40; ++k) tops.insert(tops.end(), {-k * line, Host.ClientHeight() - k * line});
        for (const Integer top : tops) {
            label->SetTop(top);
            ASSERT_EQ(label->Height(), whole.Height()) << piece;
            TCountingFonts fonts;
            label->Invalidate();
            TestProcess();
            TBitmap shot;
            TestGrab(&Host, shot);
            EXPECT_LT(fonts.Measured, caption.Length() / 20) << piece << " " << top;
            EXPECT_LT(fonts.Rendered, caption.Length() / 20) << piece << " " << top;
            Integer differ = 0;
            for (Integer y = 0; y < Host.ClientHeight(); ++y)
                for (Integer x = 0; x < label->Width(); ++x)
                    differ += ColorToRGB(shot.Canvas().Pixel(label->Left() + x + border, y + border)) !=
                              ColorToRGB(whole.Canvas().Pixel(x, y - top));
            EXPECT_EQ(differ, 0) << piece << " " << top;
        }
        delete label;
    }
}
