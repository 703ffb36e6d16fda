// damtool on the project's study models, whose Monte-Carlo and incremental runs ask for their text
// files under the names the models keep (none): the tables and reports, and every command;
// DAMTOOL names the tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/tests/OvertoppedSample.h"
#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "engine/Fichier.h"

namespace {

const std::string TestModels = std::string(ANALYSIS_TEST_DATA) + "/";

class DamToolTablesTest : public ::testing::Test {
protected:
    // damtool ARGUMENTS run in the folder "work", its output in stdout.txt and stderr.txt beside
    // that folder; the exit code, -1 when a signal ended the tool.
    int Run(const std::string& arguments)
    {
        const std::string line = "cd '" + Work + "' && " + DAMTOOL + " " + arguments + " > '" + Folder / "stdout.txt" +
                                 "' 2> '" + Folder / "stderr.txt" + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return ReadBytes(Folder / "stdout.txt"); }
    std::string Err() const { return ReadBytes(Folder / "stderr.txt"); }
    // What the commands left in the folder "work".
    std::vector<std::string> Left() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Work)) names.push_back(entry.path().filename());
        return names;
    }

    ScratchFolder Folder;
    const std::string Work = Folder.Folder("work");
};

// The commands ask for tables and reports, not for study files: the studies run as the analysis
// window runs them, their entry is among the tables, and no file is written.
TEST_F(DamToolTablesTest, TablesAndReportsOfTheStudyModelsWriteNoStudyFile)
{
    const struct {
        const char* Model;
        const char* Entry;
    } models[] = {{"unchanged/montecarlo.dam", "[Monte-Carlo simulation]\n"},
                  {"unchanged/incremental.dam", "[Incremental Load Analysis]\n"}};
    for (const auto& m : models)
        for (const std::string command : {"tables", "report", "tables --french"}) {
            SCOPED_TRACE(command + " " + m.Model);
            ASSERT_EQ(Run(command + " '" + TestModels + m.Model + "'"), 0) << Err();
            EXPECT_EQ(Err(), "");
            if (command == "report")
                EXPECT_NE(Out().find("Normal force"), std::string::npos);
            else
                EXPECT_NE(Out().find(m.Entry), std::string::npos);
            EXPECT_EQ(Left(), std::vector<std::string>());
        }
}

// The sample with Usual unticked, both its studies stored on Usual: the tables are those of the
// combinations analysed and of neither study; each study is named on stderr with why it did not
// run, and the command fails, as for any study refused.
TEST_F(DamToolTablesTest, TheTablesOfAModelWhoseStudiesCombinationIsNotAnalysedHoldNoStudy)
{
    ASSERT_EQ(Run("tables '" + TestModels + "sample-usual-unticked.dam'"), 1);
    EXPECT_EQ(Err(), "Probabilistic analysis not run: its load combination Usual is not analysed: select it in "
                     "Parameters > Load Combinations, or choose another in the window \"Probabilistic Analyses\".\n"
                     "Incremental load analysis not run: its load combination Usual is not analysed: select it in "
                     "Parameters > Load Combinations, or choose another in the window \"Incremental Load Analysis - "
                     "Input Parameters\".\n");
    for (const char* entry : {"[Usual]\n", "[Monte-Carlo simulation]\n", "[Incremental Load Analysis]\n"})
        EXPECT_EQ(Out().find(entry), std::string::npos) << entry;
    EXPECT_NE(Out().find("[Flood]\n"), std::string::npos);
    EXPECT_EQ(Left(), std::vector<std::string>());
}

// A model with no load combination ticked, a study asked for: the study is not run, which fails
// the command, and the report says that no combination was analysed and gives no result.
TEST_F(DamToolTablesTest, TheReportOfAModelWithNoCombinationAnalysedSaysSo)
{
    TParametres model = MonteCarloModel(50);
    model.Combination = {};
    for (int k = 1; k <= NLoadCases; ++k) model.LoadCombination.Selected[k] = false;
    const std::string file = Folder / "none.dam";
    ASSERT_TRUE(SaveModelFile(String(file), model));
    ASSERT_EQ(Run("report '" + file + "'"), 1) << Err();
    EXPECT_EQ(Err(), "Probabilistic analysis not run: its load combination Seismic #2 is not analysed: select it in "
                     "Parameters > Load Combinations.\n");
    EXPECT_EQ(Out(), "No load combination was analysed: select one in Parameters > Load Combinations.\n");
}

// A study the model asks for that the run refuses is named on stderr and the command fails, after
// the tables and reports of the analysis itself.
TEST_F(DamToolTablesTest, AStudyTheRunRefusesIsNamedAndFailsTheCommand)
{
    TParametres model = MonteCarloModel(50);
    model.Statistiques.OutputJoint = model.NJoints + 5;
    const std::string file = Folder / "refused.dam";
    ASSERT_TRUE(SaveModelFile(String(file), model));
    for (const std::string command : {"tables", "report"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run(command + " '" + file + "'"), 1);
        EXPECT_EQ(Err(), "Probabilistic analysis not run: the output joint does not exist.\n");
        EXPECT_NE(Out().find(command == "report" ? "Normal force" : "[Usual]"), std::string::npos);
    }
}

// The lines of the table of `entry` in the output of damtool tables, its "[entry]" line first.
std::string Table(const std::string& tables, const std::string& entry)
{
    const size_t start = tables.find("[" + entry + "]\n");
    if (start == std::string::npos) return std::string();
    return tables.substr(start, tables.find("\n[", start + 1) - start);
}

// The overtopped sample, its studies on Flood, with every combination ticked and with Flood alone:
// damtool analyse prints the same rows of Flood, damtool tables the same tables of Flood and of
// both studies, and the studies write the same files, on one thread and on eight.
TEST_F(DamToolTablesTest, ACombinationAloneHasTheResultsOfEveryCombinationTicked)
{
    TParametres all = OvertoppedSampleWithFloodStudies();
    all.Statistiques.SauverResultats = all.Statistiques.SauverOutPutCDF = all.IncrementLoad.SauverResultats = true;
    TParametres alone = all;
    TCombinations& c = alone.Combination;
    c.Usual.Selected = c.Seismic1.Selected = c.Seismic2.Selected = c.PostSeismic.Selected = false;
    ASSERT_TRUE(SaveModelFile(String(Folder / "all.dam"), all));
    ASSERT_TRUE(SaveModelFile(String(Folder / "alone.dam"), alone));
    const auto output = [&](const std::string& arguments) {
        EXPECT_EQ(Run(arguments), 0) << Err();
        return Out();
    };
    const auto floodRows = [](const std::string& rows) {
        std::string flood;
        for (size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1)
            if (rows.compare(rows.find('\t', at), 3, "\t2\t") == 0) flood += rows.substr(at, end + 1 - at);
        return flood;
    };
    const std::string rows = floodRows(output("analyse '" + Folder / "all.dam'"));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), alone.NJoints + 1);
    EXPECT_EQ(floodRows(output("analyse '" + Folder / "alone.dam'")), rows);

    const std::string tables = output("tables '" + Folder / "all.dam'");
    const std::string tablesAlone = output("tables '" + Folder / "alone.dam'");
    EXPECT_EQ(Table(tablesAlone, "Usual"), "");
    for (const char* entry : {"Flood", "Monte-Carlo simulation", "Incremental Load Analysis"}) {
        EXPECT_NE(Table(tables, entry), "") << entry;
        EXPECT_EQ(Table(tablesAlone, entry), Table(tables, entry)) << entry;
    }

    const std::pair<const char*, std::vector<const char*>> studies[] = {
        {"montecarlo", {"PDF_CDF.out", "Statistic.out"}}, {"incremental", {"Incremental.out"}}};
    for (const auto& [study, files] : studies)
        for (const char* threads : {"1", "8"})
            for (const char* model : {"all", "alone"})
                ASSERT_EQ(output(std::string(study) + " '" + Folder / model + ".dam' " + model + threads + " " + threads),
                          std::string(files[0]) + "\n" + (files.size() > 1 ? std::string(files[1]) + "\n" : ""));
    for (const char* file : {"PDF_CDF.out", "Statistic.out", "Incremental.out"})
        for (const char* threads : {"1", "8"}) {
            const std::string expected = ReadBytes(Work + "/all1/" + file);
            EXPECT_FALSE(expected.empty()) << file;
            EXPECT_TRUE(ReadBytes(Work + "/alone" + threads + "/" + file) == expected) << file << " on " << threads;
        }
}

// Every command on every model of the project either does its work or fails with a message:
// none ends with an uncaught exception.
TEST_F(DamToolTablesTest, NoCommandEndsWithAnUncaughtException)
{
    for (const std::string model :
         {"sample.dam", "triangle.dam", "unchanged/montecarlo.dam", "unchanged/incremental.dam"}) {
        const std::string file = "'" + TestModels + model + "'";
        for (const std::string& arguments :
             {"analyse " + file, "loads " + file, "tables " + file, "report --french " + file, "dump " + file,
              "copy " + file + " copy.dam", "workbook " + file + " results results.xlsx", "montecarlo " + file + " mc 1",
              "incremental " + file + " inc 1"}) {
            const int code = Run(arguments);
            EXPECT_TRUE(code == 0 || code == 1) << "damtool " << arguments << ": exit " << code << "\n" << Err();
            if (code == 1) {
                EXPECT_NE(Err(), "") << "damtool " << arguments;
            }
        }
    }
}

}  // namespace
