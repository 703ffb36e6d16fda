// Styled controls and components described with the properties they publish set away from
// their defaults: read from the description and written back, they give it again.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/StyImageList.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/testing/Driver.h"
#include "styledcontrols/StyBoundLabel.h"
#include "styledcontrols/StyCustomEdit.h"
#include "styledcontrols/StyledControlsRegistry.h"
#include "styledcontrols/StyFaceController.h"
#include "styledcontrols/StySpeedButton.h"
#include "styledcontrols/StyStyleMan.h"

namespace {

// A form whose methods the events of the descriptions bind to.
class TStyRoundTripForm : public TForm {
    DECLARE_CLASS(TStyRoundTripForm, TForm)
public:
    using TForm::TForm;
    // The handlers stay empty because the tests never fire an event; only the name and the
    // parameter list count. Each list has to match the events it serves: Notified fits the plain
    // notifications such as OnChange, while AtPosition carries the extra Integer of
    // OnValidationError and OnTextChangedAt.
    void Notified(TObject*) {}
    void AtPosition(TObject*, Integer) {}
    void Popup(TObject*, TPoint, bool&) {}
    void Wheel(TObject*, TShiftState, Integer, TPoint, bool&) {}
    void SetController(TObject*, TControl*, bool&) {}
};

}  // namespace

// The descriptor is a function-local static, so it is built on the first call and later calls
// return the same address. It ties the class name used in the description to its parent class and
// to the function that creates an instance.
TClass TStyRoundTripForm::StaticClass()
{
    static const TMetaClass meta("TStyRoundTripForm", TForm::StaticClass(), NewComponent<TStyRoundTripForm>,
                                 [](TMetaClass& m) {
        // Each string is the name a description writes after an event, as in "OnChange =
        // Notified". Renaming a handler means changing it here and in the descriptions together,
        // since the compiler can't check the text.
        TPublished<TStyRoundTripForm>(&m)
            .Method("Notified", &TStyRoundTripForm::Notified)
            .Method("AtPosition", &TStyRoundTripForm::AtPosition)
            .Method("Popup", &TStyRoundTripForm::Popup)
            .Method("Wheel", &TStyRoundTripForm::Wheel)
            .Method("SetController", &TStyRoundTripForm::SetController);
    });
    return &meta;
}

namespace {

// Wraps object descriptions in the form that owns them. The argument is inserted as it stands, so
// it must already be indented by two spaces per level and end with a line break; otherwise the
// closing "end" would run into its last line. An empty argument gives a form without children.
std::string Form(const std::string& objects)
{
    // These lines are part of the text that is compared at the end, so they have to list what the
    // writer puts out for the form itself, in the writer's order, and not just what the reader
    // needs.
    return "object Survey: TStyRoundTripForm\n"
           "  Left = 0\n"
           "  Top = 0\n"
           "  Width = 320\n"
           "  Height = 240\n"
           "  Font.Color = clWindowText\n"
           "  Font.Height = -11\n"
           "  Font.Name = 'Tahoma'\n" +
           objects + "end\n";
}

// The editor refers to Images1 and Faces1, and Faces1 refers to Styles1, so each component stands
// ahead of the line that names it. The empty States collection is spelled "<>" because the writer
// is expected to give it back in that form.
const char* const Components = "  object Images1: TStyImageList\n"
                               "  end\n"
                               "  object Styles1: TStyStyleManager\n"
                               "  end\n"
                               "  object Faces1: TStyFaceController\n"
                               "    States = <>\n"
                               "    StyleManager = Styles1\n"
                               "    StyleName = 'Dam'\n"
                               "    OnSetFaceController = SetController\n"
                               "  end\n";

// The editor stands for the windowed bases, the panel with its bevel and the bitmap effect
// with its alpha blend and fill.
const char* const Editor = "  object Crest: TStyCustomEdit\n"
                           "    Left = 8\n"
                           "    Top = 40\n"
                           "    Width = 140\n"
                           "    Height = 21\n"
                           "    Color = clYellow\n"
                           "    Cursor = crArrow\n"
                           "    TabOrder = 0\n"
                           "    TabStop = False\n"
                           "    OnMouseEnter = Notified\n"
                           "    OnMouseExit = Notified\n"
                           "    ThemeMode = ttmNone\n"
                           "    ThemeGlobalMode = True\n"
                           "    ParentThemeMode = False\n"
                           "    Flat = True\n"
                           "    Transparent = True\n"
                           "    ImageIndex = 2\n"
                           "    ListIndex = 1\n"
                           "    ImageList = Images1\n"
                           "    FaceController = Faces1\n"
                           "    BackFX.AlphaBlend.Strength = 0.25\n"
                           "    BackFX.AlphaBlend.ImageIndex = 3\n"
                           "    BackFX.AlphaBlend.ListIndex = 1\n"
                           "    BackFX.AlphaBlend.FillObject.Style = sfGradient\n"
                           "    BackFX.AlphaBlend.FillObject.TileMode = tmStretch\n"
                           "    BackFX.AlphaBlend.FillObject.Alignment = agCenter\n"
                           "    BackFX.AlphaBlend.FillObject.OffsetX = 4\n"
                           "    BackFX.AlphaBlend.FillObject.OffsetY = 5\n"
                           "    BackFX.AlphaBlend.FillObject.Options = [foQuickDraw]\n"
                           "    BackFX.AlphaBlend.FillObject.AlphaLevel = 128\n"
                           "    BackFX.Invert = True\n"
                           "    BackFX.Buffered = True\n"
                           "    BackFX.GrayScale = True\n"
                           "    BackFX.FlipVertical = True\n"
                           "    BackFX.FlipHorizontal = True\n"
                           "    BackFX.Brightness = -40\n"
                           "    OnAfterEnter = Notified\n"
                           "    OnAfterExit = Notified\n"
                           "    NoHandleUpdate = True\n"
                           "    Bevel.StyleInner = bvFrameRaised\n"
                           "    Bevel.StyleOuter = bvLowered\n"
                           "    Bevel.WidthInner = 2\n"
                           "    Bevel.WidthOuter = 3\n"
                           "    Bevel.BorderColor = clNavy\n"
                           "    Bevel.BorderInnerWidth = 1\n"
                           "    Bevel.BorderWidth = 4\n"
                           "    Bevel.BorderSides = [fsBottom, fsTop]\n"
                           "    Bevel.EdgeStyle = etBump\n"
                           "    Bevel.LightColor = clWhite\n"
                           "    Bevel.Mode = bmEdge\n"
                           "    Bevel.ShadowColor = clGray\n"
                           "    Bevel.StandardStyle = lsDoubleRaised\n"
                           "    Caret.BlinkRate = 400\n"
                           "    Caret.Style = csBlock\n"
                           "    Caret.Width = 3\n"
                           "    Caret.Height = 12\n"
                           "    Caret.ImageIndex = 1\n"
                           "    Caret.ListIndex = 1\n"
                           "    Caret.CaretBmpMode = cbTile\n"
                           "    Caret.CanEnable = False\n"
                           "    ValidationMsgString = 'Crest level'\n"
                           "    OnValidationError = AtPosition\n"
                           "    UseGlobalTimer = True\n"
                           "    FocusOnMouseAbove = True\n"
                           "    HighlightText = clRed\n"
                           "    HighlightBack = clLime\n"
                           "    OnChange = Notified\n"
                           "    OnModified = Notified\n"
                           "    OnCursorPosChanged = Notified\n"
                           "    OnTextChangedAt = AtPosition\n"
                           "    OnContextPopup = Popup\n"
                           "    OnMouseWheel = Wheel\n"
                           "  end\n";

// The label stands for the windowless bases and the labels (its focus control would size it
// to its caption).
const char* const Label = "  object Jump: TStyCustomSimpleLabel\n"
                          "    Left = 8\n"
                          "    Top = 80\n"
                          "    Width = 90\n"
                          "    Height = 20\n"
                          "    AutoSize = False\n"
                          "    Caption = 'Manual'\n"
                          "    OnMouseEnter = Notified\n"
                          "    OnMouseExit = Notified\n"
                          "    ShowAccelChar = False\n"
                          "    Twinkle = True\n"
                          "    MultiLine = True\n"
                          "    Alignment = agBottomRight\n"
                          "    Options = [loEndEllipsis, loShowLabelHint]\n"
                          "    TwinkleVisible = 1000\n"
                          "    TwinkleInVisible = 200\n"
                          "    TwinkleColor = clRed\n"
                          "    FontSmoothing = True\n"
                          "    UseGlobalTimer = True\n"
                          "    Transparent = False\n"
                          "    Font3D.Style = tdRaised\n"
                          "    Jump = 'https://example.org/manual'\n"
                          "    ActiveColor = clMaroon\n"
                          "    InActiveColor = clGreen\n"
                          "    ShowURLInHint = True\n"
                          "    ShowURLMenu = True\n"
                          "    JumpUnderline = False\n"
                          "    JumpMode = jmInternet\n"
                          "    OnContextPopup = Popup\n"
                          "  end\n";

// The speed button's other properties are covered by the button tests.
const char* const Button = "  object Run: TStySpeedButton\n"
                           "    Left = 120\n"
                           "    Top = 80\n"
                           "    Width = 23\n"
                           "    Height = 22\n"
                           "    OnMouseEnter = Notified\n"
                           "    OnMouseExit = Notified\n"
                           "    ThemeMode = ttmNative\n"
                           "    ThemeGlobalMode = True\n"
                           "  end\n";

// The description goes through the reader into live objects, a few values are checked on those
// objects, and the writer's text is then compared with the description. The checks in between help
// to tell a reading error from a writing error: if they pass and only the last one fails, the
// writer is the first place to look.
TEST(StyFormRoundTrip, EveryPublishedPropertyReadsAndWritesBack)
{
    TestInitialize();
    RegisterStyledControlClasses();
    // The text holds only class names, so the classes must be registered before it is read.
    // TStyCustomEdit is not in this list, so the test relies on an earlier call for it.
    RegisterClasses({TStyRoundTripForm::StaticClass(), TStyImageList::StaticClass(),
                     TStyStyleManager::StaticClass(), TStyFaceController::StaticClass(),
                     TStyCustomSimpleLabel::StaticClass(), TStySpeedButton::StaticClass()});
    // The first piece is turned into a std::string because two character pointers can't be added.
    // The order of the pieces is also the order in which the objects must come back when the form
    // is written.
    const std::string description = Form(std::string(Components) + Editor + Label + Button);
    // The smart pointer owns the form alone. The editor and the label found below are borrowed
    // pointers that belong to the form, so they must not be deleted here or used after it is gone.
    std::unique_ptr<TComponent> form(ReadComponentText(String(description)));
    auto* edit = dynamic_cast<TStyCustomEdit*>(form->FindComponent("Crest"));
    // "Jump" is the label's component name here; the label also has a property of that name, which
    // the description sets separately.
    auto* label = dynamic_cast<TStyCustomSimpleLabel*>(form->FindComponent("Jump"));
    // A missing component and one of another class both give null here. The assertion ends the
    // test at that point, because the lines below use both pointers.
    ASSERT_TRUE(edit && label);
    // Comparing addresses shows that the name in the text was resolved to the very component read
    // with this form, not just kept as a name or left null.
    EXPECT_EQ(edit->FaceController(), form->FindComponent("Faces1"));
    EXPECT_EQ(edit->ImageList(), form->FindComponent("Images1"));
    // A new editor has bmWindows, as the next test shows, so bmEdge can only have come from the
    // description.
    EXPECT_EQ(edit->Bevel()->Mode(), bmEdge);
    EXPECT_EQ(edit->BackFX()->Brightness(), -40);
    // This tells only that some handler is bound. That it is the right one shows in the final
    // comparison, where the writer has to find the name "Notified" again.
    EXPECT_TRUE(static_cast<bool>(edit->OnMouseExit));
    EXPECT_TRUE(static_cast<bool>(label->OnMouseExit));
    // The comparison is exact, down to the order of the properties, the order inside sets such as
    // [fsBottom, fsTop] and the spelling of numbers. A property whose default becomes equal to the
    // value described here would drop out of the written text and fail the test, so give it
    // another value then.
    EXPECT_EQ(WriteComponentText(form.get()).ToUtf8(), description);
}

// The editor's frame is the window's own edge by default, so a form need not say so; the
// "About" text is never written; the caret's blink rate, the system's here, always is.
TEST(StyFormRoundTrip, NewControlsWriteNothingButTheirPlace)
{
    TestInitialize();
    // Both tests register the classes so that each can run alone; in a full run the registration
    // therefore happens twice in one process.
    RegisterStyledControlClasses();
    // Without an owner or a form the edit is itself the root of the written text, so its
    // properties are indented by two spaces and not by four as in the description above.
    TStyCustomEdit edit(nullptr);
    edit.SetName("Crest");
    EXPECT_EQ(edit.Bevel()->Mode(), bmWindows);
    // Anything else that shows up here means that a constructor value and the default declared for
    // that property disagree, or that a property is written regardless of its default. The place
    // is written even when it is 0, and the literal 530 ties the test to the blink rate the
    // platform reports.
    EXPECT_EQ(WriteComponentText(&edit).ToUtf8(), "object Crest: TStyCustomEdit\n"
                                                  "  Left = 0\n"
                                                  "  Top = 0\n"
                                                  "  Width = 100\n"
                                                  "  Height = 21\n"
                                                  "  Caret.BlinkRate = 530\n"
                                                  "end\n");
    TStySpeedButton button(nullptr);
    button.SetName("Run");
    // The size is written although nothing changed it: 23 by 22 is what a new button has. The
    // round trip above relies on the same rule, since its button has this very size and still
    // expects both lines.
    EXPECT_EQ(WriteComponentText(&button).ToUtf8(), "object Run: TStySpeedButton\n"
                                                    "  Left = 0\n"
                                                    "  Top = 0\n"
                                                    "  Width = 23\n"
                                                    "  Height = 22\n"
                                                    "end\n");
}

}  // namespace
