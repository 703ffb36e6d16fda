/*
 * Implements byte streams over memory, files, Windows-1252 text and registered resources. The base
 * class builds its helpers on the virtual Read, Write and Seek, so a descendant supplies those
 * three and inherits exact-count transfers, copying and sizing. Low-level calls report short
 * transfers by their return value; ReadBuffer and WriteBuffer turn a short count into an
 * exception. Resources live in one process-wide table guarded by a mutex, and must be registered
 * before a stream is opened on them.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"

// ---------------------------------------------------------------- TStream

Int64 TStream::Size()
{
    // Measures by seeking to the end, then puts the position back, so the caller's place is kept.
    // This needs a Seek that returns the new position.
    Int64 position = Seek(0, soFromCurrent);
    Int64 size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

// By default a resize request is ignored; TMemoryStream and TFileStream override this.
void TStream::SetSize(Int64 /*newSize*/) {}

void TStream::ReadBuffer(void* buffer, Integer count)
{
    // Bytes moved before the shortfall stay moved: the position is not rolled back when this
    // throws.
    if (Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Integer count)
{
    if (Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream& source, Int64 count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Kept apart because count runs down to zero in the loop.
    const Int64 total = count;
    // At most 0xF000 (61440) bytes are held at once: copying 100000 bytes takes one pass of 61440
    // and one of 38560. An empty source gives an empty buffer and the loop is skipped.
    std::vector<Byte> buffer(static_cast<size_t>(std::min<Int64>(count, 0xF000)));
    while (count > 0) {
        Integer n = static_cast<Integer>(std::min<Int64>(count, static_cast<Int64>(buffer.size())));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

// ---------------------------------------------------------------- TMemoryStream

Integer TMemoryStream::Read(void* buffer, Integer count)
{
    // Negative after a seek past the end, which then reads as no data.
    Int64 available = Size() - FPosition;
    if (count <= 0 || available <= 0)
        return 0;
    Integer n = static_cast<Integer>(std::min<Int64>(count, available));
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

Integer TMemoryStream::Write(const void* buffer, Integer count)
{
    if (count <= 0)
        return 0;
    // Overwrites in place and grows only for the part past the end: with 10 bytes, writing 5 at
    // position 8 gives a size of 13.
    Int64 end = FPosition + count;
    if (end > Size())
        FData.resize(static_cast<size_t>(end));   // a gap after a seek past the end reads as zeros
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case soFromBeginning: FPosition = offset; break;
    case soFromCurrent: FPosition += offset; break;
    case soFromEnd: FPosition = Size() + offset; break;
    }
    // A seek before the start lands on 0, unlike TFileStream, which keeps its old position. Past
    // the end is allowed and changes no size until a write.
    if (FPosition < 0)
        FPosition = 0;
    return FPosition;
}

void TMemoryStream::SetSize(Int64 newSize)
{
    // Growth adds zero bytes; a negative size empties the stream. The position moves only if it
    // would lie past the new end.
    FData.resize(static_cast<size_t>(std::max<Int64>(newSize, 0)));
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    Int64 size = source.Size();
    // Read into a separate buffer first, so a failed read throws with the old content and position
    // intact.
    std::vector<Byte> data(static_cast<size_t>(size));
    source.ReadBuffer(data.data(), static_cast<Integer>(size));
    FData = std::move(data);
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& dest) const
{
    dest.WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}

void TMemoryStream::LoadFromFile(const String& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const String& fileName) const
{
    SaveBytesToFile(fileName, std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()));
}

void SaveBytesToFile(const String& fileName, std::string_view bytes)
{
    if (const TSaveFailure failure = WriteWholeFile(fileName, bytes); failure.Error)
        throw EFCreateError("Cannot create file \"" + ShownName(fileName) + "\". " + SaveFailureText(failure));
}

// ---------------------------------------------------------------- TFileStream

TFileStream::TFileStream(const String& fileName, Word mode) : FFileName(fileName)
{
    const std::string path = fileName.ToUtf8();
    // fmCreate is several bits, so all of them must be set; the low mode bits are then not looked
    // at.
    if ((mode & fmCreate) == fmCreate) {
        FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0)
            throw EFCreateError("Cannot create file \"" + ShownName(fileName) + "\". " + std::strerror(errno));
        return;
    }
    int flags = O_RDONLY;
    // The low two bits choose the access, which drops any share flag: 0x0022 & 0x3 is 2, read and
    // write.
    if ((mode & 0x3) == fmOpenWrite)
        flags = O_WRONLY;
    else if ((mode & 0x3) == fmOpenReadWrite)
        flags = O_RDWR;
    FHandle = ::open(path.c_str(), flags | O_CLOEXEC);
    if (FHandle >= 0) {
        struct stat info {};
        // POSIX lets a directory be opened read-only, so that is refused here rather than at the
        // first read. The handle must be closed by hand, since the destructor does not run when a
        // constructor throws.
        if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            // Set after close, which may itself change errno, so that the message below gives this
            // reason.
            errno = EISDIR;
        }
    }
    if (FHandle < 0)
        throw EFOpenError("Cannot open file \"" + ShownName(fileName) + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

Integer TFileStream::Read(void* buffer, Integer count)
{
    if (count <= 0)
        return 0;
    Integer done = 0;
    auto* bytes = static_cast<Byte*>(buffer);
    while (done < count) {
        // One call may deliver less than asked, so the loop goes on until count is reached, the
        // file ends or an error occurs. An interrupted call is retried; other errors just end the
        // loop with the bytes so far.
        ssize_t n = ::read(FHandle, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Integer TFileStream::Write(const void* buffer, Integer count)
{
    if (count <= 0)
        return 0;
    Integer done = 0;
    const auto* bytes = static_cast<const Byte*>(buffer);
    while (done < count) {
        ssize_t n = ::write(FHandle, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin)
{
    int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    off_t result = ::lseek(FHandle, static_cast<off_t>(offset), whence);
    if (result < 0)   // before the start: stay where we are
        result = ::lseek(FHandle, 0, SEEK_CUR);
    return static_cast<Int64>(result);
}

void TFileStream::SetSize(Int64 newSize)
{
    // ftruncate does not move the file offset, so a position past the new end is pulled back
    // afterwards. A negative size makes it fail, and this throws.
    if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0)
        throw EWriteError("Stream write error");
    if (Position() > newSize)
        SetPosition(newSize);
}

// ---------------------------------------------------------------- TStringStream

TStringStream::TStringStream(const String& text)
{
    WriteString(text);
    // Rewound so that reading starts at the text; a WriteString straight after construction
    // therefore overwrites it: "XY" over "abcdef" gives "XYcdef".
    SetPosition(0);
}

String TStringStream::DataString() const
{
    // Takes the whole content, whatever the position.
    const std::vector<Byte>& bytes = Bytes();
    return String(Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

void TStringStream::WriteString(const String& text)
{
    std::string bytes = Utf16ToCp1252(text.u16());
    WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// ---------------------------------------------------------------- resources

namespace {

struct ResourceTable {
    std::mutex Lock;
    std::map<std::pair<String, String>, std::vector<Byte>> Entries;   // keys in upper case
};

ResourceTable& Resources()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static ResourceTable table;
    return table;
}

std::pair<String, String> ResourceKey(const String& name, const String& type)
{
    return {AnsiUpperCase(name), AnsiUpperCase(type)};
}

}  // namespace

void RegisterResource(const String& name, const String& type, std::span<const Byte> bytes)
{
    ResourceTable& table = Resources();
    std::lock_guard guard(table.Lock);
    // The bytes are copied, so the caller's span need not outlive the call.
    table.Entries[ResourceKey(name, type)] = std::vector<Byte>(bytes.begin(), bytes.end());
}

bool ResourceExists(const String& name, const String& type)
{
    ResourceTable& table = Resources();
    std::lock_guard guard(table.Lock);
    return table.Entries.contains(ResourceKey(name, type));
}

String ResourceIDName(Integer id) { return "#" + IntToStr(id); }

TResourceStream::TResourceStream(const String& name, const String& type)
{
    ResourceTable& table = Resources();
    // Held until the copy below is done, because a concurrent registration of the same key would
    // replace the bytes being read.
    std::lock_guard guard(table.Lock);
    auto it = table.Entries.find(ResourceKey(name, type));
    if (it == table.Entries.end())
        throw EResNotFound("Resource " + name + " not found");
    // The qualified call is essential: WriteBuffer would dispatch to this class's own Write, which
    // throws. The stream keeps its own copy, unaffected by later registrations.
    TMemoryStream::Write(it->second.data(), static_cast<Integer>(it->second.size()));
    SetPosition(0);
}

Integer TResourceStream::Write(const void* /*buffer*/, Integer /*count*/)
{
    throw EStreamError("Can't write to a read-only resource stream");
}
