/*
 * Reads form descriptions into live component trees and writes them back, comparing the texts, the
 * property values and the exact wording of errors. The reader makes the components and sets their
 * properties through the setters, resolves references once the tree is there, and calls Loaded
 * last; the writer leaves out values equal to their defaults. Tests on the fixture start with the
 * test classes registered and the shared log empty, and some clear the log again halfway to look
 * at one read alone. Tests of the size limits compute their texts from the limit, so that they
 * land exactly on it or just past it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "TestComponents.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

using namespace testcomponents;

namespace {

// A description as a designer may leave it: defaults written out, a property in
// other letter case, a reference to a component that comes later.
const char* const DesignedForm = R"(object Form1: TTestForm
  Title = 'Stability'
  object Gadget1: TGadget
    Left = 10
    caption = 'It''s'#13#10'two lines'
    Visible = False
    Shape = shCircle
    Anchors = [akLeft, akRight]
    Ratio = 0.1
    Big = 5000000000
    Tag = 0
    Pen.Color = clRed
    Pen.Width = 3
    Items = <
      item
        Caption = 'first'
        Weight = 2.5
        Key = 'Z'
      end
      item
        Caption = 'second'
        Weight = 0
        Key = 'A'
      end
    >
    Lines = (
      'alpha'
      'beta'
    )
    Buddy = Gadget2
    Count = 4
    OnClick = GadgetClick
    Data = {
      00FF10
    }
    Extra = (
      1
      2
    )
    object Gadget2: TGadget
      Left = 5
      Visible = True
      Shape = shRect
      Pen.Color = clBlack
    end
  end
end
)";

// The same written back: defaults left out, every collection written.
const char* const WrittenForm = R"(object Form1: TTestForm
  Title = 'Stability'
  object Gadget1: TGadget
    Left = 10
    Caption = 'It''s'#13#10'two lines'
    Visible = False
    Shape = shCircle
    Anchors = [akLeft, akRight]
    Ratio = 0.1
    Big = 5000000000
    Pen.Color = clRed
    Pen.Width = 3
    Items = <
      item
        Caption = 'first'
        Weight = 2.5
        Key = 'Z'
      end
      item
        Caption = 'second'
      end
    >
    Lines = (
      'alpha'
      'beta'
    )
    Buddy = Gadget2
    Count = 4
    OnClick = GadgetClick
    Data = {
      00FF10
    }
    Extra = (
      1
      2
    )
    object Gadget2: TGadget
      Left = 5
      Items = <>
    end
  end
end
)";

// Prepares the state that outlives a single test: the class registry, where the reader looks up
// the class names it finds in a text, and the log that the test components write to.
class FormStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        // The log is shared between tests, and several compare it as a whole, so lines left by an
        // earlier test would make them fail.
        Log().clear();
    }
};

// Tells whether the root or a component owned below it, at any depth, still has csLoading or
// csReading set. Used after good and failed reads alike, since a failed read must clear these
// states too.
bool AnyLoading(TComponent* root)
{
    bool loading = root->ComponentState().Contains(csLoading) || root->ComponentState().Contains(csReading);
    for (int i = 0; i < root->ComponentCount(); ++i) loading = loading || AnyLoading(root->Components(i));
    return loading;
}

}  // namespace

TEST_F(FormStream, ReadsTheTreeThroughTheSettersAndWritesItBackWithoutDefaults)
{
    // No root is passed in, so the reader makes one from the class named in the first line, and
    // the caller owns it.
    std::unique_ptr<TComponent> root(ReadComponentText(DesignedForm));
    auto* form = dynamic_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Title, "Stability");
    ASSERT_NE(form->Gadget1, nullptr);
    ASSERT_NE(form->Gadget2, nullptr);
    TGadget& g1 = *form->Gadget1;
    EXPECT_EQ(form->FindComponent("Gadget1"), &g1);
    // The doubled quote stands for one, and #13#10 between the two quoted pieces joins them with a
    // line break into a single string. The text's lower-case caption still found the property
    // Caption.
    EXPECT_EQ(g1.Caption(), "It's\r\ntwo lines");
    EXPECT_FALSE(g1.Visible());
    EXPECT_EQ(g1.Anchors(), (TAnchors3{TAnchor3::akLeft, TAnchor3::akRight}));
    EXPECT_EQ(g1.Ratio(), 0.1);
    // Beyond the range of 32 bits, so this property must be read as a 64-bit number.
    EXPECT_EQ(g1.Big(), 5000000000);
    EXPECT_EQ(g1.Pen()->Color(), 255);
    EXPECT_EQ(g1.Pen()->Width(), 3);
    ASSERT_EQ(g1.Items()->Count(), 2);
    EXPECT_EQ(dynamic_cast<TItem3*>(g1.Items()->Items(0))->Weight, 2.5);
    EXPECT_EQ(dynamic_cast<TItem3*>(g1.Items()->Items(0))->Key, 'Z');
    EXPECT_EQ(dynamic_cast<TItem3*>(g1.Items()->Items(1))->Caption, "second");
    // Each line of the list ends with a line break in Text, the last one included.
    EXPECT_EQ(g1.Lines()->Text(), "alpha\r\nbeta\r\n");
    EXPECT_EQ(g1.Buddy(), form->Gadget2);
    EXPECT_EQ(g1.Count(), 4);
    EXPECT_EQ(g1.Data, (std::vector<Byte>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(g1.Extra, (std::vector<Integer>{1, 2}));
    // Gadget2 stands inside Gadget1 in the text, which makes Gadget1 its parent; the form's own
    // field Gadget2 is filled nevertheless.
    EXPECT_EQ(form->Gadget2->GetParentComponent(), &g1);

    // The handler was given in the text by name only. Calling it shows that the name was looked up
    // on the root form, as the form's Clicks receives the sender.
    g1.OnClick(&g1);
    ASSERT_EQ(form->Clicks.size(), 1u);
    EXPECT_EQ(form->Clicks[0], &g1);

    // Setters run while loading; the reference is set once the whole tree is
    // read (Gadget2 has its Left already); Loaded comes once for each, root first.
    std::vector<std::string> expected = {"Caption of Gadget1 while loading", "Buddy of Gadget1 is Gadget2 at 5",
                                         "Loaded Form1", "Loaded Gadget1", "Loaded Gadget2"};
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(AnyLoading(form));

    // Not the text that was read: Tag = 0, the second item's Weight and Key, and Gadget2's
    // Visible, Shape and Pen.Color equal their defaults and drop out, while Gadget2 gains Items =
    // <> because a collection is written even when empty.
    EXPECT_EQ(WriteComponentText(form), WrittenForm);
    EXPECT_FALSE(form->ComponentState().Contains(csWriting));

    // Through a stream, as a copy of the whole tree.
    TMemoryStream stream;
    WriteComponent(stream, form);
    // Writing leaves the position behind the data, so it must go back to the start before the same
    // stream is read.
    stream.SetPosition(0);
    std::unique_ptr<TComponent> copy(ReadComponent(stream));
    EXPECT_EQ(WriteComponentText(copy.get()), WrittenForm);
}

TEST_F(FormStream, ReadsIntoTheProgramsOwnRootUnderAFreeName)
{
    TComponent application(nullptr);
    TTestForm first(&application);
    first.SetName("Form1");
    auto* second = new TTestForm(&application);
    // With a root passed in, the reader fills that object and returns it instead of making one.
    // The owner already has a Form1, so the name from the text gets a suffix and becomes Form1_1
    // rather than raising the error for a duplicate name.
    EXPECT_EQ(ReadComponentText("object Form1: TTestForm\n  object Gadget1: TGadget\n  end\nend\n", second), second);
    EXPECT_EQ(second->Name(), "Form1_1");
    EXPECT_EQ(second->Gadget1, second->FindComponent("Gadget1"));
    // The text has no Gadget2, so the form's field for it stays null.
    EXPECT_EQ(second->Gadget2, nullptr);
}

TEST_F(FormStream, ARepublishedDefaultDecidesWhatIsWritten)
{
    TTestForm form(nullptr);
    form.SetName("Form1");
    auto* quiet = new TQuietGadget(&form);
    quiet->SetName("Quiet");
    // TQuietGadget has False as its default for Visible, the reverse of TGadget: here the hidden
    // state is left out and True is written, whereas the forms above write False and leave out
    // True.
    const char* hidden = "object Form1: TTestForm\n  object Quiet: TQuietGadget\n    Left = 0\n    Items = <>\n  end\nend\n";
    EXPECT_EQ(WriteComponentText(&form), hidden);
    quiet->SetVisible(true);
    EXPECT_EQ(WriteComponentText(&form),
              "object Form1: TTestForm\n  object Quiet: TQuietGadget\n    Left = 0\n    Visible = True\n"
              "    Items = <>\n  end\nend\n");
}

TEST_F(FormStream, OnlyAPublishedMethodOfTheRootIsWrittenAsAHandler)
{
    TTestForm form(nullptr), otherForm(nullptr);
    form.SetName("Form1");
    auto* gadget = new TGadget(&form);
    // The gadget has no name, so its line gives the class alone. The two handlers tried first
    // cannot be expressed as a name on the root, and the writer then leaves out OnClick without an
    // error.
    const char* unbound = "object Form1: TTestForm\n  object TGadget\n    Left = 0\n    Items = <>\n  end\nend\n";
    gadget->OnClick = TNotifyEvent(&form, &TTestForm::Unpublished);
    EXPECT_EQ(WriteComponentText(&form), unbound);
    // GadgetClick is published, but this closure is bound to another form. Written by name it
    // would come back bound to the form being read, so it is left out.
    gadget->OnClick = TNotifyEvent(&otherForm, &TTestForm::GadgetClick);
    EXPECT_EQ(WriteComponentText(&form), unbound);
    gadget->OnClick = TNotifyEvent(&form, &TTestForm::GadgetClick);
    EXPECT_EQ(WriteComponentText(&form), "object Form1: TTestForm\n  object TGadget\n    Left = 0\n    Items = <>\n"
                                         "    OnClick = GadgetClick\n  end\nend\n");
    // An unnamed component reads back unnamed.
    TTestForm back(nullptr);
    ReadComponentText(WriteComponentText(&form), &back);
    ASSERT_EQ(back.ComponentCount(), 1);
    EXPECT_EQ(back.Components(0)->Name(), "");
}

TEST_F(FormStream, ASubComponentIsStoredAsAPartOfItsHolder)
{
    // The label is part of its holder: its properties appear under the holder as dotted paths,
    // with no object line of its own.
    const char* text = "object Holder: TLabelled\n  EditLabel.Left = 3\n  EditLabel.Caption = 'Name:'\n"
                       "  EditLabel.Items = <>\nend\n";
    std::unique_ptr<TComponent> root(ReadComponentText(text));
    auto* holder = dynamic_cast<TLabelled*>(root.get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->EditLabel()->Left(), 3);
    EXPECT_EQ(holder->EditLabel()->Caption(), "Name:");
    // The count of one shows that the paths filled the label the holder already had and that no
    // second one was added.
    EXPECT_EQ(holder->ComponentCount(), 1);
    EXPECT_EQ(WriteComponentText(holder), String(text));
}

namespace {

// The lines of a binary value holding Text, as the writer lays them out.
std::string HexLines(const std::string& text, int indent)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string lines;
    // Takes 32 bytes a line, which is 64 digits: a text of 40 bytes gives one line of 64 digits
    // and one of 16.
    for (size_t i = 0; i < text.size(); i += 32) {
        lines += std::string(indent, ' ');
        for (size_t j = i; j < std::min(text.size(), i + 32); ++j) {
            // High half first, so 'o' (6F) becomes "6F". The cast to unsigned char keeps bytes
            // above 127 from giving a negative index into digits.
            lines += digits[static_cast<unsigned char>(text[j]) >> 4];
            lines += digits[static_cast<unsigned char>(text[j]) & 15];
        }
        lines += '\n';
    }
    return lines;
}

std::string HolderForm(const std::string& label)
{
    // Puts the label's description, as hexadecimal bytes, into the SubLabel property of Holder1,
    // so that one description is carried inside another. The indent of 6 is one step deeper than
    // the SubLabel line and matches the writer, which lets a test compare whole texts. Gadget1 is
    // there for the label to refer to.
    return "object Form1: TTestForm\n  object Gadget1: TGadget\n    Left = 0\n    Items = <>\n  end\n"
           "  object Holder1: TBinaryLabelled\n    SubLabel = {\n" +
           HexLines(label, 6) + "    }\n  end\nend\n";
}

}  // namespace

TEST_F(FormStream, ASubComponentKeptAsItsOwnDescriptionIsReadInPlaceAndWrittenBack)
{
    const std::string label = "object SubLabel: TGadget\n  Left = 0\n  Caption = 'Name:'\n  Items = <>\n  Buddy = Gadget1\n"
                              "  OnClick = GadgetClick\nend\n";
    const std::string text = HolderForm(label);
    std::unique_ptr<TComponent> root(ReadComponentText(String(text)));
    auto* form = dynamic_cast<TTestForm*>(root.get());
    auto* holder = dynamic_cast<TBinaryLabelled*>(form->FindComponent("Holder1"));
    ASSERT_NE(holder, nullptr);
    TGadget* sub = holder->EditLabel();
    ASSERT_NE(sub, nullptr);
    // The component described by the inner text belongs to the holder, not to the form, and the
    // count below shows that it is there only once.
    EXPECT_EQ(sub->Owner(), holder);
    EXPECT_EQ(holder->ComponentCount(), 1);
    EXPECT_EQ(sub->Name(), "SubLabel");
    EXPECT_EQ(sub->Caption(), "Name:");
    // Gadget1 appears only in the outer description, so names in the inner text are looked up in
    // the form being read. The same goes for GadgetClick, whose call below reaches the outer form.
    EXPECT_EQ(sub->Buddy(), form->Gadget1);
    sub->OnClick(sub);
    EXPECT_EQ(form->Clicks, std::vector<TObject*>{sub});
    EXPECT_FALSE(AnyLoading(form));
    // The label is the root of its own description and also part of the form's, yet it must get
    // Loaded once, not once for each.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Loaded SubLabel"), 1);
    EXPECT_EQ(WriteComponentText(form).ToUtf8(), text);

    // A holder that was given no description writes no SubLabel at all, not an empty block.
    TBinaryLabelled bare(nullptr);
    EXPECT_EQ(WriteComponentText(&bare), "object TBinaryLabelled\nend\n");
}

TEST_F(FormStream, ASubComponentsDescriptionMustNameItsClassAndItsComponents)
{
    struct Case {
        std::string label;
        const char* message;
    } cases[] = {
        {"object SubLabel: TQuietGadget\nend\n", "Line 1: SubLabel is a TGadget, not a TQuietGadget"},
        {"object SubLabel: TGadget\n  Buddy = Ghost\nend\n",
         "Line 2: Error reading SubLabel.Buddy: Component Ghost not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TTestForm form(nullptr);
        try {
            // The form is passed in so that it survives the error and its states can be looked at
            // afterwards; a root made by the read itself would be gone.
            ReadComponentText(String(HolderForm(c.label)), &form);
            ADD_FAILURE() << "no error";
        } catch (EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(AnyLoading(&form));
    }
}

TEST_F(FormStream, DefinedListsMayHoldThePropertiesOfObjects)
{
    const char* text =
        "object Bag1: TBag\n"
        "  Pens = (\n"
        "    (\n"
        "      Color = clRed\n"
        "      Width = 2\n"
        "    )\n"
        "    ()\n"
        "  )\n"
        "end\n";
    std::unique_ptr<TComponent> root(ReadComponentText(text));
    auto* bag = dynamic_cast<TBag*>(root.get());
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->Pens.size(), 2u);
    EXPECT_EQ(bag->Pens[0]->Color(), 255);
    EXPECT_EQ(bag->Pens[0]->Width(), 2);
    // The empty parentheses still make a pen, with the default width of 1, and it is written back
    // as empty parentheses since nothing in it differs from its defaults.
    EXPECT_EQ(bag->Pens[1]->Width(), 1);
    EXPECT_EQ(WriteComponentText(bag), String(text));

    // A published property comes before a defined one of the same name.
    TBag other(nullptr);
    ReadComponentText("object Bag2: TBag\n  Tag = 5\nend\n", &other);
    EXPECT_EQ(other.Tag(), 5);
    EXPECT_EQ(Log(), std::vector<std::string>());
}

TEST_F(FormStream, ErrorsNameTheLineAndLeaveNothingLoading)
{
    struct Case {
        const char* body;  // lines 3.. inside Gadget1
        // Held by reference because a type_info cannot be copied. It is compared with the type of
        // the caught object, so an exception of a derived or a base class does not pass for the
        // expected one.
        const std::type_info& type;
        const char* message;
    } cases[] = {
        {"    object X: TNoSuch\n    end\n", typeid(EClassNotFound), "Line 3: Class TNoSuch not found"},
        {"    object X: TPen3\n    end\n", typeid(EReadError), "Line 3: TPen3 is not a component class"},
        {"    Captoin = 'x'\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.Captoin: Property Captoin does not exist"},
        {"    Pen.Colour = 1\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.Pen.Colour: Property Colour does not exist"},
        {"    Caption.Text = 1\n", typeid(EReadError), "Line 3: Error reading Gadget1.Caption.Text: Invalid property path"},
        {"    Shape = shOval\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.Shape: Invalid enumeration name shOval"},
        {"    Left = 'ten'\n", typeid(EReadError), "Line 3: Error reading Gadget1.Left: Invalid property value"},
        {"    Left = 3000000000\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.Left: Value 3000000000 out of range -2147483648..2147483647"},
        {"    Ratio = abc\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.Ratio: Invalid floating point value abc"},
        {"    Area = 3\n", typeid(EReadError), "Line 3: Error reading Gadget1.Area: Property Area is read-only"},
        {"    OnClick = Nothing\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.OnClick: Method Nothing not found in TTestForm"},
        {"    OnClick = WrongKind\n", typeid(EReadError),
         "Line 3: Error reading Gadget1.OnClick: Method WrongKind does not have the parameters of OnClick"},
        {"\n    Buddy = Ghost\n", typeid(EReadError), "Line 4: Error reading Gadget1.Buddy: Component Ghost not found"},
        {"    Count = -1\n", typeid(EConvertError), "Line 3: Error reading Gadget1.Count: Count must not be negative"},
        {"    Items = <\n      item\n        Wieght = 1\n      end\n    >\n", typeid(EReadError),
         "Line 5: Error reading Gadget1.Items[0].Wieght: Property Wieght does not exist"},
        // Values refused together: at the line that gave the last of them, in any order and case.
        {"    Ratio = -1\n    Pen.Width = 2\n", typeid(EReadError),
         "Line 4: Error reading Gadget1.Pen.Width: A negative ratio takes no pen 2 wide"},
        {"    pen.width = 3\n    Left = 1\n    ratio = -0.5\n", typeid(EReadError),
         "Line 5: Error reading Gadget1.Ratio: A negative ratio takes no pen 3 wide"},
        {"    Pen.Width = 2\n    Ratio = -1\n    Pen.Width = 3\n", typeid(EReadError),
         "Line 5: Error reading Gadget1.Pen.Width: A negative ratio takes no pen 3 wide"},
        {"    Data = {0F1}\n", typeid(EReadError), "Line 3: Invalid binary value"},
        {"    Caption = 'open\n", typeid(EReadError), "Line 3: Unterminated string"},
        {"    object Gadget1: TGadget\n    end\n", typeid(EComponentError),
         "Line 3: A component named Gadget1 already exists"},
        {"    Left = 1\n  end\n  end\n", typeid(EReadError), "Line 6: End of text expected"},
    };
    // With the pen class registered, the lookup by name succeeds and the read gets as far as
    // finding that it is no component; otherwise the error would be the one for an unknown class.
    RegisterClass(TPen3::StaticClass());
    for (const Case& c : cases) {
        // A new form for each case, since a Gadget1 left over from the case before could clash
        // with the one being read.
        TTestForm form(nullptr);
        String text = String("object Form1: TTestForm\n  object Gadget1: TGadget\n") + c.body + "  end\nend\n";
        try {
            ReadComponentText(text, &form);
            ADD_FAILURE() << "read: " << c.body;
        } catch (const Exception& e) {
            EXPECT_EQ(typeid(e), c.type) << c.body;
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(AnyLoading(&form)) << c.body;
    }
    // Takes the pen class out of the registry again, so that later tests do not find it there.
    UnRegisterClass(TPen3::StaticClass());
    Log().clear();
    // This text stops in the middle of Gadget1, with neither object closed. The log was emptied
    // just before, so that the check below sees this read alone.
    TTestForm form(nullptr);
    EXPECT_THROW(ReadComponentText("object Form1: TTestForm\n  object Gadget1: TGadget\n    Left = 1\n", &form),
                 EReadError);
    EXPECT_EQ(Log(), std::vector<std::string>());  // no Loaded after a failed read

    // A root made by the read goes with the error.
    EXPECT_THROW(ReadComponentText("object Form1: TTestForm\n  Title = 1\nend\n"), EReadError);
}

TEST_F(FormStream, ValuesRefusedTogetherAreJudgedOnceTheWholeDescriptionIsRead)
{
    TTestForm form(nullptr);
    // After the fourth line the ratio of -1 and the width of 2 contradict each other, but the last
    // line sets the ratio to 0.5. Judged at the fourth line, this text would be refused although
    // its final values agree.
    ReadComponentText("object Form1: TTestForm\n  object Gadget1: TGadget\n    Ratio = -1\n    Pen.Width = 2\n"
                      "    Ratio = 0.5\n  end\nend\n",
                      &form);
    auto* gadget = dynamic_cast<TGadget*>(form.FindComponent("Gadget1"));
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->Ratio(), 0.5);
    EXPECT_EQ(gadget->Pen()->Width(), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Loaded Form1", "Loaded Gadget1"}));

    // Refused, nothing is given Loaded.
    Log().clear();
    // The same values in another order: the ratio is fine at first and ends at -1 beside a pen 2
    // wide, so it is the final state that is refused.
    TTestForm refused(nullptr);
    EXPECT_THROW(ReadComponentText("object Form1: TTestForm\n  object Gadget1: TGadget\n    Ratio = 0.5\n"
                                   "    Pen.Width = 2\n    Ratio = -1\n  end\nend\n",
                                   &refused),
                 EReadError);
    EXPECT_EQ(Log(), std::vector<std::string>());
}

// A description of objects nested `depth` deep, the root included, the innermost holding `items`
// items and `siblings` objects more.
String Described(int depth, int items, int siblings)
{
    // Lines are not indented, as the reader does not need it. The line numbers expected by the
    // cases follow from this layout: one line for the root, one for each further level, one to
    // open Items, two for each item, one to close it, then two for each sibling.
    String text = "object Form1: TTestForm\n";
    // Starts at 2 because the root is the first level; a depth of 32 therefore adds Gadget2 to
    // Gadget32.
    for (int i = 2; i <= depth; ++i) text += "object Gadget" + IntToStr(i) + ": TGadget\n";
    text += "Items = <\n";
    for (int i = 0; i < items; ++i) text += "item\nend\n";
    text += ">\n";
    for (int i = 1; i <= siblings; ++i) text += "object Sibling" + IntToStr(i) + ": TGadget\nend\n";
    for (int i = 1; i <= depth; ++i) text += "end\n";
    return text;
}

// A description as large as a form may be reads; one object, item or level of nesting more, or a
// longer text, is refused at the line where it passes the limit, naming what passes it.
TEST_F(FormStream, ADescriptionAsksNoMoreThanTheLimitsOfAForm)
{
    struct Case {
        int depth, items, siblings;
        const char* message;   // none: reads
    } cases[] = {
        {32, 0, 0, nullptr},
        {33, 0, 0, "Line 33: Objects nested more than 32 deep at Gadget33"},
        {2, 0, 998, nullptr},
        {2, 0, 999, "Line 2001: More than 1000 objects and items at Sibling999"},
        {2, 998, 0, nullptr},
        {2, 999, 0, "Line 2000: Error reading Gadget2.Items: More than 1000 objects and items"},
    };
    for (const Case& c : cases) {
        TTestForm form(nullptr);
        const String text = Described(c.depth, c.items, c.siblings);
        if (!c.message) {
            EXPECT_NO_THROW(ReadComponentText(text, &form)) << c.depth << " " << c.items << " " << c.siblings;
            continue;
        }
        try {
            ReadComponentText(text, &form);
            ADD_FAILURE() << "read: " << c.depth << " " << c.items << " " << c.siblings;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(AnyLoading(&form));
    }

    // The text: as long as it may be, and one letter longer, its last line end on line 3 passing
    // the limit.
    const String head = "object Form1: TTestForm\n  Title = '";
    const String tail = "'\nend\n";
    // Chosen so that head, letters and tail together are exactly MaxFormText characters, which is
    // still accepted.
    const int letters = MaxFormText - head.Length() - tail.Length();
    String text = head + String(std::string(letters, 'a')) + tail;
    TTestForm form(nullptr);
    EXPECT_NO_THROW(ReadComponentText(text, &form));
    text = head + String(std::string(letters + 1, 'a')) + tail;
    try {
        ReadComponentText(text, &form);
        ADD_FAILURE() << "read a text of " << text.Length() << " characters";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 3: Description longer than 1048576 characters");
    }
    Log().clear();
}

// Whatever the reader takes, written back, it takes again: a description whose form writes back
// more than a description may hold is refused at its end.  A title of characters each written as
// its code (#127, four characters for one) is taken while its description, written back, is as
// long as a description may be, and refused one character beyond.
TEST_F(FormStream, ADescriptionIsTakenOnlyWhenWhatItGivesWritesBackWithinTheLimit)
{
    const String head = "object Form1: TTestForm\n  Title = ";
    const String tail = "\nend\n";
    // Head and tail take 34 + 5 = 39 characters, so (1048576 - 39) / 4 gives 262134 codes. Written
    // back, that is 39 + 4 * 262134 = 1048575 characters, within the limit; one code more makes
    // 1048579, past it.
    const int codes = (MaxFormText - head.Length() - tail.Length()) / 4;
    for (int extra : {0, 1}) {
        const String title = String(std::u16string(static_cast<size_t>(codes + extra), u'\x7F'));
        const String text = head + "'" + title + "'" + tail;
        // The text that is read, with one character for each code, is far below the limit, so a
        // refusal can only come from the length it would have when written back.
        ASSERT_LT(text.Length(), MaxFormText / 3);
        TTestForm form(nullptr);
        if (extra == 0) {
            ReadComponentText(text, &form);
            const String written = WriteComponentText(&form);
            EXPECT_LE(written.Length(), MaxFormText);
            // Reads the long form with its codes written out, which shows that the reader accepts
            // what the writer made and gets the same title from it.
            TTestForm again(nullptr);
            EXPECT_NO_THROW(ReadComponentText(written, &again));
            EXPECT_EQ(again.Title, title);
            continue;
        }
        try {
            ReadComponentText(text, &form);
            ADD_FAILURE() << "read a title written back as " << 4 * (codes + extra) << " characters";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Line 3: Description written back longer than 1048576 characters");
        }
    }
    Log().clear();
}

// A writer given a limit leaves out each component it comes to once its text is longer than the
// limit, and writes the rest as any writer does: its text is longer than the limit whenever it
// left something out, and whole while it is not.
TEST_F(FormStream, AWriterGivenALimitLeavesOutTheComponentsItComesToPastIt)
{
    TTestForm form(nullptr);
    form.SetName("Form1");
    for (const char* name : {"Gadget1", "Gadget2", "Gadget3"}) (new TGadget(&form))->SetName(name);
    const String whole = WriteComponentText(&form);
    // Pos counts from 1, so taking 1 off gives the number of characters before each gadget, which
    // is the length of the writer's text when it comes to that gadget.
    const int second = Pos("  object Gadget2", whole) - 1, third = Pos("  object Gadget3", whole) - 1;
    // Were a gadget not found, Pos would give 0 and the value here would be -1; the test stops
    // before the cases cut the text at a wrong place.
    ASSERT_GT(second, 0);
    ASSERT_GT(third, second);
    // The text is compared with the limit before each component. With second - 1 the text is
    // already too long at Gadget2, and both remaining gadgets are left out. With second it is not
    // yet longer, so Gadget2 goes in whole and only Gadget3 is left out. The closing end is
    // written in each case.
    struct Case {
        int limit;
        String written;
    } cases[] = {
        {second - 1, Copy(whole, 1, second) + "end\n"},
        {second, Copy(whole, 1, third) + "end\n"},
        {third - 1, Copy(whole, 1, third) + "end\n"},
        {third, whole},
    };
    for (const Case& c : cases) {
        TFormWriter writer(c.limit);
        writer.WriteRootComponent(&form);
        EXPECT_EQ(writer.Text(), c.written) << c.limit;
    }
}

TEST(FormText, StringsKeepEveryCharacterReadably)
{
    struct Case {
        // Control characters become codes outside the quotes, so a lone tab is #9 with no quotes
        // at all. Half of a surrogate pair has no UTF-8 form and is written as its code, D800
        // being 55296, while a complete pair stays readable.
        String value;
        const char* text;
    } cases[] = {
        {"", "''"},
        {"It's", "'It''s'"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\t", "#9"},
        {"\xC3\xA9t\xC3\xA9", "'\xC3\xA9t\xC3\xA9'"},
        {String(std::u16string(u"x\xD800")), "'x'#55296"},
        {String(std::u16string(u"\xD83D\xDE00")), "'\xF0\x9F\x98\x80'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormString(c.value), c.text);
        // The reverse direction: quoted pieces and codes that adjoin must come back as one string
        // token holding the original value.
        std::vector<TFormToken> tokens = TokenizeForm(c.text);
        ASSERT_EQ(tokens[0].Kind, TFormTokenKind::String);
        EXPECT_EQ(tokens[0].Text, c.value);
    }
}

TEST(FormText, FloatsAreShortAndReadBackExactly)
{
    struct Case {
        Extended value;
        // The type decides how many digits are needed. 0.1f held in an Extended is not quite 0.1,
        // but as a Single the short text 0.1 already reads back to the same value. A whole number
        // keeps a decimal part, as in 2.0.
        TFloatType type;
        const char* text;
    } cases[] = {
        {0.1, ftDouble, "0.1"},
        {2, ftDouble, "2.0"},
        {-2.5, ftDouble, "-2.5"},
        {1e20, ftDouble, "1e+20"},
        {1.0 / 3, ftDouble, "0.3333333333333333"},
        {0.1f, ftSingle, "0.1"},
        {0.1L, ftExtended, "0.1"},
        {0.1, ftExtended, "0.1"},  // a double held in an Extended
    };
    for (const Case& c : cases) EXPECT_EQ(FormFloat(c.value, c.type), c.text);

    for (double value : {0.1, 1.0 / 3, 1e-300, 123456789.125, -7e22}) {
        TTestForm form(nullptr);
        auto* g = new TGadget(&form);
        g->SetRatio(value);
        String text = WriteComponentText(&form);
        TTestForm back(nullptr);
        ReadComponentText(text, &back);
        // The gadget was given no name, so it is fetched by its index.
        auto* read = dynamic_cast<TGadget*>(back.Components(0));
        // Compared exactly, without a tolerance: the text must give back the same double, for very
        // small and very large values too.
        EXPECT_EQ(read->Ratio(), value) << text;
    }
}

TEST(FormResources, CompiledFilesAreReadBackByNameAndType)
{
    const char* folder = std::getenv("DORVANE_TEST_DATA");
    // Stops the test when the variable is not set, as building a std::string from a null pointer
    // is undefined.
    ASSERT_NE(folder, nullptr);
    std::ifstream file(std::string(folder) + "/tests/resources/bitmaps/TestBytes.bmp", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Also catches a file that did not open, which would leave the vector empty.
    ASSERT_EQ(bytes.size(), 9u);

    TResourceStream stream("TestBytes", "BITMAP");
    ASSERT_EQ(stream.Size(), 9);
    std::vector<char> read(9);
    stream.ReadBuffer(read.data(), 9);
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(ResourceExists("TRESFORM", RT_RCDATA));
    // The type is part of the key: this resource exists as a bitmap, not as raw data.
    EXPECT_FALSE(ResourceExists("TESTBYTES", RT_RCDATA));
}

TEST_F(FormStream, AFormReadsTheDescriptionOfItsClassOrOfItsNearestAncestor)
{
    TResForm form(nullptr);
    EXPECT_TRUE(InitInheritedComponent(&form, TTestForm::StaticClass()));
    EXPECT_EQ(form.Name(), "ResForm");
    EXPECT_EQ(form.Title, "From a resource");
    ASSERT_NE(form.Gadget1, nullptr);
    EXPECT_EQ(form.Gadget1->Left(), 7);

    TResFormChild child(nullptr);
    // The child class gets the same title as its ancestor, whose description is used for it.
    EXPECT_TRUE(InitInheritedComponent(&child, TTestForm::StaticClass()));
    EXPECT_EQ(child.Title, "From a resource");

    TTestForm plain(nullptr);
    // No description for the class is an ordinary outcome here and gives false, whereas asking for
    // a resource by name, as below, throws when it is missing.
    EXPECT_FALSE(InitInheritedComponent(&plain, TComponent::StaticClass()));
    try {
        ReadComponentRes("NoSuchForm", &plain);
        ADD_FAILURE();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NoSuchForm not found");
    }
}

namespace {

// A component that shows no window and puts where the designer placed it into its description, as
// "Left" (the low word of its design position) and "Top" (the high word), each only when not 0.
class TPlaced : public TComponent {
    DECLARE_CLASS(TPlaced, TComponent)
public:
    using TComponent::TComponent;

protected:
    void DefineProperties(TFiler* Filer) override
    {
        inherited::DefineProperties(Filer);
        // Takes one half of the design position: for 300 * 65536 + 8, a shift of 0 gives 8 and a
        // shift of 16 gives 300.
        const auto word = [this](int shift) { return static_cast<Integer>((Cardinal(DesignInfo()) >> shift) & 0xFFFF); };
        // Defines one half as a property with a function to read it, a function to write it and a
        // flag that is false for 0, which leaves the property out. The inner functions capture by
        // copy, so they do not depend on the locals of this call.
        const auto define = [&](const char* name, int shift) {
            Filer->DefineProperty(
                name,
                [this, shift](TReader* r) {
                    // Clears only the 16 bits being set and keeps the other half, so Left and Top
                    // may come in either order.
                    const Cardinal kept = Cardinal(DesignInfo()) & ~(0xFFFFu << shift);
                    SetDesignInfo(static_cast<Integer>(kept | ((Cardinal(r->ReadInteger()) & 0xFFFF) << shift)));
                },
                [shift, word](TWriter* w) { w->WriteInteger(word(shift)); }, word(shift) != 0);
        };
        define("Left", 0);
        define("Top", 16);
    }
};

IMPLEMENT_CLASS(TPlaced, TComponent, NewComponent<TPlaced>)

}  // namespace

// A component keeps its design position, 0 until set; it reaches a form description only through
// the component's own properties.
TEST_F(FormStream, TheDesignPositionIsKeptAndWrittenOnlyWhereAComponentDefinesIt)
{
    // This class is local to the file and not part of the shared registration, so the reader would
    // not find its name without this line.
    RegisterClass(TPlaced::StaticClass());
    const char* const text = R"(object Form1: TTestForm
  object Placed1: TPlaced
    Left = 8
    Top = 300
  end
  object Placed2: TPlaced
    Top = 2
  end
  object Placed3: TPlaced
  end
end
)";
    TTestForm form(nullptr);
    EXPECT_EQ(form.DesignInfo(), 0);
    ReadComponentText(String(text), &form);
    // Left = 8 fills the low half and Top = 300 the high half, each without disturbing the other.
    EXPECT_EQ(form.FindComponent("Placed1")->DesignInfo(), 300 * 65536 + 8);
    EXPECT_EQ(form.FindComponent("Placed2")->DesignInfo(), 2 * 65536);
    EXPECT_EQ(form.FindComponent("Placed3")->DesignInfo(), 0);
    form.SetDesignInfo(5 * 65536 + 4);   // a form defines no place: nothing more is written
    EXPECT_EQ(form.DesignInfo(), 5 * 65536 + 4);
    EXPECT_EQ(WriteComponentText(&form).ToUtf8(), text);
}
