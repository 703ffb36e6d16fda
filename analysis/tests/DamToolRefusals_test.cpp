// damtool on models the program refuses: a file with a value out of its bounds, and a model whose
// loads are no numbers. Each command fails with the message and prints no result; DAMTOOL names
// the tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "analysis/tests/StudyModel.h"
#include "analysis/tests/StudyTestSupport.h"
#include "engine/Fichier.h"

namespace {

class DamToolRefusalsTest : public ::testing::Test {
protected:
    // damtool COMMAND ARGUMENTS, its output in stdout.txt and stderr.txt; the exit code.
    int Run(const std::string& arguments)
    {
        const std::string line = std::string(DAMTOOL) + " " + arguments + " > '" + Folder / "stdout.txt" + "' 2> '" +
                                 Folder / "stderr.txt" + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The model's file image as the writer makes it, whatever it holds.
    std::string Write(const std::string& name, TParametres model)
    {
        std::vector<Byte> bytes;
        EcritureFichier(bytes, model);
        std::ofstream(Folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "'" + Folder / name + "'";
    }

    ScratchFolder Folder;
};

TEST_F(DamToolRefusalsTest, EveryCommandRefusesTheModelAndPrintsNoResult)
{
    TParametres reservoir = MonteCarloModel(20);
    reservoir.Reservoir.NormalUp = 1e308;
    const std::string outOfBounds = Write("reservoir.dam", reservoir);
    TParametres water = MonteCarloModel(20);
    water.Reservoir.WaterWeight = 1e307;
    const std::string overflowing = Write("water.dam", water);
    const std::string fileMessage = "The file is not opened. Reservoir operating level: Upstream elevation = 1E308 m "
                                    "is not between -1000000 and 1000000 m.\n";
    const std::regex resultMessage("(The analysis gives no results: joint \\d+.* is (infinite|not a number)\\.\n)");
    const std::regex notANumber("(^|[^A-Za-z])-?(nan|inf|NAN|INF)([^A-Za-z]|$)");
    for (const std::string command :
         {"analyse", "loads", "tables", "report", "montecarlo", "incremental", "workbook"}) {
        auto run = [&](const std::string& file) {
            const std::string tail = command == "workbook"   ? " results '" + Folder / "out.xlsx" + "'"
                                     : command == "montecarlo" || command == "incremental" ? " '" + Folder / "out" + "'"
                                                                                           : "";
            return Run(command + " " + file + tail);
        };
        EXPECT_EQ(run(outOfBounds), 1) << command;
        EXPECT_EQ(ReadBytes(Folder / "stderr.txt"), fileMessage) << command;
        EXPECT_EQ(ReadBytes(Folder / "stdout.txt"), "") << command;
        EXPECT_EQ(run(overflowing), 1) << command;
        const std::string message = ReadBytes(Folder / "stderr.txt");
        EXPECT_TRUE(std::regex_match(message, resultMessage)) << command << ": " << message;
        EXPECT_FALSE(std::regex_search(ReadBytes(Folder / "stdout.txt"), notANumber)) << command;
    }
}

} // namespace
