// Enter and Escape in what opens over the fields of the input dialogs on the sample model: the
// calculator of every numeric field, the drop-down lists and a field's hint.  The innermost thing
// open takes them; what was typed stays.
#include <gtest/gtest.h>

#include <functional>

#include "app/tests/window/DialogTestSupport.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/ComCtrls.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {

// A dialog of the document window's menu, or one that a button of it opens.
struct TDialogOpening {
    const char* Name;
    TMenuItem* TMDIChild::*Item;
    const char* Button = nullptr;
};

const TDialogOpening CalculatorDialogs[] = {
    {"Section geometry", &TMDIChild::SectionGeometry1},
    {"Add a mass", &TMDIChild::Masses1, "ButtonAdd"},
    {"Lift joints materials", &TMDIChild::LiftJointsMaterials1},
    {"Add a material", &TMDIChild::LiftJointsMaterials1, "ButtonAdd"},
    {"Lift joints", &TMDIChild::LiftJoints1},
    {"Pre-cracked joints", &TMDIChild::PreCracked1},
    {"Reservoir", &TMDIChild::Reservoir1},
    {"Uplift pressures", &TMDIChild::Drainage1},
    {"Post-tensioning cables", &TMDIChild::PostTension1},
    {"Applied force", &TMDIChild::AppliedForces1, "ButtonAdd"},
    {"Pseudo-static", &TMDIChild::PseudoStatic1},
    {"Pseudo-dynamic", &TMDIChild::PseudoDynamic1},
    {"Cracking", &TMDIChild::Cracking1},
    {"Probabilistic Analyses", &TMDIChild::MonteCarlo1},
    {"Incremental Load Analysis", &TMDIChild::Incremental1},
};

// Runs `act` in the dialog, then closes it (and the one it was opened from) without OK.
void InDialog(TMDIChild* d, const TDialogOpening& opening, const std::function<void(TCustomForm*)>& act)
{
    auto cancel = [](TCustomForm* form) {
        if (form->Modal() && form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
    };
    TestAnswerNextModal([&](TCustomForm* form) {
        if (!opening.Button) {
            act(form);
            return cancel(form);
        }
        TestAnswerNextModal([&](TCustomForm* inner) {
            act(inner);
            cancel(inner);
        });
        ClickButton(form, opening.Button);
        cancel(form);
    });
    (d->*opening.Item)->Click();
    TestProcess();
}

// The page a field is on shown, then the field focused.
void Focus(TWinControl* field)
{
    for (TWinControl* p = field->Parent(); p; p = p->Parent())
        if (auto* page = dynamic_cast<TTabSheet*>(p); page && page->PageControl()) page->PageControl()->SetActivePage(page);
    if (field->CanFocus()) field->SetFocus();
    TestProcess();
}

// The numeric fields of the dialog that the user can reach, each with its page shown.
std::vector<TEcCalcEdit*> ReachableCalculatorFields(TCustomForm* form)
{
    std::vector<TEcCalcEdit*> fields;
    for (Integer i = 0; i < form->ComponentCount(); ++i)
        if (auto* field = dynamic_cast<TEcCalcEdit*>(form->Components(i))) {
            Focus(field);
            if (field->Focused()) fields.push_back(field);
        }
    return fields;
}

}  // namespace

// In every numeric field of every input dialog, a number typed, the calculator opened with the
// field's click key (F2) and closed with Enter: the field holds the calculator's value, which is the
// number typed, and keeps the focus, the dialog open, also in the dialogs that move on with Enter.
TEST(PopupKeys, EnterInAFieldsCalculatorPutsTheCalculatorsValueIntoTheField)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    for (const TDialogOpening& opening : CalculatorDialogs) {
        SCOPED_TRACE(opening.Name);
        size_t tried = 0;
        InDialog(d, opening, [&](TCustomForm* form) {
            for (TEcCalcEdit* field : ReachableCalculatorFields(form)) {
                Focus(field);
                const Extended held = field->Value();
                const Extended typed = held == 7 ? 8 : 7;
                field->SelectAll();
                TestTypeText(field, FloatToStr(typed));
                TestPressKey(field, VK_F2);
                ASSERT_TRUE(field->PopupVisible()) << field->Name().ToUtf8();
                TestAnswerNextMessageBox(mrOk);   // a warning would wait for no answer
                TestPressKey(field, VK_RETURN);
                ASSERT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u) << field->Name().ToUtf8() << ": a warning came";
                ASSERT_EQ(form->ModalResult(), mrNone) << field->Name().ToUtf8();
                EXPECT_FALSE(field->PopupVisible()) << field->Name().ToUtf8();
                EXPECT_EQ(field->Value(), typed) << field->Name().ToUtf8();
                EXPECT_TRUE(field->Focused()) << field->Name().ToUtf8();
                field->SetValue(held);   // left as it was, for the next field
                ++tried;
            }
        });
        EXPECT_GT(tried, 0u);
    }
}

namespace {

// The sample's Probabilistic Analyses: rows 1 to 5 drawn at random, the second mean 300.
const TDialogOpening Probabilistic = {"Probabilistic Analyses", &TMDIChild::MonteCarlo1};

TEcCalcEdit* Mean(TCustomForm* form, int row) { return DialogControl<TEcCalcEdit>(form, ("RxCalcEdit" + std::to_string(row)).c_str()); }
TEcCalcEdit* Deviation(TCustomForm* form, int row)
{
    return DialogControl<TEcCalcEdit>(form, ("RxCalcEdit1" + std::to_string(row)).c_str());
}

bool HintShown() { return Application->HintWindow() && Application->HintWindow()->Visible(); }

// Runs `act` in the sample's Probabilistic Analyses, then OK.
void InProbabilisticAnalyses(TMDIChild* d, const std::function<void(TCustomForm*)>& act)
{
    TestAnswerNextModal([&](TCustomForm* form) {
        act(form);
        ClickButton(form, "ButtonOk");
        EXPECT_EQ(form->ModalResult(), mrOk);
    });
    d->MonteCarlo1->Click();
    TestProcess();
}

}  // namespace

// "abc" pasted into the first mean is refused, its hint under the field, over the second mean; Tab
// takes the focus, and the hint, away; a click on the second mean gives it the focus, and the keys
// typed go there: OK keeps 777 as the second mean and the first deviation as it was.
TEST(PopupKeys, TheKeysAfterAClickOnTheFieldUnderAHintGoIntoThatField)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const double deviation = d->Param.Statistiques.Deviation[1];
    InProbabilisticAnalyses(d, [&](TCustomForm* form) {
        Clipboard().SetAsText("abc");
        Mean(form, 1)->SetFocus();
        TestProcess();
        TestPressKey(Mean(form, 1), 'V', {ssCtrl});
        EXPECT_EQ(Mean(form, 1)->Text(), "100");
        ASSERT_TRUE(HintShown());
        const TRect hint = Application->HintWindow()->BoundsRect();
        const TPoint second = Mean(form, 2)->ClientToScreen(TPoint{5, 5});
        EXPECT_TRUE(hint.Contains(second)) << "the hint lies over the second mean";
        TestPressKey(Mean(form, 1), VK_TAB);
        EXPECT_EQ(form->ActiveControl(), Deviation(form, 1));
        EXPECT_FALSE(HintShown());
        TestClick(Mean(form, 2), 5, 5);
        ASSERT_EQ(form->ActiveControl(), Mean(form, 2));
        static_cast<TCustomEdit*>(form->ActiveControl())->SelectAll();
        TestTypeText(form->ActiveControl(), "777");
    });
    EXPECT_EQ(d->Param.Statistiques.Moyenne[2], 777);
    EXPECT_EQ(d->Param.Statistiques.Deviation[1], deviation);
}

// With 333 typed into the second mean, Escape closes the innermost thing open and nothing more:
// the first mean's calculator (its text as typed before it opened comes back), a drop-down list
// of each kind, a field's hint.  OK then keeps what was typed.
TEST(PopupKeys, EscapeClosesOnlyTheInnermostThingOpenAndWhatWasTypedStays)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    InProbabilisticAnalyses(d, [&](TCustomForm* form) {
        auto type = [](TEcCalcEdit* field, const char* text) {
            field->SetFocus();
            TestProcess();
            field->SelectAll();
            TestTypeText(field, text);
        };
        type(Mean(form, 2), "333");
        type(Mean(form, 1), "44");
        TestPressKey(Mean(form, 1), VK_F2);
        ASSERT_TRUE(Mean(form, 1)->PopupVisible());
        TestTypeText(Mean(form, 1), "+1");
        TestPressKey(Mean(form, 1), VK_ESCAPE);
        EXPECT_FALSE(Mean(form, 1)->PopupVisible());
        EXPECT_EQ(Mean(form, 1)->Text(), "44");
        EXPECT_EQ(form->ModalResult(), mrNone) << "calculator";

        for (const char* name : {"ComboBox1", "Combo1"}) {
            auto* list = DialogControl<TCustomComboBox>(form, name);
            const Integer chosen = list->ItemIndex();
            list->SetFocus();
            TestProcess();
            TestPressKey(list, VK_F4);
            ASSERT_TRUE(list->DroppedDown()) << name;
            TestPressKey(list, VK_DOWN);
            TestPressKey(list, VK_ESCAPE);
            EXPECT_FALSE(list->DroppedDown()) << name;
            EXPECT_EQ(list->ItemIndex(), chosen) << name;
            EXPECT_EQ(form->ModalResult(), mrNone) << name;
        }

        Clipboard().SetAsText("abc");
        Deviation(form, 1)->SetFocus();
        TestProcess();
        TestPressKey(Deviation(form, 1), 'V', {ssCtrl});
        ASSERT_TRUE(HintShown());
        TestPressKey(Deviation(form, 1), VK_ESCAPE);
        EXPECT_FALSE(HintShown());
        EXPECT_EQ(form->ModalResult(), mrNone) << "hint";
        EXPECT_EQ(Mean(form, 2)->Text(), "333");
    });
    EXPECT_EQ(d->Param.Statistiques.Moyenne[2], 333);
    EXPECT_EQ(d->Param.Statistiques.Moyenne[1], 44);
}

// Down and Enter in an open list take the item below the one chosen, in a list of each kind, also
// in a dialog that moves on with Enter: the list closes, the focus stays, the dialog stays open.
TEST(PopupKeys, EnterInAnOpenListTakesTheItemHighlighted)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    struct Case {
        TDialogOpening Opening;
        const char* List;
    };
    const Case cases[] = {
        {{"Incremental Load Analysis", &TMDIChild::Incremental1}, "LoadingBox"},
        {Probabilistic, "ComboBox1"},
        {Probabilistic, "Combo1"},
        {{"Uplift pressures", &TMDIChild::Drainage1}, "ComboBoxGuideline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Opening.Name) + " " + c.List);
        InDialog(d, c.Opening, [&](TCustomForm* form) {
            auto* list = DialogControl<TCustomComboBox>(form, c.List);
            ASSERT_GT(list->Items().Count(), 1);
            list->SetItemIndex(0);
            Focus(list);
            ASSERT_TRUE(list->Focused());
            TestPressKey(list, VK_F4);
            ASSERT_TRUE(list->DroppedDown());
            TestPressKey(list, VK_DOWN);
            TestPressKey(list, VK_RETURN);
            EXPECT_FALSE(list->DroppedDown());
            EXPECT_EQ(list->ItemIndex(), 1);
            EXPECT_EQ(form->ActiveControl(), list);
            EXPECT_EQ(form->ModalResult(), mrNone);
        });
    }
}
