#pragma once
// Files, folders and path names.  "/" is the path delimiter; names stored with
// "\" (program data, older settings) go through NativePath first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/UString.h"

inline constexpr char16_t PathDelim = u'/';

bool FileExists(const String& fileName);        // an existing file that is not a folder
bool DirectoryExists(const String& dir);
bool CreateDir(const String& dir);              // one level; false when it fails
bool ForceDirectories(const String& dir);       // every missing level; true when the folder exists after
bool RemoveDir(const String& dir);              // an empty folder
bool DeleteFile(const String& fileName);
bool RenameFile(const String& oldName, const String& newName);
// Whether the user may write the file that the name gives, or make and replace files in the
// folder: it exists and the system grants writing it (and entering a folder); a folder mounted
// read-only grants none.
bool CanWrite(const String& name);

// How a replacement treats a link at its place.
enum class TLinkRule {
    // A symbolic link leads to the file replaced; a file with other names is written in place,
    // so that every name sees the new bytes.
    Keep,
    // A link at the place, symbolic or hard, is itself replaced, never written through.
    Replace,
};

// A file written whole or not at all, that keeps what the user had: its owner, group,
// permissions, access control lists and other extended attributes.
//
// Its bytes go to a new file in the same folder: an unnamed one where the file system has them,
// else one with a hidden name of bounded length (".dorvane-" and 16 hex digits, ".tmp"), locked
// while it is written, which a later replacement in the folder removes once its process is gone.
// Commit gives that file the name, replacing whatever stood there: the file there keeps its
// bytes until then. The new file takes the owner, group, permissions and extended attributes of
// the file it replaces that it has not already, else the user's defaults. Where it cannot take
// all of them (a user gives no file to another), where the folder takes no new file, or where
// the file has other names to keep, the file is written in place instead: its bytes are kept in
// memory until Commit; before the first byte is overwritten the file's previous bytes are
// written whole and synced to a rollback file (see RecoverRollbacks) and the room for the new
// bytes is taken; the file is then overwritten, cut at its end and synced, and the rollback file
// removed. A failure after that puts the previous bytes back; where even that fails, the rollback
// file is kept (KeptRollback). A folder at the place is not replaced (EISDIR), nor a device, a
// pipe or a socket (EPERM). A replacement dropped before its Commit, or that failed, removes its
// new file and leaves the place as it was. The first failure is kept as the system's error
// number; the calls after it do nothing and answer false. Rollback files left in the folder by
// a save that did not finish are dealt with first (RecoverRollbacks).
class TFileReplacement {
public:
    explicit TFileReplacement(const String& fileName, TLinkRule links = TLinkRule::Replace);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Buffered; false once anything has failed.
    bool Write(std::string_view bytes);
    // Every byte ready without the place being touched: on disk under the new file's name, or,
    // for a file written in place, its previous bytes in a rollback file and the room for the
    // new ones taken. False when it failed.
    bool Prepare();
    // The bytes on disk under the file's name. False when it failed: the place then holds what
    // it held, unless KeptRollback names where its previous bytes are kept.
    bool Commit();
    // The system's error number of the first failure (ENOSPC, EACCES ...); 0 while none.
    int Error() const { return FError; }
    // The rollback file holding the file's previous bytes where a failure could not put them
    // back (the file may be damaged); empty where the place holds what it held.
    const std::string& KeptRollback() const { return FKept; }

private:
    friend int CommitTogether(const std::vector<TFileReplacement*>& files);
    // A new file in the folder with the attributes of the place; false when none can be made,
    // or when it cannot take them all and the place can be written in place instead.
    bool MakeNewFile(const struct stat* place, bool inPlaceWorks);
    void OpenInPlace();
    bool Flush();
    // The new file closed and removed, with a rollback file made for a place not yet touched.
    void Abandon();
    // The system's error kept, the new file abandoned; false.
    bool Fail();
    // The previous bytes of the place read and written whole and synced to a rollback file.
    bool KeepPrevious();
    // The new bytes at the place: written in place, or the new file renamed over it.
    bool Place();
    // The previous bytes at the place again once Place touched it (or failed); false when they
    // could not be put back, the rollback file then kept.
    bool PutBack();
    // The rollback file removed; false when it could not be.
    bool DropRollback();

    std::string FTarget, FNew;
    std::string FBuffer;
    std::string FSet;        // the set file of replacements committed together
    std::string FRollback;   // the rollback file while the place may be touched
    std::string FPrevious;   // the bytes the place held
    std::string FPreviousLink;   // the target of the symbolic link that stood at the place
    std::string FKept;
    unsigned long long FDevice = 0, FInode = 0, FNewInode = 0;
    int FHandle = -1;
    int FRollbackHandle = -1;
    int FSlot = -1;
    int FError = 0;
    long long FKeptSize = 0;   // the size of a file written in place before its bytes were ready
    bool FInPlace = false;
    bool FPrepared = false;
    bool FHadPrevious = false;   // a file stood at the place
    bool FTouched = false;       // the place may hold new bytes
};

// Replacements that take their places as one set: each keeps its place's previous bytes (or the
// symbolic link that stood there) in a rollback file, and a set file lists them, before any
// place is touched; until the last new file has its name the previous ones are kept, and a
// failure part-way puts every place touched back as it was. A crash part-way is rolled back by RecoverRollbacks. -1 when every file took its
// place; else the index of the file that failed (its Error), every place then as it was except
// those whose KeptRollback is not empty.
int CommitTogether(const std::vector<TFileReplacement*>& files);

// The bytes as the file's whole content, through a replacement that keeps links; 0, else the
// system's error number. A file the user may not write is kept (EACCES), and so is one without
// any write permission for the superuser too. keptRollback receives the replacement's
// KeptRollback.
int WriteWholeFile(const String& fileName, std::string_view bytes, String* keptRollback = nullptr);

// What a failed save left of the file, in one sentence: "The file is as it was.", or, where its
// previous bytes could not be put back, "The file may be damaged: its previous content is kept
// in <rollback>."
String KeptFileText(const String& keptRollback);
// Why a save failed, in the system's words, and where the file's previous content is kept when a
// failure could not put it back: "Input/output error. The file may be damaged: its previous
// content is kept in <rollback>."
String SaveFailureText(int error, const String& keptRollback);

// Rollback files are named ".dorvane-rollback-" and 16 hex digits; a set file adds ".set", and
// one kept because its file changed since adds ".kept". Each begins with a line
// "Dorvane rollback" and one naming its file. Those left beside the file (or in the user's data
// folder, UserDataDir, for a file of the folder) by a save that did not finish are dealt with,
// one process at a time (a lock): where the file (by its identity) still holds what that save
// left, bytes of its previous and of its new content, the previous bytes are put back, the user
// told "The file X was put back as it was before a save that did not finish."; a rollback file
// whose file no longer matches (a later save completed over it) is kept, never written over the
// newer bytes, and the user told "The file X has changed since a save that did not finish: its
// previous content is kept in R.". A set's files are put back together. For opening a file: the
// new files left in its folder by a killed replacement are removed too.
void RecoverRollbacks(const String& fileName);
// What RecoverRollbacks tells the user goes to the notice; by default to stderr, a line each.
using TFileNotice = void (*)(const String& sentence);
void SetFileNotice(TFileNotice notice);

// For tests: a check run before each system call that writes a file or a rollback file (its
// name: "open", "read", "write", "fallocate", "fsync", "ftruncate", "rename", "link", "unlink",
// "close", "fchmod", "fchown", "fsetxattr"): it answers an error number to fail the call with,
// FileCallShort to have a write write half its bytes, or 0 to let it run. Null: none.
inline constexpr int FileCallShort = -1;
using TFileCallCheck = int (*)(const char* call);
void SetFileCallCheck(TFileCallCheck check);

// A user's file written by a library that opens files by their names, written whole all the same:
// the library writes to Name(), an unnamed file of the temp folder that vanishes with the process
// (a named one, "dorvane-" and six characters, locked while it lives and removed with the staged
// file, on a signal (RemoveReplacementsOnSignals) and by a later staged file's sweep of the temp
// folder, where the folder has no unnamed files); what it wrote is read back (ReadWholeFile of
// Name()), checked whole, and given to the user's file by WriteWholeFile.
class TStagedFile {
public:
    TStagedFile();
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // The name for the library; empty when no file could be made (Error).
    const std::string& Name() const { return FName; }
    int Error() const { return FError; }

private:
    int FHandle = -1;
    int FError = 0;
    int FSlot = -1;
    std::string FName;
    std::string FNamed;   // the named file made where the temp folder has no unnamed ones
};

// The system's words for one of its error numbers: "No space left on device".
String SystemErrorText(int error);

// A failure of the temp folder in words: "the temporary folder /tmp/: No space left on device".
String TempFolderErrorText(int error);

// The file's whole content, by a name of the process's own open files too (a staged file's): 0,
// else the system's error number.
int ReadWholeFile(const String& fileName, std::string& bytes);

// The failure most likely behind a file that a library wrote in the temp folder and left damaged
// without reporting any error (a library that does not check its writes): ENOSPC where the folder
// has less room left than the file's bytes and a megabyte, what the library may have held in its
// buffers, else EIO.
int UnreportedWriteError(Int64 bytes);

// From now on SIGHUP, SIGINT, SIGQUIT and SIGTERM, and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT), remove the named new files of the replacements under way and the named staged files
// before they end the process as they would have; a signal the process ignores stays ignored.
// One of the four sent while a replacement or a set commits waits until its files have their
// places or are put back (a second one does not wait), so that none is left half-placed with its
// rollback files. For a program's start.
void RemoveReplacementsOnSignals();

// Name parts.  The path keeps its trailing delimiter, the folder does not
// (except the root "/"); the extension includes its dot.
String ExtractFilePath(const String& fileName);
String ExtractFileDir(const String& fileName);
String ExtractFileName(const String& fileName);
String ExtractFileExt(const String& fileName);
String ChangeFileExt(const String& fileName, const String& extension);
String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);

// The absolute name, relative to the current folder, with "." and ".."
// resolved by name (links are not followed).
String ExpandFileName(const String& fileName);
String GetCurrentDir();
bool SetCurrentDir(const String& dir);

// Searching a folder: the names matching the last part of `path` ("*" any run of characters,
// "?" one character, letter case exact), files and folders alike, in name order.  FindFirst and
// FindNext give 0 and fill the record while there is a match, 2 when there is none; FindClose
// forgets the search.
inline constexpr Integer faDirectory = 0x10, faAnyFile = 0x3F;
struct TSearchRec {
    String Name;
    Int64 Size = 0;
    Integer Attr = 0;
    std::vector<String> Pending;   // the matches still to come, full names
};
Integer FindFirst(const String& path, Integer attr, TSearchRec& rec);
Integer FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// The running program's file name and its folder with a trailing "/".
String ProgramFileName();
String ProgramDir();

// The program's command line as it was started: ParamStr(0) is the program's file name,
// ParamStr(1) .. ParamStr(ParamCount()) its arguments; beyond them, an empty string.
Integer ParamCount();
String ParamStr(Integer index);

// The temp folder (TMPDIR or /tmp) with a trailing "/"; a new, empty and
// uniquely named file in it whose name starts with prefix (empty on failure).
String GetTempDir();
String GetTempFileName(const String& prefix);

// The user's folders, with a trailing "/": home ($HOME, else the root folder), settings
// ($XDG_CONFIG_HOME, else ~/.config), data ($XDG_DATA_HOME, else ~/.local/share) and the runtime
// folder of sockets and locks ($XDG_RUNTIME_DIR, else the temp folder).  A variable that holds no
// absolute path is ignored.
String UserHomeDir();
String UserConfigDir();
String UserDataDir();
String UserRuntimeDir();

// True when both names lead to the same file: the names are made absolute,
// links are resolved as far as the path exists, and the results are compared
// exactly, so names that differ only in letter case are different files.
bool SameFileName(const String& a, const String& b);

// A stored name made usable here: every "\" becomes "/", and when that name
// does not exist, each part is looked up without regard to letter case.  The
// converted name is returned as it is when no match exists.
String NativePath(const String& storedName);
