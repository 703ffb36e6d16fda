#pragma once
// Windows metafiles made of the records the metafile library writes, for the tests, the
// benchmarks and the reader campaign's seeds.
#include <uwmf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A Windows metafile of the given records (each freed) and an end of file, its header counting
// `objects` objects: with `inches`, a placeable header giving the picture's size in inches at
// `unitsPerInch` logical units, else a plain header.
inline std::string WindowsMetafile(std::vector<char*> records, uint16_t objects, const U_PAIRF* inches = nullptr,
                                   unsigned unitsPerInch = 0)
{
    U_PAIRF size = inches ? *inches : U_PAIRF{0, 0};
    char* header = U_WMRHEADER_set(inches ? &size : nullptr, unitsPerInch);
    const size_t headerSize = inches ? 40 : 18;
    std::string out(header, headerSize);
    std::free(header);
    records.push_back(U_WMREOF_set());
    for (char* r : records) {
        out.append(r, U_wmr_size(reinterpret_cast<U_METARECORD*>(r)));
        std::free(r);
    }
    const size_t at = headerSize - 18;   // the metafile header, after the placeable one
    const uint32_t words = static_cast<uint32_t>(out.size() - at) / 2;
    std::memcpy(out.data() + at + 6, &words, 4);
    std::memcpy(out.data() + at + 10, &objects, 2);
    return out;
}
