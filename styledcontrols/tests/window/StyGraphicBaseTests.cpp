// The windowless bases on a shown form: when a theme change, a transparency change and the
// update counter repaint the control, and when they leave it alone.
#include <gtest/gtest.h>

#include "platform/testing/Driver.h"
#include "styledcontrols/StyGraphicControl.h"

namespace {

// Counts the paints the form gives the control.
class TCountedControl : public TStyGraphicControl {
public:
    using TStyGraphicControl::TStyGraphicControl;
    Integer Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        TStyGraphicControl::Paint();
    }
};

struct StyGraphicBase : ::testing::Test {
    TForm* Form = nullptr;
    TCountedControl* C = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 120);
        C = new TCountedControl(Form);
        C->SetBounds(10, 10, 40, 30);
        C->SetParent(Form);
        Form->Show();
        TestProcess();
        C->Paints = 0;
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
};

}  // namespace

// Only a control with a theme mode of its own repaints for a theme change, whatever its parent's.
TEST_F(StyGraphicBase, AThemeChangeRepaintsOnlyAControlWithAThemeModeOfItsOwn)
{
    for (const TStyThemeMode mode : {ttmNone, ttmPlatform}) {
        C->SetThemeMode(mode);
        TestProcess();
        C->Paints = 0;
        EXPECT_EQ(C->Perform(WM_THEMECHANGED), 1);
        TestProcess();
        EXPECT_EQ(C->Paints > 0, mode != ttmNone) << mode;
    }
}

// An opaque control paints at once, a transparent one waits for its parent's next painting; in
// an update nothing is painted until the outermost end asks for it.
TEST_F(StyGraphicBase, ChangesPaintAnOpaqueControlAtOnceAndNoneWhileUpdating)
{
    C->SetTransparent(false);   // sends the opaque change: painted at once
    EXPECT_GT(C->Paints, 0);
    C->Paints = 0;
    C->SetTransparent(true);
    EXPECT_EQ(C->Paints, 0);
    TestProcess();
    EXPECT_GT(C->Paints, 0);

    C->SetTransparent(false);
    C->Paints = 0;
    C->BeginUpdate();
    C->BeginUpdate();
    C->ObjectChanged(nullptr);
    C->EndUpdate(true);
    EXPECT_TRUE(C->IsUpdating());
    EXPECT_EQ(C->Paints, 0);
    C->EndUpdate(true);
    EXPECT_EQ(C->Paints, 1);
    C->EndUpdate(true);   // unmatched: the counter goes below 0 and nothing is painted
    EXPECT_FALSE(C->IsUpdating());
    EXPECT_EQ(C->Paints, 1);
}
