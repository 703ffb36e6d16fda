// What the editor base publishes: its own list, the control properties every control carries
// (reading direction, input method, touch and gesture among them), and the stored defaults of
// this class; the text properties are left to the edits built on it.
#include <gtest/gtest.h>

#include "platform/classes/TypInfo.h"
#include "styledcontrols/StyBaseEdit.h"

TEST(StyBaseEditPublished, TheEditorPublishesItsListWithItsDefaults)
{
    RegisterControlClasses();
    const TClass edit = TStyBaseEdit::StaticClass();
    // GetPropInfo answers null for a name the class does not publish. EXPECT lets the loop go on,
    // so one run lists every missing name.
    for (const char* name :
         {"About", "Align", "Anchors", "BackFX", "Bevel", "BiDiMode", "Color", "Constraints", "Ctl3D", "Cursor",
          "DragCursor", "DragKind", "DragMode", "Enabled", "FaceController", "Flat", "Hint", "ImageIndex", "ImageList",
          "ImeMode", "ImeName", "ListIndex", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentShowHint",
          "ParentThemeMode", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Tag", "ThemeGlobalMode", "ThemeMode",
          "Touch", "Transparent", "UseGlobalTimer", "Visible", "Validator", "ValidationMsgString", "OnAfterEnter",
          "OnAfterExit", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock",
          "OnEndDrag", "OnEnter", "OnExit", "OnGesture", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
          "OnMouseEnter", "OnMouseExit", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnStartDock", "OnStartDrag",
          "OnValidationError",
          // the editor's own
          "Caret", "FocusOnMouseAbove", "HighlightText", "HighlightBack", "OnChange", "OnModified",
          "OnCursorPosChanged", "OnTextChangedAt"})
        EXPECT_NE(GetPropInfo(edit, name), nullptr) << name;
    // These must stay unpublished here: a property published by the base would show up in each
    // edit built on it, wanted or not.
    for (const char* name : {"Text", "MaxLength", "ReadOnly", "AutoSelect", "HideSelection", "CharCase", "Alignment",
                             "Font3D", "Delimiters", "OEMConvert", "AskForLoop", "Modified"})
        EXPECT_EQ(GetPropInfo(edit, name), nullptr) << name;


    // Int64 takes colours, cursors, enumerators and booleans alike as ordinals; 0 is False and 1
    // True.
    struct Default {
        const char* Name;
        Int64 Value;
    };
    // A form leaves out a property that equals its default, so changing one of these changes what
    // existing forms load.
    for (auto [name, value] : {Default{"Color", clWindow}, Default{"Cursor", crIBeam}, Default{"ParentColor", 0},
                               Default{"TabStop", 1}, Default{"ThemeMode", ttmPlatform},
                               Default{"ParentBiDiMode", 1}, Default{"BiDiMode", bdLeftToRight}}) {
        const TPropInfo* p = GetPropInfo(edit, name);
        // ASSERT instead of EXPECT, because p is dereferenced next; a missing property ends the
        // test here.
        ASSERT_NE(p, nullptr) << name;
        // Checked apart from the value: a 0, as for ParentColor, would not show by itself that a
        // default was declared.
        EXPECT_TRUE(p->HasDefault) << name;
        EXPECT_EQ(p->Default, value) << name;
    }
}
