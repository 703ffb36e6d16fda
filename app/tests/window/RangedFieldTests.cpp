// The fields of the input dialogs that take numbers, each as its dialog names it in the warning of
// a number outside its range or of a text that is no number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Childwin.h"
#include "app/ForcesRules.h"
#include "app/tests/window/DialogTestSupport.h"
#include "editcontrols/EcBaseEdits.h"
#include "editcontrols/TextEdit.h"
#include "engine/Fichier.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/Grids.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/stdctrls/Spin.h"

namespace {

// A numeric edit with a bound, a range-limited edit whose range is enforced, a spin edit with
// limits, a styled spin edit (whose header the document window's cannot be read with).
bool HasRange(TWinControl* c)
{
    if (auto* e = dynamic_cast<TEcCustomNumEdit*>(c))
        return std::isfinite(static_cast<double>(e->Rules().Lowest())) || std::isfinite(static_cast<double>(e->Rules().Highest()));
    if (auto* e = dynamic_cast<TExtendEdit*>(c)) return e->Range().Enforce() && e->EditStyle() != esGeneral;
    if (auto* e = dynamic_cast<TSpinEdit*>(c)) return e->MinValue() != e->MaxValue();
    return c->ClassNameIs("TStySpinEdit");
}

// The names of the fields with a range inside the control, depth first.
void CollectNames(TWinControl* parent, std::vector<std::string>& names)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w) continue;
        if (HasRange(w)) names.push_back(FieldName(w).ToUtf8());
        CollectNames(w, names);
    }
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names) text += "\n  " + n;
    return text;
}

}  // namespace

TEST(RangedFields, EveryFieldWithARangeIsNamedByItsDialog)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    struct Dialog {
        TMenuItem* command;
        std::vector<std::string> names;
    };
    // The required factors of each of the five combinations' pages.
    std::vector<std::string> factors;
    for (const char* page : {"Usual", "Flood", "Seismic #1", "Seismic #2", "Post-seismic"})
        for (const char* factor : {"Required Safety Factors: Peak Sliding Factor (PSF)",
                                   "Required Safety Factors: Residual Sliding Factor (RSF)",
                                   "Required Safety Factors: Overturning Factor (OF)",
                                   "Required Safety Factors: Uplifting Factor (UF)", "Allowable stress Factors: Tension",
                                   "Allowable stress Factors: Compression"})
            factors.push_back(std::string(page) + ": " + factor);
    // A field is named after its page; a group titled as its page is named once.
    const Dialog dialogs[] = {
        {d->Reservoir1,
         {"Reservoir levels: volumetric weight", "Reservoir levels: Reservoir operating level: Upstream elevation",
          "Reservoir levels: Reservoir operating level: Downstream elevation",
          "Reservoir levels: Reservoir flood level: Upstream elevation",
          "Reservoir levels: Reservoir flood level: Downstream elevation", "Ice load: Ice load / unit length",
          "Ice load: Ice thickness", "Floating debris: Floating debris applied force (FD)",
          "Floating debris: Point of application of force from reservoir surface (h1)",
          "Floating debris: Elevation above crest where debris are not applicable anymore (h2)", "Silt: Elevation",
          "Silt: Effective unit weight", "Silt: Internal friction angle"}},
        {d->PseudoStatic1,
         {"Accelerations: Earthquake return period",
          "Hydro-dynamic (Westergaard): Wertergaard correction for water compressibility: Earthquake accelerogram period",
          "Hydro-dynamic (Westergaard): Reservoir depth where Westergaard pressure remains constant"}},
        {d->PseudoDynamic1,
         {"Accelerations: Earthquake return period", "Dam: Structure discretisation: Number of dam divisions for analysis",
          "Reservoir: Wave reflection coefficient for reservoir bottom materials: Wave reflection coefficient",
          "Foundation: Foundation Young's modulus (dynamic modulus): Foundation (dynamic) Young's modulus (E)"}},
        // A factor k named by a formula: its group names it.
        {d->Cracking1,
         {"Usual: Crack Initiation", "Usual: Crack propagation", "Flood: Crack Initiation", "Flood: Crack propagation",
          "Seismic #1 & #2: Crack Initiation", "Seismic #1 & #2: Crack propagation",
          "Seismic #1 & #2: Dynamic magnification factor: Tensile strength dynamic magnification factor",
          "Post-seismic: Crack Initiation", "Post-seismic: Crack propagation"}},
        {d->Drainage1,
         {"Drain position: Position from heel of dam (x)", "Gallery: Highest drained elevation", "Drainage effectiveness",
          "Alternative for uplift pressure distribution: K1", "Alternative for uplift pressure distribution: K2"}},
        {d->LiftJointsMaterials1,
         {"Base Joint: Compressive strength (f'c)", "Base Joint: Tensile strength (ft)",
          "Peak Shear Strength: Cohesion (c)", "Peak Shear Strength: Friction angle (\u03c6)",
          "Peak Shear Strength: Normal compressive stress to mobilize cohesion (\u03c3n)",
          "Residual Shear Strength: Cohesion (c)", "Residual Shear Strength: Friction angle (\u03c6)",
          "Residual Shear Strength: Normal compressive stress to mobilize cohesion (\u03c3n)",
          "Rock Joint: Rock passive shear strength properties: Rock unit mass",
          "Rock Joint: Rock passive shear strength properties: Rock cohesion (c)",
          "Rock Joint: Rock passive shear strength properties: Rock friction angle (\u03c6)",
          "Rock Joint: Rock passive shear strength properties: Failure plane angle (\u03b1)",
          "Rock Joint: Rock passive shear strength properties: Strength reduction factor"}},
        {d->LiftJoints1,
         {"Multiple lift joints creation: Increment", "Multiple lift joints creation: Angle",
          "Single lift joint creation: Angle"}},
        {d->PostTension1, {"Post-tensioning from the downstream side: Inclination angle"}},
        {d->LoadCombinations1, factors},
        {d->MonteCarlo1, {"Number of analyses"}},
    };
    for (const Dialog& dialog : dialogs) {
        std::vector<std::string> names;
        TestAnswerNextModal([&](TCustomForm* form) {
            CollectNames(form, names);
            form->SetModalResult(mrCancel);
        });
        dialog.command->Click();
        EXPECT_EQ(names, dialog.names) << dialog.command->Caption().ToUtf8() << ":" << Joined(names);
    }
}

namespace {

// Whether the user can reach the control once the pages it is on are shown.
bool Reachable(const TControl* control)
{
    for (const TControl* c = control; c && !dynamic_cast<const TCustomForm*>(c); c = c->Parent())
        if (!c->Enabled() || (!c->Visible() && !dynamic_cast<const TTabSheet*>(c))) return false;
    return true;
}

// Whether the control shows and takes input now.
bool Pressable(const TControl* control)
{
    for (const TControl* c = control; c && !dynamic_cast<const TCustomForm*>(c); c = c->Parent())
        if (!c->Enabled() || !c->Visible()) return false;
    return true;
}

// Every control inside the control, depth first.
void CollectControls(TWinControl* parent, std::vector<TControl*>& controls)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        controls.push_back(parent->Controls(i));
        if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) CollectControls(w, controls);
    }
}

// What a press could change in the window: the controls' texts, whether they show and take input,
// the checks, the pages, the choices of lists and the current cells of grids.
std::string WindowState(TWinControl* window)
{
    std::vector<TControl*> controls;
    CollectControls(window, controls);
    std::string state;
    for (TControl* c : controls) {
        state += c->Name().ToUtf8() + "=" + c->GetText().ToUtf8() + (c->Visible() ? " v" : " h") + (c->Enabled() ? "e" : "d");
        if (auto* b = dynamic_cast<TButtonControl*>(c)) state += " check " + std::to_string(b->State());
        if (auto* p = dynamic_cast<TPageControl*>(c)) state += " page " + std::to_string(p->ActivePageIndex());
        if (auto* l = dynamic_cast<TCustomListBox*>(c)) state += " item " + std::to_string(l->ItemIndex());
        if (auto* b = dynamic_cast<TCustomComboBox*>(c)) state += " item " + std::to_string(b->ItemIndex());
        if (auto* g = dynamic_cast<TCustomGrid*>(c)) state += " cell " + std::to_string(g->Col()) + "," + std::to_string(g->Row());
        state += "\n";
    }
    return state;
}

// The model as its file holds it.
std::vector<Byte> ModelImage(const TParametres& model)
{
    TParametres copy = model;
    std::vector<Byte> image;
    EcritureFichier(image, copy);
    return image;
}

// Where a press on the control goes: each tab of a page control; the middle of another control,
// unless a control inside it lies there (that one is pressed in its turn).
std::vector<TPoint> PressPoints(TControl* control)
{
    if (auto* pages = dynamic_cast<TPageControl*>(control)) {
        std::vector<TPoint> tabs;
        for (Integer i = 0; i < pages->PageCount(); ++i)
            if (const TRect tab = pages->TabRect(i); tab.Width() > 0)
                tabs.push_back(TPoint{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
        return tabs;
    }
    const TPoint middle{control->Width() / 2, control->Height() / 2};
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->ControlAtPos(middle, true, true)) return {};
    return {middle};
}

// The fields of that kind the user can reach in the window, depth first.
std::vector<TWinControl*> ReachableFields(TCustomForm* form, bool (*kind)(TWinControl*))
{
    std::vector<TControl*> controls;
    CollectControls(form, controls);
    std::vector<TWinControl*> fields;
    for (TControl* c : controls)
        if (auto* field = dynamic_cast<TWinControl*>(c); field && kind(field) && Reachable(field)) fields.push_back(field);
    return fields;
}

// Shows the pages the field is on and gives it the focus.
void FocusOnItsPage(TWinControl* field)
{
    for (TWinControl* p = field->Parent(); p; p = p->Parent())
        if (auto* page = dynamic_cast<TTabSheet*>(p)) page->PageControl()->SetActivePage(page);
    field->SetFocus();
    TestProcess();
}

bool CancelsForm(const TControl* control)
{
    const auto* button = dynamic_cast<const TButton*>(control);
    return button && (button->Cancel() || button->ModalResult() == mrCancel);
}

// Every field with a range of the window in turn: a number out of its range typed into it, then
// every other control the user can press pressed.  Each press brings the one warning and changes
// nothing in the window, and the field keeps the focus; OK among them keeps the window open.
// Answers the number of fields.
size_t PressAroundEveryRefusedField(TCustomForm* form)
{
    std::vector<TControl*> controls;
    CollectControls(form, controls);
    size_t fields = 0;
    for (TWinControl* field : ReachableFields(form, HasRange)) {
        ++fields;
        FocusOnItsPage(field);
        const String before = field->GetText();
        // Typed below or above the range, pasted, or put by the program where the minus sign can be
        // neither typed nor pasted.
        const std::function<void()> refusals[] = {
            [&] { TestTypeText(field, "-99999999"); },
            [&] { TestTypeText(field, "99999999999999"); },
            [&] {
                Clipboard().SetAsText("-99999999");
                TestPressKey(field, 'V', {ssCtrl});
            },
            [&] { field->Perform(EM_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(u"-99999999")); },
        };
        for (const auto& refuse : refusals) {
            field->Perform(EM_SETSEL, 0, -1);
            refuse();
            if (field->RangeViolation()) break;
        }
        const std::string name = form->Caption().ToUtf8() + ": " + FieldName(field).ToUtf8() + " = " + field->GetText().ToUtf8();
        if (!field->RangeViolation()) {
            ADD_FAILURE() << name << " takes every number typed";
            continue;
        }
        const String warning = RangeViolationText(FieldName(field), *field->RangeViolation());
        const std::string state = WindowState(form);
        for (TControl* other : controls) {
            if (other == field || field->ContainsControl(other) || CancelsForm(other) || !Pressable(other)) continue;
            for (const TPoint at : PressPoints(other)) {
                const std::string where = name + ", pressed " + other->Name().ToUtf8() + " (" + other->ClassName().ToUtf8() + ")";
                TestClearMessageBoxes();
                TestAnswerNextMessageBox(mrOk);
                TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
                // and for a window and a file dialog, which must not open
                TestAnswerNextModal([](TCustomForm* opened) { opened->SetModalResult(mrCancel); });
                TestAnswerNextFileDialog({});
                TestClick(other, at.X, at.Y);
                TestProcess();
                EXPECT_EQ(TestMessageBoxes().size(), 1u) << where;
                if (!TestMessageBoxes().empty()) {
                    EXPECT_EQ(TestMessageBoxes()[0].Text, warning) << where;
                }
                EXPECT_EQ(form->ActiveControl(), field) << where;
                EXPECT_EQ(form->ModalResult(), mrNone) << where;
                EXPECT_EQ(WindowState(form), state) << where;
                EXPECT_EQ(TestDropUnusedAnswers(), (TUnusedAnswers{1, 1, 1, 0})) << where;
                if (::testing::Test::HasFailure()) return fields;
            }
        }
        field->SetText(before);
        EXPECT_FALSE(field->RangeViolation()) << name;
    }
    return fields;
}

}  // namespace

namespace {

// Opens every input window as the user does (with the presses in the command's window that open
// it, and what gives its fields their ranges), runs the exercise in it and cancels it.  The
// exercise answers how many fields it tried; each window has some, and the model and its flags
// stay as they were.
void ExerciseEveryInputWindow(TMDIChild* d, const std::function<size_t(TCustomForm*)>& exercise)
{
    // A press in the command's window, as the user gives it.
    const auto press = [](const char* name) {
        return [name](TCustomForm* form) {
            auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
            ASSERT_NE(control, nullptr) << name;
            TestClick(control, 5, 5);
            TestProcess();
        };
    };
    struct Window {
        TMenuItem* command;
        std::vector<std::function<void(TCustomForm*)>> opening;   // the presses in the command's window that open it
        std::function<void(TCustomForm*)> prepare = nullptr;       // what gives its fields their ranges
    };
    const Window windows[] = {
        {d->Reservoir1, {}},
        {d->PseudoStatic1, {}},
        {d->PseudoDynamic1, {}},
        {d->Cracking1, {}},
        {d->Drainage1, {}},
        {d->LiftJointsMaterials1, {}},
        {d->LiftJointsMaterials1, {press("ListBox"), press("ButtonChange")}},
        {d->LiftJoints1, {}},
        {d->PostTension1, {}},
        {d->LoadCombinations1, {}},
        {d->MonteCarlo1, {}},
        {d->MonteCarlo1, {press("ButtonOptions")}},
        // A force on the crest: its position lies between the crest's ends.
        {d->AppliedForces1, {press("ButtonAdd")},
         [](TCustomForm* form) {
             auto* place = dynamic_cast<TRadioGroup*>(form->FindComponent("RadioGroup1"));
             ASSERT_NE(place, nullptr);
             TestClick(place->Buttons(flCrest), 6, 6);
             TestProcess();
         }},
        {d->Drainage1, {[](TCustomForm* form) {
                            auto* guideline = dynamic_cast<TComboBox*>(form->FindComponent("ComboBoxGuideline"));
                            ASSERT_NE(guideline, nullptr);
                            guideline->SetItemIndex(1);   // "USACE 1995", with the drains' effectiveness
                            guideline->OnChange(guideline);
                        },
                        press("RadioButton2"), press("Button2")}},
    };
    for (const Window& w : windows) {
        const std::vector<Byte> model = ModelImage(d->Param);
        const TDataSet flags = d->Param.Donnees;
        size_t fields = 0;
        const auto exercised = [&](TCustomForm* form) {
            if (w.prepare) w.prepare(form);
            fields = exercise(form);
            form->SetModalResult(mrCancel);
        };
        TestAnswerNextModal([&](TCustomForm* form) {
            if (w.opening.empty()) exercised(form);
            else TestAnswerNextModal(exercised);
            for (const auto& open : w.opening) open(form);
            form->SetModalResult(mrCancel);
        });
        w.command->Click();
        const std::string what = w.command->Caption().ToUtf8() + " (" + std::to_string(w.opening.size()) + " presses in)";
        EXPECT_GT(fields, 0u) << what;
        EXPECT_TRUE(ModelImage(d->Param) == model) << what;
        EXPECT_TRUE(d->Param.Donnees == flags) << what;
        EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{}) << what;
        if (::testing::Test::HasFailure()) return;
    }
}

// A field that holds a number, with a range or without: a numeric edit, a range-limited edit of
// a number style, a spin edit, a styled spin edit.
bool HoldsANumber(TWinControl* c)
{
    if (dynamic_cast<TEcCustomNumEdit*>(c) || dynamic_cast<TSpinEdit*>(c)) return true;
    if (auto* e = dynamic_cast<TExtendEdit*>(c)) return e->EditStyle() != esGeneral;
    return c->ClassNameIs("TStySpinEdit");
}

// The window's button that confirms it (ModalResult OK).
TButton* OkButton(TCustomForm* form)
{
    std::vector<TControl*> controls;
    CollectControls(form, controls);
    for (TControl* c : controls)
        if (auto* b = dynamic_cast<TButton*>(c); b && b->ModalResult() == mrOk) return b;
    return nullptr;
}

// Whether the text has a minus sign where it leaves no number: after its first character.
bool MinusAfterTheStart(const String& text) { return Pos("-", Copy(text, 2)) > 0; }

// Every number field of the window in turn, focused with its text selected: letters pasted by the
// keys or the field's menu, or dropped, never go in; "1-2" and "12-" typed leave no minus sign
// after the digits, or the field refuses them; and a text that is no number, as the program may
// put it, or a number beyond what the field holds, pasted or put, is refused at OK with one
// warning naming the field by its label, never read as a number.  Answers the number of fields.
size_t PutTextThatIsNoNumberIntoEveryNumberField(TCustomForm* form)
{
    const String nines = StringOfChar(u'9', 400);
    size_t fields = 0;
    for (TWinControl* field : ReachableFields(form, HoldsANumber)) {
        ++fields;
        FocusOnItsPage(field);
        const String before = field->GetText();
        const std::string name = form->Caption().ToUtf8() + ": " + FieldName(field).ToUtf8();
        const TPoint inside{4, field->Height() / 2};
        Clipboard().SetAsText("abc");
        const std::pair<const char*, std::function<void()>> letters[] = {
            {"Ctrl+V", [&] { TestPressKey(field, 'V', {ssCtrl}); }},
            {"menu Paste",
             [&] {
                 TestAnswerNextPopup("Paste");
                 TestClick(field, inside.X, inside.Y, mbRight);
             }},
            {"drop", [&] { TestDropText(field, "abc", inside); }},
        };
        for (const auto& [way, put] : letters) {
            field->Perform(EM_SETSEL, 0, -1);
            put();
            EXPECT_EQ(field->GetText(), before) << name << ": letters by " << way;
            TestDropUnusedAnswers();
        }
        for (const char* typed : {"1-2", "12-"}) {
            field->Perform(EM_SETSEL, 0, -1);
            TestTypeText(field, typed);
            if (MinusAfterTheStart(field->GetText())) {
                EXPECT_TRUE(field->RangeViolation()) << name << ": " << typed << " typed shows " << field->GetText().ToUtf8();
            }
            field->SetText(before);
        }
        const std::pair<String, std::function<void()>> refused[] = {
            {"abc", [&] { field->Perform(EM_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(u"abc")); }},
            {"1E400", [&] { field->Perform(EM_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(u"1E400")); }},
            {nines, [&] { field->Perform(EM_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(nines.c_str())); }},
            {nines,
             [&] {
                 Clipboard().SetAsText(nines);
                 TestPressKey(field, 'V', {ssCtrl});
             }},
        };
        for (const auto& [text, put] : refused) {
            const std::string what = name + ": " + Copy(text, 1, 8).ToUtf8();
            field->SetText(before);
            field->Perform(EM_SETSEL, 0, -1);
            put();
            if (field->GetText() != text) continue;   // refused as it came
            TestClearMessageBoxes();
            TestAnswerNextMessageBox(mrOk);
            TButton* ok = OkButton(form);
            if (!ok) {
                ADD_FAILURE() << name << ": no OK";
                return fields;
            }
            TestClick(ok, ok->Width() / 2, ok->Height() / 2);
            EXPECT_EQ(form->ModalResult(), mrNone) << what;
            EXPECT_EQ(form->ActiveControl(), field) << what;
            EXPECT_EQ(TestMessageBoxes().size(), 1u) << what;
            const std::optional<TRangeViolation> violation = field->RangeViolation();
            if (!TestMessageBoxes().empty() && violation) {
                const String warning = TestMessageBoxes()[0].Text;
                EXPECT_EQ(warning, RangeViolationText(FieldName(field), *violation)) << what;
                EXPECT_FALSE(FieldName(field).IsEmpty()) << what;
                if (text == nines) {
                    EXPECT_TRUE(violation->Fit == nfTooLarge || !violation->Highest.IsEmpty()) << what << ": " << warning.ToUtf8();
                }
            }
            TestDropUnusedAnswers();
        }
        field->SetText(before);
        if (::testing::Test::HasFailure()) return fields;
    }
    return fields;
}

}  // namespace

// Every field with a range of every input window, holding a number out of its range: a press on
// any other control of its window, OK included, does nothing but warn, and the model keeps what
// it held.
TEST(RangedFields, WhileAFieldRefusesItsNumberNoOtherControlOfItsWindowActs)
{
    TRunningProgram program({"{sample}"});
    ExerciseEveryInputWindow(program.Active(), PressAroundEveryRefusedField);
}

// Every number field of every input window, with a range or without, takes no text that is no
// number by any way the user puts text in, and is not accepted at OK with one; the model keeps
// what it held.
TEST(NumberFields, NoFieldOfAnyInputWindowTakesOrKeepsATextThatIsNoNumber)
{
    TRunningProgram program({"{sample}"});
    ExerciseEveryInputWindow(program.Active(), PutTextThatIsNoNumberIntoEveryNumberField);
}
