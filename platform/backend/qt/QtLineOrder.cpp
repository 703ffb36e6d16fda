// The directions of a line's characters, resolved as the toolkit resolves them: each character
// takes its class; numbers, their signs and marks take theirs from the characters before them;
// paired brackets from what they enclose and what goes before them; blanks and other signs from
// the strong characters around them, and where those differ, the line's; format characters count
// for nothing.  Then letters read right to left take level 1, numbers level 2, and letters read
// left to right the line's level, or 2 in a line read right to left.
#include "platform/backend/qt/QtLineOrder.h"

#include <algorithm>
#include <utility>

namespace qtbackend {

namespace {

using TBidiClass = QChar::Direction;

bool IsNeutralClass(TBidiClass d) { return d == QChar::DirS || d == QChar::DirWS || d == QChar::DirON; }

// The direction a resolved class gives the blanks and brackets near it: left to right, right to
// left (numbers reading as such), or none.
TBidiClass StrongClass(TBidiClass d)
{
    if (d == QChar::DirL) return QChar::DirL;
    if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirEN || d == QChar::DirAN) return QChar::DirR;
    return QChar::DirON;
}

// The class of each unit, both units of a character of two taking the character's.
std::vector<TBidiClass> BidiClasses(const QString& line)
{
    std::vector<TBidiClass> classes(size_t(line.size()));
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            classes[size_t(i)] = classes[size_t(i) + 1] = QChar::direction(QChar::surrogateToUcs4(line[i], line[i + 1]));
            ++i;
        } else {
            classes[size_t(i)] = line[i].direction();
        }
    }
    return classes;
}

// The weak classes resolved, the line reading `own` way (the class of its ends): marks take the
// class before them; a European number after Arabic letters is an Arabic one; Arabic letters read
// right to left; a sign between two numbers of a kind, and currency signs beside European
// numbers, are numbers; other signs are neutral; a European number after letters read left to
// right is read so.
void ResolveWeak(std::vector<TBidiClass>& t, TBidiClass own)
{
    const size_t n = t.size();
    TBidiClass before = own;
    for (TBidiClass& d : t) {
        if (d == QChar::DirNSM) d = before;
        before = d;
    }
    TBidiClass strong = own;
    for (TBidiClass& d : t) {
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL) strong = d;
        else if (d == QChar::DirEN && strong == QChar::DirAL) d = QChar::DirAN;
    }
    for (TBidiClass& d : t)
        if (d == QChar::DirAL) d = QChar::DirR;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i - 1] == QChar::DirEN && t[i + 1] == QChar::DirEN && (t[i] == QChar::DirES || t[i] == QChar::DirCS))
            t[i] = QChar::DirEN;
        else if (t[i - 1] == QChar::DirAN && t[i + 1] == QChar::DirAN && t[i] == QChar::DirCS)
            t[i] = QChar::DirAN;
    }
    for (size_t i = 0; i < n;) {
        size_t end = i;
        while (end < n && t[end] == QChar::DirET) ++end;
        if (end > i && ((i > 0 && t[i - 1] == QChar::DirEN) || (end < n && t[end] == QChar::DirEN)))
            std::fill(t.begin() + ptrdiff_t(i), t.begin() + ptrdiff_t(end), QChar::DirEN);
        i = std::max(end, i + 1);
    }
    for (TBidiClass& d : t)
        if (d == QChar::DirES || d == QChar::DirET || d == QChar::DirCS) d = QChar::DirON;
    strong = own;
    for (TBidiClass& d : t) {
        if (d == QChar::DirL || d == QChar::DirR) strong = d;
        else if (d == QChar::DirEN && strong == QChar::DirL) d = QChar::DirL;
    }
}

// The paired brackets resolved (up to 63 open at once): a pair enclosing a letter read the line's
// way reads so; one enclosing only letters and numbers read the other way reads so where such a
// letter or number goes before it, else the line's way; the marks on a bracket go with it.
void ResolveBrackets(const QString& line, const std::vector<TBidiClass>& original, std::vector<TBidiClass>& t, TBidiClass own)
{
    const qsizetype n = line.size();
    std::vector<std::pair<qsizetype, qsizetype>> pairs;
    std::vector<std::pair<char16_t, qsizetype>> open;   // the closing bracket awaited, where its pair opened
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (t[size_t(i)] != QChar::DirON || c.mirroredChar() == c) continue;
        if (c.category() == QChar::Punctuation_Open) {
            if (open.size() == 63) break;
            open.push_back({c.mirroredChar().unicode(), i});
        } else if (c.category() == QChar::Punctuation_Close) {
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].first == c.unicode()) {
                    pairs.push_back({open[k].second, i});
                    open.resize(k);
                    break;
                }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [first, last] : pairs) {
        bool with = false, against = false;
        for (qsizetype i = first + 1; i < last; ++i) {
            const TBidiClass strong = StrongClass(t[size_t(i)]);
            with = with || strong == own;
            against = against || (strong != own && strong != QChar::DirON);
        }
        if (!with && !against) continue;
        TBidiClass to = own;
        if (!with) {
            for (qsizetype i = first; i-- > 0;)
                if (StrongClass(t[size_t(i)]) != QChar::DirON) {
                    to = StrongClass(t[size_t(i)]);
                    break;
                }
        }
        for (const qsizetype bracket : {first, last}) {
            t[size_t(bracket)] = to;
            for (qsizetype i = bracket + 1; i < n && original[size_t(i)] == QChar::DirNSM; ++i) t[size_t(i)] = to;
        }
    }
}

}  // namespace

std::optional<TLineOrder> LineOrder(const QString& line, std::optional<bool> rightToLeft)
{
    // format characters (joiners and the like) count for nothing: the others' directions are
    // resolved without them, and each reads as the character before it
    const std::vector<TBidiClass> classes = BidiClasses(line);
    QString others;
    std::vector<qsizetype> at;   // where each of the others lies in the line
    for (qsizetype i = 0; i < line.size(); ++i) {
        switch (classes[size_t(i)]) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
        case QChar::DirB: return std::nullopt;
        case QChar::DirBN: continue;
        default: break;
        }
        others += line[i];
        at.push_back(i);
    }
    TLineOrder order;
    order.RightToLeft = rightToLeft ? *rightToLeft : line.isRightToLeft();
    const TBidiClass own = order.RightToLeft ? QChar::DirR : QChar::DirL;
    const std::vector<TBidiClass> original = BidiClasses(others);
    std::vector<TBidiClass> t = original;
    ResolveWeak(t, own);
    ResolveBrackets(others, original, t, own);
    // a run of blanks and signs reads as the characters on both sides of it where they read alike,
    // else as the line
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        if (!IsNeutralClass(t[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsNeutralClass(t[end])) ++end;
        const TBidiClass before = i > 0 ? StrongClass(t[i - 1]) : own, after = end < n ? StrongClass(t[end]) : own;
        std::fill(t.begin() + ptrdiff_t(i), t.begin() + ptrdiff_t(end), before == after ? before : own);
        i = end;
    }
    // the levels, but tabs, and the blanks before them and at the line's end, at the line's; a
    // format character at the level of the character before it
    const unsigned char base = order.RightToLeft ? 1 : 0;
    std::vector<unsigned char> levels(n);
    for (size_t i = 0; i < n; ++i) {
        const bool number = t[i] == QChar::DirEN || t[i] == QChar::DirAN;
        levels[i] = t[i] == QChar::DirR ? 1 : (number || base == 1) ? 2 : 0;
    }
    bool blanks = true;
    for (size_t i = n; i-- > 0;) {
        blanks = original[i] == QChar::DirS || (blanks && original[i] == QChar::DirWS);
        if (blanks) levels[i] = base;
    }
    order.Levels.assign(size_t(line.size()), base);
    for (size_t i = 0, k = 0; i < size_t(line.size()); ++i) {
        if (k < n && at[k] == qsizetype(i)) order.Levels[i] = levels[k++];
        else if (i > 0) order.Levels[i] = order.Levels[i - 1];
    }
    return order;
}

}  // namespace qtbackend
