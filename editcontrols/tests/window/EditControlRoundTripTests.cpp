// The speed buttons, the file-name edit and the numeric (combo) edit described with every
// property they publish set: read from the description and written back, they give it again.
#include <gtest/gtest.h>

#include <memory>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EditControlsRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/testing/Driver.h"

namespace {

// A form whose methods the events of the description bind to.
class TRoundTripForm : public TForm {
    // Declares the class data that StaticClass() below defines; the reader needs it to create the
    // root object from the name TRoundTripForm.
    DECLARE_CLASS(TRoundTripForm, TForm)
public:
    using TForm::TForm;
    // The handlers are empty because the test never fires an event: only the binding of a name to
    // a method, and back to that name, matters.
    void Entered(TObject*) {}
    void Left(TObject*) {}
    void ParentColorChanged(TObject*) {}
    void Clicked(TObject*) {}
    // Bound to both OnBeforeDialog and OnAfterDialog, whose handlers also take the file name and a
    // flag by reference, so it cannot share a signature with the plain notifications above.
    void Dialog(TObject*, String&, bool&) {}
};

}  // namespace

// Defined outside the unnamed namespace, which is allowed because the enclosing scope can still
// name the class.
TClass TRoundTripForm::StaticClass()
{
    // A function-local static is built once, on the first call, so each call returns the same
    // address and the class keeps a single identity.
    static const TMetaClass meta("TRoundTripForm", TForm::StaticClass(), NewComponent<TRoundTripForm>,
                                 [](TMetaClass& m) {
        // The strings are what a description writes after an event's equals sign, as in
        // "OnMouseLeave = Left". Rename a method here and the descriptions below must change with
        // it.
        TPublished<TRoundTripForm>(&m)
            .Method("Entered", &TRoundTripForm::Entered)
            .Method("Left", &TRoundTripForm::Left)
            .Method("ParentColorChanged", &TRoundTripForm::ParentColorChanged)
            .Method("Clicked", &TRoundTripForm::Clicked)
            .Method("Dialog", &TRoundTripForm::Dialog);
    });
    return &meta;
}

namespace {

// The lines of the object named in the written description, from "object" to its "end".
std::string ObjectBlock(const std::string& text, const std::string& name)
{
    // The colon ends the name, so a search for "Pick" cannot stop at a longer name that begins the
    // same way.
    const size_t start = text.find("  object " + name + ":");
    if (start == std::string::npos) return "(no object " + name + ")";
    // The newline before the two spaces ties the match to an "end" at exactly that depth; the
    // "end" of an object nested deeper has four spaces and is passed over.
    const size_t end = text.find("\n  end\n", start);
    // Seven is the length of the end marker: a newline, two spaces, "end" and a newline. The block
    // therefore closes with its own line break, as the expected descriptions do.
    return text.substr(start, end + 7 - start);
}

// The description of a glyph of w x h pixels in red and blue, as the bitmap writes it.
std::string GlyphData(const char* property, Integer w, Integer h)
{
    // A button written on its own is the root object, so its properties stand two spaces deep. The
    // expected text has them inside a form, at four, which is why the block is indented again
    // below.
    TEcSpeedButton button(nullptr);
    button.SetName("B");
    TBitmap glyph(w, h);
    glyph.Canvas().FillRectColor(TRect{0, 0, w, h}, clRed);
    // Painted after the red, over the left half only: a 32 pixel wide glyph gets 16 blue columns
    // and then 16 red ones. In the opposite order the red would cover the blue.
    glyph.Canvas().FillRectColor(TRect{0, 0, w / 2, h}, clBlue);
    button.SetGlyph(&glyph);
    const std::string text = WriteComponentText(&button).ToUtf8();
    // The two leading spaces keep the search from stopping inside a longer property name that ends
    // in "Glyph".
    const size_t start = text.find("  Glyph.Data = {");
    const size_t end = text.find("}\n", start);
    // The two added characters are the closing brace and its line break, so the block can be
    // joined directly to the next property line.
    std::string block = text.substr(start, end + 2 - start);
    // Skips the two spaces and swaps the five letters of "Glyph" for the wanted property. With
    // "HotTrackGlyph" the line becomes "  HotTrackGlyph.Data = {", which relies on both properties
    // writing their bitmap in the same form.
    block.replace(2, 5, property);
    std::string indented;
    for (size_t i = 0; i < block.size(); ++i) {
        // Adds two spaces at the start of each line, the data lines included. The last line break
        // gets none after it, because the loop ends there.
        if (i == 0 || block[i - 1] == '\n') indented += "  ";
        indented += block[i];
    }
    return indented;
}

// Builds the text at run time, since the two glyph blocks come from the bitmap writer and not from
// a literal.
std::string SpeedButtonDescription()
{
    // The result is compared as plain text, so the order of the properties, their spelling and
    // their spacing must be exactly what the writer produces. A new property belongs at the place
    // where the writer puts it, not at the end.
    return "  object Tool: TEcSpeedButton\n"
           "    Action = Run1\n"
           "    Left = 8\n"
           "    Top = 8\n"
           "    Width = 60\n"
           "    Height = 30\n"
           "    Caption = 'Run'\n"
           "    Color = clYellow\n"
           "    ShowHint = False\n"
           "    Alignment = taLeftJustify\n"
           "    AllowAllUp = True\n"
           "    AllowTimer = True\n"
           "    GroupIndex = 3\n"
           "    Down = True\n"
           "    DoubleBuffered = False\n"
           "    DropDownMenu = Menu1\n"
           "    Flat = True\n"
           "    GrayedInactive = False\n"
           "    GrayNewStyle = False\n"
           "    HintColor = clInfoBk\n"
           "    HotTrack = True\n"
           "    HotTrackFontOptions = [hoFollowFont, hoPreserveColor]\n"
           "    HotTrackFont.Color = clRed\n"
           "    HotTrackFont.Height = -11\n"
           "    HotTrackFont.Name = 'Tahoma'\n"
           "    InitPause = 300\n"
           "    Layout = blGlyphLeft\n"
           "    Margin = 2\n"
           "    MarkDropDown = False\n"
           "    MenuPosition = dmpRight\n"
           "    ModalResult = 1\n"
           "    RepeatInterval = 50\n"
           "    Spacing = 4\n"
           "    Style = bsWin31\n"
           "    Transparent = True\n"
           "    WordWrap = True\n"
           "    OnMouseEnter = Entered\n"
           "    OnMouseLeave = Left\n"
           "    OnParentColorChange = ParentColorChanged\n" +
           GlyphData("Glyph", 32, 8) +
           "    NumGlyphs = 2\n" +
           GlyphData("HotTrackGlyph", 16, 8) +
           "    HotTrackOptions.Enabled = True\n"
           "    HotTrackOptions.Color = clAqua\n"
           "    HotTrackOptions.FrameVisible = True\n"
           "    HotTrackOptions.FrameColor = clNavy\n"
           "  end\n";
}

// Images refers to the form's Images1 by name. That list is described without pictures, so the two
// indexes only have to survive as numbers.
const char* const ImageButtonDescription = "  object Pick: TEcImageSpeedButton\n"
                                           "    Left = 80\n"
                                           "    Top = 8\n"
                                           "    Width = 25\n"
                                           "    Height = 25\n"
                                           "    Images = Images1\n"
                                           "    ImageIndex = 1\n"
                                           "    HotTrackImageIndex = 2\n"
                                           "  end\n";

// Sets are compared as text too, so their members must stand in the order in which the writer
// lists them. Clicked serves four events here, which shows that several events can share one
// method and each still write its name.
const char* const FilenameEditDescription = "  object Input: TEcFilenameEdit\n"
                                            "    Left = 8\n"
                                            "    Top = 50\n"
                                            "    Width = 200\n"
                                            "    Height = 21\n"
                                            "    TabOrder = 0\n"
                                            "    Alignment = taCenter\n"
                                            "    BeepOnError = False\n"
                                            "    ButtonFlat = True\n"
                                            "    ButtonHint = 'Browse for the file'\n"
                                            "    ButtonWidth = 25\n"
                                            "    ClickKey = 113\n"
                                            "    ClipboardCommands = [caCopy, caPaste]\n"
                                            "    DirectInput = False\n"
                                            "    DisabledColor = clSilver\n"
                                            "    DisabledTextColor = clGray\n"
                                            "    DotNetHighlighting = True\n"
                                            "    Flat = True\n"
                                            "    ParentFlat = False\n"
                                            "    PopupAlign = epaLeft\n"
                                            "    TextHint = 'Input file'\n"
                                            "    OnButtonClick = Clicked\n"
                                            "    OnPopupShown = Clicked\n"
                                            "    OnPopupHidden = Clicked\n"
                                            "    AutoCompleteOptions = [acoAutoAppend]\n"
                                            "    AutoCompleteFileOptions = [acfFileSysDirs]\n"
                                            "    OnBeforeDialog = Dialog\n"
                                            "    OnAfterDialog = Dialog\n"
                                            "    OnDropFiles = Clicked\n"
                                            "    AddQuotes = False\n"
                                            "    DefaultExt = 'dam'\n"
                                            "    DialogKind = dkSave\n"
                                            "    DialogOptions = [ofOverwritePrompt, ofHideReadOnly]\n"
                                            "    DialogTitle = 'Output file'\n"
                                            "    DisplayLocalizedName = True\n"
                                            "    Filter = 'Dam files (*.dam)|*.dam'\n"
                                            "    FilterIndex = 2\n"
                                            "    GroupIndex = 1\n"
                                            "    InitialDir = '/data'\n"
                                            "  end\n";

// Value lies between MinValue and MaxValue and needs fewer than the three decimals allowed, so
// neither the range nor rounding gives a reason to change 2.5. Floating-point values carry a
// decimal part, as in 10.0, because the writer's text must match.
const char* const CalcEditDescription = "  object Factor: TEcCalcEdit\n"
                                        "    Left = 8\n"
                                        "    Top = 80\n"
                                        "    Width = 120\n"
                                        "    Height = 21\n"
                                        "    TabOrder = 1\n"
                                        "    ReadOnly = True\n"
                                        "    AlwaysEnableButton = True\n"
                                        "    ImageKind = ikEllipsis\n"
                                        "    ImageIndex = 0\n"
                                        "    Images = Images1\n"
                                        "    NumGlyphs = 2\n"
                                        "    ShowButton = False\n"
                                        "    DecimalPlaces = 3\n"
                                        "    DisplayFormat = ',0.###'\n"
                                        "    MaxValue = 10.0\n"
                                        "    MinValue = -1.0\n"
                                        "    Value = 2.5\n"
                                        "  end\n";

// Reads one form holding the four controls, writes it back and compares each control's block with
// the text it was read from. A property that is lost, changed, moved or added in the output fails
// the comparison.
TEST(EditControlRoundTrip, EveryPublishedPropertyReadsAndWritesBackEqual)
{
    TestInitialize();
    RegisterEditControlClasses();
    // Must come before the reading: the description names both classes, the form as its root and
    // the image list as a child.
    RegisterClasses({TRoundTripForm::StaticClass(), TImageList::StaticClass()});
    struct Case {
        const char* name;
        std::string description;
    };
    // The speed button's text is made here, after the set-up and registration above, because
    // GlyphData creates and writes a real button.
    const Case cases[] = {
        {"Tool", SpeedButtonDescription()},
        {"Pick", ImageButtonDescription},
        {"Input", FilenameEditDescription},
        {"Factor", CalcEditDescription},
    };
    // The menu, the image list and the action give the references in the controls something to
    // point to. Run1 has the same caption and group index as Tool, which is linked to it, so the
    // link and the button's own values agree.
    std::string text = "object Form1: TRoundTripForm\n"
                       "  object Menu1: TPopupMenu\n"
                       "  end\n"
                       "  object Images1: TImageList\n"
                       "  end\n"
                       "  object Actions1: TActionList\n"
                       "    object Run1: TAction\n"
                       "      Caption = 'Run'\n"
                       "      GroupIndex = 3\n"
                       "    end\n"
                       "  end\n";
    // The order of the cases is the order of the controls on the form; Input comes before Factor,
    // in line with their TabOrder of 0 and 1.
    for (const Case& c : cases) text += c.description;
    text += "end\n";
    // The root is the form itself, so the event names in the controls can be looked up among its
    // published methods.
    std::unique_ptr<TComponent> root(ReadComponentText(String(text.c_str())));
    const std::string written = WriteComponentText(root.get()).ToUtf8();
    // Comparing control by control names the one that differs, and leaves the form's own
    // properties and the supporting components out of the comparison.
    for (const Case& c : cases) EXPECT_EQ(ObjectBlock(written, c.name), c.description) << c.name;
}

}  // namespace
