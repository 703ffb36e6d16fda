#include "analysis/ReportEpures.h"

#include <algorithm>

#include "analysis/AnalysisRun.h"
#include "analysis/Metafile.h"
#include "listcontrols/GxCombo.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "styledcontrols/StyledControlsRegistry.h"

const char* const CombinationStressCaptions[7] = {
    "Usual Combination [Stress analysis]",
    "Flood Combination [Stress analysis]",
    "Seismic 1 Combination - Peak Accelerations [Stress Analysis]",
    "Seismic 1 Combination - Sustained Accelerations [Stress Analysis]",
    "Seismic 2 Combination [Stress analysis]",
    "Seismic 2 Combination - Sustained Accelerations [Stress Analysis]",
    "Post-Seismic Combination [Stress analysis]"};

const char* const CombinationStabilityCaptions[7] = {
    "Usual Combination [Stability analysis]",
    "Flood Combination [Stability analysis]",
    "Seismic 1 Combination - Peak Accelerations [Stability Analysis]",
    "Seismic 1 Combination - Sustained Accelerations [Stability Analysis]",
    "Seismic 2 Combination [Stability analysis]",
    "Seismic 2 Combination - Sustained Accelerations [Stability Analysis]",
    "Post-Seismic Combination [Stability analysis]"};

Integer CombinationNumber(const String& Caption)
{
    for (Integer c = 0; c < 7; ++c)
        if (Caption == CombinationStressCaptions[c] || Caption == CombinationStabilityCaptions[c]) return c + 1;
    return 0;
}

namespace {

// What the window shows for a text typed into the list that names none of its cases.
const char* const NoCombinationNamed = "No analysed load combination has this name: choose one in the list.";

}  // namespace

TClass TReportEpures::StaticClass()
{
    static const TMetaClass meta("TReportEpures", TForm::StaticClass(), NewComponent<TReportEpures>, [](TMetaClass& m) {
        using C = TReportEpures;
        TPublished<C>(&m)
            .Method("FormShow", &C::FormShow)
            .Method("FormActivate", &C::FormActivate)
            .Method("ComboBoxCombinaisonChange", &C::ComboBoxCombinaisonChange)
            .Method("ButtonCopyClick", &C::ButtonCopyClick)
            .Method("ButtonSaveClick", &C::ButtonSaveClick)
            .Method("ButtonPrintClick", &C::ButtonPrintClick)
            .Method("ButtonCloseClick", &C::ButtonCloseClick)
            .Field("Panel1", &C::Panel1)
            .Field("LabelCombinaison", &C::LabelCombinaison)
            .Field("ComboBoxCombinaison", &C::ComboBoxCombinaison)
            .Field("LabelFont", &C::LabelFont)
            .Field("Panel2", &C::Panel2)
            .Field("Panel3", &C::Panel3)
            .Field("Image1", &C::Image1)
            .Field("SaveDialog", &C::SaveDialog);
        PublishStyledControls(m);
    });
    return &meta;
}

void RegisterReportEpuresClasses()
{
    RegisterStdControlClasses();
    RegisterGxComboClasses();
    RegisterStyledControlClasses();
    RegisterClasses({TReportEpures::StaticClass()});
}

void TReportEpures::FormShow(TObject*)
{
    // Filling the list draws nothing; the drawing follows once, for the first item.
    ComboBoxCombinaison->OnChange = TNotifyEvent();
    SetCaption("Stability drawings");
    LabelCombinaison->SetCaption("Combination :");
    SetButtonCaptions();
    LabelFont->SetCaption("Font size:");
    // Each case the analysis ran, in case order: its stress item, then its stability item.
    TStrings& items = ComboBoxCombinaison->Items();
    for (Integer k = 1; k <= NLoadCases; ++k)
        if (CaseAnalysed(param, k)) {
            items.Add(CombinationStressCaptions[k - 1]);
            items.Add(CombinationStabilityCaptions[k - 1]);
        }
    ComboBoxCombinaison->SetItemIndex(0);
    ComboBoxCombinaison->OnChange = TNotifyEvent(this, &TReportEpures::ComboBoxCombinaisonChange);
    Application->ProcessMessages();
    FShown = true;
    ComboBoxCombinaisonChange(this);
}

// The window opens maximised; restored by the user, it stays as the user left it.
void TReportEpures::FormActivate(TObject*)
{
    if (FMaximised) return;
    FMaximised = true;
    SetWindowState(wsMaximized);
}

// The drawing of the case the list's text names, in the view its caption names. A text that
// names no case the analysis ran draws none of the model's results: the picture says why.
std::unique_ptr<TMetafile> TReportEpures::BuildDrawing()
{
    const String caption = ComboBoxCombinaison->Text();
    const Integer loadCase = CombinationNumber(caption);
    if (loadCase == 0 || !CaseAnalysed(param, loadCase))
        return BuildTextPicture(ComboBoxCombinaison->Items().Count() == 0 ? NoCombinationAnalysed : NoCombinationNamed,
                                Image1->Width(), Image1->Height(), FontSize());
    const bool stressView = caption == CombinationStressCaptions[loadCase - 1];
    return BuildStabilityDrawing(param, loadCase, Image1->Width(), Image1->Height(), FontSize(),
                                 !stressView, stressView, stressView, stressView);
}

void TReportEpures::ComboBoxCombinaisonChange(TObject*)
{
    if (!FShown) return;   // resized before the model is given
    std::unique_ptr<TMetafile> drawing = BuildDrawing();
    Image1->Picture().Assign(drawing.get());
}

std::unique_ptr<TBitmap> TReportEpures::DrawingBitmap()
{
    std::unique_ptr<TMetafile> drawing = BuildDrawing();
    auto bitmap = std::make_unique<TBitmap>(drawing->Width(), drawing->Height());
    bitmap->Canvas().Draw(0, 0, *drawing);
    return bitmap;
}

void TReportEpures::ButtonCopyClick(TObject*) { Clipboard().Assign(DrawingBitmap().get()); }

// The file written is always a bitmap, its name ending in ".bmp" (the dialog's format).
void TReportEpures::ButtonSaveClick(TObject*)
{
    SaveDialog->SetTitle("Save image to file:");
    if (SaveDialog->Execute()) DrawingBitmap()->SaveToFile(SaveDialog->FileName());
}

namespace {

// The largest rectangle of the picture's proportions in the page area, centred in it: its texts
// keep their places among the lines, which they could not if the picture were stretched more
// one way than the other.
TRect PrintedPictureRect(const TRect& page, Integer pictureWidth, Integer pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0) return page;
    const double scale = std::min(double(page.Width()) / pictureWidth, double(page.Height()) / pictureHeight);
    const auto width = static_cast<Integer>(Round(pictureWidth * scale));
    const auto height = static_cast<Integer>(Round(pictureHeight * scale));
    const Integer left = page.Left + (page.Width() - width) / 2, top = page.Top + (page.Height() - height) / 2;
    return TRect(left, top, left + width, top + height);
}

}  // namespace

// The drawing shown is played again on the printer's canvas, at the printer's resolution, on
// landscape paper; the printer keeps the orientation it had for the next print. A failed job is
// abandoned, so the printer is free for the next one; a PDF file that cannot be written is named
// with the system's reason.
void TReportEpures::ButtonPrintClick(TObject*)
{
    TPrinter& printer = Printer();
    const TPrinterOrientation orientation = printer.Orientation();
    try {
        printer.SetOrientation(TPrinterOrientation::poLandscape);
        printer.SetTitle("Image Dorvane");
        printer.BeginDoc();
        if (TGraphic* picture = Image1->Picture().Graphic())
            printer.Canvas().StretchDraw(PrintedPictureRect(TRect(1, 1, printer.PageWidth(), printer.PageHeight()),
                                                            picture->Width(), picture->Height()),
                                         *picture);
        printer.EndDoc();
    } catch (const EAbort&) {
        // no printer here, and the user named no PDF file to print into
    } catch (const EPrintFileError& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
    } catch (const Exception&) {
        if (printer.Printing()) printer.Abort();
        MessageDlg("Printing Error.  Check printer availability.", mtError, {mbOK}, 0);
    }
    printer.SetOrientation(orientation);
}

void TReportEpures::ButtonCloseClick(TObject*) { Close(); }
