// Controls aligned in a form description take their places once the description is read.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/PublishedDefaults.h"

TEST(LoadedAlign, AlignedChildrenArePlacedAfterReading)
{
    RegisterControlClasses();
    std::unique_ptr<TComponent> root(ReadComponentText(
        "object Host: TCustomControl\n"
        "  Width = 200\n"
        "  Height = 100\n"
        "  object Header: TButton\n"
        "    Align = alTop\n"
        "    Height = 30\n"
        "  end\n"
        "  object Footer: TButton\n"
        "    Align = alBottom\n"
        "    Height = 20\n"
        "  end\n"
        "  object Fill: TEdit\n"
        "    Align = alClient\n"
        "  end\n"
        "end\n"));
    auto* host = dynamic_cast<TWinControl*>(root.get());
    ASSERT_NE(host, nullptr);
    auto place = [&](const char* name) { return host->FindChildControl(name)->BoundsRect(); };
    EXPECT_EQ(place("Header"), Rect(0, 0, 200, 30));
    EXPECT_EQ(place("Footer"), Rect(0, 80, 200, 100));
    EXPECT_EQ(place("Fill"), Rect(0, 30, 200, 80));
}

// A control whose constraints hold it larger or smaller than its parent's alignment would make it
// is laid out within them once its own description is read, before Loaded: its anchored children
// stay where the description puts them, and what is read, written back, reads back the same.
TEST(LoadedAlign, AControlItsConstraintsHoldIsLaidOutWithinThemAndItsAnchoredChildrenStay)
{
    RegisterControlClasses();
    const char* description =
        "object Host: TCustomControl\n"
        "  Width = 320\n"
        "  Height = 240\n"
        "  object Side: TCustomControl\n"
        "    Align = alLeft\n"
        "    Width = 100\n"
        "    Height = 840\n"
        "    Constraints.MinHeight = 840\n"
        "    object Ok: TButton\n"
        "      Left = 8\n"
        "      Top = 800\n"
        "      Anchors = [akLeft, akBottom]\n"
        "    end\n"
        "  end\n"
        "  object Rest: TCustomControl\n"
        "    Align = alClient\n"
        "    Left = 100\n"
        "    Width = 150\n"
        "    Height = 240\n"
        "    Constraints.MaxWidth = 150\n"
        "    object Go: TButton\n"
        "      Left = 100\n"
        "      Top = 8\n"
        "      Width = 40\n"
        "      Anchors = [akTop, akRight]\n"
        "    end\n"
        "  end\n"
        "end\n";
    std::unique_ptr<TComponent> root(ReadComponentText(description));
    auto* host = static_cast<TWinControl*>(root.get());
    auto place = [&](const char* parent, const char* name) {
        return static_cast<TWinControl*>(host->FindChildControl(parent))->FindChildControl(name)->BoundsRect();
    };
    EXPECT_EQ(host->FindChildControl("Side")->BoundsRect(), Rect(0, 0, 100, 840));
    EXPECT_EQ(place("Side", "Ok").TopLeft(), (TPoint{8, 800}));
    EXPECT_EQ(host->FindChildControl("Rest")->BoundsRect(), Rect(100, 0, 250, 240));
    EXPECT_EQ(place("Rest", "Go").TopLeft(), (TPoint{100, 8}));
    EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "");
}

// Controls whose constraints, given after their size, hold them at another size than the one their
// alignment gives them still stick to their edges once read, and the controls aligned after them
// have the room they leave.
TEST(LoadedAlign, AControlItsConstraintsHoldKeepsToItsEdgeAndLeavesItsRoom)
{
    RegisterControlClasses();
    std::unique_ptr<TComponent> root(ReadComponentText(
        "object Host: TCustomControl\n"
        "  Width = 320\n"
        "  Height = 240\n"
        "  object Foot: TCustomControl\n"
        "    Align = alBottom\n"
        "    Height = 40\n"
        "    Constraints.MinHeight = 100\n"
        "  end\n"
        "  object Side: TCustomControl\n"
        "    Align = alRight\n"
        "    Width = 30\n"
        "    Constraints.MinWidth = 60\n"
        "  end\n"
        "  object Fill: TCustomControl\n"
        "    Align = alClient\n"
        "  end\n"
        "end\n"));
    auto* host = static_cast<TWinControl*>(root.get());
    EXPECT_EQ(host->FindChildControl("Foot")->BoundsRect(), Rect(0, 140, 320, 240));
    EXPECT_EQ(host->FindChildControl("Side")->BoundsRect(), Rect(260, 0, 320, 140));
    EXPECT_EQ(host->FindChildControl("Fill")->BoundsRect(), Rect(0, 0, 260, 140));
    EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "");
}
