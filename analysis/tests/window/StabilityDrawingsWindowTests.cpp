// The stability drawings window on the analysed sample model: its list of load-case views, the
// drawing it shows for the chosen item and text size, and the copy, the bitmap file and the
// print of the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "analysis/AnalysisRun.h"
#include "analysis/Metafile.h"
#include "analysis/ReportEpures.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"
#include "listcontrols/GxCombo.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Printers.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/testing/CanvasRecording.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "styledcontrols/StySpinButton.h"
#include "styledcontrols/StySpinEdit.h"

namespace {

// Shows the window modally on the model and acts in it; the window closes afterwards.  The day
// the drawings show is fixed: a drawing made again to be compared with the one shown is made on
// the same day, whenever the test runs.
void WithWindow(const TParametres& model, const std::function<void(TReportEpures*)>& act)
{
    SetClock([] { return EncodeDate(2026, 3, 1) + 0.5; });
    auto* window = CreateForm<TReportEpures>(Application);
    window->param = model;
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        act(window);
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
    ResetClock();
}

// The drawing the window must show: built afresh from the model for the image's size.
std::string ExpectedDrawing(const TReportEpures* window, Integer loadCase, bool stressView, Integer fontSize)
{
    return BuildStabilityDrawing(window->param, loadCase, window->Image1->Width(), window->Image1->Height(), fontSize,
                                 !stressView, stressView, stressView, stressView)
        ->Data();
}

std::string ShownDrawing(const TReportEpures* window)
{
    auto* shown = dynamic_cast<TMetafile*>(window->Image1->Picture().Graphic());
    return shown ? shown->Data() : std::string();
}

// A control of the form description by its name.
template <class T = TControl>
T* Control(TReportEpures* window, const char* name)
{
    return dynamic_cast<T*>(window->FindComponent(name));
}

std::vector<String> Items(TReportEpures* window)
{
    std::vector<String> items;
    TStrings& list = window->ComboBoxCombinaison->Items();
    for (Integer i = 0; i < list.Count(); ++i) items.push_back(list[i]);
    return items;
}

// Pixels compared without their alpha byte; the sizes must agree.
bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    TPixelBuffer pa, pb;
    if (!a.GetPixels(pa) || !b.GetPixels(pb) || pa.Width != pb.Width || pa.Height != pb.Height) return false;
    for (Integer y = 0; y < pa.Height; ++y)
        for (Integer x = 0; x < pa.Width; ++x)
            if ((pa.Row(y)[x] & 0xFFFFFF) != (pb.Row(y)[x] & 0xFFFFFF)) return false;
    return true;
}

// The picture the window shows, drawn at its own size.
std::unique_ptr<TBitmap> ShownBitmap(TReportEpures* window)
{
    TGraphic& shown = *window->Image1->Picture().Graphic();
    auto bitmap = std::make_unique<TBitmap>(shown.Width(), shown.Height());
    bitmap->Canvas().Draw(0, 0, shown);
    return bitmap;
}

TEST(StabilityDrawingsWindow, CombinationNumberMatchesEitherCaptionExactly)
{
    const struct {
        const char* caption;
        Integer number;
    } cases[] = {{"Usual Combination [Stress analysis]", 1},
                 {"Flood Combination [Stability analysis]", 2},
                 {"Seismic 1 Combination - Peak Accelerations [Stress Analysis]", 3},
                 {"Seismic 1 Combination - Sustained Accelerations [Stability Analysis]", 4},
                 {"Seismic 2 Combination [Stress analysis]", 5},
                 {"Seismic 2 Combination - Sustained Accelerations [Stability Analysis]", 6},
                 {"Post-Seismic Combination [Stress analysis]", 7},
                 {"Post-Seismic Combination [Stress Analysis]", 0},
                 {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(CombinationNumber(c.caption), c.number) << c.caption;
}

TEST(StabilityDrawingsWindow, ListsTheSelectedCombinationsInPairsAndDrawsTheFirst)
{
    const std::vector<String> all = {"Usual Combination [Stress analysis]",
                                     "Usual Combination [Stability analysis]",
                                     "Flood Combination [Stress analysis]",
                                     "Flood Combination [Stability analysis]",
                                     "Seismic 1 Combination - Peak Accelerations [Stress Analysis]",
                                     "Seismic 1 Combination - Peak Accelerations [Stability Analysis]",
                                     "Seismic 1 Combination - Sustained Accelerations [Stress Analysis]",
                                     "Seismic 1 Combination - Sustained Accelerations [Stability Analysis]",
                                     "Seismic 2 Combination [Stress analysis]",
                                     "Seismic 2 Combination [Stability analysis]",
                                     "Seismic 2 Combination - Sustained Accelerations [Stress Analysis]",
                                     "Seismic 2 Combination - Sustained Accelerations [Stability Analysis]",
                                     "Post-Seismic Combination [Stress analysis]",
                                     "Post-Seismic Combination [Stability analysis]"};
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        EXPECT_EQ(window->Caption(), "Stability drawings");
        EXPECT_EQ(window->LabelCombinaison->Caption(), "Combination :");
        EXPECT_EQ(window->LabelFont->Caption(), "Font size:");
        // Maximised (its frame one the window manager maximises), the window gives the drawing
        // all of its client area below the top bar.
        EXPECT_EQ(window->WindowState(), wsMaximized);
        EXPECT_EQ(window->Image1->Width(), window->ClientWidth());
        EXPECT_EQ(window->Image1->Height(), window->ClientHeight() - 50);
        EXPECT_EQ(Items(window), all);
        EXPECT_EQ(window->ComboBoxCombinaison->ItemIndex(), 0);
        const std::pair<const char*, const char*> buttons[] = {
            {"ButtonPrint", "Print image"}, {"ButtonCopy", "Copy image"}, {"ButtonSave", "Save image"},
            {"ButtonClose", "Close"}};
        for (const auto& [name, caption] : buttons) EXPECT_EQ(Control<TButton>(window, name)->Caption(), caption);
        EXPECT_EQ(window->FontSize(), 12);
        EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, 1, true, 12));
    });
}

// The window opens maximised, and once the user has restored it, it stays so when it is
// activated again (a click on its title, the task bar, after its own dialogs).
TEST(StabilityDrawingsWindow, MaximisesOnceWhenItOpens)
{
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        EXPECT_EQ(window->WindowState(), wsMaximized);
        window->SetWindowState(wsNormal);
        for (int i = 0; i < 2; ++i) {
            window->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
            window->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
            TestProcess();
            EXPECT_EQ(window->WindowState(), wsNormal) << i;
        }
    });
}

// Only the second seismic combination: its two cases; the third item is case 6 in the stress
// view, the fourth the same case in the stability view.
TEST(StabilityDrawingsWindow, ItemParityChoosesTheView)
{
    TParametres m = AnalysedWindowSample();
    m.Combination.Usual.Selected = m.Combination.Flood.Selected = false;
    m.Combination.Seismic1.Selected = m.Combination.PostSeismic.Selected = false;
    WithWindow(m, [&](TReportEpures* window) {
        EXPECT_EQ(Items(window), (std::vector<String>{"Seismic 2 Combination [Stress analysis]",
                                                      "Seismic 2 Combination [Stability analysis]",
                                                      "Seismic 2 Combination - Sustained Accelerations [Stress Analysis]",
                                                      "Seismic 2 Combination - Sustained Accelerations [Stability Analysis]"}));
        const struct {
            Integer item, loadCase;
            bool stressView;
        } cases[] = {{0, 5, true}, {1, 5, false}, {2, 6, true}, {3, 6, false}};
        for (const auto& c : cases) {
            window->ComboBoxCombinaison->SelectItem(window->ComboBoxCombinaison->Items()[c.item]);
            EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, c.loadCase, c.stressView, 12)) << c.item;
        }
    });
}

// The texts the window draws as it draws its picture again.
std::vector<String> DrawnTexts(TReportEpures* window)
{
    TCanvasRecording recording;
    window->ComboBoxCombinaisonChange(window);
    std::vector<String> texts;
    for (const TRecordedDrawing& d : recording.Drawings())
        if (d.Op.Kind == TCanvasOp::opText) texts.push_back(d.Op.Text);
    return texts;
}

std::string TextPicture(const TReportEpures* window, const char* text)
{
    return BuildTextPicture(text, window->Image1->Width(), window->Image1->Height(), 12)->Data();
}

// No combination analysed: an empty list, and a picture that says so and draws nothing else,
// neither the zeros that the usual case's arrays hold nor any "(fails)".
TEST(StabilityDrawingsWindow, NoAnalysedCombinationSaysSoAndDrawsNoValue)
{
    WithWindow(NoCombinationSample(), [&](TReportEpures* window) {
        EXPECT_TRUE(Items(window).empty());
        EXPECT_TRUE(ShownDrawing(window) == TextPicture(window, NoCombinationAnalysed));
        EXPECT_EQ(DrawnTexts(window), (std::vector<String>{NoCombinationAnalysed}));
    });
}
// The arrow keys and Page Up and Down step the size by one from 12 within 8..14, each step redrawing.
TEST(StabilityDrawingsWindow, EachFontSizeRedrawsAtOnce)
{
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        auto* spin = Control<TWinControl>(window, "SpinEditFont");
        const struct {
            Word key;
            Integer presses, size;
        } steps[] = {{VK_UP, 1, 13}, {VK_UP, 3, 14}, {VK_DOWN, 1, 13}, {VK_DOWN, 7, 8}, {VK_PRIOR, 1, 9}, {VK_NEXT, 1, 8}};
        for (const auto& s : steps) {
            for (Integer i = 0; i < s.presses; ++i) TestPressKey(spin, s.key);
            EXPECT_EQ(window->FontSize(), s.size);
            EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, 1, true, s.size)) << s.size;
        }
    });
}

// The lower half of the size's spin button held down steps the size down by one at once, again
// 300 ms later, then every 100 ms, as a spin button does: a user lets go after one step.  (At
// its designed width, the window's buttons at the right leave the spin button clear.)
TEST(StabilityDrawingsWindow, AHeldSpinHalfStepsTheSizeAtTheSpinButtonsPace)
{
    TTestClock clock;
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        window->SetBounds(0, 0, 1046, 747);
        TestProcess();
        TStySpinButton* button = Control<TStySpinEdit>(window, "SpinEditFont")->SpinButton();
        const std::vector<Integer> sizes = ValuesWhileHeld(button, button->Width() - 2, button->Height() - 2, clock,
                                                           [&] { return window->FontSize(); });
        EXPECT_EQ(sizes, (std::vector<Integer>{11, 11, 10, 10, 9, 8}));
    });
}

// A size typed out of 8..14 stays in the edit as typed while the drawing takes the nearest bound.
TEST(StabilityDrawingsWindow, ATypedSizeOutOfTheRangeDrawsAtTheNearestBound)
{
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        auto* spin = Control<TStySpinEdit>(window, "SpinEditFont");
        const struct {
            const char* typed;
            Integer size;
        } cases[] = {{"20", 14}, {"2", 8}, {"9", 9}};
        for (const auto& c : cases) {
            spin->SetFocus();
            TestProcess();
            spin->SelectAll();
            TestTypeText(spin, c.typed);
            EXPECT_EQ(spin->Text(), c.typed);
            EXPECT_EQ(window->FontSize(), c.size) << c.typed;
            EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, 1, true, c.size)) << c.typed;
        }
    });
}

TEST(StabilityDrawingsWindow, CopyPutsTheShownPictureOnTheClipboard)
{
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        Clipboard().Clear();
        TestClick(Control(window, "ButtonCopy"), 5, 5);
        TBitmap copied;
        ASSERT_TRUE(Clipboard().GetPicture(&copied));
        EXPECT_EQ(copied.Width(), window->Image1->Width());
        EXPECT_EQ(copied.Height(), window->Image1->Height());
        EXPECT_TRUE(SamePixels(copied, *ShownBitmap(window)));

        // After a resize the copy has the image's new size.
        const Integer maximisedWidth = copied.Width();
        window->SetWindowState(wsNormal);
        window->SetBounds(0, 0, 700, 500);
        TestProcess();
        TestClick(Control(window, "ButtonCopy"), 5, 5);
        ASSERT_TRUE(Clipboard().GetPicture(&copied));
        EXPECT_EQ(copied.Width(), window->Image1->Width());
        EXPECT_EQ(copied.Height(), window->Image1->Height());
        EXPECT_NE(copied.Width(), maximisedWidth);
        EXPECT_TRUE(SamePixels(copied, *ShownBitmap(window)));
    });
}

// While the text size holds a number out of 8..14, a press on Print image, Copy image or Save image
// brings the warning and nothing else: no print, no copy, no file dialog.  Close closes the
// window without a word.
TEST(StabilityDrawingsWindow, AButtonPressedWhileTheSizeIsRefusedActsOnlyToClose)
{
    TempFolder folder;
    bool closed = false;
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        auto* spin = Control<TStySpinEdit>(window, "SpinEditFont");
        spin->SetFocus();
        TestProcess();
        spin->SelectAll();
        TestTypeText(spin, "20");
        Printer().SetOutputFileName(String(folder / "drawing.pdf"));
        Clipboard().Clear();
        for (const char* button : {"ButtonPrint", "ButtonCopy", "ButtonSave"}) {
            TestClearMessageBoxes();
            TestAnswerNextMessageBox(mrOk);
            TestAnswerNextMessageBox(mrOk);   // for a second warning, which must not come
            TestAnswerNextFileDialog({String(folder / "dam.bmp")});
            TestClick(Control(window, button), 5, 5);
            TestProcess();
            ASSERT_EQ(TestMessageBoxes().size(), 1u) << button;
            EXPECT_EQ(TestMessageBoxes()[0].Text, "Font size = 20 is not between 8 and 14.") << button;
            EXPECT_EQ(window->ActiveControl(), spin) << button;
            EXPECT_EQ(spin->Text(), "20") << button;
            EXPECT_EQ(TestDropUnusedAnswers(), (TUnusedAnswers{0, 1, 1, 0})) << button;
        }
        Printer().SetOutputFileName("");
        EXPECT_FALSE(std::filesystem::exists(folder / "drawing.pdf"));
        EXPECT_FALSE(std::filesystem::exists(folder / "dam.bmp"));
        TBitmap copied;
        EXPECT_FALSE(Clipboard().GetPicture(&copied));
        TestClearMessageBoxes();
        TestAnswerNextMessageBox(mrOk);   // for a warning, which must not come
        TestClick(Control(window, "ButtonClose"), 5, 5);
        TestProcess();
        EXPECT_TRUE(TestMessageBoxes().empty());
        EXPECT_EQ(TestDropUnusedAnswers().MessageBoxes, 1u);
        closed = window->ModalResult() != mrNone;
    });
    EXPECT_TRUE(closed);
}

// Only seismic combination #2 analysed: text typed into the list draws the case it names in the
// view its caption names, whatever item was chosen before, and only when the analysis ran that
// case; any other text draws none of the model's results and says why.
TEST(StabilityDrawingsWindow, TypedTextDrawsOnlyAnAnalysedCaseItNames)
{
    TParametres m = AnalysedWindowSample();
    m.Combination.Usual.Selected = m.Combination.Flood.Selected = false;
    m.Combination.Seismic1.Selected = m.Combination.PostSeismic.Selected = false;
    const struct {
        const char* typed;
        Integer loadCase;   // 0: no drawing
        bool stressView;
    } cases[] = {{"x", 0, false},
                 {"Usual Combination [Stress analysis]", 0, false},
                 {"Seismic 1 Combination - Sustained Accelerations [Stability Analysis]", 0, false},
                 {"Seismic 2 Combination - Sustained Accelerations [Stress Analysis]", 6, true},
                 {"Seismic 2 Combination [Stability analysis]", 5, false}};
    WithWindow(m, [&](TReportEpures* window) {
        for (const auto& c : cases) {
            window->ComboBoxCombinaison->SelectItem(window->ComboBoxCombinaison->Items()[c.stressView ? 1 : 0]);
            window->ComboBoxCombinaison->EditHandle()->SelectAll();
            TestTypeText(window->ComboBoxCombinaison->EditHandle(), c.typed);
            ASSERT_EQ(window->ComboBoxCombinaison->Text(), c.typed);
            if (c.loadCase == 0) {
                EXPECT_TRUE(ShownDrawing(window) ==
                            TextPicture(window, "No analysed load combination has this name: choose one in the list."))
                    << c.typed;
                EXPECT_EQ(DrawnTexts(window).size(), 1u) << c.typed;
            } else {
                EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, c.loadCase, c.stressView, 12)) << c.typed;
            }
        }
    });
}

// The file written is a bitmap equal to the shown picture, under the name typed whole, ".bmp"
// added where the name does not end in it (in any letter case); a bitmap of that name already
// there is replaced once the dialog has asked the user (the dialog's own tests).
TEST(StabilityDrawingsWindow, SaveWritesTheShownPictureAsBitmap)
{
    TempFolder folder;
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        TestClearMessageBoxes();
        const struct {
            const char* Typed;
            const char* Written;
        } names[] = {{"dam.png", "dam.png.bmp"}, {"Joint 3 v1.2", "Joint 3 v1.2.bmp"}, {"Talsperre 17.12.2026", "Talsperre 17.12.2026.bmp"}, {"Upper.BMP", "Upper.BMP"}, {"plain.bmp", "plain.bmp"}};
        for (const auto& n : names) {
            TestAnswerNextFileDialog({String(folder / n.Typed)});
            TestClick(Control(window, "ButtonSave"), 5, 5);
            if (std::string(n.Typed) != n.Written) {
                EXPECT_FALSE(std::filesystem::exists(folder / n.Typed)) << n.Typed;
            }
            ASSERT_TRUE(std::filesystem::exists(folder / n.Written)) << n.Typed;
            TBitmap saved;
            saved.LoadFromFile(String(folder / n.Written));
            EXPECT_TRUE(SamePixels(saved, *ShownBitmap(window))) << n.Typed;
        }
        const TFileDialogRequest& request = TestLastFileDialog();
        EXPECT_TRUE(request.Save);
        EXPECT_EQ(request.Title, "Save image to file:");
        EXPECT_EQ(request.DefaultExt, "bmp");
        ASSERT_EQ(request.Filters.size(), 1u);
        EXPECT_EQ(request.Filters[0].first, "Bitmap");
        EXPECT_EQ(request.Filters[0].second, "*.bmp");
        EXPECT_TRUE(request.OverwritePrompt);
        EXPECT_TRUE(TestMessageBoxes().empty());

        // The typed name is new but its bitmap is not: the dialog asked about that bitmap, and
        // the drawing replaces it without asking again.
        const std::string other = folder.Make("other.jpg.bmp", "keep");
        TestAnswerNextFileDialog({String(folder / "other.jpg")});
        TestClick(Control(window, "ButtonSave"), 5, 5);
        EXPECT_TRUE(TestMessageBoxes().empty());
        TBitmap replaced;
        replaced.LoadFromFile(String(other));
        EXPECT_TRUE(SamePixels(replaced, *ShownBitmap(window)));
        EXPECT_FALSE(std::filesystem::exists(folder / "other.jpg"));
    });
}

// The size of the first page of a PDF file in points, as pdfinfo reads it; 0 x 0 when it cannot.
std::pair<double, double> PdfPageSize(const std::filesystem::path& pdf)
{
    std::pair<double, double> size{0, 0};
    const std::string command = "pdfinfo '" + pdf.string() + "'";
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, out))
            std::sscanf(line, "Page size: %lf x %lf", &size.first, &size.second);
        pclose(out);
    }
    return size;
}

// A print into a PDF file that cannot be written names the file and the system's reason and
// leaves the printer free: the next one prints, on landscape paper, and the printer keeps its own
// orientation for the prints after.
TEST(StabilityDrawingsWindow, PrintsLandscapeUnderItsJobTitleOrReportsTheFailure)
{
    TempFolder folder;
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        TestClearMessageBoxes();
        Printer().SetOrientation(TPrinterOrientation::poPortrait);
        Printer().SetOutputFileName(String(folder / "missing/drawing.pdf"));
        TestAnswerNextMessageBox(mrOk);
        TestClick(Control(window, "ButtonPrint"), 5, 5);
        ASSERT_EQ(TestMessageBoxes().size(), 1u);
        EXPECT_EQ(TestMessageBoxes()[0].Text,
                  "Unable to write the file " + String(folder / "missing/drawing.pdf") + ": No such file or directory");
        EXPECT_EQ(TestMessageBoxes()[0].Icon, TMessageBoxIcon::Error);
        EXPECT_TRUE(window->Visible());
        EXPECT_FALSE(Printer().Printing());

        Printer().SetOutputFileName(String(folder / "drawing.pdf"));
        TestClick(Control(window, "ButtonPrint"), 5, 5);
        EXPECT_EQ(TestMessageBoxes().size(), 1u);
        EXPECT_EQ(Printer().Title(), "Image Dorvane");
        const auto [width, height] = PdfPageSize(folder / "drawing.pdf");
        EXPECT_GT(width, height) << width << " x " << height << " points";
        EXPECT_EQ(Printer().Orientation(), TPrinterOrientation::poPortrait);
        Printer().SetOutputFileName("");
    });
}

// What a command of poppler-utils writes, its errors too; empty when it could not be run.
std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* out = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
        pclose(out);
    }
    return output;
}

// A title that holds controls (the bytes Windows-1252 leaves undefined, a NUL, a line feed, a
// tab, DEL) is drawn with each control escaped as the messages show it, and prints into a
// well-formed PDF, which poppler reads without a complaint.
TEST(StabilityDrawingsWindow, ATitleWithControlsPrintsIntoAWellFormedPdf)
{
    if (std::system("command -v pdffonts >/dev/null && command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    TempFolder folder;
    TParametres m = AnalysedWindowSample();
    m.Infos.Titre.AssignBytes(std::string("Dam\x81 A\0B\nC\x8D\x8F\x90\x9D\t\x7F\xE9", 17));
    const String shown = "Model: Dam\\u0081 A\\x00B\\x0AC\\u008D\\u008F\\u0090\\u009D\\x09\\x7F\u00E9";
    WithWindow(m, [&](TReportEpures* window) {
        const std::vector<String> texts = DrawnTexts(window);
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const String& t) { return Pos(shown, t) == 1; }), 1);
        TestClearMessageBoxes();
        Printer().SetOutputFileName(String(folder / "drawing.pdf"));
        TestClick(Control(window, "ButtonPrint"), 5, 5);
        Printer().SetOutputFileName("");
        EXPECT_TRUE(TestMessageBoxes().empty());
    });
    const std::string pdf = "'" + (folder / "drawing.pdf") + "'";
    const std::string fonts = CommandOutput("pdffonts " + pdf), text = CommandOutput("pdftotext " + pdf + " -");
    for (const std::string& output : {fonts, text})
        EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    EXPECT_EQ(fonts.find("courier"), std::string::npos) << fonts;
    EXPECT_NE(text.find("Dam\\u0081 A\\x00B\\x0AC\\u008D"), std::string::npos) << text;
}

// Where no printer is set up the drawing goes into the PDF file the user names; naming none
// prints nothing and is no error.
TEST(StabilityDrawingsWindow, WithNoPrinterItPrintsIntoThePdfFileTheUserNames)
{
    if (!Printer().Printers().empty()) GTEST_SKIP() << "this machine has a printer";
    TempFolder folder;
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        TestClearMessageBoxes();
        TestAnswerNextFileDialog({String(folder / "drawing")});
        TestClick(Control(window, "ButtonPrint"), 5, 5);
        EXPECT_EQ(TestLastFileDialog().Title, "Print to a PDF file");
        EXPECT_EQ(TestLastFileDialog().FileName, "Image Dorvane.pdf");
        EXPECT_GT(std::filesystem::file_size(folder / "drawing.pdf"), 0u);
        TestAnswerNextFileDialog({});
        TestClick(Control(window, "ButtonPrint"), 5, 5);
        EXPECT_TRUE(TestMessageBoxes().empty());
        EXPECT_FALSE(Printer().Printing());
        EXPECT_EQ(Printer().OutputFileName(), "");
    });
}

// The drawing the user reads: the usual case's stability view at the default text size, in
// the window as large as it shows maximised on a 1600 x 900 screen (the test screen is smaller).
TEST(StabilityDrawingsWindow, Screenshot)
{
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        window->SetWindowState(wsNormal);
        window->SetBounds(0, 0, 1600, 900);
        window->ComboBoxCombinaison->SelectItem(window->ComboBoxCombinaison->Items()[1]);
        TestProcess();
        EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, 1, false, 12));
        TBitmap picture;
        TestScreenshot(window, "stability-drawings", picture);
        EXPECT_EQ(picture.Width(), window->Width());
    });
}

// What the user reads when no load combination was analysed, in the window as large as the
// drawing's own screenshot.
TEST(StabilityDrawingsWindow, ScreenshotWithNoCombinationAnalysed)
{
    WithWindow(NoCombinationSample(), [&](TReportEpures* window) {
        window->SetWindowState(wsNormal);
        window->SetBounds(0, 0, 1600, 900);
        TestProcess();
        EXPECT_TRUE(ShownDrawing(window) == TextPicture(window, NoCombinationAnalysed));
        TBitmap picture;
        TestScreenshot(window, "stability-drawings-no-combination-analysed", picture);
        EXPECT_EQ(picture.Width(), window->Width());
    });
}

}  // namespace

namespace {

// The restored window of a small screen, a laptop's and a desktop's maximised window: the
// seismic #2 stress case of the sample (a joint cracked through, resultants outside their
// joints, a tension and an overturning factor that fail) in both views.
TEST(StabilityDrawingsWindow, ScreenshotsAtThreeWindowSizes)
{
    const struct {
        Integer Width, Height;
    } sizes[] = {{1046, 747}, {1366, 768}, {1920, 1080}};
    WithWindow(AnalysedWindowSample(), [&](TReportEpures* window) {
        window->SetWindowState(wsNormal);
        for (const auto& size : sizes)
            for (const bool stressView : {true, false}) {
                window->SetBounds(0, 0, size.Width, size.Height);
                const char* caption = (stressView ? CombinationStressCaptions : CombinationStabilityCaptions)[4];
                window->ComboBoxCombinaison->SelectItem(caption);
                TestProcess();
                EXPECT_TRUE(ShownDrawing(window) == ExpectedDrawing(window, 5, stressView, 12));
                TBitmap picture;
                const String name = Format("stability-drawings-%dx%d-", {size.Width, size.Height}) +
                                    (stressView ? "stress" : "stability");
                TestScreenshot(window, name, picture);
                EXPECT_EQ(picture.Width(), size.Width);
            }
    });
}

}  // namespace
