#pragma once
// What the two long parametric runs of one joint share: the Monte-Carlo simulation
// (Statistic.h) and the incremental-load analysis (IncrementalLoads.h). Both put values
// into the model's inputs, recompute the loads of the joint, analyse one load combination
// for it again and again, then put the inputs back and analyse the joint once more.
//
// A run reports through its long-run host: the analysis window shows a gauge, a time-left
// estimate and a stop button; a run without a window uses TSilentLongRunHost.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "engine/Unites.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/UString.h"

// The most threads a study runs on.
constexpr int MaxStudyThreads = 1024;
// The thread count a text gives: a whole number from 1 to MaxStudyThreads, in digits alone; 0 for
// any other text ("0", "-1", "abc", "2 ").
int StudyThreadsOf(const std::string& text);
// The threads the studies use: the count the environment variable DORVANE_THREADS gives
// (StudyThreadsOf), else the machine's processor count.
int StudyThreadCount();

// The full name of the file a study writes for a name stored in the model, as the program reads
// it: "\" taken as "/", a relative name relative to `folder` (the current folder when it is empty),
// letter case looked up as for every stored name (NativePath), "." and ".." resolved. Empty for an
// empty name.
String StudyFilePath(const String& storedName, const String& folder);

// The last part of a stored name, after its last "/" or "\"; empty when that part is empty, "."
// or "..": such a name names no file.
String StudyFileLastPart(const String& storedName);

// A checked save row of a study's output options: the caption its window shows, and the name
// stored in the model.
struct TStudyFileRow {
    const char* Caption;
    String Stored;
};

// The checked save rows of the Monte-Carlo study, in the order its files are written, and of the
// incremental-load study; of a model, those of the studies asked for, Monte-Carlo first.
std::vector<TStudyFileRow> StudyFileRows(const TStatistiques& st);
std::vector<TStudyFileRow> StudyFileRows(const TIncrementLoad& il);
std::vector<TStudyFileRow> StudyFileRows(const TParametres& model, bool monteCarlo, bool incremental);

// Where the program puts the study files of a model: a relative name in the model's folder
// (Folder; the current folder when it is empty). Chosen holds the full names of the files the user
// chose in an output options window since the model was opened.
struct TStudyFiles {
    String Folder;
    std::vector<String> Chosen;

    String Path(const String& storedName) const { return StudyFilePath(storedName, Folder); }
    // The folder's full name, with its trailing "/".
    String FolderName() const;
    // Whether the full name of a file lies in the folder or below it.
    bool Holds(const String& fileName) const;
    // The file of the same name in the folder.
    String Beside(const String& fileName) const { return FolderName() + ExtractFileName(fileName); }
    // The user closed an output options window with OK on this checked row's name.
    void Choose(const String& storedName);
    // The files of the rows outside the folder that the user did not choose, each once, in the
    // rows' order.
    std::vector<String> Unchosen(const std::vector<TStudyFileRow>& rows) const;
};

class ILongRunHost {
public:
    virtual ~ILongRunHost() = default;
    // The run begins: OK disabled; gauge, time label and stop button shown.
    virtual void StartLongRun() = 0;
    virtual void SetStopCaption(const String& caption) = 0;
    // The steps begin now; the time left is measured from here.
    virtual void StartTiming() = 0;
    virtual void SetPercentDone(int percent) = 0;
    // Lets the user interface process its pending events (the stop button among them).
    virtual void ProcessPendingEvents() = 0;
    // The process-wide go-on flag of the long runs; the stop button clears it.
    virtual bool ProceedFlag() const = 0;
    virtual void SetProceedFlag(bool value) = 0;
    // The run is over: OK enabled; the entry is added to the section "Parametric
    // Analysis:", which is expanded.
    virtual void FinishLongRun(const String& entry) = 0;
    // A request that cannot run; the run then changes nothing in the model.
    virtual void ShowRunWarning(const String& message) = 0;
    // The run, once begun, ended on the failure the message tells: OK enabled; no entry is added.
    virtual void FailLongRun(const String& message) = 0;
    // The threads a run analyses its steps on; 1 analyses them one after the other on the
    // calling thread, reporting every step.
    virtual int StudyThreads() const { return StudyThreadCount(); }
    // What the user can do about study files that cannot be written where the host puts them, said
    // after the reasons: here choose other names in the study's output options window.
    virtual String StudyFilesRemedy(bool monteCarlo) const;
    // Where the file of a name stored in the model goes (here StudyFilePath in the current folder);
    // empty when the run is not to write it.
    virtual String StudyFilePlace(const String& storedName) { return StudyFilePath(storedName, String()); }
    // The file the run writes for a name stored in the model, asked just before it is written;
    // an empty name: the run goes on without writing it.
    virtual String StudyFileName(const String& storedName) { return StudyFilePlace(storedName); }
};

// Why the files of the model's Monte-Carlo study (monteCarlo) or incremental-load study cannot be
// written where the host puts them, every reason joined by "; ": a checked row of the study names
// no file (StudyFileLastPart); rows name one file, of the study or of a row of the other study when
// the model asks for that one too ("the output options "Save Input Parameter in File:" and "Save
// output Parameter in File:" both name the file /dams/same.txt"); a row's file cannot be written
// there (its folder does not exist or cannot be written to, or the file cannot be, or it is a
// folder), which ends with what the user can do about it (host.StudyFilesRemedy): ". Choose other
// file names in the window "Probabilistic Analyses - Output Options"". Empty when they can. Rows
// the host does not write are left out.
String StudyFilesProblem(const TParametres& model, bool monteCarlo, ILongRunHost& host);

// A host without a window: keeps the flag, the last percentage, the entries, and the
// warnings and failures.
class TSilentLongRunHost : public ILongRunHost {
public:
    void StartLongRun() override {}
    void SetStopCaption(const String&) override {}
    void StartTiming() override {}
    void SetPercentDone(int percent) override { PercentDone = percent; }
    void ProcessPendingEvents() override {}
    bool ProceedFlag() const override { return Proceed; }
    void SetProceedFlag(bool value) override { Proceed = value; }
    void FinishLongRun(const String& entry) override { Entries.push_back(entry); }
    void ShowRunWarning(const String& message) override { Warnings.push_back(message); }
    void FailLongRun(const String& message) override { Warnings.push_back(message); }
    int StudyThreads() const override { return Threads; }

    // One thread unless the caller asks for more.
    int Threads = 1;
    bool Proceed = false;
    int PercentDone = 0;
    std::vector<String> Entries;
    std::vector<String> Warnings;
};

// The two parametric runs bound to a host, for RunAnalysis. A study that fails once under way
// ends there, its failure told through the host's FailLongRun: "Probabilistic analysis stopped:
// Cannot write file "/dams/mc.out"."; the basic analysis and the other study are kept.
TParametricRuns ParametricRuns(ILongRunHost& host);

// ---- Shared by both runs ---------------------------------------------------------------

// The combinations a parametric run analyses: 1 usual, 2 flood, 3 seismic #1,
// 5 seismic #2, 7 post-seismic.
bool IsParametricCombination(int c);
// The case whose safety factors a combination reports: its stability case c + 1 for the
// seismic combinations 3 and 5, otherwise c itself.
int SafetyFactorCase(int c);
// The name of combination c: "Usual", "Flood", "Seismic #1", "Seismic #2", "Post-seismic";
// "Combination 4" for a code that is none of them.
String CombinationName(int c);
// Whether the analysis of the model analyses combination c and the views show it: its cases
// are ticked in the model's load combinations (CaseTicked), an earthquake's both.
bool CombinationTicked(const TParametres& model, int c);
// Why a study does not run on combination c, which the analysis of the model does not analyse,
// and what the user can do: "its load combination Usual is not analysed: select it in Parameters >
// Load Combinations", followed, when the study's input window `window` lists another, by ", or
// choose another in the window "Probabilistic Analyses"".
String CombinationNotAnalysed(const TParametres& model, int c, const char* window);

// The combination a study's input window shows for the stored combination c: c when it is
// ticked (0 stands for the usual one), else the first ticked one in the order 1, 2, 3, 5, 7, and
// the note that says so; 0 when none is ticked, with the note that the study cannot run.
struct TStudyCombination {
    int Combination = 0;
    String Note;
};
TStudyCombination StudyCombination(const TParametres& model, int c);

// AnalyseLoads of case c for joint j, then of its stability case for 3 and 5.
void AnalyseCombination(TParametres& model, int c, int j);
// The analysis of joint j that ends a run: the usual case, then the combination c.
void ReanalyseJoint(TParametres& model, int c, int j);
// After a study that failed, its inputs put back: `reanalyse` gives its joint the results of the
// model's analysis again; should that fail too, the model is no longer marked analysed.
void KeepAnalysis(TParametres& model, const std::function<void()>& reanalyse);
// The seismic loads of joint j: inertia of concrete and masses, hydrodynamic and silt
// dynamic loads, the pseudo-dynamic loads of the peak and the sustained accelerations.
void ComputeSeismicLoads(TParametres& model, int j);

// Result q (1..11) of joint j for combination c: 1 and 2 the upstream and downstream crack
// in per cent, 3 to 7 the sliding (peak, residual), overturning (toward upstream,
// downstream) and uplifting safety factors of the combination's stability case, 8 and 9
// the smaller and larger normal stress at the ends, 10 the resultant position in per
// cent, 11 the final uplift force. A joint that carries no stresses in case c (fully
// cracked, or its resultant outside it, as the combination table says) has no value
// (NoValue) for 8 and 9.
double JointResult(const TParametres& model, int q, int c, int j);

// The first of the values JointResult reads for joint j and combination c (the cracks, factors,
// normal stresses, resultant position and final uplift) that is not a finite number: "joint 3:
// the sliding safety factor (peak) is infinite"; empty when all are. A study ends on a
// simulation or step that gives one.
String NonFiniteJointResult(const TParametres& model, int c, int j);

// The value a study records for a result that does not exist: not a number, which the
// statistics, the files, the grid and the plots leave out or mark.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// A value that counts: a finite number.
inline bool HasValue(double value) { return std::isfinite(value); }

// The share of the upstream overtopping depth that the downstream level follows when the
// upstream level moves, from the kept levels: 1 without overtopping, 0 without a
// downstream depth, otherwise downstream depth / overtopping depth.
double DownstreamRatio(const TParametres& model, double keptUp, double keptDown);

// The inputs a parametric run may change, kept at its start and put back exactly at its
// end, also when it is stopped or fails; with them the modal quantities of the
// pseudo-dynamic method, which the seismic loads derive from the reservoir and the
// accelerations.
class TKeptInputs {
public:
    // jointMaterial: the material index of the run's joint (-1 when it has none).
    TKeptInputs(const TParametres& model, int jointMaterial);
    void Restore(TParametres& model) const;

    const TReservoir& Reservoir() const { return FReservoir; }
    const TPostTension& PostTension() const { return FPostTension; }
    bool HasLastForce() const { return FLastForceIndex >= 0; }
    // Direction of the last applied force.
    double ForceCos() const { return FCos; }
    double ForceSin() const { return FSin; }
    // The other accelerations over the peak horizontal one, for a new peak horizontal
    // acceleration a: a x kept value / kept peak horizontal value.
    TAccelerations ScaledAccelerations(double a) const;

private:
    TReservoir FReservoir;
    TAccelerations FAcc;
    TChopraCoeff FChopra;
    TPostTension FPostTension;
    TDrainage FDrainage;
    double FDebrisForce = 0;
    int FMaterialIndex = -1;
    TProprietes FMaterial;
    int FLastForceIndex = -1;
    TForce FLastForce;
    double FCos = 0, FSin = 0;
};

// Index of the last applied force in Force.Elem, or -1 when the model has none.
int LastForceIndex(const TParametres& model);
// The material index of joint j when it names a material of the model, else -1.
int JointMaterialIndex(const TParametres& model, int j);
// The percentage of done out of total steps, rounded; 100 when total is below 1.
int PercentOf(int done, int total);

// What the study files and the summary grid write where a result has no value, or no finite
// one: "-", as the grid writes it for a result that has no failure probability.
extern const char* const NoValueMark;

// The settings the numbers of a study's text files are written with: the locale's, but for a
// decimal sign that the files' code page, Windows-1252, cannot spell (the Arabic U+066B of Pashto
// or Persian), which is written as a point, as the program reads numbers from text files.
TFormatSettings StudyFileSettings(const TFormatSettings& settings);

// A column of numbers in a study's text file: a finite value as the FormatFloat mask gives it
// with StudyFileSettings (a blank ends every column of `width` characters); a value that is no
// finite number keeps the column, NoValueMark right-aligned before that blank.
class TStudyColumn {
public:
    TStudyColumn(const String& mask, int width, const TFormatSettings& settings);
    // The most bytes a value's column takes.
    size_t Room() const;
    // The value's column, in the files' code page, written from `out`; returns its end.
    char* Write(char* out, double value) const;

private:
    TFloatMask FMask;
    std::string FNoValue;
};

// A copy of the model that owns every array a study's analysis writes or reads, without the
// study's samples and statistics: it can be analysed on another thread while the model goes
// on.
TParametres WorkerModel(const TParametres& model);

// The steps First..First + Count - 1 of a study, with the values its analysis reads
// (Inputs) and gives (Results), step after step.
struct TStudyBlock {
    int First = 0, Count = 0;
    std::vector<double> Inputs, Results;
};

// A study of the steps 1..Total, analysed in blocks of BlockSize steps.
struct TStudySteps {
    int Total = 0;
    int BlockSize = 256;
    // On the calling thread, block after block in step order: First and Count are set,
    // Prepare puts in the block's inputs.
    std::function<void(TStudyBlock& block)> Prepare;
    // On a worker thread, with a model of its own: the block's results.
    std::function<void(TParametres& model, TStudyBlock& block)> Analyse;
    // On the calling thread, once a block is analysed: its results into the study's storage.
    std::function<void(const TStudyBlock& block)> Collect;
};

// Analyses the steps on `threads` workers, each on a WorkerModel of the model. The calling
// thread prepares the blocks, a few ahead of the workers, collects them, and meanwhile
// keeps the host alive (percentage done, pending events, about every 10 ms, and once more
// at the end). Once the host's proceed flag is cleared no block is prepared any more and
// the run ends when the prepared ones are done. Returns the number of steps done: always the first ones. A
// failure of a worker, or of the host, stops the workers and is raised again: of the workers', the
// one of the first block that fails, as on one thread.
int AnalyseStudySteps(const TParametres& model, ILongRunHost& host, int threads, const TStudySteps& steps);

// work(0) .. work(count - 1) on up to `threads` threads, the calling one among them; the failure
// of the lowest call that fails is raised again once every call has ended.
void ParallelFor(int threads, int count, const std::function<void(int)>& work);

// A text file written by a run, under the name its host gave (StudyFileName), every line ended by
// CR LF, whole or not at all: its lines go to a new file beside it, which Close puts in its place,
// replacing whatever stands there, a link too, never written through (TFileReplacement), and
// keeping the owner, group and permissions of the file replaced. A file dropped before Close, or
// that cannot be written, leaves the place as it was and raises EInOutError with the system's
// reason: "Cannot write file "/dams/mc.out": No space left on device".
class TStudyTextFile {
public:
    explicit TStudyTextFile(const String& fileName);
    void WriteLine(const String& line);
    // A line given in the file's code page.
    void WriteCodePageLine(std::string_view bytes);
    // Lines 1..count, each written in the file's code page by line(out, i) from `out`, which
    // has `room` bytes, up to the end it returns, on up to `threads` threads, written in order.
    void WriteNumberedLines(int count, int threads, size_t room, const std::function<char*(char* out, int i)>& line);
    void Close();

private:
    friend class TStudyFileSet;
    // Raises the failure when `written` is false.
    void Check(bool written);
    // "Cannot write file "<name>": <reason>", the name as it is shown.
    String FailureText() const;

    String FName;
    TFileReplacement FFile;
};

// The files of one run, put in their places as one set (CommitTogether): Commit makes every file
// ready (whole under its new name) and keeps the previous ones before any is put in its place, so
// that a failure, or a crash, leaves the files the run would have replaced as they were. It
// raises the failure of the file that failed, naming every file of the set as it was:
// "Cannot write file "/dams/Statistic.out": No space left on device; the files "/dams/Statistic.in",
// ... and "/dams/Statistic.out" are as they were", and a file whose previous bytes could not be
// put back: "; the file "/dams/PDF_CDF.in" may be damaged: its previous content is kept in /dams/PDF_CDF.previous.in".
class TStudyFileSet {
public:
    TStudyTextFile& Add(const String& fileName);
    void Commit();

private:
    std::vector<std::unique_ptr<TStudyTextFile>> FFiles;
};
