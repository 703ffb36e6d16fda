#pragma once
// Names that show otherwise than they are spelt, each beside the text that shows it: a Latin-1
// byte, a line break, a right-to-left override, a blank at its end and a file literally named with
// an escape; and a bar, which shows as itself.
#include <string>

struct TShownName {
    std::string Name, Shown;
};

inline const TShownName ShownNames[] = {
    {"R\xE9sultats.out", "R\\xE9sultats.out"},   {"new\nline.out", "new\\x0Aline.out"}, {"a\xE2\x80\xAE" "b.out", "a\\u202Eb.out"},
    {"trail.out ", "trail.out\\x20"},            {"lit\\x41.out", "lit\\\\x41.out"},    {"a|b.out", "a|b.out"},
};
