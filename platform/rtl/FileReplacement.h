#pragma once
// Files saved whole or not at all, alone or several as one set, keeping what the user had of them:
// their owner, group, permissions, access control lists and other extended attributes.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Recovery.h"
#include "platform/rtl/Rollback.h"
#include "platform/rtl/UString.h"

// How a replacement treats a link at its place.
enum class TLinkRule {
    // A symbolic link leads to the file replaced; a file with other names is written in place,
    // so that every name sees the new bytes.
    Keep,
    // A link at the place, symbolic or hard, is itself replaced, never written through.
    Replace,
};

// Why a save failed.
struct TSaveFailure {
    int Error = 0;   // the system's error number (ENOSPC, EACCES ...); 0 where the file was saved
    String Reason;   // in words: the system's for Error, or what they do not tell
    // Where the file's previous content is kept when a failure could not put it back (the file
    // may be damaged); empty where the file is as it was, or had none.
    String Kept;
    // A failure that could not put the file as it was left all its new bytes, whole.
    bool HoldsNew = false;
};

// A file written whole or not at all.
//
// Its bytes go to a new file in the same folder: an unnamed one where the file system has them,
// else one with a hidden name of bounded length (".dorvane-" and 16 hex digits, ".tmp"), locked
// while it is written, which a later save in the folder removes once its process is gone. Commit
// gives that file the name, replacing whatever stood there: the file there keeps its bytes until
// then. The new file takes the owner, group, permissions and extended attributes of the file it
// replaces that it has not already, else the user's defaults. Where it cannot take all of them (a
// user gives no file to another), where the folder takes no new file, or where the file has other
// names to keep, the file is written in place instead: its bytes are kept in memory until Commit,
// which locks the file (LockForSave), keeps its previous bytes and the new ones in a rollback file
// (TRollback) and takes the room for the new bytes before the first byte is overwritten; the file
// is then overwritten, cut at its end and synced, and the rollback file removed. A failure after
// that puts the previous bytes back; where even that fails, they are kept in a plain file beside
// it (Failure().Kept). A folder at the place is not replaced (EISDIR), nor a device, a pipe or a
// socket (EPERM). A replacement dropped before its Commit, or that failed, removes its new file
// and leaves the place as it was. The first failure is kept; the calls after it do nothing and
// answer false. What saves that did not finish left for the file is dealt with first
// (RecoverPlace).
class TFileReplacement {
public:
    explicit TFileReplacement(const String& fileName, TLinkRule links = TLinkRule::Replace);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Buffered; false once anything has failed.
    bool Write(std::string_view bytes);
    // The bytes on disk under the file's name. False when it failed: the place then holds what it
    // held, unless Failure().Kept names where its previous content is kept.
    bool Commit();
    int Error() const { return FFailure.Error; }
    const TSaveFailure& Failure() const { return FFailure; }

    // The steps of a commit, which CommitTogether takes for each file of a set.
    // Every byte ready without the place being touched: on disk under the new file's name, or,
    // for a file written in place, the file locked and its previous bytes read for its rollback
    // file.
    bool Prepare();
    // A file written in place: its rollback file made and the room for the new bytes taken (after
    // the set file, which thus binds every record of its files an open may find).
    bool KeepPrevious();
    const std::string& Folder() const { return FPlace.Folder; }
    // What the set file records of the file: the identities, sizes and times of last change of
    // its new and previous files, and the checksum of the new bytes taken as they were written
    // (of a file written in place, the checksums its rollback file took), no file read back; a
    // file replaced keeps its previous file under a name it chooses here. False where they cannot
    // be told (the failure kept).
    bool SetMember(TSetMember& member);
    // The previous file kept under that name until the set has taken its places.
    bool SetAside();
    // The new bytes at the place: written in place, or the new file renamed over it.
    bool Place();
    // The place as it was once Place touched it (or failed); false where it could not be put
    // back, Failure() then saying where the previous content is kept and whether the place holds
    // all the new bytes.
    bool PutBack();
    // Done: what was kept of the previous file let go, the lock let go; false where something
    // kept could not be removed (the next open of a file of the folder removes it).
    bool Finish();
    // Dropped: the place put back where it was touched, the new file removed.
    void Drop();
    // The save failed for a reason of the set: `error`, in the system's words (the first failure
    // is kept); false.
    bool Refuse(int error);

private:
    // A new file in the folder with the attributes of the place; false when none can be made,
    // or when it cannot take them all and the place can be written in place instead.
    bool MakeNewFile(const struct stat* place, bool inPlaceWorks);
    void OpenInPlace();
    bool Flush();
    // The new file closed and removed, a rollback file of an untouched place removed.
    void Abandon();
    // The failure kept (the first only), the new file abandoned; false.
    bool Fail(int error, const String& reason = String());
    // A place that could not be put back: where its previous content is kept, and whether it holds
    // the new bytes; false.
    bool NotPutBack(const std::string& kept, bool holdsNew);

    TFilePlace FPlace;
    std::string FTarget;           // the place's full name
    std::string FNew;              // the new file's hidden name, once it has one
    std::string FBuffer;
    TQuickSum FWritten;            // of the bytes written to the new file
    std::string FAside;            // where a set keeps the previous file
    TRollback FRollback;           // a file written in place: its previous and new bytes
    unsigned long long FDevice = 0, FInode = 0, FNewInode = 0;   // what stood at the place, what takes it
    long long FKeptSize = 0;       // a file written in place: its size before the room was taken
    int FHandle = -1;              // the new file, or the file written in place
    int FSlot = -1;
    bool FHadPrevious = false;     // a file or a symbolic link stood at the place
    bool FAsideByRename = false;   // kept aside by its name (a file system without hard links)
    bool FInPlace = false;
    bool FPrepared = false;
    bool FKept = false;            // a file written in place: its rollback file made
    bool FTouched = false;         // the place may hold new bytes
    TSaveFailure FFailure;
};

// Replacements that take their places as one set: before any place is touched, the previous files
// are kept under names of their own (a second name, not a copy), the files written in place have
// their rollback files, and a set file in each folder lists them; until the last new file has its
// name the previous ones are kept, and a failure part-way puts every place back as it was. A crash
// part-way is rolled back by the next open of a file of the folder (RecoverPlace), the files of
// each folder together, and so is a failure whose putting back failed too: the set files then
// stay. -1 when every file took its place; else the index of the file that failed (its Failure),
// every place then as it was except those whose Failure() tells otherwise.
int CommitTogether(const std::vector<TFileReplacement*>& files);

// The bytes as the file's whole content, through a replacement that keeps links. A file the user
// may not write is kept (EACCES), and so is one without any write permission for the superuser
// too.
TSaveFailure WriteWholeFile(const String& fileName, std::string_view bytes);

// What a failed save left of the file, in one sentence: "The file is as it was.", or, where its
// previous content could not be put back, "The file may be damaged: its previous content is kept
// in <kept>.", or, where the file holds all its new bytes, "The file holds its new content; its
// previous content is kept in <kept>."
String KeptFileText(const TSaveFailure& failure);
// Why a save failed, and where the file's previous content is kept when a failure could not put
// it back: "Input/output error. The file may be damaged: its previous content is kept in <kept>."
String SaveFailureText(const TSaveFailure& failure);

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
