// The hints' HTML renderer: parsing, entities, layout, drawing through a recording device, exports.
#include <gtest/gtest.h>

#include "platform/graphics/PaintDevice.h"
#include "styledcontrols/StyHTMLUnit.h"

namespace {

// Keeps every text drawn with its position, font and colour.
class TRecordingDevice : public TPaintDevice {
public:
    // The font values are copied when the operation runs, because the canvas's font changes
    // between texts and could not be read back afterwards.
    struct TText {
        String Text;
        TPoint At;
        TFontStyles Style;
        TColor Color;
        Integer Height;
    };
    std::vector<TText> Texts;
    std::vector<TCanvasOp> Shapes;
    // Texts and other operations go to separate lists, so an index into Texts counts texts only,
    // whatever lines or fills come between. A text operation without points is recorded at the
    // origin.
    void Execute(TCanvas& canvas, const TCanvasOp& op) override
    {
        if (op.Kind == TCanvasOp::opText)
            Texts.push_back({op.Text, op.Points.empty() ? TPoint{} : op.Points[0], canvas.Font().Style(),
                             canvas.Font().Color(), canvas.Font().Height()});
        else
            Shapes.push_back(op);
    }
    TSize DeviceSize() const override { return {400, 300}; }
};

class StyHTMLRender : public ::testing::Test {
protected:
    // Parses without wrapping and answers the texts of the text items, separated by '|'.
    String Runs(const String& markup)
    {
        Render.PrepareText(markup, 1000, false);
        String s;
        // The separator depends on what has been collected, not on the item's position: empty runs
        // at the start leave no trace, while an empty run after some text still adds its '|'.
        for (TStyHTMLItem* item : Render.Data()->Items())
            if (item->ItemType() == hitChar || item->ItemType() == hitVar) s += (s.IsEmpty() ? "" : "|") + item->Text();
        return s;
    }
    // Unlike Runs, this skips variables. It answers nullptr when the markup made no text item, so
    // a test has to check that before using the result.
    TStyHTMLItem* FirstText()
    {
        for (TStyHTMLItem* item : Render.Data()->Items())
            if (item->ItemType() == hitChar) return item;
        return nullptr;
    }
    // Height of the default font's line, measured independently of the renderer.
    Integer LineHeight(Integer height = -11)
    {
        // A bitmap of one pixel is enough, since only its canvas is needed to select the font and
        // ask for its metrics. Name and default height have to match the document's default font.
        TBitmap b(1, 1);
        b.Canvas().Font().SetName("MS Sans Serif");
        b.Canvas().Font().SetHeight(height);
        return b.Canvas().GetTextMetrics().tmHeight;
    }
    // GoogleTest builds a new fixture for each test, so settings made on the document do not reach
    // the next test. Within a test they stay from one PrepareText to the next.
    TStyHTMLRender Render;
};

}  // namespace

TEST_F(StyHTMLRender, TheEntityTableHas103EntriesInOrder)
{
    const auto& t = TStyHTMLRender::Entities();
    // An assertion that ends the test, since the fixed indexes below would otherwise read past the
    // end of a shorter table.
    ASSERT_EQ(t.size(), 103u);
    EXPECT_STREQ(t[0].first, "nbsp");
    // From here the table runs with the character codes: index 5 holds 161 and index 99 holds 255,
    // and both distances are 94, so there is one entry for each code. The last three entries stand
    // outside this order.
    EXPECT_STREQ(t[5].first, "iexcl");
    EXPECT_EQ(t[5].second, 161);
    EXPECT_STREQ(t[99].first, "yuml");
    EXPECT_EQ(t[99].second, 255);
    EXPECT_EQ(t[100].second, 8482);
    EXPECT_EQ(t[101].second, 8364);
    EXPECT_EQ(t[102].second, 9);
}

TEST_F(StyHTMLRender, TextSpacesLineEndsAndEntities)
{
    struct TCase {
        const char* markup;
        const char16_t* runs;
    } cases[] = {
        {"a  b", u"a b"},
        {"a&nbsp;&nbsp;b", u"a  b"},
        {"x\r\ny", u"xy"},
        {"x\ny", u"x\ny"},
        {"&amp;&AMP;", u"&&"},
        {"a&unknown;b", u"ab"},
        {"&#65;", u"A"},
        {"& b", u"& b"},
        {"&Agrave;", u"\u00E0"},
        {"a<!-- <b>bold</b> -->b", u"ab"},
        {"a<br/>b", u"ab"},
        {"a<zz>b", u"ab"},
    };
    // Runs puts a '|' between items, so the expected text also tells whether a tag split the run:
    // "ab" for a<zz>b means one item, where a<br>b would give "a|b".
    for (const auto& c : cases) EXPECT_EQ(Runs(c.markup), String(c.runs)) << c.markup;
}

TEST_F(StyHTMLRender, FontSizesAndColours)
{
    // The sign tells how a size was read. A plain 2 becomes the negative height -21, while 12 and
    // 3px are taken as they are. A leading plus is a case of its own: +2 gives -14, not the -21 of
    // a plain 2. Colours that cannot be read leave the default text colour.
    struct TCase {
        const char* markup;
        Integer height;
        TColor color;
    } cases[] = {
        {"<font size=2>x", -21, clWindowText},
        {"<font size=12>x", 12, clWindowText},
        {"<font size=3px>x", 3, clWindowText},
        {"<font size=+2>x", -14, clWindowText},
        {"<font color=#FF0000>x", 11 * -1, clRed},
        {"<font color=blue>x", -11, clBlue},
        {"<font color=clGreen>x", -11, clGreen},
        {"<font color=nothing>x", -11, clWindowText},
        {"<font color=#zzzzzz>x", -11, clWindowText},
    };
    for (const auto& c : cases) {
        Runs(c.markup);
        ASSERT_NE(FirstText(), nullptr) << c.markup;
        EXPECT_EQ(FirstText()->FontHeight, c.height) << c.markup;
        EXPECT_EQ(FirstText()->FontColor, c.color) << c.markup;
    }
    // An unreadable background becomes clNone, that is no background, whereas an unreadable text
    // colour falls back to the window's text colour.
    Runs("<font bgcolor=#xyz>x");
    EXPECT_EQ(FirstText()->FontBgColor, clNone);
}

TEST_F(StyHTMLRender, StyleTagsKeepTheDocumentDefault)
{
    // The default style has to be set before parsing, because the items get their styles then. The
    // end tag goes back to this default instead of just removing bold, so the last item is still
    // bold.
    Render.Data()->FDefaultStyle = TFontStyles{TFontStyle::fsBold};
    Runs("<b>a</b>b");
    const auto& items = Render.Data()->Items();
    EXPECT_TRUE(items.back()->FontStyle.Contains(TFontStyle::fsBold));
    Render.Data()->FDefaultStyle = {};
    Runs("<i>a</i>b");
    EXPECT_FALSE(Render.Data()->Items().back()->FontStyle.Contains(TFontStyle::fsItalic));
}

TEST_F(StyHTMLRender, AVariableTakesItsValueAndASpaceFollows)
{
    // The handler answers one name and gives an empty value for others. The space in the expected
    // " x" is not in the markup: the parser adds it after a variable, and the following text joins
    // that item.
    struct TAnswer : TObject {
        void Need(TObject*, const String& name, String& value) { value = name == "user" ? "Ann" : ""; }
    } answer;
    Render.OnVariableNeeded = TStyHTMLVariableNeededEvent(&answer, &TAnswer::Need);
    EXPECT_EQ(Runs("<~~user>x"), String("Ann| x"));
    // The export works on the document that the Runs call above left in the render, so the
    // variable has already been given its value.
    EXPECT_EQ(TStyHTMLRender::GenerateHTML(*Render.Data()), String("<html><~~Ann> x</html>"));
}

TEST_F(StyHTMLRender, AWordLongerThanTheLineBreaksBeforeTheOverflowingCharacter)
{
    TBitmap b(1, 1);
    b.Canvas().Font().SetName("MS Sans Serif");
    b.Canvas().Font().SetHeight(-11);
    // One pixel more than "abcd" needs: four characters fit, and the fifth has to go to the next
    // line.
    Integer w = b.Canvas().TextWidth("abcd") + 1;
    Render.PrepareText("abcdefgh", w, true);
    // Wrapping splits the items but leaves no line end in the exported text, unlike a paragraph or
    // the end of a list.
    EXPECT_EQ(Render.AsText(), String("abcdefgh"));
    std::vector<String> lines;
    for (TStyHTMLItem* item : Render.Data()->Items())
        if (item->ItemType() == hitChar) lines.push_back(item->Text());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], String("abcd"));
    // Room for "one two " with its trailing space but not for the third word. The items are then
    // the paragraph, "one two ", the soft break and "three", hence at least four.
    Render.PrepareText("one two three", b.Canvas().TextWidth("one two ") + 2, true);
    ASSERT_GE(Render.Data()->Items().size(), 4u);
    EXPECT_EQ(Render.Data()->Items()[1]->Text(), String("one two "));
    EXPECT_EQ(Render.Data()->Items()[2]->ItemType(), hitSoftBreak);
}

// A hundred nested lists indent the text far past the line's width: each character then stands
// on a line of its own.
TEST_F(StyHTMLRender, TextIndentedPastTheLineWrapsOneCharacterALine)
{
    String markup;
    // The lists are never closed, so their indents add up to more than the width of 200 used
    // below.
    for (int i = 0; i < 100; ++i) markup += "<ul><li>";
    Render.PrepareText(markup + "deep text", 200, true);
    std::vector<String> lines;
    // Empty runs are left out because the parser can keep them, and they would show up as extra
    // lines here. The space does count: "deep text" has nine characters and gives nine entries.
    for (TStyHTMLItem* item : Render.Data()->Items())
        if (item->ItemType() == hitChar && !item->Text().IsEmpty()) lines.push_back(item->Text());
    EXPECT_EQ(lines, (std::vector<String>{"d", "e", "e", "p", " ", "t", "e", "x", "t"}));
}

TEST_F(StyHTMLRender, LayoutAddsTheLinesAndKeepsTheLineSpacing)
{
    Render.PrepareText("a<br>b", 1000, false);
    EXPECT_EQ(Render.Data()->TextSize().cy, 2 * LineHeight());
    EXPECT_EQ(Render.Data()->LineCount(), 2);
    // The spacing is set before PrepareText, which does the layout; the size read afterwards comes
    // from that call.
    Render.Data()->SetLineSpacing(30);
    Render.PrepareText("a<br><br>b", 1000, false);
    // A line that starts at a break is at least as high as the spacing; the first line starts a paragraph.
    EXPECT_EQ(Render.Data()->TextSize().cy, LineHeight() + 30 + std::max(30, LineHeight()));
    Render.Data()->SetLineSpacing(0);
    Render.PrepareText("a<sup>b</sup>", 1000, false);
    Integer h = LineHeight(-9);
    // Superscript is measured with the smaller font of height -9 and raised by two thirds of its
    // line height, which the line has to hold as well. With h = 11 that is 11 + 22 / 3 = 18 in
    // whole numbers.
    EXPECT_EQ(Render.Data()->TextSize().cy, std::max(LineHeight(), h + 2 * h / 3));
}

TEST_F(StyHTMLRender, DrawsOnTheBaselineWithTheirOwnColoursAndAlignment)
{
    TRecordingDevice device;
    TCanvas canvas(&device);
    // With buffering on, the text would be drawn in a buffer first, and the recording device would
    // not receive the single texts.
    Render.SetDoubleBuffered(false);
    Render.PrepareText("<p align=center>mid</p>plain <font color=red>red</font> <a href=\"x\">link</a>", 1000, false);
    Render.DrawTextEx(canvas, {0, 0}, {10, 20, 210, 120}, true, clGreen, clNone, 0, 0, clNone);
    ASSERT_GE(device.Texts.size(), 4u);
    const auto& items = Render.Data()->Items();
    // The item at the start of a line, here the paragraph, carries the width of that line, which
    // the centring below needs.
    Integer lineWidth = items[0]->FWidth;
    EXPECT_EQ(device.Texts[0].Text, String("mid"));
    // The rectangle is 200 wide, and half of what the line leaves free goes to its left. A line of
    // width 20 starts at 10 + (201 - 20 - 1) / 2 = 100.
    EXPECT_EQ(device.Texts[0].At.X, 10 + (201 - lineWidth - 1) / 2);
    TBitmap b(1, 1);
    b.Canvas().Font().SetName("MS Sans Serif");
    b.Canvas().Font().SetHeight(-11);
    TTextMetric tm = b.Canvas().GetTextMetrics();
    // Texts are placed by their baseline, which lies the descent above the bottom of the line.
    // With a height of 13 and a descent of 3, the first line is drawn at 20 + 13 - 3 = 30 and the
    // second at 43.
    EXPECT_EQ(device.Texts[0].At.Y, 20 + tm.tmHeight - tm.tmDescent);
    // Answers a copy of the first record with exactly this text. A missing text fails the test but
    // still gives an empty record, so the remaining checks run.
    auto find = [&](const char* t) {
        for (const auto& r : device.Texts)
            if (r.Text == String(t)) return r;
        ADD_FAILURE() << t;
        return TRecordingDevice::TText{};
    };
    EXPECT_EQ(find("plain ").Color, clGreen) << "plain text takes the caller's colour";
    EXPECT_EQ(find("red").Color, clRed) << "a font colour wins over the caller's";
    EXPECT_EQ(find("plain ").At.Y, 20 + 2 * tm.tmHeight - tm.tmDescent);
    EXPECT_TRUE(find("link").Style.Contains(TFontStyle::fsUnderline));
    EXPECT_EQ(find("link").Color, Render.Data()->LinkColor()) << "a link keeps its colour over the caller's";
    String href;
    // The cursor position is relative to the drawing rectangle, so its left edge of 10 is taken
    // off and its top of 20 is not added. The point lies 2 pixels into the word and 3 below the
    // top of the second line.
    TPoint linkAt{find("link").At.X - 10 + 2, tm.tmHeight + 3};
    EXPECT_TRUE(Render.IsCursorOverLink(linkAt, {0, 0}, {10, 20, 210, 120}, href));
    EXPECT_EQ(href, String("x"));
}

TEST_F(StyHTMLRender, ExportsTextAndMarkup)
{
    Render.PrepareText("<ul><li>one<li>two</ul>", 1000, false);
    // List items follow one another on the same line, each with its dash, and the break that ends
    // the list gives the one line end. The paragraph further down gives two.
    EXPECT_EQ(Render.AsText(), String("- one- two\r\n"));
    Render.PrepareText("<b>bold</b><br><input type=checkbox name=Box checked=true>", 1000, false);
    // The markup is built anew from the items, not copied from the source: attribute values get
    // quotes, the control's name is in lower case and the checked state is written as True.
    EXPECT_EQ(TStyHTMLRender::GenerateHTML(*Render.Data()),
              String("<html>bold<br>\r\n<input type=\"checkbox\" name=\"box\" checked=\"True\" >\r\n</html>"));
    Render.PrepareText("p<p>q", 1000, false);
    EXPECT_EQ(Render.AsText(), String("p\r\n\r\nq"));
}

TEST_F(StyHTMLRender, RadioButtonsAndCheckBoxes)
{
    Render.PrepareText("<input type=radio name=g><input type=radio name=g><input type=checkbox>", 1000, false);
    // The second argument is the item to search on from: nullptr starts at the beginning, and
    // passing the first match finds the next button of the same name.
    TStyHTMLInputItem* first = Render.FindInputItemByName("g", nullptr);
    TStyHTMLInputItem* second = Render.FindInputItemByName("g", first);
    ASSERT_TRUE(first && second);
    EXPECT_NE(dynamic_cast<TStyHTMLCheckBoxPainter*>(first->FControlPainter.get()), nullptr);
    first->Click();
    EXPECT_TRUE(first->Checked());
    second->SetChecked(true);
    EXPECT_FALSE(first->Checked()) << "one group holds one checked button";
    second->Click();
    EXPECT_FALSE(second->Checked()) << "clicking a checked radio button unchecks it";
    // Checked again because the click above cleared it. Space must start from a checked button to
    // show that it does not toggle one as a click does.
    second->SetChecked(true);
    Word space = VK_SPACE;
    // Keys go to the selected item, so the button has to be selected before Space, and Tab then
    // moves on from it to the check box.
    Render.Data()->SetSelectedItem(second);
    Render.KeyDownTransfer(space, {});
    EXPECT_TRUE(second->Checked()) << "Space leaves a radio button checked";
    Word tab = VK_TAB;
    Render.KeyDownTransfer(tab, {});
    EXPECT_EQ(Render.Data()->SelectedItem()->ItemType(), hitInput);
    EXPECT_EQ(static_cast<TStyHTMLInputItem*>(Render.Data()->SelectedItem())->InputType(), itCheckBox);
}

TEST_F(StyHTMLRender, DocumentsOfTheirOwnComeAndGoWithoutLeavingTheRenderWithout)
{
    // Kept because Data() answers the other document once SetData has run, and the test still has
    // to look at this one.
    TStyHTMLData* own = Render.Data();
    TStyHTMLData* doc = Render.CreateData();
    EXPECT_EQ(doc->Render(), &Render);
    Render.SetData(doc);
    EXPECT_EQ(Runs("<b>crest</b>"), "crest");
    EXPECT_GT(doc->ItemCount(), 0);
    EXPECT_EQ(own->ItemCount(), 0);   // the text went into the current document only
    Render.DestroyData(doc);   // the current one: the render's own takes its place
    EXPECT_EQ(Render.Data(), own);
    EXPECT_EQ(Runs("toe"), "toe");
    Render.DestroyData(own);   // never freed
    Render.DestroyData(nullptr);
    // Parsing once more shows that the render still has a usable document after both calls.
    EXPECT_EQ(Runs("heel"), "heel");
}

namespace {

// A raster device of two pixels per unit (a window on a dense screen), white.
class TDenseDevice : public TPaintDevice {
public:
    // The buffer is described in pixels, two for each unit both ways, while DeviceSize answers
    // units. It points into Pixels, so that vector must not be resized while a canvas draws on it.
    bool GetPixels(TPixelBuffer& buffer) override
    {
        buffer = {Pixels.data(), 2 * Width, 2 * Height, 2 * Width};
        return true;
    }
    TSize DeviceSize() const override { return {Width, Height}; }
    Integer PixelRatio() const override { return 2; }
    static constexpr Integer Width = 220, Height = 130;
    // Two pixels a unit in each direction make four for each unit: 4 * 220 * 130 = 114400, the
    // same as 440 rows' width times 260 rows.
    std::vector<Cardinal> Pixels = std::vector<Cardinal>(size_t(4) * Width * Height, 0xFFFFFF);
};

}  // namespace

// On a canvas of two pixels per unit the buffer the text is drawn in holds the canvas's pixels:
// the text is the one drawn straight on the canvas, letters and check box as fine as its pixels.
TEST_F(StyHTMLRender, BufferedTextOnADenseCanvasIsTheTextDrawnStraight)
{
    const String markup = "<font face=Tahoma>plain <b>bold</b> <font color=red>red</font><br>"
                          "<input type=checkbox checked=true> box</font>";
    TDenseDevice straight, buffered;
    // Both rounds differ in the buffering only; the markup is prepared anew for each, with the
    // same rectangle and colours.
    for (TDenseDevice* device : {&straight, &buffered}) {
        TCanvas canvas(device);
        Render.SetDoubleBuffered(device == &buffered);
        Render.PrepareText(markup, 1000, false);
        Render.DrawTextEx(canvas, {0, 0}, {10, 20, 210, 120}, true, clBlack, clNone, 0, 0, clNone);
    }
    EXPECT_TRUE(buffered.Pixels == straight.Pixels);
    // units whose four pixels are not all of one colour: none in a doubled picture
    Integer split = 0;
    const Integer stride = 2 * TDenseDevice::Width;
    for (Integer y = 0; y < 2 * TDenseDevice::Height; y += 2)
        for (Integer x = 0; x < stride; x += 2) {
            // p is the top left pixel of a unit, p[1] the one to its right, and p[stride] and
            // p[stride + 1] the two below. The unit at (10, 20) starts at pixel 40 * 440 + 20 =
            // 17620.
            const Cardinal* p = buffered.Pixels.data() + size_t(y) * stride + x;
            split += p[1] != p[0] || p[stride] != p[0] || p[stride + 1] != p[0];
        }
    // Equal pictures alone would prove little, as both could be empty or drawn coarsely and
    // doubled. Units with mixed pixels exist only if something was drawn at the finer resolution.
    EXPECT_GT(split, 20);
}
