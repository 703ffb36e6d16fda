#pragma once
// The output options of the incremental-load analysis: which results each step records and
// whether, and under which name, the run writes its text file, shown in full below the name. The
// window edits its own copy of the incremental settings; its opener takes the copy back only on
// OK. Beside it, what the analysis input windows share: the user manual, Enter turned into a Tab
// and the rows that save a file.
#include "analysis/ParametricRun.h"
#include "editcontrols/EcToolEdit.h"
#include "engine/Unites.h"
#include "platform/forms/Forms.h"
#include "platform/stdctrls/StdCtrls.h"

constexpr int NIncrementalOutputs = 10;

class TIncrementalOptionsDlg : public TForm {
    DECLARE_CLASS(TIncrementalOptionsDlg, TForm)
public:
    explicit TIncrementalOptionsDlg(TComponent* AOwner);

    TIncrementLoad IncrementLoad;
    // The program's folder, which holds the user manual in "Doc".
    String ProgramFolder;
    // Where the run writes the file; OK adds a checked row's file to the files the user chose.
    TStudyFiles StudyFiles;

    // CheckBoxes[q] is CheckBox<q>, the box of result q (1..10).
    TCheckBox* CheckBoxes[NIncrementalOutputs + 1] = {};
    TCheckBox* CheckBoxSaveOutput = nullptr;
    TEcFilenameEdit* FileOutputName = nullptr;
    // Below the file name, the file it writes, in full.
    TLabel* LabelOutputPath = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonHelp = nullptr;
    TButton* Button1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CheckBoxSaveOutputClick(TObject* Sender);
    void FileOutputNameChange(TObject* Sender);
    void ButtonOkClick(TObject* Sender);
    void ButtonHelpClick(TObject* Sender);
    void Button1Click(TObject* Sender);
};

// The user manual of the program's folder, opened in the program's document window at `page`;
// a message names the file when neither that window nor the desktop can open it.
void OpenUserManual(TWindowHandle* window, const String& programFolder, int page);

// A row that saves a file: its name and the label below it, which shows the full name of the
// file the run writes (where `files` puts it) as it is, enabled exactly while the save box is checked.
void ShowSaveRow(TCheckBox* box, TEcFilenameEdit* name, TLabel* path, const TStudyFiles& files);

// Whether the model can keep the names its output options windows give for a study's files, as
// their fields show them: its file spells a name in Windows-1252, which has no place for a byte
// that is no UTF-8 (a Latin-1 name) nor for a character beyond it, in at most 255 bytes, and no
// name holds a byte typed as the escape of a NUL or a "/". The first name it cannot keep is
// refused in an error box that names it, before the window stores anything.
bool StudyFileNamesKept(const std::vector<TEcFilenameEdit*>& fields);

// Enter in a window that turns it into a Tab: the key is used up and a Tab goes to the focused
// control, so the focus moves to the next control.
void ReplayEnterAsTab(Word& Key);
