// Every class the program's window descriptions are read with, given what a damaged or hostile
// description may give it: read, shown and written back without a crash, an overflow or
// gigabytes, what it writes reading back the same, or refused with the reader's error naming the
// line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tests/window/AppTestEnvironment.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/PublishedExtremes.h"

namespace {

String Holding(const char* cls, const char* properties) { return FormHolding(GetClass(cls), String(properties) + "\n"); }

}  // namespace

// What a file was found to give: ranges no value of the edit's style lies in, integers at the ends
// of their range that a control adds to or subtracts from, sizes and counts that a control would
// turn into a picture or a text of gigabytes.
TEST(ExtremeForms, ValuesFoundInDamagedFilesAreTakenOrRefused)
{
    RegisterEveryFormClass();
    const TExtremeForm forms[] = {
        {"integer edit ranged 0.5 to 0.7",
         Holding("TExtendEdit", "EditStyle = esInteger\nRange.Enforce = True\nRange.MinValue = 0.5\n"
                                "Range.MaxValue = 0.7\nValue = 3")},
        {"float edit ranged 2 to 1",
         Holding("TExtendEdit", "EditStyle = esFloat\nRange.Enforce = True\nRange.MinValue = 2\n"
                                "Range.MaxValue = 1\nValue = 3")},
        {"float edit ranged above what 15 digits write",
         Holding("TExtendEdit", "EditStyle = esFloat\nRange.Enforce = True\nRange.MinValue = 0.30000000000000004\n"
                                "Value = 0")},
        {"chart axis at the highest integer", Holding("TDIzure", "Scale1X.ScalePos = 2147483647")},
        {"chart top margin at the lowest integer", Holding("TDIzure", "MarginTop = -2147483648")},
        {"chart of margins -100000",
         Holding("TDIzure", "Width = 150\nHeight = 80\nMarginLeft = -100000\nMarginTop = -100000\n"
                            "MarginRight = -100000\nMarginBottom = -100000")},
        {"number label as wide as the lowest integer", Holding("TNumLab", "LabelWidth = -2147483648")},
        {"slider from the lowest integer", Holding("TEcxSlider", "MinValue = -2147483648")},
        {"slider 16777216 wide", Holding("TEcxSlider", "Width = 16777216")},
        {"section list of scroll bars as wide as the lowest integer",
         Holding("TSectionListBox", "ScrollWidth = -2147483648")},
        {"speed button 16777216 tall", Holding("TEcSpeedButton", "Height = 16777216")},
        {"calculator edit of 10^9 decimals", Holding("TEcCalcEdit", "DecimalPlaces = 1000000000")},
        {"styled edit 16777216 wide", Holding("TStyCustomEdit", "Width = 16777216")},
        {"styled edit 16777216 tall", Holding("TStyCustomEdit", "Height = 16777216")},
        {"calculator edit disabled, 16777216 x 900",
         Holding("TEcCalcEdit", "Width = 16777216\nHeight = 900\nEnabled = False")},
        {"file name edit disabled, 16777216 x 900",
         Holding("TEcFilenameEdit", "Width = 16777216\nHeight = 900\nEnabled = False")},
        {"combo box disabled, 16777216 tall, with a placeholder",
         Holding("TGxComboBox", "Height = 16777216\nEnabled = False\nEmptyText = 'none'")},
        {"spin edit 16777216 tall", Holding("TStySpinEdit", "AutoSize = False\nHeight = 16777216")},
        {"ellipse 16777216 square filled with a gradient",
         Holding("TManyShape", "Width = 16777216\nHeight = 16777216\nShape = gstEllipse\nSurfaceType = stGradientFill")},
        {"axis of a caption at the highest integer",
         Holding("TScale", "Caption = 'mm'\nCaptionPosX = 2147483647\nCaptionAnchor = uaSclCenter")},
    };
    for (const TExtremeForm& form : forms) EXPECT_EQ(UseExtremeForm(form).ToUtf8(), "") << form.Name.ToUtf8();
}

// The same for what the files did not show: every class at the ends of its integers, 2^24 pixels
// wide and tall, enabled and disabled, its collections full; the program's own controls among them.
TEST(ExtremeForms, EveryRegisteredClassTakesTheEndsOfItsIntegersHugeSizesAndFullCollectionsOrRefusesThem)
{
    RegisterEveryFormClass();
    const std::vector<TExtremeForm> forms = ExtremeForms();
    for (const char* cls : {"TExtendEdit", "TEcCalcEdit", "TEcFilenameEdit", "TEcxSlider", "TEcSpeedButton", "TManyShape",
                            "TSectionListBox", "TDIzure", "TScale", "TStyCustomEdit", "TStySpinEdit", "TGxComboBox"})
        EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [&](const TExtremeForm& f) { return Pos(cls, f.Name) == 1; }))
            << cls;
    for (const TExtremeForm& form : forms) EXPECT_EQ(UseExtremeForm(form).ToUtf8(), "") << form.Name.ToUtf8();
}
