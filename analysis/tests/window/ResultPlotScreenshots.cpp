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

}  // namespace
