// The dialogs with numbers on a screen of 16 bits a pixel, as remote desktops run: each shows what
// a screen of 32 bits shows, every pixel as 16 bits hold it (build/screenshots/dialog-<name>-16-bits.png
// beside dialog-<name>-32-bits.png).
#include <utility>

#include <gtest/gtest.h>

#include "app/tests/window/AppTestEnvironment.h"
#include "app/tests/window/DialogTestSupport.h"

TEST(ScreenDepth, SectionGeometryAndLoadCombinationsShowOnAScreenOf16BitsWhatOneOf32Shows)
{
    TRunningProgram program({"{sample}"});
    TMDIChild* d = program.Active();
    const std::pair<TMenuItem*, const char*> dialogs[] = {{d->SectionGeometry1, "dimension"}, {d->LoadCombinations1, "loads"}};
    for (const auto& [item, name] : dialogs) {
        TestAnswerNextModal([name](TCustomForm* form) {
            TBitmap deep, shallow;
            TestScreenshot(form, String("dialog-") + name + "-32-bits", deep, 32);
            TestScreenshot(form, String("dialog-") + name + "-16-bits", shallow, 16);
            const TPictureDifference difference = TestDifferenceAt16Bits(deep, shallow);
            EXPECT_EQ(difference.Pixels, 0) << name << ": " << difference.Box.Left << ", " << difference.Box.Top << " - "
                                            << difference.Box.Right << ", " << difference.Box.Bottom;
            ClickButton(form, "CancelButton");
        });
        item->Click();
    }
}
