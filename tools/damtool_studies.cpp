// damtool montecarlo and incremental: the analysis of a model file followed by one of its
// parametric studies, writing the study's text files into a folder.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "analysis/IncrementalLoads.h"
#include "analysis/Statistic.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileSys.h"
#include "tools/damtool.h"

namespace {

using TStudy = void (*)(TParametres& model, ILongRunHost& host);

// The thread count of the optional third argument (1 or more), else the studies' own;
// 0 for an argument that is no such count.
int ThreadsArgument(const TDamToolArgs& args)
{
    if (args.size() < 3)
        return StudyThreadCount();
    size_t end = 0;
    try {
        const int n = std::stoi(args[2], &end);
        return end == args[2].size() && n >= 1 ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The name a file stored in the model gets in the output folder: the last part of the stored
// name, after its last "/" or "\"; empty when that part is empty, "." or "..".
String OutputFileName(const String& storedName)
{
    const String name = ExtractFileName(StringReplace(storedName, "\\", "/", rfReplaceAll));
    return name == "." || name == ".." ? String() : name;
}

// A run without a window that writes every file of the study into one folder, whatever folder
// the stored name gives: a model cannot write anywhere else.
class TFolderLongRunHost : public TSilentLongRunHost {
public:
    explicit TFolderLongRunHost(const String& folder) : FFolder(IncludeTrailingPathDelimiter(folder)) {}
    String StudyFileName(const String& storedName) override { return FFolder + OutputFileName(storedName); }

private:
    String FFolder;
};

// Reads the model, runs the analysis and then the study on THREADS threads, whatever the
// model's request flag says, writing the files the study asks for into OUTDIR, each under the
// last part of its stored name; a stored name without one, or two stored names with the same
// last part, fail before anything runs. Prints
// the names of the files the study wrote, and on stderr how many steps it analysed per second.
int RunStudy(const TDamToolArgs& args, TStudy study, std::vector<String> (*written)(const TParametres&),
             int (*steps)(const TParametres&), const char* stepName)
{
    const int threads = ThreadsArgument(args);
    if (args.size() < 2 || args.size() > 3 || threads < 1)
        return ExitUsage;
    TParametres model;
    if (!ReadModelFile(args[0], model))
        return ExitFailed;
    const std::vector<String> stored = written(model);
    std::vector<String> names;
    for (size_t i = 0; i < stored.size(); ++i) {
        const String name = OutputFileName(stored[i]);
        if (name.IsEmpty()) {
            std::cerr << "Cannot write the file \"" << stored[i] << "\" of the model: its name ends in no file name\n";
            return ExitFailed;
        }
        // Two files the program keeps apart must not become one in the output folder.
        for (size_t k = 0; k < i; ++k)
            if (names[k] == name && StudyFilePath(stored[k]) != StudyFilePath(stored[i])) {
                std::cerr << "Cannot write the files \"" << stored[k] << "\" and \"" << stored[i]
                          << "\" of the model: both would be " << name << "\n";
                return ExitFailed;
            }
        names.push_back(name);
    }
    const String folder(args[1]);
    if (!ForceDirectories(folder)) {
        std::cerr << "Cannot use the folder " << args[1] << "\n";
        return ExitFailed;
    }
    TFolderLongRunHost host(folder);
    host.Threads = threads;
    double seconds = 0;
    try {
        TSilentAnalysisHost analysisHost;
        RunAnalysis(model, analysisHost);
        const auto start = std::chrono::steady_clock::now();
        study(model, host);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const Exception& e) {
        std::cerr << e.Message() << "\n";
        return ExitFailed;
    }
    for (const String& warning : host.Warnings)
        std::cerr << warning << "\n";
    if (!host.Warnings.empty())
        return ExitFailed;
    for (const String& name : names)
        std::cout << name << "\n";
    const int done = steps(model);
    char rate[160];
    std::snprintf(rate, sizeof rate, "%d %s in %.3f s on %d thread%s: %.0f per second\n", done, stepName, seconds,
                  threads, threads == 1 ? "" : "s", seconds > 0 ? done / seconds : 0.0);
    std::cerr << rate;
    return 0;
}

std::vector<String> MonteCarloFiles(const TParametres& model)
{
    std::vector<String> names;
    const TStatistiques& st = model.Statistiques;
    if (st.SauverParametres)
        names.push_back(st.FichierInput);
    if (st.SauverInputCDF)
        names.push_back(st.FichierInCDF);
    if (st.SauverOutPutCDF)
        names.push_back(st.FichierOutCDF);
    if (st.SauverResultats)
        names.push_back(st.FichierOutput);
    return names;
}

std::vector<String> IncrementalFiles(const TParametres& model)
{
    std::vector<String> names;
    if (model.IncrementLoad.SauverResultats)
        names.push_back(model.IncrementLoad.FichierOutput);
    return names;
}

// damtool montecarlo IN.dam OUTDIR [THREADS]
int MonteCarlo(const TDamToolArgs& args)
{
    return RunStudy(
        args, [](TParametres& model, ILongRunHost& host) { StatisticalAnalyses(model, host); }, MonteCarloFiles,
        [](const TParametres& model) { return static_cast<int>(model.StatResult.simulations); }, "simulations");
}

// damtool incremental IN.dam OUTDIR [THREADS]
int Incremental(const TDamToolArgs& args)
{
    return RunStudy(
        args, [](TParametres& model, ILongRunHost& host) { IncrementalLoadAnalysis(model, host); }, IncrementalFiles,
        [](const TParametres& model) { return static_cast<int>(model.IncrementLoad.AnalysisSteps); }, "steps");
}

const bool studiesRegistered =
    RegisterDamToolCommand({"montecarlo", "IN.dam OUTDIR [THREADS]", MonteCarlo,
                            "analyses the model, runs its Monte-Carlo simulation on THREADS threads (default: "
                            "DORVANE_THREADS or every processor), writes the files it asks for into OUTDIR (each "
                            "under the last part of its stored name) and prints the simulations per second on "
                            "stderr"}) &&
    RegisterDamToolCommand({"incremental", "IN.dam OUTDIR [THREADS]", Incremental,
                            "analyses the model, runs its incremental-load analysis on THREADS threads, writes "
                            "the file it asks for into OUTDIR (under the last part of its stored name) and prints "
                            "the steps per second on stderr"});

} // namespace
