/*
 * Fills the options window from its own copy of the probabilistic settings and writes the user's
 * choices back into that copy. FormCreate has to run before FormShow, because it looks up the
 * result boxes that FormShow and ButtonOkClick reach through CheckBoxes. The four save flags enter
 * Statistiques as soon as their boxes are clicked, while the file names, the results, the division
 * count and the joint enter it only on an accepted OK. Joint 0 is the base, yet the list shows the
 * base last, so FormShow and ButtonOkClick convert between the two orders.
 */
#include "analysis/StatisticOptions.h"

#include "analysis/IncrementalOptions.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysFormat.h"

TClass TStatisticOptionsDlg::StaticClass()
{
    // Built once, on the first call. The quoted names are what binds a form description to these
    // members, so a renamed handler or control needs its string and the description kept in step.
    static const TMetaClass meta("TStatisticOptionsDlg", TForm::StaticClass(), NewComponent<TStatisticOptionsDlg>,
                                 [](TMetaClass& m) {
                                     using D = TStatisticOptionsDlg;
                                     TPublished<D>(&m)
                                         .Method("FormCreate", &D::FormCreate)
                                         .Method("FormShow", &D::FormShow)
                                         .Method("CheckBoxSaveInputClick", &D::CheckBoxSaveInputClick)
                                         .Method("CheckBoxSaveOutputClick", &D::CheckBoxSaveOutputClick)
                                         .Method("CheckBoxSaveInCDFClick", &D::CheckBoxSaveInCDFClick)
                                         .Method("CheckBoxSaveOutCDFClick", &D::CheckBoxSaveOutCDFClick)
                                         .Method("FileNameChange", &D::FileNameChange)
                                         .Method("ButtonOkClick", &D::ButtonOkClick)
                                         .Method("ButtonHelpClick", &D::ButtonHelpClick)
                                         .Method("FormKeyDown", &D::FormKeyDown)
                                         .Field("ComboJoint", &D::ComboJoint)
                                         .Field("EditDivisions", &D::EditDivisions)
                                         .Field("CheckBoxSaveInput", &D::CheckBoxSaveInput)
                                         .Field("CheckBoxSaveOutput", &D::CheckBoxSaveOutput)
                                         .Field("CheckBoxSaveInCDF", &D::CheckBoxSaveInCDF)
                                         .Field("CheckBoxSaveOutCDF", &D::CheckBoxSaveOutCDF)
                                         .Field("FileOpenEditInput", &D::FileOpenEditInput)
                                         .Field("FileOpenEditoutput", &D::FileOpenEditoutput)
                                         .Field("FichierInCDF", &D::FichierInCDF)
                                         .Field("FichierOutCDF", &D::FichierOutCDF)
                                         .Field("LabelInputPath", &D::LabelInputPath)
                                         .Field("LabelOutputPath", &D::LabelOutputPath)
                                         .Field("LabelInCDFPath", &D::LabelInCDFPath)
                                         .Field("LabelOutCDFPath", &D::LabelOutCDFPath)
                                         .Field("ButtonOk", &D::ButtonOk)
                                         .Field("ButtonCancel", &D::ButtonCancel)
                                         .Field("ButtonHelp", &D::ButtonHelp)
                                         .Field("Button1", &D::Button1);
                                 });
    return &meta;
}

void TStatisticOptionsDlg::FormCreate(TObject*)
{
    // The boxes are found by component name, CheckBox1 to CheckBox11, and index 0 stays unused. A
    // name that is not on the form would leave a null pointer here, and FormShow uses each pointer
    // without testing it.
    for (int q = 1; q <= NStatisticOutputs; ++q)
        CheckBoxes[q] = dynamic_cast<TCheckBox*>(FindComponent("CheckBox" + IntToStr(q)));
}

void TStatisticOptionsDlg::FormShow(TObject*)
{
    TStatistiques& st = Statistiques;
    for (int q = 1; q <= NStatisticOutputs; ++q) CheckBoxes[q]->SetChecked(st.Resultats[q]);
    EditDivisions->SetValue(st.nPoints);

    CheckBoxSaveInput->SetChecked(st.SauverParametres);
    CheckBoxSaveOutput->SetChecked(st.SauverResultats);
    CheckBoxSaveInCDF->SetChecked(st.SauverInputCDF);
    CheckBoxSaveOutCDF->SetChecked(st.SauverOutPutCDF);
    FileOpenEditInput->SetFileName(st.FichierInput.ToString());
    FileOpenEditoutput->SetFileName(st.FichierOutput.ToString());
    FichierInCDF->SetFileName(st.FichierInCDF.ToString());
    FichierOutCDF->SetFileName(st.FichierOutCDF.ToString());
    // Comes after the boxes and names are set, since the rows are shown from what those controls
    // hold.
    ShowSaveRows();

    // Lift joints 1..NJoints by their elevations, then the base joint.
    ComboJoint->Items().Clear();
    for (Integer j = 1; j <= NJoints; ++j) ComboJoint->Items().Add(Format("#%d  Elev. %10.3f", {j, Joint.Elev[j]}));
    ComboJoint->Items().Add(Format("#%d  Base joint", {NJoints + 1}));
    // OutputJoint 0 is the base joint and belongs at the last index. With NJoints = 2, joint 1
    // gives (1 + 2) % 3 = 0, joint 2 gives 1 and the base gives 2.
    ComboJoint->SetItemIndex((st.OutputJoint + NJoints) % (NJoints + 1));
}

void TStatisticOptionsDlg::ShowSaveRows()
{
    ShowSaveRow(CheckBoxSaveInput, FileOpenEditInput, LabelInputPath, StudyFiles);
    ShowSaveRow(CheckBoxSaveOutput, FileOpenEditoutput, LabelOutputPath, StudyFiles);
    ShowSaveRow(CheckBoxSaveInCDF, FichierInCDF, LabelInCDFPath, StudyFiles);
    ShowSaveRow(CheckBoxSaveOutCDF, FichierOutCDF, LabelOutCDFPath, StudyFiles);
}

// Each save box enables its file name and sets its flag at once.
void TStatisticOptionsDlg::CheckBoxSaveInputClick(TObject*)
{
    Statistiques.SauverParametres = CheckBoxSaveInput->Checked();
    ShowSaveRows();
}

void TStatisticOptionsDlg::CheckBoxSaveOutputClick(TObject*)
{
    Statistiques.SauverResultats = CheckBoxSaveOutput->Checked();
    ShowSaveRows();
}

void TStatisticOptionsDlg::CheckBoxSaveInCDFClick(TObject*)
{
    Statistiques.SauverInputCDF = CheckBoxSaveInCDF->Checked();
    ShowSaveRows();
}

void TStatisticOptionsDlg::CheckBoxSaveOutCDFClick(TObject*)
{
    Statistiques.SauverOutPutCDF = CheckBoxSaveOutCDF->Checked();
    ShowSaveRows();
}

// Only refreshes the rows; the edited name reaches Statistiques on OK.
void TStatisticOptionsDlg::FileNameChange(TObject*) { ShowSaveRows(); }

void TStatisticOptionsDlg::ButtonOkClick(TObject*)
{
    // The names are checked before anything is stored, so a refused OK leaves the window open with
    // the stored names, results and joint as they were.
    if (!StudyFileNamesKept({FileOpenEditInput, FileOpenEditoutput, FichierInCDF, FichierOutCDF})) {
        SetModalResult(mrNone);
        return;
    }
    TStatistiques& st = Statistiques;
    st.FichierInput = FileOpenEditInput->FileName();
    st.FichierOutput = FileOpenEditoutput->FileName();
    st.FichierInCDF = FichierInCDF->FileName();
    st.FichierOutCDF = FichierOutCDF->FileName();
    // Must follow the four assignments above, because the rows are built from the names now stored
    // in st.
    for (const TStudyFileRow& row : StudyFileRows(st)) StudyFiles.Choose(row.Stored);
    for (int q = 1; q <= NStatisticOutputs; ++q) st.Resultats[q] = CheckBoxes[q]->Checked();
    // nPoints is a Word, so the value of the spin edit has to fit in 16 bits.
    st.nPoints = static_cast<Word>(EditDivisions->Value());
    // The inverse of the conversion in FormShow. With NJoints = 2, index 0 gives joint 1 and index
    // 2 gives 3 % 3 = 0, the base. An empty choice, index -1, also gives 0.
    st.OutputJoint = (ComboJoint->ItemIndex() + 1) % (NJoints + 1);
}

void TStatisticOptionsDlg::ButtonHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

void TStatisticOptionsDlg::FormKeyDown(TObject*, Word& Key, TShiftState) { ReplayEnterAsTab(Key); }
