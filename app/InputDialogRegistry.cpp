/*
 * Registers the input dialog classes so that they can be created by name, along with the
 * edit-control and chart classes that their forms use. The work is done once per run: a static
 * flag makes later calls return at once.
 */
#include "app/InputDialogRegistry.h"

#include "app/AddMassDlg.h"
#include "app/AddMaterialDlg2.h"
#include "app/CrackingDlg.h"
#include "app/CracksDlg.h"
#include "app/DimensionDlg.h"
#include "app/ForcesDlg.h"
#include "app/InformationsDlg.h"
#include "app/InputDialog.h"
#include "app/JointDlg.h"
#include "app/JointMaterialDlg.h"
#include "app/LoadsDlg.h"
#include "app/MassesDlg.h"
#include "app/PostTensionDlg.h"
#include "app/PseudoDynamicDlg.h"
#include "app/ReservoirDlg.h"
#include "app/SeismicCoefficientDlg.h"
#include "app/UpliftPressuresDlg.h"
#include "chart/VEZ_dizure.h"
#include "editcontrols/EditControlsRegistry.h"

void RegisterInputDialogs()
{
    static bool done = false;
    if (done) return;
    // Set before the registrations start, so a call that arrived here while they are still running
    // would also return at once.
    done = true;
    // The control classes come first, so they are already known when the dialogs whose forms
    // contain them are registered.
    RegisterEditControlClasses();   // the numeric edits of the forms
    RegisterChartClasses();   // the number box beside a slider
    // One line per dialog, in alphabetical order.
    RegisterClasses({
        TAddMassDlg::StaticClass(),
        TAddMaterialDlg2::StaticClass(),
        TCrackingDlg::StaticClass(),
        TCracksDlg::StaticClass(),
        TDimensionDlg::StaticClass(),
        TDrainDlg::StaticClass(),
        TForceEdition::StaticClass(),
        TForcesDlg::StaticClass(),
        TInformationsDlg::StaticClass(),
        TInputDialog::StaticClass(),
        TJointDlg::StaticClass(),
        TJointMaterialDlg::StaticClass(),
        TLoadsDlg::StaticClass(),
        TMassesDlg::StaticClass(),
        TPostTensionDlg::StaticClass(),
        TPseudoDynamicDlg::StaticClass(),
        TReservoirDlg::StaticClass(),
        TSeismicCoefficientDlg::StaticClass(),
        TUpliftPressuresDlg::StaticClass(),
    });
}
