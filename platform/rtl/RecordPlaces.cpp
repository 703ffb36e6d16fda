#include "platform/rtl/RecordPlaces.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "platform/rtl/FileSys.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RollbackPrefix = ".dorvane-rollback-", SetPrefix = ".dorvane-set-", AsidePrefix = ".dorvane-aside-";

// ---- Names

std::string PrefixOf(TRecordKind kind) { return std::string(kind == TRecordKind::Rollback ? RollbackPrefix : SetPrefix); }

// ---- Trust

// A file of the user's own made for a save, but for the names it has: a regular file owned by the
// user that no one else may read or write (an access control list shows in the group bits).
bool IsOwnButForNames(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0; }

// The second name of the file, at `left` in its folder, removed where it still leads to the file and
// nobody writes it; true where it is gone, or another file's. False with errno where a look failed
// or where a save under way holds the file (EWOULDBLOCK).
bool TakeName(const std::string& left, const struct stat& st)
{
    struct stat held {}, named {};
    if (SysLstat(left.c_str(), &named) != 0) return IsGone(errno);
    if (!SameFile(named, st)) return true;
    const int handle = SysOpen(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return IsGone(errno);
    int error = SysFstat(handle, &held) != 0 ? errno : 0;
    if (error == 0 && SameFile(held, st)) {
        if (!LockedAlone(handle)) error = errno;
        else if (SysLstat(left.c_str(), &named) != 0 || (SameFile(named, held) && SysUnlink(left.c_str()) != 0)) error = errno;
    }
    ::close(handle);
    errno = error;
    return error == 0 || IsGone(error);
}

// The user's own file but for a second name a killed save left while naming it, on a file system
// that names files only by linking them: that name removed (TakeName). It lies at the hidden name
// its name and inode give; a record of an earlier version, at another new file's name (IsNewFileName)
// of the folder, which only a listing finds. False with errno where a look failed, or where a save
// under way holds the file (EWOULDBLOCK); true where none was found (the count may be late, or the
// folder may not be listed), which the count looked at afresh then tells.
bool TakeLeftName(const std::string& name, const struct stat& st)
{
    const std::string left = LeftNameOf(name, st.st_ino);
    struct stat named {};
    if (SysLstat(left.c_str(), &named) == 0) {
        if (SameFile(named, st)) return TakeName(left, st);
    } else if (!IsGone(errno)) {
        return false;
    }
    // Each new file's name looked at: a folder's entries give another inode number than the file's
    // on some file systems (FUSE).
    const std::string folder = FolderOf(name);
    std::vector<TFolderEntry> entries;
    const int listed = ListForRecords(folder, entries, IsNewFileName);
    if (listed > 0) {
        errno = listed;
        return false;
    }
    for (const TFolderEntry& entry : entries)
        if (!TakeName(folder + "/" + entry.Name, st)) return false;
    return true;
}

// The status of the file at the name as its file system has it now: one that keeps what it told of
// a file for a while (FUSE, network file systems) may count a name given or removed a moment ago,
// where each name shows a file of its own.
bool StatusAfresh(const std::string& name, struct stat& st)
{
    struct statx fresh {};
    return SysStatx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) == 0 &&
           SysLstat(name.c_str(), &st) == 0;
}

// The same once its second name was taken away, or none found: a count of two is looked at again
// for a while, as such a file system may give the count late after a kill; a file whose count
// stayed is not waited for again.
bool StatusOnceTaken(const std::string& name, struct stat& st)
{
    static std::mutex guard;
    static std::set<std::pair<dev_t, ino_t>> stayed;
    constexpr auto Wait = std::chrono::milliseconds(1500), Step = std::chrono::milliseconds(50);
    const auto until = std::chrono::steady_clock::now() + Wait;
    for (bool waited = false;; waited = true) {
        if (!StatusAfresh(name, st)) return false;
        if (st.st_nlink == 1) return true;
        {
            const std::lock_guard<std::mutex> lock(guard);
            if ((!waited && stayed.count({st.st_dev, st.st_ino})) || std::chrono::steady_clock::now() >= until) {
                stayed.insert({st.st_dev, st.st_ino});
                return true;
            }
        }
        std::this_thread::sleep_for(Step);
    }
}

// A file made for a save, readable and writable by its maker alone: the access control list a
// folder's default gave it removed.
bool MakeOwnerOnly(int handle)
{
    struct stat st {};
    if (SysFremovexattr(handle, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP) return false;
    return SysFstat(handle, &st) == 0 && ((st.st_mode & 07777) == 0600 || SysFchmod(handle, 0600) == 0);
}

// The new named record at `made` given its name `name` where no file holds it: renamed, or on a file
// system that renames only by replacing, linked (the new name given, then the first one removed) by
// way of the hidden name its name and inode give, which an open finds where a kill left the record
// with two names (TakeLeftName). False with errno, `made` then the name it has.
bool NameRecord(std::string& made, const std::string& name, int handle)
{
    if (SysRenameWithoutReplacing(made.c_str(), name.c_str()) != 0) {
        struct stat st {};
        if ((errno != EINVAL && errno != ENOSYS) || SysFstat(handle, &st) != 0) return false;
        const std::string left = LeftNameOf(name, st.st_ino);
        if (SysLink(made.c_str(), left.c_str(), false) == 0) {
            SysUnlink(made.c_str());
            made = left;
        } else if (errno != EEXIST) {
            return false;
        }
        if (SysLink(made.c_str(), name.c_str(), false) != 0) return false;
        SysUnlink(made.c_str());
    }
    made.clear();
    return true;
}

// ---- The places' rule

// The file systems that keep a file the user's alone as he made it: his permissions, and no other
// user making files at the names he gives. Others (FAT, NTFS, network and user space file systems)
// may not: there a record may be refused beside its file whatever the folder's permissions say.
bool KeepsOwnFiles(const std::string& folder)
{
    struct statfs st {};
    if (SysStatfs(folder.c_str(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
        case EXT4_SUPER_MAGIC:   // and ext2, ext3
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case REISERFS_SUPER_MAGIC:
        case NILFS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case ECRYPTFS_SUPER_MAGIC:
        case 0x3153464a:   // jfs
        case 0x2fc12fc1:   // zfs
        case 0xca451a4e:   // bcachefs
            return true;
        default:
            return false;
    }
}

// Whether the folder is the user's alone: his own, that no one else may write (an access control
// list that lets another shows in the group bits), that takes his new files, on a file system that
// keeps what is his. A look that fails answers that it may not be.
bool TheUsersAlone(const std::string& folder)
{
    struct stat st {};
    return SysStat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0 &&
           SysAccess(folder.c_str(), W_OK | X_OK) == 0 && KeepsOwnFiles(folder);
}

// Whether the user may write the file or folder at the name: false only where the system says he
// may not (EACCES, EPERM) or that nothing is there; a check that fails otherwise answers that he may.
bool MayWrite(const std::string& name, int mode)
{
    if (SysAccess(name.c_str(), mode) == 0) return true;
    return errno != EACCES && errno != EPERM && !IsGone(errno);
}

}  // namespace

// ---- Names --------------------------------------------------------------------------------------

TFilePlace PlaceOf(const std::string& fileName, bool followLink)
{
    std::error_code ec;
    fs::path path = fs::absolute(fileName, ec).lexically_normal();
    TFilePlace place;
    struct stat st {};
    auto unread = [&](int error, const std::string& name) {
        place.Error = error;
        place.Unread = name;
    };
    if (followLink && SysLstat(path.c_str(), &st) != 0 && !IsGone(errno)) {
        unread(errno, path.string());
    } else if (followLink && S_ISLNK(st.st_mode)) {
        const fs::path target = fs::weakly_canonical(path, ec);
        if (ec) unread(ec.value(), path.string());
        else path = target;
    }
    std::string folder = path.parent_path().string();
    if (std::string real; SysRealpath(folder, real)) folder = real;
    else if (!IsGone(errno) && place.Error == 0) unread(errno, folder);
    place.Folder = folder;
    place.Name = path.filename().string();
    return place;
}

bool IsGone(int error) { return error == ENOENT || error == ENOTDIR; }

std::string IdentityText(const TFileIdentity& identity) { return std::to_string(identity.Device) + " " + std::to_string(identity.Inode); }

bool IsRollbackName(std::string_view name) { return name.starts_with(RollbackPrefix); }
bool IsSetName(std::string_view name) { return name.starts_with(SetPrefix); }
bool IsAsideName(std::string_view name)
{
    return name.size() == AsidePrefix.size() + 16 && name.starts_with(AsidePrefix) && AreHexDigits(name.substr(AsidePrefix.size()));
}

std::string RecordName(TRecordKind kind, const std::string& at, const TFilePlace& place)
{
    // Beside its file, a rollback file is named from the file's name, a set file from the user's
    // number; in the data folder, from the folder's path (and the file's name).
    const bool beside = at == place.Folder;
    if (kind == TRecordKind::Set) return at + "/" + PrefixOf(kind) + (beside ? std::to_string(::geteuid()) : HexDigits(Checksum(place.Folder)));
    return at + "/" + PrefixOf(kind) + HexDigits(Checksum(beside ? place.Name : place.Path()));
}

std::string RecordNameBefore(TRecordKind kind, const std::string& at, const TFileIdentity& identity)
{
    return at + "/" + PrefixOf(kind) + HexDigits(Checksum(IdentityText(identity)));
}

std::string NewAsideName(const std::string& folder) { return folder + "/" + std::string(AsidePrefix) + RandomDigits(); }

std::string KeptCopyName(const std::string& folder, const std::string& file, int n)
{
    const fs::path name(file);
    std::string stem = name.stem().string(), extension = name.extension().string();
    const std::string mark = ".previous" + (n > 1 ? "-" + std::to_string(n) : std::string());
    // Cut at the start of a character, never within one (a byte 10xxxxxx goes on one in UTF-8).
    auto cut = [](std::string& part, size_t size) {
        while (size < part.size() && size > 0 && (static_cast<unsigned char>(part[size]) & 0xc0) == 0x80) --size;
        part.resize(std::min(size, part.size()));
    };
    constexpr size_t MaxName = 255;
    const size_t room = MaxName - mark.size();
    if (stem.size() + extension.size() > room) {
        cut(stem, extension.size() < room ? room - extension.size() : 0);
        cut(extension, room - stem.size());
    }
    return folder + "/" + stem + mark + extension;
}

std::string LeftNameOf(const std::string& record, unsigned long long inode)
{
    return FolderOf(record) + "/.dorvane-" + HexDigits(Checksum(fs::path(record).filename().string() + " " + std::to_string(inode))) + ".tmp";
}

// ---- The data folder ----------------------------------------------------------------------------

std::string RecordsDataFolderName() { return ExcludeTrailingPathDelimiter(UserDataDir()).ToUtf8() + "/dorvane"; }

std::string RecordsDataFolder(bool make)
{
    const std::string folder = RecordsDataFolderName();
    if (make) {
        std::vector<std::string> missing;
        struct stat st {};
        for (fs::path level = folder; !level.empty() && level != level.root_path(); level = level.parent_path()) {
            if (SysLstat(level.c_str(), &st) == 0) break;
            if (!IsGone(errno)) return std::string();
            missing.push_back(level.string());
        }
        for (auto level = missing.rbegin(); level != missing.rend(); ++level)
            if ((SysMkdir(level->c_str(), 0700) != 0 && errno != EEXIST) || !SyncFolder(FolderOf(*level))) return std::string();
    }
    struct stat st {};
    if (SysLstat(folder.c_str(), &st) != 0) return std::string();
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        errno = EPERM;
        return std::string();
    }
    return folder;
}

bool DataMayHold(const TFilePlace& place, TRecordKind kind)
{
    const int error = errno;
    struct stat st {};
    const std::string beside = RecordName(kind, place.Folder, place);
    const bool may = !TheUsersAlone(place.Folder) || SysLstat(beside.c_str(), &st) == 0 || !IsGone(errno);
    errno = error;
    return may;
}

// ---- Making a record ----------------------------------------------------------------------------

std::string PlaceText(const std::string& folder) { return "folder " + folder; }

int MakeRecord(const std::string& folder, const std::string& name, const std::function<bool(int)>& fill)
{
    std::string made;
    int slot = -1;
    const int handle = OpenNewFile(folder, 0600, made, slot);
    if (handle < 0) return -1;
    const bool filled = MakeOwnerOnly(handle) && fill(handle) && SysFsync(handle) == 0;
    const bool named = filled && (made.empty() ? NameWithoutReplacing(FdName(handle), name, true) : NameRecord(made, name, handle));
    const bool kept = named && SyncFolder(folder);
    const int error = errno;
    if (!kept) {
        // Nothing is left named that the disk may not keep.
        if (named || !made.empty()) SysUnlink((named ? name : made).c_str());
        ::close(handle);
    }
    ReleasePendingName(slot);
    errno = error;
    return kept ? handle : -1;
}

int MakeRecordIn(TRecordKind kind, const TFilePlace& place, const std::function<bool(int)>& fill, std::string& name, TPlaceErrors& refused)
{
    for (const bool beside : {true, false}) {
        if (!beside && !DataMayHold(place, kind)) break;
        const std::string at = beside ? place.Folder : RecordsDataFolder(true);
        int error = errno;   // why there is no data folder
        if (!at.empty()) {
            const std::string named = RecordName(kind, at, place);
            if (const int handle = MakeRecord(at, named, fill); handle >= 0) {
                name = named;
                return handle;
            }
            error = errno;
        }
        refused.emplace_back(beside ? PlaceText(place.Folder) : RecordsDataFolderName(), error);
    }
    return -1;
}

// ---- Finding records ----------------------------------------------------------------------------

int ListForRecords(const std::string& folder, std::vector<TFolderEntry>& entries, bool (*kind)(std::string_view))
{
    if (ListFolder(folder, entries, kind)) return 0;
    const int error = errno;
    entries.clear();
    // Refused by the folder's permissions, as they say too; a refusal they do not explain fails it.
    if (error == EACCES && SysAccess(folder.c_str(), R_OK) != 0 && errno == EACCES) return NotListed;
    return error != 0 ? error : EIO;
}

bool IsOwnRecord(const struct stat& st) { return IsOwnButForNames(st) && st.st_nlink == 1; }

TFound LookAtRecord(const std::string& name)
{
    struct stat st {};
    if (SysLstat(name.c_str(), &st) != 0) return IsGone(errno) ? TFound::Missing : TFound::Unknown;
    if (!IsOwnButForNames(st)) return TFound::Foreign;
    // A count of names other than one is asked afresh (FUSE may give it late), then a second name a
    // killed save left is taken away.
    if (st.st_nlink != 1 && !StatusAfresh(name, st)) return IsGone(errno) ? TFound::Missing : TFound::Unknown;
    if (!IsOwnButForNames(st)) return TFound::Foreign;
    if (st.st_nlink == 2 && (!TakeLeftName(name, st) || !StatusOnceTaken(name, st))) return IsGone(errno) ? TFound::Missing : TFound::Unknown;
    // A file of his own that keeps another name is his all the same, but nothing tells what it is.
    if (st.st_nlink != 1) {
        errno = EMLINK;
        return TFound::Unknown;
    }
    return TFound::Own;
}

int OpenOwnRecord(const std::string& name, int flags)
{
    const int handle = SysOpen(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ELOOP) errno = ENOENT;   // a link took the name: the record is gone
        return -1;
    }
    struct stat st {};
    const bool looked = SysFstat(handle, &st) == 0;
    const int error = looked ? ENOENT : errno;
    if (looked && IsOwnRecord(st)) return handle;
    ::close(handle);
    errno = error;
    return -1;
}

TRecordPlaces::TRecordPlaces(const TFilePlace& place) : FPlace(place)
{
    FData = RecordsDataFolder(false);
    // Missing, or not the user's alone (nothing there is trusted): no record of his lies there.
    FDataError = FData.empty() && !IsGone(errno) && errno != EPERM ? errno : 0;
}

const std::vector<TFolderEntry>* TRecordPlaces::Listing(int& error) const
{
    // A listing that failed is made again when next asked.
    if (!FListed) error = ListForRecords(FPlace.Folder, FEntries);
    FListed = FListed || error == 0;
    return FListed ? &FEntries : nullptr;
}

bool TRecordPlaces::DataCouldHold() const
{
    // Where a save of the user's may put a record there, and he may write the file, its folder or
    // another file of it (a folder that cannot be listed leaves its other files to their own opens).
    if (!FDataCouldHold) {
        const int error = errno;
        bool could = DataMayHold(FPlace, TRecordKind::Rollback) || DataMayHold(FPlace, TRecordKind::Set);
        if (could && !MayWrite(FPlace.Path(), W_OK) && !MayWrite(FPlace.Folder, W_OK | X_OK)) {
            int listed = 0;
            const std::vector<TFolderEntry>* entries = Listing(listed);
            could = entries && std::any_of(entries->begin(), entries->end(), [&](const TFolderEntry& entry) {
                        struct stat st {};
                        const std::string file = FPlace.Folder + "/" + entry.Name;
                        return SysLstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && MayWrite(file, W_OK);
                    });
        }
        FDataCouldHold = could;
        errno = error;
    }
    return *FDataCouldHold;
}

int TRecordPlaces::DataUnchecked() const { return FDataError != 0 && DataCouldHold() ? FDataError : 0; }

std::vector<std::string> TRecordPlaces::RollbackNames(const std::string& file, const TFileIdentity* identity) const
{
    const TFilePlace place{FPlace.Folder, file};
    std::vector<std::string> names = {RecordName(TRecordKind::Rollback, place.Folder, place)};
    if (!FData.empty()) names.push_back(RecordName(TRecordKind::Rollback, FData, place));
    for (const std::string& at : {place.Folder, FData})
        if (identity && !at.empty()) names.push_back(RecordNameBefore(TRecordKind::Rollback, at, *identity));
    return names;
}

TRecordsFound TRecordPlaces::Sets(const TFileIdentity& folder) const
{
    TRecordsFound found;
    std::vector<std::string> names = {RecordName(TRecordKind::Set, FPlace.Folder, FPlace)};
    if (!FData.empty()) names.insert(names.end(), {RecordName(TRecordKind::Set, FData, FPlace), RecordNameBefore(TRecordKind::Set, FData, folder)});
    if (const int error = DataUnchecked()) found.Unchecked.emplace_back(RecordsDataFolderName(), error);
    for (const std::string& name : names) {
        const TFound look = LookAtRecord(name);
        if (look == TFound::Unknown) found.Unchecked.emplace_back(name, errno);
        if (look == TFound::Own) found.Own.push_back(name);
        if (look == TFound::Foreign) found.Foreign.push_back(name);
    }
    return found;
}

TRecordsFound TRecordPlaces::Rollbacks() const
{
    TRecordsFound found;
    const std::vector<std::string> own = RollbackNames(FPlace.Name);
    // Beside the folder's files: its listing, or where it cannot be listed, the file's name there.
    std::vector<std::string> names;
    int listed = 0;
    if (const std::vector<TFolderEntry>* entries = Listing(listed)) {
        for (const TFolderEntry& entry : *entries)
            if (IsRollbackName(entry.Name)) names.push_back(FPlace.Folder + "/" + entry.Name);
    } else {
        if (listed != NotListed) found.Unchecked.emplace_back(FPlace.Folder, listed);
        names.push_back(own.front());
    }
    // In the data folder: its listing, the records of every folder there (their headers tell), or
    // where it cannot be listed, the file's name there; named where a record of the folder's could
    // lie there.
    if (const int error = DataUnchecked()) found.Unchecked.emplace_back(RecordsDataFolderName(), error);
    if (!FData.empty() && FData != FPlace.Folder) {
        std::vector<TFolderEntry> entries;
        const int dataListed = ListForRecords(FData, entries, IsRollbackName);
        for (const TFolderEntry& entry : entries) names.push_back(FData + "/" + entry.Name);
        if (dataListed != 0) names.push_back(own[1]);
        if (dataListed > 0 && DataCouldHold()) found.Unchecked.emplace_back(FData, dataListed);
    }
    for (const std::string& name : names) {
        const TFound look = LookAtRecord(name);
        const int error = errno;
        const bool ofFile = std::find(own.begin(), own.end(), name) != own.end();
        if (look == TFound::Own) found.Own.push_back(name);
        if (look == TFound::Foreign && ofFile) found.Foreign.push_back(name);
        // One that cannot be looked at is named where it is the folder's.
        if (look == TFound::Unknown && (ofFile || OfTheFolder(name))) found.Unchecked.emplace_back(name, error);
    }
    return found;
}

bool TRecordPlaces::OfTheFolder(const std::string& record) const
{
    if (FolderOf(record) != FData) return true;
    int listed = 0;
    const std::vector<TFolderEntry>* entries = Listing(listed);
    if (!entries) return false;
    return std::any_of(entries->begin(), entries->end(), [&](const TFolderEntry& entry) {
        return RecordName(TRecordKind::Rollback, FData, {FPlace.Folder, entry.Name}) == record;
    });
}

bool TRecordPlaces::NamesOfInode(unsigned long long inode, std::vector<std::string>& names) const
{
    int listed = 0;
    const std::vector<TFolderEntry>* entries = Listing(listed);
    if (!entries) {
        errno = listed;
        return listed == NotListed;
    }
    for (const TFolderEntry& entry : *entries)
        if (entry.Inode == inode) names.push_back(entry.Name);
    return true;
}

std::vector<std::string> TRecordPlaces::Asides() const
{
    std::vector<std::string> asides;
    int listed = 0;
    if (const std::vector<TFolderEntry>* entries = Listing(listed))
        for (const TFolderEntry& entry : *entries)
            if (IsAsideName(entry.Name)) asides.push_back(FPlace.Folder + "/" + entry.Name);
    return asides;
}

bool TRecordPlaces::RecordsBeside() const
{
    std::vector<std::string> names;
    int listed = 0;
    if (const std::vector<TFolderEntry>* entries = Listing(listed)) {
        for (const TFolderEntry& entry : *entries)
            if (IsRollbackName(entry.Name) || IsSetName(entry.Name)) names.push_back(FPlace.Folder + "/" + entry.Name);
    } else {
        names = {RecordName(TRecordKind::Rollback, FPlace.Folder, FPlace), RecordName(TRecordKind::Set, FPlace.Folder, FPlace)};
    }
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        const TFound look = LookAtRecord(name);
        return look == TFound::Own || look == TFound::Unknown;
    });
}

bool KeptCopiesIn(const std::string& folder, const std::string& file, std::vector<std::string>& names)
{
    std::vector<TFolderEntry> entries;
    names.clear();
    // A folder that cannot be listed is looked into name by name.
    const bool listed = ListForRecords(folder, entries) == 0;
    std::set<std::string> held;
    for (const TFolderEntry& entry : entries) held.insert(folder + "/" + entry.Name);
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const std::string kept = KeptCopyName(folder, file, n);
        struct stat st {};
        if (listed ? held.count(kept) > 0 : SysLstat(kept.c_str(), &st) == 0) names.push_back(kept);
        else if (!listed && !IsGone(errno)) return false;
    }
    return true;
}
