// Forms read from their descriptions, shown and written back: the description written is the one
// read, and reads back into a form that writes it again.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/GdiApi.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"

namespace {

// A shown 320 x 240 form around the controls, with the form's properties given after Visible.
String ShownForm(const char* formProperties, const char* controls)
{
    return String("object Form: TForm\n"
                  "  Left = 0\n"
                  "  Top = 0\n"
                  "  Width = 320\n"
                  "  Height = 240\n"
                  "  Font.Color = clWindowText\n"
                  "  Font.Height = -11\n"
                  "  Font.Name = 'Tahoma'\n"
                  "  Visible = True\n") +
           formProperties + controls + "end\n";
}

struct Case {
    const char* Name;
    const char* FormProperties;
    const char* Controls;
};

const Case Cases[] = {
    // The text box of the combo box has the focus: the form names the combo box.  Its text is
    // written once.
    {"combo box", "  ActiveControl = ComboBox1\n",
     "  object ComboBox1: TComboBox\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 145\n"
     "    Height = 21\n"
     "    TabOrder = 0\n"
     "    Items = (\n"
     "      'Concrete'\n"
     "      'Rock'\n"
     "    )\n"
     "    ItemIndex = 1\n"
     "    Text = 'Rock'\n"
     "  end\n"},
    // Lists held by the controls, written although their properties are read-only (a memo writes
    // its text once, as its lines); the radio group's index comes before its items.
    {"lines and items", "",
     "  object ListBox1: TListBox\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 121\n"
     "    Height = 97\n"
     "    TabOrder = 0\n"
     "    TabStop = False\n"
     "    Items = (\n"
     "      'Joint 1'\n"
     "      'Joint 2'\n"
     "    )\n"
     "  end\n"
     "  object Memo1: TMemo\n"
     "    Left = 136\n"
     "    Top = 8\n"
     "    Width = 150\n"
     "    Height = 60\n"
     "    TabOrder = 1\n"
     "    TabStop = False\n"
     "    Lines = (\n"
     "      'Usual'\n"
     "      'Flood'\n"
     "    )\n"
     "  end\n"
     "  object RadioGroup1: TRadioGroup\n"
     "    Left = 8\n"
     "    Top = 120\n"
     "    Width = 185\n"
     "    Height = 105\n"
     "    TabOrder = 2\n"
     "    ItemIndex = 1\n"
     "    Items = (\n"
     "      'Peak'\n"
     "      'Residual'\n"
     "    )\n"
     "  end\n"
     "  object StatusBar1: TStatusBar\n"
     "    Left = 0\n"
     "    Top = 221\n"
     "    Width = 320\n"
     "    Height = 19\n"
     "    TabOrder = 3\n"
     "    Panels = <\n"
     "      item\n"
     "        Text = 'x = 12.50 m'\n"
     "        Width = 120\n"
     "      end\n"
     "    >\n"
     "  end\n"},
    // A memo's text that does not end its last line, written as it is.
    {"memo text", "  ActiveControl = Memo1\n",
     "  object Memo1: TMemo\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 150\n"
     "    Height = 60\n"
     "    TabOrder = 0\n"
     "    Text = 'AAAA'\n"
     "  end\n"},
    // Aligned controls keep their aligned size within their constraints, across the side they
    // stick to too.
    {"aligned within constraints", "",
     "  object Panel1: TPanel\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 100\n"
     "    Height = 41\n"
     "    Align = alTop\n"
     "    Constraints.MaxWidth = 100\n"
     "    TabOrder = 0\n"
     "  end\n"
     "  object Panel2: TPanel\n"
     "    Left = 0\n"
     "    Top = 41\n"
     "    Width = 900\n"
     "    Height = 41\n"
     "    Align = alTop\n"
     "    Constraints.MinWidth = 900\n"
     "    TabOrder = 1\n"
     "  end\n"
     "  object Splitter1: TSplitter\n"
     "    Left = 0\n"
     "    Top = 82\n"
     "    Width = 3\n"
     "    Height = 50\n"
     "    Constraints.MaxHeight = 50\n"
     "  end\n"},
    // The tab order against the order the description holds the controls in.
    {"tab order", "  ActiveControl = Edit3\n",
     "  object Edit1: TEdit\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 121\n"
     "    Height = 21\n"
     "    TabOrder = 2\n"
     "  end\n"
     "  object Edit2: TEdit\n"
     "    Left = 8\n"
     "    Top = 40\n"
     "    Width = 121\n"
     "    Height = 21\n"
     "    TabOrder = 1\n"
     "  end\n"
     "  object Edit3: TEdit\n"
     "    Left = 8\n"
     "    Top = 72\n"
     "    Width = 121\n"
     "    Height = 21\n"
     "    TabOrder = 0\n"
     "  end\n"},
    // Values at the declared defaults that the classes are not made with.
    {"declared defaults", "",
     "  object Splitter1: TSplitter\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 3\n"
     "    Height = 240\n"
     "    Cursor = crDefault\n"
     "  end\n"
     "  object Panel1: TPanel\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 185\n"
     "    Height = 41\n"
     "    ParentColor = True\n"
     "    TabOrder = 0\n"
     "  end\n"
     "  object ScrollBox1: TScrollBox\n"
     "    Left = 8\n"
     "    Top = 56\n"
     "    Width = 185\n"
     "    Height = 41\n"
     "    ParentColor = True\n"
     "    TabOrder = 1\n"
     "  end\n"
     "  object ToolBar1: TToolBar\n"
     "    Left = 200\n"
     "    Top = 8\n"
     "    Width = 100\n"
     "    Height = 29\n"
     "    Align = alNone\n"
     "    TabOrder = 2\n"
     "  end\n"
     "  object DateTimePicker1: TDateTimePicker\n"
     "    Left = 8\n"
     "    Top = 104\n"
     "    Width = 186\n"
     "    Height = 21\n"
     "    TabOrder = 3\n"
     "    TabStop = False\n"
     "    Date = 0.0\n"
     "  end\n"},
    // Vertical bars keep the size their description gives.
    {"vertical bars", "",
     "  object TrackBar1: TTrackBar\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 45\n"
     "    Height = 150\n"
     "    Color = clBtnFace\n"
     "    TabOrder = 0\n"
     "    TabStop = False\n"
     "    Orientation = trVertical\n"
     "  end\n"
     "  object ScrollBar1: TScrollBar\n"
     "    Left = 64\n"
     "    Top = 8\n"
     "    Width = 17\n"
     "    Height = 150\n"
     "    Color = clBtnFace\n"
     "    TabOrder = 1\n"
     "    TabStop = False\n"
     "    Kind = sbVertical\n"
     "  end\n"},
    // A range whose Max is below its Min holds Min alone.
    {"progress bar", "",
     "  object ProgressBar1: TProgressBar\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 150\n"
     "    Height = 16\n"
     "    Color = clBtnFace\n"
     "    TabOrder = 0\n"
     "    Max = -10\n"
     "    Min = 50\n"
     "    Position = 50\n"
     "  end\n"},
};

TEST(DescriptionRoundTrip, AShownFormWritesTheDescriptionItWasReadFrom)
{
    TestInitialize();
    RegisterFormClasses();
    for (const Case& c : Cases) {
        const String description = ShownForm(c.FormProperties, c.Controls);
        std::unique_ptr<TComponent> read(ReadComponentText(description));
        TestProcess();
        const String written = WriteComponentText(read.get());
        EXPECT_EQ(written.ToUtf8(), description.ToUtf8()) << c.Name;
        std::unique_ptr<TComponent> again(ReadComponentText(written));
        TestProcess();
        EXPECT_EQ(WriteComponentText(again.get()).ToUtf8(), written.ToUtf8()) << c.Name;
    }
}

// A control held larger than a scroll box (by its constraints, or by its own size beside it),
// aligned in it or free beside the control aligned there: the box shows a bar, the control aligned
// in it takes the client area the bar leaves, and the form shown, shrunk and grown again is written
// as it is laid out, the description reading back laid out the same, bar and all.  The box of the
// form is aligned to it, or keeps the place it is given (the form's sizes move nothing in it).
TEST(DescriptionRoundTrip, AControlLargerThanItsScrollBoxReadsBackWithTheBoxsBar)
{
    TestInitialize();
    RegisterFormClasses();
    const char* const aligned = "    Align = alClient\n";
    const char* const placed = "    Left = 8\n    Top = 8\n    Width = 200\n    Height = 150\n";
    const struct {
        const char* Name;
        const char* Box;        // the properties of the form's scroll box
        const char* Children;   // Held is the control aligned in the box that shows the bar
        int Bar;                // the bar that box shows
    } cases[] = {
        {"a panel at least 840 wide", aligned,
         "    object Held: TPanel\n      Align = alClient\n      Constraints.MinWidth = 840\n    end\n", SB_HORZ},
        {"a tool bar at least 600 high", aligned,
         "    object Held: TToolBar\n      Align = alClient\n      Constraints.MinHeight = 600\n    end\n", SB_VERT},
        {"a splitter 2^24 long beside a panel", aligned,
         "    object Long: TSplitter\n      Left = 0\n      Top = 0\n      Width = 16777216\n      Height = 3\n    end\n"
         "    object Held: TPanel\n      Align = alClient\n    end\n",
         SB_HORZ},
        {"a free panel at least 840 wide beside a panel", placed,
         "    object Free: TPanel\n      Left = 8\n      Top = 16\n      Width = 80\n      Height = 40\n"
         "      Constraints.MinWidth = 840\n    end\n"
         "    object Held: TPanel\n      Align = alClient\n    end\n",
         SB_HORZ},
        {"a free panel at least 840 high, anchored to all sides, beside a panel", placed,
         "    object Free: TPanel\n      Left = 8\n      Top = 16\n      Width = 80\n      Height = 40\n"
         "      Anchors = [akLeft, akTop, akRight, akBottom]\n      Constraints.MinHeight = 840\n    end\n"
         "    object Held: TPanel\n      Align = alClient\n    end\n",
         SB_VERT},
        {"a box at least 2^24 wide holding an aligned box, a splitter 2^24 long beside a panel",
         "    Constraints.MinWidth = 16777216\n",
         "    object Inner: TScrollBox\n      Align = alClient\n"
         "      object Long: TSplitter\n        Width = 16777216\n      end\n"
         "      object Held: TPanel\n        Align = alClient\n      end\n    end\n",
         SB_HORZ},
    };
    for (const auto& c : cases) {
        const String description = String("object Form: TForm\n  Width = 640\n  Height = 480\n"
                                          "  object Box: TScrollBox\n") +
                                   c.Box + c.Children + "  end\nend\n";
        std::unique_ptr<TComponent> root(ReadComponentText(description));
        auto* form = static_cast<TForm*>(root.get());
        TestShowSizeAndGrab(form);
        const auto* held = static_cast<const TControl*>(form->FindComponent("Held"));
        const auto* box = static_cast<const TScrollBox*>(held->Parent());
        EXPECT_TRUE(box->HasScrollBar(c.Bar)) << c.Name;
        EXPECT_FALSE(box->HasScrollBar(c.Bar == SB_HORZ ? SB_VERT : SB_HORZ)) << c.Name;
        EXPECT_EQ(c.Bar == SB_HORZ ? held->Height() : held->Width(), c.Bar == SB_HORZ ? box->ClientHeight() : box->ClientWidth())
            << c.Name;
        EXPECT_EQ(ReadBackFault(form).ToUtf8(), "") << c.Name;
        form->Hide();
    }
}

// Word-wrapped labels sized to their captions, aligned to a side of the form or filling it, their
// text aligned right or centred, anchored or free, captions with accelerator marks among them: the
// form shown, shrunk and grown again writes each label at the size it took for the width it was
// last given, and reads back at that size.  A label aligned to the form's top takes the width the
// form gives it as the form grows, wrapped to that width.
TEST(DescriptionRoundTrip, WordWrappedLabelsSizedToTheirCaptionsReadBackAtTheirSize)
{
    TestInitialize();
    RegisterFormClasses();
    String words, marked;
    for (Integer i = 0; i < 30; ++i) {
        words += "Uplift under the heel of the dam ";
        marked += "Uplift &under the heel && of the dam ";
    }
    const char* const placements[] = {
        "    Align = alTop\n",
        "    Align = alBottom\n    Alignment = taCenter\n",
        "    Align = alClient\n    Alignment = taRightJustify\n",
        "    Align = alLeft\n    Alignment = taCenter\n",
        "    Left = 8\n    Top = 8\n    Width = 300\n    Alignment = taRightJustify\n",
        "    Left = 80\n    Top = 8\n    Width = 153\n    Alignment = taCenter\n    Anchors = [akTop, akRight]\n",
        "    Left = 8\n    Top = 8\n    Width = 300\n    Anchors = [akLeft, akTop, akRight]\n",
    };
    for (const char* placement : placements)
        for (const String& caption : {words, marked}) {
            const String description = "object Form: TForm\n  Width = 400\n  Height = 300\n  object Words: TLabel\n" +
                                       String(placement) + "    WordWrap = True\n    Caption = '" + caption + "'\n  end\nend\n";
            const std::string name = std::string(placement) + (caption == marked ? "marked" : "words");
            std::unique_ptr<TComponent> root(ReadComponentText(description));
            auto* form = static_cast<TForm*>(root.get());
            const auto* label = static_cast<const TLabel*>(form->FindComponent("Words"));
            EXPECT_EQ(ReadBackFault(form).ToUtf8(), "") << name << ", as read";
            TestShowSizeAndGrab(form);
            EXPECT_EQ(ReadBackFault(form).ToUtf8(), "") << name << ", shown, shrunk and grown";
            if (label->Align() == alTop) {
                EXPECT_GT(label->Width(), form->ClientWidth() - 20) << name;
            }
            form->Hide();
        }
}

// Word-wrapped labels sized to their captions, a mark before a narrow word among them: the mark
// before the blank a line may be broken at is left out where the line is measured as where it is
// shown, and each reads back at the width it was written with.
TEST(DescriptionRoundTrip, WrappedLabelsOfMarksBeforeNarrowWordsReadBackAtTheirWidth)
{
    TestInitialize();
    RegisterFormClasses();
    const char* const captions[] = {"Q & .", "A & I", "Load & j", "W & i", "Uplift & l", "Dam & ! & .", "Joint &1 && & j"};
    for (const char* caption : captions) {
        const String description = String("object Form: TForm\n  Width = 400\n  Height = 300\n  object Words: TLabel\n"
                                          "    Left = 8\n    Top = 8\n    Width = 300\n    AutoSize = True\n    WordWrap = True\n"
                                          "    Caption = '") +
                                   caption + "'\n  end\nend\n";
        std::unique_ptr<TComponent> root(ReadComponentText(description));
        EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "") << caption;
        TestShowSizeAndGrab(static_cast<TForm*>(root.get()));
        EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "") << caption << ", shown";
    }
}

// Word-wrapped labels sized to their captions, given a width narrower than their words (down to
// one pixel) by their description, in their parent's font or their own, or by a call: a word wider
// than that width takes a line of its own and widens the label, which then shows its caption
// wrapped to its own width, lines the narrower width kept apart joined where they fit.  Its height
// is that of the lines it shows, and it reads back at its size, accelerator marks or none.
TEST(DescriptionRoundTrip, WrappedLabelsGivenAnyWidthReadBackAtTheirSize)
{
    TestInitialize();
    RegisterFormClasses();
    const char* const captions[] = {"Heel & toe",       "Joint & lift",    "Uplift & drains", "Save &as",
                                    "&Crest elevation", "Load && case 1",  "Dam & ! & .",     "Heel toe",
                                    "Upstream face",    "Crack length (m)"};
    enum TGiven { Read, ReadInItsOwnFont, Called };
    TBitmap measure(1, 1);
    for (const char* caption : captions)
        for (Integer width = 1; width <= 40; ++width)
            for (const TGiven given : {Read, ReadInItsOwnFont, Called}) {
                const String description = "object Form: TForm\n  Width = 400\n  Height = 300\n  object Words: TLabel\n"
                                           "    Left = 8\n    Top = 8\n    Width = " +
                                           IntToStr(given == Called ? 65 : width) + "\n" +
                                           (given == ReadInItsOwnFont ? "    Font.Height = -13\n    ParentFont = False\n" : "") +
                                           "    WordWrap = True\n    Caption = '" + caption + "'\n  end\nend\n";
                std::unique_ptr<TComponent> root(ReadComponentText(description));
                auto* label = static_cast<TLabel*>(root->FindComponent("Words"));
                if (given == Called) label->SetWidth(width);
                const std::string name = caption + std::string(given == Called ? " given " : " read at ") + std::to_string(width) +
                                         (given == ReadInItsOwnFont ? " in its own font" : "");
                measure.Canvas().Font().Assign(label->Font());
                TRect shown{0, 0, label->Width(), 0};
                DrawText(measure.Canvas().Handle(), caption, -1, &shown, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
                EXPECT_EQ(label->Height(), shown.Height()) << name;
                EXPECT_LE(shown.Width(), label->Width()) << name;
                EXPECT_EQ(ReadBackFault(root.get()).ToUtf8(), "") << name;
            }
}

}  // namespace
