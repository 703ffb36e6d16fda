// The data connector on a record of text fields.
#include <gtest/gtest.h>

#include "editcontrols/tests/EditControlsTestSource.h"

namespace {

// Counts the record changes it is told of.
struct CountingConnector : TEcFieldDataConnector {
    int RecordChanges = 0, Writes = 0;
    void RecordChanged() override { ++RecordChanges; }
    // Only the call is counted; the record's values stay as they were.
    void WriteRecord() override { ++Writes; }
};

TEST(DataConnector, ASourceWithoutConnectorKeepingIsNotAttached)
{
    TTestRecordSource source;
    source.KeepsConnectors = false;
    CountingConnector c;
    c.SetDataSource(&source);
    EXPECT_EQ(c.DataSource(), nullptr);
    EXPECT_FALSE(c.Active());
    // With no source attached there is no record to edit, so the modified flag stays off.
    c.Modify();
    EXPECT_FALSE(c.Modified());
}

TEST(DataConnector, AttachingModifyingWritingAndResetting)
{
    TTestRecordSource source;
    source.Values = {{"Height", "120"}, {"Name", "Dam A"}};
    CountingConnector c;
    // The name is set while there is no source yet; it is kept and finds its field once one is
    // attached.
    c.SetDataField("Height");
    c.SetDataSource(&source);
    ASSERT_EQ(source.Connectors.size(), 1u);
    EXPECT_TRUE(c.Active());
    EXPECT_EQ(c.RecordChanges, 2);   // the field named, then attached
    EXPECT_EQ(c.Field().AsString(), String("120"));
    EXPECT_EQ(c.Field().AsInt64(), 120);

    c.Modify();   // typing: the record goes into edit mode
    EXPECT_TRUE(c.Modified());
    EXPECT_EQ(source.Edits, 1);
    c.UpdateRecord();
    EXPECT_EQ(c.Writes, 1);
    EXPECT_FALSE(c.Modified());
    c.UpdateRecord();   // nothing modified: nothing written
    EXPECT_EQ(c.Writes, 1);

    c.Modify();
    // Reset reports the reload through RecordChanged, which takes the count from 2 to 3.
    c.Reset();   // Esc: reloaded, not written
    EXPECT_EQ(c.RecordChanges, 3);
    EXPECT_FALSE(c.Modified());
    EXPECT_TRUE(c.Active());

    source.ReadOnlyFields = {"Height"};
    // The two edits counted come from the earlier calls of Modify; this one adds none.
    c.Modify();
    EXPECT_EQ(source.Edits, 2);   // a field that cannot change puts nothing in edit mode

    EXPECT_EQ(c.FieldCount(), 2);
    TEcDataConnectorField* name = c.FindField("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(c.FindField("Name"), name);   // kept
    EXPECT_EQ(c.FindField("Width"), nullptr);
    // FindField answers null for an unknown name, FieldByName throws for the same one.
    EXPECT_THROW(c.FieldByName("Width"), Exception);

    c.SetDataSource(nullptr);
    EXPECT_TRUE(source.Connectors.empty());
    EXPECT_FALSE(c.Active());
}

TEST(DataConnector, ANewSourceIsAttachedEvenWhenTheOldOneFailsToLetGo)
{
    TTestRecordSource old, next;
    old.Values = {{"Height", "120"}};
    next.Values = {{"Height", "95"}};
    CountingConnector c;
    c.SetDataField("Height");
    c.SetDataSource(&old);
    // This lookup makes the connector keep a field of the old source, which must not survive the
    // switch below.
    ASSERT_NE(c.FindField("Height"), nullptr);
    old.FailsToLetGo = true;
    // The old source's exception still reaches the caller, yet the connector is already on the new
    // source by then. A caller that catches it must not assume that the old source is still set.
    EXPECT_THROW(c.SetDataSource(&next), Exception);
    EXPECT_EQ(c.DataSource(), &next);
    EXPECT_EQ(next.Connectors.size(), 1u);
    EXPECT_TRUE(c.Active());
    EXPECT_EQ(c.Field().AsString(), String("95"));
    TEcDataConnectorField* height = c.FindField("Height");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->AsString(), String("95"));   // the new source's field, not the old one's
}

TEST(DataConnector, NotificationsReachTheMaster)
{
    TTestRecordSource source;
    source.Values = {{"Height", "120"}};
    // The master is declared first and so destroyed last, which keeps the pointer to it valid for
    // as long as the connector lives.
    CountingConnector master, c;
    c.Master = &master;
    c.SetDataSource(&source);
    c.SendNotification(dcnLayoutChanged);
    EXPECT_GE(master.RecordChanges, 1);
    // A layout change may reach the master more than once, so the count is taken afresh before
    // exactly one more is asked for.
    const int before = master.RecordChanges;
    c.SendNotification(dcnRecordChanged);
    EXPECT_EQ(master.RecordChanges, before + 1);
}

}  // namespace
