#pragma once
// The analysis run of a model: every load of every joint, the drain efficiency, the uplift
// of the operating and flood levels, the dynamic loads, then every selected load
// combination with its cracking analysis, and the parametric runs the model asks for. The
// run reports its progress through its host; the analysis window is one host, a run
// without a window uses TSilentAnalysisHost.
#include <functional>

#include "engine/Unites.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UString.h"

// An analysis whose results no engineer could use: a model with a length, an elevation or a
// level out of its bounds is not analysed, and a load or result that is not a finite number
// ends the run before any of it is shown. The message names the field or the result.
DORVANE_EXCEPTION(EAnalysisRefused, Exception);

// What the run tells its host, in the order it happens. Sections: 0 "Loads:", 1 "Load
// Combinations:", 2 the parametric analyses.
class IAnalysisHost {
public:
    virtual ~IAnalysisHost() = default;
    // Starts a list section with its caption; starting section 0 first empties the list.
    virtual void StartRunSection(int section, const String& caption) = 0;
    virtual void AddRunEntry(int section, const String& caption) = 0;
    virtual void ExpandRunSection(int section) = 0;
    // Lets the user interface process its pending events.
    virtual void ProcessPendingEvents() = 0;
    virtual void SetRunTitle(const String& title) = 0;
    // The loads and combinations are done.
    virtual void CombinationsDone() = 0;
};

// A host without a window.
class TSilentAnalysisHost : public IAnalysisHost {
public:
    void StartRunSection(int, const String&) override {}
    void AddRunEntry(int, const String&) override {}
    void ExpandRunSection(int) override {}
    void ProcessPendingEvents() override {}
    void SetRunTitle(const String&) override {}
    void CombinationsDone() override {}
};

// How a parametric study ended: done; not run, its request refused before it began; failed once
// under way (a file that cannot be written after all, a result that is not a number), the model
// keeping its analysis; or stopped by the user before all its steps, its results and files those
// of the steps done.
enum class TStudyOutcome { Done, NotRun, Failed, Stopped };

// The Monte-Carlo and incremental-load analyses, which their window provides; a run whose
// host provides none skips the requested analysis.
struct TParametricRuns {
    std::function<TStudyOutcome(TParametres&)> StatisticalAnalyses;
    std::function<TStudyOutcome(TParametres&)> IncrementalLoadAnalysis;
};

// Whether the run analyses load case k (1..7): the model has its load combinations and the
// combination that holds the case is selected.
bool RunAnalysesCase(const TParametres& model, int k);

// Whether the run analyses load case k, not selected and shown nowhere, because a case it analyses
// starts from it: Usual for every other case, and for Post-seismic the stress case of the
// earthquake it follows. Such a case is analysed as when it is selected (Usual from the
// pre-existing cracks), before the cases that start from it, so that they give what they give with
// every combination selected, whatever an earlier run left.
bool RunAnalysesAsReference(const TParametres& model, int k);

// Whether the run analyses load case k and a result view shows it once analysed: the case is
// also among the load cases the model selects.
bool CaseTicked(const TParametres& model, int k);

// Whether the model holds results of load case k that a result view may show: the model is
// analysed, the run analysed the case and the case is among the load cases the model selects.
// A case the run left alone keeps whatever its arrays held: an earlier analysis's results, or a
// study's of its one joint.
bool CaseAnalysed(const TParametres& model, int k);

// What a result view says in place of results when no load combination was analysed.
extern const char* const NoCombinationAnalysed;

// Runs the whole analysis on the model and adds daAnalysed to its Donnees. The model is not
// analysed until the run is done, and holds no result of an earlier analysis: its joints' results
// start at 0 in arrays of their own, and a study holds results once it runs in this analysis. A
// model out of its bounds raises EAnalysisRefused before any step, a load or result that is not a
// finite number raises it once the combinations are analysed (daAnalysed then stays off). Nothing
// is caught: an exception of an engine step ends the run there.
void RunAnalysis(TParametres& model, IAnalysisHost& host, const TParametricRuns& parametric = {});

// The first load or joint result of the model, in any case, that is not a finite number:
// "joint 3: the load HDu is not a number", "joint 0, Flood: the sliding safety factor (peak) is
// infinite"; empty when all are finite.
String NonFiniteResult(const TParametres& model);

// The drain efficiency of every joint that the drain line crosses below its top, from the
// drain formula (DrainEfficiency.Activated) or Drainage.effectiveness; 0 for the others.
void ComputeDrainEfficiency(TParametres& model);
