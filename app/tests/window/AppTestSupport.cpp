/*
 * Sets up and tears down one run of the program for a window test. The constructor fills a
 * temporary folder and places the executable's name in it before the program starts, so paths
 * built from that name lead there. The destructor closes the main window if the test has not,
 * frees the windows and resets the terminated state, which lets another run start in the same
 * process.
 */
#include "app/tests/window/AppTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/qt/QtServices.h"
#include "styledcontrols/StyCFCSettingObject.h"

namespace fs = std::filesystem;

void AppTestInitialize()
{
    TestInitialize();
    InitQtServices();
}

void RegisterEveryFormClass()
{
    RegisterProgramClasses();
    RegisterCFCClasses();
}

TRunningProgram::TRunningProgram(std::vector<std::string> arguments, const std::string& settings)
{
    const fs::path data(PROGRAMDATA_DIR);
    fs::copy_file(data / "samples" / "GravityDam60m.dam", FFolder / "GravityDam60m.dam");
    fs::copy(data / "images", FFolder / "images", fs::copy_options::recursive);
    if (!settings.empty()) FFolder.Make("dorvane.ini", settings);
    Application->SetExeName(String(FFolder / "dorvane"));
    Application->ResetTerminated();
    CommandLineArguments.clear();
    for (const std::string& a : arguments) CommandLineArguments.push_back(a == "{sample}" ? Sample() : String(a));
    ProgramStart([this] { FClock.Advance(100); });
    TestProcess();
}

bool TRunningProgram::Exit()
{
    MainForm->FileExitItem->Click();
    TestProcess();
    FClosed = !MainForm->Visible();
    return FClosed;
}

TRunningProgram::~TRunningProgram()
{
    if (!FClosed) {
        // Nothing is saved: every prompt is answered No.
        for (Integer i = 0; i < MainForm->DocumentWindowCount(); ++i)
            MainForm->DocumentWindow(i)->Param.Donnees.Exclude(daChanged);
        Exit();
    }
    while (MainForm->MDIChildCount() > 0) delete MainForm->MDIChildren(0);
    // The child windows are deleted first, while MainForm still exists to list them.
    delete MainForm;
    MainForm = nullptr;
    Application->ResetTerminated();
    TestClearMessageBoxes();
}

std::string TRunningProgram::SettingsText() const
{
    std::ifstream in(FFolder / "dorvane.ini");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Carriage returns are dropped so that tests can compare with text whose lines end in "\n"
    // alone.
    std::erase(s, '\r');
    return s;
}
