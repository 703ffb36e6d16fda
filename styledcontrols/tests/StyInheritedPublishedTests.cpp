// The reading direction, input-method, touch, gesture and mouse-activation properties every
// control has: the styled controls that list them publish them, inherited from the control bases.
#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/TypInfo.h"
#include "styledcontrols/StyBaseEdit.h"
#include "styledcontrols/StyBaseGraphicButton.h"
#include "styledcontrols/StyBaseLabel.h"
#include "styledcontrols/StyComboBox.h"
#include "styledcontrols/StyCustomControl.h"
#include "styledcontrols/StyCustomSimpleLabel.h"

TEST(StyInheritedPublished, ControlsPublishTheDirectionInputAndTouchPropertiesTheyList)
{
    RegisterControlClasses();
    struct Row {
        TClass Class;
        std::vector<const char*> Names;   // in the order the class lists them
    };
    const Row rows[] = {
        {TStyBaseCustomControl::StaticClass(), {"OnGesture", "Touch"}},
        {TStyBaseEdit::StaticClass(),
         {"BiDiMode", "ImeMode", "ImeName", "ParentBiDiMode", "Touch", "OnGesture"}},
        {TStyBaseLabel::StaticClass(), {"BiDiMode", "ParentBiDiMode"}},
        {TStyCustomSimpleLabel::StaticClass(), {"OnMouseActivate"}},
        {TStyBaseGraphicButton::StaticClass(), {"BiDiMode", "ParentBiDiMode", "OnMouseActivate"}},
        {TStyComboBox::StaticClass(), {"BiDiMode", "ImeMode", "ImeName", "ParentBiDiMode"}},
    };
    for (const Row& row : rows)
        for (const char* name : row.Names)
            EXPECT_NE(GetPropInfo(row.Class, name), nullptr) << row.Class->ClassName().ToUtf8() << "." << name;
    // the windowless ones have no text entry of their own
    EXPECT_EQ(GetPropInfo(TStyBaseLabel::StaticClass(), "ImeMode"), nullptr);
    EXPECT_EQ(GetPropInfo(TStyBaseGraphicButton::StaticClass(), "ImeName"), nullptr);
}
