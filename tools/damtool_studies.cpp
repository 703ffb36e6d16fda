// damtool montecarlo and incremental: the analysis of a model file followed by one of its
// parametric studies, writing the study's text files into a folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The thread count of the optional third argument, else of the environment variable
// DORVANE_THREADS (an empty one counts as none), else every processor. A count that is no whole
// number from 1 to MaxStudyThreads is refused on stderr, naming where it came from: 0.
int ThreadsArgument(const TDamToolArgs& args, const char* command)
{
    const char* variable = std::getenv("DORVANE_THREADS");
    if (args.size() < 3 && (!variable || !*variable))
        return StudyThreadCount();
    const std::string text = args.size() >= 3 ? args[2] : variable;
    if (const int n = StudyThreadsOf(text))
        return n;
    Tell(String("damtool ") + command + ": the thread count " + (args.size() >= 3 ? "THREADS" : "DORVANE_THREADS") + " \"" + text +
         "\" is not a whole number from 1 to " + IntToStr(MaxStudyThreads));
    return 0;
}

// A run without a window that writes every file of the study into one folder, under the last
// part of its stored name, whatever folder the stored name gives: a model cannot write anywhere
// else. It keeps the names of the files written, in order.
class TFolderLongRunHost : public TSilentLongRunHost {
public:
    explicit TFolderLongRunHost(const String& folder) : FFolder(IncludeTrailingPathDelimiter(folder)) {}
    String StudyFilesRemedy(bool) const override
    {
        return "Choose another OUTDIR, or other file names stored in the model";
    }
    String StudyFilePlace(const String& storedName) override { return FFolder + StudyFileLastPart(storedName); }
    String StudyFileName(const String& storedName) override
    {
        Written.push_back(StudyFileLastPart(storedName));
        return StudyFilePlace(storedName);
    }

    std::vector<String> Written;

private:
    String FFolder;
};

// Reads the model, runs the analysis and then the study on THREADS threads, whatever the
// model's request flag says, writing the files the study asks for into OUTDIR, each under the
// last part of its stored name; a request the study refuses (a stored name without a last part,
// two stored names with the same last part among them, a file it cannot write in OUTDIR) fails
// before any step of the study. A thread count refused is a usage error. Prints the names of the
// files the study wrote, and on stderr how many steps it analysed per second.
int RunStudy(const TDamToolArgs& args, const char* command, TStudy study, int (*steps)(const TParametres&),
             const char* stepName)
{
    if (args.size() < 2 || args.size() > 3)
        return ExitUsage;
    const int threads = ThreadsArgument(args, command);
    if (threads < 1)
        return ExitUsage;
    TParametres model;
    if (!ReadModelFile(args[0], model))
        return ExitFailed;
    const String folder(args[1]);
    if (const int refused = MakeFolders(folder)) {
        Tell("Cannot use the folder " + ShownName(folder) + " (" + SystemErrorText(refused) + ")");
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
        Tell(e.Message());
        return ExitFailed;
    }
    for (const String& warning : host.Warnings)
        Tell(warning);
    if (!host.Warnings.empty())
        return ExitFailed;
    for (const String& name : host.Written)
        std::cout << ShownName(name) << "\n";
    const int done = steps(model);
    char rate[160];
    std::snprintf(rate, sizeof rate, "%d %s in %.3f s on %d thread%s: %.0f per second\n", done, stepName, seconds,
                  threads, threads == 1 ? "" : "s", seconds > 0 ? done / seconds : 0.0);
    std::cerr << rate;
    return 0;
}

// damtool montecarlo IN.dam OUTDIR [THREADS]
int MonteCarlo(const TDamToolArgs& args)
{
    return RunStudy(
        args, "montecarlo", [](TParametres& model, ILongRunHost& host) { StatisticalAnalyses(model, host); },
        [](const TParametres& model) { return static_cast<int>(model.StatResult.simulations); }, "simulations");
}

// damtool incremental IN.dam OUTDIR [THREADS]
int Incremental(const TDamToolArgs& args)
{
    return RunStudy(
        args, "incremental", [](TParametres& model, ILongRunHost& host) { IncrementalLoadAnalysis(model, host); },
        [](const TParametres& model) { return static_cast<int>(model.IncrementLoad.AnalysisSteps); }, "steps");
}

const bool studiesRegistered =
    RegisterDamToolCommand({"montecarlo", "IN.dam OUTDIR [THREADS]", MonteCarlo,
                            "analyses the model, runs its Monte-Carlo simulation on THREADS threads (1 to 1024; "
                            "default: DORVANE_THREADS or every processor), writes the files it asks for into OUTDIR "
                            "(each under the last part of its stored name) and prints the simulations per second "
                            "on stderr"}) &&
    RegisterDamToolCommand({"incremental", "IN.dam OUTDIR [THREADS]", Incremental,
                            "analyses the model, runs its incremental-load analysis on THREADS threads, writes "
                            "the file it asks for into OUTDIR (under the last part of its stored name) and prints "
                            "the steps per second on stderr"});

} // namespace
