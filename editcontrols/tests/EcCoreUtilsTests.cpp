/*
 * Checks the free functions of the core helpers in small groups: blanks, replacing, file names,
 * measuring, the message queue, tokens, rectangles and the ellipsis. The groups share no state, so
 * each test that needs a canvas, window or folder builds its own. Text widths depend on the font
 * the machine gives, so the expected widths are measured on a canvas and not written as pixel
 * counts. The last test compares the fitting with a slow but simple model, then limits how much
 * text it may measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "editcontrols/EcCoreUtils.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/support/CountingFonts.h"

namespace {

TEST(EcCoreUtils, BlanksAreOnlyTheSpaceCharacter)
{
    // The tab at each end stops the stripping at once, so the spaces next to it stay too.
    EXPECT_EQ(StripBlanks("\t  a b  \t"), String("\t  a b  \t"));
    EXPECT_EQ(StripBlanks("  a b  "), String("a b"));
    EXPECT_EQ(StripLeadingBlanks("  a "), String("a "));
    EXPECT_EQ(StripTrailingBlanks("  a "), String("  a"));
    EXPECT_EQ(StripBlanks("   "), String());
    EXPECT_EQ(RemoveChar("a-b-c-", u'-'), String("abc"));
    EXPECT_EQ(FillString(u'x', 3), String("xxx"));
    // A negative count means nothing to fill and gives an empty string.
    EXPECT_EQ(FillString(u'x', -2), String());
    EXPECT_EQ(RepeatChar(u'0', 2), String("00"));
    EXPECT_TRUE(HasAnyChar("abc", "xyc"));
    EXPECT_FALSE(HasAnyChar("abc", ""));
}

TEST(EcCoreUtils, ReplaceAllTextNeverRescansItsReplacements)
{
    struct Case { const char *S, *Find, *Replacement, *Result; };
    // In "aaa" the search goes on behind the first "aa", and the single "a" left there no longer
    // matches, hence "ba". An empty search text matches nowhere and leaves the text as it is.
    const Case cases[] = {
        {"aa", "a", "aa", "aaaa"},
        {"aaa", "aa", "b", "ba"},
        {"Abc abc", "abc", "x", "Abc x"},   // exact case
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAllText(c.S, c.Find, c.Replacement), String(c.Result)) << c.S;
}

TEST(EcCoreUtils, FileNamesRefuseWildcardsQuotesAndRedirections)
{
    EXPECT_TRUE(IsValidFileName("dam.dam"));
    EXPECT_TRUE(IsValidFileName("/home/engineer/dam 1.dam"));
    EXPECT_TRUE(IsValidFileName("C:\\dams\\a.dam"));
    EXPECT_FALSE(IsValidFileName(""));
    for (const char* bad : {"a<b", "a>b", "a\"b", "a?b", "a*b", "a|b"}) EXPECT_FALSE(IsValidFileName(bad)) << bad;
}

TEST(EcCoreUtils, FoundNamesOfTheFirstMatch)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dorvane-ecfound";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before it is looked up.
    std::ofstream(dir / "Reservoir Levels.dam") << "x";
    const String folder = dir.string();
    // The pattern carries the folder, but the result is the bare file name.
    EXPECT_EQ(FoundLongName(folder + "/Reservoir*.dam"), String("Reservoir Levels.dam"));
    EXPECT_EQ(FoundShortName(folder + "/Reservoir Levels.dam"), String("Reservoir Levels.dam"));
    EXPECT_EQ(FoundLongName(folder + "/none*.dam"), String());
    std::filesystem::remove_all(dir);
}

TEST(EcCoreUtils, AScreenDeviceContextMeasuresTextAsABitmapDoes)
{
    std::unique_ptr<TCanvas> screen(NewScreenDC());
    TBitmap bitmap(10, 10);
    // Both canvases need the same font, or the widths below would differ for that reason alone.
    for (TCanvas* c : {screen.get(), &bitmap.Canvas()}) {
        c->Font().SetName("Tahoma");
        c->Font().SetSize(10);
    }
    EXPECT_GT(screen->TextWidth("Dam crest"), 0);
    EXPECT_EQ(screen->TextWidth("Dam crest"), bitmap.Canvas().TextWidth("Dam crest"));
    EXPECT_EQ(screen->TextHeight("Dam crest"), bitmap.Canvas().TextHeight("Dam crest"));
}

TEST(EcCoreUtils, DropPendingMessageTakesOneOffTheQueue)
{
    TWinControl window(nullptr);
    const Cardinal msg = WM_USER + 7;
    PostMessage(&window, msg, 1, 0);
    PostMessage(&window, msg, 2, 0);
    // The two messages differ only in wParam, so the one left tells which was taken: the older, 1,
    // goes and 2 stays.
    DropPendingMessage(&window, msg);
    TMsg left;
    ASSERT_TRUE(PeekMessage(&left, &window, msg, msg, PM_REMOVE));
    EXPECT_EQ(left.wParam, 2);
    EXPECT_FALSE(PeekMessage(&left, &window, msg, msg, PM_NOREMOVE));
    // the quit message stays pending with its exit code
    PostMessage(nullptr, WM_QUIT, 3, 0);
    DropPendingMessage(nullptr, WM_QUIT);
    ASSERT_TRUE(PeekMessage(&left, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(left.wParam, 3);
}

TEST(EcCoreUtils, FirstTokenOfACommandLine)
{
    struct Case { const char *Text, *First, *Rest; };
    // The rest begins at the next token: blanks right after the first token are swallowed, later
    // ones stay, as in "two  three". Blanks at the start are not skipped but end an empty first
    // token.
    const Case cases[] = {
        {"", "", ""},
        {"one two  three", "one", "two  three"},
        {"\"my dam.dam\"  next", "my dam.dam", "next"},
        {"\"unclosed quote", "unclosed quot", ""},   // a quoted token loses its first and last characters
        {"a\"b c\"d e", "a\"b c\"d", "e"},            // quoted parts inside a token
        {"  lead", "", "lead"},
        {"x\ty", "x", "y"},
    };
    for (const Case& c : cases) {
        String first, rest;
        FirstToken(c.Text, first, rest);
        EXPECT_EQ(first, String(c.First)) << c.Text;
        EXPECT_EQ(rest, String(c.Rest)) << c.Text;
    }
    // Positions count from 1. The blanks fill 1 to 3, so the x is found at 4; the token "ab" fills
    // 1 and 2, so 3 is the place just behind it.
    EXPECT_EQ(SkipBlanks(" \t x", 1), 4);
    EXPECT_EQ(SkipToken("ab cd", 1), 3);
}

TEST(EcCoreUtils, RectanglesWithTheirEdges)
{
    const TRect r = Rect(2, 3, 10, 8);
    EXPECT_TRUE(PointInRectInclusive(r, {10, 8}));
    EXPECT_TRUE(PointInRectInclusive(r, {2, 3}));
    EXPECT_FALSE(PointInRectInclusive(r, {11, 8}));
    EXPECT_FALSE(PointInRectInclusive(r, {1, 5}));
    EXPECT_EQ(RectExtentX(r), 8);
    // The bottom edge lies above the top one here, 4 - 9 = -5, and the extent is still 5.
    EXPECT_EQ(RectExtentY(Rect(0, 9, 0, 4)), 5);
}

// Widths measured on a bitmap's canvas, whatever the font gives.
TEST(EcCoreUtils, FitTextWithEllipsisShortensUntilItFits)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    EXPECT_EQ(FitTextWithEllipsis("Reservoir", canvas, 1000), String("Reservoir"));
    const Integer dots = canvas.TextWidth("...");
    const String fitted = FitTextWithEllipsis("Reservoir level", canvas, canvas.TextWidth("Reserv") + dots);
    EXPECT_EQ(fitted, String("Reserv..."));
    EXPECT_EQ(FitTextWithEllipsis("W", canvas, 1), String("..."));   // one character: after the first step
}

// What a text keeps dropping characters from its end one at a time (two at the first), until it
// fits with "..." after it or only "..." is left.
String DroppedOneByOne(TCanvas& canvas, const String& text, Integer width)
{
    String kept = text;
    // The first round keeps Length - 2 characters, so "Reservoir" with its 9 becomes "Reservo...".
    // For "W" the count would be 1 - 1 - 1 = -1, which max turns into 0, leaving "..." alone. An
    // empty text never enters the loop and gets no dots, even at a negative width.
    for (Integer i = 1; i <= text.Length() && canvas.TextWidth(kept) > width; ++i)
        kept = Copy(text, 1, std::max(0, text.Length() - i - 1)) + "...";
    return kept;
}

TEST(EcCoreUtils, FitTextWithEllipsisKeepsTheLongestStartThatFits)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    for (const String& text : {String("Reservoir level"), String("W"), String("ab"), String(""),
                               String("Uplift under the heel of the dam, 1.25 MPa")})
        for (Integer width : {-1, 0, 1, 10, 25, 40, 80, 400})
            EXPECT_EQ(FitTextWithEllipsis(text, canvas, width), DroppedOneByOne(canvas, text, width))
                << text.ToUtf8() << " in " << width;
    // a long caption is measured a few times over, not once for each character dropped
    String caption;
    for (Integer i = 0; i < 3000; ++i) caption += "ab ";
    TCountingFonts fonts;
    FitTextWithEllipsis(caption, canvas, 300);
    // The caption has 9000 characters, so the limit is 36000. Measuring a string again for each
    // character dropped could add up to some 40 million.
    EXPECT_LT(fonts.Measured, 4 * caption.Length());
}

}  // namespace
