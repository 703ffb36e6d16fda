// The worked examples of the help (examples.html) run through the program: each model is built
// from the inputs the page lists, as the windows named there store them, analysed as the
// analysis window does, and every result the page prints, by hand and as the program's, must
// be the program's value to the digits shown. The page is read as it ships, so the page and
// the program cannot drift apart.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "app/LoadsRules.h"
#include "engine/Unites.h"

namespace {

std::string ExamplesPage()
{
    // HELP_PAGES is the folder of the help pages, set by the build. A file that cannot be opened
    // raises nothing here and gives an empty string; the test then stops because no rows are
    // found. Binary mode keeps the bytes as they are on disk.
    std::ifstream in(std::string(HELP_PAGES) + "/examples.html", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rows of the page that carry an id, in their order: the id and the text of each cell.
struct TRow {
    // An id is the example and the key joined by a point, such as "ex1.L1". The part before the
    // point groups the rows, and the part after it selects a setter or a getter.
    std::string Id;
    std::vector<std::string> Cells;
};

std::vector<TRow> IdentifiedRows(const std::string& html)
{
    // The patterns are strict: a row counts only if id is the sole attribute of its tag, and a
    // cell only if its tag has no attributes, so header cells are left out. [\s\S] also matches
    // line breaks, which a plain dot would not, and the lazy *? stops at the first closing tag
    // instead of the last one on the page.
    const std::regex row("<tr id=\"([^\"]+)\">([\\s\\S]*?)</tr>"), cell("<td>([\\s\\S]*?)</td>");
    std::vector<TRow> rows;
    for (std::sregex_iterator r(html.begin(), html.end(), row), end; r != end; ++r) {
        TRow found{(*r)[1].str(), {}};
        // The text needs a name of its own: the cell iterators point into it, and a temporary
        // would be gone before the loop ended.
        const std::string cells = (*r)[2].str();
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) found.Cells.push_back((*c)[1].str());
        rows.push_back(found);
    }
    return rows;
}

// A number as the page writes it, and the number of its decimals.
bool ParseFigure(const std::string& text, double& value, int& decimals)
{
    // stod stops at the first character that is not part of the number, and used tells where.
    // Comparing it with the length at the end rejects a figure followed by a unit or a space.
    size_t used = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // stod throws when the text does not start with a number or the number does not fit a
        // double; value and decimals then keep what they had.
        return false;
    }
    const std::string number = text.substr(0, used);
    const size_t point = number.find('.');
    // Trailing zeros count, because they state a precision: "12.50" has 5 characters with the
    // point at index 2, so 5 - 2 - 1 = 2 decimals. A number without a point has 0.
    decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    return used == text.size();
}

// The model of an example as File > New leaves it, with the inputs of the page typed in.
struct TExample {
    TParametres Model;
    // Joints are collected here first because the arrays of the model can be sized only when their
    // number is known, in FinishModel.
    std::vector<double> LiftJoints;
};

TExample NewExample()
{
    TExample e;
    // The clock passed in always returns 0, so the default model does not depend on the day the
    // test runs.
    SetDefaultParameters(e.Model, [] { return TDateTime(0); });
    // The setters below write values straight into the model, so the flags that tell the program
    // this data is present are set here.
    for (Tdata flag : {daGeometry, daMaterials, daResNormal, daCombination, daCracking}) e.Model.Donnees.Include(flag);
    return e;
}

// The accelerations of the pseudo-static window, which then holds pseudo-static data.
TAccelerations& PseudoStatic(TExample& e)
{
    // All four acceleration setters come through here. Repeating these two steps changes nothing,
    // so the order and number of accelerations on the page do not matter.
    e.Model.Charges.Seisme.PseudoStatic = true;
    e.Model.Donnees.Include(daPseudoStatic);
    return e.Model.Acc;
}

using TSetter = std::function<void(TExample&, double)>;

// What the windows named on the page store for each input.
const std::map<std::string, TSetter>& Inputs()
{
    // The map is built once, on the first call. Its keys also decide what a row is: a key found
    // here is an input, any other except "from" is a result. Setters run in the order of the rows
    // and later ones win, so "E" must come after "A", which writes the elevations A to E together.
    static const std::map<std::string, TSetter> inputs = {
        {"L1", [](TExample& e, double v) { e.Model.Dim.L1 = v; }},
        {"L2", [](TExample& e, double v) { e.Model.Dim.L2 = v; }},
        {"L3", [](TExample& e, double v) { e.Model.Dim.L3 = v; }},
        {"L4", [](TExample& e, double v) { e.Model.Dim.L4 = v; }},
        {"A", [](TExample& e, double v) { TElev& el = e.Model.Dim.Elev; el.A = el.B = el.C = el.D = el.E = v; }},
        {"F", [](TExample& e, double v) { e.Model.Dim.Elev.F = v; }},
        {"G", [](TExample& e, double v) { e.Model.Dim.Elev.G = v; }},
        {"Fup", [](TExample& e, double v) { e.Model.Dim.Elev.Fup = e.Model.Dim.Elev.Fdown = v; }},
        {"rho", [](TExample& e, double v) { e.Model.Concrete.mass = v; }},
        {"gravity", [](TExample& e, double v) { e.Model.gravity = v; }},
        {"gammaw", [](TExample& e, double v) { e.Model.Reservoir.WaterWeight = v; }},
        {"up", [](TExample& e, double v) { e.Model.Reservoir.NormalUp = v; }},
        {"down", [](TExample& e, double v) { e.Model.Reservoir.NormalDn = v; }},
        {"phi", [](TExample& e, double v) { e.Model.JointMaterials[0].peak.angle = v; }},
        {"c", [](TExample& e, double v) { e.Model.JointMaterials[0].peak.c = v; }},
        {"phir", [](TExample& e, double v) { e.Model.JointMaterials[0].residual.angle = v; }},
        {"cr", [](TExample& e, double v) { e.Model.JointMaterials[0].residual.c = v; }},
        {"E", [](TExample& e, double v) { e.Model.Dim.Elev.E = v; }},
        {"factors",
         [](TExample& e, double v) {
             // One number on the page gives all four factors of the usual combination and also
             // selects it.
             TUsualCombination& usual = e.Model.Combination.Usual;
             usual.D = usual.Hu = usual.Hd = usual.U = v;
             usual.Selected = true;
         }},
        {"hpga", [](TExample& e, double v) { PseudoStatic(e).Peak.horizontal = v; }},
        {"vpga", [](TExample& e, double v) { PseudoStatic(e).Peak.vertical = v; }},
        {"hsa", [](TExample& e, double v) { PseudoStatic(e).Sust.horizontal = v; }},
        {"vsa", [](TExample& e, double v) { PseudoStatic(e).Sust.vertical = v; }},
        {"seismicstatic",
         [](TExample& e, double v) {
             // The static loads get the same factor in both seismic combinations, but neither is
             // selected here. That is left to "s1" and "s2", so an example can use one earthquake
             // without the other.
             for (TSeismicCombination* c : {&e.Model.Combination.Seismic1, &e.Model.Combination.Seismic2})
                 c->D = c->Hu = c->Hd = c->U = v;
         }},
        {"s1",
         [](TExample& e, double v) {
             // The horizontal and vertical earthquake loads share one factor.
             TSeismicCombination& c = e.Model.Combination.Seismic1;
             c.Qh = c.Qv = v;
             c.Selected = true;
         }},
        {"s2",
         [](TExample& e, double v) {
             TSeismicCombination& c = e.Model.Combination.Seismic2;
             c.Qh = c.Qv = v;
             c.Selected = true;
         }},
        {"drain",
         [](TExample& e, double v) {
             // This row brings the USACE guideline with it, in both code fields, and
             // cdNotEffective is the drain rule that the uplift dialog accepts for USACE without a
             // warning. The gallery elevation and the effectiveness have rows of their own.
             TParametres& m = e.Model;
             m.Drain = true;
             m.Drainage.Xdrain = v;
             m.UpliftCode = m.Drainage.Code = cUSACE;
             m.Drainage.CrackOver = cdNotEffective;
             m.Donnees.Include(daDrain);
         }},
        {"gallery", [](TExample& e, double v) { e.Model.Drainage.GalleryElev = v; }},
        {"eff", [](TExample& e, double v) { e.Model.Drainage.effectiveness = v; }},
        {"joint", [](TExample& e, double v) { e.LiftJoints.push_back(v); }},
        {"state", [](TExample& e, double v) { e.Model.Cracking.UpliftState[1] = e.Model.Cracking.UpliftState[2] = Byte(v); }},
        // the buttons of the correction for inclined faces, in the window's order
        {"correction",
         [](TExample& e, double v) {
             // The page numbers the buttons from 1, so 3 selects scCorns at index 2. The value
             // must be from 1 to 4.
             const TSlopeCorrection buttons[] = {scGeneralized, scCos2, scCorns, scNoCorrection};
             e.Model.CoeffSis.SlopeCorr = buttons[static_cast<int>(v) - 1];
         }},
        {"ft", [](TExample& e, double v) { e.Model.JointMaterials[0].ft = v; }},
    };
    return inputs;
}

// The lift joints typed in, then the joints' ends from the section; the factor matrix of
// the load cases as the load combinations window writes it on OK.
void FinishModel(TExample& e)
{
    // The order matters: the number of joints comes before the sizing of the arrays, the sizing
    // before the elevations are written, and the elevations before ComputeJointEnds, which works
    // out the ends from them. It all has to follow the last setter, since any of them may change
    // the section, the factors or the joints.
    TParametres& m = e.Model;
    ApplyCombinationFactors(m);
    m.NJoints = static_cast<Integer>(e.LiftJoints.size());
    SizeJointArrays(m.Joint, m.JointLoad, m.NJoints);
    SizeCracks(m.Cracks, m.NJoints);
    // One place more than there are lift joints, because index 0 belongs to the base joint.
    m.DrainEfficiency.Joint.SetLength(m.NJoints + 1);
    // The list counts from 0 and the model's lift joints from 1: the first joint typed goes to
    // Elev[1], and Elev[0] is not touched.
    for (Integer j = 1; j <= m.NJoints; ++j) m.Joint.Elev[j] = e.LiftJoints[j - 1];
    // An example with only the base joint runs without the lift joint flag.
    if (m.NJoints > 0) m.Donnees.Include(daLiftjoints);
    ComputeJointEnds(m);
}

using TGetter = std::function<double(const TParametres&)>;

// Where the program shows each result: the usual case (1), or the stress cases of the two
// earthquakes (3 and 5), of the base joint (0) or of lift joint 1.
const std::map<std::string, TGetter>& Results()
{
    // Where there are two indices, the first is the case and the second the joint, so Normal[3][0]
    // is case 3 at the base. Several keys read the same place, such as "Un" and "Un0": each
    // example is a run of its own, and the key only has to match the id on the page. Crack lengths
    // are multiplied by 100, so a stored 0.25 is compared with a printed 25.
    static const std::map<std::string, TGetter> results = {
        {"W", [](const TParametres& m) { return m.JointLoad.Wv[0]; }},
        {"xW", [](const TParametres& m) { return m.JointLoad.xW[0]; }},
        {"Hnu", [](const TParametres& m) { return m.JointLoad.HNu[0]; }},
        {"Un", [](const TParametres& m) { return m.JointLoad.UN[0]; }},
        {"N", [](const TParametres& m) { return m.Joint.Resultants.Normal[1][0]; }},
        {"M", [](const TParametres& m) { return m.Joint.Resultants.Moment[1][0]; }},
        {"sup", [](const TParametres& m) { return m.Joint.Stress.normal.Up[1][0]; }},
        {"sdown", [](const TParametres& m) { return m.Joint.Stress.normal.Down[1][0]; }},
        {"pos", [](const TParametres& m) { return m.Joint.Resultants.Position[1][0]; }},
        {"ssf", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[1][0]; }},
        {"rsf", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Residual[1][0]; }},
        {"osfd", [](const TParametres& m) { return m.Joint.SafetyFactor.Overturning.Down[1][0]; }},
        {"osfu", [](const TParametres& m) { return m.Joint.SafetyFactor.Overturning.Up[1][0]; }},
        {"uf", [](const TParametres& m) { return m.Joint.SafetyFactor.Uplifting[1][0]; }},
        {"Un0", [](const TParametres& m) { return m.JointLoad.UN[0]; }},
        {"xUn0", [](const TParametres& m) { return m.JointLoad.xUN[0]; }},
        {"M0", [](const TParametres& m) { return m.Joint.Resultants.Moment[1][0]; }},
        {"sup0", [](const TParametres& m) { return m.Joint.Stress.normal.Up[1][0]; }},
        {"sdown0", [](const TParametres& m) { return m.Joint.Stress.normal.Down[1][0]; }},
        {"ssf0", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[1][0]; }},
        {"rsf0", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Residual[1][0]; }},
        {"osfd0", [](const TParametres& m) { return m.Joint.SafetyFactor.Overturning.Down[1][0]; }},
        {"x2", [](const TParametres& m) { return m.Joint.Length[1]; }},
        {"W1", [](const TParametres& m) { return m.JointLoad.Wv[1]; }},
        {"xW1", [](const TParametres& m) { return m.JointLoad.xW[1]; }},
        {"U1", [](const TParametres& m) { return m.JointLoad.U[1][1]; }},
        {"crack1", [](const TParametres& m) { return m.Joint.CrackLength.Up[1][1] * 100; }},
        {"N1", [](const TParametres& m) { return m.Joint.Resultants.Normal[1][1]; }},
        {"M1", [](const TParametres& m) { return m.Joint.Resultants.Moment[1][1]; }},
        {"sdown1", [](const TParametres& m) { return m.Joint.Stress.normal.Down[1][1]; }},
        {"ssf1", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[1][1]; }},
        {"rsf1", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Residual[1][1]; }},
        {"osfd1", [](const TParametres& m) { return m.Joint.SafetyFactor.Overturning.Down[1][1]; }},
        {"uf1", [](const TParametres& m) { return m.Joint.SafetyFactor.Uplifting[1][1]; }},
        {"Vnu", [](const TParametres& m) { return m.JointLoad.VNu[0]; }},
        {"xVnu", [](const TParametres& m) { return m.JointLoad.xVNu[0]; }},
        {"Qh", [](const TParametres& m) { return m.JointLoad.Qh[0]; }},
        {"Qv", [](const TParametres& m) { return m.JointLoad.Qv[0]; }},
        {"Hdu", [](const TParametres& m) { return m.JointLoad.HDu[0]; }},
        {"yHdu", [](const TParametres& m) { return m.JointLoad.yHDu[0]; }},
        {"Vdu", [](const TParametres& m) { return m.JointLoad.VDu[0]; }},
        {"xVdu", [](const TParametres& m) { return m.JointLoad.xVDu[0]; }},
        {"ssfu", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[1][0]; }},
        {"N3", [](const TParametres& m) { return m.Joint.Resultants.Normal[3][0]; }},
        {"M3", [](const TParametres& m) { return m.Joint.Resultants.Moment[3][0]; }},
        {"sup3", [](const TParametres& m) { return m.Joint.Stress.normal.Up[3][0]; }},
        {"sdown3", [](const TParametres& m) { return m.Joint.Stress.normal.Down[3][0]; }},
        {"ssf3", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[3][0]; }},
        {"N5", [](const TParametres& m) { return m.Joint.Resultants.Normal[5][0]; }},
        {"crack5", [](const TParametres& m) { return m.Joint.CrackLength.Up[5][0] * 100; }},
        {"sup5", [](const TParametres& m) { return m.Joint.Stress.normal.Up[5][0]; }},
        {"sdown5", [](const TParametres& m) { return m.Joint.Stress.normal.Down[5][0]; }},
        {"ssf5", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Peak[5][0]; }},
        {"rsf5", [](const TParametres& m) { return m.Joint.SafetyFactor.Sliding.Residual[5][0]; }},
    };
    return results;
}

// A figure agrees with a value when it is the value rounded to the figure's digits.
void ExpectFigure(const std::string& figure, double value, const std::string& where)
{
    double printed = 0;
    int decimals = 0;
    // A failed assertion leaves only this function, so a figure that cannot be read does not keep
    // the test from checking the next one.
    ASSERT_TRUE(ParseFigure(figure, printed, decimals)) << where << ": \"" << figure << "\"";
    // Half a unit of the last digit shown: "12.50" allows 0.005, so values from 12.495 to 12.505
    // agree, and a figure without decimals allows 0.5.
    const double halfDigit = 0.5 * std::pow(10.0, -decimals);
    // The tiny margin lets a value exactly halfway between two figures pass despite the rounding
    // of the subtraction. A result that is not a number fails, since no comparison with it is
    // true.
    EXPECT_LE(std::fabs(value - printed), halfDigit * (1 + 1e-9)) << where << ": the program gives " << value;
}

}  // namespace

TEST(WorkedExamples, EveryFigureOfThePageIsTheProgramsToTheDigitsShown)
{
    // The rows stay in this vector for the whole test, unchanged, because everything below keeps
    // pointers into it.
    const std::vector<TRow> rows = IdentifiedRows(ExamplesPage());
    ASSERT_FALSE(rows.empty()) << "examples.html not found in " << HELP_PAGES;
    std::map<std::string, std::vector<const TRow*>> examples;
    // The map sorts its names as text, which would put "ex10" before "ex2". This list keeps the
    // order of the page, on which "from" relies.
    std::vector<std::string> order;
    for (const TRow& row : rows) {
        // An id without a point gives its whole text both here and as the key further down, so it
        // would be taken as a result and stop the test as unknown.
        const std::string example = row.Id.substr(0, row.Id.find('.'));
        if (!examples.count(example)) order.push_back(example);
        examples[example].push_back(&row);
    }
    // Guards against a page whose rows no longer match the patterns, where the loops below would
    // have little to check and still pass.
    ASSERT_GE(order.size(), 5u);
    int checked = 0;
    // The inputs of each example, those of the example it starts from first.
    std::map<std::string, std::vector<const TRow*>> inputsOf;
    for (const std::string& example : order) {
        // The reference stays valid while later examples are added, as inserting into a std::map
        // does not move its elements. The list outlives this turn of the loop so that a later
        // example can start from it.
        std::vector<const TRow*>& inputs = inputsOf[example];
        std::vector<const TRow*> results;
        for (const TRow* row : examples[example]) {
            const std::string key = row->Id.substr(row->Id.find('.') + 1);
            if (key == "from") {
                ASSERT_FALSE(row->Cells.empty()) << row->Id;
                // The last cell holds the number of the example, so "2" leads to "ex2".
                const std::string from = "ex" + row->Cells.back();
                ASSERT_TRUE(inputsOf.count(from)) << row->Id << " names no earlier example";
                // The copied list already contains what that example took over itself, so chains
                // of examples work. These inputs go in at the place of the "from" row, so a
                // changed input must stand after it to win. A "joint" row is the exception: it
                // adds a joint to those taken over and replaces none.
                inputs.insert(inputs.end(), inputsOf[from].begin(), inputsOf[from].end());
            } else {
                (Inputs().count(key) ? inputs : results).push_back(row);
            }
        }
        // Each example starts from a fresh model and repeats the inputs it takes over, so no
        // result of an earlier analysis can reach it.
        TExample e = NewExample();
        for (const TRow* row : inputs) {
            double value = 0;
            int decimals = 0;
            // The value is in the last cell and must be a bare number. The check for an empty row
            // comes first, because back() on an empty vector is undefined.
            ASSERT_TRUE(!row->Cells.empty() && ParseFigure(row->Cells.back(), value, decimals)) << row->Id;
            // at() cannot fail here: only rows whose key is in Inputs() were put in the list.
            Inputs().at(row->Id.substr(row->Id.find('.') + 1))(e, value);
        }
        FinishModel(e);
        TSilentAnalysisHost host;
        // The results are written into the same model, where the getters find them.
        RunAnalysis(e.Model, host);
        for (const TRow* row : results) {
            const std::string key = row->Id.substr(row->Id.find('.') + 1);
            // Unlike the one in ExpectFigure, this assertion ends the whole test. A new result on
            // the page therefore needs a getter before any later row is checked.
            ASSERT_TRUE(Results().count(key)) << "no program value for " << row->Id;
            // The second cell holds the figure worked out by hand and the third the program's. The
            // number of cells is asserted before they are indexed.
            ASSERT_EQ(row->Cells.size(), 3u) << row->Id;
            // Both figures are compared with this one value, each to its own number of decimals,
            // so the one by hand may be printed more coarsely.
            const double value = Results().at(key)(e.Model);
            ExpectFigure(row->Cells[1], value, row->Id + ", by hand");
            ExpectFigure(row->Cells[2], value, row->Id + ", program");
            ++checked;
        }
    }
    // This counts rows, each with two figures, and fails if the page loses many of its results
    // even though those left all agree.
    EXPECT_GE(checked, 60);
}
