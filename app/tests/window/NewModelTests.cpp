// File > New gives the model a newly started program gives, whatever was open and analysed
// before; File > Open gives the model of the file alone. Compared field by field and array by
// array, and through the dialogs: a dam typed in after another model gives the same results
// as in a newly started program.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tests/window/DialogTestSupport.h"
#include "engine/tests/ModelComparison.h"
#include "engine/tests/ModelSamples.h"
#include "platform/classes/TypInfo.h"
#include "app/tests/window/AppTestEnvironment.h"

namespace {

std::string Listed(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& p : paths) text += p + "\n";
    return text;
}

// Runs the analysis of the active document, studies included, and closes its window.
void Analyse(TRunningProgram& program)
{
    TMDIChild* d = program.Active();
    ASSERT_TRUE(d->StartAnalyses1->Enabled());
    TestAnswerNextModal([](TCustomForm* form) { form->Close(); });
    d->StartAnalyses1->Click();
    ASSERT_TRUE(d->Param.Donnees.Contains(daAnalysed));
}

// The studies of a model kept small and without output files.
TParametres WithSmallStudies(TParametres m)
{
    TStatistiques& s = m.Statistiques;
    s.AnalysesDemandees = true;
    s.NombreAnalyses = 200;
    s.SauverParametres = s.SauverResultats = s.SauverInputCDF = s.SauverOutPutCDF = false;
    m.IncrementLoad.SauverResultats = false;
    return m;
}

// The rich model with the combinations and studies an analysis needs: masses, forces,
// pre-existing cracks, lift joints, a user-defined density, Monte-Carlo and incremental runs.
TParametres RichAnalysableModel()
{
    TParametres m = WithSmallStudies(RichModel());
    m.Donnees = TDataSet{daGeometry, daMasses, daMaterials, daLiftjoints, daResNormal, daResFlood, daForces,
                         daCombination, daCracking};
    m.Combination.Usual = TUsualCombination{true, 1, 1, 1, 1, 1, 1, 1, 0};
    m.Combination.Flood = TFloodCombination{true, 1, 1, 1, 1, 1, 1, 1};
    for (int c : {1, 2}) {
        m.LoadCombination.Selected[c] = true;
        m.LoadCombination.P[c] = m.LoadCombination.W[c] = m.LoadCombination.U[c] = 1;
        m.LoadCombination.Hnu[c] = m.LoadCombination.Hnd[c] = m.LoadCombination.F[c] = 1;
    }
    m.Statistiques.Selection[1] = true;
    m.Statistiques.Selection[4] = true;
    m.IncrementLoad.PerformAnalysis = true;
    m.IncrementLoad.Loading = 1;
    m.IncrementLoad.StartValue[1] = 140;
    m.IncrementLoad.EndValue[1] = 150;
    m.IncrementLoad.IncrementValue[1] = 2;
    return m;
}

// File > Open of the file; true when it became the active document.
bool OpenFile(TRunningProgram& program, const String& file)
{
    const Integer before = program.Documents();
    TestAnswerNextFileDialog({file});
    program.Main()->FileOpenItem->Click();
    return program.Documents() == before + 1 && program.Active()->Caption() == file;
}

// File > Open of the model written to a file of that name.
bool OpenModel(TRunningProgram& program, const std::string& name, TParametres model)
{
    const String file = program.InFolder(name);
    return SaveModelFile(file, model) && OpenFile(program, file);
}

// The model the file gives read into a new program.
TParametres ReadIntoNewProgram(const String& file)
{
    TDamFileHostHeadless host;
    LectureFichier1_0(host, file);
    EXPECT_TRUE(host.ProceedFlag());
    return host.Model;
}

// The model File > New gives in a newly started program.
TParametres NewModelOfANewProgram()
{
    TRunningProgram program;
    program.Main()->FileNewItem->Click();
    return program.Active()->Param;
}

}  // namespace

// For each model: open it, analyse it with its studies, then File > New gives the new
// program's model, every field and array, in the document and as the current model; File >
// Open of another file then gives that file's model alone.
TEST(NewModel, FileNewAndOpenAfterAnAnalysedModelHoldNothingOfIt)
{
    const TParametres fresh = NewModelOfANewProgram();
    struct TCase {
        const char* Name;
        bool Sample;
        TParametres Model;
    };
    const TCase cases[] = {{"sample", true, {}}, {"rich", false, RichAnalysableModel()}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunningProgram program;
        if (c.Sample) {
            ASSERT_TRUE(OpenFile(program, program.Sample()));
            program.Active()->Param = WithSmallStudies(program.Active()->Param);
            program.Active()->MakeCurrent();
        } else {
            ASSERT_TRUE(OpenModel(program, "model.dam", c.Model));
        }
        Analyse(program);
        const TParametres& analysed = program.Active()->Param;
        ASSERT_FALSE(analysed.Masses.Elem.IsEmpty());
        // The studies left their samples and curves in the model.
        ASSERT_TRUE(std::any_of(analysed.StatResult.histogramme.begin(), analysed.StatResult.histogramme.end(),
                                [](const TVectorRef& v) { return v && v->NrOfElem() > 1; }));
        ASSERT_GT(analysed.IncrementalResult.histogramme[1].Length(), 1);

        program.Main()->FileNewItem->Click();
        TParametres expected = fresh;
        expected.Infos.date = program.Active()->Param.Infos.date;  // the day the test runs
        EXPECT_EQ(Listed(CompareModels(program.Active()->Param, expected).Differences), "");
        EXPECT_EQ(Listed(CompareModels(CurrentModel, expected).Differences), "");

        // Back to the analysed document, then another file.
        program.Main()->DocumentWindow(1)->FormActivate(nullptr);
        ASSERT_TRUE(CurrentModel.Donnees.Contains(daAnalysed));
        TParametres other = DefaultModel();
        other.Dim = TDimension{40, 0, 10, 10, {100, 100, 100, 100, 120, 120, 140, 100, 100}};
        ASSERT_TRUE(OpenModel(program, "other.dam", other));
        const TParametres read = ReadIntoNewProgram(program.InFolder("other.dam"));
        EXPECT_EQ(Listed(CompareModels(program.Active()->Param, read).Differences), "");
        EXPECT_EQ(Listed(CompareModels(CurrentModel, read).Differences), "");
    }
}

namespace {

// A 40 m dam typed into a new document through the dialogs: base 30 m, crest 5 m wide at 140,
// the downstream slope from the toe at 100 up to (5, 133); the reservoir at 135; the usual
// combination of the dam's weight, the water on both faces and the uplift. Analysed; the
// document's model.
TParametres TypedDam(TRunningProgram& program)
{
    program.Main()->FileNewItem->Click();
    TMDIChild* d = program.Active();
    TestAnswerNextModal([](TCustomForm* form) {
        const std::pair<const char*, const char*> fields[] = {
            {"EditL1", "30"},       {"EditL2", "0"},        {"EditL3", "5"},         {"EditL4", "5"},
            {"EditElevG", "140"},   {"EditElevA", "100"},   {"EditElevB", "100"},    {"EditElevF", "133"},
            {"EditElevRockUp", "100"}, {"EditElevRockDown", "100"}};
        for (const auto& [name, text] : fields) EnterText(DialogControl<TCustomEdit>(form, name), text);
        ClickButton(form, "OKButton");
    });
    d->SectionGeometry1->Click();
    EXPECT_TRUE(d->Param.Donnees.Contains(daGeometry));
    TestAnswerNextModal([](TCustomForm* form) {
        EnterText(DialogControl<TCustomEdit>(form, "EditUOres"), "135");
        ClickButton(form, "OKButton");
    });
    d->Reservoir1->Click();
    TestAnswerNextModal([](TCustomForm* form) {
        auto* usual = DialogControl<TCheckBox>(form, "CheckBoxUsual");
        if (!usual->Checked()) TestClick(usual, 6, 8);
        TestProcess();
        for (const char* factor : {"editUsD", "EditUsHu", "EditUsHd", "EditUsU"})
            EnterText(DialogControl<TCustomEdit>(form, factor), "1");
        ClickButton(form, "OKButton");
    });
    d->LoadCombinations1->Click();
    Analyse(program);
    return d->Param;
}

}  // namespace

// The dam typed in after the sample was open and analysed gives every result, load and input
// of the same dam typed into a newly started program: the sample's mass above the new crest
// does not come along.
TEST(NewModel, ADamTypedInAfterTheSampleGivesTheResultsOfANewProgram)
{
    TParametres alone;
    {
        TRunningProgram program;
        alone = TypedDam(program);
    }
    TRunningProgram program({"{sample}"});
    program.Active()->Param.Statistiques.AnalysesDemandees = false;
    program.Active()->Param.IncrementLoad.PerformAnalysis = false;
    program.Active()->MakeCurrent();
    Analyse(program);
    const TParametres after = TypedDam(program);
    EXPECT_EQ(after.NMasses, 0);
    EXPECT_TRUE(after.Masses.Elem.IsEmpty());
    EXPECT_NE(after.Joint.Resultants.Normal[1][0], 0);
    TParametres expected = alone;
    expected.Infos.date = after.Infos.date;
    EXPECT_EQ(Listed(CompareModels(after, expected).Differences), "");
}
