#pragma once
// What a save keeps of a file's previous content while it writes the file in place, or puts the
// files of a folder in their places as one set, and how the next open or save deals with what a
// save that did not finish left behind.
//
// A rollback file is bound to its file by the file's name and proven by its identity, never by an
// inode number alone nor by its bytes: a removed file's inode goes to the next new file (on ext4
// the lowest free one first), and a disk attached again may take another device number. It lies
// beside its file, named ".dorvane-rollback-" and 16 hex digits of the file's name, or, where the
// folder takes no new file, in the user's own data folder (RollbackDataFolder), named from the
// folder's path (links resolved) and the file's name; its header holds the name, the folder's
// identity and the file's identity: device, inode, birth time and generation where the file
// system keeps them, and the owner and permissions the save left it (a save in place keeps them,
// the file a colleague's or the user's). The next open or save in a folder deals with each of its
// rollback files for the file at that name, or at another name in the folder, of its inode and of
// its birth time, or where the file system keeps none, of its generation (at another name, of its
// device too); it writes over it only where the file has the owner and permissions recorded, and
// where nothing tells it from a file that took its inode, leaves it as it is.
// Only bytes its save could have left are ever written over (the previous bytes, the new ones, or
// the new bytes up to a point and the previous ones after it, over which a putting back that did
// not end may have written previous bytes from the start): a file holding others keeps them, its
// previous content going to a plain copy that opens as the file did ("<stem>.previous<extension>",
// shortened to fit a name), and a rollback file whose file is gone, or not proven, becomes such a
// copy, never acting for another file, and says so.
//
// A set file lies in the folder of its files, named ".dorvane-set-" and the user's number, or in
// the data folder, named from the folder's path; it names its files in that folder and binds each
// as a rollback file binds its file: by its identity, and a new file by the size and checksum of
// the bytes the save wrote, taken as it wrote them (never by its time of last change, which a
// file rewritten in the same tick keeps); the files are read for it only by the recovery after a
// save that did not finish. Only a file proven so is removed, renamed over or written; another
// file at a member's name, or one nothing tells from another, is left as it is and named, and a
// previous file set aside for it kept as a plain copy. A file of another kind at a name (a folder,
// a link, a pipe, a socket) is another file and is never opened; one the user may not open, where
// the save could, is no longer as the save left it; only a lock tells that another program holds
// a file, whose records are then left to it. A file that holds neither its previous content nor
// what the save wrote is named and its previous content kept in a plain copy, whether or not the
// set took its places; a plain copy that a recovery killed part-way made is named by the next. A
// set is taken to have put every file in its place only where no file holds its previous content
// and either every file holds its new content or one shows that the save went on past its places;
// else the others are put back.
//
// No record is left without a word. What the recovery cannot remove (a folder made read-only
// since, a disk mounted read-only) stays for the next open, and the user is told once in a
// program's run what stays, where the previous content is and the system's reason. A record it
// cannot read (its open, lock or read failing, but for a lock another program holds; its header
// damaged, or its first block lost, which its name, owner and permissions still tell as the
// user's), or a file of it or its identity that cannot be read, lets nothing go: every file and
// record it may bind is left as it is (every one of the folder where a set file cannot be read),
// and named with the system's reason, once in a program's run but at each open of the file it is
// about; a later open that can read them deals with them. The records of
// another folder found where this folder's lie (a folder copied or restored with its hidden files)
// prove nothing there: no file they name is acted on; the user is told the run may be mixed and
// where each previous content is, a file set aside named as it lies, a rollback file's content kept
// in a plain copy, and the records of the user's own let go.
//
// Only what the user running the program made is read, locked or acted on: a regular file with
// one name, owned by the user, that no one else may read or write (so that a colleague who may
// rename the user's group-writable files in a shared folder cannot make one of them a rollback
// file); a second name a killed save left while naming it (a file system that names files only by
// linking them) is taken away first. Another file at a name the program would give is named to
// the user once in a program's run and left as it is. The records of earlier versions (rollback
// files without birth times, named from the file's device and inode; rollback files that name no
// owner; sets of inode numbers, and sets of identities and checksums) are read too: what they were
// made for is put back as those versions put it back, at the names its save went by, where the
// file is the user's own and its birth time (or, where the record names none, its birth before
// the record's) proves it.
//
// A rollback file holds the file's previous bytes and the new ones. It is made, filled and synced
// under a name of its own, and takes its name only once whole, while the save holds the file's
// lock (LockForSave), which the recovery takes too, and its own: saves of one file and its
// recovery go one at a time.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/UString.h"

// A file's place: its folder (absolute, links resolved, no trailing "/") and its name there.
struct TFilePlace {
    std::string Folder, Name;
    std::string Path() const { return Folder + "/" + Name; }
};

// The place of the file a name gives, made absolute; a symbolic link at the place is followed to
// the file it leads to where `followLink`.
TFilePlace PlaceOf(const std::string& fileName, bool followLink);

// The user's own folder of rollback and set files for files whose folder takes none, made where
// it is missing (only the user may enter it): UserDataDir() and "dorvane". Empty, with errno,
// where it cannot be made or is not the user's alone.
std::string RollbackDataFolder();

// The open file locked for a save or a recovery, waiting up to three seconds for another
// program to let it go; false with errno (EWOULDBLOCK where the wait ran out). On a file system
// that keeps no locks, true.
bool LockForSave(int handle);

// Why the open file cannot be saved or read now: "X is locked by U (program P)", P the process
// that holds the lock now (alive, with the file open through what holds it); "X is locked by
// another program" where no such process can be seen (another user's).
String LockedText(const std::string& file, int handle);

// What a file's identity now tells of the file a record names: it is that file, that file with
// another owner or other permissions since (Changed), another file, or nothing tells (of the inode
// recorded, where the file system keeps no birth time and gives no generation).
enum class TProof { Proven, Changed, Another, Unknown };

// Why each place refused a file a save makes: its folder and the system's error number.
using TPlaceErrors = std::vector<std::pair<std::string, int>>;

// The rollback file of a file written in place.
class TRollback {
public:
    TRollback() = default;
    ~TRollback();
    TRollback(const TRollback&) = delete;
    TRollback& operator=(const TRollback&) = delete;

    // The previous bytes of the open file `target` at the place and the new bytes, made whole and
    // synced, then named beside the file, else in the data folder. False where no place takes it:
    // Error() and Reason() then say why, naming each place ("no room for a copy of its previous
    // content (folder F: Permission denied; D: No space left on device)"), and where the file
    // changed while its previous bytes were read (another program writing it where the file
    // system keeps no locks): "X is being written by another program".
    bool Make(const TFilePlace& place, int target, std::string_view newBytes);
    // The previous bytes written over the target, which then ends where they do, synced; the room
    // they take is taken first, so that a full disk leaves the target as it was.
    bool PutBack(int target) const;
    // The previous bytes kept as a plain file that opens as the file did: beside it (or in the
    // data folder) under the file's name with ".previous" before its extension, shortened where
    // the name would be too long, or the one such file of the user's own that holds them already;
    // written whole and synced before it takes that name. Its name; empty where none could be
    // written, `refused` then saying why each place refused it.
    std::string KeepCopy(const TFilePlace& place, TPlaceErrors* refused = nullptr) const;
    // The rollback file removed and its folder synced; false when it could not be removed.
    bool Drop();

    // For the recovery: the user's own rollback file of that name, opened. False where it is
    // none, where it cannot be opened or read, or where its header is damaged.
    bool Open(const std::string& name);
    // Whether its parts add up and have their checksums (read once, where they could be read).
    bool Whole() const;
    // The name of its file in the file's folder, and the file's identity.
    const std::string& FileName() const { return FFileName; }
    const TFileIdentity& File() const { return FFile; }
    // The checksums of the file's previous bytes and of the new ones.
    uint64_t PreviousSum() const { return FPreviousSum; }
    uint64_t NewSum() const { return FNewSum; }
    // Whether it was made for a file of that folder (its path with links resolved): beside it, or
    // in the data folder under the name the folder's path and the file's name give (one of the
    // earliest version: the name the file's device and inode give, in the folder of that identity).
    bool OfFolder(const std::string& folder, const TFileIdentity& identity) const;
    // Whether it lies where one made for a file of that folder would (beside it, or in the data
    // folder under the name its path gives), for that folder or another (one copied or restored
    // to it, its records with it).
    bool NamedFor(const std::string& folder) const;
    // What the open file holds against the bytes kept: all its previous bytes, all its new bytes,
    // the new bytes up to some point and the previous ones after it (a write in place that did not
    // end), with previous bytes from the start over them (its putting back did not end either), or
    // something else.
    enum TState { Previous, New, Mixed, Changed };
    TState Examine(int target) const;
    // Whether the open file, at `name` in the folder, is the file it was made for: of the inode
    // recorded, and of its birth time, or where none is kept, of its generation; at another name
    // than the one its save went by, of its device too (there a file nothing tells apart is
    // another); Changed where its owner or permissions are not those the save left.
    TProof IsFor(const std::string& name, int target) const;
    // The same of a file's identity (of a file at `name` that is not opened).
    TProof IsFor(const std::string& name, const TFileIdentity& file) const;
    // The open and locked file it was made for, at the place, dealt with: as it was or with all
    // its new bytes, the rollback file removed (where `putBackNew`, one with all its new bytes is
    // put back); holding what the save left, its previous bytes put back; holding other bytes, or
    // of another owner or other permissions than the save left, its previous bytes kept as a
    // plain file. The user is told what was done (and where the rollback file could not be removed,
    // as LetGo tells it). False where the rollback file stays for a file not put back: the previous
    // bytes could not be put back, or not kept, or it could not be removed; or where it or the file
    // could not be read, and neither is acted on ("The file X may be damaged: a save of it did not
    // finish, and it could not be read (Input/output error).").
    bool Resolve(const TFilePlace& place, int target, bool putBackNew = false);
    // The rollback file removed (Drop), its file at `file` whole: as it was (Previous) or with all
    // its new bytes (New). Where it cannot be removed, the user is told once in a program's run what
    // stays and why ("The file X is as it was before a save that did not finish; R, which keeps its
    // previous content, could not be removed (folder F: Read-only file system)."); false then.
    bool LetGo(const std::string& file, TState held);
    // Its file not dealt with, `found` telling what stands at its name: another file or none
    // (Another), one nothing tells from another (Unknown), or a file that may not be opened, which
    // the save could open: that file changed since, or one nothing tells from it (Changed). The
    // previous bytes kept as a plain file under its name, the user told, then the rollback file
    // removed.
    void KeepForGoneFile(const std::string& folder, TProof found = TProof::Another);
    // Made for a file of another folder, and found in that folder (NamedFor): the file at its name,
    // which nothing proves its file, is left as it is; the previous bytes are kept as a plain file
    // under its name, the user told ("The file X may not be as it was before a save that did not
    // finish, as its folder was copied or restored since: its previous content is kept in K."),
    // then the rollback file removed.
    void KeepForAnotherFolder(const std::string& folder);

    const std::string& Name() const { return FName; }
    int Handle() const { return FHandle; }
    int Error() const { return FError; }
    const String& Reason() const { return FReason; }

private:
    // The plain file of the user's own that holds the previous bytes already, made by a save or an
    // open before; empty where there is none.
    std::string KeptBefore(const TFilePlace& place) const;
    // The previous bytes kept as a plain file under its file's name in the folder, the user told
    // what stands at that name (`what`), then the rollback file removed.
    void KeepAsPlainCopy(const std::string& folder, const char* what);

    std::string FName;
    int FHandle = -1;
    off_t FPreviousAt = 0;
    long long FPreviousSize = 0, FNewSize = 0;
    uint64_t FPreviousSum = 0, FNewSum = 0;
    std::string FFileName;        // of the file it was made for, in its folder
    TFileIdentity FFolder, FFile;
    bool FBefore = false;         // written by an earlier version: no birth time, named from FFile
    long long FBorn = 0;          // the rollback file's own birth time
    mutable std::optional<bool> FWhole;
    int FError = 0;
    String FReason;
};

// A file, or a symbolic link, as a set file records it: its identity, its size, the time of its
// last change in nanoseconds (a link's content is the name it holds) and a checksum of the bytes a
// save wrote (Sum: TQuickSum, or of a file written in place, the rollback file's checksums of its
// previous and new bytes). Records of earlier versions hold no checksum (4), a checksum of the
// content instead of the time (3), no inode (0) of a file written in place, and no size (-1) of a
// file made or replaced by the earliest.
struct TRecordedFile {
    TFileIdentity Identity;
    long long Size = -1, Modified = 0;
    uint64_t Sum = 0;
};

// What the name holds, recorded (its content not read): false with errno where it holds no file or
// link (EPERM where it holds another kind of file, EAGAIN where another file took the name as it was
// looked at).
bool RecordOf(const std::string& name, TRecordedFile& record);

// A file of a set as its set file records it.
struct TSetMember {
    enum TKind { New, Replaced, InPlace };
    TKind Kind = New;
    std::string Name;    // in the set's folder
    std::string Aside;   // Replaced: the name that keeps the previous file meanwhile (NewAsideName)
    // What stood at the name (Replaced, InPlace) and what the save puts there (a file written in
    // place keeps its identity).
    TRecordedFile PreviousFile, NewFile;
    int Version = 4;   // of the set file: 2 and 3 were written by earlier versions
};

// A free name in the folder for a set's previous file: ".dorvane-aside-" and 16 hex digits.
std::string NewAsideName(const std::string& folder);

// The set file of the members of one folder, made whole and synced under a name of its own, then
// named in the folder, else in the data folder, and locked while it lives.
class TSetFile {
public:
    TSetFile() = default;
    ~TSetFile();
    TSetFile(const TSetFile&) = delete;
    TSetFile& operator=(const TSetFile&) = delete;

    // False with errno where no place takes it.
    bool Make(const std::string& folder, const std::vector<TSetMember>& members);
    // Removed and its folder synced.
    void Drop();

private:
    std::string FName;
    int FHandle = -1;
};

// What saves that did not finish left in the folder of the file at the place dealt with, one
// process at a time: the sets of the folder, then each rollback file of the folder (beside, or in
// the data folder) for the file it was made for; where the caller holds the file's lock (its open
// handle `locked`), only the rollback files made for that file. Where a file holds what such a
// save left (the new bytes up to some point and the previous bytes after it, or all the new bytes
// of a set that did not take every place), its previous content is put back: "The file X was put
// back as it was before a save that did not finish." (and, where a failed save kept a plain copy
// of it, "...; K holds the same content."); where it holds other bytes, they are kept and its
// previous content kept as a plain file K: "The file X has changed since a save that did not
// finish: its previous content is kept in K." (a file a set made, with nothing to keep: "...: it
// was left as it is."); where it is gone, or another file: "The file X was removed or replaced
// since a save of it did not finish: its previous content is kept in K."; a file whose save wrote
// all its new bytes keeps them. A set whose files could not all be put back stays for the next
// open. What cannot be removed is named once in a program's run: "The file X is as it was before
// a save that did not finish; R, which keeps its previous content, could not be removed (folder F:
// Read-only file system)." (or "...holds what a save that did not finish wrote; ...", "...was put
// back as it was before ...; ..."), "The file X could not be put back as it was before a save that
// did not finish: that save made it, and it could not be removed (folder F: ...)." and "S, the
// record of a save of the files of F that did not finish, could not be removed (folder F: ...).".
// Records of another folder: "The files of F may not all be of one run: a save of them did not
// finish before their folder was copied or restored; they were left as they are." and for each
// previous content, "The file X may not be as it was before a save that did not finish, as its
// folder was copied or restored since: its previous content is kept in K.". What another
// program's save under way holds is left to it. What cannot be read, or is damaged, is left as it
// is and named: "The file X may be damaged: a save of it did not finish, and the copy of its
// previous content in R is damaged." (or "... could not be read (Input/output error).", and of the
// file itself "..., and it could not be read (...)."), "The files of F may be damaged: a save of one
// of them did not finish, and the copy of its previous content in R is damaged." (of a rollback
// file whose header names no file), and of a set "The files of F may be damaged: a save of them did
// not finish, and W is damaged." (or "... could not be read (...).") where W is "the list of what
// it kept in S", "the copy of the previous content of X in R", "the previous content of X, kept in
// A,", or X. Empty, else why the file at the place may not be read or written now (LockedText).
String RecoverPlace(const TFilePlace& place, int locked = -1);

// RecoverPlace for the file the name gives (a symbolic link followed), then the new files that
// killed saves left in its folder removed. For opening a file.
String RecoverRollbacks(const String& fileName);

// What the recovery tells the user goes to the notice; by default to stderr, a line each.
using TFileNotice = void (*)(const String& sentence);
void SetFileNotice(TFileNotice notice);
