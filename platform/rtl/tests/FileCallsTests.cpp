// The checksums that bind what a save records to the contents it saw.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/FileCalls.h"

// A content of 1 000 bytes has one quick checksum however it is added (in parts of multiples of 32
// bytes, the last of any size), and another where one byte differs (in the first word, in the
// middle, in the last word that is not whole), where a zero byte is added at its end, or where two
// words of it swap their lanes.
TEST(FileCalls, AQuickSumTellsContentsApartWhateverItsParts)
{
    std::string content;
    for (int i = 0; i < 1000; ++i) content += char('a' + i % 23);
    const uint64_t whole = QuickSum(content);
    for (const size_t part : {32u, 64u, 992u}) {
        TQuickSum sum;
        for (size_t at = 0; at < content.size(); at += part) sum.Add(std::string_view(content).substr(at, part));
        EXPECT_EQ(sum.Value(), whole) << part;
    }
    auto changed = [&](size_t at) {
        std::string bytes = content;
        bytes[at] ^= 1;
        return bytes;
    };
    std::string swapped = content;
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    const std::vector<std::pair<const char*, std::string>> others = {
        {"the first byte", changed(0)},      {"a byte in the middle", changed(500)}, {"the last byte", changed(999)},
        {"a zero byte more", content + '\0'}, {"two words swapped", swapped},
    };
    for (const auto& [name, bytes] : others) EXPECT_NE(QuickSum(bytes), whole) << name;
}
