#include "platform/rtl/FileSys.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const String& name) { return fs::path(name.ToUtf8()); }
String FromPath(const fs::path& path) { return String(path.string()); }

// 1-based position of the last path delimiter, 0 when none.
int LastDelimiter(const String& s)
{
    for (int i = s.Length(); i >= 1; --i)
        if (s[i] == PathDelim)
            return i;
    return 0;
}

// 1-based position of the extension's dot, 0 when the name part has none.
int ExtensionDot(const String& s)
{
    int delimiter = LastDelimiter(s);
    for (int i = s.Length(); i > delimiter; --i)
        if (s[i] == u'.')
            return i;
    return 0;
}

}  // namespace

bool FileExists(const String& fileName)
{
    std::error_code ec;
    const fs::file_status status = fs::status(ToPath(fileName), ec);
    return !fileName.IsEmpty() && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(const String& dir)
{
    std::error_code ec;
    return !dir.IsEmpty() && fs::is_directory(ToPath(dir), ec);
}

bool CanWrite(const String& name)
{
    std::error_code ec;
    const fs::file_status status = fs::status(ToPath(name), ec);
    if (name.IsEmpty() || !fs::exists(status)) return false;
    return ::access(name.ToUtf8().c_str(), fs::is_directory(status) ? W_OK | X_OK : W_OK) == 0;
}

bool CreateDir(const String& dir)
{
    std::error_code ec;
    return !dir.IsEmpty() && fs::create_directory(ToPath(dir), ec);
}

bool ForceDirectories(const String& dir)
{
    if (dir.IsEmpty())
        return false;
    std::error_code ec;
    fs::create_directories(ToPath(ExcludeTrailingPathDelimiter(dir)), ec);
    return DirectoryExists(dir);
}

bool RemoveDir(const String& dir)
{
    return DirectoryExists(dir) && ::rmdir(dir.ToUtf8().c_str()) == 0;
}

bool DeleteFile(const String& fileName)
{
    return FileExists(fileName) && ::unlink(fileName.ToUtf8().c_str()) == 0;
}

bool RenameFile(const String& oldName, const String& newName)
{
    // Never replaces an existing file.
    std::error_code ec;
    if (fs::exists(ToPath(newName), ec))
        return false;
    return ::rename(oldName.ToUtf8().c_str(), newName.ToUtf8().c_str()) == 0;
}

// ---- Files written whole ----------------------------------------------------------------------

namespace {

// The new files of the replacements under way, where a signal handler finds them: a slot's name
// counts while the slot is held.
enum : int { SlotFree, SlotFilling, SlotHeld };
struct TPendingFile {
    std::atomic<int> State{SlotFree};
    char Name[PATH_MAX];
};
TPendingFile PendingFiles[32];

// A slot holding the name; -1 when every slot is taken, the new file then being left to the system
// should a signal end the process.
int HoldPendingName(const std::string& name)
{
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(std::size(PendingFiles)); ++i) {
        int expected = SlotFree;
        if (PendingFiles[i].State.compare_exchange_strong(expected, SlotFilling)) {
            std::memcpy(PendingFiles[i].Name, name.c_str(), name.size() + 1);
            PendingFiles[i].State.store(SlotHeld);
            return i;
        }
    }
    return -1;
}

void ReleasePendingName(int& slot)
{
    if (slot >= 0) PendingFiles[slot].State.store(SlotFree);
    slot = -1;
}

bool WriteAll(int handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A renamed file keeps its new name over a power loss only once its folder is on disk too. False
// when the folder's sync fails; a folder that cannot be opened for it (no read permission) is left
// to the system.
bool SyncFolder(const std::string& folder)
{
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return true;
    const bool ok = ::fsync(handle) == 0 || errno == EINVAL;  // a file system that cannot sync a folder
    const int error = errno;
    ::close(handle);
    errno = error;
    return ok;
}

constexpr size_t ReplacementBufferSize = 64 * 1024;

}  // namespace

TFileReplacement::TFileReplacement(const String& fileName)
{
    std::error_code ec;
    FTarget = fs::absolute(ToPath(fileName), ec).string();
    if (ec) {
        FError = ec.value();
        return;
    }
    // A folder, a device, a pipe or a socket at the place is no file to replace.
    struct stat place {};
    const bool placeHeld = ::lstat(FTarget.c_str(), &place) == 0;
    if (placeHeld && !S_ISREG(place.st_mode) && !S_ISLNK(place.st_mode)) {
        FError = S_ISDIR(place.st_mode) ? EISDIR : EPERM;
        return;
    }
    static std::atomic<unsigned> serial{0};
    int attempts = 0;
    do {
        FNew = FTarget + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        FSlot = HoldPendingName(FNew);
        FHandle = ::open(FNew.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        FError = FHandle < 0 ? errno : 0;
        if (FHandle < 0) ReleasePendingName(FSlot);
    } while (FError == EEXIST && ++attempts < 100);
    if (FHandle >= 0 && placeHeld && S_ISREG(place.st_mode)) ::fchmod(FHandle, place.st_mode & 07777);
}

TFileReplacement::~TFileReplacement()
{
    if (FHandle >= 0) Abandon();
}

void TFileReplacement::Abandon()
{
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    ::unlink(FNew.c_str());
    ReleasePendingName(FSlot);
}

bool TFileReplacement::Fail()
{
    FError = errno;
    Abandon();
    return false;
}

bool TFileReplacement::Flush()
{
    const bool ok = WriteAll(FHandle, FBuffer);
    FBuffer.clear();
    return ok || Fail();
}

bool TFileReplacement::Write(std::string_view bytes)
{
    if (FHandle < 0) return false;
    if (FBuffer.size() + bytes.size() < ReplacementBufferSize) {
        FBuffer.append(bytes);
        return true;
    }
    return Flush() && (WriteAll(FHandle, bytes) || Fail());
}

bool TFileReplacement::Commit()
{
    if (FHandle < 0 || !Flush()) return false;
    if (::fsync(FHandle) != 0 || ::close(std::exchange(FHandle, -1)) != 0 ||
        ::rename(FNew.c_str(), FTarget.c_str()) != 0)
        return Fail();
    ReleasePendingName(FSlot);
    if (SyncFolder(fs::path(FTarget).parent_path().string())) return true;
    FError = errno;
    return false;
}

String SystemErrorText(int error) { return String(std::strerror(error)); }

namespace {

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction ActionsBefore[std::size(EndingSignals)];

// The new files removed, the action before ours is put back and has the signal: a fault comes back
// once the handler returns, a signal sent is sent again.
void RemovePendingFilesAndEnd(int signal, siginfo_t* info, void*)
{
    for (TPendingFile& file : PendingFiles)
        if (file.State.load() == SlotHeld) ::unlink(file.Name);
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
        if (EndingSignals[i] == signal) ::sigaction(signal, &ActionsBefore[i], nullptr);
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    if (!fault || info->si_code <= 0) ::raise(signal);
}

}  // namespace

void RemoveReplacementsOnSignals()
{
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction& before = ActionsBefore[i];
        if (::sigaction(EndingSignals[i], nullptr, &before) != 0) continue;
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_sigaction = RemovePendingFilesAndEnd;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(EndingSignals[i], &action, nullptr);
    }
}

String ExtractFilePath(const String& fileName) { return Copy(fileName, 1, LastDelimiter(fileName)); }

String ExtractFileDir(const String& fileName)
{
    int delimiter = LastDelimiter(fileName);
    return Copy(fileName, 1, delimiter > 1 ? delimiter - 1 : delimiter);
}

String ExtractFileName(const String& fileName) { return Copy(fileName, LastDelimiter(fileName) + 1); }

String ExtractFileExt(const String& fileName)
{
    int dot = ExtensionDot(fileName);
    return dot > 0 ? Copy(fileName, dot) : String();
}

String ChangeFileExt(const String& fileName, const String& extension)
{
    int dot = ExtensionDot(fileName);
    return (dot > 0 ? Copy(fileName, 1, dot - 1) : fileName) + extension;
}

String IncludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? Copy(path, 1, path.Length() - 1) : path;
}

String ExpandFileName(const String& fileName)
{
    if (fileName.IsEmpty())
        return String();
    std::error_code ec;
    String result = FromPath(fs::absolute(ToPath(fileName), ec).lexically_normal());
    // "dir/" names a folder and keeps its delimiter; "dir/." does not.
    const bool folder = fileName[fileName.Length()] == PathDelim;
    return folder || result == "/" ? result : ExcludeTrailingPathDelimiter(result);
}

String GetCurrentDir()
{
    std::error_code ec;
    return FromPath(fs::current_path(ec));
}

bool SetCurrentDir(const String& dir) { return ::chdir(dir.ToUtf8().c_str()) == 0; }

String ProgramFileName()
{
    std::error_code ec;
    return FromPath(fs::read_symlink("/proc/self/exe", ec));
}

String ProgramDir() { return ExtractFilePath(ProgramFileName()); }

namespace {
// The arguments the kernel keeps for the process, each ended by a zero byte.
const std::vector<String>& CommandLine()
{
    static const std::vector<String> args = [] {
        std::vector<String> out;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string arg;
        while (std::getline(in, arg, '\0'))
            out.push_back(String(arg));
        return out;
    }();
    return args;
}
}  // namespace

Integer ParamCount() { return std::max<Integer>(0, static_cast<Integer>(CommandLine().size()) - 1); }

String ParamStr(Integer index)
{
    if (index == 0) return ProgramFileName();
    if (index < 0 || index >= static_cast<Integer>(CommandLine().size())) return String();
    return CommandLine()[index];
}

String GetTempDir()
{
    const char* tmp = ::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(String(tmp && *tmp ? tmp : "/tmp"));
}

String GetTempFileName(const String& prefix)
{
    std::string pattern = (GetTempDir() + prefix + "XXXXXX").ToUtf8();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return String();
    ::close(fd);
    return String(pattern);
}

namespace {

// The folder a base-directory variable names, else the fallback.
String XdgDir(const char* variable, const String& fallback)
{
    const char* value = ::getenv(variable);
    if (value && value[0] == '/') return IncludeTrailingPathDelimiter(String(value));
    return IncludeTrailingPathDelimiter(fallback);
}

}  // namespace

String UserHomeDir()
{
    const char* home = ::getenv("HOME");
    return IncludeTrailingPathDelimiter(String(home && *home ? home : "/"));
}

String UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", UserHomeDir() + ".config"); }
String UserDataDir() { return XdgDir("XDG_DATA_HOME", UserHomeDir() + ".local/share"); }
String UserRuntimeDir() { return XdgDir("XDG_RUNTIME_DIR", GetTempDir()); }

bool SameFileName(const String& a, const String& b)
{
    std::error_code ecA, ecB;
    fs::path pa = fs::weakly_canonical(fs::absolute(ToPath(a), ecA), ecA);
    fs::path pb = fs::weakly_canonical(fs::absolute(ToPath(b), ecB), ecB);
    if (ecA || ecB)
        return ExpandFileName(a) == ExpandFileName(b);
    return pa == pb;
}

String NativePath(const String& storedName)
{
    const String converted = StringReplace(storedName, "\\", "/", rfReplaceAll);
    std::error_code ec;
    if (converted.IsEmpty() || fs::exists(ToPath(converted), ec))
        return converted;

    // Walk the parts from the root (or the current folder), taking at each
    // step the exact name when it exists, else the first name in sorted
    // order that matches without regard to case.
    const fs::path wanted = ToPath(converted);
    fs::path found = wanted.is_absolute() ? wanted.root_path() : fs::path();
    for (const fs::path& part : wanted.relative_path()) {
        fs::path exact = found / part;
        if (part == "." || part == ".." || fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        std::vector<fs::path> matches;
        for (const auto& entry : fs::directory_iterator(found.empty() ? fs::path(".") : found, ec))
            if (AnsiSameText(FromPath(entry.path().filename()), FromPath(part)))
                matches.push_back(entry.path().filename());
        if (matches.empty())
            return converted;
        found /= *std::min_element(matches.begin(), matches.end());
    }
    return FromPath(found);
}

Integer FindFirst(const String& path, Integer attr, TSearchRec& rec)
{
    (void)attr;
    rec = TSearchRec();
    const String native = NativePath(path);
    const std::string folder = ExtractFileDir(native).ToUtf8(), pattern = ExtractFileName(native).ToUtf8();
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end(), std::greater<>());   // taken from the back
    for (const std::string& n : names) rec.Pending.push_back(n);
    return FindNext(rec);
}

Integer FindNext(TSearchRec& rec)
{
    if (rec.Pending.empty()) return 2;
    const fs::path p(rec.Pending.back().ToUtf8());
    rec.Pending.pop_back();
    std::error_code error;
    rec.Name = p.filename().string();
    rec.Attr = fs::is_directory(p, error) ? faDirectory : 0;
    rec.Size = rec.Attr ? 0 : static_cast<Int64>(fs::file_size(p, error));
    return 0;
}

void FindClose(TSearchRec& rec) { rec = TSearchRec(); }
