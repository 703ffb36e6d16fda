#pragma once
// The Monte-Carlo probabilistic analysis of one joint for one load combination, and the
// statistics, histograms and text files made from its samples.
//
// The samples and statistics are indexed by group and quantity as the model keeps them:
// group 1 holds the drawn inputs of the rows r = 1..11, group 2 the results q = 1..11
// (see JointResult); StatIndex gives their place in AnalysesStatistiques and StatResult.
#include "analysis/ParametricRun.h"
#include "platform/rtl/SysFormat.h"

class TVector;

constexpr int StatInputs = 1;
constexpr int StatResults = 2;
inline int StatIndex(int group, int quantity) { return (group - 1) * NRandomVariables + quantity; }

// Mean, standard deviation (over the count of values, not the count - 1), smallest and
// largest of the elements idfirst..idlast that have a value (HasValue); the others are left
// out. A range without a value gives 0 for all four.
void MoyenneEcartTypeMinMax(const TVector& VectorIn, int idfirst, int idlast, double& Moyenne, double& Deviation,
                            double& Min, double& Max);

// Density histogram of the elements idfirst..idlast over lowerbound..higherbound in n
// classes, into elements 1..n + 1 of VectorOut: element 1 counts the values equal to
// lowerbound, element b the values of [lo + (b - 2) w, lo + (b - 1) w) with w the class
// width, element n + 1 also those equal to higherbound; each count is then divided by the
// number of values inside and by w. Bounds that are not increasing, or no value inside,
// leave every element 0.
void FaireHistogramme(const TVector& VectorIn, int idfirst, int idlast, double higherbound, double lowerbound,
                      int n, TVector& VectorOut);

// Probability of failure of result q over the elements 1..count of its sample that have a
// value: for the crack percentages (1, 2) the share of values of magnitude 100, for the
// safety factors (3..7) the share below 1; 0 for the other results and for a sample without
// a value.
double ProbabilityOfFailure(const TVector& sample, int count, int q);
// Whether result q has a failure probability: the crack percentages and safety factors (1..7).
bool HasFailureProbability(int q);

// The x with Phi(x) = p for the standard normal distribution, to the precision of a double;
// -INF for 0, +INF for 1, NAN outside 0..1.
double NormalQuantile(double p);

// How far a failure probability Pf estimated from n simulations can be trusted: its
// standard error sqrt(Pf (1 - Pf) / n), its 95 % interval (Pf -/+ 1.96 standard errors
// within 0..1; for Pf = 0 from 0 to the rule-of-three bound 3 / n, for Pf = 1 from
// 1 - 3 / n to 1) and the reliability index beta = -NormalQuantile(Pf) (+INF for Pf = 0).
struct TFailureEstimate {
    double Pf = 0, StandardError = 0, Lower = 0, Upper = 0, Beta = 0;
};
TFailureEstimate FailureEstimate(double pf, int n);

// The column of a value in the input and result files: 15 characters, "0.00000000E+00 " for
// positive values, "-0.0000000E+00 " for negative ones, "0.0" and twelve blanks for zero;
// NoValueMark right-aligned in the same 15 characters for a value that is no finite number.
TStudyColumn StatisticColumn(const TFormatSettings& settings);

// The statistics of the first count simulations of every selected input row and result
// into StatResult (StatResult.simulations = count) (each with a new histogram of Statistiques.nPoints + 1 densities), and
// the text files that Statistiques asks for, in this order: input values, input densities,
// output densities, results. A quantity's statistics leave out the simulations where it has
// no value (StatResult.withoutValue counts them); without any value, its mean, deviation,
// minimum and maximum are NoValue, and the files write NoValueMark for them. Each file is
// written under the name host.StudyFileName gives for its stored one, and not at all when that
// is empty. A file that cannot be written raises EInOutError, and no file of the run takes its
// place (a full disk may show only when the files take their places, after the statistics are
// in StatResult). nPoints must be at least 1, and every selected quantity needs its sample
// in AnalysesStatistiques. The lines of the value files, and the statistics of the
// quantities of a group, are made on up to `threads` threads.
void MakeStatistics(TParametres& Param, int count, ILongRunHost& host, const TFormatSettings& settings = FormatSettings,
                    int threads = 1);

// The simulations a Monte-Carlo run is asked for: NombreAnalyses, and at least one.
int SimulationsAsked(const TStatistiques& st);

// Reads a user density from its text file: a first line holding the number N of points
// (the rest of the line skipped), then N lines each beginning with one ordinate (decimal
// point, or the decimal sign of the settings, as the study files are written). Returns the
// error the probabilistic input window shows, empty when the density was read into number
// and values: "Invalid file format" for a file that cannot be opened, that has no first
// number, misses a value or holds one that is no finite number, or whose values cannot be
// drawn from (all 0, or one below 0), followed by the line and its text where a line holds
// no number ("Invalid file format - line 6 holds "0;5", which is no number"); "Invalid
// number of data points - Aborted" for N below 10 or above 4000. On an error number and
// values are left as they were.
String ReadUserDensityFile(const String& fileName, Integer& number, DynArray<double>& values, const TFormatSettings& settings);

// The name of input quantity `code` (0..14) as the rows of the probabilistic input window list
// it, padded with blanks to 25 characters; empty for another code.
String RandomQuantityName(Integer code);

// Whether the Monte-Carlo studies of two models give the same results: their settings the same
// in everything but the files the run writes (whether and where) and the flood increase an
// earlier run drew last, and their user densities the same.
bool SameStatisticalRequest(const TParametres& a, const TParametres& b);

// The Monte-Carlo run of Statistiques on the analysed model: draws every selected row
// Statistiques.NombreAnalyses times (at least once) from the process-wide random sequence,
// analyses the combination for the output joint with the drawn values, makes the
// statistics and files, puts the inputs back and analyses the joint again. A request
// that cannot run (no such joint or combination, no histogram class, a row whose values
// give no distribution, a scaled quantity whose reference is 0, samples that need more
// memory than the program can still take, files it cannot write where the host puts them:
// StudyFilesProblem of its rows and of the incremental-load row when that study is asked for
// too; every reason in one message) is reported through ShowRunWarning, naming a row by its
// quantity, and changes nothing: the run then answers false. A run that fails puts the inputs
// and the statistics back as they were before it, analyses the output joint again with them, so
// that the model keeps its analysis (KeepAnalysis), and raises the failure again.
// With more than one host.StudyThreads(), the draws stay in the same order on the calling
// thread and the simulations are analysed on the other threads: every sample, statistic
// and file is the one the serial run gives, also for a run stopped part-way (the host is
// then told of the progress about every 10 ms instead of after each simulation).
bool StatisticalAnalyses(TParametres& Param, ILongRunHost& host, const TFormatSettings& settings = FormatSettings);
