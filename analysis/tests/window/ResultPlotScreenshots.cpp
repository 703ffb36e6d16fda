// Pictures of the probabilistic and incremental result plots for people to look at.
#include <gtest/gtest.h>

#include "analysis/GraphIncrement.h"
#include "analysis/GraphStatistic.h"
#include "analysis/tests/window/AnalysisWindowTestSupport.h"

namespace {

// The sample's peak sliding safety factor after its Monte-Carlo run, as a density.
TEST(ResultPlotScreenshots, ProbabilisticPlots)
{
    auto* window = CreateForm<TGraphStatistics>(Application);
    window->param = StudiedSample();
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        TStrings& outputs = window->SectionListBox->Sections()[1]->SubItems();
        for (Integer i = 0; i < outputs.Count(); ++i)
            if (outputs[i] == "Sliding SF (Peak)") ClickListEntry(window->SectionListBox, 1, i);
        ASSERT_FALSE(window->ChartEmpty);
        TestMouseMove(window->DIzure, window->DIzure->MarginLeft() + 150, window->DIzure->MarginTop() + 100);
        TestProcess();
        TBitmap picture;
        TestScreenshot(window, "probabilistic-plots", picture);
        EXPECT_EQ(picture.Width(), window->Width());
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
}

// The sample's incremental run: the peak and residual sliding safety factors.
TEST(ResultPlotScreenshots, IncrementalPlots)
{
    WithIncrementalSlidingPlots([](TGraphIncrementLoad* window) {
        TBitmap picture;
        TestScreenshot(window, "incremental-plots", picture);
        EXPECT_EQ(picture.Width(), window->Width());
    });
}

// The maximum tensile stress of a Monte-Carlo study whose joint now and then cracks through:
// its density over the simulations with stresses, the others counted above the chart.
TEST(ResultPlotScreenshots, ProbabilisticPlotWithoutStresses)
{
    auto* window = CreateForm<TGraphStatistics>(Application);
    window->param = StudiedCrackingModel();
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        TStrings& outputs = window->SectionListBox->Sections()[1]->SubItems();
        for (Integer i = 0; i < outputs.Count(); ++i)
            if (outputs[i] == "Max. Tensile Stress") ClickListEntry(window->SectionListBox, 1, i);
        ASSERT_FALSE(window->ChartEmpty);
        EXPECT_FALSE(window->DIzure->Caption().IsEmpty());
        TestProcess();
        TBitmap picture;
        TestScreenshot(window, "probabilistic-plots-no-stresses", picture);
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
}

// The stresses of an incremental run of the acceleration that cracks the joint through: the
// curves stop where the joint carries none, and the chart counts those steps.
TEST(ResultPlotScreenshots, IncrementalPlotWithoutStresses)
{
    const TParametres& m = StudiedCrackingModel();
    auto* window = CreateForm<TGraphIncrementLoad>(Application);
    window->IncrementLoad = m.IncrementLoad;
    window->IncrementalResult = m.IncrementalResult;
    window->Unites = m.unites;
    TestAnswerNextModal([&](TCustomForm*) {
        TestProcess();
        for (int q : {8, 9}) TestClick(window->CheckListBox, 7, (q - 1) * 18 + 9);
        ASSERT_FALSE(window->ChartEmpty);
        EXPECT_FALSE(window->DIzure->Caption().IsEmpty());
        TestProcess();
        TBitmap picture;
        TestScreenshot(window, "incremental-plots-no-stresses", picture);
        window->Close();
    });
    window->ShowModal();
    delete window;
    TestProcess();
}

}  // namespace
