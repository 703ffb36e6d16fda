// The numeric edits, the calculator they drop down and speed buttons, written to
// build/screenshots/editcontrols-edits.png for people to look at, with file-name edits; the list
// of proposed names under a file-name edit, to build/screenshots/editcontrols-autosuggest.png; the
// hint under a numeric edit that refused a paste, to build/screenshots/editcontrols-refused-paste.png,
// and a key, to build/screenshots/editcontrols-refused-key.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EcCalc.h"
#include "editcontrols/TextEdit.h"
#include "editcontrols/tests/EditControlsTestSupport.h"
#include "platform/backend/qt/QtServices.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/EditCompletion.h"
#include "platform/stdctrls/Spin.h"
#include "platform/testing/Driver.h"

namespace {

TEcCalcEdit* NumericEdit(TForm& form, Integer top, Extended value, const String& displayFormat)
{
    auto* edit = new TEcCalcEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, top, 130, 21);
    edit->SetDecimalPlaces(7);
    edit->SetDisplayFormat(displayFormat);
    edit->SetValue(value);
    return edit;
}

// Unfocused edits show their display format, the focused one its edit format; the open
// calculator is drawn under the last edit as the screen shows it.
TEST(EditsScreenshots, NumericEditsAndTheirCalculator)
{
    TestInitialize();
    InitQtServices();
    TSettingsScope scope(TFormatSettings::French());
    TForm form(nullptr);
    form.SetBounds(0, 0, 330, 320);
    form.SetCaption("Numeric edits");
    NumericEdit(form, 10, 1234.56789L, ",0.###");
    NumericEdit(form, 40, 0, ",0.###");                 // zero: the display format's "0"
    TEcCalcEdit* focused = NumericEdit(form, 70, -0.5L, ",0.###");
    TEcCalcEdit* disabled = NumericEdit(form, 100, 12.5L, ",0.00");
    disabled->SetEnabled(false);
    TEcCalcEdit* left = NumericEdit(form, 130, 89.999L, "");
    left->SetAlignment(taLeftJustify);
    for (Integer i = 0; i < 3; ++i) {
        auto* button = new TEcSpeedButton(&form);
        button->SetParent(&form);
        button->SetBounds(160 + i * 50, 10, 46, 24);
        button->SetCaption(i == 0 ? "Up" : i == 1 ? "Down" : "Off");
        if (i == 1) {
            button->SetGroupIndex(1);
            button->SetDown(true);
        }
        if (i == 2) button->SetEnabled(false);
    }
    for (Integer i = 0; i < 2; ++i) {
        auto* file = new TEcFilenameEdit(&form);
        file->SetParent(&form);
        file->SetBounds(160, 50 + i * 30, 160, 21);
        file->SetFileName(i == 0 ? "/home/dam/model files/gravity.dam" : "/home/dam/results.txt");
        file->SetEnabled(i == 0);
        file->SetDotNetHighlighting(i == 0);   // the grey frame over the edit's own
    }
    form.Show();
    TestProcess();
    focused->SetFocus();
    TestProcess();
    left->SetClickKey(VK_F2);
    left->SetFocus();
    TestProcess();
    TestPressKey(left, VK_F2);
    TestTypeText(left, "12*3");
    TestProcess();
    ASSERT_TRUE(left->PopupVisible());
    EXPECT_EQ(left->Text(), String("3"));

    TBitmap picture;
    TestScreenshot(&form, {left->Popup()}, "editcontrols-edits", picture);
    EXPECT_EQ(left->Popup()->Width(), 137);
    EXPECT_EQ(left->Popup()->Height(), 127);
}

// "1,5" pasted under an English setting, where "," groups thousands: the field keeps its number and
// says why under it.
TEST(EditsScreenshots, AFieldThatRefusesAPasteSaysWhyUnderIt)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    TForm form(nullptr);
    form.SetBounds(0, 0, 330, 110);
    form.SetCaption("Material");
    TEcCalcEdit* mass = NumericEdit(form, 10, 2400, ",0.###");
    form.Show();
    TestProcess();
    mass->SetFocus();
    TestProcess();
    Clipboard().SetAsText("1,5");
    TestPressKey(mass, 'V', {ssCtrl});
    TestProcess();
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Visible());
    EXPECT_EQ(mass->Text(), String("2400"));

    TBitmap picture;
    TestScreenshot(&form, {hint}, "editcontrols-refused-paste", picture);
    Application->CancelHint();
}

// ",5" typed under an English setting, where "," groups thousands and no number starts with it: the
// field shows the text as typed and says under it why it is no number.  Beside it, a field of 7
// decimals shown with 3 holding 0.0000123, and fields too narrow for what they hold, each showing
// its start with "…" at the cut: a calculator edit holding 1234567.891, a range-limited edit
// as wide as the load factors holding 1234567.891, and a spin edit holding 123456789.
TEST(EditsScreenshots, AFieldThatRefusesAKeySaysWhyUnderIt)
{
    TestInitialize();
    TSettingsScope scope(TFormatSettings::English());
    TForm form(nullptr);
    form.SetBounds(0, 0, 330, 160);
    form.SetCaption("Section");
    TEcCalcEdit* mass = NumericEdit(form, 10, 2400, ",0.###");
    NumericEdit(form, 70, 1.23e-05L, ",0.###");
    TEcCalcEdit* narrow = NumericEdit(form, 100, 1234567.891L, ",0.###");
    narrow->SetWidth(80);
    auto* factor = new TExtendEdit(&form);
    factor->SetParent(&form);
    factor->SetBounds(160, 70, 64, 21);
    factor->SetEditStyle(esFloat);
    factor->SetDecimalPlaces(3);
    factor->SetValue(1234567.891);
    auto* spin = new TSpinEdit(&form);
    spin->SetParent(&form);
    spin->SetBounds(160, 100, 70, 21);
    spin->SetValue(123456789);
    form.Show();
    TestProcess();
    mass->SetFocus();
    TestProcess();
    mass->SelectAll();
    TestTypeText(mass, ",5");
    TestProcess();
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Visible());
    EXPECT_EQ(hint->Caption(),
              String(u"\u201C,\u201D is not taken here: decimals are written with \u201C.\u201D, thousands in groups of three"));
    EXPECT_EQ(mass->Text(), String(",5"));
    EXPECT_EQ(narrow->DrawnText(), String(u"1,234,5\u2026"));
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{narrow, factor, spin})
        EXPECT_TRUE(edit->TextCut()) << edit->Text().ToUtf8();

    TBitmap picture;
    TestScreenshot(&form, {hint}, "editcontrols-refused-key", picture);
    Application->CancelHint();
}

// A folder of model files; "gravity s" typed in the file-name edit proposes the three sections,
// the second chosen with the arrow key.
TEST(EditsScreenshots, TheNamesProposedUnderAFileNameEdit)
{
    TestInitialize();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dorvane-models";
    std::filesystem::create_directories(root);
    for (const char* name : {"gravity section 1.dam", "gravity section 2.dam", "gravity spillway.dam", "uplift.txt"})
        std::ofstream(root / name) << "x";
    TForm form(nullptr);
    form.SetBounds(0, 0, 330, 150);
    form.SetCaption("Model file");
    auto* file = new TEcFilenameEdit(&form);
    file->SetParent(&form);
    file->SetBounds(10, 10, 300, 21);
    form.Show();
    TestProcess();
    file->SetFocus();
    const String folder = String(root.string().c_str()) + "/";
    file->SetText(folder);
    file->SetSelStart(folder.Length());
    TestTypeText(file, "gravity s");
    TestPressKey(file, VK_DOWN);
    TestPressKey(file, VK_DOWN);
    TestProcess();
    ASSERT_NE(file->Suggestions(), nullptr);
    ASSERT_TRUE(file->Suggestions()->DroppedDown());
    EXPECT_EQ(file->Suggestions()->Items().Count(), 3);

    TBitmap picture;
    TestScreenshot(&form, {file->Suggestions()}, "editcontrols-autosuggest", picture);
    EXPECT_EQ(TestPixel(file->Suggestions(), 5, file->Suggestions()->ItemRect(1).Top + 1), ColorToRGB(clHighlight));
    std::filesystem::remove_all(root);
}

}  // namespace
