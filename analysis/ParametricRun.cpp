/*
 * Runs the probabilistic and the incremental load study of a model and holds what the two share.
 * ParametricRuns hands the host two functions that go through RunStudy, so that the exceptions it
 * handles end as a message at the host and a Failed outcome. The steps of a study pass through a
 * ring of slots: the calling thread prepares and collects blocks, while worker threads, each with
 * a model of its own, analyse them. Around that stand the checks of the output file names, the
 * choice of the load combination, the reading of joint results, and the text files, which a set
 * commits together.
 */
#include "analysis/ParametricRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "analysis/CombinationAnalysis.h"
#include "analysis/IncrementalLoads.h"
#include "analysis/JointChecks.h"
#include "analysis/Statistic.h"
#include "engine/Loads.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/Threads.h"

namespace {

// The study run, its failure told through the host; a refused analysis names the study itself.
TStudyOutcome RunStudy(ILongRunHost& host, const char* study, const std::function<TStudyOutcome()>& run)
{
    String reason;
    try {
        return run();
    } catch (const EAnalysisRefused& e) {
        // The refusal's message goes out as it stands, without the "stopped:" wording and the
        // closing full stop that the other failures get below.
        host.FailLongRun(e.Message());
        return TStudyOutcome::Failed;
    } catch (const Exception& e) {
        reason = e.Message();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so this handler has to stand before the next
        // one, or the message would be the library's own what() text.
        reason = "the program ran out of memory";
    } catch (const std::exception& e) {
        reason = String(e.what());
    }
    // Strings count from 1, so the character at Length() is the last one; the test for an empty
    // reason comes first because there is no such character then.
    if (reason.IsEmpty() || reason[reason.Length()] != u'.')
        reason += ".";
    host.FailLongRun(String(study) + " stopped: " + reason);
    return TStudyOutcome::Failed;
}

} // namespace

// The returned functions hold the host by reference, so the host must outlive them; the small
// outcome helper is a local and is therefore captured by copy.
TParametricRuns ParametricRuns(ILongRunHost& host)
{
    TParametricRuns runs;
    // A study that ran fewer steps than it was asked for was stopped.
    auto outcome = [](bool ran, int done, int asked) {
        // With 1000 steps asked for, 400 done gives Stopped and 1000 gives Done; a study that did
        // not run gives NotRun whatever the counts left in the model say.
        return !ran ? TStudyOutcome::NotRun : done < asked ? TStudyOutcome::Stopped : TStudyOutcome::Done;
    };
    runs.StatisticalAnalyses = [&host, outcome](TParametres& model) {
        return RunStudy(host, "Probabilistic analysis", [&] {
            // The result is kept in a variable first because the arguments of a call are evaluated
            // in no fixed order, and the number of simulations has to be read after the run.
            const bool ran = StatisticalAnalyses(model, host);
            return outcome(ran, model.StatResult.simulations, SimulationsAsked(model.Statistiques));
        });
    };
    runs.IncrementalLoadAnalysis = [&host, outcome](TParametres& model) {
        return RunStudy(host, "Incremental load analysis", [&] {
            const bool ran = IncrementalLoadAnalysis(model, host);
            return outcome(ran, model.IncrementLoad.AnalysisSteps, IncrementalStepsAsked(model.IncrementLoad));
        });
    };
    return runs;
}

// Takes the text only if the whole of it is a decimal number from 1 to MaxStudyThreads, and gives
// 0 otherwise. The digit test is needed because from_chars stops at the first foreign character
// and would read "8x" as 8; a number too large for an int makes from_chars report an error and
// also ends as 0.
int StudyThreadsOf(const std::string& text)
{
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    int n = 0;
    const bool read = std::from_chars(text.data(), text.data() + text.size(), n).ec == std::errc();
    return digits && read && n >= 1 && n <= MaxStudyThreads ? n : 0;
}

// The environment variable wins over the processor count; a value StudyThreadsOf turns down counts
// as not set. The result is at least 1, so callers can divide work by it.
int StudyThreadCount()
{
    if (const char* text = std::getenv("DORVANE_THREADS"))
        if (const int n = StudyThreadsOf(text))
            return n;
    return std::max(static_cast<int>(TThread::ProcessorCount()), 1);
}

String ILongRunHost::StudyFilesRemedy(bool monteCarlo) const
{
    const char* window =
        monteCarlo ? "Probabilistic Analyses - Output Options" : "Incremental Load Analysis - Output Options";
    return String("Choose other file names in the window \"") + window + "\"";
}

// Gives the full path of a stored name: "out\a.txt" becomes "out/a.txt" and is put after the
// folder. A name that starts with PathDelim, or any name when the folder is empty, is expanded on
// its own. The empty name must leave before name[1] is read.
String StudyFilePath(const String& storedName, const String& folder)
{
    const String name = StringReplace(storedName, "\\", "/", rfReplaceAll);
    if (name.IsEmpty())
        return String();
    const bool relative = name[1] != PathDelim && !folder.IsEmpty();
    return ExpandFileName(NativePath(relative ? IncludeTrailingPathDelimiter(folder) + name : name));
}

// Empty means the stored name names no file: it ends in a separator, as "out\" does, or its last
// part is "." or "..", which are folders.
String StudyFileLastPart(const String& storedName)
{
    const String name = ExtractFileName(StringReplace(storedName, "\\", "/", rfReplaceAll));
    return name == "." || name == ".." ? String() : name;
}

namespace {

// A checked option gets its row even when the stored name is empty, so that StudyFilesProblem can
// report it.
void AddCheckedRow(std::vector<TStudyFileRow>& rows, bool checked, const char* caption, const TString255& stored)
{
    if (checked)
        rows.push_back({caption, stored.ToString()});
}

} // namespace

std::vector<TStudyFileRow> StudyFileRows(const TStatistiques& st)
{
    std::vector<TStudyFileRow> rows;
    AddCheckedRow(rows, st.SauverParametres, "Save Input Parameter in File:", st.FichierInput);
    AddCheckedRow(rows, st.SauverInputCDF, "Save Input PDF/CDF in File:", st.FichierInCDF);
    AddCheckedRow(rows, st.SauverOutPutCDF, "Save output CDF/PDF in File:", st.FichierOutCDF);
    AddCheckedRow(rows, st.SauverResultats, "Save output Parameter in File:", st.FichierOutput);
    return rows;
}

std::vector<TStudyFileRow> StudyFileRows(const TIncrementLoad& il)
{
    std::vector<TStudyFileRow> rows;
    AddCheckedRow(rows, il.SauverResultats, "Save Analysis in File:", il.FichierOutput);
    return rows;
}

// The probabilistic rows come first; StudyFilesProblem relies on this order to tell from a row's
// index which study it belongs to.
std::vector<TStudyFileRow> StudyFileRows(const TParametres& model, bool monteCarlo, bool incremental)
{
    std::vector<TStudyFileRow> rows = monteCarlo ? StudyFileRows(model.Statistiques) : std::vector<TStudyFileRow>();
    if (incremental)
        for (const TStudyFileRow& row : StudyFileRows(model.IncrementLoad))
            rows.push_back(row);
    return rows;
}

// The trailing delimiter matters to Holds: without it "/a/study2/x" would pass as a file of
// "/a/study". An empty Folder stands for the current directory.
String TStudyFiles::FolderName() const
{
    return IncludeTrailingPathDelimiter(ExpandFileName(Folder.IsEmpty() ? GetCurrentDir() : Folder));
}

// Compares the start of the name with the folder, so a file in a subfolder is held too. The name
// has to be a full path already, as Path gives it, and a name shorter than the folder cannot
// match.
bool TStudyFiles::Holds(const String& fileName) const
{
    const String base = FolderName();
    return Copy(fileName, 1, base.Length()) == base;
}

// Remembers the full path rather than the stored name, so two spellings of one file that expand
// alike are kept once.
void TStudyFiles::Choose(const String& storedName)
{
    const String path = Path(storedName);
    if (!path.IsEmpty() && std::find(Chosen.begin(), Chosen.end(), path) == Chosen.end())
        Chosen.push_back(path);
}

// Lists, in row order and once each, the files that lie outside the folder and that Choose has not
// been told of.
std::vector<String> TStudyFiles::Unchosen(const std::vector<TStudyFileRow>& rows) const
{
    std::vector<String> files;
    for (const TStudyFileRow& row : rows) {
        if (StudyFileLastPart(row.Stored).IsEmpty())
            continue;
        const String path = Path(row.Stored);
        if (!Holds(path) && std::find(Chosen.begin(), Chosen.end(), path) == Chosen.end() &&
            std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    }
    return files;
}

namespace {

// Why the file a row names cannot be written where the host puts it, after "names", the file named
// as it is shown, with the reason the system gave where a look or a check of access failed; empty
// when it can. Only a refusal of writing is "cannot be written to"; a check that failed otherwise
// (the disk failing, memory running out) is a look that failed.
String PlaceProblem(const String& place)
{
    // The checks go from the nearest obstacle outward and the first one met is reported: the place
    // itself, its folder, writing to the folder, then writing to the file.
    const String file = "the file " + ShownName(place), folder = ExtractFileDir(place);
    auto because = [](int error) { return " (" + SystemErrorText(error) + ")"; };
    auto missing = [](int error) { return error == ENOENT || error == ENOTDIR; };
    auto refusal = [](int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; };
    bool isFolder = false;
    const int atPlace = LookAt(place, isFolder);
    if (atPlace == 0 && isFolder)
        return ShownName(place) + ", which is a folder";
    // A file that does not exist yet is no obstacle here, since the study may create it; any other
    // error of the look is one.
    if (atPlace != 0 && !missing(atPlace))
        return file + ", which could not be looked at" + because(atPlace);
    // A folder path that turns out to be a plain file is told as a folder that does not exist,
    // like one the system reports missing.
    if (const int atFolder = LookAt(folder, isFolder); missing(atFolder) || (atFolder == 0 && !isFolder))
        return file + ", whose folder does not exist";
    else if (atFolder != 0)
        return file + ", whose folder could not be looked at" + because(atFolder);
    if (const int refused = WriteRefusal(folder))
        return file + (refusal(refused) ? ", whose folder cannot be written to" : ", whose folder could not be looked at") + because(refused);
    // Access to the file itself is asked about when it exists; for a new file the folder's answer
    // above is enough.
    if (const int refused = atPlace == 0 ? WriteRefusal(place) : 0)
        return file + (refusal(refused) ? ", which cannot be written to" : ", which could not be looked at") + because(refused);
    return String();
}

// "the output options "A" and "B" both name", "the output options "A", "B" and "C" all name".
String RowsNaming(const std::vector<TStudyFileRow>& rows, const std::vector<size_t>& named)
{
    // For three rows the separators are nothing, ", " and " and ", the last one chosen when n + 1
    // reaches the size. The caller passes two rows or more, which the closing "both" or "all"
    // depends on.
    String text = "the output options ";
    for (size_t n = 0; n < named.size(); ++n)
        text += String(n == 0 ? "" : n + 1 < named.size() ? ", " : " and ") + "\"" + rows[named[n]].Caption + "\"";
    return text + (named.size() == 2 ? " both name" : " all name");
}

} // namespace

// Checks the files of the study about to run, told by monteCarlo, and returns the reasons joined
// by "; ", or an empty text when there are none. The rows of the other study join in when that
// study is switched on, so that a file named by both is found, but a problem that concerns the
// other study alone is not reported.
String StudyFilesProblem(const TParametres& model, bool monteCarlo, ILongRunHost& host)
{
    const bool withMonteCarlo = monteCarlo || model.Statistiques.AnalysesDemandees;
    const bool withIncremental = !monteCarlo || model.IncrementLoad.PerformAnalysis;
    const std::vector<TStudyFileRow> rows = StudyFileRows(model, withMonteCarlo, withIncremental);
    const size_t monteCarloRows = withMonteCarlo ? StudyFileRows(model.Statistiques).size() : 0;
    // With 3 probabilistic rows, rows 0 to 2 are own when monteCarlo is true, and rows from 3 on
    // when it is false.
    auto own = [&](size_t i) { return (i < monteCarloRows) == monteCarlo; };
    std::vector<String> reasons;
    bool unwritable = false;
    std::vector<String> places;
    for (size_t i = 0; i < rows.size(); ++i) {
        const String caption = String("\"") + rows[i].Caption + "\"";
        const bool named = !StudyFileLastPart(rows[i].Stored).IsEmpty();
        if (own(i) && rows[i].Stored.IsEmpty())
            reasons.push_back("the output option " + caption + " is checked but its file name is empty");
        else if (own(i) && !named)
            reasons.push_back("the output option " + caption + " is checked but its file name \"" + ShownName(rows[i].Stored) +
                              "\" names no file");
        // A row that names no file still gets an empty place, which keeps places and rows matched
        // index for index.
        places.push_back(named ? host.StudyFilePlace(rows[i].Stored) : String());
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // A place is handled at the first row that names it: std::find over the rows before i
        // returns the end of that range when none of them has it.
        if (places[i].IsEmpty() || std::find(places.begin(), places.begin() + i, places[i]) != places.begin() + i)
            continue;
        std::vector<size_t> naming;
        for (size_t k = i; k < rows.size(); ++k)
            if (places[k] == places[i])
                naming.push_back(k);
        // The entries of naming are row indices, so own can test them directly; a place with no
        // own row belongs to the other study and is passed over.
        const auto ownRow = std::find_if(naming.begin(), naming.end(), own);
        if (ownRow == naming.end())
            continue;
        if (naming.size() > 1)
            reasons.push_back(RowsNaming(rows, naming) + " the file " + ShownName(places[i]));
        if (const String problem = PlaceProblem(places[i]); !problem.IsEmpty()) {
            reasons.push_back("the output option \"" + String(rows[*ownRow].Caption) + "\" names " + problem);
            unwritable = true;
        }
    }
    String text;
    for (const String& reason : reasons)
        text += (text.IsEmpty() ? "" : "; ") + reason;
    // The advice to choose other names is added once, and for places that cannot be written; empty
    // names and names used twice already say what to change.
    if (unwritable)
        text += ". " + host.StudyFilesRemedy(monteCarlo);
    return text;
}

// Makes the model one worker analyses. Workers run at the same time, so an array that an analysis
// writes must not be shared between them: the input, joint and geometry arrays go through the Own
// functions, and the copy lets go of the histograms and statistics.
TParametres WorkerModel(const TParametres& model)
{
    TParametres m = model;
    OwnInputArrays(m);
    OwnJointArrays(m.Joint, m.JointLoad);
    Own(m.Geometry.Up);
    Own(m.Geometry.Down);
    for (DynArray<double>& steps : m.IncrementalResult.histogramme)
        steps = DynArray<double>();
    for (TVectorRef& v : m.AnalysesStatistiques)
        v.reset();
    for (TVectorRef& v : m.StatPDF)
        v.reset();
    for (TVectorRef& v : m.StatCDF)
        v.reset();
    for (TVectorRef& v : m.StatResult.histogramme)
        v.reset();
    return m;
}

namespace {

// The blocks of a study on their way: prepared by the calling thread, analysed by a worker,
// collected by the calling thread, which then reuses the slot.
class TStudyPipeline {
public:
    // The steps are held by reference and must outlive the pipeline. The models are complete
    // before the first thread starts, because a growing vector moves its elements and a worker
    // keeps a reference to its model. Threads start in the body, when the lock and the condition
    // variables, declared after them, exist.
    TStudyPipeline(const TParametres& model, int threads, const TStudySteps& steps)
        : FSteps(steps), FSlots(static_cast<size_t>(threads) * 3), FStates(FSlots.size(), sFree)
    {
        for (int i = 0; i < threads; ++i)
            FModels.push_back(WorkerModel(model));
        for (int i = 0; i < threads; ++i)
            FWorkers.emplace_back([this, i] { Work(FModels[static_cast<size_t>(i)]); });
    }
    // Also ends the workers when Run leaves by an exception of Prepare, Collect or the host. A
    // block being analysed is finished, while prepared blocks not yet claimed are dropped.
    ~TStudyPipeline()
    {
        {
            std::lock_guard lock(FLock);
            // Set under the lock, so a worker cannot test the flag, miss the change and then sleep
            // through the notification.
            FClosing = true;
        }
        FWork.notify_all();
        for (std::thread& worker : FWorkers)
            worker.join();
    }

    // Runs on the calling thread, which alone calls Prepare, Collect and the host, each time with
    // the lock released so that the workers go on. A round fills free slots, collects analysed
    // ones, tests for the end, then waits. Returns the number of steps collected.
    int Run(ILongRunHost& host)
    {
        using Clock = std::chrono::steady_clock;
        const int blocks = (FSteps.Total + FSteps.BlockSize - 1) / FSteps.BlockSize;
        int prepared = 0, collected = 0, done = 0;
        bool proceed = true;
        auto nextEvents = Clock::now();
        std::unique_lock lock(FLock);
        for (;;) {
            while (proceed && !FFailure && prepared < blocks && FStates[Slot(prepared)] == sFree) {
                TStudyBlock& block = FSlots[Slot(prepared)];
                // Steps count from 1. With Total 10 and BlockSize 4 there are 3 blocks, and the
                // last, prepared = 2, gets First 9 and Count 2.
                block.First = prepared * FSteps.BlockSize + 1;
                block.Count = std::min(FSteps.BlockSize, FSteps.Total - block.First + 1);
                // The slot can be filled without the lock: no worker claims a block until
                // FPrepared has passed it.
                lock.unlock();
                FSteps.Prepare(block);
                lock.lock();
                FStates[Slot(prepared)] = sPrepared;
                FPrepared = ++prepared;
                FWork.notify_one();
                // Preparing takes its time too (slow draws): the events, the stop button among
                // them, are looked at between two blocks, not only once every slot is full.
                if (Clock::now() >= nextEvents)
                    break;
            }
            // Blocks are collected in the order of their slots as they become ready, which need
            // not be the order of their numbers, so Collect cannot count on the latter.
            for (size_t s = 0; s < FSlots.size(); ++s)
                if (FStates[s] == sAnalysed) {
                    // After a failure the analysed blocks are no longer collected, yet their slots
                    // are freed and counted, or the test for the end below would not come true.
                    const bool failed = FFailure != nullptr;
                    lock.unlock();
                    if (!failed)
                        FSteps.Collect(FSlots[s]);
                    done += FSlots[s].Count;
                    lock.lock();
                    FStates[s] = sFree;
                    ++collected;
                }
            // After a stop the blocks already prepared are still analysed and collected, so the
            // steps done run from 1 to done without a gap.
            if (collected == prepared && (prepared == blocks || !proceed || FFailure))
                break;
            // Wakes for an analysed block or when the next look at the events is due, which keeps
            // the stop button alive while long blocks are analysed.
            FDone.wait_until(lock, nextEvents, [&] {
                return std::find(FStates.begin(), FStates.end(), sAnalysed) != FStates.end();
            });
            if (Clock::now() >= nextEvents) {
                lock.unlock();
                host.SetPercentDone(PercentOf(done, FSteps.Total));
                host.ProcessPendingEvents();
                // A stop ends the preparing of further blocks; it does not interrupt those on
                // their way.
                proceed = host.ProceedFlag();
                nextEvents = Clock::now() + std::chrono::milliseconds(10);
                lock.lock();
            }
        }
        if (FFailure)
            std::rethrow_exception(FFailure);
        // The host sees the end as it sees every step of the serial run.
        lock.unlock();
        host.SetPercentDone(PercentOf(done, FSteps.Total));
        host.ProcessPendingEvents();
        return done;
    }

private:
    enum TState { sFree, sPrepared, sAnalysed };

    // Blocks go round the ring: with 4 threads there are 12 slots, and block 13 uses slot 1 once
    // block 1 has been collected.
    size_t Slot(int block) const { return static_cast<size_t>(block) % FSlots.size(); }

    void Work(TParametres& model)
    {
        std::unique_lock lock(FLock);
        for (;;) {
            FWork.wait(lock, [&] { return FClosing || FClaimed < FPrepared; });
            // Closing is tested before claiming, so blocks still waiting do not delay the
            // destructor.
            if (FClosing)
                return;
            // Claimed under the lock, so two workers cannot take one block and blocks are claimed
            // in rising order, which the choice of the failure below needs.
            const int block = FClaimed++;
            const size_t slot = Slot(block);
            lock.unlock();
            try {
                FSteps.Analyse(model, FSlots[slot]);
            } catch (...) {
                // The failure of the first block that fails is the one raised, as on one thread:
                // the blocks before it were claimed before it and end too.
                std::lock_guard failureLock(FLock);
                if (!FFailure || block < FFailureBlock) {
                    FFailure = std::current_exception();
                    FFailureBlock = block;
                }
            }
            // The lock taken in the handler is released by now; std::mutex cannot be locked twice
            // by one thread.
            lock.lock();
            // A block that failed is marked analysed too, since Run waits until every prepared
            // block has come back.
            FStates[slot] = sAnalysed;
            FDone.notify_one();
        }
    }

    const TStudySteps& FSteps;
    // FSlots and FStates go together index for index. A slot's state is read and changed under
    // FLock; its block belongs to the calling thread while free or analysed, and to one worker
    // once claimed.
    std::vector<TStudyBlock> FSlots;
    std::vector<TState> FStates;
    std::vector<TParametres> FModels;
    std::vector<std::thread> FWorkers;
    std::mutex FLock;
    std::condition_variable FWork, FDone;
    // Counts of blocks, with FClaimed at most FPrepared; the blocks between them are ready and
    // wait for a worker.
    int FPrepared = 0, FClaimed = 0;
    bool FClosing = false;
    std::exception_ptr FFailure;
    int FFailureBlock = 0;
};

} // namespace

// BlockSize must be above zero. A Total of 0 returns before a thread is started, which also keeps
// the bounds of the clamp in order, and no more workers are started than there are blocks.
int AnalyseStudySteps(const TParametres& model, ILongRunHost& host, int threads, const TStudySteps& steps)
{
    const int blocks = (steps.Total + steps.BlockSize - 1) / steps.BlockSize;
    if (blocks < 1)
        return 0;
    TStudyPipeline pipeline(model, std::clamp(threads, 1, blocks), steps);
    return pipeline.Run(host);
}

// Calls work for 0 to count - 1, in no fixed order and from several threads at once, so work must
// bear that. The calling thread takes its share: 4 threads means 3 helpers, and with one thread
// everything runs on the caller.
void ParallelFor(int threads, int count, const std::function<void(int)>& work)
{
    std::atomic<int> next = 0;
    std::mutex lock;
    std::exception_ptr failure;
    int failed = count;
    auto run = [&] {
        for (int i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                // The failure of the lowest call is the one raised, whatever the threads' pace.
                std::lock_guard failureLock(lock);
                if (i < failed) {
                    failure = std::current_exception();
                    failed = i;
                }
                // Hands out no further calls. Every index below the failing one was taken before
                // it and still runs to its end, so a lower failure can yet replace this one.
                next = count;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(threads, count); ++t)
        helpers.emplace_back(run);
    // The handler inside run keeps a failure of work from leaving here, so the helpers are joined
    // before it is raised.
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Cases 4 and 6 are left out because they are analysed along with 3 and 5, as AnalyseCombination
// does.
bool IsParametricCombination(int c)
{
    return c == 1 || c == 2 || c == 3 || c == 5 || c == 7;
}

// The safety factors of the seismic combinations are read from the case that follows: 3 gives 4, 5
// gives 6, and the others give themselves.
int SafetyFactorCase(int c)
{
    return c == 3 || c == 5 ? c + 1 : c;
}

String CombinationName(int c)
{
    switch (c) {
    case 1: return "Usual";
    case 2: return "Flood";
    case 3: return "Seismic #1";
    case 5: return "Seismic #2";
    case 7: return "Post-seismic";
    default: return Format("Combination %d", {c});
    }
}

// A seismic combination needs both its cases ticked, 3 with 4 or 5 with 6; for the others the two
// tests look at the same case.
bool CombinationTicked(const TParametres& model, int c)
{
    return IsParametricCombination(c) && CaseTicked(model, c) && CaseTicked(model, SafetyFactorCase(c));
}

// The advice to choose another combination is left out when none is ticked, as there would be
// nothing to choose.
String CombinationNotAnalysed(const TParametres& model, int c, const char* window)
{
    const String reason = "its load combination " + CombinationName(c) +
                          " is not analysed: select it in Parameters > Load Combinations";
    if (StudyCombination(model, c).Combination == 0)
        return reason;
    return reason + ", or choose another in the window \"" + window + "\"";
}

// Takes 0 as combination 1 and falls back on the first ticked one, with a notice. With 5 stored
// but unticked and 2 the first ticked, the result is 2 and "Seismic #2 is not selected ... runs on
// Flood." Combination 0 means nothing can be run.
TStudyCombination StudyCombination(const TParametres& model, int c)
{
    const int stored = c == 0 ? 1 : c;
    if (CombinationTicked(model, stored))
        return {stored, String()};
    for (int first : {1, 2, 3, 5, 7})
        if (CombinationTicked(model, first))
            return {first, CombinationName(stored) + " is not selected in Parameters > Load Combinations: the analysis "
                                                     "runs on " + CombinationName(first) + "."};
    return {0, "No load combination is selected in Parameters > Load Combinations: the analysis cannot run."};
}

void AnalyseCombination(TParametres& model, int c, int j)
{
    AnalyseLoads(model, c, j);
    if (c == 3 || c == 5)
        AnalyseLoads(model, c + 1, j);
}

// Case 1 is analysed before any other: c = 3 leads to the cases 1, 3 and 4, and c = 1 to a single
// analysis.
void ReanalyseJoint(TParametres& model, int c, int j)
{
    AnalyseLoads(model, 1, j);
    if (c != 1)
        AnalyseCombination(model, c, j);
}

// A failure is not passed on; instead the model loses its daAnalysed mark, so results left half
// made do not count as an analysis.
void KeepAnalysis(TParametres& model, const std::function<void()>& reanalyse)
{
    try {
        reanalyse();
    } catch (...) {
        model.Donnees.Exclude(daAnalysed);
    }
}

void ComputeSeismicLoads(TParametres& model, int j)
{
    ComputeConcreteInertia(model, j);
    ComputeMassInertia(model, j);
    ComputeHydrodynamicLoads(model, j, model.CoeffSis.SlopeCorr);
    ComputeSiltDynamicLoads(model, j);
    ComputePseudoDynamicLoads(model, j);
}

// Reads result q of combination c at joint j. Cracks, stresses, position and uplift come from case
// c itself, the safety factors from SafetyFactorCase(c). Crack lengths are multiplied by 100 and
// the downstream one is negated: 0.25 is given as 25 upstream and as -25 downstream. An unknown q
// gives 0.
double JointResult(const TParametres& model, int q, int c, int j)
{
    const TJoint& joint = model.Joint;
    const int s = SafetyFactorCase(c);
    switch (q) {
    case 1: return joint.CrackLength.Up[c][j] * 100;
    case 2: return -joint.CrackLength.Down[c][j] * 100;
    case 3: return joint.SafetyFactor.Sliding.Peak[s][j];
    case 4: return joint.SafetyFactor.Sliding.Residual[s][j];
    case 5: return joint.SafetyFactor.Overturning.Up[s][j];
    case 6: return joint.SafetyFactor.Overturning.Down[s][j];
    case 7: return joint.SafetyFactor.Uplifting[s][j];
    case 8:
    case 9: {
        // The stresses of a failed joint are withheld as NoValue, so a caller must expect that
        // value for 8 and 9. Otherwise 8 is the smaller and 9 the larger of the two face stresses.
        if (JointFailure(model, c, j) != jfNone)
            return NoValue;
        const double up = joint.Stress.normal.Up[c][j], down = joint.Stress.normal.Down[c][j];
        return q == 8 ? MinDouble(up, down) : MaxDouble(up, down);
    }
    case 10: return joint.Resultants.Position[c][j];
    case 11: return model.JointLoad.U[c][j];
    default: return 0;
    }
}

// Looks at the values JointResult draws on, with the same split between c and s, but without its
// scaling. The first one in the list that is not finite is named, as in "joint 4: the uplifting
// safety factor is infinite"; empty when all are finite.
String NonFiniteJointResult(const TParametres& model, int c, int j)
{
    const TJoint& joint = model.Joint;
    const TSafetyFactor& f = joint.SafetyFactor;
    const int s = SafetyFactorCase(c);
    const std::pair<const char*, double> results[] = {
        {"the upstream crack length", joint.CrackLength.Up[c][j]},
        {"the downstream crack length", joint.CrackLength.Down[c][j]},
        {"the sliding safety factor (peak)", f.Sliding.Peak[s][j]},
        {"the sliding safety factor (residual)", f.Sliding.Residual[s][j]},
        {"the overturning safety factor toward upstream", f.Overturning.Up[s][j]},
        {"the overturning safety factor toward downstream", f.Overturning.Down[s][j]},
        {"the uplifting safety factor", f.Uplifting[s][j]},
        {"the upstream normal stress", joint.Stress.normal.Up[c][j]},
        {"the downstream normal stress", joint.Stress.normal.Down[c][j]},
        {"the resultant position", joint.Resultants.Position[c][j]},
        {"the final uplift force", model.JointLoad.U[c][j]}};
    for (const auto& [name, v] : results)
        if (!std::isfinite(v))
            return Format("joint %d: ", {j}) + name + (std::isnan(v) ? " is not a number" : " is infinite");
    return String();
}

// With G at 100 and Fdown at 60, kept levels of 102 and 61 give 1 / 2 = 0.5. Levels below their
// reference count as 0, and without overtopping the ratio is 1, tested first because overtopping
// is the divisor.
double DownstreamRatio(const TParametres& model, double keptUp, double keptDown)
{
    const double overtopping = std::max(keptUp - model.Dim.Elev.G, 0.0);
    const double downstream = std::max(keptDown - model.Dim.Elev.Fdown, 0.0);
    if (overtopping == 0)
        return 1;
    if (downstream == 0)
        return 0;
    return downstream / overtopping;
}

// Gives -1 when there is no force or when NForces goes beyond the array, so a caller tests the
// sign before indexing.
int LastForceIndex(const TParametres& model)
{
    const int last = model.NForces - 1;
    return last >= 0 && last < model.Force.Elem.Length() ? last : -1;
}

int JointMaterialIndex(const TParametres& model, int j)
{
    const int m = model.Joint.mat[j];
    return m >= 0 && m < model.JointMaterials.Length() ? m : -1;
}

const char* const NoValueMark = "-";

// The study files are written in code page 1252. A decimal separator that does not survive the way
// there and back, such as the Arabic U+066B, is replaced by a point.
TFormatSettings StudyFileSettings(const TFormatSettings& settings)
{
    TFormatSettings fileSettings = settings;
    const std::u16string sign(1, settings.DecimalSeparator);
    if (Cp1252ToUtf16(Utf16ToCp1252(sign)) != sign)
        fileSettings.DecimalSeparator = u'.';
    return fileSettings;
}

// The text for a missing value fills the column: for a width of 10, 8 spaces, the mark and a
// space. The width must be at least 2, since the count of spaces is unsigned.
TStudyColumn::TStudyColumn(const String& mask, int width, const TFormatSettings& settings)
    : FMask(mask, StudyFileSettings(settings)), FNoValue(std::string(static_cast<size_t>(width - 2), ' ') + NoValueMark + " ")
{
}

// The most Write can put out for one value, whichever of the two forms it takes; the caller's
// buffer needs that much for each column.
size_t TStudyColumn::Room() const { return std::max(FMask.Room(), FNoValue.size()); }

// Returns the position after the last character, so columns can be written one after another. NaN
// and infinity are written as the mark.
char* TStudyColumn::Write(char* out, double value) const
{
    if (std::isfinite(value))
        return FMask.Write(out, value);
    return std::copy(FNoValue.begin(), FNoValue.end(), out);
}

// A total below 1 counts as finished, which also avoids the division by zero; 1 of 3 gives 33.
int PercentOf(int done, int total)
{
    return total < 1 ? 100 : static_cast<int>(Round(static_cast<double>(done) / total * 100));
}

// Keeps the inputs as they were so that Restore can put them back. A material or force index of -1
// means there is none to keep.
TKeptInputs::TKeptInputs(const TParametres& model, int jointMaterial)
    : FReservoir(model.Reservoir), FAcc(model.Acc), FChopra(model.ChopraC), FPostTension(model.PostTension), FDrainage(model.Drainage),
      FDebrisForce(model.DebrisFlottant.Force), FMaterialIndex(jointMaterial),
      FLastForceIndex(LastForceIndex(model))
{
    if (FMaterialIndex >= 0)
        FMaterial = model.JointMaterials[FMaterialIndex];
    if (FLastForceIndex >= 0) {
        FLastForce = model.Force.Elem[FLastForceIndex];
        const double h = FLastForce.HorForce, v = FLastForce.VertForce;
        const double magnitude = std::sqrt(h * h + v * v);
        // Keeps the direction of the last force: 3 horizontal and 4 vertical give 0.6 and 0.8. A
        // zero force has no direction, and the test avoids dividing by its magnitude.
        if (magnitude > 0) {
            FCos = h / magnitude;
            FSin = v / magnitude;
        }
    }
}

// Writes back by the indices found at construction, so the material and force arrays must not have
// been shortened in between.
void TKeptInputs::Restore(TParametres& model) const
{
    model.Reservoir = FReservoir;
    model.Acc = FAcc;
    model.ChopraC = FChopra;
    model.PostTension = FPostTension;
    model.Drainage = FDrainage;
    model.DebrisFlottant.Force = FDebrisForce;
    if (FMaterialIndex >= 0)
        model.JointMaterials[FMaterialIndex] = FMaterial;
    if (FLastForceIndex >= 0)
        model.Force.Elem[FLastForceIndex] = FLastForce;
}

// Scales the accelerations by the ratio of a to the kept horizontal peak: with a peak of 0.2 and a
// vertical of 0.1, a = 0.3 gives a vertical of 0.15. The kept horizontal peak is the divisor and
// must not be zero.
TAccelerations TKeptInputs::ScaledAccelerations(double a) const
{
    const double peak = FAcc.Peak.horizontal;
    auto scaled = [&](double kept) { return a * kept / peak; };
    TAccelerations acc = FAcc;
    acc.Peak = {a, scaled(FAcc.Peak.vertical), scaled(FAcc.Peak.spectral)};
    acc.Sust = {scaled(FAcc.Sust.horizontal), scaled(FAcc.Sust.vertical), scaled(FAcc.Sust.spectral)};
    return acc;
}

TStudyTextFile::TStudyTextFile(const String& fileName) : FName(fileName), FFile(fileName)
{
    // A file that cannot be opened raises EInOutError from the constructor, so an existing object
    // has an open file.
    Check(FFile.Error() == 0);
}

void TStudyTextFile::WriteLine(const String& line)
{
    Check(FFile.Write(Utf16ToCp1252(line.u16()) + "\r\n"));
}

// For bytes already in the code page, which WriteLine would have to convert; the line end is not
// tried when the bytes fail.
void TStudyTextFile::WriteCodePageLine(std::string_view bytes)
{
    Check(FFile.Write(bytes) && FFile.Write("\r\n"));
}

// Calls line for i from 1 to count; it writes at most room bytes at out and returns the position
// after the last. With more than one thread it is called from several at once and must allow that.
void TStudyTextFile::WriteNumberedLines(int count, int threads, size_t room,
                                        const std::function<char*(char* out, int i)>& line)
{
    // The lines are made in blocks, line after line in room of the line's size. On one thread
    // each block is made and written in turn. On more, each block is made by one of as many
    // helper threads into a ring of slots, and the calling thread writes the blocks in order as
    // they are made; a helper takes a block only when the ring has a slot free for it. The
    // failure raised is the first failing block's, or the file's.
    constexpr int BlockLines = 2048;
    const int blocks = (count + BlockLines - 1) / BlockLines;
    // The inner maximum keeps the clamp's bounds in order when count is 0, which then writes
    // nothing.
    const int helpers = std::clamp(threads, 1, std::max(blocks, 1));
    struct TSlot {
        std::string Text;
        std::vector<char> Line;
        int Block = -1;  // the block the slot holds, once made
    };
    auto makeBlock = [&](TSlot& slot, int b) {
        slot.Text.clear();
        // The two extra bytes are for the line end added after the caller's text.
        slot.Line.resize(room + 2);
        const int first = b * BlockLines + 1;
        for (int i = first; i <= std::min(count, first + BlockLines - 1); ++i) {
            char* end = line(slot.Line.data(), i);
            *end++ = '\r';
            *end++ = '\n';
            slot.Text.append(slot.Line.data(), static_cast<size_t>(end - slot.Line.data()));
        }
    };
    auto writeBlock = [&](const TSlot& slot) { Check(FFile.Write(slot.Text)); };
    if (helpers == 1) {
        TSlot slot;
        for (int b = 0; b < blocks; ++b) {
            makeBlock(slot, b);
            writeBlock(slot);
        }
        return;
    }

    std::vector<TSlot> ring(static_cast<size_t>(helpers) * 2);
    const int slots = static_cast<int>(ring.size());
    std::mutex lock;
    std::condition_variable changed;
    int next = 0, written = 0;
    std::exception_ptr failure;
    int failedBlock = blocks;
    auto fail = [&](int block) {
        std::lock_guard guard(lock);
        if (block < failedBlock) {
            failure = std::current_exception();
            failedBlock = block;
        }
        changed.notify_all();
    };
    auto make = [&] {
        for (;;) {
            int b;
            {
                std::unique_lock guard(lock);
                // Block b shares its slot with block b - slots, which must be written first: with
                // 4 helpers there are 8 slots, and block 8 waits until block 0 is in the file.
                changed.wait(guard, [&] { return next >= blocks || failure || next < written + slots; });
                if (next >= blocks || failure)
                    return;
                b = next++;
            }
            TSlot& slot = ring[static_cast<size_t>(b % slots)];
            try {
                makeBlock(slot, b);
            } catch (...) {
                fail(b);
                return;
            }
            std::lock_guard guard(lock);
            // The number is set under the lock after the text is complete, so the writer cannot
            // see a block half made.
            slot.Block = b;
            changed.notify_all();
        }
    };
    std::vector<std::thread> makers;
    for (int t = 0; t < helpers; ++t)
        makers.emplace_back(make);
    for (int b = 0; b < blocks; ++b) {
        const TSlot& slot = ring[static_cast<size_t>(b % slots)];
        {
            std::unique_lock guard(lock);
            // Compares the block number because the slot may still hold the text of the block one
            // round earlier.
            changed.wait(guard, [&] { return slot.Block == b || failure; });
            if (failure)
                break;
        }
        try {
            // Writing needs no lock: the slot is not given out again until written has moved past
            // this block.
            writeBlock(slot);
        } catch (...) {
            fail(b);
            break;
        }
        std::lock_guard guard(lock);
        written = b + 1;
        changed.notify_all();
    }
    // The makers end because the blocks are used up or a failure is set; once they are joined,
    // failure can be read without the lock.
    for (std::thread& maker : makers)
        maker.join();
    if (failure)
        std::rethrow_exception(failure);
}

void TStudyTextFile::Close()
{
    Check(FFile.Commit());
}

// The files are held through pointers, so the reference returned here stays valid when further
// files are added.
TStudyTextFile& TStudyFileSet::Add(const String& fileName)
{
    return *FFiles.emplace_back(std::make_unique<TStudyTextFile>(fileName));
}

namespace {

// What a file whose previous bytes could not be put back holds: "; the file "<name>" may be
// damaged: its previous content is kept in <kept>", or, where it holds all its new bytes, "; the
// file "<name>" holds its new content until a file of its folder is opened again, which puts its
// previous content back"; empty for a file as it was.
String DamagedText(const String& name, const TFileReplacement& file)
{
    const TSaveFailure& failure = file.Failure();
    if (failure.HoldsNew)
        return "; the file \"" + ShownName(name) + "\" holds its new content until a file of its folder is opened again, which puts its previous content back";
    if (failure.Kept.IsEmpty()) return String();
    return "; the file \"" + ShownName(name) + "\" may be damaged: its previous content is kept in " + failure.Kept;
}

}  // namespace

void TStudyFileSet::Commit()
{
    std::vector<TFileReplacement*> files;
    for (const std::unique_ptr<TStudyTextFile>& file : FFiles)
        files.push_back(&file->FFile);
    // A negative result means that every file was committed; otherwise it is the index of the file
    // that failed, whose reason opens the message.
    const int failed = CommitTogether(files);
    if (failed < 0)
        return;
    const TStudyTextFile& failing = *FFiles[static_cast<size_t>(failed)];
    String message = failing.FailureText();
    std::vector<String> kept;
    String damaged;
    for (const std::unique_ptr<TStudyTextFile>& file : FFiles) {
        // A file counts as unchanged when it neither holds its new content nor had its previous
        // content set aside; DamagedText gives a text for the others.
        if (file->FFile.Failure().Kept.IsEmpty() && !file->FFile.Failure().HoldsNew)
            kept.push_back("\"" + ShownName(file->FName) + "\"");
        damaged += DamagedText(file->FName, file->FFile);
    }
    // With a single file the failure message already says enough, so the list of unchanged files
    // is left out.
    if (FFiles.size() > 1 && !kept.empty()) {
        String names = kept[0];
        for (size_t i = 1; i < kept.size(); ++i) names += (i + 1 == kept.size() ? " and " : ", ") + kept[i];
        message += kept.size() == 1 ? "; the file " + names + " is as it was" : "; the files " + names + " are as they were";
    }
    throw EInOutError(message + damaged, failing.FFile.Error());
}

// The failure text and error code are read from the file's present state, so this has to follow
// the operation it judges directly.
void TStudyTextFile::Check(bool written)
{
    if (!written) throw EInOutError(FailureText() + DamagedText(FName, FFile), FFile.Error());
}

String TStudyTextFile::FailureText() const { return "Cannot write file \"" + ShownName(FName) + "\": " + FFile.Failure().Reason; }
