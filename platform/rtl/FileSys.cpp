/*
 * Wraps the platform's file calls for code that holds names as String, turning them into UTF-8
 * paths at each call. Some functions answer only yes or no, while others give the system's error
 * number, with 0 for success. The functions that cut names work on the text alone through two
 * position finders and never look at the disk. The per-user folders are read from the environment
 * at each call and end in a delimiter, so a file name can be appended directly; the command line
 * is read once and kept. A folder search lists its matches in FindFirst, and FindNext then hands
 * them out one by one.
 */
#include "platform/rtl/FileSys.h"

#include "platform/rtl/FileCalls.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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
    // Stopping at the delimiter keeps a folder's dot out: "/a.b/c" has its last delimiter at 5 and
    // gives 0. A leading dot counts, so ".profile" gives 1 and is all extension.
    for (int i = s.Length(); i > delimiter; --i)
        if (s[i] == u'.')
            return i;
    return 0;
}

}  // namespace

// Links are followed, so a link whose target is gone counts as no file. A place whose status
// cannot be read does too, as its status is then of no known kind.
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

int WriteRefusal(const String& name)
{
    bool folder = false;
    if (const int error = LookAt(name, folder)) return error;
    // A folder needs search permission besides write permission before entries can be made in it.
    return SysAccess(name.ToUtf8().c_str(), folder ? W_OK | X_OK : W_OK) == 0 ? 0 : errno;
}

// Follows links. On failure `folder` keeps the value the caller gave it.
int LookAt(const String& name, bool& folder)
{
    struct stat st {};
    if (SysStat(name.ToUtf8().c_str(), &st) != 0) return errno;
    folder = S_ISDIR(st.st_mode);
    return 0;
}

// False also when the folder is already there; the parent must exist.
bool CreateDir(const String& dir)
{
    std::error_code ec;
    return !dir.IsEmpty() && fs::create_directory(ToPath(dir), ec);
}

bool ForceDirectories(const String& dir) { return MakeFolders(dir) == 0; }

int MakeFolders(const String& dir)
{
    if (dir.IsEmpty())
        return ENOENT;
    std::error_code ec;
    fs::create_directories(ToPath(ExcludeTrailingPathDelimiter(dir)), ec);
    bool folder = false;
    // The outcome is judged by what stands at the name afterwards, so a folder that was already
    // there is a success. For "/" the trimmed path is empty, and this look still finds the folder
    // whatever ec says.
    if (const int looked = LookAt(dir, folder))
        return ec ? ec.value() : looked;
    return folder ? 0 : ENOTDIR;
}

// The system call removes only an empty folder.
bool RemoveDir(const String& dir)
{
    return DirectoryExists(dir) && ::rmdir(dir.ToUtf8().c_str()) == 0;
}

// Removes the name itself: for a link to a file, the link goes and its target stays.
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

String SystemErrorText(int error) { return String(std::strerror(error)); }

String TempFolderErrorText(int error) { return "the temporary folder " + ShownName(GetTempDir()) + ": " + SystemErrorText(error); }

int ReadWholeFile(const String& fileName, std::string& bytes, size_t most)
{
    const int handle = SysOpen(fileName.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return errno;
    // The error number is taken before close, which may change errno.
    const int error = ReadAll(handle, bytes, most) ? 0 : errno;
    ::close(handle);
    return error;
}

// A best guess at why a write to the temp folder failed when its writer gave no reason: a full
// disk if the room left is below the bytes plus a margin, else a general I/O error. For 5,000,000
// bytes the limit is 6,048,576.
int UnreportedWriteError(Int64 bytes)
{
    constexpr Int64 LibraryBuffers = 1 << 20;
    struct statvfs room {};
    if (::statvfs(GetTempDir().ToUtf8().c_str(), &room) != 0) return EIO;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    const Int64 left = static_cast<Int64>(room.f_bavail) * static_cast<Int64>(room.f_frsize);
    return left < bytes + LibraryBuffers ? ENOSPC : EIO;
}

String ExtractFilePath(const String& fileName) { return Copy(fileName, 1, LastDelimiter(fileName)); }

String ExtractFileDir(const String& fileName)
{
    int delimiter = LastDelimiter(fileName);
    // The root keeps its delimiter: "/b" gives "/", "/a/b" gives "/a", and a bare name gives an
    // empty string.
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

// An empty path becomes "/", the root, not the current folder.
String IncludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? path : path + PathDelim;
}

// Takes off one delimiter at most, so "/" becomes empty; callers that may hold the root must allow
// for that.
String ExcludeTrailingPathDelimiter(const String& path)
{
    return !path.IsEmpty() && path[path.Length()] == PathDelim ? Copy(path, 1, path.Length() - 1) : path;
}

String ExpandFileName(const String& fileName)
{
    if (fileName.IsEmpty())
        return String();
    std::error_code ec;
    // Normalizing works on the text alone: "x/../y" becomes "y" under the current folder even if x
    // is a link leading elsewhere.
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

// Changes the folder for the whole process, and with it what every relative name means.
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
        // Two zero bytes in a row give an empty argument, which is kept so that later indexes do
        // not shift.
        while (std::getline(in, arg, '\0'))
            out.push_back(String(arg));
        return out;
    }();
    return args;
}
}  // namespace

// The program's own name is not counted; the lower bound of 0 covers a list that could not be
// read.
Integer ParamCount() { return std::max<Integer>(0, static_cast<Integer>(CommandLine().size()) - 1); }

String ParamStr(Integer index)
{
    // Index 0 is the path of the running executable, not the name it was started by.
    if (index == 0) return ProgramFileName();
    if (index < 0 || index >= static_cast<Integer>(CommandLine().size())) return String();
    return CommandLine()[index];
}

String GetTempDir()
{
    const char* tmp = ::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(String(tmp && *tmp ? tmp : "/tmp"));
}

// The file is created, empty, and left in place so that nobody else gets the name; removing it is
// up to the caller. mkstemp writes the chosen characters over the X's, hence the writable copy.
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
    // Only an absolute value is taken; a relative or empty one gives way to the fallback.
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
    // Links are resolved in the part of the path that exists, so names of files not yet made can
    // be compared too.
    fs::path pa = fs::weakly_canonical(fs::absolute(ToPath(a), ecA), ecA);
    fs::path pb = fs::weakly_canonical(fs::absolute(ToPath(b), ecB), ecB);
    if (ecA || ecB)
        return ExpandFileName(a) == ExpandFileName(b);
    return pa == pb;
}

// A name that exists once its backslashes are turned is returned at once. Otherwise, if some part
// has no match, the whole converted name comes back without any of the case changes made so far.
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
    // A relative name starts empty and stays relative in the result; only the listing below puts
    // "." in its place.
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
        // Taking the smallest match makes the choice independent of the order in which the folder
        // is listed: "MAPS" wins over "Maps".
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
        // With FNM_PERIOD a leading dot must be matched by a dot in the pattern, so "*" passes
        // over hidden names. Case counts here.
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end(), std::greater<>());   // taken from the back
    for (const std::string& n : names) rec.Pending.push_back(n);
    return FindNext(rec);
}

// 0 while a match was given, nonzero once none are left, in which case rec keeps the last match's
// fields.
Integer FindNext(TSearchRec& rec)
{
    if (rec.Pending.empty()) return 2;
    const fs::path p(rec.Pending.back().ToUtf8());
    rec.Pending.pop_back();
    std::error_code error;
    rec.Name = p.filename().string();
    rec.Attr = fs::is_directory(p, error) ? faDirectory : 0;
    // Matches were listed earlier, so a file may be gone by now: it is still given, with the size
    // -1 that a failed file_size becomes.
    rec.Size = rec.Attr ? 0 : static_cast<Int64>(fs::file_size(p, error));
    return 0;
}

void FindClose(TSearchRec& rec) { rec = TSearchRec(); }
