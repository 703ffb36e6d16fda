// Controls embedded in hint markup: made by class name with their properties from the tag, placed
// where their item is drawn, written back as markup; pictures asked for through OnImageNeededEx.
#include <gtest/gtest.h>

#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyHTMLUnit.h"

namespace {

// Handlers for the renderer's events, bound by member pointer. A test steers their answers through
// Show and the document's aux data and reads back the created controls.
struct TCreatedLog : TObject {
    std::vector<TControl*> Created;
    bool Show = true;
    // Overwrites the proposed position instead of shifting it: x becomes 7 and y the Integer
    // behind data, so FAuxData must point to a live Integer whenever this handler is set.
    void Adjust(TObject*, TControl*, void* data, Integer& x, Integer& y)
    {
        x = 7;
        y = *static_cast<Integer*>(data);
    }
    void Visibility(TObject*, TControl*, void*, bool& visible) { visible = Show; }
    void ControlCreated(TObject*, TControl* c) { Created.push_back(c); }
    // Answers any source but "broken" with a 20 x 10 bitmap; the throw shows what a failing
    // handler leaves behind.
    void Picture(TObject*, const String& src, TPicture* picture)
    {
        if (src == "broken") throw Exception("no such picture");
        picture->Bitmap().SetSize(20, 10);
    }
};

// A renderer hosted by a shown form. The position and visibility events stay unset here, so a test
// that needs them assigns them itself.
struct StyHTMLControl : ::testing::Test {
    TForm* Form = nullptr;
    TStyHTMLRender Render;
    TCreatedLog Log;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 300, 120);
        Form->Show();
        Render.SetControl(Form);
        Render.OnControlCreated = TStyHTMLControlCreatedEvent(&Log, &TCreatedLog::ControlCreated);
        Render.OnImageNeededEx = TStyHTMLImageNeededExEvent(&Log, &TCreatedLog::Picture);
    }
    void TearDown() override
    {
        // The renderer outlives this method, so the host is detached and the items cleared while
        // the form still lives. A test that has deleted the form itself must leave Form null,
        // which makes the delete below do nothing.
        Render.SetControl(nullptr);
        Render.Data()->ClearArray();
        delete Form;
        TestProcess();
    }
    // Gives the first item of the type in document order, or nullptr. Callers cast the result
    // statically, so the type asked for must match the class they cast to.
    TStyHTMLItem* ItemOf(TStyHTMLItemType type)
    {
        for (TStyHTMLItem* item : Render.Data()->Items())
            if (item->ItemType() == type) return item;
        return nullptr;
    }
};

}  // namespace

TEST_F(StyHTMLControl, AControlIsMadeByItsClassNameWithItsProperties)
{
    // The tag mixes quoted and bare values, a number written with #, and a property TEdit does not
    // have, which must not stop the others from being set.
    Render.PrepareText("<html>Name: <control vclclass=\"TEdit\" width=80 height=21 text=\"Gravity\" color=clYellow "
                       "maxlength=#12 nosuch=1>", 300, false);
    auto* item = static_cast<TStyHTMLControlItem*>(ItemOf(hitControl));
    ASSERT_NE(item, nullptr);
    auto* edit = dynamic_cast<TEdit*>(item->Control());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Owner(), Form);
    EXPECT_EQ(edit->Parent(), Form);
    EXPECT_FALSE(edit->Visible()) << "until drawn";
    EXPECT_EQ(edit->Width(), 80);
    EXPECT_EQ(edit->Height(), 21);
    EXPECT_EQ(item->FWidth, 80);
    EXPECT_EQ(edit->Text(), "Gravity");
    EXPECT_EQ(edit->Color(), clYellow);
    EXPECT_EQ(edit->MaxLength(), 12);
    EXPECT_FALSE(edit->TabStop());
    EXPECT_EQ(Log.Created, (std::vector<TControl*>{edit}));
    EXPECT_EQ(Render.Data()->ControlsArray().back(), item);
    // The markup is rebuilt, not copied: the class name comes back in lower case, each value is
    // quoted, #12 has become 12 and the unknown nosuch is gone.
    EXPECT_EQ(item->GetItemHTML(),
              "<control vclclass=\"tedit\" width=\"80\" height=\"21\" text=\"Gravity\" color=\"clYellow\" maxlength=\"12\" >");

    // Drawn, it stands where its item lies, after the text before it, its bottom on the line's.
    TBitmap page(300, 60);
    Render.DrawText(page.Canvas(), {0, 0}, {0, 0, 300, 60}, clNone);
    EXPECT_TRUE(edit->Visible());
    const TStyHTMLItem* text = ItemOf(hitChar);
    // The text starts at x 0, so its width is where the edit begins.
    EXPECT_EQ(edit->Left(), text->FWidth);
    EXPECT_EQ(edit->Top() + edit->Height(), Render.Data()->TextSize().cy);
}

// The host going first frees the control with it; the item then has nothing left to free.
TEST_F(StyHTMLControl, TheHostMayGoBeforeTheItem)
{
    Render.PrepareText("<html><control vclclass=\"TButton\" width=60 height=20>", 300, false);
    ASSERT_NE(static_cast<TStyHTMLControlItem*>(ItemOf(hitControl))->Control(), nullptr);
    Render.SetControl(nullptr);
    delete Form;
    // Keeps TearDown from deleting the form a second time.
    Form = nullptr;
    Render.Data()->ClearArray();
}

// The host may move the control and decide whether it shows; the document's offsets add.
TEST_F(StyHTMLControl, TheHostPlacesAndShowsTheControl)
{
    // Passed by address as the aux data, so it has to stay in scope until DrawText has run the
    // handler.
    Integer down = 3;
    Render.Data()->FAuxData = &down;
    Render.OnAdjustControlPosition = TStyHTMLControlPositionNeededEvent(&Log, &TCreatedLog::Adjust);
    Render.OnSetControlVisibility = TStyHTMLControlVisibilityNeededEvent(&Log, &TCreatedLog::Visibility);
    Render.PrepareText("<html><control vclclass=\"TButton\" width=60 height=20>", 300, false);
    Render.Data()->FHOffset = 10;
    Render.Data()->FVOffset = 4;
    TControl* button = static_cast<TStyHTMLControlItem*>(ItemOf(hitControl))->Control();
    ASSERT_NE(button, nullptr);
    Log.Show = false;
    TBitmap page(300, 60);
    Render.DrawText(page.Canvas(), {0, 0}, {0, 0, 300, 60}, clNone);
    EXPECT_FALSE(button->Visible());
    // 7 from the handler, 0 for the start of the line, 10 from FHOffset: 17.
    EXPECT_EQ(button->Left(), 7 + 0 + 10);
    // 3 from the aux data, then the drop that puts a 20 high button on the line's bottom, then 4
    // from FVOffset. On a line exactly 20 high that gives 7.
    EXPECT_EQ(button->Top(), 3 + Render.Data()->TextSize().cy - 20 + 4);
}

// The edit must be drawn first, as it stays invisible until then; selecting its item afterwards
// moves the focus to it.
TEST_F(StyHTMLControl, SelectingAControlItemGivesItsControlTheFocus)
{
    Render.PrepareText("<html><control vclclass=\"TEdit\" width=60 height=20>", 300, false);
    TBitmap page(300, 60);
    Render.DrawText(page.Canvas(), {0, 0}, {0, 0, 300, 60}, clNone);   // placed and shown on the form
    auto* edit = dynamic_cast<TWinControl*>(static_cast<TStyHTMLControlItem*>(ItemOf(hitControl))->Control());
    ASSERT_NE(edit, nullptr);
    TestProcess();
    EXPECT_FALSE(edit->Focused());
    Render.SelectNextSuitableItem();
    TestProcess();
    EXPECT_TRUE(edit->Focused());
}

// The item stays in the document with a null control, and the created event is not raised, so code
// that walks the items has to check Control().
TEST_F(StyHTMLControl, AClassNobodyRegisteredMakesNoControl)
{
    Render.PrepareText("<html><control vclclass=\"TNoSuchThing\" width=50>", 300, false);
    auto* item = static_cast<TStyHTMLControlItem*>(ItemOf(hitControl));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Control(), nullptr);
    EXPECT_TRUE(Log.Created.empty());
}

TEST_F(StyHTMLControl, PicturesComeFromOnImageNeededEx)
{
    Render.PrepareText("<html><img src=\"dam\"><img src=\"broken\">", 300, false);
    std::vector<TStyHTMLItem*> pictures;
    for (TStyHTMLItem* item : Render.Data()->Items())
        if (item->ItemType() == hitBitmap) pictures.push_back(item);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->FWidth, 20);
    EXPECT_EQ(pictures[0]->FHeight, 10);
    // The exception ends inside PrepareText, and the item remains in the list without a size.
    EXPECT_EQ(pictures[1]->FWidth, 0) << "a failing handler gives no picture";
}
