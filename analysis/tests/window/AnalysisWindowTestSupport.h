#pragma once
// What the tests of the analysis and result windows share: the toolkit started once, the test
// models, and a watcher that acts in the middle of a run, when the run lets pending events be
// handled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editcontrols/EcBaseEdits.h"
#include "engine/Unites.h"
#include "listcontrols/slstbox.h"
#include "platform/forms/Forms.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/testing/Driver.h"

// A model of tests/data, read as the program reads it.
TParametres ReadTestModel(const std::string& name);
// The sample model analysed with its Monte-Carlo and incremental-load runs, writing no files.
const TParametres& StudiedSample();
// The studies' test model (60 m high, ten lift joints) with studies of its joint 3 in seismic #2
// that crack it through: 1000 simulations drawing the tensile strength, the cohesion, the
// upstream level and the peak acceleration, and the peak acceleration from 0.05 to 0.35 g by
// 0.01; the cracks, the peak sliding factor, the stresses and the resultant; no files.
TParametres CrackingStudyModel();
// That model analysed with both studies run.
const TParametres& StudiedCrackingModel();
// The sample model analysed in every load combination, without its studies.
const TParametres& AnalysedWindowSample();
// The sample model analysed in every load combination, then with none ticked and its studies
// asked for (writing no files), which do not run: the cases' arrays hold 0, nothing of the first
// analysis, and no view may show them.
const TParametres& NoCombinationSample();

class TGraphIncrementLoad;
// Shows the incremental result plots of the studied sample with the peak and residual sliding
// safety factors chosen, runs `shown` on the window and closes it.
void WithIncrementalSlidingPlots(const std::function<void(TGraphIncrementLoad*)>& shown);

// Shows an input window of class `T` on `model`, runs `act` inside its showing and closes it when
// `act` left it open; answers the modal result it closed with and hands the window's model back in
// `after`.
template <class T>
TModalResult WithModalInputWindow(const TParametres& model, const std::function<void(T*)>& act, TParametres* after)
{
    auto* window = CreateForm<T>(Application);
    window->param = model;
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        act(window);
        TestProcess();
        if (window->ModalResult() == mrNone) window->Close();
    });
    const TModalResult result = window->ShowModal();
    if (after) *after = window->param;
    delete window;
    TestProcess();
    return result;
}

// Pictures of a study's input window of class `T` with the note on its combination: of the sample
// with Usual unticked, its studies stored on Usual (<name>-usual-unticked), and of that model with
// no combination ticked (<name>-no-combination).
template <class T>
void ScreenshotsOfTheCombinationNote(const std::string& name)
{
    TParametres unticked = ReadTestModel("sample-usual-unticked.dam");
    TParametres none = unticked;
    none.Combination = {};
    const std::pair<std::string, const TParametres*> shots[] = {{name + "-usual-unticked", &unticked},
                                                                {name + "-no-combination", &none}};
    for (const auto& [picture, model] : shots)
        WithModalInputWindow<T>(*model, [&](T* w) {
            EXPECT_FALSE(w->CombinationNote->Caption().IsEmpty()) << picture;
            TBitmap grabbed;
            TestScreenshot(w, String(picture), grabbed);
        }, nullptr);
}

// The entries of a drop-down list.
std::vector<String> Items(TCustomComboBox* box);
// The user chooses entry `index` of a drop-down list with the keyboard.
void Choose(TCustomComboBox* box, Integer index);
// The user drops a drop-down list down by its button and clicks, in the dropped list, the first
// entry on view other than the chosen one; answers that entry, -1 when the list did not drop down.
Integer ChooseAnotherWithMouse(TCustomComboBox* box);
// The user replaces the text of a numeric edit.
void TypeValue(TEcCalcEdit* edit, const String& text);

class TStySpinButton;
// Holds `button` down at (x, y) on the test clock's time (which the caller has made) and reads
// `value` at 0, 299, 300, 399, 400 and 500 ms.  At a spin button's pace the value has stepped
// once, once, twice, twice, three and four times: at the press, 300 ms later, then every 100 ms.
std::vector<Integer> ValuesWhileHeld(TStySpinButton* button, Integer x, Integer y, TTestClock& clock,
                                     const std::function<Integer()>& value);

// Clicks the row of entry `subitem` (-1: the section's own row) of section `section` of a
// section list, scrolled into view.
void ClickListEntry(TSectionListBox* list, Integer section, Integer subitem);

// Calls `check` each time pending events are handled (once per handling, as a posted message)
// until it returns true.
class TPendingEventsWatcher : public TWinControl {
public:
    explicit TPendingEventsWatcher(std::function<bool()> check);
    ~TPendingEventsWatcher() override;

protected:
    void WndProc(TMessage& message) override;

private:
    std::function<bool()> FCheck;
};
