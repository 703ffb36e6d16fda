// A new model holds nothing of the model it replaces, and a model read from a file holds only
// the file: compared with a model made from scratch, every field and every array.
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Fichier.h"
#include "engine/tests/ModelComparison.h"
#include "engine/tests/ModelSamples.h"

namespace fs = std::filesystem;

namespace {

const TDateSource Today = [] { return 46366.0; };

TVectorRef VectorOf(std::initializer_list<double> values)
{
    auto v = std::make_shared<TVector>(nullptr);
    v->SetNrOfElem(static_cast<Integer>(values.size()));
    Integer i = 1;
    for (double x : values) v->SetVal(i++, x);
    return v;
}

// The model as an analysis and the studies leave it: loads, results, Monte-Carlo samples,
// densities and histograms, incremental curves, the drawn geometry, the dynamic methods chosen.
TParametres Analysed(TParametres m)
{
    m.ModelGeometry = mgSpillway;
    m.Charges.Seisme.Seismic1 = seDynamic;
    m.Charges.Seisme.Seismic2 = seDynamic;
    m.Donnees.Include(daAnalysed);
    m.Donnees.Include(daMasses);
    for (int c = 1; c <= NLoadCases; ++c) {
        m.Joint.Resultants.Normal[c][0] = -1000 * c;
        m.Joint.Stress.normal.Up[c][0] = 12.5;
        m.Joint.CrackLength.Up[c][0] = 0.5;
        m.Joint.ClosedCrack[c][0] = ccUp;
        m.JointLoad.U[c][0] = 77;
    }
    m.JointLoad.Mqh1[0] = 40;
    m.JointLoad.Wv[0] = -4708.8;
    m.StartingUplift.U[1] = m.JointLoad.U[1].Copy();
    m.JointMaterials[0].InUse = true;
    m.JointMaterials[0].id = 4;
    m.LoadCombination.P[1] = 1;
    m.LoadCombination.Selected[2] = true;
    m.DrainEfficiency.Joint[0] = 0.4;
    m.Cracks.Up[0] = 0.1;
    for (int i = 1; i <= 22; ++i) {
        m.AnalysesStatistiques[i] = VectorOf({1, 2, 3});
        m.StatResult.histogramme[i] = VectorOf({0.5, 0.25});
        m.StatResult.moyenne[i] = i;
    }
    for (int i = 1; i <= 11; ++i) {
        m.StatPDF[i] = VectorOf({0.1, 0.2});
        m.StatCDF[i] = VectorOf({0.3, 1});
    }
    m.Statistiques.Distribution[2] = 3;
    m.UserDefinedPDF.number[2] = 2;
    m.UserDefinedPDF.elem[2] = {1, 2};
    m.UserDefinedPDF.elem[5] = {7};
    m.IncrementLoad.PerformAnalysis = true;
    m.IncrementLoad.AnalysisSteps = 3;
    for (int i = 1; i <= 10; ++i) m.IncrementalResult.histogramme[i] = {60, 61, 62};
    m.Geometry.nUp = 2;
    m.Geometry.RockUp = 99;
    m.Geometry.Up = {{0, 100}, {5, 120}};
    m.Geometry.Down = {{50, 100}};
    return m;
}

struct TUsedModel {
    const char* Name;
    TParametres Model;
};

std::vector<TUsedModel> UsedModels()
{
    TParametres imperial = Analysed(RichModel());
    imperial.unites = US;
    ConvertModelUnits(imperial);
    return {{"new", DefaultModel()},
            {"rich", RichModel()},
            {"analysed", Analysed(DefaultModel())},
            {"rich analysed", Analysed(RichModel())},
            {"imperial analysed", imperial}};
}

TParametres FreshModel()
{
    TParametres m;
    SetDefaultParameters(m, Today);
    return m;
}

std::string Listed(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& p : paths) text += p + "\n";
    return text;
}

}  // namespace

TEST(NewModel, TheComparisonSeesEveryKindOfField)
{
    const TModelDiff same = CompareModels(FreshModel(), FreshModel());
    EXPECT_EQ(Listed(same.Differences), "");
    const TModelDiff d = CompareModels(FreshModel(), Analysed(RichModel()));
    for (const char* path : {".Masses.Elem.Length", ".Force.Elem.Length", ".Charges.Seisme.Seismic1",
                             ".ModelGeometry", ".Geometry.Up.Length", ".AnalysesStatistiques[1].Exists",
                             ".StatPDF[3].Exists", ".StatCDF[11].Exists", ".StatResult.histogramme[22].Values",
                             ".Joint.Resultants.Normal[7][0]", ".JointLoad.Mqh1[0]", ".StartingUplift.U[1].Length",
                             ".Joint.ClosedCrack[1][0]",
                             ".Infos.Titre", ".Donnees", ".UserDefinedPDF.elem[5][0]",
                             ".IncrementalResult.histogramme[10].Length"})
        EXPECT_NE(std::find(d.Differences.begin(), d.Differences.end(), path), d.Differences.end()) << path;
}

// File > New applies the defaults to the current model: whatever it held, the result is the
// model a new program makes, and the documents that shared its arrays keep theirs.
TEST(NewModel, DefaultsOfAnyModelAreTheNewModel)
{
    const TParametres fresh = FreshModel();
    for (const TUsedModel& used : UsedModels()) {
        SCOPED_TRACE(used.Name);
        TParametres current = used.Model;
        const TParametres document = current;  // shares its arrays, as a document window does
        const TModelDiff documentBefore = CompareModels(document, used.Model);
        SetDefaultParameters(current, Today);
        EXPECT_EQ(Listed(CompareModels(current, fresh).Differences), "");
        EXPECT_EQ(CompareModels(document, used.Model).Differences, documentBefore.Differences);
        EXPECT_EQ(current.Masses.Elem.Length(), 0);
        EXPECT_EQ(current.Force.Elem.Length(), 0);
    }
}

// A file read over any current model gives the model the same file gives read over a new one.
TEST(NewModel, AModelReadFromAFileHoldsOnlyTheFile)
{
    const fs::path dir = fs::temp_directory_path() / ("newmodel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct TFile {
        const char* Name;
        TParametres Model;
    };
    TParametres plain = DefaultModel();
    plain.Dim = TDimension{40, 0, 10, 10, {100, 100, 100, 100, 120, 120, 140, 100, 100}};
    for (const TFile& file : {TFile{"plain", plain}, TFile{"rich", RichModel()}}) {
        const String name((dir / (std::string(file.Name) + ".dam")).string());
        TParametres toSave = file.Model;
        ASSERT_TRUE(SaveModelFile(name, toSave));
        TDamFileHostHeadless onNew;
        onNew.Model = FreshModel();
        LectureFichier1_0(onNew, name);
        ASSERT_TRUE(onNew.ProceedFlag());
        for (const TUsedModel& used : UsedModels()) {
            SCOPED_TRACE(std::string(file.Name) + " over " + used.Name);
            TDamFileHostHeadless host;
            host.Model = used.Model;
            LectureFichier1_0(host, name);
            ASSERT_TRUE(host.ProceedFlag());
            EXPECT_EQ(Listed(CompareModels(host.Model, onNew.Model).Differences), "");
        }
    }
    fs::remove_all(dir);
}
