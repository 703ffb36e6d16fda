// The windowless bases: defaults, bounds-change reports and index ranges.
#include <gtest/gtest.h>

#include "foundation/StyImageList.h"
#include "styledcontrols/StyGraphicControl.h"

TEST(StyGraphicControl, ANewControlIsSmallTransparentAndUnthemed)
{
    TStyGraphicControl c(nullptr);
    EXPECT_EQ(c.Width(), 30);
    EXPECT_EQ(c.Height(), 30);
    EXPECT_TRUE(c.Transparent());
    EXPECT_FALSE(c.ControlStyle().Contains(csOpaque));
    EXPECT_EQ(c.ThemeMode(), ttmNone);
    EXPECT_TRUE(c.ParentThemeMode());
    c.RepaintControl();   // no parent: nothing to repaint on
    c.SetTransparent(false);
    EXPECT_TRUE(c.ControlStyle().Contains(csOpaque));
}

TEST(StyGraphicControl, BoundsChangesReportPositionAndSize)
{
    struct TRecorder : TObject {
        std::vector<TStyBoundsChangeStates> Reports;
        void Changed(TObject*, TStyBoundsChangeStates s) { Reports.push_back(s); }
    } recorder;
    TStyGraphicControl c(nullptr);
    c.OnBoundsChange = TStyOnBoundsChangeEvent(&recorder, &TRecorder::Changed);
    c.SetBounds(5, 0, 30, 30);    // moved
    c.SetBounds(5, 0, 40, 30);    // resized
    c.SetBounds(5, 0, 40, 30);    // nothing
    c.SetBounds(6, 1, 41, 31);    // both
    ASSERT_EQ(recorder.Reports.size(), 3u);
    EXPECT_TRUE(recorder.Reports[0] == TStyBoundsChangeStates{bcPos});
    EXPECT_TRUE(recorder.Reports[1] == TStyBoundsChangeStates{bcSize});
    EXPECT_TRUE((recorder.Reports[2] == TStyBoundsChangeStates{bcPos, bcSize}));
    c.IncludeState(csLoading);
    c.SetBounds(0, 0, 10, 10);    // nothing while loading
    EXPECT_EQ(recorder.Reports.size(), 3u);
}

TEST(StyGraphicControl, IndexRanges)
{
    TStyGraphicControl c(nullptr);
    c.SetImageIndex(-1);
    EXPECT_EQ(c.ImageIndex(), -1);
    c.SetImageIndex(-2);
    EXPECT_EQ(c.ImageIndex(), -1);
    c.SetListIndex(-1);
    EXPECT_EQ(c.ListIndex(), 0);
    EXPECT_TRUE(c.IMLEmpty());
}

// The lists of the global container are written as their signatures, so only an own list is
// stored as a reference; a list of the global container or of the linked class is asked for its
// images again once the form is read.
TEST(StyGraphicControl, ImageListsOfTheContainerAndTheLinkedClassRefreshWhenLoaded)
{
    struct TCounting : TStyGraphicControl {
        using TStyGraphicControl::TStyGraphicControl;
        using TStyGraphicControl::IsImageListStored;
        using TStyGraphicControl::Loaded;
        Integer Refreshes = 0;
        void ImageListChanged() override { ++Refreshes; }
    };
    TStyImageList own(nullptr);
    struct Row {
        const char* name;
        TComponent* list;
        bool linked;
        bool stored;
        Integer refreshes;
    };
    const Row rows[] = {
        {"none", nullptr, false, false, 0},
        {"own", &own, false, true, 0},
        {"own of the linked class", &own, true, true, 1},
        {"global", &GlobalContainer().ImageList(), false, false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LinkedImageListClass = r.linked ? TStyImageList::StaticClass() : nullptr;
        TCounting c(nullptr);
        c.IncludeState(csLoading);
        c.SetImageList(r.list);
        c.Refreshes = 0;
        c.ExcludeState(csLoading);
        c.Loaded();
        EXPECT_EQ(c.IsImageListStored(), r.stored);
        EXPECT_EQ(c.Refreshes, r.refreshes);
    }
    LinkedImageListClass = nullptr;
}
