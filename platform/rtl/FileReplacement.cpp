#include "platform/rtl/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"

namespace {

constexpr size_t ReplacementBufferSize = 64 * 1024;

// The names of the extended attributes that list(buffer, size) gives; none on a file system
// without them, nothing when they cannot be read.
template <class TList>
std::optional<std::vector<std::string>> AttributeNames(TList list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
        std::string names(static_cast<size_t>(size), '\0');
        const ssize_t got = list(names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;   // grown meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> out;
        for (size_t from = 0; from < static_cast<size_t>(got);) {
            const size_t end = names.find('\0', from);
            out.push_back(names.substr(from, end - from));
            from = end + 1;
        }
        return out;
    }
}

// The value of an extended attribute that get(buffer, size) gives; nothing when it cannot be read.
template <class TGet>
std::optional<std::string> AttributeValue(TGet get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = get(value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<size_t>(got));
        return value;
    }
}

// The open new file given the owner, group, extended attributes (access control lists among
// them) and permissions of the file `file`, whose status is `place`, those it has not already;
// false when it cannot take them all.
bool GiveAttributes(int handle, const std::string& file, const struct stat& place)
{
    struct stat made {};
    if (SysFstat(handle, &made) != 0) return false;
    if ((made.st_uid != place.st_uid || made.st_gid != place.st_gid) && SysFchown(handle, place.st_uid, place.st_gid) != 0)
        return false;
    const auto kept = AttributeNames([&](char* list, size_t size) { return SysListxattr(file.c_str(), -1, list, size); });
    if (!kept) return false;
    for (const std::string& name : *kept) {
        const auto value = AttributeValue([&](void* v, size_t size) { return SysGetxattr(file.c_str(), -1, name.c_str(), v, size); });
        if (!value) return false;
        const auto had = AttributeValue([&](void* v, size_t size) { return SysGetxattr(nullptr, handle, name.c_str(), v, size); });
        if (had != value && SysFsetxattr(handle, name.c_str(), *value) != 0) return false;
    }
    // What the folder gave the new file (a default access control list) and the file had not.
    const auto given = AttributeNames([&](char* list, size_t size) { return SysListxattr(nullptr, handle, list, size); });
    if (!given) return false;
    for (const std::string& name : *given)
        if (std::find(kept->begin(), kept->end(), name) == kept->end() && SysFremovexattr(handle, name.c_str()) != 0 &&
            errno != ENODATA)
            return false;
    // After the owner, which clears the set-id bits, and the access control list, which sets the group's.
    if (SysFstat(handle, &made) != 0) return false;
    return (made.st_mode & 07777) == (place.st_mode & 07777) || SysFchmod(handle, place.st_mode & 07777) == 0;
}

// Why the file at the place may not be written: the system's error number, 0 when it may (or
// when there is none). A file the user may not write is kept; the superuser may write any file,
// yet a file without any write permission stays read-only for him too.
int WriteRefused(const std::string& place)
{
    struct stat st {};
    if (SysStat(place.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (SysAccess(place.c_str(), W_OK) != 0) return errno;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
}

}  // namespace

TFileReplacement::TFileReplacement(const String& fileName, TLinkRule links)
    : FPlace(PlaceOf(fileName.ToUtf8(), links == TLinkRule::Keep)), FTarget(FPlace.Path())
{
    if (const String refusal = RecoverPlace(FPlace); !refusal.IsEmpty()) {
        Fail(EWOULDBLOCK, refusal);
        return;
    }
    // A place that could not be looked at is not saved to: it may hold a link to write through.
    if (FPlace.Error != 0) {
        Fail(FPlace.Error);
        return;
    }
    RemoveLeftFiles(FPlace.Folder, IsNewFileName);
    // A folder, a device, a pipe or a socket at the place is no file to replace.
    struct stat place {};
    const bool placeHeld = SysLstat(FTarget.c_str(), &place) == 0;
    if (!placeHeld && errno != ENOENT) {
        Fail(errno);
        return;
    }
    if (placeHeld && !S_ISREG(place.st_mode) && !S_ISLNK(place.st_mode)) {
        Fail(S_ISDIR(place.st_mode) ? EISDIR : EPERM);
        return;
    }
    const bool regular = placeHeld && S_ISREG(place.st_mode);
    FHadPrevious = placeHeld;
    FDevice = place.st_dev;
    FInode = place.st_ino;
    const bool inPlaceWorks = regular && (links == TLinkRule::Keep || place.st_nlink == 1);
    FInPlace = links == TLinkRule::Keep && regular && place.st_nlink > 1;
    if (!FInPlace && !MakeNewFile(regular ? &place : nullptr, inPlaceWorks)) {
        FInPlace = inPlaceWorks && (Error() == 0 || Error() == EACCES || Error() == EPERM || Error() == EROFS);
        if (FInPlace) FFailure = TSaveFailure();
    }
    if (FInPlace) OpenInPlace();
}

bool TFileReplacement::MakeNewFile(const struct stat* place, bool inPlaceWorks)
{
    FHandle = OpenNewFile(FPlace.Folder, 0666, FNew, FSlot);
    if (FHandle < 0) return Fail(errno);
    if (place && !GiveAttributes(FHandle, FTarget, *place) && inPlaceWorks) return Fail(errno);
    return true;
}

// Opened for reading too where the user may: the previous bytes are read for the rollback file.
void TFileReplacement::OpenInPlace()
{
    FHandle = SysOpen(FTarget.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (FHandle < 0 && errno == EACCES) FHandle = SysOpen(FTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {};
    if (FHandle < 0 || SysFstat(FHandle, &held) != 0)
        Fail(errno);
    else if (held.st_dev != FDevice || held.st_ino != FInode)
        Fail(EAGAIN);   // replaced meanwhile
}

TFileReplacement::~TFileReplacement() { Drop(); }

void TFileReplacement::Abandon()
{
    if (!FTouched && FFailure.Kept.IsEmpty()) FRollback.Drop();
    if (!FTouched && !FAside.empty() && !FAsideByRename) SysUnlink(FAside.c_str());
    if (!FTouched) FAside.clear();
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    if (!FNew.empty()) SysUnlink(FNew.c_str());
    FNew.clear();
    ReleasePendingName(FSlot);
}

bool TFileReplacement::Refuse(int error)
{
    if (FFailure.Error == 0) FFailure = {error ? error : EIO, SystemErrorText(error ? error : EIO), String()};
    return false;
}

bool TFileReplacement::Fail(int error, const String& reason)
{
    Refuse(error);
    if (!reason.IsEmpty()) FFailure.Reason = reason;
    Abandon();
    return false;
}

bool TFileReplacement::Flush()
{
    FWritten.Add(FBuffer);
    const bool ok = WriteAll(FHandle, FBuffer);
    FBuffer.clear();
    return ok || Fail(errno);
}

bool TFileReplacement::Write(std::string_view bytes)
{
    if (FHandle < 0 || FPrepared || Error() != 0) return false;
    if (FInPlace || FBuffer.size() + bytes.size() < ReplacementBufferSize) {
        FBuffer.append(bytes);
        return true;
    }
    if (!Flush()) return false;
    FWritten.Add(bytes);
    return WriteAll(FHandle, bytes) || Fail(errno);
}

bool TFileReplacement::Prepare()
{
    if (FHandle < 0 || Error() != 0) return false;
    if (FPrepared) return true;
    if (FInPlace) {
        // The file locked for the whole write, and a save of it that did not finish dealt with.
        if (!LockForSave(FHandle)) {
            const int error = errno;
            return Fail(error, error == EWOULDBLOCK ? LockedText(FTarget, FHandle) : String());
        }
        if (const String refusal = RecoverPlace(FPlace, FHandle); !refusal.IsEmpty()) return Fail(EWOULDBLOCK, refusal);
        struct stat named {}, held {};
        if (SysLstat(FTarget.c_str(), &named) != 0 || SysFstat(FHandle, &held) != 0) return Fail(errno);
        if (!SameFile(named, held)) return Fail(EAGAIN);
        FKeptSize = held.st_size;
        // A file the user may write but not read.
        if (!FRollback.Read(FPlace, FHandle, FBuffer)) return Fail(FRollback.Error() == EBADF ? EACCES : FRollback.Error(), FRollback.Reason());
    } else {
        if (!Flush()) return false;
        if (SysFsync(FHandle) != 0) return Fail(errno);
        struct stat made {};
        if (SysFstat(FHandle, &made) != 0) return Fail(errno);
        FNewInode = made.st_ino;
        // An unnamed file takes a name of its own in the folder, to be renamed to the place's.
        const std::string link = FdName(FHandle);
        for (int attempt = 0; FNew.empty(); ++attempt) {
            FNew = NewFileName(FPlace.Folder);
            FSlot = HoldPendingName(FNew);
            if (SysLink(link.c_str(), FNew.c_str(), true) == 0) break;
            const int error = errno;
            FNew.clear();
            ReleasePendingName(FSlot);
            if (error != EEXIST || attempt == 100) return Fail(error);
        }
    }
    FPrepared = true;
    return true;
}

bool TFileReplacement::KeepPrevious()
{
    if (FHandle < 0 || Error() != 0 || !FPrepared) return false;
    if (!FInPlace || FKept) return true;
    if (!FRollback.Make(FPlace, FHandle, FBuffer)) return Fail(FRollback.Error(), FRollback.Reason());
    FKept = true;
    return TakeRoom(FHandle, static_cast<off_t>(FBuffer.size())) || Fail(errno);
}

bool TFileReplacement::SetMember(TSetMember& member)
{
    if (FHandle < 0 || Error() != 0) return false;
    member.Name = FPlace.Name;
    // A file written in place is bound by its rollback file, and as it is before its new bytes go;
    // the others by their identities, sizes and times of last change, their content not read.
    if (FInPlace) {
        struct stat held {};
        if (SysFstat(FHandle, &held) != 0) return Fail(errno);
        member.Kind = TSetMember::InPlace;
        member.PreviousFile = {FRollback.File(), FKeptSize, held.st_mtim.tv_sec * 1000000000ll + held.st_mtim.tv_nsec, FRollback.PreviousSum()};
        member.NewFile = {FRollback.File(), static_cast<long long>(FBuffer.size()), 0, FRollback.NewSum()};
        return true;
    }
    if (!RecordOf(FNew, member.NewFile)) return Fail(errno);
    member.NewFile.Sum = FWritten.Value();
    struct stat place {};
    FHadPrevious = SysLstat(FTarget.c_str(), &place) == 0;
    if (!FHadPrevious) return errno == ENOENT || Fail(errno);
    if (!RecordOf(FTarget, member.PreviousFile)) return Fail(errno);
    FInode = place.st_ino;
    FAside = NewAsideName(FPlace.Folder);
    member.Kind = TSetMember::Replaced;
    member.Aside = FAside.substr(FPlace.Folder.size() + 1);
    return true;
}

bool TFileReplacement::SetAside()
{
    if (FAside.empty() || Error() != 0) return Error() == 0;
    if (SysLink(FTarget.c_str(), FAside.c_str(), false) != 0) {
        // A file system without hard links: the previous file takes its aside name as the new one comes.
        if (errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP) return Fail(errno);
        FAsideByRename = true;
        return true;
    }
    struct stat aside {};
    if (SysLstat(FAside.c_str(), &aside) != 0) return Fail(errno);
    if (aside.st_ino != FInode) return Fail(EAGAIN);   // replaced meanwhile
    return true;
}

bool TFileReplacement::Place()
{
    if (FHandle < 0 || Error() != 0) return false;
    FTouched = true;
    if (FInPlace) {
        // The room is taken: the bytes overwrite the file's from its start, and it then ends where they do.
        return (WriteAllAt(FHandle, FBuffer, 0) && SysFtruncate(FHandle, static_cast<off_t>(FBuffer.size())) == 0 && SysFsync(FHandle) == 0) ||
               Refuse(errno);
    }
    if ((FAsideByRename && SysRename(FTarget.c_str(), FAside.c_str()) != 0) || SysRename(FNew.c_str(), FTarget.c_str()) != 0)
        return Refuse(errno);
    FNew.clear();
    ReleasePendingName(FSlot);
    ::close(std::exchange(FHandle, -1));   // the lock is let go once the new file has its name
    return true;
}

bool TFileReplacement::PutBack()
{
    if (!FTouched) return true;
    FTouched = false;
    if (FInPlace) {
        if (FRollback.Examine(FHandle) == TRollback::Previous || FRollback.PutBack(FHandle)) return true;
        const std::string kept = FRollback.KeepCopy(FPlace);
        return NotPutBack(kept.empty() ? FRollback.Name() : kept, FRollback.Examine(FHandle) == TRollback::New);
    }
    struct stat place {};
    const bool held = SysLstat(FTarget.c_str(), &place) == 0;
    const int looked = held ? 0 : errno;
    const bool holdsNew = held && place.st_ino == FNewInode;
    if (FAside.empty()) {
        // No file stood there: the new one removed. Where the place cannot be looked at, it may hold
        // the new one: the set stays for the next open.
        if (!held && !IsGone(looked)) return NotPutBack(std::string(), true);
        return !holdsNew || SysUnlink(FTarget.c_str()) == 0 || NotPutBack(std::string(), true);
    }
    if (held && place.st_ino == FInode) return true;   // untouched: the aside name goes with Abandon
    if (SysRename(FAside.c_str(), FTarget.c_str()) == 0) {
        FAside.clear();
        return true;
    }
    // The previous file stays under its aside name, which the message gives.
    return NotPutBack(std::exchange(FAside, std::string()), holdsNew);
}

bool TFileReplacement::NotPutBack(const std::string& kept, bool holdsNew)
{
    FFailure.Kept = kept.empty() ? String() : ShownName(kept);
    FFailure.HoldsNew = holdsNew;
    return false;
}

bool TFileReplacement::Finish()
{
    // The new bytes are whole and synced: a rollback file that cannot be removed is let go by the
    // next open, which finds them. The file's lock goes last.
    const bool done = FRollback.Drop() && (FAside.empty() || SysUnlink(FAside.c_str()) == 0);
    FAside.clear();
    FTouched = false;
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    Abandon();
    return done;
}

void TFileReplacement::Drop()
{
    PutBack();
    Abandon();
}

bool TFileReplacement::Commit()
{
    const TPlacing placing;
    if (!Prepare() || !KeepPrevious()) return false;
    if (Place()) {
        // The new bytes are whole and synced: a folder that fails to sync its entry is left to the system.
        if (!FInPlace) SyncFolder(FPlace.Folder);
        Finish();
        return true;
    }
    Drop();
    return false;
}

int CommitTogether(const std::vector<TFileReplacement*>& files)
{
    if (files.empty()) return -1;
    if (files.size() == 1) return files[0]->Commit() ? -1 : 0;
    const TPlacing placing;
    // The folders of the set, each with the index of its first file and its set file.
    std::vector<std::pair<std::string, size_t>> folders;
    for (size_t i = 0; i < files.size(); ++i)
        if (std::none_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == files[i]->Folder(); }))
            folders.emplace_back(files[i]->Folder(), i);
    std::vector<std::unique_ptr<TSetFile>> sets;
    // Every place put back; the set files go once every file is whole again, else they stay for
    // the next open to finish the putting back.
    auto fail = [&](size_t failed, int error) {
        files[failed]->Refuse(error);
        bool whole = true;
        for (TFileReplacement* file : files) whole = file->PutBack() && whole;
        for (TFileReplacement* file : files) file->Drop();
        if (whole)
            for (const auto& set : sets) set->Drop();
        return static_cast<int>(failed);
    };
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i]->Error() != 0 || !files[i]->Prepare()) return fail(i, files[i]->Error());
    for (const auto& [folder, first] : folders) {
        std::vector<TSetMember> members;
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i]->Folder() == folder && !files[i]->SetMember(members.emplace_back())) return fail(i, files[i]->Error());
        if (!sets.emplace_back(std::make_unique<TSetFile>())->Make(folder, members)) return fail(first, errno);
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i]->KeepPrevious() || !files[i]->SetAside()) return fail(i, files[i]->Error());
    for (const auto& [folder, first] : folders)
        if (!SyncFolder(folder)) return fail(first, errno);
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i]->Place()) return fail(i, files[i]->Error());
    // Every new file has its name, on disk once the folders are synced: the set is saved.
    for (const auto& [folder, first] : folders)
        if (!SyncFolder(folder)) return fail(first, errno);
    // The set files go once what they list is gone: else the next open finds what is left.
    bool done = true;
    for (TFileReplacement* file : files) done = file->Finish() && done;
    if (done)
        for (const auto& set : sets) set->Drop();
    return -1;
}

TSaveFailure WriteWholeFile(const String& fileName, std::string_view bytes)
{
    if (const int refused = WriteRefused(fileName.ToUtf8())) return {refused, SystemErrorText(refused), String()};
    TFileReplacement file(fileName, TLinkRule::Keep);
    if (file.Write(bytes) && file.Commit()) return TSaveFailure();
    if (file.Error() == 0) return {EIO, SystemErrorText(EIO), String()};
    return file.Failure();
}

String KeptFileText(const TSaveFailure& failure)
{
    const String kept = failure.Kept.IsEmpty() ? String() : "its previous content is kept in " + failure.Kept + ".";
    if (failure.HoldsNew) return "The file holds its new content" + (kept.IsEmpty() ? String(".") : "; " + kept);
    return kept.IsEmpty() ? String("The file is as it was.") : "The file may be damaged: " + kept;
}

String SaveFailureText(const TSaveFailure& failure)
{
    return failure.Reason + (failure.Kept.IsEmpty() && !failure.HoldsNew ? String() : ". " + KeptFileText(failure));
}

namespace {

// The named staged files of the temp folder: "dorvane-" and six letters or digits.
constexpr std::string_view StagedPrefix = "dorvane-";

bool IsStagedFileName(std::string_view name)
{
    return name.size() == StagedPrefix.size() + 6 && name.starts_with(StagedPrefix) &&
           std::all_of(name.begin() + StagedPrefix.size(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

TStagedFile::TStagedFile()
{
    const std::string folder = GetTempDir().ToUtf8();
    RemoveLeftFiles(ExcludeTrailingPathDelimiter(String(folder)).ToUtf8(), IsStagedFileName);
    FHandle = SysOpen(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FHandle >= 0) {
        FName = FdName(FHandle);
        return;
    }
    // A temp folder without unnamed files: a named file, locked while it lives, removed with the
    // staged file.
    for (int attempt = 0; attempt < 100 && FHandle < 0; ++attempt) {
        FNamed = folder + std::string(StagedPrefix) + RandomDigits().substr(0, 6);
        FHandle = SysOpen(FNamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (FHandle < 0 && errno != EEXIST) break;
    }
    FError = FHandle < 0 ? errno : 0;
    if (FHandle < 0) {
        FNamed.clear();
        return;
    }
    SysFlock(FHandle, LOCK_EX);
    FName = FNamed;
    FSlot = HoldPendingName(FNamed);
}

TStagedFile::~TStagedFile()
{
    if (!FNamed.empty()) SysUnlink(FNamed.c_str());
    ReleasePendingName(FSlot);
    if (FHandle >= 0) ::close(FHandle);
}
