/*
 * Carries out Pascal-style file calls on plain POSIX descriptors and reports failures through one
 * pending code per thread. Opening goes through OpenFile, which sets Handle and State; the later
 * calls look at State before they use the descriptor. Binary records move straight between the
 * caller's memory and the descriptor, while text passes through Buffer, which holds read-ahead for
 * an input file and unwritten text for an output file. A pending code stops opening and moving
 * data on the thread's other files too, so a caller asks IOResult after a step before going on.
 */
#include "platform/rtl/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/SysFormat.h"

namespace {

// Shared by all files of the thread, not kept per file: a failure on one file holds up work on
// another until IOResult clears it.
thread_local int InOutRes = 0;

constexpr int ioFileNotFound = 2;
constexpr int ioPathNotFound = 3;
constexpr int ioAccessDenied = 5;
constexpr int ioReadError = 100;
constexpr int ioWriteError = 101;
constexpr int ioNotAssigned = 102;
constexpr int ioNotOpen = 103;
constexpr int ioNotOpenForInput = 104;
constexpr int ioNotOpenForOutput = 105;
constexpr int ioInvalidNumber = 106;
constexpr int ioNegativeSeek = 131;

constexpr size_t TextBufferSize = 64 * 1024;

// Records the code unless an earlier one is still pending.
void SetError(int code)
{
    if (InOutRes == 0)
        InOutRes = code;
}

// ENOENT also covers a missing folder, so "a/b.txt" without "a" gives 2; code 3 comes only where a
// part of the path is not a folder.
int OpenErrorCode(int error)
{
    switch (error) {
    case ENOENT: return ioFileNotFound;
    case ENOTDIR: return ioPathNotFound;
    default: return ioAccessDenied;
    }
}

// Opens the assigned file; false (with the error recorded) when it cannot.
bool OpenFile(TFileRec& f, int flags, TFileState state)
{
    if (InOutRes != 0)
        return false;
    if (!f.Assigned) {
        SetError(ioNotAssigned);
        return false;
    }
    // Handle is overwritten below, so the earlier descriptor has to be released first or it would
    // leak.
    if (f.State != TFileState::Closed)
        CloseFile(f);
    f.Handle = ::open(f.Name.ToUtf8().c_str(), flags | O_CLOEXEC, 0666);
    if (f.Handle >= 0) {
        struct stat info {};
        // A folder can be opened with O_RDONLY, so it is turned away here. errno is set by hand
        // because neither fstat nor a successful close leaves a fitting error for OpenErrorCode.
        if (::fstat(f.Handle, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(f.Handle);
            f.Handle = -1;
            errno = EACCES;
        }
    }
    if (f.Handle < 0) {
        SetError(OpenErrorCode(errno));
        return false;
    }
    f.State = state;
    return true;
}

// Moves up to count bytes; the number moved, -1 on a system error.
long ReadBytes(int handle, void* buffer, size_t count)
{
    // The system may hand over fewer bytes than asked, so reading goes on until count is reached
    // or the file ends. A short result therefore means the end of the file, not an error.
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(handle, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

// A partial write is continued where it stopped, so the result is count or -1. After -1 some of
// the bytes may already be in the file.
long WriteBytes(int handle, const void* buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(handle, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool IsOpen(const TFileRec& f)
{
    if (f.State != TFileState::Closed)
        return true;
    SetError(ioNotOpen);
    return false;
}

}  // namespace

// Reading the code clears it, so a second call gives 0; a caller that needs the code twice must
// keep it.
int IOResult()
{
    int code = InOutRes;
    InOutRes = 0;
    return code;
}

// FlushOutput is not called here, as a base destructor would reach only the empty base version;
// TextFile's own destructor has written its text by then.
TFileRec::~TFileRec()
{
    if (Handle >= 0)
        ::close(Handle);
}

void AssignFile(TFileRec& f, const String& name)
{
    if (f.State != TFileState::Closed)
        CloseFile(f);
    f.Name = name;
    f.Assigned = true;
}

void CloseFile(TFileRec& f)
{
    if (f.State == TFileState::Closed) {
        SetError(ioNotOpen);
        return;
    }
    // Flushing needs the open handle and the Output state, so it comes before both are given up.
    // The file is marked closed even when close reports an error, which keeps the descriptor from
    // being closed twice.
    f.FlushOutput();
    if (::close(f.Handle) != 0)
        SetError(ioWriteError);
    f.Handle = -1;
    f.State = TFileState::Closed;
}

// ---------------------------------------------------------------- binary files

void Reset(TBinaryFile& f, Integer recSize)
{
    if (InOutRes != 0)
        return;
    // A size of at least 1 keeps the divisions by RecSize in the other calls from dividing by
    // zero.
    f.RecSize = recSize > 0 ? recSize : 1;
    if (OpenFile(f, O_RDWR, TFileState::InOut))
        return;
    // A file we may not write is still read.
    if (InOutRes == ioAccessDenied) {
        // OpenFile refuses while a code is pending, so the 5 is cleared for the second try, which
        // records its own code if it fails too.
        InOutRes = 0;
        OpenFile(f, O_RDONLY, TFileState::Input);
    }
}

void Rewrite(TBinaryFile& f, Integer recSize)
{
    if (InOutRes != 0)
        return;
    f.RecSize = recSize > 0 ? recSize : 1;
    OpenFile(f, O_RDWR | O_CREAT | O_TRUNC, TFileState::InOut);
}

namespace {

// count records; returns the whole records moved.
Integer MoveRecords(TBinaryFile& f, void* readBuffer, const void* writeBuffer, Integer count)
{
    if (InOutRes != 0 || count <= 0)
        return 0;
    if (!IsOpen(f))
        return 0;
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(f.RecSize);
    long moved;
    // A non-null readBuffer selects reading. No state check is needed there, since both states of
    // an open binary file allow reading.
    if (readBuffer) {
        moved = ReadBytes(f.Handle, readBuffer, bytes);
        if (moved < 0)
            SetError(ioReadError);
    } else {
        if (f.State == TFileState::Input) {
            SetError(ioAccessDenied);
            return 0;
        }
        moved = WriteBytes(f.Handle, writeBuffer, bytes);
        if (moved < 0)
            SetError(ioWriteError);
    }
    // Only whole records count: with RecSize 128, count 3 and 300 bytes left, the result is 2,
    // though 44 more bytes are in the buffer and the file position has moved past them.
    return moved < 0 ? 0 : static_cast<Integer>(moved / f.RecSize);
}

}  // namespace

void BlockRead(TBinaryFile& f, void* buffer, Integer count, Integer& countDone)
{
    countDone = MoveRecords(f, buffer, nullptr, count);
}

void BlockRead(TBinaryFile& f, void* buffer, Integer count)
{
    Integer done = MoveRecords(f, buffer, nullptr, count);
    // When MoveRecords refused the call, done is 0 but its code, such as 103, is already pending,
    // and SetError keeps that one.
    if (done < count)
        SetError(ioReadError);
}

void BlockWrite(TBinaryFile& f, const void* buffer, Integer count, Integer& countDone)
{
    countDone = MoveRecords(f, nullptr, buffer, count);
}

void BlockWrite(TBinaryFile& f, const void* buffer, Integer count)
{
    Integer done = MoveRecords(f, nullptr, buffer, count);
    if (done < count)
        SetError(ioWriteError);
}

void Seek(TBinaryFile& f, Int64 recNo)
{
    if (InOutRes != 0 || !IsOpen(f))
        return;
    if (recNo < 0) {
        SetError(ioNegativeSeek);
        return;
    }
    // Record 3 of 128 bytes starts at byte 384. A position beyond the end is accepted; a write
    // there leaves a gap that reads as zeros.
    if (::lseek(f.Handle, static_cast<off_t>(recNo * f.RecSize), SEEK_SET) < 0)
        SetError(ioReadError);
}

Int64 FilePos(TBinaryFile& f)
{
    if (!IsOpen(f))
        return -1;
    return static_cast<Int64>(::lseek(f.Handle, 0, SEEK_CUR)) / f.RecSize;
}

Int64 FileSize(TBinaryFile& f)
{
    if (!IsOpen(f))
        return -1;
    struct stat info {};
    if (::fstat(f.Handle, &info) != 0)
        return -1;
    return static_cast<Int64>(info.st_size) / f.RecSize;
}

bool Eof(TBinaryFile& f)
{
    if (!IsOpen(f) || InOutRes != 0)
        return true;
    // Both sides are in whole records, so a partial record at the end is not seen: in a 300-byte
    // file of 128-byte records, Eof is true from byte 256.
    return FilePos(f) >= FileSize(f);
}

// ---------------------------------------------------------------- text files

namespace {

void OpenText(TextFile& f, int flags, TFileState state)
{
    f.Buffer.clear();
    f.BufferPos = 0;
    OpenFile(f, flags, state);
}

bool CanRead(TextFile& f)
{
    if (InOutRes != 0 || !IsOpen(f))
        return false;
    if (f.State != TFileState::Input) {
        SetError(ioNotOpenForInput);
        return false;
    }
    return true;
}

bool CanWrite(TextFile& f)
{
    if (InOutRes != 0 || !IsOpen(f))
        return false;
    if (f.State != TFileState::Output) {
        SetError(ioNotOpenForOutput);
        return false;
    }
    return true;
}

// The next byte without taking it; -1 at the end of the file (or on error).
int Peek(TextFile& f)
{
    // Refills only once the read-ahead is used up. At the end of the file Buffer is left empty, so
    // the next call asks the system again. Callers may advance BufferPos only after a result other
    // than -1.
    if (f.BufferPos >= f.Buffer.size()) {
        f.Buffer.resize(TextBufferSize);
        long n = ReadBytes(f.Handle, f.Buffer.data(), TextBufferSize);
        if (n < 0) {
            SetError(ioReadError);
            n = 0;
        }
        f.Buffer.resize(static_cast<size_t>(n));
        f.BufferPos = 0;
        if (n == 0)
            return -1;
    }
    // Taken as unsigned so that byte 0xFF gives 255 and is not mistaken for the -1 of the end.
    return static_cast<unsigned char>(f.Buffer[f.BufferPos]);
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

// Skips blanks and line ends and takes the following word.
std::string ReadToken(TextFile& f)
{
    // The blank that ends a word is left in place: from "12 CR LF 34" the first call takes 12, and
    // the second skips the line end and takes 34. At the end of the file -1 is not blank, so both
    // loops stop.
    while (IsBlank(Peek(f)))
        ++f.BufferPos;
    std::string token;
    for (int c = Peek(f); c >= 0 && !IsBlank(c); c = Peek(f)) {
        token += static_cast<char>(c);
        ++f.BufferPos;
    }
    return token;
}

void PutBytes(TextFile& f, const std::string& bytes)
{
    f.Buffer += bytes;
    if (f.Buffer.size() >= TextBufferSize)
        Flush(f);
}

String PadLeft(const String& s, int width)
{
    return width > s.Length() ? StringOfChar(u' ', width - s.Length()) + s : s;
}

// Reads a number token into value through Val; error 106 when it is none.
template <class T>
void ReadNumber(TextFile& f, T& value)
{
    value = 0;
    if (!CanRead(f))
        return;
    const std::string token = ReadToken(f);
    // No word before the end of the file leaves 0 without an error.
    if (token.empty())
        return;
    int code = 0;
    Val(String(Cp1252ToUtf16(token)), value, code);
    if (code != 0) {
        value = 0;
        SetError(ioInvalidNumber);
    }
}

}  // namespace

TextFile::~TextFile()
{
    if (State == TFileState::Output)
        FlushOutput();
}

void TextFile::FlushOutput()
{
    // CloseFile calls this for input files as well, where Flush would record 105.
    if (State == TFileState::Output)
        Flush(*this);
}

void Reset(TextFile& f)
{
    OpenText(f, O_RDONLY, TFileState::Input);
}

void Rewrite(TextFile& f)
{
    OpenText(f, O_WRONLY | O_CREAT | O_TRUNC, TFileState::Output);
}

void Append(TextFile& f)
{
    // Without O_CREAT a missing file is error 2 rather than a new file.
    OpenText(f, O_WRONLY | O_APPEND, TFileState::Output);
}

void Flush(TextFile& f)
{
    if (!CanWrite(f)) {
        // With an error pending the waiting text is dropped, so the code must be cleared before
        // CloseFile if that text is still to reach the file.
        f.Buffer.clear();
        return;
    }
    if (WriteBytes(f.Handle, f.Buffer.data(), f.Buffer.size()) != static_cast<long>(f.Buffer.size()))
        SetError(ioWriteError);
    f.Buffer.clear();
}

void Write(TextFile& f, const String& s, int width)
{
    if (CanWrite(f))
        PutBytes(f, Utf16ToCp1252(PadLeft(s, width).u16()));
}

void WriteBytes(TextFile& f, std::string_view bytes)
{
    if (!CanWrite(f))
        return;
    if (f.Buffer.size() + bytes.size() < TextBufferSize) {
        f.Buffer.append(bytes);
        return;
    }
    // Waiting text goes out first to keep the order: with 60000 bytes waiting and 10000 more, the
    // sum passes 65536 and both are written now. If the flush fails, the new bytes are held back.
    Flush(f);
    if (InOutRes == 0 && WriteBytes(f.Handle, bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        SetError(ioWriteError);
}

void Write(TextFile& f, const char* s, int width) { Write(f, String(s), width); }
void Write(TextFile& f, char16_t c, int width) { Write(f, String::FromChar(c), width); }
void Write(TextFile& f, char c, int width)
{
    // The byte is decoded as Windows-1252 because Write of a String encodes it back.
    Write(f, String(Cp1252ToUtf16(std::string(1, c))), width);
}

void Write(TextFile& f, Extended value, int width, int decimals)
{
    // A negative width means none was given. Str does the padding here, so Write gets its default
    // width of 0.
    if (decimals >= 0)
        Write(f, Str(value, width < 0 ? 0 : width, decimals));
    else
        Write(f, Str(value, width < 0 ? 23 : width));
}

void Writeln(TextFile& f)
{
    if (CanWrite(f))
        PutBytes(f, "\r\n");
}

void Read(TextFile& f, String& s)
{
    s = String();
    if (!CanRead(f))
        return;
    std::string line;
    // The line end is not taken, so repeated calls without Readln keep giving an empty string.
    for (int c = Peek(f); c >= 0 && !IsLineEnd(c); c = Peek(f)) {
        line += static_cast<char>(c);
        ++f.BufferPos;
    }
    s = String(Cp1252ToUtf16(line));
}

void Read(TextFile& f, char16_t& c)
{
    c = 0;
    if (!CanRead(f))
        return;
    int b = Peek(f);
    if (b < 0) {
        c = 0x1A;   // the end-of-file character, as the platform gives
        return;
    }
    ++f.BufferPos;
    c = Cp1252ToUtf16(std::string(1, static_cast<char>(b)))[0];
}

void Read(TextFile& f, Integer& value) { ReadNumber(f, value); }
void Read(TextFile& f, double& value) { ReadNumber(f, value); }
void Read(TextFile& f, Extended& value) { ReadNumber(f, value); }

void Readln(TextFile& f)
{
    if (!CanRead(f))
        return;
    int c = Peek(f);
    while (c >= 0 && !IsLineEnd(c)) {
        ++f.BufferPos;
        c = Peek(f);
    }
    // CR and LF are tested one after the other so that a pair counts as one line end, even where
    // the buffer is refilled between them. After a lone CR the next character stays.
    if (c == '\r') {
        ++f.BufferPos;
        c = Peek(f);
    }
    if (c == '\n')
        ++f.BufferPos;
}

bool Eof(TextFile& f)
{
    // An output file answers true before Peek is reached, which would take its unwritten text for
    // input.
    if (!IsOpen(f) || InOutRes != 0 || f.State != TFileState::Input)
        return true;
    return Peek(f) < 0;
}

bool Eoln(TextFile& f)
{
    if (!IsOpen(f) || InOutRes != 0 || f.State != TFileState::Input)
        return true;
    int c = Peek(f);
    return c < 0 || IsLineEnd(c);
}
