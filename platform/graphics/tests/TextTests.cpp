#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <tuple>

#include "TestSupport.h"
#include "platform/graphics/Backend.h"
#include "platform/graphics/ColorGlyphs.h"
#include "platform/graphics/GdiApi.h"
#include "platform/testing/support/CountingFonts.h"

// A line in a failure's message: its text in quotes, then its width.
void PrintTo(const TTextLine& line, std::ostream* out) { *out << '"' << line.Text.ToUtf8() << "\" " << line.Width; }

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        WhiteBitmap(Bmp, 80, 30);
        C().Font().SetName("Tahoma");
        C().Font().SetSize(8);
        C().Font().SetColor(clBlack);
    }
    TCanvas& C() { return Bmp.Canvas(); }
    TBitmap Bmp;
};

// Ink pixels (not the background colour) inside and outside a rectangle.
std::pair<int, int> Ink(TBitmap& bmp, const TRect& r, TColor background)
{
    int in = 0, out = 0;
    for (Integer y = 0; y < bmp.Height(); ++y)
        for (Integer x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixel(x, y) != background) (r.Contains({x, y}) ? in : out)++;
    return {in, out};
}

TEST_F(Text, FontsArePinnedAndMeasurementIsStable)
{
    std::vector<String> families = FontEngine().Families();
    for (const char* name : {"Tahoma", "MS Sans Serif", "Marlett", "Wingdings", "Symbol", "Liberation Sans",
                             "Liberation Serif", "Liberation Mono"})
        EXPECT_NE(std::find(families.begin(), families.end(), String(name)), families.end()) << name;
    EXPECT_EQ(C().Font().Height(), -11);
    EXPECT_EQ(C().TextWidth("Dam"), 21);
    EXPECT_EQ(C().TextHeight("Dam"), 13);
    TTextMetric tm = C().GetTextMetrics();
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    C().Font().SetName("Arial");   // Liberation Sans has Arial's measures
    EXPECT_EQ(C().TextWidth("Dam"), 21);
    EXPECT_EQ(C().TextHeight("Dam"), 12);
}

TEST_F(Text, EveryPinnedFontHasACellOfAFewPixelsAtEightPoints)
{
    // fonts made of embedded bitmaps keep their ascent and descent in design units too
    for (const char* name : {"Tahoma", "MS Sans Serif", "System", "Symbol", "Marlett", "Wingdings",
                             "Liberation Sans", "Liberation Mono"}) {
        C().Font().SetName(name);
        for (bool bold : {false, true}) {
            C().Font().SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
            const TTextMetric tm = C().GetTextMetrics();
            EXPECT_GE(tm.tmHeight, 10) << name << " bold " << bold;
            EXPECT_LE(tm.tmHeight, 16) << name << " bold " << bold;
            EXPECT_EQ(C().TextHeight("Dam"), tm.tmHeight) << name;
        }
    }
}

TEST_F(Text, TextOutDrawsFromTheTopLeftWithAnOpaqueBackground)
{
    C().Brush().SetColor(clYellow);
    C().TextOut(5, 4, "Dam");
    const TRect box = Bounds(5, 4, 21, 13);
    auto [notWhite, outside] = Ink(Bmp, box, clWhite);
    EXPECT_EQ(notWhite, 21 * 13);   // background and letters fill the box exactly
    EXPECT_EQ(outside, 0);
    auto [notYellow, around] = Ink(Bmp, box, clYellow);
    EXPECT_GT(notYellow, 15);       // the letters
    EXPECT_LT(notYellow, 21 * 13 / 2);
    EXPECT_EQ(around, 80 * 30 - 21 * 13);
    EXPECT_EQ(C().PenPos(), Point(26, 4));
}

TEST_F(Text, TransparentTextLeavesTheBackground)
{
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().TextOut(5, 4, "Dam");
    auto [in, out] = Ink(Bmp, Bounds(5, 4, 21, 13), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_LT(in, 21 * 13 / 2);
    EXPECT_EQ(out, 0);
}

// Colours and modes set on the handle after choosing a brush or font colour are the ones the text
// takes: the pending brush and font do not overrule them at the next drawing.
TEST_F(Text, HandleStateSetAfterChoosingBrushAndFontHolds)
{
    struct Case {
        const char* name;
        void (*set)(TCanvas&);
        TColor letters;
    };
    const Case cases[] = {
        {"transparent over a yellow brush",
         [](TCanvas& c) { c.Brush().SetColor(clYellow); c.SetBkMode(TRANSPARENT); }, clBlack},
        {"blue text over a red font",
         [](TCanvas& c) { c.Font().SetColor(clRed); c.SetTextColor(clBlue); c.SetBkMode(TRANSPARENT); }, clBlue},
        {"background colour over a solid brush",
         [](TCanvas& c) { c.Brush().SetColor(clYellow); c.SetBkColor(clWhite); }, clBlack},
    };
    for (const Case& k : cases) {
        WhiteBitmap(Bmp, 80, 30);
        C().Font().SetColor(clBlack);
        k.set(C());
        C().TextOut(5, 4, "Dam");
        Integer letters = 0, other = 0;
        for (Integer y = 0; y < Bmp.Height(); ++y)
            for (Integer x = 0; x < Bmp.Width(); ++x) {
                const TColor c = C().Pixel(x, y);
                if (c == k.letters) ++letters;
                else if (c != clWhite) ++other;
            }
        EXPECT_GT(letters, 15) << k.name;
        EXPECT_EQ(other, 0) << k.name;   // nothing under or between the letters
    }
}

TEST_F(Text, TextAlignmentMovesTheReferencePoint)
{
    C().Brush().SetStyle(TBrushStyle::bsClear);
    SetTextAlign(C().Handle(), TA_RIGHT | TA_BOTTOM);
    C().TextOut(40, 20, "Dam");
    auto [in, out] = Ink(Bmp, Rect(40 - 21, 20 - 13, 40, 20), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_EQ(out, 0);
}

TEST_F(Text, TextRectClipsToItsRectangle)
{
    C().Brush().SetColor(clAqua);
    C().TextRect(Rect(5, 5, 12, 10), 3, 3, "Dam");
    auto [in, out] = Ink(Bmp, Rect(5, 5, 12, 10), clWhite);
    EXPECT_EQ(in, 7 * 5);
    EXPECT_EQ(out, 0);
}

TEST_F(Text, DrawTextMeasuresWrapsAndAligns)
{
    HDC dc = C().Handle();
    TRect r = Rect(0, 0, 30, 0);
    EXPECT_EQ(DrawText(dc, "Dam Dam Dam", -1, &r, DT_CALCRECT | DT_WORDBREAK), 3 * 13);
    EXPECT_EQ(r, Rect(0, 0, 21, 39));
    r = Rect(0, 0, 200, 0);
    EXPECT_EQ(DrawText(dc, "Dam\nDam", -1, &r, DT_CALCRECT), 26);
    EXPECT_EQ(DrawText(dc, "Dam\nDam", -1, &r, DT_CALCRECT | DT_SINGLELINE), 13);
    r = Rect(0, 0, 200, 0);
    DrawText(dc, "&Dam", -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.Width(), 21);
    DrawText(dc, "&Dam", -1, &r, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(r.Width(), 21);

    C().Brush().SetStyle(TBrushStyle::bsClear);
    r = Rect(10, 5, 70, 25);
    EXPECT_EQ(DrawText(dc, "Dam", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 3 + 13);
    auto [in, out] = Ink(Bmp, Rect(10 + 19, 5 + 3, 10 + 19 + 21, 5 + 3 + 13), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_EQ(out, 0);
}

TEST_F(Text, CharacterExtraWidensTheText)
{
    SetTextCharacterExtra(C().Handle(), 2);
    EXPECT_EQ(C().TextWidth("Dam"), 21 + 6);
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().TextOut(5, 4, "Dam");
    auto [in, out] = Ink(Bmp, Bounds(5, 4, 27, 13), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_EQ(out, 0);
}

// Character spacing far beyond any device (a picture file's, on a long text) widens the text
// to the end of the integer range, not round past it.
TEST_F(Text, CharacterExtraFarBeyondTheDeviceStopsAtTheIntegerEnd)
{
    const String text(std::u16string(40000, u'i'));
    C().SetTextCharacterExtra(65535);
    EXPECT_EQ(C().TextWidth(text), 2147483647);
    const std::vector<Integer> extents = C().PartialExtents(text);
    EXPECT_EQ(extents[1], 2 * C().TextWidth("i"));
    EXPECT_EQ(extents.back(), 2147483647);
    C().TextOut(2, 2, text);   // the first letters, a device's width apart
    auto [in, out] = Ink(Bmp, Bounds(2, 2, 12, 14), clWhite);
    EXPECT_GT(in, 3);
    EXPECT_EQ(out, 0);
}

// The letters a text draws in part of the device are those it draws whole, cut to that part:
// small and large, turned or not, each letter alone (as a text given its advances draws them)
// and the text at once.
TEST(TextMasks, APartSeenIsThePartOfTheWholeText)
{
    struct Case {
        const char* Font;
        Integer Height, Orientation;
        TFontStyles Style;
        const char* Text;
    } cases[] = {
        {"Tahoma", -11, 0, {}, "g"},          {"Tahoma", -11, 0, {}, "Dam stability"},
        {"Arial", -60, 300, {TFontStyle::fsBold, TFontStyle::fsItalic}, "W"},
        {"Times New Roman", -37, 900, {TFontStyle::fsUnderline}, "fj"},
        {"Arial", -300, 0, {}, "Q"},
    };
    // the set pixels of a mask within a part, whether it holds bits or runs, row by row
    auto pixels = [](const TGlyphMask& mask, const TRect& part) {
        std::vector<TPoint> set;
        for (Integer y = 0; y < mask.Height; ++y)
            mask.ForEachRun(y, [&](Integer first, Integer end) {
                for (Integer x = first; x < end; ++x)
                    if (part.Contains({mask.OriginX + x, mask.OriginY + y})) set.push_back({mask.OriginX + x, mask.OriginY + y});
            });
        return set;
    };
    // the box of pixels
    auto box = [](const std::vector<TPoint>& set) {
        TRect r;
        for (const TPoint& p : set) UnionRect(r, r, Bounds(p.X, p.Y, 1, 1));
        return r;
    };
    const TRect everything{-100000, -100000, 100000, 100000};
    for (const Case& c : cases) {
        TFontSpec font;
        font.Name = c.Font;
        font.Height = c.Height;
        font.Orientation = c.Orientation;
        font.Style = c.Style;
        const TGlyphMask whole = FontEngine().Render(font, c.Text, everything);
        ASSERT_GT(whole.Width, 0) << c.Font << " " << c.Text;
        for (const TRect& part : {Rect(whole.OriginX + 1, whole.OriginY + 1, whole.OriginX + whole.Width / 2, whole.OriginY + whole.Height),
                                  Rect(-3, -3, 4, 5), Rect(whole.OriginX + whole.Width - 2, whole.OriginY, 100000, 100000)}) {
            const TGlyphMask seen = FontEngine().Render(font, c.Text, part);
            const std::vector<TPoint> expected = pixels(whole, part);
            EXPECT_EQ(pixels(seen, everything), expected) << c.Font << " " << c.Text;
            // the mask is the box of its pixels
            EXPECT_EQ(Bounds(seen.OriginX, seen.OriginY, seen.Width, seen.Height), box(expected)) << c.Font << " " << c.Text;
        }
    }
}

// Large and turned letters are filled as outlines: the toolkit shares the fills of some pictures
// out among a pool of threads and waits for them, and a text waited that way for every few rows
// of its letters (a metafile of a thousand such texts took seconds).  Drawing a text never waits
// for another thread.
TEST(TextMasks, LargeAndTurnedTextsAreDrawnWithoutWaitingForOtherThreads)
{
    auto waits = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    const TRect everything{-100000, -100000, 100000, 100000};
    auto draw = [&] {
        for (Integer height : {-70, -120, -200})
            for (Integer orientation : {0, 450, 2250}) {
                TFontSpec font;
                font.Name = "Arial";
                font.Height = height;
                font.Orientation = orientation;
                EXPECT_GT(FontEngine().Render(font, "Stability of the dam", everything).Width, 0);
            }
    };
    draw();   // the font's files read
    const long before = waits();
    draw();
    EXPECT_LT(waits() - before, 3);
}

// The rows the font engine says a text reaches without laying it out hold every pixel the text
// sets: each letter below U+0300 alone and words of the tallest and deepest letters, texts of
// other scripts, right to left and joined, marks stacked on their letters, bidirectional and
// zero-width controls, tabs, in fonts small and large (filled as outlines), bold, italic and
// underlined, outline and bitmap fonts.  A turned font's text it leaves be.
TEST(TextMasks, TheRowsATextReachesHoldEveryPixelItSets)
{
    struct Case {
        const char* Font;
        Integer Height;
        TFontStyles Style;
        bool EveryLetter;
    } cases[] = {
        {"Tahoma", -11, {}, true},
        {"Tahoma", -11, {TFontStyle::fsBold, TFontStyle::fsUnderline}, true},
        {"Times New Roman", -37, {TFontStyle::fsItalic, TFontStyle::fsStrikeOut}, true},
        {"Liberation Mono", 13, {TFontStyle::fsBold, TFontStyle::fsItalic}, false},
        {"MS Sans Serif", -11, {}, true},
        {"Symbol", -16, {}, false},
        {"Arial", -300, {TFontStyle::fsItalic, TFontStyle::fsUnderline}, false},
    };
    std::vector<String> texts = {"\u00C5\u00C9\u00D1gjpqy|()[]{}\u0192\u01FA", "fi ffl \u00DFQ_j", "ab ab ab", " ", "",
                                 "e\u0301", "\u00C5\u0301\u0302\u0303\u0304\u0306 g\u0323\u0324\u0325\u0326",
                                 "\u30C0\u30E0", "\u0627\u0644\u0639\u0631\u0628\u064A\u0651\u064E\u0629",
                                 "\u05E9\u05C1\u05DC\u05D5\u05DD (x)", "\u202Eabc\u202C \u2067x\u2069 [\u05D0]",
                                 "tab\tbed", "a\u200Bb\u200C\u200D\uFEFFc", "\u0915\u094D\u0937\u093F\u0902",
                                 "\u0E01\u0E34\u0E48\u0E49", "\x01\x7F\u0085\uFFFE", "\U0001D400\U0001F600"};
    const TRect everything{-100000, -100000, 100000, 100000};
    for (const Case& c : cases) {
        TFontSpec font;
        font.Name = c.Font;
        font.Height = c.Height;
        font.Style = c.Style;
        std::vector<String> all = texts;
        if (c.EveryLetter)
            for (char16_t letter = 0x20; letter < 0x300; ++letter)
                if (letter < 0x7F || letter >= 0xA0) all.push_back(String(std::u16string(1, letter)));
        for (const String& text : all) {
            const std::optional<std::pair<Integer, Integer>> rows = FontEngine().RowsReached(font, text);
            ASSERT_TRUE(rows) << c.Font << " " << c.Height << " " << text.ToUtf8();
            const TGlyphMask mask = FontEngine().Render(font, text, everything);
            for (Integer y = 0; y < mask.Height; ++y) {
                bool set = false;
                mask.ForEachRun(y, [&](Integer, Integer) { set = true; });
                if (!set) continue;
                EXPECT_GE(mask.OriginY + y, rows->first) << c.Font << " " << c.Height << " " << text.ToUtf8();
                EXPECT_LT(mask.OriginY + y, rows->second) << c.Font << " " << c.Height << " " << text.ToUtf8();
            }
        }
    }
    TFontSpec font;
    font.Name = "Tahoma";
    font.Orientation = 900;
    EXPECT_FALSE(FontEngine().RowsReached(font, "Dam"));
}

// Texts drawn where the clip leaves a single row of the device paint in that row what they paint
// there drawn whole, and nothing elsewhere: a text is left out only where none of its pixels could
// reach the row.  Lines of a paragraph wrapped from above the device to below it, cut by each row
// at every height of their letters; texts by their baseline and by their bottom, their boxes above
// and below the device; an opaque rectangle far from its text; small, italic, bold and underlined
// letters and those of a bitmap font, transparent and opaque, at one and two pixels a unit.
TEST(TextClip, ATextClippedToARowPaintsThereWhatItPaintsWhole)
{
    const struct Case {
        const char* Font;
        Integer Height;
        TFontStyles Style;
        Integer Ratio;
        bool Opaque;
    } cases[] = {
        {"Tahoma", -11, {}, 1, false},
        {"Times New Roman", -37, {TFontStyle::fsItalic}, 1, false},
        {"Tahoma", -26, {TFontStyle::fsBold, TFontStyle::fsUnderline}, 2, true},
        {"Times New Roman", -16, {TFontStyle::fsItalic}, 1, true},
        {"MS Sans Serif", -11, {}, 2, false},
        {"MS Sans Serif", -11, {TFontStyle::fsItalic}, 1, true},
    };
    // accented capitals reach above the box of their text, and letters with a comma below under it
    const String paragraph = "Uplift under the heel \u00C0\u00C8\u0170 fj of the dam, gjpqy| \u0218\u021B with its drains "
                             "((Q_j)) checked \u00C0\u00C8\u0170 joint by joint \u0218\u021B from the base \u00C0\u00C8\u0170 "
                             "to the crest \u0218\u021B and back \u00C0\u00C8\u0170 again";
    constexpr Integer Width = 120, Height = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Font) + " " + std::to_string(c.Height) + ", " + std::to_string(c.Ratio) + " pixels a unit");
        auto draw = [&](TCanvas& canvas) {
            canvas.Font().SetName(c.Font);
            canvas.Font().SetHeight(c.Height);
            canvas.Font().SetStyle(c.Style);
            canvas.Font().SetColor(clBlack);
            canvas.Brush().SetColor(clYellow);
            canvas.Brush().SetStyle(c.Opaque ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
            HDC dc = canvas.Handle();
            const Integer line = canvas.TextHeight("Dam");
            TRect r{2, -line - line / 2, Width - 2, Height + 2 * line};
            DrawTextLines(dc, TextLines(dc, paragraph, r.Width(), DT_WORDBREAK), &r, DT_WORDBREAK);
            // boxes ending where the device begins and beginning where it ends
            dc->SetTextAlign(TA_BASELINE);
            for (const auto& [x, text] : {std::pair{2, "gjpq fj"}, {45, "\u0218\u021B|"}, {80, "\u0122\u0137"}})
                dc->ExtTextOut(x, -canvas.GetTextMetrics().tmDescent, 0, nullptr, text);
            dc->SetTextAlign(TA_BOTTOM);
            for (const auto& [x, text] : {std::pair{2, "\u00C0\u00C8 fj"}, {45, "\u01FA\u01D7"}, {80, "\u0170"}})
                dc->ExtTextOut(x, Height + line, 0, nullptr, text);
            dc->SetTextAlign(TA_TOP);
            const TRect band{0, Height - 3, Width, Height + 3};
            dc->ExtTextOut(5, -400, ETO_OPAQUE | ETO_CLIPPED, &band, "Dam");
            const TRect top{Width / 2, -3, Width, 2};
            dc->ExtTextOut(5, 400, ETO_OPAQUE, &top, "Dam");
        };
        // drawn whole: on a device reaching far above and below the rows compared, which holds every
        // text that may reach them, so that none of those is left out there
        constexpr Integer Margin = 150;
        TDenseDevice whole(Width, Height + 2 * Margin, c.Ratio);
        {
            TCanvas canvas(&whole);
            canvas.SetViewportOrg(0, Margin);
            draw(canvas);
        }
        const Integer pixels = Width * c.Ratio;
        const auto shown = whole.Pixels.begin() + ptrdiff_t(Margin) * c.Ratio * pixels;
        ASSERT_GT(std::count_if(shown, shown + ptrdiff_t(Height) * c.Ratio * pixels,
                                [](Cardinal p) { return (p & 0xFFFFFF) != 0xFFFFFF; }), 100);
        for (Integer y = 0; y < Height; ++y) {
            TDenseDevice row(Width, Height, c.Ratio);
            TCanvas canvas(&row);
            canvas.IntersectClipRect(0, y, Width, y + 1);
            draw(canvas);
            for (Integer py = 0; py < Height * c.Ratio; ++py) {
                const bool seen = py / c.Ratio == y;
                for (Integer px = 0; px < pixels; ++px) {
                    const Cardinal expected = seen ? shown[ptrdiff_t(py) * pixels + px] & 0xFFFFFF : 0xFFFFFF;
                    if (row.At(px, py) != expected) {
                        ADD_FAILURE() << "clipped to row " << y << ", pixel " << px << ", " << py;
                        py = Height * c.Ratio;
                        break;
                    }
                }
            }
        }
    }
}

// A text given its characters' advances (a metafile's) puts each letter where they say, whatever
// the font's own advances, left or right aligned, on a device of one or two pixels per unit.
TEST(TextAdvances, EachLetterStartsWhereTheAdvancesSay)
{
    const struct {
        int Align;
        Integer X;   // the reference point's
        Integer Ratio;
    } cases[] = {{TA_LEFT, 2, 1}, {TA_RIGHT, 70, 1}, {TA_LEFT, 2, 2}, {TA_RIGHT, 70, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Align) + " at " + std::to_string(c.X) + ", " + std::to_string(c.Ratio) + " pixels per unit");
        TDenseDevice given(80, 16, c.Ratio), expected(80, 16, c.Ratio);
        TCanvas a(&given), b(&expected);
        for (TCanvas* canvas : {&a, &b}) {
            canvas->Font().SetName("Tahoma");
            canvas->Font().SetSize(8);
            canvas->Brush().SetStyle(TBrushStyle::bsClear);
        }
        a.SetTextAlign(c.Align);
        a.Execute({.Kind = TCanvasOp::opText, .Points = {{c.X, 2}}, .Text = "IaIm", .Advances = {10, 3, 20, 12}});
        const Integer left = c.Align == TA_RIGHT ? c.X - 45 : c.X;
        const std::pair<Integer, const char*> letters[] = {{0, "I"}, {10, "a"}, {13, "I"}, {33, "m"}};
        for (const auto& [at, letter] : letters) b.TextOut(left + at, 2, letter);
        EXPECT_EQ(given.Pixels, expected.Pixels);
    }
}

TEST_F(Text, TabsGoToTheirStops)
{
    HDC dc = C().Handle();
    const Integer stops[2] = {40, -100};
    // "Dam" at 0, the next at the stop 40, the last right-aligned to end at 100
    EXPECT_EQ(GetTabbedTextExtent(dc, "Dam\tDam\tDam", -1, 2, stops), (13u << 16) | 100u);
    EXPECT_EQ(GetTabbedTextExtent(dc, "Dam", -1, 0, nullptr), (13u << 16) | 21u);
    C().Brush().SetStyle(TBrushStyle::bsClear);
    TabbedTextOut(dc, 0, 0, "Dam\tDam", -1, 2, stops, 0);
    auto [in, out] = Ink(Bmp, Rect(40, 0, 61, 13), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_GT(out, 15);   // the first word
}

TEST_F(Text, TurnedFontRunsUpwards)
{
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().Font().SetOrientation(900);
    C().TextOut(10, 28, "Dam");
    // the text runs up from the reference point, its top to the left
    auto [in, out] = Ink(Bmp, Rect(10 - 1, 28 - 22, 10 + 14, 29), clWhite);
    EXPECT_GT(in, 15);
    EXPECT_EQ(out, 0);
}

// A damaged picture may turn its text by any number of tenths of a degree: past a whole turn the
// text lies as at the same angle within one turn, down to the most negative number.
TEST_F(Text, TurnsBeyondAWholeTurnDrawAsWithinOne)
{
    auto drawn = [](Integer orientation) {
        TBitmap bmp;
        WhiteBitmap(bmp, 60, 60);
        bmp.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        bmp.Canvas().Font().SetName("Tahoma");
        bmp.Canvas().Font().SetSize(8);
        bmp.Canvas().Font().SetOrientation(orientation);
        bmp.Canvas().TextOut(30, 30, "Dam");
        std::vector<TColor> pixels;
        for (Integer y = 0; y < bmp.Height(); ++y)
            for (Integer x = 0; x < bmp.Width(); ++x)
                pixels.push_back(bmp.Canvas().Pixel(x, y));
        return pixels;
    };
    const std::pair<Integer, Integer> cases[] = {{900 + 3 * 3600, 900}, {-1800 - 3600, -1800}, {INT32_MIN, -848}};
    for (const auto& [turned, within] : cases)
        EXPECT_EQ(drawn(turned), drawn(within)) << turned;
}

// Markup or a damaged picture asking for a font a million pixels high gets the largest height,
// also through a mapping that magnifies; only the pixels on the bitmap are rendered.
TEST_F(Text, HugeFontsAreCutToTheLargestHeight)
{
    C().Brush().SetStyle(TBrushStyle::bsClear);
    C().Font().SetHeight(-1000000);
    EXPECT_EQ(C().TextHeight("H"), 4828);   // the cell of 4096-pixel characters
    // the bitmap lies inside the left stem of the first letter
    C().TextOut(-500, -2000, "HHH");
    EXPECT_EQ(Ink(Bmp, Rect(0, 0, 80, 30), clWhite), std::pair(80 * 30, 0));
    C().Font().SetOrientation(900);
    C().TextOut(0, 3000, "a long text in a huge font, turned");
    C().Font().SetOrientation(0);
    C().SetMapMode(MM_ANISOTROPIC);
    C().SetWindowExt(1, 1);
    C().SetViewportExt(100000, 100000);
    C().Font().SetHeight(-4096);
    EXPECT_EQ(C().TextHeight("H"), 0);
    C().TextOut(0, 0, "x");
}

// Markup asking for a font one pixel high gets spaces that have no width: a tab then expands to
// nothing instead of to spaces without end.
TEST_F(Text, TabsOfAFontWhoseSpaceHasNoWidthExpandToNothing)
{
    C().Font().SetHeight(-1);
    ASSERT_EQ(C().TextWidth(" "), 0);
    TRect r = Rect(0, 0, 80, 30);
    EXPECT_GT(DrawText(C().Handle(), "a\tb", -1, &r, DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT), 0);
    EXPECT_EQ(r.Width(), C().TextWidth("ab"));
}

// Tabs expanded as the text's width grows, the whole text so far measured again for every space
// added: what the expansion must still give, in a time growing with the square of the length.
String TabsExpandedSpaceBySpace(TCanvas& c, const String& s)
{
    String out;
    const Integer tab = std::max<Integer>(1, c.GetTextMetrics().tmAveCharWidth * 8);
    for (int i = 1; i <= s.Length(); ++i) {
        if (s[i] != u'\t') {
            out += s[i];
            continue;
        }
        Integer w = c.TextWidth(out);
        const Integer target = (w / tab + 1) * tab;
        for (Integer wider = c.TextWidth(out + u' '); wider <= target && wider > w; wider = c.TextWidth(out + u' ')) {
            out += u' ';
            w = wider;
        }
    }
    return out;
}

TEST_F(Text, TabsExpandToTheSpacesOfMeasuringTheWholeTextAgainPerSpace)
{
    struct Case {
        const char* Font;
        Integer Size;
        TFontStyles Style;
        int CharExtra;
        const char* Text;
    } cases[] = {
        {"Tahoma", 8, {}, 0, "a\tb"},
        {"Tahoma", 8, {}, 0, "\t\tx"},
        {"Tahoma", 8, {}, 0, "Dam\tWeight\t12.5 kN\tok\t"},
        {"Tahoma", 8, {}, 0, "joint 1\tuplift\nthe longer second line\tz\r\n\tthird"},
        {"Tahoma", 10, {TFontStyle::fsBold}, 0, "W\tWW\tWWW\tWWWW\tWWWWW\tWWWWWWWWW\t."},
        {"Arial", 10, {TFontStyle::fsBold}, 0, "il\tli\t&&\t&x\t"},
        {"Courier New", 9, {}, 0, "1\t22\t333\t4444\t55555\t666666\t7777777\t88888888\t9"},
        {"Times New Roman", 12, {TFontStyle::fsItalic}, 0, "f\tff\tfff\tj\tT\tV\tA"},
        {"Tahoma", 8, {}, 3, "spaced\tout\ttext\t"},
        {"Tahoma", 14, {TFontStyle::fsUnderline}, 0, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn"},
    };
    for (const Case& c : cases) {
        C().Font().SetName(c.Font);
        C().Font().SetSize(c.Size);
        C().Font().SetStyle(c.Style);
        C().SetTextCharacterExtra(c.CharExtra);
        const String text = c.Text;
        const String expected = TabsExpandedSpaceBySpace(C(), text);
        TRect byTabs = Rect(0, 0, 1000, 100), bySpaces = byTabs;
        DrawText(C().Handle(), text, -1, &byTabs, DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
        DrawText(C().Handle(), expected, -1, &bySpaces, DT_NOPREFIX | DT_CALCRECT);
        EXPECT_EQ(byTabs, bySpaces) << c.Text;
        // drawn: the same pixels, underlined spaces included
        TBitmap expanded, spaced;
        for (auto [bitmap, s, flags] : {std::tuple{&expanded, text, UINT{DT_EXPANDTABS}}, std::tuple{&spaced, expected, UINT{0}}}) {
            WhiteBitmap(*bitmap, bySpaces.Width() + 8, bySpaces.Height() + 4);
            bitmap->Canvas().Font().Assign(C().Font());
            bitmap->Canvas().SetTextCharacterExtra(c.CharExtra);
            TRect r = Rect(0, 0, bitmap->Width(), bitmap->Height());
            DrawText(bitmap->Canvas().Handle(), s, -1, &r, flags | DT_NOPREFIX);
        }
        const std::string ink = Picture(spaced, clBlack);
        EXPECT_TRUE(Picture(expanded, clBlack) == ink) << c.Text;
        EXPECT_NE(ink.find('X'), std::string::npos) << c.Text;
    }
    C().SetTextCharacterExtra(0);
}

TEST_F(Text, DrawTextPlacesLinesByItsFlags)
{
    HDC dc = C().Handle();
    C().Brush().SetStyle(TBrushStyle::bsClear);
    struct Case {
        UINT Flags;
        TRect Expected;   // where the ink must lie
    };
    const TRect r = Rect(4, 2, 76, 28);
    for (Case c : {Case{DT_SINGLELINE | DT_RIGHT, Rect(76 - 21, 2, 76, 2 + 13)},
                   Case{DT_SINGLELINE | DT_BOTTOM, Rect(4, 28 - 13, 4 + 21, 28)},
                   Case{DT_SINGLELINE | DT_CENTER | DT_BOTTOM, Rect(4 + 25, 28 - 13, 4 + 25 + 21, 28)}}) {
        WhiteBitmap(Bmp, 80, 30);
        TRect box = r;
        DrawText(dc, "Dam", -1, &box, c.Flags);
        auto [in, out] = Ink(Bmp, c.Expected, clWhite);
        EXPECT_GT(in, 15) << c.Flags;
        EXPECT_EQ(out, 0) << c.Flags;
    }
    // the accelerator's underline: one row under the "D" only
    WhiteBitmap(Bmp, 80, 30);
    TRect box = Rect(0, 0, 80, 30);
    DrawText(dc, "&Dam", -1, &box, 0);
    const Integer underline = 11 + 1;
    const Integer dWidth = C().TextWidth("D");
    for (Integer x = 0; x < dWidth; ++x) EXPECT_EQ(C().Pixel(x, underline), clBlack) << x;
    EXPECT_EQ(C().Pixel(dWidth + 1, underline), clWhite);
}

TEST_F(Text, EndEllipsisShortensToTheWidth)
{
    HDC dc = C().Handle();
    TRect r = Rect(0, 0, 40, 20);
    C().Brush().SetStyle(TBrushStyle::bsClear);
    DrawText(dc, "Dam stability review", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    auto [in, out] = Ink(Bmp, Rect(0, 0, 40, 20), clWhite);
    EXPECT_GT(in, 10);
    EXPECT_EQ(out, 0);
}

// What an ellipsis leaves of a head too wide before its tail: the head drops one character (or, for
// a word ellipsis, back to a blank) at a time until it, "..." and the tail fit.
String DroppedOneByOne(TCanvas& canvas, String head, const String& tail, Integer width, bool words)
{
    while (!head.IsEmpty() && canvas.TextWidth(head + "..." + tail) > width) {
        Delete(head, head.Length(), 1);
        while (words && !head.IsEmpty() && head[head.Length()] != u' ') Delete(head, head.Length(), 1);
    }
    return head + "..." + tail;
}

}  // namespace

TEST_F(Text, EllipsesKeepTheLongestPartThatFits)
{
    auto cut = [&](const String& text, Integer width, UINT ellipsis) {
        TRect r = Rect(0, 0, width, 20);
        DrawText(C().Handle(), text, -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX | ellipsis);
        return r.Width();
    };
    const String texts[] = {"Dam stability review", "Uplift under the heel of the dam", "W", "", "a b c d e f"};
    for (const String& text : texts)
        for (Integer width : {0, 5, 12, 30, 47, 80, 400})
            for (bool words : {false, true}) {
                const String left = C().TextWidth(text) <= width ? text : DroppedOneByOne(C(), text, "", width, words);
                EXPECT_EQ(cut(text, width, words ? DT_WORD_ELLIPSIS : DT_END_ELLIPSIS), C().TextWidth(left))
                    << text.ToUtf8() << " in " << width << (words ? " by words" : "");
            }
    // a path keeps its last part and shortens the folders before it
    for (Integer width : {60, 90, 120})
        EXPECT_EQ(cut("C:/Dams/Reviews/2026/joint.ini", width, DT_PATH_ELLIPSIS),
                  C().TextWidth(DroppedOneByOne(C(), "C:/Dams/Reviews/2026", "/joint.ini", width, false)))
            << width;
}

// A number cut to a field keeps its longest start that fits with "…" after it, its whole
// text where it fits: the widths of a field and of the field less one pixel around each start.
TEST_F(Text, ACutTextKeepsItsLongestStartWithAMarkAfterIt)
{
    const String mark = u"\u2026";
    for (const String& text : {String("1,234,567.891"), String("-1.7976931348623157E308"), String("")}) {
        EXPECT_EQ(CutText(C().Handle(), text, C().TextWidth(text)), text) << text.ToUtf8();
        for (Integer n = 0; n < text.Length(); ++n) {
            const String cut = Copy(text, 1, n) + mark;
            const Integer width = C().TextWidth(cut);
            if (width >= C().TextWidth(text)) continue;   // the whole text fits there
            EXPECT_EQ(CutText(C().Handle(), text, width), cut) << text.ToUtf8() << " in " << width;
            if (n > 0) {
                EXPECT_EQ(CutText(C().Handle(), text, width - 1), Copy(text, 1, n - 1) + mark) << text.ToUtf8() << " in " << width - 1;
            }
        }
    }
    EXPECT_EQ(CutText(C().Handle(), "1234", 0), mark);   // no digit fits: the mark alone says so
}

// A long text cut to a narrow cell is measured a few times over, not once per character dropped.
TEST_F(Text, AnEllipsisMeasuresALongTextAFewTimesOver)
{
    String text;
    for (Integer i = 0; i < 2000; ++i) text += "Lnt size=\"3\">";
    TCountingFonts fonts;
    TRect r = Rect(0, 0, 200, 20);
    DrawText(C().Handle(), text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_GT(fonts.Measured, text.Length());
    EXPECT_LT(fonts.Measured, 6 * text.Length());
}

// The lines of a paragraph filled word by word: a word goes on its line while the line with it,
// less its trailing blanks, fits the width, else it begins the next, the blanks before it dropped;
// with DT_EDITCONTROL a word too wide for its line is broken before each character that does not
// fit on it.
std::vector<String> FilledWordByWord(TCanvas& canvas, const String& paragraph, Integer width, bool editControl)
{
    std::vector<String> lines;
    String line;
    for (int i = 1; i <= paragraph.Length();) {
        int j = i;
        while (j <= paragraph.Length() && paragraph[j] != u' ') ++j;
        const String word = Copy(paragraph, i, j - i);
        if (!line.IsEmpty() && canvas.TextWidth(TrimRight(line + word)) > width) {
            lines.push_back(TrimRight(line));
            line = String();
        }
        if (editControl && canvas.TextWidth(line + word) > width) {
            for (int k = 1; k <= word.Length(); ++k) {
                if (!line.IsEmpty() && canvas.TextWidth(line + word[k]) > width) {
                    lines.push_back(line);
                    line = String();
                }
                line += word[k];
            }
        } else {
            line += word;
        }
        for (; j <= paragraph.Length() && paragraph[j] == u' '; ++j) line += u' ';
        i = j;
    }
    lines.push_back(TrimRight(line));
    return lines;
}

TEST_F(Text, WordBreakingFillsEachLineWordByWord)
{
    const String texts[] = {
        "Dam stability review of the gravity section at the heel",
        "  blanks before,   between   and after  ",
        "W\x01 ii\x02\x03 a\x04\x05  \x06 cd",   // control characters end words
        "Uplift",
        "",
        "   ",
        "Supercalifragilistic abutments of the spillway",
        "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb Wwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        u"\u0394\u03b1\u03bc \u6c34\u575d\u7a33\u5b9a \u00e9t\u00e9 \U0001D11E\U0001D11E\U0001D11E",
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
    };
    const struct Font {
        const char* Name;
        Integer Size;
        TFontStyles Style;
        int CharExtra;
    } fonts[] = {{"Tahoma", 8, {}, 0}, {"Times New Roman", 12, {TFontStyle::fsItalic}, 0}, {"Courier New", 9, {}, 3}};
    for (const Font& f : fonts) {
        C().Font().SetName(f.Name);
        C().Font().SetSize(f.Size);
        C().Font().SetStyle(f.Style);
        C().SetTextCharacterExtra(f.CharExtra);
        for (const String& text : texts)
            for (Integer width : {-5, 0, 1, 12, 30, 47, 80, 150, 400})
                for (bool editControl : {false, true}) {
                    const UINT format = DT_WORDBREAK | (editControl ? UINT(DT_EDITCONTROL) : 0u);
                    std::vector<String> lines;
                    for (const TTextLine& line : TextLines(C().Handle(), text, width, format)) {
                        lines.push_back(line.Text);
                        EXPECT_EQ(line.Width, C().TextWidth(line.Text)) << line.Text.ToUtf8();
                    }
                    EXPECT_EQ(lines, FilledWordByWord(C(), text, width, editControl))
                        << f.Name << ": " << text.ToUtf8() << " in " << width << (editControl ? " as an edit" : "");
                }
    }
    // paragraphs end at each line break: CR LF, LF and CR alike
    std::vector<String> paragraphs;
    for (const TTextLine& line : TextLines(C().Handle(), "a b\r\nc\n\rd  \re", 1000, DT_WORDBREAK))
        paragraphs.push_back(line.Text);
    EXPECT_EQ(paragraphs, (std::vector<String>{"a b", "c", "", "d", "e"}));
}

// Lines are broken to fit their width as they are shown, accelerator marks left out (but with
// DT_NOPREFIX, where they are shown): each is as wide as its text shown, and broken again for the
// width of the widest of them, the text breaks into the same lines, so that a label sized to its
// caption keeps that size when it is laid out again.
TEST_F(Text, WordBreakingMeasuresLinesAsShown)
{
    String text;
    for (Integer i = 0; i < 20; ++i) text += "Uplift &under the heel && of the &dam ";
    HDC dc = C().Handle();
    for (const UINT format : {UINT(DT_WORDBREAK), UINT(DT_WORDBREAK | DT_NOPREFIX)})
        for (const Integer width : {60, 153, 300}) {
            const std::vector<TTextLine> lines = TextLines(dc, text, width, format);
            Integer widest = 0;
            for (const TTextLine& line : lines) {
                String shown = line.Text;
                if (!(format & DT_NOPREFIX))
                    shown = StringReplace(StringReplace(StringReplace(shown, "&&", "\x01", rfReplaceAll), "&", "", rfReplaceAll),
                                          "\x01", "&", rfReplaceAll);
                EXPECT_EQ(line.Width, C().TextWidth(shown)) << line.Text.ToUtf8();
                EXPECT_LE(line.Width, width) << line.Text.ToUtf8();
                widest = std::max(widest, line.Width);
            }
            EXPECT_EQ(TextLines(dc, text, widest, format), lines) << width << ", " << format;
            TRect r = Rect(0, 0, width, 0);
            DrawText(dc, text, -1, &r, format | DT_CALCRECT);
            EXPECT_EQ(r.Width(), widest);
        }
}

// A mark before the blank a line is broken at marks that blank, and goes with it.  Texts of marks
// before narrow words broken at every width: each line is as wide as it is shown and, where the
// lines fit the width, the text broken for the width of its widest line breaks into the same
// lines, and the lines kept for a width are those of every width from their widest up to it.
TEST_F(Text, AMarkBeforeTheBlankALineIsBrokenAtGoesWithIt)
{
    HDC dc = C().Handle();
    auto shown = [](const String& line) {
        return StringReplace(StringReplace(StringReplace(line, "&&", "\x01", rfReplaceAll), "&", "", rfReplaceAll), "\x01", "&",
                             rfReplaceAll);
    };
    for (const char* text : {"Q & .", "A & I", "Load & j", "Uplift & l & i & j", "W & . && I &j", "& . a & & ."})
        for (Integer width = 1; width <= 60; ++width) {
            const std::vector<TTextLine> lines = TextLines(dc, text, width, DT_WORDBREAK);
            Integer widest = 0;
            for (const TTextLine& line : lines) {
                EXPECT_EQ(line.Width, C().TextWidth(shown(line.Text))) << text << " in " << width << ": " << line.Text.ToUtf8();
                widest = std::max(widest, line.Width);
            }
            if (widest > width) continue;   // a word wider than the width stands out of it
            EXPECT_EQ(TextLines(dc, text, widest, DT_WORDBREAK), lines) << text << " in " << width;
            for (Integer narrower = widest; narrower < width; ++narrower) {
                TKeptTextLines kept;
                kept.Lines(dc, text, width, DT_WORDBREAK);
                EXPECT_EQ(kept.Lines(dc, text, narrower, DT_WORDBREAK), TextLines(dc, text, narrower, DT_WORDBREAK))
                    << text << " in " << width << " then " << narrower;
            }
        }
}

// A long paragraph is split measuring each line a few times, neither again at each of its words
// nor a word wider than a line again at each of its characters.
TEST_F(Text, WordBreakingMeasuresALongTextAFewTimesOver)
{
    String words, word;
    for (Integer i = 0; i < 3000; ++i) words += "ab ";
    for (Integer i = 0; i < 3000; ++i) word += "abc";
    const struct Case {
        const String& Text;
        Integer Width;
        UINT Format;
    } cases[] = {{words, 30, DT_WORDBREAK},
                 {words, 300, DT_WORDBREAK},
                 {words, 100000, DT_WORDBREAK},
                 {words, 300, DT_WORDBREAK | DT_EDITCONTROL},
                 {word, 300, DT_WORDBREAK | DT_EDITCONTROL}};
    for (const Case& c : cases) {
        TCountingFonts fonts;
        TextLines(C().Handle(), c.Text, c.Width, c.Format);
        EXPECT_LT(fonts.Measured, 5 * c.Text.Length()) << c.Width << ", " << c.Format;
    }
}

// Kept lines are split again only for another text, format, font, spacing or mapping of the canvas,
// or for a width that would break them otherwise: they stay those of any width from their widest
// up to the one they were split for.
TEST_F(Text, KeptLinesAreSplitAgainOnlyWhenTheyWouldBeOthers)
{
    const String text = "Dam stability review of the gravity section";
    Integer widest = 0;   // of its lines in 120 pixels
    for (const TTextLine& line : TextLines(C().Handle(), text, 120, DT_WORDBREAK))
        widest = std::max(widest, line.Width);
    ASSERT_LT(widest, 120);
    struct Step {
        const char* Name;
        std::function<void()> Change;
        String Text;
        Integer Width;
        UINT Format;
        bool Split;
    };
    const Step steps[] = {
        {"the first time", [] {}, text, 120, DT_WORDBREAK, true},
        {"again", [] {}, text, 120, DT_WORDBREAK, false},
        {"drawn centred and cut", [] {}, text, 120, DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX, false},
        {"as wide as its widest line", [] {}, text, widest, DT_WORDBREAK, false},
        {"narrower than that", [] {}, text, widest - 1, DT_WORDBREAK, true},
        {"wider than split for", [] {}, text, 400, DT_WORDBREAK, true},
        {"as an edit", [] {}, text, 400, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"as an edit, narrower", [] {}, text, 399, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"another text", [] {}, text + ".", 399, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"in another font", [&] { C().Font().SetSize(10); }, text + ".", 399, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"spaced", [&] { C().SetTextCharacterExtra(2); }, text + ".", 399, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"mapped at twice the size", [&] {
             C().SetMapMode(MM_ANISOTROPIC);
             C().SetWindowExt(1, 1);
             C().SetViewportExt(2, 1);
         }, text + ".", 399, DT_WORDBREAK | DT_EDITCONTROL, true},
        {"on one line", [] {}, text + ".", 399, DT_SINGLELINE, true},
        {"on one line, narrower", [] {}, text + ".", 20, DT_SINGLELINE, false},
    };
    TKeptTextLines kept;
    for (const Step& step : steps) {
        step.Change();
        TCountingFonts fonts;
        const std::vector<TTextLine> lines = kept.Lines(C().Handle(), step.Text, step.Width, step.Format);
        EXPECT_EQ(fonts.Measured > 0, step.Split) << step.Name;
        EXPECT_EQ(lines, TextLines(C().Handle(), step.Text, step.Width, step.Format)) << step.Name;
    }
}

TEST_F(Text, PartialExtentsGrowWithEachCharacterAndTellWhatFits)
{
    int dx[3] = {0, 0, 0};
    TSize size;
    ASSERT_TRUE(GetTextExtentExPoint(C().Handle(), "Dam", 3, 0, nullptr, dx, &size));
    EXPECT_EQ(size.cx, 21);
    EXPECT_EQ(size.cy, 13);
    EXPECT_EQ(dx[2], 21);   // the whole word
    EXPECT_LT(0, dx[0]);
    EXPECT_LT(dx[0], dx[1]);
    EXPECT_LT(dx[1], dx[2]);
    EXPECT_EQ(dx[0], C().TextWidth("D"));
    EXPECT_EQ(dx[1], C().TextWidth("Da"));

    struct Case { int maxExtent, fit; };
    const Case cases[] = {{0, 0}, {dx[0] - 1, 0}, {dx[0], 1}, {dx[1] - 1, 1}, {dx[1], 2}, {20, 2}, {21, 3}, {500, 3}};
    for (const Case& c : cases) {
        int fit = -1;
        GetTextExtentExPoint(C().Handle(), "Dam", 3, c.maxExtent, &fit, nullptr, &size);
        EXPECT_EQ(fit, c.fit) << "max " << c.maxExtent;
    }

    // a shorter count measures only the first characters; character extra counts after each one
    int two[2] = {0, 0};
    SetTextCharacterExtra(C().Handle(), 2);
    GetTextExtentExPoint(C().Handle(), "Dam", 2, 0, nullptr, two, &size);
    EXPECT_EQ(two[0], dx[0] + 2);
    EXPECT_EQ(two[1], dx[1] + 4);
    EXPECT_EQ(size.cx, dx[1] + 4);
}

TEST_F(Text, PartialExtentsOfALongLineAreThoseOfItsLeadingParts)
{
    // (inside a ligature such as "fi" the position between its letters is shared out evenly)
    const String line = "Uplift under the heel of the dam: 1.25 MPa, WAVE 0.75 m; iii ||| WWW AV To";
    const Integer n = line.Length();
    std::vector<int> dx(static_cast<size_t>(n));
    TSize size;
    ASSERT_TRUE(GetTextExtentExPoint(C().Handle(), line, n, 0, nullptr, dx.data(), &size));
    for (Integer i = 1; i <= n; ++i) EXPECT_EQ(dx[static_cast<size_t>(i - 1)], C().TextWidth(Copy(line, 1, i))) << i;
    EXPECT_EQ(size.cx, dx.back());
}

// An editor measures its whole text after every key; the extents of each edited text are those
// of the same text measured after an unrelated one, and a long run without spaces (a password's
// mask) is measured like its leading parts.
TEST_F(Text, PartialExtentsOfAnEditedTextAreThoseOfTheTextMeasuredAfresh)
{
    auto extents = [&](const String& s) {
        std::vector<int> dx(static_cast<size_t>(s.Length()));
        TSize size;
        EXPECT_TRUE(GetTextExtentExPoint(C().Handle(), s, s.Length(), 0, nullptr, dx.data(), &size));
        EXPECT_EQ(size.cx, dx.empty() ? 0 : dx.back());
        EXPECT_EQ(size.cy, 13);
        return dx;
    };
    const String line = "Normal water level 152.40 m, flood level 155.10 m, crest 156.00 m";
    struct Case {
        const char* Name;
        String Edited;
    };
    const Case cases[] = {
        {"a letter at the end", line + "x"},
        {"a word at the start", "Dam: " + line},
        {"a space taken out", Copy(line, 1, 12) + Copy(line, 14, line.Length())},
        {"a letter before a space", Copy(line, 1, 27) + "s" + Copy(line, 28, line.Length())},
        {"the end cut off", Copy(line, 1, 30)},
        {"a ligature split", Copy(line, 1, 30) + "i" + Copy(line, 31, line.Length())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        extents("x");
        const std::vector<int> fresh = extents(c.Edited);
        extents(line);
        EXPECT_EQ(extents(c.Edited), fresh);
    }
    const String mask(300, u'*');
    const std::vector<int> dx = extents(mask);
    for (Integer i : {1, 63, 64, 65, 200, 300}) EXPECT_EQ(dx[static_cast<size_t>(i - 1)], C().TextWidth(Copy(mask, 1, i))) << i;
}

namespace {

// The grinning face of the colour emoji font keeps its yellow; ordinary text has one colour.
TEST(ColorText, EmojiKeepTheirColoursOverWhatIsThere)
{
    TBitmap bmp;
    WhiteBitmap(bmp, 40, 30);
    DrawColorText(bmp.Canvas(), 4, 2, "Noto Color Emoji", 20, String(std::u16string(u"\U0001F600")));
    Integer yellow = 0, white = 0;
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 40; ++x) {
            const Cardinal p = static_cast<Cardinal>(bmp.Canvas().Pixel(x, y));
            const Integer r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            yellow += r > 200 && g > 150 && b < 100;
            white += p == 0xFFFFFF;
        }
    EXPECT_GT(yellow, 40);
    EXPECT_GT(white, 0);   // around the face the bitmap keeps its white
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), clWhite);
}

}  // namespace

// Outline fonts carry the TrueType bit in their metrics; the bitmap fonts do not.
TEST_F(Text, OutlineFontsAreMarkedTrueType)
{
    struct Case {
        const char* name;
        bool trueType;
    };
    for (const Case& c : {Case{"Arial", true}, Case{"Tahoma", true}, Case{"MS Sans Serif", false}}) {
        TBitmap bmp(4, 4);
        bmp.Canvas().Font().SetName(c.name);
        EXPECT_EQ((bmp.Canvas().GetTextMetrics().tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.trueType) << c.name;
    }
}
