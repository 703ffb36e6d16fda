// The main window's place over several starts of the program, on a desktop whose window manager
// frames the windows (the offscreen toolkit given a frame round each top-level window): the
// settings keep the frame's corner, and the next start puts the frame there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "app/tests/window/AppTestEnvironment.h"

namespace {

const std::string ScreenFile = std::string(PLACEMENT_DIR) + "framed-screen.json";
// Set while static objects are made, before the first test starts the toolkit.
const bool FramedDesktop = setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ScreenFile).c_str(), 1) == 0;

const char* StateName(TWindowState state)
{
    return state == wsNormal ? "normal" : state == wsMinimized ? "minimised" : "maximised";
}

}  // namespace

// A rectangle as left, top, right, bottom in a failure's message.
void PrintTo(const TRect& r, std::ostream* out) { *out << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom; }

// The user puts the window at (60, 50), 720 x 510, quits, and at the next start leaves it normal,
// maximised or minimised (which keeps the place the settings hold); three starts in a row bring
// it back in that state, and restoring it gives back that place.
TEST(WindowPlacement, ThreeStartsLeaveTheWindowWhereTheUserPutIt)
{
    ASSERT_TRUE(FramedDesktop);
    const TRect put(60, 50, 780, 560);
    std::string placed;
    {
        TRunningProgram program;
        program.Main()->SetBounds(put.Left, put.Top, put.Width(), put.Height());
        TestProcess();
        ASSERT_EQ(program.Main()->BoundsRect(), put);
        ASSERT_TRUE(program.Exit());
        placed = program.SettingsText();
    }
    for (const TWindowState state : {wsNormal, wsMaximized, wsMinimized}) {
        std::string settings = placed;
        for (int start = 2; start <= 4; ++start) {
            TRunningProgram program({}, settings);
            TMainForm* m = program.Main();
            const std::string at = std::string(StateName(state)) + " at the last quit, start " + std::to_string(start);
            EXPECT_EQ(m->WindowState(), start == 2 ? wsNormal : state) << at;
            EXPECT_EQ(m->NormalBounds(), put) << at;
            m->SetWindowState(wsNormal);
            TestProcess();
            EXPECT_EQ(m->BoundsRect(), put) << at << ", restored";
            m->SetWindowState(state);
            TestProcess();
            ASSERT_TRUE(program.Exit());
            settings = program.SettingsText();
        }
    }
}
