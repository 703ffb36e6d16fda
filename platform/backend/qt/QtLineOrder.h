#pragma once
// The order the toolkit gives a line's characters when it draws the line: the direction it reads
// the line in, and the level of each character, the runs of odd levels read right to left.
#include <QString>
#include <optional>
#include <vector>

namespace qtbackend {

// A line's direction and the level of each of its UTF-16 units: 0 read left to right in a line
// read so, 1 read right to left, 2 a letter read left to right or a number among letters read
// right to left.  A run of units of one level or more is reversed, then each run of units of two.
struct TLineOrder {
    bool RightToLeft = false;
    std::vector<unsigned char> Levels;
};
// The order of a line as the toolkit resolves its directions, the line read as its first letter
// of either direction (left to right where it has none) unless told; none for a line of explicit
// embeddings, overrides, isolates or paragraphs, whose directions it leaves to the toolkit.
std::optional<TLineOrder> LineOrder(const QString& line, std::optional<bool> rightToLeft = std::nullopt);

}  // namespace qtbackend
