// The application object: its log file, the previous running copy and the data sent to it (two
// processes), the edit mode, the stopwatch and what it refuses.
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "foundation/StyClass.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/stdctrls/Timer.h"
#include "platform/rtl/FileSys.h"
#include "platform/services/SysInfo.h"
#include "platform/testing/Driver.h"

// Checks the application object through its public methods, with small recorders standing in for
// the log reader, data receivers, forms and session manager. Each test builds its own application
// under a name that includes the process id, so that test programs running side by side do not
// take each other for an earlier copy. The log tests work in a temporary folder of their own. The
// two-copy test starts this same program again, passing the shared name in an environment variable
// and limiting the child to one test.
extern char** environ;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable string;
        // afterwards it holds the path of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-log-XXXXXX").string();
        FFolder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    // Returns the lines without their line ends; a file that cannot be opened gives an empty list.
    std::vector<std::string> LogLines(const String& name) const
    {
        std::ifstream in(name.ToUtf8());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string FFolder;
};

// Notes the order of the calls and copies the received bytes, so both can be checked after the
// handlers have returned.
class TReceiver : public TObject {
public:
    void First(TObject*, const void* data, Integer size)
    {
        Order.push_back("first");
        Data.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    void Second(TObject*, const void*, Integer) { Order.push_back("second"); }
    void Changed(TObject*) { ++Changes; }
    std::vector<std::string> Order;
    std::string Data;
    int Changes = 0;
};

}  // namespace

TEST_F(LogTest, FirstWriteEmptiesTheFileAndWritesTheHeader)
{
    TStyApplication application(nullptr, "log-test-" + IntToStr(::getpid()));
    // Until a name is set, the log lies beside the program and carries its name with the extension
    // .LOG.
    EXPECT_EQ(ExtractFileName(application.LogName()), ExtractFileName(ChangeFileExt(ProgramFileName(), ".LOG")));
    EXPECT_EQ(ExtractFilePath(application.LogName()), ProgramDir());
    application.SetLogPrefix(ppFixed);
    // The name is given without an extension, and the next check expects .LOG to be added.
    application.SetLogName(String(FFolder + "/dam"));
    EXPECT_EQ(application.LogName(), String(FFolder + "/dam.LOG"));
    {
        // The inner block closes the stream, so the old text is in the file before the first log
        // entry is written.
        std::ofstream old(FFolder + "/dam.LOG");
        old << "left from an earlier run\n";
    }
    application.SetVersion("2.0.9.1");
    application.LogWrite("Model opened");
    // This text is a command: it yields a row of 80 asterisks instead of a numbered entry.
    application.LogWrite("#Line");
    application.LogWrite("Analysis run");
    std::vector<std::string> lines = LogLines(application.LogName());
    // Eight header lines, from the blank one to "Entries:", and three lines for the three writes
    // make 11; the old text is gone.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "");
    // rfind with position 0 tests for a prefix only, since the time that follows differs from run
    // to run.
    EXPECT_EQ(lines[1].rfind("LogFile started: ", 0), 0u);
    EXPECT_EQ(lines[2], "Application    : " + Application->Title().ToUtf8());
    EXPECT_EQ(lines[3], "Path/ExeName   : " + ProgramFileName().ToUtf8());
    EXPECT_EQ(lines[4], "Version        : 2.0.9.1");
    EXPECT_EQ(lines[5], std::string(80, '*'));
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "Entries:");
    EXPECT_EQ(lines[8], "00001: Model opened");
    EXPECT_EQ(lines[9], std::string(80, '*'));
    EXPECT_EQ(lines[10], "00002: Analysis run");   // the line does not count
}

TEST_F(LogTest, OversizedLogIsBackedUpAndRestarted)
{
    TStyApplication application(nullptr, "log-size-" + IntToStr(::getpid()));
    application.SetLogPrefix(ppFixed);
    application.SetLogName(String(FFolder + "/app.LOG"));
    // With only the numbering option set, the ten writes below give ten lines and no header.
    application.SetOptions(TStyApplicationOptions{aoLogNr});
    application.SetLogMaxAction(laBackupLog);
    application.SetLogMaxsize(100);   // below 101: no limit
    // Each line has a 7-character number prefix and 30 characters of text, so ten lines exceed 370
    // characters: well past 100, and past the limit of 200 set later.
    for (int i = 0; i < 10; ++i) application.LogWrite("a fairly long entry of the log");
    EXPECT_EQ(LogLines(application.LogName()).size(), 10u);

    // The name ending in .l0 is taken beforehand, so the backup has to move on to .l1.
    std::ofstream(FFolder + "/app.l0") << "older backup\n";
    application.SetLogMaxsize(200);
    application.LogWrite("over the limit");
    EXPECT_TRUE(FileExists(String(FFolder + "/app.l1")));
    std::vector<std::string> lines = LogLines(application.LogName());
    // Seven header lines and one entry: no version was set here, so the header is one line shorter
    // than in the test above. The entry number runs on from 10 to 11 although the file is new.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "Entries:");   // a new log starts with its header (no version line)
    EXPECT_EQ(lines.back(), "00011: over the limit");
}

// The exception line: the component, its name when it has one, the message and the address.
TEST_F(LogTest, AnExceptionIsLoggedWithItsComponentAndAddress)
{
    TStyApplication application(nullptr, "log-exception-" + IntToStr(::getpid()));
    application.SetLogPrefix(ppFixed);
    application.SetLogName(String(FFolder + "/exc.LOG"));
    // Without options the log has neither header nor numbers, so a line can be matched from its
    // first character.
    application.SetOptions(TStyApplicationOptions{});
    TComponent named(nullptr), unnamed(nullptr);
    named.SetName("Loads");
    // Sixteen upper-case hexadecimal digits are the full width of a 64-bit address.
    const char* const hex = "[0-9A-F]{16}";
    const struct {
        TComponent* sender;
        std::string pattern;
    } cases[] = {
        {&named, std::string("TComponent \\(Name: Loads\\): No joint, Address: ") + hex},
        {&unnamed, std::string("TComponent: No joint, Address: ") + hex},
    };
    application.LogException(&named);   // no exception being handled: nothing
    for (const auto& c : cases) {
        try {
            throw Exception("No joint");
        } catch (const Exception&) {
            // The exception is not passed along, so the call has to be made inside the handler,
            // while the exception is still current.
            application.LogException(c.sender);
        }
    }
    const std::vector<std::string> lines = LogLines(application.LogName());
    // Two lines for two handled exceptions also show that the call made outside a handler wrote
    // nothing.
    ASSERT_EQ(lines.size(), 2u);
    // regex_match must cover the whole line, so extra text before or after it fails the check.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(cases[i].pattern))) << lines[i];
}

TEST(StyApplicationTests, EditModeStopwatchAndRefusals)
{
    TStyApplication application(nullptr, "misc-" + IntToStr(::getpid()));
    TReceiver receiver;
    application.OnEditModeChange = TNotifyEvent(&receiver, &TReceiver::Changed);
    EXPECT_EQ(application.EditMode(), TStyEditModes{emInsert});
    // Setting the mode it already has must not raise the event; only the change to emShift counts,
    // hence one change.
    application.SetEditMode(TStyEditModes{emInsert});
    application.SetEditMode(TStyEditModes{emShift});
    EXPECT_EQ(receiver.Changes, 1);

    application.STWStart();
    // Elapsed time varies, so only its sign is checked; the second stop shows that the stopwatch
    // may be read again after the first.
    EXPECT_GE(application.STWStopExt(), 0);
    EXPECT_GE(application.STWStop(), 0);
    EXPECT_FALSE(application.UseXPThemes());
    // The request does not take effect: the property still reads false afterwards.
    application.SetUseXPThemes(true);
    EXPECT_FALSE(application.UseXPThemes());
    EXPECT_TRUE(application.GetThemeModeSupported(ttmNone));
    // The native mode needs an enabled renderer, and this test registers none.
    EXPECT_FALSE(application.GetThemeModeSupported(ttmNative));
    EXPECT_FALSE(application.IsPrevRunning());
    // With no earlier copy running there is nobody to send to, and the call throws instead of
    // dropping the data.
    EXPECT_THROW(application.SendDataToPrevApp("x", 1), EInvalidOperation);

    // The code selects the text: 1 is for one instance per project, 0 for a wrong owner or a
    // second instance on a form, and 2 gives an empty message.
    EXPECT_EQ(EStyOneInstError("TStyMessageHint", 1).Message(),
              "TStyMessageHint:\rAlready one TStyMessageHint control in this project!");
    EXPECT_EQ(EStyOneInstError("THint", 0).Message(), "THint:\rInvalid owner (<>TForm) or second instance on a form");
    EXPECT_EQ(EStyOneInstError("THint", 2).Message(), "");
}

// Run by the test below as a second process of the same program.
TEST(StyApplicationTests, SecondCopySendsItsData)
{
    const char* name = std::getenv("DORVANE_FIRST_COPY");
    // In an ordinary run the variable is not set, so the test is skipped rather than failed.
    if (!name) GTEST_SKIP() << "started by TwoCopies only";
    TStyApplication second(nullptr, name);
    ASSERT_TRUE(second.IsPrevRunning());
    // The first copy started this process, so its process id is the parent's; that id is what the
    // property holds.
    EXPECT_EQ(second.PreviouseAppWin(), static_cast<Cardinal>(::getppid()));
    // Seven is the length of "joint 3" without its terminating zero.
    second.SendDataToPrevApp("joint 3", 7);
}

TEST(StyApplicationTests, TwoCopiesTheSecondSeesTheFirstAndItsDataArrives)
{
    // Time is driven by hand here, so the received data is handled at a known point, when the
    // clock is advanced below.
    TTestClock clock;
    const std::string name = "two-copies-" + std::to_string(::getpid());
    TStyApplication first(nullptr, String(name));
    ASSERT_FALSE(first.IsPrevRunning());
    ASSERT_GE(first.MonitorHandle(), 0);
    TReceiver receiver;
    first.RegisterDataReceiver(TStyOnReceiveData(&receiver, &TReceiver::First));
    first.RegisterDataReceiver(TStyOnReceiveData(&receiver, &TReceiver::Second));
    first.RegisterDataReceiver(TStyOnReceiveData(&receiver, &TReceiver::Second));   // once only

    ::setenv("DORVANE_FIRST_COPY", name.c_str(), 1);
    const std::string program = ProgramFileName().ToUtf8();
    std::string filter = "--gtest_filter=StyApplicationTests.SecondCopySendsItsData";
    // The argument list must end with a null pointer; the filter keeps the child from running the
    // other tests, this one included.
    char* argv[] = {const_cast<char*>(program.c_str()), filter.data(), nullptr};
    pid_t child = 0;
    // The child gets a copy of the environment as it is now, with the name just set. Removing the
    // variable afterwards leaves this process as it was, so the child's test is still skipped
    // here.
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    ::unsetenv("DORVANE_FIRST_COPY");

    // The second copy waits until its data has been handled here.
    pollfd waiting{first.MonitorHandle(), POLLIN, 0};
    // One ready descriptor means that data has arrived; the limit of 30 seconds keeps a child that
    // never sends from hanging the run.
    ASSERT_EQ(::poll(&waiting, 1, 30000), 1);
    // This must come before waitpid: the child waits for its data to be handled, so waiting for it
    // first would block both processes.
    clock.Advance(100);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A skipped test also ends with status 0, so it takes the data check that follows to show that
    // the child really sent something.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(receiver.Data, "joint 3");
    EXPECT_EQ(receiver.Order, (std::vector<std::string>{"second", "first"}));   // last registered first
    // The receiver is declared after the application and so destroyed before it; its handlers must
    // be gone by then.
    first.UnregisterDataReceiver(TStyOnReceiveData(&receiver, &TReceiver::First));
    first.UnregisterDataReceiver(TStyOnReceiveData(&receiver, &TReceiver::Second));
}

TEST(StyApplicationTests, BrushBitmapIsACheckerboardOfTheColourAndWhite)
{
    TStyApplication application(nullptr, "brush-" + IntToStr(::getpid()));
    TBitmap* bitmap = application.GetBrushBitmap(clRed);
    EXPECT_EQ(bitmap->Width(), 8);
    // A pixel is white where x + y is even: (0, 0) and (7, 7), with sums 0 and 14, are white,
    // while (1, 0) and (0, 1) have the colour.
    EXPECT_EQ(bitmap->Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(bitmap->Canvas().Pixel(1, 0), clRed);
    EXPECT_EQ(bitmap->Canvas().Pixel(0, 1), clRed);
    EXPECT_EQ(bitmap->Canvas().Pixel(7, 7), clWhite);
    // Whoever keeps the pointer from an earlier call sees the colour change, because the one
    // bitmap is redrawn.
    EXPECT_EQ(application.GetBrushBitmap(clBlue), bitmap);   // the same bitmap, drawn again
    EXPECT_EQ(bitmap->Canvas().Pixel(1, 0), clBlue);
    TBitmap* pattern = application.PatternBitmap();
    // The pattern bitmap is a separate object, so asking for a brush colour does not alter it.
    EXPECT_NE(pattern, bitmap);
    EXPECT_EQ(pattern->Canvas().Pixel(1, 0), clBlack);
    EXPECT_EQ(pattern->Canvas().Pixel(0, 0), clWhite);
}

// The system's check-box cell, and the cell of a strip of six the program sets: the application
// keeps a copy of its own.
TEST(StyApplicationTests, CheckBoxCells)
{
    TStyApplication application(nullptr, "check-" + IntToStr(::getpid()));
    EXPECT_EQ(application.CheckDefWidth(), 13);
    EXPECT_EQ(application.CheckDefHeight(), 13);
    EXPECT_EQ(application.CheckBitmap(), nullptr);
    EXPECT_EQ(application.CheckCustomWidth(), 0);
    EXPECT_EQ(application.CheckCustomHeight(), 0);

    // Six cells across 78 pixels make each cell 13 wide.
    TBitmap strip(78, 13);
    strip.Canvas().FillRectColor(Rect(0, 0, 78, 13), clRed);
    application.SetCheckBitmap(&strip);
    // The source is resized and repainted after it was handed over; the red pixel at (77, 12), the
    // last of the old size, shows that the copy did not follow.
    strip.SetSize(83, 20);
    strip.Canvas().FillRectColor(Rect(0, 0, 83, 20), clBlue);
    ASSERT_NE(application.CheckBitmap(), nullptr);
    EXPECT_NE(application.CheckBitmap(), &strip);
    EXPECT_EQ(application.CheckBitmap()->Canvas().Pixel(77, 12), clRed);
    EXPECT_EQ(application.CheckCustomWidth(), 13);
    EXPECT_EQ(application.CheckCustomHeight(), 13);

    // 83 / 6 is 13.83, which is cut to 13, while the height of 20 is taken whole.
    application.SetCheckBitmap(&strip);   // 83 across: the cell is still whole pixels
    EXPECT_EQ(application.CheckCustomWidth(), 13);
    EXPECT_EQ(application.CheckCustomHeight(), 20);
    // A null bitmap clears the custom strip, and the cell size falls back to 0.
    application.SetCheckBitmap(nullptr);
    EXPECT_EQ(application.CheckCustomWidth(), 0);
    EXPECT_EQ(application.CheckCustomHeight(), 0);
}

TEST(StyApplicationTests, DialogSettingsStartAsTheDialogsExpect)
{
    TStyApplication application(nullptr, "dialog-" + IntToStr(::getpid()));
    // No setter has been called, so these are the values a new application starts with.
    EXPECT_EQ(application.DlgEffectDelay(), 3);
    EXPECT_EQ(application.MsgBox(), nullptr);
    EXPECT_FALSE(application.XPManifestAvailable());
}

TEST(StyApplicationTests, SingleInstanceRuleForFormsAndTheirComponents)
{
    // The function returns true when the placement is not allowed; a missing owner is such a case.
    EXPECT_TRUE(InvalidSingleInstance(nullptr, TComponent::StaticClass(), false));
    TComponent plain(nullptr);
    EXPECT_TRUE(InvalidSingleInstance(&plain, TComponent::StaticClass(), true));   // no form
    TApplication* owner = Application;
    TForm* form = new TForm(owner);
    // Without a class there is nothing to count, and a form is an acceptable owner.
    EXPECT_FALSE(InvalidSingleInstance(form, nullptr, false));
    new TTimer(form);
    // The check allows for the instance being placed: one timer on the form is accepted, and the
    // second one breaks the rule.
    EXPECT_FALSE(InvalidSingleInstance(form, TTimer::StaticClass(), false));
    new TTimer(form);
    EXPECT_TRUE(InvalidSingleInstance(form, TTimer::StaticClass(), false));
    delete form;
}

namespace {

// Records the theme messages it gets.
class TThemeWatcher : public TForm {
public:
    explicit TThemeWatcher(TComponent* AOwner) : TForm(AOwner) {}
    void WndProc(TMessage& message) override
    {
        // Both messages are recorded, before the form handles them, so a test can tell which of
        // the two arrived.
        if (message.Msg == UM_THEMECHANGED || message.Msg == WM_THEMECHANGED) Seen.push_back(message.Msg);
        TForm::WndProc(message);
    }
    std::vector<Cardinal> Seen;
};

}  // namespace

TEST(StyApplicationTests, ThemeChangeReachesEveryForm)
{
    TStyApplication application(nullptr, "theme-" + IntToStr(::getpid()));
    TThemeWatcher* hidden = new TThemeWatcher(Application);
    // The form is never shown; the list must hold the library's own message once and no
    // WM_THEMECHANGED.
    application.DoThemeChange();
    EXPECT_EQ(hidden->Seen, std::vector<Cardinal>{UM_THEMECHANGED});   // a hidden form only hears of it
    delete hidden;
}

// The global theme mode, and the themes for the program's own windows only turned on while that
// mode is not the platform's, tell every form; an unchanged value tells none.
TEST(StyApplicationTests, ThemeWritersTellEveryForm)
{
    TStyApplication application(nullptr, "theme-writers-" + IntToStr(::getpid()));
    auto* form = new TThemeWatcher(Application);
    // The order of the cases matters, as each starts from the state the one before it left.
    // Turning on own windows only sends a message under ttmNone, but none in the last case, where
    // the mode has become ttmPlatform.
    const struct {
        const char* name;
        std::function<void()> write;
        size_t messages;
    } cases[] = {
        {"global mode", [&] { application.SetThemeGlobalMode(ttmNone); }, 1},
        {"same global mode", [&] { application.SetThemeGlobalMode(ttmNone); }, 0},
        {"own windows only", [&] { application.SetUseXPThemesStyOnly(true); }, 1},
        {"off again", [&] { application.SetUseXPThemesStyOnly(false); }, 0},
        {"platform mode", [&] { application.SetThemeGlobalMode(ttmPlatform); }, 1},
        {"own windows only under the platform mode", [&] { application.SetUseXPThemesStyOnly(true); }, 0},
    };
    for (const auto& c : cases) {
        // Clearing first makes the count belong to this one write.
        form->Seen.clear();
        c.write();
        EXPECT_EQ(form->Seen.size(), c.messages) << c.name;
    }
    delete form;
}

TEST(StyApplicationTests, NoCustomStyleIsActive)
{
    EXPECT_FALSE(CustomStyleActive());
    // The addresses are compared: without a custom style the current service is the platform's own
    // object, not a copy.
    EXPECT_EQ(&CurrentStyleServices(), &StyleServices());
    EXPECT_FALSE(CurrentStyleServices().Available());
}

namespace {
// A session manager that notes what it is asked and takes it when willing.
struct TNotingSessionManager : TSessionManager {
    bool Willing = false;
    std::vector<TSessionEnd> Asked;
    bool End(TSessionEnd how) override
    {
        // The request is noted before the answer, so refused requests appear in the list too.
        Asked.push_back(how);
        return Willing;
    }
};
}  // namespace

// Mode 0 shuts down, 1 restarts, any other logs off; the program terminates only when the session
// manager takes the request, and without one nothing is asked.
TEST(StyApplicationTests, QuitWindowsAsksTheSessionManager)
{
    TStyApplication application(nullptr, "quit-" + IntToStr(::getpid()));
    RegisterSessionManager(nullptr);
    EXPECT_FALSE(application.QuitWindows(0));
    TNotingSessionManager manager;
    RegisterSessionManager(&manager);
    // The manager is asked but refuses, so the call fails and the program must not be marked as
    // terminated.
    EXPECT_FALSE(application.QuitWindows(2));
    EXPECT_FALSE(Application->Terminated());
    manager.Willing = true;
    for (Byte mode : {0, 1, 2, 7}) {
        EXPECT_TRUE(application.QuitWindows(mode)) << int(mode);
        EXPECT_TRUE(Application->Terminated()) << int(mode);
        // Without the reset the next mode would find the flag already set, and it would stay set
        // for later tests.
        Application->ResetTerminated();
    }
    // The first entry is the refused request with mode 2; then modes 0, 1, 2 and 7 follow in
    // order. The call made without a manager left no entry.
    EXPECT_EQ(manager.Asked, (std::vector<TSessionEnd>{TSessionEnd::LogOff, TSessionEnd::ShutDown, TSessionEnd::Restart,
                                                        TSessionEnd::LogOff, TSessionEnd::LogOff}));
    // The manager is a local object, so it has to be withdrawn before it goes out of scope.
    RegisterSessionManager(nullptr);
}
