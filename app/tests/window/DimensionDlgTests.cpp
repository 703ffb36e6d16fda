// The section-geometry dialog opened from the document window on the sample model: a 60 m dam
// with A = B = 100, C = 100, D = 102, E = 130, F = 150, G = 160, H = I = 100 and L1 = 47 m.
#include <gtest/gtest.h>

#include "app/DimensionDlg.h"
#include "app/tests/window/DialogTestSupport.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {
double FieldValue(TCustomForm* form, const char* name)
{
    return static_cast<double>(DialogControl<TEcCalcEdit>(form, name)->Value());
}
}  // namespace

TEST(DimensionDlg, OkWithoutChangeKeepsTheModelAndDropsTheResults)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.Donnees.Include(daAnalysed);
    d->MakeCurrent();
    const TParametres before = d->Param;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(form->Caption(), String("Section geometry & Basic data:"));
        EXPECT_EQ(FieldValue(form, "EditL1"), 47);
        EXPECT_EQ(FieldValue(form, "EditElevG"), 160);
        DialogScreenshot(form, "dimension");
        ClickButton(form, "OKButton");
    });
    d->SectionGeometry1->Click();
    EXPECT_TRUE(TestMessageBoxes().empty());
    EXPECT_EQ(d->Param.NMasses, before.NMasses);
    EXPECT_EQ(d->Param.Reservoir.NormalUp, before.Reservoir.NormalUp);
    EXPECT_TRUE(d->Param.Donnees.Contains(daGeometry));
    EXPECT_FALSE(d->Param.Donnees.Contains(daAnalysed));
    EXPECT_TRUE(d->Param.Donnees.Contains(daChanged));
}

TEST(DimensionDlg, AChangedSectionAsksAndYesResetsTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        // A above C and E moves them up to it; G stays above.
        EnterText(DialogControl<TCustomEdit>(form, "EditElevA"), "135");
        EXPECT_EQ(FieldValue(form, "EditElevC"), 135);
        EXPECT_EQ(FieldValue(form, "EditElevE"), 135);
        EXPECT_EQ(FieldValue(form, "EditElevRockUp"), 135);
        EXPECT_EQ(FieldValue(form, "EditElevG"), 160);
        TestAnswerNextMessageBox(mrAbort);
        ClickButton(form, "OKButton");
        EXPECT_TRUE(form->Modal());   // Abort keeps the dialog and its fields
        EXPECT_EQ(FieldValue(form, "EditElevA"), 135);
        TestAnswerNextMessageBox(mrYes);
        ClickButton(form, "OKButton");
    });
    d->SectionGeometry1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("This will erase all the previous data"));
    EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
    EXPECT_EQ(TestMessageBoxes()[0].Buttons, (std::vector<Integer>{mrYes, mrAbort}));
    EXPECT_EQ(d->Param.Dim.Elev.A, 135);
    EXPECT_EQ(d->Param.Dim.Elev.C, 135);
    EXPECT_EQ(d->Param.NMasses, 0);
    EXPECT_EQ(d->Param.NJoints, 0);
    EXPECT_EQ(d->Param.NJointMaterials, 0);
    // The reservoir is emptied down to the foundation.
    EXPECT_EQ(d->Param.Reservoir.NormalUp, 135);
    EXPECT_EQ(d->Param.Reservoir.NormalDn, 100);
    EXPECT_EQ(d->Param.Joint.y1[0], 135);
    EXPECT_TRUE(d->Param.Donnees.Contains(daGeometry));
    EXPECT_FALSE(d->Param.Donnees.Contains(daMasses));
}

TEST(DimensionDlg, AFoundationBelowTheBaseIsRefusedAndCancelKeepsTheModel)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const TParametres before = d->Param;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        TestAnswerNextMessageBox(mrOk);
        EnterText(DialogControl<TCustomEdit>(form, "EditElevRockUp"), "95");
        EXPECT_EQ(FieldValue(form, "EditElevRockUp"), 100);   // A put back
        TestAnswerNextMessageBox(mrOk);
        EnterText(DialogControl<TCustomEdit>(form, "EditElevRockDown"), "170");
        EXPECT_EQ(FieldValue(form, "EditElevRockDown"), 100);   // B put back
        EnterText(DialogControl<TCustomEdit>(form, "EditL1"), "-5");
        EXPECT_EQ(FieldValue(form, "EditL1"), -5);   // kept as typed, for OK to refuse
        ClickButton(form, "CancelButton");
    });
    d->SectionGeometry1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[0].Text, String("Upstream foundation elevation lower then elevation A!"));
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("Downstream foundation elevation higher then crest elevation!"));
    EXPECT_EQ(d->Param.Dim.L1, before.Dim.L1);
    EXPECT_EQ(d->Param.Dim.Elev.Fup, before.Dim.Elev.Fup);
    EXPECT_FALSE(d->Param.Donnees.Contains(daChanged));
}

// A base width typed empty, zero or negative leaves no section to analyse: OK says so and keeps
// the dialog open on the field; Cancel then leaves the document's section as it was.
TEST(DimensionDlg, ASectionWithoutBaseWidthIsRefusedAtOk)
{
    for (const char* typed : {"", "0", "-5"}) {
        TRunningProgram program({"{sample}"});
        TMDIChild* d = program.Active();
        TestClearMessageBoxes();
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* l1 = DialogControl<TCustomEdit>(form, "EditL1");
            EnterText(l1, typed);
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            EXPECT_TRUE(form->Modal()) << typed;
            EXPECT_EQ(form->FocusedControl(), l1) << typed;
            ClickButton(form, "CancelButton");
        });
        d->SectionGeometry1->Click();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << typed;
        EXPECT_EQ(TestMessageBoxes()[0].Text, String("Base width L1 must be greater than zero!"));
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
        EXPECT_EQ(d->Param.Dim.L1, 47);
        EXPECT_TRUE(d->Param.Donnees.Contains(daGeometry));
    }
}

// A negative L3 or L4, a crest not above the base, or a field beyond the bounds of every model,
// is refused at OK like a missing base, naming the field and keeping the dialog open on it; the
// document keeps its section.
TEST(DimensionDlg, AnImpossibleDimensionIsRefusedAtOkNamingTheField)
{
    const struct {
        const char* field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"EditL3", "-2", "Width L3 must not be negative!"},
        {"EditL4", "-0.5", "Crest width L4 must not be negative!"},
        {"EditL1", "-5", "Base width L1 must be greater than zero!"},
        // The crest typed down to the base at 100: no height is left.
        {"EditElevG", "100", "Crest elevation G must be above the base!"},
        // Beyond the bounds of every model.
        {"EditL1", "2000000", "Section geometry: L1 = 2000000 m is not between 0 and 1000000 m."},
        {"EditElevG", "1500000", "Section geometry: elev. G = 1500000 m is not between 150 and 1000000 m."},
    };
    for (const auto& c : cases) {
        TRunningProgram program({"{sample}"});
        TMDIChild* d = program.Active();
        const TDimension before = d->Param.Dim;
        TestClearMessageBoxes();
        TestAnswerNextModal([&](TCustomForm* form) {
            auto* edit = DialogControl<TCustomEdit>(form, c.field);
            EnterText(edit, c.typed);
            TestAnswerNextMessageBox(mrOk);
            ClickButton(form, "OKButton");
            EXPECT_TRUE(form->Modal()) << c.field;
            EXPECT_EQ(form->FocusedControl(), edit) << c.field;
            ClickButton(form, "CancelButton");
        });
        d->SectionGeometry1->Click();
        ASSERT_EQ(TestMessageBoxes().size(), 1u) << c.field;
        EXPECT_EQ(TestMessageBoxes()[0].Text, String(c.message));
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Warning);
        EXPECT_EQ(d->Param.Dim.L3, before.L3) << c.field;
        EXPECT_EQ(d->Param.Dim.L4, before.L4) << c.field;
        EXPECT_EQ(d->Param.Dim.L1, before.L1) << c.field;
        EXPECT_EQ(d->Param.Dim.Elev.G, before.Elev.G) << c.field;
    }
}

// A gravitational acceleration beyond the doubles, typed, pasted or put by the program, is refused
// naming the field by its label, never taken as infinite: the model keeps its gravity and saves.
TEST(DimensionDlg, AGravityBeyondTheDoublesIsRefusedNamingTheField)
{
    const String nines = StringOfChar(u'9', 400);
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const double gravity = d->Param.gravity;
    TestClearMessageBoxes();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* field = DialogControl<TEcCalcEdit>(form, "EditGravity");
        EXPECT_EQ(EnterRefusedText(field, nines), "Gravitational acceleration = 9999999999999999\u20269999 is too large.");
        field->SelectAll();
        field->SetSelText("1E400");
        TestAnswerNextMessageBox(mrOk);
        ClickButton(form, "OKButton");
        EXPECT_TRUE(form->Modal());
        EXPECT_EQ(form->FocusedControl(), field);
        ClickButton(form, "CancelButton");
    });
    d->SectionGeometry1->Click();
    ASSERT_EQ(TestMessageBoxes().size(), 2u);
    EXPECT_EQ(TestMessageBoxes()[1].Text, String("Gravitational acceleration = 1E400 is too large."));
    EXPECT_EQ(d->Param.gravity, gravity);
}

TEST(DimensionDlg, AnImperialModelShowsImperialUnits)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    d->Param.unites = US;
    d->MakeCurrent();
    TestAnswerNextModal([&](TCustomForm* form) {
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelL1Unit")->Caption(), String("ft"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelElevRockDownUnit")->Caption(), String("ft"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelGravityUnit")->Caption(), String(u"ft/s²"));
        EXPECT_EQ(DialogControl<TLabel>(form, "LabelWeightUnit")->Caption(), String(u"lb/ft³"));
        ClickButton(form, "CancelButton");
    });
    d->SectionGeometry1->Click();
}

TEST(DimensionDlg, EnterLeavesTheFieldSoItsOrderIsKeptBeforeOk)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    TestAnswerNextModal([&](TCustomForm* form) {
        auto* a = DialogControl<TCustomEdit>(form, "EditElevA");
        a->SetFocus();
        a->SelectAll();
        TestTypeText(a, "140");
        TestPressKey(a, VK_RETURN);
        TestProcess();
        EXPECT_TRUE(form->Modal());
        EXPECT_EQ(form->FocusedControl(), DialogControl<TWinControl>(form, "EditElevB"));
        EXPECT_EQ(static_cast<double>(DialogControl<TEcCalcEdit>(form, "EditElevE")->Value()), 140);
        ClickButton(form, "CancelButton");
    });
    d->SectionGeometry1->Click();
    EXPECT_EQ(d->Param.Dim.Elev.A, 100);
}
