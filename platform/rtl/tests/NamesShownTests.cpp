// The names messages about files show: the process that holds a file's lock now, and names written
// so that what does not show as itself (a byte that is no UTF-8, a control or format character) is
// seen, the file itself named by its bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/tests/TempFolder.h"

namespace namesshown {

// A process that holds a shared lock on the file until `release` reads its end: started by
// `hold`, which writes a byte to `ready` once the holder runs as it will be seen.
struct THolder {
    const char* Case;
    std::function<void(const std::string& file, int ready, int release)> Hold;
    std::string Program;
};

void Exit(bool ok) { ::_exit(ok ? 0 : 1); }

// "exec 9<m.dam; flock -s 9" in a shell: the lock is the shell's open file's, the program that
// took it (whose number the system's table of locks keeps) ends; here it goes on as another
// program with the file closed, as an unrelated process that took its number would be.
void ShellWhoseTakerWentOn(const std::string& file, int ready, int release)
{
    const int handle = ::open(file.c_str(), O_RDONLY);
    int taken[2];
    if (handle < 0 || ::pipe(taken) != 0) Exit(false);
    if (::fork() == 0) {
        if (::flock(handle, LOCK_SH) != 0 || ::close(handle) != 0 || ::dup2(release, 0) < 0 || ::write(taken[1], "t", 1) != 1) Exit(false);
        ::execlp("cat", "cat", static_cast<char*>(nullptr));
        Exit(false);
    }
    char byte = 0;
    if (::read(taken[0], &byte, 1) != 1 || ::dup2(release, 0) < 0) Exit(false);
    const std::string script = "echo >&" + std::to_string(ready) + "; exec " + std::to_string(ready) + ">&-; read line";
    ::execlp("sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    Exit(false);
}

// A program whose name holds a right-to-left override, which would show what follows reversed.
void ProgramWithAnOverride(const std::string& file, int ready, int release)
{
    const int handle = ::open(file.c_str(), O_RDONLY);
    char byte = 0;
    Exit(handle >= 0 && ::flock(handle, LOCK_SH) == 0 && ::prctl(PR_SET_NAME, "dam\xE2\x80\xAEtxt.exe") == 0 && ::write(ready, "r", 1) == 1 &&
         ::read(release, &byte, 1) >= 0);
}

// The model's name holds a Latin-1 byte and a right-to-left override too: the refusal names each
// as what it is.
TEST(LockedText, NamesTheProcessThatHoldsTheLockNowAsItIsCalled)
{
    TempFolder dir;
    const std::string model = dir.Make("Barrage_\xC9t\xE9\xE2\x80\xAE.dam", "model");
    const String shownModel = String(dir.Path()) + "/Barrage_\\xC9t\\xE9\\u202E.dam";
    const THolder holders[] = {
        {"a shell whose taker ended", ShellWhoseTakerWentOn, "sh"},
        {"a program named with an override", ProgramWithAnOverride, "dam\\u202Etxt.exe"},
    };
    for (const THolder& h : holders) {
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            h.Hold(model, ready[1], release[0]);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << h.Case;
        const int handle = ::open(model.c_str(), O_RDONLY);
        EXPECT_EQ(LockedText(model, handle), shownModel + " is locked by " + String(::getpwuid(::geteuid())->pw_name) + " (program " +
                                                 String(h.Program) + ")") << h.Case;
        ::close(handle);
        ::close(release[1]);
        ::close(ready[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(holder, &status, 0), holder) << h.Case;
    }
}

// A name shows every byte and character it holds: what would not show as itself is written as its
// number, a byte that is no UTF-8 and an ASCII control character as "\xC9", a control beyond ASCII
// and a format character as "\u202E".
TEST(ShownName, WritesWhatDoesNotShowAsItself)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Barrage_\xC9t\xE9.dam", "Barrage_\\xC9t\\xE9.dam"},             // Latin-1
        {"\xED\xA0\x80.dam", "\\xED\\xA0\\x80.dam"},                       // a surrogate in UTF-8 is none
        {"red\x1b[31m\x7f", "red\\x1B[31m\\x7F"},                           // controls
        {"next\xC2\x85line", "next\\u0085line"},                             // a C1 control
        {"dam\xE2\x80\xAEtxt.exe", "dam\\u202Etxt.exe"},                     // right-to-left override
        {"\xE2\x81\xA6isolate\xE2\x81\xA9", "\\u2066isolate\\u2069"},        // isolates
        {"line\xE2\x80\xA8two\xE2\x80\xA9", "line\\u2028two\\u2029"},        // line and paragraph separators
        {"zero\xE2\x80\x8Bwidth\xC2\xAD", "zero\\u200Bwidth\\u00AD"},       // invisible: a zero-width space, a soft hyphen
        {"\xF3\xA0\x80\x81tag", "\\U000E0001tag"},                          // a language tag
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // shows as itself
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.name).ToUtf8(), c.shown) << c.shown;
}

std::vector<String> Notices;
void Collect(const String& sentence) { Notices.push_back(sentence); }

// A model with a Latin-1 name removed since its save in place did not finish: its previous content
// is kept under its own name's bytes, "<stem>.previous<extension>", and the notice shows both names
// with "\xC9" for such a byte.
TEST(ShownName, AKeptCopyOfALatin1NamedModelIsNamedByItsBytes)
{
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string model = dir.Make("Barrage_\xC9t\xE9.dam", "previous content"), other = dir.Make("other.dam", "other");
    {
        const int handle = ::open(model.c_str(), O_RDWR);
        TRollback rollback;
        const TFilePlace place = PlaceOf(model, true);
        ASSERT_TRUE(rollback.Read(place, handle, "new content") && rollback.Make(place, handle, "new content"));
        ::close(handle);
    }
    ::unlink(model.c_str());
    Notices.clear();
    SetFileNotice(Collect);
    EXPECT_EQ(RecoverRollbacks(String(other)), String());
    SetFileNotice(nullptr);
    EXPECT_EQ(ReadAllBytes(dir / "Barrage_\xC9t\xE9.previous.dam"), "previous content");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"other.dam", "Barrage_\xC9t\xE9.previous.dam"}));
    const String shown = String(dir.Path()) + "/Barrage_\\xC9t\\xE9";
    EXPECT_EQ(Notices, std::vector<String>{"The file " + shown + ".dam was removed or replaced since a save of it did not finish: its "
                                           "previous content is kept in " + shown + ".previous.dam."});
}

}  // namespace namesshown
