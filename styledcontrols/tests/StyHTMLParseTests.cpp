// The hints' markup parser: which items each tag makes, what they carry over, and the attribute,
// link, font and tab rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "styledcontrols/StyHTMLUnit.h"

namespace {

class StyHTMLParse : public ::testing::Test {
protected:
    // The items of the parsed markup, one letter a kind, text items with their text in brackets.
    std::string Shape(const String& markup)
    {
        Render.PrepareText(markup, 1000, false);
        std::string s;
        for (TStyHTMLItem* item : Render.Data()->Items()) {
            s += "cSBPIHLUONXCV"[item->ItemType()];
            if (item->ItemType() == hitChar || item->ItemType() == hitVar) s += "(" + item->Text().ToUtf8() + ")";
        }
        return s;
    }
    TStyHTMLItem* Item(Integer index) { return Render.Data()->Items()[static_cast<size_t>(index)]; }
    TStyHTMLBreakItem* Break(Integer index) { return static_cast<TStyHTMLBreakItem*>(Item(index)); }
    TStyHTMLRender Render;
};

}  // namespace

TEST_F(StyHTMLParse, EachTagMakesItsItems)
{
    struct TCase {
        const char* markup;
        const char* shape;
    } cases[] = {
        {"a", "Pc(a)"},
        {"a<br>b", "Pc(a)Bc(b)"},
        {"a<hr>b", "Pc(a)BHBc(b)"},
        {"<ul><li>x<li>y</ul>z", "PULc(x)Lc(y)Bc(z)"},
        {"a<br><ul><li>x</ul>", "Pc(a)ULc(x)B"},   // no empty line before a list
        {"a<p>b", "Pc(a)Pc(b)"},
        {"a</p><br><p>b", "Pc(a)PBc(b)"},   // a start after an ended paragraph's break adds nothing
        {"a</p><br></p>b", "Pc(a)PBc(b)"},
        {"a<ind width=12>b<ind>c", "Pc(a)Nc(bc)"},
        {"a<img>b<img src=pic>", "Pc(ab)I"},
        {"<a>x</a>", "Pc(x)"},   // a link without attributes is none
        {"a<a href=h>x</a>b", "Pc(a)c(x)c(b)"},
        {"<html>a<unknown>b<b/>c", "Pc(abc)"},
        {"a<b", "Pc(a)"},   // a tag left open ends the text
        {"a\tb", "Pc(a)c( )c(b)"},
        {"\tb", "Pc()c( )c(b)"},   // the run before a tab is kept even when empty
        {"a&#x;b", "Pc(a b)"},
        {"a &#32;b", "Pc(a b)"},
        {"a&nbsp;&nbsp;b", "Pc(a  b)"},
        {"<~~user>", "PV()c( )"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shape(c.markup), c.shape) << c.markup;
}

TEST_F(StyHTMLParse, ParagraphsListsAndBreaksCarryTheirSettings)
{
    Shape("<p align=right indent=7>r<br>s<p align=center>t<p align=middle>u");
    // P r B s P t P u: the document starts with a paragraph of its own
    EXPECT_EQ(Break(0)->Alignment(), 2);
    EXPECT_EQ(Break(0)->FIndent, 7);
    EXPECT_EQ(Item(1)->FIndent, 7) << "the items after it";
    EXPECT_EQ(Break(2)->Alignment(), 2) << "a line break keeps the paragraph's alignment";
    EXPECT_EQ(Break(4)->Alignment(), 1);
    EXPECT_EQ(Break(6)->Alignment(), 0);

    Shape("a</p>b");
    EXPECT_NE(Item(2)->FBoolState & TStyHTMLItem::bsParaEnd, 0);
    EXPECT_NE(Item(3)->FBoolState & TStyHTMLItem::bsParaEnd, 0) << "and on the items that follow";

    Shape("<ol><li>a<li>b</ol><ul><li>c</ul>");
    // P O L a L b U L c B: the break that ended the first list gives way to the second
    EXPECT_EQ(Shape("<ol><li>a<li>b</ol><ul><li>c</ul>"), "POLc(a)Lc(b)ULc(c)B");
    EXPECT_EQ(Break(2)->FListItemN, 1);
    EXPECT_EQ(Break(4)->FListItemN, 2);
    EXPECT_EQ(Break(7)->FListItemN, -1);
    EXPECT_EQ(Break(2)->FListLevel, 1);
    EXPECT_EQ(Break(9)->FListLevel, 0) << "the break that ends a list";
    const Integer indent = Break(1)->FIndent;
    EXPECT_GT(indent, 0);
    EXPECT_EQ(Item(3)->FIndent, indent);
    EXPECT_EQ(Break(9)->FIndent, 0);

    Shape("a<ind width=9 pos=abs><ind width=4 pos=rel>");
    EXPECT_EQ(Item(2)->FWidth, 9);
    EXPECT_NE(Item(2)->FBoolState & TStyHTMLItem::bsAbsIndent, 0);
    EXPECT_EQ(Item(3)->FBoolState & TStyHTMLItem::bsAbsIndent, 0);

    Shape("a<hr width=50>");
    EXPECT_EQ(Item(3)->FWidth, 50);
}

TEST_F(StyHTMLParse, PicturesTakeTheirSizeFromTheAnswerOrTheirAttributes)
{
    struct TPictures : TObject {
        TBitmap Picture{13, 8};
        void Need(TObject*, const String& src, TBitmap*& image) { image = src == "dam" ? &Picture : nullptr; }
    } pictures;
    Render.OnImageNeeded = TStyHTMLImageNeededEvent(&pictures, &TPictures::Need);
    struct TCase {
        const char* markup;
        Integer width, height;
        bool transparent;
    } cases[] = {
        {"<img src=dam>", 13, 8, true},
        {"<img src=dam width=30 transparent=solid>", 30, 8, false},
        {"<img src=\"dam\" height=5 transparent=yes>", 13, 5, true},
        {"<img src=none>", 0, 0, true},
    };
    for (const auto& c : cases) {
        Shape(c.markup);
        TStyHTMLItem* img = Item(1);
        ASSERT_EQ(img->ItemType(), hitBitmap) << c.markup;
        EXPECT_EQ(img->FWidth, c.width) << c.markup;
        EXPECT_EQ(img->FHeight, c.height) << c.markup;
        EXPECT_EQ(img->Transparent(), c.transparent) << c.markup;
    }
    Shape("<img src=\"dam\">");
    EXPECT_EQ(Item(1)->Text(), String("dam")) << "quotes are not part of the value";
}

TEST_F(StyHTMLParse, LinksTakeTheirColourAndGiveTheTextItsOwnBack)
{
    struct TCase {
        const char* markup;
        TColor color;
    } cases[] = {
        {"<a href=x>l</a>", clBlue},
        {"<a href=x color=clRed>l</a>", clRed},
        {"<a href=x color=$00FF00>l</a>", 0x00FF00},
        {"<a href=x color=65280>l</a>", 0x00FF00},
        {"<a href=x color=crimson>l</a>", clNone},   // not a colour the platform knows: no colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shape(c.markup), "Pc()c(l)") << c.markup;   // the text before a link is added as it is
        TStyHTMLItem* link = Item(2);
        EXPECT_TRUE(link->IsLink()) << c.markup;
        EXPECT_EQ(link->LinkRef(), String("x")) << c.markup;
        EXPECT_EQ(link->FontColor, c.color) << c.markup;
        EXPECT_EQ(link->FontStyle, TFontStyles{TFontStyle::fsUnderline}) << c.markup;
        ASSERT_EQ(Render.Data()->ControlsArray().size(), 1u) << c.markup;
        EXPECT_EQ(Render.Data()->ControlsArray()[0], link) << c.markup;
    }
    EXPECT_EQ(Shape("<i><font color=green>a<a href=x>l</a>b"), "Pc(a)c(l)c(b)");
    TStyHTMLItem* after = Item(3);
    EXPECT_FALSE(after->IsLink());
    EXPECT_EQ(after->FontColor, clGreen);
    EXPECT_EQ(after->FontStyle, TFontStyles{TFontStyle::fsItalic});
    Shape("<a href=x>l</a>b");
    EXPECT_EQ(Item(3)->FontColor, clWindowText) << "no plain item before: the document's defaults";
}

TEST_F(StyHTMLParse, FontTagsStackTheirSettingsAndCountTheirColours)
{
    Shape("<font face=Arial name=Courier size=3>a<font color=red>b<font size=14>c</font>d</font>e</font>f");
    // P a b c d e f
    EXPECT_EQ(Item(1)->FFontRef, String("Courier")) << "name after face wins";
    EXPECT_EQ(Item(1)->FontHeight, -26);
    EXPECT_EQ(Item(1)->FFntCnt, 0);
    EXPECT_EQ(Item(2)->FFntCnt, 1);
    EXPECT_EQ(Item(3)->FFntCnt, 1) << "a size alone counts no colour";
    EXPECT_EQ(Item(3)->FontHeight, 14);
    EXPECT_EQ(Item(4)->FFntCnt, 1) << "the colour stays the same when the size goes back";
    EXPECT_EQ(Item(4)->FontHeight, -26);
    EXPECT_EQ(Item(5)->FFntCnt, 0);
    EXPECT_EQ(Item(5)->FontColor, clWindowText);
    EXPECT_EQ(Item(6)->FFontRef, String("MS Sans Serif"));
    EXPECT_EQ(Item(6)->FontHeight, -11);

    struct TCase {
        const char* markup;
        TColor background;
    } cases[] = {
        {"<font bgcolor=yellow>a", clYellow},
        {"<font background=#0000FF>a", clBlue},
        {"<font bgcolor=\"\" background=lime>a", clLime},
        {"<font bgcolor=#qq>a", clNone},
    };
    for (const auto& c : cases) {
        Shape(c.markup);
        EXPECT_EQ(Item(1)->FontBgColor, c.background) << c.markup;
        EXPECT_EQ(Item(1)->FFntCnt, 1) << c.markup;
    }
}

TEST_F(StyHTMLParse, AttributesSplitAtSpacesOutsideQuotes)
{
    struct TSeen : TObject {
        std::vector<String> Params;
        String Rename;
        void Found(TObject*, String& tag, TStyHTMLItem*&, std::vector<String>& params, bool, bool)
        {
            Params = params;
            if (!Rename.IsEmpty()) tag = Rename;
        }
    } seen;
    Render.OnTagFound = TStyHTMLTagFoundEvent(&seen, &TSeen::Found);
    Shape("<x Href='a  b   c' plain \"q r\" Size = 3>");
    EXPECT_EQ(seen.Params, (std::vector<String>{"href='a b c'", "p1=plain", "p2=\"q r\"", "p3=Size", "=", "p4=3"}));
    Shape("<x ~~>");
    seen.Rename = "BR";   // the handler turns an unknown tag into a line break
    EXPECT_EQ(Shape("a<zz>b"), "Pc(a)Bc(b)");
}

TEST_F(StyHTMLParse, TheListOfControlsHoldsOnlyItemsOfTheTextAndTabVisitsThem)
{
    struct TCase {
        const char* markup;
        std::vector<std::string> links;   // the text of each entry of the list of controls
    } cases[] = {
        {"<a href=x>one</a>", {"one"}},
        {"<a href=x><b>bold</b></a>", {"bold"}},           // the link's text starts with a tag
        {"<a href=x><b><i>both</i></b></a>", {"both"}},
        {"a<a href=x></a>b", {}},                          // an empty link
        {"<a href=x><b></b></a>", {}},
        {"<a href=x>", {}},                                // left open at the end
        {"<a href=x><b>", {}},
        {"x<br><a href=x> </a><ul><li>y</ul>", {}},        // a blank link before a list
        {"<a href=x>one</a><a href=y><font color=red>two</font></a><a href=z></a>", {"one", "two"}},
    };
    for (const auto& c : cases) {
        Shape(c.markup);
        const auto& items = Render.Data()->Items();
        const auto& controls = Render.Data()->ControlsArray();
        ASSERT_EQ(controls.size(), c.links.size()) << c.markup;
        for (size_t k = 0; k < controls.size(); ++k) {
            ASSERT_TRUE(std::find(items.begin(), items.end(), controls[k]) != items.end()) << c.markup << " entry " << k;
            EXPECT_TRUE(controls[k]->IsLink()) << c.markup;
            EXPECT_EQ(controls[k]->Text().ToUtf8(), c.links[k]) << c.markup;
        }
        // Tab goes round the links, Shift+Tab back
        for (size_t k = 0; k < 2 * c.links.size(); ++k) {
            Render.SelectNextSuitableItem();
            EXPECT_EQ(Render.Data()->SelectedItem(), controls[k % controls.size()]) << c.markup;
        }
        Render.SelectPrevSuitableItem();
        const size_t n = controls.size();
        if (n > 0) {
            EXPECT_EQ(Render.Data()->SelectedItem(), controls[(2 * n - 2) % n]) << c.markup;
        }
    }
}
