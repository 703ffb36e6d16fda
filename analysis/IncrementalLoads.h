#pragma once
// The incremental-load analysis of one joint for one load combination: one load is set to
// a series of values in equal steps, and at each step the combination is analysed again
// for the joint and up to ten results are recorded (IncrementalResult.histogramme, and a
// text file on request).
#include "analysis/ParametricRun.h"
#include "platform/rtl/SysFormat.h"

// The number of steps from S to E by I: |Round((E - S) / I)| + 1.
int IncrementalStepCount(double S, double E, double I);
// The steps a run of the request is asked for (IncrementalStepCount of the chosen load); 0 for a
// request that names no load or gives no number of steps.
int IncrementalStepsAsked(const TIncrementLoad& il);

// Whether two requests of the study give the same results: the same in everything but the file
// the run writes (whether and where) and the steps an earlier run did.
bool SameIncrementalRequest(const TIncrementLoad& a, const TIncrementLoad& b);

// The run of IncrementLoad on the analysed model. Loading: 1 normal upstream level,
// 2 flood upstream level, 3 peak horizontal ground acceleration, 4 last applied force,
// 5 post-tension, 6 ice load, 7 drain effectiveness. A request that cannot run (no such
// load, joint or combination, an increment of 0, steps that lead away from the last value
// or more than 100000 increments, a scaled load whose reference is 0, a file it cannot write where
// the host puts it: StudyFilesProblem of its row and of the Monte-Carlo rows when that study is
// asked for too; every reason in one message) is reported through ShowRunWarning and changes
// nothing: the run then answers false. The text file goes under the name host.StudyFileName
// gives for the stored one, and is not written when that is empty. A run that fails keeps the
// steps recorded, puts the inputs back, analyses the joint again with them, so that the model
// keeps its analysis (KeepAnalysis), and raises the failure again. With more than one host.StudyThreads() the steps
// are analysed on those threads, each result kept at its step: the results and the file are
// the serial run's, also for a run stopped part-way.
bool IncrementalLoadAnalysis(TParametres& Param, ILongRunHost& host, const TFormatSettings& settings = FormatSettings);
