/*
 * Checks collections and their items through small test classes that write each notification and
 * update to a log as text. The tests act on a TLines, whose Notify and Update overrides fill
 * Events, then compare that log and the caption string from Order with exact expected values.
 * Because logs are compared whole, the order of events is part of what is tested. Fill empties the
 * log after building its lines, so later expectations cover just the steps that follow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"

namespace {

using EventLog = std::vector<std::string>;

// Owner of the test collection; items take their starting value from it.
class THolder : public TComponent {
    DECLARE_CLASS(THolder, TComponent)
public:
    using TComponent::TComponent;
    int DefaultValue = 7;
};

class TLine : public TCollectionItem {
    DECLARE_CLASS(TLine, TCollectionItem)
public:
    // The cast is unchecked, so a collection passed here must have a THolder as owner; TLines
    // ensures that by its constructor's parameter type. A null collection leaves Value at 0.
    explicit TLine(TCollection* collection) : TCollectionItem(collection)
    {
        if (collection) Value = static_cast<THolder*>(collection->Owner())->DefaultValue;
    }
    String Caption;
    int Value = 0;
    // Assigning a whole collection relies on this to carry over the contents of each line, so a
    // new data field has to be copied here as well.
    void Assign(TPersistent* Source) override
    {
        if (auto* line = dynamic_cast<TLine*>(Source)) {
            Caption = line->Caption;
            Value = line->Value;
        } else {
            inherited::Assign(Source);
        }
    }
    using TCollectionItem::Changed;

protected:
    String GetDisplayName() override { return Caption.IsEmpty() ? inherited::GetDisplayName() : Caption; }
};

class TLines : public TOwnedCollection {
    DECLARE_CLASS(TLines, TOwnedCollection)
public:
    explicit TLines(THolder* owner) : TOwnedCollection(owner, TLine::StaticClass()) {}
    TLine* Line(int index) const { return static_cast<TLine*>(Items(index)); }
    TLine* AddLine(const char* caption)
    {
        auto* line = static_cast<TLine*>(Add());
        // Add has already announced the item by now, so its "added" entry shows an empty caption:
        // "added (7)", not "added b(7)".
        line->Caption = caption;
        return line;
    }
    std::string Order() const
    {
        std::string order;
        for (int i = 0; i < Count(); ++i) order += Line(i)->Caption.ToUtf8();
        return order;
    }
    EventLog Events;

protected:
    // A null Item means the collection as a whole changed, logged as "update all".
    void Update(TCollectionItem* Item) override
    {
        Events.push_back("update " + (Item ? Item->DisplayName().ToUtf8() : std::string("all")));
    }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override
    {
        // Indexed by the notification's ordinal, so the texts must stay in the order of the
        // enumeration.
        const char* names[] = {"added ", "extracting ", "deleting "};
        auto* line = dynamic_cast<TLine*>(Item);  // an item freed directly is no TLine any more
        Events.push_back(names[Action] +
                         (line ? line->Caption.ToUtf8() + "(" + std::to_string(line->Value) + ")" : "part"));
    }
};

// TLines gets nullptr instead of a creation function: its constructor needs a THolder.
IMPLEMENT_CLASS(THolder, TComponent, NewComponent<THolder>)
IMPLEMENT_CLASS(TLine, TCollectionItem, NewCollectionItem<TLine>)
IMPLEMENT_CLASS(TLines, TOwnedCollection, nullptr)

struct CollectionTest : ::testing::Test {
    THolder holder{nullptr};
    // Declared after holder, so the lines are destroyed while their owner still exists.
    TLines lines{&holder};

    void Fill(const char* captions)
    {
        for (const char* c = captions; *c; ++c) lines.AddLine(std::string(1, *c).c_str());
        lines.Events.clear();
    }
};

}  // namespace

TEST_F(CollectionTest, AddAnnouncesTheFinishedItem)
{
    TLine* first = static_cast<TLine*>(lines.Add());
    // The item's constructor saw its collection; the announcement saw the whole item.
    EXPECT_EQ(first->Value, 7);
    EXPECT_EQ(lines.Events, (EventLog{"added (7)", "update all"}));
    lines.AddLine("b");
    lines.AddLine("c");
    EXPECT_EQ(lines.Count(), 3);
    // IDs count up from 0 in order of creation, so the third item has ID 2.
    EXPECT_EQ(lines.Line(2)->ID(), 2);
    EXPECT_EQ(lines.Line(2)->Index(), 2);
    EXPECT_EQ(lines.Line(2)->Collection(), &lines);
    EXPECT_EQ(lines.FindItemID(1), lines.Line(1));
    EXPECT_EQ(lines.FindItemID(9), nullptr);
    EXPECT_THROW(lines.Items(3), EListError);
}

TEST_F(CollectionTest, SetIndexMovesTheItem)
{
    struct Case {
        int from, to;
        const char* order;
        size_t updates;
    };
    // The target is the item's final index: moving d from 3 to 1 in "abcd" gives "adbc". Moving an
    // item to its own place triggers no update.
    const Case cases[] = {
        {3, 1, "adbc", 1}, {0, 3, "bcda", 1}, {2, 0, "cabd", 1}, {1, 1, "abcd", 0},
    };
    for (const Case& c : cases) {
        lines.Clear();
        Fill("abcd");
        lines.Line(c.from)->SetIndex(c.to);
        EXPECT_EQ(lines.Order(), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(lines.Events.size(), c.updates) << c.from << "->" << c.to;
    }

    lines.Clear();
    Fill("abcd");
    try {
        // With four items the last valid index is 3; the refused move must leave the order
        // untouched.
        lines.Line(1)->SetIndex(4);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Index de liste hors limites (4)");
    }
    EXPECT_EQ(lines.Order(), "abcd");

    static_cast<TLine*>(lines.Insert(1))->Caption = "x";
    EXPECT_EQ(lines.Order(), "axbcd");
    // Four cases of four items and the last Fill used up IDs 0 to 19.
    EXPECT_EQ(lines.Line(1)->ID(), 20);  // IDs are never reused, not even after Clear
}

TEST_F(CollectionTest, UpdatesAreHeldBackBetweenBeginAndEndUpdate)
{
    Fill("ab");
    // The display name comes from Caption, so the text is dropped, yet the call still reports an
    // update of this one item.
    lines.Line(1)->SetDisplayName("ignored");
    lines.Line(0)->Changed(true);
    EXPECT_EQ(lines.Events, (EventLog{"update b", "update all"}));

    lines.Events.clear();
    lines.BeginUpdate();
    lines.BeginUpdate();
    lines.AddLine("c");
    lines.Line(0)->Changed(false);
    // "abc" becomes "bca"; the three changes since BeginUpdate end in a single "update all" once
    // the outer EndUpdate runs.
    lines.Line(0)->SetIndex(2);
    lines.EndUpdate();
    EXPECT_EQ(lines.Events, EventLog{"added (7)"});
    lines.EndUpdate();
    EXPECT_EQ(lines.Events, (EventLog{"added (7)", "update all"}));
    EXPECT_EQ(lines.Order(), "bca");
}

TEST_F(CollectionTest, DeleteClearAndFreeingAnItem)
{
    Fill("abcd");
    lines.Delete(1);
    EXPECT_EQ(lines.Events, (EventLog{"deleting b(7)", "extracting b(7)", "update all"}));
    EXPECT_EQ(lines.Order(), "acd");

    lines.Events.clear();
    // The TLine part is already destroyed when the item leaves its collection, and no "deleting"
    // entry precedes the extraction.
    delete lines.Line(0);
    EXPECT_EQ(lines.Order(), "cd");
    EXPECT_EQ(lines.Events, (EventLog{"extracting part", "update all"}));

    lines.Events.clear();
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    // Clear removes from the end, so d goes before c.
    EXPECT_EQ(lines.Events, (EventLog{"extracting d(7)", "extracting c(7)", "update all"}));
}

TEST_F(CollectionTest, SetCollectionMovesAnItemBetweenCollections)
{
    TLines other(&holder);
    Fill("ab");
    TLine* b = lines.Line(1);
    b->SetCollection(&other);
    EXPECT_EQ(lines.Order(), "a");
    EXPECT_EQ(other.Order(), "b");
    EXPECT_EQ(b->Collection(), &other);
    EXPECT_EQ(lines.Events, (EventLog{"extracting b(7)", "update all"}));
    EXPECT_EQ(other.Events, (EventLog{"added b(7)", "update all"}));
    // Detached from any collection, the item has index -1 and must be deleted by the test itself.
    b->SetCollection(nullptr);
    EXPECT_EQ(b->Index(), -1);
    delete b;
}

TEST_F(CollectionTest, AssignCopiesItemsInOneUpdate)
{
    Fill("ab");
    lines.Line(1)->Value = 3;
    TLines copy(&holder);
    copy.AddLine("z");
    copy.Events.clear();
    copy.Assign(&lines);
    EXPECT_EQ(copy.Order(), "ab");
    EXPECT_EQ(copy.Line(1)->Value, 3);
    // Old items go first, and each new one is announced before its contents are copied, hence
    // "added (7)" even for the line that ends with 3.
    EXPECT_EQ(copy.Events, (EventLog{"extracting z(7)", "added (7)", "added (7)", "update all"}));

    copy.Events.clear();
    // Self-assignment must do nothing, since clearing first would lose the source items.
    copy.Assign(&copy);
    EXPECT_EQ(copy.Order(), "ab");
    EXPECT_TRUE(copy.Events.empty());

    try {
        copy.Assign(&holder);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a THolder to a TLines");
    }
}

TEST_F(CollectionTest, NamePathsAndDisplayNames)
{
    Fill("ab");
    holder.SetName("Form1");
    // Without a property name the path falls back to the class name, even though the owner is
    // named.
    EXPECT_EQ(lines.Line(1)->GetNamePath(), "TLines[1]");
    lines.SetPropName("Sections");
    EXPECT_EQ(lines.GetNamePath(), "Form1.Sections");
    EXPECT_EQ(lines.Line(1)->GetNamePath(), "Form1.Sections[1]");
    EXPECT_EQ(lines.Line(1)->GetOwner(), &lines);
    EXPECT_EQ(lines.Owner(), &holder);

    EXPECT_EQ(lines.Line(0)->DisplayName(), "a");
    lines.Line(0)->Caption = "";
    EXPECT_EQ(lines.Line(0)->DisplayName(), "TLine");
}

TEST(Collection, ItemClassMustBeACollectionItem)
{
    EXPECT_THROW(TCollection(TComponent::StaticClass()), EInvalidCast);
    TCollection plain(TCollectionItem::StaticClass());
    EXPECT_EQ(plain.Add()->ClassName(), "TCollectionItem");
    EXPECT_EQ(plain.Owner(), nullptr);
}
