/*
 * Lets the user set up the Monte-Carlo study: which quantities vary, how each is distributed, on
 * which load combination and with how many simulations. FormCreate must run first, since it
 * collects the controls of the eleven rows by name into arrays that the other handlers index by
 * row. FormShow then fills them from param, the model data held by the window. A change of
 * quantity or combination, or a density read from a file, goes into param at once, while the
 * numbers, ticks and distributions wait for ButtonOkClick, which checks them with RandomRowFault.
 * Hovering over a quantity list shows the text RandomQuantityWarning builds from the same param.
 */
#include "analysis/StatisticDlg.h"

#include <algorithm>
#include <memory>

#include "analysis/IncrementalOptions.h"
#include "analysis/Statistic.h"
#include "analysis/StatisticOptions.h"
#include "analysis/IncrementalLoadDlg.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysFormat.h"
#include "styledcontrols/StyMessageHint.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

// The unit texts of the quantities 0..14, metric and imperial.
struct TQuantityUnits {
    // Units with a text are padded to four characters; the friction coefficients have an empty
    // one, as they carry no unit.
    const char* Metric;
    const char* Imperial;
};
// Indexed by quantity code, so the order has to agree with RandomQuantityName and with the cases
// of RandomQuantityWarning.
const TQuantityUnits QuantityUnits[15] = {{"    ", "    "},            // None
                                          {"kPa ", "ksf "},            // tensile strength
                                          {"kPa ", "ksf "},            // cohesion (peak)
                                          {"kPa ", "ksf "},            // cohesion (residual)
                                          {"", ""},                    // peak friction coefficient
                                          {"", ""},                    // residual friction coefficient
                                          {"m   ", "ft  "},            // normal upstream level
                                          {"m   ", "ft  "},            // flood increase
                                          {"m   ", "ft  "},            // silt elevation
                                          {"k/m\u00b3", "k/f\u00b3"},  // silt volumetric weight
                                          {"    ", "    "},            // drain efficiency
                                          {"kN  ", "kip "},            // floating debris
                                          {"kN  ", "kip "},            // ice load
                                          {"kN  ", "kip "},            // last applied force
                                          {"g   ", "g   "}};           // peak horizontal acceleration

// The position is the value kept in Statistiques.Distribution and tested by RandomRowFault: 0
// uniform, 1 normal, 2 log-normal, 3 user defined. Reordering the names would change the meaning
// of stored studies.
const char* const DistributionNames[4] = {"uniform", "normal", "log-normal", "User defined"};
// Index of the last name above; ButtonOkClick also takes it as the highest distribution it stores,
// so a further name needs both changed.
constexpr Integer UserDefined = 3;

// Has no carriage return of its own, so whoever appends it puts one before it.
const char* const CrackingCorrection = "Make sure that you select the right load combination upon making your "
                                       "correction in Cracking options.";
// Starts with a carriage return so that it can follow the warnings directly; with no warning
// before it, the balloon text begins with that line break.
const char* const OvertoppingNote =
    "\rNote: Upon Overtopping possibility, please read the following rules:"
    "\r   1) if Overtopping is already defined with no D/S reservoir elevation,"
    "\r      then no downstream reservoir will be generated"
    "\r   2) if Overtopping is already defined with a D/S reservoir elevation,"
    "\r      then the ratio (downstream reservoir) / (overtopging) will be conserved"
    "\r   3) if Overtopping is not defined,"
    "\r      then the downstream reservoir will be increase by the overtopping";

// The warning text as it is built: a piece on a new line follows a carriage return when some
// text is already there.
struct TWarning {
    // Stays empty until a warning applies, which is how the callers tell that there is nothing to
    // show.
    String Text;
    void Line(const String& piece)
    {
        // Two calls with "A" and "B" give "A\rB": no break before the first piece and none after
        // the last.
        if (!Text.IsEmpty()) Text += "\r";
        Text += piece;
    }
};

}  // namespace

// Gives the hover text for quantity `code` under a load combination, empty when there is nothing
// to say. It goes by the quantity and switches only, not by the values of the row, and informs
// without blocking: ButtonOkClick does not consult it. `entry` is the combination's name as listed
// and is used only in the wording.
String RandomQuantityWarning(const TParametres& model, Integer code, Integer combination, const String& entry)
{
    const Integer c = combination;
    // A factor of the combination; a combination the model does not know leaves no load out.
    auto factor = [c](const TCaseArray<double>& f) { return c >= 1 && c <= NLoadCases ? f[c] : 1.0; };
    const TLoadCombination& lc = model.LoadCombination;
    const TCracking& cr = model.Cracking;
    TWarning w;
    // The cases are the quantity codes in the order of QuantityUnits; code 0 and unknown codes,
    // including the -1 of a list without a choice, end in the default with no text.
    switch (code) {
    case 1: {
        // Cracking being switched off matters whatever the combination, so this is tested before
        // the combination is.
        if (!cr.Considered) return "Warning: Cracking is not activated in Cracking Options!";
        // The cracking arrays are indexed by c directly below, without the protection of factor,
        // so an unknown combination has to leave here.
        if (c < 1 || c > NLoadCases) return "";
        if (cr.NoTensionI[c] || cr.NoTensionP[c])
            return String("Warning: Tensile strength is set to zero in Cracking Options!\r") + CrackingCorrection;
        // Only a factor above 1 lowers the strength. With 2 for initiation and 1 for propagation,
        // the text has the initiation line alone, showing 2.000, followed by the correction hint.
        if (cr.InitiationSF[c] > 1)
            w.Line("Warning: Tensile Strength if divided by " + Format("%6.3f", {cr.InitiationSF[c]}) +
                   " for crack initiation");
        if (cr.PropagationSF[c] > 1)
            w.Line("Warning: Tensile Strength if divided by " + Format("%6.3f", {cr.PropagationSF[c]}) +
                   " for crack propagation");
        // The hint on where to correct is added only when one of the two factors gave a line, so
        // that an ordinary setting stays without a balloon.
        if (!w.Text.IsEmpty()) w.Text += String("\r") + CrackingCorrection;
        return w.Text;
    }
    case 6:
        // Combination 2, the flood one, is exempt from both reservoir checks but not from the
        // uplift check.
        if (factor(lc.Hnu) == 0 && c != 2)
            w.Line("Warning: Upstream reservoir is not considered in the " + entry + " combination");
        if (factor(lc.Hnd) == 0 && c != 2)
            w.Line("Warning: Downstream reservoir is not considered in the " + entry + " combination");
        if (factor(lc.U) == 0) w.Line("Warning: Uplift force is not considered in the " + entry + " combination");
        // The overtopping rules are added even without a warning, so this quantity gives a text
        // for each combination.
        return w.Text + OvertoppingNote;
    case 7:
        // The flood increase has a meaning for combination 2 only; for another one the remaining
        // checks and the overtopping rules would not apply, so they are skipped.
        if (c != 2)
            return "Warning: Additional reservoir elevation due to flood is not applicable to " + entry + " combination";
        if (factor(lc.Hfu) == 0)
            w.Line("Warning: Flood upstream reservoir is not activated in the" + entry + " combination");
        if (factor(lc.Hfd) == 0)
            w.Line("Warning: Flood downstream reservoir is not activated in the " + entry + " combination");
        if (factor(lc.U) == 0) w.Line("Warning: Uplift force is not activated in the " + entry + " combination");
        return w.Text + OvertoppingNote;
    case 8:
    case 9:
        // Without sediments in the model the silt factor of the combination has no bearing, so
        // their absence is reported first and alone.
        if (!model.Donnees.Contains(daSediments)) return "Warning: Silt load is not considered in any load combination!";
        if (factor(lc.S) == 0) return "Warning: Silt force is not activated in the " + entry + " combination";
        return "";
    case 10:
        // Both causes can hold at once and are listed together, since curing one would still leave
        // the other.
        if (!model.Drain) w.Line("Warning: No drainage system is defined!");
        if (factor(lc.U) == 0) w.Line("Warning: Uplift force is not activated in the " + entry + " combination.");
        return w.Text;
    case 11:
        if (factor(model.DebrisFlottant.LoadCombination) == 0)
            return "Warning: Floating debris force is not activated in the " + entry + " combination.";
        return "";
    case 12:
        if (factor(lc.I) == 0) return "Warning: Ice force is not activated in the " + entry + " combination.";
        return "";
    case 13:
        if (model.NForces == 0) w.Line("Warning: No applied force defined!");
        if (factor(lc.F) == 0) w.Line("Warning: Applied forces are not activated in the " + entry + " combination.");
        return w.Text;
    case 14: {
        // The usual, flood and post-seismic combinations, by the codes FormShow lists them under.
        if (c == 1 || c == 2 || c == 7)
            return "Warning: Ground accelerations are not considered in the " + entry + " combination.";
        const TSeismic& s = model.Charges.Seisme;
        // Each seismic combination has its own analysis type: 3 goes by Seismic1 and 5 by
        // Seismic2. The spectral accelerations are checked only when that type is dynamic.
        const bool dynamic = (c == 3 && s.Seismic1 == seDynamic) || (c == 5 && s.Seismic2 == seDynamic);
        const TAccelerations& a = model.Acc;
        if (a.Peak.vertical == 0) w.Line("Warning: Vertical Peak ground acceleration is zero.");
        if (a.Peak.spectral == 0 && dynamic) w.Line("Warning: Spectral Peak ground acceleration is zero.");
        if (a.Sust.vertical == 0) w.Line("Warning: Vertical sustained acceleration is zero.");
        if (a.Sust.spectral == 0 && dynamic) w.Line("Warning: Spectral sustained acceleration is zero.");
        // Added whether or not an acceleration is zero, because drawing the horizontal peak also
        // scales the others: a combination that gets this far gives a text even with all values
        // set.
        w.Line("Note: All accelerations, other than the horizontal peak ground acceleration,\r"
               "     are scaled proportionally to their values defined in the pseudo-static or pseudo-dynamic "
               "options.");
        return w.Text;
    }
    default: return "";
    }
}

// A value that does not compare (not a number) fails its rule; so does a range of infinitely many
// deviations.
TRandomField RandomRowFault(const TStatistiques& st, int r)
{
    // Reads the stored study and not the edit fields, so a caller has to store the row first. The
    // answer names the first field at fault, and ButtonOkClick uses it to place the focus.
    const double mean = st.Moyenne[r], deviation = st.Deviation[r], low = st.Minimum[r], high = st.Maximum[r];
    switch (st.Distribution[r]) {
    case 2:
        // The conditions are written as "not greater" so that a NaN is caught too; turning them
        // into <= would let it pass.
        if (!(mean > 0)) return rfMean;
        if (!(deviation > 0)) return rfDeviation;
        if (!(low > 0)) return rfLow;
        return high > 0 ? rfNone : rfHigh;
    case 1:
        if (!(low < high)) return rfLow;
        if (!(deviation > 0)) return rfDeviation;
        // The range may span at most ten deviations: 0 to 50 with a deviation of 5 gives 10 and
        // passes, with a deviation of 4 it gives 12.5 and the lower bound is reported. The
        // deviation is known to be above 0 here, so the division is sound.
        return (high - low) / deviation <= 10 ? rfNone : rfLow;
    // Uniform and user-defined rows need only increasing bounds; their mean and deviation are not
    // looked at.
    default: return low < high ? rfNone : rfLow;
    }
}

TClass TStatisticDlg::StaticClass()
{
    // Built once, on the first call. The names given here are the ones the form's stored
    // description refers to, so renaming a handler or a control means changing both.
    static const TMetaClass meta("TStatisticDlg", TForm::StaticClass(), NewComponent<TStatisticDlg>, [](TMetaClass& m) {
        using D = TStatisticDlg;
        TPublished<D> published(&m);
        // Every row's check box and quantity list has a handler of its own name, all alike.
        for (int r = 1; r <= NRandomVariables; ++r) {
            published.Method(("CheckBox" + std::to_string(r) + "Click").c_str(), &D::CheckBoxClick);
            published.Method(("Combo" + std::to_string(r) + "Change").c_str(), &D::ComboChange);
        }
        // The controls of the rows have no published field; FormCreate finds them by name.
        // CheckBox12 is no row box but the request for the whole study.
        published.Method("FormCreate", &D::FormCreate)
            .Method("FormShow", &D::FormShow)
            .Method("ComboBox1Change", &D::ComboBox1Change)
            .Method("Combo1MouseMove", &D::Combo1MouseMove)
            .Method("FormMouseMove", &D::FormMouseMove)
            .Method("ComboLoadChange", &D::ComboLoadChange)
            .Method("ButtonOptionsClick", &D::ButtonOptionsClick)
            .Method("ButtonOkClick", &D::ButtonOkClick)
            .Method("ButtonHelpClick", &D::ButtonHelpClick)
            .Method("FormKeyDown", &D::FormKeyDown)
            .Field("CheckBox12", &D::CheckBox12)
            .Field("StySpinEdit1", &D::StySpinEdit1)
            .Field("ComboLoad", &D::ComboLoad)
            .Field("CombinationNote", &D::CombinationNote)
            .Field("ButtonOptions", &D::ButtonOptions)
            .Field("ButtonOk", &D::ButtonOk)
            .Field("ButtonCancel", &D::ButtonCancel)
            .Field("ButtonHelp", &D::ButtonHelp)
            .Field("Button1", &D::Button1)
            .Field("OpenDialog", &D::OpenDialog);
    });
    return &meta;
}

void RegisterStatisticClasses()
{
    // One call thus also covers the classes of the incremental-load window.
    RegisterIncrementalLoadClasses();
    RegisterClass(TStatisticDlg::StaticClass());
}

// One balloon at a time, below right of the list's centre, each of its lines whole (up to half
// the screen's width), its title in Arial.  The balloon leaves the mouse to the window: the click
// that follows it onto the list drops the list down.
TStatisticDlg::TStatisticDlg(TComponent* AOwner) : TForm(AOwner), StyMessageHint(new TStyMessageHint(this))
{
    // The hint has this window as its owner, which frees it along with its other components.
    StyMessageHint->SetName("StyMessageHint");
    StyMessageHint->SetPosition(hpBelowRight);
    StyMessageHint->SetMaxWidth(-2);
    StyMessageHint->SetSetCapture(false);
    StyMessageHint->TitleFont().SetName("Arial");
}

template <class T>
int TStatisticDlg::RowOf(TObject* Sender, T* const (&controls)[NRandomVariables + 1])
{
    // Element 0 of the arrays is unused, which leaves 0 free to mean that the sender belongs to no
    // row.
    for (int r = 1; r <= NRandomVariables; ++r)
        if (controls[r] == Sender) return r;
    return 0;
}

void TStatisticDlg::FormCreate(TObject*)
{
    auto find = [this](const String& name) { return FindComponent(name); };
    for (int r = 1; r <= NRandomVariables; ++r) {
        // Row 11 came after the forty edits of rows 1 to 10.
        const int edit = r <= 10 ? r : 41;
        // Rows 1 to 10 number their edits by column and row 11 runs on: row 3 has edits 3, 13, 23
        // and 33 for mean, deviation, low and high, row 11 has 41, 42, 43 and 44.
        const int step = r <= 10 ? 10 : 1;
        RowBoxes[r] = dynamic_cast<TCheckBox*>(find("CheckBox" + IntToStr(r)));
        Quantities[r] = dynamic_cast<TCustomComboBox*>(find("Combo" + IntToStr(r)));
        // The unit labels are six ahead of the rows: Label7 belongs to row 1 and Label17 to row
        // 11.
        Units[r] = dynamic_cast<TLabel*>(find("Label" + IntToStr(r + 6)));
        Means[r] = dynamic_cast<TEcCalcEdit*>(find("RxCalcEdit" + IntToStr(edit)));
        Deviations[r] = dynamic_cast<TEcCalcEdit*>(find("RxCalcEdit" + IntToStr(edit + step)));
        Lows[r] = dynamic_cast<TEcCalcEdit*>(find("RxCalcEdit" + IntToStr(edit + 2 * step)));
        Highs[r] = dynamic_cast<TEcCalcEdit*>(find("RxCalcEdit" + IntToStr(edit + 3 * step)));
        Distributions[r] = dynamic_cast<TComboBox*>(find("ComboBox" + IntToStr(r)));
        // The list is used without a null test, so the form has to hold ComboBox1 to ComboBox11.
        for (const char* name : DistributionNames) Distributions[r]->Items().Add(name);
    }
}

String TStatisticDlg::UnitText(Integer code) const
{
    // Protects the table from a code outside it; such a row shows no unit.
    if (code < 0 || code > 14) return "";
    return param.unites == SI ? QuantityUnits[code].Metric : QuantityUnits[code].Imperial;
}

void TStatisticDlg::FormShow(TObject*)
{
    TStatistiques& st = param.Statistiques;
    for (int r = 1; r <= NRandomVariables; ++r) {
        Units[r]->SetCaption(UnitText(st.NumeroParametre[r]));
        Quantities[r]->Items().Clear();
        // Adding the names in code order makes the item index equal to the quantity code, which
        // ComboChange, Combo1MouseMove and ButtonOkClick rely on.
        for (Integer code = 0; code <= 14; ++code) Quantities[r]->Items().Add(RandomQuantityName(code));
        Quantities[r]->SetItemIndex(st.NumeroParametre[r]);
        Means[r]->SetValue(st.Moyenne[r]);
        Deviations[r]->SetValue(st.Deviation[r]);
        Lows[r]->SetValue(st.Minimum[r]);
        Highs[r]->SetValue(st.Maximum[r]);
        Distributions[r]->SetItemIndex(st.Distribution[r]);
    }
    StySpinEdit1->SetValue(st.NombreAnalyses);

    // The combinations the analysis analyses; the study runs on one of them or is not asked for.
    const std::pair<String, Integer> entries[5] = {{"Usual", 1},
                                                   {"Flood", 2},
                                                   {"Seismic #1", 3},
                                                   {"Seismic #2", 5},
                                                   {"Post-seismic #" + IntToStr(param.Charges.PostSeismic), 7}};
    ComboLoad->Items().Clear();
    FLoadCodes.clear();
    for (const auto& [text, code] : entries) {
        // Items and FLoadCodes grow together, so that an item's index finds its code. With only
        // Usual and Seismic #2 ticked, the codes are {1, 5} and item 1 means combination 5.
        if (!CombinationTicked(param, code)) continue;
        ComboLoad->Items().Add(text);
        FLoadCodes.push_back(code);
    }
    const TStudyCombination shown = StudyCombination(param, st.Combination);
    // Storing the combination shown keeps the hover warnings, which read it from param, in step
    // with the list. A 0 means that none can be shown and leaves the stored one alone.
    if (shown.Combination != 0) st.Combination = shown.Combination;
    const auto chosen = std::find(FLoadCodes.begin(), FLoadCodes.end(), shown.Combination);
    ComboLoad->SetItemIndex(chosen == FLoadCodes.end() ? -1 : static_cast<Integer>(chosen - FLoadCodes.begin()));
    CombinationNote->SetCaption(shown.Note);
    // A study without a combination to run on can be neither shown as requested nor requested.
    CheckBox12->SetChecked(st.AnalysesDemandees && shown.Combination != 0);
    CheckBox12->SetEnabled(shown.Combination != 0);

    // Checking a box runs its click handler, so a selected row opens enabled.
    for (int r = 1; r <= NRandomVariables; ++r) RowBoxes[r]->SetChecked(st.Selection[r]);
    // Needed for a study without a selected row, where no box gets ticked and no click handler
    // would set the options button.
    CheckIfOneIsSelected();
}

void TStatisticDlg::CheckBoxClick(TObject* Sender)
{
    const int r = RowOf(Sender, RowBoxes);
    if (r == 0) return;
    const bool on = RowBoxes[r]->Checked();
    const std::initializer_list<TWinControl*> row = {Quantities[r], Means[r], Deviations[r], Lows[r], Highs[r],
                                                     Distributions[r]};
    for (TWinControl* control : row) control->SetEnabled(on);
    // This also runs while FormShow ticks the boxes, when the field may not be able to take the
    // focus yet.
    if (on && Means[r]->CanFocus()) Means[r]->SetFocus();
    CheckIfOneIsSelected();
}

void TStatisticDlg::CheckIfOneIsSelected()
{
    bool one = false;
    for (int r = 1; r <= NRandomVariables; ++r) one = one || RowBoxes[r]->Checked();
    ButtonOptions->SetEnabled(one);
}

void TStatisticDlg::ComboChange(TObject* Sender)
{
    const int r = RowOf(Sender, Quantities);
    if (r == 0) return;
    const Integer code = Quantities[r]->ItemIndex();
    // Stored at once because ButtonOkClick does not store the quantity; no choice counts as code
    // 0, no quantity.
    param.Statistiques.NumeroParametre[r] = static_cast<Word>(code < 0 ? 0 : code);
    Units[r]->SetCaption(UnitText(param.Statistiques.NumeroParametre[r]));
}

void TStatisticDlg::ComboBox1Change(TObject* Sender)
{
    const int found = RowOf(Sender, Distributions);
    // A sender outside rows 1 to 10 is taken as row 11.
    const int r = found <= 10 && found > 0 ? found : NRandomVariables;
    if (Distributions[r]->ItemIndex() != UserDefined) return;
    if (OpenDialog->Execute()) {
        // Reads straight into the density of this row in param. On a problem the number and values
        // stay as they were, so an earlier density survives a bad file.
        const String problem =
            ReadUserDensityFile(OpenDialog->FileName(), param.UserDefinedPDF.number[r], param.UserDefinedPDF.elem[r], FormatSettings);
        if (problem.IsEmpty()) return;
        MessageDlg(problem, mtError, {mbOK}, 0);
    }
    // Reached when the file choice is cancelled or the file is refused. The list goes back to the
    // distribution last stored, which is not necessarily the one shown just before, as the lists
    // are stored only on OK.
    Distributions[r]->SetItemIndex(param.Statistiques.Distribution[r]);
}

void TStatisticDlg::Combo1MouseMove(TObject* Sender, TShiftState, Integer, Integer)
{
    auto* list = dynamic_cast<TCustomComboBox*>(Sender);
    // One handler serves the lists of all rows. A balloon on display is left as it is until
    // FormMouseMove hides it, so the text is not rebuilt at each mouse step.
    if (!list || StyMessageHint->IsDisplaying()) return;
    const String text =
        RandomQuantityWarning(param, list->ItemIndex(), param.Statistiques.Combination, ComboLoad->Text());
    if (!text.IsEmpty()) StyMessageHint->ShowControlMessage(text, list, "", clNone, hitInfo, -1);
}

void TStatisticDlg::FormMouseMove(TObject*, TShiftState, Integer, Integer) { StyMessageHint->HideMessage(); }

Integer TStatisticDlg::ChosenCombination() const
{
    const Integer index = ComboLoad->ItemIndex();
    // 0 stands for no choice, since the listed combinations have codes from 1 up; the callers then
    // keep the stored combination.
    return index >= 0 && index < static_cast<Integer>(FLoadCodes.size()) ? FLoadCodes[index] : 0;
}

// The note on the combination shown at opening goes once the user chooses one.
void TStatisticDlg::ComboLoadChange(TObject*)
{
    if (const Integer code = ChosenCombination()) param.Statistiques.Combination = code;
    CombinationNote->SetCaption("");
}

void TStatisticDlg::ButtonOptionsClick(TObject*)
{
    std::unique_ptr<TStatisticOptionsDlg> options(CreateForm<TStatisticOptionsDlg>(Application));
    options->Statistiques = param.Statistiques;
    options->Joint = param.Joint;
    options->NJoints = param.NJoints;
    options->StudyFiles = StudyFiles;
    // Leaving without OK drops the changes, as nothing has been written back yet. Numbers typed in
    // the rows are not affected either way: they are still in their fields until ButtonOkClick.
    if (options->ShowModal() != mrOk) return;
    param.Statistiques = options->Statistiques;
    StudyFiles = options->StudyFiles;
}

// Stores every row, then checks the selected ones: a row its distribution cannot be drawn with
// keeps the window open with a warning, the values already stored staying in the copy, and the
// focus goes to the field at fault of the first such row.
void TStatisticDlg::ButtonOkClick(TObject*)
{
    TStatistiques& st = param.Statistiques;
    int faultRow = 0;
    TRandomField fault = rfNone;
    bool checked = false;
    for (int r = 1; r <= NRandomVariables; ++r) {
        st.Moyenne[r] = static_cast<double>(Means[r]->Value());
        st.Deviation[r] = static_cast<double>(Deviations[r]->Value());
        st.Minimum[r] = static_cast<double>(Lows[r]->Value());
        st.Maximum[r] = static_cast<double>(Highs[r]->Value());
        const Integer distribution = Distributions[r]->ItemIndex();
        // A list without a choice gives -1 and leaves the stored distribution unchanged.
        if (distribution >= 0 && distribution <= UserDefined) st.Distribution[r] = static_cast<Byte>(distribution);
        // A ticked row whose quantity is code 0 is stored as not selected, and so is not checked
        // either.
        st.Selection[r] = RowBoxes[r]->Checked() && Quantities[r]->ItemIndex() != 0;
        checked = checked || RowBoxes[r]->Checked();
        // Once a faulty row is found the check stops but the storing goes on, so fault and
        // faultRow keep describing the first one. The values must be in st before this point,
        // because RandomRowFault reads them there.
        if (st.Selection[r] && faultRow == 0) {
            fault = RandomRowFault(st, r);
            if (fault != rfNone) faultRow = r;
        }
    }
    if (const Integer code = ChosenCombination()) st.Combination = code;
    st.NombreAnalyses = StySpinEdit1->Value();
    // With no combination listed the request cannot be changed here: it stays as stored.
    if (!FLoadCodes.empty()) st.AnalysesDemandees = CheckBox12->Checked() && checked;
    if (faultRow == 0) return;
    // Cancels the closing that the OK button asked for.
    SetModalResult(mrNone);
    MessageDlg("Illegal values \rex: std. dev <= 0\rno null or negative values for a Log-Normal distribution\r"
               "Range is set higher than a total of 10 standard deviations",
               mtWarning, {mbOK}, 0);
    // Indexed by TRandomField, so the order has to follow that type: none, mean, deviation, low,
    // high. The null entry is not reached, because faultRow is set only together with a fault
    // other than rfNone.
    TEcCalcEdit* const fields[] = {nullptr, Means[faultRow], Deviations[faultRow], Lows[faultRow], Highs[faultRow]};
    if (fields[fault]->CanFocus()) fields[fault]->SetFocus();
}

void TStatisticDlg::ButtonHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

void TStatisticDlg::FormKeyDown(TObject*, Word& Key, TShiftState) { ReplayEnterAsTab(Key); }
