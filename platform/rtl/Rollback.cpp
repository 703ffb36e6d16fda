#include "platform/rtl/Rollback.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>
#include <thread>

#include "platform/rtl/FileCalls.h"
#include "platform/rtl/FileSys.h"

// ---- The records' format ------------------------------------------------------------------------
//
// A rollback file holds a header, then the file's previous bytes, then the new bytes:
//   Dorvane rollback 4
//   name <length> <the file's name in its folder>
//   folder <device> <inode>        of the file's folder
//   file <device> <inode>          of the file
//   born <nanoseconds>             the file's birth time, 0 where the file system keeps none
//   generation <number>            the inode's generation, -1 where the file system gives none
//   owner <user number>            the file's owner
//   mode <permission bits>         in decimal
//   previous <size> <checksum>
//   new <size> <checksum>
//   sum <checksum of the lines before>
// A set file, each file it records as <device> <inode> <birth time> <generation> <owner> <mode>
// <size> <time of last change> <checksum> (the previous file of a new one all 0 but its generation,
// owner, mode and size, -1; a file written in place, which its rollback file binds, of one identity
// before and after, its new bytes of no time of last change, 0). The checksum is of the bytes the
// save wrote, taken as it wrote them: the quick checksum (TQuickSum) of a new file's, and of a file
// written in place the checksums its rollback file holds of its previous and new bytes; 0 of a
// previous file the save set aside, which its identity alone binds:
//   Dorvane rollback set 5
//   folder <device> <inode>
//   member <length> <name> new <previous file> <new file>
//   member <length> <name> aside <aside name> <previous file> <new file>
//   member <length> <name> inplace <previous file> <new file>
//   end
//   sum <checksum of the lines before>
// Earlier versions wrote "Dorvane rollback 3" without the lines "generation", "owner" and "mode",
// "Dorvane rollback 2" without the line "born" either, "Dorvane rollback set 4" with each file
// without its checksum, "Dorvane rollback set 3" with each file as
// <device> <inode> <birth time> <size> <checksum> (TQuickSum), and "Dorvane rollback set 2" with
// "<previous inode> <new inode>" for a file made or replaced and "<previous size> <checksum> <new
// size> <checksum>" for one written in place, checksums as a rollback file's.

namespace {

constexpr size_t AsideDigits = std::string_view(".dorvane-aside-").size() + 16;
constexpr std::string_view RollbackHead = "Dorvane rollback 4\n", SetHead = "Dorvane rollback set 5\n";
// The records of earlier versions are read too: rollback files that name no owner, permissions
// nor generation (3), nor birth time (2, named from their file's device and inode), and sets that
// bind their files by identities, sizes and times of last change (4), by identities and checksums
// (3) or by inode numbers (2).
constexpr std::string_view RollbackHead3 = "Dorvane rollback 3\n", RollbackHead2 = "Dorvane rollback 2\n";
constexpr std::string_view SetHeads[] = {"Dorvane rollback set 2\n", "Dorvane rollback set 3\n", "Dorvane rollback set 4\n", SetHead};
// A rollback file's header holds a name of at most 255 bytes: what is larger is no header of ours.
constexpr size_t MaxHeaderSize = 4096;
constexpr auto LockWait = std::chrono::seconds(3);

// ---- Reading what a save wrote

// The first failure noted since it was last taken (Noted), 0 where none.
thread_local int NotedFailure = 0;

bool Take(std::string_view& rest, std::string_view text)
{
    if (!rest.starts_with(text)) return false;
    rest.remove_prefix(text.size());
    return true;
}

template <class TNumber>
bool TakeNumber(std::string_view& rest, TNumber& n, char end)
{
    const auto [past, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc() || past == rest.data() + rest.size() || *past != end) return false;
    rest.remove_prefix(static_cast<size_t>(past - rest.data()) + 1);
    return true;
}

bool TakeIdentity(std::string_view& rest, TFileIdentity& identity)
{
    return TakeNumber(rest, identity.Device, ' ') && TakeNumber(rest, identity.Inode, '\n');
}

// "key <length> <text>" and an end: the text holds any byte but the end's.
bool TakeField(std::string_view& rest, std::string_view key, std::string& text, char end = '\n')
{
    size_t length = 0;
    if (!Take(rest, key) || !Take(rest, " ") || !TakeNumber(rest, length, ' ') || length >= rest.size() || rest[length] != end)
        return false;
    text = std::string(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    return true;
}

std::string Field(std::string_view key, const std::string& text, char end = '\n')
{
    return std::string(key) + " " + std::to_string(text.size()) + " " + text + end;
}

// "sum <checksum of what came before>" ends a header or a set file.
std::string Sealed(const std::string& text) { return text + "sum " + std::to_string(Checksum(text)) + "\n"; }

bool TakeSeal(std::string_view whole, std::string_view& rest)
{
    const std::string_view sealed = whole.substr(0, whole.size() - rest.size());
    uint64_t sum = 0;
    return Take(rest, "sum ") && TakeNumber(rest, sum, '\n') && sum == Checksum(sealed);
}

// The first `size` bytes of the file at `a` and `b` that are the same; -1 where they cannot be read.
long long SameLength(int a, off_t aAt, int b, off_t bAt, long long size)
{
    constexpr long long Chunk = 1 << 16;
    std::string x, y;
    for (long long done = 0; done < size; done += Chunk) {
        const size_t part = static_cast<size_t>(std::min(Chunk, size - done));
        if (!Noted(ReadAt(a, x, aAt + done, part)) || !Noted(ReadAt(b, y, bAt + done, part))) return -1;
        const auto differ = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
        if (differ.first != x.end() || x.size() != part) return done + (differ.first - x.begin());
    }
    return std::max(size, 0ll);
}

bool AllZeros(int handle, off_t at, long long size)
{
    constexpr long long Chunk = 1 << 16;
    std::string bytes;
    for (long long done = 0; done < size; done += Chunk) {
        const size_t part = static_cast<size_t>(std::min(Chunk, size - done));
        if (!Noted(ReadAt(handle, bytes, at + done, part)) || bytes.size() != part ||
            std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0; }))
            return false;
    }
    return true;
}

bool SumOf(int handle, off_t at, long long size, uint64_t& sum)
{
    sum = Checksum({});
    return Noted(ReadInPieces(handle, at, size, [&](std::string_view bytes) { sum = Checksum(bytes, sum); }));
}

// Whether the process has the file open through a description that holds a lock on it: a
// "lock:" line in the fdinfo of one of its files that is the file.
bool HoldsLockOn(const std::string& process, const struct stat& file)
{
    const std::string fds = process + "/fd";
    std::vector<TFolderEntry> open;
    ListFolder(fds, open);
    for (const TFolderEntry& fd : open) {
        struct stat st {};
        if (SysStat((fds + "/" + fd.Name).c_str(), &st) != 0 || !SameFile(st, file)) continue;
        std::ifstream info(process + "/fdinfo/" + fd.Name);
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("lock:") && line.find("->") == std::string::npos) return true;
    }
    return false;
}

// The processes that may hold a lock on the file: first those the system's table of locks names
// for its inode (whatever device it gives: btrfs gives another than the file's), which took a lock
// but may since have let another hold it or be gone, their number taken by another process; then
// every other process.
std::vector<std::string> LockTakersFirst(const struct stat& file)
{
    std::vector<std::string> processes;
    std::ifstream table("/proc/locks");
    for (std::string line; std::getline(table, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:123456 0 EOF"; a waiting lock shows "->" after its number.
        long pid = 0;
        unsigned long long inode = 0;
        if (line.find("->") == std::string::npos && std::sscanf(line.c_str(), "%*d: %*s %*s %*s %ld %*x:%*x:%llu", &pid, &inode) == 2 &&
            pid > 0 && inode == file.st_ino)
            processes.push_back("/proc/" + std::to_string(pid));
    }
    std::vector<TFolderEntry> all;
    ListFolder("/proc", all);
    for (const TFolderEntry& pid : all)
        if (std::isdigit(static_cast<unsigned char>(pid.Name[0]))) processes.push_back("/proc/" + pid.Name);
    return processes;
}

// ---- Sets

const char* const KindNames[] = {"new", "aside", "inplace"};

// "<device> <inode> <birth time> <generation> <owner> <mode> <size> <time of last change> <checksum>"
// of a file a set records.
std::string RecordText(const TRecordedFile& file)
{
    const TFileIdentity& id = file.Identity;
    std::string text = IdentityText(id);
    for (const long long n : {id.Born, id.Generation, id.Owner, id.Mode, file.Size, file.Modified}) text += " " + std::to_string(n);
    return text + " " + std::to_string(file.Sum);
}

// A file as a set of that version records it: of an identity, a time of last change and a checksum
// (5), of an identity and a time of last change (4), of an identity and a checksum (3).
bool TakeRecord(std::string_view& rest, TRecordedFile& file, int version, char end)
{
    TFileIdentity& id = file.Identity;
    if (!TakeNumber(rest, id.Device, ' ') || !TakeNumber(rest, id.Inode, ' ') || !TakeNumber(rest, id.Born, ' ')) return false;
    if (version == 3) return TakeNumber(rest, file.Size, ' ') && TakeNumber(rest, file.Sum, end);
    if (!TakeNumber(rest, id.Generation, ' ') || !TakeNumber(rest, id.Owner, ' ') || !TakeNumber(rest, id.Mode, ' ') ||
        !TakeNumber(rest, file.Size, ' '))
        return false;
    return version == 4 ? TakeNumber(rest, file.Modified, end) : TakeNumber(rest, file.Modified, ' ') && TakeNumber(rest, file.Sum, end);
}

std::string SetText(const TFileIdentity& folder, const std::vector<TSetMember>& members)
{
    std::string text = std::string(SetHead) + "folder " + IdentityText(folder) + "\n";
    for (const TSetMember& m : members)
        text += Field("member", m.Name, ' ') + KindNames[m.Kind] + (m.Kind == TSetMember::Replaced ? " " + m.Aside : std::string()) + " " +
                RecordText(m.PreviousFile) + " " + RecordText(m.NewFile) + "\n";
    return Sealed(text + "end\n");
}

// A name a set or rollback file gives: one of its folder, neither "." nor "..".
bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

// What the earliest version recorded of a member: the inodes of a file made or replaced, the
// sizes and checksums of one written in place.
bool TakeMemberBefore(std::string_view& rest, TSetMember& m)
{
    if (m.Kind != TSetMember::InPlace) return TakeNumber(rest, m.PreviousFile.Identity.Inode, ' ') && TakeNumber(rest, m.NewFile.Identity.Inode, '\n');
    return TakeNumber(rest, m.PreviousFile.Size, ' ') && TakeNumber(rest, m.PreviousFile.Sum, ' ') && TakeNumber(rest, m.NewFile.Size, ' ') &&
           TakeNumber(rest, m.NewFile.Sum, '\n');
}

// How the open file stands against its status `before`: as it was (0), changed since (EWOULDBLOCK:
// another program writes it), or the system's error where it could not be looked at.
int ChangeSince(int target, const struct stat& before)
{
    struct stat now {};
    if (SysFstat(target, &now) != 0) return errno;
    return now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                   now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec
               ? EWOULDBLOCK
               : 0;
}

}  // namespace

// ---- For the recovery ---------------------------------------------------------------------------

bool Noted(bool done)
{
    if (!done && !IsGone(errno) && NotedFailure == 0) NotedFailure = errno != 0 ? errno : EIO;
    return done;
}

int TakeNotedFailure() { return std::exchange(NotedFailure, 0); }

bool ParseSetFile(std::string_view whole, TFileIdentity& folder, std::vector<TSetMember>& members)
{
    std::string_view rest = whole;
    int version = 0;
    for (int v = 2; v <= 5; ++v)
        if (Take(rest, SetHeads[v - 2])) version = v;
    if (!version || !Take(rest, "folder ") || !TakeIdentity(rest, folder)) return false;
    while (!Take(rest, "end\n")) {
        TSetMember m;
        m.Version = version;
        if (!TakeField(rest, "member", m.Name, ' ') || !IsPlainName(m.Name)) return false;
        if (Take(rest, "new ")) {
            m.Kind = TSetMember::New;
        } else if (Take(rest, "aside ")) {
            m.Kind = TSetMember::Replaced;
            m.Aside = std::string(rest.substr(0, AsideDigits));
            if (!IsAsideName(m.Aside) || !Take(rest, m.Aside) || !Take(rest, " ")) return false;
        } else if (Take(rest, "inplace ")) {
            m.Kind = TSetMember::InPlace;
        } else {
            return false;
        }
        if (version == 2 ? !TakeMemberBefore(rest, m) : !TakeRecord(rest, m.PreviousFile, version, ' ') || !TakeRecord(rest, m.NewFile, version, '\n'))
            return false;
        members.push_back(m);
    }
    return TakeSeal(whole, rest) && rest.empty();
}

// A file's identity proves it the file a record names where it has the inode recorded, and its
// birth time, or where either keeps none, its generation; at another name than the one recorded,
// its device too (at its own name a disk attached again may have taken another number). A record
// of an earlier version that names neither proves a file born no later than the record itself,
// which held the inode then (one born since is another; birth times go by clock ticks, and a save
// makes its record after its files, in their tick or a later one). Nothing else proves a file: not
// its bytes, which another can hold. The file proven has changed since where its owner or
// permissions are no longer those recorded.
TProof ProofOf(const TFileIdentity& now, const TFileIdentity& recorded, bool atItsName, long long recordBorn)
{
    if (now.Inode != recorded.Inode || (!atItsName && now.Device != recorded.Device)) return TProof::Another;
    TProof identity = TProof::Unknown;
    if (now.Born && recorded.Born)
        identity = now.Born == recorded.Born ? TProof::Proven : TProof::Another;
    else if (now.Generation >= 0 && recorded.Generation >= 0)
        identity = now.Generation == recorded.Generation ? TProof::Proven : TProof::Another;
    else if (!recorded.Born && recorded.Generation < 0 && recorded.Owner < 0 && now.Born && recordBorn)
        identity = now.Born <= recordBorn ? TProof::Proven : TProof::Another;
    const bool kept = (recorded.Owner < 0 || now.Owner == recorded.Owner) && (recorded.Mode < 0 || now.Mode == recorded.Mode);
    return identity == TProof::Proven && !kept ? TProof::Changed : identity;
}

bool HoldsBytes(int target, long long size, uint64_t sum)
{
    struct stat st {};
    uint64_t held = 0;
    return target >= 0 && Noted(SysFstat(target, &st) == 0) && st.st_size == size && SumOf(target, 0, size, held) && held == sum;
}

String CopyRefusedText(const TPlaceErrors& refused)
{
    std::string why;
    bool room = true;
    for (const auto& [place, error] : refused) {
        why += (why.empty() ? "" : "; ") + place + ": " + SystemErrorText(error).ToUtf8();
        room = room && (error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM || error == EROFS);
    }
    return (room ? "no room for a copy of its previous content (" : "no copy of its previous content could be made (") + ShownName(why) + ")";
}

String UserShownName(uid_t uid)
{
    struct passwd entry {}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return ShownName(found->pw_name);
    return "user " + String(std::to_string(uid));
}

// ---- Files, places and locks --------------------------------------------------------------------

bool RecordOf(const std::string& name, TRecordedFile& record)
{
    struct stat st {};
    if (!IdentityOf(name, record.Identity) || SysLstat(name.c_str(), &st) != 0) return false;
    if (st.st_ino != record.Identity.Inode) {
        errno = EAGAIN;   // another file took the name as it was looked at
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = EPERM;
        return false;
    }
    record.Size = st.st_size;
    record.Modified = st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec;
    return true;
}

bool LockForSave(int handle)
{
    const auto until = std::chrono::steady_clock::now() + LockWait;
    for (;;) {
        if (LockFile(handle, LOCK_EX | LOCK_NB)) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

String LockedText(const std::string& file, int handle)
{
    // The process is read before it is proven to hold the lock, so that what is named held it.
    struct stat held {};
    for (const std::string& process : SysFstat(handle, &held) == 0 ? LockTakersFirst(held) : std::vector<std::string>()) {
        struct stat st {};
        std::string program;
        if (SysStat(process.c_str(), &st) == 0 && std::getline(std::ifstream(process + "/comm"), program) && HoldsLockOn(process, held))
            return ShownName(file) + " is locked by " + UserShownName(st.st_uid) + " (program " + ShownName(program) + ")";
    }
    return ShownName(file) + " is locked by another program";
}

// ---- Rollback files -----------------------------------------------------------------------------

TRollback::~TRollback()
{
    if (FHandle >= 0) ::close(FHandle);
}

bool TRollback::Read(const TFilePlace& place, int target, std::string_view newBytes)
{
    const bool known = SysFstat(target, &FRead) == 0 && IdentityOf(target, FFile) && IdentityOf(place.Folder, FFolder);
    FFileName = place.Name;
    FPreviousSize = FRead.st_size;
    FNewSize = static_cast<long long>(newBytes.size());
    FNewSum = Checksum(newBytes);
    if (known && SumOf(target, 0, FPreviousSize, FPreviousSum)) return true;
    const int error = errno;
    const int change = known ? ChangeSince(target, FRead) : 0;
    return Refuse(place, change == EWOULDBLOCK ? change : error);
}

bool TRollback::Make(const TFilePlace& place, int target, std::string_view newBytes)
{
    const std::string header =
        Sealed(std::string(RollbackHead) + Field("name", place.Name) + "folder " + IdentityText(FFolder) + "\nfile " + IdentityText(FFile) +
               "\nborn " + std::to_string(FFile.Born) + "\ngeneration " + std::to_string(FFile.Generation) + "\nowner " +
               std::to_string(FFile.Owner) + "\nmode " + std::to_string(FFile.Mode) + "\nprevious " + std::to_string(FPreviousSize) + " " +
               std::to_string(FPreviousSum) + "\nnew " + std::to_string(FNewSize) + " " + std::to_string(FNewSum) + "\n");
    FPreviousAt = static_cast<off_t>(header.size());
    auto fill = [&](int handle) {
        return WriteAllAt(handle, header, 0) && CopyBytes(target, 0, handle, FPreviousAt, FPreviousSize) &&
               WriteAllAt(handle, newBytes, FPreviousAt + FPreviousSize);
    };
    // Named only once made: what stands at a name it could not take is another's.
    TPlaceErrors refused;
    FHandle = MakeRecordIn(TRecordKind::Rollback, place, fill, FName, refused);
    // What was read is the file's previous content only where the file is as it was.
    if (const int change = ChangeSince(target, FRead)) {
        if (FHandle >= 0) Drop();
        return Refuse(place, change);
    }
    if (FHandle >= 0) return true;
    FError = refused.front().second;
    FReason = CopyRefusedText(refused);
    return false;
}

// A file that changes while its previous bytes are read is written by another program, which
// took no lock (a file system that keeps none).
bool TRollback::Refuse(const TFilePlace& place, int error)
{
    FError = error ? error : EIO;
    FReason = FError == EWOULDBLOCK ? ShownName(place.Path()) + " is being written by another program" : SystemErrorText(FError);
    return false;
}

bool TRollback::PutBack(int target) const
{
    return TakeRoom(target, FPreviousSize) && CopyBytes(FHandle, FPreviousAt, target, 0, FPreviousSize) &&
           SysFtruncate(target, FPreviousSize) == 0 && SysFsync(target) == 0;
}

bool TRollback::HoldsPrevious(int target) const { return HoldsBytes(target, FPreviousSize, FPreviousSum); }
bool TRollback::HoldsNew(int target) const { return HoldsBytes(target, FNewSize, FNewSum); }

std::string TRollback::KeptBefore(const TFilePlace& place) const
{
    std::vector<std::string> copies;
    for (const std::string& folder : {place.Folder, RecordsDataFolder(false)}) {
        if (folder.empty() || !KeptCopiesIn(folder, place.Name, copies)) continue;
        for (const std::string& kept : copies) {
            if (LookAtRecord(kept) != TFound::Own) continue;
            const int handle = OpenOwnRecord(kept, O_RDONLY);
            const bool same = HoldsPrevious(handle);
            if (handle >= 0) ::close(handle);
            if (same) return kept;
        }
    }
    return std::string();
}

std::string TRollback::KeepCopy(const TFilePlace& place, TPlaceErrors* refused) const
{
    if (std::string kept = KeptBefore(place); !kept.empty()) return kept;
    for (const bool beside : {true, false}) {
        const std::string folder = beside ? place.Folder : RecordsDataFolder(true);
        int error = errno;
        std::vector<std::string> taken;
        const bool listed = !folder.empty() && KeptCopiesIn(folder, place.Name, taken);
        if (!folder.empty() && !listed) error = errno;
        for (int n = 1; listed && n <= MaxKeptCopies; ++n) {
            const std::string kept = KeptCopyName(folder, place.Name, n);
            error = EEXIST;
            if (std::find(taken.begin(), taken.end(), kept) != taken.end()) continue;
            // Made whole under a name of its own, then given this one where no file holds it (never
            // over a file nor through a link): a copy a kill stopped part-way is never left there.
            const int handle = MakeRecord(folder, kept, [&](int made) { return CopyBytes(FHandle, FPreviousAt, made, 0, FPreviousSize); });
            error = handle < 0 ? errno : 0;
            if (handle >= 0) {
                ::close(handle);
                return kept;
            }
            if (error != EEXIST) break;
        }
        if (refused) refused->emplace_back(beside ? PlaceText(place.Folder) : RecordsDataFolderName(), error);
    }
    return std::string();
}

bool TRollback::Drop()
{
    if (FName.empty()) return true;
    if (SysUnlink(FName.c_str()) != 0) return false;
    SyncFolder(FolderOf(FName));
    FName.clear();
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
    return true;
}

bool TRollback::Open(const std::string& name)
{
    FHandle = OpenOwnRecord(name, O_RDONLY);
    struct stat st {};
    if (!Noted(FHandle >= 0 && SysFstat(FHandle, &st) == 0)) return false;
    FName = name;
    std::string head;
    if (!Noted(ReadAt(FHandle, head, 0, std::min<size_t>(MaxHeaderSize, static_cast<size_t>(st.st_size))))) return false;
    std::string_view rest = head;
    FBefore = Take(rest, RollbackHead2);
    const bool named = !FBefore && Take(rest, RollbackHead);   // with the file's owner, permissions and generation
    if ((!FBefore && !named && !Take(rest, RollbackHead3)) || !TakeField(rest, "name", FFileName) || !IsPlainName(FFileName) ||
        !Take(rest, "folder ") || !TakeIdentity(rest, FFolder) || !Take(rest, "file ") || !TakeIdentity(rest, FFile) ||
        (!FBefore && (!Take(rest, "born ") || !TakeNumber(rest, FFile.Born, '\n'))) ||
        (named && (!Take(rest, "generation ") || !TakeNumber(rest, FFile.Generation, '\n') || !Take(rest, "owner ") ||
                   !TakeNumber(rest, FFile.Owner, '\n') || !Take(rest, "mode ") || !TakeNumber(rest, FFile.Mode, '\n'))) ||
        !Take(rest, "previous ") ||
        !TakeNumber(rest, FPreviousSize, ' ') || !TakeNumber(rest, FPreviousSum, '\n') || !Take(rest, "new ") ||
        !TakeNumber(rest, FNewSize, ' ') || !TakeNumber(rest, FNewSum, '\n') || !TakeSeal(head, rest) || FPreviousSize < 0 || FNewSize < 0)
        return false;
    FPreviousAt = static_cast<off_t>(head.size() - rest.size());
    TFileIdentity own;
    if (!Noted(IdentityOf(FHandle, own))) return false;
    FBorn = own.Born;
    return true;
}

bool TRollback::Whole() const
{
    if (FWhole) return *FWhole;
    struct stat st {};
    uint64_t previous = 0, made = 0;
    const bool whole = Noted(SysFstat(FHandle, &st) == 0) && st.st_size == FPreviousAt + FPreviousSize + FNewSize &&
                       SumOf(FHandle, FPreviousAt, FPreviousSize, previous) && previous == FPreviousSum &&
                       SumOf(FHandle, FPreviousAt + FPreviousSize, FNewSize, made) && made == FNewSum;
    // What could not be read is read again when next asked.
    if (whole || NotedFailure == 0) FWhole = whole;
    return whole;
}

bool TRollback::OfFolder(const std::string& folder, const TFileIdentity& identity) const
{
    if (identity.Inode != FFolder.Inode) return false;
    if (FBefore && FolderOf(FName) != folder)
        return identity.Device == FFolder.Device && FName == RecordNameBefore(TRecordKind::Rollback, RecordsDataFolderName(), FFile);
    return NamedFor(folder);
}

bool TRollback::NamedFor(const std::string& folder) const
{
    return FolderOf(FName) == folder || (!FBefore && FName == RecordName(TRecordKind::Rollback, RecordsDataFolderName(), {folder, FFileName}));
}

TRollback::TState TRollback::Examine(int target) const
{
    struct stat st {};
    if (target < 0 || !Noted(SysFstat(target, &st) == 0)) return Changed;
    const long long size = st.st_size;
    const off_t newAt = FPreviousAt + FPreviousSize;
    if (size == FPreviousSize && SameLength(target, 0, FHandle, FPreviousAt, size) == size) return Previous;
    if (size == FNewSize && SameLength(target, 0, FHandle, newAt, size) == size) return New;
    // A write in place overwrites the file from its start, its room taken first (by an earlier
    // version, past the previous end as zeros where the file system could not take it otherwise),
    // and cuts its end only once every new byte is written: the new bytes up to the cut, the
    // previous ones after it, then zeros; never shorter than the previous bytes, nor longer than the
    // longer of the two.
    // A putting back that stopped wrote the previous bytes from the start over that: the previous
    // bytes up to a point, then what the save left from there on.
    if (size < FPreviousSize || size > std::max(FPreviousSize, FNewSize)) return Changed;
    const long long back = SameLength(target, 0, FHandle, FPreviousAt, FPreviousSize);
    const long long newTo = std::min(size, FNewSize);
    const long long same = back < newTo ? SameLength(target, back, FHandle, newAt + back, newTo - back) : 0;
    if (back < 0 || same < 0) return Changed;
    const long long cut = back + same;
    const long long zerosFrom = std::max(cut, FPreviousSize);
    const bool previousAfter = cut >= FPreviousSize || SameLength(target, cut, FHandle, FPreviousAt + cut, FPreviousSize - cut) == FPreviousSize - cut;
    return previousAfter && AllZeros(target, zerosFrom, size - zerosFrom) ? Mixed : Changed;
}

TProof TRollback::IsFor(const std::string& name, int target) const
{
    TFileIdentity now;
    return Noted(IdentityOf(target, now)) ? IsFor(name, now) : TProof::Another;
}

TProof TRollback::IsFor(const std::string& name, const TFileIdentity& now) const
{
    // At another name nothing but a proof is taken: there a file nothing tells apart is another.
    const TProof proof = ProofOf(now, FFile, name == FFileName, FBorn);
    return proof == TProof::Unknown && name != FFileName ? TProof::Another : proof;
}

// ---- Set files ----------------------------------------------------------------------------------

TSetFile::~TSetFile()
{
    if (FHandle >= 0) ::close(FHandle);
}

bool TSetFile::Make(const std::string& folder, const std::vector<TSetMember>& members)
{
    TFileIdentity identity;
    if (!IdentityOf(folder, identity)) return false;
    const std::string text = SetText(identity, members);
    TPlaceErrors refused;
    FHandle = MakeRecordIn(TRecordKind::Set, {folder, std::string()}, [&](int handle) { return WriteAllAt(handle, text, 0); }, FName, refused);
    if (FHandle < 0) errno = refused.front().second;
    return FHandle >= 0;
}

void TSetFile::Drop()
{
    if (FName.empty()) return;
    SysUnlink(FName.c_str());
    SyncFolder(FolderOf(FName));
    FName.clear();
    if (FHandle >= 0) ::close(std::exchange(FHandle, -1));
}
