#pragma once
// Where the records of saves lie: the names a save gives them, the places it may put them in, and
// how an open finds them there. What a record says is in Rollback.h; what an open does with it, in
// Recovery.h.
//
// A save keeps its records of a file beside it, in its folder: a rollback file ".dorvane-rollback-"
// and 16 hex digits of the file's name, the folder's set file ".dorvane-set-" and the user's
// number, the previous files a set keeps aside ".dorvane-aside-" and 16 hex digits. Where it
// cannot make one there, it makes it in the user's own data folder (RecordsDataFolder): a rollback
// file named from the folder's path (links resolved) and the file's name, a set file from the
// folder's path. It goes there only where a save may be refused beside for another reason than a
// failing or full disk (DataMayHold): where the folder is not the user's alone on a file system
// that keeps what is his (another may make files in it, and so take a name a record would take;
// it takes no new file of his; or its file system may not keep a file his alone), or where the
// name the record takes beside is held. Elsewhere, a save that cannot make its record beside fails.
// The earliest version named a rollback file from its file's device and inode, beside it or in the
// data folder, and a set file in the data folder from its folder's device and inode.
//
// An open looks for them in both places: a folder by its listing, or where the user may not list
// it (one he may enter but not read), at the names the records of the file opened take. It names
// a place it could not look into, or a name it could not look at, with the system's reason, only
// where a record of the user's could lie there: beside the file, a record of the file, or of
// another file of a folder it could list; in the data folder, where a save of his may put one
// there (DataMayHold) and he may write the file, its folder or another file of it.
//
// Only what the user running the program made is his record: a regular file with one name, owned
// by him, that no one else may read or write (so that a colleague who may rename the user's
// group-writable files in a shared folder cannot make one of them a record). A record is made
// whole under a hidden name and takes its own name only then, never over another file. Where the
// file system has no unnamed files and renames only by replacing, it takes it by a second name,
// the first then removed: it goes by a hidden name its name and inode give (LeftNameOf) on the
// way, so that a record a kill left with two names has its second one found without a listing.
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/UString.h"

// A file's place: its folder (absolute, links resolved, no trailing "/") and its name there; where
// a look on the way failed (a link at the place, or the folder's path, could not be resolved), the
// system's error number and the name looked at.
struct TFilePlace {
    std::string Folder, Name;
    int Error = 0;
    std::string Unread = std::string();
    std::string Path() const { return Folder + "/" + Name; }
};

// The place of the file a name gives, made absolute; a symbolic link at the place is followed to
// the file it leads to where `followLink`. A folder or link that cannot be resolved as it is gone
// is left as the name gives it.
TFilePlace PlaceOf(const std::string& fileName, bool followLink);

// Whether the error of a look says that nothing is at the name (ENOENT, ENOTDIR): any other says
// nothing of what is there.
bool IsGone(int error);

// ---- Names --------------------------------------------------------------------------------------

// A file's device and inode as the records write them, and as the earliest version named them:
// "2049 131075".
std::string IdentityText(const TFileIdentity& identity);

// The names the records of saves take.
bool IsRollbackName(std::string_view name);
bool IsSetName(std::string_view name);
bool IsAsideName(std::string_view name);

// The kinds of records a save puts beside a file, or in the data folder.
enum class TRecordKind { Rollback, Set };
// The name of the record of that kind of the file at the place (of its folder, for a set) in `at`:
// beside it, or in the data folder.
std::string RecordName(TRecordKind kind, const std::string& at, const TFilePlace& place);
// The name the earliest version gave such a record in `at`, from a file's (or folder's) identity.
std::string RecordNameBefore(TRecordKind kind, const std::string& at, const TFileIdentity& identity);

// A free name in the folder for a set's previous file: ".dorvane-aside-" and 16 hex digits.
std::string NewAsideName(const std::string& folder);

// The plain file that keeps a file's previous content in the folder, the n-th such name from 1 to
// MaxKeptCopies: "<stem>.previous<extension>", then "<stem>.previous-2<extension>" and on, cut to
// fit a name.
constexpr int MaxKeptCopies = 99;
std::string KeptCopyName(const std::string& folder, const std::string& file, int n);

// The hidden name by which a record of that name and inode went while it took its name, on a file
// system that renames only by replacing: ".dorvane-", 16 hex digits, ".tmp" (IsNewFileName).
std::string LeftNameOf(const std::string& record, unsigned long long inode);

// ---- The data folder ----------------------------------------------------------------------------

// The user's data folder of records (UserDataDir() and "dorvane") where it is his own: owned by
// him, that no one else may write; made where `make` (each new level synced into its parent, only
// the user may enter it). Empty with errno where it is none: ENOENT where it is missing, EPERM
// where it is not his alone (nothing there is trusted), another where it could not be looked at.
std::string RecordsDataFolder(bool make);
std::string RecordsDataFolderName();

// Whether a save may put the user's record of that kind of the file at the place in his data
// folder (RecordPlaces.h above): where its folder is not his alone on a file system that keeps
// what is his, or where the name the record takes beside it is held. A look that fails answers
// that it may. errno is kept.
bool DataMayHold(const TFilePlace& place, TRecordKind kind);

// ---- Making a record ----------------------------------------------------------------------------

// Why each place refused a file a save makes: the place as the notices name it (PlaceText, or the
// data folder), and the system's error number.
using TPlaceErrors = std::vector<std::pair<std::string, int>>;
// A file's folder as the notices name a place there: "folder F".
std::string PlaceText(const std::string& folder);

// A record made in the folder, readable and writable by the user alone, filled by `fill`, synced,
// and given `name` there where no file holds it, the folder synced: its handle, -1 with errno where
// it cannot be (EEXIST where the name is held). Nothing is left named that the disk may not keep.
int MakeRecord(const std::string& folder, const std::string& name, const std::function<bool(int)>& fill);
// The record of that kind of the file at the place (MakeRecord) where a save puts it: beside it,
// else in the data folder, made where it is missing, where a save may put it there (DataMayHold).
// Its handle and `name`; -1 where no place took it, `refused` then saying why each place tried
// refused it.
int MakeRecordIn(TRecordKind kind, const TFilePlace& place, const std::function<bool(int)>& fill, std::string& name, TPlaceErrors& refused);

// ---- Finding records ----------------------------------------------------------------------------

// A folder listed for the records in it (the entries whose names `kind` takes, where given): 0; or
// NotListed where the user may not list it, as its permissions say too (one he may enter but not
// read: a shared home, a group's drop folder), the names records take there then looked at one by
// one, and the folder not named; else the error of the listing, with which an open names the folder
// where a record could lie there (a refusal its permissions do not explain among them).
constexpr int NotListed = -1;
int ListForRecords(const std::string& folder, std::vector<TFolderEntry>& entries, bool (*kind)(std::string_view) = nullptr);

// What a record's name holds, looked at without being opened: nothing (Missing), a file that is no
// record of the user's (Foreign: another user's, one others may read or write, one of another
// kind), a file of his own made for a save (Own: a regular file with one name that no one else
// may read or write, whatever its bytes; a second name a killed save left while naming it is taken
// away first), or nothing could tell (Unknown: a look failed, errno says why; a file of his own
// that keeps another name, EMLINK; one a save under way is naming, EWOULDBLOCK).
enum class TFound { Missing, Foreign, Own, Unknown };
TFound LookAtRecord(const std::string& name);
bool IsOwnRecord(const struct stat& st);
// The user's own record of that name, opened without following a link or waiting on a pipe and
// looked at again once open; -1 with errno where it cannot be, ENOENT where it is gone or another
// file took the name meanwhile.
int OpenOwnRecord(const std::string& name, int flags);

// What a look at the places of records found: the user's own records (Own), names of ours held by
// a file not his record (Foreign), and the names or places that could not be looked at where a
// record of his could lie, with the system's reason (Unchecked).
struct TRecordsFound {
    std::vector<std::string> Own, Foreign;
    std::vector<std::pair<std::string, int>> Unchecked;
};

// The places of the records of a file and of its folder, as an open of the file finds them: its
// folder, listed once, and the user's data folder, looked at once.
class TRecordPlaces {
public:
    explicit TRecordPlaces(const TFilePlace& place);

    const TFilePlace& Place() const { return FPlace; }
    // The data folder, where it is the user's and could be looked at; empty where it is none.
    const std::string& Data() const { return FData; }
    // Why the data folder could not be looked into (its look or its listing), where a record of the
    // user's for a file of the folder could lie there; 0 where it was, or where none could.
    int DataUnchecked() const;

    // The names where the rollback files of the folder's file of that name lie: beside it, in the
    // data folder, then, where its identity is given, where the earliest version named them.
    std::vector<std::string> RollbackNames(const std::string& file, const TFileIdentity* identity = nullptr) const;
    // The set files of the folder (its identity), each looked at: beside its files, in the data
    // folder, and there as the earliest version named them.
    TRecordsFound Sets(const TFileIdentity& folder) const;
    // The rollback files of the folder's files: beside them, and the user's in the data folder (of
    // any folder: their headers tell). Where the folder may not be listed, those of the file opened
    // alone, at their names.
    TRecordsFound Rollbacks() const;
    // Whether a record found for the folder (a name Rollbacks gave) is the folder's: beside its
    // files, or in the data folder under the name a rollback file of a file of the folder would
    // (false there where the folder could not be listed); the data folder keeps other folders' too.
    bool OfTheFolder(const std::string& record) const;
    // The names of the folder's files of that inode (the folder listed; false with errno where it
    // cannot be, but where the user may not list it, which gives none).
    bool NamesOfInode(unsigned long long inode, std::vector<std::string>& names) const;
    // The previous files that sets set aside in the folder (none where it cannot be listed).
    std::vector<std::string> Asides() const;
    // Whether the user's own records lie in the folder, or may: its rollback or set files, or names of
    // theirs that could not be looked at (for a folder whose path cannot be resolved).
    bool RecordsBeside() const;

private:
    // The folder's entries, listed once; null where it could not be listed, `error` then saying why
    // as ListForRecords does (0 where it was).
    const std::vector<TFolderEntry>* Listing(int& error) const;
    bool DataCouldHold() const;

    TFilePlace FPlace;
    std::string FData;
    int FDataError = 0;
    mutable std::vector<TFolderEntry> FEntries;
    mutable bool FListed = false;
    mutable std::optional<bool> FDataCouldHold;
};

// The names of the plain copies of a file's previous content the folder holds (KeptCopyName),
// whatever they hold, from the first: those its listing shows, or where it cannot be listed, each
// name looked at; false with errno where a look failed.
bool KeptCopiesIn(const std::string& folder, const std::string& file, std::vector<std::string>& names);
