// The label on the real back end: a caption too long for a label of fixed width, cut with "...".
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/stdctrls/StdCtrls.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/testing/Driver.h"

namespace {

struct LabelTest : ::testing::Test {
    LabelTest()
    {
        TestInitialize();
        Host.SetBounds(0, 0, 400, 120);
        Host.Show();
        TestProcess();
    }
    // A label of fixed width at (10, y) as wide as `shown` in the host's font.
    TLabel* FixedLabel(Integer y, const String& caption, const String& shown, TEllipsisPosition ellipsis)
    {
        auto* label = new TLabel(&Host);
        label->SetParent(&Host);
        label->SetAutoSize(false);
        label->SetBounds(10, y, FontTextWidth(Host.Font(), shown), 13);
        label->SetEllipsisPosition(ellipsis);
        label->SetCaption(caption);
        return label;
    }
    // The rows of pixels a label shows, each pixel 'X' where it differs from the host's face.
    std::vector<std::string> Picture(TLabel* label)
    {
        TestProcess();
        TBitmap shot;
        TestGrab(&Host, shot);
        const Integer border = Host.BorderWidthNC();
        std::vector<std::string> rows;
        for (Integer y = label->Top(); y < label->Top() + label->Height(); ++y) {
            std::string row;
            for (Integer x = label->Left(); x < label->Left() + label->Width(); ++x)
                row += ColorToRGB(shot.Canvas().Pixel(x + border, y + border)) == ColorToRGB(clBtnFace) ? '.' : 'X';
            rows.push_back(row);
        }
        return rows;
    }
    TForm Host{nullptr};
};

}  // namespace

// The label is exactly as wide as the text the ellipsis leaves, so that text is known: a path
// keeps its file name and the start of its folders, an end ellipsis the start of the text, a word
// ellipsis the words that fit.
TEST_F(LabelTest, ACaptionTooLongForTheLabelIsCutWhereItsEllipsisSays)
{
    const struct Case {
        TEllipsisPosition Ellipsis;
        const char* Caption;
        const char* Shown;
    } cases[] = {
        {epPathEllipsis, "/home/engineer/reviews/Statistic.out", "/ho.../Statistic.out"},
        {epEndEllipsis, "/home/engineer/reviews/Statistic.out", "/home/eng..."},
        {epWordEllipsis, "Dam stability review", "Dam stability ..."},
    };
    for (const Case& c : cases) {
        TLabel* cut = FixedLabel(10, c.Caption, c.Shown, c.Ellipsis);
        TLabel* expected = FixedLabel(40, c.Shown, c.Shown, epNone);
        TLabel* clipped = FixedLabel(70, c.Caption, c.Shown, epNone);
        EXPECT_EQ(Picture(cut), Picture(expected)) << c.Caption;
        EXPECT_NE(Picture(clipped), Picture(expected)) << c.Caption;
        // A label that sizes itself to its caption shows it whole.
        cut->SetAutoSize(true);
        EXPECT_EQ(cut->Width(), FontTextWidth(Host.Font(), c.Caption)) << c.Caption;
        delete cut;
        delete expected;
        delete clipped;
    }
}

TEST(Label, EllipsisPositionReadsFromAFormDescriptionByName)
{
    RegisterStdControlClasses();
    std::unique_ptr<TComponent> label(ReadComponentText(R"(object Path: TLabel
  EllipsisPosition = epPathEllipsis
end)"));
    auto* l = dynamic_cast<TLabel*>(label.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EllipsisPosition(), epPathEllipsis);
}
