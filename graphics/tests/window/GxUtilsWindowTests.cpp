// The toolbox on forms, dialogs and message boxes: display scale, rescaling, fonts, copies by
// streaming, file dialogs and messages.
#include <gtest/gtest.h>

#include "graphics/GxUtils.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/Edits.h"
#include "platform/testing/Driver.h"

namespace {

// Google Test runs SetUp before the first test of the program, so the platform is ready by the
// time a test builds a form.
struct TEnvironment : ::testing::Environment {
    void SetUp() override { TestInitialize(); }
};
// Registration happens while statics are initialised, ahead of RUN_ALL_TESTS. The framework takes
// ownership of the object and deletes it; the pointer exists so that the call can stand at
// namespace scope.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TEnvironment);

// A popup form rescaled by the display scale after the fonts.
class TGxCustomPopupForm : public TForm {
    DECLARE_CLASS(TGxCustomPopupForm, TForm)
public:
    using TForm::TForm;
};
IMPLEMENT_CLASS(TGxCustomPopupForm, TForm, NewComponent<TGxCustomPopupForm>)

TEST(GxUtilsScale, DisplayScaleOfTheFormThatShowsAComponent)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    // Owned by the form but with no parent, so its form has to be found through the owner, whereas
    // the edit also has a parent.
    auto* owned = new TComponent(&form);
    // Expected is the display's 96 divided by DefaultDPI, or by DesignPPI where DefaultDPI is -1:
    // 96 / 120 = 0.8, but 96 / 96 = 1 once 96 is passed. An unscaled form gives 1 whatever the two
    // numbers are.
    struct Case {
        const char* Name;
        bool Scaled;
        Integer DesignPPI, DefaultDPI;
        float Expected;
    } cases[] = {
        {"same resolution", true, 96, -1, 1.0f},   {"designed at 120", true, 120, -1, 0.8f},
        {"against 96", true, 120, 96, 1.0f},       {"against 72", true, 96, 72, 96.0f / 72},
        {"not scaled", false, 120, -1, 1.0f},      {"not scaled, 72", false, 96, 72, 1.0f},
    };
    for (const Case& c : cases) {
        form.SetScaled(c.Scaled);
        form.SetPixelsPerInch(c.DesignPPI);
        for (TComponent* component : {static_cast<TComponent*>(&form), static_cast<TComponent*>(edit), owned})
            EXPECT_FLOAT_EQ(TGxUtils::GetDPIScale(component, c.DefaultDPI), c.Expected) << c.Name;
    }
    // The last case left the form unscaled, which would make the scale 1 and fail the first check
    // below. Against 72 the scale is 96 / 72, about 1.33, and counts as high; exactly 1 does not.
    form.SetScaled(true);
    form.SetPixelsPerInch(96);
    EXPECT_TRUE(TGxUtils::IsHighDPIScale(edit, 72));
    EXPECT_FALSE(TGxUtils::IsHighDPIScale(edit, 96));
    EXPECT_EQ(TGxUtils::GetOwnerForm(owned), &form);
    EXPECT_EQ(TGxUtils::GetParentForm(edit), &form);
    EXPECT_EQ(TGxUtils::GetParentForm(nullptr), nullptr);
}

// The one display, answering 144 pixels per inch.
struct THighResolutionDisplay : TMonitorsBackend {
    // The handle and rectangles are read from Screen when the object is built, before it is
    // registered, so they stay those of the existing monitor while the resolution becomes 144.
    TMonitorFacts Display{Screen->Monitors(0)->Handle(), Screen->Monitors(0)->BoundsRect(),
                          Screen->Monitors(0)->WorkareaRect(), true, 144};
    std::vector<TMonitorFacts> Monitors() override { return {Display}; }
};

TEST(GxUtilsScale, TheResolutionIsTheOneOfTheDisplayThatShowsTheForm)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    // The current back end is kept to be put back at the end, because display is a local and must
    // not stay registered after the test returns. The checks between are EXPECTs, which do not
    // leave the test early and skip that step.
    TMonitorsBackend& saved = MonitorsBackend();
    THighResolutionDisplay display;
    RegisterMonitorsBackend(&display);
    const struct {
        Integer DesignPPI, DefaultDPI;
        // 144 takes the place of 96 as the dividend: 144 / 96 = 1.5, 144 / 120 = 1.2 and 144 / 72
        // = 2.
        float Expected;
    } cases[] = {{96, -1, 1.5f}, {120, -1, 1.2f}, {120, 96, 1.5f}, {96, 72, 2.0f}};
    for (const auto& c : cases) {
        form.SetPixelsPerInch(c.DesignPPI);
        EXPECT_FLOAT_EQ(TGxUtils::GetDPIScale(edit, c.DefaultDPI), c.Expected) << c.DesignPPI << " " << c.DefaultDPI;
    }
    form.SetScaled(false);
    EXPECT_FLOAT_EQ(TGxUtils::GetDPIScale(edit, 96), 1.0f);
    RegisterMonitorsBackend(&saved);
}

TEST(GxUtilsScale, ControlsAndFormsRescale)
{
    TForm form(nullptr);
    form.SetBounds(10, 20, 300, 200);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(8, 8, 100, 21);
    // From 96 to 192 pixels per inch the factor is 2, for position and size alike: 8, 8, 100, 21
    // becomes 16, 16, 200, 42.
    TGxUtils::ScaleForDPI(edit, 192);
    EXPECT_EQ(edit->BoundsRect(), Bounds(16, 16, 200, 42));
    TGxUtils::ScaleForDPI(nullptr, 192);   // nothing to do

    // fonts of another resolution are taken to 96 pixels per inch, the form to its screen's
    edit->SetParentFont(false);
    // The expected height is -15 * 96 / 120 = -12. The edit has stopped using its parent's font,
    // so this is a font of its own.
    edit->Font().SetPixelsPerInch(120);
    edit->Font().SetHeight(-15);
    TGxUtils::ScaleForCurrentDPI(&form);
    EXPECT_EQ(edit->Font().Height(), -12);
    EXPECT_EQ(form.CurrentPPI(), 96);   // already at the screen's resolution: nothing moves
    // The edit keeps the 192 it was given above: a form that needs no rescaling does not pull its
    // children back to its own resolution.
    EXPECT_EQ(edit->CurrentPPI(), 192);
    EXPECT_EQ(edit->BoundsRect(), Bounds(16, 16, 200, 42));
    // Moves the form away from the screen's resolution so that the next call has work to do. 300
    // and 200 halve without a remainder, so the way back to 96 restores the exact bounds.
    form.ScaleForPPI(48);
    TGxUtils::ScaleForCurrentDPI(&form);
    EXPECT_EQ(form.CurrentPPI(), 96);
    EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 300, 200));
    TGxUtils::ScaleForCurrentDPI(nullptr);

    TGxCustomPopupForm popup(nullptr);
    popup.SetBounds(0, 0, 150, 90);
    TGxUtils::ScaleForCurrentDPI(&popup);
    EXPECT_EQ(popup.Width(), 150);   // the screen has 96 pixels per inch: scale 1
}

TEST(GxUtilsFonts, InstalledFamiliesSortedOnce)
{
    TStringList fonts;
    // An entry already in the list must be gone afterwards: GetFonts replaces the contents and
    // does not append.
    fonts.Add("stale");
    TGxUtils::GetFonts(&fonts);
    ASSERT_GT(fonts.Count(), 3);
    EXPECT_EQ(fonts.IndexOf("stale"), -1);
    EXPECT_GE(fonts.IndexOf("Tahoma"), 0);
    for (Integer i = 0; i < fonts.Count(); ++i) {
        EXPECT_LE(fonts.Get(i).Length(), 32);
        // Strictly less, so this rejects duplicates as well as wrong order; the comparison ignores
        // case, so two names differing in case alone would fail too.
        if (i > 0) { EXPECT_LT(AnsiCompareText(fonts.Get(i - 1), fonts.Get(i)), 0) << fonts.Get(i); }
    }
}

TEST(GxUtilsClone, ACopyByStreamingWithoutOwnerOrName)
{
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetName("Ok");
    button->SetCaption("Compute");
    button->SetBounds(4, 5, 80, 25);
    // The copy has no owner that would free it, so the caller must; the unique_ptr does so here.
    std::unique_ptr<TComponent> copy(TGxUtils::Clone(button));
    auto* clone = dynamic_cast<TButton*>(copy.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Caption(), "Compute");
    EXPECT_EQ(clone->Width(), 80);
    EXPECT_EQ(clone->Owner(), nullptr);
    EXPECT_EQ(clone->Name(), "");
    // Copying must leave the source's name alone, although the copy itself comes out unnamed.
    EXPECT_EQ(button->Name(), "Ok");
}

TEST(GxUtilsDialogs, OpenAndSaveDialogs)
{
    TFileDialogRequest seen;
    std::optional<TFileDialogAnswer> answer;
    // The hook stands in for the dialog: it records the request and returns whatever answer holds
    // at that moment, so a new answer is set before each call below. It captures locals by
    // reference and therefore has to be cleared before the test ends.
    FileDialogHook = [&](const TFileDialogRequest& request) {
        seen = request;
        return answer;
    };
    String calledWith;
    bool calledResult = true;
    auto callBack = [&](const String& name, bool result) {
        calledWith = name;
        calledResult = result;
    };

    String name = "/old/model.dam";
    // A cancelled dialog leaves name as it was, yet the callback still runs, with the old name and
    // false.
    answer = TFileDialogAnswer{false, {}, 1};
    EXPECT_FALSE(TGxUtils::SelectFile(name, "/data/dams", "Dam files (*.dam)|*.dam", callBack));
    EXPECT_EQ(name, "/old/model.dam");
    EXPECT_EQ(calledWith, "/old/model.dam");
    EXPECT_FALSE(calledResult);
    EXPECT_FALSE(seen.Save);
    EXPECT_TRUE(seen.FileMustExist);
    EXPECT_EQ(seen.InitialDir, "/data/dams/");
    ASSERT_EQ(seen.Filters.size(), 1u);
    EXPECT_EQ(seen.Filters[0].second, "*.dam");

    answer = TFileDialogAnswer{true, {"/data/dams/north.dam"}, 1};
    EXPECT_TRUE(TGxUtils::SelectFile(name, "/data/dams", "Dam files (*.dam)|*.dam", callBack));
    EXPECT_EQ(name, "/data/dams/north.dam");
    EXPECT_EQ(calledWith, "/data/dams/north.dam");
    EXPECT_TRUE(calledResult);

    // saving proposes the name part in its folder; a name without extension keeps the old one's
    name = "/reports/joint.txt";
    answer = TFileDialogAnswer{true, {"/reports/base"}, 1};
    EXPECT_TRUE(TGxUtils::SaveFile(name, "Text files (*.txt)|*.txt", nullptr));
    EXPECT_TRUE(seen.Save);
    EXPECT_TRUE(seen.OverwritePrompt);
    EXPECT_EQ(seen.InitialDir, "/reports/");
    EXPECT_EQ(seen.FileName, "joint.txt");
    EXPECT_EQ(name, "/reports/base.txt");
    // with no format in the filter, the name's given: added after a name whose last dot is its own
    name = "/reports/joint.txt";
    // The text after the last dot, 2026, could pass for an extension; the expected result still
    // gets .txt from the previous name.
    answer = TFileDialogAnswer{true, {"/reports/Joint 17.12.2026"}, 1};
    EXPECT_TRUE(TGxUtils::SaveFile(name, "All files (*.*)|*.*", nullptr));
    EXPECT_EQ(name, "/reports/Joint 17.12.2026.txt");
    FileDialogHook = nullptr;
}

TEST(GxUtilsDialogs, MessagesAnswerTheButtonPressed)
{
    TMessageBoxRequest seen;
    MessageBoxHook = [&](const TMessageBoxRequest& request) -> std::optional<Integer> {
        seen = request;
        // Presses the last button offered: OK when Message is called with its defaults, No for
        // mbYesNo.
        return request.Buttons.back();
    };
    EXPECT_EQ(TGxUtils::Message("Joint computed"), mrOk);
    EXPECT_EQ(seen.Text, "Joint computed");
    EXPECT_EQ(seen.Caption, "Information");
    EXPECT_EQ(TGxUtils::Message("Save?", mtConfirmation, mbYesNo, 0), mrNo);
    EXPECT_EQ(seen.Caption, "Confirm");
    MessageBoxHook = nullptr;
}

}  // namespace
