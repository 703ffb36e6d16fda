/*
 * Runs one document window from creation to release. The model enters Param when the window is
 * built and again in FormCreate; the handlers work on that copy, and MakeCurrent publishes it when
 * the window is activated. Activation also points the main window's shared buttons at this
 * window's menu items, so it has to run each time another document comes to the front.
 * UpdateMenuItems derives the enabled states from the model's flags, the study results and the
 * registered window classes. The mouse handlers turn pointer positions into status-bar text, and
 * closing asks about unsaved changes before the arrays are released.
 */
#include "app/Childwin.h"

#include <utility>

#include "app/Main.h"
#include "app/ToolImages.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysFormat.h"

TClass TMDIChild::StaticClass()
{
    // A function-local static, so the class description is built once, on the first call, and the
    // same object is returned afterwards.
    static const TMetaClass meta("TMDIChild", TForm::StaticClass(), NewComponent<TMDIChild>, [](TMetaClass& m) {
        using C = TMDIChild;
        // Handlers and components are registered here under their text names, which must match
        // those used in the form description. ExcelToolButtonClick is not in the list because
        // FormActivate attaches it in code.
        TPublished<C>(&m)
            .Method("FormCreate", &C::FormCreate)
            .Method("FormActivate", &C::FormActivate)
            .Method("FormClose", &C::FormClose)
            .Method("FormResize", &C::FormResize)
            .Method("DamImageMouseMove", &C::DamImageMouseMove)
            .Method("CADDrawMouseMoveInChart", &C::CADDrawMouseMoveInChart)
            .Method("Landscape1Click", &C::Landscape1Click)
            .Method("Technical1Click", &C::Technical1Click)
            .Method("None1Click", &C::None1Click)
            .Method("Pan1Click", &C::Pan1Click)
            .Method("Zoom1Click", &C::Zoom1Click)
            .Method("Fullview1Click", &C::Fullview1Click)
            .Method("Generalinformations1Click", &C::Generalinformations1Click)
            .Method("Geometry", &C::Geometry)
            .Method("MassesMenuClick", &C::MassesMenuClick)
            .Method("LiftJointsMaterialsMenuClick", &C::LiftJointsMaterialsMenuClick)
            .Method("LiftjointsMenuClick", &C::LiftjointsMenuClick)
            .Method("PreCrackedlftjointsClick", &C::PreCrackedlftjointsClick)
            .Method("ReservoirandsiltMenuClick", &C::ReservoirandsiltMenuClick)
            .Method("UpliftPressures1Click", &C::UpliftPressures1Click)
            .Method("PosttensioningcablesMenuClick", &C::PosttensioningcablesMenuClick)
            .Method("ForcesondownstreamfaceMenuClick", &C::ForcesondownstreamfaceMenuClick)
            .Method("PseudoStaticpropertiesMenuClick", &C::PseudoStaticpropertiesMenuClick)
            .Method("PseudodynamicpropertiesMenuClick", &C::PseudodynamicpropertiesMenuClick)
            .Method("CrackingoptionsMenuClick", &C::CrackingoptionsMenuClick)
            .Method("LoadCombinationMenuClick", &C::LoadCombinationMenuClick)
            .Method("StatisticalAnalysesMenuClick", &C::StatisticalAnalysesMenuClick)
            .Method("Parametersensitivity1Click", &C::Parametersensitivity1Click)
            .Method("Displacementanalysis1Click", &C::Displacementanalysis1Click)
            .Method("StartAnalysesMenuClick", &C::StartAnalysesMenuClick)
            .Method("ModelParameters1Click", &C::ModelParameters1Click)
            .Method("Loads2Click", &C::Loads2Click)
            .Method("Analysisresults1Click", &C::Analysisresults1Click)
            .Method("ToolButtonGraphicsClick", &C::ToolButtonGraphicsClick)
            .Method("Workingdrawingofstability1Click", &C::Workingdrawingofstability1Click)
            .Method("MonteCarloSimulationsClick", &C::MonteCarloSimulationsClick)
            .Method("IncrementalloadAnalysesClick", &C::IncrementalloadAnalysesClick)
            .Field("ImageSky", &C::ImageSky)
            .Field("ShapeReservoirUpNormal", &C::ShapeReservoirUpNormal)
            .Field("ShapeReservoirDownFlood", &C::ShapeReservoirDownFlood)
            .Field("ShapeReservoirDownNormal", &C::ShapeReservoirDownNormal)
            .Field("ShapeFoundation3", &C::ShapeFoundation3)
            .Field("ShapeFoundation2", &C::ShapeFoundation2)
            .Field("ShapeFoundation1", &C::ShapeFoundation1)
            .Field("ShapeSediments", &C::ShapeSediments)
            .Field("ShapeIce", &C::ShapeIce)
            .Field("DamImage", &C::DamImage)
            .Field("LabelNormalDown", &C::LabelNormalDown)
            .Field("LabelFloodDown", &C::LabelFloodDown)
            .Field("LabelNormalUp", &C::LabelNormalUp)
            .Field("LabelFloodUp", &C::LabelFloodUp)
            .Field("ShapeReservoirUpFlood", &C::ShapeReservoirUpFlood)
            .Field("CADDraw", &C::CADDraw)
            .Field("ImageList1", &C::ImageList1)
            .Field("MainMenu1", &C::MainMenu1)
            .Field("Landscape1", &C::Landscape1)
            .Field("Technical1", &C::Technical1)
            .Field("Parameters1", &C::Parameters1)
            .Field("GeneralInformation1", &C::GeneralInformation1)
            .Field("SectionGeometry1", &C::SectionGeometry1)
            .Field("Masses1", &C::Masses1)
            .Field("LiftJointsMaterials1", &C::LiftJointsMaterials1)
            .Field("LiftJoints1", &C::LiftJoints1)
            .Field("PreCracked1", &C::PreCracked1)
            .Field("Reservoir1", &C::Reservoir1)
            .Field("Drainage1", &C::Drainage1)
            .Field("PostTension1", &C::PostTension1)
            .Field("AppliedForces1", &C::AppliedForces1)
            .Field("PseudoStatic1", &C::PseudoStatic1)
            .Field("PseudoDynamic1", &C::PseudoDynamic1)
            .Field("Cracking1", &C::Cracking1)
            .Field("LoadCombinations1", &C::LoadCombinations1)
            .Field("MonteCarlo1", &C::MonteCarlo1)
            .Field("Incremental1", &C::Incremental1)
            .Field("Displacement1", &C::Displacement1)
            .Field("StartAnalyses1", &C::StartAnalyses1)
            .Field("Results1", &C::Results1)
            .Field("StabilityDrawings1", &C::StabilityDrawings1)
            .Field("MSExcel1", &C::MSExcel1)
            .Field("GraphicalViews1", &C::GraphicalViews1)
            .Field("ProbabilisticPlots1", &C::ProbabilisticPlots1)
            .Field("IncrementalPlots1", &C::IncrementalPlots1)
            .Field("PopupExcel", &C::PopupExcel)
            .Field("PopupPlots", &C::PopupPlots)
            .Field("PlotsStresses1", &C::PlotsStresses1)
            .Field("PlotsProbabilistic1", &C::PlotsProbabilistic1)
            .Field("PlotsIncremental1", &C::PlotsIncremental1)
            .Field("PopupChart", &C::PopupChart)
            .Field("PopupReport", &C::PopupReport)
            .Field("PopupStabilityDrawings1", &C::PopupStabilityDrawings1);
    });
    return &meta;
}

// The window takes the current model before its description is read: showing it while the
// description is read activates it, which makes its model the current one.
TMDIChild::TMDIChild(TComponent* AOwner) : TForm(AOwner), Param(CurrentModel) {}

// The main window's commands follow the number of documents left.
TMDIChild::~TMDIChild()
{
    // Marks the window as being destroyed before the main window is called, so that the update
    // below meets it in that state.
    Destroying();
    // At program shutdown the main window may be gone or be tearing itself down, and its menus
    // must not be touched then.
    if (MainForm && !MainForm->ComponentState().Contains(csDestroying)) MainForm->UpdateMenuItems(this);
}

void TMDIChild::FormCreate(TObject*)
{
    // The constructor has already copied the model; taking it again makes the drawing at the end
    // of this method show the model that is current now.
    Param = CurrentModel;
    AddDocumentToolImages(*ImageList1);
    MainMenu1->SetImages(ImageList1);
    // The folder name is appended directly, so ProgramDir has to end with a path separator.
    const String images = TMainForm::ProgramDir + "images/";
    ImageSky->Picture().LoadFromFile(images + "Big sky.bmp");
    for (TManyShape* foundation : {ShapeFoundation1, ShapeFoundation2, ShapeFoundation3})
        foundation->Image().LoadFromFile(images + "Texture fondation.bmp");
    // Starting ranges of the chart: a width of 1 against a height of about 0.6815 (0.8407 -
    // 0.1593), centred on 0.5.
    CADDraw->Scale1X().SetRangeLow(0);
    CADDraw->Scale1X().SetRangeHigh(1);
    CADDraw->Scale1Y().SetRangeLow(0.15925925925925927);
    CADDraw->Scale1Y().SetRangeHigh(0.8407407407407408);
    CADDraw->Scale1X().SetDecPlaces(-2);
    CADDraw->Scale1Y().SetDecPlaces(-2);
    DrawonImage();
}

// Windows that read CurrentModel, such as the spreadsheet export and the joint plots, see a change
// to Param only after this call.
void TMDIChild::MakeCurrent() { CurrentModel = Param; }

void TMDIChild::FormActivate(TObject*)
{
    // Stands before the early return, so the model becomes current even when the window is
    // activated while its description is still loading.
    MakeCurrent();
    // During loading the menu items used below may still be null.
    if (!MainForm || ComponentState().Contains(csLoading) || !CADDraw) return;
    // The enumeration value serves as the list index, so the entries of ComboUnits must stand in
    // the order of TUnites.
    MainForm->ComboUnits->SetItemIndex(Param.unites);
    // Pairs a main-window button, by component name, with this window's own menu item.
    const std::pair<const char*, TMenuItem*> bindings[] = {
        {"ToolButtonGeneral", GeneralInformation1}, {"ToolButtonGeometry", SectionGeometry1},
        {"ToolButtonMasses", Masses1},              {"ToolButtonMaterials", LiftJointsMaterials1},
        {"ToolButtonJoints", LiftJoints1},          {"ToolButtonCracked", PreCracked1},
        {"ToolButtonReservoir", Reservoir1},        {"ToolButtonDrainage", Drainage1},
        {"ToolButtonPostTension", PostTension1},    {"ToolButtonForces", AppliedForces1},
        {"ToolButtonPseudoStatic", PseudoStatic1},  {"ToolButtonPseudoDynamic", PseudoDynamic1},
        {"ToolButtonCracking", Cracking1},          {"ToolButtonCombinations", LoadCombinations1},
        {"ToolButtonMonteCarlo", MonteCarlo1},      {"ToolButtonIncremental", Incremental1},
        {"ToolButtonStart", StartAnalyses1},        {"ToolButtonDrawings", StabilityDrawings1}};
    // A name that is not found, or belongs to something other than a tool button, gives null from
    // the cast and is skipped.
    for (const auto& [button, item] : bindings)
        if (auto* b = dynamic_cast<TToolButton*>(MainForm->FindComponent(button))) b->SetMenuItem(item);
    if (auto* excel = dynamic_cast<TToolButton*>(MainForm->FindComponent("ToolButtonExcel"))) {
        excel->SetDropdownMenu(PopupExcel);
        // This button gets a handler instead of a menu item because what it runs varies: the
        // request last picked from PopupExcel.
        excel->OnClick = TNotifyEvent(this, &TMDIChild::ExcelToolButtonClick);
    }
    // The plots button's face shows the joint plots, the first of its drop-down menu.
    if (auto* plots = dynamic_cast<TToolButton*>(MainForm->FindComponent("ToolButtonPlots"))) {
        plots->SetDropdownMenu(PopupPlots);
        plots->OnClick = TNotifyEvent(this, &TMDIChild::ToolButtonGraphicsClick);
    }
    // The document tool bars show this window's pictures.
    for (TToolBar* bar : {MainForm->ToolBarInput, MainForm->ToolBarAnalysis, MainForm->ToolBarParametric})
        bar->SetImages(ImageList1);
    // The drop-down entries borrow the handlers of the main menu's entries, so both routes open
    // the same window.
    PlotsStresses1->OnClick = GraphicalViews1->OnClick;
    PlotsProbabilistic1->OnClick = ProbabilisticPlots1->OnClick;
    PlotsIncremental1->OnClick = IncrementalPlots1->OnClick;
    // Comes last, so the Excel and plots buttons just bound to this document also get its enabled
    // state.
    UpdateMenuItems();
}

// Each command is offered once the inputs it needs are in the model.
void TMDIChild::UpdateMenuItems()
{
    if (MainForm) MainForm->UpdateMenuItems(this);
    const TDataSet& d = Param.Donnees;
    const bool geometry = d.Contains(daGeometry);
    const bool analysed = d.Contains(daAnalysed);
    // Results count only together with a geometry. With geometry and a combination but no
    // analysis, the start command is enabled while the result commands stay disabled.
    const bool results = geometry && analysed;
    GeneralInformation1->SetEnabled(true);
    SectionGeometry1->SetEnabled(true);
    // These inputs need nothing but the section geometry.
    for (TMenuItem* item : {Masses1, LiftJointsMaterials1, PreCracked1, Reservoir1, PostTension1, AppliedForces1,
                            PseudoStatic1, PseudoDynamic1, Cracking1, LoadCombinations1})
        item->SetEnabled(geometry);
    LiftJoints1->SetEnabled(geometry && d.Contains(daMaterials));
    // Either reservoir level is enough, normal or flood.
    Drainage1->SetEnabled(geometry && (d.Contains(daResNormal) || d.Contains(daResFlood)));
    // The analysis and result windows are offered once the program has them.
    auto has = [](const char* window) { return GetClass(window) != nullptr; };
    MonteCarlo1->SetEnabled(geometry && d.Contains(daCombination) && has("TStatisticDlg"));
    Incremental1->SetEnabled(geometry && d.Contains(daCombination) && has("TIncrementalLoadDlg"));
    StartAnalyses1->SetEnabled(geometry && d.Contains(daCombination) && has("TProgressDlg"));
    Results1->SetEnabled(results);
    StabilityDrawings1->SetEnabled(results && has("TReportEpures"));
    // The popup entries repeat the state of their main-menu counterparts, so each is set after the
    // item it copies.
    PopupStabilityDrawings1->SetEnabled(StabilityDrawings1->Enabled());
    MSExcel1->SetEnabled(results && has("TExcelDlg"));
    GraphicalViews1->SetEnabled(results && has("TGraphicsDlg"));
    PlotsStresses1->SetEnabled(GraphicalViews1->Enabled());
    // A study's plots show what it gave in the last analysis: nothing when it did not run there.
    const bool simulated = Param.Statistiques.AnalysesDemandees && Param.StatResult.simulations > 0;
    // With simulations requested but a count of 0, the plots stay disabled even though the model
    // is analysed.
    ProbabilisticPlots1->SetEnabled(analysed && simulated && has("TGraphStatistics"));
    PlotsProbabilistic1->SetEnabled(ProbabilisticPlots1->Enabled());
    const bool stepped = Param.IncrementLoad.PerformAnalysis && Param.IncrementLoad.AnalysisSteps > 0;
    IncrementalPlots1->SetEnabled(analysed && stepped && has("TGraphIncrementLoad"));
    PlotsIncremental1->SetEnabled(IncrementalPlots1->Enabled());
    // The two buttons below belong to the main window and are shared by the documents; without
    // this test a document in the background would overwrite the state set for the active one.
    if (!MainForm || MainForm->ActiveDocument() != this) return;
    for (const char* name : {"ToolButtonExcel", "ToolButtonPlots"})
        if (auto* b = dynamic_cast<TToolButton*>(MainForm->FindComponent(name))) b->SetEnabled(results);
}

void TMDIChild::FormResize(TObject*)
{
    // Resize events can arrive while the form is loading, before there is a chart to draw on.
    if (ComponentState().Contains(csLoading) || !CADDraw) return;
    DrawonImage();
}

void TMDIChild::WndProc(TMessage& message)
{
    // The inherited handling goes first, so the redraw that follows works with the window as that
    // handling left it. Going through FormResize keeps its loading check.
    TForm::WndProc(message);
    if (message.Msg == WM_DPICHANGED) FormResize(this);
}

namespace {
// Any system other than SI is shown in feet. The leading space is part of the suffix because
// callers append it straight to the number.
String UnitSuffix(TUnites unites) { return unites == SI ? " m" : " ft"; }
}  // namespace

void TMDIChild::DamImageMouseMove(TObject*, TShiftState, Integer X, Integer Y)
{
    // A dpl of 0 means no scale has been set yet, and the conversion below would divide by it.
    if (!Param.Donnees.Contains(daGeometry) || dpl == 0 || !MainForm) return;
    // Converts a pixel back to model coordinates. The origin lies 15% of W from the left and 15%
    // of H above the bottom, shifted by xc and yc, with dpl pixels per model unit. With W = 1000,
    // H = 800, dpl = 2, no shifts, x0 = 0 and Elev0 = 100, pixel (350, 480) gives x = (350 - 150)
    // / 2 = 100 and elevation (680 - 480) / 2 + 100 = 200.
    const double x = (X - xc - 0.15L * W) / dpl + x0;
    // Pixel rows count downwards while elevations rise, hence Y is subtracted.
    const double elevation = (0.85L * H - Y - yc) / dpl + Elev0;
    MainForm->StatusBar->Panels()[0]->SetText(Format("x = %9.2f", {x}) + UnitSuffix(Param.unites));
    MainForm->StatusBar->Panels()[1]->SetText(Format("el. %9.2f", {elevation}) + UnitSuffix(Param.unites));
}

// The chart already reports model coordinates, so nothing is converted here; they are shown with
// three decimals instead of two, whether or not the pointer is inside the chart.
void TMDIChild::CADDrawMouseMoveInChart(TObject*, bool, TShiftState, double X, double Y)
{
    if (!MainForm) return;
    MainForm->StatusBar->Panels()[0]->SetText(Format("x = %9.3f", {X}) + UnitSuffix(Param.unites));
    MainForm->StatusBar->Panels()[1]->SetText(Format("el. %9.3f", {Y}) + UnitSuffix(Param.unites));
}

void TMDIChild::Landscape1Click(TObject*)
{
    // Tests the opposite item, so choosing the view already shown does not redraw. Exactly one of
    // the two items has to be checked from the start: with neither checked, both commands would do
    // nothing.
    if (!Technical1->Checked()) return;
    Landscape1->SetChecked(true);
    Technical1->SetChecked(false);
    // Changing the view leaves daChanged alone, so it does not by itself cause a save prompt on
    // closing.
    Param.DrawMode = dmLandScape;
    DrawonImage();
}

void TMDIChild::Technical1Click(TObject*)
{
    // Mirror of the test in Landscape1Click.
    if (!Landscape1->Checked()) return;
    Technical1->SetChecked(true);
    Landscape1->SetChecked(false);
    Param.DrawMode = dmTechnical;
    DrawonImage();
}

// The mouse modes act on the chart control only, not on the scenic picture.
void TMDIChild::None1Click(TObject*) { CADDraw->SetMouseAction(maNone); }
void TMDIChild::Pan1Click(TObject*) { CADDraw->SetMouseAction(maPan); }
void TMDIChild::Zoom1Click(TObject*) { CADDraw->SetMouseAction(maZoomWindPos); }
void TMDIChild::Fullview1Click(TObject*) { ZoomMode = zmNone; }

void TMDIChild::FormClose(TObject*, TCloseAction& Action)
{
    // Yes closes only after a successful save, No falls through and drops the changes, and Cancel
    // keeps the window. An unchanged model closes without a question.
    if (Param.Donnees.Contains(daChanged)) {
        const Integer answer = MessageDlg("Save file: " + ShownName(Caption()) + " ?", mtConfirmation, mbYesNoCancel, 0);
        if (answer == mrCancel) {
            // caNone refuses the close. The model must still be intact at this point, since the
            // user goes on working with it.
            Action = caNone;
            return;
        }
        // A document that could not be saved (name dialog cancelled, write failed) stays open.
        if (answer == mrYes && !MainForm->SaveDocument(this)) {
            Action = caNone;
            return;
        }
    }
    // Reached only when no branch above refused the close, because a window that stays open still
    // needs these arrays. caFree then has the window destroyed.
    ReleaseModel();
    Action = caFree;
}

// Empties what Param holds by putting empty arrays in place of the old ones; CurrentModel is not
// touched here. Param is no longer a usable model afterwards, so nothing may draw or analyse it.
void TMDIChild::ReleaseModel()
{
    Param.Force.Elem = DynArray<TForce>();
    Param.Masses.Elem = DynArray<TMasses>();
    ClearJointMaterials(Param.JointMaterials);
    ClearJointArrays(Param.Joint, Param.JointLoad);
    Param.DrainEfficiency.Joint = DynArray<double>();
    // The sets are counted from 1, and the loop bounds here and below have to follow the sizes of
    // the arrays they clear. These entries are released with reset, whereas the next two loops
    // assign empty arrays.
    for (int set = 1; set <= 22; ++set) Param.StatResult.histogramme[set].reset();
    for (int i = 1; i <= 11; ++i) Param.UserDefinedPDF.elem[i] = DynArray<double>();
    for (int i = 1; i <= 10; ++i) Param.IncrementalResult.histogramme[i] = DynArray<double>();
}
