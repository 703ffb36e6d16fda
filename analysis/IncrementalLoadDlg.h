#pragma once
// The input window of the incremental-load analysis: whether it runs, the load combination, the
// load that grows with its first value, last value and increment, and the joint. The window edits
// its copy `param` of the model; the document takes the copy back only on OK.
#include "analysis/ParametricRun.h"
#include "editcontrols/EcBaseEdits.h"
#include "engine/Unites.h"
#include "platform/forms/Forms.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/StdCtrls.h"

class TStyButton;
class TStyMessageHint;

class TIncrementalLoadDlg : public TForm {
    DECLARE_CLASS(TIncrementalLoadDlg, TForm)
public:
    explicit TIncrementalLoadDlg(TComponent* AOwner);

    TParametres param;
    // The program's folder, for the output options' user manual.
    String ProgramFolder;
    // Where the run writes the study's file, handed to the output options window and back on its OK.
    TStudyFiles StudyFiles;

    TCheckBox* CheckBox = nullptr;
    TComboBox* CombinationBox = nullptr;
    // Above the buttons: that the stored combination is not analysed and which one the analysis
    // runs on, or that none is analysed.
    TLabel* CombinationNote = nullptr;
    TComboBox* LoadingBox = nullptr;
    TEcCalcEdit* EditStart = nullptr;
    TEcCalcEdit* EditEnd = nullptr;
    TEcCalcEdit* EditIncrement = nullptr;
    TLabel* LabelL1 = nullptr;
    TLabel* LabelL2 = nullptr;
    TLabel* LabelL3 = nullptr;
    TComboBox* JointBox = nullptr;
    TStyButton* StyButton1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    // The balloon that points at a flood level below the normal level.
    TStyMessageHint* StyMessage = nullptr;

    void FormShow(TObject* Sender);
    void CombinationBoxChange(TObject* Sender);
    void LoadingBoxChange(TObject* Sender);
    void EditStartExit(TObject* Sender);
    void StyButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    // The first value, last value and increment of load `code` in the edits (0 for no load), and
    // its unit beside them.
    void ShowLoadValues(Integer code);
};

// The list text of an incremented load (code 0..7).
String IncrementedLoadName(Integer code);

// The number of increments I from S to E as OK checks it: 20 to 100000 pass. A quotient within the
// rounding error of the typed values of a whole number is that number (2.8 / 0.14 is 20).
double IncrementCount(double S, double E, double I);
// The largest increment that OK accepts for S..E, as a text to type into an edit of these rules:
// at most its decimals and 15 significant digits, no trailing zero. Read back by the edit it gives
// 20 increments or more, and one unit more in its last decimal gives fewer. Empty when S is not
// below E or no increment the edit can hold gives 20.
String LargestIncrementText(double S, double E, const TEcNumberRules& rules);

// Registers the incremental-load input and options windows, the Monte-Carlo output options and
// the controls of the analysis input windows for their form descriptions.
void RegisterIncrementalLoadClasses();
