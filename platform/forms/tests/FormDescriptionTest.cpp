// A form read from its description through the class registry and written back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/testing/Driver.h"

namespace {

// Reads a form from a text description into live objects and checks that writing it back gives the
// same text. Each class here builds a metaclass that publishes its properties, event methods and
// component fields under the names the description uses. The reader finds the component classes by
// name, so the test environment registers them before the tests run. Collection items are made
// from the item class given to their collection instead. The first two tests share one
// description, which serves both as input and as expected output.
class TSection : public TCollectionItem {
    DECLARE_CLASS(TSection, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Caption;
    // The initial value has to agree with Default(50) in StaticClass. The 'Joint' item gives no
    // Width, so it keeps 50 and is written back without one.
    Integer Width = 50;
};

// A drawn control with a collection of sections.
class TSectionPanel : public TCustomControl {
    DECLARE_CLASS(TSectionPanel, TCustomControl)
public:
    explicit TSectionPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
    TCollection* Sections() const { return FSections.get(); }
    // The value is assigned into the panel's own collection, so the FSections pointer stays the
    // same for the panel's whole life.
    void SetSections(TCollection* value) { FSections->Assign(value); }

private:
    // Naming TSection as the item class makes each item that is read a TSection, which the casts
    // in the tests rely on.
    std::unique_ptr<TCollection> FSections = std::make_unique<TOwnedCollection>(this, TSection::StaticClass());
};

class TDescribedForm : public TForm {
    DECLARE_CLASS(TDescribedForm, TForm)
public:
    explicit TDescribedForm(TComponent* AOwner) : TForm(AOwner) {}
    // Nothing in the tests sets these two pointers. They are published as fields, and the reader
    // fills each one when it meets a component of the same name.
    TSectionPanel* Panel = nullptr;
    TButton* OkButton = nullptr;
    std::string Log;
    void PanelClick(TObject* sender) { Log += static_cast<TComponent*>(sender)->Name().ToUtf8() + " clicked;"; }
    // Hiding on close keeps the form object alive, so the test can still read Log and show the
    // form again.
    void FormClose(TObject*, TCloseAction& action)
    {
        Log += "closed;";
        action = caHide;
    }
};

TClass TSection::StaticClass()
{
    // The static local is built on the first call and its address stands for the class from then
    // on. The parent's StaticClass is an argument, so the parent's metaclass exists first.
    static const TMetaClass meta("TSection", TCollectionItem::StaticClass(), NewCollectionItem<TSection>,
                                 [](TMetaClass& m) {
                                     TPublished<TSection>(&m)
                                         .Property("Caption", &TSection::Caption)
                                         .Property("Width", &TSection::Width).Default(50);
                                 });
    return &meta;
}

TClass TSectionPanel::StaticClass()
{
    static const TMetaClass meta("TSectionPanel", TCustomControl::StaticClass(), NewComponent<TSectionPanel>,
                                 [](TMetaClass& m) {
                                     // This property goes through a getter and a setter, since the
                                     // collection itself is private.
                                     TPublished<TSectionPanel>(&m).Property("Sections", &TSectionPanel::Sections,
                                                                            &TSectionPanel::SetSections);
                                 });
    return &meta;
}

TClass TDescribedForm::StaticClass()
{
    static const TMetaClass meta("TDescribedForm", TForm::StaticClass(), NewComponent<TDescribedForm>,
                                 [](TMetaClass& m) {
                                     // These strings are what "OnClick = PanelClick" and "object
                                     // Panel" are matched against, so renaming one means changing
                                     // the description too.
                                     TPublished<TDescribedForm>(&m)
                                         .Method("PanelClick", &TDescribedForm::PanelClick)
                                         .Method("FormClose", &TDescribedForm::FormClose)
                                         .Field("Panel", &TDescribedForm::Panel)
                                         .Field("OkButton", &TDescribedForm::OkButton);
                                 });
    return &meta;
}

struct TDescriptionEnvironment : ::testing::Environment {
    void SetUp() override
    {
        TestInitialize();
        // TSection is not registered because its collection already holds the class.
        RegisterClasses({TSectionPanel::StaticClass(), TDescribedForm::StaticClass()});
    }
};
// The initialiser runs before the tests start, which is the variable's only purpose. GoogleTest
// takes ownership of the environment.
const auto* const DescriptionEnvironment = ::testing::AddGlobalTestEnvironment(new TDescriptionEnvironment);

// The text is compared whole with what the writer produces, so line order, indentation and
// left-out defaults all matter.
const char* const Description =
    "object LoadsForm: TDescribedForm\n"
    "  Left = 100\n"
    "  Top = 80\n"
    "  Width = 320\n"
    "  Height = 200\n"
    "  Caption = 'Load combination'\n"
    "  Font.Charset = ANSI_CHARSET\n"
    "  Font.Color = clNavy\n"
    "  Font.Height = -13\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Style = [fsBold]\n"
    "  KeyPreview = True\n"
    "  OnClose = FormClose\n"
    "  object Panel: TSectionPanel\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 60\n"
    "    Cursor = crHandPoint\n"
    "    OnClick = PanelClick\n"
    "    TabOrder = 0\n"
    "    Sections = <\n"
    "      item\n"
    "        Caption = 'Joint'\n"
    "      end\n"
    "      item\n"
    "        Caption = 'Factor'\n"
    "        Width = 120\n"
    "      end\n"
    "    >\n"
    "  end\n"
    "  object OkButton: TButton\n"
    "    Left = 8\n"
    "    Top = 120\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = 'OK'\n"
    "    TabOrder = 1\n"
    "    ModalResult = 1\n"
    "  end\n"
    "end\n";

TEST(FormDescription, ReadsSubObjectsCollectionsAndEventsAndWritesBackWithoutDefaults)
{
    auto* form = new TDescribedForm(nullptr);
    // The description is read into the existing form, which takes its name from the text.
    ReadComponentText(Description, form);
    EXPECT_EQ(form->Name(), "LoadsForm");
    EXPECT_EQ(form->Caption(), "Load combination");
    EXPECT_EQ(form->Font().Name(), "Arial");
    EXPECT_EQ(form->Font().Color(), clNavy);
    EXPECT_TRUE(form->KeyPreview());
    ASSERT_NE(form->Panel, nullptr);
    ASSERT_NE(form->OkButton, nullptr);
    EXPECT_EQ(form->Panel->Parent(), form);
    EXPECT_EQ(form->Panel->Font().Name(), "Arial");   // the parent's font, not stored for the panel
    EXPECT_EQ(form->Panel->Cursor(), crHandPoint);
    ASSERT_EQ(form->Panel->Sections()->Count(), 2);
    EXPECT_EQ(static_cast<TSection*>(form->Panel->Sections()->Items(0))->Width, 50);
    EXPECT_EQ(static_cast<TSection*>(form->Panel->Sections()->Items(1))->Width, 120);
    // The loading and reading states must be gone once the read is complete.
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    EXPECT_FALSE(form->Panel->ComponentState().Contains(csReading));
    // Written back: only what differs from the defaults (the panel's font is its parent's).
    EXPECT_EQ(WriteComponentText(form).ToUtf8(), Description);

    // The events are bound by name to the form's published methods.
    form->Show();
    TestProcess();
    TestClick(form->Panel, 10, 10);
    form->Close();
    EXPECT_EQ(form->Log, "Panel clicked;closed;");
    // The answer is queued first because ShowModal does not return until the dialog closes. The
    // button's ModalResult = 1 in the description is what comes back as mrOk.
    TestAnswerNextModalWithButton("OK");
    EXPECT_EQ(form->ShowModal(), mrOk);
    delete form;
}

TEST(FormDescription, FormsRescaleFromOneResolutionToAnother)
{
    auto* form = new TDescribedForm(nullptr);
    // The extra lines go in before KeyPreview, which places them among the form's own properties
    // and ahead of its child objects.
    ReadComponentText(std::string(Description).insert(std::string(Description).find("  KeyPreview"),
                                                      "  PixelsPerInch = 120\n  Scaled = False\n"),
                      form);
    EXPECT_EQ(form->PixelsPerInch(), 120);
    EXPECT_FALSE(form->Scaled());
    // The stored 120 is kept as a property but does not rescale this form on reading. It still
    // counts as laid out for 96.
    EXPECT_EQ(form->CurrentPPI(), 96);

    // from 96 to 144 pixels per inch everything grows by half, halves rounded away from zero
    form->ScaleForPPI(144);
    EXPECT_EQ(form->CurrentPPI(), 144);
    EXPECT_EQ(form->BoundsRect(), Bounds(150, 120, 480, 300));
    EXPECT_EQ(form->Font().Height(), -20);
    EXPECT_EQ(form->Panel->BoundsRect(), Bounds(12, 12, 300, 90));
    EXPECT_EQ(form->OkButton->BoundsRect(), Bounds(12, 180, 113, 38));
    EXPECT_EQ(form->OkButton->Font().Height(), -20);   // it follows the form's font
    EXPECT_TRUE(form->OkButton->ParentFont());
    EXPECT_EQ(form->OkButton->CurrentPPI(), 144);
    form->ScaleForPPI(144);   // already there
    EXPECT_EQ(form->Width(), 480);
    // Going back multiplies by 2/3: width 480 returns to 320, and font height -20 gives -13.33,
    // which rounds to the original -13.
    form->ScaleForPPI(96);
    EXPECT_EQ(form->BoundsRect(), Bounds(100, 80, 320, 200));
    EXPECT_EQ(form->Panel->BoundsRect(), Bounds(8, 8, 200, 60));
    EXPECT_EQ(form->Font().Height(), -13);
    delete form;
}

// A damaged form description asks a size far beyond any screen through its size constraints: the
// constraints are cut to the longest a control may be (2^24 pixels), the form keeps that size
// once shown although the window system holds no more of it than its surface, and the form
// written back and read again writes back the same.
TEST(FormDescription, AFormOfHugeConstraintsWritesBackWhatItReads)
{
    const String description = "object Huge: TForm\n"
                               "  Width = 320\n"
                               "  Height = 240\n"
                               "  Constraints.MaxWidth = 2147483647\n"
                               "  Constraints.MinWidth = 2147483647\n"
                               "end\n";
    // With no form passed in, the reader creates one from the class name in the text, and the
    // caller owns it.
    std::unique_ptr<TComponent> read(ReadComponentText(description));
    auto* form = dynamic_cast<TForm*>(read.get());
    ASSERT_NE(form, nullptr);
    form->Show();
    TestProcess();
    // The width 640 lies below the minimum and is raised to 16777216, while the unconstrained
    // height becomes 120.
    form->SetBounds(form->Left(), form->Top(), 640, 120);
    TestProcess();
    EXPECT_EQ(form->Constraints().MinWidth(), 1 << 24);
    EXPECT_EQ(form->Width(), 1 << 24);
    EXPECT_EQ(form->Height(), 120);
    const String written = WriteComponentText(form);
    std::unique_ptr<TComponent> again(ReadComponentText(written));
    TestProcess();
    // The second text is compared with the first written one, not with the description, since the
    // constraints were cut and the size changed.
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST(FormDescription, UnknownPropertyNamesItsLine)
{
    try {
        ReadComponentText("object F: TForm\n  Captoin = 'x'\nend\n");
        // Reached only if the misspelt property was accepted without an exception.
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 2: Error reading F.Captoin: Property Captoin does not exist");
    }
}

}  // namespace
