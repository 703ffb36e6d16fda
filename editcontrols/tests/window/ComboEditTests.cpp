// The combo edit's button and keys: the click key, a hidden button, read-only edits, typing only
// through the pop-up, clipboard commands and groups of edits that exclude each other.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <utility>

#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/EcSpeedButton.h"
#include "editcontrols/EcThemes.h"
#include "editcontrols/EditControlsRegistry.h"
#include "editcontrols/tests/EditControlsTestSource.h"
#include "platform/backend/qt/QtServices.h"
#include "platform/classes/FormReader.h"
#include "platform/controls/ActnList.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/ImgList.h"
#include "platform/testing/CanvasRecording.h"
#include "platform/testing/Driver.h"
#include "platform/testing/support/EnterAsTab.h"

namespace {

struct ComboEditForm : ::testing::Test {
    void SetUp() override
    {
        TestInitialize();
        InitQtServices();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 150);
        Calc = new TEcCalcEdit(Form.get());
        Calc->SetName("Calc");
        Calc->SetBounds(10, 10, 120, 21);
        Calc->SetClickKey(VK_F2);
        Calc->SetParent(Form.get());
        for (Integer i = 0; i < 2; ++i) {
            Files[i] = new TEcFilenameEdit(Form.get());
            Files[i]->SetName(i == 0 ? "Input" : "Output");
            Files[i]->SetBounds(10, 50 + 30 * i, 200, 21);
            Files[i]->SetParent(Form.get());
        }
        Form->Show();
        TestProcess();
    }
    void TearDown() override
    {
        Form.reset();
        TestProcess();
    }
    std::unique_ptr<TForm> Form;
    TEcCalcEdit* Calc = nullptr;
    TEcFilenameEdit* Files[2] = {};
};

// While another field refuses the number typed into it, a press on the calculator button, on a
// file-name edit's button or on a speed button, and the speed button's accelerator, end with the
// field's warning: no calculator, no file dialog, no click, and the refused field keeps the focus.
TEST_F(ComboEditForm, TheButtonsOfEditsAndSpeedButtonsDoNothingWhileAnotherFieldRefusesItsNumber)
{
    struct TClicks : TObject {
        int Count = 0;
        void Click(TObject*) { ++Count; }
    } clicks;
    auto* ranged = new TEcCalcEdit(Form.get());
    ranged->SetBounds(150, 10, 120, 21);
    ranged->SetMinValue(1);
    ranged->SetMaxValue(10);
    ranged->SetParent(Form.get());
    auto* speed = new TEcSpeedButton(Form.get());
    speed->SetBounds(220, 50, 23, 22);
    speed->SetCaption("&Go");
    speed->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    speed->SetParent(Form.get());
    TestProcess();
    const std::pair<const char*, TControl*> buttons[] = {{"calculator", Calc->Button()},
                                                         {"file name", Files[0]->Button()},
                                                         {"speed button", speed},
                                                         {"speed button's accelerator", nullptr}};
    for (const auto& [what, button] : buttons) {
        ranged->SetFocus();
        TestProcess();
        ranged->SelectAll();
        TestTypeText(ranged, "50");
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
        TestAnswerNextFileDialog({"/tmp/dam.txt"});
        if (button) TestClick(button, 5, 5);
        else TestPressKey(ranged, 'G', {ssAlt});
        TestProcess();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << what;
        EXPECT_EQ(TestMessageBoxes()[0].Text, String("50 is not between 1 and 10.")) << what;
        EXPECT_EQ(Form->ActiveControl(), ranged) << what;
        EXPECT_FALSE(Calc->PopupVisible()) << what;
        EXPECT_EQ(TestDropUnusedAnswers(), (TUnusedAnswers{0, 1, 1, 0})) << what;
        EXPECT_EQ(Files[0]->Text(), String("")) << what;
        EXPECT_EQ(clicks.Count, 0) << what;
    }
}

// The "DotNet" frame lies over the frame the native edit draws: grey outside and in the edit's
// colour inside, blue while the edit has the focus; an edit without it keeps its own frame.
TEST_F(ComboEditForm, TheDotNetFrameLiesOverTheNativeEditsFrame)
{
    Files[0]->SetDotNetHighlighting(true);
    const TColor blue = static_cast<TColor>(RGB(0, 56, 115)), grey = static_cast<TColor>(RGB(128, 128, 128));
    struct Case {
        TWinControl* focused;
        TColor outer, inner;
    };
    for (const Case c : {Case{Calc, grey, ColorToRGB(clWindow)}, Case{Files[0], blue, blue}}) {
        c.focused->SetFocus();
        TestProcess();
        TBitmap shot;
        TestGrab(Files[0], shot);
        for (TPoint p : {TPoint{0, 0}, TPoint{199, 20}, TPoint{0, 20}})
            EXPECT_EQ(shot.Canvas().Pixel(p.X, p.Y), c.outer) << p.X << "," << p.Y;
        for (TPoint p : {TPoint{1, 1}, TPoint{198, 19}})
            EXPECT_EQ(shot.Canvas().Pixel(p.X, p.Y), c.inner) << p.X << "," << p.Y;
        TestGrab(Files[1], shot);
        EXPECT_NE(shot.Canvas().Pixel(0, 0), grey);
        EXPECT_NE(shot.Canvas().Pixel(0, 0), blue);
    }
}

TEST_F(ComboEditForm, TheClickKeyOpensThePopUpOnlyWhileTheButtonShows)
{
    Calc->SetFocus();
    TestProcess();
    Calc->SetButtonWidth(0);
    EXPECT_FALSE(Calc->ShowButton());
    TestPressKey(Calc, VK_F2);
    EXPECT_FALSE(Calc->PopupVisible());
    Calc->SetShowButton(true);
    EXPECT_EQ(Calc->ButtonWidth(), 21);   // the width it had
    TestPressKey(Calc, VK_F2);
    EXPECT_TRUE(Calc->PopupVisible());
    TestPressKey(Calc, VK_F2);            // a second press accepts and closes
    EXPECT_FALSE(Calc->PopupVisible());
    Calc->SetButtonWidth(1);              // below 2: hidden
    EXPECT_FALSE(Calc->ButtonHolder()->Visible());
}

TEST_F(ComboEditForm, AReadOnlyEditDisablesItsButtonUnlessAlwaysEnabled)
{
    Calc->SetReadOnly(true);
    EXPECT_FALSE(Calc->Button()->Enabled());
    TestClick(Calc->Button(), 5, 5);
    EXPECT_FALSE(Calc->PopupVisible());
    Calc->SetClipboardCommands(TEcClipboardCommands{caCopy, caPaste});
    EXPECT_EQ(Calc->ClipboardCommands(), TEcClipboardCommands{caCopy});
    EXPECT_TRUE(Files[0]->Button()->Enabled());   // the file-name edit always enables it
    Files[0]->SetReadOnly(true);
    EXPECT_TRUE(Files[0]->Button()->Enabled());
}

// A numeric edit whose pop-up opens in a read-only edit too, as the file-name edit's dialog does.
class TAlwaysPopupCalcEdit : public TEcCalcEdit {
public:
    explicit TAlwaysPopupCalcEdit(TComponent* AOwner) : TEcCalcEdit(AOwner) { FAlwaysShowPopup = true; }
};

TEST_F(ComboEditForm, AReadOnlyEditOpensItsPopUpOnlyWhenItAlwaysShowsIt)
{
    auto* always = new TAlwaysPopupCalcEdit(Form.get());
    always->SetBounds(150, 10, 120, 21);
    always->SetParent(Form.get());
    for (TEcCalcEdit* edit : {Calc, static_cast<TEcCalcEdit*>(always)}) {
        edit->SetReadOnly(true);
        edit->SetAlwaysEnableButton(true);
        TestClick(edit->Button(), 5, 5);
        EXPECT_EQ(edit->PopupVisible(), edit == always);
        edit->ClosePopup(false);
    }
}

TEST_F(ComboEditForm, WithoutDirectInputOnlyThePopUpChangesTheText)
{
    Files[0]->SetFileName("/data/in.dam");
    Files[0]->SetDirectInput(false);
    Files[0]->SetFocus();
    TestProcess();
    Clipboard().SetAsText("/data/other.dam");
    Files[0]->PasteFromClipboard();
    TestTypeText(Files[0], "x");
    EXPECT_EQ(Files[0]->Text(), String("/data/in.dam"));
    TestAnswerNextFileDialog({"/data/chosen.dam"});
    TestClick(Files[0]->Button(), 5, 5);
    EXPECT_EQ(Files[0]->FileName(), String("/data/chosen.dam"));
}

TEST_F(ComboEditForm, EditsOfOneGroupExcludeEachOther)
{
    Files[0]->SetFileName("/data/in.dam");
    Files[1]->SetFileName("/data/out.dam");
    Files[0]->SetGroupIndex(1);
    Files[1]->SetGroupIndex(1);   // joining the group empties the other
    EXPECT_EQ(Files[0]->Text(), String(""));
    Files[0]->SetFocus();
    TestProcess();
    TestTypeText(Files[0], "a");
    EXPECT_EQ(Files[0]->Text(), String("a"));
    EXPECT_EQ(Files[1]->Text(), String(""));
    Files[1]->SetFileName("/data/out.dam");
    Files[1]->SetGroupIndex(2);
    TestTypeText(Files[0], "b");
    EXPECT_EQ(Files[1]->Text(), String("/data/out.dam"));   // another group
}

TEST_F(ComboEditForm, AnAttachedFieldIsShownEditedWrittenBackAndReloaded)
{
    TTestRecordSource source;
    source.Values = {{"Path", "/data/in.dam"}, {"Locked", "/data/fixed.dam"}};
    source.ReadOnlyFields = {"Locked"};
    TEcFilenameEdit* edit = Files[0];
    edit->DataConnector().SetDataField("Path");
    edit->DataConnector().SetDataSource(&source);
    EXPECT_EQ(edit->Text(), String("/data/in.dam"));
    EXPECT_FALSE(edit->ReadOnly());
    edit->SetFocus();
    TestProcess();
    edit->SelectAll();
    TestTypeText(edit, "/data/new.dam");
    EXPECT_EQ(source.Values["Path"], "/data/in.dam");   // not yet written
    EXPECT_TRUE(edit->DataConnector().Modified());
    Files[1]->SetFocus();   // leaving writes it back
    TestProcess();
    EXPECT_EQ(source.Values["Path"], "/data/new.dam");
    edit->SetFocus();
    TestProcess();
    TestTypeText(edit, "x");
    TestPressKey(edit, VK_ESCAPE);   // reloaded from the record
    EXPECT_EQ(edit->Text(), String("/data/new.dam"));
    edit->DataConnector().SetDataField("Locked");
    EXPECT_EQ(edit->Text(), String("/data/fixed.dam"));
    EXPECT_TRUE(edit->ReadOnly());
    edit->DataConnector().SetDataSource(nullptr);
}

// The glyph as text: "X" black, "." the transparent fuchsia, rows separated by "/".
std::string GlyphPicture(TBitmap& glyph)
{
    std::string out;
    for (Integer y = 0; y < glyph.Height(); ++y) {
        if (y) out += '/';
        for (Integer x = 0; x < glyph.Width(); ++x) {
            const TColor c = glyph.Canvas().Pixel(x, y);
            out += c == clBlack ? 'X' : c == clFuchsia ? '.' : '?';
        }
    }
    return out;
}

TEST_F(ComboEditForm, TheEllipsisAndTheDropDownArrowAreDrawnToTheButtonsSize)
{
    TEcFilenameEdit* edit = Files[0];
    edit->SetImageKind(ikEllipsis);   // a 21-pixel button: 15 x 4, gaps of 3
    EXPECT_EQ(GlyphPicture(edit->Button()->Glyph()),
              ".............../.XX...XX...XX../.XX...XX...XX../...............");
    edit->SetButtonWidth(12);          // 6 x 4: gaps of 1, the row starting at -1
    EXPECT_EQ(GlyphPicture(edit->Button()->Glyph()), "....../X.XX.X/X.XX.X/......");
    edit->SetImageKind(ikDropDown);
    EXPECT_EQ(edit->ButtonWidth(), 17);   // a scroll bar wide
    EXPECT_EQ(GlyphPicture(edit->Button()->Glyph()), "XXXXXXX/.XXXXX./..XXX../...X...");
}

// Whether the text area of the 200-pixel edit (less its button) shows a pixel of that colour.
bool Shows(TControl* edit, TColor color, Integer from = 8)
{
    for (Integer x = from; x < 170; ++x)
        for (Integer y = 4; y < 17; ++y)
            if (ColorToRGB(TestPixel(edit, x, y)) == ColorToRGB(color)) return true;
    return false;
}

TEST_F(ComboEditForm, AnEmptyUnfocusedEditShowsItsTextHintInGrey)
{
    TEcFilenameEdit* edit = Files[0];
    edit->SetTextHint("Choose the model file");
    TestProcess();
    EXPECT_TRUE(Shows(edit, clGrayText));
    edit->SetFocus();
    TestProcess();
    EXPECT_FALSE(Shows(edit, clGrayText));   // focused: the hint goes
    TestTypeText(edit, "a");
    Files[1]->SetFocus();
    TestProcess();
    EXPECT_FALSE(Shows(edit, clGrayText));   // a text: no hint
    EXPECT_TRUE(Shows(edit, clBlack, 3));
    edit->SetText("");
    edit->SetReadOnly(true);
    TestProcess();
    EXPECT_FALSE(Shows(edit, clGrayText));   // read-only: no hint
}

TEST_F(ComboEditForm, ACustomButtonShowsTheImageOfItsList)
{
    TCustomImageList images(8, 8);
    TBitmap red(8, 8);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 8, 8));
    images.Add(&red, nullptr);
    TEcFilenameEdit* edit = Files[0];
    edit->SetImageKind(ikCustom);
    edit->SetImages(&images);
    edit->SetImageIndex(0);
    TestProcess();
    TEcEditButton* button = edit->Button();
    const TPoint centre{button->Width() / 2, button->Height() / 2};
    EXPECT_EQ(ColorToRGB(TestPixel(button, centre.X, centre.Y)), ColorToRGB(clRed));
    edit->SetImageIndex(-1);   // back to its glyph
    TestProcess();
    EXPECT_NE(ColorToRGB(TestPixel(button, centre.X, centre.Y)), ColorToRGB(clRed));
    edit->SetImages(nullptr);
}

}  // namespace

namespace {

// A combo edit as it stands, which completes what is typed from its list of names.
class TListComboEdit : public TEcCustomComboEdit {
public:
    using TEcCustomComboEdit::TEcCustomComboEdit;
};

struct CompletingComboEdit : ComboEditForm {
    void SetUp() override
    {
        ComboEditForm::SetUp();
        Edit = new TListComboEdit(Form.get());
        Edit->SetBounds(10, 110, 200, 21);
        Edit->SetParent(Form.get());
        for (const char* name : {"Upstream face", "Downstream toe", "upstream heel"}) Edit->AutoCompleteItems().Add(name);
        Edit->SetFocus();
        TestProcess();
    }
    TListComboEdit* Edit = nullptr;
};

}  // namespace

TEST_F(CompletingComboEdit, TypedTextIsCompletedFromTheListAndItsNamesProposed)
{
    TestTypeText(Edit, "dow");
    EXPECT_EQ(Edit->Text(), String("dow"));   // no options: no completion
    EXPECT_EQ(Edit->Suggestions(), nullptr);
    Edit->SetText("");
    Edit->SetAutoCompleteOptions({acoAutoAppend, acoAutoSuggest});
    TestTypeText(Edit, "dow");
    EXPECT_EQ(Edit->Text(), String("Downstream toe"));   // the letter case of the name
    EXPECT_EQ(Edit->SelText(), String("nstream toe"));
    ASSERT_NE(Edit->Suggestions(), nullptr);
    ASSERT_TRUE(Edit->Suggestions()->DroppedDown());
    EXPECT_EQ(Edit->Suggestions()->Items().Count(), 1);
    Edit->SetText("");
    TestTypeText(Edit, "up");
    EXPECT_EQ(Edit->Text(), String("Upstream "));        // as far as both names go
    ASSERT_TRUE(Edit->Suggestions()->DroppedDown());
    EXPECT_EQ(Edit->Suggestions()->Items().Count(), 2);
    TestPressKey(Edit, VK_DOWN);
    TestPressKey(Edit, VK_DOWN);
    TestPressKey(Edit, VK_RETURN);
    EXPECT_EQ(Edit->Text(), String("upstream heel"));
    EXPECT_FALSE(Edit->Suggestions()->DroppedDown());
}

// The list of proposed names takes Enter before a form that moves on with Enter.
TEST_F(CompletingComboEdit, EnterTakesTheProposedNameWhereTheFormMovesOnWithEnter)
{
    TEnterAsTab enterAsTab(*Form);
    Edit->SetAutoCompleteOptions({acoAutoSuggest});
    TestTypeText(Edit, "up");
    ASSERT_TRUE(Edit->Suggestions()->DroppedDown());
    TestPressKey(Edit, VK_DOWN);
    TestPressKey(Edit, VK_RETURN);
    EXPECT_EQ(Edit->Text(), String("Upstream face"));
    EXPECT_FALSE(Edit->Suggestions()->DroppedDown());
    EXPECT_TRUE(Edit->Focused());
}

TEST_F(CompletingComboEdit, TheSourceHandsOutTheListFromTheStartAndReportsItsEnd)
{
    TAutoCompleteSource source(Edit);
    std::vector<String> names;
    EXPECT_EQ(source.Next(2, names), 0);      // S_OK: two given
    EXPECT_EQ(source.Next(2, names), 1);      // S_FALSE: only one left
    EXPECT_EQ(names, (std::vector<String>{"Upstream face", "Downstream toe", "upstream heel"}));
    source.Reset();
    EXPECT_EQ(source.Skip(1), 0);
    std::unique_ptr<TAutoCompleteSource> copy = source.Clone();   // at the same place
    names.clear();
    copy->Next(1, names);
    EXPECT_EQ(names, (std::vector<String>{"Downstream toe"}));
    EXPECT_EQ(source.Skip(5), 1);             // the end, where it stays
    EXPECT_EQ(source.Next(1, names), 1);
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(CompletingComboEdit, TheDefaultImageIsTheClasssImageOfItsList)
{
    Edit->SetImageKind(ikDefault);
    TCustomImageList* none = Edit->DefaultImages();   // an empty 14 x 12 list
    EXPECT_EQ((std::vector<Integer>{none->Width(), none->Height(), none->Count()}), (std::vector<Integer>{14, 12, 0}));
    EXPECT_EQ(Edit->Button()->Images(), none);
    EXPECT_EQ(Edit->Button()->ImageIndex(), -1);
    EXPECT_EQ(Edit->ButtonWidth(), 21);
    for (TEcCustomComboEdit* edit : {static_cast<TEcCustomComboEdit*>(Calc), static_cast<TEcCustomComboEdit*>(Files[0])}) {
        EXPECT_EQ(edit->Button()->Images(), edit->DefaultImages());
        EXPECT_EQ(edit->Button()->ImageIndex(), 0);
        EXPECT_EQ(edit->DefaultImages()->Count(), 1);
    }
    Files[0]->SetImageKind(ikEllipsis);   // its own glyph again
    EXPECT_EQ(Files[0]->Button()->Images(), nullptr);
}

namespace {

Integer FontTextHeight(TFont& font)
{
    TBitmap measure;
    measure.Canvas().Font().Assign(font);
    return measure.Canvas().GetTextMetrics().tmHeight;
}

TRect EditRect(TWinControl* edit)
{
    TRect r;
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<std::intptr_t>(&r));
    return r;
}

}  // namespace

// The text area runs from 2 below a 3D frame's top (0 when flat) to a pixel above the bottom, and
// ends 3 pixels plus the button's width before the edit's right edge.
TEST_F(ComboEditForm, TheTextAreaEndsBeforeTheButton)
{
    TEcFilenameEdit* edit = Files[0];   // 200 wide
    struct Case { const char* What; std::function<void()> Change; TRect Area; };
    const Case cases[] = {
        {"3D, a 21-pixel button", [] {}, Rect(0, 2, 176, 20)},
        {"a wider button", [&] { edit->SetButtonWidth(30); }, Rect(0, 2, 167, 20)},
        {"flat", [&] { edit->SetCtl3D(false); }, Rect(0, 0, 167, 20)},
        {"no button", [&] { edit->SetShowButton(false); }, Rect(0, 0, 197, 20)},
    };
    for (const Case& c : cases) {
        c.Change();
        EXPECT_EQ(EditRect(edit), c.Area) << c.What;
    }
}

// An edit is raised to the height its font needs in its frame: text height + 8 system border
// heights with a 3D frame, + 6 when flat.
TEST_F(ComboEditForm, AnEditIsAtLeastAsHighAsItsFontNeeds)
{
    TEcFilenameEdit* edit = Files[0];
    edit->Font().SetSize(20);
    const Integer text = FontTextHeight(edit->Font()), border = GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(edit->Height(), text + 8 * border);
    EXPECT_EQ(EditRect(edit).Bottom, edit->ClientHeight() - 1);
    edit->SetCtl3D(false);
    edit->SetHeight(5);
    EXPECT_EQ(edit->Height(), text + 6 * border);
}

// Over the edit's right part, from the button's holder on, the pointer is on the frame: no text
// cursor, no selecting.
TEST_F(ComboEditForm, TheButtonsPartOfTheEditIsFrame)
{
    TEcFilenameEdit* edit = Files[0];
    const Integer holder = edit->ButtonHolder()->Left();
    auto hit = [&](Integer x) {
        const TPoint p = edit->ClientToScreen(TPoint{x, 10});
        return edit->Perform(WM_NCHITTEST, 0, MakeLParam(p.X, p.Y));
    };
    EXPECT_EQ(hit(holder - 1), HTCLIENT);
    EXPECT_EQ(hit(holder), HTBORDER);
    EXPECT_EQ(hit(199), HTBORDER);
    edit->SetShowButton(false);
    EXPECT_EQ(hit(holder), HTCLIENT);
}

// A disabled edit draws its text on DisabledColor, from its frame inwards; a flat one gets a frame
// in clWindowFrame, a 3D one keeps its own.  Enabling it again tells OnEnabledChanged.
TEST_F(ComboEditForm, ADisabledEditShowsItsDisabledColourAndAFlatOneItsWindowFrame)
{
    TEcFilenameEdit* edit = Files[0];
    struct Counter : TObject {
        Integer Changes = 0;
        void Changed(TObject*) { ++Changes; }
    } counter;
    edit->OnEnabledChanged = TNotifyEvent(&counter, &Counter::Changed);
    edit->SetDisabledColor(clYellow);
    edit->SetEnabled(false);
    TestProcess();
    const TColor yellow = ColorToRGB(clYellow), frame = ColorToRGB(clWindowFrame);
    for (TPoint p : {TPoint{2, 2}, TPoint{100, 3}, TPoint{150, 18}}) EXPECT_EQ(ColorToRGB(TestPixel(edit, p.X, p.Y)), yellow);
    EXPECT_NE(ColorToRGB(TestPixel(edit, 0, 0)), frame);
    edit->SetCtl3D(false);
    TestProcess();
    for (TPoint p : {TPoint{0, 0}, TPoint{199, 20}, TPoint{100, 0}}) EXPECT_EQ(ColorToRGB(TestPixel(edit, p.X, p.Y)), frame);
    edit->SetEnabled(true);
    TestProcess();
    EXPECT_NE(ColorToRGB(TestPixel(edit, 100, 3)), yellow);
    EXPECT_EQ(counter.Changes, 2);
}

// Disabled, a calculator edit and a file name edit 2^24 pixels wide, 900 or 21 high, far larger
// than their 300 x 150 form, paint on no picture larger than the form, and show their disabled
// colour where the form shows them above the other edits (from y = 50), and the file name, left
// aligned and centred in its height, when its row lies there; the number lies at the far end.
TEST_F(ComboEditForm, ADisabledEditFarLargerThanItsFormPaintsThePartItShows)
{
    const TColor yellow = ColorToRGB(clYellow);
    for (TEcCustomComboEdit* edit : std::initializer_list<TEcCustomComboEdit*>{Calc, Files[0]})
        for (const Integer height : {900, 21}) {
            SCOPED_TRACE(testing::Message() << edit->Name().ToUtf8() << " " << height);
            edit->SetText("88888");
            edit->SetDisabledColor(clYellow);
            edit->SetEnabled(false);
            edit->SetBounds(10, 10, 1 << 24, height);
            TestProcess();
            TBitmap shot;
            const TSize largest = LargestPicturesDrawnOn([&] {
                edit->Invalidate();
                TestProcess();
                TestGrab(Form.get(), shot);
            });
            EXPECT_LE(largest.cx, Form->ClientWidth());
            EXPECT_LE(largest.cy, Form->ClientHeight());
            Integer disabled = 0, text = 0;
            const Integer bottom = std::min(50, 10 + height - 2);
            for (Integer y = 12; y < bottom; ++y)
                for (Integer x = 12; x < Form->ClientWidth(); ++x) {
                    const TColor pixel = ColorToRGB(shot.Canvas().Pixel(x, y));
                    disabled += pixel == yellow;
                    text += pixel == ColorToRGB(edit->DisabledTextColor());
                }
            EXPECT_EQ(disabled + text, (Form->ClientWidth() - 12) * (bottom - 12));
            EXPECT_EQ(text > 0, edit == Files[0] && height == 21);
            edit->SetBounds(10, 10, 120, 21);
            edit->SetEnabled(true);
        }
}

namespace {

// A combo edit that counts the text-changed notifications it hears.
class TCountingComboEdit : public TEcCustomComboEdit {
public:
    using TEcCustomComboEdit::TEcCustomComboEdit;
    Integer TextChanges = 0;

protected:
    void TextChanged() override
    {
        ++TextChanges;
        TEcCustomComboEdit::TextChanged();
    }
};

}  // namespace

TEST_F(ComboEditForm, ATextSetByMessageIsAnnouncedOnce)
{
    auto* edit = new TCountingComboEdit(Form.get());
    edit->SetParent(Form.get());
    edit->Perform(WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(u"upstream"));
    EXPECT_EQ(edit->Text(), String("upstream"));
    EXPECT_EQ(edit->TextChanges, 1);
    edit->SetText("toe");   // the next one is heard too
    EXPECT_EQ(edit->TextChanges, 2);
}

// Entering by the keyboard selects the whole text only while typing is allowed; the private
// message of a click puts the caret at the clicked character.
TEST_F(ComboEditForm, EnteringSelectsOnlyWithDirectInputAndAClickPlacesTheCaret)
{
    TEcFilenameEdit* edit = Files[0];
    edit->SetText("/data/in.dam");
    for (bool direct : {false, true}) {
        edit->SetDirectInput(direct);
        Files[1]->SetFocus();
        TestProcess();
        edit->SetSelStart(0);
        edit->SetFocus();
        TestProcess();
        EXPECT_EQ(edit->SelLength(), direct ? 12 : 0) << direct;
    }
    const std::intptr_t at = MakeLParam(40, 10);
    const Integer clicked = LoWord(edit->Perform(EM_CHARFROMPOS, 0, at));
    ASSERT_GT(clicked, 0);
    PostMessage(edit, CM_ECSETCARET, 0, at);
    TestProcess();
    EXPECT_EQ(edit->SelStart(), clicked);
    EXPECT_EQ(edit->SelLength(), 0);
}

// Ctrl+Tab and Ctrl+Enter go to the form's key-down; while the pop-up is open the edit keeps Tab.
TEST_F(ComboEditForm, CtrlTabAndCtrlEnterAreTheFormsAndAnOpenPopUpKeepsTab)
{
    struct Keys : TObject {
        std::vector<Word> Down;
        void KeyDown(TObject*, Word& key, TShiftState shift)
        {
            if (shift.Contains(ssCtrl)) Down.push_back(key);
        }
    } keys;
    Form->OnKeyDown = TKeyEvent(&keys, &Keys::KeyDown);
    Calc->SetFocus();
    TestProcess();
    TestPressKey(Calc, VK_TAB, {ssCtrl});
    TestPressKey(Calc, VK_RETURN, {ssCtrl});
    EXPECT_EQ(keys.Down, (std::vector<Word>{VK_TAB, VK_RETURN}));
    TestPressKey(Calc, VK_F2);
    ASSERT_TRUE(Calc->PopupVisible());
    EXPECT_NE(Calc->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    TestPressKey(Calc, VK_TAB);
    EXPECT_TRUE(Calc->Focused());
    Calc->ClosePopup(false);
    EXPECT_EQ(Calc->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
}

// A width from a form holds whatever the image kind read after it; a form keeps only a width
// other than the kind's own; a width not less than the edit's is refused.
TEST_F(ComboEditForm, TheButtonWidthOfAFormAndWhenAFormKeepsIt)
{
    RegisterEditControlClasses();
    std::unique_ptr<TComponent> root(ReadComponentText(R"(object Panel1: TPanel
  Width = 300
  Height = 100
  object Input: TEcFilenameEdit
    Width = 200
    ButtonWidth = 30
    ImageKind = ikDropDown
  end
end)"));
    auto* read = dynamic_cast<TEcFilenameEdit*>(root->FindComponent("Input"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ButtonWidth(), 30);
    EXPECT_TRUE(read->IsButtonWidthStored());
    TEcFilenameEdit* edit = Files[0];
    struct Case { TEcImageKind Kind; Integer Width; bool Stored; };
    const Integer scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    for (const Case c : {Case{ikCustom, 21, false}, Case{ikCustom, 25, true}, Case{ikEllipsis, 21, false},
                         Case{ikDropDown, scrollBar, false}, Case{ikDropDown, 30, true}, Case{ikDatePicker, 30, false},
                         Case{ikDefault, 21, false}, Case{ikDefault, 30, true}}) {
        edit->SetImageKind(c.Kind);
        edit->SetButtonWidth(c.Width);
        EXPECT_EQ(edit->IsButtonWidthStored(), c.Stored) << c.Kind << " " << c.Width;
    }
    edit->SetButtonWidth(200);   // as wide as the edit: refused
    EXPECT_EQ(edit->ButtonWidth(), 30);
}

// An action gives the edit its list's images and the button its hint, image, key and click; its
// caption is nobody's.  Later changes follow while the edit keeps the action's values.
TEST_F(ComboEditForm, AnActionGivesTheButtonItsHintImageKeyAndClick)
{
    struct Runs : TObject {
        Integer Count = 0;
        void Run(TObject*) { ++Count; }
    } runs;
    TCustomImageList images(8, 8);
    auto* list = new TActionList(Form.get());
    list->SetImages(&images);
    auto* action = new TAction(Form.get());
    action->SetActionList(list);
    action->SetCaption("Browse");
    action->SetHint("Pick the model file");
    action->SetImageIndex(0);
    action->SetShortCut(VK_F4);
    action->SetOnExecute(TNotifyEvent(&runs, &Runs::Run));
    TEcFilenameEdit* edit = Files[0];
    edit->SetText("/data/in.dam");
    edit->SetAction(action);
    EXPECT_EQ(edit->Images(), &images);
    EXPECT_EQ(edit->ButtonHint(), String("Pick the model file"));
    EXPECT_EQ(edit->Hint(), String(""));
    EXPECT_EQ(edit->Text(), String("/data/in.dam"));
    EXPECT_EQ(edit->ImageIndex(), 0);
    EXPECT_EQ(edit->ClickKey(), VK_F4);
    EXPECT_TRUE(edit->OnButtonClick == action->OnExecute());
    action->SetHint("Pick another file");
    action->SetShortCut(VK_F6);
    action->SetImageIndex(1);
    EXPECT_EQ(edit->ButtonHint(), String("Pick another file"));
    EXPECT_EQ(edit->ClickKey(), VK_F6);
    EXPECT_EQ(edit->ImageIndex(), 1);
    edit->SetAction(nullptr);
    edit->SetImages(nullptr);
}

// The button shows no context menu, not even its edit's.
TEST_F(ComboEditForm, TheButtonHasNoContextMenu)
{
    struct Asks : TObject {
        Integer Count = 0;
        void Ask(TObject*, TPoint, bool&) { ++Count; }
    } asks;
    TEcFilenameEdit* edit = Files[0];
    edit->OnContextPopup = TContextPopupEvent(&asks, &Asks::Ask);
    const TPoint p = edit->Button()->ClientToScreen(TPoint{5, 5});
    EXPECT_EQ(edit->Button()->Perform(WM_CONTEXTMENU, 0, MakeLParam(p.X, p.Y)), 1);
    EXPECT_EQ(asks.Count, 0);
    edit->Perform(WM_CONTEXTMENU, 0, MakeLParam(p.X, p.Y));
    EXPECT_EQ(asks.Count, 1);
}

// A left release on the open pop-up closes it: accepting over its client area, not elsewhere.
TEST_F(ComboEditForm, ALeftReleaseOnThePopUpClosesIt)
{
    Calc->SetFocus();
    TestProcess();
    for (bool inside : {true, false}) {
        Calc->SetText("2");
        TestPressKey(Calc, VK_F2);
        ASSERT_TRUE(Calc->PopupVisible());
        TestTypeText(Calc, "7");
        const Integer at = inside ? 3 : -3;
        Calc->Popup()->Perform(WM_LBUTTONUP, 0, MakeLParam(at, at));
        EXPECT_FALSE(Calc->PopupVisible());
        EXPECT_EQ(Calc->Value(), inside ? 7.0L : 2.0L) << inside;   // the calculator starts anew
    }
}

// The open pop-up holds the program's pointer and keys: the keys typed on it reach the edit; a
// click outside it closes it, keeping the edit's value, and reaches what it was made on (the form,
// another edit); a click on the edit's own button only closes it, taking the value as the button
// does; the desktop ending it closes it as Escape does.
TEST_F(ComboEditForm, AClickOutsideThePopUpOrTheDesktopClosesItAndItsButtonOnlyCloses)
{
    struct Clicks : TObject {
        int Count = 0;
        void Click(TObject*) { ++Count; }
    } clicks;
    Form->OnClick = TNotifyEvent(&clicks, &Clicks::Click);
    const auto open = [this](const char* typed) {
        Calc->SetFocus();
        TestProcess();
        TestClick(Calc->Button(), 5, 5);
        ASSERT_TRUE(Calc->PopupVisible());
        TestTypeText(Calc->Popup(), typed);
    };
    Calc->SetText("2");
    open("7");
    TestClick(Form.get(), 250, 120);
    EXPECT_FALSE(Calc->PopupVisible());
    EXPECT_EQ(Calc->Value(), 2.0L);
    EXPECT_EQ(clicks.Count, 1);

    open("7");
    TestClick(Files[0], 150, 10);   // beside the pop-up, short of the button
    EXPECT_FALSE(Calc->PopupVisible());
    EXPECT_EQ(Calc->Value(), 2.0L);
    EXPECT_TRUE(Files[0]->Focused());

    open("7");
    TestClick(Calc->Button(), 5, 5);
    EXPECT_FALSE(Calc->PopupVisible());
    EXPECT_EQ(Calc->Value(), 7.0L);

    open("5");
    TestDismissPopup(Calc->Popup());
    EXPECT_FALSE(Calc->PopupVisible());
    EXPECT_FALSE(Calc->Popup()->Visible());
    EXPECT_EQ(Calc->Value(), 7.0L);
    EXPECT_TRUE(Calc->Focused());
    EXPECT_EQ(clicks.Count, 1);
    Form->OnClick = nullptr;
}

// Without typing, cutting does nothing while clearing empties the whole text; a read-only edit
// (a locked field) is never emptied.
TEST_F(ComboEditForm, WithoutTypingCuttingDoesNothingAndClearingEmptiesTheText)
{
    TEcFilenameEdit* edit = Files[0];
    Clipboard().SetAsText("before");
    struct Case { bool Direct, ReadOnly; const char* AfterCut; const char* AfterClear; };
    for (const Case c : {Case{true, false, "/in.dam", ""}, Case{false, false, "/data/in.dam", ""},
                         Case{false, true, "/data/in.dam", "/data/in.dam"}}) {
        edit->SetReadOnly(false);
        edit->SetText("/data/in.dam");
        edit->SetDirectInput(c.Direct);
        edit->SetReadOnly(c.ReadOnly);
        edit->SetSelStart(0);
        edit->SetSelLength(5);
        edit->Perform(WM_CUT);
        EXPECT_EQ(edit->Text(), String(c.AfterCut)) << c.Direct << c.ReadOnly;
        edit->SetSelStart(0);
        edit->SetSelLength(1);
        edit->Perform(WM_CLEAR);
        EXPECT_EQ(edit->Text(), String(c.AfterClear)) << c.Direct << c.ReadOnly;
    }
}

namespace {

// A pop-up with nothing in it, whose window parameters the test reads.
class TEmptyPopup : public TEcPopupWindow {
public:
    using TEcPopupWindow::TEcPopupWindow;
    String ReadValue() override { return String(); }
    void WriteValue(const String&) override {}
    TCreateParams Params()
    {
        TCreateParams params;
        CreateParams(params);
        return params;
    }
};

}  // namespace

// The pop-up is a bordered tool window clipping its children, saving what it covers, not 3D and
// hidden until shown.
TEST_F(ComboEditForm, ThePopUpWindowsKind)
{
    TEmptyPopup popup(Files[0]);
    const TCreateParams params = popup.Params();
    EXPECT_EQ(params.Style, 0x82800000u);
    EXPECT_EQ(params.ExStyle, 0x80u);
    EXPECT_NE(params.WindowClassStyle & CS_SAVEBITS, 0u);
    EXPECT_FALSE(popup.Ctl3D());
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(popup.Editor(), Files[0]);
}

namespace {

// A combo edit whose descendant hooks make its own data connector, keep 10 more pixels beside
// the button and count the times its text area was set.
class THookedComboEdit : public TEcCustomComboEdit {
public:
    using TEcCustomComboEdit::TEcCustomComboEdit;
    Integer AreaChanges = 0;
    TEcFieldDataConnector* Made = nullptr;

protected:
    std::unique_ptr<TEcFieldDataConnector> MakeDataConnector() override
    {
        auto connector = std::make_unique<TEcFieldDataConnector>();
        Made = connector.get();
        return connector;
    }
    Integer ReserveButtonSpace() const override { return TEcCustomComboEdit::ReserveButtonSpace() + 10; }
    void EditRectChanged() override { ++AreaChanges; }
};

}  // namespace

TEST_F(ComboEditForm, DescendantsMakeTheirDataConnectorAndReserveRoomBesideTheButton)
{
    auto* edit = new THookedComboEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetParent(Form.get());
    TestProcess();
    EXPECT_EQ(&edit->DataConnector(), edit->Made);
    EXPECT_EQ(EditRect(edit), Rect(0, 2, 200 - 21 - 10 - 3, 20));
    const Integer before = edit->AreaChanges;
    EXPECT_GT(before, 0);
    edit->SetButtonWidth(30);
    EXPECT_GT(edit->AreaChanges, before);
    EXPECT_EQ(EditRect(edit).Right, 200 - 30 - 10 - 3);
}

namespace {

// A control of a pop-up that keeps the characters it is sent.
class TKeyRecorder : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    String Typed;

protected:
    void KeyPress(char16_t& Key) override { Typed += String::FromChar(Key); }
};

// A combo edit whose pop-up holds a control that takes the keys typed while it is open.
class TKeyedComboEdit : public TEcCustomComboEdit {
public:
    explicit TKeyedComboEdit(TComponent* AOwner) : TEcCustomComboEdit(AOwner)
    {
        auto* popup = new TEmptyPopup(this);
        popup->SetBounds(0, 0, 120, 40);
        Inner = new TKeyRecorder(popup);
        Inner->SetBounds(5, 5, 100, 21);
        Inner->SetParent(popup);
        popup->SetActiveControl(Inner);
        SetPopup(popup);
    }
    TKeyRecorder* Inner;
};

}  // namespace

TEST_F(ComboEditForm, KeysTypedWhileThePopUpIsOpenGoToItsActiveControl)
{
    auto* edit = new TKeyedComboEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetParent(Form.get());
    edit->SetFocus();
    TestProcess();
    edit->OpenPopup(false);
    ASSERT_TRUE(edit->PopupVisible());
    TestTypeText(edit, "ab");
    EXPECT_EQ(edit->Inner->Typed, String("ab"));
    EXPECT_EQ(edit->Text(), String(""));
    edit->ClosePopup(false);
    TestTypeText(edit, "c");
    EXPECT_EQ(edit->Text(), String("c"));
    EXPECT_EQ(edit->Inner->Typed, String("ab"));
}

namespace {

// A right-aligned combo edit whose own painting takes 30 pixels more than its text.
class TWideTextComboEdit : public TEcCustomComboEdit {
public:
    explicit TWideTextComboEdit(TComponent* AOwner) : TEcCustomComboEdit(AOwner) { SetAlignment(taRightJustify); }
    Integer Extra = 0;

protected:
    Integer ExtraTextWidth() const override { return Extra; }
};

// The rightmost column of the edit's text area holding a pixel of the disabled text colour.
Integer RightmostText(TControl* edit)
{
    for (Integer x = 176; x > 0; --x)   // the button holder begins at 177
        for (Integer y = 4; y < 17; ++y)
            if (ColorToRGB(TestPixel(edit, x, y)) == ColorToRGB(clGrayText)) return x;
    return -1;
}

}  // namespace

// Right-aligned text that the edit paints itself ends its extra width before the text area's end.
TEST_F(ComboEditForm, TheExtraTextWidthMovesRightAlignedTextLeft)
{
    auto* edit = new TWideTextComboEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetParent(Form.get());
    edit->SetText("123");
    edit->SetEnabled(false);
    TestProcess();
    const Integer plain = RightmostText(edit);
    ASSERT_GT(plain, 100);
    ASSERT_LT(plain, 176);
    edit->Extra = 30;
    edit->Invalidate();
    TestProcess();
    EXPECT_EQ(RightmostText(edit), plain - 30);
}

namespace {

// A combo edit for three digits whose mask check the tests switch.
class TMaskedComboEdit : public TEcCustomComboEdit {
public:
    explicit TMaskedComboEdit(TComponent* AOwner) : TEcCustomComboEdit(AOwner) { SetEditMask("000;1;_"); }
    void SetCheckOnExit(bool value) { FCheckOnExit = value; }
    void SetRaiseException(bool value) { FRaiseException = value; }
};

const char* const MaskMessage = "Invalid input value: the text does not fit the edit mask.";

}  // namespace

// Leaving with "12" checks the mask only with FCheckOnExit; called by the program the check
// always runs.
TEST_F(ComboEditForm, TheMaskIsCheckedOnLeavingOnlyWithCheckOnExit)
{
    auto* edit = new TMaskedComboEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetParent(Form.get());
    for (const bool checkOnExit : {true, false}) {
        SCOPED_TRACE(checkOnExit);
        edit->SetCheckOnExit(checkOnExit);
        edit->SetFocus();
        TestProcess();
        edit->SelectAll();
        TestTypeText(edit, "12");
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        TestPressKey(edit, VK_TAB);
        if (checkOnExit) {
            ASSERT_EQ(TestMessageBoxes().size(), 1u);
            EXPECT_EQ(TestMessageBoxes()[0].Text, String(MaskMessage));
            EXPECT_TRUE(edit->Focused());
            EXPECT_EQ(edit->SelStart(), 2);   // the caret at the missing digit
        } else {
            EXPECT_TRUE(TestMessageBoxes().empty());
            EXPECT_FALSE(edit->Focused());
        }
        EXPECT_THROW(edit->ValidateEdit(), EDBEditError);
    }
    edit->SetText("123");
    EXPECT_NO_THROW(edit->ValidateEdit());
}

// Without FRaiseException a text that does not fit changes nothing: no error, and the focus leaves.
TEST_F(ComboEditForm, WithoutRaiseExceptionAMisfitRaisesNothingAndTheFocusLeaves)
{
    auto* edit = new TMaskedComboEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetParent(Form.get());
    edit->SetRaiseException(false);
    edit->SetFocus();
    TestProcess();
    TestTypeText(edit, "1");
    TestClearMessageBoxes();
    TestPressKey(edit, VK_TAB);
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_FALSE(edit->Focused());
    EXPECT_NO_THROW(edit->ValidateEdit());
    EXPECT_FALSE(edit->Focused());
}

// Reading the numeric edit's value runs the mask check first; reading never raises: a text the
// mask refuses, as one that does not convert, reads as the minimum.
TEST_F(ComboEditForm, ReadingTheNumericValueChecksTheMask)
{
    Calc->SetMinValue(-3);
    Calc->SetMaxValue(100);
    Calc->SetValue(12);
    EXPECT_EQ(Calc->Value(), 12.0L);   // no mask: it passes
    Calc->SetEditMask("0");
    EXPECT_NO_THROW(EXPECT_EQ(Calc->Value(), -3.0L));
}

namespace {

// Whether some pixel of the control inside its frame is black.
bool HasBlack(TControl* control)
{
    for (Integer x = 3; x < control->Width() - 3; ++x)
        for (Integer y = 3; y < control->Height() - 3; ++y)
            if (ColorToRGB(TestPixel(control, x, y)) == ColorToRGB(clBlack)) return true;
    return false;
}

// A combo edit that counts the hints it hands to the native edit.
class TCueCountingEdit : public TEcCustomComboEdit {
public:
    using TEcCustomComboEdit::TEcCustomComboEdit;
    Integer CueBanners = 0;
    void WndProc(TMessage& message) override
    {
        if (message.Msg == EM_SETCUEBANNER) ++CueBanners;
        TEcCustomComboEdit::WndProc(message);
    }
};

}  // namespace

// The platform has no visual styles: a drop-down or date-picker button is no theme part but the
// combo arrow on the classic face, a scroll bar wide (no 34-pixel calendar button), that width
// fixed, and the holder erases its background.
TEST_F(ComboEditForm, WithoutVisualStylesDropDownAndDatePickerButtonsAreClassic)
{
    ASSERT_FALSE(StylesEnabled());
    TEcFilenameEdit* edit = Files[0];
    TEcEditButton* button = edit->Button();
    for (TEcImageKind kind : {ikDropDown, ikDatePicker}) {
        edit->SetImageKind(kind);
        TestProcess();
        EXPECT_FALSE(button->DrawThemedDropDownBtn()) << kind;
        EXPECT_FALSE(button->DrawThemedDatePickerBtn()) << kind;
        EXPECT_FALSE(button->DrawsThemedPart()) << kind;
        EXPECT_EQ(edit->ButtonWidth(), GetSystemMetrics(SM_CXVSCROLL)) << kind;
        EXPECT_TRUE(button->ControlStyle().Contains(csFixedWidth)) << kind;
        EXPECT_EQ(GlyphPicture(button->Glyph()), "XXXXXXX/.XXXXX./..XXX../...X...") << kind;
        EXPECT_TRUE(HasBlack(button)) << kind;   // the arrow drawn
        TBitmap under(4, 4);
        under.Canvas().FillRectColor(Rect(0, 0, 4, 4), clRed);
        TWinControl* holder = edit->ButtonHolder();
        EXPECT_EQ(holder->Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(under.Canvas().Handle())), 1);
        EXPECT_EQ(ColorToRGB(under.Canvas().Pixel(1, 1)), ColorToRGB(holder->Color())) << kind;
    }
    edit->SetButtonWidth(25);   // a width given: not fixed
    EXPECT_FALSE(button->ControlStyle().Contains(csFixedWidth));
    edit->SetImageKind(ikDropDown);
    edit->SetImageKind(ikEllipsis);
    EXPECT_FALSE(button->ControlStyle().Contains(csFixedWidth));
}

// The image kind's width read from a form stays the fixed width; a width the form gives is not
// fixed, whichever of the two the form names first.
TEST_F(ComboEditForm, AFormsDropDownWidthIsFixedUnlessTheFormGivesOne)
{
    RegisterEditControlClasses();
    struct Case { const char* Lines; Integer Width; bool Fixed; };
    const Integer scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    for (const Case c : {Case{"    ImageKind = ikDropDown\n", scrollBar, true},
                         Case{"    ImageKind = ikDatePicker\n", scrollBar, true},
                         Case{"    ImageKind = ikDropDown\n    ButtonWidth = 30\n", 30, false},
                         Case{"    ButtonWidth = 30\n    ImageKind = ikDatePicker\n", 30, false}}) {
        std::unique_ptr<TComponent> root(ReadComponentText(
            "object Panel1: TPanel\n  Width = 300\n  Height = 100\n  object Input: TEcFilenameEdit\n    Width = 200\n" +
            String(c.Lines) + "  end\nend"));
        auto* read = dynamic_cast<TEcFilenameEdit*>(root->FindComponent("Input"));
        ASSERT_NE(read, nullptr) << c.Lines;
        EXPECT_EQ(read->ButtonWidth(), c.Width) << c.Lines;
        EXPECT_EQ(read->Button()->ControlStyle().Contains(csFixedWidth), c.Fixed) << c.Lines;
    }
}

// Without visual styles the edit paints its hint itself and never hands it to the native edit.
TEST_F(ComboEditForm, WithoutVisualStylesTheEditPaintsItsOwnTextHint)
{
    EXPECT_FALSE(TEcExCustomMaskEdit::NativeTextHint());
    auto* edit = new TCueCountingEdit(Form.get());
    edit->SetBounds(10, 110, 200, 21);
    edit->SetTextHint("Choose the model file");
    edit->SetParent(Form.get());
    TestProcess();
    edit->SetTextHint("Choose the results file");
    TestProcess();
    EXPECT_EQ(edit->CueBanners, 0);
    EXPECT_TRUE(Shows(edit, clGrayText));
}
