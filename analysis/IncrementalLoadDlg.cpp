#include "analysis/IncrementalLoadDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "analysis/IncrementalOptions.h"
#include "analysis/StatisticOptions.h"
#include "editcontrols/EditControlsRegistry.h"
#include "foundation/StyButton.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/SysFormat.h"
#include "styledcontrols/StyComboBox.h"
#include "styledcontrols/StyMessageHint.h"
#include "styledcontrols/StyledControlsRegistry.h"

namespace {

// A range needs this many increments at least and at most.
constexpr double MinIncrementCount = 20, MaxIncrementCount = 100000;

struct TLoadText {
    const char* Name;
    const char* Metric;
    const char* Imperial;
};
const TLoadText LoadTexts[8] = {{"None", "", ""},
                                {"Normal Upstream Reservoir Elevation", "m", "ft"},
                                {"Flood Upstream Reservoir elevation", "m", "ft"},
                                {"Horizontal Peak Ground Acceleration", "g", "g"},
                                {"Last Applied Force", "kN", "kip"},
                                {"Post-Tension", "kN", "kip"},
                                {"Ice Load", "kN", "kip"},
                                {"Drain effectiveness", "", ""}};

// The combinations in the order of the list, with the code each stands for.
struct TCombinationEntry {
    const char* Text;
    Integer Code;
};
const TCombinationEntry CombinationEntries[5] = {{"Usual Combination", 1},
                                                 {"Flood Combination", 2},
                                                 {"Seismic #1 Combination", 3},
                                                 {"Seismic #2 Combination", 5},
                                                 {"Post-Seismic Combination", 7}};

bool Contains(const String& text, const char* part) { return Pos(part, text) > 0; }

}  // namespace

String IncrementedLoadName(Integer code) { return code >= 0 && code <= 7 ? LoadTexts[code].Name : ""; }

TClass TIncrementalLoadDlg::StaticClass()
{
    static const TMetaClass meta("TIncrementalLoadDlg", TForm::StaticClass(), NewComponent<TIncrementalLoadDlg>,
                                 [](TMetaClass& m) {
                                     using D = TIncrementalLoadDlg;
                                     TPublished<D>(&m)
                                         .Method("FormShow", &D::FormShow)
                                         .Method("CombinationBoxChange", &D::CombinationBoxChange)
                                         .Method("LoadingBoxChange", &D::LoadingBoxChange)
                                         .Method("EditStartExit", &D::EditStartExit)
                                         .Method("StyButton1Click", &D::StyButton1Click)
                                         .Method("Button1Click", &D::Button1Click)
                                         .Method("Button3Click", &D::Button3Click)
                                         .Method("FormKeyDown", &D::FormKeyDown)
                                         .Field("CheckBox", &D::CheckBox)
                                         .Field("CombinationBox", &D::CombinationBox)
                                         .Field("CombinationNote", &D::CombinationNote)
                                         .Field("LoadingBox", &D::LoadingBox)
                                         .Field("EditStart", &D::EditStart)
                                         .Field("EditEnd", &D::EditEnd)
                                         .Field("EditIncrement", &D::EditIncrement)
                                         .Field("LabelL1", &D::LabelL1)
                                         .Field("LabelL2", &D::LabelL2)
                                         .Field("LabelL3", &D::LabelL3)
                                         .Field("JointBox", &D::JointBox)
                                         .Field("StyButton1", &D::StyButton1)
                                         .Field("Button1", &D::Button1)
                                         .Field("Button2", &D::Button2)
                                         .Field("Button3", &D::Button3);
                                 });
    return &meta;
}

void RegisterIncrementalLoadClasses()
{
    RegisterEditControlClasses();
    RegisterStyledControlClasses();
    RegisterClasses({TIncrementalLoadDlg::StaticClass(), TIncrementalOptionsDlg::StaticClass(),
                     TStatisticOptionsDlg::StaticClass()});
}

// The balloon shows below right of the edit's centre, one at a time, each of its lines whole
// (up to half the screen's width).
TIncrementalLoadDlg::TIncrementalLoadDlg(TComponent* AOwner)
    : TForm(AOwner), ProgramFolder(ProgramDir()), StyMessage(new TStyMessageHint(this))
{
    StyMessage->SetPosition(hpBelowRight);
    StyMessage->SetMaxWidth(-2);
}

void TIncrementalLoadDlg::FormShow(TObject*)
{
    const TIncrementLoad& il = param.IncrementLoad;
    // The combinations the analysis analyses; the study runs on one of them or is not asked for.
    const TStudyCombination shown = StudyCombination(param, il.Combination);
    CheckBox->SetChecked(il.PerformAnalysis && shown.Combination != 0);
    CheckBox->SetEnabled(shown.Combination != 0);
    CombinationBox->Items().Clear();
    for (const TCombinationEntry& entry : CombinationEntries) {
        if (!CombinationTicked(param, entry.Code)) continue;
        CombinationBox->Items().Add(entry.Text);
        if (entry.Code == shown.Combination) CombinationBox->SetItemIndex(CombinationBox->Items().Count() - 1);
    }
    CombinationBoxChange(CombinationBox);
    CombinationNote->SetCaption(shown.Note);
    ShowLoadValues(il.Loading);

    JointBox->Items().Clear();
    for (Integer j = 1; j <= param.NJoints; ++j)
        JointBox->Items().Add(Format("#%d  Elev. %10.3f", {j, param.Joint.Elev[j]}));
    JointBox->Items().Add(Format("#%d  Base joint", {param.NJoints + 1}));
    JointBox->SetItemIndex(il.JointNumber < 1 ? param.NJoints : il.JointNumber - 1);
}

// The loads the chosen combination can grow: the reservoir level of its own case, the seismic
// acceleration, then those common to the cases (the flood case never offers the ice load). The
// note on the combination shown at opening goes once the user chooses one.
void TIncrementalLoadDlg::CombinationBoxChange(TObject*)
{
    CombinationNote->SetCaption("");
    const TDataSet& d = param.Donnees;
    const bool drain = param.Drain && param.Drainage.Code != cCDSA;
    const Integer index = CombinationBox->ItemIndex();
    const String T = index >= 0 ? CombinationBox->Items()[index] : String();
    std::vector<Integer> codes;
    auto common = [&](bool ice) {
        if (param.NForces > 0) codes.push_back(4);
        if (d.Contains(daPostTension)) codes.push_back(5);
        if (ice && d.Contains(daIce)) codes.push_back(6);
        if (drain) codes.push_back(7);
    };
    if (Contains(T, "Usual") || Contains(T, "Post")) {
        if (d.Contains(daResNormal)) codes.push_back(1);
        common(true);
    } else if (Contains(T, "Flood")) {
        if (d.Contains(daResFlood)) codes.push_back(2);
        common(false);
    } else if (Contains(T, "Seismic")) {
        if (d.Contains(daPseudoStatic) || d.Contains(daPseudoDynamic)) codes.push_back(3);
        common(true);
    }
    LoadingBox->Items().Clear();
    for (Integer code : codes) LoadingBox->Items().Add(LoadTexts[code].Name);
    const Integer stored = LoadingBox->Items().IndexOf(IncrementedLoadName(param.IncrementLoad.Loading));
    LoadingBox->SetItemIndex(stored >= 0 ? stored : (codes.empty() ? -1 : 0));
    LoadingBoxChange(LoadingBox);
}

void TIncrementalLoadDlg::LoadingBoxChange(TObject*)
{
    const Integer index = LoadingBox->ItemIndex();
    if (index >= 0) {
        const String text = LoadingBox->Items()[index];
        for (Integer code = 1; code <= 7; ++code)
            if (Contains(text, LoadTexts[code].Name)) param.IncrementLoad.Loading = code;
    }
    ShowLoadValues(param.IncrementLoad.Loading);
}

void TIncrementalLoadDlg::ShowLoadValues(Integer code)
{
    const TIncrementLoad& il = param.IncrementLoad;
    const bool load = code >= 1 && code <= 7;
    EditStart->SetValue(load ? il.StartValue[code] : 0);
    EditEnd->SetValue(load ? il.EndValue[code] : 0);
    EditIncrement->SetValue(load ? il.IncrementValue[code] : 0);
    const String unit = load ? (param.unites == SI ? LoadTexts[code].Metric : LoadTexts[code].Imperial) : "";
    for (TLabel* label : {LabelL1, LabelL2, LabelL3}) label->SetCaption(unit);
}

// A flood level below the normal level is kept, with a balloon that says what it means.
void TIncrementalLoadDlg::EditStartExit(TObject* Sender)
{
    auto* edit = dynamic_cast<TEcCalcEdit*>(Sender);
    if (!edit || param.IncrementLoad.Loading != 2 || !(edit->Value() < param.Reservoir.NormalUp)) return;
    StyMessage->ShowControlMessage("Warning:  Flood elevation is less than normal reservoir elevation\r"
                                   "Result from flood elevations lower than the\r"
                                   "normal elevation might be unrealistic",
                                   edit, "", clNone, hitInfo, -1);
}

void TIncrementalLoadDlg::StyButton1Click(TObject*)
{
    std::unique_ptr<TIncrementalOptionsDlg> options(CreateForm<TIncrementalOptionsDlg>(Application));
    options->IncrementLoad = param.IncrementLoad;
    options->ProgramFolder = ProgramFolder;
    options->StudyFiles = StudyFiles;
    if (options->ShowModal() != mrOk) return;
    param.IncrementLoad = options->IncrementLoad;
    StudyFiles = options->StudyFiles;
}

// Stores the window into the copy, then checks the range: each fault shows its warning box and
// keeps the window open, and one OK may show two of them.
void TIncrementalLoadDlg::Button1Click(TObject*)
{
    TIncrementLoad& il = param.IncrementLoad;
    // With no combination listed the request cannot be changed here: it stays as stored.
    if (CombinationBox->Items().Count() > 0) {
        il.PerformAnalysis = CheckBox->Checked();
        const Integer index = CombinationBox->ItemIndex();
        il.Combination = 1;
        for (const TCombinationEntry& entry : CombinationEntries)
            if (index >= 0 && CombinationBox->Items()[index] == entry.Text) il.Combination = entry.Code;
    }
    const double S = static_cast<double>(EditStart->Value());
    const double E = static_cast<double>(EditEnd->Value());
    const double I = static_cast<double>(EditIncrement->Value());
    if (il.Loading >= 1 && il.Loading <= 7) {
        il.StartValue[il.Loading] = S;
        il.EndValue[il.Loading] = E;
        il.IncrementValue[il.Loading] = I;
    }

    bool valid = true;
    auto warn = [&valid](const String& message) {
        MessageDlg(message, mtWarning, {mbOK}, 0);
        valid = false;
    };
    if (!(S < E) || I > E - S) warn("Values are invalid.  Start value must be less than end value, or Increment is too big");
    if (I == 0) {
        warn("Increment is zero");
    } else {
        const double n = IncrementCount(S, E, I);
        if (n > MaxIncrementCount) warn("Increment is too small!");
        // Too few increments: say how large one may be, as a number that passes when typed.
        if (n < MinIncrementCount) {
            const String largest = LargestIncrementText(S, E, EditIncrement->Rules());
            warn(largest.IsEmpty() ? String("Increment is too big") : "Increment is too big: at most " + largest);
        }
    }
    il.JointNumber = (JointBox->ItemIndex() + 1) % (param.NJoints + 1);
    if (!valid) SetModalResult(mrNone);
}

double IncrementCount(double S, double E, double I)
{
    // The values are typed decimals held in doubles: E - S and the division each carry a rounding
    // error, so that 102.8 - 100 divided by 0.14 gives 19.99999999999998. A quotient within that
    // error of a whole number is that number. The bound follows the error of the subtraction,
    // which grows with the size of the values against the range's width.
    const double n = (E - S) / I;
    const double whole = std::nearbyint(n);
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double bound = 4 * epsilon * (std::max(std::fabs(E), std::fabs(S)) / std::fabs(E - S) + 1) * std::fabs(n);
    return std::fabs(n - whole) <= bound ? whole : n;
}

String LargestIncrementText(double S, double E, const TEcNumberRules& rules)
{
    if (!(S < E) || !std::isfinite(E - S)) return String();
    // Candidates are k units of 10^-decimals: the edit's decimals, fewer where they would go past
    // 15 significant digits (negative: whole tens, hundreds ...), so that every k reads back as a
    // value of its own.
    const double largest = (E - S) / MinIncrementCount;
    const int integerDigits = largest >= 1 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 0;
    const int decimals = std::min(static_cast<int>(rules.DecimalPlaces), 15 - integerDigits);
    auto text = [&](long long k) {
        std::string digits = std::to_string(k);
        if (decimals <= 0) return String(digits + std::string(static_cast<size_t>(-decimals), '0'));
        if (digits.size() <= static_cast<size_t>(decimals))
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        std::string fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
        digits.resize(digits.size() - static_cast<size_t>(decimals));
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        return fraction.empty() ? String(digits)
                                : String(digits) + String(1, rules.Settings().DecimalSeparator) + String(fraction);
    };
    // The value the edit reads from the candidate's text passes the check of OK.
    auto passes = [&](long long k) {
        const double I = static_cast<double>(rules.ReadValue(text(k)));
        return I > 0 && IncrementCount(S, E, I) >= MinIncrementCount;
    };
    long long k = static_cast<long long>(std::floor(largest * std::pow(10.0, decimals)));
    while (k > 0 && !passes(k)) --k;
    if (k <= 0) return String();
    while (passes(k + 1)) ++k;
    return text(k);
}

void TIncrementalLoadDlg::Button3Click(TObject*) { Application->HelpContext(HelpContext()); }

void TIncrementalLoadDlg::FormKeyDown(TObject*, Word& Key, TShiftState) { ReplayEnterAsTab(Key); }
