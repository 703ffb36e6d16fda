// Fields with a range on a shown form: a number typed outside the range keeps the focus in its
// field when the user leaves it, except for a button that cancels the form, and keeps the form
// open on OK; the warning names the field as its labels do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/rtl/SysFormat.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/Grids.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/stdctrls/Menus.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/testing/Driver.h"

namespace {

// An edit that takes whole numbers from 1000 to 10000000 and keeps what is typed into it.
class TRangedEdit : public TEdit {
public:
    explicit TRangedEdit(TComponent* AOwner) : TEdit(AOwner) {}
    std::optional<TRangeViolation> RangeViolation() override
    {
        Integer v = 0;
        return RangeViolationOf(Text(), TryStrToInt(Text(), v) ? v : NAN, 1000, 10000000);
    }
};

// Counts the clicks of a button.
struct TClicks : TObject {
    int Count = 0;
    void Click(TObject*) { ++Count; }
};

// A 300 x 200 form: the label "Number of analyses =" left of the ranged field at (146, 10), an
// edit below, and the buttons OK (default) and Cancel.
struct RangedFieldForm : ::testing::Test {
    std::unique_ptr<TForm> Form;
    TRangedEdit* Field = nullptr;
    TEdit* Other = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        auto* label = new TLabel(Form.get());
        label->SetBounds(16, 14, 124, 13);
        label->SetCaption("Number of analyses =");
        label->SetParent(Form.get());
        Field = new TRangedEdit(Form.get());
        Field->SetBounds(146, 10, 110, 21);
        Field->SetParent(Form.get());
        Other = new TEdit(Form.get());
        Other->SetBounds(146, 50, 110, 21);
        Other->SetParent(Form.get());
        Ok = Button("OK", mrOk, 40);
        Ok->SetDefault(true);
        Cancel = Button("Cancel", mrCancel, 140);
        Field->SetText("50000");
        TestClearMessageBoxes();
    }
    void TearDown() override
    {
        TestDropUnusedAnswers();
        Form.reset();
        TestProcess();
    }
    TButton* Button(const char* caption, TModalResult result, Integer left)
    {
        auto* b = new TButton(Form.get());
        b->SetCaption(caption);
        b->SetModalResult(result);
        b->SetBounds(left, 120, 75, 25);
        b->SetParent(Form.get());
        return b;
    }
    void Show()
    {
        Form->Show();
        TestProcess();
    }
    // The user selects the field's text and types over it.
    void Type(const String& text)
    {
        Field->SetFocus();
        TestProcess();
        Field->SelectAll();
        TestTypeText(Field, text);
    }
};

}  // namespace

TEST_F(RangedFieldForm, AFieldIsNotLeftWithANumberOutOfItsRange)
{
    Show();
    enum TLeave { byTab, byClick };
    for (const TLeave how : {byTab, byClick}) {
        Type("500");
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        if (how == byTab) TestPressKey(Field, VK_TAB);
        else TestClick(Other, 5, 5);
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << how;
        EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 500 is not between 1000 and 10000000.");
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
        EXPECT_TRUE(Field->Focused()) << how;
        EXPECT_EQ(Form->ActiveControl(), Field) << how;
        EXPECT_EQ(Field->Text(), "500");
        EXPECT_EQ(Field->SelLength(), 3);   // selected for the correction
    }
    TestClearMessageBoxes();
    TestTypeText(Field, "20000");
    TestPressKey(Field, VK_TAB);
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_EQ(Form->ActiveControl(), Other);
    EXPECT_EQ(Field->Text(), "20000");
}

// A text that is no number is refused as none, in a range too.
TEST_F(RangedFieldForm, ATextThatIsNoNumberIsRefusedAsNone)
{
    Show();
    Type("12a");
    TestAnswerNextMessageBox(mrOk);
    TestPressKey(Field, VK_TAB);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 12a is no number.");
    EXPECT_EQ(Form->ActiveControl(), Field);
}

// The hint a field shows of a refused text goes when the field says it has no reason (its text is
// taken), not when another control does; and it goes when the warning of the field opens, so that it
// covers none of the warning's buttons.
TEST_F(RangedFieldForm, AFieldsRefusalHintGoesWhenItsTextIsTakenOrTheWarningOpens)
{
    Show();
    const auto hintShown = [] {
        THintWindow* w = Application->HintWindow();
        return w && w->Visible();
    };
    Type("500");
    Field->ShowRefusal("not taken");
    ASSERT_TRUE(hintShown());
    Other->ShowRefusal(String());
    EXPECT_TRUE(hintShown());
    Field->ShowRefusal(String());
    EXPECT_FALSE(hintShown());
    Field->ShowRefusal("not taken");
    TestAnswerNextMessageBox(mrOk);
    TestPressKey(Field, VK_TAB);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_FALSE(hintShown());
}

// Cancel, and a button that cancels by its Cancel property, take the focus without a word: the
// form is being given up.
TEST_F(RangedFieldForm, AButtonThatCancelsTheFormTakesTheFocusWithoutAWord)
{
    TButton* escape = Button("Close", mrNone, 220);
    escape->SetCancel(true);
    Show();
    for (TButton* b : {Cancel, escape}) {
        Type("5");
        b->SetFocus();
        TestProcess();
        EXPECT_TRUE(TestMessageBoxes().empty()) << b->Caption().ToUtf8();
        EXPECT_EQ(Form->ActiveControl(), b);
    }
}

// OK by the default button's Enter or by a click keeps the form open with the focus in the field,
// and the button does not click (the press that brought the warning up ends there); Cancel closes
// the form.
TEST_F(RangedFieldForm, OkKeepsTheFormOpenWhileAFieldIsOutOfItsRange)
{
    TClicks clicks;
    Ok->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    bool open = false;
    for (const bool byEnter : {true, false}) {
        TestClearMessageBoxes();
        TestAnswerNextModal([&](TCustomForm*) {
            Type("500");
            TestAnswerNextMessageBox(mrOk);
            if (byEnter) TestPressKey(Field, VK_RETURN);
            else TestClick(Ok, 5, 5);
            TestProcess();
            open = Form->Visible() && Form->ModalResult() == mrNone;
            EXPECT_EQ(Form->ActiveControl(), Field) << byEnter;
            TestClick(Cancel, 5, 5);
        });
        EXPECT_EQ(Form->ShowModal(), mrCancel) << byEnter;
        EXPECT_TRUE(open) << byEnter;
        EXPECT_EQ(clicks.Count, 0) << byEnter;
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << byEnter;
        EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 500 is not between 1000 and 10000000.");
    }
    TestAnswerNextModal([&](TCustomForm*) {
        Type("20000");
        TestPressKey(Field, VK_RETURN);
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(Field->Text(), "20000");
    EXPECT_EQ(clicks.Count, 1);
    Ok->OnClick = nullptr;
}

// The press or key that would leave a field holding a number out of its range ends there: the
// field keeps the focus with its text selected, one warning names it, and nothing else happens.
struct LeavingForm : RangedFieldForm {
    TClicks Clicks;
    TPageControl* Pages = nullptr;
    TTabSheet* FirstPage = nullptr;
    void SetUp() override
    {
        RangedFieldForm::SetUp();
        Form->SetBounds(0, 0, 640, 420);
        Pages = new TPageControl(Form.get());
        Pages->SetBounds(300, 10, 320, 120);
        Pages->SetParent(Form.get());
        for (const char* caption : {"Usual", "Flood"}) {
            auto* page = new TTabSheet(Form.get());
            page->SetCaption(caption);
            page->SetPageControl(Pages);
        }
        FirstPage = Pages->Pages(0);
        Pages->SetActivePage(FirstPage);
    }
    template <class T>
    T* Add(Integer left, Integer top, Integer width, Integer height)
    {
        auto* c = new T(Form.get());
        c->SetBounds(left, top, width, height);
        c->SetParent(Form.get());
        return c;
    }
    // The user types 500 into the field and then gives the input: the form stays as it was, the
    // field focused with its text selected, and the one warning shows.  Nothing else of the form
    // changes on the screen (no caret, selection or pressed look in the control pressed), and no
    // menu opens, neither the program's pop-up menus nor an edit's own.
    void ExpectHeldBack(const char* what, const std::function<void()>& input)
    {
        Type("500");
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);
        TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
        TestAnswerNextPopup("Copy");      // for a pop-up menu, which must not open
        TBitmap before, after;
        TestGrab(Form.get(), before);
        input();
        TestProcess();
        TestGrab(Form.get(), after);
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << what;
        EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 500 is not between 1000 and 10000000.") << what;
        EXPECT_EQ(Form->ActiveControl(), Field) << what;
        EXPECT_TRUE(Field->Focused()) << what;
        EXPECT_EQ(Field->SelLength(), 3) << what;
        EXPECT_EQ(Pages->ActivePage(), FirstPage) << what;
        EXPECT_EQ(Clicks.Count, 0) << what;
        EXPECT_EQ(ChangedPixelsBesideTheField(before, after), 0) << what;
        EXPECT_FALSE(TestPopupOpen()) << what;
        TestDismissPopups();
        EXPECT_EQ(TestDropUnusedAnswers(), (TUnusedAnswers{0, 1, 0, 1})) << what;
    }
    // The pixels of the form's pictures that differ outside the field, whose caret blinks.
    Integer ChangedPixelsBesideTheField(TBitmap& before, TBitmap& after) const
    {
        const Integer top = before.Height() - Form->ClientHeight();   // below the menu bar
        TRect field = Field->BoundsRect();
        OffsetRect(field, 0, top);
        Integer changed = 0;
        for (Integer y = 0; y < std::min(before.Height(), after.Height()); ++y)
            for (Integer x = 0; x < std::min(before.Width(), after.Width()); ++x)
                if (!field.Contains(TPoint{x, y}) && before.Canvas().Pixel(x, y) != after.Canvas().Pixel(x, y)) ++changed;
        return changed;
    }
};

TEST_F(LeavingForm, APressOnAnotherControlEndsThere)
{
    auto* check = Add<TCheckBox>(20, 160, 100, 17);
    check->SetCaption("Flood");
    check->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    auto* radio = Add<TRadioButton>(20, 190, 100, 17);
    radio->SetCaption("Pseudo-static");
    auto* grid = Add<TStringGrid>(300, 160, 200, 80);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(20);
    auto* list = Add<TListBox>(20, 220, 100, 60);
    list->Items().Add("Concrete");
    list->Items().Add("Rock");
    auto* menu = new TPopupMenu(Form.get());
    auto* copy = new TMenuItem(Form.get());
    copy->SetCaption("Copy");
    copy->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    menu->Items()->Add(copy);
    list->SetPopupMenu(menu);
    Other->SetText("1.500");
    Other->SetSelStart(0);
    auto* combo = Add<TComboBox>(140, 220, 120, 21);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("Usual");
    combo->Items().Add("Flood");
    combo->SetItemIndex(0);
    auto* speed = Add<TSpeedButton>(140, 160, 23, 22);
    speed->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    auto* apply = Add<TButton>(520, 300, 75, 25);
    apply->SetCaption("Apply");
    apply->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    Show();
    const TRect flood = Pages->TabRect(1);
    struct Case {
        const char* what;
        TControl* control;
        TPoint at;
        TMouseButton button = mbLeft;
        bool twice = false;
    };
    const Case cases[] = {
        {"tab", Pages, TPoint{flood.Left + 5, flood.Top + 5}},
        {"check box", check, TPoint{5, 8}},
        {"radio button", radio, TPoint{5, 8}},
        {"grid", grid, TPoint{150, 50}},
        {"double click on the grid", grid, TPoint{150, 50}, mbLeft, true},
        {"list box", list, TPoint{10, 5}},
        {"combo box", combo, TPoint{110, 10}},
        {"speed button", speed, TPoint{10, 10}},
        {"button", apply, TPoint{10, 10}},
        {"right button on the list box", list, TPoint{10, 5}, mbRight},
        {"edit", Other, TPoint{60, 10}},
        {"double click on the edit", Other, TPoint{60, 10}, mbLeft, true},
        {"right button on the edit", Other, TPoint{60, 10}, mbRight},
    };
    for (const Case& c : cases)
        ExpectHeldBack(c.what, [&] {
            if (c.twice) TestDoubleClick(c.control, c.at.X, c.at.Y);
            else TestClick(c.control, c.at.X, c.at.Y, c.button);
        });
    EXPECT_FALSE(check->Checked());
    EXPECT_FALSE(radio->Checked());
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(Other->SelStart(), 0);
    EXPECT_EQ(Other->SelLength(), 0);

    // Once the number is in the range, the same press acts.
    Type("5000");
    TestClearMessageBoxes();
    TestClick(Pages, flood.Left + 5, flood.Top + 5);
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_EQ(Pages->ActivePageIndex(), 1);
}

TEST_F(LeavingForm, AKeyOrCommandThatLeavesTheFieldEndsThere)
{
    auto* apply = Add<TButton>(520, 300, 75, 25);
    apply->SetCaption("&Apply");
    apply->SetDefault(true);
    apply->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    Ok->SetDefault(false);
    auto* bar = new TMainMenu(Form.get());
    auto* file = new TMenuItem(Form.get());
    file->SetCaption("&File");
    bar->Items()->Add(file);
    auto* command = new TMenuItem(Form.get());
    command->SetCaption("&Keep");
    command->SetShortCut(ShortCut('K', {ssCtrl}));
    command->OnClick = TNotifyEvent(&Clicks, &TClicks::Click);
    file->Add(command);
    Form->SetMenu(bar);
    Show();
    ExpectHeldBack("Tab", [&] { TestPressKey(Field, VK_TAB); });
    ExpectHeldBack("Enter on a default button", [&] { TestPressKey(Field, VK_RETURN); });
    ExpectHeldBack("accelerator", [&] { TestPressKey(Field, 'A', {ssAlt}); });
    ExpectHeldBack("shortcut", [&] { TestPressKey(Field, 'K', {ssCtrl}); });
    ExpectHeldBack("menu command", [&] { command->Click(); });
}

// The wheel belongs to the field while it refuses its number: turned over another control, it
// moves nothing and says nothing.  Once the number is in the range, it scrolls the list and the
// grid under the pointer.
TEST_F(LeavingForm, TheWheelTurnsNoOtherControlWhileTheFieldRefusesItsNumber)
{
    auto* list = Add<TListBox>(20, 220, 100, 60);
    for (Integer i = 1; i <= 20; ++i) list->Items().Add("Joint " + IntToStr(i));
    auto* grid = Add<TStringGrid>(300, 160, 200, 80);
    grid->SetRowCount(20);
    grid->SetDefaultRowHeight(20);
    Show();
    for (const bool refused : {true, false}) {
        Type(refused ? "500" : "5000");
        TestClearMessageBoxes();
        TestMouseWheel(list, 10, 10, -1);
        TestMouseWheel(grid, 50, 30, -1);
        EXPECT_TRUE(TestMessageBoxes().empty()) << refused;
        EXPECT_TRUE(Field->Focused()) << refused;
        EXPECT_EQ(list->TopIndex(), refused ? 0 : 3) << refused;
        EXPECT_EQ(grid->TopRow(), refused ? 1 : 2) << refused;
    }
}

// On OK, a field on a page that is not shown is checked as well: its page is shown, the field
// focused, and the warning names the page.
TEST_F(LeavingForm, OkShowsThePageOfAFieldOutOfItsRange)
{
    auto* flood = Pages->Pages(1);
    auto* label = new TLabel(Form.get());
    label->SetBounds(8, 14, 100, 13);
    label->SetCaption("Crack Initiation =");
    label->SetParent(flood);
    auto* hidden = new TRangedEdit(Form.get());
    hidden->SetBounds(120, 10, 80, 21);
    hidden->SetParent(flood);
    hidden->SetText("0");
    TestAnswerNextModal([&](TCustomForm*) {
        TestAnswerNextMessageBox(mrOk);
        TestClick(Ok, 5, 5);
        TestProcess();
        EXPECT_EQ(Form->ModalResult(), mrNone);
        EXPECT_EQ(Pages->ActivePage(), flood);
        EXPECT_EQ(Form->ActiveControl(), hidden);
        hidden->SetText("2000");
        TestClick(Ok, 5, 5);
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "Flood: Crack Initiation = 0 is not between 1000 and 10000000.");
}

// Cancel by any means leaves the form without a word while a field refuses its number: its button
// clicked, its accelerator, Escape and the close box.
TEST_F(RangedFieldForm, CancelByAnyMeansLeavesWithoutAWord)
{
    Cancel->SetCaption("&Cancel");
    Cancel->SetCancel(true);
    struct Case {
        const char* how;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"button", [&] { TestClick(Cancel, 5, 5); }},
        {"accelerator", [&] { TestPressKey(Field, 'C', {ssAlt}); }},
        {"Escape", [&] { TestPressKey(Field, VK_ESCAPE); }},
        {"close box", [&] { TestClickCloseBox(Form.get()); }},
    };
    for (const Case& c : cases) {
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);   // for a warning, which must not come
        TestAnswerNextModal([&](TCustomForm*) {
            Type("500");
            c.cancel();
            TestProcess();
            if (Form->ModalResult() == mrNone) Form->SetModalResult(mrAbort);   // still open
        });
        EXPECT_EQ(Form->ShowModal(), mrCancel) << c.how;
        EXPECT_TRUE(TestMessageBoxes().empty()) << c.how;
        EXPECT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u) << c.how;
    }
}

// A field left for a button that cancels, which then is not clicked, is still checked on OK: so
// is every field, not only the focused one.
TEST_F(RangedFieldForm, OkChecksEveryFieldThatCanTakeTheFocus)
{
    TestAnswerNextModal([&](TCustomForm*) {
        Type("5");
        Cancel->SetFocus();
        TestProcess();
        TestAnswerNextMessageBox(mrOk);
        TestClick(Ok, 5, 5);
        TestProcess();
        EXPECT_EQ(Form->ActiveControl(), Field);
        Field->SetEnabled(false);   // a field the user cannot reach is not asked
        TestClick(Ok, 5, 5);
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    ASSERT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, "Number of analyses = 5 is not between 1000 and 10000000.");
}

TEST(RangeViolations, BoundsAreWrittenAsTheProgramWritesNumbersAndAnInfiniteOneIsNone)
{
    const TFormatSettings saved = FormatSettings;
    FormatSettings = TFormatSettings::French();
    struct Case {
        double value, lowest, highest;
        const char* text;   // empty: within the range
    };
    const Case cases[] = {
        {5, 0.001, 89.999, ""},
        {0.001, 0.001, 89.999, ""},
        {95, 0.001, 89.999, "Field = x is not between 0,001 and 89,999."},
        {-1, 0.001, INFINITY, "Field = x is not at least 0,001."},
        {2, -INFINITY, 1, "Field = x is not at most 1."},
        {NAN, 1, 1e200, "Field = x is no number."},   // a text that holds no number is none, in a range or not
        {NAN, -INFINITY, INFINITY, "Field = x is no number."},
    };
    for (const Case& c : cases) {
        const std::optional<TRangeViolation> v = RangeViolationOf("x", c.value, c.lowest, c.highest);
        EXPECT_EQ(v ? RangeViolationText("Field", *v) : String(), c.text) << c.value;
    }
    // A number beyond what the field holds: beyond the bound on its side, or too large (too
    // small) for the field where no bound tells it apart.
    struct Beyond {
        TNumberReading read;
        double lowest, highest;
        const char* text;
    };
    const Beyond beyond[] = {
        {{nfTooLarge, INFINITY}, -INFINITY, INFINITY, "Field = x is too large."},
        {{nfTooLarge, -INFINITY}, -INFINITY, INFINITY, "Field = x is too large."},
        {{nfTooLarge, INFINITY}, 0.001, INFINITY, "Field = x is too large."},
        {{nfTooLarge, -INFINITY}, 0.001, INFINITY, "Field = x is not at least 0,001."},
        {{nfTooLarge, INFINITY}, 1, 1e200, "Field = x is not between 1 and 1E200."},
        {{nfTooSmall, 0}, -INFINITY, INFINITY, "Field = x is too small."},
        {{nfTooSmall, 0}, 1, 10, "Field = x is not between 1 and 10."},
        {{nfNoNumber, NAN}, -INFINITY, INFINITY, "Field = x is no number."},
        {{nfNumber, 3}, -INFINITY, INFINITY, ""},
    };
    for (const Beyond& c : beyond) {
        const std::optional<TRangeViolation> v = RangeViolationOf("x", c.read, c.lowest, c.highest);
        EXPECT_EQ(v ? RangeViolationText("Field", *v) : String(), c.text) << c.text;
    }
    FormatSettings = saved;
    // A text too long to read at a glance is quoted by its start and its end.
    const String nines = StringOfChar(u'9', 400);
    EXPECT_EQ(RangeViolationText("Dead load", TRangeViolation{nines, "", "", nfTooLarge}),
              "Dead load = 9999999999999999\u20269999 is too large.");
    EXPECT_EQ(RangeViolationText("Dead load", TRangeViolation{"-123456789012.123456789012", "1", "10"}),
              "Dead load = -123456789012.12\u20269012 is not between 1 and 10.");
    EXPECT_EQ(RangeViolationText("Dead load", TRangeViolation{"-1234567890.123456789012", "1", "10"}),
              "Dead load = -1234567890.123456789012 is not between 1 and 10.");
    EXPECT_EQ(RangeViolationText("", TRangeViolation{"20", "8", "14"}), "20 is not between 8 and 14.");
    // A number with more decimals than the field takes, and one with decimals in a field of whole numbers.
    EXPECT_EQ(RangeViolationText("Dead load", TRangeViolation{"1.2345", "", "", nfNumber, 3}),
              "Dead load = 1.2345 has more decimals than the field takes (3).");
    // Every number field judges a text alike: no number, then decimals, then the range.
    struct Judged {
        const char* text;
        Integer places;
        const char* warning;   // empty: taken
    };
    const Judged judged[] = {
        {"5000.5", 0, "Number of analyses = 5000.5 has decimals; the field takes whole numbers only."},
        {"0.5", 0, "Number of analyses = 0.5 has decimals; the field takes whole numbers only."},
        {"5000.", 0, ""},
        {"1e5", 0, ""},
        {"1e4.5", 0, "Number of analyses = 1e4.5 is no number."},
        {"12a3", 0, "Number of analyses = 12a3 is no number."},
        {",5", 3, "Number of analyses = ,5 is no number."},
        {"500", 0, "Number of analyses = 500 is not between 1000 and 10000000."},
        {"1e400", 0, "Number of analyses = 1e400 is not between 1000 and 10000000."},
        {"1.2345", 3, "Number of analyses = 1.2345 has more decimals than the field takes (3)."},
        {"1234.5", 3, ""},
    };
    for (const Judged& j : judged) {
        const std::optional<TRangeViolation> v = NumberViolationOf(j.text, ReadDouble(j.text, FormatSettings),
                                                                   WrittenDecimals(j.text, FormatSettings), j.places, 1000, 1e7);
        EXPECT_EQ(v ? RangeViolationText("Number of analyses", *v) : String(), j.warning) << j.text;
    }
    EXPECT_EQ(RangeViolationText("Intervals", TRangeViolation{"", "25", "250"}),
              "Intervals is empty; it takes a number between 25 and 250.");
    EXPECT_EQ(RangeViolationText("", TRangeViolation{" ", "", "1"}), "The field is empty; it takes a number at most 1.");
    // An emptied field holds no number, whatever value it reads.
    const std::optional<TRangeViolation> empty = RangeViolationOf(" ", 0, 0, 250);
    ASSERT_TRUE(empty);
    EXPECT_EQ(RangeViolationText("Intervals", *empty), "Intervals is empty; it takes a number between 0 and 250.");
}

// Each field at (150, 20), 100 x 21, with its labels in a group box (a panel where the group's
// title is empty).
TEST(FieldNames, AFieldIsNamedByItsLabelsAfterItsGroupsTitle)
{
    TestInitialize();
    struct Label {
        const char* caption;
        Integer left, top, width;
        bool focuses = false, symbol = false;
    };
    struct Case {
        const char* group;
        std::vector<Label> labels;
        const char* name;
    };
    const Case cases[] = {
        {"", {{"Number of analyses =", 16, 24, 124}}, "Number of analyses"},
        {"Reservoir operating level:", {{"Upstream elevation =", 8, 24, 136}, {"m", 256, 24, 20}}, "Reservoir operating level: Upstream elevation"},
        {"Peak Shear Strength", {{"Normal compressive stress", 8, 14, 140, true}, {"to mobilize cohesion (sn) =", 8, 28, 140, true},
                                 {"Cohesion ( c ) =", 8, 0, 140}},
         "Peak Shear Strength: Normal compressive stress to mobilize cohesion (sn)"},
        {"Allowable stress Factors:", {{"Allowable stress =", 8, 24, 80}, {"Tension:  ", 100, 24, 44}}, "Allowable stress Factors: Tension"},
        {"", {{"Inclination angle (   ) =", 8, 24, 136}, {"f", 100, 24, 8, false, true}}, "Inclination angle"},
        {"", {{"Foundation (dynamic) Young's modulus (E  ) =", 0, 24, 146}}, "Foundation (dynamic) Young's modulus (E)"},
        {"Floating debris", {{"Point of application of force", 8, 14, 110}, {"(h1)=", 120, 24, 28}}, "Floating debris: (h1)"},
        {"", {{"Point of application of force", 8, 14, 110, true}, {"from reservoir surface", 8, 28, 110, true},
              {"(h1)=", 120, 21, 28, true}},
         "Point of application of force from reservoir surface (h1)"},
        {"Reservoir depth where Westergaard pressure remains constant:", {{"m", 256, 24, 20}}, "Reservoir depth where Westergaard pressure remains constant"},
        {"Number of intervals for PDF and CDF:", {{"&Intervals =", 12, 24, 60}, {"Width =", 12, 60, 60}}, "Number of intervals for PDF and CDF: Intervals"},
        {"Crack Initiation:", {{"where k", 80, 24, 40}, {"=", 130, 24, 8}}, "Crack Initiation"},
        {"", {{"Seismic && flood", 8, 24, 100}}, "Seismic & flood"},
        {"", {{"kPa", 256, 24, 20}}, ""},
        // a column of a table, named by the label heading it, not by the unit before it
        {"", {{"Mean", 150, 2, 100}, {"kPa", 110, 24, 30}}, "Mean"},
        {"Statistics", {{"Mean", 150, 2, 100}, {"Std deviation", 150, 2 - 60, 100}}, "Statistics: Mean"},
        {"", {{"Mean", 140, 2, 100}, {"Dead load", 20, 24, 100}}, "Dead load"},
        {"", {{"Mean", 150, 2, 110}}, ""},
        // a factor, named by what it multiplies
        {"Usual Loads:", {{"* Dead load", 256, 24, 60}}, "Usual Loads: Dead load"},
        {"Usual Loads:", {{"Factor =", 8, 24, 80}, {"* Dead load", 256, 24, 60}}, "Usual Loads: Factor"},
    };
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 200);
    for (const Case& c : cases) {
        std::unique_ptr<TWinControl> parent;
        if (*c.group) {
            parent = std::make_unique<TGroupBox>(&form);
            parent->SetCaption(c.group);
        } else {
            parent = std::make_unique<TPanel>(&form);
        }
        parent->SetBounds(0, 0, 300, 60);
        parent->SetParent(&form);
        auto* field = new TEdit(&form);
        field->SetBounds(150, 20, 100, 21);
        field->SetParent(parent.get());
        for (const Label& l : c.labels) {
            auto* label = new TLabel(&form);
            label->SetAutoSize(false);
            label->SetBounds(l.left, l.top, l.width, 13);
            label->SetCaption(l.caption);
            if (l.focuses) label->SetFocusControl(field);
            if (l.symbol) label->Font().SetCharset(SYMBOL_CHARSET);
            label->SetParent(parent.get());
        }
        EXPECT_EQ(FieldName(field), c.name) << c.name;
    }
}

// The fields of a table 100 wide at x = 150, one every 24 pixels under the heading "Mean": each is
// named by the column and its row, counted from the first below the heading.
TEST(FieldNames, AFieldOfATableIsNamedByItsColumnAndItsRow)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 200);
    auto* heading = new TLabel(&form);
    heading->SetAutoSize(false);
    heading->SetBounds(150, 2, 100, 13);
    heading->SetCaption("Mean");
    heading->SetParent(&form);
    std::vector<TEdit*> rows;
    for (Integer i = 0; i < 3; ++i) {
        auto* field = new TEdit(&form);
        field->SetBounds(150, 20 + 24 * i, 100, 21);
        field->SetParent(&form);
        auto* unit = new TLabel(&form);
        unit->SetBounds(110, 24 + 24 * i, 30, 13);
        unit->SetCaption("kPa");
        unit->SetParent(&form);
        rows.push_back(field);
    }
    EXPECT_EQ(FieldName(rows[0]), "Mean (row 1)");
    EXPECT_EQ(FieldName(rows[2]), "Mean (row 3)");
    rows[1]->SetVisible(false);   // a row hidden is no row of the table
    EXPECT_EQ(FieldName(rows[2]), "Mean (row 2)");
}

namespace {

// A field the layer draws (no native edit), holding a number out of 8 .. 14 while Bad.
class TDrawnField : public TCustomControl {
public:
    explicit TDrawnField(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    bool Bad = true;
    std::optional<TRangeViolation> RangeViolation() override
    {
        return Bad ? std::optional<TRangeViolation>(TRangeViolation{"5", "8", "14"}) : std::nullopt;
    }
};

}  // namespace

// The press on OK that brought up the warning as it took the focus from the field ends there: OK
// is neither pressed nor clicked, and no second warning follows.
TEST(FieldRanges, APressThatBringsUpTheWarningEndsThere)
{
    TestInitialize();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* field = new TDrawnField(&form);
    field->SetBounds(10, 10, 100, 21);
    field->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetBounds(40, 120, 75, 25);
    ok->SetModalResult(mrOk);
    ok->SetParent(&form);
    TClicks clicks;
    ok->OnClick = TNotifyEvent(&clicks, &TClicks::Click);
    TestClearMessageBoxes();
    bool kept = false;
    TestAnswerNextModal([&](TCustomForm*) {
        field->SetFocus();
        TestProcess();
        TestAnswerNextMessageBox(mrOk);
        TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
        TestClick(ok, 5, 5);
        TestProcess();
        kept = field->Focused() && form.ModalResult() == mrNone;
        field->Bad = false;
        TestClick(ok, 5, 5);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(kept);
    EXPECT_EQ(TestMessageBoxes().size(), 1u);
    EXPECT_EQ(clicks.Count, 1);   // the second press
    EXPECT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u);
}
