#include "platform/rtl/Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"

namespace {

void NoticeOnStandardError(const String& sentence) { std::fprintf(stderr, "%s\n", sentence.ToUtf8().c_str()); }
TFileNotice FileNotice = NoticeOnStandardError;

void Notice(const String& sentence) { FileNotice(sentence); }

// What was told once in the program's run, by its key.
std::mutex ToldGuard;
std::set<std::string> ToldOnce;

// True the first time in the process's life it is asked of that key: what is told once a run.
bool FirstTime(const std::string& key)
{
    const std::lock_guard<std::mutex> lock(ToldGuard);
    return ToldOnce.insert(key).second;
}

// The file an open is for (its path; empty outside such an open, and in the open a save makes of
// a file it has locked), whose state is told at each of its opens.
thread_local std::string Opening;

// While it lives, the open is for the file at that path.
struct TOpening {
    std::string Before;
    explicit TOpening(std::string path) : Before(std::exchange(Opening, std::move(path))) {}
    ~TOpening() { Opening = std::move(Before); }
};

// What stays as it is, told once in a program's run, but at each open of the file it is about.
void TellOnce(const std::string& file, const String& sentence)
{
    if (FirstTime(sentence.ToUtf8()) || file == Opening) Notice(sentence);
}

// ---- What the user is told ----------------------------------------------------------------------

// What a record of a save, or a file, that the recovery cannot go by is: " is damaged", or where
// it could not be read, " could not be read (Input/output error)".
String UnusableText(int error) { return error == 0 ? String(" is damaged") : " could not be read (" + SystemErrorText(error) + ")"; }

// "The file X may be damaged: a save of it did not finish, and the copy of its previous content in
// R is damaged." (UnusableText), or where the file itself could not be read (no rollback file
// named), "..., and it could not be read (Input/output error)."
String DamagedText(const std::string& file, const std::string& rollback, int error = 0)
{
    return "The file " + ShownName(file) + " may be damaged: a save of it did not finish, and " +
           (rollback.empty() ? String("it") : "the copy of its previous content in " + ShownName(rollback)) + UnusableText(error) + ".";
}

// "The files of F may be damaged: a save of them (of one of them, `ofOne`) did not finish, and W is
// damaged." (UnusableText), W what the recovery cannot go by.
String FilesDamagedText(const std::string& folder, bool ofOne, const String& what, int error)
{
    return "The files of " + ShownName(folder) + " may be damaged: a save of " + (ofOne ? "one of them" : "them") + " did not finish, and " +
           what + UnusableText(error) + ".";
}

// Where a look at a name where a record may lie failed: "The files of F could not be checked for a
// save that did not finish: W could not be read (Input/output error).", of the file opened "The
// file X could not be checked ...". A record of the user's with another name that could not be
// taken away, which no open can take as it is, says what the user can do: "...: R has another name
// that could not be taken away (Too many links); once that name is removed, the next open checks
// them." ("... checks it." of the file opened).
String UncheckedText(const std::string& files, bool ofFolder, const std::string& what, int error)
{
    const String checked = (ofFolder ? "The files of " : "The file ") + ShownName(files) + " could not be checked for a save that did not finish: ";
    if (error == EMLINK)
        return checked + ShownName(what) + " has another name that could not be taken away (" + SystemErrorText(error) +
               "); once that name is removed, the next open checks " + (ofFolder ? "them." : "it.");
    return checked + ShownName(what) + UnusableText(error) + ".";
}

// What a set that cannot be gone by kept of a file's previous content, left as it is: "The file X
// may be damaged: a save of it did not finish, and the copy of its previous content in R was left
// as it is." (of a file set aside, "..., and its previous content, kept in A, was left as it is.").
String LeftAsItIsText(const std::string& file, const std::string& rollback, const std::string& aside = std::string())
{
    return "The file " + ShownName(file) + " may be damaged: a save of it did not finish, and " +
           (aside.empty() ? "the copy of its previous content in " + ShownName(rollback) : "its previous content, kept in " + ShownName(aside) + ",") +
           " was left as it is.";
}

// Why a file the recovery would remove stays, a place named as CopyRefusedText names it:
// "(folder F: Read-only file system)", or in the data folder "(D: Permission denied)".
String RemovalRefusedText(const std::string& name, int error)
{
    const std::string folder = FolderOf(name);
    return "(" + ShownName((folder == RecordsDataFolderName() ? folder : PlaceText(folder)) + ": " + SystemErrorText(error).ToUtf8()) + ")";
}

// A sentence of what became of a file (`told`, without its end) and, where what the save kept of
// its previous content could not be removed (`left`), that too: "...; R, which keeps its previous
// content, could not be removed (folder F: Read-only file system)."
String WithLeft(const String& told, const std::string& left = std::string(), int error = 0)
{
    if (left.empty()) return told + ".";
    return told + "; " + ShownName(left) + ", which keeps its previous content, could not be removed " + RemovalRefusedText(left, error) + ".";
}

// A file put back, and the plain copy of its previous content that a failed save or an open
// before kept, which holds the same.
String PutBackText(const std::string& file, const std::string& kept = std::string(), const std::string& left = std::string(), int error = 0)
{
    return WithLeft("The file " + ShownName(file) + " was put back as it was before a save that did not finish" +
                        (kept.empty() ? String() : "; " + ShownName(kept) + " holds the same content"),
                    left, error);
}

const char* const ChangedSince = " has changed since a save that did not finish";
const char* const NotPutBack = " could not be put back as it was before a save that did not finish";
const char* const GoneSince = " was removed or replaced since a save of it did not finish";
const char* const NotTold = " was left as it is since a save of it did not finish, as its disk cannot tell it from a file that took its place";
const char* const AsBefore = " is as it was before a save that did not finish";
const char* const HoldsWhatItWrote = " holds what a save that did not finish wrote";
const char* const OtherFolder = " may not be as it was before a save that did not finish, as its folder was copied or restored since";

// " could not be put back as it was before a save that did not finish (No space left on device)"
String NotPutBackText(int error) { return NotPutBack + (" (" + SystemErrorText(error) + ")"); }

// What a save kept of a file's previous content (`left`, a rollback file or the previous file set
// aside) that could not be removed, the file whole (`held` says how), told once in a program's run.
void TellLeft(const std::string& file, const String& held, const std::string& left, int error)
{
    if (FirstTime(left + " left")) Notice(WithLeft("The file " + ShownName(file) + held, left, error));
}

// What became of a file's previous content, in a sentence: kept in a plain file, or where no place
// took one, left in its rollback file.
String KeptText(const std::string& file, const String& what, const std::string& kept, const std::string& rollback = std::string(),
                const TPlaceErrors& refused = TPlaceErrors())
{
    return "The file " + ShownName(file) + what +
           (kept.empty() ? ": " + CopyRefusedText(refused) + ", which stays in " + ShownName(rollback) + " until one can be made."
                         : ": its previous content is kept in " + ShownName(kept) + ".");
}

// A file not made by the user where one of ours would lie (another user's, or none of ours), as
// what it is, once in a program's run.
void NoticeForeign(const std::string& found, const String& where)
{
    struct stat st {};
    if (SysLstat(found.c_str(), &st) == 0 && FirstTime(found))
        Notice(ShownName(found) + ", a file of " + UserShownName(st.st_uid) + ", lies where " + where + " would; it was left as it is.");
}

// ---- Looking at what a save left ----------------------------------------------------------------

// Whether the name still leads to the open record of the user's own, once it is locked: Own; one
// dealt with meanwhile is gone, or another file took its name (Missing); Unknown where a look
// failed (errno).
TFound StillNamed(const std::string& name, int handle)
{
    struct stat named {}, held {};
    if (SysLstat(name.c_str(), &named) != 0) return IsGone(errno) ? TFound::Missing : TFound::Unknown;
    if (SysFstat(handle, &held) != 0) return TFound::Unknown;
    return IsOwnRecord(named) && SameFile(named, held) ? TFound::Own : TFound::Missing;
}

// A file opened for its recovery, or -1 (errno ENOENT where it is gone, EPERM where the name holds
// a folder, a link, a pipe, a socket or a device, which is never opened, EACCES where it is not the
// user's to open, as its permissions say too; any other failure noted): for reading only where it
// may not be written (read-only, or on a read-only disk).
int OpenForRecovery(const std::string& file)
{
    struct stat named {};
    if (!Noted(SysLstat(file.c_str(), &named) == 0)) return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = EPERM;
        return -1;
    }
    int handle = SysOpen(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0 && (errno == EACCES || errno == EROFS)) handle = SysOpen(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        // A link that took the name meanwhile is another file; a refusal the file's permissions do
        // not explain, and any other failure, one of reading.
        if (errno == ELOOP) {
            errno = EPERM;
            return -1;
        }
        if (errno == EACCES) {
            if (SysAccess(file.c_str(), R_OK) == 0) errno = EACCES;
            else if (errno == EACCES) return -1;
        }
        Noted(false);
        return -1;
    }
    struct stat st {};
    const bool looked = Noted(SysFstat(handle, &st) == 0);
    const int error = looked ? EPERM : errno;
    if (looked && S_ISREG(st.st_mode)) return handle;
    ::close(handle);
    errno = error;
    return -1;
}

// The file opened and locked for its recovery, waiting for another program to let it go where
// `wait`: -1 where it cannot be, errno then EWOULDBLOCK where another program holds it (its lock,
// or its replacing the file again and again; `refusal` then says so where it waited in vain),
// ENOENT where the file is gone, EPERM or EACCES where the name holds a file the recovery may not
// open (of another kind, or not the user's to open), and any other where the file could not be
// opened, locked or looked at, which is noted.
int OpenLocked(const std::string& file, bool wait, String& refusal)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int handle = OpenForRecovery(file);
        if (handle < 0) return -1;
        if (wait ? !LockForSave(handle) : !LockFile(handle, LOCK_EX | LOCK_NB)) {
            // Only a lock another program holds leaves it to that program.
            const int error = errno;
            if (error != EWOULDBLOCK) Noted(false);
            else if (wait) refusal = LockedText(file, handle);
            ::close(handle);
            errno = error;
            return -1;
        }
        // Replaced while we waited: the file at the place is locked instead.
        struct stat named {}, held {};
        const bool looked = Noted(SysLstat(file.c_str(), &named) == 0) && Noted(SysFstat(handle, &held) == 0);
        if (looked && SameFile(named, held)) return handle;
        const int error = errno;
        ::close(handle);
        if (!looked && !IsGone(error)) {
            errno = error;
            return -1;
        }
    }
    errno = EWOULDBLOCK;
    return -1;
}

// What the name holds against a file a set recorded (born at `setBorn`), by its identity alone: that
// file (Same), that file with another owner or other permissions since (Changed), another file or
// none (Another), or one nothing tells from another (Unknown). `now` takes what it holds.
enum class TMatch { Same, Changed, Another, Unknown };
TMatch ProofAt(const std::string& name, const TRecordedFile& recorded, long long setBorn, TRecordedFile& now)
{
    // A name that holds no file or link, or another kind of file, holds no file a set recorded.
    if (!RecordOf(name, now)) {
        if (errno != EPERM) Noted(false);
        return TMatch::Another;
    }
    switch (ProofOf(now.Identity, recorded.Identity, true, setBorn)) {
        case TProof::Proven: return TMatch::Same;
        case TProof::Changed: return TMatch::Changed;
        case TProof::Unknown: return TMatch::Unknown;
        default: return TMatch::Another;
    }
}

TMatch ProofAt(const std::string& name, const TRecordedFile& recorded, long long setBorn)
{
    TRecordedFile now;
    return ProofAt(name, recorded, setBorn, now);
}

// The same, where it is that file, holding what was recorded or Changed: the bytes of the size and
// quick checksum recorded (5 and 3; their size and time of last change, 4), read only here, after a
// save that did not finish. The time of last change proves nothing of the bytes (a file rewritten
// in the same tick of a coarse clock keeps it), and the earliest version recorded no content.
TMatch MatchOf(const std::string& name, const TRecordedFile& recorded, int version, long long setBorn)
{
    TRecordedFile now;
    const TMatch proof = ProofAt(name, recorded, setBorn, now);
    if (proof != TMatch::Same || version == 2) return proof;
    if (version == 4) return now.Size == recorded.Size && now.Modified == recorded.Modified ? TMatch::Same : TMatch::Changed;
    if (now.Size != recorded.Size) return TMatch::Changed;
    const int handle = SysOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    uint64_t sum = 0;
    const bool same = Noted(handle >= 0) && Noted(QuickSumOf(handle, 0, now.Size, sum)) && sum == recorded.Sum;
    if (handle >= 0) ::close(handle);
    return same ? TMatch::Same : TMatch::Changed;
}

// ---- A rollback file's file dealt with ----------------------------------------------------------

// The rollback file removed, its file at `file` whole: as it was (Previous) or with all its new
// bytes (New). Where it cannot be removed, the user is told once in a program's run what stays and
// why ("The file X is as it was before a save that did not finish; R, which keeps its previous
// content, could not be removed (folder F: Read-only file system)."); false then.
bool LetGo(TRollback& rollback, const std::string& file, TRollback::TState held)
{
    const std::string name = rollback.Name();
    if (rollback.Drop()) return true;
    TellLeft(file, held == TRollback::New ? HoldsWhatItWrote : AsBefore, name, errno);
    return false;
}

// The open and locked file a rollback file was made for, at the place, dealt with: as it was or
// with all its new bytes, the rollback file removed (where `putBackNew`, one with all its new bytes
// is put back); holding what the save left, its previous bytes put back; holding other bytes, or of
// another owner or other permissions than the save left, its previous bytes kept as a plain file.
// The user is told what was done (and where the rollback file could not be removed, as LetGo tells
// it). False where the rollback file stays for a file not put back: the previous bytes could not be
// put back, or not kept, or it could not be removed; or where it or the file could not be read, and
// neither is acted on ("The file X may be damaged: a save of it did not finish, and it could not be
// read (Input/output error).").
bool Resolve(TRollback& rollback, const TFilePlace& place, int target, bool putBackNew = false)
{
    const std::string file = place.Path();
    // Where the rollback file or the file cannot be read, both stay as they are for a later open.
    TakeNotedFailure();
    if (!rollback.Whole()) {
        if (const int error = TakeNotedFailure()) {
            TellOnce(file, DamagedText(file, rollback.Name(), error));
            return false;
        }
        // A damaged rollback file goes only where its file is whole: all its previous or new bytes.
        if (rollback.HoldsPrevious(target)) return LetGo(rollback, file, TRollback::Previous);
        if (rollback.HoldsNew(target)) return LetGo(rollback, file, TRollback::New);
        const int error = TakeNotedFailure();
        TellOnce(file, DamagedText(file, error ? std::string() : rollback.Name(), error));
        return false;
    }
    // A file whose owner or permissions changed since is not written over.
    const TRollback::TState state = rollback.IsFor(place.Name, target) == TProof::Changed ? TRollback::Changed : rollback.Examine(target);
    if (const int error = TakeNotedFailure()) {
        TellOnce(file, DamagedText(file, std::string(), error));
        return false;
    }
    if (state == TRollback::Previous || (state == TRollback::New && !putBackNew)) return LetGo(rollback, file, state);
    const bool putBack = state != TRollback::Changed && rollback.PutBack(target);
    int error = errno;
    // A file opened for reading only, as it may not be written: why it may not.
    if (!putBack && error == EBADF && SysAccess(file.c_str(), W_OK) != 0) error = errno;
    if (putBack) {
        const std::string name = rollback.Name(), kept = rollback.KeptBefore(place);
        const bool dropped = rollback.Drop();
        const int left = errno;
        Notice(dropped ? PutBackText(file, kept) : PutBackText(file, kept, name, left));
        if (!dropped) FirstTime(name + " left");   // told once in a run
        return dropped;
    }
    // Not written over: its bytes are kept, and its previous content beside them. Not put back:
    // the rollback file stays for the next open to try again.
    TPlaceErrors refused;
    const std::string kept = rollback.KeepCopy(place, &refused);
    const String told = KeptText(file, state == TRollback::Changed ? String(ChangedSince) : NotPutBackText(error), kept, rollback.Name(), refused);
    if (state != TRollback::Changed || kept.empty()) {
        TellOnce(file, told);
        return false;
    }
    Notice(told);
    return LetGo(rollback, file, TRollback::Changed);
}

// The previous bytes kept as a plain file under its file's name in the folder, the user told what
// stands at that name (`what`), then the rollback file removed.
void KeepAsPlainCopy(TRollback& rollback, const std::string& folder, const char* what)
{
    const std::string file = folder + "/" + rollback.FileName();
    TakeNotedFailure();
    if (!rollback.Whole()) {
        TellOnce(file, DamagedText(file, rollback.Name(), TakeNotedFailure()));
        return;
    }
    TPlaceErrors refused;
    const std::string kept = rollback.KeepCopy({folder, rollback.FileName()}, &refused);
    // Told before the rollback file goes: an open killed in between leaves it to the next to tell.
    const String told = KeptText(file, what, kept, rollback.Name(), refused);
    if (kept.empty()) {
        TellOnce(file, told);
        return;
    }
    Notice(told);
    const std::string name = rollback.Name();
    if (!rollback.Drop()) TellLeft(file, what, name, errno);
}

// Its file not dealt with, `found` telling what stands at its name: another file or none
// (Another), one nothing tells from another (Unknown), or a file that may not be opened, which the
// save could open: that file changed since, or one nothing tells from it (Changed). The previous
// bytes kept as a plain file under its name, the user told, then the rollback file removed.
void KeepForGoneFile(TRollback& rollback, const std::string& folder, TProof found = TProof::Another)
{
    KeepAsPlainCopy(rollback, folder, found == TProof::Another ? GoneSince : found == TProof::Unknown ? NotTold : ChangedSince);
}

// ---- Sets ---------------------------------------------------------------------------------------

// A file of a set found by the recovery: what it holds, and what it takes to put it back.
struct TMemberFound {
    TRollback::TState State = TRollback::Previous;
    bool PlaceHeld = false;             // something stands at its name
    int Target = -1;                    // InPlace: the file, locked
    std::optional<TRollback> Rollback;  // InPlace: its rollback file, where one is whole
    bool Gone = false;                  // InPlace: the file at its name is another, or none, or not opened
    TProof Left = TProof::Another;      // InPlace, Gone: what stands at its name (KeepForGoneFile)
    bool Unknown = false;               // the file at its name is one nothing tells from another
    bool AsideHeld = false;             // Replaced: the aside name holds the previous file
    bool SecondName = false;            // Replaced: the aside name is a second name of the file at the place
    std::string Kept;                   // Replaced: the plain copy a recovery killed since gave the previous file
    // What of it the recovery cannot go by (the file, or what the save kept of it: its rollback
    // file, the file set aside), told as UnusableText tells it; empty where there is none.
    String Unusable;
    int Error = 0;

    TMemberFound() = default;
    TMemberFound(const TMemberFound&) = delete;
    ~TMemberFound()
    {
        if (Target >= 0) ::close(Target);
    }
    // What the save kept of the previous file is there: the rollback file, the file set aside, or
    // the plain copy a recovery gave it.
    bool PreviousKept(TSetMember::TKind kind) const { return kind == TSetMember::InPlace ? Rollback.has_value() : AsideHeld || !Kept.empty(); }
};

// Whether the open file, written in place, holds the content a set recorded, of its size and
// checksum: its rollback file's (5, and the earliest), the quick checksum (3).
bool HoldsContent(int target, const TRecordedFile& recorded, int version)
{
    struct stat st {};
    uint64_t held = 0;
    if (version != 3) return HoldsBytes(target, recorded.Size, recorded.Sum);
    return target >= 0 && Noted(SysFstat(target, &st) == 0) && st.st_size == recorded.Size && Noted(QuickSumOf(target, 0, st.st_size, held)) &&
           held == recorded.Sum;
}

// The previous file kept under the aside name given a plain name of its own beside the place,
// which holds another file since ("<stem>.previous<extension>"): the name it then has, empty where
// it could not be moved.
std::string KeepAside(const std::string& folder, const TSetMember& m)
{
    const std::string aside = folder + "/" + m.Aside;
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const std::string kept = KeptCopyName(folder, m.Name, n);
        if (NameWithoutReplacing(aside, kept, false)) return kept;
        if (errno != EEXIST) break;
        // Named so by a recovery killed before it took the aside name away (a file system that
        // renames only by replacing gives the name first).
        struct stat atAside {}, atKept {};
        if (SysLstat(aside.c_str(), &atAside) == 0 && SysLstat(kept.c_str(), &atKept) == 0 && SameFile(atAside, atKept))
            return SysUnlink(aside.c_str()) == 0 ? kept : std::string();
    }
    return std::string();
}

// Whether a file has the size and time of last change a set recorded of the previous file it set
// aside (a set of the earliest version recorded neither, one of the versions before no time).
bool AsRecorded(const TRecordedFile& now, const TSetMember& m)
{
    return (m.PreviousFile.Size < 0 || now.Size == m.PreviousFile.Size) && (m.Version < 4 || now.Modified == m.PreviousFile.Modified);
}

// The plain copy that a recovery killed since gave the previous file set aside (KeepAside): the
// "<stem>.previous<extension>" of its identity, size and time of last change; empty where none is.
std::string KeptAside(const std::string& folder, const TSetMember& m, long long setBorn)
{
    std::vector<std::string> copies;
    Noted(KeptCopiesIn(folder, m.Name, copies));
    for (const std::string& kept : copies) {
        TRecordedFile now;
        if (ProofAt(kept, m.PreviousFile, setBorn, now) != TMatch::Another && AsRecorded(now, m)) return kept;
    }
    return std::string();
}

// What one file of the set holds, the file opened (`place` names it) waited for where another
// program holds it; false where it is held. The set file was born at `setBorn`.
bool FindMember(const TRecordPlaces& places, const TSetMember& m, long long setBorn, TMemberFound& found, String& refusal)
{
    const TFilePlace& place = places.Place();
    const std::string& folder = place.Folder;
    const std::string file = folder + "/" + m.Name;
    // Where something of it cannot be read, or what the save kept of it is damaged, the set is not
    // dealt with (UnusableText tells `what`).
    auto unusable = [&](const String& what, int error) {
        found.Unusable = what;
        found.Error = error;
        return true;
    };
    TakeNotedFailure();
    if (m.Kind != TSetMember::InPlace) {
        // The previous file set aside lies at the random name the save gave it, and is given a
        // name of its own, over no other file: a file there of its identity is it.
        const std::string aside = folder + "/" + m.Aside;
        found.AsideHeld = m.Kind == TSetMember::Replaced && ProofAt(aside, m.PreviousFile, setBorn) != TMatch::Another;
        if (m.Kind == TSetMember::Replaced && !found.AsideHeld) found.Kept = KeptAside(folder, m, setBorn);
        if (const int error = TakeNotedFailure())
            return unusable("the previous content of " + ShownName(file) + ", kept in " + ShownName(aside) + ",", error);
        struct stat atPlace {}, atAside {};
        found.PlaceHeld = Noted(SysLstat(file.c_str(), &atPlace) == 0);
        found.SecondName = found.AsideHeld && found.PlaceHeld && Noted(SysLstat(aside.c_str(), &atAside) == 0) && SameFile(atPlace, atAside);
        // The save made a regular file: a file of another kind at the name is another, whatever its inode.
        const TMatch made =
            found.PlaceHeld && S_ISREG(atPlace.st_mode) && !found.SecondName ? MatchOf(file, m.NewFile, m.Version, setBorn) : TMatch::Another;
        // The previous file at the name again (given it back by a recovery killed since): proven,
        // or nothing telling it from another, of the size and time of last change recorded (a link,
        // or a file the user may not open, that took its inode since has its own).
        TRecordedFile atName;
        const TMatch previous = found.PlaceHeld && m.Kind == TSetMember::Replaced && made == TMatch::Another
                                    ? ProofAt(file, m.PreviousFile, setBorn, atName)
                                    : TMatch::Another;
        const bool previousAgain =
            previous == TMatch::Same || previous == TMatch::Changed || (previous == TMatch::Unknown && AsRecorded(atName, m));
        found.Unknown = made == TMatch::Unknown || (previous == TMatch::Unknown && !previousAgain);
        if (!found.PlaceHeld)
            found.State = m.Kind == TSetMember::New || found.AsideHeld ? TRollback::Previous : TRollback::Changed;
        else if (made == TMatch::Same)
            found.State = TRollback::New;
        else
            found.State = found.SecondName || previousAgain ? TRollback::Previous : TRollback::Changed;
        if (const int error = TakeNotedFailure()) return unusable(ShownName(file), error);
        return true;
    }
    found.Target = OpenLocked(file, m.Name == place.Name, refusal);
    // Only a lock says that another program holds it. A file the user may not open, where the save
    // could, is not as the save left it; one of another kind is another.
    if (found.Target < 0 && errno == EWOULDBLOCK) return false;
    const bool unopened = found.Target < 0 && !IsGone(errno);
    found.PlaceHeld = found.Target >= 0 || unopened;
    struct stat atName {};
    TFileIdentity now;
    const bool held = found.Target >= 0 ? Noted(IdentityOf(found.Target, now))
                                        : unopened && Noted(SysLstat(file.c_str(), &atName) == 0) && S_ISREG(atName.st_mode) &&
                                              Noted(IdentityOf(file, now));
    if (const int error = TakeNotedFailure()) return unusable(ShownName(file), error);
    // Its rollback file, made for that name, binds it: the file at the name is another where the
    // rollback file's identity is not its own. One of the user's that cannot be read, or is
    // damaged, binds it all the same.
    if (const int error = places.DataUnchecked()) return unusable(ShownName(RecordsDataFolderName()), error);
    for (const std::string& name : places.RollbackNames(m.Name, held ? &now : nullptr)) {
        if (found.Rollback) break;
        const String what = "the copy of the previous content of " + ShownName(file) + " in " + ShownName(name);
        const TFound look = LookAtRecord(name);
        if (look == TFound::Unknown) return unusable(what, errno);
        if (look != TFound::Own) continue;
        TRollback& r = found.Rollback.emplace();
        const bool opened = r.Open(name), gone = !opened && r.Handle() < 0, its = opened && r.FileName() == m.Name;
        if (its && r.Whole()) continue;
        found.Rollback.reset();
        if (const int error = TakeNotedFailure()) return unusable(what, error);
        if (!gone && (!opened || its)) return unusable(what, 0);
    }
    // Without its rollback file (let go once the set took its places, or not its own) the set file
    // proves it by the identity it recorded (earlier versions took the file at the name for it).
    TProof proof = TProof::Proven;
    if (held && found.Rollback) proof = found.Rollback->IsFor(m.Name, now);
    else if (held && m.Version == 5) proof = ProofOf(now, m.NewFile.Identity, true, setBorn);
    found.Gone = !held || unopened || proof == TProof::Another || proof == TProof::Unknown;
    found.Left = !held || proof == TProof::Another ? TProof::Another : unopened ? TProof::Changed : TProof::Unknown;
    found.Unknown = held && !unopened && proof == TProof::Unknown;
    // And it tells what the file holds: the bytes before or after the save, of the sizes and
    // checksums recorded (of the size and time of last change the version before recorded of the
    // previous file).
    found.State = found.Gone || proof == TProof::Changed                      ? TRollback::Changed
                  : found.Rollback                                            ? found.Rollback->Examine(found.Target)
                  : m.Version == 4 ? (MatchOf(file, m.PreviousFile, 4, setBorn) == TMatch::Same ? TRollback::Previous : TRollback::New)
                  : HoldsContent(found.Target, m.NewFile, m.Version)          ? TRollback::New
                  : HoldsContent(found.Target, m.PreviousFile, m.Version)     ? TRollback::Previous
                                                                              : TRollback::Changed;
    if (const int error = TakeNotedFailure()) return unusable(ShownName(file), error);
    return true;
}

// The previous file set aside removed, the file at the place whole (`held` says how); where it
// cannot be, the user is told once in a program's run (TellLeft).
bool LetAsideGo(const std::string& file, const std::string& aside, const char* held)
{
    if (SysUnlink(aside.c_str()) == 0) return true;
    TellLeft(file, held, aside, errno);
    return false;
}

// One file of a set dealt with, where the set took every place (`placed`) or not: true where it is
// whole and nothing of the save is left for it. Only a file the set file proves the save's is
// removed, renamed over or written; another at a member's name, or one nothing tells from another,
// is left as it is and named, and what the save set aside for it kept as a plain copy (never the
// file at the place under another name).
bool ResolveMember(const std::string& folder, const TSetMember& m, TMemberFound& f, bool placed)
{
    const std::string file = folder + "/" + m.Name, aside = folder + "/" + m.Aside;
    // Another file at the name, or one nothing tells from another, with nothing the save kept of
    // what was there before.
    if (f.State == TRollback::Changed && f.PlaceHeld && !f.PreviousKept(m.Kind) && FirstTime(file + " of a set"))
        Notice("The file " + ShownName(file) + (f.Unknown ? String(NotTold) + "." : ChangedSince + String(": it was left as it is.")));
    if (m.Kind == TSetMember::InPlace) {
        if (!f.Rollback) return true;
        if (f.Gone) {
            KeepForGoneFile(*f.Rollback, folder, f.Left);
            return true;
        }
        // Where the set took its places, a file that holds other bytes since keeps its previous
        // content beside them all the same.
        return placed && f.State != TRollback::Changed ? LetGo(*f.Rollback, file, f.State) : Resolve(*f.Rollback, {folder, m.Name}, f.Target, !placed);
    }
    if (m.Kind == TSetMember::New) {
        if (placed || f.State != TRollback::New) return true;
        if (SysUnlink(file.c_str()) == 0) {
            Notice(PutBackText(file));
            return true;
        }
        const int error = errno;
        if (FirstTime(file + " made"))
            Notice("The file " + ShownName(file) + NotPutBack + ": that save made it, and it could not be removed " +
                   RemovalRefusedText(file, error) + ".");
        return false;
    }
    if (f.SecondName) return LetAsideGo(file, aside, AsBefore);
    if (f.State == TRollback::Changed && f.AsideHeld) {
        const std::string kept = KeepAside(folder, m);
        const String told = KeptText(file, f.Unknown ? NotTold : ChangedSince, kept.empty() ? aside : kept);
        if (kept.empty()) TellOnce(file, told);   // the set stays
        else Notice(told);
        return !kept.empty();
    }
    if (!f.AsideHeld && !f.Kept.empty()) {
        // A recovery killed since gave the previous file a plain name, the file at the name changed.
        Notice(KeptText(file, !f.PlaceHeld ? GoneSince : f.Unknown ? NotTold : ChangedSince, f.Kept));
        return true;
    }
    if (!f.AsideHeld) {
        if (!placed && f.State == TRollback::New)
            Notice("The file " + ShownName(file) + NotPutBack + ": its previous content, kept in " + ShownName(aside) + ", was removed or replaced since.");
        return true;
    }
    // A file let go, or an earlier one's second name.
    if (placed || (f.PlaceHeld && f.State == TRollback::Previous)) return LetAsideGo(file, aside, placed ? HoldsWhatItWrote : AsBefore);
    // The save's new file at the place, or none: the previous file given its name again.
    if (f.PlaceHeld ? SysRename(aside.c_str(), file.c_str()) == 0 : NameWithoutReplacing(aside, file, false)) {
        Notice(PutBackText(file));
        return true;
    }
    const int error = errno;
    TellOnce(file, KeptText(file, NotPutBackText(error), aside));
    return false;
}

// What became of a set of the user's own: every file whole and nothing of it left but its set file
// (Done); a file of it could not be put back (Stays: the user told); one of them is held by another
// program (Running); or one, or what the save kept of it, cannot be read or is damaged (Unread:
// none acted on, and the user told).
enum class TSetOutcome { Done, Stays, Running, Unread };

// The files of a set dealt with: where the set took its places, what it kept of the previous ones
// is let go; else each is put back as it was, and one that changed since keeps its previous content
// in a plain file. Where another program holds one, `refusal` says why where it is the file opened.
// Where one cannot be gone by, each is named, and so is what the save kept of each.
//
// The set took its places where no file holds its previous content, whole or in part, and either
// every file holds its new content or one shows that the save went on past its places: it holds
// its new content and what the save kept of its previous content is gone, which only a save that
// had placed every file lets go. A file of it with nothing at its name but its previous file kept
// aside was then removed since, by the user. Another file at a member's name may have come before
// the save's own file got there: then the others are put back, and nothing of the previous files
// is lost.
TSetOutcome ResolveSet(const TRecordPlaces& places, const std::vector<TSetMember>& members, long long setBorn, String& refusal)
{
    const TFilePlace& place = places.Place();
    std::vector<TMemberFound> found(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        if (!FindMember(places, members[i], setBorn, found[i], refusal)) return TSetOutcome::Running;
    bool unread = false;
    for (const TMemberFound& f : found)
        if (!f.Unusable.IsEmpty()) {
            TellOnce(std::string(), FilesDamagedText(place.Folder, false, f.Unusable, f.Error));
            unread = true;
        }
    if (unread) {
        for (size_t i = 0; i < members.size(); ++i) {
            const std::string file = place.Folder + "/" + members[i].Name;
            if (found[i].Rollback) TellOnce(file, LeftAsItIsText(file, found[i].Rollback->Name()));
            if (found[i].AsideHeld) TellOnce(file, LeftAsItIsText(file, std::string(), place.Folder + "/" + members[i].Aside));
        }
        return TSetOutcome::Unread;
    }
    bool previous = false, previousAtName = false, other = false, letGo = false;
    for (size_t i = 0; i < members.size(); ++i) {
        const TMemberFound& f = found[i];
        const TSetMember::TKind kind = members[i].Kind;
        const bool before = f.State == TRollback::Previous || f.State == TRollback::Mixed;
        previous = previous || before;
        previousAtName = previousAtName || (before && f.PlaceHeld);
        other = other || f.State == TRollback::Changed;
        letGo = letGo || (f.State == TRollback::New && kind != TSetMember::New && !f.PreviousKept(kind));
    }
    const bool placed = letGo ? !previousAtName : !previous && !other;
    bool whole = true;
    for (size_t i = 0; i < members.size(); ++i) whole = ResolveMember(place.Folder, members[i], found[i], placed) && whole;
    SyncFolder(place.Folder);
    return whole ? TSetOutcome::Done : TSetOutcome::Stays;
}

// The set file removed once nothing of its save is left to deal with; where it cannot be, the user
// is told once in a program's run.
void DropSet(const std::string& name, const std::string& folder)
{
    if (SysUnlink(name.c_str()) == 0) {
        SyncFolder(FolderOf(name));
        return;
    }
    const int error = errno;
    if (FirstTime(name + " left"))
        Notice(ShownName(name) + ", the record of a save of the files of " + ShownName(folder) + " that did not finish, could not be removed " +
               RemovalRefusedText(name, error) + ".");
}

// A set file of another folder where one of this folder's lies: the folder was copied or restored
// from that one, its records with it. Nothing there proves which files the save wrote, and none is
// acted on: the user is told, once in a program's run, that the run may be mixed, and where each
// previous file the save set aside is (a file written in place has its rollback file, which the
// recovery of the folder's rollback files keeps in a plain copy).
void TellSetOfAnotherFolder(const std::string& folder, const std::string& name, const std::vector<TSetMember>& members)
{
    if (!FirstTime(name + " of another folder")) return;
    Notice("The files of " + ShownName(folder) + " may not all be of one run: a save of them did not finish before their folder was copied or "
           "restored; they were left as they are.");
    for (const TSetMember& m : members) {
        const std::string aside = folder + "/" + m.Aside;
        struct stat st {};
        if (m.Kind == TSetMember::Replaced && SysLstat(aside.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            Notice(KeptText(folder + "/" + m.Name, OtherFolder, aside));
    }
}

// The files of a folder whose rollback files sets of it bind, left to those sets: a set another
// process holds (a save under way), one whose files could not all be put back, one of which a file
// could not be read. Where a set file itself cannot be read, which files it binds is not known:
// every file of the folder is left (All), and what may be its records are named.
struct TLeftToSets {
    std::set<std::string> Names;
    bool All = false;
    bool Holds(const std::string& name) const { return All || Names.count(name) > 0; }
    // Whether the rollback file lies where one of a file it leaves would: the set tells of it.
    bool Binds(const TRecordPlaces& places, const std::string& rollback) const
    {
        return std::any_of(Names.begin(), Names.end(), [&](const std::string& name) {
            const std::vector<std::string> names = places.RollbackNames(name);
            return std::find(names.begin(), names.end(), rollback) != names.end();
        });
    }
};

// The previous files that sets set aside in the folder, each named as left as it is: what a set
// file that cannot be read may have kept (where the folder cannot be listed, none: it is named with
// the folder's rollback files).
void TellAsidesLeft(const TRecordPlaces& places)
{
    const std::string& folder = places.Place().Folder;
    for (const std::string& aside : places.Asides())
        TellOnce(std::string(), "The files of " + ShownName(folder) + " may be damaged: a save of one of them did not finish, and its previous "
                                    "content, kept in " + ShownName(aside) + ", was left as it is.");
}

// The set files of the user's own for the folder of the file opened dealt with; one another
// process holds is a set under way, left to it, and so is one whose files could not all be put
// back, or could not be read: the names of its files go to `left`. One that cannot be looked at,
// read, or is damaged, is named once in a program's run and leaves every file of the folder. Empty,
// else why the file opened may not be read or written now.
String RecoverSets(const TRecordPlaces& places, const TFileIdentity& identity, TLeftToSets& left)
{
    const std::string& folder = places.Place().Folder;
    const TRecordsFound sets = places.Sets(identity);
    for (const std::string& name : sets.Foreign) NoticeForeign(name, "the record of a save of the files of " + ShownName(folder));
    for (const auto& [name, error] : sets.Unchecked) {
        TellOnce(std::string(), UncheckedText(folder, true, name, error));
        left.All = true;
    }
    for (const std::string& name : sets.Own) {
        // Only a lock another program holds leaves the set to it; any other failure to open or
        // lock it, to look at it or to read it, leaves it as it is.
        int error = 0;
        bool held = false;
        const int handle = OpenOwnRecord(name, O_RDONLY);
        if (handle < 0 && IsGone(errno)) continue;   // dealt with meanwhile
        if (handle < 0) {
            error = errno;
        } else if (!LockFile(handle, LOCK_EX | LOCK_NB)) {
            held = errno == EWOULDBLOCK;
            error = held ? 0 : errno;
        }
        if (handle >= 0) {
            const TFound still = StillNamed(name, handle);
            if (still == TFound::Missing) {
                ::close(handle);
                continue;
            }
            if (still == TFound::Unknown && error == 0) error = errno;
        }
        std::string text;
        TFileIdentity recorded, setFile;
        std::vector<TSetMember> members;
        struct stat st {};
        TakeNotedFailure();
        if (error == 0 && Noted(SysFstat(handle, &st) == 0) && static_cast<size_t>(st.st_size) <= MaxSetFileSize && Noted(ReadAll(handle, text)))
            Noted(IdentityOf(handle, setFile));
        if (error == 0) error = TakeNotedFailure();
        String refusal;
        if (error != 0 || !ParseSetFile(text, recorded, members)) {
            TellOnce(std::string(), FilesDamagedText(folder, false, "the list of what it kept in " + ShownName(name), error));
            left.All = true;
        } else if (held) {
            for (const TSetMember& m : members) left.Names.insert(m.Name);
        } else if (recorded.Inode != identity.Inode) {
            TellSetOfAnotherFolder(folder, name, members);
            DropSet(name, folder);
        } else if (ResolveSet(places, members, setFile.Born, refusal) == TSetOutcome::Done) {
            DropSet(name, folder);
        } else {
            for (const TSetMember& m : members) left.Names.insert(m.Name);
        }
        if (handle >= 0) ::close(handle);
        if (!refusal.IsEmpty()) return refusal;
    }
    if (left.All) TellAsidesLeft(places);
    return String();
}

// Whether a set file of the user's for the folder of the file at the place stays, or may: a save
// under way, one an open has yet to deal with, or one that could not be looked at.
bool SetStays(const TRecordPlaces& places, const TFileIdentity& identity)
{
    const TRecordsFound sets = places.Sets(identity);
    return !sets.Own.empty() || !sets.Unchecked.empty();
}

// ---- Rollback files of the folder ---------------------------------------------------------------

// The file a rollback file was made for, in the folder of the file at the place, opened and
// locked: at the name its save went by, else at another name of it. The file at the place is
// waited for while another program holds it, another not; where the caller holds the lock on the
// file at the place (`locked`), no other is looked at. False only where another program holds the
// file, the rollback file then left for later (`refusal` says why where the file at the place is
// held); true with no name where its file is gone, not proven, may not be opened, or could not be
// looked at (Unread names it).
struct TTarget {
    std::string Name;
    int Handle = -1;
    bool Opened = false;                // by the recovery, which closes it
    TProof Left = TProof::Another;      // no file found: what stands at its name (KeepForGoneFile)
    std::string Unread;                 // a name of it, the file opened, or the folder, that could not be looked at, opened, locked, read or listed, left for a later open
    int Error = 0;                      // why

    TTarget() = default;
    TTarget(const TTarget&) = delete;
    ~TTarget() { Forget(); }
    void Forget()
    {
        if (Opened) ::close(Handle);
        Name.clear();
        Handle = -1;
        Opened = false;
    }
};

bool FindFile(const TRollback& rollback, const TRecordPlaces& places, int locked, TTarget& target, String& refusal)
{
    const TFilePlace& place = places.Place();
    auto unread = [&](const std::string& name, int error) {
        target.Forget();
        target.Unread = name;
        target.Error = error;
        return true;
    };
    TakeNotedFailure();
    struct stat atPlace {};
    const bool placeHeld = locked >= 0 ? Noted(SysFstat(locked, &atPlace) == 0) : Noted(SysLstat(place.Path().c_str(), &atPlace) == 0);
    if (const int error = TakeNotedFailure()) return unread(place.Path(), error);
    // In a folder the user may not list the file is looked for at its name alone.
    std::vector<std::string> names = {rollback.FileName()}, ofInode;
    if (!places.NamesOfInode(rollback.File().Inode, ofInode) && !IsGone(errno)) return unread(place.Folder, errno);
    for (const std::string& name : ofInode)
        if (name != rollback.FileName()) names.push_back(name);
    for (const std::string& name : names) {
        const std::string file = place.Folder + "/" + name;
        struct stat st {};
        if (!Noted(SysLstat(file.c_str(), &st) == 0)) {
            if (const int error = TakeNotedFailure()) return unread(file, error);
            continue;
        }
        if (!S_ISREG(st.st_mode) || st.st_ino != rollback.File().Inode) continue;
        const bool opened = placeHeld && SameFile(st, atPlace);
        if (locked >= 0 && !opened) continue;
        const std::string path = opened ? place.Path() : file;
        const int handle = locked >= 0 ? locked : OpenLocked(path, opened, refusal);
        if (handle < 0 && errno == EWOULDBLOCK) return false;
        TFileIdentity now;
        const bool known = handle >= 0 ? Noted(IdentityOf(handle, now)) : !IsGone(errno) && Noted(IdentityOf(path, now));
        if (const int error = TakeNotedFailure()) {
            if (handle >= 0 && handle != locked) ::close(handle);
            return unread(path, error);
        }
        // One the user may not open, where the save could: not as the save left it, or another.
        if (handle < 0) {
            if (known && rollback.IsFor(name, now) != TProof::Another) target.Left = TProof::Changed;
            continue;
        }
        target.Name = opened ? place.Name : name;   // told by the name it was opened by
        target.Handle = handle;
        target.Opened = handle != locked;
        const TProof proof = rollback.IsFor(name, now);
        if (proof == TProof::Proven || proof == TProof::Changed) return true;
        target.Forget();
        if (proof == TProof::Unknown && target.Left == TProof::Another) target.Left = TProof::Unknown;
    }
    return locked < 0;
}

// A rollback file of the folder of the file at the place dealt with for the file it was made for;
// where that file is gone, its previous content kept as a plain file. Where the file, or the
// rollback file, cannot be looked at, opened, locked or read (but for a lock another program
// holds), both stay for a later open, named once in a program's run. Empty, else why the file at
// the place may not be read or written now.
String Recover(TRollback& rollback, const TRecordPlaces& places, int locked)
{
    const TFilePlace& place = places.Place();
    TTarget target;
    String refusal;
    if (!FindFile(rollback, places, locked, target, refusal)) return refusal;
    // Its own lock, which a save under way holds until it is gone.
    const std::string file = place.Folder + "/" + rollback.FileName();
    if (!LockFile(rollback.Handle(), LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK) TellOnce(file, DamagedText(file, rollback.Name(), errno));
        return String();
    }
    const TFound still = StillNamed(rollback.Name(), rollback.Handle());
    if (still == TFound::Unknown) TellOnce(file, DamagedText(file, rollback.Name(), errno));
    if (still != TFound::Own) return String();
    // The folder, or the file opened where the rollback file is another's: what could not be
    // looked at to find the rollback file's file.
    if (target.Unread == place.Folder || (target.Unread == place.Path() && target.Unread != file))
        TellOnce(file, UncheckedText(file, false, target.Unread, target.Error));
    else if (!target.Unread.empty())
        TellOnce(target.Unread, DamagedText(target.Unread, std::string(), target.Error));
    else if (target.Name.empty())
        KeepForGoneFile(rollback, place.Folder, target.Left);
    else
        Resolve(rollback, {place.Folder, target.Name}, target.Handle);
    return String();
}

// A rollback file of another folder where one of this folder's lies (the folder copied or restored
// from that one, its records with it), under its own lock: its file is not acted on, and its
// previous content is kept in a plain copy ("The file X may not be as it was before a save that
// did not finish, as its folder was copied or restored since: its previous content is kept in K.").
void KeepOfAnotherFolder(TRollback& rollback, const std::string& folder)
{
    const String what = "the copy of its previous content in " + ShownName(rollback.Name());
    if (!LockFile(rollback.Handle(), LOCK_EX | LOCK_NB)) {
        if (errno != EWOULDBLOCK) TellOnce(std::string(), FilesDamagedText(folder, true, what, errno));
        return;
    }
    const TFound still = StillNamed(rollback.Name(), rollback.Handle());
    if (still == TFound::Unknown) TellOnce(std::string(), FilesDamagedText(folder, true, what, errno));
    if (still == TFound::Own) KeepAsPlainCopy(rollback, folder, OtherFolder);
}

}  // namespace

String RecoverPlace(const TFilePlace& place, int locked)
{
    const TOpening opening(locked < 0 ? place.Path() : std::string());
    TFileIdentity folder;
    int unresolved = place.Error;
    std::string unread = place.Unread;
    if (unresolved == 0 && !IdentityOf(place.Folder, folder)) {
        unresolved = errno;
        unread = place.Folder;
    }
    const TRecordPlaces places(place);
    if (unresolved != 0) {
        // Nothing is dealt with where the folder cannot be told: what lies there stays as it is,
        // named but where nothing is there or the user may not reach it, as its permissions say.
        const bool unreached = unresolved == EACCES && SysAccess(unread.c_str(), F_OK) != 0 && errno == EACCES;
        if (locked < 0 && !IsGone(unresolved) && !unreached)
            TellOnce(std::string(), places.RecordsBeside() ? FilesDamagedText(place.Folder, false, ShownName(unread), unresolved)
                                                           : UncheckedText(place.Folder, true, unread, unresolved));
        return String();
    }
    // A signal sent meanwhile waits until the files are put back.
    const TPlacing placing;
    TLeftToSets ofSets;   // the files of sets left for later, whose rollback files are the sets'
    const std::vector<std::string> own = places.RollbackNames(place.Name);
    if (locked < 0) {
        if (String refusal = RecoverSets(places, folder, ofSets); !refusal.IsEmpty()) return refusal;
    } else if (SetStays(places, folder)) {
        // The rollback files of a folder where a set stays may be its own: left to the open that
        // deals with it.
        return String();
    }
    const TRecordsFound rollbacks = places.Rollbacks();
    for (const std::string& name : rollbacks.Foreign)
        if (locked < 0) NoticeForeign(name, "a copy of " + ShownName(place.Path()) + "'s previous content");
    for (const auto& [name, error] : rollbacks.Unchecked) {
        const bool ofFile = std::find(own.begin(), own.end(), name) != own.end();
        if (locked < 0) TellOnce(ofFile ? place.Path() : std::string(), UncheckedText(ofFile ? place.Path() : place.Folder, !ofFile, name, error));
    }
    for (const std::string& name : rollbacks.Own) {
        TRollback rollback;
        if (!rollback.Open(name)) {
            // A rollback file that cannot be read, or whose header is damaged, stays as it is; one
            // gone meanwhile was dealt with.
            const int error = TakeNotedFailure();
            if (rollback.Handle() < 0 && error == 0) continue;
            if (locked >= 0 || ofSets.Binds(places, name)) continue;
            if (std::find(own.begin(), own.end(), name) != own.end())
                TellOnce(place.Path(), DamagedText(place.Path(), name, error));
            else if (places.OfTheFolder(name))
                // Of another file of the folder, which its header no longer names.
                TellOnce(std::string(), FilesDamagedText(place.Folder, true, "the copy of its previous content in " + ShownName(name), error));
        } else if (ofSets.Holds(rollback.FileName())) {
            // Left to its set; where the set file could not be read, named as left.
            const std::string file = place.Folder + "/" + rollback.FileName();
            if (ofSets.All && locked < 0 && rollback.OfFolder(place.Folder, folder)) TellOnce(file, LeftAsItIsText(file, name));
        } else if (rollback.OfFolder(place.Folder, folder)) {
            if (String refusal = Recover(rollback, places, locked); !refusal.IsEmpty()) return refusal;
        } else if (locked < 0 && rollback.NamedFor(place.Folder)) {
            KeepOfAnotherFolder(rollback, place.Folder);
        }
    }
    return String();
}

String RecoverRollbacks(const String& fileName)
{
    const TFilePlace place = PlaceOf(fileName.ToUtf8(), true);
    String refusal = RecoverPlace(place);
    RemoveLeftFiles(place.Folder, IsNewFileName);
    return refusal;
}

void SetFileNotice(TFileNotice notice) { FileNotice = notice ? notice : NoticeOnStandardError; }

void ForgetToldOnce()
{
    const std::lock_guard<std::mutex> lock(ToldGuard);
    ToldOnce.clear();
}
