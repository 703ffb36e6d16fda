#pragma once
// Enhanced metafiles made of the records the metafile library writes, for the tests and the
// reader campaign's seeds: records the program's own recordings never hold.
#include <uemf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// An enhanced metafile of the given records (each freed) and an end of file, framing a picture of
// width x height pixels of a screen of 96 pixels per inch, one logical unit to the pixel.
inline std::string EnhancedMetafile(std::vector<char*> records, int32_t width, int32_t height)
{
    const U_RECTL bounds{0, 0, width - 1, height - 1};
    // the frame in hundredths of a millimetre
    const U_RECTL frame{0, 0, int32_t(int64_t(width) * 2540 / 96), int32_t(int64_t(height) * 2540 / 96)};
    char* header = U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, U_SIZEL{1920, 1440}, U_SIZEL{508, 381}, 0);
    std::string out(header, reinterpret_cast<U_EMR*>(header)->nSize);
    std::free(header);
    for (char* r : records) {
        out.append(r, reinterpret_cast<U_EMR*>(r)->nSize);
        std::free(r);
    }
    // end of file: no palette entries
    const uint32_t eof[5] = {U_EMR_EOF, 20, 0, 16, 20};
    out.append(reinterpret_cast<const char*>(eof), sizeof eof);
    const uint32_t bytes = static_cast<uint32_t>(out.size()), count = static_cast<uint32_t>(records.size() + 2);
    std::memcpy(out.data() + offsetof(U_EMRHEADER, nBytes), &bytes, 4);
    std::memcpy(out.data() + offsetof(U_EMRHEADER, nRecords), &count, 4);
    return out;
}
