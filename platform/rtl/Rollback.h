#pragma once
// What a save keeps of a file's previous content while it writes the file in place, or puts the
// files of a folder in their places as one set, and how the next open or save deals with what a
// save that did not finish left behind.
//
// A rollback file is bound to its file by the file's name and proven by its identity, never by an
// inode number alone nor by its bytes: a removed file's inode goes to the next new file (on ext4
// the lowest free one first), and a disk attached again may take another device number. It lies
// beside its file, or in the user's own data folder, as RecordPlaces.h says; its header holds the
// name, the folder's identity and the file's identity: device, inode, birth time and generation where the file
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
// A set file lies in the folder of its files, or in the data folder (RecordPlaces.h); it names its
// files in that folder and binds each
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
// and either every file holds its new content or one shows that the save went on past its places
// (a file of it removed since is then the user's); else the others are put back.
//
// Only what the user running the program made is read, locked or acted on (his own records, as
// RecordPlaces.h tells them). Another file at a name the program would give is named to the user
// once in a program's run and left as it is. The records of earlier versions (rollback
// files without birth times, named from the file's device and inode; rollback files that name no
// owner; sets of inode numbers, and sets of identities and checksums) are read too: what they were
// made for is put back as those versions put it back, at the names its save went by, where the
// file is the user's own and its birth time (or, where the record names none, its birth before
// the record's) proves it.
//
// A rollback file holds the file's previous bytes and the new ones. It is made, filled and synced
// under a name of its own, and takes its name only once whole, while the save holds the file's
// lock (LockForSave), which the recovery takes too, and its own: saves of one file and its
// recovery go one at a time. What the next open does with the records a save left is in
// Recovery.h.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/RecordPlaces.h"
#include "platform/rtl/UString.h"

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

// The rollback file of a file written in place.
class TRollback {
public:
    TRollback() = default;
    ~TRollback();
    TRollback(const TRollback&) = delete;
    TRollback& operator=(const TRollback&) = delete;

    // The open file `target` at the place read for its rollback file: its identity, and the
    // checksums of its previous bytes and of the new ones (what a set file records of it). False
    // where it cannot be read: Error() and Reason() then say why, and where the file changed while
    // its previous bytes were read (another program writing it where the file system keeps no
    // locks): "X is being written by another program".
    bool Read(const TFilePlace& place, int target, std::string_view newBytes);
    // Then the previous bytes and the new bytes made whole and synced, and named beside the file,
    // else in the data folder where a save may put it there (DataMayHold). False where the file
    // changed since it was read, as Read, or where no place takes it: Error() and Reason() then say
    // why, naming each place ("no room for a copy of its previous content (folder F: Permission
    // denied; D: No space left on device)").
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
    // The plain file of the user's own that holds the previous bytes already, made by a save or an
    // open before; empty where there is none.
    std::string KeptBefore(const TFilePlace& place) const;
    // Whether the open file holds all its previous bytes, or all its new ones.
    bool HoldsPrevious(int target) const;
    bool HoldsNew(int target) const;
    // When the rollback file itself was born: a record of an earlier version proves only a file born
    // no later.
    long long Born() const { return FBorn; }

    const std::string& Name() const { return FName; }
    int Handle() const { return FHandle; }
    int Error() const { return FError; }
    const String& Reason() const { return FReason; }

private:
    bool Refuse(const TFilePlace& place, int error);

    std::string FName;
    int FHandle = -1;
    struct stat FRead {};         // the file's status as its previous bytes were read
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

// The set file of the members of one folder, made whole and synced under a name of its own, then
// named in the folder, else in the data folder where a save may put it there (DataMayHold), and
// locked while it lives.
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


// ---- For the recovery of what saves left (Recovery.cpp) -----------------------------------------

// While the recovery looks at what a save left, the first look, open, lock, listing or read that
// failed for another reason than a file's being gone (IsGone) is noted: what it found may then not
// be what the disk holds, and it acts on none of it. Noted passes `done` on, noting a failure
// (errno); TakeNotedFailure gives its error number (0 where none) and forgets it.
bool Noted(bool done);
int TakeNotedFailure();

// A set file's text read: the identity of its folder and its members; false where it is no whole
// set file of any version. What is larger than MaxSetFileSize is none.
constexpr size_t MaxSetFileSize = 1 << 20;
bool ParseSetFile(std::string_view text, TFileIdentity& folder, std::vector<TSetMember>& members);

// What a file's identity now tells of the file a record names (the record itself born at
// `recordBorn`), at the name the record gives it (`atItsName`) or at another.
TProof ProofOf(const TFileIdentity& now, const TFileIdentity& recorded, bool atItsName, long long recordBorn);

// Whether the open file holds exactly the bytes of that size and checksum (Checksum).
bool HoldsBytes(int target, long long size, uint64_t sum);

// Why no place took a copy of a file's previous content ("no room for a copy of its previous
// content (folder F: No space left on device; D: Permission denied)").
String CopyRefusedText(const TPlaceErrors& refused);
// A user as people know them: the name, else "user 1234".
String UserShownName(uid_t uid);
