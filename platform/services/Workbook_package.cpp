// The written package read back before it takes a workbook's place. The workbook library writes
// each part to a file of its own in the temp folder and packs it from there without checking
// those writes: a part cut short by a full folder is packed whole with its own checksum, so the
// XML of every part is read too.
#include <libxml/parser.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/Workbook.h"

namespace {

uint32_t U16(std::string_view bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}
uint32_t U32(std::string_view bytes, size_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }

// The signatures and fixed sizes of the zip records: a member's local header, its entry in the
// central directory and the directory's end.
constexpr uint32_t LocalHeader = 0x04034b50, CentralHeader = 0x02014b50, DirectoryEnd = 0x06054b50;
constexpr size_t LocalHeaderSize = 30, CentralHeaderSize = 46, DirectoryEndSize = 22;
constexpr uint32_t Stored = 0, Deflated = 8;
// Deflate packs at most 1032 bytes into one.
constexpr uint64_t MostInflation = 1032;

// A member's data unpacked, when it unpacks to exactly `size` bytes.
std::optional<std::string> Unpacked(std::string_view data, uint32_t method, uint32_t size)
{
    if (method == Stored) return data.size() == size ? std::optional<std::string>(data) : std::nullopt;
    if (method != Deflated || size > data.size() * MostInflation) return std::nullopt;
    std::string text(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

bool IsXmlPart(std::string_view name)
{
    for (const std::string_view extension : {".xml", ".rels", ".vml"})
        if (name.size() > extension.size() && name.substr(name.size() - extension.size()) == extension) return true;
    return false;
}

bool IsWellFormedXml(const std::string& text)
{
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) return false;
    xmlFreeDoc(document);
    return true;
}

// The member whose directory entry starts at `entry` is whole: its local header names it as the
// entry does, its data lies before the directory and unpacks to the entry's size and CRC-32, and
// an XML part is well-formed.
bool MemberIsWhole(std::string_view package, size_t entry, size_t directory)
{
    const uint32_t method = U16(package, entry + 10), crc = U32(package, entry + 16);
    const uint32_t packedSize = U32(package, entry + 20), size = U32(package, entry + 24);
    const std::string_view name = package.substr(entry + CentralHeaderSize, U16(package, entry + 28));
    const size_t local = U32(package, entry + 42);
    if (local + LocalHeaderSize > directory || U32(package, local) != LocalHeader || U16(package, local + 8) != method ||
        package.substr(local + LocalHeaderSize, U16(package, local + 26)) != name)
        return false;
    const size_t data = local + LocalHeaderSize + U16(package, local + 26) + U16(package, local + 28);
    if (data > directory || directory - data < packedSize) return false;
    const std::optional<std::string> text = Unpacked(package.substr(data, packedSize), method, size);
    if (!text || crc32(0, reinterpret_cast<const Bytef*>(text->data()), static_cast<uInt>(text->size())) != crc)
        return false;
    return !IsXmlPart(name) || IsWellFormedXml(*text);
}

}  // namespace

// The package ends with the end of its central directory (the library writes no comment), the
// directory lies just before it and lists every member.
bool XlsxPackageIsWhole(std::string_view package, Int64* unpacked)
{
    if (unpacked) *unpacked = 0;
    if (package.size() < DirectoryEndSize) return false;
    const size_t end = package.size() - DirectoryEndSize;
    const uint32_t members = U16(package, end + 10), directorySize = U32(package, end + 12);
    const size_t directory = U32(package, end + 16);
    if (U32(package, end) != DirectoryEnd || U16(package, end + 20) != 0 || members == 0 ||
        U16(package, end + 8) != members || directory > end || end - directory != directorySize)
        return false;
    size_t entry = directory;
    for (uint32_t i = 0; i < members; ++i) {
        if (end - entry < CentralHeaderSize || U32(package, entry) != CentralHeader) return false;
        const size_t entrySize =
            CentralHeaderSize + U16(package, entry + 28) + U16(package, entry + 30) + U16(package, entry + 32);
        if (end - entry < entrySize) return false;
        if (unpacked) *unpacked += U32(package, entry + 24);
        if (!MemberIsWhole(package, entry, directory)) return false;
        entry += entrySize;
    }
    return entry == end;
}
