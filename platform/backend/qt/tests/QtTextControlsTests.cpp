// The native text controls keep every character they are given: a text beginning with U+FEFF,
// which the toolkit would take for a byte order mark, among them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics/Backend.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"

namespace {

// A form with a 200 x 120 memo, a 120 x 21 edit and a combo box with an edit.
struct TextControlsForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 240);
        Memo = new TMemo(Form);
        Memo->SetBounds(10, 10, 200, 120);
        Memo->SetParent(Form);
        Edit = new TEdit(Form);
        Edit->SetBounds(220, 10, 120, 21);
        Edit->SetParent(Form);
        Combo = new TComboBox(Form);
        Combo->SetBounds(220, 50, 120, 21);
        Combo->SetParent(Form);
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        delete Form;
        TestProcess();
    }
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
    TEdit* Edit = nullptr;
    TComboBox* Combo = nullptr;
};

}  // namespace

// A text beginning with U+FEFF (a zero-width no-break space), given to a memo, an edit and a combo
// box, or copied and pasted by the keys, comes back whole; measured, each of its units has its
// place, the first at the start.
TEST_F(TextControlsForm, ATextBeginningWithAZeroWidthNoBreakSpaceKeepsIt)
{
    const String text = u"\uFEFFJoint3";   // 7 units
    const struct {
        const char* Name;
        TWinControl* Control;
        TCustomEdit* Edit;
        std::function<String()> Text;
    } controls[] = {
        {"memo", Memo, Memo, [this] { return Memo->Text(); }},
        {"edit", Edit, Edit, [this] { return Edit->Text(); }},
        {"combo box", Combo, Combo->EditHandle(), [this] { return Combo->Text(); }},
    };
    for (const auto& c : controls) {
        c.Control->SetText(text);
        EXPECT_EQ(c.Text(), text) << c.Name;
        c.Edit->SetFocus();
        TestProcess();
        c.Edit->SelectAll();
        TestPressKey(c.Edit, 'C', {ssCtrl});
        c.Control->SetText("");
        TestPressKey(c.Edit, 'V', {ssCtrl});
        EXPECT_EQ(c.Text(), text) << c.Name << ", copied and pasted";
    }
    const TFontSpec font{.Name = "Tahoma", .Height = -11, .Style = {}};
    const std::vector<Integer> widths = FontEngine().PartialWidths(font, text);
    ASSERT_EQ(widths.size(), size_t(text.Length()));
    EXPECT_EQ(widths[0], 0);
}
